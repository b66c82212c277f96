// The four-eyes request store on a real back office: each move of a request is one block
// through the query gate, an approval changes the table with it or not at all, and the back
// office, not only the window, keeps deciding to holders of right "2" and away from the maker.
#include "bank/frame/checkstore.h"
#include "bank/frame/templatepublicex.h"

#include "backoffice/core/database.h"
#include "backoffice/core/schema.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace bank;

// Menu 9901 maintains tbanknote: operator 5 enters (and holds "12" to try deciding his own),
// 4 checks, 3 only enters.
class RequestStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();
        bo_.exec(QStringLiteral(
            "create table tbanknote (l_note_id integer primary key, vc_title varchar2(64), c_status char(1) default '1');"
            "create table tcheckbanknote (l_input_no integer not null, l_note_id integer, vc_title varchar2(64), "
            "c_status char(1), c_input_flag char(1) default '0', c_check_flag char(1) default '1');"
            "insert into bo_frame_table values ('tbanknote', 'tcheckbanknote', '9901');"
            "insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (5, '9901', '12'), (4, '9901', '2'), (3, '9901', '1');"
            "insert into tbanknote values (1, 'one', '1'), (2, 'two', '1'), (3, 'three', '1');"));
        {
            Database& db = bo_.office().database();
            auto lock = db.lock();
            InstallFrameTableRules(db);
        }
        table_.TableName = QStringLiteral("tbanknote");
        table_.KeyFields = {{QStringLiteral("l_note_id"), QStringLiteral("L_NOTE_ID"), false}};
        table_.AllFields = {{QStringLiteral("l_note_id"), QStringLiteral("L_NOTE_ID"), false},
                            {QStringLiteral("vc_title"), QStringLiteral("VC_TITLE"), true},
                            {QStringLiteral("c_status"), QStringLiteral("C_STATUS"), true}};
        ActAs("5");
        QString fail;
        ASSERT_EQ(TuxedoInitFromEnv(fail), 0) << fail.toStdString();
    }
    void TearDown() override
    {
        testing_support::Atmi().tpterm();
        testing_support::host::ResetHost();
    }
    void ActAs(const char* op)
    {
        testing_support::host::State().operatorNo = QString::fromLatin1(op);
        bo_.logIn(QString::fromLatin1(op).toLongLong(), testing_support::host::State().sessionId);
    }
    QString Scalar(const QString& sql)
    {
        Database& db = bo_.office().database();
        auto lock = db.lock();
        return db.scalar(sql).toString();
    }
    std::function<QString(const QString&)> Row(int id)
    {
        return [this, id](const QString& alias) {
            if (alias == u"VC_CHECK_FLAG")
                return QStringLiteral("正常");
            return Scalar(QStringLiteral("select %1 from tbanknote where l_note_id = %2").arg(alias).arg(id));
        };
    }
    QString Key(int id) { return KeyCondition(table_, Row(id)); }
    // A request for a note, filed as the window files it: the record's pending one invalidated
    // in the same block.
    QString File(int id, const char* kind)
    {
        const QString no = NextCheckInputNo();
        const TCheckStamp stamp = TCheckStamp::Now();
        ExecuteSqlRetry(CheckBlock({InvalidateSql(CheckTableName(table_.TableName), Key(id), stamp),
                                    RequestSql({table_}, no, QString::fromLatin1(kind), Row(id), {}, stamp)}),
                        20);
        return no;
    }
    QString State(const QString& no) { return Scalar("select c_check_flag from tcheck where l_input_no = " + no); }

    testing_support::BackOfficeFixture bo_;
    TSQLParam table_;
};

TEST_F(RequestStore, StatementsKeepTheirForm)
{
    EXPECT_EQ(CheckTableName(QStringLiteral("tbankinquireresult")), QStringLiteral("TCHECKbankinquireresult"));
    TSQLParam t;
    t.KeyFields = {{QStringLiteral("vc_code"), QStringLiteral("VC_CODE"), true},
                   {QStringLiteral("l_date"), QStringLiteral("L_DATE"), false}};
    const std::map<QString, QString> values{{QStringLiteral("VC_CODE"), QStringLiteral("o'k")},
                                            {QStringLiteral("L_DATE"), QString()}};
    EXPECT_EQ(KeyCondition(t, [&](const QString& a) { return values.at(a); }),
              QStringLiteral(" vc_code = 'o''k' and l_date = null  "));
    EXPECT_THROW(SqlFieldValue(t.KeyFields[1], QStringLiteral("1 or 1=1")), KwError);
    EXPECT_EQ(CheckBlock({QStringLiteral("update a set x=1"), QStringLiteral("delete b;")}),
              QStringLiteral(" begin  update a set x=1;  delete b;    commit;  exception when others then    "
                             "rollback;    raise;  end; "));
}

TEST_F(RequestStore, EachMoveIsOneBlock)
{
    // A pending modification of note 1 that a deletion request replaces in the same block.
    const QString modify = File(1, kModifyRequest);
    EXPECT_EQ(State(modify), QStringLiteral("1"));
    const QString remove = File(1, kDeleteRequest);
    EXPECT_EQ(State(modify), QStringLiteral("4"));
    EXPECT_EQ(Scalar("select l_check_operator from tcheck where l_input_no = " + modify), QStringLiteral("5"));
    EXPECT_EQ(State(remove), QStringLiteral("1"));
    EXPECT_EQ(Scalar("select vc_title from tcheckbanknote where l_input_no = " + remove), QStringLiteral("one"));
    EXPECT_FALSE(IsRequestConfirmed(remove));
    EXPECT_TRUE(IsRequestConfirmed(modify));

    // Withdrawn on the check tab: the copy rows become invalid.
    const QString logout = File(2, kLogoutRequest);
    ExecuteSqlRetry(CheckBlock({WithdrawSql({table_}, logout)}), 20);
    EXPECT_EQ(Scalar("select c_check_flag from tcheckbanknote where l_input_no = " + logout), QStringLiteral("4"));

    // The checker approves the deletion with the change and refuses another request.
    ActAs("4");
    ExecuteSqlRetry(
        CheckBlock({DecideSql(remove, true, TCheckStamp::Now()), QStringLiteral(" delete tbanknote where ") + Key(1)}), 20);
    EXPECT_EQ(State(remove), QStringLiteral("2"));
    EXPECT_EQ(Scalar("select count(*) from tbanknote where l_note_id = 1"), QStringLiteral("0"));
    ActAs("5");
    const QString third = File(3, kLogoutRequest);
    ActAs("4");
    ExecuteSqlRetry(DecideSql(third, false, TCheckStamp::Now()), 20);
    EXPECT_EQ(State(third), QStringLiteral("3"));
    QVariant newest;
    SelectSqlValue(NewestPendingSql(), 20, newest);
    EXPECT_EQ(newest.toString(), logout) << "withdrawn in its copy, the logout still waits in tcheck";
}

TEST_F(RequestStore, AFailingApprovalLeavesTheRequestPending)
{
    const QString add = File(3, kAddRequest);  // note 3 exists: its insert fails
    ActAs("4");
    EXPECT_THROW(ExecuteSqlRetry(CheckBlock({DecideSql(add, true, TCheckStamp::Now()),
                                             QStringLiteral(" insert into tbanknote (l_note_id, vc_title) values "
                                                            "(3, 'again') ")}),
                                 20),
                 KwError);
    EXPECT_EQ(State(add), QStringLiteral("1"));
}

TEST_F(RequestStore, RacingRequestsAreAllInvalidated)
{
    // Two stations filed at once: both wait for note 2.
    const QString first = File(2, kModifyRequest);
    bo_.exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                            "(9001, 3, '3', '1'); insert into tcheckbanknote (l_input_no, l_note_id, vc_title) "
                            "values (9001, 2, 'two');"));
    const QString next = File(2, kDeleteRequest);
    EXPECT_EQ(State(first), QStringLiteral("4"));
    EXPECT_EQ(State(QStringLiteral("9001")), QStringLiteral("4"));
    EXPECT_EQ(State(next), QStringLiteral("1"));
    QVariant pending;
    SelectSqlValue(PendingCountSql(QStringLiteral("tcheckbanknote"), Key(2)), 20, pending);
    EXPECT_EQ(pending.toInt(), 1);
}

TEST_F(RequestStore, TheBackOfficeKeepsTheDecisionRules)
{
    const QString no = File(2, kLogoutRequest);
    // The maker decides his own request, by a statement of his own: refused unless 30301 is on.
    try {
        ExecuteSqlRetry(DecideSql(no, true, TCheckStamp::Now()), 20);
        ADD_FAILURE() << "self-decision went through";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("不能复核自己录入的记录"))) << e.message().toStdString();
    }
    EXPECT_EQ(State(no), QStringLiteral("1"));
    // An operator with the operate right only decides nothing.
    ActAs("3");
    EXPECT_THROW(ExecuteSqlRetry(DecideSql(no, false, TCheckStamp::Now()), 20), KwError);
    EXPECT_EQ(State(no), QStringLiteral("1"));
    // Nor files requests without right "1", nor writes the table without any right.
    ActAs("4");
    EXPECT_THROW(File(1, kDeleteRequest), KwError);
    bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 4 and vc_menu_no = '9901'"));
    EXPECT_THROW(ExecuteSqlRetry(QStringLiteral("delete tbanknote where l_note_id = 1"), 20), KwError);
    EXPECT_EQ(Scalar("select count(*) from tbanknote where l_note_id = 1"), QStringLiteral("1"));
    // With 30301 on the maker checks his own.
    bo_.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (30301, '1')"));
    ActAs("5");
    ExecuteSqlRetry(DecideSql(no, true, TCheckStamp::Now()), 20);
    EXPECT_EQ(State(no), QStringLiteral("2"));
}

// A frame right reaches the requests of that frame's table only: another frame's request
// needs that frame's rights, and any other request (of the risk rules, say) their own.
TEST_F(RequestStore, AFrameRightReachesItsOwnRequestsOnly)
{
    bo_.exec(
        QStringLiteral("create table tbankmemo (l_memo_id integer primary key, vc_text varchar2(64));"
                       "create table tcheckbankmemo (l_input_no integer not null, l_memo_id integer, vc_text varchar2(64), "
                       "c_input_flag char(1) default '0', c_check_flag char(1) default '1');"
                       "insert into bo_frame_table values ('tbankmemo', 'tcheckbankmemo', '9902');"
                       "insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                       "(9100, 3, '1', '1'), (9200, 3, '2', '1');"
                       "insert into tcheckbankmemo (l_input_no, l_memo_id, vc_text) values (9200, 1, 'memo');"));
    {
        Database& db = bo_.office().database();
        auto lock = db.lock();
        InstallFrameTableRules(db);
    }
    const QString own = File(1, kModifyRequest);
    const struct {
        const char* who;
        QString inputNo;
        bool allowed;
    } cases[] = {
        {"3", own, true},                      // his frame's request
        {"3", QStringLiteral("9100"), false},  // no copy holds it: a risk rule's
        {"3", QStringLiteral("9200"), false},  // another frame's
        {"4", own, true},                      // the checker of this frame
    };
    for (const auto& c : cases) {
        ActAs(c.who);
        const QString sql = QStringLiteral(" update tcheck set l_check_time = 1 where l_input_no = ") + c.inputNo;
        if (c.allowed)
            EXPECT_NO_THROW(ExecuteSqlRetry(sql, 20)) << c.who << " " << c.inputNo.toStdString();
        else
            EXPECT_THROW(ExecuteSqlRetry(sql, 20), KwError) << c.who << " " << c.inputNo.toStdString();
    }
    EXPECT_EQ(Scalar("select count(*) from tcheck where l_check_time = 1"), QStringLiteral("1"));
    // The risk rules' own right opens their requests again; the other frame's right its own.
    bo_.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                            "(3, '6010', '1'), (3, '9902', '1')"));
    ActAs("3");
    EXPECT_NO_THROW(ExecuteSqlRetry(QStringLiteral(" update tcheck set l_check_time = 2 where l_input_no = 9100"), 20));
    EXPECT_NO_THROW(ExecuteSqlRetry(QStringLiteral(" update tcheck set l_check_time = 2 where l_input_no = 9200"), 20));
}

// The pending view opened through the gate: each official row once, as "正常" without a
// request and as its pending request otherwise, as direct reads of both tables tell.
TEST_F(RequestStore, PendingViewThroughTheGate)
{
    const QString logout = File(2, kLogoutRequest);
    const QString withdrawn = File(3, kDeleteRequest);
    ExecuteSqlRetry(CheckBlock({InvalidateSql(QStringLiteral("tcheckbanknote"), Key(3), TCheckStamp::Now())}), 20);
    const struct {
        const char* sql;
    } lists[] = {
        {"select n.l_note_id, n.vc_title title, n.c_status from tbanknote n where n.l_note_id > 0 order by 1"},
        {"select * from tbanknote where l_note_id > 0 order by 1"},
        {"select n.* from tbanknote n where n.l_note_id > 0 order by 1"},
    };
    for (const auto& l : lists) {
        const QString sql = BuildPendingUnionSql(QString::fromLatin1(l.sql), {table_}, QStringLiteral("注销"));
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        ASSERT_NO_THROW(q.Open()) << sql.toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Fields(0).AsString() + QLatin1Char(':') + q.FieldByName(QStringLiteral("VC_INPUT_FLAG")).AsString() +
                        QLatin1Char(':') + q.FieldByName(QStringLiteral("VC_CHECK_FLAG")).AsString();
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1:正常:正常"), QStringLiteral("2:注销:未复核"),
                                     QStringLiteral("3:正常:正常")}))
            << sql.toStdString();
    }
    EXPECT_EQ(Scalar("select count(*) from tcheckbanknote c join tcheck t on t.l_input_no = c.l_input_no "
                     "where t.c_check_flag = '1'"),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar("select c_check_flag from tcheck where l_input_no = " + withdrawn), QStringLiteral("4"));
    EXPECT_EQ(Scalar("select count(*) from tbanknote"), QStringLiteral("3"));
    (void)logout;
}

// Three selected rows, one with a pending modification: requests for the two others, in one
// block, the pending one left as it is; a row the view shows as pending is only withdrawn.
TEST_F(RequestStore, ManyRowsFileRequestsOnlyWhereNoneWaits)
{
    const QString modify = File(2, kModifyRequest);
    const QStringList pending = PendingRequestKeys({table_});
    EXPECT_EQ(pending, QStringList{QStringLiteral("2^3")});
    int requests = -1;
    const QString block = MultiRowRequestBlock({table_}, {Row(1), Row(2), Row(3)}, QString::fromLatin1(kDeleteRequest), {},
                                               pending, requests);
    EXPECT_EQ(requests, 2);
    ExecuteSqlRetry(block, 20);
    EXPECT_EQ(State(modify), QStringLiteral("1"));
    EXPECT_EQ(Scalar("select group_concat(c.l_note_id || ':' || t.c_input_flag) from (select * from tcheckbanknote "
                     "order by l_note_id) c join tcheck t on t.l_input_no = c.l_input_no where t.c_check_flag = '1'"),
              QStringLiteral("1:2,2:3,3:2"));

    // Note 2 as the pending view shows it: withdrawn, nothing filed.
    const TRowValues shown = [this](const QString& alias) {
        return alias == u"VC_CHECK_FLAG" ? QStringLiteral("未复核") : Row(2)(alias);
    };
    ExecuteSqlRetry(MultiRowRequestBlock({table_}, {shown}, QString::fromLatin1(kDeleteRequest), {},
                                         PendingRequestKeys({table_}), requests),
                    20);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(State(modify), QStringLiteral("4"));
}

// A condition's like compares as the database of record does: with regard to case.
TEST_F(RequestStore, ConditionsLikeWithRegardToCase)
{
    const QStringList columns{QStringLiteral("vc_title")};
    const struct {
        const char *condition, *count;
    } cases[] = {{"vc_title|LIKE|'ne'", "1"},
                 {"vc_title|LIKE|'NE'", "0"},
                 {"vc_title|RIGHTLIKE|'T'", "0"},
                 {"vc_title|RIGHTLIKE|'t'", "2"},
                 {"lower(vc_title)|LEFTLIKE|'e'", "2"}};
    for (const auto& c : cases) {
        QVariant n;
        SelectSqlValue(QStringLiteral("select count(*) from tbanknote where 1 = 1 ") +
                           BuildSqlCondition(QString::fromUtf8(c.condition), columns),
                       20, n);
        EXPECT_EQ(n.toString(), QString::fromLatin1(c.count)) << c.condition;
    }
}

}  // namespace
