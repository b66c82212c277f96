#pragma once
// What the entrust pane's source files share: the grid's columns, the page's fields looked up
// once a walk, and the scope pushed rows are applied in.
#include "orders/panes/formmainentrustquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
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

inline constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The grid's columns in the form's order, then the row columns the grid does not show; width 0:
// the default.
inline const TDataGridColumn kColumns[] = {
    {"s_entrust_status_text", kS, 500, "状态", "", 0, true, 31},
    {"vc_report_code", kS, 500, "证券代码", "", 0, true, 53},
    {"vc_stock_name", kS, 500, "证券名称", "", 0, true, 53},
    {"c_entrust_direction", kS, 500, "委托方向", "", 0, true, 55},
    {"en_totaldeal_ratio", kF, 0, "成交%", "", 0, true, 40},
    {"l_entrust_amount", kF, 0, "委托数量", "#,##0", 0, true, 53},
    {"en_entrust_price", kF, 0, "委托价格", "", 0, true, 56},
    {"c_price_type", kS, 500, "价格类型", "", 0, true, 0},
    {"l_busin_amount", kF, 0, "成交数量", "#,##0", 0, true, 56},
    {"en_deal_avg_price", kF, 0, "成交均价", "#,##0.000", 0, true, 56},
    {"l_cancel_amount", kF, 0, "撤单数量", "#,##0", 0, true, 55},
    {"c_market_no", kS, 500, "市场", "", 0, true, 41},
    {"vc_trade_currency_no", kS, 500, "币种", "", 0, true, 42},
    {"en_entrust_balance", kF, 0, "委托金额", "#,##0.00", 0, true, 67},
    {"c_modify_status", kS, 500, "修改状态", "", 0, true, 53},
    {"l_date", kI, 0, "发生日期", "", 0, true, 61},
    {"l_entrust_time", kI, 0, "委托时间", "", 0, true, 54},
    {"l_fund_id", kI, 0, "账户", "", 0, true, 43},
    {"l_asset_id", kI, 0, "单元", "", 0, true, 43},
    {"l_entrust_serial_no", kI, 0, "委托序号", "", 0, true, 0},
    {"c_invest_type", kS, 500, "投资类型", "", 0, false, 57},
    {"L_BUSIN_TIMES", kI, 0, "成交次数", "", 0, false, 53},
    {"EN_BUSIN_BALANCE", kF, 0, "成交金额", "#,##0.00", 0, false, 0},
    {"en_zybzj", kF, 0, "占用保证金", "#,##0.00", 0, false, 0},
    {"vc_revoke_cause", kS, 500, "说明", "", 0, true, 49},
    {"vc_subscribe", kS, 500, "推", "", 0, false, 20},
    {"l_advent_no", kI, 0, "埋单序号", "", 0, false, 43},
    {"l_advent_modify", kI, 0, "埋单修改序号", "", 0, false, 43},
    {"c_entrust_status", kS, 500, "委托状态", "", 0, false, 0},
    {"vc_inter_code", kS, 500, "", "", 0, false, 0},
    {"l_report_serial_no", kI, 0, "", "", 0, false, 0},
    {"l_batch_serial_no", kI, 0, "", "", 0, false, 0},
    {"c_entrust_status_name", kS, 500, "成交状态", "", 0, false, 0},
    {"l_layer_num", kI, 0, "", "", 0, false, 0},
    {"com_entrust_status", kS, 500, "", "", 0, false, 0},
    {"l_index_daily_modify", kI, 0, "", "", 0, false, 0},
    {"l_daily_instruction_no", kI, 0, "", "", 0, false, 0},
    {"c_querydata", kS, 500, "", "", 0, false, 0},
    {"b_insert", kI, 0, "", "", 0, false, 0},
    {"l_layer_caption", kS, 500, "", "", 0, false, 0},
    {"c_launch_flag", kS, 500, "", "", 0, false, 0},
    {"vc_row_identify_field", kS, 500, "", "", 0, false, 0},
};

// The columns with a footer: summed in their picture, or a text the pane writes.
struct TPaneFooter {
    const char* field;
    TFooterValueType type;
};
inline constexpr TPaneFooter kFooters[] = {
    {"l_entrust_amount", TFooterValueType::fvtSum},        {"l_busin_amount", TFooterValueType::fvtSum},
    {"en_entrust_balance", TFooterValueType::fvtSum},      {"L_BUSIN_TIMES", TFooterValueType::fvtStaticText},
    {"EN_BUSIN_BALANCE", TFooterValueType::fvtStaticText}, {"en_zybzj", TFooterValueType::fvtStaticText},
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
