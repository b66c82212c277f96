// The data tree over an in-memory dataset: both build methods, node and cursor following
// each other, inserting, deleting children first, and rows that would loop.
#include "framework/ui/controls/dbtreeview.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"

#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

struct Tree {
    TKwDataSet ds;
    TDBTreeView view;
    QStringList warnings;
    explicit Tree(std::initializer_list<std::tuple<int, int, const char16_t*>> rows,
                  TBuildMethod method = TBuildMethod::bmFilter)
    {
        ds.AddFieldDef(QStringLiteral("no"), kwfield::ftInteger);
        ds.AddFieldDef(QStringLiteral("parentno"), kwfield::ftInteger);
        ds.AddFieldDef(QStringLiteral("name"), kwfield::ftString, 20);
        ds.CreateDataSet();
        for (const auto& [id, parent, name] : rows)
            Add(id, parent, QString::fromUtf16(name));
        view.setObjectName(QStringLiteral("tvPool"));
        view.Warn = [this](const QString& w) { warnings << w; };
        view.SetRootID(-999);
        view.SetIDField(QStringLiteral("no"));
        view.SetParentIDField(QStringLiteral("parentno"));
        view.SetDisplayField(QStringLiteral("name"));
        view.SetBuildMethod(method);
        view.SetDataSource(&ds);
    }
    void Add(int id, int parent, const QString& name)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("no")).SetValue(id);
        ds.FieldByName(QStringLiteral("parentno")).SetValue(parent);
        ds.FieldByName(QStringLiteral("name")).SetValue(name);
        ds.Post();
    }
    QString Shape() const
    {
        // "A(B) C": captions, children in brackets.
        std::function<QString(const QStandardItem*)> walk = [&](const QStandardItem* item) {
            QStringList parts;
            for (int r = 0; r < item->rowCount(); ++r) {
                const QStandardItem* c = item->child(r);
                parts << c->text() + (c->rowCount() ? QStringLiteral("(") + walk(c) + QStringLiteral(")") : QString());
            }
            return parts.join(QLatin1Char(' '));
        };
        return walk(view.TreeModel()->invisibleRootItem());
    }
    qint64 CurrentID() { return ds.FieldByName(QStringLiteral("no")).AsInteger(); }
};

TEST(DBTreeView, BothMethodsBuildTheSameTreeAndKeepTheFilter)
{
    for (const TBuildMethod m : {TBuildMethod::bmFilter, TBuildMethod::bmRaw}) {
        Tree t({{1, -999, u"A"}, {2, 1, u"B"}, {3, -999, u"C"}}, m);
        EXPECT_EQ(t.Shape(), QStringLiteral("A(B) C"));
        EXPECT_TRUE(t.view.isExpanded(t.view.TreeModel()->index(0, 0)));
        EXPECT_TRUE(t.warnings.isEmpty());
        t.ds.SetFilter(QStringLiteral("no <> 3"));
        t.ds.SetFiltered(true);
        t.view.RebuildTree(true);
        EXPECT_EQ(t.Shape(), QStringLiteral("A(B)")) << "the dataset's own filter still applies";
        EXPECT_EQ(t.ds.Filter(), QStringLiteral("no <> 3"));
        EXPECT_TRUE(t.ds.Filtered());

        // Node and cursor follow each other.
        t.view.SelectNode(t.view.NodeOf(2));
        EXPECT_EQ(t.CurrentID(), 2);
        t.ds.First();
        EXPECT_EQ(t.view.SelectedID(), 1);
    }
}

TEST(DBTreeView, InsertDeleteAndTheConfigurationChecks)
{
    Tree t({{1, -999, u"A"}, {2, 1, u"B"}, {3, -999, u"C"}});
    t.view.SelectNode(t.view.NodeOf(2));
    t.view.InsertNode();
    ASSERT_TRUE(t.view.NodeOf(4));
    EXPECT_EQ(t.CurrentID(), 4);
    EXPECT_EQ(t.ds.FieldByName(QStringLiteral("parentno")).AsInteger(), 2);
    EXPECT_EQ(t.ds.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("New item"));
    t.view.TreeModel()->itemFromIndex(t.view.NodeOf(4)->index())->setText(QStringLiteral("D"));
    EXPECT_EQ(t.ds.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("D")) << "a rename is written back";

    // A picture on a node is no rename: the cursor stays and nothing is written.
    t.ds.First();
    int posts = 0;  // rows written
    QObject::connect(&t.ds, &TKwDataSet::RowChanged, [&] { ++posts; });
    for (const qint64 id : {2, 4})
        t.view.NodeOf(id)->setIcon(QIcon(QPixmap(4, 4)));
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(t.CurrentID(), 1);
    t.view.NodeOf(2)->setText(QStringLiteral("B2"));
    EXPECT_GT(posts, 0);
    EXPECT_EQ(t.ds.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("B2"));

    // Two users inserting at once need the back office's numbers, not max + 1.
    t.view.IDSource = [] { return qint64(7001); };
    t.view.SelectNode(t.view.NodeOf(3));
    t.view.InsertNode();
    EXPECT_TRUE(t.view.NodeOf(7001));

    std::vector<qint64> deleted;
    QObject::connect(&t.ds, &TKwDataSet::RowRemoving, [&] { deleted.push_back(t.CurrentID()); });
    t.view.SelectNode(t.view.NodeOf(1));
    t.view.DeleteNode();
    EXPECT_EQ(deleted, (std::vector<qint64>{4, 2, 1})) << "children first, deepest first";
    EXPECT_EQ(t.Shape(), QStringLiteral("C(New item)"));

    t.view.SetIDField(QStringLiteral("parentno"));
    EXPECT_EQ(t.warnings, QStringList{QStringLiteral("tvPool: IDField and ParendIDField cann't refer to the same field!")});
    EXPECT_EQ(t.view.IDField(), QStringLiteral("no"));

    // A refresh without rows keeps what was shown.
    t.ds.EmptyDataSet();
    EXPECT_EQ(t.Shape(), QStringLiteral("C(New item)"));
}

TEST(DBTreeView, DuplicateIDsAndCyclesEndTheBuild)
{
    Tree t({{1, -999, u"A"}, {2, 1, u"B"}, {1, 2, u"A again"}, {5, 6, u"X"}, {6, 5, u"Y"}, {7, 7, u"self"}});
    EXPECT_EQ(t.Shape(), QStringLiteral("A(B)"));
    EXPECT_EQ(t.view.SkippedRows(), 1);
    t.view.SelectNode(t.view.NodeOf(1));
    t.view.DeleteNode();
    EXPECT_EQ(t.Shape(), QString());
}

}  // namespace
