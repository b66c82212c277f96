/*
 * Checks instructions, packs them for the back office and reads the reply into each entry's
 * result. SingleInstrDirect sends one instruction; BatchInstrDirect sends many, where a refused
 * entry drops out or, for some sources, stops the rest. Both write flags, counts and prices into
 * the caller's records before packing them. If the reply holds instructions for a risk warning, a
 * further call answers for them, and automatic approval follows. Batch replies find their entry by
 * l_temp_no, so these numbers must differ within a batch. Several queries share SharedQuery, so
 * its rows must be read before the next SelectSqlValue.
 */
#include "instructions/engine/instrissue.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrnotice.h"
#include "orders/services/risk/uriskinterface.h"
#include "framework/data/common/refnames.h"

#include <QDate>
#include <QLocale>
#include <QMap>
#include <QTime>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <map>
#include <memory>

namespace instructions {

using cache::Text;

namespace {

QString Ms(std::int64_t start)
{
    return QString::number(GetElapsedMs(-1, start));
}

// A futures contract's last trading day, 0 without one; the code is bound.
int FuturesLastTradeDate(const QString& InterCode)
{
    // A dataset of its own leaves the rows in SharedQuery untouched.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_last_trade_date from TFuturesInfo where vc_inter_code = :inter_code"));
    q.ParamByName(QStringLiteral("inter_code")).Value = InterCode;
    q.Open();
    // With 0 as the answer, the date check in CheckInstrStockDates finds any valid end date too
    // late and refuses the instruction.
    return q.IsEmpty() ? 0 : int(q.Fields(0).AsInteger());
}

QString Param(int No, const char* Default)
{
    return GetSysParameter(No, QString::fromLatin1(Default)).toString();
}

bool ParamOn(int No)
{
    // A parameter that is not set counts as off.
    return GetSysParameter(No, false).toBool();
}

QString FirstMarket(const std::vector<IN_DAILYSTOCK*>& Stocks)
{
    // The first line's market stands for the whole instruction; without lines it is empty.
    return Stocks.empty() ? QString() : cache::StockMarket(Stocks.front()->vc_inter_code);
}

int EntryBusinessDate(const std::vector<IN_DAILYSTOCK*>& Stocks)
{
    // The fund's own date goes before the system's, which serves for an instruction without lines
    // or without a fund.
    if (!Stocks.empty() && Stocks.front()->l_fund_id > 0)
        return GetFundBusinessDate(Stocks.front()->l_fund_id);
    return GetBusinessDate();
}

// The engine's checks of holdings read the order services' line, which holds the fields they use.
bool CheckHoldings(const std::vector<IN_DAILYSTOCK*>& Stocks, const QString& BusinClass, bool Show, QString& Message)
{
    // Sized in full before any address is taken, so the pointers collected below stay valid. The
    // copies live only for this call.
    std::vector<orders::IN_DAILYSTOCK> lines(Stocks.size());
    std::vector<const orders::IN_DAILYSTOCK*> pointers;
    for (std::size_t i = 0; i < Stocks.size(); ++i) {
        CopyRecordFields(*Stocks[i], lines[i]);
        pointers.push_back(&lines[i]);
    }
    return CheckInstrHoldings(pointers, BusinClass, Show, Message);
}

// A nested packet of one record class: the fields, one row per record, the end.
QByteArray NestedPacket(const std::vector<const TInterfaceRecord*>& Records, int Decimals)
{
    // No records give an empty field instead of a packet with a heading and no rows.
    if (Records.empty())
        return QByteArray();
    TBiz2Packer p;
    p.BeginPack();
    // The field list comes from the first record alone, so the records must be of one class.
    PackObjectFields(Records.front(), &p, Decimals);
    bool first = true;
    for (const TInterfaceRecord* r : Records) {
        // Rows are closed between records and not after the last: three records take two PostRow
        // calls.
        if (!first)
            p.PostRow();
        first = false;
        PackObjectValues(r, &p);
    }
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

template <typename T>
std::vector<const TInterfaceRecord*> Records(const std::vector<T*>& Lines)
{
    // Only pointers are gathered; the records stay the caller's and must outlive the list.
    return std::vector<const TInterfaceRecord*>(Lines.begin(), Lines.end());
}

std::vector<const TInterfaceRecord*> Optional(const TInterfaceRecord* Record)
{
    // A missing record becomes an empty list, which NestedPacket turns into an empty field.
    return Record ? std::vector<const TInterfaceRecord*>{Record} : std::vector<const TInterfaceRecord*>{};
}

QString CodeText(const OUT_DAILYRECODE& Row)
{
    // Code 2145 with the message "limit" reads "(2145)limit".
    return QLatin1Char('(') + QString::number(Row.l_service_code) + QLatin1Char(')') + Row.vc_service_msg;
}

// One reply row into an entry's result, as a daily or a preset issue reads it.
void ApplyRow(const OUT_DAILYRECODE& Row, OUT_INSTRUCTION& Result, bool Preset, bool KeepServiceFailure)
{
    // The number that proves an issue depends on the kind: the instruction number for a preset,
    // the daily number otherwise.
    const int no = Preset ? Row.l_instruction_no : Row.l_daily_instruction_no;
    // With a number the instruction exists, so a code other than 0 is a warning and not an error.
    // Without one the same code and message become the failure.
    if (no > 0) {
        Result.l_warn_code = Row.l_service_code;
        Result.vc_warn_msg = Row.l_service_code == 0 ? QString() : CodeText(Row);
    } else {
        // SingleInstrDirect sets -101 when the service call itself failed; with KeepServiceFailure
        // the caller can still tell that from a refusal by the service.
        if (!(KeepServiceFailure && Result.ErrCode == -101))
            Result.ErrCode = -1;
        Result.ErrMsg = CodeText(Row);
    }
    // Copied for a failed row too, so numbers left from an earlier attempt do not remain.
    if (Preset) {
        Result.l_instruction_no = Row.l_instruction_no;
        Result.l_index_modify_instruction = Row.l_index_modify_instruction;
    } else {
        Result.l_daily_instruction_no = Row.l_daily_instruction_no;
        Result.l_index_daily_modify = Row.l_index_daily_modify;
    }
}

void HeadDefaults(IN_DIRECT& Head)
{
    // A negative number means none and goes out as 0, which the service choice reads as a new
    // instruction.
    if (Head.l_instruction_no < 0)
        Head.l_instruction_no = 0;
    if (Head.c_source.isEmpty())
        Head.c_source = QStringLiteral("1");
}

void JudgeFlagsAndOperator(IN_DIRECT& Head, bool Modify)
{
    (Modify ? Head.l_modify_operator : Head.l_direct_instead_operator) = orders::CacheOperatorNo();
    // Empty or unknown flags become "1", so judging is the default. A "0" set earlier, as for a
    // begin date still ahead, is kept; this step must therefore not be replaced by a plain
    // assignment.
    for (QString* flag : {&Head.c_judge_availablebalance, &Head.c_judge_availableamount})
        if (*flag != QLatin1String("0") && *flag != QLatin1String("1"))
            *flag = QStringLiteral("1");
    if (Head.c_etf_auto.isEmpty())
        Head.c_etf_auto = QStringLiteral("0");
}

void ExpireDeposits(const IN_DIRECT& Head, const std::vector<IN_DAILYDEPOSIT*>& Deposits,
                    const std::vector<IN_DAILYSTOCK*>& Stocks)
{
    // Other classes keep the expiry dates they came with.
    if (Head.c_busin_class != QLatin1String("B"))
        return;
    const QString code = Stocks.empty() ? QString() : Stocks.front()->vc_inter_code;
    const QString dir = Stocks.empty() ? QString() : Stocks.front()->c_entrust_direction;
    // Each deposit is handed over alone, so it gets a date of its own, while the code and
    // direction are the first line's for them all.
    for (IN_DAILYDEPOSIT* d : Deposits)
        d->l_expire_date = CalcDepositExpireDate(Head.l_end_date, {d}, code, dir);
}

void EmptyFlags(IN_DAILYSTOCK& Line)
{
    // Only an empty flag is filled; a value set by the form goes through unchanged.
    if (Line.c_amount_balance_flag.isEmpty())
        Line.c_amount_balance_flag = QStringLiteral("0");
    if (Line.c_risk_influence_flag.isEmpty())
        Line.c_risk_influence_flag = QStringLiteral("0");
}

QString OutcomeText(const IN_DIRECT& Head, const IN_DAILYSTOCK& First, const OUT_INSTRUCTION& Result, bool Preset)
{
    // Either lookup may find nothing; the text then shows blanks for the code, name or unit and
    // the outcome is still told.
    const RStockinfo* s = cache::Stock(First.vc_inter_code);
    const RCombi* c = cache::Combi(Head.l_basecombi_id);
    QStringList lines{QStringLiteral("委托方向：") + DirectionName(First.c_market_no, First.c_entrust_direction),
                      QStringLiteral("债券代码：") + (s ? Text(s->ReportCode) : QString()) + QStringLiteral("  ") +
                          (s ? Text(s->Name) : QString()),
                      QStringLiteral("指令数量：") + QLocale(QLocale::English).toString(First.l_amount, 'f', 2),
                      QStringLiteral("指令序号：") +
                          QString::number(Preset ? Result.l_instruction_no : Result.l_daily_instruction_no),
                      QStringLiteral("账    户：") + FundName(Head.l_fund_id),
                      QStringLiteral("单    元：") + (c ? AssetName(c->AssetId) : QString())};
    if (Result.l_warn_code != 0)
        lines << QStringLiteral("警告信息：") + Result.vc_warn_msg;
    return lines.join(QLatin1Char('\r'));
}

bool AsksRiskInteraction(const TBatchOutputDirect& Reply)
{
    // Read without a test, so the reply must hold at least one row.
    const int code = Reply.Rows.front().l_service_code;
    // The totals must ask for interaction with "1" or "2". Beyond that, something must have been
    // issued, or the first row must carry 2145 or 2150; another refusal has nothing to ask about.
    return IsCodeInList(Reply.Totals.c_risk_interaction, QStringLiteral("1,2")) &&
           (Reply.HasIssued() || code == 2145 || code == 2150);
}

QString InstructionKey(int No, int Index)
{
    // Number 120 with modify index 3 gives "120|3". This key ties reply rows, risk rows and
    // results together, so they must all be built here.
    return QString::number(No) + QLatin1Char('|') + QString::number(Index);
}

// The instructions the back office held for a risk warning.
QStringList HeldInstructions(const TBatchOutputDirect& Reply)
{
    QStringList held;
    for (const OUT_DAILYRECODE& row : Reply.Rows)
        if (row.l_daily_instruction_no > 0 && row.l_service_code == 2145)
            held << InstructionKey(row.l_daily_instruction_no, row.l_index_daily_modify);
    return held;
}

// Confirms what the back office held: one answer per held instruction.
void ConfirmHeld(const QString& Service, const TInBatchInstrDirect& Request, const TShowInsRisk& Risk,
                 const QStringList& Held, const QString& Source, bool Modify, TBatchOutputDirect& Reply)
{
    TInBatchInstrInteraction answer;
    QStringList seen;
    for (const orders::IN_RISK& r : Risk.Rows) {
        // The risk rows may name one instruction several times; seen limits it to one answer,
        // taken from its first row.
        const QString key = InstructionKey(r.l_daily_instruction_no, r.l_index_daily_modify);
        if (!Held.contains(key) || seen.contains(key))
            continue;
        seen << key;
        answer.AddInstruction(Request, r, Source, Modify);
    }
    WriteDebugLog(QStringLiteral("服务") + Service + QStringLiteral("调用开始"));
    const std::int64_t start = GetPerfCounter();
    QString text;
    const int rc = CallService(Service, answer.GetPackageText(), text);
    WriteDebugLog(QStringLiteral("服务") + Service + QStringLiteral("调用结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
    // The earlier reply is dropped here, so from now on the caller sees the outcome of this call.
    // Whoever needs the first reply must pass another object, as AnswerHeldInstructions does.
    Reply = TBatchOutputDirect();
    if (rc != 0) {
        Reply.Totals.ErrCode = -1;
        Reply.Totals.ErrMsg = text;
        // At least 1, so that a failed call never reports zero failures, even if no answer was
        // composed.
        Reply.Totals.l_failed_count = std::max(1, answer.Header.l_instr_count);
        Reply.Totals.c_risk_interaction = QStringLiteral("0");
        return;
    }
    WriteDebugLog(QStringLiteral("解析") + Service + QStringLiteral("返回串开始"));
    const std::int64_t parse = GetPerfCounter();
    ParseBatchDirectTagText(text, Reply);
    WriteDebugLog(QStringLiteral("解析") + Service + QStringLiteral("返回串结束，耗时") + Ms(parse) +
                  QStringLiteral("毫秒"));
}

// The issuer's decision on each risk row of a held instruction, as "text#key#code" lines in
// the rows' order: the judge-risk dialog in selection mode, one node per combination and
// security; "0" goes on, "1" was left unselected. Cancelled: the dialog was closed without
// going on.
QStringList AskRiskDecisions(const TShowInsRisk& Risk, const TBatchOutputDirect& Reply, const QStringList& Held,
                             bool& Cancelled)
{
    std::vector<orders::IN_RISK*> records;
    QStringList lines, texts;
    std::vector<orders::IN_RISK> rows;
    for (const orders::IN_RISK& r : Risk.Rows)
        if (Held.contains(InstructionKey(r.l_daily_instruction_no, r.l_index_daily_modify)))
            rows.push_back(r);
    // A second loop, because pointers into rows are collected here and would be lost if the vector
    // still grew.
    for (orders::IN_RISK& r : rows) {
        QString text;
        // There is no early exit, so with several reply rows of one temporary number the last text
        // counts.
        for (const OUT_DAILYRECODE& row : Reply.Rows)
            if (row.l_temp_no == r.l_temp_no)
                text = row.vc_service_msg;
        // The dialog's line is positional; columns not filled below stay empty but keep their
        // place between the bars.
        QStringList p(orders::rlCount);
        p[orders::rlWarnLevel] = QStringLiteral("1");
        p[orders::rlWarnOperation] = QStringLiteral("1");
        p[orders::rlInterCode] = r.vc_inter_code;
        p[orders::rlSerialNo] = QStringLiteral("0");
        p[orders::rlRiskType] = QStringLiteral("指令风控");
        p[orders::rlSummary] = text;
        p[orders::rlRiskMsg] = text;
        p[orders::rlCombiId] = QString::number(r.l_basecombi_id);
        p[orders::rlUftFlag] = QStringLiteral("1");  // the line carries its own texts
        p[orders::rlLayer] = QStringLiteral("2");
        lines << p.join(QLatin1Char('|'));
        texts << text;
        records.push_back(&r);
    }
    // The dialog takes its mode and records from this shared state, which must be set before it is
    // shown.
    orders::RiskBatchState().CallKind = orders::rckBatchSelect;
    orders::RiskBatchState().TreeMode = 0;
    orders::RiskBatchState().Pending = records;
    QStringList unselected;
    Cancelled = orders::ShowRiskJudgeForm(unselected, lines, 0, 0) != 0;
    QStringList decisions;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The dialog names what was left out by combination and security, as "15|ABC", not by
        // instruction. Two held instructions with the same combination and security therefore
        // share one decision.
        const QString key = QString::number(rows[k].l_basecombi_id) + QLatin1Char('|') + rows[k].vc_inter_code;
        // A cancelled dialog declines every row, whatever the unselected list says.
        const bool on = !Cancelled && !unselected.contains(key);
        // AnswerHeldInstructions splits the line at "#" by position, so the order is fixed:
        // "limit#120|3#1" declines instruction 120 with index 3 for the text "limit".
        decisions << texts[int(k)] + QLatin1Char('#') +
                         InstructionKey(rows[k].l_daily_instruction_no, rows[k].l_index_daily_modify) + QLatin1Char('#') +
                         (on ? QStringLiteral("0") : QStringLiteral("1"));
    }
    return decisions;
}

}  // namespace

// ----- checks -----

bool CheckDayEndFlow()
{
    // Parameter 60401 switches the whole check on; without it the flow table is not read.
    if (!ParamOn(60401))
        return true;
    // Only the flag "1" blocks; any other answer lets the instruction pass.
    if (SelectSqlValue(QStringLiteral(" select c_deal_flag from tflow where l_flow_id = 25 ")).toString().trimmed() !=
        QLatin1String("1"))
        return true;
    ShowMessageBox(QStringLiteral("系统正在进行日终流程处理，下一日初始化尚未完成，\r\n如需下达指令，请联系系统管理员"),
                   QStringLiteral("提示"));
    // The user has been told here, so the callers just return -1 and leave the result's message
    // alone.
    return false;
}

bool CheckPresetTriggeredModify(const IN_DIRECT& Head, bool Modify, bool Preset)
{
    // Concerns modifies of daily instructions; new ones and presets pass without a query.
    if (!Modify || Preset)
        return true;
    TKwDataSet& q = SharedQuery();
    // The value returned is not used: the call leaves its rows in SharedQuery, which is read from
    // there. A row means that the daily instruction stems from a preset one.
    SelectSqlValue(
        QStringLiteral("select a.l_daily_maxamount, a.en_daily_maxbalance from tpreinstructionstock a, tinstruction b "
                       "where a.l_instruction_no = b.l_instruction_no and a.l_index_modify_instruction = "
                       "b.l_index_modify_instruction and b.l_daily_instruction_no = ") +
        QString::number(Head.l_daily_instruction_no) + QStringLiteral(" and b.l_index_daily_modify = ") +
        QString::number(Head.l_index_daily_modify));
    q.First();
    if (q.Eof())
        return true;
    const double amount = q.FieldByName(QStringLiteral("l_daily_maxamount")).AsFloat();
    const double balance = q.FieldByName(QStringLiteral("en_daily_maxbalance")).AsFloat();
    // Without a daily maximum, by amount or by balance, the instruction may run over several days.
    if (!(amount > 0 && !FloatEqual(amount, 0)) && !(balance > 0 && !FloatEqual(balance, 0)))
        return true;
    if (Head.l_begin_date == Head.l_end_date)
        return true;
    const QDate begin = QDate::fromString(QString::number(Head.l_begin_date), QStringLiteral("yyyyMMdd"));
    // A window over midnight still counts as one day. Begin 20240131 at 210000 and end 20240201 at
    // 20000 pass, since the time runs back and the end is the next calendar day; QDate carries the
    // month over.
    if (Head.l_begin_time >= Head.l_end_time && begin.isValid() &&
        begin.addDays(1).toString(QStringLiteral("yyyyMMdd")).toInt() == Head.l_end_date)
        return true;
    ShowMessageBox(QStringLiteral("预置指令触发出来的指令不允许修改为多日指令！"), QStringLiteral("提示"));
    return false;
}

bool IsValidIntDate(int Value)
{
    // The calendar decides, not just the digits: 20230229 and 0 are both refused.
    return QDate::fromString(QString::number(Value), QStringLiteral("yyyyMMdd")).isValid();
}

bool IsValidIntTime(int Value)
{
    // The number is read as hours, minutes and seconds: 93000 splits into 9, 30 and 0, while
    // 126000 fails on its 60 minutes.
    return Value >= 0 && QTime(Value / 10000, Value / 100 % 100, Value % 100).isValid();
}

bool IsBusinessDate(int Date, int FundId)
{
    // Fund 0 stands for no particular fund and is measured against the system's date.
    return Date == (FundId == 0 ? GetBusinessDate() : GetFundBusinessDate(FundId));
}

bool CheckInstrDateTimeFormats(int BeginDate, int EndDate, int BeginTime, int EndTime, int& Code, QString& Message)
{
    // All four are worked out at once, and the first that fails, in this order, gives the message.
    // Whether the begin lies before the end is not compared here.
    const std::pair<bool, const char16_t*> checks[] = {{IsValidIntDate(BeginDate), u"开始日期应为日期"},
                                                       {IsValidIntDate(EndDate), u"结束日期应为日期"},
                                                       {IsValidIntTime(BeginTime), u"开始时间应为时间"},
                                                       {IsValidIntTime(EndTime), u"结束时间应为时间"}};
    for (const auto& [ok, text] : checks)
        if (!ok) {
            Code = -1;
            Message = QString::fromUtf16(text);
            return false;
        }
    return true;
}

bool CheckInstrStockDates(int BeginDate, int EndDate, bool Modify, const std::vector<IN_DAILYSTOCK*>& Stocks,
                          QString& Message, int& Code, bool Preset, int& LastTradeDate, const QString& Source,
                          const QString& DraftFlag)
{
    const QString caption = GetAccountCaption();
    // For sources "2" and "3" a modify or a draft of flag "2" skips both lower limits below, the
    // end date's as well as the begin date's.
    const bool skipBegin = IsCodeInList(Source, QStringLiteral("2,3")) && (Modify || DraftFlag == QLatin1String("2"));
    // Fills the answer and returns false, so that each check can refuse in one statement.
    auto refuse = [&](const QString& text) {
        Code = -1;
        Message = text;
        return false;
    };
    // Each fund's business date is read once per call: a long instruction has few funds.
    std::map<int, int> dates;
    for (const IN_DAILYSTOCK* line : Stocks) {
        auto date = dates.find(line->l_fund_id);
        if (date == dates.end())
            date = dates.emplace(line->l_fund_id, GetFundBusinessDate(line->l_fund_id)).first;
        const int business = date->second;
        if (!skipBegin) {
            // A modify may keep a begin date already past. With business date 20240110, a begin of
            // 20240108 and an end of 20240112 pass for a modify and are refused for a new
            // instruction.
            if (!Modify && BeginDate < business)
                return refuse(QStringLiteral("开始日期不能小于该") + caption + QStringLiteral("的业务日期"));
            if (EndDate < business)
                return refuse(QStringLiteral("结束日期不能小于该") + caption + QStringLiteral("的业务日期"));
        }
        // Parameter 60712 at "0", its default, forbids a begin date ahead of the business date;
        // presets are exempt.
        if (!Preset && Param(60712, "0") == QLatin1String("0") && BeginDate > business)
            return refuse(QStringLiteral("开始日期不能大于该") + caption + QStringLiteral("的业务日期"));
        if (line->c_invest_type.trimmed().isEmpty())
            return refuse(QStringLiteral("投资类型不能为空"));
        if (cache::StockType(line->vc_inter_code) == QLatin1String("R")) {
            // A date the caller already knows spares the query; 0 asks for it here.
            if (LastTradeDate == 0)
                LastTradeDate = FuturesLastTradeDate(line->vc_inter_code);
            if (EndDate > LastTradeDate) {
                const RStockinfo* s = cache::Stock(line->vc_inter_code);
                return refuse(QStringLiteral("指令结束日期不能大于") + (s ? Text(s->ReportCode) : QString()) +
                              QStringLiteral("的最后交易日(") + FormatIntDateText(QString::number(LastTradeDate)) +
                              QStringLiteral(")"));
            }
        }
    }
    return true;
}

bool CheckInstrDatesAndStocks(int BeginDate, int EndDate, int BeginTime, int EndTime, OUT_INSTRUCTION& Result,
                              const std::vector<IN_DAILYSTOCK*>& Stocks, bool Preset, bool Modify, int LastTradeDate,
                              const QString& Source, const QString& DraftFlag)
{
    int code = 0;
    QString text;
    // The order matters: the stock check compares dates as plain numbers and relies on the format
    // check having passed. On success Result is left untouched, and a last trading day read inside
    // does not reach the caller, as it is passed by value.
    if (CheckInstrDateTimeFormats(BeginDate, EndDate, BeginTime, EndTime, code, text) &&
        CheckInstrStockDates(BeginDate, EndDate, Modify, Stocks, text, code, Preset, LastTradeDate, Source, DraftFlag))
        return true;
    Result.ErrCode = code;
    Result.ErrMsg = text;
    return false;
}

// ----- approval -----

void DoApprove(int DailyInstructionNo, int ModifyIndex, bool Check)
{
    // Callers that have tested the parameter themselves pass Check as false and save reading it
    // once per row.
    if (Check && !ParamOn(60115))
        return;
    TKwDataSet& q = SharedQuery();
    SelectSqlValue(QStringLiteral("select c_risk_approve_status, c_flow_approve_status from tinstruction where "
                                  "l_daily_instruction_no = :no and l_index_daily_modify = :modify"),
                   0, {{QStringLiteral("no"), DailyInstructionNo}, {QStringLiteral("modify"), ModifyIndex}});
    q.First();
    if (q.Eof())
        return;
    // Both statuses are copied out before FlowApprove runs, so nothing after this point depends on
    // SharedQuery keeping its rows.
    const QString risk = q.FieldByName(QStringLiteral("c_risk_approve_status")).AsString().trimmed();
    const QString flow = q.FieldByName(QStringLiteral("c_flow_approve_status")).AsString().trimmed();
    // Without a status of "1" nothing is waiting, which makes a repeated call for the same
    // instruction harmless once its approval is done.
    if (risk != QLatin1String("1") && flow != QLatin1String("1"))
        return;
    WriteDebugLog(QStringLiteral("自动审批DoApprove开始"));
    const std::int64_t start = GetPerfCounter();
    // A risk approval needs no step of the client's.
    if (flow == QLatin1String("1"))
        FlowApprove(DailyInstructionNo, ModifyIndex, QStringLiteral("3"), QString(), 0);
    WriteDebugLog(QStringLiteral("自动审批DoApprove结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
}

bool FlowApprove(int DailyInstructionNo, int ModifyIndex, const QString& ApproveStatus, const QString& Reason, int,
                 QString* Failure)
{
    IN_FLOW_APPROVE r;
    // Date and time come from one reading, so they cannot fall on either side of midnight.
    const QDateTime now = GetSystemDateTime();
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    r.L_DAILY_INSTRUCTION_NO = DailyInstructionNo;
    r.L_INDEX_DAILY_MODIFY = ModifyIndex;
    // Both go out as plain numbers: 20240110 for the date, and 93005 for five seconds past half
    // past nine, without the leading zero.
    r.L_DATE = now.date().toString(QStringLiteral("yyyyMMdd")).toInt();
    r.L_TIME = now.time().toString(QStringLiteral("hhmmss")).toInt();
    r.L_APPROVE_OPERATOR = op.toInt();
    r.l_company_no = company.toInt();
    r.l_operator_no = 0;
    r.C_APPROVE_STATUS = ApproveStatus;
    r.VC_REASON = Reason;
    TBiz2Packer p;
    PackObject(&r, &p);
    TBiz2Unpacker in;
    QString failure;
    if (CallRecordService(QStringLiteral("svc_flow_approve"), p, in, failure) != 0) {
        // A refused step must not tell the next operators that it is their turn.
        WriteDebugLog((RecordCallRefused(in) ? QStringLiteral("自动审批被拒绝：") : QStringLiteral("自动审批失败：")) +
                      failure);
        if (Failure)
            *Failure = failure;
        return false;
    }
    // The notice follows only a step the service accepted and only for status "3", the one
    // DoApprove sends; other statuses succeed silently.
    if (ApproveStatus == QLatin1String("3"))
        orders::SendInstructionNotice(DailyInstructionNo, QString());
    return true;
}

// ----- issue -----

QString DailyKindWord(int BeginDate, int BeginTime, int EndDate, int EndTime, const QString& InterCode)
{
    if (CountMarketTradeDays(BeginDate, EndDate, InterCode) <= 1)
        return BeginTime > EndTime ? QStringLiteral("当日") : QStringLiteral("多日");
    return QStringLiteral("多日");
}

void ApplyControlTypes(IN_DAILYSTOCK& Line, const QString& BusinClass, int HeadSettleSpeed)
{
    // These classes have fixed control types and skip the configuration.
    if (IsCodeInList(BusinClass, QStringLiteral("F,G,H,J,W,7"))) {
        Line.c_cash_control_type = QStringLiteral("0");
        Line.c_stock_control_type = QStringLiteral("0");
        return;
    }
    // These keep the control types the line came with.
    if (IsCodeInList(BusinClass, QStringLiteral("A,B,C,D,E,U,d")))
        return;
    // Classes "f" and "S" carry the settlement speed on each line; for the others the head's speed
    // holds for the whole instruction.
    const int speed = IsCodeInList(BusinClass, QStringLiteral("f,S")) ? Line.l_settle_speed : HeadSettleSpeed;
    QString key;
    // Speeds 0 and 1 are their own key, and class "V" uses any speed as it is. With speed 2, "V"
    // looks up "2", "N" looks up "0" and the rest look up "N".
    if (speed == 0 || speed == 1 || BusinClass == QLatin1String("V"))
        key = QString::number(speed);
    else
        key = BusinClass == QLatin1String("N") ? QStringLiteral("0") : QStringLiteral("N");
    const auto config = FindBusinessDealConfig(Line.c_entrust_direction, cache::StockMarket(Line.vc_inter_code), key);
    // Without a configuration both types are emptied, so a type left from an earlier choice of
    // direction or security does not go out.
    Line.c_cash_control_type = config ? config->Flag1 : QString();
    Line.c_stock_control_type = config ? config->Flag2 : QString();
}

int SingleInstrDirect(IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks, const std::vector<IN_DAILYBOND*>& Bonds,
                      OUT_INSTRUCTION& Result, const TSingleInstrOptions& Options)
{
    WriteDebugLog(QStringLiteral("指令函数InstrDirect开始"));
    const std::int64_t start = GetPerfCounter();
    // Set up ahead of the first check so that it runs on each way out. It clears c_judge_risk,
    // which is decided anew for each call and must not stay on the caller's head.
    struct End {
        IN_DIRECT& head;
        std::int64_t start;
        ~End()
        {
            head.c_judge_risk.clear();
            WriteDebugLog(QStringLiteral("指令函数InstrDirect结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
        }
    } end{Head, start};

    if (Head.l_instruction_no < 0)
        Head.l_instruction_no = 0;
    if (Head.c_source.isEmpty())
        Head.c_source = QStringLiteral("1");
    if (Head.c_nextday_trade.isEmpty())
        Head.c_nextday_trade = QStringLiteral("0");
    // The day-end question is for new instructions; one that already has a number of either kind
    // goes on without it.
    if (!Options.SkipDayEndCheck && Head.l_daily_instruction_no == 0 && Head.l_instruction_no == 0 && !CheckDayEndFlow())
        return -1;
    const QString market = FirstMarket(Stocks);
    if (!CheckSettleDatesOnTradeDays(market, Head.l_first_settle_date, Head.l_second_settle_date)) {
        Result.ErrCode = -1;
        Result.ErrMsg = QStringLiteral("银行间交易日不是系统交易日");
        return -1;
    }
    const int business = EntryBusinessDate(Stocks);
    // Starts from parameter 60193 whatever the caller set; the steps below can only lower it to
    // "0".
    Head.c_judge_risk = Param(60193, "0");
    // An instruction that begins after the business date is not judged against the cash and
    // position of now. With business date 20240110 and begin 20240111 both flags go to "0"; risk
    // judging is dropped too only if parameter 60102 is "0".
    if (Head.l_begin_date > business) {
        Head.c_judge_availablebalance = QStringLiteral("0");
        Head.c_judge_availableamount = QStringLiteral("0");
        if (Param(60102, "1") == QLatin1String("0"))
            Head.c_judge_risk = QStringLiteral("0");
    }
    // Comes after the date rule and can only switch judging off, so the order of the two does not
    // change the result.
    if (!IsRiskJudgedBusiness(Head.c_busin_class, market, Stocks.empty() ? QString() : Stocks.front()->c_entrust_direction))
        Head.c_judge_risk = QStringLiteral("0");

    bool modify = false;
    QString service;
    if (Options.Preset) {
        modify = Head.l_instruction_no != 0;
        service = modify ? QStringLiteral("bch_premodify") : QStringLiteral("bch_predirect");
    } else {
        // A draft of flag "2" already has a number but is issued for the first time, so it goes to
        // the issuing service and not to the modifying one.
        modify = Head.l_daily_instruction_no != 0 && Head.c_draft_flag != QLatin1String("2");
        service = modify ? QStringLiteral("bch_dailymodify") : QStringLiteral("bch_dailydirect");
    }
    // The 0 lets the check look up the last trading day itself.
    if (!CheckInstrDatesAndStocks(Head.l_begin_date, Head.l_end_date, Head.l_begin_time, Head.l_end_time, Result, Stocks,
                                  Options.Preset, modify, 0, Head.c_source, Head.c_draft_flag))
        return -1;
    // The range is tested on the first line's price for the operator already in l_modify_operator;
    // JudgeFlagsAndOperator fills that field further down, so the caller must have set it.
    if (modify && !Stocks.empty() &&
        !CheckOperatorPriceRange(Head.l_modify_operator, Head.l_fund_id, Stocks.front()->vc_inter_code,
                                 Stocks.front()->en_price1)) {
        Result.ErrCode = -1;
        Result.ErrMsg = QStringLiteral("人员控制价格范围");
        return -1;
    }
    if (!CheckPresetTriggeredModify(Head, modify, Options.Preset))
        return -1;
    for (IN_DAILYSTOCK* line : Stocks) {
        // Class "4" keeps the en_fact_price it came with.
        if (Head.c_busin_class != QLatin1String("4"))
            line->en_fact_price = GetFactPrice(line->vc_inter_code, line->c_entrust_direction, line->en_price1);
        EmptyFlags(*line);
        // The flags and control types must be set before CheckHoldings, which works on copies of
        // the lines.
        ApplyControlTypes(*line, Head.c_busin_class, Head.l_settle_speed);
    }
    // The three counts in the head must match the nested packets and are therefore set before the
    // head is packed.
    Head.l_stock_count = int(Stocks.size());
    QString holdingText;
    if (!CheckHoldings(Stocks, Head.c_busin_class, true, holdingText))
        return -1;
    JudgeFlagsAndOperator(Head, modify);
    Head.l_bond_count = int(Bonds.size());
    // Needs the final end date and lines, and must precede the packing of the deposits below.
    ExpireDeposits(Head, Options.Deposits, Stocks);
    Head.l_deposit_count = int(Options.Deposits.size());

    TBiz2Packer p;
    p.BeginPack();
    IN_BATCH_DIRECT header;
    header.l_instr_count = 1;
    header.c_batch_type = QStringLiteral("1");
    header.c_warningrisk_mode = Options.WarningRiskMode;
    IN_BATCH_LINES lines;
    // Stock lines are packed with 12 decimals, the other nested records with 8.
    lines.Stock = NestedPacket(Records(Stocks), 12);
    lines.Bond = NestedPacket(Records(Bonds), 8);
    lines.Deposit = NestedPacket(Records(Options.Deposits), 8);
    lines.Rateexchange = NestedPacket(Optional(Options.RateExchange), 8);
    lines.TreatyHGDetail = NestedPacket(Optional(Options.TreatyHG), 8);
    lines.FuturePlusCof = NestedPacket(Optional(Options.FuturePlusCof), 8);
    // Header, nested packets and head form one row. The field names of all three come first and
    // then their values in the same order; changing one list without the other would put values
    // under wrong names.
    for (const TInterfaceRecord* r : std::initializer_list<const TInterfaceRecord*>{&header, &lines, &Head})
        PackObjectFields(r, &p, 12);
    for (const TInterfaceRecord* r : std::initializer_list<const TInterfaceRecord*>{&header, &lines, &Head})
        PackObjectValues(r, &p);
    p.EndPack();

    WriteDebugLog(QStringLiteral("服务") + service + QStringLiteral("调用开始"));
    const std::int64_t callStart = GetPerfCounter();
    TBiz2Unpacker packed;
    QString failure;
    // the batch's totals and rows carry their own codes, which the result reader takes
    const int rc = CallRowsService(service, p, packed, failure);
    WriteDebugLog(QStringLiteral("服务") + service + QStringLiteral("调用结束，耗时") + Ms(callStart) +
                  QStringLiteral("毫秒"));
    TBatchOutputDirect reply;
    if (rc != 0) {
        // A failed call leaves reply as constructed, and the user sees the failure at once. The
        // -101 for a daily instruction survives ApplyRow below; a preset gets the plain -1.
        Result.ErrCode = Options.Preset ? -1 : -101;
        ShowErrorBox(failure);
    } else {
        ParseBatchDirectResult(packed, reply);
    }
    if (AsksRiskInteraction(reply)) {
        WriteDebugLog(QStringLiteral("解析风控提示信息。"));
        // The packet has already gone out; this request exists to show the risk messages and to
        // compose the confirmation. It borrows the head and the lines.
        TInBatchInstrDirect request;
        request.Header.l_instr_count = 1;
        request.Header.c_batch_type = QStringLiteral("1");
        request.Header.c_warningrisk_mode = Options.WarningRiskMode;
        auto in = std::make_unique<TInInstrDirect>();
        in->Head = &Head;
        in->Stocks = Records(Stocks);
        request.Instructions.push_back(std::move(in));
        TShowInsRisk risk;
        risk.LoadRiskMessage(request, reply, QString(), Options.Preset ? QStringLiteral("1") : QStringLiteral("0"));
        WriteDebugLog(QStringLiteral("提示指令服务返回的风控信息。"));
        // A refusal with 2145 or 2150 is shown but has nothing to confirm. The held list is built
        // as an argument, before ConfirmHeld empties reply, and the confirmation goes to the same
        // service as the instruction.
        if (reply.HasIssued())
            ConfirmHeld(service, request, risk, HeldInstructions(reply), Head.c_source, modify, reply);
    }
    // Works on the reply of the confirmation if there was one, so an instruction whose
    // confirmation failed is not approved here.
    if (reply.HasIssued() && ParamOn(60115))
        for (const OUT_DAILYRECODE& row : reply.Rows)
            if (row.l_daily_instruction_no > 0)
                DoApprove(row.l_daily_instruction_no, row.l_index_daily_modify, false);
    // An error in the totals concerns the whole call and goes before what the rows say.
    if (reply.Totals.ErrCode != 0) {
        Result.ErrCode = -1;
        Result.ErrMsg = reply.Totals.ErrMsg;
    } else {
        // One instruction was sent, so its answer is the first row.
        ApplyRow(reply.Rows.front(), Result, Options.Preset, true);
    }
    if (Result.ErrCode != 0)
        return -1;
    // Reads the statuses again and approves only if the flow status is still "1". A preset has no
    // daily number and is left out.
    if (!Options.Preset)
        DoApprove(Result.l_daily_instruction_no, Result.l_index_daily_modify, true);
    // From here the instruction exists: 1 tells of a warning, 0 of none, and -1 has been returned
    // above for anything not issued.
    const int result = Result.l_warn_code != 0 ? 1 : 0;
    if ((result == 0 && Options.ShowSuccess) || (result == 1 && Options.ShowWarning))
        orders::ShowEntrustConfirm(Stocks.empty() ? QString() : OutcomeText(Head, *Stocks.front(), Result, Options.Preset),
                                   2, QStringLiteral("下达成功"), false, QStringLiteral("信息提示"));
    return result;
}

int ValidateAndBatchDirect(TBatchInstrDirect& Batch, int RiskFocus, bool Preset, const QString& RiskText,
                           bool SkipDayEndCheck, const QString& WarningRiskMode)
{
    if (Batch.empty())
        return -1;
    // The first entry speaks for the batch: it decides whether this is a modify and which
    // settlement dates are tested, so a batch must not mix kinds.
    const TInstrDirect& first = Batch.front();
    const IN_DIRECT& head = *first.Head;
    const bool modify = head.l_daily_instruction_no > 0 || head.l_instruction_no > 0;
    // These checks return -1 without touching the entries' results, so a caller cannot look there
    // for the reason.
    if (!SkipDayEndCheck && !modify && !CheckDayEndFlow())
        return -1;
    if (!CheckPresetTriggeredModify(head, modify, Preset))
        return -1;
    if (!CheckSettleDatesOnTradeDays(FirstMarket(first.Stocks), head.l_first_settle_date, head.l_second_settle_date))
        return -1;
    return BatchInstrDirect(Batch, RiskFocus, Preset, RiskText, SkipDayEndCheck, WarningRiskMode);
}

namespace {

// The batch's judging flags; whether any instruction is judged for risk.
bool SetBatchJudgeFlags(TBatchInstrDirect& Batch)
{
    // The same date rule as for a single instruction, applied to each entry with its own fund's
    // date. The risk flag otherwise starts from what the caller set, not from parameter 60193.
    for (TInstrDirect& e : Batch)
        if (EntryBusinessDate(e.Stocks) < e.Head->l_begin_date) {
            e.Head->c_judge_availablebalance = QStringLiteral("0");
            e.Head->c_judge_availableamount = QStringLiteral("0");
            if (Param(60102, "1") == QLatin1String("0"))
                e.Head->c_judge_risk = QStringLiteral("0");
        }
    bool batchRisk = false;
    for (TInstrDirect& e : Batch) {
        if (!IsRiskJudgedBusiness(e.Head->c_busin_class, FirstMarket(e.Stocks),
                                  e.Stocks.empty() ? QString() : e.Stocks.front()->c_entrust_direction))
            e.Head->c_judge_risk = QStringLiteral("0");
        // An empty flag counts as judged. One judged entry is enough, and those after it need no
        // look, because ComposeBatchRequest puts the common answer on each entry it takes.
        if (e.Head->c_judge_risk != QLatin1String("0")) {
            batchRisk = true;
            break;
        }
    }
    for (TInstrDirect& e : Batch)
        HeadDefaults(*e.Head);
    return batchRisk;
}

// The service that issues (or modifies) the batch.
QString BatchService(const IN_DIRECT& first, bool Preset, bool& modify)
{
    QString service;
    if (Preset) {
        modify = first.l_instruction_no != 0;
        service = modify ? QStringLiteral("bch_premodify") : QStringLiteral("bch_predirect");
    } else {
        // Unlike for a single instruction the modify index must be set too: number 120 with index
        // 0 goes to bch_dailydirect.
        modify = first.l_daily_instruction_no != 0 && first.l_index_daily_modify != 0 &&
                 first.c_draft_flag != QLatin1String("2");
        service = modify ? QStringLiteral("bch_dailymodify") : QStringLiteral("bch_dailydirect");
    }
    return service;
}

// The lines' fact prices: one statement for a basket's prices, else the first line's.
void SetBatchFactPrices(TInstrDirect& e)
{
    const IN_DIRECT& h = *e.Head;
    if (h.c_busin_class != QLatin1String("4") && !e.Stocks.empty()) {
        // A basket is priced line by line, unless its type is "3" or its class is "S" or "W";
        // those take the price of the first line for them all.
        if (e.Stocks.size() > 1 && h.c_instruction_type != QLatin1String("3") &&
            !IsCodeInList(h.c_busin_class, QStringLiteral("S,W"))) {
            QString sql;
            std::vector<const IN_DAILYSTOCK*> lines(e.Stocks.begin(), e.Stocks.end());
            GetTmpStockSQL(sql, lines);
            QMap<QString, double> prices;
            if (!sql.isEmpty()) {
                // Fills SharedQuery, which is read out into the map at once, before another query
                // can replace the rows.
                SelectSqlValue(sql);
                TKwDataSet& q = SharedQuery();
                for (q.First(); !q.Eof(); q.Next())
                    prices.insert(q.FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed(),
                                  q.FieldByName(QStringLiteral("FactPrice")).AsFloat());
            }
            // An entered price stands: 10.25 stays 10.25. Only a price of 0 takes the queried one,
            // and a code the query did not return ends with 0.
            for (IN_DAILYSTOCK* line : e.Stocks)
                line->en_fact_price = FloatEqual(line->en_price1, 0) ? prices.value(line->vc_inter_code) : line->en_price1;
        } else {
            const IN_DAILYSTOCK& f = *e.Stocks.front();
            const double price = GetFactPrice(f.vc_inter_code, f.c_entrust_direction, f.en_price1);
            for (IN_DAILYSTOCK* line : e.Stocks)
                line->en_fact_price = price;
        }
    }
}

// Each instruction's checks and line flags; the temporary numbers of those refused.
QStringList CheckBatchLines(TBatchInstrDirect& Batch, bool Preset, bool modify)
{
    // Counted over the whole batch, so the limit also catches entries that are small by
    // themselves: two of 600 lines make 1200 and both are refused.
    std::size_t total = 0;
    for (const TInstrDirect& e : Batch)
        total += e.Stocks.size();
    QStringList failed;
    // Marks the entry's result and records its temporary number, which ComposeBatchRequest uses to
    // leave it out.
    auto refuse = [&failed](TInstrDirect& e, const QString& text) {
        e.Result->ErrCode = -1;
        e.Result->ErrMsg = text;
        failed << QString::number(e.Head->l_temp_no);
    };
    const QString capacity = QStringLiteral("组合证券超过容量限制") + QString::number(1000) + QStringLiteral("个");
    int lastTradeDate = 0;
    QString lastFutures;
    for (TInstrDirect& e : Batch) {
        IN_DIRECT& h = *e.Head;
        if (total > 1000 || e.Stocks.size() > 1000) {
            refuse(e, capacity);
            continue;
        }
        if (modify && !e.Stocks.empty() &&
            !CheckOperatorPriceRange(h.l_modify_operator, h.l_fund_id, e.Stocks.front()->vc_inter_code,
                                     e.Stocks.front()->en_price1)) {
            refuse(e, QStringLiteral("人员控制价格范围"));
            continue;
        }
        int known = 0;
        if (h.c_busin_class == QLatin1String("4") && !e.Stocks.empty()) {
            // Neighbouring entries of the same contract share one query; the date is read again
            // once the contract changes.
            if (e.Stocks.front()->vc_inter_code != lastFutures) {
                lastFutures = e.Stocks.front()->vc_inter_code;
                lastTradeDate = FuturesLastTradeDate(lastFutures);
            }
            known = lastTradeDate;
        }
        // The check has written the reason into the result already, so just the number is added
        // and refuse is not used.
        if (!CheckInstrDatesAndStocks(h.l_begin_date, h.l_end_date, h.l_begin_time, h.l_end_time, *e.Result, e.Stocks,
                                      Preset, modify, known, h.c_source, h.c_draft_flag)) {
            failed << QString::number(h.l_temp_no);
            continue;
        }
        // Runs for entries that passed the tests above, so no prices are read for refused ones.
        // Prices and control types must both be in place before CheckHoldings copies the lines.
        SetBatchFactPrices(e);
        for (IN_DAILYSTOCK* line : e.Stocks) {
            EmptyFlags(*line);
            ApplyControlTypes(*line, h.c_busin_class, h.l_settle_speed);
        }
        QString text;
        // Here the reason goes into the entry's result, so that one refusal does not hold up the
        // entries after it.
        if (!CheckHoldings(e.Stocks, h.c_busin_class, false, text))
            refuse(e, text);
    }
    return failed;
}

// The request of the instructions that passed; false when one refused stops them all.
bool ComposeBatchRequest(TBatchInstrDirect& Batch, const QStringList& failed, bool allOrNothing, bool batchRisk, bool modify,
                         TInBatchInstrDirect& request)
{
    bool allowed = true;
    for (TInstrDirect& e : Batch) {
        if (failed.contains(QString::number(e.Head->l_temp_no)))
            continue;
        // Reached at the first entry that passed while another was refused. If every entry was
        // refused, allowed stays true and the count of 0 prevents the call instead.
        if (allOrNothing && !failed.isEmpty()) {
            allowed = false;
            break;
        }
        IN_DIRECT& h = *e.Head;
        // One entry to be judged makes the whole batch judged, including entries whose own flag
        // was "0".
        h.c_judge_risk = batchRisk ? QStringLiteral("1") : QStringLiteral("0");
        // Set after the common flag so that it wins: a draft of flag "1" is sent without risk or
        // flow judging.
        if (h.c_draft_flag == QLatin1String("1")) {
            h.c_judge_risk = QStringLiteral("0");
            h.c_judge_flow = QStringLiteral("0");
        }
        JudgeFlagsAndOperator(h, modify);
        // The request holds pointers to the entry's records, which must stay alive and unchanged
        // until the package text has been taken and the risk messages answered.
        auto in = std::make_unique<TInInstrDirect>();
        in->Head = &h;
        h.l_stock_count = int(e.Stocks.size());
        h.l_bond_count = int(e.Bonds.size());
        h.l_deposit_count = int(e.Deposits.size());
        ExpireDeposits(h, e.Deposits, e.Stocks);
        in->Stocks = Records(e.Stocks);
        in->Bonds = Records(e.Bonds);
        in->Deposits = Records(e.Deposits);
        in->RateExchanges = Optional(e.RateExchange);
        in->TreatyHGs = Optional(e.TreatyHG);
        in->FuturePlusCofs = Optional(e.FuturePlusCof);
        request.Instructions.push_back(std::move(in));
        // Counts what is really sent; the callers rely on 0 meaning that nothing passed.
        request.Header.l_instr_count += 1;
        request.Header.c_batch_type = QStringLiteral("1");
    }
    return allowed;
}

// The back office's reply, or the failure as the totals of a reply; text is what it sent.
void CallBatchService(const QString& service, TInBatchInstrDirect& request, TBatchOutputDirect& reply, QString& text)
{
    WriteDebugLog(QStringLiteral("服务") + service + QStringLiteral("调用开始"));
    const std::int64_t callStart = GetPerfCounter();
    const int rc = CallService(service, request.GetPackageText(), text);
    WriteDebugLog(QStringLiteral("服务") + service + QStringLiteral("调用结束，耗时") + Ms(callStart) +
                  QStringLiteral("毫秒"));
    if (rc != 0) {
        // The failure takes the form of a reply, so ReComposeOutput can spread its text over the
        // entries. The "0" for risk interaction keeps the risk dialog from opening on it.
        reply.Totals.ErrCode = -1;
        reply.Totals.ErrMsg = text;
        reply.Totals.l_failed_count = request.Header.l_instr_count;
        reply.Totals.c_risk_interaction = QStringLiteral("0");
    } else {
        WriteDebugLog(QStringLiteral("解析") + service + QStringLiteral("返回串[") + text + QStringLiteral("]开始"));
        const std::int64_t parseStart = GetPerfCounter();
        ParseBatchDirectTagText(text, reply);
        WriteDebugLog(QStringLiteral("解析") + service + QStringLiteral("返回串结束，耗时") + Ms(parseStart) +
                      QStringLiteral("毫秒"));
    }
}

// The issuer's decision on the instructions the risk check held: the kept confirmed, the others
// withdrawn and failed; the withdrawn keys.
void AnswerHeldInstructions(TBatchInstrDirect& Batch, TInBatchInstrDirect& request, TBatchOutputDirect& reply,
                            const QString& text, bool Preset, bool modify, const IN_DIRECT& first, QStringList& withdrawn)
{
    WriteDebugLog(QStringLiteral("解析风控信息"));
    TShowInsRisk risk;
    risk.LoadRiskMessage(request, reply, text, Preset ? QStringLiteral("1") : QStringLiteral("0"));
    WriteDebugLog(QStringLiteral("提示指令服务返回的风控信息。"));
    const QStringList held = HeldInstructions(reply);
    // Nothing to decide, so the results ReComposeOutput has written stand as they are.
    if (held.isEmpty())
        return;
    // An instruction goes on only when the issuer kept every one of its lines.
    bool cancelled = false;
    QStringList confirm = held;
    QMap<QString, QString> texts;
    for (const QString& line : AskRiskDecisions(risk, reply, held, cancelled)) {
        const QStringList item = line.split(QLatin1Char('#'));
        // One declined line withdraws its instruction. With "a#120|3#0" and "b#120|3#1" the key
        // "120|3" leaves confirm and joins withdrawn with the text "b"; if several lines are
        // declined, the last text stays.
        if (item.value(2) != QLatin1String("0")) {
            confirm.removeAll(item.value(1));
            withdrawn << item.value(1);
            texts[item.value(1)] = item.value(0);
        }
    }
    // An instruction with several declined lines was added once for each.
    withdrawn.removeDuplicates();
    // Collected before the services are called, because ReComposeOutput may change the numbers in
    // the results, and the keys would no longer match.
    std::vector<std::pair<OUT_INSTRUCTION*, QString>> refused;
    for (TInstrDirect& e : Batch) {
        const QString key = InstructionKey(e.Result->l_daily_instruction_no, e.Result->l_index_daily_modify);
        if (withdrawn.contains(key))
            refused.emplace_back(e.Result, texts.value(key));
    }
    // The kept keys go to svc_insenable and the declined ones to svc_insdisable, so each held
    // instruction gets an answer from one of the two; an empty list makes no call.
    for (const auto& [service, keys] :
         {std::pair{QStringLiteral("svc_insenable"), confirm}, std::pair{QStringLiteral("svc_insdisable"), withdrawn}}) {
        if (keys.isEmpty())
            continue;
        // A separate object, since ConfirmHeld empties what it is given while risk and the caller
        // still work with the first reply.
        TBatchOutputDirect answered;
        ConfirmHeld(service, request, risk, keys, first.c_source, modify, answered);
        ReComposeOutput(Batch, answered, Preset, -1);
    }
    // Not confirmed: failed, without the numbers the back office gave them.
    for (auto& [r, text] : refused) {
        // Written last, over whatever the withdrawal's reply put into the result. A cancelled
        // dialog shows as -2, an instruction left unselected as 1 with its risk text.
        r->l_warn_code = cancelled ? -2 : 1;
        r->vc_warn_msg = cancelled ? QStringLiteral("用户取消") : text;
        r->ErrCode = -1;
        r->ErrMsg = cancelled ? QStringLiteral("用户取消") : QStringLiteral("用户未选中");
        // Without numbers these entries no longer count as issued in BatchOutcome.
        r->l_daily_instruction_no = r->l_index_daily_modify = 0;
    }
}

int BatchOutcome(const TBatchInstrDirect& Batch, const TInBatchInstrDirect& request, const TBatchOutputDirect& reply,
                 bool allowed, const QStringList& withdrawn, const QStringList& failed)
{
    // -1 means that nothing went through: no entry was sent, none was issued, or one refusal
    // stopped the batch.
    if (request.Header.l_instr_count == 0 || !reply.HasIssued() || !allowed)
        return -1;
    // After a withdrawal the first reply's counts no longer tell the outcome, so the results
    // themselves are searched: 1 if an entry still has a number, -1 if none does.
    if (!withdrawn.isEmpty()) {
        const bool any = std::any_of(Batch.begin(), Batch.end(), [](const TInstrDirect& e) {
            return e.Result->l_daily_instruction_no > 0 || e.Result->l_instruction_no > 0;
        });
        return any ? 1 : -1;
    }
    // 0 needs both: no failure counted by the service and none refused before sending. Ten entries
    // with one refused locally and nine issued give 1.
    return reply.Totals.l_failed_count == 0 && failed.isEmpty() ? 0 : 1;
}

}  // namespace

// The unnamed parameters have no effect here. The day-end, preset and settlement-date checks
// belong to ValidateAndBatchDirect, so a direct caller goes without them.
int BatchInstrDirect(TBatchInstrDirect& Batch, int, bool Preset, const QString&, bool, const QString& WarningRiskMode)
{
    WriteDebugLog(QStringLiteral("批量指令下达函数BatchInstrDirect开始"));
    const std::int64_t start = GetPerfCounter();
    // Logs the elapsed time on each way out, the one for an empty batch included.
    struct End {
        std::int64_t start;
        ~End()
        {
            WriteDebugLog(QStringLiteral("批量指令下达函数BatchInstrDirect结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
        }
    } end{start};
    if (Batch.empty())
        return -1;
    TInBatchInstrDirect request;
    request.Header.l_instr_count = 0;
    request.Header.c_warningrisk_mode = WarningRiskMode;

    // Must precede CheckBatchLines and ComposeBatchRequest: it judges the entries' own flags and
    // fills the source and numbers that later steps read.
    const bool batchRisk = SetBatchJudgeFlags(Batch);
    const IN_DIRECT& first = *Batch.front().Head;
    bool modify = false;
    const QString service = BatchService(first, Preset, modify);
    // For sources "2" and "3" the batch goes as a whole or not at all, except for drafts of flag
    // "1", where the entries that passed are sent.
    const bool allOrNothing = IsCodeInList(first.c_source, QStringLiteral("2,3")) &&
                              first.c_draft_flag != QLatin1String("1");

    const QStringList failed = CheckBatchLines(Batch, Preset, modify);
    const bool allowed = ComposeBatchRequest(Batch, failed, allOrNothing, batchRisk, modify, request);

    TBatchOutputDirect reply;
    QStringList withdrawn;  // held instructions the issuer did not confirm
    if (allowed && request.Header.l_instr_count > 0) {
        QString text;
        CallBatchService(service, request, reply, text);
        const bool asked = AsksRiskInteraction(reply);
        // Puts the new numbers into the results first; AnswerHeldInstructions finds the withdrawn
        // entries by them.
        ReComposeOutput(Batch, reply, Preset, -1);
        if (asked)
            AnswerHeldInstructions(Batch, request, reply, text, Preset, modify, first, withdrawn);
        // Goes by the first reply, which still lists the withdrawn instructions with their
        // numbers; they are therefore left out by key.
        if (!Preset && reply.HasIssued() && ParamOn(60115))
            for (const OUT_DAILYRECODE& row : reply.Rows)
                if (row.l_daily_instruction_no > 0 &&
                    !withdrawn.contains(InstructionKey(row.l_daily_instruction_no, row.l_index_daily_modify)))
                    DoApprove(row.l_daily_instruction_no, row.l_index_daily_modify, false);
        WriteDebugLog(QStringLiteral("自动审批指令"));
    }
    return BatchOutcome(Batch, request, reply, allowed, withdrawn, failed);
}

void ReComposeOutput(TBatchInstrDirect& Batch, const TBatchOutputDirect& Reply, bool Preset, int Index)
{
    WriteDebugLog(QStringLiteral("ReComposeOutput开始"));
    const std::int64_t start = GetPerfCounter();
    if (Reply.Totals.ErrCode != 0) {
        for (std::size_t i = 0; i < Batch.size(); ++i) {
            // An Index other than -1 limits the failure to one entry. It has no effect on a good
            // reply, whose rows find their entries by number.
            if (Index != -1 && std::size_t(Index) != i)
                continue;
            OUT_INSTRUCTION& r = *Batch[i].Result;
            // An entry that already carries a warning keeps its result instead of taking the
            // common failure.
            if (r.l_warn_code == 0) {
                r.ErrCode = -1;
                r.ErrMsg = Reply.Totals.ErrMsg;
            }
        }
    } else {
        // The count is unsigned, so Rows must hold at least that trailing row.
        const std::size_t rows = Reply.Rows.size() - 1;  // the trailing empty row is no answer
        for (std::size_t k = 0; k < rows; ++k) {
            const OUT_DAILYRECODE& row = Reply.Rows[k];
            // The first entry with the row's temporary number takes it; a row that matches none is
            // passed over, and an entry without a row keeps its result.
            for (TInstrDirect& e : Batch)
                if (e.Head->l_temp_no == row.l_temp_no) {
                    ApplyRow(row, *e.Result, Preset, false);
                    break;
                }
        }
    }
    WriteDebugLog(QStringLiteral("ReComposeOutput结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
}

}  // namespace instructions
