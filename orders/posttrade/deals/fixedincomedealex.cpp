#include "orders/posttrade/deals/fixedincomedealex.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/posttrade/deals/bulktradeconfirmform.h"
#include "orders/posttrade/deals/bulktradedealex.h"
#include "orders/posttrade/deals/fixedincomecheck.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

TFixedIncomeDealForm::TFixedIncomeDealForm(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
    const QString review = GetSysParameterText(60037, QString());
    pgMain->setTabVisible(pgMain->indexOf(tsDealCheck), review.contains(QLatin1Char('I')) &&
                                                            HasCachedMenuRight(QStringLiteral("1632"), QStringLiteral("1")));
    CreateDealConfirmPage();
    pgMain->setCurrentWidget(tsFixedIncomeDeal);
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
    new TDealKeyForwarder(this, [this] { return ActivePage(); });
}

TFixedIncomeDealForm::~TFixedIncomeDealForm()
{
    delete DealConfirmPage;
    DealConfirmPage = nullptr;
    delete DealCheckPage;
    DealCheckPage = nullptr;
    delete ReviewPage;
    ReviewPage = nullptr;
}

void TFixedIncomeDealForm::setupUi()
{
    setObjectName(QStringLiteral("FixedIncomeDealForm"));
    SetCaption(QStringLiteral("固定收益"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    pgMain = new QTabWidget(Client());
    pgMain->setObjectName(QStringLiteral("pgMain"));
    root->addWidget(pgMain);
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* w = new QWidget(pgMain);
        w->setObjectName(QLatin1String(Name));
        pgMain->addTab(w, QString::fromUtf8(Caption));
        return w;
    };
    tsFixedIncomeDeal = sheet("tsFixedIncomeDeal", "固定收益成交确认");
    tsDealCheck = sheet("tsDealCheck", "固定收益成交确认复核");
    tscheck = sheet("tscheck", "成交查询");
    tsFixedIncomeDeal->installEventFilter(this);
    resize(1100, 700);
}

void TFixedIncomeDealForm::CreateDealConfirmPage()
{
    if (DealConfirmPage)
        return;
    DealConfirmPage = new TBulkTradeConfirmForm(tsFixedIncomeDeal, QStringLiteral("I"));
    EmbedFormInTab(DealConfirmPage, tsFixedIncomeDeal);
}

QWidget* TFixedIncomeDealForm::ActivePage() const
{
    // The review page on tsDealCheck never takes keys.
    if (pgMain->currentWidget() == tsFixedIncomeDeal)
        return DealConfirmPage;
    if (pgMain->currentWidget() == tscheck)
        return DealCheckPage;
    return nullptr;
}

void TFixedIncomeDealForm::pgMainChange()
{
    QWidget* active = pgMain->currentWidget();
    if (active == tsFixedIncomeDeal) {
        CreateDealConfirmPage();
        DealConfirmPage->setVisible(true);
        DealConfirmPage->RefreshInstructions();
    }
    const auto checkPage = [](TFixedIncomeCheckForm*& Page, QWidget* Sheet, const char* Mode) {
        if (!Page) {
            Page = new TFixedIncomeCheckForm(Sheet, QLatin1String(Mode));
            EmbedFormInTab(Page, Sheet);
        }
        Page->setVisible(true);
        Page->RefreshList();
    };
    if (active == tscheck)
        checkPage(DealCheckPage, tscheck, "1");
    if (active == tsDealCheck)
        checkPage(ReviewPage, tsDealCheck, "2");
    if (DealConfirmPage && active != tsFixedIncomeDeal)
        DealConfirmPage->setVisible(false);
    if (DealCheckPage && active != tscheck)
        DealCheckPage->setVisible(false);
    if (ReviewPage && active != tsDealCheck)
        ReviewPage->setVisible(false);
}

void TFixedIncomeDealForm::customEvent(QEvent* Event)
{
    const int message = WindowMessageOf(Event->type());
    if (message == dealmsg::Confirm3124 || message == dealmsg::Confirm3125) {
        CreateDealConfirmPage();
        const auto* m = static_cast<TWindowMessageEvent*>(Event);
        TWindowMessageEvent forwarded(message, m->WParam, m->LParam);
        QCoreApplication::sendEvent(DealConfirmPage, &forwarded);
        return;
    }
    TKwForm::customEvent(Event);
}

bool TFixedIncomeDealForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == tsFixedIncomeDeal && Event->type() == QEvent::MouseButtonRelease) {
        pgMain->setCurrentWidget(tsFixedIncomeDeal);
        pgMainChange();
    }
    return TKwForm::eventFilter(Watched, Event);
}

}  // namespace orders
