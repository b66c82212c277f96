/*
 * Runs the board of contract pairs, where one record holds the first leg's quote, the second leg's
 * quote in fields ending in 2, and the spreads between them. LoadSelection turns the operator's
 * saved pairs into records and gives the quote keys of both legs to EndLoad; ApplyQuote writes
 * each quote into the lines that hold its contract, and both end in SetSpreads before Post. The
 * cell overrides read those records back for painting. Mouse moves over the grid keep
 * reverseSide_, which a double click turns into the direction of the pair data it hands on.
 */
#include "orders/spread/spreadfuturehqquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/selectspreadstock.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <cmath>

namespace orders {

namespace {

// The field names need care: en_buy_price, en_sale_price and en_last_price1 hold spreads between
// the legs, while the first leg's own figures are in en_last_price, en_buy_price1 and
// en_sale_price1. Fields with shown set to false are still read by SetSpreads and the double
// click, so they cannot go just because nobody sees them.
const TDataGridColumn kColumns[] = {
    {.field = "vc_report_code", .type = kwfield::ftString, .size = 64, .title = "第一腿合约", .width = 61},
    {.field = "vc_report_code2", .type = kwfield::ftString, .size = 64, .title = "第二腿合约", .width = 62},
    {.field = "amount1Modamount2", .type = kwfield::ftString, .size = 64, .title = "第一腿/第二腿", .width = 91},
    {.field = "en_basic_diff", .type = kwfield::ftFloat, .title = "基差", .width = 64},
    {.field = "en_basic_diff2", .type = kwfield::ftFloat, .title = "反向基差", .shown = false, .width = 64},
    {.field = "en_buy_price", .type = kwfield::ftFloat, .title = "买价", .width = 64},
    {.field = "en_sale_price", .type = kwfield::ftFloat, .title = "卖价", .width = 64},
    {.field = "en_last_price1", .type = kwfield::ftFloat, .title = "最新价", .width = 64},
    {.field = "en_last_price", .type = kwfield::ftFloat, .title = "最新价1", .shown = false, .width = 64},
    {.field = "en_sale_price1", .type = kwfield::ftFloat, .title = "卖价1", .shown = false, .width = 64},
    {.field = "en_buy_price1", .type = kwfield::ftFloat, .title = "买价1", .shown = false, .width = 64},
    {.field = "en_last_price2", .type = kwfield::ftFloat, .title = "最新价2", .shown = false, .width = 64},
    {.field = "en_buy_price2", .type = kwfield::ftFloat, .title = "买价2", .shown = false, .width = 64},
    {.field = "en_sale_price2", .type = kwfield::ftFloat, .title = "卖价2", .shown = false, .width = 64},
    {.field = "l_buy_amount1", .type = kwfield::ftFloat, .title = "买量1", .width = 58},
    {.field = "l_sale_amount1", .type = kwfield::ftFloat, .title = "卖量1", .width = 64},
    {.field = "l_buy_amount2", .type = kwfield::ftFloat, .title = "买量2", .width = 64},
    {.field = "l_sale_amount2", .type = kwfield::ftFloat, .title = "卖量2", .width = 64},
    {.field = "en_pre_price", .type = kwfield::ftFloat, .title = "昨结算1", .width = 64},
    {.field = "en_pre_price2", .type = kwfield::ftFloat, .title = "昨结算2", .width = 64},
    {.field = "en_uplimited_price", .type = kwfield::ftFloat, .title = "涨停1", .width = 64},
    {.field = "en_uplimited_price2", .type = kwfield::ftFloat, .title = "涨停2", .width = 64},
    {.field = "en_downlimited_price", .type = kwfield::ftFloat, .title = "跌停1", .width = 64},
    {.field = "en_downlimited_price2", .type = kwfield::ftFloat, .title = "跌停2", .width = 64},
    {.field = "vc_inter_code", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "c_market_no", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "vc_stock_name", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "vc_currency_name", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "en_yesterday_close_price", .type = kwfield::ftFloat, .shown = false},
    {.field = "vc_target_code", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "l_multiple", .type = kwfield::ftInteger, .shown = false},
    {.field = "en_price_interval", .type = kwfield::ftFloat, .shown = false},
    {.field = "en_max_price", .type = kwfield::ftFloat, .shown = false},
    {.field = "en_min_price", .type = kwfield::ftFloat, .shown = false},
    {.field = "en_open_price", .type = kwfield::ftFloat, .shown = false},
    {.field = "en_updown_price", .type = kwfield::ftFloat, .shown = false},
    {.field = "l_market_deal_amount", .type = kwfield::ftFloat, .shown = false},
    {.field = "vc_inter_code2", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "c_market_no2", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "vc_stock_name2", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "l_multiple2", .type = kwfield::ftInteger, .shown = false},
    {.field = "en_price_interval2", .type = kwfield::ftFloat, .shown = false},
    {.field = "l_amount1", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "l_amount2", .type = kwfield::ftString, .size = 64, .shown = false},
};

// Store records carry GBK text; a null pointer becomes an empty string instead of reaching the
// decoder.
QString Text(const char* s)
{
    return s ? GbkDecode(s) : QString();
}

// Zero stands for a contract the store does not find. The double click multiplies by this unit, so
// such a leg goes out with amount 0.
int TradingUnit(const QString& InterCode)
{
    const RStockinfo* s = TMemStoreRef<IStockInfo>("StockInfo")->GetStock(InterCode);
    return s ? s->BuyUnit : 0;
}

}  // namespace

TfrmSpreadFutureHQQuery::TfrmSpreadFutureHQQuery(TfrmSpreadingTrade* Host)
    : TSpreadQuoteBoard(Host, QStringLiteral("frmSpreadFutureHQQuery"), QStringLiteral("期货套利行情查询"), 973, kColumns,
                        QStringLiteral("TfrmSpreadFutureHQQuery_dbgBaseHQ"))
{
    // The viewport is watched, not the view, because Qt delivers the mouse moves over an item
    // view's cells to its viewport.
    dbgBaseHQ->viewport()->installEventFilter(this);
    // Called from this constructor, where virtual calls already reach the overrides of this class;
    // inside the base constructor they would not.
    Start();
}

// Writes to the current record, so the caller must have it in Append or Edit. A contract the stock
// store does not find keeps the report code and market the record had, and those are the fields
// ApplyQuote matches the second leg on. On a reload the row was found by both inter codes, so what
// stays still belongs to the same contract.
void TfrmSpreadFutureHQQuery::SetSecondLeg(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    const RFuturesinfo* fu = futures.get() ? futures->GetFutures(InterCode) : nullptr;
    Set("vc_inter_code2", InterCode);
    if (s) {
        Set("c_market_no2", Text(s->Market));
        Set("vc_report_code2", Text(s->ReportCode));
        Set("vc_stock_name2", Text(s->Name));
    }
    // The settlement price from the cache is a starting value; the first quote of this leg
    // overwrites it in ApplyQuote.
    if (fu) {
        Set("en_pre_price2", fu->PreSettlePrice);
        Set("l_multiple2", int(fu->Multiple));
    }
    Set("en_price_interval2", futures::GetFutureTick(InterCode));
}

// Works on the fields of the record being edited, so it has to run after the quote or the
// quantities are set and before Post.
void TfrmSpreadFutureHQQuery::SetSpreads()
{
    TKwDataSet& d = *qryBaseHQ;
    const auto num = [&d](const char* f) { return d.FieldByName(QString::fromLatin1(f)).AsFloat(); };
    bool ok1 = false, ok2 = false;
    const double amount1 = d.FieldByName(QStringLiteral("l_amount1")).AsString().toDouble(&ok1);
    const double amount2 = d.FieldByName(QStringLiteral("l_amount2")).AsString().toDouble(&ok2);
    // A quantity that is no number spoils only its own line, not the whole pass.
    if (!ok1 || !ok2)
        return;
    // The basis is weighted by the quantities and taken as second leg less first, the other three
    // are per unit and first less second. With last prices 4000 and 4010 and quantities 1 and 1
    // the basis is 10 and en_last_price1 is -10; with quantities 1 and 2 the basis is 2 * 4010 -
    // 4000 = 4020.
    Set("en_basic_diff", amount2 * num("en_last_price2") - amount1 * num("en_last_price"));
    // Buying the spread takes the first leg's sell price and the second leg's buy price, selling
    // it the opposite two. With the first leg at 4000 buy and 4001 sell and the second at 3990 and
    // 3992, this gives 4001 - 3990 = 11 to buy and 4000 - 3992 = 8 to sell.
    Set("en_buy_price", num("en_sale_price1") - num("en_buy_price2"));
    Set("en_sale_price", num("en_buy_price1") - num("en_sale_price2"));
    Set("en_last_price1", num("en_last_price") - num("en_last_price2"));
}

void TfrmSpreadFutureHQQuery::LoadSelection()
{
    const QString path = SelectSpreadFutureStockFile();
    // Without a file the board is left as it stands, since BeginLoad has not been called yet.
    if (!QFileInfo::exists(path))
        return;
    QString op;
    GetOperatorNo(op);
    const std::vector<TSpreadPair> pairs = ReadSpreadPairs(path, op);
    // Once this has returned true, both ways out of the function pass through EndLoad: the normal
    // end with the new keys, and an exception with an empty list before it is thrown on.
    if (!BeginLoad())
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList fresh;
    TKwDataSet& d = *qryBaseHQ;
    try {
        for (const TSpreadPair& p : pairs) {
            // The search also covers the lines posted earlier in this loop, so a pair listed twice
            // ends as one line with the later quantities: 1/1 followed by 2/1 leaves 2/1. The
            // order of the legs is part of the key, so the same two contracts swapped make a line
            // of their own.
            int row = -1;
            for (int r = 0; r < d.RecordCount() && row < 0; ++r)
                if (LineKey(r) == p.Code1 + QLatin1Char('|') + p.Code2)
                    row = r;
            if (row >= 0) {
                // The cursor counts records from 1, while LineKey and TextAt count rows from 0.
                d.SetRecNo(row + 1);
                d.Edit();
            } else {
                d.Append();
                // Needed for a new record only: a row found by its key already carries the first
                // leg's contract. The quantities and the second leg are written in both cases.
                SetContractFields(p.Code1);
            }
            Set("l_amount1", QString::number(p.Amount1));
            SetSecondLeg(p.Code2);
            Set("l_amount2", QString::number(p.Amount2));
            SetSpreads();
            d.Post();
            // Both legs every time: a repeated contract is asked and subscribed again.
            for (const QString& inter : {p.Code1, p.Code2}) {
                // The pairs A/B and A/C put four keys into the list, with A in it twice.
                const QString key = BoardKey(inter, stocks.get() ? stocks->GetStock(inter) : nullptr);
                subscribed_ << key;
                fresh << key;
            }
        }
    } catch (...) {
        EndLoad({});
        throw;
    }
    EndLoad(fresh);
}

// One contract can be the first leg of some lines and the second leg of others, so both passes run
// over the whole board and neither stops at a hit. With the pairs A/B and B/C, a quote for B
// updates the second line in the first pass and the first line in the second pass. Code and market
// must both match.
void TfrmSpreadFutureHQQuery::ApplyQuote(const RQHRealTime& Q)
{
    TKwDataSet& d = *qryBaseHQ;
    const int code1 = d.FieldByName(QStringLiteral("vc_report_code")).Index();
    const int market1 = d.FieldByName(QStringLiteral("c_market_no")).Index();
    const int code2 = d.FieldByName(QStringLiteral("vc_report_code2")).Index();
    const int market2 = d.FieldByName(QStringLiteral("c_market_no2")).Index();
    for (int r = 0; r < d.RecordCount(); ++r)
        if (d.TextAt(r, code1) == Q.Code && d.TextAt(r, market1) == Q.Market) {
            d.SetRecNo(r + 1);
            d.Edit();
            SetQuoteFields(Q);
            // The other leg's figures come from the record as its last quote left them, so a quote
            // for one leg is enough to renew the spreads.
            SetSpreads();
            d.Post();
        }
    for (int r = 0; r < d.RecordCount(); ++r)
        if (d.TextAt(r, code2) == Q.Code && d.TextAt(r, market2) == Q.Market) {
            d.SetRecNo(r + 1);
            d.Edit();
            // The second leg's fields are set one by one, because SetQuoteFields is what fills the
            // first leg's.
            Set("en_last_price2", Q.Last());
            Set("en_buy_price2", Q.Bid());
            Set("l_buy_amount2", Q.BidVolume());
            Set("en_sale_price2", Q.Ask());
            Set("l_sale_amount2", Q.AskVolume());
            Set("en_pre_price2", Q.PreSettle());
            Set("en_uplimited_price2", Q.UpLimit());
            Set("en_downlimited_price2", Q.DownLimit());
            SetSpreads();
            d.Post();
        }
}

// The cases run from the special fields to the general ones, and CommonText is asked only about
// what the lists before it did not take.
QString TfrmSpreadFutureHQQuery::CellText(int Row, const QString& Field) const
{
    // Comes before the null test because this column gets no value of its own in the record; its
    // text is joined from the two quantities, 1 and 2 reading "1/2".
    if (Field == QLatin1String("amount1Modamount2"))
        return qryBaseHQ->IsEmpty() ? QString() : TextAt(Row, "l_amount1") + QLatin1Char('/') + TextAt(Row, "l_amount2");
    const QVariant v = ValueAt(Row, Field.toLatin1().constData());
    if (v.isNull())
        return {};
    static const QStringList spreads{QStringLiteral("en_buy_price"), QStringLiteral("en_sale_price"),
                                     QStringLiteral("en_last_price1")};
    // The second leg's figures read like the first leg's beside them: prices at its tick, volumes grouped.
    static const QStringList prices2{QStringLiteral("en_buy_price2"), QStringLiteral("en_sale_price2"),
                                     QStringLiteral("en_pre_price2"), QStringLiteral("en_uplimited_price2"),
                                     QStringLiteral("en_downlimited_price2")};
    static const QStringList volumes2{QStringLiteral("l_buy_amount2"), QStringLiteral("l_sale_amount2")};
    // The basis mixes both legs but is written at the first leg's tick.
    if (IsField(Field, "en_basic_diff") || IsField(Field, "en_basic_diff2"))
        return PriceText(v.toDouble(), NumAt(Row, "en_price_interval"));
    // Apart from the other second leg prices because PriceText also gets the leg's previous
    // settlement here.
    if (IsField(Field, "en_last_price2")) {
        const double pre = NumAt(Row, "en_pre_price2");
        return PriceText(v.toDouble(), NumAt(Row, "en_price_interval2"), &pre);
    }
    // Two fixed decimals whatever the ticks of the legs are: 1234.5 reads 1,234.50.
    if (spreads.contains(Field))
        return FormatFloatMask(v.toDouble(), u"#,##0.00");
    if (prices2.contains(Field))
        return PriceText(v.toDouble(), NumAt(Row, "en_price_interval2"));
    if (volumes2.contains(Field))
        return FormatFloatMask(v.toDouble(), u"#,##0");
    QString text;
    if (CommonText(Row, Field, v, text))
        return text;
    return v.toString();
}

// The second leg's prices are compared with that leg's own previous settlement and the reverse
// basis with zero; the remaining fields follow the first leg's rules. An empty board or a null
// value gives an invalid QColor.
QColor TfrmSpreadFutureHQQuery::CellColor(int Row, const QString& Field) const
{
    if (!qryBaseHQ->Active() || qryBaseHQ->IsEmpty())
        return {};
    const QVariant v = ValueAt(Row, Field.toLatin1().constData());
    if (v.isNull())
        return {};
    static const QStringList second{QStringLiteral("en_last_price2"), QStringLiteral("en_buy_price2"),
                                    QStringLiteral("en_sale_price2")};
    if (second.contains(Field))
        return Versus(v.toDouble(), NumAt(Row, "en_pre_price2"));
    if (IsField(Field, "en_basic_diff2"))
        return Versus(v.toDouble(), 0);
    return FirstLegColor(Row, Field, v.toDouble());
}

bool TfrmSpreadFutureHQQuery::CellBold(const QString& Field) const
{
    static const QStringList bold{
        QStringLiteral("en_last_price"),   QStringLiteral("en_buy_price1"), QStringLiteral("en_sale_price1"),
        QStringLiteral("en_max_price"),    QStringLiteral("en_min_price"),  QStringLiteral("en_open_price"),
        QStringLiteral("en_updown_price"), QStringLiteral("en_basic_diff"), QStringLiteral("en_basic_diff2"),
        QStringLiteral("en_last_price2"),  QStringLiteral("en_buy_price2"), QStringLiteral("en_sale_price2")};
    return bold.contains(Field);
}

bool TfrmSpreadFutureHQQuery::eventFilter(QObject* Watched, QEvent* Event)
{
    // The row count is checked because the span is measured on the cell of row 0, which must
    // exist. On an empty board reverseSide_ keeps its last value.
    if (Watched == dbgBaseHQ->viewport() && Event->type() == QEvent::MouseMove && qryBaseHQ->Active() &&
        !qryBaseHQ->IsEmpty() && dbgBaseHQ->model()->rowCount() > 0) {
        // The side "X" belongs to the "反向基差" column; hidden, it has no span.
        const int column = qryBaseHQ->FieldByName(QStringLiteral("en_basic_diff2")).Index();
        // Row 0 stands for the whole column, since only x is compared. The rectangle and the mouse
        // position are both in viewport coordinates, so scrolling sideways needs no correction.
        const QRect cell = dbgBaseHQ->visualRect(dbgBaseHQ->model()->index(0, column));
        const int x = static_cast<QMouseEvent*>(Event)->position().toPoint().x();
        // QRect::right() is the last pixel inside, hence the inclusive test: a cell at left 100
        // with width 64 covers x from 100 to 163.
        reverseSide_ = !dbgBaseHQ->isColumnHidden(column) && cell.width() > 0 && x >= cell.left() && x <= cell.right();
    }
    return TSpreadQuoteBoard::eventFilter(Watched, Event);
}

// Takes the current record, not a mouse position. A quantity that is no number ends it before the
// page is switched or the handler called.
void TfrmSpreadFutureHQQuery::dbgBaseHQDblClick()
{
    if (qryBaseHQ->IsEmpty())
        return;
    const int row = qryBaseHQ->RecNo() - 1;
    bool ok1 = false, ok2 = false;
    const double amount1 = TextAt(row, "l_amount1").toDouble(&ok1);
    const double amount2 = TextAt(row, "l_amount2").toDouble(&ok2);
    if (!ok1 || !ok2)
        return;
    RMultiHqEntrData data;
    data.InterCode1 = TextAt(row, "vc_inter_code");
    data.InterCode2 = TextAt(row, "vc_inter_code2");
    const int unit1 = TradingUnit(data.InterCode1), unit2 = TradingUnit(data.InterCode2);
    // Cuts the quantity down to whole trading units: with a unit of 10, a quantity of 25 gives
    // trunc(2.5) * 10 = 20, and 7 gives 0.
    data.Amount1 = int(unit1 * std::trunc(DivideOrDefault(0, unit1, amount1)));
    data.Amount2 = int(unit2 * std::trunc(DivideOrDefault(0, unit2, amount2)));
    data.LastPrice1 = NumAt(row, "en_last_price");
    data.BuyPrice1 = NumAt(row, "en_buy_price1");
    data.SalePrice1 = NumAt(row, "en_sale_price1");
    data.UpLimitPrice1 = NumAt(row, "en_uplimited_price");
    data.DownLimitPrice1 = NumAt(row, "en_downlimited_price");
    data.LastPrice2 = NumAt(row, "en_last_price2");
    data.BuyPrice2 = NumAt(row, "en_buy_price2");
    data.SalePrice2 = NumAt(row, "en_sale_price2");
    data.UpLimitPrice2 = NumAt(row, "en_uplimited_price2");
    data.DownLimitPrice2 = NumAt(row, "en_downlimited_price2");
    // Uses the side found by the last mouse move that eventFilter handled.
    data.Direction = reverseSide_ ? QStringLiteral("X") : QStringLiteral("V");
    if (host_)
        host_->SwitchToTradePage(2);
    if (OnPairChosen)
        OnPairChosen(dbgBaseHQ, data);
}

void TfrmSpreadFutureHQQuery::btnDefineStockClick()
{
    {
        // The inner block destroys the dialog before the board reloads. Its result is not asked
        // for, so the file is read again after a cancel too.
        TfrmSelectSpreadFutureStock picker(this);
        picker.exec();
    }
    LoadSelection();
}

}  // namespace orders
