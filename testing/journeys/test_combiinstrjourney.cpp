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
#include <QToolTip>
#include <QTreeView>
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

// Every row of the grid whose first cell shows Text.
QList<int> RowsOf(QAbstractItemView* Grid, const QString& Text)
{
    QList<int> rows;
    for (int r = 0; r < Grid->model()->rowCount(); ++r)
        if (Grid->model()->index(r, 0).data().toString() == Text)
            rows << r;
    return rows;
}

// The grid's shown column of the title, -1 when none.
int ColumnOf(QAbstractItemView* Grid, const QString& Title)
{
    auto* tree = qobject_cast<QTreeView*>(Grid);
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        if (Grid->model()->headerData(c, Qt::Horizontal).toString() == Title && !(tree && tree->isColumnHidden(c)))
            return c;
    return -1;
}

// The view of the first ten columns laid over the grid: where the mouse finds them.
QTableView* FrozenColumns(QAbstractItemView* Grid)
{
    return Grid->findChild<QTableView*>(QStringLiteral("kwFrozenColumns"));
}

// A number as a cell shows it ("1,200.50").
double Figure(const QModelIndex& Cell)
{
    return Cell.data().toString().remove(QLatin1Char(',')).toDouble();
}

// The hint the mouse finds resting on the state cell of the row, among the frozen columns.
QString StateHint(Desk& desk, QAbstractItemView* Grid, int Row)
{
    QTableView* frozen = FrozenColumns(Grid);
    const int state = ColumnOf(Grid, QStringLiteral("证券状态"));
    if (!frozen || state < 0)
        return QStringLiteral("no state column in sight");
    // Away from the column first, until the last hint is gone.
    QTest::mouseMove(Grid->viewport(), Grid->viewport()->rect().bottomRight() - QPoint(2, 2));
    desk.WaitFor([] { return !QToolTip::isVisible(); }, kStepMs, "no hint");
    const QPoint at = frozen->visualRect(Grid->model()->index(Row, state)).center();
    QTest::mouseMove(frozen->viewport(), at);
    desk.WaitFor([] { return QToolTip::isVisible(); }, kStepMs, "the state's hint");
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// chenjie locks his trader and the end date, and finds them locked when he opens the window
// again. His seeded desk shows what is under way on 600000 (his open buy instruction, his own
// sale outside instructions), 中国神华 suspended at its upper limit and 伊利股份 at its upper limit,
// where the mouse rests on the frozen state column, the company's "总资产:" and each unit's
// "现金余额:". An amount typed on the securities group gives its securities buys in whole lots;
// the trial passes, the suspended one is left out, one instruction per security goes out
// confirmed as a list, and the tree comes back as it was expanded.
TEST(CombiInstrJourney, ChenjieIssuesAGroupsBuysWithHisLocksKept)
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

                auto* grid = Child<QAbstractItemView>(combi, "DBGridEh1");
                QAbstractItemModel* m = grid->model();
                const int change = ColumnOf(grid, QStringLiteral("变动%")),
                          amount = ColumnOf(grid, QStringLiteral("指令数量")),
                          holding = ColumnOf(grid, QStringLiteral("持仓市值(本币)"));
                ASSERT_TRUE(change >= 0 && amount >= 0 && holding >= 0);
                QTableView* frozen = FrozenColumns(grid);
                ASSERT_TRUE(frozen && frozen->isVisible()) << "the first columns stay in sight";

                // The seeded desk: states, totals and what is under way.
                const QList<int> suspended = RowsOf(grid, QStringLiteral("601088")),
                                 atLimit = RowsOf(grid, QStringLiteral("600887"));
                ASSERT_EQ(suspended.size(), 1);
                ASSERT_EQ(atLimit.size(), 1);
                EXPECT_EQ(StateHint(desk, grid, suspended[0]), QStringLiteral("停牌")) << "suspended at its upper limit";
                EXPECT_EQ(StateHint(desk, grid, atLimit[0]), QStringLiteral("涨停"));
                // What the state cells draw: one picture on a suspended or limited security,
                // nothing at all (neither picture nor codes) on a normal one.
                const int state = ColumnOf(grid, QStringLiteral("证券状态"));
                ASSERT_GE(state, 0);
                for (int r : {suspended[0], atLimit[0]}) {
                    const journeys::DrawnCell drawn = journeys::Drawn(grid, m->index(r, state));
                    EXPECT_EQ(drawn.pictures, 1) << m->index(r, 0).data().toString().toStdString();
                    EXPECT_TRUE(drawn.text.isEmpty()) << drawn.text.toStdString();
                }
                const QList<int> normal = RowsOf(grid, QStringLiteral("600000"));
                ASSERT_FALSE(normal.isEmpty());
                for (int r : normal) {
                    const journeys::DrawnCell drawn = journeys::Drawn(grid, m->index(r, state));
                    EXPECT_EQ(drawn.pictures, 0);
                    EXPECT_TRUE(drawn.text.isEmpty()) << drawn.text.toStdString();
                }
                // The company row names no security (a group row's empty cell shows the tree
                // grid's dash); the titles he sees are captions.
                const int name = ColumnOf(grid, QStringLiteral("证券名称"));
                ASSERT_GE(name, 0);
                EXPECT_EQ(journeys::Drawn(grid, m->index(0, name)).text, QStringLiteral("-"));
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QString title = m->headerData(c, Qt::Horizontal).toString();
                    if (ColumnOf(grid, title) == c) {
                        EXPECT_FALSE(title.contains(QLatin1Char('_')) || title.isEmpty()) << title.toStdString();
                    }
                }
                EXPECT_TRUE(m->index(0, holding).data().toString().startsWith(QStringLiteral("总资产:")))
                    << m->index(0, holding).data().toString().toStdString();
                const QList<int> cash = RowsOf(grid, QStringLiteral("CNY"));
                ASSERT_FALSE(cash.isEmpty());
                for (int r : cash)
                    EXPECT_TRUE(m->index(r, holding).data().toString().startsWith(QStringLiteral("现金余额:")))
                        << m->index(r, holding).data().toString().toStdString();
                int buying = 0, selling = 0;
                for (int r : RowsOf(grid, QStringLiteral("600000"))) {
                    buying += Figure(m->index(r, change)) > 0 ? 1 : 0;
                    selling += Figure(m->index(r, change)) < 0 ? 1 : 0;
                }
                EXPECT_EQ(buying, 1) << "his open buy instruction";
                EXPECT_EQ(selling, 1) << "his own open sale";

                // The tree as he sees it before the issue, row by row.
                QStringList shown;
                for (int r = 0; r < m->rowCount(); ++r)
                    shown << m->index(r, 0).data().toString();
                // 20,000 more shares for the securities group, typed on its "指令数量": each
                // security takes its buy in whole lots.
                const QList<int> groups = RowsOf(grid, QStringLiteral("证券"));
                ASSERT_EQ(groups.size(), 1);
                journeys::ClickCell(grid, m->index(groups[0], amount));
                ASSERT_EQ(grid->currentIndex(), m->index(groups[0], amount));
                QTest::keyClick(grid, Qt::Key_F2);
                ASSERT_TRUE(desk.WaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; },
                                         kStepMs, "the cell's editor"));
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("20000"));
                QTest::keyClick(editor, Qt::Key_Return);
                ASSERT_TRUE(desk.WaitFor([&] { return Figure(m->index(groups[0] + 1, amount)) != 0; }, kStepMs,
                                         "the securities' buys"));
                int rows = 0;
                for (int r = groups[0] + 1; r < m->rowCount() && m->index(r, 0).data().toString() != QStringLiteral("CNY");
                     ++r) {
                    const QString code = m->index(r, 0).data().toString();
                    SCOPED_TRACE(code.toStdString());
                    const double lots = Figure(m->index(r, amount));
                    EXPECT_GE(lots, 0);
                    EXPECT_EQ(std::fmod(lots, code.startsWith(QStringLiteral("6")) ? 100 : 10), 0) << lots;
                    rows += lots > 0 ? 1 : 0;
                }
                EXPECT_GE(rows, 2);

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
                // The suspended one is asked about; the trial then ends behind that box, so the desk
                // says so and goes on when he is back at it: the list and the outcome.
                ASSERT_GT(Figure(m->index(suspended[0], amount)), 0);
                testing_support::AnswerBoxes(&seen, 2, nullptr, true);
                QTest::mouseClick(Child<QPushButton>(combi, "btnOk"), Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2 && !QApplication::activeModalWidget(); }, kStepMs,
                                         "the suspended one and the trial's end"))
                    << seen.join(QStringLiteral(" / ")).toStdString();
                EXPECT_TRUE(seen[0].contains(QStringLiteral("以下证券停牌，是否自动剔除？"))) << seen[0].toStdString();
                EXPECT_TRUE(seen[1].startsWith(QStringLiteral("提示|风控计算结束！"))) << seen[1].toStdString();
                testing_support::AnswerBoxes(&seen, 2, nullptr, true);
                combi->window()->activateWindow();
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        return seen.size() == 4 && !QApplication::activeModalWidget() &&
                               testing_support::PendingModalHooks() == 0;
                    },
                    kStepMs, "the confirmation and the result"))
                    << seen.join(QStringLiteral(" / ")).toStdString();
                EXPECT_TRUE(seen[2].startsWith(QStringLiteral("指令确认|")) &&
                            seen[2].contains(QStringLiteral("共 %1 条指令,%1条买入,0条卖出").arg(rows - 1)))
                    << seen[2].toStdString();
                EXPECT_TRUE(seen[3].startsWith(QStringLiteral("指令确认|")) &&
                            seen[3].contains(QStringLiteral("下达成功,%1条下达成功").arg(rows - 1)))
                    << seen[3].toStdString();
                // Loaded again as he left it: no amounts, every row where it stood.
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        const QList<int> again = RowsOf(grid, QStringLiteral("证券"));
                        return again.size() == 1 && Figure(m->index(again[0] + 1, amount)) == 0 &&
                               !RowsOf(grid, QStringLiteral("600887")).isEmpty();
                    },
                    kStepMs, "the tree loaded again"));
                QStringList again;
                for (int r = 0; r < m->rowCount(); ++r)
                    again << m->index(r, 0).data().toString();
                EXPECT_EQ(again, shown);
                for (int r : RowsOf(grid, QStringLiteral("600000")))
                    EXPECT_EQ(Figure(m->index(r, amount)), 0);
                // "指令管理" lists the new instructions among his own.
                QWidget* exchange = combi;
                while (exchange && !journeys::HasTab(exchange, QStringLiteral("指令管理")))
                    exchange = exchange->parentWidget();
                ASSERT_TRUE(exchange);
                ASSERT_TRUE(ClickTab(exchange, QStringLiteral("指令管理")));
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        auto* list = exchange->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                        return list && list->isVisible() && journeys::GridShows(list, QStringLiteral("伊利股份"));
                    },
                    kStepMs, "the instructions on 指令管理"));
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
            // One buy per security for zhangwei, in whole lots; none of the suspended one.
            const QString issued = QStringLiteral(
                "from tinstruction i join tinstructionstock s on s.l_daily_instruction_no = i.l_daily_instruction_no "
                "where i.l_direct_operator = 5 and i.l_operator_no = 2 and i.c_instruction_type = '1' and "
                "i.l_daily_instruction_no <> 913321 and i.l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer) "
                "and i.c_instruction_status = '1' and i.l_fund_id = 5");
            EXPECT_EQ(one(QStringLiteral("select count(distinct i.l_daily_instruction_no) || '/' || count(*) ") + issued),
                      one(QStringLiteral("select count(*) || '/' || count(*) ") + issued));
            EXPECT_GE(one(QStringLiteral("select count(*) ") + issued).toInt(), 2);
            EXPECT_EQ(one(QStringLiteral("select count(*) ") + issued +
                          QStringLiteral(" and (s.c_entrust_direction <> '1' or s.l_amount <= 0 or "
                                         "(s.vc_inter_code like '6%' and s.l_amount % 100 <> 0))")),
                      QStringLiteral("0"));
            EXPECT_EQ(one(QStringLiteral("select count(*) ") + issued + QStringLiteral(" and s.vc_inter_code = '601088SS'")),
                      QStringLiteral("0"));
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

// Types Text into the cell as chenjie does: a click, F2, the text and Return. A frozen
// column's cell is clicked where it stands, on the view kept over the grid's left edge.
void TypeIntoCell(Desk& desk, QAbstractItemView* Grid, const QModelIndex& Cell, const QString& Text)
{
    ASSERT_TRUE(Cell.isValid());
    // A hand comes after what the window posted itself (a recalculation after a load): the
    // events in the queue are handled before the click, as they would be before a user's.
    QCoreApplication::processEvents();
    QTableView* frozen = FrozenColumns(Grid);
    if (frozen && frozen->isVisible() && !frozen->isColumnHidden(Cell.column())) {
        Grid->scrollTo(Cell);
        const QPoint at = frozen->visualRect(Cell).center();
        ASSERT_TRUE(Grid->viewport()->rect().contains(Grid->viewport()->mapFromGlobal(frozen->viewport()->mapToGlobal(at))))
            << "the cell in sight";
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
    } else {
        journeys::ClickCell(Grid, Cell);
    }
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
        // On a common desk screen the first ten columns stay in sight. Two points more of the
        // total for his securities group, typed on its frozen "目标(%)": its securities take
        // buys in whole lots, and what each has under way counts towards its target.
        w->window()->resize(1366, 768);
        const QModelIndex target = CellOf(grid, QStringLiteral("证券"), QStringLiteral("目标(%)"));
        ASSERT_TRUE(desk.WaitFor(
            [&] { return FrozenColumns(grid)->isVisible() && !FrozenColumns(grid)->isColumnHidden(target.column()); },
            kStepMs, "目标(%) among the frozen columns"));
        const double wanted = Figure(CellOf(grid, QStringLiteral("证券"), QStringLiteral("当前%"))) +
                              Figure(CellOf(grid, QStringLiteral("证券"), QStringLiteral("变动%"))) + 2;
        TypeIntoCell(desk, grid, target, QString::number(wanted, 'f', 2));
        ASSERT_TRUE(
            desk.WaitFor([&] { return Figure(CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量"))) > 0; },
                         kStepMs, "600000 bought for the target"));
        EXPECT_NEAR(Figure(target), wanted, 0.005);
        {
            QAbstractItemModel* m = grid->model();
            // Columns by their titles, the hidden lot and code among them.
            const auto column = [m](const QString& Title) {
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->headerData(c, Qt::Horizontal).toString() == Title)
                        return c;
                return -1;
            };
            const int ratio = column(QStringLiteral("目标(%)")), change = column(QStringLiteral("变动%")),
                      amount = column(QStringLiteral("指令数量")), value = column(QStringLiteral("目标市值(本币)")),
                      code = column(QStringLiteral("证券代码")), lot = column(QStringLiteral("买入最小单位"));
            ASSERT_TRUE(ratio >= 0 && change >= 0 && amount >= 0 && value >= 0 && code >= 0 && lot >= 0);
            // The company row reads the total assets the ratios are parts of.
            const double total = m->index(0, column(QStringLiteral("持仓市值(本币)")))
                                     .data()
                                     .toString()
                                     .section(QLatin1Char(':'), 1)
                                     .remove(QLatin1Char(','))
                                     .toDouble();
            ASSERT_GT(total, 0);
            double sum = 0;
            int securities = 0;
            for (int r = target.row() + 1; r < m->rowCount() && !m->index(r, code).data().toString().isEmpty(); ++r) {
                SCOPED_TRACE(m->index(r, 0).data().toString().toStdString());
                ++securities;
                EXPECT_EQ(std::fmod(Figure(m->index(r, amount)), Figure(m->index(r, lot))), 0);
                EXPECT_GE(Figure(m->index(r, amount)), 0);
                // What it will hold as a part of the total, and what it has under way.
                EXPECT_NEAR(Figure(m->index(r, ratio)),
                            Figure(m->index(r, change)) + Figure(m->index(r, value)) * 100 / total, 0.01);
                sum += Figure(m->index(r, ratio));
            }
            EXPECT_GT(securities, 1);
            // Whole lots reach the target from below.
            EXPECT_LE(sum, wanted + 0.01 * securities);
        }
        QTest::mouseClick(Child<QPushButton>(combi, "kwbtreset"), Qt::LeftButton);
        ASSERT_TRUE(
            desk.WaitFor([&] { return Figure(CellOf(grid, QStringLiteral("600000"), QStringLiteral("指令数量"))) == 0; },
                         kStepMs, "the target's buys dropped"));
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                return !QApplication::overrideCursor() &&
                       grid->visualRect(CellOf(grid, QStringLiteral("证券"), QStringLiteral("指令数量"))).isValid();
            },
            kStepMs, "the tree loaded again"));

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
        {
            // The grid draws every row its tree holds, the added one among them.
            QAbstractItemModel* m = grid->model();
            ASSERT_GT(m->rowCount(), 3);
            int drawn = 0;
            for (int r = 0; r < m->rowCount(); ++r) {
                const journeys::DrawnCell d = journeys::Drawn(grid, m->index(r, 0));
                drawn += d.text.isEmpty() && d.pictures == 0 ? 0 : 1;
            }
            EXPECT_EQ(drawn, m->rowCount());
            const QList<int> added = RowsOf(grid, QStringLiteral("600036"));
            ASSERT_EQ(added.size(), 1);
            EXPECT_EQ(journeys::Drawn(grid, m->index(added[0], 0)).text, QStringLiteral("600036"));
        }
        EXPECT_FALSE(QApplication::activeModalWidget());
        desk.Picture("combi-instr", w->window());
        QTest::mouseClick(Child<QPushButton>(combi, "kwbtreset"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("600036")) == 0; }, kStepMs,
                                 "the tree as loaded"));
        ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("交易所指令")));
    });
}

}  // namespace
