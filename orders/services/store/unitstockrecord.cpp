// The position record: its reference names, its reply rows, its figures and its dataset row.

#include "orders/services/store/unitstockdatastore.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/kwwritelog.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orders {

namespace {

using TReplyRow = TUnitStockStoreEntity::TReplyRow;
// Builds position records from reply rows, keeps their figures consistent and writes them out as
// view rows. The row loaders read fields through TReplyRow; insert rows also get security and unit
// names from a per-thread cache, which ForgetReferenceNames makes stale for all threads through
// one shared counter. MergeAmounts and MergeQuote bring partial rows into a full record. All of
// these figures meet in Recalculate, which needs the stock type, en_value and
// DeliveredAccumulateProfit set beforehand. On the way out, PutViewValues supplies the values in
// the order of kViewColumns to the three writers.
QString RowText(TReplyRow& r, const char* name)
{
    return r.Text(name);
}
double RowNumber(TReplyRow& r, const char* name)
{
    return r.Number(name);
}
int RowInt(TReplyRow& r, const char* name)
{
    return int(r.Integer(name));
}

// The type, blanks around it ignored, is "R" (no copy of the text on this hot path).
bool IsTypeR(const TUnitStockStoreEntity& e)
{
    return QStringView(e.c_stock_type).trimmed() == u"R";
}

}  // namespace

namespace {

// The names of a security and of a unit as the cache gave them, kept per thread until the
// next load asks again: a page of 500 rows holds few securities and units.
struct TStockNames {
    QString code, market, reportCode, name, stockType, assetClass, currencyName, marketName;
};
// Looked up by the packet's bytes of the code, so that a reply row's code needs no text of
// its own: every record of a security shares the one kept here.
struct TBytesHash {
    using is_transparent = void;
    // A string and a view of the same bytes hash alike, and with is_transparent and equal_to<> the
    // map can be searched by a view without building a string first.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
struct TUnitNames {
    // Stays 0 when the asset is not found, which ApplyReferenceNames takes as "unit unknown".
    int fund = 0;
    QString assetName, fundName;
};
// Starts at 1 while a new cache starts at 0, so a thread's first lookup takes the refresh path
// once, on empty maps.
std::atomic<unsigned> g_namesGeneration{1};
struct TNamesCache {
    unsigned generation = 0;
    std::unordered_map<QString, TStockNames> stocks;
    // The values point at entries of stocks. Entries of an unordered_map keep their address when
    // it grows, but erasing one from stocks alone would leave a dangling pointer here.
    std::unordered_map<std::string, const TStockNames*, TBytesHash, std::equal_to<>> stocksByBytes;
    std::unordered_map<int, TUnitNames> units;
};
// Each thread fills its own copy, so lookups need no lock; the price is that each thread asks the
// stores again for the same codes.
thread_local TNamesCache t_names;

TNamesCache& Names()
{
    // The cache is dropped by the thread that owns it, at its next lookup. References handed out
    // earlier die at that point, so a caller must not keep one across another lookup.
    if (t_names.generation != g_namesGeneration) {
        t_names.stocksByBytes.clear();
        t_names.stocks.clear();
        t_names.units.clear();
        t_names.generation = g_namesGeneration;
    }
    return t_names;
}

const TStockNames& StockNames(const QString& interCode)
{
    TNamesCache& c = Names();
    auto it = c.stocks.find(interCode);
    if (it != c.stocks.end())
        return it->second;
    TStockNames n;
    n.code = interCode;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QString currency;
    // A security that is not found leaves these texts empty, and that result is cached as well:
    // the store is not asked again for it until the generation changes.
    if (const RStockinfo* s = stocks.get() ? stocks->GetStock(interCode) : nullptr) {
        n.market = GbkDecode(s->Market);
        n.reportCode = GbkDecode(s->ReportCode);
        n.name = GbkDecode(s->Name);
        n.stockType = GbkDecode(s->StockType);
        n.assetClass = GbkDecode(s->AssetClass);
        currency = GbkDecode(s->Currency);
    }
    // The security holds only a currency code; its name comes from a second store and is not asked
    // for without a code.
    if (!currency.isEmpty()) {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(currency, n.currencyName);
    }
    n.marketName = MarketName(n.market);
    // The reference leads to the entry in the map, not to the local n, and stays valid while
    // further securities are added.
    return c.stocks.emplace(interCode, std::move(n)).first->second;
}

const TStockNames& StockNamesOfBytes(QByteArrayView gbk)
{
    TNamesCache& c = Names();
    // The key only looks at the packet's bytes, so a hit costs no decoding and no allocation.
    const std::string_view key(gbk.data(), size_t(gbk.size()));
    if (auto it = c.stocksByBytes.find(key); it != c.stocksByBytes.end())
        return *it->second;
    const TStockNames& n = StockNames(GbkDecode(gbk));
    // Here the bytes are copied into a string, because the cache outlives the packet they came
    // from.
    c.stocksByBytes.emplace(std::string(key), &n);
    return n;
}

const TUnitNames& UnitNames(int assetId)
{
    TNamesCache& c = Names();
    auto it = c.units.find(assetId);
    if (it != c.units.end())
        return it->second;
    TUnitNames n;
    TMemStoreRef<IAsset> assets("Asset");
    // The asset leads to the fund and the fund to its name. If only the fund is missing, its
    // number and the asset's name are still kept.
    if (const RAsset* a = assets.get() ? assets->GetAsset(assetId) : nullptr) {
        n.fund = a->FundId;
        n.assetName = GbkDecode(a->AssetName);
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds.get() ? funds->GetFund(n.fund) : nullptr)
            n.fundName = GbkDecode(f->FundName);
    }
    return c.units.emplace(assetId, std::move(n)).first->second;
}

}  // namespace

const QString& CachedStockMarket(const QString& InterCode)
{
    // The reference points into this thread's cache; copy the text if it is needed after a later
    // lookup.
    return StockNames(InterCode).market;
}

void ForgetReferenceNames()
{
    // Other threads' maps are not touched, only the counter they compare with. Records already
    // filled keep their names.
    ++g_namesGeneration;
}

namespace {

void ApplyReferenceNames(TUnitStockStoreEntity& e, const TStockNames& s)
{
    // With both market and report code empty the security counts as unknown, and the record keeps
    // the values it has. Otherwise the five are replaced together, so they come from the same
    // security.
    if (!s.market.isEmpty() || !s.reportCode.isEmpty()) {
        e.c_market_no = s.market;
        e.vc_report_code = s.reportCode;
        e.vc_stock_name = s.name;
        e.c_stock_type = s.stockType;
        e.c_asset_class = s.assetClass;
    }
    if (!s.currencyName.isEmpty())
        e.vc_currency_name = s.currencyName;
    if (!s.marketName.isEmpty())
        e.vc_market_name = s.marketName;
    // This lookup must stay behind the last use of s: it goes through Names, which clears the map
    // that s lives in if the generation has just changed.
    const TUnitNames& u = UnitNames(e.l_asset_id);
    if (u.fund != 0) {
        e.l_fund_id = u.fund;
        e.vc_asset_name = u.assetName;
        e.vc_fund_name = u.fundName;
    } else {
        // Without a known asset the record's own fund number is kept and its name is asked for
        // directly; an empty answer leaves the old name.
        if (const QString name = FundName(e.l_fund_id); !name.isEmpty())
            e.vc_fund_name = name;
    }
}

}  // namespace

void TUnitStockStoreEntity::FillReferenceNames()
{
    ApplyReferenceNames(*this, StockNames(vc_inter_code));
}

TBizField* TUnitStockStoreEntity::TReplyRow::Field(const char* name)
{
    // names are the loaders' literals: the same pointer each row
    for (const auto& [n, f] : fields_)
        if (n == name)
            return f;
    // The search runs once per name and row object. Since pointers are compared, a name built at
    // run time would miss the list, be searched again and add another entry on each new address.
    TBizField* f = reply_.FindField(name);
    fields_.emplace_back(name, f);
    return f;
}

QString TUnitStockStoreEntity::TReplyRow::Text(const char* name)
{
    return Field(name)->AsString();
}

double TUnitStockStoreEntity::TReplyRow::Number(const char* name)
{
    TBizField* f = Field(name);
    // Numeric fields are read directly; only the remaining types take the slower way through text.
    switch (f->GetType()) {
    case 'I':
        return double(f->AsInt64());
    case 'F':
        return f->AsFloat();
    default:
        return StrToFloatNoComma(f->AsString());
    }
}

bool TUnitStockStoreEntity::TReplyRow::RawText(const char* name, QByteArrayView& Bytes)
{
    const auto* f = dynamic_cast<const TBiz2FieldImpl*>(Field(name));
    // False tells the caller to use Text instead: the field is of another implementation, has no
    // valid index or holds a number. Bytes is then left unchanged.
    if (!f || f->GetIndex() < 0 || f->GetType() == 'I' || f->GetType() == 'F')
        return false;
    // The view does not own the bytes, so it must be used before the reply is moved on or
    // released.
    Bytes = f->RawText();
    return true;
}

qint64 TUnitStockStoreEntity::TReplyRow::Integer(const char* name)
{
    TBizField* f = Field(name);
    // Unlike in Number, a field of type 'F' is read through its text here.
    return f->GetType() == 'I' ? f->AsInt64() : StrToIntNoComma(f->AsString());
}

void TUnitStockStoreEntity::LoadInsertRow(TBizUnpacker& Reply)
{
    // The row object lives for this one call, so its remembered fields save nothing; a loop over
    // many rows should share one and call the other overload.
    TReplyRow row(Reply);
    LoadInsertRow(row);
}
void TUnitStockStoreEntity::LoadUpdateRow(TBizUnpacker& Reply)
{
    TReplyRow row(Reply);
    LoadUpdateRow(row);
}
void TUnitStockStoreEntity::LoadOtherRow(TBizUnpacker& Reply)
{
    TReplyRow row(Reply);
    LoadOtherRow(row);
}

void TUnitStockStoreEntity::LoadInsertRow(TReplyRow& r)
{
    l_data_change_flag = RowNumber(r, "l_data_change_flag");
    l_unit_id = RowNumber(r, "l_unit_id");
    l_asset_id = RowInt(r, "l_asset_id");
    QByteArrayView code;
    const TStockNames* names = nullptr;
    if (r.RawText("vc_inter_code", code)) {
        // Taking the code from the cache entry lets records of one security share a single text,
        // as QString copies share their data. The pointer also spares a second lookup further
        // down.
        names = &StockNamesOfBytes(code);
        vc_inter_code = names->code;
    } else {
        vc_inter_code = RowText(r, "vc_inter_code");
    }
    l_current_amount = RowNumber(r, "l_current_amount");
    l_usable_amount = RowNumber(r, "l_usable_amount");
    l_frozen_amount = RowNumber(r, "l_frozen_amount");
    en_last_price = RowNumber(r, "en_last_price");
    en_accumulate_Profit = RowNumber(r, "en_accumulate_profit");
    l_buy_amount = RowNumber(r, "l_buy_amount");
    l_sale_amount = RowNumber(r, "l_sale_amount");
    en_untransfered_invest = RowNumber(r, "en_untransfered_invest");
    en_buy_balance = RowNumber(r, "en_buy_balance");
    en_buy_fee = RowNumber(r, "en_buy_fee");
    en_current_cost = RowNumber(r, "en_current_cost");
    l_begin_amount = RowNumber(r, "l_begin_amount");
    en_sale_balance = RowNumber(r, "en_sale_balance");
    en_sale_fee = RowNumber(r, "en_sale_fee");
    l_date = RowInt(r, "l_date");
    en_yesterday_close_price = RowNumber(r, "en_yesterday_close_price");
    l_max_realdeal_serial_no = RowInt(r, "l_max_realdeal_serial_no");
    en_asset_value = 0;
    // The last four steps depend on their order: Recalculate reads en_value, picks its formula by
    // the stock type that the names bring, and overwrites en_accumulate_Profit, so the delivered
    // figure has to be saved before it.
    en_value = l_current_amount * en_last_price;
    ApplyReferenceNames(*this, names ? *names : StockNames(vc_inter_code));
    DeliveredAccumulateProfit = en_accumulate_Profit;
    Recalculate(*this);
}

// Loads amounts without code, names or prices, and does not call Recalculate. The derived figures
// are worked out by MergeAmounts on the record that has the rest.
void TUnitStockStoreEntity::LoadUpdateRow(TReplyRow& r)
{
    l_data_change_flag = RowNumber(r, "l_data_change_flag");
    l_unit_id = RowNumber(r, "l_unit_id");
    l_current_amount = RowNumber(r, "l_current_amount");
    l_usable_amount = RowNumber(r, "l_usable_amount");
    l_frozen_amount = RowNumber(r, "l_frozen_amount");
    en_accumulate_Profit = RowNumber(r, "en_accumulate_profit");
    l_buy_amount = RowNumber(r, "l_buy_amount");
    l_sale_amount = RowNumber(r, "l_sale_amount");
    en_buy_balance = RowNumber(r, "en_buy_balance");
    en_buy_fee = RowNumber(r, "en_buy_fee");
    en_current_cost = RowNumber(r, "en_current_cost");
    en_sale_balance = RowNumber(r, "en_sale_balance");
    en_sale_fee = RowNumber(r, "en_sale_fee");
    DeliveredAccumulateProfit = RowNumber(r, "en_accumulate_profit");
    l_max_realdeal_serial_no = RowInt(r, "l_max_realdeal_serial_no");
    en_value = l_current_amount * en_last_price;
}

void TUnitStockStoreEntity::LoadOtherRow(TReplyRow& r)
{
    l_unit_id = RowNumber(r, "l_unit_id");
    en_last_price = RowNumber(r, "en_last_price");
    en_yesterday_close_price = RowNumber(r, "en_yesterday_close_price");
    // Zero means no asset value is known; once MergeQuote has copied it, Recalculate leaves the
    // earlier en_value_per_assetvalue alone.
    en_asset_value = 0;
}

void TUnitStockStoreEntity::MergeAmounts(TUnitStockStoreEntity& t, const TUnitStockStoreEntity& s)
{
    t.l_current_amount = s.l_current_amount;
    t.l_usable_amount = s.l_usable_amount;
    t.l_frozen_amount = s.l_frozen_amount;
    t.en_accumulate_Profit = s.en_accumulate_Profit;
    t.en_current_cost = s.en_current_cost;
    t.l_buy_amount = s.l_buy_amount;
    t.l_sale_amount = s.l_sale_amount;
    t.en_buy_balance = s.en_buy_balance;
    t.en_buy_fee = s.en_buy_fee;
    t.en_sale_balance = s.en_sale_balance;
    t.en_sale_fee = s.en_sale_fee;
    t.l_data_change_flag = s.l_data_change_flag;
    // Relies on s still holding the delivered profit, as it does after LoadUpdateRow; in a
    // recalculated record that member is the computed total.
    t.DeliveredAccumulateProfit = s.en_accumulate_Profit;
    // The value is worked out anew from the target's own price, since an update row brings none.
    // With 60 held at 16 it becomes 960.
    t.en_value = t.l_current_amount * t.en_last_price;
    Recalculate(t);
}

void TUnitStockStoreEntity::MergeQuote(TUnitStockStoreEntity& t, const TUnitStockStoreEntity& s)
{
    t.en_last_price = s.en_last_price;
    t.en_asset_value = s.en_asset_value;
    t.en_yesterday_close_price = s.en_yesterday_close_price;
    // The reverse of MergeAmounts: the amount is the target's and the price is new, so the value
    // has to be computed again before Recalculate.
    t.en_value = t.l_current_amount * t.en_last_price;
    Recalculate(t);
}

void TUnitStockStoreEntity::Assign(TUnitStockStoreEntity& Target, const TUnitStockStoreEntity& Source)
{
    Target = Source;
}

namespace {

// RoundToDigits with a short way for the common case: a value whose scaled fraction is far
// from a half rounds the same with std::round; halves and values near them (where the
// tolerance decides) and huge values take the shared routine.
double Round2(double x)
{
    return RoundDigitsFast(x, 100.0, 2);
}
double Round4(double x)
{
    return RoundDigitsFast(x, 10000.0, 4);
}

}  // namespace

// scale must be 10 to the power of digits, because the short way uses only scale and the shared
// routine only digits. With 12.3456, 100 and 2, the scaled value 1234.56 has the fraction 0.56,
// clear of a half, and gives 1235 and so 12.35. For 1.005 the fraction is almost exactly 0.5, so
// RoundToDigits decides.
double RoundDigitsFast(double x, double scale, int digits)
{
    const double scaled = x * scale;
    // The limit keeps llround well inside 64 bits. A NaN fails the comparison too and goes to the
    // shared routine.
    if (std::fabs(scaled) < 1e15) {
        const double frac = std::fabs(scaled - std::trunc(scaled));
        if (std::fabs(frac - 0.5) > 1e-6)
            return static_cast<double>(static_cast<long double>(std::llround(scaled)) / scale);
    }
    return RoundToDigits(x, digits);
}

void TUnitStockStoreEntity::Recalculate(TUnitStockStoreEntity& e)
{
    const bool typeR = IsTypeR(e);
    // The whole buying cost as an integer in 1/10000 units, so that the division below starts from
    // an amount already rounded to four decimals. An invest of 1000, a balance of 500 and a fee of
    // 5 give 15050000.
    const std::int64_t a = std::llround((e.en_untransfered_invest + e.en_buy_balance + e.en_buy_fee) * 10000);
    std::int64_t held = 0;  // the held part of the cost, 1/10000 units
    if (!typeR) {
        // The cost is spread over what is held and what was sold. With 60 held, 40 sold and a cost
        // of 1505, the cost price is 15.05 and the held part 903; at a value of 960 the floating
        // profit is 57.
        const double s = e.l_current_amount + e.l_sale_amount;
        if (s == 0) {
            // With nothing held or sold, held stays 0 too, so en_invest becomes 0 and no division
            // by zero takes place.
            e.en_cost_price = 0;
        } else {
            e.en_cost_price = double(a) / s / 10000;
            held = std::llround(double(a) * (e.l_current_amount / s));
        }
        // Sale proceeds less fee and less the cost of the sold part, on top of the delivered
        // profit. With the 40 above sold for 640, a fee of 2 and nothing delivered, that is 640 -
        // 2 - 602 = 36.
        e.en_real_profit = e.DeliveredAccumulateProfit + e.en_sale_balance - e.en_sale_fee -
                           e.en_cost_price * e.l_sale_amount;
        e.en_invest = Round2(double(held) / 10000);
        e.en_float_profit = e.en_value - e.en_invest;
    } else {
        // For type R the current cost is used as it is, and en_real_profit is not computed but
        // keeps its former value.
        e.en_cost_price = e.l_current_amount == 0 ? 0 : e.en_current_cost / e.l_current_amount;
        e.en_invest = e.en_current_cost;
        // The direction turns the sign: a value of 1050 against a cost of 1000 gives 50 for
        // direction "1" and -50 for the others, an empty one included.
        e.en_float_profit = (e.en_value - e.en_current_cost) * (e.c_position_direction == u"1" ? 1 : -1);
    }
    // This ratio is relative to the present value and not rounded, while en_profit_ratio below is
    // relative to the invested cost and rounded to two digits: 57 on 960 gives 5.9375, and on 903
    // it gives 6.31.
    e.en_float_profit_ratio = e.en_value == 0 ? 0 : e.en_float_profit * 100 / e.en_value;
    if (e.en_asset_value > 0)
        e.en_value_per_assetvalue = Round4(e.en_value / e.en_asset_value * 100);
    // Overwrites the member that the loaders fill from the reply. The real profit above therefore
    // starts from DeliveredAccumulateProfit; starting from this member would add the profit again
    // on each call.
    e.en_accumulate_Profit = e.en_float_profit + e.en_real_profit;
    e.en_profit_ratio = e.en_invest == 0 ? 0 : Round2(e.en_float_profit * 100 / e.en_invest);
}

void TUnitStockStoreEntity::LoadFromDataSet(TKwDataSet& ds)
{
    TDataStoreEntityBase::LoadFromDataSet(ds);
    // An inactive or empty dataset leaves the record with just what the base method did.
    if (!ds.Active() || ds.RecordCount() < 1)
        return;
    const auto num = [&ds](const char* n) { return ds.FieldByName(QLatin1String(n)).AsFloat(); };
    const auto txt = [&ds](const char* n) { return ds.FieldByName(QLatin1String(n)).AsString(); };
    l_data_change_flag = num("l_data_change_flag");
    l_date = int(num("l_date"));
    l_unit_id = num("l_unit_id");
    l_asset_id = int(num("l_asset_id"));
    vc_inter_code = txt("vc_inter_code");
    l_current_amount = num("l_current_amount");
    l_usable_amount = num("l_usable_amount");
    l_frozen_amount = num("l_frozen_amount");
    en_last_price = num("en_last_price");
    en_accumulate_Profit = num("en_accumulate_profit");
    l_buy_amount = num("l_buy_amount");
    l_sale_amount = num("l_sale_amount");
    en_untransfered_invest = num("en_untransfered_invest");
    en_buy_balance = num("en_buy_balance");
    en_buy_fee = num("en_buy_fee");
    en_current_cost = num("en_current_cost");
    en_asset_value = num("en_asset_value");
    l_begin_amount = num("l_begin_amount");
    en_sale_balance = num("en_sale_balance");
    en_sale_fee = num("en_sale_fee");
    en_yesterday_close_price = num("en_yesterday_close_price");
    en_value = l_current_amount * en_last_price;
    // The names come first because they may change the stock type, by which Recalculate chooses
    // its formula.
    FillReferenceNames();
    Recalculate(*this);
}

// ---- the view's dataset ----------------------------------------------------------------

namespace {

// The view's fields in the order of its values.
const TDataGridColumn kViewColumns[] = {
    {.field = "l_unit_id", .type = kwfield::ftFloat},
    {.field = "l_data_change_flag", .type = kwfield::ftFloat},
    {.field = "l_date", .type = kwfield::ftInteger},
    {.field = "vc_report_code", .type = kwfield::ftString, .size = 20},
    {.field = "vc_stock_name", .type = kwfield::ftString, .size = 100},
    {.field = "vc_market_name", .type = kwfield::ftString, .size = 16},
    {.field = "vc_currency_name", .type = kwfield::ftString, .size = 20},
    {.field = "l_current_amount", .type = kwfield::ftFloat},
    {.field = "l_usable_amount", .type = kwfield::ftFloat},
    {.field = "en_last_price", .type = kwfield::ftFloat},
    {.field = "en_cost_price", .type = kwfield::ftFloat},
    {.field = "en_invest", .type = kwfield::ftFloat},
    {.field = "en_value", .type = kwfield::ftFloat},
    {.field = "en_accumulate_Profit", .type = kwfield::ftFloat},
    {.field = "en_float_profit", .type = kwfield::ftFloat},
    {.field = "en_float_profit_ratio", .type = kwfield::ftFloat},
    {.field = "l_buy_amount", .type = kwfield::ftFloat},
    {.field = "l_sale_amount", .type = kwfield::ftFloat},
    {.field = "en_value_per_assetvalue", .type = kwfield::ftFloat},
    {.field = "en_untransfered_invest", .type = kwfield::ftFloat},
    {.field = "en_buy_balance", .type = kwfield::ftFloat},
    {.field = "en_buy_fee", .type = kwfield::ftFloat},
    {.field = "c_stock_type", .type = kwfield::ftString, .size = 1},
    {.field = "c_position_direction", .type = kwfield::ftString, .size = 1},
    {.field = "en_asset_value", .type = kwfield::ftFloat},
    {.field = "en_current_cost", .type = kwfield::ftFloat},
    {.field = "l_asset_id", .type = kwfield::ftInteger},
    {.field = "vc_inter_code", .type = kwfield::ftString, .size = 16},
    {.field = "l_fund_id", .type = kwfield::ftInteger},
    {.field = "c_market_no", .type = kwfield::ftString, .size = 1},
    {.field = "c_asset_class", .type = kwfield::ftString, .size = 1},
    {.field = "l_begin_amount", .type = kwfield::ftFloat},
    {.field = "en_sale_balance", .type = kwfield::ftFloat},
    {.field = "en_sale_fee", .type = kwfield::ftFloat},
    {.field = "en_profit_ratio", .type = kwfield::ftFloat},
    {.field = "en_real_profit", .type = kwfield::ftFloat},
    {.field = "l_frozen_amount", .type = kwfield::ftFloat},
    {.field = "vc_asset_name", .type = kwfield::ftString, .size = 32},
    {.field = "vc_fund_name", .type = kwfield::ftString, .size = 32},
    {.field = "vc_layout_identify", .type = kwfield::ftString, .size = 20},
    {.field = "en_yesterday_close_price", .type = kwfield::ftFloat},
    {.field = "en_updown_ratio", .type = kwfield::ftFloat},
};
// UnitStockViewFields compares this with a dataset's field count to see whether it may try the
// columns by position.
constexpr int kViewColumnCount = int(sizeof kViewColumns / sizeof kViewColumns[0]);

}  // namespace

void CreateUnitStockFields(TKwDataSet& DataSet)
{
    for (const TDataGridColumn& c : kViewColumns)
        DataSet.AddFieldDef(QLatin1String(c.field), c.type, c.size);
    // The definitions are added first, in table order, so a column's position in the dataset
    // equals its index in kViewColumns.
    DataSet.CreateDataSet();
}

namespace {

// The view's values of a record in the order of its columns.
template <typename Put>
void PutViewValues(const TUnitStockStoreEntity& e, Put&& put)
{
    // The callers find a value's column by counting the calls, so there must be one put for each
    // of the 42 entries of kViewColumns. The compiler does not check this: a value added or moved
    // here needs the same change in that table.
    put(e.l_unit_id);
    put(e.l_data_change_flag);
    put(e.l_date);
    put(e.vc_report_code);
    put(e.vc_stock_name);
    put(e.vc_market_name);
    put(e.vc_currency_name);
    put(e.l_current_amount);
    put(e.l_usable_amount);
    put(e.en_last_price);
    put(e.en_cost_price);
    put(e.en_invest);
    put(e.en_value);
    put(e.en_accumulate_Profit);
    put(e.en_float_profit);
    put(e.en_float_profit_ratio);
    put(e.l_buy_amount);
    put(e.l_sale_amount);
    put(e.en_value_per_assetvalue);
    put(e.en_untransfered_invest);
    put(e.en_buy_balance);
    put(e.en_buy_fee);
    put(e.c_stock_type);
    put(e.c_position_direction);
    put(e.en_asset_value);
    put(e.en_current_cost);
    put(e.l_asset_id);
    put(e.vc_inter_code);
    put(e.l_fund_id);
    put(e.c_market_no);
    put(e.c_asset_class);
    put(e.l_begin_amount);
    put(e.en_sale_balance);
    put(e.en_sale_fee);
    put(e.en_profit_ratio);
    put(e.en_real_profit);
    put(e.l_frozen_amount);
    // The asset name stands before the fund name here, the other way round than in the local
    // table's fields.
    put(e.vc_asset_name);
    put(e.vc_fund_name);
    // the number's shortest text; a whole one written without the general formatting's cost
    const double id = e.l_unit_id;
    // Below 1e15 a whole number has at most 15 digits, so both ways give the same text, 1200 as
    // "1200". Negative zero is kept off the integer way, which would lose its sign, and 12.5 takes
    // the general one.
    put(id == std::trunc(id) && std::abs(id) < 1e15 && !(id == 0 && std::signbit(id)) ? QString::number(qint64(id))
                                                                                      : QString::number(id, 'g', 15));
    put(e.en_yesterday_close_price);
    // the up-down ratio from the row's own last price and previous close
    const double l = e.en_last_price, c = e.en_yesterday_close_price;
    // A last price of 10.5 against a previous close of 10 gives 5, in percent. Without a previous
    // close the ratio is 0 instead of a division by zero.
    put(FloatEqual(c, 0) ? 0.0 : (l - c) / c * 100);
}

}  // namespace

std::vector<int> UnitStockViewFields(TKwDataSet& ds)
{
    // The columns by position when the dataset is ours, else by name (a view may add or leave out columns).
    const bool ours = ds.FieldCount() == kViewColumnCount;
    std::vector<int> out;
    out.reserve(kViewColumnCount);
    for (int at = 0; at < kViewColumnCount; ++at) {
        const QLatin1String name(kViewColumns[at].field);
        // A matching field count is not enough, so the name at each position is compared as well,
        // and a column that stands elsewhere is searched by name.
        TKwField* f = ours && ds.Fields(at).FieldName() == name ? &ds.Fields(at) : ds.FindField(name);
        // A missing column still gets its place, marked -1, so that the index in this list stays
        // the index in kViewColumns.
        out.push_back(f ? f->Index() : -1);
    }
    return out;
}

void TUnitStockStoreEntity::SaveToDataSet(TKwDataSet& ds, TRefreshDataInfoBase*)
{
    // The columns are worked out anew for each record saved this way; SaveToRow takes them
    // ready-made, which suits writing many rows.
    const std::vector<int> fields = UnitStockViewFields(ds);
    size_t at = 0;
    PutViewValues(*this, [&](const auto& v) {
        // The counter moves on for a missing column too; otherwise the values after it would land
        // one column off.
        if (const int f = fields[at++]; f >= 0)
            ds.Fields(f).SetValue(QVariant(v));
    });
}

void UnitStockViewValues(const TUnitStockStoreEntity& Record, QVariantList& Values)
{
    // Values is appended to and not cleared, and it gets all the values in table order, whichever
    // columns a view shows.
    PutViewValues(Record, [&](const auto& v) { Values.append(QVariant(v)); });
}

void TUnitStockStoreEntity::SaveToRow(TKwRowTexts& Row, const std::vector<int>& Fields) const
{
    size_t at = 0;
    // Fields must be a list from UnitStockViewFields, with an entry for each value: the index is
    // not checked, and a shorter list would be read past its end.
    PutViewValues(*this, [&](const auto& v) { Row.Set(Fields[at++], v); });
}

}  // namespace orders
