// "增强交易" of the compact futures desk: lina takes M2705 on the all-kinds ticket and steps
// through the eight order types, each with its own fields and captions; a take-profit and
// stop-loss buy fills its conditions from her presets, and one whose take-profit lies under her
// price is refused by its text; "参数定制" turns on "触发价格优先于委托价格输入", and the desk
// opened again brings the plus-style ticket.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

const QString kCaption = QStringLiteral("期货精简交易");

void WithoutLoanUnits(testing_support::BackOfficeFixture& bo)
{
    bo.exec(QStringLiteral("delete from tasset where l_asset_id between 703 and 709"));
}

QLineEdit* ValueOf(QWidget* ticket, const char* edit)
{
    QWidget* w = Child<QWidget>(ticket, edit);
    return w ? w->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
}

bool Shows(QWidget* ticket, const char* name)
{
    QWidget* w = ticket->findChild<QWidget*>(QLatin1String(name));
    return w && w->isVisible();
}

QWidget* EnhancedTicket(Desk& desk, QWidget* w, const char* name)
{
    EXPECT_TRUE(journeys::ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("增强交易")));
    QWidget* ticket = nullptr;
    desk.WaitFor([&] { return (ticket = w->findChild<QWidget*>(QLatin1String(name))) && ticket->isVisible(); }, kStepMs,
                 name);
    return ticket;
}

// The caption an entry shows beside its value.
QString CaptionOf(QWidget* ticket, const char* edit)
{
    QWidget* w = Child<QWidget>(ticket, edit);
    QLabel* l = w ? w->findChild<QLabel*>() : nullptr;
    return l ? l->text().remove(QLatin1Char(':')).trimmed() : QString();
}

// The order type as she picks it from the list.
void ChooseType(QWidget* ticket, const QString& caption)
{
    auto* types = Child<QWidget>(ticket, "bcdctnryEntrustType")->findChild<QComboBox*>();
    ASSERT_TRUE(types);
    journeys::ChooseItem(types, caption, Qt::MatchEndsWith);
    QApplication::processEvents();
}

TEST(FuturesLiteEnhancedJourney, LinaLaysOutEachOrderTypeAndTurnsToThePlusStyleTicket)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = EnhancedTicket(desk, w, "frmFuturesDealForAllLite");
              ASSERT_TRUE(ticket);
              ticket->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
              auto* contract = Child<QWidget>(ticket, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              ASSERT_TRUE(contract);
              const QStringList entered = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  QTest::keyClicks(contract, QStringLiteral("M2705"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  QApplication::processEvents();
              });
              EXPECT_TRUE(entered.isEmpty()) << entered.join(QLatin1Char('|')).toStdString();

              // Each type with the fields it asks for; the open/close row only where it closes.
              const struct {
                  const char *caption, *shown, *hidden;
                  bool openClose;
              } types[] = {
                  {"时间条件单", "dtmpBeginTime", "grpHQCondition,grpZY,grpZYORZS", true},
                  {"行情条件单", "grpHQCondition,bcdtTriggerValue,dtmpStartTime,dtmpEndTime", "dtmpBeginTime,grpZY", true},
                  {"止盈单", "grpZY,bcdtZY,bcdctnryPM", "bcdtFloat,grpHQCondition,dtmpBeginTime", false},
                  {"止损单", "grpZY,bcdtZY", "bcdtFloat,grpZYORZS", false},
                  {"浮动止损单", "grpZY,bcdtFloat", "grpZYORZS", false},
                  {"止盈止损单", "grpZYORZS,bcdtZYOffset,bcdtZSOffset", "bcdtZSFloat,grpZY", false},
                  {"止盈浮动止损单", "grpZYORZS,bcdtZSFloat", "grpZY", false},
                  {"手工预埋单", "", "dtmpBeginTime,grpHQCondition,grpZY,grpZYORZS", true}};
              auto* group = Child<QGroupBox>(ticket, "grpZY");
              ASSERT_TRUE(group);
              for (const auto& t : types) {
                  ChooseType(ticket, QString::fromUtf8(t.caption));
                  for (const QString& n : QString::fromLatin1(t.shown).split(QLatin1Char(','), Qt::SkipEmptyParts))
                      EXPECT_TRUE(Shows(ticket, n.toLatin1().constData())) << t.caption << " " << n.toStdString();
                  for (const QString& n : QString::fromLatin1(t.hidden).split(QLatin1Char(','), Qt::SkipEmptyParts))
                      EXPECT_FALSE(Shows(ticket, n.toLatin1().constData())) << t.caption << " " << n.toStdString();
                  EXPECT_EQ(Shows(ticket, "bcdctnryPK"), t.openClose) << t.caption;
                  if (QByteArray(t.caption) == "止损单") {
                      EXPECT_EQ(group->title(), QStringLiteral("止损条件"));
                      EXPECT_EQ(Child<QLabel>(ticket, "lbl12")->text(), QStringLiteral("大于等于"));
                  }
              }
              desk.Picture("futures-lite-enhanced");

              // A take-profit and stop-loss buy at 3000 taking profit at 2990 is refused.
              ChooseType(ticket, QStringLiteral("止盈止损单"));
              QLineEdit* price = ValueOf(ticket, "edtEntrustPrice");
              QLineEdit* profit = ValueOf(ticket, "bcdtZYOffset");
              QLineEdit* loss = ValueOf(ticket, "bcdtZSOffset");
              ASSERT_TRUE(price && profit && loss);
              // The list closed leaves the desk's window to be activated again.
              ticket->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk again"));
              QStringList refused = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(price, Qt::LeftButton);
                  journeys::TypeOver(price, QStringLiteral("3000"));
                  QTest::mouseClick(profit, Qt::LeftButton);
                  QApplication::processEvents();
                  journeys::TypeOver(profit, QStringLiteral("2990"));
                  QTest::mouseClick(loss, Qt::LeftButton);
                  QApplication::processEvents();
              });
              for (QString& b : refused)
                  b = b.section(QLatin1Char('\n'), 0, 0);
              EXPECT_TRUE(refused.contains(QStringLiteral("止盈触发价格需要大于委托价格。")))
                  << refused.join(QLatin1Char('|')).toStdString();

              // Her presets came with the checked price: the long position stops at the market after
              // two bids, so its ticks are off.
              auto* stopKind = Child<QWidget>(ticket, "bcdctnryZSPM")->findChild<QComboBox*>();
              ASSERT_TRUE(stopKind);
              EXPECT_TRUE(stopKind->currentText().contains(QStringLiteral("市价"))) << stopKind->currentText().toStdString();
              EXPECT_EQ(ValueOf(ticket, "bcdtZSTimes")->text().toDouble(), 2);
              EXPECT_FALSE(ValueOf(ticket, "bcdtZSJW")->isEnabled());
              auto* profitKind = Child<QWidget>(ticket, "bcdctnryZYPM")->findChild<QComboBox*>();
              EXPECT_TRUE(profitKind->currentText().contains(QStringLiteral("卖一价")))
                  << profitKind->currentText().toStdString();

              // "参数定制": her enhanced page, "触发价格优先于委托价格输入", "确认".
              bool set = false;
              WhenModalNamed(
                  QStringLiteral("frmFutureParamMainLite"),
                  [&](QWidget* dialog) {
                      ASSERT_TRUE(journeys::ClickTab(dialog, QStringLiteral("增强交易")));
                      auto* style = Child<QCheckBox>(dialog, "chkPlusTradeStyle");
                      ASSERT_TRUE(style);
                      EXPECT_EQ(style->text(), QStringLiteral("触发价格优先于委托价格输入"));
                      journeys::Tick(style, true);
                      QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOK"), Qt::LeftButton);
                      set = true;
                  },
                  kStepMs);
              ticket->window()->activateWindow();
              QTest::mouseClick(Child<QAbstractButton>(ticket, "sbSetParam"), Qt::LeftButton);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return set && !QApplication::activeModalWidget(); }, kStepMs, "the parameters"));
              ASSERT_TRUE(desk.CloseWithTab(kCaption));

              // Opened again: the plus-style ticket, its take-profit and stop-loss under their captions.
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              ticket = EnhancedTicket(desk, w, "frmFuturePlusTradeStyleTwo");
              ASSERT_TRUE(ticket);
              EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAllLite")));
              ChooseType(ticket, QStringLiteral("止盈止损单"));
              EXPECT_TRUE(Shows(ticket, "bcdtZYTrigger"));
              EXPECT_TRUE(Shows(ticket, "bcdtZSTrigger"));
              EXPECT_EQ(CaptionOf(ticket, "bcdtZYTrigger"), QStringLiteral("止盈触发"));
              EXPECT_EQ(CaptionOf(ticket, "bcdtZSTrigger"), QStringLiteral("止损触发"));
              ChooseType(ticket, QStringLiteral("行情条件单"));
              EXPECT_TRUE(Shows(ticket, "bcdtTriggerPrice"));
              EXPECT_FALSE(Shows(ticket, "btnLastPrice"));
              desk.CloseWithTab(kCaption);
          }}},
        WithoutLoanUnits);
}

}  // namespace
