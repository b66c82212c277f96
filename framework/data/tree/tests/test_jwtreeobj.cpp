/*
 * Checks the counts and row lookups a tree keeps against a slow recount, then its sorting, and the
 * value history of the field records that a row carries. The random test applies one operation at
 * a time to the real tree and to a mirror of open flags, and compares the two after every step.
 * The mirror reads the shape from the real tree and holds just the open state itself, so its flags
 * must be updated in step with each operation. The last test runs the same steps on two rows
 * emptied in different ways and compares what they hold.
 */
#include "framework/data/tree/jwtreeobj.h"

#include "framework/data/common/kwerror.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unordered_map>

namespace {

// A mirror of the expand state kept by plain flags, recounted by walking the tree.
struct Mirror {
    // Keyed by address, so the entries of a freed node must go with it: a later node allocated at
    // the same address would otherwise inherit its flag.
    std::unordered_map<TjwTreeNode*, bool> expanded;

    // A node without an entry counts as open, so new nodes need no registration and erasing an
    // entry means the same as opening the node.
    bool Open(TjwTreeNode* n) const
    {
        auto it = expanded.find(n);
        return it == expanded.end() || it->second;
    }
    // Appends rows in display order, a parent before its children, and leaves out n itself. The
    // index in out is therefore the row number that GetVisibleNode is expected to use.
    void VisibleRows(TjwTreeNode* n, std::vector<TjwTreeNode*>& out) const
    {
        for (TjwTreeNode* c : n->Children()) {
            out.push_back(c);
            if (Open(c))
                VisibleRows(c, out);
        }
    }
    // Descendants of n with a closed node between n (included) and themselves.
    int HiddenWithin(TjwTreeNode* n, bool hidden) const
    {
        int count = 0;
        // The level test keeps the root from hiding anything, since it is not a row. For a{b{b1},
        // c}, closing b alone gives 1 for a (b1); closing a as well gives 3, because hidden is
        // passed down and b1 is counted once however many closed nodes lie above it.
        const bool closed = hidden || (n->Level > 0 && !Open(n));
        for (TjwTreeNode* c : n->Children())
            count += (closed ? 1 : 0) + HiddenWithin(c, closed);
        return count;
    }
    int Descendants(TjwTreeNode* n) const
    {
        int count = 0;
        for (TjwTreeNode* c : n->Children())
            count += 1 + Descendants(c);
        return count;
    }
    // Leaves n itself to the caller. Childless nodes get no entry: a leaf counts as open, so a
    // child added to it later is expected to show.
    void SetAll(TjwTreeNode* n, bool open)
    {
        for (TjwTreeNode* c : n->Children()) {
            if (c->HasChildren())
                expanded[c] = open;
            SetAll(c, open);
        }
    }
};

// Walks the same order as VisibleRows but ignores the open state, so hidden nodes are included. It
// appends without clearing out, and n itself is not added.
void Collect(TjwTreeNode* n, std::vector<TjwTreeNode*>& out)
{
    for (TjwTreeNode* c : n->Children()) {
        out.push_back(c);
        Collect(c, out);
    }
}

// primed: a row asked for just before the change, asked first after it (the tree keeps its
// last answer while its shape stands).
void CheckAgainstMirror(TjwTreeNode& root, const Mirror& m, const std::string& where, int primed = -1)
{
    std::vector<TjwTreeNode*> rows;
    m.VisibleRows(&root, rows);
    // This must stay the first query. Any lookup before it could replace the kept answer, and a
    // stale one would go unnoticed. A row that no longer exists after the change must give null.
    if (primed >= 0) {
        ASSERT_EQ(root.GetVisibleNode(primed), primed < int(rows.size()) ? rows[size_t(primed)] : nullptr)
            << where << " primed row " << primed;
    }
    ASSERT_EQ(root.VisibleCount(), static_cast<int>(rows.size())) << where;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The two lookups are checked as inverses: row to node here, node back to row on the next
        // line.
        ASSERT_EQ(root.GetVisibleNode(static_cast<int>(i)), rows[i]) << where << " row " << i;
        ASSERT_EQ(rows[i]->VisibleRowOf(), static_cast<int>(i)) << where;
    }
    EXPECT_EQ(root.GetVisibleNode(static_cast<int>(rows.size())), nullptr);
    std::vector<TjwTreeNode*> all;
    Collect(&root, all);
    // Collect leaves the root out, yet its totals are what the visible count of the whole tree has
    // to agree with.
    all.push_back(&root);
    for (TjwTreeNode* n : all) {
        ASSERT_EQ(n->DescendantCount, m.Descendants(n)) << where;
        // Passing false starts the recount at n, so closed ancestors of n do not add to its own
        // HiddenCount.
        ASSERT_EQ(n->HiddenCount, m.HiddenWithin(n, false)) << where << " level " << n->Level;
    }
}

}  // namespace

// Runs 40 seeds of 300 steps, each seed with a fresh tree. Of the ten op values, 0 to 3 add, 4
// frees, 5 and 6 collapse, 7 and 8 expand, and 9 acts on the root, so trees tend to grow and still
// lose branches.
TEST(TreeNodeCounts, RandomOperationsMatchANaiveRecount)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        TjwTreeNode root;
        Mirror m;
        std::vector<TjwTreeNode*> nodes;
        // Collects the nodes anew on each call because the previous step may have freed some. The
        // empty check has to come first: size() - 1 would wrap around for an empty list.
        auto pick = [&]() -> TjwTreeNode* {
            nodes.clear();
            Collect(&root, nodes);
            if (nodes.empty())
                return nullptr;
            return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        };
        for (int step = 0; step < 300; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 9)(rng);
            TjwTreeNode* n = pick();
            const bool recursive = rng() % 2;
            // Names the seed and step in a failure message, so that the failing sequence can be
            // run again.
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                                      std::to_string(op);
            // The upper bound is inclusive, so the row just past the end is asked for too and a
            // kept null answer is tested as well.
            const int primed = std::uniform_int_distribution<int>(0, root.VisibleCount())(rng);
            root.GetVisibleNode(primed);
            // An empty tree has no node to work on, so whatever op was drawn becomes an add under
            // the root.
            if (op <= 3 || !n) {
                TjwTreeNode* parent = (!n || rng() % 4 == 0) ? &root : n;
                root.AddChild(parent, QStringLiteral("n"), false);
            } else if (op == 4) {
                // Read before the free, as n cannot be asked for its parent afterwards.
                TjwTreeNode* parent = n->Parent();
                m.expanded.erase(n);
                std::vector<TjwTreeNode*> gone;
                // The branch has to be walked while it still exists; after FreeTreeNode these
                // pointers serve for nothing.
                Collect(n, gone);
                for (TjwTreeNode* g : gone)
                    m.expanded.erase(g);
                root.FreeTreeNode(n);
                // A parent that loses its last child is expected to count as open again, so a
                // child added to it later shows.
                if (parent && !parent->HasChildren())
                    m.expanded.erase(parent);
            } else if (op <= 6) {
                n->Collapse(recursive);
                // Collapsing a leaf is expected to leave no trace, hence no entry for it.
                if (n->HasChildren())
                    m.expanded[n] = false;
                if (recursive)
                    m.SetAll(n, false);
            } else if (op <= 8) {
                n->Expand(recursive);
                // Without recursive, just n opens and closed nodes below it keep their entries, so
                // they must come back closed.
                m.expanded.erase(n);
                if (recursive)
                    m.SetAll(n, true);
            } else {
                const bool all = rng() % 2;
                if (all) {
                    // On the root the operation is expected to reach its direct children, and the
                    // levels below them just when recursive is set.
                    root.Expand(recursive);
                    for (TjwTreeNode* c : root.Children()) {
                        m.expanded.erase(c);
                        if (recursive)
                            m.SetAll(c, true);
                    }
                } else {
                    root.Collapse(recursive);
                    for (TjwTreeNode* c : root.Children()) {
                        if (c->HasChildren())
                            m.expanded[c] = false;
                        if (recursive)
                            m.SetAll(c, false);
                    }
                }
            }
            CheckAgainstMirror(root, m, where, primed);
            // An ASSERT in the helper leaves the helper alone, not this test. Stopping at the
            // first bad step keeps the later steps from burying it under follow-up failures.
            if (HasFatalFailure() || HasFailure())
                return;
        }
    }
}

TEST(TreeNodeCounts, CollapseAndExpandKeepGrandchildState)
{
    TjwTreeNode root;
    // A null parent places the node directly under the root.
    TjwTreeNode* a = root.AddChild(nullptr, QStringLiteral("a"), false);
    TjwTreeNode* b = root.AddChild(a, QStringLiteral("b"), false);
    root.AddChild(b, QStringLiteral("b1"), false);
    root.AddChild(a, QStringLiteral("c"), false);
    b->Collapse(false);
    ASSERT_EQ(root.VisibleCount(), 3);  // a, b, c
    // Closing a hides b, b1 and c, although b1 was already hidden by b; it must not be subtracted
    // twice.
    a->Collapse(false);
    EXPECT_EQ(root.VisibleCount(), 1);
    EXPECT_FALSE(b->GetExpanded());
    a->Expand(false);
    EXPECT_EQ(root.VisibleCount(), 3);
    EXPECT_FALSE(b->GetExpanded()) << "the grandchild stays collapsed";
    a->Collapse(false);
    // The recursive form opens b as well, which brings b1 back: a, b, b1, c.
    a->Expand(true);
    EXPECT_EQ(root.VisibleCount(), 4);

    // A child under a collapsed node stays out of sight; one under the root shows.
    a->Collapse(false);
    root.AddChild(a, QStringLiteral("d"), false);
    EXPECT_EQ(root.VisibleCount(), 1);
    root.AddChild(nullptr, QStringLiteral("e"), false);
    EXPECT_EQ(root.VisibleCount(), 2);
    // Rows count from 0, so with a and e showing, 2 is the first row past the end.
    EXPECT_EQ(root.GetVisibleNode(2), nullptr);
    EXPECT_TRUE(root.GetItem(1)->IsLastChild());
    EXPECT_FALSE(a->IsLastChild());
    // An index past the children gives null instead of throwing.
    EXPECT_EQ(root.GetItem(5), nullptr);
}

TEST(TreeNodeCounts, CaptionWithPathAndInsert)
{
    TjwTreeNode root;
    TjwTreeNode* a = root.AddChild(nullptr, QStringLiteral("A"), false);
    // The last argument makes the caption carry the parent's caption after its own text, hence BA
    // and not AB.
    TjwTreeNode* b = root.AddChild(a, QStringLiteral("B"), true);
    EXPECT_EQ(b->Caption, QStringLiteral("BA"));
    // The position comes first and the parent second. Index 0 puts the new node ahead of the
    // existing child B.
    TjwTreeNode* first = root.InsertChild(0, a, false, QStringLiteral("first"));
    EXPECT_EQ(a->GetItem(0), first);
    EXPECT_EQ(b->Level, 2);
}

TEST(TreeNodeSort, StableAndOnlyWithAComparison)
{
    TjwTreeNode root;
    const char* captions[] = {"b1", "a1", "b2", "a2", "c1", "a3"};
    for (const char* c : captions)
        root.AddChild(nullptr, QString::fromLatin1(c), false);
    root.Sort(false);
    EXPECT_EQ(root.GetItem(0)->Caption, QStringLiteral("b1")) << "no comparison keeps the order";
    // Compares the first letter alone, so a1, a2 and a3 are equal to it and their final order can
    // come just from the sort being stable.
    root.SetSortCompare([](TjwTreeNode* x, TjwTreeNode* y) { return x->Caption[0].unicode() - y->Caption[0].unicode(); });
    root.SetSortCompare(TjwNodeCompare());  // an unassigned method keeps the previous one
    // Asks for row 1 before the sort so that its answer is kept; the same question afterwards must
    // give a2, not the kept a1.
    ASSERT_EQ(root.GetVisibleNode(1)->Caption, QStringLiteral("a1"));
    root.Sort(false);
    EXPECT_EQ(root.GetVisibleNode(1)->Caption, QStringLiteral("a2")) << "a sort moves the rows";
    QStringList order;
    for (TjwTreeNode* c : root.Children())
        order << c->Caption;
    EXPECT_EQ(order, (QStringList{"a1", "a2", "a3", "b1", "b2", "c1"}));
}

TEST(FieldDataHistory, UndoWalksBack)
{
    TFieldData d;
    d.SetValue(QStringLiteral("A"));
    // The first assignment also becomes the initial value.
    EXPECT_EQ(d.InitValue, QStringLiteral("A"));
    d.SetValue(QStringLiteral("B"));
    d.SetValue(QStringLiteral("C"));
    d.SetValue(QStringLiteral("D"));
    ASSERT_EQ(d.HistoryCount(), 4);
    QStringList history;
    for (int i = 0; i < d.HistoryCount(); ++i)
        history << d.HistoryAt(i);
    EXPECT_EQ(history, (QStringList{"A", "B", "C", "D"}));
    // Undo drops the newest entry and takes Value and OldValue from the last two left: A, B, C, D
    // becomes A, B, C, so Value is C and OldValue is B.
    d.Undo();
    EXPECT_EQ(d.Value, QStringLiteral("C"));
    EXPECT_EQ(d.OldValue, QStringLiteral("B"));
    d.Undo();
    EXPECT_EQ(d.Value, QStringLiteral("B"));
    EXPECT_EQ(d.OldValue, QStringLiteral("A"));
    d.Undo();
    EXPECT_EQ(d.Value, QStringLiteral("A"));
    // With one entry left there is no earlier value to show.
    EXPECT_EQ(d.OldValue, QString());
    d.Undo();
    EXPECT_EQ(d.Value, QStringLiteral("A")) << "a single entry stays";
    EXPECT_EQ(d.HistoryCount(), 1);
    d.Reset();
    EXPECT_EQ(d.State, 0);
    // After a reset the initial value is the NeverAssigned marker again, not the first text A.
    EXPECT_EQ(d.InitValue, TFieldData::NeverAssigned());
    EXPECT_EQ(d.HistoryCount(), 0);
    // Undo with no history at all must leave the value empty.
    d.Undo();
    EXPECT_TRUE(d.Value.isEmpty());
}

TEST(FieldDataHistory, TypedReadsOfEmptyAndBadText)
{
    TFieldData d;
    // Empty text reads as zero or false, but a date has no such neutral value and throws instead.
    EXPECT_EQ(d.AsFloat(), 0.0);
    EXPECT_EQ(d.AsInteger(), 0);
    EXPECT_FALSE(d.AsBoolean());
    try {
        d.AsDateTime();
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("FieldValue Is Null"));
    }
    d.SetAsFloat(1.25);
    EXPECT_EQ(d.Value, QStringLiteral("1.25"));
    d.SetValue(QStringLiteral("abc"));
    // Text that is not a number throws, unlike empty text, which reads as 0.
    EXPECT_THROW(d.AsFloat(), KwError);
    d.SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    EXPECT_EQ(d.Value, QStringLiteral("20240305 09:30:00"));
    EXPECT_EQ(d.AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));

    TTreeRowData row;
    row.CreateFields(2);
    try {
        // Two fields have the indexes 0 and 1, so 2 is the first one out of range.
        row.GetField(2);
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (2)"));
    }
    // The records are made at the first read: a row never read still counts its fields, and
    // fields added after a read keep what the first ones hold.
    row.ClearFields();
    EXPECT_EQ(row.FieldCount(), 2);
    row.GetField(1)->SetValue(QStringLiteral("x"));
    // CreateFields adds to the fields already there, 2 + 3 = 5, and does not replace them.
    row.CreateFields(3);
    EXPECT_EQ(row.FieldCount(), 5);
    EXPECT_EQ(row.GetField(1)->Value, QStringLiteral("x"));
    EXPECT_FALSE(row.GetField(4)->IsCached());
    row.ClearFields();
    EXPECT_FALSE(row.GetField(1)->IsCached());
    // FreeFields drops the fields themselves, while ClearFields empties them and keeps their
    // number.
    row.FreeFields();
    EXPECT_EQ(row.FieldCount(), 0);
    EXPECT_THROW(row.GetField(0), KwError);
}

namespace {

// Everything a record holds that a reader or an undo can reach.
QStringList RecordState(const TFieldData& d)
{
    // A null and an empty QString compare equal, so nullness is written out as a word; otherwise a
    // record holding the wrong one of the two would pass.
    QStringList s{d.Value,
                  d.Value.isNull() ? "null" : "text",
                  d.OldValue,
                  d.OldValue.isNull() ? "null" : "text",
                  d.InitValue,
                  d.Changed ? "changed" : "-",
                  QString::number(d.State)};
    for (int i = 0; i < d.HistoryCount(); ++i)
        s << d.HistoryAt(i);
    return s;
}

QStringList RowState(const TTreeRowData& row)
{
    QStringList s;
    // The bar marks where a field begins, since history lists differ in length. GetField is also
    // how records that a case did not touch are reached, so an emptying still pending shows its
    // effect here.
    for (int i = 0; i < row.FieldCount(); ++i)
        s << QStringLiteral("|") << RecordState(*row.GetField(i));
    return s;
}

}  // namespace

// A row emptied as its records are reached holds what a row emptied at once holds, whatever
// its records held before and however they are used after.
TEST(FieldDataHistory, ARowEmptiedOnUseIsARowEmptiedAtOnce)
{
    using Steps = std::function<void(TTreeRowData&)>;
    // The returned step outlives this call, so it copies its arguments. A null text gives a null
    // QString, while "" gives an empty one that is not null.
    const auto set = [](int i, const char* text) {
        return [=](TTreeRowData& r) { r.GetField(i)->SetValue(text ? QString::fromUtf8(text) : QString()); };
    };
    const auto all = [](std::vector<Steps> steps) {
        return [=](TTreeRowData& r) {
            for (const Steps& s : steps)
                s(r);
        };
    };
    const Steps none = [](TTreeRowData&) {};
    const Steps stale = [](TTreeRowData& r) { r.GetField(2)->MarkStale(); };
    const Steps undo = [](TTreeRowData& r) { r.GetField(1)->Undo(); };
    // Read from the source and set, as a tree writes a field; a text, a figure and a null.
    const Steps written = all({set(1, "3900.2"), set(1, "4000"), set(2, "限价"), set(2, nullptr), set(3, "")});
    const Steps longHistory = all({set(1, "a"), set(1, "b"), set(1, "c"), set(1, "d"), stale, undo});
    const struct {
        const char* name;
        // The first steps fill the row before it is emptied, the second ones use it afterwards.
        Steps before, after;
    } cases[] = {
        {"a row never read", none, written},
        {"texts, figures and nulls written", written, written},
        {"a history list, a stale mark and an undo", longHistory, written},
        {"written before, nothing after", written, none},
        {"written after, then undone", longHistory, all({written, undo, undo})},
        {"marked stale only", stale, stale},
        {"emptied again before any use", written,
         [](TTreeRowData& r) {
             // Empties the row again while the first emptying may still be pending; the two
             // together must act as one.
             r.ClearFieldsOnUse();
             r.GetField(3)->SetValue(QStringLiteral("x"));
         }},
        {"emptied at once after a use", written,
         [&](TTreeRowData& r) {
             // Touches one record, so the others are still waiting when ClearFields empties the
             // whole row.
             r.GetField(1)->SetValue(QStringLiteral("y"));
             r.ClearFields();
             written(r);
         }},
        {"fields added after", written,
         [&](TTreeRowData& r) {
             // The row had four fields, so the new ones are 4 and 5; they join while the old
             // records may still await emptying.
             r.CreateFields(2);
             r.GetField(5)->SetValue(QStringLiteral("z"));
             written(r);
         }},
    };
    for (const auto& c : cases) {
        TTreeRowData atOnce, onUse;
        for (TTreeRowData* r : {&atOnce, &onUse}) {
            r->CreateFields(4);
            c.before(*r);
        }
        // The rows have had identical steps so far and get identical ones after this, so a
        // difference in the end can come just from how they were emptied.
        atOnce.ClearFields();
        onUse.ClearFieldsOnUse();
        c.after(atOnce);
        c.after(onUse);
        EXPECT_EQ(RowState(onUse), RowState(atOnce)) << c.name;
    }
}
