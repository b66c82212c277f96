// "试算风险" and "生成指令" of the combination window: the changed security rows become daily
// instructions (one per security, or one combination instruction), are tried against the risk
// rules, confirmed and sent to "svc_dailydirect"; the tree is loaded again afterwards with its
// expansion kept.

#include "orders/combi/frmmultiassetscombi.h"
#include "orders/combi/frmsavemodelratio.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrepo.h"
#include "framework/ui/business/k5public.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "framework/data/common/refnames.h"

#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <cmath>

namespace orders {

namespace {

QString FirstPiece(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

const QString kPrompt = QStringLiteral("提示");

}  // namespace

// Collects the tree's rows afresh on each call and keeps those that are to be traded: level 4,
// with a security code, not frozen and with a non-zero whole amount. The checks, the risk trial
// and the batch all start from this list, so a row frozen or cleared in between drops out of the
// next step without further bookkeeping.
std::vector<TTreeRowData*> TfrmMultiAssetsCombi::ChangedSecurityRows()
{
    CollectRows();
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : rows_) {
        if (Level(r) != 4 || Text(r, "vc_inter_code").isEmpty())
            continue;
        // The flag is read as text and may come as "true" in any case or as "1"; both mean frozen.
        // Other text, an empty one included, leaves the row in.
        const QString frozen = Text(r, "frozen_flag");
        if (frozen.compare(u"true", Qt::CaseInsensitive) == 0 || frozen == u"1")
            continue;
        // The amount is rounded before the test, so 0.4 counts as no change and 0.5 as one piece.
        // The sign is kept: a negative amount is a change too.
        if (std::llround(Num(r, "l_instr_amount")) == 0)
            continue;
        rows.push_back(r);
    }
    return rows;
}

// Looks the security up in the StockInfo store. A missing store, an unknown code or an empty flag
// all count as not suspended, so a row is left out only on a positive "1".
bool TfrmMultiAssetsCombi::Suspended(TTreeRowData* Row)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(Text(Row, "vc_inter_code")) : nullptr;
    return s && s->StopFlag && QString::fromLatin1(s->StopFlag).trimmed() == u"1";
}

namespace {

// Turns a getter that hands its number back as text into an int. Text that is not a number gives
// 0.
int LoggedIn(void (*Get)(QString&))
{
    QString t;
    Get(t);
    return int(t.trimmed().toLongLong());
}

}  // namespace

// Fills the part of the head that does not depend on the kind of instruction, then, when Row is
// given, the part taken from that security. With a null Row the account, combination, type, target
// value and dates stay unset, and BuildBatch must set them itself.
void TfrmMultiAssetsCombi::FillInstructionHead(IN_DAILYDIRECT& Head, TTreeRowData* Row) const
{
    const int me = LoggedIn(&GetOperatorNo);
    // Every head draws its own sequence number. StartIssueRisk copies it into the risk records,
    // which ties each record to the instruction it came from.
    Head.l_temp_no = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    Head.l_group_id = 0;
    Head.c_target_type = QStringLiteral("1");
    Head.c_entrust_restrict = QStringLiteral("1");
    Head.c_instruction_level = QStringLiteral("0");
    Head.l_settle_speed = 1;
    Head.c_busin_class = QStringLiteral("1");
    Head.c_etf_auto = QStringLiteral("0");
    Head.vc_summary = Memo;
    Head.l_direct_operator = me;
    Head.l_direct_instead_operator = me;
    {
        // The logged-in operator is the default set above; it is replaced only when the SystemInfo
        // store can be read and names an operator.
        TMemStoreRef<ISystemInfo> sys("SystemInfo");
        if (const RSystemInfo* i = sys.get() ? sys->GetSystemInfo() : nullptr; i && i->OperatorNo)
            Head.l_direct_instead_operator = int(QString::fromLatin1(i->OperatorNo).trimmed().toLongLong());
    }
    // isVisibleTo asks whether the picker would show if this window were shown, so the answer does
    // not depend on the window being on screen. The picker's value has the number before the first
    // "|": "12|abc" gives 12.
    if (BcTradeOp1->isVisibleTo(this))
        Head.l_operator_no = int(FirstPiece(BcTradeOp1->GetValue()).trimmed().toLongLong());
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets.get() ? markets->GetMarket(QStringLiteral("1")) : nullptr) {
            // The day starts at the first slot and ends at the last slot that is filled, searched
            // from the back. Slots of 930, 1130, 1300, 1500, 0, 0 give a begin of 930 and an end
            // of 1500.
            Head.l_begin_time = m->Sessions[0];
            for (int i = 5; i >= 0 && Head.l_end_time == 0; --i)
                Head.l_end_time = m->Sessions[i];
        }
    }
    // Both flags were decided by CheckBeforeIssue, which has to run before the heads are built.
    Head.c_judge_availablebalance = NormaliseJudgeFlag(judgeBalance_);
    Head.c_judge_availableamount = NormaliseJudgeFlag(judgeAmount_);
    const bool endShown = kwEndDate->isVisibleTo(this);
    if (Row) {
        // The method is const, while the row readers Num and Text are called through a non-const
        // pointer. The row is only read here.
        auto* self = const_cast<TfrmMultiAssetsCombi*>(this);
        Head.l_fund_id = int(std::llround(self->Num(Row, "l_fund_id")));
        Head.l_basecombi_id = int(std::llround(self->Num(Row, "l_combi_id")));
        Head.c_instruction_type = QStringLiteral("1");
        // The target value is a size without sign. Which way the security goes is carried by
        // c_entrust_direction on the stock line.
        Head.en_target_value = std::fabs(self->Num(Row, "l_instr_amount"));
        Head.l_begin_date = beginDate_;
        // An end date the operator can see wins. Otherwise the date btnOkClick took from the
        // server applies, and only then can the next-day tick box have an effect.
        Head.l_end_date = endShown ? DateTimeToIntDate(kwEndDate->date()) : endDate_;
        Head.c_nextday_trade = chkIsNextDay->isChecked() && !endShown ? QStringLiteral("1") : QStringLiteral("0");
        Head.c_judge_risk = QStringLiteral("1");
        Head.l_stock_count = 1;
    }
}

// Turns one tree row into the stock line of an instruction. Amount and balance are stored without
// sign; the price stays as entered, and zero means that the row has no price of its own.
void TfrmMultiAssetsCombi::FillInstructionStock(IN_DAILYSTOCK& Stock, TTreeRowData* Row) const
{
    auto* self = const_cast<TfrmMultiAssetsCombi*>(this);
    const double amount = self->Num(Row, "l_instr_amount");
    const double price = self->Num(Row, "en_price");
    Stock.vc_inter_code = self->Text(Row, "vc_inter_code");
    Stock.c_entrust_direction = self->Text(Row, "c_entrust_direction").trimmed();
    Stock.l_amount = std::fabs(amount);
    Stock.en_balance = std::fabs(GetInstructionValue(self->Text(Row, "c_asset_class"), Stock.vc_inter_code,
                                                     self->Num(Row, "en_last_price"), price, amount));
    // A row without a price of its own goes at the market price, whatever the last automatic
    // price was.
    Stock.c_price_type = price > 0 ? (priceType_.isEmpty() ? QStringLiteral("1") : priceType_) : QStringLiteral("5");
    // The remembered price type can itself be "5". A row priced at 10.5 then takes "1" instead, so
    // that "5" is left for rows without a positive price.
    if (price > 0 && Stock.c_price_type == u"5")
        Stock.c_price_type = QStringLiteral("1");
    Stock.en_price1 = price;
    Stock.c_invest_type = QStringLiteral("1");
    Stock.c_market_no = self->Text(Row, "c_market_no");
    Stock.l_basecombi_id = int(std::llround(self->Num(Row, "l_combi_id")));
    Stock.l_fund_id = int(std::llround(self->Num(Row, "l_fund_id")));
    Stock.c_amount_balance_flag = QStringLiteral("0");
    Stock.c_risk_influence_flag = QStringLiteral("0");
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Stock.vc_inter_code) : nullptr) {
            if (s->AssetClass && QString::fromLatin1(s->AssetClass).trimmed() == u"3") {
                // Asset class "3" also needs a yield and an interest. The yield is divided by 100
                // before it is stored: a result of 3.5 becomes 0.035.
                Stock.en_profit_ratio = CalcBondYield(Stock.vc_inter_code, GetServerDateNum(), price) / 100;
                Stock.en_interest = GetBondInterest(Stock.vc_inter_code);
            }
        }
    }
    // This call comes last because it is handed the line as filled above, including the price type
    // and the balance.
    CompleteInstructionRow(Stock, QStringLiteral("1"), 1);
}

void TfrmMultiAssetsCombi::ClearBatch()
{
    // The batch goes before heads_, since each of its entries holds a plain pointer to a head that
    // heads_ owns. The other way round would leave the entries pointing at freed heads for a
    // moment.
    riskGenerate_.Batch.clear();
    riskGenerate_.ResultLines.clear();
    riskGenerate_.ChosenLines.clear();
    riskGenerate_.JudgeResult = 0;
    heads_.clear();
}

// Adds up the sizes of the same rows BuildBatch puts into the batch, so the filter here and the
// one there must stay alike. Buying 300 and selling 200 gives 500, not 100.
double TfrmMultiAssetsCombi::SumInstructionAmounts()
{
    double sum = 0;
    for (TTreeRowData* r : ChangedSecurityRows())
        if (!(skipSuspended_ && Suspended(r)))
            sum += std::fabs(Num(r, "l_instr_amount"));
    return sum;
}

// Rebuilds riskGenerate_.Batch from the tree. Without Combined there is one head with one stock
// line per security; with it there is one head holding all the lines. Whatever an earlier run left
// is dropped first, and nothing is sent from here.
void TfrmMultiAssetsCombi::BuildBatch(bool Combined)
{
    ClearBatch();
    std::vector<TTreeRowData*> rows;
    // Suspended rows leave only when skipSuspended_ was set by AskToDropSuspended. Otherwise they
    // are instructed like the others.
    for (TTreeRowData* r : ChangedSecurityRows())
        if (!(skipSuspended_ && Suspended(r)))
            rows.push_back(r);
    if (!Combined) {
        for (TTreeRowData* r : rows) {
            // Heads are allocated one by one, so their addresses stay the same while heads_ grows.
            // The batch entries rely on this: Direct would dangle if the heads lay directly in the
            // vector.
            heads_.push_back(std::make_unique<IN_DAILYDIRECT>());
            IN_DAILYDIRECT& head = *heads_.back();
            FillInstructionHead(head, r);
            TInstrDirect one;
            one.Direct = &head;
            one.Stocks.emplace_back();
            FillInstructionStock(one.Stocks.back(), r);
            riskGenerate_.Batch.push_back(std::move(one));
        }
        return;
    }
    heads_.push_back(std::make_unique<IN_DAILYDIRECT>());
    IN_DAILYDIRECT& head = *heads_.back();
    // No single row stands for the combination, hence the null. The type, target value, account
    // and dates that the head still lacks are set in the lines below.
    FillInstructionHead(head, nullptr);
    head.c_instruction_type = QStringLiteral("4");
    head.en_target_value = SumInstructionAmounts();
    TInstrDirect one;
    one.Direct = &head;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    for (TTreeRowData* r : rows) {
        IN_DAILYSTOCK s;
        FillInstructionStock(s, r);
        // FillInstructionStock has taken the market from the tree row. In a combination the
        // StockInfo store's market replaces it where the security is known; otherwise the row's
        // value stays.
        if (const RStockinfo* i = stocks.get() ? stocks->GetStock(s.vc_inter_code) : nullptr; i && i->Market)
            s.c_market_no = QString::fromLatin1(i->Market).trimmed();
        one.Stocks.push_back(std::move(s));
    }
    // The head names the account its rows share, and their combination when they share one too.
    const auto shared = [&one](auto Member) {
        // Compares one field of all lines through a member pointer. Accounts 7, 7, 7 give 7 in the
        // head; 7 and 8 give 0. The test for an empty list comes first, because front() may not be
        // called on one.
        return !one.Stocks.empty() && std::all_of(one.Stocks.begin(), one.Stocks.end(), [&](const IN_DAILYSTOCK& s) {
            return s.*Member == one.Stocks.front().*Member;
        });
    };
    head.l_fund_id = shared(&IN_DAILYSTOCK::l_fund_id) ? one.Stocks.front().l_fund_id : 0;
    head.l_basecombi_id = shared(&IN_DAILYSTOCK::l_basecombi_id) ? one.Stocks.front().l_basecombi_id : 0;
    // The day the instruction runs: the next trade day once the first row's market is over.
    const int today = GetServerDateNum();
    // The first row alone decides about the day for the whole combination. With no rows, account 0
    // and an empty market are used and the day is not moved.
    const int firstFund = rows.empty() ? 0 : int(std::llround(Num(rows.front(), "l_fund_id")));
    const QString firstMarket = rows.empty() ? QString() : Text(rows.front(), "c_market_no");
    const bool next = !rows.empty() && IsMarketDayOver(firstMarket, firstFund);
    // One trade day ahead in the first row's market, so holidays and weekends are left to
    // OffsetTradeDate rather than to adding 1 to a date number.
    const int endDay = next ? OffsetTradeDate(today, 1, firstMarket, 1) : today;
    // The data set is emptied before the append, so it holds a single record that describes the
    // latest batch.
    dsNextTradeDay->EmptyDataSet();
    dsNextTradeDay->Append();
    dsNextTradeDay->FieldByName(QStringLiteral("ifundid")).SetValue(firstFund);
    dsNextTradeDay->FieldByName(QStringLiteral("bNextDate")).SetValue(next);
    dsNextTradeDay->FieldByName(QStringLiteral("ibegindate")).SetValue(today);
    dsNextTradeDay->FieldByName(QStringLiteral("ienddate")).SetValue(endDay);
    dsNextTradeDay->Post();
    const bool endShown = kwEndDate->isVisibleTo(this);
    head.l_begin_date = today;
    // The begin date stays today even when the market is over; only the end date moves. A visible
    // date picker overrides the computed day, and the next-day flag is then "0".
    head.l_end_date = endShown ? DateTimeToIntDate(kwEndDate->date()) : endDay;
    head.c_nextday_trade = next && !endShown ? QStringLiteral("1") : QStringLiteral("0");
    head.l_stock_count = 0;
    riskGenerate_.Batch.push_back(std::move(one));
}

void TfrmMultiAssetsCombi::BuildCombinedInstruction()
{
    BuildBatch(true);
    // Step 5 comes back as lastStep_ when the calculation ends and leads ProcessRiskResult to
    // FollowCombinedGenerate. Step 6 is its counterpart for one instruction per security.
    StartIssueRisk(5);
}

void TfrmMultiAssetsCombi::BuildPerSecurityInstructions()
{
    if (!KWTreeQry1->Active())
        return;
    BuildBatch(false);
    StartIssueRisk(6);
}

// Branches on the instruction mode: "1" builds one combination, any other value one instruction
// per security. An exception is not passed on to the caller; its text goes to errorText_ and step
// 10 reports it.
void TfrmMultiAssetsCombi::StartIssue()
{
    try {
        settings_.InstrMode == u"1" ? BuildCombinedInstruction() : BuildPerSecurityInstructions();
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
    }
}

// Makes one risk record per stock line of the batch and hands them to the risk calculation. The
// refusal lines go to riskGenerate_, while the hit count goes to riskTrial_; the two
// Follow...Generate methods read them from exactly these places.
void TfrmMultiAssetsCombi::StartIssueRisk(int Step)
{
    const bool combined = Step == 5;
    riskRecords_.clear();
    // These are plain pointers for the call only. riskRecords_ owns the records, and moving a
    // unique_ptr into it does not move the record itself, so the pointers stay good until
    // riskRecords_ is next cleared.
    std::vector<IN_RISK*> records;
    for (const TInstrDirect& i : riskGenerate_.Batch)
        for (const IN_DAILYSTOCK& s : i.Stocks) {
            const IN_DAILYDIRECT& d = *i.Direct;
            auto r = MakeInstructionRisk(s, d.c_instruction_type, d.c_entrust_restrict, d.c_target_type);
            // For single instructions the account, combination and operator come from the head,
            // and the session and stock target type are blanked. In a combination the values
            // MakeInstructionRisk has set are kept, as the head may hold 0 for accounts that
            // differ.
            if (!combined) {
                r->vc_session_id.clear();
                r->c_stock_target_type.clear();
                r->l_fund_id = d.l_fund_id;
                r->l_basecombi_id = d.l_basecombi_id;
                r->l_operator_no = d.l_operator_no;
                r->c_busin_class = d.c_busin_class;
            }
            r->en_price = s.en_price1;
            // A combination of several lines passes an empty flag. A single line passes its own,
            // in either mode.
            r->c_risk_influence_flag = !combined || i.Stocks.size() == 1 ? s.c_risk_influence_flag : QString();
            r->l_begin_date = r->l_currency_date = r->l_backcurrency_date = d.l_begin_date;
            r->l_end_date = d.l_end_date;
            // Lines of one combination share this number; separate instructions each have their
            // own.
            r->l_temp_no = d.l_temp_no;
            r->l_rival_id = d.l_trade_rival_no;
            records.push_back(r.get());
            riskRecords_.push_back(std::move(r));
        }
    riskGenerate_.ResultLines.clear();
    riskGenerate_.JudgeResult = 0;
    int hits = 0;
    riskTrial_.HitCount = RunTotalRiskAndNotify(this, WindowMessageType(WM_COMBI_STEP), Step, records,
                                                riskGenerate_.ResultLines, hits, combined ? 1 : 2, 1);
}

// Sets amounts below the configured minimum to zero, after which ChangedSecurityRows no longer
// returns them. Both the trial and the issue run it before they read the rows. Frozen rows are
// left as they are.
void TfrmMultiAssetsCombi::ClearSmallAmounts()
{
    if (!settings_.DropSmallAmounts || !KWTreeQry1->Active())
        return;
    // Rows are collected after expanding, so that securities in collapsed groups are cleared too.
    KWTreeQry1->FullExpand(true);
    CollectRows();
    // The loop works on a copy, because SetFlagValue changes the tree during it and rows_ is a
    // member that other methods refill.
    const std::vector<TTreeRowData*> rows = rows_;
    for (TTreeRowData* r : rows) {
        if (Level(r) != 4)
            continue;
        const QString frozen = Text(r, "frozen_flag");
        if (frozen.compare(u"true", Qt::CaseInsensitive) == 0 || frozen == u"1")
            continue;
        // The cast cuts the fraction off and the comparison ignores the sign. With a minimum of
        // 100, -99.8 becomes -99 and is cleared, while exactly 100 stays.
        const qint64 amount = qint64(Num(r, "l_instr_amount"));
        if (amount != 0 && std::llabs(amount) < settings_.DropMinimum)
            SetFlagValue(r, "l_instr_amount", QVariant(0.0));
    }
}

// Freezes the row named by a key of the form "combination|security code", as in "1203|ABC". Both
// parts must match, since the same security can stand under several combinations. Only the first
// match is frozen, and a key without a match changes nothing.
void TfrmMultiAssetsCombi::ExcludeRiskRow(const QString& Key)
{
    if (!KWTreeQry1->Active())
        return;
    CollectRows();
    const QString combi = GetSeparatedItem(Key, 0, QLatin1Char('|')).trimmed();
    const QString code = GetSeparatedItem(Key, 1, QLatin1Char('|')).trimmed();
    for (TTreeRowData* r : rows_)
        if (Level(r) == 4 && QString::number(std::llround(Num(r, "l_combi_id"))) == combi &&
            Text(r, "vc_inter_code") == code) {
            // Frozen, the row keeps its holding and leaves the trial and the issue.
            SetFlagValue(r, "frozen_flag", QVariant(true));
            return;
        }
}

// Tries the changes against the risk rules without building instructions: the records come
// straight from the tree and the batch is not touched. Suspended rows are tried as well, since
// skipSuspended_ plays no part here. The result comes back as step 4.
void TfrmMultiAssetsCombi::RunRiskTrial()
{
    // One number for the whole trial: every record below carries it, unlike the issue, where each
    // head has its own.
    const int temp = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    ClearSmallAmounts();
    const int today = GetServerDateNum();
    const int end = kwEndDate->isVisibleTo(this) ? DateTimeToIntDate(kwEndDate->date()) : today;
    const int me = LoggedIn(&GetOperatorNo), company = LoggedIn(&GetCompanyNo);
    riskRecords_.clear();
    std::vector<IN_RISK*> records;
    for (TTreeRowData* row : ChangedSecurityRows()) {
        auto r = std::make_unique<IN_RISK>();
        const double amount = std::fabs(Num(row, "l_instr_amount"));
        const double price = Num(row, "en_price");
        r->c_preinstruction_flag = QStringLiteral("0");
        r->l_fund_id = int(std::llround(Num(row, "l_fund_id")));
        r->l_asset_id = int(std::llround(Num(row, "l_asset_id")));
        r->l_basecombi_id = int(std::llround(Num(row, "l_combi_id")));
        r->vc_inter_code = Text(row, "vc_inter_code");
        r->c_entrust_direction = Text(row, "c_entrust_direction").trimmed();
        r->l_amount = amount;
        r->en_price = price;
        // Price times size: 300 pieces at 10 give 3000. The issue takes its balance from
        // GetInstructionValue instead.
        r->en_balance = price * amount;
        r->en_interest = Num(row, "en_bond_interest");
        r->vc_other_inter_code = QStringLiteral("0");
        r->c_risk_influence_flag = QStringLiteral("0");
        r->vc_stockholder_id = QStringLiteral(" ");
        r->l_operator_no = me;
        r->l_company_no = company;
        r->l_iswrite = 0;
        r->c_businflag = QStringLiteral("0");
        r->l_currency_date = r->l_backcurrency_date = r->l_begin_date = today;
        r->l_temp_no = temp;
        r->l_end_date = end;
        r->c_busin_class = QStringLiteral("1");
        r->c_risk_type = QStringLiteral("2");
        records.push_back(r.get());
        riskRecords_.push_back(std::move(r));
    }
    // With nothing to try the risk calculation is not called. Step 2 is raised by hand with the
    // text to show, so that the window still gets a step to end on.
    if (records.empty()) {
        infoText_ = QStringLiteral("当前证券没有调整,无需试算风险");
        WMCombiStep(2);
        return;
    }
    riskTrial_.ResultLines.clear();
    riskTrial_.JudgeResult = 0;
    int hits = 0;
    riskTrial_.HitCount = RunTotalRiskAndNotify(this, WindowMessageType(WM_COMBI_STEP), 4, records, riskTrial_.ResultLines,
                                                hits, settings_.InstrMode == u"0" ? 2 : 1, 1);
}

void TfrmMultiAssetsCombi::btnRiskCheckClick()
{
    // A click during a running step is ignored, because the steps share the risk records and
    // result lists.
    if (busy_)
        return;
    SetBusyMode(1);
    EnterBusy(QStringLiteral("正在试算风险..."));
    try {
        RunRiskTrial();
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
    }
}

// Starts the issue: state from the last run is cleared, the suspended rows are asked about, then
// the checks run. Building and sending follow only from ShowCheckResults and the risk result, so
// the lists and counters reset here must be clean before the first check adds to them.
void TfrmMultiAssetsCombi::btnOkClick()
{
    if (busy_)
        return;
    if (!KWTreeQry1->Active()) {
        ShowMessageBox(QStringLiteral("请先选择维度!"), kPrompt);
        return;
    }
    // Both dates are the server's and are fixed once per click. FillInstructionHead uses them for
    // the instructions of single securities.
    beginDate_ = endDate_ = GetServerDateNum();
    ContinueEnabled = true;
    ClearBatch();
    successCount_ = failCount_ = 0;
    successLines_.clear();
    failLines_.clear();
    errorList_.clear();
    invalidList_.clear();
    shortfallList_.clear();
    changedCount_ = 0;
    int tradable = 0;
    // Must come before anything is built, since BuildBatch and SumInstructionAmounts filter by
    // this answer.
    AskToDropSuspended(skipSuspended_, tradable);
    // Ends the click before the window turns busy when no row is left to trade. This also covers a
    // tree without any change, where Drop is true and the count is 0.
    if (skipSuspended_ && tradable == 0)
        return;
    SetBusyMode(3);
    EnterBusy(QStringLiteral("正在进行可用判断.."));
    CheckBeforeIssue();
}

// Sorts the changed rows into suspended and tradable and returns the number of suspended ones.
// Without any, Drop is true and no question is asked. With some, the operator's answer decides:
// yes leaves them out, no keeps them in the batch.
int TfrmMultiAssetsCombi::AskToDropSuspended(bool& Drop, int& Tradable)
{
    QStringList suspended;
    Tradable = 0;
    for (TTreeRowData* r : ChangedSecurityRows()) {
        if (Suspended(r))
            suspended << Text(r, "vc_report_code") + QLatin1Char('|') + Text(r, "vc_stock_name");
        else
            ++Tradable;
    }
    Drop = true;
    if (!suspended.isEmpty())
        Drop = ShowErrorDlg(QStringLiteral("以下证券停牌，是否自动剔除？"), QStringLiteral("证券代码|145|1^证券名称|145|1"),
                            suspended, 1, QString(), 300, QStringLiteral("信息提示"), false, true,
                            QStringLiteral("mbtYesNo"), 0);
    return int(suspended.size());
}

// Builds one "|"-separated line for the lists in ShowCheckResults: account, unit in account modes
// 2 and 3, code, name, message. Its pieces must match the column headings there, in number and
// order.
QString TfrmMultiAssetsCombi::FindingLine(TTreeRowData* Row, const QString& Message)
{
    QString line = Text(Row, "vc_fund_name") + QLatin1Char('|');
    if (accountMode_ == 2 || accountMode_ == 3)
        line += Text(Row, "vc_asset_name") + QLatin1Char('|');
    return line + Text(Row, "vc_report_code") + QLatin1Char('|') + Text(Row, "vc_stock_name") + QLatin1Char('|') + Message;
}

// Checks the changed rows and sorts what it finds: errorList_ forbids the issue, invalidList_
// asks, shortfallList_ forbids. It shows nothing itself; step 8 ends the run with or without
// findings, and an exception ends it with step 10.
void TfrmMultiAssetsCombi::CheckBeforeIssue()
{
    try {
        // Small amounts go first, so a row that will not be instructed cannot raise a finding or
        // count as changed.
        ClearSmallAmounts();
        const int end = DateTimeToIntDate(kwEndDate->date());
        const int today = GetServerDateNum();
        bool stopped = false;
        int lastFund = 0;
        bool haveFund = false;
        TMemStoreRef<IFundInfo> funds("FundInfo");
        for (TTreeRowData* r : ChangedSecurityRows()) {
            ++changedCount_;
            const int fund = int(std::llround(Num(r, "l_fund_id")));
            const QString market = Text(r, "c_market_no");
            // haveFund makes sure the first row is tested even when its account number is 0, which
            // equals the starting value of lastFund.
            if (!haveFund || fund != lastFund) {
                if (GetMarketTradeState(fund, market) == 3 && !chkIsNextDay->isChecked()) {
                    errorList_ << FindingLine(r, MarketName(market, TNameFallback::Code) +
                                                     QStringLiteral("处于闭市阶段,暂不能下达当前") + instrWord_ +
                                                     QLatin1Char('.'));
                    // A closed market or a missing direction ends the loop at once, and the
                    // availability check is then skipped. The findings further down are collected
                    // while the loop goes on.
                    stopped = true;
                    break;
                }
                lastFund = fund;
                haveFund = true;
            }
            if (Text(r, "c_entrust_direction").trimmed().isEmpty()) {
                errorList_ << FindingLine(r, QStringLiteral("委托方向不能为空"));
                stopped = true;
                break;
            }
            QString message;
            // A bond near or past its end is a question to the operator, not an error, so it goes
            // to the list that can be answered with yes.
            if (!CheckBondEndDate(Text(r, "vc_inter_code"), today, 1, message))
                invalidList_ << FindingLine(r, message);
            const RFundinfo* f = funds.get() ? funds->GetFund(fund) : nullptr;
            if (f && f->BusinessDate > end)
                errorList_ << FindingLine(r, QStringLiteral("指令结束日期不能早于账户的业务日期"));
        }
        if (!stopped) {
            // Company flag "1" turns the checks on here and also in the heads, through the two
            // judge flags. Otherwise both flags are "0" and no shortfall is looked for.
            if (GetCompanyFlag() == u"1") {
                judgeBalance_ = judgeAmount_ = QStringLiteral("1");
                CheckAvailability();
            } else {
                judgeBalance_ = judgeAmount_ = QStringLiteral("0");
            }
        }
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
        return;
    }
    WMCombiStep(8);
}

// Looks for two kinds of shortfall: a security sold beyond its available quantity, tested row by
// row, and cash spent beyond the available balance, added up over the rows of one account, unit
// and currency. It only adds lines to shortfallList_.
void TfrmMultiAssetsCombi::CheckAvailability()
{
    CollectRows();
    const bool units = accountMode_ == 2 || accountMode_ == 3;
    const auto on = [this](TTreeRowData* R, const char* Name) {
        const QString t = Text(R, Name);
        return t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1";
    };
    const auto prefix = [&](TTreeRowData* R) {
        return Text(R, "vc_fund_name") + QLatin1Char('|') +
               (units ? Text(R, "vc_asset_name") + QLatin1Char('|') : QString());
    };
    TMemStoreRef<IEntrustDirection> directions("EntrustDirection");
    TMemStoreRef<IBusinessDealConfig> configs("BusinessDealConfig");
    // Reads the switch for a direction and market, for cash or for quantity. "N" turns the check
    // off. Without a configuration the text is empty, so the check stays on.
    const auto control = [&configs](const QString& Direction, const QString& Market, bool Cash) {
        const RBusinessDealConfig* c = configs.get() ? configs->GetConfig(Direction, Market, QStringLiteral("1")) : nullptr;
        const char* t = c ? (Cash ? c->Flag1 : c->Flag2) : nullptr;
        return t ? QString::fromLatin1(t).trimmed() : QString();
    };
    // Tells which way a direction moves cash or stock; the code below treats "2" as the side that
    // uses it up. An unknown direction gives empty text and so counts as using nothing.
    const auto side = [&directions](const QString& Market, const QString& Direction, bool Cash) {
        const REntrustDirection* d = directions.get() ? directions->GetDirection(Market, Direction) : nullptr;
        const char* t = d ? (Cash ? d->FundDirection : d->StockDirection) : nullptr;
        return t ? QString::fromLatin1(t).trimmed() : QString();
    };
    std::vector<TTreeRowData*> securities;
    for (TTreeRowData* r : rows_)
        if (Level(r) == 4 && !on(r, "frozen_flag"))
            securities.push_back(r);
    for (TTreeRowData* r : securities) {
        const QString d = Text(r, "c_entrust_direction").trimmed(), market = Text(r, "c_market_no");
        if (!(side(market, d, false) == u"2" || d == u"U"))
            continue;
        if (control(d, market, false) == u"N")
            continue;
        const double amount = std::fabs(Num(r, "l_instr_amount")), enable = Num(r, "l_enable_amount");
        // Equal figures pass: 300 out of 300 is fine, 500 out of 300 is reported.
        if (FloatGreater(amount, enable))
            shortfallList_ << prefix(r) + instrWord_ + QStringLiteral("数量(") + FormatFloatMask(amount, u"#,##0") +
                                  QStringLiteral(")大于可卖数量(") + FormatFloatMask(enable, u"#,##0") + QLatin1Char(')');
    }
    // The unfrozen rows by account, unit and currency, read once: the balance rows look them up.
    struct RCashRow {
        TTreeRowData* Row;
        QString Direction, Market;
        double Enable, Value;
    };
    // The key is account, unit and currency, as in "7|12|CNY". It must be put together the same
    // way as in the lookup below, or no balance line would find its rows.
    QHash<QString, std::vector<RCashRow>> byKey;
    for (TTreeRowData* r : securities)
        byKey[QString::number(std::llround(Num(r, "l_fund_id"))) + QLatin1Char('|') +
              QString::number(std::llround(Num(r, "l_asset_id"))) + QLatin1Char('|') + Text(r, "vc_currency_no")]
            .push_back({r, Text(r, "c_entrust_direction").trimmed(), Text(r, "c_market_no"), Num(r, "en_enable_balance"),
                        std::fabs(Num(r, "en_instr_value"))});
    QSet<QString> reported;
    for (int l = 0; l < dsAssetMarketBalance->RecordCount(); ++l) {
        const QString fund = dsAssetMarketBalance->TextAt(l, 0).trimmed(),
                      asset = dsAssetMarketBalance->TextAt(l, 1).trimmed();
        const QString currency = dsAssetMarketBalance->TextAt(l, 2).trimmed(),
                      market = dsAssetMarketBalance->TextAt(l, 3).trimmed();
        const auto rows = byKey.constFind(fund + QLatin1Char('|') + asset + QLatin1Char('|') + currency);
        if (rows == byKey.constEnd())
            continue;
        double need = 0, enable = 0;
        TTreeRowData* last = nullptr;
        // The needs are added up, but the available balance is taken over from the row, not
        // summed. Two buys of 600 and 500 against 1000 need 1100 and are reported, though each
        // alone would fit.
        for (const RCashRow& c : *rows) {
            last = c.Row;
            enable = c.Enable;
            const QString& d = c.Direction;
            // Cash side "2" pays, except for directions "U" and "5"; "T" and "6" pay whatever side
            // they have. The side is looked up with the balance line's market, the switch with the
            // row's own.
            const bool pays = (side(market, d, true) == u"2" && d != u"U" && d != u"5") || d == u"T" || d == u"6";
            if (pays && control(d, c.Market, true) != u"N")
                need += c.Value;
        }
        // The currency is left out on purpose of the key: an account and unit is reported once,
        // even when several of its balance lines fall short.
        const QString key = fund + QLatin1Char('|') + asset;
        if (last && FloatGreater(need, enable) && need > 0 && !reported.contains(key)) {
            shortfallList_ << prefix(last) + instrWord_ + QStringLiteral("金额(") + FormatFloatMask(need, u"#,##0.00") +
                                  QStringLiteral(")大于可用金额(") + FormatFloatMask(enable, u"#,##0.00") + QLatin1Char(')');
            reported.insert(key);
        }
    }
}

// Decides from the collected lists whether the issue goes on. The order matters: errors stop it
// before the operator is asked about questionable rows, and a shortfall stops it even after a yes
// to that question. Only the path through all of them reaches StartIssue.
void TfrmMultiAssetsCombi::ShowCheckResults()
{
    LeaveBusy();
    const bool units = accountMode_ == 2 || accountMode_ == 3;
    // Possible even though btnOkClick counted tradable rows, since ClearSmallAmounts may have
    // cleared the last of them afterwards.
    if (changedCount_ == 0) {
        ShowMessageBox(QStringLiteral("当前证券没有调整,无法生成") + instrWord_, kPrompt);
        return;
    }
    if (!errorList_.isEmpty()) {
        ShowErrorDlg(QStringLiteral("以下错误,不允许下达"),
                     units ? QStringLiteral("账户|55|1^单元|55|1^证券代码|55|1^证券名称|55|1^错误信息|350|1")
                           : QStringLiteral("账户|55|1^证券代码|55|1^证券名称|55|1^错误信息|400|1"),
                     errorList_, 2, QString(), 600, instrWord_ + QStringLiteral("错误"), false, false, QString(), 0);
        return;
    }
    if (!invalidList_.isEmpty() &&
        !ShowErrorDlg(QStringLiteral("以下记录为不合法记录，是否继续?"),
                      units ? QStringLiteral("账户|55|1^单元|55|1^证券代码|55|1^证券名称|55|1^提示信息|350|1")
                            : QStringLiteral("账户|55|1^证券代码|55|1^证券名称|55|1^提示信息|400|1"),
                      invalidList_, 1, QString(), 600, instrWord_ + QStringLiteral("提示"), false, true, QString(), 0))
        return;
    if (!shortfallList_.isEmpty()) {
        // Whatever the answer, a shortfall never goes out.
        ShowErrorDlg(QStringLiteral("以下可用不足"),
                     units ? QStringLiteral("账户|55|1^单元|55|1^可用信息|350|1")
                           : QStringLiteral("账户|55|1^可用信息|345|1"),
                     shortfallList_, 1, QString(), units ? 465 : 405, instrWord_ + QStringLiteral("禁止"), false, units,
                     QString(), 0);
        return;
    }
    SetBusyMode(3);
    EnterBusy(QStringLiteral("正在下达") + instrWord_ + QStringLiteral("..."));
    StartIssue();
}

// Keeps the step and marks the result as waiting. With ContinueEnabled it is worked on at once;
// without it the operator only gets a message, and the result waits for ResumeAfterRisk.
void TfrmMultiAssetsCombi::RiskCalculationEnded(int Step)
{
    lastStep_ = Step;
    riskTrial_.Pending = true;
    if (ContinueEnabled)
        ProcessRiskResult(Step);
    else
        ShowMessageBox(QStringLiteral("风控计算结束！"), kPrompt);
}

void TfrmMultiAssetsCombi::ResumeAfterRisk(int)
{
    // The 4 has no effect, as the parameter is not read. After an ended step 5 or 6 this call goes
    // on with the issue.
    ProcessRiskResult(4);
}

void TfrmMultiAssetsCombi::ProcessRiskResult(int)
{
    // The step that actually ended decides, not the caller's code.
    if (lastStep_ < 4 || lastStep_ > 6 || !riskTrial_.Pending)
        return;
    // Cleared before any dialog opens, so one result is followed up once and a second call returns
    // at the test above.
    riskTrial_.Pending = false;
    // A handler set from outside takes over completely; none of the follow-up below runs then.
    if (OnRiskStep) {
        OnRiskStep(lastStep_);
        return;
    }
    // Reads which button gets the focus in the risk list. The setting defaults to "1", and text
    // that is not a number also gives 1.
    riskBtnFocus_ = [] {
        QString focus;
        GetInstructionTargetAmountType(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"),
                                       QStringLiteral("1"), focus);
        bool ok = false;
        const int v = focus.trimmed().toInt(&ok);
        return ok ? v : 1;
    }();
    if (lastStep_ == 4)
        FollowTrial();
    else if (lastStep_ == 5)
        FollowCombinedGenerate();
    else
        FollowPerSecurityGenerate();
}

// Reports the outcome of a trial. Nothing is sent from here; the most it does is freeze rows
// through ExcludeRiskRow, after the operator agrees.
void TfrmMultiAssetsCombi::FollowTrial()
{
    // A trial that could not run has said so itself.
    if (riskTrial_.HitCount < 0)
        return;
    if (riskTrial_.HitCount == 0) {
        ShowMessageBox(QStringLiteral("试算风险通过,可以下达指令"), kPrompt);
        return;
    }
    QStringList chosen;
    // The keys returned in chosen are passed to ExcludeRiskRow, which reads them as combination
    // and security code. A result other than 0 or 1 means that the call failed.
    riskTrial_.JudgeResult = ShowRiskJudgeList(chosen, riskTrial_.ResultLines, riskBtnFocus_, 1);
    if (riskTrial_.JudgeResult != 0 && riskTrial_.JudgeResult != 1) {
        ShowMessageBox(QStringLiteral("调用风控失败!"), kPrompt);
        return;
    }
    // The refused rows the operator left unselected may leave the adjustment.
    if (riskTrial_.JudgeResult == 0 && !chosen.isEmpty() &&
        ShowYesNoBox(1, QStringLiteral("是否自动剔除触犯禁止类风控的记录?"), kPrompt, true))
        for (const QString& key : std::as_const(chosen))
            ExcludeRiskRow(key);
}

namespace {

// "证券代码|65|1^...": the confirmation list's columns; sums marked "|1" in combination mode.
QString ConfirmColumns(const QString& Word, int AccountMode, bool Sums)
{
    // With sums the quantity column reads "|80|2|1", without them "|80|2". The account column is
    // 100 or 65 wide accordingly, so without sums in mode 1 the text ends in "账户|65|1".
    const QString sum = Sums ? QStringLiteral("|1") : QString();
    const QString width = Sums ? QStringLiteral("100") : QStringLiteral("65");
    QString columns = QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^") + Word + QStringLiteral("价格|80|2^") +
                      Word + QStringLiteral("数量|80|2") + sum + QStringLiteral("^") + Word + QStringLiteral("金额|85|2") +
                      sum + QStringLiteral("^账户|") + width + QStringLiteral("|1");
    if (AccountMode == 2 || AccountMode == 3)
        columns += QStringLiteral("^单元|") + width + QStringLiteral("|1");
    return columns;
}

// The total is the sum of both counts: 3 buys and 2 sells give "共 5 条", the word, then
// ",3条买入,2条卖出".
QString ConfirmSubtitle(const QString& Word, int Buys, int Sells)
{
    return QStringLiteral("共 %1 条").arg(Buys + Sells) + Word + QStringLiteral(",%1条买入,%2条卖出").arg(Buys).arg(Sells);
}

}  // namespace

// Takes the combination from the risk result to sending. It goes on only when there were no hits
// or the risk list returned 0; 1 ends it quietly and other values end it with a message.
// Cancelling the confirmation also ends it before anything is sent.
void TfrmMultiAssetsCombi::FollowCombinedGenerate()
{
    // The trial failed and the operator chose not to go on: nothing is sent.
    if (riskTrial_.HitCount < 0)
        return;
    if (riskTrial_.HitCount > 0)
        riskGenerate_.JudgeResult = ShowRiskJudgeList(riskGenerate_.ChosenLines, riskGenerate_.ResultLines, riskBtnFocus_,
                                                      0);
    else
        riskGenerate_.JudgeResult = 0;
    if (riskGenerate_.JudgeResult == 1)
        return;
    if (riskGenerate_.JudgeResult != 0) {
        ShowMessageBox(QStringLiteral("调用风控失败!"), kPrompt);
        return;
    }
    if (riskGenerate_.Batch.empty())
        return;
    TInstrDirect& first = riskGenerate_.Batch.front();
    // By this point the rules have been tried and the result accepted, so the head goes out with
    // the risk judgement turned off.
    first.Direct->c_judge_risk = QStringLiteral("0");
    if (settings_.NeedConfirm) {
        std::vector<const IN_DAILYSTOCK*> lines;
        for (const IN_DAILYSTOCK& s : first.Stocks)
            lines.push_back(&s);
        // One line is confirmed as a text, several as a list with buy and sell counts.
        if (lines.size() == 1) {
            if (!ShowEntrustConfirm(BuildInstructionConfirmText(lines), 1, QString(), false,
                                    instrWord_ + QStringLiteral("确认")))
                return;
        } else {
            // The columns depend on the account mode, and a mode outside 1 to 3 has none. The
            // issue then ends unsent.
            const int mode = GetCompanyAccountMode();
            if (mode < 1 || mode > 3)
                return;
            const TConfirmRows rows = BuildInstructionConfirmRows(lines);
            if (!ShowErrorDlg(ConfirmSubtitle(instrWord_, rows.Buys, rows.Sells), ConfirmColumns(instrWord_, mode, true),
                              rows.Rows, 1, QString(), mode == 1 ? 500 : 600, instrWord_ + QStringLiteral("确认"), false,
                              true, QString(), 0))
                return;
        }
    }
    SetBusyMode(3);
    EnterBusy(QString());
    SendCombiInstructions(QStringLiteral("1"));
}

// The counterpart of FollowCombinedGenerate for single instructions. Refused lines are marked in
// their instructions instead of stopping the whole batch, and the confirmation is asked whatever
// NeedConfirm says.
void TfrmMultiAssetsCombi::FollowPerSecurityGenerate()
{
    if (riskTrial_.HitCount < 0)
        return;
    // Emptied first because the list is filled only when there were hits. Lines from an earlier
    // run would otherwise mark instructions of this one as refused.
    riskGenerate_.ChosenLines.clear();
    riskGenerate_.JudgeResult = riskTrial_.HitCount > 0 ? ShowRiskJudgeList(riskGenerate_.ChosenLines,
                                                                            riskGenerate_.ResultLines, riskBtnFocus_, 0)
                                                        : 0;
    if (riskGenerate_.JudgeResult == 1)
        return;
    if (riskGenerate_.JudgeResult != 0) {
        ShowMessageBox(QStringLiteral("调用风控失败!"), kPrompt);
        return;
    }
    // The lines the operator chose leave their instructions out.
    for (TInstrDirect& i : riskGenerate_.Batch)
        for (const IN_DAILYSTOCK& s : i.Stocks) {
            // A line belongs to a stock when its first two pieces are that stock's combination and
            // code, the form ExcludeRiskRow reads too.
            const bool hit = std::any_of(
                riskGenerate_.ChosenLines.begin(), riskGenerate_.ChosenLines.end(), [&s](const QString& line) {
                    return GetSeparatedItem(line, 0, QLatin1Char('|')) == QString::number(s.l_basecombi_id) &&
                           GetSeparatedItem(line, 1, QLatin1Char('|')) == s.vc_inter_code;
                });
            if (hit) {
                // The instruction stays in the batch, so positions do not shift. ErrCode -1 is the
                // mark by which the loop below keeps it out of the confirmation.
                i.Result.l_warn_code = -1;
                i.Result.vc_warn_msg.clear();
                i.Result.ErrCode = -1;
                i.Result.ErrMsg = instrWord_ + QStringLiteral("下达触犯风控禁止");
                break;
            }
        }
    std::vector<const IN_DAILYSTOCK*> lines;
    // Ends as the position of the last instruction that is not refused. With three in the batch
    // and the first and third refused it is 1, and ShowSendResults uses it to show the right one.
    // If all are refused it stays -1.
    SingleIndex = -1;
    for (size_t k = 0; k < riskGenerate_.Batch.size(); ++k) {
        const TInstrDirect& i = riskGenerate_.Batch[k];
        if (i.Result.ErrCode == -1)
            continue;
        for (const IN_DAILYSTOCK& s : i.Stocks)
            lines.push_back(&s);
        SingleIndex = int(k);
    }
    if (lines.size() == 1) {
        if (!ShowEntrustConfirm(BuildInstructionConfirmText(lines), 1, QString(), false, QStringLiteral("委托确认")))
            return;
    } else {
        const int mode = GetCompanyAccountMode();
        if (mode < 1 || mode > 3)
            return;
        // An empty list is not passed to the row builder; the dialog then opens without rows.
        const TConfirmRows rows = lines.empty() ? TConfirmRows{} : BuildInstructionConfirmRows(lines);
        if (!ShowErrorDlg(ConfirmSubtitle(instrWord_, rows.Buys, rows.Sells), ConfirmColumns(instrWord_, mode, false),
                          rows.Rows, 1, QString(), mode == 1 ? 500 : 565, instrWord_ + QStringLiteral("确认"), false, true,
                          QString(), 0))
            return;
    }
    SetBusyMode(3);
    EnterBusy(QString());
    SendCombiInstructions(QStringLiteral("2"));
}

// Sends the batch and raises step 7, or step 10 with the error text. Kind "1" sends the first
// instruction with all its lines; any other kind hands over the whole batch. The counters and line
// lists it fills are what ShowSendResults shows.
void TfrmMultiAssetsCombi::SendCombiInstructions(const QString& Kind)
{
    btnOk->setEnabled(false);
    // The guard enables the button again on each way out, the early return after an exception
    // included.
    const auto enable = qScopeGuard([this] { btnOk->setEnabled(true); });
    successCount_ = failCount_ = 0;
    successLines_.clear();
    failLines_.clear();
    try {
        if (Kind == u"1") {
            // Thrown to reach the handler below, so an empty batch is reported like other
            // failures.
            if (riskGenerate_.Batch.empty())
                throw std::runtime_error("没有可下达的指令");
            TInstrDirect& first = riskGenerate_.Batch.front();
            QStringList lines;
            IssueInstructionsQuiet(*first.Direct, first.Stocks, {}, first.Result, lines, successCount_, failCount_);
            // A refused instruction lists its rows with the refusal: without lines the failure
            // list would not open and the operator would hear nothing.
            if (failCount_ > 0 && lines.isEmpty())
                for (const IN_DAILYSTOCK& s : first.Stocks)
                    lines << InstructionOutcomeLine(s, s.l_fund_id, 0,
                                                    first.Result.ErrMsg + QLatin1Char('[') +
                                                        QString::number(first.Result.ErrCode) + QLatin1Char(']'));
            (failCount_ > 0 ? failLines_ : successLines_) = lines;
            SingleIndex = 0;
        } else {
            // Failures come before successes in both pairs. The two counters share a type and so
            // do the two lists, so the compiler would not notice a swap.
            CallDailyDirect(failCount_, successCount_, failLines_, successLines_, riskGenerate_.Batch);
        }
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
        return;
    }
    WMCombiStep(7);
}

// Reports the outcome, tells the listeners and loads the positions again. A single result is shown
// as a text, several as a list. Failures are always shown, complete success only when SuccessHint
// is set. If nothing was counted at all, it reports an error and does not reload.
void TfrmMultiAssetsCombi::ShowSendResults()
{
    const QString w = instrWord_;
    if (successCount_ == 0 && failCount_ == 0) {
        ShowMessageBox(w + QStringLiteral("出错:"), kPrompt);
        return;
    }
    // The desk hears of every instruction that went through.
    if (OnInstructionIssued)
        for (const TInstrDirect& i : riskGenerate_.Batch)
            if (i.Result.ErrCode == 0 && i.Result.l_daily_instruction_no > 0 && !i.Stocks.empty())
                OnInstructionIssued(*i.Direct, i.Stocks, QStringLiteral("1"), int(i.Stocks.size()) - 1);
    const QString caption = w + QStringLiteral("确认");
    if (successCount_ + failCount_ == 1) {
        // SingleIndex may be -1 or no longer fit the batch, so it is checked and replaced by 0.
        // The pointer below is null for an empty batch, and then no text is shown.
        const int at = SingleIndex >= 0 && SingleIndex < int(riskGenerate_.Batch.size()) ? SingleIndex : 0;
        const TInstrDirect* one = riskGenerate_.Batch.empty() ? nullptr : &riskGenerate_.Batch[size_t(at)];
        if (one && !one->Stocks.empty()) {
            if (successCount_ == 1 && settings_.SuccessHint)
                ShowEntrustConfirm(
                    BuildInstructionResultText(one->Stocks.front(), one->Result.l_daily_instruction_no, 1, 0, QString()), 2,
                    QStringLiteral("下达成功"), false, caption, false);
            else if (failCount_ == 1)
                ShowEntrustConfirm(
                    BuildInstructionResultText(one->Stocks.front(), 0, 2, one->Result.ErrCode, one->Result.ErrMsg), 3,
                    QStringLiteral("下达失败"), false, caption, false);
        }
    } else if (successCount_ > 0 && failCount_ > 0) {
        // The failed lines are placed before the successful ones, so the operator sees them first.
        ShowErrorDlg(QStringLiteral("下达部分失败,%1条下达成功,%2条下达失败").arg(successCount_).arg(failCount_),
                     QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^") + w +
                         QStringLiteral("数量|70|2|1^账户|70|1^") + w + QStringLiteral("序号|65|2^提示信息|120|1"),
                     failLines_ + successLines_, 3, QString(), 550, caption, false, false, QString(), 0);
    } else if (failCount_ > 0) {
        ShowErrorDlg(QStringLiteral("下达失败,%1条下达失败").arg(failCount_),
                     QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^") + w +
                         QStringLiteral("数量|70|2|1^账户|70|1^提示信息|120|1"),
                     failLines_, 3, QString(), 460, caption, false, false, QString(), 0);
    } else if (settings_.SuccessHint) {
        ShowErrorDlg(QStringLiteral("下达成功,%1条下达成功").arg(successCount_),
                     QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^") + w +
                         QStringLiteral("数量|70|2|1^账户|70|1^") + w + QStringLiteral("序号|70|2"),
                     successLines_, 2, QString(), 420, caption, false, false, QString(), 0);
    }
    // The reload comes after the dialogs, which still read the batch and the result lists.
    SetBusyMode(2);
    EnterBusy(QStringLiteral("正在刷新数据..."));
    LoadPositions();
}

void TfrmMultiAssetsCombi::kwbtnSaveModeClick()
{
    if (busy_ || !KWTreeQry1->Active() || KWTreeQry1->RecordCount() == 0)
        return;
    TfrmSaveModelRatio dialog(this);
    {
        // Every security of every group, the collapsed ones too; the tree is left as it was.
        KWTreeQry1->BeginUpdate();
        // Releases the tree when the block ends, even if reading a row throws. Without it the tree
        // would stay locked for updates.
        const auto release = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
        // The state must be saved before everything is expanded. It is restored before the guard
        // releases the tree, so the expansion in between is not drawn.
        SaveTreeState();
        KWTreeQry1->FullExpand(true);
        CollectRows();
        // The values are copied into the dialog, which therefore holds no tree rows and stays
        // valid after the tree state is restored.
        for (TTreeRowData* r : rows_)
            if (Level(r) == 4)
                dialog.dsAssetStock.push_back({Text(r, "vc_inter_code"), Num(r, "en_target_total_ratio"),
                                               int(std::llround(Num(r, "l_asset_id"))),
                                               int(std::llround(Num(r, "l_fund_id")))});
        RestoreTreeState();
    }
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    dialog.SetCompanyNo(company.trimmed());
    dialog.SetOperatorNo(op.trimmed());
    dialog.exec();
}

// ----- locks ------------------------------------------------------------------------------

void TfrmMultiAssetsCombi::btnLockEndDateClick()
{
    ToggleDateLock(kwEndDate, btnLockEndDate, QStringLiteral("TfrmMultiAssetsCombi"));
}

// Puts the kept operator and end date back from the lock file. A lock is set again by replaying
// the button's click, after the value is in place, so that the locked control holds the kept
// value.
void TfrmMultiAssetsCombi::RestoreLocks()
{
    const QString section = QStringLiteral("TfrmMultiAssetsCombi");
    const IniFile ini(LockConfigFileName());
    const int today = GetServerDateNum();
    // Splits a number such as 20240315 into 2024, 3 and 15. Without a server date the local date
    // is used.
    const QDate serverDate = today > 0 ? QDate(today / 10000, today / 100 % 100, today % 100) : QDate::currentDate();
    if (ini.readBool(section, btnOpNo->objectName(), false)) {
        const QString kept = ini.readString(section, BcTradeOp1->objectName(), QString());
        // An operator that is no longer in the list cannot be selected and is not locked. The
        // ReadOnly test avoids a second click on a picker that is already locked.
        if (!kept.isEmpty() && SelectKey(BcTradeOp1, kept) && !BcTradeOp1->ReadOnly())
            btnOpNoClick();
    }
    // True (or nothing kept): the date is free and starts at the server's date.
    if (ini.readBool(section, btnLockEndDate->objectName(), true)) {
        kwEndDate->setDate(serverDate);
        return;
    }
    // A missing or unreadable date gives an invalid QDate, and the server's date takes its place.
    const QDate date = QDate::fromString(ini.readString(section, kwEndDate->objectName(), QString()),
                                         QStringLiteral("yyyy-MM-dd"));
    kwEndDate->setDate(date.isValid() ? date : serverDate);
    // The click toggles, so it is replayed only while the picker is still free; on a locked one it
    // would undo the lock.
    if (kwEndDate->isEnabled())
        btnLockEndDateClick();
}

}  // namespace orders
