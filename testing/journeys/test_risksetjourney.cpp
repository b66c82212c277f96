// The risk officer's rule window "风险设置" as she meets it: the demo rules by type, account
// and product with their texts and related rules, an earlier day, the master switch, an export,
// admin's waiting change passed on "风控复核", and rules of the letter forms D, E and F added
// from their templates, rules of D to K modified and viewed, and the rules of L and M modified
// and viewed.
#include "backoffice/core/database.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The model column of a list field (the grids keep the dataset's field order).
int ColumnOf(const QAbstractItemModel* m, const QString& field)
{
    // A column matches either by the field name kept under the header's UserRole, whatever its
    // case, or by the caption shown, which must be equal; the callers here pass captions such as
    // "编号". -1 means there is no such column.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(field, Qt::CaseInsensitive) == 0 ||
            m->headerData(c, Qt::Horizontal).toString() == field)
            return c;
    return -1;
}

// Looks for an exact cell text, so "1" does not find rule 11. The first match wins and -1 stands
// for none; the tests use that -1 both in wait conditions and to show that a rule is not listed.
int RowWith(const QAbstractItemModel* m, int column, const QString& text)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text)
            return r;
    return -1;
}

// Row and column must both exist, since the click goes to the centre of the cell's rectangle.
// Scrolling first brings a cell outside the viewport into reach, as a click outside it would miss
// the cell.
void ClickRow(QTableView* grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// Matches by prefix, so callers end the number with a space: "2 " finds account 2 but not a node
// starting with "21 ". Returns false without clicking when no node fits.
bool ClickNode(QTreeWidget* tree, const QString& startsWith)
{
    // A work list instead of recursion: nodes are taken from the front and children added at the
    // back, so upper levels are searched before lower ones and the shallowest match is clicked.
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        stack << tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeFirst();
        if (item->text(0).startsWith(startsWith)) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            return true;
        }
        for (int i = 0; i < item->childCount(); ++i)
            stack << item->child(i);
    }
    return false;
}

// The box the next click raises, answered with its first button; its message's first line.
QString AnswerNextBox(Desk& desk, QPushButton* button, const char* what)
{
    // Stays empty until a box has been read, so an empty result tells the caller that no box came
    // within the step time.
    QString text;
    testing_support::WhenModal(
        [&text](QWidget* box) {
            text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
        },
        nullptr, kStepMs);
    testing_support::ClickQueued(button);
    desk.WaitFor([&] { return !text.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, what);
    return text;
}

// Answers every box with its first button until one whose message starts with Final; that
// message in Last, the others' in Said.
void AnswerBoxesUntil(const QString& Final, QString& Last, QWidget* besides, QStringList* Said = nullptr)
{
    // This call only arms the handler and returns, so the boxes come later: Final is copied, while
    // Last and Said refer to the caller's variables, which must outlive the last box. The callers
    // pass as besides the form that is modal at that moment.
    testing_support::WhenModal(
        [Final, &Last, besides, Said](QWidget* box) {
            const QString text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
            if (text.startsWith(Final)) {
                Last = text;
                return;
            }
            // For instance a question followed by "风控设置已修改,需要复核!": the question goes to Said, the
            // function arms itself again, and the second text, which starts with Final, goes to
            // Last and ends the chain.
            if (Said)
                *Said << text;
            // Each box uses up one handler, so the next box needs a new one, with a full step time
            // of its own.
            AnswerBoxesUntil(Final, Last, besides, Said);
        },
        besides, kStepMs);
}

QWidget* OpenRiskSet(Desk& desk)
{
    desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("风险设置"));
    return desk.WaitForWindow(QStringLiteral("风险设置"), 10);
}

// The advanced query with or without an earlier day.
void Query(Desk& desk, QWidget* w, int day)
{
    bool done = false;
    testing_support::WhenModalNamed(
        QStringLiteral("frmRiscQrySet"),
        [&done, day](QWidget* form) {
            auto* detail = Child<QLabel>(form, "lblDetail");
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->text(), QStringLiteral("设置风险监控的查询条件"));
            auto* date = Child<QDateTimeEdit>(form, "DtmDate");
            ASSERT_TRUE(date);
            // The date edit carries a check box of its own, found by type. It is ticked for an
            // earlier day and cleared for day 0, so a date from a former query does not stay in
            // force.
            auto* check = date->findChild<QCheckBox*>();
            ASSERT_TRUE(check);
            journeys::Tick(check, day != 0);
            // The day comes as one number: 20310507 gives 20310507 / 10000 = 2031, 203105 % 100 =
            // 5 and 20310507 % 100 = 7.
            if (day != 0)
                journeys::TypeDate(date, QDate(day / 10000, day / 100 % 100, day % 100));
            QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton);
            done = true;
        },
        kStepMs);
    testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
    // done is set when OK has been clicked, yet the dialog may still be closing, so the wait also
    // asks that nothing modal is left.
    desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the query");
}

}  // namespace

// One script in one window, so the order of the steps matters: the view goes back to types before
// the queries, and to the current day before the switch, the export and the pass. The second
// function then reads the tables for the results of the pass and of the switch.
TEST(RiskSetJourney, TheRiskOfficerListsQueriesSwitchesExportsAndPassesAChange)
{
    // Lives outside the script, so the folder and the exported file stay until the test ends and
    // are then removed together.
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("rules.xls"));
    const int yesterday = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "ehGrdData");
            auto* related = Child<QTableView>(w, "ehGridContact");
            ASSERT_TRUE(grid && related);
            // Model and column numbers are fetched once and used after each later query and view
            // change, so they hold only as long as the window refills this model instead of
            // replacing it.
            const QAbstractItemModel* m = grid->model();
            const int serial = ColumnOf(m, QStringLiteral("编号"));
            const int onOff = ColumnOf(m, QStringLiteral("启停"));
            const int layer = ColumnOf(m, QStringLiteral("控制层次"));
            ASSERT_GE(serial, 0);
            ASSERT_GE(onOff, 0);
            // Texts for codes: rule 85 was stopped by the switch, rule 84 is a product's.
            EXPECT_EQ(m->index(RowWith(m, serial, QStringLiteral("85")), onOff).data().toString(), QStringLiteral("停用"));
            EXPECT_EQ(m->index(RowWith(m, serial, QStringLiteral("84")), layer).data().toString(), QStringLiteral("产品"));
            // The related rules follow the chosen rule: 11 is joined with 13.
            ClickRow(grid, RowWith(m, serial, QStringLiteral("11")), serial);
            // The count is tested first, so the cell is read only when there is a row. The related
            // grid may be filled some time after the click, hence the wait.
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return related->model()->rowCount() == 1 &&
                           related->model()->index(0, 0).data().toString() == QStringLiteral("13");
                },
                kStepMs, "the related rule"));

            // By account, then by product.
            journeys::Tick(Child<QRadioButton>(w, "rbFund"), true);
            auto* funds = Child<QTreeWidget>(w, "TreeFundRisk");
            ASSERT_TRUE(funds && funds->isVisible());
            ASSERT_TRUE(ClickNode(funds, QStringLiteral("2 ")));
            EXPECT_TRUE(desk.WaitFor([&] { return RowWith(m, serial, QStringLiteral("85")) >= 0; }, kStepMs,
                                     "account 2's cost rule"));
            EXPECT_LT(RowWith(m, serial, QStringLiteral("83")), 0) << "account 1's rule under account 2";
            journeys::Tick(Child<QRadioButton>(w, "rbProduct"), true);
            auto* products = Child<QTreeWidget>(w, "TreeProductRisk");
            ASSERT_TRUE(products && products->isVisible());
            ASSERT_TRUE(ClickNode(products, QStringLiteral("1 ")));
            EXPECT_TRUE(
                desk.WaitFor([&] { return RowWith(m, serial, QStringLiteral("84")) >= 0; }, kStepMs, "the product's rule"));
            journeys::Tick(Child<QRadioButton>(w, "rbType"), true);

            // An earlier day: read-only.
            Query(desk, w, yesterday);
            EXPECT_FALSE(Child<QPushButton>(w, "btnAdd")->isEnabled());
            EXPECT_FALSE(Child<QPushButton>(w, "btnSwitch")->isEnabled());
            EXPECT_LT(RowWith(m, serial, QStringLiteral("83")), 0) << "today's new rule in yesterday's copy";
            Query(desk, w, 0);
            EXPECT_TRUE(Child<QPushButton>(w, "btnSwitch")->isEnabled());

            // The master switch: the stopped rule restarts, then all enabled rules stop and
            // start again (rule 83, never enabled, stays off).
            auto* master = Child<QPushButton>(w, "btnSwitch");
            EXPECT_EQ(master->text(), QStringLiteral("风控总开关(启用)"));
            // The caption names what the next click will do. It reads "启用" while a rule is
            // stopped, so three clicks give: restart, caption "停用"; stop all, caption "启用";
            // restart, caption "停用". Rule 85 thus ends switched on, as the table check below
            // expects.
            for (const char* caption : {"风控总开关(停用)", "风控总开关(启用)", "风控总开关(停用)"}) {
                AnswerNextBox(desk, master, "the switch's question");
                EXPECT_TRUE(desk.WaitFor([&] { return master->text() == QString::fromUtf8(caption); }, kStepMs,
                                         "the switch's caption"));
            }

            // The list exported: an old ".xls" name gets the workbook's ".xlsx".
            testing_support::WhenModal(
                [&](QWidget* dialog) {
                    auto* files = qobject_cast<QFileDialog*>(dialog);
                    ASSERT_TRUE(files);
                    // Armed before the file is accepted, because the box about the saved file
                    // comes after that. The dialog is passed along as the one already open.
                    testing_support::WhenModal(
                        [](QWidget* box) {
                            EXPECT_TRUE(testing_support::BoxText(box).startsWith(QStringLiteral("文件保存成功!")));
                            testing_support::CloseBox(box);
                        },
                        dialog, kStepMs);
                    testing_support::ChooseFile(files, exported);
                    // accept is protected in QFileDialog, so it is invoked by name; queued, it
                    // runs after this handler has returned.
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                },
                nullptr, kStepMs);
            testing_support::ClickQueued(Child<QPushButton>(w, "BtnOutPut"));
            // The name chosen ends in ".xls"; with the added x the test looks for "rules.xlsx".
            EXPECT_TRUE(
                desk.WaitFor([&] { return QFileInfo::exists(exported + QLatin1Char('x')); }, kStepMs, "the exported list"));

            // admin's waiting change passed on the review page.
            auto* pages = Child<QTabWidget>(w, "PageControl1");
            ASSERT_TRUE(pages && pages->tabBar()->isVisible());
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
            auto* review = Child<QTableView>(w, "ehGrdCheckData");
            ASSERT_TRUE(review);
            ASSERT_TRUE(desk.WaitFor([&] { return review->isVisible() && review->model()->rowCount() == 1; }, kStepMs,
                                     "the waiting change"));
            ClickRow(review, 0, ColumnOf(review->model(), QStringLiteral("复核序号")));
            // The number in the message is the change's input number, 1, the same by which the
            // table check below finds it.
            EXPECT_EQ(AnswerNextBox(desk, Child<QPushButton>(w, "btnCheckPass"), "the pass"),
                      QStringLiteral("1号风控记录:复核通过!"));
            EXPECT_TRUE(desk.WaitFor([&] { return review->model()->rowCount() == 0; }, kStepMs, "the list after"));
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // Flag 2 marks a change that was passed, and 4 is wangfang's operator number, under
            // which her own changes are found in the tests below.
            EXPECT_EQ(text("select c_check_flag || '/' || l_check_operator from tcheck where l_input_no = 1"),
                      QStringLiteral("2/4"));
            // The live rule holds 1500000 while admin's change waits, as the modify test further
            // down shows; 1800000 therefore came in with the pass.
            EXPECT_EQ(text("select en_valve1 from triskcontrol where l_serial_no = 11"), QStringLiteral("1800000"));
            // 1 is on and 2 is off: the master switch brought back rule 85 and left rule 83 as it
            // was.
            EXPECT_EQ(text("select c_switch from triskcontrol where l_serial_no = 85"), QStringLiteral("1"));
            EXPECT_EQ(text("select c_switch from triskcontrol where l_serial_no = 83"), QStringLiteral("2"));
        });
}

// The weight deviation (D) and asset class (E) rules: a new one made from the template, the
// demo rule modified and viewed; with reviews on, the changes wait for a second operator.
TEST(RiskSetJourney, TheLetterFormsAddModifyAndViewTheirRules)
{
    // A row names the form expected to open, the template rule a new rule is made from, null where
    // there is no such step, and the demo rule to modify and view.
    struct Letter {
        const char* form;
        const char* templ;
        const char* rule;
    };
    // The trading rule forms beside them: F from its template, the others on their demo rule.
    const Letter letters[] = {{"frmRiskValueD", "94", "82"},      {"frmRiskValueE", "93", "81"},
                              {"frmRiskValueF", "95", "83"},      {"frmRiskValueH", nullptr, "87"},
                              {"frmRiskValueH", nullptr, "88"},   {"frmRiskNoValueI", nullptr, "80"},
                              {"frmRiskNoValueJ", nullptr, "89"}, {"frmRiskValueK", nullptr, "86"}};
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "ehGrdData");
            const QAbstractItemModel* m = grid->model();
            const int serial = ColumnOf(m, QStringLiteral("编号"));
            // The rows above pick templates 94, 93 and 95 out of the same list as the demo rules;
            // this box is clicked to have them listed.
            QTest::mouseClick(Child<QCheckBox>(w, "chkModel"), Qt::LeftButton);
            for (const Letter& l : letters) {
                SCOPED_TRACE(l.form);
                // One round trip through a rule form. With save it changes the description and
                // presses OK; without, it checks that OK is disabled and cancels. A failed ASSERT
                // leaves this function and not the test, so the next call still runs.
                const auto edit = [&](const char* number, const char* button, bool save) {
                    ASSERT_TRUE(desk.WaitFor([&] { return RowWith(m, serial, QString::fromLatin1(number)) >= 0; }, kStepMs,
                                             "the rule in the list"));
                    ClickRow(grid, RowWith(m, serial, QString::fromLatin1(number)), serial);
                    bool shown = false;
                    QString after;
                    testing_support::WhenModalNamed(
                        QString::fromLatin1(l.form),
                        [&](QWidget* form) {
                            shown = true;
                            auto* ok = Child<QPushButton>(form, "btnOk");
                            ASSERT_TRUE(ok);
                            if (!save) {
                                EXPECT_FALSE(ok->isEnabled()) << "a viewed rule is not saved";
                                QTest::mouseClick(Child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
                                return;
                            }
                            auto* summary = Child<QLineEdit>(form, "edtSummary");
                            ASSERT_TRUE(summary);
                            journeys::TypeOver(summary, summary->text() + QStringLiteral("(旅程)"));
                            // The static-only rules ask whether to go on without trade and
                            // instructions; the window's box ends the save.
                            AnswerBoxesUntil(QStringLiteral("风控设置已修改"), after, form);
                            // The save opens further boxes, so the answering handler is armed
                            // first and the click is queued to run after this handler has
                            // returned.
                            testing_support::ClickQueued(ok);
                        },
                        kStepMs);
                    testing_support::ClickQueued(Child<QPushButton>(w, button));
                    // A save is over when its closing message has been read as well; a view raises
                    // no message, so for it the form's opening and closing is enough.
                    ASSERT_TRUE(desk.WaitFor(
                        [&] { return shown && (!save || !after.isEmpty()) && !QApplication::activeModalWidget(); }, kStepMs,
                        "the rule form to come and go"));
                    if (save) {
                        EXPECT_EQ(after, QStringLiteral("风控设置已修改,需要复核!"));
                    }
                };
                // Pressing "修改" on a template makes a new rule, on a demo rule a change: D
                // therefore gives a D1 from template 94 and a D3 from rule 82.
                if (l.templ)
                    edit(l.templ, "btnModi", true);  // a new rule from the template
                edit(l.rule, "btnModi", true);
                edit(l.rule, "btnView", false);
            }
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // Each word is the rule type and the input flag, 1 for a new rule and 3 for a changed
            // one. Three templates and eight demo rules make eleven changes. The table is sorted
            // inside so that the words follow the input numbers; rules 87 and 88 share one form
            // but are of type G and H.
            EXPECT_EQ(text("select group_concat(r.c_risk_type || c.c_input_flag, ' ') from (select * from tcheck order by "
                           "l_input_no) c join tcheckriskcontrol r on r.l_input_no = c.l_input_no where c.c_check_flag = "
                           "'1' and c.l_input_operator = 4"),
                      QStringLiteral("D1 D3 E1 E3 F1 F3 G3 H3 I3 J3 K3"));
            EXPECT_EQ(text("select vc_summary from triskcontrol where l_serial_no = 82"), QStringLiteral("行业权重偏离"))
                << "the live rule waits for its review";
        });
}

// The rules on business in transit (L repos, M counterparty lines): the demo rule of each type
// listed under its type, modified and viewed; with reviews on, the changes wait for a second
// operator.
TEST(RiskSetJourney, TheLetterFormsLAndMModifyAndViewTheirRules)
{
    // letter is the key the type tree keeps for the type, form the object name of the form
    // expected, rule the demo rule listed under that type.
    struct Letter {
        const char* letter;
        const char* form;
        const char* rule;
    };
    const Letter letters[] = {{"L", "frmRiskValueL", "74"}, {"M", "frmRiskValueM", "75"}, {"N", "frmRiskValueN", "76"}};
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "ehGrdData");
            auto* types = Child<QTreeWidget>(w, "TreeTypeRisk");
            ASSERT_TRUE(grid && types);
            const QAbstractItemModel* m = grid->model();
            const int serial = ColumnOf(m, QStringLiteral("编号"));
            for (const Letter& l : letters) {
                SCOPED_TRACE(l.letter);
                // The node is found by the letter stored with it under UserRole, not by its
                // caption. Types are the direct children of the first top-level node; node stays
                // null when the letter is missing.
                QTreeWidgetItem* node = nullptr;
                for (int i = 0; i < types->topLevelItem(0)->childCount(); ++i)
                    if (types->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == QLatin1String(l.letter))
                        node = types->topLevelItem(0)->child(i);
                ASSERT_TRUE(node);
                types->scrollToItem(node);
                // Choosing the type narrows the list to its rules; both calls below then work on
                // that list.
                QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(node).center());
                const auto edit = [&](const char* button, bool save) {
                    ASSERT_TRUE(desk.WaitFor([&] { return RowWith(m, serial, QString::fromLatin1(l.rule)) >= 0; }, kStepMs,
                                             "the rule under its type"));
                    ClickRow(grid, RowWith(m, serial, QString::fromLatin1(l.rule)), serial);
                    bool shown = false;
                    QString after;
                    testing_support::WhenModalNamed(
                        QString::fromLatin1(l.form),
                        [&](QWidget* form) {
                            shown = true;
                            auto* ok = Child<QPushButton>(form, "btnOk");
                            ASSERT_TRUE(ok);
                            if (!save) {
                                EXPECT_FALSE(ok->isEnabled()) << "a viewed rule is not saved";
                                QTest::mouseClick(Child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
                                return;
                            }
                            auto* summary = Child<QLineEdit>(form, "edtSummary");
                            ASSERT_TRUE(summary);
                            journeys::TypeOver(summary, summary->text() + QStringLiteral("(旅程)"));
                            AnswerBoxesUntil(QStringLiteral("风控设置已修改"), after, form);
                            testing_support::ClickQueued(ok);
                        },
                        kStepMs);
                    testing_support::ClickQueued(Child<QPushButton>(w, button));
                    ASSERT_TRUE(desk.WaitFor(
                        [&] { return shown && (!save || !after.isEmpty()) && !QApplication::activeModalWidget(); }, kStepMs,
                        "the rule form to come and go"));
                    if (save) {
                        EXPECT_EQ(after, QStringLiteral("风控设置已修改,需要复核!"));
                    }
                };
                edit("btnModi", true);
                edit("btnView", false);
            }
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // One changed rule per type and no more: viewing a rule enters nothing in the table.
            EXPECT_EQ(text("select group_concat(r.c_risk_type || c.c_input_flag, ' ') from (select * from tcheck order by "
                           "l_input_no) c join tcheckriskcontrol r on r.l_input_no = c.l_input_no where c.c_check_flag = "
                           "'1' and c.l_input_operator = 4"),
                      QStringLiteral("L3 M3 N3"));
        });
}

// New repo (L), counterparty (M) and deposit (N) rules added from their type's "绝对控制" node;
// with reviews on, each waits for a second operator.
TEST(RiskSetJourney, TheLetterFormsLMAndNAddRulesFromTheirTypes)
{
    struct Letter {
        const char* letter;
        const char* form;
        // Further choices of the letter's own rows: a check list's keys or a combo's first item.
        std::vector<std::pair<const char*, const char*>> choices;
    };
    // For L the first two names are edits that take the typed key, and the last two are combos,
    // whose empty value is not read; N's limit is an edit too and gets 100 typed in.
    const Letter letters[] = {
        {"L", "frmRiskValueL", {{"ckcboMarket", "0"}, {"ckcboHGPurpose", "-1"}, {"cmbDayComp", ""}, {"cboDirection", ""}}},
        {"M", "frmRiskValueM", {{"ckcboBoundCtrl", "1"}, {"ckcboRivalAppraise", "-1"}}},
        {"N", "frmRiskValueN", {{"ckcboDepositType", "1"}, {"edtUpperLimit", "100"}}},
    };
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* types = Child<QTreeWidget>(w, "TreeTypeRisk");
            ASSERT_TRUE(types);
            for (const Letter& l : letters) {
                SCOPED_TRACE(l.letter);
                QTreeWidgetItem* node = nullptr;
                for (int i = 0; i < types->topLevelItem(0)->childCount(); ++i)
                    if (types->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == QLatin1String(l.letter))
                        node = types->topLevelItem(0)->child(i);
                ASSERT_TRUE(node && node->childCount() > 0);
                node->setExpanded(true);
                QTreeWidgetItem* absolute = node->child(0);
                // The click below decides which kind of rule the form adds, so the first child is
                // checked to be the absolute one.
                ASSERT_EQ(absolute->text(0), QStringLiteral("绝对控制"));
                types->scrollToItem(absolute);
                QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(absolute).center());
                bool shown = false;
                QString after;
                QStringList said;
                testing_support::WhenModalNamed(
                    QString::fromLatin1(l.form),
                    [&](QWidget* form) {
                        shown = true;
                        // The prefix in the description is what the table checks at the end select
                        // the new rules by.
                        journeys::TypeOver(Child<QLineEdit>(form, "edtSummary"),
                                           QStringLiteral("旅程新增") + QLatin1String(l.letter));
                        auto* level = Child<QComboBox>(form, "cboCtrlLevel");
                        ASSERT_TRUE(level);
                        // The '|' is part of the search, so level 1 is found and a key such as 10
                        // is not; the result is an index to choose, -1 if there is none.
                        const int account = level->findText(QStringLiteral("1|"), Qt::MatchStartsWith);
                        ASSERT_GE(account, 0);
                        journeys::ChooseItem(level, account);
                        journeys::TypeOver(Child<QLineEdit>(form, "ckcboFund"), QStringLiteral("1"));
                        journeys::TypeOver(Child<QLineEdit>(form, "edtValue1"), QStringLiteral("1000"));
                        // The box may be missing from a form, and where it has a choice already
                        // that choice is kept; the first item is chosen only in a box that stands
                        // empty.
                        if (auto* control = form->findChild<QComboBox*>(QStringLiteral("cboFundControl"));
                            control && control->currentIndex() < 0) {
                            journeys::ChooseItem(control, 0);
                        }
                        // The letter's own row, not the hidden one of the same name its base keeps.
                        const auto shown = [form](const char* name) -> QWidget* {
                            // isVisibleTo asks whether the control would show with the form, so a
                            // row the form has hidden itself is skipped even though its name fits.
                            // Null when no shown control has the name.
                            for (QWidget* c : form->findChildren<QWidget*>(QString::fromLatin1(name)))
                                if (c->isVisibleTo(form))
                                    return c;
                            return nullptr;
                        };
                        for (const auto& [name, value] : l.choices) {
                            // Both casts accept null, so a name without a shown control drops
                            // through to the assertion below, which reports that name.
                            if (auto* combo = qobject_cast<QComboBox*>(shown(name))) {
                                journeys::ChooseItem(combo, 0);
                            } else {
                                auto* edit = qobject_cast<QLineEdit*>(shown(name));
                                ASSERT_TRUE(edit) << name;
                                journeys::TypeOver(edit, QString::fromLatin1(value));
                            }
                        }
                        AnswerBoxesUntil(QStringLiteral("风控数据已经增加"), after, form, &said);
                        testing_support::ClickQueued(Child<QPushButton>(form, "btnOk"));
                        // A refused save leaves the form over the window: cancelled, the journey fails.
                        auto* guard = new QTimer(form);
                        // Counts the ticks in a row with the form on top; shared so that it lives
                        // on in the timer's function after this handler returns.
                        auto idle = std::make_shared<int>(0);
                        QObject::connect(guard, &QTimer::timeout, form, [form, idle, &said] {
                            // A box above the form, or the form gone, starts the count afresh, so
                            // only an undisturbed form counts as refused.
                            if (QApplication::activeModalWidget() != form) {
                                *idle = 0;
                                return;
                            }
                            // Ten ticks of 300 ms, about three seconds. The test is for equality,
                            // so the failure is reported once and the cancel clicked once in such
                            // a stretch.
                            if (++*idle == 10) {
                                ADD_FAILURE() << "the form stayed open after its save: " << said.join('/').toStdString();
                                testing_support::ClickQueued(Child<QPushButton>(form, "btnCancel"));
                            }
                        });
                        // The timer is a child of the form and so ends with it.
                        guard->start(300);
                    },
                    kStepMs);
                testing_support::ClickQueued(Child<QPushButton>(w, "btnAdd"));
                ASSERT_TRUE(desk.WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kStepMs,
                                         "the rule form to come and go"));
                EXPECT_EQ(after, QStringLiteral("风控数据已经增加,需要复核!"));
            }
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // L12:1 reads: type L, input flag 1 for a new rule, valve type 2, then account 1. The
            // three words differ in the letter alone, as the same node, account and level were
            // chosen for each.
            EXPECT_EQ(text("select group_concat(r.c_risk_type || c.c_input_flag || r.c_valve_type || ':' || r.vc_fund_ids, "
                           "' ') from (select * from tcheck order by l_input_no) c join tcheckriskcontrol r on "
                           "r.l_input_no = c.l_input_no where c.c_check_flag = '1' and c.l_input_operator = 4 and "
                           "r.vc_summary like '旅程新增%'"),
                      QStringLiteral("L12:1 M12:1 N12:1"));
            EXPECT_EQ(text("select count(*) from triskcontrol where vc_summary like '旅程新增%'"), QStringLiteral("0"));
        });
}

// "高级查询" by dimension and by security: the industry class, picked by keys under its name,
// lists the rule on it (82); then, the class cleared, 600000 typed into the security's code
// lists the rules naming it.
TEST(RiskSetJourney, TheQueryDialogFiltersByDimensionAndBySecurity)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        QWidget* w = OpenRiskSet(desk);
        ASSERT_TRUE(w);
        const QAbstractItemModel* m = Child<QTableView>(w, "ehGrdData")->model();
        const int serial = ColumnOf(m, QStringLiteral("编号"));
        ASSERT_GE(serial, 0);
        // The listed numbers in row order. Comparing the whole list also catches a rule too many,
        // which looking for single rules would miss.
        const auto rules = [&] {
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->index(r, serial).data().toString();
            return out;
        };
        bool done = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmRiscQrySet"),
            [&](QWidget* form) {
                auto* classes = Child<QComboBox>(form, "cboDimType");
                ASSERT_TRUE(classes);
                classes->setFocus();
                // Its code typed picks the industry class (the arrows leave the box).
                QTest::keyClick(classes, Qt::Key_1);
                EXPECT_EQ(classes->currentText().section(QLatin1Char('|'), 1, 1), QStringLiteral("申万行业"));
                QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton);
                done = true;
            },
            kStepMs);
        testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
        ASSERT_TRUE(desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the query"));
        // The dialog closing does not mean the list is filled, so the expected list is polled for;
        // if it does not come, the numbers actually listed are printed.
        EXPECT_TRUE(desk.WaitFor([&] { return rules() == QStringList{QStringLiteral("82")}; }, kStepMs, "the industry rule"))
            << rules().join(QLatin1Char(',')).toStdString();

        // Cleared for the second query, or the wait below could pass on the first one's flag
        // before the dialog has opened.
        done = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmRiscQrySet"),
            [&](QWidget* form) {
                auto* classes = Child<QComboBox>(form, "cboDimType");
                classes->setFocus();
                // Home goes to the first entry of the box, which takes back the class of the first
                // query; otherwise both conditions would apply.
                QTest::keyClick(classes, Qt::Key_Home);
                // The code edit is looked up inside its own frame and not in the form, so another
                // edit of that name elsewhere cannot be taken for it.
                auto* code = Child<QWidget>(form, "fmStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                ASSERT_TRUE(code);
                code->setFocus();
                QTest::keyClicks(code, QStringLiteral("600000"));
                QTest::keyClick(code, Qt::Key_Return);
                QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton);
                done = true;
            },
            kStepMs);
        testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
        ASSERT_TRUE(desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the query"));
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return rules() == QStringList{QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("88")};
            },
            kStepMs, "the rules naming 600000"))
            << rules().join(QLatin1Char(',')).toStdString();
        desk.CloseWithTab(QStringLiteral("风险设置"));
    });
}

namespace {

// Replaces an edit's text as typed: the old one taken back, the new one keyed in.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Backspace deletes to the left, so the cursor has to stand at the end first.
    QTest::keyClick(edit, Qt::Key_End);
    // The length is read once before the loop, so the number of keys does not depend on what the
    // edit makes of its text meanwhile: "500" takes three.
    for (qsizetype n = edit->text().size(); n > 0; --n)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Ticks the check combo's item of this key by keys: the key typed ticks it, Return closes the
// list (a "," first when something is ticked already).
void TickByKeys(QLineEdit* combo, const QString& key)
{
    // Builds the text by keys as a user would: on an empty combo key 1 gives "1"; with "1" there
    // already, key 2 is typed after a comma and gives "1,2".
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);
    if (!combo->text().isEmpty())
        QTest::keyClick(combo, Qt::Key_Comma);
    QTest::keyClicks(combo, key);
    QTest::keyClick(combo, Qt::Key_Return);
}

// The same lookup as in the tests above, by stored letter and not by caption. The node belongs to
// the tree; null means that no type has the letter, which the caller has to test.
QTreeWidgetItem* TypeNode(QTreeWidget* types, const QString& letter)
{
    for (int i = 0; i < types->topLevelItem(0)->childCount(); ++i)
        if (types->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == letter)
            return types->topLevelItem(0)->child(i);
    return nullptr;
}

void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// The key is the part of the item's text before the first '|' and must match whole, so "1" does
// not click rule 11. A missing key fails the test but does not stop it.
void ClickListItem(QListWidget* list, const QString& key)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().section(QLatin1Char('|'), 0, 0) == key) {
            list->scrollToItem(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
            return;
        }
    ADD_FAILURE() << "no item " << key.toStdString();
}

// The keys in the order of the list's rows, which is what makes the sorting by header checkable.
QStringList ListKeys(const QListWidget* list)
{
    QStringList keys;
    for (int i = 0; i < list->count(); ++i)
        keys << list->item(i)->text().section(QLatin1Char('|'), 0, 0);
    return keys;
}

// Aims at the middle of the section in the header viewport's coordinates: a section starting at 40
// and 60 wide is clicked at 40 + 60 / 2 = 70.
void ClickSection(QHeaderView* header, int section)
{
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
}

// The keys go where the focus is, as on the desktop: the dialog is made the active window.
void Activate(Desk& desk, QWidget* dialog)
{
    dialog->activateWindow();
    // A dialog that does not become active is reported, but the steps go on; their key presses may
    // then fail for that reason.
    if (!desk.WaitFor([dialog] { return QApplication::activeWindow() == dialog; }, kStepMs, "the dialog active"))
        ADD_FAILURE() << "the dialog never became active";
}

// The rule form the click on the window's button opens, driven by Steps; true once the form
// and every box after it have gone. Boxes before the form (a question) are answered yes.
bool WithRuleForm(Desk& desk, QWidget* w, const char* button, const QString& form, int boxesBefore,
                  const std::function<void(QWidget*)>& Steps)
{
    bool shown = false;
    // A handler serves one box, so one is armed for each question expected: 1 for rule 11, over
    // which a change waits, and 0 for the others.
    for (int i = 0; i < boxesBefore; ++i)
        testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); }, nullptr, kStepMs);
    testing_support::WhenModalNamed(
        form,
        [&](QWidget* f) {
            shown = true;
            Activate(desk, f);
            Steps(f);
            // A refused save leaves the form open: cancelled, the journey fails.
            if (f->isVisible()) {
                // Steps press OK or cancel by a direct click that returns after the boxes of the
                // save are answered, so a form still visible here was not closed. An ASSERT that
                // fails in Steps ends up here as well.
                ADD_FAILURE() << "the form stayed open";
                testing_support::ClickQueued(Child<QPushButton>(f, "btnCancel"));
            }
        },
        kStepMs);
    testing_support::ClickQueued(Child<QPushButton>(w, button));
    return desk.WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kStepMs,
                        "the rule form to come and go");
}

}  // namespace

// The position rules as the risk officer keeps them: a new quantity (A), cost (B) and market-value
// (C) rule added from its type's "绝对控制" node through the form by keys and clicks, each waiting for review;
// rule 11 opened over admin's waiting change and given an exclusion partner in the relation
// dialog (the other types offered once "只包含同类风控" is cleared, the list sorted by its header,
// the partner viewed with F12), which the form takes over, then the form cancelled.
TEST(RiskSetJourney, TheRiskOfficerAddsPositionRulesAndRelatesOne)
{
    struct Added {
        const char* letter;
        const char* security;  // by code; none: the first class of the single class list
        const char* threshold;
    };
    // The null for B means a class of securities instead of a single one, so the form is also
    // driven through its class list.
    const Added added[] = {{"A", "600036", "100"}, {"B", nullptr, "500"}, {"C", "600036", "200"}};
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            // What the boxes said, per step: kept for the whole script, as a box a refused step
            // left behind may still come.
            std::deque<QString> afters;
            // A deque keeps references to its elements valid when more are added at the end; a
            // vector could move them while a handler still writes to one.
            std::deque<QStringList> saids;
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "ehGrdData");
            auto* types = Child<QTreeWidget>(w, "TreeTypeRisk");
            ASSERT_TRUE(grid && types);
            const QAbstractItemModel* m = grid->model();
            const int serial = ColumnOf(m, QStringLiteral("编号"));
            for (const Added& a : added) {
                SCOPED_TRACE(a.letter);
                // The type's "绝对控制", or the type itself where it has one kind of threshold.
                QTreeWidgetItem* node = TypeNode(types, QString::fromLatin1(a.letter));
                ASSERT_TRUE(node);
                node->setExpanded(true);
                if (node->childCount() > 0) {
                    node = node->child(0);
                    ASSERT_EQ(node->text(0), QStringLiteral("绝对控制"));
                }
                ClickItem(types, node);
                // Each round gets its own pair, so a late box of one letter cannot be read as the
                // answer to the next.
                QString& after = afters.emplace_back();
                QStringList& said = saids.emplace_back();
                // One form serves all three letters, so the steps below ask which rows it shows
                // and fill those.
                EXPECT_TRUE(WithRuleForm(desk, w, "btnAdd", QStringLiteral("frmRiskValueA"), 0, [&](QWidget* form) {
                    QTest::keyClicks(Child<QLineEdit>(form, "edtSummary"),
                                     QStringLiteral("journey ") + QLatin1String(a.letter));
                    auto* funds = Child<QLineEdit>(form, "ckcboFund");
                    TickByKeys(funds, QStringLiteral("1"));
                    EXPECT_EQ(funds->text(), QStringLiteral("1"));
                    if (auto* positions = Child<QLineEdit>(form, "ckcmbCCLX"); positions && positions->isVisibleTo(form)) {
                        TickByKeys(positions, QStringLiteral("-1"));
                        EXPECT_EQ(positions->text(), QStringLiteral("-1"));
                    }
                    if (a.security) {
                        auto* frame = Child<QWidget>(form, "StockInputFrame");
                        auto* code = frame->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                        ASSERT_TRUE(code);
                        EXPECT_TRUE(frame->isVisible()) << "the securities' rows";
                        code->setFocus();
                        QTest::keyClicks(code, QString::fromLatin1(a.security));
                        // The code's search list under the edit: its first row clicked.
                        QWidget* found = nullptr;
                        // The search list is looked for among the top-level windows and not among
                        // the form's children. Its class belongs to the desk's libraries, so it is
                        // recognised by its class name.
                        for (QWidget* t : QApplication::topLevelWidgets())
                            if (t->isVisible() &&
                                QLatin1String(t->metaObject()->className()) == QLatin1String("TBcStockCodeList"))
                                found = t;
                        ASSERT_TRUE(found) << "the search list";
                        // The point lies 10 from the left and half an edit's inner height down:
                        // with an edit 22 high that is 1 + 20 / 2 = 11. This assumes rows about as
                        // high as the edit.
                        QTest::mouseMove(found, QPoint(10, 1 + (code->height() - 2) / 2));
                        QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(10, 1 + (code->height() - 2) / 2));
                        // "增加" by the keyboard: the form's rows leave the button no height to click.
                        auto* select = Child<QPushButton>(frame, "btnSelect");
                        select->setFocus();
                        QTest::keyClick(select, Qt::Key_Space);
                        auto* chosen = Child<QTableView>(frame, "GridStockList");
                        EXPECT_TRUE(desk.WaitFor([chosen] { return chosen->model()->rowCount() == 1; }, kStepMs,
                                                 "the security chosen"))
                            << "button " << select->width() << 'x' << select->height();
                    } else {
                        // The single class list, or the check list where the type takes several.
                        auto* single = Child<QListWidget>(form, "LBStockType");
                        auto* several = Child<QListWidget>(form, "ListBoxStockType");
                        // The single list is preferred when visible, otherwise the check list is
                        // taken, and the next line fails if that one is hidden too or the list has
                        // no class.
                        QListWidget* classes = single && single->isVisible() ? single : several;
                        ASSERT_TRUE(classes && classes->isVisible() && classes->count() > 0);
                        QTest::mouseClick(classes->viewport(), Qt::LeftButton, {},
                                          classes->visualItemRect(classes->item(0)).center());
                        // In the single list the click is the choice; in the check list it only
                        // makes the item current, and Space sets its check mark.
                        if (classes == several) {
                            QTest::keyClick(classes, Qt::Key_Space);
                            EXPECT_EQ(classes->item(0)->checkState(), Qt::Checked);
                        }
                    }
                    // A ratio takes its denominator: the first one, chosen by the arrow key.
                    if (auto* denominator = Child<QComboBox>(form, "cboAmountType");
                        denominator && denominator->isVisible() && denominator->currentIndex() < 0) {
                        // Done only while the index is negative, so a denominator the form has
                        // preset is kept.
                        denominator->setFocus();
                        QTest::keyClick(denominator, Qt::Key_Down);
                        EXPECT_GE(denominator->currentIndex(), 0);
                    }
                    // The form takes the threshold in ten thousands and the table holds units: 100
                    // is stored as 1000000, 500 as 5000000 and 200 as 2000000, as the check at the
                    // end shows.
                    Retype(Child<QLineEdit>(form, "edtValue1"), QString::fromLatin1(a.threshold));
                    AnswerBoxesUntil(QStringLiteral("风控数据已经增加"), after, form, &said);
                    // A direct click: the save's boxes are answered by the handler armed just
                    // before, and when the call returns the form must be closed, which
                    // WithRuleForm checks.
                    QTest::mouseClick(Child<QPushButton>(form, "btnOk"), Qt::LeftButton);
                }));
                EXPECT_EQ(after, QStringLiteral("风控数据已经增加,需要复核!")) << said.join('/').toStdString();
            }

            // Rule 11, listed under all types: admin's waiting change is to be replaced (yes), a
            // partner related.
            ClickItem(types, types->topLevelItem(0));
            ASSERT_TRUE(desk.WaitFor([&] { return RowWith(m, serial, QStringLiteral("11")) >= 0; }, kStepMs, "rule 11"));
            ClickRow(grid, RowWith(m, serial, QStringLiteral("11")), serial);
            // Filled inside the dialogs and compared after all of them have closed, so a failed
            // comparison cannot leave a modal window open.
            QStringList chosen, sameType, others, sorted, browsed;
            EXPECT_TRUE(WithRuleForm(desk, w, "btnModi", QStringLiteral("frmRiskValueA"), 1, [&](QWidget* form) {
                auto* pages = Child<QTabWidget>(form, "pgcMain");
                ASSERT_TRUE(pages);
                // The page's position is asked from the tab widget, so the test does not depend on
                // the order of the pages.
                const int page = pages->indexOf(Child<QWidget>(form, "tsRelation"));
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
                bool related = false;
                testing_support::WhenModalNamed(
                    QStringLiteral("frmriskRelation"),
                    [&](QWidget* dialog) {
                        Activate(desk, dialog);
                        auto* src = Child<QListWidget>(dialog, "ListBoxSrc");
                        auto* des = Child<QListWidget>(dialog, "ListBoxDes");
                        ASSERT_TRUE(src && des);
                        // Read while the box for the same type is still ticked; the next click
                        // clears it and the list is read again for comparison.
                        sameType = ListKeys(src);
                        QTest::mouseClick(Child<QCheckBox>(dialog, "chbSameType"), Qt::LeftButton);
                        others = ListKeys(src);
                        // Ascending, then descending by number.
                        auto* header = src->findChild<QHeaderView*>();
                        ASSERT_TRUE(header);
                        ClickSection(header, 0);
                        ClickSection(header, 0);
                        sorted = ListKeys(src);
                        ClickListItem(src, QStringLiteral("85"));
                        QTest::mouseClick(Child<QPushButton>(dialog, "btnAdd"), Qt::LeftButton);
                        chosen = ListKeys(des);
                        // F12 on the chosen list shows the partner read-only in its own form.
                        testing_support::WhenModalNamed(
                            QStringLiteral("frmRiskValueA"),
                            [&](QWidget* view) {
                                // The view is a form of the same name as the one open below, which
                                // is why that form is passed to WhenModalNamed as the last
                                // argument.
                                browsed << Child<QLineEdit>(view, "edtSummary")->text();
                                browsed << (Child<QPushButton>(view, "btnOk")->isEnabled() ? "saveable" : "read-only");
                                QTest::mouseClick(Child<QPushButton>(view, "btnCancel"), Qt::LeftButton);
                            },
                            kStepMs, form);
                        // The click gives the list the focus and makes the row current, as F12 is
                        // sent to that list and acts on its row.
                        QTest::mouseClick(des->viewport(), Qt::LeftButton, {},
                                          des->visualRect(des->model()->index(0, 0)).center());
                        QTest::keyClick(des, Qt::Key_F12);
                        related = true;
                        QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                    },
                    kStepMs);
                // This click returns after the relation dialog has closed, so related and the
                // form's list can be checked at once.
                QTest::mouseClick(Child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
                EXPECT_TRUE(related);
                EXPECT_EQ(ListKeys(Child<QListWidget>(form, "ListBoxRelation")), QStringList{QStringLiteral("85")});
                // The rule itself is left as it was.
                QTest::mouseClick(Child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
            }));
            // The same type's first (the A rule 1), then the others; 13, the union partner, never.
            EXPECT_TRUE(sameType.contains(QStringLiteral("1")) && !sameType.contains(QStringLiteral("85")) &&
                        !sameType.contains(QStringLiteral("13")))
                << sameType.join(',').toStdString();
            EXPECT_TRUE(others.contains(QStringLiteral("85")) && others.contains(QStringLiteral("84")))
                << others.join(',').toStdString();
            // Clearing the box widens the offer to other types but not to rule 13, which is joined
            // with rule 11 already, nor to rule 91.
            EXPECT_FALSE(others.contains(QStringLiteral("13")) || others.contains(QStringLiteral("91")))
                << others.join(',').toStdString();
            // The expected order is made from the unsorted offer, so the test need not know the
            // rules in it. Numbers are compared as numbers, since as text "9" would rank above
            // "85".
            QStringList descending = others;
            std::sort(descending.begin(), descending.end(),
                      [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
            EXPECT_EQ(sorted, descending);
            EXPECT_EQ(chosen, QStringList{QStringLiteral("85")});
            EXPECT_EQ(browsed, (QStringList{QStringLiteral("恒远价值持仓成本控制"), QStringLiteral("read-only")}));
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The long statement below gives one word per addition. A:1:1000000:B600036SS is type
            // A, account 1, the stored threshold and a parameter of type B with the security's
            // code; the cost rule's word ends in a lone C, because the value is added for type B
            // parameters alone.
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // The additions: type, account, threshold as stored, the selector.
            EXPECT_EQ(text("select group_concat(v, ' ') from (select r.c_risk_type || ':' || r.vc_fund_ids || ':' || "
                           "r.en_valve1 || ':' || coalesce((select group_concat(p.c_param_type || case "
                           "when p.c_param_type = 'B' then p.vc_param_value else '' end) from tcheckriskcontrolparam p "
                           "where p.l_input_no = c.l_input_no and p.c_param_type in ('B', 'C')), '') v from tcheck c join "
                           "tcheckriskcontrol r on r.l_input_no = c.l_input_no where c.c_input_flag = '1' and "
                           "c.c_check_flag = '1' and c.l_input_operator = 4 order by c.l_input_no)"),
                      QStringLiteral("A:1:1000000:B600036SS B:1:5000000:C C:1:2000000:B600036SS"))
                << text("select group_concat(c.l_input_no || c.c_input_flag || c.c_check_flag || r.c_risk_type || "
                        "r.vc_fund_ids || '/' || r.en_valve1, ' ') from tcheck c join tcheckriskcontrol r on "
                        "r.l_input_no = c.l_input_no")
                       .toStdString();
            EXPECT_EQ(text("select c_check_flag from tcheck where l_input_no = 1"), QStringLiteral("1"))
                << "admin's change still waits: the form was cancelled";
            // The one relation left is the old one with 13; the partner 85 went with the cancelled
            // form.
            EXPECT_EQ(text("select count(*) from triskrelation where l_risk_no1 = 11 or l_risk_no2 = 11"),
                      QStringLiteral("1"));
        });
}

// The demo desk's position rules changed through their form as the risk officer meets them:
// the cost rule 85, the product's market-value rule 84 and the quantity rule 11 (over admin's
// waiting change, replaced on yes), each opened from the list by "修改", its description
// lengthened by keys and saved as it stands otherwise, each waiting for review.
TEST(RiskSetJourney, TheRiskOfficerModifiesPositionRulesOfEachType)
{
    struct Modified {
        const char* serial;
        int boxesBefore;  // the question over a waiting change
    };
    // The order of the rules is also the order of their input numbers, in which the check at the
    // end expects them.
    const Modified modified[] = {{"85", 0}, {"84", 0}, {"11", 1}};
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            std::deque<QString> afters;
            std::deque<QStringList> saids;
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "ehGrdData");
            auto* types = Child<QTreeWidget>(w, "TreeTypeRisk");
            ASSERT_TRUE(grid && types);
            const QAbstractItemModel* m = grid->model();
            const int serial = ColumnOf(m, QStringLiteral("编号"));
            for (const Modified& r : modified) {
                SCOPED_TRACE(r.serial);
                const QString number = QString::fromLatin1(r.serial);
                ClickItem(types, types->topLevelItem(0));
                ASSERT_TRUE(desk.WaitFor([&] { return RowWith(m, serial, number) >= 0; }, kStepMs, "the rule listed"));
                ClickRow(grid, RowWith(m, serial, number), serial);
                QString& after = afters.emplace_back();
                QStringList& said = saids.emplace_back();
                EXPECT_TRUE(
                    WithRuleForm(desk, w, "btnModi", QStringLiteral("frmRiskValueA"), r.boxesBefore, [&](QWidget* form) {
                        auto* summary = Child<QLineEdit>(form, "edtSummary");
                        summary->setFocus();
                        QTest::keyClick(summary, Qt::Key_End);
                        // The suffix is the one change made, so the check at the end can demand
                        // that the rest of the rule is as before.
                        QTest::keyClicks(summary, QStringLiteral("-2"));
                        AnswerBoxesUntil(QStringLiteral("风控设置已修改"), after, form, &said);
                        QTest::mouseClick(Child<QPushButton>(form, "btnOk"), Qt::LeftButton);
                    }));
                // WithRuleForm waits for the form to go and not for the message, so the message is
                // waited for here.
                EXPECT_TRUE(desk.WaitFor([&] { return !after.isEmpty(); }, kStepMs, "the modified message"));
                EXPECT_EQ(after, QStringLiteral("风控设置已修改,需要复核!")) << said.join('/').toStdString();
            }
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Takes a QString, as the later statements are put together with arg. In the first
            // result, 84:4::1:0.25 is rule 84 on layer 4, with no account, layer id 1 and
            // threshold 0.25, followed by the description with its "-2"; rule 85 has account 2 and
            // an empty layer id instead.
            const auto text = [&bo](const QString& sql) { return bo.office().database().scalar(sql).toString(); };
            // Each change waits with the rule as it was but for its description.
            EXPECT_EQ(text(QStringLiteral(
                          "select group_concat(v, ' ') from (select r.l_serial_no || ':' || r.c_layer || ':' || "
                          "coalesce(r.vc_fund_ids, '') || ':' || coalesce(r.vc_layer_ids, '') || ':' || r.en_valve1 || "
                          "':' || r.vc_summary v from tcheck c join tcheckriskcontrol r on r.l_input_no = c.l_input_no "
                          "where c.c_input_flag = '3' and c.c_check_flag = '1' and c.l_input_operator = 4 order by "
                          "c.l_input_no)")),
                      QStringLiteral("85:1:2::30000000:恒远价值持仓成本控制-2 84:4::1:0.25:权益类产品单一证券市值占比-2 "
                                     "11:1:-1::1500000:浦发银行持仓数量静态预警-2"));
            // The parameter rows as stored (the unit net value not controlled joins them).
            for (const char* serial : {"85", "84", "11"}) {
                SCOPED_TRACE(serial);
                // %1 is the table, %2 the rule and %3 a further condition. Sorting inside makes
                // two sets of rows comparable whatever order they are stored in; rows of type N
                // are left out, since saving the form adds to them.
                const QString rows = QStringLiteral(
                    "select group_concat(c_param_type || vc_param_value, ',') from (select * from %1 where "
                    "l_serial_no = %2 and c_param_type <> 'N' %3 order by c_param_type, vc_param_value)");
                // The table of changes can hold several for one rule, as for rule 11 with admin's
                // and hers, so the newest input number is taken.
                const QString latest = QStringLiteral(
                                           "and l_input_no = (select max(l_input_no) from tcheckriskcontrol where "
                                           "l_serial_no = %1)")
                                           .arg(QLatin1String(serial));
                EXPECT_EQ(text(rows.arg(QStringLiteral("tcheckriskcontrolparam"), QLatin1String(serial), latest)),
                          text(rows.arg(QStringLiteral("triskcontrolparam"), QLatin1String(serial), QString())));
            }
            // The flag was 1 while the change waited; answering the question with yes and saving
            // turns it to 4.
            EXPECT_EQ(text(QStringLiteral("select c_check_flag from tcheck where l_input_no = 1")), QStringLiteral("4"))
                << "admin's change replaced";
        });
}

// "高级查询" of "风控复核": the dialog offers the operators who entered and decided changes;
// admin's ticked by keys lists his waiting change of rule 11, wangfang's (who entered only an
// exposure amount) none, and "已复核" ticked too keeps the list to the states chosen.
TEST(RiskSetJourney, TheReviewQueryDialogFiltersTheWaitingChangesByTheirMaker)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        QWidget* w = OpenRiskSet(desk);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages && pages->tabBar()->isVisible());
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        auto* review = Child<QTableView>(w, "ehGrdCheckData");
        ASSERT_TRUE(review);
        ASSERT_TRUE(desk.WaitFor([&] { return review->isVisible() && review->model()->rowCount() == 1; }, kStepMs,
                                 "the waiting change"));
        // The input numbers listed. The column is looked up at each call, so it stays right if a
        // query changes the grid's columns or model.
        const auto inputs = [review] {
            QStringList out;
            const int c = ColumnOf(review->model(), QStringLiteral("复核序号"));
            for (int r = 0; r < review->model()->rowCount(); ++r)
                out << review->model()->index(r, c).data().toString();
            return out;
        };
        // One pass through the dialog: Fill sets the conditions, then OK. Fill is held by
        // reference, which is enough because the function waits here until the dialog has gone;
        // false means that it did not come or go in time.
        const auto query = [&](const std::function<void(QWidget*)>& Fill) {
            bool done = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmRiscQryCheckSet"),
                [&](QWidget* form) {
                    Fill(form);
                    QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton);
                    done = true;
                },
                kStepMs);
            testing_support::ClickQueued(Child<QPushButton>(w, "btnCheckQuery"));
            return desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the review query");
        };
        QStringList makers, states;
        ASSERT_TRUE(query([&](QWidget* form) {
            // The desk's own classes are not this process's: the list is read from its popup.
            auto* makerList = Child<QLineEdit>(form, "kwcboInputOperator");
            // The popup is found by its Qt base class and read through its model, without opening
            // it.
            auto* popup = makerList ? makerList->findChild<QListView*>() : nullptr;
            ASSERT_TRUE(popup);
            for (int r = 0; r < popup->model()->rowCount(); ++r)
                makers << popup->model()->index(r, 0).data().toString();
            states << Child<QLineEdit>(form, "kwcboCheckFlag")->text();
            TickByKeys(makerList, QStringLiteral("1"));
        }));
        EXPECT_EQ(makers.size(), 2) << makers.join(',').toStdString();
        EXPECT_EQ(states, QStringList{QStringLiteral("1")}) << "waiting changes at first";
        EXPECT_TRUE(
            desk.WaitFor([&] { return inputs() == QStringList{QStringLiteral("1")}; }, kStepMs, "admin's waiting change"))
            << inputs().join(',').toStdString();

        ASSERT_TRUE(query([&](QWidget* form) {
            auto* makerList = Child<QLineEdit>(form, "kwcboInputOperator");
            EXPECT_EQ(makerList->text(), QStringLiteral("1")) << "the last conditions shown again";
            // The list opened (Alt+Down), admin unticked, wangfang ticked, closed.
            makerList->setFocus();
            QTest::keyClick(makerList, Qt::Key_Down, Qt::AltModifier);
            // Row 0 current: admin unticked by Space, then wangfang's row ticked.
            QTest::keyClick(makerList, Qt::Key_Space);
            // Relies on wangfang's row being the one right below admin's.
            QTest::keyClick(makerList, Qt::Key_Down);
            QTest::keyClick(makerList, Qt::Key_Space);
            QTest::keyClick(makerList, Qt::Key_Return);
            EXPECT_EQ(makerList->text(), QStringLiteral("4"));
            // State 1 is ticked already, so TickByKeys types a comma first and the text becomes
            // "1,2".
            TickByKeys(Child<QLineEdit>(form, "kwcboCheckFlag"), QStringLiteral("2"));
            states << Child<QLineEdit>(form, "kwcboCheckFlag")->text();
        }));
        // value gives an empty string when there is no second entry, so a missing one shows as a
        // mismatch and not as an access out of range.
        EXPECT_EQ(states.value(1), QStringLiteral("1,2"));
        // No rows although two states are allowed: the condition on the maker is applied together
        // with the states.
        EXPECT_TRUE(desk.WaitFor([&] { return review->model()->rowCount() == 0; }, kStepMs, "no change of wangfang's"))
            << inputs().join(',').toStdString();
        desk.CloseWithTab(QStringLiteral("风险设置"));
    });
}
