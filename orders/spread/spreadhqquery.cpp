/*
 * Runs the basis board, one record for each contract the operator has checked, with the contract's
 * last price less that of its underlying as the basis. LoadSelection appends the records and
 * ApplyQuote renews them, and both finish in PostLine, which works out the basis and posts.
 * PostLine gets the underlying's price from TargetPrice, which remembers the last code it looked
 * up, so neighbouring lines on the same underlying share one query. The cell overrides read the
 * records for painting, and a double click passes the current contract to OnContractChosen.
 */
#include "orders/spread/spreadhqquery.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/selectspreadstock.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace orders {

namespace {

// The grid's columns in design order, then the line's other fields.
const TDataGridColumn kColumns[] = {
    {.field = "vc_report_code", .type = kwfield::ftString, .size = 64, .title = "合约代码", .width = 78},
    {.field = "vc_stock_name", .type = kwfield::ftString, .size = 64, .title = "合约名称", .width = 79},
    {.field = "c_market_no", .type = kwfield::ftString, .size = 64, .title = "交易市场", .width = 69},
    {.field = "en_basic_diff", .type = kwfield::ftFloat, .title = "基差", .width = 72},
    {.field = "en_last_price", .type = kwfield::ftFloat, .title = "最新价", .width = 54},
    {.field = "en_updown_price", .type = kwfield::ftFloat, .title = "涨跌", .width = 58},
    {.field = "en_buy_price1", .type = kwfield::ftFloat, .title = "买价", .width = 48},
    {.field = "l_buy_amount1", .type = kwfield::ftFloat, .title = "买量", .width = 58},
    {.field = "en_sale_price1", .type = kwfield::ftFloat, .title = "卖价", .width = 55},
    {.field = "l_sale_amount1", .type = kwfield::ftFloat, .title = "卖量", .width = 64},
    {.field = "l_market_deal_amount", .type = kwfield::ftFloat, .title = "成交量", .width = 64},
    {.field = "en_max_price", .type = kwfield::ftFloat, .title = "最高价", .width = 64},
    {.field = "en_min_price", .type = kwfield::ftFloat, .title = "最低价", .width = 64},
    {.field = "en_uplimited_price", .type = kwfield::ftFloat, .title = "涨停", .width = 64},
    {.field = "en_downlimited_price", .type = kwfield::ftFloat, .title = "跌停", .width = 64},
    {.field = "en_pre_price", .type = kwfield::ftFloat, .title = "昨结算", .width = 64},
    {.field = "en_open_price", .type = kwfield::ftFloat, .title = "开盘价", .width = 64},
    {.field = "vc_currency_name", .type = kwfield::ftString, .size = 64, .title = "币种", .width = 52},
    {.field = "vc_inter_code", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "vc_target_code", .type = kwfield::ftString, .size = 64, .shown = false},
    {.field = "l_multiple", .type = kwfield::ftInteger, .shown = false},
    {.field = "en_price_interval", .type = kwfield::ftFloat, .shown = false},
    {.field = "en_yesterday_close_price", .type = kwfield::ftFloat, .shown = false},
};

}  // namespace

TfrmSpreadHQQuery::TfrmSpreadHQQuery(TfrmSpreadingTrade* Host)
    : TSpreadQuoteBoard(Host, QStringLiteral("frmSpreadHQQuery"), QStringLiteral("期现套利行情查询"), 935, kColumns,
                        QStringLiteral("TfrmSpreadHQQuery_dbgBaseHQ"))
{
    // Stands here because virtual calls reach this class's overrides only after the base
    // constructor has finished.
    Start();
}

// Keeps one code and its price. Lines with the underlyings A, A, B cost two queries, while A, B, A
// cost three, as B pushes A out. A query without rows gives 0, and that is remembered like a
// price, so the basis then equals the contract's last price.
double TfrmSpreadHQQuery::TargetPrice(const QString& TargetCode)
{
    if (targetRead_ && TargetCode == targetCode_)
        return targetPrice_;
    targetCode_ = TargetCode;
    // Set before the query has run, so an exception from it leaves the flag on with price 0;
    // PostLine depends on this and clears the flag when it catches one.
    targetRead_ = true;
    targetPrice_ = 0;
    TKWQuery q;
    q.SetQueryName(QStringLiteral("FutureHQDiff"));
    q.SetQueryCondition(QStringLiteral("vc_inter_code='") + TargetCode + QStringLiteral("'"));
    q.Open();
    if (!q.IsEmpty())
        targetPrice_ = q.FieldByName(QStringLiteral("en_target_last_price")).AsFloat();
    return targetPrice_;
}

// The record must already be in Append or Edit with its market, underlying and last price set,
// since the basis is worked out from those fields.
void TfrmSpreadHQQuery::PostLine()
{
    TKwDataSet& d = *qryBaseHQ;
    const QString market = d.FieldByName(QStringLiteral("c_market_no")).AsString();
    // The list is searched for the market, so "7" and "Y" both pass. The empty test is needed
    // because contains() is true for an empty string.
    if (!market.isEmpty() && QStringLiteral("7;Y").contains(market)) {
        // A failing underlying query leaves the basis empty; the line is written all the same.
        try {
            const double price = TargetPrice(d.FieldByName(QStringLiteral("vc_target_code")).AsString());
            // To the prices' own four decimals: a difference of doubles carries float noise.
            Set("en_basic_diff",
                std::round((d.FieldByName(QStringLiteral("en_last_price")).AsFloat() - price) * 10000) / 10000);
        } catch (const std::exception&) {
            // Makes the next line ask again; otherwise the 0 left by the failed query would be
            // taken for the underlying's price.
            targetRead_ = false;
            Set("en_basic_diff", QVariant());
        }
    }
    // Reached for the other markets too, whose basis is not touched here. An exception not derived
    // from std::exception skips it and goes to the caller.
    d.Post();
}

void TfrmSpreadHQQuery::LoadSelection()
{
    const QString path = SelectSpreadStockFile();
    if (!QFileInfo::exists(path))
        return;
    QString op;
    GetOperatorNo(op);
    const std::vector<TSpreadStockRow> lines = ReadSpreadStocks(path, op);
    // After this has succeeded EndLoad must follow, which is why the catch below calls it before
    // throwing on.
    if (!BeginLoad())
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList fresh;
    QSet<QString> shown;
    try {
        for (const TSpreadStockRow& line : lines) {
            // Only rows that are shown enter the set, so an unchecked row does not hide a checked
            // one after it: A off, A on, A on gives one line for A.
            if (shown.contains(line.InterCode) || !line.Checked)
                continue;
            shown.insert(line.InterCode);
            qryBaseHQ->Append();
            SetContractFields(line.InterCode);
            // Comes after SetContractFields, which fills the contract's fields that PostLine
            // reads.
            PostLine();
            const QString key = BoardKey(line.InterCode, stocks.get() ? stocks->GetStock(line.InterCode) : nullptr);
            // Only keys not yet in subscribed_ reach EndLoad as new ones; the pair board, by
            // contrast, passes its keys on each time.
            if (!subscribed_.contains(key)) {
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

// LoadSelection puts a contract on the board once, so the first hit ends the search. The basis is
// renewed by the contract's own quotes, through PostLine.
void TfrmSpreadHQQuery::ApplyQuote(const RQHRealTime& Q)
{
    TKwDataSet& d = *qryBaseHQ;
    const int code = d.FieldByName(QStringLiteral("vc_report_code")).Index();
    const int market = d.FieldByName(QStringLiteral("c_market_no")).Index();
    for (int r = 0; r < d.RecordCount(); ++r)
        if (d.TextAt(r, code) == Q.Code && d.TextAt(r, market) == Q.Market) {
            d.SetRecNo(r + 1);
            d.Edit();
            SetQuoteFields(Q);
            PostLine();
            return;
        }
}

QString TfrmSpreadHQQuery::CellText(int Row, const QString& Field) const
{
    const QVariant v = ValueAt(Row, Field.toLatin1().constData());
    if (v.isNull())
        return {};
    QString text;
    // CommonText has the first say; the basis is handled here only when it declines the field.
    if (CommonText(Row, Field, v, text))
        return text;
    // Up to 15 significant digits without trailing zeros: a basis of 12.2 reads "12.2", not
    // "12.2000". The rounding in PostLine keeps float noise out of this text.
    if (IsField(Field, "en_basic_diff"))
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QColor TfrmSpreadHQQuery::CellColor(int Row, const QString& Field) const
{
    if (!qryBaseHQ->Active() || qryBaseHQ->IsEmpty())
        return {};
    const QVariant v = ValueAt(Row, Field.toLatin1().constData());
    return v.isNull() ? QColor() : FirstLegColor(Row, Field, v.toDouble());
}

bool TfrmSpreadHQQuery::CellBold(const QString& Field) const
{
    static const QStringList bold{QStringLiteral("en_last_price"),   QStringLiteral("en_buy_price1"),
                                  QStringLiteral("en_sale_price1"),  QStringLiteral("en_max_price"),
                                  QStringLiteral("en_min_price"),    QStringLiteral("en_open_price"),
                                  QStringLiteral("en_updown_price"), QStringLiteral("en_basic_diff")};
    return bold.contains(Field);
}

void TfrmSpreadHQQuery::dbgBaseHQDblClick()
{
    if (qryBaseHQ->IsEmpty())
        return;
    // Read before the page switch, so whatever the switch sets off cannot change which contract is
    // handed over.
    const QString inter = qryBaseHQ->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    if (host_)
        host_->SwitchToTradePage(1);
    if (OnContractChosen)
        OnContractChosen(inter);
}

void TfrmSpreadHQQuery::btnDefineStockClick()
{
    {
        // The dialog is gone before the reload starts, and the reload follows a cancel as well as
        // a confirm.
        TfrmSelectSpreadStock picker(this);
        picker.exec();
    }
    LoadSelection();
}

}  // namespace orders
