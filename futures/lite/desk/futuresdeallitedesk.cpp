/*
 * Opens a compact futures desk in the layout the operator has set and holds what both layouts
 * share. The base constructor builds panels, tabs and actions; the first show event then calls the
 * derived FirstShow, which makes the common panes and a ticket. Other panes are created when their
 * page first comes to the front, and are then wired to the active ticket, so pane pointers are
 * tested before use. The height of the top region travels between the stored layout, the splitter
 * and the two arrow buttons. Desks register in one slot per layout and leave it on destruction.
 */
#include "futures/lite/desk/futuresdeallitedesk.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/desk/frmformfundcashquery.h"
#include "futures/lite/desk/frmfuturesdealfivemain.h"
#include "futures/lite/desk/frmfuturesdealhorizontal.h"
#include "futures/lite/desk/frmsingfundcash.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "futures/queries/futurequeryviewslite.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futurepublic.h"

#include <QAction>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace futures {

namespace {

// Despite the name, the value stored under this key is the height of pnlTop.
const QString kTopKey = QStringLiteral("FTopPanelWidth");
// The position ties things together: code i belongs to exchanges_[i] and to page i of
// ExchangePages(), so the order must not change in one place alone.
const char* const kMarkets[4] = {"3", "7", "4", "9"};

// One slot per layout, pointing at the desk registered last. The slots own nothing.
TfrmFuturesDealLiteDesk* gFiveMain = nullptr;
TfrmFuturesDealLiteDesk* gHorizontal = nullptr;

QWidget* Sheet(QTabWidget* pages, const char* name, const char* caption)
{
    auto* w = new QWidget(pages);
    w->setObjectName(QLatin1String(name));
    new QVBoxLayout(w);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    pages->addTab(w, QString::fromUtf8(caption));
    return w;
}

QWidget* Panel(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

// Reads the layout setting once per call: " TRUE " becomes "true" and opens the horizontal desk,
// while an empty or other value opens the five-panel one. The caller receives ownership of the
// desk.
TfrmFuturesDealLiteDesk* OpenFuturesDealLite()
{
    QString style;
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkStyleHorizontal"), QString(), style);
    style = style.trimmed().toLower();
    const bool horizontal = style == QLatin1String("1") || style == QLatin1String("true");
    std::unique_ptr<TfrmFuturesDealLiteDesk> desk;
    if (horizontal)
        desk = std::make_unique<TfrmFuturesDealHorizontal>();
    else
        desk = std::make_unique<TfrmFuturesDealFiveMain>();
    // The smart pointer still owns the desk here, so a failure up to this point destroys it and no
    // half-built desk is returned.
    SetCurrentDesk(desk.get());
    return desk.release();
}

TfrmFuturesDealLiteDesk* CurrentFiveMainDesk()
{
    return gFiveMain;
}

TfrmFuturesDealLiteDesk* CurrentHorizontalDesk()
{
    return gHorizontal;
}

// Replaces whatever desk held the slot without deleting it. Desk is dereferenced and must not be
// null.
void SetCurrentDesk(TfrmFuturesDealLiteDesk* Desk)
{
    (Desk->FiveMain() ? gFiveMain : gHorizontal) = Desk;
}

// Compares addresses, so closing an older desk leaves the slot alone when a newer one of the same
// layout has taken it.
void ClearCurrentDesk(TfrmFuturesDealLiteDesk* Desk)
{
    if (gFiveMain == Desk)
        gFiveMain = nullptr;
    if (gHorizontal == Desk)
        gHorizontal = nullptr;
}

// Leaves the creation of panes to showEvent, since a virtual call from here would not reach the
// derived class. The derived constructors rely on the panels built here, and the rights must be
// read before the first show uses them.
TfrmFuturesDealLiteDesk::TfrmFuturesDealLiteDesk(QWidget* parent, bool FiveMain) : TKwForm(parent), five_(FiveMain)
{
    SetCaption(QStringLiteral("期货交易"));
    resize(1100, 720);
    BuildTop();
    BuildActions();
    GetMenuRights(QStringLiteral("5805"), rights_);
    LoadShowAssetPanel();
}

TfrmFuturesDealLiteDesk::~TfrmFuturesDealLiteDesk()
{
    ClearCurrentDesk(this);
}

// Starts with the widget itself, then climbs its parents. Gives null for a null widget or one
// outside a desk.
TfrmFuturesDealLiteDesk* TfrmFuturesDealLiteDesk::HostOf(QWidget* Widget)
{
    for (QWidget* w = Widget; w; w = w->parentWidget())
        if (auto* desk = qobject_cast<TfrmFuturesDealLiteDesk*>(w))
            return desk;
    return nullptr;
}

void TfrmFuturesDealLiteDesk::BuildTop()
{
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = Panel(Client(), "pnlMain");
    outer->addWidget(pnlMain);
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    spl1 = new QSplitter(Qt::Vertical, pnlMain);
    spl1->setObjectName(QStringLiteral("spl1"));
    spl1->setHandleWidth(5);
    spl1->setOpaqueResize(true);
    main->addWidget(spl1);

    pnlTop = Panel(spl1, "pnlTop");
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    pnlHQQuery = Panel(pnlTop, "pnlHQQuery");
    top->addWidget(pnlHQQuery, 1);
    auto* quotes = new QVBoxLayout(pnlHQQuery);
    quotes->setContentsMargins(0, 0, 0, 0);
    pgHQ = new QTabWidget(pnlHQQuery);
    pgHQ->setObjectName(QStringLiteral("pgHQ"));
    quotes->addWidget(pgHQ);
    tsSelectStock = Sheet(pgHQ, "tsSelectStock", "自选行情");
    tsSQ = Sheet(pgHQ, "tsSQ", "上期所");
    tsZJ = Sheet(pgHQ, "tsZJ", "中金所");
    tsZS = Sheet(pgHQ, "tsZS", "郑商所");
    tsDS = Sheet(pgHQ, "tsDS", "大商所");
    auto* strip = Panel(pgHQ, "pnlHQButtons");
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 4, 0);
    line->setSpacing(2);
    // Takes the panel and button members by reference and fills them. The buttons accept no focus,
    // so a click leaves the keyboard where the user was typing.
    const auto button = [&](QWidget*& panel, const char* panelName, QPushButton*& b, const char* name, const char* text) {
        panel = Panel(strip, panelName);
        auto* l = new QHBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        b = new QPushButton(QString::fromUtf8(text), panel);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
        line->addWidget(panel);
    };
    button(pnlSelectStock, "pnlSelectStock", btnSelectStock, "btnSelectStock", "自选行情");
    button(pnlQicEntrusts, "pnlQicEntrusts", btnQicEntrusts, "btnQicEntrusts", "平仓");
    button(pnlWithdraw, "pnlWithdraw", btnWithDraw, "btnWithDraw", "撤单");
    button(pnlbg, "pnlbg", btnBG, "btnBG", "背景");
    pgHQ->setCornerWidget(strip, Qt::TopRightCorner);
    pnlCC = Panel(pnlTop, "pnlCC");
    pnlCC->setFixedHeight(50);
    new QVBoxLayout(pnlCC);
    pnlCC->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(pnlCC);
    // Stays hidden until UpdateAssetPanel finds that the bar applies.
    pnlCC->hide();

    pnlEntrustMain = Panel(spl1, "pnlEntrustMain");
    // Fixes the order that the rest relies on: index 0 is the top region and may collapse, index 1
    // is the lower region, which may not and which takes the extra height when the window grows.
    spl1->addWidget(pnlTop);
    spl1->addWidget(pnlEntrustMain);
    spl1->setStretchFactor(1, 1);
    spl1->setCollapsible(0, true);
    spl1->setCollapsible(1, false);
    ColourSplitterHandles(spl1);
    connect(spl1, &QSplitter::splitterMoved, this, [this](int pos, int) { spl1Moved(pos); });
    // Handle 1 is the one between the two regions; eventFilter waits for its first paint.
    spl1->handle(1)->installEventFilter(this);

    // The two arrow buttons lie in no layout. They float over the splitter and are moved by
    // PlaceSplitterButtons.
    btnDbgridHide = new QToolButton(pnlMain);
    btnDbgridHide->setObjectName(QStringLiteral("btnDbgridHide"));
    btnDbgridHide->setToolTip(QStringLiteral("隐藏上半部分"));
    btnDbgridHide->setText(QStringLiteral("▲"));
    btnDbgridShow = new QToolButton(pnlMain);
    btnDbgridShow->setObjectName(QStringLiteral("btnDbgridShow"));
    btnDbgridShow->setToolTip(QStringLiteral("显示上半部分"));
    btnDbgridShow->setText(QStringLiteral("▼"));
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow}) {
        b->setAutoRaise(true);
        b->setFixedSize(40, 8);
        b->setFocusPolicy(Qt::NoFocus);
    }
    btnDbgridShow->hide();
    connect(btnDbgridHide, &QToolButton::clicked, this, [this] { btnDbgridHideClick(); });
    connect(btnDbgridShow, &QToolButton::clicked, this, [this] { btnDbgridShowClick(); });

    // Each layout places pnlDataQuery and its own panels in pnlEntrustMain.
    pnlDataQuery = Panel(pnlEntrustMain, "pnlDataQuery");
    auto* data = new QVBoxLayout(pnlDataQuery);
    data->setContentsMargins(0, 0, 0, 0);
    pgDataQuery = new QTabWidget(pnlDataQuery);
    pgDataQuery->setObjectName(QStringLiteral("pgDataQuery"));
    data->addWidget(pgDataQuery);
    tsEntrust = Sheet(pgDataQuery, "tsEntrust", "F4委托查询");
    tsRealdeal = Sheet(pgDataQuery, "tsRealdeal", "F6成交查询");
    tsCashQuery = Sheet(pgDataQuery, "tsCashQuery", "F7资金查询");
    tsHolding = Sheet(pgDataQuery, "tsHolding", "F8持仓查询");
    tsPreEntrust = Sheet(pgDataQuery, "tsPreEntrust", five_ ? "F9预埋单监控" : "预埋单监控");
    // The page exists in both layouts, so tsPreEntrust can be compared and looked up everywhere;
    // the horizontal desk merely hides its tab.
    if (!five_)
        pgDataQuery->setTabVisible(pgDataQuery->indexOf(tsPreEntrust), false);
    auto* corner = Panel(pgDataQuery, "pnlDataButtons");
    auto* cornerLine = new QHBoxLayout(corner);
    cornerLine->setContentsMargins(0, 0, 4, 0);
    btnFieldSelect = new QPushButton(QStringLiteral("字段选择"), corner);
    btnFieldSelect->setObjectName(QStringLiteral("btnFieldSelect"));
    btnFieldSelect->setFocusPolicy(Qt::NoFocus);
    btnCloseHQ = new QPushButton(five_ ? QStringLiteral("隐藏行情") : QStringLiteral("关闭行情"), corner);
    btnCloseHQ->setObjectName(QStringLiteral("btnCloseHQ"));
    btnCloseHQ->setFocusPolicy(Qt::NoFocus);
    btnCloseHQ->setVisible(five_);
    cornerLine->addWidget(btnFieldSelect);
    cornerLine->addWidget(btnCloseHQ);
    pgDataQuery->setCornerWidget(corner, Qt::TopRightCorner);

    dlgHQColor = new QColorDialog(this);
    dlgHQColor->setObjectName(QStringLiteral("dlgHQColor"));
    dlgHQColor->setOption(QColorDialog::DontUseNativeDialog);

    // The quote list is made at the first show, so the three handlers below test for it.
    connect(btnSelectStock, &QPushButton::clicked, this, [this] {
        if (hq_)
            hq_->ShowSelfStockEditor();
    });
    connect(btnQicEntrusts, &QPushButton::clicked, this, [this] {
        if (hq_)
            hq_->DoQicEntrusts();
    });
    connect(btnWithDraw, &QPushButton::clicked, this, [this] {
        if (hq_)
            hq_->DoQicWithdraw();
    });
    connect(btnBG, &QPushButton::clicked, this, [this] { btnBGClick(); });
    connect(btnFieldSelect, &QPushButton::clicked, this, [this] { btnFieldSelectClick(); });
    // Connected after the pages are added, because adding the first tab changes the current page
    // and would start building panes inside the constructor.
    for (QTabWidget* pages : {pgHQ, pgDataQuery})
        connect(pages, &QTabWidget::currentChanged, this, [this, pages] {
            // A pane that fails to come says so; the failure never leaves the slot.
            try {
                if (pages == pgHQ)
                    QuotePageChanged();
                else
                    DataPageChanged();
            } catch (const KwError& e) {
                ShowErrorBox(e.message());
            }
        });
}

void TfrmFuturesDealLiteDesk::BuildActions()
{
    // Wraps every action in the same guard: a KwError thrown by the work ends in a message box and
    // does not escape into Qt's signal handling.
    const auto action = [this](QAction*& a, const char* name, const QKeySequence& key, std::function<void()> run) {
        a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // The key works only while the focus is in this desk or one of its children, so two open
        // desks do not compete for F4.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [run = std::move(run)] {
            try {
                run();
            } catch (const KwError& e) {
                ShowErrorBox(e.message());
            }
        });
        addAction(a);
    };
    action(actRefresh, "actRefresh", QKeySequence(Qt::Key_F5), [this] { RefreshActivePanes(); });
    action(actF3, "actF3", QKeySequence(Qt::Key_F3), [this] { NextDataPage(); });
    action(actF4, "actF4", QKeySequence(Qt::Key_F4), [this] { SelectDataPage(tsEntrust); });
    action(actF6, "actF6", QKeySequence(Qt::Key_F6), [this] { SelectDataPage(tsRealdeal); });
    action(actF7, "actF7", QKeySequence(Qt::Key_F7), [this] { SelectDataPage(tsCashQuery); });
    action(actF8, "actF8", QKeySequence(Qt::Key_F8), [this] { SelectDataPage(tsHolding); });
    if (five_)
        action(actF9, "actF9", QKeySequence(Qt::Key_F9), [this] {
            // Only with the enhanced right, whose page then shows.
            if (pgDataQuery->isTabVisible(pgDataQuery->indexOf(tsPreEntrust)))
                SelectDataPage(tsPreEntrust);
        });
    // Has no key of its own, and does nothing unless the order page is in front.
    action(actWithdraw, "actWithdraw", QKeySequence(), [this] {
        if (pgDataQuery->currentWidget() == tsEntrust && entrustView_)
            entrustView_->WithdrawSelected();
    });
    // The key is Ctrl+U, and Ctrl+L for the next one, without the Alt of the names. Both act on
    // the five-panel desk alone and need an active ticket.
    action(actCtrlAltU, "actCtrlAltU", QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
        if (five_)
            if (TfrmFutureLiteTicket* t = ActiveTicket())
                t->UnlockAllFields();
    });
    action(actCtrlAltL, "actCtrlAltL", QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        if (five_)
            if (TfrmFutureLiteTicket* t = ActiveTicket())
                t->LockFocusedField();
    });
    if (!five_)
        action(actShiftF6, "actShiftF6", QKeySequence(Qt::SHIFT | Qt::Key_F6), [] {});
}

// Gives each layout its own section, so a height set in one does not change the other.
QString TfrmFuturesDealLiteDesk::LayoutSection() const
{
    return five_ ? QStringLiteral("TfrmFuturesDealFiveMain") : QStringLiteral("TfrmFuturesDealHorizontal");
}

// Accepts thousands commas: "1,233" gives 1233. Empty text or "12.5" is no integer and gives
// Default; a negative number passes through, and ApplyTopHeight cuts it to 0.
int TfrmFuturesDealLiteDesk::HeightOf(const QString& Text, int Default)
{
    bool ok = false;
    const int h = QString(Text).remove(QLatin1Char(',')).trimmed().toInt(&ok);
    return ok ? h : Default;
}

void TfrmFuturesDealLiteDesk::ReadTopHeight()
{
    // 233 is handed over as the default for an operator with no stored height.
    ReadMainLayoutValue(LayoutSection(), kTopKey, QStringLiteral("233"), topHeight_);
}

void TfrmFuturesDealLiteDesk::WriteTopHeight()
{
    WriteMainLayoutValue(LayoutSection(), kTopKey, QString::number(pnlTop->height()));
}

// Splits the splitter's height between the regions. At 720 with Height 233 and a handle of 5 the
// lower one gets 720 - 233 - 5 = 482. A splitter only 300 high counts as 333, so the lower one is
// still given 95.
void TfrmFuturesDealLiteDesk::ApplyTopHeight(int Height)
{
    const int total = qMax(spl1->height(), Height + 100);
    spl1->setSizes({qMax(0, Height), qMax(1, total - Height - spl1->handleWidth())});
    // PlaceSplitterButtons reads the panel's height next, so the panel is given its new size here
    // too.
    pnlTop->resize(pnlTop->width(), qMax(0, Height));
    PlaceSplitterButtons();
}

void TfrmFuturesDealLiteDesk::PlaceSplitterButtons()
{
    // A hidden top region counts as height 0, which moves the buttons to the upper edge. Before
    // the window shows, the panel is not visible either, so positions computed then are
    // provisional until the first paint.
    const int y = spl1->y() + (pnlTop->isVisible() ? pnlTop->height() : 0);
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow}) {
        // Keeps x, which the derived desks choose. With the splitter at 0 and a height of 233 the
        // button sits at 231, just over the handle, and is raised so the splitter does not cover
        // it.
        b->move(b->x(), qMax(0, y - 2));
        b->raise();
    }
}

// Runs for moves of the handle and not for setSizes, so restoring a height does not write it back.
// A drag to 49 hides the region; one to 50 is stored.
void TfrmFuturesDealLiteDesk::spl1Moved(int Height)
{
    if (pnlTop->isVisible() && Height < 50) {
        // Too low to read: the region goes as by its button, and the stored height stays.
        btnDbgridHideClick();
        return;
    }
    topHeight_ = QString::number(Height);
    WriteMainLayoutValue(LayoutSection(), kTopKey, topHeight_);
    PlaceSplitterButtons();
}

void TfrmFuturesDealLiteDesk::btnDbgridHideClick()
{
    pnlTop->hide();
    // After the hide, since the position depends on whether the region is visible.
    PlaceSplitterButtons();
    btnDbgridHide->hide();
    btnDbgridShow->show();
}

void TfrmFuturesDealLiteDesk::btnDbgridShowClick()
{
    // Shown first: both the splitter sizes and the button position take a hidden region as having
    // no height. The stored height is then read afresh.
    pnlTop->show();
    ReadTopHeight();
    ApplyTopHeight(HeightOf(topHeight_));
    btnDbgridShow->hide();
    btnDbgridHide->show();
}

bool TfrmFuturesDealLiteDesk::eventFilter(QObject* watched, QEvent* event)
{
    // By the first paint of the handle the splitter has its real size, so the height applied
    // earlier is applied again. The flag is cleared before the work, because showing and resizing
    // can cause another paint.
    if (event->type() == QEvent::Paint && watched == spl1->handle(1)) {
        if (firstPaint_) {
            firstPaint_ = false;
            btnDbgridShowClick();
            ApplyTopHeight(HeightOf(topHeight_, 233));
        }
        firstPaint_ = false;
    }
    // The paint is passed on, so the handle is still drawn.
    return TKwForm::eventFilter(watched, event);
}

void TfrmFuturesDealLiteDesk::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (shown_)
        return;
    // Set before FirstShow, so a show event during it, or after it has failed, does not create the
    // panes a second time.
    shown_ = true;
    try {
        FirstShow();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

QWidget* TfrmFuturesDealLiteDesk::Dock(QWidget* Form, QWidget* Host)
{
    // Only a TKwForm has a border style to remove; other widgets are embedded as they are.
    if (auto* form = qobject_cast<TKwForm*>(Form))
        form->SetBorderStyle(TFormBorderStyle::bsNone);
    EmbedForm(Form, Host);
    return Form;
}

// Runs Make with painting switched off, so a pane appears in one go. The local object's destructor
// turns painting on again even when Make throws, otherwise a failed pane would leave the desk
// frozen.
void TfrmFuturesDealLiteDesk::Held(const std::function<void()>& Make)
{
    struct THold {
        QWidget* w;
        explicit THold(QWidget* w) : w(w) { w->setUpdatesEnabled(false); }
        ~THold()
        {
            w->setUpdatesEnabled(true);
            w->update();
        }
    } hold(this);
    Make();
}

// Must run before a ticket is built, as the tickets are handed these objects. Trades, holdings,
// cash and exchange lists are left to the page handlers.
void TfrmFuturesDealLiteDesk::CreateCommonPanes()
{
    hq_ = CreateHQQueryLiteForm(this);
    Dock(hq_, tsSelectStock);
    entrustView_ = CreateFutEntrustViewLite(this, QStringLiteral("FKJ"));
    Dock(entrustView_, tsEntrust);
    // Created here for both layouts but not docked; the desk that shows it does so itself.
    trend_ = new TfrmFutureTrendForm(this);
    trend_->SetLiteMode(true);
}

// Null for an unknown code and equally for an exchange whose page has not been opened yet.
TfrmFutureMarketHQQuery* TfrmFuturesDealLiteDesk::ExchangeQuotes(const QString& Market) const
{
    for (int i = 0; i < 4; ++i)
        if (Market == QLatin1String(kMarkets[i]))
            return exchanges_[i];
    return nullptr;
}

// Points the click callbacks of the panes that exist now at one ticket, replacing the former one.
// It has to run again when another ticket comes to the front or a new pane is created. A null
// ticket leaves the present wiring as it is.
void TfrmFuturesDealLiteDesk::WireTicket(TfrmFutureLiteTicket* Ticket)
{
    if (!Ticket)
        return;
    // The callbacks live in the panes and may outlast the ticket; the guarded pointer turns null
    // with it, and a click then does nothing.
    const QPointer<TfrmFutureLiteTicket> t(Ticket);
    if (hq_) {
        // The pane goes along with the row, so the ticket is told where the data came from.
        QObject* list = hq_;
        hq_->OnRowChosen = [t, list](const RHqEntrData& r) {
            if (t)
                t->FillFromQuoteRow(list, r);
        };
    }
    for (int i = 0; i < 4; ++i)
        if (exchanges_[i]) {
            QObject* pane = exchanges_[i];
            const QString market = QLatin1String(kMarkets[i]);
            exchanges_[i]->OnRowChosen = [t, pane, market](const RHqEntrData& r) {
                if (t)
                    t->FillFromExchangeQuoteRow(market, pane, r);
            };
        }
    if (holding_) {
        QObject* pane = holding_;
        holding_->OnRowChosen = [t, pane](const RStockHoldData& r) {
            if (t)
                t->FillFromHoldingRow(pane, r);
        };
    }
    // The depth labels are wired for the five-panel desk, where the trend form is docked; the
    // horizontal desk does not show it.
    if (trend_ && five_) {
        trend_->OnPriceLabelClick = [t](QLabel* l) {
            if (t)
                t->FillPriceFromDepthLabel(l);
        };
        trend_->OnAmountLabelClick = [t](QLabel* l) {
            if (t)
                t->FillAmountFromDepthLabel(l);
        };
    }
}

void TfrmFuturesDealLiteDesk::WireLatePane()
{
    WireTicket(ActiveTicket());
}

void TfrmFuturesDealLiteDesk::QuotePageChanged()
{
    QWidget* page = pgHQ->currentWidget();
    const bool own = page == tsSelectStock;
    // The quick buttons work on the own list, so they go when an exchange page is in front.
    for (QWidget* p : {pnlSelectStock, pnlQicEntrusts, pnlWithdraw})
        p->setVisible(own);
    if (own) {
        if (!five_)
            WireTicket(ActiveTicket());
        return;
    }
    const auto pages = ExchangePages();
    for (int i = 0; i < 4; ++i) {
        if (pages[i] != page)
            continue;
        // First visit to this exchange: the list is built and docked, then wired, because the
        // ticket's earlier wiring could not include it.
        if (!exchanges_[i]) {
            Held([&] {
                exchanges_[i] = CreateFutureMarketHQQueryForm(this, QLatin1String(kMarkets[i]));
                Dock(exchanges_[i], pages[i]);
            });
            WireLatePane();
        }
    }
    if (!five_)
        return;
    // Only the list in front refreshes.
    for (int i = 0; i < 4; ++i)
        if (exchanges_[i] && pages[i] != page)
            exchanges_[i]->SetActive(false);
    for (int i = 0; i < 4; ++i)
        if (exchanges_[i] && pages[i] == page)
            exchanges_[i]->SetActive(true);
}

// Builds the pane of the page in front if it is missing, and does nothing on later visits. The
// order page needs no case, since its view comes from CreateCommonPanes.
void TfrmFuturesDealLiteDesk::DataPageChanged()
{
    QWidget* page = pgDataQuery->currentWidget();
    if (page == tsRealdeal && !dealView_) {
        Held([&] {
            dealView_ = CreateFutureRealDealViewLite(this, QStringLiteral("JFK"));
            Dock(dealView_, tsRealdeal);
        });
    } else if (page == tsHolding && !holding_) {
        Held([&] {
            holding_ = CreateStockHoldingLiteForm(this, 1);
            // The trend form must exist by now, which CreateCommonPanes sees to at the first show.
            holding_->SetTrendForm(trend_);
            Dock(holding_, tsHolding);
        });
        // The new pane has no row callback yet, so the ticket is wired again. The pane itself is
        // handed over only to an ordinary ticket.
        if (TfrmFutureLiteTicket* t = ActiveTicket()) {
            if (t->Ordinary())
                t->SetHoldingForm(holding_);
            WireTicket(t);
        }
    } else if (page == tsCashQuery && !fundCash_) {
        Held([&] {
            orders::TBaseQueryInitInfo info;
            info.ShowHeader = false;
            info.AutoQuery = true;
            fundCash_ = new TfrmFormFundCashQuery(this, &info);
            Dock(fundCash_, tsCashQuery);
        });
    }
}

void TfrmFuturesDealLiteDesk::SelectDataPage(QWidget* Page)
{
    const int index = pgDataQuery->indexOf(Page);
    if (index < 0)
        return;
    // Choosing the page already in front sends no change signal, so the handler is called by hand;
    // that also gives a pane that failed to build another try.
    if (index != pgDataQuery->currentIndex())
        pgDataQuery->setCurrentIndex(index);  // the change runs from the switch
    else
        DataPageChanged();
}

// Steps to the next visible tab and wraps round. With five pages, the last hidden and page 3 in
// front, index 4 is skipped, 5 % 5 = 0 is visible, index has become 6, and (6 - 1) % 5 selects
// page 0.
void TfrmFuturesDealLiteDesk::NextDataPage()
{
    const int count = pgDataQuery->count();
    int index = pgDataQuery->currentIndex() + 1;
    for (int n = 0; n < count; ++n) {
        const int i = index % count;
        ++index;
        if (pgDataQuery->isTabVisible(i))
            break;
    }
    SelectDataPage(pgDataQuery->widget((index - 1) % count));
}

void TfrmFuturesDealLiteDesk::ShowEntrustPage()
{
    SelectDataPage(tsEntrust);
}

void TfrmFuturesDealLiteDesk::ShowPreEntrustPage()
{
    // The horizontal desk keeps this tab hidden, so the request is ignored there.
    if (five_)
        SelectDataPage(tsPreEntrust);
}

void TfrmFuturesDealLiteDesk::LoadShowAssetPanel()
{
    QString v;
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkMainShowCC"), QString(), v);
    v = v.trimmed().toLower();
    // On unless switched off: "0" and "false" in any case hide the bar, while an empty value shows
    // it, unlike the style settings, where empty means no.
    showAsset_ = !(v == QLatin1String("0") || v == QLatin1String("false"));
}

void TfrmFuturesDealLiteDesk::UpdateAssetPanel()
{
    // The bar holds a single row, so the count must be exactly 1; with 0 or 2 the strip is hidden.
    // The setting is tested first, which saves the count when the bar is off.
    if (showAsset_ && CountAssetsOfFunds(QStringLiteral("3,4,7,9"), QString(), 2) == 1) {
        // Built once and then kept; hiding the strip also makes the bar's refresh stand still
        // until it shows again.
        if (!assetBar_) {
            assetBar_ = new TfrmSingFundCash(this);
            Dock(assetBar_, pnlCC);
        }
        pnlCC->show();
    } else {
        pnlCC->hide();
    }
}

// Null while the page in front has no list yet; btnBGClick then leaves the colours alone.
QTableView* TfrmFuturesDealLiteDesk::ActiveQuoteGrid() const
{
    QWidget* page = pgHQ->currentWidget();
    if (page == tsSelectStock)
        return hq_ ? hq_->dbgBaseHQ : nullptr;
    const auto pages = ExchangePages();
    for (int i = 0; i < 4; ++i)
        if (pages[i] == page && exchanges_[i])
            return exchanges_[i]->dbgBaseHQ;
    return nullptr;
}

// Null when the page in front has no pane yet, in which case btnFieldSelectClick opens no dialog.
QTableView* TfrmFuturesDealLiteDesk::ActiveDataGrid() const
{
    QWidget* page = pgDataQuery->currentWidget();
    if (page == tsEntrust && entrustView_)
        return entrustView_->LeafGrid();
    if (page == tsRealdeal && dealView_)
        return dealView_->LeafGrid();
    if (page == tsHolding && holding_)
        return holding_->dbgrHolding;
    if (page == tsPreEntrust && preEntrust_)
        return preEntrust_->dbgPreEntrust;
    if (page == tsCashQuery && fundCash_)
        return fundCash_->grdMain;
    return nullptr;
}

void TfrmFuturesDealLiteDesk::btnBGClick()
{
    if (dlgHQColor->exec() != QDialog::Accepted)
        return;
    // Looked up after the dialog closes, so the colour goes to the list in front at that moment.
    QTableView* grid = ActiveQuoteGrid();
    if (!grid)
        return;
    // The grid and its fixed cells; the own list keeps it for the next run.
    SetGridColor(grid, dlgHQColor->selectedColor());
}

void TfrmFuturesDealLiteDesk::btnFieldSelectClick()
{
    QTableView* grid = ActiveDataGrid();
    if (!grid)
        return;
    // Works on the grid directly and runs modally, so the form on the stack lives until the user
    // closes it.
    TSelectFieldsForm form(false, true, grid);
    form.SetCaption(QStringLiteral("布局设置"));
    form.exec();
}

}  // namespace futures
