// The entrust store's day file: its 36 fields and the record's side of reading and writing it.

#include "orders/entruststore/entrustlocalservice.h"

#include "orders/entruststore/entruststoreentity.h"

#include "framework/data/common/syspublic.h"

#include <array>

namespace orders {

namespace {

const char* const kFileFields[] = {
    "l_entrust_serial_no|N|10|0",
    "l_batch_serial_no|N|10|0",
    "l_asset_id|N|8|0",
    "l_date|N|8|0",
    "l_entrust_time|N|6|0",
    "vc_inter_code|C|8",
    "c_entrust_direction|C|1",
    "l_entrust_amount|N|12|0",
    "en_entrust_price|N|16|8",
    "en_deal_avg_price|N|16|8",
    "l_busin_amount|N|12|0",
    "l_cancel_amount|N|12|0",
    "c_entrust_status|C|1",
    "c_modify_status|C|1",
    "c_price_type|C|1",
    "vc_revoke_cause|C|500",
    "l_data_change_flag|N|10|0",
    "l_index_daily_modify|N|10|0",
    "l_daily_instruction_no|N|10|0",
    "c_launch_flag|C|1",
    "c_invest_type|C|1",
    "l_report_serial_no|N|10|0",
    "l_fund_id|N|8|0",
    "vc_report_code|C|20",
    "c_market_no|C|1",
    "vc_stock_name|C|100",
    "vc_fund_name|C|32",
    "vc_asset_name|C|64",
    "vc_entrust_direction_name|C|16",
    "vc_market_name|C|16",
    "vc_trade_currency_name|C|20",
    "en_totaldeal_ratio|N|16|8",
    "en_entrust_balance|N|16|8",
    "vc_entrust_status_name|C|4",
    "vc_invest_type_name|C|30",
    "en_price_interval|N|16|8",
};
constexpr int kFieldCount = int(sizeof kFileFields / sizeof kFileFields[0]);
static_assert(kFieldCount == 36);

struct TMember {
    double* num = nullptr;
    int* integer = nullptr;
    QString* text = nullptr;
};

std::array<TMember, 36> Members(TEntrustStoreEntity& e)
{
    return {{{&e.l_entrust_serial_no},
             {&e.l_batch_serial_no},
             {nullptr, &e.l_asset_id},
             {nullptr, &e.l_date},
             {nullptr, &e.l_entrust_time},
             {nullptr, nullptr, &e.vc_inter_code},
             {nullptr, nullptr, &e.c_entrust_direction},
             {&e.l_entrust_amount},
             {&e.en_entrust_price},
             {&e.en_deal_avg_price},
             {&e.l_busin_amount},
             {&e.l_cancel_amount},
             {nullptr, nullptr, &e.c_entrust_status},
             {nullptr, nullptr, &e.c_modify_status},
             {nullptr, nullptr, &e.c_price_type},
             {nullptr, nullptr, &e.vc_revoke_cause},
             {&e.l_data_change_flag},
             {&e.l_index_daily_modify},
             {&e.l_daily_instruction_no},
             {nullptr, nullptr, &e.c_launch_flag},
             {nullptr, nullptr, &e.c_invest_type},
             {&e.l_report_serial_no},
             {nullptr, &e.l_fund_id},
             {nullptr, nullptr, &e.vc_report_code},
             {nullptr, nullptr, &e.c_market_no},
             {nullptr, nullptr, &e.vc_stock_name},
             {nullptr, nullptr, &e.vc_fund_name},
             {nullptr, nullptr, &e.vc_asset_name},
             {nullptr, nullptr, &e.vc_entrust_direction_name},
             {nullptr, nullptr, &e.vc_market_name},
             {nullptr, nullptr, &e.vc_trade_currency_name},
             {&e.en_totaldeal_ratio},
             {&e.en_entrust_balance},
             {nullptr, nullptr, &e.vc_entrust_status_name},
             {nullptr, nullptr, &e.vc_invest_type_name},
             {&e.en_price_interval}}};
}

}  // namespace

void TEntrustStoreEntity::LoadFromMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFieldCount && i < File.FieldCount(); ++i) {
        TMemField* f = File.GetField(i);
        if (m[size_t(i)].num)
            *m[size_t(i)].num = f->AsFloat();
        else if (m[size_t(i)].integer)
            *m[size_t(i)].integer = int(f->AsFloat());
        else
            *m[size_t(i)].text = f->AsString().trimmed();
    }
}

void TEntrustStoreEntity::SaveToMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFieldCount; ++i) {
        TMemField* f = File.GetField(i);
        if (m[size_t(i)].num)
            f->SetAsFloat(*m[size_t(i)].num);
        else if (m[size_t(i)].integer)
            f->SetAsFloat(*m[size_t(i)].integer);
        else
            f->SetAsString(*m[size_t(i)].text);
    }
}

const QStringList& TEntrustLocalService::FieldSpecs()
{
    static const QStringList specs = [] {
        QStringList s;
        for (const char* f : kFileFields)
            s << QString::fromLatin1(f);
        return s;
    }();
    return specs;
}

TEntrustLocalService::TEntrustLocalService() : TDataStoreLocalService(QLatin1String(kFileName), FieldSpecs())
{
    StartDayFile();
}

void TEntrustLocalService::LoadEntities(TDataStoreEntityList& List)
{
    List.clear();
    MaxDataChangeFlag = MaxEntrustSerialNo = 0;
    const TKwMemDBF::TReadBatch walk(*table_);
    for (table_->First(); !table_->Eof(); table_->Next()) {
        auto e = std::make_unique<TEntrustStoreEntity>();
        e->LoadFromMemDbf(*table_);
        if (e->l_date != businessDate_)
            continue;
        if (FloatGreater(e->l_data_change_flag, MaxDataChangeFlag))
            MaxDataChangeFlag = e->l_data_change_flag;
        if (FloatGreater(e->l_entrust_serial_no, MaxEntrustSerialNo))
            MaxEntrustSerialNo = e->l_entrust_serial_no;
        List.push_back(std::move(e));
    }
}

}  // namespace orders
