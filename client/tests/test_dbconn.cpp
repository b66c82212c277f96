// The connection object: the pool of direct connections and the shell's queries.
#include "backoffice/core/businessclock.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/tests/clienttesting.h"
#include "testing/backoffice_fixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Direct connections run against a real SQLite file holding one row. The members depend on their
// order: db_ needs folder, and cfg takes the path from db_.
class DirectPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSqlDatabase seed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        seed.setDatabaseName(db_);
        ASSERT_TRUE(seed.open());
        QSqlQuery(seed).exec(QStringLiteral("create table t (n integer)"));
        QSqlQuery(seed).exec(QStringLiteral("insert into t values (7)"));
        seed.close();
    }
    // The local handle from SetUp is gone by now, as Qt requires before a connection is removed.
    // The name "seed" is then free for the next test.
    void TearDown() override { QSqlDatabase::removeDatabase(QStringLiteral("seed")); }

    client_testing::ProgramFolder folder;
    QString db_ = folder.file(QStringLiteral("desk.db"));
    // ConnType=CTADO selects direct connections; with the default type the leases would be
    // middleware ones and Direct could not be used.
    TConfigManager cfg{
        {QStringLiteral("test_client"), QStringLiteral("ConnType=CTADO"), QStringLiteral("DataSource=") + db_}};
    TDBConn conn;
};

TEST_F(DirectPool, TheEleventhLeaseWaitsForOneToComeBack)
{
    // A short wait lets the refused eleventh lease fail after about 50 ms.
    conn.Pool().WaitMs = 50;
    std::vector<TDBConnection*> held;
    // Ten leases fill the pool, and none is given back before the eleventh is asked for.
    for (int i = 0; i < 10; ++i) {
        TDBConnectionRef ref = conn.GetDBConnection(QString());
        ASSERT_FALSE(ref.Middleware());
        held.push_back(ref.Direct);
    }
    EXPECT_EQ(testing_support::ErrorOf([&] { conn.GetDBConnection(QString()); }),
              QStringLiteral("102: 数据库连接超时,可能是连接数达到最大个数了!"));
    // The wait must now outlast the 30 ms the other thread sleeps, with room for a slow machine.
    conn.Pool().WaitMs = 5000;
    std::thread giveBack([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        conn.ReleaseDBConnection(held.back());
    });
    // This call blocks until the thread releases a connection, so the release has to come from
    // another thread.
    TDBConnection* again = conn.GetDBConnection(QString()).Direct;
    giveBack.join();
    EXPECT_EQ(again, held.back()) << "the returned connection is lent again";
    // One came back and was lent again, so the count is ten as before.
    EXPECT_EQ(conn.Pool().LentCount(), 10);
    QSqlQuery q = again->Execute(QStringLiteral("select n from t"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
}

TEST_F(DirectPool, ADroppedConnectionReopensAndItsCommandRuns)
{
    TDBConnection* c = conn.GetDBConnection(QString()).Direct;
    c->Execute(QStringLiteral("select 1"));
    // Closing the connection behind the pool's back stands in for a lost one; the next Execute has
    // to reopen it by itself.
    c->Close();
    ASSERT_FALSE(c->Connected());
    QSqlQuery q = c->Execute(QStringLiteral("select n from t"));
    EXPECT_TRUE(c->Connected());
    ASSERT_TRUE(q.next()) << "the command is not cancelled after the reopen";
    EXPECT_EQ(q.value(0).toInt(), 7);
    // Two requests for the single connection give the same object, whereas pool leases held at the
    // same time are separate.
    EXPECT_EQ(conn.GetSingleConnection(QString()).Direct, conn.GetSingleConnection(QString()).Direct);
    QString cs;
    conn.GetConnectionString(QString(), QStringLiteral("connstr"), cs);
    EXPECT_TRUE(cs.contains(db_));
    EXPECT_EQ(
        testing_support::ErrorOf([&] { conn.GetConnectionString(QStringLiteral("other"), QStringLiteral("CONNSTR"), cs); }),
        QStringLiteral("目前还不支持多数据库连接!"));
}

TEST(StartupRetry, MiddlewareStartFailuresAreRetriedOthersAreNot)
{
    int calls = 0;
    std::vector<bool> retrying;
    QElapsedTimer t;
    t.start();
    // Two calls fail and the third returns 42, so two pauses of 50 ms pass and the elapsed time is
    // at least 100 ms. The flag is false on the first call and true on the retries.
    const int v = RunWithStartupRetry(20, 50, [&](bool again) {
        retrying.push_back(again);
        if (++calls <= 2)
            throw KwError(QStringLiteral("初始化TUXEDO失败: no listener"));
        return 42;
    });
    EXPECT_EQ(v, 42);
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_EQ(retrying, (std::vector<bool>{false, true, true}));
    calls = 0;
    // Twenty retries are allowed, but this error is not a middleware start failure, so it must
    // come out unchanged after one call.
    EXPECT_EQ(testing_support::ErrorOf([&] {
                  RunWithStartupRetry(20, 1, [&](bool) -> int {
                      ++calls;
                      throw KwError(QStringLiteral("ORA-00942: table or view does not exist"));
                  });
              }),
              QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_EQ(calls, 1);
    calls = 0;
    // When the retries are used up the error must reach the caller and not be swallowed.
    EXPECT_NE(testing_support::ErrorOf([&] {
                  RunWithStartupRetry(2, 1, [&](bool) -> int {
                      ++calls;
                      throw KwError(QStringLiteral("初始化TUXEDO失败"));
                  });
              }),
              QStringLiteral("<no error>"));
    EXPECT_EQ(calls, 3) << "the first call and two retries";
}

TEST(PoolLimits, MaximumAndMinimumAreClamped)
{
    // The maximum is held between 1 and 10 and the minimum between 0 and that maximum: 0 and 0
    // become 0 and 1, -3 and 50 become 0 and 10, and 12 and 5 become 5 and 5.
    const struct {
        int min, max, wantMin, wantMax;
    } cases[] = {{1, 10, 1, 10}, {0, 0, 0, 1}, {-3, 50, 0, 10}, {12, 5, 5, 5}};
    for (const auto& c : cases) {
        TDBConnPoolInfo pool(c.min, c.max, [] { return QString(); });
        EXPECT_EQ(pool.Minimum(), c.wantMin);
        EXPECT_EQ(pool.Maximum(), c.wantMax);
    }
}

class ShellQueries : public testing_support::JoinedBackOfficeTest {
protected:
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    TDBConn conn;
};

TEST_F(ShellQueries, ValuesDefaultsAndServerTimeThroughTheGate)
{
    EXPECT_TRUE(conn.GetDBConnection(QString()).Middleware()) << "cttuxedo lends no direct connection";
    EXPECT_EQ(conn.FetchSQL(QStringLiteral("select vc_current_version from tsysteminfo")).toString(),
              QStringLiteral("5.2.0.1"));
    // With no row the default follows the column's type: 0 for a number, an empty string for text.
    EXPECT_EQ(conn.FetchSQL(QStringLiteral("select l_operator_no from toperator where 1 = 0")), QVariant(0));
    EXPECT_EQ(conn.FetchSQL(QStringLiteral("select vc_operator_name from toperator where 1 = 0")), QVariant(QString()));
    // The error must carry the failed statement at its end, so a log line shows which query was
    // refused.
    const QString error = testing_support::ErrorOf([&] { conn.FetchSQL(QStringLiteral("select nosuch from dual")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("函数ExecuteSQL出错!"))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("出错SQL: select nosuch from dual")));
    const QDateTime t = conn.GetServerDateTime();
    // Compared with the back office's own business clock and not the machine's; five seconds allow
    // for the round trip.
    EXPECT_LT(std::abs(t.secsTo(BusinessNow())), 5);
}

}  // namespace
