// Field objects of the query dataset: persistent fields kept across opens, calculated,
// lookup and internal-calculation fields, and the open's refusals.

#include "framework/data/query/kwdataset.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "testing/fakequerygate.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>
#include <utility>

using testing_support::FakeQueryGate;

using testing_support::ErrorOf;

namespace {

// Positions held: code, name, qty.
QByteArray PositionPacket()
{
    // The quantities arrive as 300, 100, 200, which is neither ascending nor descending, so a test
    // that sorts by l_qty can see the rows move.
    RowPacketWriter w;
    w.AddField(u"vc_code", kwfield::ftString, 10, 0, true);
    w.AddField(u"vc_name", kwfield::ftString, 20);
    w.AddField(u"l_qty", kwfield::ftInteger);
    w.AddRow({QString("600000"), QString("浦发"), QString("300")});
    w.AddRow({QString("000001"), QString("平安"), QString("100")});
    w.AddRow({QString("600519"), QString("茅台"), QString("200")});
    return w.Finish();
}

// Market of each code (000001 has none).
QByteArray MarketPacket()
{
    // The code 300750 matches no position, so a lookup from the positions has one row it must pass
    // over and one code, 000001, for which it finds nothing.
    RowPacketWriter w;
    w.AddField(u"code", kwfield::ftString, 10);
    w.AddField(u"market", kwfield::ftString, 4);
    w.AddRow({QString("600000"), QString("SH")});
    w.AddRow({QString("600519"), QString("SH")});
    w.AddRow({QString("300750"), QString("SZ")});
    return w.Finish();
}

// Answers by the text of the request document, so a test chooses its rows through the SQL it sets.
// A test that declares it before its datasets has it destroyed after them.
struct Gate {
    FakeQueryGate gate;
    Gate()
    {
        // The ExecType test stands first: a document with that element gets the parameter reply
        // even when it also names one of the two tables, so a posted statement is never answered
        // with rows.
        gate.setHandler([](const FakeQueryGate::Call& c) {
            if (c.document.contains(QLatin1String("<ExecType>2</ExecType>")))
                return FakeQueryGate::ParamsReply(1);
            if (c.document.contains(QLatin1String("tmarket")))
                return MarketPacket();
            if (c.document.contains(QLatin1String("tposition")))
                return PositionPacket();
            return FakeQueryGate::ParamsReply(1);
        });
    }
};

// Leaves the dataset closed, because AddField is refused once it is open and most callers add
// their own fields next. The object name matters too: it is the "qryPos: " prefix in the expected
// error texts.
void UsePositions(TKwDataSet& q)
{
    q.setObjectName(QStringLiteral("qryPos"));
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_code, vc_name, l_qty from tposition"));
}

// Reads by row index through ValueAt, so the cursor need not move. RecordCount covers the visible
// rows, which means a filter shortens the list, and a null value comes out as an empty string.
QStringList Column(TKwDataSet& q, int field)
{
    QStringList out;
    for (int r = 0; r < q.RecordCount(); ++r)
        out << q.ValueAt(r, field).toString();
    return out;
}

}  // namespace

// Persistent fields decide which columns show and in what order; the reply only has to supply
// them. With the existence check on, a name the reply lacks stops the open, and with it off the
// field stays and reads null in each row.
TEST(KwDataSetFields, PersistentFieldsAreCheckedAgainstTheReply)
{
    Gate g;
    struct Case {
        const char* what;
        QStringList names;
        bool checkFieldExist;
        QString error;  // empty: opens
        QStringList qty;
    };
    const Case cases[] = {
        {"a subset in the fields' own order", {"l_qty", "vc_code"}, true, {}, {"300", "100", "200"}},
        {"a field the reply lacks",
         {"vc_code", "l_extra"},
         true,
         QStringLiteral("[QueryName=]InternalOpen[5] Error:qryPos: Field 'l_extra' not found"),
         {}},
        {"a field the reply lacks, unchecked", {"vc_code", "l_extra"}, false, {}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKwDataSet q;
        UsePositions(q);
        q.SetCheckFieldExist(c.checkFieldExist);
        // Each field is added as an integer, even vc_code, which the reply declares as a string;
        // the open accepts that difference, and only l_qty or l_extra has its values read here.
        for (const QString& n : c.names)
            q.AddField(n, kwfield::ftInteger);
        EXPECT_EQ(q.FieldCount(), c.names.size()) << "a closed dataset lists its persistent fields";
        // ErrorOf gives back the text "<no error>" when nothing is thrown, so success is compared
        // as a string as well.
        const QString err = ErrorOf([&] { q.Open(); });
        if (!c.error.isEmpty()) {
            EXPECT_EQ(err, c.error);
            EXPECT_FALSE(q.Active());
            EXPECT_EQ(q.FieldCount(), c.names.size()) << "a failed open keeps the persistent fields";
            continue;
        }
        ASSERT_EQ(err, QStringLiteral("<no error>"));
        ASSERT_EQ(q.FieldCount(), c.names.size());
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(q.Fields(i).FieldName(), c.names[i]);
        // Picks l_qty where the case lists it and l_extra otherwise. In the unchecked case that is
        // l_extra, and the three empty strings also prove that all three rows were loaded.
        EXPECT_EQ(Column(q, static_cast<int>(c.names.indexOf(QStringLiteral("l_qty")) >= 0
                                                 ? c.names.indexOf(QStringLiteral("l_qty"))
                                                 : c.names.indexOf(QStringLiteral("l_extra")))),
                  c.qty);
    }
}

// The references taken from AddField stay valid over Close and a second Open, so code may keep
// them for as long as the dataset lives.
TEST(KwDataSetFields, PersistentFieldsOutliveCloseAndOpen)
{
    Gate g;
    TKwDataSet q;
    UsePositions(q);
    // The size counts GBK bytes, not characters: the name has two characters in four bytes, and a
    // size of 2 leaves the first one.
    TKwField& name = q.AddField(QStringLiteral("vc_name"), kwfield::ftString, 2);
    TKwField& qty = q.AddField(QStringLiteral("l_qty"), kwfield::ftInteger);
    q.Open();
    EXPECT_EQ(name.AsString(), QStringLiteral("浦")) << "the field's own size cuts the text";
    EXPECT_EQ(qty.Value(), QVariant(300));
    EXPECT_EQ(ErrorOf([&] { q.AddField(QStringLiteral("x"), kwfield::ftString); }),
              QStringLiteral("qryPos: Cannot perform this operation on an open dataset"));
    q.Close();
    // A closed dataset has no current row, so the kept field object reads null instead of raising
    // an error.
    EXPECT_TRUE(qty.Value().isNull());
    // Set while closed, the index takes effect at the next open: the first record is then the one
    // with quantity 100 instead of 300.
    q.SetIndexFieldNames(QStringLiteral("l_qty"));
    q.Open();
    EXPECT_EQ(&q.FieldByName(QStringLiteral("l_qty")), &qty) << "the same object after reopening";
    EXPECT_EQ(qty.Value(), QVariant(100));
    EXPECT_EQ(q.FindField(QStringLiteral("vc_code")), nullptr) << "only the persistent fields are shown";

    // This dataset has no object name, so its messages begin with a bare colon. Names are compared
    // without regard to case, and a name of blanks counts as none.
    TKwDataSet d;
    d.AddField(QStringLiteral("a"), kwfield::ftString);
    EXPECT_EQ(ErrorOf([&] { d.AddField(QStringLiteral("A"), kwfield::ftInteger); }),
              QStringLiteral(": Duplicate field name 'A'"));
    EXPECT_EQ(ErrorOf([&] { d.AddField(QStringLiteral(" "), kwfield::ftInteger); }), QStringLiteral(": Field name missing"));
}

// A calculated value lives outside the rows. It is computed when read, follows the edit buffer,
// cannot be assigned from outside OnCalcFields and never reaches the posted statement.
TEST(KwDataSetFields, CalculatedFieldsFollowTheRecordAndItsEdits)
{
    Gate g;
    TKwDataSet q;
    UsePositions(q);
    // In this mode Post sends its statement at once, which is what lets the test inspect the
    // gate's queries right after it.
    q.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    q.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10, true);
    q.AddField(QStringLiteral("l_qty"), kwfield::ftInteger);
    TKwField& lots = q.AddField(QStringLiteral("lots"), kwfield::ftInteger, 0, false, TKwFieldDef::fkCalculated);
    int calls = 0;
    q.OnCalcFields = [&](TKwDataSet& ds) {
        ++calls;
        EXPECT_TRUE(ds.FieldByName(QStringLiteral("lots")).IsNull()) << "every calculation starts from null";
        ds.FieldByName(QStringLiteral("lots")).SetValue(ds.FieldByName(QStringLiteral("l_qty")).AsInteger() / 100);
    };
    q.Open();
    EXPECT_EQ(Column(q, 2), (QStringList{"3", "1", "2"}));
    // Column ended on row 2, so the first read of row 1 below has to calculate again, and the two
    // reads after it reuse that result: three reads, one more call.
    const int afterGrid = calls;
    for (int i = 0; i < 3; ++i)
        q.ValueAt(1, 2);
    EXPECT_EQ(calls, afterGrid + 1) << "the cells of one row share one calculation";
    EXPECT_EQ(lots.Value(), QVariant(3));
    QByteArrayView bytes;
    EXPECT_FALSE(q.StoredBytesAt(1, 2, bytes)) << "a calculated value is no row's bytes";

    q.Edit();
    // The integer division gives 700 / 100 = 7 before anything is posted, so the handler must see
    // the edited quantity and not the stored 300.
    q.FieldByName(QStringLiteral("l_qty")).SetValue(700);
    EXPECT_EQ(lots.Value(), QVariant(7)) << "the edit buffer is calculated";
    EXPECT_EQ(ErrorOf([&] { lots.SetValue(1); }), QStringLiteral("qryPos: Field 'lots' cannot be modified"));
    // Drops the requests made by the open, so that the single query counted below is the one from
    // Post.
    g.gate.clear();
    q.Post();
    ASSERT_EQ(g.gate.queries().size(), 1);
    EXPECT_FALSE(g.gate.queries()[0].contains(QLatin1String("lots"))) << g.gate.queries()[0].toStdString();
    EXPECT_EQ(lots.Value(), QVariant(7));
    q.Cancel();

    // A calculation may not change the data of the row it shows.
    q.OnCalcFields = [](TKwDataSet& ds) { ds.FieldByName(QStringLiteral("l_qty")).SetValue(1); };
    // Moving to another row makes the next read run the new handler. Its error passes out through
    // the read of lots, though the field it names is l_qty.
    q.Next();
    EXPECT_EQ(ErrorOf([&] { lots.Value(); }), QStringLiteral("qryPos: Field 'l_qty' cannot be modified"));
}

// StoredBytesAt gives the raw GBK bytes of a cell and reports by its result whether there are any.
// Callers must be ready for false: a closed dataset, a row or field out of range, and the row
// under edit all give it.
TEST(KwDataSetFields, StoredBytesAreWhatTheRowHolds)
{
    Gate g;
    TKwDataSet q;
    UsePositions(q);
    q.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    QByteArrayView bytes;
    EXPECT_FALSE(q.StoredBytesAt(0, 0, bytes)) << "closed";
    q.Open();
    struct Case {
        int row, field;
        bool stored;
        QByteArray bytes;
    };
    // Rows and fields both count from zero, so with three of each, index 3 is the first one past
    // the end. Such indexes yield false, not an error.
    const Case cases[] = {
        {0, 0, true, "600000"}, {2, 1, true, GbkEncode(QStringLiteral("茅台"))},
        {1, 2, true, "100"},    {3, 0, false, {}},
        {-1, 0, false, {}},     {0, 3, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q.StoredBytesAt(c.row, c.field, bytes), c.stored) << c.row << "/" << c.field;
        if (c.stored) {
            EXPECT_EQ(bytes, c.bytes) << c.row << "/" << c.field;
        }
    }
    // The row being edited holds its old bytes until the post; another row is read as ever.
    q.SetRecNo(2);
    // Record numbers count from one, so record 2 is row index 1 in the calls below.
    q.Edit();
    q.FieldByName(QStringLiteral("l_qty")).SetValue(700);
    EXPECT_FALSE(q.StoredBytesAt(1, 2, bytes));
    EXPECT_TRUE(q.StoredBytesAt(0, 2, bytes));
    q.Post();
    // Once posted, the row has its new bytes and is readable again, so the refusal lasts only as
    // long as the edit.
    ASSERT_TRUE(q.StoredBytesAt(1, 2, bytes));
    EXPECT_EQ(bytes, "700");
}

// The braces name the other dataset, the key field here, the key field there and the field to take
// the value from. Values are looked up when read, so opening, editing or destroying the other
// dataset shows at once.
TEST(KwDataSetFields, LookupFieldsTakeTheirValueFromAnotherDataSet)
{
    Gate g;
    // Held by pointer so that the test can destroy it while the lookup field still refers to it.
    auto markets = std::make_unique<TKwDataSet>();
    markets->SetSyncReq(true);
    markets->SetSQLText(QStringLiteral("select code, market from tmarket"));

    TKwDataSet q;
    UsePositions(q);
    // An empty key name on the lookup side is refused as soon as the field is added, before any
    // open.
    EXPECT_EQ(ErrorOf([&] {
                  q.AddLookupField(QStringLiteral("m"), kwfield::ftString, 4,
                                   {markets.get(), QStringLiteral("vc_code"), QString(), QStringLiteral("market")});
              }),
              QStringLiteral("qryPos: Lookup information for field 'm' is incomplete"));
    q.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10);
    TKwField& market = q.AddLookupField(
        QStringLiteral("market"), kwfield::ftString, 4,
        {markets.get(), QStringLiteral("vc_code"), QStringLiteral("code"), QStringLiteral("market")});
    q.Open();
    EXPECT_EQ(Column(q, 1), (QStringList{"", "", ""})) << "a closed lookup dataset gives nothing";
    markets->Open();
    EXPECT_EQ(Column(q, 1), (QStringList{"SH", "", "SH"})) << "opening the lookup dataset shows in the values";
    // Only the record for 600519 is edited. 600000 keeps SH although both codes had the same
    // market before, which shows that the match goes by code.
    markets->Locate(QStringLiteral("code"), QStringLiteral("600519"));
    markets->Edit();
    markets->FieldByName(QStringLiteral("market")).SetValue(QStringLiteral("BJ"));
    markets->Post();
    EXPECT_EQ(Column(q, 1), (QStringList{"SH", "", "BJ"}));
    EXPECT_EQ(market.Value(), QVariant(QStringLiteral("SH")));
    // The dataset does not own its lookup partner and has to notice its end; a kept raw pointer
    // would be read here after the object is gone.
    markets.reset();
    EXPECT_EQ(Column(q, 1), (QStringList{"", "", ""})) << "a destroyed lookup dataset gives nothing";

    // The key fields must be fields of this dataset.
    TKwDataSet other;
    TKwDataSet bad;
    UsePositions(bad);
    // Although the reply has vc_code, it is not among the persistent fields of this dataset, so
    // the key cannot be resolved. That is found at Open, since AddLookupField accepts keys whose
    // fields may still be added.
    bad.AddField(QStringLiteral("vc_name"), kwfield::ftString, 20);
    bad.AddLookupField(QStringLiteral("market"), kwfield::ftString, 4,
                       {&other, QStringLiteral("vc_code"), QStringLiteral("code"), QStringLiteral("market")});
    EXPECT_EQ(
        ErrorOf([&] { bad.Open(); }),
        QStringLiteral("[QueryName=]InternalOpen[5] Error:qryPos: Lookup information for field 'market' is incomplete"));
}

// Unlike a calculated field, an internal-calculation field has room in each row. The handler fills
// it in a pass over the rows, and from then on it sorts and filters like data.
TEST(KwDataSetFields, InternalCalculationsAreStoredInTheRows)
{
    Gate g;
    struct Case {
        const char* what;
        bool preCalcAll;
        QStringList values;
    };
    // With the pre-calculation switched off, reading does not run the handler instead: the values
    // stay null although OnCalcFields is set.
    for (const Case& c :
         {Case{"computed on open", true, {"浦发300", "平安100", "茅台200"}}, Case{"left empty", false, {"", "", ""}}}) {
        SCOPED_TRACE(c.what);
        TKwDataSet q;
        UsePositions(q);
        q.SetInnerPreCalcAll(c.preCalcAll);
        q.AddField(QStringLiteral("vc_name"), kwfield::ftString, 20);
        q.AddField(QStringLiteral("l_qty"), kwfield::ftInteger);
        TKwField& label = q.AddField(QStringLiteral("label"), kwfield::ftString, 30, false, TKwFieldDef::fkInternalCalc);
        q.OnCalcFields = [](TKwDataSet& ds) {
            TKwField& l = ds.FieldByName(QStringLiteral("label"));
            l.SetValue(ds.FieldByName(QStringLiteral("vc_name")).AsString() +
                       ds.FieldByName(QStringLiteral("l_qty")).AsString());
            EXPECT_EQ(l.AsString(), ds.FieldByName(QStringLiteral("vc_name")).AsString() +
                                        ds.FieldByName(QStringLiteral("l_qty")).AsString())
                << "the value written reads back in the same calculation";
        };
        q.Open();
        EXPECT_EQ(Column(q, 2), c.values);
        if (!c.preCalcAll)
            continue;
        // Stored values: the store sorts and filters by them, and the rows stay unchanged.
        q.SetIndexFieldNames(QStringLiteral("label"));
        // The order follows the GBK bytes of the first character: 茅 is C3A9, 平 is C6BD and 浦 is
        // C6D6.
        EXPECT_EQ(Column(q, 2), (QStringList{"茅台200", "平安100", "浦发300"}));
        EXPECT_EQ(label.AsString(), QStringLiteral("浦发300")) << "the cursor stays on its row";
        q.SetFilter(QStringLiteral("[label] = '茅台200'"));
        q.SetFiltered(true);
        EXPECT_EQ(q.RecordCount(), 1);
        // Filling the field must not mark the row as modified, or rows nobody touched would look
        // changed.
        EXPECT_EQ(q.Store().GetRowData(0)->State, rsUnchanged);
        // The filter goes before the refresh, because no label would match it once all of them are
        // "x", and Column could not show the three rows.
        q.SetFiltered(false);

        q.OnCalcFields = [](TKwDataSet& ds) { ds.FieldByName(QStringLiteral("label")).SetValue(QStringLiteral("x")); };
        // Runs the new handler over rows that already hold values from the old one.
        q.RefreshInternalCalcFields();
        EXPECT_EQ(Column(q, 2), (QStringList{"x", "x", "x"}));
    }

    // The pre-calculation switch is left at its default here, and the handler still runs within
    // Open. An error thrown by it therefore fails the open, with the step number in front, and
    // leaves the dataset closed.
    TKwDataSet failing;
    UsePositions(failing);
    failing.AddField(QStringLiteral("vc_name"), kwfield::ftString, 20);
    failing.AddField(QStringLiteral("label"), kwfield::ftString, 30, false, TKwFieldDef::fkInternalCalc);
    failing.OnCalcFields = [](TKwDataSet&) { throw KwError(QStringLiteral("算不出")); };
    EXPECT_EQ(ErrorOf([&] { failing.Open(); }), QStringLiteral("[QueryName=]InternalOpen[9] Error:算不出"));
    EXPECT_FALSE(failing.Active());
}

// Such a field can be edited and posted like data, yet the write-back leaves it out. A post that
// changes nothing else sends no request at all.
TEST(KwDataSetFields, InternalCalculationEditsStayOutOfTheStatement)
{
    Gate g;
    TKwDataSet q;
    UsePositions(q);
    q.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    q.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10, true);
    // No handler is assigned, so the edited text is not computed over. The true argument makes the
    // field required, which the second half relies on.
    q.AddField(QStringLiteral("note"), kwfield::ftString, 30, true, TKwFieldDef::fkInternalCalc);
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("note")).SetValue(QStringLiteral("看"));
    g.gate.clear();
    q.Post();
    EXPECT_TRUE(g.gate.calls().isEmpty()) << "only data fields are written back";
    EXPECT_EQ(q.FieldByName(QStringLiteral("note")).AsString(), QStringLiteral("看"));

    // A required internal-calculation field is checked like a data field.
    q.Insert();
    // Only the code is filled in, leaving note as the one empty required field, the one the
    // message must name.
    q.FieldByName(QStringLiteral("vc_code")).SetValue(QStringLiteral("1"));
    EXPECT_EQ(ErrorOf([&] { q.Post(); }), QStringLiteral("字段note不能为空！"));
    q.Cancel();
}

// No gate is set up: the dataset gets its structure from the field objects and its rows from
// Append, and can be saved and restored without a query.
TEST(KwDataSetFields, CreateDataSetTakesEveryKindOfField)
{
    TKwDataSet t;
    t.AddField(QStringLiteral("qty"), kwfield::ftInteger);
    t.AddField(QStringLiteral("half"), kwfield::ftInteger, 0, false, TKwFieldDef::fkCalculated);
    t.OnCalcFields = [](TKwDataSet& ds) {
        ds.FieldByName(QStringLiteral("half")).SetValue(ds.FieldByName(QStringLiteral("qty")).AsInteger() / 2);
    };
    t.CreateDataSet();
    ASSERT_EQ(t.FieldCount(), 2);
    for (int v : {10, 30}) {
        t.Append();
        t.FieldByName(QStringLiteral("qty")).SetValue(v);
        t.Post();
    }
    EXPECT_EQ(Column(t, 1), (QStringList{"5", "15"}));
    // The saved value does not depend on the dataset staying open. SetData opens it again from
    // that value, with no second CreateDataSet, and the halves of 10 and 30 are there again.
    const QVariant data = t.GetData();
    t.Close();
    t.SetData(data);
    EXPECT_EQ(Column(t, 1), (QStringList{"5", "15"}));
}

TEST(KwDataSetFields, OpenRefusals)
{
    // A reply field without a name cannot become a field.
    FakeQueryGate gate;
    RowPacketWriter w;
    w.AddField(u"a", kwfield::ftString, 4);
    // Written raw, the middle field has an empty name. The message lists the names with a
    // semicolon after each, so the nameless one shows as the gap in "a;;b;".
    w.AddFieldRaw("", "string", 4, 0, false);
    w.AddField(u"b", kwfield::ftString, 4);
    w.AddRow({QString("1"), QString("2"), QString("3")});
    const QByteArray nameless = w.Finish();
    gate.setHandler([&](const FakeQueryGate::Call&) { return nameless; });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select * from t"));
    EXPECT_EQ(ErrorOf([&] { q.Open(); }),
              QStringLiteral("[QueryName=]InternalOpen[2] Error:InternalInitFieldDefs Error[1][2]\r\na;;b;"));
    EXPECT_FALSE(q.Active());

    // SetData takes row packets only; a refused value keeps the rows saved before.
    TKwDataSet s;
    s.AddField(QStringLiteral("qty"), kwfield::ftInteger);
    s.CreateDataSet();
    s.Append();
    s.FieldByName(QStringLiteral("qty")).SetValue(5);
    s.Post();
    // Taken before the refusals to serve twice: as the value that GetData must still return after
    // each of them, and as the value that opens the dataset again at the end.
    const QVariant kept = s.GetData();
    // Text, XML, an empty byte array and a number cover values of the right type with the wrong
    // content as well as a wrong type. Each closes the dataset but leaves the saved rows alone.
    for (const QVariant& bad : {QVariant(QByteArray("plain text")), QVariant(QByteArray("<?xml version=\"1.0\"?><x/>")),
                                QVariant(QByteArray()), QVariant(42)}) {
        SCOPED_TRACE(bad.toString().toStdString());
        EXPECT_EQ(ErrorOf([&] { s.SetData(bad); }),
                  QStringLiteral("[QueryName=]InternalOpen[1] Error:数据不是行数据包，无法打开！"));
        EXPECT_FALSE(s.Active());
        EXPECT_EQ(s.GetData(), kept);
    }
    s.SetData(kept);
    EXPECT_EQ(s.FieldByName(QStringLiteral("qty")).Value(), QVariant(5));
}

// Opening twice against one gate asks for authentication once. The second round has a new gate and
// must ask again, so the answer may not be remembered beyond the gate it came from.
TEST(KwDataSetFields, GateAuthenticationIsAskedOncePerBinding)
{
    for (int round = 0; round < 2; ++round) {
        Gate g;
        TKwDataSet q;
        UsePositions(q);
        q.Open();
        q.Close();
        q.Open();
        EXPECT_EQ(g.gate.authChecks(), 1);
    }
}

// The dataset only refers to the component. When its owner destroys it, the link must read null
// and not dangle.
TEST(KwDataSetFields, LinkedComponentIsForgottenWhenItGoes)
{
    TKwDataSet q;
    auto grid = std::make_unique<QObject>();
    q.SetLinkedComponent(grid.get());
    EXPECT_EQ(q.LinkedComponent(), grid.get());
    grid.reset();
    EXPECT_EQ(q.LinkedComponent(), nullptr);
}

// An integer column may come with a zero fraction; any other fraction would be lost, so it
// is the conversion error rather than a silently cut number.
TEST(KwDataSetFields, IntegerValuesTakeOnlyAZeroFraction)
{
    struct Case {
        const char* text;
        QVariant value;  // invalid: the conversion error
    };
    // Blanks around the number are dropped and a bare trailing point is accepted, but a digit must
    // stand before the point and an exponent is not read, so ".0" and "1e3" are errors.
    const Case cases[] = {
        {"12", 12},    {"12.0", 12}, {"-5.000", -5}, {"0.00", 0}, {" 7.0 ", 7}, {"12.7", {}},
        {"12.01", {}}, {"-0.5", {}}, {"1e3", {}},    {".0", {}},  {"12.", 12},  {"abc", {}},
    };
    for (const Case& c : cases) {
        FakeQueryGate gate;
        gate.setHandler([&](const FakeQueryGate::Call&) {
            RowPacketWriter w;
            w.AddField(u"l_qty", kwfield::ftInteger);
            w.AddRow({QString::fromLatin1(c.text)});
            return w.Finish();
        });
        TKwDataSet q;
        q.setObjectName(QStringLiteral("qryQty"));
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select l_qty from tposition"));
        // The open succeeds even with a bad number, because the text is converted only when the
        // field's value is read.
        q.Open();
        if (c.value.isValid()) {
            EXPECT_EQ(q.Fields(0).Value(), c.value) << c.text;
        } else {
            EXPECT_TRUE(
                ErrorOf([&] { q.Fields(0).Value(); }).startsWith(QStringLiteral("VarToBuffer Error FieldName:l_qty")))
                << c.text;
        }
    }
}

// Filters and searches know the dataset's own fields: a calculated field filters and locates
// like a field of the reply.
TEST(KwDataSetFields, FiltersAndLocateNameCalculatedFields)
{
    Gate g;
    TKwDataSet q;
    UsePositions(q);
    q.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10, true);
    q.AddField(QStringLiteral("l_qty"), kwfield::ftInteger);
    q.AddField(QStringLiteral("twice"), kwfield::ftInteger, 0, false, TKwFieldDef::fkCalculated);
    q.AddField(QStringLiteral("label"), kwfield::ftString, 20, false, TKwFieldDef::fkCalculated);
    q.OnCalcFields = [](TKwDataSet& ds) {
        ds.FieldByName(QStringLiteral("twice")).SetValue(ds.FieldByName(QStringLiteral("l_qty")).AsInteger() * 2);
        ds.FieldByName(QStringLiteral("label"))
            .SetValue(QStringLiteral("持仓") + ds.FieldByName(QStringLiteral("vc_code")).AsString());
    };
    q.Open();
    // The rows have twice = 600, 200 and 400. In the last case 600000 passes the first half with
    // 1200 but fails l_qty < 300, and 600519 just passes with 800. The star in the label case
    // matches any ending.
    const std::pair<const char*, QStringList> cases[] = {
        {"twice > 300", {"600000", "600519"}},
        {"twice = 200 or vc_code = '600000'", {"600000", "000001"}},
        {"label = '持仓600*'", {"600000", "600519"}},
        {"twice * 2 >= 800 and l_qty < 300", {"600519"}},
    };
    // Filtering stays on while the text changes, so each SetFilter has to rebuild the visible rows
    // by itself.
    q.SetFiltered(true);
    for (const auto& [text, codes] : cases) {
        q.SetFilter(QString::fromUtf8(text));
        EXPECT_EQ(Column(q, 0), codes) << text;
    }
    q.SetFiltered(false);
    // With the filter off all rows can be searched: 400 belongs to quantity 200, and no row has an
    // odd double such as 401.
    ASSERT_TRUE(q.Locate(QStringLiteral("twice"), 400, 0));
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_code")).AsString(), QStringLiteral("600519"));
    EXPECT_FALSE(q.Locate(QStringLiteral("twice"), 401, 0));
    EXPECT_TRUE(
        ErrorOf([&] { q.SetFiltered(true), q.SetFilter(QStringLiteral("nosuch = 1")); }).contains(QStringLiteral("nosuch")));
}
