// "组合指令" as chenjie uses it: "交易所指令", its combination tab shows his default set's
// account with "资金" and "证券" and his units' cash; "配置" keeps a new set ("新增" names it,
// "..." ticks two accounts in "账户选择", "确定" saves) and the tree is that set's at once;
// "参数定制" keeps a price mode for the next time; "保存方案" keeps his account's weights as a
// template.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

using journeys::ClickTab;

// Chooses the picker's item of the key, as a click in its list would.
void Choose(QWidget* dialog, const char* picker, const QString& key)
{
    auto* p = Child<QWidget>(dialog, picker);
    ASSERT_TRUE(p) << picker;
    auto* combo = p->findChild<QComboBox*>();
    ASSERT_TRUE(combo) << picker;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).section(QLatin1Char('|'), 0, 0) == key) {
            journeys::ChooseItem(combo, i);
            return;
        }
    ADD_FAILURE() << picker << " offers no " << key.toStdString();
}

// Ticks an account in the choice column of "账户选择".
void Tick(QTreeWidget* tree, const QString& fund)
{
    QTreeWidgetItem* top = tree->topLevelItem(0);
    for (int i = 0; top && i < top->childCount(); ++i)
        if (top->child(i)->text(0).startsWith(fund + QLatin1Char(' '))) {
            const QRect r = tree->visualItemRect(top->child(i));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              QPoint(tree->header()->sectionPosition(1) + 20, r.center().y()));
            return;
        }
    ADD_FAILURE() << "no account " << fund.toStdString();
}

TEST(CombiInstrJourney, ChenjieKeepsAParameterSetAndSeesItsTree)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("交易所指令"), 0);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("组合指令"));
        auto* combi = Child<QWidget>(w, "frmMultiAssetsCombi");
        ASSERT_TRUE(combi && desk.WaitFor([&] { return combi->isVisible(); }, kStepMs, "the combination window"));
        auto* grid = Child<QAbstractItemView>(combi, "DBGridEh1");
        ASSERT_TRUE(grid);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("证券")) > 0; }, kStepMs,
                                 "his default set's tree"));
        EXPECT_EQ(journeys::RowsShowing(grid, QStringLiteral("资金")), 1);
        EXPECT_EQ(journeys::RowsShowing(grid, QStringLiteral("恒远红利优选股票")) > 0, true);
        EXPECT_GE(journeys::RowsShowing(grid, QStringLiteral("红利优选-一号单元")), 1) << "the units' cash and holdings";
        EXPECT_EQ(journeys::RowsShowing(grid, QStringLiteral("恒远量化对冲混合")), 0);

        // A new set over two accounts, kept through "配置".
        QString named, ticked;
        bool asked = false;
        testing_support::WhenModalNamed(QStringLiteral("frmAssetsCombiSetting"), [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("参数配置"));
            testing_support::WhenModalNamed(QStringLiteral("frmCombiSetsName"), [&](QWidget* n) {
                named = n->windowTitle();
                auto* edit = Child<QLineEdit>(n, "edtName");
                edit->clear();
                edit->insert(QStringLiteral("对冲与均衡"));  // typed through the input method
                QTest::mouseClick(Child<QPushButton>(n, "btnOK"), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QPushButton>(d, "btnAdd"), Qt::LeftButton);
            Choose(d, "bsTradeType1", QStringLiteral("1"));
            Choose(d, "bcTradeType2", QStringLiteral("7"));
            testing_support::WhenModalNamed(QStringLiteral("frmFundAsset"), [&](QWidget* f) {
                auto* tree = Child<QTreeWidget>(f, "VsTreeRight");
                EXPECT_TRUE(desk.WaitFor([&] { return tree->topLevelItemCount() == 1; }, kStepMs, "the accounts"));
                Tick(tree, QStringLiteral("4"));
                Tick(tree, QStringLiteral("6"));
                QTest::mouseClick(Child<QPushButton>(f, "btnOK"), Qt::LeftButton);
                ticked = f->windowTitle();
            });
            QTest::mouseClick(Child<QPushButton>(d, "btnFunds"), Qt::LeftButton);
            EXPECT_TRUE(Child<QPushButton>(d, "KwButton1")->isEnabled());
            testing_support::WhenModal([&](QWidget* box) {
                asked = testing_support::BoxText(box).startsWith(QStringLiteral("确定保存当前配置？"));
                if (auto* yes = Child<QPushButton>(box, "btnYes"))
                    QTest::mouseClick(yes, Qt::LeftButton);
                else
                    box->close();
            });
            QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(combi, "kwSetPar"));
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                return asked && !QApplication::activeModalWidget() &&
                       journeys::RowsShowing(grid, QStringLiteral("恒远量化对冲混合")) > 0;
            },
            kStepMs, "the new set's tree"));
        EXPECT_EQ(named, QStringLiteral("配置名称"));
        EXPECT_EQ(ticked, QStringLiteral("账户选择"));
        EXPECT_GT(journeys::RowsShowing(grid, QStringLiteral("恒远均衡配置混合")), 0);
        EXPECT_EQ(journeys::RowsShowing(grid, QStringLiteral("恒远红利优选股票")), 0);
        auto* sets = Child<QWidget>(combi, "bcsets")->findChild<QComboBox*>();
        EXPECT_TRUE(sets->currentText().endsWith(QStringLiteral("对冲与均衡")));

        // "参数定制": the buy price follows the previous close, and is kept.
        for (int round = 0; round < 2; ++round) {
            bool kept = false;
            testing_support::WhenModalNamed(QStringLiteral("frmParamSettingMultiAC"), [&](QWidget* p) {
                EXPECT_EQ(p->windowTitle(), QStringLiteral("参数设置"));
                const QList<QRadioButton*> options = Child<QWidget>(p, "rgBuyPrice")->findChildren<QRadioButton*>();
                ASSERT_EQ(options.size(), 3);
                if (round == 0) {
                    QTest::mouseClick(options[1], Qt::LeftButton);
                    QTest::mouseClick(Child<QPushButton>(p, "BtnYes"), Qt::LeftButton);
                } else {
                    kept = options[1]->isChecked();
                    QTest::mouseClick(Child<QPushButton>(p, "BtnNo"), Qt::LeftButton);
                }
            });
            testing_support::ClickQueued(Child<QWidget>(combi, "sbSetParam"));
            ASSERT_TRUE(
                desk.WaitFor([&] { return testing_support::PendingModalHooks() == 0 && !QApplication::activeModalWidget(); },
                             kStepMs, "the settings dialog"));
            if (round == 1) {
                EXPECT_TRUE(kept) << "the price mode chosen before";
            }
        }
        desk.CloseWithTab(QStringLiteral("交易所指令"));
    });
}

// The window's own grid cell of the row showing Text, in the column titled Title.
QModelIndex CellOf(QAbstractItemView* Grid, const QString& Text, const QString& Title)
{
    QAbstractItemModel* m = Grid->model();
    int column = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == Title)
            column = c;
    for (int r = 0; column >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == Text)
            return m->index(r, column);
    return {};
}

// The next box: its caption and text kept, then its OK (or Yes) pressed.
void AcceptNextBox(QStringList* Seen)
{
    testing_support::WhenModal([Seen](QWidget* box) {
        Seen->append(box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box));
        testing_support::CloseBox(box);
    });
}

// chenjie locks his trader and the end date, and finds them locked when he opens the window
// again; an amount typed on 600000 passes the risk trial and goes out as an instruction of its
// own, the tree as he had expanded it.
TEST(CombiInstrJourney, ChenjieIssuesAnInstructionWithHisLocksKept)
{
    journeys::RunJourneys(
        {journeys::Leg{
            DemoOperator("chenjie"),
            [](Desk& desk) {
                const auto open = [&desk]() -> QWidget* {
                    desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所指令"));
                    QWidget* w = desk.WaitForWindow(QStringLiteral("交易所指令"), 0);
                    if (!w)
                        return nullptr;
                    ClickTab(w, QStringLiteral("组合指令"));
                    auto* combi = Child<QWidget>(w, "frmMultiAssetsCombi");
                    auto* grid = combi ? Child<QAbstractItemView>(combi, "DBGridEh1") : nullptr;
                    if (!grid || !desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("600000")) > 0; },
                                               kStepMs, "his default set's tree"))
                        return nullptr;
                    return combi;
                };
                QWidget* combi = open();
                ASSERT_TRUE(combi);
                auto* trader = Child<QWidget>(combi, "BcTradeOp1");
                auto* lockTrader = Child<QAbstractButton>(combi, "btnOpNo");
                auto* endDate = Child<QWidget>(combi, "kwEndDate");
                auto* lockDate = Child<QAbstractButton>(combi, "btnLockEndDate");
                ASSERT_TRUE(trader && lockTrader && endDate && lockDate);
                ASSERT_TRUE(trader->isVisible() && endDate->isVisible());
                EXPECT_EQ(lockTrader->text(), QStringLiteral("锁定"));
                QTest::mouseClick(lockTrader, Qt::LeftButton);
                EXPECT_EQ(lockTrader->text(), QStringLiteral("解锁"));
                QTest::mouseClick(lockDate, Qt::LeftButton);
                EXPECT_FALSE(endDate->isEnabled());

                // 1,050 typed on 600000 are 1,000 in whole lots.
                auto* grid = Child<QAbstractItemView>(combi, "DBGridEh1");
                const QModelIndex cell = CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量"));
                ASSERT_TRUE(cell.isValid());
                journeys::ClickCell(grid, cell);
                ASSERT_EQ(grid->currentIndex(), cell);
                QTest::keyClick(grid, Qt::Key_F2);
                ASSERT_TRUE(desk.WaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; },
                                         kStepMs, "the cell's editor"));
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("1050"));
                QTest::keyClick(editor, Qt::Key_Return);
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        return CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量")).data().toString() ==
                               QStringLiteral("1,000");
                    },
                    kStepMs, "the amount in whole lots"));

                QStringList seen;
                AcceptNextBox(&seen);
                QTest::mouseClick(Child<QPushButton>(combi, "btnRiskCheck"), Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1 && !QApplication::activeModalWidget(); }, kStepMs,
                                         "the trial's answer"));
                EXPECT_TRUE(seen[0].startsWith(QStringLiteral("提示|试算风险通过,可以下达指令"))) << seen[0].toStdString();

                // Back at the window (no window manager gives it back after the box).
                combi->window()->activateWindow();
                ASSERT_TRUE(desk.WaitFor([&] { return combi->window()->isActiveWindow(); }, kStepMs, "the desk in front"));
                seen.clear();
                testing_support::WhenModal([&](QWidget* box) {
                    seen << box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                    AcceptNextBox(&seen);
                    testing_support::CloseBox(box);
                });
                QTest::mouseClick(Child<QPushButton>(combi, "btnOk"), Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        return seen.size() == 2 && !QApplication::activeModalWidget() &&
                               testing_support::PendingModalHooks() == 0;
                    },
                    kStepMs, "the confirmation and the result"))
                    << seen.join(QStringLiteral(" / ")).toStdString();
                EXPECT_TRUE(seen[0].startsWith(QStringLiteral("委托确认|"))) << seen[0].toStdString();
                EXPECT_TRUE(seen[1].contains(QStringLiteral("下达成功"))) << seen[1].toStdString();
                // Loaded again, as expanded as before: the amount is gone, the row still shows.
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        const QModelIndex again = CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量"));
                        return again.isValid() && again.data().toString() != QStringLiteral("1,000");
                    },
                    kStepMs, "the tree loaded again"));
                // "指令管理" lists the instruction by the number the result gave.
                const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("指令序号：(\\d+)")).match(seen[1]);
                ASSERT_TRUE(number.hasMatch()) << seen[1].toStdString();
                QWidget* exchange = combi;
                while (exchange && !journeys::HasTab(exchange, QStringLiteral("指令管理")))
                    exchange = exchange->parentWidget();
                ASSERT_TRUE(exchange);
                ASSERT_TRUE(ClickTab(exchange, QStringLiteral("指令管理")));
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        auto* list = exchange->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                        return list && list->isVisible() && journeys::GridShows(list, number.captured(1));
                    },
                    kStepMs, "the instruction on 指令管理"));
                ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("交易所指令")));

                combi = open();
                ASSERT_TRUE(combi);
                EXPECT_EQ(Child<QAbstractButton>(combi, "btnOpNo")->text(), QStringLiteral("解锁"));
                EXPECT_FALSE(Child<QWidget>(combi, "kwEndDate")->isEnabled());
                // Unlocked again for the next journey of the desk.
                QTest::mouseClick(Child<QAbstractButton>(combi, "btnOpNo"), Qt::LeftButton);
                QTest::mouseClick(Child<QAbstractButton>(combi, "btnLockEndDate"), Qt::LeftButton);
                EXPECT_TRUE(Child<QWidget>(combi, "kwEndDate")->isEnabled());
                ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("交易所指令")));
            }}},
        [](testing_support::BackOfficeFixture& bo) {
            // The trader picker is shown where instructions are not dispensed, and zhangwei may
            // trade every unit of chenjie's account.
            bo.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 70014"));
            bo.exec(QStringLiteral("insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                                   "l_combi_id, vc_rights) select 2, '2', l_fund_id, l_asset_id, 0, '12' from "
                                   "topfundright where l_operator_no = 5 and c_layer = '2' and l_fund_id = 5"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            EXPECT_EQ(one(QStringLiteral("select count(*) from tinstruction i join tinstructionstock s on "
                                         "s.l_daily_instruction_no = i.l_daily_instruction_no where i.l_direct_operator = 5 "
                                         "and i.l_operator_no = 2 and i.c_instruction_type = '1' and s.vc_inter_code = "
                                         "'600000SS' and s.l_amount = 1000 and s.c_entrust_direction = '1'")),
                      QStringLiteral("1"))
                << "one instruction for zhangwei to trade the 1,000 shares";
        });
}

// "保存方案": chenjie names a template, ticks his account with the mouse and saves its
// securities' target weights; the template is his, its weights sum to 1.
TEST(CombiInstrJourney, ChenjieSavesHisAccountsWeightsAsATemplate)
{
    journeys::RunJourneys(
        {journeys::Leg{DemoOperator("chenjie"),
                       [](Desk& desk) {
                           desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所指令"));
                           QWidget* w = desk.WaitForWindow(QStringLiteral("交易所指令"), 0);
                           ASSERT_TRUE(w);
                           ClickTab(w, QStringLiteral("组合指令"));
                           auto* combi = Child<QWidget>(w, "frmMultiAssetsCombi");
                           ASSERT_TRUE(combi);
                           auto* grid = Child<QAbstractItemView>(combi, "DBGridEh1");
                           ASSERT_TRUE(grid && desk.WaitFor(
                                                   [&] { return journeys::RowsShowing(grid, QStringLiteral("600000")) > 0; },
                                                   kStepMs, "his default set's tree"));
                           QStringList seen;
                           QString caption;
                           int accounts = 0;
                           testing_support::WhenModalNamed(QStringLiteral("frmSaveModelRatio"), [&](QWidget* d) {
                               caption = d->windowTitle();
                               auto* tree = Child<QTreeWidget>(d, "tvAsset");
                               auto* name = Child<QLineEdit>(d, "edtName");
                               ASSERT_TRUE(tree && name);
                               accounts = tree->topLevelItemCount();
                               ASSERT_GE(accounts, 1);
                               QTest::mouseClick(name, Qt::LeftButton);
                               name->insert(QStringLiteral("红利权重"));
                               const QRect r = tree->visualItemRect(tree->topLevelItem(0));
                               QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
                               AcceptNextBox(&seen);
                               QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                           });
                           testing_support::ClickQueued(Child<QPushButton>(combi, "kwbtnSaveMode"));
                           ASSERT_TRUE(desk.WaitFor(
                               [&] {
                                   return seen.size() == 1 && !QApplication::activeModalWidget() &&
                                          testing_support::PendingModalHooks() == 0;
                               },
                               kStepMs, "the template saved"));
                           EXPECT_EQ(caption, QStringLiteral("保存方案"));
                           EXPECT_TRUE(seen[0].contains(QStringLiteral("模板保存成功！"))) << seen[0].toStdString();
                           ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("交易所指令")));
                       }}},
        [](testing_support::BackOfficeFixture&) {},
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            EXPECT_EQ(one(QStringLiteral("select l_operator_no || '/' || c_cal_type from tcombibaseparam where "
                                         "vc_model_name = '红利权重'")),
                      QStringLiteral("5/4"));
            EXPECT_NEAR(one(QStringLiteral("select sum(d.en_ratio) from tcombidetailparam d join tcombibaseparam h on "
                                           "h.l_param_id = d.l_param_id where h.vc_model_name = '红利权重'"))
                            .toDouble(),
                        1.0, 1e-6);
        });
}

// The amount text of a cell as a number ("1,200" is 1200).
double Figure(const QModelIndex& Cell)
{
    return Cell.data().toString().remove(QLatin1Char(',')).toDouble();
}

// Types Text into the cell as chenjie does: a click, F2, the text and Return.
void TypeIntoCell(Desk& desk, QAbstractItemView* Grid, const QModelIndex& Cell, const QString& Text)
{
    ASSERT_TRUE(Cell.isValid());
    journeys::ClickCell(Grid, Cell);
    ASSERT_EQ(Grid->currentIndex(), Cell);
    QTest::keyClick(Grid, Qt::Key_F2);
    ASSERT_TRUE(desk.WaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, kStepMs,
                             "the cell's editor"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    QTest::keyClicks(editor, Text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// chenjie buys 5,000 more shares for his securities group: its securities take them in whole
// buy lots; "重置调整" drops it. Then by account he adjusts to the company template "银行蓝筹":
// 600036, which his account does not hold, comes in to be bought; "重置调整" takes the tree back.
TEST(CombiInstrJourney, ChenjieSharesAGroupsAmountAndAdjustsByATemplate)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("交易所指令"), 0);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("组合指令"));
        auto* combi = Child<QWidget>(w, "frmMultiAssetsCombi");
        auto* grid = combi ? Child<QAbstractItemView>(combi, "DBGridEh1") : nullptr;
        ASSERT_TRUE(grid && desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("600000")) > 0; }, kStepMs,
                                         "his default set's tree"));
        // 5,000 more shares for the group: its securities take them in whole buy lots.
        TypeIntoCell(desk, grid, CellOf(grid, QStringLiteral("证券"), QStringLiteral("指令数量")), QStringLiteral("5000"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return Figure(CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量"))) > 0; },
                         kStepMs, "600000 bought"));
        const double bought = Figure(CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量")));
        EXPECT_EQ(std::fmod(bought, 100), 0) << bought;
        EXPECT_LE(bought, 5000);
        QTest::mouseClick(Child<QPushButton>(combi, "kwbtreset"), Qt::LeftButton);
        ASSERT_TRUE(
            desk.WaitFor([&] { return Figure(CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量"))) == 0; },
                         kStepMs, "the amounts dropped"));

        // By account (his company keeps no units), adjusted to the company's "银行蓝筹".
        QTest::mouseClick(Child<QPushButton>(combi, "btnexpand"), Qt::LeftButton);
        Choose(combi, "bsTradeType1", QStringLiteral("1"));
        Choose(combi, "bcTradeType2", QStringLiteral("7"));
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("恒远红利优选股票")) > 0; },
                                 kStepMs, "the tree by account"));
        Choose(combi, "bcModelType", QStringLiteral("4"));
        Choose(combi, "bcModel", QStringLiteral("1"));
        auto* adjust = Child<QPushButton>(combi, "kwcmodel");
        ASSERT_TRUE(adjust && adjust->isVisible());
        EXPECT_EQ(adjust->text(), QStringLiteral("按模板调整"));
        EXPECT_EQ(journeys::RowsShowing(grid, QStringLiteral("600036")), 0);
        QTest::mouseClick(adjust, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("600036")) > 0; }, kStepMs,
                                 "the template's 600036 added"));
        EXPECT_GT(Figure(CellOf(grid, QStringLiteral("600036"), QStringLiteral("指令数量"))), 0);
        EXPECT_FALSE(QApplication::activeModalWidget());
        QTest::mouseClick(Child<QPushButton>(combi, "kwbtreset"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("600036")) == 0; }, kStepMs,
                                 "the tree as loaded"));
        ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("交易所指令")));
    });
}

}  // namespace
