// The data layer end to end in one process: client datasets over the application server,
// providers sending their SQL to a scripted gate, edits written back, transactions.
#include "fakegate.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"
#include "framework/data/layer/ovstuxdbs.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedProgramDir;

// FUND_ID is the only required field, and the statements expected below use it alone to find a
// row.
const QByteArray fundFields = "<FIELD attrname=\"FUND_ID\" fieldtype=\"i4\" required=\"true\"/>"
                              "<FIELD attrname=\"FUND_NAME\" fieldtype=\"string\" WIDTH=\"20\"/>"
                              "<FIELD attrname=\"NAV\" fieldtype=\"r8\"/>";
// The high bytes are the GBK form of the name the first test expects. The second row has no NAV
// attribute, which must read as null.
const QByteArray fundRows =
    "<ROW FUND_ID=\"1\" FUND_NAME=\"\xbb\xf9\xbd\xf0&amp;A\" NAV=\"1.5\"/><ROW FUND_ID=\"2\" FUND_NAME=\"B\"/>";

// Connects a database and a dataset to the scripted gate. A test steers the answers by changing
// selectReply and statementReply; the script reads them at each request, so a change counts from
// the next one on.
class DataLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps a setting of the machine that runs the tests from reaching them.
        qunsetenv("TUXEDO_CONNECTION_TYPE");
        gate.answer = [this](const QByteArray& request) -> QByteArray {
            const QByteArray sql = QueryText(request);
            // The test is exact on purpose: a blob fetch begins with Select "DOC" and must get
            // statementReply, since its value comes back as a parameter and not as a packet.
            if (sql.startsWith("select") || sql.startsWith("Select *"))
                return selectReply;
            return statementReply;
        };
        db.Name = QStringLiteral("KWDB");
        db.SetConnected(true);
        ds.SetCommandText(QStringLiteral("select * from tfund"));
        // Written in another case than the connection's Name, and must still find it.
        ds.SetDatabaseName(QStringLiteral("kwdb"));
    }

    // The SQL of all requests so far, in the order sent, so an index here matches the one in
    // gate.requests.
    QByteArrayList statements() const
    {
        QByteArrayList out;
        for (const QByteArray& r : gate.requests)
            out << QueryText(r);
        return out;
    }

    // Members are destroyed in reverse order, so the dataset and the connection can still call the
    // gate while they close.
    ScopedProgramDir home;
    FakeGate gate;
    QByteArray selectReply = Packet(fundFields, fundRows);
    QByteArray statementReply = ParamsReply(1);
    TKWDataBase db;
    TOvsDataSet ds;
};

TEST_F(DataLayer, OpeningSendsOneRequestAndLoadsThePacket)
{
    ds.Open();
    ASSERT_EQ(gate.requests.size(), 1);
    // Compared byte for byte, including the two blanks before standalone. The code 0 marks a
    // request outside a transaction, as the transaction test shows.
    EXPECT_EQ(gate.requests[0], QByteArray("<?xml version=\"1.0\"  standalone=\"yes\"?>\r\n"
                                           "<ExecSQLPackage>\r\n"
                                           "<DataParam DataBase=\"\" UserName=\"\" Password=\"\"/>\r\n"
                                           "<Query TransactionCode=\"0\">\r\n"
                                           "select * from tfund\r\n"
                                           "</Query>\r\n"
                                           "</ExecSQLPackage>\r\n"));
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.Value(QStringLiteral("FUND_NAME")).toString(), QStringLiteral("基金&A"));
    EXPECT_EQ(ds.Value(QStringLiteral("NAV")).toDouble(), 1.5);
    ds.Next();
    // The missing attribute gives null, not 0.
    EXPECT_TRUE(ds.IsNull(QStringLiteral("NAV")));
    EXPECT_EQ(db.AppServer()->SessionParams, (QStringList{"DataBase=", "UserName=", "Password="}));
}

TEST_F(DataLayer, EditAfterPostIsWrittenBackByKey)
{
    ds.UpdaterMode = apAfterPost;
    ds.Open();
    ds.Edit();
    ds.SetValue(QStringLiteral("NAV"), 1.25);
    ds.Post();
    ASSERT_EQ(gate.requests.size(), 2);
    // Request 0 was the select. The set list holds just the changed field, V0 carries the new
    // value 1.25, and V1 the key of the row, 1. The table name comes from the select text, in
    // upper case.
    EXPECT_EQ(statements()[1], QByteArray("update \"TFUND\" set \"NAV\" = :V0 where \"FUND_ID\" = :V1"));
    EXPECT_TRUE(gate.requests[1].contains("<QueryParam Name=\"V0\" DataType=\"6\" ParamType=\"1\" Value=\"1.25\"/>"));
    EXPECT_TRUE(gate.requests[1].contains("<QueryParam Name=\"V1\" DataType=\"3\" ParamType=\"1\" Value=\"1\"/>"));
    // An applied change leaves the log, or the next apply would send it again.
    EXPECT_EQ(ds.ChangeCount(), 0);

    ds.Edit();
    ds.Post();  // nothing changed, nothing sent
    EXPECT_EQ(gate.requests.size(), 2);
}

TEST_F(DataLayer, FailedAutomaticApplyIsAnErrorAndKeepsTheEdit)
{
    ds.UpdaterMode = apAfterPost;
    ds.Open();
    // Plain text in place of a reply packet makes the statement fail.
    statementReply = "ORA-00001: unique constraint violated";
    ds.Edit();
    ds.SetValue(QStringLiteral("FUND_NAME"), QStringLiteral("X"));
    try {
        ds.Post();
        FAIL() << "a failed apply must not pass silently";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("PSExecuteStatement error"));
    }
    // The change stays in the log after the failure, so the calls below can send it again without
    // a new edit.
    EXPECT_EQ(ds.ChangeCount(), 1);
    statementReply = ParamsReply(0);  // no row hit: changed by someone else
    // Called directly, the apply returns the number of failed records, where Post() raised an
    // error. A reply with RowCount 0 counts as one failure.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(ds.ApplyErrors(), QStringList{"Record not found or changed by another user"});
    statementReply = ParamsReply(1);
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_F(DataLayer, BeforeCloseAppliesDeletesAndInserts)
{
    ds.UpdaterMode = apBeforeClose;
    ds.Open();
    ds.Delete();
    ds.Append();
    ds.SetValue(QStringLiteral("FUND_ID"), 9);
    ds.SetValue(QStringLiteral("FUND_NAME"), QStringLiteral("it's"));
    ds.Post();
    // Still only the select: in this mode Delete() and Post() just fill the change log, and
    // Close() sends it.
    EXPECT_EQ(gate.requests.size(), 1);
    ds.Close();
    // mid(1) skips the select. NAV was not set on the new row, so the insert leaves it out.
    EXPECT_EQ(statements().mid(1), (QByteArrayList{"delete from \"TFUND\" where \"FUND_ID\" = :V0",
                                                   "insert into \"TFUND\" (\"FUND_ID\", \"FUND_NAME\") values (:V0, :V1)"}));
    // The value travels as an attribute, so its apostrophe must be escaped.
    EXPECT_TRUE(gate.requests[2].contains("Value=\"it&apos;s\""));
    EXPECT_FALSE(ds.Active());
}

TEST_F(DataLayer, WithoutKeyFieldsEveryFieldLocatesTheRow)
{
    QByteArray fields;
    QByteArray row = "<ROW";
    // Builds F0 to F10, all of them required, with values 0 to 10.
    for (int i = 0; i < 11; ++i) {
        fields += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\" required=\"true\"/>";
        row += " F" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    }
    selectReply = Packet(fields, row + "/>");
    ds.Open();
    ds.Edit();
    ds.SetValue(QStringLiteral("F0"), 100);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    const QByteArray sql = statements().last();
    // F0 appears twice: V0 is its new value 100, V1 the old one that finds the row. The other ten
    // fields follow as V2 to V11, which is why F10 ends with V11.
    EXPECT_TRUE(sql.startsWith("update \"TFUND\" set \"F0\" = :V0 where \"F0\" = :V1 and \"F1\" = :V2")) << sql.constData();
    EXPECT_TRUE(sql.endsWith("\"F10\" = :V11"));
}

TEST_F(DataLayer, TransactionCarriesItsCodesAndKeepsTheJoin)
{
    QVariant result;
    db.CallRemote(QStringLiteral("StartTransaction"), {}, result);
    EXPECT_TRUE(db.TransactionMode);
    // Taken after the start, so the joins it needed itself do not count.
    const int joins = gate.tpinitCalls, leaves = gate.tptermCalls;
    ds.Open();
    // Inside the transaction the select must go out over the existing join; leaving and joining
    // again would lose the transaction.
    EXPECT_EQ(gate.tpinitCalls, joins);
    EXPECT_EQ(gate.tptermCalls, leaves);
    db.CallRemote(QStringLiteral("Commit"), {}, result);
    EXPECT_FALSE(db.TransactionMode);
    // Reopening sends a second select, now outside the transaction, and joins the gate anew.
    ds.Close();
    ds.Open();
    EXPECT_GT(gate.tpinitCalls, joins);

    QByteArrayList codes;
    for (const QByteArray& r : gate.requests)
        codes << QueryText(r) + "@" + TransactionCodeOf(r);
    // Each entry is the SQL and its code. The start, commit and rollback have codes of their own,
    // statements between them carry 1, and those outside carry 0.
    EXPECT_EQ(codes,
              (QByteArrayList{"StartTransaction;@1234", "select * from tfund@1", "Commit;@5678", "select * from tfund@0"}));

    db.CallRemote(QStringLiteral("StartTransaction"), {}, result);
    db.CallRemote(QStringLiteral("Rollback"), {}, result);
    EXPECT_EQ(QueryText(gate.requests.last()) + "@" + TransactionCodeOf(gate.requests.last()), QByteArray("Rollback;@1357"));
    // The code must fall back to 0, or later statements would still claim to belong to the
    // transaction.
    EXPECT_EQ(db.AppServer()->TransactionCode, 0);
}

// Two live connections show that the mode is kept in each object and not shared between them.
TEST_F(DataLayer, TransactionModeBelongsToItsConnection)
{
    TKWDataBase other;
    other.Name = QStringLiteral("OTHER");
    other.SetConnected(true);
    QVariant result;
    db.CallRemote(QStringLiteral("StartTransaction"), {}, result);
    EXPECT_TRUE(db.TransactionMode);
    EXPECT_FALSE(other.TransactionMode);
    // Ends the transaction before the connections are destroyed.
    db.CallRemote(QStringLiteral("Rollback"), {}, result);
}

// If the mode or the code stayed set after a refused start, the next statements would be sent as
// part of a transaction that never began.
TEST_F(DataLayer, FailedStartLeavesNoTransaction)
{
    statementReply = "ORA-01453: SET TRANSACTION must be first statement";
    QVariant result;
    EXPECT_THROW(db.CallRemote(QStringLiteral("StartTransaction"), {}, result), KwError);
    EXPECT_FALSE(db.TransactionMode);
    EXPECT_EQ(db.AppServer()->TransactionCode, 0);
}

TEST_F(DataLayer, BadRepliesAreErrors)
{
    // The first two replies come back whole as the message: plain text, and a DATAPACKET without a
    // Version. The next two do have a Version and are reported as broken packets. In the last,
    // DATAPACKET is level 1, so 63 ROWDATA elements fit and the next one is refused, long before
    // the end of the text.
    struct Case {
        QByteArray reply;
        const char* message;
    } cases[] = {
        {"ORA-00942: table or view does not exist", "ORA-00942: table or view does not exist"},
        {"<?xml version=\"1.0\"?><DATAPACKET><METADATA/></DATAPACKET>",
         "<?xml version=\"1.0\"?><DATAPACKET><METADATA/></DATAPACKET>"},
        {"<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA></DATAPACKET>",
         "数据包格式错误: Mismatched closing tag - DATAPACKET - should be METADATA"},
        {"<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "数据包格式错误: METADATA/FIELDS"},
        // a million levels (7 MB) used to overflow the stack while the tree was freed
        {"<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\">" + QByteArray("<ROWDATA>").repeated(1000000),
         "数据包格式错误: Elements nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        selectReply = c.reply;
        try {
            ds.Open();
            FAIL() << c.reply.constData();
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        // A failed open must leave the dataset closed; the next case opens it again.
        EXPECT_FALSE(ds.Active());
    }
}

TEST_F(DataLayer, ExecuteReadsOutputParameters)
{
    // The parameters come in another order than they were declared, so they must be matched by
    // name.
    statementReply = ParamsReply(3, "<PARAM Name=\"V1\" Value=\"x&amp;y\"/><PARAM Name=\"V0\" Value=\"changed\"/>");
    TOvsDataSet exec;
    exec.SetCommandText(QStringLiteral("begin p(:V0, :V1); end;"));
    exec.SetDatabaseName(QStringLiteral("KWDB"));
    exec.Params().Add({QStringLiteral("V0"), cds::ftString, cds::ptInput, QStringLiteral("in")});
    exec.Params().Add({QStringLiteral("V1"), cds::ftString, cds::ptOutput, {}});
    exec.Execute();
    // V0 is an input parameter and keeps its value, although the reply holds another one for it.
    EXPECT_EQ(exec.Params()[0].Value.toString(), QStringLiteral("in"));
    EXPECT_EQ(exec.Params()[1].Value.toString(), QStringLiteral("x&y"));
    // The reply fills declared parameters and adds none.
    EXPECT_EQ(exec.Params().Count(), 2);
}

TEST_F(DataLayer, BlobsAreFetchedOnDemandByKey)
{
    // The row has no DOC attribute, so opening the dataset brings no blob.
    selectReply = Packet(fundFields + "<FIELD attrname=\"DOC\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>",
                         "<ROW FUND_ID=\"7\" FUND_NAME=\"A\"/>");
    // The bytes 00 and ff show that binary data survives the way through Base64 and an attribute.
    statementReply = ParamsReply(1, "<PARAM Name=\"DOC\" Value=\"" + Base64Encode(QByteArray("\x00\xff", 2)) + "\"/>");
    ds.Open();
    EXPECT_EQ(gate.requests.size(), 1);
    // Reading the value is what sends the second request.
    EXPECT_EQ(ds.Value(QStringLiteral("DOC")).toByteArray(), QByteArray("\x00\xff", 2));
    ASSERT_EQ(gate.requests.size(), 2);
    EXPECT_TRUE(gate.requests[1].contains("<Query FetchBlob=\"1\" TransactionCode=\"0\">"));
    // The row's key goes in as FUND_ID, and the blob is asked for as an output parameter named
    // after its field.
    EXPECT_EQ(statements()[1], QByteArray("Select \"DOC\" into :DOC from \"TFUND\" \r\nwhere\r\n \"FUND_ID\" = :FUND_ID"));
    EXPECT_TRUE(gate.requests[1].contains("<QueryParam Name=\"DOC\" DataType=\"15\" ParamType=\"2\" Value=\"\"/>"));
    // A second read uses the value already fetched.
    ds.Value(QStringLiteral("DOC"));
    EXPECT_EQ(gate.requests.size(), 2);  // once per row
}

TEST_F(DataLayer, DatasetsFollowTheirConnection)
{
    ds.Open();
    TuxedoAppServer* server = db.AppServer();
    // Kept as a copy, because the name is needed after the dataset has left the connection.
    const QString provider = ds.ProviderName();
    EXPECT_TRUE(provider.startsWith(QLatin1String("PVX")));
    EXPECT_NE(server->FindProvider(provider), nullptr);
    // Detaching must also destroy the provider on the server, or one would stay behind for each
    // dataset that leaves.
    ds.AttachDatabase(nullptr);
    EXPECT_EQ(server->FindProvider(provider), nullptr);
    EXPECT_EQ(db.DataSetCount(), 0);
}

TEST_F(DataLayer, ParamsTravelScrambledInForms)
{
    db.SetParams({QStringLiteral("DataBase=ora"), QStringLiteral("UserName=u"), QStringLiteral("Password=p")});
    // Setting parameters must not drop an open connection.
    EXPECT_TRUE(db.Connected());
    const QString stored = db.DataParam();
    EXPECT_FALSE(stored.contains(QLatin1String("Password")));
    TKWDataBase copy;
    copy.SetDataParam(stored);
    // The scrambled text must unpack to the same list in another object.
    EXPECT_EQ(copy.Params(), db.Params());
    // Text that cannot be unpacked leaves the earlier parameters alone, as the same comparison
    // shows once more.
    copy.SetDataParam(QStringLiteral("damaged!"));
    EXPECT_EQ(copy.Params(), db.Params());
}

TEST(OvsDataSet, ActivationRules)
{
    TOvsTable t;
    // The table name makes the command, with two blanks before it; clearing the name clears the
    // command too.
    t.SetTableName(QStringLiteral("T"));
    EXPECT_EQ(t.CommandText(), QStringLiteral("Select * from  T"));
    t.SetTableName(QString());
    EXPECT_EQ(t.CommandText(), QString());

    // Without a database name, Open() does nothing and raises no error. A loaded packet activates
    // the dataset, and Close() then leaves it active.
    TOvsDataSet noName;
    noName.Open();
    EXPECT_FALSE(noName.Active());
    noName.LoadFromPacket({});
    noName.Close();
    EXPECT_TRUE(noName.Active());

    // A name that no connection carries is an error, unlike a missing one.
    TOvsDataSet unknown;
    unknown.SetDatabaseName(QStringLiteral("NOWHERE"));
    try {
        unknown.Open();
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("指定的数据库无效！"));
    }
}

// No linking fields are set, so all three detail rows belong to the deleted master row.
TEST(OvsDataSet, DeletingAMasterRowEmptiesItsDetails)
{
    TOvsDataSet master, detail;
    cds::TDataPacket p;
    p.Fields.push_back({QStringLiteral("A"), cds::ftInteger});
    // Loaded as unmodified, so changes counted later come from the deletion alone.
    for (int i = 0; i < 3; ++i)
        p.Rows.push_back({{i}, cds::rsUnmodified, false});
    master.LoadFromPacket(p);
    detail.LoadFromPacket(p);
    TOvsTable table;
    table.SetMasterSource(&master);
    EXPECT_EQ(table.MasterDataSet(), &master);
    detail.SetMasterDataSet(&master);
    master.Delete();
    EXPECT_EQ(detail.RecordCount(), 0);
    // The detail rows are logged as deletions and not merely hidden, so an apply would send them.
    EXPECT_EQ(detail.ChangeCount(), 3);
    // The master loses only its current row.
    EXPECT_EQ(master.RecordCount(), 2);
}

// A remote server answering driver calls from a table, for the connection's own rules.
class ScriptedServer : public cds::TCustomRemoteServer, public cds::IAppServer {
public:
    // What CreateSession returns; the connection decides by it whether it is open.
    QVariant sessionAnswer = 1;
    QStringList calls;
    cds::IAppServer* GetServer() override { return this; }
    QVariant AS_DataRequest(const QString& provider, const QVariant& data) override
    {
        const QVariantList l = data.toList();
        // The request is a list with the function name at index 1. The log keeps it as
        // provider:function, which lets a test check the order of calls.
        calls << provider + QLatin1Char(':') + l.value(1).toString();
        if (l.value(1).toString() == QLatin1String("CreateSession"))
            return sessionAnswer;
        // Stray blanks and a trailing separator, which the connection must clean into A=1 and B=2.
        if (l.value(1).toString() == QLatin1String("GetDefaultParam"))
            return QStringLiteral("A=1; B=2 ;");
        return {};
    }
    cds::TApplyResult AS_ApplyUpdates(const QString&, const QByteArray&, int, int*, QVariant&) override { return {}; }
    QByteArray AS_GetRecords(const QString&, int, int*, int, const QString&, cds::TParams&, QVariant&) override
    {
        return {};
    }
    QStringList AS_GetProviderNames() override { return {}; }
    cds::TParams AS_GetParams(const QString&, QVariant&) override { return {}; }
    QByteArray AS_RowRequest(const QString&, const QByteArray&, int, QVariant&) override { return {}; }
    void AS_Execute(const QString&, const QString&, cds::TParams&, QVariant&) override { }
};

class ScriptedConnection : public TCustomOvsDataBase {
public:
    // A virtual call made while the base constructor runs would not reach CreateDriver() below,
    // nor find answer_ set. At this point both are ready.
    explicit ScriptedConnection(QVariant answer) : answer_(std::move(answer)) { Init(); }
    // The cast is valid because CreateDriver() builds no other type.
    ScriptedServer* server() const { return static_cast<ScriptedServer*>(GetDriver()); }

protected:
    std::unique_ptr<cds::TCustomRemoteServer> CreateDriver() override
    {
        auto s = std::make_unique<ScriptedServer>();
        s->sessionAnswer = answer_;
        return s;
    }

private:
    QVariant answer_;
};

TEST(Connection, SessionAnswerDecidesTheConnection)
{
    // An answer of 0 refuses the session. The parameters are asked for first, then the session.
    ScriptedConnection refused(0);
    refused.SetConnected(true);
    EXPECT_FALSE(refused.Connected());
    EXPECT_EQ(refused.server()->calls, (QStringList{"__COMSERVER__:GetDefaultParam", "__COMSERVER__:CreateSession"}));

    // An answer other than 0 opens the connection; here it is 77.
    ScriptedConnection accepted(qlonglong(77));
    accepted.SetConnected(true);
    EXPECT_TRUE(accepted.Connected());
    EXPECT_EQ(accepted.Params(), (QStringList{"A=1", "B=2"}));
    accepted.PingServer();
    EXPECT_EQ(accepted.server()->calls.last(), QStringLiteral("__COMSERVER__:Ping"));
    accepted.SetConnected(false);
    accepted.PingServer();  // nothing is sent while disconnected
    EXPECT_EQ(accepted.server()->calls.last(), QStringLiteral("__COMSERVER__:Ping"));
    // Two calls to connect and one ping. Neither the disconnect nor the ping after it added one.
    EXPECT_EQ(accepted.server()->calls.size(), 3);
}

TEST(Connection, ListedWhileAlive)
{
    // Counted against a starting value, since other connections may be in the list already.
    const size_t before = TCustomOvsDataBase::ConnectionList().size();
    {
        ScriptedConnection c(1);
        EXPECT_EQ(TCustomOvsDataBase::ConnectionList().size(), before + 1);
    }
    // The destructor must remove the entry, or the list would keep a pointer to a dead object.
    EXPECT_EQ(TCustomOvsDataBase::ConnectionList().size(), before);
}

// The smallest driver that can be created: each override gives back a text or number that shows
// which function ran and with what argument.
class Driver : public TOvsDataBaseDriver {
public:
    Driver() : TOvsDataBaseDriver(nullptr, QStringLiteral("Test")) { }
    bool IsReady() override { return true; }
    QString DoCreateProvider(const QVariant&, const QString& text) override { return QStringLiteral("P:") + text; }
    int DoDestroyProvider(const QVariant&, const QString&) override { return 1; }
    QString DoGetDefaultParam(const QString& name) override { return name + QStringLiteral("=1"); }
    QString DoGetTableList() override { return QStringLiteral("T1;T2"); }
    // Has the signature of the table's methods, so its pointer can be cast and registered.
    void extra(const QVariant&, const QVariantList&, QVariant& r) { r = 5; }
};

TEST(DriverTable, FunctionsByNameAndIndex)
{
    Driver d;
    // A function is called by its exact name or by its index written as text. Thirteen are built
    // in, 0 to 12, so "0" is CreateProvider, "3" lists the names, and "13" is one past the end.
    // The lower-case name finds nothing.
    struct Case {
        const char* name;
        QVariantList params;
        QVariant result;
    } cases[] = {
        {"CreateProvider", {QStringLiteral("select 1")}, QStringLiteral("P:select 1")},
        {"0", {QStringLiteral("x")}, QStringLiteral("P:x")},
        {"3",
         {},
         QStringLiteral("CreateProvider;DestoryProvider;GetTableList;GetGetFuncList;Ping;DropSession;"
                        "InitSkeleton;CreateSession;GetDefaultParam;GetSeqNextValue;Commit;StartTransaction;Rollback;")},
        {"GetDefaultParam", {0}, QStringLiteral("Test=1")},
        {"CreateSession", {}, d.Identity()},
        {"GetSeqNextValue", {QStringLiteral("P"), QStringLiteral("F")}, qlonglong(0)},
        {"NoSuchFunction", {}, QStringLiteral("untouched")},
        {"13", {}, QStringLiteral("untouched")},
        {"createprovider", {}, QStringLiteral("untouched")},
    };
    for (const Case& c : cases) {
        // Set beforehand, so a call that finds no function can be told from one that returns an
        // empty result.
        QVariant r = QStringLiteral("untouched");
        d.CallFunction(QString::fromLatin1(c.name), c.params, r);
        EXPECT_EQ(r, c.result) << c.name;
    }
}

TEST(DriverTable, OnlyTheDriverRegistersItsFunctions)
{
    Driver a, b;
    try {
        // The method belongs to b while the table is that of a, and a table accepts functions of
        // its own driver only.
        a.RegisterFunction(QStringLiteral("Extra"), &b, static_cast<TOvsDataBaseDriver::Method>(&Driver::extra));
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("必须在自己实例中注册"));
    }
    // The cast from a derived method to the base type holds only because the object it will run on
    // really is a Driver.
    a.RegisterFunction(QStringLiteral("Extra"), &a, static_cast<TOvsDataBaseDriver::Method>(&Driver::extra));
    QVariant r;
    // The new function goes behind the built-in ones, so it gets index 13.
    a.CallFunction(QStringLiteral("13"), {}, r);
    EXPECT_EQ(r, QVariant(5));
}

TEST(DriverTable, SessionNotPingedBetweenTwoDropsIsReleased)
{
    // Declared before the driver, which keeps a pointer to it and so must be destroyed first.
    struct Owner : IDriverOwner {
        int released = 0;
        QVariant session;
        void ReleaseSession() override { ++released; }
        void SetSession(const QVariant& s) override { session = s; }
    } owner;
    class WithOwner : public TOvsDataBaseDriver {
    public:
        explicit WithOwner(IDriverOwner* o) : TOvsDataBaseDriver(o, QStringLiteral("W")) { }
        bool IsReady() override { return true; }
        QString DoCreateProvider(const QVariant&, const QString&) override { return {}; }
        int DoDestroyProvider(const QVariant&, const QString&) override { return 0; }
        QString DoGetDefaultParam(const QString&) override { return {}; }
        QString DoGetTableList() override { return {}; }
    } d(&owner);
    QVariant r;
    // The list's first value becomes the owner's session.
    d.CallFunction(QStringLiteral("InitSkeleton"), {42}, r);
    EXPECT_EQ(owner.session, QVariant(42));
    // The first drop releases nothing, and the ping after it makes the second drop harmless as
    // well. Only the third, with no ping since the second, releases the session, and does so once.
    d.CallFunction(QStringLiteral("DropSession"), {}, r);
    d.CallFunction(QStringLiteral("Ping"), {}, r);
    d.CallFunction(QStringLiteral("DropSession"), {}, r);
    EXPECT_EQ(owner.released, 0);
    d.CallFunction(QStringLiteral("DropSession"), {}, r);
    EXPECT_EQ(owner.released, 1);
}

TEST(AppServer, DataRequestsAndProviders)
{
    ScopedProgramDir home;
    // Declared before the connection, so the gate is still there when the connection is destroyed.
    FakeGate gate;
    TKWDataBase db;
    TuxedoAppServer* server = db.AppServer();
    // Lacks the list of parameters as third element and is ignored; the next request has the three
    // elements but another first number. Neither may create the driver.
    EXPECT_EQ(server->AS_DataRequest(QString(), QVariantList{13579, QStringLiteral("Ping")}), QVariant());
    EXPECT_EQ(server->AS_DataRequest(QString(), QVariantList{1, QStringLiteral("Ping"), QVariantList{}}), QVariant());
    EXPECT_EQ(server->Driver(), nullptr);
    // The request that creates the driver runs its function.
    EXPECT_EQ(server->AS_DataRequest(QString(), QVariantList{13579, QStringLiteral("GetDefaultParam"), QVariantList{0}}),
              QVariant(QStringLiteral("DataBase=;UserName=;Password=")));
    ASSERT_NE(server->Driver(), nullptr);

    const QVariant name = server->AS_DataRequest(
        QString(), QVariantList{13579, QStringLiteral("CreateProvider"), QVariantList{QStringLiteral("select 1")}});
    EXPECT_NE(server->FindProvider(name.toString()), nullptr);
    auto destroy = [&](const QString& n) {
        return server->AS_DataRequest(QString(), QVariantList{13579, QStringLiteral("DestoryProvider"), QVariantList{n}});
    };
    // The answer is the number destroyed: 0 for an unknown name, 1 for the one just made.
    EXPECT_EQ(destroy(QStringLiteral("PVX0")), QVariant(0));
    EXPECT_EQ(destroy(name.toString()), QVariant(1));
    EXPECT_EQ(server->FindProvider(name.toString()), nullptr);
    // The provider's dataset must go with it.
    EXPECT_TRUE(server->DataSets().empty());

    cds::TParams none;
    QVariant owner;
    int recs = 0;
    try {
        // An unknown provider raises an error instead of returning an empty packet, which could
        // pass for a result without rows.
        server->AS_GetRecords(QStringLiteral("PVXNONE"), -1, &recs, 0, QString(), none, owner);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("未找到对应的数据访问对象！"));
    }
    // The driver made by the earlier request must not outlast a disconnect.
    db.SetConnected(true);
    db.SetConnected(false);
    EXPECT_EQ(server->Driver(), nullptr);
}

}  // namespace
