/*
 * Exercises the tree dataset end to end: a small position source is loaded, grouped into fund and
 * class nodes, opened, and then driven through the dataset calls a window would use. Most cases
 * share one fixture whose four rows give a nine-row tree, so the record numbers and sums expected
 * below come from that one layout. Edits go in through the current record or a node's row data,
 * and group rows and the grand total are read back to see that they followed. Record numbers count
 * from 1, while the calls that take a row index count from 0. The last two cases stand outside the
 * fixture and cover closed datasets and the reading of figures from texts.
 */
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/treerowfields.h"

#include "framework/data/common/kwerror.h"
#include "testing/treefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using testing_support::PositionRow;

namespace {

// GoogleTest makes a new fixture object for each test, so edits, handlers and fields set in one
// test do not reach the next.
class TreeDataSet : public ::testing::Test {
protected:
    // Uses the standard field setup. Tests that need their own field list or build handler skip
    // this and call SetQueryData and SetBeginBuildTree themselves before tree.Open().
    void Open(const std::vector<PositionRow>& rows)
    {
        testing_support::LoadPositions(source, rows);
        testing_support::SetUpPositionTree(tree, source);
        tree.Open();
    }
    // Lists the tree column of the visible rows only, so a collapsed class shortens the list. The
    // walk moves the cursor and leaves it past the last row, so a test must set the record again
    // before it reads a field.
    QStringList Captions()
    {
        QStringList out;
        for (tree.First(); !tree.Eof(); tree.Next())
            out << tree.Fields(0).AsString();
        return out;
    }
    // Expanded, the rows give records 1 F, 2 K, 3 600000, 4 600001, 5 L, 6 O'1, 7 G, 8 K and 9
    // 600000. The quantities are F 105, its K 100, L 5 and G 1. Changing a row here shifts the
    // numbers in nearly every test below.
    std::vector<PositionRow> Three()
    {
        return {{"F", "K", "600000", 60}, {"F", "K", "600001", 40}, {"F", "L", "O'1", 5}, {"G", "K", "600000", 1}};
    }

    // Declared before the tree on purpose of lifetime: members are destroyed in reverse order, so
    // the source is still there while the tree, which is given its address, is torn down.
    TKwDataSet source;
    TjwTreeDataSet tree;
};

}  // namespace

TEST_F(TreeDataSet, RecordsFollowTheTreeInPreOrder)
{
    Open(Three());
    // The bracketed count is of data rows, not of direct children: F has two classes but shows 3,
    // for 600000, 600001 and O'1.
    EXPECT_EQ(Captions(), (QStringList{"F[3]", "K[2]", "600000", "600001", "L[1]", "O'1", "G[1]", "K[1]", "600000"}));
    tree.SetRecNo(1);
    tree.CollapseLevel(false);
    // The rows left are F, G, G's class K and its 600000.
    EXPECT_EQ(tree.RecordCount(), 4) << "collapsing F hides its six rows";
    EXPECT_EQ(tree.RecNo(), 1);
    EXPECT_FALSE(tree.GetExpanded());
    tree.SetExpanded(true);
    EXPECT_EQ(tree.RecordCount(), 9);
    tree.FullCollapse(false);
    EXPECT_EQ(Captions(), (QStringList{"F[3]", "G[1]"}));
    tree.FullExpand(true);
    EXPECT_EQ(tree.RecordCount(), 9);
    EXPECT_EQ(tree.StockDataCount(), 4);
    // Counts the five class nodes and the four data rows; the root is not among them.
    EXPECT_EQ(tree.AllChildCount(), 9);
    // Without a node argument the text is the grand total, 60 + 40 + 5 + 1 = 106. The root that
    // holds it is not one of the nine records.
    EXPECT_EQ(tree.GetNodeFieldText(&tree.FieldByName(QStringLiteral("qty"))), QStringLiteral("106"));
}

TEST_F(TreeDataSet, FieldValuesAndBookmarks)
{
    Open(Three());
    tree.SetRecNo(2);  // class K of F
    // A sum field on a class row adds the rows under it, here 60 + 40.
    EXPECT_EQ(tree.FieldByName(QStringLiteral("qty")).Value(), QVariant(100.0));
    EXPECT_EQ(tree.GetCurrentLevel(), 2);
    EXPECT_TRUE(tree.FieldByName(QStringLiteral("code")).IsNull()) << "K's codes differ";
    tree.SetRecNo(5);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("code")).AsString(), QStringLiteral("O'1")) << "L's single code";
    tree.SetRecNo(6);
    const TKwBookmark mark = tree.GetBookmark();
    tree.First();
    // Collapsing K hides two rows above the marked one, so O'1 moves from record 6 to record 4.
    // The bookmark must still reach it, which a stored record number would not.
    tree.SetRecNo(2);
    tree.CollapseLevel(false);
    tree.GotoBookmark(mark);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("code")).AsString(), QStringLiteral("O'1"));
    tree.SetRecNo(1);
    tree.CollapseLevel(false);
    EXPECT_FALSE(tree.BookmarkValid(mark)) << "the row is hidden now";
    try {
        tree.GotoBookmark(mark);
        // Reached only if GotoBookmark returns without throwing; FAIL ends the test there.
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bookmark not found"));
    }
}

TEST_F(TreeDataSet, PostIntoGroupSharesAndInsertDeleteChangeNothing)
{
    Open(Three());
    tree.SetRecNo(2);
    tree.Edit();
    // A value posted on a class row is shared down in proportion: K goes from 100 to 150, so 60
    // becomes 90 and 40 becomes 60.
    tree.FieldByName(QStringLiteral("qty")).SetValue(150.0);
    tree.Post();
    EXPECT_EQ(tree.RecNo(), 2) << "back to the posted record";
    tree.SetRecNo(3);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("qty")).AsFloat(), 90.0);
    tree.SetRecNo(1);
    // F's sum follows the shared edit: 150 from K plus 5 from L.
    EXPECT_EQ(tree.FieldByName(QStringLiteral("qty")).AsFloat(), 155.0);

    int newRecords = 0;
    tree.OnNewRecord = [&](TjwTreeDataSet*) { ++newRecords; };
    // Both calls fire OnNewRecord but add no row and leave the dataset browsing. Delete below
    // likewise keeps all nine records; DeleteNode is the call that removes a row.
    tree.Insert();
    tree.Append();
    EXPECT_EQ(newRecords, 2);
    EXPECT_EQ(tree.RecordCount(), 9);
    EXPECT_EQ(tree.State(), TKwDataSetState::dsBrowse);
    tree.Delete();
    EXPECT_EQ(tree.RecordCount(), 9);
}

// Walks over every row's key peek at it: the text a read gives, from the records a row has
// (a posted value) or else from the source, and no records made for rows never read.
TEST_F(TreeDataSet, PeekedTextsAreTheReadTextsAndMakeNoRecords)
{
    Open(Three());
    tree.SetRecNo(4);  // 600001 of F/K
    tree.Edit();
    tree.FieldByName(QStringLiteral("qty")).SetValue(41.0);
    tree.Post();
    // The peek and read calls address a field by its Index, so both are taken once here.
    const int code = tree.FieldByName(QStringLiteral("code")).Index, qty = tree.FieldByName(QStringLiteral("qty")).Index;
    // Tells whether a row already has field records. The row index counts from 0, so 8 is the last
    // row, record 9.
    const auto made = [this](int row) { return tree.GetRootNode()->GetRowData(row)->FieldsMade(); };
    // Checked before anything touches the row; had records existed already, the later check that a
    // peek makes none would prove nothing.
    ASSERT_FALSE(made(8)) << "the last 600000 was never read";
    EXPECT_EQ(tree.PeekTextAt(8, code), QStringLiteral("600000"));
    EXPECT_EQ(tree.PeekTextAt(8, qty), QStringLiteral("1"));
    EXPECT_FALSE(made(8)) << "a peek keeps nothing";
    // Group rows sum and compare their rows as a read does.
    QStringList peeked, read;
    // All peeks run before the first read. The other way round, the reads would have made the
    // records and the peeks could simply repeat them. Both loops go in the same order so the lists
    // line up item by item.
    for (int row = 0; row < tree.RecordCount(); ++row)
        for (int field : {0, code, qty})
            peeked << tree.PeekTextAt(row, field);
    for (int row = 0; row < tree.RecordCount(); ++row)
        for (int field : {0, code, qty})
            read << tree.TextAt(row, field);
    EXPECT_EQ(peeked, read);
    EXPECT_EQ(tree.PeekTextAt(3, qty), QStringLiteral("41")) << "the posted value, not the source's 40";
    EXPECT_EQ(tree.PeekTextAt(9, code), QString()) << "past the last row";

    // Clearing useDefault makes the handler's value the final one. For the other fields the
    // handler leaves the flag alone, so they keep their normal text.
    tree.SetOnGetFieldValue([](TjwTreeNode*, TjwTreeField* f, QString& value, bool& useDefault) {
        if (f->FieldName == u"code") {
            value = QStringLiteral("own");
            useDefault = false;
        }
    });
    EXPECT_EQ(tree.PeekTextAt(8, code), QStringLiteral("own")) << "the window's own value comes first";
}

TEST_F(TreeDataSet, PostedDatesAndRequiredFields)
{
    // Field order matters: the tree column must come first or Open fails. The source has no due
    // column, so that field is declared as an internal calculation and its value lives in the node
    // alone.
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    tree.AddField(QStringLiteral("code"), kwfield::ftString, 10, true);
    tree.AddField(QStringLiteral("due"), kwfield::ftDateTime, 0, false, TKwFieldDef::fkInternalCalc);
    testing_support::LoadPositions(source, Three());
    tree.SetQueryData(&source);
    tree.SetBeginBuildTree([this](TDBTreeNode* root) { testing_support::BuildByFundAndClass(root, source); });
    tree.Open();
    tree.SetRecNo(3);
    TTreeRowData* row = tree.GetCurrentNode()->RowData;
    TjwTreeField& due = tree.FieldByName(QStringLiteral("due"));
    // Writes straight into the row's record, with no Edit or Post around it. The text kept there
    // is compact, with no dashes in the date, and Value() turns it back into the same date and
    // time.
    tree.SetNodeFieldValue(&due, QDateTime(QDate(2024, 1, 2), QTime(15, 4, 5)), row);
    EXPECT_EQ(tree.GetNodeText(&due, row), QStringLiteral("20240102 15:04:05"));
    EXPECT_EQ(due.Value().toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(15, 4, 5)));
    // Without a row there is nowhere to store the value, and the call reports that by returning
    // false instead of throwing.
    EXPECT_FALSE(tree.SetNodeFieldValue(&due, QVariant(), nullptr));

    tree.Edit();
    // Two spaces count as empty for a required field, so Post throws.
    tree.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("  "));
    try {
        tree.Post();
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("字段code不能为空！"));
    }
    // Drops the rejected value, so the field reads 600000 again.
    tree.Cancel();
    EXPECT_EQ(tree.FieldByName(QStringLiteral("code")).AsString(), QStringLiteral("600000"));
}

TEST_F(TreeDataSet, LocateFindsInsideCollapsedClassesAndQuotesValues)
{
    Open(Three());
    tree.FullCollapse(true);
    ASSERT_EQ(tree.RecordCount(), 2);
    EXPECT_TRUE(tree.Locate(QStringLiteral("theLayerField"), QStringLiteral("600001")));
    // Locate expands the path to its match: with F and K open the rows run F, K, 600000, 600001,
    // which makes the match record 4.
    EXPECT_EQ(tree.RecNo(), 4);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("qty")).AsFloat(), 40.0);
    // A quote inside the value stays inside the literal.
    EXPECT_TRUE(tree.Locate(QStringLiteral("theLayerField"), QStringLiteral("O'1")));
    EXPECT_EQ(tree.Fields(0).AsString(), QStringLiteral("O'1"));
    // Taken as plain text the value equals no caption. If its quotes ended the literal early, the
    // condition would hold through 'a'='a' and Locate would report a match.
    EXPECT_FALSE(tree.Locate(QStringLiteral("theLayerField"), QStringLiteral("x' or 'a'='a")));
    EXPECT_EQ(tree.Lookup(QStringLiteral("theLayerField"), QStringLiteral("600001"), QStringLiteral("qty")), QVariant(40.0));
    // 106 is the grand total, held by the root, which is not a record. The largest quantity in a
    // row is F's 105, so nothing matches.
    EXPECT_TRUE(tree.Locate(QStringLiteral("qty"), 106.0) == false);
    EXPECT_TRUE(tree.Locate(QStringLiteral("theLayerField"), QStringLiteral("60000"), loPartialKey));
}

TEST_F(TreeDataSet, IndexNamesSortAndAreForgottenOnClose)
{
    Open(Three());
    // Spaces, letter case and a trailing separator in the list are accepted. The order is
    // ascending, so G with 1 comes ahead of F with 105.
    tree.SetIndexFieldNames(QStringLiteral(" QTY ;"));
    EXPECT_EQ(Captions().first(), QStringLiteral("G[1]"));
    tree.AddIndex(QStringLiteral("byCode"), QStringLiteral("code"), QStringLiteral("code"));
    // An index name and a list of index fields exclude each other: choosing one clears the other,
    // as the next line checks.
    tree.SetIndexName(QStringLiteral("byCode"));
    EXPECT_TRUE(tree.IndexFieldNames().isEmpty());
    try {
        tree.SetIndexName(QStringLiteral("nope"));
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral(": IndexName 'nope' not found."));
    }
    try {
        tree.SetIndexFieldNames(QStringLiteral("price"));
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("排序时，字段price不存在！"));
    }
    // Close drops both sort settings, so the next Open shows the rows in the order the build
    // handler made them.
    tree.Close();
    EXPECT_TRUE(tree.IndexName().isEmpty());
    EXPECT_TRUE(tree.IndexFieldNames().isEmpty());
    tree.Open();
    EXPECT_EQ(Captions().first(), QStringLiteral("F[3]")) << "build order again";
}

TEST_F(TreeDataSet, EmptySourceAndNoBuildHandler)
{
    Open({});
    EXPECT_TRUE(tree.Active());
    EXPECT_EQ(tree.RecordCount(), 0);
    EXPECT_TRUE(tree.Eof());
    // Expansion belongs to a current record, and an empty tree has none, so the call throws rather
    // than returning false.
    EXPECT_THROW(tree.GetExpanded(), KwError);
    tree.Close();

    TjwTreeDataSet bare;
    TKwDataSet src;
    testing_support::LoadPositions(src, Three());
    bare.SetQueryData(&src);
    bare.Open();
    // Nodes come only from the build handler, so without one the tree opens empty although the
    // source holds four rows.
    EXPECT_EQ(bare.RecordCount(), 0);
    // With no fields declared, the tree column is put first and the source's four columns follow,
    // which places qty at index 4.
    ASSERT_EQ(bare.FieldCount(), 5) << "fields follow the source";
    EXPECT_EQ(bare.Fields(0).FieldName, QStringLiteral("theLayerField"));
    EXPECT_EQ(bare.Fields(4).FieldName, QStringLiteral("qty"));
}

TEST_F(TreeDataSet, DeleteNodeRecomputesAncestors)
{
    Open(Three());
    tree.SetRecNo(1);
    // Reading the sum here has the class rows compute it before the delete, so the later 45 shows
    // that the removal made the ancestors compute again.
    ASSERT_EQ(tree.FieldByName(QStringLiteral("qty")).AsFloat(), 105.0);
    tree.SetRecNo(3);
    tree.DeleteNode(tree.GetCurrentNode());
    EXPECT_EQ(tree.RecordCount(), 8);
    tree.SetRecNo(1);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("qty")).AsFloat(), 45.0);
    EXPECT_EQ(tree.Fields(0).AsString(), QStringLiteral("F[2]"));
}

// A reset row is as a removed row made anew: its fields read the source again and the sums
// above gather again; removed after the reset, it leaves the tree as DeleteNode leaves it.
TEST_F(TreeDataSet, AResetRowReadsItsSourceAgainAndLeavesAsARemovedRow)
{
    Open(Three());
    TjwTreeField* qty = &tree.FieldByName(QStringLiteral("qty"));
    tree.SetRecNo(3);  // 600000 of F/K, 60
    // Kept as a pointer because sumOfF moves the cursor to record 1. ResetNodes leaves the node in
    // the tree, so the pointer stays usable until DeleteResetNodes.
    TjwTreeNode* node = tree.GetCurrentNode();
    const auto sumOfF = [&] {
        tree.SetRecNo(1);
        return tree.FieldByName(QStringLiteral("qty")).AsFloat();
    };
    tree.SetFieldFloat(qty, node->RowData, 70);
    // 70 + 40 + 5; after the reset the row is back at 60 and F at 105.
    EXPECT_EQ(sumOfF(), 115.0);
    tree.ResetNodes({node});
    EXPECT_EQ(tree.GetNodeFloat(qty, node->RowData), 60.0);
    EXPECT_EQ(node->RowData->GetField(qty->Index)->HistoryCount(), 1) << "only the source's text";
    EXPECT_EQ(sumOfF(), 105.0);
    EXPECT_EQ(tree.RecordCount(), 9);

    tree.SetFieldFloat(qty, node->RowData, 80);
    EXPECT_EQ(sumOfF(), 125.0);
    tree.ResetNodes({node});
    EXPECT_EQ(sumOfF(), 105.0);
    tree.DeleteResetNodes({node});
    EXPECT_EQ(tree.RecordCount(), 8);
    // Only 600001 and O'1 are left under F, 40 + 5.
    EXPECT_EQ(sumOfF(), 45.0);
    EXPECT_EQ(tree.Fields(0).AsString(), QStringLiteral("F[2]"));
}

// A reset row's records are emptied as they are reached: written anew, the rows and the sums
// above them hold what a removal and a new row at its place, written the same, leave. The row
// carries a history, a text and a null before; a line under it has a data row above.
TEST_F(TreeDataSet, AResetRowWrittenAnewIsARemovedRowMadeAnew)
{
    TKwDataSet otherSource;
    TjwTreeDataSet made;
    testing_support::LoadPositions(otherSource, Three());
    testing_support::SetUpPositionTree(made, otherSource);
    made.Open();
    Open(Three());
    // Pairs a tree with the two nodes being rewritten, so the same steps run on the tree that
    // resets its nodes and on the one that removes and rebuilds them.
    struct Side {
        TjwTreeDataSet& t;
        TjwTreeNode* row = nullptr;   // 600000 of F/K
        TjwTreeNode* line = nullptr;  // a line of 600001's record under it
        TjwTreeField* code() { return &t.FieldByName(QStringLiteral("code")); }
        TjwTreeField* qty() { return &t.FieldByName(QStringLiteral("qty")); }
        // Lists code/qty of each visible row, then the grand total. Reading them also makes the
        // sums get computed, which is why it is called once before the reset with its result
        // dropped.
        QString sums()
        {
            QStringList s;
            for (t.First(); !t.Eof(); t.Next())
                s << t.Fields(1).AsString() + QLatin1Char('/') + t.Fields(2).AsString();
            return s.join(u' ') + QLatin1Char(' ') + t.GetNodeFieldText(qty());
        }
        // The line first: a change below a data row has the row read its source again.
        void Write(double a, const QVariant& b, const char* text)
        {
            t.SetFieldFloat(qty(), line->RowData, a / 2);
            t.SetNodeFieldValue(code(), QVariant(), line->RowData);
            t.SetFieldFloat(qty(), row->RowData, a);
            t.SetNodeFieldValue(qty(), b, row->RowData);
            t.SetFieldText(code(), row->RowData, QString::fromUtf8(text));
        }
        // Dumps what each node stores, beyond what it displays: current, old and initial values,
        // state, changed flag and history, in tree order. Equal dumps mean no trace of the earlier
        // writes is left in the reset rows.
        QStringList Records()
        {
            QStringList s;
            // A std::function rather than auto, because the lambda has to name itself to go down
            // into the children.
            std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* n) {
                s << n->Caption;
                // Starts at 1 because field 0 is the tree column, already covered by the caption.
                // A node without row data gives its caption alone.
                for (int i = 1; n->RowData && i < n->RowData->FieldCount(); ++i) {
                    const TFieldData& d = *n->RowData->GetField(i);
                    // Qt compares a null string equal to an empty one, so the added word is what
                    // makes a null differ from an empty text in the dump.
                    s << d.Value << (d.Value.isNull() ? "null" : "") << d.OldValue << d.InitValue << QString::number(d.State)
                      << (d.Changed ? "changed" : "");
                    for (int h = 0; h < d.HistoryCount(); ++h)
                        s << d.HistoryAt(h);
                }
                for (TjwTreeNode* c : n->Children())
                    walk(c);
            };
            walk(t.GetRootNode());
            return s;
        }
    } reset{tree}, renewed{made};
    for (Side* s : {&reset, &renewed}) {
        s->t.SetRecNo(3);
        s->row = s->t.GetCurrentNode();
        s->t.BeginUpdate();
        // The line sits under a data row, not under a class, and reads source record 2, which is
        // 600001.
        s->line = s->t.GetRootNode()->AddStockNode(s->row, QStringLiteral("L1"), -1, 2);
        s->t.EndUpdate();
        // Two rounds of writes, the second with a null quantity, leave values and history behind
        // that the reset must clear.
        s->Write(70, 75.5, "X1");
        s->Write(71, QVariant(), "X2");
        s->sums();
    }
    tree.ResetNodes({reset.line, reset.row});
    // Removed, the row takes its line along: both are made anew at their places.
    made.DeleteNode(renewed.row);
    // DeleteNode took the old nodes away, so both pointers are set again. GetItem(0)->GetItem(0)
    // is F's class K, and index 0 puts the row back ahead of 600001, where it stood.
    made.BeginUpdate();
    renewed.row = made.GetRootNode()->AddStockNode(made.GetRootNode()->GetItem(0)->GetItem(0), QStringLiteral("600000"), 0,
                                                   1);
    renewed.line = made.GetRootNode()->AddStockNode(renewed.row, QStringLiteral("L1"), -1, 2);
    made.EndUpdate();
    EXPECT_EQ(reset.sums(), renewed.sums()) << "the sums gathered again from the sources";
    for (Side* s : {&reset, &renewed}) {
        s->Write(80, QVariant(), "600009");
        s->Write(90, 95, "");
    }
    EXPECT_EQ(reset.sums(), renewed.sums());
    // The last write sets the line to 90 / 2 = 45, then the row to 90 and at once to 95, with an
    // empty code. K is 95 + 40 = 135, so the line's 45 is not added on top; F is 140 and the total
    // 141. K and F show no code because their rows' codes differ.
    EXPECT_EQ(reset.sums(), QStringLiteral("/140 /135 /95 /45 600001/40 O'1/5 O'1/5 600000/1 600000/1 600000/1 141"));
    EXPECT_EQ(reset.Records(), renewed.Records());
}

TEST_F(TreeDataSet, InternalCalculationsGoIntoTheNodes)
{
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    tree.AddField(QStringLiteral("qty"), kwfield::ftFloat);
    tree.AddField(QStringLiteral("double_qty"), kwfield::ftFloat, 0, false, TKwFieldDef::fkInternalCalc);
    testing_support::LoadPositions(source, Three());
    tree.SetQueryData(&source);
    tree.SetBeginBuildTree([this](TDBTreeNode* root) { testing_support::BuildByFundAndClass(root, source); });
    // Added last, so half_qty has index 3, which ValueAt uses below.
    tree.AddField(QStringLiteral("half_qty"), kwfield::ftFloat, 0, false, TKwFieldDef::fkCalculated);
    // The handler sets fields without Edit or Post. double_qty is an internal calculation and is
    // stored in the node; half_qty is a plain calculated field.
    tree.OnCalcFields = [](TjwTreeDataSet* ds) {
        const double qty = ds->FieldByName(QStringLiteral("qty")).AsFloat();
        ds->FieldByName(QStringLiteral("double_qty")).SetValue(qty * 2);
        ds->FieldByName(QStringLiteral("half_qty")).SetValue(qty / 2);
    };
    tree.Open();
    tree.SetRecNo(3);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("double_qty")).AsFloat(), 120.0);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("half_qty")).AsFloat(), 30.0);
    // Row index 3 is record 4, 600001, while the cursor stays on record 3: 40 / 2 = 20.
    EXPECT_EQ(tree.ValueAt(3, 3), QVariant(20.0)) << "any row's calculated value";
    EXPECT_EQ(tree.GetNodeText(&tree.FieldByName(QStringLiteral("double_qty")), tree.GetCurrentNode()->RowData),
              QStringLiteral("120"))
        << "the internal calculation is kept in the node";
}

TEST_F(TreeDataSet, FollowsItsMaster)
{
    TKwDataSet master;
    testing_support::LoadPositions(master, Three());
    int builds = 0;
    testing_support::LoadPositions(source, Three());
    testing_support::SetUpPositionTree(tree, source);
    // Replaces the build handler from the fixture's setup with one that builds the same tree and
    // counts its runs.
    tree.SetBeginBuildTree([&](TDBTreeNode* root) {
        ++builds;
        testing_support::BuildByFundAndClass(root, source);
    });
    int beforeOpen = 0;
    tree.BeforeOpen = [&](TjwTreeDataSet*) { ++beforeOpen; };
    tree.SetMasterSource(&master);
    tree.Open();
    master.Next();
    // One build from Open and one from the master's move, which rebuilds the open tree by itself.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(beforeOpen, 1) << "the re-open for the master skips BeforeOpen";
    EXPECT_TRUE(tree.Active());
}

// The filter is kept but filters no rows: a change on the open, filtered tree posts the edit
// and goes to the first record.
TEST_F(TreeDataSet, FilterIsKeptAndMovesToTheFirstRecord)
{
    Open(Three());
    // Setting the text alone has no effect on the cursor; the move to record 1 comes once Filtered
    // is switched on.
    tree.SetFilter(QStringLiteral("qty > 50"));  // not filtered yet: nothing moves
    tree.SetRecNo(3);
    tree.SetFiltered(true);
    EXPECT_EQ(tree.RecNo(), 1);
    EXPECT_EQ(tree.RecordCount(), 9) << "no row is filtered out";
    tree.SetRecNo(3);
    tree.Edit();
    tree.FieldByName(QStringLiteral("qty")).SetValue(70.0);
    // Changing the options while an edit is pending posts that edit first, so the 70 is kept, and
    // then goes to record 1.
    tree.SetFilterOptions(foCaseInsensitive);
    EXPECT_EQ(tree.State(), TKwDataSetState::dsBrowse);
    EXPECT_EQ(tree.RecNo(), 1);
    tree.SetRecNo(3);
    EXPECT_EQ(tree.FieldByName(QStringLiteral("qty")).AsFloat(), 70.0) << "the edit was posted";
    EXPECT_EQ(tree.Filter(), QStringLiteral("qty > 50"));
    EXPECT_TRUE(tree.Filtered());
    EXPECT_EQ(tree.FilterOptions(), foCaseInsensitive);
}

// Params come from the stored statement and take the master's values of the same names.
TEST_F(TreeDataSet, ParamsFollowTheStatementAndTheMaster)
{
    TKwDataSet master;
    testing_support::LoadPositions(master, Three());
    tree.SetSQL({QStringLiteral("select * from tposition where code = :code"), QStringLiteral("and fund = :fund")});
    ASSERT_EQ(tree.Params().size(), 2u);
    // The value must follow the name, not the position: fund is second in this statement and first
    // in the next one.
    tree.Params()[1].Value = QStringLiteral("kept");
    tree.SetSQL({QStringLiteral("select * from tposition where fund = :fund and x = :other")});
    ASSERT_EQ(tree.Params().size(), 2u);
    EXPECT_EQ(tree.Params()[0].Name, QStringLiteral("fund"));
    EXPECT_EQ(tree.Params()[0].Value, QVariant(QStringLiteral("kept")));
    tree.SetSQL({QStringLiteral("select * from tposition where code = :code")});
    tree.SetMasterSource(&master);
    // The move puts the master on its second row, whose code 600001 goes into the parameter of
    // that name.
    master.Next();
    EXPECT_EQ(tree.Params()[0].Value, QVariant(QStringLiteral("600001")));
}

TEST_F(TreeDataSet, FieldDefinitionAndTypeErrors)
{
    testing_support::LoadPositions(source, Three());
    struct Case {
        std::vector<std::pair<const char*, uint8_t>> fields;
        QString error;
    };
    // The first list does not start with the tree column; the second has code twice, since field
    // names are compared without regard to case. Both must stop Open, and the message lists the
    // fields in their declared order.
    const Case cases[] = {
        {{{"code", kwfield::ftString}, {"theLayerField", kwfield::ftString}},
         QStringLiteral("InternalOpen[2] Error:InternalInitFieldDefs Error[2]\r\ncode;theLayerField;")},
        {{{"theLayerField", kwfield::ftString}, {"code", kwfield::ftString}, {"CODE", kwfield::ftString}},
         QStringLiteral("InternalOpen[2] Error:InternalInitFieldDefs Error[3]\r\ntheLayerField;code;CODE;")},
    };
    for (const Case& c : cases) {
        TjwTreeDataSet t;
        for (const auto& [name, type] : c.fields)
            t.AddField(QString::fromLatin1(name), type, 10);
        t.SetQueryData(&source);
        t.SetBeginBuildTree([this](TDBTreeNode* root) { testing_support::BuildByFundAndClass(root, source); });
        try {
            t.Open();
            ADD_FAILURE() << c.error.toStdString();
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), c.error);
        }
        // A failed Open must leave the dataset closed, not half open.
        EXPECT_FALSE(t.Active());
    }
    TjwTreeDataSet t;
    t.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    // A blob field passes Open; the type is refused only when its value is read on a row.
    t.AddField(QStringLiteral("code"), kwfield::ftBlob);
    t.SetQueryData(&source);
    t.SetBeginBuildTree([this](TDBTreeNode* root) { testing_support::BuildByFundAndClass(root, source); });
    t.Open();
    t.SetRecNo(3);
    try {
        t.FieldByName(QStringLiteral("code")).Value();
        ADD_FAILURE();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("getFieldData 无效的字段类型code"));
    }
}

// The one intended difference of the shared navigation: a closed query dataset refuses a
// move, a closed tree dataset ignores it; both refuse a record number.
TEST(ClosedDataSets, QueryRefusesMovesTreeIgnoresThem)
{
    TKwDataSet query;
    TjwTreeDataSet tree;
    const std::vector<std::pair<const char*, std::function<void()>>> queryMoves = {{"First", [&] { query.First(); }},
                                                                                   {"Last", [&] { query.Last(); }},
                                                                                   {"Next", [&] { query.Next(); }},
                                                                                   {"Prior", [&] { query.Prior(); }},
                                                                                   {"SetRecNo", [&] { query.SetRecNo(1); }}};
    // The names are there for the failure message, since the moves themselves are opaque
    // callables.
    for (const auto& [name, move] : queryMoves)
        EXPECT_THROW(move(), KwError) << name;
    EXPECT_NO_THROW(tree.First());
    EXPECT_NO_THROW(tree.Last());
    EXPECT_NO_THROW(tree.Next());
    EXPECT_NO_THROW(tree.Prior());
    EXPECT_THROW(tree.SetRecNo(1), KwError);
    // A closed tree counts as being at both ends at once, so a loop that runs until Eof ends
    // without a step.
    EXPECT_TRUE(tree.Eof() && tree.Bof());
}

// A row's figure reads as its text with the thousands separators taken out gives it, and 0
// for a text that is no figure: plain and grouped figures, signs, spaces, exponents, points
// at either end, long and empty texts.
TEST(TreeRowFields, ReadFiguresAsTheirTextsGiveThem)
{
    // Binds the helper to a tree in the constructor, so it is created only after Open has made the
    // fields and rows.
    struct Fields : TTreeRowFields {
        explicit Fields(TjwTreeDataSet* t) { BindRowFields(t); }
    };
    TKwDataSet source;
    source.AddFieldDef(QStringLiteral("v"), kwfield::ftString, 60);
    source.CreateDataSet();
    source.AppendRows(1, [](int, TKwRowTexts& row) { row.Set(0, QStringLiteral("x")); });
    TjwTreeDataSet tree;
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    tree.AddField(QStringLiteral("v"), kwfield::ftString, 60);
    tree.SetQueryData(&source);
    // One data row directly under the root, with no class above it, made from source record 1. The
    // loop below rewrites this row for each text.
    tree.SetBeginBuildTree([](TDBTreeNode* root) { root->AddStockNode(nullptr, QStringLiteral("x"), -1, 1); });
    tree.Open();
    const Fields fields(&tree);
    TTreeRowData* row = fields.Rows().front();
    // Among these, ',,7,' becomes 7 and '-,5' becomes -5 once the separators are gone, while
    // '1.2.3' is no number and gives 0. 9007199254740993 is 2^53 + 1, which a double cannot hold
    // exactly, so rounding has to agree as well.
    const QString texts[] = {"1,234.5", "-0.25",
                             "-0",      "007",
                             "",        "abc",
                             "1e3",     " 5",
                             "5 ",      "12.",
                             ".5",      "-",
                             "+3",      "1-",
                             "1.2.3",   ",,7,",
                             "-,5",     "9007199254740993",
                             "0.1",     "1,2,3",
                             "１２",    "123456789012345678901234567890123456789012345.5"};
    for (const QString& t : texts) {
        tree.SetFieldText(&tree.FieldByName(QStringLiteral("v")), row, t);
        // The stored text keeps its separators and spaces; they matter only when the figure is
        // read.
        ASSERT_EQ(fields.Text(row, "v"), t);
        bool ok = false;
        // Qt's own conversion is the reference, so Value has to agree with it on odd input too,
        // including what counts as no figure.
        const double ref = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
        const double v = fields.Value(row, "v");
        EXPECT_EQ(v, ok ? ref : 0) << t.toStdString();
        // -0.0 and 0.0 compare equal, so the check above cannot tell them apart; the sign bit can,
        // which matters for '-0'.
        EXPECT_EQ(std::signbit(v), std::signbit(ok ? ref : 0)) << t.toStdString();
    }
}
