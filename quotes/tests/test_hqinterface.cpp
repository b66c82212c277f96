// The binding over a probe library that stands where libquoteapi.so would be.

#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include "framework/data/common/progdir.h"
#include "platform/quoteapi/hqwire.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>
#include <gtest/gtest.h>

using testing_support::ErrorOf;
using testing_support::ScopedProgramDir;

namespace {

// The probe copied into a private program folder under the library's name.
class ProbeLibrary {
public:
    explicit ProbeLibrary(const ScopedProgramDir& dir)
    {
        // The copy gives each folder its own library file. The loader treats separate files as
        // separate libraries, so each copy has its own counters and call log.
        const QString source = QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteprobe.so");
        path_ = dir.file(QStringLiteral("libquoteapi.so"));
        EXPECT_TRUE(QFile::copy(source, path_)) << source.toStdString();
        // Opening a file that is already loaded returns the same library, so this handle and the
        // binding under test see one set of probe state.
        handle_ = ::dlopen(QFile::encodeName(path_).constData(), RTLD_NOW);
        EXPECT_NE(handle_, nullptr) << dlerror();
        reset();
    }
    ~ProbeLibrary()
    {
        // Drops only the reference taken here; the library stays loaded while another handle to it
        // is open.
        if (handle_)
            ::dlclose(handle_);
    }
    // Fn must match the export's real signature, which the compiler cannot check. An unknown name
    // gives a null pointer, so it must not be called unless the probe exports it.
    template <typename Fn>
    Fn fn(const char* name) const
    {
        return reinterpret_cast<Fn>(::dlsym(handle_, name));
    }
    void reset() const { fn<void (*)()>("ProbeReset")(); }
    int freed() const { return fn<int (*)()>("ProbeFreed")(); }
    std::string calls() const
    {
        // The log comes back as text up to its first zero byte, and the size passed along tells
        // the probe how much room there is.
        char buf[4096];
        fn<int (*)(char*, int)>("ProbeCalls")(buf, sizeof buf);
        return buf;
    }
    void setReply(const std::string& bytes) const
    {
        // The length travels with the bytes because a reply is binary and may hold zeros.
        fn<void (*)(const char*, int)>("ProbeSetReply")(bytes.data(), static_cast<int>(bytes.size()));
    }
    // Makes a reply directly, without a query. Whoever receives it has to give it back, through
    // HqFreeBuffer or a record that took it over.
    void* makeReply(const std::string& bytes) const
    {
        return fn<void* (*)(const char*, int)>("ProbeMakeReply")(bytes.data(), static_cast<int>(bytes.size()));
    }

private:
    QString path_;
    void* handle_ = nullptr;
};

}  // namespace

// A failure is never kept: every call looks again, so the library is found once it appears.
TEST(HqInterface, MissingLibraryOnEveryCallThenPresent)
{
    ScopedProgramDir dir;
    const QString missing = dir.file(QStringLiteral("libquoteapi.so")) + QStringLiteral("文件不存在！");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ErrorOf([] { HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 50); }), missing);
        EXPECT_EQ(ErrorOf([] { HqCheckConnect(QStringLiteral("1")); }), missing);
        EXPECT_EQ(ErrorOf([] { SubscribeQuoteList(nullptr, 0, nullptr); }), missing);
    }
    // The size query answers -1 where the other calls raise. The pointer 16 is merely non-null and
    // is not read, as no library is there to receive it.
    EXPECT_EQ(HqGetBufferSize(reinterpret_cast<void*>(16)), -1);  // a library that cannot tell
    ProbeLibrary probe(dir);
    // The probe has been reset and given no reply, so the query reaches it and returns null
    // instead of raising.
    EXPECT_EQ(HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 50), nullptr);
    // an export the probe lacks
    EXPECT_TRUE(ErrorOf([] { HqCheckConnect(QStringLiteral("1")); })
                    .startsWith(QStringLiteral("从") + dir.file(QStringLiteral("libquoteapi.so")) +
                                QStringLiteral("中加载CheckConnect失败！")));
}

// Giving a reply back and asking its size go to the library bound from this folder, also
// once its file is gone; another folder is bound afresh, and one without the library fails.
TEST(HqInterface, ReplyCallsStayWithTheLibraryOfTheirFolder)
{
    ScopedProgramDir dir;
    const QString file = dir.file(QStringLiteral("libquoteapi.so"));
    {
        ProbeLibrary probe(dir);
        void* reply = probe.makeReply("abc");
        EXPECT_EQ(HqGetBufferSize(reply), 3);
        HqFreeBuffer(reply);
        EXPECT_EQ(probe.freed(), 1);
        // On Linux a removed file stays usable while it is mapped. A new query looks for the file
        // and raises, but replies already handed out can still be measured and released.
        ASSERT_TRUE(QFile::remove(file));
        EXPECT_EQ(ErrorOf([] { HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 50); }),
                  file + QStringLiteral("文件不存在！"));
        reply = probe.makeReply("de");
        EXPECT_EQ(HqGetBufferSize(reply), 2);
        HqFreeBuffer(reply);
        EXPECT_EQ(probe.freed(), 2);
    }
    // From here on this is the program folder, although the first one still exists.
    ScopedProgramDir other;
    EXPECT_EQ(HqGetBufferSize(reinterpret_cast<void*>(16)), -1);
    // Unlike the size query, releasing raises when the folder has no library, even for a null
    // pointer.
    EXPECT_EQ(ErrorOf([] { HqFreeBuffer(nullptr); }),
              other.file(QStringLiteral("libquoteapi.so")) + QStringLiteral("文件不存在！"));
    ProbeLibrary again(other);
    EXPECT_EQ(HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 50), nullptr);
    void* reply = again.makeReply("xyz");
    EXPECT_EQ(HqGetBufferSize(reply), 3);
    HqFreeBuffer(reply);
    // One, not three: this copy counts separately from the first.
    EXPECT_EQ(again.freed(), 1);
}

TEST(HqInterface, BrokenLibraryFailsToLoad)
{
    ScopedProgramDir dir;
    // The file exists, so the error is the one for a failed load and not the one for a missing
    // file.
    dir.writeFile(QStringLiteral("libquoteapi.so"), "not a library");
    const QString error = ErrorOf([] { HqIsAllConnected(); });
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("加载") + dir.file(QStringLiteral("libquoteapi.so")) + QStringLiteral("失败!")))
        << error.toStdString();
}

// Three group calls in the order 0, 1, 2, each with its own entries, also for count 0.
TEST(HqInterface, ListSubscriptionsSplitByGroup)
{
    ScopedProgramDir dir;
    ProbeLibrary probe(dir);
    // Each entry is seven characters with no separator: one for the market and six for the code,
    // padded with a blank if shorter. The fourth has a blank market and is left out, so five
    // entries go in and four come out. The groups are mixed on purpose, and within a group the
    // order is kept.
    const std::string entries = std::string("1600000") + "H00700 " + "7IF2701" + " 000000" + "2000001";
    struct Case {
        void (*call)(const char*, int, IHqCallBack*);
        const char* expected;
    };
    // The Ex variants differ only in group 0; groups 1 and 2 go through the plain calls.
    const Case cases[] = {
        {&SubscribeQuoteList, "Sub(0,2:16000002000001);Sub(1,1:H00700 );Sub(2,1:7IF2701);"},
        {&SubscribeQuoteListEx, "SubEx(0,2:16000002000001);Sub(1,1:H00700 );Sub(2,1:7IF2701);"},
        {&UnsubscribeQuoteList, "Un(0,2:16000002000001);Un(1,1:H00700 );Un(2,1:7IF2701);"},
        {&UnsubscribeQuoteListEx, "UnEx(0,2:16000002000001);Un(1,1:H00700 );Un(2,1:7IF2701);"},
    };
    for (const Case& c : cases) {
        probe.reset();
        c.call(entries.data(), 5, nullptr);
        EXPECT_EQ(probe.calls(), c.expected);
    }
    probe.reset();
    // With count 0 the list pointer is not needed, so null is accepted.
    SubscribeQuoteList(nullptr, 0, nullptr);
    EXPECT_EQ(probe.calls(), "Sub(0,0:);Sub(1,0:);Sub(2,0:);");

    // A market outside the groups raises before any call is made.
    probe.reset();
    // The good entry comes first, so a split that called the library as it went would leave a call
    // in the log.
    const std::string bad = std::string("1600000") + "5123456";
    EXPECT_EQ(ErrorOf([&] { SubscribeQuoteList(bad.data(), 2, nullptr); }), QStringLiteral("未定义的市场类型:5"));
    EXPECT_EQ(probe.calls(), "");
}

TEST(HqInterface, PriceFunctionsAndRecordsGiveRepliesBack)
{
    ScopedProgramDir dir;
    ProbeLibrary probe(dir);
    hqwire::Quote q;
    q.marketType = 0x1101;
    q.code = "600000";
    // Raw prices are in thousandths here: 7850 reads as 7.85.
    q.last = 7850;
    probe.setReply(hqwire::BuildRealTime(q));
    EXPECT_DOUBLE_EQ(GetRealTimePrice(QStringLiteral("1"), QStringLiteral("600000"), 50), 7.85);
    EXPECT_EQ(probe.freed(), 1);

    // A reply without a quote gives the price 0 rather than an error, and is still released.
    probe.setReply(hqwire::BuildNoQuote(hqwire::kReplyRealTime));
    EXPECT_DOUBLE_EQ(GetRealTimePrice(QStringLiteral("1"), QStringLiteral("600000"), 50), 0);
    EXPECT_EQ(probe.freed(), 2);

    // A futures quote makes the price function raise. The count of 3 below shows that the reply is
    // given back on that path too.
    q.marketType = 0x4500;
    q.code = "IF2701";
    probe.setReply(hqwire::BuildRealTime(q));
    EXPECT_EQ(ErrorOf([] { GetRealTimePrice(QStringLiteral("7"), QStringLiteral("IF2701"), 50); }),
              QStringLiteral("暂时不支持的类型！"));
    EXPECT_EQ(probe.freed(), 3);

    q.marketType = 0x2103;
    q.code = "00700";
    q.hongKong = true;
    // The cast stores 4294967291, which has the same 32 bits as -5; divided by 1000 that is
    // -0.005.
    q.last = static_cast<std::uint32_t>(-5);  // read as signed outside kind 0
    q.prevClose = 368000;
    probe.setReply(hqwire::BuildHisTrend(q, {}));
    EXPECT_DOUBLE_EQ(GetHisTrendPrice(QStringLiteral("H"), QStringLiteral("00700")), -0.005);
    EXPECT_EQ(probe.freed(), 4);

    // The record asks the library for the length when none is given.
    std::string his = hqwire::BuildHisTrend(q, std::vector<hqwire::HisTrendPoint>(5));
    his[16 + 120] = 50;  // claims 50 points
    {
        THisTrendHQ h;
        ASSERT_TRUE(h.AssignReply(probe.makeReply(his), QStringLiteral("H"), QStringLiteral("00700")));
        EXPECT_EQ(h.Length(), static_cast<int>(his.size()));
        // The claimed 50 is cut to the five points that the length has room for.
        EXPECT_EQ(h.GetCount(), 5);
    }
    // Checked after the block, since the record gives its reply back when it is destroyed.
    EXPECT_EQ(probe.freed(), 5);
}
