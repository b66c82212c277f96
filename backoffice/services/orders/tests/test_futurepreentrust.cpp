// lina's batches of IF2701 on "svc_fut_preentr": what the service takes and refuses, and how
// the executor's passes on a fixed clock release their orders.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/futurepreentrust.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using testing_support::BackOfficeFixture;

// hhmmss of 10:00:00 plus seconds.
int At(int seconds)
{
    // 36000 is 10:00:00 in seconds since midnight. At(61) gives 36061, so 10 * 10000 + 1 * 100 + 1
    // = 100101, and At(-1) gives 95959, so minutes and hours roll over properly.
    const int t = 36000 + seconds;
    return t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60;
}

// Buy to open IF2701 at 3900 up by 0.2, one lot up by one, six orders one every 2 seconds.
orders::TFUTURE_MULTI_ENTRUST Batch()
{
    // A batch that is accepted as it stands. Tests take a copy and change the few fields they are
    // about.
    orders::TFUTURE_MULTI_ENTRUST e;
    e.l_fund_id = 3;
    e.l_asset_id = 31;
    e.l_basecombi_id = 311;
    e.c_invest_type = QStringLiteral("a");
    e.c_market_no = QStringLiteral("7");
    e.vc_report_code = QStringLiteral("IF2701");
    e.vc_inter_code = QStringLiteral("IF2701ZJ");
    e.vc_stockholder_id = QStringLiteral("F880100003");
    e.vc_report_seat = QStringLiteral("0018");
    e.c_entrust_direction = QStringLiteral("V");
    e.c_price_type = QStringLiteral("2");
    e.l_operator_no = 3;
    e.judgerisk = 1;
    // The flag is copied to the entrusts a pass places. Placed prints it and Closes filters on it,
    // so changing it here changes their results.
    e.c_launch_flag = QStringLiteral("K");
    e.c_price_mode = QStringLiteral("1");
    // Order i is priced at begin + i * step, counted from 0. The sixth, i = 5, is at 3900 + 5 *
    // 0.2 = 3901, which is the end price.
    e.en_begin_price = 3900;
    e.en_step_price = 0.2;
    e.en_end_price = 3901;
    // Amounts climb the same way, 1 + i lots, from 1 to 6.
    e.l_begin_amount = 1;
    e.l_step_amount = 1;
    e.l_end_amount = 6;
    e.l_total_times = 6;
    // Order i falls due 2 * i seconds after acceptance, so the six orders span ten seconds.
    e.l_span_time = 2;
    e.c_action = QStringLiteral("1");
    e.c_trigger_type = QStringLiteral("1");
    e.c_trigger_mode = QStringLiteral("1");
    e.l_trigger_num = 6;
    e.en_trigger_value = 2;
    e.c_entrust_type = QStringLiteral("2");
    e.c_status = QStringLiteral("1");
    e.vc_entrust_serials = QStringLiteral("0");
    e.c_close_type = QStringLiteral("0");
    return e;
}

// A quote condition of the enhanced ticket: buy to open 1 lot of IF2701 at 3875 once the last
// price is at or below 3880 two passes in a row between 10:00:00 and 11:30:00.
orders::TFUTURE_CON_ENTRUST Condition()
{
    // A condition that is accepted as it stands, and the starting point for the quote, time and
    // manual variants in the tests.
    orders::TFUTURE_CON_ENTRUST e;
    e.c_action = QStringLiteral("1");
    e.l_fund_id = 3;
    e.l_asset_id = 31;
    e.l_basecombi_id = 311;
    e.c_invest_type = QStringLiteral("a");
    e.c_market_no = QStringLiteral("7");
    e.vc_report_code = QStringLiteral("IF2701");
    e.vc_inter_code = QStringLiteral("IF2701ZJ");
    e.vc_stockholder_id = QStringLiteral("F880100003");
    e.vc_report_seat = QStringLiteral("0018");
    e.c_entrust_direction = QStringLiteral("V");
    e.c_price_type = QStringLiteral("2");
    e.c_price_mode = QStringLiteral("1");
    e.l_operator_no = 3;
    e.judgerisk = 1;
    e.c_launch_flag = QStringLiteral("K");
    e.en_entrust_price = 3875;
    e.en_begin_price = 3875;
    e.l_entrust_amount = 1;
    e.l_begin_amount = 1;
    e.l_total_times = 1;
    // "1" marks a condition for a single order and "5" a manual one, while Batch uses "2". The
    // passes treat the three differently.
    e.c_entrust_type = QStringLiteral("1");
    // Type "2" watches the last price, and "1", used by other tests, waits for the begin time.
    e.c_trigger_type = QStringLiteral("2");
    // Two passes in a row have to meet the price. Tests that expect a fire must therefore run at
    // least two.
    e.l_trigger_num = 2;
    e.c_trigger_mode = QStringLiteral("2");
    e.en_trigger_value = 3880;
    // Times here are hhmmss numbers, so 100000 is 10:00:00. Passes take the time in the same form.
    e.l_begin_time = 100000;
    e.l_end_time = 113000;
    e.c_status = QStringLiteral("1");
    e.vc_entrust_serials = QStringLiteral("0");
    e.c_close_type = QStringLiteral("0");
    return e;
}

// Tests send a record, then call Pass with a time of their choosing and read the tables, so
// nothing waits on the real clock. The helpers Placed and Status turn entrusts and progress into
// short strings. FuturePlus extends the class for take-profit and stop-loss.
class FuturePreEntrust : public ::testing::Test {
protected:
    // One template serves the batch, the condition and the take-profit records, because all three
    // are packed by the same field functions and answered with the same output record.
    template <class Record>
    orders::TFUTURE_PREENTRUST_OUT Send(const Record& e, qint64 as = 3,
                                        const QString& service = QStringLiteral("svc_fut_preentr"))
    {
        TBiz2Packer request;
        request.BeginPack();
        PackObjectFields(&e, &request, 12);
        PackObjectValues(&e, &request);
        request.EndPack();
        const ServiceRequest r = testing_support::RequestAs(as, service,
                                                            QByteArray(request.GetBuffer(), request.GetLength()));
        const ServiceReply reply = bo_.services().find(r.service)(r);
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker out;
        out.Open(reply.data.constData(), reply.data.size());
        orders::TFUTURE_PREENTRUST_OUT row;
        out.First();
        // The check is repeated as an if because EXPECT does not stop the function, and reading a
        // row from an empty answer must be avoided. The caller then gets a default record.
        EXPECT_FALSE(out.IsEOF());
        if (!out.IsEOF())
            ReadRowToObject(&out, &row);
        return row;
    }
    // Accepted at 10:00:00 of today.
    orders::TFUTURE_PREENTRUST_OUT SendAtTen(const orders::TFUTURE_MULTI_ENTRUST& e)
    {
        const auto row = Send(e);
        EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
        // The acceptance is moved to the fixed clock the passes use. The units differ:
        // l_accept_time is hhmmss, 100000, while l_next_time is in seconds since midnight, 36000.
        // Mixing them would make the first order due at a wrong time.
        bo_.exec(QStringLiteral("update tfuturepreentrustrun set l_accept_time = 100000, l_next_time = 36000 "
                                "where l_serial_no = %1")
                     .arg(row.l_serial_no));
        return row;
    }
    // Runs the executor once for today at the given time and returns how many orders it placed,
    // not how many batches it looked at.
    int Pass(int time) { return RunPreEntrustPass(bo_.office(), servicekit::Today(), time); }
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) { return bo_.office().database().scalar(sql, args); }
    // Her batch's entrusts: direction, amount and price, oldest first.
    QString Placed(int batch)
    {
        // The rows are sorted by serial inside the subquery, since group_concat joins them as they
        // come. With no entrusts the result is NULL, which turns into an empty string.
        return Scalar(QStringLiteral(
                          "select group_concat(c_entrust_direction || l_entrust_amount || '@' || "
                          "printf('%.1f', en_entrust_price) || c_launch_flag, ' ') from (select * from tentrusts where "
                          "l_batch_serial_no = ?1 order by l_entrust_serial_no)"),
                      {batch})
            .toString();
    }
    QString Status(int serial)
    {
        // The string is status/orders placed/running. The join needs a run row, so it works for
        // batches and gives an empty string for conditions, which have none.
        return Scalar(QStringLiteral("select p.c_status || '/' || r.l_use_times || '/' || r.c_running from "
                                     "tfuturepreentrust p join tfuturepreentrustrun r on r.l_serial_no = p.l_serial_no "
                                     "where p.l_serial_no = ?1"),
                      {serial})
            .toString();
    }
    BackOfficeFixture bo_;
};

TEST_F(FuturePreEntrust, TakesABatchOnlyForItsCallerWithTheRightsAndALadderItCanPlace)
{
    // A change is applied to a new copy of Batch, so a refusal can come from that one change
    // alone. The error code tells which check refused.
    struct Case {
        const char* what;
        std::function<void(orders::TFUTURE_MULTI_ENTRUST&)> change;
        qint64 as;
        int errCode;
    };
    // The codes seen here are 1 for another operator's name, 2 for the wrong entrust type, 4 for
    // the combination, 5 for the ladder and 6 for the contract. 0 and 101 orders are both refused
    // with 5.
    const std::vector<Case> cases = {
        {"her batch", [](auto&) {}, 3, 0},
        {"in another operator's name", [](auto& e) { e.l_operator_no = 2; }, 3, 1},
        {"a condition order", [](auto& e) { e.c_entrust_type = QStringLiteral("3"); }, 3, 2},
        {"no orders", [](auto& e) { e.l_total_times = 0; }, 3, 5},
        {"101 orders", [](auto& e) { e.l_total_times = 101; }, 3, 5},
        {"no interval", [](auto& e) { e.l_span_time = 0; }, 3, 5},
        {"a combination of another fund", [](auto& e) { e.l_basecombi_id = 111; }, 3, 4},
        {"a suspended contract", [](auto& e) { e.vc_report_code = QStringLiteral("IF2709"); }, 3, 6},
        {"an ended contract", [](auto& e) { e.vc_report_code = QStringLiteral("IF2703"); }, 3, 6},
    };
    // Done before the loop, as the last case relies on IF2703 having ended.
    bo_.exec(QStringLiteral("update tfuturesinfo set c_status = '3' where vc_inter_code = 'IF2703ZJ'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Batch();
        c.change(e);
        const auto row = Send(e, c.as);
        EXPECT_EQ(row.ErrCode, c.errCode) << row.ErrMsg.toStdString();
        if (c.errCode != 0) {
            EXPECT_FALSE(row.ErrMsg.isEmpty());
            // Serial 0 means no record was made, and the checks of the stored row below do not
            // apply.
            EXPECT_EQ(row.l_serial_no, 0);
            continue;
        }
        EXPECT_GT(row.l_batch_serial_no, 0);
        // "21K1" is type 2, status 1, flag K and price mode 1. Then come the begin price, its
        // step, the begin amount, its step, 6 orders, a trigger value of 2 and the batch serial.
        EXPECT_EQ(Scalar(QStringLiteral("select c_entrust_type || c_status || c_launch_flag || c_price_mode || '|' || "
                                        "printf('%.1f|%.1f', en_begin_price, en_step_price) || '|' || l_begin_amount || "
                                        "'|' || l_step_amount || '|' || l_total_times || '|' || en_trigger_value || '|' || "
                                        "l_batch_serial_no from tfuturepreentrust where l_serial_no = ?1"),
                         {row.l_serial_no})
                      .toString(),
                  QStringLiteral("21K1|3900.0|0.2|1|1|6|2|%1").arg(row.l_batch_serial_no));
    }
    // Without right "2" of the futures desk nothing is kept.
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '1' where l_operator_no = 3 and vc_menu_no = '5805'"));
    // Counted after the loop, which has already stored its accepted batch. What matters is that
    // the number does not change.
    const qint64 before = Scalar(QStringLiteral("select count(*) from tfuturepreentrust")).toLongLong();
    EXPECT_EQ(Send(Batch()).ErrCode, 3);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tfuturepreentrust")).toLongLong(), before);
}

TEST_F(FuturePreEntrust, APassPlacesOrderIAtITimesTheIntervalAfterAcceptance)
{
    // The orders are due at 0, 2, 4, 6, 8 and 10 seconds past ten. The counts below follow from
    // that list.
    const auto batch = SendAtTen(Batch());
    EXPECT_EQ(Pass(At(-1)), 0) << "before its acceptance";
    EXPECT_EQ(Pass(At(0)), 1);
    EXPECT_EQ(Pass(At(1)), 0) << "the second is due at 10:00:02";
    // Status 2 with one order placed and the run still on.
    EXPECT_EQ(Status(batch.l_serial_no), QStringLiteral("2/1/1"));
    // A late pass places every order whose time has come.
    EXPECT_EQ(Pass(At(5)), 2);
    // Orders 1 and 2 went out at second 5, so the three due at 6, 8 and 10 are left for this pass.
    EXPECT_EQ(Pass(At(60)), 3);
    EXPECT_EQ(Pass(At(61)), 0);
    // All six are placed. The status is 3 and the run flag is off, so later passes find nothing to
    // do.
    EXPECT_EQ(Status(batch.l_serial_no), QStringLiteral("3/6/0"));
    EXPECT_EQ(Placed(batch.l_batch_serial_no),
              QStringLiteral("V1@3900.0K V2@3900.2K V3@3900.4K V4@3900.6K V5@3900.8K V6@3901.0K"));
    // The stored list is a comma-separated text. Both it and the serial are wrapped in commas, so
    // that a serial cannot match as part of a longer one, as 12 would inside 123.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tentrusts where l_batch_serial_no = ?1 and "
                                    "instr(',' || (select vc_entrust_serials from tfuturepreentrust where "
                                    "l_serial_no = ?2) || ',', ',' || l_entrust_serial_no || ',') > 0"),
                     {batch.l_batch_serial_no, batch.l_serial_no})
                  .toInt(),
              6)
        << "the batch keeps the serials of its entrusts";
    // A batch of another day does not run.
    EXPECT_EQ(RunPreEntrustPass(bo_.office(), servicekit::Today() + 1, At(0)), 0);
}

TEST_F(FuturePreEntrust, TheLadderStopsAtItsFirstAmountOfZeroOrLess)
{
    // The amounts run 5, 3, 1, -1, -3. The fourth is below zero, so three of the five orders are
    // placed.
    auto e = Batch();
    e.l_begin_amount = 5;
    e.l_step_amount = -2;
    e.l_total_times = 5;
    // With no price step the orders differ in their amounts alone.
    e.en_step_price = 0;
    const auto batch = SendAtTen(e);
    // 100 seconds is past the last due time of 8, so one pass settles the whole ladder.
    EXPECT_EQ(Pass(At(100)), 3);
    EXPECT_EQ(Placed(batch.l_batch_serial_no), QStringLiteral("V5@3900.0K V3@3900.0K V1@3900.0K"));
    // The batch counts as completed, status 3, although 3 orders were placed and 5 were asked for.
    EXPECT_EQ(Status(batch.l_serial_no), QStringLiteral("3/3/0"));
}

TEST_F(FuturePreEntrust, ARefusedOrderPausesTheBatchWithItsReason)
{
    const auto batch = SendAtTen(Batch());
    // One order goes through first, so the pause can be seen to keep the count of what was already
    // placed.
    EXPECT_EQ(Pass(At(0)), 1);
    bo_.exec(QStringLiteral("update tstockinfo set c_stop_flag = '1' where vc_inter_code = 'IF2701ZJ'"));
    // Order 1 is due at second 2 and refused because of the stop flag, so the pass reports none
    // placed.
    EXPECT_EQ(Pass(At(2)), 0);
    // Status 4 is paused, the count stays at 1 and the run is off.
    EXPECT_EQ(Status(batch.l_serial_no), QStringLiteral("4/1/0"));
    EXPECT_EQ(
        Scalar(QStringLiteral("select vc_error_msg from tfuturepreentrustrun where l_serial_no = ?1"), {batch.l_serial_no})
            .toString(),
        QStringLiteral("该合约已停牌"));
    // Lifting the stop does not wake the batch. By second 60 the other orders are all overdue, so
    // a 0 from this pass means that it is still paused.
    bo_.exec(QStringLiteral("update tstockinfo set c_stop_flag = '0' where vc_inter_code = 'IF2701ZJ'"));
    EXPECT_EQ(Pass(At(60)), 0) << "a paused batch stays paused";
}

TEST_F(FuturePreEntrust, ModeTwoPricesEveryOrderAtTheLastPrice)
{
    // Set apart from the 3900 the ladder begins at, so the prices show which source was used.
    bo_.exec(QStringLiteral("update tstockinfo set en_last_price = 3950 where vc_inter_code = 'IF2701ZJ'"));
    auto last = Batch();
    last.c_price_mode = QStringLiteral("2");
    // Two orders, due at seconds 0 and 2, are both covered by the single pass at second 2.
    last.l_total_times = 2;
    last.l_step_amount = 0;
    const auto batch = SendAtTen(last);
    EXPECT_EQ(Pass(At(2)), 2);
    // Neither the begin price nor the 0.2 step shows up: both orders take 3950.
    EXPECT_EQ(Placed(batch.l_batch_serial_no), QStringLiteral("V1@3950.0K V1@3950.0K"));
}

// ---- the enhanced ticket's condition pre-entrusts ------------------------------------------

TEST_F(FuturePreEntrust, TakesAConditionForItsCallerWithRightOneAndAWindowThatIsNotReversed)
{
    // kept is the stored row as the select below prints it. It is left empty for refused cases,
    // which end before the comparison.
    struct Case {
        const char* what;
        std::function<void(orders::TFUTURE_CON_ENTRUST&)> change;
        int errCode;
        const char* kept;  // type, status, trigger type, count, mode, value, begin, end
    };
    const std::vector<Case> cases = {
        {"a quote condition", [](auto&) {}, 0, "11|2|2|2|3880|100000|113000"},
        {"a time condition",
         [](auto& e) {
             // The count of 5 and the value of 7 have no meaning for a time condition. They are
             // stored as 1 and 0, and the trigger mode "2" from Condition is stored as "1".
             e.c_trigger_type = QStringLiteral("1");
             e.l_trigger_num = 5;
             e.en_trigger_value = 7;
             e.l_begin_time = 103000;
             e.l_end_time = 150000;
         },
         0, "11|1|1|1|0|103000|150000"},
        {"a manual one", [](auto& e) { e.c_entrust_type = QStringLiteral("5"); }, 0, "51||0||0|0|0"},
        {"in another operator's name", [](auto& e) { e.l_operator_no = 2; }, 1, ""},
        {"an end before its start", [](auto& e) { e.l_end_time = 95959; }, 5, ""},
        {"no count", [](auto& e) { e.l_trigger_num = 0; }, 5, ""},
        {"no trigger price", [](auto& e) { e.en_trigger_value = 0; }, 5, ""},
        {"an unknown quote", [](auto& e) { e.c_trigger_type = QStringLiteral("7"); }, 5, ""},
        {"no amount", [](auto& e) { e.l_entrust_amount = 0; }, 5, ""},
        {"a combination of another fund", [](auto& e) { e.l_basecombi_id = 111; }, 4, ""},
        {"a suspended contract", [](auto& e) { e.vc_report_code = QStringLiteral("IF2709"); }, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from an accepted condition each time, so one change decides the case.
        auto e = Condition();
        c.change(e);
        const auto row = Send(e);
        EXPECT_EQ(row.ErrCode, c.errCode) << row.ErrMsg.toStdString();
        if (c.errCode != 0) {
            EXPECT_EQ(row.l_serial_no, 0);
            continue;
        }
        // Type and status are printed together, so "11" is a single condition in status 1 and "51"
        // a manual one. For the manual one the trigger fields and the window are stored empty or
        // 0.
        EXPECT_EQ(Scalar(QStringLiteral("select c_entrust_type || c_status || '|' || c_trigger_type || '|' || l_trigger_num "
                                        "|| '|' || c_trigger_mode || '|' || en_trigger_value || '|' || l_begin_time || "
                                        "'|' || l_end_time from tfuturepreentrust where l_serial_no = ?1"),
                         {row.l_serial_no})
                      .toString(),
                  QString::fromLatin1(c.kept));
        // A condition keeps its progress in its own row, while a batch also has a row in
        // tfuturepreentrustrun.
        EXPECT_EQ(
            Scalar(QStringLiteral("select count(*) from tfuturepreentrustrun where l_serial_no = ?1"), {row.l_serial_no})
                .toInt(),
            0)
            << "no batch run";
    }
    // Without right "1" of the futures desk nothing is kept.
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '2' where l_operator_no = 3 and vc_menu_no = '5805'"));
    // A condition needs right "1" and a batch right "2". She holds just "2" here, so the condition
    // is refused with code 3.
    EXPECT_EQ(Send(Condition()).ErrCode, 3);
}

// The passes on a fixed clock: the last price moves by the stock row the fixture's quote falls back to.
TEST_F(FuturePreEntrust, AQuoteConditionFiresAfterItsCountOfPassesInARowInsideItsWindow)
{
    const auto row = Send(Condition());
    ASSERT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
    // Changes the price the next pass will see. It has to be called before that pass to have an
    // effect.
    const auto last = [&](double price) {
        bo_.exec(QStringLiteral("update tstockinfo set en_last_price = %1 where vc_inter_code = 'IF2701ZJ'").arg(price));
    };
    // Reads status/passes in a row that met the price.
    const auto state = [&] {
        return Scalar(QStringLiteral("select c_status || '/' || l_num from tfuturepreentrust where l_serial_no = ?1"),
                      {row.l_serial_no})
            .toString();
    };
    // The price already meets 3880, so a count of 0 after the first pass is due to the window,
    // which has not opened at 95959.
    last(3879);
    EXPECT_EQ(Pass(95959), 0) << "before its window";
    EXPECT_EQ(state(), QStringLiteral("1/0"));
    EXPECT_EQ(Pass(100000), 0);
    // The begin time itself belongs to the window, as this pass at 100000 was counted.
    EXPECT_EQ(state(), QStringLiteral("1/1"));
    last(3881);
    EXPECT_EQ(Pass(100001), 0) << "a pass that misses";
    EXPECT_EQ(state(), QStringLiteral("1/0")) << "starts the count again";
    // Exactly the trigger price, which counts as met because the comparison is at or below.
    last(3880);
    EXPECT_EQ(Pass(100002), 0);
    EXPECT_EQ(Pass(100003), 1) << "twice in a row at or below 3880";
    // The condition goes to status 2 on the second hit, and this stops the next pass from ordering
    // again at a price that still fits.
    EXPECT_EQ(state(), QStringLiteral("2/2"));
    // The order goes out at the 3875 of the record and not at the 3880 that triggered it.
    EXPECT_EQ(Placed(row.l_batch_serial_no), QStringLiteral("V1@3875.0K"));
    EXPECT_EQ(Pass(100004), 0) << "done";
}

// Price mode "2" (the full desk) and "4" (the compact desk) both fire at market; "9" is refused.
TEST_F(FuturePreEntrust, BothDesksMarketPriceCodesFireAtMarket)
{
    // All three modes run against one database. A condition that has fired is done, so it does not
    // add to the count of the next round.
    const struct {
        const char* mode;
        int err;
    } cases[] = {{"2", 0}, {"4", 0}, {"9", 5}};
    for (const auto& c : cases) {
        auto e = Condition();
        e.c_price_mode = QLatin1String(c.mode);
        e.c_price_type = QStringLiteral("1");
        // Mode "1" is the opposite direction to "2". With a value of 1 the price of 3879 meets it
        // on every pass.
        e.c_trigger_mode = QStringLiteral("1");
        e.en_trigger_value = 1;
        const auto row = Send(e);
        ASSERT_EQ(row.ErrCode, c.err) << c.mode << " " << row.ErrMsg.toStdString();
        if (c.err != 0)
            continue;
        bo_.exec(QStringLiteral("update tstockinfo set en_last_price = 3879 where vc_inter_code = 'IF2701ZJ'"));
        // The first of the two hits that l_trigger_num asks for. It places nothing, and the second
        // pass fires.
        Pass(100000);
        EXPECT_EQ(Pass(100001), 1) << c.mode;
        // A market order is stored with price type 1 and price 0.0, so the 3875 of the record is
        // not carried over.
        EXPECT_EQ(Scalar(QStringLiteral("select c_price_type || '@' || printf('%.1f', en_entrust_price) from tentrusts "
                                        "where l_batch_serial_no = ?1"),
                         {row.l_batch_serial_no})
                      .toString(),
                  QStringLiteral("1@0.0"))
            << c.mode;
    }
}

TEST_F(FuturePreEntrust, ATimeConditionFiresAtItsTimeAWindowMissedClosesAndAManualOneWaits)
{
    // Three records wait side by side: one fires by time, one runs out and one is manual. The same
    // passes act on all of them.
    auto time = Condition();
    time.c_trigger_type = QStringLiteral("1");
    time.l_begin_time = 103000;
    time.l_end_time = 150000;
    const auto at = Send(time);
    auto missed = Condition();
    // The window of 10:00:00 to 10:05:00 is over before the first pass at 10:29:59, so this
    // condition gets no chance to be met.
    missed.l_end_time = 100500;
    const auto late = Send(missed);
    auto manual = Condition();
    manual.c_entrust_type = QStringLiteral("5");
    const auto waits = Send(manual);
    // The sum is 0 when all three were accepted, as the error codes in these tests are not
    // negative.
    ASSERT_EQ(at.ErrCode + late.ErrCode + waits.ErrCode, 0);
    // 3950 does not meet "at or below 3880". The time condition fires all the same, as it does not
    // look at the price.
    bo_.exec(QStringLiteral("update tstockinfo set en_last_price = 3950 where vc_inter_code = 'IF2701ZJ'"));
    EXPECT_EQ(Pass(102959), 0);
    // One second earlier nothing fired, so the begin time is again included.
    EXPECT_EQ(Pass(103000), 1) << "the time condition";
    EXPECT_EQ(Placed(at.l_batch_serial_no), QStringLiteral("V1@3875.0K"));
    const auto status = [&](int serial) {
        return Scalar(QStringLiteral("select c_status from tfuturepreentrust where l_serial_no = ?1"), {serial}).toString();
    };
    EXPECT_EQ(status(at.l_serial_no), QStringLiteral("2")) << "triggered";
    // Closed with status 3 and no entrust, where a condition that fired has status 2.
    EXPECT_EQ(status(late.l_serial_no), QStringLiteral("3")) << "its window ended unmet";
    EXPECT_TRUE(Placed(late.l_batch_serial_no).isEmpty());
    EXPECT_EQ(status(waits.l_serial_no), QStringLiteral("1")) << "a manual one waits for its operator";
    EXPECT_EQ(RunPreEntrustPass(bo_.office(), servicekit::Today() + 1, 103000), 0) << "another day's";
}

// ---- pause, activate, cancel and launch of the monitor -------------------------------------

// The monitor's action record: only the fields it sets.
orders::TFUTURE_CON_ENTRUST Action(const char* action, int serial, int batch = 0, const char* serials = "")
{
    // The codes are "4" to pause, "5" to activate, "6" to cancel and "7" to launch. The date is
    // needed along with the serial, and a batch serial of 0 addresses a single record.
    orders::TFUTURE_CON_ENTRUST e;
    e.c_action = QLatin1String(action);
    e.l_date = servicekit::Today();
    e.l_serial_no = serial;
    e.l_batch_serial_no = batch;
    e.vc_entrust_serials = QLatin1String(serials);
    return e;
}

TEST_F(FuturePreEntrust, ActionsChangeOnlyTheCallersPreEntrustsInTheStatusesTheyTake)
{
    const auto status = [&](int serial) {
        return Scalar(QStringLiteral("select c_status from tfuturepreentrust where l_serial_no = ?1"), {serial}).toString();
    };
    // In order, each on what the earlier ones left (the seed of lina's monitor).
    const struct {
        const char* what;
        orders::TFUTURE_CON_ENTRUST record;
        qint64 as;
        bool accepted;
        int serial;
        const char* after;
    } cases[] = {
        {"zhangwei pauses lina's waiting condition", Action("4", 42), 2, false, 42, "1"},
        {"lina pauses it", Action("4", 42), 3, true, 42, "4"},
        {"a paused one is not paused again", Action("4", 42), 3, false, 42, "4"},
        {"activated", Action("5", 42), 3, true, 42, "1"},
        {"a completed one is not activated", Action("5", 43), 3, false, 43, "3"},
        {"a fired single whose entrust still works is not activated", Action("5", 48), 3, false, 48, "2"},
        {"a completed one is not cancelled", Action("6", 43), 3, false, 43, "3"},
        {"the fired single is cancelled", Action("6", 48), 3, true, 48, "5"},
        {"only a manual one is launched by hand", Action("7", 42, 0, "1"), 3, false, 42, "1"},
        {"the manual one launched", Action("7", 47, 0, "12399"), 3, true, 47, "2"},
        {"the manual one once more", Action("7", 47, 0, "12400"), 3, false, 47, "2"},
        {"a batch pauses as a whole: its running and waiting rows", Action("4", 44, 12340), 3, true, 46, "4"},
        {"the paused batch resumes", Action("5", 50, 12350), 3, true, 50, "1"},
    };
    for (const auto& c : cases) {
        // Acts as c.as but names no operator in the record, so the caller of the request decides
        // whose pre-entrust may be changed.
        const auto row = Send(c.record, c.as);
        EXPECT_EQ(row.ErrCode == 0, c.accepted) << c.what << ": " << row.ErrMsg.toStdString();
        // The serial is returned on a refusal as well, unlike for a new pre-entrust, which answers
        // 0 when refused.
        EXPECT_EQ(row.l_serial_no, c.record.l_serial_no) << c.what;
        // c.serial can differ from the record's own serial. Pausing batch 12340 through row 44 is
        // checked on row 46.
        EXPECT_EQ(status(c.serial), QLatin1String(c.after)) << c.what;
    }
    // Pausing the batch skipped 44, already completed, and reached 45 as well as 46.
    EXPECT_EQ(status(44), QStringLiteral("3")) << "the batch's completed row stays";
    EXPECT_EQ(status(45), QStringLiteral("4"));
    // The first launch stored 12399. The second one with 12400 was refused and did not overwrite
    // it.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_entrust_serials from tfuturepreentrust where l_serial_no = 47")).toString(),
              QStringLiteral("12399"));
    // Activating the batch also switched its run back on, without which the status alone would not
    // place orders.
    EXPECT_EQ(Scalar(QStringLiteral("select c_running from tfuturepreentrustrun where l_serial_no = 50")).toString(),
              QStringLiteral("1"));
    // Without a right of the futures desk she acts on nothing, not even her own.
    bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 3 and vc_menu_no = '5805'"));
    // 42 was left waiting by the steps above, so the pause would be valid if she still had her
    // right.
    EXPECT_NE(Send(Action("4", 42), 3).ErrCode, 0);
    EXPECT_EQ(status(42), QStringLiteral("1"));
}

TEST_F(FuturePreEntrust, APausedBatchPlacesNothingAndGoesOnFromItsNextOrderWhenActivated)
{
    const auto row = SendAtTen(Batch());
    EXPECT_EQ(Pass(At(2)), 2) << "orders 0 and 1";
    ASSERT_EQ(Send(Action("4", row.l_serial_no, row.l_batch_serial_no)).ErrCode, 0);
    // Paused after two orders: the count is kept and the run is off.
    EXPECT_EQ(Status(row.l_serial_no), QStringLiteral("4/2/0"));
    // At second 20 all four remaining orders are overdue, and still none goes out.
    EXPECT_EQ(Pass(At(20)), 0) << "the executor passes over a paused batch";
    ASSERT_EQ(Send(Action("5", row.l_serial_no, row.l_batch_serial_no)).ErrCode, 0);
    // Activation sets the next order by the real clock and not by the fixed ten o'clock, which is
    // why the pass below uses NowTime.
    EXPECT_EQ(Status(row.l_serial_no), QStringLiteral("2/2/1")) << "running again, two placed";
    // Its next order is due at once; not the ones it missed while paused.
    EXPECT_EQ(Pass(servicekit::NowTime()), 1);
    // The third order continues the ladder with 3 lots at 3900.4, so the pause skipped no step and
    // repeated none.
    EXPECT_EQ(Placed(row.l_batch_serial_no), QStringLiteral("V1@3900.0K V2@3900.2K V3@3900.4K"));
}

TEST_F(FuturePreEntrust, ACancelKeepsTheCauseOfAFailedWithdrawForTheMonitor)
{
    // A cancel record can carry the error of a withdraw that failed before it. Both fields are
    // filled in by the caller.
    auto cancel = Action("6", 42);
    cancel.l_error_code = 7;
    cancel.vc_error_msg = QStringLiteral("撤单失败");
    ASSERT_EQ(Send(cancel).ErrCode, 0);
    // Code and text are joined without a separator, hence "7" directly before the message.
    EXPECT_EQ(Scalar(QStringLiteral("select l_error_code || vc_error_msg from tfuturepreentrusterror where "
                                    "l_serial_no = 42"))
                  .toString(),
              QStringLiteral("7撤单失败"));
}

// ---- take-profit and stop-loss ----------------------------------------------------------------

// Her long of 1 lot opened at 3875 by a time condition fired at 10:30:00; its entrust serial.
class FuturePlus : public FuturePreEntrust {
protected:
    // Goes through the real path of a time condition, so the entrust belongs to operator 3 and has
    // the price 3875 that the stops are measured from. Returns 0 if nothing was placed, as toInt
    // does for a missing value.
    int Open()
    {
        auto time = Condition();
        time.c_trigger_type = QStringLiteral("1");
        time.l_begin_time = 103000;
        time.l_end_time = 150000;
        const auto row = Send(time);
        EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
        EXPECT_EQ(Pass(103000), 1);
        return Scalar(QStringLiteral("select l_entrust_serial_no from tentrusts where l_batch_serial_no = ?1"),
                      {row.l_batch_serial_no})
            .toInt();
    }
    // A stop 10 below her entry, closed at the last price less 2 ticks; with a take-profit 20 above.
    static orders::TFUTURE_PREDEEP_ENTRUST Plus(int entrust)
    {
        // The two halves are independent: the fields up to c_profit_price_mode describe the
        // take-profit, and those from c_stop_order on describe the stop.
        orders::TFUTURE_PREDEEP_ENTRUST e;
        e.c_action = QStringLiteral("1");
        e.l_fund_id = 3;
        e.l_entrust_serial_no = entrust;
        e.c_float_price_type = QStringLiteral("2");
        e.c_stop_profit = QStringLiteral("1");
        // Measured from the entry price: 3875 + 20 = 3895 is where the profit is taken, after two
        // passes in a row.
        e.en_profit_offset_price = 20;
        e.c_trigger_type = QStringLiteral("2");
        e.l_trigger_num = 2;
        e.c_profit_price_mode = QStringLiteral("2");
        e.c_stop_order = QStringLiteral("1");
        // On the other side 3875 - 10 = 3865 is the stop, and a count of 1 makes the first pass at
        // or below it close the position.
        e.en_order_offset_price = 10;
        e.c_trigger_type2 = QStringLiteral("2");
        e.l_trigger_num2 = 1;
        e.c_order_price_mode = QStringLiteral("2");
        // Taken off the last price when the stop closes, two ticks of 0.2. The take-profit has no
        // such offset set.
        e.en_offset_price_order = 0.4;
        return e;
    }
    orders::TFUTURE_PREENTRUST_OUT SendPlus(const orders::TFUTURE_PREDEEP_ENTRUST& e, qint64 as = 3)
    {
        // Another service, but the answer has the same record, so Send is reused with just the
        // name changed.
        return Send(e, as, QStringLiteral("svc_fut_pluscof"));
    }
    // Her entrust filled, as the matcher would fill it.
    void Fill(int entrust)
    {
        // Nothing is watched while the deal amount is 0, so this has to come before the pass that
        // is meant to start the watch.
        bo_.exec(QStringLiteral("update tentrusts set l_deal_amount = 1 where l_entrust_serial_no = %1").arg(entrust));
    }
    void Last(double price)
    {
        bo_.exec(QStringLiteral("update tstockinfo set en_last_price = %1 where vc_inter_code = 'IF2701ZJ'").arg(price));
    }
    QString State(int serial)
    {
        // The string is status/entry price/take-profit count/stop count. Status 1 waits for a
        // fill, 2 is watched and 3 has closed.
        return Scalar(QStringLiteral("select c_status || '/' || printf('%.1f', en_entry_price) || '/' || l_num || '/' || "
                                     "l_num2 from tfuturepredeepentrust where l_serial_no = ?1"),
                      {serial})
            .toString();
    }
    QString Closes(int operatorNo = 3)
    {
        return Scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || '@' || "
                                     "printf('%.1f', en_entrust_price) || c_close_type, ' ') from tentrusts where "
                                     "l_operator_no = ?1 and c_entrust_direction in ('W', 'Y') and c_launch_flag = 'K'"),
                      {operatorNo})
            .toString();
    }
};

TEST_F(FuturePlus, TakesAnInstructionOnlyForTheCallersOwnOpeningEntrust)
{
    const int entrust = Open();
    ASSERT_GT(entrust, 0);
    // The cases run in order on one entrust. The refused ones leave nothing behind, "hers" is then
    // accepted, and the repeat is refused with 5 because an instruction now exists.
    const struct {
        const char* what;
        std::function<void(orders::TFUTURE_PREDEEP_ENTRUST&)> change;
        qint64 as;
        int errCode;
    } cases[] = {
        {"another operator's entrust", [](auto&) {}, 2, 3},
        {"no such entrust", [](auto& e) { e.l_entrust_serial_no = 1; }, 3, 3},
        {"neither condition", [](auto& e) { e.c_stop_profit = e.c_stop_order = QStringLiteral("0"); }, 3, 4},
        {"a stop without a count", [](auto& e) { e.l_trigger_num2 = 0; }, 3, 4},
        {"an unknown price mode", [](auto& e) { e.c_order_price_mode = QStringLiteral("9"); }, 3, 4},
        {"hers", [](auto&) {}, 3, 0},
        {"hers again", [](auto&) {}, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Plus(entrust);
        c.change(e);
        const auto row = SendPlus(e, c.as);
        EXPECT_EQ(row.ErrCode, c.errCode) << row.ErrMsg.toStdString();
    }
    // Without right "1" of the futures desk nothing is taken, whoever's the entrust.
    bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '2' where l_operator_no = 3 and vc_menu_no = '5805'"));
    // The entrust already has an instruction, yet the answer is 2 and not 5, so the right is
    // checked before the entrust.
    const auto refused = SendPlus(Plus(entrust));
    EXPECT_EQ(refused.ErrCode, 2) << refused.ErrMsg.toStdString();
    EXPECT_EQ(refused.ErrMsg, QStringLiteral("操作员[3]没有止盈止损的权限"));
    // One row, from the single accepted case. The refusals before and after it stored nothing.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tfuturepredeepentrust where l_entrust_serial_no = ?1"), {entrust})
                  .toInt(),
              1);
}

TEST_F(FuturePlus, AStopIsWatchedOnlyAfterItsFillAndClosesTheLong)
{
    const int entrust = Open();
    bo_.exec(QStringLiteral("update tentrusts set l_deal_amount = 0 where l_entrust_serial_no = %1").arg(entrust));
    const auto row = SendPlus(Plus(entrust));
    ASSERT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
    // 3860 is already below the stop of 3865, so nothing but the missing deal keeps the stop from
    // closing.
    Last(3860);
    Pass(103001);
    EXPECT_EQ(State(row.l_serial_no), QStringLiteral("1/0.0/0/0")) << "no deal, nothing watched";
    EXPECT_TRUE(Closes().isEmpty());
    bo_.exec(QStringLiteral("update tentrusts set l_deal_amount = 1 where l_entrust_serial_no = %1").arg(entrust));
    // Above the stop of 3865 and below the profit at 3895, so this pass starts the watch without a
    // hit on either side.
    Last(3870);
    Pass(103002);
    EXPECT_EQ(State(row.l_serial_no), QStringLiteral("2/3875.0/0/0")) << "watched from the entrust's price";
    // Just under 3865. The stop needs one hit, so a single pass closes the long.
    Last(3864.8);
    EXPECT_EQ(Pass(103003), 1);
    EXPECT_EQ(State(row.l_serial_no), QStringLiteral("3/3875.0/0/1"));
    // 3864.8 - 0.4 = 3864.4, followed by the close type 0.
    EXPECT_EQ(Closes(), QStringLiteral("W1@3864.40")) << "the last price less 0.4, close type 0";
}

TEST_F(FuturePlus, ATakeProfitCountsPassesInARowAndAFloatingStopFollowsTheBest)
{
    const int first = Open();
    Fill(first);
    const auto profit = SendPlus(Plus(first));
    ASSERT_EQ(profit.ErrCode, 0);
    // Between 3865 and 3895, so the first pass sets the entry price and both counts stay at 0.
    Last(3880);
    Pass(103001);  // watched
    Last(3895);
    Pass(103002);
    // 3895 is exactly 3875 + 20 and counts as reached. One hit of the two needed is noted.
    EXPECT_EQ(State(profit.l_serial_no), QStringLiteral("2/3875.0/1/0"));
    Last(3894);
    Pass(103003);
    EXPECT_EQ(State(profit.l_serial_no), QStringLiteral("2/3875.0/0/0")) << "a pass that misses";
    // The count starts over after the miss at 3894, so it takes two more passes at 3896 to close.
    Last(3896);
    Pass(103004);
    EXPECT_EQ(Pass(103005), 1) << "twice in a row at or above 3895";
    // The close is at the last price itself, without the 0.4 that belongs to the stop.
    EXPECT_EQ(Closes(), QStringLiteral("W1@3896.00"));

    // A floating stop of 5 behind the best price since the fill.
    bo_.exec(QStringLiteral("delete from tentrusts where c_entrust_direction = 'W'"));
    // A second long with an instruction of its own. The first instruction is done and does not
    // react to the prices that follow.
    const int second = Open();
    Fill(second);
    auto floating = Plus(second);
    floating.c_stop_profit = QStringLiteral("0");
    // Puts the fixed stop at 3875 - 100 = 3775, far below the prices used here, so that a close
    // can come from the floating stop alone.
    floating.en_order_offset_price = 100;
    floating.en_float_value = 5;
    floating.en_offset_price_order = 0;
    const auto stop = SendPlus(floating);
    ASSERT_EQ(stop.ErrCode, 0) << stop.ErrMsg.toStdString();
    // The comma makes both calls the loop body, the price first and then the pass that sees it.
    // The best price becomes 3890, and the stop follows it up to 3890 - 5 = 3885.
    for (double price : {3880.0, 3890.0, 3886.0})
        Last(price), Pass(103010 + int(price) % 10);
    EXPECT_TRUE(Closes().isEmpty()) << "3886 is above 3890 less 5";
    // Equal to the floating stop, which is enough to close. With the order offset at 0 the close
    // is priced at 3885 too.
    Last(3885);
    Pass(103020);
    EXPECT_EQ(Closes(), QStringLiteral("W1@3885.00"));
}

}  // namespace
