// The operation analysis report over the demo desk's securities: which rows each node and set
// of ticked kinds shows, refusals in red, the OK only when something can be done, and the
// exported sheets with their headers.
#include "risk/stockpool/frmdimreport.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/zipreader.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "testing/testing.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace risk;

// One fixed set of report rows feeds every test here: Fill() pushes kLines through AddReportItem,
// the test picks a node of tvImpPool and sets the boxes, and tvImpPoolChange() filters mtReport.
// Shown() then reads the filtered results back. The filter cases compare those results, while the
// single tests look at the grid's colours, the status panels, the buttons and the exported file. A
// change to kLines shifts the expected lists, the counts and the sheet names together.
struct Line {
    const char* result;
    const char* pool;
    const char* code;
};
// Two pool names differ in one character: 其他 holds the refused import X1, 其它 holds the addition
// 000002SZ. They are separate nodes and separate sheets, so neither may be normalised into the
// other. The rows hold two 增加 and two 无法导入, which the counts below rely on.
const Line kLines[] = {{"增加", "高股息", "600000SS"}, {"删除", "高股息", "600036SS"}, {"无法增加", "高股息", "600016SS"},
                       {"修改", "成长", "000001SZ"},   {"转移", "成长", "600519SS"},   {"无法导入", "成长", "600030SS"},
                       {"无法导入", "其他", "X1"},     {"增加", "其它", "000002SZ"}};

void Fill(TfrmDimReport& r)
{
    for (const Line& l : kLines)
        r.AddReportItem(QString::fromUtf8(l.result), QString::fromUtf8(l.pool), QString::fromLatin1(l.code),
                        QStringLiteral("说明"));
}

QStringList Shown(TfrmReport& w)
{
    QStringList out;
    // ValueAt takes a column number, so the field's index is looked up once by name.
    const int result = w.mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    for (int r = 0; r < w.mtReport->RecordCount(); ++r)
        out << w.mtReport->ValueAt(r, result).toString();
    // Sorted because the tests compare which rows are left, not their order; duplicates stay, so
    // two 增加 must still match two.
    out.sort();
    return out;
}

struct FilterCase {
    const char* name;
    const char* node;
    const char* unticked;  // first letters of the boxes: a(dd) d(elete) i(nvalid) m(odify) v (move)
    const char* shown;     // the results, sorted, joined by ","
    // Checked on chkAdd alone, which stands for the five boxes.
    bool boxesEnabled;
};

// The single tests have no FilterCase to read, so they get a fixture of their own beside the
// parameterised one.
class DimReportDesk : public DimDeskTest { };
class DimReport : public DimDeskTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(DimReport, ShowsTheRowsOfTheNodeAndTheTickedKinds)
{
    TfrmDimReport report(QStringLiteral("自定义维度"));
    Fill(report);
    TfrmReport& w = *report.Window();
    const FilterCase& c = GetParam();
    // A letter in the string clears its box and a missing one ticks it, so no case depends on the
    // form's defaults: "admv" leaves only chkInvalid ticked, "" leaves all five.
    const QString unticked = QString::fromLatin1(c.unticked);
    w.chkAdd->setChecked(!unticked.contains(QLatin1Char('a')));
    w.chkDelete->setChecked(!unticked.contains(QLatin1Char('d')));
    w.chkInvalid->setChecked(!unticked.contains(QLatin1Char('i')));
    w.chkModify->setChecked(!unticked.contains(QLatin1Char('m')));
    w.chkMove->setChecked(!unticked.contains(QLatin1Char('v')));
    // The match must be exact and go through all levels; a single hit also shows that rows of one
    // pool share one node.
    const auto found = w.tvImpPool->findItems(QString::fromUtf8(c.node), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    w.tvImpPool->setCurrentItem(found.first());
    // Called directly so that the filter runs even if the item was already current, when Qt
    // signals no change.
    w.tvImpPoolChange();
    QStringList expected = QString::fromUtf8(c.shown).split(QLatin1Char(','), Qt::SkipEmptyParts);
    expected.sort();
    EXPECT_EQ(Shown(w), expected);
    EXPECT_EQ(w.chkAdd->isEnabled(), c.boxesEnabled);
    EXPECT_EQ(w.StatusPanels[0]->text(), QStringLiteral("自定义维度:") + QString::fromUtf8(c.node));
}

// The root 所有 ignores the boxes and shows all eight rows even with none ticked. Under a pool, the
// refusal box governs 无法增加 but not 无法导入: 成长 holds 修改, 转移 and 无法导入, yet shows two rows with every
// box ticked and none with only chkInvalid. The node 其它 also ignores the boxes and disables them.
INSTANTIATE_TEST_SUITE_P(Cases, DimReport,
                         ::testing::Values(FilterCase{"AllWithEveryBox", "所有", "",
                                                      "增加,删除,无法增加,修改,转移,无法导入,无法导入,增加", true},
                                           FilterCase{"AllEvenUnticked", "所有", "adimv",
                                                      "增加,删除,无法增加,修改,转移,无法导入,无法导入,增加", true},
                                           FilterCase{"PoolWithEveryBox", "高股息", "", "增加,删除,无法增加", true},
                                           FilterCase{"PoolWithoutRefusals", "高股息", "i", "增加,删除", true},
                                           FilterCase{"ImportRefusalsNeedABox", "成长", "", "修改,转移", true},
                                           FilterCase{"OnlyRefusals", "成长", "admv", "", true},
                                           FilterCase{"NoBoxNoRow", "高股息", "adimv", "", true},
                                           FilterCase{"TheOtherNodeShowsAll", "其它", "adimv", "增加", false}),
                         testing_support::ByName());

TEST_F(DimReportDesk, TheReportColoursRefusalsAndCountsWhatItShows)
{
    TfrmDimReport report(QStringLiteral("自定义维度"));
    Fill(report);
    TfrmReport& w = *report.Window();
    w.tvImpPool->setCurrentItem(w.tvImpPool->topLevelItem(0));
    w.tvImpPoolChange();
    // From kLines: 600000SS and 000002SZ are the two additions; one 无法增加 and two 无法导入 make the
    // three that cannot be done.
    EXPECT_EQ(w.StatusPanels[1]->text(), QStringLiteral("增加数:2"));
    EXPECT_EQ(w.StatusPanels[5]->text(), QStringLiteral("无法操作数:3"));
    QAbstractItemModel* m = w.DBGridEh1->model();
    const int pool = w.mtReport->FieldByName(QStringLiteral("所属股票池")).Index();
    const int result = w.mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    const int name = w.mtReport->FieldByName(QStringLiteral("证券名称")).Index();
    // The field keeps its name 所属股票池, while its title carries the word given to the constructor.
    EXPECT_EQ(m->headerData(pool, Qt::Horizontal).toString(), QStringLiteral("所属自定义维度"));
    int red = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString kind = m->index(r, result).data().toString();
        // Red is narrower than the count of three above: 600016SS is red for its result and X1 for
        // its pool 其他, but the refused import 600030SS in 成长 is not.
        const bool refusal = kind == QStringLiteral("无法增加") ||
                             m->index(r, pool).data().toString() == QStringLiteral("其他");
        EXPECT_EQ(m->index(r, 0).data(Qt::ForegroundRole) == QVariant(QColor(Qt::red)), refusal) << kind.toStdString();
        red += refusal;
        EXPECT_EQ(m->index(r, 0).data(Qt::BackgroundRole).isValid(), r % 2 == 0);
        if (m->index(r, w.mtReport->FieldByName(QStringLiteral("标题")).Index()).data().toString() ==
            QLatin1String("600000SS")) {
            // AddReportItem was given only the code, so the name has to come from the desk's
            // securities.
            EXPECT_EQ(m->index(r, name).data().toString(), QStringLiteral("浦发银行"));
        }
    }
    // Also proves that the loop met its rows; an empty grid would pass every check inside it.
    EXPECT_EQ(red, 2);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (c != pool && c != result && c != name) {
            // Of the remaining columns, only 证券代码 and 备注 may be visible.
            EXPECT_EQ(w.DBGridEh1->isColumnHidden(c),
                      m->headerData(c, Qt::Horizontal).toString() != QStringLiteral("证券代码") &&
                          m->headerData(c, Qt::Horizontal).toString() != QStringLiteral("备注"));
        }
    }
}

TEST_F(DimReportDesk, OnlyAReportWithSomethingToDoOffersOk)
{
    {
        TfrmDimReport refusals(QStringLiteral("自定义维度"));
        refusals.AddReportItem(QStringLiteral("无法增加"), QStringLiteral("高股息"), QStringLiteral("600000SS"),
                               QStringLiteral("证券已存在"));
        // Starts as true so that the check below fails if the callback never ran.
        bool okShown = true;
        // Set up before ShowReport, which does not return until the report is closed; the
        // visibility of OK can only be read while it is open.
        testing_support::WhenModal([&](QWidget* box) {
            okShown = refusals.Window()->btnOk->isVisible();
            refusals.Window()->btnCancel->click();
        });
        // The part before the bar becomes the caption. Cancel returns 2, and OK returns 1 in the
        // second half.
        EXPECT_EQ(refusals.ShowReport(QStringLiteral("自定义维度操作分析报告|0")), 2);
        EXPECT_FALSE(okShown);
        EXPECT_EQ(refusals.Window()->Caption(), QStringLiteral("自定义维度操作分析报告"));
    }
    TfrmDimReport changes(QStringLiteral("自定义维度"));
    Fill(changes);
    testing_support::WhenModal([&](QWidget*) { changes.Window()->btnOk->click(); });
    EXPECT_EQ(changes.Show(QStringLiteral("自定义维度操作分析报告|1")), 1);
}

TEST_F(DimReportDesk, ExportsASheetPerNodeWithItsHeaders)
{
    TfrmDimReport report(QStringLiteral("自定义维度"));
    Fill(report);
    TfrmReport& w = *report.Window();
    // The root is selected so that the row count after the export can tell whether the filter was
    // put back.
    w.tvImpPool->setCurrentItem(w.tvImpPool->topLevelItem(0));
    const QString file = skin_->dir().file(QStringLiteral("report.xlsx"));
    ASSERT_TRUE(w.ExportTo(file));
    const auto parts = ReadZip(file);
    const QString book = QString::fromUtf8(parts.at(QStringLiteral("xl/workbook.xml")));
    for (const char* sheet : {"所有", "高股息", "成长", "其他", "其它"})
        EXPECT_TRUE(book.contains(QStringLiteral("name=\"%1\"").arg(QString::fromUtf8(sheet)))) << sheet;
    const QString strings = QString::fromUtf8(parts.at(QStringLiteral("xl/sharedStrings.xml")));
    for (const char* text : {"证券代码", "所属自定义维度", "受影响的其它自定义维度/错误描述", "备注", "000001SZ"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    ASSERT_TRUE(parts.count(QStringLiteral("xl/worksheets/sheet3.xml")));
    // The node 成长 shows its two changes, not the import refusal; codes are text cells.
    const QString growth = QString::fromUtf8(parts.at(QStringLiteral("xl/worksheets/sheet3.xml")));
    // One header row plus 修改 and 转移 make three; the sheet follows the same filter as the grid.
    EXPECT_EQ(growth.count(QStringLiteral("<row ")), 3) << growth.toStdString();
    EXPECT_TRUE(growth.contains(QStringLiteral("t=\"s\""))) << growth.toStdString();
    // Eight rows again, not the two of 成长 or the one of 其它 that a filter left over from a sheet
    // would show.
    EXPECT_EQ(Shown(w).size(), int(std::size(kLines))) << "the grid filters for its node again";

    // A pool named like the root cannot have its own sheet: nothing is written.
    report.AddReportItem(QStringLiteral("增加"), QStringLiteral("所有"), QStringLiteral("600000SS"), QString());
    QString shown;
    Capture(shown);
    // A new file name, since report.xlsx already exists and could not show that nothing was
    // written.
    EXPECT_FALSE(w.ExportTo(skin_->dir().file(QStringLiteral("twice.xlsx"))));
    EXPECT_EQ(shown, QStringLiteral("存在同名自定义维度，无法保存导出分析报告"));
    EXPECT_FALSE(QFile::exists(skin_->dir().file(QStringLiteral("twice.xlsx"))));
}

}  // namespace
