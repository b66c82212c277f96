// The middleware data layer against a scripted gate: joins, calls, requests, replies,
// edits written back, transactions and the helpers of the request text.
#include "fakegate.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/layer/ovstuxdbs.h"

#include "testing/testing.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedProgramDir;

QByteArray field(const QByteArray& block, int offset, int size)
{
    return block.mid(offset, size);
}

QByteArray padded(const QByteArray& text, int size)
{
    return text + QByteArray(size - text.size(), '\0');
}

// googletest builds a new fixture for each test, so gate scripts, counters and db settings start
// afresh. Environment variables belong to the process and do not, so they are set and removed by
// hand.
class Join : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("tuxedo_pass", "apppw");
        // ConnectionTypeOneStaysJoinedAndJoinsOnFailure sets this variable to 1; clearing it here
        // keeps that mode out of the tests that follow.
        qunsetenv("TUXEDO_CONNECTION_TYPE");
        db.TuxedoUserName = QStringLiteral("user1");
        db.TuxedoClientName = QStringLiteral("client1");
        db.TuxedoUserPassword = QStringLiteral("userpw");
    }
    void TearDown() override { qunsetenv("tuxedo_pass"); }
    ScopedProgramDir home;
    FakeGate gate;
    TuxedoDBS db;
};

// Fields are compared at fixed offsets: four 32-byte texts, two 4-byte numbers, then the data at
// 136. Level 0 fills the user name, level 1 the application password, level 2 these two plus the
// client name and the data. Level 7 must give the same block as 2.
TEST_F(Join, BlockFieldsFollowTheAuthenticationLevel)
{
    struct Case {
        int level;
        bool user, client, app, data;
    } cases[] = {{0, true, false, false, false},
                 {1, false, false, true, false},
                 {2, true, true, true, true},
                 {7, true, true, true, true}};
    for (const Case& c : cases) {
        gate.authLevel = c.level;
        ASSERT_EQ(TuxedoInit(&db), 0);
        const QByteArray& b = gate.lastBlock;
        SCOPED_TRACE(c.level);
        EXPECT_EQ(field(b, 0, 32), padded(c.user ? "user1" : "", 32));
        EXPECT_EQ(field(b, 32, 32), padded(c.client ? "client1" : "", 32));
        EXPECT_EQ(field(b, 64, 32), padded(c.app ? "apppw" : "", 32));
        EXPECT_EQ(field(b, 96, 32), QByteArray(32, '\0'));
        // The length is explicit because the literal holds NULs; built from the plain C string,
        // the array would end after its first byte.
        EXPECT_EQ(field(b, 128, 4), QByteArray("\x20\0\0\0", 4));
        EXPECT_EQ(field(b, 132, 4), c.data ? QByteArray("\x07\0\0\0", 4) : QByteArray(4, '\0'));
        EXPECT_EQ(field(b, 136, 32), padded(c.data ? "userpw" : "", 32));
    }
}

// 31 characters count as too long although they would fit the 32-byte field with a NUL. Five
// failures are scripted so that a retry would show up as a count above 1.
TEST_F(Join, OverlongNameJoinsOnceWithoutBlock)
{
    db.TuxedoUserName = QString(31, QLatin1Char('u'));
    gate.failTpinit = 5;
    EXPECT_EQ(TuxedoInit(&db), -1);
    EXPECT_EQ(gate.tpinitCalls, 1);
    EXPECT_EQ(gate.tpinitNullCalls, 1);
}

TEST_F(Join, RetriesUntilTheJoinSucceeds)
{
    gate.failTpinit = 3;
    EXPECT_EQ(TuxedoInit(&db), 0);
    EXPECT_EQ(gate.tpinitCalls, 4);
}

TEST_F(Join, EveryCallJoinsAndLeavesByDefault)
{
    CallQueryGate("a", &db);
    CallQueryGate("b", &db);
    EXPECT_EQ(gate.tpinitCalls, 2);
    EXPECT_EQ(gate.tptermCalls, 4);  // before each join and after each call
    EXPECT_EQ(gate.requests, (QByteArrayList{"a", "b"}));
}

// tpcallCalls adds up over the test: "a" is sent once with no join, "b" fails, joins and is sent
// again, which makes 3. With two failures scripted, "c" fails on the resend too, and that error is
// raised.
TEST_F(Join, ConnectionTypeOneStaysJoinedAndJoinsOnFailure)
{
    qputenv("TUXEDO_CONNECTION_TYPE", "1");
    CallQueryGate("a", &db);
    EXPECT_EQ(gate.tpinitCalls, 0);
    EXPECT_EQ(gate.tptermCalls, 0);
    gate.failTpcall = 1;
    CallQueryGate("b", &db);
    EXPECT_EQ(gate.tpinitCalls, 1);
    EXPECT_EQ(gate.tpcallCalls, 3);
    EXPECT_EQ(gate.tptermCalls, 0);
    gate.failTpcall = 2;
    try {
        CallQueryGate("c", &db);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("调用tpcall失败:6TPENOENT - no entry"));
    }
}

TEST_F(Join, FailedJoinIsRaisedAndLeaves)
{
    // 20 failures outlast the retries, so the join error surfaces before any request is sent.
    gate.failTpinit = 20;
    try {
        CallQueryGate("a", &db);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("初始化TUXEDO失败:6TPENOENT - no entry"));
    }
    EXPECT_EQ(gate.tpcallCalls, 0);
}

TEST_F(Join, EmptyRequestStillSendsAString)
{
    EXPECT_EQ(CallQueryGate("", &db), ParamsReply(1));
    EXPECT_EQ(gate.requests, QByteArrayList{""});
}

TEST_F(Join, StatisticsArePublishedWhenSwitchedOn)
{
    QueryGateSettings().ShowStatus = true;
    // Calls keeps counting across the tests of the process, so the check is relative: the old
    // count plus the 2 calls made here.
    const qint64 before = QueryGateStatistics().Calls;
    CallQueryGate("a", &db);
    CallQueryGate("bb", &db);
    QueryGateSettings().ShowStatus = false;
    const QByteArray status = qgetenv("K52_TRADE_QUERYGATE");
    EXPECT_TRUE(status.startsWith(QByteArray::number(before + 2) + '|')) << status.constData();
    EXPECT_TRUE(status.endsWith('|'));
    // The text ends with a bar, so split() yields an empty last piece: 8 pieces mean 7 values.
    EXPECT_EQ(status.split('|').size(), 8);
    EXPECT_TRUE(status.endsWith("|2|" + QByteArray::number(ParamsReply(1).size()) + "|"));
}

TEST_F(Join, QueryGateLogMasksPasswords)
{
    WriteQueryGateLog(QStringLiteral("SQL:<DataParam Password=\"s3cret\"/>"));
    QFile log(home.file(QStringLiteral("querygate.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_TRUE(text.contains("SQL:"));
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));
}

// Markers are numbered from 0 in the order they appear outside quotes. The doubled quote in it''s
// does not end the literal, so the ? after it stays. A count of 0 returns the text unchanged.
TEST(RequestText, MarkersOutsideLiteralsOnly)
{
    struct Case {
        const char* in;
        int count;
        const char* out;
    } cases[] = {
        {"update T set A = ? where B = ?", 2, "update T set A = :V0 where B = :V1"},
        {"select '?' from T where A = ?", 1, "select '?' from T where A = :V0"},
        {"select \"?x\" from T where A = ? and B = 'it''s ?'", 1, "select \"?x\" from T where A = :V0 and B = 'it''s ?'"},
        {"select ? from T", 0, "select ? from T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceParamMarkers(QString::fromUtf8(c.in), c.count), QString::fromUtf8(c.out));
    try {
        // Three variables meet two markers: 0 and 1 are placed, and the third is reported by its
        // zero-based number, 2.
        ReplaceParamMarkers(QStringLiteral("a = ? and b = ?"), 3);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No variable for parameter 2"));
    }
}

// Names come back in upper case, without double quotes but with any prefix before a dot. In nested
// selects the innermost FROM wins, so the fourth case gives T$X and not an alias. Without a FROM
// the name is empty.
TEST(RequestText, TableNames)
{
    struct Case {
        const char* sql;
        const char* table;
    } cases[] = {
        {"select * from tfund where a = 1", "TFUND"},
        {"Select * from  trade.tentrust", "TRADE.TENTRUST"},
        {"select a from (select b from t_deal) x", "T_DEAL"},
        {"select a from(select b from (select c from t$x) y) z", "T$X"},
        {"select * from \"Quoted\"", "QUOTED"},
        {"select * from\ttab\nwhere 1", "TAB"},
        {"select 1 + 2", ""},
        {"select sysdate", ""},
        {"select * from 基金表 where 1", "基金表"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementTableName(QString::fromUtf8(c.sql)), QString::fromUtf8(c.table)) << c.sql;
}

// Milliseconds follow the seconds as three digits with no separator, so 7 s and 6 ms read 07006.
// Parsing drops them, hence the expected time in whole seconds.
TEST(RequestText, DateParameterRoundTrip)
{
    cds::TParam p{QStringLiteral("D"), cds::ftDateTime, cds::ptInputOutput, QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7, 6))};
    const QString text = FormatParamValue(p);
    EXPECT_EQ(text, QStringLiteral("20240305T09:08:07006"));
    cds::TParam back{QStringLiteral("D"), cds::ftDateTime, cds::ptOutput, {}};
    ParseParamValue(back, text.toLatin1());
    EXPECT_EQ(back.Value.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
}

// Strings, integers and floats travel as plain text; blobs, wide strings and large integers as
// base64. A large integer becomes decimal text first: 7 turns into "7" and then "Nw==".
TEST(RequestText, ParameterValues)
{
    struct Case {
        cds::TFieldType type;
        QVariant value;
        const char* text;
    } cases[] = {
        {cds::ftString, QStringLiteral("abc"), "abc"},
        {cds::ftInteger, 42, "42"},
        {cds::ftFloat, 1.5, "1.5"},
        {cds::ftBlob, QByteArray("\x01\x02\x03", 3), "AQID"},
        {cds::ftWideString, QStringLiteral("ab"), "YWI="},
        {cds::ftLargeint, qlonglong(7), "Nw=="},
        {cds::ftString, QVariant(), ""},
    };
    for (const Case& c : cases) {
        cds::TParam p{QStringLiteral("P"), c.type, cds::ptInputOutput, c.value};
        EXPECT_EQ(FormatParamValue(p), QString::fromLatin1(c.text));
        // The target starts as "kept" to show that an empty text, which is what a null value
        // formats to, leaves the old value alone.
        cds::TParam back{QStringLiteral("P"), c.type, cds::ptOutput, QStringLiteral("kept")};
        ParseParamValue(back, c.text);
        if (*c.text)
            EXPECT_EQ(back.Value, c.value);
        else
            EXPECT_EQ(back.Value, QVariant(QStringLiteral("kept")));
    }
    cds::TParam bad{QStringLiteral("P"), cds::ftInteger, cds::ptOutput, 5};
    ParseParamValue(bad, "x1");
    EXPECT_EQ(bad.Value, QVariant(5));
}

// The name runs from the first tag after the XML declaration to the next blank, so a root without
// attributes keeps its bracket: "PARAMSPKG>". A reply that is not XML gives an empty name.
TEST(RequestText, ReplyRootNames)
{
    EXPECT_EQ(TuxedoDataSet::ReplyRootName("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\">"), QByteArray("DATAPACKET"));
    EXPECT_EQ(TuxedoDataSet::ReplyRootName("<?xml version=\"1.0\"?>\r\n<PARAMSPKG x=\"\"/>"), QByteArray("PARAMSPKG"));
    EXPECT_EQ(TuxedoDataSet::ReplyRootName("<?xml version=\"1.0\"?><PARAMSPKG>"), QByteArray("PARAMSPKG>"));
    EXPECT_EQ(TuxedoDataSet::ReplyRootName("ORA-00942: table or view does not exist"), QByteArray());
}

}  // namespace
