// The gate end to end: requests sent with the workstation library's tpcall to a running back
// office, replies read as the client reads them.

#include "backoffice/gate/querygate.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdbpub.h"
#include "framework/data/query/rowpacket.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using gatetest::ClientRequest;
using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

namespace {

struct Packet {
    int rowIdIndex = -1;
    std::vector<TKwDBField> fields;
    std::vector<std::vector<std::optional<QString>>> rows;
};

// Loads a reply into the client's row store, as the query dataset does.
Packet readPacket(const QByteArray& data)
{
    Packet p;
    EXPECT_TRUE(rowpacket::IsRowPacket(data)) << GbkDecode(data).toStdString();
    TKwDBList store;
    try {
        store.LoadPacket(data);
    } catch (const KwError& e) {
        ADD_FAILURE() << e.message().toStdString();
        return p;
    }
    p.rowIdIndex = store.Fields().RowIdIndex;
    for (int i = 0; i < store.FieldCount(); ++i)
        p.fields.push_back(*store.Fields().Field(i));
    for (int r = 0; r < store.RowCount(); ++r) {
        std::vector<std::optional<QString>> row;
        for (int i = 0; i < store.FieldCount(); ++i) {
            QByteArray text;
            if (store.ValueText(store.GetRowData(r), i, text))
                row.push_back(GbkDecode(text));
            else
                row.push_back(std::nullopt);
        }
        p.rows.push_back(row);
    }
    return p;
}

class QueryGateTest : public ::testing::Test {
protected:
    // Logged in as zhangwei: the gate writes nothing for a station that speaks for nobody.
    void SetUp() override
    {
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        bo_.logIn(2, QStringLiteral("gate-test"));
        // The edits below stand for a desk's: their tables are open to stations as the listed ones are.
        bo_.exec(QStringLiteral("insert into bo_station_write (vc_table, c_kinds) values ('tstockinfo', 'U'), "
                                "('tmarketinfo', 'U')"));
    }
    void TearDown() override { Atmi().tpterm(); }

    // One synchronous call as the client makes it: a STRING buffer, the reply bytes back.
    QByteArray call(const char* service, const QByteArray& request)
    {
        const auto& a = Atmi();
        char* in = a.tpalloc("STRING", nullptr, long(request.size() + 1));
        char* out = a.tpalloc("STRING", nullptr, 8192);
        std::memcpy(in, request.constData(), size_t(request.size()) + 1);
        long olen = 0;
        const int rc = a.tpcall(service, in, 0, &out, &olen, TPNOTRAN | TPNOBLOCK);
        EXPECT_EQ(rc, 0) << a.tpstrerror(a.gettperrno());
        QByteArray reply = rc == 0 ? QByteArray(out, olen) : QByteArray();
        if (reply.endsWith('\0'))
            reply.chop(1);
        a.tpfree(in);
        a.tpfree(out);
        return reply;
    }

    BackOfficeFixture bo_;
};

TEST_F(QueryGateTest, QueryAnswersARowPacket)
{
    const Packet p = readPacket(call(
        "EXECSQL_RC",
        ClientRequest(
            u"select s.vc_inter_code, s.vc_stock_name, s.l_amount_per_hand, s.en_last_price, sysdate dt, "
            "null empty_col, 'x' || s.c_market_no tag from tstockinfo s where s.vc_inter_code in ('600000SS', '000001SZ') "
            "order by s.vc_inter_code"_qs,
            1, {}, {}, {}, u"SESSION1"_qs)));
    ASSERT_EQ(p.fields.size(), 7u);
    const struct {
        const char* name;
        uint8_t type;
        int size;
        bool required;
    } expected[] = {
        {"vc_inter_code", kwfield::ftString, 16, true},
        {"vc_stock_name", kwfield::ftString, 40, false},
        {"l_amount_per_hand", kwfield::ftInteger, 0, false},
        {"en_last_price", kwfield::ftFloat, 0, false},
        {"dt", kwfield::ftDateTime, 0, false},
        {"empty_col", kwfield::ftString, 1, false},
        {"tag", kwfield::ftString, 2, false},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.fields[i].Name.toStdString(), expected[i].name);
        EXPECT_EQ(p.fields[i].FieldType, expected[i].type) << expected[i].name;
        EXPECT_EQ(p.fields[i].Size, expected[i].size) << expected[i].name;
        EXPECT_EQ(p.fields[i].Required, expected[i].required) << expected[i].name;
    }
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(*p.rows[0][0], u"000001SZ"_qs);
    EXPECT_EQ(*p.rows[0][1], u"平安银行"_qs);
    EXPECT_EQ(*p.rows[1][1], u"浦发银行"_qs);
    EXPECT_EQ(*p.rows[1][2], u"100"_qs);
    EXPECT_EQ(*p.rows[1][3], u"7.85"_qs);
    EXPECT_EQ(p.rows[1][4]->size(), 17);  // "YYYYMMDD HH:mm:ss"
    EXPECT_FALSE(p.rows[1][5].has_value());
    EXPECT_EQ(*p.rows[1][6], u"x1"_qs);
}

TEST_F(QueryGateTest, ExecutionAnswersTheRowCount)
{
    const QByteArray reply = call("EXECSQL", ClientRequest(u"update tstockinfo set c_status = '1' where c_market_no = :m"_qs,
                                                           2, {}, {}, {{"m", 1, 1, "2"}}));
    EXPECT_TRUE(reply.contains("<PARAMSPKG")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("RowCount=\"26\"")) << reply.toStdString();

    const QByteArray block = call("EXECSQL", ClientRequest(u"begin :total := 6 * 7; :who := 'a&b'; end;"_qs, 2, {}, {},
                                                           {{"total", 3, 2, ""}, {"who", 1, 3, ""}}));
    EXPECT_TRUE(block.contains("<PARAM Name=\"total\" Value=\"42\"/>")) << block.toStdString();
    EXPECT_TRUE(block.contains("<PARAM Name=\"who\" Value=\"a&amp;b\"/>")) << block.toStdString();
}

TEST_F(QueryGateTest, FailuresAnswerTheirText)
{
    const struct {
        const char* what;
        const char* service;
        QByteArray request;
        const char* start;
    } cases[] = {
        {"bad statement", "EXECSQL", ClientRequest(u"select * from tnosuch"_qs, 1), "ORA-00942"},
        {"bad execution", "EXECSQL_RC", ClientRequest(u"delete tnosuch where 1=1"_qs, 2), "ORA-00942"},
        {"unknown named query", "EXECSQL", ClientRequest({}, 1, u"NoSuchQuery"_qs), "ORA-20001: 查询名[NoSuchQuery]"},
        {"external entity", "EXECSQL",
         "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><ExecSQLPackage><Query>&e;"
         "</Query><ExecType>1</ExecType></ExecSQLPackage>",
         "查询请求被拒绝"},
        {"garbage", "EXECSQL_HIS", QByteArray("\x01\x02\x08garbage", 10), "查询请求格式错误"},
        {"nothing to run", "EXECSQLHIS", ClientRequest({}, 1), "ORA-00900"},
    };
    for (const auto& c : cases) {
        const QString reply = GbkDecode(call(c.service, c.request));
        EXPECT_TRUE(reply.startsWith(QString::fromUtf8(c.start))) << c.what << ": " << reply.toStdString();
        EXPECT_FALSE(rowpacket::IsRowPacket(GbkEncode(reply))) << c.what;
    }
    // The gate goes on serving.
    EXPECT_EQ(readPacket(call("EXECSQL", ClientRequest(u"select 1 x from dual"_qs, 1))).rows.size(), 1u);
}

TEST_F(QueryGateTest, NamedQueriesOfTheShell)
{
    const Packet time = readPacket(call("EXECSQL", ClientRequest({}, 1, u"TARNCLIENT_001"_qs)));
    ASSERT_EQ(time.fields.size(), 1u);
    EXPECT_EQ(time.fields[0].FieldType, kwfield::ftDateTime);
    ASSERT_EQ(time.rows.size(), 1u);
    EXPECT_EQ(time.rows[0][0]->size(), 17);

    // The risk officer's own menus: a query names only the operator its connection speaks for.
    EXPECT_TRUE(GbkDecode(call("EXECSQL_RC", ClientRequest({}, 1, u"TARNCLIENT_002"_qs, u"l_operator_no=4"_qs)))
                    .startsWith(u"ORA-20010: 操作员[4]与登录操作员不符"_qs));
    bo_.logIn(4, QStringLiteral("gate-test-risk"));
    const Packet menu = readPacket(
        call("EXECSQL_RC", ClientRequest({}, 1, u"TARNCLIENT_002"_qs, u"l_operator_no=4\x01l_operator_no=4"_qs)));
    QStringList names;
    for (const auto& f : menu.fields)
        names << f.Name;
    EXPECT_EQ(names.join(u','), u"vc_menu_no,vc_menu_name,vc_parentmenu_no,c_menu_type,vc_dll_name,vc_func_name,"
                                "vc_module_id,vc_parameter,vc_hotkey,vc_icon_name,c_multi,vc_hint,vc_menu_rights,"
                                "c_auto_open,c_forbid_close,c_created"_qs);
    QStringList rows;
    for (const auto& r : menu.rows)
        rows << *r[0] + u':' + *r[2] + u':' + r[15].value_or(u"?"_qs);
    EXPECT_EQ(rows.join(u' '),
              u"2000:-:0 1810:-:0 5400:-:0 6000:-:0 8100:-:0 6010:6000:0 2002:2000:0 6020:6000:0 6030:6000:0 "
              "1816:1810:0 6001:6000:0 1818:1810:0 2029:8100:0 1504:5400:0 9082:6000:0 6050:6000:0 9056:6000:0 "
              "6051:6000:0 6052:6000:0"_qs)
        << rows.join(u' ').toStdString();  // the risk officer's query, approval, risk and futures risk menus
                                           // (9056: the close-out management of the futures loan units)

    const Packet page = readPacket(
        call("EXECSQL", ClientRequest({}, 1, u"Stock001"_qs,
                                      u"(1=1)\x01"
                                      "c_market_no='1' \x01ordList=order by vc_inter_code desc"_qs)));
    ASSERT_EQ(page.rows.size(), 48u);
    EXPECT_EQ(*page.rows[0][0], u"738001SS"_qs);
}

TEST_F(QueryGateTest, HistoryGatesReadTheTwins)
{
    bo_.office().database().exec(u"insert into thissystemlog (l_serial_no, l_date, vc_remarks) values (1, 20250101, 'old');"
                                 "insert into tsystemlog (l_serial_no, l_date, vc_remarks) values (1, 20260101, 'new');"_qs);
    const QByteArray request = ClientRequest(u"select l.vc_remarks from tsystemlog l"_qs, 1);
    for (const char* service : {"EXECSQL_HIS", "EXECSQLHIS"})
        EXPECT_EQ(*readPacket(call(service, request)).rows.at(0)[0], u"old"_qs) << service;
    for (const char* service : {"EXECSQL", "EXECSQL_RC"})
        EXPECT_EQ(*readPacket(call(service, request)).rows.at(0)[0], u"new"_qs) << service;
}

TEST_F(QueryGateTest, EditsFindTheirRowByItsIdentifier)
{
    // The query as a write-back dataset sends it, then the edit of the row it identified.
    const Packet p = readPacket(
        call("EXECSQL_RC",
             ClientRequest(
                 u"select \ntmarketinfo.\n--kw_Inter_Sql\n*,rowidtochar(tmarketinfo.rowid) kw_sys_rowid  from tmarketinfo "
                 "order by c_market_no"_qs,
                 1)));
    ASSERT_EQ(p.rows.size(), 9u);
    ASSERT_EQ(p.rowIdIndex, int(p.fields.size()) - 1);
    const QString rowid = *p.rows[1][p.rowIdIndex];
    const QByteArray reply = call(
        "EXECSQL_RC",
        ClientRequest(u"update tmarketinfo set vc_market_name = '深圳证券交易所' where rowid = '"_qs + rowid + u"'"_qs, 2));
    EXPECT_TRUE(reply.contains("RowCount=\"1\"")) << reply.toStdString();
    const Packet after = readPacket(
        call("EXECSQL", ClientRequest(u"select vc_market_name from tmarketinfo where c_market_no = '2'"_qs, 1)));
    EXPECT_EQ(*after.rows.at(0)[0], u"深圳证券交易所"_qs);
}

TEST_F(QueryGateTest, LargeRepliesArriveWhole)
{
    const Packet p = readPacket(call(
        "EXECSQL",
        ClientRequest(u"select s.vc_inter_code, d.l_date from tstockinfo s, TTradeDate d where rownum <= 20000"_qs, 1)));
    EXPECT_EQ(p.rows.size(), 20000u);
}

}  // namespace

namespace {

// The encoder writes values straight into one buffer: empty texts (null, as ever), GBK widths, names past
// the room kept for the definitions, values it must refuse, and a refusal mid-way that
// leaves the next query whole.
TEST(QueryGateEncoding, ValuesAndDefinitionsKeepTheirBytes)
{
    gatetest::TestDb t;
    gate::QueryGate gate(t.db(), nullptr);
    const QString longName = QString(60, u'列');
    const Packet p = readPacket(gate.Serve(
        u"EXECSQL"_qs,
        ClientRequest(u"select '' e, 'ab' || x a, case when x = 2 then '中文字符' else 'z' end g, x * 1.0 f, x * 1.5 h,"
                      " 3000000000 + x big, null n, 1 \""_qs +
                          longName +
                          u"\", 0.0 en_buy_price1, x * 4000 EN_LAST_PRICE, x l_amount from (select 1 x union all "
                          u"select 2 x) order by x"_qs,
                      1)));
    ASSERT_EQ(p.fields.size(), 11u);
    const struct {
        uint8_t type;
        int size;
    } expected[] = {{kwfield::ftString, 1},
                    {kwfield::ftString, 3},
                    {kwfield::ftString, 8},
                    {kwfield::ftInteger, 0},
                    {kwfield::ftFloat, 0},
                    {kwfield::ftFloat, 0},
                    {kwfield::ftString, 1},
                    {kwfield::ftInteger, 0},
                    // whole values, but an "en_" column is a decimal one: a pane writes quotes into it
                    {kwfield::ftFloat, 0},
                    {kwfield::ftFloat, 0},
                    {kwfield::ftInteger, 0}};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(p.fields[i].FieldType, expected[i].type) << i;
        EXPECT_EQ(p.fields[i].Size, expected[i].size) << i;
    }
    EXPECT_EQ(p.fields[7].Name, longName);
    ASSERT_EQ(p.rows.size(), 2u);
    const std::vector<std::optional<QString>> second{std::nullopt, u"ab2"_qs,        u"中文字符"_qs, u"2"_qs,
                                                     u"3"_qs,      u"3000000002"_qs, std::nullopt,   u"1"_qs,
                                                     u"0"_qs,      u"8000"_qs,       u"2"_qs};
    EXPECT_EQ(p.rows[1], second);
    EXPECT_EQ(*p.rows[0][4], u"1.5"_qs);

    for (const QString& bad : {u"char(1)"_qs, u"'a' || char(8)"_qs, u"'中' || char(0) || 'x'"_qs}) {
        const QString reply = GbkDecode(
            gate.Serve(u"EXECSQL"_qs, ClientRequest(u"select 'ok' v union all select "_qs + bad, 1)));
        EXPECT_EQ(reply, u"行数据包的内容含有分隔符，无法写入"_qs) << bad.toStdString();
    }
    EXPECT_EQ(readPacket(gate.Serve(u"EXECSQL"_qs, ClientRequest(u"select 'ok' v"_qs, 1))).rows.size(), 1u);
}

}  // namespace

namespace {

// A reply larger than a frame of the link comes in pieces that the workstation library joins:
// the packet it hands over is the gate's, byte for byte, wherever a piece ends (inside a GBK
// pair, inside a row's length text or values, one byte before the end).
TEST(QueryGatePieces, RepliesJoinedWhereverAPieceEnds)
{
    const QByteArray request = ClientRequest(
        u"select vc_inter_code, vc_stock_name, en_last_price from tstockinfo order by vc_inter_code"_qs, 1);
    QByteArray expected;
    {
        BackOfficeFixture probe;
        gate::NamedQueryRegistry queries;
        expected = gate::QueryGate(probe.office().database(), &queries).Serve(u"EXECSQL"_qs, request);
    }
    ASSERT_TRUE(rowpacket::IsRowPacket(expected));
    qsizetype lead = 0;
    while (lead < expected.size() && !GbkIsLeadByte(static_cast<unsigned char>(expected[lead])))
        ++lead;
    ASSERT_LT(lead, expected.size()) << "the seed names hold GBK pairs";
    const qsizetype firstRow = expected.indexOf('\x08', expected.indexOf('\x08') + 1) + 1;
    const struct {
        const char* what;
        qint64 piece;
    } cases[] = {
        {"inside the first GBK pair", lead + 1},
        {"inside the first row's length text", firstRow + 1},
        {"every byte", 1},
        {"odd pieces", 7},
        {"the last byte alone", expected.size() - 1},
        {"one piece", expected.size()},
    };
    for (const auto& c : cases) {
        BackOfficeFixture::Options o;
        o.replyPieceBytes = c.piece;
        BackOfficeFixture bo(o);
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        const auto& a = Atmi();
        char* in = a.tpalloc("STRING", nullptr, long(request.size() + 1));
        char* out = a.tpalloc("STRING", nullptr, 16);
        std::memcpy(in, request.constData(), size_t(request.size()) + 1);
        long olen = 0;
        ASSERT_EQ(a.tpcall("EXECSQL", in, 0, &out, &olen, TPNOTRAN), 0) << c.what;
        EXPECT_EQ(QByteArray(out, olen), expected + '\0') << c.what;
        a.tpfree(in);
        a.tpfree(out);
        a.tpterm();
    }
}

TEST_F(QueryGateTest, RepliesAboveOneFrameArrive)
{
    // 70 rows of a million characters: more than one frame of the link holds.
    const Packet p = readPacket(
        call("EXECSQL", ClientRequest(u"with recursive c(x) as (select 1 union all select x + 1 from c where x < 70) "
                                      "select x, replace(hex(zeroblob(500000)), '0', 'x') || x big from c"_qs,
                                      1)));
    ASSERT_EQ(p.rows.size(), 70u);
    EXPECT_EQ(*p.rows[69][1], QString(1000000, u'x') + u"70"_qs);
}

// The stored broker and market-data passwords are enciphered with a key every station ships:
// a station's statement reads them as nothing; only the named queries of the windows that use
// one hand it out, each to an operator its check lets through.
class SecretColumnTest : public testing_support::JoinedBackOfficeTest {
protected:
    // The column of the first row as the client's dataset reads it; nullopt without a row.
    std::optional<QString> read(const char* sql, const char* query, const char* condition, const char* column)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        if (query) {
            q.SetQueryName(QString::fromLatin1(query));
            q.SetQueryCondition(QString::fromLatin1(condition));
        } else {
            q.SetSQLText(QString::fromLatin1(sql));
        }
        q.Open();
        if (q.IsEmpty())
            return std::nullopt;
        return q.FieldByName(QString::fromLatin1(column)).AsString();
    }
};

TEST_F(SecretColumnTest, StoredPasswordsReachOnlyTheWindowsThatNeedThem)
{
    bo_.exec(u"update toperator set vc_level2_pwd = 'L2CIPHER' || l_operator_no where l_operator_no in (2, 3)"_qs);
    // A station that has not logged in reads no unit, broker or operator row at all.
    const std::optional<QString> none;
    const struct {
        const char* who;
        qint64 op;  // 0: a station that has not logged in
        const char* sql;
        const char* query;
        const char* condition;
        const char* column;
        std::optional<QString> expected;
    } cases[] = {
        {"no login reads a unit's password", 0, "select vc_capital_password from tasset where l_asset_id = 11", nullptr,
         nullptr, "vc_capital_password", none},
        {"no login reads a broker password", 0, "select vc_capital_password from tfundbroker where l_fund_id = 3", nullptr,
         nullptr, "vc_capital_password", none},
        {"no login reads a broker's operating password", 0, "select vc_op_password from tfundbroker where l_fund_id = 3",
         nullptr, nullptr, "vc_op_password", none},
        {"a trader reads a broker's operating password", 2, "select vc_op_password from tfundbroker where l_fund_id = 1",
         nullptr, nullptr, "vc_op_password", u""_qs},
        {"no login reads a level-2 password", 0, "select vc_level2_pwd from toperator where l_operator_no = 3", nullptr,
         nullptr, "vc_level2_pwd", none},
        {"no login asks for a unit's account", 0, nullptr, "AssetCapitalAccount", "l_asset_id=11", "vc_capital_password",
         none},
        {"no login asks for its level-2 account", 0, nullptr, "OperatorLevel2", "", "vc_level2_pwd", none},
        {"the unit's trader reads its password", 2, "select vc_capital_password from tasset where l_asset_id = 11", nullptr,
         nullptr, "vc_capital_password", u""_qs},
        {"a condition on the password", 2, "select l_asset_id from tasset where vc_capital_password like '1%'", nullptr,
         nullptr, "l_asset_id", none},
        {"the units list", 2, nullptr, "FundAsset", "l_asset_id=11", "vc_capital_password", u""_qs},
        {"another's level-2 password", 2, "select vc_level2_pwd from toperator where l_operator_no = 3", nullptr, nullptr,
         "vc_level2_pwd", u""_qs},
        {"the unit's trader asks for its account", 2, nullptr, "AssetCapitalAccount", "l_asset_id=11", "vc_capital_password",
         u"134FF694513F432324C6C97FA40DC92F"_qs},
        {"a trader without a right on the unit", 3, nullptr, "AssetCapitalAccount", "l_asset_id=11", "vc_capital_password",
         none},
        {"a trader asks for his level-2 account", 3, nullptr, "OperatorLevel2", "", "vc_level2_pwd", u"L2CIPHER3"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        BindAs(c.op);
        EXPECT_EQ(read(c.sql, c.query, c.condition, c.column), c.expected);
    }
}

}  // namespace
