// The actions of "交易确认": confirming a deal on the current line, setting it complete, the
// reversals by line and by deal (asking the depository's library first), and the cooperative
// line locks with the bonds a locked line registers.

#include "bank/bondrepo/bondrepo.h"
#include "bank/dealing/banktradeform.h"
#include "bank/dealing/creditdealop.h"
#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/repodealop.h"
#include "bank/dealing/settlementlib.h"
#include "bank/dealing/tradeticket.h"
#include "bank/instr/instrlinereads.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwprinter.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/shortfall.h"
#include "instructions/shared/instrenable.h"
#include "instructions/shared/sendcmdimplement.h"
#include "orders/services/enable/ordercall.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace bank {

namespace {

// The length test matters because an empty QString is contained in every string, so without it a
// blank field would count as a match. It also rejects longer codes: "4" matches "34B", while "34"
// and "" don't.
bool OneOf(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QString::fromLatin1(Letters).contains(Code);
}

// Closes the PL/SQL blocks built here, which open with "begin". All statements before it commit
// together; on an error they are rolled back and the error is raised again, so the caller sees an
// exception instead of a silent failure. The leading space lets it follow a semicolon directly.
const QLatin1StringView kBlockEnd(" commit; exception when others then rollback; raise; end;");
// The classes of the lines this desk locks.
const QStringList kLineClasses{"2", "K", "S", "Z", "f", "g"};

// The text is logged before it runs, so a statement that fails is still in the debug log. The
// bound values are not part of that entry. Errors pass on to the caller as exceptions.
void RunBlock(const QString& Sql, const TSqlBinds& Binds = {})
{
    WriteDebugLog(Sql);
    SqlExec(Sql, Binds);
}

// The instruction line's tables of the day or of history.
QString Table(bool History, const char* Name)
{
    // The name is passed without its prefix: "instruction" gives tinstruction for the day and
    // thisinstruction for history.
    return (History ? QStringLiteral("this") : QStringLiteral("t")) + QLatin1String(Name);
}

// A deal's review record voided (only a passed one when PassedOnly); the deal number comes from
// the grid, so it is bound, never put into the statement.
void VoidReviewRecord(const QString& DealNo, qint64 Serial, qint64 Date, int InstructionNo, int ModifyIndex, bool PassedOnly)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    // Setting status '4' keeps the record in the table instead of deleting it. Five keys identify
    // it: deal number, serial, date, daily instruction number and modify index. With PassedOnly
    // the extra condition on status '2' leaves a record in another state untouched.
    q.SetSQLText(QStringLiteral("begin update tcheckbankrealdeal set c_check_status = '4' where vc_deal_no = :deal and "
                                "l_serial_no = :serial and l_date = :tdate and l_daily_instruction_no = :no and "
                                "l_index_daily_modify = :idx") +
                 (PassedOnly ? QStringLiteral(" and c_check_status = '2';") : QStringLiteral(";")) + kBlockEnd);
    q.ParamByName(QStringLiteral("deal")).Value = DealNo;
    q.ParamByName(QStringLiteral("serial")).Value = Serial;
    q.ParamByName(QStringLiteral("tdate")).Value = Date;
    q.ParamByName(QStringLiteral("no")).Value = InstructionNo;
    q.ParamByName(QStringLiteral("idx")).Value = ModifyIndex;
    WriteDebugLog(q.SQLText());
    q.ExecSQL();
}

QString CurrentOperator()
{
    QString no;
    GetCurrentOperatorNo(no);
    return no.trimmed();
}

// 0 when the service took the record; else the failed call's text, or the ErrMsg of a refusal
// in the reply's row.
int CallRecord(const QString& Service, const TInterfaceRecord& Record, QString& Fail)
{
    TBiz2Packer p;
    // The packer takes an array of record pointers, so the single request is wrapped as an array
    // of one row.
    const TInterfaceRecord* rows[] = {&Record};
    orders::PackRecords(rows, p);
    TBiz2Unpacker reply;
    return CallRecordService(Service, p, reply, Fail);
}

// The opener the desk uses while the bond and repo entry module has set none.
bool OpenRepoDealDialog(const QString& Code, const QString& Text, int)
{
    const QStringList f = Text.split(QLatin1Char('|'));
    // Field 7 is the combination, which dbgdInstrInfoDblClick appends only for repos. A text
    // without it has seven fields and is refused here, before f[7] could be read out of range.
    if (f.size() < 8)
        return false;
    // Code "12" opens the review mode. Other codes, among them the "3" and "4" sent by
    // dbgdInstrInfoDblClick, open the confirmation mode "1".
    const QString mode = Code == QLatin1String("12") ? QStringLiteral("2") : QStringLiteral("1");
    QString sql, funds;
    // A review names its record by the fourth field; a confirmation leaves it empty.
    return ShowRepoDealDialog(f[0].toInt(), f[2], f[3], f[4], f[5], f[7], f[6] == QLatin1String("1"), mode, sql, funds);
}

}  // namespace

void TfrmDealMgnt::InstallDealWindows()
{
    // The opener is a shared slot returned by reference. It is filled only while empty, so an
    // opener that the entry module has already registered stays in place.
    if (!ShowMortagageRepoDialog())
        ShowMortagageRepoDialog() = OpenRepoDealDialog;
}

// Returns the number a confirmation opens on. A day instruction not yet complete gets a new number
// from the sequence; a complete one, or a history one whose status isn't "1", gets the number of
// its completed deal. The result may also be empty or the text for several deals, so callers can't
// treat it as a number.
QString TfrmDealMgnt::GetInstructionDealNo(bool History, const QString& DealStatus, int Date, int DailyNo)
{
    // The number drawn from the sequence is kept in DealNoCache and handed out again until a
    // dialog closes with OK. Opening and cancelling the dialog several times therefore uses one
    // sequence value, not one per attempt.
    if (!History && DealStatus != QLatin1String("3")) {
        if (DealNoCache.isEmpty())
            DealNoCache = SqlValue(QStringLiteral("select SeqRealDealNo.Nextval Deal_No from dual")).toString().trimmed();
        return DealNoCache;
    }
    if (History && DealStatus == QLatin1String("1"))
        return QString();
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    SetBoundSql(q,
                QStringLiteral("select vc_deal_no from ") + Table(History, "bankrealdeal") +
                    QStringLiteral(" where l_date = :day and l_daily_instruction_no = :no and c_cancel_flag = '0' and "
                                   "c_status = '3'"),
                {{QStringLiteral("day"), Date}, {QStringLiteral("no"), DailyNo}});
    q.Open();
    // With two or more completed deals no single number can stand for the instruction, so a fixed
    // text meaning "several deals" is returned in its place.
    if (q.RecordCount() >= 2)
        return QStringLiteral("多笔成交");
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

// Confirms a deal on the current line. It stores the line's keys in LastConfirmed, settles the
// deal number, checks the entrust right and then opens the window for the kind of business. After
// an OK it clears the cached number, reloads the list and may offer to set the instruction
// complete. Review mode, history and a missing line end it at once.
void TfrmDealMgnt::dbgdInstrInfoDblClick()
{
    if (DealMode == QLatin1String("2") || HistoryMode || CurrentLine() < 0)
        return;
    // Only instructions in status "1" or "4" can be confirmed; for others the double click does
    // nothing and shows no message.
    if (!OneOf(LineText("c_instruction_status"), "14"))
        return;
    // remember the instruction being confirmed, for the refresh after the dialog
    LastConfirmed = {LineText("l_date").toInt(),
                     LineText("l_basecombi_id").toInt(),
                     LineText("l_instruction_no").toInt(),
                     LineText("l_index_modify_instruction").toInt(),
                     LineText("l_daily_instruction_no").toInt(),
                     LineText("l_index_daily_modify").toInt(),
                     LineText("l_stock_serial_no").toInt(),
                     LineText("vc_reportcode")};
    // the deal number the confirmation opens on
    const QString dealNo = GetInstructionDealNo(HistoryMode, LineText("c_deal_execute_status"), LastConfirmed.Date,
                                                LastConfirmed.DailyNo);
    // the operator needs the entrust right on this combination and code
    QString msg;
    const QString direction = LineText("c_entrust_direction");
    // The right is checked before any window opens, and msg carries the reason of a refusal. The
    // number drawn above stays in DealNoCache, so a refused attempt doesn't lose it.
    if (!CheckEntrustRights(LastConfirmed.CombiId, LineText("vc_report_code"), direction, QString(), msg,
                            LineText("c_busin_class"), LineText("c_invest_type"))) {
        ShowMessageBox(msg, QStringLiteral("提示"));
        return;
    }
    // credit business is confirmed in its own dialog
    if (BusinessKind == QLatin1String("2")) {
        pgTradeInfo->SetActivePage(tabDealInfo);
        if (!ShowCreditDealDialog(LastConfirmed.Date, dealNo, QString(), LineText("l_daily_instruction_no"),
                                  LineText("l_index_daily_modify"), HistoryMode, DealMode))
            return;
        // The number now belongs to a made deal, so the cache has to be emptied before the next
        // confirmation; otherwise that one would open on the same number. A cancelled dialog
        // returns earlier and keeps it.
        DealNoCache.clear();
        RefreshInstructions();
        // With NeedCheck on, the offer to set the instruction complete is skipped after the
        // dialog.
        if (!NeedCheck)
            PromptInstrDone();
        return;
    }
    // bond trades and pledged repos open their deal window; other directions show no detail
    const bool bond = OneOf(direction, "34B"), repo = OneOf(direction, "56");
    if (!bond && !repo) {
        pnlDetail->hide();
        return;
    }
    pgTradeInfo->SetActivePage(tabDealInfo);
    // "4" stands for an instruction already complete, "3" for one still open. History lines left
    // this method at its start, so in practice the deal status decides here.
    const QString code = LineText("c_deal_execute_status") == QLatin1String("3") || HistoryMode ? QStringLiteral("4")
                                                                                                : QStringLiteral("3");
    // The fields by position are 0 date, 1 stock serial, 2 deal number, 3 an empty review serial,
    // 4 daily instruction number, 5 modify index and 6 the history flag. The opener splits the
    // text on "|", so the double bar must stay: dropping it would shift the later fields by one.
    QString text = LineText("l_date") + QLatin1Char('|') + LineText("l_stock_serial_no") + QLatin1Char('|') + dealNo +
                   QStringLiteral("||") + LineText("l_daily_instruction_no") + QLatin1Char('|') +
                   LineText("l_index_daily_modify") + QLatin1Char('|') +
                   (HistoryMode ? QStringLiteral("1") : QStringLiteral("0"));
    // Only repos carry the combination, as field 7. OpenRepoDealDialog requires it and returns
    // false on a shorter text.
    if (repo)
        text += QLatin1Char('|') + LineText("l_basecombi_id");
    WriteDebugLog((bond ? QStringLiteral("新版债券买卖确认参数：") : QStringLiteral("新版质押式回购确认参数：")) + code +
                  QLatin1Char('|') + text);
    const TDealWindowOpener& open = bond ? ShowFixedTradeDialog() : ShowMortagageRepoDialog();
    // Both an opener that was never registered and a window closed without OK end here, leaving
    // the list and the cached number as they were.
    if (!open || !open(code, text, LineText("l_end_date").toInt()))
        return;
    // the instruction's deals changed: reload and tell the operator
    DealNoCache.clear();
    RefreshInstructions();
    if (!NeedCheck)
        PromptInstrDone();
}

void TfrmDealMgnt::btnRealDealClick()
{
    btnRealDeal->setEnabled(false);
    // The destructor enables the button again on every way out of the method, including the early
    // returns in dbgdInstrInfoDblClick and an exception. While the dialog is open the button stays
    // disabled, so a second click can't start another confirmation.
    struct TBack {
        QPushButton* b;
        ~TBack() { b->setEnabled(true); }
    } back{btnRealDeal};
    dbgdInstrInfoDblClick();
}

// Offers to set the just confirmed instruction complete once it is more than 90% done. It runs
// after RefreshInstructions and reads the completion from the reloaded current line.
void TfrmDealMgnt::PromptInstrDone()
{
    // The reload may have put the cursor on another line. Date, daily number and modify index are
    // compared with LastConfirmed so that the percentage of a different instruction is never used
    // for the question.
    if (LineText("l_date").toInt() != LastConfirmed.Date ||
        LineText("l_daily_instruction_no").toInt() != LastConfirmed.DailyNo ||
        LineText("l_index_daily_modify").toInt() != LastConfirmed.ModifyIndex)
        return;
    if (LineText("c_instruction_status") != QLatin1String("1") || LineText("c_deal_execute_status") == QLatin1String("3"))
        return;
    // Rounding to hundredths comes before the comparison, so 99.996 becomes 100 and counts as
    // finished, while 99.99 still leads to the question.
    const double p = RoundToPowerOfTen(LineText("en_complete_percent").toDouble(), -2);
    QString threshold;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtCompletePercent"), QStringLiteral("0"), threshold);
    // Both bounds are exclusive: 95 asks, 90 and 100 don't. The operator's own threshold must lie
    // below 90 as well; with a threshold of 95 the question is not asked. An empty or non-numeric
    // parameter counts as 0.
    if (!(FloatGreater(p, 90) && FloatLess(p, 100) && threshold.toDouble() < 90))
        return;
    if (!ShowYesNoBox(1, QStringLiteral("该指令已完成90%以上，是否置为完成？"), QStringLiteral("提示")))
        return;
    // The button is enabled only for the duration of the call and then gets its earlier state
    // back.
    const bool was = btnInstrDone->isEnabled();
    btnInstrDone->setEnabled(true);
    btnInstrDoneClick(false);
    btnInstrDone->setEnabled(was);
}

// Sets an instruction line complete although its volume isn't fully dealt. From the button it
// works on the current line, asks first and reloads at the end. Called by PromptInstrDone it works
// on LastConfirmed, because that question was already answered. The share done is read anew from
// the database, not from the grid.
void TfrmDealMgnt::btnInstrDoneClick(bool FromButton)
{
    if (HistoryMode || CurrentLine() < 0)
        return;
    if (FromButton && !ShowYesNoBox(1, QStringLiteral("确定要置指令为已完成状态吗?"), QStringLiteral("提示")))
        return;
    const int date = FromButton ? LineText("l_date").toInt() : LastConfirmed.Date;
    const int no = FromButton ? LineText("l_daily_instruction_no").toInt() : LastConfirmed.DailyNo;
    const int index = FromButton ? LineText("l_index_daily_modify").toInt() : LastConfirmed.ModifyIndex;
    const int serial = FromButton ? LineText("l_stock_serial_no").toInt() : LastConfirmed.StockSerialNo;
    const int combi = FromButton ? LineText("l_basecombi_id").toInt() : LastConfirmed.CombiId;
    const int preNo = FromButton ? LineText("l_instruction_no").toInt() : LastConfirmed.InstructionNo;
    const int preIndex = FromButton ? LineText("l_index_modify_instruction").toInt() : LastConfirmed.ModifyInstructionIndex;
    TKwDataSet line;
    line.SetSyncReq(true);
    // The percentage is measured by quantity when c_stock_target_type is '2' and by balance
    // otherwise, today's deals plus the earlier ones over the ordered total. For example 3,000
    // today and 6,500 before, out of 10,000, give 95. The decode returns 0 for a zero total and so
    // avoids a division by zero.
    SetBoundSql(line,
                QStringLiteral("select a.c_busin_class, a.c_instruction_type, b.vc_inter_code, (case when "
                               "a.c_stock_target_type = '2' then decode(b.l_amount, 0, 0, (b.l_today_deal_amount + "
                               "b.l_total_deal_amount) * 100.0 / b.l_amount) else decode(b.en_balance, 0, 0, "
                               "(b.en_today_deal_balance + b.en_total_deal_balance) * 100.0 / b.en_balance) end) "
                               "from tinstruction a, tinstructionstock b where a.l_date = b.l_date and "
                               "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
                               "b.l_index_daily_modify and a.l_date = :day and a.l_daily_instruction_no = :no and "
                               "a.l_index_daily_modify = :modify and b.l_stock_serial_no = :line"),
                {{QStringLiteral("day"), date},
                 {QStringLiteral("no"), no},
                 {QStringLiteral("modify"), index},
                 {QStringLiteral("line"), serial}});
    line.Open();
    if (line.IsEmpty())
        return;
    const QString businClass = line.Fields(0).AsString().trimmed(), type = line.Fields(1).AsString().trimmed();
    const QString code = line.Fields(2).AsString().trimmed();
    const double p = RoundToPowerOfTen(line.Fields(3).AsFloat(), -2);
    QString threshold;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtCompletePercent"), QStringLiteral("0"), threshold);
    // Untouched and fully dealt lines are both refused, as are those that don't pass the
    // operator's threshold. The message asks the user to refresh, since the grid may show an older
    // percentage than the one just read.
    if (!FloatGreater(p, 0) || !FloatLess(p, 100) || !CompletionAbove(p, threshold.toDouble())) {
        ShowMessageBox(QStringLiteral("当前完成比例不能置为完成，请刷新后再操作。"));
        return;
    }
    const TSqlBinds instruction{{QStringLiteral("no"), no}, {QStringLiteral("modify"), index}};
    // These instructions can hold several stock lines that finish separately, so only the chosen
    // line is set complete first. The instruction itself follows in a second block once its lines
    // of the same code are all complete.
    if (OneOf(businClass, "Sfg") || type == QLatin1String("3")) {
        const QString stock = QStringLiteral("begin update tinstructionstock set c_deal_execute_status = '3', "
                                             "c_entrust_execute_status = '3' where l_daily_instruction_no = :no and "
                                             "l_index_daily_modify = :modify and l_stock_serial_no = :line;") +
                              kBlockEnd;
        WriteDebugLog(QStringLiteral("[交易确认]置为完成SQL:") + stock);
        RunBlock(stock, instruction + TSqlBinds{{QStringLiteral("line"), serial}});
        // The first column counts the instruction's lines with this inter code, the second those
        // with both the deal and the entrust status at '3'. Equal numbers mean none is left open.
        const QString check = QStringLiteral("select count(*), sum(case when c_deal_execute_status = '3' and "
                                             "c_entrust_execute_status = '3' then 1 else 0 end) from tinstructionstock "
                                             "where l_daily_instruction_no = :no and l_index_daily_modify = :modify and "
                                             "vc_inter_code = :code");
        WriteDebugLog(QStringLiteral("[交易确认]:置为完成sCheckSql:") + check);
        TKwDataSet c;
        SqlRows(c, check, instruction + TSqlBinds{{QStringLiteral("code"), code}});
        // With two lines and one complete the counts are 2 and 1, and the instruction stays open.
        // Completing the second line makes them 2 and 2, and the instruction is closed too.
        if (!c.IsEmpty() && c.Fields(0).AsInteger() == c.Fields(1).AsInteger())
            RunBlock(QStringLiteral("begin update tinstruction set c_deal_execute_status = '3', c_entrust_execute_status = "
                                    "'3' where l_daily_instruction_no = :no and l_index_daily_modify = :modify;") +
                         kBlockEnd,
                     instruction);
    } else {
        // For the other classes the instruction and its stock line are closed in one block, so
        // either both change or neither does.
        QString block = QStringLiteral(
            "begin update tinstruction set c_deal_execute_status = '3', "
            "c_entrust_execute_status = '3' where l_daily_instruction_no = :no and "
            "l_index_daily_modify = :modify; update tinstructionstock set c_deal_execute_status = "
            "'3', c_entrust_execute_status = '3' where l_daily_instruction_no = :no and "
            "l_index_daily_modify = :modify and l_stock_serial_no = :line and l_basecombi_id = "
            ":combi and vc_inter_code = :code;");
        TSqlBinds values = instruction + TSqlBinds{{QStringLiteral("line"), serial},
                                                   {QStringLiteral("combi"), combi},
                                                   {QStringLiteral("code"), code}};
        // A number of 0 means there is no preceding instruction to close. Otherwise its update
        // joins the same block and is rolled back together with the others.
        if (preNo != 0) {
            block += QStringLiteral(" update tpreinstruction set c_deal_execute_status = '3' where l_instruction_no = "
                                    ":pre and l_index_modify_instruction = :pre_modify;");
            values += TSqlBinds{{QStringLiteral("pre"), preNo}, {QStringLiteral("pre_modify"), preIndex}};
        }
        WriteDebugLog(QStringLiteral("[交易确认]置为完成SQL:") + block);
        RunBlock(block + kBlockEnd, values);
    }
    // PromptInstrDone does its own reload before asking, so only the button path reloads here.
    if (FromButton)
        RefreshInstructions();
}

// Turns the rows of the deal grid into records for the reversals, either the selected ones or all.
// A closed dataset gives an empty list. The rows come from what is loaded at the moment, so a
// caller that needs current deals must query them first, as ReverseInstruction does.
QList<TfrmDealMgnt::TDealRow> TfrmDealMgnt::DealRows(bool SelectedOnly) const
{
    QList<TDealRow> out;
    if (!kwqryOutInstrDeal->Active())
        return out;
    auto* m = static_cast<TDataGridModel*>(dsOutInstrDeal);
    QList<int> rows;
    if (SelectedOnly) {
        // The selection model gives no promise about the order of its rows. Sorting makes the
        // deals be processed, and the messages listed, in grid order.
        for (const QModelIndex& i : dbgdOutDeal->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
    } else {
        for (int r = 0; r < kwqryOutInstrDeal->RecordCount(); ++r)
            rows << r;
    }
    // The values fill TDealRow by position, so their order here must match the order of its
    // fields. All are kept as trimmed text; callers convert the serial and the dates when they
    // bind them.
    for (int r : rows)
        out << TDealRow{
            m->Raw(r, QStringLiteral("vc_deal_no")).trimmed(),   m->Raw(r, QStringLiteral("l_serial_no")).trimmed(),
            m->Raw(r, QStringLiteral("c_source")).trimmed(),     m->Raw(r, QStringLiteral("vc_instrid")).trimmed(),
            m->Raw(r, QStringLiteral("l_instr_date")).trimmed(), m->Raw(r, QStringLiteral("c_entrust_direction")).trimmed(),
            m->Raw(r, QStringLiteral("l_date")).trimmed()};
    return out;
}

// Decides whether the whole instruction may be reversed, showing the reason when not. One
// unsuitable deal blocks them all, unlike btnDealRollBackClick, which skips such a deal and goes
// on.
bool TfrmDealMgnt::CheckDealsReversible()
{
    const QList<TDealRow> deals = DealRows(false);
    const bool checkRows = NeedCheck && DealMode == QLatin1String("1");
    // An instruction without deals still passes when review is in use and review records are
    // loaded. ReverseInstruction then has only those records to void. Without either there is
    // nothing to reverse.
    if (deals.isEmpty() && (!checkRows || !kwqryCheckDealInfo->Active() || kwqryCheckDealInfo->IsEmpty())) {
        ShowMessageBox(QStringLiteral("没有回溯的成交记录！"));
        return false;
    }
    for (const TDealRow& d : deals)
        if (d.Source != QLatin1String("2")) {
            ShowMessageBox(QStringLiteral("该指令的成交信息中存在数据来源为接口导入的成交记录，不允许按指令回溯！"));
            return false;
        }
    // The question is put once per instruction: with three settled deals the operator is asked at
    // the first, and a yes covers the other two. A later deal with a negative answer still stops
    // the reversal.
    bool asked = false;
    for (const TDealRow& d : deals) {
        // A negative answer forbids the reversal, a positive one leaves it to the operator, and 0
        // means no objection.
        const int answer = AskSettlementLibrary(d.InstrId, d.InstrDate);
        if (answer < 0) {
            ShowMessageBox(QStringLiteral("该指令的成交信息中存在成交记录结算指令已经生成不能回溯"));
            return false;
        }
        if (answer > 0 && !asked) {
            if (!ShowYesNoBox(1, QStringLiteral("该指令的成交信息中存在成交记录结算指令已经生成，是否继续回溯成交？")))
                return false;
            asked = true;
        }
    }
    return true;
}

// Voids the review records of the current instruction as a whole, whatever their status, since
// neither a deal number nor a status appears in the condition. VoidReviewRecord is the counterpart
// for a single record.
void TfrmDealMgnt::SetCheckRecordsVoid()
{
    SqlExec(QStringLiteral("begin update tcheckbankrealdeal set c_check_status = '4' where l_daily_instruction_no = "
                           ":no and l_date = :day and l_index_daily_modify = :modify;") +
                kBlockEnd,
            {{QStringLiteral("no"), LineText("l_daily_instruction_no").toInt()},
             {QStringLiteral("day"), LineText("l_date").toInt()},
             {QStringLiteral("modify"), LineText("l_index_daily_modify").toInt()}});
}

// Reverses all deals of the current instruction in a single request and returns true when it
// succeeded, upon which the caller reloads the list. The order is fixed: reload the deals, check
// them, notify the cash linkage, call the back office, and only then void the review records.
bool TfrmDealMgnt::ReverseInstruction()
{
    // The checks below read the deal and review grids, so these are loaded anew for the current
    // line first. Otherwise a deal made since the last load could escape the checks.
    QueryInstructionDeals(LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt(),
                          DealKindOfLine(), LineText("l_date"), LineText("l_stock_serial_no").toInt());
    // every deal of the instruction must still be reversible
    if (!CheckDealsReversible())
        return false;
    const bool checkRows = NeedCheck && DealMode == QLatin1String("1");
    // without deals the instruction is reversed at once
    if (DealRows(false).isEmpty()) {
        // Here only review records exist, so voiding them is the whole reversal and the back
        // office isn't called.
        if (checkRows)
            SetCheckRecordsVoid();
        ShowMessageBox(QStringLiteral("该条指令回溯成功！"));
        return true;
    }
    // the reversal request for the whole instruction
    TIN_BANKREVERSE r;
    r.l_daily_instruction_no = LineText("l_daily_instruction_no").toInt();
    r.l_index_daily_modify = LineText("l_index_daily_modify").toInt();
    r.c_entrust_direction = LineText("c_entrust_direction");
    r.l_basecombi_id = LineText("l_basecombi_id").toInt();
    r.l_stock_serial_no = LineText("l_stock_serial_no").toInt();
    r.l_operator_no = CurrentOperator().toInt();
    // The linkage is told before the deals are reversed, because its refusal has to be able to
    // stop the request. The serials go as one text, for example "101,102".
    if (GxCashLinkOn) {
        QStringList serials;
        for (const TDealRow& d : DealRows(false))
            serials << d.SerialNo;
        QStringList lines;
        // Lines that come back with a true result are reasons against the reversal, and they end
        // it before anything has changed in the back office. A false result does not stop it.
        if (instructions::NotifyCashLinkage(serials.join(QLatin1Char(',')), LineText("c_busin_class"), 1, lines) &&
            !lines.isEmpty()) {
            ShowMessageBox(lines.join(QStringLiteral("\r\n")));
            return false;
        }
    }
    // the back office reverses it; its message goes without the bare error code
    QString fail;
    if (CallRecord(QStringLiteral("svc_bankreverse"), r, fail) != 0) {
        ShowMessageBox(QStringLiteral("该条指令回溯失败:") + fail.remove(QStringLiteral("(-1)")));
        return false;
    }
    // Review records are voided only after the back office accepted the reversal. In the other
    // order a failed call would leave deals in force without their review records.
    if (checkRows)
        SetCheckRecordsVoid();
    ShowMessageBox(QStringLiteral("该条指令回溯成功！"));
    return true;
}

// The button's handler for a whole instruction. Only lines in status "1" or "3" can be reversed,
// and this is tested after the question, so for other lines a yes has no effect.
void TfrmDealMgnt::btnRollbackClick()
{
    if (DealMode == QLatin1String("2") || CurrentLine() < 0)
        return;
    if (!ShowYesNoBox(1, QStringLiteral("确定要回溯该条指令吗?")))
        return;
    if (!OneOf(LineText("c_instruction_status"), "13"))
        return;
    // An exception from any step, such as the settlement library being absent, ends up as a
    // message box. The list isn't reloaded in that case, nor after a refusal.
    try {
        if (ReverseInstruction())
            RefreshInstructions();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

// Reverses chosen records one by one. On the review tab it voids review records directly in the
// database; on the other tabs it sends a request per selected deal to the back office. Problems
// are collected in one message, shown after the loop, and the list is reloaded at the end.
void TfrmDealMgnt::btnDealRollBackClick()
{
    if (DealMode == QLatin1String("2") || CurrentLine() < 0 || !OneOf(LineText("c_instruction_status"), "13"))
        return;
    // The tab in front decides what is meant by the selection. The review branch needs NeedCheck
    // and entry mode "1"; in all other cases the deal grid's selection is used.
    if (pgTradeInfo->ActivePage() == tsCheck && NeedCheck && DealMode == QLatin1String("1")) {
        const QModelIndexList picked = dbgrdhCheckDealInfo->selectionModel()->selectedRows();
        if (picked.isEmpty()) {
            ShowMessageBox(QStringLiteral("请先选择要回溯的复核记录！"));
            return;
        }
        if (!ShowYesNoBox(1, QStringLiteral("确定要回溯所选的复核记录吗?")))
            return;
        QString message;
        auto* m = static_cast<TDataGridModel*>(dsCheckDealInfo);
        for (const QModelIndex& i : picked) {
            const QString dealNo = m->Raw(i.row(), QStringLiteral("vc_deal_no")).trimmed();
            // A passed review has already produced a deal. Voiding just the record would leave
            // that deal standing, so the record is skipped and the operator is told to reverse the
            // deal instead.
            if (m->Raw(i.row(), QStringLiteral("c_check_status")).trimmed() == QLatin1String("2")) {
                message += QStringLiteral("序号为：") + dealNo +
                           QStringLiteral("的复核记录已经复核通过，请回溯相应的成交记录！") + QStringLiteral("\r\n");
                continue;
            }
            // The instruction keys come from the current line, while deal number, serial and date
            // come from the record itself. PassedOnly is false because passed records were sorted
            // out just before.
            VoidReviewRecord(dealNo, m->Raw(i.row(), QStringLiteral("l_serial_no")).trimmed().toLongLong(),
                             m->Raw(i.row(), QStringLiteral("l_date")).trimmed().toLongLong(),
                             LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt(), false);
        }
        if (!message.isEmpty())
            ShowMessageBox(message);
        RefreshInstructions();
        return;
    }
    const QList<TDealRow> deals = DealRows(true);
    if (deals.isEmpty()) {
        ShowMessageBox(QStringLiteral("请先选择要回溯的成交记录！"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要回溯所选的成交记录吗?")))
        return;
    QString message;
    int answered = -1;  // the one answer for the whole selection
    try {
        for (const TDealRow& d : deals) {
            const QString head = QStringLiteral("序号为：") + d.DealNo;
            // only hand-entered deals can be reversed
            if (d.Source != QLatin1String("2")) {
                message += head + QStringLiteral("的成交记录的数据来源不是手工录入，不允许回溯；") + QStringLiteral("\r\n");
                continue;
            }
            // a deal with a settlement instruction is reversed only if the operator agrees, asked once for the selection
            const int answer = AskSettlementLibrary(d.InstrId, d.InstrDate);
            if (answer < 0) {
                message += head + QStringLiteral("的成交记录结算指令已经生成不能回溯") + QStringLiteral("\r\n");
                continue;
            }
            // The variable answered is -1 until the question was put, then 0 for no and 1 for yes.
            // With three deals of which the second and third are settled, the question appears at
            // the second and its answer is used again for the third.
            if (answer > 0) {
                if (answered < 0)
                    answered = ShowYesNoBox(1, QStringLiteral("结算指令已经生成，是否继续回溯成交？")) ? 1 : 0;
                if (answered == 0) {
                    // With a single deal the operator has just said no and needs no further text.
                    // With several, each skipped deal is listed so that it is clear which ones
                    // were left.
                    if (deals.size() > 1)
                        message += head + QStringLiteral("的成交记录结算指令已经生成不能回溯") + QStringLiteral("\r\n");
                    continue;
                }
            }
            // the reversal request for this deal
            TIN_BANKDEALREV r;
            r.l_daily_instruction_no = LineText("l_daily_instruction_no").toInt();
            r.l_date = LineText("l_date").toInt();
            r.c_source = d.Source;
            r.vc_deal_no = d.DealNo;
            r.c_entrust_direction = d.Direction;
            // Each deal is notified on its own, so a refusal by the linkage concerns this deal
            // alone: it is reported, its request isn't sent, and the loop moves on.
            if (GxCashLinkOn) {
                QStringList lines;
                if (instructions::NotifyCashLinkage(d.SerialNo, LineText("c_busin_class"), 1, lines) && !lines.isEmpty()) {
                    message += head + QStringLiteral("资金联动失败：") + lines.join(QStringLiteral("\r\n")) +
                               QStringLiteral("\r\n");
                    continue;
                }
            }
            // a failed deal is reported and the others go on
            QString fail;
            if (CallRecord(QStringLiteral("svc_bankdealrev"), r, fail) != 0) {
                message += head + QStringLiteral("的成交记录回溯失败：") +
                           fail.remove(QStringLiteral("(-1)[DoBankDealReverse]")) + QStringLiteral("\r\n");
                continue;
            }
            // Runs only after the deal was reversed, since a failure has already moved on to the
            // next deal. PassedOnly is true, so the review record behind this deal is voided and
            // one in another state keeps its status.
            if (NeedCheck)
                VoidReviewRecord(d.DealNo, d.SerialNo.toLongLong(), d.Date.toLongLong(),
                                 LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt(), true);
        }
    } catch (const std::exception& e) {
        // The library's absence stops the selection where it is.
        message += QString::fromUtf8(e.what()) + QStringLiteral("\r\n");
    }
    if (!message.isEmpty())
        ShowMessageBox(message);
    RefreshInstructions();
}

// A deal whose settlements are all or partly untransferred goes to the fund-transfer library.
void TfrmDealMgnt::btnCashTransferClick()
{
    // The current row counts here, not the selection, so the transfer concerns one deal at a time.
    if (DealMode == QLatin1String("2") || !kwqryOutInstrDeal->Active() || kwqryOutInstrDeal->IsEmpty() ||
        !dbgdOutDeal->currentIndex().isValid())
        return;
    auto* m = static_cast<TDataGridModel*>(dsOutInstrDeal);
    const int row = dbgdOutDeal->currentIndex().row();
    const auto deal = [&](const char* f) { return m->Raw(row, QLatin1String(f)).trimmed(); };
    const QString status = deal("c_cash_status");
    // Only the two states "1" and "-1" allow a transfer; any other is refused with a message
    // before the library is involved.
    if (status != QLatin1String("1") && status != QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("当前所选成交记录无法下达资金划拨指令"));
        return;
    }
    if (!CashTransferOn)
        return;
    WriteDebugLog(QStringLiteral("生成划款指令，序列号为") + deal("l_serial_no"));
    QStringList lines;
    const bool sent = instructions::SendCashTransferCommand(deal("l_serial_no"), deal("c_busin_class"), lines,
                                                            QStringLiteral("0"), 0);
    // Returned lines take precedence over the result: if there are any, they are shown and success
    // isn't reported, even when sent is true. With no lines and a false result nothing is shown.
    if (!lines.isEmpty()) {
        ShowMessageBox(lines.join(QStringLiteral("\r\n")));
    } else if (sent) {
        ShowMessageBox(QStringLiteral("生成划款指令成功"));
        dsInstrInfoDataChange();
    }
}

// A deal whose settlements wait for the cash server, all or some, has their cash linked.
void TfrmDealMgnt::kwbtbtnGXCashLinkedClick()
{
    // This action needs entry mode "1" exactly, whereas the cash transfer above is closed only to
    // mode "2".
    if (DealMode != QLatin1String("1") || !kwqryOutInstrDeal->Active() || kwqryOutInstrDeal->IsEmpty() ||
        !dbgdOutDeal->currentIndex().isValid())
        return;
    auto* m = static_cast<TDataGridModel*>(dsOutInstrDeal);
    const int row = dbgdOutDeal->currentIndex().row();
    const auto deal = [&](const char* f) { return m->Raw(row, QLatin1String(f)).trimmed(); };
    const QString status = deal("c_gx_cash_linked_status");
    if (status != QLatin1String("1") && status != QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("当前所选成交记录无法进行通知资金联动！"), QStringLiteral("提示"));
        return;
    }
    if (!GxCashLinkOn)
        return;
    QStringList lines;
    // The third argument is 0 for linking the cash; the reversals pass 1. As there, returned lines
    // are reasons for a refusal, so success is reported only with a true result and no lines.
    if (!instructions::NotifyCashLinkage(deal("l_serial_no"), deal("c_busin_class"), 0, lines))
        return;
    if (!lines.isEmpty()) {
        ShowMessageBox(lines.join(QStringLiteral("\r\n")), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(QStringLiteral("通知资金联动成功！"), QStringLiteral("提示"));
    dsInstrInfoDataChange();
}

// ---------------------------------------------------------------- locks

bool TfrmDealMgnt::LocksOn() const
{
    // Locks are off when the parameter is missing, because the default is "0". Any other value
    // turns them on.
    return GetSysParameterText(10502, QStringLiteral("0")).trimmed() != QLatin1String("0");
}

// Returns the operator number to which locking is restricted, or -1 for no restriction. In entry
// mode an operator without the menu right may lock just the lines assigned to them.
qint64 TfrmDealMgnt::OwnLineOperator() const
{
    if (DealMode == QLatin1String("1") && !HasCachedMenuRight(QStringLiteral("5910"), QStringLiteral("2")))
        return CurrentOperator().toLongLong();
    return -1;
}

// Sets the lock flag of one instruction and reports whether the lock is really held. LeadingSql
// holds the pledge statements gathered by CheckLockPositions, or nothing. It runs in the same
// block, so an error in either part rolls back both.
bool TfrmDealMgnt::LockInstruction(int Date, int N, const QString& LeadingSql)
{
    const qint64 own = OwnLineOperator();
    TSqlBinds values{{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}};
    // The :op value is bound only when the statement contains it. Both places test own against -1
    // and have to stay in step.
    if (own != -1)
        values.append({QStringLiteral("op"), own});
    // The update takes lines in status '1', with the operator restriction where one applies, and
    // lines in '5' or '6' without it. It takes none if any version of the instruction on that day
    // has status '7'. The class list repeats kLineClasses, so a new class has to be entered in
    // both.
    const QString block = QStringLiteral("begin ") + LeadingSql +
                          QStringLiteral(" update tinstruction set c_lock_flag = '1' where l_date = :day and "
                                         "l_daily_instruction_no = :no and not exists (select 1 from tinstruction t where "
                                         "t.l_date = :day and t.l_daily_instruction_no = :no and t.c_instruction_status = "
                                         "'7') and c_busin_class in ('2','K','S','Z','f','g') and ((c_instruction_status "
                                         "= '1'") +
                          (own != -1 ? QStringLiteral(" and l_operator_no = :op") : QString()) +
                          QStringLiteral(") or c_instruction_status in ('5','6'));") + kBlockEnd;
    RunBlock(block, values);
    // An update that matches no row raises no error, for instance when the instruction was changed
    // by someone else meanwhile. The outcome is therefore taken from a separate check and not from
    // the block having run.
    return InstructionLockHeld(Date, N, kLineClasses, own);
}

// Clears the flag by date and number without looking at status or operator. In history mode the
// history table is updated. Errors are caught and shown, so callers get a plain true or false.
bool TfrmDealMgnt::UnlockInstruction(int Date, int N)
{
    try {
        RunBlock(QStringLiteral("begin update ") + Table(HistoryMode, "instruction") +
                     QStringLiteral(" set c_lock_flag = '0' where l_date = :day and l_daily_instruction_no = :no and "
                                    "c_busin_class in ('2','K','S','Z','f','g');") +
                     kBlockEnd,
                 {{QStringLiteral("day"), Date}, {QStringLiteral("no"), N}});
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：解除锁定银行间指令失败。"));
        return false;
    }
    return true;
}

// Clears the flag for a comma-separated list of daily numbers in one statement. An empty list
// returns true at once, as "in ()" would not be valid SQL.
bool TfrmDealMgnt::UnlockInstructions(const QString& Numbers)
{
    if (Numbers.isEmpty())
        return true;
    try {
        TSqlBinds values;
        QVariantList numbers;
        // Each number is converted and bound on its own, so the list's text never becomes part of
        // the statement: "12,15" turns into two bound values.
        for (const QString& n : Numbers.split(QLatin1Char(',')))
            numbers << n.trimmed().toLongLong();
        RunBlock(QStringLiteral("begin update tinstruction set c_lock_flag = '0' where l_daily_instruction_no in (") +
                     BindEach(QStringLiteral("no"), numbers, values) +
                     QStringLiteral(") and c_busin_class in ('2','K','S','Z','f','g');") + kBlockEnd,
                 values);
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：批量解除锁定银行间指令失败。"));
        return false;
    }
    return true;
}

// Brings the lock column in line with the loaded data. With locks on, the ticks are rebuilt from
// c_lock_flag. With locks off, the column is hidden and flags still set in the loaded lines are
// cleared in the database.
void TfrmDealMgnt::ApplyLockFlags()
{
    // LockTicked returns at once while this flag is set, so filling in the ticks can't be taken
    // for the user locking lines. The guard below resets it on every exit, including an exception.
    ApplyingLocks = true;
    struct TEnd {
        TfrmDealMgnt* f;
        ~TEnd() { f->ApplyingLocks = false; }
    } end{this};
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    if (LocksOn()) {
        // One entry is added per record in row order, so an index in Ticked is a row number.
        m->Ticked.clear();
        for (int r = 0; r < kwqryInstrInfo->RecordCount(); ++r)
            m->Ticked << (m->Raw(r, QStringLiteral("c_lock_flag")).trimmed() == QLatin1String("1"));
        return;
    }
    const int column = kwqryInstrInfo->Active() ? kwqryInstrInfo->FieldByName(QStringLiteral("b_lock_flag")).Index() : -1;
    // The visible column doubles as a marker that the clean-up is still due. Once hidden it keeps
    // later calls from running the unlock again.
    if (column >= 0 && !dbgdInstrInfo->isColumnHidden(column)) {
        dbgdInstrInfo->setColumnHidden(column, true);
        QStringList locked;
        for (int r = 0; r < kwqryInstrInfo->RecordCount(); ++r)
            if (m->Raw(r, QStringLiteral("c_lock_flag")).trimmed() == QLatin1String("1"))
                locked << m->Raw(r, QStringLiteral("l_daily_instruction_no")).trimmed();
        m->Ticked.clear();
        UnlockInstructions(locked.join(QLatin1Char(',')));
    }
}

// True for lines whose lock also registers bonds: sales "4" and repos "5" in the pledge classes,
// and the bilateral quote, which is class "S" with direction "3". Locking and unlocking both ask
// this method, so the two stay matched.
bool TfrmDealMgnt::IsPledgeLine(const QString& BusinClass, const QString& Direction) const
{
    return (PledgeClasses.contains(BusinClass) && OneOf(Direction, "45")) ||
           (BusinClass == QLatin1String("S") && Direction == QLatin1String("3"));
}

// Checks that enough bonds are available for the line to be locked. Need is a quantity whose
// hundredth is the amount in 万元: 50,000 is shown as 500 万元. A shortfall is refused outright or put
// to the operator, depending on the shortfall rule.
bool TfrmDealMgnt::CheckBondPositionEnable(const QString& BusinClass, const QString& Direction, double Need, int Speed,
                                           int Combi, const QString& InvestType, const QString& InterCode)
{
    orders::QIN_AMOUNT_NEW in;
    in.c_entrust_direction = Direction;
    in.l_basecombi_id = Combi;
    in.vc_inter_code = InterCode;
    in.vc_stockholder_id = QStringLiteral("HOLDER5");
    in.vc_seat_no = QStringLiteral("SEAT5");
    in.c_invest_type = InvestType;
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> out;
    instructions::QueryEntrustEnableAmount(in, out, QString(), -1, -1);
    // The deal configuration for code, direction and settlement speed decides which availability
    // counts. Without one, or with Flag2 at "0", it is the T+0 quantity, otherwise the T+n one.
    const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(Speed));
    const bool t0 = !config || config->Flag2 == QLatin1String("0");
    // A query that returns no result counts as nothing available, so any positive need becomes a
    // shortfall instead of passing unchecked.
    const double available = out ? double(TruncWithTolerance(t0 ? out->l_t0_amount : out->l_tn_amount)) : 0;
    if (!FloatGreater(Need, available))
        return true;
    const QString text = QStringLiteral("将被锁定的指令剩余数量(") + GroupedNumber(Need / 100, 0) +
                         QStringLiteral(" 万元)大于可用数量(") + GroupedNumber(available / 100, 0) +
                         QStringLiteral(" 万元)");
    // The risk rule of a bond sale decides whether the fund lets the shortfall through at all.
    const int rule = Direction != QLatin1String("4")    ? 0
                     : OneOf(BusinClass, "2S")          ? 40902
                     : BusinClass == QLatin1String("K") ? 40906
                                                        : 0;
    // The rule number depends on direction and class: a sale in "2" or "S" uses one, a sale in "K"
    // another, and all else 0. If the fund blocks shortfalls the lock ends with a message; if not,
    // the operator decides.
    if (instructions::IsShortfallBlocking(QStringLiteral("3"), QStringLiteral("2"), Combi, rule, QStringLiteral("5"),
                                          BusinClass)) {
        ShowMessageBox(text, QStringLiteral("提示"));
        return false;
    }
    return ShowYesNoBox(1, text + QStringLiteral("，是否继续？"));
}

// Reads the fund's available cash into the member AvailableCash, in 万元. CheckCashShortfall
// compares with it and quotes it in the question, so it always holds the result of the latest
// query.
void TfrmDealMgnt::QueryCashEnable(const QString& Direction, const QString& InterCode, const QString& AmountType, int Speed,
                                   int Combi, int Fund)
{
    // The cache may have no entry for the combination; the query then goes out with asset id 0.
    const RCombi* combi = instructions::cache::Combi(Combi);
    orders::QIN_BALANCE_NEW in;
    in.l_fund_id = Fund;
    in.l_asset_id = combi ? combi->AssetId : 0;
    in.c_market_no = QStringLiteral("5");
    // The query takes "CNY" for a fund without one.
    in.vc_currency_no = FundCurrency(Fund);
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    instructions::QueryEntrustEnableBalance(in, out, AmountType, QStringLiteral("4"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("1"));
    // Same choice as for bonds, but by Flag1: no configuration or "0" means the T+0 balance,
    // anything else the T+n balance.
    const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(Speed));
    const bool t0 = !config || config->Flag1 == QLatin1String("0");
    // The balance arrives in yuan and is divided to match the needs passed in: 25,000,000 becomes
    // 2,500 万元. Without a result the available cash is 0.
    AvailableCash = out ? (t0 ? out->en_t0_balance : out->en_tn_balance) / 10000 : 0;
}

// Common core of the cash checks for bonds, repos and lending, with Need in 万元. It returns true
// when the cash suffices or the operator accepts the shortfall. Repo only changes the wording, by
// naming the asset unit.
bool TfrmDealMgnt::CheckCashShortfall(bool Repo, double Need, const QString& Direction, const QString& InterCode, int Speed,
                                      int Combi, int Fund)
{
    QueryCashEnable(Direction, InterCode, QStringLiteral("0"), Speed, Combi, Fund);
    if (!FloatGreater(Need, AvailableCash))
        return true;
    // Before the cut-off the cash of the day's later settlements counts as well.
    bool withNeed = false;
    // The second query runs only with parameter 60030 at "1" and before the time in 60031. The two
    // times are compared as whole numbers, so the parameter has to be written in the same form as
    // the server time, like its default 140000.
    if (GetSysParameterText(60030, QStringLiteral("0")).trimmed() == QLatin1String("1") &&
        GetServerTime() < GetSysParameterText(60031, QStringLiteral("140000")).toInt()) {
        // Amount type "1" replaces "0" in this query, and AvailableCash is overwritten. If the
        // need is still larger, the question quotes this second figure and not the first.
        QueryCashEnable(Direction, InterCode, QStringLiteral("1"), Speed, Combi, Fund);
        if (!FloatGreater(Need, AvailableCash))
            return true;
        withNeed = true;
    }
    // The needed amount appears in the question only after the second query also fell short;
    // otherwise this part stays empty.
    const QString need = withNeed ? QStringLiteral("(") + GroupedNumber(Need, 4) + QStringLiteral(" 万元)") : QString();
    QString whose;
    if (Repo) {
        whose = QStringLiteral("资产单元【") + CombiAssetName(Combi) + QStringLiteral("】的");
    }
    return ShowYesNoBox(1, QStringLiteral("将被锁定的指令剩余金额") + need + QStringLiteral("大于") + whose +
                               QStringLiteral("可用金额(") + GroupedNumber(AvailableCash, 4) +
                               QStringLiteral(" 万元)，是否继续？"));
}

bool TfrmDealMgnt::CheckCreditLendingEnable(const QString&, const QString& Direction, double Balance, int Speed, int Combi,
                                            int Fund, const QString& InterCode)
{
    return CheckCashShortfall(false, Balance, Direction, InterCode, Speed, Combi, Fund);
}

bool TfrmDealMgnt::CheckRepoCashEnable(const QString&, const QString& Direction, double Balance, int Speed, int Combi,
                                       int Fund, const QString& InterCode)
{
    return CheckCashShortfall(true, Balance, Direction, InterCode, Speed, Combi, Fund);
}

// Works out the cash a bond purchase needs and passes it on. Amount is a quantity, price and
// interest are per unit, and the result is in 万元.
bool TfrmDealMgnt::CheckBondCashEnable(const QString&, const QString& Direction, double Amount, double Interest,
                                       double Price, int Speed, int Combi, int Fund, const QString& InterCode)
{
    // An instruction without a price would otherwise need only its interest, so the last price of
    // the bond stands in for it. If that is missing as well, the conversion gives 0.
    if (FloatEqual(Price, 0))
        Price = SqlValue(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = :code"),
                         {{QStringLiteral("code"), InterCode}})
                    .toString()
                    .trimmed()
                    .toDouble();
    // For example 100,000 units at 100.5 with an interest of 1.5 need (100.5 + 1.5) * 100,000 /
    // 10,000 = 1,020 万元.
    return CheckCashShortfall(false, (Price + Interest) * Amount / 10000, Direction, InterCode, Speed, Combi, Fund);
}

// Picks the cash check for one line. The class is tested before the direction: "g" needs no check,
// and "Z" uses the lending check although its directions "5" and "6" would also match the repo
// branch. A combination that no branch knows is refused.
bool TfrmDealMgnt::CheckLockEnable(const QString& BusinClass, const QString& Direction, double Amount, double Interest,
                                   double Price, double Balance, int Speed, int Combi, int Fund, const QString& InterCode)
{
    if (BusinClass == QLatin1String("g"))
        return true;
    if (BusinClass == QLatin1String("Z"))
        return CheckCreditLendingEnable(BusinClass, Direction, Balance, Speed, Combi, Fund, InterCode);
    if (OneOf(Direction, "34"))
        return CheckBondCashEnable(BusinClass, Direction, Amount, Interest, Price, Speed, Combi, Fund, InterCode);
    if (OneOf(Direction, "56"))
        return CheckRepoCashEnable(BusinClass, Direction, Balance, Speed, Combi, Fund, InterCode);
    return false;
}

namespace {

// The instruction's stock rows of one direction summed per fund, unit, business and speed, the
// smallest combination, price and interest of each group standing for it.
void OpenBatchGroups(TKwDataSet& Q, int N, int M, int Date, const char* Direction, const char* Sum)
{
    // Sum is one of the column expressions of the two callers, never a value.
    SqlRows(Q,
            QStringLiteral("select b.l_fund_id, c.l_asset_id, b.c_entrust_direction, a.c_busin_class, "
                           "b.vc_inter_code, b.l_settle_speed, min(b.l_basecombi_id), min(b.en_price1), "
                           "min(b.en_interest), sum(") +
                QLatin1String(Sum) +
                QStringLiteral(") from tinstructionstock b, tcombi c, tinstruction a where "
                               "b.l_basecombi_id = c.l_combi_id and a.l_daily_instruction_no = b.l_daily_instruction_no "
                               "and a.l_index_daily_modify = b.l_index_daily_modify and b.l_daily_instruction_no = :no "
                               "and b.l_index_daily_modify = :modify and b.l_date = :day and b.c_entrust_direction = "
                               ":direction group by b.l_fund_id, c.l_asset_id, b.c_entrust_direction, a.c_busin_class, "
                               "b.vc_inter_code, b.l_settle_speed"),
            {{QStringLiteral("no"), N},
             {QStringLiteral("modify"), M},
             {QStringLiteral("day"), Date},
             {QStringLiteral("direction"), QLatin1String(Direction)}});
}

}  // namespace

// Checks each group of a batch's repo rows in direction "6" and stops at the first one refused.
// The columns are read by position in OpenBatchGroups, with the remaining balance in column 9, so
// a change to that select list has to be followed here.
bool TfrmDealMgnt::CheckBatchRepoEnable(int N, int M, int Date)
{
    TKwDataSet q;
    OpenBatchGroups(q, N, M, Date, "6", "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance");
    for (int r = 0; r < q.RecordCount(); ++r)
        if (!CheckRepoCashEnable(q.TextAt(r, 3).trimmed(), q.TextAt(r, 2).trimmed(), q.TextAt(r, 9).toDouble() / 10000,
                                 q.TextAt(r, 5).toInt(), q.TextAt(r, 6).toInt(), q.TextAt(r, 0).toInt(),
                                 q.TextAt(r, 4).trimmed()))
            return false;
    return true;
}

// Same procedure for the batch's bond purchases, but column 9 is a remaining quantity. It is
// passed on undivided, with interest and price from columns 8 and 7, because CheckBondCashEnable
// does the conversion to 万元.
bool TfrmDealMgnt::CheckBatchBondEnable(int N, int M, int Date)
{
    TKwDataSet q;
    OpenBatchGroups(q, N, M, Date, "3", "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount");
    for (int r = 0; r < q.RecordCount(); ++r)
        if (!CheckBondCashEnable(q.TextAt(r, 3).trimmed(), q.TextAt(r, 2).trimmed(), q.TextAt(r, 9).toDouble(),
                                 q.TextAt(r, 8).toDouble(), q.TextAt(r, 7).toDouble(), q.TextAt(r, 5).toInt(),
                                 q.TextAt(r, 6).toInt(), q.TextAt(r, 0).toInt(), q.TextAt(r, 4).trimmed()))
            return false;
    return true;
}

// A bilateral quote has a buying and a selling side under one instruction. This reads the buying
// row, direction '3', and checks the cash for the quantity not yet dealt.
bool TfrmDealMgnt::CheckBilateralQuoteEnable(int N, int M, int Date)
{
    TKwDataSet q;
    SqlRows(q,
            QStringLiteral("select b.l_fund_id, b.l_basecombi_id, b.vc_inter_code, b.l_settle_speed, b.en_price1, "
                           "b.en_interest, b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount, "
                           "a.c_busin_class from tinstructionstock b, tinstruction a where "
                           "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
                           "b.l_index_daily_modify and b.l_daily_instruction_no = :no and b.l_index_daily_modify = "
                           ":modify and b.l_date = :day and b.c_entrust_direction = '3'"),
            {{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}, {QStringLiteral("day"), Date}});
    // The check below reads row 0 only, so exactly one buying row is required. None or several end
    // the lock with an error box.
    if (q.RecordCount() != 1) {
        ShowErrorBox(QStringLiteral("双边报价买入方向不是1条指令证券，终止！"));
        return false;
    }
    return CheckBondCashEnable(q.TextAt(0, 7).trimmed(), QStringLiteral("3"), q.TextAt(0, 6).toDouble(),
                               q.TextAt(0, 5).toDouble(), q.TextAt(0, 4).toDouble(), q.TextAt(0, 3).toInt(),
                               q.TextAt(0, 1).toInt(), q.TextAt(0, 0).toInt(), q.TextAt(0, 2).trimmed());
}

// Goes through the instruction's open rows in directions "4" and "5" before the lock. Sales are
// checked for available bonds; for repos the operator picks the bonds to pledge. Nothing is
// written here: the chosen bonds come back as SQL in PledgeSql, so a cancel at any row leaves the
// database as it was.
bool TfrmDealMgnt::CheckLockPositions(int N, int M, int Date, QString& Funds, QString& PledgeSql)
{
    TKwDataSet q;
    SqlRows(q,
            QStringLiteral("select l_fund_id, l_basecombi_id, c_entrust_direction, vc_inter_code, l_settle_speed, "
                           "c_invest_type, l_amount - l_today_deal_amount - l_total_deal_amount from "
                           "tinstructionstock where l_daily_instruction_no = :no and l_index_daily_modify = :modify and "
                           "l_date = :day and c_entrust_direction in ('4','5') and c_deal_execute_status <> '3'"),
            {{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}, {QStringLiteral("day"), Date}});
    for (int r = 0; r < q.RecordCount(); ++r) {
        const auto at = [&](int F) { return q.TextAt(r, F).trimmed(); };
        const QString direction = at(2);
        if (direction == QLatin1String("4")) {
            if (!CheckBondPositionEnable(LineText("c_busin_class"), direction, double(TruncWithTolerance(at(6).toDouble())),
                                         at(4).toInt(), at(1).toInt(), at(5), at(3)))
                return false;
            continue;
        }
        QString msg;
        if (!CheckEntrustRights(at(1).toInt(), at(3), direction, QString(), msg, LineText("c_busin_class"), at(5))) {
            ShowMessageBox(msg, QStringLiteral("提示"));
            return false;
        }
        QString sql, funds;
        // Mode "3" of the dialog returns statements instead of running them. They are appended, so
        // a batch with several combinations collects the pledges of all of them, and
        // LockInstruction later runs them in one block. Funds keeps the value of the last row.
        if (!ShowRepoDealDialog(Date, QString(), QString(), QString::number(N), QString::number(M), at(1), false,
                                QStringLiteral("3"), sql, funds))
            return false;
        PledgeSql += sql;
        Funds = funds;
    }
    return true;
}

// Registers the bonds of the selling rows as held by the lock. Returns false on a database error
// without showing a message.
bool TfrmDealMgnt::LockSellBonds(int N, int M, int Date)
{
    try {
        // Rows still active from an earlier lock are first set to '2', then the current rows are
        // inserted with '1'. Without the first step, locking the same instruction again would
        // leave two active entries for one bond. Both parts share one block, so the old entries
        // remain active if the insert fails.
        RunBlock(
            QStringLiteral("begin update tentrusthgmortagage set c_status = '2' where l_daily_instruction_no = :no and "
                           "l_index_daily_modify = :modify and c_status = '1'; insert into tentrusthgmortagage (l_date, "
                           "l_serial_no, l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
                           "c_invest_type, vc_inter_code, l_mortagage_amount, l_deal_mortagage_amount, en_ratio, "
                           "c_status) select l_date, seqrealdealno.nextval, l_daily_instruction_no, "
                           "l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, l_amount, "
                           "l_today_deal_amount + l_total_deal_amount, 0, '1' from tinstructionstock where "
                           "l_daily_instruction_no = :no and l_index_daily_modify = :modify and l_date = :day and "
                           "c_entrust_direction = '4' and c_deal_execute_status <> '3';") +
                kBlockEnd,
            {{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}, {QStringLiteral("day"), Date}});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Releases the bonds registered for an instruction by moving the active entries to status '2'. The
// rows stay in the table, and QueryEntrustMortagage no longer shows them because it reads status
// '1'.
bool TfrmDealMgnt::UnlockMortagageBonds(int N, int M)
{
    try {
        RunBlock(QStringLiteral("begin update tentrusthgmortagage set c_status = '2' where l_daily_instruction_no = :no and "
                                "l_index_daily_modify = :modify and c_status = '1';") +
                     kBlockEnd,
                 {{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TfrmDealMgnt::QueryEntrustMortagage(int N, int M)
{
    kwqryEntrust->Close();
    // Fund id and bond code are selected again under the caption and name columns. The ratio is
    // stored as a fraction and multiplied for display, so 0.95 is shown as 95.
    SetBoundSql(*kwqryEntrust,
                QStringLiteral("select l_fund_id, l_fund_id vc_fund_caption, l_basecombi_id, c_invest_type, "
                               "vc_inter_code vc_report_code, vc_inter_code vc_stock_name, l_mortagage_amount, "
                               "l_deal_mortagage_amount, 100 * en_ratio en_ratio from tentrusthgmortagage "
                               "where l_daily_instruction_no = :no and l_index_daily_modify = :modify and c_status = '1'"),
                {{QStringLiteral("no"), N}, {QStringLiteral("modify"), M}});
    kwqryEntrust->Open();
}

void TfrmDealMgnt::tsEntrustShow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    WriteDebugLog(QStringLiteral("锁定质押券Tab页Show"));
    tabShown_ = true;
    QueryEntrustMortagage(LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt());
}

void TfrmDealMgnt::kwbtbtnChangeBondClick()
{
    // The line's lock tick, not its loaded flag: a lock ticked since the load counts.
    const int row = CurrentLine();
    // Changing the pledged bonds makes sense only for a locked line; without the tick the button
    // does nothing.
    if (row < 0 || !static_cast<TDataGridModel*>(dsInstrInfo)->IsTicked(row))
        return;
    QString sql, funds;
    if (!ShowRepoDealDialog(LineText("l_date").toInt(), QString(), QString(), LineText("l_daily_instruction_no"),
                            LineText("l_index_daily_modify"), LineText("l_basecombi_id"), false, QStringLiteral("3"), sql,
                            funds))
        return;
    // The dialog returned the statements without running them, so they are completed to one block
    // here. A failure is shown, and all of the change is rolled back.
    try {
        RunBlock(QStringLiteral("begin ") + sql + kBlockEnd);
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("出错:") + QString::fromUtf8(e.what()));
    }
    // The grid is read again after success and after failure alike, so it shows what is really
    // stored.
    QueryEntrustMortagage(LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt());
}

// The cash check a lock runs first: classes of parameter 60405 buying bonds or lending cash,
// the bilateral quote's buy side, and the batch instructions.
bool TfrmDealMgnt::CheckRowCash(int Row, bool All, QString& Refusal)
{
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    const auto f = [&](const char* F) { return m->Raw(Row, QLatin1String(F)).trimmed(); };
    const QString businClass = f("c_busin_class"), direction = f("c_entrust_direction");
    const bool batch = f("c_instruction_type") == QLatin1String("3");
    const QString classes = GetSysParameterText(60405, QString());
    // Three cases call for a check: an open line in a configured class that buys "3" or lends "6",
    // a bilateral quote with direction "4", and a batch with direction "4" or "5". The empty class
    // must be excluded first, because any parameter text contains an empty string.
    const bool checked = (!businClass.isEmpty() && classes.contains(businClass) && OneOf(direction, "36") &&
                          f("c_deal_execute_status") != QLatin1String("3")) ||
                         (businClass == QLatin1String("S") && direction == QLatin1String("4")) ||
                         (batch && OneOf(direction, "45"));
    if (!checked || businClass == QLatin1String("g"))
        return true;
    const int date = f("l_date").toInt(), n = f("l_daily_instruction_no").toInt(), index = f("l_index_daily_modify").toInt();
    // The line shows direction "4", but the quote also has a buying side under the same
    // instruction, and that is the side needing cash.
    if (businClass == QLatin1String("S") && direction == QLatin1String("4")) {
        if (CheckBilateralQuoteEnable(n, index, date))
            return true;
        Refusal = QStringLiteral("提示：双边报价的债券买入方向可用不足，无法锁定。");
        return false;
    }
    if (batch && businClass == QLatin1String("2")) {
        // For a batch the individual rows are checked in groups. The bond branch looks for buying
        // rows itself, so a batch that has none passes.
        if (OneOf(direction, "56") ? CheckBatchRepoEnable(n, index, date) : CheckBatchBondEnable(n, index, date))
            return true;
        Refusal = QStringLiteral("提示：个股批量指令中有资产单元可用不足，无法锁定。");
        return false;
    }
    // The balance is divided to 万元 here, while the quantity goes on as it is, because the bond
    // check converts it together with the price.
    if (CheckLockEnable(businClass, direction, f("l_amount").toDouble(), f("en_bond_interest").toDouble(),
                        f("en_price1").toDouble(), f("en_balance").toDouble() / 10000, f("l_settle_speed").toInt(),
                        f("l_basecombi_id").toInt(), f("l_fund_id").toInt(), f("vc_report_code")))
        return true;
    // A single tick's question was its message already.
    Refusal = All ? QStringLiteral("提示：可用不足，指令号为 ") + QString::number(n) + QStringLiteral(" 的指令无法锁定。")
                  : QString();
    return false;
}

// Locks one line, in the order cash check, bond check, status, lock, registration of the bonds. On
// failure Refusal says why; in a single lock it may stay empty when the operator has already seen
// a message. All marks the run over all lines, which changes the texts and the handling of lines
// in other states.
bool TfrmDealMgnt::LockRow(int Row, bool All, QString& Refusal)
{
    if (!CheckRowCash(Row, All, Refusal))
        return false;
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    const auto f = [&](const char* F) { return m->Raw(Row, QLatin1String(F)).trimmed(); };
    const QString businClass = f("c_busin_class"), direction = f("c_entrust_direction"),
                  dealStatus = f("c_deal_execute_status");
    const int date = f("l_date").toInt(), n = f("l_daily_instruction_no").toInt(), index = f("l_index_daily_modify").toInt();
    QString leading, funds;
    // Only lines whose lock registers bonds go through this check. For direction "5" it opens the
    // pledge dialog, and the operator's choice comes back in leading. Completed lines skip it,
    // except for class "S".
    if (IsPledgeLine(businClass, direction) &&
        ((OneOf(direction, "45") && dealStatus != QLatin1String("3")) || businClass == QLatin1String("S")) &&
        !CheckLockPositions(n, index, date, funds, leading)) {
        Refusal = QStringLiteral("提示：可用不足，无法锁定。");
        return false;
    }
    // A line in another status isn't locked. The run over all lines treats that as done and
    // continues, while a single tick gets false.
    if (f("c_instruction_status") != QLatin1String("1"))
        return All;
    if (!LockInstruction(date, n, leading)) {
        Refusal = QStringLiteral("提示：锁定银行间指令失败，指令可能已被修改、转发或撤销。");
        return false;
    }
    // The bonds are registered only after the lock is held, so a failed lock leaves no
    // registration behind. A bilateral quote is included with direction "3", because it too has a
    // selling row in the table.
    if ((direction == QLatin1String("4") && dealStatus != QLatin1String("3")) ||
        (businClass == QLatin1String("S") && direction == QLatin1String("3")))
        LockSellBonds(n, index, date);
    return true;
}

// Follows a tick in the lock column with the database change. A removed tick releases the line and
// its bonds; a new tick runs LockRow. If the change isn't made, the tick is put back, so that the
// column keeps showing the stored state.
void TfrmDealMgnt::LockTicked(int Row, bool Ticked)
{
    if (ApplyingLocks || !LocksOn())
        return;
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    const auto f = [&](const char* F) { return m->Raw(Row, QLatin1String(F)).trimmed(); };
    // Restores the tick to its state before the click. An empty text means silence, for refusals
    // the operator has already been told about.
    const auto revert = [&](const QString& Text) {
        m->SetTick(Row, !Ticked);
        if (!Text.isEmpty())
            ShowMessageBox(Text);
    };
    const int date = f("l_date").toInt(), n = f("l_daily_instruction_no").toInt(), index = f("l_index_daily_modify").toInt();
    const QString businClass = f("c_busin_class"), direction = f("c_entrust_direction");
    if (!Ticked) {
        // The bonds are released only after the flag is cleared. If clearing fails, the tick
        // returns and the registration stays, so lock and bonds remain together.
        if (UnlockInstruction(date, n)) {
            if (IsPledgeLine(businClass, direction)) {
                UnlockMortagageBonds(n, index);
                if (direction == QLatin1String("5"))
                    QueryEntrustMortagage(n, index);
            } else if (businClass == QLatin1String("S") || f("c_instruction_type") == QLatin1String("3")) {
                RefreshInstructions();
            }
        } else {
            m->SetTick(Row, true);
        }
        return;
    }
    if (HistoryMode) {
        revert(QStringLiteral("警告：当前是历史指令查询，不允许做锁定指令的操作！"));
        return;
    }
    if (f("c_instruction_status") != QLatin1String("1")) {
        revert(QString());
        return;
    }
    QString refusal;
    bool locked = false;
    // The checks and the lock run database statements that can throw. Turning the exception into a
    // refusal makes sure the tick is also reverted in that case.
    try {
        locked = LockRow(Row, false, refusal);
    } catch (const std::exception& e) {
        refusal = QString::fromUtf8(e.what());
    }
    if (!locked) {
        // This text is compared with the one LockRow sets after a failed bond check, so both must
        // stay identical. It is suppressed because the check has already shown its own message or
        // question.
        revert(refusal == QStringLiteral("提示：可用不足，无法锁定。") ? QString() : refusal);
        return;
    }
    // After locking a repo, the page with the pledged bonds comes to the front if it is visible,
    // and its grid is loaded in either case. Quotes and batches reload the whole list instead.
    if (direction == QLatin1String("5") && PledgeClasses.contains(businClass)) {
        const int tab = pgTradeInfo->indexOf(tsEntrust);
        if (pgTradeInfo->isTabVisible(tab))
            pgTradeInfo->SetActivePage(tsEntrust);
        QueryEntrustMortagage(n, index);
    } else if (businClass == QLatin1String("S") || f("c_instruction_type") == QLatin1String("3")) {
        RefreshInstructions();
    }
}

// Locks all lines not yet ticked. Lines that changed in the meantime are collected and reported
// together; any other refusal, such as missing cash, stops the run. Lines locked before the stop
// stay locked, and the final reload shows them.
void TfrmDealMgnt::LockAllInstrClick()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部锁定操作！"));
        return;
    }
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    const int rows = kwqryInstrInfo->RecordCount();
    // Repos in direction "5" need the operator to pick bonds in a dialog. The list is searched for
    // them beforehand, so the run is refused before the first line has been locked and not halfway
    // through.
    for (int r = 0; r < rows; ++r)
        if (!m->IsTicked(r) && m->Raw(r, QStringLiteral("c_entrust_direction")).trimmed() == QLatin1String("5") &&
            PledgeClasses.contains(m->Raw(r, QStringLiteral("c_busin_class")).trimmed())) {
            ShowMessageBox(QStringLiteral("存在需要手工选择锁定质押券的融资回购记录，不能全部锁定！"));
            return;
        }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList failed;
    QString stop;
    // An empty stop keeps the loop going. That works because LockRow, called with All set, gives a
    // text with every refusal.
    for (int r = 0; r < rows && stop.isEmpty(); ++r) {
        if (m->IsTicked(r))
            continue;
        QString refusal;
        if (!LockRow(r, true, refusal)) {
            // The kind of refusal is recognised by the beginning of LockRow's text. Changing that
            // text without changing this one would turn a single failed line into a stop of the
            // whole run.
            if (refusal.startsWith(QStringLiteral("提示：锁定银行间指令失败")))
                failed << m->Raw(r, QStringLiteral("l_daily_instruction_no")).trimmed();
            else
                stop = refusal;
        }
    }
    QApplication::restoreOverrideCursor();
    if (!stop.isEmpty())
        ShowMessageBox(stop + QStringLiteral("\r\n\r\n") + QStringLiteral("全部锁定操作终止。"));
    if (!failed.isEmpty())
        ShowMessageBox(QStringLiteral("提示：指令号为") + failed.join(QLatin1Char(',')) +
                       QStringLiteral("的指令锁定失败，指令可能已被修改、转发或撤销。"));
    RefreshInstructions();
}

// Unlocks the ticked lines in status "1" one at a time. A line that fails is noted and the rest go
// on, and the reload at the end shows the result.
void TfrmDealMgnt::UnlockAllInstrClick()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部解锁操作！"));
        return;
    }
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    QStringList failed;
    for (int r = 0; r < kwqryInstrInfo->RecordCount(); ++r) {
        // Locked lines in any other status are passed over without a message and keep their lock.
        if (!m->IsTicked(r) || m->Raw(r, QStringLiteral("c_instruction_status")).trimmed() != QLatin1String("1"))
            continue;
        const int n = m->Raw(r, QStringLiteral("l_daily_instruction_no")).toInt();
        if (!UnlockInstruction(m->Raw(r, QStringLiteral("l_date")).toInt(), n)) {
            failed << QString::number(n);
            continue;
        }
        // As with a single unlock, the registered bonds are released only once the flag of that
        // line has been cleared.
        if (IsPledgeLine(m->Raw(r, QStringLiteral("c_busin_class")).trimmed(),
                         m->Raw(r, QStringLiteral("c_entrust_direction")).trimmed()))
            UnlockMortagageBonds(n, m->Raw(r, QStringLiteral("l_index_daily_modify")).toInt());
    }
    if (!failed.isEmpty())
        ShowMessageBox(QStringLiteral("提示：指令号为") + failed.join(QLatin1Char(',')) + QStringLiteral("的指令解锁失败"));
    RefreshInstructions();
}

// Collects the values of a printed ticket from three places: the chosen deal row, the current
// instruction line and, for repos, the grid of pledged bonds. Both a deal row and an instruction
// line are therefore required.
void TfrmDealMgnt::btnTradePrintClick()
{
    // a deal row of the out-of-instruction grid must be chosen
    const int row = kwqryOutInstrDeal->Active() && !kwqryOutInstrDeal->IsEmpty() && dbgdOutDeal->currentIndex().isValid()
                        ? dbgdOutDeal->currentIndex().row()
                        : -1;
    if (row < 0 || CurrentLine() < 0) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    auto* m = static_cast<TDataGridModel*>(dsOutInstrDeal);
    const auto deal = [&](const char* f) { return m->Raw(row, QLatin1String(f)).trimmed(); };
    TTicketDeal t;
    t.Direction = deal("c_entrust_direction");
    t.DealNo = deal("vc_deal_no");
    t.ReportCode = StockReportCode(deal("vc_report_code"));
    t.StockName = StockName(deal("vc_report_code"), TNameFallback::Empty);
    t.FirstSettleType = deal("c_first_settle_type");
    t.SecondSettleType = deal("c_second_settle_type");
    t.Date = deal("l_date").toInt();
    t.SecondSettleDate = deal("l_second_settle_date").toInt();
    t.RepoDays = deal("l_hg_days").toInt();
    t.SettleSpeed = deal("l_settle_speed").toInt();
    t.Balance = deal("en_balance").toDouble();
    t.FirstClearBalance = deal("en_first_clear_balance").toDouble();
    t.NetPrice = deal("en_first_net_price").toDouble();
    t.SecondMatureYield = deal("en_second_mature_yield").toDouble();
    t.Rate = deal("en_rate").toDouble();
    t.Rival = RivalCaption(deal("l_trade_rival_no"));
    // The instruction's values from the current line.
    t.Summary = LineText("vc_summary");
    t.TradeDate = LineText("l_trade_date").toInt();
    GetOperatorName(LineText("l_operator_no"), t.OperatorText);
    t.TraderName = LineText("vc_rivaltrader_name");
    {
        TKwDataSet q;
        // The telephone number is looked up by the trader's name together with the counterparty,
        // since the name alone could occur at several. The first row found is used; without one
        // the number stays empty.
        SqlRows(q,
                QStringLiteral("select c.vc_telephone from trivaltrader c, tinstructionstock b where "
                               "c.vc_trader_name = b.vc_rivaltrader_name and c.l_rival_id = b.l_trade_rival_no and "
                               "b.l_daily_instruction_no = :no"),
                {{QStringLiteral("no"), deal("l_daily_instruction_no").toLongLong()}});
        if (!q.IsEmpty())
            t.Phone = q.Fields(0).AsString().trimmed();
    }
    t.PhoneGap = QStringLiteral("  ");
    // Bond tickets have no pledge part. For the others the rows come from the loaded grid, so only
    // bonds already shown there are printed.
    if (!IsBondTicket(t.Direction) && kwqryDealMortagage->Active()) {
        auto* p = static_cast<TDataGridModel*>(dsDealMortagage);
        for (int r = 0; r < kwqryDealMortagage->RecordCount(); ++r)
            t.Pledges << TTicketPledge{p->Raw(r, QStringLiteral("vc_reportcode")).trimmed(),
                                       p->Raw(r, QStringLiteral("vc_stockname")).trimmed(),
                                       p->Raw(r, QStringLiteral("l_mortagage_amount")).toDouble(),
                                       p->Raw(r, QStringLiteral("en_ratio")).toDouble()};
    }
    PrintTradeTicket(this, t, LineText("l_fund_id"));
}

// Builds the query behind the printed list. Tuples is a list such as "(12,1,1),(13,1,2)" that
// fills the "in" condition of both halves. In the amounts, the second balance adds interest for
// the days: 10,000,000 at 2 over 73 days gives 10,000,000 * (1 + 0.02 * 73 / 365) = 10,040,000.
QString TfrmDealMgnt::TradeTicketSql(const QString& Tuples, bool Unexecuted)
{
    // One row per instruction line and, for pledged repos, per pledged bond; a batch pledges
    // per combination, so its bonds join by the line's combination too.
    const QString select = QStringLiteral(
        "select a.c_busin_class, b.c_entrust_direction, a.l_daily_instruction_no, a.l_index_daily_modify, a.l_date, "
        "a.l_basecombi_id, b.c_invest_type, b.l_begin_date, d.c_yield_ratio_type, a.vc_summary, b.vc_inter_code, "
        "a.c_instruction_type, b.l_fund_id, b.l_trade_rival_no, "
        "decode(a.c_busin_class, 'g', b.l_quotation_operator, a.l_direct_operator) l_direct_operator, "
        "b.l_settle_speed, a.l_hg_days, b.l_first_settle_date, b.l_second_settle_date, b.c_first_settle_type, "
        "b.c_second_settle_type, b.c_clear_type, "
        "decode(nvl(d.c_net_price, '1'), '0', b.en_price1 - b.en_interest, b.en_price1) en_first_net_price, "
        "b.en_fullprice en_full_price, b.en_interest en_first_settle_interest, b.en_profit_ratio * 100 "
        "en_profit_ratio, b.en_price1 en_rate, b.en_balance / 10000 en_balance, "
        "decode(b.l_second_settle_date, 0, 0, b.en_balance * (1 + b.en_price1 / 100 * a.l_hg_days / 365)) "
        "en_second_balance, b.l_amount / 100 en_bond_face_balance, b.en_fact_price * b.l_amount "
        "en_bond_net_balance, (b.en_fact_price + b.en_interest) * b.l_amount en_bond_full_balance, "
        "nvl(c.l_fund_id, -1) l_repofund_id, nvl(c.l_basecombi_id, -1) l_repocombi_id, "
        "nvl(c.vc_inter_code, '-1') vc_repo_bond_code, c.c_invest_type c_repo_invest_type, "
        "nvl(c.l_mortagage_amount, 0) / 100 en_face_balance, nvl(c.en_ratio, 0) * 100 en_repo_ratio, "
        "nvl(c.l_mortagage_amount, 0) / 100 * nvl(c.en_ratio, 0) en_repo_trade_balance, 1 fundid, 1 combiid "
        "from tinstruction a, tinstructionstock b, tinstructionhgmortagage c, tbondproperty d "
        "where a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
        "b.l_index_daily_modify and a.l_date = b.l_date and b.l_daily_instruction_no = c.l_daily_instruction_no(+) "
        "and b.l_index_daily_modify = c.l_index_daily_modify(+) and b.vc_inter_code = d.vc_inter_code(+) "
        "and (b.l_daily_instruction_no, b.l_index_daily_modify, b.l_stock_serial_no) in (%1) ");
    const QString unexecuted = Unexecuted ? QStringLiteral(" and a.c_instruction_status in ('1','4') and "
                                                           "a.c_deal_execute_status in ('1') ")
                                          : QString();
    QString treatyMode;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("TreatyHgPrintMode"), QStringLiteral("0"), treatyMode);
    // Names the classes to be sorted together with class "2". With the operator's setting at "0",
    // its default, these are K and S; any other value adds f.
    const QString grouped = treatyMode.trimmed() == QLatin1String("0") ? QStringLiteral("'K','S'")
                                                                       : QStringLiteral("'K','S','f'");
    // The two halves divide the instructions by type, so no line appears twice. Only batches, type
    // '3', also join the pledges by combination; without that each of their lines would be paired
    // with the bonds of all combinations. The final arg belongs to the last literal alone and
    // fills its class list, not the tuples.
    return QStringLiteral("select * from (") + select.arg(Tuples) + unexecuted +
           QStringLiteral(" and a.c_instruction_type <> '3' union all ") + select.arg(Tuples) + unexecuted +
           QStringLiteral(" and a.c_instruction_type = '3' and b.l_basecombi_id = c.l_basecombi_id(+)) t order by "
                          "case when c_busin_class in (%1) then '2' else c_busin_class end, c_entrust_direction, "
                          "l_basecombi_id, c_invest_type, l_daily_instruction_no, vc_repo_bond_code")
               .arg(grouped);
}

void TfrmDealMgnt::spbPrintModeClick()
{
    // The point is the lower left corner of the print button, turned into screen coordinates, so
    // the menu opens directly below it.
    pmPrintMode->popup(btnFixPrint->mapToGlobal(QPoint(0, btnFixPrint->height())));
}

// Stores the choice for the operator, "1" for all unexecuted lines and "2" for the other mode, and
// prints at once if the button is enabled. The tick is set first, because btnFixPrintClick reads
// AllPrintMode to decide what to print.
void TfrmDealMgnt::ChoosePrintMode(QAction* Mode)
{
    Mode->setChecked(true);
    SetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FixPrintType"),
                     Mode == AllPrintMode ? QStringLiteral("1") : QStringLiteral("2"));
    if (btnFixPrint->isEnabled())
        btnFixPrint->click();
}

void TfrmDealMgnt::ApplyPrintDealMenu()
{
    PrintInstrDeal->setVisible(!HistoryMode);
    // The separator goes with the two lock entries. They appear only for the current day with
    // locks turned on, while printing depends on the day alone.
    for (QAction* a : {PrintDealSeparator, actLockAll, actUnlockAll})
        a->setVisible(!HistoryMode && LocksOn());
}

// Prints the tickets of either all unexecuted lines or the selected ones. It gathers the keys of
// the lines, builds the query with TradeTicketSql and passes it to the registered print function.
// SelectedOnly overrides the stored print mode.
void TfrmDealMgnt::btnFixPrintClick(bool SelectedOnly)
{
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能打印银行间交易单！"), QStringLiteral("提示"));
        return;
    }
    if (StationPrinters().isEmpty()) {
        ShowMessageBox(QStringLiteral("您没有安装打印机，请安装后再打印！"), QStringLiteral("提示"));
        return;
    }
    const bool unexecuted = !SelectedOnly && AllPrintMode->isChecked();
    const auto raw = [m](int Row, const char* Field) { return m->Raw(Row, QLatin1String(Field)).trimmed(); };
    QStringList tuples, invalid;
    const auto add = [&](int Row) {
        // Numbers only: the grid's texts never reach the statement as text.
        tuples << QStringLiteral("(%1,%2,%3)")
                      .arg(raw(Row, "l_daily_instruction_no").toLongLong())
                      .arg(raw(Row, "l_index_daily_modify").toLongLong())
                      .arg(raw(Row, "l_stock_serial_no").toLongLong());
    };
    if (unexecuted) {
        // In this mode the grid's selection is ignored. All loaded lines are searched, and those
        // in status 1, 4 or 7 whose deal status is "1" are taken.
        for (int r = 0; r < kwqryInstrInfo->RecordCount(); ++r)
            if (OneOf(raw(r, "c_instruction_status"), "147") && raw(r, "c_deal_execute_status") == QLatin1String("1"))
                add(r);
        if (tuples.isEmpty()) {
            ShowMessageBox(QStringLiteral("找不到未执行的指令，不能打印银行间交易单！"), QStringLiteral("提示"));
            return;
        }
    } else {
        QList<int> rows;
        for (const QModelIndex& i : dbgdInstrInfo->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        for (int r : rows) {
            // Rows without an instruction number have no key for the query and are left out.
            if (raw(r, "l_daily_instruction_no").isEmpty())
                continue;
            if (!OneOf(raw(r, "c_instruction_status"), "147"))
                invalid << QStringLiteral("指令(") + raw(r, "l_daily_instruction_no") +
                               QStringLiteral(")不是有效指令，不能打印银行间交易单！");
            add(r);
        }
        // One invalid line in the selection prevents the whole print. All invalid lines are listed
        // together, so the operator can correct the selection in one go.
        if (!invalid.isEmpty()) {
            ShowMessageBox(invalid.join(QLatin1Char('\n')), QStringLiteral("提示"));
            return;
        }
        if (tuples.isEmpty()) {
            ShowMessageBox(QStringLiteral("找不到相关的指令，不能打印银行间交易单！"), QStringLiteral("提示"));
            return;
        }
    }
    const QString sql = TradeTicketSql(tuples.join(QLatin1Char(',')), unexecuted);
    WriteDebugLog(QStringLiteral("打印交易单:") + sql);
    // The print function is a registered hook and may be unset; the click then ends after the log
    // entry without printing.
    if (TTradeListPrint print = TradeListPrint())
        print(sql);
}

}  // namespace bank
