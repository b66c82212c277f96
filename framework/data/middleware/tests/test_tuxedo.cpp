// The service-call unit against the workstation library and a real back office.

#include "framework/data/middleware/tuxedo.h"

#include "framework/data/common/envtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <thread>

using testing_support::BackOfficeFixture;
using testing_support::gbk;

namespace {

class TuxedoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindTuxedoClient();
        QString err;
        ASSERT_EQ(TuxedoInitFromEnv(err), 0) << err.toStdString();
    }
    void TearDown() override { TuxedoClient().Entry<PFN_tpterm>(slot_tpterm)(); }

    int joins() const
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String("tpinit");
        return n;
    }
    int calls() const { return int(bo_.office().journal().entries().size()) - joins(); }

    mutable BackOfficeFixture bo_;
};

QString StrError(int err)
{
    return GbkDecode(TuxedoClient().Entry<PFN_tpstrerror>(slot_tpstrerror)(err));
}

TEST(TuxedoBinding, TableHoldsTheNamesInBindingOrder)
{
    const char* expected[] = {"tpinit",
                              "tpinitex",
                              "tpsetcontxt",
                              "tpterm",
                              "tpfree",
                              "tpalloc",
                              "tpcall",
                              "tpcallex",
                              "tpacall",
                              "tpgetrply",
                              "Fget",
                              "Fchg",
                              "Fadd",
                              "gettperrno",
                              "gettpurcode",
                              "tpchkauth",
                              "tpstrerror",
                              "tuxgetenv",
                              "tuxputenv",
                              "setsafecfg",
                              "setproxy",
                              "regpushclient",
                              "unregpushclient",
                              "subscribe",
                              "unsubscribe",
                              "pushmsg",
                              "getconnectstate",
                              "tpCallSvrAsynCallBack",
                              "tpgetctxt",
                              "tpsblktime"};
    static_assert(std::size(expected) == TuxedoSlotCount);
    const TTuxedoClient& c = TuxedoClient();
    for (int i = 0; i < TuxedoSlotCount; ++i) {
        EXPECT_STREQ(TuxedoEntryNames[i], expected[i]);
        EXPECT_NE(c.Entries[i], nullptr) << expected[i];
    }
}

TEST(TuxedoBinding, MissingLibraryNamesTheFileLookedFor)
{
    TTuxedoClient c;
    QString err;
    EXPECT_FALSE(LoadTuxedoLibrary(QStringLiteral("wtuxwstarn_absent.dll"), c, err));
    EXPECT_EQ(err, QStringLiteral("找不到文件libwtuxwstarn_absent.so, 请确认是否已经安装Tuxedo客户端!"));
    EXPECT_EQ(c.Handle, nullptr);
}

// A packed-record call in one step, or sent and received in two: the caller sees the same.
int CallBinary(bool twoSteps, const char* service, const char* data, int len, char*& out, int& outLen, int timeOut)
{
    if (!twoSteps)
        return CallServiceBinary(QString::fromLatin1(service), data, len, out, outLen, timeOut);
    TBinaryCallInFlight call;
    call.Send(QString::fromLatin1(service), data, len);
    return call.Receive(out, outLen, timeOut);
}

TEST_F(TuxedoTest, BinaryReplyBlockSizes)
{
    bo_.services().add(QStringLiteral("SIZED"),
                       [](const ServiceRequest& r) { return ServiceReply::carray(QByteArray(r.data.toInt(), 'r')); });
    struct Case {
        int replyLen;
        bool grown;
    } cases[] = {{0, false}, {1, false}, {1000, false}, {1001, true}, {70000, true}};
    for (const bool twoSteps : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.replyLen);
            SCOPED_TRACE(twoSteps ? "sent, then received" : "one call");
            const QByteArray req = QByteArray::number(c.replyLen);
            char* out = nullptr;
            int outLen = -1;
            ASSERT_EQ(CallBinary(twoSteps, "SIZED", req.constData(), int(req.size()), out, outLen, 3600000), 0);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(outLen, c.replyLen);
            EXPECT_EQ(QByteArray(out, outLen), QByteArray(c.replyLen, 'r'));
            if (c.grown) {
                EXPECT_GE(malloc_usable_size(out), size_t(c.replyLen) + 128);
            } else {
                EXPECT_LT(malloc_usable_size(out), 1129u);
                for (int i = c.replyLen; i < 1024; ++i)
                    ASSERT_EQ(out[i], 0) << "byte " << i;  // the zero-filled block
            }
            std::free(out);
        }
}

TEST_F(TuxedoTest, BinaryFailuresCarryCodeAndText)
{
    bo_.services().add(QStringLiteral("REFUSE"),
                       [](const ServiceRequest&) { return ServiceReply::failure(77, QStringLiteral("资金不足")); });
    bo_.services().add(QStringLiteral("LONGFAIL"), [](const ServiceRequest&) {
        return ServiceReply::failure(5, QString(3000, QChar(0x4E2D)));  // 6000 bytes of GBK
    });
    struct Case {
        const char* service;
        int result;
        QByteArray textStart;
    } cases[] = {
        {"REFUSE", 77, gbk("(77)资金不足")},
        {"NO_SUCH_SVC", TPENOENT, "(6)TPENOENT"},
        {"LONGFAIL", 5, "(5)"},
    };
    for (const bool twoSteps : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.service);
            SCOPED_TRACE(twoSteps ? "sent, then received" : "one call");
            char* out = nullptr;
            int outLen = -1;
            EXPECT_EQ(CallBinary(twoSteps, c.service, "x", 1, out, outLen, 3600000), c.result);
            const QByteArray text(out);
            EXPECT_TRUE(text.startsWith(c.textStart)) << text.toStdString();
            EXPECT_LE(text.size(), 1023);  // bounded by the block, cut on a character boundary
            EXPECT_EQ(GbkLeftBytes(text, text.size()), text);
            std::free(out);
        }
}

TEST_F(TuxedoTest, BinaryTimeOutIsReported)
{
    bo_.services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    bo_.office().delayService(QStringLiteral("ECHO"), 400);
    for (const bool twoSteps : {false, true}) {
        SCOPED_TRACE(twoSteps ? "sent, then received" : "one call");
        char* out = nullptr;
        int outLen = 0;
        EXPECT_EQ(CallBinary(twoSteps, "ECHO", "x", 1, out, outLen, 100), TPETIME);
        EXPECT_TRUE(QByteArray(out).startsWith("(13)")) << out;
        std::free(out);
    }
}

// Calls sent one after another and received in turn each get their own reply; one sent and
// never received is collected when its object goes, and the link serves the next call.
TEST_F(TuxedoTest, TwoStepCallsAnswerInTurn)
{
    bo_.services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    {
        TBinaryCallInFlight dropped;
        ASSERT_EQ(dropped.Send(QStringLiteral("ECHO"), "gone", 4), 0);
        EXPECT_TRUE(dropped.Pending());
    }
    TBinaryCallInFlight call;
    for (const QByteArray& page : {QByteArray("one"), QByteArray("two"), QByteArray(5000, 'p')}) {
        ASSERT_EQ(call.Send(QStringLiteral("ECHO"), page.constData(), int(page.size())), 0);
        char* out = nullptr;
        int outLen = 0;
        ASSERT_EQ(call.Receive(out, outLen, 3600000), 0);
        EXPECT_FALSE(call.Pending());
        EXPECT_EQ(QByteArray(out, outLen), page);
        std::free(out);
    }
    // the empty name never reaches the wire; Receive tells it as the one-step call does
    const int before = calls();
    EXPECT_EQ(call.Send(QString(), "x", 1), -1);
    char* out = nullptr;
    int outLen = -1;
    EXPECT_EQ(call.Receive(out, outLen, 3600000), -1);
    EXPECT_EQ(QByteArray(out), gbk("服务名不能为空!"));
    std::free(out);
    EXPECT_EQ(calls(), before);
}

TEST_F(TuxedoTest, EmptyServiceNamesNeverReachTheWire)
{
    const int before = calls();
    char* out = nullptr;
    int outLen = -1;
    EXPECT_EQ(CallServiceBinary(QString(), "abc", 3, out, outLen, 3600000), -1);
    ASSERT_NE(out, nullptr);  // the caller still gets its block
    EXPECT_EQ(QByteArray(out), gbk("服务名不能为空!"));
    std::free(out);
    QString reply;
    EXPECT_EQ(CallService(QString(), QStringLiteral("<a>1</a>"), reply), -1);
    EXPECT_EQ(reply, QStringLiteral("服务名不能为空"));
    EXPECT_EQ(calls(), before);
}

TEST_F(TuxedoTest, TagTextReplyErrCode)
{
    QString next;
    bo_.services().add(QStringLiteral("TAGS"), [&](const ServiceRequest&) { return ServiceReply::string(GbkEncode(next)); });
    struct Case {
        QString reply;
        int result;
        QString text;  // empty: the whole reply
    } cases[] = {
        {QStringLiteral("<ErrCode>0</ErrCode><ErrMsg>ok</ErrMsg>"), 0, {}},
        {QStringLiteral("<ErrCode>12</ErrCode><ErrMsg>bad</ErrMsg>"), 12, QStringLiteral("(12)bad")},
        {QStringLiteral("<ErrCode>-3</ErrCode><ErrMsg>无此账户</ErrMsg><x>1</x>"), -3, QStringLiteral("(-3)无此账户")},
        {QStringLiteral("<ErrCode>x</ErrCode><ErrMsg>bad</ErrMsg>"), 0, {}},
        {QStringLiteral("<ErrCode>12</ErrCode>"), 0, {}},
        {QStringLiteral("<ErrMsg>bad</ErrMsg>"), 0, {}},
        {QStringLiteral("plain"), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        next = c.reply;
        QString reply;
        EXPECT_EQ(CallService(QStringLiteral("TAGS"), QStringLiteral("<a>1</a>"), reply), c.result);
        EXPECT_EQ(reply, c.text.isEmpty() ? c.reply : c.text);
    }
}

TEST_F(TuxedoTest, SessionElementAlwaysEndsTheRequest)
{
    QByteArray seen;
    bo_.services().add(QStringLiteral("SEE"), [&](const ServiceRequest& r) {
        seen = r.data;
        return ServiceReply::string("<ErrCode>0</ErrCode>");
    });
    const QByteArray saved = qgetenv("vc_session_id");
    struct Case {
        const char* value;  // nullptr: unset
        QByteArray expected;
    } cases[] = {
        {"aa", gbk("<名称>值</名称><vc_session_id>aa</vc_session_id>")},
        {"", gbk("<名称>值</名称><vc_session_id></vc_session_id>")},
        {nullptr, gbk("<名称>值</名称><vc_session_id></vc_session_id>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            qputenv("vc_session_id", c.value);
        else
            qunsetenv("vc_session_id");
        QString reply;
        ASSERT_EQ(CallService(QStringLiteral("SEE"), QStringLiteral("<名称>值</名称>"), reply), 0);
        EXPECT_EQ(seen, c.expected);
    }
    qputenv("vc_session_id", saved);
}

TEST_F(TuxedoTest, FailedCallRejoinsOnceThenFails)
{
    bo_.services().add(QStringLiteral("OK"), [](const ServiceRequest&) { return ServiceReply::string("fine"); });
    QString reply;
    int joinsBefore = joins();
    EXPECT_EQ(CallService(QStringLiteral("NOPE"), QString(), reply), -1);
    EXPECT_EQ(reply, QStringLiteral("服务调用失败(tpcall:NOPE)!\r\n错误号:6") + StrError(TPENOENT));
    EXPECT_EQ(joins(), joinsBefore + 1);

    // A thread that never joined gets joined by its first call.
    std::thread([&] {
        QString r;
        EXPECT_EQ(CallService(QStringLiteral("OK"), QString(), r), 0);
        EXPECT_EQ(r, QStringLiteral("fine"));
        TuxedoClient().Entry<PFN_tpterm>(slot_tpterm)();
    }).join();
    EXPECT_EQ(joins(), joinsBefore + 2);

    // When the join fails too, its text is the answer.
    const QString pass = GetEnvText("TUXEDO_PASS");
    SetEnvText("TUXEDO_PASS", QStringLiteral("wrong"));
    std::thread([&] {
        QString r;
        EXPECT_EQ(CallService(QStringLiteral("OK"), QString(), r), -1);
        EXPECT_EQ(r, QStringLiteral("服务初始化失败(TPInit)!\r\n错误号:8") + StrError(TPEPERM));
    }).join();
    SetEnvText("TUXEDO_PASS", pass);
}

TEST_F(TuxedoTest, JoinCutsLongNamesToTheBlock)
{
    const QString name30 = QString(30, QLatin1Char('n'));
    const QString pass30 = QString(30, QLatin1Char('p'));
    bo_.office().setUserPassword(name30, pass30, 1000);
    const QString name = GetEnvText("TUXEDO_NAME"), pass = GetEnvText("TUXEDO_PASS");
    struct Case {
        QString user, password;
        int result;
    } cases[] = {
        {name30 + QStringLiteral("overflowing"), pass30 + QStringLiteral("overflowing"), 0},
        {name30, pass30, 0},
        {name30, pass30.left(29), -1},
        {QString(29, QLatin1Char('n')), pass30, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.size());
        SetEnvText("TUXEDO_NAME", c.user);
        SetEnvText("TUXEDO_PASS", c.password);
        QString err;
        EXPECT_EQ(TuxedoInitFromEnv(err), c.result) << err.toStdString();
        if (c.result) {
            EXPECT_TRUE(err.startsWith(QStringLiteral("服务初始化失败(TPInit)!\r\n错误号:8"))) << err.toStdString();
        }
    }
    SetEnvText("TUXEDO_NAME", name);
    SetEnvText("TUXEDO_PASS", pass);
}

TEST(EnvText, NamesComparedWithoutCase)
{
    ::unsetenv("TARN_TEST_VAR");
    ::setenv("Tarn_Test_Var", "mixed", 1);
    EXPECT_EQ(GetEnvText("TARN_TEST_VAR"), QStringLiteral("mixed"));
    SetEnvText("TARN_TEST_VAR", QStringLiteral("upper"));
    EXPECT_EQ(std::getenv("Tarn_Test_Var"), nullptr);  // the other spelling is gone
    EXPECT_EQ(GetEnvText("tarn_test_var"), QStringLiteral("upper"));
    ::unsetenv("TARN_TEST_VAR");
    EXPECT_FALSE(HasEnvText("TARN_TEST_VAR"));
}

}  // namespace
