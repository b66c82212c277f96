// "交易所回购" and "银行间回购" for zhangwei against the demo back office: the register conditions
// of the two boxes and the search dialog, its date checks, the registers with their numbering,
// colours and history rows, and the current repo's detail.
#include "orders/realdeal/hgregisterquery.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QDate>
#include <QHeaderView>
#include <QTableView>

using namespace orders;

namespace {

// Compares the complete condition texts, spaces included: the operator part alone is written "=2",
// " = 2" or " =2" depending on register, box and text. A tidier spacing in BuildRepoConditions
// fails here.
TEST(RepoConditions, TheTwoBoxesAndTheDialogGiveTheConditionTexts)
{
    // Joins the pieces: a space followed by the character with code 1.
    const QString s = QStringLiteral(" ") + QChar(1);
    // Today and the previous trade day; they appear in the repurchase dates of the conditions, t
    // for the today box and p for the history box.
    const int t = 20261229, p = 20261228;
    TRepoSearch dialog;
    dialog.Given = true;
    dialog.Funds = QStringLiteral("1,2");
    // Not every entry of the lists survives: of the directions "5,6,1" only 5 and 6 reach the
    // text, and of the rivals "3,x" only the number 3.
    dialog.Directions = QStringLiteral("5,6,1");
    dialog.Rivals = QStringLiteral("3,x");
    dialog.InterCode = QStringLiteral("204007SS");
    dialog.Start = 20261201;
    dialog.End = 20261229;
    const QString picked = s + QStringLiteral("l_fund_id  in (1,2) ") + s +
                           QStringLiteral("c_entrust_direction  in ('5','6') ");
    // Kept apart from the picked part because the interbank text puts the counterparty between the
    // two.
    const QString tail = s + QStringLiteral("vc_inter_code ='204007SS'") + s +
                         QStringLiteral(" l_hg_date between 20261201 and 20261229");
    struct Case {
        // Without a box only flag '0' is asked for. Each box adds repos with flag '1' for its own
        // date, and only the history box gives a History text; otherwise it stays empty.
        bool bank, today, past;
        TRepoSearch search;
        QString current, history;
    };
    const Case cases[] = {
        {false,
         false,
         false,
         {},
         QStringLiteral("l_operator_no=2") + s + QStringLiteral("Condition1 = and a.c_redeal_flag = '0'"),
         {}},
        {false,
         true,
         false,
         {},
         QStringLiteral("l_operator_no=2") + s +
             QStringLiteral(
                 "Condition1 = and ((a.c_redeal_flag = '1' and a.l_redeem_liquidate = 20261229 ) or (a.c_redeal_flag = '0'))"),
         {}},
        {false,
         false,
         true,
         {},
         QStringLiteral("l_operator_no = 2") + s +
             QStringLiteral(
                 "Condition1 = and ((a.c_redeal_flag = '1' and a.l_redeem_liquidate = 20261228 ) or (a.c_redeal_flag = '0'))"),
         QStringLiteral("l_operator_no =2")},
        {true,
         true,
         true,
         {},
         QStringLiteral("l_operator_no=2") + s +
             QStringLiteral(
                 "Condition1 = and ((a.c_redeal_flag = '1' and a.l_redeem_liquidate = 20261229 ) or (a.c_redeal_flag = "
                 "'1' and a.l_redeem_liquidate = 20261228) or (a.c_redeal_flag = '0'))"),
         QStringLiteral("l_operator_no = 2")},
        // The dialog's pieces go to both when the history is asked; the exchange has no counterparty.
        {false, false, true, dialog,
         QStringLiteral("l_operator_no = 2") + s +
             QStringLiteral(
                 "Condition1 = and ((a.c_redeal_flag = '1' and a.l_redeem_liquidate = 20261228 ) or (a.c_redeal_flag = '0'))") +
             picked + tail,
         QStringLiteral("l_operator_no =2") + picked + tail},
        {true,
         false,
         false,
         dialog,
         QStringLiteral("l_operator_no=2") + s + QStringLiteral("Condition1 = and a.c_redeal_flag = '0'") + picked + s +
             QStringLiteral("l_trade_rival_no  in (3) ") + tail,
         {}},
    };
    for (const Case& c : cases) {
        const TRepoConditions got = BuildRepoConditions(c.bank, c.today, c.past, QStringLiteral("2"), t, p, c.search);
        EXPECT_EQ(got.Current, c.current) << c.bank << c.today << c.past << c.search.Given;
        EXPECT_EQ(got.History, c.history) << c.bank << c.today << c.past << c.search.Given;
    }
}

// An empty text means the dates are accepted. The limit is on the difference: 1 to 31 December is
// 30 days and passes, 1 January is 31 and doesn't, and an end on 30 November comes before the
// start.
TEST(RepoConditions, TheDialogTakesAtMostThirtyDaysInOrder)
{
    const QDate d(2026, 12, 1);
    EXPECT_EQ(CheckRepoDates(d, d.addDays(30)), QString());
    EXPECT_EQ(CheckRepoDates(d, d.addDays(31)), QStringLiteral("[发生日期]间隔不能超过30天。"));
    EXPECT_EQ(CheckRepoDates(d, d.addDays(-1)), QStringLiteral("起始日期不能晚于结束日期。"));
}

// Common desk for both registers. Column reads the values in the data set, Shown and Titles what
// the grid makes of them, so a test can tell data from display.
class RepoDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tstockinfo,tentrustdirection,ttraderival,tdictionary,tsysteminfo"));
    }
    // Goes through the rows by index and returns the raw values as text, in the register's order.
    static QStringList Column(TKwDataSet* Ds, const char* Field)
    {
        QStringList out;
        const int f = Ds->FieldByName(QString::fromLatin1(Field)).Index();
        for (int r = 0; r < Ds->RecordCount(); ++r)
            out << Ds->ValueAt(r, f).toString();
        return out;
    }
    // What a grid shows of a field on a row.
    static QString Shown(QTableView* Grid, int Row, const char* Field)
    {
        // Requires a grid whose model is a TKwDataSetModel, since the cast isn't checked, and uses
        // the field's index as the model column.
        auto* m = static_cast<TKwDataSetModel*>(Grid->model());
        const int f = m->DataSet()->FieldByName(QString::fromLatin1(Field)).Index();
        return m->index(Row, f).data().toString();
    }
    // The titles of the shown columns, in their order.
    static QStringList Titles(QTableView* Grid)
    {
        QStringList out;
        // Walks the visual positions and turns each into its logical column, so moved columns come
        // out as the user sees them and hidden ones are skipped.
        const QHeaderView* h = Grid->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (const int c = h->logicalIndex(v); !Grid->isColumnHidden(c))
                out << Grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

TEST_F(RepoDesk, ExchangeRegisterByStateWithHistoryAndDetail)
{
    TfrmHGRegisterQuery w;
    w.show();
    ASSERT_TRUE(w.chkToday->isChecked());
    // Open ones and the one repurchased today, numbered.
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_serial_no"), (QStringList{"2", "1", "3"}));
    // l_id is the running row number, not the repo's own: serial number 2 stands first and has 1.
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_id"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(w.kwqryHGRegDetail, "l_deal_amount"), (QStringList{"1000", "1000"})) << "the first repo's deals";
    // Green while open and due on the next trade day, red once repurchased, black otherwise.
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_redeem_liquidate")[1].toInt(), w.NextTradeDay);
    EXPECT_EQ(w.RowColour(0), QColor(Qt::red));
    EXPECT_EQ(w.RowColour(1), QColor(Qt::darkGreen));
    EXPECT_EQ(w.RowColour(2), QColor(Qt::black));
    // The history's repurchased repo follows, numbered on.
    w.chkHistory->click();
    // Serial number 4 comes from the history and is appended, so the rows above keep their places
    // and numbers.
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_serial_no"), (QStringList{"2", "1", "3", "4"}));
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_id"), (QStringList{"1", "2", "3", "4"}));
    // Both cleared: the open ones only.
    w.chkHistory->click();
    // Each click toggles a box and the register is read right after it. Repo 2, repurchased today,
    // drops out and repo 1 moves up to row 0.
    w.chkToday->click();
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_serial_no"), (QStringList{"1", "3"}));
    // The grid shows the bare code, without the market ending that the condition texts carry in
    // 204007SS.
    EXPECT_EQ(Shown(w.dbgHGRegister, 0, "vc_inter_code"), QStringLiteral("204007"));
    // Ties the painted colour to RowColour, so the colour checks above hold for the grid as well.
    EXPECT_EQ(w.dbgHGRegister->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), w.RowColour(0));
    // The exchange's register without the interbank's settlement columns.
    const QStringList titles = Titles(w.dbgHGRegister);
    EXPECT_TRUE(titles.contains(QString::fromUtf8("平均利率(%)"))) << titles.join(u',').toStdString();
    // The first three of these are expected in the interbank register below, so a change to
    // columns common to both windows shows up in one of the tests.
    for (const char* t : {"清算速度", "首次结算方式", "交易对手", "证券类别", "购回处理标志"})
        EXPECT_FALSE(titles.contains(QString::fromUtf8(t))) << t;
}

TEST_F(RepoDesk, InterbankRegisterWithItsPledgedBonds)
{
    TfrmBankHGQuery w;
    w.show();
    EXPECT_EQ(Column(w.kwqryHGRegister, "l_serial_no"), (QStringList{"12", "11"}));
    // Moves from the first row to repo 11, and the detail has to follow the current record; here
    // it lists the pledged bonds, where the exchange window lists deals.
    ASSERT_TRUE(w.kwqryHGRegister->Locate(QStringLiteral("l_serial_no"), 11));
    EXPECT_EQ(Column(w.kwqryHGRegDetail, "vc_inter_code"), (QStringList{"240001IB", "240205IB"}));
    // Row 1 is repo 11 in the order 12, 11; the grid shows its settlement speed as a text.
    EXPECT_EQ(Shown(w.dbgHGRegister, 1, "l_settle_speed"), QStringLiteral("T+1"));
    const QStringList titles = Titles(w.dbgHGRegister);
    for (const char* t : {"回购利率(%)", "清算速度", "首次结算方式", "到期结算方式", "交易对手"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(t))) << t << " in " << titles.join(u',').toStdString();
    const QStringList bonds = Titles(w.dbgHGRegisterDetail);
    for (const char* t : {"回购日期", "证券代码", "账户名称", "投资类型", "质押比例(%)", "质押数量"})
        EXPECT_TRUE(bonds.contains(QString::fromUtf8(t))) << t << " in " << bonds.join(u',').toStdString();
}

}  // namespace
