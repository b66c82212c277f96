// The real-deal store's records, groups, classes and merged rows.

#include "orders/realdeal/realdealentity.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/layouts/realdealdaqinterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/store/datapushpublic.h"

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

bool IsFuturesMarket(const QString& Market)
{
    return Market == QLatin1String("3") || Market == QLatin1String("4") || Market == QLatin1String("7") ||
           Market == QLatin1String("9");
}

const RFuturesinfo* FuturesOf(const QString& InterCode)
{
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    return futures.get() ? futures->GetFutures(InterCode) : nullptr;
}

void Set(TKwDataSet& ds, const char* name, const QVariant& v)
{
    if (TKwField* f = ds.FindField(QLatin1String(name)))
        f->SetValue(v);
}

}  // namespace

QString RealDealSerialText(double Serial)
{
    if (std::fabs(Serial) < 9.0e15 && Serial == std::floor(Serial))
        return QString::number(qint64(Serial));
    return QString::number(Serial, 'g', 17);
}

double RealDealDivide(double Numerator, double Denominator)
{
    if (Denominator == 0)
        return 0;
    const double q = Numerator / Denominator;
    return std::isfinite(q) ? q : 0;
}

double RealDealMultiplier(const QString& InterCode)
{
    const RFuturesinfo* f = FuturesOf(InterCode);
    return f && f->Multiple > 0 ? f->Multiple : 1;
}

QString TRefreshRealDataLeafInfo::GroupKey() const
{
    return GroupType == kRealDealGroupEntrust ? RealDealSerialText(l_entrust_serial_no)
                                              : vc_inter_code + c_entrust_direction;
}

// ---- the deal ------------------------------------------------------------------------------

void TRealDealStoreEntity::LoadFromUnpacker(const TREALDEAL_ROW& r)
{
    l_realdeal_serial_no = r.l_realdeal_serial_no;
    l_entrust_serial_no = r.l_entrust_serial_no;
    l_date = r.l_date;
    l_business_time = r.l_business_time;
    vc_inter_code = r.vc_inter_code;
    l_asset_id = r.l_asset_id;
    c_entrust_direction = r.c_entrust_direction;
    l_deal_amount = r.l_deal_amount;
    en_deal_price = r.en_deal_price;
    en_fee_qt = r.en_fee_qt;
    en_fee_yj = r.en_fee_yj;
    en_fee_yh = r.en_fee_yh;
    en_fee_gh = r.en_fee_gh;
    en_fee_jy = r.en_fee_jy;
    en_fee_js = r.en_fee_js;
    en_fee_zg = r.en_fee_zg;
    en_fee_js2 = r.en_fee_js2;
    en_fee_jg = r.en_fee_jg;
    en_fee_total = r.en_fee_total;
    l_entrust_amount = r.l_entrust_amount;
    l_daily_instruction_no = r.l_daily_instruction_no;
    c_launch_flag = r.c_launch_flag;
    Derive(TSource::Server);
}

void TRealDealStoreEntity::LoadFromPushItem(const TDataPushItemRealDeal& i)
{
    l_realdeal_serial_no = i.l_realdeal_serial_no;
    l_entrust_serial_no = i.l_entrust_serial_no;
    l_date = i.l_date;
    l_business_time = i.l_business_time;
    vc_inter_code = i.vc_inter_code;
    l_fund_id = i.l_fund_id;
    l_asset_id = i.l_asset_id;
    c_entrust_direction = i.c_entrust_direction;
    l_deal_amount = i.l_deal_amount;
    en_deal_price = i.en_deal_price;
    en_fee_qt = 0;
    en_fee_jy = i.en_fee_jy;
    en_fee_yh = i.en_fee_yh;
    en_fee_gh = i.en_fee_gh;
    en_fee_yj = i.en_fee_yj;
    en_fee_js = i.en_fee_js;
    en_fee_zg = i.en_fee_zg;
    en_fee_js2 = i.en_fee_js2;
    en_fee_jg = i.en_fee_jg;
    en_fee_total = i.en_fee_total;
    l_entrust_amount = i.l_entrust_amount;
    l_daily_instruction_no = i.l_daily_instruction_no;
    c_launch_flag = i.c_launch_flag;
    Derive(TSource::Push);
}

void TRealDealStoreEntity::LoadFromDataSet(TKwDataSet& ds)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    const auto num = [&ds](const char* n) {
        TKwField* f = ds.FindField(QLatin1String(n));
        return f ? StrToFloatNoComma(f->AsString()) : 0.0;
    };
    const auto text = [&ds](const char* n) {
        TKwField* f = ds.FindField(QLatin1String(n));
        return f ? f->AsString() : QString();
    };
    l_realdeal_serial_no = num("l_realdeal_serial_no");
    l_entrust_serial_no = num("l_entrust_serial_no");
    l_date = int(num("l_date"));
    l_business_time = int(num("l_business_time"));
    vc_inter_code = text("vc_inter_code");
    l_asset_id = int(num("l_asset_id"));
    c_entrust_direction = text("c_entrust_direction");
    l_deal_amount = num("l_deal_amount");
    en_deal_price = num("en_deal_price");
    en_fee_qt = num("en_fee_qt");
    en_fee_yj = num("en_fee_yj");
    en_fee_yh = num("en_fee_yh");
    en_fee_gh = num("en_fee_gh");
    en_fee_jy = num("en_fee_jy");
    en_fee_js = num("en_fee_js");
    en_fee_zg = num("en_fee_zg");
    en_fee_js2 = num("en_fee_js2");
    en_fee_jg = num("en_fee_jg");
    en_fee_total = num("en_fee_total");
    l_entrust_amount = num("l_entrust_amount");
    l_daily_instruction_no = num("l_daily_instruction_no");
    c_launch_flag = text("c_launch_flag");
    Derive(TSource::DataSet);
}

void TRealDealStoreEntity::Derive(TSource Source)
{
    QString stockType, currency;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(vc_inter_code) : nullptr) {
            vc_report_code = GbkDecode(s->ReportCode);
            c_market_no = GbkDecode(s->Market);
            vc_stock_name = GbkDecode(s->Name);
            stockType = GbkDecode(s->StockType);
            currency = GbkDecode(s->Currency);
        }
    }
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (const RAsset* a = assets.get() ? assets->GetAsset(l_asset_id) : nullptr) {
            if (Source != TSource::Push)
                l_fund_id = a->FundId;
            vc_asset_name = GbkDecode(a->AssetName);
        }
    }
    if (const QString name = FundName(l_fund_id); !name.isEmpty())
        vc_fund_name = name;
    if (const QString name = MarketName(c_market_no); !name.isEmpty())
        vc_market_name = name;
    if (const QString name = DirectionName(c_market_no, c_entrust_direction); !name.isEmpty())
        vc_entrust_direction_name = name;
    if (!currency.isEmpty()) {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(currency, vc_trade_currency_name);
    }
    en_deal_balance = CalcEntrustBalance(vc_inter_code, c_market_no, c_entrust_direction, en_deal_price, l_deal_amount);
    if (Source != TSource::DataSet) {
        // Futures step by their kind, the rest by the default class.
        QString kind = QStringLiteral("0");
        if (IsFuturesMarket(c_market_no))
            if (const RFuturesinfo* f = FuturesOf(vc_inter_code))
                kind = GbkDecode(f->KindCode);
        TMemStoreRef<IPriceInterval> intervals("Priceinterval");
        en_price_interval = intervals.get() ? intervals->GetPriceStep(c_market_no, kind, en_deal_price, 1) : 0;
    } else {
        en_price_interval = 0;
    }
    CalcDerivedValues(stockType);
}

void TRealDealStoreEntity::CalcDerivedValues(const QString& StockType)
{
    en_clear_balance = IsBuyingDirection(c_market_no, c_entrust_direction) ? en_deal_balance + en_fee_total
                                                                           : en_deal_balance - en_fee_total;
    double divisor = l_deal_amount;
    if (StockType == QLatin1String("v") || StockType == QLatin1String("R") || StockType == QLatin1String("W"))
        divisor = RealDealMultiplier(vc_inter_code) * l_deal_amount;
    en_cost_price = RealDealDivide(en_clear_balance, divisor);
}

void TRealDealStoreEntity::CopyFrom(const TRealDealStoreEntity& o)
{
    *this = o;
}

void TRealDealStoreEntity::SaveToDataSet(TKwDataSet& ds, TRefreshDataInfoBase*)
{
    Set(ds, "l_realdeal_serial_no", l_realdeal_serial_no);
    Set(ds, "l_entrust_serial_no", l_entrust_serial_no);
    Set(ds, "l_date", l_date);
    Set(ds, "l_business_time", l_business_time);
    Set(ds, "vc_inter_code", vc_inter_code);
    Set(ds, "l_asset_id", l_asset_id);
    Set(ds, "c_entrust_direction", c_entrust_direction);
    Set(ds, "l_deal_amount", l_deal_amount);
    Set(ds, "en_deal_price", en_deal_price);
    Set(ds, "en_fee_qt", en_fee_qt);
    Set(ds, "en_fee_yj", en_fee_yj);
    Set(ds, "en_fee_yh", en_fee_yh);
    Set(ds, "en_fee_gh", en_fee_gh);
    Set(ds, "en_fee_jy", en_fee_jy);
    Set(ds, "en_fee_js", en_fee_js);
    Set(ds, "en_fee_zg", en_fee_zg);
    Set(ds, "en_fee_js2", en_fee_js2);
    Set(ds, "en_fee_jg", en_fee_jg);
    Set(ds, "en_fee_total", en_fee_total);
    Set(ds, "l_entrust_amount", l_entrust_amount);
    Set(ds, "l_daily_instruction_no", l_daily_instruction_no);
    Set(ds, "c_launch_flag", c_launch_flag);
    Set(ds, "l_fund_id", l_fund_id);
    Set(ds, "vc_report_code", vc_report_code);
    Set(ds, "c_market_no", c_market_no);
    Set(ds, "vc_stock_name", vc_stock_name);
    Set(ds, "vc_fund_name", vc_fund_name);
    Set(ds, "vc_asset_name", vc_asset_name);
    Set(ds, "vc_entrust_direction_name", vc_entrust_direction_name);
    Set(ds, "vc_market_name", vc_market_name);
    Set(ds, "vc_trade_currency_name", vc_trade_currency_name);
    Set(ds, "en_cost_price", en_cost_price);
    Set(ds, "en_deal_balance", en_deal_balance);
    Set(ds, "en_clear_balance", en_clear_balance);
    Set(ds, "en_price_interval", en_price_interval);
    Set(ds, "vc_layout_identify", RealDealSerialText(l_realdeal_serial_no));
}

// ---- groups --------------------------------------------------------------------------------

void TRealDealGroupEntity::InitFrom(const TRealDealStoreEntity& d)
{
    vc_inter_code = d.vc_inter_code;
    c_entrust_direction = d.c_entrust_direction;
    vc_entrust_direction_name = d.vc_entrust_direction_name;
    vc_report_code = d.vc_report_code;
    c_market_no = d.c_market_no;
    vc_stock_name = d.vc_stock_name;
    multiplier_ = RealDealMultiplier(vc_inter_code);
}

void TRealDealGroupEntrust::InitFrom(const TRealDealStoreEntity& d)
{
    TRealDealGroupEntity::InitFrom(d);
    l_entrust_serial_no = d.l_entrust_serial_no;
}

void TRealDealGroupEntity::Average()
{
    en_deal_price = RealDealDivide(en_deal_balance, multiplier_ * en_deal_amount);
}

int TRealDealGroupEntity::AddEntity(TDataStoreEntityBase* Entity)
{
    auto* d = static_cast<TRealDealStoreEntity*>(Entity);
    entities_.push_back(d);
    en_deal_amount += d->l_deal_amount;
    en_deal_balance += d->en_deal_balance;
    Average();
    return int(entities_.size()) - 1;
}

int TRealDealGroupEntity::RemoveEntity(TRealDealStoreEntity* d)
{
    if (entities_.empty())
        return -1;
    if (entities_.back() != d)
        return -2;
    en_deal_amount -= d->l_deal_amount;
    en_deal_balance -= d->en_deal_balance;
    Average();
    entities_.pop_back();
    return 0;
}

TDataStoreEntityBase* TRealDealGroupEntity::GetEntity(int Index) const
{
    return Index >= 0 && Index < int(entities_.size()) ? entities_[size_t(Index)] : nullptr;
}

QString TRealDealGroupEntity::GetLayoutKey(int GroupType) const
{
    return GroupType == kRealDealGroupEntrust ? RealDealSerialText(l_entrust_serial_no)
                                              : vc_inter_code + c_entrust_direction;
}

namespace {

void WriteTrunkRow(TKwDataSet& ds, const QString& interCode, const QString& reportCode, const QString& stockName,
                   const QString& direction, const QString& directionName, double amount, double balance, double price,
                   int count, const QString& layoutKey, double entrustSerial)
{
    Set(ds, "vc_inter_code", interCode);
    Set(ds, "vc_report_code", reportCode);
    Set(ds, "vc_stock_name", stockName);
    Set(ds, "c_entrust_direction", direction);
    Set(ds, "vc_entrust_direction_name", directionName);
    Set(ds, "en_deal_amount", amount);
    Set(ds, "en_deal_blance", balance);
    Set(ds, "en_deal_price", price);
    Set(ds, "l_realdeal_count", count);
    Set(ds, "vc_layout_identify", layoutKey);
    Set(ds, "l_entrust_serial_no", RealDealSerialText(entrustSerial));
}

}  // namespace

void TRealDealGroupEntity::WriteToDataSet(TKwDataSet& ds, int GroupType)
{
    WriteTrunkRow(ds, vc_inter_code, vc_report_code, vc_stock_name, c_entrust_direction, vc_entrust_direction_name,
                  en_deal_amount, en_deal_balance, en_deal_price, GetCount(), GetLayoutKey(GroupType), l_entrust_serial_no);
}

int TRealDealGroupList::AddGroup(std::unique_ptr<TDataStoreGroupBase> Group)
{
    QString key;
    Group->GetGroupKey(key);
    // before the first key that compares greater
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key,
                                     [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    groups_.insert(groups_.begin() + index, std::move(Group));
    return int(index);
}

int TRealDealGroupList::IndexOfKey(const QString& Key) const
{
    // Binary over the sorted keys; the same answer as a scan from the end, as keys are unique.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), Key,
                                     [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return at != keys_.end() && *at == Key ? int(at - keys_.begin()) : -1;
}

TDataStoreGroupBase* TRealDealGroupList::GetGroup(int Index) const
{
    return Index >= 0 && Index < int(groups_.size()) ? groups_[size_t(Index)].get() : nullptr;
}

// ---- classes -------------------------------------------------------------------------------

TRealDealClassLaunchFlag* TRealDealClassListLaunchFlag::Find(const QString& Flag) const
{
    if (classes_.size() < 9) {
        for (const auto& c : classes_)
            if (c->LaunchFlag.compare(Flag, Qt::CaseInsensitive) == 0)
                return c.get();
        return nullptr;
    }
    const auto at = std::lower_bound(classes_.begin(), classes_.end(), Flag,
                                     [](const auto& c, const QString& f) { return c->LaunchFlag.compare(f) < 0; });
    return at != classes_.end() && (*at)->LaunchFlag == Flag ? at->get() : nullptr;
}

TRealDealClassLaunchFlag* TRealDealClassListLaunchFlag::Obtain(const QString& Flag)
{
    if (TRealDealClassLaunchFlag* c = Find(Flag))
        return c;
    const auto at = std::upper_bound(classes_.begin(), classes_.end(), Flag,
                                     [](const QString& f, const auto& c) { return f.compare(c->LaunchFlag) < 0; });
    return classes_.insert(at, std::make_unique<TRealDealClassLaunchFlag>(Flag))->get();
}

TRealDealClassLaunchFlag* TRealDealClassListLaunchFlag::At(int Index) const
{
    return Index >= 0 && Index < int(classes_.size()) ? classes_[size_t(Index)].get() : nullptr;
}

// ---- merged rows ---------------------------------------------------------------------------

TRealDealGroupMergeEntity::TRealDealGroupMergeEntity(const TRealDealGroupEntity& g)
    : vc_inter_code(g.vc_inter_code), c_entrust_direction(g.c_entrust_direction), l_entrust_serial_no(g.l_entrust_serial_no),
      vc_entrust_direction_name(g.vc_entrust_direction_name), vc_report_code(g.vc_report_code), c_market_no(g.c_market_no),
      vc_stock_name(g.vc_stock_name), en_deal_amount(g.en_deal_amount), en_deal_balance(g.en_deal_balance),
      en_deal_price(g.en_deal_price), l_realdeal_count(g.GetCount())
{
}

void TRealDealGroupMergeEntity::MergeGroup(const TRealDealGroupEntity& g)
{
    en_deal_amount += g.en_deal_amount;
    en_deal_balance += g.en_deal_balance;
    en_deal_price = RealDealDivide(en_deal_balance, RealDealMultiplier(vc_inter_code) * en_deal_amount);
    l_realdeal_count += g.GetCount();
}

void TRealDealGroupMergeEntity::WriteToDataSet(TKwDataSet& ds, int GroupType) const
{
    const QString key = GroupType == kRealDealGroupEntrust ? RealDealSerialText(l_entrust_serial_no)
                                                           : vc_inter_code + c_entrust_direction;
    WriteTrunkRow(ds, vc_inter_code, vc_report_code, vc_stock_name, c_entrust_direction, vc_entrust_direction_name,
                  en_deal_amount, en_deal_balance, en_deal_price, l_realdeal_count, key, l_entrust_serial_no);
}

}  // namespace orders
