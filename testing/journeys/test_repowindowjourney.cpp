// "质押式回购" as chenjie works it: "银行间指令" opened from the side menu bar, its page
// "质押式回购指令" clicked; fund 1's fixed-income unit, financing, 7 days at T+1 and rate 2.5
// typed; "添加" opens "新增" over the unit's interbank holdings, where he double-clicks two of
// them, types their faces and adds each; back on the window the amount is their pledged total
// and the repayment follows. "确定" shows "指令下达确认" with the terms; once answered the repo is
// issued and the entry is new again; on "指令管理" the repo's "抵押债券" page lists both bonds.
// Back on the entry he picks 东江银行 and looks at its contacts and accounts. The window is
// closed with its tab.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "client/frmmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::TypeAndTab;
using journeys::TypeOver;
using journeys::ValueOf;
using testing_support::Child;

namespace {

double Number(const QLineEdit* e)
{
    return e ? e->text().remove(QLatin1Char(',')).toDouble() : 0;
}

// The row of the bond's report code double-clicked, as a user takes a listed bond.
bool DoubleClickRow(QTableView* grid, const QString& code)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && m->index(r, c).data().toString() == code) {
                grid->scrollTo(m->index(r, c));
                const QPoint at = grid->visualRect(m->index(r, c)).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
                return true;
            }
    return false;
}

TEST(RepoWindowJourney, ChenjiePledgesTwoHoldingsForASevenDayFinancingRepo)
{
    // chenjie confirms his interbank instructions ("OutMarket"/"SecondConfirm").
    const auto confirming = [](testing_support::BackOfficeFixture& bo) {
        bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                               "vc_key = 'SecondConfirm'"));
        bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                               "values (5, 'OutMarket', 'SecondConfirm', '1')"));
    };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
              ASSERT_TRUE(w);
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("质押式回购指令")));
              QWidget* repo = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      repo = w->findChild<QWidget*>(QStringLiteral("frmMortagageRepoTrade"));
                      return repo && repo->isVisible();
                  },
                  kStepMs, "the repo window on its page"));
              EXPECT_EQ(Child<QWidget>(repo, "btnClose")->property("text").toString(), QStringLiteral("重置"));
              w->window()->activateWindow();

              // Fund 1 stands first; its fixed-income unit chosen from the list, and its trader.
              auto* fund = Child<QWidget>(repo, "bcFund")->findChild<QComboBox*>();
              auto* asset = Child<QWidget>(repo, "bcAsset")->findChild<QComboBox*>();
              ASSERT_TRUE(fund && asset);
              EXPECT_TRUE(fund->currentText().contains(QStringLiteral("稳健增长"))) << fund->currentText().toStdString();
              const QStringList accountBoxes = testing_support::RefuseBoxesDuring([&] {
                  journeys::ChooseItem(asset, QStringLiteral("固收"), Qt::MatchContains);
                  auto* trader = Child<QWidget>(repo, "bcOperator")->findChild<QComboBox*>();
                  ASSERT_TRUE(trader);
                  journeys::ChooseItem(trader, 0);
              });
              EXPECT_TRUE(accountBoxes.isEmpty()) << accountBoxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(asset->currentText().contains(QStringLiteral("固收"))) << asset->currentText().toStdString();

              // Financing, 7 days, T+1, rate 2.5: the repo code and both dates follow.
              auto* buy = Child<QRadioButton>(repo, "rbBuy");
              auto* t1 = Child<QRadioButton>(repo, "rbT1");
              ASSERT_TRUE(buy && t1);
              QTest::mouseClick(buy, Qt::LeftButton, {}, QPoint(5, buy->height() / 2));
              EXPECT_TRUE(buy->isChecked());
              QLineEdit* days = ValueOf(repo, "edtHGDays");
              QLineEdit* rate = ValueOf(repo, "edtHgRatio");
              ASSERT_TRUE(days && rate);
              const QStringList termBoxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(t1, Qt::LeftButton, {}, QPoint(5, t1->height() / 2));
                  TypeAndTab(days, QStringLiteral("7"));
                  TypeAndTab(rate, QStringLiteral("2.5"));
              });
              EXPECT_TRUE(termBoxes.isEmpty()) << termBoxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(t1->isChecked());
              EXPECT_GE(Number(ValueOf(repo, "edtRealHgDays")), 7);

              // "添加": the dialog over the unit's interbank holdings; two of them pledged.
              auto* add = Child<QPushButton>(repo, "btnAdd");
              ASSERT_TRUE(add);
              QStringList listed, dialogBoxes;
              testing_support::WhenModalNamed(QStringLiteral("frmRepoBondModifyDlg"), [&](QWidget* dlg) {
                  auto* list = Child<QTableView>(dlg, "dbgdBondInfo");
                  auto* ok = Child<QPushButton>(dlg, "btnOk");
                  auto* back = Child<QPushButton>(dlg, "btnCancel");
                  QLineEdit* face = ValueOf(dlg, "edtFaceBalance");
                  if (!list || !ok || !back || !face) {
                      ADD_FAILURE() << "the dialog's list, face and buttons";
                      testing_support::CloseBox(dlg);
                      return;
                  }
                  listed << dlg->windowTitle() << ok->text();
                  for (const char* code : {"240001", "259901"}) {
                      if (!journeys::GridShows(list, QString::fromLatin1(code))) {
                          ADD_FAILURE() << "holding " << code << " not listed";
                          continue;
                      }
                      dialogBoxes << testing_support::RefuseBoxesDuring([&] {
                          DoubleClickRow(list, QString::fromLatin1(code));
                          TypeOver(face, QString::fromLatin1(code) == QLatin1String("240001") ? QStringLiteral("100")
                                                                                              : QStringLiteral("50"));
                          QTest::keyClick(face, Qt::Key_Tab);
                          QTest::mouseClick(ok, Qt::LeftButton);
                      });
                  }
                  QTest::mouseClick(back, Qt::LeftButton);
              });
              QTest::mouseClick(add, Qt::LeftButton);
              EXPECT_EQ(testing_support::PendingModalHooks(), 0);
              EXPECT_TRUE(dialogBoxes.isEmpty()) << dialogBoxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(listed.contains(QStringLiteral("新增"))) << listed.join(QLatin1Char('|')).toStdString();

              // The pledged rows, the amount their total, and the repayment over the real days.
              auto* pledged = Child<QTableView>(repo, "dbgdMortagageRepo");
              ASSERT_TRUE(pledged);
              EXPECT_TRUE(journeys::GridShows(pledged, QStringLiteral("240001")));
              EXPECT_TRUE(journeys::GridShows(pledged, QStringLiteral("259901")));
              QLineEdit* amount = ValueOf(repo, "edtTradeBalance");
              QLineEdit* repay = ValueOf(repo, "edtSecondFullBalance");
              ASSERT_TRUE(amount && repay);
              EXPECT_NEAR(Number(amount), 150, 1e-6) << amount->text().toStdString();
              const double real = Number(ValueOf(repo, "edtRealHgDays"));
              EXPECT_NEAR(Number(repay), 150 * 10000 * (2.5 / 100 * real / 365 + 1), 0.01) << repay->text().toStdString();

              // "确定": the confirmation names the terms; answered, the repo goes out and the entry is new.
              auto* save = Child<QPushButton>(repo, "btnSave");
              ASSERT_TRUE(save);
              EXPECT_EQ(save->text(), QStringLiteral("确定"));
              QString confirmation, caption;
              testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
                  confirmation = testing_support::BoxText(box);
                  caption = box->windowTitle();
                  testing_support::CloseBox(box);
              });
              const QStringList sendBoxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseClick(save, Qt::LeftButton); });
              EXPECT_TRUE(sendBoxes.isEmpty()) << sendBoxes.join(QLatin1Char('|')).toStdString();
              EXPECT_EQ(caption, QStringLiteral("指令下达确认"));
              EXPECT_TRUE(confirmation.contains(QStringLiteral("回购金额：150.00 万元"))) << confirmation.toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("回购天数：7"))) << confirmation.toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return pledged->model()->rowCount() == 0; }, kStepMs, "the entry reset"));

              // "指令管理": the issued repo's "抵押债券" page lists both pledged bonds.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("指令管理")));
              QTableView* list = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                      return list && list->isVisible() && journeys::GridShows(list, QStringLiteral("R007"));
                  },
                  kStepMs, "the repo on the management page"));
              // The newest repo is the one just issued: rows are clicked from the last, as the user picks it.
              bool found = false;
              const QAbstractItemModel* m = list->model();
              for (int r = m->rowCount() - 1; r >= 0 && !found; --r) {
                  const QModelIndex cell = m->index(r, 0);
                  list->scrollTo(cell);
                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
                  if (!journeys::HasTab(w, QStringLiteral("抵押债券")))
                      continue;
                  journeys::ClickTab(w, QStringLiteral("抵押债券"));
                  auto* bonds = w->findChild<QTableView*>(QStringLiteral("dbgdMortagage"));
                  found = bonds && journeys::GridShows(bonds, QStringLiteral("259901")) &&
                          journeys::GridShows(bonds, QStringLiteral("240001"));
              }
              EXPECT_TRUE(found) << "a repo pledging 240001 and 259901";

              // Back on the entry: 东江银行, a bank fund 1 deals repos with, is offered; its trader
              // 陈立 is taken, "交易员" shows its contacts and "银行账号" its accounts.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("质押式回购指令")));
              auto* rival = Child<QWidget>(repo, "bcTradeRival")->findChild<QComboBox*>();
              ASSERT_TRUE(rival);
              const QStringList rivalBoxes = testing_support::RefuseBoxesDuring(
                  [&] { journeys::ChooseItem(rival, QStringLiteral("东江银行"), Qt::MatchContains); });
              EXPECT_TRUE(rivalBoxes.isEmpty()) << rivalBoxes.join(QLatin1Char('|')).toStdString();
              auto* trader = Child<QPushButton>(repo, "btnRivalOperator");
              auto* account = Child<QPushButton>(repo, "btnRivalBankNo");
              ASSERT_TRUE(trader && account);
              EXPECT_EQ(trader->text(), QStringLiteral("陈立"));
              bool contacts = false, accounts = false;
              testing_support::WhenModalNamed(QStringLiteral("RivalTraderEdit"), [&](QWidget* dialog) {
                  auto* grid = Child<QTableView>(dialog, "dbgdRivalTrader");
                  contacts = grid && journeys::GridShows(grid, QStringLiteral("陈立"));
                  QTest::mouseClick(Child<QPushButton>(dialog, "btnCancle"), Qt::LeftButton);
              });
              QTest::mouseClick(trader, Qt::LeftButton);
              EXPECT_TRUE(contacts);
              EXPECT_EQ(trader->text(), QStringLiteral("陈立")) << "cancelled: the trader stays";
              testing_support::WhenModalNamed(QStringLiteral("BankAccountEdit"), [&](QWidget* dialog) {
                  accounts = true;
                  testing_support::CloseBox(dialog);
              });
              QTest::mouseClick(account, Qt::LeftButton);
              EXPECT_TRUE(accounts);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        confirming);
}

}  // namespace
