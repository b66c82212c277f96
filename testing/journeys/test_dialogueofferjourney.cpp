// Dialogue offers from "银行间交易" as zhangwei sends them: two buy lines of one bond selected
// with the mouse, "发送报价", the counterparty and settlement type chosen in "债券买卖对话报价",
// "分配", "确定"; the success box, the offers on "报价信息" and the lines' entrusted
// quantities in the back office.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The deal window on "交易确认" with zhangwei's lines listed.
QTableView* OpenDealLines(Desk& desk, QWidget*& Window)
{
    desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
    Window = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
    // Null here and null for a missing table look alike to the callers, which test only the
    // returned list before they use either pointer.
    if (!Window)
        return nullptr;
    journeys::ClickTab(Child<QTabWidget>(Window, "pgMain"), QStringLiteral("交易确认"));
    QTableView* list = nullptr;
    // The lambda writes list on each poll, so the pointer returned is the one found by the last
    // poll.
    desk.WaitFor(
        [&] {
            list = Window->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
            return list && journeys::GridShows(list, QStringLiteral("956001"));
        },
        kStepMs, "his dispensed lines");
    return list;
}

// A Ctrl click on the first shown cell of the row that shows the text, adding it to the selection.
bool CtrlClickRowShowing(QTableView* Grid, const QString& Text)
{
    const QAbstractItemModel* m = Grid->model();
    // Compares the whole cell text in row order and stops at the first match. Hidden columns are
    // skipped, since their cells have no place on screen to click.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!Grid->isColumnHidden(c) && m->index(r, c).data().toString() == Text) {
                // Scrolled first, because visualRect is in viewport coordinates and a row out of
                // sight would give a point outside the viewport, where the click would miss it.
                Grid->scrollTo(m->index(r, c));
                QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  Grid->visualRect(m->index(r, c)).center());
                // Leaves after one click: a second Ctrl click on the same row would take it out of
                // the selection again.
                return true;
            }
    return false;
}

// Works in three stages: the selection in the deal window, the dialog driven from inside a handler
// armed beforehand, and, in the last callback, the rows that the back office holds. The figures
// can be followed through all three: shares of 75,000 and 45,000 pieces become balances of
// 7,500,000 and 4,500,000.
TEST(DialogueOfferJourney, ZhangweiOffersTwoBuyLinesOfOneBond)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = nullptr;
            QTableView* list = OpenDealLines(desk, w);
            ASSERT_TRUE(list);
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956001")));
            // The plain click comes first and the Ctrl click second; the other way round the plain
            // click would drop the row already selected.
            ASSERT_TRUE(CtrlClickRowShowing(list, QStringLiteral("956006")));
            EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
            auto* send = Child<QAbstractButton>(w, "btnDialogueoffer");
            ASSERT_TRUE(send && send->isEnabled());

            bool opened = false;
            QStringList inside;
            // Armed before the click on send, so that it is in place when the dialog appears.
            // opened and inside belong to the journey's lambda, because the wait and the checks
            // after the dialog need them.
            testing_support::WhenModalNamed(QStringLiteral("frmBondDialogueOfferOp"), [&](QWidget* d) {
                opened = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("债券买卖对话报价"));
                auto* lines = Child<QTableWidget>(d, "dbgrdhInstr");
                ASSERT_TRUE(lines);
                EXPECT_EQ(lines->rowCount(), 2);
                // The lower of the two limits of a buy; both lines' quantities summed.
                EXPECT_EQ(Child<QLineEdit>(d, "edtBondNetPrice")->text().toDouble(), 101.2);
                EXPECT_EQ(Child<QLineEdit>(d, "edtBondAmount")->text(), QStringLiteral("160,000"));
                auto* rivals = Child<QWidget>(d, "fmBondTradeRival")->findChild<QComboBox*>();
                ASSERT_TRUE(rivals);
                // Matched by a part of the text, so the item may show more than the bank's name.
                journeys::ChooseItem(rivals, QStringLiteral("东江银行"), Qt::MatchContains);
                auto* types = Child<QWidget>(d, "fmSettleType")->findChild<QComboBox*>();
                ASSERT_TRUE(types);
                journeys::ChooseItem(types, QStringLiteral("见款付券"), Qt::MatchContains);
                // 120,000 spread by the lines' rests: 75,000 and the last line the rest.
                journeys::TypeAndTab(Child<QLineEdit>(d, "edtBondAmount"), QStringLiteral("120000"));
                QTest::mouseClick(Child<QAbstractButton>(d, "btnCalc"), Qt::LeftButton);
                // Column 11 holds each line's share. The result fits rests of 100,000 and 60,000
                // out of the 160,000 shown at opening: 120,000 × 100,000 / 160,000 = 75,000, and
                // the last line takes 120,000 − 75,000 = 45,000.
                QStringList shares;
                for (int r = 0; r < lines->rowCount(); ++r)
                    shares << lines->item(r, 11)->text();
                EXPECT_EQ(shares.join(u' '), QStringLiteral("75,000 45,000"));
                // The counterparty's template settles more favourably: asked for each line, and
                // agreed. Sent, the dialog closes, and the window's notice follows.
                testing_support::AnswerBoxes(&inside, 3, d);
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
            });
            QTest::mouseClick(send, Qt::LeftButton);
            // Three texts are expected: one question for each of the two lines, then the success
            // notice. This has to be an ASSERT, as the checks below index inside up to 2 and would
            // run past the end of a shorter list.
            ASSERT_TRUE(desk.WaitFor([&] { return opened && inside.size() == 3; }, kStepMs, "the offer and its answer"));
            for (int i : {0, 1})
                EXPECT_TRUE(inside[i].contains(QStringLiteral("结算方式对己方的有利性低于交易对手模板默认的结算方式")))
                    << inside[i].toStdString();
            EXPECT_EQ(inside[2], QStringLiteral("发送对话报价成功！"));

            // 报价信息 of 956001: the new offer beside the earlier sent and done ones, not the
            // withdrawn one nor the quote of another kind.
            auto* pages = Child<QTabWidget>(w, "pgTradeInfo");
            ASSERT_TRUE(pages);
            // A plain click, so that the two-row selection made for sending shrinks to 956001 and
            // the offers listed are those of this line.
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956001")));
            journeys::ClickTab(pages, QStringLiteral("报价信息"));
            QTableView* offers = nullptr;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    offers = w->findChild<QTableView*>(QStringLiteral("dbgDialogueoffer"));
                    return offers && offers->model()->rowCount() == 3;
                },
                kStepMs, "956001's offers"));
            EXPECT_TRUE(journeys::GridShows(offers, QStringLiteral("已成")));
            EXPECT_FALSE(journeys::GridShows(offers, QStringLiteral("已撤")));
            // Both texts must stand in the same row. At 100 yuan of face a piece, 75,000 pieces
            // make 7,500,000 yuan, the balance checked in the back office below.
            EXPECT_TRUE(journeys::RowHolds(offers, {QStringLiteral("未报"), QStringLiteral("750.0000")}))
                << "75,000 pieces are 750 万元 of face";
            // 显示已撤销 ticked lists the withdrawn offer too.
            auto* frame = Child<QWidget>(w, "frmInstrBankDialogueQuery");
            journeys::Tick(Child<QAbstractButton>(frame, "chkOfferCancel"), true);
            // The withdrawn offer joins the three already listed, which makes four; the count
            // alone shows that none of them was lost.
            EXPECT_TRUE(desk.WaitFor([&] { return offers->model()->rowCount() == 4; }, kStepMs, "the withdrawn offer"));
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Gives the first column of the first row as text, so the queries below fold several
            // rows into one string with group_concat.
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            // The serial number bound keeps to the offers sent in this journey. In
            // 956001:7500000:110:1 the digits 110 are status 1, side 1 and dialogue type 0, and
            // the last 1 is the counterparty's number. Ordering inside the subquery hands the rows
            // to group_concat by instruction number, as the expected text needs.
            EXPECT_EQ(one(QStringLiteral("select group_concat(l_daily_instruction_no || ':' || cast(en_balance as "
                                         "integer) || ':' || c_status || c_side || c_dialogue_type || ':' || "
                                         "l_trade_rival_no, ' ') from (select * from tbankdialogueoffer where "
                                         "l_serial_no > 132400005 order by l_daily_instruction_no)")),
                      QStringLiteral("956001:7500000:110:1 956006:4500000:110:1"));
            // The two lines make two offers but must share one batch number, as they were sent
            // together.
            EXPECT_EQ(one(QStringLiteral("select count(distinct l_batch_serial_no) from tbankdialogueoffer where "
                                         "l_serial_no > 132400005")),
                      QStringLiteral("1"));
            // The entrusted amounts must equal the shares from the dialog, 75000 and 45000. 956006
            // is read at modification index 2 alone, as a row of another index would add a further
            // number to the text.
            EXPECT_EQ(one(QStringLiteral("select group_concat(l_today_entrust_amount, ' ') from (select * from "
                                         "tinstructionstock where (l_daily_instruction_no = 956001) or "
                                         "(l_daily_instruction_no = 956006 and l_index_daily_modify = 2) order by "
                                         "l_daily_instruction_no)")),
                      QStringLiteral("75000 45000"));
        });
}

// His financing repo 956003, 100 万元 left of it, pledging two bonds: "发送报价" opens
// "质押式回购买卖对话报价" with both bonds, its bond editor and the counterparty's contacts looked
// into; 80 万元 spread over them by face and ratio; sent,
// 报价信息 lists the new offer first and its bonds follow the offer row picked.
TEST(DialogueOfferJourney, ZhangweiOffersHisRepoWithItsBonds)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = nullptr;
            QTableView* list = OpenDealLines(desk, w);
            ASSERT_TRUE(list);
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
            bool opened = false;
            QStringList inside;
            testing_support::WhenModalNamed(QStringLiteral("frmHGDialogueOfferOp"), [&](QWidget* d) {
                opened = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("质押式回购买卖对话报价"));
                auto* bonds = Child<QTableWidget>(d, "dbgrdhInstrMortagage");
                auto* lines = Child<QTableWidget>(d, "dbgrdhInstr");
                ASSERT_TRUE(bonds && lines);
                EXPECT_EQ(bonds->rowCount(), 2);
                // Shown in 万元: the whole 1,000,000 yuan left of the line is proposed before a
                // balance is typed.
                EXPECT_EQ(lines->item(0, 11)->text(), QStringLiteral("100.0000"));
                // "增加" opens the pledged-bond editor over the unit's holdings; closed unused.
                bool editor = false;
                // Armed from within the outer handler, while the offer dialog is still open,
                // because the editor opens on top of it.
                testing_support::WhenModalNamed(QStringLiteral("frmRepoBondModifyDlg"), [&editor](QWidget* e) {
                    editor = true;
                    auto* holdings = Child<QTableView>(e, "dbgdBondInfo");
                    EXPECT_TRUE(holdings && journeys::GridShows(holdings, QStringLiteral("240001")));
                    QTest::mouseClick(Child<QAbstractButton>(e, "btnCancel"), Qt::LeftButton);
                });
                QTest::mouseClick(Child<QAbstractButton>(d, "btnAdd"), Qt::LeftButton);
                // Checked straight after the click with no wait, so it relies on the click
                // returning only once the editor has been handled. The contacts dialog below is
                // checked in the same way.
                EXPECT_TRUE(editor);
                // "空交易员": the counterparty's contacts, none ticked; closed with 取消.
                bool contacts = false;
                testing_support::WhenModalNamed(QStringLiteral("RivalTraderEdit"), [&contacts](QWidget* e) {
                    contacts = true;
                    EXPECT_EQ(e->windowTitle(), QStringLiteral("对手联系人维护"));
                    QTest::mouseClick(Child<QAbstractButton>(e, "btnCancle"), Qt::LeftButton);
                });
                QTest::mouseClick(Child<QAbstractButton>(d, "btnRivalOperator"), Qt::LeftButton);
                EXPECT_TRUE(contacts);
                EXPECT_EQ(bonds->rowCount(), 2) << "nothing added";
                journeys::TypeAndTab(Child<QLineEdit>(d, "edtHgTradeBalance"), QStringLiteral("80"));
                QTest::mouseClick(Child<QAbstractButton>(d, "btnCalc"), Qt::LeftButton);
                // Column 12 holds each bond's part in 万元. 80 splits evenly into 40 and 40, and 40
                // 万元 is 4000 pieces of 100 yuan, the amount the back office check expects for each
                // bond.
                EXPECT_EQ(bonds->item(0, 12)->text() + u' ' + bonds->item(1, 12)->text(), QStringLiteral("40.0000 40.0000"));
                EXPECT_EQ(lines->item(0, 11)->text(), QStringLiteral("80.0000"));
                // Both legs settle less favourably than the bank's template: asked, and agreed.
                testing_support::AnswerBoxes(&inside, 3, d);
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QAbstractButton>(w, "btnDialogueoffer"), Qt::LeftButton);
            // The texts come in a fixed order that the checks below rely on: the first leg's
            // question, the maturity leg's, then the success notice.
            ASSERT_TRUE(desk.WaitFor([&] { return opened && inside.size() == 3; }, kStepMs, "the offer and its answer"));
            EXPECT_TRUE(inside[0].contains(QStringLiteral("首次结算方式对己方的有利性低于"))) << inside[0].toStdString();
            EXPECT_TRUE(inside[1].contains(QStringLiteral("到期结算方式对己方的有利性低于"))) << inside[1].toStdString();
            EXPECT_EQ(inside[2], QStringLiteral("发送对话报价成功！"));

            QTableView* offers = nullptr;
            // No tab is clicked in this test, so isVisible also requires that the offers page has
            // come to the front after sending. The two rows are the new offer and one earlier one.
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    offers = w->findChild<QTableView*>(QStringLiteral("dbgDialogueoffer"));
                    return offers && offers->isVisible() && offers->model()->rowCount() == 2;
                },
                kStepMs, "956003's offers"));
            auto* bonds = w->findChild<QTableView*>(QStringLiteral("dbgehDialogueofferHgmortagage"));
            ASSERT_TRUE(bonds);
            // Nothing has been clicked in the offers table yet: the bonds of the new offer, in row
            // 0, must show without it.
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("40.00")); }, kStepMs,
                                     "the new offer's bonds"));
            // Row 1 is the earlier offer, as the newest stands first; its 150.00 does not occur
            // among the new offer's parts of 40.00, so it proves that the bond table has changed.
            journeys::ClickCell(offers, offers->model()->index(1, 0));
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("150.00")); }, kStepMs,
                                     "the earlier offer's bonds"));
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            // The inner select gathers the bonds tied to the offer by its serial number. 80 万元
            // typed in the dialog is stored as 800000 yuan, followed by the rate 1.85,
            // counterparty 1 and 4000 pieces of each bond.
            EXPECT_EQ(one(QStringLiteral("select cast(en_balance as integer) || ':' || en_rate || ':' || "
                                         "l_trade_rival_no || ':' || (select group_concat(vc_inter_code || '=' || "
                                         "cast(l_mortagage_amount as integer), ',') from tdialogueofferhgmortagage m "
                                         "where m.l_offer_serial_no = o.l_serial_no) from tbankdialogueoffer o where "
                                         "l_serial_no > 132400005")),
                      QStringLiteral("800000:1.85:1:240001IB=4000,240205IB=4000"));
            // A running total for the day, not this offer alone: 19,800,000 less the 800,000 just
            // sent leaves 19,000,000 entrusted earlier. With 1,000,000 open before, 200,000 of the
            // line remains.
            EXPECT_EQ(one(QStringLiteral("select cast(en_today_entrust_balance as integer) from tinstructionstock "
                                         "where l_daily_instruction_no = 956003")),
                      QStringLiteral("19800000"));
        });
}

}  // namespace
