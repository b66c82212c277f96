// The entrust store's day file: its 36 fields and the record's side of reading and writing it.

#include "orders/entruststore/entrustlocalservice.h"

#include "orders/entruststore/entruststoreentity.h"
#include "orders/services/store/storefileaside.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"

#include <QFileInfo>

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

QString NameOf(const char* spec)
{
    return QString::fromLatin1(spec).section(QLatin1Char('|'), 0, 0);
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

TEntrustLocalService::TEntrustLocalService()
{
    Initialize();
    OpenOrRebuild();
}

void TEntrustLocalService::Initialize()
{
    TDataStoreLocalService::Initialize();
    fileName_ = QLatin1String(kFileName);
    folder_ = CashDataFolder(operatorNo_, businessDate_);
}

void TEntrustLocalService::CreateLocalFile()
{
    TDataStoreLocalService::CreateLocalFile();
    if (QFileInfo::exists(FilePath()))
        return;
    fieldSpecs_ = FieldSpecs();
    if (!CreateMemDbfFile(FilePath(), fieldSpecs_))
        throw KwError(QStringLiteral("本地内存数据加载出错: 创建文件失败\r\nFileName: ") + fileName_);
}

bool TEntrustLocalService::CheckDataFile()
{
    if (!table_->Active() || table_->FieldCount() != kFieldCount)
        return false;
    for (int i = 0; i < kFieldCount; ++i)
        if (table_->GetField(i)->GetFieldName().toLower() != NameOf(kFileFields[i]))
            return false;
    return true;
}

void TEntrustLocalService::Reopen()
{
    folder_ = CashDataFolder(operatorNo_, businessDate_);
    ForceDataFolders();
    OpenOrRebuild();
}

void TEntrustLocalService::OpenOrRebuild()
{
    if (!QFileInfo::exists(FilePath()))
        CreateLocalFile();
    // Another layout goes aside rather than away: the next load fetches the whole day.
    OpenOrSetAsideStoreFile(
        *table_, FilePath(), [this] { return CheckDataFile(); }, [this] { CreateLocalFile(); });
    OpenDataFile();
    RemoveOldFolders();
}

void TEntrustLocalService::SetBusinessDate(int Date)
{
    if (Date == businessDate_)
        return;
    table_->Close();
    businessDate_ = Date;
    Reopen();
}

void TEntrustLocalService::SetOperator(const QString& Operator)
{
    if (Operator.compare(operatorNo_, Qt::CaseInsensitive) == 0)
        return;
    table_->Close();
    operatorNo_ = Operator;
    Reopen();
}

void TEntrustLocalService::SaveEntities(const TDataStoreEntityList& List, qint64 LastKey)
{
    TDataStoreLocalService::SaveEntities(List, LastKey);
    for (const auto& e : List) {
        table_->Append();
        e->SaveToMemDbf(*table_);
        table_->Post();
    }
}

void TEntrustLocalService::LoadEntities(TDataStoreEntityList& List)
{
    List.clear();
    MaxDataChangeFlag = MaxEntrustSerialNo = 0;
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
