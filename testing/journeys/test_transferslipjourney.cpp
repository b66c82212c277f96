// "交收管理" as admin: "打印划款单" on the DVP bond buy opens "划款单信息" with the unit's custody
// account paying and its DVP account receiving, "确定" shows the slip in "打印预览"; closed
// unprinted the record keeps no number, printed to the station's PDF printer it lists the slip's
// number and its transfer status "已执行"; "历史交收查询" offers yesterday's slip too. wangfang's
// button stays disabled.
#include "testing/journeys/desk.h"
#include "client/frmmain.h"
#include "framework/data/common/progdir.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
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

// Looks the button up by object name and takes the first one that is shown. The name alone is not
// enough: the journey asks for "btnPrint" again after the history tab is opened and needs the one
// on the page in front. A button on a hidden page fails isVisible() because its ancestor is
// hidden. Returns null when none is shown.
QPushButton* VisibleButton(QWidget* Window, const char* Name)
{
    for (QPushButton* b : Window->findChildren<QPushButton*>(QString::fromLatin1(Name)))
        if (b->isVisible())
            return b;
    return nullptr;
}

// Same idea for the lists: the tabs' tables share one object name, so the visible one stands for
// the current tab. Call it again after a tab change, as an earlier result still points to the
// other tab's list.
QTableView* VisibleList(QWidget* Window)
{
    for (QTableView* t : Window->findChildren<QTableView*>(QStringLiteral("dbehOutSettle")))
        if (t->isVisible())
            return t;
    return nullptr;
}

// What the list shows under the column of that title in the row showing RowText (the model's
// shown text, as journeys::RowHolds reads the rows).
QString CellUnder(QTableView* List, const QString& RowText, const QString& Title)
{
    QAbstractItemModel* m = List->model();
    int column = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == Title)
            column = c;
    for (int r = 0; column >= 0 && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == RowText)
                return m->index(r, column).data().toString().trimmed();
    return QStringLiteral("<none>");
}

QString EditText(QWidget* Dialog, const char* Name)
{
    auto* e = Child<QLineEdit>(Dialog, Name);
    return e ? e->text() : QStringLiteral("<none>");
}

TEST(TransferSlipJourney, AdminPrintsTheDvpBuysSlipAndItsNumberIsListed)
{
    // Each entry pairs an operator with the script run for that operator. The {} after the list is
    // the place for a setup step, which this journey does without, and the last lambda checks the
    // database. A failed ASSERT inside a script returns from that lambda only.
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              const QString pdf = ProgramDir() + QStringLiteral("/slip-print.pdf");
              {
                  // The inner block matters: QFile flushes and closes when it leaves scope, so the
                  // ini is on disk before the client opens any window. The path in it is the one
                  // the script later expects as the printer's data and reads back.
                  QFile ini(ProgramDir() + QStringLiteral("/config/printer.ini"));
                  ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
                  ini.write(("[Pdf]\nFile=" + pdf + "\n").toUtf8());
              }
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = VisibleList(w);
              ASSERT_TRUE(list);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("192451")); }, kStepMs, "the DVP buy"));
              // The starting value. Without it the "0" expected after the unprinted preview would
              // not show that the number stayed as it was.
              EXPECT_EQ(CellUnder(list, QStringLiteral("192451"), QStringLiteral("划款单序号")), QStringLiteral("0"));

              // Two prints: the first preview closed unprinted, the second printed.
              for (const bool print : {false, true}) {
                  // The row is clicked anew on each pass and the button waited for, so the second
                  // print does not lean on what the first left selected.
                  ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192451")));
                  QPushButton* slip = VisibleButton(w, "btnPrint");
                  ASSERT_TRUE(slip);
                  ASSERT_TRUE(desk.WaitFor([&] { return slip->isEnabled(); }, kStepMs, "打印划款单 offered"));
                  QString shown;
                  bool previewed = false;
                  // The handlers are set up before the click that opens their dialog, because a
                  // modal dialog runs its own event loop and the script cannot go on to serve it
                  // afterwards. The same order holds one level down: the preview's handler is in
                  // place before "btnOk" is clicked.
                  testing_support::WhenModalNamed(
                      QStringLiteral("fmOutSelectBank"),
                      [&](QWidget* d) {
                          EXPECT_EQ(d->windowTitle(), QStringLiteral("划款单信息"));
                          EXPECT_EQ(EditText(d, "edtPayName"), QStringLiteral("稳健增长-权益单元托管户"));
                          EXPECT_EQ(EditText(d, "edtBankName"), QStringLiteral("中国工商银行总行"));
                          EXPECT_EQ(EditText(d, "edtRevID"), QStringLiteral("2000100010001"));
                          EXPECT_EQ(EditText(d, "edtRevAccountName"), QStringLiteral("恒远稳健增长混合DVP资金户"));
                          EXPECT_EQ(EditText(d, "edtRevOpenCount"), QStringLiteral("中央国债登记结算有限责任公司"));
                          if (print)
                              desk.Picture("out-settlement-slip", d);
                          testing_support::WhenModalNamed(
                              QStringLiteral("fmOutOlePrint"),
                              [&](QWidget* p) {
                                  EXPECT_EQ(p->windowTitle(), QStringLiteral("打印预览"));
                                  // The text is copied out while the preview is open, since the
                                  // checks on it run after both dialogs are gone.
                                  shown = p->findChild<QTextEdit*>(QStringLiteral("memoView"))->toPlainText();
                                  if (print) {
                                      auto* printers = Child<QComboBox>(p, "cbbPrinters");
                                      printers->setFocus();
                                      // End picks the last entry of the box, which has to be the
                                      // printer from printer.ini. It is shown by file name alone,
                                      // "slip-print.pdf", while its data holds the full path.
                                      QTest::keyClick(printers, Qt::Key_End);
                                      EXPECT_EQ(printers->currentText(), QFileInfo(pdf).fileName())
                                          << "the file printer by its name";
                                      EXPECT_EQ(printers->currentData().toString(), pdf);
                                      QTest::mouseClick(Child<QPushButton>(p, "btnPrint"), Qt::LeftButton);
                                  }
                                  // Escape ends the preview on both passes. On the first it is the
                                  // only thing done, which makes that pass the "closed unprinted"
                                  // case.
                                  QTest::keyClick(p, Qt::Key_Escape);
                                  previewed = true;
                              },
                              kStepMs);
                          QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                      },
                      kStepMs);
                  testing_support::ClickQueued(slip);
                  // Both conditions are needed: previewed turns true inside the nested handlers,
                  // when the slip dialog may still be open, and the list should be read only once
                  // no modal is left.
                  ASSERT_TRUE(
                      desk.WaitFor([&] { return previewed && !QApplication::activeModalWidget(); }, kStepMs, "打印预览"));
                  // The amount must appear in words and in figures, and both say the same: 壹佰零壹万
                  // is 1,010,000 and 贰仟伍佰 is 2,500, together 1,012,500.00.
                  for (const char* text : {"2000100010001", "恒远稳健增长混合DVP资金户", "人民币壹佰零壹万贰仟伍佰元整",
                                           "1,012,500.00", "恒远稳健增长混合-从主账户划至DVP账户款"})
                      EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
                  // Only the printed pass moves the number: "0" after print = false, "1" after
                  // print = true.
                  const QString expected = print ? QStringLiteral("1") : QStringLiteral("0");
                  // The wait's result is not used; the EXPECT_EQ after it decides and names the
                  // value found. On the unprinted pass the cell already holds "0", so the wait has
                  // nothing to wait for.
                  desk.WaitFor(
                      [&] { return CellUnder(list, QStringLiteral("192451"), QStringLiteral("划款单序号")) == expected; },
                      kStepMs, "the slip's number listed");
                  EXPECT_EQ(CellUnder(list, QStringLiteral("192451"), QStringLiteral("划款单序号")), expected);
              }
              EXPECT_EQ(CellUnder(list, QStringLiteral("192451"), QStringLiteral("资金划拨状态")), QStringLiteral("已执行"));
              QFile printed(pdf);
              ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
              // Five bytes are enough to tell that the file is a PDF, whose header begins with
              // "%PDF"; the content was checked in the preview.
              EXPECT_TRUE(printed.read(5).startsWith("%PDF")) << "printed to the file";

              // 历史交收查询: yesterday's settled DVP buy offers its slip; asked first, its dialog
              // cancelled, it keeps no number.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("历史交收查询")));
              QTableView* past = nullptr;
              ASSERT_TRUE(
                  desk.WaitFor([&] { return (past = VisibleList(w)) && past != list; }, kStepMs, "the history desk"));
              QAbstractButton* settled = nullptr;
              // Looked up as QAbstractButton, so VisibleButton, which finds only QPushButton, does
              // not serve here. There is no break, so the last visible match is kept.
              for (QAbstractButton* b : w->findChildren<QAbstractButton*>(QStringLiteral("chkCshSettled")))
                  if (b->isVisible())
                      settled = b;
              ASSERT_TRUE(settled);
              // The box is ticked before the wait, as the row looked for is a settled one.
              journeys::Tick(settled, true);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(past, QStringLiteral("192381")); }, kStepMs,
                                       "yesterday's DVP buy"));
              ASSERT_TRUE(journeys::ClickRowShowing(past, QStringLiteral("192381")));
              QPushButton* pastSlip = VisibleButton(w, "btnPrint");
              ASSERT_TRUE(pastSlip);
              ASSERT_TRUE(desk.WaitFor([&] { return pastSlip->isEnabled(); }, kStepMs, "打印划款单 on the history desk"));
              QString asked, payer;
              bool cancelled = false;
              // Two dialogs come one after the other here: a question, then the slip dialog once
              // "btnYes" is clicked. The handler for the second is therefore set inside the first,
              // ahead of that click, and the question's text is read before it is answered.
              testing_support::WhenModal(
                  [&](QWidget* box) {
                      asked = testing_support::BoxText(box);
                      testing_support::WhenModalNamed(
                          QStringLiteral("fmOutSelectBank"),
                          [&](QWidget* d) {
                              payer = EditText(d, "edtPayName");
                              QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                              cancelled = true;
                          },
                          kStepMs);
                      QTest::mouseClick(Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
                  },
                  nullptr, kStepMs);
              testing_support::ClickQueued(pastSlip);
              ASSERT_TRUE(desk.WaitFor([&] { return cancelled && !QApplication::activeModalWidget(); }, kStepMs,
                                       "划款单信息 from the history desk"));
              EXPECT_TRUE(asked.contains(QStringLiteral("资金已交收，继续打印吗？"))) << asked.toStdString();
              EXPECT_EQ(payer, QStringLiteral("稳健增长-权益单元托管户"));
              // Answering yes to the question takes no number by itself; with the slip dialog
              // cancelled the record still lists "0".
              EXPECT_EQ(CellUnder(past, QStringLiteral("192381"), QStringLiteral("划款单序号")), QStringLiteral("0"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }},
         {DemoOperator("wangfang"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = VisibleList(w);
              ASSERT_TRUE(list);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("192451")); }, kStepMs, "her list"));
              // The row is selected first, so a disabled button cannot be put down to nothing
              // being chosen.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192451")));
              QPushButton* slip = VisibleButton(w, "btnPrint");
              // Passes for a button that is hidden or absent as well as for a disabled one; the
              // null test comes first so that isEnabled() is not called on null.
              EXPECT_FALSE(slip && slip->isEnabled()) << "no slips for a viewer";
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            // A null counter reads as 1, so a counter nobody moved would fail against "2". Of the
            // three slips opened by admin only the printed one took a number: the listed 1,
            // leaving 2. The preview closed with Escape and the cancelled history slip must not
            // move it.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select coalesce(l_paper_no, 1) from tfundinfo where l_fund_id = 1"))
                          .toString(),
                      QStringLiteral("2"))
                << "one slip printed, the counter moved by one";
        });
}

}  // namespace
