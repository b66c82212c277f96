// The futures send "svc_future_entr" as lina's desk calls it: what it refuses and why, what it
// writes, and how the simulated market fills a futures entrust into her long and short sides.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::BackOfficeFixture;
using testing_support::LinaFuturesOrder;

// Send packs a set of orders into one request and returns one answer row per order. The tests then
// compare those rows with what reached tentrusts, tunitstock and trealdeal. FutureReplace derives
// from this class to reuse bo_ and Scalar.
class FutureEntrust : public ::testing::Test {
protected:
    // Risks: the warning rules hit, as "inter code|rule|type".
    std::vector<orders::TFUTURE_ENTRUST_OUT> Send(const std::vector<orders::TFUTURE_ENTRUST>& orders, qint64 as = 3,
                                                  QStringList* Risks = nullptr)
    {
        TBiz2Packer request;
        request.BeginPack();
        // The field names are packed once, from the first record, and the values of all rows
        // follow. The vector must not be empty, since front() of an empty vector is undefined.
        PackObjectFields(&orders.front(), &request, 12);
        for (size_t i = 0; i < orders.size(); ++i) {
            // PostRow separates rows, so it is skipped before the first one: three orders need two
            // calls, and EndPack closes the last row.
            if (i > 0)
                request.PostRow();
            PackObjectValues(&orders[i], &request);
        }
        request.EndPack();
        const ServiceRequest r = testing_support::RequestAs(as, QStringLiteral("svc_future_entr"),
                                                            QByteArray(request.GetBuffer(), request.GetLength()));
        const ServiceReply reply = bo_.services().find(r.service)(r);
        // Refused orders still arrive in a successful reply, with the reason in the row's own
        // ErrCode and ErrMsg. Any other outcome means the call as a whole failed.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker out;
        out.Open(reply.data.constData(), reply.data.size());
        std::vector<orders::TFUTURE_ENTRUST_OUT> rows;
        for (out.First(); !out.IsEOF(); out.Next()) {
            rows.emplace_back();
            ReadRowToObject(&out, &rows.back());
        }
        // The warnings travel in a second dataset that is absent when no rule was hit, so
        // SelectDataset is tested first. Hits are appended to Risks, which a caller has to clear
        // before using the same list again.
        if (Risks && out.SelectDataset(QStringLiteral("RiskMsg")))
            for (out.First(); !out.IsEOF(); out.Next()) {
                orders::TFUTURE_RISKMSG risk;
                ReadRowToObject(&out, &risk);
                *Risks << risk.vc_inter_code + QLatin1Char('|') + QString::number(risk.l_serial_no) + QLatin1Char('|') +
                              risk.c_risk_type;
            }
        return rows;
    }
    // Arguments are bound to the placeholders of the statement in order. Without any, the text
    // runs as it stands.
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) { return bo_.office().database().scalar(sql, args); }
    BackOfficeFixture bo_;
};

TEST_F(FutureEntrust, EachRowIsJudgedOnItsOwnAndTheAcceptedOnesAreWritten)
{
    // The contract must be at status '3' before the call, because the row for IF2703 is expected
    // to be refused as ended.
    bo_.exec(QStringLiteral("update tfuturesinfo set c_status = '3' where vc_inter_code = 'IF2703ZJ'"));
    // The contract on market 3 is set up in both tstockinfo and tfuturesinfo with status '1', so
    // that its row can be refused for its market price and not for an unknown contract.
    bo_.exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                            "c_stock_type, l_buy_unit, l_sale_unit, en_last_price, c_status) values ('CU2701SQ', "
                            "'cu2701', '沪铜2701', '3', '0', 1, 1, 70000, '1')"));
    bo_.exec(QStringLiteral("insert into tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, "
                            "en_margin_ratio, c_status) values ('CU2701SQ', '3', 'CU', 5, 0.1, '1')"));
    // An order and the verdict expected for it. Rows are answered in the order sent, so the index
    // of a case is also the index of its answer.
    struct Case {
        const char* what;
        orders::TFUTURE_ENTRUST order;
        bool accepted;
    };
    // "V" opens long, "X" opens short and "W" closes the long side. The second argument is the
    // number of lots.
    auto ended = LinaFuturesOrder("V", 1);
    ended.vc_report_code = QStringLiteral("IF2703");
    auto halted = LinaFuturesOrder("V", 1);
    halted.vc_report_code = QStringLiteral("IF2709");
    // The third argument is the price, 0 here, as the order goes out with price type "1", a market
    // price.
    auto marketOn3 = LinaFuturesOrder("V", 1, 0);
    marketOn3.c_market_no = QStringLiteral("3");
    marketOn3.vc_report_code = QStringLiteral("cu2701");
    marketOn3.c_price_type = QStringLiteral("1");
    auto other = LinaFuturesOrder("V", 1);
    other.l_operator_no = 2;
    // Close type "4" draws on yesterday's lots. She holds 5 long, 3 of them from yesterday, so 4
    // is one too many although the whole position would cover it.
    auto yesterdays = LinaFuturesOrder("W", 4);
    yesterdays.c_close_type = QStringLiteral("4");
    // Close type "3" draws on today's lots, 5 - 3 = 2, so 3 is again one too many.
    auto todays = LinaFuturesOrder("W", 3);
    todays.c_close_type = QStringLiteral("3");
    // The same 1000 lots appear twice among the cases, refused with the check and accepted with
    // judgerisk at 0. The pair shows that the margin is the reason for the refusal.
    auto noRisk = LinaFuturesOrder("V", 1000);
    noRisk.judgerisk = 0;
    // The order matters for the closes: the three refused ones come before the close of all 5
    // lots. That one is accepted, so a refused row holds back no lots from a later row of the
    // call.
    const std::vector<Case> cases = {
        {"an open within her margin", LinaFuturesOrder("V", 1), true},
        {"another operator's row", other, false},
        {"an ended contract", ended, false},
        {"a suspended contract", halted, false},
        {"a market price on market 3", marketOn3, false},
        {"a close beyond her 5 long lots", LinaFuturesOrder("W", 6), false},
        {"a close beyond yesterday's 3 lots", yesterdays, false},
        {"a close beyond today's 2 lots", todays, false},
        {"an open beyond her margin", LinaFuturesOrder("V", 1000), false},
        {"the same open without the margin check", noRisk, true},
        {"a close of her 5 lots", LinaFuturesOrder("W", 5), true},
        {"a short open of no lots", LinaFuturesOrder("X", 0), false},
    };
    std::vector<orders::TFUTURE_ENTRUST> orders;
    for (const Case& c : cases)
        orders.push_back(c.order);
    // All cases go out in a single call, which is what lets the loop check that a refusal in the
    // middle leaves its neighbours alone.
    const auto rows = Send(orders);
    // An ASSERT stops the test here, before the loop indexes rows that are not there.
    ASSERT_EQ(rows.size(), cases.size());
    // Filled from the first accepted row and compared with the later ones. Refused rows leave the
    // loop before they reach it.
    qint64 batch = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(rows[i].ErrCode == 0, cases[i].accepted) << rows[i].ErrMsg.toStdString();
        // The answer repeats direction, contract and amount for refused rows as well, so a caller
        // can match an answer to its order.
        EXPECT_EQ(rows[i].c_entrust_direction, cases[i].order.c_entrust_direction);
        EXPECT_EQ(rows[i].vc_report_code, cases[i].order.vc_report_code);
        EXPECT_EQ(rows[i].l_entrust_amount, cases[i].order.l_entrust_amount);
        if (!cases[i].accepted) {
            // A refused row carries serial 0 and a reason, and the loop ends there for it because
            // there is no entrust to look up.
            EXPECT_EQ(rows[i].l_entrust_serial_no, 0);
            EXPECT_FALSE(rows[i].ErrMsg.isEmpty());
            continue;
        }
        ASSERT_GT(rows[i].l_entrust_serial_no, 0);
        if (batch == 0)
            batch = rows[i].l_batch_serial_no;
        EXPECT_EQ(rows[i].l_batch_serial_no, batch) << "one batch a call";
        // Balance is price times lots times the contract multiple of 300: one lot gives 3912.6 * 1
        // * 300 = 1,173,780 and the close of 5 lots gives 5,868,900.
        EXPECT_DOUBLE_EQ(rows[i].en_balance, 3912.6 * cases[i].order.l_entrust_amount * 300);
        // "F0a4" is launch flag F, close type 0, invest type a and entrust status 4. The market
        // has not filled anything yet at this point.
        EXPECT_EQ(Scalar(QStringLiteral("select c_launch_flag || c_close_type || c_invest_type || c_entrust_status from "
                                        "tentrusts where l_entrust_serial_no = ?"),
                         {rows[i].l_entrust_serial_no})
                      .toString(),
                  QStringLiteral("F0a4"));
    }
}

TEST_F(FutureEntrust, AcceptedRowsThatHitAWarningRuleAreListedWithTheirRule)
{
    // Rule 1200 warns above 10 lots of one contract in lina's unit; sells are not tried and a
    // row without the risk check is not judged.
    auto unjudged = LinaFuturesOrder("V", 11, 100);
    // Same contract, lots and price as the first order sent below, which does hit the rule. The
    // flag is the one difference between them.
    unjudged.judgerisk = 0;
    QStringList risks;
    // At a price of 100 the 11 lots are worth 11 * 100 * 300 = 330,000, less than a single lot at
    // 3912.6, so the number of lots matters here and not the margin.
    const auto rows = Send({LinaFuturesOrder("V", 11, 100), LinaFuturesOrder("X", 20, 100), unjudged}, 3, &risks);
    ASSERT_EQ(rows.size(), 3u);
    // A warning does not refuse the order: the row that hit the rule still has ErrCode 0.
    for (const auto& r : rows)
        EXPECT_EQ(r.ErrCode, 0) << r.ErrMsg.toStdString();
    // One entry for three rows: 11 lots exceed 10, the 20 lots of "X" are a sell, and the last row
    // has its check switched off.
    EXPECT_EQ(risks, QStringList{QStringLiteral("IF2701ZJ|1200|1")});

    // Send appends, so the hit found above would otherwise still be in the list and spoil the
    // empty check.
    risks.clear();
    Send({LinaFuturesOrder("V", 1, 100)}, 3, &risks);
    EXPECT_TRUE(risks.isEmpty()) << "no dataset without a hit: " << risks.join(u',').toStdString();
}

TEST_F(FutureEntrust, TheMarketFillsOpensAndClosesIntoTheirSides)
{
    // Set before the first order, because the position is read straight after Send with no
    // separate step to run the market.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    // The string reads "current/at the start of the day", with side "1" for long and "2" for
    // short. The difference of the two numbers is what was opened today.
    const auto position = [&](const char* side) {
        return Scalar(QStringLiteral("select l_current_amount || '/' || l_begin_amount from tunitstock where "
                                     "l_basecombi_id = 311 and vc_inter_code = 'IF2701ZJ' and c_position_direction = ?"),
                      {QString::fromLatin1(side)})
            .toString();
    };
    // The later figures build on this start of 5 lots, 3 of them from yesterday, so the test stops
    // if the seed differs.
    ASSERT_EQ(position("1"), QStringLiteral("5/3"));
    auto open = Send({LinaFuturesOrder("V", 1)});
    ASSERT_EQ(open.at(0).ErrCode, 0) << open.at(0).ErrMsg.toStdString();
    // An open adds to the current amount alone: 5/3 becomes 6/3, and yesterday's lots stay at 3.
    EXPECT_EQ(position("1"), QStringLiteral("6/3"));
    // The status is 7 after the fill, where an entrust not yet matched reads 4 in the first test.
    EXPECT_EQ(Scalar(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = ?"),
                     {open.at(0).l_entrust_serial_no})
                  .toString(),
              QStringLiteral("7"));
    // The margin expected on the row is that of the one lot just opened, 3912.6 * 300 * 0.12 =
    // 140,853.6, although the row now holds 6 lots.
    EXPECT_NEAR(Scalar(QStringLiteral("select en_futures_margin from tunitstock where l_basecombi_id = 311 and "
                                      "vc_inter_code = 'IF2701ZJ' and c_position_direction = '1'"))
                    .toDouble(),
                3912.6 * 300 * 0.12, 0.01);
    // A short open makes the short side; yesterday's close takes from yesterday's lots.
    auto shortOpen = Send({LinaFuturesOrder("X", 2)});
    ASSERT_EQ(shortOpen.at(0).ErrCode, 0) << shortOpen.at(0).ErrMsg.toStdString();
    // Both lots are from today, hence 0 after the slash.
    EXPECT_EQ(position("2"), QStringLiteral("2/0"));
    auto yesterdays = LinaFuturesOrder("W", 2);
    yesterdays.c_close_type = QStringLiteral("4");
    auto close = Send({yesterdays});
    ASSERT_EQ(close.at(0).ErrCode, 0) << close.at(0).ErrMsg.toStdString();
    // Closing 2 of yesterday's lots lowers both numbers by 2, from 6/3 to 4/1.
    EXPECT_EQ(position("1"), QStringLiteral("4/1"));
    // Three entrusts and three deals in total, so each fill was booked as a single deal.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trealdeal where l_entrust_serial_no in (?, ?, ?)"),
                     {open.at(0).l_entrust_serial_no, shortOpen.at(0).l_entrust_serial_no, close.at(0).l_entrust_serial_no})
                  .toInt(),
              3);
}

// A trader whose futures opening the close-out management limited opens nothing, long or short,
// and still closes.
TEST_F(FutureEntrust, ALimitedTraderOpensNothingButCloses)
{
    bo_.exec(QStringLiteral("update toperator set c_future_opright = '1' where l_operator_no = 3"));
    // One call carries a long open, a short open and a close, in that order. The indexes checked
    // below depend on it.
    const auto rows = Send({LinaFuturesOrder("V", 1), LinaFuturesOrder("X", 1), LinaFuturesOrder("W", 1)});
    ASSERT_EQ(rows.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_NE(rows[i].ErrCode, 0) << i;
        EXPECT_TRUE(rows[i].ErrMsg.contains(QStringLiteral("已被限制开仓"))) << rows[i].ErrMsg.toStdString();
    }
    EXPECT_EQ(rows[2].ErrCode, 0) << rows[2].ErrMsg.toStdString();
    // With the flag back at '0' the same open goes through, so the flag alone caused the refusals
    // above.
    bo_.exec(QStringLiteral("update toperator set c_future_opright = '0' where l_operator_no = 3"));
    const auto again = Send({LinaFuturesOrder("V", 1)});
    EXPECT_EQ(again.at(0).ErrCode, 0) << again.at(0).ErrMsg.toStdString();
}

TEST_F(FutureEntrust, AHoldingsCloseTakesYesterdaysLotsFirstAndALimitNeedsAPrice)
{
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    // Long side only, in the same "current/at the start of the day" form as in the previous fill
    // test.
    const auto position = [&] {
        return Scalar(QStringLiteral("select l_current_amount || '/' || l_begin_amount from tunitstock where "
                                     "l_basecombi_id = 311 and vc_inter_code = 'IF2701ZJ' and c_position_direction = '1'"))
            .toString();
    };
    ASSERT_EQ(position(), QStringLiteral("5/3"));
    // Close type "1", as the holdings panes send a close on market "3": yesterday's lots, then today's.
    auto close = LinaFuturesOrder("W", 4);
    // The 4 lots take yesterday's 3 first and then 1 of today's 2, which leaves 5 - 4 = 1 current
    // and 3 - 3 = 0 from yesterday.
    close.c_close_type = QStringLiteral("1");
    const auto sent = Send({close});
    ASSERT_EQ(sent.at(0).ErrCode, 0) << sent.at(0).ErrMsg.toStdString();
    EXPECT_EQ(position(), QStringLiteral("1/0"));
    // A limit price not above 0 is refused.
    const auto zero = Send({LinaFuturesOrder("W", 1, 0)});
    // One lot is still held and one is asked for, so the amount is no reason to refuse. The
    // message check below confirms that the price is.
    EXPECT_NE(zero.at(0).ErrCode, 0);
    EXPECT_TRUE(zero.at(0).ErrMsg.contains(QStringLiteral("委托价格"))) << zero.at(0).ErrMsg.toStdString();
}

// "svc_ftr_entr_replace" as lina's modify window calls it on her pre-entrusts' working entrusts.
class FutureReplace : public FutureEntrust {
protected:
    // Works like Send, with the fields once, then the values row by row, but for the replacement
    // records. It needs at least one row and returns one answer per row.
    std::vector<orders::TFutureEntrustReplaceOut> Replace(const std::vector<orders::TFutureEntrustReplaceIn>& rows,
                                                          qint64 as = 3)
    {
        TBiz2Packer request;
        request.BeginPack();
        PackObjectFields(&rows.front(), &request, 12);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0)
                request.PostRow();
            PackObjectValues(&rows[i], &request);
        }
        request.EndPack();
        const ServiceRequest r = testing_support::RequestAs(as, QStringLiteral("svc_ftr_entr_replace"),
                                                            QByteArray(request.GetBuffer(), request.GetLength()));
        const ServiceReply reply = bo_.services().find(r.service)(r);
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker out;
        out.Open(reply.data.constData(), reply.data.size());
        std::vector<orders::TFutureEntrustReplaceOut> answer;
        for (out.First(); !out.IsEOF(); out.Next()) {
            answer.emplace_back();
            ReadRowToObject(&out, &answer.back());
        }
        return answer;
    }
    // Price type "2", a limit, and operator 3 are the defaults. A test names them just where it
    // wants a market price or somebody else's request.
    static orders::TFutureEntrustReplaceIn Row(int Serial, int Amount, double Price, const char* Type = "2",
                                               int Operator = 3)
    {
        orders::TFutureEntrustReplaceIn r;
        r.l_entrust_serial_no = Serial;
        r.l_operator_no = Operator;
        r.l_entrust_amount = Amount;
        r.en_entrust_price = Price;
        r.c_price_type = QLatin1String(Type);
        return r;
    }
};

TEST_F(FutureReplace, OnlyHerOpenEntrustsWithinWhatTheyMayCloseOrOpenAreReplacedInTheirBatch)
{
    // The refused rows come first. 12521 is refused twice and 12522 twice, and 12522 is still
    // accepted by the last case, so a refused replacement leaves the entrust open to a later one.
    const struct {
        const char* what;
        orders::TFutureEntrustReplaceIn row;
        bool accepted;
    } cases[] = {
        {"a finished entrust", Row(12341, 1, 3905.2), false},
        {"a close of today's CU beyond today's lot", Row(12522, 2, 72800), false},
        {"a market price in Shanghai", Row(12522, 1, 0, "1"), false},
        {"an open beyond her margin", Row(12521, 1000, 3950), false},
        {"a limit price of 0", Row(12521, 2, 0), false},
        {"an unknown entrust", Row(99999, 1, 3905), false},
        {"one tick up and one lot more", Row(12342, 2, 3905.2), true},
        {"today's CU lot at a new price", Row(12522, 1, 72700), true},
    };
    std::vector<orders::TFutureEntrustReplaceIn> rows;
    for (const auto& c : cases)
        rows.push_back(c.row);
    // All rows go in one call, so the answers are matched to the cases by index once the sizes
    // agree.
    const auto answer = Replace(rows);
    ASSERT_EQ(answer.size(), std::size(cases));
    for (size_t i = 0; i < answer.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // This is the serial of the old entrust. The serial of its replacement comes in
        // l_entrust_modify_no, which stays 0 on a refusal.
        EXPECT_EQ(answer[i].l_entrust_serial_no, cases[i].row.l_entrust_serial_no);
        EXPECT_EQ(answer[i].ErrCode == 0, cases[i].accepted) << answer[i].ErrMsg.toStdString();
        if (!cases[i].accepted) {
            EXPECT_EQ(answer[i].l_entrust_modify_no, 0);
            continue;
        }
        EXPECT_EQ(answer[i].l_batch_serial_no, 12348) << "the replacement stays in its batch";
        // The replaced entrust itself goes to status 9 with modify status 3. That state is what
        // refuses a second change further down.
        EXPECT_EQ(Scalar(QStringLiteral("select c_entrust_status || c_modify_status from tentrusts where "
                                        "l_entrust_serial_no = ?"),
                         {answer[i].l_entrust_serial_no})
                      .toString(),
                  QStringLiteral("93"));
        EXPECT_EQ(Scalar(QStringLiteral("select c_entrust_status || c_launch_flag || c_close_type || l_entrust_amount || "
                                        "'@' || en_entrust_price from tentrusts where l_entrust_serial_no = ?"),
                         {answer[i].l_entrust_modify_no})
                      .toString(),
                  QStringLiteral("4J%1%2@%3")
                      .arg(cases[i].row.l_entrust_serial_no == 12522 ? "1" : "0")
                      .arg(cases[i].row.l_entrust_amount)
                      .arg(cases[i].row.en_entrust_price));
    }
    // a replaced entrust is under modify: a second change of it is refused
    const auto again = Replace({Row(12342, 3, 3905.4)});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].ErrCode, 0);
    // another operator cannot change hers
    const auto other = Replace({Row(12521, 2, 3950.2, "2", 2)}, 2);
    // Record and caller both say operator 2 here, so the two agree and the refusal is about whose
    // entrust it is.
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0].ErrCode, 0);
}

}  // namespace
