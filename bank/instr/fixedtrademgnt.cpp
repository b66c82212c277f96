/*
 * Carries one interbank instruction between its stored, unsent and editable forms. The business
 * class picks the detail records to fill, and later steps skip a record that is absent. Data comes
 * in by a key text that leads to a database read, by a deal key, or straight from an unsent batch;
 * all three fill the same account, counterparty, basic and detail records. BuildBatch goes the
 * other way and turns those records into new batch entries, adding a mirrored second entry when
 * the counterparty is of type "2". The instruction number, modify index, date and history flag are
 * shared state, so they must be set before the queries that bind them, and a load must come before
 * a build that changes an existing instruction.
 */
#include "bank/instr/fixedtrademgnt.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QSet>

#include <cmath>

namespace bank {

using instructions::IN_DAILYBOND;
using instructions::IN_DAILYSTOCK;
using instructions::IN_DIRECT;
using instructions::IN_TREATYHGDETAIL;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;

namespace {

// An instruction's key as a line statement binds it.
TSqlBinds LineBinds(int Date, int DailyNo, int ModifyIndex)
{
    // The names have to match the :day, :no and :modify placeholders in the statements of this
    // file; a renamed placeholder needs the same change here.
    return {{QStringLiteral("day"), Date}, {QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}};
}

// A number the user or a record gave as text: anything else is refused as the conversion
// refuses it.
int StrictInt(const QString& text)
{
    // Blanks around the number are accepted, but an empty text, "1.5" or a value beyond the int
    // range throws. Callers with an optional field therefore test for empty first, as
    // BuildInstruction does for the operator.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
    return v;
}

// The same where a non-number stands for 0.
int IntOrZero(const QString& text)
{
    // The whole text must be a number: "12a" gives 0, not 12. Amounts in the underlying and
    // collateral lines are read back through here, so they have to be whole numbers within the int
    // range.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int NoComma(const QString& text)
{
    return int(StrToIntNoComma(text));
}

int NextSequence(const QString& sql)
{
    // Every call uses up a number of the sequence, whether or not the instruction or deal is saved
    // afterwards. An empty result reads as 0.
    QVariant v;
    SelectSqlValue(sql, 20, v);
    return v.toInt();
}

QString LoginOperator()
{
    QString no;
    GetOperatorNo(no);
    return no;
}

QString Item(const QString& line, int index)
{
    // Items count from 0. In an underlying line "12|3|45|1|X|500" item 0 is the fund 12, item 2
    // the combination 45 and item 5 the amount 500.
    return GetDelimitedItem(line, index, QLatin1Char('|'));
}

const RTradeRival* CachedRival(int RivalNo)
{
    // Gives null when the store is not there, when RivalNo is 0 or negative, or when the lookup
    // finds nothing, so callers test the result. The record belongs to the store and is not to be
    // deleted.
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    return rivals.get() && RivalNo > 0 ? rivals->GetRival(RivalNo) : nullptr;
}

int FundOfCombi(int CombiId)
{
    // 0 stands for an unknown combination or a missing store. ApplyMirror passes the result on as
    // the fund of the mirrored entry without a further test.
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis.get() ? combis->GetCombi(CombiId) : nullptr;
    return c ? c->FundId : 0;
}

int AssetOfCombi(int CombiId)
{
    // The 0 for an unknown combination agrees with the nvl(..., 0) of the line queries, so lines
    // built from an unsent batch and lines read from the database carry the same asset item in
    // that case.
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis.get() ? combis->GetCombi(CombiId) : nullptr;
    return c ? c->AssetId : 0;
}

void MarketTimes(int& begin, int& end)
{
    begin = end = 0;
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    const RMarketinfo* m = markets.get() ? markets->GetMarket(QStringLiteral("5")) : nullptr;
    if (!m)
        return;
    begin = m->Sessions[0];
    // Sessions holds pairs of begin and end, so the odd places are ends, and the last non-zero one
    // closes the day. With {930, 1130, 1300, 1500, 0, 0} the result is 930 to 1500. Both times
    // stay 0 when market "5" is not cached.
    for (int i = 1; i < 6; i += 2)
        if (m->Sessions[i] != 0)
            end = m->Sessions[i];
}

// A line holding A gets B, any other A.
QString Swap(const QString& value, const char* a, const char* b)
{
    // An empty or unexpected value also turns into A, so a caller has to pick the pair that fits
    // the value first. Swapping "c" with the pair "3" and "4" would give "3".
    return value == QLatin1String(a) ? QString::fromLatin1(b) : QString::fromLatin1(a);
}

// The whole number nearest, halves to even, as the unsent batch entries are read back.
int RoundEven(double v)
{
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(v));
}

QString AmountText(double v)
{
    // The 'g' format drops the decimal point of a whole number, so 500000.0 becomes "500000",
    // which the integer readers of the line builders accept. From 1e15 upwards it would switch to
    // an exponent.
    return QString::number(v, 'g', 15);
}

}  // namespace

// The class code decides which detail records exist for the life of the object. Class "f" gets two
// of them, BuyOut for its instruction and Bond for a deal on it. A code outside these lists gets
// none, and the load and build branches test the pointer as well as the class for that reason.
TFixedTradeMgnt::TFixedTradeMgnt(const QString& Class, const QString& Direction)
    : BusinClass(Class), EntrustDirection(Direction)
{
    if (IsClass("2KSg")) {
        Bond = std::make_unique<RBondDetail>();
        Repo = std::make_unique<RMortagageRepoInfo>();
    } else if (IsClass("Of")) {
        BuyOut = std::make_unique<RBuyOutRepoInfo>();
        if (BusinClass == QLatin1String("f"))
            Bond = std::make_unique<RBondDetail>();
    } else if (BusinClass == QLatin1String("D")) {
        Primary = std::make_unique<RPrimaryMarketDetail>();
    }
}

TFixedTradeMgnt::~TFixedTradeMgnt() = default;

bool TFixedTradeMgnt::IsClass(const char* Codes) const
{
    // The length test is needed because contains works on substrings: an empty class would be
    // found in every list, and a two-letter "2K" would be found in "2Kg".
    return BusinClass.size() == 1 && QString::fromLatin1(Codes).contains(BusinClass);
}

// ----- keys -----

void TFixedTradeMgnt::InitFromKeyText(const QString& KeyText)
{
    // The eight items are mode, daily number, modify index, modify reason, history flag, stock
    // serial, batch serial and date, in the order DirectKeyText writes them. Empty items count, so
    // a blank reason still leaves eight, while a reason holding "|" would make nine and be
    // refused.
    const QStringList items = KeyText.split(QLatin1Char('|'));
    if (items.size() != 8)
        throw KwError(QStringLiteral("指令数据初始化失败，数据不正确"));
    Mode = items[0];
    DailyNo = StrictInt(items[1]);
    ModifyIndex = StrictInt(items[2]);
    ModifyReason = items[3];
    IsHistory = items[4] == QLatin1String("1");
    StockSerialNo = StrictInt(items[5]);
    BatchSerialNo = StrictInt(items[6]);
    KeyDate = StrictInt(items[7]);
    // The read comes last because it binds the number, modify index and date set above, picks
    // current or history tables by IsHistory, and uses the stock and batch serials to find the
    // line and the paired instruction.
    LoadFromDatabase();
}

QString TFixedTradeMgnt::DirectKeyText(const QString& Mode, const TInstrDirect& Entry)
{
    // The head must exist, as it is used untested. The key date is the head's begin date, and a
    // begin date before the current business date sends the later read to the history tables.
    // Without stock lines the serial falls back to "1".
    const IN_DIRECT& h = *Entry.Head;
    const bool history = h.l_begin_date < GetBusinessDate();
    const QString stockSerial = Entry.Stocks.empty() ? QStringLiteral("1")
                                                     : QString::number(Entry.Stocks.front()->l_stock_serial_no);
    return QStringList{Mode,
                       QString::number(h.l_daily_instruction_no),
                       QString::number(h.l_index_daily_modify),
                       QString(),
                       history ? QStringLiteral("1") : QStringLiteral("0"),
                       stockSerial,
                       QString::number(h.l_batch_serial_no),
                       QString::number(h.l_begin_date)}
        .join(QLatin1Char('|'));
}

void TFixedTradeMgnt::InitFromDirect(const TBatchInstrDirect& Batch)
{
    // Only the key of the first entry is used; the records are then read afresh from the database.
    // LoadFromDirect is the way to take over the figures of the entries themselves.
    if (Batch.empty() || !Batch.front().Head)
        throw KwError(QStringLiteral("指令数据初始化失败，数据不正确"));
    InitFromKeyText(DirectKeyText(Mode, Batch.front()));
}

// ----- deals -----

void TFixedTradeMgnt::InitFromDeal(const QString& DealKeyText, const QString& NewMode)
{
    Mode = NewMode;
    // Modes 3 and 4 ask for side "1" and mode 12 for side "2". Any other mode passes an empty
    // side, which goes together with the DirectMode that LoadFromDeal sets.
    const QString side = IsCodeInList(Mode, QStringLiteral("3,4")) ? QStringLiteral("1")
                         : Mode == QLatin1String("12")             ? QStringLiteral("2")
                                                                   : QString();
    // For other classes, such as "O" and "D", only Mode has changed at this point and the key text
    // is not even looked at.
    if (!IsClass("2SKgf"))
        return;
    // Seven items: the date, the stock serial, four texts handed on unchanged, and a last one
    // where "1" asks for history.
    const QStringList items = DealKeyText.split(QLatin1Char('|'));
    if (items.size() != 7)
        throw KwError(QStringLiteral("指令数据初始化失败，数据不正确"));
    LoadFromDeal(items, side);
}

void TFixedTradeMgnt::LoadFromDeal(const QStringList& Items, const QString& Side)
{
    // The new manager replaces one kept from an earlier load and stays in the object, so the deal
    // can be consulted after its fields have been copied.
    DealMgnt = std::make_unique<BondDealMgnt>();
    DealMgnt->DirectMode = !IsCodeInList(Mode, QStringLiteral("3,4,12"));
    const int date = NoComma(Items[0]), stockSerial = NoComma(Items[1]);
    // A deal that cannot be loaded ends the method without an error here. The records keep what
    // they held before, so an earlier load would still show.
    if (!DealMgnt->LoadDeal(date, stockSerial, Items[2], Items[3], Items[4], Items[5], Items[6] == QLatin1String("1"), Side))
        return;
    // The deal also supplies the instruction's key and class. BusinClass can therefore change
    // here, while the detail records the constructor made stay as they are.
    const RBondDeal& d = DealMgnt->Deal;
    EntrustDirection = d.EntrustDirection;
    BeginDate = d.BeginDate;
    DailyNo = d.DailyInstructionNo;
    ModifyIndex = d.DailyModifyIndex;
    IsHistory = DealMgnt->FromHistory;
    DealExecuteStatus = d.DealExecuteStatus;
    DispenseStatus = QStringLiteral("2");
    // The conversion to int cuts off a fraction; TodayDealBalance keeps the full value.
    TodayDealAmount = int(d.Amount);
    TodayDealBalance = d.FullAmount;
    DirectOperator = d.DirectOperator;
    OperatorNo = d.InstrOperator;
    BusinClass = d.BusinClass;
    DirectInsteadOperator = d.DirectInsteadOperator;
    InstrDate = d.TradeDate;
    DailyNoCell = d.DailyInstructionNo;
    Account.FundId = QString::number(d.FundId);
    Account.CombiId = QString::number(d.CombiId);
    Account.OperatorNo = d.InstrOperator;
    Rival.RivalNo = QString::number(d.TradeRivalNo);
    Rival.RivalTraderName = d.RivalTraderName;
    Rival.RivalAccountNo = d.RivalAccountNo;
    Rival.DealExecuteStatus = d.DealExecuteStatus;
    Rival.PairDirectOperator = d.PairedOperator;
    Basic.SerialNo = d.SerialNo;
    Basic.DealNo = d.DealNo;
    Basic.BeginDate = d.BeginDate;
    Basic.EndDate = d.EndDate;
    Basic.DirectOperator = d.DirectOperator;
    Basic.BusinClass = d.BusinClass;
    Basic.InvestType = d.InvestType;
    Basic.InstructionLevel = d.InstructionLevel;
    Basic.TradeType = d.TradeType;
    Basic.DealExecuteStatus = d.DealExecuteStatus;
    // These statuses are not read from the deal but fixed, here and for the DispenseStatus above.
    // LoadFromDatabase tests for the same dispense status "2" before it opens a line for deal
    // entry.
    Basic.InstructionStatus = Basic.ApproveStatus = QStringLiteral("1");
    Basic.DispenseStatus = QStringLiteral("2");
    Basic.MarketNo = QStringLiteral("5");
    // Deal figures go into Bond whatever the class is, so the record is made here if the
    // constructor did not.
    if (!Bond)
        Bond = std::make_unique<RBondDetail>();
    RBondDetail& b = *Bond;
    b.InterCode = d.InterCode;
    // Deal amounts count units of 100 yuan face, the record holds yuan: an amount of 5000 becomes
    // a face balance of 500000. BuildStockLines divides by 100 again on the way out.
    b.FaceBalance = d.Amount * 100;
    b.InstrFaceBalance = d.InstrAmount * 100;
    b.DealtFaceBalance = d.DealtAmount * 100;
    b.NetPrice = d.NetPrice;
    b.ProfitRatio = d.Yield;
    b.FullPrice = d.FullPrice;
    b.SettleType = d.SettleType;
    b.Interest = d.BondInterest;
    b.EntrustDirection = d.EntrustDirection;
    b.SettleSpeed = QString::number(d.SettleSpeed);
    b.SettleDate = d.SettleDate;
    // Taken as a difference, not as interest times amount, so that net and interest together agree
    // with the settlement balance. A full balance of 1012000 and a net balance of 1000000 leave
    // 12000 of interest.
    b.InterestBalance = d.FullBalance - d.NetBalance;
    b.NetBalance = d.NetBalance;
    b.SettleBalance = d.FullBalance;
    b.FundId = d.FundId;
    b.BeginDate = d.BeginDate;
    b.EndDate = d.EndDate;
    b.TradeRivalNo = d.TradeRivalNo;
    b.DealExecuteStatus = d.DealExecuteStatus;
    b.ClearType = d.ClearType;
    Other.Remark = d.Remark;
    Other.InstrRemark = d.Summary;
    Other.TradeFee = d.FeeJg;
    Other.SettleFee = d.FeeJs2;
    Other.AgencyFee = d.FeeJsdl;
    Other.TransferFee = d.FeeGh;
}

// ----- unsent batch entries -----

void FillUnderlyingLines(const std::vector<IN_DAILYSTOCK*>& Stocks, QStringList& List)
{
    // Both legs of a repo name the same fund, combination, bond and investment type. Just the
    // first line of such a key is kept and amounts are not added up, so a first and a second leg
    // of 500 each give one line of 500.
    List.clear();
    QSet<QString> seen;
    for (const IN_DAILYSTOCK* s : Stocks) {
        const QString key = QStringList{QString::number(s->l_fund_id), QString::number(s->l_basecombi_id), s->vc_inter_code,
                                        s->c_invest_type}
                                .join(QLatin1Char('|'));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        List << QStringList{QString::number(s->l_fund_id),
                            QString::number(AssetOfCombi(s->l_basecombi_id)),
                            QString::number(s->l_basecombi_id),
                            s->c_invest_type,
                            s->vc_inter_code,
                            AmountText(s->l_amount)}
                    .join(QLatin1Char('|'));
    }
}

void FillCollateralLines(const std::vector<IN_DAILYBOND*>& Bonds, QStringList& List)
{
    // Here nothing is merged: one line for each bond, in the order given. The order of the items
    // is the one QueryCollateralLines selects and BuyOutStockLines picks apart by position.
    List.clear();
    for (const IN_DAILYBOND* b : Bonds)
        List << QStringList{b->c_mortagage_side,
                            b->c_bail_type,
                            QString::number(b->l_fund_id),
                            QString::number(AssetOfCombi(b->l_basecombi_id)),
                            QString::number(b->l_basecombi_id),
                            b->c_invest_type,
                            b->vc_inter_code,
                            AmountText(b->l_mortagage_amount)}
                    .join(QLatin1Char('|'));
}

bool HasOtherFundLine(const QStringList& List, const QString& Fund)
{
    // The funds are compared as text, so both sides need the plain number form, without leading
    // zeros or separators. An empty list has no other fund.
    for (const QString& line : List)
        if (Item(line, 0) != Fund)
            return true;
    return false;
}

void TFixedTradeMgnt::LoadFromDirect(const TBatchInstrDirect& Batch)
{
    // The first entry is the instruction itself. From a later one only the issuer, daily number
    // and source number are taken, as the pair's data. The order matters, because LoadFirstDirect
    // clears the paired number before the second entry can set it. An empty batch changes nothing.
    try {
        for (std::size_t i = 0; i < Batch.size(); ++i) {
            const TInstrDirect& e = Batch[i];
            if (!e.Head)
                throw KwError(QStringLiteral("没有指令数据"));
            if (i > 0) {
                Rival.PairDirectOperator = QString::number(e.Head->l_direct_operator);
                PairedDailyNo = e.Head->l_daily_instruction_no;
                PairedSourceNo = e.Head->vc_source_no;
                continue;
            }
            LoadFirstDirect(e);
        }
    } catch (const std::exception& ex) {
        // A failure from either entry reaches the caller as one KwError with the same opening
        // words; fields copied before it stay changed.
        throw KwError(QStringLiteral("指令数据初始化失败：") + QString::fromUtf8(ex.what()));
    }
}

void TFixedTradeMgnt::LoadFirstDirect(const TInstrDirect& e)
{
    const IN_DIRECT& h = *e.Head;
    if (e.Stocks.empty())
        throw KwError(QStringLiteral("指令没有证券明细"));
    const IN_DAILYSTOCK& line0 = *e.Stocks.front();
    // Clears what an earlier load may have left behind. An unsent entry is never history, and the
    // paired number stays 0 unless LoadFromDirect finds a second entry.
    PairedDailyNo = 0;
    BatchSerialNo = 0;
    ModifyReason.clear();
    IsHistory = false;
    DailyNoCell = 0;
    Account.FundId = QString::number(h.l_fund_id);
    Account.CombiId = QString::number(h.l_basecombi_id);
    Account.OperatorNo = QString::number(h.l_operator_no);
    Rival.RivalNo = QString::number(h.l_trade_rival_no);
    Rival.RivalTraderName = line0.vc_rivaltrader_name;
    Rival.RivalAccountNo = QString::number(line0.l_rivalaccount_no);
    Rival.DealExecuteStatus = QStringLiteral("1");
    Basic.SerialNo = 0;
    Basic.DealNo.clear();
    Basic.BeginDate = h.l_begin_date;
    Basic.EndDate = h.l_end_date;
    Basic.DirectOperator = QString::number(h.l_direct_operator);
    Basic.BusinClass = h.c_busin_class;
    Basic.InstructionStatus.clear();
    Basic.ApproveStatus.clear();
    Basic.DispenseStatus.clear();
    Basic.DealExecuteStatus.clear();
    Basic.TradeType = line0.c_trade_type;
    Basic.MarketNo = QStringLiteral("5");
    Basic.PurposeType = h.c_purpose_type;
    Basic.RequireOrigin = h.c_require_origin;
    Basic.InstructionLevel = h.c_instruction_level;
    InstrDate = h.l_begin_date;
    Other.Remark = h.vc_summary;
    Other.TradeFee = Other.SettleFee = Other.AgencyFee = Other.TransferFee = 0;

    if (IsRepoLine() && Repo) {
        RMortagageRepoInfo& r = *Repo;
        r.InterCode = line0.vc_inter_code;
        r.RepoBalance = line0.en_balance;
        r.EntrustDirection = line0.c_entrust_direction;
        r.RepoRate = line0.en_price1;
        r.RepoDays = h.l_hg_days;
        r.SettleSpeed = h.l_settle_speed;
        r.FirstSettleType = h.c_first_settle_type;
        r.FirstSettleDate = h.l_first_settle_date;
        r.SecondSettleType = h.c_second_settle_type;
        r.SecondSettleDate = h.l_second_settle_date;
        r.DealExecuteStatus = QStringLiteral("1");
        // The record shows no instruction number for an unsent entry, while DailyNo and
        // ModifyIndex at the end of this method still take the values of the head.
        r.DailyInstructionNo = r.IndexDailyModify = 0;
        for (const IN_DAILYBOND* b : e.Bonds)
            r.MortgageBonds << MakeMortgageBondLine(b->l_fund_id, b->l_basecombi_id, b->c_invest_type, b->vc_inter_code,
                                                    b->en_ratio, b->l_mortagage_amount, QStringLiteral("1"));
    } else if (IsClass("2Kg") && Bond) {
        RBondDetail& d = *Bond;
        d.InterCode = line0.vc_inter_code;
        d.NetPrice = line0.en_price1;
        d.ProfitRatio = line0.en_profit_ratio;
        d.Interest = line0.en_interest;
        d.EntrustDirection = line0.c_entrust_direction;
        d.ClearType = line0.c_clear_type;
        // Prices are per 100 face and the amount counts units of 100, so amount times price is
        // yuan. With 5000 units, a net price of 99 and interest of 1.2, the face is 500000, the
        // full price 100.2, the net balance 495000, the interest 6000 and the settlement balance
        // 501000.
        d.FaceBalance = line0.l_amount * 100;
        d.FullPrice = d.NetPrice + d.Interest;
        d.InterestBalance = d.Interest * line0.l_amount;
        d.NetBalance = d.NetPrice * line0.l_amount;
        d.SettleBalance = d.NetBalance + d.InterestBalance;
        d.SettleType = h.c_first_settle_type;
        d.SettleDate = h.l_first_settle_date;
        d.FundId = h.l_fund_id;
        d.SettleSpeed = QString::number(h.l_settle_speed);
        d.DealExecuteStatus = QStringLiteral("1");
    } else if (BusinClass == QLatin1String("O") && BuyOut) {
        if (e.Stocks.size() < 3)
            throw KwError(QStringLiteral("买断式回购指令的明细不完整"));
        RBuyOutRepoInfo& b = *BuyOut;
        const IN_DAILYSTOCK& first = *e.Stocks[1];
        const IN_DAILYSTOCK& second = *e.Stocks[2];
        b.RepoCode = line0.vc_inter_code;
        b.RepoDirection = line0.c_entrust_direction;
        b.RepoRate = line0.en_price1;
        b.InterCode = first.vc_inter_code;
        // Just the displayed amount is rounded; the balances below are worked out from the amount
        // as the line holds it.
        b.Amount = RoundEven(first.l_amount);
        b.RepoDays = h.l_hg_days;
        b.SettleSpeed = h.l_settle_speed;
        b.FirstSettleType = h.c_first_settle_type;
        b.FirstSettleDate = h.l_first_settle_date;
        b.SecondSettleType = h.c_second_settle_type;
        b.SecondSettleDate = h.l_second_settle_date;
        b.FirstNetPrice = first.en_price1;
        b.FirstProfitRatio = first.en_profit_ratio;
        b.FirstInterest = first.en_interest;
        b.FirstFullPrice = b.FirstNetPrice + b.FirstInterest;
        b.FirstInterestBalance = b.FirstInterest * first.l_amount;
        b.FirstSettleBalance = b.FirstFullPrice * first.l_amount;
        b.SecondNetPrice = second.en_price1;
        b.SecondProfitRatio = second.en_profit_ratio;
        b.SecondInterest = second.en_interest;
        b.SecondFullPrice = b.SecondNetPrice + b.SecondInterest;
        b.SecondInterestBalance = b.SecondInterest * second.l_amount;
        b.SecondSettleBalance = b.SecondFullPrice * second.l_amount;
        b.DealExecuteStatus = QStringLiteral("1");
        b.DailyInstructionNo = b.IndexDailyModify = 0;
        b.FromDatabase = false;
        // The repo line, with direction "5" or "6", is left out, as it would otherwise be listed
        // as an underlying bond. The two legs of a bond then fall together in FillUnderlyingLines.
        std::vector<IN_DAILYSTOCK*> legs;
        for (IN_DAILYSTOCK* s : e.Stocks)
            if (!IsCodeInList(s->c_entrust_direction, QStringLiteral("5,6")))
                legs.push_back(s);
        FillUnderlyingLines(legs, b.UnderlyingBonds);
        FillCollateralLines(e.Bonds, b.Collaterals);
    } else if (BusinClass == QLatin1String("f") && BuyOut) {
        if (!e.TreatyHG)
            throw KwError(QStringLiteral("协议回购指令没有协议明细"));
        RBuyOutRepoInfo& b = *BuyOut;
        // The last line is a second leg in both layouts of AgreedRepoStockLines: the partner of
        // the last bond, or the joint line when other funds take part.
        const IN_DAILYSTOCK& last = *e.Stocks.back();
        b.InterCode = line0.vc_inter_code;
        b.Amount = RoundEven(line0.l_amount);
        b.RepoDays = e.TreatyHG->l_hg_days;
        b.RepoRate = e.TreatyHG->en_hg_ratio;
        // The detail record codes the direction as "1" or "2", the editable record as "5" or "6".
        // AgreedRepoStockLines turns it back the same way, "5" to "1" and "6" to "2".
        b.RepoDirection = e.TreatyHG->c_entrust_direction == QLatin1String("1") ? QStringLiteral("5") : QStringLiteral("6");
        b.SettleSpeed = h.l_settle_speed;
        b.FirstNetPrice = line0.en_price1;
        b.FirstProfitRatio = line0.en_profit_ratio;
        b.FirstInterest = line0.en_interest;
        b.FirstFullPrice = b.FirstNetPrice + b.FirstInterest;
        b.FirstInterestBalance = b.FirstInterest * line0.l_amount;
        b.FirstSettleBalance = b.FirstFullPrice * line0.l_amount;
        b.FirstSettleType = line0.c_first_settle_type;
        b.FirstClearType = line0.c_clear_type;
        b.FirstSettleSpeed = line0.l_settle_speed;
        b.FirstSettleDate = line0.l_first_settle_date;
        b.SecondNetPrice = last.en_price1;
        b.SecondProfitRatio = last.en_profit_ratio;
        b.SecondInterest = last.en_interest;
        b.SecondFullPrice = b.SecondNetPrice + b.SecondInterest;
        b.SecondInterestBalance = b.SecondInterest * last.l_amount;
        b.SecondSettleBalance = b.SecondFullPrice * last.l_amount;
        b.SecondSettleType = last.c_first_settle_type;
        b.SecondClearType = last.c_clear_type;
        b.SecondSettleSpeed = last.l_settle_speed;
        b.SecondSettleDate = last.l_first_settle_date;
        b.BeginDate = h.l_begin_date;
        b.EndDate = h.l_end_date;
        b.DealExecuteStatus = QStringLiteral("1");
        FillUnderlyingLines(e.Stocks, b.UnderlyingBonds);
        // One line of a fund other than the instruction's own is enough to set the flag. It is
        // worked out from the lines and not from a stored mark, and it later decides how many
        // stock lines BuildInstruction creates.
        CrossFund = HasOtherFundLine(b.UnderlyingBonds, QString::number(h.l_fund_id));
        if (CrossFund && !b.UnderlyingBonds.isEmpty())
            b.UnderlyingBonds.removeLast();
    } else if (BusinClass == QLatin1String("D") && Primary) {
        RPrimaryMarketDetail& p = *Primary;
        p.InterCode = line0.vc_inter_code;
        p.Balance = line0.en_balance;
        p.EntrustDirection = line0.c_entrust_direction;
        p.FullPrice = line0.en_price1;
        p.SettleDate = line0.l_first_settle_date;
        p.FaceAmount = RoundEven(line0.l_amount);
        p.SettleType = h.c_first_settle_type;
        // The sign of the stored fee carries its type: 0 is "3", a positive fee "1", a negative
        // one "2", and the record keeps the size without the sign. A stored -250 becomes type "2"
        // with a fee of 250; BuildStockLines restores the minus.
        p.FeeType = line0.en_fee == 0 ? QStringLiteral("3") : line0.en_fee > 0 ? QStringLiteral("1") : QStringLiteral("2");
        p.Fee = std::fabs(line0.en_fee);
        // The unit fee below divides by this amount. The test comes after the rounding, so a line
        // amount of 0.4 is refused too. A fee of 250 on an amount of 1000 gives a ratio of 0.25.
        if (p.FaceAmount == 0)
            throw KwError(QStringLiteral("承分销数量为0，不能计算单位费用"));
        p.FeeRatio = p.Fee / double(p.FaceAmount);
    }
    // A DailyNo of 0 makes BuildInstruction treat the records as a new instruction; any other
    // number makes it a change of an existing one.
    DailyNo = h.l_daily_instruction_no;
    ModifyIndex = h.l_index_daily_modify;
    BatchSerialNo = h.l_batch_serial_no;
    SourceNo = h.vc_source_no;
    StockSerialNo = line0.l_stock_serial_no;
}

// ----- the database -----

struct TFixedTradeMgnt::TLineFields {
    // Holds a reference to the data set, not a copy of a row: each read gives the row the cursor
    // stands on at that moment, so moving the data set changes what all readers return.
    TKwDataSet& q;
    QString text(const char* Name) const { return q.FieldByName(QString::fromLatin1(Name)).AsString().trimmed(); }
    int integer(const char* Name) const { return int(q.FieldByName(QString::fromLatin1(Name)).AsInteger()); }
    double real(const char* Name) const { return q.FieldByName(QString::fromLatin1(Name)).AsFloat(); }
};

void TFixedTradeMgnt::LoadFromDatabase()
{
    // The prefix is joined to the bare table names, giving for example "thisinstruction" for
    // history and "tinstruction" for current data.
    const QString h = IsHistory ? QStringLiteral("this") : QStringLiteral("t");
    const QString savedMode = Mode;
    // The two placeholders are filled in turn: the prefix replaces every %1, then the extra deal
    // condition replaces %2. That condition has to fill its own %1 first, since the prefix step is
    // over by then. Left amounts subtract today's and the total dealt amount, so 1000 with 200 and
    // 300 dealt leaves 500.
    try {
        // Left amounts and balances; the modify date of a first version is its direct date.
        const QString sql =
            QStringLiteral(
                "select a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, a.l_fund_id, a.l_basecombi_id, "
                "a.l_fund_id l_fund_id_instr, a.l_basecombi_id l_basecombi_id_instr, a.c_busin_class, "
                "a.c_instruction_status, a.c_approve_status, a.c_dispense_status, a.c_deal_execute_status, "
                "a.l_direct_operator, a.l_operator_no, a.l_limit_operator, a.l_direct_instead_operator, "
                "a.l_begin_date l_instr_begin_date, a.l_end_date l_instr_end_date, a.l_direct_date, "
                "decode(a.l_index_daily_modify, 1, a.l_direct_date, a.l_modify_date) l_modify_date, a.vc_summary, "
                "a.vc_source_no, a.l_trade_rival_no, a.l_hg_days, a.l_settle_speed, a.c_first_settle_type, "
                "a.c_second_settle_type, a.l_second_settle_date, a.c_instruction_level, a.c_purpose_type, "
                "a.c_require_origin, a.c_price_control_type, a.l_batch_serial_no, a.en_target_value, "
                "b.l_stock_serial_no, b.vc_inter_code, b.c_entrust_direction, b.c_invest_type, b.l_amount, "
                "b.en_price1, b.en_balance, b.en_profit_ratio, b.en_interest, b.l_date l_begin_date, "
                "b.l_end_date, b.l_first_settle_date, b.c_clear_type, b.c_trade_type, b.vc_rivaltrader_name, "
                "b.l_rivalaccount_no, b.en_fee, b.en_fee_stock, b.l_today_deal_amount, b.en_today_deal_balance, "
                "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount l_left_amount, "
                "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance en_left_balance, "
                "nvl(r.l_serial_no, 0) l_serial_no, nvl(r.vc_deal_no, '') vc_deal_no, nvl(r.l_date, 0) l_deal_date "
                "from %1instruction a join %1instructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no "
                "and b.l_index_daily_modify = a.l_index_daily_modify "
                "left join %1bankrealdeal r on r.l_daily_instruction_no = a.l_daily_instruction_no "
                "and r.l_index_daily_modify = a.l_index_daily_modify and r.l_stock_serial_no = b.l_stock_serial_no "
                "and r.c_cancel_flag = '0' and r.l_date >= a.l_begin_date and r.l_date <= a.l_end_date%2 "
                "where a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and a.l_date = :day "
                // a line's newest deal first: the row read is the deal a dealt line shows
                "order by b.l_stock_serial_no, r.l_serial_no desc")
                .arg(h)
                // An agreed repo keeps at most one deal a line; every other class joins all its valid deals.
                .arg(BusinClass == QLatin1String("f")
                         ? QStringLiteral(" and r.l_serial_no = (select max(x.l_serial_no) from %1bankrealdeal x where "
                                          "x.l_daily_instruction_no = a.l_daily_instruction_no and "
                                          "x.l_index_daily_modify = a.l_index_daily_modify and x.l_stock_serial_no = "
                                          "b.l_stock_serial_no and x.c_cancel_flag = '0' and x.l_date >= a.l_begin_date "
                                          "and x.l_date <= a.l_end_date)")
                               .arg(h)
                         : QString());
        const QString tag = IsRepoLine()                       ? QStringLiteral("质押式回购指令明细:")
                            : BusinClass == QLatin1String("D") ? QStringLiteral("债券承分销指令明细:")
                            : BusinClass == QLatin1String("O") ? QStringLiteral("买断式回购指令明细:")
                            : BusinClass == QLatin1String("f") ? QStringLiteral("协议回购指令明细:")
                                                               : QStringLiteral("现券买卖指令明细:");
        WriteDebugLog(tag + sql);
        // A data set of its own is needed here. The nested reads of underlying and collateral
        // lines run on the shared query, and the leg loop of FillBuyOutFromLines still has to walk
        // these rows afterwards.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetQueryHis(IsHistory);
        SetBoundSql(q, sql, LineBinds(KeyDate, DailyNo, ModifyIndex));
        q.Open();
        q.First();
        const TLineFields f{q};
        const auto text = [&f](const char* name) { return f.text(name); };
        const auto integer = [&f](const char* name) { return f.integer(name); };
        const auto real = [&f](const char* name) { return f.real(name); };
        // For class "f" the statement keeps at most one deal a line, so one row is one line, and a
        // single step goes from the first line to the second when the key names that one.
        if (BusinClass == QLatin1String("f") && !q.Eof() && integer("l_stock_serial_no") != StockSerialNo)
            q.Next();
        // The terms of a buy-out repo stand on its own line, with direction "5" or "6", so the
        // cursor is moved there first. If there is no such line, nothing counts as found and no
        // record is filled.
        if (BusinClass == QLatin1String("O"))
            while (!q.Eof() && !IsCodeInList(text("c_entrust_direction"), QStringLiteral("5,6")))
                q.Next();
        // A missing instruction is not an error: the records keep their values, and only the
        // paired number is reset below.
        const bool found = !q.Eof();
        if (found) {
            DealExecuteStatus = text("c_deal_execute_status");
            DispenseStatus = text("c_dispense_status");
            TodayDealAmount = integer("l_today_deal_amount");
            TodayDealBalance = real("en_today_deal_balance");
            DraftFlag = text("c_instruction_status") == QLatin1String("9") ? QStringLiteral("1") : QStringLiteral("0");
            SourceNo = text("vc_source_no");
            DirectOperator = text("l_direct_operator");
            OperatorNo = text("l_operator_no");
            Balance = real("en_balance");
            SettleSpeed = integer("l_settle_speed");
            // These two dates are those of the stock line. The dates of the instruction itself go
            // to Basic further down, from the columns renamed l_instr_begin_date and
            // l_instr_end_date.
            BeginDate = integer("l_begin_date");
            EndDate = integer("l_end_date");
            EntrustDirection = text("c_entrust_direction");
            InstrDate = integer("l_date");
            ModifyDate = integer("l_modify_date");
            DirectDate = integer("l_direct_date");
            DirectInsteadOperator = text("l_direct_instead_operator");

            // Opens the line for deal entry when all of this holds: a caller kind is set, the
            // class is not "g", the data is current, the logged-in user is the instruction's
            // operator, it is dispensed but not in deal status "3", and the line starts on the
            // instruction's own date. Mode "3" then applies until the records are filled.
            if (!CallerKind.isEmpty() && BusinClass != QLatin1String("g") && !IsHistory && LoginOperator() == OperatorNo &&
                DispenseStatus == QLatin1String("2") && DealExecuteStatus != QLatin1String("3") && BeginDate == InstrDate &&
                BondModeKind(Mode) == 3)
                Mode = QStringLiteral("3");
            // Taken after the switch above, so it covers both a mode just changed and one that was
            // "3" from the start. From here on it chooses left amounts over full amounts and new
            // deal numbers over stored ones.
            const bool deal = Mode == QLatin1String("3");

            DailyNoCell = integer("l_daily_instruction_no");
            const bool instrAccount = IsClass("0f");
            Account.FundId = text(instrAccount ? "l_fund_id_instr" : "l_fund_id");
            Account.CombiId = text(instrAccount ? "l_basecombi_id_instr" : "l_basecombi_id");
            Account.OperatorNo = text(deal ? "l_operator_no" : "l_limit_operator");
            Rival.RivalNo = text("l_trade_rival_no");
            Rival.RivalTraderName = text("vc_rivaltrader_name");
            Rival.RivalAccountNo = text("l_rivalaccount_no");
            Rival.DealExecuteStatus = text("c_deal_execute_status");
            if (deal) {
                // A deal entry gets two fresh numbers, and both statements draw on the same
                // sequence, as the database ignores the case of its name. Serial number and deal
                // number therefore differ, and both are spent even if the deal is given up.
                Basic.SerialNo = NextSequence(QStringLiteral(" select seqrealdealno.nextval from dual"));
                QVariant no;
                SelectSqlValue(QStringLiteral("select SeqRealDealNo.Nextval Deal_No from dual"), 20, no);
                Basic.DealNo = no.toString();
            } else {
                // Without a valid deal on the line the statement supplies serial number 0 and an
                // empty deal number.
                Basic.SerialNo = integer("l_serial_no");
                Basic.DealNo = text("vc_deal_no");
            }
            Basic.BeginDate = integer("l_instr_begin_date");
            Basic.EndDate = integer("l_instr_end_date");
            Basic.DirectOperator = text("l_direct_operator");
            Basic.BusinClass = text("c_busin_class");
            Basic.InstructionStatus = text("c_instruction_status");
            Basic.ApproveStatus = text("c_approve_status");
            Basic.DispenseStatus = text("c_dispense_status");
            Basic.TradeType = text("c_trade_type");
            Basic.MarketNo = QStringLiteral("5");
            Basic.DealExecuteStatus = text("c_deal_execute_status");
            Basic.InvestType = text("c_invest_type");
            Basic.InstructionLevel = text("c_instruction_level");
            Basic.PurposeType = text("c_purpose_type");
            Basic.RequireOrigin = text("c_require_origin");
            DirectInsteadOperator = text("l_direct_instead_operator");
            Other.Remark = text("vc_summary");
            Other.TradeFee = deal ? 0 : real("en_fee");
            Other.SettleFee = Other.AgencyFee = Other.TransferFee = 0;

            // A multi-day line that began before the fund's day settles on a date still to be set.
            const int lineBegin = integer("l_begin_date");
            // Only a current line of several days that has already begun gets settlement date 0. A
            // one-day line, a line starting today and all history keep the stored date.
            const bool openDate = !IsHistory && lineBegin != integer("l_end_date") &&
                                  lineBegin < GetFundBusinessDate(integer("l_fund_id"));
            const int settleDate = openDate ? 0 : integer("l_first_settle_date");
            // The deal date is passed on only for status "3"; a line in another status shows 0
            // even when a deal is joined to it.
            const int dealDate = text("c_deal_execute_status") == QLatin1String("3") ? integer("l_deal_date") : 0;

            if (IsRepoLine() && Repo)
                FillRepoFromLine(f, deal, settleDate, dealDate);
            else if (IsClass("2Kg") && Bond)
                FillBondFromLine(f, deal, settleDate, dealDate);
            else if (BusinClass == QLatin1String("D") && Primary)
                FillPrimaryFromLine(f, deal);
            else if (IsClass("Of") && BuyOut)
                FillBuyOutFromLines(q, f, deal, settleDate, dealDate);
        }
        // Comes after the records because it needs the counterparty number just read. It is also
        // called when nothing was found, so that an old paired number does not survive.
        LoadPairedInstruction(found);
        Mode = savedMode;
    } catch (const std::exception& ex) {
        // The deal-entry mode holds only while the records are filled, failure or not.
        Mode = savedMode;
        throw KwError(QStringLiteral("指令数据初始化失败：") + QString::fromUtf8(ex.what()));
    }
}

// The repo's terms and pledged bonds from its line.
void TFixedTradeMgnt::FillRepoFromLine(const TLineFields& f, bool Deal, int SettleDate, int DealDate)
{
    const bool deal = Deal;
    const int settleDate = SettleDate, dealDate = DealDate;
    RMortagageRepoInfo& r = *Repo;
    r.InterCode = f.text("vc_inter_code");
    // A deal entry starts from the undealt rest: of a balance of 1000000 with 400000 dealt it
    // offers 600000. The rate of the repo is kept in the line's price column.
    r.RepoBalance = deal ? f.real("en_left_balance") : f.real("en_balance");
    r.RepoDays = f.integer("l_hg_days");
    r.EntrustDirection = f.text("c_entrust_direction");
    r.SettleSpeed = f.integer("l_settle_speed");
    r.RepoRate = f.real("en_price1");
    r.FirstSettleType = f.text("c_first_settle_type");
    r.FirstSettleDate = settleDate;
    r.DealDate = dealDate;
    r.DealExecuteStatus = f.text("c_deal_execute_status");
    r.SecondSettleType = f.text("c_second_settle_type");
    r.SecondSettleDate = f.integer("l_second_settle_date");
    r.InstrDate = f.integer("l_date");
    r.DailyInstructionNo = f.integer("l_daily_instruction_no");
    r.IndexDailyModify = f.integer("l_index_daily_modify");
    LoadMortgageBondLines(KeyDate, DailyNo, ModifyIndex, f.text("l_fund_id"), r.MortgageBonds);
}

// The bond deal's figures and the trade record from its line.
void TFixedTradeMgnt::FillBondFromLine(const TLineFields& f, bool Deal, int SettleDate, int DealDate)
{
    const bool deal = Deal;
    const int settleDate = SettleDate, dealDate = DealDate;
    RBondDetail& d = *Bond;
    // All balances below follow from this amount, so a deal entry shows the figures of the undealt
    // part. With 3000 units left, a net price of 99 and interest of 1.2, the face is 300000 and
    // the settlement balance 300600.
    const double n = deal ? f.real("l_left_amount") : f.real("l_amount");
    d.InterCode = f.text("vc_inter_code");
    d.NetPrice = f.real("en_price1");
    d.ProfitRatio = f.real("en_profit_ratio");
    d.Interest = f.real("en_interest");
    d.FullPrice = d.Interest + d.NetPrice;
    d.SettleType = f.text("c_first_settle_type");
    d.EntrustDirection = f.text("c_entrust_direction");
    d.SettleSpeed = f.text("l_settle_speed");
    d.FaceBalance = n * 100;
    d.InterestBalance = n * d.Interest;
    d.NetBalance = n * d.NetPrice;
    d.SettleBalance = d.NetBalance + d.InterestBalance;
    d.SettleDate = settleDate;
    d.ClearType = f.text("c_clear_type");
    d.DealDate = dealDate;
    d.FundId = f.integer("l_fund_id");
    d.PriceControlType = f.text("c_price_control_type");
    d.DealExecuteStatus = f.text("c_deal_execute_status");
    // This record keeps the whole line even in deal entry: Amount is the full amount and
    // DealtAmount the full less the left amount, which takes in today's and earlier deals.
    TradeInstr.DailyInstructionNo = QString::number(DailyNo);
    TradeInstr.IndexDailyModify = QString::number(ModifyIndex);
    TradeInstr.CombiId = f.integer("l_basecombi_id");
    TradeInstr.StockSerialNo = StockSerialNo;
    TradeInstr.BusinClass = f.text("c_busin_class");
    TradeInstr.InvestType = f.text("c_invest_type");
    TradeInstr.Price = f.real("en_price1");
    TradeInstr.SettleType = f.text("c_first_settle_type");
    TradeInstr.DealtAmount = f.real("l_amount") - f.real("l_left_amount");
    TradeInstr.Amount = f.real("l_amount");
    TradeInstr.BeginDate = f.integer("l_begin_date");
    TradeInstr.EndDate = f.integer("l_end_date");
    TradeInstr.EntrustDirection = f.text("c_entrust_direction");
    TradeInstr.BaseCombiId = f.integer("l_basecombi_id");
    TradeInstr.DirectOperator = f.text("l_direct_operator");
    TradeInstr.DirectInsteadOperator = f.text("l_direct_instead_operator");
}

// The primary market line's amounts and unit fee.
void TFixedTradeMgnt::FillPrimaryFromLine(const TLineFields& f, bool Deal)
{
    const bool deal = Deal;
    RPrimaryMarketDetail& p = *Primary;
    p.InterCode = f.text("vc_inter_code");
    p.FaceAmount = qint64(deal ? f.real("l_left_amount") : f.real("l_amount"));
    p.Balance = deal ? f.real("en_left_balance") : f.real("en_balance");
    p.EntrustDirection = f.text("c_entrust_direction");
    p.FullPrice = f.real("en_price1");
    p.SettleType = f.text("c_first_settle_type");
    p.SettleDate = f.integer("l_first_settle_date");
    DealExecuteStatus = f.text("c_deal_execute_status");
    const double fee = f.real("en_fee_stock");
    // The sign of the fee is read as in LoadFirstDirect: zero "3", positive "1", negative "2".
    p.FeeType = fee == 0 ? QStringLiteral("3") : fee > 0 ? QStringLiteral("1") : QStringLiteral("2");
    p.Fee = std::fabs(fee);
    // In deal entry the amount is what is left, so a line with nothing left is refused here as
    // well. The exception passes through LoadFromDatabase, which restores the mode and adds its
    // own opening words.
    if (p.FaceAmount == 0)
        throw KwError(QStringLiteral("承分销数量为0，不能计算单位费用"));
    p.FeeRatio = p.Fee / double(p.FaceAmount);
}

// The buy-out or agreed repo's terms, underlying bonds and both legs from the instruction's lines.
void TFixedTradeMgnt::FillBuyOutFromLines(TKwDataSet& q, const TLineFields& f, bool Deal, int SettleDate, int DealDate)
{
    const bool deal = Deal;
    const int settleDate = SettleDate, dealDate = DealDate;
    RBuyOutRepoInfo& b = *BuyOut;
    b.RepoDays = f.integer("l_hg_days");
    // For a buy-out repo the cursor still stands on the repo line, so these are the terms of the
    // repo as a whole. The leg loop below replaces the settlement types, the dates and the first
    // settlement balance when it meets the leg lines.
    if (BusinClass == QLatin1String("O")) {
        b.RepoCode = f.text("vc_inter_code");
        b.RepoDirection = f.text("c_entrust_direction");
        b.SettleSpeed = f.integer("l_settle_speed");
        b.RepoRate = f.real("en_price1");
        b.FirstSettleDate = f.integer("l_first_settle_date");
        b.SecondSettleDate = f.integer("l_second_settle_date");
        b.FirstSettleType = f.text("c_first_settle_type");
        b.SecondSettleType = f.text("c_second_settle_type");
        b.FirstNetPrice = b.SecondNetPrice = 0;
        b.FirstSettleBalance = f.real("en_balance");
    }
    b.DealDate = dealDate;
    b.InterestPaymentBalance = 0;
    b.DailyInstructionNo = DailyNo;
    b.IndexDailyModify = ModifyIndex;
    b.FromDatabase = true;
    // Runs on the shared query, so the rows of q and its cursor are not disturbed.
    QueryUnderlyingLines(IsHistory, KeyDate, DailyNo, ModifyIndex, b.UnderlyingBonds);
    if (IsHistory && BusinClass == QLatin1String("O"))
        QueryCollateralLines(IsHistory, KeyDate, DailyNo, ModifyIndex, b.Collaterals);
    // Legs: the first and the second leg lines of the same query.
    for (q.First(); !q.Eof(); q.Next()) {
        // Moving q moves the row f reads. The repo line has direction "5" or "6", matches neither
        // test and is passed over. Each further leg row overwrites the one before; the prices do
        // not suffer, as BuyOutStockLines writes the same ones for every bond.
        const QString dir = f.text("c_entrust_direction");
        const bool first = IsCodeInList(dir, QStringLiteral("3,4"));
        const bool second = IsCodeInList(dir, QStringLiteral("c,d"));
        if (BusinClass == QLatin1String("O") && first) {
            b.InterCode = f.text("vc_inter_code");
            b.Amount = int(deal ? f.real("l_left_amount") : f.real("l_amount"));
            b.FirstNetPrice = f.real("en_price1");
            b.FirstProfitRatio = f.real("en_profit_ratio");
            b.FirstInterest = f.real("en_interest");
            b.FirstFullPrice = b.FirstInterest + b.FirstNetPrice;
            b.FirstInterestBalance = f.real("l_amount") * b.FirstInterest;
            b.FirstSettleBalance = f.real("l_amount") * (b.FirstNetPrice + b.FirstInterest);
            b.FirstSettleType = f.text("c_first_settle_type");
            b.FirstSettleSpeed = f.integer("l_settle_speed");
            // This is the date worked out by the caller, so it becomes 0 for a multi-day line
            // still to be settled and replaces the stored date set from the repo line above.
            b.FirstSettleDate = settleDate;
            b.DealExecuteStatus = f.text("c_deal_execute_status");
            b.FromDatabase = false;
        } else if (BusinClass == QLatin1String("O") && second) {
            b.SecondNetPrice = f.real("en_price1");
            b.SecondProfitRatio = f.real("en_profit_ratio");
            b.SecondInterest = f.real("en_interest");
            b.SecondFullPrice = b.SecondInterest + b.SecondNetPrice;
            b.SecondInterestBalance = f.real("l_amount") * b.SecondInterest;
            b.SecondSettleBalance = f.real("l_amount") * (b.SecondNetPrice + b.SecondInterest);
            b.EndDate = f.integer("l_end_date");
            b.SecondSettleType = f.text("c_second_settle_type");
            b.SecondSettleSpeed = f.integer("l_settle_speed");
            b.SecondSettleDate = f.integer("l_second_settle_date");
        }
    }
}

// The other instruction of an own-fund deal: its number, its issuer, its source.
void TFixedTradeMgnt::LoadPairedInstruction(bool Found)
{
    // The paired number is cleared first and set again only for an own-fund counterparty whose
    // other instruction is found. ApplyMirror relies on it, and on the issuer and source number,
    // to write a change to the right paired instruction.
    const int rivalNo = Found ? IntOrZero(Rival.RivalNo) : 0;
    PairedDailyNo = 0;
    if (Found && IsOwnFundRival(rivalNo)) {
        TKwDataSet& paired = OpenPairedInstruction(BatchSerialNo, DailyNo, IsHistory, KeyDate);
        if (!paired.IsEmpty()) {
            PairedDailyNo = int(paired.FieldByName(QStringLiteral("l_daily_instruction_no")).AsInteger());
            Rival.PairDirectOperator = paired.FieldByName(QStringLiteral("l_direct_operator")).AsString().trimmed();
            PairedSourceNo = paired.FieldByName(QStringLiteral("vc_source_no")).AsString().trimmed();
        }
    }
}

void TFixedTradeMgnt::QueryUnderlyingLines(bool History, int Date, int No, int Index, QStringList& List)
{
    // A new instruction has nothing stored, so the list is left as it is and not cleared; lines
    // already entered stay.
    if (No == 0)
        return;
    List.clear();
    try {
        // The (+) marks an outer join: a line whose combination is not in tcombi is still
        // returned, with asset 0.
        const QString sql = QStringLiteral("select a.l_stock_serial_no, a.l_fund_id, nvl(c.l_asset_id, 0) l_asset_id, "
                                           "a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.l_amount, "
                                           "a.c_entrust_direction from %1instructionstock a, tcombi c "
                                           "where a.l_date = :day and a.l_daily_instruction_no = :no and "
                                           "a.l_index_daily_modify = :modify and c.l_combi_id(+) = a.l_basecombi_id "
                                           "order by a.l_stock_serial_no")
                                .arg(History ? QStringLiteral("this") : QStringLiteral("t"));
        WriteDebugLog(QStringLiteral("标的券:") + sql);
        QVariant v;
        SelectSqlValue(sql, 20, v, LineBinds(Date, No, Index));
        // SelectSqlValue leaves its rows in the shared query, and they are read from there; the
        // single value in v is not used. The loop must not run another statement on the shared
        // query, or the rows would be gone.
        TKwDataSet& q = SharedQuery();
        QSet<QString> seen;
        for (q.First(); !q.Eof(); q.Next()) {
            auto text = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
            if (BusinClass == QLatin1String("O") && IsCodeInList(text("c_entrust_direction"), QStringLiteral("5,6")))
                continue;
            // Keeps combination, investment type and bond of the keyed line with a "|" at both
            // ends, so that a search in a line matches whole items: "|45|1|X|" is not found where
            // the combination is 145. It stands before the duplicate test because the keyed line
            // may be a second leg, which that test drops.
            if (int(q.FieldByName(QStringLiteral("l_stock_serial_no")).AsInteger()) == StockSerialNo)
                MatchedStockKey = QLatin1Char('|') + text("l_basecombi_id") + QLatin1Char('|') + text("c_invest_type") +
                                  QLatin1Char('|') + text("vc_inter_code") + QLatin1Char('|');
            const QString key =
                QStringList{text("l_fund_id"), text("l_basecombi_id"), text("vc_inter_code"), text("c_invest_type")}.join(
                    QLatin1Char('|'));
            // The same rule as in FillUnderlyingLines: the line with the lowest serial number
            // stands for all with its key, and amounts are not added.
            if (seen.contains(key))
                continue;
            seen.insert(key);
            List << QStringList{text("l_fund_id"),     text("l_asset_id"),    text("l_basecombi_id"),
                                text("c_invest_type"), text("vc_inter_code"), text("l_amount")}
                        .join(QLatin1Char('|'));
        }
    } catch (const std::exception& ex) {
        // A failed read is shown to the user and not passed on, so the caller goes on with the
        // lines gathered up to then, none if the statement itself failed.
        ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
    }
}

void TFixedTradeMgnt::QueryCollateralLines(bool History, int Date, int No, int Index, QStringList& List)
{
    // As with the underlying lines, number 0 means nothing is stored and the list stays untouched.
    if (No == 0)
        return;
    List.clear();
    try {
        const QString sql = QStringLiteral("select a.c_mortagage_side, a.c_bail_type, a.l_fund_id, "
                                           "nvl(c.l_asset_id, 0) l_asset_id, a.l_basecombi_id, a.c_invest_type, "
                                           "a.vc_inter_code, a.l_mortagage_amount from %1instructionhgmortagage a, "
                                           "tcombi c where a.l_date = :day and a.l_daily_instruction_no = :no and "
                                           "a.l_index_daily_modify = :modify and c.l_combi_id(+) = a.l_basecombi_id")
                                .arg(History ? QStringLiteral("this") : QStringLiteral("t"));
        WriteDebugLog(QStringLiteral("抵押券:") + sql);
        QVariant v;
        SelectSqlValue(sql, 20, v, LineBinds(Date, No, Index));
        TKwDataSet& q = SharedQuery();
        for (q.First(); !q.Eof(); q.Next()) {
            // The fields are taken by position, so the order of the eight selected columns is the
            // layout of the line: side, bail type, fund, asset, combination, investment type,
            // bond, amount. A changed column order would shift what BuyOutStockLines reads.
            QStringList items;
            for (int i = 0; i < 8; ++i)
                items << q.Fields(i).AsString().trimmed();
            List << items.join(QLatin1Char('|'));
        }
    } catch (const std::exception& ex) {
        ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
    }
}

// ----- the batch -----

void TFixedTradeMgnt::BuildBatch(TBatchInstrDirect& Batch)
{
    // Worked out again because the underlying lines may have changed since loading. It has to
    // precede BuildInstruction, which sizes and fills the stock lines by this flag.
    if (BusinClass == QLatin1String("f") && BuyOut)
        CrossFund = HasOtherFundLine(BuyOut->UnderlyingBonds, Account.FundId);
    // The entries get their parts by plain new and nothing here deletes them, so they belong to
    // the caller's batch.
    Batch.resize(1);
    BuildInstruction(Batch[0], false);
    const RTradeRival* rival = CachedRival(Batch[0].Head->l_trade_rival_no);
    // Only a cached counterparty of type "2" gets a second entry; an unknown one leaves a batch of
    // one.
    if (!rival || instructions::cache::Text(rival->Type).trimmed() != QLatin1String("2"))
        return;
    // Growing the batch can move its entries, so no reference to the first one is held across this
    // line.
    Batch.resize(2);
    BuildInstruction(Batch[1], true);
    // ApplyMirror settles the batch number on the second entry alone. Copying it back is what ties
    // the two instructions together.
    Batch[0].Head->l_batch_serial_no = Batch[1].Head->l_batch_serial_no;
}

void TFixedTradeMgnt::BuildInstruction(TInstrDirect& e, bool Mirror)
{
    // The count has to match what the line builders fill in. A buy-out repo needs one repo line
    // and two legs a bond, so 2 bonds give 5 lines. An agreed repo with 3 bonds needs 6 lines, or
    // 4 when other funds take part and one joint second leg serves all.
    int stockCount = 1;
    if (BusinClass == QLatin1String("O") && BuyOut)
        stockCount = 2 * int(BuyOut->UnderlyingBonds.size()) + 1;
    else if (BusinClass == QLatin1String("f") && BuyOut)
        stockCount = CrossFund ? int(BuyOut->UnderlyingBonds.size()) + 1 : 2 * int(BuyOut->UnderlyingBonds.size());
    e.Head = new IN_DIRECT;
    for (int i = 0; i < stockCount; ++i)
        e.Stocks.push_back(new IN_DAILYSTOCK);
    if (BusinClass == QLatin1String("f"))
        e.TreatyHG = new IN_TREATYHGDETAIL;
    // One bond entry for each text line, created in advance, because BuildStockLines and
    // BuyOutStockLines address them by the same index.
    if (IsRepoLine() && Repo)
        for (int i = 0; i < Repo->MortgageBonds.size(); ++i)
            e.Bonds.push_back(new IN_DAILYBOND);
    else if (BusinClass == QLatin1String("O") && BuyOut)
        for (int i = 0; i < BuyOut->Collaterals.size(); ++i)
            e.Bonds.push_back(new IN_DAILYBOND);

    IN_DIRECT& h = *e.Head;
    // Each entry draws its own number, so the two sides of a pair differ here.
    h.l_temp_no = NextSequence(QStringLiteral(" select SEQGENERAL.Nextval from dual "));
    h.l_instruction_no = -1;
    h.l_daily_instruction_no = DailyNo;
    h.l_index_daily_modify = ModifyIndex;
    h.l_index_modify_instruction = 0;
    h.l_fund_id = StrictInt(Account.FundId);
    h.l_basecombi_id = StrictInt(Account.CombiId);
    h.c_entrust_restrict = h.c_instruction_type = h.c_judge_risk = QStringLiteral("1");
    h.c_nextday_trade = QStringLiteral("0");
    const bool repoTarget = IsRepoLine() || BusinClass == QLatin1String("O");
    h.c_target_type = repoTarget ? QStringLiteral("2") : QStringLiteral("1");
    // The target repeats the size of the line in the measure of its class: yuan for a pledged
    // repo, units of 100 face for a bond. A face balance of 500000 gives 5000, rounded the same
    // way as the line's amount so that the two agree.
    if (IsRepoLine() && Repo)
        h.en_target_value = Repo->RepoBalance;
    else if (IsClass("2Kg") && Bond)
        h.en_target_value = double(RoundHalfAway(Bond->FaceBalance / 100));
    else if (IsClass("Of") && BuyOut)
        h.en_target_value = BuyOut->Amount;
    else if (BusinClass == QLatin1String("D") && Primary)
        h.en_target_value = double(Primary->FaceAmount);
    h.l_begin_date = Basic.BeginDate;
    h.l_end_date = Basic.EndDate;
    MarketTimes(h.l_begin_time, h.l_end_time);
    h.c_instruction_level = Basic.InstructionLevel;
    h.l_trade_rival_no = IntOrZero(Rival.RivalNo);
    if (IsRepoLine() && Repo) {
        h.l_hg_days = Repo->RepoDays;
        h.l_settle_speed = Repo->SettleSpeed;
        h.c_first_settle_type = Repo->FirstSettleType;
        h.l_first_settle_date = Repo->FirstSettleDate;
        h.c_second_settle_type = Repo->SecondSettleType;
        h.l_second_settle_date = Repo->SecondSettleDate;
    } else if (IsClass("Of") && BuyOut) {
        h.l_hg_days = BuyOut->RepoDays;
        h.l_settle_speed = BuyOut->SettleSpeed;
        h.c_first_settle_type = BuyOut->FirstSettleType;
        h.l_first_settle_date = BuyOut->FirstSettleDate;
        h.c_second_settle_type = BuyOut->SecondSettleType;
        h.l_second_settle_date = BuyOut->SecondSettleDate;
    } else if (IsClass("2Kg") && Bond) {
        // The speed is a text in this record, and an empty or non-numeric one stops the build with
        // an error.
        h.l_settle_speed = StrictInt(Bond->SettleSpeed);
        h.c_first_settle_type = Bond->SettleType;
        h.l_first_settle_date = Bond->SettleDate;
    } else if (BusinClass == QLatin1String("D") && Primary) {
        h.c_first_settle_type = Primary->SettleType;
        h.l_first_settle_date = Primary->SettleDate;
    }
    if (repoTarget) {
        h.c_require_origin = Basic.RequireOrigin;
        h.c_purpose_type = Basic.PurposeType;
    }
    h.vc_summary = Other.Remark;
    h.l_stock_count = int(e.Stocks.size());
    h.l_bond_count = int(e.Bonds.size());
    h.vc_source_no = SourceNo;
    h.c_source = QStringLiteral("4");
    h.c_draft_flag = DraftFlag;
    h.c_busin_class = BusinClass;
    h.vc_modify_reason = ModifyReason;
    // Without an operator the field stays as the new head has it; StrictInt would throw on the
    // empty text.
    if (!Account.OperatorNo.isEmpty())
        h.l_operator_no = StrictInt(Account.OperatorNo);
    const int login = IntOrZero(LoginOperator());
    h.l_direct_instead_operator = login;
    // Number 0 means a new instruction, issued by the logged-in user. A change keeps the first
    // issuer and records the user as the one who modified it. On a mirrored entry ApplyMirror
    // replaces the issuer afterwards.
    if (DailyNo == 0) {
        h.l_direct_operator = login;
    } else {
        h.l_direct_operator = IntOrZero(Basic.DirectOperator);
        h.l_modify_operator = login;
    }
    h.c_price_control_type = IsClass("2Kg") && Bond ? Bond->PriceControlType : QStringLiteral("1");
    if (BusinClass == QLatin1String("O") && BuyOut) {
        h.c_owner_bailtype = BuyOut->OwnerBailType;
        h.c_rival_bailtype = BuyOut->RivalBailType;
    } else {
        h.c_owner_bailtype = h.c_rival_bailtype = QStringLiteral("0");
    }

    // The lines copy fund, combination and dates from the head, so the head must be complete
    // first. The mirror comes last because it turns round finished values.
    BuildStockLines(e);
    if (Mirror)
        ApplyMirror(e);
}

void TFixedTradeMgnt::BuildStockLines(TInstrDirect& e)
{
    const IN_DIRECT& h = *e.Head;
    for (IN_DAILYSTOCK* s : e.Stocks) {
        s->c_market_no = QStringLiteral("5");
        s->c_price_type = QStringLiteral("1");
        s->vc_rivaltrader_name = Rival.RivalTraderName;
        // A missing account is written as 0, but a text that is not a number is still refused.
        s->l_rivalaccount_no = StrictInt(Rival.RivalAccountNo.isEmpty() ? QStringLiteral("0") : Rival.RivalAccountNo);
        s->c_trade_type = Basic.TradeType;
    }
    const int fund = NoComma(Account.FundId), combi = NoComma(Account.CombiId);
    if (IsRepoLine() && Repo) {
        const RMortagageRepoInfo& r = *Repo;
        IN_DAILYSTOCK& s = *e.Stocks[0];
        s.vc_inter_code = r.InterCode;
        s.c_entrust_direction = r.EntrustDirection;
        s.c_invest_type = Basic.InvestType;
        s.en_price1 = r.RepoRate;
        s.en_fact_price = 100.0;
        s.en_balance = r.RepoBalance;
        // The amount follows from the balance at the fixed price of 100: a repo of 1000000 yuan
        // has an amount of 10000. The price column holds the repo rate, not a price.
        s.l_amount = s.en_balance / 100;
        s.en_profit_ratio = s.en_interest = 0;
        s.l_fund_id = fund;
        s.l_basecombi_id = combi;
        s.c_first_settle_type = r.FirstSettleType;
        s.c_second_settle_type = r.SecondSettleType;
        s.l_inquire_id = 0;
        for (int i = 0; i < r.MortgageBonds.size(); ++i) {
            const QString& line = r.MortgageBonds[i];
            IN_DAILYBOND& b = *e.Bonds[std::size_t(i)];
            // Items 8 to 11 of the 13-item line hold the key of the bond: fund, combination, bond
            // and investment type. Fund and combination must be numbers, or the build stops.
            b.l_fund_id = StrictInt(Item(line, 8));
            b.l_basecombi_id = StrictInt(Item(line, 9));
            b.vc_inter_code = Item(line, 10);
            b.c_invest_type = Item(line, 11);
            // The line shows the ratio in percent and the amount in hundreds of units, so 90
            // becomes 0.9 and 50 becomes 5000 units of 100 yuan face.
            b.en_ratio = Item(line, 5).toDouble() / 100;
            b.l_mortagage_amount = Item(line, 6).toDouble() * 100;
            b.c_bail_type = QStringLiteral("1");
            // The pledging side follows the direction of the repo, "1" for direction "5" and "2"
            // otherwise. ApplyMirror turns both round together, so they stay in step.
            b.c_mortagage_side = s.c_entrust_direction == QLatin1String("5") ? QStringLiteral("1") : QStringLiteral("2");
        }
    } else if (IsClass("2Kg") && Bond) {
        const RBondDetail& d = *Bond;
        IN_DAILYSTOCK& s = *e.Stocks[0];
        s.vc_inter_code = d.InterCode;
        s.c_entrust_direction = d.EntrustDirection;
        s.l_amount = double(RoundHalfAway(d.FaceBalance / 100));
        s.en_interest = d.Interest;
        s.en_price1 = d.NetPrice;
        // With a net price of 0, as when no price was given, the balance is estimated with the
        // price GetFactPrice returns. The line's own price stays 0.
        s.en_balance = FloatEqual(d.NetPrice, 0)
                           ? s.l_amount * instructions::GetFactPrice(d.InterCode, d.EntrustDirection, 0)
                           : s.l_amount * d.NetPrice;
        s.en_profit_ratio = d.ProfitRatio;
        s.c_invest_type = Basic.InvestType;
        s.l_fund_id = h.l_fund_id;
        s.l_basecombi_id = h.l_basecombi_id;
        s.l_inquire_id = 0;
        s.c_clear_type = d.ClearType;
    } else if (BusinClass == QLatin1String("D") && Primary) {
        const RPrimaryMarketDetail& p = *Primary;
        IN_DAILYSTOCK& s = *e.Stocks[0];
        s.vc_inter_code = p.InterCode;
        s.c_entrust_direction = p.EntrustDirection;
        s.c_invest_type = Basic.InvestType;
        s.en_price1 = s.en_fact_price = p.FullPrice;
        s.en_balance = p.Balance;
        s.l_amount = double(p.FaceAmount);
        s.en_profit_ratio = 0;
        s.en_interest = p.AccruedInterest;
        s.l_fund_id = fund;
        s.l_basecombi_id = combi;
        s.c_first_settle_type = p.SettleType;
        s.l_first_settle_date = p.SettleDate;
        // Gives the fee back the sign that both loads read as its type: 250 of type "2" is written
        // as -250, and a type other than "1" and "2" as 0.
        s.en_fee = p.FeeType == QLatin1String("1") ? p.Fee : p.FeeType == QLatin1String("2") ? -p.Fee : 0;
        s.c_amount_balance_flag = s.c_risk_influence_flag = QStringLiteral("0");
        // One of the two control types is "0" and the other "N", and the direction decides which:
        // for "J" and "K" it is the cash type that gets "0".
        const bool take = IsCodeInList(p.EntrustDirection, QStringLiteral("J,K"));
        s.c_cash_control_type = take ? QStringLiteral("0") : QStringLiteral("N");
        s.c_stock_control_type = take ? QStringLiteral("N") : QStringLiteral("0");
    } else if (BusinClass == QLatin1String("O") && BuyOut) {
        BuyOutStockLines(e, fund, combi);
    } else if (BusinClass == QLatin1String("f") && BuyOut) {
        AgreedRepoStockLines(e, fund, combi);
    }
    // Class "S" has no line rule: its line stays as created and the issue refuses it.
}

// The buy-out repo's lines: its bond and both legs.
void TFixedTradeMgnt::BuyOutStockLines(TInstrDirect& e, int fund, int combi)
{
    const RBuyOutRepoInfo& b = *BuyOut;
    const bool financing = b.RepoDirection == QLatin1String("5");
    IN_DAILYSTOCK& s = *e.Stocks[0];
    s.vc_inter_code = b.RepoCode;
    s.c_entrust_direction = b.RepoDirection;
    s.c_invest_type = QStringLiteral("1");
    s.en_price1 = b.RepoRate;
    s.en_fact_price = 100.0;
    // The repo line carries the first settlement as its balance. With a net price of 99, interest
    // of 1.2 and 5000 units this is 501000, and the amount below becomes 5010.
    s.en_balance = (b.FirstNetPrice + b.FirstInterest) * b.Amount;
    s.l_amount = s.en_balance / 100;
    s.en_profit_ratio = s.en_interest = 0;
    s.l_fund_id = fund;
    s.l_basecombi_id = combi;
    s.c_amount_balance_flag = s.c_risk_influence_flag = QStringLiteral("0");
    s.en_interest_payment_balance = b.InterestPaymentBalance;
    // Any setting but "1", including a missing one, gives "3". The value is used for the first
    // legs alone; second legs have a fixed "3".
    const QString influence = GetSysParameter(60644, QStringLiteral("0")).toString() == QLatin1String("1")
                                  ? QStringLiteral("1")
                                  : QStringLiteral("3");
    for (int i = 0; i < b.UnderlyingBonds.size(); ++i) {
        const QString& line = b.UnderlyingBonds[i];
        IN_DAILYSTOCK& first = *e.Stocks[std::size_t(1 + 2 * i)];
        IN_DAILYSTOCK& second = *e.Stocks[std::size_t(2 + 2 * i)];
        for (IN_DAILYSTOCK* leg : {&first, &second}) {
            // The bond code comes from the repo record and not from the text line, so all legs
            // name the same bond. The line supplies only fund, combination, investment type and
            // amount.
            leg->vc_inter_code = b.InterCode;
            leg->c_invest_type = Item(line, 3);
            leg->l_amount = IntOrZero(Item(line, 5));
            leg->l_fund_id = StrictInt(Item(line, 0));
            leg->l_basecombi_id = StrictInt(Item(line, 2));
        }
        first.c_entrust_direction = financing ? QStringLiteral("4") : QStringLiteral("3");
        first.en_price1 = b.FirstNetPrice;
        first.en_balance = first.l_amount * b.FirstNetPrice;
        first.en_profit_ratio = b.FirstProfitRatio;
        first.en_interest = b.FirstInterest;
        first.c_amount_balance_flag = QStringLiteral("3");
        first.c_risk_influence_flag = influence;
        // The second leg undoes the first: "4" is followed by "c", and "3" by "d". Loading tells
        // the legs apart by these codes.
        second.c_entrust_direction = financing ? QStringLiteral("c") : QStringLiteral("d");
        second.en_price1 = b.SecondNetPrice;
        second.en_balance = second.l_amount * b.SecondNetPrice;
        second.en_profit_ratio = b.SecondProfitRatio;
        second.en_interest = b.SecondInterest;
        second.c_amount_balance_flag = financing ? QStringLiteral("3") : QStringLiteral("5");
        second.c_risk_influence_flag = QStringLiteral("3");
    }
    for (int i = 0; i < b.Collaterals.size(); ++i) {
        const QString& line = b.Collaterals[i];
        IN_DAILYBOND& c = *e.Bonds[std::size_t(i)];
        // Item 3, the asset, is for display and is not written back. Numbers that cannot be read
        // become 0 here, while the fund and combination of an underlying line would stop the
        // build.
        c.c_mortagage_side = Item(line, 0);
        c.c_bail_type = Item(line, 1);
        c.l_fund_id = IntOrZero(Item(line, 2));
        c.l_basecombi_id = IntOrZero(Item(line, 4));
        c.c_invest_type = Item(line, 5);
        c.vc_inter_code = Item(line, 6);
        c.l_mortagage_amount = IntOrZero(Item(line, 7));
    }
}

// The agreed repo's lines: its underlying bonds and both legs.
void TFixedTradeMgnt::AgreedRepoStockLines(TInstrDirect& e, int fund, int combi)
{
    const IN_DIRECT& h = *e.Head;
    const RBuyOutRepoInfo& b = *BuyOut;
    const bool financing = b.RepoDirection == QLatin1String("5");
    // Fills what all second legs have in common. The caller must set the amount before the call,
    // since the balance is worked out from it; fund, combination and investment type are left to
    // the caller too.
    auto secondLeg = [&](IN_DAILYSTOCK& leg) {
        leg.vc_inter_code = b.InterCode;
        leg.c_entrust_direction = financing ? QStringLiteral("3") : QStringLiteral("4");
        leg.en_price1 = b.SecondNetPrice;
        leg.en_balance = leg.l_amount * b.SecondNetPrice;
        leg.en_profit_ratio = b.SecondProfitRatio;
        leg.en_interest = b.SecondInterest;
        leg.l_settle_speed = b.SecondSettleSpeed;
        leg.l_first_settle_date = b.SecondSettleDate;
        leg.c_first_settle_type = b.SecondSettleType;
        // The second leg belongs to the instruction's end date alone, as the first leg belongs to
        // its begin date.
        leg.l_begin_date = leg.l_end_date = h.l_end_date;
        leg.c_clear_type = b.SecondClearType;
        leg.c_amount_balance_flag = QStringLiteral("0");
        leg.c_risk_influence_flag = QStringLiteral("3");
    };
    // Counts the lines used so far. Without other funds it takes a first and a second leg in turn;
    // with them it takes first legs only and ends on the joint line.
    std::size_t at = 0;
    for (int i = 0; i < b.UnderlyingBonds.size(); ++i) {
        const QString& line = b.UnderlyingBonds[i];
        IN_DAILYSTOCK& first = *e.Stocks[at++];
        first.vc_inter_code = b.InterCode;
        first.c_entrust_direction = financing ? QStringLiteral("4") : QStringLiteral("3");
        first.c_invest_type = Item(line, 3);
        first.l_amount = IntOrZero(Item(line, 5));
        first.en_price1 = b.FirstNetPrice;
        first.en_balance = first.l_amount * b.FirstNetPrice;
        first.en_profit_ratio = b.FirstProfitRatio;
        first.en_interest = b.FirstInterest;
        first.l_fund_id = StrictInt(Item(line, 0));
        first.l_basecombi_id = StrictInt(Item(line, 2));
        first.c_amount_balance_flag = QStringLiteral("0");
        first.c_risk_influence_flag = QStringLiteral("3");
        first.l_settle_speed = b.FirstSettleSpeed;
        first.l_first_settle_date = b.FirstSettleDate;
        first.c_first_settle_type = b.FirstSettleType;
        first.l_begin_date = first.l_end_date = h.l_begin_date;
        first.c_clear_type = b.FirstClearType;
        if (!CrossFund) {
            IN_DAILYSTOCK& second = *e.Stocks[at++];
            second.c_invest_type = first.c_invest_type;
            second.l_amount = first.l_amount;
            second.l_fund_id = first.l_fund_id;
            second.l_basecombi_id = first.l_basecombi_id;
            secondLeg(second);
        }
    }
    // When several funds take part, one second leg stands for all of them: the whole amount of the
    // repo, under the instruction's own fund and combination. It is the last line, where
    // LoadFirstDirect looks for the terms of the second leg.
    if (CrossFund && !b.UnderlyingBonds.isEmpty()) {
        IN_DAILYSTOCK& joint = *e.Stocks[at];
        joint.c_invest_type = QStringLiteral("1");
        joint.l_amount = b.Amount;
        joint.l_fund_id = fund;
        joint.l_basecombi_id = combi;
        secondLeg(joint);
    }
    IN_TREATYHGDETAIL& t = *e.TreatyHG;
    t.l_fund_id = h.l_fund_id;
    t.l_basecombi_id = h.l_basecombi_id;
    t.vc_inter_code = b.InterCode;
    // This record has its own direction code, "1" for the side with repo direction "5" and "2" for
    // the other.
    t.c_entrust_direction = financing ? QStringLiteral("1") : QStringLiteral("2");
    t.l_hg_days = b.RepoDays;
    t.en_hg_ratio = b.RepoRate;
    t.c_market_no = QStringLiteral("5");
    t.l_trade_rival_no = t.l_second_trade_rival_no = IntOrZero(Rival.RivalNo);
    t.l_start_date = b.FirstSettleDate;
    t.l_end_date = b.SecondSettleDate;
    t.en_instr_balance = b.FirstSettleBalance;
    t.en_instr_redeem_balance = b.SecondSettleBalance;
    t.c_fund_across = CrossFund ? QStringLiteral("1") : QStringLiteral("0");
    t.c_first_settle_type = b.FirstSettleType;
    t.c_second_settle_type = b.SecondSettleType;
    t.l_redeem_liquidate = b.EndDate;
}

void TFixedTradeMgnt::ApplyMirror(TInstrDirect& e)
{
    IN_DIRECT& h = *e.Head;
    // A new pair draws a batch number. A change keeps the stored one and puts in the pair's own
    // daily and source numbers, because BuildInstruction has filled in those of the first side.
    if (DailyNo < 1) {
        h.l_batch_serial_no = NextSequence(QStringLiteral(" select SeqInstrBatchNo.Nextval from dual "));
    } else {
        h.l_batch_serial_no = BatchSerialNo;
        h.l_daily_instruction_no = PairedDailyNo;
        h.vc_source_no = PairedSourceNo;
    }
    // The pair must have an issuer: an empty or unreadable one throws here and no mirror is built.
    // The same person becomes its operator.
    h.l_direct_operator = StrictInt(Rival.PairDirectOperator);
    h.l_operator_no = IntOrZero(Rival.PairDirectOperator);

    const bool ownLine = IsClass("2Kg") || BusinClass == QLatin1String("D");
    // For these classes the mirror's counterparty is the record belonging to our own combination,
    // since the roles are exchanged. Repo lines are taken out even if their class is in the list;
    // they and the remaining classes get 0.
    if (ownLine && !IsRepoLine()) {
        TMemStoreRef<ITradeRival> rivals("TradeRival");
        h.l_trade_rival_no = rivals.get() ? rivals->GetRivalOfCombi(NoComma(Account.CombiId)) : 0;
    } else {
        h.l_trade_rival_no = 0;
        if (e.TreatyHG)
            e.TreatyHG->l_trade_rival_no = e.TreatyHG->l_second_trade_rival_no = 0;
    }

    // Uses the loaded counterparty and not the head's number, which was overwritten just above.
    // Its combination becomes the mirror's account, and the fund follows from the combination;
    // without a cached record both are 0.
    const RTradeRival* rival = CachedRival(IntOrZero(Rival.RivalNo));
    h.l_basecombi_id = rival ? rival->CombiId : 0;
    h.l_fund_id = FundOfCombi(h.l_basecombi_id);
    // All lines move to the pair's account, whatever fund or combination their text line named.
    for (IN_DAILYSTOCK* s : e.Stocks) {
        s->l_fund_id = h.l_fund_id;
        s->l_basecombi_id = h.l_basecombi_id;
    }
    if (e.TreatyHG) {
        e.TreatyHG->l_fund_id = h.l_fund_id;
        e.TreatyHG->l_basecombi_id = h.l_basecombi_id;
    }
    // Only the collateral of a buy-out repo moves to the pair's account. The pledged bonds of a
    // repo line keep their own fund and combination, and just their side is exchanged below.
    if (BusinClass == QLatin1String("O"))
        for (IN_DAILYBOND* b : e.Bonds) {
            b->l_fund_id = h.l_fund_id;
            b->l_basecombi_id = h.l_basecombi_id;
        }

    if (IsRepoLine()) {
        for (IN_DAILYSTOCK* s : e.Stocks)
            s->c_entrust_direction = Swap(s->c_entrust_direction, "5", "6");
        for (IN_DAILYBOND* b : e.Bonds)
            b->c_mortagage_side = Swap(b->c_mortagage_side, "1", "2");
    } else if (IsClass("2Kg")) {
        for (IN_DAILYSTOCK* s : e.Stocks)
            s->c_entrust_direction = Swap(s->c_entrust_direction, "3", "4");
    } else if (BusinClass == QLatin1String("D")) {
        for (IN_DAILYSTOCK* s : e.Stocks)
            s->c_entrust_direction = Swap(s->c_entrust_direction, "K", "L");
    } else if (BusinClass == QLatin1String("O")) {
        // Each line is turned within its own pair of codes, chosen by what it holds: 5, 4, c on
        // one side becomes 6, 3, d on the other. The test is needed because Swap would change a
        // "c" into "3" if given the wrong pair.
        for (std::size_t i = 0; i < e.Stocks.size(); ++i) {
            QString& d = e.Stocks[i]->c_entrust_direction;
            if (i == 0)
                d = Swap(d, "5", "6");
            else if (IsCodeInList(d, QStringLiteral("3,4")))
                d = Swap(d, "3", "4");
            else
                d = Swap(d, "c", "d");
        }
        for (IN_DAILYBOND* b : e.Bonds)
            b->c_mortagage_side = Swap(b->c_mortagage_side, "1", "2");
    } else if (BusinClass == QLatin1String("f")) {
        // Both legs of an agreed repo use "3" and "4", so one pair of codes serves all lines: 4
        // then 3 becomes 3 then 4.
        for (IN_DAILYSTOCK* s : e.Stocks)
            s->c_entrust_direction = Swap(s->c_entrust_direction, "3", "4");
        // Set from the repo's own direction and not by swapping: where the first entry has "1" for
        // direction "5", the mirror gets "2", and in the other case "1".
        if (e.TreatyHG)
            e.TreatyHG->c_entrust_direction = BuyOut && BuyOut->RepoDirection == QLatin1String("5") ? QStringLiteral("2")
                                                                                                    : QStringLiteral("1");
    }
}

}  // namespace bank
