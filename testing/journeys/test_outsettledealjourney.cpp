// "交收管理" as admin with cash transfers off: the DVP bond buy's and the pledged repo's "成交信息"
// (our and the counterparty's accounts from the deal orders, the payee's bank, the repo's two legs
// and its pledged bonds), then the buy's "锁定" ticked by a click and taken away with Space, each
// read back by "查询".
#include "testing/journeys/desk.h"
#include "client/frmmain.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/drawn.h"
#include "testing/testclock.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::Visible;

namespace {

QString FieldText(QWidget* Window, const QString& Caption)
{
    for (QLineEdit* e : Window->findChildren<QLineEdit*>())
        if (e->isVisible() && e->property("caption").toString() == Caption)
            return e->text();
    return QStringLiteral("<none>");
}

bool LabelShown(QWidget* Window, const QString& Text)
{
    for (QLabel* l : Window->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == Text)
            return true;
    return false;
}

using testing_support::ColumnTitled;

// The fields of the deal page whose text does not show whole.
QStringList CutFields(QWidget* Window)
{
    QStringList cut;
    if (auto* page = Window->findChild<QWidget*>(QStringLiteral("tsDeal")))
        for (QLineEdit* e : page->findChildren<QLineEdit*>())
            if (e->isVisible() && !journeys::EditDrawsWhole(e))
                cut << e->property("caption").toString() + QStringLiteral(" \"") + e->text() + u'"';
    return cut;
}

// The row of the grid whose "原业务序号" reads Text (scrolled or not).
int RowOf(QTableView* Grid, const QString& Text)
{
    const int c = ColumnTitled(Grid, QStringLiteral("原业务序号"));
    for (int r = 0; c >= 0 && r < Grid->model()->rowCount(); ++r)
        if (Grid->model()->index(r, c).data().toString() == Text)
            return r;
    return -1;
}

TEST(OutSettleDealJourney, AdminReadsTheBondBuysAndTheReposDealsAndLocksTheBuy)
{
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              ASSERT_TRUE(desk.WaitFor([&] { return RowOf(list, QStringLiteral("192451")) >= 0; }, kStepMs, "the DVP buy"));

              // The DVP buy's deal: our account and the counterparty's from its deal order.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192451")));
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("成交信息")));
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return FieldText(w, QStringLiteral("资金账号户名")) == QStringLiteral("恒远稳健收益债券基金"); },
                  kStepMs, "the buy's own account"));
              // Names whole beside each other at the guide's screen size.
              EXPECT_TRUE(desk.WaitFor([&] { return CutFields(w).isEmpty(); }, kStepMs, "the buy's names whole"))
                  << CutFields(w).join(u'|').toStdString();
              EXPECT_EQ(FieldText(w, QStringLiteral("资金开户行")), QStringLiteral("中国银行上海分行"));
              // The payee's bank of its transfer slip: the fund's DVP account.
              auto* payeeBank = Visible<QLineEdit>(w, "txtRecOpenBank");
              ASSERT_TRUE(payeeBank);
              EXPECT_EQ(payeeBank->text(), QStringLiteral("中央国债登记结算有限责任公司"));
              EXPECT_EQ(FieldText(w, QStringLiteral("资金账号")), QStringLiteral("955810001"));
              EXPECT_EQ(FieldText(w, QStringLiteral("托管帐号")), QStringLiteral("A0001000101"));
              EXPECT_EQ(FieldText(w, QStringLiteral("对方资金账号户名")), QStringLiteral("东江银行股份有限公司"));
              EXPECT_EQ(FieldText(w, QStringLiteral("对方资金开户行")), QStringLiteral("东江银行总行营业部"));
              EXPECT_EQ(FieldText(w, QStringLiteral("对方托管账户户名")), QStringLiteral("东江银行自营"));
              EXPECT_EQ(FieldText(w, QStringLiteral("交易员")), QStringLiteral("赵敏"));
              EXPECT_EQ(FieldText(w, QStringLiteral("指令下达人")), QStringLiteral("陈杰"));
              EXPECT_EQ(FieldText(w, QStringLiteral("债券名称")), QStringLiteral("24附息国债01"));
              EXPECT_EQ(FieldText(w, QStringLiteral("券面总额(万元)")), QStringLiteral("100"));
              EXPECT_EQ(FieldText(w, QStringLiteral("交割金额(元)")), QStringLiteral("1,012,500.00"));
              EXPECT_TRUE(LabelShown(w, QStringLiteral("交割日:")));
              EXPECT_FALSE(LabelShown(w, QStringLiteral("到期交割日:"))) << "an outright buy has no second leg";
              EXPECT_FALSE(Visible<QTableView>(w, "dbehMortagage")) << "nor pledged bonds";

              // The repo: both legs and the pledged bonds as their lines read.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192452")));
              ASSERT_TRUE(desk.WaitFor([&] { return LabelShown(w, QStringLiteral("首期交割金额(元):")); }, kStepMs,
                                       "the repo's first leg"));
              EXPECT_EQ(FieldText(w, QStringLiteral("到期交割金额(元)")), QStringLiteral("2,001,013.70"));
              // Its legs by their names and dates; no instruction gave it, so nobody is named.
              EXPECT_EQ(FieldText(w, QStringLiteral("结算方式")), QStringLiteral("见款付券"));
              EXPECT_EQ(FieldText(w, QStringLiteral("到期结算方式")), QStringLiteral("见款付券"));
              EXPECT_EQ(FieldText(w, QStringLiteral("交割日")),
                        testing_support::TestBusinessDate().toString(QStringLiteral("yyyy-MM-dd")));
              EXPECT_EQ(FieldText(w, QStringLiteral("指令下达人")), QString());
              EXPECT_EQ(FieldText(w, QStringLiteral("债券代码")), QStringLiteral("<none>")) << "hidden for a repo";
              QTableView* bonds = nullptr;
              ASSERT_TRUE(desk.WaitFor([&] { return (bonds = Visible<QTableView>(w, "dbehMortagage")) != nullptr; }, kStepMs,
                                       "the pledged bonds"));
              for (const char* title : {"债券代码", "债券名称", "折算比率", "券面总额（万元）"})
                  EXPECT_GE(ColumnTitled(bonds, QString::fromUtf8(title)), 0) << title;
              EXPECT_TRUE(journeys::RowHolds(bonds, {QStringLiteral("240205"), QStringLiteral("24国开05"),
                                                     QStringLiteral("95.00"), QStringLiteral("150")}));
              EXPECT_TRUE(journeys::RowHolds(bonds, {QStringLiteral("240001"), QStringLiteral("24附息国债01"),
                                                     QStringLiteral("98.00"), QStringLiteral("70")}));
              EXPECT_TRUE(desk.WaitFor([&] { return CutFields(w).isEmpty(); }, kStepMs, "the repo's names whole"))
                  << CutFields(w).join(u'|').toStdString();
              desk.Picture("out-settlement-deal", w);

              // 锁定: a click on the buy's cell locks chenjie's instruction, Space takes it away;
              // "查询" reads each back.
              const int lock = ColumnTitled(list, QStringLiteral("锁定"));
              ASSERT_GE(lock, 0);
              const auto lockCell = [&] { return list->model()->index(RowOf(list, QStringLiteral("192451")), lock); };
              const auto locked = [&] { return lockCell().data(Qt::CheckStateRole).toInt() == Qt::Checked; };
              ASSERT_FALSE(locked());
              QStringList boxes = testing_support::RefuseBoxesDuring([&] { journeys::ClickCell(list, lockCell()); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              QTest::mouseClick(Visible<QPushButton>(w, "btnRefresh"), Qt::LeftButton);
              EXPECT_TRUE(desk.WaitFor(locked, kStepMs, "the lock read back"));
              // By the keyboard: the row's number clicked, the cursor walked to the lock, Space.
              journeys::ClickCell(list, list->model()->index(RowOf(list, QStringLiteral("192451")),
                                                             ColumnTitled(list, QStringLiteral("原业务序号"))));
              ASSERT_TRUE(journeys::WalkToColumn(list, lock));
              EXPECT_TRUE(locked()) << "walking onto the cell changes nothing";
              boxes = testing_support::RefuseBoxesDuring([&] { QTest::keyClick(list, Qt::Key_Space); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              QTest::mouseClick(Visible<QPushButton>(w, "btnRefresh"), Qt::LeftButton);
              EXPECT_TRUE(desk.WaitFor([&] { return !locked(); }, kStepMs, "the lock taken away"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        // The payee's bank shows only with cash transfers off.
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60254"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral(
                              "select l_settle_lock_operator from tinstruction where l_daily_instruction_no = 192491"))
                          .toString(),
                      QStringLiteral("0"));
        });
}

}  // namespace
