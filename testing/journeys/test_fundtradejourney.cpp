// "场内开基申赎" as zhangwei works it: 1,000 yuan of 沪市稳盈LOF subscribed by typing the money, his
// holding double-clicked and 30,000 of its shares redeemed; both show on "委托查询" at once, the
// market confirms them at the fund's net value, the deal page and, after F5, the holdings follow.
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using journeys::ClickTab;
using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowHolds;
using journeys::SendTicket;
using journeys::ValueOf;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// Rows at any depth (a tree groups its rows) with a cell showing the text.
int RowsAtAnyDepth(const QAbstractItemView* grid, const QString& text, const QModelIndex& parent = {})
{
    // A null grid or a grid without a model counts as 0 rows, so a poll simply goes on waiting.
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    int n = 0;
    for (int r = 0; m && r < m->rowCount(parent); ++r) {
        for (int c = 0; c < m->columnCount(parent); ++c)
            if (m->index(r, c, parent).data().toString().trimmed() == text) {
                ++n;
                // A row counts once even if several of its cells show the text.
                break;
            }
        // Child rows hang under column 0 of their parent. A group row without the text but with
        // two children showing it adds 0 + 2 = 2.
        n += RowsAtAnyDepth(grid, text, m->index(r, 0, parent));
    }
    return n;
}

// On the desk's ticket: 501018 typed, "申购" chosen and 1,000 yuan typed, which the ticket
// shows as 100,000 shares at 0.01.
void TypeSubscription(Desk& desk, QWidget* w, QWidget* ticket)
{
    auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    QLineEdit* money = ValueOf(ticket, "edtBalance");
    QLineEdit* shares = ValueOf(ticket, "edtAmount");
    // A fatal failure here leaves only this function, so callers must ask HasFatalFailure before
    // they go on.
    ASSERT_TRUE(code && money && shares);
    // Collects the texts of the boxes that pop up while the steps run. Each step is wrapped
    // separately, so an unexpected message is reported with the step that raised it.
    QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        code->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(code, QStringLiteral("501018"));
        QTest::keyClick(code, Qt::Key_Return);  // the list's match
        QTest::keyClick(code, Qt::Key_Return);  // on to the direction
    });
    EXPECT_TRUE(boxes.isEmpty()) << "the code: " << boxes.join(u'|').toStdString();
    // Keyboard focus takes effect only in the active window, and the steps below rely on fields
    // being entered and left.
    w->window()->activateWindow();
    ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk active"));
    auto* sides = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
    ASSERT_TRUE(sides);
    // The entries are gathered only for the failure message, to show what was on offer if the
    // direction could not be chosen.
    QStringList items;
    for (int i = 0; i < sides->count(); ++i)
        items << sides->itemText(i);
    sides->setFocus(Qt::TabFocusReason);
    boxes = testing_support::RefuseBoxesDuring([&] {
        for (int i = 0; i < sides->count(); ++i)
            if (sides->itemText(i).contains(QStringLiteral("申购"))) {
                journeys::ChooseItem(sides, i);
                break;
            }
    });
    EXPECT_TRUE(boxes.isEmpty()) << "the direction: " << boxes.join(u'|').toStdString();
    // The loop above chooses nothing when no entry contains the word, and this is where that
    // shows.
    ASSERT_TRUE(sides->currentText().contains(QStringLiteral("申购"))) << items.join(u',').toStdString();
    boxes = testing_support::RefuseBoxesDuring([&] { money->setFocus(Qt::TabFocusReason); });
    EXPECT_TRUE(boxes.isEmpty()) << "entering the money: " << boxes.join(u'|').toStdString();
    // Checked before typing, because a disabled field takes no keys and the failure would
    // otherwise appear only as a wrong share count.
    ASSERT_TRUE(money->isEnabled()) << "a subscription is typed as money";
    boxes = testing_support::RefuseBoxesDuring([&] {
        money->selectAll();
        QTest::keyClicks(money, QStringLiteral("1000"));
        QTest::keyClick(money, Qt::Key_Return);
    });
    EXPECT_TRUE(boxes.isEmpty()) << "the money: " << boxes.join(u'|').toStdString();
    // The separators are removed from a copy of the text, so 100,000 and 100000 both match.
    EXPECT_TRUE(desk.WaitFor([&] { return shares->text().remove(u',') == QStringLiteral("100000"); }, kStepMs,
                             "100,000 shares of 1,000 yuan at 0.01"))
        << "money " << money->text().toStdString() << ", shares " << shares->text().toStdString();
}

// The holding ties the steps together. It starts at 100,000 shares, the 1,000 yuan buy 1,000 /
// 1.25 = 800, and 30,000 are redeemed, which leaves 70,800. The first lambda works the desk, the
// second reads the deals from the database.
TEST(FundTradeJourney, ZhangweiSubscribesAndRedeemsAListedFundConfirmedAtItsNetValue)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("场内开基申赎"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("场内开基申赎"), 0);
            ASSERT_TRUE(w);
            QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("FundSingleEntrust"));
            QWidget* holdings = w->findChild<QWidget*>(QStringLiteral("frmFundStockInfo"));
            ASSERT_TRUE(ticket && holdings);
            auto* holdingGrid = holdings->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(holdingGrid);
            // The holding must be loaded before anything else: it is the starting figure for the
            // final check and the row double-clicked later.
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return RowHolds(holdingGrid, {QStringLiteral("沪市稳盈LOF"), QStringLiteral("100,000")});
                },
                kStepMs, "his holding of 沪市稳盈LOF"));
            EXPECT_TRUE(RowHolds(holdingGrid, {QStringLiteral("深市增利LOF"), QStringLiteral("20,000")}));
            EXPECT_TRUE(journeys::GridShows(holdingGrid, QStringLiteral("恒远稳健增长混合"))) << "names from the cache";

            // The subscription: the code, then the money.
            TypeSubscription(desk, w, ticket);
            // An ASSERT that fails in TypeSubscription does not stop this lambda; without the
            // test, a half-filled ticket would be sent.
            if (HasFatalFailure())
                return;
            QLineEdit* shares = ValueOf(ticket, "edtAmount");
            QStringList boxes;
            // Keeps two texts apart, the one confirmed before sending and the one reporting the
            // result. Both variables are used again for the redemption.
            auto [confirmed, result] = SendTicket(desk, ticket);
            EXPECT_TRUE(confirmed.contains(QStringLiteral("501018"))) << confirmed.toStdString();
            EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();

            QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("frmMainEntrustQuery"));
            ASSERT_TRUE(entrusts);
            auto* entrustGrid = entrusts->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
            // Rows are counted at any depth because the query may group them. At least one is
            // asked for, so a further row with the code does no harm.
            EXPECT_TRUE(desk.WaitFor([&] { return RowsAtAnyDepth(entrustGrid, QStringLiteral("501018")) >= 1; }, kStepMs,
                                     "the subscription on 委托查询 at once"));
            desk.Picture("fund-trade");

            // The redemption: a double click on the holding fills the ticket.
            const QAbstractItemModel* m = holdingGrid->model();
            QModelIndex at;
            // The outer loop ends once a row has matched, so the index belongs to the first row
            // with this name.
            for (int r = 0; r < m->rowCount() && !at.isValid(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(r, c).data().toString() == QStringLiteral("沪市稳盈LOF"))
                        at = m->index(r, c);
            ASSERT_TRUE(at.isValid());
            // Sending the ticket went through dialogs, so the desk is made active again before the
            // mouse and focus steps.
            w->window()->activateWindow();
            ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk active"));
            // Scrolled into view first, as the click point below is taken from where the cell then
            // lies in the viewport.
            holdingGrid->scrollTo(at);
            const QPoint p = holdingGrid->visualRect(at).center();
            // A plain click comes before the double click, as with a real mouse. The wait is
            // inside the wrapped step, so a box that appears while the ticket is being filled is
            // caught too.
            boxes = testing_support::RefuseBoxesDuring([&] {
                QTest::mouseClick(holdingGrid->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(holdingGrid->viewport(), Qt::LeftButton, {}, p);
                desk.WaitFor([&] { return shares->window()->focusWidget() == shares; }, kStepMs, "the cursor in the shares");
            });
            EXPECT_TRUE(boxes.isEmpty()) << "the holding's double click: " << boxes.join(u'|').toStdString();
            // The wait's own result is not used; this check decides. With the cursor elsewhere,
            // the quantity would be typed into another field.
            ASSERT_EQ(shares->window()->focusWidget(), shares);
            boxes = testing_support::RefuseBoxesDuring([&] {
                // The double click may have put a quantity here already, so it is selected and
                // typed over.
                shares->selectAll();
                QTest::keyClicks(shares, QStringLiteral("30000"));
                QTest::keyClick(shares, Qt::Key_Return);
            });
            EXPECT_TRUE(boxes.isEmpty()) << "the shares: " << boxes.join(u'|').toStdString();
            std::tie(confirmed, result) = SendTicket(desk, ticket);
            EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
            // The subscription accounts for one row, so a second shows that the redemption has
            // arrived as well.
            EXPECT_TRUE(desk.WaitFor([&] { return RowsAtAnyDepth(entrustGrid, QStringLiteral("501018")) >= 2; }, kStepMs,
                                     "both on 委托查询"));

            // Given once both orders are in, so the deal page can be expected to show the two
            // together.
            desk.Admin({{"command", "match"}, {"mode", "immediate"}});
            ClickTab(w, QStringLiteral("成交查询"));
            QWidget* deals = w->findChild<QWidget*>(QStringLiteral("frmMainRealDeal"));
            ASSERT_TRUE(deals);
            auto* dealGrid = deals->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
            EXPECT_TRUE(desk.WaitFor([&] { return RowsAtAnyDepth(dealGrid, QStringLiteral("501018")) >= 2; }, kStepMs,
                                     "both confirmed on 成交查询"));

            w->window()->activateWindow();
            ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk active"));
            // F5 is sent to the holdings grid, which takes the focus first so that it is the page
            // reloaded.
            holdingGrid->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(holdingGrid, Qt::Key_F5);
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    // 100,000 + 800 - 30,000 = 70,800. The 100,000 shares shown on the
                    // subscription ticket play no part in the sum.
                    return RowHolds(holdingGrid, {QStringLiteral("沪市稳盈LOF"), QStringLiteral("70,800")});
                },
                kStepMs, "800 shares bought and 30,000 redeemed after F5"));
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("场内开基申赎")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Sorted by deal number, so the subscription sent first is expected first and the
            // comparison below can be exact.
            Statement deals = bo.office().database().prepare(
                QStringLiteral("select c_entrust_direction, en_deal_amount, en_deal_price, c_launch_flag from trealdeal "
                               "where vc_inter_code = '501018SS' order by l_deal_no"));
            QStringList seen;
            while (deals.step())
                seen << QStringLiteral("%1 %2 @%3 %4")
                            .arg(deals.text(0))
                            .arg(deals.real(1))
                            .arg(deals.real(2))
                            .arg(deals.text(3));
            // The subscription is settled by its money at the net value, 1,000 / 1.25 = 800
            // shares, and the redemption by its 30,000 shares. An extra or missing deal fails too,
            // because the whole list is compared.
            EXPECT_EQ(seen, QStringList({"p 800 @1.25 I", "q 30000 @1.25 I"}));
        });
}

// The ticket's "试算风险" on the typed subscription passes the desk's risk rules; the code and the
// direction locked stay on the ticket after it is sent and come back when the desk is opened
// again, until they are freed.
TEST(FundTradeJourney, ZhangweiTriesTheRiskOfASubscriptionAndKeepsTheFundLocked)
{
    // Returns the ticket and hands the window back through w, which the caller needs for
    // activating it. If the window does not open, w is null and so is the result.
    const auto open = [](Desk& desk, QWidget*& w) -> QWidget* {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("场内开基申赎"));
        w = desk.WaitForWindow(QStringLiteral("场内开基申赎"), 0);
        return w ? w->findChild<QWidget*>(QStringLiteral("FundSingleEntrust")) : nullptr;
    };
    journeys::RunJourney(DemoOperator("zhangwei"), [&](Desk& desk) {
        QWidget* w = nullptr;
        QWidget* ticket = open(desk, w);
        ASSERT_TRUE(ticket);
        TypeSubscription(desk, w, ticket);
        if (HasFatalFailure())
            return;
        QStringList seen;
        // Arranged before the click, since the box is modal and would otherwise wait for an
        // answer.
        testing_support::AnswerBoxes(&seen, 1);
        QTest::mouseClick(Child<QPushButton>(ticket, "btnRisk"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "试算风险"));
        EXPECT_EQ(seen, QStringList{QStringLiteral("试算风控通过，可以进行委托")});

        auto* code = Child<QWidget>(ticket, "bcStockCode");
        auto* side = Child<QWidget>(ticket, "bcEntrustDirection");
        // These buttons work as switches: the same two clicks free the fields again at the end.
        QTest::mouseClick(Child<QPushButton>(ticket, "btnLockStockCode"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(ticket, "btnLockEntrustDir"), Qt::LeftButton);
        // A locked picker is disabled, and that is how the lock is recognised here and after the
        // desk is reopened.
        EXPECT_FALSE(code->isEnabled()) << "the code locked";
        EXPECT_FALSE(side->isEnabled()) << "the direction locked";
        auto [confirmed, result] = SendTicket(desk, ticket);
        EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
        const auto codeText = [](QWidget* picker) {
            return picker->findChild<QLineEdit*>(QStringLiteral("edtStockCode"))->text();
        };
        EXPECT_EQ(codeText(code), QStringLiteral("501018")) << "kept after the order";
        EXPECT_FALSE(code->isEnabled());
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("场内开基申赎")));

        // The ticket and both pickers are looked up afresh, because the earlier pointers belong to
        // the window just closed.
        ticket = open(desk, w);
        ASSERT_TRUE(ticket);
        code = Child<QWidget>(ticket, "bcStockCode");
        side = Child<QWidget>(ticket, "bcEntrustDirection");
        // The saved code comes back some time after the window opens; the state of the locks is
        // read only after that.
        EXPECT_TRUE(
            desk.WaitFor([&] { return codeText(code) == QStringLiteral("501018"); }, kStepMs, "the locked fund back"));
        EXPECT_FALSE(code->isEnabled());
        EXPECT_FALSE(side->isEnabled());
        // The direction must return with its value; a picker that was merely disabled would not be
        // enough.
        EXPECT_TRUE(side->findChild<QComboBox*>()->currentText().contains(QStringLiteral("申购")));
        QTest::mouseClick(Child<QPushButton>(ticket, "btnLockStockCode"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(ticket, "btnLockEntrustDir"), Qt::LeftButton);
        EXPECT_TRUE(code->isEnabled() && side->isEnabled()) << "freed";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("场内开基申赎")));
    });
}

}  // namespace
