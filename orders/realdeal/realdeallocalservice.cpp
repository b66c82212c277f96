// The real-deal store's day file: its 35 fields and the record's side of reading and writing it.

#include "orders/realdeal/realdeallocalservice.h"

#include "framework/data/common/memstoreinterface.h"
#include "orders/realdeal/realdealentity.h"

#include <QSet>

#include <array>

namespace orders {

namespace {

// The two balances keep their cents and reach beyond ten million (20 wide, 4 decimals): a
// whole-unit field lost the cents, and 8 decimals in 16 left room for seven digits only, so
// the day's file of a deal of ten million could not be written. Files of the older widths
// still pass, the layout check reads names only.
const char* const kFileFields[] = {
    "l_realdeal_serial_no|F|10|0",
    "l_entrust_serial_no|F|10|0",
    "l_date|N|8|0",
    "vc_report_code|C|20",
    "vc_inter_code|C|8",
    "vc_stock_name|C|100",
    "l_fund_id|N|8|0",
    "l_asset_id|N|8|0",
    "c_market_no|C|1",
    "c_entrust_direction|C|1",
    "l_deal_amount|F|12|0",
    "en_deal_price|F|16|8",
    "en_fee_qt|F|12|2",
    "en_fee_yj|F|12|2",
    "en_fee_yh|F|12|2",
    "en_fee_gh|F|12|2",
    "en_fee_jy|F|12|2",
    "en_fee_js|F|12|2",
    "en_fee_zg|F|12|2",
    "en_fee_js2|F|12|2",
    "en_fee_jg|F|12|2",
    "en_fee_total|F|12|2",
    "l_entrust_amount|F|12|0",
    "l_daily_instruction_no|F|10|0",
    "en_deal_balance|F|20|4",
    "c_launch_flag|C|1",
    "vc_fund_name|C|32",
    "vc_asset_name|C|64",
    "vc_market_name|C|16",
    "vc_entrust_direction_name|C|16",
    "vc_trade_currency_name|C|20",
    "en_cost_price|F|16|8",
    "en_clear_balance|F|20|4",
    "l_business_time|N|6|0",
    "en_price_interval|F|16|8",
};
constexpr int kFieldCount = int(sizeof kFileFields / sizeof kFileFields[0]);
static_assert(kFieldCount == 35);

struct TMember {
    double* num = nullptr;
    int* integer = nullptr;
    QString* text = nullptr;
};

std::array<TMember, kFieldCount> Members(TRealDealStoreEntity& e)
{
    return {{{&e.l_realdeal_serial_no},
             {&e.l_entrust_serial_no},
             {nullptr, &e.l_date},
             {nullptr, nullptr, &e.vc_report_code},
             {nullptr, nullptr, &e.vc_inter_code},
             {nullptr, nullptr, &e.vc_stock_name},
             {nullptr, &e.l_fund_id},
             {nullptr, &e.l_asset_id},
             {nullptr, nullptr, &e.c_market_no},
             {nullptr, nullptr, &e.c_entrust_direction},
             {&e.l_deal_amount},
             {&e.en_deal_price},
             {&e.en_fee_qt},
             {&e.en_fee_yj},
             {&e.en_fee_yh},
             {&e.en_fee_gh},
             {&e.en_fee_jy},
             {&e.en_fee_js},
             {&e.en_fee_zg},
             {&e.en_fee_js2},
             {&e.en_fee_jg},
             {&e.en_fee_total},
             {&e.l_entrust_amount},
             {&e.l_daily_instruction_no},
             {&e.en_deal_balance},
             {nullptr, nullptr, &e.c_launch_flag},
             {nullptr, nullptr, &e.vc_fund_name},
             {nullptr, nullptr, &e.vc_asset_name},
             {nullptr, nullptr, &e.vc_market_name},
             {nullptr, nullptr, &e.vc_entrust_direction_name},
             {nullptr, nullptr, &e.vc_trade_currency_name},
             {&e.en_cost_price},
             {&e.en_clear_balance},
             {nullptr, &e.l_business_time},
             {&e.en_price_interval}}};
}

// The operator's units as the cache lists them, as numbers.
QSet<int> ListedUnits()
{
    QSet<int> units;
    TMemStoreRef<IAsset> assets("Asset");
    if (!assets.get())
        return units;
    QStringList lines;
    assets->FillAssets(lines, QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    for (const QString& line : lines) {
        bool ok = false;
        const int unit = line.section(QLatin1Char('|'), 0, 0).trimmed().toInt(&ok);
        if (ok)
            units.insert(unit);
    }
    return units;
}

}  // namespace

void TRealDealStoreEntity::LoadFromMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFieldCount && i < File.FieldCount(); ++i) {
        TMemField* f = File.GetField(i);
        const TMember& to = m[size_t(i)];
        if (to.num)
            *to.num = f->AsFloat();
        else if (to.integer)
            *to.integer = int(f->AsFloat());
        else
            *to.text = f->AsString().trimmed();
    }
}

void TRealDealStoreEntity::SaveToMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFieldCount && i < File.FieldCount(); ++i) {
        TMemField* f = File.GetField(i);
        const TMember& from = m[size_t(i)];
        if (from.num)
            f->SetAsFloat(*from.num);
        else if (from.integer)
            f->SetAsFloat(*from.integer);
        else
            f->SetAsString(*from.text);
    }
}

const QStringList& TRealDealLocalService::FieldSpecs()
{
    static const QStringList specs = [] {
        QStringList s;
        for (const char* f : kFileFields)
            s << QString::fromLatin1(f);
        return s;
    }();
    return specs;
}

TRealDealLocalService::TRealDealLocalService() : TDataStoreLocalService(QLatin1String(kFileName), FieldSpecs())
{
    StartDayFile();
}

void TRealDealLocalService::LoadEntities(TDataStoreEntityList& List)
{
    List.clear();
    // Compared as numbers: a unit whose number is part of another's ("1" in "11") is not listed.
    const QSet<int> units = ListedUnits();
    const TKwMemDBF::TReadBatch walk(*table_);
    for (table_->First(); !table_->Eof(); table_->Next()) {
        auto e = std::make_unique<TRealDealStoreEntity>();
        e->LoadFromMemDbf(*table_);
        if (e->l_date != businessDate_ || !units.contains(e->l_asset_id))
            continue;
        List.push_back(std::move(e));
    }
}

void TRealDealLocalService::SaveEntities(const TDataStoreEntityList& List, qint64 LastKey)
{
    table_->EmptyTable();
    table_->Close();
    table_->Open();
    TKwMemDBF::TAppendBatch batch(*table_);
    for (const auto& e : List) {
        if (StoreKeyOf(e->GetKeyValue()) > LastKey)
            continue;
        table_->Append();
        e->SaveToMemDbf(*table_);
        table_->Post();
    }
    batch.Commit();
}

}  // namespace orders
