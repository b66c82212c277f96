// The exposure sets as their operators meet them, from "风险设置" → "敞口维护": wangfang adds
// a set and an amount, which waits for review, and imports amounts from a workbook, which wait for review too; chenjie
// passes wangfang's waiting change.
#include "backoffice/core/database.h"
#include "framework/ui/forms/workbook.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Columns are looked up by their heading, so the callers do not depend on the order of the grid's
// columns. The match is exact, the first hit wins, and -1 means no such heading.
int ColumnTitled(const QAbstractItemModel* m, const QString& title)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// Clicks the first row whose cell under the title equals the text. It returns void because
// ASSERT_GE needs that. A missing column or row is recorded as a failure, but the caller carries
// on after it.
void ClickRowWith(QTableView* grid, const QString& title, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    const int column = ColumnTitled(m, title);
    ASSERT_GE(column, 0) << title.toStdString();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text) {
            const QModelIndex cell = m->index(r, column);
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            return;
        }
    ADD_FAILURE() << "no row " << text.toStdString() << " under " << title.toStdString();
}

// The first line of the box the click raises, answered with its first button.
QString BoxAfter(QWidget* button, QWidget* besides)
{
    // The handler fills this while the click below is being processed, and it is returned without
    // a further wait. The helper therefore suits only buttons whose box has been answered by the
    // time the click returns.
    QString text;
    testing_support::WhenModal(
        [&text](QWidget* box) {
            // Section 0 to 0 is the part before the first line break, so a box reading "a" and "b"
            // on two lines gives "a". The text is read before the box is closed.
            text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
        },
        besides, kStepMs);
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
}

// "敞口维护" of the rule window, driven by Steps inside the modal window, then closed.
void WithExposureWindow(Desk& desk, const std::function<void(QWidget*)>& Steps)
{
    desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("风险设置"));
    QWidget* w = desk.WaitForWindow(QStringLiteral("风险设置"), 0);
    ASSERT_TRUE(w);
    // Set at the very end of the handler, so the wait below ends only when the steps have run and
    // the close button has been clicked.
    bool done = false;
    testing_support::WhenModalNamed(
        QStringLiteral("frmRiskOpen"),
        [&](QWidget* sets) {
            // The steps run inside the handler of the modal window, so the dialogs they raise nest
            // within it. An ASSERT that fails in them returns only from the steps: the window is
            // still closed and the flag still set.
            Steps(sets);
            QTest::mouseClick(Child<QPushButton>(sets, "btnValueClose"), Qt::LeftButton);
            done = true;
        },
        kStepMs);
    testing_support::ClickQueued(Child<QPushButton>(w, "btnRiskAssetValue"));
    // The handler holds references to this function's locals and to Steps, so the function waits
    // for it to finish before it goes on. With no modal window left, the main window can take the
    // closing of its tab.
    EXPECT_TRUE(desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the exposure sets"));
    desk.CloseWithTab(QStringLiteral("风险设置"));
}

}  // namespace

TEST(ExposureJourney, TheRiskOfficerAddsASetAndAnAmountAndImportsAmounts)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("exposure.xlsx"));
    {
        TWorkbookWriter writer(book);
        const int sheet = writer.AddSheet();
        // The row names an existing set and changes its amount for fund 1. Amount and date both
        // differ from the live row (300000000 of 20260630), so the checks at the end can tell the
        // waiting values from the live ones.
        const QStringList rows[] = {
            {QStringLiteral("敞口名称"), QStringLiteral("基金代码"), QStringLiteral("敞口值"),
             QStringLiteral("业务数据日期")},
            {QStringLiteral("账户股票敞口"), QStringLiteral("1"), QStringLiteral("310000000"), QStringLiteral("20260701")}};
        // The bounds are those of the table above, the heading row included.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                writer.WriteText(sheet, r, c, rows[r][c]);
        writer.Save();
    }
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            WithExposureWindow(desk, [&](QWidget* sets) {
                testing_support::WhenModalNamed(
                    QStringLiteral("frmRiskOpenSetInput"),
                    [](QWidget* d) {
                        auto* layer = Child<QComboBox>(d, "cbbCLayer");
                        // Matched by its ending, so whatever stands before the layer's name in the
                        // list does not matter.
                        journeys::ChooseItem(layer, QStringLiteral("账户层"), Qt::MatchEndsWith);
                        Child<QLineEdit>(d, "edtName")
                            ->insert(QStringLiteral("旅程敞口"));  // typed: keyClicks takes ASCII only
                        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
                    },
                    kStepMs);
                QTest::mouseClick(Child<QPushButton>(sets, "btnAddSet"), Qt::LeftButton);
                // The new set has to be the selected one before an amount is added. The database
                // check confirms it by joining the waiting amount to the set of this name.
                ClickRowWith(Child<QTableView>(sets, "SetInfoGrid"), QStringLiteral("敞口名称"), QStringLiteral("旅程敞口"));
                QString said;
                testing_support::WhenModalNamed(
                    QStringLiteral("frmRiskOpenValueInput"),
                    [&said](QWidget* d) {
                        auto* layer = Child<QComboBox>(d, "cbbLayerId");
                        // The bar belongs to the search text: "1|" picks layer 1, where a bare "1"
                        // would also fit an entry beginning with "10|".
                        journeys::ChooseItem(layer, QStringLiteral("1|"), Qt::MatchStartsWith);
                        QTest::keyClicks(Child<QLineEdit>(d, "edtAssetValue"), QStringLiteral("1000000"));
                        // The box comes once the dialog has closed; by name, as the exposure window
                        // is modal too and is the active one between them.
                        testing_support::WhenModalNamed(
                            QStringLiteral("frmAppMsgBox"),
                            [&said](QWidget* box) {
                                said = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                                testing_support::CloseBox(box);
                            },
                            kStepMs);
                        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
                    },
                    kStepMs);
                QTest::mouseClick(Child<QPushButton>(sets, "btnAddValue"), Qt::LeftButton);
                // Both handlers have run by the time the click above returns, the dialog's and the
                // one for the box. If no box came, the text is still empty and this comparison
                // fails.
                EXPECT_EQ(said, QStringLiteral("敞口值已添加，需要复核！"));

                bool reported = false;
                testing_support::WhenModalNamed(
                    QStringLiteral("frmRiskOpenSetImp"),
                    [&](QWidget* import) {
                        testing_support::WhenModal(
                            [&](QWidget* dialog) {
                                auto* files = qobject_cast<QFileDialog*>(dialog);
                                ASSERT_TRUE(files);
                                // By name: the import dialog is the modal one between the two.
                                testing_support::WhenModalNamed(
                                    QStringLiteral("frmImpReport"),
                                    [&](QWidget* report) {
                                        // Looked up with findChild and tested for null, so a
                                        // report without this list leaves the flag false and fails
                                        // the wait below. The row's second column must say that
                                        // the import succeeded but awaits review.
                                        auto* done = report->findChild<QTreeWidget*>(QStringLiteral("lvSucess"));
                                        reported = done && done->topLevelItemCount() == 1 &&
                                                   done->topLevelItem(0)->text(1) == QStringLiteral("导入成功，需要复核");
                                        testing_support::CloseBox(report);
                                    },
                                    kStepMs);
                                testing_support::ChooseFile(files, book);
                                // Queued, so that the report comes up after this handler has
                                // returned and not from within it.
                                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                            },
                            import, kStepMs);
                        QTest::mouseClick(Child<QPushButton>(import, "btnOK"), Qt::LeftButton);
                    },
                    kStepMs);
                QTest::mouseClick(Child<QPushButton>(sets, "btnImport"), Qt::LeftButton);
                EXPECT_TRUE(desk.WaitFor([&] { return reported; }, kStepMs, "the import's report"));
            });
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // The set itself is in the live table at once; only its amount goes through review.
            EXPECT_EQ(text("select count(*) from triskopenset where vc_name = '旅程敞口'"), QStringLiteral("1"));
            // The set's serial number is not known beforehand, so the waiting amount is reached
            // through the set's name. "11/1" reads input flag 1, check flag 1 (2 once passed, as
            // the other test shows) and layer 1.
            EXPECT_EQ(text("select c.c_input_flag || c.c_check_flag || '/' || v.l_layer_id from tcheck c, "
                           "tcheckriskopensetvalue v, triskopenset s where c.l_input_no = v.l_input_no and "
                           "s.l_serial_no = v.l_serial_no and s.vc_name = '旅程敞口'"),
                      QStringLiteral("11/1"));
            // Under review the imported amount waits for its pass; the live one stays.
            EXPECT_EQ(text("select cast(en_asset_value as integer) || '/' || l_business_date from triskopensetvalue where "
                           "l_serial_no = 2 and l_layer_id = 1"),
                      QStringLiteral("300000000/20260630"));
            // The imported change to an existing amount carries input flag 3, where the amount
            // added by hand has 1. The final 4 is wangfang's operator number. The cast to integer
            // keeps a decimal part out of the joined text.
            EXPECT_EQ(text("select c.c_input_flag || c.c_check_flag || '/' || cast(v.en_asset_value as integer) || '/' || "
                           "v.l_business_date || '/' || c.l_input_operator from tcheck c, tcheckriskopensetvalue v where "
                           "c.l_input_no = v.l_input_no and v.l_serial_no = 2 and v.l_layer_id = 1"),
                      QStringLiteral("31/310000000/20260701/4"));
        });
}

// This journey counts on the starting data holding exactly one waiting change for the set, with
// review number 2. It does not build on the amounts entered in the test above.
TEST(ExposureJourney, TheManagerPassesTheRiskOfficersWaitingAmount)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            WithExposureWindow(desk, [](QWidget* sets) {
                ClickRowWith(Child<QTableView>(sets, "SetInfoGrid"), QStringLiteral("敞口名称"),
                             QStringLiteral("账户股票敞口"));
                auto* pages = Child<QTabWidget>(sets, "pgcValueClient");
                ASSERT_TRUE(pages->tabBar()->isVisible());
                // Tab indexes start at 0, so this is the second tab, the one with the reviews. The
                // rectangle is in the tab bar's own coordinates, hence the click on the bar and
                // not on the tab widget.
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
                auto* reviews = Child<QTableView>(sets, "ValueCheckGrid");
                ASSERT_EQ(reviews->model()->rowCount(), 1);
                // The review number shown in the grid is the l_input_no that the last query looks
                // up.
                ClickRowWith(reviews, QStringLiteral("复核序号"), QStringLiteral("2"));
                // The exposure window is passed along as the modal window already open when the
                // answer box appears.
                EXPECT_EQ(BoxAfter(Child<QPushButton>(sets, "btnCheckPass"), sets),
                          QStringLiteral("成功复核通过修改敞口值"));
            });
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // The amount is live now, and its modifying operator is 4, who entered the change, not
            // 5, who passed it.
            EXPECT_EQ(text("select cast(en_asset_value as integer) || '/' || l_modify_operator from triskopensetvalue "
                           "where l_serial_no = 2 and l_layer_id = 2"),
                      QStringLiteral("250000000/4"));
            // Check flag 2 marks the change as passed, and the reviewer's number, 5, is kept
            // beside it.
            EXPECT_EQ(text("select c_check_flag || '/' || l_check_operator from tcheck where l_input_no = 2"),
                      QStringLiteral("2/5"));
        });
}
