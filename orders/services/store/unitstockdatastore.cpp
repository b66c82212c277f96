#include "orders/services/store/unitstockdatastore.h"

#include "orders/services/store/storefileaside.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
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
#include <unordered_map>

namespace orders {

// ======================================================================================
// The record
// ======================================================================================

namespace {

using TReplyRow = TUnitStockStoreEntity::TReplyRow;
QString RowText(TReplyRow& r, const char* name) { return r.Text(name); }
double RowNumber(TReplyRow& r, const char* name) { return r.Number(name); }
int RowInt(TReplyRow& r, const char* name) { return int(r.Integer(name)); }
int RowInt(TBizUnpacker& r, const char* name) { return int(StrToIntNoComma(r.FindField(name)->AsString())); }

// The type, blanks around it ignored, is "R" (no copy of the text on this hot path).
bool IsTypeR(const TUnitStockStoreEntity& e) { return QStringView(e.c_stock_type).trimmed() == u"R"; }

}  // namespace

namespace {

// The names of a security and of a unit as the cache gave them, kept per thread until the
// next load asks again: a page of 500 rows holds few securities and units.
struct TStockNames {
    QString market, reportCode, name, stockType, assetClass, currencyName, marketName;
};
struct TUnitNames {
    int fund = 0;
    QString assetName, fundName;
};
std::atomic<unsigned> g_namesGeneration{1};
struct TNamesCache {
    unsigned generation = 0;
    std::unordered_map<QString, TStockNames> stocks;
    std::unordered_map<int, TUnitNames> units;
};
thread_local TNamesCache t_names;

TNamesCache& Names()
{
    if (t_names.generation != g_namesGeneration) {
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
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QString currency;
    if (const RStockinfo* s = stocks.get() ? stocks->GetStock(interCode) : nullptr) {
        n.market = GbkDecode(s->Market);
        n.reportCode = GbkDecode(s->ReportCode);
        n.name = GbkDecode(s->Name);
        n.stockType = GbkDecode(s->StockType);
        n.assetClass = GbkDecode(s->AssetClass);
        currency = GbkDecode(s->Currency);
    }
    if (!currency.isEmpty()) {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(currency, n.currencyName);
    }
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    if (const RMarketinfo* m = markets.get() ? markets->GetMarket(n.market) : nullptr)
        n.marketName = GbkDecode(m->Name);
    return c.stocks.emplace(interCode, std::move(n)).first->second;
}

const TUnitNames& UnitNames(int assetId)
{
    TNamesCache& c = Names();
    auto it = c.units.find(assetId);
    if (it != c.units.end())
        return it->second;
    TUnitNames n;
    TMemStoreRef<IAsset> assets("Asset");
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

void ForgetReferenceNames()
{
    ++g_namesGeneration;
}

void TUnitStockStoreEntity::FillReferenceNames()
{
    const TStockNames& s = StockNames(vc_inter_code);
    if (!s.market.isEmpty() || !s.reportCode.isEmpty()) {
        c_market_no = s.market;
        vc_report_code = s.reportCode;
        vc_stock_name = s.name;
        c_stock_type = s.stockType;
        c_asset_class = s.assetClass;
    }
    if (!s.currencyName.isEmpty())
        vc_currency_name = s.currencyName;
    if (!s.marketName.isEmpty())
        vc_market_name = s.marketName;
    const TUnitNames& u = UnitNames(l_asset_id);
    if (u.fund != 0) {
        l_fund_id = u.fund;
        vc_asset_name = u.assetName;
        vc_fund_name = u.fundName;
    } else {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds.get() ? funds->GetFund(l_fund_id) : nullptr)
            vc_fund_name = GbkDecode(f->FundName);
    }
}

TBizField* TUnitStockStoreEntity::TReplyRow::Field(const char* name)
{
    // names are the loaders' literals: the same pointer each row
    for (const auto& [n, f] : fields_)
        if (n == name)
            return f;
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
    switch (f->GetType()) {
    case 'I':
        return double(f->AsInt64());
    case 'F':
        return f->AsFloat();
    default:
        return StrToFloatNoComma(f->AsString());
    }
}

qint64 TUnitStockStoreEntity::TReplyRow::Integer(const char* name)
{
    TBizField* f = Field(name);
    return f->GetType() == 'I' ? f->AsInt64() : StrToIntNoComma(f->AsString());
}

void TUnitStockStoreEntity::LoadInsertRow(TBizUnpacker& Reply)
{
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
    vc_inter_code = RowText(r, "vc_inter_code");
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
    en_value = l_current_amount * en_last_price;
    FillReferenceNames();
    DeliveredAccumulateProfit = en_accumulate_Profit;
    Recalculate(*this);
}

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
    t.DeliveredAccumulateProfit = s.en_accumulate_Profit;
    t.en_value = t.l_current_amount * t.en_last_price;
    Recalculate(t);
}

void TUnitStockStoreEntity::MergeQuote(TUnitStockStoreEntity& t, const TUnitStockStoreEntity& s)
{
    t.en_last_price = s.en_last_price;
    t.en_asset_value = s.en_asset_value;
    t.en_yesterday_close_price = s.en_yesterday_close_price;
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
double Round2(double x) { return RoundDigitsFast(x, 100.0, 2); }
double Round4(double x) { return RoundDigitsFast(x, 10000.0, 4); }

}  // namespace

double RoundDigitsFast(double x, double scale, int digits)
{
    const double scaled = x * scale;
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
    const std::int64_t a = std::llround((e.en_untransfered_invest + e.en_buy_balance + e.en_buy_fee) * 10000);
    std::int64_t held = 0;  // the held part of the cost, 1/10000 units
    if (!typeR) {
        const double s = e.l_current_amount + e.l_sale_amount;
        if (s == 0) {
            e.en_cost_price = 0;
        } else {
            e.en_cost_price = double(a) / s / 10000;
            held = std::llround(double(a) * (e.l_current_amount / s));
        }
        e.en_real_profit = e.DeliveredAccumulateProfit + e.en_sale_balance - e.en_sale_fee - e.en_cost_price * e.l_sale_amount;
        e.en_invest = Round2(double(held) / 10000);
        e.en_float_profit = e.en_value - e.en_invest;
    } else {
        e.en_cost_price = e.l_current_amount == 0 ? 0 : e.en_current_cost / e.l_current_amount;
        e.en_invest = e.en_current_cost;
        e.en_float_profit = (e.en_value - e.en_current_cost) * (e.c_position_direction == u"1" ? 1 : -1);
    }
    e.en_float_profit_ratio = e.en_value == 0 ? 0 : e.en_float_profit * 100 / e.en_value;
    if (e.en_asset_value > 0)
        e.en_value_per_assetvalue = Round4(e.en_value / e.en_asset_value * 100);
    e.en_accumulate_Profit = e.en_float_profit + e.en_real_profit;
    e.en_profit_ratio = e.en_invest == 0 ? 0 : Round2(e.en_float_profit * 100 / e.en_invest);
}

void TUnitStockStoreEntity::LoadFromDataSet(TKwDataSet& ds)
{
    TDataStoreEntityBase::LoadFromDataSet(ds);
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
    FillReferenceNames();
    Recalculate(*this);
}

// ---- the local file's fields --------------------------------------------------------

namespace {

struct TFileField {
    const char* spec;
    enum Kind : char { Num, Int, Text } kind;
};

// The 40 fields in file order: LoadFromMemDbf reads them by position.
const TFileField kFileFields[] = {
    {"l_unit_id|N|10|0", TFileField::Num}, {"l_data_change_flag|N|10|0", TFileField::Num},
    {"l_date|N|8|0", TFileField::Int}, {"vc_report_code|C|20", TFileField::Text},
    {"vc_stock_name|C|100", TFileField::Text}, {"vc_market_name|C|16", TFileField::Text},
    {"vc_currency_name|C|20", TFileField::Text}, {"l_current_amount|F|18|4", TFileField::Num},
    {"l_usable_amount|F|18|4", TFileField::Num}, {"en_last_price|F|16|8", TFileField::Num},
    {"en_cost_price|F|16|8", TFileField::Num}, {"en_invest|F|12|2", TFileField::Num},
    {"en_value|F|18|4", TFileField::Num}, {"en_accumulate_Profit|F|16|2", TFileField::Num},
    {"en_float_profit|F|16|4", TFileField::Num}, {"en_float_profit_ratio|F|16|4", TFileField::Num},
    {"l_buy_amount|F|18|4", TFileField::Num}, {"l_sale_amount|F|18|4", TFileField::Num},
    {"en_value_per_assetvalue|F|16|4", TFileField::Num}, {"en_untransfered_invest|F|16|2", TFileField::Num},
    {"en_buy_balance|F|16|2", TFileField::Num}, {"en_buy_fee|F|12|2", TFileField::Num},
    {"c_stock_type|C|1", TFileField::Text}, {"c_position_direction|C|1", TFileField::Text},
    {"en_asset_value|F|16|2", TFileField::Num}, {"en_current_cost|F|16|2", TFileField::Num},
    {"l_asset_id|N|4|0", TFileField::Int}, {"vc_inter_code|C|8", TFileField::Text},
    {"l_fund_id|N|8|0", TFileField::Int}, {"c_market_no|C|1", TFileField::Text},
    {"c_asset_class|C|1", TFileField::Text}, {"l_begin_amount|F|16|4", TFileField::Num},
    {"en_sale_balance|F|16|2", TFileField::Num}, {"en_sale_fee|F|12|2", TFileField::Num},
    {"en_profit_ratio|F|16|2", TFileField::Num}, {"en_real_profit|F|16|2", TFileField::Num},
    {"l_frozen_amount|F|14|2", TFileField::Num}, {"vc_fund_name|c|32|0", TFileField::Text},
    {"vc_asset_name|c|32|0", TFileField::Text}, {"en_yesterday_close_price|F|16|8", TFileField::Num},
};
constexpr int kFileFieldCount = int(sizeof kFileFields / sizeof kFileFields[0]);
static_assert(kFileFieldCount == 40);

// The record's member behind each file field, in file order.
struct TMemberRef {
    double* num = nullptr;
    int* integer = nullptr;
    QString* text = nullptr;
};
std::array<TMemberRef, 40> Members(TUnitStockStoreEntity& e)
{
    return {{{&e.l_unit_id}, {&e.l_data_change_flag}, {nullptr, &e.l_date}, {nullptr, nullptr, &e.vc_report_code},
             {nullptr, nullptr, &e.vc_stock_name}, {nullptr, nullptr, &e.vc_market_name},
             {nullptr, nullptr, &e.vc_currency_name}, {&e.l_current_amount}, {&e.l_usable_amount},
             {&e.en_last_price}, {&e.en_cost_price}, {&e.en_invest}, {&e.en_value}, {&e.en_accumulate_Profit},
             {&e.en_float_profit}, {&e.en_float_profit_ratio}, {&e.l_buy_amount}, {&e.l_sale_amount},
             {&e.en_value_per_assetvalue}, {&e.en_untransfered_invest}, {&e.en_buy_balance}, {&e.en_buy_fee},
             {nullptr, nullptr, &e.c_stock_type}, {nullptr, nullptr, &e.c_position_direction}, {&e.en_asset_value},
             {&e.en_current_cost}, {nullptr, &e.l_asset_id}, {nullptr, nullptr, &e.vc_inter_code},
             {nullptr, &e.l_fund_id}, {nullptr, nullptr, &e.c_market_no}, {nullptr, nullptr, &e.c_asset_class},
             {&e.l_begin_amount}, {&e.en_sale_balance}, {&e.en_sale_fee}, {&e.en_profit_ratio}, {&e.en_real_profit},
             {&e.l_frozen_amount}, {nullptr, nullptr, &e.vc_fund_name}, {nullptr, nullptr, &e.vc_asset_name},
             {&e.en_yesterday_close_price}}};
}

QString FieldNameOf(const char* spec)
{
    return QString::fromLatin1(spec).section(QLatin1Char('|'), 0, 0);
}

}  // namespace

void TUnitStockStoreEntity::LoadFromMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFileFieldCount && i < File.FieldCount(); ++i) {
        TMemField* f = File.GetField(i);
        if (m[size_t(i)].num)
            *m[size_t(i)].num = f->AsFloat();
        else if (m[size_t(i)].integer)
            *m[size_t(i)].integer = f->AsInteger();
        else
            *m[size_t(i)].text = f->AsString();
    }
    DeliveredAccumulateProfit = en_accumulate_Profit;
}

void TUnitStockStoreEntity::SaveToMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFileFieldCount; ++i) {
        TMemField* f = File.FieldByName(FieldNameOf(kFileFields[i].spec));
        if (m[size_t(i)].num)
            f->SetAsFloat(*m[size_t(i)].num);
        else if (m[size_t(i)].integer)
            f->SetAsInteger(*m[size_t(i)].integer);
        else
            f->SetAsString(*m[size_t(i)].text);
    }
}

// ---- the view's dataset ----------------------------------------------------------------

namespace {

struct TViewColumn {
    const char* name;
    uint8_t type;
    int size;
};
const TViewColumn kViewColumns[] = {
    {"l_unit_id", kwfield::ftFloat, 0}, {"l_data_change_flag", kwfield::ftFloat, 0}, {"l_date", kwfield::ftInteger, 0},
    {"vc_report_code", kwfield::ftString, 20}, {"vc_stock_name", kwfield::ftString, 100},
    {"vc_market_name", kwfield::ftString, 16}, {"vc_currency_name", kwfield::ftString, 20},
    {"l_current_amount", kwfield::ftFloat, 0}, {"l_usable_amount", kwfield::ftFloat, 0},
    {"en_last_price", kwfield::ftFloat, 0}, {"en_cost_price", kwfield::ftFloat, 0}, {"en_invest", kwfield::ftFloat, 0},
    {"en_value", kwfield::ftFloat, 0}, {"en_accumulate_Profit", kwfield::ftFloat, 0},
    {"en_float_profit", kwfield::ftFloat, 0}, {"en_float_profit_ratio", kwfield::ftFloat, 0},
    {"l_buy_amount", kwfield::ftFloat, 0}, {"l_sale_amount", kwfield::ftFloat, 0},
    {"en_value_per_assetvalue", kwfield::ftFloat, 0}, {"en_untransfered_invest", kwfield::ftFloat, 0},
    {"en_buy_balance", kwfield::ftFloat, 0}, {"en_buy_fee", kwfield::ftFloat, 0}, {"c_stock_type", kwfield::ftString, 1},
    {"c_position_direction", kwfield::ftString, 1}, {"en_asset_value", kwfield::ftFloat, 0},
    {"en_current_cost", kwfield::ftFloat, 0}, {"l_asset_id", kwfield::ftInteger, 0},
    {"vc_inter_code", kwfield::ftString, 16}, {"l_fund_id", kwfield::ftInteger, 0}, {"c_market_no", kwfield::ftString, 1},
    {"c_asset_class", kwfield::ftString, 1}, {"l_begin_amount", kwfield::ftFloat, 0},
    {"en_sale_balance", kwfield::ftFloat, 0}, {"en_sale_fee", kwfield::ftFloat, 0}, {"en_profit_ratio", kwfield::ftFloat, 0},
    {"en_real_profit", kwfield::ftFloat, 0}, {"l_frozen_amount", kwfield::ftFloat, 0},
    {"vc_asset_name", kwfield::ftString, 32}, {"vc_fund_name", kwfield::ftString, 32},
    {"vc_layout_identify", kwfield::ftString, 20}, {"en_yesterday_close_price", kwfield::ftFloat, 0},
    {"en_updown_ratio", kwfield::ftFloat, 0},
};
constexpr int kViewColumnCount = int(sizeof kViewColumns / sizeof kViewColumns[0]);

}  // namespace

void CreateUnitStockFields(TKwDataSet& DataSet)
{
    for (const TViewColumn& c : kViewColumns)
        DataSet.AddFieldDef(QLatin1String(c.name), c.type, c.size);
    DataSet.CreateDataSet();
}

void TUnitStockStoreEntity::SaveToDataSet(TKwDataSet& ds, TRefreshDataInfoBase*)
{
    // The columns by position when the dataset is ours, else by name (a view may add or leave out columns).
    const bool ours = ds.FieldCount() == kViewColumnCount;
    int at = 0;
    const auto set = [&](const QVariant& v) {
        const TViewColumn& c = kViewColumns[at];
        TKwField* f = ours && ds.Fields(at).FieldName() == QLatin1String(c.name) ? &ds.Fields(at)
                                                                               : ds.FindField(QLatin1String(c.name));
        ++at;
        if (f)
            f->SetValue(v);
    };
    set(l_unit_id);
    set(l_data_change_flag);
    set(l_date);
    set(vc_report_code);
    set(vc_stock_name);
    set(vc_market_name);
    set(vc_currency_name);
    set(l_current_amount);
    set(l_usable_amount);
    set(en_last_price);
    set(en_cost_price);
    set(en_invest);
    set(en_value);
    set(en_accumulate_Profit);
    set(en_float_profit);
    set(en_float_profit_ratio);
    set(l_buy_amount);
    set(l_sale_amount);
    set(en_value_per_assetvalue);
    set(en_untransfered_invest);
    set(en_buy_balance);
    set(en_buy_fee);
    set(c_stock_type);
    set(c_position_direction);
    set(en_asset_value);
    set(en_current_cost);
    set(l_asset_id);
    set(vc_inter_code);
    set(l_fund_id);
    set(c_market_no);
    set(c_asset_class);
    set(l_begin_amount);
    set(en_sale_balance);
    set(en_sale_fee);
    set(en_profit_ratio);
    set(en_real_profit);
    set(l_frozen_amount);
    set(vc_asset_name);
    set(vc_fund_name);
    set(QString::number(l_unit_id, 'g', 15));
    set(en_yesterday_close_price);
    // the up-down ratio from the row's own last price and previous close
    TKwField* last = ds.FindField(QStringLiteral("en_last_price"));
    TKwField* close = ds.FindField(QStringLiteral("en_yesterday_close_price"));
    const double l = last ? last->AsFloat() : en_last_price, c = close ? close->AsFloat() : en_yesterday_close_price;
    set(FloatEqual(c, 0) ? 0.0 : (l - c) / c * 100);
}

// ======================================================================================
// The local file
// ======================================================================================

const QStringList& TUnitStockLocalService::FieldSpecs()
{
    static const QStringList specs = [] {
        QStringList s;
        for (const TFileField& f : kFileFields)
            s << QString::fromLatin1(f.spec);
        return s;
    }();
    return specs;
}

TUnitStockLocalService::TUnitStockLocalService()
{
    Initialize();
    OpenOrRebuild();
}

void TUnitStockLocalService::Initialize()
{
    TDataStoreLocalService::Initialize();
    fileName_ = QLatin1String(kFileName);
    folder_ = CashDataFolder(operatorNo_, businessDate_);
}

void TUnitStockLocalService::CreateLocalFile()
{
    TDataStoreLocalService::CreateLocalFile();
    if (QFileInfo::exists(FilePath()))
        return;
    fieldSpecs_ = FieldSpecs();
    if (!CreateMemDbfFile(FilePath(), fieldSpecs_))
        throw KwError(QStringLiteral("本地内存数据加载出错: 创建文件失败\r\nFileName: ") + fileName_);
}

bool TUnitStockLocalService::CheckDataFile()
{
    if (!table_->Active() || table_->FieldCount() != kFileFieldCount)
        return false;
    QStringList names, expected;
    for (int i = 0; i < table_->FieldCount(); ++i)
        names << table_->GetField(i)->GetFieldName();
    for (const TFileField& f : kFileFields)
        expected << FieldNameOf(f.spec);
    return names.join(QLatin1Char(',')).compare(expected.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0;
}

void TUnitStockLocalService::Reopen()
{
    folder_ = CashDataFolder(operatorNo_, businessDate_);
    ForceDataFolders();
    OpenOrRebuild();
}

void TUnitStockLocalService::OpenOrRebuild()
{
    if (!QFileInfo::exists(FilePath()))
        CreateLocalFile();
    OpenOrSetAsideStoreFile(*table_, FilePath(), [this] { return CheckDataFile(); }, [this] { CreateLocalFile(); });
    OpenDataFile();
    PurgeOldFolders();
}

void TUnitStockLocalService::SetBusinessDate(int Date)
{
    if (Date == businessDate_)
        return;
    table_->Close();
    businessDate_ = Date;
    Reopen();
}

void TUnitStockLocalService::SetOperator(const QString& Operator)
{
    if (Operator.compare(operatorNo_, Qt::CaseInsensitive) == 0)
        return;
    table_->Close();
    operatorNo_ = Operator;
    Reopen();
}

void TUnitStockLocalService::SaveEntities(const TDataStoreEntityList& List, qint64 LastKey)
{
    TDataStoreLocalService::SaveEntities(List, LastKey);
    for (const auto& e : List) {
        table_->Append();
        e->SaveToMemDbf(*table_);
        table_->Post();
    }
}

void TUnitStockLocalService::LoadEntities(TDataStoreEntityList& List)
{
    TDataStoreLocalService::LoadEntities(List);
    std::set<int> assets;
    for (const QString& a : MemStoreOperatorAssets(QStringLiteral("1"), QStringLiteral("1")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        assets.insert(a.trimmed().toInt());
    List.clear();
    table_->First();
    while (!table_->Eof()) {
        if (assets.count(table_->FieldByName(QStringLiteral("l_asset_id"))->AsInteger())) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            e->LoadFromMemDbf(*table_);
            if (FloatGreater(e->l_data_change_flag, MaxDataChangeFlag))
                MaxDataChangeFlag = e->l_data_change_flag;
            if (FloatGreater(e->l_unit_id, MaxUnitId))
                MaxUnitId = e->l_unit_id;
            List.push_back(std::move(e));
        }
        table_->Next();
    }
}

namespace {

void RemoveOlderFolders(const QString& folder, const QString& limit, bool dayNamesOnly)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString name = f.fileName();
        if (dayNamesOnly && (name.size() != 8 || !IsIntText(name)))
            continue;
        if (name < limit)
            QDir(f.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace

void TUnitStockLocalService::PurgeOldFolders()
{
    const QString limit = QDate::currentDate().addDays(-7).toString(QStringLiteral("yyyyMMdd"));
    RemoveOlderFolders(ProgramDir() + QStringLiteral("/MemStore/") + operatorNo_, limit, false);
    // the days of the stores' own files
    RemoveOlderFolders(ProgramDir() + QStringLiteral("/UserData/") + operatorNo_ + QStringLiteral("/CashData"), limit, true);
}

// ======================================================================================
// The load service
// ======================================================================================

int TDaqUnitStockService::Query(TUnitStockRows& InsertList, TUnitStockRows& UpdateList,
                                const TDaqUnitStockInput& Request, TUnitStockRows& OtherList, QString* FailText)
{
    TBiz2Packer packer;
    packer.BeginPack();
    PackObjectFields(&Request, &packer, 12);
    PackObjectValues(&Request, &packer);
    packer.EndPack();
    char* out = nullptr;
    int outLen = 0;
    const int rc = CallServiceBinary(QStringLiteral("svc_daq_unitstock"), packer.GetBuffer(), packer.GetLength(), out,
                                     outLen, 3600000);
    if (rc != 0) {
        if (FailText && out)
            *FailText = GbkDecode(QByteArrayView(out, qsizetype(strnlen(out, size_t(qMax(outLen, 1024))))));
        std::free(out);
        return -3;
    }
    TBiz2Unpacker reply;
    reply.Open(out, outLen);
    std::free(out);
    if (reply.GetDatasetCount() == 0 || reply.GetRowCount() != 1)
        return -4;
    const int rowInsert = RowInt(reply, "row_insert"), rowUpdate = RowInt(reply, "row_update"),
              rowOther = RowInt(reply, "row_other");
    const auto read = [&reply](const char* name, int count, TUnitStockRows& into,
                               void (TUnitStockStoreEntity::*load)(TUnitStockStoreEntity::TReplyRow&)) {
        if (count <= 0 || !reply.SelectDataset(name))
            return;
        into.reserve(into.size() + size_t(reply.GetRowCount()));
        TUnitStockStoreEntity::TReplyRow row(reply);
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            ((*e).*load)(row);
            TraceUnitStock(QString::number(e->l_unit_id, 'g', 15) + QStringLiteral("  ") +
                           QString::number(e->en_last_price, 'g', 15));
            into.push_back(std::move(e));
        }
    };
    read("unitstock_insert", rowInsert, InsertList, &TUnitStockStoreEntity::LoadInsertRow);
    read("unitstock_update", rowUpdate, UpdateList, &TUnitStockStoreEntity::LoadUpdateRow);
    read("unitstock_other", rowOther, OtherList, &TUnitStockStoreEntity::LoadOtherRow);
    return 0;
}

// ======================================================================================
// The quote callback and the deal worker
// ======================================================================================

class TStockHqCallBack final : public IHqCallBack {
public:
    explicit TStockHqCallBack(TUnitStockStoreManager* store) : store_(store) {}
    std::int32_t QueryInterface(const void*, void** object) override
    {
        if (object)
            *object = this;
        return 0;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }  // owned by the store
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        if (reply && length > 0)
            store_->QueueQuoteReply(reply, length);
        else if (reply)
            HqFreeBuffer(reply);
    }
    void OnHqNotify(std::int32_t) override {}
    void OnHqConnect() override {}
    void OnHqDisconnect() override {}

private:
    TUnitStockStoreManager* store_;
    std::atomic<std::uint32_t> refs_{1};
};

TQueuedQuote::TQueuedQuote() = default;
TQueuedQuote::~TQueuedQuote() = default;
TQueuedQuote::TQueuedQuote(TQueuedQuote&&) noexcept = default;
TQueuedQuote& TQueuedQuote::operator=(TQueuedQuote&&) noexcept = default;

class TDataDealThread {
public:
    explicit TDataDealThread(TUnitStockStoreManager* store)
        : store_(store),
          log_(QStringLiteral("TEntrustSubDealThread"), ProgramFile(QStringLiteral("Log\\entrust")),
               QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"), QStringLiteral("LogLevel"))
    {
    }
    ~TDataDealThread() { StopAndJoin(); }

    void Resume()
    {
        thread_ = std::thread([this] { Execute(); });
    }
    void Stop()
    {
        std::lock_guard g(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    void StopAndJoin()
    {
        Stop();
        if (thread_.joinable())
            thread_.join();
    }
    size_t PendingPushCount()
    {
        std::lock_guard g(store_->pushLock_);
        return store_->dealQueue_.size() + store_->noticeQueue_.size();
    }
    size_t PendingNotifyCount()
    {
        std::lock_guard g(store_->queueMutex_);
        return store_->changedQueue_.size() + store_->reloadQueue_.size();
    }
    void Log(const QString& text, const QString& function, int level) { log_.WriteLog(text, function, level); }
    // Whether a line of that level is kept at all (the texts are built only then).
    bool Logs(int level) const { return level <= log_.Level(); }

private:
    bool Wait(int ms)
    {
        std::unique_lock l(mutex_);
        return !wake_.wait_for(l, std::chrono::milliseconds(ms), [this] { return stop_; });
    }
    void Execute()
    {
        if (!Wait(500))
            return;
        for (;;) {
            {
                std::lock_guard g(mutex_);
                if (stop_)
                    return;
            }
            try {
                store_->TreatSubEntrust();
                store_->ApplyQuotes();
            } catch (const std::exception& e) {
                Log(QStringLiteral("执行出错：") + QString::fromUtf8(e.what()), QStringLiteral("Execute"), 0);
            }
            bool notify = PendingNotifyCount() > 0;
            if (!notify) {
                std::lock_guard g(store_->quoteChangeLock_);
                notify = !store_->quoteChanged_.empty();
            }
            // The timer lives on the main thread; the call is queued there, never waited for,
            // so a store being destroyed on the main thread cannot deadlock with this thread.
            if (notify && !store_->destroying_)
                QMetaObject::invokeMethod(store_, [s = store_] { s->StartNotifyTimer(); }, Qt::QueuedConnection);
            if (!Wait(100))
                return;
        }
    }

    TUnitStockStoreManager* store_;
    TKwWriteLog log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// ======================================================================================
// The store
// ======================================================================================

namespace {
std::mutex g_storeMutex;
TUnitStockStoreManager* g_store = nullptr;
}  // namespace

TUnitStockStoreManager& GetUnitStockStore()
{
    std::lock_guard g(g_storeMutex);
    if (!g_store)
        g_store = new TUnitStockStoreManager;
    return *g_store;
}

void FreeUnitStockStore()
{
    TUnitStockStoreManager* s = nullptr;
    {
        std::lock_guard g(g_storeMutex);
        std::swap(s, g_store);
    }
    delete s;
}

void TraceUnitStock(const QString& Text)
{
    std::lock_guard g(g_storeMutex);
    if (g_store)
        g_store->LogTrace(Text);
}

struct TUnitStockStoreManager::TReceiveGate {
    std::mutex mutex;
    std::condition_variable idle;
    bool alive = true;
    int busy = 0;
};

TUnitStockStoreManager::TUnitStockStoreManager() : TUnitStockStoreManager(Options()) {}

TUnitStockStoreManager::TUnitStockStoreManager(const Options& options) : options_(options)
{
    storeName_ = QStringLiteral("TUnitStockStoreManager");
    operatorNo_ = LoginOperatorNumber();
    log_ = std::make_unique<TKwWriteLog>(QStringLiteral("TUnitStockStoreManager"), ProgramFile(QStringLiteral("Log")),
                                         QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"),
                                         QStringLiteral("LogLevel"));
    try {
        localService_ = std::make_unique<TUnitStockLocalService>();
    } catch (const KwError& e) {
        // The store loads from the back office every time; without its day file it still works.
        LogWrite(e.message(), QStringLiteral("Create"), 0);
    }
    subscribeThread_.SetManager(this);
    callback_ = std::make_unique<TStockHqCallBack>(this);
    notifyTimer_ = new QTimer(this);
    notifyTimer_->setInterval(100);
    QObject::connect(notifyTimer_, &QTimer::timeout, this, [this] { NotifyTimerTick(); });
    subscribe_ = std::make_unique<TSubscribe>();
    subscribe_->ExcuteInMainThread = false;
    receiveGate_ = std::make_shared<TReceiveGate>();
    subscribe_->OnReceive = [this, gate = receiveGate_](const QString& type, const QString&, TBizUnpacker* data) {
        {
            std::lock_guard g(gate->mutex);
            if (!gate->alive)
                return;
            ++gate->busy;
        }
        struct TLeave {
            TReceiveGate& gate;
            ~TLeave()
            {
                std::lock_guard g(gate.mutex);
                --gate.busy;
                gate.idle.notify_all();
            }
        } leave{*gate};
        SubscribeMsgReceive(type, data);
    };
    dealThread_ = std::make_unique<TDataDealThread>(this);
    if (options_.StartDealWorker)
        dealThread_->Resume();
    if (options_.StartLoadThread)
        loadThread_ = std::thread([this] { LoadLoop(); });
}

TUnitStockStoreManager::~TUnitStockStoreManager()
{
    destroying_ = true;
    {
        std::lock_guard l(loadMutex_);
        loadStop_ = true;
        loadWake_.notify_all();
    }
    if (loadThread_.joinable())
        loadThread_.join();
    subscribeThread_.Join();
    // no more pushes: the component goes before the queues it fills, and messages under way end first
    subscribe_.reset();
    {
        std::unique_lock g(receiveGate_->mutex);
        receiveGate_->alive = false;
        receiveGate_->idle.wait(g, [this] { return receiveGate_->busy == 0; });
    }
    dealThread_->StopAndJoin();
    notifyTimer_->stop();
    try {
        UnsubscribeQuotes();
    } catch (const KwError&) {
        // Without the cache or the quote library there is nothing to unsubscribe from.
    }
    leaves_.clear();
    dealThread_.reset();
}

qint64 TUnitStockStoreManager::Now() const
{
    if (options_.Clock)
        return options_.Clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TUnitStockStoreManager::LogWrite(const QString& Text, const QString& Function, int Level)
{
    if (log_)
        log_->WriteLog(Text, Function, Level);
}

void TUnitStockStoreManager::LogTrace(const QString& Text)
{
    TDataStoreManagerBase::LogTrace(Text);
}

// ---- load cycle ------------------------------------------------------------------------

void TUnitStockStoreManager::RequestLoad()
{
    loading_ = true;
    std::lock_guard l(loadMutex_);
    ++loadRequests_;
    loadWake_.notify_all();
}

bool TUnitStockStoreManager::AttachControl(QObject* Control, TRefreshDataInfoBase* Argument)
{
    TDataStoreManagerBase::AttachControl(Control, Argument);
    if (loading_)
        return false;
    controlArgument_ = Argument;
    control_ = Control;
    if (!subscribed_ && !subscribeThread_.Started())
        subscribeThread_.Resume();
    RequestLoad();
    return true;
}

bool TUnitStockStoreManager::RefreshData(int Mode, int Argument)
{
    TDataStoreManagerBase::RefreshData(Mode, Argument);
    if (loading_)
        return false;
    if (!subscribed_ && !subscribeThread_.Started())
        subscribeThread_.Resume();
    RequestLoad();
    return true;
}

void TUnitStockStoreManager::OnDataLoaded()
{
    TDataStoreManagerBase::OnDataLoaded();
    LogTrace(QStringLiteral("TUnitStockStoreManager.OnDataLoaded"));
    loading_ = false;
}

void TUnitStockStoreManager::LoadLoop()
{
    QString fail;
    // The thread calls the back office on a context of its own.
    TuxedoInitFromEnv(fail);
    for (;;) {
        {
            std::unique_lock l(loadMutex_);
            loadWake_.wait(l, [this] { return loadStop_ || loadRequests_ > 0; });
            if (loadStop_)
                return;
            --loadRequests_;
            loadRunning_ = true;
        }
        TraceUnitStock(QStringLiteral("TUnitStockStoreThread.Execute"));
        try {
            InitStore();
        } catch (const std::exception& e) {
            LogWrite(QStringLiteral("加载持仓数据出错:") + QString::fromUtf8(e.what()), QStringLiteral("InitStore"), 0);
        }
        LoadFromServer();
        ++loadsDone_;
        NotifyLoaded();
        std::lock_guard l(loadMutex_);
        loadRunning_ = false;
        loadIdle_.notify_all();
    }
}

bool TUnitStockStoreManager::WaitLoaded(int TimeoutMs)
{
    std::unique_lock l(loadMutex_);
    return loadIdle_.wait_for(l, std::chrono::milliseconds(TimeoutMs),
                              [this] { return !loadRunning_ && loadRequests_ == 0; });
}

void TUnitStockStoreManager::NotifyLoaded()
{
    // The main thread tells the view, or clears the flag when no view is attached.
    QCoreApplication::postEvent(this, new TUnitStockLoadedEvent);
}

void TUnitStockStoreManager::customEvent(QEvent* Event)
{
    if (Event->type() != QEvent::Type(kWmLoadDataEnd))
        return;
    if (control_) {
        TUnitStockLoadedEvent e;
        QCoreApplication::sendEvent(control_, &e);
    } else {
        loading_ = false;
    }
}

void TUnitStockStoreManager::InitStore()
{
    TDataStoreManagerBase::InitStore();
    TDataStoreLocalMetedataManager& meta = MetadataManager();
    const QString op = LoginOperatorNumber();
    if (op.compare(operatorNo_, Qt::CaseInsensitive) != 0) {
        if (localService_)
            localService_->SetOperator(op);
        meta.UpdateItem(meta.EntrustStoreDate, -1, operatorNo_);
        ResetStore();
        operatorNo_ = op;
    }
    const int date = CacheBusinessDate();
    meta.Prepare();
    if (date != meta.UnitStockStoreDate) {
        if (localService_)
            localService_->SetBusinessDate(date);
        meta.UpdateItem(date, -1, operatorNo_);
        ResetStore();
        meta.UnitStockStoreDate = date;
    }
    const std::vector<TDataStoreLocalMetadataItem*> items = meta.GetItemsOfType(3);
    const std::vector<std::pair<int, int>> funds = CacheFundDates();
    for (const auto& [fund, initDate] : funds) {
        const auto it = std::find_if(items.begin(), items.end(), [f = fund](auto* i) { return i->l_fund_id == f; });
        if (it == items.end() || (*it)->l_init_date == initDate)
            continue;
        ResetStore();
        for (const auto& [f2, d2] : funds)
            for (TDataStoreLocalMetadataItem* i : items)
                if (i->l_fund_id == f2)
                    i->l_init_date = d2;
        meta.SaveItems();
        break;
    }
}

void TUnitStockStoreManager::ResetStore()
{
    std::lock_guard r(recordLock_);
    recordCount_ = 0;
    lastKey_ = 0;
    maxInsertUnitId_ = 0;
    maxOtherUnitId_ = 0;
    maxRealDealSerial_ = 0;
    insertRows_.clear();
    updateRows_.clear();
    {
        std::lock_guard g(queueMutex_);
        changedQueue_.clear();
    }
    {
        std::lock_guard g(quoteChangeLock_);
        quoteChanged_.clear();
    }
    {
        std::lock_guard g(indexLock_);
        securityIndex_.clear();
    }
    {
        std::lock_guard g(shownLock_);
        shownKeys_.clear();
    }
    entities_.clear();
    shownIndex_.clear();
    shownDirty_ = true;
    localDataLoaded_ = false;
}

void TUnitStockStoreManager::LoadDataFromLocal()
{
    if (localDataLoaded_)
        return;
    LogTrace(QStringLiteral("TUnitStockStoreManager.LoadDataFromLocal Start"));
    lastKey_ = 0;
    recordCount_ = 0;
    maxInsertUnitId_ = 0;
    maxOtherUnitId_ = 0;
    LogTrace(QStringLiteral("TUnitStockStoreManager.LoadDataFromLocal End: Count: ") + QString::number(recordCount_) +
             QStringLiteral(", CurrentIdentify: ") + QString::number(lastKey_, 'g', 15));
    localDataLoaded_ = true;
    TUnitStockEntities held;
    {
        std::lock_guard r(recordLock_);
        held.reserve(entities_.size());
        for (const auto& e : entities_)
            held.push_back(static_cast<TUnitStockStoreEntity*>(e.get()));
        std::lock_guard g(codesLock_);
        subscribedCodes_.clear();
    }
    std::lock_guard r(recordLock_);
    AddQuoteCodes(held);
}

void TUnitStockStoreManager::LoadFromServer()
{
    try {
        localDataLoaded_ = false;
        ForgetReferenceNames();
        LoadDataFromLocal();
        TDaqUnitStockInput request;
        request.l_operator_no = int(StrToIntNoComma(LoginOperatorNumber()));
        request.l_max_return_count = 500;
        LogTrace(QStringLiteral("TUnitStockStoreManager 从服务器加载数据 Start"));
        {
            std::lock_guard g(codesLock_);
            newCodes_.clear();
        }
        loadPasses_ = 0;
        for (;;) {
            request.l_unit_id = maxInsertUnitId_;
            request.l_data_change_flag = lastKey_;
            request.l_start_unit_id = maxOtherUnitId_;
            insertRows_.clear();
            updateRows_.clear();
            otherRows_.clear();
            QString fail;
            const int rc = TDaqUnitStockService::Query(insertRows_, updateRows_, request, otherRows_, &fail);
            ++loadPasses_;
            if (rc != 0)
                LogWrite(QStringLiteral("加载持仓数据出错:") + QString::number(rc) + QLatin1Char(' ') + fail,
                         QStringLiteral("LoadFromServer"), 0);
            // A page that came back full may have more behind it, whether its rows were new or not.
            const bool full = int(insertRows_.size()) >= request.l_max_return_count ||
                              int(updateRows_.size()) >= request.l_max_return_count ||
                              int(otherRows_.size()) >= request.l_max_return_count;
            {
                std::lock_guard r(recordLock_);
                MergeServerRows();
                AddQuoteCodes(insertedNow_);
                TUnitStockEntities updates;
                for (const auto& u : updateRows_)
                    updates.push_back(u.get());
                AddQuoteCodes(updates);
            }
            const bool moved = request.l_unit_id != maxInsertUnitId_ || request.l_data_change_flag != lastKey_ ||
                               request.l_start_unit_id != maxOtherUnitId_;
            // stop when no page was full, or when a full page moved no cursor (it would come back the same)
            if (rc != 0 || !full || !moved)
                break;
        }
        BuildGroupIndex();
        SubscribeQuotes();
    } catch (const std::exception& e) {
        LogTrace(QStringLiteral("加载持仓数据出错:") + QString::fromUtf8(e.what()));
        LogWrite(QStringLiteral("加载持仓数据出错:") + QString::fromUtf8(e.what()), QStringLiteral("LoadFromServer"), 0);
    }
}

void TUnitStockStoreManager::MergeServerRows()
{
    std::lock_guard r(recordLock_);
    shownDirty_ = true;
    insertedNow_.clear();
    const auto raise = [](double& to, double v) {
        if (FloatLess(to, v))
            to = v;
    };
    // Keys of a page come in ascending order: appending at the end is the common case.
    for (auto& row : insertRows_) {
        if (row->l_max_realdeal_serial_no > maxRealDealSerial_)
            maxRealDealSerial_ = row->l_max_realdeal_serial_no;
        int pos = 0;
        const double key = row->l_unit_id;
        raise(lastKey_, row->l_data_change_flag);
        // the cursor moves over rows held already as well, or a reload would stop at the first page
        raise(maxInsertUnitId_, key);
        if (FindStoreEntity(entities_, pos, key)) {
            TUnitStockStoreEntity::Assign(*static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()), *row);
            row.reset();
        } else {
            insertedNow_.push_back(row.get());
            entities_.insert(entities_.begin() + pos, std::move(row));
        }
    }
    insertRows_.clear();
    recordCount_ = int(entities_.size());
    TUnitStockRows keep;
    for (auto& row : updateRows_) {
        if (row->l_max_realdeal_serial_no > maxRealDealSerial_)
            maxRealDealSerial_ = row->l_max_realdeal_serial_no;
        int pos = 0;
        if (FindStoreEntity(entities_, pos, row->l_unit_id)) {
            TUnitStockStoreEntity::MergeAmounts(*static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()), *row);
            raise(lastKey_, row->l_data_change_flag);
        } else {
            keep.push_back(std::move(row));
        }
    }
    updateRows_ = std::move(keep);
    recordCount_ = int(entities_.size());
    for (const auto& row : otherRows_) {
        int pos = 0;
        if (FindStoreEntity(entities_, pos, row->l_unit_id)) {
            TUnitStockStoreEntity::MergeQuote(*static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get()), *row);
            raise(maxOtherUnitId_, row->l_unit_id);
        }
    }
}

void TUnitStockStoreManager::AddRecord(std::unique_ptr<TUnitStockStoreEntity> Record)
{
    std::lock_guard r(recordLock_);
    shownDirty_ = true;
    int pos = 0;
    if (FindStoreEntity(entities_, pos, Record->l_unit_id)) {
        entities_[size_t(pos)] = std::move(Record);
        return;
    }
    TUnitStockStoreEntity* e = Record.get();
    entities_.insert(entities_.begin() + pos, std::move(Record));
    AddQuoteCodes({e});
    std::lock_guard g(indexLock_);
    securityIndex_[e->SecurityKey()].push_back(e);
}

void TUnitStockStoreManager::AddQuoteCodes(const TUnitStockEntities& Records)
{
    std::lock_guard g(codesLock_);
    for (const TUnitStockStoreEntity* e : Records) {
        if (e->vc_inter_code.isEmpty())
            continue;
        auto it = subscribedCodes_.find(e->vc_inter_code);
        if (it != subscribedCodes_.end()) {
            ++it->second;
        } else {
            subscribedCodes_.emplace(e->vc_inter_code, 1);
            newCodes_.emplace(e->vc_inter_code, 1);
        }
    }
}

void TUnitStockStoreManager::BuildGroupIndex()
{
    std::lock_guard r(recordLock_);
    std::lock_guard g(indexLock_);
    securityIndex_.clear();
    for (const auto& e : entities_) {
        auto* u = static_cast<TUnitStockStoreEntity*>(e.get());
        securityIndex_[u->SecurityKey()].push_back(u);
    }
}

// ---- quotes ------------------------------------------------------------------------------

QString TUnitStockStoreManager::QuoteEntry(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    if (!s)
        return {};
    const QString market = GbkDecode(s->Market), code = GbkDecode(s->ReportCode);
    if (market.isEmpty())
        return {};
    return (market.left(1) + code.left(6)).leftJustified(7, QLatin1Char(' '));
}

namespace {
void SubscribeEntries(const std::vector<QString>& entries, bool subscribe, IHqCallBack* callback)
{
    if (entries.empty())
        return;
    QByteArray packed;
    for (const QString& e : entries)
        packed += e.toLatin1().left(7).leftJustified(7, ' ');
    if (subscribe)
        SubscribeQuoteListEx(packed.constData(), int(entries.size()), callback);
    else
        UnsubscribeQuoteListEx(packed.constData(), int(entries.size()), callback);
}
}  // namespace

void TUnitStockStoreManager::SubscribeQuotes()
{
    std::vector<QString> codes;
    {
        std::lock_guard g(codesLock_);
        for (const auto& [code, n] : quoteUnsubscribed_ ? subscribedCodes_ : newCodes_)
            codes.push_back(code);
        if (!quoteUnsubscribed_ && !newCodes_.empty())
            newCodes_.clear();
    }
    std::vector<QString> entries;
    for (const QString& c : codes)
        if (const QString e = QuoteEntry(c); !e.isEmpty())
            entries.push_back(e);
    try {
        SubscribeEntries(entries, true, callback_.get());
    } catch (const std::exception& e) {
        LogWrite(QStringLiteral("订阅行情失败:") + QString::fromUtf8(e.what()), QStringLiteral("SubscribeQuotes"), 6);
    }
    quoteUnsubscribed_ = false;
}

void TUnitStockStoreManager::UnsubscribeQuotes()
{
    std::vector<QString> codes;
    {
        std::lock_guard g(codesLock_);
        if (subscribedCodes_.empty() || quoteUnsubscribed_)
            return;
        for (const auto& [code, n] : subscribedCodes_)
            codes.push_back(code);
    }
    std::vector<QString> entries;
    for (const QString& c : codes)
        if (const QString e = QuoteEntry(c); !e.isEmpty())
            entries.push_back(e);
    try {
        SubscribeEntries(entries, false, callback_.get());
    } catch (const std::exception& e) {
        LogWrite(QStringLiteral("取消订阅行情失败:") + QString::fromUtf8(e.what()), QStringLiteral("UnsubscribeQuotes"), 6);
    }
    quoteUnsubscribed_ = true;
}

void TUnitStockStoreManager::SubscribeQuote(const QString& InterCode)
{
    const QString e = QuoteEntry(InterCode);
    if (!e.isEmpty()) {
        try {
            HqSubAutoPushEx(e.left(1), e.mid(1).trimmed(), callback_.get());
        } catch (const std::exception& ex) {
            LogWrite(QStringLiteral("订阅行情失败:") + QString::fromUtf8(ex.what()), QStringLiteral("SubscribeQuote"), 6);
        }
    }
    quoteUnsubscribed_ = false;
}

void TUnitStockStoreManager::QueueQuoteReply(void* Reply, int Length, void (*Release)(void*))
{
    std::lock_guard g(quoteQueueLock_);
    if (GetHqReplyType(Reply) != 2575) {
        if (Release)
            Release(Reply);
        else
            HqFreeBuffer(Reply);
        return;
    }
    TQueuedQuote q;
    q.ReplyType = 2575;
    q.Quote = std::make_unique<TAutoPushHQEx>(Release);
    q.Quote->AssignReply(Reply, Length);
    quoteQueue_.push_back(std::move(q));
}

void TUnitStockStoreManager::ApplyQuotes()
{
    std::map<QString, TQueuedQuote> latest;
    try {
        {
            std::deque<TQueuedQuote> taken;
            {
                std::lock_guard g(quoteQueueLock_);
                taken.swap(quoteQueue_);
            }
            // Coalesced on the raw market type and code first; only the survivors get their text key.
            std::unordered_map<quint64, size_t> last;
            last.reserve(taken.size());
            for (size_t i = 0; i < taken.size(); ++i) {
                const TQueuedQuote& q = taken[i];
                if (q.ReplyType != 2575 || !q.Quote || !q.Quote->HasReply() || !q.Quote->Payload() ||
                    q.Quote->Kind() != hskStock)
                    continue;  // freed with the rest below
                quint64 code = 0;
                std::memcpy(&code, q.Quote->Payload() + 10, 6);
                last[code | (quint64(q.Quote->MarketType()) << 48)] = i;  // a later quote replaces the earlier
            }
            for (const auto& [raw, i] : last) {
                TQueuedQuote& q = taken[i];
                latest[q.Quote->Code() + QLatin1Char('-') + MarketTypeToMarketNo(q.Quote->MarketType())] = std::move(q);
            }
        }
        TUnitStockEntities changed;
        {
            std::lock_guard r(recordLock_);
            std::lock_guard i(indexLock_);
            std::lock_guard shown(shownLock_);
            for (auto& [key, q] : latest) {
                const auto it = securityIndex_.find(key);
                if (it == securityIndex_.end())
                    continue;
                const double price = double(q.Quote->LastPrice()) / 1000;
                // the index lists a security's records under its code and market: each one is the quote's
                const TUnitStockEntities& records = it->second;
                for (size_t k = 0; k < records.size(); ++k) {
                    // records lie apart in memory: ask for the next ones while this one is worked
                    if (k + 8 < records.size())
                        __builtin_prefetch(records[k + 8]);
                    TUnitStockStoreEntity* e = records[k];
                    e->en_last_price = price;
                    e->en_value = price * e->l_current_amount;
                    TUnitStockStoreEntity::Recalculate(*e);
                    if (shownKeys_.count(StoreKeyOf(e->l_unit_id)))
                        changed.push_back(e);
                }
            }
        }
        if (!changed.empty()) {
            std::lock_guard c(quoteChangeLock_);
            quoteChanged_.insert(quoteChanged_.end(), changed.begin(), changed.end());
        }
    } catch (const std::exception&) {
        // the items taken are dropped; the next pass starts with those queued since
    }
}

// ---- pushes ------------------------------------------------------------------------------

void TUnitStockStoreManager::SubscribeMessages()
{
    SubscribeEntrustMsg();
}

void TUnitStockStoreManager::SubscribeEntrustMsg()
{
    try {
        // the thread subscribes on a context of its own
        QString fail;
        TuxedoInitFromEnv(fail);
        const QStringList assets =
            MemStoreOperatorAssets(QStringLiteral("2"), QStringLiteral("1")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& a : assets) {
            QString err;
            if (!subscribe_->Subscribe(QStringLiteral("1003"), QStringLiteral("l_asset_id=") + a.trimmed(), err))
                LogWrite(QStringLiteral("委托数据本地缓存：订阅现货成交回报主推数据失败：") + err,
                         QStringLiteral("SubscribeEntrustMsg"), 6);
            // The unit's position notices, under the unit's filter like its deals: handled below,
            // they would never arrive without it.
            if (!subscribe_->Subscribe(QStringLiteral("1027"), QStringLiteral("l_asset_id=") + a.trimmed(), err))
                LogWrite(QStringLiteral("委托数据本地缓存：订阅持仓变动主推数据失败：") + err,
                         QStringLiteral("SubscribeEntrustMsg"), 6);
        }
        QString err;
        if (!subscribe_->Subscribe(QStringLiteral("1029"), QStringLiteral("1"), err))
            LogWrite(QStringLiteral("委托数据本地缓存：订阅资金证券划转，日初始化主推失败：") + err,
                     QStringLiteral("SubscribeEntrustMsg"), 6);
        subscribed_ = true;
    } catch (const std::exception& e) {
        LogWrite(QStringLiteral("委托数据本地缓存：订阅主推数据。异常：") + QString::fromUtf8(e.what()),
                 QStringLiteral("SubscribeEntrustMsgErro"), 0);
    }
}

bool TUnitStockStoreManager::IsOwnAsset(int AssetId)
{
    if (AssetId == 0)
        return true;
    const QString id = QString::number(AssetId);
    for (const QString& line :
         MemStoreOperatorAssets(QStringLiteral("2"), QStringLiteral("1")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.trimmed() == id)
            return true;
    return false;
}

void TUnitStockStoreManager::SubscribeMsgReceive(const QString& MsgType, TBizUnpacker* Reply)
{
    if (!Reply)
        return;
    try {
        for (Reply->First(); !Reply->IsEOF(); Reply->Next()) {
            if (MsgType == u"1003") {
                auto item = std::make_unique<TDataPushItemRealDeal>();
                if (item->ReadFromPacket(Reply) && item->l_realdeal_serial_no > 0) {
                    std::lock_guard g(pushLock_);
                    dealQueue_.push_back(std::move(item));
                }
            } else if (MsgType == u"1027" || MsgType == u"1029") {
                // 1029 (transfers, day initialisation) asks for a reload like a position notice
                auto item = std::make_unique<TDataPushItemFutureHQORCC>();
                if (item->ReadFromPacket(Reply) && (MsgType == u"1029" || IsOwnAsset(item->l_asset_id))) {
                    std::lock_guard g(pushLock_);
                    noticeQueue_.push_back(std::move(item));
                }
            } else {
                return;
            }
        }
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        LogWrite(QStringLiteral("[EntrustSubReceive]获取主推数据出错:e.Message=") + m, QStringLiteral("SubscribeMsgReceive"), 0);
        throw KwError(QStringLiteral("处理委托主推数据出错:") + m);
    }
}

void TUnitStockStoreManager::TreatSubEntrust()
{
    std::deque<std::unique_ptr<TDataPushItemRealDeal>> batch;
    std::unordered_map<QString, bool> sides;
    try {
        while (dealThread_->PendingPushCount() > 0) {
            {
                std::lock_guard g(pushLock_);
                batch.swap(dealQueue_);
            }
            while (!batch.empty()) {
                TDataPushItemRealDeal& d = *batch.front();
                if (dealThread_->Logs(6)) {
                    size_t changed;
                    {
                        std::lock_guard q(queueMutex_);
                        changed = changedQueue_.size();
                    }
                    dealThread_->Log(QStringLiteral("==RealDeal==,EntrustSerialNo=") +
                                         QString::number(d.l_entrust_serial_no) + QStringLiteral(",EntrustDirection=") +
                                         d.c_entrust_direction + QStringLiteral(",RealdealSerialNo") +
                                         QString::number(d.l_realdeal_serial_no) + QStringLiteral(",InterCode=") +
                                         d.vc_inter_code + QStringLiteral(",count:") + QString::number(changed),
                                     QStringLiteral("TreatSubEntrust"), 6);
                }
                if (maxRealDealSerial_ < d.l_realdeal_serial_no && d.l_unit_id == 0) {
                    // A deal that names no position cannot be placed: every such deal would pile
                    // into one record of key 0. The back office knows where it went: load again.
                    auto reload = std::make_unique<TDataPushItemFutureHQORCC>();
                    reload->l_asset_id = d.l_asset_id;
                    reload->vc_inter_code = d.vc_inter_code;
                    std::lock_guard q(queueMutex_);
                    reloadQueue_.push_back(std::move(reload));
                } else if (maxRealDealSerial_ < d.l_realdeal_serial_no) {
                    std::lock_guard r(recordLock_);
                    int pos = 0;
                    const bool held = FindStoreEntity(entities_, pos, d.l_unit_id);
                    const QString& market = StockNames(d.vc_inter_code).market;
                    // the direction's side, asked of the cache once per market and direction in a run
                    const QString sideKey = market + QLatin1Char('|') + d.c_entrust_direction;
                    auto side = sides.find(sideKey);
                    if (side == sides.end())
                        side = sides.emplace(sideKey, IsBuyingDirection(market, d.c_entrust_direction)).first;
                    const bool buying = side->second;
                    const double amount = d.l_deal_amount, money = d.l_deal_amount * d.en_deal_price;
                    if (held) {
                        auto* e = static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get());
                        const bool wasShown = e->IsShown();
                        if (buying) {
                            e->l_current_amount += amount;
                            e->l_buy_amount += amount;
                            e->en_buy_balance += money;
                            e->en_buy_fee += d.en_fee_total;
                            e->en_value = e->l_current_amount * e->en_last_price;
                            e->l_frozen_amount += amount;
                            e->en_current_cost += d.en_current_cost;
                            if (dealThread_->Logs(5))
                                dealThread_->Log(QStringLiteral("aEntity.l_current_amount:") +
                                                 QString::number(e->l_current_amount, 'g', 15) +
                                                 QStringLiteral(",dataItemRealDeal.DealAmount:") +
                                                 QString::number(d.l_deal_amount),
                                             QStringLiteral("TreatSubEntrust"), 5);
                        } else {
                            e->l_current_amount -= amount;
                            e->l_sale_amount += amount;
                            e->en_sale_balance += money;
                            e->en_sale_fee += d.en_fee_total;
                            e->en_value = e->l_current_amount * e->en_last_price;
                            e->l_usable_amount -= amount;
                            e->l_frozen_amount += amount;
                            e->en_current_cost += d.en_current_cost;
                        }
                        TUnitStockStoreEntity::Recalculate(*e);
                        if (wasShown != e->IsShown())
                            shownDirty_ = true;
                        std::lock_guard q(queueMutex_);
                        changedQueue_.push_back(e);
                    } else if (buying) {
                        auto n = std::make_unique<TUnitStockStoreEntity>();
                        TUnitStockStoreEntity* e = n.get();
                        e->l_unit_id = d.l_unit_id;
                        e->l_asset_id = d.l_asset_id;
                        e->vc_inter_code = d.vc_inter_code;
                        e->l_current_amount = amount;
                        e->l_frozen_amount = amount;
                        e->en_last_price = d.en_deal_price;
                        e->l_buy_amount = amount;
                        e->en_buy_balance = money;
                        e->en_buy_fee = d.en_fee_total;
                        e->en_current_cost = d.en_current_cost;
                        e->l_date = CacheBusinessDate();
                        TMemStoreRef<IStockInfo> stocks("StockInfo");
                        const RStockinfo* s = stocks.get() ? stocks->GetStock(d.vc_inter_code) : nullptr;
                        e->en_yesterday_close_price = s ? s->PreClosePrice : 0;
                        e->l_max_realdeal_serial_no = d.l_realdeal_serial_no;
                        e->en_value = e->l_current_amount * e->en_last_price;
                        e->FillReferenceNames();
                        e->DeliveredAccumulateProfit = 0;
                        TUnitStockStoreEntity::Recalculate(*e);
                        {
                            std::lock_guard q(queueMutex_);
                            changedQueue_.push_back(e);
                        }
                        SubscribeQuote(e->vc_inter_code);
                        entities_.insert(entities_.begin() + pos, std::move(n));
                        shownDirty_ = true;
                        {
                            std::lock_guard i(indexLock_);
                            securityIndex_[e->SecurityKey()].push_back(e);
                        }
                        {
                            std::lock_guard c(codesLock_);
                            subscribedCodes_.emplace(e->vc_inter_code, 1);
                        }
                        if (e->l_current_amount < 0) {
                            auto reload = std::make_unique<TDataPushItemFutureHQORCC>();
                            reload->l_asset_id = e->l_asset_id;
                            reload->vc_inter_code = e->vc_inter_code;
                            std::lock_guard q(queueMutex_);
                            reloadQueue_.push_back(std::move(reload));
                        }
                    }
                }
                batch.pop_front();
            }
            std::lock_guard q(queueMutex_);
            std::deque<std::unique_ptr<TDataPushItemFutureHQORCC>> notices;
            {
                std::lock_guard g(pushLock_);
                notices.swap(noticeQueue_);
            }
            size_t left = notices.size();
            for (auto& n : notices) {
                if (dealThread_->Logs(6))
                    dealThread_->Log(QStringLiteral("==HQORCC==,asstid=") + QString::number(n->l_asset_id) +
                                     QStringLiteral(",intercode=") + n->vc_inter_code + QStringLiteral("count:") +
                                     QString::number(left--),
                                 QStringLiteral("TreatSubEntrust"), 6);
                reloadQueue_.push_back(std::move(n));
            }
        }
    } catch (const std::exception& e) {
        dealThread_->Log(QStringLiteral("TreatSubEntrust出错:errmsg:") + QString::fromUtf8(e.what()),
                         QStringLiteral("TreatSubEntrust-error"), 6);
    }
}

// ---- notices to the views -----------------------------------------------------------------

void TUnitStockStoreManager::StartNotifyTimer()
{
    if (!notifyTimer_->isActive() && !destroying_)
        notifyTimer_->start();
}

bool TUnitStockStoreManager::NotifyTimerActive() const
{
    return notifyTimer_->isActive();
}

void TUnitStockStoreManager::NotifyTimerTick()
{
    size_t quotes;
    {
        std::lock_guard g(quoteChangeLock_);
        quotes = quoteChanged_.size();
    }
    if (quotes == 0)
        notifyTimer_->stop();
    bool deals;
    {
        std::lock_guard q(queueMutex_);
        deals = !changedQueue_.empty() || !reloadQueue_.empty();
    }
    if (deals)
        DispatchDealChanges();
    const qint64 now = Now();
    if (quotes > 5 || (quotes >= 1 && now - lastQuoteDispatch_ > 300)) {
        notifyTimer_->stop();
        DispatchQuoteChanges();
        lastQuoteDispatch_ = now;
    }
}

void TUnitStockStoreManager::DispatchDealChanges()
{
    {
        // the record lock first: a load resetting the store cannot free what is handed out
        std::lock_guard r(recordLock_);
        TUnitStockEntities changed;
        {
            std::lock_guard q(queueMutex_);
            changed.swap(changedQueue_);
        }
        if (!changed.empty()) {
            const std::vector<TLeafFormRegist> leaves = leaves_;
            for (const TLeafFormRegist& l : leaves)
                if (l.DealChange)
                    l.DealChange(changed);
        }
    }
    bool reload = false;
    {
        std::lock_guard q(queueMutex_);
        reload = !reloadQueue_.empty();
        reloadQueue_.clear();
    }
    if (reload)
        RequestLoad();
}

void TUnitStockStoreManager::DispatchQuoteChanges()
{
    std::lock_guard r(recordLock_);
    TUnitStockEntities changed;
    {
        std::lock_guard c(quoteChangeLock_);
        changed.swap(quoteChanged_);
    }
    if (changed.empty())
        return;
    const std::vector<TLeafFormRegist> leaves = leaves_;
    for (const TLeafFormRegist& l : leaves)
        if (l.QuoteChange)
            l.QuoteChange(changed);
}

// ---- views -----------------------------------------------------------------------------

void TUnitStockStoreManager::FillDataSet(TKwDataSet& DataSet, const TPagerInfo* Pager, int Kind, int& Total,
                                         TRefreshDataInfoBase* Info)
{
    if (loading_)
        return;
    std::lock_guard r(recordLock_);
    if (shownDirty_) {
        shownIndex_.clear();
        for (size_t i = 0; i < entities_.size(); ++i) {
            if (i + 8 < entities_.size())
                __builtin_prefetch(entities_[i + 8].get());
            if (auto* e = static_cast<TUnitStockStoreEntity*>(entities_[i].get()); e->IsShown())
                shownIndex_.push_back(e);
        }
        shownDirty_ = false;
    }
    const int shown = int(shownIndex_.size());
    TUnitStockEntities taken;
    if (Kind == 2) {
        taken = shownIndex_;
    } else if (Kind == 1) {
        const int pageSize = Pager ? qMax(1, Pager->PageSize) : shown;
        const int skip = Pager ? qMax(0, Pager->CurrentPage - 1) * pageSize : 0;
        for (int i = skip; i < shown && i < skip + pageSize; ++i)
            taken.push_back(shownIndex_[size_t(i)]);
    }
    if (Kind == 1 || Kind == 2) {
        DataSet.BeginUpdate();
        DataSet.EmptyDataSet();
        std::lock_guard s(shownLock_);
        shownKeys_.clear();
        for (TUnitStockStoreEntity* e : taken) {
            DataSet.Append();
            e->SaveToDataSet(DataSet, Info);
            DataSet.Post();
            shownKeys_.insert(StoreKeyOf(e->l_unit_id));
        }
        DataSet.EndUpdate();
    }
    Total = shown;
}

void TUnitStockStoreManager::RegisterLeaf(QObject* Leaf, TRefreshDataInfoBase* Info, TUnitStockChangeProc QuoteChange,
                                          TUnitStockChangeProc DealChange)
{
    for (TLeafFormRegist& l : leaves_)
        if (l.Leaf == Leaf) {
            l.RefreshInfo = Info;
            return;
        }
    leaves_.push_back({Leaf, Info, std::move(DealChange), std::move(QuoteChange)});
}

void TUnitStockStoreManager::UnregisterLeaf(QObject* Leaf)
{
    leaves_.erase(std::remove_if(leaves_.begin(), leaves_.end(), [Leaf](const TLeafFormRegist& l) { return l.Leaf == Leaf; }),
                  leaves_.end());
    LogTrace(QStringLiteral("LeafForm count: ") + QString::number(leaves_.size()));
    if (control_ == Leaf)
        control_ = nullptr;
    if (leaves_.empty())
        UnsubscribeQuotes();
}

// ---- state ---------------------------------------------------------------------------------

int TUnitStockStoreManager::Count()
{
    std::lock_guard r(recordLock_);
    return int(entities_.size());
}

TUnitStockStoreEntity* TUnitStockStoreManager::Find(qint64 UnitId)
{
    std::lock_guard r(recordLock_);
    int pos = 0;
    return FindStoreEntity(entities_, pos, double(UnitId)) ? static_cast<TUnitStockStoreEntity*>(entities_[size_t(pos)].get())
                                                           : nullptr;
}

namespace {

// The size of a queue read under the lock that guards it.
template <typename Queue>
size_t LockedSize(std::mutex& Lock, const Queue& Q)
{
    std::lock_guard g(Lock);
    return Q.size();
}

}  // namespace

size_t TUnitStockStoreManager::PendingDeals() { return LockedSize(pushLock_, dealQueue_); }
size_t TUnitStockStoreManager::PendingNotices() { return LockedSize(pushLock_, noticeQueue_); }
size_t TUnitStockStoreManager::PendingChanged() { return LockedSize(queueMutex_, changedQueue_); }
size_t TUnitStockStoreManager::PendingReloads() { return LockedSize(queueMutex_, reloadQueue_); }
size_t TUnitStockStoreManager::PendingQuoteChanged() { return LockedSize(quoteChangeLock_, quoteChanged_); }
size_t TUnitStockStoreManager::PendingQuotes() { return LockedSize(quoteQueueLock_, quoteQueue_); }
std::vector<QString> TUnitStockStoreManager::SubscribedCodes()
{
    std::lock_guard g(codesLock_);
    std::vector<QString> out;
    for (const auto& [c, n] : subscribedCodes_)
        out.push_back(c);
    return out;
}

}  // namespace orders
