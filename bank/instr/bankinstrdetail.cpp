// The detail pages of "指令管理": the current instruction's fields, securities, bank deals with
// their pledged bonds, off-exchange executions and deals, risk results, pledged bonds, flow and
// approval steps. Each refresh decides from the current row which pages show and reopens the
// datasets of the shown ones.
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/bankinstrmgnt.h"
#include "bank/instr/instrlistcolumns.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/templates/templatepublic.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace bank {

namespace {

// One labelled read-only box of the panel. Row and Column count from 1 as PlaceDetail takes them,
// and Span is the number of columns covered. Name is the key under which the box is found again
// for hiding, moving and captions.
struct TDetailEdit {
    const char* Name;
    const char* Caption;
    int Row, Column, Span;
    // The list's field it shows; Plain: the stored value rather than the list's text.
    const char* Field;
    bool Plain;
};

// The panel's edits where the two-leg layout puts them; the last three start hidden.
const TDetailEdit kDetailEdits[] = {
    {"ledtDailyInstrNo", "指令序号:", 1, 1, 1, "l_daily_instruction_no", true},
    {"ledtFundName", "账户名称:", 1, 2, 1, "l_fund_id", false},
    // the list names the combination's unit
    {"ledtCombiName", "单元名称:", 1, 3, 1, "l_basecombi_id", false},
    {"ledtStockName", "证券名称:", 1, 4, 1, "vc_stock_name", false},
    {"ledtTradeRival", "交易对手:", 1, 5, 1, "l_trade_rival_no", false},
    {"ledtInstrPrice", "指令价格:", 2, 1, 1, "en_price1", false},
    {"ledtInstrAmount", "指令数量:", 2, 2, 1, "l_amount", false},
    {"ledtDealAmount", "成交数量:", 2, 3, 1, "L_TOTAL_DEAL_AMOUNT", false},
    {"ledtDealAvgPrice", "成交均价:", 2, 4, 1, "en_avg_price", false},
    {"ledtHGDays", "回购天数:", 2, 5, 1, "l_hg_days", true},
    {"ledtDirectTime", "下达时间:", 3, 1, 1, "l_direct_time", false},
    {"ledtDirectDate", "下达日期:", 3, 2, 1, "l_direct_date", false},
    {"ledtDirectOperator", "下 达 人:", 3, 3, 1, "l_direct_operator", false},
    {"ledtExecuteOperator", "执 行 人:", 3, 4, 1, "l_operator_no", false},
    {"lbledtbegindate", "开始日期:", 3, 5, 1, "l_begin_date", false},
    {"ledtFirstSettleType", "首次结算方式:", 4, 1, 1, "c_first_settle_type", false},
    {"ledtSecondSettleType", "到期结算方式:", 4, 2, 1, "c_second_settle_type", false},
    {"ledtFirstSettleDate", "首次交割日:", 4, 3, 1, "l_first_settle_date", false},
    {"ledtSecondSettleDate", "到期交割日:", 4, 4, 1, "l_second_settle_date", false},
    {"lbledtEndDate", "结束日期:", 4, 5, 1, "l_end_date", false},
    {"ledtInstrStatus", "指令状态:", 5, 1, 1, "c_instruction_status", false},
    {"ledtDealStatus", "成交状态:", 5, 2, 1, "c_deal_execute_status", false},
    {"ledtCancelOperator", "撤 销 人:", 5, 3, 1, "l_cancel_operator", false},
    {"ledtSummary", "指令备注:", 5, 4, 2, "vc_summary", true},
    {"ledtCancelTime", "撤销时间:", 6, 1, 1, "l_cancel_time", false},
    {"ledtCancelReason", "撤销原因:", 6, 2, 2, "vc_cancel_reason", true},
    {"ledtModifyOperator", "修 改 人:", 7, 1, 1, "l_modify_operator", false},
    {"ledtModifyReason", "修改原因:", 7, 2, 2, "vc_modify_reason", true},
    {"ledtModifyTime", "修改时间:", 7, 4, 1, "l_modify_time", false},
};

// The detail grids' columns in their statements' order: titles, figures' pictures (a footer
// sums a column in its picture) and dictionaries; the grids' own texts are OwnText's.
const TDataGridColumn kStockColumns[] = {
    {.field = "c_entrust_execute_status", .title = "委托状态"},
    {.field = "c_deal_execute_status", .title = "成交状态"},
    {.field = "vc_inter_code", .title = "证券内码"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_basecombi_id", .title = "组合名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "c_price_type", .title = "价格类型"},
    {.field = "c_busin_class", .title = "业务类别"},
    {.field = "en_price1", .title = "指令价格", .format = "#,##0.0000"},
    {.field = "l_amount", .title = "指令数量", .format = "###,##0"},
    {.field = "en_balance", .title = "指令金额", .format = "#,##0.00"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "c_first_settle_type", .title = "首次结算方式"},
    {.field = "c_second_settle_type", .title = "到期结算方式"},
    {.field = "l_first_settle_date", .title = "首次交割日"},
    {.field = "l_second_settle_date", .title = "到期交割日"},
    {.field = "l_trade_rival_no", .title = "交易对手"},
    {.field = "l_settle_speed", .title = "清算速度"},
    {.field = "l_total_entrust_amount", .title = "委托数量"},
    {.field = "en_totalentrust_balance", .title = "委托金额"},
    {.field = "l_total_deal_amount", .title = "成交数量", .format = "###,##0"},
    {.field = "en_totaldeal_balance", .title = "成交金额", .format = "#,##0.00"},
    {.field = "undoentrustamount", .title = "未委托数量"},
    {.field = "undodealamount", .title = "未成交量", .format = "###,##0"},
    {.field = "c_exceed_flag", .title = "巨额赎回"},
    {.field = "c_fund_bonus_type", .title = "分红方式", .dictionary = 40356},
    {.field = "en_avg_price", .title = "成交均价", .format = "#,##0.0000"},
    {.field = "vc_currency_no", .title = "币种"},
    {.field = "c_market_no", .title = "交易市场"},
    {.field = "l_asset_id", .title = "单元名称"},
};

// The statement of RefreshInstrDeal supplies some values already scaled: en_balance is the stored
// balance divided by 100 and cut to a whole number, and it stands under a quantity title.
// RefreshDetailPages then shows or hides some of the columns by the direction of the instruction.
const TDataGridColumn kDealColumns[] = {
    {.field = "vc_deal_no", .title = "成交编号"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "vc_currency_no", .title = "币种"},
    {.field = "vc_inter_code", .title = "证券内码"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "en_balance", .title = "成交数量", .format = "###,##0"},
    {.field = "en_rate", .title = "回购利率(%)", .format = "#,##0.0000"},
    {.field = "en_first_settle_interest", .title = "应计利息"},
    {.field = "en_first_net_price", .title = "净价价格", .format = "#,##0.0000"},
    {.field = "en_first_full_price", .title = "全价价格", .format = "#,##0.0000"},
    {.field = "en_first_clear_balance", .title = "成交金额", .format = "###,##0.00"},
    {.field = "en_first_mature_yield", .title = "到期收益率"},
    {.field = "en_second_clear_balance", .title = "到期清算额", .format = "###,##0.00"},
    {.field = "en_second_mature_yield", .title = "到期收益率(%)", .format = "#,##0.0000"},
    {.field = "l_first_settle_date", .title = "首次交割日"},
    {.field = "l_second_settle_date", .title = "到期交割日"},
    {.field = "l_hg_days", .title = "回购天数"},
    {.field = "l_settle_speed", .title = "清算速度"},
    {.field = "l_use_days", .title = "实际占款天数"},
    {.field = "c_first_settle_type", .title = "首次交割方式"},
    {.field = "c_second_settle_type", .title = "到期交割方式"},
    {.field = "c_status", .title = "状态"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_trade_rival_no", .title = "交易对手"},
    {.field = "en_fee", .title = "费用", .format = "#,##0.00"},
    {.field = "c_busin_class", .title = "业务类别"},
    {.field = "c_market_no", .title = "交易市场"},
};

// en_ratio arrives multiplied by 100, so a stored 0.9 reads 90.00 under the per cent title.
const TDataGridColumn kDealPledgeColumns[] = {
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_basecombi_id", .title = "组合名称"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "vc_inter_code", .title = "证券内码"},
    {.field = "vc_report_code", .title = "债券代码"},
    {.field = "vc_stock_name", .title = "债券名称"},
    {.field = "en_ratio", .title = "抵押比例(%)", .format = "#,##0.00"},
    {.field = "l_mortagage_amount", .title = "抵押数量(张)", .format = "#,##0"},
};

// The two dictionary columns are translated by number; c_layer and c_control_type get their words
// from OwnText. en_real_value and en_set_value carry no picture here; the statement of
// RefreshInstrRisk has already scaled and rounded them by the kind of control.
const TDataGridColumn kRiskColumns[] = {
    {.field = "l_serial_no", .title = "序号"},
    {.field = "c_risk_operation", .title = "触警操作", .dictionary = 11006},
    {.field = "vc_inter_code", .title = "证券内码"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "vc_risk_name", .title = "风控类型"},
    {.field = "vc_summary", .title = "风控说明"},
    {.field = "vc_currency_no", .title = "币种"},
    {.field = "l_date", .title = "触发日期"},
    {.field = "l_time", .title = "时间"},
    {.field = "c_compare_direction", .title = "比较方向", .dictionary = 11009},
    {.field = "en_real_value", .title = "实际值"},
    {.field = "en_set_value", .title = "设置值"},
    {.field = "vc_layer_name", .title = "层次名称"},
    {.field = "c_layer", .title = "控制层次"},
    {.field = "c_control_type", .title = "控制方式"},
};

// vc_code and vc_code_name both carry the internal code of the security. OwnText turns the first
// into the report code and SharedText the second into the name, so both functions rely on these
// aliases. Some entries have a field but no title.
const TDataGridColumn kOutDealColumns[] = {
    {.field = "l_confirm_date", .title = "成交日期"},
    {.field = "l_time", .title = "成交时间"},
    {.field = "l_confirm_no", .title = "成交确认号"},
    {.field = "l_execconfirm_no", .title = "执行编号"},
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_basecombi_id", .title = "组合名称"},
    {.field = "c_busin_class", .title = "业务类别"},
    {.field = "vc_code", .title = "证券代码"},
    {.field = "vc_code_name", .title = "证券名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "vc_in_intercode"},
    {.field = "vc_inter_name"},
    {.field = "en_balance", .title = "金额", .format = "#,##0.00"},
    {.field = "en_cbalance", .title = "确认金额"},
    {.field = "en_amount", .title = "数量", .format = "#,##0"},
    {.field = "en_price", .title = "价格"},
    {.field = "en_fee", .title = "手续费用", .format = "#,##0.00"},
    {.field = "en_fee_ratio"},
    {.field = "en_interest", .title = "利息"},
    {.field = "vc_attached_warrant_code"},
    {.field = "vc_attached_warrant_name"},
    {.field = "en_warrant_amount"},
    {.field = "l_warrant_combi"},
    {.field = "c_exceed_flag", .title = "巨额赎回"},
    {.field = "l_rival_id"},
    {.field = "c_settle_type", .title = "结算方式", .dictionary = 40334},
    {.field = "c_fee_deal_type"},
    {.field = "vc_stockholder_id"},
    {.field = "vc_seat_id"},
    {.field = "l_busin_flag", .title = "业务类别"},
    {.field = "c_status", .title = "状态"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_in_combi_id"},
    {.field = "c_invest_type", .title = "转入投资类型"},
    {.field = "vc_in_stockholder_id"},
    {.field = "vc_in_seat_id"},
};

const TDataGridColumn kOutEntrustColumns[] = {
    {.field = "l_confirm_date", .title = "成交日期"},
    {.field = "l_time", .title = "时间"},
    {.field = "l_confirm_no", .title = "执行确认号"},
    {.field = "l_execconfirm_no", .title = "执行编号"},
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_basecombi_id", .title = "组合名称"},
    {.field = "vc_code", .title = "证券代码"},
    {.field = "vc_code_name", .title = "证券名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "en_balance", .title = "金额", .format = "#,##0.00"},
    {.field = "en_cbalance", .title = "确认金额"},
    {.field = "en_amount", .title = "数量", .format = "#,##0.00"},
    {.field = "en_price", .title = "价格", .format = "#,##0.0000"},
    {.field = "en_fee", .title = "费用", .format = "#,##0.00"},
    {.field = "en_fee_ratio"},
    {.field = "en_interest", .title = "利息"},
    {.field = "vc_attached_warrant_code"},
    {.field = "vc_attached_warrant_name"},
    {.field = "en_warrant_amount"},
    {.field = "l_warrant_combi"},
    {.field = "c_exceed_flag", .title = "巨额赎回标志"},
    {.field = "l_rival_id"},
    {.field = "c_settle_type"},
    {.field = "c_fee_deal_type", .title = "手续费处理方式"},
    {.field = "vc_stockholder_id", .title = "股东"},
    {.field = "vc_seat_id", .title = "席位"},
    {.field = "l_busin_flag", .title = "业务类别"},
    {.field = "c_status", .title = "状态"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_in_combi_id"},
    {.field = "vc_in_stockholder_id"},
    {.field = "vc_in_seat_id"},
};

const TDataGridColumn kPledgeColumns[] = {
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_basecombi_id", .title = "组合名称"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "vc_inter_code", .title = "证券内码"},
    {.field = "vc_report_code", .title = "债券代码"},
    {.field = "vc_stock_name", .title = "债券名称"},
    {.field = "en_ratio", .title = "抵押比例(%)", .format = "#,##0.00"},
    {.field = "l_mortagage_amount", .title = "抵押数量(张)", .format = "#,##0"},
    {.field = "c_trustee", .title = "托管机构", .dictionary = 10075},
};

const TDataGridColumn kFlowColumns[] = {
    {.field = "l_date", .title = "操作日期"},
    {.field = "l_serial_no", .title = "指令流程号"},
    {.field = "l_time", .title = "操作时间"},
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "l_index_daily_modify", .title = "指令修改次序"},
    {.field = "l_instruction_no", .title = "预置指令序号"},
    {.field = "l_index_modify_instruction", .title = "预置指令修改次序"},
    {.field = "l_instruction_flag", .title = "业务说明", .dictionary = 40397},
    {.field = "l_transact_operator", .title = "处理人"},
    {.field = "l_operator_no", .title = "交易员"},
    {.field = "vc_refuse_reason", .title = "操作原因"},
};

// Two columns show something other than the plain value of their field. c_unit is c_control_type
// selected a second time and becomes a unit, and en_approve_lower shows the whole interval, with
// the upper bound read from en_approve_upper in the same row. Dropping either field from the
// statement of RefreshApproveFlow would break those texts.
const TDataGridColumn kApproveColumns[] = {
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "c_control_type", .title = "控制类型", .dictionary = 60135},
    {.field = "c_control_direction", .title = "控制方向"},
    {.field = "en_real_value", .title = "实际值"},
    {.field = "c_unit", .title = "单位"},
    {.field = "l_order", .title = "审批顺序"},
    {.field = "vc_approve_flow_name", .title = "审批步骤名称"},
    {.field = "vc_workgroup_name", .title = "审批组"},
    {.field = "en_approve_lower", .title = "审批区间"},
    {.field = "en_approve_upper", .title = "审批上限"},
    {.field = "c_approve_result", .title = "审批状态"},
    {.field = "l_approve_operator", .title = "审批人"},
    {.field = "l_approve_date", .title = "审批日期"},
    {.field = "l_approve_time", .title = "审批时间"},
    {.field = "l_serial_no", .title = "序号"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_time", .title = "时间"},
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "l_index_daily_modify", .title = "修改序号"},
    {.field = "vc_approve_postil", .title = "审批批注"},
};
// A bound of the approval interval by the control type: "1" in 万元, "2" in per cent.
QString ApproveBound(double Value, const QString& ControlType)
{
    // The open ends are tested before scaling, since the limits are in the stored unit. Within
    // them 50000000 under type "1" becomes 5000 with four decimals, and 0.05 under type "2"
    // becomes 5 with two. For another type a bound within the limits gives an empty text.
    if (FloatGreater(Value, 9999999990000.0))
        return QStringLiteral("+∞");
    if (FloatLess(Value, -9999999990000.0))
        return QStringLiteral("-∞");
    if (ControlType == QLatin1String("1"))
        return GroupedNumber(Value / 10000, 4);
    if (ControlType == QLatin1String("2"))
        return GroupedNumber(Value * 100, 2);
    return QString();
}

// Looks the flag up in the BusinFlag store and falls back to the flag itself when the store is
// absent or no name comes back, so a code without a name still shows in the grid.
QString BusinFlagName(const QString& Flag)
{
    QString name;
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    if (flags.get() && !Flag.isEmpty())
        flags->GetBusinFlagName(Flag.toInt(), name);
    return name.isEmpty() ? Flag : name;
}

// The detail grids, each with its own texts of some fields before the shared ones.
enum class TDetailGrid { Stocks, Deal, DealPledges, Risk, OutDeal, OutEntrust, Pledges, Flow, Approve };

// A grid's own text of a field (upper case), the value trimmed; nullopt: the shared text.
std::optional<QString> OwnText(TDetailGrid Grid, const TDataGridModel& Model, int Row, const QString& F, const QString& V)
{
    using G = TDetailGrid;
    // Pairs of grids that treat a field alike: the two pledge tables and the two confirmation
    // tables.
    const bool pledges = Grid == G::DealPledges || Grid == G::Pledges;
    const bool confirms = Grid == G::OutDeal || Grid == G::OutEntrust;
    // An instruction of several accounts or investment types.
    if (IsField(F, "L_FUND_ID") && (Grid == G::Stocks || pledges || Grid == G::Approve) && V == QLatin1String("-1"))
        return QStringLiteral("混合");
    // For investment types the mark of a mixed instruction is 0, while for accounts above it is
    // -1. Another value falls through to SharedText and its dictionary name.
    if (IsField(F, "C_INVEST_TYPE") && (Grid == G::Stocks || Grid == G::Deal || pledges) && V == QLatin1String("0"))
        return QStringLiteral("混合");
    if (IsField(F, "C_EXCEED_FLAG") && (Grid == G::Stocks || confirms))
        return V == QLatin1String("1")   ? QStringLiteral("撤销")
               : V == QLatin1String("2") ? QStringLiteral("顺延")
                                         : QStringLiteral("无");
    if (IsField(F, "L_TIME") && (confirms || Grid == G::Flow))
        return FormatIntTimeText(V);
    // The value is the internal code under the alias vc_code, so it is converted before it is
    // shown.
    if (IsField(F, "VC_CODE") && confirms)
        return V.isEmpty() ? QString() : StockReportCode(V);
    if (IsField(F, "L_BUSIN_FLAG") && confirms)
        return BusinFlagName(V);
    // C_STATUS has different meanings by grid: 1 is 正常 for off-exchange deals but 未匹配 for bank
    // deals and executions, which the next test covers. A status must therefore be read together
    // with its grid.
    if (IsField(F, "C_STATUS") && Grid == G::OutDeal)
        return V == QLatin1String("1")   ? QStringLiteral("正常")
               : V == QLatin1String("2") ? QStringLiteral("已回溯")
                                         : QString();
    if (IsField(F, "C_STATUS") && (Grid == G::Deal || Grid == G::OutEntrust))
        return V == QLatin1String("1")   ? QStringLiteral("未匹配")
               : V == QLatin1String("2") ? QStringLiteral("已匹配未处理")
               : V == QLatin1String("3") ? QStringLiteral("已处理")
                                         : QStringLiteral("未知状态");
    // Bank deals need their own texts for settlement speed and first settlement type, taken before
    // SharedText would pass both to InstrListText. The order of the speed tests matters: a
    // negative speed is mixed whatever the class, then class A has none, and otherwise a stored 1
    // reads T+1.
    if (Grid == G::Deal) {
        if (IsField(F, "L_SETTLE_SPEED")) {
            if (NumberOf(V) < 0)
                return QStringLiteral("混合");
            if (Model.Raw(Row, QLatin1StringView("c_busin_class")).trimmed() == QLatin1String("A"))
                return QStringLiteral("N/A");
            return QStringLiteral("T+") + V;
        }
        if (IsField(F, "C_FIRST_SETTLE_TYPE")) {
            // The signs - and ! stand for mixed and not applicable and are handled before the
            // dictionary, which is asked for the other codes.
            if (V == QLatin1String("-"))
                return QStringLiteral("混合");
            if (V == QLatin1String("!"))
                return QStringLiteral("N/A");
            return V.isEmpty() ? QString() : DictionaryName(40334, V, TNameFallback::Code);
        }
    }
    if (Grid == G::Risk) {
        if (IsField(F, "C_CONTROL_TYPE"))
            return V == QLatin1String("1")   ? QStringLiteral("按证券控制")
                   : V == QLatin1String("2") ? QStringLiteral("按证券类别控制")
                   : V == QLatin1String("3") ? QStringLiteral("按维度控制")
                   : V == QLatin1String("4") ? QStringLiteral("股票池类别")
                                             : QString();
        if (IsField(F, "C_LAYER"))
            return V == QLatin1String("1")   ? QStringLiteral("账户")
                   : V == QLatin1String("2") ? QStringLiteral("单元")
                                             : QString();
    }
    // From here on the approval grid is the last one left. The other grids leave with nullopt, so
    // that SharedText gets the field.
    if (Grid != G::Approve)
        return std::nullopt;
    if (IsField(F, "L_APPROVE_DATE"))
        return V.isEmpty() || V == QLatin1String("0") ? QString() : IntDateText(V);
    if (IsField(F, "L_APPROVE_TIME"))
        return V.isEmpty() || V == QLatin1String("0") ? QString() : FormatIntTimeText(V);
    if (IsField(F, "C_APPROVE_RESULT"))
        return V == QLatin1String("3")   ? QStringLiteral("审批通过")
               : V == QLatin1String("4") ? QStringLiteral("审批拒绝")
                                         : QStringLiteral("未审批");
    // The approval step's figures by its control type: "1" in 万元, "2" in per cent.
    const bool direction = IsField(F, "C_CONTROL_DIRECTION"), value = IsField(F, "EN_REAL_VALUE"),
               unit = IsField(F, "C_UNIT"), interval = IsField(F, "EN_APPROVE_LOWER");
    if (!direction && !value && !unit && !interval)
        return std::nullopt;
    // The control type of the same row decides how the figures read. Raw is used because the tests
    // compare stored codes, while the grid itself shows a dictionary name for this field.
    const QString control = Model.Raw(Row, QLatin1StringView("c_control_type")).trimmed();
    if (direction)
        return control == QLatin1String("0") || V.isEmpty() ? QString() : DictionaryName(11009, V, TNameFallback::Code);
    // 123456 under type "1" becomes 12.3456, and 0.05 under type "2" becomes 5, both with four
    // decimals. The unit itself is not added, as the c_unit column beside it shows it.
    if (value) {
        if (control == QLatin1String("1"))
            return GroupedNumber(NumberOf(V) / 10000, 4);
        if (control == QLatin1String("2"))
            return GroupedNumber(NumberOf(V) * 100, 4);
        return QString();
    }
    if (unit)
        return control == QLatin1String("1")   ? QStringLiteral("万元")
               : control == QLatin1String("2") ? QStringLiteral("%")
                                               : QString();
    if (control == QLatin1String("0"))
        return QString();
    // The lower bound is included and the upper one not, as the brackets show. With type "1", a
    // lower value of 10000000 and an upper one above the limit in ApproveBound, the text runs from
    // 1000 to +∞.
    return QStringLiteral("[") + ApproveBound(NumberOf(V), control) + QStringLiteral(", ") +
           ApproveBound(NumberOf(Model.Raw(Row, QLatin1StringView("en_approve_upper"))), control) + QStringLiteral(")");
}

// The texts the detail grids share of their codes and keys: names from the reference cache, dates.
std::optional<QString> SharedText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value)
{
    // Called by the models after OwnText has declined a field, so it holds what several grids have
    // in common. nullopt hands the field back to the model. The name is raised to upper case once,
    // which lets statements and tables spell fields in lower case.
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (f == QLatin1String("C_ENTRUST_EXECUTE_STATUS") || f == QLatin1String("C_DEAL_EXECUTE_STATUS"))
        return v.isEmpty() ? QString() : DictionaryName(40311, v, TNameFallback::Code);
    if (f == QLatin1String("C_INVEST_TYPE"))
        return v.isEmpty() ? QString() : DictionaryName(40351, v, TNameFallback::Code);
    if (f == QLatin1String("C_FIRST_SETTLE_TYPE") || f == QLatin1String("C_SECOND_SETTLE_TYPE") ||
        f == QLatin1String("L_SETTLE_SPEED") || f == QLatin1String("L_SECOND_SETTLE_DATE") ||
        f == QLatin1String("C_MARKET_NO") || f == QLatin1String("VC_CURRENCY_NO"))
        return InstrListText(Model, Row, Field, Value);
    if (f == QLatin1String("L_FUND_ID"))
        return FundName(v, TNameFallback::Empty);
    if (f == QLatin1String("L_BASECOMBI_ID") || f == QLatin1String("L_IN_COMBI_ID"))
        return CombiAssetName(v, TNameFallback::Empty);
    if (f == QLatin1String("VC_CODE_NAME") || f == QLatin1String("VC_INTER_NAME"))
        return StockName(v, TNameFallback::Empty);
    // The name of a direction depends on the market, so the market of the same row is read as
    // well.
    if (f == QLatin1String("C_ENTRUST_DIRECTION"))
        return DirectionName(Model.Raw(Row, QStringLiteral("c_market_no")), v, TNameFallback::Empty);
    if (f == QLatin1String("L_TRADE_RIVAL_NO") || f == QLatin1String("L_RIVAL_ID"))
        return RivalCaption(v);
    if (f == QLatin1String("L_DATE") || f == QLatin1String("L_CONFIRM_DATE") || f == QLatin1String("L_FIRST_SETTLE_DATE") ||
        f == QLatin1String("L_SECOND_SETTLE_DATE") || f == QLatin1String("L_APPROVE_DATE"))
        return IntDateText(v);
    if (f == QLatin1String("L_OPERATOR_NO") || f == QLatin1String("L_TRANSACT_OPERATOR") ||
        f == QLatin1String("L_APPROVE_OPERATOR"))
        return v.isEmpty() ? QString() : OperatorName(v, TNameFallback::Code);
    return std::nullopt;
}

// Picks the table list of a statement: the first for today's data, the second when the window
// shows history. Both lists must define the same aliases, because the rest of the statement is
// shared.
QString Tables(bool History, const char* Today, const char* Earlier)
{
    return QString::fromUtf8(History ? Earlier : Today);
}

}  // namespace

// Builds the panel of boxes, then the tabs, then a query, model and grid for each added tab, two
// for the bank deals. Nothing is opened here; RefreshDetailPages does that later through
// OpenDetail. The signals of the deal grid are connected last, when the objects they use exist.
void TfrmBankInstrMgntQuery::SetUpDetailPages()
{
    pnlInstrDetail = new QWidget(tsInstrDetail);
    pnlInstrDetail->setObjectName(QStringLiteral("pnlInstrDetail"));
    auto* l = new QVBoxLayout(tsInstrDetail);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pnlInstrDetail);
    detailGrid_ = new QGridLayout(pnlInstrDetail);
    detailGrid_->setContentsMargins(4, 4, 4, 4);
    detailGrid_->setVerticalSpacing(2);
    for (const TDetailEdit& d : kDetailEdits) {
        // Label and box share one cell widget, so hiding or moving a box takes its caption along.
        // The cell is registered under the box's name before PlaceDetail runs, as PlaceDetail
        // looks it up there and does nothing for an unknown name.
        auto* cell = new QWidget(pnlInstrDetail);
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QString::fromUtf8(d.Caption), cell);
        label->setObjectName(QLatin1String(d.Name) + QStringLiteral("Label"));
        auto* edit = new QLineEdit(cell);
        edit->setObjectName(QLatin1String(d.Name));
        edit->setReadOnly(true);
        row->addWidget(label);
        row->addWidget(edit, 1);
        detailCells_.insert(QLatin1String(d.Name), cell);
        PlaceDetail(QLatin1String(d.Name), d.Row, d.Column, d.Span);
        if (d.Row == 7)
            cell->hide();
    }
    // The boxes take layout rows 0 to 6, so the stretch goes to an empty row beneath them and
    // keeps them together at the top.
    detailGrid_->setRowStretch(8, 1);

    const auto page = [&](const char* Caption, const char* Name) {
        return pgcDetail->AddPage(QString::fromUtf8(Caption), QLatin1String(Name));
    };
    // Two of these tabs carry the same caption, 指令成交: tsInstrDeal for bank deals and tsOutReal for
    // off-exchange ones. ShowDetailPages hides one of the two for classes 2, D and A.
    tsInstrStock = page("指令证券", "tsInstrStock");
    tbsOutEntrust = page("指令执行", "tbsOutEntrust");
    tsInstrDeal = page("指令成交", "tsInstrDeal");
    tsOutReal = page("指令成交", "tsOutReal");
    tsInstrRisk = page("触犯风控", "tsInstrRisk");
    tsInstrMortagage = page("抵押债券", "tsInstrMortagage");
    tsInstrFlow = page("指令流程", "tsInstrFlow");
    tsApproveFlow = page("流程审批", "tsApproveFlow");

    // Read-only grids of whole rows sorted by their titles, on their tables; a field a statement
    // brings beyond its table shows by the desks' caption.
    const auto grid = [this](QWidget* Parent, const char* QueryName, const char* GridName, TKWQuery*& Query,
                             TDetailGrid Kind, std::span<const TDataGridColumn> Columns, const char* Counted = nullptr,
                             std::initializer_list<const char*> Summed = {}) {
        // Makes the query, the model that turns its values into text, and the view. Query is a
        // reference to the window's member, so the member is set by this call, and the window owns
        // query and model through the parent argument.
        Query = new TKWQuery(this);
        Query->setObjectName(QLatin1String(QueryName));
        auto* model = new TDataGridModel(Query, this);
        // Texts are tried in two steps: OwnText sees the trimmed value first, and what it declines
        // goes to SharedText with the value untouched. An empty QString is an answer too and ends
        // the search; nullopt alone passes the field on.
        model->Text = [model, Kind](int Row, const QString& Field, const QString& Value) {
            const QString v = Value.trimmed();
            if (std::optional<QString> own = OwnText(Kind, *model, Row, Field, v))
                return own;
            return SharedText(*model, Row, Field, Value);
        };
        QTableView* g = MakeDataGrid(Parent, QString::fromLatin1(GridName),
                                     {.model = model,
                                      .selection = QAbstractItemView::SingleSelection,
                                      .rowHeader = true,
                                      .rowHeight = 20,
                                      .fill = true});
        g->setSortingEnabled(true);
        InstallColumnsShowingOthers(g, model, Columns);
        TDBGridEhFeatures* features = TDBGridEhFeatures::Of(g);
        // A footer row is set up where a count or sums are asked for. A sum takes its picture from
        // the column's entry in the table, so a field named in Summed must also stand in Columns,
        // spelled in the same case, or it gets no footer.
        if (Counted || Summed.size() > 0) {
            features->FooterRowCount = 1;
            if (Counted)
                features->SetColumnFooter(QLatin1String(Counted), {TFooterValueType::fvtCount, QStringLiteral("0条"), {}});
            for (const char* field : Summed)
                for (const TDataGridColumn& c : Columns)
                    if (qstrcmp(c.field, field) == 0)
                        features->SetColumnFooter(QLatin1String(field),
                                                  {TFooterValueType::fvtSum, QString::fromLatin1(c.format), {}});
        }
        features->ApplyFooter();
        return g;
    };
    const auto fill = [](QWidget* Page, QWidget* Content) {
        auto* l = new QVBoxLayout(Page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Content);
    };
    // The short way for a tab that holds a single grid without a footer. The stock grid passes
    // footer fields and the deal grids share a splitter, so those call grid themselves.
    const auto hosted = [&](TTabSheet* Page, const char* QueryName, const char* GridName, TKWQuery*& Query, TDetailGrid Kind,
                            std::span<const TDataGridColumn> Columns) {
        auto* host = new QWidget(Page);
        fill(Page, host);
        return grid(host, QueryName, GridName, Query, Kind, Columns);
    };
    {
        auto* host = new QWidget(tsInstrStock);
        fill(tsInstrStock, host);
        dbgdStocks = grid(host, "kwqryInstrStocks", "dbgdStocks", kwqryInstrStocks, TDetailGrid::Stocks, kStockColumns,
                          "vc_stock_name",
                          {"l_amount", "en_balance", "l_total_deal_amount", "en_totaldeal_balance", "undodealamount"});
    }
    dbgrdhOutEntrust = hosted(tbsOutEntrust, "kwqryOutEntrust", "dbgrdhOutEntrust", kwqryOutEntrust, TDetailGrid::OutEntrust,
                              kOutEntrustColumns);
    spltOutDealBottom = new QSplitter(Qt::Vertical, tsInstrDeal);
    spltOutDealBottom->setObjectName(QStringLiteral("spltOutDealBottom"));
    fill(tsInstrDeal, spltOutDealBottom);
    auto* dealHost = new QWidget(spltOutDealBottom);
    auto* pledgeHost = new QWidget(spltOutDealBottom);
    dbgdDeal = grid(dealHost, "kwqryInstrDeal", "dbgdDeal", kwqryInstrDeal, TDetailGrid::Deal, kDealColumns, nullptr,
                    {"en_balance", "en_first_clear_balance", "en_second_clear_balance"});
    dbgdDealMortagage = grid(pledgeHost, "kwqryDealMortagage", "dbgdDealMortagage", kwqryDealMortagage,
                             TDetailGrid::DealPledges, kDealPledgeColumns);
    // Hidden until dsInstrDealDataChange finds a repo deal. That method reaches this widget as the
    // parent of dbgdDealMortagage, so the grid has to stay its direct child.
    pledgeHost->hide();
    dbgrdhOutDeal = hosted(tsOutReal, "kwqryOutDeal", "dbgrdhOutDeal", kwqryOutDeal, TDetailGrid::OutDeal, kOutDealColumns);
    dbgdRisk = hosted(tsInstrRisk, "kwqryRisk", "dbgdRisk", kwqryRisk, TDetailGrid::Risk, kRiskColumns);
    dbgdMortagage = hosted(tsInstrMortagage, "kwqryMortagage", "dbgdMortagage", kwqryMortagage, TDetailGrid::Pledges,
                           kPledgeColumns);
    dbgdInstrFlow = hosted(tsInstrFlow, "kwqryInstrFlow", "dbgdInstrFlow", kwqryInstrFlow, TDetailGrid::Flow, kFlowColumns);
    dbgApproveFlow = hosted(tsApproveFlow, "kwqryApproveFlow", "dbgApproveFlow", kwqryApproveFlow, TDetailGrid::Approve,
                            kApproveColumns);
    // Both signals are needed: the first follows the operator from deal to deal, the second a
    // reopened or emptied query, where the current row need not change. The selection model
    // belongs to the view's present model, so giving dbgdDeal another model would leave the first
    // connection behind.
    connect(dbgdDeal->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { dsInstrDealDataChange(); });
    connect(kwqryInstrDeal, &TKwDataSet::DataSetChanged, this, [this] { dsInstrDealDataChange(); });
}

// Converts the 1-based place to the layout's 0-based one, so row 4, column 2 becomes cell 3, 1.
// The cell is taken out of its old place first, and the new place is noted in detailPlaces_, from
// which DetailCell answers. An unknown name is ignored.
void TfrmBankInstrMgntQuery::PlaceDetail(const QString& Name, int Row, int Column, int Span)
{
    QWidget* cell = detailCells_.value(Name);
    if (!cell)
        return;
    detailGrid_->removeWidget(cell);
    detailGrid_->addWidget(cell, Row - 1, Column - 1, 1, Span);
    detailPlaces_[Name] = {Row, Column, Span};
}

// Finds the box through its cell and gives null for a name without one, so the callers test the
// result.
QLineEdit* TfrmBankInstrMgntQuery::DetailEdit(const QString& Name) const
{
    QWidget* cell = detailCells_.value(Name);
    return cell ? cell->findChild<QLineEdit*>(Name) : nullptr;
}

QLabel* TfrmBankInstrMgntQuery::DetailLabel(const QString& Name) const
{
    QWidget* cell = detailCells_.value(Name);
    return cell ? cell->findChild<QLabel*>() : nullptr;
}

TfrmBankInstrMgntQuery::TCell TfrmBankInstrMgntQuery::DetailCell(const QString& Name) const
{
    return detailPlaces_.value(Name);
}

// The current page counts as shown even if its tab is hidden, so the page in front of the operator
// still gets its data.
bool TfrmBankInstrMgntQuery::PageShown(TTabSheet* Page) const
{
    return pgcDetail->isTabVisible(pgcDetail->indexOf(Page)) || pgcDetail->currentWidget() == Page;
}

// Without a current index the answer is row 0, so the details follow the first row until the
// operator picks one.
int TfrmBankInstrMgntQuery::CurrentRow() const
{
    const QModelIndex i = dbgdInstrInfo->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void TfrmBankInstrMgntQuery::CloseDetails()
{
    // All nine detail queries are listed by hand here and their grids in DetailGridOf; a new pair
    // has to be added to both, or its layout is not saved and its data stays open.
    for (TKWQuery* q : {kwqryInstrStocks, kwqryOutEntrust, kwqryInstrDeal, kwqryDealMortagage, kwqryOutDeal, kwqryRisk,
                        kwqryMortagage, kwqryInstrFlow, kwqryApproveFlow}) {
        // Closed, the grid loses its columns and with them the widths the operator gave them.
        if (QTableView* g = DetailGridOf(q))
            SaveDetailLayout(g);
        q->Close();
    }
}

// Finds the grid by comparing the data set behind its model with the query, so no separate map has
// to be kept. Null means that no grid shows the query, and callers test for it.
QTableView* TfrmBankInstrMgntQuery::DetailGridOf(const TKWQuery* Query) const
{
    for (QTableView* g : {dbgdStocks, dbgrdhOutEntrust, dbgdDeal, dbgdDealMortagage, dbgrdhOutDeal, dbgdRisk, dbgdMortagage,
                          dbgdInstrFlow, dbgApproveFlow}) {
        const auto* model = g ? qobject_cast<const TKwDataSetModel*>(g->model()) : nullptr;
        if (model && model->DataSet() == Query)
            return g;
    }
    return nullptr;
}

// Hides the tabs that do not apply to a class. In class "2" the pledged bonds tab is switched both
// ways, shown for directions 5 and 6 and hidden for others, because the direction can differ from
// row to row. A class other than 2, D and A leaves the tabs as they stand.
void TfrmBankInstrMgntQuery::ShowDetailPages(const QString& RowClass, const QString& Direction)
{
    const auto tab = [this](TTabSheet* Page, bool On) { pgcDetail->setTabVisible(pgcDetail->indexOf(Page), On); };
    if (RowClass == QLatin1String("2")) {
        tab(tsOutReal, false);
        tab(tbsOutEntrust, false);
        tab(tsInstrMortagage, Direction == QLatin1String("5") || Direction == QLatin1String("6"));
    } else if (RowClass == QLatin1String("D")) {
        tab(tsInstrDeal, false);
        tab(tsInstrMortagage, false);
        tab(tbsOutEntrust, false);
    } else if (RowClass == QLatin1String("A")) {
        tab(tsInstrDeal, false);
        tab(tsInstrMortagage, false);
    }
}

// The Refresh methods below open their queries through this. It closes the query, sets the history
// mode, text and bound values, logs the text and opens it, while the layout of the grid is kept or
// restored around that.
void TfrmBankInstrMgntQuery::OpenDetail(TKWQuery* Query, const QString& LogTag, const QString& Sql, const TSqlBinds& Binds)
{
    QTableView* grid = DetailGridOf(Query);
    // No header section means that the grid has no columns, at the start or after CloseDetails, so
    // the saved layout has to be put back below.
    const bool fresh = grid && grid->horizontalHeader()->count() == 0;
    {
        // One change for the grid: a reopen of the same columns keeps their widths and order.
        Query->BeginUpdate();
        // The guard ends the update when the inner block is left, also by an exception. The block
        // closes before the column count is read again, so the count sees the finished change.
        struct TEnd {
            TKWQuery* q;
            ~TEnd() { q->EndUpdate(); }
        } endUpdate{Query};
        Query->Close();
        Query->SetQueryHis(FHistory);
        SetBoundSql(*Query, Sql, Binds);
        WriteDebugLog(LogTag + Sql);
        Query->Open();
    }
    // Restored on the way from no columns to some. On a plain reopen the saved layout would
    // overwrite widths the operator has changed since. A null grid makes fresh false, so it is not
    // touched here.
    if (fresh && grid->horizontalHeader()->count() > 0)
        RestoreDetailLayout(grid);
}

// Empties the texts alone; captions, places and visibility stay as the last ShowInstrDetail left
// them.
void TfrmBankInstrMgntQuery::ClearInstrDetail()
{
    for (const TDetailEdit& d : kDetailEdits)
        if (QLineEdit* e = DetailEdit(QLatin1String(d.Name)))
            e->clear();
}

// Works in three passes on the current row: fill the boxes from the list's fields, blank those
// with nothing to tell, then arrange the panel by direction and class. The arranging works on top
// of whatever the previous row left, so a branch has to set back what another has moved.
void TfrmBankInstrMgntQuery::ShowInstrDetail()
{
    const int row = CurrentRow();
    for (const TDetailEdit& d : kDetailEdits) {
        QLineEdit* e = DetailEdit(QLatin1String(d.Name));
        const TKwField* f = kwqryInstrInfo->FindField(QLatin1String(d.Field));
        if (!e)
            continue;
        // A field of the table may be absent from the list's data; its box is cleared so that it
        // does not keep the previous row's text.
        if (!f) {
            e->clear();
            continue;
        }
        // Plain boxes take the stored value from RowText. The others take the display text of the
        // list's model, with the field's index as column, so names, dates and figures read as in
        // the list.
        e->setText(d.Plain ? RowText(row, d.Field)
                           : dsInstrInfo->data(dsInstrInfo->index(row, f->Index()), Qt::DisplayRole).toString());
    }
    // The list marks an instruction without a counterparty "N/A"; the detail leaves the box empty.
    const QString rival = RowText(row, "l_trade_rival_no");
    if (QLineEdit* e = DetailEdit(QStringLiteral("ledtTradeRival")); e && (rival.isEmpty() || rival == QLatin1String("0")))
        e->clear();
    // Nothing dealt: neither an amount nor an average price to read.
    if (QLineEdit* e = DetailEdit(QStringLiteral("ledtDealAmount"));
        e && std::abs(RowText(row, "L_TOTAL_DEAL_AMOUNT").trimmed().toDouble()) < 1e-9)
        e->clear();
    const QString direction = RowText(row, "c_entrust_direction");
    const auto show = [this](std::initializer_list<const char*> Names, bool On) {
        for (const char* n : Names)
            if (QWidget* c = detailCells_.value(QLatin1String(n)))
                c->setVisible(On);
    };
    const auto caption = [this](const char* Name, const char* Text) {
        if (QLabel* l = DetailLabel(QLatin1String(Name)))
            l->setText(QString::fromUtf8(Text));
    };
    // One settlement: the boxes of the second leg are hidden and others close up. The settlement
    // date takes the place of the hidden ledtSecondSettleType at row 4, column 2, the counterparty
    // follows in column 3, and the remark moves up to row 4, which frees row 5, column 4 for the
    // begin date.
    if (direction == QLatin1String("3") || direction == QLatin1String("4") || FBusinClass == QLatin1String("D")) {
        show({"ledtHGDays", "ledtSecondSettleType", "ledtSecondSettleDate"}, false);
        caption("ledtFirstSettleType", "结算方式:");
        caption("ledtFirstSettleDate", "交割日期:");
        PlaceDetail(QStringLiteral("ledtFirstSettleDate"), 4, 2);
        PlaceDetail(QStringLiteral("ledtTradeRival"), 4, 3);
        PlaceDetail(QStringLiteral("ledtSummary"), 4, 4, 2);
        PlaceDetail(QStringLiteral("lbledtbegindate"), 5, 4);
        PlaceDetail(QStringLiteral("lbledtEndDate"), 6, 4);
    }
    // Undoes the branch above when the current row changes from a bond trade to a repo. The five
    // places are those of kDetailEdits, so a place changed in that table, or a further box moved
    // above, has to be followed here.
    if (direction == QLatin1String("5") || direction == QLatin1String("6")) {
        show({"ledtHGDays", "ledtSecondSettleType", "ledtSecondSettleDate"}, true);
        caption("ledtFirstSettleType", "首次结算方式:");
        caption("ledtFirstSettleDate", "首次交割日:");
        PlaceDetail(QStringLiteral("ledtFirstSettleDate"), 4, 3);
        PlaceDetail(QStringLiteral("ledtTradeRival"), 1, 5);
        PlaceDetail(QStringLiteral("ledtSummary"), 5, 4, 2);
        PlaceDetail(QStringLiteral("lbledtbegindate"), 3, 5);
        PlaceDetail(QStringLiteral("lbledtEndDate"), 4, 5);
    }
    // Six boxes are hidden for class "A" and others fill the gaps: the begin date goes where the
    // counterparty stood, the end date where the repo days stood, the status boxes move up to row
    // 4, and the cancel time and reason go from row 6 to row 5.
    if (FBusinClass == QLatin1String("A")) {
        show({"ledtTradeRival", "ledtHGDays", "ledtSecondSettleType", "ledtSecondSettleDate", "ledtFirstSettleType",
              "ledtFirstSettleDate"},
             false);
        PlaceDetail(QStringLiteral("ledtInstrStatus"), 4, 1);
        PlaceDetail(QStringLiteral("ledtDealStatus"), 4, 2);
        PlaceDetail(QStringLiteral("ledtCancelOperator"), 4, 3);
        PlaceDetail(QStringLiteral("ledtSummary"), 4, 4, 2);
        PlaceDetail(QStringLiteral("lbledtbegindate"), 1, 5);
        PlaceDetail(QStringLiteral("lbledtEndDate"), 2, 5);
        PlaceDetail(QStringLiteral("ledtCancelTime"), 5, 1);
        PlaceDetail(QStringLiteral("ledtCancelReason"), 5, 2, 2);
    }
}

// Reads the keys of the current row, decides the tabs and then refreshes the data sets. The tabs
// have to be set before the refreshes, because PageShown is asked for the optional pages. Titles
// and column visibility are set after the query of their grid has been opened.
void TfrmBankInstrMgntQuery::RefreshDetailPages()
{
    const int row = CurrentRow();
    const QString rowClass = RowText(row, "c_busin_class");
    const QString direction = RowText(row, "c_entrust_direction");
    ShowDetailPages(rowClass, direction);
    const int n = RowText(row, "l_daily_instruction_no").toInt();
    const int m = RowText(row, "l_index_daily_modify").toInt();
    const int date = RowText(row, "l_date").toInt();
    const int directDate = RowText(row, "l_direct_date").toInt();
    ShowInstrDetail();

    RefreshInstrStocks(n, m, date);
    // The securities are opened first, and if their query is not active afterwards, the other
    // pages are left as they were.
    if (!kwqryInstrStocks->Active())
        return;
    // One settlement of a bond trade or a distribution, two of a repo; the titles follow on each
    // instruction, the table's being the repo's.
    const bool single = direction == QLatin1String("3") || direction == QLatin1String("4") || rowClass == QLatin1String("D");
    // For a direction outside these groups the two columns keep their state. Mode 0 is passed for
    // a single settlement and 1 for a repo's second leg.
    if (single || direction == QLatin1String("5") || direction == QLatin1String("6")) {
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("c_second_settle_type"), single ? 0 : 1);
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("l_second_settle_date"), single ? 0 : 1);
    }
    auto* stocks = static_cast<TKwDataSetModel*>(dbgdStocks->model());
    stocks->SetFieldTitle(QStringLiteral("c_first_settle_type"),
                          single ? QStringLiteral("结算方式") : QStringLiteral("首次结算方式"));
    stocks->SetFieldTitle(QStringLiteral("l_first_settle_date"),
                          single ? QStringLiteral("交割日期") : QStringLiteral("首次交割日"));
    if (PageShown(tsInstrDeal)) {
        RefreshInstrDeal(n, date);
        const bool bond = direction == QLatin1String("3") || direction == QLatin1String("4");
        const bool repo = direction == QLatin1String("5") || direction == QLatin1String("6");
        // Bond trades show prices, yield and quantity, repos the rate, the days and the second
        // settlement. The two lists get opposite modes: for direction 3 en_rate gets 0 and
        // en_balance 1, for direction 5 the reverse.
        if (bond || repo) {
            const auto mode = [this](std::initializer_list<const char*> Fields, int Mode) {
                for (const char* f : Fields)
                    SetFieldDisplayMode(dbgdDeal, QLatin1String(f), Mode);
            };
            mode({"en_first_net_price", "en_first_full_price", "en_second_mature_yield", "en_balance"}, bond ? 1 : 0);
            mode({"en_rate", "l_hg_days", "l_use_days", "c_second_settle_type", "l_second_settle_date",
                  "en_second_clear_balance"},
                 bond ? 0 : 1);
        }
        auto* deals = static_cast<TKwDataSetModel*>(dbgdDeal->model());
        deals->SetFieldTitle(QStringLiteral("c_first_settle_type"),
                             bond ? QStringLiteral("交割方式") : QStringLiteral("首次交割方式"));
        deals->SetFieldTitle(QStringLiteral("l_first_settle_date"),
                             bond ? QStringLiteral("交割日期") : QStringLiteral("首次交割日"));
    }
    // Refreshed whether or not its tab shows. For modify index 1 the date is the one the
    // instruction was given on, for other versions the row's own date.
    RefreshInstrRisk(n, m, m == 1 ? directDate : date);
    if (PageShown(tsOutReal))
        RefreshOutDeal(n, m, rowClass, date);
    if (PageShown(tsInstrMortagage))
        RefreshInstrMortagage(n, m, date);
    if (PageShown(tsInstrFlow))
        RefreshInstrFlow(n, m, date);
    // The approval of a modified version is looked up under the modification date, that of index 1
    // under the direct date, since RefreshApproveFlow matches l_date exactly.
    if (PageShown(tsApproveFlow))
        RefreshApproveFlow(n, m, m == 1 ? directDate : RowText(row, "l_modify_date").toInt());
    if (PageShown(tbsOutEntrust))
        RefreshOutEntrust(n, m, date);
}

// When GetCompanyAccountMode() is 1 the statement leaves out the combination table and gives -1 as
// the unit. Otherwise it joins tcombi to find the unit of the combination. Both forms bring the
// same columns, so the grid does not change.
void TfrmBankInstrMgntQuery::RefreshInstrStocks(int N, int M, int Date)
{
    const bool units = GetCompanyAccountMode() != 1;
    // Totals are the earlier figure plus today's: an amount of 1000 with 300 dealt before and 200
    // today leaves an undodealamount of 500. The average price is balance over amount, so 1020000
    // for 10000 gives 102; for directions 5 and 6 it is 100 as soon as something is dealt, and 0
    // before. The amount is tested against 0 first, which avoids a division by zero. The first
    // arg() call fills %1 to %3, the second %4.
    const QString sql =
        QStringLiteral(
            "select a.c_entrust_execute_status, a.c_deal_execute_status, a.vc_inter_code, b.vc_report_code,"
            " b.vc_stock_name, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction, a.c_price_type, a.c_busin_class,"
            " a.en_price1, a.l_amount, a.en_balance, a.c_invest_type, a.c_first_settle_type, a.c_second_settle_type,"
            " a.l_first_settle_date, a.l_second_settle_date, a.l_trade_rival_no, a.l_settle_speed,"
            " (a.l_total_entrust_amount + a.l_today_entrust_amount) l_total_entrust_amount,"
            " a.en_today_entrust_balance + a.en_total_entrust_balance en_totalentrust_balance,"
            " a.l_total_deal_amount + a.l_today_deal_amount l_total_deal_amount,"
            " a.en_total_deal_balance + a.en_today_deal_balance en_totaldeal_balance,"
            " a.l_amount - a.l_total_entrust_amount - a.l_today_entrust_amount undoentrustamount,"
            " a.l_amount - a.l_total_deal_amount - a.l_today_deal_amount undodealamount,"
            " a.c_exceed_flag, a.c_fund_bonus_type,"
            " case when a.c_entrust_direction in ('5', '6')"
            " then (case when a.en_total_deal_balance + a.en_today_deal_balance > 0 then 100 else 0 end)"
            " else (case when a.l_today_deal_amount + a.l_total_deal_amount > 0"
            " then (a.en_total_deal_balance + a.en_today_deal_balance) / (a.l_total_deal_amount + a.l_today_deal_amount)"
            " else 0 end) end en_avg_price,"
            " b.vc_currency_no, b.c_market_no %1 from %2%3 where a.l_date = :day and a.l_date = b.l_date"
            " and a.vc_inter_code = b.vc_inter_code and a.c_amount_balance_flag in ('0','1','2')"
            " and a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify%4 order by a.vc_inter_code")
            .arg(units ? QStringLiteral(",c.l_asset_id") : QStringLiteral(" , -1 l_asset_id"),
                 Tables(FHistory, "tinstructionstock a,tstockinfo b", "thisinstructionstock a,thisstockinfo b"),
                 units ? QStringLiteral(",tcombi c") : QString())
            .arg(units ? QStringLiteral(" and a.l_basecombi_id=c.l_combi_id") : QString());
    OpenDetail(kwqryInstrStocks, QStringLiteral("[RefreshInstrStocks]指令证券:"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
}

void TfrmBankInstrMgntQuery::RefreshInstrDeal(int N, int Date)
{
    // Every version's deals: the deal table has no modify index.
    const QString sql =
        QStringLiteral(
            "select a.vc_deal_no, a.c_invest_type, b.vc_currency_no, a.vc_inter_code, b.vc_report_code, b.vc_stock_name,"
            " a.c_entrust_direction, trunc(a.en_balance/100,0) en_balance, a.en_rate, a.en_first_settle_interest,"
            " a.en_first_net_price, a.en_first_full_price, trunc(a.en_first_clear_balance,2) en_first_clear_balance,"
            " a.en_first_mature_yield, trunc(a.en_second_clear_balance,2) en_second_clear_balance,"
            " a.en_second_mature_yield*100 en_second_mature_yield, a.l_first_settle_date, a.l_second_settle_date,"
            " a.l_hg_days, a.l_settle_speed, a.l_use_days, a.c_first_settle_type, a.c_second_settle_type, a.c_status,"
            " a.l_date, a.l_trade_rival_no, a.en_fee, a.c_busin_class, b.c_market_no from %1 where a.l_date = :day"
            " and a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code and a.l_daily_instruction_no = :no"
            " and a.c_cancel_flag = '0' and a.c_status = '3'")
            .arg(Tables(FHistory, "tbankrealdeal a,tstockinfo b", "tbankrealdeal a,thisstockinfo b"));
    OpenDetail(kwqryInstrDeal, QStringLiteral("[RefreshInstrDeal]银行间指令指令成交:"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}});
}

// Called by dsInstrDealDataChange with the number and date of a deal row, so the pledges follow
// the current deal and not the instruction.
void TfrmBankInstrMgntQuery::RefreshDealMortagage(const QString& DealNo, int Date)
{
    const QString sql = QStringLiteral(
                            "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code,"
                            " b.vc_stock_name, a.en_ratio*100 en_ratio, a.l_mortagage_amount from %1 where a.l_date = :day"
                            " and a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code and a.vc_deal_no = :deal"
                            " order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code")
                            .arg(Tables(FHistory, "tdealhgmortagage a,tstockinfo b", "tdealhgmortagage a,thisstockinfo b"));
    OpenDetail(kwqryDealMortagage, QStringLiteral("[RefreshDealMortagage]成交抵押券:"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("deal"), DealNo}});
}

// The choice of tables can differ from the window's own mode here: even when it shows today's
// data, the results may be read from the history tables. The date handed in has to be the one the
// results were logged under, as the statement matches it exactly.
void TfrmBankInstrMgntQuery::RefreshInstrRisk(int N, int M, int Date)
{
    bool history = FHistory;
    if (!history) {
        // The fund's business date decides between the day's results and the history.
        QVariant fund;
        SelectSqlValue(QStringLiteral("select l_fund_id from tinstructionstock where "
                                      "l_daily_instruction_no = :no and l_index_daily_modify = :modify"),
                       20, fund, {{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(fund.toInt());
        // The day's tables are used when the fund is known and its business date equals the date
        // asked for. A fund that is not found leads to the history.
        history = !f || f->BusinessDate != Date;
    }
    QString show;
    GetOperatorParam(QStringLiteral("Instruction_Param"), QStringLiteral("ShowTradeRisk"), QStringLiteral("0"), show);
    // With the operator parameter at 1, results tied to an entrust are shown too; otherwise the
    // statement keeps those whose entrust number is 0 or null.
    const QString entrust = show == QLatin1String("1") ? QString()
                                                       : QStringLiteral(" and nvl(a.l_entrust_serial_no,0) = 0 ");
    // A template for a scaled figure: %1 is the column, %2 the decimals. Valve type 1 divides by
    // 10000, so 1234567 with three decimals gives 123.457; type 3 multiplies by 100, so 0.1234
    // gives 12.34. The special cases K and H stand before the general branch of their type because
    // CASE takes the first match. Another valve type gives null.
    const QString value = QStringLiteral("case when (d.c_valve_type = '1') and (c.c_risk_type = 'K') then a.%1"
                                         " when d.c_valve_type = '1' then Round(a.%1 / 10000, %2)"
                                         " when (d.c_valve_type = '2') and (c.c_risk_type = 'H') then Round(a.%1, 2)"
                                         " when d.c_valve_type = '2' then Round(a.%1 / 10000, %2)"
                                         " when d.c_valve_type = '3' then Round(a.%1 * 100, %2) end");
    // The template is filled twice, for the actual value with three decimals and for the set value
    // with two. The layer name comes from a subselect chosen by layer: the fund's name for 1, the
    // unit's for 2, the fund type for 7, and an empty text otherwise.
    const QString sql =
        QStringLiteral(
            "select a.l_serial_no, a.c_warn_operation c_risk_operation, a.vc_inter_code, b.vc_report_code,"
            " b.vc_stock_name, c.vc_risk_name, d.vc_summary, b.vc_currency_no, a.l_date, a.l_time, d.c_compare_direction,"
            " %1 en_real_value, %2 en_set_value,"
            " case when d.c_layer = '1' then (select f1.vc_fund_name from tfundinfo f1 where f1.l_fund_id = a.l_layer_id)"
            " when d.c_layer = '2' then (select f2.vc_asset_name from tasset f2 where f2.l_asset_id = a.l_layer_id)"
            " when d.c_layer = '7' then (select f3.c_fund_type from tfundinfo f3 where f3.l_fund_id = a.l_layer_id)"
            " else '' end vc_layer_name, d.c_layer, d.c_control_type from %3,triskdefine c where a.l_date = :day"
            " and a.l_date = b.l_date and a.l_date = d.l_date%4 and a.vc_inter_code = b.vc_inter_code"
            " and a.l_risk_serial_no = d.l_serial_no and d.c_risk_type = c.c_risk_type"
            " and a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify")
            .arg(value.arg(QStringLiteral("en_value"), QStringLiteral("3")),
                 value.arg(QStringLiteral("en_setvalue"), QStringLiteral("2")),
                 history ? QStringLiteral(" thisratiolog a,thisstockinfo b,thisriskcontrol d ")
                         : QStringLiteral(" tratiolog a,tstockinfo b,triskcontrol d "))
            .arg(entrust);
    OpenDetail(kwqryRisk, QStringLiteral("[RefreshInstrRisk]触犯风控:"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
}

// Classes B, H, D and W read the confirmation table alone. For the others it is joined to itself,
// and a row appears when its l_execconfirm_no equals the l_confirm_no of some row, that is, when
// the execution it refers to exists. The date is compared with l_confirm_date and not with l_date.
void TfrmBankInstrMgntQuery::RefreshOutDeal(int N, int M, const QString& BusinClass, int Date)
{
    const bool own = BusinClass == QLatin1String("B") || BusinClass == QLatin1String("H") ||
                     BusinClass == QLatin1String("D") || BusinClass == QLatin1String("W");
    const QString tables = own ? Tables(FHistory, " toutconfirm a  ", " thisoutconfirm a  ")
                               : Tables(FHistory, " toutconfirm a,  toutconfirm b ", " thisoutconfirm a, thisoutconfirm b ");
    // The internal code is selected twice, as vc_code and vc_code_name, so that one column can
    // show the code and the next the name. The %2 part refers to b and must be empty when the
    // table list has no b.
    const QString sql =
        QStringLiteral(
            "select a.l_confirm_date, a.l_time, a.l_confirm_no, a.l_execconfirm_no, a.l_daily_instruction_no, a.l_fund_id,"
            " a.l_basecombi_id, a.c_busin_class, a.vc_inter_code vc_code, a.vc_inter_code vc_code_name,"
            " a.c_entrust_direction, a.vc_in_intercode, a.vc_in_intercode vc_inter_name, a.en_balance, a.en_cbalance,"
            " a.en_amount, a.en_price, a.en_fee, a.en_fee_ratio, a.en_interest, a.vc_attached_warrant_code,"
            " a.vc_attached_warrant_code vc_attached_warrant_name, a.en_warrant_amount, a.l_warrant_combi,"
            " a.c_exceed_flag, a.l_rival_id, a.c_settle_type, a.c_fee_deal_type, a.vc_stockholder_id, a.vc_seat_id,"
            " a.l_busin_flag, a.c_status, a.l_date, a.l_in_combi_id, a.c_invest_type, a.vc_in_stockholder_id,"
            " a.vc_in_seat_id from %1 where a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify"
            " and a.l_confirm_date =:day%2")
            .arg(tables)
            .arg(own ? QString() : QStringLiteral("   and a.l_execconfirm_no = b.l_confirm_no"));
    OpenDetail(kwqryOutDeal, QStringLiteral("分销指令成交[RefreshOutDeal]："), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
}

// Reads the same confirmation table as RefreshOutDeal but keeps the rows with c_busin_pro_type 1,
// without a join. Here too the date is matched against l_confirm_date.
void TfrmBankInstrMgntQuery::RefreshOutEntrust(int N, int M, int Date)
{
    const QString sql =
        QStringLiteral(
            "select a.l_confirm_date, a.l_time, a.l_confirm_no, a.l_execconfirm_no, a.l_daily_instruction_no, a.l_fund_id,"
            " a.l_basecombi_id, a.vc_inter_code vc_code, a.vc_inter_code vc_code_name, a.c_entrust_direction,"
            " a.en_balance, a.en_cbalance, a.en_amount, a.en_price, a.en_fee, a.en_fee_ratio, a.en_interest,"
            " a.vc_attached_warrant_code, a.vc_attached_warrant_code vc_attached_warrant_name, a.en_warrant_amount,"
            " a.l_warrant_combi, a.c_exceed_flag, a.l_rival_id, a.c_settle_type, a.c_fee_deal_type,"
            " a.vc_stockholder_id, a.vc_seat_id, a.l_busin_flag, a.c_status, a.l_date, a.l_in_combi_id,"
            " a.vc_in_stockholder_id, a.vc_in_seat_id from %1 where a.c_busin_pro_type = '1'"
            " and a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and a.l_confirm_date =:day")
            .arg(Tables(FHistory, "toutconfirm a  ", "thisoutconfirm a "));
    OpenDetail(kwqryOutEntrust, QStringLiteral("[RefreshOutEntrust]指令执行"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
}

// Joins pledges, securities and bond properties on date and internal code. These are inner joins,
// so a bond without a property row for that day does not appear. In history the three tables
// change together, since the dates have to match.
void TfrmBankInstrMgntQuery::RefreshInstrMortagage(int N, int M, int Date)
{
    const QString sql = QStringLiteral(
                            "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code,"
                            " b.vc_stock_name, a.en_ratio*100 en_ratio, a.l_mortagage_amount, c.c_trustee from %1"
                            " where a.l_date = :day and a.l_date = b.l_date and a.l_date = c.l_date"
                            " and a.vc_inter_code = b.vc_inter_code and a.vc_inter_code = c.vc_inter_code"
                            " and a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify"
                            " order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code")
                            .arg(Tables(FHistory, " tinstructionhgmortagage a,tstockinfo b,tbondproperty c ",
                                        " thisinstructionhgmortagage a,thisstockinfo b,thisbondproperty c "));
    OpenDetail(kwqryMortagage, QStringLiteral("抵押债券[RefreshInstrMortagage]"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
}

// For modify index 3 the steps of versions up to 3 are listed, oldest first.
void TfrmBankInstrMgntQuery::RefreshInstrFlow(int N, int M, int Date)
{
    // Every earlier version's steps too; only the history needs the date.
    const QString sql = QStringLiteral(
                            "select a.l_date, a.l_serial_no, a.l_time, a.l_daily_instruction_no, a.l_index_daily_modify,"
                            " a.l_instruction_no, a.l_index_modify_instruction, a.l_instruction_flag, a.l_transact_operator,"
                            " a.l_operator_no, a.vc_refuse_reason from %1 a where a.l_daily_instruction_no = :no"
                            " and a.l_index_daily_modify <= :modify%2 order by l_date, l_time, l_serial_no")
                            .arg(Tables(FHistory, "tinstructionflow", "thisinstructionflow"))
                            .arg(FHistory ? QStringLiteral(" and a.l_date >= :day") : QString());
    TSqlBinds values{{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}};
    // The date is bound just when the text contains :day, so that the values match the statement's
    // placeholders.
    if (FHistory)
        values.append({QStringLiteral("day"), Date});
    OpenDetail(kwqryInstrFlow, QStringLiteral("指令流程[RefreshInstrFlow]"), sql, values);
}

// Joins the approval results to the step definitions and to the workgroups. In history the results
// alone change table. c_control_type is selected again as c_unit, from which OwnText makes the
// unit text. A step whose workgroup is not found drops out through the inner join.
void TfrmBankInstrMgntQuery::RefreshApproveFlow(int N, int M, int Date)
{
    const QString sql =
        QStringLiteral(
            "select a.l_fund_id, a.c_entrust_direction, b.c_control_type, b.c_control_direction, a.en_real_value,"
            " b.c_control_type c_unit, b.l_order, b.vc_approve_flow_name, c.vc_workgroup_name, b.en_approve_lower,"
            " b.en_approve_upper, a.c_approve_result, a.l_approve_operator, a.l_approve_date, a.l_approve_time,"
            " a.l_serial_no, a.l_date, a.l_time, a.l_daily_instruction_no, a.l_index_daily_modify, a.vc_approve_postil"
            " from %1 where a.l_approve_flow_id = b.l_approve_flow_id and b.l_approve_workgroup = c.l_workgroup_id"
            " and a.c_approve_type = '2' and a.l_date = :day and a.l_daily_instruction_no = :no"
            " and a.l_index_daily_modify = :modify order by a.l_fund_id, a.c_entrust_direction, b.c_control_type, b.l_order")
            .arg(Tables(FHistory, " tinstructionapprove a, tinstructionapproveflow b, tworkgroup c",
                        " thisinstructionapprove a, tinstructionapproveflow b, tworkgroup c "));
    OpenDetail(kwqryApproveFlow, QStringLiteral("[RefreshApproveFlow]流程审批:"), sql,
               {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
}

// Runs on a change of the current deal row and on a change of the deal data, so it has to cope
// with an empty or closed query. It hides the pledges first and shows them again for a repo deal,
// so that another deal does not leave the previous one's on screen.
void TfrmBankInstrMgntQuery::dsInstrDealDataChange()
{
    if (FClosing)
        return;
    QWidget* pledges = dbgdDealMortagage->parentWidget();
    pledges->hide();
    if (!kwqryInstrDeal->Active() || kwqryInstrDeal->IsEmpty()) {
        kwqryDealMortagage->Close();
        return;
    }
    const auto* model = static_cast<const TDataGridModel*>(dbgdDeal->model());
    const QModelIndex current = dbgdDeal->currentIndex();
    // After a reopen there may be no current index yet; the first deal then stands in.
    const int row = current.isValid() ? current.row() : 0;
    const QString direction = model->Raw(row, QStringLiteral("c_entrust_direction"));
    // The blank test is needed because contains() is true for an empty string. Directions 5 and 6
    // qualify, and the class must be 2 as well.
    if (!direction.isEmpty() && QStringLiteral("5;6").contains(direction) &&
        model->Raw(row, QStringLiteral("c_busin_class")) == QLatin1String("2")) {
        pledges->show();
        RefreshDealMortagage(model->Raw(row, QStringLiteral("vc_deal_no")),
                             model->Raw(row, QStringLiteral("l_date")).toInt());
    }
}

}  // namespace bank
