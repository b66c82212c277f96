// The entrust store's records, groups and classes, and the rules by which inputs change them.

#include "orders/entruststore/entruststoreentity.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

// Ratios and averages here fall back to 0 instead of an infinity or NaN: a group with no dealt
// amount shows an average price of 0. The finiteness test also catches an overflowing quotient and
// operands that were already infinite or NaN.
double Divide(double numerator, double denominator)
{
    if (denominator == 0)
        return 0;
    const double q = numerator / denominator;
    return std::isfinite(q) ? q : 0;
}

// Null when the futures store is not there, so callers must test the result before reading the
// contract.
const RFuturesinfo* FuturesOf(const QString& interCode)
{
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    return futures.get() ? futures->GetFutures(interCode) : nullptr;
}

}  // namespace

// The detour through the integer key matters: formatting the double directly would round to six
// significant digits and give "1.23457e+07" for 12345678.
QString SerialText(double Serial)
{
    return QString::number(StoreKeyOf(Serial));
}

// ---- the record ------------------------------------------------------------------------

bool TEntrustStoreEntity::IsLiveStatus(const QString& Status)
{
    // Live is defined by exclusion, so an empty or unknown status counts as live and enters the
    // group totals.
    return Status != QLatin1String("5") && Status != QLatin1String("9");
}

bool TEntrustStoreEntity::IsFuturesMarket(const QString& Market)
{
    return Market == QLatin1String("3") || Market == QLatin1String("4") || Market == QLatin1String("7") ||
           Market == QLatin1String("9");
}

// The bits are not exclusive. Status "8" gives dealt and withdrawn, 2 + 4 = 6. On market "H" with
// modify status "3", status "4" gives waste alone, 8, while status "7" gives dealt and waste, 2 +
// 8 = 10.
quint8 TEntrustStoreEntity::StatusFilterBits() const
{
    // Statuses are one letter.
    const auto letter = [](const QString& t) { return t.size() == 1 ? t.front().unicode() : char16_t(0); };
    // A text that is not exactly one character becomes 0, which matches no code below, so such a
    // status passes as unfinished unless the market "H" rule applies.
    const char16_t s = letter(c_entrust_status);
    const bool hModified = letter(c_market_no) == u'H' && letter(c_modify_status) == u'3';
    quint8 bits = 0;
    if (s != u'5' && s != u'7' && s != u'8' && s != u'9' && !hModified)
        bits |= kEntrustUnfinished;
    if (s == u'7' || s == u'8')
        bits |= kEntrustDealt;
    if (s == u'8' || s == u'9')
        bits |= kEntrustWithdrawn;
    if (s == u'5' || hModified)
        bits |= kEntrustWaste;
    return bits;
}

// The contract group comes before the batch group. A record not yet added to either yields an
// empty vector.
std::vector<TEntrustGroupEntity*> TEntrustStoreEntity::Groups() const
{
    std::vector<TEntrustGroupEntity*> g;
    if (GroupInterCode)
        g.push_back(GroupInterCode);
    if (GroupCombi)
        g.push_back(GroupCombi);
    return g;
}

// Depends on amount, price, dealt amount, direction and status, so it must run after these are
// set. It overwrites the balance; a loader that wants the balance sent by the server has to store
// that afterwards.
void TEntrustStoreEntity::CalcDerivedFields()
{
    en_totaldeal_ratio = Divide(l_busin_amount, l_entrust_amount);
    // For these directions the price plays no part: an amount of 20 gives 2000 whatever
    // en_entrust_price holds. The other directions use amount times price.
    static const QStringList hundred{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    en_entrust_balance = hundred.contains(c_entrust_direction) ? l_entrust_amount * 100
                                                               : l_entrust_amount * en_entrust_price;
    vc_entrust_status_name = GetEntrustStatusName(c_entrust_status);
}

// Divides in place, so it must run exactly once for each freshly loaded price; a second call would
// divide again. It needs c_market_no, which Complete fills in. With a multiplier of 300, a price
// of 1200000 becomes 4000.
void TEntrustStoreEntity::DivideAveragePriceByMultiplier()
{
    if (!IsFuturesMarket(c_market_no))
        return;
    const RFuturesinfo* f = FuturesOf(vc_inter_code);
    // Without a usable multiplier the price stays as loaded and only a log entry is written.
    if (!f || f->Multiple == 0) {
        WriteDebugLog(QStringLiteral("获取期货信息FuturesInfo失败：") + vc_inter_code);
        return;
    }
    en_deal_avg_price = Divide(en_deal_avg_price, f->Multiple);
}

// Returns 0 when the interval store or the futures contract cannot be found. The market, contract
// code and entrust price must be set beforehand, because the non-futures step is looked up with
// the price as well.
double TEntrustStoreEntity::LookUpPriceInterval(bool FromServer) const
{
    // A contract steps by its own tick (of its kind and tick class), other securities by their type.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(vc_inter_code) : nullptr;
    TMemStoreRef<IPriceInterval> intervals("Priceinterval");
    if (!intervals.get())
        return 0;
    Q_UNUSED(FromServer);
    if (IsFuturesMarket(c_market_no)) {
        const RFuturesinfo* f = FuturesOf(vc_inter_code);
        if (!f)
            return 0;
        // A missing stock record and an empty tick class are treated alike: both look up class
        // "0".
        const QString cls = s ? GbkDecode(s->TickClass) : QString();
        return intervals->GetFutureTick(vc_inter_code, GbkDecode(f->KindCode), cls.isEmpty() ? QStringLiteral("0") : cls);
    }
    return intervals->GetPriceStep(c_market_no, s ? GbkDecode(s->StockType) : QStringLiteral("0"), en_entrust_price, 1);
}

// The steps build on each other: the asset supplies the fund id for the fund name, and the stock
// record supplies the market that the direction name, market name, futures test and tick lookup
// use. A failed lookup mostly leaves the earlier text in place, so a record keeps names it already
// had; the tick and the derived fields are always replaced.
void TEntrustStoreEntity::Complete(bool FromServer)
{
    QString currency;
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (const RAsset* a = assets.get() ? assets->GetAsset(l_asset_id) : nullptr) {
            l_fund_id = a->FundId;
            vc_asset_name = GbkDecode(a->AssetName);
        }
    }
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // An unknown contract leaves c_market_no as it was, and the lookups below then work with
        // that older value.
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(vc_inter_code) : nullptr) {
            vc_report_code = GbkDecode(s->ReportCode);
            c_market_no = GbkDecode(s->Market);
            vc_stock_name = GbkDecode(s->Name);
            currency = GbkDecode(s->Currency);
        }
    }
    if (const QString name = FundName(l_fund_id); !name.isEmpty())
        vc_fund_name = name;
    if (const QString name = DirectionName(c_market_no, c_entrust_direction); !name.isEmpty())
        vc_entrust_direction_name = name;
    if (const QString name = MarketName(c_market_no); !name.isEmpty())
        vc_market_name = name;
    // The default applies only to server rows outside the futures markets whose stock record gave
    // no currency. In other cases an empty currency skips the lookup and the held currency name
    // stays.
    if (FromServer && currency.isEmpty() && !IsFuturesMarket(c_market_no))
        currency = QStringLiteral("CNY");
    if (!currency.isEmpty()) {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(currency, vc_trade_currency_name);
    }
    if (const QString name = DictionaryName(40351, c_invest_type); !name.isEmpty())
        vc_invest_type_name = name;
    // Overwrites the interval even when the lookup yields 0, which is why LoadFromDataSet saves
    // its own value around the call to Complete.
    en_price_interval = LookUpPriceInterval(FromServer);
    CalcDerivedFields();
}

// Reads the row the data set currently stands on and does not move it. Names, ratio and balance
// are not read from the columns but rebuilt by Complete.
void TEntrustStoreEntity::LoadFromDataSet(TKwDataSet& DataSet)
{
    // A closed or empty data set leaves the record untouched rather than zeroing it.
    if (!DataSet.Active() || DataSet.RecordCount() == 0)
        return;
    // A column that the data set lacks reads as 0, or as an empty text in the helper below, so
    // narrower layouts load without an error.
    const auto num = [&DataSet](const char* n) {
        TKwField* f = DataSet.FindField(QLatin1String(n));
        return f ? f->AsFloat() : 0.0;
    };
    const auto text = [&DataSet](const char* n) {
        TKwField* f = DataSet.FindField(QLatin1String(n));
        return f ? f->AsString() : QString();
    };
    l_entrust_serial_no = num("l_entrust_serial_no");
    l_batch_serial_no = num("l_batch_serial_no");
    l_asset_id = int(num("l_asset_id"));
    l_date = int(num("l_date"));
    l_entrust_time = int(num("l_entrust_time"));
    vc_inter_code = text("vc_inter_code");
    c_entrust_direction = text("c_entrust_direction");
    l_entrust_amount = num("l_entrust_amount");
    en_entrust_price = num("en_entrust_price");
    en_deal_avg_price = num("en_deal_avg_price");
    l_busin_amount = num("l_busin_amount");
    l_cancel_amount = num("l_cancel_amount");
    c_entrust_status = text("c_entrust_status");
    c_modify_status = text("c_modify_status");
    c_price_type = text("c_price_type");
    vc_revoke_cause = text("vc_revoke_cause");
    l_data_change_flag = num("l_data_change_flag");
    l_index_daily_modify = num("l_index_daily_modify");
    l_daily_instruction_no = num("l_daily_instruction_no");
    c_launch_flag = text("c_launch_flag");
    c_invest_type = text("c_invest_type");
    l_report_serial_no = num("l_report_serial_no");
    // The data set's tick has precedence over the looked-up one. It is kept aside because Complete
    // replaces en_price_interval, and put back afterwards even when it is 0.
    const double tick = num("en_price_interval");
    Complete();
    en_price_interval = tick;
}

namespace {

// The changeable values both page rows carry.
template <typename Row>
void TakeRowValues(TEntrustStoreEntity& e, const Row& r)
{
    // Identity fields other than the serial number, such as batch, asset and contract, are left
    // out because only the insert row sets them.
    e.l_entrust_serial_no = double(r.l_entrust_serial_no);
    e.l_entrust_time = int(r.l_entrust_time);
    e.l_entrust_amount = r.l_entrust_amount;
    e.en_entrust_price = r.en_entrust_price;
    e.en_deal_avg_price = r.en_deal_avg_price;
    e.l_busin_amount = r.l_busin_amount;
    e.l_cancel_amount = r.l_cancel_amount;
    e.c_entrust_status = r.c_entrust_status;
    e.c_modify_status = r.c_modify_status;
    e.c_price_type = r.c_price_type;
    e.vc_revoke_cause = r.vc_revoke_cause;
    e.l_data_change_flag = double(r.l_data_change_flag);
}

}  // namespace

// The order at the end is fixed: Complete finds the market, the price division needs that market,
// and the sent balance goes in last because Complete computes its own.
void TEntrustStoreEntity::LoadFromInsertRow(const TENTRUST_INSERT_ROW& r)
{
    TakeRowValues(*this, r);
    l_batch_serial_no = double(r.l_batch_serial_no);
    l_asset_id = int(r.l_asset_id);
    l_date = int(r.l_date);
    vc_inter_code = r.vc_inter_code;
    c_entrust_direction = r.c_entrust_direction;
    l_index_daily_modify = double(r.l_index_daily_modify);
    l_daily_instruction_no = double(r.l_daily_instruction_no);
    c_launch_flag = r.c_launch_flag;
    c_invest_type = r.c_invest_type;
    l_report_serial_no = double(r.l_report_serial_no);
    Complete(true);
    DivideAveragePriceByMultiplier();
    en_entrust_balance = r.en_balance;  // as sent
}

// Contract, names and tick stay as they are. Only the record changes here: group totals and the
// class's filter bits follow through AdjustForChange, which needs a copy of the old values, and
// NoteStatus.
void TEntrustStoreEntity::LoadFromUpdateRow(const TENTRUST_UPDATE_ROW& r)
{
    TakeRowValues(*this, r);
    // Taken as sent, so CalcDerivedFields is not called, since it would recompute the balance. The
    // ratio and status name depend on the new values and are refreshed singly.
    en_entrust_balance = r.en_balance;
    en_totaldeal_ratio = Divide(l_busin_amount, l_entrust_amount);
    vc_entrust_status_name = GetEntrustStatusName(c_entrust_status);
}

// Builds a record from subscribed data that carries no deal results, so those fields start from
// zero.
void TEntrustStoreEntity::LoadFromSubscribeData(const RSubscribeData& d)
{
    l_entrust_serial_no = d.l_entrust_serial_no;
    l_batch_serial_no = d.l_batch_serial_no;
    l_asset_id = d.l_asset_id;
    l_date = d.l_entrust_date;
    l_entrust_time = d.l_entrust_time;
    vc_inter_code = d.vc_inter_code;
    c_entrust_direction = d.c_entrust_direction;
    // Drops any fraction toward zero: 100.7 becomes 100. The balance that Complete derives uses
    // the truncated amount.
    l_entrust_amount = std::trunc(d.en_entrust_amount);
    en_entrust_price = d.en_entrust_price;
    c_price_type = d.c_price_type;
    l_daily_instruction_no = d.l_daily_instruction_no;
    l_index_daily_modify = d.l_index_daily_modify;
    c_launch_flag = d.c_launch_flag;
    l_report_serial_no = d.l_report_serial_no;
    // Provisional: Complete replaces it with the asset's fund when the asset is found.
    l_fund_id = d.l_fund_id;
    CancelMark = d.l_cancel_mark;
    NewSerialNo = d.l_entrust_modify_no;
    c_invest_type = d.c_invest_type;
    AutoTradeNo = d.l_autotrade_no;
    // Explicit resets, so that an object used before does not bring old deals, causes or change
    // flags into the new entrust. The total deal ratio then comes out as 0.
    en_deal_avg_price = l_busin_amount = l_cancel_amount = 0;
    c_entrust_status = QStringLiteral("1");
    c_modify_status = QStringLiteral("1");
    vc_revoke_cause.clear();
    l_data_change_flag = 0;
    Complete();
}

// Like the subscribe loader, but the amount is taken without truncation. c_invest_type,
// CancelMark, NewSerialNo and AutoTradeNo keep what the record already holds, and Complete names
// the invest type from that held code.
void TEntrustStoreEntity::LoadFromModifyPush(const TDataPushItemEntrustModifyRedirect& p)
{
    l_entrust_serial_no = p.l_entrust_serial_no;
    l_batch_serial_no = p.l_batch_serial_no;
    l_asset_id = p.l_asset_id;
    l_date = p.l_direct_date;
    l_entrust_time = p.l_entrust_time;
    vc_inter_code = p.vc_inter_code;
    c_entrust_direction = p.c_entrust_direction;
    l_entrust_amount = p.l_amount;
    en_entrust_price = p.en_price;
    c_price_type = p.c_price_type;
    l_index_daily_modify = p.l_index_daily_modify;
    l_daily_instruction_no = p.l_daily_instruction_no;
    c_launch_flag = p.c_launch_flag;
    l_fund_id = p.l_fund_id;
    l_report_serial_no = p.l_report_serial_no;
    // Deal results start again from zero, with the same initial status codes as a subscribed
    // entrust.
    en_deal_avg_price = l_busin_amount = l_cancel_amount = 0;
    c_entrust_status = QStringLiteral("1");
    c_modify_status = QStringLiteral("1");
    vc_revoke_cause.clear();
    l_data_change_flag = 0;
    Complete();
}

// The group and class pointers are not copied in either mode, so the target keeps its own
// memberships. Group totals are not adjusted here either.
void TEntrustStoreEntity::CopyValues(const TEntrustStoreEntity& s, int Mode)
{
    l_entrust_time = s.l_entrust_time;
    l_entrust_amount = s.l_entrust_amount;
    en_entrust_price = s.en_entrust_price;
    en_deal_avg_price = s.en_deal_avg_price;
    l_busin_amount = s.l_busin_amount;
    l_cancel_amount = s.l_cancel_amount;
    c_entrust_status = s.c_entrust_status;
    c_modify_status = s.c_modify_status;
    c_price_type = s.c_price_type;
    vc_revoke_cause = s.vc_revoke_cause;
    l_data_change_flag = s.l_data_change_flag;
    // Mode 2 also replaces the serial number, by which groups and classes sort. A record they
    // already hold would no longer match its sorted place.
    if (Mode == 2) {
        l_entrust_serial_no = s.l_entrust_serial_no;
        l_batch_serial_no = s.l_batch_serial_no;
        l_asset_id = s.l_asset_id;
        l_date = s.l_date;
        vc_inter_code = s.vc_inter_code;
        c_entrust_direction = s.c_entrust_direction;
        l_index_daily_modify = s.l_index_daily_modify;
        l_daily_instruction_no = s.l_daily_instruction_no;
        c_launch_flag = s.c_launch_flag;
        c_invest_type = s.c_invest_type;
        l_report_serial_no = s.l_report_serial_no;
        l_fund_id = s.l_fund_id;
        vc_report_code = s.vc_report_code;
        c_market_no = s.c_market_no;
        vc_stock_name = s.vc_stock_name;
        vc_fund_name = s.vc_fund_name;
        vc_asset_name = s.vc_asset_name;
        vc_entrust_direction_name = s.vc_entrust_direction_name;
        vc_market_name = s.vc_market_name;
        vc_trade_currency_name = s.vc_trade_currency_name;
        vc_invest_type_name = s.vc_invest_type_name;
        NewSerialNo = s.NewSerialNo;
        en_price_interval = s.en_price_interval;
    }
    // The balance is recomputed from the copied amount and price, not taken from the source, so a
    // balance as sent by the server does not carry over. In mode 1 the target's own direction
    // decides the formula.
    CalcDerivedFields();
}

// Unlike CopyValues this takes every member as it stands, including the stored balance and the
// group and class pointers. The groups' member lists are unaffected, so a copy points to groups
// that do not list it.
void TEntrustStoreEntity::Assign(const TEntrustStoreEntity& s)
{
    const TEntrustStoreEntity copy = s;
    *this = copy;
}

// ---- status counter ---------------------------------------------------------------------

int TEntrustStatusCounter::SlotOf(const QString& Code)
{
    // Longer codes such as "10" and the empty text have no slot.
    if (Code.size() != 1)
        return -1;
    const QChar c = Code[0];
    // "1" goes to slot 0 and "9" to slot 8; "a" takes the last one, 9. "0" has none.
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        return c.unicode() - '1';
    return c == QLatin1Char('a') ? 9 : -1;
}

// Codes without a slot are ignored here and in Dec alike, so paired calls stay balanced.
void TEntrustStatusCounter::Inc(const QString& Code)
{
    if (const int s = SlotOf(Code); s >= 0)
        ++counts_[size_t(s)];
}

void TEntrustStatusCounter::Dec(const QString& Code)
{
    if (const int s = SlotOf(Code); s >= 0)
        --counts_[size_t(s)];
}

// Each side is handled separately: a move from an empty status to "4" only increments, and one
// from "4" to an unknown code only decrements.
void TEntrustStatusCounter::Move(const QString& Old, const QString& New)
{
    if (Old == New)
        return;
    Dec(Old);
    Inc(New);
}

int TEntrustStatusCounter::Count(const QString& Code) const
{
    const int s = SlotOf(Code);
    return s >= 0 ? counts_[size_t(s)] : 0;
}

// ---- groups ------------------------------------------------------------------------------

void TEntrustGroupEntity::TakeTexts(const TEntrustStoreEntity& r)
{
    // Must run before the group is filed, because GetGroupKey builds the key from these fields. In
    // a batch group the contract and direction are merely those of the first record, as its
    // members may differ.
    vc_inter_code = r.vc_inter_code;
    c_entrust_direction = r.c_entrust_direction;
    l_batch_serial_no = r.l_batch_serial_no;
    vc_entrust_direction_name = r.vc_entrust_direction_name;
    vc_report_code = r.vc_report_code;
    c_market_no = r.c_market_no;
    vc_stock_name = r.vc_stock_name;
}

// Prices are weighted averages taken from the sums. With 100 at 10 and 300 at 12, the balance is
// 1000 + 3600 = 4600, and 4600 / 400 gives 11.5. When the last live member leaves, Divide guards
// the zero amounts.
void TEntrustGroupEntity::Recompute()
{
    en_entrust_price = Divide(en_entrust_balance, en_entrust_amount);
    en_totaldeal_ratio = Divide(en_busin_amount, en_entrust_amount);
    en_deal_avg_price = Divide(DealBalance, en_busin_amount);
}

// Sign is 1 to add and -1 to remove. Removal must be given the same values that were added,
// otherwise the sums drift.
void TEntrustGroupEntity::AddValues(const TEntrustStoreEntity& r, int Sign)
{
    en_entrust_amount += Sign * r.l_entrust_amount;
    en_entrust_balance += Sign * r.en_entrust_balance;
    en_busin_amount += Sign * r.l_busin_amount;
    // An average price cannot be summed, so the group keeps price times dealt amount and divides
    // again in Recompute.
    DealBalance += Sign * r.en_deal_avg_price * r.l_busin_amount;
    l_entrust_count += Sign;
    Recompute();
}

int TEntrustGroupEntity::AddEntity(TDataStoreEntityBase* Entity)
{
    // The cast is unchecked: only TEntrustStoreEntity objects may be passed in.
    auto* r = static_cast<TEntrustStoreEntity*>(Entity);
    if (!r)
        return -1;
    // The search also leaves the insertion position in at, which keeps members in serial number
    // order. A serial number already held is refused with -1, and the totals do not change.
    int at = 0;
    if (FindStoreEntityIn(entities_, at, r->l_entrust_serial_no))
        return -1;
    entities_.insert(entities_.begin() + at, r);
    // Records that are not live are still listed and counted by status; they only stay out of the
    // sums and l_entrust_count.
    if (r->IsLive())
        AddValues(*r, 1);
    (Kind() == 0 ? r->GroupInterCode : r->GroupCombi) = this;
    StatusCounter.Inc(r->c_entrust_status);
    return at;
}

// Takes the same record before and after a change, so the caller needs a copy made beforehand.
// Totals move by the difference, without summing all members again.
void TEntrustGroupEntity::AdjustForChange(const TEntrustStoreEntity& o, const TEntrustStoreEntity& n)
{
    const bool oldLive = o.IsLive(), newLive = n.IsLive();
    if (o.c_entrust_status != n.c_entrust_status) {
        StatusCounter.Move(o.c_entrust_status, n.c_entrust_status);
        // Leaving the live state removes the old values, since those are what the sums contain.
        // Entering it, below, adds the new ones in full.
        if (oldLive && !newLive) {
            AddValues(o, -1);
            return;
        }
        if (!oldLive && newLive) {
            AddValues(n, 1);
            return;
        }
        // Neither state is live, so the sums never contained this record; only the status counter
        // had to move.
        if (!oldLive)
            return;
    } else if (!oldLive) {
        return;
    }
    if (o.l_entrust_amount == n.l_entrust_amount && o.en_entrust_balance == n.en_entrust_balance &&
        o.l_busin_amount == n.l_busin_amount)
        return;
    // The record was and stays live, so l_entrust_count is unchanged. An amount going from 500 to
    // 300 lowers a total of 1200 to 1000.
    en_entrust_amount += n.l_entrust_amount - o.l_entrust_amount;
    en_entrust_balance += n.en_entrust_balance - o.en_entrust_balance;
    en_busin_amount += n.l_busin_amount - o.l_busin_amount;
    DealBalance += n.en_deal_avg_price * n.l_busin_amount - o.en_deal_avg_price * o.l_busin_amount;
    Recompute();
}

// The record already carries its new amount and balance; the old ones come as arguments. No status
// is tested, so the caller decides whether the record counts in the totals. Deal sums are
// untouched, hence only the two figures that depend on the entrust amount are recomputed.
void TEntrustGroupEntity::AdjustForModify(const TEntrustStoreEntity& r, double OldAmount, double OldBalance)
{
    en_entrust_amount += r.l_entrust_amount - OldAmount;
    en_entrust_balance += r.en_entrust_balance - OldBalance;
    en_entrust_price = Divide(en_entrust_balance, en_entrust_amount);
    en_totaldeal_ratio = Divide(en_busin_amount, en_entrust_amount);
}

// The Kind argument, not the group's own Kind(), selects the layout identifier. When both agree,
// it equals the group's key.
void TEntrustGroupEntity::WriteToDataSet(TKwDataSet& ds, int Kind)
{
    // Columns absent from the data set are skipped, so one routine serves differing layouts.
    const auto set = [&ds](const char* name, const QVariant& v) {
        if (TKwField* f = ds.FindField(QLatin1String(name)))
            f->SetValue(v);
    };
    set("vc_inter_code", vc_inter_code);
    set("c_entrust_direction", c_entrust_direction);
    set("l_batch_serial_no", l_batch_serial_no);
    set("vc_entrust_direction_name", vc_entrust_direction_name);
    set("vc_report_code", vc_report_code);
    set("c_market_no", c_market_no);
    set("vc_stock_name", vc_stock_name);
    set("en_entrust_amount", en_entrust_amount);
    set("en_entrust_balance", en_entrust_balance);
    set("en_entrust_price", en_entrust_price);
    set("l_entrust_count", l_entrust_count);
    set("en_deal_avg_price", en_deal_avg_price);
    set("en_totaldeal_ratio", en_totaldeal_ratio);
    set("en_busin_amount", en_busin_amount);
    set("vc_layout_identify", Kind == 0 ? c_market_no + vc_inter_code + c_entrust_direction : SerialText(l_batch_serial_no));
}

// Must produce the same text as GetGroupKey: GroupFor searches by this key while AddGroup files by
// the other, and a difference would create a new group for each record. The market is part of the
// key, so the record must have been completed first. Market "1", contract "600000" and direction
// "2" give "16000002".
QString TEntrustGroupInterCodeEntDir::KeyOf(const TEntrustStoreEntity& r)
{
    return r.c_market_no + r.vc_inter_code + r.c_entrust_direction;
}

void TEntrustGroupInterCodeEntDir::GetGroupKey(QString& Key) const
{
    Key = c_market_no + vc_inter_code + c_entrust_direction;
}

QString TEntrustGroupCombi::KeyOf(const TEntrustStoreEntity& r)
{
    return SerialText(r.l_batch_serial_no);
}

// Matches KeyOf by using the same text form. Keys compare as text, so batch "10" sorts before
// batch "9".
void TEntrustGroupCombi::GetGroupKey(QString& Key) const
{
    Key = SerialText(l_batch_serial_no);
}

// The key is read once, at filing time; later changes to the group's texts do not move it.
int TEntrustGroupList::AddGroup(std::unique_ptr<TDataStoreGroupBase> Group)
{
    if (!Group)
        return -1;
    QString key;
    Group->GetGroupKey(key);
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key,
                                     [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // Computed before the insertion, which may invalidate the iterator. Both vectors receive the
    // entry at this index, since keys_[i] must describe groups_[i].
    const int index = int(at - keys_.begin());
    keys_.insert(at, key);
    groups_.insert(groups_.begin() + index, std::move(Group));
    return index;
}

// Scans every key because the order is case-sensitive and cannot serve a search without case. Of
// keys differing only in case, the last one is returned.
int TEntrustGroupList::IndexOfKey(const QString& Key) const
{
    for (int i = int(keys_.size()) - 1; i >= 0; --i)
        if (keys_[size_t(i)].compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Accepts the -1 of IndexOfKey or AddGroup and turns it into null.
TEntrustGroupEntity* TEntrustGroupList::GetGroup(int Index) const
{
    if (Index < 0 || Index >= int(groups_.size()))
        return nullptr;
    return static_cast<TEntrustGroupEntity*>(groups_[size_t(Index)].get());
}

TEntrustGroupEntity* TEntrustGroupList::GroupFor(const TEntrustStoreEntity& r)
{
    // Only finds or creates the group; the record joins it through AddEntity.
    const QString key = KeyOf(r);
    // Exact keys first: the case-insensitive scan is the list's contract, not a shortcut.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key,
                                     [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // The binary search stops at the first key not below the wanted one, so equality still has to
    // be checked.
    if (at != keys_.end() && *at == key)
        return GetGroup(int(at - keys_.begin()));
    // Texts go in before AddGroup, which derives the key from them.
    auto g = NewGroup();
    g->TakeTexts(r);
    return GetGroup(AddGroup(std::move(g)));
}

// The list subclasses differ only in the group type they create and the key they use; searching
// and filing stay in the base list.
std::unique_ptr<TEntrustGroupEntity> TEntrustGroupListInterCodeEntDir::NewGroup() const
{
    return std::make_unique<TEntrustGroupInterCodeEntDir>();
}

QString TEntrustGroupListInterCodeEntDir::KeyOf(const TEntrustStoreEntity& r) const
{
    return TEntrustGroupInterCodeEntDir::KeyOf(r);
}

std::unique_ptr<TEntrustGroupEntity> TEntrustGroupListCombi::NewGroup() const
{
    return std::make_unique<TEntrustGroupCombi>();
}

QString TEntrustGroupListCombi::KeyOf(const TEntrustStoreEntity& r) const
{
    return TEntrustGroupCombi::KeyOf(r);
}

// ---- classes -----------------------------------------------------------------------------

int TEntrustClassLaunchFlag::AddEntity(TEntrustStoreEntity* Record)
{
    int at = 0;
    // Null and a serial number already held are both refused before anything changes.
    if (!Record || FindStoreEntityIn(Records, at, Record->l_entrust_serial_no))
        return -1;
    // The three vectors take the entry at the same position, so index i means the same record in
    // each. Adding the record to the contract and batch groups is a separate step.
    Records.insert(Records.begin() + at, Record);
    Keys.insert(Keys.begin() + at, StoreKeyOf(Record->l_entrust_serial_no));
    StatusBits.insert(StatusBits.begin() + at, Record->StatusFilterBits());
    Record->Class = this;
    ++Count;
    return at;
}

// StatusBits holds a snapshot, which goes stale until this is called.
void TEntrustClassLaunchFlag::NoteStatus(const TEntrustStoreEntity& Record)
{
    const auto at = std::lower_bound(Keys.begin(), Keys.end(), StoreKeyOf(Record.l_entrust_serial_no));
    const size_t i = size_t(at - Keys.begin());
    // Comparing addresses keeps a different object with the same serial number, such as a working
    // copy, from altering the held record's bits. An absent record is ignored.
    if (i < Records.size() && Records[i] == &Record)
        StatusBits[i] = Record.StatusFilterBits();
}

// The records themselves are not freed, because the class does not own them.
void TEntrustClassLaunchFlag::Clear()
{
    LaunchFlag.clear();
    InterCodeGroups.Clear();
    CombiGroups.Clear();
    Count = 0;
    Records.clear();
    Keys.clear();
    StatusBits.clear();
}

// Every kind other than 0 yields the batch groups.
TEntrustGroupList& TEntrustClassLaunchFlag::GroupsOfKind(int Kind)
{
    if (Kind == 0)
        return InterCodeGroups;
    return CombiGroups;
}

int TEntrustClassListLaunchFlag::Add(std::unique_ptr<TEntrustClassLaunchFlag> Class)
{
    // Class must not be null, and its LaunchFlag must be set already and stay unchanged
    // afterwards, because the list is ordered by it.
    const QString flag = Class->LaunchFlag;
    const auto at = std::upper_bound(classes_.begin(), classes_.end(), flag,
                                     [](const QString& f, const auto& c) { return f.compare(c->LaunchFlag) < 0; });
    // Taken before the insertion, which may invalidate the iterator.
    const int index = int(at - classes_.begin());
    classes_.insert(at, std::move(Class));
    return index;
}

int TEntrustClassListLaunchFlag::IndexOf(const QString& Flag) const
{
    // The binary search relies on the ordinal order kept by Add. With 9 classes it starts at low 0
    // and high 8, so mid is 4; a class flag below the wanted one moves low to 5.
    if (classes_.size() >= 9) {
        int low = 0, high = int(classes_.size()) - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            const int c = classes_[size_t(mid)]->LaunchFlag.compare(Flag);
            if (c == 0)
                return mid;
            if (c < 0)
                low = mid + 1;
            else
                high = mid - 1;
        }
        return -1;
    }
    // In the short list the first match from the front wins when flags differ only in case.
    for (size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i]->LaunchFlag.compare(Flag, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// An index of -1 gives null, so the result of IndexOf can be passed straight in.
TEntrustClassLaunchFlag* TEntrustClassListLaunchFlag::GetItem(int Index) const
{
    if (Index < 0 || Index >= int(classes_.size()))
        return nullptr;
    return classes_[size_t(Index)].get();
}

// The list owns its classes, so pointers obtained from GetItem end here.
void TEntrustClassListLaunchFlag::ClearAll()
{
    for (auto& c : classes_)
        c->Clear();
    classes_.clear();
}

}  // namespace orders
