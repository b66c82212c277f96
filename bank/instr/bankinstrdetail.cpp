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

// The detail grids' titles by field.
const QHash<QString, QString>& DetailTitles()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("委托状态")},
        {QStringLiteral("C_DEAL_EXECUTE_STATUS"), QStringLiteral("成交状态")},
        {QStringLiteral("VC_REPORT_CODE"), QStringLiteral("证券代码")},
        {QStringLiteral("VC_INTER_CODE"), QStringLiteral("证券内码")},
        {QStringLiteral("C_MARKET_NO"), QStringLiteral("交易市场")},
        {QStringLiteral("C_LAYER"), QStringLiteral("控制层次")},
        {QStringLiteral("VC_STOCK_NAME"), QStringLiteral("证券名称")},
        {QStringLiteral("L_FUND_ID"), QStringLiteral("账户名称")},
        {QStringLiteral("L_BASECOMBI_ID"), QStringLiteral("组合名称")},
        {QStringLiteral("L_ASSET_ID"), QStringLiteral("单元名称")},
        {QStringLiteral("C_ENTRUST_DIRECTION"), QStringLiteral("委托方向")},
        {QStringLiteral("C_PRICE_TYPE"), QStringLiteral("价格类型")},
        {QStringLiteral("EN_PRICE1"), QStringLiteral("指令价格")},
        {QStringLiteral("L_AMOUNT"), QStringLiteral("指令数量")},
        {QStringLiteral("EN_BALANCE"), QStringLiteral("指令金额")},
        {QStringLiteral("C_INVEST_TYPE"), QStringLiteral("投资类型")},
        {QStringLiteral("C_FIRST_SETTLE_TYPE"), QStringLiteral("首次结算方式")},
        {QStringLiteral("C_SECOND_SETTLE_TYPE"), QStringLiteral("到期结算方式")},
        {QStringLiteral("L_FIRST_SETTLE_DATE"), QStringLiteral("首次交割日")},
        {QStringLiteral("L_SECOND_SETTLE_DATE"), QStringLiteral("到期交割日")},
        {QStringLiteral("L_TRADE_RIVAL_NO"), QStringLiteral("交易对手")},
        {QStringLiteral("L_SETTLE_SPEED"), QStringLiteral("清算速度")},
        {QStringLiteral("L_TOTAL_ENTRUST_AMOUNT"), QStringLiteral("委托数量")},
        {QStringLiteral("EN_TOTALENTRUST_BALANCE"), QStringLiteral("委托金额")},
        {QStringLiteral("L_TOTAL_DEAL_AMOUNT"), QStringLiteral("成交数量")},
        {QStringLiteral("EN_TOTALDEAL_BALANCE"), QStringLiteral("成交金额")},
        {QStringLiteral("UNDOENTRUSTAMOUNT"), QStringLiteral("未委托数量")},
        {QStringLiteral("UNDODEALAMOUNT"), QStringLiteral("未成交数量")},
        {QStringLiteral("C_EXCEED_FLAG"), QStringLiteral("超额标志")},
        {QStringLiteral("C_FUND_BONUS_TYPE"), QStringLiteral("分红方式")},
        {QStringLiteral("EN_AVG_PRICE"), QStringLiteral("成交均价")},
        {QStringLiteral("VC_CURRENCY_NO"), QStringLiteral("币种")},
        {QStringLiteral("VC_DEAL_NO"), QStringLiteral("成交编号")},
        {QStringLiteral("EN_RATE"), QStringLiteral("回购利率")},
        {QStringLiteral("EN_FIRST_SETTLE_INTEREST"), QStringLiteral("应计利息")},
        {QStringLiteral("EN_FIRST_NET_PRICE"), QStringLiteral("净价")},
        {QStringLiteral("EN_FIRST_FULL_PRICE"), QStringLiteral("全价")},
        {QStringLiteral("EN_FIRST_CLEAR_BALANCE"), QStringLiteral("首次结算金额")},
        {QStringLiteral("EN_FIRST_MATURE_YIELD"), QStringLiteral("到期收益率")},
        {QStringLiteral("EN_SECOND_CLEAR_BALANCE"), QStringLiteral("到期结算金额")},
        {QStringLiteral("EN_SECOND_MATURE_YIELD"), QStringLiteral("到期收益率")},
        {QStringLiteral("L_HG_DAYS"), QStringLiteral("回购天数")},
        {QStringLiteral("L_USE_DAYS"), QStringLiteral("实际占款天数")},
        {QStringLiteral("C_STATUS"), QStringLiteral("状态")},
        {QStringLiteral("L_DATE"), QStringLiteral("日期")},
        {QStringLiteral("EN_FEE"), QStringLiteral("费用")},
        {QStringLiteral("C_BUSIN_CLASS"), QStringLiteral("业务类别")},
        {QStringLiteral("EN_RATIO"), QStringLiteral("折算比例(%)")},
        {QStringLiteral("L_MORTAGAGE_AMOUNT"), QStringLiteral("质押数量")},
        {QStringLiteral("C_TRUSTEE"), QStringLiteral("托管机构")},
        {QStringLiteral("C_RISK_OPERATION"), QStringLiteral("触警操作")},
        {QStringLiteral("VC_RISK_NAME"), QStringLiteral("风控类型")},
        {QStringLiteral("VC_SUMMARY"), QStringLiteral("风控说明")},
        {QStringLiteral("L_TIME"), QStringLiteral("时间")},
        {QStringLiteral("C_COMPARE_DIRECTION"), QStringLiteral("比较方向")},
        {QStringLiteral("EN_REAL_VALUE"), QStringLiteral("实际值")},
        {QStringLiteral("EN_SET_VALUE"), QStringLiteral("设置值")},
        {QStringLiteral("VC_LAYER_NAME"), QStringLiteral("控制层次")},
        {QStringLiteral("C_CONTROL_TYPE"), QStringLiteral("控制类型")},
        {QStringLiteral("L_CONFIRM_DATE"), QStringLiteral("确认日期")},
        {QStringLiteral("L_CONFIRM_NO"), QStringLiteral("确认编号")},
        {QStringLiteral("L_EXECCONFIRM_NO"), QStringLiteral("执行编号")},
        {QStringLiteral("VC_CODE_NAME"), QStringLiteral("证券名称")},
        {QStringLiteral("EN_CBALANCE"), QStringLiteral("确认金额")},
        {QStringLiteral("EN_AMOUNT"), QStringLiteral("数量")},
        {QStringLiteral("EN_PRICE"), QStringLiteral("价格")},
        {QStringLiteral("EN_INTEREST"), QStringLiteral("利息")},
        {QStringLiteral("L_SERIAL_NO"), QStringLiteral("序号")},
        {QStringLiteral("L_DAILY_INSTRUCTION_NO"), QStringLiteral("指令序号")},
        {QStringLiteral("L_INDEX_DAILY_MODIFY"), QStringLiteral("修改序号")},
        {QStringLiteral("L_INSTRUCTION_FLAG"), QStringLiteral("指令流程")},
        {QStringLiteral("L_TRANSACT_OPERATOR"), QStringLiteral("处理人")},
        {QStringLiteral("L_OPERATOR_NO"), QStringLiteral("操作员")},
        {QStringLiteral("VC_REFUSE_REASON"), QStringLiteral("原因")},
        {QStringLiteral("C_CONTROL_DIRECTION"), QStringLiteral("控制方向")},
        {QStringLiteral("C_UNIT"), QStringLiteral("单位")},
        {QStringLiteral("L_ORDER"), QStringLiteral("审批顺序")},
        {QStringLiteral("VC_APPROVE_FLOW_NAME"), QStringLiteral("审批流程")},
        {QStringLiteral("VC_WORKGROUP_NAME"), QStringLiteral("审批组")},
        {QStringLiteral("EN_APPROVE_LOWER"), QStringLiteral("审批下限")},
        {QStringLiteral("EN_APPROVE_UPPER"), QStringLiteral("审批上限")},
        {QStringLiteral("C_APPROVE_RESULT"), QStringLiteral("审批结果")},
        {QStringLiteral("L_APPROVE_OPERATOR"), QStringLiteral("审批人")},
        {QStringLiteral("L_APPROVE_DATE"), QStringLiteral("审批日期")},
        {QStringLiteral("L_APPROVE_TIME"), QStringLiteral("审批时间")},
        {QStringLiteral("VC_APPROVE_POSTIL"), QStringLiteral("审批批注")},
    };
    return map;
}

// What a column of one detail grid shows beyond the shared titles and texts.
enum class TDetailKind {
    Shared,  // the shared text of the field
    List,    // as the instruction list writes the field
    Number,  // grouped thousands, Arg decimals
    Dict,    // dictionary Arg
    Time,
    DateNonZero,
    TimeNonZero,
    InvestType,
    Fund,        // "-1": "混合"
    DealSpeed,   // below 0 "混合", class "A" "N/A", else "T+"
    DealSettle,  // "-" "混合", "!" "N/A", else dictionary 40334
    DealStatus,  // "1" 未匹配, "2" 已匹配未处理, "3" 已处理
    OutStatus,   // "1" 正常, "2" 已回溯
    Redemption,
    Code,  // the security code of the inter code
    BusinFlag,
    ControlType,  // the risk grid's control way
    Layer,
    ApproveControl,  // dictionary 11009 unless control type "0"
    ApproveValue,    // by the control type
    ApproveUnit,
    ApproveInterval,
    ApproveResult,
};

struct TDetailColumn {
    const char* Grid;
    const char* Field;
    const char* Title;
    TDetailKind Kind = TDetailKind::Shared;
    int Arg = 0;
    TFooterValueType Footer = TFooterValueType::fvtNon;
    const char* FooterFormat = nullptr;
};

constexpr TFooterValueType kCount = TFooterValueType::fvtCount;
constexpr TFooterValueType kSum = TFooterValueType::fvtSum;

using K = TDetailKind;

const TDetailColumn kDetailColumns[] = {
    {"dbgdStocks", "VC_STOCK_NAME", "证券名称", K::Shared, 0, kCount, "0条"},
    {"dbgdStocks", "C_MARKET_NO", "交易市场", K::List},
    {"dbgdStocks", "C_INVEST_TYPE", "投资类型", K::InvestType},
    {"dbgdStocks", "L_FUND_ID", "账户名称", K::Fund},
    {"dbgdStocks", "EN_PRICE1", "指令价格", K::Number, 4},
    {"dbgdStocks", "L_AMOUNT", "指令数量", K::Number, 0, kSum, "###,##0"},
    {"dbgdStocks", "EN_BALANCE", "指令金额", K::Number, 2, kSum, "#,##0.00"},
    {"dbgdStocks", "L_TOTAL_DEAL_AMOUNT", "成交数量", K::Number, 0, kSum, "###,##0"},
    {"dbgdStocks", "EN_TOTALDEAL_BALANCE", "成交金额", K::Number, 2, kSum, "#,##0.00"},
    {"dbgdStocks", "EN_AVG_PRICE", "成交均价", K::Number, 4},
    {"dbgdStocks", "UNDODEALAMOUNT", "未成交量", K::Number, 0, kSum, "###,##0"},
    {"dbgdStocks", "EN_TOTALDEAL_RATIO", "成交进度", K::Number, 2},
    {"dbgdStocks", "C_FIRST_SETTLE_TYPE", "首次结算方式", K::List},
    {"dbgdStocks", "C_SECOND_SETTLE_TYPE", "到期结算方式", K::List},
    {"dbgdStocks", "L_SECOND_SETTLE_DATE", "到期交割日", K::List},
    {"dbgdStocks", "L_SETTLE_SPEED", "清算速度", K::List},
    {"dbgdStocks", "C_EXCEED_FLAG", "巨额赎回", K::Redemption},
    {"dbgdStocks", "C_FUND_BONUS_TYPE", "分红方式", K::Dict, 40356},
    {"dbgdStocks", "VC_CURRENCY_NO", "币种", K::List},
    {"dbgdDeal", "C_INVEST_TYPE", "投资类型", K::InvestType},
    {"dbgdDeal", "EN_BALANCE", "成交数量", K::Number, 0, kSum, "###,##0"},
    {"dbgdDeal", "EN_RATE", "回购利率(%)", K::Number, 4},
    {"dbgdDeal", "EN_FIRST_NET_PRICE", "净价价格", K::Number, 4},
    {"dbgdDeal", "EN_FIRST_FULL_PRICE", "全价价格", K::Number, 4},
    {"dbgdDeal", "EN_FIRST_CLEAR_BALANCE", "成交金额", K::Number, 2, kSum, "###,##0.00"},
    {"dbgdDeal", "EN_SECOND_CLEAR_BALANCE", "到期清算额", K::Number, 2, kSum, "###,##0.00"},
    {"dbgdDeal", "EN_SECOND_MATURE_YIELD", "到期收益率(%)", K::Number, 4},
    {"dbgdDeal", "L_SECOND_SETTLE_DATE", "到期交割日", K::List},
    {"dbgdDeal", "L_SETTLE_SPEED", "清算速度", K::DealSpeed},
    {"dbgdDeal", "C_FIRST_SETTLE_TYPE", "首次交割方式", K::DealSettle},
    {"dbgdDeal", "C_SECOND_SETTLE_TYPE", "到期交割方式", K::List},
    {"dbgdDeal", "C_STATUS", "状态", K::DealStatus},
    {"dbgdDeal", "EN_FEE", "费用", K::Number, 2},
    {"dbgdDealMortagage", "L_FUND_ID", "账户名称", K::Fund},
    {"dbgdDealMortagage", "C_INVEST_TYPE", "投资类型", K::InvestType},
    {"dbgdDealMortagage", "VC_REPORT_CODE", "债券代码"},
    {"dbgdDealMortagage", "VC_STOCK_NAME", "债券名称"},
    {"dbgdDealMortagage", "EN_RATIO", "抵押比例(%)", K::Number, 2},
    {"dbgdDealMortagage", "L_MORTAGAGE_AMOUNT", "抵押数量(张)", K::Number, 0},
    {"dbgdMortagage", "L_FUND_ID", "账户名称", K::Fund},
    {"dbgdMortagage", "C_INVEST_TYPE", "投资类型", K::InvestType},
    {"dbgdMortagage", "VC_REPORT_CODE", "债券代码"},
    {"dbgdMortagage", "VC_STOCK_NAME", "债券名称"},
    {"dbgdMortagage", "EN_RATIO", "抵押比例(%)", K::Number, 2},
    {"dbgdMortagage", "L_MORTAGAGE_AMOUNT", "抵押数量(张)", K::Number, 0},
    {"dbgdMortagage", "C_TRUSTEE", "托管机构", K::Dict, 10075},
    {"dbgrdhOutDeal", "L_CONFIRM_DATE", "成交日期"},
    {"dbgrdhOutDeal", "L_CONFIRM_NO", "成交确认号"},
    {"dbgrdhOutDeal", "VC_CODE", "证券代码", K::Code},
    {"dbgrdhOutDeal", "EN_AMOUNT", "数量", K::Number, 0},
    {"dbgrdhOutDeal", "EN_BALANCE", "金额", K::Number, 2},
    {"dbgrdhOutDeal", "EN_FEE", "手续费用", K::Number, 2},
    {"dbgrdhOutDeal", "C_EXCEED_FLAG", "巨额赎回", K::Redemption},
    {"dbgrdhOutDeal", "C_SETTLE_TYPE", "结算方式", K::Dict, 40334},
    {"dbgrdhOutDeal", "C_INVEST_TYPE", "转入投资类型"},
    {"dbgrdhOutDeal", "L_BUSIN_FLAG", "业务类别", K::BusinFlag},
    {"dbgrdhOutDeal", "C_STATUS", "状态", K::OutStatus},
    {"dbgrdhOutDeal", "L_TIME", "成交时间", K::Time},
    {"dbgrdhOutEntrust", "L_CONFIRM_DATE", "成交日期"},
    {"dbgrdhOutEntrust", "L_TIME", "时间", K::Time},
    {"dbgrdhOutEntrust", "L_CONFIRM_NO", "执行确认号"},
    {"dbgrdhOutEntrust", "VC_CODE", "证券代码", K::Code},
    {"dbgrdhOutEntrust", "EN_BALANCE", "金额", K::Number, 2},
    {"dbgrdhOutEntrust", "EN_AMOUNT", "数量", K::Number, 2},
    {"dbgrdhOutEntrust", "EN_PRICE", "价格", K::Number, 4},
    {"dbgrdhOutEntrust", "EN_FEE", "费用", K::Number, 2},
    {"dbgrdhOutEntrust", "C_EXCEED_FLAG", "巨额赎回标志", K::Redemption},
    {"dbgrdhOutEntrust", "C_FEE_DEAL_TYPE", "手续费处理方式"},
    {"dbgrdhOutEntrust", "VC_STOCKHOLDER_ID", "股东"},
    {"dbgrdhOutEntrust", "VC_SEAT_ID", "席位"},
    {"dbgrdhOutEntrust", "L_BUSIN_FLAG", "业务类别", K::BusinFlag},
    {"dbgrdhOutEntrust", "C_STATUS", "状态", K::DealStatus},
    {"dbgdRisk", "L_DATE", "触发日期"},
    {"dbgdRisk", "C_RISK_OPERATION", "触警操作", K::Dict, 11006},
    {"dbgdRisk", "C_CONTROL_TYPE", "控制方式", K::ControlType},
    {"dbgdRisk", "C_LAYER", "控制层次", K::Layer},
    {"dbgdRisk", "VC_LAYER_NAME", "层次名称"},
    {"dbgdRisk", "C_COMPARE_DIRECTION", "比较方向", K::Dict, 11009},
    {"dbgdRisk", "VC_CURRENCY_NO", "币种", K::List},
    {"dbgdInstrFlow", "L_DATE", "操作日期"},
    {"dbgdInstrFlow", "L_TIME", "操作时间", K::Time},
    {"dbgdInstrFlow", "L_SERIAL_NO", "指令流程号"},
    {"dbgdInstrFlow", "L_INDEX_DAILY_MODIFY", "指令修改次序"},
    {"dbgdInstrFlow", "L_INSTRUCTION_NO", "预置指令序号"},
    {"dbgdInstrFlow", "L_INDEX_MODIFY_INSTRUCTION", "预置指令修改次序"},
    {"dbgdInstrFlow", "L_INSTRUCTION_FLAG", "业务说明", K::Dict, 40397},
    {"dbgdInstrFlow", "VC_REFUSE_REASON", "操作原因"},
    {"dbgdInstrFlow", "L_OPERATOR_NO", "交易员"},
    {"dbgApproveFlow", "L_FUND_ID", "账户名称", K::Fund},
    {"dbgApproveFlow", "C_CONTROL_TYPE", "控制类型", K::Dict, 60135},
    {"dbgApproveFlow", "C_CONTROL_DIRECTION", "控制方向", K::ApproveControl},
    {"dbgApproveFlow", "EN_REAL_VALUE", "实际值", K::ApproveValue},
    {"dbgApproveFlow", "C_UNIT", "单位", K::ApproveUnit},
    {"dbgApproveFlow", "VC_APPROVE_FLOW_NAME", "审批步骤名称"},
    {"dbgApproveFlow", "EN_APPROVE_LOWER", "审批区间", K::ApproveInterval},
    {"dbgApproveFlow", "C_APPROVE_RESULT", "审批状态", K::ApproveResult},
    {"dbgApproveFlow", "L_APPROVE_DATE", "审批日期", K::DateNonZero},
    {"dbgApproveFlow", "L_APPROVE_TIME", "审批时间", K::TimeNonZero},
};

const TDetailColumn* DetailColumn(const QString& Grid, const QString& Field)
{
    for (const TDetailColumn& c : kDetailColumns)
        if (Grid == QLatin1String(c.Grid) && Field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// A bound of the approval interval by the control type: "1" in 万元, "2" in per cent.
QString ApproveBound(double Value, const QString& ControlType)
{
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

QString BusinFlagName(const QString& Flag)
{
    QString name;
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    if (flags.get() && !Flag.isEmpty())
        flags->GetBusinFlagName(Flag.toInt(), name);
    return name.isEmpty() ? Flag : name;
}

// The text of a grid's own column kind; nullopt for the shared one.
std::optional<QString> DetailKindText(const TDetailColumn& C, const TDataGridModel& Model, int Row, const QString& V)
{
    const QString control = Model.Raw(Row, QStringLiteral("c_control_type")).trimmed();
    switch (C.Kind) {
    case K::Shared:
        return std::nullopt;
    case K::List:
        return InstrListText(Model, Row, QLatin1String(C.Field), V);
    case K::Number:
        return V.isEmpty() ? QString() : GroupedNumber(NumberOf(V), C.Arg);
    case K::Dict:
        return V.isEmpty() ? QString() : CachedDictionaryCaption(C.Arg, V);
    case K::Time:
        return FormatIntTimeText(V);
    case K::DateNonZero:
        return V.isEmpty() || V == QLatin1String("0") ? QString() : IntDateText(V);
    case K::TimeNonZero:
        return V.isEmpty() || V == QLatin1String("0") ? QString() : FormatIntTimeText(V);
    case K::InvestType:
        return V == QLatin1String("0") ? QStringLiteral("混合")
               : V.isEmpty()           ? QString()
                                       : CachedDictionaryCaption(40351, V);
    case K::Fund:
        return V == QLatin1String("-1") ? QStringLiteral("混合") : V.isEmpty() ? QString() : FundCaption(V);
    case K::DealSpeed:
        if (NumberOf(V) < 0)
            return QStringLiteral("混合");
        if (Model.Raw(Row, QStringLiteral("c_busin_class")).trimmed() == QLatin1String("A"))
            return QStringLiteral("N/A");
        return QStringLiteral("T+") + V;
    case K::DealSettle:
        if (V == QLatin1String("-"))
            return QStringLiteral("混合");
        if (V == QLatin1String("!"))
            return QStringLiteral("N/A");
        return V.isEmpty() ? QString() : CachedDictionaryCaption(40334, V);
    case K::DealStatus:
        return V == QLatin1String("1")   ? QStringLiteral("未匹配")
               : V == QLatin1String("2") ? QStringLiteral("已匹配未处理")
               : V == QLatin1String("3") ? QStringLiteral("已处理")
                                         : QStringLiteral("未知状态");
    case K::OutStatus:
        return V == QLatin1String("1")   ? QStringLiteral("正常")
               : V == QLatin1String("2") ? QStringLiteral("已回溯")
                                         : QString();
    case K::Redemption:
        return V == QLatin1String("1")   ? QStringLiteral("撤销")
               : V == QLatin1String("2") ? QStringLiteral("顺延")
                                         : QStringLiteral("无");
    case K::Code:
        return V.isEmpty() ? QString() : StockReportCode(V);
    case K::BusinFlag:
        return BusinFlagName(V);
    case K::ControlType:
        return V == QLatin1String("1")   ? QStringLiteral("按证券控制")
               : V == QLatin1String("2") ? QStringLiteral("按证券类别控制")
               : V == QLatin1String("3") ? QStringLiteral("按维度控制")
               : V == QLatin1String("4") ? QStringLiteral("股票池类别")
                                         : QString();
    case K::Layer:
        return V == QLatin1String("1")   ? QStringLiteral("账户")
               : V == QLatin1String("2") ? QStringLiteral("单元")
                                         : QString();
    case K::ApproveControl:
        return control == QLatin1String("0") || V.isEmpty() ? QString() : CachedDictionaryCaption(11009, V);
    case K::ApproveValue:
        if (control == QLatin1String("1"))
            return GroupedNumber(NumberOf(V) / 10000, 4);
        if (control == QLatin1String("2"))
            return GroupedNumber(NumberOf(V) * 100, 4);
        return QString();
    case K::ApproveUnit:
        return control == QLatin1String("1")   ? QStringLiteral("万元")
               : control == QLatin1String("2") ? QStringLiteral("%")
                                               : QString();
    case K::ApproveInterval:
        if (control == QLatin1String("0"))
            return QString();
        return QStringLiteral("[") + ApproveBound(NumberOf(V), control) + QStringLiteral(", ") +
               ApproveBound(NumberOf(Model.Raw(Row, QStringLiteral("en_approve_upper"))), control) + QStringLiteral(")");
    case K::ApproveResult:
        return V == QLatin1String("3")   ? QStringLiteral("审批通过")
               : V == QLatin1String("4") ? QStringLiteral("审批拒绝")
                                         : QStringLiteral("未审批");
    }
    return std::nullopt;
}

// The texts of the detail grids' codes and keys: names from the reference cache, dates.
std::optional<QString> DetailText(const QString& Grid, const TDataGridModel& Model, int Row, const QString& Field,
                                  const QString& Value)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (const TDetailColumn* c = DetailColumn(Grid, f))
        if (std::optional<QString> own = DetailKindText(*c, Model, Row, v))
            return own;
    if (f == QLatin1String("C_ENTRUST_EXECUTE_STATUS") || f == QLatin1String("C_DEAL_EXECUTE_STATUS"))
        return v.isEmpty() ? QString() : CachedDictionaryCaption(40311, v);
    if (f == QLatin1String("C_INVEST_TYPE"))
        return v.isEmpty() ? QString() : CachedDictionaryCaption(40351, v);
    if (f == QLatin1String("C_FIRST_SETTLE_TYPE") || f == QLatin1String("C_SECOND_SETTLE_TYPE") ||
        f == QLatin1String("L_SETTLE_SPEED") || f == QLatin1String("L_SECOND_SETTLE_DATE") ||
        f == QLatin1String("C_MARKET_NO") || f == QLatin1String("VC_CURRENCY_NO"))
        return InstrListText(Model, Row, Field, Value);
    if (f == QLatin1String("L_FUND_ID"))
        return FundCaption(v);
    if (f == QLatin1String("L_BASECOMBI_ID") || f == QLatin1String("L_IN_COMBI_ID"))
        return CombiUnitCaption(v);
    if (f == QLatin1String("VC_CODE_NAME") || f == QLatin1String("VC_INTER_NAME"))
        return StockCaption(v);
    if (f == QLatin1String("C_ENTRUST_DIRECTION"))
        return DirectionCaption(Model.Raw(Row, QStringLiteral("c_market_no")), v);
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

QString Tables(bool History, const char* Today, const char* Earlier)
{
    return QString::fromUtf8(History ? Earlier : Today);
}

}  // namespace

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
    detailGrid_->setRowStretch(8, 1);

    const auto page = [&](const char* Caption, const char* Name) {
        return pgcDetail->AddPage(QString::fromUtf8(Caption), QLatin1String(Name));
    };
    tsInstrStock = page("指令证券", "tsInstrStock");
    tbsOutEntrust = page("指令执行", "tbsOutEntrust");
    tsInstrDeal = page("指令成交", "tsInstrDeal");
    tsOutReal = page("指令成交", "tsOutReal");
    tsInstrRisk = page("触犯风控", "tsInstrRisk");
    tsInstrMortagage = page("抵押债券", "tsInstrMortagage");
    tsInstrFlow = page("指令流程", "tsInstrFlow");
    tsApproveFlow = page("流程审批", "tsApproveFlow");

    // Read-only grids of whole rows sorted by their titles; the titles follow each open.
    const auto grid = [this](QWidget* Parent, const char* QueryName, const char* GridName, TKWQuery*& Query) {
        Query = new TKWQuery(this);
        Query->setObjectName(QLatin1String(QueryName));
        auto* model = new TDataGridModel(Query, this);
        const QString gridName = QLatin1String(GridName);
        model->Text = [model, gridName](int Row, const QString& Field, const QString& Value) {
            return DetailText(gridName, *model, Row, Field, Value);
        };
        QTableView* g = MakeDataGrid(Parent, QString::fromLatin1(GridName),
                                     {.model = model,
                                      .selection = QAbstractItemView::SingleSelection,
                                      .rowHeader = true,
                                      .rowHeight = 20,
                                      .fill = true});
        g->setSortingEnabled(true);
        TDBGridEhFeatures* features = TDBGridEhFeatures::Of(g);
        for (const TDetailColumn& c : kDetailColumns)
            if (gridName == QLatin1String(c.Grid) && c.Footer != TFooterValueType::fvtNon) {
                TColumnFooter footer;
                footer.ValueType = c.Footer;
                footer.DisplayFormat = QString::fromUtf8(c.FooterFormat);
                features->SetColumnFooter(QLatin1String(c.Field), footer);
                features->FooterRowCount = 1;
            }
        features->ApplyFooter();
        connect(Query, &TKwDataSet::DataSetChanged, g, [Query, model, gridName] {
            for (int c = 0; Query->Active() && c < Query->FieldCount(); ++c) {
                const QString field = Query->Fields(c).FieldName().toUpper();
                if (const TDetailColumn* own = DetailColumn(gridName, field)) {
                    model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(own->Title));
                    continue;
                }
                const auto it = DetailTitles().find(field);
                if (it != DetailTitles().end())
                    model->setHeaderData(c, Qt::Horizontal, it.value());
            }
        });
        return g;
    };
    const auto fill = [](QWidget* Page, QWidget* Content) {
        auto* l = new QVBoxLayout(Page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Content);
    };
    const auto hosted = [&](TTabSheet* Page, const char* QueryName, const char* GridName, TKWQuery*& Query) {
        auto* host = new QWidget(Page);
        fill(Page, host);
        return grid(host, QueryName, GridName, Query);
    };
    dbgdStocks = hosted(tsInstrStock, "kwqryInstrStocks", "dbgdStocks", kwqryInstrStocks);
    dbgrdhOutEntrust = hosted(tbsOutEntrust, "kwqryOutEntrust", "dbgrdhOutEntrust", kwqryOutEntrust);
    spltOutDealBottom = new QSplitter(Qt::Vertical, tsInstrDeal);
    spltOutDealBottom->setObjectName(QStringLiteral("spltOutDealBottom"));
    fill(tsInstrDeal, spltOutDealBottom);
    auto* dealHost = new QWidget(spltOutDealBottom);
    auto* pledgeHost = new QWidget(spltOutDealBottom);
    dbgdDeal = grid(dealHost, "kwqryInstrDeal", "dbgdDeal", kwqryInstrDeal);
    dbgdDealMortagage = grid(pledgeHost, "kwqryDealMortagage", "dbgdDealMortagage", kwqryDealMortagage);
    pledgeHost->hide();
    dbgrdhOutDeal = hosted(tsOutReal, "kwqryOutDeal", "dbgrdhOutDeal", kwqryOutDeal);
    dbgdRisk = hosted(tsInstrRisk, "kwqryRisk", "dbgdRisk", kwqryRisk);
    dbgdMortagage = hosted(tsInstrMortagage, "kwqryMortagage", "dbgdMortagage", kwqryMortagage);
    dbgdInstrFlow = hosted(tsInstrFlow, "kwqryInstrFlow", "dbgdInstrFlow", kwqryInstrFlow);
    dbgApproveFlow = hosted(tsApproveFlow, "kwqryApproveFlow", "dbgApproveFlow", kwqryApproveFlow);
    connect(dbgdDeal->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { dsInstrDealDataChange(); });
    connect(kwqryInstrDeal, &TKwDataSet::DataSetChanged, this, [this] { dsInstrDealDataChange(); });
}

void TfrmBankInstrMgntQuery::PlaceDetail(const QString& Name, int Row, int Column, int Span)
{
    QWidget* cell = detailCells_.value(Name);
    if (!cell)
        return;
    detailGrid_->removeWidget(cell);
    detailGrid_->addWidget(cell, Row - 1, Column - 1, 1, Span);
    detailPlaces_[Name] = {Row, Column, Span};
}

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

bool TfrmBankInstrMgntQuery::PageShown(TTabSheet* Page) const
{
    return pgcDetail->isTabVisible(pgcDetail->indexOf(Page)) || pgcDetail->currentWidget() == Page;
}

int TfrmBankInstrMgntQuery::CurrentRow() const
{
    const QModelIndex i = dbgdInstrInfo->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void TfrmBankInstrMgntQuery::CloseDetails()
{
    for (TKWQuery* q : {kwqryInstrStocks, kwqryOutEntrust, kwqryInstrDeal, kwqryDealMortagage, kwqryOutDeal, kwqryRisk,
                        kwqryMortagage, kwqryInstrFlow, kwqryApproveFlow}) {
        // Closed, the grid loses its columns and with them the widths the operator gave them.
        if (QTableView* g = DetailGridOf(q))
            SaveDetailLayout(g);
        q->Close();
    }
}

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

void TfrmBankInstrMgntQuery::OpenDetail(TKWQuery* Query, const QString& LogTag, const QString& Sql, const TSqlBinds& Binds)
{
    QTableView* grid = DetailGridOf(Query);
    const bool fresh = grid && grid->horizontalHeader()->count() == 0;
    {
        // One change for the grid: a reopen of the same columns keeps their widths and order.
        Query->BeginUpdate();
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
    if (fresh && grid->horizontalHeader()->count() > 0)
        RestoreDetailLayout(grid);
}

void TfrmBankInstrMgntQuery::ClearInstrDetail()
{
    for (const TDetailEdit& d : kDetailEdits)
        if (QLineEdit* e = DetailEdit(QLatin1String(d.Name)))
            e->clear();
}

void TfrmBankInstrMgntQuery::ShowInstrDetail()
{
    const int row = CurrentRow();
    for (const TDetailEdit& d : kDetailEdits) {
        QLineEdit* e = DetailEdit(QLatin1String(d.Name));
        const TKwField* f = kwqryInstrInfo->FindField(QLatin1String(d.Field));
        if (!e)
            continue;
        if (!f) {
            e->clear();
            continue;
        }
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
    if (!kwqryInstrStocks->Active())
        return;
    if (direction == QLatin1String("3") || direction == QLatin1String("4") || rowClass == QLatin1String("D")) {
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("c_second_settle_type"), 0);
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("l_second_settle_date"), 0);
        auto* model = static_cast<TKwDataSetModel*>(dbgdStocks->model());
        for (const auto& [field, title] :
             {std::pair{"c_first_settle_type", "结算方式"}, std::pair{"l_first_settle_date", "交割日期"}})
            if (const TKwField* f = kwqryInstrStocks->FindField(QLatin1String(field)))
                model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(title));
    } else if (direction == QLatin1String("5") || direction == QLatin1String("6")) {
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("c_second_settle_type"), 1);
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("l_second_settle_date"), 1);
        auto* model = static_cast<TKwDataSetModel*>(dbgdStocks->model());
        for (const auto& [field, title] :
             {std::pair{"c_first_settle_type", "首次结算方式"}, std::pair{"l_first_settle_date", "首次交割日"}})
            if (const TKwField* f = kwqryInstrStocks->FindField(QLatin1String(field)))
                model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(title));
    }
    if (PageShown(tsInstrDeal)) {
        RefreshInstrDeal(n, date);
        const bool bond = direction == QLatin1String("3") || direction == QLatin1String("4");
        const bool repo = direction == QLatin1String("5") || direction == QLatin1String("6");
        if (bond || repo) {
            const auto mode = [this](std::initializer_list<const char*> Fields, int Mode) {
                for (const char* f : Fields)
                    SetFieldDisplayMode(dbgdDeal, QLatin1String(f), Mode);
            };
            mode({"en_first_net_price", "en_first_full_price", "en_second_mature_yield", "en_balance"}, bond ? 1 : 0);
            mode({"en_rate", "l_hg_days", "l_use_days", "c_second_settle_type", "l_second_settle_date",
                  "en_second_clear_balance"},
                 bond ? 0 : 1);
            auto* model = static_cast<TKwDataSetModel*>(dbgdDeal->model());
            const std::pair<const char*, const char*> titles[] = {
                {"c_first_settle_type", bond ? "交割方式" : "首次交割方式"},
                {"l_first_settle_date", bond ? "交割日期" : "首次交割日"}};
            for (const auto& [field, title] : titles)
                if (const TKwField* f = kwqryInstrDeal->FindField(QLatin1String(field)))
                    model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(title));
        }
    }
    RefreshInstrRisk(n, m, m == 1 ? directDate : date);
    if (PageShown(tsOutReal))
        RefreshOutDeal(n, m, rowClass, date);
    if (PageShown(tsInstrMortagage))
        RefreshInstrMortagage(n, m, date);
    if (PageShown(tsInstrFlow))
        RefreshInstrFlow(n, m, date);
    if (PageShown(tsApproveFlow))
        RefreshApproveFlow(n, m, m == 1 ? directDate : RowText(row, "l_modify_date").toInt());
    if (PageShown(tbsOutEntrust))
        RefreshOutEntrust(n, m, date);
}

void TfrmBankInstrMgntQuery::RefreshInstrStocks(int N, int M, int Date)
{
    const bool units = GetCompanyAccountMode() != 1;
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
        history = !f || f->BusinessDate != Date;
    }
    QString show;
    GetOperatorParam(QStringLiteral("Instruction_Param"), QStringLiteral("ShowTradeRisk"), QStringLiteral("0"), show);
    const QString entrust = show == QLatin1String("1") ? QString()
                                                       : QStringLiteral(" and nvl(a.l_entrust_serial_no,0) = 0 ");
    const QString value = QStringLiteral("case when (d.c_valve_type = '1') and (c.c_risk_type = 'K') then a.%1"
                                         " when d.c_valve_type = '1' then Round(a.%1 / 10000, %2)"
                                         " when (d.c_valve_type = '2') and (c.c_risk_type = 'H') then Round(a.%1, 2)"
                                         " when d.c_valve_type = '2' then Round(a.%1 / 10000, %2)"
                                         " when d.c_valve_type = '3' then Round(a.%1 * 100, %2) end");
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

void TfrmBankInstrMgntQuery::RefreshOutDeal(int N, int M, const QString& BusinClass, int Date)
{
    const bool own = BusinClass == QLatin1String("B") || BusinClass == QLatin1String("H") ||
                     BusinClass == QLatin1String("D") || BusinClass == QLatin1String("W");
    const QString tables = own ? Tables(FHistory, " toutconfirm a  ", " thisoutconfirm a  ")
                               : Tables(FHistory, " toutconfirm a,  toutconfirm b ", " thisoutconfirm a, thisoutconfirm b ");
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
    if (FHistory)
        values.append({QStringLiteral("day"), Date});
    OpenDetail(kwqryInstrFlow, QStringLiteral("指令流程[RefreshInstrFlow]"), sql, values);
}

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
    const int row = current.isValid() ? current.row() : 0;
    const QString direction = model->Raw(row, QStringLiteral("c_entrust_direction"));
    if (!direction.isEmpty() && QStringLiteral("5;6").contains(direction) &&
        model->Raw(row, QStringLiteral("c_busin_class")) == QLatin1String("2")) {
        pledges->show();
        RefreshDealMortagage(model->Raw(row, QStringLiteral("vc_deal_no")),
                             model->Raw(row, QStringLiteral("l_date")).toInt());
    }
}

}  // namespace bank
