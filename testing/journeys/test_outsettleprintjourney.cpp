// "交收管理" as admin: "交收延期" on the fixed deposit due tomorrow (tomorrow proposed, a later day
// typed, the deferral filed for review), then "打印成交单" on the DVP bond buy opens "打印预览" with its
// filled confirmation, printed to the station's PDF printer.
#include "testing/journeys/desk.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "client/frmmain.h"
#include "framework/data/common/progdir.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Runs one operator's session that defers a deposit and prints a confirmation, then checks in the
// database what the deferral left behind. The printer configuration is written first, because the
// preview later offers the file named there. Both dialogs follow one pattern: a callback is
// registered, the button is clicked through the queue, and the test waits for a flag set by the
// callback and for the last modal window to go. The day typed into the dialog comes from the same
// function that the later grid and database checks use.
QPushButton* VisibleButton(QWidget* Window, const char* Name)
{
    for (QPushButton* b : Window->findChildren<QPushButton*>(QString::fromLatin1(Name)))
        if (b->isVisible())
            return b;
    return nullptr;
}

// The day the deposit is deferred to (the business clock is fixed before the first test runs).
QDate Later()
{
    // Far enough from the proposed day that the two cannot be mixed up: for a business date of
    // 2024-03-05 the dialog proposes 2024-03-06 and this gives 2024-03-14.
    return testing_support::TestBusinessDate().addDays(9);
}

TEST(OutSettlePrintJourney, AdminDefersADepositAndPrintsTheConfirmationOfTheBondBuy)
{
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              // This one path goes into the configuration, is expected as the printer's data and
              // is opened at the end to inspect the output.
              const QString pdf = ProgramDir() + QStringLiteral("/confirm-print.pdf");
              {
                  // The inner block ends the file's life here, which closes it and puts the text
                  // on disk before the client reads it.
                  QFile ini(ProgramDir() + QStringLiteral("/config/printer.ini"));
                  ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
                  ini.write(("[Pdf]\nFile=" + pdf + "\n").toUtf8());
              }
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = nullptr;
              // The window can hold more than one grid of this name, on different pages, so the
              // visible one is picked.
              for (QTableView* t : w->findChildren<QTableView*>(QStringLiteral("dbehOutSettle")))
                  if (t->isVisible())
                      list = t;
              ASSERT_TRUE(list);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("19248101")); }, kStepMs,
                                       "the deposit"));

              // 交收延期 on the deposit placed today.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("19248101")));
              QPushButton* delay = VisibleButton(w, "btnDelay");
              ASSERT_TRUE(delay);
              // The button follows the selected row, so a click straight after choosing the
              // deposit could meet it still disabled.
              ASSERT_TRUE(desk.WaitFor([&] { return delay->isEnabled(); }, kStepMs, "交收延期 offered"));
              // Set at the end of the callback: if a check there gives up early it stays false,
              // and the wait below reports the failure.
              bool closed = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("fmOutDelaySettle"),
                  [&](QWidget* d) {
                      EXPECT_EQ(d->windowTitle(), QStringLiteral("交收延期"));
                      auto* picker = Child<QDateTimeEdit>(d, "dtpNewSettle");
                      ASSERT_TRUE(picker);
                      // Has to be read before the new day is typed over it.
                      EXPECT_EQ(picker->date(), testing_support::TestBusinessDate().addDays(1)) << "tomorrow proposed";
                      desk.Picture("out-settlement-delay", d);
                      journeys::TypeDate(picker, Later());
                      const QPointer<QWidget> open(d);
                      QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                      closed = desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "the deferral closed");
                  },
                  kStepMs);
              testing_support::ClickQueued(delay);
              // The flag alone is not enough, as a modal window may still be open; the row click
              // that follows needs the main window free.
              ASSERT_TRUE(desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "交收延期"));
              // Filed for review (the demo reviews deferrals): the due date stays until chenjie passes it.
              EXPECT_FALSE(journeys::RowHolds(list, {QStringLiteral("19248101"), Later().toString(u"yyyy-MM-dd")}));

              // 打印成交单 on the DVP buy.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192451")));
              QPushButton* confirm = VisibleButton(w, "btnConfirm");
              ASSERT_TRUE(confirm);
              ASSERT_TRUE(desk.WaitFor([&] { return confirm->isEnabled(); }, kStepMs, "打印成交单 offered"));
              // Texts are copied out of the preview because the dialog is gone by the time they
              // are checked.
              QString shown, caption;
              bool previewed = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("fmOutOlePrint"),
                  [&](QWidget* d) {
                      caption = d->windowTitle();
                      // Found with Child, since VisibleButton would return null for a button that
                      // is meant to be hidden.
                      EXPECT_FALSE(Child<QPushButton>(d, "btnSave")->isVisible());
                      EXPECT_FALSE(Child<QPushButton>(d, "btnSendFax")->isVisible());
                      EXPECT_EQ(Child<QPushButton>(d, "btnEdit")->text(), QStringLiteral("预览"));
                      shown = d->findChild<QTextEdit*>(QStringLiteral("memoView"))->toPlainText();
                      desk.Picture("out-settlement-confirm", d);
                      auto* printers = Child<QComboBox>(d, "cbbPrinters");
                      printers->setFocus();
                      // The End key picks the last entry, so the file printer must be listed after
                      // any others.
                      QTest::keyClick(printers, Qt::Key_End);
                      // The entry shows the bare name "confirm-print.pdf" and keeps the full path
                      // as its data.
                      EXPECT_EQ(printers->currentText(), QFileInfo(pdf).fileName()) << "the file printer by its name";
                      EXPECT_EQ(printers->currentData().toString(), pdf);
                      QTest::mouseClick(Child<QPushButton>(d, "btnPrint"), Qt::LeftButton);
                      // Escape closes the preview, which stays open after printing as far as this
                      // callback is concerned; the flag is set after it.
                      QTest::keyClick(d, Qt::Key_Escape);
                      previewed = true;
                  },
                  kStepMs);
              testing_support::ClickQueued(confirm);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return previewed && !QApplication::activeModalWidget(); }, kStepMs, "打印预览"));
              EXPECT_EQ(caption, QStringLiteral("打印预览"));
              // Looks for pieces of the text and not its whole layout; a failure prints the
              // missing piece and everything the preview showed.
              for (const char* text : {"银行间现券买卖成交单（买入）", "240001IB", "24附息国债01", "券款对付",
                                       "东江银行股份有限公司", "交易手续费(元)"})
                  EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
              QFile printed(pdf);
              // Opened without a wait, so printing must have finished by the time the preview has
              // closed.
              ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
              EXPECT_TRUE(printed.read(5).startsWith("%PDF")) << "printed to the file";
              EXPECT_TRUE(QFile::exists(ProgramDir() + QStringLiteral("/1_银行间成交单.docx")));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // The deferral must exist as a review record carrying the typed day. The database
            // writes days without dashes, 20240314 where the grid shows 2024-03-14.
            EXPECT_EQ(db.scalar(QStringLiteral("select l_deferred_settle_date from tchecksettle where l_serial_no = "
                                               "192409 and c_deal_type = '4' and c_check_status = '1' and "
                                               "l_operator_no = 1"))
                          .toString(),
                      Later().toString(u"yyyyMMdd"));
            // The pending settlement itself must not have moved to the new day, which shows that
            // filing the deferral did not already apply it.
            EXPECT_NE(
                db.scalar(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192409")).toString(),
                Later().toString(u"yyyyMMdd"));
        });
}

}  // namespace
