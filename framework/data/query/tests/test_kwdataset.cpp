/*
 * Exercises the dataset from request building to change signals. Where the back office matters, a
 * fake gate gives the replies and records the requests; other cases build their rows in memory
 * from field definitions or from a written packet. The one-pass writes are checked against a twin
 * dataset that takes the same change through Edit and Post, down to the stored bytes. Gate queries
 * are indexed from the last clear(), so cases clear the gate just before the step whose statement
 * they read.
 */
#include "framework/data/query/kwdataset.h"

#include "framework/data/middleware/querygatemonitor.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "testing/fakequerygate.h"
#include "testing/testing.h"

#include <gtest/gtest.h>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using testing_support::FakeQueryGate;

using testing_support::ErrorOf;

namespace {

// Sets or unsets an environment variable for one scope. The members are initialised in the order
// they are declared, so the old value and whether there was one are both read before the
// constructor's body changes anything.
struct ScopedEnv {
    QByteArray name, old;
    // Kept apart from the old value because a variable set to an empty text and one not set at all
    // both read as empty; restoring has to tell them apart.
    bool had;
    ScopedEnv(const char* n, const QByteArray& v) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        // A null array asks for the variable to be unset, while an empty array that is not null
        // sets it to an empty text. Callers write QByteArray() for "no such variable".
        if (v.isNull())
            qunsetenv(n);
        else
            qputenv(n, v);
    }
    ~ScopedEnv()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

// trade: key l_no, the row identifier, a name and an amount.
QByteArray TradePacket(bool withRowid = true)
{
    // The two fields marked required are the ones the dataset later uses as the key in its where
    // clauses. The row identifier comes last, so a caller that does without it can drop the last
    // value of each row.
    RowPacketWriter w;
    w.AddField(u"l_no", kwfield::ftInteger, 0, 0, true);
    w.AddField(u"vc_code", kwfield::ftString, 10, 0, true);
    w.AddField(u"vc_name", kwfield::ftString, 20);
    w.AddField(u"en_amount", kwfield::ftFloat);
    w.AddField(u"d_date", kwfield::ftDateTime);
    if (withRowid)
        w.AddField(u"kw_sys_rowid", kwfield::ftString, 18);
    // Each row serves a purpose: the first is complete, the second has a quote in its name and no
    // date, the third has neither name nor amount, and the fourth has no row identifier, so writes
    // to it must find it by l_no and vc_code.
    const QList<QList<std::optional<QString>>> rows = {
        {"1", "a", "甲", "10.5", "20240102 09:30:00", "AAAB1"},
        {"2", "b", "O'Brien", "3", std::nullopt, "AAAB2"},
        {"3", "c", std::nullopt, std::nullopt, "20231231 00:00:00", "AAAB3"},
        {"7", "x", "乙", "-1.25", std::nullopt, std::nullopt},
    };
    for (auto r : rows) {
        // The loop works on a copy of the row, so dropping the identifier leaves the list itself
        // whole and the values match the fields defined above.
        if (!withRowid)
            r.removeLast();
        w.AddRow(r);
    }
    return w.Finish();
}

// A gate whose answers are plain members. The handler reads them through this at the time of the
// call, so a test can change packet, rowCount or failure between two requests and the next reply
// follows. The object has to stay where it was built, since the handler holds its address.
struct Gate : FakeQueryGate {
    // Queries get the packet, statements the given row count.
    QByteArray packet = TradePacket();
    int rowCount = 1;
    QByteArray failure;  // an error text answered to statements
    Gate()
    {
        setHandler([this](const Call& c) {
            // ExecType 1 marks a query, which gets the packet even while failure is set.
            // Statements fall through to the error text if there is one, otherwise to a reply with
            // the row count.
            if (c.document.contains(QLatin1String("<ExecType>1</ExecType>")))
                return packet;
            if (!failure.isEmpty())
                return failure;
            return ParamsReply(rowCount);
        });
    }
};

// Opens the trade query under a fixed object name, which the error texts compared in the cases
// start with. With apAfterPost a Post or Delete sends its statement at once; the default mode lets
// cases edit rows without looking at statements.
void OpenTrade(TKwDataSet& q, TLSUpdaterMode mode = TLSUpdaterMode::apUserProgram)
{
    q.setObjectName(QStringLiteral("qryTrade"));
    q.SetSyncReq(true);
    q.SetUpdaterMode(mode);
    // The table name in the expected updates, inserts and deletes is taken from this text, and the
    // alias t is what the added rowid column is written with.
    q.SetSQLText(QStringLiteral("select l_no, vc_code, vc_name, en_amount, d_date from trade t where l_no > 0"));
    q.Open();
}

// Reads a field of the shown rows from top to bottom without moving the cursor, so a case can
// still check the current row afterwards. Null values come out as empty texts.
QStringList Column(TKwDataSet& q, const QString& field)
{
    QStringList out;
    for (int i = 0; i < q.RecordCount(); ++i)
        out << q.ValueAt(i, q.FieldByName(field).Index()).toString();
    return out;
}

// Rows "证券0".. with l_n 0, 10, 20, ...: the tables the update cases start from.
void AppendCodes(TKwDataSet& T, int Count)
{
    for (int i = 0; i < Count; ++i) {
        T.Append();
        // Both fields must be defined before the call, because a field name that is not found
        // throws. A count of 5 gives l_n 0 to 40, a count of 6 goes up to 50.
        T.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("证券%1").arg(i));
        T.FieldByName(QStringLiteral("l_n")).SetValue(10 * i);
        T.Post();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The request

TEST(KwDataSetRequest, GoldenDocument)
{
    // The session is read from the environment when the request is built, so it has to be in place
    // before BuildRequest.
    ScopedEnv session("vc_session_id", "S42");
    TKwDataSet q;
    // The two lines are joined by a carriage return and line feed in the Query element, and the
    // colon names become parameters that can be set by name below.
    q.SetSQL({QStringLiteral("select a, 'x' s from t"), QStringLiteral("where b < :lim and c = :code")});
    // The blanks around the name are cut off before it is sent, so the document holds plain
    // qry_fund.
    q.SetQueryName(QStringLiteral("  qry_fund "));
    q.SetQueryCondition(QStringLiteral("l_fund_id<5&x>1"));
    // The sign is dropped on the way out: -3 is sent as ConnectNo 3.
    q.SetConnectNO(-3);
    q.ParamByName(QStringLiteral("lim")).Value = 10;
    q.ParamByName(QStringLiteral("lim")).DataType = kwfield::ftInteger;
    q.ParamByName(QStringLiteral("code")).Value = QStringLiteral("A&\"B'<>");
    q.ParamByName(QStringLiteral("code")).DataType = kwfield::ftString;
    const TKwDataSet::Request r = q.BuildRequest(kwExecQuery);
    EXPECT_EQ(r.Service, QStringLiteral("EXECSQL_RC"));
    // The session element stands before the XML declaration, so the whole text is not one
    // well-formed XML document and is compared as text. Quotes, angle brackets and ampersands are
    // escaped in the statement, the condition and the values alike. The parameter types 3 and 1
    // are ftInteger and ftString, and ParamType 1 is what a parameter has when nobody sets it.
    EXPECT_EQ(r.Document,
              QStringLiteral(
                  "<vc_session_id>S42</vc_session_id>"
                  "<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage>"
                  "<DataParam DataBase=\"\" UserName=\"\" Password=\"\"/>"
                  "<Query TransactionCode=\"0\">select a, &apos;x&apos; s from t\r\nwhere b &lt; :lim and c = :code</Query>"
                  "<ExecType>1</ExecType><QueryName>qry_fund</QueryName><QueryMode>2</QueryMode>"
                  "<QueryCondition>l_fund_id&lt;5&amp;x&gt;1</QueryCondition><ConnectNo>3</ConnectNo>"
                  "<QueryParam Name=\"lim\" DataType=\"3\" ParamType=\"1\" Value=\"10\"/>"
                  "<QueryParam Name=\"code\" DataType=\"1\" ParamType=\"1\" Value=\"A&amp;&quot;B&apos;&lt;&gt;\"/>"
                  "</ExecSQLPackage>"));
}

TEST(KwDataSetRequest, ServiceTableAndStickySessionFlag)
{
    // All four combinations of the history flag and a session. The flag picks the live or the
    // history service, a session picks the form with an underscore, and the session element goes
    // out only with the latter.
    struct Case {
        bool his;
        const char* session;
        const char* service;
        bool sessionSent;
    };
    const Case cases[] = {
        {false, "S1", "EXECSQL_RC", true},
        {false, nullptr, "EXECSQL", false},
        {true, "S1", "EXECSQL_HIS", true},
        {true, nullptr, "EXECSQLHIS", false},
    };
    for (const Case& c : cases) {
        // A null session pointer becomes a null array, which unsets the variable, so the cases do
        // not depend on the environment the tests were started in.
        ScopedEnv session("vc_session_id", c.session ? QByteArray(c.session) : QByteArray());
        TKwDataSet q;
        q.SetSQLText(QStringLiteral("select 1 from dual"));
        q.SetQueryHis(c.his);
        const auto r = q.BuildRequest(kwExecQuery);
        EXPECT_EQ(r.Service, QString::fromLatin1(c.service));
        EXPECT_EQ(r.Document.startsWith(QLatin1String("<vc_session_id>")), c.sessionSent) << c.service;
    }
    // Once a request found no session, the dataset keeps away from the session gates.
    TKwDataSet q;
    // One dataset across two environments: the first request finds no session and goes to the
    // plain service, and the later request has to stay there.
    q.SetSQLText(QStringLiteral("select 1 from dual"));
    {
        ScopedEnv none("vc_session_id", QByteArray());
        EXPECT_EQ(q.BuildRequest(kwExecQuery).Service, QStringLiteral("EXECSQL"));
    }
    // The earlier guard has ended its scope by now, so the two guards do not restore over each
    // other. The new session must show up neither in the service name nor in the document.
    ScopedEnv later("vc_session_id", "S9");
    EXPECT_EQ(q.BuildRequest(kwExecQuery).Service, QStringLiteral("EXECSQL"));
    EXPECT_FALSE(q.BuildRequest(kwExecQuery).Document.contains(QLatin1String("S9")));
}

TEST(KwDataSetRequest, NothingToRunFailsBeforeSending)
{
    Gate gate;
    TKwDataSet q;
    // Name and statement are both blanks, which count as empty. The gate is there to record a
    // request if one were sent, so the empty call list proves that the refusal comes first.
    q.SetSQLText(QStringLiteral("   "));
    q.SetQueryName(QStringLiteral("  "));
    EXPECT_EQ(ErrorOf([&] { q.ExecSQL(); }), QStringLiteral("请指定查询名或SQL语句！"));
    EXPECT_TRUE(gate.calls().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Replies

TEST(KwDataSetReply, ExecutionRowCountAndOutputParameters)
{
    // A reply that is XML but carries no usable count means 0 rows and no error: the attribute may
    // be missing, hold no number, or stand under another root element.
    struct Case {
        QByteArray reply;
        int rows;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><PARAMSPKG RowCount=\"3\"/>", 3},
        {"<?xml version=\"1.0\"?><PARAMSPKG/>", 0},
        {"<?xml version=\"1.0\"?><PARAMSPKG RowCount=\"x\"/>", 0},
        {"<?xml version=\"1.0\"?><other/>", 0},
    };
    FakeQueryGate gate;
    for (const Case& c : cases) {
        gate.setHandler([&](const FakeQueryGate::Call&) { return c.reply; });
        // A new dataset for each reply, so the hooks and the list they write to belong to one run.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("update t set a = 1"));
        QStringList seen;
        // Both hooks get the same variant. It starts empty, the first hook writes "mine" into it,
        // and the second hook finds that text after the call.
        q.BeforeExecute = [&](TKwDataSet&, QVariant& data) {
            seen << QStringLiteral("before:") + data.toString();
            data = QStringLiteral("mine");
        };
        q.AfterExecute = [&](TKwDataSet&, QVariant& data) { seen << QStringLiteral("after:") + data.toString(); };
        EXPECT_EQ(q.ExecSQL(), c.rows) << c.reply.constData();
        EXPECT_EQ(seen, (QStringList{"before:", "after:mine"}));
    }

    // Output names are matched without regard to case (O_MSG fills o_msg) and their entities are
    // decoded, so a&lt;b arrives as a<b.
    gate.setHandler([](const FakeQueryGate::Call&) {
        return QByteArray("<?xml version=\"1.0\"?><PARAMSPKG RowCount=\"1\">"
                          "<PARAM Name=\"O_MSG\" Value=\"a&lt;b&amp;c\"/><PARAM Name=\"o_n\" Value=\"42\"/>"
                          "<PARAM Name=\"o_f\" Value=\"2.5\"/><PARAM Name=\"o_bad\" Value=\"zz\"/></PARAMSPKG>");
    });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("begin sp_x(:o_msg, :o_n, :o_f, :o_bad, :i_in); end;"));
    // The first entry is written out as a tuple so that the type of the list can be deduced from
    // it; the others are then converted to that type.
    for (auto [name, type, kind] : {std::tuple{"o_msg", kwfield::ftString, ptOutput},
                                    {"o_n", kwfield::ftInteger, ptInputOutput},
                                    {"o_f", kwfield::ftFloat, ptResult},
                                    {"o_bad", kwfield::ftInteger, ptOutput},
                                    {"i_in", kwfield::ftString, ptInput}}) {
        TKwParam& p = q.ParamByName(QString::fromLatin1(name));
        p.DataType = type;
        p.ParamType = kind;
        // A marker in every parameter tells a value that was written from one that was left. The
        // four parameters named in the reply lose it, with the unreadable integer "zz" ending as
        // 0, and the input parameter, which the reply does not name, keeps it.
        p.Value = QStringLiteral("old");
    }
    q.ExecSQL();
    EXPECT_EQ(q.ParamByName(QStringLiteral("o_msg")).Value.toString(), QStringLiteral("a<b&c"));
    EXPECT_EQ(q.ParamByName(QStringLiteral("o_n")).Value.toInt(), 42);
    EXPECT_DOUBLE_EQ(q.ParamByName(QStringLiteral("o_f")).Value.toDouble(), 2.5);
    EXPECT_EQ(q.ParamByName(QStringLiteral("o_bad")).Value.toInt(), 0);
    EXPECT_EQ(q.ParamByName(QStringLiteral("i_in")).Value.toString(), QStringLiteral("old"));
}

TEST(KwDataSetReply, ErrorTextsCarryNameLengthCauseAndRequest)
{
    FakeQueryGate gate;
    // The number in brackets in the messages is the length in GBK bytes, not in characters. Here
    // the text has 11 ASCII characters and 7 Chinese ones of two bytes each, which makes 25 where
    // a character count would give 18.
    const QByteArray text = testing_support::gbk("ORA-00942: 表或视图不存在");
    gate.setHandler([&](const FakeQueryGate::Call&) { return text; });
    TKwDataSet q;
    q.setObjectName(QStringLiteral("qryX"));
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select * from nowhere"));
    // Opening and executing word the same gate error differently: opening puts the query name,
    // empty here, and a prefix in front. Both end with the request that was sent, so the expected
    // text is completed from LastRequest().
    const QString open = ErrorOf([&] { q.Open(); });
    EXPECT_EQ(
        open,
        QStringLiteral("[QueryName=]InternalOpen[1] Error:qryX查询失败[%1]:ORA-00942: 表或视图不存在\r\n").arg(text.size()) +
            q.LastRequest());
    EXPECT_FALSE(q.Active());
    const QString exec = ErrorOf([&] { q.ExecSQL(); });
    EXPECT_EQ(exec, QStringLiteral("qryX执行失败[%1]:ORA-00942: 表或视图不存在\r\n").arg(text.size()) + q.LastRequest());
    // Reply buffers belong to the middleware and must be given back on the error path too,
    // otherwise this count stays above 0.
    EXPECT_EQ(gate.liveBuffers(), 0);

    // An XML document as a query reply opens with no fields and no rows.
    gate.setHandler([](const FakeQueryGate::Call&) { return QByteArray("<?xml version=\"1.0\"?><x/>"); });
    // The dataset that failed just before is used again, so this also shows that a failed open
    // does not block the next one.
    q.Open();
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.FieldCount(), 0);
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST(KwDataSetReply, IsDataReply)
{
    struct Case {
        QByteArray bytes;
        bool data;
    };
    // A start mark followed by its 0x08 only after 120 other bytes. The end mark is looked for
    // near the front, so this does not count as data although both marks are there.
    QByteArray farEnd("\x01");
    farEnd += QByteArray(120, 'a') + "\x08";
    // The empty packet and an XML start are data; a cut XML start, a packet start without an end
    // mark and a plain error text are not. The literal with 0x01 is split in two because a, b and
    // c are hex digits and would be read as part of the escape.
    const Case cases[] = {
        {rowpacket::EmptyPacket(), true},
        {"<?xml version", true},
        {"<?xm", false},
        {"\x01"
         "abc",
         false},
        {farEnd, false},
        {"ORA-1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKwDataSet::IsDataReply(c.bytes.constData(), c.bytes.size()), c.data) << c.bytes.toHex().constData();
}

// ---------------------------------------------------------------------------------------
// The call

TEST(KwDataSetCall, FailuresOfTheMiddleware)
{
    FakeQueryGate gate;
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("update t set a = 1"));
    q.SetSyncReq(true);
    // The synchronous path reports the return code and the gate's text joined without a space
    // between them.
    gate.failTpcall(-1, QByteArray("TPENOENT: no such service"));
    EXPECT_EQ(ErrorOf([&] { q.ExecSQL(); }), QStringLiteral("调用tpcall失败:-1TPENOENT: no such service"));
    // Each failure is switched off before the next one is set, so only one cause is active at a
    // time. Switching to the asynchronous mode moves the call from tpcall to tpacall, which fails
    // with its own text.
    gate.failTpcall(0, QByteArray());
    q.SetSyncReq(false);
    gate.failTpacall(-1);
    EXPECT_EQ(ErrorOf([&] { q.ExecSQL(); }), QStringLiteral("调用tpacall失败:-1"));
    gate.failTpacall(0);
    // With this delay the reply does not arrive, so the call ends through the dataset's own limit
    // of 150 ms.
    gate.setDelayMs(-1);
    q.SetTimeOut(150);
    EXPECT_EQ(ErrorOf([&] { q.ExecSQL(); }), QStringLiteral("调用服务超时!"));
    // Counted once after all three failures: none of them may leave a buffer behind.
    EXPECT_EQ(gate.liveBuffers(), 0);
}

TEST(KwDataSetCall, AsynchronousCallWaitsForTheReply)
{
    FakeQueryGate gate;
    gate.setHandler([](const FakeQueryGate::Call&) { return FakeQueryGate::ParamsReply(5); });
    // The synchronous flag is left alone here, so the call waits in the event loop, where the 10
    // ms timer below can fire during the 120 ms delay.
    gate.setDelayMs(120);
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("delete from t"));
    int timerRuns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++timerRuns; });
    tick.start(10);
    EXPECT_EQ(q.ExecSQL(), 5);
    // The bound lies 20 ms below the delay, which leaves room for coarse clocks and timers.
    EXPECT_GE(q.LastCallDuration(), 100);
    EXPECT_GT(timerRuns, 0) << "the event loop kept running while the call was outstanding";
}

// While a request waits, the dataset takes no other request: the nested one is refused and
// the waiting one finishes as if alone; the dataset says it is busy meanwhile.
TEST(KwDataSetCall, ARequestWhileOneWaitsIsRefused)
{
    FakeQueryGate gate;
    RowPacketWriter w;
    w.AddField(u"v", kwfield::ftString, 8);
    w.AddRow({QStringLiteral("first")});
    const QByteArray rows = w.Finish();
    gate.setHandler([&](const FakeQueryGate::Call& c) {
        // Statements would get a well-formed reply as well. A nested ExecSQL that was sent by
        // mistake would therefore succeed, and both the refusal texts and the call count below
        // would show it.
        return c.document.contains(QLatin1String("<ExecType>2</ExecType>")) ? FakeQueryGate::ParamsReply(1) : rows;
    });
    gate.setDelayMs(150);
    TKwDataSet q;
    q.setObjectName(QStringLiteral("qryA"));
    q.SetSQLText(QStringLiteral("select v from t"));
    QStringList refused;
    bool wasBusy = false;
    // Owned by the test, so it can never fire after the test's locals are gone; started as the
    // request begins to wait, it runs inside that wait.
    QTimer nested;
    nested.setSingleShot(true);
    QObject::connect(&nested, &QTimer::timeout, [&] {
        wasBusy = q.Busy();
        // ErrorOf catches what the calls throw and returns it as text, so no exception leaves the
        // timer's slot.
        refused << ErrorOf([&] { q.Open(); }) << ErrorOf([&] { q.ExecSQL(); });
    });
    QList<bool> busy;
    QObject::connect(&q, &TKwDataSet::BusyChanged, [&](bool on) {
        busy << on;
        // A zero timer fires as soon as the event loop runs again, which is within the 150 ms that
        // the outer Open waits for its reply.
        if (on)
            nested.start(0);
    });
    q.Open();
    EXPECT_TRUE(wasBusy);
    EXPECT_FALSE(q.Busy());
    for (const QString& e : refused)
        EXPECT_EQ(e, QStringLiteral("qryA正在等待上一个请求的应答，请稍后再试。"));
    EXPECT_EQ(refused.size(), 2);
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("first"));
    // One signal on and one off: the two refused requests change nothing about the busy state, and
    // in particular do not end it early for the request that is still waiting.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_EQ(gate.calls().size(), 1);
    EXPECT_EQ(gate.liveBuffers(), 0);
}

TEST(KwDataSetCall, LogAndStatusFollowTheIniSwitches)
{
    // trade.ini is read beside the program, not in the working folder
    testing_support::ScopedProgramDir home;
    QTemporaryDir work;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(work.path());
    // The working folder gets a file with both switches off and the program's folder one with both
    // on. If the log and the status appear, the second one was read.
    QFile decoy(work.filePath(QStringLiteral("trade.ini")));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.write("[QueryGate]\nWriteSQL=0\nShowStatus=0\n");
    decoy.close();
    QFile ini(home.file(QStringLiteral("trade.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[QueryGate]\nWriteSQL=1\nShowStatus=1\n");
    ini.close();
    // The settings are held between calls, so a changed file takes effect only after a reload. The
    // same is done after the file is removed, so that later cases do not run with these switches.
    ReloadQueryGateSettings();
    // The status is published through this environment variable. It is unset first so that the
    // text read below comes from this call, and the guard puts the old value back at the end.
    ScopedEnv status("K52_TRADE_QUERYGATE", QByteArray());

    FakeQueryGate gate;
    gate.setHandler([](const FakeQueryGate::Call&) { return FakeQueryGate::ParamsReply(1); });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("qry_user"));
    // One secret in single quotes and one in double quotes; neither may reach the log.
    q.SetSQLText(QStringLiteral("update tuser set vc_password = 'hunter2' where Password=\"s3cret\""));
    // The statistics count for the whole process, so the case compares with the count taken before
    // its own call and does not expect a fixed number.
    const qint64 before = QueryGateStatistics().Calls;
    q.ExecSQL();

    // The folder, the file and the settings are put back before the checks, because a failing
    // ASSERT leaves the function at once and would otherwise carry the changed state into later
    // cases.
    QDir::setCurrent(oldCwd);
    QFile::remove(home.file(QStringLiteral("trade.ini")));
    ReloadQueryGateSettings();

    EXPECT_EQ(QueryGateStatistics().Calls, before + 1);
    // The status is eight parts divided by bars. Checked here are the call number in part 0, the
    // request size in part 5, the reply size in part 6, and the last part, which is empty after
    // this call.
    const QStringList parts = qEnvironmentVariable("K52_TRADE_QUERYGATE").split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 8);
    EXPECT_EQ(parts[0].toLongLong(), before + 1);
    // Sizes are those of the bytes sent, so the request is encoded to GBK before it is measured.
    EXPECT_EQ(parts[5].toLongLong(), GbkEncode(q.LastRequest()).size());
    EXPECT_EQ(parts[6].toLongLong(), FakeQueryGate::ParamsReply(1).size());
    EXPECT_TRUE(parts[7].isEmpty());

    QFile log(home.file(QStringLiteral("querygate.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = GbkDecode(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("：查询名:qry_user\n")));
    EXPECT_TRUE(text.contains(QString::number(before + 1) + QStringLiteral("：") + QString(127, QLatin1Char('-')) +
                              QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("传入字节数:")));
    EXPECT_TRUE(text.contains(QStringLiteral("传出字节数:")));
    EXPECT_TRUE(text.contains(QStringLiteral("当前使用了新版的数据格式")));
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
}

// ---------------------------------------------------------------------------------------
// Edits written back

TEST(KwDataSetWrite, UpdateByRowidAndLostUpdate)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q, TLSUpdaterMode::apAfterPost);
    // The dataset adds the row identifier to the query itself, written with the alias of the
    // table, and then hides it: the column is in the request but cannot be found as a field.
    EXPECT_TRUE(gate.queries()[0].contains(QLatin1String(",rowidtochar(t.rowid) kw_sys_rowid from trade t")));
    EXPECT_EQ(q.FindField(QStringLiteral("kw_sys_rowid")), nullptr);
    gate.clear();
    q.Edit();
    q.FieldByName(QStringLiteral("en_amount")).SetValue(5);
    q.Post();
    ASSERT_EQ(gate.queries().size(), 1);
    // Only the assigned field is in the set list, and the row is found by its identifier alone, so
    // the key fields do not appear.
    EXPECT_EQ(gate.queries()[0], QStringLiteral("update trade set en_amount = '5' where rowid = 'AAAB1'"));
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("en_amount")).AsFloat(), 5.0);

    // The row went away on the server: the update changed nothing and must say so.
    gate.rowCount = 0;
    q.Edit();
    q.FieldByName(QStringLiteral("vc_name")).SetValue(QStringLiteral("新"));
    EXPECT_EQ(ErrorOf([&] { q.Post(); }), QStringLiteral("更新到数据库失败！"));
    // A refused post leaves the edit open with its values, so the user can correct it or give up.
    // Cancel then brings back the name from before the edit.
    EXPECT_EQ(q.State(), TKwDataSetState::dsEdit);
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_name")).AsString(), QStringLiteral("甲"));
}

TEST(KwDataSetWrite, KeyCheckedUpdateDeleteAndInsert)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q, TLSUpdaterMode::apAfterPost);
    // Row 7 came without a row identifier, so its writes must take the way over the key fields.
    ASSERT_TRUE(q.Locate(QStringLiteral("l_no"), 7));
    gate.clear();

    // Nothing assigned: nothing sent.
    q.Edit();
    q.Post();
    EXPECT_TRUE(gate.calls().isEmpty());

    q.Edit();
    q.FieldByName(QStringLiteral("vc_name")).SetValue(QStringLiteral("n"));
    q.Post();
    ASSERT_EQ(gate.queries().size(), 1);
    // The where clause is built from the two required fields, and the update is wrapped in a block
    // that checks how many rows it touched.
    EXPECT_EQ(gate.queries()[0],
              kwsql::KeyCheckedBlock(QStringLiteral("trade"), QStringLiteral("update trade set vc_name = 'n'"),
                                     QStringLiteral(" where l_no = '7' and vc_code = 'x'")));

    // The gate rejects the block (two rows matched): the row keeps its value.
    gate.failure = QByteArray("ORA-06510: PL/SQL: unhandled user-defined exception");
    q.Edit();
    q.FieldByName(QStringLiteral("vc_name")).SetValue(QStringLiteral("m"));
    EXPECT_TRUE(ErrorOf([&] { q.Post(); }).startsWith(QStringLiteral("qryTrade执行失败[")));
    q.Cancel();
    // The name is back at "n", the value of the last post that succeeded, not at the one first
    // loaded.
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_name")).AsString(), QStringLiteral("n"));
    gate.failure.clear();

    gate.clear();
    // The failed update has been cancelled and the error cleared, so the delete is sent on its
    // own. The row was the last of four, which leaves the cursor on row 3.
    q.Delete();
    EXPECT_EQ(gate.queries()[0], kwsql::KeyCheckedBlock(QStringLiteral("trade"), QStringLiteral("delete trade"),
                                                        QStringLiteral(" where l_no = '7' and vc_code = 'x'")));
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.RecNo(), 3) << "past the end moves back by one";

    gate.clear();
    q.Append();
    // The refusal comes before anything is sent and keeps the new row open. The values set next go
    // into that same row, without a second Append.
    EXPECT_EQ(ErrorOf([&] { q.Post(); }), QStringLiteral("字段l_no不能为空！"));
    EXPECT_TRUE(gate.calls().isEmpty());
    q.FieldByName(QStringLiteral("l_no")).SetValue(9);
    q.FieldByName(QStringLiteral("vc_code")).SetValue(QStringLiteral("z'"));
    q.FieldByName(QStringLiteral("d_date")).SetValue(QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    q.Post();
    // Fields that were given nothing are left out of the insert. A quote inside a value is
    // doubled, so z' is written as 'z''', and a date goes through TO_DATE with its format spelled
    // out.
    EXPECT_EQ(gate.queries()[0], QStringLiteral("insert into trade(l_no,vc_code,d_date) values ('9','z''',"
                                                "TO_DATE('20240506 00:00:00','yyyymmdd hh24:mi:ss'))"));
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_code")).AsString(), QStringLiteral("z'"));

    // A value the row store cannot hold is refused before the statement goes out.
    gate.clear();
    q.Edit();
    // 0x01 ends a value in the row layout and so cannot be part of one. The check has to run
    // before the statement is sent, or the database would hold a value that the dataset then
    // refuses to store.
    q.FieldByName(QStringLiteral("vc_name")).SetValue(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"));
    EXPECT_NE(ErrorOf([&] { q.Post(); }), QStringLiteral("<no error>"));
    EXPECT_TRUE(gate.calls().isEmpty());
    q.Cancel();
}

TEST(KwDataSetWrite, NoKeyMessages)
{
    Gate gate;
    RowPacketWriter w;
    // The only field is not marked required and the packet has no row identifier, so the dataset
    // has nothing to name a row by. Update and delete each refuse with a text of their own, and
    // the row stays.
    w.AddField(u"vc_name", kwfield::ftString, 10);
    w.AddRow({QStringLiteral("a")});
    gate.packet = w.Finish();
    TKwDataSet q;
    OpenTrade(q, TLSUpdaterMode::apAfterPost);
    q.Edit();
    q.FieldByName(QStringLiteral("vc_name")).SetValue(QStringLiteral("b"));
    EXPECT_EQ(ErrorOf([&] { q.Post(); }), QStringLiteral("此表trade无主键！"));
    q.Cancel();
    EXPECT_EQ(ErrorOf([&] { q.Delete(); }), QStringLiteral("当前表trade无主键，无法执行删除操作!"));
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST(KwDataSetWrite, MasterAndDetailDeleteInOneTransaction)
{
    Gate gate;
    TKwDataSet master, detail;
    OpenTrade(master, TLSUpdaterMode::apAfterPost);
    detail.setObjectName(QStringLiteral("qryDetail"));
    detail.SetSyncReq(true);
    detail.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    // The gate answers every query with the same packet, so the detail has four rows of its own
    // whichever master row is current.
    detail.SetSQLText(QStringLiteral("select * from trade d where l_no = :l_no"));
    detail.SetMasterSource(&master);
    detail.Open();
    ASSERT_EQ(detail.RecordCount(), 4);
    gate.clear();

    gate.failure = QByteArray("ORA-02292: integrity constraint violated");
    EXPECT_TRUE(ErrorOf([&] { master.Delete(); }).startsWith(QStringLiteral("qryTrade执行失败[")));
    ASSERT_EQ(gate.queries().size(), 1) << "one request for the master and its details";
    // The master's delete is the first statement and the detail rows follow, 1 + 4 = 5 deletes.
    // The block ends with the delete of the detail's first row, then the commit. An error on the
    // way rolls all of it back, which is why a refusal must leave both datasets complete.
    const QString block = gate.queries()[0];
    EXPECT_TRUE(block.startsWith(QLatin1String("begin\r\ndelete trade where rowid = 'AAAB1';\r\n")));
    EXPECT_TRUE(block.endsWith(QLatin1String(
        "delete trade where rowid = 'AAAB1';\r\n commit;\r\nexception when others then rollback; raise;\r\nend;")));
    EXPECT_EQ(block.count(QLatin1String("delete trade")), 5);
    EXPECT_EQ(detail.RecordCount(), 4) << "a rejected master delete loses no details";
    EXPECT_EQ(master.RecordCount(), 4);

    gate.failure.clear();
    // Without the batch, moving the master to its next row would open the detail again, and the
    // gate would give it the same four rows.
    master.BeginUpdate();  // no refresh of the detail in between
    master.Delete();
    EXPECT_EQ(detail.RecordCount(), 0);
    EXPECT_EQ(master.RecordCount(), 3);
    master.EndUpdate();
}

// ---------------------------------------------------------------------------------------
// Cursor and fields

TEST(KwDataSetCursor, NavigationAndValues)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q);
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(q.RecordCount(), 4);
    // Going past either end sets Eof or Bof but leaves the cursor on the last or first row. Record
    // numbers start at 1.
    q.Last();
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecNo(), 4);
    q.First();
    q.Prior();
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecNo(), 1);
    // Field names are found without regard to case, and an integer field gives an int, which the
    // comparison with QVariant(1) checks along with the value.
    EXPECT_EQ(q.FieldByName(QStringLiteral("L_NO")).Value(), QVariant(1));
    EXPECT_EQ(q.FieldByName(QStringLiteral("d_date")).AsDateTime(), QDateTime(QDate(2024, 1, 2), QTime(9, 30)));
    q.SetRecNo(3);
    // A null text reads as an empty string in a variant that is not null, while the null amount of
    // the same row still reports IsNull.
    const QVariant name = q.FieldByName(QStringLiteral("vc_name")).Value();
    EXPECT_FALSE(name.isNull());
    EXPECT_EQ(name.toString(), QString());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("en_amount")).IsNull());
    EXPECT_EQ(ErrorOf([&] { q.FieldByName(QStringLiteral("nope")); }), QStringLiteral("qryTrade: Field 'nope' not found"));
    EXPECT_EQ(ErrorOf([&] { q.SetIndexName(QStringLiteral("byName")); }),
              QStringLiteral("qryTrade: IndexName 'byName' not found."));
}

TEST(KwDataSetCursor, BadNumberNamesTheField)
{
    Gate gate;
    RowPacketWriter w;
    w.AddField(u"l_no", kwfield::ftInteger);
    w.AddRow({QStringLiteral("12ab")});
    gate.packet = w.Finish();
    TKwDataSet q;
    OpenTrade(q);
    // The bad text is accepted when the row is loaded and fails only when the value is read as a
    // number. Just the start is compared, up to the bar after the value.
    EXPECT_TRUE(ErrorOf([&] {
                    q.FieldByName(QStringLiteral("l_no")).Value();
                }).startsWith(QStringLiteral("VarToBuffer Error FieldName:l_no[0]12ab|")));
}

// A figure field given a text that is no figure names the field, the value and its row, from
// a row read from the gate and from one made here alike; the error never reads past the row.
TEST(KwDataSetCursor, BadNumberOfARowMadeHereNamesTheField)
{
    TKwDataSet t;
    t.AddFieldDef(QStringLiteral("en_x"), kwfield::ftFloat);
    t.CreateDataSet();
    t.Append();
    // Setting and posting a text on a number field is accepted; the error comes when the value is
    // read.
    t.FieldByName(QStringLiteral("en_x")).SetValue(QStringLiteral("a"));
    t.Post();
    t.AppendRows(1, [](int, TKwRowTexts& row) { row.Set(0, QStringLiteral("b")); });
    for (const char* bad : {"a", "b"}) {
        // AppendRows leaves the cursor on row 2, so the first turn goes to the first row, which
        // holds "a", and the second turn, now on row 1, moves on to "b".
        t.RecNo() == 1 ? t.Next() : t.First();
        EXPECT_TRUE(ErrorOf([&] {
                        t.FieldByName(QStringLiteral("en_x")).Value();
                    }).startsWith(QStringLiteral("VarToBuffer Error FieldName:en_x[0]") + QLatin1String(bad) + u'|'))
            << bad;
    }
}

TEST(KwDataSetCursor, BookmarksSurviveSortAndFilter)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q);
    q.SetRecNo(2);  // l_no 2
    const TKwBookmark b = q.GetBookmark();
    // The amounts are 10.5, 3, null and -1.25. With en_amount also named as a descending field the
    // order is rows 1, 2, 7, 3, the null coming last.
    q.AddIndex(QStringLiteral("byAmount"), QStringLiteral("en_amount"), 0, QStringLiteral("en_amount"));
    q.SetIndexName(QStringLiteral("byAmount"));
    EXPECT_EQ(Column(q, QStringLiteral("l_no")), (QStringList{"1", "2", "7", "3"}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("l_no")).AsInteger(), 2) << "the cursor stays on its row";
    q.First();
    q.GotoBookmark(b);
    EXPECT_EQ(q.FieldByName(QStringLiteral("l_no")).AsInteger(), 2);

    // Setting the text alone does nothing until the filter is switched on. Row 1 then disappears
    // and the sort stays in force for the rest.
    q.SetFilter(QStringLiteral("l_no >= 2"));
    q.SetFiltered(true);
    EXPECT_EQ(Column(q, QStringLiteral("l_no")), (QStringList{"2", "7", "3"}));
    EXPECT_TRUE(q.BookmarkValid(b));
    q.Last();
    q.GotoBookmark(b);
    EXPECT_EQ(q.FieldByName(QStringLiteral("l_no")).AsInteger(), 2);

    // The filter is on already, so the new text applies at once. It hides row 2, and a bookmark to
    // a hidden row is invalid until the row is shown again.
    q.SetFilter(QStringLiteral("l_no > 2"));
    EXPECT_FALSE(q.BookmarkValid(b));
    EXPECT_EQ(ErrorOf([&] { q.GotoBookmark(b); }), QStringLiteral("Bookmark not found"));
    q.SetIndexName(QString());
    EXPECT_EQ(Column(q, QStringLiteral("l_no")), (QStringList{"3", "7"})) << "load order again";
    EXPECT_EQ(TKwDataSet::CompareBookmarks(b, b), 0);
    // An empty bookmark sorts before one that names a row.
    EXPECT_EQ(TKwDataSet::CompareBookmarks(TKwBookmark(), b), -1);
}

TEST(KwDataSetCursor, PostedEditLeavingTheFilterLeavesTheView)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q);
    // Amounts 10.5 and 3 pass. The null amount does not count as greater than 0, and -1.25 fails,
    // so two rows are shown.
    q.SetFilter(QStringLiteral("en_amount > 0"));
    q.SetFiltered(true);
    ASSERT_EQ(q.RecordCount(), 2);
    q.Last();
    q.Edit();
    q.FieldByName(QStringLiteral("en_amount")).SetValue(-5.0);
    // The row just posted no longer passes and drops out of the view. It was the last one shown,
    // so the cursor falls back to the row before it.
    q.Post();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("l_no")).AsInteger(), 1);
}

TEST(KwDataSetCursor, LocateAndLookup)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q);
    struct Case {
        QString fields;
        QVariant values;
        int options;
        int found;  // l_no, 0 for none
    };
    // Several fields are divided by semicolons and take a list of values that must all match in
    // one row: 7 with "x" is found, 7 with "a" is not, though both values exist. A null value
    // finds the row whose amount is null, and a date field can be searched by its text.
    const Case cases[] = {
        {"l_no;vc_code", QVariantList{7, "x"}, 0, 7},
        {"l_no;vc_code", QVariantList{7, "a"}, 0, 0},
        {"vc_name", QStringLiteral("O'Brien"), 0, 2},
        {"vc_name", QStringLiteral("o'brien"), loCaseInsensitive, 2},
        {"vc_name", QStringLiteral("o'brien"), 0, 0},
        {"vc_name", QStringLiteral("O'"), loPartialKey, 2},
        {"vc_name", QStringLiteral("O'"), 0, 0},
        {"en_amount", QVariant(), 0, 3},
        {"d_date", QStringLiteral("20231231 00:00:00"), 0, 3},
    };
    for (const Case& c : cases) {
        // Every search starts from the first row, so a hit cannot come from where the last case
        // left the cursor.
        q.First();
        EXPECT_EQ(q.Locate(c.fields, c.values, c.options), c.found != 0) << c.fields.toStdString();
        if (c.found) {
            EXPECT_EQ(q.FieldByName(QStringLiteral("l_no")).AsInteger(), c.found) << c.fields.toStdString();
        }
    }
    EXPECT_EQ(q.Lookup(QStringLiteral("vc_code"), QStringLiteral("x"), QStringLiteral("vc_name")).toString(),
              QStringLiteral("乙"));
    // Lookup answers with a null variant when no row matches, and with the text of the asked field
    // otherwise.
    EXPECT_TRUE(q.Lookup(QStringLiteral("vc_code"), QStringLiteral("q"), QStringLiteral("vc_name")).isNull());
}

TEST(KwDataSetCursor, DataRoundTripKeepsEdits)
{
    Gate gate;
    TKwDataSet q;
    OpenTrade(q);
    q.SetRecNo(2);
    q.Edit();
    // One changed and one added row go into the packet below, so it has to be built from the
    // current rows and not handed back as it was received.
    q.FieldByName(QStringLiteral("vc_name")).SetValue(QStringLiteral("改过"));
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("l_no")).SetValue(10);
    q.FieldByName(QStringLiteral("vc_code")).SetValue(QStringLiteral("n"));
    q.Post();
    const QVariant data = q.GetData();
    ASSERT_FALSE(data.isNull());

    gate.clear();
    TKwDataSet copy;
    copy.SetData(data);
    EXPECT_TRUE(gate.calls().isEmpty()) << "opened from the packet, not from the back office";
    // The null names of row 3 and of the added row both read as empty texts in the copy.
    EXPECT_EQ(Column(copy, QStringLiteral("vc_name")), (QStringList{"甲", "改过", "", "乙", ""}));
    EXPECT_EQ(Column(copy, QStringLiteral("l_no")), (QStringList{"1", "2", "3", "7", "10"}));

    q.Close();
    EXPECT_EQ(q.GetData(), data) << "closing keeps the rows";
    // Setting null data closes the dataset.
    copy.SetData(QVariant());
    EXPECT_FALSE(copy.Active());

    TKwDataSet empty;
    // Without field definitions the dataset still becomes active, with no fields and no rows.
    empty.CreateDataSet();
    EXPECT_TRUE(empty.Active());
    EXPECT_EQ(empty.FieldCount(), 0);
    TKwDataSet table;
    table.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 6, true);
    table.AddFieldDef(QStringLiteral("qty"), kwfield::ftInteger);
    table.CreateDataSet();
    EXPECT_EQ(table.FieldCount(), 2);
    table.Append();
    table.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("600000"));
    table.FieldByName(QStringLiteral("qty")).SetValue(300);
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("qty")).Value(), QVariant(300));
    table.EmptyDataSet();
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST(KwDataSetCursor, MasterDetail)
{
    FakeQueryGate gate;
    RowPacketWriter w;
    w.AddField(u"l_fund_id", kwfield::ftInteger);
    for (int id : {11, 12, 13})
        w.AddRow({QString::number(id)});
    const QByteArray funds = w.Finish();
    gate.setHandler([&](const FakeQueryGate::Call& c) {
        // The master's query is told apart by its table name; any other request is taken as the
        // detail's.
        if (c.document.contains(QLatin1String("tfundinfo")))
            return funds;
        // The detail gets one row holding the fund id it was asked for.
        static const QRegularExpression re(
            QStringLiteral("Name=\"l_fund_id\" DataType=\"\\d+\" ParamType=\"1\" Value=\"(\\d*)\""));
        RowPacketWriter d;
        // The detail reports back the id it was asked for, so its content shows which master row
        // the request was made for.
        d.AddField(u"asked", kwfield::ftString, 10);
        d.AddRow({re.match(c.document).captured(1)});
        return d.Finish();
    });
    TKwDataSet master, detail;
    master.setObjectName(QStringLiteral("qryFund"));
    detail.setObjectName(QStringLiteral("qryAsset"));
    for (TKwDataSet* d : {&master, &detail})
        d->SetSyncReq(true);
    master.SetSQLText(QStringLiteral("select l_fund_id from tfundinfo"));
    detail.SetSQLText(QStringLiteral("select * from tasset where l_fund_id = :l_fund_id"));
    detail.SetMasterSource(&master);
    master.Open();
    detail.Open();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("asked")).AsString(), QStringLiteral("11"));
    // The detail's parameter has the name of the master's field, and its value is taken from the
    // master's current row. A move of the master sends the detail's query again before Next
    // returns, since the check follows directly.
    master.Next();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("asked")).AsString(), QStringLiteral("12"));
    master.Last();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("asked")).AsString(), QStringLiteral("13"));

    // The detail already points to the master, so the other direction would close a circle in
    // which each refreshes the other. It is refused, and both links stay as they were.
    EXPECT_EQ(ErrorOf([&] { master.SetMasterSource(&detail); }),
              QStringLiteral("查询组件qryAsset的DataSource已经指向当前组件！不能再指向qryAsset"));
    EXPECT_EQ(master.MasterSource(), nullptr);
    EXPECT_EQ(detail.MasterSource(), &master);
}

TEST(KwDataSetCursor, SqlChangeKeepsParameterValues)
{
    TKwDataSet q;
    // Two parameters, a and B: a colon inside a quoted text does not start one.
    q.SetSQLText(QStringLiteral("select * from t where a = :a and b = ':notparam' and c = :B"));
    ASSERT_EQ(q.Params().size(), 2u);
    q.ParamByName(QStringLiteral("a")).Value = 1;
    // Names are compared without regard to case, so :A takes over the value 1 set for :a. The new
    // :d starts out null, and the parameter b is gone along with its place in the text.
    q.SetSQLText(QStringLiteral("select * from t where a = :A and d = :d"));
    ASSERT_EQ(q.Params().size(), 2u);
    EXPECT_EQ(q.ParamByName(QStringLiteral("a")).Value, QVariant(1));
    EXPECT_TRUE(q.ParamByName(QStringLiteral("d")).Value.isNull());
    EXPECT_TRUE(ErrorOf([&] { q.ParamByName(QStringLiteral("b")); }).endsWith(QStringLiteral("'b' not found")));
    q.SetSQLText(QString());
    EXPECT_TRUE(q.Params().empty());
}

// Sorting by grid titles on the server rewrites the query's ORDER BY line.
TEST(KwDataSetSortBySQL, OrderByRewrite)
{
    // Each pair is a column number and whether it sorts downwards, so {1, true}, {2, false}
    // becomes "ORDER BY 1 DESC, 2". A line that starts with ORDER BY is replaced, otherwise a new
    // one is added at the end. In the third case the leading blank keeps the line from counting.
    const struct {
        QStringList sql;
        QList<QPair<int, bool>> fields;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("select a, b from t"), QStringLiteral("order by a")},
         {{2, false}},
         {QStringLiteral("select a, b from t"), QStringLiteral("ORDER BY 2")}},
        {{QStringLiteral("select a, b from t"), QStringLiteral("where a > 1")},
         {{1, true}, {2, false}},
         {QStringLiteral("select a, b from t"), QStringLiteral("where a > 1"), QStringLiteral("ORDER BY 1 DESC, 2")}},
        // Only a line that starts with it counts: an ORDER BY inside a line is left alone.
        {{QStringLiteral("select * from (select a from t order by a)"), QStringLiteral(" order by 1")},
         {{1, true}},
         {QStringLiteral("select * from (select a from t order by a)"), QStringLiteral(" order by 1"),
          QStringLiteral("ORDER BY 1 DESC")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKwDataSet::RewriteOrderBy(c.sql, c.fields), c.expected);

    // This query has a name but no statement, so there is no text in which an order could be
    // written.
    TKWQuery named;
    named.SetQueryName(QStringLiteral("UnitStock001"));
    EXPECT_EQ(testing_support::ErrorOf([&] {
                  named.SortBySQL({{1, false}});
              }),
              QStringLiteral("TKWQuery is not SQL based dataset"));
}

// Rows appended at once hold the texts a post of the same values stores, for every kind of
// value the fills give (whole and fractional figures at their edges, negative zero, texts,
// nulls), and refuse what a post refuses.
TEST(KwDataSetAppendRows, HoldWhatAPostedRowHolds)
{
    // The code is required, which the refusal at the end depends on, and the date is not set in
    // any row, so nulls are compared too.
    const auto table = [](TKwDataSet& t) {
        t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 20, true);
        t.AddFieldDef(QStringLiteral("en_x"), kwfield::ftFloat);
        t.AddFieldDef(QStringLiteral("l_n"), kwfield::ftInteger);
        t.AddFieldDef(QStringLiteral("d_at"), kwfield::ftDateTime);
        t.CreateDataSet();
    };
    // Among the figures are both zeros, fractions, and whole numbers on either side of 2^53
    // (9007199254740992), up to which a double holds every whole number exactly. The powers of ten
    // would switch to an exponent if they were written in general notation.
    const double figures[] = {0.0,
                              -0.0,
                              1,
                              -1,
                              0.5,
                              -2.25,
                              1e-7,
                              123456789012345.0,
                              9007199254740991.0,
                              9007199254740992.0,
                              1e20,
                              -1e20,
                              3.14159265358979,
                              1e300};
    TKwDataSet posted, appended;
    table(posted);
    table(appended);
    const int n = int(std::size(figures));
    for (int i = 0; i < n; ++i) {
        posted.Append();
        posted.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("证券%1").arg(i));
        posted.FieldByName(QStringLiteral("en_x")).SetValue(figures[i]);
        // Every third row leaves the integer null. The others run from -6000 in row 1 through 0 in
        // row 7 to 6000 in row 13.
        if (i % 3)
            posted.FieldByName(QStringLiteral("l_n")).SetValue(i * 1000 - 7000);
        posted.Post();
    }
    appended.AppendRows(n, [&](int i, TKwRowTexts& row) {
        row.Set(0, QStringLiteral("证券%1").arg(i));
        row.Set(1, figures[i]);
        if (i % 3)
            row.Set(2, i * 1000 - 7000);
    });
    ASSERT_EQ(appended.RecordCount(), n);
    EXPECT_EQ(appended.RecNo(), n) << "the cursor on the last row, as after its post";
    for (int r = 0; r < n; ++r)
        for (int f = 0; f < 4; ++f) {
            QByteArray a, b;
            // The stored bytes are compared rather than the values, because 0 and -0, or 100000
            // and 1e+05, would be equal as numbers.
            posted.Store().ValueText(posted.Store().GetRowData(r), f, a);
            appended.Store().ValueText(appended.Store().GetRowData(r), f, b);
            EXPECT_EQ(b, a) << "row " << r << " field " << f;
        }
    for (int r = 0; r < n; ++r) {
        // Figures are kept in their shortest fixed notation, whole ones too.
        char buf[400];
        const auto end = std::to_chars(buf, buf + sizeof buf, figures[r], std::chars_format::fixed).ptr;
        QByteArray text;
        appended.Store().ValueText(appended.Store().GetRowData(r), 1, text);
        EXPECT_EQ(text, QByteArray(buf, end - buf)) << figures[r];
    }
    // The row sets a number but no code, so the required field stops it, and the row must not
    // remain in the dataset.
    EXPECT_EQ(ErrorOf([&] { appended.AppendRows(1, [](int, TKwRowTexts& row) { row.Set(1, 2.0); }); }),
              QStringLiteral("字段code不能为空！"));
    EXPECT_EQ(appended.RecordCount(), n);
}

// Appended into a sorted and filtered dataset, the rows are placed and judged once at the end.
TEST(KwDataSetAppendRows, TakeTheSortAndTheFilter)
{
    TKwDataSet t;
    t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 6);
    t.AddFieldDef(QStringLiteral("qty"), kwfield::ftInteger);
    t.CreateDataSet();
    // Sort and filter are in place before the rows arrive. The quantity 5 is stored but not shown,
    // and the other four appear in ascending order.
    t.SetIndexFieldNames(QStringLiteral("qty"));
    t.SetFilter(QStringLiteral("qty > 10"));
    t.SetFiltered(true);
    const int qty[] = {30, 5, 20, 40, 11};
    t.AppendRows(5, [&](int i, TKwRowTexts& row) {
        row.Set(0, QString::number(i));
        row.Set(1, qty[i]);
    });
    QStringList shown;
    for (int r = 0; r < t.RecordCount(); ++r)
        shown << t.ValueAt(r, 1).toString();
    EXPECT_EQ(shown, (QStringList{"11", "20", "30", "40"}));
    // The last row appended has quantity 11 and code 4. The sort puts it first in the view, and
    // the cursor follows it there.
    EXPECT_EQ(t.FieldByName(QStringLiteral("code")).AsString(), QStringLiteral("4")) << "the cursor on the last row";
}

// Rows changed in one pass hold what an edit and post of each would leave: the texts of every
// kind of value, nulls, fields given nothing; sorted and filtered rows are placed once at the
// end with the cursor on its record; a refused value stops the pass with the rows before it
// written, as their posts would have been.
TEST(KwDataSetModifyRows, HoldWhatAnEditAndPostOfEachLeaves)
{
    const auto table = [](TKwDataSet& t) {
        t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 20, true);
        t.AddFieldDef(QStringLiteral("en_x"), kwfield::ftFloat);
        t.AddFieldDef(QStringLiteral("l_n"), kwfield::ftInteger);
        t.CreateDataSet();
        AppendCodes(t, 6);
    };
    // A change is a function that gets a row number and a setter. The same function can so be run
    // through field edits on one dataset and through row texts on the other.
    struct Change {
        const char* what;
        std::function<void(int row, std::function<void(int field, const QVariant& v)> set)> values;
    };
    const Change changes[] = {
        {"figures and texts",
         [](int row, auto set) {
             set(1, row * 1.25 - 2);
             set(0, QStringLiteral("新%1").arg(row));
         }},
        {"nulls and a field given nothing",
         [](int row, auto set) {
             // Only the odd rows get a null. The even rows are given nothing and must keep what
             // they hold, which shows that no value and a null value are different things.
             if (row % 2)
                 set(2, QVariant());
         }},
        {"whole figures into an integer", [](int row, auto set) { set(2, double(row * 1000)); }},
    };
    for (const Change& c : changes) {
        TKwDataSet posted, passed;
        table(posted);
        table(passed);
        // These tables are neither sorted nor filtered, so a post does not move its row and the
        // loop meets each row once. RecNo starts at 1 and the pass counts rows from 0, hence the
        // difference of one.
        for (posted.First(); !posted.Eof(); posted.Next()) {
            posted.Edit();
            c.values(posted.RecNo() - 1, [&](int f, const QVariant& v) { posted.Fields(f).SetValue(v); });
            posted.Post();
        }
        passed.ModifyRows(
            [&](int row, TKwRowTexts& texts) { c.values(row, [&](int f, const QVariant& v) { texts.Set(f, v); }); });
        ASSERT_EQ(passed.RecordCount(), posted.RecordCount()) << c.what;
        for (int r = 0; r < posted.RecordCount(); ++r)
            for (int f = 0; f < 3; ++f) {
                QByteArray a, b;
                posted.Store().ValueText(posted.Store().GetRowData(r), f, a);
                passed.Store().ValueText(passed.Store().GetRowData(r), f, b);
                EXPECT_EQ(b, a) << c.what << ": row " << r << " field " << f;
            }
    }

    // The filter shows l_n 20, 30, 40 and 50, and the cursor goes to 证券4, which holds 40.
    TKwDataSet t;
    table(t);
    t.SetIndexFieldNames(QStringLiteral("l_n"));
    t.SetFilter(QStringLiteral("l_n > 10"));
    t.SetFiltered(true);
    t.Locate(QStringLiteral("code"), QStringLiteral("证券4"));
    // The first row moves to the end and the second leaves the filter.
    t.ModifyRows([](int row, TKwRowTexts& texts) {
        // Rows are counted in the view as it was when the pass began. Row 0 goes from 20 to 100
        // and row 1 from 30 to 5; had the view been sorted again after the first change, row 1
        // would have been another record.
        if (row < 2)
            texts.Set(2, row == 0 ? 100 : 5);
    });
    QStringList shown;
    for (int r = 0; r < t.RecordCount(); ++r)
        shown << t.ValueAt(r, 2).toString();
    EXPECT_EQ(shown, (QStringList{"40", "50", "100"}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("code")).AsString(), QStringLiteral("证券4")) << "the cursor stays on its record";

    TKwDataSet refused;
    table(refused);
    EXPECT_EQ(ErrorOf([&] {
                  // Row 2 gets a valid number before its code is emptied. The refusal must
                  // therefore also drop the number, so the row still reads 20 and not 2.
                  refused.ModifyRows([](int row, TKwRowTexts& texts) {
                      texts.Set(2, row);
                      if (row == 2)
                          texts.Set(0, QString());
                  });
              }),
              QStringLiteral("字段code不能为空！"));
    EXPECT_EQ(refused.ValueAt(1, 2).toInt(), 1) << "the rows before the refused one are written";
    EXPECT_EQ(refused.ValueAt(2, 2).toInt(), 20) << "the refused row keeps what it held";
    EXPECT_EQ(refused.ValueAt(2, 0).toString(), QStringLiteral("证券2"));
}

// Loaded rows (a short one among them, and a field the reply lacks) changed in one pass hold
// what an edit and post of each leaves, also when a value outgrows the room of the row's own
// text or shrinks, and are marked changed as their posts mark them (a change of an internal
// calculation field alone marks none).
TEST(KwDataSetModifyRows, LoadedRowsHoldWhatTheirEditsLeave)
{
    RowPacketWriter w;
    w.AddField(u"code", kwfield::ftString, 20);
    w.AddField(u"en_x", kwfield::ftFloat);
    w.AddField(u"vc_name", kwfield::ftString, 400);
    w.AddRow({"A", "1.5", "甲"});
    // Only the first of three values is written, so the row ends early and the other two fields
    // read as null.
    w.BeginRow();
    w.Value(u"B");
    w.EndRow();
    w.AddRow({"C", std::nullopt, std::nullopt});
    w.AddRow({"D", "-2", "乙丙"});
    const QByteArray packet = w.Finish();
    const auto open = [&](TKwDataSet& t) {
        t.AddField(QStringLiteral("code"), kwfield::ftString, 20);
        t.AddField(QStringLiteral("en_x"), kwfield::ftFloat);
        t.AddField(QStringLiteral("vc_name"), kwfield::ftString, 400);
        t.AddField(QStringLiteral("l_calc"), kwfield::ftInteger, 0, false, TKwFieldDef::fkInternalCalc);
        // The packet has no column for l_calc. With this check off the dataset opens all the same
        // and the field belongs to the dataset alone.
        t.SetCheckFieldExist(false);
        t.SetData(packet);
    };
    using Values = std::vector<std::pair<int, QVariant>>;
    struct Pass {
        const char* what;
        std::function<Values(int row)> values;
    };
    // The passes run one after the other on the same two datasets, so each one starts from rows
    // the earlier ones have rewritten, with nulls and long values in them.
    const Pass passes[] = {
        {"the internal calculation field alone",
         [](int row) {
             return Values{{3, row * 7}};
         }},
        {"a middle and the last field",
         [](int row) {
             return Values{{1, row * 2.5}, {3, -row}};
         }},
        {"a value longer than the row's room",
         [](int row) {
             // Between 300 and 303 characters, within the field's width of 400 but far longer than
             // the text the row was loaded with.
             return Values{{2, QString(300 + row, QLatin1Char('x'))}};
         }},
        {"shorter values and nulls",
         [](int row) {
             return row % 2 ? Values{{2, QString()}, {0, QStringLiteral("Z")}} : Values{{1, QVariant()}};
         }},
        {"some rows left alone",
         [](int row) {
             return row % 2 ? Values{} : Values{{0, QStringLiteral("证券%1").arg(row)}};
         }},
    };
    TKwDataSet posted, passed;
    open(posted);
    open(passed);
    for (const Pass& p : passes) {
        for (posted.First(); !posted.Eof(); posted.Next()) {
            const Values v = p.values(posted.RecNo() - 1);
            // A row without values gets no Edit and no Post, so it is not marked as changed.
            // ModifyRows must leave its mark alone as well.
            if (v.empty())
                continue;
            posted.Edit();
            for (const auto& [f, value] : v)
                posted.Fields(f).SetValue(value);
            posted.Post();
        }
        passed.ModifyRows([&](int row, TKwRowTexts& texts) {
            for (const auto& [f, value] : p.values(row))
                texts.Set(f, value);
        });
        ASSERT_EQ(passed.RecordCount(), posted.RecordCount()) << p.what;
        for (int r = 0; r < posted.RecordCount(); ++r) {
            // The row state holds the mark for a changed row, which the value texts do not show.
            EXPECT_EQ(passed.Store().GetRowData(r)->State, posted.Store().GetRowData(r)->State) << p.what << ": row " << r;
            for (int f = 0; f < 4; ++f) {
                QByteArray a, b;
                posted.Store().ValueText(posted.Store().GetRowData(r), f, a);
                passed.Store().ValueText(passed.Store().GetRowData(r), f, b);
                EXPECT_EQ(b, a) << p.what << ": row " << r << " field " << f;
            }
        }
        // The packets of both datasets must match to the byte, which also covers how rows are
        // joined again after their lengths have changed.
        EXPECT_EQ(passed.GetData(), posted.GetData()) << p.what;
    }
}

// A record written in one pass holds what an edit and post of the same values leaves, write
// after write on loaded rows (a short one, a field the reply lacks) and on a posted one: values
// as long as the ones they replace, longer and shorter ones, nulls, an internal calculation
// field alone; the rows are marked changed as their posts mark them.
TEST(KwDataSetModifyRecord, HoldsWhatAnEditAndPostLeave)
{
    RowPacketWriter w;
    w.AddField(u"code", kwfield::ftString, 20);
    w.AddField(u"en_x", kwfield::ftFloat);
    w.AddField(u"vc_name", kwfield::ftString, 400);
    w.AddRow({"A", "1.5", "甲"});
    w.BeginRow();
    w.Value(u"B");
    w.EndRow();
    w.AddRow({"C", std::nullopt, std::nullopt});
    const QByteArray packet = w.Finish();
    const auto open = [&](TKwDataSet& t) {
        t.AddField(QStringLiteral("code"), kwfield::ftString, 20);
        t.AddField(QStringLiteral("en_x"), kwfield::ftFloat);
        t.AddField(QStringLiteral("vc_name"), kwfield::ftString, 400);
        t.AddField(QStringLiteral("l_calc"), kwfield::ftInteger, 0, false, TKwFieldDef::fkInternalCalc);
        t.SetCheckFieldExist(false);
        t.SetData(packet);
        // A fourth row that was made here and not loaded, so the writes below also meet a row that
        // did not come from the packet.
        t.Append();
        t.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("D"));
        t.Post();
    };
    using Values = std::vector<std::pair<int, QVariant>>;
    // The order matters, since each write builds on the one before. On row 1 the text 1.5 becomes
    // 2.5 and then 3.5, three bytes each time, while row 2 goes from one value to 700 characters
    // and back to a single one.
    const struct {
        const char* what;
        int recNo;
        Values values;
    } writes[] = {
        {"the internal calculation field alone", 1, {{3, 7}}},
        {"a figure of the length it replaces", 1, {{1, 2.5}}},
        {"the same length again, in the row's own text", 1, {{1, 3.5}, {0, QStringLiteral("Z")}}},
        {"a short row", 2, {{2, QStringLiteral("乙丙")}, {1, -4000.25}}},
        {"a longer value than the row's room", 2, {{2, QString(700, QLatin1Char('x'))}}},
        {"shorter values and a null", 2, {{2, QStringLiteral("y")}, {1, QVariant()}}},
        {"empty values filled", 3, {{1, 12.0}, {2, QStringLiteral("丁")}}},
        {"the posted row", 4, {{1, 0.125}, {3, 5}}},
        {"nothing given", 4, {}},
    };
    TKwDataSet posted, written;
    open(posted);
    open(written);
    // One set of texts serves all the writes. ModifyRecord has to empty it, otherwise the values
    // of one record would be written into the next.
    TKwRowTexts texts = written.RowTexts();
    for (const auto& c : writes) {
        posted.SetRecNo(c.recNo);
        posted.Edit();
        for (const auto& [f, v] : c.values)
            posted.Fields(f).SetValue(v);
        posted.Post();
        written.SetRecNo(c.recNo);
        for (const auto& [f, v] : c.values)
            texts.Set(f, v);
        written.ModifyRecord(texts);
        EXPECT_EQ(written.RecNo(), posted.RecNo()) << c.what;
        // The whole packet is compared after each write, so damage to a neighbouring row shows up
        // at the write that caused it.
        EXPECT_EQ(written.GetData(), posted.GetData()) << c.what;
        for (int r = 0; r < posted.RecordCount(); ++r)
            EXPECT_EQ(written.Store().GetRowData(r)->State, posted.Store().GetRowData(r)->State) << c.what << ": row " << r;
    }
    // The last write gave no values, so the record still holds the figure from the write before.
    EXPECT_EQ(written.FieldByName(QStringLiteral("en_x")).AsFloat(), 0.125);
}

// A record written in one pass goes where the sort and the filter put it, as after its post
// (at once, or when the batch ends), with the cursor on it and one RowChanged; what a post
// refuses is refused with nothing written and the texts emptied.
TEST(KwDataSetModifyRecord, TakesTheSortAndTheFilterAndRefusesWhatAPostRefuses)
{
    const auto table = [](TKwDataSet& t) {
        t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 20, true);
        t.AddFieldDef(QStringLiteral("l_n"), kwfield::ftInteger);
        t.AddField(QStringLiteral("l_calc"), kwfield::ftInteger, 0, false, TKwFieldDef::fkCalculated);
        t.CreateDataSet();
        // The rows go in before the sort and the filter are set, so they are stored in the order 0
        // to 4 with l_n 0 to 40, and all of them pass the filter.
        AppendCodes(t, 5);
        t.SetIndexFieldNames(QStringLiteral("l_n"));
        t.SetFilter(QStringLiteral("l_n < 100"));
        t.SetFiltered(true);
    };
    const auto order = [](TKwDataSet& t) {
        QStringList out;
        for (int r = 0; r < t.RecordCount(); ++r)
            out << t.ValueAt(r, 0).toString();
        return out.join(QLatin1Char(','));
    };
    // Once with every write taking effect at once, once inside a batch. In both runs the written
    // dataset has to show the same order and cursor as the posted one after each step, whatever
    // the batch holds back.
    for (const bool batch : {false, true}) {
        TKwDataSet posted, written;
        table(posted);
        table(written);
        int changed = 0;
        QObject::connect(&written, &TKwDataSet::RowChanged, [&](int) { ++changed; });
        if (batch) {
            posted.BeginUpdate();
            written.BeginUpdate();
        }
        TKwRowTexts texts = written.RowTexts();
        // 证券1 moves to the end, 证券3 leaves the filter
        for (const auto& [code, n] : {std::pair{"证券1", 45}, std::pair{"证券3", 100}}) {
            // Both datasets look the record up by its code, because the first write may already
            // have moved it to another row number.
            ASSERT_TRUE(posted.Locate(QStringLiteral("code"), QString::fromUtf8(code)));
            posted.Edit();
            posted.FieldByName(QStringLiteral("l_n")).SetValue(n);
            posted.Post();
            ASSERT_TRUE(written.Locate(QStringLiteral("code"), QString::fromUtf8(code)));
            texts.Set(1, n);
            written.ModifyRecord(texts);
            EXPECT_EQ(written.RecNo(), posted.RecNo()) << code << (batch ? " in a batch" : "");
            EXPECT_EQ(order(written), order(posted)) << code << (batch ? " in a batch" : "");
        }
        if (batch) {
            posted.EndUpdate();
            written.EndUpdate();
        }
        // The values are now 0, 20, 40 and 45. 证券3 holds 100, which is not below 100, and is no
        // longer shown.
        EXPECT_EQ(order(written), u"证券0,证券2,证券4,证券1");
        EXPECT_EQ(order(written), order(posted));
        EXPECT_EQ(written.FieldByName(QStringLiteral("code")).AsString(),
                  posted.FieldByName(QStringLiteral("code")).AsString());
        EXPECT_EQ(changed, batch ? 0 : 2) << "one a record outside a batch";
    }

    TKwDataSet t;
    table(t);
    // With the filter off the data is compared over all the rows.
    t.SetFiltered(false);
    const QByteArray before = t.GetData().toByteArray();
    TKwRowTexts texts = t.RowTexts();
    // Every entry fills the texts with something that may not be written. The first also sets a
    // valid number, so a write that stops halfway would be seen in the data. An entry without a
    // refusal text has its message left unchecked.
    const struct {
        const char* what;
        std::function<void()> write;
        const char* refusal;
    } refused[] = {
        {"a required field emptied",
         [&] {
             texts.Set(1, 1);
             texts.Set(0, QString());
         },
         "字段code不能为空！"},
        {"a calculated field", [&] { texts.Set(2, 1); }, ": Field 'l_calc' cannot be modified"},
        {"a value the store cannot hold", [&] { texts.Set(0, QStringLiteral("a") + QChar(1) + QStringLiteral("b")); },
         nullptr},
    };
    for (const auto& r : refused) {
        t.First();
        r.write();
        const QString error = ErrorOf([&] { t.ModifyRecord(texts); });
        EXPECT_FALSE(error.isEmpty()) << r.what;
        if (r.refusal) {
            EXPECT_TRUE(error.endsWith(QString::fromUtf8(r.refusal))) << r.what << ": " << error.toStdString();
        }
        EXPECT_EQ(t.GetData().toByteArray(), before) << r.what << ": nothing written";
    }
    // The texts are handed over once more without setting anything. If the refused value were
    // still in them, this call would throw.
    t.ModifyRecord(texts);
    EXPECT_EQ(t.GetData().toByteArray(), before) << "the refused texts were emptied";

    TKwDataSet sent;
    table(sent);
    // In this mode a post sends its statement to the database. A record written in one pass is not
    // sent, so the call is refused here.
    sent.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    TKwRowTexts sentTexts = sent.RowTexts();
    sentTexts.Set(1, 1);
    EXPECT_TRUE(ErrorOf([&] { sent.ModifyRecord(sentTexts); }).endsWith(u"are not written to the database"));
    TKwDataSet empty;
    empty.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 20);
    empty.CreateDataSet();
    TKwRowTexts none = empty.RowTexts();
    // The dataset has fields but no rows, so there is no current record that the text could be
    // written to.
    none.Set(0, QStringLiteral("x"));
    EXPECT_EQ(ErrorOf([&] { empty.ModifyRecord(none); }), u"No Records");
}

// A value's text read straight from the stored bytes is the text AsString gives it, for each
// kind of field and the stored forms a number takes (signs, leading and trailing zeros, whole
// figures written short, fractions, exponents, lengths at the limits).
TEST(KwDataSetTextAt, IsTheTextAsStringGives)
{
    // One field under test, with the stored texts it is tried on. The type applies to the opened
    // dataset; in the packet the column is a plain string.
    struct Column {
        const char* name;
        uint8_t type;
        int size;
        QStringList stored;
    };
    // The large integer 9007199254740993 is 2^53 + 1 and would lose its last digit on a way
    // through double. 70000 lies outside 16 bits, and the string ABCDEFG is longer than the
    // field's size of 4.
    const Column columns[] = {
        {"vc_s", kwfield::ftString, 4, {"", "ABCDEFG", "证券代码", "a b", "-1"}},
        {"l_i",
         kwfield::ftInteger,
         0,
         {"0", "-0", "007", "12.0", "2147483647", "-2147483648", "123456789", "1234567890", "", "-5", "100000"}},
        {"l_l", kwfield::ftLargeint, 0, {"9007199254740993", "-12", "0", "100"}},
        {"l_w", kwfield::ftSmallint, 0, {"70000", "12", "-3"}},
        {"en_x",
         kwfield::ftFloat,
         0,
         {"0", "-0", "100000", "100001", "1.50", "12", "-1", "1e3", "123456789012345", "1234567890123451", "", "0010", " 5",
          "1000000", "-120", "0.000001", "99999999999999999"}},
        {"en_c", kwfield::ftCurrency, 0, {"10", "2.5", "7"}},
        {"b_f", kwfield::ftBoolean, 0, {"True", "0", ""}},
        {"d_at", kwfield::ftDateTime, 0, {"20240102 09:30:00", ""}},
    };
    // There are as many rows as the longest list has texts, 17 for en_x. Shorter lists start again
    // from their beginning, so l_i in row 11 holds its first text once more.
    qsizetype rows = 0;
    for (const Column& c : columns)
        rows = std::max(rows, c.stored.size());
    RowPacketWriter w;
    // Written as strings, so that forms such as "007", "1e3" or " 5" get into the packet
    // unchanged. The dataset then reads them under its own field types.
    for (const Column& c : columns)
        w.AddField(QString::fromLatin1(c.name), kwfield::ftString, 400);
    for (qsizetype r = 0; r < rows; ++r) {
        QList<std::optional<QString>> row;
        for (const Column& c : columns)
            row << c.stored[r % c.stored.size()];
        w.AddRow(row);
    }
    TKwDataSet t;
    for (const Column& c : columns)
        t.AddField(QString::fromLatin1(c.name), c.type, c.size);
    t.SetData(w.Finish());
    ASSERT_EQ(t.RecordCount(), rows);
    for (int r = 0; r < rows; ++r) {
        // SetRecNo counts from 1 while TextAt counts from 0. AsString needs the cursor on the row,
        // TextAt does not.
        t.SetRecNo(r + 1);
        for (int f = 0; f < int(std::size(columns)); ++f)
            EXPECT_EQ(t.TextAt(r, f), t.Fields(f).AsString())
                << columns[f].name << " stored as '" << columns[f].stored[r % columns[f].stored.size()].toStdString() << "'";
    }
    // Whole floats read as a desk writes them, not as 1e+05.
    EXPECT_EQ(t.TextAt(2, 4), QStringLiteral("100000"));
    EXPECT_EQ(t.TextAt(13, 4), QStringLiteral("1000000"));
    // A record being edited reads its buffer.
    t.SetRecNo(1);
    t.Edit();
    // The new figure has not been posted. TextAt for the row being edited must give it all the
    // same, as AsString does, and not the stored 0.
    t.Fields(4).SetValue(2.5);
    EXPECT_EQ(t.TextAt(0, 4), QStringLiteral("2.5"));
    t.Cancel();
}

// Values of every kind set on a row's texts are stored as their texts: numbers at their limits
// in decimal digits, plain and GBK texts, the true and false words, dates in the packet's form
// (a text or number set on a date field as the date it reads as).
TEST(KwDataSetRowTexts, ValuesAreStoredAsTheirTexts)
{
    // The type is that of the field, which may differ from the kind of the value: an unsigned
    // number goes into a float field and a 64-bit one into a string field.
    struct Case {
        QVariant value;
        uint8_t type;
        QByteArray stored;
    };
    const QDateTime at(QDate(2026, 12, 20), QTime(9, 30));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so the
    // plain negative literal would have a wider type and test another kind of variant.
    const Case cases[] = {
        {QVariant(-2147483647 - 1), kwfield::ftInteger, "-2147483648"},
        {QVariant(0), kwfield::ftFloat, "0"},
        {QVariant(qint64(-9007199254740993)), kwfield::ftLargeint, "-9007199254740993"},
        {QVariant(4294967295u), kwfield::ftFloat, "4294967295"},
        {QVariant(quint64(18446744073709551615ull)), kwfield::ftString, "18446744073709551615"},
        {QVariant(QStringLiteral("ABC 1")), kwfield::ftString, "ABC 1"},
        {QVariant(QString()), kwfield::ftString, ""},
        {QVariant(QStringLiteral("证券A")), kwfield::ftString, GbkEncode(u"证券A")},
        {QVariant(true), kwfield::ftString, "True"},
        {QVariant(at), kwfield::ftDateTime, rowpacket::FormatDateTime(at)},
        {QVariant(QStringLiteral("2026-12-20 09:30:00")), kwfield::ftDateTime,
         rowpacket::FormatDateTime(QVariant(QStringLiteral("2026-12-20 09:30:00")).toDateTime())},
        {QVariant(46011), kwfield::ftDateTime, rowpacket::FormatDateTime(QVariant(46011).toDateTime())},
    };
    for (const Case& c : cases) {
        // A new dataset for each case, since the type of its only field changes.
        TKwDataSet t;
        t.AddFieldDef(QStringLiteral("v"), c.type);
        t.CreateDataSet();
        t.AppendRows(1, [&](int, TKwRowTexts& row) { row.Set(0, c.value); });
        QByteArray text;
        t.Store().ValueText(t.Store().GetRowData(0), 0, text);
        EXPECT_EQ(text, c.stored) << c.value.toString().toStdString();
    }
}

// Rows inserted between others in one pass stand where an insert at each place would have put
// them: at the front, between rows, several at one place in their order, at the end; places
// that do not ascend or lie beyond the rows, and a filtered dataset, are refused.
TEST(KwDataSetInsertRows, StandWhereAnInsertAtEachPlaceWouldPutThem)
{
    // The places count the rows as they stand before the call, not as they shift while rows are
    // added. With {1, 2} the first new row goes before b and the second before c, although b has
    // moved by then.
    struct Case {
        const char* name;
        std::vector<int> before;
        QStringList expected;
    };
    // A place equal to the number of rows, 3 here, means the end. Equal places are allowed and
    // keep the order of the list, so {0, 0, 2, 3} puts n0 and n1 ahead of a, n2 ahead of c, and n3
    // last.
    const Case cases[] = {
        {"none", {}, {"a", "b", "c"}},
        {"at the front", {0}, {"n0", "a", "b", "c"}},
        {"between each", {1, 2}, {"a", "n0", "b", "n1", "c"}},
        {"three at one place keep their order", {1, 1, 1}, {"a", "n0", "n1", "n2", "b", "c"}},
        {"at the end", {3, 3}, {"a", "b", "c", "n0", "n1"}},
        {"everywhere", {0, 0, 2, 3}, {"n0", "n1", "a", "b", "n2", "c", "n3"}},
    };
    for (const Case& c : cases) {
        TKwDataSet t;
        t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 6);
        t.AddFieldDef(QStringLiteral("qty"), kwfield::ftInteger);
        t.CreateDataSet();
        for (const char* code : {"a", "b", "c"}) {
            t.Append();
            t.FieldByName(QStringLiteral("code")).SetValue(QString::fromLatin1(code));
            t.Post();
        }
        // The function gets the index in the list of places and not a row number, so n2 is the
        // third new row wherever it ends up.
        t.InsertRows(c.before, [](int i, TKwRowTexts& row) {
            row.Set(0, QStringLiteral("n%1").arg(i));
            row.Set(1, i);
        });
        QStringList shown;
        for (int r = 0; r < t.RecordCount(); ++r)
            shown << t.ValueAt(r, 0).toString();
        EXPECT_EQ(shown, c.expected) << c.name;
        if (!c.before.empty()) {
            EXPECT_EQ(t.FieldByName(QStringLiteral("code")).AsString(), QStringLiteral("n%1").arg(c.before.size() - 1))
                << c.name << ": the cursor on the last inserted row";
        }
    }

    TKwDataSet t;
    t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 6);
    t.CreateDataSet();
    t.Append();
    t.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("a"));
    t.Post();
    const auto fill = [](int, TKwRowTexts& row) { row.Set(0, QStringLiteral("n")); };
    // With a single row the allowed places are 0 and 1. The lists go down, lie beyond the end and
    // lie before the start.
    for (const std::vector<int>& bad : {std::vector<int>{1, 0}, std::vector<int>{2}, std::vector<int>{-1}})
        EXPECT_FALSE(ErrorOf([&] { t.InsertRows(bad, fill); }).isEmpty());
    EXPECT_EQ(t.RecordCount(), 1) << "refused places add nothing";
    // A row given nothing is not added, as its post would add none; the others keep their places.
    t.InsertRows({0, 1}, [](int i, TKwRowTexts& row) {
        if (i == 1)
            row.Set(0, QStringLiteral("n"));
    });
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.ValueAt(1, 0).toString(), QStringLiteral("n"));
    t.SetFilter(QStringLiteral("code = 'a'"));
    t.SetFiltered(true);
    EXPECT_FALSE(ErrorOf([&] { t.InsertRows({0}, fill); }).isEmpty());
}

// A posted figure is stored as the shortest fixed text that reads back as it (what
// std::to_chars writes), over prices, rates, amounts, tiny and huge figures and random bits;
// both the post and the row texts of a pass store it so, and it reads back exactly.
TEST(KwDataSetFigures, AreStoredAsTheirShortestFixedText)
{
    std::vector<double> values = {0.2,     -0.2,   4000.2, 3899.8 - 0.2 * 3, 0.05,   -0.000001, 1e-7,  0.1 + 0.2,
                                  1.0 / 3, 2.5e15, 1e20,   123456789.123456, 1e-300, -7.25,     0.125, 99999.999999};
    // The seed is fixed and the sequence of this generator is laid down by the standard, so a
    // figure that fails turns up again in every run.
    std::mt19937_64 bits(20261231);
    for (int i = 0; i < 4000; ++i) {
        const double scale[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7};
        // A whole number between -2 and 2 million million, divided by a power of ten up to 1e7.
        // This gives the figures of prices and amounts, with up to seven decimals.
        const double v = double(std::int64_t(bits() % 4000000000000ull) - 2000000000000) / scale[i % 8];
        values.push_back(v);
        // The next double upwards from a short decimal has mostly a much longer text. Storing the
        // short one for both would read back as the wrong figure.
        values.push_back(std::nextafter(v, 1e300));
        // Eight random bytes taken as a double reach every size of figure, down to the smallest.
        // The pattern is copied with memcpy, since reading it through a pointer of another type is
        // undefined. Infinities and NaN have no decimal text and are left out.
        double any = 0;
        const std::uint64_t b = bits();
        std::memcpy(&any, &b, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    TKwDataSet t;
    t.AddFieldDef(QStringLiteral("en_x"), kwfield::ftFloat);
    t.CreateDataSet();
    // The reference is used for all the figures; the fields are not made again while the loop
    // runs.
    TKwField& x = t.FieldByName(QStringLiteral("en_x"));
    t.Append();
    x.SetValue(1);
    t.Post();
    for (const double v : values) {
        // Without an exponent a double can take 309 digits at the large end and fewer than 340
        // characters at the small end, so 400 is enough.
        char ref[400];
        const auto made = std::to_chars(ref, ref + sizeof ref, v, std::chars_format::fixed);
        const QByteArray expected(ref, made.ptr - ref);
        t.Edit();
        x.SetValue(v);
        t.Post();
        QByteArrayView stored;
        // The view points into the dataset's own row. It is fetched anew after the write, and the
        // comparison copies it.
        ASSERT_TRUE(t.StoredBytesAt(0, 0, stored));
        EXPECT_EQ(stored.toByteArray(), expected) << expected.toStdString();
        EXPECT_EQ(x.AsFloat(), v) << expected.toStdString();
        // The same figure again by the way of a one-pass append, which has to store the same bytes
        // as the post above.
        TKwDataSet rows;
        rows.AddFieldDef(QStringLiteral("en_x"), kwfield::ftFloat);
        rows.CreateDataSet();
        rows.AppendRows(1, [&](int, TKwRowTexts& row) { row.Set(0, v); });
        ASSERT_TRUE(rows.StoredBytesAt(0, 0, stored));
        EXPECT_EQ(stored.toByteArray(), expected) << "a pass: " << expected.toStdString();
    }
}

// Rows edited one after another each keep only what their own edit set: a field set on one row
// does not reach the next, a cancelled edit leaves its row, an empty required field set is
// refused, an edit reads its own values and the row's others, and an edit after the dataset was
// made again with other fields works on those.
TEST(KwDataSetEdit, RowsEditedOneAfterAnotherKeepOnlyTheirOwnValues)
{
    TKwDataSet t;
    t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 10, true);
    t.AddFieldDef(QStringLiteral("en_x"), kwfield::ftFloat);
    t.AddFieldDef(QStringLiteral("l_n"), kwfield::ftInteger);
    t.AddFieldDef(QStringLiteral("vc_note"), kwfield::ftString, 20);
    t.CreateDataSet();
    // Row i holds c, i + 0.5, 10 times i and n with its number, so row 1 starts as c1|1.5|10|n1.
    // The texts compared at the end can be read off from this.
    t.AppendRows(4, [](int i, TKwRowTexts& row) {
        row.Set(0, QStringLiteral("c%1").arg(i));
        row.Set(1, i + 0.5);
        row.Set(2, 10 * i);
        row.Set(3, QStringLiteral("n%1").arg(i));
    });
    const auto rowTexts = [&](int r) {
        QStringList out;
        for (int f = 0; f < t.FieldCount(); ++f)
            out << t.TextAt(r, f);
        return out.join(QLatin1Char('|'));
    };
    t.SetRecNo(1);
    t.Edit();
    t.FieldByName(QStringLiteral("en_x")).SetValue(7.25);
    t.FieldByName(QStringLiteral("vc_note")).SetValue(QStringLiteral("改"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("en_x")).AsFloat(), 7.25) << "the edit's own value";
    EXPECT_EQ(t.FieldByName(QStringLiteral("l_n")).AsFloat(), 0) << "the row's value";
    t.Post();
    t.SetRecNo(2);
    t.Edit();
    // This edit sets a field that the edit before it left alone and leaves the fields that one had
    // set. A value left over from row 1 would show up as 7.25 here.
    t.FieldByName(QStringLiteral("l_n")).SetValue(99);
    EXPECT_EQ(t.FieldByName(QStringLiteral("en_x")).AsFloat(), 1.5) << "not the last edit's value";
    t.Post();
    t.SetRecNo(3);
    t.Edit();
    t.FieldByName(QStringLiteral("vc_note")).SetValue(QVariant());
    t.Post();
    t.SetRecNo(4);
    t.Edit();
    t.FieldByName(QStringLiteral("en_x")).SetValue(9);
    t.Cancel();
    // After the cancelled edit a new one is posted with nothing set. If the 9 were still in the
    // buffer, this post would write it into the row.
    t.Edit();
    t.Post();
    EXPECT_EQ(rowTexts(0), QStringLiteral("c0|7.25|0|改"));
    EXPECT_EQ(rowTexts(1), QStringLiteral("c1|1.5|99|n1"));
    EXPECT_EQ(rowTexts(2), QStringLiteral("c2|2.5|20|"));
    EXPECT_EQ(rowTexts(3), QStringLiteral("c3|3.5|30|n3"));
    t.SetRecNo(1);
    t.Edit();
    // The empty code stops the post. After Cancel the next edit of the same row sets another field
    // and must find the code as it was, otherwise it would be refused too.
    t.FieldByName(QStringLiteral("code")).SetValue(QString());
    EXPECT_EQ(ErrorOf([&] { t.Post(); }), QStringLiteral("字段code不能为空！"));
    t.Cancel();
    t.Edit();
    t.FieldByName(QStringLiteral("en_x")).SetValue(1);
    t.Post();
    EXPECT_EQ(rowTexts(0), QStringLiteral("c0|1|0|改")) << "the refused edit left nothing behind";

    t.Close();
    // A closed dataset takes another field, which joins the four it has. Making it again drops the
    // old rows, so the new row is row 0 and has five fields, three of them empty between z and
    // 2.5.
    t.AddFieldDef(QStringLiteral("en_y"), kwfield::ftFloat);
    t.CreateDataSet();
    t.Append();
    t.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("z"));
    t.FieldByName(QStringLiteral("en_y")).SetValue(2.5);
    t.Post();
    EXPECT_EQ(rowTexts(0), QStringLiteral("z||||2.5"));
}

// AsFloat is the field's value as a double for every stored text: plain figures, texts with a
// sign or spaces, exponents, empty ones, integers, a calculated field, and in an edit both the
// values it set and the row's.
TEST(KwDataSetFigures, AsFloatIsTheValueAsADouble)
{
    RowPacketWriter w;
    w.AddField(u"en_x", kwfield::ftFloat);
    w.AddField(u"l_n", kwfield::ftInteger);
    // The figures need more than a plain run of digits to be read: a leading or trailing blank, a
    // plus sign, an exponent, a negative zero and a null.
    const QList<QList<std::optional<QString>>> rows = {
        {"10.5", "12"}, {" 3", "-4"}, {"+2", "0"}, {std::nullopt, std::nullopt}, {"1e3", "7"}, {"-0", "5"}, {"2 ", "1"},
    };
    for (const auto& r : rows)
        w.AddRow(r);
    TKwDataSet t;
    t.AddField(QStringLiteral("en_x"), kwfield::ftFloat);
    t.AddField(QStringLiteral("l_n"), kwfield::ftInteger);
    t.AddField(QStringLiteral("en_calc"), kwfield::ftFloat, 0, false, TKwFieldDef::fkCalculated);
    // The calculated field has no column in the packet. Its value is worked out from en_x through
    // AsFloat, so it depends on the conversion under test.
    t.OnCalcFields = [](TKwDataSet& d) {
        d.FieldByName(QStringLiteral("en_calc")).SetValue(d.FieldByName(QStringLiteral("en_x")).AsFloat() * 2);
    };
    t.SetData(QVariant(w.Finish()));
    ASSERT_EQ(t.RecordCount(), int(rows.size()));
    for (t.First(); !t.Eof(); t.Next())
        for (int f = 0; f < t.FieldCount(); ++f) {
            const double v = t.Fields(f).AsFloat(), ref = t.Fields(f).Value().toDouble();
            EXPECT_EQ(v, ref) << "row " << t.RecNo() << " field " << f;
            // 0 and -0 compare as equal, so the sign is checked separately; the row with "-0"
            // needs it.
            EXPECT_EQ(std::signbit(v), std::signbit(ref)) << "row " << t.RecNo() << " field " << f;
        }
    // Row 2 holds " 3" and -4. The edit first sets a text, which must read as 6.5, then a null,
    // which must read as 0, and after Cancel the row gives 3 again. The integer, not set in the
    // edit, reads from the row throughout.
    t.SetRecNo(2);
    t.Edit();
    t.FieldByName(QStringLiteral("en_x")).SetValue(QStringLiteral("6.5"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("en_x")).AsFloat(), 6.5);
    EXPECT_EQ(t.FieldByName(QStringLiteral("l_n")).AsFloat(), -4);
    t.FieldByName(QStringLiteral("en_x")).SetValue(QVariant());
    EXPECT_EQ(t.FieldByName(QStringLiteral("en_x")).AsFloat(), 0);
    t.Cancel();
    EXPECT_EQ(t.FieldByName(QStringLiteral("en_x")).AsFloat(), 3);
}

// A dataset asked for row-wise updates names the rows an update rewrote in place, and falls
// back to DataSetChanged for anything that adds, removes, moves, filters or reloads rows.
TEST(KwDataSetUpdate, RowWiseUpdatesNameTheRewrittenRowsOrResetTheView)
{
    // Moves the cursor, so the cases can also tell whether CurrentChanged is due when the update
    // ends.
    const auto edit = [](TKwDataSet& t, int rec, int n) {
        t.SetRecNo(rec);
        t.Edit();
        t.FieldByName(QStringLiteral("l_n")).SetValue(n);
        t.Post();
    };
    // One update with the signals it should end in: either one reset, or RowChanged for the listed
    // rows, counted from 0, together with at most one CurrentChanged.
    const struct {
        const char* what;
        bool rowWise;
        bool sorted;
        std::function<void(TKwDataSet&)> update;
        QList<int> rows;  // RowChanged in order, when no reset is expected
        bool reset;
        bool current;
    } cases[] = {
        {"two rows edited, one twice",
         true,
         false,
         [&](TKwDataSet& t) {
             // Records 4, 2 and 4 are rows 3, 1 and 3. They are reported in ascending order and
             // once each, so {1, 3} is expected. The cursor started on the first record and ends
             // on the fourth, which makes one CurrentChanged.
             edit(t, 4, 41);
             edit(t, 2, 21);
             edit(t, 4, 42);
         },
         {1, 3},
         false,
         true},
        {"a record written in one pass",
         true,
         false,
         [](TKwDataSet& t) {
             t.SetRecNo(3);
             TKwRowTexts texts = t.RowTexts();
             texts.Set(1, 7);
             t.ModifyRecord(texts);
             // Going back to the first record leaves the cursor where the update found it, so no
             // CurrentChanged is expected although it moved in between.
             t.First();
         },
         {2},
         false,
         false},
        {"an edit cancelled",
         true,
         false,
         [](TKwDataSet& t) {
             t.SetRecNo(2);
             t.Edit();
             t.FieldByName(QStringLiteral("l_n")).SetValue(5);
             // The cancelled edit has its row reported too, since the row's shown values changed
             // and changed back while the update was open.
             t.Cancel();
             t.First();
         },
         {1},
         false,
         false},
        {"a row appended",
         true,
         false,
         [](TKwDataSet& t) {
             t.Append();
             t.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("新"));
             t.Post();
         },
         {},
         true,
         false},
        {"a row deleted",
         true,
         false,
         [](TKwDataSet& t) {
             t.SetRecNo(2);
             t.Delete();
         },
         {},
         true,
         false},
        {"an edit that moves its row under the sort", true, true, [&](TKwDataSet& t) { edit(t, 1, 99); }, {}, true, false},
        {"an edit that keeps its row's place under the sort",
         true,
         true,
         [&](TKwDataSet& t) { edit(t, 2, 11); },
         {},
         true,
         false},
        {"a filter set",
         true,
         false,
         [](TKwDataSet& t) {
             t.SetFilter(QStringLiteral("l_n < 30"));
             t.SetFiltered(true);
         },
         {},
         true,
         false},
        {"a reload",
         true,
         false,
         [](TKwDataSet& t) {
             // The data is the dataset's own, so the rows look the same afterwards. The reset is
             // expected nevertheless, because a reload replaces the rows.
             const QVariant data = t.GetData();
             t.SetData(data);
         },
         {},
         true,
         false},
        {"an edit left open",
         true,
         false,
         [](TKwDataSet& t) {
             t.SetRecNo(2);
             t.Edit();
             t.FieldByName(QStringLiteral("l_n")).SetValue(5);
         },
         {},
         true,
         false},
        {"in-place edits of a dataset not asked for rows",
         false,
         false,
         [&](TKwDataSet& t) { edit(t, 2, 21); },
         {},
         true,
         false},
    };
    for (const auto& c : cases) {
        TKwDataSet t;
        t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 20, true);
        t.AddFieldDef(QStringLiteral("l_n"), kwfield::ftInteger);
        t.CreateDataSet();
        AppendCodes(t, 5);
        if (c.sorted)
            t.SetIndexFieldNames(QStringLiteral("l_n"));
        t.SetRowWiseUpdates(c.rowWise);
        // The cursor goes to the first row before the signals are connected, so this move is not
        // counted.
        t.First();
        QList<int> rows;
        int resets = 0, currents = 0;
        QObject::connect(&t, &TKwDataSet::RowChanged, [&](int r) { rows << r; });
        QObject::connect(&t, &TKwDataSet::DataSetChanged, [&] { ++resets; });
        QObject::connect(&t, &TKwDataSet::CurrentChanged, [&](int) { ++currents; });
        t.BeginUpdate();
        c.update(t);
        // While the update is open the signals are held back, and a view that listens sees just
        // the final state.
        EXPECT_TRUE(rows.isEmpty() && resets == 0) << c.what << ": nothing is told before the update ends";
        t.EndUpdate();
        if (c.reset) {
            EXPECT_EQ(resets, 1) << c.what;
            EXPECT_TRUE(rows.isEmpty()) << c.what;
        } else {
            EXPECT_EQ(resets, 0) << c.what;
            EXPECT_EQ(rows, c.rows) << c.what;
            EXPECT_EQ(currents, c.current ? 1 : 0) << c.what;
        }
        // One case leaves its edit open on purpose. It is closed here so that the second update
        // can start from a dataset that is only being read.
        if (t.State() == TKwDataSetState::dsEdit)
            t.Cancel();
        // the next update starts afresh; under a sort every edit may move its row, under a
        // filter one that leaves the row shown moves nothing
        rows.clear();
        resets = 0;
        // A reset in the first update must not carry over into the second. Without a sort, the
        // edit of record 1 is reported as row 0; under a sort it resets the view again.
        if (c.rowWise && t.RecordCount() > 1) {
            const bool ordered = c.sorted;
            t.BeginUpdate();
            edit(t, 1, 1);
            t.EndUpdate();
            EXPECT_EQ(resets, ordered ? 1 : 0) << c.what << ", then an edit";
            EXPECT_EQ(rows, ordered ? QList<int>{} : QList<int>{0}) << c.what << ", then an edit";
        }
    }
}

// An update that applies the filter again (a pushed row written with the filter off, then the
// filter on once more) stays row-wise when the same rows are shown at its end, naming the
// written rows where they are shown then; one that shows other rows resets the view.
TEST(KwDataSetUpdate, FilterAppliedAgainOverTheSameRowsStaysRowWise)
{
    // rows l_n 0, 10, 20, 30, 40; the filter l_n >= 20 shows the last three
    const auto edit = [](TKwDataSet& t, int rec, int n) {
        t.SetRecNo(rec);
        t.Edit();
        t.FieldByName(QStringLiteral("l_n")).SetValue(n);
        t.Post();
    };
    const auto offEditOn = [&](int rec, int n) {
        // The inner function runs after offEditOn has returned, so it copies the record number and
        // the value. Its record number counts all five rows, because the filter is off when the
        // edit is made.
        return [=](TKwDataSet& t) {
            t.SetFiltered(false);
            edit(t, rec, n);
            t.SetFiltered(true);
        };
    };
    // A row's number depends on the view at the end. Record 4 of all the rows holds 30, which is
    // row 1 among the shown 20, 30 and 40, so writing 31 to it is reported as row 1.
    const struct {
        const char* what;
        bool rowWise;
        std::function<void(TKwDataSet&)> update;
        QList<int> rows;    // RowChanged in order, when no reset is expected
        QList<int> values;  // the l_n of those rows
        bool reset;
    } cases[] = {
        {"a shown row written with the filter off", true, offEditOn(4, 31), {1}, {31}, false},
        {"a shown row written out of the filter", true, offEditOn(4, 5), {}, {}, true},
        {"a hidden row written into the filter", true, offEditOn(2, 25), {}, {}, true},
        {"a hidden row written that stays hidden", true, offEditOn(1, 1), {}, {}, false},
        {"two shown rows written, the filter off and on twice",
         true,
         [&](TKwDataSet& t) {
             // Records 5 and 3 hold 40 and 20, which are rows 2 and 0 under the filter. They are
             // written in that order but reported ascending, with 21 before 41.
             offEditOn(5, 41)(t);
             offEditOn(3, 21)(t);
         },
         {0, 2},
         {21, 41},
         false},
        {"a shown row written under the filter", true, [&](TKwDataSet& t) { edit(t, 2, 35); }, {1}, {35}, false},
        {"a shown row written under the filter out of it", true, [&](TKwDataSet& t) { edit(t, 2, 15); }, {}, {}, true},
        {"another filter showing the same rows",
         true,
         [](TKwDataSet& t) { t.SetFilter(QStringLiteral("l_n > 15")); },
         {},
         {},
         false},
        {"another filter showing other rows",
         true,
         [](TKwDataSet& t) { t.SetFilter(QStringLiteral("l_n > 25")); },
         {},
         {},
         true},
        {"a dataset not asked for rows", false, offEditOn(4, 31), {}, {}, true},
    };
    for (const auto& c : cases) {
        TKwDataSet t;
        t.AddFieldDef(QStringLiteral("code"), kwfield::ftString, 20, true);
        t.AddFieldDef(QStringLiteral("l_n"), kwfield::ftInteger);
        t.CreateDataSet();
        AppendCodes(t, 5);
        // The filter is set before the row-wise mode and before the signals are connected, so the
        // first view of three rows is the starting point and not part of what is checked.
        t.SetFilter(QStringLiteral("l_n >= 20"));
        t.SetFiltered(true);
        t.SetRowWiseUpdates(c.rowWise);
        t.First();
        QList<int> rows;
        int resets = 0;
        QObject::connect(&t, &TKwDataSet::RowChanged, [&](int r) { rows << r; });
        QObject::connect(&t, &TKwDataSet::DataSetChanged, [&] { ++resets; });
        t.BeginUpdate();
        c.update(t);
        EXPECT_TRUE(rows.isEmpty() && resets == 0) << c.what << ": nothing is told before the update ends";
        t.EndUpdate();
        // What decides is whether the set of shown rows differs, not whether the filter was
        // touched. A hidden row written from 0 to 1 therefore gives neither a reset nor a row.
        EXPECT_EQ(resets, c.reset ? 1 : 0) << c.what;
        EXPECT_EQ(rows, c.rows) << c.what;
        // the rows named hold what was written
        QList<int> values;
        // The reported numbers are used on the dataset as it stands after the update. If they
        // referred to the unfiltered rows, the values read here would be those of other records.
        for (int r : rows) {
            t.SetRecNo(r + 1);
            values << t.FieldByName(QStringLiteral("l_n")).AsInteger();
        }
        EXPECT_EQ(values, c.values) << c.what;
    }
}
