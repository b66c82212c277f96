/*
 * Builds the tabbed primary-market window and decides when a page's inner window comes to life.
 * FormCreate lays out the tabs up front, the fixed ones and those read from taccountgrouptype, and
 * starts listening to application events. The first show settles which tabs are visible; from then
 * on a tab change goes through pgcMainChange, which makes the two inner windows on demand and
 * keeps their pointers. Those pointers stay null until then, so F5 and the key forwarding test
 * them first.
 */
#include "otc/primary/primarymarketmanager.h"

#include "bank/frame/uenableinfo.h"
#include "bank/instr/bankinstrmgnt.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "instructions/engine/instrshare.h"
#include "otc/primary/uprimarketconfirm.h"
#include "otc/primary/uprimarketstockissueinfo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace otc {

QString GroupTabName(int Counter)
{
    // A counter of 12 gives 'A' + 2, so TabC; the letters reach Z at 35, and no limit is checked
    // here.
    const QChar c = Counter < 10 ? QChar(u'0' + Counter) : QChar(u'A' + (Counter - 10));
    return QStringLiteral("Tab") + c;
}

TfmPrimaryMarketManager::TfmPrimaryMarketManager() : TKwForm(nullptr)
{
    FormCreate();
}

TfmPrimaryMarketManager::~TfmPrimaryMarketManager()
{
    // The filter comes off before the inner windows go, so events raised during their destruction
    // don't reach eventFilter. Qt takes a deleted child off its parent, so the later teardown of
    // the tabs doesn't delete them twice.
    qApp->removeEventFilter(this);
    delete FPriMarket;
    delete FInstrMgnt;
}

void TfmPrimaryMarketManager::FormCreate()
{
    setObjectName(QStringLiteral("fmPrimaryMarketManager"));
    SetCaption(QStringLiteral("债券分销指令"));
    resize(945, 657);
    auto* l = new QVBoxLayout(Client());
    l->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsPrimaryMarket = pgcMain->AddPage(QStringLiteral("债券分销指令"), QStringLiteral("tsPrimaryMarket"));
    tsInstrImport = pgcMain->AddPage(QStringLiteral("指令导入"), QStringLiteral("tsInstrImport"));
    tsPrimaryMarketMultiInstr = pgcMain->AddPage(QStringLiteral("多账户指令"), QStringLiteral("tsPrimaryMarketMultiInstr"));
    tsPBCbillsBidding = pgcMain->AddPage(QStringLiteral("央票投标业务"), QStringLiteral("tsPBCbillsBidding"));
    tsBlotterManager = pgcMain->AddPage(QStringLiteral("指令管理"), QStringLiteral("tsBlotterManager"));
    tsPreInstrMgn = pgcMain->AddPage(QStringLiteral("预置指令管理"), QStringLiteral("tsPreInstrMgn"));
    l->addWidget(pgcMain);
    // The account-group kinds that carry instructions, before "指令管理".
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select c_group_type, vc_type_name from taccountgrouptype where c_instruction = '1' "
                                "order by c_group_type"));
    q.Open();
    // The counter also advances for a kind whose tab is hidden: kinds 1, 2 and 3 take Tab4, Tab5
    // and Tab6 although Tab4 isn't shown.
    int counter = 4;
    for (int i = 0; i < q.RecordCount(); ++i)
        AddGroupTab(counter++, q.TextAt(i, 0).trimmed(), q.TextAt(i, 1).trimmed());
    // Each move goes to the last place, so the order of this list is the final one: group tabs,
    // tsBlotterManager, tsPreInstrMgn.
    for (TTabSheet* moved : {tsBlotterManager, tsPreInstrMgn})
        pgcMain->tabBar()->moveTab(pgcMain->indexOf(moved), pgcMain->count() - 1);
    for (int n = 1; n <= 8; ++n) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("act%1").arg(n));
        a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, n] { ActivateTab(QString::number(n)); });
        acts << a;
    }
    actrefreshEnable = new QAction(this);
    actrefreshEnable->setObjectName(QStringLiteral("actrefreshEnable"));
    actrefreshEnable->setShortcut(Qt::Key_F5);
    actrefreshEnable->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actrefreshEnable);
    connect(actrefreshEnable, &QAction::triggered, this, [this] { actrefreshEnableExecute(); });
    // Until the first show the current tab may still get hidden, so a change before that must not
    // create a page's window.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] {
        if (shown_)
            pgcMainChange();
    });
    qApp->installEventFilter(this);
}

TTabSheet* TfmPrimaryMarketManager::AddGroupTab(int Counter, const QString& GroupType, const QString& TypeName)
{
    TTabSheet* tab = pgcMain->AddPage(TypeName + QStringLiteral("指令"), GroupTabName(Counter));
    // The tag holds the character code of the kind, not its digit: kind '2' is stored as 50, an
    // empty kind as 0.
    tab->setProperty("tag", GroupType.isEmpty() ? 0 : int(GroupType.at(0).unicode()));
    const QChar first = GroupType.isEmpty() ? QChar() : GroupType.at(0);
    if (first == u'1' || first == u'4' || first == u'5')
        pgcMain->setTabVisible(pgcMain->indexOf(tab), false);
    return tab;
}

void TfmPrimaryMarketManager::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    // Hiding tabs can move the current one, and each move would call pgcMainChange; the signals
    // are held back and the one call at the end stands in for them.
    const QSignalBlocker quiet(pgcMain);
    pgcMain->setTabVisible(pgcMain->indexOf(tsPrimaryMarket),
                           HasOperatorMenuRight(QStringLiteral("1530"), QStringLiteral("1")));
    for (TTabSheet* hidden : {tsInstrImport, tsPrimaryMarketMultiInstr, tsPBCbillsBidding, tsPreInstrMgn})
        pgcMain->setTabVisible(pgcMain->indexOf(hidden), false);
    if (!pgcMain->isTabVisible(pgcMain->currentIndex()))
        for (int i = 0; i < pgcMain->count(); ++i)
            if (pgcMain->isTabVisible(i)) {
                pgcMain->setCurrentIndex(i);
                break;
            }
    pgcMainChange();
}

void TfmPrimaryMarketManager::pgcMainChange()
{
    TTabSheet* page = pgcMain->ActivePage();
    // The visibility test keeps the dialog from being made for an operator without the right, even
    // if this page is still the current one.
    if (page == tsPrimaryMarket && pgcMain->isTabVisible(pgcMain->indexOf(page))) {
        if (!FPriMarket) {
            FPriMarket = new TfrmPriMarketConfirm(tsPrimaryMarket, QString(), QString());
            instructions::EmbedFormInSheet(FPriMarket, tsPrimaryMarket);
            // This window's F5 serves both: two live F5s would cancel each other.
            FPriMarket->actRefresh->setEnabled(false);
        }
        FPriMarket->show();
    } else if (page == tsBlotterManager) {
        if (!FInstrMgnt) {
            FInstrMgnt = bank::CreateBankInstrMgntQuery(this, QStringLiteral("D"));
            instructions::EmbedFormInSheet(FInstrMgnt, tsBlotterManager);
            // This window's F5 refreshes the availability; the page keeps its own off.
            if (auto* own = FInstrMgnt->findChild<QAction*>(QStringLiteral("actRefresh")))
                own->setEnabled(false);
        }
        FInstrMgnt->show();
        FInstrMgnt->RefreshCurrent();
    }
    if (FInstrMgnt && page != tsBlotterManager)
        FInstrMgnt->hide();
}

void TfmPrimaryMarketManager::ActivateTab(const QString& Digit)
{
    const QString mark = QLatin1Char('[') + Digit + QLatin1Char(']');
    for (int i = 0; i < pgcMain->count(); ++i)
        if (pgcMain->isTabVisible(i) && pgcMain->tabText(i).contains(mark)) {
            pgcMain->setCurrentIndex(i);
            // setCurrentIndex emits nothing when that tab is already current, so the direct call
            // makes the key work there too.
            pgcMainChange();
        }
}

void TfmPrimaryMarketManager::actrefreshEnableExecute()
{
    if (!FPriMarket)
        return;
    if (pgcMain->ActivePage() == tsPrimaryMarket)
        FPriMarket->IssueInfo->RefreshIssueList();
    FPriMarket->RefreshEnable();
}

bool TfmPrimaryMarketManager::eventFilter(QObject* Watched, QEvent* Event)
{
    // A short-cut of this window goes on to the active page's window as well; never consumed.
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(Watched);
        const auto* k = static_cast<QKeyEvent*>(Event);
        // The filter sits on the application and also sees keys of other windows; those typed in
        // this one with Alt or Ctrl held are handed on, a plain F5 is not.
        if (w && w->window() == window() && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            QWidget* target = nullptr;
            if (pgcMain->ActivePage() == tsPrimaryMarket)
                target = FPriMarket;
            else if (pgcMain->ActivePage() == tsBlotterManager)
                target = FInstrMgnt;
            // Posted, not sent: Qt owns the heap event from here and delivers it once control is
            // back in the event loop. Group tabs have no target.
            if (target)
                QCoreApplication::postEvent(target, new TPrimaryShortCutEvent(k->key(), int(k->nativeScanCode())));
        }
    }
    return TKwForm::eventFilter(Watched, Event);
}

}  // namespace otc
