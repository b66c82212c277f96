#include "framework/data/middleware/recordcall.h"

#include "framework/data/middleware/tuxedo.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

using testing_support::BackOfficeFixture;

namespace {

// A reply of the rows given: ErrCode and ErrMsg when asked for, and an l_row counting them.
QByteArray Rows(int count, bool withCode, int code, bool withMsg, const QString& msg)
{
    TBiz2Packer p;
    p.BeginPack();
    if (withCode)
        p.AddIntField("ErrCode");
    if (withMsg)
        p.AddStrField("ErrMsg", 255);
    p.AddIntField("l_row");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            p.PostRow();
        if (withCode)
            p.FindField("ErrCode")->SetValue(i == 0 ? code : 0);
        if (withMsg)
            p.FindField("ErrMsg")->SetValue(i == 0 ? msg : QString());
        p.FindField("l_row")->SetValue(i + 1);
    }
    p.EndPack();
    return p.GetBytes();
}

TEST(RecordCall, BackOfficeResultsBecomeCodeTextAndRows)
{
    BackOfficeFixture bo;
    BindTuxedoClient();
    QString err;
    ASSERT_EQ(TuxedoInitFromEnv(err), 0) << err.toStdString();

    struct Case {
        const char* name;
        ServiceReply reply;
        int delayMs;
        int timeOut;
        TReplyErrCode errCode;
        int rc;
        QString fail;  // a prefix of the fail text
        bool refused;
        int rows;  // of the opened reply, -1 closed
    } cases[] = {
        {"middleware refusal", ServiceReply::failure(77, QStringLiteral("资金不足")), 0, kRecordCallTimeOut,
         TReplyErrCode::OfTheCall, 77, QStringLiteral("(77)资金不足"), false, -1},
        {"ErrCode with ErrMsg", ServiceReply::carray(Rows(1, true, -5, true, QStringLiteral("账户已冻结"))), 0,
         kRecordCallTimeOut, TReplyErrCode::OfTheCall, -5, QStringLiteral("账户已冻结"), true, 1},
        {"ErrCode without ErrMsg", ServiceReply::carray(Rows(2, true, 12, false, {})), 0, kRecordCallTimeOut,
         TReplyErrCode::OfTheCall, 12, QStringLiteral("(12)"), true, 2},
        {"ErrCode with an empty ErrMsg", ServiceReply::carray(Rows(1, true, 3, true, {})), 0, kRecordCallTimeOut,
         TReplyErrCode::OfTheCall, 3, QStringLiteral("(3)"), true, 1},
        {"each row's ErrCode left to the caller", ServiceReply::carray(Rows(2, true, 8, true, QStringLiteral("停牌"))), 0,
         kRecordCallTimeOut, TReplyErrCode::OfEachRow, 0, QString(), false, 2},
        {"ErrCode 0", ServiceReply::carray(Rows(1, true, 0, true, QStringLiteral("成功"))), 0, kRecordCallTimeOut,
         TReplyErrCode::OfTheCall, 0, QString(), false, 1},
        {"empty reply", ServiceReply::carray(QByteArray()), 0, kRecordCallTimeOut, TReplyErrCode::OfTheCall, 0, QString(),
         false, 0},
        {"several rows without ErrCode", ServiceReply::carray(Rows(3, false, 0, false, {})), 0, kRecordCallTimeOut,
         TReplyErrCode::OfTheCall, 0, QString(), false, 3},
        // last: its answer comes after the caller stopped waiting
        {"time-out", ServiceReply::carray(Rows(1, false, 0, false, {})), 400, 100, TReplyErrCode::OfTheCall, TPETIME,
         QStringLiteral("(13)"), false, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString service = QStringLiteral("svc_case%1").arg(++n);
        bo.services().add(service, [r = c.reply](const ServiceRequest&) { return r; });
        if (c.delayMs > 0)
            bo.office().delayService(service, c.delayMs);
        TBiz2Packer request;
        request.BeginPack();
        request.AddIntField("l_fund_id");
        request.FindField("l_fund_id")->SetValue(1);
        request.EndPack();
        TBiz2Unpacker reply;
        const QByteArray earlier = Rows(1, false, 0, false, {});
        reply.Open(earlier.constData(), earlier.size());  // what an earlier call left
        QString fail = QStringLiteral("untouched");
        const int rc = CallRecordService(service, request, reply, fail, c.timeOut, c.errCode);
        EXPECT_EQ(rc, c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(fail, QStringLiteral("untouched"));
        } else {
            EXPECT_TRUE(fail.startsWith(c.fail)) << fail.toStdString();
            EXPECT_EQ(RecordCallRefused(reply), c.refused);
        }
        if (c.rows < 0) {
            EXPECT_EQ(reply.GetDatasetCount(), 0);
            continue;
        }
        EXPECT_EQ(c.rows == 0 ? 0 : reply.GetRowCount(), c.rows);
        int seen = 0;
        for (reply.First(); c.rows > 0 && !reply.IsEOF(); reply.Next())
            EXPECT_EQ(reply.FindField("l_row")->AsInteger(), ++seen);
        EXPECT_EQ(seen, c.rows);
    }
    TuxedoClient().Entry<PFN_tpterm>(slot_tpterm)();
}

}  // namespace
