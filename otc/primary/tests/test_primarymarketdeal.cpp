// The deal of a primary-market distribution line against the demo back office: the remainder
// control with pending reviews, a review filed by one operator and passed by another through a
// failed and a repeated service call, and the trace-back that voids the reviews only when the
// service takes the deals back.

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "otc/primary/primarymarketdeal.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QDate>

#include <cstdlib>

#include <gtest/gtest.h>

// The workstation the deal records name; the shared host leaves these two out.
TARN_EXPORT void GetComputerName(char16_t* value, int size)
{
    ToExportText(QStringLiteral("DESK-11"), value, size);
}
TARN_EXPORT void GetVolInfo(char16_t* value, int size)
{
    ToExportText(QStringLiteral("C:11AA-22BB"), value, size);
}

using namespace otc;
using testing_support::RefuseBoxesDuring;

namespace {

// The instruction number of the line that SetUp inserts. The cases filter deals and stock rows by
// it, so their counts and single-value queries see this line and not the other instructions on the
// desk.
constexpr int kNo = 960001;

// Fixture with one open distribution line of 100 pieces and nothing dealt on it. Cases change
// operators through As, drive PrimaryMarketDeal or the service itself, and then read the result
// back from the tables with SQL rather than trusting the object that wrote it.
class PrimaryDeal : public EngineDesk {
protected:
    void SetUp() override
    {
        // Has to come first: the inserts below go through bo_, which this class inherits and does
        // not set up itself.
        EngineDesk::SetUp();
        // Business day as a yyyyMMdd integer, so 5 March 2026 becomes 20260305. It goes into the
        // date columns of the inserted rows and into each Load, so the two sides cannot disagree
        // about the day.
        today_ = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
        // A distribution buy of 26国开01 in 恒远安心债券's credit combination: 100 pieces at 100.5,
        // fee 10 kept off the payment, issued by the administrator.
        bo_.exec(QStringLiteral(
                     "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
                     "c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, "
                     "l_end_date, l_date, l_operator_no, c_dispense_status, c_deal_execute_status, "
                     "c_entrust_execute_status, l_trade_rival_no) values (%1, 1, 3, 311, '1', '1', 'D', 1, %2, %2, %2, 1, "
                     "'2', '1', '1', 21)")
                     .arg(kNo)
                     .arg(today_));
        // The balance is amount times price, 100 * 100.5 = 10050. The cases below keep to that
        // price when they change an amount, for example 60 with 6030 and 40 with 4020.
        bo_.exec(QStringLiteral(
                     "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                     "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, "
                     "en_balance, c_deal_execute_status, c_entrust_execute_status, l_date, l_end_date, c_invest_type, "
                     "c_first_settle_type, l_first_settle_date, en_fee_stock, l_stock_serial_no, l_trade_rival_no) values "
                     "(%1, 1, 3, 311, 31, '260201IB', '5', 'K', 100, 100.5, 10050, '1', '1', %2, %2, '1', '3', %2, 10, 1, "
                     "21)")
                     .arg(kNo)
                     .arg(today_));
        // The value contains the line's business class D, and that is what makes a loaded deal
        // need a review. Without it Confirm would have no reason to file one in the cases that
        // expect 0.
        SetSysParam(60037, QStringLiteral("AD"));
        As(QStringLiteral("1"));
    }
    // Changes the acting operator and then reloads the listed tables into the memory store. Cases
    // call it midway to alternate between the operator who files a review and the one who decides
    // it.
    void As(const QString& Operator)
    {
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,tentrustdirection,tstockinfo,tstocktype,tunitstock,"
                                       "tentruststockholder,totcdeskconfig,ttraderival"));
    }
    // Loads in mode "1", from the instruction line, with 0 as the review number. Mode "2", used
    // further down, is the opposite: the line keys are 0 and the review number finds the record.
    bool LoadLine(PrimaryMarketDeal& Deal) { return Deal.Load(QStringLiteral("1"), today_, kNo, 1, 1, 0); }
    // Reads the review's status straight from its table. The values these cases meet are '1'
    // waiting, '2' passed, '3' refused, '4' voided by a trace-back and '5' left open by a failed
    // pass.
    QString Status(int ConfirmNo)
    {
        return Scalar(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = %1").arg(ConfirmNo));
    }
    int today_ = 0;
};

TEST_F(PrimaryDeal, TheLineProposesItsRemainderAndTheRemainderControlCountsPendingReviews)
{
    PrimaryMarketDeal deal;
    ASSERT_TRUE(LoadLine(deal));
    EXPECT_DOUBLE_EQ(deal.Values.en_amount, 100);
    EXPECT_DOUBLE_EQ(deal.Values.en_balance, 10050);
    EXPECT_EQ(deal.Values.c_fee_deal_type, QStringLiteral("1"));
    // 10 / 10000 = 0.001. The divisor is not the balance of 10050, which would give about 0.000995
    // and miss the tolerance.
    EXPECT_NEAR(deal.Values.en_fee_ratio, 10.0 / (100 * 100), 1e-12);
    EXPECT_TRUE(deal.NeedCheck) << "60037 names class D";
    // A pending review of 50 pieces stands against the remainder of 100.
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, "
                            "l_index_daily_modify, c_busin_class, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, "
                            "c_entrust_direction, en_amount, en_balance, c_check_status, l_input_operator) values (%1, "
                            "9601, %2, 1, 'D', 3, 311, '1', '260201IB', 'K', 50, 5025, '1', 1)")
                 .arg(today_)
                 .arg(kNo));
    // 60 pieces fit the remainder of 100 alone, but with the 50 waiting they make 110. The review
    // row was inserted after Load, so that sum can only come out if CheckDeal looks up pending
    // reviews when it runs.
    deal.Values.en_amount = 60;
    deal.Values.en_balance = 6030;
    // One over-limit deal under three settings of parameter 10501: "3" refuses outright with -1,
    // "2" asks and returns -2 when the answer is no, and "1" lets the deal through with 0.
    const struct {
        const char* control;
        int answer;  // the yes/no box: 1 yes, 0 no, -1 none expected
        int result;
    } cases[] = {{"3", -1, -1}, {"2", 0, -2}, {"1", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        SetSysParam(10501, QString::fromLatin1(c.control));
        QStringList seen;
        int result = 0;
        // The helper answers no to boxes and hands back their texts, so it wraps only the row that
        // expects a question.
        if (c.answer == 0)
            seen = RefuseBoxesDuring([&] { result = deal.CheckDeal(); });
        else
            result = deal.CheckDeal();
        EXPECT_EQ(result, c.result) << deal.LastError.toStdString();
        // Both refusals, the outright one and the declined question, leave the same text in
        // LastError.
        if (c.result != 0) {
            EXPECT_EQ(deal.LastError, QStringLiteral("成交数量+待复核数量【110】不得大于指令剩余数量【100】"));
        }
        if (c.answer == 0) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen.front().contains(QStringLiteral("，是否继续？")));
        }
    }
}

TEST_F(PrimaryDeal, AReviewPassedByAnotherOperatorIsBookedOnceTheServiceTakesIt)
{
    // Setting "1" lets amounts past the remainder control, as the case above shows, so neither a
    // refusal nor a question from it can disturb the results of Confirm here.
    SetSysParam(10501, QStringLiteral("1"));
    // The administrator files 60 pieces for review.
    PrimaryMarketDeal maker;
    ASSERT_TRUE(LoadLine(maker));
    // Load has filled Values with the whole remainder, so the smaller deal must be written in
    // afterwards.
    maker.Values.en_amount = 60;
    maker.Values.en_balance = 6030;
    maker.Values.vc_rivaltrader_name = QStringLiteral("孙丽");
    maker.Values.l_rivalaccount_no = QStringLiteral("2101");
    // Confirm returns 0 when it only files the deal for review, 1 when the deal is booked and 3
    // when the service call fails.
    EXPECT_EQ(maker.Confirm(), 0) << maker.LastError.toStdString();
    // Confirm writes the new review's number back into Values. Everything after this finds the
    // record by that number, hence the assertion that it is above zero.
    const int confirmNo = maker.Values.l_confirm_no;
    ASSERT_GT(confirmNo, 0);
    EXPECT_EQ(Status(confirmNo), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_rivaltrader_name || '|' || l_rivalaccount_no || '|' || l_input_operator "
                                    "from tcheckoutconfirm where l_confirm_no = %1")
                         .arg(confirmNo)),
              QStringLiteral("孙丽|2101|1"));

    // chenjie passes it; the first call fails and leaves the record open as '5'.
    As(QStringLiteral("5"));
    // The override stays in force until clearServiceOverrides, so it has to be lifted before the
    // repeated pass.
    bo_.office().failService(QStringLiteral("svc_OutBusiDeal"), 7, QStringLiteral("成交服务暂停"));
    PrimaryMarketDeal review;
    ASSERT_TRUE(review.Load(QStringLiteral("2"), today_, 0, 0, 0, confirmNo));
    // The figures come from the review, 60, and not from the line's open 100.
    EXPECT_DOUBLE_EQ(review.Values.en_amount, 60);
    int result = 0;
    // A failed call is reported in a box as well as in the result, so Confirm runs inside the
    // helper, which also captures the service's message for the check below.
    const QStringList boxes = RefuseBoxesDuring([&] { result = review.Confirm(); });
    EXPECT_EQ(result, 3);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("成交服务暂停"))) << boxes.front().toStdString();
    EXPECT_EQ(Status(confirmNo), QStringLiteral("5"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from toutconfirm where l_daily_instruction_no = %1").arg(kNo)),
              QStringLiteral("0"));

    // The next pass books it for its maker and closes the review.
    bo_.office().clearServiceOverrides();
    PrimaryMarketDeal again;
    // The record now stands at '5', so this load shows that a failed pass leaves a review open to
    // another attempt, just like a waiting one.
    ASSERT_TRUE(again.Load(QStringLiteral("2"), today_, 0, 0, 0, confirmNo));
    EXPECT_EQ(again.Confirm(), 1) << again.LastError.toStdString();
    EXPECT_EQ(again.Values.l_confirm_no, confirmNo);
    EXPECT_EQ(Status(confirmNo), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_check_operator from tcheckoutconfirm where l_confirm_no = %1").arg(confirmNo)),
              QStringLiteral("5"));
    // The deal carries operator 1, who filed it, although operator 5 made the call. The reviewer
    // is recorded only on the review row, as checked just above.
    EXPECT_EQ(Scalar(QStringLiteral("select l_operator_no || '|' || en_amount || '|' || c_busin_class from toutconfirm "
                                    "where l_daily_instruction_no = %1")
                         .arg(kNo)),
              QStringLiteral("1|60|D"));
    // The execution status moves from '1' to '2' with 60 of the 100 pieces dealt; a full deal is
    // not needed for that.
    EXPECT_EQ(Scalar(QStringLiteral("select l_today_deal_amount || '|' || c_deal_execute_status from tinstructionstock "
                                    "where l_daily_instruction_no = %1")
                         .arg(kNo)),
              QStringLiteral("60|2"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_current_amount from tunitstock where l_basecombi_id = 311 and "
                                    "vc_inter_code = '260201IB'")),
              QStringLiteral("60"));
}

// "复核拒绝": a review whose pass failed ('5') may still be refused ('3'), by a reviewer, not by
// the operator who filed it; the refusal names its reviewer and day.
TEST_F(PrimaryDeal, AReviewIsRefusedByAnotherOperatorAlsoAfterAFailedPass)
{
    SetSysParam(10501, QStringLiteral("1"));
    PrimaryMarketDeal maker;
    ASSERT_TRUE(LoadLine(maker));
    maker.Values.en_amount = 40;
    maker.Values.en_balance = 4020;
    ASSERT_EQ(maker.Confirm(), 0) << maker.LastError.toStdString();
    const int confirmNo = maker.Values.l_confirm_no;
    As(QStringLiteral("5"));
    bo_.office().failService(QStringLiteral("svc_OutBusiDeal"), 7, QStringLiteral("成交服务暂停"));
    PrimaryMarketDeal failed;
    ASSERT_TRUE(failed.Load(QStringLiteral("2"), today_, 0, 0, 0, confirmNo));
    // The returned box texts are dropped on purpose, since this case needs only the '5' that the
    // failure leaves behind.
    RefuseBoxesDuring([&] { EXPECT_EQ(failed.Confirm(), 3); });
    bo_.office().clearServiceOverrides();
    ASSERT_EQ(Status(confirmNo), QStringLiteral("5"));

    // Its maker may not refuse it.
    As(QStringLiteral("1"));
    PrimaryMarketDeal own;
    ASSERT_TRUE(own.Load(QStringLiteral("2"), today_, 0, 0, 0, confirmNo));
    // Loading his own review works for the maker; the rule is enforced in SetCheckStatus, which
    // throws and leaves the status untouched.
    EXPECT_ANY_THROW(own.SetCheckStatus(QStringLiteral("3")));
    EXPECT_EQ(Status(confirmNo), QStringLiteral("5"));

    As(QStringLiteral("5"));
    PrimaryMarketDeal review;
    ASSERT_TRUE(review.Load(QStringLiteral("2"), today_, 0, 0, 0, confirmNo));
    review.SetCheckStatus(QStringLiteral("3"));
    // SetCheckStatus is called for its effect on the table, so status, reviewer and day are read
    // back together: '3', operator 5 and the business date.
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status || '|' || l_check_operator || '|' || l_check_date from "
                                    "tcheckoutconfirm where l_confirm_no = %1")
                         .arg(confirmNo)),
              QStringLiteral("3|5|") + QString::number(GetBusinessDate()));
    // A refused review is no longer found for a pass.
    PrimaryMarketDeal gone;
    EXPECT_FALSE(gone.Load(QStringLiteral("2"), today_, 0, 0, 0, confirmNo));
}

TEST_F(PrimaryDeal, TheBackOfficeBooksANamedMakerOnlyWithHisPendingReview)
{
    // chenjie names the administrator as the deal's maker: refused while no review of his waits.
    As(QStringLiteral("5"));
    // The request is built by hand and sent without PrimaryMarketDeal, so what is tested is the
    // back office's own check and not one made on the desk.
    IN_PRIMARYMARKETDEAL d;
    d.l_daily_instruction_no = kNo;
    d.l_index_daily_modify = 1;
    d.c_busin_class = QStringLiteral("D");
    d.l_basecombi_id = 311;
    d.vc_inter_code = QStringLiteral("260201IB");
    d.en_amount = 10;
    d.en_balance = 1005;
    d.l_operator_no = 1;
    // Captures d by reference and packs it afresh on each call, the field names before the values.
    // Since d does not change between the two calls, only the review inserted in between can
    // explain the different answers.
    const auto send = [&] {
        TBiz2Packer p;
        p.BeginPack();
        PackObjectFields(&d, &p, 12);
        PackObjectValues(&d, &p);
        p.EndPack();
        char* out = nullptr;
        int len = 0;
        const int rc = CallServiceBinary(QStringLiteral("svc_OutBusiDeal"), p.GetBuffer(), p.GetLength(), out, len, 30000);
        // The reply buffer belongs to the caller. It starts as null, so freeing it is harmless
        // even if a refused call returns nothing.
        std::free(out);
        return rc;
    };
    EXPECT_NE(send(), 0);
    // The review matches the request: the same line, combination and bond, 10 pieces for 10 *
    // 100.5 = 1005, and input operator 1, the maker named in d.
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, "
                            "l_index_daily_modify, c_busin_class, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, "
                            "c_entrust_direction, en_amount, en_balance, c_check_status, l_input_operator) values (%1, "
                            "9603, %2, 1, 'D', 3, 311, '1', '260201IB', 'K', 10, 1005, '1', 1)")
                 .arg(today_)
                 .arg(kNo));
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select l_operator_no from toutconfirm where l_daily_instruction_no = %1").arg(kNo)),
              QStringLiteral("1"));
}

TEST_F(PrimaryDeal, APassBooksTheReviewsOwnFiguresAndDecidesIt)
{
    // zhangwei's waiting review 965101 of 20,000 pieces; lina passes it asking for 90,000.
    As(QStringLiteral("3"));
    // Instruction 965002 and review 965101 are inserted neither here nor in SetUp, so the case
    // depends on the desk's data already holding them. The line of kNo plays no part.
    IN_PRIMARYMARKETDEAL d;
    d.l_daily_instruction_no = 965002;
    d.l_index_daily_modify = 1;
    d.c_busin_class = QStringLiteral("D");
    d.l_basecombi_id = 121;
    d.vc_inter_code = QStringLiteral("262301IB");
    d.en_amount = 90000;
    d.en_balance = 9000000;
    d.en_price = 100;
    d.l_operator_no = 2;
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&d, &p, 12);
    PackObjectValues(&d, &p);
    p.EndPack();
    char* out = nullptr;
    int len = 0;
    const int rc = CallServiceBinary(QStringLiteral("svc_OutBusiDeal"), p.GetBuffer(), p.GetLength(), out, len, 30000);
    std::free(out);
    ASSERT_EQ(rc, 0);
    // 20000 pieces at 100 make 2000000, the review's figures; the 90000 and 9000000 of the request
    // are ignored. Taking the highest confirm number picks the newest deal should the instruction
    // have earlier ones.
    EXPECT_EQ(Scalar(QStringLiteral("select en_amount || '/' || en_balance || '/' || l_operator_no from toutconfirm "
                                    "where l_daily_instruction_no = 965002 and c_status = '1' order by l_confirm_no desc "
                                    "limit 1")),
              QStringLiteral("20000/2000000/2"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status || '/' || l_check_operator from tcheckoutconfirm where "
                                    "l_confirm_no = 965101")),
              QStringLiteral("2/3"));
}

TEST_F(PrimaryDeal, TraceBackTakesTheDealsBackAndVoidsTheReviewsOnlyWhenTheServiceDoes)
{
    PrimaryMarketDeal direct;
    ASSERT_TRUE(LoadLine(direct));
    // With these two set, Confirm skips the review and books at once, returning 1, which gives the
    // trace-back a deal to take back.
    direct.DirectConfirm = true;
    direct.NeedCheck = false;
    direct.Values.en_amount = 40;
    direct.Values.en_balance = 4020;
    ASSERT_EQ(direct.Confirm(), 1) << direct.LastError.toStdString();
    // A review still waiting beside the booked deal. It is the row that shows whether TraceBack
    // went on to void reviews.
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, "
                            "l_index_daily_modify, c_busin_class, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, "
                            "c_entrust_direction, en_amount, en_balance, c_check_status, l_input_operator) values (%1, "
                            "9602, %2, 1, 'D', 3, 311, '1', '260201IB', 'K', 10, 1005, '1', 1)")
                 .arg(today_)
                 .arg(kNo));
    bo_.office().failService(QStringLiteral("Svc_OBDeal_RB"), 8, QStringLiteral("回溯服务暂停"));
    // The service has to succeed before any review is touched. Voiding first would lose a waiting
    // review while its line's deals still stood.
    EXPECT_FALSE(direct.TraceBack());
    EXPECT_EQ(Status(9602), QStringLiteral("1")) << "a failed trace-back leaves the reviews";
    bo_.office().clearServiceOverrides();
    // The same object is used again, so a failed trace-back does not spoil it for another try.
    EXPECT_TRUE(direct.TraceBack()) << direct.LastError.toStdString();
    EXPECT_EQ(Status(9602), QStringLiteral("4"));
    // The line is back where SetUp put it, with 0 dealt and execution status '1'. That is also the
    // state in which the next call is refused.
    EXPECT_EQ(Scalar(QStringLiteral("select l_today_deal_amount || '|' || c_deal_execute_status from tinstructionstock "
                                    "where l_daily_instruction_no = %1")
                         .arg(kNo)),
              QStringLiteral("0|1"));
    // Nothing dealt any more: a second trace-back is refused here.
    EXPECT_FALSE(direct.TraceBack());
    EXPECT_TRUE(direct.LastError.contains(QStringLiteral("该条指令成交状态不对"))) << direct.LastError.toStdString();
}

}  // namespace
