// The desk's "分发" and "拒绝": the guards, the remark or reason, the hints, fair dispense with
// the instructions it carries along, the per-instruction rules, "svc_insdispense" per
// instruction, and the result shown with its notices.

#include "instructions/dispense/instrdispense.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/shared/editreason.h"
#include "instructions/engine/instrcache.h"
#include "framework/data/common/refnames.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace instructions {

namespace {

// Names the configuration group that both the switches read through Setting and the remembered
// reasons and remarks of the two dialogs live under, so renaming it would detach all of them at
// once.
const QString kSection = QStringLiteral("Instruction_Dispense");
// The direction codes that take part in hints and fair dispense. The string goes into SQL as the
// first argument of instr, so each character is one code and case matters: "m" is in the list, "M"
// is not.
const QString kHintDirections = QStringLiteral("123456PQXYVWmn");

// Reads one switch from the operator configuration. The text stays empty when the store cannot be
// obtained, so an unreachable store looks the same to callers as a switch that is not set.
QString Setting(const QString& Key)
{
    QString value;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->ReadValue(kSection, Key, QString(), value);
    return value;
}

// A switch is on for exactly "1". Empty text, "true" or a "1" with blanks around it count as off.
// The store is asked again on each call.
bool IsOne(const QString& Key)
{
    return Setting(Key) == QLatin1String("1");
}

// Reads by explicit row, so callers can walk a selection without moving the current record. A
// field the dataset lacks gives empty text, which then fails the comparisons with status codes
// instead of stopping the run. Trimming lets padded values compare equal to bare codes.
QString Cell(TKwDataSet* Ds, int Row, const char* Field)
{
    TKwField* f = Ds->FindField(QString::fromLatin1(Field));
    return f ? Ds->ValueAt(Row, f->Index()).toString().trimmed() : QString();
}

QString ElapsedText(const QElapsedTimer& T)
{
    return QString::number(T.elapsed()) + QStringLiteral("毫秒");
}

// Lines of the instructions of Keys that the hints and fair dispense compare with.
QString KeyLines(const QString& Keys)
{
    // Keys is pasted in as it stands and must already be a quoted, comma-separated list:
    // instruction 12 with modify index 3 is '12|3'. It must not be empty, since "in ()" is not
    // valid SQL; the callers check that first. The text ends inside an open where clause, and
    // ForcedInstructions relies on this and on the alias d when it appends one more condition.
    return QStringLiteral("select c.vc_inter_code, c.c_entrust_direction from tinstructionstock c, tinstruction d"
                          " where c.l_daily_instruction_no = d.l_daily_instruction_no"
                          " and c.l_index_daily_modify = d.l_index_daily_modify"
                          " and c.l_daily_instruction_no || '|' || c.l_index_daily_modify in (") +
           Keys + QStringLiteral(") and instr('") + kHintDirections +
           QStringLiteral("', c.c_entrust_direction) > 0 and d.c_busin_class not in ('g', 'f')"
                          " and c.l_date >= c.l_begin_date and c.l_date <= c.l_end_date"
                          " and c.c_amount_balance_flag in ('0', '1', '2')");
}

// Active, approved lines of other instructions, valid today; Match compares a.* with the lines of Keys.
QString OtherLinesCount(const QString& Numbers, const QString& Keys, const QString& Match)
{
    // The selected instructions are excluded by number alone, so another modify index of the same
    // instruction does not count as a different instruction. Match must contain %1, which the last
    // line fills with the KeyLines subquery; the aliases a and b are fixed for the conditions
    // written there.
    return QStringLiteral("select count(1) from tinstructionstock a, tinstruction b"
                          " where a.l_daily_instruction_no = b.l_daily_instruction_no"
                          " and a.l_index_daily_modify = b.l_index_daily_modify"
                          " and a.l_daily_instruction_no not in (") +
           Numbers +
           QStringLiteral(") and (b.c_instruction_status = '1' or (b.c_instruction_status = '3' and "
                          "b.c_entrust_execute_status <> '1')) and b.c_approve_status in ('2', '3')"
                          " and instr('") +
           kHintDirections +
           QStringLiteral("', a.c_entrust_direction) > 0 and (b.c_etf_auto = '0' or b.c_etf_auto is null)"
                          " and b.c_busin_class not in ('g', 'f')"
                          " and a.l_date >= a.l_begin_date and a.l_date <= a.l_end_date"
                          " and a.c_amount_balance_flag in ('0', '1', '2') and ") +
           Match.arg(KeyLines(Keys));
}

// No row at all and a value that is not a number both come out as 0, which the callers take as "no
// hint".
int Count(const QString& Sql)
{
    const std::vector<QVariant> v = ReadFirstColumn(Sql);
    return v.empty() ? 0 : v.front().toInt();
}

}  // namespace

// The values are placed by position, so their order has to follow the members of RInstrInfo.
// ForcedInstructions fills the same struct from its select list in the same order; a new member
// has to be added in both places.
RInstrInfo TfrmInstrDispense::InstrInfoAt(int Row) const
{
    TKwDataSet* q = qryInstruction;
    return {Cell(q, Row, "L_DAILY_INSTRUCTION_NO"), Cell(q, Row, "L_INDEX_DAILY_MODIFY"),
            Cell(q, Row, "VC_INTER_CODE"),          Cell(q, Row, "C_INSTRUCTION_TYPE"),
            Cell(q, Row, "C_INSTRUCTION_STATUS"),   Cell(q, Row, "C_DISPENSE_STATUS"),
            Cell(q, Row, "L_OPERATOR_NO"),          Cell(q, Row, "C_ENTRUST_EXECUTE_STATUS"),
            Cell(q, Row, "C_DEAL_EXECUTE_STATUS"),  Cell(q, Row, "C_CANCEL_DISPENSE_STATUS")};
}

// Sends one instruction and reports failure in two ways. A call that does not get through shows a
// message box at once; a refusal inside the reply is silent. Both leave their text in
// lastDispenseError_, which DispenseRun puts into its error row.
bool TfrmInstrDispense::SendDispense(const RDispenseInfo& Request)
{
    TBiz2Unpacker reply;
    QString fail;
    WriteDebugLog(QStringLiteral("服务") + kInsDispenseService + QStringLiteral("调用开始"));
    if (CallInsDispense(Request, reply, fail) != 0) {
        ShowMessageBox(QStringLiteral("分发调用服务失败！"), QStringLiteral("提示"));
        lastDispenseError_ = fail;
        return false;
    }
    // The reply tells a refusal from a dispense.
    reply.First();
    // A reply without an ErrCode field counts as success, as does a code of 0. A refusal without
    // ErrMsg leaves the error text empty.
    TBizField* code = reply.FindField("ErrCode");
    if (code && code->AsInteger() != 0) {
        TBizField* msg = reply.FindField("ErrMsg");
        lastDispenseError_ = msg ? msg->AsString() : QString();
        return false;
    }
    // Cleared on success so that the text of an earlier instruction cannot be taken for this
    // one's.
    lastDispenseError_.clear();
    return true;
}

// The answer is left in two members: dialogResult_ is "1" for accepted and "0" for cancelled, and
// lastReason_ holds the text. DispenseRun reads both after calling with false; FromButton changes
// nothing but the caption.
void TfrmInstrDispense::btnRefuseReasonClick(bool FromButton)
{
    TfrmEditReason d(this);
    const QString caption = FromButton ? QStringLiteral("拒绝原因维护") : QStringLiteral("确定拒绝吗？");
    d.SetCaption(caption);
    d.lblTitleName->setText(caption);
    d.SetLabel(QStringLiteral("拒绝原因:"));
    d.SetRememberStore(kSection, QStringLiteral("RefuseReason"), QStringLiteral("RefuseReasonCount"));
    // Because the reason is optional, an empty text does not mean that the dialog was cancelled.
    // That is why the outcome is kept apart in dialogResult_.
    d.SetReasonOptional(true);
    // The last accepted reason is offered again. Cancelling clears it, so the dialog after a
    // cancel starts without one.
    d.displayreason->setText(lastReason_);
    if (d.exec() == QDialog::Accepted) {
        lastReason_ = d.Reason();
        dialogResult_ = QStringLiteral("1");
    } else {
        lastReason_.clear();
        dialogResult_ = QStringLiteral("0");
    }
}

// Returns false on cancel and leaves Remark untouched; the caller then ends the run before
// anything is sent. Accepting returns true even when the remark is empty.
bool TfrmInstrDispense::DispenseRemark(QString& Remark)
{
    TfrmEditReason d(this);
    d.SetCaption(QStringLiteral("分发备注信息维护"));
    d.lblTitleName->setText(QStringLiteral("分发备注信息维护"));
    d.SetLabel(QStringLiteral("分发说明:"));
    d.SetRememberStore(kSection, QStringLiteral("ManualDispenseRemark"), QStringLiteral("ManualDispenseRemarkCount"));
    d.SetReasonOptional(true);
    if (d.exec() != QDialog::Accepted)
        return false;
    Remark = d.Reason();
    return true;
}

// Runs the checks that are switched on and returns their texts joined, or empty text when nothing
// was found. It also has a visible effect: a hit turns pgDetail to the page that belongs to it,
// whether or not the caller goes on to show the text.
QString TfrmInstrDispense::CheckDispenseHints(const QString& Keys, const QString& Numbers)
{
    // Both lists are pasted into "in (...)" conditions, so an empty one has to stop here. This is
    // also the path of a run in which no keys were gathered.
    if (Keys.isEmpty() || Numbers.isEmpty() || (qryInstruction->Active() && qryInstruction->IsEmpty()))
        return QString();
    QString risk, same, reverse;
    if (IsOne(QStringLiteral("HintRisk"))) {
        // The %1 is the log table, filled in below once for today and once for history. A log row
        // counts when its date is that of the instruction's version: for modify index 1 that is
        // l_direct_date, for index 2 or higher it is l_modify_date.
        const QString count = QStringLiteral(
                                  " select count(1) riskcount from  %1 a,  (select decode( x.l_index_daily_modify , 1 , "
                                  "x.l_direct_date,x.l_modify_date) l_date,x.l_daily_instruction_no,"
                                  "x.l_index_daily_modify,x.l_fund_id   from tinstruction x where "
                                  "x.l_daily_instruction_no || '|' || x.l_index_daily_modify in (") +
                              Keys +
                              QStringLiteral(")) b  where a.l_daily_instruction_no||'|'||a.l_index_daily_modify in (") +
                              Keys +
                              QStringLiteral(")   and a.l_date = b.l_date   and a.l_daily_instruction_no = "
                                             "b.l_daily_instruction_no   and a.l_index_daily_modify = "
                                             "b.l_index_daily_modify   and a.l_fund_id = b.l_fund_id ");
        const QString today = count.arg(QStringLiteral("tratiolog"));
        WriteDebugLog(QStringLiteral("当日风控SQL:") + today);
        int hits = Count(today);
        // The history table is read just when today's log has no hit and at least one instruction
        // has a version date different from its l_date. The order of the conditions spares the
        // second query when the first already found something.
        if (hits == 0 &&
            !ReadFirstColumn(QStringLiteral(" select t.l_daily_instruction_no    from tinstruction t   where "
                                            "decode(t.l_index_daily_modify,1,t.l_direct_date,t.l_modify_date) <> "
                                            "t.l_date     and t.l_daily_instruction_no || '|' || "
                                            "t.l_index_daily_modify in (") +
                             Keys + QStringLiteral(")"))
                 .empty()) {
            const QString history = count.arg(QStringLiteral("thisratiolog"));
            WriteDebugLog(QStringLiteral("历史风控SQL:") + history);
            hits = Count(history);
        }
        if (hits > 0)
            risk = QStringLiteral("指令触发了风险控制！\r\n");
    }
    // Security code and direction are joined and compared as one text: a selected line of security
    // S with direction 1 gives "S1" and matches another instruction's line that also gives "S1".
    if (IsOne(QStringLiteral("HintSameDirection"))) {
        const QString sql = OtherLinesCount(
            Numbers, Keys,
            QStringLiteral("a.vc_inter_code || a.c_entrust_direction in (select k.vc_inter_code || "
                           "k.c_entrust_direction from (%1) k)"));
        WriteDebugLog(QStringLiteral("同向指令SQL:") + sql);
        if (Count(sql) > 0)
            same = QStringLiteral("存在同向指令！\r\n");
    }
    if (IsOne(QStringLiteral("HintReverseDirection"))) {
        // The other instruction's direction is reduced to a group and the selected line's
        // direction is turned into its opposite, then both are compared. A selected "V" becomes
        // "W;X"; another line with "X" also becomes "W;X", so they match. A selected "1" becomes
        // "2" and matches a plain "2". A new pair needs its swap in the second case expression,
        // and a group such as "V;Y" needs both.
        const QString sql = OtherLinesCount(
            Numbers, Keys,
            QStringLiteral("a.vc_inter_code || (case when a.c_entrust_direction in ('V','Y') then 'V;Y' when "
                           "a.c_entrust_direction in ('W','X') then 'W;X' else a.c_entrust_direction end) in (select "
                           "k.vc_inter_code || (case k.c_entrust_direction when '1' then '2' when '2' then '1' when '3' "
                           "then '4' when '4' then '3' when '5' then '6' when '6' then '5' when 'P' then 'Q' when 'Q' "
                           "then 'P' when 'm' then 'n' when 'n' then 'm' when 'V' then 'W;X' when 'Y' then 'W;X' when "
                           "'W' then 'V;Y' when 'X' then 'V;Y' else k.c_entrust_direction end) from (%1) k)"));
        WriteDebugLog(QStringLiteral("反向指令SQL:") + sql);
        if (Count(sql) > 0)
            reverse = QStringLiteral("存在反向指令！\r\n");
    }
    // Risk takes precedence over the direction hints when both were found, since one page can be
    // shown. The value stays -1 without a hint, and the page is then left alone.
    int page = -1;
    if (!risk.isEmpty())
        page = pgDetail->indexOf(tsRisk);
    else if (!same.isEmpty() || !reverse.isEmpty())
        page = pgDetail->indexOf(tsSameStock);
    if (page >= 0) {
        {
            // With the signals blocked, turning the page does not notify anyone; the explicit call
            // below then runs pgDetailChange once, also when the page was already the current one.
            const QSignalBlocker quiet(pgDetail);
            pgDetail->setCurrentIndex(page);
        }
        // A run started from btnDispenseClick arrives here with busy_ set. The flag is lowered for
        // this one call and put back afterwards, so that the rest of the run still counts as busy.
        const bool was = busy_;
        busy_ = false;
        pgDetailChange();
        busy_ = was;
    }
    return risk + same + reverse;
}

// Narrows both lists in place to the instructions that fair dispense applies to. An instruction
// stays when at least one of its lines has a stock type outside the excluded text. With "AB"
// excluded, type "A" gives position 1 and drops the line, while type "C" gives 0 and keeps it; an
// instruction holding both stays.
void TfrmInstrDispense::GetFairDispenseInstrs(QString& Keys, QString& Numbers)
{
    const QString excluded = GetSysParameterText(60011, QStringLiteral("!"));
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select distinct a.l_daily_instruction_no, a.l_index_daily_modify from "
                                "tinstructionstock a, tstockinfo b where a.vc_inter_code = b.vc_inter_code and "
                                "a.l_daily_instruction_no || '|' || a.l_index_daily_modify in (") +
                 Keys + QStringLiteral(") and instr(") + QuotedSql(excluded) +
                 QStringLiteral(", b.c_stock_type) = 0 order by a.l_daily_instruction_no"));
    q.Open();
    QStringList keys, numbers;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString no = q.Fields(0).AsString().trimmed();
        keys << QuotedSql(no + QLatin1Char('|') + q.Fields(1).AsString().trimmed());
        // The same number can come back with two modify indexes. Keys then holds both '12|1' and
        // '12|2', while Numbers holds 12 once.
        if (!numbers.contains(no))
            numbers << no;
    }
    // Both lists can end up empty here. The caller's AskHints then finds nothing to ask, and
    // ForcedInstructions is not run.
    Keys = keys.join(QLatin1Char(','));
    Numbers = numbers.join(QLatin1Char(','));
}

// Finds the instructions outside Numbers that have a line with the same security and direction as
// a line of Keys, and that the trader is entitled to handle. DispenseRun puts them ahead of the
// selected ones.
std::vector<RInstrInfo> TfrmInstrDispense::ForcedInstructions(const QString& Keys, const QString& Numbers,
                                                              const QString& Trader)
{
    // The switch widens the search from dispense status 1 to status 1 or 2, but then leaves out
    // what the chosen trader already holds and what is fully dealt. The trader number passes
    // through toLongLong, so text that is not a number becomes 0 in the SQL.
    const QString dispense = IsOne(QStringLiteral("ForceDispense"))
                                 ? QStringLiteral(" and a.c_dispense_status in ('1', '2') and a.l_operator_no <> ") +
                                       QString::number(Trader.toLongLong()) +
                                       QStringLiteral(" and a.c_deal_execute_status <> '3'")
                                 : QStringLiteral(" and a.c_dispense_status = '1'");
    // The having clause demands that the trader may handle each matching line: with three such
    // lines and two allowed, count is 3 and sum is 2, and the instruction drops out. Empty rights
    // on the operator count as no limit. The outer join keeps a line whose security has no stock
    // record, and its missing type passes the test. Where lines carry several securities, min
    // picks the smallest matching code for the result.
    const QString sql =
        QStringLiteral("select a.l_daily_instruction_no, a.l_index_daily_modify, min(b.vc_inter_code) vc_inter_code,"
                       " min(a.c_instruction_type) c_instruction_type, min(a.c_instruction_status) c_instruction_status,"
                       " min(a.c_dispense_status) c_dispense_status, min(a.l_operator_no) l_operator_no,"
                       " min(a.c_entrust_execute_status) c_entrust_execute_status,"
                       " min(a.c_deal_execute_status) c_deal_execute_status,"
                       " min(a.c_cancel_dispense_status) c_cancel_dispense_status"
                       " from tinstruction a, tinstructionstock b, tstockinfo d, toperator t"
                       " where a.l_daily_instruction_no = b.l_daily_instruction_no"
                       " and a.l_index_daily_modify = b.l_index_daily_modify and b.vc_inter_code = d.vc_inter_code(+)"
                       " and t.l_operator_no = ") +
        QString::number(Trader.toLongLong()) + QStringLiteral(" and a.l_daily_instruction_no not in (") + Numbers +
        QStringLiteral(") and a.c_busin_class not in ('g', 'f')"
                       " and (a.c_instruction_status = '1' or (a.c_instruction_status = '3' and "
                       "a.c_entrust_execute_status <> '1'))") +
        dispense +
        QStringLiteral(" and a.c_instruction_type in ('1', '3') and a.c_approve_status in ('2', '3')"
                       " and instr('") +
        kHintDirections +
        QStringLiteral("', b.c_entrust_direction) > 0 and (a.c_etf_auto = '0' or a.c_etf_auto is null)"
                       " and b.c_amount_balance_flag in ('0', '1', '2')"
                       " and b.l_date >= b.l_begin_date and b.l_date <= b.l_end_date"
                       " and b.vc_inter_code || b.c_entrust_direction in (select k.vc_inter_code || "
                       "k.c_entrust_direction from (") +
        KeyLines(Keys) +
        QStringLiteral(" and d.c_instruction_type in ('1', '3')) k)"
                       " group by a.l_daily_instruction_no, a.l_index_daily_modify"
                       " having count(*) = sum(case when (t.vc_busin_classes is null or "
                       "instr(t.vc_busin_classes, a.c_busin_class) > 0) and (t.vc_manage_right is null or "
                       "d.c_stock_type is null or instr(t.vc_manage_right, d.c_stock_type) > 0) then 1 else 0 end)"
                       " order by a.l_daily_instruction_no");
    WriteDebugLog(QStringLiteral("指令分发公平分发查询判断tGuery.SQL.Text：") + sql);
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    q.Open();
    std::vector<RInstrInfo> out;
    for (q.First(); !q.Eof(); q.Next()) {
        // Columns are read by index, so the select list above and the members of RInstrInfo must
        // keep the same order.
        const auto f = [&q](int i) { return q.Fields(i).AsString().trimmed(); };
        out.push_back({f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9)});
    }
    return out;
}

// Builds the reminder that other instructions on the security just transferred are still with
// other traders. It gives empty text unless Kind and the instruction type are both "1", the
// security code is not "-1" and the ChangeDispense switch is on.
QString TfrmInstrDispense::GetUntransferredHint(const RDispenseInfo& Request, const QString& Kind)
{
    if (Kind != QLatin1String("1") || Request.vc_inter_code.trimmed() == QLatin1String("-1") ||
        Request.c_instruction_type.trimmed() != QLatin1String("1") || !IsOne(QStringLiteral("ChangeDispense")))
        return QString();
    // Counts distinct instructions, not lines, so an instruction with several lines on the
    // security counts once. Those held by the request's trader are left out.
    const int n = Count(
        QStringLiteral("select count(distinct a.l_daily_instruction_no) from tinstruction a, tinstructionstock b"
                       " where a.l_daily_instruction_no = b.l_daily_instruction_no"
                       " and a.l_index_daily_modify = b.l_index_daily_modify and a.c_instruction_type = '1'"
                       " and a.c_dispense_status = '2' and a.c_instruction_status = '1'"
                       " and (a.c_etf_auto = '0' or a.c_etf_auto is null) and b.vc_inter_code = ") +
        QuotedSql(Request.vc_inter_code.trimmed()) +
        QStringLiteral(" and b.l_date >= b.l_begin_date and b.c_amount_balance_flag in ('0', '1', '2')"
                       " and a.l_operator_no <> ") +
        QString::number(Request.l_operator_no.toLongLong()));
    if (n <= 0)
        return QString();
    // The cache supplies the code shown to the user; when it does not know the security, the
    // internal code is shown instead.
    const RStockinfo* s = cache::Stock(Request.vc_inter_code.trimmed());
    return QStringLiteral("还有") + QString::number(n) + QStringLiteral("条证券代码为 ") +
           (s ? cache::Text(s->ReportCode) : Request.vc_inter_code.trimmed()) + QStringLiteral(" 的指令未转发!");
}

// Shows the hints for the current record, not for the whole selection, and as plain information
// without a question.
void TfrmInstrDispense::ShowTraderHints()
{
    if (hintsShown_ || !(IsOne(QStringLiteral("HintRisk")) || IsOne(QStringLiteral("HintSameDirection")) ||
                         IsOne(QStringLiteral("HintReverseDirection"))))
        return;
    if (!qryInstruction->Active() || qryInstruction->IsEmpty())
        return;
    // RecNo counts from 1 and rows count from 0, hence the minus one. The same normalised number
    // is used in the key and in the number list.
    const QString no = QString::number(
        Cell(qryInstruction, qryInstruction->RecNo() - 1, "L_DAILY_INSTRUCTION_NO").toLongLong());
    const QString text = CheckDispenseHints(
        QuotedSql(no + QLatin1Char('|') + Cell(qryInstruction, qryInstruction->RecNo() - 1, "L_INDEX_DAILY_MODIFY")), no);
    // Set even when no hint was found: the check has been made, and DispenseRun in mode "1" then
    // does not repeat it.
    hintsShown_ = true;
    if (!text.isEmpty())
        ShowMessageBox(text, QStringLiteral("提示"));
}

// Returns true when the dispense may go on.
bool TfrmInstrDispense::AskHints(const QString& Keys, const QString& Numbers)
{
    // The check runs before the mode is looked at, so the detail page can turn to a hit even when
    // questionMode_ does not ask for a confirmation.
    const QString text = CheckDispenseHints(Keys, Numbers);
    if (questionMode_ != QLatin1String("1") || text.isEmpty())
        return true;
    if (ShowYesNoBox(1, text + QStringLiteral("是否要继续分发？"), QStringLiteral("提示")))
        return true;
    // After a "no" the hints count as not shown, so the next attempt in mode "1" checks and asks
    // again.
    hintsShown_ = false;
    dbgInstr->setFocus(Qt::OtherFocusReason);
    return false;
}

// Serves both buttons: a sender other than btnDispense means a refusal. The busy_ flag is restored
// by a destructor because DispenseRun has many early returns, and each of them has to leave the
// flag as it was found.
void TfrmInstrDispense::btnDispenseClick(QObject* Sender)
{
    const bool dispense = Sender == btnDispense;
    dialogResult_ = QStringLiteral("1");
    const bool was = busy_;
    busy_ = true;
    struct TFinally {
        TfrmInstrDispense* d;
        bool was;
        ~TFinally() { d->busy_ = was; }
    } finally{this, was};
    DispenseRun(dispense);
}

// Works in stages: gather the selection, check the guards, build one request, ask the hints, then
// test and send instruction by instruction. Up to the start of the loop a return leaves nothing
// sent; after that, a refused instruction becomes an error row and those already sent stay sent.
void TfrmInstrDispense::DispenseRun(bool Dispense)
{
    const QString w = Dispense ? QStringLiteral("分发") : QStringLiteral("拒绝");
    QElapsedTimer timer;
    timer.start();
    // Gather: dispenses taken back go to their own traders and need none chosen.
    const bool listed = qryInstruction->Active() && !qryInstruction->IsEmpty();
    QModelIndexList selected = SelectedGridRows(dbgInstr);
    // Covers a current row that the selection model marks as selected although SelectedGridRows
    // returned nothing.
    if (selected.isEmpty() && listed && dbgInstr->selectionModel()->isRowSelected(qryInstruction->RecNo() - 1, {}))
        selected << dbgInstr->model()->index(qryInstruction->RecNo() - 1, 0);
    QStringList keys, numbers;
    bool ownTraderOnly = true;
    for (const QModelIndex& i : std::as_const(selected)) {
        const RInstrInfo r = InstrInfoAt(i.row());
        // A dispense taken back stays in selected and is still sent, but it enters neither list,
        // so hints and fair dispense pass over it. When all selected ones are of this kind,
        // ownTraderOnly stays true and the trader guards below do not apply.
        if (r.c_cancel_dispense_status == QLatin1String("1"))
            continue;
        ownTraderOnly = false;
        keys << QuotedSql(r.l_daily_instruction_no + QLatin1Char('|') + r.l_index_daily_modify);
        numbers << QString::number(r.l_daily_instruction_no.toLongLong());
    }
    // For instructions 12 and 15 with modify indexes 1 and 2, keyList is '12|1','15|2' and
    // numberList is 12,15.
    QString keyList = keys.join(QLatin1Char(',')), numberList = numbers.join(QLatin1Char(','));
    // One trader chosen for a dispense, some instruction selected, at most 1000.
    const int traders = SelectedGridRows(dbgTrader).size();
    if (Dispense && (!qryTrader->Active() || qryTrader->IsEmpty()))
        return;
    if (Dispense && traders == 0 && !ownTraderOnly) {
        ShowMessageBox(QStringLiteral("请选择交易员后再分发!"), QStringLiteral("提示"));
        dbgTrader->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Dispense && traders > 1 && !ownTraderOnly) {
        ShowMessageBox(QStringLiteral("只能选择一个交易员分发!"), QStringLiteral("提示"));
        dbgTrader->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With nothing selected ownTraderOnly is also still true, so the trader messages were skipped
    // and the run ends here without a message.
    if (!listed || selected.isEmpty()) {
        dbgInstr->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Exactly 1000 selected rows pass and 1001 stop the run. Refusals have no such limit.
    if (Dispense && selected.size() > 1000) {
        ShowMessageBox(QStringLiteral("参与的指令条数超过了系统限定的1000条，不分发！"), QStringLiteral("提示"));
        return;
    }
    // The request: a dispense to the chosen trader, or a refusal with its reason.
    RDispenseInfo request;
    request.c_value = QStringLiteral("1");
    request.c_dispense_type = QStringLiteral("1");
    request.c_dispense_mode = QStringLiteral("1");
    if (Dispense) {
        request.c_dispense_status = QStringLiteral("2");
        const QModelIndex current = dbgTrader->currentIndex();
        // Without exactly one selected trader this point is reached just when all selected
        // instructions were taken back. The current trader row then merely fills the field,
        // because the loop replaces it with each instruction's own trader.
        const int row = traders == 1 ? SelectedGridRows(dbgTrader).front().row()
                                     : (current.isValid() ? current.row() : qryTrader->RecNo() - 1);
        request.l_operator_no = Cell(qryTrader, row, "L_OPERATOR_NO");
        if (IsOne(QStringLiteral("ManualDispenseRemark")) && !DispenseRemark(request.vc_dispense_refuse_reason))
            return;
    } else {
        request.c_dispense_status = QStringLiteral("3");
        btnRefuseReasonClick(false);
        if (dialogResult_ == QLatin1String("0"))
            return;
        request.vc_dispense_refuse_reason = lastReason_;
        // A refusal names no trader, so the operator is set to -1.
        request.l_operator_no = QStringLiteral("-1");
    }
    // Kept apart because the loop overwrites request.l_operator_no; this is the value it returns
    // to for an instruction that was not taken back.
    const QString chosen = request.l_operator_no;
    GetOperatorNo(request.l_dispense_operator);
    // The hints; a fair dispense carries along the others on the same securities.
    std::vector<RInstrInfo> run;
    const bool anyHint = IsOne(QStringLiteral("HintRisk")) || IsOne(QStringLiteral("HintSameDirection")) ||
                         IsOne(QStringLiteral("HintReverseDirection"));
    // In mode "1" the question is skipped when ShowTraderHints has already made the check. The
    // fair mode below asks regardless of hintsShown_.
    if (Dispense && dispenseMode_ == QLatin1String("1") && !hintsShown_ && anyHint && !AskHints(keyList, numberList))
        return;
    if (Dispense && dispenseMode_ == QLatin1String("2") && !ownTraderOnly) {
        // The lists have to be narrowed first, because both the hints and the search for further
        // instructions work on what remains. The selection itself is not narrowed: an instruction
        // dropped from the lists is still sent.
        GetFairDispenseInstrs(keyList, numberList);
        if (!AskHints(keyList, numberList))
            return;
        if (!keyList.isEmpty() && !numberList.isEmpty())
            run = ForcedInstructions(keyList, numberList, chosen);
    }
    // The selected ones, from the last selected to the first.
    for (auto i = selected.crbegin(); i != selected.crend(); ++i)
        run.push_back(InstrInfoAt(i->row()));
    WriteDebugLog(QStringLiteral("普通指令分发条件判断花费：") + ElapsedText(timer));
    // Paired with the EndUpdate after the loop. The loop leaves an instruction with continue and
    // has no return; one added there would have to end the update first. The rules read the copies
    // in run, not the dataset rows.
    qryInstruction->BeginUpdate();
    // Each instruction by the rules; a refusal is a row and the run goes on.
    QStringList errors, done;
    // The parts are separated by "|" in the order of the columns of the error dialog at the end:
    // number, operation, text.
    const auto refuse = [&errors](const RInstrInfo& r, const QString& Word, const QString& Text) {
        errors << r.l_daily_instruction_no + QLatin1Char('|') + Word + QLatin1Char('|') + Text;
    };
    for (const RInstrInfo& r : run) {
        if (r.c_instruction_status != QLatin1String("1") && r.c_instruction_status != QLatin1String("7")) {
            // A status missing from the dictionary is shown as its raw code.
            const QString status = cache::DictionaryText(40308, r.c_instruction_status);
            refuse(r, w,
                   QStringLiteral("指令的状态为") + (status.isEmpty() ? r.c_instruction_status : status) +
                       QStringLiteral(",不允许") + w + QLatin1Char('!'));
            continue;
        }
        if (r.c_dispense_status == QLatin1String("3")) {
            refuse(r, w, QStringLiteral("指令的分发状态为分发拒绝,不允许") + w + QLatin1Char('!'));
            continue;
        }
        const bool takenBack = r.c_cancel_dispense_status == QLatin1String("1");
        if (r.c_dispense_status == QLatin1String("2") && r.l_operator_no == request.l_operator_no && !takenBack) {
            refuse(r, QStringLiteral("转发"), QStringLiteral("指令转发,选择的交易员为上次分发的交易员!"));
            continue;
        }
        // The first matching status decides the text, and execution is looked at before deals: an
        // instruction that is partly executed and partly dealt is reported as partly executed.
        // Status 1 and dispenses taken back skip these tests.
        if (!Dispense && r.c_dispense_status != QLatin1String("1") && !takenBack) {
            QString text;
            if (r.c_entrust_execute_status == QLatin1String("2"))
                text = QStringLiteral("指令已经部分执行,不允许拒绝!");
            else if (r.c_entrust_execute_status == QLatin1String("3"))
                text = QStringLiteral("指令已经完成,不允许拒绝!");
            else if (r.c_deal_execute_status == QLatin1String("2"))
                text = QStringLiteral("指令已经部分成交,不允许拒绝!");
            else if (r.c_deal_execute_status == QLatin1String("3"))
                text = QStringLiteral("指令已经全部成交,不允许拒绝!");
            if (!text.isEmpty()) {
                refuse(r, w, text);
                continue;
            }
        }
        if (Dispense && r.c_deal_execute_status == QLatin1String("3")) {
            if (r.c_instruction_status == QLatin1String("1")) {
                refuse(r, QStringLiteral("转发"), QStringLiteral("指令已经完成,不允许转发!"));
                continue;
            }
            // After the earlier tests, what arrives here is fully dealt and has status 7. Its
            // current state is read from the row of the same instruction that has status 1 and is
            // dispensed. The run goes on just when that row exists, is not fully dealt and belongs
            // to the trader in the request.
            TKWQuery q;
            q.SetSyncReq(true);
            SetBoundSql(q,
                        QStringLiteral(
                            " select l_operator_no,C_DEAL_EXECUTE_STATUS from tinstruction  where "
                            "L_DAILY_INSTRUCTION_NO = :daily and c_instruction_status = '1'  and c_dispense_status = '2' "),
                        {{QStringLiteral("daily"), r.l_daily_instruction_no.toLongLong()}});
            q.Open();
            if (!q.IsEmpty() && q.Fields(1).AsString().trimmed() == QLatin1String("3")) {
                refuse(r, QStringLiteral("分发"), QStringLiteral("指令已经完成,不允许分发!"));
                continue;
            }
            if (q.IsEmpty() || q.Fields(0).AsString().trimmed() != request.l_operator_no) {
                refuse(r, QStringLiteral("转发"), QStringLiteral("指令已经完成,不允许转发!"));
                continue;
            }
        }
        // Set anew for each instruction, so the own trader of one that was taken back does not
        // carry over to the next one sent.
        request.l_operator_no = Dispense && takenBack ? r.l_operator_no : chosen;
        request.l_daily_instruction_no = r.l_daily_instruction_no;
        request.l_index_daily_modify = r.l_index_daily_modify;
        request.vc_inter_code = r.vc_inter_code;
        request.c_instruction_type = r.c_instruction_type;
        if (!SendDispense(request)) {
            // The failure is noted and the next instruction follows. If the call itself failed,
            // SendDispense has already shown its own message box for this instruction.
            refuse(r, QStringLiteral("分发"), QStringLiteral("指令分发错误:") + lastDispenseError_ + QStringLiteral("！"));
            continue;
        }
        done << QString::number(r.l_daily_instruction_no.toLongLong());
    }
    // The result.
    qryInstruction->EndUpdate();
    QString hint;
    // Applies to a run of a single instruction that had already been dispensed, in other words a
    // transfer. The request still carries that instruction's fields from the loop; if it was
    // refused before they were filled, the instruction type is empty and no hint results.
    if (Dispense && run.size() == 1 && run.back().c_dispense_status == QLatin1String("2") &&
        run.back().c_cancel_dispense_status != QLatin1String("1"))
        hint = GetUntransferredHint(request, QStringLiteral("1"));
    if (errors.isEmpty() && !hint.isEmpty()) {
        ShowMessageBox(hint + QLatin1Char('\r'), QStringLiteral("提示"));
    } else if (errors.isEmpty()) {
        if (IsOne(QStringLiteral("DispenseHint")))
            ShowMessageBox(QStringLiteral("指令") + w + QStringLiteral("成功!"), QStringLiteral("提示"));
        // Each Locate moves the current record, so the list ends on the last number in done.
        for (const QString& no : std::as_const(done))
            qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), no.toLongLong());
        if (!done.isEmpty())
            BuildDispenseNotice(done, w);
    } else {
        // The refusals are shown; the traders of a run with refusals are not told.
        ShowErrorDlg(QStringLiteral("共有 ") + QString::number(errors.size()) + QStringLiteral(" 条错误信息"),
                     QStringLiteral("序号|64^操作|64^错误信息|200"), errors, 3, QString(), 350,
                     QStringLiteral("指令分发错误信息提示"), false, false, QString(), 0);
    }
    // Lowered here, before the refresh, instead of waiting for the destructor in btnDispenseClick;
    // that one still puts back the value from before the click.
    busy_ = false;
    RefreshInstructionList();
    WriteDebugLog(QStringLiteral("普通指令分发花费：") + ElapsedText(timer));
    dbgInstr->setFocus(Qt::OtherFocusReason);
}

}  // namespace instructions
