// The gate's answers to the data layer's reduced request: data packets with the column
// types the client reads, the transaction codes, and one blob read into its parameter.
#include "backoffice/gate/datalayergate.h"
#include "backoffice/gate/querygate.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/layer/datapacket.h"

#include <gtest/gtest.h>

namespace {

// Feeds the gate hand-built requests in the data layer's reduced form and inspects the raw reply,
// with no client or connection in between. The helper escapes the statement, puts the transaction
// code and the optional blob flag on the Query element, and appends the extra bytes unescaped, so
// parameters must arrive as finished XML elements. Replies are either XML, read back with
// ReadDataPacket or searched for a fragment, or a text starting with an ORA code. One gate serves
// all requests of a test, so a transaction opened by one request is still open for the next.
QByteArray reduced(const QString& sql, int code = 0, const QByteArray& extra = {}, bool fetchBlob = false)
{
    return GbkEncode(
               u"<?xml version=\"1.0\"  standalone=\"yes\"?>\r\n<ExecSQLPackage>\r\n<DataParam DataBase=\"\"/>\r\n<Query "_qs +
               (fetchBlob ? u"FetchBlob=\"1\" "_qs : QString()) + u"TransactionCode=\""_qs + QString::number(code) +
               u"\">\r\n"_qs + sql.toHtmlEscaped() + u"\r\n</Query>\r\n"_qs) +
           extra + "</ExecSQLPackage>\r\n";
}

class DataLayerGate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The declared types are what the column test depends on, and the column named free has
        // none at all. Row 2 is null apart from its key and a number in that untyped column.
        t.exec(QStringLiteral("create table tdl (id integer primary key, name varchar2(8), amt number(10,2), n number(5),"
                              " d date, b blob, free);"
                              "insert into tdl values (1, '中文', 2.5, 7, 2460375.5, x'0102', 'x');"
                              "insert into tdl values (2, null, null, null, null, null, 3);"));
    }
    // The gate is built on this database, so the database is declared first and destroyed last.
    gatetest::TestDb t;
    // No query registry is passed, as these requests carry their statement in full.
    gate::QueryGate g{t.db(), nullptr};
};

TEST_F(DataLayerGate, QueryAnswersADataPacketWithColumnTypes)
{
    const QByteArray reply = g.Serve(QStringLiteral("EXECSQL"), reduced(QStringLiteral("select * from tdl order by id")));
    ASSERT_TRUE(reply.startsWith("<?xml")) << reply.constData();
    const cds::TDataPacket p = cds::ReadDataPacket(reply);
    // The client type follows the declaration: number(5) becomes an integer and number(10,2) a
    // float, while a column without a type falls back to string. The primary key is the one
    // required column.
    struct Col {
        const char* name;
        cds::TFieldType type;
        bool required;
    } cols[] = {{"id", cds::ftInteger, true},  {"name", cds::ftString, false}, {"amt", cds::ftFloat, false},
                {"n", cds::ftInteger, false},  {"d", cds::ftDateTime, false},  {"b", cds::ftBlob, false},
                {"free", cds::ftString, false}};
    // Stops here on a mismatch, since the loop indexes the packet's fields by the length of cols.
    ASSERT_EQ(p.Fields.size(), std::size(cols));
    for (size_t i = 0; i < std::size(cols); ++i) {
        EXPECT_EQ(p.Fields[i].Name, QString::fromLatin1(cols[i].name));
        EXPECT_EQ(p.Fields[i].DataType, cols[i].type) << cols[i].name;
        EXPECT_EQ(p.Fields[i].Required, cols[i].required) << cols[i].name;
    }
    EXPECT_EQ(p.Fields[1].Size, 8);
    ASSERT_EQ(p.Rows.size(), 2u);
    EXPECT_EQ(p.Rows[0].Values[1].toString(), QStringLiteral("中文"));
    EXPECT_EQ(p.Rows[0].Values[5].toByteArray(), QByteArray("\x01\x02"));
    EXPECT_EQ(p.Rows[0].Values[4].toDateTime().date(), gate::FromDayNumber(2460375.5).date());
    // The stored value is the number 3, but it arrives as text because the untyped column is
    // announced as a string.
    EXPECT_EQ(p.Rows[1].Values[6].toString(), QStringLiteral("3"));
    EXPECT_TRUE(p.Rows[1].Values[2].isNull());
}

TEST_F(DataLayerGate, TransactionCodesFrameOneTransaction)
{
    auto serve = [&](const QString& sql, int code) { return g.Serve(QStringLiteral("EXECSQL"), reduced(sql, code)); };
    EXPECT_TRUE(serve(QStringLiteral("StartTransaction;"), gate::kStartTransaction).contains("<PARAMSPKG "));
    // A second start is refused while the first transaction is open, and must leave it open: the
    // update and rollback below still belong to it.
    EXPECT_TRUE(serve(QStringLiteral("StartTransaction;"), gate::kStartTransaction).startsWith("ORA-01453"));
    EXPECT_TRUE(
        serve(QStringLiteral("update tdl set amt = 9 where id = 1"), gate::kInTransaction).contains("RowCount=\"1\""));
    serve(QStringLiteral("Rollback;"), gate::kRollbackTransaction);
    // Back at 2.5, so the update that reported one row was really undone.
    EXPECT_EQ(t.rows(QStringLiteral("select amt from tdl where id = 1"))[0][0], QStringLiteral("2.5"));
    serve(QStringLiteral("StartTransaction;"), gate::kStartTransaction);
    serve(QStringLiteral("update tdl set amt = 9 where id = 1"), gate::kInTransaction);
    serve(QStringLiteral("Commit;"), gate::kCommitTransaction);
    EXPECT_EQ(t.rows(QStringLiteral("select amt from tdl where id = 1"))[0][0], QStringLiteral("9"));
}

TEST_F(DataLayerGate, FetchBlobReadsOneValueIntoItsParameter)
{
    // The first parameter, b, receives the value and the second, id, supplies the key. The
    // statement's :b and :id refer to them by name.
    QByteArray params = "<QueryParam Name=\"b\" DataType=\"15\" ParamType=\"2\" Value=\"\"/>\r\n"
                        "<QueryParam Name=\"id\" DataType=\"3\" ParamType=\"1\" Value=\"1\"/>\r\n";
    // The table is written "TDL" although it was created as tdl, which SQLite accepts because it
    // ignores case in names, quoted ones included.
    const QByteArray reply = g.Serve(
        QStringLiteral("EXECSQL"),
        reduced(QStringLiteral("Select \"b\" into :b from \"TDL\" \r\nwhere\r\n \"id\" = :id"), 0, params, true));
    // AQI= is the base64 form of the two stored bytes 01 02.
    EXPECT_TRUE(reply.contains("<PARAM Name=\"b\" Value=\"AQI=\"/>")) << reply.constData();
    // The replace changes params in place and hits the id alone, as b has an empty value. No row
    // has id 5, so the gate answers with an error and not with an empty blob.
    const QByteArray none = g.Serve(QStringLiteral("EXECSQL"),
                                    reduced(QStringLiteral("Select \"b\" into :b from \"TDL\" where \"id\" = :id"), 0,
                                            params.replace("Value=\"1\"", "Value=\"5\""), true));
    EXPECT_TRUE(none.startsWith("ORA-01403")) << none.constData();
}

}  // namespace
