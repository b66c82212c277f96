// "交易所大宗交易指令" as chenjie enters one from a holding: the position list "持仓查询" read (its
// titles, cells and "(笔)" text), a share of unit 11 double-clicked into the entry, a price off
// the tick refused, a balance turned into an amount, and the cash and sellable figures beside;
// the quote panel closed and opened, the parameter window opened and left, account and security
// locked and found locked when the window is opened anew. Then a sale issued through "试算风险",
// "确定" and the confirmation window, found on the "指令管理" tab and modified there with a lower
// amount in "大宗交易指令修改".
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModal;
using testing_support::WhenModalNamed;

namespace {

QComboBox* ComboOf(QWidget* form, const char* picker)
{
    QWidget* p = Child<QWidget>(form, picker);
    return p ? p->findChild<QComboBox*>() : nullptr;
}

// A label of the quote panel beside the form showing Text.
bool QuotePanelShows(QWidget* form, const QString& text)
{
    QWidget* panel = Child<QWidget>(form, "pnlHqModle");
    if (!panel)
        return false;
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text)
            return true;
    return false;
}

std::string Chain(QWidget* w)
{
    std::string out;
    for (; w; w = w->parentWidget())
        out += w->objectName().toStdString() + "/" + w->metaObject()->className() + " < ";
    return out;
}

QString CodeText(QWidget* form)
{
    auto* e = Child<QWidget>(form, "BcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    return e ? e->text() : QString();
}

using testing_support::ColumnTitled;
using testing_support::ShownTitles;

QString Shown(QTableView* grid, int row, const QString& title)
{
    const int c = ColumnTitled(grid, title);
    if (c < 0)
        return QString();
    // The text the grid's delegate is given to draw.
    return grid->model()->index(row, c).data().toString();
}

// The row whose cells under the titles show the texts.
int RowShowing(QTableView* grid, const std::vector<std::pair<QString, QString>>& cells)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        bool all = true;
        for (const auto& [title, text] : cells)
            all = all && Shown(grid, r, title) == text;
        if (all)
            return r;
    }
    return -1;
}

}  // namespace

TEST(BulkTradeFormJourney, ChenjiePicksAHoldingReadsItsFiguresAndKeepsHisLocks)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所大宗交易指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("交易所大宗交易指令"), 0);
        ASSERT_TRUE(w);
        QWidget* form = Child<QWidget>(w, "BulkTradeInstr");
        ASSERT_TRUE(form && desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the entry form"));
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));

        // "持仓查询": the holdings of chenjie's units, one page.
        auto* grid = Child<QTableView>(form, "grdMain");
        ASSERT_TRUE(grid);
        ASSERT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() > 10; }, kStepMs, "the holdings"));
        EXPECT_EQ(ShownTitles(grid),
                  QString::fromUtf8("证券名称,证券代码,最新价,涨幅(%),成本价,全价成本价,账户名称,单元名称,持仓数量,"
                                    "当前成本,全价成本,持仓市值(全价),百元债券利息,交易市场,币种,实现盈亏,累计盈亏,"
                                    "浮动盈亏,浮盈率(%),收益率(%),日期")
                      .split(QLatin1Char(',')));
        const int rows = grid->model()->rowCount();
        EXPECT_EQ(Child<QLabel>(form, "txtPageInfoCount")->text(), QStringLiteral("%1 (笔)").arg(rows));
        const int bond = RowShowing(grid, {{QStringLiteral("证券代码"), QStringLiteral("122801")}});
        ASSERT_GE(bond, 0);
        EXPECT_EQ(Shown(grid, bond, QStringLiteral("证券名称")), QStringLiteral("22平台债01"));
        EXPECT_EQ(Shown(grid, bond, QStringLiteral("百元债券利息")), QStringLiteral("2.18600000"));
        EXPECT_EQ(Shown(grid, bond, QStringLiteral("持仓数量")), QStringLiteral("20,000"));
        const int share = RowShowing(grid, {{QStringLiteral("证券代码"), QStringLiteral("600000")},
                                            {QStringLiteral("账户名称"), QStringLiteral("恒远稳健增长混合")},
                                            {QStringLiteral("持仓数量"), QStringLiteral("2,000,000")}});
        ASSERT_GE(share, 0);
        EXPECT_EQ(Shown(grid, share, QStringLiteral("百元债券利息")), QStringLiteral("N/A"));
        // The list's formats whatever the tick: last prices to three decimals, costs to four.
        EXPECT_EQ(Shown(grid, share, QStringLiteral("成本价")), QStringLiteral("7.6000"));
        EXPECT_EQ(Shown(grid, share, QStringLiteral("最新价")), QStringLiteral("7.850"));
        const int fund = RowShowing(grid, {{QStringLiteral("证券代码"), QStringLiteral("184728")}});
        ASSERT_GE(fund, 0);
        EXPECT_EQ(Shown(grid, fund, QStringLiteral("最新价")), QStringLiteral("2.186"));
        EXPECT_EQ(Shown(grid, fund, QStringLiteral("成本价")), QStringLiteral("2.0900"));

        // The holding double-clicked: account, unit, security and a selling direction.
        const QModelIndex cell = grid->model()->index(share, ColumnTitled(grid, QStringLiteral("证券名称")));
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QComboBox* direction = ComboOf(form, "fmEntrustDirection");
        ASSERT_TRUE(direction);
        ASSERT_TRUE(desk.WaitFor([&] { return direction->currentText().contains(QStringLiteral("卖")); }, kStepMs,
                                 "a selling direction"))
            << direction->currentText().toStdString() << " / " << CodeText(form).toStdString();
        EXPECT_TRUE(ComboOf(form, "bcFund")->currentText().contains(QStringLiteral("稳健增长")));
        EXPECT_TRUE(ComboOf(form, "bcAsset")->currentText().contains(QStringLiteral("权益单元")));
        auto* code = Child<QWidget>(form, "BcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->text(), QStringLiteral("600000"));
        // Cash and the sellable amount in the quote rows.
        EXPECT_TRUE(desk.WaitFor([&] { return QuotePanelShows(form, QStringLiteral("1,997,000")); }, kStepMs,
                                 "the sellable amount"));
        EXPECT_TRUE(QuotePanelShows(form, QStringLiteral("可卖数量")));
        EXPECT_TRUE(QuotePanelShows(form, QStringLiteral("可用金额")));

        // A price off the tick is refused, then one on it typed.
        auto* price = Child<QLineEdit>(form, "edtPrice");
        ASSERT_TRUE(price);
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        journeys::TypeOver(price, QStringLiteral("7.605"));
        Child<QWidget>(form, "edtAmount")->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the tick refusal"));
        // The edit keeps two decimals for a step of 0.01: a third is refused as it is typed in.
        EXPECT_EQ(seen.value(0), QStringLiteral("指令价格只能精确到小数点后2位。"));
        // The box gone, the desk is the active window again.
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
        journeys::TypeOver(price, QStringLiteral("7.61"));

        // By balance: 60,000 at 7.61 is 7,884 shares.
        QComboBox* target = ComboOf(form, "cboTargetType");
        ASSERT_TRUE(target);
        target->setFocus(Qt::TabFocusReason);
        journeys::ChooseItem(target, QStringLiteral("指令金额"), Qt::MatchContains);
        auto* balance = Child<QLineEdit>(form, "edtBalance");
        ASSERT_TRUE(balance);
        balance->setFocus(Qt::TabFocusReason);
        balance->selectAll();
        QTest::keyClicks(balance, QStringLiteral("60000"));
        QTest::keyClick(balance, Qt::Key_Tab);
        auto* amount = Child<QLineEdit>(form, "edtAmount");
        EXPECT_TRUE(
            desk.WaitFor([&] { return amount->text() == QStringLiteral("7,884"); }, kStepMs, "the amount of the balance"))
            << amount->text().toStdString() << " " << Chain(QApplication::focusWidget());
        EXPECT_EQ(balance->text(), QStringLiteral("60,000.00"));
        desk.Picture("bulktrade");

        // The quote panel closed and opened again by its buttons.
        QWidget* panel = Child<QWidget>(form, "pnlHqModle");
        auto* close = Child<QToolButton>(form, "btnclose");
        auto* expand = Child<QToolButton>(form, "btnexpand");
        ASSERT_TRUE(panel && close && expand);
        EXPECT_TRUE(panel->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(expand->isVisible());
        QTest::mouseClick(expand, Qt::LeftButton);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(close->isVisible());

        // "参数定制" opens the operator's settings of the form; cancelled, nothing changes.
        bool asked = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmInstrParamSet"),
            [&](QWidget* d) {
                asked = true;
                QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
            },
            kStepMs);
        testing_support::ClickQueued(Child<QPushButton>(form, "btnSetParam"));
        ASSERT_TRUE(desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the parameter window closed"));

        // Account and security locked for the next instruction and the next opening.
        auto* lockAccount = Child<QPushButton>(form, "btnLockAccount");
        auto* lockCode = Child<QPushButton>(form, "btnLockStockCode");
        QTest::mouseClick(lockAccount, Qt::LeftButton);
        QTest::mouseClick(lockCode, Qt::LeftButton);
        EXPECT_EQ(lockAccount->text(), QStringLiteral("解锁"));
        EXPECT_EQ(lockCode->text(), QStringLiteral("解锁"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交易所大宗交易指令")));

        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所大宗交易指令"));
        w = desk.WaitForWindow(QStringLiteral("交易所大宗交易指令"), 0);
        ASSERT_TRUE(w);
        form = Child<QWidget>(w, "BulkTradeInstr");
        ASSERT_TRUE(form);
        lockAccount = Child<QPushButton>(form, "btnLockAccount");
        lockCode = Child<QPushButton>(form, "btnLockStockCode");
        EXPECT_TRUE(desk.WaitFor([&] { return lockAccount->text() == QStringLiteral("解锁"); }, kStepMs,
                                 "the account's lock restored"));
        EXPECT_EQ(lockCode->text(), QStringLiteral("解锁"));
        EXPECT_TRUE(ComboOf(form, "bcFund")->currentText().contains(QStringLiteral("稳健增长")));
        EXPECT_EQ(CodeText(form), QStringLiteral("600000"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交易所大宗交易指令")));
    });
}

TEST(BulkTradeFormJourney, ChenjieIssuesASaleAndModifiesItFromTheDesk)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所大宗交易指令"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("交易所大宗交易指令"), 0);
            ASSERT_TRUE(w);
            QWidget* form = Child<QWidget>(w, "BulkTradeInstr");
            ASSERT_TRUE(form && desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the entry form"));
            w->window()->activateWindow();
            ASSERT_TRUE(
                desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));

            // The share of unit 11 picked from the holdings, a sale of 3,300 at 7.61 typed.
            auto* grid = Child<QTableView>(form, "grdMain");
            ASSERT_TRUE(grid);
            ASSERT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() > 10; }, kStepMs, "the holdings"));
            const int share = RowShowing(grid, {{QStringLiteral("证券代码"), QStringLiteral("600000")},
                                                {QStringLiteral("账户名称"), QStringLiteral("恒远稳健增长混合")},
                                                {QStringLiteral("持仓数量"), QStringLiteral("2,000,000")}});
            ASSERT_GE(share, 0);
            const QModelIndex cell = grid->model()->index(share, ColumnTitled(grid, QStringLiteral("证券名称")));
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            QComboBox* direction = ComboOf(form, "fmEntrustDirection");
            ASSERT_TRUE(direction);
            ASSERT_TRUE(desk.WaitFor([&] { return direction->currentText().contains(QStringLiteral("卖")); }, kStepMs,
                                     "a selling direction"));
            auto* price = Child<QLineEdit>(form, "edtPrice");
            auto* amount = Child<QLineEdit>(form, "edtAmount");
            ASSERT_TRUE(price && amount);
            journeys::TypeOver(price, QStringLiteral("7.61"));
            journeys::TypeOver(amount, QStringLiteral("3300"));
            Child<QWidget>(form, "edtSummary")->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(desk.WaitFor([&] { return Child<QLineEdit>(form, "edtBalance")->text() == u"25,113.00"; }, kStepMs,
                                     "the balance of the amount"))
                << Child<QLineEdit>(form, "edtBalance")->text().toStdString();

            // "试算风险": the trial alone, passed.
            const QString trial = journeys::RunRiskTrial(desk, form);
            EXPECT_TRUE(trial.contains(QStringLiteral("风险试算通过，您可以下达该指令"))) << trial.toStdString();

            // "确定": the confirmation window lists the sale; "确认" issues it and the entry clears.
            const QString shown = journeys::IssueThroughConfirmation(desk, form, "bulktrade-confirm",
                                                                     [&] { return CodeText(form).isEmpty(); });
            ASSERT_FALSE(shown.isEmpty());
            for (const char* line : {"账    户:恒远稳健增长混合", "证券代码:600000", "证券名称:浦发银行", "指令价格:7.61",
                                     "指令数量:3,300", "指令金额:25,113.00"})
                EXPECT_TRUE(shown.split(u'\n').contains(QString::fromUtf8(line))) << line << " in " << shown.toStdString();

            // On the desk tab: the sale, modified to 3,000 with a reason in its own window.
            ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("指令管理")));
            auto* desked = Child<QTableView>(w, "dbgdInstrInfo");
            ASSERT_TRUE(desked);
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::RowHolds(desked, {QStringLiteral("浦发银行"), QStringLiteral("3,300")});
                },
                kStepMs, "the issued instruction listed"));
            ASSERT_TRUE(journeys::ClickRowShowing(desked, QStringLiteral("3,300")));
            ASSERT_TRUE(journeys::ModifyWithReason(desk, w, "BulkTradeInstr", [&](QWidget* m) {
                EXPECT_EQ(m->windowTitle(), QStringLiteral("大宗交易指令修改"));
                EXPECT_FALSE(Child<QWidget>(m, "pnlHqModle")->isVisible()) << "the side panel closed";
                EXPECT_EQ(Child<QPushButton>(m, "btnNo")->text(), QStringLiteral("取消"));
                EXPECT_EQ(CodeText(m), QStringLiteral("600000"));
                auto* size = Child<QLineEdit>(m, "edtAmount");
                EXPECT_EQ(size->text(), QStringLiteral("3,300"));
                journeys::TypeOver(size, QStringLiteral("3000"));
                Child<QWidget>(m, "edtSummary")->setFocus(Qt::TabFocusReason);
                desk.Picture("bulktrade-modify", m);
                testing_support::ClickQueued(Child<QPushButton>(m, "btnYes"));
            }));
            QTest::mouseClick(Child<QPushButton>(w, "btnQuery"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::RowHolds(desked, {QStringLiteral("浦发银行"), QStringLiteral("3,000")});
                },
                kStepMs, "the modified instruction listed"));
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交易所大宗交易指令")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The second version of chenjie's sale carries the lower amount.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral(
                              "select b.l_index_daily_modify || '/' || b.l_amount || '/' || b.en_price1 from "
                              "tinstructionstock b join tinstruction a on a.l_daily_instruction_no = "
                              "b.l_daily_instruction_no and a.l_index_daily_modify = b.l_index_daily_modify where "
                              "a.c_busin_class = 'E' and b.vc_inter_code = '600000SS' order by "
                              "b.l_daily_instruction_no desc, b.l_index_daily_modify desc limit 1"))
                          .toString(),
                      QStringLiteral("2/3000/7.61"));
        });
}
