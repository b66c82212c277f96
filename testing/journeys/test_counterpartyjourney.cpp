// "交易对手设置" as the administrator works it: opened from the side menu bar under "系统管理";
// a new counterparty bound to the system counterparty 西岭证券 ticked in its grid, its code
// cleared and its interbank id left 0, so that it becomes number 123 with code "123" and id
// -123; a trader added below it; the groups with their members, the member and group dialogs;
// on "交易对手模板" a "-1" template over direction "4" of fund 1 refused, then groups "1,2"
// refused for the counterparty they share; the window closed with its tab.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::ClickItems;
using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// The frames share the grid name "dbgridEhInfo", so the frame is found first and the grid inside
// it. A missing frame or grid gives null, which the test asserts against before using the list.
QTableView* ListOf(QWidget* w, const char* frame)
{
    QWidget* f = Child<QWidget>(w, frame);
    return f ? f->findChild<QTableView*>(QStringLiteral("dbgridEhInfo")) : nullptr;
}

// The same two-step search for buttons: "btnAdd" exists in the counterparty, trader and template
// frames, and only the frame name tells which one is meant.
QPushButton* ButtonOf(QWidget* w, const char* frame, const char* button)
{
    QWidget* f = Child<QWidget>(w, frame);
    return f ? f->findChild<QPushButton*>(QString::fromLatin1(button)) : nullptr;
}

// Searches row by row through all columns and returns the first row with a cell equal to the text.
// The whole cell must match, so part of a longer name is not found. The result is -1 if nothing
// matches, which the test also uses to show that an entry is absent.
int RowOf(const QTableView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return r;
    return -1;
}

// Finds the column by its caption and returns the cell as shown. A blank cell and an unknown
// caption both give an empty string.
QString Cell(const QTableView* grid, int row, const QString& caption)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == caption)
            return m->index(row, c).data().toString();
    return QString();
}

TEST(CounterpartyJourney, AdminBindsACounterpartyAddsItsTraderAndIsRefusedOverlappingTemplates)
{
    // Two lambdas are passed: the first works the window, the second reads the stored rows from
    // the back office database.
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("系统管理"), QStringLiteral("交易对手设置"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("交易对手设置"), 0);
            ASSERT_TRUE(w);
            QTableView* rivals = ListOf(w, "frmTradeRivalFrame");
            QTableView* traders = ListOf(w, "frmRivalTradersFrame");
            ASSERT_TRUE(rivals && traders);
            // The window can be up before its list is filled; the named rows below are read only
            // once a known counterparty is there.
            ASSERT_TRUE(desk.WaitFor([&] { return RowOf(rivals, QStringLiteral("东江银行股份有限公司")) >= 0; }, kStepMs,
                                     "the company's counterparties"));
            desk.Picture("counterparties");
            // Codes read as their names; the business types run together ("12") read one by one.
            const struct {
                // Expected cells as counterparty, caption and shown text. They are UTF-16
                // literals, hence fromUtf16 in the loop. Rows are found by name, so the order of
                // the list doesn't matter.
                const char16_t *rival, *column, *shown;
            } named[] = {{u"东江银行股份有限公司", u"对手分类", u"外部对手"},
                         {u"东江银行股份有限公司", u"业务类型", u"银行间一级市场业务,银行间二级市场业务"},
                         {u"东江银行股份有限公司", u"银行间ID", u""},
                         {u"南湖农村商业银行", u"内部评级", u"AA+"},
                         {u"远帆证券有限责任公司", u"内部评级", u"AA"}};
            for (const auto& n : named)
                EXPECT_EQ(Cell(rivals, RowOf(rivals, QString::fromUtf16(n.rival)), QString::fromUtf16(n.column)),
                          QString::fromUtf16(n.shown))
                    << QString::fromUtf16(n.rival).toStdString();

            // The new counterparty: 西岭证券 ticked, its code cleared, the interbank id left 0.
            bool saved = false;
            // The handler is armed before the add button is clicked, and it writes to "saved" in
            // the enclosing scope, which the wait after the click then reads.
            WhenModalNamed(
                QStringLiteral("frmTradeRivalOpt"),
                [&](QWidget* d) {
                    auto* grid = Child<QTableView>(d, "dbgrdEhRival");
                    ASSERT_TRUE(grid);
                    const int row = RowOf(grid, QStringLiteral("西岭证券"));
                    ASSERT_GE(row, 0) << "the system counterparties of the company's channel";
                    // Here the -1 of RowOf is the wanted result: the dialog must not offer this
                    // counterparty.
                    EXPECT_LT(RowOf(grid, QStringLiteral("云川信托")), 0) << "another channel's counterparty";
                    int tick = -1;
                    for (int c = 0; c < grid->model()->columnCount(); ++c)
                        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("选择"))
                            tick = c;
                    ASSERT_GE(tick, 0);
                    // The tick comes first because it fills the fields: the name and the code
                    // "S802" checked below are those of the ticked system counterparty, nothing
                    // having been typed yet.
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualRect(grid->model()->index(row, tick)).center());
                    auto* name = Child<QLineEdit>(d, "edtName");
                    auto* code = Child<QLineEdit>(d, "edtCode");
                    auto* bankId = Child<QLineEdit>(d, "edtTradeBankID");
                    ASSERT_TRUE(name && code && bankId);
                    EXPECT_EQ(name->text(), QStringLiteral("西岭证券"));
                    EXPECT_EQ(code->text(), QStringLiteral("S802"));
                    EXPECT_EQ(bankId->text(), QStringLiteral("0"));
                    EXPECT_EQ(Child<QLineEdit>(d, "edtID")->text(), QStringLiteral("自动生成"));
                    // The code is cleared the way a user does it: a click near the left edge for
                    // the focus, select all, delete. Setting the text directly would bypass the
                    // field's key handling.
                    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(5, code->height() / 2));
                    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(code, Qt::Key_Delete);
                    EXPECT_TRUE(code->text().isEmpty());
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                    // An accepted save closes the dialog within the click. If it was refused, the
                    // dialog is still visible, "saved" stays false and the wait outside fails,
                    // even if a row of that name were listed.
                    saved = !d->isVisible();
                },
                kStepMs);
            QPushButton* add = ButtonOf(w, "frmTradeRivalFrame", "btnAdd");
            ASSERT_TRUE(add && add->isVisible() && add->isEnabled());
            testing_support::ClickQueued(add);
            ASSERT_TRUE(desk.WaitFor([&] { return saved && RowOf(rivals, QStringLiteral("西岭证券")) >= 0; }, kStepMs,
                                     "the new counterparty listed"));
            // The row is looked up after the wait, as the list has changed since it was first
            // read.
            const int added = RowOf(rivals, QStringLiteral("西岭证券"));
            EXPECT_EQ(Cell(rivals, added, QStringLiteral("交易对手编号")), QStringLiteral("123"));
            // Left 0, the id the system gives stands for none.
            EXPECT_EQ(Cell(rivals, added, QStringLiteral("银行间ID")), QString());

            // Its trader, in the list below once it is the current counterparty.
            w->window()->activateWindow();
            // Selecting the row decides whom the trader will belong to: the trader dialog below
            // must open with 123 already in its counterparty field.
            ASSERT_TRUE(journeys::ClickRowShowing(rivals, QStringLiteral("西岭证券")));
            WhenModalNamed(
                QStringLiteral("frmRivalTradersOpt"),
                [](QWidget* d) {
                    EXPECT_EQ(Child<QLineEdit>(d, "bcdtRivalId")->text(), QStringLiteral("123"));
                    journeys::TypeOver(Child<QLineEdit>(d, "bcdtTraderId"), QStringLiteral("T12301"));
                    journeys::TypeOver(Child<QLineEdit>(d, "bcdtTraderName"), QStringLiteral("孙扬"));
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                },
                kStepMs);
            testing_support::ClickQueued(ButtonOf(w, "frmRivalTradersFrame", "btnAdd"));
            // The new trader has to appear in the lower list by itself; the test does not refresh
            // it.
            ASSERT_TRUE(
                desk.WaitFor([&] { return RowOf(traders, QStringLiteral("孙扬")) >= 0; }, kStepMs, "the new trader listed"));

            // The groups: 银行类对手's three members; the member dialog on Return; the
            // group dialog's ticks, all cleared by 全选 then 反选, left unsaved.
            auto* pages = Child<QTabWidget>(w, "pgc1");
            ASSERT_TRUE(pages);
            QTabBar* tabs = pages->tabBar();
            // Pages are chosen by position, counted from 0: 1 is the groups, 2 the templates
            // further down.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QTableView* groups = ListOf(w, "frmTradeRivalGroupFrame");
            QTableView* members = ListOf(w, "frmTradeRivalGroupDetailFrame");
            ASSERT_TRUE(groups && members);
            ASSERT_TRUE(
                desk.WaitFor([&] { return RowOf(groups, QStringLiteral("核心交易商")) >= 0; }, kStepMs, "the groups"));
            ASSERT_TRUE(journeys::ClickRowShowing(groups, QStringLiteral("银行类对手")));
            // The member list follows the current group, so its three rows are awaited after the
            // click. Later steps cancel their dialogs, and the database check at the end expects
            // the same three.
            ASSERT_TRUE(desk.WaitFor([&] { return members->model()->rowCount() == 3; }, kStepMs, "its three members"));
            bool memberDialog = false;
            WhenModalNamed(
                QStringLiteral("frmTradeRivalGroupDetailOpt"),
                [&](QWidget* d) {
                    memberDialog = true;
                    auto* grid = Child<QTableView>(d, "dbgrdEhRival");
                    // More than three rows means that the dialog offers counterparties beyond the
                    // group's present members.
                    EXPECT_TRUE(grid && grid->model()->rowCount() > 3);
                    QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                },
                kStepMs);
            // The click makes the first member current and gives the list the focus, so that
            // Return acts on that row.
            const QRect first = members->visualRect(members->model()->index(0, 0));
            QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, first.center());
            QTest::keyClick(members, Qt::Key_Return);
            ASSERT_TRUE(desk.WaitFor([&] { return memberDialog && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the member dialog closed"));
            bool groupDialog = false;
            WhenModalNamed(
                QStringLiteral("frmTradeRivalGroupOpt"),
                [&](QWidget* d) {
                    groupDialog = true;
                    auto* grid = Child<QTableView>(d, "dbgrdEhRival");
                    ASSERT_TRUE(grid);
                    // A checked row adds 1 and any other adds 0. The start value must be 3, the
                    // members of the group selected on the page, before the tick boxes change
                    // anything.
                    int ticked = 0;
                    for (int r = 0; r < grid->model()->rowCount(); ++r)
                        ticked += grid->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
                    EXPECT_EQ(ticked, 3);
                    // The order matters: ticking all first makes the inversion end at 0 whatever
                    // was ticked before. Inverting the three ticked rows directly would have left
                    // the others ticked.
                    journeys::Tick(Child<QCheckBox>(d, "chkAll"), true);
                    journeys::Tick(Child<QCheckBox>(d, "chkReverse"), true);
                    ticked = 0;
                    for (int r = 0; r < grid->model()->rowCount(); ++r)
                        ticked += grid->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
                    EXPECT_EQ(ticked, 0) << "全选 then 反选";
                    QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                },
                kStepMs);
            testing_support::ClickQueued(ButtonOf(w, "frmTradeRivalGroupFrame", "btnUpdate"));
            ASSERT_TRUE(desk.WaitFor([&] { return groupDialog && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the group dialog closed"));

            // The templates: "-1" over "4" clashes with the banks' template of "34"; groups 1 and
            // 2 share 东江银行.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            QTableView* templates = ListOf(w, "frmRivalGroupFrame");
            ASSERT_TRUE(templates);
            // The two templates present at the start are the base for the later checks that
            // neither refused attempt added one.
            ASSERT_TRUE(desk.WaitFor([&] { return templates->model()->rowCount() == 2; }, kStepMs, "fund 1's templates"));
            EXPECT_EQ(Cell(templates, RowOf(templates, QStringLiteral("现券买卖")), QStringLiteral("账户")),
                      QStringLiteral("恒远稳健增长混合"));
            // Collects the text of the message boxes over both attempts; its size tells which
            // refusal has been seen so far.
            QStringList seen;
            bool templateDialog = false;
            WhenModalNamed(
                QStringLiteral("frmRivalGroupOpt"),
                [&](QWidget* d) {
                    templateDialog = true;
                    auto* fund = Child<QWidget>(d, "bcfndvc_layer_id")->findChild<QComboBox*>();
                    ASSERT_TRUE(fund);
                    // The name only has to be contained in the item, so an item that shows more
                    // than the fund's name is still found.
                    journeys::ChooseItem(fund, QStringLiteral("恒远稳健增长混合"), Qt::MatchContains);
                    ClickItems(d, "bscntrlDicGroupIds", {QStringLiteral("所有交易对手")});
                    ClickItems(d, "BcEntrustDirection1", {QStringLiteral("债券卖出")});
                    // The answer to the refusal box is armed before OK is clicked, and for one box
                    // only; the second attempt arms its own.
                    testing_support::AnswerBoxes(&seen, 1);
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                    ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the -1 refusal"));
                    // Clicking the first item again takes back its tick from the first attempt and
                    // leaves the two groups chosen, which the second message reports as [1,2].
                    // Fund and direction stay as they were.
                    ClickItems(d, "bscntrlDicGroupIds",
                               {QStringLiteral("所有交易对手"), QStringLiteral("银行类对手"), QStringLiteral("核心交易商")});
                    testing_support::AnswerBoxes(&seen, 1);
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                    ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the doubled member refusal"));
                    // A refused save must keep the dialog open with its entries; it is left by
                    // cancelling.
                    EXPECT_TRUE(d->isVisible());
                    QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                },
                kStepMs);
            testing_support::ClickQueued(ButtonOf(w, "frmRivalGroupFrame", "btnAdd"));
            ASSERT_TRUE(desk.WaitFor([&] { return templateDialog && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the template dialog closed"));
            // An ASSERT and not an EXPECT, because the next lines index both entries and must not
            // run on a shorter list.
            ASSERT_EQ(seen.size(), 2);
            EXPECT_TRUE(seen[0].startsWith(QStringLiteral("在委托方向[4]中已存在分组"))) << seen[0].toStdString();
            // The message names the chosen groups, 1 and 2, and then the counterparty found in
            // both, number 1. Only the beginning is compared, so the rest of the text may vary.
            EXPECT_TRUE(seen[1].startsWith(QStringLiteral("所选分组[1,2]中存在重复的交易对手[1]"))) << seen[1].toStdString();
            EXPECT_EQ(templates->model()->rowCount(), 2);
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交易对手设置")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The lock is held until the result has been turned into a string, so the read doesn't
            // overlap with other users of the same lock.
            const auto scalar = [&](const char* sql) {
                auto guard = bo.office().database().lock();
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // One string checks five columns at once: the cleared code became the number "123",
            // the interbank id left at 0 became -123, and 802 is the system counterparty it is
            // bound to. A null in any column would make the whole result null and fail the
            // comparison.
            EXPECT_EQ(scalar("select vc_rival_code || '|' || l_bank_id || '|' || l_sys_rivalid || '|' || l_company_no || "
                             "'|' || vc_rival_name from ttraderival where l_rival_id = 123"),
                      QStringLiteral("123|-123|802|1|西岭证券"));
            EXPECT_EQ(scalar("select vc_trader_id || '|' || vc_trader_name from trivaltrader where l_rival_id = 123"),
                      QStringLiteral("T12301|孙扬"));
            // The stored count agrees with the two rows still shown in the window: neither refused
            // template was written.
            EXPECT_EQ(scalar("select count(*) from trivalgrouptemplate"), QStringLiteral("2"));
            EXPECT_EQ(scalar("select count(*) from ttraderivalgroupdetail where l_group_id = 1"), QStringLiteral("3"));
        });
}

}  // namespace
