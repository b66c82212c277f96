// The instruction pane's link to the trend chart of the combination window.
#include "orders/queries/formmaininstrquery.h"
#include "framework/data/common/tarninterface.h"
#include "orders/queries/tradepoints.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "quotes/hqinterface.h"
#include "quotes/trendform/trendform.h"

#include <QTimer>

namespace orders {

namespace {

const QColor kLightGreen(0x50, 0xFF, 0x50), kRed(255, 0, 0), kWhite(255, 255, 255);
// The rows show the pane's texts as they are: the chart's kind 1 would cut them to whole numbers.
constexpr int kAsText = 0;

}  // namespace

void TfrmMainInstrQuery::kwtrqrybaseAfterScroll()
{
    TKWTreeQry* t = kwtrqrybase;
    if (!t->Active() || t->IsEmpty() || t->FieldByName(QStringLiteral("VC_REPORT_CODE")).AsString().isEmpty())
        return;
    ScrollTicks = 0;
    ScrollPending = true;
}

void TfrmMainInstrQuery::Timer1Timer()
{
    if (ScrollPending)
        ++ScrollTicks;
    if (!TrendForm)
        return;
    TKWTreeQry* t = kwtrqrybase;
    const bool open = t->Active() && !t->IsEmpty();
    const QString interCode = open ? t->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString() : QString();
    if (open && interCode == LastTrendCode && !forceTrendSwitch_)
        return;
    if (open && trendShown_ && t->FieldByName(QStringLiteral("VC_REPORT_CODE")).AsString() == TrendForm->Code()) {
        LastTrendCode = interCode;
        return;
    }
    if (!ScrollPending || ScrollTicks <= 1)
        return;
    // A mixed summary row names no one security.
    if (!interCode.isEmpty() && interCode != QLatin1String("-1")) {
        try {
            SwitchTrend();
        } catch (const std::exception&) {
            // the chart keeps what it showed; the next row change tries again
        }
    }
    LastTrendCode = interCode;
    ScrollPending = false;
}

bool TfrmMainInstrQuery::SwitchTrend()
{
    TKWTreeQry* t = kwtrqrybase;
    const auto text = [t](const char* name) { return t->FieldByName(QString::fromLatin1(name)).AsString(); };
    const auto number = [t](const char* name) { return t->FieldByName(QString::fromLatin1(name)).AsFloat(); };
    TBoardSecurity s;
    s.Market = text("C_MARKET_NO");
    s.ReportCode = text("VC_REPORT_CODE");
    s.InterCode = text("VC_INTER_CODE");
    s.Name = text("VC_STOCK_NAME");
    s.YesterdayClose = number("EN_YESTERDAY_CLOSE_PRICE");
    s.Up = number("EN_UPLIMITED_PRICE");
    s.Down = number("EN_DOWNLIMITED_PRICE");
    s.UpRatio = number("en_uplimited_ratio");
    s.DownRatio = number("en_downlimited_ratio");
    if (!SwitchQuoteBoard(TrendForm, s, QuoteRequestId))
        return false;
    trendShown_ = true;
    forceTrendSwitch_ = false;
    return true;
}

bool SwitchQuoteBoard(trendform::TFrmTrendForm* Board, const TBoardSecurity& S, int& RequestId)
{
    if (!Board || S.InterCode.isEmpty())
        return false;
    QString assetClass, stockType;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStock(S.InterCode)) {
            assetClass = GbkDecode(s->AssetClass);
            stockType = GbkDecode(s->StockType);
        }
    }
    double step = 0;
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        step = ticks->GetPriceStep(S.Market, stockType, S.YesterdayClose, 0);
    }
    if (!Board->ResSetTrend(S.Market, S.ReportCode, S.Name, ServerNow(), QString::number(step, 'g', 15)))
        return false;
    if (assetClass != QLatin1String("6") && stockType != QLatin1String("B")) {
        const bool noUp = FloatEqual(S.UpRatio, 0), noDown = FloatEqual(S.DownRatio, 0);
        Board->SetQuoteField(1, QStringLiteral("涨停"), noUp ? QStringLiteral("——") : FormatFloatMask(S.Up, u"#,##0.000"),
                             kAsText, noUp ? kLightGreen : kRed, 0);
        Board->SetQuoteField(2, QStringLiteral("跌停"),
                             noDown ? QStringLiteral("——") : FormatFloatMask(S.Down, u"#,##0.000"), kAsText, kLightGreen, 0);
    } else {
        Board->SetQuoteField(1, QString(), QString(), kAsText, kLightGreen, 0);
        Board->SetQuoteField(2, QString(), QString(), kAsText, kLightGreen, 0);
    }
    bool netPrice = false;
    double interest = 0;
    {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds->GetBondProperty(S.InterCode)) {
            netPrice = GbkDecode(b->InterestFlag) == QLatin1String("1");
            interest = b->Interest;
        }
    }
    if (netPrice && assetClass == QLatin1String("3")) {
        Board->SetQuoteField(3, QStringLiteral("百元债券利息"), QString(), kAsText, kWhite, 0);
        Board->SetQuoteField(4, QString(), FormatFloatMask(interest, u"#,##0.0000"), kAsText, kWhite, 0);
    } else {
        Board->SetQuoteField(3, QString(), QString(), kAsText, kLightGreen, 0);
        Board->SetQuoteField(4, QString(), QString(), kAsText, kLightGreen, 0);
    }
    RequestId = S.Market == QLatin1String("H") ? HqQueryAsynRealTime(S.Market, S.ReportCode)
                                               : HqQueryAsynRealTimeEx(S.Market, S.ReportCode);
    ShowDayTradePoints(Board, S.InterCode, S.Market);
    return true;
}

}  // namespace orders
