/*
 * Issues trading instructions and reports the outcome. The full path completes the rows, builds
 * and judges their risk records, asks the operator, packs one request, calls the service, reads
 * the reply and sends the notice; the order matters because later steps read fields that earlier
 * ones fill or reset. The quiet path starts at packing and opens no dialog of its own, so its
 * caller has to bring completed rows and show the returned counts and lines. In both, the
 * instruction numbers from the reply are written back into the caller's record.
 */
#include "orders/services/instr/instrissue.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrnotice.h"
#include "orders/services/instr/instrrepo.h"
#include "framework/data/common/refnames.h"

#include <QCoreApplication>

#include <cstdlib>

namespace orders {

namespace {

const QString kConfirmCaption = QStringLiteral("指令确认");
const QString kIssueError = QStringLiteral("指令下达出错:");

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}
// Up to 15 significant digits without trailing zeros: 1000.0 gives "1000" and 0.25 gives "0.25".
// From 1e15 on the result is in exponent form.
QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

// Empty when the stock cache does not know the code; the outcome lines then begin with a bare
// separator and keep their columns.
QString ReportCode(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    return s ? Text(s->ReportCode) : QString();
}

// Session getters fill in text; an empty or non-numeric one gives 0.
int SessionInt(void (*Get)(QString&))
{
    QString v;
    Get(v);
    return v.toInt();
}

// Compares whole items, so "2" is found in "2;4;6" but would not be found in "24;6".
bool InList(const QString& Code, const char* List)
{
    return !Code.isEmpty() && QString::fromLatin1(List).split(QLatin1Char(';')).contains(Code);
}

// Asks the operator: a single row gets the text dialog, several get the list dialog. The caller
// has already turned away an empty vector. The collected pointers refer into Stocks, so it must
// not change while the texts are built.
bool Confirm(const std::vector<IN_DAILYSTOCK>& Stocks)
{
    std::vector<const IN_DAILYSTOCK*> lines;
    bool hasC = false;
    for (const IN_DAILYSTOCK& s : Stocks) {
        lines.push_back(&s);
        hasC = hasC || s.c_entrust_direction == QLatin1String("C");
    }
    if (lines.size() == 1)
        return ShowEntrustConfirm(BuildInstructionConfirmText(lines), 1, QString(), false, kConfirmCaption, true);
    const TConfirmRows rows = BuildInstructionConfirmRows(lines);
    const int total = rows.Buys + rows.Sells;
    // Three buys and two sells give a total of 5 followed by both counts. One row of direction C
    // is enough to leave just the total.
    const QString subTitle = hasC ? QStringLiteral("共 ") + QString::number(total) + QStringLiteral(" 条指令")
                                  : QStringLiteral("共 ") + QString::number(total) + QStringLiteral(" 条指令，") +
                                        QString::number(rows.Buys) + QStringLiteral("条买入， ") +
                                        QString::number(rows.Sells) + QStringLiteral("条卖出");
    // Mode 1 has no unit column, and the dialog is narrower by that column's 80: 520 against 600.
    const bool fundMode = GetCompanyAccountMode() == 1;
    const QString columns =
        fundMode
            ? QStringLiteral("证券代码|65^证券名称|65^委托方向|65^指令价格|80|2^指令数量|80|2|1^指令金额|85|2|1^账户|80")
            : QStringLiteral("证券代码|65^证券名称|65^委托方向|65^指令价格|80|2^指令数量|80|2|1^指令金额|85|2|1^"
                             "账户|80^单元|80");
    return ShowErrorDlg(subTitle, columns, rows.Rows, 1, QString(), fundMode ? 520 : 600, kConfirmCaption, false, true,
                        QString(), 0);
}

// WithZero puts a field of 0 before the success text, so instruction 57 ends in "57|0|下达成功" and
// otherwise in "57|下达成功".
QString ResultLine(const IN_DAILYSTOCK& S, int InstructionNo, bool WithZero)
{
    return ReportCode(S.vc_inter_code) + QLatin1Char('|') + StockName(S.vc_inter_code) + QLatin1Char('|') +
           DirectionName(S.c_market_no, S.c_entrust_direction) + QLatin1Char('|') + Shortest(S.l_amount) + QLatin1Char('|') +
           FundName(S.l_fund_id) + QLatin1Char('|') + QString::number(InstructionNo) +
           (WithZero ? QStringLiteral("|0") : QString()) + QStringLiteral("|下达成功");
}

}  // namespace

// Reads the listed fields from the first reply row. The numbers are copied into Direct even when
// ErrCode reports a refusal, so callers check the code before they use them. Direct may be null.
void ReadDailyDirectReply(TBiz2Unpacker& Reply, OUT_DAILYDIRECT& Result, IN_DAILYDIRECT* Direct)
{
    Reply.First();
    ReadRowFields(Reply, Result,
                  {"ErrCode", "ErrMsg", "l_warn_code", "vc_warn_msg", "l_daily_instruction_no", "l_index_daily_modify"});
    if (Direct) {
        Direct->l_daily_instruction_no = Result.l_daily_instruction_no;
        Direct->l_index_daily_modify = Result.l_index_daily_modify;
    }
}

// The notice must not turn an issued instruction into a failed one.
void NotifyIssued(int InstructionNo)
{
    try {
        SendInstructionNotice(InstructionNo, QString());
    } catch (const std::exception& e) {
        // The failure goes to the debug log and no further, so the issuing routine still returns
        // success.
        WriteDebugLog(QStringLiteral("指令[%1]的消息发送失败：").arg(InstructionNo) + QString::fromUtf8(e.what()));
    }
}

// Has the same leading fields as ResultLine, but takes the fund from a parameter and ends in the
// caller's message, so it can report failures too.
QString InstructionOutcomeLine(const IN_DAILYSTOCK& Row, int FundId, int InstructionNo, const QString& Message)
{
    return ReportCode(Row.vc_inter_code) + QLatin1Char('|') + StockName(Row.vc_inter_code) + QLatin1Char('|') +
           DirectionName(Row.c_market_no, Row.c_entrust_direction) + QLatin1Char('|') + Shortest(Row.l_amount) +
           QLatin1Char('|') + FundName(FundId) + QLatin1Char('|') + QString::number(InstructionNo) + QLatin1Char('|') +
           Message;
}

// 0 when the system information is not cached or its operator number is not numeric.
int CacheOperatorNo()
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    const RSystemInfo* s = sys->GetSystemInfo();
    return s ? Text(s->OperatorNo).toInt() : 0;
}

// Adds the stock dataset to a packer that has already been begun. It becomes the current dataset,
// so a caller that needs another one adds it afterwards.
void PackInstructionStocks(TBiz2Packer& Packer, const std::vector<IN_DAILYSTOCK>& Stocks, bool Issue)
{
    // The settlement speed is the last field, sent only with an issue.
    const std::span<const TOrderedField> fields(kDailyStockFields.data(), kDailyStockFields.size() - (Issue ? 0 : 1));
    Packer.AddDataset("stock");
    AddOrderedFields(Packer, fields);
    // The first row is open as soon as the fields are added, and PostRow starts each further one:
    // three stocks take two calls.
    for (size_t i = 0; i < Stocks.size(); ++i) {
        if (i > 0)
            Packer.PostRow();
        PutOrderedValues(Packer, Stocks[i], fields);
        // Set after the row's own values, so an issue sends "1" whatever the row holds.
        if (Issue)
            Packer.FindField("c_fund_bonus_type")->SetValue(QStringLiteral("1"));
    }
}

// Only "0" and "1" pass unchanged; an empty flag or "2" becomes "1".
QString NormaliseJudgeFlag(const QString& Flag)
{
    return Flag == QLatin1String("0") || Flag == QLatin1String("1") ? Flag : QStringLiteral("1");
}

// Gives "1" when the target type is in the list and the restriction allows it, else "2".
// Instruction types 2, 3 and 4 need restriction 2 or 3; other types need just a restriction other
// than 4. With restriction 1 and target 4, instruction type 1 gives "1" but type 2 gives "2".
QString GetControlTypeFlag(const QString& InstructionType, const QString& EntrustRestrict, const QString& TargetType)
{
    const bool target = InList(TargetType, "2;4;6;7;9");
    if (!InList(InstructionType, "2;3;4"))
        return EntrustRestrict != QLatin1String("4") && target ? QStringLiteral("1") : QStringLiteral("2");
    return InList(EntrustRestrict, "2;3") && target ? QStringLiteral("1") : QStringLiteral("2");
}

// The fact price and both control types are overwritten on each call, while the two flags get
// their "0" only when empty. A caller can therefore preset the flags but not the other fields.
void CompleteInstructionRow(IN_DAILYSTOCK& Row, const QString& BusinClass, int SettleSpeed)
{
    Row.en_fact_price = GetSpecialFactPrice(Row.vc_inter_code, Row.c_entrust_direction, Row.en_price1);
    if (Row.c_amount_balance_flag.isEmpty())
        Row.c_amount_balance_flag = QStringLiteral("0");
    if (Row.c_risk_influence_flag.isEmpty())
        Row.c_risk_influence_flag = QStringLiteral("0");
    // The length test is needed because contains also accepts an empty string and runs such as
    // "AB".
    if (BusinClass.size() == 1 && QStringLiteral("ABCDFGHJ").contains(BusinClass)) {
        Row.c_cash_control_type = QStringLiteral("0");
        Row.c_stock_control_type = QStringLiteral("0");
        return;
    }
    // Our cache keys the deal configuration by direction, market and settlement key.
    const QString settleKey = SettleSpeed == 0 || SettleSpeed == 1 ? QString::number(SettleSpeed) : QStringLiteral("N");
    TMemStoreRef<IBusinessDealConfig> configs("BusinessDealConfig");
    // Speed 1 looks under "1", speed 5 under "N". With no configuration both control types end up
    // empty, so nothing from an earlier call survives.
    const RBusinessDealConfig* c = configs->GetConfig(Row.c_entrust_direction, Row.c_market_no, settleKey);
    Row.c_cash_control_type = c ? Text(c->Flag1) : QString();
    Row.c_stock_control_type = c ? Text(c->Flag2) : QString();
}

// Builds the risk record for one row. The caller owns it and has to keep it alive while the risk
// batch works with the raw pointer. Dates, rival and temporary number belong to the instruction,
// so the issuing routine adds them afterwards.
std::unique_ptr<IN_RISK> MakeInstructionRisk(const IN_DAILYSTOCK& Row, const QString& InstructionType,
                                             const QString& EntrustRestrict, const QString& TargetType)
{
    auto r = std::make_unique<IN_RISK>();
    r->vc_session_id = QString::fromLocal8Bit(qgetenv("vc_session_id"));
    r->c_preinstruction_flag = QStringLiteral("0");
    r->l_fund_id = Row.l_fund_id;
    {
        TMemStoreRef<ICombi> combis("Combi");
        // The asset is found through the base combination and is 0 when that is not cached.
        const RCombi* c = combis->GetCombi(Row.l_basecombi_id);
        r->l_asset_id = c ? c->AssetId : 0;
    }
    r->l_basecombi_id = Row.l_basecombi_id;
    r->c_stock_target_type = GetControlTypeFlag(InstructionType, EntrustRestrict, TargetType);
    r->c_busin_class = QStringLiteral("1");
    r->c_risk_type = QStringLiteral("2");
    r->vc_inter_code = Row.vc_inter_code;
    r->c_entrust_direction = Row.c_entrust_direction;
    r->l_amount = Row.l_amount;
    // A row without a price gets one from its balance and amount, rounded to two decimals: 10,000
    // over 300 gives 33.33.
    r->en_price = FloatEqual(Row.en_price1, 0) ? RoundToPowerOfTen(DivideOrDefault(0, Row.l_amount, Row.en_balance), -2)
                                               : Row.en_price1;
    r->en_balance = Row.en_balance;
    r->en_interest = Row.en_interest;
    r->vc_other_inter_code = Row.vc_other_inter_code;
    r->vc_stockholder_id = QStringLiteral(" ");
    r->l_operator_no = SessionInt(&GetOperatorNo);
    r->l_company_no = SessionInt(&GetCompanyNo);
    r->l_iswrite = 1;
    r->c_businflag = QStringLiteral("0");
    return r;
}

// Judges all records as one batch and returns the dialog's answer. The issuing routine takes 1 and
// -1 as a stop and goes on with other values.
int JudgeInstructionRisks(const std::vector<IN_RISK*>& Risks, QStringList& ResultList, int RiskOption, int ViewOnly,
                          int Kind)
{
    // Repeated until the batch is open, which 0 reports; the records added below belong to that
    // batch.
    while (BeginRiskBatch(Kind, 1) != 0) { }
    for (IN_RISK* r : Risks)
        AddRiskBatchItem(r);
    return ShowRiskBatchJudge(ResultList, RiskOption, ViewOnly);
}

// Judges the batch and then tells the window, if there is one. TotalResult and RiskResult are
// filled before the event goes out, so a handler that runs at once can already read them.
int RunTotalRiskAndNotify(QObject* Window, int Message, int WParam, const std::vector<IN_RISK*>& Records,
                          QStringList& TotalResult, int& RiskResult, int Kind, int PostMode)
{
    while (BeginRiskBatch(Kind, 1) != 0) { }
    for (IN_RISK* r : Records)
        AddRiskBatchItem(r);
    RiskResult = CallTotalRisk(TotalResult);
    if (Window) {
        if (PostMode == 1) {
            // Qt's event queue takes ownership of a posted event and deletes it, so it has to be
            // on the heap. sendEvent runs the handler before it returns and takes no ownership, so
            // a local object will do there.
            QCoreApplication::postEvent(Window, new TRiskNotifyEvent(Message, WParam));
        } else {
            TRiskNotifyEvent e(Message, WParam);
            QCoreApplication::sendEvent(Window, &e);
        }
    }
    return RiskResult;
}

int ShowRiskJudgeList(QStringList& UnselectedKeys, const QStringList& Lines, int CancelFocus, int ViewOnly)
{
    return ShowRiskJudgeForm(UnselectedKeys, Lines, CancelFocus, ViewOnly);
}

// Builds one request of two datasets, the stock rows first and the instruction after them. The
// packer is begun and ended here, so callers pass a fresh one and add nothing to it.
void PackDailyDirect(const IN_DAILYDIRECT& Direct, const std::vector<IN_DAILYSTOCK>& Stocks, TBiz2Packer& Packer,
                     const std::vector<IN_DAILYBOND>& /*Bonds: not part of the request*/)
{
    Packer.BeginPack();
    PackInstructionStocks(Packer, Stocks, true);
    Packer.AddDataset("instr");
    AddOrderedFields(Packer, kDailyDirectFields);
    PutOrderedValues(Packer, Direct, kDailyDirectFields);
    QString session;
    GetSessionID(session);
    // Written after the record's values, so the current session replaces whatever Direct carried.
    // It has to happen while the instruction dataset is the current one.
    Packer.FindField("vc_session_id")->SetValue(session);
    Packer.EndPack();
}

// Returns 0 when issued, -1 when there are no rows or the operator declines, -2 when the risk
// check stops it or the back office refuses, and the service's own code when the call fails.
// Completed rows stay changed even when nothing is issued.
int IssueInstructions(IN_DAILYDIRECT& Direct, std::vector<IN_DAILYSTOCK>& Stocks, const std::vector<IN_DAILYBOND>& Bonds,
                      OUT_DAILYDIRECT& Result, const TIssueOptions& Options)
{
    // A copy, so a change to the caller's options while a dialog is open has no effect on this
    // run.
    const TIssueOptions options = Options;
    TClearJudgeRisk clear{Direct.c_judge_risk};
    if (Stocks.empty()) {
        // Nothing to issue: the back office would only refuse it.
        ShowMessageBox(kIssueError, QStringLiteral("提示"));
        return -1;
    }
    std::vector<std::unique_ptr<IN_RISK>> risks;
    for (IN_DAILYSTOCK& row : Stocks) {
        // Comes before the risk record, so the influence flag copied below is never empty.
        CompleteInstructionRow(row, Direct.c_busin_class, Direct.l_settle_speed);
        auto r = MakeInstructionRisk(row, Direct.c_instruction_type, Direct.c_entrust_restrict, Direct.c_target_type);
        if (Stocks.size() == 1)
            r->c_risk_influence_flag = row.c_risk_influence_flag;
        r->l_currency_date = Direct.l_first_settle_date;
        r->l_backcurrency_date = Direct.l_second_settle_date;
        r->l_temp_no = Direct.l_temp_no;
        r->l_begin_date = Direct.l_begin_date;
        r->l_end_date = Direct.l_end_date;
        r->l_rival_id = Direct.l_trade_rival_no;
        risks.push_back(std::move(r));
    }

    // The local check is skipped when the caller sent "0" or parameter 60192 is not "1"; an absent
    // parameter counts as "1".
    if (Direct.c_judge_risk != QLatin1String("0") && GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1")) {
        // Borrowed pointers; the risks vector keeps the records alive until the routine returns.
        std::vector<IN_RISK*> records;
        for (const auto& r : risks)
            records.push_back(r.get());
        QStringList resultList;
        const int judged = JudgeInstructionRisks(records, resultList, options.RiskOption, 0, 2);
        // 1 means the operator cancelled, -1 that the rules refused. ErrCode is 0 in both cases,
        // so a caller has to go by the return value or l_warn_code.
        if (judged == 1 || judged == -1) {
            Result.l_warn_code = -1;
            Result.vc_warn_msg.clear();
            Result.ErrCode = 0;
            Result.ErrMsg = judged == 1 ? QStringLiteral("触犯风控用户取消!") : QStringLiteral("指令下达触犯风控!");
            return -2;
        }
    }

    // Overwritten only now, because the check above decides by the caller's value. Several rows
    // send "0"; a single row sends parameter 60193, or "0" without one.
    Direct.c_judge_risk = Stocks.size() > 1 ? QStringLiteral("0") : GetSysParameterText(60193, QStringLiteral("0"));
    Direct.l_direct_instead_operator = CacheOperatorNo();
    Direct.c_judge_availablebalance = NormaliseJudgeFlag(Direct.c_judge_availablebalance);
    Direct.c_judge_availableamount = NormaliseJudgeFlag(Direct.c_judge_availableamount);
    if (Direct.c_etf_auto.isEmpty())
        Direct.c_etf_auto = QStringLiteral("0");

    // Asked after the risk check, so the operator is not shown an instruction that was already
    // stopped. Declining gives no message and leaves Result as it was.
    if (options.ShowConfirm && !Confirm(Stocks))
        return -1;

    TBiz2Packer packer;
    PackDailyDirect(Direct, Stocks, packer, Bonds);
    TBiz2Unpacker reply;
    QString failText;
    const int rc = CallRowsService(QStringLiteral("svc_dailydirect"), packer, reply, failText);
    // A failed call leaves Result untouched and shows only its text, unlike a refusal in the
    // reply, which fills Result first.
    if (rc != 0) {
        ShowMessageBox(kIssueError + failText, QStringLiteral("提示"));
        return rc;
    }
    ReadDailyDirectReply(reply, Result, &Direct);
    if (Result.ErrCode != 0) {
        ShowMessageBox(kIssueError + Result.ErrMsg + QLatin1Char('[') + QString::number(Result.ErrCode) + QLatin1Char(']'),
                       QStringLiteral("提示"));
        return -2;
    }
    QStringList rows;
    for (const IN_DAILYSTOCK& s : Stocks)
        rows << ResultLine(s, Result.l_daily_instruction_no, true);
    // Sent before a result dialog opens, so the notice does not wait for the operator to close it.
    NotifyIssued(Result.l_daily_instruction_no);

    if (options.ShowResult && Stocks.size() == 1) {
        ShowEntrustConfirm(BuildInstructionResultText(Stocks.front(), Result.l_daily_instruction_no, 1, 0, QString()), 2,
                           QStringLiteral("下达成功"), false, QStringLiteral("信息提示"), false);
    } else if (options.ShowResult) {
        ShowErrorDlg(QStringLiteral("下达成功，") + QString::number(Stocks.size()) + QStringLiteral("条下达成功"),
                     QStringLiteral("证券代码|70^证券名称|70^委托方向|70^指令数量|70|2|1^账户|70^指令序号|70|2"), rows, 2,
                     QString(), 430, QStringLiteral("信息提示"), false, false, QString(), 0);
    }
    return 0;
}

// Returns 0 in every case, so callers go by the counts and Result. With three rows a success
// counts 3 and 0, a refusal 0 and 3, and a failed call 0 and 1. The counts start anew on each
// call, but Lines is only appended to, so several calls can gather in one list.
int IssueInstructionsQuiet(IN_DAILYDIRECT& Direct, std::vector<IN_DAILYSTOCK>& Stocks,
                           const std::vector<IN_DAILYBOND>& Bonds, OUT_DAILYDIRECT& Result, QStringList& Lines,
                           int& Successes, int& Failures)
{
    TBiz2Packer packer;
    PackDailyDirect(Direct, Stocks, packer, Bonds);
    Successes = 0;
    Failures = 0;
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(QStringLiteral("svc_dailydirect"), packer, reply, failText) != 0) {
        Failures = 1;
        Result.ErrCode = -1;
        Result.ErrMsg = failText;
        return 0;
    }
    ReadDailyDirectReply(reply, Result, &Direct);
    if (Result.ErrCode != 0) {
        // A refused instruction issued nothing: its rows count as failures.
        Failures = int(Stocks.size());
        return 0;
    }
    Successes = int(Stocks.size());
    for (const IN_DAILYSTOCK& s : Stocks)
        Lines << ResultLine(s, Result.l_daily_instruction_no, false);
    NotifyIssued(Result.l_daily_instruction_no);
    return 0;
}

}  // namespace orders
