/*
 * Builds the bulk-trade window as a set of tabs and fills each tab's page when it is first needed.
 * The constructor lays out the tabs, sets which ones show, creates the deal confirmation page and
 * installs a key forwarder. From then on a tab change runs pgMainChange, which creates, shows and
 * refreshes the active page and then hides the others. The page pointers are the shared state:
 * null means not created yet, and key routing, showing and teardown all depend on that.
 */
#include "orders/posttrade/deals/bulktradedealex.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/posttrade/deals/batchtradedealqry.h"
#include "orders/posttrade/deals/bulkentructioncheck.h"
#include "orders/posttrade/deals/bulkentrustdeal.h"
#include "orders/posttrade/deals/bulktradeconfirmform.h"
#include "orders/posttrade/deals/fixedincomecheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

// The filter sits on the application object, so it sees the events of every widget in the program
// and eventFilter has to narrow them down. Container is the QObject parent, so the forwarder is
// deleted with it, and Qt then drops the filter.
TDealKeyForwarder::TDealKeyForwarder(QWidget* Container, std::function<QWidget*()> Target)
    : QObject(Container), container_(Container), target_(std::move(Target))
{
    qApp->installEventFilter(this);
}

bool TDealKeyForwarder::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    // Once per key, where it lands first, and only for keys typed inside this window: Enter
    // in another window is no key of this page.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || Watched != focus || !container_->isAncestorOf(focus))
        return false;
    // Target is asked anew for each key, so the answer follows the tab selected at that moment. A
    // null page, as on a tab whose page is not created yet, means nothing is posted.
    if (QWidget* page = target_ ? target_() : nullptr) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // postEvent takes ownership of the event, so it must come from the heap. The page handles
        // it later from the event loop, after this filter has returned.
        QCoreApplication::postEvent(page, new TDeskShortcutEvent(key->key(), key->modifiers()));
    }
    return false;
}

TBulkTradeDealExForm::TBulkTradeDealExForm(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
    FormCreate();
    new TDealKeyForwarder(this, [this] { return ActivePage(); });
}

// Pages of tabs that were never opened are still null, and deleting null does nothing. Deleting a
// widget also removes it from its parent's children, so the tab sheets destroyed later do not
// delete a page twice.
TBulkTradeDealExForm::~TBulkTradeDealExForm()
{
    delete DealConfirmPage;
    DealConfirmPage = nullptr;
    delete EntrustCheckPage;
    EntrustCheckPage = nullptr;
    delete BulkDealPage;
    BulkDealPage = nullptr;
    delete DealQueryPage;
    DealQueryPage = nullptr;
    delete ReviewPage;
    ReviewPage = nullptr;
}

void TBulkTradeDealExForm::setupUi()
{
    setObjectName(QStringLiteral("BulkTradeDealExForm"));
    SetCaption(QStringLiteral("大宗交易"));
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
    tsInquiry = sheet("tsInquiry", "大宗交易询价确认");
    tsSJSAutoEntrust = sheet("tsSJSAutoEntrust", "大宗交易电子化接口");
    tsBulkTradeDeal = sheet("tsBulkTradeDeal", "大宗交易交易确认");
    tsCheck = sheet("tsCheck", "大宗交易确认复核");
    tsEnstructionCheck = sheet("tsEnstructionCheck", "大宗交易委托查询");
    tsDealConfirm = sheet("tsDealConfirm", "大宗交易成交确认");
    tsdealQry = sheet("tsdealQry", "大宗交易成交查询");
    pnlDealQry = new QWidget(tsdealQry);
    pnlDealQry->setObjectName(QStringLiteral("pnlDealQry"));
    auto* qry = new QVBoxLayout(tsdealQry);
    qry->setContentsMargins(0, 0, 0, 0);
    qry->addWidget(pnlDealQry);
    tsBulkTradeDeal->installEventFilter(this);
    resize(1100, 700);
}

void TBulkTradeDealExForm::FormCreate()
{
    // The parameter is read once per window, so a later change shows only in a newly opened one. A
    // value of "I" hides the review tab without asking for the menu right; a value containing "E"
    // shows it only if the operator has that right.
    const QString review = GetSysParameterText(60037, QString());
    pgMain->setTabVisible(pgMain->indexOf(tsCheck), review.contains(QLatin1Char('E')) &&
                                                        HasOperatorMenuRight(QStringLiteral("1631"), QStringLiteral("1")));
    pgMain->setTabVisible(pgMain->indexOf(tsInquiry), false);
    pgMain->setTabVisible(pgMain->indexOf(tsSJSAutoEntrust), false);
    CreateDealConfirmPage();
    pgMain->setCurrentWidget(tsBulkTradeDeal);
    // Connected last, so the tab changes made while building do not run pgMainChange. The first
    // refresh of the list comes from showEvent instead.
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
}

// Can be called repeatedly: the page is made once, then kept until the destructor. Both FormCreate
// and pgMainChange rely on this.
void TBulkTradeDealExForm::CreateDealConfirmPage()
{
    if (DealConfirmPage)
        return;
    DealConfirmPage = new TBulkTradeConfirmForm(tsBulkTradeDeal, QStringLiteral("E"));
    EmbedFormInTab(DealConfirmPage, tsBulkTradeDeal);
}

QWidget* TBulkTradeDealExForm::ActivePage() const
{
    // The deal confirmation page joins here as its tab gets it; the review page, as on the
    // fixed-income window, never takes keys.
    if (pgMain->currentWidget() == tsBulkTradeDeal)
        return DealConfirmPage;
    if (pgMain->currentWidget() == tsEnstructionCheck)
        return EntrustCheckPage;
    if (pgMain->currentWidget() == tsDealConfirm)
        return BulkDealPage;
    if (pgMain->currentWidget() == tsdealQry)
        return DealQueryPage;
    return nullptr;
}

void TBulkTradeDealExForm::pgMainChange()
{
    QWidget* active = pgMain->currentWidget();
    if (active == tsBulkTradeDeal) {
        CreateDealConfirmPage();
        DealConfirmPage->setVisible(true);
        DealConfirmPage->RefreshInstructions();
    }
    if (active == tsEnstructionCheck) {
        if (!EntrustCheckPage) {
            EntrustCheckPage = new TBulkEntructionCheckForm(tsEnstructionCheck, QStringLiteral("1"));
            EmbedFormInTab(EntrustCheckPage, tsEnstructionCheck);
        }
        EntrustCheckPage->setVisible(true);
        EntrustCheckPage->RefreshList();
    }
    if (active == tsDealConfirm) {
        // Its show event refreshes its list.
        if (!BulkDealPage) {
            BulkDealPage = new TfmBulkEntrustDeal(nullptr);
            EmbedFormInTab(BulkDealPage, tsDealConfirm);
        }
        BulkDealPage->setVisible(true);
    }
    if (active == tsdealQry) {
        if (!DealQueryPage) {
            DealQueryPage = new TFmBatchTradeDealQry(nullptr);
            EmbedFormInTab(DealQueryPage, pnlDealQry);
        }
        DealQueryPage->setVisible(true);
        DealQueryPage->cjRequeryData();
    }
    if (active == tsCheck) {
        // The fixed-income window's review list, over the bulk-trade records.
        if (!ReviewPage) {
            ReviewPage = new TFixedIncomeCheckForm(tsCheck, QStringLiteral("2"), QStringLiteral("E"));
            EmbedFormInTab(ReviewPage, tsCheck);
        }
        ReviewPage->setVisible(true);
        ReviewPage->RefreshList();
    }
    // Created pages outside the active tab are hidden, not deleted, so they keep their state for
    // the next visit.
    if (ReviewPage && active != tsCheck)
        ReviewPage->setVisible(false);
    if (BulkDealPage && active != tsDealConfirm)
        BulkDealPage->setVisible(false);
    if (DealQueryPage && active != tsdealQry)
        DealQueryPage->setVisible(false);
    if (DealConfirmPage && active != tsBulkTradeDeal)
        DealConfirmPage->setVisible(false);
    if (EntrustCheckPage && active != tsEnstructionCheck)
        EntrustCheckPage->setVisible(false);
}

// Showing the window changes no tab, so pgMainChange does not run and the current list is
// refreshed here. The null checks cover a page not created yet.
void TBulkTradeDealExForm::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (pgMain->currentWidget() == tsBulkTradeDeal && DealConfirmPage)
        DealConfirmPage->RefreshInstructions();
    if (pgMain->currentWidget() == tsEnstructionCheck && EntrustCheckPage)
        EntrustCheckPage->RefreshList();
    if (pgMain->currentWidget() == tsdealQry && DealQueryPage)
        DealQueryPage->cjRequeryData();
}

void TBulkTradeDealExForm::customEvent(QEvent* Event)
{
    // 3124 and 3125 are accepted and left alone here.
    const int message = WindowMessageOf(Event->type());
    if (message == dealmsg::Confirm3124 || message == dealmsg::Confirm3125)
        return;
    TKwForm::customEvent(Event);
}

bool TBulkTradeDealExForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == tsBulkTradeDeal && Event->type() == QEvent::MouseButtonRelease) {
        pgMain->setCurrentWidget(tsBulkTradeDeal);
        // With this sheet already current, setCurrentWidget emits no currentChanged, so the direct
        // call is what refreshes the list on a click on the sheet.
        pgMainChange();
    }
    return TKwForm::eventFilter(Watched, Event);
}

}  // namespace orders
