#include "orders/spread/spreadhqquery.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/selectspreadstock.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace orders {

namespace {

// The grid's columns in design order, then the line's other fields.
const TBoardColumn kColumns[] = {
    {"vc_report_code", "合约代码", 78, kwfield::ftString},
    {"vc_stock_name", "合约名称", 79, kwfield::ftString},
    {"c_market_no", "交易市场", 69, kwfield::ftString},
    {"en_basic_diff", "基差", 72, kwfield::ftFloat},
    {"en_last_price", "最新价", 54, kwfield::ftFloat},
    {"en_updown_price", "涨跌", 58, kwfield::ftFloat},
    {"en_buy_price1", "买价", 48, kwfield::ftFloat},
    {"l_buy_amount1", "买量", 58, kwfield::ftFloat},
    {"en_sale_price1", "卖价", 55, kwfield::ftFloat},
    {"l_sale_amount1", "卖量", 64, kwfield::ftFloat},
    {"l_market_deal_amount", "成交量", 64, kwfield::ftFloat},
    {"en_max_price", "最高价", 64, kwfield::ftFloat},
    {"en_min_price", "最低价", 64, kwfield::ftFloat},
    {"en_uplimited_price", "涨停", 64, kwfield::ftFloat},
    {"en_downlimited_price", "跌停", 64, kwfield::ftFloat},
    {"en_pre_price", "昨结算", 64, kwfield::ftFloat},
    {"en_open_price", "开盘价", 64, kwfield::ftFloat},
    {"vc_currency_name", "币种", 52, kwfield::ftString},
    {"vc_inter_code", nullptr, 0, kwfield::ftString},
    {"vc_target_code", nullptr, 0, kwfield::ftString},
    {"l_multiple", nullptr, 0, kwfield::ftInteger},
    {"en_price_interval", nullptr, 0, kwfield::ftFloat},
    {"en_yesterday_close_price", nullptr, 0, kwfield::ftFloat},
};

}  // namespace

TfrmSpreadHQQuery::TfrmSpreadHQQuery(TfrmSpreadingTrade* Host)
    : TSpreadQuoteBoard(Host, QStringLiteral("frmSpreadHQQuery"), QStringLiteral("期现套利行情查询"), 935, kColumns,
                        QStringLiteral("TfrmSpreadHQQuery_dbgBaseHQ"))
{
    Start();
}

double TfrmSpreadHQQuery::TargetPrice(const QString& TargetCode)
{
    if (targetRead_ && TargetCode == targetCode_)
        return targetPrice_;
    targetCode_ = TargetCode;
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

void TfrmSpreadHQQuery::PostLine()
{
    TKwDataSet& d = *qryBaseHQ;
    const QString market = d.FieldByName(QStringLiteral("c_market_no")).AsString();
    if (!market.isEmpty() && QStringLiteral("7;Y").contains(market)) {
        // A failing underlying query leaves the basis empty; the line is written all the same.
        try {
            const double price = TargetPrice(d.FieldByName(QStringLiteral("vc_target_code")).AsString());
            // To the prices' own four decimals: a difference of doubles carries float noise.
            Set("en_basic_diff",
                std::round((d.FieldByName(QStringLiteral("en_last_price")).AsFloat() - price) * 10000) / 10000);
        } catch (const std::exception&) {
            targetRead_ = false;
            Set("en_basic_diff", QVariant());
        }
    }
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
    if (!BeginLoad())
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList fresh;
    QSet<QString> shown;
    try {
        for (const TSpreadStockRow& line : lines) {
            if (shown.contains(line.InterCode) || !line.Checked)
                continue;
            shown.insert(line.InterCode);
            qryBaseHQ->Append();
            SetContractFields(line.InterCode);
            PostLine();
            const QString key = BoardKey(line.InterCode, stocks.get() ? stocks->GetStock(line.InterCode) : nullptr);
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
    if (CommonText(Row, Field, v, text))
        return text;
    if (Field == QLatin1String("en_basic_diff"))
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
    const QString inter = qryBaseHQ->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    if (host_)
        host_->SwitchToTradePage(1);
    if (OnContractChosen)
        OnContractChosen(inter);
}

void TfrmSpreadHQQuery::btnDefineStockClick()
{
    {
        TfrmSelectSpreadStock picker(this);
        picker.exec();
    }
    LoadSelection();
}

}  // namespace orders
