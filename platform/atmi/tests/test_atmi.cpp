// The workstation library against a real back office on loopback.

#include "testing/backoffice_fixture.h"
#include "testing/pushcallback.h"

#include "framework/data/common/gbktext.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

namespace {

// The type goes back as it came, so a STRING request gets a STRING reply; a request without a type
// is answered as CARRAY.
ServiceReply Echo(const ServiceRequest& r)
{
    ServiceReply reply;
    reply.bufferType = r.bufferType.isEmpty() ? QByteArray("CARRAY") : r.bufferType;
    reply.data = r.data;
    return reply;
}

// A test starts with its own thread joined to a fresh back office. If the join in SetUp fails, the
// fatal assertion skips the test body but TearDown still runs, so tpterm must also cope with a
// thread that holds no context.
class AtmiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bo_.services().add(QStringLiteral("ECHO"), Echo);
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0)
            << Atmi().tpstrerror(Atmi().gettperrno());
    }
    void TearDown() override { Atmi().tpterm(); }

    // A "CARRAY" call of ECHO-like services; the reply bytes or the error number.
    static int Call(const char* svc, const std::string& payload, std::string& reply, long timeoutMs = 0)
    {
        const auto& a = Atmi();
        char* in = a.tpalloc("CARRAY", nullptr, static_cast<long>(payload.size()));
        // Deliberately small. The library may move the buffer to fit the reply, which is why the
        // calls take its address and the tpfree below uses the pointer as it stands afterwards.
        char* out = a.tpalloc("CARRAY", nullptr, 16);
        std::memcpy(in, payload.data(), payload.size());
        long olen = 0;
        // A timeoutMs of 0 selects plain tpcall, which waits for as long as the join allows; other
        // values go through tpcallex with a limit of their own.
        const int rc = timeoutMs ? a.tpcallex(svc, in, static_cast<long>(payload.size()), &out, &olen, 0, timeoutMs, 0)
                                 : a.tpcall(svc, in, static_cast<long>(payload.size()), &out, &olen, 0);
        // Taken from gettperrno and not from rc, because the two calls fail differently: tpcall
        // returns -1, tpcallex the code itself.
        const int err = rc == 0 ? 0 : a.gettperrno();
        // On success olen bounds the copy, so zero bytes inside the data survive. On failure olen
        // is not used and the buffer is read as terminated text, which is how a service's failure
        // message reaches the test.
        reply.assign(out, rc == 0 ? static_cast<size_t>(olen) : std::strlen(out));
        a.tpfree(in);
        a.tpfree(out);
        return err;
    }

    BackOfficeFixture bo_;
};

TEST_F(AtmiTest, JoinChecksThePassword)
{
    const auto& a = Atmi();
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
    } cases[] = {
        {BackOfficeFixture::kUser, BackOfficeFixture::kPassword, true},
        {BackOfficeFixture::kUser, "wrong", false},
        {BackOfficeFixture::kUser, "", false},
        {"nobody", BackOfficeFixture::kPassword, false},
        {"tarn", "tarn-demo", true},  // the demo seed's user
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        // Ends the context left by SetUp or by the accepted case before, so that the result
        // belongs to this join alone.
        a.tpterm();
        const int rc = AtmiJoin(c.user, c.password);
        if (c.accepted) {
            EXPECT_EQ(rc, 0);
        } else {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(a.gettperrno(), TPEPERM);
        }
    }
}

TEST_F(AtmiTest, JoinWithoutReachableBackOfficeIsSystemError)
{
    const auto& a = Atmi();
    a.tpterm();
    const QByteArray saved = qgetenv("WSNADDR");
    for (const char* addr : {"", "no-port", "//127.0.0.1:1"}) {
        SCOPED_TRACE(addr);
        qputenv("WSNADDR", addr);
        EXPECT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), -1);
        EXPECT_EQ(a.gettperrno(), TPESYSTEM);
    }
    // The environment belongs to the whole process, so later joins would fail without this. The
    // EXPECT checks above do not leave the function, so this line is reached even when one of them
    // fails.
    qputenv("WSNADDR", saved);
}

TEST_F(AtmiTest, CallsWithoutContextAreProtocolErrors)
{
    // The fixture's join counts for the thread that made it. A new thread starts with no context,
    // and the call must fail with an error number instead of borrowing that one.
    std::thread([] {
        std::string reply;
        EXPECT_EQ(Call("ECHO", "x", reply), TPEPROTO);
    }).join();
}

TEST_F(AtmiTest, AThreadTakesOverItsCreatorsContext)
{
    const auto& a = Atmi();
    TPCONTEXT_T mine = TPINVALIDCONTEXT;
    ASSERT_EQ(a.tpgetctxt(&mine, 0), 0);
    ASSERT_NE(mine, TPNULLCONTEXT);
    EXPECT_EQ(a.tpgetctxt(nullptr, 0), -1);
    std::thread([&] {
        // Starts as the invalid value so that the comparison with TPNULLCONTEXT proves the call
        // has written it.
        TPCONTEXT_T none = TPINVALIDCONTEXT;
        ASSERT_EQ(a.tpgetctxt(&none, 0), 0);
        EXPECT_EQ(none, TPNULLCONTEXT);
        // A failed ASSERT inside the lambda ends only the lambda; the outer test goes on to its
        // own checks after the thread is joined.
        ASSERT_EQ(a.tpsetcontxt(mine, 0), 0);
        std::string reply;
        EXPECT_EQ(Call("ECHO", "taken over", reply), 0);
        EXPECT_EQ(reply, "taken over");
        EXPECT_EQ(a.tpsetcontxt(mine + 1000, 0), -1);  // no such context
    }).join();
    std::string reply;
    EXPECT_EQ(Call("ECHO", "still mine", reply), 0);  // the creator keeps it
}

TEST_F(AtmiTest, ServiceOutcomesMapToErrorNumbers)
{
    // A failure carries two things besides the error number: the service's own code, read through
    // gettpurcode, and a message, which arrives in the reply buffer encoded as GBK.
    bo_.services().add(QStringLiteral("FAILS"),
                       [](const ServiceRequest&) { return ServiceReply::failure(1234, QStringLiteral("额度不足")); });
    bo_.services().add(QStringLiteral("THROWS"),
                       [](const ServiceRequest&) -> ServiceReply { throw std::runtime_error("boom"); });
    std::string reply;
    // The length 3 has to be given, because a string built from the literal alone would stop at
    // the zero byte and test only "a".
    EXPECT_EQ(Call("ECHO", std::string("a\0b", 3), reply), 0);
    EXPECT_EQ(reply, std::string("a\0b", 3));
    EXPECT_EQ(Call("NO_SUCH_SERVICE", "x", reply), TPENOENT);
    EXPECT_EQ(Call("FAILS", "x", reply), TPESVCFAIL);
    EXPECT_EQ(Atmi().gettpurcode(), 1234);
    EXPECT_EQ(reply, testing_support::gbk("额度不足").toStdString());
    // An exception leaving the service still has to produce an answer, and one the caller can tell
    // from a failure the service reported itself.
    EXPECT_EQ(Call("THROWS", "x", reply), TPESVCERR);
}

TEST_F(AtmiTest, CallExReturnsTheCodeAndExplainsInTheReplyBuffer)
{
    bo_.services().add(QStringLiteral("FAILS"),
                       [](const ServiceRequest&) { return ServiceReply::failure(77, QStringLiteral("bad")); });
    const auto& a = Atmi();
    struct Case {
        const char* svc;
        // The expected return value: the service's own code if it ran and failed (77), or the
        // library's error number if there was no such service to run.
        int rc;
        std::string textStart;
    } cases[] = {
        {"FAILS", 77, "bad"},
        {"NO_SUCH_SERVICE", TPENOENT, "TPENOENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svc);
        char* in = a.tpalloc("CARRAY", nullptr, 4);
        char* out = a.tpalloc("CARRAY", nullptr, 2);  // too small for the text: it grows
        long olen = 0;
        EXPECT_EQ(a.tpcallex(c.svc, in, 4, &out, &olen, 0, 5000, 0), c.rc);
        // Only the start is compared, so the library may add an explanation after the name of the
        // error.
        EXPECT_EQ(std::string(out).substr(0, c.textStart.size()), c.textStart);
        a.tpfree(in);
        a.tpfree(out);
    }
}

TEST_F(AtmiTest, ReplyBufferGrowsAndTakesTheReplyType)
{
    bo_.services().add(QStringLiteral("BIG"),
                       [](const ServiceRequest&) { return ServiceReply::string(QByteArray(5000, 'z')); });
    const auto& a = Atmi();
    char* in = a.tpalloc("STRING", nullptr, 8);
    std::strcpy(in, "hi");
    char* out = a.tpalloc("CARRAY", nullptr, 10);
    long olen = 0;
    // The length 0 is allowed because the request is a STRING. The 10-byte CARRAY handed in for
    // the reply has to be both enlarged and retyped before it can hold the 5001 bytes.
    ASSERT_EQ(a.tpcall("BIG", in, 0, &out, &olen, 0), 0);
    EXPECT_EQ(olen, 5001);  // text and its terminator
    EXPECT_EQ(std::strlen(out), 5000u);
    a.tpfree(in);
    a.tpfree(out);
}

TEST_F(AtmiTest, StringRequestLengthComesFromTheText)
{
    // Written by the service and read only after tpcall has returned, when the service has
    // finished with it.
    QByteArray seen;
    bo_.services().add(QStringLiteral("SEE"), [&](const ServiceRequest& r) {
        seen = r.bufferType + ":" + r.data;
        return ServiceReply::string("ok");
    });
    const auto& a = Atmi();
    char* in = a.tpalloc("STRING", nullptr, 64);
    std::strcpy(in, "<a>1</a>");
    char* out = a.tpalloc("STRING", nullptr, 64);
    long olen = 0;
    ASSERT_EQ(a.tpcall("SEE", in, 0, &out, &olen, 0), 0);
    // Just the 8 characters of text arrive: neither the terminator nor the rest of the 64-byte
    // buffer is sent.
    EXPECT_EQ(seen, "STRING:<a>1</a>");
    EXPECT_STREQ(out, "ok");
    a.tpfree(in);
    a.tpfree(out);
}

TEST_F(AtmiTest, BadArgumentsAreRefusedLocally)
{
    const auto& a = Atmi();
    // Ordinary stack memory that never came from tpalloc. The library has to recognise this from
    // the pointer, without relying on any header in front of the data.
    char notTyped[16] = {};
    char* out = a.tpalloc("CARRAY", nullptr, 16);
    char* in = a.tpalloc("CARRAY", nullptr, 4);
    long olen = 0;
    EXPECT_EQ(a.tpcall("ECHO", notTyped, 4, &out, &olen, 0), -1);
    EXPECT_EQ(a.gettperrno(), TPEINVAL);
    // The buffer was allocated with 4 bytes, so a length of 5 would send memory beyond it.
    EXPECT_EQ(a.tpcall("ECHO", in, 5, &out, &olen, 0), -1);  // longer than the buffer
    EXPECT_EQ(a.gettperrno(), TPEINVAL);
    EXPECT_EQ(a.tpcall("", in, 4, &out, &olen, 0), -1);
    EXPECT_EQ(a.gettperrno(), TPEINVAL);
    // An unknown buffer type is reported as TPENOENT, unlike the TPEINVAL of the other bad
    // arguments.
    EXPECT_EQ(a.tpalloc("NOSUCHTYPE", nullptr, 4), nullptr);
    EXPECT_EQ(a.gettperrno(), TPENOENT);
    a.tpfree(notTyped);  // not ours: ignored
    a.tpfree(nullptr);
    a.tpfree(in);
    a.tpfree(out);
}

TEST_F(AtmiTest, ReallocKeepsTypeAndContentAndTheCallStillGoes)
{
    const auto& a = Atmi();
    char* b = a.tpalloc("STRING", nullptr, 4);
    // Four bytes take the terminator along, so the STREQ after growing also shows that it was
    // kept.
    std::memcpy(b, "abc", 4);
    char* grown = a.tprealloc(b, 64 * 1024);
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    // Fills 65535 bytes and leaves the last for the terminator, so the text uses the whole buffer
    // and the echoed length comes to 65535 + 1.
    std::memset(grown, 'x', 64 * 1024 - 1);
    grown[64 * 1024 - 1] = '\0';
    char* out = a.tpalloc("CARRAY", nullptr, 8);
    long olen = 0;
    ASSERT_EQ(a.tpcall("ECHO", grown, 0, &out, &olen, 0), 0);
    EXPECT_EQ(olen, 64 * 1024);  // a STRING reply keeps its terminator
    // From here on grown must not be used; shrunk is the pointer to free. Two bytes leave no room
    // for a terminator, hence the comparison by length below.
    char* shrunk = a.tprealloc(grown, 2);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(std::string(shrunk, 2), "xx");
    char notTyped[8] = {};
    EXPECT_EQ(a.tprealloc(notTyped, 8), nullptr);
    EXPECT_EQ(a.gettperrno(), TPEINVAL);
    a.tpfree(shrunk);
    a.tpfree(out);
}

TEST_F(AtmiTest, TimedOutCallLeavesNoReplyForTheNextCall)
{
    // The service needs 300 ms and the caller gives up after 100 ms, so the reply is due about 200
    // ms after the call has returned.
    bo_.services().add(QStringLiteral("SLOW"), [](const ServiceRequest& r) {
        QThread::msleep(300);
        return ServiceReply::carray("late:" + r.data);
    });
    std::string reply;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Call("SLOW", "first", reply, 100), TPETIME);
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    // The lower bound leaves some slack for timer ticks. The upper one lies below the service's
    // 300 ms, so passing it shows that the call ended by its own limit and not because the service
    // had finished.
    EXPECT_LT(waited, std::chrono::milliseconds(280));
    // The late reply arrives while the next calls run: none of them may take it.
    for (int i = 0; i < 20; ++i) {
        const std::string mine = "call" + std::to_string(i);
        ASSERT_EQ(Call("ECHO", mine, reply), 0);
        EXPECT_EQ(reply, mine);
        // Twenty rounds of 20 ms spread the calls over at least 400 ms, well past the moment when
        // the late reply comes in.
        QThread::msleep(20);
    }
}

TEST_F(AtmiTest, DelayedServiceFromTheAdminSurface)
{
    bo_.office().delayService(QStringLiteral("ECHO"), 250);
    std::string reply;
    EXPECT_EQ(Call("ECHO", "x", reply, 50), TPETIME);
    // The answer to "x" can arrive during this wait, and the reply must still be "y".
    EXPECT_EQ(Call("ECHO", "y", reply, 2000), 0);
    EXPECT_EQ(reply, "y");
    bo_.office().clearServiceOverrides();
    // The limit of 100 ms is shorter than the 250 ms delay, so success means that the delay is
    // gone.
    EXPECT_EQ(Call("ECHO", "z", reply, 100), 0);
}

TEST_F(AtmiTest, AsynchronousRepliesByDescriptorInAnyOrder)
{
    // The payload is the number of milliseconds to wait, and it comes back as the reply, so a
    // reply shows which request it belongs to.
    bo_.services().add(QStringLiteral("WAIT"), [](const ServiceRequest& r) {
        QThread::msleep(static_cast<unsigned long>(r.data.toInt()));
        return ServiceReply::carray(r.data);
    });
    const auto& a = Atmi();
    auto send = [&](const char* ms) {
        char* in = a.tpalloc("CARRAY", nullptr, 8);
        const long n = static_cast<long>(std::strlen(ms));
        std::memcpy(in, ms, static_cast<size_t>(n));
        const int cd = a.tpacall("WAIT", in, n, 0);
        // The request buffer may go as soon as tpacall returns, even though the reply is still
        // outstanding.
        a.tpfree(in);
        return cd;
    };
    // The declarators are initialised from left to right, so the requests go out as 200, 10, 80
    // while the replies are expected as 10, 80, 200.
    const int slow = send("200"), fast = send("10"), mid = send("80");
    ASSERT_GT(slow, 0);
    ASSERT_GT(fast, 0);
    ASSERT_GT(mid, 0);
    EXPECT_NE(slow, fast);
    char* out = a.tpalloc("CARRAY", nullptr, 8);
    long olen = 0;
    int cd = slow;
    // With TPNOBLOCK a reply that has not come yet is an error, but the descriptor stays valid and
    // is asked for again just below.
    EXPECT_EQ(a.tpgetrply(&cd, &out, &olen, TPNOBLOCK), -1);
    EXPECT_EQ(a.gettperrno(), TPEBLOCK);
    // While this waits for the 200 ms reply the other two arrive. They have to be kept for their
    // own descriptors, not dropped or handed over here.
    ASSERT_EQ(a.tpgetrply(&cd, &out, &olen, 0), 0);  // asked first, answered last
    EXPECT_EQ(std::string(out, static_cast<size_t>(olen)), "200");
    // The other two came meanwhile; "any" hands them over in the order they arrived.
    cd = 0;
    // TPGETANY does not look for the descriptor passed in; the one whose reply was taken is
    // written back to cd.
    ASSERT_EQ(a.tpgetrply(&cd, &out, &olen, TPGETANY), 0);
    EXPECT_EQ(cd, fast);
    ASSERT_EQ(a.tpgetrply(&cd, &out, &olen, TPGETANY), 0);
    EXPECT_EQ(cd, mid);
    EXPECT_EQ(std::string(out, static_cast<size_t>(olen)), "80");
    cd = fast;  // already taken
    EXPECT_EQ(a.tpgetrply(&cd, &out, &olen, 0), -1);
    EXPECT_EQ(a.gettperrno(), TPEBADDESC);
    a.tpfree(out);
}

// A block time for the next call alone: the wait gives up after it, the reply stays to be
// asked for, and the call after waits the join's block time again.
TEST_F(AtmiTest, ABlockTimeForTheNextCallBoundsOneWaitOnly)
{
    const auto& a = Atmi();
    // The delay of 600 ms is far above the 30 ms block time and above the 500 ms upper bound
    // below, so a wait ended by the reply itself would fail the test.
    bo_.office().delayService(QStringLiteral("ECHO"), 600);
    char* in = a.tpalloc("CARRAY", nullptr, 8);
    std::memcpy(in, "late", 4);
    int cd = a.tpacall("ECHO", in, 4, 0);
    a.tpfree(in);
    ASSERT_GT(cd, 0);
    char* out = a.tpalloc("CARRAY", nullptr, 8);
    long olen = 0;
    ASSERT_EQ(a.tpsblktime(30, TPBLK_MILLISECOND | TPBLK_NEXT), 0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(a.tpgetrply(&cd, &out, &olen, 0), -1);
    EXPECT_EQ(a.gettperrno(), TPETIME);
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(25));
    EXPECT_LT(waited, std::chrono::milliseconds(500));
    ASSERT_EQ(a.tpgetrply(&cd, &out, &olen, 0), 0) << "the time was for one wait, and the reply is still there";
    EXPECT_EQ(std::string(out, static_cast<size_t>(olen)), "late");
    a.tpfree(out);

    // For every later call of the context until it is set back to the join's.
    ASSERT_EQ(a.tpsblktime(30, TPBLK_MILLISECOND | TPBLK_ALL), 0);
    std::string reply;
    // Two calls in a row time out, which shows that TPBLK_ALL is not used up by the first wait as
    // TPBLK_NEXT is.
    EXPECT_EQ(Call("ECHO", "x", reply), TPETIME);
    EXPECT_EQ(Call("ECHO", "y", reply), TPETIME);
    // A time of 0 removes the setting. It is a valid value, unlike the -1 in the table below.
    ASSERT_EQ(a.tpsblktime(0, TPBLK_ALL), 0);
    bo_.office().clearServiceOverrides();
    EXPECT_EQ(Call("ECHO", "z", reply), 0);
    EXPECT_EQ(reply, "z");

    struct Bad {
        int time;
        long flags;
    };
    // One rule is broken at a time: a negative time, no scope, both scopes at once, both units at
    // once, and a flag bit outside the known ones.
    for (const Bad& b : {Bad{-1, TPBLK_NEXT}, Bad{5, 0}, Bad{5, TPBLK_NEXT | TPBLK_ALL},
                         Bad{5, TPBLK_NEXT | TPBLK_SECOND | TPBLK_MILLISECOND}, Bad{5, TPBLK_NEXT | 0x100}}) {
        EXPECT_EQ(a.tpsblktime(b.time, b.flags), -1) << b.time << " " << b.flags;
        EXPECT_EQ(a.gettperrno(), TPEINVAL);
    }
}

TEST_F(AtmiTest, ThreadsCallingAtOnceGetTheirOwnReplies)
{
    constexpr int kThreads = 8, kCalls = 200;
    std::atomic<int> wrong{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A new thread has no context, so each one joins for itself. A failed join is counted
            // as all 200 of its calls, since none of them is made.
            if (AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) != 0) {
                failed += kCalls;
                return;
            }
            for (int i = 0; i < kCalls; ++i) {
                // The payload names the thread and the call, for example "t3-17", so a reply
                // delivered to the wrong caller cannot pass as the right one.
                const std::string mine = "t" + std::to_string(t) + "-" + std::to_string(i);
                std::string reply;
                if (Call("ECHO", mine, reply) != 0)
                    ++failed;
                else if (reply != mine)
                    ++wrong;
            }
            // TearDown ends only the context of the main thread, so a worker has to end its own
            // before it exits.
            Atmi().tpterm();
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(AtmiTest, OneContextSharedByThreadsKeepsRepliesApart)
{
    const auto& a = Atmi();
    a.tpterm();
    // The last argument 0 replaces the default join of SetUp. The threads below neither join nor
    // set a context, and still call on this one.
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword, 0), 0);  // single context
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                // Unique over all threads, as no thread makes 1000 calls: thread 3 sends 3000 to
                // 3099.
                const std::string mine = std::to_string(t * 1000 + i);
                std::string reply;
                if (Call("ECHO", mine, reply) != 0 || reply != mine)
                    ++wrong;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong, 0);
    a.tpterm();
}

// ---- push ---------------------------------------------------------------------------------

class Receiver : public IPushClientCallback {
public:
    // Holds copies, so the messages stay readable after the delivery that brought them has
    // returned.
    struct Message {
        std::string type, keyWord, msgId, body;
    };
    long QueryInterface(const void*, void**) override { return -1; }
    // Counts references without ever deleting, so a Receiver can live on the test's stack and refs
    // shows whether the library still holds it. The owner must unregister it before it goes out of
    // scope.
    unsigned long AddRef() override { return ++refs; }
    unsigned long Release() override { return --refs; }
    const char* GetClientName() override { return ""; }
    void Receive(const char* t, const char* k, const char* id, const void* data, int len) override
    {
        std::lock_guard lock(mutex);
        // The length decides how much is copied, so a body may contain zero bytes. A null data
        // pointer becomes an empty body; the three texts must not be null.
        got.push_back({t, k, id, data ? std::string(static_cast<const char*>(data), static_cast<size_t>(len)) : ""});
        cv.notify_all();
    }
    void Closed() override
    {
        std::lock_guard lock(mutex);
        closed = true;
        cv.notify_all();
    }
    void Reserved() override { }

    bool waitFor(size_t n, int ms = 3000)
    {
        std::unique_lock lock(mutex);
        // The condition looks at the total received so far, so messages that came before the wait
        // count as well. The result is false if fewer than n have come when the time runs out.
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return got.size() >= n; });
    }
    bool waitClosed(int ms = 3000)
    {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return closed; });
    }
    std::vector<Message> messages()
    {
        // Copies under the lock, so a test can go through the result while further deliveries add
        // to got.
        std::lock_guard lock(mutex);
        return got;
    }

    std::atomic<int> refs{0};
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Message> got;
    bool closed = false;
};

// A push callback that calls the back office on the context the push came on: its
// replies must reach it although the context's own thread is busy running it.
class CallingReceiver : public Receiver {
public:
    void Receive(const char* t, const char* k, const char* id, const void* data, int len) override
    {
        const auto& a = Atmi();
        char* in = a.tpalloc("CARRAY", nullptr, 4);
        std::memcpy(in, "ping", 4);
        char* out = a.tpalloc("CARRAY", nullptr, 8);
        long olen = 0;
        syncOk = a.tpcall("ECHO", in, 4, &out, &olen, 0) == 0 && std::string(out, size_t(olen)) == "ping";
        int cd = a.tpacall("ECHO", in, 4, 0);
        // Uses the same out buffer again, at whatever address the first call left it, and asks for
        // the reply only if sending gave a descriptor.
        asyncOk = cd > 0 && a.tpgetrply(&cd, &out, &olen, 0) == 0 && std::string(out, size_t(olen)) == "ping";
        a.tpfree(in);
        a.tpfree(out);
        // Must stay last: it wakes the waiting test, which then reads syncOk and asyncOk at once.
        Receiver::Receive(t, k, id, data, len);
    }
    std::atomic<bool> syncOk{false}, asyncOk{false};
};

TEST_F(AtmiTest, PushCallbackMayCallOnItsOwnContext)
{
    const auto& a = Atmi();
    a.tpterm();
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword, 0), 0);  // single context
    CallingReceiver r;
    const long h = a.regpushclient(&r);
    ASSERT_NE(h, 0);
    char err[kPushErrorBufferSize];
    ASSERT_EQ(a.subscribe(h, "1003", "l_operator_no=1", err), 0) << err;
    ASSERT_EQ(bo_.office().publish(QStringLiteral("1003"), QStringLiteral("l_operator_no=1"), "x"), 1);
    // The callback makes two round trips before it records the message, and if one of them were
    // stuck the test should fail here instead of hanging.
    ASSERT_TRUE(r.waitFor(1, 10000));
    EXPECT_TRUE(r.syncOk);
    EXPECT_TRUE(r.asyncOk);
    a.unregpushclient(h);
    a.tpterm();
}

bool Eventually(const std::function<bool()>& done, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the clock, so it is evaluated at least once, even with a time
    // of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A subscriber that takes a while over each push and frees itself with its last reference;
// `late` counts calls that were still running when the unregister had returned.
class SlowSubscriber final : public testing_support::CountedPushCallback {
public:
    // Both flags belong to the test and are held by reference, because the subscriber may delete
    // itself while the test still needs the count.
    explicit SlowSubscriber(std::atomic<int>& late, std::atomic<bool>& returned) : late_(late), returned_(returned) { }
    void Receive(const char*, const char*, const char*, const void*, int) override
    {
        ++calls;
        if (unregisterInside) {
            // Cleared first, so that a further delivery does not try to unregister a second time.
            unregisterInside = false;
            selfUnregistered = Atmi().unregpushclient(handle) == 0;
            return;
        }
        // Stretches the delivery so that an unregister is likely to fall into the middle of one.
        // If it returned without waiting, this call would wake up, find returned_ set and be
        // counted as late.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (returned_)
            ++late_;
    }
    std::atomic<int> calls{0};
    long handle = 0;
    std::atomic<bool> unregisterInside{false}, selfUnregistered{false};

private:
    std::atomic<int>& late_;
    std::atomic<bool>& returned_;
};

// Under a flood of pushes no call reaches a subscriber once its unregister returned, so it
// may go at once; a subscriber may unregister itself from its own delivery.
TEST_F(AtmiTest, NoPushReachesASubscriberAfterItsUnregisterReturned)
{
    const auto& a = Atmi();
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        while (flooding)
            bo_.office().publish(QStringLiteral("1001"), QStringLiteral("1"), "flood");
    });
    std::atomic<int> late{0};
    char err[kPushErrorBufferSize];
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> returned{false};
        auto* s = new SlowSubscriber(late, returned);
        const long h = a.regpushclient(s);
        ASSERT_NE(h, 0);
        ASSERT_EQ(a.subscribe(h, "1001", "1", err), 0) << err;
        // Unregistering is only a real test once deliveries are running, so the round waits for
        // the first one.
        ASSERT_TRUE(Eventually([&] { return s->calls > 0; }, 10000));
        s->Release();  // the registration holds the last reference
        // This may delete the subscriber, so s is not touched again; only late and returned are
        // used from here.
        EXPECT_EQ(a.unregpushclient(h), 0);
        returned = true;
    }
    std::atomic<bool> never{false};
    auto* self = new SlowSubscriber(late, never);
    // The handle and the flag have to be in place before subscribe, since a delivery may come on
    // another thread right after it and reads both.
    self->handle = a.regpushclient(self);
    self->unregisterInside = true;
    ASSERT_EQ(a.subscribe(self->handle, "1001", "1", err), 0) << err;
    EXPECT_TRUE(Eventually([&] { return bool(self->selfUnregistered); }, 10000));
    // The test keeps its own reference until here because the wait above still reads the object
    // after it has unregistered itself.
    self->Release();
    flooding = false;
    // The flood has to end before the fixture and the local flag it uses go away.
    flood.join();
    EXPECT_EQ(late, 0);
}

TEST_F(AtmiTest, SubscribersGetOnlyTheirMessagesInOrder)
{
    const auto& a = Atmi();
    Receiver r1, r2;
    const long h1 = a.regpushclient(&r1), h2 = a.regpushclient(&r2);
    ASSERT_NE(h1, 0);
    ASSERT_NE(h2, 0);
    EXPECT_EQ(r1.refs, 1);
    char err[kPushErrorBufferSize];
    ASSERT_EQ(a.subscribe(h1, "1003", "l_operator_no=1", err), 0) << err;
    ASSERT_EQ(a.subscribe(h2, "1003", "l_operator_no=2", err), 0) << err;
    ASSERT_EQ(a.subscribe(h2, "1001", "1", err), 0) << err;
    ASSERT_EQ(a.subscribe(h2, "1001", "2", err), 0) << err;

    // Key names match without case, values exactly; the publisher's filter is the key word.
    struct Pub {
        // Bodies marked "x" must reach nobody: operator 3 has no subscriber, "1 " differs from "1"
        // by its trailing space, and nobody subscribed to type 1031. That leaves "a" and "d" for
        // r1, and "b", "c" and the empty body for r2.
        const char* type;
        const char* filter;
        const char* body;
    } pubs[] = {
        {"1003", "L_OPERATOR_NO=1", "a"},
        {"1003", "l_operator_no=2", "b"},
        {"1003", "l_operator_no=3", "x"},
        {"1001", "2", "c"},
        {"1003", "l_operator_no=1", "d"},
        {"1003", "l_operator_no=1 ", "x"},
        {"1001", "1", ""},
        {"1031", "1", "x"},
    };
    for (const Pub& p : pubs)
        bo_.office().publish(QString::fromLatin1(p.type), QString::fromLatin1(p.filter), p.body);
    ASSERT_TRUE(r1.waitFor(2));
    ASSERT_TRUE(r2.waitFor(3));
    // The waits above end as soon as enough messages have come. This pause gives wrongly delivered
    // ones time to show up before the exact counts are checked.
    QThread::msleep(50);
    const auto m1 = r1.messages(), m2 = r2.messages();
    ASSERT_EQ(m1.size(), 2u);
    // The subscriber sees the publisher's spelling of the key, not the lower-case one it
    // subscribed with.
    EXPECT_EQ(m1[0].keyWord, "L_OPERATOR_NO=1");
    EXPECT_EQ(m1[0].body, "a");
    EXPECT_EQ(m1[1].body, "d");
    EXPECT_NE(m1[0].msgId, m1[1].msgId);
    ASSERT_EQ(m2.size(), 3u);
    EXPECT_EQ(m2[0].body, "b");
    EXPECT_EQ(m2[1].type, "1001");
    // Filter "2" comes before "1" because that was the order of publishing, although the
    // subscriptions were made the other way round.
    EXPECT_EQ(m2[1].keyWord, "2");
    EXPECT_EQ(m2[2].keyWord, "1");
    EXPECT_EQ(m2[2].body, "");  // an empty body arrives as such

    EXPECT_EQ(a.unregpushclient(h1), 0);
    EXPECT_EQ(r1.refs, 0);
    EXPECT_EQ(a.unsubscribe(h2, "1", "", "", err), 0);
    EXPECT_EQ(r2.refs, 0);  // "all" ends the registration
    EXPECT_EQ(bo_.office().subscriptionCount(), 0);
}

TEST_F(AtmiTest, UnsubscribeOneFilterAndErrorTexts)
{
    const auto& a = Atmi();
    Receiver r;
    const long h = a.regpushclient(&r);
    char err[kPushErrorBufferSize];
    ASSERT_EQ(a.subscribe(h, "1001", "1", err), 0);
    // Repeating a subscription succeeds but adds nothing, so the count stays at 1 and a single
    // unsubscribe is enough.
    ASSERT_EQ(a.subscribe(h, "1001", "1", err), 0);  // once per filter
    EXPECT_EQ(bo_.office().subscriptionCount(), 1);
    EXPECT_EQ(a.unsubscribe(h, "0", "1001", "2", err), -1);
    EXPECT_NE(std::string(err), "");
    EXPECT_EQ(a.unsubscribe(h, "0", "1001", "1", err), 0);
    // Success empties the buffer, so the text of the failure before it does not linger.
    EXPECT_STREQ(err, "");
    EXPECT_EQ(a.subscribe(999999, "1001", "1", err), -1);
    EXPECT_NE(std::string(err), "");
    a.unregpushclient(h);
}

TEST_F(AtmiTest, OwnPublicationIsRelayedInOrder)
{
    const auto& a = Atmi();
    bo_.office().bindOperator(QString::fromLatin1(BackOfficeFixture::kUser), 2);  // a station publishes as its operator
    Receiver r;
    const long h = a.regpushclient(&r);
    char err[kPushErrorBufferSize];
    ASSERT_EQ(a.subscribe(h, "1019", "l_operator_no=3", err), 0) << err;
    for (int i = 0; i < 100; ++i) {
        const std::string body = std::to_string(i);
        // The body goes by length, without a terminator, and is local to the loop, so the library
        // must be done with it when pushmsg returns.
        ASSERT_EQ(a.pushmsg(h, 50, "1019", "l_operator_no=3", body.data(), static_cast<int>(body.size()), err), 0) << err;
    }
    ASSERT_TRUE(r.waitFor(100));
    const auto got = r.messages();
    // waitFor has ensured at least 100 messages, so the index is in range; message i must carry
    // the number i, which catches a lost, doubled or swapped one.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(got[static_cast<size_t>(i)].body, std::to_string(i));
    a.unregpushclient(h);
}

TEST_F(AtmiTest, DroppedConnectionIsReported)
{
    const auto& a = Atmi();
    Receiver r;
    const long h = a.regpushclient(&r);
    char err[kPushErrorBufferSize];
    ASSERT_EQ(a.subscribe(h, "1001", "1", err), 0);
    EXPECT_TRUE(a.getconnectstate());
    bo_.office().publish(QStringLiteral("1001"), QStringLiteral("1"), "before");
    ASSERT_TRUE(r.waitFor(1));
    EXPECT_EQ(bo_.office().dropConnections(QString::fromLatin1(BackOfficeFixture::kUser)), 1);
    // The loss is noticed some time after the back office drops the connection, so the state is
    // read only after Closed has been called.
    ASSERT_TRUE(r.waitClosed());
    EXPECT_FALSE(a.getconnectstate());
    std::string reply;
    EXPECT_EQ(Call("ECHO", "x", reply), TPESYSTEM);
    a.unregpushclient(h);
    // A new join works again.
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    EXPECT_TRUE(a.getconnectstate());
    EXPECT_EQ(Call("ECHO", "again", reply), 0);
}

}  // namespace
