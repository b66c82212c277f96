// The entry forms' quote side: the panel beside the inputs, its width, its rows and the chart's
// security and deal points.
#include "instructions/fixedincome/instrentrybase.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/fixedincome/fixedincomerules.h"
#include "quotes/trendform/trendform.h"

#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace instructions {

namespace {

// Also serves as a marker: the click handlers compare a label's text with it to pass over rows
// without a figure. Rows must be filled with this constant and not with a dash typed anew.
const QString kNoFigure = QStringLiteral("——");
const QColor kLightGreen(80, 255, 80);
const QColor kRed(255, 0, 0);

}  // namespace

// The order of creation fixes the splitter's panes: 0 the quote panel, 1 the button strip, 2 the
// inputs. setCollapsible, setStretchFactor, setSizes and sizes() go by these numbers, so a pane
// added in between would shift them all. Returns the layout for the input rows; Foot receives the
// one for the bar below.
QVBoxLayout* TInstrEntryBase::BuildQuoteSide(const char* PanelName, TPanel*& Panel, QVBoxLayout*& Foot)
{
    Panel = new TPanel(splLeft);
    Panel->setObjectName(QLatin1String(PanelName));
    FQuotePanel = Panel;
    new QVBoxLayout(Panel);
    Panel->layout()->setContentsMargins(0, 0, 0, 0);
    // Creates both buttons, and so has to stand before the connects further down, and between the
    // two panels to get its place in the splitter.
    NewQuoteSplitButtons(splLeft, btnclose, btnexpand);
    // The inputs scroll where the window is lower than they are (a 768-px desk), not squeezed; the
    // bar under them stays in sight.
    auto* right = new TPanel(splLeft);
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
    // The inputs cannot be dragged away to nothing, and they take the extra width when the window
    // grows.
    splLeft->setCollapsible(2, false);
    splLeft->setStretchFactor(2, 1);
    splLeft->setHandleWidth(7);
    connect(btnclose, &QToolButton::clicked, this, [this] { btncloseClick(); });
    connect(btnexpand, &QToolButton::clicked, this, [this] { btnexpandClick(); });
    connect(splLeft, &QSplitter::splitterMoved, this, [this] { splLeftMoved(); });
    auto* inputsLayout = new QVBoxLayout(inputs);
    inputsLayout->setContentsMargins(0, 0, 0, 0);
    return inputsLayout;
}

// Needs FQuotePanel from BuildQuoteSide. The chart's collapse, expand and label clicks come back
// to this form through the four callbacks.
void TInstrEntryBase::AttachQuotePanel()
{
    FTrendForm = EmbedTrendForm(
        this, FQuotePanel, [this] { TrendCollapse(); }, [this] { TrendExpand(); },
        [this](QLabel* l) { TrendPriceClicked(l); }, [this](QLabel* l) { TrendVolumeClicked(l); });
    SetQuoteRow(1, QStringLiteral("涨停"), kNoFigure, kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), kNoFigure, kLightGreen);
    // From here the rows go in pairs: the caption stands in 3, 5 and 7 and its figure in the row
    // below. Rows 9 and 10 stay blank until ShowBondInterestRows has something for them.
    SetQuoteRow(3, QStringLiteral("可用金额"), QString(), kLightGreen);
    SetQuoteRow(4, QString(), kNoFigure, kLightGreen);
    SetQuoteRow(5, QStringLiteral("可买数量"), QString(), kLightGreen);
    SetQuoteRow(6, QString(), kNoFigure, kLightGreen);
    SetQuoteRow(7, QStringLiteral("可卖数量"), QString(), kLightGreen);
    SetQuoteRow(8, QString(), kNoFigure, kLightGreen);
    SetQuoteRow(9, QString(), QString(), kLightGreen);
    SetQuoteRow(10, QString(), QString(), kLightGreen);
}

void TInstrEntryBase::RestoreQuoteWidth()
{
    SetQuoteWidth(KeptQuoteWidth(FLayoutSection));
}

// Does nothing while there is no chart, so the row methods can be called without asking first.
void TInstrEntryBase::SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour)
{
    if (FTrendForm)
        FTrendForm->SetQuoteField(Row, Caption, Value, 0, Colour, 1);
}

// A limit that does not apply shows the dash, and asset class "6" shows neither whatever the
// caller passes. An upper limit of 1234.5 appears as 1,234.500 in red; the lower one is always
// light green. FAssetClass must already be that of the current security.
void TInstrEntryBase::ShowDayLimitRows(bool UpShown, double Up, bool DownShown, double Down)
{
    if (FAssetClass == QLatin1String("6"))
        UpShown = DownShown = false;
    SetQuoteRow(1, QStringLiteral("涨停"), UpShown ? FormatFloatMask(Up, u"#,##0.000") : kNoFigure,
                UpShown ? kRed : kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), DownShown ? FormatFloatMask(Down, u"#,##0.000") : kNoFigure, kLightGreen);
}

// Empty when the currency cache is not there, so callers should be able to show a blank.
QString TInstrEntryBase::CurrencyName() const
{
    QString currency;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyName(FCurrency, currency);
    return currency;
}

void TInstrEntryBase::ShowBondInterestRows(bool NetPriced)
{
    if (NetPriced) {
        SetQuoteRow(9, QStringLiteral("百元债券利息"), QString(), kLightGreen);
        SetQuoteRow(10, QString(), FormatFloatMask(FNetPriceInterest, u"#,##0.0000"), kLightGreen);
    } else {
        // Both rows are blanked expressly, or the interest of the bond shown before would stay on
        // the panel.
        SetQuoteRow(9, QString(), QString(), kLightGreen);
        SetQuoteRow(10, QString(), QString(), kLightGreen);
    }
}

// Takes the market from FMarket but code and name from the caller, so all three must belong to the
// same security.
void TInstrEntryBase::ResetTrend(const QString& ReportCode, const QString& Name)
{
    if (FTrendForm)
        // Without a cached step the chart keeps three decimals.
        FTrendForm->ResSetTrend(FMarket, ReportCode, Name, GetSystemDateTime(),
                                FPriceTick > 0 ? QString::number(FPriceTick) : QStringLiteral("0.001"));
}

// Reads the day's deals of the entered security, turns them into points and hands them to the
// chart. With no deals or no cache the chart still gets a call, with an empty list.
void TInstrEntryBase::DrawDayDealPoints()
{
    if (!FTrendForm)
        return;
    try {
        QStringList rows;
        {
            TMemStoreRef<IRealdeal> cache("Realdeal");
            if (cache.get())
                cache->FillStockDeals(rows, BcStockCode->GetInterCode());
        }
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        // Tells buys from other deals by the direction's flag in this market; a direction not
        // found there counts as not a buy.
        const auto points = DealPointsOf(rows, [&](const QString& d) {
            const REntrustDirection* r = dirs->GetDirection(FMarket, d);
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
        FTrendForm->DrawTradePoints(drawn);
    } catch (const std::exception&) {
        // the chart goes on without the points
    }
}

// Hidden: only the reopen button stays, on a wider splitter.
void TInstrEntryBase::btncloseClick()
{
    // FHqWidth is not touched, so closing the panel does not wipe out the width last recorded.
    FQuotePanel->hide();
    btnclose->hide();
    btnexpand->show();
    splLeft->setHandleWidth(10);
    for (QToolButton* b : {btnclose, btnexpand})
        b->setFixedWidth(12);
}

void TInstrEntryBase::btnexpandClick()
{
    // Does not return to the earlier width but leaves 600 pixels to the inputs: a form 1400 wide
    // gives the panel 800, and one of 600 or less gives it 0.
    FHqWidth = std::max(0, width() - 600);
    FQuotePanel->show();
    btnclose->show();
    btnexpand->hide();
    splLeft->setHandleWidth(7);
    for (QToolButton* b : {btnclose, btnexpand})
        b->setFixedWidth(9);
    SetQuoteWidth(FHqWidth);
}

// A panel dragged under 5 pixels is closed.
void TInstrEntryBase::splLeftMoved()
{
    // A width of 4 closes the panel, 5 is kept and recorded. In the closing case the width is not
    // stored, so FHqWidth does not take on the sliver.
    if (!FQuotePanel->isHidden() && splLeft->sizes().value(0) < 5)
        btncloseClick();
    else
        FHqWidth = splLeft->sizes().value(0);
}

// The panel at Width (not below 0), the rest to the inputs.
void TInstrEntryBase::SetQuoteWidth(int Width)
{
    // setSizes does not emit splitterMoved, so the width has to be recorded here. In a form 1200
    // wide, 235 gives the panes 235, 9 and 965; QSplitter evens out what does not fit exactly.
    FHqWidth = std::max(0, Width);
    splLeft->setSizes({FHqWidth, 9, std::max(0, width() - FHqWidth)});
}

// In a window narrower than 600 the sum is negative, and SetQuoteWidth turns it into 0.
void TInstrEntryBase::TrendExpand()
{
    SetQuoteWidth(width() - 600);
}

void TInstrEntryBase::TrendCollapse()
{
    SetQuoteWidth(235);
}

// Copies the text as it is displayed; a null label or the dash leaves the price alone.
void TInstrEntryBase::TrendPriceClicked(QLabel* Label)
{
    if (Label && Label->text() != kNoFigure)
        edtPrice->setText(Label->text());
}

// The label counts in trade units and the input in single ones: "1,250" with a unit of 10 enters
// 12500. Text that is not a whole number is ignored.
void TInstrEntryBase::TrendVolumeClicked(QLabel* Label)
{
    if (!Label || Label->text() == kNoFigure)
        return;
    bool ok = false;
    // text() returns a copy, so taking out the commas does not change the label on the chart.
    const qint64 volume = Label->text().remove(QLatin1Char(',')).trimmed().toLongLong(&ok);
    if (!ok)
        return;
    edtAmount->setFocus();
    edtAmount->setText(QString::number(volume * FTradeUnit));
}

}  // namespace instructions
