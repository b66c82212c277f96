// "模板管理" of the combination menu as chenjie keeps templates: a company template of manual
// weights added on the company group, three securities added with their weights, the weights
// calculated and saved, a workbook imported whose fifth row names no security, one security
// deleted and the remarks changed; zhangwei's basket kept on his workstation in "交易管理" →
// "模板管理", a security added and a workbook imported.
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
#include <QTemporaryDir>
#include <QTest>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Typed into the editor, searched for in the tree and bound as the key of the database checks, so
// these all have to use this one constant.
const QString kName = QStringLiteral("演示手工模板");

// The row of the tree grid whose first cell reads the text (or starts with it).
QModelIndex RowOf(QTreeView* grid, const QString& text, bool prefix = false)
{
    QAbstractItemModel* m = grid->model();
    // Only rows without a parent are visited. Groups, templates and securities are all looked up
    // this way, so the model has to hold them as one flat list, whatever the view draws.
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString t = m->index(r, 0).data().toString();
        // With prefix set the text is compared with the end of the cell. Callers pass "-演示手工模板"
        // and so find the template's row without knowing what stands before the dash.
        if (prefix ? t.endsWith(text) : t == text)
            return m->index(r, 0);
    }
    // An invalid index means "no such row"; callers test isValid(), often inside a wait until the
    // row appears.
    return {};
}

// Scrolls first, because visualRect gives a place inside the viewport only for a row that is in
// view. The index is used at once and should be fetched anew for each click, as a plain
// QModelIndex does not survive changes to the model.
void ClickRow(QTreeView* grid, const QModelIndex& index)
{
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// A security picked in the add dialog by its code: typed, the list's first match taken.
void PickSecurity(QWidget* dialog, const QString& code)
{
    auto* edit = Child<QWidget>(dialog, "fmCombiStock")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    // ASSERT leaves this helper and not the test that called it, so the caller goes on with its
    // next step after a failure here.
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// The steps form a chain on one template: each works on what the step before has left. The final
// figures therefore depend on the order, as the weights are calculated and saved first and partly
// replaced by the workbook afterwards.
TEST(ModelTemplateJourney, ChenjieKeepsACompanyTemplateOfManualWeights)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("模板.xlsx"));
    {
        // The writer lives in its own block and is gone before the journey starts, so the workbook
        // is complete on disk when the import opens it.
        TWorkbookWriter writer(book);
        const int sheet = writer.AddSheet();
        // The lines differ on purpose. 600000 is complete, 600036 has no market, 000001 has a
        // weight that is not a number, and 888888 is a code that is not found. Of the four the
        // import is expected to refuse just the last.
        const QStringList rows[] = {
            {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("交易市场"), QStringLiteral("权重比例")},
            {QStringLiteral("600000"), QStringLiteral("浦发银行"), QStringLiteral("1"), QStringLiteral("30")},
            {QStringLiteral("600036"), QStringLiteral("招商银行"), QString(), QStringLiteral("30")},
            {QStringLiteral("000001"), QStringLiteral("平安银行"), QStringLiteral("2"), QStringLiteral("abc")},
            {QStringLiteral("888888"), QStringLiteral("不存在"), QStringLiteral("1"), QStringLiteral("10")}};
        // Rows and columns are counted from 0 here, while the import's message counts from 1 and
        // includes the heading: the line with r = 4 is its "第5行".
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                writer.WriteText(sheet, r, c, rows[r][c]);
        writer.Save();
    }
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [&](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("模板管理"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("模板管理"), 0);
            ASSERT_TRUE(w);
            auto* grid = Child<QTreeView>(w, "dgCombiStock");
            ASSERT_TRUE(grid);
            // The company group and the operator's own group have to be there before anything is
            // clicked, because the group picked decides what kind of template is proposed.
            ASSERT_TRUE(RowOf(grid, QStringLiteral("0-公司级")).isValid());
            ASSERT_TRUE(RowOf(grid, QStringLiteral("5-陈杰")).isValid());
            desk.Picture("model-templates");

            // On the company group "添加模板" proposes a company template.
            ClickRow(grid, RowOf(grid, QStringLiteral("0-公司级")));
            bool added = false;
            testing_support::WhenModalNamed(
                QStringLiteral("CombiModelEditForm"),
                [&](QWidget* edit) {
                    EXPECT_EQ(edit->windowTitle(), QStringLiteral("新增模板"));
                    auto* scope = Child<QComboBox>(edit, "cbModelType");
                    // The scope is read and not chosen: it has to follow from the company group
                    // picked before the button was clicked.
                    EXPECT_EQ(scope->currentText(), QStringLiteral("1|公司方案"));
                    journeys::TypeOver(Child<QLineEdit>(edit, "edtModelName"), kName);
                    // The item is found by its code "4|" so that its wording does not matter. The
                    // same 4 comes back as the calculation type in the database check.
                    journeys::ChooseItem(Child<QComboBox>(edit, "fmDicCalType"), QStringLiteral("4|"), Qt::MatchStartsWith);
                    QTest::mouseClick(Child<QPushButton>(edit, "btnOK"), Qt::LeftButton);
                    added = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnAddClass"), Qt::LeftButton);
            // The flag tells that the editor was really filled in, the row that the new template
            // reached the tree. Either alone could leave the next step without its template.
            ASSERT_TRUE(desk.WaitFor([&] { return added && RowOf(grid, QLatin1Char('-') + kName, true).isValid(); }, kStepMs,
                                     "the new template under the company"));

            // Three securities with the weights 1, 1 and 2.
            ClickRow(grid, RowOf(grid, QLatin1Char('-') + kName, true));
            bool stocked = false;
            testing_support::WhenModalNamed(
                QStringLiteral("CombiModelStockAddForm"),
                [&](QWidget* add) {
                    EXPECT_TRUE(Child<QLineEdit>(add, "edtModelName")->text().endsWith(kName));
                    auto* ratio = Child<QLineEdit>(add, "edtRatio");
                    // The weight field must be visible for this template, as its weights are
                    // entered by hand. The ASSERT ends just this handler; stocked then stays false
                    // and the wait below fails.
                    ASSERT_TRUE(ratio && ratio->isVisible());
                    const std::pair<const char*, const char*> lines[] = {{"600000", "1"}, {"600036", "1"}, {"600519", "2"}};
                    // One dialog takes all three lines. It stays open after each "btnAdd", so the
                    // fields are filled again in place.
                    for (const auto& [code, weight] : lines) {
                        PickSecurity(add, QString::fromLatin1(code));
                        journeys::TypeOver(ratio, QString::fromLatin1(weight));
                        QTest::mouseClick(Child<QPushButton>(add, "btnAdd"), Qt::LeftButton);
                        // The weight going back to "0" is the sign that the line was taken and the
                        // field is ready for the next one; a refused line would be expected to
                        // leave the typed weight standing.
                        EXPECT_EQ(ratio->text(), QStringLiteral("0")) << code;
                    }
                    QTest::mouseClick(Child<QPushButton>(add, "btnClose"), Qt::LeftButton);
                    stocked = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnAddStock"), Qt::LeftButton);
            // Waits for the last security added, 600519, by which time the two before it should be
            // listed too.
            ASSERT_TRUE(desk.WaitFor([&] { return stocked && RowOf(grid, QStringLiteral("600519")).isValid(); }, kStepMs,
                                     "the three securities under the template"));

            // "计算权重": 25, 25 and 50; "保存权重" stores them.
            ClickRow(grid, RowOf(grid, QLatin1Char('-') + kName, true));
            QTest::mouseClick(Child<QPushButton>(w, "btnCountRatio"), Qt::LeftButton);
            // Reads the new weight by its fixed column, 4, in the security's row, so the number
            // has to be changed along with the grid's columns. A missing row gives an empty
            // string, which fails the comparison without touching an invalid index.
            const auto newWeight = [&](const char* code) {
                const QModelIndex row = RowOf(grid, QString::fromLatin1(code));
                return row.isValid() ? grid->model()->index(row.row(), 4).data().toString() : QString();
            };
            // Each weight is its share of the sum 1 + 1 + 2 = 4, in percent: 1 / 4 gives 25 for
            // the first two and 2 / 4 gives 50 for 600519. The text carries six decimals.
            EXPECT_EQ(newWeight("600000"), QStringLiteral("25.000000"));
            EXPECT_EQ(newWeight("600036"), QStringLiteral("25.000000"));
            EXPECT_EQ(newWeight("600519"), QStringLiteral("50.000000"));
            QStringList saved;
            // The answer is arranged before the click, as the message box is modal. Its text lands
            // in saved, which also serves as the sign that the box came up.
            testing_support::AnswerBoxes(&saved, 1);
            ClickRow(grid, RowOf(grid, QLatin1Char('-') + kName, true));
            QTest::mouseClick(Child<QPushButton>(w, "btnSave"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return !saved.isEmpty(); }, kStepMs, "the save answered"));
            EXPECT_EQ(saved.front(), QStringLiteral("保存模板证券成功!"));

            // A workbook appended: its fifth row is named, the others go in.
            ClickRow(grid, RowOf(grid, QLatin1Char('-') + kName, true));
            QStringList told;
            bool imported = false;
            // Dialogs are nested here: the import window opens the file dialog and later a message
            // box. Each has its handler set up before the click that brings it up, and the outer
            // handler waits for the file before going on.
            testing_support::WhenModalNamed(
                QStringLiteral("frmClassPoolimp"),
                [&](QWidget* imp) {
                    testing_support::WhenModal(
                        [&](QWidget* dialog) {
                            // The cast gives null for any dialog that is not a QFileDialog, which
                            // stops the handler before a wrong window is used.
                            auto* files = qobject_cast<QFileDialog*>(dialog);
                            ASSERT_TRUE(files);
                            testing_support::ChooseFile(files, book);
                            // The accept is queued, so it runs from the event loop after this
                            // handler has returned and does not close the dialog underneath it.
                            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                        },
                        imp, kStepMs);
                    QTest::mouseClick(Child<QPushButton>(imp, "btnFile"), Qt::LeftButton);
                    // The path in the field shows that the file dialog has handed over its choice.
                    // Confirming the import before that would start it without a file.
                    ASSERT_TRUE(desk.WaitFor([&] { return !Child<QLineEdit>(imp, "edtFilePath")->text().isEmpty(); },
                                             kStepMs, "the file chosen"));
                    testing_support::AnswerBoxes(&told, 1, imp);
                    QTest::mouseClick(Child<QPushButton>(imp, "btnOK"), Qt::LeftButton);
                    imported = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnImport"), Qt::LeftButton);
            // All three are needed: the handler went to its end, the result box was read, and no
            // modal window is left to swallow the clicks that follow.
            ASSERT_TRUE(desk.WaitFor([&] { return imported && !told.isEmpty() && !QApplication::activeModalWidget(); },
                                     kStepMs, "the import answered and closed"));
            // Just the line with the unknown code is reported. Neither the empty market of the
            // third row nor the weight "abc" of the fourth counts as a failure.
            EXPECT_EQ(told.front(), QStringLiteral("部分证券导入失败,请检查模板第5行。"));
            // 000001 was not among the securities added by hand, so its row can only come from the
            // workbook.
            EXPECT_TRUE(desk.WaitFor([&] { return RowOf(grid, QStringLiteral("000001")).isValid(); }, kStepMs,
                                     "the imported security under the template"));

            // "删除证券" on the imported one, answered yes.
            ClickRow(grid, RowOf(grid, QStringLiteral("000001")));
            QStringList asked;
            // The question is answered and its text kept in asked, so that the code it names can
            // be compared afterwards.
            testing_support::AnswerBoxes(&asked, 1);
            QTest::mouseClick(Child<QPushButton>(w, "btnDelStock"), Qt::LeftButton);
            // Waits for the question and for the row's disappearance, since the tree may be
            // refreshed some time after the answer.
            ASSERT_TRUE(desk.WaitFor([&] { return !asked.isEmpty() && !RowOf(grid, QStringLiteral("000001")).isValid(); },
                                     kStepMs, "the security deleted"));
            EXPECT_EQ(asked.front(), QStringLiteral("确认要删除证券000001吗?"));

            // "修改模板": the remarks change, the scope stays.
            ClickRow(grid, RowOf(grid, QLatin1Char('-') + kName, true));
            bool edited = false;
            testing_support::WhenModalNamed(
                QStringLiteral("CombiModelEditForm"),
                [&](QWidget* edit) {
                    EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改模板"));
                    // The scope is fixed once a template exists, unlike in the editor for a new
                    // one, so the box is disabled here.
                    EXPECT_FALSE(Child<QComboBox>(edit, "cbModelType")->isEnabled());
                    EXPECT_EQ(Child<QLineEdit>(edit, "edtModelName")->text(), kName);
                    auto* remarks = Child<QPlainTextEdit>(edit, "edtRemarks");
                    QTest::mouseClick(remarks, Qt::LeftButton);
                    // The text is typed into an empty field, as no remarks were entered when the
                    // template was made; the database must then hold exactly "demo".
                    QTest::keyClicks(remarks, QStringLiteral("demo"));
                    QTest::mouseClick(Child<QPushButton>(edit, "btnOK"), Qt::LeftButton);
                    edited = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnEditClass"), Qt::LeftButton);
            ASSERT_TRUE(
                desk.WaitFor([&] { return edited && !QApplication::activeModalWidget(); }, kStepMs, "the template changed"));
            desk.CloseWithTab(QStringLiteral("模板管理"));
        },
        [&](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Operator number and calculation type are joined: -1 followed by 4 reads "-14". A
            // company template is thus stored under -1 and not under the number of the operator
            // who made it.
            EXPECT_EQ(db.scalar(QStringLiteral("select l_operator_no || c_cal_type from tcombibaseparam where "
                                               "vc_model_name = ?"),
                                {kName})
                          .toString(),
                      QStringLiteral("-14"));
            // 600000 and 600036 were saved as 0.25 and then replaced by the workbook's 30, stored
            // as 0.3. 600519 is not in the workbook and keeps its 0.5, and 000001 is missing
            // because it was deleted. The sum is 1.1, so an import does not scale the weights back
            // to 1. The inner query sorts by code to give the joined text a steady order, and
            // round() removes the noise of floating point.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(d.vc_inter_code || '=' || round(d.en_ratio, 6), ';') "
                                               "from (select d.* from tcombidetailparam d, tcombibaseparam h where "
                                               "h.vc_model_name = ? and d.l_param_id = h.l_param_id order by "
                                               "d.vc_inter_code) d"),
                                {kName})
                          .toString(),
                      QStringLiteral("600000SS=0.3;600036SS=0.3;600519SS=0.5"));
            EXPECT_EQ(db.scalar(QStringLiteral("select vc_remarks from tcombibaseparam where vc_model_name = ?"), {kName})
                          .toString(),
                      QStringLiteral("demo"));
        });
}

// Everything is checked on the screen: this journey passes no database check, as the basket is
// kept on the workstation.
TEST(ModelTemplateJourney, ZhangweiKeepsABasketOnHisWorkstation)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("篮子.xlsx"));
    {
        TWorkbookWriter writer(book);
        const int sheet = writer.AddSheet();
        // Unlike the company workbook this one names the market in words, and its last column is a
        // number of shares and not a weight.
        const QStringList rows[] = {
            {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("交易市场"), QStringLiteral("证券数量")},
            {QStringLiteral("600036"), QStringLiteral("招商银行"), QStringLiteral("上交所A"), QStringLiteral("500")},
            {QStringLiteral("000001"), QStringLiteral("平安银行"), QStringLiteral("深交所A"), QStringLiteral("800")}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                writer.WriteText(sheet, r, c, rows[r][c]);
        writer.Save();
    }
    journeys::RunJourney(DemoOperator("zhangwei"), [&](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("模板管理"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("模板管理"), 0);
        ASSERT_TRUE(w);
        // Two grids work together: the upper list holds the baskets, and "dgCombiStock", a tree in
        // the other window of this title, is here a plain table of the chosen basket's securities.
        auto* models = Child<QTableView>(w, "dbgrdh1");
        auto* stocks = Child<QTableView>(w, "dgCombiStock");
        ASSERT_TRUE(models && stocks);
        bool added = false;
        testing_support::WhenModalNamed(
            QStringLiteral("CombiModelEditFormLocal"),
            [&](QWidget* edit) {
                EXPECT_EQ(edit->windowTitle(), QStringLiteral("新增模板"));
                auto* name = Child<QLineEdit>(edit, "edtModelName");
                // The editor keeps no "-" or ",": they separate the file's pieces.
                QTest::mouseClick(name, Qt::LeftButton);
                // Typed key by key and not set, so that the editor's own filter is at work:
                // "hs-300," loses the dash and the comma and leaves "hs300", the name to look for
                // in the list afterwards.
                QTest::keyClicks(name, QStringLiteral("hs-300,"));
                EXPECT_EQ(name->text(), QStringLiteral("hs300"));
                journeys::TypeOver(Child<QLineEdit>(edit, "edtModelAmount"), QStringLiteral("2"));
                QTest::mouseClick(Child<QPlainTextEdit>(edit, "edtRemarks"), Qt::LeftButton);
                // The remarks, unlike the name, may contain a comma. The list has to show
                // "hedge,Q1" whole below, so the comma must survive being stored.
                QTest::keyClicks(Child<QPlainTextEdit>(edit, "edtRemarks"), QStringLiteral("hedge,Q1"));
                QTest::mouseClick(Child<QPushButton>(edit, "btnOK"), Qt::LeftButton);
                added = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnAddClass"), Qt::LeftButton);
        // The basket is looked for under its filtered name, which shows that the name was saved as
        // the editor displayed it.
        ASSERT_TRUE(desk.WaitFor([&] { return added && journeys::GridShows(models, QStringLiteral("hs300")); }, kStepMs,
                                 "the basket in the list"));
        EXPECT_TRUE(journeys::GridShows(models, QStringLiteral("hedge,Q1")));

        bool stocked = false;
        testing_support::WhenModalNamed(
            QStringLiteral("CombiModelStockAddFormLocal"),
            [&](QWidget* add) {
                // The quantity is typed after the security has been picked, the same order as in
                // the company template's dialog; one line is added and the dialog closed.
                PickSecurity(add, QStringLiteral("600036"));
                journeys::TypeOver(Child<QLineEdit>(add, "edtRatio"), QStringLiteral("1000"));
                QTest::mouseClick(Child<QPushButton>(add, "btnAdd"), Qt::LeftButton);
                QTest::mouseClick(Child<QPushButton>(add, "btnClose"), Qt::LeftButton);
                stocked = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnAddStock"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return stocked && journeys::GridShows(stocks, QStringLiteral("招商银行")); }, kStepMs,
                                 "the security under the basket"));
        // The quantity appears as it was typed, 1000, although the basket itself was given an
        // amount of 2.
        EXPECT_TRUE(journeys::GridShows(stocks, QStringLiteral("1000")));

        // "证券导入" appends a workbook's lines; the one already held counts as failed.
        QStringList told;
        bool imported = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmClassPoolimpLocal"),
            [&](QWidget* imp) {
                // Same nesting as in the company import: the handler for the file dialog is set up
                // inside the one for the import window, before "btnFile" is clicked.
                testing_support::WhenModal(
                    [&](QWidget* dialog) {
                        auto* files = qobject_cast<QFileDialog*>(dialog);
                        ASSERT_TRUE(files);
                        testing_support::ChooseFile(files, book);
                        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                    },
                    imp, kStepMs);
                QTest::mouseClick(Child<QPushButton>(imp, "btnFile"), Qt::LeftButton);
                // Confirms only once the chosen path stands in the field, as the file dialog is
                // accepted through the event loop and not at once.
                ASSERT_TRUE(desk.WaitFor([&] { return !Child<QLineEdit>(imp, "edtFilePath")->text().isEmpty(); }, kStepMs,
                                         "the file chosen"));
                testing_support::AnswerBoxes(&told, 1, imp);
                QTest::mouseClick(Child<QPushButton>(imp, "btnOK"), Qt::LeftButton);
                imported = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnImport"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return imported && !told.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the import answered and closed"));
        // The workbook has two lines below its heading. 600036 was added by hand before and is the
        // one failure; 000001 is new and is the one success. Without the earlier step the counts
        // would be different.
        EXPECT_EQ(told.front(), QStringLiteral("成功导入1条,失败1条"));
        // Looks for the security by name, which is how the successful line shows in the basket's
        // grid.
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(stocks, QStringLiteral("平安银行")); }, kStepMs,
                                 "the imported security"));
        desk.CloseWithTab(QStringLiteral("模板管理"));
    });
}
