#pragma once
// What the entrust pane's source files share: the grid's columns, the page's fields looked up
// once a walk, and the scope pushed rows are applied in.
#include "orders/panes/formmainentrustquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"

#include <QChar>
#include <QString>

#include <iterator>

namespace orders {

namespace entrustpane {

inline const QChar kSep(0x01);

inline QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

inline const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

// One grid column: field, title, width (0: the default), display format, footer, shown.
struct TPaneColumn {
    const char* Field;
    const char* Title;
    uint8_t Type;
    int Width;
    const char* Format;
    TFooterValueType Footer;
    bool Shown;
};

inline constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;
inline constexpr auto fNon = TFooterValueType::fvtNon, fSum = TFooterValueType::fvtSum,
                      fText = TFooterValueType::fvtStaticText;

// The grid's columns in the form's order, then the row columns the grid does not show.
inline const TPaneColumn kColumns[] = {
    {"s_entrust_status_text", "状态", kS, 31, "", fNon, true},
    {"vc_report_code", "证券代码", kS, 53, "", fNon, true},
    {"vc_stock_name", "证券名称", kS, 53, "", fNon, true},
    {"c_entrust_direction", "委托方向", kS, 55, "", fNon, true},
    {"en_totaldeal_ratio", "成交%", kF, 40, "", fNon, true},
    {"l_entrust_amount", "委托数量", kF, 53, "#,##0", fSum, true},
    {"en_entrust_price", "委托价格", kF, 56, "", fNon, true},
    {"c_price_type", "价格类型", kS, 0, "", fNon, true},
    {"l_busin_amount", "成交数量", kF, 56, "#,##0", fSum, true},
    {"en_deal_avg_price", "成交均价", kF, 56, "#,##0.000", fNon, true},
    {"l_cancel_amount", "撤单数量", kF, 55, "#,##0", fNon, true},
    {"c_market_no", "市场", kS, 41, "", fNon, true},
    {"vc_trade_currency_no", "币种", kS, 42, "", fNon, true},
    {"en_entrust_balance", "委托金额", kF, 67, "#,##0.00", fSum, true},
    {"c_modify_status", "修改状态", kS, 53, "", fNon, true},
    {"l_date", "发生日期", kI, 61, "", fNon, true},
    {"l_entrust_time", "委托时间", kI, 54, "", fNon, true},
    {"l_fund_id", "账户", kI, 43, "", fNon, true},
    {"l_asset_id", "单元", kI, 43, "", fNon, true},
    {"l_entrust_serial_no", "委托序号", kI, 0, "", fNon, true},
    {"c_invest_type", "投资类型", kS, 57, "", fNon, false},
    {"L_BUSIN_TIMES", "成交次数", kI, 53, "", fText, false},
    {"EN_BUSIN_BALANCE", "成交金额", kF, 0, "#,##0.00", fText, false},
    {"en_zybzj", "占用保证金", kF, 0, "#,##0.00", fText, false},
    {"vc_revoke_cause", "说明", kS, 49, "", fNon, true},
    {"vc_subscribe", "推", kS, 20, "", fNon, false},
    {"l_advent_no", "埋单序号", kI, 43, "", fNon, false},
    {"l_advent_modify", "埋单修改序号", kI, 43, "", fNon, false},
    {"c_entrust_status", "委托状态", kS, 0, "", fNon, false},
    {"vc_inter_code", "", kS, 0, "", fNon, false},
    {"l_report_serial_no", "", kI, 0, "", fNon, false},
    {"l_batch_serial_no", "", kI, 0, "", fNon, false},
    {"c_entrust_status_name", "成交状态", kS, 0, "", fNon, false},
    {"l_layer_num", "", kI, 0, "", fNon, false},
    {"com_entrust_status", "", kS, 0, "", fNon, false},
    {"l_index_daily_modify", "", kI, 0, "", fNon, false},
    {"l_daily_instruction_no", "", kI, 0, "", fNon, false},
    {"c_querydata", "", kS, 0, "", fNon, false},
    {"b_insert", "", kI, 0, "", fNon, false},
    {"l_layer_caption", "", kS, 0, "", fNon, false},
    {"c_launch_flag", "", kS, 0, "", fNon, false},
    {"vc_row_identify_field", "", kS, 0, "", fNon, false},
};

// The columns a layer row shares with its entrusts ("-1" where they differ).
inline const char* const kCommonFields[] = {"vc_inter_code",       "l_fund_id",       "l_asset_id",     "c_market_no",
                                            "c_price_type",        "l_date",          "l_entrust_time", "c_modify_status",
                                            "c_entrust_direction", "c_entrust_status"};

// The page's fields a walk over its rows reads and writes, looked up by name once a walk: a
// lookup by name on every read was most of the walk's time.
struct TPageFields {
    explicit TPageFields(TKwDataSet* q)
        : AssetId(Field(q, "l_asset_id")), InterCode(Field(q, "vc_inter_code")), EntrustAmount(Field(q, "l_entrust_amount")),
          EntrustPrice(Field(q, "en_entrust_price")), Direction(Field(q, "c_entrust_direction")),
          DealtAmount(Field(q, "l_busin_amount")), DealAvgPrice(Field(q, "en_deal_avg_price")),
          FundId(Field(q, "l_fund_id")), MarketNo(Field(q, "c_market_no")), ReportCode(Field(q, "vc_report_code")),
          EntrustBalance(Field(q, "en_entrust_balance")), DealRatio(Field(q, "en_totaldeal_ratio")),
          StatusText(Field(q, "s_entrust_status_text")), Status(Field(q, "c_entrust_status")),
          LayerNum(Field(q, "l_layer_num")), QueryData(Field(q, "c_querydata")), Inserted(Field(q, "b_insert")),
          ModifyStatus(Field(q, "c_modify_status")), CancelAmount(Field(q, "l_cancel_amount")),
          Subscribe(Field(q, "vc_subscribe")), EntrustNo(Field(q, "l_entrust_serial_no")),
          BatchNo(Field(q, "l_batch_serial_no")), InstructionNo(Field(q, "l_daily_instruction_no")),
          LayerCaption(Field(q, "l_layer_caption")), StockName(Field(q, "vc_stock_name")),
          RowKey(Field(q, "vc_row_identify_field"))
    {
        for (size_t i = 0; i < std::size(kCommonFields); ++i)
            Common[i] = &Field(q, kCommonFields[i]);
    }
    static TKwField& Field(TKwDataSet* q, const char* name) { return q->FieldByName(QString::fromLatin1(name)); }
    // The row key: instruction, batch and entrust number joined by "|".
    void SetRowIdentity() const
    {
        RowKey.SetValue(InstructionNo.AsString() + QLatin1Char('|') + BatchNo.AsString() + QLatin1Char('|') +
                        EntrustNo.AsString());
    }
    TKwField &AssetId, &InterCode, &EntrustAmount, &EntrustPrice, &Direction, &DealtAmount, &DealAvgPrice, &FundId,
        &MarketNo, &ReportCode, &EntrustBalance, &DealRatio, &StatusText, &Status, &LayerNum, &QueryData, &Inserted,
        &ModifyStatus, &CancelAmount, &Subscribe, &EntrustNo, &BatchNo, &InstructionNo, &LayerCaption, &StockName, &RowKey;
    TKwField* Common[std::size(kCommonFields)];
};

// A launch flag the pane's flag text holds (an empty flag belongs to no pane).
inline bool FlagListed(const QString& Flags, const QString& Flag)
{
    const QString f = Flag.trimmed();
    return !f.isEmpty() && Flags.contains(f);
}

}  // namespace entrustpane

struct TfrmMainEntrustQuery::TRowFields : entrustpane::TPageFields {
    using TPageFields::TPageFields;
};

// Pushed rows are applied with the tree's repaint held and the grid disabled, once for a
// whole packet or timed pass; the status filter waits meanwhile.
class TfrmMainEntrustQuery::TUpdateScope {
public:
    explicit TUpdateScope(TfrmMainEntrustQuery* pane) : pane_(pane)
    {
        if (pane_->updateDepth_++ == 0) {
            pane_->kwtrqrybase->BeginUpdate();
            pane_->DBGridEh1->setEnabled(false);
            pane_->FPushUpdating = true;
        }
    }
    ~TUpdateScope()
    {
        if (--pane_->updateDepth_ == 0) {
            pane_->FPushUpdating = false;
            pane_->kwtrqrybase->EndUpdate();
            pane_->DBGridEh1->setEnabled(true);
        }
    }

private:
    TfrmMainEntrustQuery* pane_;
};

}  // namespace orders
