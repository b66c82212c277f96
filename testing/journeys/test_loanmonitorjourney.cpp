// "新监控平仓" as wangfang works it: opened from the side menu bar with no saved boxes, the
// warning, stop and frozen units listed with 陈刚's summary row in bold; unticking "触警" hides the
// warnings; "高级查询" narrows the list by a unit's name; "参数定制" adds a close-out rule and saves it, and the dialog
// opened again lists it. Then, on the stop unit, she takes lina's right "2", limits her buying,
// marks the borrower handled from the grid's popup, withdraws lina's open entrust there and
// freezes lina. Last, the window's other dialogs: "信息发送" from "发送通知", the column chooser,
// the print preview and the export of "更多...", the sound file of "参数定制"; the borrower's units
// under "汇总明细", the keys and the splitters' buttons.
#include "framework/ui/forms/workbook.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The font of the first cell that shows text.
bool ShownBold(const QAbstractItemView* grid, const QString& text)
{
    // Cells are scanned row by row from the left and the first exact match decides. A cell without
    // a font of its own yields a default QFont, and a text that is nowhere in the grid yields
    // false, so a missing row fails a boldness check just as a plain one does.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return m->index(r, c).data(Qt::FontRole).value<QFont>().bold();
    return false;
}

// A picker's first item whose text starts with the code (its list "code|name" or "code-name").
void Pick(QWidget* dialog, const char* picker, const QString& code)
{
    // A failed ASSERT in this helper returns from the helper only. The calling handler goes on
    // with its next step, so a missing picker is reported here and its effects show up again
    // further down.
    auto* host = dialog->findChild<QWidget*>(QLatin1String(picker));
    ASSERT_TRUE(host) << picker;
    auto* combo = host->findChild<QComboBox*>();
    ASSERT_TRUE(combo) << picker;
    // -1 stands for "not found" and also keeps the loop running; the first hit ends it. The match
    // is by prefix, so a code of "1" would equally take an item starting with "10" if that one
    // came first in the list.
    int at = -1;
    for (int i = 0; i < combo->count() && at < 0; ++i)
        if (combo->itemText(i).startsWith(code))
            at = i;
    // An empty code means that whatever heads the list will do. With no items at all the index
    // stays at -1 and the assertion below reports it.
    if (code.isEmpty() && combo->count() > 0)
        at = 0;
    ASSERT_GE(at, 0) << picker << " has no " << code.toStdString();
    journeys::ChooseItem(combo, at);
}

// A right click on the first shown cell holding the text, then the popup's item.
void ChooseFromRowPopup(Desk& desk, QWidget* window, QTableView* grid, const QString& text, const QString& item)
{
    const QAbstractItemModel* m = grid->model();
    // A default index is invalid, and both loops run only while it stays so; the first match in
    // row order is therefore kept. Hidden columns are passed over because their cells have no
    // place on screen that a click could hit.
    QModelIndex at;
    for (int r = 0; m && r < m->rowCount() && !at.isValid(); ++r)
        for (int c = 0; c < m->columnCount() && !at.isValid(); ++c)
            if (!grid->isColumnHidden(c) && m->index(r, c).data().toString() == text)
                at = m->index(r, c);
    ASSERT_TRUE(at.isValid()) << text.toStdString();
    // Scrolling has to come before the cell's rectangle is read: visualRect is relative to the
    // viewport as it is scrolled now, and a row below the fold would give a point outside the
    // visible grid.
    grid->scrollTo(at);
    // Through the window system, as a user's click comes: the press opens the popup.
    QWidget* top = grid->window();
    // The click is sent to a QWindow, which the top-level widget has once it is shown, while the
    // grid itself need not have one of its own.
    ASSERT_TRUE(top->windowHandle());
    // The cell's centre is in viewport coordinates and the click on the window needs window
    // coordinates. Without this mapping the press would land too far up and left by the grid's own
    // offset.
    const QPoint cell = grid->viewport()->mapTo(top, grid->visualRect(at).center());
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, cell);
    // The menu is looked up under the journey's window by object name. Finding it says only that
    // the object exists, so the wait on its visibility is what shows that the right click opened
    // it.
    auto* menu = window->findChild<QMenu*>(QStringLiteral("pmChange"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(desk.WaitFor([&] { return menu->isVisible(); }, kStepMs, "the grid's popup"));
    // Texts are compared whole, and a null action after the loop means the popup has no such item.
    // The click then goes to the action's rectangle, which is dependable only because the menu has
    // already been waited for and laid out.
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == item)
            chosen = a;
    ASSERT_TRUE(chosen) << item.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

// "更多..." dropped below its button, then its item.
void ChooseMoreItem(Desk& desk, QWidget* window, const QString& item)
{
    // The wait for the menu begins only when this click returns, so the helper relies on the
    // button opening its menu without blocking.
    QTest::mouseClick(Child<QPushButton>(window, "btnMoreOpt"), Qt::LeftButton);
    auto* menu = window->findChild<QMenu*>(QStringLiteral("pmMoreOpt"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(desk.WaitFor([&] { return menu->isVisible(); }, kStepMs, "更多..."));
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == item)
            chosen = a;
    ASSERT_TRUE(chosen) << item.toStdString();
    // An item that opens a modal dialog can hold this click until the dialog closes. Callers
    // therefore arm their dialog handlers before they call this helper.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

// lina's open sell on the stop unit, reported this morning.
const char kLinasOpenSell[] =
    "INSERT INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
    "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
    "vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
    "en_entrust_balance, l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) VALUES "
    "(11601, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 11601, 0, 3, 7, 704, 7041, '600000SS', "
    "'1', '600000', 'B880100007', '23560', '2', '0', 7.80, 10000, 78000, 0, 0, '4', '1')";

// The steps build on one another: each right is taken before it is given back, the withdrawal
// needs the seeded sell, and the freeze comes last. The database checks at the end look at the net
// state after all of them, so moving or dropping a step changes what they must expect.
TEST(LoanMonitorJourney, WangfangTakesLinasRightLimitsHerBuyingGivesBothBackAndFreezesHer)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("新监控平仓"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("新监控平仓"), 0);
        ASSERT_TRUE(w);
        auto* grid = Child<QTableView>(w, "DBGridEh1");
        ASSERT_TRUE(grid);
        const QString stop = QStringLiteral("成长先锋-融资四号");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));

        // One list collects the box texts in the order they appear, and its size doubles as the
        // signal that the action has finished. The answers are armed before the click because a
        // modal box would otherwise hold the click with nobody to close it.
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 2);
        QTest::mouseClick(Child<QPushButton>(w, "btnRemoveRight"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the rights question and its result"));
        EXPECT_EQ(seen, QStringList({QStringLiteral("是否冻结借贷单元[成长先锋-融资四号]的主操作员的权限？"),
                                     QStringLiteral("冻结操作权限成功！")}));
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the list again"));

        // Before each further action the test waits for the unit's row and clicks it again, so no
        // step depends on a selection surviving the refresh of the list.
        ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
        // The list must be emptied before it is used again. With the two earlier texts left in it,
        // the next box would make three, and the wait for a size of exactly 1 would run out.
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1);
        QTest::mouseClick(Child<QPushButton>(w, "btnLimitBuy"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the buy limit"));
        // The buy limit shows its result straight away with no question before it, hence one box
        // here against two for the operator's rights.
        EXPECT_EQ(seen, QStringList({QStringLiteral("限制买入操作成功")}));

        // 吴芳's unit: "已处理" from the grid's popup.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("成长先锋-融资三号")); }, kStepMs,
                                 "the warning unit"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("成长先锋-融资三号")));
        seen.clear();
        // Both boxes come from the popup's item, so they are armed before the helper that picks
        // it. The question names the borrower, 吴芳, although the row was found by the unit's name.
        testing_support::AnswerBoxes(&seen, 2);
        ChooseFromRowPopup(desk, w, grid, QStringLiteral("成长先锋-融资三号"), QStringLiteral("已处理"));
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the deal flag"));
        EXPECT_EQ(seen,
                  QStringList({QStringLiteral("是否标记借款人[吴芳]的处理标志？"), QStringLiteral("更新处理标志成功！")}));

        // "一键撤单" on the stop unit: its count confirmed, lina's sell withdrawn.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit again"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
        // This pair is read by hand instead of through AnswerBoxes, because each text is kept in
        // its own variable and checked for a fragment, not for equality.
        QString counted, result;
        testing_support::WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&](QWidget* box) {
                counted = testing_support::BoxText(box);
                // The handler for the second box is armed while the first is still open. The
                // result can appear from within the click on "btnEnter" below, and by then it is
                // too late to start watching for it.
                testing_support::WhenModal(
                    [&](QWidget* done) {
                        result = testing_support::BoxText(done);
                        testing_support::CloseBox(done);
                    },
                    box, kStepMs);
                QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnProduceDrawEntrust"), Qt::LeftButton);
        // The result's text is filled in last, by the inner handler, so a non-empty string means
        // that both boxes have been through. Waiting on the count's text instead would let the
        // test go on with the result box still open.
        ASSERT_TRUE(desk.WaitFor([&] { return !result.isEmpty(); }, kStepMs, "the withdrawal's result"));
        // The expected count of one unit and one entrust comes from the single row selected and
        // the one open sell seeded for it. Another open entrust seeded on this unit would change
        // this text.
        EXPECT_TRUE(counted.contains(QStringLiteral("共对1个单元,总计1个委托进行撤单"))) << counted.toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("撤单下达成功"))) << result.toStdString();

        // "恢复权限" and "恢复买入": her right "2" and her buying given back.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit after"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
        seen.clear();
        testing_support::AnswerBoxes(&seen, 2);
        // This takes back the first step of the journey; the matching "btnRecoverBuy" below takes
        // back the second. Both come before the freeze, and the final checks expect the rights
        // string and the buying flag as they stand after the recovery.
        QTest::mouseClick(Child<QPushButton>(w, "btnRecoverRight"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the recovery question and its result"));
        EXPECT_EQ(seen, QStringList({QStringLiteral("是否恢复借贷单元[成长先锋-融资四号]的主操作员的权限？"),
                                     QStringLiteral("恢复操作权限成功！")}));
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the list after recovery"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1);
        QTest::mouseClick(Child<QPushButton>(w, "btnRecoverBuy"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the buying given back"));
        EXPECT_EQ(seen, QStringList({QStringLiteral("恢复买入操作成功")}));

        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the list once more"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1);
        QTest::mouseClick(Child<QPushButton>(w, "btnFrozenOper"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the freeze"));
        // The freeze asks its question and the test expects no result box after it, so the
        // question is the only text collected. Its effect is checked in the database, through the
        // operator's status.
        EXPECT_EQ(seen, QStringList({QStringLiteral("是否冻结操作员[李娜]?")}));
        ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("新监控平仓")));
    };
    // The first function after the script seeds the open sell that the withdrawal needs, and the
    // last one inspects the database once the script has done its work.
    journeys::RunJourneys(
        {{DemoOperator("wangfang"), script}},
        [](testing_support::BackOfficeFixture& bo) { bo.exec(QString::fromLatin1(kLinasOpenSell)); },
        [](testing_support::BackOfficeFixture& bo) {
            // exec gives the number of rows the statement touched. Setting a column to its own
            // value makes the update a plain count that leaves the data as it was. The entrust was
            // seeded with status '4', which is in the excluded list, so an entrust nobody withdrew
            // would give 0 here, not 1.
            EXPECT_EQ(bo.exec(QStringLiteral("update tentrusts set l_entrust_time = l_entrust_time where "
                                             "l_entrust_serial_no = 11601 and c_entrust_status not in ('1', '2', '3', "
                                             "'4', '6', 'a')")),
                      1)
                << "lina's sell withdrawn";
            // The final '12' shows that right "2" is in place again, but it cannot show that it
            // was ever gone. The two journal rows counted next supply that half.
            EXPECT_EQ(bo.exec(QStringLiteral("update topfundright set vc_rights = vc_rights where l_operator_no = 3 and "
                                             "l_asset_id = 704 and vc_rights = '12'")),
                      1)
                << "lina's right 2 on the stop unit taken and given back";
            // Two rows are expected, one for the taking and one for the giving back, both entered
            // by operator 4, who is wangfang. Unlike the neighbouring statements this one really
            // changes the rows it counts, so a check added after it should not read l_role_id.
            EXPECT_EQ(bo.exec(QStringLiteral("update tcheckopfundright set l_role_id = -1 where l_operator_no = 3 and "
                                             "l_asset_id = 704 and l_input_operator = 4")),
                      2)
                << "both journalled";
            // Both conditions sit in one statement on purpose: the '0' comes from the buying given
            // back and the '2' from the freeze, and a count of 1 needs the two to hold for lina at
            // the same time.
            EXPECT_EQ(bo.exec(QStringLiteral("update toperator set c_stock_opright = '0' where l_operator_no = 3 and "
                                             "c_stock_opright = '0' and c_operator_status = '2'")),
                      1)
                << "lina's buying given back, and she frozen";
            EXPECT_EQ(bo.exec(QStringLiteral("update tloanborrower set c_deal_flag = '1' where l_borrower_id = 3 and "
                                             "c_deal_flag = '1'")),
                      1)
                << "吴芳 handled";
        });
}

// The filters in this test add up: the warnings stay unticked while the advanced query and the
// rule dialog run. A step put in between works on the narrowed list, not on the one the window
// opened with.
TEST(LoanMonitorJourney, WangfangWatchesTheLinesAndKeepsACloseOutRule)
{
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("新监控平仓"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("新监控平仓"), 0);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "DBGridEh1");
            ASSERT_TRUE(grid);
            // This wait also guards the checks below that a unit is not listed. On a list still
            // loading they would pass without proving anything.
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("成长先锋-融资四号")); }, kStepMs,
                                     "the stop unit"));
            // The first row's unit, 融资三号, holds positions: "持仓明细" shows them.
            auto* positions = w->findChild<QWidget*>(QStringLiteral("frmUnitStockForLoanManage"));
            ASSERT_TRUE(positions);
            // The positions grid is looked up inside its own form, not in the whole window, so
            // that a grid of the same name elsewhere in the window cannot be taken for it.
            auto* held = Child<QTableView>(positions, "grdMain");
            ASSERT_TRUE(held);
            // The model is tested first because the view may have none until its data arrive;
            // calling rowCount on it then would crash the test instead of letting the wait go on.
            EXPECT_TRUE(desk.WaitFor([&] { return held->model() && held->model()->rowCount() > 0; }, kStepMs,
                                     "the first unit's positions below"));
            desk.Picture("loan-monitor");
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("成长先锋-融资三号"))) << "the warning unit";
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("成长先锋-融资五号"))) << "lina's frozen right on it";
            EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("成长先锋-一号单元"))) << "a normal unit";
            EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("成长先锋-融资八号"))) << "a closed unit";
            EXPECT_TRUE(ShownBold(grid, QStringLiteral("汇总"))) << "陈刚's summary row";
            // These boxes explain the rows just checked: with "chkNormal" off, a normal unit has
            // no place in the list. If the defaults change, the row checks above change with them.
            for (const char* on : {"chkWarning", "chkStop", "chkHolding1", "chkC_OPFUNDRIGHT", "chkStockOpright"})
                EXPECT_TRUE(Child<QCheckBox>(w, on)->isChecked()) << on;
            EXPECT_FALSE(Child<QCheckBox>(w, "chkNormal")->isChecked());

            journeys::Tick(Child<QCheckBox>(w, "chkWarning"), false);
            EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(grid, QStringLiteral("成长先锋-融资三号")); },
                                     kStepMs, "the warnings hidden"));
            // The stop unit must still be there, which tells a working filter from a list that
            // merely came back empty.
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("成长先锋-融资四号")));

            // "高级查询": the units whose name holds "融资四".
            bool conditioned = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmLoanManageNewQry"),
                [&](QWidget* dialog) {
                    // The flag is raised when the dialog opens, before its OK is pressed, and so
                    // says nothing about closing. The wait below needs both halves: no modal
                    // widget is active before the dialog opens either, so that condition alone
                    // could be met too early.
                    conditioned = true;
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("监控平仓高级查询"));
                    // Part of a name is enough for the condition: "融资四" is found in 成长先锋-融资四号 but
                    // not in 成长先锋-融资六号, the unit checked afterwards.
                    journeys::TypeOver(Child<QLineEdit>(dialog, "BcEdit2"), QStringLiteral("融资四"));
                    testing_support::ClickQueued(Child<QPushButton>(dialog, "btnOk"));
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnAdvQuery"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return conditioned && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the advanced conditions"));
            // 融资六号 is the witness here because 融资三号 was already hidden by the warning box, and its
            // absence would say nothing about the query.
            EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(grid, QStringLiteral("成长先锋-融资六号")); },
                                     kStepMs, "the other units gone"));
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("成长先锋-融资四号")));
            // Its row picked, "持仓明细" shows its trader lina's positions.
            ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("成长先锋-融资四号")));
            EXPECT_TRUE(desk.WaitFor([&] { return held->model() && held->model()->rowCount() > 0; }, kStepMs,
                                     "lina's positions below"));

            // "参数定制": a rule for buying bonds on Shanghai at the last price, saved.
            bool saved = false;
            QStringList asked;
            testing_support::WhenModalNamed(
                QStringLiteral("frmPriceSetParam"),
                [&](QWidget* dialog) {
                    // The dialog's grid bears the same object name as the window's main list,
                    // "DBGridEh1". Searching from the dialog is what keeps the two apart.
                    auto* rules = Child<QTableView>(dialog, "DBGridEh1");
                    ASSERT_TRUE(rules);
                    EXPECT_EQ(rules->model()->rowCount(), 2) << "the two seeded rules";
                    // The codes picked here, market 1, asset type 2 and direction 1, are the ones
                    // the database check at the end searches for; changing one means changing the
                    // other. The direction's detail is left to the first item its list offers.
                    Pick(dialog, "BcMarket1", QStringLiteral("1"));
                    Pick(dialog, "bcdassettype", QStringLiteral("2"));
                    Pick(dialog, "BcEntrustDirection1", QStringLiteral("1"));
                    Pick(dialog, "BcEntrustDirectionDetail1", QString());
                    // The limit price type fixes the quote at the last price.
                    auto* quote = dialog->findChild<QWidget*>(QStringLiteral("bcPriceLevel"))->findChild<QComboBox*>();
                    ASSERT_TRUE(quote);
                    EXPECT_TRUE(quote->currentText().contains(QStringLiteral("最新价")))
                        << quote->currentText().toStdString();
                    QTest::mouseClick(Child<QPushButton>(dialog, "btnaddprice"), Qt::LeftButton);
                    // The count goes from 2 to 3 inside the dialog, before anything is saved.
                    // There is no wait, so the new row has to be in the model by the time the
                    // click on "btnaddprice" returns.
                    EXPECT_EQ(rules->model()->rowCount(), 3);
                    // The answer is armed only after the rule has been added, so the one box it
                    // takes is the save question. The texts go into a list declared outside the
                    // handler, because it is read once the dialog has closed.
                    testing_support::AnswerBoxes(&asked, 1);
                    testing_support::ClickQueued(Child<QPushButton>(dialog, "btnBtnYes"));
                    saved = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnSetParam"), Qt::LeftButton);
            // The flag is set right after the save click is issued, not after the save. Only the
            // absence of a modal widget shows that the question was answered and the dialog has
            // gone.
            ASSERT_TRUE(desk.WaitFor([&] { return saved && !QApplication::activeModalWidget(); }, kStepMs, "the save"));
            EXPECT_EQ(asked, QStringList({QStringLiteral("确定保存当前配置？")}));

            // Opened again, the dialog lists the new rule.
            int rows = 0;
            testing_support::WhenModalNamed(
                QStringLiteral("frmPriceSetParam"),
                [&](QWidget* dialog) {
                    auto* rules = Child<QTableView>(dialog, "DBGridEh1");
                    // 0 means the dialog has not opened yet, so a missing grid is recorded as -1.
                    // That still ends the wait, and the comparison with 3 then fails with a clear
                    // value instead of a timeout.
                    rows = rules ? rules->model()->rowCount() : -1;
                    EXPECT_TRUE(journeys::GridShows(rules, QStringLiteral("最新价")));
                    // Leaving by this button keeps the second visit a mere look, so the three rows
                    // counted are the two seeded rules and the one saved before.
                    QTest::mouseClick(Child<QPushButton>(dialog, "btnBtnNo"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnSetParam"), Qt::LeftButton);
            ASSERT_TRUE(
                desk.WaitFor([&] { return rows != 0 && !QApplication::activeModalWidget(); }, kStepMs, "the reopen"));
            EXPECT_EQ(rows, 3);
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("新监控平仓")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The statement sets the operator to the value it already asks for and so only counts.
            // Exactly 1 means the rule was stored once, under operator 4; a second save of the
            // same rule would give 2.
            EXPECT_EQ(bo.exec(QStringLiteral("update tloanpriceset set l_operator_no = 4 where l_company_no = 1 and "
                                             "c_market_no = '1' and c_asset_class = '2' and c_entrust_direction = '1' "
                                             "and c_price_type2 = '1' and l_operator_no = 4")),
                      1)
                << "the rule kept, in wangfang's name";
        });
}

// The steps share one window and one list of box texts but mostly not each other's results. Two
// ties matter: the temporary folder serves both the export and the sound file, and the final
// database check depends on the deal flags having been cleared.
TEST(LoanMonitorJourney, WangfangNotifiesLinaPrintsExportsAndLaysOutTheWindow)
{
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("新监控平仓"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("新监控平仓"), 0);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "DBGridEh1");
            ASSERT_TRUE(grid);
            const QString stop = QStringLiteral("成长先锋-融资四号");
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit"));

            // "发送通知" on the stop unit: "信息发送" for lina with its notice; "发送".
            ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
            QString title, content, receivers;
            QStringList seen;
            testing_support::WhenModalNamed(
                QStringLiteral("frmSendMsg"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("信息发送"));
                    // Title and content are read before "btnSend" is clicked, since the dialog and
                    // its fields may be gone once the message has been sent.
                    title = Child<QComboBox>(dialog, "cbbTitle")->currentText();
                    content = Child<QPlainTextEdit>(dialog, "mmoContent")->toPlainText();
                    // The success box appears while "信息发送" is still open, so its answer is armed
                    // from inside this handler, before the click that brings it up.
                    testing_support::AnswerBoxes(&seen, 1, dialog);
                    QTest::mouseClick(Child<QPushButton>(dialog, "btnSend"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnSendMessage"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1 && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the notice sent"));
            // The title is built around the unit's name and reads "单元[成长先锋-融资四号]需要止损". The content
            // is only searched for the stop value, which leaves the rest of its wording free to
            // change.
            EXPECT_EQ(title, QStringLiteral("单元[") + stop + QStringLiteral("]需要止损"));
            EXPECT_TRUE(content.contains(QStringLiteral("]到达止损值[900,000.00]"))) << content.toStdString();
            EXPECT_EQ(seen, QStringList({QStringLiteral("发送成功")}));

            // 陈刚's summary row: "汇总明细" lists his watched units.
            ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("汇总")));
            // The tab is present only while a summary row is picked, so it has to be waited for
            // before it can be clicked. Picking a unit's row further down takes it away again.
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::HasTab(w, QStringLiteral("汇总明细")); }, kStepMs,
                                     "the group detail's tab"));
            ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("汇总明细")));
            auto* group = Child<QTableView>(w, "grdGroupDetail");
            ASSERT_TRUE(group);
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::GridShows(group, QStringLiteral("成长先锋-融资五号")) &&
                           journeys::GridShows(group, QStringLiteral("成长先锋-融资七号"));
                },
                kStepMs, "陈刚's units"));
            // A unit's row again: the tab goes, "持仓明细" is in front; F5 reloads the positions.
            ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
            ASSERT_TRUE(desk.WaitFor([&] { return !journeys::HasTab(w, QStringLiteral("汇总明细")); }, kStepMs,
                                     "the group detail's tab gone"));
            auto* positions = w->findChild<QWidget*>(QStringLiteral("frmUnitStockForLoanManage"));
            ASSERT_TRUE(positions);
            auto* held = Child<QTableView>(positions, "grdMain");
            ASSERT_TRUE(held);
            // Visibility is part of the condition because the positions grid can hold rows while
            // its page is still behind another one; rows alone would not show that "持仓明细" has come
            // to the front.
            ASSERT_TRUE(desk.WaitFor([&] { return held->isVisible() && held->model()->rowCount() > 0; }, kStepMs,
                                     "lina's positions"));
            QTest::keyClick(held, Qt::Key_F5);
            EXPECT_TRUE(desk.WaitFor([&] { return held->model()->rowCount() > 0; }, kStepMs, "the positions reloaded"));

            // Ctrl+A on the list selects every unit.
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
            // selectedRows counts a row only when all its columns are selected. It is compared
            // with the model's full row count, so the summary row has to be selected along with
            // the units.
            EXPECT_EQ(grid->selectionModel()->selectedRows().size(), grid->model()->rowCount());

            // The splitter's buttons: the list takes the whole window, then the lower tabs come back.
            auto* collapse = Child<QToolButton>(w, "btnCollapse");
            auto* expand = Child<QToolButton>(w, "btnExpand");
            ASSERT_TRUE(collapse && expand);
            auto* lower = w->findChild<QWidget*>(QStringLiteral("pgcBottom"));
            ASSERT_TRUE(lower);
            QTest::mouseClick(collapse, Qt::LeftButton);
            EXPECT_TRUE(
                desk.WaitFor([&] { return !lower->isVisible() && expand->isVisible(); }, kStepMs, "the tabs closed"));
            QTest::mouseClick(expand, Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return lower->isVisible() && collapse->isVisible(); }, kStepMs, "the tabs back"));
            // The arrows beside the positions hide the ticket and bring it back.
            auto* ticketPanel = w->findChild<QWidget*>(QStringLiteral("pnlEntrustForm"));
            ASSERT_TRUE(ticketPanel);
            // The width is noted before the panel is hidden, so the check afterwards asks for the
            // same layout again and not just for any width above 0. Hidden here means a width of
            // 0, not an invisible widget.
            const int ticketWidth = ticketPanel->width();
            QTest::mouseClick(Child<QToolButton>(w, "btnCloseEntrust"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return ticketPanel->width() == 0; }, kStepMs, "the ticket hidden"));
            QTest::mouseClick(Child<QToolButton>(w, "btnExpandEntrust"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return ticketPanel->width() == ticketWidth; }, kStepMs, "the ticket back"));

            // "更多..." → "字段选择": a column switched off.
            journeys::HideLastShownColumn(
                desk, [&] { ChooseMoreItem(desk, w, QStringLiteral("字段选择")); }, grid);

            // "打印": the landscape preview, closed.
            QString previewed;
            // This handler takes a modal dialog without asking for its name; the title compared
            // afterwards establishes that it was the print preview. It must be armed before "打印"
            // is chosen, since the preview can hold that click.
            testing_support::WhenModal(
                [&](QWidget* dialog) {
                    previewed = dialog->windowTitle();
                    // The orientation is checked only if the dialog really is a
                    // QPrintPreviewDialog. Rejecting it closes the preview without printing.
                    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog)) {
                        EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
                    }
                    static_cast<QDialog*>(dialog)->reject();
                },
                nullptr, kStepMs);
            ChooseMoreItem(desk, w, QStringLiteral("打印"));
            ASSERT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the print preview"));
            EXPECT_EQ(previewed, QStringLiteral("打印预览"));

            // "导出": the list in the workbook named in the save dialog.
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString book = folder.filePath(QStringLiteral("loans.xlsx"));
            bool saved = false;
            testing_support::WhenModalNamed(
                QStringLiteral("ExportDialog"),
                [&](QWidget* dialog) {
                    testing_support::ChooseFile(dialog, book);
                    static_cast<QDialog*>(dialog)->accept();
                    saved = true;
                },
                kStepMs);
            ChooseMoreItem(desk, w, QStringLiteral("导出"));
            // The flag says only that the save dialog was accepted. The file is written after
            // that, so its existence is waited for before the workbook is read.
            ASSERT_TRUE(desk.WaitFor([&] { return saved && QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
            const std::vector<TWorkbookSheet> sheets = ReadWorkbook(book);
            ASSERT_FALSE(sheets.empty());
            bool listed = false;
            // contains on a row's string list compares whole cells, so the unit's name must fill a
            // cell by itself; a longer text that includes it would not count.
            for (const QStringList& row : sheets[0].Rows)
                listed = listed || row.contains(stop);
            EXPECT_TRUE(listed) << "the workbook holds the stop unit";

            // "更多..." → "处理清空": every borrower of the company unhandled (郑强 was handled).
            seen.clear();
            testing_support::AnswerBoxes(&seen, 2);
            ChooseMoreItem(desk, w, QStringLiteral("处理清空"));
            ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the deal flags cleared"));
            EXPECT_EQ(seen, QStringList({QStringLiteral("确认清除公司所有借款人的处理标志？"),
                                         QStringLiteral("更新处理标志成功！")}));

            // "参数定制": "..." chooses the alarm's sound file; "取消" keeps nothing.
            const QString sound = folder.filePath(QStringLiteral("alarm.wav"));
            {
                // The inner block closes the file as it ends. An empty file is enough, because the
                // picker needs something existing to choose and the test never plays it.
                QFile file(sound);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            QString chosen;
            bool closed = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmPriceSetParam"),
                [&](QWidget* dialog) {
                    // The file picker opens on top of the parameter dialog from within the click
                    // on "btnFile", so its handler is armed before that click.
                    testing_support::WhenModal(
                        [&](QWidget* files) {
                            auto* picker = qobject_cast<QFileDialog*>(files);
                            ASSERT_TRUE(picker);
                            testing_support::ChooseFile(picker, sound);
                            // The acceptance is queued so that this handler returns first and the
                            // picker closes from its own event loop, not from underneath the code
                            // still working with it.
                            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
                        },
                        dialog, kStepMs);
                    QTest::mouseClick(Child<QPushButton>(dialog, "btnFile"), Qt::LeftButton);
                    // Reading the path here relies on the click above not returning until the
                    // picker has closed. The text is copied out now because the dialog is
                    // dismissed on the next line.
                    chosen = Child<QLineEdit>(dialog, "edtFilePath")->text();
                    QTest::mouseClick(Child<QPushButton>(dialog, "btnBtnNo"), Qt::LeftButton);
                    closed = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnSetParam"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the parameters closed"));
            // The two paths are compared as QFileInfo and not as strings, so a difference in
            // spelling, such as the kind of separator, does not fail the test when both name the
            // same file.
            EXPECT_EQ(QFileInfo(chosen), QFileInfo(sound));
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("新监控平仓")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Here the expected count is 0: the statement matches any borrower of company 1 still
            // marked as handled, so a single flag left standing makes it fail.
            EXPECT_EQ(bo.exec(QStringLiteral("update tloanborrower set c_deal_flag = c_deal_flag where l_company_no = 1 "
                                             "and c_deal_flag = '1'")),
                      0)
                << "no borrower of the company left handled";
        });
}

// "一键平仓" on the stop unit: lina's 浦发银行 sold as a close-out in wangfang's name after "委托确认",
// listed on "平仓委托"; the market fills it onto "平仓成交".
TEST(LoanMonitorJourney, WangfangClosesOutTheStopUnit)
{
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("新监控平仓"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("新监控平仓"), 0);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "DBGridEh1");
            ASSERT_TRUE(grid);
            const QString stop = QStringLiteral("成长先锋-融资四号");
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit"));
            ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
            // The three strings are filled by two nested handlers, the confirmation first and the
            // result after it. The caption comes from the inner one, so it serves as the signal
            // that both boxes have been reached.
            QString confirmed, caption, summary;
            testing_support::WhenModalNamed(
                QStringLiteral("FrmEntrustConfirm"),
                [&](QWidget* box) {
                    confirmed = testing_support::BoxText(box);
                    // The result box follows from the "btnEnter" click on the confirmation, so it
                    // is watched for while that confirmation is still open. Armed later, it could
                    // leave the result box standing with no one to answer.
                    testing_support::WhenModalNamed(
                        QStringLiteral("frmErrorDlg"),
                        [&](QWidget* done) {
                            caption = done->windowTitle();
                            summary = testing_support::BoxText(done);
                            QTest::mouseClick(Child<QPushButton>(done, "btnEnter"), Qt::LeftButton);
                        },
                        kStepMs, box);
                    QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnProduceEntrust"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return !caption.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the close-out's result"));
            EXPECT_TRUE(confirmed.contains(QStringLiteral("浦发银行"))) << confirmed.toStdString();
            EXPECT_EQ(caption, QStringLiteral("委托成功"));
            EXPECT_TRUE(summary.contains(QStringLiteral("共1条委托成功"))) << summary.toStdString();

            // A page lists the text when one of its views shows it.
            const auto listed = [](QWidget* page, const QString& text) {
                // A page can hold several views, and those that are not visible are skipped. A tab
                // must therefore be in front before its page is asked, which is why ClickTab comes
                // before both uses.
                for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>())
                    if (v->isVisible() && v->model() && journeys::RowsShowing(v, text) > 0)
                        return true;
                return false;
            };
            ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("平仓委托")));
            auto* entrustPage = w->findChild<QWidget*>(QStringLiteral("tsEntrust"));
            ASSERT_TRUE(entrustPage);
            EXPECT_TRUE(desk.WaitFor([&] { return listed(entrustPage, QStringLiteral("浦发银行")); }, kStepMs,
                                     "the close-out on 平仓委托"));
            // Matching is switched to immediate only after the close-out has been seen on "平仓委托",
            // so that page is checked before this step can bring about a fill.
            desk.Admin({{"command", "match"}, {"mode", "immediate"}});
            ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("平仓成交")));
            auto* dealPage = w->findChild<QWidget*>(QStringLiteral("tsRealDeal"));
            ASSERT_TRUE(dealPage);
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    // The condition does work of its own: when the fill is not there yet it
                    // presses F5 on the page and answers false, and a later poll looks at the
                    // reloaded rows. Without the key the wait would count on the page refreshing
                    // by itself.
                    if (listed(dealPage, QStringLiteral("浦发银行")))
                        return true;
                    QTest::keyClick(dealPage, Qt::Key_F5);
                    return false;
                },
                kStepMs, "its fill on 平仓成交"));
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("新监控平仓")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Another counting update. Operator 4 in the condition is what proves the sell was
            // entered as wangfang's and not as lina's, and a count of 1 with the amount of 100000
            // means the holding went out as one entrust, not in several parts.
            EXPECT_EQ(bo.exec(QStringLiteral("update tentrusts set l_entrust_time = l_entrust_time where l_asset_id = 704 "
                                             "and c_launch_flag = 'O' and l_operator_no = 4 and c_entrust_direction = '2' "
                                             "and l_entrust_amount = 100000")),
                      1)
                << "the close-out in wangfang's name";
        });
}

}  // namespace
