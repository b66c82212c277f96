// The data layer against the development back office over the workstation library: a
// query opened, edits written back, "?" statements, a transaction with its codes, blobs
// fetched on demand, and the back office's errors reaching the caller.
#include "backoffice/gate/querygateservice.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/layer/ovstuxdbs.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// Drives the client's data layer against a running back office and checks the outcome in the
// database itself, not just in the dataset. SetUp installs the gate, creates a small fund table,
// logs in, connects db and points ds at it by the shared database name. The tests then edit
// through ds or db and read the stored value back with scalar(), which goes straight to SQLite.
// Depending on the updater mode an edit is written at Post or waits for ApplyUpdates, so the order
// of those calls decides what scalar() may expect.
class DataLayerBackOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared so that the result does not depend on the environment the tests are started
        // from.
        qunsetenv("TUXEDO_CONNECTION_TYPE");
        gate::InstallQueryGate(fx.office());
        {
            // The inner braces release the database lock before the login and the connection below
            // turn to the same office.
            auto lock = fx.office().database().lock();
            // Row 1 carries a value in each column, with a zero byte in its blob, and row 2 has
            // nulls for nav and doc. The tests rely on these starting values.
            exec("create table tdl_fund (fund_id integer primary key, fund_name varchar2(20), nav number(12,4), doc blob);"
                 "insert into tdl_fund values (1, '成长一号', 1.5, x'00ff10');"
                 "insert into tdl_fund values (2, 'B', null, null);"
                 // A desk's own table: stations write it as they write the listed ones.
                 "insert into bo_station_write (vc_table, c_kinds) values ('tdl_fund', 'IUD');");
        }
        // Each statement joins a link of its own, which carries the login's session and so
        // speaks for zhangwei, as after the shell's login.
        fx.logIn(2, testing_support::host::State().sessionId);
        // The dataset finds its connection by this name, so it must equal the one given to
        // SetDatabaseName.
        db.Name = QStringLiteral("KWDB");
        db.TuxedoUserName = QString::fromLatin1(BackOfficeFixture::kUser);
        db.TuxedoClientName = QStringLiteral("datalayer");
        db.TuxedoUserPassword = QString::fromLatin1(BackOfficeFixture::kPassword);
        db.SetConnected(true);
        ds.SetCommandText(QStringLiteral("select fund_id, fund_name, nav, doc from tdl_fund order by fund_id"));
        ds.SetDatabaseName(QStringLiteral("KWDB"));
    }

    // A failed ASSERT leaves this helper and not its caller, which runs on with the failure
    // recorded.
    void exec(const char* sql)
    {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(fx.office().database().handle(), sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    }

    QString scalar(const char* sql)
    {
        auto lock = fx.office().database().lock();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(fx.office().database().handle(), sql, -1, &stmt, nullptr);
        QString out = QStringLiteral("<none>");
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                      ? QStringLiteral("<null>")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    }

    // Members are destroyed in reverse order, so the dataset and the connection go before the back
    // office they talk to.
    BackOfficeFixture fx;
    TKWDataBase db;
    TOvsDataSet ds;
};

TEST_F(DataLayerBackOffice, OpensAQueryAndWritesEditsBack)
{
    // In this mode Post itself writes the row, which is why the table is read right after it
    // without ApplyUpdates.
    ds.UpdaterMode = apAfterPost;
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.Value(QStringLiteral("FUND_NAME")).toString(), QStringLiteral("成长一号"));
    EXPECT_EQ(ds.Value(QStringLiteral("NAV")).toDouble(), 1.5);
    EXPECT_EQ(ds.FieldDef(QStringLiteral("FUND_ID")).DataType, cds::ftInteger);
    EXPECT_TRUE(ds.FieldDef(QStringLiteral("FUND_ID")).Required);

    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 1.75);
    // Quotes and an ampersand have to survive the XML request unchanged.
    ds.SetValue(QStringLiteral("FUND_NAME"), QStringLiteral("成长\"二号\"&"));
    ds.Post();
    EXPECT_EQ(scalar("select nav from tdl_fund where fund_id = 1"), QStringLiteral("1.75"));
    EXPECT_EQ(scalar("select fund_name from tdl_fund where fund_id = 1"), QStringLiteral("成长\"二号\"&"));

    // From here on changes collect in the dataset, and one ApplyUpdates sends the delete and the
    // insert together.
    ds.UpdaterMode = apUserProgram;
    ds.Next();
    ds.Delete();
    ds.Append();
    ds.SetValue(QStringLiteral("FUND_ID"), 3);
    // The question mark is part of a value and must not be counted as a parameter marker, nor may
    // the apostrophe end the text.
    ds.SetValue(QStringLiteral("FUND_NAME"), QStringLiteral("it's ?"));
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    EXPECT_EQ(scalar("select count(*) from tdl_fund where fund_id = 2"), QStringLiteral("0"));
    EXPECT_EQ(scalar("select fund_name from tdl_fund where fund_id = 3"), QStringLiteral("it's ?"));

    // A row someone else removed is reported, not passed over.
    ds.First();
    // Removed directly in the database, so ds still holds the row and its update matches nothing.
    // ApplyUpdates returns the number of errors, here 1.
    exec("delete from tdl_fund where fund_id = 1");
    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 2.0);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(ds.ApplyErrors(), QStringList{"Record not found or changed by another user"});
}

TEST_F(DataLayerBackOffice, QuestionMarksBecomeNumberedParameters)
{
    TuxedoDataSet statement;
    statement.SetAppServer(db.AppServer());
    cds::TParams params;
    params.Add({QStringLiteral("a"), cds::ftFloat, cds::ptInput, 9.5});
    params.Add({QStringLiteral("b"), cds::ftString, cds::ptInput, QStringLiteral("B")});
    // The two bare marks take 9.5 and 'B', while the quoted ones stay text and compare equal. One
    // row matches, so the result is 1.
    EXPECT_EQ(statement.PSExecuteStatement(QStringLiteral("update tdl_fund set nav = ? where fund_name = ? and '?' = '?'"),
                                           params),
              1);
    EXPECT_EQ(scalar("select nav from tdl_fund where fund_id = 2"), QStringLiteral("9.5"));
    // A third parameter against two marks must raise an error instead of being dropped.
    params.Add({QStringLiteral("c"), cds::ftString, cds::ptInput, QStringLiteral("C")});
    EXPECT_THROW(statement.PSExecuteStatement(QStringLiteral("update tdl_fund set nav = ? where fund_name = ?"), params),
                 KwError);
}

TEST_F(DataLayerBackOffice, TransactionRollsBackAndCommits)
{
    ds.Open();
    QVariant result;
    db.CallRemote(QStringLiteral("StartTransaction"), {}, result);
    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 3.0);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    db.CallRemote(QStringLiteral("Rollback"), {}, result);
    EXPECT_EQ(scalar("select nav from tdl_fund where fund_id = 1"), QStringLiteral("1.5"));

    // The dataset is not reopened after the rollback, so the second edit starts from its own copy
    // of the row while the table is back at 1.5.
    db.CallRemote(QStringLiteral("StartTransaction"), {}, result);
    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 4.0);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    db.CallRemote(QStringLiteral("Commit"), {}, result);
    EXPECT_FALSE(db.TransactionMode);
    // SQLite gives a number(12,4) column numeric affinity and stores 4.0 as the integer 4, hence
    // no decimals in the text.
    EXPECT_EQ(scalar("select nav from tdl_fund where fund_id = 1"), QStringLiteral("4"));
}

TEST_F(DataLayerBackOffice, BlobsArriveOnDemandAndPingIsQuiet)
{
    ds.Open();
    // The length is given because the first byte is zero, where a plain C string would end.
    EXPECT_EQ(ds.Value(QStringLiteral("DOC")).toByteArray(), QByteArray("\x00\xff\x10", 3));
    ds.Next();
    EXPECT_TRUE(ds.Value(QStringLiteral("DOC")).isNull());
    db.PingServer();
    EXPECT_TRUE(db.Connected());
}

TEST_F(DataLayerBackOffice, BackOfficeErrorsReachTheCaller)
{
    TOvsDataSet bad;
    bad.SetCommandText(QStringLiteral("select * from no_such_table"));
    bad.SetDatabaseName(QStringLiteral("KWDB"));
    try {
        bad.Open();
        // Reached if Open does not throw, which would otherwise let the test pass without a check.
        FAIL();
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-"))) << e.message().toStdString();
    }
}

TEST_F(DataLayerBackOffice, PasswordsStayOutOfTheJournal)
{
    db.SetParams({QStringLiteral("DataBase=kw"), QStringLiteral("UserName=u"), QStringLiteral("Password=s3cret-dl")});
    ds.Open();
    const QList<JournalEntry> entries = fx.office().journal().entries();
    // Without this flag an empty journal would pass, as the loop would have nothing to look at.
    bool sawGate = false;
    for (const JournalEntry& e : entries) {
        sawGate = sawGate || e.service == QLatin1String("EXECSQL");
        EXPECT_FALSE(e.request.contains(QLatin1String("s3cret-dl"))) << e.request.toStdString();
        EXPECT_FALSE(e.request.contains(QLatin1String(BackOfficeFixture::kPassword)));
    }
    EXPECT_TRUE(sawGate);
}

TEST_F(DataLayerBackOffice, ConnectionAppliesAndCancelsEveryDataset)
{
    TOvsDataSet second;
    second.SetCommandText(QStringLiteral("select fund_id, nav from tdl_fund where fund_id = 2"));
    second.SetDatabaseName(QStringLiteral("KWDB"));
    ds.Open();
    second.Open();
    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 5.5);
    ds.Post();
    second.Edit();
    second.SetValue(QStringLiteral("NAV"), 6.5);
    second.Post();
    // Works across both datasets, which are tied to db by name, and returns 0 when no update
    // failed.
    EXPECT_EQ(db.ApplyAllUpdates(-1), 0);
    // The inner select fixes the order before the values are joined: 5.5 for fund 1, then 6.5 for
    // fund 2.
    EXPECT_EQ(scalar("select group_concat(nav) from (select nav from tdl_fund order by fund_id)"),
              QStringLiteral("5.5,6.5"));
    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 7.5);
    ds.Post();
    // Drops the posted but unapplied 7.5. The value returns to the applied 5.5 and not to the 1.5
    // first read.
    db.CancelAllUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.Value(QStringLiteral("NAV")).toDouble(), 5.5);
}

}  // namespace
