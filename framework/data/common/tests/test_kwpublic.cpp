/*
 * Checks one-value queries, the startup retry, cached look-ups, record locks and operator
 * parameters. The first tests need no back office: a fake gate answers the query, or a lambda
 * stands in for it. The fixture tests run against a joined back office and write their rows
 * through bo_. For the locks three pieces of shared state work together: the switch in
 * tsysparameter, the session rows in tuserstate and the identity under which the station acts.
 * Host state outlives a single test, so tests that change the operator number put the saved one
 * back at the end.
 */
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/kwpublic.h"
#include "backoffice/core/businessclock.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "testing/hostexports.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/fakequerygate.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <utility>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;
using testing_support::FakeQueryGate;

namespace {

// Turns a KwError into its message so that a test can compare the whole text. The marker for
// "nothing thrown" is not empty, so a call that wrongly succeeds cannot pass for an error without
// a message. Exceptions of other types go through to the caller.
QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const KwError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// With no row the first column's type gives the value: 0 for the plain numbers and dates,
// the empty text for texts, an empty value for large integers, BCD and the rest.
TEST(FirstValue, DefaultsFollowTheFirstColumnsType)
{
    FakeQueryGate gate;
    const std::pair<uint8_t, QVariant> cases[] = {
        {kwfield::ftSmallint, 0},     {kwfield::ftInteger, 0},         {kwfield::ftWord, 0},
        {kwfield::ftAutoInc, 0},      {kwfield::ftFloat, 0},           {kwfield::ftCurrency, 0},
        {kwfield::ftDateTime, 0},     {kwfield::ftString, QString()},  {kwfield::ftLargeint, QVariant()},
        {kwfield::ftBCD, QVariant()}, {kwfield::ftFMTBcd, QVariant()}, {kwfield::ftBoolean, QVariant()},
    };
    // Every type needs a data set of its own, because the first column decides the default. Only
    // the text column gets a size.
    for (const auto& [type, expected] : cases) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetCheckFieldExist(false);
        q.AddField(QStringLiteral("v"), type, type == kwfield::ftString ? 10 : 0);
        const QVariant got = FirstValueOf(q, QStringLiteral("select v from t where 1=0"));
        // The type is compared separately because QVariant converts numbers before comparing them:
        // a double 0 would equal the expected int 0 and slip through the next check.
        EXPECT_EQ(got.typeId(), expected.typeId()) << int(type);
        EXPECT_EQ(got, expected) << int(type);
    }
}

TEST(StartupRetry, TwentyRetriesFiftyMillisecondsApartThenTheError)
{
    std::vector<int> sleeps;
    // Records the pauses instead of sleeping, which would take 20 x 50 ms = 1 s.
    SetStartupRetrySleep([&](int ms) { sleeps.push_back(ms); });
    int tries = 0;
    const QString err = ErrorOf([&] {
        RunSqlWithStartupRetry(
            QStringLiteral("select 1 from dual"), 20,
            [&] {
                ++tries;
                throw KwError(QStringLiteral("初始化TUXEDO失败: 无法连接"));
            },
            false);
    });
    // An empty function brings back the real wait, which the next test measures. The recorder also
    // refers to the local vector, so it must not stay installed after this test.
    SetStartupRetrySleep({});
    // One first try and 20 retries make 21 calls. A pause stands before each retry and none
    // follows the last failure, hence 20 pauses.
    EXPECT_EQ(tries, 21);
    EXPECT_EQ(sleeps, std::vector<int>(20, 50));
    EXPECT_EQ(err, QStringLiteral("函数ExecuteSQL出错!初始化TUXEDO失败: 无法连接\r\n出错SQL: select 1 from dual"));
}

TEST(StartupRetry, OtherFailuresAreNotRetriedAndSuccessEndsTheRetries)
{
    int tries = 0;
    // This message does not speak of a failed TUXEDO initialisation, so the first failure is
    // final. It gets the same wrapping as an exhausted retry: function name in front, SQL behind.
    EXPECT_EQ(ErrorOf([&] {
                  RunSqlWithStartupRetry(
                      QStringLiteral("x"), 20,
                      [&] {
                          ++tries;
                          throw KwError(QStringLiteral("ORA-1"));
                      },
                      false);
              }),
              QStringLiteral("函数ExecuteSQL出错!ORA-1\r\n出错SQL: x"));
    EXPECT_EQ(tries, 1);

    tries = 0;
    QElapsedTimer clock;
    clock.start();
    // Tries 1 and 2 fail and try 3 succeeds, so two real pauses lie in between: about 100 ms, of
    // which at least 95 are demanded below.
    RunSqlWithStartupRetry(
        QStringLiteral("x"), 20,
        [&] {
            if (++tries < 3)
                throw KwError(QStringLiteral("初始化TUXEDO失败"));
        },
        false);
    EXPECT_EQ(tries, 3);
    EXPECT_GE(clock.elapsed(), 2 * kStartupRetryDelayMs - 5);  // really waited between tries
}

// Shapes what the record locks look at: session rows with a chosen age, the lock switch and the
// identity of the station. Each test starts bound as operator 2, and Act changes that.
class KwPublicBackOffice : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        BindAs(2);
    }
    void TearDown() override
    {
        JoinedBackOfficeTest::TearDown();
        // Act leaves its login in the host state. Without this line a test that ends as L2 would
        // hand that login to the next one.
        testing_support::host::State().loginId = QStringLiteral("L1");
    }
    // A logged-in session of operator `no` that last reported itself `age` seconds ago.
    void Session(int no, const QString& login, int age)
    {
        // The age counts back from the database's clock, not the local one, so a difference
        // between the two cannot shift a session across the 61 s bound.
        const QDateTime at = GetDatabaseTime().addSecs(-age);
        // Calling Session again for the same operator and login replaces the row, so a test can
        // age or refresh a session at will.
        bo_.exec(QStringLiteral("delete from tuserstate where l_operator_no = %1 and l_login_id = '%2'").arg(no).arg(login));
        bo_.exec(
            QStringLiteral("insert into tuserstate (l_operator_no, l_login_id, l_refresh_date, l_refresh_time, c_state) "
                           "values (%1, '%2', %3, %4, '1')")
                .arg(no)
                .arg(login, at.toString(QStringLiteral("yyyyMMdd")), at.toString(QStringLiteral("HHmmss"))));
    }
    void LocksSwitch(const char* value)
    {
        bo_.exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 70026").arg(QLatin1String(value)));
        // The update goes straight to the table. The refresh brings the cached copy in line, so
        // that look-ups through the cache see the new switch.
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    // The station as operator `no` of login `login` sees it.
    void Act(qint64 no, const QString& login)
    {
        // Both halves change together, since session rows are keyed by operator number and login
        // id.
        BindAs(no);
        testing_support::host::State().loginId = login;
    }
    // Counts the locks of all operators and tables, so an expected 0 or 1 relies on no other
    // test's rows being there.
    int LockRows() { return SelectSqlValue(QStringLiteral("select count(*) from tarnlocktable"), 0).toInt(); }
};

TEST_F(KwPublicBackOffice, OneValueQueriesAndTheirDefaults)
{
    EXPECT_EQ(
        SelectSqlValue(QStringLiteral("select vc_operator_name from toperator where l_operator_no = 2"), 20).toString(),
        QStringLiteral("张伟"));
    // No row matches, so the text default comes back: a variant that holds an empty QString, which
    // differs from an invalid variant.
    EXPECT_EQ(SelectSqlValue(QStringLiteral("select vc_operator_name from toperator where l_operator_no = -9"), 20),
              QVariant(QString()));
    EXPECT_TRUE(ErrorOf([] {
                    SelectSqlValue(QStringLiteral("select * from no_such_table"), 20);
                }).startsWith(QStringLiteral("函数ExecuteSQL出错!")));
    EXPECT_TRUE(GetServerDateTime().isValid());
    // The two times are read one after the other, so a few seconds either way are accepted.
    EXPECT_LE(qAbs(GetDatabaseTime().secsTo(BusinessNow())), 5);
    EXPECT_EQ(GetSysParameterText(-12345, QStringLiteral("dflt")), QStringLiteral("dflt"));
}

// Look-ups through the cache of the operator logged in to the test executable.
TEST_F(KwPublicBackOffice, CacheLookupsOfTheLogin)
{
    const QString saved = testing_support::host::State().operatorNo;
    testing_support::host::State().operatorNo = QStringLiteral("1");
    // The operator number is set before the refresh, so the stores are loaded under the login that
    // the look-ups below use.
    RefreshMemStore(QStringLiteral("toperator,tstockinfo,topmenurights,tsysteminfo"));
    QString name;
    // An empty number stands for the operator logged in, here 1.
    GetOperatorName(QString(), name);
    EXPECT_EQ(name, QStringLiteral("系统管理员"));
    GetOperatorName(QStringLiteral("2"), name);
    EXPECT_EQ(name, QStringLiteral("张伟"));
    GetStockName(QStringLiteral("600000SS"), name);
    EXPECT_EQ(name, QStringLiteral("浦发银行"));
    GetStockName(QStringLiteral(" 600000 "), name);  // by its code first
    EXPECT_EQ(name, QStringLiteral("浦发银行"));
    // The variable still holds the name from the look-up before. An unknown stock has to clear it,
    // or the old name would pass for a hit.
    GetStockName(QStringLiteral("999999"), name);
    EXPECT_EQ(name, QString());

    QString rights;
    GetMenuRights(QStringLiteral("9001"), rights);
    // One character per right: "12" means rights 1 and 2.
    EXPECT_EQ(rights, QStringLiteral("12"));
    EXPECT_TRUE(HasMenuRight(QStringLiteral("9001"), QStringLiteral("2"), false));
    // The same question with a different last argument: for a right that the menu does not define,
    // false refuses and true grants. For 9001 the stored rights settle it.
    EXPECT_FALSE(HasMenuRight(QStringLiteral("9000"), QStringLiteral("1"), false));
    EXPECT_TRUE(HasMenuRight(QStringLiteral("9000"), QStringLiteral("1"), true));  // 9000 defines no right "1"
    EXPECT_TRUE(HasMenuRight(QStringLiteral("9001"), QStringLiteral("1"), true));
    EXPECT_EQ(GetBusinessDateStr(), QString::number(GetBusinessDate()));
    // The date is an integer in yyyymmdd form, so 0 or a count of days would fail here.
    EXPECT_GT(GetBusinessDate(), 20000101);
    testing_support::host::State().operatorNo = saved;
}

TEST_F(KwPublicBackOffice, LocksOffWriteNothing)
{
    LocksSwitch("0");
    Session(2, QStringLiteral("L1"), 0);
    // An empty text means "go ahead". With the switch off the caller gets it too, though no row is
    // written.
    EXPECT_EQ(AcquireRecordLock(QStringLiteral("tfundinfo"), QStringLiteral("1"), QStringLiteral("3"), 2, 1), QString());
    EXPECT_EQ(LockRows(), 0);
    // The same kind of call returns true when it frees a lock, so false alone does not tell the
    // caller that a lock remains.
    EXPECT_FALSE(ReleaseRecordLock(QStringLiteral("tfundinfo"), QStringLiteral("1"), 2, 1));
}

TEST_F(KwPublicBackOffice, LockRefusesOthersUntilReleasedOrTheSessionGoesQuiet)
{
    LocksSwitch("1");
    // The quote in the key would end an SQL literal early if the key were pasted in as it is.
    const QString table = QStringLiteral("tfundinfo"), key = QStringLiteral("o'1");
    Session(2, QStringLiteral("L1"), 0);
    Session(3, QStringLiteral("L2"), 0);
    Act(2, QStringLiteral("L1"));
    EXPECT_EQ(AcquireRecordLock(table, key, QStringLiteral("3"), 2, 1), QString());

    Act(3, QStringLiteral("L2"));
    // The message names the holder, operator 2, and not operator 3 who asks.
    EXPECT_EQ(AcquireRecordLock(table, key, QStringLiteral("1"), 3, 1),
              QStringLiteral("操作员：张伟 正在修改该条数据，请稍后重试。"));
    EXPECT_EQ(AcquireRecordLock(table, QStringLiteral("other"), QStringLiteral("1"), 3, 1), QString());
    // the holder's own second try is refused as well
    Act(2, QStringLiteral("L1"));
    EXPECT_FALSE(AcquireRecordLock(table, key, QStringLiteral("3"), 2, 1).isEmpty());

    // a session silent for 50 s still holds (the bound is 61 s; the slack is for a slow machine
    // between this write and the lock's query); for 62 s it no longer does
    Session(2, QStringLiteral("L1"), 50);
    Act(3, QStringLiteral("L2"));
    EXPECT_FALSE(AcquireRecordLock(table, key, QStringLiteral("1"), 3, 1).isEmpty());
    Session(2, QStringLiteral("L1"), 62);
    // Operator 3 gets the lock although operator 2's row is still in the table: a row counts only
    // while its session is alive. That leftover row matters again below.
    EXPECT_EQ(AcquireRecordLock(table, key, QStringLiteral("2"), 3, 1), QString());

    // release by operator 3 frees its locks; the key without a table is refused
    QString message;
    EXPECT_FALSE(ReleaseRecordLock(QString(), key, 3, 1, &message));
    EXPECT_EQ(message, QStringLiteral("释放锁的表未知。"));
    EXPECT_TRUE(ReleaseRecordLock(table, key, 3, 1));
    // Refreshing the session is enough to make operator 2's leftover row count again; the lock
    // table itself is not touched here.
    Session(2, QStringLiteral("L1"), 0);
    Act(2, QStringLiteral("L1"));
    EXPECT_FALSE(AcquireRecordLock(table, key, QStringLiteral("3"), 2, 1).isEmpty());  // its old row lives again
    // Table and key both empty mean all locks of this operator and company. That clears the
    // leftover row too, so the next request succeeds.
    EXPECT_TRUE(ReleaseRecordLock(QString(), QString(), 2, 1));
    EXPECT_EQ(AcquireRecordLock(table, key, QStringLiteral("3"), 2, 1), QString());
}

TEST_F(KwPublicBackOffice, ReleaseRefusalsLeaveTheLocksInPlace)
{
    LocksSwitch("1");
    const QString table = QStringLiteral("tfundinfo"), key = QStringLiteral("7");
    Session(2, QStringLiteral("L1"), 0);
    Act(2, QStringLiteral("L1"));
    // An assertion, because the loop below counts on exactly this one row.
    ASSERT_EQ(AcquireRecordLock(table, key, QStringLiteral("3"), 2, 1), QString());
    struct Case {
        const char* name;
        QString table, key;
        int operatorNo, companyNo;
        const char16_t* message;
    };
    // Operator and company are required for any release, that of all locks included, and share one
    // message. A key needs its table as well.
    const Case cases[] = {
        {"key without table", QString(), key, 2, 1, u"释放锁的表未知。"},
        {"no operator", table, key, 0, 1, u"释放锁的操作员不能为空。"},
        {"no company", table, key, 2, 0, u"释放锁的操作员不能为空。"},
        {"neither, all locks", QString(), QString(), 0, 0, u"释放锁的操作员不能为空。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        EXPECT_FALSE(ReleaseRecordLock(c.table, c.key, c.operatorNo, c.companyNo, &message));
        EXPECT_EQ(message, QString::fromUtf16(c.message));
        // Counted after every case, so a refusal that deleted the row all the same shows up under
        // its own trace name.
        EXPECT_EQ(LockRows(), 1);
    }
    // The same lock goes with valid arguments, which shows that the refusals above came from the
    // arguments and not from the row.
    EXPECT_TRUE(ReleaseRecordLock(table, key, 2, 1));
    EXPECT_EQ(LockRows(), 0);
}

}  // namespace

namespace {

TEST_F(KwPublicBackOffice, OperatorParamsOfTheLogin)
{
    const QString saved = testing_support::host::State().operatorNo;
    struct Case {
        const char* operatorNo;
        const char* key2;
        const char* expected;
    } cases[] = {
        {"2", "cbbUnitStockPageSize", "200"},
        {"1", "cbbUnitStockPageSize", "100"},  // each operator has his own
        {"2", "cbbBlank", "50"},               // stored empty: the default
        {"2", "cbbNone", "50"},                // nothing stored
        {"2", "x' or '1'='1", "50"},           // a key cannot widen the query
        {"", "cbbUnitStockPageSize", "50"},    // no login number
    };
    for (const Case& c : cases) {
        // The operator changes from row to row without a refresh, so the answer has to follow the
        // number at the time of the call: 200 for operator 2, 100 for operator 1.
        testing_support::host::State().operatorNo = QString::fromUtf8(c.operatorNo);
        QString value;
        GetOperatorParam(QStringLiteral("InstrEntrust_Entrust"), QString::fromUtf8(c.key2), QStringLiteral("50"), value);
        EXPECT_EQ(value, QString::fromUtf8(c.expected)) << c.operatorNo << " " << c.key2;
    }
    // the parameters come from the cache: once it holds them, the gate is not asked again
    testing_support::host::State().operatorNo = QStringLiteral("2");
    // Drops the requests made by the loop, so any entry found below would be a new one.
    bo_.office().journal().clear();
    QString value;
    // The default is empty here, so 200 can only be the stored value.
    GetOperatorParam(QStringLiteral("InstrEntrust_Entrust"), QStringLiteral("cbbUnitStockPageSize"), QString(), value);
    EXPECT_EQ(value, QStringLiteral("200"));
    EXPECT_TRUE(bo_.office().journal().entries().isEmpty());
    testing_support::host::State().operatorNo = saved;
}

}  // namespace
