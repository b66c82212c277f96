// wangfang manages the company's futures loan units from "风险管理" → "平仓管理": the four units
// lina trades with their statuses; on the stop unit her right taken, her opening limited, the
// unit switched to automatic close-out (wangfang, the close-out operator, gets the unit's
// rights) and closed out through the holdings pane; "平仓策略" keeps the defaults.
#include "testing/journeys/desk.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The default unit of UnitCell and the row that the button steps below act on. The database checks
// at the end address it by its number, l_asset_id 3834.
const QString kUnit = QStringLiteral("安心债券-期货四号");

// The cell of the unit's row under the column titled Title.
QString UnitCell(const QTableView* grid, const QString& Title, const QString& Unit = kUnit)
{
    // The row is found by an exact match on the text of some cell, so the search needs no
    // knowledge of which column holds the unit names. The title is matched only once such a cell
    // is found.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == Unit)
                for (int t = 0; t < m->columnCount(); ++t)
                    if (m->headerData(t, Qt::Horizontal).toString() == Title)
                        return m->index(r, t).data().toString();
    // A missing unit or title gives an empty string, not a failure. Inside WaitFor this simply
    // means "not yet", and in a direct comparison it differs from the non-empty text expected.
    return QString();
}

}  // namespace

// RunJourneys gets three things: wangfang's script, a function that puts lina's right row into the
// database, and one that reads the database for what the script left there. The steps build on
// each other: the freeze, the limit and the automatic type are set through the list before the
// close-out, and the final queries expect the result of all of them. An ASSERT that fails returns
// from its own lambda only, so it ends the script or the handler it stands in and not the whole
// test body.
TEST(CloseOutJourney, WangfangFreezesLinaLimitsHerSwitchesToAutomaticAndClosesTheUnitOut)
{
    journeys::RunJourneys(
        {{DemoOperator("wangfang"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("平仓管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("平仓管理"), 0);
              ASSERT_TRUE(w);
              auto* grid = Child<QTableView>(w, "DBGridEh1");
              ASSERT_TRUE(grid);
              // The wait is for the unit's row and not just for the window, because the cells read
              // next mean nothing until the list is filled.
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, kUnit); }, kStepMs, "the loan unit"));
              // These are the statuses before a button is pressed. The names are plain char
              // literals and therefore go through fromUtf8 before they are compared.
              const std::pair<const char*, const char*> statuses[] = {{"安心债券-期货二号", "预警"},
                                                                      {"安心债券-期货三号", "正常"},
                                                                      {"安心债券-期货四号", "止损"},
                                                                      {"安心债券-期货五号", "正常"}};
              for (const auto& [unit, status] : statuses)
                  EXPECT_EQ(UnitCell(grid, QStringLiteral("借贷单元状态"), QString::fromUtf8(unit)),
                            QString::fromUtf8(status))
                      << unit;
              // The starting values matter for the steps below: close type 0 must become 1 and the
              // opening limit 0 must become 1. Without this check a unit that began with those
              // values would pass unnoticed.
              EXPECT_EQ(UnitCell(grid, QStringLiteral("预警类型")), QStringLiteral("1-借款比例"));
              EXPECT_EQ(UnitCell(grid, QStringLiteral("平仓类型")), QStringLiteral("0-手动平仓"));
              EXPECT_EQ(UnitCell(grid, QStringLiteral("登录操作员")), QStringLiteral("3-李娜"));
              EXPECT_EQ(UnitCell(grid, QStringLiteral("是否限制开仓")), QStringLiteral("0-不限制"));

              // "冻结权限": the question names the unit; lina's right "2" on it goes.
              ASSERT_TRUE(journeys::ClickRowShowing(grid, kUnit));
              // Collects the texts of the boxes that get answered. The answer is set up before the
              // click because a modal box runs its own event loop inside the click, and an answer
              // arranged afterwards would come too late.
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1);
              QTest::mouseClick(Child<QPushButton>(w, "btnRemoveRight"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the rights question"));
              // The whole text is compared, with the unit's name between the brackets, so a
              // question about another selected row fails here.
              EXPECT_EQ(seen,
                        QStringList({QStringLiteral("是否冻结借贷单元[") + kUnit + QStringLiteral("]的主操作员的权限？")}));

              // "限制开仓": no question, the success notice, the list shows the limit.
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, kUnit); }, kStepMs, "the list again"));
              // The row is chosen afresh once the wait above has found it, since a list that is
              // refilled after the freeze may lose its selection.
              ASSERT_TRUE(journeys::ClickRowShowing(grid, kUnit));
              // Needed before the next box: with the old text still in the list, size() == 1 would
              // hold at once and the wait would end before the new box had appeared.
              seen.clear();
              testing_support::AnswerBoxes(&seen, 1);
              QTest::mouseClick(Child<QPushButton>(w, "btnLimitOpen"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the opening limit"));
              // A single entry with the success notice also shows that no question came first,
              // since a question would have been the first text collected.
              EXPECT_EQ(seen, QStringList({QStringLiteral("限制开仓操作成功")}));
              // The cell is polled because the list may follow the notice with a delay. EXPECT
              // lets the journey go on, as the next step needs the row and not this column.
              EXPECT_TRUE(desk.WaitFor(
                  [&] { return UnitCell(grid, QStringLiteral("是否限制开仓")) == QStringLiteral("1-限制开仓"); }, kStepMs,
                  "the limit shown"));

              // "设置自动平仓": the company has one default strategy; the unit turns automatic.
              ASSERT_TRUE(journeys::ClickRowShowing(grid, kUnit));
              seen.clear();
              testing_support::AnswerBoxes(&seen, 1);
              QTest::mouseClick(Child<QPushButton>(w, "btnSetPc"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the close type question"));
              EXPECT_EQ(seen, QStringList({QStringLiteral("是否设置所选单元的平仓类型为\"自动平仓\"？")}));
              // The list has to turn from 0 to 1 on screen; the same change is read from c_pc_type
              // in the database at the end.
              EXPECT_TRUE(
                  desk.WaitFor([&] { return UnitCell(grid, QStringLiteral("平仓类型")) == QStringLiteral("1-自动平仓"); },
                               kStepMs, "automatic close-out shown"));

              // "平仓": the holdings pane keeps the unit's positions and closes them all.
              ASSERT_TRUE(journeys::ClickRowShowing(grid, kUnit));
              // findChild searches the whole tree below the window and gives null when there is no
              // such name, hence an assertion before each use.
              QWidget* holdings = w->findChild<QWidget*>(QStringLiteral("frmStockHoldingLite"));
              ASSERT_TRUE(holdings);
              auto* held = holdings->findChild<QTableView*>(QStringLiteral("dbgrHolding"));
              ASSERT_TRUE(held);
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(held, QStringLiteral("IC2701")); }, kStepMs,
                                       "the unit's IC2701"));
              // The ticket beside them reads cleanly: no text cut, nothing over another.
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket && ticket->isVisible());
              // An empty list means no clash. Otherwise the entries are printed one to a line in
              // the failure message.
              const QStringList clashes = journeys::TicketClashes(ticket);
              EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
              // The holdings pane acts only in the window the user works in: the click makes it
              // the active one again after the boxes above.
              w->window()->activateWindow();
              // activateWindow is only a request to the window system and may take effect later,
              // so the click on "btnSellOut" has to wait until the window really is active.
              ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the window active"));
              QTest::mouseClick(Child<QPushButton>(w, "btnSellOut"), Qt::LeftButton);
              // The pane keeps to the closed units; F5 reloads it.
              QTest::keyClick(w, Qt::Key_F5);
              // The contract is still listed because the close-out is so far only an entrust: the
              // entrust list below shows a dealt quantity of 0 for it.
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(held, QStringLiteral("IC2701")); }, kStepMs,
                                       "the unit's positions after the close-out"));
              // The closing entrust, launched as "N", is listed on "平仓委托".
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("平仓委托")));
              // The tab is brought to the front first, then its page is looked up and its grid
              // awaited.
              QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("frmFutureEntrustViewRootLite"));
              ASSERT_TRUE(entrusts);
              auto* entrustGrid = entrusts->findChild<QTableView*>(QStringLiteral("grdMain"));
              ASSERT_TRUE(entrustGrid);
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(entrustGrid, QStringLiteral("IC2701")); }, kStepMs,
                                       "the closing entrust on 平仓委托"));
              desk.Picture("closeout");
              // The entrust list: nothing of the closing entrust dealt yet, so no average deal price.
              {
                  auto* list = entrusts->findChild<QTableView*>(QStringLiteral("dbgEntrust"));
                  ASSERT_TRUE(list);
                  // Columns are found by title, so a changed column order does no harm. A title
                  // that is not found must stop the script here, before its number is used as an
                  // index.
                  const int code = testing_support::ColumnTitled(list, QStringLiteral("合约代码"));
                  const int dealt = testing_support::ColumnTitled(list, QStringLiteral("成交数量"));
                  const int average = testing_support::ColumnTitled(list, QStringLiteral("成交均价"));
                  ASSERT_TRUE(code >= 0 && dealt >= 0 && average >= 0);
                  const QAbstractItemModel* m = list->model();
                  int rows = 0;
                  for (int r = 0; r < m->rowCount(); ++r) {
                      if (m->index(r, code).data().toString() != QLatin1String("IC2701"))
                          continue;
                      ++rows;
                      // The text is checked as it is drawn and not as the model holds it. A dealt
                      // quantity of nothing is written as "0", while the average price has to stay
                      // blank.
                      EXPECT_EQ(journeys::Drawn(list, m->index(r, dealt)).text, QStringLiteral("0")) << r;
                      EXPECT_EQ(journeys::Drawn(list, m->index(r, average)).text, QString()) << r;
                  }
                  // Guards the loop: with no IC2701 row in the list, the two expectations inside
                  // it would never have run and the block would pass without checking anything.
                  EXPECT_GT(rows, 0);
              }
              // "布局设置" opens the column layout of the grid on the tab in front.
              {
                  // Serves as the result and as the sign that the handler ran: it stays empty
                  // until the dialog has been met.
                  QString title;
                  testing_support::WhenModalNamed(
                      QStringLiteral("SelectFieldsForm"),
                      [&](QWidget* dialog) {
                          title = dialog->windowTitle();
                          QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                      },
                      kStepMs);
                  QTest::mouseClick(Child<QPushButton>(w, "btnset"), Qt::LeftButton);
                  // Both halves are needed. Before the dialog appears there is no modal widget
                  // either, so the filled title tells "closed again" from "not yet open".
                  ASSERT_TRUE(desk.WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                           "the layout of 平仓委托"));
                  EXPECT_EQ(title, QStringLiteral("布局设置"));
              }

              // A title click sorts the list; again, the other way.
              {
                  QAbstractItemModel* m = grid->model();
                  int column = -1;
                  for (int c = 0; c < m->columnCount(); ++c)
                      if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("期初资产"))
                          column = c;
                  // column keeps -1 when the title is absent, and the header positions below need
                  // a real section.
                  ASSERT_GE(column, 0);
                  QHeaderView* header = grid->horizontalHeader();
                  // Reads the top row anew on each call, so it gives the value as it stands after
                  // the latest sort.
                  const auto firstBegin = [&] { return m->index(0, column).data().toString(); };
                  // The position is in viewport coordinates and so allows for a scrolled header; 5
                  // pixels in and half the height down lies within the title.
                  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
                  // Smallest first, then largest first, compared as amounts. An ascending sort of
                  // the texts would put "2,000,000.00" before "500,000.00", because '2' comes
                  // before '5'.
                  EXPECT_EQ(firstBegin(), QStringLiteral("500,000.00"));
                  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
                  EXPECT_EQ(firstBegin(), QStringLiteral("2,000,000.00"));
              }

              // "发送通知": "信息发送" with the stop notice for lina; "发送" and "发送成功".
              ASSERT_TRUE(journeys::ClickRowShowing(grid, kUnit));
              // Filled inside the handler, because the dialog's widgets can be read only while it
              // is open, and compared after it has closed.
              QString title, content;
              seen.clear();
              testing_support::WhenModalNamed(
                  QStringLiteral("frmSendMsg"),
                  [&](QWidget* dialog) {
                      title = Child<QComboBox>(dialog, "cbbTitle")->currentText();
                      content = Child<QPlainTextEdit>(dialog, "mmoContent")->toPlainText();
                      // The dialog is itself modal, so it is handed over as the window that the
                      // "发送成功" box stands upon. This is arranged before "btnSend" is clicked.
                      testing_support::AnswerBoxes(&seen, 1, dialog);
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnSend"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QPushButton>(w, "btnSendMessage"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1 && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the notice sent"));
              EXPECT_EQ(title, QStringLiteral("单元[") + kUnit + QStringLiteral("]需要止损"));
              // Only the part with the stop value is looked for, which leaves the rest of the
              // wording free.
              EXPECT_TRUE(content.contains(QStringLiteral("]到达止损值[900,000.00]"))) << content.toStdString();
              EXPECT_EQ(seen, QStringList({QStringLiteral("发送成功")}));

              // "平仓策略": the settings dialog opens over the window and saves both records.
              bool opened = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmBaseParam"),
                  [&](QWidget* dialog) {
                      opened = true;
                      auto* send = Child<QCheckBox>(dialog, "chkC_SEND_WARNMSG");
                      ASSERT_TRUE(send);
                      // The tick must be loaded before it is clicked. The click toggles it, so
                      // from the loaded "on" it goes to "off", which the database check at the end
                      // expects as '0'.
                      ASSERT_TRUE(desk.WaitFor([&] { return send->isEnabled() && send->isChecked(); }, kStepMs,
                                               "the default condition loaded"));
                      QTest::mouseClick(send, Qt::LeftButton);
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QPushButton>(w, "btnSetParam"), Qt::LeftButton);
              // opened shows that the dialog did come up; the absence of a modal widget shows that
              // "btnOk" closed it.
              ASSERT_TRUE(desk.WaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the settings saved and closed"));
              // "字段选择": a column switched off leaves the grid.
              journeys::HideLastShownColumn(desk, Child<QPushButton>(w, "btnSelectFiled"), grid);
              ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("平仓管理")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // lina's own right row on the unit she trades, with its "2"
            bo.exec(QStringLiteral("insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                                   "l_combi_id, vc_rights) values (3, '2', 38, 3834, 0, '12')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // The seeded rights were '12', so '1' means that exactly right 2 is gone and the other
            // is left untouched.
            EXPECT_EQ(db.scalar(QStringLiteral("select vc_rights from topfundright where l_operator_no = 3 and "
                                               "l_asset_id = 3834 and c_layer = '2'"))
                          .toString(),
                      QStringLiteral("1"))
                << "lina's right 2 taken";
            int told = 0;
            // Adding a bool counts 1 for each matching entry. One is enough; further messages to
            // lina do no harm.
            for (const JournalEntry& e : bo.office().journal().entries())
                told += e.service == QLatin1String("pushmsg") && e.request == QLatin1String("1019 l_operator_no=3");
            EXPECT_GE(told, 1) << "lina hears of the freeze";
            // The opening limit is kept on lina's own operator row, although the list shows it
            // beside the unit.
            EXPECT_EQ(db.scalar(QStringLiteral("select c_future_opright from toperator where l_operator_no = 3")).toString(),
                      QStringLiteral("1"));
            EXPECT_EQ(db.scalar(QStringLiteral("select c_pc_type from tloansubaccount where l_asset_id = 3834")).toString(),
                      QStringLiteral("1"));
            // Operator 4 now holds rights on the same unit, with right 2 among them, while lina
            // keeps only right 1.
            EXPECT_EQ(db.scalar(QStringLiteral("select vc_rights from topfundright where l_operator_no = 4 and "
                                               "l_asset_id = 3834 and c_layer = '2'"))
                          .toString(),
                      QStringLiteral("1234"))
                << "the close-out operator granted the unit";
            // Each entrust becomes direction, amount and launch flag run together, and several are
            // joined by blanks. "W1N" is therefore exactly one entrust: direction W, amount 1,
            // flag N. All four units are searched, so an entrust on a neighbouring unit would
            // lengthen the text and fail.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || "
                                               "c_launch_flag, ' ') from tentrusts where l_operator_no = 4 and "
                                               "l_asset_id in (3832, 3833, 3834, 3835)"))
                          .toString(),
                      QStringLiteral("W1N"))
                << "the unit closed out from the window";
            // The box was ticked when the dialog loaded and was clicked once, so the saved value
            // must be 0.
            EXPECT_EQ(
                db.scalar(QStringLiteral("select c_send_warnmsg from tmonitorcondition where l_serial_no = 1")).toString(),
                QStringLiteral("0"))
                << "the default condition saved";
        });
}
