// The fence around client SQL: what the gate refuses, what it still runs, its time limit,
// and requests and results too large for the link.

#include "backoffice/gate/querygate.h"
#include "backoffice/gate/sqlfence.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/gbktext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

using gatetest::ClientRequest;

namespace {

class SqlFenceTest : public ::testing::Test {
protected:
    QString run(const QString& sql, int execType = 0)
    {
        return GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(sql, execType)));
    }
    int userCount() { return t.db().scalar(u"select count(*) from mw_user"_qs).toInt(); }

    gatetest::TestDb t;
    gate::QueryGate gate{t.db(), nullptr};
    QTemporaryDir dir;
};

TEST_F(SqlFenceTest, RefusesWhatReachesBeyondTheDeskTables)
{
    const QString attached = dir.filePath(u"stolen.db"_qs);
    const QString copy = dir.filePath(u"copy.db"_qs);
    const int users = userCount();
    const struct {
        const char* what;
        QString sql;
    } cases[] = {
        {"attach a file", u"attach database '"_qs + attached + u"' as x"_qs},
        {"vacuum into a file", u"vacuum into '"_qs + copy + u"'"_qs},
        {"vacuum", u"vacuum"_qs},
        {"writable schema", u"pragma writable_schema=ON"_qs},
        {"schema write", u"update sqlite_master set sql = 'x' where name = 'tstockinfo'"_qs},
        {"other pragma with a value", u"pragma foreign_keys = off"_qs},
        {"middleware users read", u"select * from mw_user"_qs},
        {"middleware users through a subquery", u"select count(*) from (select user_name from MW_USER)"_qs},
        {"middleware user insert", u"insert into mw_user (user_name, password_hash, enabled) values ('evil', 'x', 1)"_qs},
        {"middleware users dropped", u"drop table mw_user"_qs},
        {"back office table", u"select * from bo_schema_file"_qs},
        {"trigger that would run later",
         u"create trigger tr after update on tstockinfo begin delete from tfundinfo; end"_qs},
        {"own table created", u"create table bo_mine (x integer)"_qs},
        {"desk table dropped", u"drop table toperator"_qs},
        {"desk table altered", u"alter table toperator rename to toperator_gone"_qs},
        {"table created", u"create table tmine (x integer)"_qs},
        {"temporary view hiding a desk table", u"create temp view tservices as select user_name from mw_user"_qs},
        {"temporary table hiding a desk table", u"create temp table toperator (l_operator_no integer)"_qs},
        {"index created", u"create index ix_mine on tstockinfo (vc_stock_name)"_qs},
        {"menu rights granted", u"update topmenurights set vc_menu_rights = '12345678' where l_operator_no = 2"_qs},
        {"fund rights granted", u"insert into topfundright (l_operator_no, c_layer, l_fund_id, vc_rights) values "
                                u"(3, '1', 1, '12')"_qs},
        {"a login made up", u"insert into tuserstate (l_operator_no, l_login_id) values (1, 999)"_qs},
        {"an operator changed", u"update toperator set c_trader_flag = '1'"_qs},
        {"a parameter changed", u"update tsysparameter set vc_value = '0' where l_serial_no = 30401"_qs},
        {"a review row forged", u"update tfundinfochk set l_input_operator = 9"_qs},
        {"a parameter changed inside a block", u"begin update tsysparameter set vc_value = '0'; commit; end;"_qs},
    };
    for (const auto& c : cases) {
        const QString reply = run(c.sql);
        EXPECT_TRUE(reply.startsWith(u"ORA-")) << c.what << ": " << reply.toStdString();
        EXPECT_FALSE(reply.contains(u"<PARAMSPKG")) << c.what;
    }
    EXPECT_FALSE(QFile::exists(attached));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(userCount(), users);
    EXPECT_EQ(t.db().scalar(u"pragma writable_schema"_qs).toInt(), 0);
    EXPECT_TRUE(t.db().tableExists(u"toperator"_qs));
    EXPECT_FALSE(t.db().tableExists(u"tmine"_qs));
    EXPECT_FALSE(t.db().scalar(u"select 1 from sqlite_temp_master"_qs).isValid());
    // A view over a refused table (made by the back office itself) is refused where it is read.
    t.db().exec(u"create view vusers as select * from mw_user"_qs);
    EXPECT_TRUE(run(u"select * from vusers"_qs, 1).startsWith(u"ORA-01031"))
        << run(u"select * from vusers"_qs, 1).toStdString();
    // The back office's own statements are not fenced.
    EXPECT_GT(userCount(), 0);
}

TEST_F(SqlFenceTest, DeskStatementsStillRunAndCountOnlyTheirOwnRows)
{
    const int shenzhen = t.db().scalar(u"select count(*) from tstockinfo where c_market_no = '2'"_qs).toInt();
    ASSERT_GT(shenzhen, 0);
    EXPECT_TRUE(run(u"update tstockinfo set c_status = '1' where c_market_no = '2'"_qs)
                    .contains(u"RowCount=\""_qs + QString::number(shenzhen) + u"\""_qs));
    // A PRAGMA changes no rows, whatever the statement before it changed.
    t.db().exec(u"create table tmine (x integer primary key, y varchar2(8))"_qs);
    EXPECT_TRUE(run(u"insert into tmine (x, y) values (1, 'a')"_qs).contains(u"RowCount=\"1\""_qs));
    EXPECT_TRUE(run(u"pragma table_info(tmine)"_qs, 2).contains(u"RowCount=\"0\""_qs))
        << run(u"pragma table_info(tmine)"_qs, 2).toStdString();
    EXPECT_FALSE(run(u"pragma table_info(tmine)"_qs, 1).startsWith(u"ORA-"))
        << run(u"pragma table_info(tmine)"_qs, 1).toStdString();
    EXPECT_FALSE(run(u"select count(*) from tstockinfo"_qs, 1).startsWith(u"ORA-"));
    EXPECT_FALSE(run(u"begin insert into tcurrency (c_money_type, vc_currency_name) values ('Z', 'z'); commit; "
                     "exception when others then rollback; raise; end;"_qs,
                     2)
                     .startsWith(u"ORA-01031"));
}

// Each statement kind on each table stations write, and on tables only services write, as
// the demo operators: the administrator (pools, dimensions, work groups, reports), zhangwei
// (a trader with none of those rights) and the manager (pool and dimension reviews only).
// Statements that find no rows still pass the fence at prepare time, which is what counts.
TEST_F(SqlFenceTest, StationsWriteOnlyTheTablesTheirWindowsRightsOpen)
{
    constexpr qint64 admin = 1, trader = 2, riskOfficer = 4, manager = 5;
    const auto insertNone = [](const char* table) {
        return u"insert into "_qs + QLatin1String(table) + u" select * from "_qs + QLatin1String(table) + u" where 1 = 0"_qs;
    };
    const auto updateNone = [](const char* table, const char* column) {
        return u"update "_qs + QLatin1String(table) + u" set "_qs + QLatin1String(column) + u" = "_qs +
               QLatin1String(column) + u" where 1 = 0"_qs;
    };
    const auto deleteNone = [](const char* table) { return u"delete from "_qs + QLatin1String(table) + u" where 1 = 0"_qs; };
    const struct {
        qint64 op;
        bool reviewsOn;  // 30402 and 60671, as the demo has them
        QString sql;
        const char* refusal;  // nullptr: runs
    } cases[] = {
        // Pool and dimension securities and nodes: the window's right, and no review on.
        {riskOfficer, true, insertNone("ttradestock"), "changes of ttradestock go through their review (parameter 30402)"},
        {riskOfficer, false, insertNone("ttradestock"), nullptr},
        {riskOfficer, true, deleteNone("tinvalidtradestock"),
         "changes of tinvalidtradestock go through their review (parameter 30402)"},
        // Pool nodes and the change log are the desk's own also under a review.
        {riskOfficer, true, deleteNone("ttradetypes"), nullptr},
        {riskOfficer, true, insertNone("ttradestockadjust"), nullptr},
        {admin, true, insertNone("ttradestock"), nullptr},
        {admin, false, updateNone("ttradestock", "en_stock_power"), nullptr},
        {admin, false, deleteNone("tinvalidtradestock"), nullptr},
        {admin, false, insertNone("ttradetypes"), nullptr},
        {admin, false, insertNone("ttradestockadjust"), nullptr},
        {trader, false, insertNone("ttradestock"),
         "the operator may not insert ttradestock without right \"1\" of menu 6001"},
        {manager, false, deleteNone("ttradetypes"),
         "the operator may not delete ttradetypes without right \"1\" of menu 6001"},
        {manager, true, updateNone("ttradestockadjust", "l_time"), "may not update ttradestockadjust"},
        // The review copies: their maker's inserts only.
        {admin, true, insertNone("tchecktradestock"), nullptr},
        {admin, true, insertNone("tchecktradetypes"), nullptr},
        {admin, true, insertNone("tcheckdynamicdimparam"), nullptr},
        {admin, true, updateNone("tchecktradestock", "l_input_no"), "the query gate takes no update of tchecktradestock"},
        {admin, true, deleteNone("tchecktradetypes"), "the query gate takes no delete of tchecktradetypes"},
        {trader, true, insertNone("tchecktradestock"), "may not insert tchecktradestock"},
        // Dimension classes, layers, work groups, research reports.
        {admin, true, insertNone("tdimensionclass"), nullptr},
        {admin, true, insertNone("toptradetype"), nullptr},
        {admin, true, updateNone("toptradetype", "vc_right"), "the query gate takes no update of toptradetype"},
        {admin, true, deleteNone("tdimensionlayer"), nullptr},
        {admin, true, insertNone("tdimlayeraccount"), nullptr},
        {manager, true, insertNone("tdimlayeraccount"), "may not insert tdimlayeraccount without right \"1\" of menu 6001"},
        {admin, true, updateNone("tworkgroup", "vc_workgroup_name"), nullptr},
        {admin, true, deleteNone("topworkgroup"), nullptr},
        {trader, true, insertNone("tworkgroup"), "may not insert tworkgroup without right \"1\" of menu 1512"},
        {admin, true, updateNone("tresearchreport", "c_report_type"), nullptr},
        {trader, true, deleteNone("tresearchreport"), "may not delete tresearchreport without right \"1\" of menu 9088"},
        // Every desk's own: locks, settings, the operation log, pre-entrust abandon, cash linkage.
        {trader, true, insertNone("tarnlocktable"), nullptr},
        {trader, true, deleteNone("toperconfigure"), nullptr},
        {trader, true, insertNone("tsystemlog"), nullptr},
        {trader, true, deleteNone("tsystemlog"), "the query gate takes no delete of tsystemlog"},
        {trader, true, updateNone("tadvententrust", "c_status"), nullptr},
        {trader, true, updateNone("tadvententrust", "l_entrust_amount"),
         "column l_entrust_amount of tadvententrust is written by its own service only"},
        {trader, true, updateNone("tpendsettle", "en_settle_balance"),
         "column en_settle_balance of tpendsettle is written by its own service only"},
        // Written by their services only, whoever asks.
        {trader, true, updateNone("tunitstock", "l_current_amount"), "table tunitstock is written by its own service only"},
        // The dealing desk's stations set a line's lock and complete mark; no row comes or goes.
        {admin, true, insertNone("tinstruction"), "the query gate takes no insert of tinstruction"},
        {admin, true, deleteNone("tinstructionstock"), "the query gate takes no delete of tinstructionstock"},
        // The bulk-trade check page marks an entrust's status; nothing else of it is a station's.
        {admin, true, updateNone("tentrusts", "l_entrust_amount"),
         "column l_entrust_amount of tentrusts is written by its own service only"},
        {admin, true, insertNone("trealdeal"), "table trealdeal is written by its own service only"},
        {admin, true, updateNone("tcurrents", "en_occur_balance"), "table tcurrents is written by its own service only"},
        // The inquiry lists lock and complete an inquiry version; none is deleted.
        {admin, true, deleteNone("tbankinquire"), "the query gate takes no delete of tbankinquire"},
        {admin, true, updateNone("tbankinquire", "l_inquire_amount"),
         "column l_inquire_amount of tbankinquire is written by its own service only"},
        {admin, true, deleteNone("tratiolog"), "table tratiolog is written by its own service only"},
        {admin, true, deleteNone("tstaticriskresult"), "table tstaticriskresult is written by its own service only"},
        {admin, true, deleteNone("tstockappraise"), "table tstockappraise is written by its own service only"},
        {admin, true, updateNone("tarnsequence", "l_value"), "table tarnsequence is written by its own service only"},
        {admin, true, updateNone("tstockinfo", "en_last_price"),
         "column en_last_price of tstockinfo is written by its own service only"},
        // A review request keeps its maker, and is filed by him, waiting.
        {admin, true,
         u"insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values (990001, 2, '1', '1')"_qs,
         "复核申请须由本人提交且待复核"},
        {admin, true,
         u"insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values (990002, 1, '1', '2')"_qs,
         "复核申请须由本人提交且待复核"},
        {admin, true,
         u"insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values (990003, 1, '1', '1')"_qs,
         nullptr},
        // Its copies go under a waiting request of the maker's own.
        {admin, true,
         u"insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code) values (990003, 1, '600000SS')"_qs,
         nullptr},
        {admin, true,
         u"insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code) values (990001, 1, '600000SS')"_qs,
         "复核内容须属于本人待复核的申请"},
        // Its maker stays: no station names another, nor renumbers it; the maker may file it again.
        {admin, true, u"update tcheck set l_input_operator = 2 where l_input_no = 990003"_qs, "不能修改复核申请的提交人"},
        {admin, true, u"update tcheck set l_input_no = 990009 where l_input_no = 990003"_qs, "不能修改复核申请的提交人"},
        {trader, true, u"update tcheck set c_input_flag = '2' where l_input_no = 990003"_qs, "insufficient privileges"},
        {admin, true, u"update tcheck set l_input_operator = 1, c_input_flag = '3' where l_input_no = 990003"_qs, nullptr},
    };
    for (const auto& c : cases) {
        const QString value = c.reviewsOn ? u"1"_qs : u"0"_qs;
        t.exec(u"update tsysparameter set vc_value = '"_qs + value + u"' where l_serial_no in (30402, 60671)"_qs);
        const QString reply = GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(c.sql, 0), c.op));
        SCOPED_TRACE(c.sql.toStdString());
        if (c.refusal) {
            EXPECT_TRUE(reply.startsWith(u"ORA-"_qs)) << reply.toStdString();
            EXPECT_TRUE(reply.contains(QString::fromUtf8(c.refusal))) << reply.toStdString();
        } else {
            EXPECT_TRUE(reply.contains(u"<PARAMSPKG"_qs)) << reply.toStdString();
        }
    }
    // A sequence steps for every station all the same.
    EXPECT_FALSE(
        GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(u"select seqcheckinputno.nextval from dual"_qs, 1), trader))
            .startsWith(u"ORA-"_qs));
}

// The live rules, by the rights of menu 6010 and the rule review (parameter 30401): with the
// review on, nobody writes them but the review service; the master switch stays open to "4".
TEST_F(SqlFenceTest, LiveRulesAreWrittenDirectlyOnlyWhileNoReviewIsAsked)
{
    constexpr qint64 trader = 2, riskOfficer = 4;  // wangfang holds "1", "4" and "8"
    const struct {
        qint64 op;
        bool reviewOn;
        QString sql;
        const char* refusal;  // nullptr: runs
    } cases[] = {
        {riskOfficer, false, u"insert into triskcontrol select * from triskcontrol where 1 = 0"_qs, nullptr},
        {riskOfficer, false, u"delete from triskrelation where 1 = 0"_qs, nullptr},
        {trader, false, u"insert into triskcontrol select * from triskcontrol where 1 = 0"_qs,
         "the operator may not change triskcontrol"},
        {riskOfficer, true, u"insert into triskcontrol select * from triskcontrol where 1 = 0"_qs,
         "the operator may not change triskcontrol"},
        {riskOfficer, true, u"update triskcontrolparam set vc_param_value = vc_param_value where 1 = 0"_qs,
         "the operator may not change triskcontrolparam"},
        {riskOfficer, true, u"delete from triskrelation where 1 = 0"_qs, "the operator may not change triskrelation"},
        {riskOfficer, true, u"update triskcontrol set l_level = l_level where 1 = 0"_qs,
         "the operator may not change triskcontrol"},
        {riskOfficer, true, u"update triskcontrol set c_switch = c_switch where 1 = 0"_qs, nullptr},
        {riskOfficer, true, u"insert into tcheckriskcontrol select * from tcheckriskcontrol where 1 = 0"_qs, nullptr},
    };
    for (const auto& c : cases) {
        t.exec(u"update tsysparameter set vc_value = '"_qs + (c.reviewOn ? u"1"_qs : u"0"_qs) +
               u"' where l_serial_no = 30401"_qs);
        const QString reply = GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(c.sql, 0), c.op));
        SCOPED_TRACE(c.sql.toStdString());
        if (c.refusal) {
            EXPECT_TRUE(reply.startsWith(u"ORA-"_qs)) << reply.toStdString();
            EXPECT_TRUE(reply.contains(QString::fromUtf8(c.refusal))) << reply.toStdString();
        } else {
            EXPECT_TRUE(reply.contains(u"<PARAMSPKG"_qs)) << reply.toStdString();
        }
    }
}

// The exposure amounts' review (parameter 60068, on in the demo): wangfang's waiting request 2
// raises set 2's layer 2 from 200,000,000 to 250,000,000. The window's pass is one block: the
// live amount with the request's maker, then the decision. Nobody passes his own, the maker is
// the request's whatever the block names, and a reviewer writes no amount nobody asked for.
TEST_F(SqlFenceTest, NobodyPassesHisOwnExposureAmount)
{
    constexpr qint64 admin = 1, riskOfficer = 4, manager = 5;  // wangfang keeps ("3"), chenjie reviews ("9")
    const auto pass = [](qint64 reviewer, qint64 namedMaker) {
        return QStringLiteral(
                   "begin update triskopensetvalue set en_asset_value = (select v.en_asset_value from "
                   "tcheckriskopensetvalue v where v.l_input_no = 2), l_modify_operator = %2, l_modify_date = "
                   "sf_init_date, l_modify_time = sf_get_inttime, l_business_date = (select v.l_business_date from "
                   "tcheckriskopensetvalue v where v.l_input_no = 2) where l_serial_no = 2 and l_layer_id = 2; update "
                   "tcheck set l_check_date = sf_init_date, l_check_time = sf_get_inttime, l_check_operator = %1, "
                   "c_check_flag = '2' where l_input_no = 2; commit; exception when others then rollback; raise; end;")
            .arg(reviewer)
            .arg(namedMaker);
    };
    const auto maker = u"(select c.l_input_operator from tcheck c where c.l_input_no = 2)"_qs;
    const struct {
        const char* what;
        qint64 op;
        const char* rights;  // wangfang's letters on menu 1702 for the case
        QString setup;       // sent through the gate first, as the same station
        QString sql;
        const char* refusal;
    } cases[] = {
        // The pass's live write is the first to refuse the maker now that the keeper's letter
        // no longer opens live amounts under review.
        {"maker decides", riskOfficer, "39", {}, pass(riskOfficer, 4), "敞口值须经他人复核通过"},
        {"maker refuses his own",
         riskOfficer,
         "39",
         {},
         u"update tcheck set l_check_operator = 4, c_check_flag = '3' where l_input_no = 2"_qs,
         "不允许复核自己的内容"},
        {"maker renames himself, then decides", riskOfficer, "39",
         u"update tcheckriskopensetvalue set l_modify_operator = 5 where l_input_no = 2"_qs, pass(riskOfficer, 5),
         "敞口值须经他人复核通过"},
        {"maker hands his request to another",
         riskOfficer,
         "39",
         {},
         u"update tcheck set l_input_operator = 5 where l_input_no = 2"_qs,
         "不能修改复核申请的提交人"},
        {"pass naming another maker", manager, "3", {}, pass(manager, 1), "敞口值须经他人复核通过"},
        {"pass in another reviewer's name", admin, "3", {}, pass(manager, 4), "复核人须为本人"},
        {"a keeper without the review right decides", riskOfficer, "3", {}, pass(riskOfficer, 4), "敞口值须经他人复核通过"},
        {"a keeper without the review right refuses",
         riskOfficer,
         "3",
         {},
         u"update tcheck set l_check_operator = 4, c_check_flag = '3' where l_input_no = 2"_qs,
         "没有敞口复核权限"},
        {"a reviewer writes an amount nobody asked for",
         manager,
         "3",
         {},
         u"update triskopensetvalue set en_asset_value = 1 where l_serial_no = 2 and l_layer_id = 1"_qs,
         "敞口值须经他人复核通过"},
        {"a keeper writes a live amount past the review",
         riskOfficer,
         "3",
         {},
         u"update triskopensetvalue set en_asset_value = 1e15, l_modify_operator = 4 where l_serial_no = 2 and "
         "l_layer_id = 2"_qs,
         "敞口值须经他人复核通过"},
        {"a keeper adds an amount past the review",
         riskOfficer,
         "3",
         {},
         u"insert into triskopensetvalue (l_serial_no, l_layer_id, en_asset_value, l_modify_operator) values (2, 3, "
         "1, 4)"_qs,
         "敞口值须经他人复核通过"},
    };
    const auto state = [this, &maker] {
        return t.db()
            .scalar(
                u"select (select cast(en_asset_value as integer) || '/' || l_modify_operator from triskopensetvalue "
                "where l_serial_no = 2 and l_layer_id = 2) || ' ' || (select c_check_flag || ifnull(l_check_operator, 0) from "
                "tcheck where l_input_no = 2) || ' ' || "_qs +
                maker + u" || ' ' || (select count(*) from triskopensetvalue)"_qs)
            .toString();
    };
    const QString waiting = state();
    ASSERT_EQ(waiting.section(u' ', 0, 2), u"200000000/4 10 4"_qs);
    for (const auto& c : cases) {
        t.exec(u"update topmenurights set vc_menu_rights = '"_qs + QLatin1String(c.rights) +
               u"' where l_operator_no = 4 and vc_menu_no = '1702'"_qs);
        if (!c.setup.isEmpty())
            gate.Serve(u"EXECSQL"_qs, ClientRequest(c.setup, 0), c.op);
        const QString reply = GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(c.sql, 0), c.op));
        EXPECT_TRUE(reply.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << reply.toStdString();
        EXPECT_EQ(state(), waiting) << c.what;
        t.exec(u"update tcheckriskopensetvalue set l_modify_operator = 4 where l_input_no = 2"_qs);
    }
    // chenjie's pass as the window sends it: the request's amount, with its maker.
    const QString reply = GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(pass(manager, 4), 0), manager));
    EXPECT_FALSE(reply.startsWith(u"ORA-"_qs)) << reply.toStdString();
    EXPECT_EQ(state().section(u' ', 0, 1), u"250000000/4 25"_qs);
}

// The pool, dimension and rule reviews bring their change into force with the decision, in
// their services: through the gate nobody marks one of them decided, a holder of the review
// rights neither.
TEST_F(SqlFenceTest, ReviewsTheirServicesDecideAreNotDecidedThroughTheGate)
{
    constexpr qint64 riskOfficer = 4, manager = 5;
    const struct {
        const char* what;
        qint64 op;
        int inputNo;
        char flag;
    } cases[] = {
        {"a pool request passed", manager, 91, '2'},     {"a pool request refused", manager, 92, '3'},
        {"a dimension batch passed", manager, 101, '2'}, {"a dynamic node change refused", manager, 106, '3'},
        {"a rule change passed", riskOfficer, 1, '2'},
    };
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("update tcheck set c_check_flag = '%1', l_check_operator = %2 where "
                                           "l_input_no = %3")
                                .arg(QLatin1Char(c.flag))
                                .arg(c.op)
                                .arg(c.inputNo);
        const QString reply = GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(sql, 0), c.op));
        EXPECT_TRUE(reply.contains(u"该复核须通过复核服务处理"_qs)) << c.what << ": " << reply.toStdString();
    }
    EXPECT_EQ(t.db()
                  .scalar(u"select group_concat(c_check_flag, '') from tcheck where l_input_no in (1, 91, 92, 101, 106)"_qs)
                  .toString(),
              u"11111"_qs);
    // Withdrawing a waiting request ("4") stays the desks' own.
    EXPECT_FALSE(GbkDecode(gate.Serve(u"EXECSQL"_qs,
                                      ClientRequest(u"update tcheck set c_check_flag = '4' where l_input_no = 91"_qs, 0),
                                      riskOfficer))
                     .startsWith(u"ORA-"_qs));
}

// The session a login was given stays with the station that made it: through the gate it
// reads as nothing, and no condition on it finds the row.
TEST_F(SqlFenceTest, TheSessionOfALoginReadsAsNothing)
{
    t.exec(
        u"insert into tuserstate (l_operator_no, l_login_id, c_state, vc_session_id) values (1, '77', '1', 'DIGEST77')"_qs);
    const auto rows = [this](const QString& sql) { return GbkDecode(gate.Serve(u"EXECSQL"_qs, ClientRequest(sql, 1), 2)); };
    const QString read = rows(u"select l_login_id, vc_session_id from tuserstate where l_login_id = '77'"_qs);
    EXPECT_TRUE(read.contains(u"77"_qs)) << read.toStdString();
    EXPECT_FALSE(read.contains(u"DIGEST77"_qs)) << read.toStdString();
    for (const QString& probe : {u"select l_login_id from tuserstate where vc_session_id = 'DIGEST77'"_qs,
                                 u"select l_login_id from tuserstate where vc_session_id like 'D%'"_qs,
                                 u"select max(vc_session_id) from tuserstate"_qs,
                                 u"select l_login_id from tuserstate u, (select vc_session_id s from tuserstate) x "
                                 "where x.s is not null"_qs}) {
        const QString reply = rows(probe);
        EXPECT_FALSE(reply.contains(u"77"_qs)) << probe.toStdString() << ": " << reply.toStdString();
        EXPECT_FALSE(reply.contains(u"DIGEST"_qs)) << probe.toStdString();
    }
}

TEST_F(SqlFenceTest, EndlessStatementStopsAtTheTimeLimit)
{
    t.db().setStatementTimeLimit(200);
    t.db().exec(u"create table tmine (x integer primary key, y varchar2(8))"_qs);
    const struct {
        const char* what;
        int execType;
        QString sql;
    } cases[] = {
        {"one endless step", 1,
         u"with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c"_qs},
        {"rows without end", 1, u"with recursive c(x) as (select 1 union all select x + 1 from c) select x from c"_qs},
        // SQLite's own rollback of the stopped write leaves the handler's nothing to roll back:
        // the block still says why it failed.
        {"a block's endless write rolled back by its handler", 2,
         u"begin insert into tmine (x, y) select x, 'z' from (with recursive "
         "c(x) as (select 1 union all select x + 1 from c) select x from c); commit; exception when others then "
         "rollback; raise; end;"_qs},
    };
    for (const auto& c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        const QString reply = run(c.sql, c.execType);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_TRUE(reply.startsWith(u"ORA-01013")) << c.what << ": " << reply.left(200).toStdString();
        EXPECT_LT(ms, 3000) << c.what;
    }
    EXPECT_EQ(t.db().scalar(u"select count(*) from tmine"_qs).toInt(), 0) << "the stopped block's rows stay out";
    // The next statement has its own time again.
    EXPECT_FALSE(run(u"select count(*) from tstockinfo"_qs, 1).startsWith(u"ORA-"));
}

TEST_F(SqlFenceTest, DeepRequestIsRefusedBeforeParsing)
{
    QByteArray deep = ClientRequest(u"select 1 from dual"_qs, 1);
    const int levels = 200000;
    QByteArray open, close;
    open.reserve(levels * 3);
    for (int i = 0; i < levels; ++i)
        open += "<a>";
    for (int i = 0; i < levels; ++i)
        close += "</a>";
    const qsizetype at = deep.indexOf("</ExecSQLPackage>");
    ASSERT_GT(at, 0) << deep.toStdString();
    deep.insert(at, open + close);
    const auto t0 = std::chrono::steady_clock::now();
    const QString reply = GbkDecode(gate.Serve(u"EXECSQL"_qs, deep));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(reply.startsWith(u"ORA-20005")) << reply.left(200).toStdString();
    EXPECT_LT(ms, 1000);
}

TEST_F(SqlFenceTest, ResultAboveTheReplyLimitIsRefused)
{
    // 10 rows of a million characters against a gate whose replies hold 4 MiB; one row less
    // than the limit still goes.
    gate::QueryGate small(t.db(), nullptr, 4 * 1024 * 1024);
    const auto rows = [&](int n) {
        return GbkDecode(small.Serve(u"EXECSQL"_qs, ClientRequest(u"with recursive c(x) as (select 1 union all select x + 1"
                                                                  " from c where x < %1) select x, replace(hex(zeroblob"
                                                                  "(500000)), '0', 'x') big from c"_qs.arg(n),
                                                                  1)));
    };
    EXPECT_EQ(rows(10), u"ORA-20006: 查询结果超过 4 MiB, 请缩小查询范围"_qs);
    EXPECT_FALSE(rows(3).startsWith(u"ORA-")) << rows(3).left(200).toStdString();
}

}  // namespace

namespace {

TEST_F(SqlFenceTest, ValuesBeyondTheLengthLimitAreRefusedAndTheDatabaseStaysUsable)
{
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"lpad to 2 GiB", "select length(lpad('x', 2147483647)) from dual"},
        {"rpad with a fill to 2 GiB", "select length(rpad('x', 2147483647, 'ab')) from dual"},
        {"lpad beyond an int", "select length(lpad('x', 1000000000000)) from dual"},
        {"built-in blob of 1 GB", "select length(zeroblob(1000000000)) from dual"},
        {"built-in text of 2 GiB", "select length(printf('%.*c', 2147483647, 'x')) from dual"},
        {"built-in replace to 2 GiB", "select length(replace(hex(zeroblob(10000000)), '0', 'xxxxxxxxxxxx')) from dual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t0 = std::chrono::steady_clock::now();
        const QString reply = run(QString::fromLatin1(c.sql), 1);
        EXPECT_TRUE(reply.startsWith(u"ORA-")) << reply.left(200).toStdString();
        // Refused long before the statement's time limit, also on a loaded machine under the
        // sanitizers; a value that really got built would take minutes.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(),
                  20000);
        // The connection is not left locked: the next statement runs.
        EXPECT_FALSE(run(u"select count(*) from tstockinfo"_qs, 1).startsWith(u"ORA-"));
    }
    // Below the limit they still make their values.
    EXPECT_TRUE(run(u"select length(lpad('x', 100000, 'ab')) n from dual"_qs, 1).contains(u"100000"_qs));
}

}  // namespace
