// The instruction pane over the demo desk: zhangwei's dispensed instructions loaded through
// the pane's own statement on the back office, the summary rows built over them and the
// status boxes' filter.
#include "orders/queries/formmaininstrquery.h"

#include "quotes/trendform/trendform.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "backoffice/services/orders/orderbook.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/pushbody.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orders;

// Hosts the pane on a plain sheet over the demo desk. Tests move now_ by hand, and the pane judges
// load intervals and push windows by it.
class InstrPane : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        sheet_ = std::make_unique<QWidget>();
        sheet_->resize(900, 400);
    }
    void TearDown() override
    {
        // The pane sits on the sheet and works through the desk, so the sheet goes before the desk
        // is taken down.
        sheet_.reset();
        ViewDesk::TearDown();
    }
    TfrmMainInstrQuery* Open()
    {
        TfrmMainInstrQuery* pane = CreateInstrQueryPaneCombi(sheet_.get(), nullptr, 2);
        // The clock has to be in place before the sheet is shown, because showing loads the pane.
        // That first load is therefore stamped 100000, the starting value of now_.
        pane->Clock = [this] { return now_; };
        sheet_->show();
        return pane;
    }
    void Reload(TfrmMainInstrQuery* pane)
    {
        // Five seconds forward, so that the load does not count as too soon after the one before.
        now_ += 5000;
        pane->QueryData();
    }
    // The source rows of one instruction as "layer:code:amount:entrusted:dealt:status" texts.
    static QStringList Rows(TfrmMainInstrQuery* pane, int instruction)
    {
        // Reads the source rows, not the tree, so lines under a collapsed summary row are found
        // too. The walk moves the source's cursor, and a caller that needs a certain row has to
        // position it again afterwards.
        QStringList out;
        TKwDataSet* q = pane->kwqrybase;
        if (!q->Active())
            return out;
        for (q->First(); !q->Eof(); q->Next()) {
            if (q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsInteger() != instruction)
                continue;
            // The two statuses stand together without a colon. In "1:-1:10000:2000:1000:22" the
            // row is a top row of mixed code, with 2000 of 10000 entrusted and 1000 dealt, and
            // both statuses are 2.
            out << QStringLiteral("%1:%2:%3:%4:%5:%6%7")
                       .arg(q->FieldByName(QStringLiteral("L_Layer_Num")).AsInteger())
                       .arg(q->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString())
                       .arg(q->FieldByName(QStringLiteral("L_AMOUNT")).AsFloat())
                       .arg(q->FieldByName(QStringLiteral("L_ENTRUST_AMOUNT")).AsFloat())
                       .arg(q->FieldByName(QStringLiteral("L_DEAL_AMOUNT")).AsFloat())
                       .arg(q->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).AsString())
                       .arg(q->FieldByName(QStringLiteral("c_deal_execute_status")).AsString());
        }
        // Lines of one security keep no order among themselves: sorted, the top row first.
        out.sort();
        return out;
    }
    std::unique_ptr<QWidget> sheet_;
    qint64 now_ = 100000;
};

TEST_F(InstrPane, ListsTheTradersDispensedInstructionsWithSummaryRows)
{
    TfrmMainInstrQuery* pane = Open();
    ASSERT_TRUE(pane->kwqrybase->Active());
    // One line: a top row of its own.
    EXPECT_EQ(Rows(pane, 910001), QStringList({QStringLiteral("1:600036SS:10000:0:0:11")}));
    // Three lines over two securities: a summary row of the sums, code mixed, statuses from the sums.
    EXPECT_EQ(Rows(pane, 910002),
              QStringList({QStringLiteral("1:-1:10000:2000:1000:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
                           QStringLiteral("2:600000SS:5000:2000:1000:22"), QStringLiteral("2:600030SS:2000:0:0:11")}));
    // The finished instruction is left out by the default box; the other market and the bond are in.
    EXPECT_TRUE(Rows(pane, 910005).isEmpty());
    EXPECT_EQ(Rows(pane, 910003).size(), 1);
    EXPECT_EQ(Rows(pane, 910004).size(), 1);
    // The footer under the grid: the counts first, then whole sums under the four amounts only.
    const auto footer = [pane](const char* field) {
        return pane->DBGridEh1->FooterCellText(pane->kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index);
    };
    // The text counts 7 top nodes and 9 securities. Ten source rows are loaded: six single lines
    // that are top rows themselves, the summary row of 910002 and its three lines. Without the
    // summary row, 6 + 3 = 9 remain.
    EXPECT_EQ(pane->DBGridEh1->FooterCellText(0), QStringLiteral("7个分类结点;9条证券"));
    double topAmounts = 0, topDealt = 0;
    TKwDataSet* q = pane->kwqrybase;
    // Adds up the top layer alone. The summary row of 910002 already carries the 10000 of its
    // three lines, so adding the lines as well would count that instruction twice.
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("L_Layer_Num")).AsInteger() == 1) {
            topAmounts += q->FieldByName(QStringLiteral("L_AMOUNT")).AsFloat();
            topDealt += q->FieldByName(QStringLiteral("L_DEAL_AMOUNT")).AsFloat();
        }
    // Without a dealt amount the footer comparison would hold for zeros and prove little.
    ASSERT_GT(topDealt, 0);
    EXPECT_EQ(footer("L_AMOUNT"), FormatFloatMask(topAmounts, u"#,##0")) << "a summary row counts once, not its lines";
    EXPECT_EQ(footer("L_DEAL_AMOUNT"), FormatFloatMask(topDealt, u"#,##0"));
    EXPECT_TRUE(footer("VC_REPORT_CODE").isEmpty());
    EXPECT_TRUE(footer("EN_PRICE1").isEmpty()) << "no footer type, no text";
    // The tree: seven top rows, the summary row holding its three lines.
    EXPECT_EQ(pane->kwtrqrybase->GetRootNode()->GetCount(), 7);
    // A row's key joins instruction, modify index, code, unit and layer. A summary row has -1 for
    // code and unit and layer 1; a line below it has its own code and unit and layer 2.
    ASSERT_TRUE(pane->kwtrqrybase->Locate(QStringLiteral("vc_identify_field"), QStringLiteral("910002|1|-1|-1|1")));
    EXPECT_EQ(pane->kwtrqrybase->GetCurrentNode()->GetCount(), 3);
    // RecNo counts from 1 while the grid model's rows count from 0.
    const int row = pane->kwtrqrybase->RecNo() - 1;
    EXPECT_EQ(pane->dsbase->CellText(row, pane->kwtrqrybase->FieldByName(QStringLiteral("VC_REPORT_CODE")).Index),
              QStringLiteral("混合"));
    EXPECT_EQ(pane->dsbase->CellText(row, pane->kwtrqrybase->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).Index),
              QStringLiteral("部分执行"));
}

// The update is run on the back office before the pane opens. The completedBox flag ticks the box
// for fully entrusted lines, which the default filter leaves out, and rows is the sorted outcome
// for instruction 910002.
struct SummaryCase {
    const char* name;
    const char* update;  // on instruction 910002's lines
    bool completedBox;
    QStringList rows;
};

class SummaryRows : public InstrPane, public ::testing::WithParamInterface<SummaryCase> { };

TEST_P(SummaryRows, FollowTheLinesThatPassTheFilter)
{
    const SummaryCase& c = GetParam();
    // Runs before Open, so the pane's first load already reads the changed lines.
    Exec(QString::fromUtf8(c.update), QStringLiteral("tinstructionstock"));
    TfrmMainInstrQuery* pane = Open();
    if (c.completedBox) {
        pane->chkListEntrustCompleted->setChecked(true);
        Reload(pane);
    }
    EXPECT_EQ(Rows(pane, 910002), c.rows);
    // A rebuild of the tree (as a push makes it) finds the rows it made and keeps them.
    pane->kwtrqrybase->Close();
    // Opening builds the tree again over a source that already holds the summary row. The builder
    // has to recognise that row, or the second listing would show it twice or sum it in with the
    // lines.
    pane->kwtrqrybase->Open();
    EXPECT_EQ(Rows(pane, 910002), c.rows) << "after a rebuild";
}

// A summary status comes from the sums and a line's status from its own record. In the last case
// each line has 100 dealt, so the summary holds 300 of 10000 and gets dealt status 2, while two of
// the lines keep the 1 that the update left untouched. In the first case one line passes, so it
// becomes layer 1 and no -1 row is made.
const SummaryCase kSummaryCases[] = {
    // Two of three lines fully entrusted: the one open line is the instruction's top row.
    {"OnePassingLineIsTheTopRow",
     "update tinstructionstock set c_entrust_execute_status = '3', l_today_entrust_amount = l_amount "
     "where l_daily_instruction_no = 910002 and (l_basecombi_id = 121 or vc_inter_code = '600030SS')",
     false,
     {QStringLiteral("1:600000SS:5000:2000:1000:22")}},
    // Every line entrusted and dealt in full: the sums make the summary row complete.
    {"FullSumsGiveComplete",
     "update tinstructionstock set c_entrust_execute_status = '3', c_deal_execute_status = '3', "
     "l_today_entrust_amount = l_amount, l_today_deal_amount = l_amount where l_daily_instruction_no = 910002",
     true,
     {QStringLiteral("1:-1:10000:10000:10000:33"), QStringLiteral("2:600000SS:3000:3000:3000:33"),
      QStringLiteral("2:600000SS:5000:5000:5000:33"), QStringLiteral("2:600030SS:2000:2000:2000:33")}},
    // Entrusted in full, dealt in part.
    {"FullyEntrustedPartlyDealt",
     "update tinstructionstock set c_entrust_execute_status = '3', l_today_entrust_amount = l_amount, "
     "l_today_deal_amount = 100 where l_daily_instruction_no = 910002",
     true,
     {QStringLiteral("1:-1:10000:10000:300:32"), QStringLiteral("2:600000SS:3000:3000:100:31"),
      QStringLiteral("2:600000SS:5000:5000:100:32"), QStringLiteral("2:600030SS:2000:2000:100:31")}},
};
INSTANTIATE_TEST_SUITE_P(Instr, SummaryRows, ::testing::ValuesIn(kSummaryCases), testing_support::ByName());

// One setting of the three status boxes, the direction limit and the dispensed switch, with the
// exact condition text they give and the number of source rows the back office returns for it.
struct FilterCase {
    const char* name;
    bool unCompleted, completed, dealCompleted;
    const char* limit;
    const char* dispensedOnly;
    const char* filterSql;
    int rows;  // source rows loaded, summary rows included
};

class StatusFilter : public InstrPane, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(StatusFilter, BuildsTheConditionAndTheBackOfficeRunsIt)
{
    const FilterCase& c = GetParam();
    TfrmMainInstrQuery* pane = Open();
    // All three boxes are set, ticked or not, because the pane opens with the box for uncompleted
    // entrusts already on.
    pane->chkListEntrustUnCompleted->setChecked(c.unCompleted);
    pane->chkListEntrustCompleted->setChecked(c.completed);
    pane->chkListDealCompleted->setChecked(c.dealCompleted);
    pane->SetDirectionLimit(QString::fromLatin1(c.limit));
    pane->DispensedOnly = QString::fromLatin1(c.dispensedOnly);
    EXPECT_EQ(pane->BuildStatusFilterSql(), QString::fromUtf8(c.filterSql));
    const QString sql = pane->BuildInstrQuerySql();
    // With limit 1 the decode yields '1234', so a line passes when its direction is one of those
    // four. With limit 0 it yields the line's own direction, which is found in itself, so the
    // limit filters nothing.
    EXPECT_TRUE(sql.contains(QStringLiteral("instr(decode(1,%1,'1234',b.c_entrust_direction),b.c_entrust_direction)>0")
                                 .arg(QString::fromLatin1(c.limit))))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("p.l_operator_no =2 and p.c_layer = 2")));
    EXPECT_TRUE(sql.contains(QStringLiteral("a.l_operator_no = '2' ")));
    // The load made by Open used the default boxes, so the counted rows need a second load under
    // this case's settings.
    Reload(pane);
    // Counts 0 for a closed source instead of asking it for its records.
    EXPECT_EQ(pane->kwqrybase->Active() ? pane->kwqrybase->RecordCount() : 0, c.rows);
}

// The false term (1=2) opens the group so that each ticked box can add its own "or" part without
// knowing whether it is the first. With no box ticked the whole group is left out. The counts
// agree with each other: 10 rows are not fully entrusted and 1 is, so both boxes together, or
// none, give 11.
const FilterCase kFilterCases[] = {
    {"Default", true, false, false, "0", "0", " and ( (1=2)  or (b.c_entrust_execute_status in ('1', '2'))  ) ", 10},
    {"NoBoxListsEverything", false, false, false, "0", "0", "", 11},
    {"NoBoxDispensedOnly", false, false, false, "0", "1", "and a.C_DISPENSE_STATUS = '2'", 11},
    {"CompletedOnly", false, true, false, "0", "0", " and ( (1=2)  or (b.c_entrust_execute_status = '3')  ) ", 1},
    {"DealCompleted", false, false, true, "1", "1",
     " and ( (1=2)  or (b.c_deal_execute_status = '3')  ) and a.C_DISPENSE_STATUS = '2'", 1},
    {"Both", true, true, false, "1", "0",
     " and ( (1=2)  or (b.c_entrust_execute_status in ('1', '2'))  or (b.c_entrust_execute_status = '3')  ) ", 11},
};
INSTANTIATE_TEST_SUITE_P(Instr, StatusFilter, ::testing::ValuesIn(kFilterCases), testing_support::ByName());

TEST_F(InstrPane, AnyOtherDirectionLimitQueriesAsNone)
{
    TfrmMainInstrQuery* pane = Open();
    // The limit goes into the statement as text, so a value outside the known ones must not reach
    // it. The statement carries 0 in its place, and no piece of the given text appears.
    pane->SetDirectionLimit(QStringLiteral("1) or (1=1"));
    const QString sql = pane->BuildInstrQuerySql();
    EXPECT_TRUE(sql.contains(QStringLiteral("decode(1,0,'1234'")));
    EXPECT_FALSE(sql.contains(QStringLiteral("1=1")));
}

TEST_F(InstrPane, ZeroPreviousCloseGivesNoRise)
{
    // The rise is a share of the previous close, so a zero close has no ratio and the field has to
    // read 0 instead of the result of a division by zero.
    Exec(QStringLiteral("update tstockinfo set en_yesterday_close_price = 0 where vc_inter_code = '600036SS'"),
         QStringLiteral("tstockinfo"));
    // A close of 30 and a last price of 33 give (33 - 30) / 30 = 10 percent. This second security
    // shows that the field is really calculated and not simply left at 0.
    Exec(QStringLiteral("update tstockinfo set en_yesterday_close_price = 30, en_last_price = 33 "
                        "where vc_inter_code = 'HK00700'"),
         QStringLiteral("tstockinfo"));
    TfrmMainInstrQuery* pane = Open();
    TKwDataSet* q = pane->kwqrybase;
    ASSERT_TRUE(q->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("600036SS")));
    EXPECT_EQ(q->FieldByName(QStringLiteral("en_updown_ratio")).AsFloat(), 0.0);
    ASSERT_TRUE(q->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("HK00700")));
    EXPECT_NEAR(q->FieldByName(QStringLiteral("en_updown_ratio")).AsFloat(), 10.0, 1e-9);
}

TEST_F(InstrPane, StatusClickTooSoonAfterALoadIsUndone)
{
    TfrmMainInstrQuery* pane = Open();
    // Open loaded at the present value of now_, so no time has passed since then. The pane refuses
    // the load and takes the tick back, which keeps the box in step with the rows on screen.
    pane->chkListEntrustCompleted->click();
    EXPECT_FALSE(pane->chkListEntrustCompleted->isChecked());
    // Past the interval the same click holds and loads again: the 10 default rows plus the single
    // row of the finished instruction make 11.
    now_ += 5000;
    pane->chkListEntrustCompleted->click();
    EXPECT_TRUE(pane->chkListEntrustCompleted->isChecked());
    EXPECT_EQ(pane->kwqrybase->RecordCount(), 11);
}

// Collapsed, the bottom panel takes no room, and the button that brings it back is still on screen.
TEST_F(InstrPane, TheCollapsedBottomPanelComesBackByTheOtherButton)
{
    TfrmMainInstrQuery* pane = Open();
    // Pending layout work is run first, because a click changes sizes that are applied later
    // through events. Visibility alone is not enough: a button pushed outside the pane still
    // counts as visible, so its rectangle is mapped to the pane and has to lie wholly inside.
    const auto reachable = [pane](QToolButton* b) {
        QApplication::processEvents();
        const QRect onPane(b->mapTo(pane, QPoint(0, 0)), b->size());
        return b->isVisible() && pane->rect().contains(onPane);
    };
    ASSERT_TRUE(reachable(pane->spbtnCollapse));
    EXPECT_FALSE(pane->spbtnExpand->isVisible());
    QTest::mouseClick(pane->spbtnCollapse, Qt::LeftButton);
    // Height 0 is the collapsed state. The expand button therefore has to live somewhere other
    // than in the space the panel gave up, which the next reachable check confirms.
    EXPECT_EQ(pane->pnlbottem->height(), 0);
    EXPECT_FALSE(pane->spbtnCollapse->isVisible());
    ASSERT_TRUE(reachable(pane->spbtnExpand));
    QTest::mouseClick(pane->spbtnExpand, Qt::LeftButton);
    QApplication::processEvents();
    // The panel gets its full height back and its boxes show again, so collapsing loses nothing.
    EXPECT_EQ(pane->pnlbottem->height(), 25);
    EXPECT_TRUE(pane->chkListEntrustUnCompleted->isVisible());
    EXPECT_TRUE(reachable(pane->spbtnCollapse));
}

}  // namespace

namespace {

// One hand-over from the order services. The kind tells what was done, the amount is a signed
// change to the entrusted amount, and modified tells whether a modify was accepted.
struct LocalCase {
    const char* name;
    const char* kind;
    const char* code;  // a line of instruction 910002 in unit 11, combination 111
    double amount;
    bool modified;
    QStringList rows;
};

class LocalUpdate : public InstrPane, public ::testing::WithParamInterface<LocalCase> { };

TEST_P(LocalUpdate, ChangesTheLineAndItsSummaryRow)
{
    const LocalCase& c = GetParam();
    TfrmMainInstrQuery* pane = Open();
    std::vector<RSubscribeInstrData> records(1);
    // The line is found by instruction, modify index, code and unit. The unit matters for
    // 600000SS, which has a line in unit 11 and another in unit 12; here the 5000 line of unit 11
    // is meant.
    records[0].l_daily_instruction_no = 910002;
    records[0].l_index_daily_modify = 1;
    records[0].vc_inter_code = QString::fromLatin1(c.code);
    records[0].l_asset_id = 11;
    records[0].en_entrust_amount = c.amount;
    records[0].b_modified = c.modified;
    // The order services' hand-over, as a send or a modify makes it.
    PushInstrDataToQueryPanes(records, 0, QString::fromLatin1(c.kind));
    EXPECT_EQ(Rows(pane, 910002), c.rows);
}

// Defined ahead of the table that uses it: objects in one source file are initialised from top to
// bottom, so the string is ready when the cases copy it.
const QString kSummaryBefore = QStringLiteral("1:-1:10000:2000:1000:22");
// A send of 500 lifts the line from 0 to 500 and the summary from 2000 to 2500. A send of the full
// 2000 gives the line entrust status 3, while the summary, at 4000 of 10000, stays at 2. An
// accepted modify of -500 takes the line from 2000 to 1500 and the summary along with it. A
// refused modify and kind "2" leave the rows as they were.
const LocalCase kLocalCases[] = {
    {"SendRaisesTheLineAndTheSummary",
     "1",
     "600030SS",
     500,
     false,
     {QStringLiteral("1:-1:10000:2500:1000:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
      QStringLiteral("2:600000SS:5000:2000:1000:22"), QStringLiteral("2:600030SS:2000:500:0:21")}},
    {"SendOfTheWholeLeftCompletesTheEntrust",
     "1",
     "600030SS",
     2000,
     false,
     {QStringLiteral("1:-1:10000:4000:1000:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
      QStringLiteral("2:600000SS:5000:2000:1000:22"), QStringLiteral("2:600030SS:2000:2000:0:31")}},
    {"ModifyDownwards",
     "3",
     "600000SS",
     -500,
     true,
     {QStringLiteral("1:-1:10000:1500:1000:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
      QStringLiteral("2:600000SS:5000:1500:1000:22"), QStringLiteral("2:600030SS:2000:0:0:11")}},
    {"RefusedModifyChangesNothing",
     "3",
     "600000SS",
     -500,
     false,
     {kSummaryBefore, QStringLiteral("2:600000SS:3000:0:0:11"), QStringLiteral("2:600000SS:5000:2000:1000:22"),
      QStringLiteral("2:600030SS:2000:0:0:11")}},
    {"WithdrawIsNotTheirs",
     "2",
     "600030SS",
     500,
     true,
     {kSummaryBefore, QStringLiteral("2:600000SS:3000:0:0:11"), QStringLiteral("2:600000SS:5000:2000:1000:22"),
      QStringLiteral("2:600030SS:2000:0:0:11")}},
};
INSTANTIATE_TEST_SUITE_P(Instr, LocalUpdate, ::testing::ValuesIn(kLocalCases), testing_support::ByName());

TEST_F(InstrPane, LocalUpdateReachesTheTreeRow)
{
    TfrmMainInstrQuery* pane = Open();
    std::vector<RSubscribeInstrData> records(1);
    // Filled by position: instruction, modify index, code, unit and amount first, the modified
    // flag last. The order follows the struct, so a field added in the middle there would shift
    // these values.
    records[0] = {910002, 1, QStringLiteral("600030SS"), 11, 500, QString(), false};
    PushInstrDataToQueryPanes(records, 0, QStringLiteral("1"));
    // The other local update tests read the source; this one looks at the tree, whose rows must
    // follow without a reload.
    ASSERT_TRUE(pane->kwtrqrybase->Locate(QStringLiteral("vc_identify_field"), QStringLiteral("910002|1|600030SS|11|2")));
    EXPECT_EQ(pane->kwtrqrybase->FieldByName(QStringLiteral("L_ENTRUST_AMOUNT")).AsFloat(), 500);
    EXPECT_EQ(pane->kwtrqrybase->FieldByName(QStringLiteral("VC_SUBSCRIBE")).AsString(), QStringLiteral("1"));
    ASSERT_TRUE(pane->kwtrqrybase->Locate(QStringLiteral("vc_identify_field"), QStringLiteral("910002|1|-1|-1|1")));
    // The left amount is worked out again from the new sums: 10000 - (2000 + 500) = 7500.
    EXPECT_EQ(pane->kwtrqrybase->FieldByName(QStringLiteral("L_LEFT_AMOUNT")).AsFloat(), 7500);
}

TEST_F(InstrPane, PaneBeforeItsFirstLoadIgnoresLocalUpdates)
{
    // The pane is constructed directly and its sheet is not shown, so no load takes place. The
    // hand-over and the entry in the list of panes are therefore set up by hand; otherwise the
    // push would not reach the pane and the test would pass for the wrong reason.
    InstallInstrPaneHandOver();
    auto* pane = new TfrmMainInstrQuery(sheet_.get());
    InstrQueryPanes().push_back(pane);
    std::vector<RSubscribeInstrData> records(1);
    records[0] = {910002, 1, QStringLiteral("600030SS"), 11, 500, QString(), false};
    PushInstrDataToQueryPanes(records, 0, QStringLiteral("1"));
    // The update must neither open the source nor count as a load.
    EXPECT_FALSE(pane->kwqrybase->Active());
    EXPECT_EQ(pane->QueryCount, 0);
}

// ---- pushes ---------------------------------------------------------------------------------

using testing_support::PushBody;
using testing_support::UnpackedPush;

// A deal report for one line, found by instruction, modify index, code and unit. The amount is
// what was newly dealt and is added to the line's dealt amount.
pushes::TPUSH_REALDEAL DealRow(const char* code, int asset, int amount, int instruction = 910002)
{
    pushes::TPUSH_REALDEAL r;
    r.l_daily_instruction_no = instruction;
    r.l_index_daily_modify = 1;
    r.vc_inter_code = QString::fromLatin1(code);
    r.l_asset_id = asset;
    r.l_deal_amount = amount;
    r.l_operator_no = 2;
    return r;
}

// A newly issued instruction with one line. Amount, price and balance agree: 800 * 33.6 = 26880. A
// dispense status of 2 matches the value the pane's dispensed condition asks for, so any other
// value is held back when that switch is on.
pushes::TPUSH_INSTRADD IssuedRow(int instruction, int dispense)
{
    pushes::TPUSH_INSTRADD r;
    r.l_daily_instruction_no = instruction;
    r.l_index_daily_modify = 1;
    r.vc_inter_code = QStringLiteral("600036SS");
    r.c_entrust_direction = QStringLiteral("1");
    r.c_price_type = QStringLiteral("1");
    r.en_price1 = 33.6;
    r.l_amount = 800;
    r.en_balance = 26880;
    r.l_fund_id = 1;
    r.l_asset_id = 11;
    r.l_operator_no = 2;
    r.c_market_no = QStringLiteral("1");
    r.l_direct_operator = 5;
    r.c_dispense_status = dispense;
    return r;
}

// One line of an instruction's new version. The amount is the line's new total and not a
// difference, so 6000 replaces the 5000 held before.
pushes::TPUSH_INSTRMODIFY ModifiedRow(const char* code, int asset, double amount)
{
    pushes::TPUSH_INSTRMODIFY r;
    r.l_daily_instruction_no = 910002;
    r.l_index_daily_modify = 1;
    r.l_asset_id = asset;
    r.vc_inter_code = QString::fromLatin1(code);
    r.l_amount = amount;
    r.c_entrust_direction = QStringLiteral("1");
    r.c_price_type = QStringLiteral("1");
    r.en_price1 = 7.9;
    r.l_direct_operator = QStringLiteral("5");
    return r;
}

struct PushCase {
    const char* name;
    const char* type;
    // A function instead of finished bytes, so the packet is packed when the test runs and not
    // while the static table is being initialised.
    std::function<QByteArray()> body;
    const char* dispensedOnly;
    int instruction;  // whose rows are looked at
    QStringList rows;
};

class PublishedInstrPush : public InstrPane, public ::testing::WithParamInterface<PushCase> { };

// The back office publishes to zhangwei; the pane, subscribed when it was shown, merges.
TEST_P(PublishedInstrPush, MergesIntoTheLines)
{
    const PushCase& c = GetParam();
    TfrmMainInstrQuery* pane = Open();
    pane->DispensedOnly = QString::fromLatin1(c.dispensedOnly);
    // Six is also the number of different message types that kPushCases publishes.
    EXPECT_EQ(pane->sbscrbInstr->Subscriptions().size(), 6u);
    int received = 0;
    // The pane's own handler is kept and called first, and the count goes up after it. Once
    // received is 1, the merge is finished and the rows can be read.
    const auto handler = pane->sbscrbInstr->OnReceive;
    pane->sbscrbInstr->OnReceive = [&](const QString& type, const QString& key, TBizUnpacker* data) {
        handler(type, key, data);
        ++received;
    };
    // Moves the last push five seconds back, so this one opens a new window and is applied at once
    // instead of being cached for the timer.
    pane->PushThrottle.LastTime = now_ - 5000;
    EXPECT_EQ(bo_.office().publish(QString::fromLatin1(c.type), QStringLiteral("l_operator_no=2"), c.body()), 1);
    // The push comes in through the event loop, so the test has to keep processing events while it
    // waits. The limit of 20000 ms matters only when nothing arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received == 1; }, 20000)) << "the push arrives";
    EXPECT_EQ(Rows(pane, c.instruction), c.rows);
}

// The summary row moves with its line in each merge. A deal of 300 on 600030SS lifts that line
// from 0 to 300 and the summary from 1000 to 1300. A deal of 200 in unit 12 lands on the 3000 line
// of 600000SS and not on the 5000 line of unit 11.
const PushCase kPushCases[] = {
    {"DealRaisesTheLineAndItsSummary",
     "1003",
     [] { return PushBody(std::vector{DealRow("600030SS", 11, 300)}); },
     "0",
     910002,
     {QStringLiteral("1:-1:10000:2000:1300:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
      QStringLiteral("2:600000SS:5000:2000:1000:22"), QStringLiteral("2:600030SS:2000:0:300:11")}},
    // Two units hold a line of the same security: the deal finds its unit's.
    {"DealFindsTheLineOfItsUnit",
     "1003",
     [] { return PushBody(std::vector{DealRow("600000SS", 12, 200)}); },
     "0",
     910002,
     {QStringLiteral("1:-1:10000:2000:1200:22"), QStringLiteral("2:600000SS:3000:0:200:11"),
      QStringLiteral("2:600000SS:5000:2000:1000:22"), QStringLiteral("2:600030SS:2000:0:0:11")}},
    {"WithdrawGivesTheEntrustedBack",
     "1008",
     [] {
         // A withdrawal names the combination instead of the unit. Combination 111 leads to the
         // 5000 line of 600000SS, whose entrusted amount drops from 2000 to 1500, and the
         // summary's with it.
         pushes::TPUSH_WASTECANCEL r;
         r.l_daily_instruction_no = 910002;
         r.l_index_daily_modify = 1;
         r.vc_inter_code = QStringLiteral("600000SS");
         r.l_combi_id = 111;
         r.l_amount = 500;
         return PushBody(std::vector{r});
     },
     "0",
     910002,
     {QStringLiteral("1:-1:10000:1500:1000:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
      QStringLiteral("2:600000SS:5000:1500:1000:22"), QStringLiteral("2:600030SS:2000:0:0:11")}},
    {"ResentEntrustRaisesTheEntrusted",
     "1009",
     [] {
         // The 400 are added to an entrusted amount of 0, which also takes the line's entrust
         // status from 1 to 2. The summary goes from 2000 to 2400.
         pushes::TPUSH_ENTMODIFY r;
         r.l_daily_instruction_no = 910002;
         r.l_index_daily_modify = 1;
         r.vc_inter_code = QStringLiteral("600030SS");
         r.l_asset_id = 11;
         r.l_amount = 400;
         return PushBody(std::vector{r});
     },
     "0",
     910002,
     {QStringLiteral("1:-1:10000:2400:1000:22"), QStringLiteral("2:600000SS:3000:0:0:11"),
      QStringLiteral("2:600000SS:5000:2000:1000:22"), QStringLiteral("2:600030SS:2000:400:0:21")}},
    // The new version holds two of the three lines: the third, unmarked, goes.
    {"ModifyDropsALineTheNewVersionLacks",
     "1005",
     [] {
         // The new amounts sum to 6000 + 2500 = 8500. The 2000 entrusted and 1000 dealt stay,
         // because they belong to the 600000SS line of unit 11, which the new version keeps. The
         // line of unit 12 is not among the rows sent.
         return PushBody(std::vector{ModifiedRow("600000SS", 11, 6000), ModifiedRow("600030SS", 11, 2500)});
     },
     "0",
     910002,
     {QStringLiteral("1:-1:8500:2000:1000:22"), QStringLiteral("2:600000SS:6000:2000:1000:22"),
      QStringLiteral("2:600030SS:2500:0:0:11")}},
    {"CancelRemovesEveryLine",
     "1006",
     [] {
         // Carries no code or unit, since a cancel is aimed at the whole instruction. The summary
         // row goes together with the lines.
         pushes::TPUSH_INSTRCANCEL r;
         r.l_daily_instruction_no = 910002;
         r.l_index_daily_modify = 1;
         return PushBody(std::vector{r});
     },
     "0",
     910002,
     {}},
    {"IssuedInstructionIsInserted",
     "1004",
     [] { return PushBody(std::vector{IssuedRow(920001, 2)}); },
     "0",
     920001,
     {QStringLiteral("1:600036SS:800:0:0:11")}},
    {"UndispensedInstructionStaysOutWhenOnlyDispensedAreShown",
     "1004",
     [] { return PushBody(std::vector{IssuedRow(920002, 1)}); },
     "1",
     920002,
     {}},
};
INSTANTIATE_TEST_SUITE_P(Instr, PublishedInstrPush, ::testing::ValuesIn(kPushCases), testing_support::ByName());

TEST_F(InstrPane, ModifiedLinesCarryTheNextIndexAndAnIssueTakesItsPlaceInTheOrder)
{
    TfrmMainInstrQuery* pane = Open();
    UnpackedPush modify(PushBody(std::vector{ModifiedRow("600030SS", 11, 2500)}));
    pane->ApplyInstrModifiedPacket(&modify.packet);
    // FindLineRow gives a record number counted from 1, or 0 when there is no such line. After the
    // modify the line answers to index 2 and no longer to 1, so a later push has to carry the new
    // index to find it.
    EXPECT_GT(pane->FindLineRow(910002, 2, QStringLiteral("600030SS"), 11), 0);
    EXPECT_EQ(pane->FindLineRow(910002, 1, QStringLiteral("600030SS"), 11), 0);
    // 910002 < 910003 < 910004: the new one stands between them.
    UnpackedPush issue(PushBody(std::vector{IssuedRow(910003, 2)}));
    // The cursor is put on the first row so that the right place for the new line has to come from
    // its number and not from where the cursor happened to stand.
    pane->kwqrybase->First();
    pane->ApplyInstrIssuedPacket(&issue.packet);
    QList<qint64> order;
    for (pane->kwqrybase->First(); !pane->kwqrybase->Eof(); pane->kwqrybase->Next())
        order << pane->kwqrybase->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsInteger();
    // Ascending when read backwards means descending when read forwards. Equal neighbours are
    // allowed, which the several rows of one instruction need.
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend())) << "descending";
    EXPECT_GT(pane->FindLineRow(910003, 1, QStringLiteral("600036SS"), 11), 0);
}

TEST_F(InstrPane, TenDealsInASecondApplyFiveAtOnceAndFiveByTheTimer)
{
    TfrmMainInstrQuery* pane = Open();
    // Puts the last push well before the loop, so the first deal starts a new window.
    pane->PushThrottle.LastTime = now_ - 5000;
    // Looks the line up again on each call, because the source's cursor cannot be relied on after
    // pushes have been merged.
    const auto dealt = [pane] {
        const int row = pane->FindLineRow(910002, 1, QStringLiteral("600030SS"), 11);
        pane->kwqrybase->SetRecNo(row);
        return pane->kwqrybase->FieldByName(QStringLiteral("L_DEAL_AMOUNT")).AsFloat();
    };
    for (int i = 0; i < 10; ++i) {
        // The ten deals are 100 ms apart, so the last comes 900 ms after the first and all fall
        // within one second. Five of them give 5 * 100 = 500 dealt; the other five wait in the
        // cache.
        now_ += 100;
        UnpackedPush body(PushBody(std::vector{DealRow("600030SS", 11, 100)}));
        pane->ReceiveInstrPush(QStringLiteral("1003"), &body.packet);
    }
    EXPECT_EQ(dealt(), 500) << "the first restarts the window, four more within it";
    EXPECT_EQ(pane->CountCachedPush(), 5);
    EXPECT_TRUE(pane->tmrSvrDataPsuh->isActive());
    EXPECT_EQ(pane->tmrSvrDataPsuh->interval(), 1000);
    // Called directly, so the test need not wait out the interval. The five cached deals bring the
    // amount to 10 * 100 = 1000, and with an empty cache the timer stops itself.
    pane->tmrSvrDataPsuhTimer();
    EXPECT_EQ(dealt(), 1000);
    EXPECT_FALSE(pane->tmrSvrDataPsuh->isActive()) << "nothing left";
}

TEST_F(InstrPane, ADealOfALineNotShownWaitsUntilTheNextLoad)
{
    TfrmMainInstrQuery* pane = Open();
    // 600036SS is not among the lines of 910002, so the deal has no row to go to and stays in the
    // cache.
    UnpackedPush body(PushBody(std::vector{DealRow("600036SS", 11, 100)}));
    pane->ApplyDealPacket(&body.packet);
    EXPECT_EQ(pane->CountCachedPush(), 1);
    // Several passes, to show that a deal without a row is not dropped after some number of
    // attempts. The timer keeps running for as long as something waits.
    for (int pass = 0; pass < 3; ++pass)
        pane->tmrSvrDataPsuhTimer();
    EXPECT_EQ(pane->CountCachedPush(), 1) << "kept for later passes";
    EXPECT_TRUE(pane->tmrSvrDataPsuh->isActive());
    // A load reads the amounts as the back office holds them, so deals cached before it are
    // discarded; merging them afterwards could count them twice.
    Reload(pane);
    EXPECT_EQ(pane->CountCachedPush(), 0);
}

TEST_F(InstrPane, APushIntoClosedDataLoadsInstead)
{
    TfrmMainInstrQuery* pane = Open();
    // The tree is built over the source, so it is closed first. With no rows to merge into, the
    // push can only be answered by a load, and the clock is moved on so that the interval allows
    // one.
    pane->kwtrqrybase->Close();
    pane->kwqrybase->Close();
    now_ += 5000;
    UnpackedPush body(PushBody(std::vector{DealRow("600030SS", 11, 100)}));
    pane->ReceiveInstrPush(QStringLiteral("1003"), &body.packet);
    ASSERT_TRUE(pane->kwqrybase->Active());
    EXPECT_EQ(Rows(pane, 910002).size(), 4) << "as the back office holds it";
    // One load from Open and one from the push.
    EXPECT_EQ(pane->QueryCount, 2);
}

TEST_F(InstrPane, CompletedLinesTakeTheirBoxsColourTheDealtOneWinning)
{
    TfrmMainInstrQuery* pane = Open();
    // The palettes are copied, changed and set back, with a different colour for each box, so the
    // result tells which box it was taken from. The pane reads the colours from the boxes and
    // holds no fixed ones.
    QPalette dealt = pane->chkListDealCompleted->palette(), entrusted = pane->chkListEntrustCompleted->palette();
    dealt.setColor(QPalette::WindowText, Qt::red);
    entrusted.setColor(QPalette::WindowText, Qt::blue);
    pane->chkListDealCompleted->setPalette(dealt);
    pane->chkListEntrustCompleted->setPalette(entrusted);
    // The first argument is the dealt status and the second the entrust status. With 3 in both,
    // the dealt colour wins; with 3 in the second alone, the entrusted one applies; with neither,
    // the pane's normal text colour is used.
    EXPECT_EQ(pane->RowTextColour(QStringLiteral("3"), QStringLiteral("3")), QColor(Qt::red));
    EXPECT_EQ(pane->RowTextColour(QStringLiteral("2"), QStringLiteral("3")), QColor(Qt::blue));
    EXPECT_EQ(pane->RowTextColour(QStringLiteral("1"), QStringLiteral("2")), pane->palette().color(QPalette::WindowText));
}

TEST_F(InstrPane, StatusCellsHintTheirStatusOtherCellsNothing)
{
    TfrmMainInstrQuery* pane = Open();
    TKWTreeQry* t = pane->kwtrqrybase;
    ASSERT_TRUE(t->Locate(QStringLiteral("vc_identify_field"), QStringLiteral("910002|1|-1|-1|1")));
    // The row number is taken once and still holds after the deal below, which changes amounts but
    // adds and removes no row.
    const int row = t->RecNo() - 1;
    // The hint has its own wording: status 2 reads "in progress" here, while the cell itself shows
    // "partly executed".
    EXPECT_EQ(pane->StatusHint(row, t->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).Index),
              QStringLiteral("执行中"));
    EXPECT_EQ(pane->StatusHint(row, t->FieldByName(QStringLiteral("L_AMOUNT")).Index), QString());
    UnpackedPush body(PushBody(std::vector{DealRow("600030SS", 11, 100)}));
    pane->ApplyDealPacket(&body.packet);
    EXPECT_EQ(pane->StatusHint(row, t->FieldByName(QStringLiteral("VC_SUBSCRIBE")).Index), QStringLiteral("主推"))
        << "a pushed change marks its summary row";
}

TEST_F(InstrPane, TheChartFollowsTheLineTheCursorRestsOn)
{
    trendform::TFrmTrendForm trend;
    TfrmMainInstrQuery* pane = CreateInstrQueryPaneCombi(sheet_.get(), &trend, 2);
    pane->Clock = [this] { return now_; };
    // The timer is stopped so that ticks come from the direct calls below and from nowhere else; a
    // real tick in between would switch the chart too early.
    pane->Timer1->stop();
    sheet_->show();
    TKWTreeQry* t = pane->kwtrqrybase;
    // ASSERT_TRUE returns from the function it stands in, so the helper returns nothing, and a
    // failed lookup ends the helper but not the test.
    const auto moveTo = [t](const char* key) {
        ASSERT_TRUE(t->Locate(QStringLiteral("vc_identify_field"), QString::fromLatin1(key))) << key;
    };
    // Passing over a line for one tick does not switch the chart.
    moveTo("910004|1|101788SZ|12|1");
    // One tick on the bond's row notes the line but is not enough to switch.
    pane->Timer1Timer();
    moveTo("910001|1|600036SS|11|1");
    pane->Timer1Timer();
    // The cursor has moved again, so the count of ticks starts over for the new line. The chart's
    // code comes without the market suffix, 600036 for 600036SS, while LastTrendCode keeps the
    // full form.
    EXPECT_NE(trend.Code(), QStringLiteral("101788"));
    EXPECT_NE(trend.Code(), QStringLiteral("600036")) << "one tick on the line";
    pane->Timer1Timer();
    EXPECT_EQ(trend.Code(), QStringLiteral("600036")) << "the second tick switches";
    EXPECT_EQ(pane->LastTrendCode, QStringLiteral("600036SS"));
    EXPECT_FALSE(pane->ScrollPending);
    // A share shows its limits: the upper one in red; "——" for a limit without a ratio.
    const auto row = [&trend](int r) {
        // Joins a caption and its value as "caption=value". The labels are found by object name
        // and used without a check, so renaming them in the chart breaks this helper.
        return trend.findChild<QLabel*>(QStringLiteral("Lbl_Cap%1").arg(r))->text() + QLatin1Char('=') +
               trend.findChild<QLabel*>(QStringLiteral("Lbl_Value%1").arg(r))->text();
    };
    // The expected text follows the loaded data: a ratio of 0 means that the share has no upper
    // limit and the dash is shown, otherwise the limit price with three decimals.
    const double up = t->FieldByName(QStringLiteral("en_uplimited_ratio")).AsFloat();
    EXPECT_EQ(row(1),
              QStringLiteral("涨停=") +
                  (up == 0 ? QStringLiteral("——")
                           : FormatFloatMask(t->FieldByName(QStringLiteral("EN_UPLIMITED_PRICE")).AsFloat(), u"#,##0.000")));
    EXPECT_TRUE(row(2).startsWith(QStringLiteral("跌停=")));
    EXPECT_EQ(row(3), QStringLiteral("=")) << "no bond rows for a share";
    // A summary row over two securities names none.
    moveTo("910002|1|-1|-1|1");
    // Three ticks are one more than a switch needs, so an unchanged chart shows that the row was
    // passed over and not merely still waiting.
    pane->Timer1Timer();
    pane->Timer1Timer();
    pane->Timer1Timer();
    EXPECT_EQ(trend.Code(), QStringLiteral("600036"));
}

class ScreensInstrPane : public InstrPane { };

TEST_F(ScreensInstrPane, ThePaneAndTheCombinationWindowsPaneBesideItsChart)
{
    TARN_SCREENS_ONLY();
    {
        TfrmMainInstrQuery* pane = Open();
        pane->Timer1->stop();
        // The lines are opened before the deal is merged, so the picture shows the changed line as
        // well as its summary row.
        pane->kwtrqrybase->FullExpand(true);
        UnpackedPush body(PushBody(std::vector{DealRow("600030SS", 11, 300)}));
        pane->ApplyDealPacket(&body.packet);
        EXPECT_TRUE(testing_support::SaveScreen(sheet_.get(), QStringLiteral("instrpane.png")));
    }
    QWidget window;
    window.resize(1300, 420);
    auto* layout = new QHBoxLayout(&window);
    auto* trend = new trendform::TFrmTrendForm(&window);
    auto* sheet = new QWidget(&window);
    // Stretch factors 3 and 2 give the pane the larger share, while the minimum width below keeps
    // the chart readable.
    layout->addWidget(sheet, 3);
    layout->addWidget(trend, 2);
    trend->setMinimumWidth(480);
    trend->show();
    TfrmMainInstrQuery* pane = CreateInstrQueryPaneCombi(sheet, trend, 2);
    pane->Clock = [this] { return now_; };
    pane->Timer1->stop();
    window.show();
    ASSERT_TRUE(pane->kwtrqrybase->Locate(QStringLiteral("vc_identify_field"), QStringLiteral("910001|1|600036SS|11|1")));
    // Two ticks on the same line are what it takes for the chart to follow, so it shows 600036
    // when the picture is taken.
    pane->Timer1Timer();
    pane->Timer1Timer();
    EXPECT_TRUE(testing_support::SaveScreen(&window, QStringLiteral("instrpane-combi.png")));
}

// ---- check marks and hand-over -------------------------------------------------------------

class InstrChecks : public InstrPane {
protected:
    // Opens the pane and expands the summary row of 910002. Its lines have to be visible, because
    // RowOf looks through the tree's open rows.
    void SetUp() override
    {
        InstrPane::SetUp();
        pane_ = Open();
        TKWTreeQry* t = pane_->kwtrqrybase;
        ASSERT_TRUE(t->Locate(QStringLiteral("vc_identify_field"), QStringLiteral("910002|1|-1|-1|1")));
        t->SetExpanded(true);
    }
    // The visible row of a key, -1 when none.
    int RowOf(const QString& key)
    {
        TKWTreeQry* t = pane_->kwtrqrybase;
        const int k = t->FieldByName(QStringLiteral("vc_identify_field")).Index;
        for (int r = 0; r < t->RecordCount(); ++r)
            if (t->TextAt(r, k) == key)
                return r;
        return -1;
    }
    // A click on the row's check box as the grid makes it, and the pane's message after it.
    void Tick(const QString& key, bool on)
    {
        const int row = RowOf(key);
        ASSERT_GE(row, 0) << key.toStdString();
        const int column = pane_->kwtrqrybase->FieldByName(QStringLiteral("CHECK_FLAG")).Index;
        // Goes through the model's check state, the same path the grid uses, and not straight to
        // the field. A direct write would skip the pane's own reaction to the tick.
        ASSERT_TRUE(
            pane_->dsbase->setData(pane_->dsbase->index(row, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
        // The pane carries a tick over to related rows in a posted event. Delivering it here makes
        // the marks final before Tick returns; without this, Mark would read the state before that
        // step.
        QCoreApplication::sendPostedEvents(pane_);
    }
    // "1", "0" or "" (neither) for the row of a key.
    QString Mark(const QString& key)
    {
        // A null value is the third state, neither ticked nor clear, which a summary row takes
        // when its lines differ. The key has to be visible, as RowOf gives -1 otherwise.
        const QVariant v = pane_->kwtrqrybase->ValueAt(RowOf(key),
                                                       pane_->kwtrqrybase->FieldByName(QStringLiteral("CHECK_FLAG")).Index);
        return v.isNull() ? QString() : v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    const QString summary_ = QStringLiteral("910002|1|-1|-1|1");
    // The first two share a code and differ in the unit, 11 and 12, so a mark that went by code
    // alone would show up on the wrong line.
    const QString lineA_ = QStringLiteral("910002|1|600000SS|11|2"), lineB_ = QStringLiteral("910002|1|600000SS|12|2"),
                  lineC_ = QStringLiteral("910002|1|600030SS|11|2");
    TfrmMainInstrQuery* pane_ = nullptr;
};

TEST_F(InstrChecks, ASummaryMarkReachesItsLinesAndTheLinesDecideTheSummarys)
{
    // Downwards, one tick on the summary sets all three lines. Upwards, the lines decide: 1, 0, 1
    // leaves the summary empty, 0, 0, 0 clears it, and ticking one line again brings the empty
    // state back.
    Tick(summary_, true);
    EXPECT_EQ(Mark(lineA_) + Mark(lineB_) + Mark(lineC_), QStringLiteral("111"));
    Tick(lineB_, false);
    EXPECT_EQ(Mark(summary_), QString()) << "mixed lines leave it empty";
    Tick(lineA_, false);
    Tick(lineC_, false);
    EXPECT_EQ(Mark(summary_), QStringLiteral("0"));
    Tick(lineC_, true);
    EXPECT_EQ(Mark(summary_), QString());
}

TEST_F(InstrChecks, TickedLinesGoToTheTicketInOrderTheLastOneFlagged)
{
    Tick(summary_, true);
    Tick(QStringLiteral("910001|1|600036SS|11|1"), true);
    QStringList handed;
    // The record is turned into text inside the callback, so nothing refers to it after the call
    // returns.
    pane_->OnInstrSelected = [&](QObject*, RMainInstrData& d) {
        handed << QStringLiteral("%1:%2:%3:%4")
                      .arg(d.L_DAILY_INSTRUCTION_NO)
                      .arg(d.VC_INTER_CODE)
                      .arg(d.L_ASSET_ID)
                      .arg(d.LastRow ? 1 : 0);
    };
    pane_->SendCheckedInstructions(pane_->DBGridEh1);
    // Four records: the three lines of 910002 and the single line of 910001. The ticked summary
    // row has no security to trade and is passed over.
    ASSERT_EQ(handed.size(), 4) << handed.join(u' ').toStdString();
    EXPECT_FALSE(handed.join(u' ').contains(QStringLiteral("-1"))) << "the summary row itself is not handed over";
    // The flag tells the receiver that the series is complete, so it must come exactly once and on
    // the final record.
    for (int i = 0; i < handed.size(); ++i)
        EXPECT_EQ(handed[i].endsWith(QStringLiteral(":1")), i == 3) << "only the last is flagged: " << i;
    EXPECT_EQ(handed.first(), QStringLiteral("910002:600030SS:11:0")) << "in the tree's order, the newest first";
    EXPECT_EQ(handed.last(), QStringLiteral("910001:600036SS:11:1")) << "a single line's top row is handed over";
}

TEST_F(InstrChecks, MarksSurviveAPushedRebuild)
{
    Tick(lineC_, true);
    // A new instruction changes the rows, so the tree is built again. The marks have to be carried
    // across, both the ticked one on line C and the clear one on line A.
    UnpackedPush issue(PushBody(std::vector{IssuedRow(920003, 2)}));
    pane_->ApplyInstrIssuedPacket(&issue.packet);
    // The rebuild may leave the lines collapsed, and RowOf would then not find them.
    pane_->kwtrqrybase->FullExpand(true);
    EXPECT_EQ(Mark(lineC_), QStringLiteral("1"));
    EXPECT_EQ(Mark(lineA_), QStringLiteral("0"));
}

TEST_F(InstrChecks, SelectAllTicksEveryRowAndSnapsBackWhileLoading)
{
    pane_->chkSelAll->click();
    pane_->kwtrqrybase->FullExpand(true);
    // Checks a line, the summary row and a row of another instruction, so the tick is seen to
    // reach beyond the expanded part.
    EXPECT_EQ(Mark(lineA_) + Mark(summary_) + Mark(QStringLiteral("910004|1|101788SZ|12|1")), QStringLiteral("111"));
    // Loading is set by hand to stand for a load in progress. The click would clear the box, but
    // the pane refuses it and restores the tick, so the box still agrees with the marks in the
    // rows.
    pane_->Loading = true;
    pane_->chkSelAll->click();
    EXPECT_TRUE(pane_->chkSelAll->isChecked()) << "snapped back";
    pane_->Loading = false;
}

TEST_F(InstrChecks, PriceRefreshReadsTheTickedLinesAndEndsTheLoad)
{
    // Changes the prices after the pane has loaded, so its rows still show the old ones until a
    // refresh reads them. Both securities are changed, so an old price on line A later on can only
    // mean that the line was not asked for.
    Exec(QStringLiteral("update tstockinfo set en_last_price = 22.22 where vc_inter_code in ('600030SS', '600000SS')"),
         QStringLiteral("tstockinfo"));
    const int last = pane_->kwtrqrybase->FieldByName(QStringLiteral("en_last_price")).Index;
    now_ += 5000;
    pane_->btnRefreshPrice->click();
    // Part of the refresh runs from a posted event, so Loading can be checked only once that has
    // been delivered. With no line ticked the flag still has to be cleared, or the pane would go
    // on refusing clicks.
    QCoreApplication::sendPostedEvents(pane_);
    EXPECT_FALSE(pane_->Loading) << "no ticked line: nothing read, the pane usable again";
    EXPECT_NE(pane_->kwtrqrybase->ValueAt(RowOf(lineC_), last).toDouble(), 22.22);
    Tick(lineC_, true);
    // Moved on again, because the first refresh used up the interval even though it read nothing.
    now_ += 5000;
    pane_->btnRefreshPrice->click();
    QCoreApplication::sendPostedEvents(pane_);
    EXPECT_FALSE(pane_->Loading);
    pane_->kwtrqrybase->FullExpand(true);
    // Line C was ticked and has the new price. Line A stands for a security with the same new
    // price at the back office, yet keeps its old one.
    EXPECT_DOUBLE_EQ(pane_->kwtrqrybase->ValueAt(RowOf(lineC_), last).toDouble(), 22.22);
    EXPECT_NE(pane_->kwtrqrybase->ValueAt(RowOf(lineA_), last).toDouble(), 22.22) << "an unticked line keeps its price";
}

}  // namespace

namespace {

// A send against an instruction line through the order services, and the market's fill.
class InstrPaneSends : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        // The tables are loaded into memory before the pane is created, and the user's data folder
        // is made as well, so both are there when the pane opens.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tcompanyinfo,toperator,tbondproperty,tcurrencyinfo"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
        sheet_ = std::make_unique<QWidget>();
        pane_ = CreateInstrQueryPaneCombi(sheet_.get(), nullptr, 0);
        pane_->Clock = [this] { return now_; };
        sheet_->show();
    }
    void TearDown() override
    {
        sheet_.reset();
        SendDesk::TearDown();
    }
    // Reads one field of the 600030SS line and leaves the source's cursor on it, so a caller may
    // read further fields of the same row straight afterwards.
    double Line(const char* field)
    {
        const int row = pane_->FindLineRow(910002, 1, QStringLiteral("600030SS"), 11);
        EXPECT_GT(row, 0);
        // A failed EXPECT does not end the function, so the return keeps record number 0 from
        // being used. The value -1 cannot be mistaken for an amount.
        if (row == 0)
            return -1;
        pane_->kwqrybase->SetRecNo(row);
        return pane_->kwqrybase->FieldByName(QString::fromLatin1(field)).AsFloat();
    }
    void Reload()
    {
        // Uses the refresh button's path, and moves the clock first so that the interval does not
        // refuse the click.
        now_ += 5000;
        pane_->ClickRefresh();
    }
    std::unique_ptr<QWidget> sheet_;
    TfrmMainInstrQuery* pane_ = nullptr;
    qint64 now_ = 100000;
};

TEST_F(InstrPaneSends, AnEntrustRaisesTheLineAtOnceAndAFillRaisesItsDealtAmount)
{
    TDynArrayTIN_SINGLE_ENTRUST v;
    // 500 shares at 21.45 in combination 111. The instruction number and modify index set below
    // tie the entrust to its line; without them the pane could not tell which line to raise.
    v.push_back(Entrust(111, "600030", "1", "1", 500, 21.45));
    v[0]->l_daily_instruction_no = 910002;
    v[0]->l_index_daily_modify = 1;
    // The send gets plain pointers from Ptrs, so v has to stay alive until the call is over. The
    // two functions passed in are the hand-overs to the query panes, which is how the line changes
    // before any reload.
    ASSERT_EQ(SendEntrusts(Ptrs(v), false, false, PushInstrDataToQueryPanes, PushEntrustDataToQueryPanes, true, true, true),
              0);
    EXPECT_EQ(Line("L_ENTRUST_AMOUNT"), 500) << "the hand-over of the send";
    // The line is for 2000, so 2000 - 500 = 1500 are left.
    EXPECT_EQ(Line("L_LEFT_AMOUNT"), 1500);
    // The back office kept the line in step: a reload agrees.
    Reload();
    EXPECT_EQ(Line("L_ENTRUST_AMOUNT"), 500);
    EXPECT_EQ(Line("L_TODAY_ENTRUST_AMOUNT"), 500);
    EXPECT_EQ(Line("L_DEAL_AMOUNT"), 0);
    // Matching is switched on only after the first reload. That way the dealt amount is seen at 0
    // first, and the later 500 comes from the matcher's run.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    orderbook::RunMatcher(bo_.office());
    Reload();
    EXPECT_EQ(Line("L_DEAL_AMOUNT"), 500);
    // Reads the row on which the last call of Line left the cursor. 500 of 2000 are entrusted and
    // dealt, so both statuses are 2, partly done.
    EXPECT_EQ(pane_->kwqrybase->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).AsString(), QStringLiteral("2"));
    EXPECT_EQ(pane_->kwqrybase->FieldByName(QStringLiteral("c_deal_execute_status")).AsString(), QStringLiteral("2"));
}

}  // namespace

namespace {

// One cell layout. The dealt and entrusted values are fractions of 1, and entrustedPx is the width
// beyond the dealt part, not the whole entrusted share.
struct BarCase {
    const char* name;
    int width;
    double dealt, entrusted;
    int decimals;
    int dealtPx, entrustedPx, restPx;
    const char* dealText;
    const char* entrustText;
};

class RatioBar : public ::testing::TestWithParam<BarCase> { };

TEST_P(RatioBar, SplitsTheCellAndWritesBothPercentages)
{
    const BarCase& c = GetParam();
    // The cell starts at x = 10, so a layout that counted from 0 would be noticed.
    const TRatioBar b = LayoutRatioBar(QRect(10, 0, c.width, 20), c.dealt, c.entrusted, c.decimals);
    EXPECT_EQ(b.Dealt.width(), c.dealtPx);
    EXPECT_EQ(b.Entrusted.width(), c.entrustedPx);
    EXPECT_EQ(b.Rest.width(), c.restPx);
    EXPECT_EQ(b.Dealt.left(), 10);
    // Left plus width is used because QRect::right() is one pixel less for historical reasons. The
    // three parts have to fill the cell without a gap.
    EXPECT_EQ(b.Rest.left() + b.Rest.width(), 10 + c.width) << "the rest reaches the cell's right";
    EXPECT_EQ(b.Dealt.height(), 16);
    // A bar of 16 in a cell of 20 leaves 4, so 2 above and 2 below.
    EXPECT_EQ(b.Dealt.top(), 2) << "centred in the cell";
    EXPECT_EQ(b.DealText, QString::fromUtf8(c.dealText));
    EXPECT_EQ(b.EntrustText, QString::fromUtf8(c.entrustText));
}

// With 100 pixels, 0.3 and 0.8 give 30 dealt, 80 - 30 = 50 more entrusted and 20 left. With
// 0.30456 the parts are 30.456 and 49.544, cut to 30 and 49, and the rest takes the remaining 21.
// The text is rounded to 30.46%, while 80% gets no zeros added to reach two decimals.
const BarCase kBarCases[] = {
    {"ThreeParts", 100, 0.3, 0.8, 0, 30, 50, 20, "30%", "80%"},
    {"DecimalsNotPadded", 100, 0.30456, 0.8, 2, 30, 49, 21, "30.46%", "80%"},
    {"NothingYet", 100, 0, 0, 0, 0, 0, 100, "0%", "0%"},
    {"AllDealt", 67, 1, 1, 0, 67, 0, 0, "100%", "100%"},
};
INSTANTIATE_TEST_SUITE_P(Instr, RatioBar, ::testing::ValuesIn(kBarCases), testing_support::ByName());

}  // namespace
