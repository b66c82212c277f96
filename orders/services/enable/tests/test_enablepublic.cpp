// Availability against the demo desk's back office: request batching as the journal shows
// it, failures in the shapes the callers read, and the figures the order book answers.
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include "framework/data/common/kwerror.h"
#include "testing/modal.h"
#include <QApplication>
#include "framework/ui/forms/tests/skinfixture.h"
#include "platform/atmi/atmi.h"

#include <QLabel>

#include <optional>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

using namespace orders;

// Runs each test against the demo back office with a fresh order desk, message box skin and an
// emptied journal, so that request counts start from zero.
class Availability : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        // FundDateOfCombi reads the combination and fund stores, so they must be loaded before the
        // tests that group by fund date.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo"));
        skin_.emplace();  // message boxes are skinned; the libraries are already bound
        // Drops what the set-up itself sent, leaving only the requests of the test body for
        // Requests to count.
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // The skin was created after the base set-up, so it goes first, while the desk still
        // exists.
        skin_.reset();
        OrderDesk::TearDown();
    }
    // The requests of a service since the last clear, each as the journal describes it.
    QStringList Requests(const QString& service)
    {
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == service)
                out << e.request;
        return out;
    }
    void Sql(const QString& sql) { Exec(sql, QString()); }
    // An open buy of asset 11 holding 10,000 yuan, an open sell of 1,000 600000SS in 111.
    void OpenEntrusts()
    {
        // The open buy ties up 10 × 1000 = 10,000 yuan and the open sell 1000 shares; the expected
        // figures in the tests subtract exactly these.
        Sql(QStringLiteral(
            "insert into tentrusts (l_entrust_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
            "c_market_no, vc_report_code, c_entrust_direction, en_entrust_price, l_entrust_amount, c_entrust_status) values "
            "(9001, 20260101, 1, 11, 111, '600036SS', '1', '600036', '1', 10, 1000, '4'),"
            "(9002, 20260101, 1, 11, 111, '600000SS', '1', '600000', '2', 8, 1000, '4'),"
            "(9003, 20260101, 1, 11, 111, '600000SS', '1', '600000', '2', 8, 5000, '7')"));  // filled: holds nothing
    }
    // Optional, so that it can be built after OrderDesk::SetUp and destroyed before
    // OrderDesk::TearDown.
    std::optional<ProbeSkin> skin_;
};

// Checks that 25 inputs are split 10, 10 and 5, and that the outputs keep the input order across
// the requests.
TEST_F(Availability, CashGoesTenRecordsARequestInOrder)
{
    OpenEntrusts();
    const int assets[] = {11, 12, 21, 71};  // units zhangwei holds rights on
    // The input array holds raw pointers, so this vector owns the records until the query is done.
    std::vector<std::unique_ptr<QIN_BALANCE>> owned;
    TBalanceInArray in;
    for (int i = 0; i < 25; ++i) {
        owned.push_back(std::make_unique<QIN_BALANCE>());
        // The assets repeat in a cycle of four, so a misplaced row shows up as a wrong asset
        // number.
        owned.back()->l_asset_id = assets[i % 4];
        owned.back()->vc_currency_no = QStringLiteral("CNY");
        owned.back()->vc_query_type = QStringLiteral("ENTRUSTENABLE");
        in.push_back(owned.back().get());
    }
    TBalanceOutArray out;
    ASSERT_TRUE(QueryEnableBalances(in, out));
    ASSERT_EQ(out.size(), 25u);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(out[i]->l_asset_id, assets[i % 4]) << i;
    // 50,000,000 less 10 × 1000 for the open buy is 49,990,000.
    EXPECT_DOUBLE_EQ(out[0]->en_t0_balance, 50000000.0 - 10000.0);  // less the open buy
    EXPECT_DOUBLE_EQ(out[1]->en_tn_balance, 120000000.0);
    // Index 2 is asset 21, which belongs to fund 2; the input never set a fund, so the number
    // comes from the reply.
    EXPECT_EQ(out[2]->l_fund_id, 2);
    EXPECT_EQ(out[0]->ErrCode, 0);

    const QStringList requests = Requests(QStringLiteral("svc_qry_balance"));
    ASSERT_EQ(requests.size(), 3);
    // The journal describes each record in braces, so counting the opening ones counts the rows of
    // a request.
    EXPECT_EQ(requests[0].count(QLatin1Char('{')), 10);
    EXPECT_EQ(requests[1].count(QLatin1Char('{')), 10);
    EXPECT_EQ(requests[2].count(QLatin1Char('{')), 5);

    // An empty input must leave earlier outputs in place, which the one record put in beforehand
    // proves.
    TBalanceOutArray untouched;
    untouched.push_back(std::make_unique<QOUT_BALANCE>());
    EXPECT_FALSE(QueryEnableBalances({}, untouched));
    EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(Availability, ASecondFailedRequestLeavesOneErrorRecord)
{
    // The first request is answered, then the service fails (the admin surface's failure).
    BackOffice& office = bo_.office();
    // The handler is copied before it is replaced, so the new one can still obtain a real answer;
    // it then arms the failure, which hits the next request.
    ServiceHandler real = bo_.services().find(QStringLiteral("svc_qry_balance"));
    bo_.services().add(QStringLiteral("svc_qry_balance"), [&office, real](const ServiceRequest& r) {
        ServiceReply reply = real(r);
        office.failService(QStringLiteral("svc_qry_balance"), 12, QStringLiteral("资金服务暂停"));
        return reply;
    });
    // 15 records make two requests of 10 and 5, so the second is the one that fails.
    std::vector<QIN_BALANCE> records(15);
    TBalanceInArray in;
    for (QIN_BALANCE& r : records) {
        r.l_asset_id = 11;
        r.vc_currency_no = QStringLiteral("CNY");
        in.push_back(&r);
    }
    TBalanceOutArray out;
    EXPECT_FALSE(QueryEnableBalances(in, out));
    // The ten rows of the first request are gone; only the failure record remains.
    ASSERT_EQ(out.size(), 1u);
    // The service's positive code is a failed call too, never a reply.
    EXPECT_EQ(out[0]->ErrCode, 12);
    EXPECT_TRUE(out[0]->ErrMsg.startsWith(QStringLiteral("(12)"))) << out[0]->ErrMsg.toStdString();
    EXPECT_TRUE(out[0]->ErrMsg.contains(QStringLiteral("资金服务暂停")));
    // The failed request is journalled too, so both are counted.
    EXPECT_EQ(Requests(QStringLiteral("svc_qry_balance")).size(), 2);

    // Securities: the failure record carries only the text.
    bo_.office().failService(QStringLiteral("svc_qry_amount"), 7, QStringLiteral("持仓服务暂停"));
    QIN_AMOUNT a;
    a.l_basecombi_id = 111;
    a.vc_inter_code = QStringLiteral("600000SS");
    TAmountOutArray amounts;
    EXPECT_FALSE(QueryEnableAmounts({&a}, amounts));
    ASSERT_EQ(amounts.size(), 1u);
    // Nothing sets the code for securities, so it stays 0 although the service failed with 7.
    EXPECT_EQ(amounts[0]->ErrCode, 0);
    EXPECT_TRUE(amounts[0]->ErrMsg.contains(QStringLiteral("持仓服务暂停")));
}

TEST_F(Availability, ConvenienceRoutines)
{
    OpenEntrusts();
    struct Case {
        const char* name;
        int fund, asset;
        const char* currency;
        double t0, tn;
        const char* error;  // part of the error text, empty when none
    };
    // Asset 0 is answered with the fund's total: 49,990,000 of unit 11 plus 120,000,000 of unit 12
    // gives 169,990,000. A missing currency is 0 without an error, while an unknown unit is an
    // error.
    const Case cases[] = {
        {"unit", 1, 11, "CNY", 49990000, 49990000, ""},
        {"other currency of the unit", 1, 11, "HKD", 2000000, 2000000, ""},
        {"currency the unit lacks", 1, 11, "USD", 0, 0, ""},
        {"asset 0 is the fund's cash", 1, 0, "CNY", 169990000, 169990000, ""},
        {"unknown unit", 1, 99, "CNY", 0, 0, "资产单元不存在: 99"},
    };
    for (const Case& c : cases) {
        // The figures start at -1 and the error at "stale", so each case also proves that the
        // routine resets all three.
        double t0 = -1, tn = -1;
        QString error = QStringLiteral("stale");
        GetEntrustEnableBalances(QStringLiteral("1"), c.fund, c.asset, QString::fromLatin1(c.currency), t0, tn, error);
        EXPECT_DOUBLE_EQ(t0, c.t0) << c.name;
        EXPECT_DOUBLE_EQ(tn, c.tn) << c.name;
        EXPECT_TRUE(QString::fromUtf8(c.error).isEmpty() ? error.isEmpty() : error.contains(QString::fromUtf8(c.error)))
            << c.name << ": " << error.toStdString();
        if (!error.isEmpty()) {
            // the call's text "(code)message", then "[" code "]".
            EXPECT_TRUE(error.startsWith(QStringLiteral("(-1)"))) << error.toStdString();
            EXPECT_TRUE(error.endsWith(QStringLiteral("[-1]"))) << error.toStdString();
        }
    }

    // A reply row for another currency gives 0; of two rows of the asked one, the last wins.
    bo_.office().loadScript(R"({"services": {"svc_qry_balance": {"reply": {"datasets": [{"name": "",
        "fields": [{"name": "l_asset_id", "type": "I"}, {"name": "vc_currency_no", "type": "S", "width": 8},
                   {"name": "en_t0_balance", "type": "F", "scale": 2}, {"name": "en_tn_balance", "type": "F", "scale": 2}],
        "rows": [[11, "HKD", 1, 2], [11, "CNY", 3, 4], [11, "CNY", 5, 6]]}]}}}})");
    double t0 = 0, tn = 0;
    QString error;
    // Both CNY rows match unit 11, and the second replaces the first, giving 5 and 6; the HKD row
    // is ignored.
    GetInstrEnableBalances(QStringLiteral("1"), 1, 11, QStringLiteral("CNY"), 7, t0, tn, error);
    EXPECT_EQ(t0, 5);
    EXPECT_EQ(tn, 6);
    EXPECT_TRUE(Requests(QStringLiteral("svc_qry_balance")).last().contains(QStringLiteral("vc_query_type=INSTRENABLE")));
    // The scripted reply has no USD row, so t0 returns to 0 from 5 without an error.
    GetEntrustEnableBalances(QStringLiteral("1"), 1, 11, QStringLiteral("USD"), t0, tn, error);
    EXPECT_EQ(t0, 0);
    EXPECT_TRUE(error.isEmpty());
    // Without this, the scripted cash reply would stay in force for the rest of the test.
    bo_.office().clearServiceOverrides();

    // Securities: what open sells and today's buys hold back.
    Sql(QStringLiteral(
        "update tunitstock set l_buy_amount = 500 where l_basecombi_id = 111 and vc_inter_code = '600000SS'"));
    double a0 = 0, an = 0;
    GetEntrustEnableAmounts(111, QStringLiteral("600000SS"), QString(), QString(), QStringLiteral("2"), a0, an, error);
    EXPECT_TRUE(error.isEmpty());
    // 2,000,000 held less the open sell of 1000; the filled sell of 5000 takes nothing off.
    EXPECT_EQ(an, 2000000 - 1000);
    // The T0 figure also loses the 500 bought today: 2,000,000 - 1000 - 500 = 1,998,500.
    EXPECT_EQ(a0, 2000000 - 1000 - 500);
    // An unknown combination fails the call; the text ends in "[0]" because the securities failure
    // record has no code.
    GetInstrEnableAmounts(999, QStringLiteral("600000SS"), QString(), QString(), QStringLiteral("2"), 3, a0, an, error);
    EXPECT_EQ(a0, 0);
    EXPECT_TRUE(error.contains(QStringLiteral("组合不存在: 999")) && error.endsWith(QStringLiteral("[0]")))
        << error.toStdString();
}

TEST_F(Availability, CheckAndWarnShowsTheErrorWhenAsked)
{
    double t0 = 0, tn = 0;
    EXPECT_TRUE(CheckEnableBalanceAndWarn(QStringLiteral("1"), 1, 11, QStringLiteral("CNY"), t0, tn, true));
    // No orders were inserted in this test, so the unit's full cash is available.
    EXPECT_EQ(t0, 50000000);
    // With the last argument false the failure is only returned; no box handler is set up for this
    // call.
    EXPECT_FALSE(CheckEnableBalanceAndWarn(QStringLiteral("1"), 1, 99, QStringLiteral("CNY"), t0, tn, false));

    QString shown;
    // The handler must be in place before the failing call, because the modal box blocks until
    // something closes it.
    WhenModal([&](QWidget* box) {
        shown = Child<QLabel>(box, "lblcaption")->text();
        box->close();
    });
    EXPECT_FALSE(
        CheckEnableAmountAndWarn(999, QStringLiteral("600000SS"), QString(), QString(), QStringLiteral("2"), t0, tn, true));
    EXPECT_TRUE(shown.contains(QStringLiteral("组合不存在: 999"))) << shown.toStdString();
}

// Checks what the _NEW queries write into the caller's records, which reply fields they read, and
// the prefix each failure carries.
TEST_F(Availability, NewRecordsFillTheirDefaults)
{
    QIN_BALANCE_NEW in;
    in.l_fund_id = 1;
    in.l_asset_id = 11;
    std::unique_ptr<QOUT_BALANCE_NEW> out;
    // The padded " 1 " must arrive trimmed, and the blank enable point must leave its member
    // empty.
    ASSERT_TRUE(GetEntrustEnableBalance(in, out, QStringLiteral(" 1 "), QStringLiteral("  "), QStringLiteral("0"),
                                        QStringLiteral("1"), QStringLiteral("0")));
    EXPECT_EQ(in.vc_currency_no, QStringLiteral("CNY"));
    EXPECT_EQ(in.l_query_count, 1);
    EXPECT_EQ(in.c_amount_type, QStringLiteral("1"));
    EXPECT_TRUE(in.c_enable_point.isEmpty());
    EXPECT_EQ(out->en_t0_balance, 50000000);
    EXPECT_EQ(out->en_tn_no_rz, 50000000);
    EXPECT_EQ(out->en_reference_balance, 0);  // not read from the reply
    const QString request = Requests(QStringLiteral("svc_qry_balance")).last();
    EXPECT_TRUE(request.contains(QStringLiteral("vc_currency_no=CNY"))) << request.toStdString();
    EXPECT_TRUE(request.contains(QStringLiteral("vc_query_type=ENTRUSTENABLE")));

    QIN_AMOUNT_NEW a;
    a.l_basecombi_id = 111;
    a.vc_inter_code = QStringLiteral("600000SS");
    a.c_invest_type = QStringLiteral("1");
    std::unique_ptr<QOUT_AMOUNT_NEW> amount;
    // "0" and blanks both mean no class, so neither may reach the record.
    for (const char* cls : {"0", "  "}) {
        ASSERT_TRUE(GetEntrustEnableAmount(a, amount, QString::fromLatin1(cls), -1, -1));
        EXPECT_TRUE(a.c_busin_class.isEmpty()) << cls;
    }
    EXPECT_EQ(amount->l_hold_amount, 2000000);
    EXPECT_EQ(amount->c_invest_type, QStringLiteral("1"));
    // The same record now goes to the instruction side: " 2 " is trimmed, and the earlier query
    // type is replaced.
    ASSERT_TRUE(QueryInstrEnableAmount(a, amount, QStringLiteral(" 2 "), 7, 1, 55));
    EXPECT_EQ(a.c_busin_class, QStringLiteral("2"));
    EXPECT_EQ(a.vc_query_type, QStringLiteral("INSTRENABLE"));
    EXPECT_EQ(a.l_batch_serial_no, 55);
    EXPECT_EQ(a.l_hg_days, 7);

    // Pairs each call with the prefix it must put in front of the service text, which tells side
    // and kind apart.
    struct Fail {
        std::function<void()> call;
        const char* prefix;
    };
    const Fail fails[] = {
        {[&] { GetEntrustEnableBalance(in, out, {}, {}, {}, {}, {}); }, "取委托端资金可用失败：\r\n"},
        {[&] { QueryInstrEnableBalance(in, out, {}, 0, {}, {}, {}); }, "取指令端资金可用失败：\r\n"},
        {[&] { GetEntrustEnableAmount(a, amount, {}, -1, -1); }, "取委托端数量可用失败：\r\n"},
        {[&] { QueryInstrEnableAmount(a, amount, {}, -1, -1, 0); }, "取指令端数量可用失败：\r\n"},
    };
    bo_.office().failService(QStringLiteral("svc_qry_balance"), 3, QStringLiteral("停"));
    bo_.office().failService(QStringLiteral("svc_qry_amount"), 3, QStringLiteral("停"));
    for (const Fail& f : fails) {
        try {
            f.call();
            // Reached only if the call did not throw.
            ADD_FAILURE() << f.prefix;
        } catch (const KwError& e) {
            // The parenthesis is the start of the call's own "(code)message" text, so nothing may
            // stand between it and the prefix.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(f.prefix) + QLatin1Char('('))) << e.message().toStdString();
        }
    }
}

TEST_F(Availability, SecuritiesInBatchesAndByFundDate)
{
    std::vector<QIN_AMOUNT> records(5);
    TAmountInArray in;
    for (QIN_AMOUNT& r : records) {
        r.l_basecombi_id = 111;
        r.vc_inter_code = QStringLiteral("600036SS");
        in.push_back(&r);
    }
    TAmountOutArray out;
    // Five records in batches of 2 take three requests: 2, 2 and 1.
    ASSERT_TRUE(QueryEnableAmountList(in, out, 2));
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(Requests(QStringLiteral("svc_qry_amount")).size(), 3);
    EXPECT_EQ(out[4]->l_hold_amount, 500000);
    ASSERT_TRUE(QueryEnableAmounts(in, out));
    // The journal was not cleared, so the single request for the whole list brings the count from
    // 3 to 4.
    EXPECT_EQ(Requests(QStringLiteral("svc_qry_amount")).size(), 4);

    // Fund 2 runs on another date: its record ends the request.
    Exec(QStringLiteral("update tfundinfo set l_business_date = 20200102 where l_fund_id = 2"), QStringLiteral("tfundinfo"));
    std::vector<QIN_AMOUNT_NEW> news(4);
    // 211 belongs to fund 2. The last 111 shares the first record's date but comes after the
    // break, so it is not sent either.
    const int combis[] = {111, 112, 211, 111};
    TAmountNewInArray newIn;
    for (int i = 0; i < 4; ++i) {
        news[i].l_basecombi_id = combis[i];
        news[i].vc_inter_code = QStringLiteral("600000SS");
        newIn.push_back(&news[i]);
    }
    TAmountNewOutArray newOut;
    ASSERT_TRUE(QueryEntrustEnableAmounts(newIn, newOut, QStringLiteral("0"), -1, -1));
    ASSERT_EQ(newOut.size(), 2u);
    EXPECT_EQ(newOut[0]->l_hold_amount, 2000000);
    EXPECT_EQ(newOut[1]->l_basecombi_id, 112);
    // The count sent is the length of the input list, 4, although only two records were taken.
    EXPECT_EQ(news[0].l_query_count, 4);
    EXPECT_TRUE(news[2].vc_query_type.isEmpty());  // not taken
    // An empty list gives false and sends nothing.
    EXPECT_FALSE(QueryInstrEnableAmounts({}, newOut, {}, 0, 0, 0));
}

TEST_F(Availability, Futures)
{
    double balance = -1, margin = -1;
    QString error;
    EXPECT_FALSE(QueryFuturesEnableBalance(0, balance, margin, error));
    // Asset 0 is refused before any request is made.
    EXPECT_TRUE(Requests(QStringLiteral("svc_if_balance")).isEmpty());
    EXPECT_TRUE(QueryFuturesEnableBalance(21, balance, margin, error));
    EXPECT_EQ(balance, 30000000);
    // The margin started at -1, so 0 shows that the reply was read.
    EXPECT_EQ(margin, 0);
    EXPECT_FALSE(QueryFuturesEnableBalance(99, balance, margin, error));
    EXPECT_TRUE(error.contains(QStringLiteral("资产单元不存在: 99")));

    Sql(QStringLiteral(
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
        "c_market_no, vc_report_code, c_position_direction, l_current_amount, l_usable_amount, l_begin_amount) "
        "values (90, 20260101, 1, 11, 111, '600000SS', '1', '600000', '2', 30, 20, 10)"));
    FUTIN_AMOUNT f;
    f.l_basecombi_id = 111;
    f.vc_inter_code = QStringLiteral("600000SS");
    // Only the combination is set, and it does not exist; its row comes back with an error code
    // while the call as a whole succeeds.
    FUTIN_AMOUNT bad;
    bad.l_basecombi_id = 999;
    TFutAmountOutArray out;
    ASSERT_TRUE(QueryFuturesEnableAmounts({&f}, out));
    ASSERT_EQ(out.size(), 1u);
    // The existing long position of 2,000,000 and the short row inserted above come back in one
    // record.
    EXPECT_EQ(out[0]->l_long_amount, 2000000);
    // closable: the 20 usable lots; holding: all 30
    EXPECT_EQ(out[0]->l_short_amount, 20);
    EXPECT_EQ(out[0]->l_short_current_amount, 30);
    // The 10 is the row's l_begin_amount, separate from the 20 usable and the 30 current.
    EXPECT_EQ(out[0]->l_yes_short_amount, 10);

    QString shown;
    WhenModal([&](QWidget* box) {
        shown = Child<QLabel>(box, "lblcaption")->text();
        box->close();
    });
    EXPECT_FALSE(QueryFuturesEnableAmounts({&f, &bad}, out));
    // Outputs is rebuilt on each call: the good row and the failing row, both kept.
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(shown.contains(QStringLiteral("组合不存在: 999")));
}

}  // namespace
