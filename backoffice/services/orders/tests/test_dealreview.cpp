// "svc_checkconfirm" called as a connection of an operator would, bypassing the review page:
// who may review which confirmation, and what a pass or a refusal writes.

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

class DealReviewService : public ::testing::Test {
protected:
    // The call's outcome: "ok" or the refusal's text.
    QString Call(qint64 caller, int confirmNo, const char* verdict)
    {
        bank::TIN_CHECKCONFIRM r;
        r.l_confirm_no = confirmNo;
        r.c_check_status = QString::fromLatin1(verdict);
        r.l_operator_no = int(caller);
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_checkconfirm"))(
            testing_support::RequestAs(caller, QStringLiteral("svc_checkconfirm"), testing_support::PackedRecord(r)));
        return reply.outcome == ServiceReply::Outcome::Success ? QStringLiteral("ok") : GbkDecode(reply.data);
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    QString Record(int confirmNo)
    {
        return Value(QStringLiteral("select c_check_status || '|' || coalesce(l_check_operator, 0) || '|' || "
                                    "coalesce(vc_remark, '') from tcheckoutconfirm where l_confirm_no = %1")
                         .arg(confirmNo));
    }
    testing_support::BackOfficeFixture bo_;
};

// zhangwei's records 964301, 964302 wait ('1'), 964303 passed; lina reviews 1632 ("1") and
// trades 利率债组合; chenjie holds no review right.
TEST_F(DealReviewService, RefusesWhoMayNotReviewAndWhatIsNotWaiting)
{
    struct Case {
        const char* what;
        qint64 caller;
        int confirmNo;
        const char* verdict;
        const char* outcome;
    } cases[] = {
        {"his own record", 2, 964301, "2", "不能复核本人的成交确认"},
        {"no review right", 5, 964301, "2", "操作员[5]没有确认复核权限"},
        {"already passed", 3, 964303, "3", "该笔成交确认已复核"},
        {"no such record", 3, 999999, "2", "当日没有该笔成交确认"},
        {"neither pass nor refusal", 3, 964301, "4", "复核结果[4]无效"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.caller, c.confirmNo, c.verdict), QString::fromUtf8(c.outcome)) << c.what;
    EXPECT_EQ(Record(964301), QStringLiteral("1|0|")) << "nothing written";
    bo_.exec(QStringLiteral("delete from topfundright where l_operator_no = 3 and l_combi_id = 121"));
    EXPECT_EQ(Call(3, 964301, "2"), QStringLiteral("操作员[3]没有组合[121]的交易权限"));
    // With 30301 "1" a maker may review his own: the right on the row still counts.
    bo_.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (30301, '1')"));
    EXPECT_EQ(Call(2, 964301, "3"), QStringLiteral("操作员[2]没有确认复核权限"));
}

TEST_F(DealReviewService, APassBooksTheMakersDealAndARefusalIsKept)
{
    // The demo's line 964151 reads dealt in full; here its deals wait for the review.
    for (const char* table : {"tinstruction", "tinstructionstock"})
        bo_.exec(QStringLiteral("update %1 set c_deal_execute_status = '1' where l_daily_instruction_no = 964151")
                     .arg(QLatin1String(table)));
    bo_.exec(QStringLiteral("update tinstructionstock set l_today_deal_amount = 0, en_today_deal_balance = 0 where "
                            "l_daily_instruction_no = 964151"));
    EXPECT_EQ(Call(3, 964302, "3"), QStringLiteral("ok"));
    EXPECT_EQ(Record(964302), QStringLiteral("3|3|"));
    EXPECT_EQ(Call(3, 964302, "2"), QStringLiteral("该笔成交确认已复核")) << "reviewed once";

    const QString dealt = QStringLiteral("select cast(l_today_deal_amount as integer) from tinstructionstock where "
                                         "l_daily_instruction_no = 964151");
    const int before = Value(dealt).toInt();
    EXPECT_EQ(Call(3, 964301, "2"), QStringLiteral("ok"));
    EXPECT_EQ(Record(964301), QStringLiteral("2|3|"));
    EXPECT_EQ(Value(QStringLiteral("select c_busin_class || '|' || cast(en_deal_amount as integer) || '|' || "
                                   "l_operator_no || '|' || (l_deal_no = (select l_execconfirm_no from tcheckoutconfirm "
                                   "where l_confirm_no = 964301)) from trealdeal where vc_deal_no = 'GS0011'")),
              QStringLiteral("I|1500|2|1"))
        << "booked as zhangwei's deal, the record naming it";
    EXPECT_EQ(Value(dealt).toInt(), before + 1500);
    EXPECT_EQ(before, 0);

    // Its deal number taken meanwhile: passed, but the deal is refused and the reason kept.
    bo_.exec(QStringLiteral("update tcheckoutconfirm set c_check_status = '1', vc_deal_no = 'GS0011' where l_confirm_no "
                            "= 964303"));
    EXPECT_EQ(Call(3, 964303, "2"), QStringLiteral("复核通过但确认失败：成交编号已被使用，请尝试其他成交编号。"));
    EXPECT_EQ(Record(964303), QStringLiteral("5|3|成交编号已被使用，请尝试其他成交编号。"));
}

}  // namespace
