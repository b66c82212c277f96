/*
 * Hosts three tabbed pages, two for entering trades and one for managing instructions, and builds
 * a page's window only when that page is first activated. Showing the form applies the operator's
 * rights to the tabs, picks a visible page and hands over to pgMainChange, which later tab
 * switches also reach. The entry windows are made and refreshed through the function table from
 * BankEntryHooks, while the management window is called directly. F5 goes to whichever page is
 * active, lists first and availability second.
 */
#include "bank/instr/bankinstrmain.h"

#include "bank/instr/bankinstrmgnt.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/umortagagerepotrade.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "instructions/engine/instrshare.h"

#include <QAction>
#include <QShowEvent>
#include <QVBoxLayout>

namespace bank {

namespace {

// The bank window's F5 refreshes the active page: a hosted window's own F5 (anywhere in it)
// would make the key ambiguous and neither would run, so the hosted window gives its up.
void EmbedPage(QWidget* Form, QWidget* Sheet)
{
    instructions::EmbedFormInSheet(Form, Sheet);
    const QKeySequence f5(Qt::Key_F5);
    for (QAction* a : Form->findChildren<QAction*>()) {
        // shortcuts() returns a copy, so the shortened list has to be set back. Other keys of the
        // same action survive: F5 plus Ctrl+R leaves Ctrl+R.
        QList<QKeySequence> keys = a->shortcuts();
        if (keys.removeAll(f5) > 0)
            a->setShortcuts(keys);
    }
}

}  // namespace

TBankEntryHooks& BankEntryHooks()
{
    // Built on the first call and then shared by reference, so a hook replaced by a caller holds
    // for later calls too. The refresh hooks cast without a check: a creator returning another
    // window type needs its two refresh hooks replaced with it.
    static TBankEntryHooks hooks = [] {
        TBankEntryHooks h;
        h.CreateFixedTrade = CreateFixedTrade;
        h.RefreshFixedTradeList = [](TKwForm* f) { static_cast<TfrmFixedTrade*>(f)->RefreshHolderlist(); };
        h.RefreshFixedTradeEnable = [](TKwForm* f) { static_cast<TfrmFixedTrade*>(f)->RefreshEnableInfo(); };
        h.CreateMortagageRepoTrade = CreateMortagageRepoTrade;
        h.RefreshRepoList = [](TKwForm* f) { static_cast<TfrmMortagageRepoTrade*>(f)->RefreshBondLists(); };
        h.RefreshRepoEnable = [](TKwForm* f) { static_cast<TfrmMortagageRepoTrade*>(f)->RefreshEnableInfo(); };
        return h;
    }();
    return hooks;
}

TfrmBankInstrMain::TfrmBankInstrMain() : TKwForm(nullptr)
{
    setObjectName(QStringLiteral("frmBankInstrMain"));
    SetCaption(QStringLiteral("银行间指令"));
    auto* l = new QVBoxLayout(Client());
    l->setContentsMargins(0, 0, 0, 0);
    pgMain = new TPageControl(Client());
    pgMain->setObjectName(QStringLiteral("pgMain"));
    // The hidden inquiry page is left out: nothing is ever placed on it.
    tsFixedIncome = pgMain->AddPage(QStringLiteral("债券买卖指令"), QStringLiteral("tsFixedIncome"));
    tsMortagageRepo = pgMain->AddPage(QStringLiteral("质押式回购指令"), QStringLiteral("tsMortagageRepo"));
    tbsInstrMgnt = pgMain->AddPage(QStringLiteral("指令管理"), QStringLiteral("tbsInstrMgnt"));
    pgMain->SetActivePage(tsFixedIncome);
    l->addWidget(pgMain);
    auto* actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(Qt::Key_F5);
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(pgMain, &QTabWidget::currentChanged, this, [this] {
        if (shown_)
            pgMainChange();
    });
}

TfrmBankInstrMain::~TfrmBankInstrMain()
{
    // Runs before the base destructor deletes remaining child widgets. A page that was never
    // opened still has a null pointer here, which delete accepts.
    delete FFixedTrade;
    delete FMortagageRepo;
    delete FInstrMgnt;
}

void TfrmBankInstrMain::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Rights are applied once, on the first show the program itself asks for. Spontaneous events
    // come from the window system, for instance when a minimized window is restored.
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    // shown_ is already true, so hiding a tab or moving the index would run pgMainChange through
    // currentChanged. Blocking the signal leaves just the explicit call at the end.
    const QSignalBlocker quiet(pgMain);
    pgMain->setTabVisible(pgMain->indexOf(tsFixedIncome), HasCachedMenuRight(QStringLiteral("1507"), QStringLiteral("4")));
    pgMain->setTabVisible(pgMain->indexOf(tsMortagageRepo), HasCachedMenuRight(QStringLiteral("1507"), QStringLiteral("5")));
    // A hidden page is never the active one.
    if (!pgMain->isTabVisible(pgMain->currentIndex()))
        for (int i = 0; i < pgMain->count(); ++i)
            if (pgMain->isTabVisible(i)) {
                pgMain->setCurrentIndex(i);
                break;
            }
    pgMainChange();
}

void TfrmBankInstrMain::pgMainChange()
{
    TTabSheet* page = pgMain->ActivePage();
    const int index = pgMain->indexOf(page);
    // A hidden page stops here, so its window is never created for an operator without the right.
    if (index < 0 || !pgMain->isTabVisible(index))
        return;
    const TBankEntryHooks& hooks = BankEntryHooks();
    if (page == tsFixedIncome) {
        if (!FFixedTrade && hooks.CreateFixedTrade) {
            FFixedTrade = hooks.CreateFixedTrade(tsFixedIncome);
            EmbedPage(FFixedTrade, tsFixedIncome);
        }
    } else if (page == tsMortagageRepo) {
        if (!FMortagageRepo && hooks.CreateMortagageRepoTrade) {
            FMortagageRepo = hooks.CreateMortagageRepoTrade(tsMortagageRepo);
            EmbedPage(FMortagageRepo, tsMortagageRepo);
        }
    } else if (page == tbsInstrMgnt) {
        if (!FInstrMgnt) {
            FInstrMgnt = CreateBankInstrMgntQuery(this, QStringLiteral("2"));
            EmbedPage(FInstrMgnt, tbsInstrMgnt);
        }
        // Queries again on each activation, whereas the entry windows are left as they were when
        // their tab is revisited.
        FInstrMgnt->RefreshCurrent();
    }
}

void TfrmBankInstrMain::actRefreshExecute()
{
    TTabSheet* page = pgMain->ActivePage();
    const TBankEntryHooks& hooks = BankEntryHooks();
    if (page == tsFixedIncome && FFixedTrade && hooks.RefreshFixedTradeList)
        hooks.RefreshFixedTradeList(FFixedTrade);
    else if (page == tbsInstrMgnt && FInstrMgnt)
        FInstrMgnt->RefreshCurrent();
    else if (page == tsMortagageRepo && FMortagageRepo && hooks.RefreshRepoList)
        hooks.RefreshRepoList(FMortagageRepo);
    // Runs after the list refresh and does nothing for the management page, which has no
    // availability hook.
    refreshEnableExecute();
}

void TfrmBankInstrMain::refreshEnableExecute()
{
    TTabSheet* page = pgMain->ActivePage();
    const TBankEntryHooks& hooks = BankEntryHooks();
    if (page == tsFixedIncome && FFixedTrade && hooks.RefreshFixedTradeEnable)
        hooks.RefreshFixedTradeEnable(FFixedTrade);
    else if (page == tsMortagageRepo && FMortagageRepo && hooks.RefreshRepoEnable)
        hooks.RefreshRepoEnable(FMortagageRepo);
}

}  // namespace bank
