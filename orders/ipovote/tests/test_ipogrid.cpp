// The IPO subscription ticket against the demo desk: choosing a code loads zhangwei's units with
// their dispensed instruction, the typing refusals with their texts, an account amount spread
// and the subscriptions sent and kept.

#include "orders/ipovote/ipogrid.h"

#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace orders;
using testing_support::RefuseBoxesDuring;

class IpoGrid : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // Mode 2 puts unit rows below the accounts; the last test switches to mode 1, where the
        // account rows take the amounts themselves.
        SetAccountMode(2);
        // zhangwei also trades fund 2's unit here: a unit without instruction.
        bo_.exec(QStringLiteral("insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                                "l_combi_id, vc_rights) values (2, '2', 2, 21, 0, '12')"));
        RefreshMemStore(QStringLiteral("tstockinfo,tpriceinterval"));
        // Clears the operator's saved settings so that each test starts from the defaults; the
        // test of the cutting question writes its own.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2"), QStringLiteral("toperconfigure"));
    }
    // Sets the code and runs the validation directly, returning its verdict: true once the units
    // are loaded, false when the code is refused or a question is declined. A call that may raise
    // a box needs a box helper around it or armed before it.
    static bool Choose(TfrmIpoGrid& g, const char* inter)
    {
        g.BcStockCode1->SetInterCode(QString::fromLatin1(inter));
        return g.BcStockCode1Validate();
    }
    // Finds the first row with exactly this caption, or null; callers assert on the result before
    // reading values.
    static TTreeRowData* Row(TfrmIpoGrid& g, const QString& caption)
    {
        for (TTreeRowData* r : g.AllRows())
            if (g.NodeCaption(r) == caption)
                return r;
        return nullptr;
    }
    // Whether the column chooser lists the grid's column of that field.
    static bool Offered(TfrmIpoGrid& g, const char* field)
    {
        for (int c = 0; c < g.dbgEntrust->model()->columnCount(); ++c)
            if (GridFieldName(g.dbgEntrust, c).compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return GridColumnSelectVisible(g.dbgEntrust, c);
        ADD_FAILURE() << "no column " << field;
        return false;
    }
    // Expands the whole tree first, so that units below a collapsed account have a position.
    // TypeAmount and ClickCheck take this visible row number and not the row itself; -1 means no
    // such caption.
    static int VisibleRow(TfrmIpoGrid& g, const QString& caption)
    {
        g.kwtrqryEntrust->FullExpand(true);
        TTreeRowData* r = Row(g, caption);
        return r ? r->Node->VisibleRowOf() : -1;
    }
};

TEST_F(IpoGrid, ChoosingTheCodeLoadsTheUnitsWithTheirInstruction)
{
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Choose(g, "732981SS"));
    EXPECT_EQ(g.Ipo.Direction, QStringLiteral("C"));
    EXPECT_EQ(g.Ipo.Unit, 1000);
    EXPECT_DOUBLE_EQ(g.Ipo.Price, 12.36);
    EXPECT_TRUE(g.edtPrice2->isReadOnly()) << "the issue price stands";
    EXPECT_EQ(g.labupamount->text(), QStringLiteral("12,000"));
    EXPECT_EQ(g.lbminunit->text(), QStringLiteral("1,000"));
    // The upper balance is the upper amount times the issue price: 12,000 * 12.36 = 148,320.
    EXPECT_EQ(g.lbupbalance->text(), QStringLiteral("148,320"));
    EXPECT_TRUE(g.InstructionColumnsShown());
    EXPECT_TRUE(Offered(g, "L_DAILY_INSTRUCTION_NO") && Offered(g, "EN_INSTR_AMOUNT"))
        << "the chooser offers the instruction columns while they are shown";
    EXPECT_TRUE(g.btnYes->isEnabled() && g.btnCalc->isEnabled());
    TTreeRowData* equity = Row(g, QStringLiteral("稳健增长-权益单元"));
    TTreeRowData* fixed = Row(g, QStringLiteral("稳健增长-固收单元"));
    ASSERT_TRUE(equity && fixed);
    EXPECT_EQ(g.Value(equity, "L_DAILY_INSTRUCTION_NO"), 981095);
    // The amount is filled from the dispensed instruction as soon as the code is chosen, without
    // typing.
    EXPECT_EQ(g.Value(equity, "EN_AMOUNT"), 3000);
    EXPECT_EQ(g.Value(fixed, "EN_AMOUNT"), 2000);
    EXPECT_GT(g.Value(equity, "EN_ENABLE_BALANCE"), 0);
    // The cash is divided by the price and the fraction dropped, so 100 in cash at 12.36 would
    // allow 8.
    EXPECT_EQ(g.Value(equity, "EN_ENABLE_BUY"), std::trunc(g.Value(equity, "EN_ENABLE_BALANCE") / 12.36));
    TTreeRowData* account = Row(g, QStringLiteral("恒远稳健增长混合"));
    ASSERT_TRUE(account);
    EXPECT_EQ(g.Value(account, "L_FUND_ID"), 1) << "the account's id out of its caption";
    // The two instruction units below it add up: 3000 + 2000.
    EXPECT_EQ(g.Value(account, "EN_AMOUNT"), 5000) << "an account shows its units' sum";

    // An ordinary share code must be turned down with the message that names the security type.
    const QStringList said = RefuseBoxesDuring([&] { EXPECT_FALSE(Choose(g, "600000SS")); });
    EXPECT_TRUE(said.join(u'\n').contains(QStringLiteral("请输入证券类别为[申购]类型的证券代码!")))
        << said.join(u'\n').toStdString();
}

// The check column draws a ticked row's and an unticked row's own skin pictures (they once drew
// the one picture of a third kind for both).
TEST_F(IpoGrid, TheCheckColumnShowsEachRowsTick)
{
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Choose(g, "732981SS"));
    // A unit without instruction unticked, the instruction units ticked.
    g.ClickCheck(VisibleRow(g, QStringLiteral("价值精选-主单元")), false);
    const int column = g.ColumnOf("C_CHECK");
    QAbstractItemDelegate* drawer = g.dbgEntrust->itemDelegateForColumn(column);
    ASSERT_TRUE(drawer);
    // Paints the column's own delegate into an image of the same size and white ground as the
    // reference below, so that the two can be compared pixel by pixel. The fill matters, as a new
    // QImage starts with undefined contents.
    const auto drawn = [&](int Row) {
        QImage img(30, 20, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QStyleOptionViewItem o;
        o.rect = img.rect();
        o.palette.setColor(QPalette::Base, Qt::white);
        QPainter p(&img);
        drawer->paint(&p, o, g.dbgEntrust->model()->index(Row, column));
        return img;
    };
    const auto picture = [](Qt::CheckState State) {
        QImage img(30, 20, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        TSkinTickDelegate::PaintPicture(&p, img.rect(), State);
        return img;
    };
    // If both reference pictures were alike, the row comparisons below would pass whatever the
    // delegate drew.
    ASSERT_NE(picture(Qt::Checked), picture(Qt::Unchecked));
    std::set<QString> seen;
    for (TTreeRowData* r : g.AllRows()) {
        const QString tick = g.Text(r, "C_CHECK").trimmed();
        SCOPED_TRACE(g.NodeCaption(r).toStdString() + " \"" + tick.toStdString() + "\"");
        // Any text other than "1" counts as unticked. The row positions hold because VisibleRow
        // expanded the tree before the click.
        EXPECT_EQ(drawn(r->Node->VisibleRowOf()), picture(tick == u"1" ? Qt::Checked : Qt::Unchecked));
        seen.insert(tick);
    }
    // Makes sure that both states really occurred; with only ticked rows the loop would prove half
    // of what it should.
    EXPECT_TRUE(seen.count(QStringLiteral("1")) && seen.count(QStringLiteral("0")))
        << "ticked and unticked rows: " << QStringList(seen.begin(), seen.end()).join(u',').toStdString();
}

TEST_F(IpoGrid, TypedAmountsAndPricesAreRefusedWithTheirReason)
{
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Choose(g, "732981SS"));
    TTreeRowData* main = Row(g, QStringLiteral("价值精选-主单元"));
    ASSERT_TRUE(main);
    // Read at run time because it depends on the unit's cash; one more than this is the smallest
    // whole amount that must be refused.
    const double enable = g.Value(main, "EN_ENABLE_BUY");
    // The first three cases type on a unit, the last two on an account. 4000 fails because the
    // units below already hold 5000 by instruction, and 13000 passes the upper amount of 12,000,
    // where declining the question counts as a refusal.
    const struct {
        const char* Row;
        QString Typed;
        const char* Says;
    } cases[] = {
        {"价值精选-主单元", QStringLiteral("abc"), "请输入正确的申购数量！"},
        {"价值精选-主单元", QStringLiteral("2000000000"), "委托数量大于[1,000,000,000],不允许操作。"},
        {"价值精选-主单元", QString::number(enable + 1, 'f', 0), "委托数量超过可申购数量["},
        {"恒远稳健增长混合", QStringLiteral("4000"), "委托数量必须大于指令数量[5,000]!"},
        {"恒远价值精选股票", QStringLiteral("13000"), "委托数量超过申购数量上限[12,000],是否继续?"},
    };
    for (const auto& c : cases) {
        const int row = VisibleRow(g, QString::fromUtf8(c.Row));
        ASSERT_GE(row, 0) << c.Row;
        // Starts as true so that the expectation below fails if the typing never returns a
        // verdict.
        bool taken = true;
        const QStringList said = RefuseBoxesDuring([&] { taken = g.TypeAmount(row, c.Typed); });
        EXPECT_FALSE(taken) << c.Says;
        EXPECT_TRUE(said.join(u'\n').contains(QString::fromUtf8(c.Says)))
            << c.Says << ": " << said.join(u'\n').toStdString();
    }
    // All three refused entries on this unit must leave its amount at the initial 0.
    EXPECT_EQ(g.Value(main, "EN_AMOUNT"), 0) << "a refused amount leaves the row as it was";

    // Choosing the code locked the price, so the field is opened by hand to reach the price
    // checks.
    g.edtPrice2->SetReadOnly(false);
    EXPECT_EQ(g.edtPrice2->NumericPrec(), 2) << "a cent step shows two decimals";
    // With two decimals the field could not hold 10.005, which is the value that breaks the step
    // rule: 10.005 / 0.010 = 1000.5, not a whole number of steps.
    g.edtPrice2->SetNumericPrec(3);  // a third decimal typed anyway
    for (const auto& [price, says] :
         {std::pair{"0", "申购价格必须大于零!"}, std::pair{"10.005", "申购价格必须是0.010的整数倍"}}) {
        g.edtPrice2->SetValueText(QString::fromLatin1(price));
        bool taken = true;
        const QStringList said = RefuseBoxesDuring([&] { taken = g.edtPrice2Validate(); });
        EXPECT_FALSE(taken) << price;
        EXPECT_TRUE(said.join(u'\n').contains(QString::fromUtf8(says))) << price << ": " << said.join(u'\n').toStdString();
    }
}

TEST_F(IpoGrid, AccountAmountIsCutToTheUnitAndSentWithTheInstructionUnits)
{
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Choose(g, "732981SS"));
    const int account = VisibleRow(g, QStringLiteral("恒远价值精选股票"));
    // The account amount is cut down to the subscription unit before it is spread: 2500 with a
    // unit of 1000 becomes 2000.
    ASSERT_TRUE(g.TypeAmount(account, QStringLiteral("2500")));
    TTreeRowData* main = Row(g, QStringLiteral("价值精选-主单元"));
    // The account has a single unit here, so it takes the whole 2000 unless its own cash allows
    // less.
    EXPECT_EQ(g.Value(main, "EN_AMOUNT"), std::min(2000.0, g.Value(main, "EN_ENABLE_BUY")));
    EXPECT_DOUBLE_EQ(g.Value(main, "EN_BALANCE"), g.Value(main, "EN_AMOUNT") * 12.36);

    // An instruction unit cannot be unchecked and keeps its amount.
    const int equity = VisibleRow(g, QStringLiteral("稳健增长-权益单元"));
    // The click is ignored for a unit with an instruction: its tick stays "1" and its amount stays
    // 3000.
    g.ClickCheck(equity, false);
    EXPECT_EQ(g.Text(Row(g, QStringLiteral("稳健增长-权益单元")), "C_CHECK"), QStringLiteral("1"));
    EXPECT_EQ(g.Value(Row(g, QStringLiteral("稳健增长-权益单元")), "EN_AMOUNT"), 3000);

    g.Ipo.CashCheck = g.Ipo.PositionCheck = QStringLiteral("1");
    // Neither 0 nor -1, the two results this test expects, so a send that never returned would be
    // noticed.
    int result = -9;
    const QStringList said = RefuseBoxesDuring([&] { result = g.SendSubscriptions(false, false); });
    EXPECT_EQ(result, 0) << said.join(u'\n').toStdString();
    TKWQuery q;
    // Reads the stored orders back instead of relying on the return value. Sorting by unit makes
    // the comparison below independent of the order of sending.
    q.SetSQLText(QStringLiteral("select l_asset_id, l_entrust_amount, l_daily_instruction_no, c_launch_flag from tentrusts "
                                "where c_entrust_direction = 'C' order by l_asset_id"));
    q.Open();
    QStringList kept;
    for (q.First(); !q.Eof(); q.Next())
        kept << q.Fields(0).AsString() + QLatin1Char(':') + QString::number(q.Fields(1).AsFloat()) + QLatin1Char(':') +
                    q.Fields(2).AsString() + QLatin1Char(':') + q.Fields(3).AsString();
    // Each entry reads unit:amount:instruction:launch flag. Units 11 and 12 carry the instruction
    // number, while unit 21 was typed by hand and has 0 there.
    EXPECT_EQ(kept,
              (QStringList{QStringLiteral("11:3000:981095:7"), QStringLiteral("12:2000:981095:7"),
                           QStringLiteral("21:") + QString::number(g.Value(main, "EN_AMOUNT")) + QStringLiteral(":0:7")}));

    // The button closes the tree and resets the labels. With nothing left to add up, a further
    // send must return -1 and give the reason.
    g.btnNo->click();
    EXPECT_FALSE(g.kwtrqryEntrust->Active());
    EXPECT_EQ(g.labupamount->text(), QStringLiteral("0"));
    const QStringList none = RefuseBoxesDuring([&] { EXPECT_EQ(g.SendSubscriptions(false, false), -1); });
    EXPECT_TRUE(none.join(u'\n').contains(QStringLiteral("申购总量为零，无法下达委托！")));
}

TEST_F(IpoGrid, CheckBeforeSendCutsAccountAmountsAskingOnlyWhenTheSettingSaysSo)
{
    // Runs the same typing with the setting off and on; only the question may differ, not the
    // resulting amount.
    for (const bool ask : {false, true}) {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(2, 'Ipo_Entrust', 'chkFundTrunc', '%1')")
                 .arg(ask ? 1 : 0),
             QStringLiteral("toperconfigure"));
        // The ticket is created after the setting is written and anew in each round, so nothing
        // carries over from the round before.
        TfrmIpoGrid g(nullptr, nullptr, nullptr);
        ASSERT_TRUE(Choose(g, "732981SS"));
        TTreeRowData* main = Row(g, QStringLiteral("价值精选-主单元"));
        const int unit = VisibleRow(g, QStringLiteral("价值精选-主单元"));
        // Typed on the unit itself, 1500 is accepted as it stands; an amount typed on an account
        // is cut at once. The odd 500 is therefore still there when the check runs.
        ASSERT_TRUE(g.TypeAmount(unit, QStringLiteral("1500")));
        bool ok = false;
        QStringList said;
        if (ask) {
            // Has to be armed before the check starts, because a modal box holds up the call that
            // opens it. The box is only closed, and the check still returns true with the amount
            // cut.
            testing_support::WhenModal([&](QWidget* box) {
                said << testing_support::BoxText(box);
                testing_support::CloseBox(box);
            });
            ok = g.CheckBeforeSend();
        } else {
            said = RefuseBoxesDuring([&] { ok = g.CheckBeforeSend(); });
        }
        EXPECT_TRUE(ok) << ask;
        // No box may appear with the setting off, and one must appear with it on.
        EXPECT_EQ(said.isEmpty(), !ask) << said.join(u'\n').toStdString();
        if (ask) {
            EXPECT_TRUE(said.join(u'\n').contains(QStringLiteral("共1条委托数量不为最小申购数量整数倍,是否自动截位?")))
                << said.join(u'\n').toStdString();
        }
        EXPECT_EQ(g.Value(main, "EN_AMOUNT"), 1000) << ask << ": cut to the unit";
    }
}

TEST_F(IpoGrid, ACodeWithoutUpperAmountAsksFirstAndLimitsNothing)
{
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    // The question must be asked once, not again on the way out, and declining it leaves the tree
    // closed.
    QStringList said = RefuseBoxesDuring([&] { EXPECT_FALSE(Choose(g, "002981SZ")) << "declined"; });
    EXPECT_EQ(said.join(u'\n').count(QStringLiteral("申购数量上限为零,是否继续?")), 1) << said.join(u'\n').toStdString();
    EXPECT_FALSE(g.kwtrqryEntrust->Active());

    QStringList asked;
    // Arranges the answer before the same code is chosen again, so that this time loading goes on
    // past the question.
    testing_support::AnswerBoxes(&asked, 1);
    ASSERT_TRUE(Choose(g, "002981SZ"));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(g.labupamount->text(), QStringLiteral("0"));
    EXPECT_FALSE(g.InstructionColumnsShown());
    EXPECT_FALSE(Offered(g, "L_DAILY_INSTRUCTION_NO") || Offered(g, "EN_INSTR_AMOUNT"))
        << "nor offered without instruction rows";
    const int account = VisibleRow(g, QStringLiteral("恒远价值精选股票"));
    // An upper amount of zero stands for no limit and not for nothing allowed: 50,000 on the
    // account must go through without a box.
    said = RefuseBoxesDuring([&] { EXPECT_TRUE(g.TypeAmount(account, QStringLiteral("50000"))); });
    EXPECT_TRUE(said.isEmpty()) << "no upper amount to pass: " << said.join(u'\n').toStdString();
}

TEST_F(IpoGrid, WithoutUnitsEachAccountRowIsTypedOnAndSent)
{
    SetAccountMode(1);
    // Removes the instruction's rows so that no account starts with an amount; the instruction
    // columns are then hidden as well.
    bo_.exec(QStringLiteral("delete from tinstructionstock where l_daily_instruction_no = 981095"));
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Choose(g, "732981SS"));
    // No row is counted as a category node, since there are no units below the accounts.
    EXPECT_TRUE(g.FooterCountText().startsWith(QStringLiteral("0个分类结点;"))) << g.FooterCountText().toStdString();
    EXPECT_FALSE(g.InstructionColumnsShown());
    TTreeRowData* main = Row(g, QStringLiteral("恒远价值精选股票"));
    ASSERT_TRUE(main);
    ASSERT_TRUE(g.TypeAmount(main->Node->VisibleRowOf(), QStringLiteral("1500")));
    // The cut of 1500 to 1000 happens at typing, as for an account with units, but the amount
    // stays on the account's own row.
    EXPECT_EQ(g.Value(main, "EN_AMOUNT"), 1000) << "cut to the unit";
    g.Ipo.CashCheck = g.Ipo.PositionCheck = QStringLiteral("1");
    int result = -9;
    const QStringList said = RefuseBoxesDuring([&] { result = g.SendSubscriptions(false, false); });
    EXPECT_EQ(result, 0) << said.join(u'\n').toStdString();
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select l_asset_id, l_entrust_amount from tentrusts where c_entrust_direction = 'C'"));
    q.Open();
    // Accounts whose amount is zero produce no order, so exactly one is stored.
    ASSERT_EQ(q.RecordCount(), 1);
    // The amount was typed on an account row, yet the stored order names the unit below it, 21.
    EXPECT_EQ(q.Fields(0).AsInteger(), 21);
    EXPECT_EQ(q.Fields(1).AsFloat(), 1000);
}

}  // namespace
