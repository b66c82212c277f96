// The position store's local file: its fields, and the day's file under the operator.

#include "orders/services/store/unitstockdatastore.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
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
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace orders {

// ---- the local file's fields --------------------------------------------------------

namespace {

// Maps position records to and from the local table and loads the operator's share of it. A table
// of field specs and the array from Members run in parallel, so one index gives both the field's
// definition and the record's member. The specs go to the base service when the local service is
// built; LoadEntities then walks the table and makes a record from each row whose asset the
// operator may see. Loading goes by field position but saving by field name, so both the order and
// the names have to stay as they are.
struct TFileField {
    // The parts are split by bars and the first is the field's name: FieldNameOf turns
    // "l_date|N|8|0" into "l_date".
    const char* spec;
    enum Kind : char { Num, Int, Text } kind;
};

// The 40 fields in file order: LoadFromMemDbf reads them by position.
const TFileField kFileFields[] = {
    {"l_unit_id|N|10|0", TFileField::Num},
    {"l_data_change_flag|N|10|0", TFileField::Num},
    {"l_date|N|8|0", TFileField::Int},
    {"vc_report_code|C|20", TFileField::Text},
    {"vc_stock_name|C|100", TFileField::Text},
    {"vc_market_name|C|16", TFileField::Text},
    {"vc_currency_name|C|20", TFileField::Text},
    {"l_current_amount|F|18|4", TFileField::Num},
    {"l_usable_amount|F|18|4", TFileField::Num},
    {"en_last_price|F|16|8", TFileField::Num},
    {"en_cost_price|F|16|8", TFileField::Num},
    {"en_invest|F|12|2", TFileField::Num},
    {"en_value|F|18|4", TFileField::Num},
    {"en_accumulate_Profit|F|16|2", TFileField::Num},
    {"en_float_profit|F|16|4", TFileField::Num},
    {"en_float_profit_ratio|F|16|4", TFileField::Num},
    {"l_buy_amount|F|18|4", TFileField::Num},
    {"l_sale_amount|F|18|4", TFileField::Num},
    {"en_value_per_assetvalue|F|16|4", TFileField::Num},
    {"en_untransfered_invest|F|16|2", TFileField::Num},
    {"en_buy_balance|F|16|2", TFileField::Num},
    {"en_buy_fee|F|12|2", TFileField::Num},
    {"c_stock_type|C|1", TFileField::Text},
    {"c_position_direction|C|1", TFileField::Text},
    {"en_asset_value|F|16|2", TFileField::Num},
    {"en_current_cost|F|16|2", TFileField::Num},
    {"l_asset_id|N|4|0", TFileField::Int},
    {"vc_inter_code|C|8", TFileField::Text},
    {"l_fund_id|N|8|0", TFileField::Int},
    {"c_market_no|C|1", TFileField::Text},
    {"c_asset_class|C|1", TFileField::Text},
    {"l_begin_amount|F|16|4", TFileField::Num},
    {"en_sale_balance|F|16|2", TFileField::Num},
    {"en_sale_fee|F|12|2", TFileField::Num},
    {"en_profit_ratio|F|16|2", TFileField::Num},
    {"en_real_profit|F|16|2", TFileField::Num},
    {"l_frozen_amount|F|14|2", TFileField::Num},
    {"vc_fund_name|c|32|0", TFileField::Text},
    {"vc_asset_name|c|32|0", TFileField::Text},
    {"en_yesterday_close_price|F|16|8", TFileField::Num},
};
constexpr int kFileFieldCount = int(sizeof kFileFields / sizeof kFileFields[0]);
// Members returns an array of 40, walked with the same index. A longer table would run past it,
// and a shorter one would leave members unsaved, so a new field needs this number, the array size
// and a new entry in Members changed together.
static_assert(kFileFieldCount == 40);

// The record's member behind each file field, in file order.
struct TMemberRef {
    // One of the three pointers is set for each field. Readers test num, then integer, and take
    // text without a test, so an entry with all three null would be dereferenced as text.
    double* num = nullptr;
    int* integer = nullptr;
    QString* text = nullptr;
};
std::array<TMemberRef, 40> Members(TUnitStockStoreEntity& e)
{
    // The place inside the braces picks the member's type: first a double, second an int, third a
    // text. Index 2, for example, is l_date, an int. Swapping two entries of one type compiles but
    // exchanges their values in the record. The pointers lead into e and hold only as long as e
    // does.
    return {{{&e.l_unit_id},
             {&e.l_data_change_flag},
             {nullptr, &e.l_date},
             {nullptr, nullptr, &e.vc_report_code},
             {nullptr, nullptr, &e.vc_stock_name},
             {nullptr, nullptr, &e.vc_market_name},
             {nullptr, nullptr, &e.vc_currency_name},
             {&e.l_current_amount},
             {&e.l_usable_amount},
             {&e.en_last_price},
             {&e.en_cost_price},
             {&e.en_invest},
             {&e.en_value},
             {&e.en_accumulate_Profit},
             {&e.en_float_profit},
             {&e.en_float_profit_ratio},
             {&e.l_buy_amount},
             {&e.l_sale_amount},
             {&e.en_value_per_assetvalue},
             {&e.en_untransfered_invest},
             {&e.en_buy_balance},
             {&e.en_buy_fee},
             {nullptr, nullptr, &e.c_stock_type},
             {nullptr, nullptr, &e.c_position_direction},
             {&e.en_asset_value},
             {&e.en_current_cost},
             {nullptr, &e.l_asset_id},
             {nullptr, nullptr, &e.vc_inter_code},
             {nullptr, &e.l_fund_id},
             {nullptr, nullptr, &e.c_market_no},
             {nullptr, nullptr, &e.c_asset_class},
             {&e.l_begin_amount},
             {&e.en_sale_balance},
             {&e.en_sale_fee},
             {&e.en_profit_ratio},
             {&e.en_real_profit},
             {&e.l_frozen_amount},
             {nullptr, nullptr, &e.vc_fund_name},
             {nullptr, nullptr, &e.vc_asset_name},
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
    // The loop also stops at the table's own field count, so with a shorter table the remaining
    // members keep the values they had.
    for (int i = 0; i < kFileFieldCount && i < File.FieldCount(); ++i) {
        TMemField* f = File.GetField(i);
        if (m[size_t(i)].num)
            *m[size_t(i)].num = f->AsFloat();
        else if (m[size_t(i)].integer)
            *m[size_t(i)].integer = f->AsInteger();
        else
            *m[size_t(i)].text = f->AsString();
    }
    // This member has no field of its own and is taken from the accumulated profit just read;
    // Recalculate later uses it as the starting point of the real profit.
    DeliveredAccumulateProfit = en_accumulate_Profit;
}

void TUnitStockStoreEntity::SaveToMemDbf(TKwMemDBF& File)
{
    const auto m = Members(*this);
    for (int i = 0; i < kFileFieldCount; ++i) {
        // The name is cut from the spec again for each field and record, so the target's fields
        // may stand in another order than the specs.
        TMemField* f = File.FieldByName(FieldNameOf(kFileFields[i].spec));
        if (m[size_t(i)].num)
            f->SetAsFloat(*m[size_t(i)].num);
        else if (m[size_t(i)].integer)
            f->SetAsInteger(*m[size_t(i)].integer);
        else
            f->SetAsString(*m[size_t(i)].text);
    }
}

const QStringList& TUnitStockLocalService::FieldSpecs()
{
    // The list is built once, on the first call, and lives until the program ends, so the returned
    // reference stays good.
    static const QStringList specs = [] {
        QStringList s;
        for (const TFileField& f : kFileFields)
            s << QString::fromLatin1(f.spec);
        return s;
    }();
    return specs;
}

// FieldSpecs runs before the base class is constructed, so it must not touch the object; it needs
// only the constant table. The day's file is started after the base has its name and fields.
TUnitStockLocalService::TUnitStockLocalService() : TDataStoreLocalService(QLatin1String(kFileName), FieldSpecs())
{
    StartDayFile();
}

void TUnitStockLocalService::LoadEntities(TDataStoreEntityList& List)
{
    TDataStoreLocalService::LoadEntities(List);
    std::set<int> assets;
    // Empty parts are dropped and blanks trimmed, so "12, 15," gives 12 and 15. An empty answer
    // gives no assets, and then no record is loaded.
    for (const QString& a :
         MemStoreOperatorAssets(QStringLiteral("1"), QStringLiteral("1")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        assets.insert(a.trimmed().toInt());
    // Whatever the base call put in the list is dropped, since the records wanted here are built
    // from the table below with the asset filter applied.
    List.clear();
    const TKwMemDBF::TReadBatch walk(*table_);
    table_->First();
    while (!table_->Eof()) {
        if (assets.count(table_->FieldByName(QStringLiteral("l_asset_id"))->AsInteger())) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            e->LoadFromMemDbf(*table_);
            // The maxima come only from rows that pass the asset filter. They are not reset first,
            // so a further load can raise them but not lower them: flags 5, 9 and 7 after a
            // maximum of 6 leave 9.
            if (FloatGreater(e->l_data_change_flag, MaxDataChangeFlag))
                MaxDataChangeFlag = e->l_data_change_flag;
            if (FloatGreater(e->l_unit_id, MaxUnitId))
                MaxUnitId = e->l_unit_id;
            List.push_back(std::move(e));
        }
        // The step stands outside the filter, as a skipped row would otherwise be read again
        // forever.
        table_->Next();
    }
}

}  // namespace orders
