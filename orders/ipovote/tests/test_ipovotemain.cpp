// The IPO and vote desk's panes by the operator's rights on its menu and the company's
// instruction mode, F5 and the ticket's lowest height.

#include "orders/ipovote/ipovotemain.h"

#include "orders/ipovote/ipogrid.h"
#include "orders/ipovote/ipovoteentrustquery.h"
#include "orders/ipovote/ipovoteinstrquery.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwedit.h"

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Opens the desk's main window under different menu rights and instruction modes and checks which
// pages and child panes it creates. Rights and InstructionMode write to the database and must run
// before the window is constructed, since each test builds its window from those settings. The
// later tests drive the shown window: the refresh action must reach the query on the active page,
// and a double click in the instruction query must travel through to the ticket grid.
class IpoVoteMain : public ViewDesk {
protected:
    void Rights(const char* rights)
    {
        // Both helpers also give Exec the name of the table they changed. The rights are a string
        // of digits, here 1 for the IPO page and 2 for the vote page.
        Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 2 and vc_menu_no = '5515'")
                 .arg(QLatin1String(rights)),
             QStringLiteral("topmenurights"));
    }
    void InstructionMode(int mode)
    {
        Exec(QStringLiteral("update tcompanyinfo set c_instruction_mode = '%1' where l_company_no = 1").arg(mode),
             QStringLiteral("tcompanyinfo"));
    }
};

TEST_F(IpoVoteMain, PanesFollowTheRightsAndTheInstructionMode)
{
    // InstrPage stands for the IPO instruction page only. It is false for rights "2" because the
    // whole IPO page is gone, and false for "12" in mode 2 because that mode has no instruction
    // page.
    const struct {
        const char* Rights;
        int Mode;
        bool Ipo, Vote, InstrPage;
    } cases[] = {
        {"12", 1, true, true, true},
        {"1", 1, true, false, true},
        {"2", 1, false, true, false},
        {"12", 2, true, true, false},
    };
    for (const auto& c : cases) {
        Rights(c.Rights);
        InstructionMode(c.Mode);
        TfrmIpoVoteMain w;
        const std::string what = std::string(c.Rights) + " mode " + std::to_string(c.Mode);
        EXPECT_EQ(TfrmIpoVoteMain::PageShown(w.pgcMain, w.tsIpo), c.Ipo) << what;
        EXPECT_EQ(TfrmIpoVoteMain::PageShown(w.pgcMain, w.tsVote), c.Vote) << what;
        // The child panes are tested by pointer: without the right they are not created at all,
        // rather than created and hidden.
        EXPECT_EQ(w.IpoGrid != nullptr, c.Ipo) << what;
        EXPECT_EQ(w.IpoEntrustQuery != nullptr, c.Ipo) << what;
        EXPECT_EQ(w.IpoInstrQuery != nullptr, c.Ipo && c.InstrPage) << what;
        // The inner pages are looked at only with the IPO right, because IpoEntrustQuery and
        // IpoGrid are null otherwise and must not be dereferenced.
        if (c.Ipo) {
            EXPECT_EQ(TfrmIpoVoteMain::PageShown(w.PageControl1, w.tsIpoInstr), c.InstrPage) << what;
            EXPECT_EQ(w.pgcMain->ActivePage(), w.tsIpo) << what;
            // isHidden is used because this window is never shown: isVisible would be false for
            // every child here and would prove nothing.
            EXPECT_TRUE(w.IpoEntrustQuery->pnl1->isHidden() && w.IpoEntrustQuery->pnltop->isHidden()) << what;
            EXPECT_EQ(w.IpoGrid->parentWidget(), w.pnlGrid) << what;
        } else {
            EXPECT_EQ(w.pgcMain->ActivePage(), w.tsVote) << what;
        }
        if (c.Vote && c.Mode == 2) {
            EXPECT_FALSE(TfrmIpoVoteMain::PageShown(w.pgcVoteQuery, w.tsVoteInstrQry)) << what;
        }
    }
}

TEST_F(IpoVoteMain, RefreshKeyReloadsTheQueryShownAndTheTicketKeepsItsHeight)
{
    Rights("12");
    InstructionMode(1);
    TfrmIpoVoteMain w;
    TLayoutInfo layout;
    w.GetLayoutInfo(layout);
    EXPECT_TRUE(layout.LayoutFile.endsWith(QStringLiteral("/config/ipovotelayout.cfg")));
    EXPECT_EQ(layout.LayoutRes, QStringLiteral("IPOVOTE_LAYOUT"));
    w.show();
    // Read after show(), so loads caused by opening the window are not counted.
    const int instrLoads = w.IpoInstrQuery->QueryCount;
    w.PageControl1->SetActivePage(w.tsIpoInstr);
    w.actRefresh->trigger();
    // The count was taken before the page was activated, so activating it and refreshing together
    // cost exactly one load.
    EXPECT_EQ(w.IpoInstrQuery->QueryCount, instrLoads + 1);
    w.PageControl1->SetActivePage(w.tsIpoEntrust);
    // Here the count is taken after the page change, so only the load made by the refresh action
    // is measured.
    const int entrustLoads = w.IpoEntrustQuery->QueryCount;
    w.actRefresh->trigger();
    EXPECT_EQ(w.IpoEntrustQuery->QueryCount, entrustLoads + 1);

    w.Splitter1->setSizes({w.Splitter1->height() - 100, 100});
    // Called by hand because setSizes does not emit the splitter's moved signal. The lower part
    // was set to 100 and has to come back as 250.
    w.Splitter1Moved();
    EXPECT_EQ(w.Splitter1->sizes().at(1), 250);
    w.close();
    // The window object itself lives until the end of the test, so its members may still be read
    // after close().
    EXPECT_EQ(w.IpoGrid, nullptr) << "the children go with the window";
}

TEST_F(IpoVoteMain, DoubleClickedInstructionLoadsTheTicket)
{
    Rights("12");
    InstructionMode(1);
    SetAccountMode(2);
    TfrmIpoVoteMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.IpoInstrQuery->kwtrqrybase->Active());
    QAbstractItemView* grid = w.IpoInstrQuery->DBGridEh1;
    // The security's row, double-clicked beside its caption (a click on the caption opens it).
    auto* tree = static_cast<QTreeView*>(grid);
    // The search starts at 1 because column 0 carries the tree caption, and it skips hidden
    // columns, which have no area to click on.
    int column = 1;
    while (tree->isColumnHidden(column))
        ++column;
    const QModelIndex row = grid->model()->index(0, column);
    // An empty rectangle would send the double click to a meaningless point, and the ticket checks
    // below would then fail for a misleading reason.
    ASSERT_FALSE(grid->visualRect(row).isEmpty());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(row).center());
    EXPECT_EQ(w.IpoGrid->Ipo.InterCode, QStringLiteral("732981SS"));
    EXPECT_EQ(w.IpoGrid->Ipo.FromInstruction, 1);
    // Only the start of the text is compared, so the number of decimals shown in the price box is
    // left open.
    EXPECT_TRUE(w.IpoGrid->edtPrice2->text().startsWith(QStringLiteral("12.36")))
        << w.IpoGrid->edtPrice2->text().toStdString();
}

}  // namespace
