/*
 * Builds small classification trees from hand-written position rows, with funds at the top,
 * classes below them and securities as leaves, and checks what the group rows show and how they
 * react to edits, sorts, searches and expand state. The Tree fixture loads the rows into a source
 * dataset, hooks the grouping callbacks to the root and builds. The tests then mostly read through
 * GetNodeFieldValue, where a leaf shows its own data and a group a value formed from its children.
 * The fields, the source and the root share one fixture because the root works on pointers to the
 * others.
 */
#include "framework/data/tree/jwtreepub.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "testing/treefixture.h"

#include <gtest/gtest.h>

using testing_support::PositionRow;

namespace {

// A classification root over hand-made fields, without a dataset around it.
struct Tree {
    // The fields and the source are declared before the root, so they are destroyed after it and
    // the pointers it holds stay valid for its whole life.
    TjwTreeField layer, code, qty;
    TKwDataSet source;
    TDBTreeNode root;

    explicit Tree(const std::vector<PositionRow>& rows, uint8_t qtyGroup = gtSum)
    {
        layer.FieldName = QStringLiteral("theLayerField");
        code.FieldName = QStringLiteral("code");
        code.Index = 1;
        qty.FieldName = QStringLiteral("qty");
        qty.DataType = kwfield::ftFloat;
        qty.Index = 2;
        testing_support::LoadPositions(source, rows);
        root.StockQry = &source;
        // Just qty takes the group type under test. The other fields use gtCommon, which shows a
        // value when the children agree and nothing when they differ.
        root.OnGetFieldGroupType = [qtyGroup](const QString& name, TColFieldGroupType& t) {
            t = name == QLatin1String("qty") ? qtyGroup : gtCommon;
        };
        // Captures this, so a Tree must stay where it was constructed and not be copied or moved.
        root.BeginBuildTree = [this](TDBTreeNode* r) { testing_support::BuildByFundAndClass(r, source); };
        // Comes last, once the source and the callbacks that the build relies on are in place.
        root.BuildFromFields({&layer, &code, &qty});
    }
    TjwTreeNode* Fund(int i) { return root.GetItem(i); }
};

std::optional<double> Q(double v)
{
    return v;
}

}  // namespace

TEST(ClassificationGroupValues, ByGroupType)
{
    struct Case {
        uint8_t type;
        std::vector<std::optional<double>> values;
        QString expected;
    };
    // A missing value adds nothing to a sum but still counts in the average: (10 + 20) / 3 = 10.
    // The pair -5 and -7 would expose a maximum that starts from 0. For gtCommon a missing value
    // differs from 3, so the result is blank, and the unknown type 9 gives 0.
    const Case cases[] = {
        {gtSum, {10, std::nullopt, 20}, "30"},
        {gtAverage, {10, std::nullopt, 20}, "10"},  // the empty child counts
        {gtMax, {10, std::nullopt, 20}, "20"},
        {gtMin, {10, std::nullopt, 20}, "10"},
        {gtMax, {-5, -7}, "-5"},
        {gtMin, {std::nullopt}, "0"},
        {gtCommon, {3, 3, 3}, "3"},
        {gtCommon, {3, 4, 3}, ""},
        {gtCommon, {std::nullopt, 3}, ""},
        {9, {1, 2}, "0"},
    };
    for (const Case& c : cases) {
        std::vector<PositionRow> rows;
        for (const auto& v : c.values)
            rows.push_back({"F", "K", "600000", v});
        Tree t(rows, c.type);
        TjwTreeNode* cls = t.Fund(0)->GetItem(0);
        EXPECT_EQ(t.root.GetNodeFieldValue(cls, &t.qty), c.expected) << int(c.type);
        // The fund has one class below it, so grouping the group's result once more must give the
        // same text.
        EXPECT_EQ(t.root.GetNodeFieldValue(t.Fund(0), &t.qty), c.expected) << "group of groups, type " << int(c.type);
    }
}

TEST(ClassificationGroupValues, ChildlessGroupAndCaptions)
{
    Tree t({{"F", "K", "600000", Q(1)}, {"F", "K", "600001", Q(2)}, {"F", "L", "000001", Q(3)}});
    for (uint8_t type : {gtSum, gtAverage, gtMax, gtMin}) {
        // Sets the type on the field's own record after the build, so one tree can serve the four
        // numeric types.
        t.qty.Multi->GroupType = type;
        TjwTreeNode* empty = t.root.AddClassNode(t.Fund(0), QStringLiteral("empty"));
        EXPECT_EQ(t.root.GetNodeFieldValue(empty, &t.qty), QStringLiteral("0")) << int(type);
        // Removes the extra class each round, so the counts at the end of the test are those of
        // the loaded rows.
        t.root.FreeTreeNode(empty);
    }
    // The bracket counts securities, not direct children: F has two classes but shows 3.
    EXPECT_EQ(t.root.GetNodeFieldValue(t.Fund(0), &t.layer), QStringLiteral("F[3]"));
    EXPECT_EQ(t.root.GetNodeFieldValue(&t.root, &t.layer), QStringLiteral("全部汇总[3]"));
    EXPECT_EQ(t.root.GetNodeFieldValue(t.Fund(0)->GetItem(0)->GetItem(1), &t.layer), QStringLiteral("600001"));
    t.root.ShowSubDataCount = false;
    EXPECT_EQ(t.root.GetNodeFieldValue(t.Fund(0), &t.layer), QStringLiteral("F"));
    EXPECT_EQ(t.root.StockDataCount(), 3);
    // One fund, two classes and three securities make 6, against 3 when just the data rows are
    // counted.
    EXPECT_EQ(t.root.AllChildCount(), 6);
}

TEST(ClassificationEdits, ProportionalShareAndRecompute)
{
    Tree t({{"F", "K", "600000", Q(60)}, {"F", "K", "600001", Q(40)}, {"F", "L", "000001", Q(5)}});
    TjwTreeNode* k = t.Fund(0)->GetItem(0);
    // Reading the groups before the edit means their values have already been worked out once, so
    // the later checks show that they are formed anew.
    ASSERT_EQ(t.root.GetNodeFieldValue(t.Fund(0), &t.qty), QStringLiteral("105"));
    ASSERT_EQ(t.root.GetNodeFieldValue(k, &t.qty), QStringLiteral("100"));
    // Each child keeps its share of the old total: 150 * 60 / 100 = 90 and 150 * 40 / 100 = 60.
    // The fund then gives 150 + 5 = 155.
    t.root.SetNodeFieldText(k->RowData, &t.qty, QStringLiteral("150"));
    EXPECT_EQ(t.root.GetNodeFieldValue(k->GetItem(0), &t.qty), QStringLiteral("90"));
    EXPECT_EQ(t.root.GetNodeFieldValue(k->GetItem(1), &t.qty), QStringLiteral("60"));
    EXPECT_EQ(t.root.GetNodeFieldValue(t.Fund(0), &t.qty), QStringLiteral("155")) << "ancestors recompute";
    EXPECT_EQ(t.root.GetNodeFieldValue(&t.root, &t.qty), QStringLiteral("155"));
}

TEST(ClassificationEdits, ZeroBaseSharesNothing)
{
    Tree t({{"F", "K", "600000", Q(0)}, {"F", "K", "600001", Q(0)}});
    TjwTreeNode* k = t.Fund(0)->GetItem(0);
    ASSERT_EQ(t.root.GetNodeFieldValue(k, &t.qty), QStringLiteral("0"));
    // With an old total of 0 there are no proportions to share by, so the children stay at 0 while
    // the group keeps the typed 50. Here a group and the sum of its children differ.
    t.root.SetNodeFieldText(k->RowData, &t.qty, QStringLiteral("50"));
    EXPECT_EQ(t.root.GetNodeFieldValue(k->GetItem(0), &t.qty), QStringLiteral("0"));
    EXPECT_EQ(t.root.GetNodeFieldValue(k->GetItem(1), &t.qty), QStringLiteral("0"));
    EXPECT_EQ(t.root.GetNodeFieldValue(k, &t.qty), QStringLiteral("50"));
}

TEST(ClassificationEdits, EventsAndNoOpEdit)
{
    Tree t({{"F", "K", "600000", Q(7)}});
    TjwTreeNode* sec = t.Fund(0)->GetItem(0)->GetItem(0);
    int before = 0, after = 0;
    // The handler can refuse through canEdit, which arrives by reference. A refused edit leaves
    // the old value and does not reach the after event.
    t.root.OnBeforeEditValue = [&](TjwTreeNode*, TjwTreeField*, bool& canEdit, const QVariant& oldValue,
                                   QVariant& newValue) {
        ++before;
        EXPECT_EQ(oldValue.toString(), QStringLiteral("7"));
        if (newValue.toString() == QLatin1String("-1"))
            canEdit = false;
    };
    t.root.OnAfterEditValue = [&](TjwTreeNode*, TjwTreeField*, const QVariant&) { ++after; };
    t.root.SetNodeFieldText(sec->RowData, &t.qty, QStringLiteral("7"));
    EXPECT_EQ(before + after, 0) << "an edit to the same text fires nothing";
    t.root.SetNodeFieldText(sec->RowData, &t.qty, QStringLiteral("-1"));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(t.root.GetNodeFieldValue(sec, &t.qty), QStringLiteral("7"));
}

// A text the field already holds, in either case, is no edit; emptying one and filling it
// again are.
TEST(ClassificationEdits, SameTextsByCaseAndEmptyOnes)
{
    Tree t({{"F", "K", "600000", Q(7)}});
    TjwTreeNode* sec = t.Fund(0)->GetItem(0)->GetItem(0);
    int edits = 0;
    t.root.OnAfterEditValue = [&](TjwTreeNode*, TjwTreeField*, const QVariant&) { ++edits; };
    // The order matters, as each step is compared with the text the earlier ones left: AB after ab
    // is no edit, and neither is a second empty text after the first.
    const struct {
        const char* text;
        bool edit;
    } steps[] = {{"600000", false}, {"ab", true},   {"AB", false},   {"ab", false}, {"", true},
                 {"", false},       {"债券", true}, {"债券", false}, {"?", true}};
    for (const auto& s : steps) {
        const int before = edits;
        t.root.SetNodeFieldText(sec->RowData, &t.code, QString::fromUtf8(s.text));
        EXPECT_EQ(edits - before, s.edit ? 1 : 0) << s.text;
    }
    EXPECT_EQ(t.root.GetNodeFieldValue(sec, &t.code), QStringLiteral("?"));
}

TEST(ClassificationSource, ReadsLeaveTheSourceFilterAlone)
{
    Tree t({{"F", "K", "600000", Q(1)}, {"F", "K", "600001", Q(2)}});
    // The filter is switched on by the test itself, and a read through the tree must leave it on.
    t.source.SetFilter(QStringLiteral("code='600000'"));
    t.source.SetFiltered(true);
    TjwTreeNode* sec = t.Fund(0)->GetItem(0)->GetItem(0);
    EXPECT_EQ(t.root.GetNodeFieldValue(sec, &t.code), QStringLiteral("600000"));
    EXPECT_TRUE(t.source.Filtered());

    TjwTreeField missing;
    missing.FieldName = QStringLiteral("nosuch");
    missing.Index = 3;
    TTreeRowData* row = sec->RowData;
    // Adds one record to the row so that index 3 exists. The read then gets past the index check
    // and fails on the name missing from the source, which is the message expected below.
    row->CreateFields(1);
    t.root.ForgetField(&missing);
    TFreeMutiField records;
    // Attach comes before the next line because that line already uses the field's Multi.
    records.Attach(&missing);
    missing.Multi->FieldIndex = 3;
    try {
        t.root.GetNodeFieldValue(sec, &missing);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field [nosuch] Not Find"));
    }
}

TEST(ClassificationSort, ByFieldsAndDataLayers)
{
    Tree t(
        {{"B", "K", "600003", Q(5)}, {"B", "K", "600001", Q(30)}, {"A", "K", "600002", Q(20)}, {"A", "K", "600009", Q(4)}});
    // Ascending by number: the funds total 24 for A and 35 for B, and within A the 4 goes before
    // the 20. As text, 20 would come before 4.
    t.root.AddSortField(QStringLiteral("qty"), true);
    t.root.SortTree();
    EXPECT_EQ(t.Fund(0)->Caption, QStringLiteral("A")) << "24 before 35";
    EXPECT_EQ(t.Fund(0)->GetItem(0)->GetItem(0)->Caption, QStringLiteral("600009"));
    t.root.ClearSortFields();
    t.root.AddSortField(QStringLiteral("code"), false);
    // Limits the sort to the securities. Code now runs downwards, so 600003 leads 600001 inside B
    // while A and B stay where the earlier sort put them.
    t.root.OnlySortDataNode = true;
    t.root.SortTree();
    EXPECT_EQ(t.Fund(0)->Caption, QStringLiteral("A")) << "classification rows keep their order";
    EXPECT_EQ(t.Fund(1)->GetItem(0)->GetItem(0)->Caption, QStringLiteral("600003"));
    try {
        // An unknown field is refused when it is added, before a sort is run.
        t.root.AddSortField(QStringLiteral("price"), true);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("排序时，字段price不存在！"));
    }
}

TEST(ClassificationSearch, ExpandsThePathOfTheFirstMatch)
{
    Tree t({{"F", "K", "600000", Q(1)}, {"F", "L", "000001", Q(2)}, {"G", "K", "600000", Q(3)}});
    // Two classes named K are two separate rows.
    EXPECT_NE(t.Fund(0)->GetItem(0), t.Fund(1)->GetItem(0));
    // Closes everything, so just the two funds show and each row that appears later was opened by
    // a search.
    t.root.Collapse(true);
    // The result counts rows from 1, with 0 for no match. Opening F shows F, K, L, which makes L
    // row 3.
    ASSERT_EQ(t.root.RecordCount(), 2);
    // Class L shows code 000001 as its common value, so it is the first match by code.
    EXPECT_EQ(t.root.FindByExpression(QStringLiteral("[code]='000001'"), foNoPartialCompare), 3);
    const int row = t.root.FindByExpression(QStringLiteral("[theLayerField]='000001'"), foNoPartialCompare);
    EXPECT_EQ(row, 4);  // F, K, L, 000001
    // GetRowData counts from 0, so the found row is lowered by one.
    EXPECT_EQ(t.root.GetRowData(row - 1)->Node->Caption, QStringLiteral("000001"));
    EXPECT_FALSE(t.Fund(0)->GetItem(0)->GetExpanded()) << "other branches stay collapsed";
    // No match, a null test and a blank expression all answer 0 instead of throwing, unlike
    // GetRowData past the last row.
    EXPECT_EQ(t.root.FindByExpression(QStringLiteral("[code]='999999'"), 0), 0);
    EXPECT_EQ(t.root.FindByExpression(QStringLiteral("[code] is null"), 0), 0) << "null tests answer false";
    EXPECT_EQ(t.root.FindByExpression(QStringLiteral("   "), 0), 0);
    try {
        t.root.GetRowData(99);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("GetRowData出错！无对应行99"));
    }
}

TEST(ClassificationRows, SequenceSaveRestoreAndClear)
{
    Tree t({{"F", "K", "600000", Q(1)}, {"F", "L", "000001", Q(2)}});
    TjwTreeNode* l = t.Fund(0)->GetItem(1);
    const int seq = l->RowData->Sequence;
    // Rows count from 0 here (F, K, 600000, L), and a miss gives -1, since 0 is a valid row. The
    // next check starts from a hint below the target and must still find it.
    EXPECT_EQ(t.root.FindRowBySequence(1, seq), 3);
    EXPECT_EQ(t.root.FindRowBySequence(4, seq), 3) << "the hint row first";
    EXPECT_EQ(t.root.FindRowBySequence(1, 999), -1);
    l->Collapse(false);
    t.root.SaveExpandState();
    // Opens L again so that the restore has something to undo; K was open when the state was saved
    // and must stay so.
    t.root.Expand(true);
    ASSERT_TRUE(t.root.RestoreExpandState());
    EXPECT_FALSE(l->GetExpanded());
    EXPECT_TRUE(t.Fund(0)->GetItem(0)->GetExpanded());
    int visits = 0;
    // L is collapsed at this point, so a count of 5 shows that hidden rows are visited too. The
    // current row is set just during the walk and is null after it.
    t.root.ForEachRow([&] { visits += t.root.CurrentRowData() ? 1 : 0; });
    EXPECT_EQ(visits, 5);
    EXPECT_EQ(t.root.CurrentRowData(), nullptr);
    int freed = 0;
    t.root.OnFreeRowNode = [&](TTreeRowData*) { ++freed; };
    t.root.Clear();
    // The event fires once for each row, hidden ones included: one fund, two classes and two
    // securities.
    EXPECT_EQ(freed, 5);
    EXPECT_EQ(t.root.DataCount, 0);
    EXPECT_EQ(t.root.RecordCount(), 0);
    // Clearing the tree leaves no saved state to go back to, and the call reports that with false.
    EXPECT_FALSE(t.root.RestoreExpandState());
}
