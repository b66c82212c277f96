/*
 * Runs the steps bond and pledged-repo deal managers have in common when a deal is confirmed,
 * rejected at review or reversed. ConfirmDeal calls the manager's DealChecked first, makes sure
 * the deal has a serial, then either stores it for review or sends it and records the outcome on
 * the review entry. Checks report through Message and HasMessage: the flag marks text that
 * ConfirmDeal itself shows when a check fails. Mode "2" means a stored entry is being decided, and
 * it must still be open and belong to another operator. The fill methods copy keys from Deal, so
 * Deal must be loaded before they run.
 */
#include "bank/instr/dealmgntbase.h"

#include "bank/instr/dealreviewsteps.h"
#include "bank/frame/dealopkit.h"
#include "bank/instr/fixedtradedef.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "orders/services/risk/uriskinterface.h"

#include <QLocale>

namespace bank {

namespace dealmgnt {

// The value comes back trimmed because callers compare it with exact literals such as "1" or "3";
// padding would send them down the wrong branch.
QString Param(int No, const char* Default)
{
    return GetSystemParameter(No, QString::fromLatin1(Default)).toString().trimmed();
}

// The English locale is fixed so that the text doesn't change with the desktop's settings:
// 1234567.891 with 2 decimals gives "1,234,567.89".
QString Grouped(double v, int decimals)
{
    return QLocale(QLocale::English).toString(v, 'f', decimals);
}

// Each part starts with " and ", so the result must follow an existing condition in a statement
// where the review entry has the alias d. Serial 15 with a blank deal number gives " and
// d.l_serial_no = 15"; with neither given the result is empty and the join is not narrowed.
QString EntryFilter(bool SerialGiven, int SerialNo, const QString& DealNo)
{
    QString sql;
    if (SerialGiven)
        sql += QStringLiteral(" and d.l_serial_no = ") + QString::number(SerialNo);
    // The deal number is typed text, so it goes through QuotedSql before it joins the statement.
    if (!DealNo.trimmed().isEmpty())
        sql += QStringLiteral(" and d.vc_deal_no = ") + QuotedSql(DealNo.trimmed());
    return sql;
}

// On true, q is left open on the row, ready for a reader such as ReadInstructionFields.
bool OpenDealRow(TKwDataSet& q, const QString& LogCaption, const QString& Sql, bool History)
{
    // Logged before the open, so the statement is on record even when opening it fails.
    WriteDebugLog(LogCaption + Sql);
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    q.SetSQLText(Sql);
    q.Open();
    return !q.IsEmpty();
}

// The text stops inside the column list, after a comma. The caller has to add its remaining
// columns, the closing bracket and the values, and the values must follow this column order.
QString ReviewEntryColumns()
{
    return QStringLiteral(
        "insert into tcheckbankrealdeal (l_date, L_TIME, VC_DEAL_NO, L_DAILY_INSTRUCTION_NO, L_FUND_ID, "
        "L_BASECOMBI_ID, C_INVEST_TYPE, C_ENTRUST_DIRECTION, VC_INTER_CODE, EN_BALANCE, EN_RATE, L_STOCK_SERIAL_NO, "
        "EN_FIRST_SETTLE_INTEREST, EN_FIRST_NET_PRICE, EN_FIRST_FULL_PRICE, EN_FIRST_CLEAR_BALANCE, "
        "EN_FIRST_MATURE_YIELD, EN_SECOND_CLEAR_BALANCE, EN_SECOND_MATURE_YIELD, L_FIRST_SETTLE_DATE, "
        "L_SECOND_SETTLE_DATE, L_HG_DAYS, L_SETTLE_SPEED, L_TRADE_RIVAL_NO, C_FIRST_SETTLE_TYPE, C_SECOND_SETTLE_TYPE, "
        "C_BUSIN_CLASS, VC_REMARK, L_INDEX_DAILY_MODIFY, EN_MATURE_SETTLE_INTEREST, en_mature_net_price, "
        "L_INPUT_OPERATOR, ");
}

}  // namespace dealmgnt

using namespace dealmgnt;

// Sets text and flag together. Code that assigns Message alone passes the text to its caller
// without asking ConfirmDeal to show it.
template <class TDeal>
void TDealMgntBase<TDeal>::SetMessage(const QString& Text)
{
    Message = Text;
    HasMessage = true;
}

template <class TDeal>
bool TDealMgntBase<TDeal>::Ask(const QString& Text)
{
    // Cleared before the question, so that answering no is not followed by a second box from
    // ConfirmDeal with the same text.
    HasMessage = false;
    return ShowYesNoBox(1, Text, QStringLiteral("提示"));
}

// True means refused, the reverse of the check methods, which return true to go on; callers have
// to negate it.
template <class TDeal>
bool TDealMgntBase<TDeal>::RefuseOwnEntry()
{
    QString refusal;
    if (!IsOwnEntry(Deal.InputOperator, refusal))
        return false;
    SetMessage(refusal);
    return true;
}

// The side is part of the key, so the same number on the opposite direction passes, and cancelled
// deals are not counted. The day is the current business date, not the deal's TradeDate.
template <class TDeal>
bool TDealMgntBase<TDeal>::DealNoUnused(const QString& Refusal)
{
    QVariant v;
    SelectSqlValue(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = :deal and c_entrust_direction = "
                                  ":direction and l_date = :day and c_cancel_flag = '0'"),
                   20, v,
                   {{QStringLiteral("deal"), Deal.DealNo},
                    {QStringLiteral("direction"), Deal.EntrustDirection},
                    {QStringLiteral("day"), GetBusinessDate()}});
    if (v.toInt() > 0) {
        SetMessage(Refusal);
        return false;
    }
    return true;
}

template <class TDeal>
bool TDealMgntBase<TDeal>::ReviewStillOpen(const QString& Refusal)
{
    // Outside a review, or without a stored serial, there is no entry to look up, so the check
    // passes.
    if (Mode != QLatin1String("2") || Deal.SerialNo == 0)
        return true;
    if (!ReviewAwaitsDecision(Deal.SerialNo, Deal.TradeDate)) {
        SetMessage(Refusal);
        return false;
    }
    return !RefuseOwnEntry();
}

// Rights come first because they apply in every mode. The direct mode ends there; the other modes
// go on to the checks that suit the step.
template <class TDeal>
bool TDealMgntBase<TDeal>::ChecksAfterTerms(bool ToleranceApplies)
{
    const TDeal& d = Deal;
    QString rights;
    if (!CheckEntrustRights(d.CombiId, d.InterCode, d.EntrustDirection, QString(), rights, d.BusinClass, QString())) {
        SetMessage(rights);
        return false;
    }
    if (DirectMode)
        return true;
    // True for a first entry that needs review, and for modes other than "1" and "2". Mode "1"
    // with NeedReview off and mode "2" both skip this, since in those cases ConfirmDeal goes on to
    // send the deal.
    if ((Mode != QLatin1String("1") || NeedReview) && Mode != QLatin1String("2"))
        return CheckAvailable() && (!ToleranceApplies || CheckTolerance());
    if (Param(60192, "1") == QLatin1String("1") && !RiskTrial(false)) {
        // With the flag cleared, ConfirmDeal returns -2 after a failed risk trial without opening
        // a message box of its own.
        HasMessage = false;
        return false;
    }
    return CheckAvailable();
}

template <class TDeal>
void TDealMgntBase<TDeal>::ReadInstructionFields(TKwDataSet& q)
{
    // Both helpers look fields up by name, so the row's query must supply each column named below,
    // whichever manager wrote it.
    const auto text = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    const auto integer = [&q](const char* n) { return int(q.FieldByName(QString::fromLatin1(n)).AsInteger()); };
    TDeal& d = Deal;
    d.InstructionNo = integer("l_instruction_no");
    d.InstructionModifyIndex = integer("l_index_modify_instruction");
    d.BeginDate = integer("l_begin_date");
    d.EndDate = integer("l_end_date");
    d.FundId = integer("l_fund_id");
    d.CombiId = integer("l_basecombi_id");
    d.SettleSpeed = integer("l_settle_speed");
    d.BusinClass = text("c_busin_class");
    d.EntrustDirection = text("c_entrust_direction");
    d.InvestType = text("c_invest_type");
    d.InstructionLevel = text("c_instruction_level");
    d.RivalTraderName = text("vc_rivaltrader_name");
    d.RivalAccountNo = text("l_rivalaccount_no");
    d.TradeType = text("c_trade_type");
    d.DealExecuteStatus = text("c_deal_execute_status");
    // Everything but "1" and "2" counts as finished, an empty status included.
    d.ExecutionFinished = d.DealExecuteStatus != QLatin1String("1") && d.DealExecuteStatus != QLatin1String("2");
    d.DirectOperator = text("l_direct_operator");
    d.DirectInsteadOperator = text("l_direct_instead_operator");
    d.InstrOperator = text("l_operator_no");
    d.Summary = text("vc_summary");
    d.LockFlag = text("c_lock_flag");
    // DailyInstructionNo and FromHistory are not read here; the caller must have set both, or the
    // lookup runs with the wrong key.
    GetPairedDirectOperator(integer("l_batch_serial_no"), d.DailyInstructionNo, FromHistory, d.PairedOperator);
}

// The names are the placeholders of the managers' insert statements, so renaming one here means
// renaming it there too. The time and operator are taken at the moment of the call, not from Deal.
// An empty rival account is bound as "0".
template <class TDeal>
QList<std::pair<QString, QVariant>> TDealMgntBase<TDeal>::EntryValues() const
{
    const TDeal& d = Deal;
    return {{QStringLiteral("tdate"), d.TradeDate},
            {QStringLiteral("ttime"), GetServerTime()},
            {QStringLiteral("dealno"), d.DealNo},
            {QStringLiteral("no"), d.DailyInstructionNo},
            {QStringLiteral("fund"), d.FundId},
            {QStringLiteral("combi"), d.CombiId},
            {QStringLiteral("invest"), d.InvestType},
            {QStringLiteral("direction"), d.EntrustDirection},
            {QStringLiteral("code"), d.InterCode},
            {QStringLiteral("serialline"), d.StockSerialNo},
            {QStringLiteral("speed"), d.SettleSpeed},
            {QStringLiteral("remark"), d.Remark},
            {QStringLiteral("idx"), d.DailyModifyIndex},
            {QStringLiteral("op"), dealop::CurrentOperatorNo().toInt()},
            {QStringLiteral("js2"), d.FeeJs2},
            {QStringLiteral("jg"), d.FeeJg},
            {QStringLiteral("jsdl"), d.FeeJsdl},
            {QStringLiteral("serial"), d.SerialNo},
            {QStringLiteral("trader"), d.RivalTraderName},
            {QStringLiteral("account"), d.RivalAccountNo.isEmpty() ? QStringLiteral("0") : d.RivalAccountNo}};
}

// ConfirmDeal gives the deal its serial before SendRealDeal, so l_serial_no is filled by then. The
// operator is the one logged in now, which in a review is the person deciding and not the one who
// entered the deal.
template <class TDeal>
void TDealMgntBase<TDeal>::FillRealDealKeys(TIN_REALDEAL& r) const
{
    const TDeal& d = Deal;
    r.l_serial_no = d.SerialNo;
    r.l_daily_instruction_no = d.DailyInstructionNo;
    r.l_index_daily_modify = d.DailyModifyIndex;
    r.l_basecombi_id = d.CombiId;
    r.l_stock_serial_no = d.StockSerialNo;
    r.vc_inter_code = d.InterCode;
    r.c_entrust_direction = d.EntrustDirection;
    r.vc_deal_no = d.DealNo;
    r.l_operator_no = dealop::CurrentOperatorNo().toInt();
    r.vc_rivaltrader_name = d.RivalTraderName;
    r.l_rivalaccount_no = d.RivalAccountNo;
    r.c_busin_class = d.BusinClass;
    r.c_invest_type = d.InvestType;
    r.vc_remark = d.Remark;
    r.l_settle_speed = d.SettleSpeed;
}

// The parameter picks the outcome. "3" fails with the flag set, so the text is shown; "2" leaves
// it to the user's answer; other values pass, and Message still holds the text.
template <class TDeal>
bool TDealMgntBase<TDeal>::ToleranceAnswer(const QString& Text)
{
    SetMessage(Text);
    const QString kind = Param(10501, "1");
    if (kind == QLatin1String("3"))
        return false;
    if (kind == QLatin1String("2"))
        return Ask(Text + QStringLiteral("，是否继续？"));
    return true;
}

template <class TDeal>
void TDealMgntBase<TDeal>::FillRiskKeys(orders::IN_RISK& r, bool TrialOnly) const
{
    const TDeal& d = Deal;
    const RCombi* combi = instructions::cache::Combi(d.CombiId);
    r.c_preinstruction_flag = QStringLiteral("0");
    r.c_risk_type = QStringLiteral("1");
    r.l_fund_id = d.FundId;
    // A combination the cache doesn't know leaves the asset at 0 instead of dereferencing a null
    // pointer.
    r.l_asset_id = combi ? combi->AssetId : 0;
    r.l_basecombi_id = d.CombiId;
    r.l_daily_instruction_no = d.DailyInstructionNo;
    r.l_index_daily_modify = d.DailyModifyIndex;
    r.vc_inter_code = d.InterCode;
    r.c_entrust_direction = d.EntrustDirection;
    r.l_entrust_serial_no = 0;
    r.l_operator_no = dealop::CurrentOperatorNo().toInt();
    r.l_iswrite = TrialOnly ? 0 : 1;
    r.c_businflag = QStringLiteral("0");
    r.l_temp_no = 0;
    r.l_daily_maxamount = 0;
}

// Completes r with the target type before the call, so r must already hold the keys and the
// manager's figures. A result of 0 from the call means passed and becomes true.
template <class TDeal>
bool TDealMgntBase<TDeal>::SendRiskTrial(orders::IN_RISK& r, const char* TargetKind, bool TrialOnly)
{
    QString target;
    instructions::GetStockTargetType(target, QStringLiteral("1"), QStringLiteral("1"), QString::fromLatin1(TargetKind));
    r.c_stock_target_type = target;
    QString focus;
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"), QStringLiteral("1"), focus);
    // A stored focus setting that is not a number becomes 0 through toInt.
    return orders::CallRiskTrial(&r, focus.toInt(), TrialOnly ? 1 : 0) == 0;
}

// Records a decision on one review entry: "2" confirmed, "3" rejected, "5" sent but failed. The
// current operator, the remark and the system date are written with it, so the remark stored at
// entry is replaced by the one in Deal.
template <class TDeal>
void TDealMgntBase<TDeal>::SetCheckStatus(const QString& Status)
{
    const TDeal& d = Deal;
    QString sql = QStringLiteral("update tcheckbankrealdeal set c_check_status = :status, l_check_operator = :op, "
                                 "vc_remark = :remark, l_check_date = :cdate where vc_deal_no = :dealno and l_serial_no = "
                                 ":serial and l_date = :tdate and L_DAILY_INSTRUCTION_NO = :no and L_INDEX_DAILY_MODIFY = "
                                 ":idx");
    QList<std::pair<QString, QVariant>> values{
        {QStringLiteral("status"), Status},         {QStringLiteral("op"), dealop::CurrentOperatorNo().toInt()},
        {QStringLiteral("remark"), d.Remark},       {QStringLiteral("cdate"), GetSystemDate()},
        {QStringLiteral("dealno"), d.DealNo},       {QStringLiteral("serial"), d.SerialNo},
        {QStringLiteral("tdate"), d.TradeDate},     {QStringLiteral("no"), d.DailyInstructionNo},
        {QStringLiteral("idx"), d.DailyModifyIndex}};
    // The condition and its bound value are added together; one without the other would leave the
    // placeholder and the values out of step.
    if (ReviewKeyHasDirection) {
        sql += QStringLiteral(" and C_ENTRUST_DIRECTION = :direction");
        values << std::pair{QStringLiteral("direction"), QVariant(d.EntrustDirection)};
    }
    SqlExec(sql, values);
}

// The order matters: checks before a serial is drawn, the serial before the deal is stored or
// sent, and the review status after the service has answered.
template <class TDeal>
int TDealMgntBase<TDeal>::ConfirmDeal()
{
    if (!DealChecked()) {
        // The direct mode opens no box here; the caller gets -1 and finds the reason in Message.
        if (DirectMode)
            return -1;
        if (HasMessage && !Message.isEmpty())
            ShowMessageBox(Message, QStringLiteral("提示"));
        return -2;
    }
    // A deal from a review keeps its stored serial, which SetCheckStatus needs to find the entry.
    // A new deal draws one from the sequence, and Deal keeps it, so another attempt with the same
    // record uses the same number.
    if (Deal.SerialNo == 0) {
        QVariant v;
        SelectSqlValue(QStringLiteral(" select seqrealdealno.nextval from dual"), 20, v);
        Deal.SerialNo = v.toInt();
    }
    // A deal that needs review stops here with 0; the service is called later, when mode "2"
    // confirms the stored entry.
    if (!DirectMode && Mode == QLatin1String("1") && NeedReview)
        return SaveForReview() ? 0 : -1;
    QString error;
    if (SendRealDeal(error) != 0) {
        Message = error;
        if (Mode == QLatin1String("2")) {
            // Status "5" still counts as awaiting a decision in ReviewAwaitsDecision, so the entry
            // can be confirmed again or rejected.
            SetCheckStatus(QStringLiteral("5"));
            return 3;
        }
        return -1;
    }
    if (!DirectMode && Mode == QLatin1String("2"))
        SetCheckStatus(QStringLiteral("2"));
    AfterConfirmed();
    return 1;
}

// The status is read from the table again at this point, so an entry decided elsewhere since it
// was loaded is refused.
template <class TDeal>
bool TDealMgntBase<TDeal>::RejectReview()
{
    if (!ReviewAwaitsDecision(Deal.SerialNo, Deal.TradeDate)) {
        SetMessage(QStringLiteral("该条复核记录状态不对，不能复核！"));
        return false;
    }
    if (RefuseOwnEntry())
        return false;
    SetCheckStatus(QStringLiteral("3"));
    return true;
}

template <class TDeal>
bool TDealMgntBase<TDeal>::ReverseDeals()
{
    const TDeal& d = Deal;
    bool linked = false;
    if (const QString refusal = ReverseRefusal(d.DailyInstructionNo, d.DailyModifyIndex, d.StockSerialNo, d.TradeDate,
                                               d.BusinClass, DirectMode, linked);
        !refusal.isEmpty()) {
        // A refusal from the cash linkage leaves HasMessage as it was, while other refusals set
        // it, so the caller can treat the two differently.
        if (linked)
            Message = refusal;
        else
            SetMessage(refusal);
        return false;
    }
    TIN_BANKREVERSE r;
    r.l_daily_instruction_no = d.DailyInstructionNo;
    r.l_index_daily_modify = d.DailyModifyIndex;
    r.c_entrust_direction = d.EntrustDirection;
    r.l_basecombi_id = d.CombiId;
    r.l_stock_serial_no = d.StockSerialNo;
    r.l_operator_no = dealop::CurrentOperatorNo().toInt();
    QString error;
    if (CallDealService(QStringLiteral("svc_bankreverse"), r, error) != 0) {
        Message = error;
        return false;
    }
    // Runs after the service has succeeded; voiding earlier would lose the entries of an
    // instruction whose deals still stand.
    if (NeedReview)
        VoidReviewEntries(d.DailyInstructionNo, d.DailyModifyIndex, d.TradeDate);
    return true;
}

// The template bodies live in this source file, so a manager for another deal type needs its own
// line here or it won't link. That type must have the field names used above.
template class TDealMgntBase<RBondDeal>;
template class TDealMgntBase<RHGDeal>;

}  // namespace bank
