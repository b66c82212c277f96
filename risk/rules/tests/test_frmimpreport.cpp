// The import report's two modes (memo lines with the name column, list lines with hint lines),
// its counters and columns, and the wait box repainting its owner at every tenth of the way.
#include "framework/ui/forms/frmimpreport.h"
#include "framework/ui/forms/frmwaittipbox.h"

#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/testing.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using risk::TfrmImpReport;
using risk::TfrmWaitTipBox;

class ImpReport : public ::testing::Test {
protected:
    // As a member the skin is built before the test body runs and outlives the forms that the body
    // creates on its stack.
    ProbeSkin skin_;
};

// ShowResults sorts the lines by their leading flag: "1" goes to the success memo, "0" to the
// failure memo. The second call must leave nothing of the first, or 600036 would show up twice and
// the counts would be too high.
TEST_F(ImpReport, MemoLinesAlignTheNameAndASecondFillReplacesTheFirst)
{
    TfrmImpReport r;
    r.ShowResults({QStringLiteral("1|600000|浦发银行|不显示"), QStringLiteral("0|600036|招商银行|股票代码重复！")});
    r.ShowResults({QStringLiteral("0|600036|招商银行|股票代码重复！"), QStringLiteral("0|000001|平安|停牌"),
                   QStringLiteral("0|600519|贵州茅台酒业|代码错"), QStringLiteral("1|000002|万科A"), QStringLiteral("0")});
    EXPECT_EQ(r.moSuccess->toPlainText(), QStringLiteral("000002  万科A"));
    // The name column is eight cells wide, a Chinese character taking two. 平安 fills four and is
    // padded before the two-cell gap, while 贵州茅台酒业 needs twelve and is cut to 贵州茅台. The line "0"
    // has neither code nor name, yet it still gives a line and counts as the fourth failure.
    EXPECT_EQ(r.moFail->toPlainText(), QStringLiteral("600036  招商银行  股票代码重复！\n"
                                                      "000001  平安      停牌\n"
                                                      "600519  贵州茅台  代码错\n"
                                                      "            "));  // a line of the flag alone
    EXPECT_EQ(r.SuccessCount(), 1);
    EXPECT_EQ(r.FailCount(), 4);
    EXPECT_EQ(r.sbarSuccessPanel->text(), QStringLiteral("共计 1条记录"));
    EXPECT_EQ(r.sbarFailPanel->text(), QStringLiteral("共计 4条记录"));
    r.ClearResults();
    // The cleared panel has a blank before 条记录 that the filled one lacks, so the two texts are
    // compared as they stand.
    EXPECT_EQ(r.sbarFailPanel->text(), QStringLiteral("共计 0 条记录"));
    EXPECT_TRUE(r.moFail->toPlainText().isEmpty());
}

TEST_F(ImpReport, ListLinesWithHintsAndHiddenColumns)
{
    TfrmImpReport r;
    r.SetListMode(true);
    EXPECT_TRUE(r.ListMode());
    EXPECT_TRUE(r.moSuccess->isHidden());
    r.SetColumns(true, QStringLiteral("证券代码"), QString(), QStringLiteral("原因"));
    // A second part of "HINT", in either case, marks a hint line. Its flag still picks the list,
    // and its third part is shown in the first column.
    r.ShowResults({QStringLiteral("1|HINT|以下证券已加入"), QStringLiteral("1|600000|浦发银行"),
                   QStringLiteral("0|600036|招商银行|重复"), QStringLiteral("0|hint|以下证券未加入")});
    ASSERT_EQ(r.lvSucess->topLevelItemCount(), 2);
    const QTreeWidgetItem* hint = r.lvSucess->topLevelItem(0);
    EXPECT_EQ(hint->text(0), QStringLiteral("以下证券已加入"));
    EXPECT_EQ(hint->foreground(0).color(), QColor(Qt::blue));
    EXPECT_NE(r.lvSucess->topLevelItem(1)->foreground(0).color(), QColor(Qt::blue));
    ASSERT_EQ(r.lvFailed->topLevelItemCount(), 2);
    EXPECT_EQ(r.lvFailed->topLevelItem(0)->text(2), QStringLiteral("重复"));
    EXPECT_EQ(r.lvFailed->topLevelItem(1)->text(0), QStringLiteral("以下证券未加入"));
    EXPECT_EQ(r.SuccessCount(), 1) << "hint lines are not counted";
    EXPECT_EQ(r.sbarFailPanel->text(), QStringLiteral("共计 1条记录"));
    // The captions given cover columns 0 to 2. Column 3 got none and stays hidden in both lists.
    for (QTreeWidget* list : {r.lvSucess, r.lvFailed}) {
        EXPECT_FALSE(list->isColumnHidden(0));
        EXPECT_TRUE(list->isColumnHidden(1)) << "an empty caption hides its column";
        EXPECT_TRUE(list->isColumnHidden(3));
        EXPECT_FALSE(list->isHeaderHidden());
    }
}

TEST_F(ImpReport, EscClosesAndTheCloseButtonStaysHidden)
{
    TfrmImpReport r;
    r.show();
    EXPECT_FALSE(r.btnClose->isVisible());
    // Escape takes the dialog's reject path, hence the Rejected result checked below.
    QTest::keyClick(&r, Qt::Key_Escape);
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(r.result(), int(QDialog::Rejected));
}

// Paints of a window, counted.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not suppress the painting.
        return false;
    }
};

struct ProgressCase {
    const char* name;
    int position, min, max;
    bool repaints;
};

// Derives from ImpReport for its skin; the parameter brings the position, the range and whether a
// repaint is expected.
class WaitBox : public ImpReport, public ::testing::WithParamInterface<ProgressCase> { };

TEST_P(WaitBox, RepaintsItsOwnerAtEveryTenthOfTheWay)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    // The owner's first paint must be over before counting starts, or it would be taken for one
    // caused by the box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TfrmWaitTipBox box(&owner);
    EXPECT_EQ(box.stxTip->text(), QStringLiteral("数据查询更新中，请稍作等候..."));
    box.ShowTip(QStringLiteral("正在导入"), true);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.PrgBar->value(), 0);
    PaintCounter counter;
    owner.installEventFilter(&counter);
    const ProgressCase& c = GetParam();
    box.SetProgress(c.position, c.min, c.max);
    // No events are processed between SetProgress and this check, so a merely scheduled update
    // would not count: the owner has to be painted during the call.
    EXPECT_EQ(counter.paints > 0, c.repaints);
    EXPECT_EQ(box.PrgBar->maximum(), c.max);
    EXPECT_EQ(box.stxTip->y(), 64) << "under the gauge";
    box.SetTip(QStringLiteral("导入完成"));
    EXPECT_EQ(box.PrgBar->value(), c.position) << "a new tip leaves the gauge";
}

// The share of the way is (position - min) / (max - min): 5 of 0..50 is 10% and repaints, 7 is 14%
// and does not, 15 of 10..60 is 10% again. The range 3..3 has no width to divide by and is
// expected to repaint.
INSTANTIATE_TEST_SUITE_P(Cases, WaitBox,
                         ::testing::Values(ProgressCase{"TenPercent", 5, 0, 50, true},
                                           ProgressCase{"FourteenPercent", 7, 0, 50, false},
                                           ProgressCase{"NoRange", 3, 3, 3, true}, ProgressCase{"AllDone", 50, 0, 50, true},
                                           ProgressCase{"OffsetRange", 15, 10, 60, true}),
                         testing_support::ByName());

TEST_F(ImpReport, AWaitBoxWithoutGaugeCentresItsTip)
{
    TfrmWaitTipBox box;
    box.ShowTip(QStringLiteral("请稍候"), false);
    EXPECT_FALSE(box.PrgBar->isVisible());
    // Without the gauge the tip stands in the middle of the panel, by whole-number division, and
    // not at the fixed 64 used under the gauge.
    EXPECT_EQ(box.stxTip->y(), (box.pnlText->height() - box.stxTip->height()) / 2);
    box.SetProgress(1, 0, 10);  // no owner to repaint
    EXPECT_EQ(box.PrgBar->value(), 1);
}

// The import control's wait object: its own box, shown and closed through the interface.
TEST_F(ImpReport, TheWaitObjectShowsAndClosesItsBox)
{
    risk::TRiskWaitFrom wait;
    risk::IStockImpProgress& progress = wait;
    progress.ShowTip(QStringLiteral("生成分析报告..."), true);
    EXPECT_TRUE(wait.Box()->isVisible());
    EXPECT_EQ(wait.Box()->parentWidget(), nullptr);
    progress.SetProgress(3, 0, 6);
    EXPECT_EQ(wait.Box()->PrgBar->value(), 3);
    progress.Close();
    EXPECT_FALSE(wait.Box()->isVisible());
}

}  // namespace
