/*
 * Joins the panes of the combination trading window: instruction, entrust and deal queries on tab
 * pages, the combination grid below them and a quote board on the left when one is available.
 * setupUi makes the frame, LoadPaneSettings reads what the pane factories need, and the
 * constructor then creates the panes in the order in which they refer to each other. After that
 * the window mainly passes things on: shortcuts go to the current pane or the entrust pane's
 * buttons, and double-clicked securities go to the board. FormDestroy keeps the board's mode and
 * width and releases it.
 */
#include "orders/combi/frmtradeextrange.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/frmcombientrust.h"
#include "orders/desk/deskpanes.h"
#include "orders/desk/foldingpane.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "quotes/trendform/trendform.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

using namespace combi;

namespace {

const QString kLayoutSection = QStringLiteral("TfrmTradeExtrange");

// Turns the out-parameter of ReadMainLayoutValue into a return value; the fallback is handed on to
// that call.
QString MainLayoutValue(const QString& key, const QString& fallback)
{
    QString value;
    ReadMainLayoutValue(kLayoutSection, key, fallback, value);
    return value;
}

}  // namespace

// The entrust pane takes the instruction pane as a desk pane: it then pushes the changed
// instruction amounts of its modifies to the instruction panes.
class TfrmTradeExtrange::TInstrPaneLink : public TDeskPane {
public:
    // The pane is borrowed, not owned. The link itself belongs to the window through instrLink_.
    explicit TInstrPaneLink(TfrmMainInstrQuery* Pane) : pane_(Pane) { }
    QWidget* Form() override { return pane_; }
    void RefreshData() override { pane_->ClickRefresh(); }
    QAbstractItemView* Grid() override { return pane_->DBGridEh1; }

private:
    TfrmMainInstrQuery* pane_;
};

// The order of creation matters. The settings are read before the panes that take them, the board
// before the instruction pane, the instruction pane and its link before the entrust pane, and the
// grid last because it receives all of them.
TfrmTradeExtrange::TfrmTradeExtrange(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    // A company that gives its instructions as schemes queries schemes on the first page.
    if (GetCompanyInstructionMode() == 2)
        pgcEntrusts->setTabText(0, QStringLiteral("方案查询"));
    // The deal model and decimals the operator set for the panes, before they are made.
    LoadPaneSettings();
    // The deal pane without its top bar.
    DealPane = CreateRealDealPaneCombi(tsRealDeal, DealModel);
    if (DealPane && DealPane->pnltop)
        DealPane->pnltop->hide();
    // The quote board, when the quote library is there.
    QuoteBoard = trendform::GetTrendForm(this);
    // Without a board the window still works; the later uses of QuoteBoard test it for null.
    if (QuoteBoard) {
        QuoteBoard->setParent(grpHqInfo);
        grpHqInfo->layout()->addWidget(QuoteBoard);
        QuoteBoard->show();
    }
    // The instruction pane, the entrust pane that pushes its modifies to it, and the grid that
    // works on both.
    InstrPane = CreateInstrQueryPaneCombi(grpInstrQuery, QuoteBoard, DecimalDigits);
    // The entrust pane gets only a raw pointer to this link, so the window has to keep the link
    // alive for as long as the pane may use it.
    instrLink_ = std::make_unique<TInstrPaneLink>(InstrPane);
    EntrustPane = CreateEntrustPaneCombi(tsEntrust, instrLink_.get());
    if (EntrustPane) {
        // A QWidget holds one layout at a time, so a layout the page already has is reused.
        auto* fill = tsEntrust->layout() ? tsEntrust->layout() : new QVBoxLayout(tsEntrust);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(EntrustPane);
        // Plain widget flags make the pane part of the page instead of a window of its own.
        // Changing the flags hides a widget, hence the show() that follows.
        EntrustPane->setWindowFlags(Qt::Widget);
        EntrustPane->show();
    }
    Grid = CreateCombiEntrustPane(pnlbmLeft, InstrPane, EntrustPane, DecimalDigits, QuoteBoard);
    // The first page; the right side 600 wide, the lower part 330 high.
    pgcEntrusts->setCurrentIndex(0);
    pnlRight->resize(600, pnlRight->height());
    // At the initial height of 700 the split is 370 above and 330 below. The maximum keeps the
    // upper share from falling under 100 for a low window.
    Splitter1->setSizes({std::max(100, height() - 330), 330});
    // A security double-clicked in the entrust or deal pane shows its quote.
    for (TDeskPane* pane : {static_cast<TDeskPane*>(EntrustPane), static_cast<TDeskPane*>(DealPane)})
        if (pane)
            pane->SetSecurityDblClick([this](QObject* s, const QString& code) { ShowSecurityQuote(s, code); });
    // The quote panel's kept mode and width, 600 when none is kept.
    HqMode = MainLayoutValue(QStringLiteral("FHqMode"), QStringLiteral("1"));
    HqWidth = MainLayoutValue(QStringLiteral("FHqWidth"), QStringLiteral("600"));
    bool ok = false;
    const int w = HqWidth.trimmed().toInt(&ok);
    // A kept width that is not a number falls back to 600. The same width is applied again at the
    // first paint of the splitter handle.
    SetHqWidth(ok ? w : 600);
}

TfrmTradeExtrange::~TfrmTradeExtrange()
{
    FormDestroy();
}

void TfrmTradeExtrange::setupUi()
{
    setObjectName(QStringLiteral("frmTradeExtrange"));
    SetCaption(QStringLiteral("组合交易"));
    resize(1200, 700);
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, Client());
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setHandleWidth(7);
    outer->addWidget(splLeft);
    grpHqInfo = new TPanel(splLeft);
    grpHqInfo->setObjectName(QStringLiteral("grpHqInfo"));
    auto* board = new QVBoxLayout(grpHqInfo);
    board->setContentsMargins(0, 0, 0, 0);
    pnlRight = new QWidget(splLeft);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    splLeft->addWidget(grpHqInfo);
    splLeft->addWidget(pnlRight);
    // The board side may be collapsed to nothing, but the trading side may not.
    splLeft->setCollapsible(0, true);
    splLeft->setCollapsible(1, false);
    splLeft->setStretchFactor(1, 1);
    // QSplitter's handle 0 is not visible, so the bar between board and trading side is handle 1.
    // It exists only once both widgets have been added. Its paint events start splLeftPaint.
    splLeft->handle(1)->installEventFilter(this);

    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, pnlRight);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    right->addWidget(Splitter1);
    auto* pnlQuery = new QWidget(Splitter1);
    pnlQuery->setObjectName(QStringLiteral("pnlQuery"));
    auto* query = new QVBoxLayout(pnlQuery);
    query->setContentsMargins(0, 0, 0, 0);
    pgcEntrusts = new TPageControl(pnlQuery);
    pgcEntrusts->setObjectName(QStringLiteral("pgcEntrusts"));
    grpInstrQuery = pgcEntrusts->AddPage(QStringLiteral("指令查询"), QStringLiteral("grpInstrQuery"));
    tsEntrust = pgcEntrusts->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrust"));
    tsRealDeal = pgcEntrusts->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDeal"));
    btnset = new QToolButton(pgcEntrusts);
    btnset->setObjectName(QStringLiteral("btnset"));
    btnset->setToolTip(QStringLiteral("布局设置"));
    btnset->setText(QStringLiteral("⚙"));
    pgcEntrusts->setCornerWidget(btnset, Qt::TopRightCorner);
    query->addWidget(pgcEntrusts);
    pnlbmLeft = new TPanel(Splitter1);
    pnlbmLeft->setObjectName(QStringLiteral("pnlbmLeft"));
    pnlbmLeft->setMinimumHeight(240);
    Splitter1->addWidget(pnlQuery);
    Splitter1->addWidget(pnlbmLeft);
    Splitter1->setCollapsible(1, false);

    // The folding helper makes the two buttons; btnclose and btnexpand are further pointers to
    // them, so folding_ has to exist before the connections below.
    folding_ = std::make_unique<TFoldingPane>(splLeft, grpHqInfo, Client());
    btnclose = folding_->Close;
    btnexpand = folding_->Expand;
    btnclose->hide();

    // Makes an action and adds it to the window, which its shortcut needs to work. An empty key
    // sequence leaves it without a shortcut, as for actWithDrawAll.
    const auto action = [this](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // Limits the keys to when the focus is in this window or one of its children, so that
        // Delete or F12 pressed in another window does not withdraw entrusts here.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actWithDraw = action("actWithDraw", QStringLiteral("撤单"), QKeySequence(Qt::Key_Delete));
    actWithDrawLast = action("actWithDrawLast", QStringLiteral("撤最后一笔"), QKeySequence(Qt::Key_F12));
    actWithDrawAll = action("actWithDrawAll", QStringLiteral("撤单所有"), QKeySequence());
    F5 = action("F5", QStringLiteral("F5"), QKeySequence(Qt::Key_F5));
    F6 = action("F6", QStringLiteral("F6"), QKeySequence(Qt::Key_F6));
    connect(F5, &QAction::triggered, this, &TfrmTradeExtrange::F5Execute);
    connect(F6, &QAction::triggered, this, &TfrmTradeExtrange::F6Execute);
    connect(actWithDraw, &QAction::triggered, this, &TfrmTradeExtrange::actWithDrawExecute);
    connect(actWithDrawLast, &QAction::triggered, this, &TfrmTradeExtrange::actWithDrawLastExecute);
    connect(actWithDrawAll, &QAction::triggered, this, &TfrmTradeExtrange::actWithDrawAllExecute);
    connect(splLeft, &QSplitter::splitterMoved, this, &TfrmTradeExtrange::splLeftMoved);
    connect(btnclose, &QToolButton::clicked, this, &TfrmTradeExtrange::btncloseClick);
    connect(btnexpand, &QToolButton::clicked, this, &TfrmTradeExtrange::btnexpandClick);
    connect(btnset, &QToolButton::clicked, this, &TfrmTradeExtrange::btnsetClick);
    // The indexes follow the AddPage order: 1 is the entrust page, 2 the deal page. The handler is
    // connected before the panes are made, so it tests each pointer.
    connect(pgcEntrusts, &QTabWidget::currentChanged, this, [this](int index) {
        // Entering a pane's page binds its double click to the board again.
        if (index == 1 && EntrustPane)
            EntrustPane->SetSecurityDblClick([this](QObject* s, const QString& c) { ShowSecurityQuote(s, c); });
        if (index == 2 && DealPane)
            DealPane->SetSecurityDblClick([this](QObject* s, const QString& c) { ShowSecurityQuote(s, c); });
        // Takes over the grid's last code, so that ShowSecurityQuote compares the next double
        // click with that one.
        if (Grid)
            WindowLastCode = Grid->LastRefreshedCode;
    });
}

// Reads the two settings that the pane factories take as arguments. Without a configuration store
// both texts stay empty and both results become 0.
void TfrmTradeExtrange::LoadPaneSettings()
{
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    QString model, digits;
    if (config.get()) {
        config->ReadValue(QStringLiteral("frmParamSetCombiEntrust"), QStringLiteral("bcDataShowModel"), QString(), model);
        config->ReadValue(QStringLiteral("frmParamSetCombiEntrust"), QStringLiteral("DecimalDigits"), QStringLiteral("0"),
                          digits);
    }
    bool ok = false;
    const int m = model.trimmed().toInt(&ok);
    // The stored model counts from 1 to 6, DealModel from 0 to 5: "3" gives 2, while "0", "7" or a
    // blank gives 0.
    DealModel = ok && m >= 1 && m <= 6 ? m - 1 : 0;
    const int d = digits.trimmed().toInt(&ok);
    DecimalDigits = ok ? d : 0;
}

// Runs its body once, however often it is called; the destructor calls it too. Without a board it
// returns before writing, so the mode and width kept earlier stay untouched.
void TfrmTradeExtrange::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (!QuoteBoard)
        return;
    // Mode and width have to be read while the board still exists and sits in its panel.
    HqMode = QString::number(QuoteBoard->ShowMode());
    HqWidth = QString::number(grpHqInfo->width());
    WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqMode"), HqMode);
    WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqWidth"), HqWidth);
    // The grid holds its own pointer to the board, which has to be cleared before the board is
    // released.
    if (Grid)
        Grid->QuoteBoard = nullptr;
    // The member is cleared first and the release works on a local copy, so the window's own null
    // checks already see no board during the release.
    trendform::TFrmTrendForm* board = QuoteBoard;
    QuoteBoard = nullptr;
    trendform::ReleaseTrendForm(board, grpHqInfo);
}

void TfrmTradeExtrange::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They do not arm FirstPaint, so the operator's current panel width is kept.
    if (!e->spontaneous()) {
        PlaceButtons();
        FirstPaint = true;
    }
}

// Watches the handle's paint event without consuming it: the base class still gets the event, so
// the handle draws itself as usual.
bool TfrmTradeExtrange::eventFilter(QObject* o, QEvent* e)
{
    if (o == splLeft->handle(1) && e->type() == QEvent::Paint)
        splLeftPaint();
    return TKwForm::eventFilter(o, e);
}

void TfrmTradeExtrange::SetHqWidth(int Width)
{
    folding_->SetWidth(Width);
}

void TfrmTradeExtrange::PlaceButtons()
{
    folding_->PlaceButtons();
}

// Applies the kept board mode and width at the first paint after a show, when the window has its
// real size. The panel is unfolded first, and the kept width is then set over the one used for
// unfolding.
void TfrmTradeExtrange::splLeftPaint()
{
    if (!FirstPaint)
        return;
    // Cleared before the work starts, because resizing the panel can repaint the handle and would
    // lead here again.
    FirstPaint = false;
    btnexpandClick();
    if (QuoteBoard) {
        bool ok = false;
        const int mode = HqMode.trimmed().toInt(&ok);
        QuoteBoard->SetShowMode(ok ? mode : 1);
    }
    bool ok = false;
    const int w = HqWidth.trimmed().toInt(&ok);
    // With no usable kept width the board takes what 600 for the trading side leaves: a window
    // 1200 wide gives 600.
    SetHqWidth(ok ? w : width() - 600);
    PlaceButtons();
}

void TfrmTradeExtrange::btncloseClick()
{
    folding_->Fold();
}

// Passes the width that leaves 600 for the trading side.
void TfrmTradeExtrange::btnexpandClick()
{
    folding_->Unfold(width() - 600);
}

void TfrmTradeExtrange::splLeftMoved()
{
    folding_->Moved();
}

// Does nothing while CanRefreshNow returns false. The window passes itself on as the host for the
// entrust pane's refresh.
void TfrmTradeExtrange::F5Execute()
{
    if (CanRefreshNow())
        RefreshActivePane(this);
}

// Moves to the next page and wraps around: with three pages the index goes 0, 1, 2 and back to 0.
void TfrmTradeExtrange::F6Execute()
{
    pgcEntrusts->setCurrentIndex((pgcEntrusts->currentIndex() + 1) % pgcEntrusts->count());
}

// Refreshes the pane on the current page and leaves the others alone. A page whose pane was not
// created is passed over.
void TfrmTradeExtrange::RefreshActivePane(QWidget* Host)
{
    QWidget* page = pgcEntrusts->currentWidget();
    if (page == grpInstrQuery && InstrPane)
        InstrPane->ClickRefresh();
    else if (page == tsEntrust && EntrustPane)
        EntrustPane->RefreshFromHost(Host);
    else if (page == tsRealDeal && DealPane)
        DealPane->ClickRefresh();
}

// Looks for the next page whose tab is visible. From page 2 of three it tries 0, 1 and then 2
// itself, so it ends on the same page when no other is visible. With no visible tab nothing
// changes.
void TfrmTradeExtrange::NextVisiblePage()
{
    const int count = pgcEntrusts->count();
    const int current = pgcEntrusts->currentIndex();
    for (int step = 1; step <= count; ++step) {
        const int i = (current + step) % count;
        if (pgcEntrusts->isTabVisible(i)) {
            pgcEntrusts->setCurrentIndex(i);
            return;
        }
    }
}

// The entrust pane's own "撤单所有" asks and withdraws; the desk's Ctrl+Del comes here.
void TfrmTradeExtrange::WithdrawAllEntrusts()
{
    actWithDrawAllExecute();
}

// Goes through the pane's own button, so the withdrawal follows the same path as a click there.
// The page is brought to the front first, so the operator sees the entrusts concerned. The two
// handlers below work in the same way.
void TfrmTradeExtrange::actWithDrawExecute()
{
    if (!EntrustPane)
        return;
    pgcEntrusts->setCurrentWidget(tsEntrust);
    EntrustPane->btnWithDrawSelected->click();
}

void TfrmTradeExtrange::actWithDrawLastExecute()
{
    if (!EntrustPane)
        return;
    pgcEntrusts->setCurrentWidget(tsEntrust);
    EntrustPane->btnWithDrawLast->click();
}

void TfrmTradeExtrange::actWithDrawAllExecute()
{
    if (!EntrustPane)
        return;
    pgcEntrusts->setCurrentWidget(tsEntrust);
    EntrustPane->btnWithDrawAll->click();
}

// Opens the column settings for the grid on the current page. When there is no pane or no grid to
// set up, nothing opens.
void TfrmTradeExtrange::btnsetClick()
{
    QWidget* page = pgcEntrusts->currentWidget();
    TDeskPane* pane = page == tsEntrust    ? static_cast<TDeskPane*>(EntrustPane)
                      : page == tsRealDeal ? static_cast<TDeskPane*>(DealPane)
                                           : nullptr;
    // The instruction pane is reached through its link, which offers its grid by the common
    // TDeskPane interface.
    if (!pane && page == grpInstrQuery)
        pane = instrLink_.get();
    QAbstractItemView* grid = pane ? pane->Grid() : nullptr;
    if (!grid)
        return;
    TSelectFieldsForm form(page == tsEntrust, false, grid);
    form.SetCaption(QStringLiteral("布局设置"));
    form.exec();
}

// Shows a double-clicked security on the quote board. An empty code, a missing board or entrust
// pane, and the code already recorded as the last one end the call at once.
void TfrmTradeExtrange::ShowSecurityQuote(QObject*, const QString& InternalCode)
{
    if (InternalCode.isEmpty() || !QuoteBoard || !EntrustPane || InternalCode == WindowLastCode)
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // The lookup gives null when the store is missing or does not know the code; the board then
    // keeps its present security.
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InternalCode) : nullptr;
    const QString report = s ? Text(s->ReportCode) : QString();
    // A board that already shows this report code is not switched again. The test of s guards the
    // member reads below.
    if (report != QuoteBoard->Code() && InternalCode != QLatin1String("-1") && s) {
        TBoardSecurity b;
        b.Market = Text(s->Market);
        b.ReportCode = report;
        b.InterCode = InternalCode;
        b.Name = Text(s->Name);
        b.YesterdayClose = s->PreClosePrice;
        b.Up = s->UpLimitPrice;
        b.Down = s->DownLimitPrice;
        b.UpRatio = s->UpLimitCheck;
        b.DownRatio = s->DownLimitCheck;
        try {
            SwitchQuoteBoard(QuoteBoard, b, QuoteRequest);
        } catch (const std::exception&) {
            // the board keeps what it showed
        }
    }
    // Recorded whether or not the board was switched, so the next double click on the same code
    // returns early until another security or a page change replaces it.
    WindowLastCode = InternalCode;
}

}  // namespace orders
