// "质押式回购" as chenjie works it: "银行间指令" opened from the side menu bar, its page
// "质押式回购指令" clicked; fund 1's fixed-income unit, financing, 7 days at T+1 and rate 2.5
// typed; "添加" opens "新增" over the unit's interbank holdings, where he double-clicks two of
// them, types their faces and adds each; back on the window the amount is their pledged total
// and the repayment follows. "确定" shows "指令下达确认" with the terms; once answered the repo is
// issued and the entry is new again; on "指令管理" the repo's "抵押债券" page lists both bonds.
// Back on the entry he picks 东江银行 and looks at its contacts and accounts. The window is
// closed with its tab.
// From his own repo inquiry on the left side ("询价指令:"), he clicks the inquiry, double-clicks
// its result with 东江银行: days, direction, speed, rate, amount, dates, counterparty and the two
// bonds it pledges come over, and 10119 "1,2,4" leaves the amount and the counterparty locked.
// "确定" and "指令下达确认" issue it; F5 shows the result with its instruction number.
// With 40504 "0" the left side lists the unit's pledgeable bonds over the pledged-bond entry
// line: chenjie double-clicks 25贴现国债01, types its face and "添加" puts it into "质押券".
#include "testing/backoffice_fixture.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "client/frmmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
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

// chenjie confirms his interbank instructions ("OutMarket"/"SecondConfirm").
void Confirming(testing_support::BackOfficeFixture& bo)
{
    bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                           "vc_key = 'SecondConfirm'"));
    bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                           "values (5, 'OutMarket', 'SecondConfirm', '1')"));
}

// "银行间指令" from the side menu bar, its page "质押式回购指令" clicked: the repo window.
QWidget* OpenRepoWindow(Desk& desk, QWidget*& window)
{
    desk.Main()->showNormal();
    desk.Main()->resize(1366, 768);
    desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
    window = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
    if (!window || !journeys::ClickTab(window, QStringLiteral("质押式回购指令")))
        return nullptr;
    QWidget* repo = nullptr;
    desk.WaitFor(
        [&] {
            repo = window->findChild<QWidget*>(QStringLiteral("frmMortagageRepoTrade"));
            return repo && repo->isVisible();
        },
        kStepMs, "the repo window on its page");
    window->window()->activateWindow();
    return repo;
}

TEST(RepoWindowJourney, ChenjiePledgesTwoHoldingsForASevenDayFinancingRepo)
{
    const auto confirming = [](testing_support::BackOfficeFixture& bo) { Confirming(bo); };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              QWidget* w = nullptr;
              QWidget* repo = journeys::OpenInterbankPage(desk, QStringLiteral("质押式回购指令"), "frmMortagageRepoTrade",
                                                          &w);
              ASSERT_TRUE(repo);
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

TEST(RepoWindowJourney, ChenjieTakesHisRepoInquiryResultOver)
{
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              QWidget* w = nullptr;
              QWidget* repo = OpenRepoWindow(desk, w);
              ASSERT_TRUE(repo);
              // The left side: his inquiries, the bonds each pledges, their results.
              auto* hint = Child<QLabel>(repo, "lblShowHint");
              ASSERT_TRUE(hint);
              EXPECT_EQ(hint->text(), QStringLiteral("询价指令:"));
              auto* requests = Child<QTableView>(repo, "dbgdRequest");
              auto* results = Child<QTableView>(repo, "dbgdResult");
              ASSERT_TRUE(requests && results);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(requests, QStringLiteral("958009")); }, kStepMs,
                                       "his repo inquiry listed"));
              EXPECT_FALSE(journeys::GridShows(requests, QStringLiteral("958003"))) << "the administrator's";
              ASSERT_TRUE(journeys::ClickRowShowing(requests, QStringLiteral("958009")));
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(results, QStringLiteral("958105")); }, kStepMs,
                                       "its result"));
              EXPECT_TRUE(journeys::GridShows(results, QStringLiteral("尚未下达")));
              EXPECT_TRUE(journeys::HasTab(repo, QStringLiteral("询价指令抵押券(2)")));
              EXPECT_TRUE(journeys::HasTab(repo, QStringLiteral("询价结果抵押券(2)")));

              // The result double-clicked: its terms and pledges come over.
              const QStringList takeBoxes = testing_support::RefuseBoxesDuring(
                  [&] { DoubleClickRow(results, QStringLiteral("958105")); });
              EXPECT_TRUE(takeBoxes.isEmpty()) << takeBoxes.join(QLatin1Char('|')).toStdString();
              QLineEdit* days = ValueOf(repo, "edtHGDays");
              QLineEdit* rate = ValueOf(repo, "edtHgRatio");
              QLineEdit* amount = ValueOf(repo, "edtTradeBalance");
              ASSERT_TRUE(days && rate && amount);
              EXPECT_EQ(days->text(), QStringLiteral("7"));
              EXPECT_FALSE(days->isEnabled());
              EXPECT_NEAR(Number(rate), 2.05, 1e-9) << rate->text().toStdString();
              EXPECT_NEAR(Number(amount), 147, 1e-9) << amount->text().toStdString();
              EXPECT_TRUE(amount->isReadOnly()) << "10119 has no 3";
              EXPECT_TRUE(rate->isEnabled() && !rate->isReadOnly()) << "10119 has 2";
              auto* buy = Child<QRadioButton>(repo, "rbBuy");
              auto* t0 = Child<QRadioButton>(repo, "rbT0");
              ASSERT_TRUE(buy && t0);
              EXPECT_TRUE(buy->isChecked() && !buy->isEnabled());
              EXPECT_TRUE(t0->isChecked() && t0->isEnabled()) << "10119 has 1";
              auto* rivalPicker = Child<QWidget>(repo, "bcTradeRival");
              auto* rival = rivalPicker->findChild<QComboBox*>();
              ASSERT_TRUE(rival);
              EXPECT_TRUE(rival->currentText().contains(QStringLiteral("东江银行"))) << rival->currentText().toStdString();
              EXPECT_FALSE(rivalPicker->isEnabled()) << "10119 has no 5";
              auto* pledged = Child<QTableView>(repo, "dbgdMortagageRepo");
              ASSERT_TRUE(pledged);
              EXPECT_TRUE(journeys::GridShows(pledged, QStringLiteral("240001")));
              EXPECT_TRUE(journeys::GridShows(pledged, QStringLiteral("259901")));
              EXPECT_TRUE(Child<QPushButton>(repo, "btnAdd")->isEnabled()) << "10119 has 4";
              // The unit's traders do not hold him: the focus waits on the trader, who is chosen.
              auto* traderPicker = Child<QWidget>(repo, "bcOperator");
              auto* trader = traderPicker->findChild<QComboBox*>();
              ASSERT_TRUE(trader);
              EXPECT_TRUE(traderPicker->isAncestorOf(QApplication::focusWidget()));
              journeys::ChooseItem(trader, 0);

              // "确定" and its confirmation: the repo goes out from the result.
              auto* save = Child<QPushButton>(repo, "btnSave");
              ASSERT_TRUE(save);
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
              EXPECT_TRUE(confirmation.contains(QStringLiteral("回购金额：147.00 万元"))) << confirmation.toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return pledged->model()->rowCount() == 0 && days->isEnabled(); }, kStepMs,
                                       "the entry new again"));

              // F5: the result now names its instruction.
              w->window()->activateWindow();
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                       "the desk active again after the confirmation"));
              QTest::mouseClick(requests->viewport(), Qt::LeftButton, {},
                                requests->visualRect(requests->model()->index(0, 0)).center());
              QTest::keyClick(requests, Qt::Key_F5);
              ASSERT_TRUE(journeys::ClickRowShowing(requests, QStringLiteral("958009")));
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::GridShows(results, QStringLiteral("958105")) &&
                             !journeys::GridShows(results, QStringLiteral("尚未下达"));
                  },
                  kStepMs, "the result with its instruction"))
                  << [&] {
                         QStringList cells;
                         for (int rr = 0; rr < results->model()->rowCount(); ++rr)
                             for (int cc = 0; cc < results->model()->columnCount(); ++cc)
                                 cells << results->model()->index(rr, cc).data().toString();
                         return cells.join(QLatin1Char(',')).toStdString();
                     }();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        [](testing_support::BackOfficeFixture& bo) { Confirming(bo); },
        [](testing_support::BackOfficeFixture& bo) {
            // The instruction pledges the result's bonds and the result names it.
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toInt(); };
            const int no = one(
                QStringLiteral("select l_daily_instruction_no from tbankinquireresult where l_inquire_result_id = 958105"));
            EXPECT_GT(no, 0);
            EXPECT_EQ(one(QStringLiteral("select count(*) from tinstructionhgmortagage where l_daily_instruction_no = %1")
                              .arg(no)),
                      2);
        });
}

TEST(RepoWindowJourney, ChenjieAddsAPledgeFromThePledgeableBonds)
{
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              QWidget* w = nullptr;
              QWidget* repo = OpenRepoWindow(desk, w);
              ASSERT_TRUE(repo);
              auto* hint = Child<QLabel>(repo, "lblShowHint");
              ASSERT_TRUE(hint);
              EXPECT_EQ(hint->text(), QStringLiteral("可抵押债券:"));
              // The repo's fixed-income unit and its trader; the placed entry line follows the unit.
              QWidget* terms = Child<QWidget>(repo, "MortagageRepoInfo");
              ASSERT_TRUE(terms);
              auto* asset = Child<QWidget>(terms, "bcAsset")->findChild<QComboBox*>();
              ASSERT_TRUE(asset);
              const QStringList accountBoxes = testing_support::RefuseBoxesDuring([&] {
                  journeys::ChooseItem(asset, QStringLiteral("固收"), Qt::MatchContains);
                  auto* trader = Child<QWidget>(terms, "bcOperator")->findChild<QComboBox*>();
                  ASSERT_TRUE(trader);
                  journeys::ChooseItem(trader, 0);
              });
              EXPECT_TRUE(accountBoxes.isEmpty()) << accountBoxes.join(QLatin1Char('|')).toStdString();
              QWidget* entry = repo->findChild<QWidget*>(QStringLiteral("frmRepoBondModifyDlg"));
              ASSERT_TRUE(entry);
              EXPECT_TRUE(entry->isVisible());
              auto* bonds = Child<QTableView>(entry, "dbgdBondInfo");
              auto* add = Child<QPushButton>(entry, "btnOk");
              QLineEdit* face = ValueOf(entry, "edtFaceBalance");
              ASSERT_TRUE(bonds && add && face);
              EXPECT_EQ(add->text(), QStringLiteral("添加"));
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("259901")); }, kStepMs,
                                       "the unit's pledgeable bonds"));
              const QStringList addBoxes = testing_support::RefuseBoxesDuring([&] {
                  DoubleClickRow(bonds, QStringLiteral("259901"));
                  TypeOver(face, QStringLiteral("50"));
                  QTest::keyClick(face, Qt::Key_Tab);
                  QTest::mouseClick(add, Qt::LeftButton);
              });
              EXPECT_TRUE(addBoxes.isEmpty()) << addBoxes.join(QLatin1Char('|')).toStdString();
              auto* pledged = Child<QTableView>(repo, "dbgdMortagageRepo");
              ASSERT_TRUE(pledged);
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(pledged, QStringLiteral("259901")); }, kStepMs,
                                       "the bond pledged"));
              // The repo's amount (the entry line has an edit of that name too).
              EXPECT_NEAR(Number(ValueOf(terms, "edtTradeBalance")), 50, 1e-6);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 40504"));
        });
}

}  // namespace
