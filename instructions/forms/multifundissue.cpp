// "确定" and "试算风险" of the multi-account instruction form: the checks over the ticked unit
// rows, the availability test, one multi-account instruction or one per unit, and the risk
// trial that unticks what a forbidding rule hits.

#include "instructions/forms/multifunds.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/forms/syspublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrformpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace instructions {

namespace {

// Items here are texts of the form "key|caption", so "12|Name" gives "12". The callers that
// compare or convert the key trim it themselves where spaces matter.
QString Key(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

// The number arrives as text. toInt gives 0 for an empty or non-numeric one, so callers get 0
// rather than an error.
int Me()
{
    QString me;
    GetOperatorNo(me);
    return me.trimmed().toInt();
}

// The whole tree open for the walk, with the operator's expand state and cursor back after.
class TExpandedWalk {
public:
    explicit TExpandedWalk(TKWTreeQry& Tree) : tree_(Tree)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A closed tree has no expand state to keep, so only the wait cursor is set then.
        if (tree_.Active()) {
            tree_.SaveExpandState();
            tree_.FullExpand(true);
        }
    }
    ~TExpandedWalk()
    {
        // The tree may have been closed during the walk: ResetAfterIssue closes the allocation
        // when the direction is not locked. The state is therefore put back only on a tree that is
        // still open, while the cursor is restored in either case.
        if (tree_.Active())
            tree_.RestoreExpandState();
        QApplication::restoreOverrideCursor();
    }
    // A copy would restore the expand state and pop the override cursor a second time, and Qt
    // keeps those cursors as a stack.
    TExpandedWalk(const TExpandedWalk&) = delete;
    TExpandedWalk& operator=(const TExpandedWalk&) = delete;

private:
    TKWTreeQry& tree_;
};

// The call with the button disabled (when Button is given), enabled again however it ends.
template <typename Call>
int WithButtonHeld(QPushButton* Button, Call&& Run)
{
    // The destructor does the enabling, so the button comes back on a normal return and also when
    // Run throws. Without it a failed issue would leave the operator with a dead button.
    struct Enable {
        QPushButton* b;
        ~Enable()
        {
            if (b)
                b->setEnabled(true);
        }
    } enable{Button};
    if (Button)
        Button->setEnabled(false);
    return Run();
}

}  // namespace

// Decides whether the figures already in the tree can be used: one ticked unit row with a quantity
// above zero is enough. Both the issue and the risk trial call Calculate only when this is false,
// so quantities typed by hand are not overwritten.
bool TfrmMultiFunds::HasAllocatedRows()
{
    if (!KWTreeQry1->Active() || alloc_->Rows().empty())
        return false;
    const TMultiFundAlloc::TBulk bulk(*alloc_, false);
    bool found = false;
    for (TTreeRowData* r : alloc_->Rows())
        if (!r->IsGroup && alloc_->IsSelected(r) && alloc_->Value(r, "INSTR_AMOUNT") > 0) {
            found = true;
            break;
        }
    // The walk is over, so the cursor goes back to the first row whether or not a row was found.
    KWTreeQry1->First();
    return found;
}

// The order matters: quantities first, then the checks, which also fix InstructionDate, then the
// batch number, and only then the issue. FillHead reads both the date and the number.
void TfrmMultiFunds::btnOkClick()
{
    if (!HasAllocatedRows() && !Calculate())
        return;
    // "1" is the starting value for both flags. IssueDirect replaces them with what
    // CheckAvailability returns; IssueSplit leaves them as set here, and FillHead copies them into
    // each head.
    JudgeBalanceFlag = JudgeAmountFlag = QStringLiteral("1");
    const TExpandedWalk walk(*KWTreeQry1);
    if (!CheckBeforeIssue())
        return;
    // Drawn before the issue path, so a refused or cancelled issue still uses its number.
    BatchNo = orders::GetNextSequenceValue(QStringLiteral("SeqInstrBatchNo"));
    if (InstructionMode)
        IssueDirect();
    else
        IssueSplit();
}

// Walks the ticked unit rows and stops with a message at the first one that fails. It is not a
// pure test: once the rows have passed it also sets chkIsNextDay and InstructionDate, which
// FillHead needs, so the issue and the risk trial both run it first.
bool TfrmMultiFunds::CheckBeforeIssue()
{
    if (!KWTreeQry1->Active() || alloc_->Rows().empty()) {
        ShowInfoBox(NoRowsMessage());
        return false;
    }
    const TMultiFundAlloc::TBulk bulk(*alloc_, false);
    // Read whether or not the picker is shown.
    const int endDate = DateTimeToIntDate(kwEndDate->date());
    const QString inter = context_.InterCode;
    QString units;
    // Keeps the account of the last ticked row, which is the one asked about the market's day
    // further down.
    int lastFund = 0;
    bool found = false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    for (TTreeRowData* r : alloc_->Rows()) {
        if (r->IsGroup || !alloc_->IsSelected(r))
            continue;
        found = true;
        const int fund = int(alloc_->Value(r, "L_FUND_ID"));
        lastFund = fund;
        // A unit under two products counts once: the rights query wants every unit held.
        const QString unit = QString::number(qint64(alloc_->Value(r, "L_ASSET_ID"))) + QLatin1Char(',');
        // The commas on both sides keep one number from matching inside another. With units
        // "12,7," a new "2," is searched as ",2," in ",12,7," and is not found, so it is added; a
        // second "7," is found and skipped.
        if (!(QLatin1Char(',') + units).contains(QLatin1Char(',') + unit))
            units += unit;
        const QString direction = alloc_->Text(r, "C_ENTRUST_DIRECTION").trimmed();
        // An account missing from the cache is no error: its number stands in for the name in
        // messages, and the end date check below is passed over for it.
        const RFundinfo* f = funds.get() ? funds->GetFund(fund) : nullptr;
        const QString fundName = f ? GbkDecode(f->FundName) : QString::number(fund);
        const QString unitName = alloc_->Text(r, "vc_asset_name");
        // Read the result by its use, not by the name: true lets the row go on, false rejects it.
        if (!orders::HasSameDirectionInstruction(false, fund, int(alloc_->Value(r, "L_COMBI_ID")), inter, direction,
                                                 QStringLiteral("1"))) {
            ShowMessageBox(fundName + QLatin1Char('-') + unitName + QStringLiteral("与其他账户存在同向(反向)指令,被拒绝"));
            return false;
        }
        QString message;
        // The quantity is cut to a whole number for this check. The message that comes back holds
        // several parts split by "|", of which only the first is meant for the operator.
        if (!orders::CheckTradeUnit(inter, direction, message, std::int64_t(std::trunc(alloc_->Value(r, "INSTR_AMOUNT"))))) {
            ShowMessageBox(fundName + QLatin1Char('-') + unitName + QStringLiteral("指令数量") +
                           GetSeparatedItem(message, 0, QLatin1Char('|')));
            return false;
        }
        if (ChecksEndDate() && f && endDate < f->BusinessDate) {
            ShowMessageBox(fundName + QLatin1Char('-') + unitName +
                           QStringLiteral("指令的结束日期需要大于等于账户的业务日期"));
            return false;
        }
    }
    if (!found) {
        KWTreeQry1->First();
        ShowInfoBox(QStringLiteral("请选择账户"));
        return false;
    }
    bool passed = true;
    // A hidden picker sends no trader, so there is none to check.
    const QString trader = Key(BcTradeOp1->GetValue()).trimmed();
    // Operators who name themselves as trader skip the rights query. A visible but empty picker
    // does not equal the operator's number and so is checked like another trader.
    if (BcTradeOp1->isVisibleTo(this) && trader != QString::number(Me())) {
        QStringList allowed;
        // Drops the trailing comma, "12,7," becoming "12,7". The list cannot be empty here, since
        // at least one ticked row was found.
        units.chop(1);
        orders::GetTradersForAccounts(allowed, units, QStringLiteral("2"));
        const bool held = std::any_of(allowed.begin(), allowed.end(),
                                      [&trader](const QString& line) { return Key(line).trimmed() == trader; });
        if (!held) {
            ShowMessageBox(QStringLiteral("交易员") + trader + TraderLacksRightsMessage());
            passed = false;  // the day below is fixed all the same
        }
    }
    // Once the market's day is over the instruction moves to the next trade date. The hidden check
    // box carries that to FillHead, which turns it into c_nextday_trade when no end date is shown.
    if (orders::IsMarketDayOver(context_.Market, lastFund)) {
        chkIsNextDay->setChecked(true);
        InstructionDate = orders::OffsetTradeDate(ServerDate, 1, context_.Market, 1);
    } else {
        chkIsNextDay->setChecked(false);
        InstructionDate = ServerDate;
    }
    return passed;
}

// Makes one line of five parts: group key, group name, unit number, unit name and message. The
// order has to agree with AvailabilityColumns, which heads the same list in the error dialog.
void TfrmMultiFunds::AddAvailabilityLine(QStringList& List, TTreeRowData* Row, const QString& Message)
{
    // A field the tree lacks gives an empty part, so the later parts keep their places in the
    // line.
    const auto text = [this, Row](const QString& Field) {
        TjwTreeField* f = KWTreeQry1->FindField(Field);
        return f ? KWTreeQry1->GetNodeText(f, Row).trimmed() : QString();
    };
    List << text(GroupKeyField()) + QLatin1Char('|') + text(GroupNameField()) + QLatin1Char('|') +
                QString::number(qint64(alloc_->Value(Row, "L_ASSET_ID"))) + QLatin1Char('|') +
                alloc_->Text(Row, "vc_asset_name") + QLatin1Char('|') + Message;
}

double TfrmMultiFunds::QueryInstructionEnable(int CombiId) const
{
    return orders::GetInstrEnableBalanceValue(CombiId, Direction(), context_.InterCode, 0);
}

// Lists ticked and unticked unit rows alike when their quantity exceeds what can be sold or their
// amount exceeds the cash. Both flags come back "0" only if the open tree shows no shortage;
// otherwise they stay "1". The result is false as soon as one line is listed.
bool TfrmMultiFunds::CheckAvailability(QString& BalanceFlag, QString& AmountFlag)
{
    BalanceFlag = AmountFlag = QStringLiteral("1");
    if (!KWTreeQry1->Active())
        return true;
    QString balanceCode, amountCode;
    {
        TMemStoreRef<IBusinessDealConfig> configs("BusinessDealConfig");
        if (const RBusinessDealConfig* c = configs.get()
                                               ? configs->GetConfig(Direction(), context_.Market, context_.StockType)
                                               : nullptr) {
            balanceCode = GbkDecode(c->Flag1).trimmed();
            amountCode = GbkDecode(c->Flag2).trimmed();
        }
    }
    // The extra cash query applies only when parameter 60030 is 1 and the time number in 60031 is
    // still above the server's. An absent or unreadable 60031 counts as 0 and switches it off.
    const bool askEnable = IntOr(GetSysParameterText(60030, QStringLiteral("0")), 0) == 1 &&
                           IntOr(GetSysParameterText(60031, QStringLiteral("0")), 0) > orders::GetServerTimeNum();
    TMemStoreRef<IFundInfo> funds("FundInfo");
    // The account blocks when its forbidding points for cash or for stock contain "2". An unknown
    // account does not block.
    const auto blocks = [&funds](int Fund, bool Cash) {
        const RFundinfo* f = funds.get() ? funds->GetFund(Fund) : nullptr;
        return f && GbkDecode(Cash ? f->CashForbidPoints : f->StockForbidPoints).contains(QLatin1Char('2'));
    };
    QStringList amountLines, balanceLines;
    bool blocking = false;
    // The blocking flag is shared by both lists. From the first blocking row on, rows that do not
    // block are left out; those listed before it remain.
    const auto add = [&](QStringList& List, TTreeRowData* Row, bool RowBlocks, const QString& Message) {
        if (RowBlocks)
            blocking = true;
        if (!blocking || RowBlocks)
            AddAvailabilityLine(List, Row, Message);
    };
    {
        const TMultiFundAlloc::TBulk bulk(*alloc_, false);
        // Unit rows only: an account row's figures are its units' sums, without their
        // availability, and would list every selling account as short.
        for (TTreeRowData* r : alloc_->Rows()) {
            if (r->IsGroup)
                continue;
            const QString d = alloc_->Text(r, "C_ENTRUST_DIRECTION").trimmed();
            const int fund = int(alloc_->Value(r, "L_FUND_ID"));
            const double amount = alloc_->Value(r, "INSTR_AMOUNT");
            const double enable = alloc_->Value(r, "L_ENABLE_AMOUNT");
            // Directions "T" and "6" are taken out of the selling side and "U" and "5" are put in,
            // whatever PositionSide says. The paying test below makes the opposite exchange.
            const bool sells = (cache::PositionSide(context_.Market, d) == QLatin1String("2") && d != QLatin1String("T") &&
                                d != QLatin1String("6")) ||
                               d == QLatin1String("U") || d == QLatin1String("5");
            // A configured "N" turns the check off for this kind of business. With 500 instructed
            // and 300 sellable the row is listed; with 300 against 300 it is not.
            if (sells && amountCode != QLatin1String("N") && FloatGreater(amount, enable))
                add(amountLines, r, blocks(fund, false),
                    QStringLiteral("证券[") + context_.ReportCode + QLatin1Char(']') + context_.Name +
                        QStringLiteral("指令数量(") + FormatFloatMask(amount, u"#,##0") + QStringLiteral(")大于可卖数量(") +
                        FormatFloatMask(enable, u"#,##0") + QLatin1Char(')'));
            const double balance = alloc_->Value(r, "INSTR_BALANCE");
            const double cash = alloc_->Value(r, "EN_ENABLE_BALANCE");
            const bool pays = (cache::CashSide(context_.Market, d) == QLatin1String("2") && d != QLatin1String("U") &&
                               d != QLatin1String("5")) ||
                              d == QLatin1String("T") || d == QLatin1String("6");
            if (pays && balanceCode != QLatin1String("N") && FloatGreater(balance, cash)) {
                // The query is made only for rows already short by the tree's cash. With an amount
                // of 1000 and cash of 800, a queried 1200 clears the row, while 900 keeps it and
                // is the figure shown. Without a query the value is 0 and the tree's cash is
                // shown.
                const double a = askEnable ? QueryInstructionEnable(int(alloc_->Value(r, "L_COMBI_ID"))) : 0;
                if (FloatGreater(balance, a))
                    add(balanceLines, r, blocks(fund, true),
                        QStringLiteral("指令买入金额(") + FormatFloatMask(balance, u"#,##0.00") +
                            QStringLiteral(")大于可用金额(") + FormatFloatMask(FloatGreater(a, 0) ? a : cash, u"#,##0.00") +
                            QLatin1Char(')'));
            }
        }
        KWTreeQry1->First();
    }
    if (amountLines.isEmpty() && balanceLines.isEmpty()) {
        BalanceFlag = AmountFlag = QStringLiteral("0");
        return true;
    }
    const QString title = !amountLines.isEmpty() && !balanceLines.isEmpty() ? QStringLiteral("以下单元数量或可用金额不足")
                          : !amountLines.isEmpty()                          ? QStringLiteral("以下单元数量不足")
                                                   : QStringLiteral("以下单元可用金额不足");
    // A listed shortfall never goes out, whether the accounts block or not.
    ShowErrorDlg(title + QLatin1Char('!'), AvailabilityColumns(), amountLines + balanceLines, blocking ? 2 : 1, QString(),
                 550, QStringLiteral("信息提示"), false, false, QString(), 0);
    return false;
}

// The target for a whole instruction's head. Percentages become fractions, so a typed 5 gives
// 0.05; a quantity loses its decimals; a type not handled here gives 0.
double TfrmMultiFunds::GetHeaderTargetValue()
{
    const QString type = TargetTypeKey();
    const double value = StrToFloatNoComma(edtTargetValue->text());
    // These two keys are letters, so they have to be dealt with before the switch, where IntOr
    // would turn them into 0.
    if (type == QLatin1String("b") || type == QLatin1String("a"))
        return value / 100;
    // With the tag at 1 the typed figure is meant for each account, so the head takes the total of
    // the ticked unit rows instead: three rows of 100 give 300.
    const bool perUnit = btnTargetValue->property("tag").toInt() == 1;
    const auto sum = [this](const char* Field) {
        const TMultiFundAlloc::TBulk bulk(*alloc_, false);
        double total = 0;
        for (TTreeRowData* r : alloc_->Rows())
            if (!r->IsGroup && alloc_->IsSelected(r))
                total += alloc_->Value(r, Field);
        return total;
    };
    switch (IntOr(type, 0)) {
    case 1:
        return perUnit ? sum("INSTR_AMOUNT") : double(std::int64_t(value));
    case 2:
        return perUnit ? sum("INSTR_BALANCE") : value;
    case 3:
    case 4:
    case 6:
    case 9:
        return value / 100;
    default:
        return 0;
    }
}

// Fills the head for one instruction over several accounts, or for one unit when Split is set and
// Stock is given. It copies BatchNo, the two judge flags and InstructionDate from the form, so
// those must be set before the call.
void TfrmMultiFunds::FillHead(orders::IN_DAILYDIRECT& Head, bool Split, const orders::IN_DAILYSTOCK* Stock)
{
    const int me = Me();
    Head.l_temp_no = orders::GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    Head.l_fund_id = Split && Stock ? Stock->l_fund_id : 0;
    Head.l_basecombi_id = Split && Stock ? Stock->l_basecombi_id : 0;
    Head.c_entrust_restrict = Direction().isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
    Head.c_instruction_type = Split ? QStringLiteral("1") : QStringLiteral("3");
    Head.c_target_type = TargetTypeKey();
    // A split instruction carries its own quantity or amount as target, not the figure typed for
    // the whole entry. Other target types share the value of GetHeaderTargetValue.
    if (Split && Stock && Head.c_target_type == QLatin1String("1"))
        Head.en_target_value = Stock->l_amount;
    else if (Split && Stock && Head.c_target_type == QLatin1String("2"))
        Head.en_target_value = Stock->en_balance;
    else
        Head.en_target_value = GetHeaderTargetValue();
    Head.l_begin_date = ServerDate;
    const bool endDateShown = kwEndDate->isVisibleTo(this);
    Head.l_end_date = endDateShown ? DateTimeToIntDate(kwEndDate->date()) : InstructionDate;
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets.get() ? markets->GetMarket(QStringLiteral("1")) : nullptr) {
            // The day runs from the first session slot to the last one in use, whatever the
            // instruction's own market. The loop goes backwards past zeros: 930, 1130, 1300, 1500,
            // 0, 0 ends at 1500. It relies on l_end_time being 0 in a fresh head.
            Head.l_begin_time = m->Sessions[0];
            for (int i = 5; i >= 0 && Head.l_end_time == 0; --i)
                Head.l_end_time = m->Sessions[i];
        }
    }
    Head.c_instruction_level = QStringLiteral("0");
    Head.l_direct_operator = me;
    if (!Split) {
        Head.l_direct_instead_operator = me;
        Head.vc_summary = edtSummary->text();
        Head.l_bond_count = 0;
    }
    Head.l_settle_speed = 1;
    Head.c_busin_class = QStringLiteral("1");
    Head.c_judge_availablebalance = JudgeBalanceFlag;
    Head.c_judge_availableamount = JudgeAmountFlag;
    Head.l_batch_serial_no = BatchNo;
    Head.l_group_id = Split ? 0 : -100;
    if (BcTradeOp1->isVisibleTo(this))
        Head.l_operator_no = IntOr(Key(BcTradeOp1->GetValue()), 0);
    Head.c_power_type = WeightModeKey();
    // The next-day mark is given only while the end date picker is hidden; with a shown picker the
    // date itself sets how long the instruction runs.
    Head.c_nextday_trade = chkIsNextDay->isChecked() && !endDateShown ? QStringLiteral("1") : QStringLiteral("0");
    Head.c_trade_reason.clear();
}

void TfrmMultiFunds::FillStock(orders::IN_DAILYSTOCK& Stock, TTreeRowData* Row) const
{
    bool number = false;
    const double typed = RemoveCommas(edtPrice->text()).toDouble(&number);
    // Text that is not a number counts as price 0, and a price of 0 or less selects price type "5"
    // below instead of "1".
    const double price = number ? typed : 0;
    Stock.vc_inter_code = context_.InterCode;
    Stock.c_entrust_direction = alloc_->Text(Row, "C_ENTRUST_DIRECTION").trimmed();
    Stock.l_amount = alloc_->Value(Row, "INSTR_AMOUNT");
    Stock.en_balance = alloc_->Value(Row, "INSTR_BALANCE");
    Stock.c_price_type = FloatGreaterEqual(0, price) ? QStringLiteral("5") : QStringLiteral("1");
    Stock.en_price1 = price;
    Stock.c_invest_type = QStringLiteral("1");
    Stock.en_interest = BondInterest;
    Stock.c_market_no = context_.Market;
    Stock.en_profit_ratio = context_.AssetClass == QLatin1String("3")
                                ? orders::CalcBondYield(context_.InterCode, ServerDate, price) / 100
                                : 0;
    Stock.en_instr_target_ratio = 0;
    Stock.l_basecombi_id = int(alloc_->Value(Row, "L_COMBI_ID"));
    Stock.l_fund_id = int(alloc_->Value(Row, "L_FUND_ID"));
}

// Gathers the ticked unit rows with a quantity above zero, one record for each pair of combination
// and direction. Both issue paths and the risk trial take their stocks from here, so a row skipped
// here is neither issued nor judged.
std::vector<orders::IN_DAILYSTOCK> TfrmMultiFunds::IssueStocks()
{
    std::vector<orders::IN_DAILYSTOCK> stocks;
    const TMultiFundAlloc::TBulk bulk(*alloc_, false);
    for (TTreeRowData* r : alloc_->Rows()) {
        if (r->IsGroup || !alloc_->IsSelected(r) || !FloatGreater(alloc_->Value(r, "INSTR_AMOUNT"), 0))
            continue;
        orders::IN_DAILYSTOCK s;
        FillStock(s, r);
        // The back office takes a combination once an instruction.
        const auto same = std::find_if(stocks.begin(), stocks.end(), [&s](const orders::IN_DAILYSTOCK& o) {
            return o.l_basecombi_id == s.l_basecombi_id && o.c_entrust_direction == s.c_entrust_direction;
        });
        if (same == stocks.end()) {
            stocks.push_back(std::move(s));
            continue;
        }
        // Only quantity and amount are added up, 300 and 200 giving 500; the other fields stay
        // those of the first row met.
        same->l_amount += s.l_amount;
        same->en_balance += s.en_balance;
    }
    KWTreeQry1->First();
    return stocks;
}

bool TfrmMultiFunds::IssueDirect()
{
    QString balanceFlag, amountFlag;
    if (!CheckAvailability(balanceFlag, amountFlag))
        return false;
    // Must come before FillHead, which copies these flags into the head.
    JudgeBalanceFlag = balanceFlag;
    JudgeAmountFlag = amountFlag;
    orders::IN_DAILYDIRECT head;
    std::vector<orders::IN_DAILYSTOCK> stocks = IssueStocks();
    FillHead(head, false, nullptr);
    // FillHead leaves account and combination at 0 for an instruction over several accounts. When
    // just one stock remains, the head names its account after all.
    if (stocks.size() == 1) {
        head.l_fund_id = stocks.front().l_fund_id;
        head.l_basecombi_id = stocks.front().l_basecombi_id;
    }
    orders::OUT_DAILYDIRECT result;
    orders::TIssueOptions options;
    options.ShowConfirm = SecondConfirm;
    options.ShowResult = ResultConfirm;
    options.RiskOption = RiskButtonFocus;
    const int answer = WithButtonHeld(HoldsOkWhileIssuing() ? btnOk : nullptr,
                                      [&] { return orders::IssueInstructions(head, stocks, {}, result, options); });
    // Answers 0 and 1 both go on to the callback and the reset. With another answer the entry
    // stays as it is, so the operator can change it and try again.
    if (answer != 0 && answer != 1)
        return false;
    if (OnInstructionIssued)
        OnInstructionIssued(head, stocks, QStringLiteral("1"), int(stocks.size()) - 1);
    ResetAfterIssue();
    return true;
}

// Heads owns the heads and Batch only points at them, so Heads has to live as long as Batch is
// used. The heads are held by unique_ptr, which keeps those pointers valid while the vector grows.
// A closed or empty tree gives an empty batch and true.
bool TfrmMultiFunds::BuildSplitInstructions(orders::TBatchInstrDirect& Batch,
                                            std::vector<std::unique_ptr<orders::IN_DAILYDIRECT>>& Heads)
{
    if (!KWTreeQry1->Active() || alloc_->Rows().empty())
        return true;
    try {
        for (orders::IN_DAILYSTOCK& s : IssueStocks()) {
            Heads.push_back(std::make_unique<orders::IN_DAILYDIRECT>());
            // The head is filled before the stock is moved into the batch, since FillHead still
            // reads the stock's account, quantity and amount.
            FillHead(*Heads.back(), true, &s);
            orders::TInstrDirect one;
            one.Direct = Heads.back().get();
            one.Stocks.push_back(std::move(s));
            Batch.push_back(std::move(one));
        }
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TfrmMultiFunds::IssueSplit()
{
    orders::TBatchInstrDirect batch;
    std::vector<std::unique_ptr<orders::IN_DAILYDIRECT>> heads;
    if (!BuildSplitInstructions(batch, heads))
        return false;
    orders::TInstrIssueOptions options;
    options.AskConfirm = SecondConfirm;
    options.ShowSuccess = ResultConfirm;
    options.RiskJudgeMode = RiskButtonFocus;
    const int answer = WithButtonHeld(HoldsOkWhileIssuing() ? btnOk : nullptr,
                                      [&] { return orders::DirectInstructionBatch(batch, options, 1); });
    if (answer < 0)
        return false;
    // The batch may succeed in part, so the callback is told only of the instructions whose own
    // result has error code 0.
    if (OnInstructionIssued)
        for (const orders::TInstrDirect& i : batch)
            if (i.Result.ErrCode == 0)
                OnInstructionIssued(*i.Direct, i.Stocks, QStringLiteral("1"), int(i.Stocks.size()) - 1);
    ResetAfterIssue();
    return true;
}

void TfrmMultiFunds::ResetAfterIssue()
{
    edtPrice->clear();
    edtPrice->ResetValidation();
    if (!IsLocked(btnRatioMode))
        edtTargetValue->clear();
    if (!IsLocked(btnLockStockCode)) {
        BcStockCode1->Clear();
        BcStockCode1->ResetValidation();
    }
    edtSummary->clear();
    // A direction that is not locked takes the account tree with it, as the rows were loaded for
    // that direction. A locked one keeps the tree for the next entry.
    if (!IsLocked(btnLockEntrustDir)) {
        alloc_->Close();
        fmEntrustDirection->ResetValidation();
    }
    TrySetFocus(BcStockCode1);
}

// --- the risk trial ---------------------------------------------------------------------------

void TfrmMultiFunds::btnRiskCheckClick()
{
    if (!HasAllocatedRows() && !Calculate())
        return;
    if (RunRiskTrial())
        ShowMessageBox(QStringLiteral("试算风险通过，可以下达指令"));
}

bool TfrmMultiFunds::RunRiskTrial()
{
    const TExpandedWalk walk(*KWTreeQry1);
    return CheckBeforeIssue() && RiskTrial();
}

// Judges the entry as one instruction per unit even when it will go out as a single one, so that a
// hit can be traced to its combination. CheckBeforeIssue has to run first, because the heads built
// here use the date it sets.
bool TfrmMultiFunds::RiskTrial()
{
    orders::TBatchInstrDirect batch;
    std::vector<std::unique_ptr<orders::IN_DAILYDIRECT>> heads;
    if (!BuildSplitInstructions(batch, heads))
        return false;
    QString company;
    GetCompanyNo(company);
    const int me = Me();
    std::vector<std::unique_ptr<orders::IN_RISK>> risks;
    for (const orders::TInstrDirect& i : batch)
        for (const orders::IN_DAILYSTOCK& s : i.Stocks) {
            std::unique_ptr<orders::IN_RISK> r = orders::MakeBatchInstructionRisk(*i.Direct, s);
            r->c_preinstruction_flag = QStringLiteral("0");
            r->l_daily_instruction_no = i.Direct->l_daily_instruction_no;
            r->vc_inter_code = s.vc_inter_code;
            r->c_entrust_direction = s.c_entrust_direction;
            r->l_amount = s.l_amount;
            // Without a price the average is used: an amount of 10050 over 1000 pieces gives
            // 10.05, rounded to two decimals.
            r->en_price = FloatEqual(s.en_price1, 0) ? orders::RoundHalfEven(SafeDivide(s.en_balance, s.l_amount, 0), 2)
                                                     : s.en_price1;
            r->en_balance = s.en_balance;
            r->l_daily_maxamount = 0;
            r->en_interest = s.en_interest;
            r->vc_other_inter_code = s.vc_other_inter_code;
            r->c_risk_influence_flag = s.c_risk_influence_flag;
            r->vc_stockholder_id = QStringLiteral(" ");
            r->l_batch_serial_no = 0;
            r->l_entrust_serial_no = 0;
            r->l_operator_no = me;
            r->l_company_no = company.trimmed().toInt();
            r->l_iswrite = 0;
            r->c_businflag = QStringLiteral("0");
            r->c_busin_class = QStringLiteral("1");
            r->c_risk_type = QStringLiteral("2");
            risks.push_back(std::move(r));
        }
    // The judge takes plain pointers, while the records stay owned by risks, which must outlive
    // the call.
    std::vector<orders::IN_RISK*> records;
    for (const auto& r : risks)
        records.push_back(r.get());
    QStringList hits;
    // The hit window lets the operator choose: a view-only one could never go on to the removal.
    const int answer = orders::JudgeInstructionRisks(records, hits, RiskButtonFocus, 0, InstructionMode ? 2 : 1);
    if (answer == 1)
        return false;
    if (answer != 0) {
        ShowMessageBox(QStringLiteral("调用风控失败!"));
        return false;
    }
    // The removal is offered, not forced. Each hit line starts with the combination number, which
    // UntickCombination reads.
    if (!hits.isEmpty() && ShowYesNoBox(1, QStringLiteral("是否自动剔除触犯禁止类风控的记录?")))
        for (const QString& line : hits)
            UntickCombination(line);
    return true;
}

void TfrmMultiFunds::UntickCombination(const QString& Line)
{
    if (!KWTreeQry1->Active() || alloc_->Rows().empty())
        return;
    const QString combi = Key(Line).trimmed();
    const TMultiFundAlloc::TBulk bulk(*alloc_, false);
    // Every row of the combination: a unit listed under two groups must not go out by the other.
    for (TTreeRowData* r : alloc_->Rows())
        if (!r->IsGroup && QString::number(qint64(alloc_->Value(r, "L_COMBI_ID"))) == combi && alloc_->IsSelected(r))
            alloc_->SetSelected(r, false);
}

}  // namespace instructions
