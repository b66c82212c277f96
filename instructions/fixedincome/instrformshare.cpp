/*
 * Reads single properties of a security from the database, decodes cached text, lists an account's
 * counterparties, and builds and runs the quote panel beside an input column. Nothing here keeps
 * state: panel, buttons and splitter travel in a TQuoteSide, and the panel's width goes back to
 * the caller to be remembered. BuildQuoteSide has to come first, because the closing, expanding
 * and sizing functions rely on the order in which it adds the splitter's panes. The day's deals
 * are drawn independently of that, on whatever chart the caller passes.
 */
#include "instructions/fixedincome/instrformshare.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/fixedincome/fixedincomerules.h"
#include "quotes/trendform/trendform.h"

#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace instructions {

// Cached texts are GBK bytes and may be null; null becomes an empty string, so callers can compare
// the result without a test.
QString CacheText(const char* Gbk)
{
    return Gbk ? GbkDecode(Gbk) : QString();
}

// Asks the database at each call, so it is better called once per security than in a loop. The
// code is bound as a parameter, which keeps a quote character in it from breaking the statement.
QString BondNetPriceFlag(const QString& InterCode)
{
    return SelectSqlText(QStringLiteral("select c_net_price from tbondproperty where vc_inter_code = :code "), 1,
                         {{QStringLiteral("code"), InterCode}});
}

QString StockMixedType(const QString& InterCode)
{
    return SelectSqlText(QStringLiteral("Select VC_MIXED_TYPE From TSTOCKINFO where VC_INTER_CODE = :code"), 1,
                         {{QStringLiteral("code"), InterCode}});
}

QString StockDefaultPriceFlag(const QString& InterCode)
{
    return SelectSqlText(QStringLiteral(" select a.c_default_price from tstockinfo a where a.vc_inter_code = :code"), 1,
                         {{QStringLiteral("code"), InterCode}});
}

QStringList TradeRivalItems(int FundId)
{
    if (FundId <= 0)
        return {};
    QStringList rivals{QString()}, rows;
    TMemStoreRef<ITradeRival> cache("TradeRival");
    // Without the cache the result is just the blank item, not an error.
    if (cache.get())
        cache->FillFundRivals(rows, FundId, QStringLiteral("3,4"));
    for (const QString& r : rows)
        rivals << r.section(QLatin1Char('|'), 0, 1);
    return rivals;
}

// The market is needed besides the security because direction codes are looked up per market; a
// wrong one could turn buys into other deals. A null chart is accepted and nothing is read then.
void DrawDayDealPoints(trendform::TFrmTrendForm* Trend, const QString& InterCode, const QString& Market)
{
    if (!Trend)
        return;
    try {
        QStringList rows;
        {
            TMemStoreRef<IRealdeal> cache("Realdeal");
            if (cache.get())
                cache->FillStockDeals(rows, InterCode);
        }
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        const auto points = DealPointsOf(rows, [&](const QString& d) {
            const REntrustDirection* r = dirs->GetDirection(Market, d);
            return r && CacheText(r->BuyFlag) == QLatin1String("1");
        });
        std::vector<TPPointValue> drawn;
        for (const TDealPoint& p : points) {
            TPPointValue v;
            v.Time = p.Time;
            v.Price = p.Price;
            v.Volume = p.Volume;
            v.Direction = p.Kind;
            drawn.push_back(v);
        }
        // Reached even with no deals, with an empty list. An exception on the way here skips the
        // call, so the chart keeps the points it had.
        Trend->DrawTradePoints(drawn);
    } catch (const std::exception&) {
        // the chart goes on without the points
    }
}

// Only one of the two buttons shows at a time, and it must be Expand here, or there would be no
// way to get the panel back.
void CloseQuoteSide(const TQuoteSide& Side)
{
    Side.Panel->hide();
    Side.Close->hide();
    Side.Expand->show();
    Side.Splitter->setHandleWidth(10);
    for (QToolButton* b : {Side.Close, Side.Expand})
        b->setFixedWidth(12);
}

// Undoes each step of CloseQuoteSide and sets the width last, once the panel is shown again. The
// width actually applied is not returned, so a caller that stores Width has to hold it at 0 or
// more itself.
void ExpandQuoteSide(const TQuoteSide& Side, int HostWidth, int Width)
{
    Side.Panel->show();
    Side.Close->show();
    Side.Expand->hide();
    Side.Splitter->setHandleWidth(7);
    for (QToolButton* b : {Side.Close, Side.Expand})
        b->setFixedWidth(9);
    SetQuoteSideWidth(Side, HostWidth, Width);
}

// Only the lower bound is held: with a host of 1000, a width of -50 gives 0, 9 and 1000, while
// 1200 gives 1200, 9 and 0 and returns 1200. The caller should store the returned value, not the
// one it passed.
int SetQuoteSideWidth(const TQuoteSide& Side, int HostWidth, int Width)
{
    const int hq = std::max(0, Width);
    Side.Splitter->setSizes({hq, 9, std::max(0, HostWidth - hq)});
    return hq;
}

// True only if this call closed the panel. False covers both a panel of 5 pixels or more and one
// already hidden, so a caller about to store the width cannot tell these two apart by the answer.
bool CloseQuoteSideWhenNarrow(const TQuoteSide& Side)
{
    if (Side.Panel->isHidden() || Side.Splitter->sizes().value(0) >= 5)
        return false;
    CloseQuoteSide(Side);
    return true;
}

// Fills the caller's Panel, Close, Expand and Foot and returns the layout for the input rows. No
// signal is connected here; the caller has to wire both buttons and the splitter itself.
QVBoxLayout* BuildQuoteSide(QSplitter* Splitter, const char* PanelName, TPanel*& Panel, QToolButton*& Close,
                            QToolButton*& Expand, QVBoxLayout*& Foot)
{
    Panel = new TPanel(Splitter);
    Panel->setObjectName(QLatin1String(PanelName));
    new QVBoxLayout(Panel);
    Panel->layout()->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new TPanel(Splitter);
    buttons->setObjectName(QStringLiteral("pnlSplitButtons"));
    // The strip is pane 1 of the splitter, and its 9 pixels are the middle figure in
    // SetQuoteSideWidth; the two belong together.
    buttons->setFixedWidth(9);
    auto* buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->addStretch(1);
    // Goes through the addresses of the reference parameters, so the new buttons land in the
    // caller's own pointers. The naming below depends on this having run.
    for (QToolButton** b : {&Close, &Expand}) {
        *b = new QToolButton(buttons);
        (*b)->setFixedSize(9, 35);
        (*b)->setFocusPolicy(Qt::NoFocus);
        buttonsLayout->addWidget(*b);
    }
    buttonsLayout->addStretch(1);
    Close->setObjectName(QStringLiteral("btnclose"));
    Close->setArrowType(Qt::LeftArrow);
    Expand->setObjectName(QStringLiteral("btnexpand"));
    Expand->setArrowType(Qt::RightArrow);
    // The panel starts open, so only the closing button shows at first.
    Expand->hide();
    // The inputs scroll where the window is lower than they are (a 768-px desk), not squeezed; the
    // bar under them stays in sight.
    auto* right = new TPanel(Splitter);
    right->setObjectName(QStringLiteral("pnlRight"));
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* inputs = new TPanel;
    inputs->setObjectName(QStringLiteral("pnlInputs"));
    auto* scroll = new TScrollPane(inputs, right);
    scroll->setObjectName(QStringLiteral("sbxInputs"));
    column->addWidget(scroll);
    Foot = new QVBoxLayout;
    Foot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(Foot);
    column->addStretch(1);
    // Index 2 is the input pane, right only because the quote panel and the button strip were
    // added before it.
    Splitter->setCollapsible(2, false);
    Splitter->setStretchFactor(2, 1);
    Splitter->setHandleWidth(7);
    auto* inputsLayout = new QVBoxLayout(inputs);
    inputsLayout->setContentsMargins(0, 0, 0, 0);
    return inputsLayout;
}

}  // namespace instructions
