// The query pane base: the load interval and counters, paired tree-state saves, nested
// expanded rows and marked rows kept across a reload, and the operation bracket.
#include "orders/queries/formmaindetailbase.h"

#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/treefixture.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <climits>

using testing_support::PositionRow;

namespace {

// A pane whose load reopens a small fund -> class -> security tree.
class TestPane : public orders::TfrmMainDetailBase {
public:
    // The code field is added first, so it is column 0 of the tree, the column Visible, RowOf and
    // Marked read as the key. The builder runs over kwqrybase each time the tree opens, so the
    // source has to be filled before that.
    TestPane()
    {
        kwtrqrybase->AddField(QStringLiteral("code"), kwfield::ftString, 10);
        kwtrqrybase->AddField(QStringLiteral("qty"), kwfield::ftFloat);
        kwtrqrybase->SetBeginBuildTree(
            [this](TDBTreeNode* root) { testing_support::BuildByFundAndClass(root, *kwqrybase); });
        // The pane reads its time from now, so a test sets the load interval by hand and no real
        // waiting is involved.
        Clock = [this] { return now; };
        LastLoadTime = 0;
    }
    void QueryData() override
    {
        // The steps depend on each other: the builder reads kwqrybase during Open, so the source
        // is refilled first and the tree closed before it is opened again. IncQueryCount comes
        // last because a count above zero stands for a completed load.
        ++loads;
        testing_support::LoadPositions(*kwqrybase, rows);
        kwtrqrybase->Close();
        kwtrqrybase->Open();
        IncQueryCount();
    }
    qint64 now = 0;
    int loads = 0;
    // Gives the tree F with classes K (two securities) and L, and G with the single class M.
    std::vector<PositionRow> rows{
        {"F", "K", "600000", 60}, {"F", "K", "600001", 40}, {"F", "L", "000001", 5}, {"G", "M", "600036", 1}};
};

class DetailBase : public ::testing::Test {
protected:
    ProbeSkin skin;
    TestPane pane;
    void SetUp() override
    {
        pane.resize(400, 300);
        pane.show();
    }
    // Lists the rows the tree has open at the moment, in display order. Children of a collapsed
    // row are missing, so the list shows the expansion state as well.
    QStringList Visible()
    {
        QStringList out;
        for (int r = 0; r < pane.kwtrqrybase->RecordCount(); ++r)
            out << pane.kwtrqrybase->TextAt(r, 0);
        return out;
    }
    // Gives -1 for a key that is not visible, so a parent has to be expanded before its child is
    // looked up. RecNo counts from 1, hence the + 1 at the callers.
    int RowOf(const QString& key) { return int(Visible().indexOf(key)); }
    void Expand(const QString& key)
    {
        pane.kwtrqrybase->SetRecNo(RowOf(key) + 1);
        pane.kwtrqrybase->ExpandLevel(false);
    }
    QStringList Marked()
    {
        QStringList out;
        for (const QModelIndex& i : pane.DBGridEh1->selectionModel()->selectedRows())
            out << pane.kwtrqrybase->TextAt(i.row(), 0);
        // The selection model promises no order for its rows, so they are sorted before being
        // compared.
        out.sort();
        return out;
    }
};

TEST_F(DetailBase, AShowLoadsOnceAndCollapsesTheTree)
{
    EXPECT_EQ(pane.loads, 1);
    EXPECT_EQ(pane.ShowCount, 1);
    EXPECT_EQ(Visible(), (QStringList{"F", "G"}));
    pane.hide();
    pane.ShowCount = 99999999;
    pane.show();
    EXPECT_EQ(pane.ShowCount, 1) << "the show counter wraps to 1";
    EXPECT_EQ(pane.loads, 2);
}

TEST_F(DetailBase, LoadIntervalIsStrictAndTheQueryCountWraps)
{
    // With the clock at 1000, a time of 1800 gives a difference of 800, which is refused, and 1801
    // gives 801, which passes. A refusal leaves LastLoadTime alone, so repeated attempts do not
    // push the next load further away.
    pane.MinLoadInterval = 800;
    pane.LastLoadTime = 1000;
    pane.now = 1800;
    EXPECT_FALSE(pane.CanRefreshNow()) << "exactly the interval is not enough";
    EXPECT_EQ(pane.LastLoadTime, 1000);
    pane.now = 1801;
    EXPECT_TRUE(pane.CanRefreshNow());
    EXPECT_EQ(pane.LastLoadTime, 1801) << "an allowed load restarts the clock";
    EXPECT_FALSE(pane.CanRefreshNow());

    // Adding one to INT_MAX would overflow a signed int. The counter restarts at 1, not 0, because
    // 0 means that no load has completed.
    pane.QueryCount = INT_MAX;
    pane.IncQueryCount();
    EXPECT_EQ(pane.QueryCount, 1);
}

TEST_F(DetailBase, AnUnpairedRestoreDoesNothingAndKeepsUserRefresh)
{
    Expand(QStringLiteral("F"));
    pane.UserRefresh = true;
    pane.RestoreTreeState();
    EXPECT_EQ(pane.SaveDepth, 0);
    EXPECT_TRUE(pane.UserRefresh);
    EXPECT_EQ(Visible(), (QStringList{"F", "K", "L", "G"})) << "nothing collapsed";
    // Saves nest: two of them need two restores, so after one restore the depth is still 1.
    pane.SaveTreeState();
    pane.SaveTreeState();
    EXPECT_EQ(pane.SaveDepth, 2);
    pane.RestoreTreeState();
    EXPECT_FALSE(pane.UserRefresh) << "a paired restore clears it";
    EXPECT_EQ(pane.SaveDepth, 1);
}

TEST_F(DetailBase, ARefreshReopensNestedExpandedRowsAndRemarksRows)
{
    Expand(QStringLiteral("F"));
    Expand(QStringLiteral("K"));
    Expand(QStringLiteral("G"));
    ASSERT_EQ(Visible(), (QStringList{"F", "K", "600000", "600001", "L", "G", "M"}));
    QItemSelectionModel* sel = pane.DBGridEh1->selectionModel();
    // Moving the cursor in Expand may leave a row selected, so the selection starts empty and
    // holds just the two keys marked below.
    sel->clearSelection();
    for (const char* key : {"600001", "M"})
        sel->select(pane.dsbase->index(RowOf(QString::fromLatin1(key)), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // N is unknown to the saved state. It has to appear under the reopened G, yet stay closed
    // itself.
    pane.rows.push_back({"G", "N", "600519", 2});
    pane.btnRefreshClick();
    EXPECT_EQ(pane.loads, 2);
    EXPECT_EQ(Visible(), (QStringList{"F", "K", "600000", "600001", "L", "G", "M", "N"}))
        << "exactly the expanded rows with children open again; M and N stay closed";
    EXPECT_EQ(Marked(), (QStringList{"600001", "M"}));
    EXPECT_EQ(pane.SaveDepth, 0);
}

TEST_F(DetailBase, AnOperationBeforeTheFirstLoadOnlyDisablesTheGridAndTheRowComesBackByKey)
{
    // SetUp has already shown and loaded the pane, so the count is put back to 0 to stand for the
    // time before a first load.
    pane.QueryCount = 0;
    pane.QryBaseDataOpPre();
    EXPECT_FALSE(pane.DBGridEh1->isEnabled());
    EXPECT_EQ(pane.SaveDepth, 0) << "nothing remembered before a load completed";
    pane.AfterRefresh();
    EXPECT_TRUE(pane.DBGridEh1->isEnabled());
    EXPECT_FALSE(pane.kwtrqrybase->IsUpdating());

    pane.QueryCount = 1;
    Expand(QStringLiteral("G"));
    pane.kwtrqrybase->SetRecNo(RowOf(QStringLiteral("M")) + 1);
    pane.QryBaseDataOpPre();
    EXPECT_EQ(pane.CurrentKey, QStringLiteral("M"));
    pane.QueryData();
    pane.AfterRefresh();
    EXPECT_EQ(pane.kwtrqrybase->TextAt(pane.kwtrqrybase->RecNo() - 1, 0), QStringLiteral("M"));

    pane.QryBaseDataOpPre();
    // The last source row is the one security under G and M, so removing it takes both of those
    // rows out of the tree and the remembered key M finds nothing.
    pane.rows.pop_back();
    pane.QueryData();
    pane.AfterRefresh();
    EXPECT_EQ(pane.kwtrqrybase->RecNo(), 1) << "a row that is gone sends the cursor to the first row";
    EXPECT_TRUE(pane.DBGridEh1->isEnabled());
}

}  // namespace
