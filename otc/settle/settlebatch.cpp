// The batch runs of "交收管理": every ticked record through the filters, then the single-record
// operation, silently; the summary of what was done and passed over is shown after the run.

#include "otc/settle/outsettlemg.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace otc {

namespace {

// Without a DataRight callback the answer is no, so a context lacking one makes the batch pass
// over each record that gets as far as this check. Kind 1 goes with the fund, 2 with the asset
// unit, 3 with the base combination.
bool Right(const TSettleContext& Ctx, const QString& Id, int Kind)
{
    return Ctx.DataRight && Ctx.DataRight(Id, Kind, QStringLiteral("2"));
}

}  // namespace

// Gives the first reason that holds, bsCount when the record may be settled, or -1 when the
// custody flag could not be read. RunBatch uses the reason as an index into its skip counters, so
// the order of the tests decides which reason the summary counts when several apply.
int SettleBatchSkip(const QString& Content, const TSettleRecord& R, const TSettleContext& Ctx, int DueDate,
                    const std::function<bool(const QString& Request)>& LinkageAllowed)
{
    const bool cash = Content == QLatin1String("1");
    const int flag = R.Int("l_busin_flag");
    const QString cls = R.Get("c_busin_class").trimmed();
    if (NeedsDepositorySettlement(Content, R, Ctx))
        return bsDepository;
    if (!Right(Ctx, R.Get("l_fund_id"), 1))
        return bsFundRight;
    if (!Right(Ctx, R.Get("l_asset_id"), 2))
        return bsUnitRight;
    // Both the record's own status and the flag of the side being settled must be "1"; a side
    // already at "2" is therefore passed over here.
    if (R.Get("PSstatus").trimmed() != QLatin1String("1") ||
        R.Get(cash ? "c_cashsettle_flag" : "c_stocksettle_flag").trimmed() != QLatin1String("1"))
        return bsState;
    // Settling on the day itself is allowed: only a settle date greater than the business date
    // gives bsNotDue.
    if (FlagIn(flag, {40232, 40225, 40224, 40223, 72421}) && R.Int("l_settle_date") > Ctx.BusinessDate)
        return bsNotDue;
    // 40911 and 40912 need the asset settled first like the others here, but are absent from the
    // next list, so DueDate is compared for them only when the class is "Z".
    const bool interbankStep = FlagIn(flag, {41201, 41202, 41203, 41204, 40901, 40911, 40902, 40912, 40905, 40906, 72571});
    if ((interbankStep || cls == QLatin1String("Z")) && R.Get("c_asset_settle_flag").trimmed() != QLatin1String("1"))
        return bsInterbankAsset;
    if ((FlagIn(flag, {41201, 41202, 41203, 41204, 40901, 40902, 40905, 40906, 72571}) || cls == QLatin1String("Z")) &&
        DueDate > Ctx.BusinessDate)
        return bsLegalDate;
    if (R.Get("c_market_no").trimmed() == QLatin1String("5")) {
        QString trust;
        if (!Ctx.ReadCustody || !Ctx.ReadCustody(R.Int("l_asset_id"), trust)) {
            if (Ctx.Tell)
                Ctx.Tell(QStringLiteral("[SettleValidCheck]:取资金单元托管标志失败."));
            return -1;
        }
        if (trust.trimmed() != QLatin1String("1")) {
            // Type "1" wants the cash first, type "2" the securities. With type "1", Content "2"
            // and a cash flag still at "1", the result is bsOrder; once the cash flag is "2" the
            // securities side goes on. Units whose custody flag is "1" are exempt from this order.
            const QString type = R.Get("c_settle_type").trimmed();
            if (type == QLatin1String("1") && !cash && CodeIn(R.Get("c_cashsettle_flag").trimmed(), {"1", "3"}))
                return bsOrder;
            if (type == QLatin1String("2") && cash && CodeIn(R.Get("c_stocksettle_flag").trimmed(), {"1", "3"}))
                return bsOrder;
        }
    }
    QString messages;
    if (!CheckCashTransferState(Content, R, Ctx, messages, false))
        return bsTransferState;
    if (FlagIn(flag, {40335, 40321, 40336, 40338, 40333}) &&
        R.Get("c_cash_enable_change_flag").trimmed() != QLatin1String("1"))
        return bsAvailability;
    if (flag == 41501 && R.Get("c_asset_settle_flag").trimmed() != QLatin1String("1"))
        return bsOfflineIpo;
    // Asked last, so the linkage check runs only for cash records that passed everything else.
    // With the setting on, a missing callback counts as a refusal.
    if (Ctx.Settings.cashLinkage == QLatin1String("1") && cash && !(LinkageAllowed && LinkageAllowed(QStringLiteral("2"))))
        return bsLinkage;
    return bsCount;
}

// The counterpart of SettleBatchSkip for undoing a settlement, with the same bsCount and -1
// results. It adds -2 for a row that needs nothing more, which RunBatch drops without counting.
int TraceBackBatchSkip(const QString& Content, const TSettleRecord& R, const TSettleContext& Ctx,
                       const TSettleCurrent& Current, const QString& FreshState,
                       const std::function<bool(const QString& Request)>& LinkageAllowed)
{
    const bool cash = Content == QLatin1String("1");
    const QString listed = R.Get(cash ? "c_cashsettle_flag" : "c_stocksettle_flag").trimmed();
    if (NeedsDepositorySettlement(Content, R, Ctx))
        return bsDepository;
    if (!Right(Ctx, R.Get("l_fund_id"), 1))
        return bsFundRight;
    if (!Right(Ctx, R.Get("l_asset_id"), 2))
        return bsUnitRight;
    if (!Right(Ctx, R.Get("l_basecombi_id"), 3))
        return bsCombiRight;
    // No current is left, the list still shows "2" but the database already says "1": the side was
    // set back after the list was read, for instance through an earlier row's group, so -2 keeps
    // it out of the skip counts. Any other pair, such as "2" and "2", counts as bsNotDue.
    if (!Current.Found)
        return listed == QLatin1String("2") && FreshState == QLatin1String("1") ? -2 : bsNotDue;
    // The fund's own business date goes before the general one when the context can supply it.
    // Only a current of exactly that day can be traced back, neither older nor later.
    const int today = Ctx.FundBusinessDate ? Ctx.FundBusinessDate(R.Int("l_fund_id")) : Ctx.BusinessDate;
    if (Current.Date != today)
        return bsNotDue;
    // Only the operator who made the current may undo it.
    if (Current.Operator.trimmed() != Ctx.Operator.trimmed())
        return bsNotOwn;
    if (R.Get("PSstatus").trimmed() != QLatin1String("1") || listed != QLatin1String("2"))
        return bsState;
    if (R.Get("c_market_no").trimmed() == QLatin1String("5")) {
        QString trust;
        if (!Ctx.ReadCustody || !Ctx.ReadCustody(R.Int("l_asset_id"), trust)) {
            if (Ctx.Tell)
                Ctx.Tell(QStringLiteral("[SettleValidCheck]:取资金单元托管标志失败."));
            return -1;
        }
        // Undoing runs the delivery order backwards: with type "1" the cash cannot be taken back
        // while the securities flag is still "2", and with type "2" the securities cannot be while
        // the cash flag is.
        const QString type = R.Get("c_settle_type").trimmed();
        if (type == QLatin1String("1") && cash && R.Get("c_stocksettle_flag").trimmed() == QLatin1String("2"))
            return bsOrder;
        if (type == QLatin1String("2") && !cash && R.Get("c_cashsettle_flag").trimmed() == QLatin1String("2"))
            return bsOrder;
    }
    QString messages;
    if (!CheckTraceBackTransferState(Content, R, Ctx, messages, true))
        return bsTransferState;
    if (Ctx.Settings.cashLinkage == QLatin1String("1") && cash && !(LinkageAllowed && LinkageAllowed(QStringLiteral("-2"))))
        return bsLinkage;
    return bsCount;
}

// Besides answering, this moves the list to its first ticked row, even when only one is ticked, so
// a caller must not count on the current record staying put.
bool TfmOutSettleMg::HasMultipleSelection()
{
    if (!qryOutSettle->Active() || qryOutSettle->IsEmpty())
        return false;
    TKwField* tick = qryOutSettle->FindField(QStringLiteral("b_check_flag"));
    if (!tick)
        return false;
    int ticked = 0, first = 0;
    // The scan stops at the second tick. ValueAt counts rows from 0 and RecNo from 1: with ticks
    // at indexes 3 and 7, first becomes 4, the loop ends after index 7 and the answer is true.
    for (int r = 0; r < qryOutSettle->RecordCount() && ticked < 2; ++r)
        if (qryOutSettle->ValueAt(r, tick->Index()).toInt() == 1 && ++ticked == 1)
            first = r + 1;
    if (first > 0 && qryOutSettle->RecNo() != first)
        qryOutSettle->SetRecNo(first);
    return ticked >= 2;
}

namespace {

// The record's settlement current of a side, as the trace-back run looks for it.
TSettleCurrent ReadSettleCurrent(const TSettleRecord& R, const QString& Content)
{
    TSettleCurrent c;
    TKWQuery q;
    // The inner select maps a business flag to its settlement flag, the desk configuration's pairs
    // plus the fixed pair 41703 and 72402. Ordering by serial number downwards makes row 0 the
    // newest current, the only one read below.
    SetBoundSql(q,
                QStringLiteral("select t.l_operator_no, t.l_date l_settle_date from tcurrents t, (") +
                    QStringLiteral("select 41703 l_busin_flag, 72402 l_settle_flag from dual union all \r\nselect "
                                   "distinct o.l_busin_flag, o.l_settle_flag from totcdeskconfig o") +
                    QStringLiteral(") o  ") +
                    QStringLiteral("where t.l_busin_flag=o.l_settle_flag and t.c_status='1' and "
                                   "to_char(t.l_busin_no)=:original and t.l_fund_id=:fund and t.c_deal_type=:side "
                                   "order by t.l_serial_no desc"),
                {{QStringLiteral("original"), R.Get("vc_original_no").trimmed()},
                 {QStringLiteral("fund"), R.Int("l_fund_id")},
                 {QStringLiteral("side"), Content}});
    q.Open();
    if (!q.IsEmpty()) {
        c.Found = true;
        c.Operator = q.ValueAt(0, 0).toString();
        c.Date = q.ValueAt(0, 1).toInt();
    }
    return c;
}

// Reads the side's flag from the table instead of the list, whose value may be out of date once
// earlier rows of the run have changed the database. Only the column name is spliced in, as one of
// two literals; the serial is bound.
QString FreshSideState(int Serial, const QString& Content)
{
    QVariant v;
    SelectSqlValue(
        QStringLiteral("select p.%1\r\n  from tpendsettle p\r\n where p.l_serial_no = :serial")
            .arg(Content == QLatin1String("1") ? QLatin1String("c_cashsettle_flag") : QLatin1String("c_stocksettle_flag")),
        20, v, {{QStringLiteral("serial"), Serial}});
    return v.toString().trimmed();
}

}  // namespace

// Fetches the members of the ticked TA groups in a few statements before the run, stored under
// each condition's key. Rows of other groups are left out and get no entry.
void TfmOutSettleMg::ReadGroupsAhead(const QString& Content, int Mode, const std::vector<int>& Rows)
{
    ReadAhead = std::make_unique<TGroupReadAhead>();
    ReadAhead->Station = StationStamp();
    const auto field = [this](const char* Name) { return qryOutSettle->FieldByName(QString::fromLatin1(Name)).Index(); };
    const int flag = field("l_busin_flag"), fund = field("l_fund_id"), serial = field("l_serial_no"),
              due = field("l_settle_date");
    std::vector<TGroupCondition> conditions;
    QStringList keys;
    QSet<QString> listed;
    for (int r : Rows) {
        // What a TA group's condition is made of, without moving to the row.
        TSettleRecord lead;
        // Only these four fields are filled, so SettleGroupOf and GroupMemberCondition must not
        // need another one for a TA row; if they come to, it has to be added here.
        lead.Set(QStringLiteral("l_busin_flag"), qryOutSettle->ValueAt(r, flag).toString());
        lead.Set(QStringLiteral("l_fund_id"), qryOutSettle->ValueAt(r, fund).toString());
        lead.Set(QStringLiteral("l_serial_no"), qryOutSettle->ValueAt(r, serial).toString());
        lead.Set(QStringLiteral("l_settle_date"), qryOutSettle->ValueAt(r, due).toString());
        if (SettleGroupOf(lead, Content, QString()) != TSettleGroup::Ta)
            continue;
        TGroupCondition c = GroupMemberCondition(TSettleGroup::Ta, lead, FundTaSettleType(lead.Int("l_fund_id")), Mode,
                                                 Settings.ownLegOnly);
        const QString key = c.Key();
        // Several ticked rows of one group give the same key and are read once. Keys and
        // conditions grow together, so keys[g] always belongs to conditions[g].
        if (!listed.contains(key)) {
            listed.insert(key);
            keys << key;
            conditions.push_back(std::move(c));
        }
    }
    // TA groups of different conditions share no member; a statement stays well within the
    // compound selects a statement may hold.
    constexpr int kPerRead = 100;
    // With 250 conditions the reads cover 0 to 99, 100 to 199 and 200 to 249. Each result starts
    // again at 0, hence the g - from.
    for (int from = 0; from < int(conditions.size()); from += kPerRead) {
        const int to = std::min(from + kPerRead, int(conditions.size()));
        std::vector<TGroupMembers> read = ReadGroupMembers({conditions.begin() + from, conditions.begin() + to});
        for (int g = from; g < to; ++g)
            ReadAhead->Members.insert(keys[g], std::move(read[size_t(g - from)]));
    }
}

// Mode must not be -1 here, since RunBatch takes that value as a trace-back.
bool TfmOutSettleMg::SettleSelected(const QString& Content, int Mode)
{
    return RunBatch(Content, Mode);
}

bool TfmOutSettleMg::TraceBackSelected(const QString& Content)
{
    return RunBatch(Content, -1);
}

// True only when at least one record was processed and no exception ended the run. The early
// returns leave LastBatchSummary empty.
bool TfmOutSettleMg::RunBatch(const QString& Content, int Mode)
{
    LastBatchSummary.clear();
    if (!qryOutSettle->Active() || qryOutSettle->IsEmpty())
        return false;
    if ((Content == QLatin1String("1") && !Rights.contains(QLatin1Char('1'))) ||
        (Content == QLatin1String("2") && !Rights.contains(QLatin1Char('2')))) {
        ShowMessageBox(QStringLiteral("您没有该业务的交收权限!"), QStringLiteral("提示"));
        return false;
    }
    TKwField* tick = qryOutSettle->FindField(QStringLiteral("b_check_flag"));
    const int serialField = qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).Index();
    // The current record's serial is kept because the run moves the cursor; the list is put back
    // on it at the end.
    const int keep = qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).AsString().toInt();
    // The ticks are collected before anything is settled, as the list may change during the run.
    // The serial identifies a record; the row index is only a quick guess at its place.
    std::vector<int> serials, rows;
    for (int r = 0; tick && r < qryOutSettle->RecordCount(); ++r)
        if (qryOutSettle->ValueAt(r, tick->Index()).toInt() == 1) {
            serials.push_back(qryOutSettle->ValueAt(r, serialField).toInt());
            rows.push_back(r);
        }
    TBatchTally tally;
    tally.Selected = int(serials.size());
    const bool traceBack = Mode == -1;
    bool broken = false;
    // Serials an earlier row's group settled in this run: nothing is left of them to settle.
    QSet<int> settledInRun;
    // Kept across records so that each entry of the dealt numbers is taken over once, not reread
    // after every settlement.
    int dealedSeen = 0;
    qryOutSettle->BeginUpdate();
    try {
        // A trace-back reads each group afresh: its members' states decide what is passed over.
        if (!traceBack)
            ReadGroupsAhead(Content, Mode, rows);
        for (size_t i = 0; i < serials.size(); ++i) {
            const int serial = serials[i];
            if (!traceBack && settledInRun.contains(serial))
                continue;
            // The ticked row where it was, else wherever the list holds it now.
            if (rows[i] < qryOutSettle->RecordCount() && qryOutSettle->ValueAt(rows[i], serialField).toInt() == serial)
                qryOutSettle->SetRecNo(rows[i] + 1);
            else if (!qryOutSettle->Locate(QStringLiteral("l_serial_no"), serial))
                continue;
            const TSettleRecord row = CurrentRecord();
            const TSettleContext ctx = CheckContext(row);
            // Captures its own copy of the row and drops the text; only a result of 0 lets the
            // record through.
            const auto linkage = [this, row](const QString& Request) {
                QString text;
                return CashLinkageCheck(Request, row, text) == 0;
            };
            int skip;
            if (traceBack) {
                skip = TraceBackBatchSkip(Content, row, ctx, ReadSettleCurrent(row, Content),
                                          FreshSideState(serial, Content), linkage);
            } else {
                // The due date is the trade date moved on by the clearing speed in trade days of
                // the record's market; speed 0 is the trade date itself, without a calendar
                // lookup.
                const int trade = row.Int("l_trade_date"), speed = row.Int("c_clear_speed");
                const int due = speed == 0 ? trade : AddTradeDays(trade, speed, row.Get("c_market_no").trimmed(), 2);
                skip = SettleBatchSkip(Content, row, ctx, due, linkage);
            }
            if (skip == -2)
                continue;
            // Both -1 and a reason end the record here, but only a reason may index Skipped; -1
            // would fall outside it.
            if (skip < 0 || skip < bsCount) {
                if (skip >= 0)
                    ++tally.Skipped[skip];
                continue;
            }
            int processed = 0;
            // A failed record is counted and the run goes on with the next one.
            if (!RunSettleService(Content, Mode, true, processed)) {
                ++tally.Failed;
                continue;
            }
            for (; kwqryDealedNos->Active() && dealedSeen < kwqryDealedNos->RecordCount(); ++dealedSeen)
                settledInRun.insert(kwqryDealedNos->TextAt(dealedSeen, 0).toInt());
            // A group member settled with an earlier row leaves nothing for this one.
            if (processed == 0)
                continue;
            // Counts ticked rows, not members: a group of five settled through one row adds 1
            // here, and its size only shows in the kind flagged below.
            ++tally.Processed;
            if (processed > 1) {
                const int flag = row.Int("l_busin_flag");
                if (flag == 71902 || flag == 71903 || flag == 71909)
                    tally.Ta = true;
                else if (flag == 40101 || flag == 40102)
                    tally.Transfer = true;
                else
                    tally.Batch = true;
            }
        }
    } catch (const std::exception& e) {
        // The remaining rows are left alone, while what earlier ones settled stays settled. The
        // error box replaces the summary box, though LastBatchSummary is still filled.
        broken = true;
        ReadAhead.reset();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Nothing read ahead outlives the run, not even into its summary's box.
    ReadAhead.reset();
    // Reached after a normal end and after a caught exception alike, which keeps the BeginUpdate
    // above paired.
    qryOutSettle->EndUpdate();
    qryOutSettle->Locate(QStringLiteral("l_serial_no"), keep);
    LastBatchSummary = BatchSummary(tally, traceBack, GetAccountCaption());
    // What was passed over or failed is told, or it would go unseen.
    if (!broken)
        ShowMessageBox(LastBatchSummary, QStringLiteral("提示"));
    return !broken && tally.Processed > 0;
}

}  // namespace otc
