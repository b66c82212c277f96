/*
 * Runs the futures trading window: three levels of tab pages whose hosted forms are mostly made
 * when their tab is first opened, then handed to each other. The constructor builds empty pages,
 * actions and the rights string; the first show applies the rights, builds the price panel, quote
 * list and normal entry form, and brings the starting tabs to the front. After that, tab changes
 * drive everything: a change handler makes the missing form, passes it to forms made earlier, and
 * RouteRows points quote, holding and price label clicks at the entry form in front. Form pointers
 * stay null until their page is visited, so code that uses them has to test them first. Creation
 * goes through Create, which holds repainting, and Dock, which embeds the result in its page.
 */
#include "futures/desk/frmfuturesdealmain.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/desk/frmfuturemultientrusts.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "futures/desk/frmfuturesingleentrust.h"
#include "futures/holdings/futureholdings.h"
#include "futures/holdings/hqquery.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/services/frmfuturetrendform.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace futures {

namespace {

const QString kSection = QStringLiteral("TfrmFuturesDealMain");
const QString kWidthKey = QStringLiteral("FHqWidth");

// Tabs appear in the order of the calls, and the tab widget owns the page. NextPage steps through
// pgcMain in this same order.
QWidget* Sheet(QTabWidget* pages, const char* name, const char* caption)
{
    auto* w = new QWidget(pages);
    w->setObjectName(QLatin1String(name));
    pages->addTab(w, QString::fromUtf8(caption));
    return w;
}

// Empty or non-numeric text gives 300. A number is passed through without a range check, so "0"
// gives 0 and "-5" gives -5.
int WidthOf(const QString& text)
{
    bool ok = false;
    const int w = text.toInt(&ok);
    return ok ? w : 300;
}

}  // namespace

// Redrawing held while a hosted form is made, and restored whatever happens.
template <class Make>
auto TfrmFuturesDealMain::Create(Make&& make)
{
    // The destructor does the restoring, so painting is switched on again even when a factory
    // throws KwError through Create. The closing update() asks for a repaint once the form is in
    // place.
    struct THold {
        QWidget* w;
        explicit THold(QWidget* w) : w(w) { w->setUpdatesEnabled(false); }
        ~THold()
        {
            w->setUpdatesEnabled(true);
            w->update();
        }
    } hold(this);
    return make();
}

// BuildPages has to run before the width is read, because pnlHq is sized from it. The rights
// string is fetched here but takes effect at the first show, when ApplyTabRights turns it into
// visible tabs.
TfrmFuturesDealMain::TfrmFuturesDealMain(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmFuturesDealMain"));
    SetCaption(QStringLiteral("期货交易"));
    resize(914, 630);
    BuildPages();
    BuildActions();
    QString width;
    ReadMainLayoutValue(kSection, kWidthKey, QStringLiteral("300"), width);
    hqWidth_ = width;
    pnlHq->resize(WidthOf(width), pnlHq->height());
    GetMenuRights(QStringLiteral("5805"), rights_);
}

TfrmFuturesDealMain::~TfrmFuturesDealMain()
{
    // The child widgets are still alive at this point, since the base class deletes them after
    // this body has run, so pnlHq can still be measured.
    WriteMainLayoutValue(kSection, kWidthKey, QString::number(pnlHq->width()));
    delete hqQuery_;  // the quote list goes first; ownership frees the rest
    hqQuery_ = nullptr;
}

void TfrmFuturesDealMain::BuildPages()
{
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);
    tsfuture = Sheet(pgcMain, "tsfuture", "期货交易");
    tsEntrust = Sheet(pgcMain, "tsEntrust", "委托查询");
    tsPreDeepOrder = Sheet(pgcMain, "tsPreDeepOrder", "预埋单监控");
    tsRealDeal = Sheet(pgcMain, "tsRealDeal", "成交查询");

    auto* futureLayout = new QVBoxLayout(tsfuture);
    futureLayout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(tsfuture);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    futureLayout->addWidget(pnlMain);
    auto* mainLayout = new QHBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, pnlMain);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setHandleWidth(5);
    // Dragging cannot squeeze a pane away to nothing; the price panel disappears through btnclose.
    splLeft->setChildrenCollapsible(false);
    mainLayout->addWidget(splLeft);
    pnlHq = new QWidget(splLeft);
    pnlHq->setObjectName(QStringLiteral("pnlHq"));
    new QVBoxLayout(pnlHq);
    pnlHq->layout()->setContentsMargins(0, 0, 0, 0);
    pnlRight = new QWidget(splLeft);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    // The order matters: pnlHq must be index 0 and pnlRight index 1, because the stretch factor,
    // setSizes and sizes().value(0) address the panes by position. With stretch on index 1, extra
    // window width goes to the right pane.
    splLeft->addWidget(pnlHq);
    splLeft->addWidget(pnlRight);
    splLeft->setStretchFactor(1, 1);
    connect(splLeft, &QSplitter::splitterMoved, this, [this] { splLeftMoved(); });
    // Both buttons are children of pnlMain but sit in no layout, so they stay wherever
    // PlaceButtons moves them. They float above the splitter at the edge of the price panel.
    btnclose = new QToolButton(pnlMain);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setText(QStringLiteral("<"));
    btnexpand = new QToolButton(pnlMain);
    btnexpand->setObjectName(QStringLiteral("btnexpand"));
    btnexpand->setText(QStringLiteral(">"));
    for (QToolButton* b : {btnclose, btnexpand}) {
        b->setFixedHeight(35);
        b->hide();
    }
    connect(btnclose, &QToolButton::clicked, this, [this] { btncloseClick(); });
    connect(btnexpand, &QToolButton::clicked, this, [this] { btnexpandClick(); });

    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    pgMain = new QTabWidget(pnlRight);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tsHqInfo = Sheet(pgMain, "tsHqInfo", "行情查询");
    tsUnitStock = Sheet(pgMain, "tsUnitStock", "持仓查询");
    right->addWidget(pgMain, 1);
    pgEntrust = new QTabWidget(pnlRight);
    pgEntrust->setObjectName(QStringLiteral("pgEntrust"));
    // Each row pairs a member pointer with its page, and the row order is the tab order on screen.
    // ApplyTabRights and EnhancedTabs keep lists of their own, so a new condition tab has to be
    // added there too.
    const struct {
        QWidget** sheet;
        const char* name;
        const char* caption;
    } tabs[] = {
        {&tsSingle, "tsSingle", "普通委托"},
        {&tsBatch, "tsBatch", "批量委托"},
        {&tsFuturesDealForAll, "tsFuturesDealForAll", "增强交易"},
        {&tsTimeCondition, "tsTimeCondition", "时间条件单"},
        {&tsHQCondition, "tsHQCondition", "行情条件单"},
        {&tsZY, "tsZY", "止盈单"},
        {&tsZS, "tsZS", "止损单"},
        {&tsFloatZS, "tsFloatZS", "浮动止损单"},
        {&tsZSZY, "tsZSZY", "止盈止损单"},
        {&tsFloatZYZS, "tsFloatZYZS", "止盈浮动止损单"},
        {&tsManPre, "tsManPre", "手工预埋单"},
    };
    for (const auto& t : tabs) {
        *t.sheet = Sheet(pgEntrust, t.name, t.caption);
        new QVBoxLayout(*t.sheet);
        (*t.sheet)->layout()->setContentsMargins(0, 0, 0, 0);
    }
    // The condition tabs are hidden until the rights and parameters show them.
    for (QWidget* w : {tsTimeCondition, tsHQCondition, tsZY, tsZS, tsFloatZS, tsZSZY, tsFloatZYZS, tsManPre})
        pgEntrust->setTabVisible(pgEntrust->indexOf(w), false);
    right->addWidget(pgEntrust);

    Panel1 = new QWidget(pnlRight);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btnset = new QToolButton(Panel1);
    btnset->setObjectName(QStringLiteral("btnset"));
    btnset->setToolTip(QStringLiteral("布局设置"));
    btnset->setText(QStringLiteral("…"));
    connect(btnset, &QToolButton::clicked, this, [this] { btnsetClick(); });
    pgMain->setCornerWidget(Panel1, Qt::TopRightCorner);
    new QHBoxLayout(Panel1);
    Panel1->layout()->setContentsMargins(0, 0, 0, 0);
    Panel1->layout()->addWidget(btnset);

    // The handlers are connected last on purpose. Adding the first page to a tab widget already
    // raises currentChanged, and a handler running then would try to make forms while the window
    // is half built.
    for (QTabWidget* pages : {pgcMain, pgMain, pgEntrust}) {
        pages->tabBar()->installEventFilter(this);
        connect(pages, &QTabWidget::currentChanged, this, [this, pages] {
            // A page whose form or rows fail says so; the failure never leaves the slot.
            try {
                if (pages == pgcMain)
                    pgcMainChange();
                else if (pages == pgMain)
                    pgMainChange();
                else
                    pgEntrustChange();
            } catch (const KwError& e) {
                pageChanging_ = false;
                ShowErrorBox(e.message());
            }
        });
    }
}

void TfrmFuturesDealMain::BuildActions()
{
    // The shortcut works while focus is in this window or one of its children, so other windows
    // can use the same keys. addAction is what makes the shortcut live; creating the action alone
    // would not.
    auto action = [this](QAction*& a, const char* name, const QKeySequence& key, std::function<void()> run) {
        a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, std::move(run));
        addAction(a);
    };
    action(actRefresh, "actRefresh", QKeySequence(Qt::Key_F5), [this] { Refresh(); });
    action(F6, "F6", QKeySequence(Qt::Key_F6), [this] { NextPage(1); });
    action(ShiftF6, "ShiftF6", QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { NextPage(-1); });
    // Delete acts on the entrust page alone, and does nothing until that page has been opened and
    // its view made.
    action(actWithdraw, "actWithdraw", QKeySequence(Qt::Key_Delete), [this] {
        if (pgcMain->currentWidget() == tsEntrust && entrustView_)
            entrustView_->WithdrawSelected();
    });
    // Lock and unlock go to the normal, batch and enhanced forms of the first page only;
    // a form without the operation is left alone.
    auto lockCall = [this](const char* method) {
        if (pgcMain->currentWidget() != tsfuture)
            return;
        QWidget* tab = pgEntrust->currentWidget();
        if (tab != tsSingle && tab != tsBatch && tab != tsFuturesDealForAll)
            return;
        // Dock makes the hosted form a direct child of the page, so one level of children is
        // enough. The page's layout is also a child, and the widget test skips it. The name is
        // looked up with "()" appended, so a method matches if it takes no arguments and is known
        // to the meta-object system.
        for (QObject* form : tab->children())
            if (form->isWidgetType() && form->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
                QMetaObject::invokeMethod(form, method);
    };
    action(actCtrlAltL, "actCtrlAltL", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
           [lockCall] { lockCall("LockFocusedField"); });
    action(actCtrlAltU, "actCtrlAltU", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U), [lockCall] { lockCall("UnlockAll"); });
}

bool TfrmFuturesDealMain::eventFilter(QObject* watched, QEvent* event)
{
    // A click or a key on a tab bar is about to switch its pages.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) &&
        (watched == pgcMain->tabBar() || watched == pgMain->tabBar() || watched == pgEntrust->tabBar()))
        pageChanging_ = true;
    // The event is not consumed here, so the tab bar still gets the click or key and switches the
    // page itself.
    return TKwForm::eventFilter(watched, event);
}

// Does nothing for a page that is not in Pages or is already in front. Otherwise the change
// handler runs inside setCurrentIndex, so when this returns the page's form has been made, unless
// its creation failed and was reported.
void TfrmFuturesDealMain::SwitchPage(QTabWidget* Pages, QWidget* Page)
{
    const int index = Pages->indexOf(Page);
    if (index < 0 || index == Pages->currentIndex())
        return;
    pageChanging_ = true;
    Pages->setCurrentIndex(index);
    pageChanging_ = false;
}

// Looks at the tab's visibility, not the page widget's, so a page behind another tab still counts
// as shown. A widget that is in none of the three tab widgets gives false.
bool TfrmFuturesDealMain::TabShown(QWidget* Page) const
{
    for (QTabWidget* pages : {pgcMain, pgMain, pgEntrust})
        if (const int i = pages->indexOf(Page); i >= 0)
            return pages->isTabVisible(i);
    return false;
}

void TfrmFuturesDealMain::ApplyTabRights()
{
    QString expand, types;
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPlusExpand"), QStringLiteral("0"), expand);
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("bdtPlusType"), QString(), types);
    ApplyTabRights(rights_, expand == QLatin1String("1"), types);
}

// Starts from the state BuildPages leaves, with the condition tabs hidden. Without '1' in Rights
// the enhanced tab goes and the condition tabs stay hidden; without '2' the batch tab goes. Tabs
// hidden for a missing right are not shown again by a later call with wider rights.
void TfrmFuturesDealMain::ApplyTabRights(const QString& Rights, bool PlusExpand, const QString& PlusTypes)
{
    auto show = [](QTabWidget* pages, QWidget* page, bool on) { pages->setTabVisible(pages->indexOf(page), on); };
    show(pgEntrust, tsSingle, true);
    if (Rights.isEmpty())
        show(pgcMain, tsPreDeepOrder, false);
    const QWidget* conditions[] = {tsTimeCondition, tsHQCondition, tsZY, tsZS, tsFloatZS, tsZSZY, tsFloatZYZS, tsManPre};
    if (!Rights.contains(QLatin1Char('1'))) {
        show(pgEntrust, tsFuturesDealForAll, false);
    } else if (PlusExpand) {
        // The single enhanced tab is replaced by one tab per listed kind. Kinds run from 2 to 9 in
        // the order of conditions: "2,9" shows tsTimeCondition (0 + 2) and tsManPre (7 + 2) and
        // hides the other six. An empty list shows none of them. The numbers must agree with those
        // pgEntrustChange passes to FixEntrustType.
        show(pgEntrust, tsFuturesDealForAll, false);
        const QStringList kinds = PlusTypes.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < 8; ++i)
            show(pgEntrust, const_cast<QWidget*>(conditions[i]), kinds.contains(QString::number(i + 2)));
    } else {
        for (const QWidget* w : conditions)
            show(pgEntrust, const_cast<QWidget*>(w), false);
    }
    if (!Rights.contains(QLatin1Char('2')))
        show(pgEntrust, tsBatch, false);
}

void TfrmFuturesDealMain::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (!shown_) {
        // Set before the call, so another show event arriving during FirstShow, or after it
        // failed, does not start the setup again.
        shown_ = true;
        FirstShow();
    }
}

// Turns a form into an embedded child of Host, which then owns it. The Qt::Widget flag removes any
// top-level window type. Changing parent or flags hides a widget, so the show() at the end is
// needed.
QWidget* TfrmFuturesDealMain::Dock(QWidget* Form, QWidget* Host)
{
    Form->setParent(Host);
    Form->setWindowFlags(Qt::Widget);
    if (!Host->layout())
        new QVBoxLayout(Host);
    Host->layout()->setContentsMargins(0, 0, 0, 0);
    Host->layout()->addWidget(Form);
    Form->show();
    return Form;
}

// The order follows the dependencies: the normal entry form is given both the price panel and the
// quote list, so those come first. A second call returns at once.
void TfrmFuturesDealMain::BuildHostedForms()
{
    if (trend_)
        return;
    Create([this] {
        trend_ = new TfrmFutureTrendForm(this);
        trend_->SetBorderStyle(TFormBorderStyle::bsNone);
        Dock(trend_, pnlHq);
        hqQuery_ = CreateHQQueryForm(this);
        Dock(hqQuery_, tsHqInfo);
        single_ = CreateNormalEntryPane(this, trend_, hqQuery_, 1);
        Dock(single_, tsSingle);
        return 0;
    });
}

void TfrmFuturesDealMain::FirstShow()
{
    // Rights come before any form is made, since TabShown decides from the tab visibility whether
    // a page may get its form.
    ApplyTabRights();
    pnlRight->resize(600, pnlRight->height());
    pgEntrust->setFixedHeight(280);
    try {
        BuildHostedForms();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        // The steps below use hqQuery_ without a test, so they must not run when building failed.
        return;
    }
    // The panel opens at 300 pixels whatever was saved, as the first paint always did.
    hqWidth_ = QStringLiteral("300");
    btnexpandClick();
    SwitchPage(pgcMain, tsfuture);
    SwitchPage(pgMain, tsHqInfo);
    SwitchPage(pgEntrust, tsSingle);
    pgEntrustChange();  // setting a page in code raised no change for the tab already in front
    try {
        // The first query comes last, when the layout and row routing are ready. If it fails, the
        // message is shown and the window stays usable, and F5 can ask again.
        hqQuery_->Refresh();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmFuturesDealMain::pgEntrustChange()
{
    pageChanging_ = false;
    // A batch form made now may receive null for preEntrust_ and holding_, because their pages may
    // not have been opened yet. pgcMainChange and pgMainChange hand them over later. If the
    // factory throws, batch_ stays null and the next visit tries again.
    if (pgEntrust->currentWidget() == tsBatch && !batch_ && TabShown(tsBatch)) {
        Create([this] {
            batch_ = CreateBatchEntryPane(this, trend_, hqQuery_, preEntrust_, holding_);
            Dock(batch_, tsBatch);
            return 0;
        });
    }
    const auto tabs = EnhancedTabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (pgEntrust->currentWidget() != tabs[i])
            continue;
        // Each enhanced tab has its own form instance, at the same index in enhanced_ as the tab
        // has in EnhancedTabs. entrustView_ and preEntrust_ may still be null here and are
        // supplied when their pages open.
        if (!enhanced_[i] && TabShown(tabs[i])) {
            Create([&] {
                enhanced_[i] = CreateEnhancedEntryPane(this, trend_, entrustView_, preEntrust_);
                Dock(enhanced_[i], tabs[i]);
                return 0;
            });
        }
        // A condition tab fixes its kind on every visit.
        if (enhanced_[i] && i > 0)
            enhanced_[i]->FixEntrustType(QString::number(i + 1));
    }
    // Runs on each change of tab, after any new form exists, so that clicks stop going to the
    // entry form that was in front before.
    RouteRows();
}

std::array<QWidget*, 9> TfrmFuturesDealMain::EnhancedTabs() const
{
    // The position carries meaning: index 0 is the general enhanced tab, and index i from 1 on
    // stands for kind i + 1, so tsZY at index 3 is kind "4". Reordering this list would give the
    // tabs the wrong kind.
    return {tsFuturesDealForAll, tsTimeCondition, tsHQCondition, tsZY, tsZS, tsFloatZS, tsZSZY, tsFloatZYZS, tsManPre};
}

// Null means either that Tab is not an enhanced tab or that its form has not been made yet;
// RouteRows treats both alike.
TfrmFuturesDealForAll* TfrmFuturesDealMain::EnhancedEntry(QWidget* Tab) const
{
    const auto tabs = EnhancedTabs();
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == Tab)
            return enhanced_[i];
    return nullptr;
}

// Each source holds one handler, and assigning a new one replaces the old, so one entry form at a
// time receives the clicks. It must run again whenever the front tab changes or a new source form
// appears, which is why pgMainChange calls it after making the holdings form. If the front tab has
// no form, the earlier handlers stay in place.
void TfrmFuturesDealMain::RouteRows()
{
    // The quote list, the holdings and the panel's labels reach the entry form in front.
    QWidget* tab = pgEntrust->currentWidget();
    if (tab == tsSingle && single_) {
        if (hqQuery_)
            hqQuery_->OnRowChosen = [this](const RHqEntrData& r) { single_->FillFromQuote(r); };
        if (holding_)
            holding_->OnRowChosen = [this](const RStockHoldData& r) { single_->FillFromHolding(r); };
        if (trend_) {
            trend_->OnPriceLabelClick = [this](QLabel* l) { single_->ApplyPriceLabel(l); };
            trend_->OnAmountLabelClick = [this](QLabel* l) { single_->ApplyAmountLabel(l); };
        }
    } else if (TfrmFuturesDealForAll* plus = EnhancedEntry(tab)) {
        if (hqQuery_)
            hqQuery_->OnRowChosen = [plus](const RHqEntrData& r) { plus->FillFromQuote(r); };
        if (holding_)
            holding_->OnRowChosen = [plus](const RStockHoldData& r) { plus->FillFromHolding(r); };
        if (trend_) {
            trend_->OnPriceLabelClick = [plus](QLabel* l) { plus->ApplyPriceLabel(l); };
            trend_->OnAmountLabelClick = [plus](QLabel* l) { plus->ApplyAmountLabel(l); };
        }
    } else if (tab == tsBatch && batch_) {
        if (hqQuery_)
            hqQuery_->OnRowChosen = [this](const RHqEntrData& r) { batch_->FillFromQuote(r); };
        if (holding_)
            holding_->OnRowChosen = [this](const RStockHoldData& r) { batch_->FillFromHolding(r); };
        if (trend_) {
            trend_->OnPriceLabelClick = [this](QLabel* l) { batch_->ApplyPriceLabel(l); };
            trend_->OnAmountLabelClick = [this](QLabel* l) { batch_->ApplyAmountLabel(l); };
        }
    }
}

void TfrmFuturesDealMain::pgMainChange()
{
    pageChanging_ = false;
    // The holdings form is made on the first visit to its tab; later visits leave here and do not
    // query again.
    if (pgMain->currentWidget() != tsUnitStock || holding_)
        return;
    Create([this] {
        holding_ = CreateStockHoldingForm(this);
        holding_->SetTrendForm(trend_);
        Dock(holding_, tsUnitStock);
        return 0;
    });
    // These two entry forms may have been made before the holdings form existed, so they get it
    // now. The enhanced forms are not told directly; holdings rows reach them through RouteRows.
    if (single_)
        single_->SetHoldingForm(holding_);
    if (batch_)
        batch_->SetHoldingForm(holding_);
    RouteRows();
}

// Each branch runs on the first visit to its page, which both makes the view and loads it. Coming
// back later keeps the rows already there until Refresh is called.
void TfrmFuturesDealMain::pgcMainChange()
{
    pageChanging_ = false;
    QWidget* page = pgcMain->currentWidget();
    if (page == tsRealDeal && !dealView_) {
        Create([this] {
            dealView_ = CreateFutureRealDealView(this, QStringLiteral("F"));
            Dock(dealView_, tsRealDeal);
            return 0;
        });
        // The query runs after Create has returned, so painting is on again while rows load. If it
        // throws, dealView_ is already set, so the view stays and F5 repeats the query.
        dealView_->RefreshData();
    } else if (page == tsEntrust && !entrustView_) {
        Create([this] {
            entrustView_ = CreateFutEntrustView(this, QStringLiteral("KF"));
            Dock(entrustView_, tsEntrust);
            return 0;
        });
        // Enhanced forms made before this page was opened were given a null view. Those made later
        // receive it from pgEntrustChange.
        for (TfrmFuturesDealForAll* plus : enhanced_)
            if (plus)
                plus->SetEntrustView(entrustView_);
        entrustView_->RefreshData();
    } else if (page == tsPreDeepOrder && !preEntrust_ && TabShown(tsPreDeepOrder)) {
        Create([this] {
            // It queries once as it is made.
            preEntrust_ = CreatePreEntrustMonitor(this);
            Dock(preEntrust_, tsPreDeepOrder);
            return 0;
        });
        if (batch_)
            batch_->SetPreEntrust(preEntrust_);
        for (TfrmFuturesDealForAll* plus : enhanced_)
            if (plus)
                plus->SetPreEntrust(preEntrust_);
    }
}

// Reloads just what is in front: on the first page that is the quote list or the holdings, on the
// others their single view. A page whose form has not been made is skipped.
void TfrmFuturesDealMain::Refresh()
{
    QWidget* page = pgcMain->currentWidget();
    if (page == tsfuture) {
        if (pgMain->currentWidget() == tsHqInfo && hqQuery_)
            hqQuery_->Refresh();
        else if (pgMain->currentWidget() == tsUnitStock && holding_)
            holding_->Refresh();
    } else if (page == tsEntrust && entrustView_) {
        for (TfrmFuturesDealForAll* plus : enhanced_)
            if (plus)
                plus->SetEntrustView(entrustView_);
        entrustView_->RefreshData();
    } else if (page == tsPreDeepOrder && preEntrust_) {
        // Goes through the monitor's own button, so F5 and a click on it follow the same path.
        preEntrust_->btnRefresh->click();
    } else if (page == tsRealDeal && dealView_) {
        dealView_->RefreshData();
    }
}

// Forward wraps round and backward stops at the first page. With tsPreDeepOrder (index 2) hidden,
// a step forward from 1 lands on 3, and the next one on (3 + 1) % 4 = 0. A step back from 0 leaves
// i at 0, and SwitchPage then does nothing.
void TfrmFuturesDealMain::NextPage(int Step)
{
    const int count = pgcMain->count();
    int i = pgcMain->currentIndex();
    if (Step > 0) {
        for (int n = 0; n < count; ++n) {
            i = (i + 1) % count;
            if (pgcMain->isTabVisible(i))
                break;
        }
    } else {
        int j = i;
        while (j > 0) {
            --j;
            if (pgcMain->isTabVisible(j)) {
                i = j;
                break;
            }
        }
    }
    SwitchPage(pgcMain, pgcMain->widget(i));
}

void TfrmFuturesDealMain::btnsetClick()
{
    QTableView* grid = nullptr;
    if (pgMain->currentWidget() == tsHqInfo && hqQuery_)
        grid = hqQuery_->dbgBaseHQ;
    else if (pgMain->currentWidget() == tsUnitStock && holding_)
        grid = holding_->dbgrHolding;
    // The tab in front has no form yet, so there is no grid to set up.
    if (!grid)
        return;
    // The dialog lives on the stack and exec() blocks until it closes, so it works on the grid
    // while that tab is still in front.
    TSelectFieldsForm form(false, true, grid);
    form.SetCaption(QStringLiteral("布局设置"));
    form.exec();
}

// Positions are in pnlMain coordinates, which match the splitter's because the layout margins are
// zero. The 35 is the button height fixed in BuildPages: a splitter 535 high puts the top at (535
// - 35) / 2 = 250. With the panel hidden the button moves to the left edge. raise() keeps it above
// the splitter, which is its sibling.
void TfrmFuturesDealMain::PlaceButtons()
{
    const int x = pnlHq->isVisible() ? pnlHq->width() : 0;
    const int y = (splLeft->height() - 35) / 2;
    for (QToolButton* b : {btnclose, btnexpand}) {
        b->setFixedWidth(pnlHq->isVisible() ? 9 : 12);
        b->move(x, y);
        b->raise();
    }
}

// hqWidth_ is left alone, and dragging does not update it either, so expanding again uses the
// stored width and not the last dragged one.
void TfrmFuturesDealMain::btncloseClick()
{
    pnlHq->hide();
    btnclose->hide();
    btnexpand->show();
    splLeft->setHandleWidth(10);
    PlaceButtons();
}

void TfrmFuturesDealMain::btnexpandClick()
{
    pnlHq->show();
    // With a stored width of 300, a splitter 914 wide gives 300 and 614. At 800 the right side is
    // still asked for 600, and the splitter shrinks both panes to fit the 800 it has.
    splLeft->setSizes({WidthOf(hqWidth_), qMax(600, splLeft->width() - WidthOf(hqWidth_))});
    btnexpand->hide();
    btnclose->show();
    splLeft->setHandleWidth(7);
    PlaceButtons();
}

void TfrmFuturesDealMain::splLeftMoved()
{
    if (pnlHq->isVisible()) {
        const int w = splLeft->sizes().value(0);
        // Widths from 50 to 300 are kept; anything outside snaps to 300, so dragging down to 40
        // also ends at 300. With a splitter 914 wide and a handle of 7, the right pane gets 607.
        // Setting sizes in code does not raise splitterMoved, so this does not call itself.
        if (w > 300 || w < 50)
            splLeft->setSizes({300, qMax(1, splLeft->width() - 300 - splLeft->handleWidth())});
    }
    // The buttons are outside the layout, so they have to follow the handle after each move.
    PlaceButtons();
}

}  // namespace futures
