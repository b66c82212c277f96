/*
 * Runs the five-panel futures desk: its constructor lays out the empty quote, data and entry
 * areas, and FirstShow fills the ones needed at once. The base class supplies the shared panels
 * and panes, and reaches back here through the overridden FirstShow, DataPageChanged,
 * RefreshActivePanes and ActiveTicket. The enhanced ticket and the pre-entrust monitor are built
 * when their pages are first opened, so their pointers may still be null in every handler. Each
 * switch of entry page wires the quote, holdings and trend panes to the ticket in front. On
 * destruction the height is stored before the panes are freed.
 */
#include "futures/lite/desk/frmfuturesdealfivemain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/desk/frmformfundcashquery.h"
#include "futures/lite/desk/frmsingfundcash.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "futures/queries/futurequeryviewslite.h"
#include "futures/services/frmfuturetrendform.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace futures {

namespace {

// Gives the page a margin-free layout before it becomes a tab. The caption is read as UTF-8
// because it holds Chinese text; the object name is plain Latin-1.
QWidget* Sheet(QTabWidget* pages, const char* name, const char* caption)
{
    auto* w = new QWidget(pages);
    w->setObjectName(QLatin1String(name));
    new QVBoxLayout(w);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    pages->addTab(w, QString::fromUtf8(caption));
    return w;
}

}  // namespace

TfrmFuturesDealFiveMain::TfrmFuturesDealFiveMain(QWidget* parent) : TfrmFuturesDealLiteDesk(parent, true)
{
    setObjectName(QStringLiteral("frmFuturesDealFiveMain"));
    auto* row = new QHBoxLayout(pnlEntrustMain);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The data pages take the width left over: FirstShow fixes the trend panel at 140 and the
    // entry panel at 300, so a row 1100 wide leaves 660.
    row->addWidget(pnlDataQuery, 1);
    pnlHQ = new QWidget(pnlEntrustMain);
    pnlHQ->setObjectName(QStringLiteral("pnlHQ"));
    new QVBoxLayout(pnlHQ);
    pnlHQ->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pnlHQ);
    pnlEntrust = new QWidget(pnlEntrustMain);
    pnlEntrust->setObjectName(QStringLiteral("pnlEntrust"));
    auto* entry = new QVBoxLayout(pnlEntrust);
    entry->setContentsMargins(0, 0, 0, 0);
    pgEntrust = new QTabWidget(pnlEntrust);
    pgEntrust->setObjectName(QStringLiteral("pgEntrust"));
    entry->addWidget(pgEntrust);
    tsSingle = Sheet(pgEntrust, "tsSingle", "普通委托");
    tsPlus = Sheet(pgEntrust, "tsPlus", "增强交易");
    row->addWidget(pnlEntrust);
    // Connected after both pages are added, since adding the first tab already changes the current
    // page and EntryPageChanged would run before any ticket exists.
    connect(pgEntrust, &QTabWidget::currentChanged, this, [this] { EntryPageChanged(); });
    connect(btnCloseHQ, &QPushButton::clicked, this, [this] { btnCloseHQClick(); });
}

TfrmFuturesDealFiveMain::~TfrmFuturesDealFiveMain()
{
    WriteTopHeight();
    FreePanes();
}

void TfrmFuturesDealFiveMain::FreePanes()
{
    // Pane by pane in a fixed order, each behind a progress mark; a failure is logged with the
    // mark and the rest are still freed.
    QString mark;
    // A page that was never opened leaves its pointer null, and deleting null does nothing.
    const auto free = [&](const char* Mark, QWidget* Pane) {
        mark = QLatin1String(Mark);
        try {
            delete Pane;
        } catch (const std::exception& e) {
            WriteLog(0, QStringLiteral("FuturesDealFiveMain.FormDestroy出错：") + QString::fromUtf8(e.what()) +
                            QStringLiteral("  Flag=") + mark);
        }
    };
    for (int i = 0; i < 4; ++i)
        free(std::array<const char*, 4>{"0", "1", "2", "3"}[i], exchanges_[i]);
    free("4", holding_);
    free("5", entrustView_);
    free("8", dealView_);
    free("9", fundCash_);
    free("10", assetBar_);
    try {
        delete plusTwo_;
    } catch (const std::exception& e) {
        WriteLog(0, QStringLiteral("FreeAndNil.FPlusTradeStyleTwo 调用异常: ") + QString::fromUtf8(e.what()));
    }
    // The three tickets are held by raw pointers, so each is cleared by hand once deleted.
    plusTwo_ = nullptr;
    free("11", forAll_);
    forAll_ = nullptr;
    free("12", preEntrust_);
    mark = QStringLiteral("13");
    free("14", single_);
    single_ = nullptr;
    free("15", trend_);
    free("16", hq_);
    mark = QStringLiteral("17");
}

void TfrmFuturesDealFiveMain::ApplyEnhancedRight()
{
    const bool plus = rights_.contains(QLatin1Char('1'));
    pgEntrust->setTabVisible(pgEntrust->indexOf(tsPlus), plus);
    // A page widget shown while another page is current would lie over it, so the right alone is
    // not enough here.
    tsPlus->setVisible(plus && pgEntrust->currentWidget() == tsPlus);
    pgDataQuery->setTabVisible(pgDataQuery->indexOf(tsPreEntrust), plus);
}

void TfrmFuturesDealFiveMain::FirstShow()
{
    // Arms the base class's event filter, which sets the stored height again when the splitter
    // handle first paints.
    firstPaint_ = true;
    ApplyEnhancedRight();
    CreateCommonPanes();
    Dock(trend_, pnlHQ);
    // Built after CreateCommonPanes, because the ticket is handed the order view, quote list and
    // trend form made there.
    single_ = new TfrmFutureSingleEntrustLite(this, true);
    single_->SetEntrustView(entrustView_);
    single_->SetQuoteList(hq_);
    single_->SetTrendForm(trend_);
    Dock(single_, tsSingle);
    QString style;
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPlusTradeStyle"), QString(), style);
    // " True " and "1" both select the plus-style ticket; an empty or other value leaves the
    // for-all ticket. Read before the enhanced page can be opened, as EntryPageChanged builds just
    // one of the two.
    plusStyle_ = style.trimmed() == QLatin1String("1") || style.trimmed().toLower() == QLatin1String("true");
    UpdateAssetPanel();
    pnlHQ->setFixedWidth(140);
    pnlEntrust->setFixedWidth(300);
    pnlHQQuery->setMinimumHeight(0);
    pnlHQQuery->resize(pnlHQQuery->width(), 250);
    pgEntrust->setCurrentWidget(tsSingle);
    // Called directly because the tab widget sends no change when the ordinary page is already in
    // front, and the ticket would stay unwired.
    EntryPageChanged();
    ReadTopHeight();
    ApplyTopHeight(HeightOf(topHeight_));
    // Sets x alone, 440 for a width of 1100; PlaceSplitterButtons keeps x and later changes only
    // y.
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow})
        b->move(int(width() / 5.0 * 2), b->y());
    entrustView_->RefreshView(this);
}

// Null before the first show, and on the enhanced page until its ticket is built, so callers must
// test the result.
TfrmFutureLiteTicket* TfrmFuturesDealFiveMain::ActiveTicket() const
{
    if (pgEntrust->currentWidget() == tsSingle)
        return single_;
    if (pgEntrust->currentWidget() == tsPlus) {
        if (plusStyle_ && plusTwo_)
            return plusTwo_;
        return forAll_;
    }
    return nullptr;
}

void TfrmFuturesDealFiveMain::EntryPageChanged()
{
    QWidget* page = pgEntrust->currentWidget();
    if (page == tsSingle) {
        WireTicket(single_);
        return;
    }
    if (page != tsPlus || !pgEntrust->isTabVisible(pgEntrust->indexOf(tsPlus)))
        return;
    // Built once, on the first visit; later visits find one of the pointers set and just rewire.
    if (!plusTwo_ && !forAll_) {
        Held([&] {
            TfrmFutureLiteTicket* t = nullptr;
            if (plusStyle_)
                t = plusTwo_ = new TfrmFuturePlusTradeStyleTwo(this);
            else
                t = forAll_ = new TfrmFuturesDealForAllLite(this);
            t->SetHoldingForm(holding_);
            t->SetQuoteList(hq_);
            t->SetPreEntrust(preEntrust_);
            t->SetEntrustView(entrustView_);
            t->SetTrendForm(trend_);
            Dock(t, tsPlus);
            t->SetPreEntrust(preEntrust_);
        });
    }
    // The panes' click callbacks hold one ticket at a time, so they must be moved to the ticket
    // now in front.
    WireTicket(ActiveTicket());
    DataPageChanged();
}

void TfrmFuturesDealFiveMain::DataPageChanged()
{
    TfrmFuturesDealLiteDesk::DataPageChanged();
    // The monitor is created once, and not while its tab is hidden for lack of the right.
    if (pgDataQuery->currentWidget() != tsPreEntrust || preEntrust_ ||
        !pgDataQuery->isTabVisible(pgDataQuery->indexOf(tsPreEntrust)))
        return;
    Held([&] {
        preEntrust_ = CreatePreEntrustMonitorLite(this);
        Dock(preEntrust_, tsPreEntrust);
    });
    // An enhanced ticket built before the monitor has not received it yet; one built later picks
    // it up in EntryPageChanged.
    for (TfrmFutureLiteTicket* t :
         {static_cast<TfrmFutureLiteTicket*>(plusTwo_), static_cast<TfrmFutureLiteTicket*>(forAll_)})
        if (t)
            t->SetPreEntrust(preEntrust_);
}

void TfrmFuturesDealFiveMain::RefreshActivePanes()
{
    QWidget* page = pgDataQuery->currentWidget();
    if (page == tsHolding && holding_)
        holding_->RefreshHoldings();
    if (page == tsEntrust && entrustView_)
        entrustView_->RefreshView(this);
    else if (page == tsPreEntrust && preEntrust_)
        preEntrust_->btnRefresh->click();
    else if (page == tsRealdeal && dealView_)
        dealView_->RefreshView();
    // Last, the own list's quote push when it could not start at its show (no quote link then).
    if (hq_ && hq_->QuotePushStarted() && !hq_->Subscribed())
        hq_->EnsureSubscribed();
}

void TfrmFuturesDealFiveMain::btnCloseHQClick()
{
    // The caption itself is the state: it must match the text BuildTop gave the button, or the
    // first click would show instead of hide.
    if (btnCloseHQ->text() == u"隐藏行情") {
        btnCloseHQ->setText(QStringLiteral("显示行情"));
        pnlHQ->hide();
    } else {
        btnCloseHQ->setText(QStringLiteral("隐藏行情"));
        pnlHQ->show();
    }
}

}  // namespace futures
