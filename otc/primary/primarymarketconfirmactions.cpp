// The actions of "债券承分销确认": the line locks with their cash check, confirming and
// reviewing deals through the distribution dialog, the trace-backs, the cash-transfer orders
// and the trade ticket.

#include "bank/frame/dealgrid.h"
#include "bank/instr/instrlinereads.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/settleinstr.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrenable.h"
#include "instructions/shared/sendcmdimplement.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "otc/primary/primaryconfirmrules.h"
#include "otc/primary/primarymarketconfirm.h"
#include "framework/ui/controls/datagrid.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTableView>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace otc {

namespace {

// The business the messages name.
const QString kBusiness = QStringLiteral("银行间债券分销业务");
// Each block opens with "begin" and one update ended by a semicolon, and this tail follows it. The
// commit sits inside the block, so the change is settled in one call. On an error the block rolls
// back and raises again, and that is what brings the caller into its catch.
const QLatin1StringView kBlockEnd(" commit; exception when others then rollback; raise; end;");

// The size test matters because QString::contains finds an empty string in any text and would also
// find "12" within "12". With it, OneOf("", "12") and OneOf("12", "12") are false, while
// OneOf("2", "12") is true.
bool OneOf(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QString::fromLatin1(Letters).contains(Code);
}

// The rows the block changed.
int RunBlock(const QString& Sql, const TSqlBinds& Binds)
{
    // Nothing is caught here. A failed block reaches the caller as an exception, and each caller
    // decides whether to show a message or only to log it.
    WriteDebugLog(Sql);
    TKwDataSet q;
    q.SetSyncReq(true);
    SetBoundSql(q, Sql, Binds);
    return q.ExecSQL();
}

// The unlocking statements pick their table here, so that a history query clears the flags in the
// table of past instructions. Locking does not use it, since RunLockBlock writes tinstruction
// only.
QString InstructionTable(bool History)
{
    return History ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
}

// The daily numbers of a comma list, each bound.
QString BoundNumbers(const QString& Numbers, TSqlBinds& Binds)
{
    // Empty parts are dropped and blanks trimmed, so "12, 15,," gives 12 and 15. A part that is
    // not a number becomes 0 through toLongLong.
    QVariantList values;
    for (const QString& n : Numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << n.trimmed().toLongLong();
    return BindEach(QStringLiteral("no"), values, Binds);
}

// Gives a button back when the scope ends, by whichever return or exception. The caller disables
// the button first, as the destructor only enables. The button must outlive the hold.
struct TButtonHold {
    QPushButton* b;
    ~TButtonHold() { b->setEnabled(true); }
};

}  // namespace

// ----- locks -----

void TfmPrimaryMarketConfirm::SyncLockFlags()
{
    // LockTicked returns at once while this is set, so ticks rebuilt from the database are not
    // taken for the user's own clicks and written back as locks. The local struct resets it on
    // each way out, the early returns below included.
    Synchronising = true;
    struct TEnd {
        TfmPrimaryMarketConfirm* f;
        ~TEnd() { f->Synchronising = false; }
    } end{this};
    auto* m = dsPrimaryMarketIns;
    // Ticked is filled by position, one entry for each row in query order, so it has to be emptied
    // before it is built again. With locking off it stays empty.
    m->Ticked.clear();
    if (LocksOn) {
        for (int r = 0; r < kwqryPrimaryMarketInstr->RecordCount(); ++r)
            m->Ticked << (m->Raw(r, QStringLiteral("c_lock_flag")).trimmed() == QLatin1String("1"));
        return;
    }
    // With locking off the grid loses its context menu.
    dbgrdhPrimaryMarketInstr->setContextMenuPolicy(Qt::NoContextMenu);
    // Only the first query after creation clears the locks left from when locking was on.
    if (!firstSync_)
        return;
    // Cleared before the rows are looked at, so the clean-up is tried once for the life of the
    // form, whether or not it finds a lock or succeeds.
    firstSync_ = false;
    QStringList locked;
    int date = 0;
    for (int r = 0; r < kwqryPrimaryMarketInstr->RecordCount(); ++r)
        if (m->Raw(r, QStringLiteral("c_lock_flag")).trimmed() == QLatin1String("1")) {
            locked << QString::number(m->Raw(r, QStringLiteral("l_daily_instruction_no")).toLongLong());
            date = m->Raw(r, QStringLiteral("l_date")).toInt();
        }
    // UnlockInstructions writes tinstruction only, so rows that came from a history query are left
    // alone. An empty list is held back too, as it would leave the "in" clause without a number.
    if (!locked.isEmpty() && !HistoryMode)
        UnlockInstructions(date, locked.join(QLatin1Char(',')));
}

// Clears the flags of several daily numbers of one day in a single block, so they are freed
// together or not at all. True means that the statement ran, not that a row was changed.
bool TfmPrimaryMarketConfirm::UnlockInstructions(int Date, const QString& Numbers)
{
    try {
        TSqlBinds values{{QStringLiteral("day"), Date}};
        // BoundNumbers adds its values while the text is being built. RunBlock takes the binds by
        // reference, so it sees the full list in whichever order the two arguments are evaluated.
        RunBlock(QStringLiteral("begin update tinstruction set c_lock_flag = '0' where l_date = :day and "
                                "l_daily_instruction_no in (") +
                     BoundNumbers(Numbers, values) + QStringLiteral(") and c_busin_class = 'D';") + kBlockEnd,
                 values);
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：批量解除锁定债券分销指令失败。"));
        return false;
    }
    return true;
}

// Frees one daily number in the current or the history table, after the page's mode. The row count
// is ignored, so a line that was already free also gives true. False means that the block raised
// an error, which the user has then been told.
bool TfmPrimaryMarketConfirm::UnlockInstruction(int Date, int DailyNo)
{
    try {
        RunBlock(QStringLiteral("begin update ") + InstructionTable(HistoryMode) +
                     QStringLiteral(" set c_lock_flag = '0' where l_date = :day and l_daily_instruction_no = :no and "
                                    "c_busin_class = 'D';") +
                     kBlockEnd,
                 {{QStringLiteral("day"), Date}, {QStringLiteral("no"), DailyNo}});
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：解除锁定") + kBusiness + QStringLiteral("指令失败。"));
        return false;
    }
    return true;
}

namespace {

// The lock statement, run; it changes free rows only, so that a line another trader holds stays
// his. Own is the operator whose valid lines alone it takes, -1 for anybody's.
int RunLockBlock(int Date, int DailyNo, qint64 Own)
{
    // The value of :op is added only when the statement below contains it. Both places test Own
    // against -1 and must be changed together.
    TSqlBinds values{{QStringLiteral("day"), Date}, {QStringLiteral("no"), DailyNo}};
    if (Own != -1)
        values.append({QStringLiteral("op"), Own});
    // A null flag counts as free. One row of the same day and number in status '7' bars the whole
    // number, whatever its business class. The operator test stands inside the branch for status
    // '1', so rows in '5' or '6' are taken whoever owns them. When nothing matches, the result is
    // 0 rows and no error.
    return RunBlock(QStringLiteral("begin update tinstruction set c_lock_flag = '1' where l_date = :day and "
                                   "l_daily_instruction_no = :no and c_busin_class = 'D' and nvl(c_lock_flag,'0') = '0' and "
                                   "not exists (select 1 from tinstruction t where t.l_date = :day and "
                                   "t.l_daily_instruction_no = :no and t.c_instruction_status = '7') and "
                                   "((c_instruction_status = '1'") +
                        (Own != -1 ? QStringLiteral(" and l_operator_no = :op") : QString()) +
                        QStringLiteral(") or c_instruction_status in ('5','6'));") + kBlockEnd,
                    values);
}

}  // namespace

// Takes the lock in two steps: the update must change at least one row, and the lock is then read
// back for the same operator. A line that is already locked changes 0 rows, so the answer is false
// without the second read. Exceptions pass to the caller.
bool TfmPrimaryMarketConfirm::LockInstruction(int Date, int DailyNo)
{
    const qint64 own = AllOperators ? -1 : operator_.toLongLong();
    const int changed = RunLockBlock(Date, DailyNo, own);
    return changed > 0 && bank::InstructionLockHeld(Date, DailyNo, {QStringLiteral("D")}, own);
}

// Asks the balance service for the cash a fund can use. AmountType "0" asks for the plain amount
// and "1" for the loose position, as the two log texts show. In history mode the answer is 0 and
// no call is made.
double TfmPrimaryMarketConfirm::GetAvailableCash(int FundId, int CombiId, const QString& AmountType)
{
    if (HistoryMode)
        return 0;
    const std::int64_t start = instructions::GetPerfCounter();
    instructions::QIN_BALANCE_NEW in;
    in.l_fund_id = FundId;
    const RCombi* combi = instructions::cache::Combi(CombiId);
    // A portfolio missing from the cache is sent with asset 0 and does not stop the query.
    in.l_asset_id = combi ? combi->AssetId : 0;
    in.c_market_no = QStringLiteral("5");
    // The fund's cash in its own currency; a fund the cache lacks keeps the market's.
    const RFundinfo* fund = instructions::cache::Fund(FundId);
    const QString currency = fund && fund->Currency ? instructions::cache::Text(fund->Currency) : QString();
    in.vc_currency_no = currency.isEmpty() ? QStringLiteral("CNY") : currency;
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    instructions::QueryEntrustEnableBalance(in, out, AmountType, QStringLiteral("4"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("1"));
    WriteDebugLog((AmountType == QLatin1String("1") ? QStringLiteral("债券分销确认前台取可用金额松头寸总耗时")
                                                    : QStringLiteral("债券分销确认前台取可用金额总耗时")) +
                  QString::number(instructions::GetElapsedMs(instructions::GetPerfCounter(), start)) +
                  QStringLiteral("毫秒"));
    // No reply counts as 0 available, the same figure as an empty account, so a caller cannot tell
    // the two apart.
    return out ? out->en_t0_balance : 0;
}

// Weighs what a line still has to pay against the cash at hand, for each fund and asset unit in
// turn. True comes with an empty Message, false with the text to show. Ask is the caller's and
// carries the user's answer from one shortage to the next, also over several calls.
bool TfmPrimaryMarketConfirm::CheckAvailableCash(int Row, TCashAsk& Ask, QString& Message)
{
    Message.clear();
    const QString dailyNo = QString::number(
        dsPrimaryMarketIns->Raw(Row, QStringLiteral("l_daily_instruction_no")).toLongLong());
    const QString date = QString::number(dsPrimaryMarketIns->Raw(Row, QStringLiteral("l_date")).toLongLong());
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(HistoryMode);
    // One row comes back for each fund and asset unit. What is left is the balance less today's
    // and the earlier deals, with null deals taken as 0, and negative fees are not summed. The
    // min() columns only pick one value to stand for the group. Only rows in status '1' count.
    q.SetSQLText(QStringLiteral(
        "select b.l_fund_id, e.l_asset_id, min(b.l_basecombi_id) l_basecombi_id, min(b.c_entrust_direction) "
        "c_entrust_direction, min(b.c_market_no) c_market_no, sum(b.en_balance - nvl(b.en_today_deal_balance,0) - "
        "nvl(b.en_total_deal_balance,0)) en_left, sum(case when b.en_fee > 0 then b.en_fee else 0 end) en_fee from "
        "tinstructionstock b, tcombi e where b.l_basecombi_id = e.l_combi_id and b.l_daily_instruction_no = :no and "
        "b.l_date = :day and b.c_instruction_status = '1' group by b.l_fund_id, e.l_asset_id"));
    q.ParamByName(QStringLiteral("no")).Value = dailyNo.toInt();
    q.ParamByName(QStringLiteral("day")).Value = date.toInt();
    q.Open();
    // Worked out once, so that every group of the line is judged by the same moment. The time
    // becomes a plain number, 09:30:05 giving 93005, in the same form as the default 140000 of the
    // cut-off parameter.
    const bool looseOn = LooseCashApplies(instructions::IsParamOne(GetSysParameterText(60030, QStringLiteral("0"))),
                                          GetSystemDateTime().time().toString(QStringLiteral("HHmmss")).toInt(),
                                          GetSysParameterText(60031, QStringLiteral("140000")).trimmed().toInt());
    for (q.First(); !q.Eof(); q.Next()) {
        const QString direction = q.FieldByName(QStringLiteral("c_entrust_direction")).AsString().trimmed();
        const QString market = q.FieldByName(QStringLiteral("c_market_no")).AsString().trimmed();
        // A blank market falls back to "5", the market GetAvailableCash also asks for. A direction
        // the cache does not know gives null, and the group is then skipped below.
        const REntrustDirection* d = instructions::cache::Direction(market.isEmpty() ? QStringLiteral("5") : market,
                                                                    direction);
        const double fee = q.FieldByName(QStringLiteral("en_fee")).AsFloat();
        TCashFigures f;
        // The fee lowers the need: 1,000,000 left with a fee of 2,000 needs 998,000. If the fee is
        // as large as what is left, the need is 0 or less and the group is passed over.
        f.Need = q.FieldByName(QStringLiteral("en_left")).AsFloat() - (fee > 0 ? fee : 0);
        // Only a direction whose money flows out is checked.
        if (!d || instructions::cache::Text(d->FundDirection) != QLatin1String("2") || f.Need <= 0)
            continue;
        const int fund = q.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        const int combi = q.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger();
        f.Available = GetAvailableCash(fund, combi, QStringLiteral("0"));
        // The loose position costs a second service call, so it is fetched only when the rule
        // allows it and the plain cash does not cover the need.
        f.LooseOn = looseOn && f.Need > f.Available;
        if (f.LooseOn)
            f.Loose = GetAvailableCash(fund, combi, QStringLiteral("1"));
        double shown = 0;
        if (!CashFallsShort(f, shown))
            continue;
        Message = CashShortfallText(shown, f.Need);
        // The user is asked at the first shortage only. After yes, Ask.Yes lets this and later
        // shortages pass. After no, this one is refused and later ones go straight to the refusal
        // without a question. Ask.Ask is cleared before the box opens.
        if (Ask.Ask) {
            Ask.Ask = false;
            if (ShowYesNoBox(1, QStringLiteral("可用金额小于指令的投资金额，是否要继续当前操作？\r\n\r\n") + Message)) {
                Ask.Yes = true;
                continue;
            }
        } else if (Ask.Yes) {
            continue;
        }
        Message = QStringLiteral("可用金额小于指令的投资金额,") + Message;
        return false;
    }
    // A shortage the user accepted has left its text here, and callers expect none with a true
    // result.
    Message.clear();
    return true;
}

// Carries a changed tick through to the database. PrimaryLockStep names the step, and a refused or
// failed one puts the tick back. Programmatic changes made under Synchronising and rows outside
// the query are ignored.
void TfmPrimaryMarketConfirm::LockTicked(int Row, bool Ticked)
{
    if (Synchronising || Row < 0 || Row >= kwqryPrimaryMarketInstr->RecordCount())
        return;
    auto* m = dsPrimaryMarketIns;
    const auto f = [&](const char* F) { return m->Raw(Row, QLatin1String(F)).trimmed(); };
    const int date = f("l_date").toInt(), n = f("l_daily_instruction_no").toInt();
    // Takes the tick back before the message is shown, so the grid does not show a lock behind the
    // box. An empty text means no message.
    const auto untick = [&](const QString& Text) {
        m->SetTick(Row, false);
        if (!Text.isEmpty())
            ShowMessageBox(Text, QStringLiteral("提示"));
    };
    switch (PrimaryLockStep(Ticked, HistoryMode, f("c_instruction_status"),
                            instructions::HasCombiOperateRight(f("l_basecombi_id"), false),
                            LockCheckClasses.contains(QLatin1Char('D')), f("c_deal_execute_status"))) {
    case TLockStep::Unlock:
        if (!UnlockInstruction(date, n)) {
            // The flag is still set in the table after a failed unlock, so the tick returns to
            // match it.
            m->SetTick(Row, true);
            ShowMessageBox(QStringLiteral("提示：解锁指令失败，指令可能已被修改、转发或撤销。"));
        }
        break;
    case TLockStep::HistoryWarning:
        untick(QStringLiteral("警告：当前是历史指令查询，不允许做锁定指令的操作！"));
        break;
    case TLockStep::NoCombiRight:
        untick(QStringLiteral("提示：锁定指令失败，没有组合的操作权限。"));
        break;
    case TLockStep::Untick:
        untick(QString());
        break;
    case TLockStep::CheckCashThenLock:
    case TLockStep::Lock: {
        // Both locking steps share this branch, so the rule is asked again to tell them apart. The
        // tick, the mode and the portfolio right are passed as constants because the first call
        // has already settled them. Only CheckCashThenLock goes through the cash check.
        if (PrimaryLockStep(true, false, f("c_instruction_status"), true, LockCheckClasses.contains(QLatin1Char('D')),
                            f("c_deal_execute_status")) == TLockStep::CheckCashThenLock) {
            // A new answer for each click: a yes given for one line does not carry over to the
            // next one ticked.
            TCashAsk ask;
            QString message;
            // Starts as false so that an exception in the check refuses the lock. Its text then
            // takes the place of the shortage message.
            bool pass = false;
            try {
                pass = CheckAvailableCash(Row, ask, message);
            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
            }
            if (!pass) {
                untick(message);
                break;
            }
        }
        bool locked = false;
        try {
            // An error while locking goes to the log only. The flag stays false, so the user gets
            // the same message as when no row could be taken.
            locked = LockInstruction(date, n);
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
        if (!locked)
            untick(QStringLiteral("提示：") + kBusiness + QStringLiteral("指令失败，指令可能已被修改、转发或撤销。"));
        break;
    }
    }
    // Reached after refusals and failures as well as successes, so the grid is read again in each
    // of these cases.
    RefreshInstructions();
}

// Tries to lock the listed lines one after another and refreshes once at the end. RunLockBlock's
// own conditions leave out rows that are taken or in an unsuitable status, and its row count is
// not looked at here.
void TfmPrimaryMarketConfirm::LockAllInstrClick()
{
    if (HistoryMode)
        return;
    if (!kwqryPrimaryMarketInstr->Active() || kwqryPrimaryMarketInstr->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部锁定操作！"));
        return;
    }
    // One answer serves the whole run. If three lines are short of cash, the question comes up at
    // the first: yes lets the other two through, no passes over all three.
    TCashAsk ask;
    const bool checkCash = LockCheckClasses.contains(QLatin1Char('D'));
    const qint64 own = AllOperators ? -1 : operator_.toLongLong();
    // Qt keeps override cursors on a stack, so each set needs its restore. The destructor below
    // sees to that on every exit, and the wait cursor stays on through the final refresh.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    auto* m = dsPrimaryMarketIns;
    for (int r = 0; r < kwqryPrimaryMarketInstr->RecordCount(); ++r) {
        const auto f = [&](const char* F) { return m->Raw(r, QLatin1String(F)).trimmed(); };
        if (f("c_instruction_status") == QLatin1String("1") && f("c_deal_execute_status") != QLatin1String("3") &&
            !m->IsTicked(r) && instructions::HasCombiOperateRight(f("l_basecombi_id"), false) && checkCash) {
            QString message;
            // A refused line is passed over without a word.
            if (!CheckAvailableCash(r, ask, message))
                continue;
        }
        // Each line is committed by its own block. One that fails is logged and the loop goes on,
        // and the locks taken before it stand.
        try {
            RunLockBlock(f("l_date").toInt(), f("l_daily_instruction_no").toInt(), own);
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
    }
    RefreshInstructions();
}

void TfmPrimaryMarketConfirm::UnlockAllInstrClick()
{
    if (!kwqryPrimaryMarketInstr->Active() || kwqryPrimaryMarketInstr->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部解锁操作！"));
        return;
    }
    // The numbers come from the rows on screen. A number that appears on several rows is repeated
    // in the list, which does no harm in an "in" clause.
    QVariantList numbers;
    for (int r = 0; r < kwqryPrimaryMarketInstr->RecordCount(); ++r)
        numbers << dsPrimaryMarketIns->Raw(r, QStringLiteral("l_daily_instruction_no")).toLongLong();
    TSqlBinds values;
    const QString list = BindEach(QStringLiteral("no"), numbers, values);
    QString own;
    // The condition and its value are added together, as the statement must not name :op without a
    // bind. Without the right over all operators, lines of other traders keep their lock.
    if (!AllOperators) {
        own = QStringLiteral(" and l_operator_no = :op");
        values.append({QStringLiteral("op"), operator_.toLongLong()});
    }
    try {
        RunBlock(QStringLiteral("begin update ") + InstructionTable(HistoryMode) +
                     QStringLiteral(" set c_lock_flag = '0' where c_busin_class = 'D' and l_daily_instruction_no in (") +
                     list + QLatin1Char(')') + own + QLatin1Char(';') + kBlockEnd,
                 values);
    } catch (const std::exception&) {
        // No return here: the refresh below still runs and shows which locks remain.
        ShowMessageBox(QStringLiteral("提示：全部解除锁定指令失败。"));
    }
    RefreshInstructions();
}

// ----- confirm, review, trace back -----

void TfmPrimaryMarketConfirm::kwbtbtnPrimaryMarketExeClick()
{
    // Serves both modes, confirming in "1" and reviewing in "2". The checks run from the cheap
    // ones on loaded rows to the rights check, and the dialog opens only once they have passed.
    if (HistoryMode || LineText("c_instruction_status") != QLatin1String("1"))
        return;
    const bool review = Mode == QLatin1String("2");
    // Whoever entered the deal may not review it unless the setting allows self-review. The
    // enterer is read from the current review row.
    if (review && !SelfReview && CheckText("l_input_operator") == operator_) {
        ShowMessageBox(QStringLiteral("不能复核自己录入的指令！"), QStringLiteral("提示"));
        return;
    }
    if (CurrentLine() < 0)
        return;
    QString msg;
    if (!CheckEntrustRights(LineText("l_basecombi_id").toInt(), LineText("vc_inter_code"), LineText("c_entrust_direction"),
                            QString(), msg, QStringLiteral("D"), LineText("c_invest_type"))) {
        ShowMessageBox(msg, QStringLiteral("提示"));
        return;
    }
    if (!OneOf(LineText("c_deal_execute_status"), "12")) {
        ShowMessageBox(QStringLiteral("当前指令不是一个有效的未成交完成指令，不能做确认操作！"), QStringLiteral("提示"));
        return;
    }
    QPushButton* button = review ? btnCheck : kwbtbtnPrimaryMarketExe;
    button->setEnabled(false);
    // The dialog finds its record by five parts joined with bars: date, daily number, modify
    // index, stock serial and confirm number. For number 12, modify 1 and serial 3 the key is
    // date|12|1|3| when confirming, with the last part empty, and date|12|1|3|7 when reviewing
    // confirm number 7.
    const QString key = LineText("l_date") + QLatin1Char('|') + LineText("l_daily_instruction_no") + QLatin1Char('|') +
                        LineText("l_index_daily_modify") + QLatin1Char('|') + LineText("l_stock_serial_no") +
                        QLatin1Char('|') + (review ? CheckText("l_confirm_no") : QString());
    bool done = false;
    {
        // The inner scope ends before the refresh, so enabling the button cannot override a state
        // that the refresh gives it.
        TButtonHold hold{button};
        try {
            done = instructions::CallPriMarketConfirm(review ? QStringLiteral("12") : QStringLiteral("3"), key,
                                                      LineText("l_end_date"));
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    }
    // A dialog that gives false or throws leaves done false, and the grids then stay as they are.
    if (done)
        RefreshInstructions();
}

// Asks the service to undo one deal or, with Whole, those of the current line. On failure it shows
// the service's reason itself and hands back a general Message for the caller's own box. The
// instruction and deal rows must both still be the ones the user chose.
bool TfmPrimaryMarketConfirm::RollBackDeal(bool Whole, QString& Message)
{
    IN_PRIMARYMARKETDEALRB d;
    d.l_date = Whole ? LineText("l_date").toInt() : ConfirmText("l_date").toInt();
    // Confirm number 0 stands for the whole line. The date changes with it: the instruction's own
    // for the line, the deal's for a single one.
    d.l_confirm_no = Whole ? 0 : ConfirmText("l_confirm_no").toInt();
    d.l_execconfirm_no = 0;
    d.l_daily_instruction_no = LineText("l_daily_instruction_no").toInt();
    d.l_index_daily_modify = LineText("l_index_daily_modify").toInt();
    d.l_fund_id = LineText("l_fund_id").toInt();
    d.l_basecombi_id = LineText("l_basecombi_id").toInt();
    d.c_invest_type = LineText("c_invest_type");
    d.l_operator_no = operator_.toInt();
    d.vc_remark = LineText("vc_summary");
    GetComputerName(d.vc_computer_name);
    GetMac(d.vc_mac);
    GetVolInfo(d.vc_volserial_no);
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&d, &p, 12);
    PackObjectValues(&d, &p);
    p.EndPack();
    TBiz2Unpacker reply;
    if (QString text; CallRecordService(QStringLiteral("Svc_OBDeal_RB"), p, reply, text) != 0) {
        ShowMessageBox(QStringLiteral("调用服务失败！\r\n错误原因:") + text, QStringLiteral("提示"));
        Message = QStringLiteral("执行确认操作出现异常！");
        return false;
    }
    Message.clear();
    return true;
}

// Sets the reviews of the current line to status '4'. The first four parameters fix the line, and
// Extra narrows it further. Extra must start with " and" and number its parameters from :p5 in the
// order of Values.
void TfmPrimaryMarketConfirm::VoidCheckRecords(const QString& Extra, const QVariantList& Values)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where l_daily_instruction_no = :p1 and "
                                "l_index_daily_modify = :p2 and l_basecombi_id = :p3 and c_invest_type = :p4") +
                 Extra);
    q.ParamByName(QStringLiteral("p1")).Value = LineText("l_daily_instruction_no").toInt();
    q.ParamByName(QStringLiteral("p2")).Value = LineText("l_index_daily_modify").toInt();
    q.ParamByName(QStringLiteral("p3")).Value = LineText("l_basecombi_id").toInt();
    q.ParamByName(QStringLiteral("p4")).Value = LineText("c_invest_type");
    // Values[0] goes to :p5, Values[1] to :p6 and so on, because p1 to p4 are used above.
    for (int i = 0; i < Values.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i + 5)).Value = Values[i];
    q.ExecSQL();
}

// Undoes a single record, chosen by the page in front. On the review page the record is voided by
// a plain update. On the deal page the settlement instruction is asked about first, and the
// service then does the rollback.
void TfmPrimaryMarketConfirm::kwbtbtnPrimaryMarketTraceClick()
{
    if (HistoryMode || !OneOf(LineText("c_instruction_status"), "13") || CurrentLine() < 0)
        return;
    const std::int64_t start = instructions::GetPerfCounter();
    kwbtbtnPrimaryMarketTrace->setEnabled(false);
    TButtonHold hold{kwbtbtnPrimaryMarketTrace};
    // Writes the elapsed time on every exit from here on. The time the user spends in the message
    // boxes is part of the figure.
    struct TLog {
        std::int64_t start;
        ~TLog()
        {
            WriteDebugLog(QStringLiteral("债券分销确定成交确认调用服务总耗时") +
                          QString::number(instructions::GetElapsedMs(instructions::GetPerfCounter(), start)) +
                          QStringLiteral("毫秒"));
        }
    } log{start};
    if (pgcPrimaryMarketConfirm->ActivePage() == tsCheckInfo) {
        if (!kwqryCheckInfo->Active() || kwqryCheckInfo->IsEmpty()) {
            ShowMessageBox(QStringLiteral("当前指令没有复核记录，不能做回溯确认操作！"));
            return;
        }
        // A review in status '2' belongs to a deal that already exists, so it cannot be voided
        // alone. It goes when the deal is traced back on the other page.
        if (CheckText("c_status") == QLatin1String("2")) {
            ShowMessageBox(QStringLiteral("本条复核记录已经复核通过，请回溯相应的成交记录！"));
            return;
        }
        if (!ShowYesNoBox(1, QStringLiteral("确定要回溯成交序号为") + CheckText("l_confirm_no") +
                                 QStringLiteral("的复核记录么？")))
            return;
        VoidCheckRecords(QStringLiteral(" and l_confirm_no = :p5 and l_date = :p6"),
                         {CheckText("l_confirm_no").toInt(), CheckText("l_date").toInt()});
        ShowMessageBox(kBusiness + QStringLiteral("回溯确认操作成功！"));
        RefreshInstructions();
        return;
    }
    if (!kwqryConfirmInfo->Active() || kwqryConfirmInfo->IsEmpty() || !OneOf(LineText("c_deal_execute_status"), "23")) {
        ShowMessageBox(QStringLiteral("当前指令没有有效成交记录，不能做回溯确认操作！"));
        return;
    }
    if (ConfirmText("c_status") == QLatin1String("2")) {
        ShowMessageBox(QStringLiteral("成交记录已经被回溯！"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要回溯成交序号为") + ConfirmText("l_confirm_no") +
                             QStringLiteral("的成交记录么？")))
        return;
    QString reason;
    const QString instrId = ConfirmText("vc_instrid");
    // A negative answer forbids the rollback, a positive one needs the user's consent, and 0 goes
    // straight on. A deal without a settlement instruction number counts as 0 and is not asked
    // about.
    const int allowed = instrId.isEmpty() ? 0
                                          : instructions::AskRollBackAllowed(instrId, ConfirmText("l_instr_date"), reason);
    if (allowed < 0) {
        ShowMessageBox(QStringLiteral("成交记录结算指令已经处理不能回溯！"));
        return;
    }
    if (allowed > 0 && !ShowYesNoBox(1, QStringLiteral("结算指令已经生成，是否继续回溯成交？")))
        return;
    QString message;
    // The service voids the deal's passed review in its own transaction.
    if (!RollBackDeal(false, message)) {
        ShowMessageBox(kBusiness + QStringLiteral("回溯确认操作失败:") + message);
        return;
    }
    ShowMessageBox(kBusiness + QStringLiteral("回溯确认操作成功！"));
    RefreshInstructions();
}

// Undoes everything on the current line at once. Deals are rolled back through the service. If
// there are only reviews, they are voided here.
void TfmPrimaryMarketConfirm::kwbtbtnRollBackClick()
{
    if (HistoryMode || CurrentLine() < 0)
        return;
    const bool deals = kwqryConfirmInfo->Active() && !kwqryConfirmInfo->IsEmpty() &&
                       OneOf(LineText("c_deal_execute_status"), "23");
    const bool checks = kwqryCheckInfo->Active() && !kwqryCheckInfo->IsEmpty();
    // Where class "D" needs a review, a line may hold reviews and no deal yet, and these alone are
    // enough to go on. Without that need only deals count.
    if (NeedCheck() && !deals && !checks) {
        ShowMessageBox(QStringLiteral("当前指令没有有效成交记录和复核记录，不能做回溯确认操作！"));
        return;
    }
    if (!NeedCheck() && !deals) {
        ShowMessageBox(QStringLiteral("当前指令没有有效成交记录，不能做回溯确认操作！"));
        return;
    }
    kwbtbtnRollBack->setEnabled(false);
    TButtonHold hold{kwbtbtnRollBack};
    // The user consents once for the line, not once per deal. The loop ends before anything is
    // undone, so one deal that is forbidden, or a no from the user, leaves them all in place.
    bool asked = false;
    if (deals)
        for (int r = 0; r < kwqryConfirmInfo->RecordCount(); ++r) {
            const QString id = dsPrimaryMarketConfirm->Raw(r, QStringLiteral("vc_instrid")).trimmed();
            if (id.isEmpty())
                continue;
            QString reason;
            const int allowed = instructions::AskRollBackAllowed(
                id, dsPrimaryMarketConfirm->Raw(r, QStringLiteral("l_instr_date")).trimmed(), reason);
            if (allowed < 0) {
                ShowMessageBox(QStringLiteral("结算指令已经处理不能回溯"));
                return;
            }
            if (allowed > 0 && !asked) {
                asked = true;
                if (!ShowYesNoBox(1, QStringLiteral("结算指令已经生成，是否继续回溯成交？")))
                    return;
            }
        }
    if (deals) {
        QString message;
        // The service voids all the line's reviews with the deals.
        if (!RollBackDeal(true, message)) {
            ShowMessageBox(kBusiness + QStringLiteral("回溯确认操作失败:") + message);
            return;
        }
    } else {
        // Only reached when reviews are needed and exist without a deal. The condition takes just
        // those in status '1' or '2' on the line's date, so the others keep their status.
        VoidCheckRecords(QStringLiteral(" and l_date = :p5 and c_check_status in ('1','2')"), {LineText("l_date").toInt()});
    }
    ShowMessageBox(kBusiness + QStringLiteral("回溯确认操作成功！"));
    RefreshInstructions();
}

void TfmPrimaryMarketConfirm::kwbtbtnSendClick()
{
    // These cases return without a word: the transfer setting off, another page in front, no
    // current line, or no deal loaded.
    if (!CashTransferOn || pgcPrimaryMarketConfirm->ActivePage() != tsPrimaryMarket || CurrentLine() < 0 ||
        !kwqryConfirmInfo->Active() || kwqryConfirmInfo->IsEmpty())
        return;
    const QString cash = ConfirmText("c_cash_status");
    if (cash == QLatin1String("-2") || cash == QLatin1String("0")) {
        ShowMessageBox(QStringLiteral("划款指令状态为无需生成！"));
        return;
    }
    QStringList messages;
    // The messages list is filled in either outcome. A failure shows it and stops. A success shows
    // it as well, or a standard text when it is empty.
    if (!instructions::SendCashTransferCommand(ConfirmText("l_confirm_no"), LineText("c_busin_class"), messages,
                                               QStringLiteral("0"), 0)) {
        ShowMessageBox(messages.join(QStringLiteral("\r\n")));
        return;
    }
    ShowMessageBox(messages.isEmpty() ? QStringLiteral("生成划款指令成功！") : messages.join(QStringLiteral("\r\n")));
    // Only the deals are queried again, so that the new transfer status shows without running the
    // instruction query.
    QueryConfirmations();
}

// ----- the trade ticket -----

void TfmPrimaryMarketConfirm::Button1Click()
{
    if (!kwqryConfirmInfo->Active() || kwqryConfirmInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    // The ticket joins two rows: the deal gives date, security, counterparty, balance, price and
    // settlement type, and the instruction line gives amount, settlement date, memo and direction.
    // Both grids must therefore stand on matching rows. A blank number becomes 0 in the
    // conversions.
    TPrimaryTicket t;
    t.Date = ConfirmText("l_date").toInt();
    const QString inter = ConfirmText("vc_inter_code");
    t.ReportCode = bank::StockReportCode(inter);
    t.StockName = StockName(inter, TNameFallback::Empty);
    t.StockFullName = SelectSqlText(QStringLiteral("select vc_stock_fullname from tstockinfo where vc_inter_code = :code"),
                                    20, {{QStringLiteral("code"), inter}});
    t.RivalName = bank::RivalCaption(ConfirmText("l_rival_id"));
    t.Balance = ConfirmText("en_balance").toDouble();
    t.Price = ConfirmText("en_price").toDouble();
    t.Amount = LineText("l_amount").toDouble();
    t.SettleDate = LineText("l_first_settle_date").toInt();
    const QString settle = ConfirmText("c_settle_type");
    // A blank type stays blank and is not looked up. A code the dictionary lacks is printed as the
    // code itself.
    t.SettleTypeText = settle.isEmpty() ? QString() : DictionaryName(40334, settle, TNameFallback::Code);
    t.Memo = LineText("vc_summary");
    t.Direction = LineText("c_entrust_direction");
    PrintPrimaryTicket(this, t, ConfirmText("l_fund_id"), ConfirmText("l_confirm_no"));
}

void TfmPrimaryMarketConfirm::Button2Click()
{
    // The dialog lives on the stack and exec blocks until it is closed. Its result is not used and
    // nothing is refreshed afterwards.
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("5"));
    dialog.exec();
}

}  // namespace otc
