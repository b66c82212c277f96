// The risk officer's rule window "风险设置" as she meets it: the demo rules by type, account
// and product with their texts and related rules, an earlier day, the master switch, an export,
// admin's waiting change passed on "风控复核", and rules of the letter forms D, E and F added
// from their templates, rules of D to K modified and viewed, and the rules of L and M modified
// and viewed.
#include "backoffice/core/database.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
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

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The model column of a list field (the grids keep the dataset's field order).
int ColumnOf(const QAbstractItemModel* m, const QString& field)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(field, Qt::CaseInsensitive) == 0 ||
            m->headerData(c, Qt::Horizontal).toString() == field)
            return c;
    return -1;
}

int RowWith(const QAbstractItemModel* m, int column, const QString& text)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text)
            return r;
    return -1;
}

void ClickRow(QTableView* grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

bool ClickNode(QTreeWidget* tree, const QString& startsWith)
{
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
    testing_support::WhenModal(
        [Final, &Last, besides, Said](QWidget* box) {
            const QString text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
            if (text.startsWith(Final)) {
                Last = text;
                return;
            }
            if (Said)
                *Said << text;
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
            auto* date = Child<QDateTimeEdit>(form, "DtmDate");
            ASSERT_TRUE(date);
            auto* check = date->findChild<QCheckBox*>();
            ASSERT_TRUE(check);
            if (check->isChecked() != (day != 0))
                check->click();
            if (day != 0)
                date->setDate(QDate(day / 10000, day / 100 % 100, day % 100));
            Child<QPushButton>(form, "btnOK")->click();
            done = true;
        },
        kStepMs);
    testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
    desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the query");
}

}  // namespace

TEST(RiskSetJourney, TheRiskOfficerListsQueriesSwitchesExportsAndPassesAChange)
{
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("rules.xls"));
    const int yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [&](Desk& desk) {
            QWidget* w = OpenRiskSet(desk);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "ehGrdData");
            auto* related = Child<QTableView>(w, "ehGridContact");
            ASSERT_TRUE(grid && related);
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
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return related->model()->rowCount() == 1 &&
                           related->model()->index(0, 0).data().toString() == QStringLiteral("13");
                },
                kStepMs, "the related rule"));

            // By account, then by product.
            QTest::mouseClick(Child<QRadioButton>(w, "rbFund"), Qt::LeftButton);
            auto* funds = Child<QTreeWidget>(w, "TreeFundRisk");
            ASSERT_TRUE(funds && funds->isVisible());
            ASSERT_TRUE(ClickNode(funds, QStringLiteral("2 ")));
            EXPECT_TRUE(desk.WaitFor([&] { return RowWith(m, serial, QStringLiteral("85")) >= 0; }, kStepMs,
                                     "account 2's unit rule"));
            EXPECT_LT(RowWith(m, serial, QStringLiteral("83")), 0) << "account 1's rule under account 2";
            QTest::mouseClick(Child<QRadioButton>(w, "rbProduct"), Qt::LeftButton);
            auto* products = Child<QTreeWidget>(w, "TreeProductRisk");
            ASSERT_TRUE(products && products->isVisible());
            ASSERT_TRUE(ClickNode(products, QStringLiteral("1 ")));
            EXPECT_TRUE(
                desk.WaitFor([&] { return RowWith(m, serial, QStringLiteral("84")) >= 0; }, kStepMs, "the product's rule"));
            QTest::mouseClick(Child<QRadioButton>(w, "rbType"), Qt::LeftButton);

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
                    testing_support::WhenModal(
                        [](QWidget* box) {
                            EXPECT_TRUE(testing_support::BoxText(box).startsWith(QStringLiteral("文件保存成功!")));
                            testing_support::CloseBox(box);
                        },
                        dialog, kStepMs);
                    files->selectFile(exported);
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                },
                nullptr, kStepMs);
            testing_support::ClickQueued(Child<QPushButton>(w, "BtnOutPut"));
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
            EXPECT_EQ(AnswerNextBox(desk, Child<QPushButton>(w, "btnCheckPass"), "the pass"),
                      QStringLiteral("1号风控记录:复核通过!"));
            EXPECT_TRUE(desk.WaitFor([&] { return review->model()->rowCount() == 0; }, kStepMs, "the list after"));
            desk.CloseWithTab(QStringLiteral("风险设置"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            EXPECT_EQ(text("select c_check_flag || '/' || l_check_operator from tcheck where l_input_no = 1"),
                      QStringLiteral("2/4"));
            EXPECT_EQ(text("select en_valve1 from triskcontrol where l_serial_no = 11"), QStringLiteral("1800000"));
            EXPECT_EQ(text("select c_switch from triskcontrol where l_serial_no = 85"), QStringLiteral("1"));
            EXPECT_EQ(text("select c_switch from triskcontrol where l_serial_no = 83"), QStringLiteral("2"));
        });
}

// The weight deviation (D) and asset class (E) rules: a new one made from the template, the
// demo rule modified and viewed; with reviews on, the changes wait for a second operator.
TEST(RiskSetJourney, TheLetterFormsAddModifyAndViewTheirRules)
{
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
            QTest::mouseClick(Child<QCheckBox>(w, "chkModel"), Qt::LeftButton);
            for (const Letter& l : letters) {
                SCOPED_TRACE(l.form);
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
                            summary->setText(summary->text() + QStringLiteral("(旅程)"));
                            // The static-only rules ask whether to go on without trade and
                            // instructions; the window's box ends the save.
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
                QTreeWidgetItem* node = nullptr;
                for (int i = 0; i < types->topLevelItem(0)->childCount(); ++i)
                    if (types->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == QLatin1String(l.letter))
                        node = types->topLevelItem(0)->child(i);
                ASSERT_TRUE(node);
                types->scrollToItem(node);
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
                            summary->setText(summary->text() + QStringLiteral("(旅程)"));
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
                        Child<QLineEdit>(form, "edtSummary")->setText(QStringLiteral("旅程新增") + QLatin1String(l.letter));
                        auto* level = Child<QComboBox>(form, "cboCtrlLevel");
                        ASSERT_TRUE(level);
                        const int account = level->findText(QStringLiteral("1|"), Qt::MatchStartsWith);
                        ASSERT_GE(account, 0);
                        level->setCurrentIndex(account);
                        emit level->activated(account);
                        Child<QLineEdit>(form, "ckcboFund")->setText(QStringLiteral("1"));
                        Child<QLineEdit>(form, "edtValue1")->setText(QStringLiteral("1000"));
                        if (auto* control = form->findChild<QComboBox*>(QStringLiteral("cboFundControl"));
                            control && control->currentIndex() < 0) {
                            control->setCurrentIndex(0);
                            emit control->activated(0);
                        }
                        // The letter's own row, not the hidden one of the same name its base keeps.
                        const auto shown = [form](const char* name) -> QWidget* {
                            for (QWidget* c : form->findChildren<QWidget*>(QString::fromLatin1(name)))
                                if (c->isVisibleTo(form))
                                    return c;
                            return nullptr;
                        };
                        for (const auto& [name, value] : l.choices) {
                            if (auto* combo = qobject_cast<QComboBox*>(shown(name))) {
                                combo->setCurrentIndex(0);
                                emit combo->activated(0);
                            } else {
                                auto* edit = qobject_cast<QLineEdit*>(shown(name));
                                ASSERT_TRUE(edit) << name;
                                edit->setText(QString::fromLatin1(value));
                            }
                        }
                        AnswerBoxesUntil(QStringLiteral("风控数据已经增加"), after, form, &said);
                        testing_support::ClickQueued(Child<QPushButton>(form, "btnOk"));
                        // A refused save leaves the form over the window: cancelled, the journey fails.
                        auto* guard = new QTimer(form);
                        auto idle = std::make_shared<int>(0);
                        QObject::connect(guard, &QTimer::timeout, form, [form, idle, &said] {
                            if (QApplication::activeModalWidget() != form) {
                                *idle = 0;
                                return;
                            }
                            if (++*idle == 10) {
                                ADD_FAILURE() << "the form stayed open after its save: " << said.join('/').toStdString();
                                testing_support::ClickQueued(Child<QPushButton>(form, "btnCancel"));
                            }
                        });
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
        EXPECT_TRUE(desk.WaitFor([&] { return rules() == QStringList{QStringLiteral("82")}; }, kStepMs, "the industry rule"))
            << rules().join(QLatin1Char(',')).toStdString();

        done = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmRiscQrySet"),
            [&](QWidget* form) {
                auto* classes = Child<QComboBox>(form, "cboDimType");
                classes->setFocus();
                QTest::keyClick(classes, Qt::Key_Home);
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
