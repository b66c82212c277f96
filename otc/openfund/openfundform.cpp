/*
 * Builds the open-fund instruction window and the open-fund trading window, both a set of tabs
 * with forms embedded in their pages. A tab change runs pgcMainChange(), which makes the page's
 * form while its pointer is still null, embeds it in the sheet and shows or refreshes it; F5 goes
 * to the form of the active page alone. In the trading window, menu rights and parameter 60037
 * settle which tabs show, and an application-wide filter passes key presses on to the active form.
 * The form pointers are the shared state: null means not made yet, and the destructors delete
 * whatever was made.
 */
#include "otc/openfund/openfundform.h"

#include "bank/instr/bankinstrmgnt.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/controls/containers.h"
#include "instructions/engine/instrshare.h"
#include "otc/openfund/openfundtradeapply.h"
#include "otc/openfund/openfundtradeconfirm.h"
#include "otc/openfund/openfundtradeinstr.h"
#include "otc/openfund/outdealquery.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace otc {

namespace {

TPageControl* MakePages(TKwForm* Form)
{
    auto* col = new QVBoxLayout(Form->Client());
    col->setContentsMargins(0, 0, 0, 0);
    auto* pages = new TPageControl(Form->Client());
    pages->setObjectName(QStringLiteral("pgcMain"));
    col->addWidget(pages, 1);
    return pages;
}

// The action fires only after addAction() ties it to the form. The widget-with-children context
// limits it to the time the focus is inside this form, so two open windows can each have their own
// F5 without the key becoming ambiguous.
QAction* F5Action(TKwForm* Form, const char* Name)
{
    auto* a = new QAction(Form);
    a->setObjectName(QLatin1String(Name));
    a->setShortcut(QKeySequence(Qt::Key_F5));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Form->addAction(a);
    return a;
}

// Runs a slot's work and turns a std::exception into a message box, because Qt does not support
// exceptions leaving a slot through the event loop. What the handler did before it threw stays
// done, and other exception types pass through.
template <typename F>
void Guarded(F Handler)
{
    try {
        Handler();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

}  // namespace

TOpenFundForm::TOpenFundForm(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("OpenFundForm"));
    SetCaption(QStringLiteral("开放式基金指令"));
    pgcMain = MakePages(this);
    tsOpenFundTradeInstr = pgcMain->AddPage(QStringLiteral("申购/赎回"), QStringLiteral("tsOpenFundTradeInstr"));
    tsInstrMgnt = pgcMain->AddPage(QStringLiteral("指令管理"), QStringLiteral("tsInstrMgnt"));
    actRefresh = F5Action(this, "actRefresh");
    connect(actRefresh, &QAction::triggered, this, [this] { Guarded([this] { actRefreshExecute(); }); });
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { Guarded([this] { pgcMainChange(); }); });
    // Adding the first page already made it current, before the signal was connected, so the first
    // form has to be asked for here.
    pgcMainChange();
}

TOpenFundForm::~TOpenFundForm()
{
    // Deleting a form also takes it out of its parent's child list, so Qt does not delete it again
    // with the sheet. A page that was never opened has a null pointer, which delete ignores.
    delete FTradeInstr;
    delete FInstrMgnt;
}

void TOpenFundForm::pgcMainChange()
{
    TTabSheet* page = pgcMain->ActivePage();
    if (page == tsOpenFundTradeInstr) {
        if (!FTradeInstr) {
            FTradeInstr = new TOpenFundTradeInstrForm(tsOpenFundTradeInstr);
            instructions::EmbedFormInSheet(FTradeInstr, tsOpenFundTradeInstr);
        }
        FTradeInstr->show();
        FTradeInstr->update();
    } else if (page == tsInstrMgnt) {
        // The list is made only while its tab is visible, so the pointer can still be null below.
        // Once made, it is refreshed at each activation, the first included.
        if (!FInstrMgnt && pgcMain->isTabVisible(pgcMain->indexOf(tsInstrMgnt))) {
            FInstrMgnt = bank::CreateBankInstrMgntQuery(tsInstrMgnt, QStringLiteral("A"));
            instructions::EmbedFormInSheet(FInstrMgnt, tsInstrMgnt);
        }
        if (FInstrMgnt)
            FInstrMgnt->RefreshCurrent();
    }
}

void TOpenFundForm::actRefreshExecute()
{
    // Both tests matter: the form may not exist yet, and a form that exists but lies on the other
    // page is left alone.
    if (FTradeInstr && pgcMain->ActivePage() == tsOpenFundTradeInstr)
        FTradeInstr->RefreshAll();
    if (FInstrMgnt && pgcMain->ActivePage() == tsInstrMgnt)
        FInstrMgnt->RefreshCurrent();
}

TOpenFundTradeForm::TOpenFundTradeForm(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("OpenFundTradeForm"));
    SetCaption(QStringLiteral("开放式基金交易"));
    pgcMain = MakePages(this);
    const auto page = [this](const char* Caption, const char* Name) {
        return pgcMain->AddPage(QString::fromUtf8(Caption), QLatin1String(Name));
    };
    tsOpenFundApply = page("开放式基金执行", "tsOpenFundApply");
    tsOpenFundETFApply = page("ETF基金认购换购", "tsOpenFundETFApply");
    tsOpenFundConfirm = page("开放式基金成交", "tsOpenFundConfirm");
    tsOpenFundConfirmCheck = page("开放式基金成交复核", "tsOpenFundConfirmCheck");
    tsFax = page("传真查询", "tsFax");
    tsDealQuery = page("成交查询", "tsDealQuery");
    actrefeshF5 = F5Action(this, "actrefeshF5");
    connect(actrefeshF5, &QAction::triggered, this, [this] { Guarded([this] { actrefeshF5Execute(); }); });

    // Holds back the tab control's own signals until the constructor returns, so hiding tabs and
    // choosing the first one cannot start pgcMainChange() halfway. The explicit call further down
    // does that work once.
    const QSignalBlocker quiet(pgcMain);
    // The execution form is made at once, whether its page shows or not.
    FApply = new TOpenFundTradeApplyForm(tsOpenFundApply);
    instructions::EmbedFormInSheet(FApply, tsOpenFundApply);
    // These two pages get no form in pgcMainChange() and have no entry in ActivePageForm(), so
    // they stay hidden whatever the operator's rights.
    for (TTabSheet* never : {tsFax, tsOpenFundETFApply})
        pgcMain->setTabVisible(pgcMain->indexOf(never), false);
    // A second operator reviews the confirmations filed while 60037 asks for reviews.
    pgcMain->setTabVisible(pgcMain->indexOf(tsOpenFundConfirmCheck),
                           HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("2")) &&
                               GetSysParameterText(60037, QString()).contains(QLatin1Char('A')));
    pgcMain->setTabVisible(pgcMain->indexOf(tsOpenFundApply),
                           HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("1")));
    pgcMain->setTabVisible(pgcMain->indexOf(tsOpenFundConfirm),
                           HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("2")));
    pgcMain->setTabVisible(pgcMain->indexOf(tsDealQuery), true);
    // Opens the first visible tab in page order. An operator with right "2" but not "1" starts on
    // the confirmation page; one with neither starts on the deal query, which is always visible,
    // so the loop always finds a page.
    for (int i = 0; i < pgcMain->count(); ++i)
        if (pgcMain->isTabVisible(i)) {
            pgcMain->setCurrentIndex(i);
            break;
        }
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { Guarded([this] { pgcMainChange(); }); });
    Guarded([this] { pgcMainChange(); });
    qApp->installEventFilter(this);
}

TOpenFundTradeForm::~TOpenFundTradeForm()
{
    // The filter goes first: eventFilter() reads the form pointers, and they dangle once the
    // deletes below have run.
    qApp->removeEventFilter(this);
    delete FApply;
    delete FConfirm;
    delete FConfirmCheck;
    delete FDealQuery;
}

void TOpenFundTradeForm::pgcMainChange()
{
    TTabSheet* page = pgcMain->ActivePage();
    if (page == tsOpenFundApply) {
        if (!FApply) {
            FApply = new TOpenFundTradeApplyForm(tsOpenFundApply);
            instructions::EmbedFormInSheet(FApply, tsOpenFundApply);
        }
        FApply->show();
        FApply->update();
    } else if (page == tsOpenFundConfirm || page == tsOpenFundConfirmCheck) {
        const bool review = page == tsOpenFundConfirmCheck;
        // A reference to the member pointer, so one branch serves both pages and the new form is
        // stored in the right member. The mode passed is "2" for the review page and "1" for the
        // confirmation page.
        TOpenFundTradeConfirmForm*& form = review ? FConfirmCheck : FConfirm;
        if (!form) {
            form = new TOpenFundTradeConfirmForm(page, review ? QStringLiteral("2") : QStringLiteral("1"));
            instructions::EmbedFormInSheet(form, page);
        }
        form->show();
        // Both queries run at each activation, not just when the form is made; the execution and
        // deal query pages are only shown and repainted.
        form->QueryExecutions();
        form->QueryConfirms();
    } else if (page == tsDealQuery) {
        if (!FDealQuery) {
            FDealQuery = new TOutDealQueryForm(tsDealQuery, QStringLiteral("A"));
            instructions::EmbedFormInSheet(FDealQuery, tsDealQuery);
        }
        FDealQuery->show();
        FDealQuery->update();
    }
    for (QWidget* form : std::initializer_list<QWidget*>{FApply, FConfirm, FConfirmCheck, FDealQuery})
        if (form && form != ActivePageForm())
            form->hide();
}

// Null for a page without a form or one whose form is not made yet. Callers rely on that: no key
// is forwarded, and pgcMainChange() hides every form.
QWidget* TOpenFundTradeForm::ActivePageForm() const
{
    TTabSheet* page = pgcMain->ActivePage();
    if (page == tsOpenFundApply)
        return FApply;
    if (page == tsOpenFundConfirm)
        return FConfirm;
    if (page == tsOpenFundConfirmCheck)
        return FConfirmCheck;
    if (page == tsDealQuery)
        return FDealQuery;
    return nullptr;
}

void TOpenFundTradeForm::actrefeshF5Execute()
{
    TTabSheet* page = pgcMain->ActivePage();
    // Goes through the button, so F5 does nothing while the button is disabled, just as a mouse
    // click would.
    if (page == tsOpenFundApply && FApply)
        FApply->btnRefresh->click();
    else if (page == tsOpenFundConfirm && FConfirm)
        FConfirm->RefreshPages();
    else if (page == tsOpenFundConfirmCheck && FConfirmCheck)
        FConfirmCheck->RefreshPages();
    else if (page == tsDealQuery && FDealQuery)
        FDealQuery->AutoRefresh();
}

bool TOpenFundTradeForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Once per key: the filter sees it at the widget that has the focus, before it climbs.
    if (Event->type() == QEvent::KeyPress && Watched == QApplication::focusWidget())
        if (QWidget* form = ActivePageForm()) {
            // The event is posted, so the form gets it after the current key press is dealt with,
            // and Qt takes ownership of the object. The key itself is not swallowed: Ctrl+A still
            // reaches the focused widget, while the form receives Key_A with the Ctrl modifier.
            auto* key = static_cast<QKeyEvent*>(Event);
            QCoreApplication::postEvent(form, new TForwardedShortcut(key->key(), int(key->modifiers())));
        }
    return TKwForm::eventFilter(Watched, Event);
}

}  // namespace otc
