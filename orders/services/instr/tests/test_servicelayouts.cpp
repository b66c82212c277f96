// The services the back office answers, one family at a time, from the client's request record
// through the handler to the reply read into the client's reply record, as real bytes through
// both sides: every reply row carries each field of its record, and the values read back are the
// desk's.
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/tests/instrdesk.h"

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/layouts/unitstockinterface.h"
#include "orders/services/enable/ordercall.h"
#include "platform/encrypt/cipherkey.h"
#include "platform/encrypt/textcipher.h"
#include "testing/testing.h"

#include <functional>

using namespace orders;

namespace {

class ServiceLayouts : public InstrDesk {
public:
    using InstrDesk::Direct;
    using InstrDesk::Stock;
    using SendDesk::Entrust;
    using SendDesk::Ptrs;

    // The reply of the packed request, or the failure text as a test failure.
    bool Call(const QString& service, const TBiz2Packer& request, TBiz2Unpacker& reply)
    {
        QString fail;
        const int rc = CallOrderService(service, request, reply, fail);
        EXPECT_EQ(rc, 0) << service.toStdString() << ": " << fail.toStdString();
        return rc == 0;
    }
    bool Call(const QString& service, const TInterfaceRecord& record, TBiz2Unpacker& reply)
    {
        TBiz2Packer request;
        PackObject(&record, &request);
        return Call(service, request, reply);
    }
    // zhangwei's login request, the password enciphered as the client's key setting does it.
    static shell::TIN_LOGIN LoginRequest()
    {
        shell::TIN_LOGIN in;
        in.vc_user = QStringLiteral("00010002");
        QByteArray key;
        EXPECT_EQ(BuildCipherKeyBytes(3, "2", LoadCipherSettings().Material, key), kKeyOk);
        std::string cipher;
        EXPECT_EQ(TextCipherEncrypt(key.toStdString(), "zhangwei-demo", cipher), kCipherOk);
        in.vc_pass = QString::fromStdString(cipher);
        return in;
    }
    // zhangwei's login on this connection.
    shell::TOUT_LOGIN Login()
    {
        const shell::TIN_LOGIN in = LoginRequest();
        TBiz2Unpacker reply;
        shell::TOUT_LOGIN out;
        if (Call(QStringLiteral("svc_rc_login"), in, reply))
            ReadRowToObject(&reply, &out);
        return out;
    }
};

// The request's bytes; the reply's dataset (null: the first) that the reply record lays out.
struct ServiceCase {
    const char* name;
    const char* service;
    std::function<void(ServiceLayouts&, TBiz2Packer&)> request;
    const TKwRecordInfo& (*reply)();
    const char* dataset;
    std::function<void(TBiz2Unpacker&)> check;
};

template <typename T>
std::function<void(ServiceLayouts&, TBiz2Packer&)> Packed(std::function<void(T&)> fill)
{
    return [fill](ServiceLayouts&, TBiz2Packer& p) {
        T record;
        fill(record);
        PackObject(&record, &p);
    };
}

template <typename T>
T Row(TBiz2Unpacker& reply)
{
    T row;
    EXPECT_TRUE(ReadRowToObject(&reply, &row));
    return row;
}

void PrintTo(const ServiceCase& c, std::ostream* os)
{
    *os << c.name;
}

const ServiceCase kCases[] = {
    // ---- the shell ----
    {"GetOperatorNo", "svc_rc_getopno",
     Packed<shell::TIN_GETOPNO>([](auto& r) { r.vc_operator_no = QStringLiteral("00010002"); }),
     &shell::TOUT_GETOPNO::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<shell::TOUT_GETOPNO>(reply).l_operator_no, 2); }},
    {"GetServices", "svc_rc_getservices", Packed<shell::TIN_GETSERVICES>([](auto& r) { r.l_company_no = 1; }),
     &shell::TOUT_GETSERVICES::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<shell::TOUT_GETSERVICES>(reply);
         EXPECT_FALSE(row.vc_servicename.trimmed().isEmpty());
         EXPECT_EQ(row.vc_serviceip, QStringLiteral("127.0.0.1"));
     }},
    {"Login", "svc_rc_login",
     [](ServiceLayouts&, TBiz2Packer& p) {
         const shell::TIN_LOGIN in = ServiceLayouts::LoginRequest();
         PackObject(&in, &p);
     },
     &shell::TOUT_LOGIN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<shell::TOUT_LOGIN>(reply);
         EXPECT_EQ(row.l_operator_no, 2);
         EXPECT_EQ(row.l_company_no, 1);
         EXPECT_GT(row.l_login_id, 0);
         EXPECT_FALSE(row.vc_session_id.trimmed().isEmpty());
         EXPECT_FALSE(row.vc_operator_name.trimmed().isEmpty());
     }},
    {"Refresh", "svc_rc_refresh",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         const shell::TOUT_LOGIN login = t.Login();
         shell::TIN_REFRESH in;
         in.vc_session_id = login.vc_session_id;
         in.l_login_id = login.l_login_id;
         PackObject(&in, &p);
     },
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    {"Logout", "svc_rc_logout",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         shell::TIN_LOGOUT in;
         in.vc_session_id = t.Login().vc_session_id;
         PackObject(&in, &p);
     },
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    // ---- availability ----
    {"QueryBalance", "svc_qry_balance", Packed<QIN_BALANCE>([](auto& r) {
         r.l_fund_id = 1;
         r.l_asset_id = 11;
         r.c_market_no = QStringLiteral("1");
     }),
     &QOUT_BALANCE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<QOUT_BALANCE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_asset_id, 11);
         EXPECT_GT(row.en_t0_balance, 0);
         QOUT_BALANCE_NEW wide;
         EXPECT_TRUE(ReadRowToObject(&reply, &wide));
         for (int i = 0; i < QOUT_BALANCE_NEW::StaticRecordInfo().PropCount(); ++i)
             EXPECT_TRUE(reply.HasField(QLatin1StringView(QOUT_BALANCE_NEW::StaticRecordInfo().Prop(i).Name)))
                 << QOUT_BALANCE_NEW::StaticRecordInfo().Prop(i).Name;
     }},
    {"QueryAmount", "svc_qry_amount", Packed<QIN_AMOUNT>([](auto& r) {
         r.c_entrust_direction = QStringLiteral("2");
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600036SS");
     }),
     &QOUT_AMOUNT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<QOUT_AMOUNT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_basecombi_id, 111);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("600036SS"));
         EXPECT_GT(row.l_hold_amount, 0);
     }},
    {"FuturesAmount", "svc_if_amount", Packed<FUTIN_AMOUNT>([](auto& r) {
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600036SS");
     }),
     &FUTOUT_AMOUNT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<FUTOUT_AMOUNT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_basecombi_id, 111);
     }},
    {"FuturesBalance", "svc_if_balance", Packed<FUTIN_BALANCE>([](auto& r) { r.l_asset_id = 11; }),
     &FUTOUT_BALANCE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<FUTOUT_BALANCE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.en_balance, 0);
     }},
    // ---- instructions ----
    {"DailyDirect", "svc_dailydirect",
     [](ServiceLayouts&, TBiz2Packer& p) {
         std::vector<IN_DAILYSTOCK> rows{ServiceLayouts::Stock("600036SS", "1", 1000, 33.6)};
         PackDailyDirect(ServiceLayouts::Direct(), rows, p, {});
     },
     &OUT_DAILYDIRECT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_DAILYDIRECT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_daily_instruction_no, 0);
         EXPECT_EQ(row.l_index_daily_modify, 1);
     }},
    {"DailyCancel", "svc_dailycancel",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         std::vector<IN_DAILYSTOCK> rows{ServiceLayouts::Stock("600036SS", "1", 1000, 33.6)};
         TBiz2Packer direct;
         PackDailyDirect(ServiceLayouts::Direct(), rows, direct, {});
         TBiz2Unpacker issued;
         ASSERT_TRUE(t.Call(QStringLiteral("svc_dailydirect"), direct, issued));
         const auto made = Row<OUT_DAILYDIRECT>(issued);
         IN_DAILYCANCEL cancel;
         cancel.l_daily_instruction_no = made.l_daily_instruction_no;
         cancel.l_index_daily_modify = made.l_index_daily_modify;
         cancel.l_cancel_operator = 5;
         PackDailyCancel(cancel, p);
     },
     &OUT_DAILYCANCEL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_DAILYCANCEL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
     }},
    // ---- entrusts ----
    {"SingleEntrust", "svc_single_entr",
     [](ServiceLayouts&, TBiz2Packer& p) {
         const auto e = ServiceLayouts::Entrust(111, "600000", "1", "1", 100, 7.5);
         PackObject(e.get(), &p);
     },
     &TOUT_SINGLE_ENTRUST::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 2) << "the header row and the entrust's";
         EXPECT_EQ(Row<TOUT_SINGLE_ENTRUST>(reply).l_entrust_amount, 1) << "the header counts the rows after it";
         reply.Next();
         const auto row = Row<TOUT_SINGLE_ENTRUST>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.vc_report_code, QStringLiteral("600000"));
         EXPECT_EQ(row.l_basecombi_id, 111);
         EXPECT_GT(row.l_entrust_serial_no, 0);
         EXPECT_EQ(row.l_entrust_amount, 100);
         EXPECT_DOUBLE_EQ(row.en_balance, 750);
     }},
    {"Withdraw", "svc_withdraw",
     [](ServiceLayouts&, TBiz2Packer& p) {
         TDynArrayTIN_SINGLE_ENTRUST v;
         v.push_back(ServiceLayouts::Entrust(111, "600000", "1", "1", 100, 7.5));
         ASSERT_EQ(SendEntrusts(ServiceLayouts::Ptrs(v), false, false, {}, {}, false, false, false), 0);
         TIN_WITHDRAW w;
         w.l_entrust_serial_no = v[0]->l_entrust_serial_no;
         w.c_market_no = QStringLiteral("1");
         w.l_operator_no = 2;
         PackObject(&w, &p);
     },
     &TOUT_WITHDRAW::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_WITHDRAW>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_entrust_serial_no, 0);
     }},
    {"BatchCancel", "svc_wdcombi",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         TDynArrayTIN_SINGLE_ENTRUST v;
         v.push_back(ServiceLayouts::Entrust(111, "600000", "1", "1", 100, 7.5));
         ASSERT_EQ(SendEntrusts(ServiceLayouts::Ptrs(v), false, false, {}, {}, false, false, false), 0);
         TIN_MULTIENTR_CANCEL cancel;
         cancel.l_serial_no = v[0]->l_entrust_serial_no;
         cancel.l_operator_no = 2;
         PackObject(&cancel, &p);
     },
     &TOUT_MULTIENTR_CANCEL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_MULTIENTR_CANCEL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_entrust_serial_no, 0);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("600000SS"));
         EXPECT_EQ(row.l_cancel_amount, 100);
     }},
    // ---- reference data ----
    // ---- the risk trial: 2,000,000 held + 1,000,000 bought fires the warning of 2,500,000 ----
    {"RiskTrial", "svc_risk", Packed<IN_RISK>([](auto& r) {
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600000SS");
         r.c_entrust_direction = QStringLiteral("1");
         r.l_amount = 1000000;
         r.l_operator_no = 2;
     }),
     &OUT_RISKLINE::StaticRecordInfo, "risk",
     [](TBiz2Unpacker& reply) {
         const auto line = Row<OUT_RISKLINE>(reply);
         EXPECT_EQ(line.vc_inter_code, QStringLiteral("600000SS"));
         EXPECT_EQ(line.l_combi_id, 111);
         EXPECT_GT(line.l_serial_no, 0);
         EXPECT_GT(line.l_log_serial_no, 0);
         EXPECT_GT(line.en_fact_value, line.en_set_value);
     }},
    {"RefFundAsset", "svc_ref_fundasset", Packed<TIN_REF_FUNDASSET>([](auto& r) { r.vc_fund_ids = QStringLiteral("1,3"); }),
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    {"RefAssetDay", "svc_ref_assetday", Packed<TIN_REF_ASSETDAY>([](auto& r) { r.vc_asset_ids = QStringLiteral("11"); }),
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    {"RefAssetDayOut", "svc_ref_assetday_out", Packed<TIN_REF_ASSETDAY_OUT>([](auto& r) { r.l_asset_id = 11; }),
     &TRefAssetDayOut::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TRefAssetDayOut>(reply);
         EXPECT_EQ(row.l_asset_id, 11);
         EXPECT_EQ(row.l_error_no, 0);
         EXPECT_GT(row.en_current_cash, 0);
         EXPECT_GE(row.en_asset_total_value, row.en_current_cash + row.en_stock_asset);
     }},
    {"RefMemStore", "svc_ref_memstore",
     Packed<TIN_REF_MEMSTORE>([](auto& r) { r.vc_table_name = QStringLiteral("tstockinfo"); }),
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    // ---- positions ----
    {"PositionCounts", "svc_daq_unitstock", Packed<TDaqUnitStockInput>([](auto& r) { r.l_operator_no = 2; }),
     &TDaqUnitStockCounts::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_GT(Row<TDaqUnitStockCounts>(reply).row_insert, 0); }},
    {"PositionRows", "svc_daq_unitstock", Packed<TDaqUnitStockInput>([](auto& r) { r.l_operator_no = 2; }),
     &TUNITSTOCK_ROW::StaticRecordInfo, "unitstock_insert",
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TUNITSTOCK_ROW>(reply);
         EXPECT_GT(row.l_unit_id, 0);
         EXPECT_GT(row.l_asset_id, 0);
         EXPECT_FALSE(row.vc_inter_code.isEmpty());
     }},
    // prices come for the rows a station holds already (up to its highest unit-stock number)
    {"PositionPrices", "svc_daq_unitstock", Packed<TDaqUnitStockInput>([](auto& r) {
         r.l_operator_no = 2;
         r.l_unit_id = 1000000;
     }),
     &TUNITSTOCK_OTHER::StaticRecordInfo, "unitstock_other",
     [](TBiz2Unpacker& reply) { EXPECT_GT(Row<TUNITSTOCK_OTHER>(reply).en_last_price, 0); }},
};

class ServiceRoundTrip : public ServiceLayouts, public ::testing::WithParamInterface<ServiceCase> { };

TEST_P(ServiceRoundTrip, RecordToHandlerToRecord)
{
    const ServiceCase& c = GetParam();
    // The manager's desk issues and cancels the instructions; zhangwei's does the rest.
    ActAs(QString::fromLatin1(c.service).startsWith(u"svc_daily") ? QStringLiteral("5") : QStringLiteral("2"));
    TBiz2Packer request;
    c.request(*this, request);
    if (HasFatalFailure())
        return;
    TBiz2Unpacker reply;
    ASSERT_TRUE(Call(QString::fromLatin1(c.service), request, reply));
    if (c.dataset) {
        ASSERT_TRUE(reply.SelectDataset(c.dataset)) << c.dataset;
    }
    ASSERT_GT(reply.GetRowCount(), 0);
    reply.First();
    const TKwRecordInfo& layout = c.reply();
    for (int i = 0; i < layout.PropCount(); ++i)
        EXPECT_TRUE(reply.HasField(QLatin1StringView(layout.Prop(i).Name)))
            << c.service << " answers no " << layout.Prop(i).Name;
    c.check(reply);
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceRoundTrip, ::testing::ValuesIn(kCases), testing_support::ByName());

}  // namespace
