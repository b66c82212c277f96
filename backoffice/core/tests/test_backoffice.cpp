// The back office as the workstation library's peer: bad input, journal, scripts, data.

#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/pushbroker.h"
#include "backoffice/core/schema.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/core/script.h"
#include "platform/atmi/wire.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstring>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;
using testing_support::GateRequest;

namespace {

// The receive time-out of 3 seconds is what lets ClosedByServer tell an open connection from a
// closed one instead of waiting for good. The caller owns the descriptor and closes it.
int Connect(quint16 port)
{
    std::string err;
    const int fd = wire::ConnectTcp("127.0.0.1", port, err);
    timeval tv{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// The fields go in the order user, an empty one, password, another empty one, flags and data. data
// stays empty for a plain join; ASessionJoinsOnlyFromTheWorkstationOfItsLogin puts a session into
// it.
std::string JoinFrame(const char* user, const char* password, std::string_view data = {})
{
    wire::Writer w(wire::Kind::Init);
    w.bytes(user).bytes("").bytes(password).bytes("").u32(TPMULTICONTEXTS).bytes(data);
    return w.frame();
}

// True when the server closed the connection (after answering whatever it answers).
bool ClosedByServer(int fd)
{
    // What the server still sends is read and thrown away until the end shows. The socket needs a
    // receive time-out, as Connect and RawClient set it, or an open connection would block here.
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0)
            return true;
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;  // reset: closed; time-out: still open
    }
}

// One "STRING"/"CARRAY" call through the workstation library; the error number, 0 on success.
int Call(const char* svc, const char* type, const QByteArray& data, QByteArray& reply)
{
    // The buffer is a byte longer than the data, so an empty request still asks for one byte. The
    // length is passed to tpcall, so data with zero bytes in it goes through whole.
    const auto& a = Atmi();
    char* in = a.tpalloc(type, nullptr, long(data.size()) + 1);
    std::memcpy(in, data.constData(), size_t(data.size()));
    char* out = a.tpalloc("CARRAY", nullptr, 8);
    long olen = 0;
    const int rc = a.tpcall(svc, in, long(data.size()), &out, &olen, 0);
    // The error number is fetched straight after the call, before freeing the buffers could
    // disturb it.
    const int err = rc ? a.gettperrno() : 0;
    // After a failure the reply is read as text up to its first zero byte. After a success it is
    // taken by its length, zero bytes included, which is why the reply to a STRING call compares
    // equal to its text plus a '\0'.
    reply = rc ? QByteArray(out) : QByteArray(out, olen);
    a.tpfree(in);
    a.tpfree(out);
    return err;
}

// Waits for the journal entry of a call (the call may still be on its way).
QList<JournalEntry> JournalWith(BackOffice& office, const QString& service)
{
    // Looks every 5 ms, up to 200 times, so it gives up after about a second and returns an empty
    // list. On success it returns the whole journal, not only the matching entries, so callers
    // pick out what they need. An entry of an earlier call to the same service counts as well.
    for (int i = 0; i < 200; ++i) {
        const QList<JournalEntry> entries = office.journal().entries();
        for (const JournalEntry& e : entries)
            if (e.service == service)
                return entries;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

// Every test of this class gets its own office, with the library in this process joined to it as a
// station. Tests that open further raw connections use that station to show that others are still
// served.
class BackOfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service is added before the join, and a failed ASSERT in SetUp makes gtest skip the
        // test's body, so no test runs without being joined.
        bo_.services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    }
    // The library leaves while the office still runs: gtest calls TearDown before it destroys the
    // members.
    void TearDown() override { Atmi().tpterm(); }

    // This uses the library's connection made in SetUp and not the one a test has just misused, so
    // it fails if a bad peer has harmed more than itself.
    void expectStillServing()
    {
        QByteArray reply;
        EXPECT_EQ(Call("ECHO", "CARRAY", "alive", reply), 0);
        EXPECT_EQ(reply, "alive");
    }

    BackOfficeFixture bo_;
};

// Each case sends raw bytes on a connection of its own, expects the server to close it, and then
// calls ECHO over the library's connection.
TEST_F(BackOfficeTest, BadInputIsRefusedAndOthersAreStillServed)
{
    const std::string join = JoinFrame(BackOfficeFixture::kUser, BackOfficeFixture::kPassword);
    // Builds a frame by hand: four bytes of length, highest first, then the kind, then the
    // payload. The length counts the kind as well, so a payload of 12 bytes gives 13, sent as 00
    // 00 00 0d.
    auto frame = [](wire::Kind k, std::string_view payload) {
        std::string f(4, '\0');
        const uint32_t n = uint32_t(payload.size() + 1);
        f[0] = char(n >> 24), f[1] = char(n >> 16), f[2] = char(n >> 8), f[3] = char(n);
        f.push_back(char(k));
        f.append(payload);
        return f;
    };
    struct Case {
        const char* what;
        bool joinFirst;
        // Sent as they are, without a check that they form a frame. In "field longer than its
        // frame" the id and two more numbers are followed by a field length of 0x10000000, that is
        // 268435456, with the single byte E behind it.
        std::string bytes;
        // Set for input that is cut short: the server would otherwise wait for the rest, and the
        // end of sending tells it that nothing more comes.
        bool halfClose;  // then stop sending
    } cases[] = {
        {"garbage text", false, "hello, is anybody there?\r\n", false},
        {"huge length before the join", false, std::string("\xff\xff\xff\xf0xxxx", 8), false},
        {"call before the join", false, frame(wire::Kind::Call, std::string(12, '\0')), false},
        {"truncated join", false, join.substr(0, join.size() - 3), true},
        {"wrong password", false, JoinFrame(BackOfficeFixture::kUser, "wrong"), false},
        {"huge length", true, std::string("\x7f\x00\x00\x00", 4), false},
        {"empty frame", true, std::string(4, '\0'), false},
        {"unknown kind", true, frame(wire::Kind(0x55), "abc"), false},
        {"field longer than its frame", true,
         frame(wire::Kind::Call, std::string("\0\0\0\1\0\0\0\0\0\0\0\0\x10\0\0\0E", 17)), false},
        {"trailing bytes", true, frame(wire::Kind::Unregister, std::string("\0\0\0\1zz", 6)), false},
        {"truncated call", true, frame(wire::Kind::Call, std::string(40, '\0')).substr(0, 20), true},
        // The end may come with the last frame: it is heard all the same.
        {"whole call, then the end", true,
         wire::Writer(wire::Kind::Call).u32(7).u32(0).u32(0).bytes("ECHO").bytes("CARRAY").bytes("").bytes("x").take(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = Connect(bo_.office().port());
        ASSERT_GE(fd, 0);
        // Cases about behaviour after the join first join properly. The reply is read off and
        // checked, so that what follows on the connection is the server's reaction to the bad
        // bytes.
        if (c.joinFirst) {
            ASSERT_TRUE(wire::WriteAll(fd, join.data(), join.size()));
            std::string body;
            ASSERT_EQ(wire::ReadFrame(fd, body), wire::ReadResult::Frame);
            wire::Reader in(body);
            ASSERT_EQ(in.kind(), wire::Kind::InitReply);
            ASSERT_EQ(in.u32(), 0u);
        }
        // The result is not looked at, since the server may close the connection before all the
        // bytes have gone out.
        wire::WriteAll(fd, c.bytes.data(), c.bytes.size());
        if (c.halfClose)
            ::shutdown(fd, SHUT_WR);
        // A reply that comes before the end is read over, so this also fits the whole call
        // followed by the end of sending.
        EXPECT_TRUE(ClosedByServer(fd));
        ::close(fd);
        expectStillServing();
    }
}

TEST_F(BackOfficeTest, JournalMasksSecretsAndNeverHoldsTheJoinPassword)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("journal.log"));
    // The file is set before the calls, because it is to show both the login service's request and
    // a join.
    ASSERT_TRUE(bo_.office().journal().setFile(file));
    bo_.services().add(QStringLiteral("svc_rc_login"),
                       [](const ServiceRequest&) { return ServiceReply::string("<ErrCode>0</ErrCode>"); });
    QByteArray reply;
    ASSERT_EQ(Call("svc_rc_login", "STRING",
                   "<vc_user>u1</vc_user><vc_pass>topsecret</vc_pass><vc_new_password>alsosecret</vc_new_password>"
                   "<x>pwd=abc123 ok=1</x>",
                   reply),
              0);
    // The join of SetUp came before the journal file was set. Leaving and joining again puts a
    // tpinit entry into the file, so the search for the password below has a join to look at.
    Atmi().tpterm();
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    const QList<JournalEntry> entries = JournalWith(bo_.office(), QStringLiteral("svc_rc_login"));
    // This points into entries, so the list must stay alive as long as login is used. With several
    // matches the last one wins.
    const JournalEntry* login = nullptr;
    for (const JournalEntry& e : entries)
        if (e.service == QLatin1String("svc_rc_login"))
            login = &e;
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->user, QLatin1String(BackOfficeFixture::kUser));
    EXPECT_EQ(login->outcome, QStringLiteral("ok"));
    // The name before the secret stays readable and just the value is replaced. In "pwd=abc123
    // ok=1" the masking ends at the blank, because another name=value pair follows it.
    EXPECT_TRUE(login->request.contains(QStringLiteral("<vc_user>u1</vc_user><vc_pass>***</vc_pass>")));
    EXPECT_TRUE(login->request.contains(QStringLiteral("pwd=*** ok=1")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's raw bytes are searched and not the entries in memory, so a secret written to the
    // file alone would show. The checks for the two svc= texts make sure the search is not run
    // over an empty file.
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("svc=svc_rc_login"));
    EXPECT_TRUE(text.contains("svc=tpinit"));
    for (const char* secret : {"topsecret", "alsosecret", "abc123", BackOfficeFixture::kPassword})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

// One script sets up a canned reply in text and in bytes, a failure, a delay before a real
// handler, and a push. The calls below take them in turn.
TEST_F(BackOfficeTest, ScriptedRepliesFailuresDelaysAndPushes)
{
    bo_.office().loadScript(R"({"services": {
        "svc_text":  {"reply": {"type": "STRING", "text": "<ErrCode>0</ErrCode><ErrMsg>成功</ErrMsg>"}},
        "svc_bytes": {"reply": {"type": "CARRAY", "hex": "00ff10"}},
        "svc_fail":  {"fail": {"code": 12, "text": "余额不足"}},
        "ECHO":      {"delayMs": 150},
        "svc_push":  {"reply": {"text": "ok"}, "pushes": [{"type": "1003", "filter": "l_operator_no=1", "text": "deal"}]}
    }})");
    QByteArray reply;
    EXPECT_EQ(Call("svc_text", "STRING", "x", reply), 0);
    // The script's text is UTF-8, while the station receives GBK. The '\0' is part of a STRING
    // reply's length, see Call.
    EXPECT_EQ(reply, testing_support::gbk("<ErrCode>0</ErrCode><ErrMsg>成功</ErrMsg>") + '\0');
    EXPECT_EQ(Call("svc_bytes", "CARRAY", "x", reply), 0);
    // The hex text 00ff10 gives three bytes. The length is spelled out because the first of them
    // is zero and would end a C string.
    EXPECT_EQ(reply, QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(Call("svc_fail", "CARRAY", "x", reply), TPESVCFAIL);
    EXPECT_EQ(Atmi().gettpurcode(), 12);
    EXPECT_EQ(reply, testing_support::gbk("余额不足"));
    // The delay is 150 ms and 140 are asked for, which leaves 10 ms for the grain of the timers.
    // The reply shows that the delay was put in front of the ECHO handler and did not replace it.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Call("ECHO", "CARRAY", "late", reply), 0);  // the handler still answers, later
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(140));
    EXPECT_EQ(reply, "late");

    // AddRef and Release count nothing, which works because the one object is static and is not
    // deleted through them. Receive runs on the library's push thread, so got is touched only
    // under m and the waiting test is woken through cv.
    struct Sink : IPushClientCallback {
        long QueryInterface(const void*, void**) override { return -1; }
        unsigned long AddRef() override { return 1; }
        unsigned long Release() override { return 1; }
        const char* GetClientName() override { return ""; }
        void Receive(const char*, const char* k, const char*, const void* d, int n) override
        {
            std::lock_guard lock(m);
            // The payload is taken by its length n. Joined with the filter it gives
            // "l_operator_no=1:deal" for the scripted push.
            got = std::string(k) + ":" + std::string(static_cast<const char*>(d), size_t(n));
            cv.notify_all();
        }
        void Closed() override { }
        void Reserved() override { }
        std::mutex m;
        std::condition_variable cv;
        std::string got;
    };
    // The library's push thread may still release it after the test has its message.
    static Sink sink;
    const long h = Atmi().regpushclient(&sink);
    char err[kPushErrorBufferSize];
    // The subscription has the filter in capitals and the script has it in small letters: they
    // must still match. What arrives carries the publisher's spelling.
    ASSERT_EQ(Atmi().subscribe(h, "1003", "L_OPERATOR_NO=1", err), 0);
    // This call sets off the scripted push, so the subscription must be in place before it.
    EXPECT_EQ(Call("svc_push", "STRING", "x", reply), 0);
    {
        std::unique_lock lock(sink.m);
        // The push may have arrived before the wait starts. The predicate is looked at first, so
        // an early message is not missed, and it also guards against waking without a message.
        EXPECT_TRUE(sink.cv.wait_for(lock, std::chrono::seconds(3), [&] { return !sink.got.empty(); }));
        EXPECT_EQ(sink.got, "l_operator_no=1:deal");
    }
    Atmi().unregpushclient(h);

    // No handler stands behind svc_text, so without its override the service does not exist and
    // the call ends with TPENOENT.
    bo_.office().clearServiceOverrides(QStringLiteral("svc_text"));
    EXPECT_EQ(Call("svc_text", "STRING", "x", reply), TPENOENT);
}

// The scripted reply is unpacked with the same class that reads packed replies elsewhere, so
// names, types, return code and rows all have to survive the packing.
TEST_F(BackOfficeTest, ScriptedDatasetsArePackedRecords)
{
    bo_.office().loadScript(R"({"services": {"svc_rows": {"reply": {"datasets": [
        {"name": "", "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 40}],
         "rows": [[0, "成功"]]},
        {"name": "deals", "returnCode": 3,
         "fields": [{"name": "l_deal_amount", "type": "I"}, {"name": "en_deal_price", "type": "F", "scale": 3}],
         "rows": [[100, 10.5], [200, 11.25]]}]}}}})");
    QByteArray reply;
    ASSERT_EQ(Call("svc_rows", "CARRAY", "x", reply), 0);
    TBiz2Unpacker u;
    u.Open(reply);
    ASSERT_EQ(u.GetDatasetCount(), 2);
    // After Open the first dataset, the one without a name, is the current one, and its fields can
    // be read without selecting it.
    EXPECT_EQ(u.FindField("ErrCode")->AsInteger(), 0);
    EXPECT_EQ(u.FindField("ErrMsg")->AsString(), QStringLiteral("成功"));
    ASSERT_TRUE(u.SelectDataset("deals"));
    EXPECT_EQ(u.GetReturnCode(), 3);
    ASSERT_EQ(u.GetRowCount(), 2);
    // One step from the first row, 100 and 10.5, leads to the second, 200 and 11.25.
    u.Next();
    EXPECT_EQ(u.FindField("l_deal_amount")->AsInteger(), 200);
    EXPECT_DOUBLE_EQ(u.FindField("en_deal_price")->AsFloat(), 11.25);
    // A row with two values for a single field, and below it a field of the unknown type "Q", must
    // both be refused while the script is loaded, not when the service is called.
    EXPECT_THROW(bo_.office().loadScript(R"({"services": {"a": {"reply": {"datasets": [
        {"fields": [{"name": "x", "type": "I"}], "rows": [[1, 2]]}]}}}})"),
                 KwError);
    EXPECT_THROW(bo_.office().loadScript(R"({"services": {"a": {"reply": {"datasets": [
        {"fields": [{"name": "x", "type": "Q"}], "rows": [[1]]}]}}}})"),
                 KwError);
}

TEST_F(BackOfficeTest, JournalDecodesPackedRequestsAndMasksSecretFields)
{
    // The fields are declared between BeginPack and the first value, and EndPack has to come
    // before the bytes are taken.
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("vc_user", 20);
    p.AddStrField("vc_pass", 20);
    p.FindField("vc_user")->SetValue(QStringLiteral("u1"));
    p.FindField("vc_pass")->SetValue(QStringLiteral("topsecret"));
    p.EndPack();
    QByteArray reply;
    ASSERT_EQ(Call("ECHO", "CARRAY", p.GetBytes(), reply), 0);
    const QList<JournalEntry> entries = JournalWith(bo_.office(), QStringLiteral("ECHO"));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last().request, QStringLiteral("[]{vc_user=u1,vc_pass=***}"));

    // By the field's name, whatever the service, also one that does not exist.
    TBiz2Packer unknown;
    unknown.BeginPack();
    // The list mixes names that hold secrets with near misses. vc_pinyin begins like vc_pin, which
    // is masked among the MaskCases, and yet has to stay readable, as do vc_user and vc_comment.
    // Each value contains its own field's name, so a value set in the wrong place would be
    // noticed.
    for (const char* f : {"vc_user", "vc_mm", "vc_key", "vc_pinyin", "vc_comment", "vc_card_no", "vc_cardno"})
        unknown.AddStrField(f, 20);
    for (const char* f : {"vc_user", "vc_mm", "vc_key", "vc_pinyin", "vc_comment", "vc_card_no", "vc_cardno"})
        unknown.FindField(f)->SetValue(QStringLiteral("v-") + QLatin1String(f));
    unknown.EndPack();
    // The call fails because there is no such service, but its request is journaled all the same
    // and so has to be masked as well.
    EXPECT_EQ(Call("NO_SUCH_SERVICE", "CARRAY", unknown.GetBytes(), reply), TPENOENT);
    const QList<JournalEntry> unknowns = JournalWith(bo_.office(), QStringLiteral("NO_SUCH_SERVICE"));
    ASSERT_FALSE(unknowns.isEmpty());
    QString line;
    for (const JournalEntry& e : unknowns)
        if (e.service == u"NO_SUCH_SERVICE")
            line = e.request;
    EXPECT_EQ(line, QStringLiteral("[]{vc_user=v-vc_user,vc_mm=***,vc_key=***,vc_pinyin=v-vc_pinyin,vc_comment=v-vc_"
                                   "comment,vc_card_no=***,vc_cardno=***}"));
}

// A text as it comes in and as the journal must show it. The list serves twice: directly on
// Journal::MaskSecrets, and through real calls to ECHO.
struct MaskCase {
    QString in, out;
};

const std::vector<MaskCase>& MaskCases()
{
    // Some pairs fix the limits of the rule. An element that is not closed stays as it is. In SQL
    // that names a secret column all quoted literals are masked, the harmless '7' too, while bare
    // numbers stay. "vc_password=half other" is masked to its end, but in "pwd=abc123 ok=1" the
    // masking stops before the next pair.
    static const std::vector<MaskCase> cases = {
        {QStringLiteral("<vc_pass>x</vc_pass>"), QStringLiteral("<vc_pass>***</vc_pass>")},
        {QStringLiteral("<req><vc_pass>x</vc_pass><a>1</a></req>"),
         QStringLiteral("<req><vc_pass>***</vc_pass><a>1</a></req>")},
        {QStringLiteral("<VC_PASSWORD></VC_PASSWORD>"), QStringLiteral("<VC_PASSWORD>***</VC_PASSWORD>")},
        {QStringLiteral("<a>tuxedo_pass=abc;n=1</a>"), QStringLiteral("<a>tuxedo_pass=***;n=1</a>")},
        {QStringLiteral("<a>1</a><vc_pass>open"), QStringLiteral("<a>1</a><vc_pass>open")},
        // query parameters, raw and as the request escapes them
        {QStringLiteral("<QueryParam Name=\"vc_password\" DataType=\"1\" Value=\"s3cret\"/>"),
         QStringLiteral("<QueryParam Name=\"vc_password\" DataType=\"1\" Value=\"***\"/>")},
        {QStringLiteral(
             "<Query>update t set vc_password = :p where id = 1</Query><QueryParam Name=\"p\" Value=\"s3cret\"/>"),
         QStringLiteral("<Query>update t set vc_password = :p where id = 1</Query><QueryParam Name=\"p\" Value=\"***\"/>")},
        // SQL literals
        {QStringLiteral("where 'vc_password' = 'two words'"), QStringLiteral("where '***' = '***'")},
        {QStringLiteral("where vc_password = &apos;it&apos;&apos;s&apos; and a = 1"),
         QStringLiteral("where vc_password = &apos;***&apos; and a = 1")},
        {QStringLiteral("insert into toperator (vc_operator_no, vc_password, l_x) values ('7', 'pw 9', to_char(1, '0'))"),
         QStringLiteral(
             "insert into toperator (vc_operator_no, vc_password, l_x) values ('***', '***', to_char(1, '***'))")},
        // a statement that names a secret column: every literal, wherever it stands
        {QStringLiteral("insert into toperator (l_operator_no, vc_password) values (1, 'a'), (2, 'second')"),
         QStringLiteral("insert into toperator (l_operator_no, vc_password) values (1, '***'), (2, '***')")},
        {QStringLiteral("select 1 from toperator where vc_password <> 'ne'"),
         QStringLiteral("select 1 from toperator where vc_password <> '***'")},
        {QStringLiteral("where vc_password in ('a', 'b')"), QStringLiteral("where vc_password in ('***', '***')")},
        {QStringLiteral("where vc_password like 'ab%'"), QStringLiteral("where vc_password like '***'")},
        {QStringLiteral("where upper(vc_password) = 'UP'"), QStringLiteral("where upper(vc_password) = '***'")},
        {QStringLiteral("where 'rev' = vc_password"), QStringLiteral("where '***' = vc_password")},
        {QStringLiteral("where vc_password/**/='c'"), QStringLiteral("where vc_password/**/='***'")},
        {QStringLiteral("insert into toperator (vc_password) select 'sel' from dual"),
         QStringLiteral("insert into toperator (vc_password) select '***' from dual")},
        {QStringLiteral("where 密码='cn'"), QStringLiteral("where 密码='***'")},
        {QStringLiteral("<Name>vc_password</Name><Value>elem</Value>"),
         QStringLiteral("<Name>vc_password</Name><Value>***</Value>")},
        {QStringLiteral("where decode(vc_password, 'dec', 1, 0) = 1"),
         QStringLiteral("where decode(vc_password, '***', 1, 0) = 1")},
        {QStringLiteral("where vc_pin='1234'"), QStringLiteral("where vc_pin='***'")},
        {QStringLiteral("where vc_session_id = 'S0001'"), QStringLiteral("where vc_session_id = '***'")},
        // no secret named: literals stay
        {QStringLiteral("select vc_pinyin from tstockinfo where vc_report_code = '600000'"),
         QStringLiteral("select vc_pinyin from tstockinfo where vc_report_code = '600000'")},
        {QStringLiteral("insert into toperator (vc_password) values (:v1)<QueryParam Name=\"v1\" Value=\"pw\"/>"),
         QStringLiteral("insert into toperator (vc_password) values (:v1)<QueryParam Name=\"v1\" Value=\"***\"/>")},
        // JSON, pairs run together, a blank inside the value
        {QStringLiteral("{\"user\":\"u\",\"password\":\"p w\"}"), QStringLiteral("{\"user\":\"u\",\"password\":\"***\"}")},
        {QStringLiteral("cond=vc_password=abc\x01"), QStringLiteral("cond=vc_password=***\x01")},
        {QStringLiteral("a=1|pwd=xyz"), QStringLiteral("a=1|pwd=***")},
        {QStringLiteral("vc_password=half other"), QStringLiteral("vc_password=***")},
        {QStringLiteral("pwd=abc123 ok=1"), QStringLiteral("pwd=*** ok=1")},
    };
    // The list is built once, on the first call, and lives until the program ends, so callers may
    // keep the reference.
    return cases;
}

// Stations record from many threads while the admin surface reads: every entry is kept
// once, each thread's in its own order, and what a record returned from is already read.
TEST(JournalOrder, EntriesOfManyThreadsAreKeptOnceAndInOrderWhileReadersRead)
{
    Journal journal;
    journal.setEcho(false);
    // 8 times 2000 is 16000 entries, below the 20000 the journal keeps according to the next test.
    // Nothing may be dropped here, so the count at the end has to be exact.
    constexpr int kThreads = 8, kEach = 2000;
    std::atomic<bool> writing{true};
    std::atomic<int> readsSeeingTheirOwn{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // connectionId and micros serve as marks: which thread wrote the entry, and its
                // number within that thread. No real connection or time is behind them.
                JournalEntry e;
                e.connectionId = quint64(t);
                e.micros = i;
                journal.record(std::move(e));
                // Now and then a writer reads back: its last entry is there.
                if (i % 500 == 499) {
                    // Happens at 499, 999, 1499 and 1999, so four times for each thread and 32
                    // times in all. The search starts at the end of the list, where an entry just
                    // recorded is to be expected.
                    const QList<JournalEntry> seen = journal.entries();
                    if (!seen.isEmpty() && std::any_of(seen.rbegin(), seen.rend(), [&](const JournalEntry& x) {
                            return x.connectionId == quint64(t) && x.micros == i;
                        }))
                        ++readsSeeingTheirOwn;
                }
            }
        });
    std::thread reader([&] {
        while (writing)
            journal.entries();
    });
    for (auto& w : writers)
        w.join();
    // Cleared after the last writer is done, so that the reader overlaps with all the writing, and
    // before its join, which would otherwise wait for good.
    writing = false;
    reader.join();
    EXPECT_EQ(readsSeeingTheirOwn.load(), kThreads * (kEach / 500));
    const QList<JournalEntry> all = journal.entries();
    ASSERT_EQ(all.size(), kThreads * kEach);
    // next[t] is the number expected next from thread t. A lost entry, a doubled one or two that
    // changed places all break the sequence. The ASSERT on connectionId keeps a wrong mark from
    // indexing past the vector.
    std::vector<qint64> next(kThreads, 0);
    for (const JournalEntry& e : all) {
        ASSERT_LT(e.connectionId, quint64(kThreads));
        EXPECT_EQ(e.micros, next[e.connectionId]++) << "thread " << e.connectionId;
    }
}

TEST(JournalOrder, KeepsTheNewestEntriesUpToItsBoundAndClears)
{
    Journal journal;
    journal.setEcho(false);
    // 21234 entries go in and 20000 stay, so numbers 0 to 1233 are gone: the first kept entry is
    // 1234 and the last 21233.
    constexpr int kKept = 20000, kMore = 1234;
    for (int i = 0; i < kKept + kMore; ++i) {
        JournalEntry e;
        e.micros = i;
        journal.record(std::move(e));
    }
    const QList<JournalEntry> kept = journal.entries();
    ASSERT_EQ(kept.size(), kKept);
    EXPECT_EQ(kept.front().micros, kMore);
    EXPECT_EQ(kept.back().micros, kKept + kMore - 1);
    journal.clear();
    EXPECT_TRUE(journal.entries().isEmpty());
    // Recorded after the journal has gone past its bound and been cleared. The number -1 occurs in
    // none of the earlier entries, so an old one coming back could not pass for this one.
    JournalEntry e;
    e.micros = -1;
    journal.record(std::move(e));
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().front().micros, -1);
}

// Past its ring's size the journal reuses slots: several writers going round it twice, a
// reader beside them, keep the newest entries, each writer's in its order.
TEST(JournalOrder, WritersGoingRoundTheRingKeepTheNewestInOrder)
{
    Journal journal;
    journal.setEcho(false);
    // 80000 entries are recorded and 20000 kept, so slots are reused while the reader is at work.
    constexpr int kThreads = 8, kEach = 10000, kKept = 20000;
    std::atomic<bool> writing{true};
    std::atomic<bool> disorder{false};
    // Numbers have to rise within each writer, but gaps are allowed, since the question here is
    // order alone. A connectionId no writer used counts as disorder and is tested first, before it
    // is used as an index.
    const auto inOrder = [](const QList<JournalEntry>& seen) {
        std::vector<qint64> last(kThreads, -1);
        for (const JournalEntry& e : seen) {
            if (e.connectionId >= quint64(kThreads) || e.micros <= last[e.connectionId])
                return false;
            last[e.connectionId] = e.micros;
        }
        return true;
    };
    // The reader just notes disorder in a flag, and the flag is checked once after the threads are
    // done.
    std::thread reader([&] {
        while (writing)
            if (!inOrder(journal.entries()))
                disorder = true;
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                JournalEntry e;
                e.connectionId = quint64(t);
                e.micros = i;
                e.request = QString::number(i);  // owned text: a slot reused too early shows under the sanitizers
                journal.record(std::move(e));
            }
        });
    for (auto& w : writers)
        w.join();
    writing = false;
    reader.join();
    EXPECT_FALSE(disorder.load());
    const QList<JournalEntry> kept = journal.entries();
    ASSERT_EQ(kept.size(), kKept);
    EXPECT_TRUE(inOrder(kept));
    // The oldest go first: what is kept of each writer is the end of what it wrote, whole.
    std::vector<qint64> oldest(kThreads, -1), newest(kThreads, -1), count(kThreads, 0);
    for (const JournalEntry& e : kept) {
        // The text was made from the same number, so a slot holding parts of two entries would
        // show as a mismatch.
        EXPECT_EQ(e.request, QString::number(e.micros));
        // -1 stands for a writer not seen yet. As the entries of a writer come in order, the first
        // one met is its oldest and the last one its newest.
        if (oldest[e.connectionId] < 0)
            oldest[e.connectionId] = e.micros;
        newest[e.connectionId] = e.micros;
        ++count[e.connectionId];
    }
    for (size_t t = 0; t < size_t(kThreads); ++t) {
        // A writer that finished early may have had all its entries pushed out by the others,
        // which is allowed.
        if (count[t] == 0)
            continue;
        EXPECT_EQ(newest[t], kEach - 1) << "thread " << t;
        // This shows there is no gap: if 7500 to 9999 are kept, 9999 - 7500 + 1 gives 2500, and
        // that many must have been counted.
        EXPECT_EQ(newest[t] - oldest[t] + 1, count[t]) << "thread " << t;
    }
}

// The call path finds handlers without copying them: a lookup sees every add and remove,
// tells two registries apart on one thread, and a handler that replaces itself and calls
// its successor runs to its end.
TEST(ServiceLookup, SeesChangesAndKeepsTheRunningHandler)
{
    // Makes a handler that owns a copy of its text, so a handler used after it was destroyed would
    // be reading freed memory and not a constant.
    const auto answering = [](const char* text) {
        return [t = QByteArray(text)](const ServiceRequest&) { return ServiceReply::string(t); };
    };
    ServiceRegistry a, b;
    a.add(QStringLiteral("s"), answering("a1"));
    b.add(QStringLiteral("s"), answering("b1"));
    // The Found is held in f while the handler runs. The handler under test below takes itself out
    // of the registry in that time, so f must keep it alive until it returns. A missing service
    // gives "none".
    const auto answer = [](const ServiceRegistry& r) {
        const ServiceRegistry::Found f = r.lookup(QStringLiteral("s"));
        return f ? (*f)(ServiceRequest{}).data : QByteArray("none");
    };
    // The same name is asked of a, then b, then a again on one thread. A lookup that remembered
    // its last result by the name alone would give the wrong registry's answer.
    EXPECT_EQ(answer(a), "a1");
    EXPECT_EQ(answer(b), "b1");
    EXPECT_EQ(answer(a), "a1");
    // The handler puts its successor in its own place and only then reads tail, which belongs to
    // the closure that was just replaced. The answer "-a2-a3" needs both the old closure still
    // whole and the new one already found by the inner lookup.
    a.add(QStringLiteral("s"), [&a, tail = QByteArray("-a2-"), answering](const ServiceRequest& r) {
        a.add(QStringLiteral("s"), answering("a3"));
        const ServiceRegistry::Found next = a.lookup(QStringLiteral("s"));
        return ServiceReply::string(tail + (next ? (*next)(r).data : QByteArray("none")));
    });
    EXPECT_EQ(answer(a), "-a2-a3");
    EXPECT_EQ(answer(a), "a3");
    // Removing from a must be seen by the very next lookup and leave b's service of the same name
    // alone.
    EXPECT_TRUE(a.remove(QStringLiteral("s")));
    EXPECT_EQ(answer(a), "none");
    EXPECT_EQ(answer(b), "b1");
}

// The same through a station's calls: the worker that ran a handler which replaced itself
// runs the new one next.
TEST_F(BackOfficeTest, AServiceReplacedWhileItRunsAnswersAnewOnTheNextCall)
{
    // The reply is a captured array of 64 bytes that is read after the replacement. They all have
    // to arrive, so the running handler must outlast its place in the registry.
    bo_.services().add(QStringLiteral("TURN"), [this, first = QByteArray(64, 'f')](const ServiceRequest&) {
        bo_.services().add(QStringLiteral("TURN"), [](const ServiceRequest&) { return ServiceReply::carray("second"); });
        return ServiceReply::carray(first);
    });
    QByteArray reply;
    ASSERT_EQ(Call("TURN", "CARRAY", "x", reply), 0);
    EXPECT_EQ(reply, QByteArray(64, 'f'));
    ASSERT_EQ(Call("TURN", "CARRAY", "x", reply), 0);
    EXPECT_EQ(reply, "second");
}

TEST(JournalText, SecretsAreMaskedAtAnyDepth)
{
    for (const MaskCase& c : MaskCases())
        EXPECT_EQ(Journal::MaskSecrets(c.in), c.out) << c.in.toStdString();
}

TEST_F(BackOfficeTest, TheJournalOfARealCallMasksEverySecretShape)
{
    for (const MaskCase& c : MaskCases()) {
        QByteArray reply;
        // The request goes out in GBK, as a station sends it, while the expected text is compared
        // after the journal has decoded it. The pair with the column name 密码 therefore checks the
        // decoding together with the masking.
        ASSERT_EQ(Call("ECHO", "STRING", GbkEncode(c.in), reply), 0);
        const QList<JournalEntry> entries = JournalWith(bo_.office(), QStringLiteral("ECHO"));
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.last().request, c.out) << c.in.toStdString();
    }
}

TEST(Script, MalformedScriptsAreRefusedWithTheirReason)
{
    // Each entry has one thing wrong: no JSON, an unknown key at the top, a service that is not an
    // object, a failure without a code, an unknown reply type, text that is not hex, a negative
    // delay, and a push without a type.
    const char* bad[] = {
        "not json",
        R"({"nothing": {}})",
        R"({"services": {"a": 1}})",
        R"({"services": {"a": {"fail": {"text": "no code"}}}})",
        R"({"services": {"a": {"reply": {"type": "FML32"}}}})",
        R"({"services": {"a": {"reply": {"type": "CARRAY", "hex": "zz"}}}})",
        R"({"services": {"a": {"delayMs": -5}}})",
        R"({"services": {"a": {"pushes": [{"filter": "1"}]}}})",
    };
    for (const char* s : bad) {
        SCOPED_TRACE(s);
        EXPECT_THROW(ParseScript(s), KwError);
    }
    // An empty list of services is valid, so the refusals above are not just for having nothing to
    // do.
    EXPECT_EQ(ParseScript(R"({"services": {}})").size(), 0);
}

TEST(BackOfficeData, DatabaseFileIsSeededOnceAndSchemaFilesAreRecorded)
{
    QTemporaryDir dir;
    // One set of options serves all the starts below. The two blocks make sure the first office is
    // gone before the second opens the same database file.
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.databasePath = dir.filePath(QStringLiteral("bo.db"));
    o.parts = ServiceParts();
    {
        BackOffice office(o);
        office.start();
        Database& db = office.database();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM mw_user WHERE user_name IN ('', 'tarn')")).toInt(), 2);
        // The number of recorded schema files must equal that of SchemaFiles(), so a newly added
        // file needs no change here.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM bo_schema_file")).toInt(), SchemaFiles().size());
        EXPECT_FALSE(db.scalar(QStringLiteral("SELECT password_hash FROM mw_user WHERE user_name = 'tarn'"))
                         .toString()
                         .contains(QStringLiteral("tarn-demo")));
        // Removing one of the two seeded users leaves a mark. If the second start seeded again
        // there would be two once more; the count of 1 shows that it left the data alone.
        db.exec(QStringLiteral("DELETE FROM mw_user WHERE user_name = ''"));
    }
    {
        BackOffice office(o);
        office.start();
        EXPECT_EQ(office.database().scalar(QStringLiteral("SELECT count(*) FROM mw_user")).toInt(), 1);  // not seeded again
    }
    o.databasePath = dir.filePath(QStringLiteral("other.db"));
    // An unknown seed has to be refused before the database file is created, so that the path
    // stays free. The start with the seed "empty" then uses that same path and comes up without a
    // user.
    o.seed = QStringLiteral("no-such-seed");
    BackOffice bad(o);
    EXPECT_THROW(bad.start(), KwError);
    EXPECT_FALSE(QFile::exists(o.databasePath));
    o.seed = QStringLiteral("empty");
    BackOffice empty(o);
    empty.start();
    EXPECT_EQ(empty.database().scalar(QStringLiteral("SELECT count(*) FROM mw_user")).toInt(), 0);
}

// The core knows no service: an office started without the services' parts would answer
// every call "no such service", so its start is refused and leaves no database behind.
TEST(BackOfficeData, AStartWithoutTheServicesIsRefused)
{
    QTemporaryDir dir;
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.databasePath = dir.filePath(QStringLiteral("bo.db"));
    // Everything is set but o.parts, which stays empty, so the refusal can be for nothing else.
    BackOffice office(o);
    EXPECT_THROW(office.start(), KwError);
    EXPECT_FALSE(office.running());
    EXPECT_FALSE(QFile::exists(o.databasePath));
}

TEST(BackOfficeData, DemoUsersJoinWithTheirPasswords)
{
    BackOfficeFixture bo;
    // The empty name is a user of its own in the seeded data: it joins with its password and is
    // refused without one.
    struct Case {
        const char* user;
        const char* password;
        int rc;
    } cases[] = {{"tarn", "tarn-demo", 0}, {"", "tarn-demo", 0}, {"tarn", "tarn", -1}, {"", "", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        EXPECT_EQ(AtmiJoin(c.user, c.password), c.rc);
        // Called after refused joins too, so that each case begins with the library not joined.
        Atmi().tpterm();
    }
}

// ---- a back office that nobody can starve --------------------------------------------------

// A workstation speaking the framing by hand, to do what the library never would.
struct RawClient {
    int fd = -1;
    // from: the loopback address the connection comes from (any of 127/8), else the usual one.
    explicit RawClient(quint16 port, int timeoutMs = 3000, const char* from = nullptr)
    {
        std::string err;
        // A source address is chosen by binding before connecting. The port in a stays 0, which
        // lets the system pick one. A failure of either step leaves fd at -1, which the tests and
        // the destructor look for.
        if (from) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &a.sin_addr);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
                ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
                ::close(fd);
                fd = -1;
            }
        } else {
            fd = wire::ConnectTcp("127.0.0.1", port, err);
        }
        timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    // A socket made beforehand, connected now (no descriptor is needed to connect it).
    RawClient(int socketFd, quint16 port, int timeoutMs) : fd(socketFd)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            fd = -1;
        }
        timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    // fd is -1 when connecting failed, and there is nothing to close then. Like RawAdmin this
    // object owns its descriptor, so lists hold it by unique_ptr.
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool write(const std::string& bytes) { return wire::WriteAll(fd, bytes.data(), bytes.size()); }
    // The join's result, -1 when no answer came.
    int join(const char* user, const char* password, std::string* text = nullptr)
    {
        if (!write(JoinFrame(user, password)))
            return -1;
        return joinAnswer(text);
    }
    // The answer to a join block already written, -1 when none came.
    int joinAnswer(std::string* text = nullptr)
    {
        // The result and the text are read before the kind is tested. An answer of some other kind
        // gives -1, the same as no answer at all.
        std::string body;
        if (wire::ReadFrame(fd, body) != wire::ReadResult::Frame)
            return -1;
        wire::Reader in(body);
        const int rc = int(in.u32());
        if (text)
            text->assign(in.bytes());
        return in.kind() == wire::Kind::InitReply ? rc : -1;
    }
    // The id comes back at the head of the reply, which lets several calls wait on one connection
    // and still be told apart. The type is given as CARRAY for all data.
    static std::string callFrame(uint32_t id, const char* svc, std::string_view data = {})
    {
        wire::Writer w(wire::Kind::Call);
        w.u32(id).u32(0).u32(0).bytes(svc).bytes("CARRAY").bytes("").bytes(data);
        return w.frame();
    }
    // Subscribes under the handle 1 to all of a type, the filter being empty.
    // SubscriptionsAreBoundedInNumberAndSize has its own version, which takes a handle and a
    // filter.
    static std::string subscribeFrame(uint32_t id, const char* type)
    {
        wire::Writer w(wire::Kind::Subscribe);
        w.u32(id).u32(1).bytes(type).bytes("");
        return w.frame();
    }
    wire::ReadResult read(std::string& body) { return wire::ReadFrame(fd, body); }
    // One call answered: its error number, -1 when no reply to it came; body holds the reply.
    int call(uint32_t id, const char* svc, std::string_view data, std::string& body)
    {
        // The next frame must be the reply to this very id. A push or the reply to another call
        // arriving in between counts as no answer, so this suits connections with one call at a
        // time and no subscription.
        if (!write(callFrame(id, svc, data)) || read(body) != wire::ReadResult::Frame)
            return -1;
        wire::Reader in(body);
        if (in.kind() != wire::Kind::CallReply || in.u32() != id)
            return -1;
        return int(in.u32());
    }
};

// Port, journal echo and parts are set here whatever the caller passed; the other options stay as
// given. The fixture's user is added with 1000 password iterations once the office has started.
// Tests that time the password check add a user of their own with kDefaultPasswordIterations
// instead.
std::unique_ptr<BackOffice> StartOffice(BackOfficeOptions o)
{
    o.listenPort = 0;
    o.echoJournal = false;
    o.parts = ServiceParts();
    auto office = std::make_unique<BackOffice>(o);
    office->start();
    office->setUserPassword(QString::fromLatin1(BackOfficeFixture::kUser), QString::fromLatin1(BackOfficeFixture::kPassword),
                            1000);
    return office;
}

// Measured on the steady clock, so a change of the system's time does not matter. Parts of a
// millisecond are cut off.
qint64 MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

// Both ends of a connection are in this process, so 1100 raw clients need some 2200 descriptors.
// The soft limit is raised at most to the hard one and is not lowered again, which leaves it
// raised for the tests that follow.
void RaiseFileLimit(rlim_t want)
{
    rlimit r{};
    ::getrlimit(RLIMIT_NOFILE, &r);
    if (r.rlim_cur < want) {
        r.rlim_cur = std::min(want, r.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
}

TEST_F(BackOfficeTest, EmptyOrForeignRequestsAreAnsweredWithAnError)
{
    // A well-formed packed request whose one field is not among those the services look for. With
    // the empty request and the two stray bytes it makes three requests for each of the three
    // services.
    TBiz2Packer other;
    other.BeginPack();
    other.AddStrField("vc_other", 8);
    other.FindField("vc_other")->SetValue(QStringLiteral("x"));
    other.PostRow();
    other.EndPack();
    const QByteArray foreign(other.GetBuffer(), other.GetLength());
    for (const char* svc : {"svc_ref_fundasset", "svc_ref_assetday", "svc_ref_memstore"}) {
        for (const QByteArray& request : {QByteArray(), QByteArray("\x01\x02", 2), foreign}) {
            SCOPED_TRACE(std::string(svc) + " with " + std::to_string(request.size()) + " bytes");
            QByteArray reply;
            // A failure with a text is wanted in all nine cases: the station is to learn that its
            // request was bad, and the office has to go on serving.
            EXPECT_EQ(Call(svc, "CARRAY", request, reply), TPESVCFAIL) << reply.toStdString();
            EXPECT_FALSE(reply.isEmpty());
        }
    }
    expectStillServing();
}

TEST_F(BackOfficeTest, EndlessQueryTimesOutWhileOthersJoinAndQuery)
{
    // 1500 ms is long enough for the join below to happen while the statement runs, and short
    // enough for the quick query to wait it out.
    bo_.office().database().setStatementTimeLimit(1500);
    const QByteArray endless = GateRequest(
        "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
    QByteArray endlessReply;
    qint64 endlessMs = 0;
    // A second station in a thread of its own, with its own join and tpterm. endlessReply and
    // endlessMs are written here and read only after slow.join().
    std::thread slow([&] {
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        const auto t0 = std::chrono::steady_clock::now();
        Call("EXECSQL", "STRING", endless, endlessReply);
        endlessMs = MsSince(t0);
        Atmi().tpterm();
    });
    // Gives the endless statement time to be running before the others come.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Joining reads no table: it does not wait for the statement.
    const auto t0 = std::chrono::steady_clock::now();
    RawClient other(bo_.office().port());
    EXPECT_EQ(other.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    EXPECT_LT(MsSince(t0), 1000);
    // A query waits at most for the limit.
    const QByteArray quick = GateRequest("select count(*) n from tstockinfo");
    QByteArray reply;
    EXPECT_EQ(Call("EXECSQL", "STRING", quick, reply), 0);
    EXPECT_FALSE(reply.startsWith("ORA-")) << GbkDecode(reply).toStdString();
    slow.join();
    // ORA-01013 is Oracle's code for an operation that was cancelled. It shows that the statement
    // was stopped and did not end by itself.
    EXPECT_TRUE(endlessReply.startsWith("ORA-01013")) << GbkDecode(endlessReply.left(200)).toStdString();
    EXPECT_LT(endlessMs, 5000);
}

// Hostile requests of one station, each with its refusal; after each, another station
// still joins and queries within a second, and the desk tables are intact.
// A background link joins with the session its login was given; the session speaks for the
// login only from the workstation user and address that made it, so a session seen elsewhere
// joins nothing, and the table gives nobody a session to try.
TEST_F(BackOfficeTest, ASessionJoinsOnlyFromTheWorkstationOfItsLogin)
{
    bo_.logIn(2, QStringLiteral("SESSION-OF-ZW"));  // made by the fixture's user on 127.0.0.1
    const quint16 port = bo_.office().port();
    // A link hands over its session in the data field of the join block, marked by the tag in
    // front of it.
    const std::string data = std::string(kJoinSessionTag) + "SESSION-OF-ZW";
    const struct {
        const char* what;
        const char* from;
        int rc;              // of the join
        const char* answer;  // in the journal line of the join, or the refusal
    } cases[] = {
        {"the login's own workstation", "127.0.0.1", 0, "ok, login"},
        {"another address", "127.0.0.2", TPEPERM, "another workstation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the tpinit entry found below is the one of this join.
        bo_.office().journal().clear();
        RawClient link(port, 20000, c.from);
        ASSERT_GE(link.fd, 0);
        ASSERT_TRUE(link.write(JoinFrame(BackOfficeFixture::kUser, BackOfficeFixture::kPassword, data)));
        std::string text;
        // User and password are right in both cases and the session is the same; just the address
        // the link comes from decides.
        EXPECT_EQ(link.joinAnswer(&text), c.rc) << text;
        if (c.rc != 0) {
            EXPECT_NE(text.find(c.answer), std::string::npos) << text;
        }
        // The join is journaled before it is answered.
        QString outcome;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == u"tpinit")
                outcome = e.outcome;
        // Works both ways: the login appears in the journal if the join succeeded, and must not
        // appear if it was refused.
        EXPECT_EQ(outcome.startsWith(QLatin1String("ok, login")), c.rc == 0) << outcome.toStdString();
    }
    // What the login service keeps of it is a digest, and the gate reads not even that.
    Database& db = bo_.office().database();
    // A search for the session's own text finds no row, although the login has stored something
    // for it.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tuserstate where vc_session_id = 'SESSION-OF-ZW'")).toInt(), 0);
    // The library's station is given operator 2, so the following reads through EXECSQL come from
    // a station that is logged in, and even that one gets to see no session.
    bo_.office().bindOperator(QString::fromLatin1(BackOfficeFixture::kUser), 2);
    QByteArray reply;
    // Seen through the gate, the column is empty for every row. The next query names the
    // operator's own row, and its answer must not contain the digest either.
    ASSERT_EQ(Call("EXECSQL", "STRING",
                   GateRequest("select count(*) || ' sessions' n from tuserstate where vc_session_id is not null", 1),
                   reply),
              0);
    EXPECT_NE(reply.indexOf(QByteArray("0 sessions")), -1) << reply.toStdString();
    ASSERT_EQ(
        Call("EXECSQL", "STRING", GateRequest("select vc_session_id from tuserstate where l_operator_no = 2", 1), reply), 0);
    EXPECT_EQ(reply.indexOf(servicekit::SessionDigest(QStringLiteral("SESSION-OF-ZW")).toLatin1()), -1);
}

TEST_F(BackOfficeTest, HostileRequestsAreRefusedAndAnotherStationIsStillServed)
{
    RaiseFileLimit(4096);
    Database& db = bo_.office().database();
    // Counted before the first case and compared after each one, so a request that got through and
    // changed the table is pinned to its case.
    const int operators = db.scalar(QStringLiteral("select count(*) from toperator")).toInt();
    const quint16 port = bo_.office().port();
    auto gate = [](const char* sql) {
        QByteArray reply;
        Call("EXECSQL", "STRING", GateRequest(sql), reply);
        return GbkDecode(reply.left(300)).toStdString();
    };
    // Returns the text that came with the answer. A join that is let in brings an empty one, which
    // the case of the idle sockets below counts as joined. A null address means the usual one.
    auto joinAs = [port](const char* from, const char* password) {
        RawClient c(port, 20000, from);
        std::string text;
        c.join(BackOfficeFixture::kUser, password, &text);
        return text;
    };
    const struct {
        const char* what;
        std::function<std::string()> attack;
        const char* refusal;  // found in the answer
    } cases[] = {
        {"a 4 GiB pad", [&] { return gate("select length(lpad('x', 2147483647)) from dual"); }, "ORA-"},
        {"a desk table dropped", [&] { return gate("drop table toperator"); }, "ORA-01031"},
        {"a temporary view over the users", [&] { return gate("create temp view tservices as select * from mw_user"); },
         "ORA-01031"},
        {"a temporary table hiding the operators",
         [&] { return gate("create temp table toperator (l_operator_no integer)"); }, "ORA-01031"},
        {"wrong joins from another address",
         [&] {
             std::string text;
             for (int i = 0; i < 4; ++i)
                 text = joinAs("127.0.0.3", "guess");
             return text;
         },
         "authentication failed"},
        {"a 64 MiB frame before the join",
         [&] {
             // The first four bytes announce 0x04000000, that is 67108864 bytes, and one byte
             // follows. The server has to decide by the announcement alone.
             RawClient huge(port);
             huge.write(std::string("\x04\x00\x00\x00\x01", 5));
             return std::string(ClosedByServer(huge.fd) ? "closed" : "open");
         },
         "closed"},
        {"more idle sockets than their room",
         [&] {
             // The sockets stay open until the lambda returns, so the join in it is made while all
             // 1100 are there.
             std::vector<std::unique_ptr<RawClient>> idle;
             for (int i = 0; i < 1100; ++i)
                 idle.push_back(std::make_unique<RawClient>(port));
             return joinAs(nullptr, BackOfficeFixture::kPassword).empty() ? std::string("joined") : std::string();
         },
         "joined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = c.attack();
        EXPECT_NE(answer.find(c.refusal), std::string::npos) << answer;
        // The time covers connecting, joining and a query. The station connects anew, so the way
        // in is tested and not just a connection that was already open.
        const auto t0 = std::chrono::steady_clock::now();
        RawClient other(port, 5000);
        ASSERT_EQ(other.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        std::string body;
        EXPECT_EQ(other.call(1, "EXECSQL", GateRequest("select 1 n from dual").toStdString(), body), 0);
        // The gate reports an SQL error as text in a reply that may itself count as a success, so
        // the error number of 0 is not enough and the text is searched as well.
        EXPECT_EQ(body.find("ORA-"), std::string::npos) << "the query's answer";
        EXPECT_LT(MsSince(t0), 1000);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from toperator")).toInt(), operators);
    }
}

// A program started over a new database file seeds it first: on a loaded machine that takes
// a good part of a minute.
constexpr int kSeededStartMs = 120000;

// SIGTERM stops a statement that runs on at once, with or without a time limit of its own
// (the default one is longer than any wait here).
TEST(BackOfficeProcess, StopsOnSigtermDuringAnEndlessStatement)
{
    for (const char* limit : {"0", "30000"}) {
        SCOPED_TRACE(std::string("--statement-time-limit ") + limit);
        // A new folder for each limit, so both runs begin with a database of their own.
        QTemporaryDir dir;
        QProcess bo;
        bo.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice"));
        bo.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--statement-time-limit"),
                         QString::fromLatin1(limit), QStringLiteral("--quiet"), QStringLiteral("--db"),
                         dir.filePath(QStringLiteral("bo.db"))});
        bo.start();
        ASSERT_TRUE(bo.waitForStarted(5000));
        // The program's first line of output carries the address it listens on. With --listen on
        // port 0 this is where the port has to come from.
        ASSERT_TRUE(bo.waitForReadyRead(kSeededStartMs)) << bo.readAllStandardError().toStdString();
        const QString line = QString::fromUtf8(bo.readLine());
        const QRegularExpression port(QStringLiteral("//127\\.0\\.0\\.1:(\\d+)"));
        const auto m = port.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        RawClient c(quint16(m.captured(1).toUInt()));
        ASSERT_EQ(c.join("tarn", "tarn-demo"), 0);
        const QByteArray endless = GateRequest(
            "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
        // Put together here because the statement is sent as a STRING, while callFrame would mark
        // it as CARRAY. The reply is not waited for: the statement has none to give.
        wire::Writer w(wire::Kind::Call);
        w.u32(1).u32(0).u32(0).bytes("EXECSQL").bytes("STRING").bytes("").bytes(
            std::string_view(endless.constData(), size_t(endless.size())));
        ASSERT_TRUE(c.write(w.frame()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto t0 = std::chrono::steady_clock::now();
        bo.terminate();
        // 5 seconds are far below the 30 seconds of the second limit, so the stop cannot be the
        // statement running into its own time limit.
        EXPECT_TRUE(bo.waitForFinished(5000));
        EXPECT_LT(MsSince(t0), 5000);
        // A process ended by the signal itself would report a crash. A normal exit with code 0
        // shows that the program caught SIGTERM and shut itself down.
        EXPECT_EQ(bo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bo.exitCode(), 0);
        if (bo.state() != QProcess::NotRunning) {
            bo.kill();
            bo.waitForFinished(5000);
        }
    }
}

// Two back offices on free ports run side by side: neither's quote feed keeps a fixed port.
TEST(BackOfficeProcess, OnAFreePortItsQuoteFeedTakesAFreePortToo)
{
    QTemporaryDir dir;
    // Both programs live in one array, so the first is still running and holding its ports when
    // the second starts. With one stopped before the other, equal ports would prove nothing.
    QProcess offices[2];
    QList<quint16> feedPorts;
    for (QProcess& bo : offices) {
        bo.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice"));
        // No --quote-listen is given: the feed's port has to follow from the free port asked for
        // in --listen.
        bo.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--quiet")});
        bo.start();
        ASSERT_TRUE(bo.waitForStarted(5000));
        const QRegularExpression feed(QStringLiteral("quote feed listening on 127\\.0\\.0\\.1:(\\d+)"));
        QString out;
        QRegularExpressionMatch m;
        QDeadlineTimer deadline(kSeededStartMs);
        // The same reading loop as for the admin channel's lines: it ends at the match, at the
        // program's end or at the deadline.
        while (!(m = feed.match(out)).hasMatch() && bo.state() == QProcess::Running && !deadline.hasExpired())
            if (bo.waitForReadyRead(int(deadline.remainingTime())))
                out += QString::fromUtf8(bo.readAllStandardOutput());
        ASSERT_TRUE(m.hasMatch()) << out.toStdString() << bo.readAllStandardError().toStdString();
        feedPorts << quint16(m.captured(1).toUInt());
    }
    EXPECT_NE(feedPorts[0], feedPorts[1]);
    for (QProcess& bo : offices) {
        bo.terminate();
        EXPECT_TRUE(bo.waitForFinished(5000));
    }
}

TEST(BackOfficeLimits, HugeFrameBeforeTheJoinIsRefusedAtOnceAndSilentSocketsAreClosed)
{
    BackOfficeOptions o;
    // Short, so that the silent socket is closed soon. The good client at the end joins at once
    // and stays well within it.
    o.loginTimeoutMs = 300;
    auto office = StartOffice(o);
    // 64 MiB announced, one byte sent: answered and closed, nothing allocated for it.
    RawClient huge(office->port());
    const auto t0 = std::chrono::steady_clock::now();
    // A length of 0x04000000 and a single byte. The close within a second shows that the server
    // waited for no more of the announced bytes.
    ASSERT_TRUE(huge.write(std::string("\x04\x00\x00\x00\x01", 5)));
    EXPECT_TRUE(ClosedByServer(huge.fd));
    EXPECT_LT(MsSince(t0), 1000);
    // A socket that never sends its join block is closed after the deadline.
    RawClient silent(office->port());
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_TRUE(ClosedByServer(silent.fd));
    // The deadline is 300 ms: from 250 on allows for the grain of the timers, and a much earlier
    // close would be for another reason. The upper bound lies below the client's own 3 seconds of
    // read time-out.
    EXPECT_GE(MsSince(t1), 250);
    EXPECT_LT(MsSince(t1), 2500);
    RawClient good(office->port());
    EXPECT_EQ(good.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
}

TEST(BackOfficeLimits, ManyIdleSocketsDoNotKeepANewStationOut)
{
    // 1100 connections with both ends in this process need more than the usual soft limit of 1024
    // descriptors.
    RaiseFileLimit(4096);
    // More idle sockets than stations may join: they fill their own room, never the joins'.
    BackOfficeOptions o;
    o.maxConnections = 1000;
    o.maxPendingJoins = 1000;
    auto office = StartOffice(o);
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 1100; ++i) {
        idle.push_back(std::make_unique<RawClient>(office->port()));
        ASSERT_GE(idle.back()->fd, 0) << i;
    }
    // The clients' connects succeed before the server has accepted them, so this waits up to 2
    // seconds for the room of the pending joins to be full. Otherwise the station might get in
    // before there was any crowd.
    for (int i = 0; i < 200 && office->connectionCount() < 1000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto t0 = std::chrono::steady_clock::now();
    RawClient station(office->port());
    EXPECT_EQ(station.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    EXPECT_LT(MsSince(t0), 2000);
    // At most the 1000 pending ones and the station itself: the other 100 idle sockets must not be
    // counted as taken in.
    EXPECT_LE(office->connectionCount(), 1001);
    office->services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    std::string body;
    // A join alone could still leave the station without service, so a call is made as well.
    EXPECT_EQ(station.call(7, "ECHO", "hi", body), 0);
}

TEST(BackOfficeLimits, OutOfDescriptorsTheAcceptLoopWaitsInsteadOfSpinning)
{
    auto office = StartOffice({});
    // Kept for the end of the test: the limit belongs to the whole process, and the tests after
    // this one need it back.
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    // Use up the descriptors this process may open; the stations' connections then wait in
    // the listen queue while the back office cannot accept them.
    std::vector<int> spare;
    std::vector<std::unique_ptr<RawClient>> waiting;
    rlimit low = saved;
    // 256 is low enough for the table to be filled quickly. The hard limit is left alone, so the
    // old soft limit can be restored.
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The stations' sockets are made first: a descriptor freed for one later could go to the
    // back office's own accept, which retries meanwhile.
    std::vector<int> sockets;
    for (int i = 0; i < 4; ++i)
        sockets.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // dup fails once the table is full, and that ends the loop. From here on the back office,
    // which shares the table, cannot accept.
    for (int fd; (fd = ::dup(0)) >= 0;)
        spare.push_back(fd);
    for (int s : sockets)
        waiting.push_back(std::make_unique<RawClient>(s, office->port(), 15000));  // a join under a loaded CI machine
    // The CPU time of the whole process is taken around a second in which the test itself sleeps,
    // so what was used is the back office's threads.
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ::getrusage(RUSAGE_SELF, &after);
    // User and system time added up in milliseconds. Half a second of seconds-and-microseconds
    // fields, {0, 250000} for each, gives 500.
    auto cpuMs = [](const rusage& r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
    };
    const double used = cpuMs(after) - cpuMs(before);
    // The descriptors and the limit are given back before the results are checked, so that a
    // failed expectation does not leave the process starved.
    for (int fd : spare)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // An accept loop that failed and tried again without a pause would use close to the full 1000
    // ms, while one that waits between its tries stays far below 300.
    EXPECT_LT(used, 300.0) << "ms of CPU in a second without descriptors";
    // With descriptors back the waiting stations are taken in.
    RawClient& last = *waiting.back();
    EXPECT_EQ(last.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
}

TEST(BackOfficeLimits, ConnectionAndOutstandingCallLimitsAnswerTPELIMIT)
{
    BackOfficeOptions o;
    // Small limits, so that a handful of clients reaches them: 20 stations, 16 calls under way on
    // one connection, 2 workers that may grow to 8.
    o.maxConnections = 20;
    o.maxOutstandingCalls = 16;
    o.workerThreads = 2;
    o.maxWorkerThreads = 8;
    auto office = StartOffice(o);
    // Each call takes 50 ms, long enough for calls to pile up while the burst is being read.
    office->services().add(QStringLiteral("SLOW"), [](const ServiceRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ServiceReply::carray("done");
    });
    // One joined station pipelines far more slow calls than it may have outstanding.
    RawClient piper(office->port(), 10000);
    ASSERT_EQ(piper.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    std::string burst;
    const int calls = 200;
    // 200 calls with the ids 1 to 200 go out in one write, without waiting for a single answer.
    for (int i = 1; i <= calls; ++i)
        burst += RawClient::callFrame(uint32_t(i), "SLOW");
    ASSERT_TRUE(piper.write(burst));
    int ok = 0, limited = 0;
    for (int i = 0; i < calls; ++i) {
        std::string body;
        ASSERT_EQ(piper.read(body), wire::ReadResult::Frame) << i;
        wire::Reader in(body);
        // Passes over the id, since the order of the answers does not matter here. An error other
        // than TPELIMIT is added to neither count, so the sum below would fall short of 200.
        in.u32();
        const uint32_t err = in.u32();
        (err == 0 ? ok : limited) += err == 0 || err == TPELIMIT ? 1 : 0;
    }
    // The first 16 fit within the limit and must succeed. More may, as finished calls make room
    // while the burst is still being read.
    EXPECT_GE(ok, 16);
    EXPECT_GT(limited, 0);
    EXPECT_EQ(ok + limited, calls);
    // Two workers are there from the start, so more than two shows that slow calls have brought in
    // others.
    EXPECT_GT(office->workerThreadCount(), 2);

    // Beyond the connection limit a join is refused with a clear text, not left hanging.
    std::vector<std::unique_ptr<RawClient>> held;
    std::string text;
    int joined = 1;  // the piper
    // Of 25 joins 19 can succeed, as the piper already holds one of the 20 places, and 6 are
    // refused. The clients stay in held, or their places would be free again.
    for (int i = 0; i < 25; ++i) {
        held.push_back(std::make_unique<RawClient>(office->port()));
        const int rc = held.back()->join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword, &text);
        ASSERT_TRUE(rc == 0 || rc == TPELIMIT) << rc;
        joined += rc == 0 ? 1 : 0;
    }
    EXPECT_EQ(joined, 20);
    // text is written anew by every join, and the last of the 25 is one of the refused, so it
    // holds a refusal here.
    EXPECT_NE(text.find("connections at most"), std::string::npos) << text;
    held.clear();
    // Workers beyond the first retire once idle.
    for (int i = 0; i < 60 && office->workerThreadCount() > 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Exactly the two of o.workerThreads are left. The loop above gives the others up to 6 seconds
    // to go.
    EXPECT_EQ(office->workerThreadCount(), 2);
}

TEST(BackOfficeLimits, RepeatedWrongPasswordsAreSlowedAndUnknownUsersCostTheSame)
{
    auto office = StartOffice({});
    office->setUserPassword(QStringLiteral("known"), QStringLiteral("right"), kDefaultPasswordIterations);
    // Every attempt uses a new connection from the usual address, so whatever slows the later ones
    // must be remembered outside the connection. The 20 seconds of read time-out leave room for
    // answers that are held back.
    auto timeJoin = [&](const char* user, const char* password) {
        RawClient c(office->port(), 20000);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(c.join(user, password), TPEPERM);
        return MsSince(t0);
    };
    // The first failures are not slowed: what they cost is the hashing.
    const qint64 known = timeJoin("known", "wrong");
    const qint64 unknown = timeJoin("nobody", "wrong");
    // An unknown name must take more than a third of a known one's time. An answer without any
    // hashing would be far quicker and so give away that the name does not exist.
    EXPECT_GT(unknown * 3, known) << "known " << known << " ms, unknown " << unknown << " ms";
    timeJoin("known", "wrong");
    // From now on each attempt waits its turn, longer and longer.
    const qint64 fourth = timeJoin("known", "wrong");
    const qint64 fifth = timeJoin("known", "wrong");
    // The first three attempts with this name came before these two, whose answers have to take at
    // least 200 and 450 ms: the wait grows with each failure.
    EXPECT_GE(fourth, 200);
    EXPECT_GE(fifth, 450);
    // While a failure's answer is held back, another attempt from its address is refused
    // at once, unchecked.
    auto refusedJoins = [&] {
        // A refused join is journaled before its answer goes out, so the count rises while that
        // answer is still being held back. That makes the moment visible which the next step
        // needs.
        const QList<JournalEntry> entries = office->journal().entries();
        return std::count_if(entries.begin(), entries.end(),
                             [](const JournalEntry& e) { return e.service == u"tpinit" && e.outcome == u"refused"; });
    };
    const auto before = refusedJoins();
    RawClient held(office->port(), 20000);
    ASSERT_TRUE(held.write(JoinFrame("known", "wrong")));
    // Once the count has gone up, the attempt of held has been judged and its answer is waiting.
    // The next connection has to come within that time, hence the short sleep of 2 ms.
    for (QDeadlineTimer d(10000); refusedJoins() == before && !d.hasExpired();)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    {
        RawClient early(office->port(), 20000);
        std::string text;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(early.join("known", "wrong", &text), TPEPERM);
        // The text names the wait in whole seconds, and the pattern wants at least 1, so "wait 0
        // s" does not pass.
        EXPECT_TRUE(QString::fromStdString(text).contains(
            QRegularExpression(QStringLiteral("^too many failed logins, wait [1-9][0-9]* s$"))))
            << text;
        EXPECT_LT(MsSince(t0), 400);
    }
    // The delayed answer still arrives: the attempt turned away in between must not have displaced
    // it.
    EXPECT_EQ(held.joinAnswer(), TPEPERM);
    // The right password from another address joins, whatever this one did: a throttled
    // attempt is refused, never held and then let in, so the answer itself shows it was not
    // slowed (its time is the password check's, which a loaded machine stretches).
    RawClient elsewhere(office->port(), 20000, "127.0.0.2");
    EXPECT_EQ(elsewhere.join("known", "right"), 0);
}

// Failed joins from fresh addresses, as a station probing for user names sends them: a name
// that exists and one that does not are slowed alike and answer alike, so the time tells
// nothing about which workstation users there are.
TEST(BackOfficeLimits, FailedJoinsOfKnownAndUnknownNamesFromFreshAddressesAnswerAlike)
{
    auto office = StartOffice({});
    office->setUserPassword(QStringLiteral("known"), QStringLiteral("right"), kDefaultPasswordIterations);
    int address = 10;
    const auto lastTimes = [&](const char* user) {
        std::vector<qint64> ms;
        for (int i = 0; i < 6; ++i) {
            const std::string from = "127.0.1." + std::to_string(address++);
            RawClient c(office->port(), 20000, from.c_str());
            const auto t0 = std::chrono::steady_clock::now();
            EXPECT_EQ(c.join(user, "wrong"), TPEPERM) << user << " from " << from;
            ms.push_back(MsSince(t0));
        }
        // Attempts 4 to 6 are returned. The first three are left out because they are not slowed
        // yet, and their time is mostly hashing.
        return std::vector<qint64>(ms.end() - 3, ms.end());
    };
    const std::vector<qint64> known = lastTimes("known");
    const std::vector<qint64> unknown = lastTimes("nobody");
    for (size_t i = 0; i < known.size(); ++i) {
        EXPECT_GE(known[i], 200) << "known, attempt " << i + 4;
        EXPECT_GE(unknown[i], 200) << "unknown, attempt " << i + 4;
        // The two times may differ by less than a factor of 3, measured from the smaller one: 250
        // ms against 700 passes, 250 against 800 does not.
        EXPECT_LT(std::max(known[i], unknown[i]), 3 * std::min(known[i], unknown[i]))
            << "attempt " << i + 4 << ": known " << known[i] << " ms, unknown " << unknown[i] << " ms";
    }
}

// A station guessing the shared workstation user's password from its own address never
// keeps the stations of other addresses from joining.
TEST(BackOfficeLimits, WrongJoinsFromOneAddressLeaveOtherStationsJoining)
{
    auto office = StartOffice({});
    std::vector<std::unique_ptr<RawClient>> guesses;
    // All 40 joins are written before the first answer is read, so that they stand at the server
    // together.
    for (int i = 0; i < 40; ++i) {
        guesses.push_back(std::make_unique<RawClient>(office->port(), 20000, "127.0.0.2"));
        ASSERT_TRUE(guesses.back()->write(JoinFrame(BackOfficeFixture::kUser, "guess")));
    }
    // Every guess gets its refusal, whether it was checked or turned away, and none is left
    // without an answer.
    for (auto& g : guesses)
        EXPECT_EQ(g->joinAnswer(), TPEPERM);
    for (int i = 0; i < 3; ++i) {
        RawClient station(office->port(), 20000);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(station.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0) << i;
        EXPECT_LT(MsSince(t0), 1000) << i;
    }
}

TEST(BackOfficeLimits, StalledSubscriberIsDroppedWhileOthersKeepTheirRate)
{
    BackOfficeOptions o;
    // 4000 pushes of 4096 bytes make 16384000 bytes, nearly sixteen times this limit. A subscriber
    // that reads nothing must run into it.
    o.pushBacklogBytes = 1024 * 1024;
    auto office = StartOffice(o);
    RawClient stalled(office->port());
    ASSERT_EQ(stalled.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    // A small receive buffer, so that the kernel takes little off the server's hands and the
    // backlog builds up there.
    int rcv = 4096;
    ::setsockopt(stalled.fd, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof rcv);
    RawClient reader(office->port());
    ASSERT_EQ(reader.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    // Both acknowledgements are read before anything is published, so neither misses the first
    // push, and what the stalled client leaves unread from here on are pushes.
    for (RawClient* c : {&stalled, &reader}) {
        ASSERT_TRUE(c->write(RawClient::subscribeFrame(1, "K_TEST")));
        std::string ack;
        ASSERT_EQ(c->read(ack), wire::ReadResult::Frame);
    }
    const int messages = 4000;
    // The publisher stays a few pushes ahead of the reader, as a live feed does, so only the
    // stalled subscriber's backlog grows however slow a loaded machine makes the reader.
    const int ahead = 64;
    // Guards got and readerDone, which the draining thread writes and the publishing loop waits
    // on.
    std::mutex m;
    std::condition_variable moved;
    int got = 0;
    bool readerDone = false;
    std::thread drain([&] {
        std::string body;
        for (;;) {
            // The read stands outside the lock, since it may block and the publisher needs the
            // lock to look at the count.
            const bool frame = reader.read(body) == wire::ReadResult::Frame;
            std::lock_guard lock(m);
            if (frame && wire::Reader(body).kind() == wire::Kind::Push)
                ++got;
            // A failed read ends the draining too. The publisher then stops waiting and the test
            // goes on to report the missing messages, where it would otherwise hang.
            readerDone = !frame || got >= messages;
            moved.notify_all();
            if (readerDone)
                return;
        }
    });
    const QByteArray body(4096, 'p');
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < messages; ++i) {
        {
            // With nothing received yet, messages 0 to 63 go out and number 64 waits for the first
            // arrival. The block releases the lock before publish() is called.
            std::unique_lock lock(m);
            moved.wait(lock, [&] { return readerDone || i - got < ahead; });
        }
        office->publish(QStringLiteral("K_TEST"), QString(), body);
    }
    drain.join();
    EXPECT_EQ(got, messages);
    EXPECT_LT(MsSince(t0), 5000);
    // Reads away what had reached the client before it was dropped, then meets the end of the
    // connection.
    EXPECT_TRUE(ClosedByServer(stalled.fd));
    bool journaled = false;
    for (const JournalEntry& e : office->journal().entries())
        journaled |= e.service == QLatin1String("push") && e.outcome.startsWith(QLatin1String("dropped"));
    EXPECT_TRUE(journaled);
}

TEST(BackOfficeLimits, ServicesKeepWhatTheyBindToTheirConnection)
{
    auto office = StartOffice({});
    // BIND stores a name in the session of the calling connection, and WHO reads it back together
    // with the user. Neither handler keeps anything itself.
    office->services().add(QStringLiteral("BIND"), [](const ServiceRequest& r) {
        r.caller.session->setValue(QString::fromLatin1(ConnectionSession::kOperator), QString::fromLatin1(r.data));
        return ServiceReply::carray("bound");
    });
    office->services().add(QStringLiteral("WHO"), [](const ServiceRequest& r) {
        return ServiceReply::carray(
            r.caller.userName.toUtf8() + "/" +
            r.caller.session->value(QString::fromLatin1(ConnectionSession::kOperator)).toByteArray());
    });
    auto reply = [](RawClient& c, const std::string& frame) {
        c.write(frame);
        std::string body;
        c.read(body);
        wire::Reader in(body);
        // Steps over three numbers and two byte fields to reach the reply's data.
        in.u32(), in.u32(), in.u32(), in.bytes(), in.bytes();
        return std::string(in.bytes());
    };
    // Two connections of the same user. The last check expects b to have no operator, so what is
    // bound belongs to the connection and not to the user name.
    RawClient a(office->port()), b(office->port());
    ASSERT_EQ(a.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    ASSERT_EQ(b.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    EXPECT_EQ(reply(a, RawClient::callFrame(1, "BIND", "zhangwei")), "bound");
    EXPECT_EQ(reply(a, RawClient::callFrame(2, "WHO")), std::string(BackOfficeFixture::kUser) + "/zhangwei");
    EXPECT_EQ(reply(b, RawClient::callFrame(1, "WHO")), std::string(BackOfficeFixture::kUser) + "/");
}

TEST(BackOfficeData, FilesItCreatesArePrivate)
{
    QTemporaryDir dir;
    BackOfficeOptions o;
    o.databasePath = dir.filePath(QStringLiteral("bo.db"));
    o.journalFile = dir.filePath(QStringLiteral("journal.log"));
    // Under this umask an ordinary new file would come out as 0644, so the 0600 expected below
    // must be the back office's own doing. The old value is put back at the end, as the umask is
    // the whole process's.
    const mode_t old = ::umask(022);
    {
        auto office = StartOffice(o);
        // An update that changes no value still writes, and with it SQLite's -wal and -shm files
        // come into being. They are looked at while the office is open, because the last
        // connection to close normally removes them.
        office->database().exec(QStringLiteral("update tsysteminfo set l_init_date = l_init_date"));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st { };
            const QByteArray path = QFile::encodeName(o.databasePath) + suffix;
            ASSERT_EQ(::stat(path.constData(), &st), 0) << path.constData();
            EXPECT_EQ(st.st_mode & 0777, 0600u) << path.constData();
        }
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(o.journalFile).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(old);
}

// Resident bytes of this process (the back office runs inside it).
qint64 ResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, so 25600 pages of 4096 bytes give
    // 100 MiB. If the file cannot be read the result is 0.
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

TEST(BackOfficeLimits, FramesBeyondTheBytesInFlightAreRefusedAndMemoryStaysBounded)
{
    BackOfficeOptions o;
    o.maxInFlightBytes = 128 * 1024 * 1024;  // one 64 MiB frame, the rest for small ones
    auto office = StartOffice(o);
    office->services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    // Taken after the start, so that the memory of the office itself does not count as growth.
    const qint64 before = ResidentBytes();
    // 32 stations each announce a 64 MiB call and send its first 24 MiB: 768 MiB sent.
    const uint32_t announced = wire::kMaxFrameBytes;
    const std::string sent(24 * 1024 * 1024, 's');
    std::vector<std::unique_ptr<RawClient>> stations;
    int limited = 0;
    for (uint32_t i = 0; i < 32; ++i) {
        stations.push_back(std::make_unique<RawClient>(office->port(), 10000));
        RawClient& s = *stations.back();
        ASSERT_EQ(s.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        // The header is written by hand because the length announced is far more than what is
        // sent: four length bytes, the kind, and the call's id, 1 to 32, as four bytes with the
        // highest first.
        std::string head(4, '\0');
        head[0] = char(announced >> 24), head[1] = char(announced >> 16), head[2] = char(announced >> 8),
        head[3] = char(announced);
        head.push_back(char(wire::Kind::Call));
        head += std::string("\0\0\0", 3) + char(i + 1);
        // The full 24 MiB must go through for refused stations as well, so the server has to keep
        // reading what it has no use for.
        ASSERT_TRUE(s.write(head + sent));
    }
    // All but the one held are answered at once, while their bytes are still coming.
    for (size_t i = 1; i < stations.size(); ++i) {
        std::string body;
        ASSERT_EQ(stations[i]->read(body), wire::ReadResult::Frame) << i;
        wire::Reader in(body);
        ASSERT_EQ(in.kind(), wire::Kind::CallReply);
        EXPECT_EQ(in.u32(), uint32_t(i + 1));
        // After the id comes the error number. The rest of the reply is passed over up to the
        // data, which holds the text with the reason.
        if (in.u32() == TPELIMIT)
            ++limited;
        in.i32();
        in.bytes();
        in.bytes();
        EXPECT_NE(std::string(in.bytes()).find("too many bytes"), std::string::npos);
    }
    // One frame of the 32 fits within the bytes in flight, the other 31 do not.
    EXPECT_EQ(limited, 31);
    // The held frame and a chunk per link; the address sanitizer keeps what was freed
    // (up to 256 MiB) before it gives it back.
    qint64 bound = qint64(192) * 1024 * 1024;
#if defined(__SANITIZE_ADDRESS__)
    bound += qint64(256) * 1024 * 1024;
#endif
    const qint64 grown = ResidentBytes() - before;
    EXPECT_LT(grown, bound) << "grew by " << grown / (1024 * 1024) << " MiB";
    bool journaled = false;
    for (const JournalEntry& e : office->journal().entries())
        journaled |= e.service == QLatin1String("frame") && e.outcome.startsWith(QLatin1String("TPELIMIT"));
    EXPECT_TRUE(journaled);
    // A refused station's next call is served: its refused frame was thrown away as it came.
    {
        RawClient& s = *stations.back();
        // Completes the refused frame. Of the 67108864 bytes announced, the kind and the id took 5
        // and the first part 25165824, so 41943035 are left. The next call follows in the same
        // write: if the server threw away one byte too many or too few, it would not find id 99 at
        // the start of a frame.
        ASSERT_TRUE(s.write(std::string(announced - 5 - sent.size(), 's') + RawClient::callFrame(99, "ECHO", "after")));
        std::string body;
        ASSERT_EQ(s.read(body), wire::ReadResult::Frame);
        wire::Reader in(body);
        EXPECT_EQ(in.u32(), 99u);
        EXPECT_EQ(in.u32(), 0u);
    }
    // Another station joins and is served at once.
    const auto t0 = std::chrono::steady_clock::now();
    RawClient late(office->port());
    ASSERT_EQ(late.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    ASSERT_TRUE(late.write(RawClient::callFrame(1, "ECHO", "hi")));
    std::string body;
    ASSERT_EQ(late.read(body), wire::ReadResult::Frame);
    wire::Reader in(body);
    in.u32();
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_LT(MsSince(t0), 1000);
}

TEST(BackOfficeLimits, SubscriptionsAreBoundedInNumberAndSize)
{
    auto office = StartOffice({});
    RawClient s(office->port(), 20000);
    ASSERT_EQ(s.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    // The handle is the station's own number for its subscription; the filter goes with the type
    // to form the key that is limited in size.
    auto subscribe = [](uint32_t id, uint32_t handle, std::string_view type, std::string_view filter) {
        wire::Writer w(wire::Kind::Subscribe);
        w.u32(id).u32(handle).bytes(type).bytes(filter);
        return w.frame();
    };
    // Reads one acknowledgement: the id is passed over, then come the result as a signed number, 0
    // or -1 here, and a text.
    auto ack = [&](std::string* text = nullptr) {
        std::string body;
        EXPECT_EQ(s.read(body), wire::ReadResult::Frame);
        wire::Reader in(body);
        in.u32();
        const int rc = in.i32();
        if (text)
            text->assign(in.bytes());
        return rc;
    };
    std::string burst;
    const uint32_t allowed = server::kMaxSubscriptionsPerConnection;
    // Takes the limit from the server's own constant and gives each subscription another filter,
    // so that none repeats an earlier one.
    for (uint32_t i = 0; i < allowed; ++i)
        burst += subscribe(i, 1, "K_MANY", "L_FUND_ID=" + std::to_string(i));
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.write(burst));
    for (uint32_t i = 0; i < allowed; ++i)
        ASSERT_EQ(ack(), 0) << i;
    EXPECT_LT(MsSince(t0), 5000);
    std::string text;
    ASSERT_TRUE(s.write(subscribe(1, 1, "K_MANY", "L_FUND_ID=-1")));
    EXPECT_EQ(ack(&text), -1);
    EXPECT_NE(text.find("subscriptions at most"), std::string::npos) << text;
    // One byte over the permitted size in the filter alone. The connection is full as well at this
    // point, but the text has to speak of the size.
    ASSERT_TRUE(s.write(subscribe(2, 2, "K_BIG", std::string(server::kMaxSubscriptionKeyBytes + 1, 'f'))));
    EXPECT_EQ(ack(&text), -1);
    EXPECT_NE(text.find("limited to"), std::string::npos) << text;
    // The two refused subscriptions must not have been counted.
    EXPECT_EQ(office->subscriptionCount(), int(allowed));
    // A publish reaches the one subscription of its filter among thousands.
    EXPECT_EQ(office->publish(QStringLiteral("K_MANY"), QStringLiteral("l_fund_id=7"), "m"), 1);
    // Gone with the connection.
    ::shutdown(s.fd, SHUT_RDWR);
    // The server learns of the end in its own time, so the count is looked at every 10 ms for up
    // to 2 seconds.
    for (int i = 0; i < 200 && office->subscriptionCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(office->subscriptionCount(), 0);
}

}  // namespace

// Stations looping slow reads; another station's quick queries are answered beside them,
// not behind them.
TEST(BackOfficeFairness, SlowReadsOfSomeStationsLeaveAnotherStationsQueriesQuick)
{
    QTemporaryDir dir;
    BackOfficeOptions o;
    o.databasePath = dir.filePath(QStringLiteral("bo.db"));
    auto office = StartOffice(o);
    const quint16 port = office->port();
    // Counts to 300000 and ends, in contrast to the endless statements elsewhere: the slow
    // stations are meant to be answered again and again.
    const std::string slowSql = GateRequest(
                                    "with recursive c(x) as (select 1 union all select x + 1 from c where 300000 > x) "
                                    "select count(*) n from c")
                                    .toStdString();
    constexpr int kSlowStations = 4;
    // Every station's first query may open a reader, which reads the whole schema once: done
    // here, side by side, so that the measured queries meet readers already open.
    {
        const std::string first = GateRequest("select 1 n from dual").toStdString();
        std::vector<std::thread> warm;
        std::atomic<bool> warmFailed{false};
        // Five threads: one for each of the four slow stations and one for the quick one. They
        // note a failure in a flag, since an ASSERT inside a thread would leave just that thread's
        // function.
        for (int i = 0; i <= kSlowStations; ++i)
            warm.emplace_back([&] {
                RawClient c(port, 120000);
                std::string body;
                if (c.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) != 0 ||
                    c.call(1, "EXECSQL", first, body) != 0)
                    warmFailed = true;
            });
        for (std::thread& t : warm)
            t.join();
        ASSERT_FALSE(warmFailed);
    }
    std::atomic<bool> done{false};
    std::atomic<int> slowAnswered{0};
    std::atomic<bool> slowFailed{false};
    // Each slow station's answer times, in microseconds; one vector per thread, read after join.
    std::vector<std::vector<qint64>> slowUs(kSlowStations);
    std::vector<std::thread> slow;
    for (int i = 0; i < kSlowStations; ++i) {
        // i is captured by value because the loop changes it while the thread runs. Each thread
        // writes to slowUs[i] alone, so the vectors need no lock.
        slow.emplace_back([&, i] {
            RawClient c(port, 120000);
            if (c.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) != 0) {
                slowFailed = true;
                return;
            }
            // Logged in: a station with no login reads only briefly.
            office->bindOperator(QString::fromLatin1(BackOfficeFixture::kUser), 2);
            std::string body;
            for (uint32_t id = 1; !done; ++id) {
                const auto t0 = std::chrono::steady_clock::now();
                // An SQL error comes as text in a reply, so both the error number and the text are
                // checked. The thread then sets slowFailed, which also ends the measuring loop
                // below.
                if (c.call(id, "EXECSQL", slowSql, body) != 0 || body.find("ORA-") != std::string::npos) {
                    slowFailed = true;
                    return;
                }
                slowUs[i].push_back(
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
                ++slowAnswered;
            }
        });
    }
    RawClient quick(port, 20000);
    ASSERT_EQ(quick.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    const std::string one = GateRequest("select 1 n from dual").toStdString();
    std::vector<qint64> us;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // Until each slow station has been answered twice or so, so that the quick queries ran
    // beside whole slow ones.
    for (uint32_t id = 1;
         (slowAnswered < 2 * kSlowStations || us.size() < 100) && !slowFailed && std::chrono::steady_clock::now() < deadline;
         ++id) {
        std::string body;
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = quick.call(id, "EXECSQL", one, body);
        us.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
        if (rc != 0 || body.find("ORA-") != std::string::npos) {
            ADD_FAILURE() << "the quick query failed: " << body;
            break;
        }
    }
    // The slow stations see this after their current call, so joining them takes about one slow
    // read.
    done = true;
    for (std::thread& t : slow)
        t.join();
    ASSERT_FALSE(slowFailed);
    ASSERT_GE(slowAnswered, 2 * kSlowStations) << "the slow stations were not answered in time";
    std::sort(us.begin(), us.end());
    std::vector<qint64> slowAll;
    for (const auto& v : slowUs)
        slowAll.insert(slowAll.end(), v.begin(), v.end());
    std::sort(slowAll.begin(), slowAll.end());
    // With 100 samples this is index 95 of the sorted times, so four of them lie above it.
    const qint64 p95 = us[us.size() * 95 / 100];
    // The scale for the comparison: with slow reads of 80 ms in the middle, the 95th percentile of
    // the quick ones has to stay below 10 ms.
    const qint64 slowMedian = slowAll[slowAll.size() / 2];
    // Against the slow reads' own time, so that a loaded machine, which slows both, does not
    // decide it: a quick query queued behind a slow one would wait a good part of one,
    // the quick ones beside them take a small fraction. The 95th, not the 99th: on a shared
    // machine one or two of a hundred meet a stall of the machine's own.
    EXPECT_LT(p95, slowMedian / 8) << "p95 " << p95 << " us over " << us.size() << " queries, median " << us[us.size() / 2]
                                   << "; the slow reads' median " << slowMedian << " us";
}

// A station with no login sends endless reads on several links, each again as soon as it is
// answered; a trader's endless write holds the writer. Another station's reads are answered
// within a second all the while (all but one, which a loaded machine may stall), its writes
// once the trader's has stopped, and the endless statements stop soon.
TEST(BackOfficeFairness, NoStationHoldsTheGate)
{
    QTemporaryDir dir;
    BackOfficeOptions o;
    o.databasePath = dir.filePath(QStringLiteral("bo.db"));
    auto office = StartOffice(o);
    const quint16 port = office->port();
    // The trader's link and the other station's are logged in; the rest join after.
    RawClient trader(port, 20000), other(port, 20000);
    ASSERT_EQ(trader.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    ASSERT_EQ(other.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    // Gives operator 2 to the links of this user that are joined now. The endless readers join
    // later with the same user and so remain without a login, which is the difference the test
    // depends on.
    ASSERT_EQ(office->bindOperator(QString::fromLatin1(BackOfficeFixture::kUser), 2), 2);
    const std::string endlessRead =
        GateRequest("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) n from c")
            .toStdString();
    // Inserts rows without end for operator 2, so it holds the writer until it is stopped.
    const std::string endlessWrite =
        GateRequest("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) with recursive c(x) as "
                    "(select 1 union all select x + 1 from c) select 2, 'gate', 'k' || x, '' from c",
                    0)
            .toStdString();
    // Four links with four calls each keep 16 endless reads waiting or running.
    constexpr int kLinks = 4, kPipelined = 4;
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::atomic<qint64> longestMs{0};
    std::vector<std::thread> hostile;
    for (int i = 0; i < kLinks; ++i) {
        hostile.emplace_back([&] {
            RawClient c(port, 20000);
            if (c.join(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) != 0)
                return;
            // Every answer is sent again at once, so kPipelined stay outstanding.
            uint32_t id = 1;
            // When each call was sent, by its id. Answers may come in any order, and the id in the
            // answer finds the right start time.
            std::map<uint32_t, std::chrono::steady_clock::time_point> sent;
            // Leaves id at 5, the next one free, and the loop below carries on from there.
            for (; id <= uint32_t(kPipelined); ++id) {
                sent[id] = std::chrono::steady_clock::now();
                c.write(RawClient::callFrame(id, "EXECSQL", endlessRead));
            }
            std::string body;
            while (!done && c.read(body) == wire::ReadResult::Frame) {
                wire::Reader in(body);
                if (in.kind() != wire::Kind::CallReply)
                    continue;
                const uint32_t of = in.u32();
                const qint64 ms = MsSince(sent[of]);
                sent.erase(of);
                // Raises longestMs to ms if that is larger. When another thread gets in first,
                // compare_exchange_weak puts the current value into seen and the comparison is
                // made again, so a larger value is not overwritten by a smaller one.
                for (qint64 seen = longestMs; ms > seen && !longestMs.compare_exchange_weak(seen, ms);) { }
                ++answered;
                sent[id] = std::chrono::steady_clock::now();
                c.write(RawClient::callFrame(id++, "EXECSQL", endlessRead));
            }
        });
    }
    std::string writeReply;
    qint64 writeMs = 0;
    // writeReply and writeMs belong to this thread until writer.join(), after which they are
    // checked.
    std::thread writer([&] {
        const auto t0 = std::chrono::steady_clock::now();
        trader.call(1, "EXECSQL", endlessWrite, writeReply);
        writeMs = MsSince(t0);
    });
    // The other station's reads and writes, until the hostile links were answered a few
    // times each (their statements ran beside these).
    const std::string read = GateRequest("select count(*) n from tstockinfo").toStdString();
    const std::string write =
        GateRequest("update toperconfigure set vc_value = 'x' where l_operator_no = 2", 0).toStdString();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<qint64> readMs;
    qint64 slowestWrite = 0;
    int calls = 0;
    // Wants 32 answers to the endless reads and at least 20 calls of this station, or stops after
    // 60 seconds. The expectation on answered below then reports which it was.
    for (uint32_t id = 1; (answered < 2 * kLinks * kPipelined || calls < 20) && std::chrono::steady_clock::now() < deadline;
         ++id) {
        std::string body;
        // Every fourth call writes, so 20 calls are 15 reads and 5 writes. They are timed apart,
        // since a write may have to wait for the trader's and a read may not.
        const bool writing = id % 4 == 0;
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(other.call(id, "EXECSQL", writing ? write : read, body), 0);
        if (writing)
            slowestWrite = std::max(slowestWrite, MsSince(t0));
        else
            readMs.push_back(MsSince(t0));
        EXPECT_EQ(body.find("ORA-"), std::string::npos) << body;
        ++calls;
    }
    done = true;
    writer.join();
    // Unblock the hostile readers: their next answers end their loops.
    for (std::thread& t : hostile)
        t.join();
    // The second slowest: a held gate slows every read, while on a loaded machine one read may
    // meet a stall of the machine's own.
    std::sort(readMs.begin(), readMs.end());
    // The next line takes the second largest time, which needs two entries.
    ASSERT_GE(readMs.size(), 2u);
    EXPECT_LT(readMs[readMs.size() - 2], 1000) << "over " << calls << " calls, the slowest " << readMs.back() << " ms";
    // A write waits at most for the trader's to stop.
    EXPECT_LT(slowestWrite, 3000);
    // Had the loop ended by its deadline with fewer answers, the endless reads would have been
    // running on longer than allowed.
    EXPECT_GE(answered, 2 * kLinks * kPipelined) << "the hostile reads were not stopped in time";
    EXPECT_LT(longestMs, 5000) << "an endless read of a station with no login ran on";
    // The trader's write must have been cancelled, which ORA-01013 stands for, and not have failed
    // for some other reason such as a refused statement.
    EXPECT_NE(writeReply.find("ORA-01013"), std::string::npos) << writeReply;
    EXPECT_LT(writeMs, 5000);
}
