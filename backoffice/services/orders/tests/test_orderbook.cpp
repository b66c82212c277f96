// The order book's handlers called as the worker threads call them: requests they refuse,
// and the rules a trial fires.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "testing/backoffice_fixture.h"
#include "backoffice/services/orders/orderbook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using testing_support::BackOfficeFixture;
using testing_support::GateRequest;

// Sets the service, the buffer type and the data and leaves the other members of ServiceRequest at
// their defaults. No operator is named, so the handlers see a link that nobody logged in on: the
// balance test below sends its "nobody" case this way and expects a refusal that names operator 0.
// Requests that need a caller go through testing_support::RequestAs.
ServiceRequest Request(const char* service, const QByteArray& type, const QByteArray& data)
{
    ServiceRequest r;
    r.service = QString::fromLatin1(service);
    r.bufferType = type;
    r.data = data;
    return r;
}

// One row of integer and text fields.
QByteArray Row(std::initializer_list<std::pair<const char*, QVariant>> fields)
{
    // Fields are declared in one pass and filled in a second, because the packer wants the whole
    // definition of the row before a value is looked up by name. A name given twice would be
    // declared twice, so callers keep the names in a row distinct.
    TBiz2Packer p;
    p.BeginPack();
    for (const auto& [name, value] : fields) {
        // The C++ type of the value decides the type of the field: 100 packs an integer field,
        // 100.0 a float field, and everything else a text field of width 50. A qint64 is neither
        // Int nor Double and would go out as text, which is why callers holding a 64-bit serial
        // number write int(open).
        if (value.typeId() == QMetaType::Int)
            p.AddIntField(name);
        else if (value.typeId() == QMetaType::Double)
            p.AddFloatField(name, 4);
        else
            p.AddStrField(name, 50);
    }
    for (const auto& [name, value] : fields)
        p.FindField(name)->SetValue(value);
    p.EndPack();
    // QByteArray copies the given number of bytes, so the result outlives the packer, which is
    // destroyed on return. The length must be passed: the buffer holds NUL bytes, and a plain
    // C-string conversion would stop at the first one.
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// A station's crafted row: text written into a field whose definition says integer ('I') or
// float ('F'), which no packer of the desk writes.
QByteArray Crafted(const char* name, char type, const QByteArray& text, const char* other = "vc_currency_no")
{
    // Both fields start out as text, since a text field takes whatever characters it is given. The
    // field's type letter is then overwritten in the finished bytes, so the receiver is told
    // "integer" or "float" while the cell still holds text such as "11abc".
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField(name, 50);
    p.AddStrField(other, 50);
    p.FindField(name)->SetValue(QString::fromLatin1(text));
    // The second field holds "CNY" whatever its name. Where it is vc_inter_code this keeps the
    // security code from being empty, a state svc_qry_amount answers with a refusal of its own, so
    // the cases on en_entrust_price get the answer about the number.
    p.FindField(other)->SetValue(QStringLiteral("CNY"));
    p.EndPack();
    QByteArray bytes(p.GetBuffer(), p.GetLength());
    // A field definition is found as its name, a NUL byte and the letter 'S' for text. For
    // "l_asset_id" the pattern is 10 + 1 + 1 = 12 bytes long, so the letter to replace sits at
    // offset 11 from the match, which is size() - 1.
    const QByteArray definition = QByteArray(name) + '\0' + 'S';
    const qsizetype at = bytes.indexOf(definition);
    // Without a match the row goes back as packed, with the field still declared as text. The
    // cases built on it would then miss their expected refusal, so a change of the packet layout
    // shows up as failing cases and not as a write at a wrong offset.
    if (at >= 0)
        bytes[at + definition.size() - 1] = type;
    return bytes;
}

// gtest constructs a new OrderBook, and with it a new bo_, for each test. Several tests leave rows
// changed behind them (rights taken away, prices set, entrusts placed), so a test may not build on
// what another one did, and the expected figures count from the fixture's starting data.
class OrderBook : public ::testing::Test {
protected:
    // Looks the handler up by the request's service name and calls it directly on the test's
    // thread, with no transport in between. The name has to be a registered one, since what find()
    // returns is called straight away.
    ServiceReply Run(const ServiceRequest& r) { return bo_.services().find(r.service)(r); }
    BackOfficeFixture bo_;
};

// A case passes when the decoded reply contains its text, so a case may give just the beginning of
// a message. The price cases stop after the field name for that reason, while the l_asset_id cases
// spell out the offending cell to show that it is quoted back unchanged.
TEST_F(OrderBook, BadRequestsGetAClearError)
{
    const QByteArray balance = Row({{"l_asset_id", 99}, {"vc_currency_no", QStringLiteral("CNY")}});
    const QByteArray amount = Row({{"l_basecombi_id", 111}, {"vc_inter_code", QString()}});
    // Names a security but no direction, and is used twice: svc_risk refuses it with a Failure
    // outcome, while svc_totalrisk, sent the same bytes at the end, reports the same sentence
    // inside a successful reply.
    const QByteArray trial = Row({{"l_basecombi_id", 111}, {"vc_inter_code", QStringLiteral("600000SS")}});
    struct Case {
        const char* service;
        QByteArray type, data;
        const char* text;
    };
    // A buffer that is not a CARRAY is answered like an empty one: "l_asset_id=11" sent as STRING
    // gives 请求包为空. For bytes that are no packet the services differ: svc_qry_balance says 请求包格式错误,
    // svc_if_amount says 请求包为空. In number cells blanks count on one side only: " 99" is read as 99
    // and goes on to the unknown unit, "99 " is refused.
    const Case cases[] = {
        {"svc_qry_balance", "CARRAY", {}, "请求包为空"},
        {"svc_qry_balance", "STRING", "l_asset_id=11", "请求包为空"},
        {"svc_qry_balance", "CARRAY", "garbage bytes", "请求包格式错误"},
        {"svc_qry_balance", "CARRAY", balance, "资产单元不存在: 99"},
        {"svc_qry_amount", "CARRAY", amount, "证券内码不能为空"},
        {"svc_if_balance", "CARRAY", {}, "请求包为空"},
        {"svc_if_amount", "CARRAY", "xx", "请求包为空"},
        {"svc_risk", "CARRAY", {}, "请求包为空"},
        {"svc_risk", "CARRAY", trial, "风控试算缺少证券或委托方向"},
        // A number cell that is no number refuses the request instead of reading 0.
        {"svc_qry_balance", "CARRAY", Crafted("l_asset_id", 'I', "11abc"), "请求包的数值字段无效(l_asset_id, 1, 11abc)"},
        {"svc_qry_balance", "CARRAY", Crafted("l_asset_id", 'I', "0x0B"), "请求包的数值字段无效(l_asset_id, 1, 0x0B)"},
        {"svc_qry_amount", "CARRAY", Crafted("en_entrust_price", 'F', "nan", "vc_inter_code"),
         "请求包的数值字段无效(en_entrust_price"},
        {"svc_qry_amount", "CARRAY", Crafted("en_entrust_price", 'F', "1e999", "vc_inter_code"),
         "请求包的数值字段无效(en_entrust_price"},
        {"svc_qry_amount", "CARRAY", Crafted("en_entrust_price", 'F', "12,5", "vc_inter_code"),
         "请求包的数值字段无效(en_entrust_price"},
        {"svc_qry_balance", "CARRAY", Crafted("l_asset_id", 'I', "99 "), "请求包的数值字段无效(l_asset_id, 1, 99 )"},
        // Leading blanks are read as the number they precede.
        {"svc_qry_balance", "CARRAY", Crafted("l_asset_id", 'I', " 99"), "资产单元不存在: 99"},
    };
    for (const Case& c : cases) {
        // As the desk asks: logged in (a station that speaks for nobody learns no holding).
        const ServiceReply reply = Run(
            testing_support::RequestAs(2, QString::fromLatin1(c.service), c.data, QByteArray(c.type)));
        // EXPECT and not ASSERT, so that one wrong answer does not hide the cases after it; the
        // service and the expected text are printed because the loop sets no trace.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Failure) << c.service << " " << c.text;
        // The reply carries GBK bytes and the table UTF-8 literals. Both are turned into QString
        // before they are compared; a comparison of the raw bytes would fail on the Chinese
        // characters.
        EXPECT_TRUE(GbkDecode(reply.data).contains(QString::fromUtf8(c.text)))
            << c.service << ": " << GbkDecode(reply.data).toStdString();
    }
    // A batch answers its error in the default dataset.
    const ServiceReply batch = Run(Request("svc_totalrisk", "CARRAY", trial));
    // The outcome is Success although the trial was refused, so a caller of the batch has to read
    // ErrCode: the outcome says no more than that the call was carried out. It is asserted because
    // the lines below unpack the data as a packet.
    ASSERT_EQ(batch.outcome, ServiceReply::Outcome::Success);
    TBiz2Unpacker in;
    in.Open(batch.data.constData(), batch.data.size());
    EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), -1);
    EXPECT_EQ(in.FindField("ErrMsg")->AsString(), QStringLiteral("风控试算缺少证券或委托方向"));
}

// A trial places nothing, and the table relies on it: the case amounts are reckoned from the same
// starting holding. 3,100,000 bought on top of 2,000,000 gives the 5,100,000 noted below; had the
// 1,000,000 of the case before it stayed on the books, the sum would be 6,100,000.
TEST_F(OrderBook, TrialsFireTheSeededRules)
{
    struct Case {
        const char* what;
        int combi;
        const char* inter;
        const char* direction;
        double amount;
        QList<int> serials;     // rules fired, in rule order
        const char* operation;  // of the first
    };
    // The two 600036SS cases differ in the amount alone. At 33.60 the purchase adds 1,500,000 x
    // 33.60 = 50,400,000 in the first and 2,500,000 x 33.60 = 84,000,000 in the second, which
    // lifts the same rule 3 from operation "1", a warning, to "2", a ban.
    const Case cases[] = {
        {"below every threshold", 111, "600000SS", "1", 100, {}, ""},
        {"amount warning", 111, "600000SS", "1", 1000000, {1}, "1"},
        // 5,100,000 held after the trade is banned, and weighs over 30% of the unit too.
        {"amount ban and ratio warning", 111, "600000SS", "1", 3100000, {1, 3}, "2"},
        {"prohibited security", 211, "000002SZ", "1", 100, {2}, "2"},
        {"a sell fires nothing", 211, "000002SZ", "2", 100, {}, ""},
        // 1,500,000 more 600036SS at 33.60 weighs between 30% and 50% of unit 11's assets.
        {"ratio warning", 111, "600036SS", "1", 1500000, {3}, "1"},
        {"ratio ban", 111, "600036SS", "1", 2500000, {3}, "2"},
    };
    for (const Case& c : cases) {
        // The amount is a double and so travels as a float field, while the combination is an
        // integer one. The request names no operator, as svc_risk is expected to judge these
        // trials without one.
        const QByteArray trial = Row({{"l_basecombi_id", c.combi},
                                      {"vc_inter_code", QString::fromLatin1(c.inter)},
                                      {"c_entrust_direction", QString::fromLatin1(c.direction)},
                                      {"l_amount", c.amount}});
        const ServiceReply reply = Run(Request("svc_risk", "CARRAY", trial));
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success) << c.what;
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        // ErrCode has to be read here, while the default dataset is still the current one. Once
        // SelectDataset succeeds, FindField looks at the "risk" dataset.
        EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), 0) << c.what;
        QList<int> fired;
        QString operation;
        // When no rule fires there is no "risk" dataset to select; the list and the operation then
        // stay empty, which is what the cases with {} and "" expect. The list comparison also
        // checks the order, so {1, 3} is not met by {3, 1}.
        if (in.SelectDataset(QStringLiteral("risk"))) {
            // Read ahead of the loop, because Next() moves off the first row. In the case {1, 3}
            // this gives rule 1's "2", the ban, and not the operation of the ratio rule that
            // follows it.
            operation = in.FindField("c_warn_operation")->AsString();
            for (; !in.IsEOF(); in.Next())
                fired << in.FindField("l_serial_no")->AsInteger();
        }
        EXPECT_EQ(fired, c.serials) << c.what;
        EXPECT_EQ(operation, QString::fromLatin1(c.operation)) << c.what;
    }
}

}  // namespace

namespace {

// Refusals are checked by their message and by the number of rows in tentrusts, counted before the
// first send and after the last refused one. An amount that was refused but partly written would
// therefore fail here even if its message were right.
TEST_F(OrderBook, EntrustAmountsBeyondWhatOneCallMayWriteAreRefused)
{
    // Packs a one-row entrust in which nothing but the amount varies. It is a double in this
    // lambda because the table needs infinity and NaN as well as 1e15, which would not fit an int.
    auto send = [&](double amount) {
        const QByteArray row = Row({{"l_operator_no", 1},
                                    {"l_fund_id", 1},
                                    {"l_basecombi_id", 111},
                                    {"c_market_no", QStringLiteral("1")},
                                    {"vc_report_code", QStringLiteral("600000")},
                                    {"c_entrust_direction", QStringLiteral("1")},
                                    {"en_entrust_price", 7.5},
                                    {"l_entrust_amount", amount}});
        return Run(testing_support::RequestAs(1, QStringLiteral("svc_single_entr"), row));
    };
    const qint64 before = bo_.office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong();
    // Refusals come at two levels. Infinity and NaN are no valid number cells, so the request
    // fails as a whole with a plain text reply; the other amounts are numbers, and the call
    // succeeds with the refusal in the row's ErrCode and ErrMsg. 100,000,001 is answered by the
    // upper limit although it is no multiple of 100 either.
    const struct {
        double amount;
        const char* text;
        bool whole;  // the request refused as a whole, before any row is read
    } cases[] = {
        {1e15, "委托数量", false},  // a billion entrusts at the share cap
        {100000001, "超过上限", false},
        {0, "委托数量", false},
        {-100, "委托数量", false},
        {std::numeric_limits<double>::infinity(), "请求包的数值字段无效(l_entrust_amount", true},
        {std::numeric_limits<double>::quiet_NaN(), "请求包的数值字段无效(l_entrust_amount", true},
        {150, "委托数量必须为[100]的整数倍", false},  // a buy in whole lots only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // The time limit catches an amount that is split first and refused afterwards: 1e15 shares
        // in entrusts of 1,000,000 would be 1e9 pieces, far more than a second's work.
        // steady_clock is used since it does not jump when the system time is set.
        const auto t0 = std::chrono::steady_clock::now();
        const ServiceReply reply = send(c.amount);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        // A request refused as a whole has no result rows, its data being the message itself, so
        // the case ends before anything is unpacked.
        if (c.whole) {
            EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Failure);
            EXPECT_TRUE(GbkDecode(reply.data).contains(QString::fromUtf8(c.text))) << GbkDecode(reply.data).toStdString();
            continue;
        }
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        // An entrust reply has its first result in the second row. Without this step ErrCode and
        // ErrMsg would be read from the header; the trial replies of the test above have no such
        // row and are read from the start.
        in.Next();  // the header row
        EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), 1);
        EXPECT_TRUE(in.FindField("ErrMsg")->AsString().contains(QString::fromUtf8(c.text)))
            << in.FindField("ErrMsg")->AsString().toStdString();
    }
    // Has to stand before the send below, which does write entrusts and would move the count.
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong(), before);
    // At the bound the amount still goes, as that many entrusts.
    const ServiceReply ok = send(100000000);
    ASSERT_EQ(ok.outcome, ServiceReply::Outcome::Success);
    // 100,000,000 shares become 100 entrusts, thus 1,000,000 shares in each. The same cap gives
    // the figure of a billion entrusts noted at the 1e15 case.
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong(), before + 100);
}

}  // namespace

namespace {

// The rows of one send draw on one unit's cash and one holding: each row is checked against
// what the rows before it left, as if each had been sent on its own.
TEST_F(OrderBook, TheRowsOfOneSendShareTheCashAndTheHoldingTheyCheck)
{
    Database& db = bo_.office().database();
    // Both figures are taken before anything is sent: the prices and amounts of the cases are
    // derived from them, and the closing checks subtract from them. Using fractions of what is
    // there keeps the test independent of the exact amounts in the demo data.
    const double cash = orderbook::AvailableCash(db, 1, 11, QStringLiteral("CNY"));
    const double held = orderbook::AvailableAmount(db, 111, QStringLiteral("600000SS"), QString(), QString());
    // The lower bounds keep the derived figures above zero. Cash of 10,000 would give a price of
    // 0.04, and a holding of 1,000 gives sells of 400; much smaller values would round down to a
    // price or an amount of 0, which tests nothing about shared cash or holdings.
    ASSERT_GT(cash, 10000.0) << "zhangwei's unit holds cash";
    ASSERT_GE(held, 1000.0) << "and 600000 in combination 111";
    // Under the share cap, so that each row is one entrust: buys of 100,000 shares at 0.4 of
    // the cash, sells of 0.4 of the holding.
    const double price = std::floor(cash * 0.4 / 100000 * 100) / 100, bought = 100000, small = 25000;
    // Rounded down to whole hundreds. With 1,000 shares held a part is 400: two parts leave 200,
    // the third asks for 400 and is refused, and the 100 at the end still fits. The price above is
    // likewise cut to whole cents, so that two buys never come to more than 0.8 of the cash.
    const double part = std::floor(held * 0.4 / 100) * 100;
    // Packs several rows into one request, which Row() cannot do, and returns the ErrCode of the
    // result rows in order together with their messages joined into one string. The codes show
    // which row was refused, the string why.
    const auto send = [&](const char* direction, std::initializer_list<double> amounts) {
        TBiz2Packer p;
        p.BeginPack();
        for (const char* name : {"l_operator_no", "l_fund_id", "l_basecombi_id", "judgecashavailable", "judgesecravailable"})
            p.AddIntField(name);
        for (const char* name : {"c_market_no", "vc_report_code", "c_entrust_direction"})
            p.AddStrField(name, 50);
        p.AddFloatField("en_entrust_price", 4);
        p.AddFloatField("l_entrust_amount", 4);
        bool first = true;
        for (const double amount : amounts) {
            // PostRow() opens a further row, so it is called ahead of each amount except the
            // first: four amounts make three calls. std::exchange hands back the old value of the
            // flag and clears it in the same step.
            if (!std::exchange(first, false))
                p.PostRow();
            p.FindField("l_operator_no")->SetValue(2);
            p.FindField("l_fund_id")->SetValue(1);
            p.FindField("l_basecombi_id")->SetValue(111);
            // Both judge fields are set to 1 in every row, whatever the direction, so that the
            // request asks for the cash check on buys and for the holding check on sells.
            p.FindField("judgecashavailable")->SetValue(1);
            p.FindField("judgesecravailable")->SetValue(1);
            p.FindField("c_market_no")->SetValue(QStringLiteral("1"));
            p.FindField("vc_report_code")->SetValue(QStringLiteral("600000"));
            p.FindField("c_entrust_direction")->SetValue(QString::fromLatin1(direction));
            // Buys use the price worked out from the cash. Sells take a fixed 7.5, as what limits
            // them is the number of shares and not the money.
            p.FindField("en_entrust_price")->SetValue(*direction == '1' ? price : 7.5);
            p.FindField("l_entrust_amount")->SetValue(amount);
        }
        p.EndPack();
        const ServiceReply reply = Run(
            testing_support::RequestAs(2, QStringLiteral("svc_entrustcombi"), QByteArray(p.GetBuffer(), p.GetLength())));
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        QList<int> codes;
        QString refusals;
        for (in.Next(); !in.IsEOF(); in.Next()) {  // past the header row
            codes << in.FindField("ErrCode")->AsInteger();
            refusals += in.FindField("ErrMsg")->AsString();
        }
        return std::make_pair(codes, refusals);
    };
    // Initialising the aggregate from braces extends the life of the arrays behind the
    // initializer_list members to that of cases itself. Assigning such a list to a member later
    // would leave it pointing at an array that is gone.
    const struct {
        const char* what;
        const char* direction;
        std::initializer_list<double> amounts;
        QList<int> codes;
        const char* refusal;
    } cases[] = {
        // 0.4 + 0.4 fit, 0.4 more does not, 0.1 still does
        {"buys", "1", {bought, bought, bought, small}, {0, 0, 1, 0}, "可用资金不足"},
        {"sells", "2", {part, part, part, 100}, {0, 0, 1, 0}, "可用数量不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The four codes show that a refused row takes nothing. With 1,000,000 in cash the price
        // is 4.00: two buys use 800,000, the third needs 400,000 with 200,000 left and is refused,
        // and the last needs 100,000 and passes. Had the refused row been counted, the last one
        // would fail too.
        const auto [codes, refusals] = send(c.direction, c.amounts);
        EXPECT_EQ(codes, c.codes);
        EXPECT_TRUE(refusals.contains(QString::fromUtf8(c.refusal))) << refusals.toStdString();
    }
    // What the sends placed is held as the next send sees it.
    EXPECT_NEAR(orderbook::AvailableCash(db, 1, 11, QStringLiteral("CNY")), cash - (2 * bought + small) * price, 1e-4);
    // The holding falls by the two accepted parts and the final 100. The 225,000 shares bought in
    // the first send are not added, since entrusts that have not dealt bring no shares to sell.
    EXPECT_NEAR(orderbook::AvailableAmount(db, 111, QStringLiteral("600000SS"), QString(), QString()), held - 2 * part - 100,
                1e-6);
}

// The operator must hold the trade right on the combination's unit, or on the combination itself.
TEST_F(OrderBook, EntrustsNeedTheTradeRightOnTheirUnitOrCombination)
{
    // Caller and l_operator_no are the same in each case, so a refusal speaks of the trade right
    // and not of a false name. Operator 3 appears twice to show that the right follows the
    // combination: 111 is refused and 311 accepted.
    const struct {
        const char* what;
        int op, fund, combi;
        const char* code;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"zhangwei on his own unit", 2, 1, 111, "600000", ""},
        {"zhangwei on a fund he only looks at", 2, 2, 211, "600000", "操作员[2]没有组合[211]的交易权限"},
        {"lina on fund 1", 3, 1, 111, "600000", "操作员[3]没有组合[111]的交易权限"},
        {"lina on the combination she trades", 3, 3, 311, "600028", ""},
        {"the risk officer, who queries only", 4, 1, 111, "600000", "操作员[4]没有组合[111]的交易权限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray row = Row({{"l_operator_no", c.op},
                                    {"l_fund_id", c.fund},
                                    {"l_basecombi_id", c.combi},
                                    {"c_market_no", QStringLiteral("1")},
                                    {"vc_report_code", QString::fromLatin1(c.code)},
                                    {"c_entrust_direction", QStringLiteral("1")},
                                    {"en_entrust_price", 7.5},
                                    {"l_entrust_amount", 100.0}});
        const ServiceReply reply = Run(testing_support::RequestAs(c.op, QStringLiteral("svc_single_entr"), row));
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        in.Next();  // the header row
        // Compared as a whole and not with contains(), so an accepted entrust has to come back
        // with an empty message and a refused one must name the operator and the combination
        // exactly.
        EXPECT_EQ(in.FindField("ErrMsg")->AsString(), QString::fromUtf8(c.refusal));
        // An empty refusal starts with the terminating NUL, so *c.refusal is 0 and the expected
        // code is 0; any other text makes it 1.
        EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), *c.refusal ? 1 : 0);
    }
}

// A trader whose buying the margin-loan monitor limited still sells; the monitor's holders
// freeze (status 2, which the login refuses) only the traders of their company's loan units.
TEST_F(OrderBook, TheLoanMonitorLimitsBuyingAndFreezesItsTraders)
{
    Database& db = bo_.office().database();
    // Written straight into the table, past the services, because the subject here is what
    // svc_single_entr does with the flag: '1' bars buying for operator 3, and '0', set further
    // down, allows it again.
    db.exec(QStringLiteral("update toperator set c_stock_opright = '1' where l_operator_no = 3"));
    // Returns the message of the single result row, empty when the entrust was accepted. The
    // outcome is left unchecked; the comparisons below judge by the text alone.
    const auto entrust = [this](const char* direction) {
        const ServiceReply reply = Run(
            testing_support::RequestAs(3, QStringLiteral("svc_single_entr"),
                                       Row({{"l_operator_no", 3},
                                            {"l_fund_id", 3},
                                            {"l_basecombi_id", 311},
                                            {"c_market_no", QStringLiteral("1")},
                                            {"vc_report_code", QStringLiteral("600028")},
                                            {"c_entrust_direction", QString::fromLatin1(direction)},
                                            {"en_entrust_price", 7.5},
                                            {"l_entrust_amount", 100.0}})));
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        in.Next();
        return in.FindField("ErrMsg")->AsString();
    };
    EXPECT_EQ(entrust("1"), QStringLiteral("操作员[3]已被限制买入"));
    // The sell is only required not to meet the buying limit. Whether it is then placed or refused
    // depends on what the combination holds, which is not the point here.
    EXPECT_NE(entrust("2"), QStringLiteral("操作员[3]已被限制买入"));
    db.exec(QStringLiteral("update toperator set c_stock_opright = '0' where l_operator_no = 3"));
    // With the flag back at '0' the very same buy gets an empty message, which shows that the
    // flag, and no other check, stopped it the first time.
    EXPECT_EQ(entrust("1"), QString());

    // Sends operation "6" on TOPERATOR for the target in the caller's name. Returns an empty
    // string when the service accepts and the decoded refusal otherwise, so the loop below can
    // tell the two apart by the text alone.
    const auto freeze = [this](qint64 caller, int target) {
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("opttype", 1);
        p.AddStrField("tablename", 50);
        p.AddStrField("l_operator_no", 8);
        p.FindField("opttype")->SetValue(QStringLiteral("6"));
        p.FindField("tablename")->SetValue(QStringLiteral("TOPERATOR"));
        p.FindField("l_operator_no")->SetValue(QString::number(target));
        p.EndPack();
        const ServiceReply reply = Run(
            testing_support::RequestAs(caller, QStringLiteral("svc_bdupdate"), QByteArray(p.GetBuffer(), p.GetLength())));
        return reply.outcome == ServiceReply::Outcome::Success ? QString() : GbkDecode(reply.data);
    };
    // The accepted freeze stands last on purpose: it leaves operator 3 at status 2, and operator 3
    // is the caller of the case before it. Holding the monitor is not enough, as operator 4 is
    // refused for operator 5 and for itself.
    const struct {
        const char* what;
        qint64 caller;
        int target;
        const char* refusal;  // empty: frozen
    } cases[] = {
        {"wangfang freezes chenjie, who trades no loan unit", 4, 5, "不是本公司借贷单元的主操作员"},
        {"wangfang freezes herself", 4, 4, "不是本公司借贷单元的主操作员"},
        {"lina, without the monitor, freezes zhangwei", 3, 2, "没有"},
        {"wangfang freezes lina", 4, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = freeze(c.caller, c.target);
        // Read from the table after the call and not taken from the reply: a refusal has to leave
        // the target at "1", and an accepted freeze has to have written "2".
        const QString status = db.scalar(QStringLiteral("select c_operator_status from toperator where l_operator_no = ?"),
                                         {c.target})
                                   .toString();
        if (*c.refusal) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << text.toStdString();
            EXPECT_EQ(status, QStringLiteral("1"));
        } else {
            EXPECT_EQ(text, QString());
            EXPECT_EQ(status, QStringLiteral("2"));
        }
    }
}

// A holder of the monitor closes a loan unit's position out (launch flag "O", a sell) without a
// trade right on it; nothing else of the unit opens to him.
TEST_F(OrderBook, TheLoanMonitorClosesOutWithoutTheUnitsTradeRight)
{
    // The refused cases depart from the accepted one in a single point each: the direction, the
    // launch flag or the operator. So the exception holds only where all three come together, and
    // loosening any one of them in the handler fails a case here.
    const struct {
        const char* what;
        int op;
        const char* direction;
        const char* launch;
        bool refused;
    } cases[] = {
        {"wangfang sells lina's stop unit out", 4, "2", "O", false},
        {"wangfang buys on it", 4, "1", "O", true},
        {"wangfang sells on it as an ordinary entrust", 4, "2", "1", true},
        {"chenjie, without the monitor, sells it out", 5, "2", "O", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ServiceReply reply = Run(
            testing_support::RequestAs(c.op, QStringLiteral("svc_single_entr"),
                                       Row({{"l_operator_no", c.op},
                                            {"l_fund_id", 7},
                                            {"l_basecombi_id", 7041},
                                            {"c_market_no", QStringLiteral("1")},
                                            {"vc_report_code", QStringLiteral("600000")},
                                            {"c_entrust_direction", QString::fromLatin1(c.direction)},
                                            {"c_launch_flag", QString::fromLatin1(c.launch)},
                                            {"en_entrust_price", 7.8},
                                            {"l_entrust_amount", 100.0}})));
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        in.Next();
        const QString text = in.FindField("ErrMsg")->AsString();
        // Looks for the part of the message that speaks of the trade right, whichever operator and
        // combination it names. The accepted case needs the stricter check below as well, or a
        // sell refused for some other reason would pass as let through.
        EXPECT_EQ(text.contains(QStringLiteral("的交易权限")), c.refused) << text.toStdString();
        if (!c.refused) {
            EXPECT_EQ(text, QString());
        }
    }
}

// What a trader, a manager, the administrator or a station that speaks for nobody may
// write, by the back office's own checks: base data through "svc_bdupdate", tables through
// the query gate, withdraws and entrusts. Each refusal leaves the data as it was.
TEST_F(OrderBook, StationsWriteOnlyWhatTheirOperatorsRightsAllow)
{
    Database& db = bo_.office().database();
    // min() over no rows still yields one row, holding null, which converts to 0; the assertion
    // below then stops the test before cases are built around an entrust that does not exist. The
    // list of open statuses is spliced into the SQL from the same constant the order book exports.
    const qint64 open = db.scalar(QStringLiteral("select min(l_entrust_serial_no) from tentrusts where l_operator_no = 2 "
                                                 "and c_entrust_status in ") +
                                  QStringLiteral("(%1)").arg(QString::fromLatin1(orderbook::kOpenStatuses)))
                            .toLongLong();
    ASSERT_GT(open, 0) << "the demo desk holds an open entrust of zhangwei";
    // Builds a change request (opttype "3") for svc_bdupdate in which every field is text. Text
    // values bring their own single quotes, as in "'600000SS'", while numbers go bare, so a new
    // case has to quote its strings itself.
    const auto update = [](const char* table, std::initializer_list<std::pair<const char*, QVariant>> fields) {
        std::initializer_list<std::pair<const char*, QVariant>> head = {{"tablename", QString::fromLatin1(table)},
                                                                        {"opttype", QStringLiteral("3")}};
        // Copied into a vector because an initializer_list cannot grow; tablename and opttype come
        // first, followed by the fields of the case.
        std::vector<std::pair<const char*, QVariant>> all(head);
        all.insert(all.end(), fields);
        TBiz2Packer p;
        p.BeginPack();
        for (const auto& f : all)
            p.AddStrField(f.first, 50);
        for (const auto& [name, value] : all)
            p.FindField(name)->SetValue(value.toString());
        p.EndPack();
        return QByteArray(p.GetBuffer(), p.GetLength());
    };
    // The one case that changes the last price is the last of the table. The refused cases compare
    // that price with a value read once before the loop, so a refused case placed after it would
    // find 9.99 and fail.
    const struct {
        const char* what;
        qint64 caller;  // 0: a station that speaks for nobody
        const char* service;
        QByteArray request;
        const char* refusal;  // in the reply; nullptr: accepted
    } cases[] = {
        {"a trader sets a system parameter", 2, "svc_bdupdate",
         update("TSYSPARAMETER", {{"l_serial_no", 30301}, {"vc_value", QStringLiteral("'1'")}}), "不能通过基础数据维护修改"},
        {"a trader sets a last price", 2, "svc_bdupdate",
         update("TSTOCKINFO", {{"vc_inter_code", QStringLiteral("'600000SS'")}, {"en_last_price", 1}}),
         "没有维护[TSTOCKINFO]的权限"},
        {"the manager, who only checks, sets a last price", 5, "svc_bdupdate",
         update("TSTOCKINFO", {{"vc_inter_code", QStringLiteral("'600000SS'")}, {"en_last_price", 1}}),
         "没有维护[TSTOCKINFO]的权限"},
        {"a trader changes a fund", 2, "svc_bdupdate",
         update("TFUNDINFO", {{"l_fund_id", 1}, {"vc_fund_name", QStringLiteral("'x'")}}), "没有维护[TFUNDINFO]的权限"},
        {"nobody changes a fund", 0, "svc_bdupdate",
         update("TFUNDINFO", {{"l_fund_id", 1}, {"vc_fund_name", QStringLiteral("'x'")}}), "没有登录的操作员"},
        {"the administrator grants rights", 1, "svc_bdupdate",
         update("TOPMENURIGHTS", {{"l_operator_no", 2},
                                  {"vc_menu_no", QStringLiteral("'7000'")},
                                  {"vc_menu_rights", QStringLiteral("'123456'")}}),
         "不能通过基础数据维护修改"},
        {"the administrator forges a review row", 1, "svc_bdupdate",
         update("TFUNDINFOCHK", {{"l_input_no", 1}, {"l_fund_id", 1}}), "不能通过基础数据维护修改"},
        // Base-data maintenance writes base data only, whoever calls it.
        {"the administrator switches a rule through base data", 1, "svc_bdupdate",
         update("TRISKCONTROL", {{"l_serial_no", 1}, {"c_switch", QStringLiteral("'0'")}}),
         "表[TRISKCONTROL]不能通过基础数据维护修改"},
        {"the administrator passes a review through base data", 1, "svc_bdupdate",
         update("tcheck", {{"l_input_no", 1}, {"c_check_flag", QStringLiteral("'2'")}}),
         "表[tcheck]不能通过基础数据维护修改"},
        {"the administrator changes an instruction through base data", 1, "svc_bdupdate",
         update("TINSTRUCTION", {{"l_daily_instruction_no", 950001}, {"l_index_daily_modify", 0}, {"en_limit_price", 1}}),
         "表[TINSTRUCTION]不能通过基础数据维护修改"},
        {"the administrator changes an entrust through base data", 1, "svc_bdupdate",
         update("tentrusts", {{"l_entrust_serial_no", int(open)}, {"l_entrust_amount", 5000000}}),
         "表[tentrusts]不能通过基础数据维护修改"},
        {"a trader grants himself rights through the gate", 2, "EXECSQL",
         GateRequest("update topmenurights set vc_menu_rights = '123456' where l_operator_no = 2", 0), "ORA-01031"},
        {"nobody logs in through the gate", 0, "EXECSQL",
         GateRequest("insert into tuserstate (l_operator_no, vc_session_id, c_state) values (1, 'x', '1')", 0), "ORA-01031"},
        {"nobody locks a fund's row through the gate", 0, "EXECSQL",
         GateRequest("insert into tarnlocktable (vc_operate_table, vc_operate_key, l_operator_no, c_flag) values "
                     "('tfundinfo', '1', 2, '3')",
                     0),
         "ORA-01031"},
        {"a trader switches a risk rule through the gate", 2, "EXECSQL",
         GateRequest("update triskcontrol set c_switch = '0'", 0), "ORA-01031"},
        {"nobody withdraws zhangwei's entrust", 0, "svc_withdraw",
         Row({{"l_entrust_serial_no", int(open)}, {"l_operator_no", 2}}), "没有登录的操作员"},
        {"lina withdraws it naming zhangwei", 3, "svc_withdraw",
         Row({{"l_entrust_serial_no", int(open)}, {"l_operator_no", 2}}), "操作员[2]与登录操作员不符"},
        {"lina withdraws it as herself", 3, "svc_withdraw", Row({{"l_entrust_serial_no", int(open)}, {"l_operator_no", 3}}),
         "不能撤销其他操作员的委托"},
        {"zhangwei entrusts naming lina", 2, "svc_single_entr",
         Row({{"l_operator_no", 3},
              {"l_fund_id", 3},
              {"l_basecombi_id", 311},
              {"c_market_no", QStringLiteral("1")},
              {"vc_report_code", QStringLiteral("600028")},
              {"c_entrust_direction", QStringLiteral("1")},
              {"en_entrust_price", 7.5},
              {"l_entrust_amount", 100.0}}),
         "操作员[3]与登录操作员不符"},
        // The futures figures answer only for units and combinations the caller holds rights on.
        {"zhangwei asks the margin of lina's futures unit", 2, "svc_if_balance", Row({{"l_asset_id", 31}}),
         "没有资产单元[31]的权限"},
        {"nobody asks it", 0, "svc_if_balance", Row({{"l_asset_id", 31}}), "没有资产单元[31]的权限"},
        {"nobody asks a combination's holding", 0, "svc_qry_amount",
         Row({{"l_basecombi_id", 111}, {"vc_inter_code", QStringLiteral("600000SS")}}), "本连接没有登录的操作员"},
        {"zhangwei asks the holding of lina's combination", 2, "svc_qry_amount",
         Row({{"l_basecombi_id", 311}, {"vc_inter_code", QStringLiteral("IF2701ZJ")}}), "没有组合[311]的权限"},
        {"lina asks the holding of her own", 3, "svc_qry_amount",
         Row({{"l_basecombi_id", 311}, {"vc_inter_code", QStringLiteral("IF2701ZJ")}}), nullptr},
        {"zhangwei asks her futures positions", 2, "svc_if_amount",
         Row({{"l_basecombi_id", 311}, {"vc_inter_code", QStringLiteral("IF2701ZJ")}}), "没有组合[311]的权限"},
        {"lina asks her own futures margin", 3, "svc_if_balance", Row({{"l_asset_id", 31}}), nullptr},
        {"the administrator sets a last price", 1, "svc_bdupdate",
         update("TSTOCKINFO", {{"vc_inter_code", QStringLiteral("'600000SS'")}, {"en_last_price", 9.99}}), nullptr},
    };
    const auto lastPrice = [&db] {
        return db.scalar(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = '600000SS'")).toDouble();
    };
    // Taken once for the whole loop, so a change let through by one refused case fails the check
    // of that case and of the refused ones after it.
    const double before = lastPrice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Services whose name begins with 'E', here EXECSQL alone, take their request as STRING;
        // the svc_ services take CARRAY. A new service beginning with that letter would be sent
        // with the gate's buffer type.
        const ServiceReply reply = Run(testing_support::RequestAs(c.caller, QString::fromLatin1(c.service), c.request,
                                                                  *c.service == 'E' ? "STRING" : "CARRAY"));
        // A refusal can arrive in two shapes. A failed call, or the gate's reply with its ORA-
        // text, is the message itself; a CARRAY that succeeded may still refuse in the ErrMsg of
        // its result row. Both end up in text, so that a single check below serves all services.
        QString text = GbkDecode(reply.data);
        if (reply.outcome == ServiceReply::Outcome::Success && reply.bufferType == "CARRAY") {
            TBiz2Unpacker in;
            in.Open(reply.data.constData(), reply.data.size());
            in.Next();
            // A query answers with figures and may have no ErrMsg field. Asking HasField first
            // turns such a reply into an empty text, which counts as accepted.
            text = in.HasField(u"ErrMsg") ? in.FindField("ErrMsg")->AsString() : QString();
        }
        if (c.refusal)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << text.toStdString();
        else
            EXPECT_TRUE(reply.outcome == ServiceReply::Outcome::Success && text.isEmpty()) << text.toStdString();
        // After a refusal the data itself is looked at, across everything the cases aim at: the
        // price, parameter 30301, the rights of operator 2, the lock table and the open entrust.
        // The checks run after each refused case whatever it tried, so a side effect in another
        // table is noticed too.
        if (c.refusal) {
            EXPECT_EQ(lastPrice(), before);
            EXPECT_EQ(db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 30301")).toString(),
                      QStringLiteral("0"));
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from topmenurights where l_operator_no = 2 and "
                                               "vc_menu_rights = '123456'"))
                          .toInt(),
                      0);
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarnlocktable")).toInt(), 0);
            // The entrust need not keep the very status it had; it has to remain in one of the
            // open ones, which is what a withdraw would end.
            EXPECT_TRUE(QString::fromLatin1(orderbook::kOpenStatuses)
                            .contains(db.scalar(QStringLiteral("select c_entrust_status from tentrusts where "
                                                               "l_entrust_serial_no = ?"),
                                                {open})
                                          .toString()))
                << "zhangwei's entrust stays open";
        }
    }
    // Shows that the accepted change reached the table. Without it, a service that answers
    // politely and writes nothing would satisfy the last case.
    EXPECT_DOUBLE_EQ(lastPrice(), 9.99);
}

// "债券分销指令"'s "维护" sets a bond's latest price for the window's holders (chenjie), who may not
// maintain securities otherwise: that column of a bond on issue in the interbank market, every
// other value as stored; anything more is refused as before.
TEST_F(OrderBook, TheDistributionWindowSetsOnlyTheLatestPriceOfABondOnIssue)
{
    Database& db = bo_.office().database();
    // The column name is put into the SQL text because a column cannot be a bound parameter; the
    // security code is bound. The result stays a QVariant, so the callers convert it to text, a
    // double or a 64-bit integer as the column needs.
    const auto stored = [&db](const char* code, const char* column) {
        return db.scalar(QStringLiteral("select %1 from tstockinfo where vc_inter_code = ?").arg(QLatin1String(column)),
                         {QString::fromLatin1(code)});
    };
    // As the dialog packs it: the security's stored values and the price typed.
    const auto maintain = [&](const char* code, double price, const QString& name) {
        const char* fields[] = {"opttype",       "tablename",      "VC_INTER_CODE",  "C_MARKET_NO",
                                "VC_STOCK_NAME", "VC_REPORT_CODE", "L_TOTAL_AMOUNT", "EN_LAST_PRICE"};
        TBiz2Packer p;
        p.BeginPack();
        for (const char* f : fields)
            p.AddStrField(f, 120);
        const auto quoted = [](const QString& v) { return QLatin1Char('\'') + v + QLatin1Char('\''); };
        p.FindField("opttype")->SetValue(QStringLiteral("3"));
        p.FindField("tablename")->SetValue(QStringLiteral("TSTOCKINFO"));
        p.FindField("VC_INTER_CODE")->SetValue(quoted(QString::fromLatin1(code)));
        p.FindField("C_MARKET_NO")->SetValue(quoted(stored(code, "c_market_no").toString()));
        // An empty name means "as stored". A name that is given replaces it, which is how the
        // rename case adds a second change to an otherwise acceptable packet.
        p.FindField("VC_STOCK_NAME")->SetValue(quoted(name.isEmpty() ? stored(code, "vc_stock_name").toString() : name));
        p.FindField("VC_REPORT_CODE")->SetValue(quoted(stored(code, "vc_report_code").toString()));
        p.FindField("L_TOTAL_AMOUNT")->SetValue(stored(code, "l_total_amount").toString());
        // Written with four fixed decimals: 101.25 goes out as 101.2500 and 0 as 0.0000, never in
        // exponent form.
        p.FindField("EN_LAST_PRICE")->SetValue(QString::number(price, 'f', 4));
        p.EndPack();
        return QByteArray(p.GetBuffer(), p.GetLength());
    };
    // One case is accepted; each of the others breaks a single condition of it: the caller, the
    // unchanged name, the kind of security, or a price above zero.
    const struct {
        const char* what;
        qint64 caller;
        const char* code;
        double price;
        const char* rename;
        bool taken;
    } cases[] = {
        {"lina, without the window, prices the bond", 3, "262501IB", 101.25, "", false},
        {"chenjie renames it too", 5, "262501IB", 101.25, "改名", false},
        {"chenjie prices a stock", 5, "600000SS", 9.5, "", false},
        {"chenjie prices it at 0", 5, "262501IB", 0, "", false},
        {"chenjie prices the bond", 5, "262501IB", 101.25, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Price, name and total are read before the request goes out, afresh for each case, since
        // the cases use two different securities and the accepted one changes a price.
        const double before = stored(c.code, "en_last_price").toDouble();
        const QString name = stored(c.code, "vc_stock_name").toString();
        const qint64 total = stored(c.code, "l_total_amount").toLongLong();
        const ServiceReply reply = Run(testing_support::RequestAs(c.caller, QStringLiteral("svc_bdupdate"),
                                                                  maintain(c.code, c.price, QString::fromUtf8(c.rename))));
        const bool ok = reply.outcome == ServiceReply::Outcome::Success;
        EXPECT_EQ(ok, c.taken) << GbkDecode(reply.data).toStdString();
        // An accepted request must show the new price and a refused one the old. The name and the
        // total have to be unchanged either way, so the accepted case also proves that the other
        // columns of the packet wrote nothing new.
        EXPECT_DOUBLE_EQ(stored(c.code, "en_last_price").toDouble(), c.taken ? c.price : before);
        EXPECT_EQ(stored(c.code, "vc_stock_name").toString(), name);
        EXPECT_EQ(stored(c.code, "l_total_amount").toLongLong(), total);
    }
}

// The operation log and the record locks are every desk's, each under its own operator: a
// station neither logs nor locks in another's name, nor releases another's lock. The lines of an
// instruction about to be issued are written only for funds the station holds a right on; the
// settlement list's cash-linkage mark is the interbank dealing window's.
TEST_F(OrderBook, DesksLogLockAndMarkOnlyAsTheirRightsAllow)
{
    Database& db = bo_.office().database();
    // Inserted past the gate, as the gate would not let a station write it for operator 3. It is
    // the lock the release cases go for; its key is '1', while the lock() statements below use
    // '2', so they never ask for the row that is already locked.
    bo_.exec(QStringLiteral("insert into tarnlocktable (l_operate_date, l_operate_time, vc_operate_table, vc_operate_key, "
                            "l_operator_no, c_flag, l_company_no, l_login_id) values (20260101, 90000, 'tfundinfo', "
                            "'1', 3, '3', 1, 'L3')"));
    const auto lock = [](int op) {
        return QStringLiteral("insert into tarnlocktable (l_operate_date, l_operate_time, vc_operate_table, "
                              "vc_operate_key, l_operator_no, c_flag, l_company_no, l_login_id) values (20260101, "
                              "90000, 'tfundinfo', '2', %1, '3', 1, 'L2')")
            .arg(op)
            .toUtf8();
    };
    // The serial number is 990000 plus the operator, so the accepted entry of operator 2 can be
    // looked up as 990002 after the loop without picking up other log lines.
    const auto log = [](int op) {
        return QStringLiteral("insert into tsystemlog (l_serial_no, l_date, l_operator_no, vc_remarks) values (%1, "
                              "20260101, %2, 'probe')")
            .arg(990000 + op)
            .arg(op)
            .toUtf8();
    };
    // The one line of fund 1 that has to survive. It makes a count of 1 meaningful in both
    // directions: an insert let through would make it 2, a delete let through 0.
    bo_.exec(QStringLiteral("insert into ttempinstructionstock (l_temp_no, l_stock_serial_no, vc_inter_code, l_fund_id) "
                            "values (77, 1, '600000SS', 1)"));
    const auto temp = [](int fund) {
        return QStringLiteral("insert into ttempinstructionstock (l_temp_no, l_stock_serial_no, vc_inter_code, "
                              "l_fund_id) values (78, %1, '600000SS', %1)")
            .arg(fund)
            .toUtf8();
    };
    const QByteArray mark = "update tpendsettle set c_gx_cash_linked_status = '1' where l_serial_no = "
                            "(select min(l_serial_no) from tpendsettle)";
    const auto marks = [&db] {
        return db.scalar(QStringLiteral("select count(*) from tpendsettle where c_gx_cash_linked_status = '1'")).toInt();
    };
    // Compared with the later counts instead of 0, because the demo data may already hold
    // settlements with the mark.
    const int marked = marks();
    // The order matters near the end: operator 2 first takes a lock and then releases it, and the
    // count of 0 after the loop rests on that sequence. A delete with no condition is refused as a
    // whole, not narrowed down to the caller's own rows.
    const struct {
        const char* what;
        qint64 caller;
        QByteArray sql;
        const char* refusal;  // nullptr: runs
    } cases[] = {
        {"zhangwei logs under lina's number", 2, log(3), "只能以本人的操作员号记录日志"},
        {"zhangwei locks a row in lina's name", 2, lock(3), "只能以本人的操作员号加锁"},
        {"zhangwei releases lina's lock", 2, "delete from tarnlocktable where l_operator_no = 3", "只能释放本人的锁"},
        {"zhangwei clears every lock", 2, "delete from tarnlocktable", "只能释放本人的锁"},
        {"the risk officer marks a settlement linked", 4, mark, "without right \"4\" of menu 5910"},
        {"lina writes an instruction line of zhangwei's fund", 3, temp(1), "只能写入本人有权限的基金的临时指令证券"},
        {"lina removes the lines of every fund", 3, "delete from ttempinstructionstock",
         "只能删除本人有权限的基金的临时指令证券"},
        {"zhangwei logs as himself", 2, log(2), nullptr},
        {"zhangwei locks a row as himself", 2, lock(2), nullptr},
        {"zhangwei releases his own lock", 2, "delete from tarnlocktable where l_operator_no = 2", nullptr},
        {"lina writes a line of her own fund", 3, temp(3), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = GbkDecode(
            Run(testing_support::RequestAs(c.caller, QStringLiteral("EXECSQL"), GateRequest(c.sql.constData(), 0), "STRING"))
                .data);
        // Refusals are matched by their own wording. An accepted statement may answer in any form,
        // as long as the text does not start with an Oracle-style error code.
        if (c.refusal)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << text.toStdString();
        else
            EXPECT_FALSE(text.startsWith(QStringLiteral("ORA-"))) << text.toStdString();
        // group_concat shows the number of rows as well: one lock gives "3", a second one written
        // in operator 3's name would give "3,3", and a released one gives null, read as an empty
        // text.
        EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(l_operator_no) from tarnlocktable where l_operator_no = 3"))
                      .toString(),
                  QStringLiteral("3"))
            << "lina's lock stays";
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tsystemlog where l_operator_no = 3")).toInt(), 0);
        EXPECT_EQ(marks(), marked);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from ttempinstructionstock where l_fund_id = 1")).toInt(), 1)
            << "zhangwei's line stays, nobody adds one";
    }
    // The two counts after the loop show that the accepted statements took effect: the log line is
    // there, and the lock operator 2 took is gone again.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tsystemlog where l_serial_no = 990002")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarnlocktable where l_operator_no = 2")).toInt(), 0);
}

// The reference tables behind the securities, fund and operator windows: a trader and the
// manager, who only checks, are refused and nothing is written; the administrator keeps them.
TEST_F(OrderBook, ReferenceTablesNeedTheirWindowsMaintenanceRight)
{
    Database& db = bo_.office().database();
    // key is a ready-made SQL condition and fields are the same row as packed, so the two have to
    // agree: if they named different keys, the count would be 0 for the administrator too. The
    // values are chosen not to occur in the demo data, such as 'ZZ' or 990001.
    const struct {
        const char* table;
        const char* key;  // the new row's key, as "column = value" of the check
        std::vector<std::pair<const char*, const char*>> fields;
    } tables[] = {
        {"TSTOCKTYPE",
         "c_stock_type = 'ZZ' and c_market_no = '1'",
         {{"c_stock_type", "'ZZ'"}, {"c_market_no", "'1'"}, {"vc_stock_type_name", "'x'"}, {"l_buy_cap", "999999999999"}}},
        {"TCURRENCYINFO",
         "vc_currency_no = 'ZZZ'",
         {{"vc_currency_no", "'ZZZ'"}, {"vc_currency_name", "'x'"}, {"en_exchange_rate", "99"}}},
        {"TMARKETINFO", "c_market_no = 'Z'", {{"c_market_no", "'Z'"}, {"vc_market_name", "'x'"}}},
        {"TINTERESTRATE", "l_rate_id = 990001", {{"l_rate_id", "990001"}, {"vc_rate_name", "'x'"}, {"en_rate", "9"}}},
        {"TBONDPROPERTY", "vc_inter_code = 'ZZ0001IB'", {{"vc_inter_code", "'ZZ0001IB'"}, {"en_face_rate", "9"}}},
        {"TCONVERTSET", "l_convert_id = 990001", {{"l_convert_id", "990001"}, {"vc_inter_code", "'600000SS'"}}},
        {"TSTOCKMODEL", "l_model_id = 990001", {{"l_model_id", "990001"}, {"vc_model_name", "'x'"}}},
        {"TSTOCKHOLDER",
         "vc_stockholder_id = 'Z000000001'",
         {{"vc_stockholder_id", "'Z000000001'"},
          {"vc_stockholder_name", "'x'"},
          {"c_market_no", "'1'"},
          {"l_fund_id", "1"}}},
        {"TENTRUSTSTOCKHOLDER",
         "vc_stockholder_id = 'Z000000001'",
         {{"l_fund_id", "1"}, {"c_market_no", "'1'"}, {"vc_stockholder_id", "'Z000000001'"}}},
        {"TCOMPANYINFO", "l_company_no = 99", {{"l_company_no", "99"}, {"vc_company_name", "'x'"}}},
    };
    // The administrator comes last. The refused callers are expected to leave 0 rows, and that
    // could not be told once the row had been added.
    const struct {
        const char* who;
        qint64 caller;
        bool kept;
    } callers[] = {{"zhangwei, a trader", 2, false}, {"chenjie, who only checks", 5, false}, {"admin", 1, true}};
    for (const auto& t : tables) {
        // Packed once per table and sent unchanged by the three callers, so the operator is the
        // sole difference between a refusal and a write. Operation "1" adds a row, where the cases
        // on changes above use "3".
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("tablename", 50);
        p.AddStrField("opttype", 1);
        for (const auto& [name, value] : t.fields)
            p.AddStrField(name, 50);
        p.FindField("tablename")->SetValue(QString::fromLatin1(t.table));
        p.FindField("opttype")->SetValue(QStringLiteral("1"));
        for (const auto& [name, value] : t.fields)
            p.FindField(name)->SetValue(QString::fromLatin1(value));
        p.EndPack();
        const QByteArray request(p.GetBuffer(), p.GetLength());
        for (const auto& c : callers) {
            SCOPED_TRACE(std::string(t.table) + ", " + c.who);
            const ServiceReply reply = Run(testing_support::RequestAs(c.caller, QStringLiteral("svc_bdupdate"), request));
            // Counted after each call. The table name and the condition are spliced into the text,
            // which works because both come from the literals above.
            const int rows = db.scalar(QStringLiteral("select count(*) from %1 where %2")
                                           .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.key)))
                                 .toInt();
            if (c.kept) {
                EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
                EXPECT_EQ(rows, 1);
            } else {
                // The whole message is compared, with the operator's number and the table name in
                // the capitals it was sent with, so a refusal for some other reason does not pass.
                EXPECT_EQ(GbkDecode(reply.data),
                          QStringLiteral("操作员[%1]没有维护[%2]的权限").arg(c.caller).arg(QString::fromLatin1(t.table)));
                EXPECT_EQ(rows, 0);
            }
        }
    }
}

// With the stock types under review, a type added for a market waits with its market and unit and
// becomes that market's row when another operator passes it.
TEST_F(OrderBook, AStockTypeUnderReviewKeepsItsMarket)
{
    Database& db = bo_.office().database();
    // Two statements, because neither is enough alone: the insert creates parameter 30117 if it is
    // absent and leaves an existing row as it is, and the update then sets that row to '1' in
    // either case.
    db.exec(QStringLiteral("insert or ignore into tsysparameter (l_serial_no, vc_value) values (30117, '1');"
                           "update tsysparameter set vc_value = '1' where l_serial_no = 30117"));
    // Values are read as UTF-8 here, unlike in the table test above, because the unit 手 is not
    // Latin-1.
    const auto packed = [](const std::vector<std::pair<const char*, const char*>>& fields) {
        TBiz2Packer p;
        p.BeginPack();
        for (const auto& [name, value] : fields)
            p.AddStrField(name, 50);
        for (const auto& [name, value] : fields)
            p.FindField(name)->SetValue(QString::fromUtf8(value));
        p.EndPack();
        return QByteArray(p.GetBuffer(), p.GetLength());
    };
    const ServiceReply made = Run(testing_support::RequestAs(1, QStringLiteral("svc_bdupdate"),
                                                             packed({{"tablename", "TSTOCKTYPE"},
                                                                     {"opttype", "1"},
                                                                     {"c_stock_type", "'ZZ'"},
                                                                     {"c_market_no", "'7'"},
                                                                     {"vc_stock_type_name", "'x'"},
                                                                     {"vc_amount_unit", "'手'"}})));
    ASSERT_EQ(made.outcome, ServiceReply::Outcome::Success) << GbkDecode(made.data).toStdString();
    // Until the review is passed the live table must not know the type. The new row waits in
    // tstocktypechk, where the next query looks for it.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tstocktype where c_stock_type = 'ZZ'")).toInt(), 0);
    // The highest input number is the latest entry for the type. With no entry max() is null,
    // which becomes an empty string, and the assertion below stops the test before it asks for a
    // review of nothing.
    const QString inputNo =
        db.scalar(QStringLiteral("select max(l_input_no) from tstocktypechk where c_stock_type = 'ZZ'")).toString();
    ASSERT_FALSE(inputNo.isEmpty());
    // Operator 5 passes what operator 1 entered, since the second pair of eyes has to be another
    // operator. The temporary behind constData() lives to the end of this statement, which is long
    // enough because packed() copies the text; moving the field list into a variable of its own
    // would leave a dangling pointer.
    const ServiceReply passed = Run(testing_support::RequestAs(
        5, QStringLiteral("svc_checkdata"),
        packed({{"tablename", "TSTOCKTYPE"}, {"c_check_flag", "2"}, {"l_input_no", inputNo.toUtf8().constData()}})));
    ASSERT_EQ(passed.outcome, ServiceReply::Outcome::Success) << GbkDecode(passed.data).toStdString();
    // Joins market and unit into one string, so a single comparison covers both: "7/手" needs the
    // market that was entered and the unit in its original characters.
    EXPECT_EQ(db.scalar(QStringLiteral("select c_market_no || '/' || vc_amount_unit from tstocktype where "
                                       "c_stock_type = 'ZZ'"))
                  .toString(),
              QStringLiteral("7/手"));
}

}  // namespace

namespace {

// Reads from the first row without a Next(), as the balance and amount replies carry their figures
// there and not behind a header row. An error is reported together with its message, but the
// function goes on and returns the field, so the comparison in the caller may fail as well.
double FirstFloat(const ServiceReply& reply, const char* field)
{
    TBiz2Unpacker in;
    in.Open(reply.data.constData(), reply.data.size());
    EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), 0) << in.FindField("ErrMsg")->AsString().toStdString();
    return in.FindField(field)->AsFloat();
}

}  // namespace

// Open instructions hold what they have not yet entrusted on the instruction side only; a
// modify asks without the instruction it changes, and closed instructions hold nothing.
TEST_F(OrderBook, InstructionSideLessWhatOpenInstructionsHold)
{
    // The instructions are written straight to the tables and the services are then asked for the
    // available cash and shares. What an instruction holds is seen as the difference between two
    // answers, so the demo desk's own balances need not be known.
    Database& db = bo_.office().database();
    // Only the test's own instructions are open: the demo desk's are cancelled.
    db.exec(QStringLiteral(
        "update tinstruction set c_instruction_status = '3';"
        "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "c_instruction_status) values (9001, 2, 1, 111, '1'), (9002, 1, 1, 111, '4'), (9003, 1, 1, 111, '3');"
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_asset_id, "
        "l_basecombi_id, vc_inter_code, c_entrust_direction, l_amount, en_price1, en_balance, l_total_entrust_amount) "
        "values (9001, 2, 1, 11, 111, '600000SS', '1', 1000, 10, 10000, 400),"
        "(9001, 1, 1, 11, 111, '600000SS', '1', 99000, 10, 990000, 0),"
        "(9002, 1, 1, 11, 111, '600000SS', '2', 3000, 0, 0, 1000),"
        "(9003, 1, 1, 11, 111, '600000SS', '2', 50000, 0, 0, 0);"));
    struct Case {
        const char* name;
        const char* queryType;
        int instructionNo;
        double cashHeld;    // 600 unentrusted at 10.00
        double amountHeld;  // 2,000 unentrusted of the open sell
    };
    // The last two cases name the instruction being changed, and its own hold drops out while the
    // other's remains: without 9001 the cash is whole and 2,000 shares are still held, without
    // 9002 it is the other way round. Otherwise a modify would compete with the amounts it is
    // about to replace.
    const Case cases[] = {
        {"entrust side ignores instructions", "", 0, 0, 0},
        {"instruction side", "INSTRENABLE", 0, 6000, 2000},
        {"a modify of the buy", "INSTRENABLE", 9001, 0, 2000},
        {"a modify of the sell", "INSTRENABLE", 9002, 6000, 0},
    };
    const auto balance = [&](const Case& c) {
        return FirstFloat(Run(testing_support::RequestAs(2, QStringLiteral("svc_qry_balance"),
                                                         Row({{"l_asset_id", 11},
                                                              {"vc_currency_no", QStringLiteral("CNY")},
                                                              {"l_daily_instruction_no", c.instructionNo},
                                                              {"vc_query_type", QString::fromLatin1(c.queryType)}}))),
                          "en_tn_balance");
    };
    const auto amount = [&](const Case& c) {
        return FirstFloat(Run(testing_support::RequestAs(2, QStringLiteral("svc_qry_amount"),
                                                         Row({{"l_basecombi_id", 111},
                                                              {"vc_inter_code", QStringLiteral("600000SS")},
                                                              {"l_daily_instruction_no", c.instructionNo},
                                                              {"vc_query_type", QString::fromLatin1(c.queryType)}}))),
                          "l_tn_amount");
    };
    // The first case, with an empty query type, asks the entrust side; its two answers are the
    // measure from which the holds of the other cases are subtracted.
    const double cash = balance(cases[0]);
    const double held = amount(cases[0]);
    for (const Case& c : cases) {
        EXPECT_NEAR(cash - balance(c), c.cashHeld, 1e-6) << c.name;
        EXPECT_NEAR(held - amount(c), c.amountHeld, 1e-6) << c.name;
    }
}

namespace {

// The futures withdraw takes the caller's open futures entrusts and refuses the rest, one
// result row each; the cancelled entrust keeps what it had dealt.
TEST_F(OrderBook, TheFuturesWithdrawCancelsOnlyOpenFuturesEntrustsOfTheCaller)
{
    // code is the ErrCode expected in the result row and status what the entrust must show in the
    // table afterwards. A null status means there is no entrust to look up, as for serial 99999.
    struct Case {
        int serial, code;
        const char* status;  // after the call
    };
    // Four rows in one request with four different answers: a refused row does not stop the ones
    // after it, and the first is carried out although the rest are refused. The open stock entrust
    // stays at "6", while the two at "9" end up alike, one cancelled by this call and one before
    // it.
    const Case cases[] = {
        {5258, 0, "9"},  // zhangwei's open futures entrust of his spread window
        {5259, 4, "6"},  // his open stock entrust of the same window: not a futures one
        {5255, 3, "9"},  // a futures entrust already cancelled
        {99999, 1, nullptr},
    };
    TBiz2Packer request;
    request.BeginPack();
    // A default-constructed input serves for declaring the fields, which is done once; the loop
    // then packs a fresh object into each row.
    orders::TFutureWithdrawInput first;
    PackObjectFields(&first, &request, 12);
    for (size_t i = 0; i < std::size(cases); ++i) {
        orders::TFutureWithdrawInput w;
        w.l_entrust_serial_no = cases[i].serial;
        w.l_operator_no = 2;
        // As with the packers above, the first row needs no PostRow(): four entrusts make three
        // calls.
        if (i > 0)
            request.PostRow();
        PackObjectValues(&w, &request);
    }
    request.EndPack();
    const ServiceReply reply = Run(
        testing_support::RequestAs(2, QStringLiteral("svc_ftr_wd"), QByteArray(request.GetBuffer(), request.GetLength())));
    ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
    TBiz2Unpacker out;
    out.Open(reply.data.constData(), reply.data.size());
    size_t row = 0;
    // The reply has no header row, so reading starts at First(), and result row n answers request
    // row n. The serial number is compared as well, to prove that order and not take it for
    // granted.
    for (out.First(); !out.IsEOF(); out.Next(), ++row) {
        // Stops the test if the reply holds more rows than were asked for, before cases is indexed
        // past its end. Too few rows are caught by the count after the loop.
        ASSERT_LT(row, std::size(cases));
        const Case& c = cases[row];
        EXPECT_EQ(out.FindField("l_entrust_serial_no")->AsInteger(), c.serial);
        EXPECT_EQ(out.FindField("ErrCode")->AsInteger(), c.code)
            << c.serial << ": " << out.FindField("ErrMsg")->AsString().toStdString();
        // Read from the table because ErrCode 0 only says that the withdraw was accepted; the
        // refused entrusts have to be found unchanged there as well.
        if (c.status) {
            EXPECT_EQ(bo_.office()
                          .database()
                          .scalar(QStringLiteral("select c_entrust_status from tentrusts where "
                                                 "l_entrust_serial_no = ?"),
                                  {c.serial})
                          .toString(),
                      QString::fromLatin1(c.status))
                << c.serial;
        }
    }
    EXPECT_EQ(row, std::size(cases));
}

}  // namespace

// Cash is told only to an operator with a right on the unit (itself, its account or one of its
// combinations) or, for the whole account, on the account or the summary beyond the account
// rights (right "5" of menu 6513); one record refused refuses the request, and a link that
// speaks for nobody is refused.
TEST_F(OrderBook, BalanceOnlyOfAccountsTheCallerHoldsRightsOn)
{
    struct Case {
        const char* name;
        qint64 operatorNo;
        std::vector<std::pair<int, int>> records;  // fund, unit (0 or -1: the account)
        const char* refusal;                       // empty: answered
        bool withoutBeyondRight = false;           // right "5" of 6513 taken first
    };
    // The last case takes a right away from operator 2 and nothing gives it back, so it has to
    // stay last: the case before it asks for the same account of fund 3 and is answered thanks to
    // that right.
    const Case cases[] = {
        {"own unit", 2, {{1, 11}}, ""},
        {"own account by 0 and by -1", 2, {{1, 0}, {2, -1}}, ""},
        {"another's unit", 2, {{3, 31}}, "操作员[2]没有资产单元[31]的权限"},
        {"one refused record of two", 2, {{1, 11}, {3, 31}}, "操作员[2]没有资产单元[31]的权限"},
        {"a unit through a combination right", 3, {{3, 31}}, ""},
        {"nobody", 0, {{1, 11}}, "操作员[0]没有资产单元[11]的权限"},
        {"another's account beyond the rights", 2, {{3, -1}}, ""},
        {"another's account", 2, {{3, -1}}, "操作员[2]没有账户[3]的权限", true},
    };
    for (const Case& c : cases) {
        // replace() strikes the "5" out of the rights string and leaves the other rights of menu
        // 6513 in place, so the refusal that follows can be laid to this one right.
        if (c.withoutBeyondRight)
            bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = replace(vc_menu_rights, '5', '') "
                                    "where l_operator_no = 2 and vc_menu_no = '6513'"));
        TBiz2Packer p;
        p.BeginPack();
        p.AddIntField("l_fund_id");
        p.AddIntField("l_asset_id");
        p.AddStrField("vc_currency_no", 8);
        // One request row per record. The mixed case {1, 11}, {3, 31} puts the permitted unit
        // first, so a check that looked at the first row alone would let the second through.
        for (size_t i = 0; i < c.records.size(); ++i) {
            if (i > 0)
                p.PostRow();
            p.FindField("l_fund_id")->SetValue(c.records[i].first);
            p.FindField("l_asset_id")->SetValue(c.records[i].second);
            p.FindField("vc_currency_no")->SetValue(QStringLiteral("N/A"));
        }
        p.EndPack();
        const QByteArray data(p.GetBuffer(), p.GetLength());
        // Operator 0 is sent with the bare Request(), which sets no operator, and not through
        // RequestAs; the refusal nevertheless has to name operator 0.
        const ServiceReply reply = Run(
            c.operatorNo ? testing_support::RequestAs(c.operatorNo, QStringLiteral("svc_qry_balance"), data)
                         : Request("svc_qry_balance", "CARRAY", data));
        if (*c.refusal) {
            EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Failure) << c.name;
            EXPECT_TRUE(GbkDecode(reply.data).contains(QString::fromUtf8(c.refusal)))
                << c.name << ": " << GbkDecode(reply.data).toStdString();
            continue;
        }
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success) << c.name << ": " << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        int rows = 0;
        // Counted from the first row, without skipping one: the reply holds one row per record
        // asked for, and here two records must bring two rows.
        for (; !in.IsEOF(); in.Next())
            ++rows;
        EXPECT_EQ(rows, int(c.records.size())) << c.name;
    }
}

namespace {

// A listed fund's subscription carries its money in en_balance and its shares in hundredths of
// a yuan at the placeholder price: cash is judged by the money, the market confirms shares at
// the fund's net value (1.25), and a redemption brings its shares' worth at that value.
TEST_F(OrderBook, ListedFundOrdersAreJudgedByTheirMoneyAndConfirmedAtTheNetValue)
{
    Database& db = bo_.office().database();
    // An order for the listed fund with both checks switched on. The price is 0.01 throughout, so
    // for a subscription 100,000 units stand for 100,000 x 0.01 = 1,000 yuan, the sum that is also
    // given in en_balance.
    const auto send = [&](const char* direction, int amount, double money) {
        const QByteArray row = Row({{"l_operator_no", 2},
                                    {"l_fund_id", 1},
                                    {"l_asset_id", 11},
                                    {"l_basecombi_id", 111},
                                    {"c_market_no", QStringLiteral("1")},
                                    {"vc_report_code", QStringLiteral("501018")},
                                    {"c_entrust_direction", QString::fromLatin1(direction)},
                                    {"c_price_type", QStringLiteral("0")},
                                    {"c_launch_flag", QStringLiteral("I")},
                                    {"en_entrust_price", 0.01},
                                    {"l_entrust_amount", amount},
                                    {"en_balance", money},
                                    {"judgecashavailable", 1},
                                    {"judgesecravailable", 1}});
        const ServiceReply reply = Run(testing_support::RequestAs(2, QStringLiteral("svc_single_entr"), row));
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        in.Next();  // the header row
        return in.FindField("ErrMsg")->AsString();
    };
    // The booked cash before any order. It sets the limit for the second case and is the base of
    // the final sum, so it has to be read before the first send.
    const double cash = db.scalar(QStringLiteral("select sum(en_current_cash) from tassetday where l_asset_id = 11 "
                                                 "and vc_currency_no = 'CNY'"))
                            .toDouble();
    // The cases build on one another. The redemption of 30,000 leaves 70,000 of the 100,000
    // shares, which is why 80,000 is refused, an amount that would have passed on its own. The
    // second case keeps the units of the first and raises the money alone, so its refusal can come
    // from en_balance only.
    const struct {
        const char* what;
        const char* direction;
        int amount;
        double money;
        const char* refusal;  // nullptr: placed
    } cases[] = {
        // Judged at the last price (1.26) the 1,000 yuan would look like 126,000.
        {"1,000 yuan", "p", 100000, 1000, nullptr},
        {"more money than the unit has", "p", 100000, cash + 1, "可用资金不足"},
        {"30,000 of the 100,000 shares held", "q", 30000, 300, nullptr},
        {"more shares than are left", "q", 80000, 800, "可用数量不足"},
    };
    for (const auto& c : cases) {
        const QString refusal = send(c.direction, c.amount, c.money);
        if (c.refusal)
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.isEmpty() || refusal.contains(QStringLiteral("成功")))
                << c.what << ": " << refusal.toStdString();
    }
    // The matcher is set to deal partially and is then expected to confirm the fund orders in
    // full, so the mode must not reach them. The result is checked as at least 2 because the demo
    // desk may have other open entrusts that deal in the same run.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("partial"));
    EXPECT_GE(orderbook::RunMatcher(bo_.office()), 2);
    Statement deals = db.prepare(QStringLiteral("select c_entrust_direction, en_deal_amount, en_deal_price from trealdeal "
                                                "where vc_inter_code = '501018SS' order by l_deal_no"));
    QStringList seen;
    // Joins direction, amount and price of each deal into one string, in the order of the deal
    // numbers. The 1,000 yuan buy 1,000 / 1.25 = 800 shares; the redemption keeps its 30,000
    // shares and takes on the net value in place of the 0.01 it was sent with.
    while (deals.step())
        seen << QStringLiteral("%1 %2 @%3").arg(deals.text(0)).arg(deals.real(1)).arg(deals.real(2));
    EXPECT_EQ(seen, QStringList({"p 800 @1.25", "q 30000 @1.25"})) << "whole, at the net value, even when partial";
    // Both entrusts must count as dealt in full, the subscription too, although its deal shows 800
    // shares against the 100,000 units it was sent with. The refused orders must not turn up here,
    // or the count would exceed 2.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tentrusts where vc_inter_code = '501018SS' and "
                                       "c_entrust_status = '7' and l_deal_amount = l_entrust_amount"))
                  .toInt(),
              2);
    // 100,000 + 800 - 30,000 = 70,800 shares: the holding moves by the confirmed shares and not by
    // the 100,000 units of the subscription.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select l_current_amount from tunitstock where l_unit_id = 12271")).toDouble(),
                     100000 + 800 - 30000);
    // The cash falls by the 1,000 yuan paid in and rises by 30,000 x 1.25 = 37,500, in all 36,500
    // more than before, with no fee. The 300 given as money with the redemption plays no part in
    // it.
    EXPECT_NEAR(db.scalar(QStringLiteral("select sum(en_current_cash) from tassetday where l_asset_id = 11 and "
                                         "vc_currency_no = 'CNY'"))
                    .toDouble(),
                cash - 1000 + 30000 * 1.25, 1e-6);
}

}  // namespace
