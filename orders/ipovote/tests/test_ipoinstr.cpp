// The IPO subscription instruction page as chenjie works it against the demo desk: his units
// loaded, the issue checks that stop everything at the first failing unit, the cash check that
// stops hard or asks, and an issue over two units kept as one instruction of type "3".

#include "orders/ipovote/ipoinstr.h"

#include "framework/ui/business/k5public.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace orders;
using testing_support::RefuseBoxesDuring;

// Runs the page as operator 5 in account mode 2, with an extra code priced 0 and no stored
// preferences for that operator. The helpers call the page's own validation methods directly, so a
// test sees the same refusals as an operator without simulating keystrokes.
class IpoInstr : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        SetAccountMode(2);
        ActAs(QStringLiteral("5"));
        // A code without an issue price yet: the issuer types it.
        Exec(QStringLiteral("insert or replace into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, "
                            "c_market_no, c_stock_type, vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, "
                            "l_list_date, c_status, l_buy_unit, l_uplimited_amount, en_issue_price) values "
                            "('732990SS', '732990', '远航申购', '1', 'a', 'YHSG', 100, 0, 1, 0, '1', 100, 5000, 0)"),
             QStringLiteral("tstockinfo,tpriceinterval"));
        // Clears what operator 5 has stored, so amounts are spread by the rules that hold with no
        // preference set.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5"), QStringLiteral("toperconfigure"));
    }
    // Sets the code and then runs the validation by hand, returning its verdict. Boxes raised on
    // the way are refused and their texts dropped here, so a test that cares about the wording has
    // to call the validation itself.
    static bool Choose(TfrmIpoInstr& p, const char* inter)
    {
        p.BcStockCode1->SetInterCode(QString::fromLatin1(inter));
        bool ok = false;
        RefuseBoxesDuring([&] { ok = p.BcStockCode1Validate(); });
        return ok;
    }
    // Unlike Choose, this has no box handling around it, so it suits only prices that are expected
    // to pass without a message.
    static bool Price(TfrmIpoInstr& p, double price)
    {
        p.edtPrice->SetAsFloat(price);
        return p.edtPriceValidate();
    }
    // Compares the caption over all rows and returns the first match, or null when there is none;
    // callers have to check the pointer before using it.
    static TTreeRowData* Row(TfrmIpoInstr& p, const QString& caption)
    {
        for (TTreeRowData* r : p.AllRows())
            if (p.NodeCaption(r) == caption)
                return r;
        return nullptr;
    }
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    // Counts distinct instruction numbers, not lines: an instruction spread over two units has two
    // stock lines but still counts as 1.
    int Instructions(const char* code)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(distinct l_daily_instruction_no) from tinstructionstock where "
                                   "vc_inter_code = ?"),
                    {QString::fromLatin1(code)})
            .toInt();
    }
};

// Uses a code whose issue price is already known, so the price field is locked and the figures can
// be checked without typing anything.
TEST_F(IpoInstr, ChoosingTheCodeLoadsTheUnitsByAccountWithTheirFigures)
{
    TfrmIpoInstr p;
    ASSERT_TRUE(Choose(p, "732981SS"));
    EXPECT_EQ(p.Ipo.Direction, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(p.Ipo.Price, 12.36);
    EXPECT_DOUBLE_EQ(p.Ipo.MaxAmount, 12000);
    EXPECT_TRUE(p.edtPrice->isReadOnly()) << "the issue price stands";
    EXPECT_EQ(p.labupamount->text(), QStringLiteral("12,000"));
    // The upper balance is the maximum amount times the issue price: 12,000 * 12.36 = 148,320.
    EXPECT_EQ(p.lbupbalance->text(), QStringLiteral("148,320"));
    TTreeRowData* account = Row(p, QStringLiteral("恒远稳健增长混合"));
    TTreeRowData* equity = Row(p, QStringLiteral("稳健增长-权益单元"));
    TTreeRowData* fixed = Row(p, QStringLiteral("稳健增长-固收单元"));
    ASSERT_TRUE(account && equity && fixed);
    EXPECT_EQ(p.Value(account, "L_FUND_ID"), 1) << "the account's id out of its caption";
    EXPECT_EQ(p.Text(account, "l_layer_num"), QStringLiteral("1"));
    EXPECT_EQ(p.Text(equity, "l_layer_num"), QStringLiteral("2"));
    // The same figure sits in different columns: the account row carries it in EN_ASSET_ASSET, its
    // unit rows in EN_FUND_ASSET.
    EXPECT_DOUBLE_EQ(p.Value(account, "EN_ASSET_ASSET"), p.Value(equity, "EN_FUND_ASSET"))
        << "the account row shows the account's net value";
    EXPECT_GT(p.Value(equity, "EN_ENABLE_BALANCE"), 0);
    // The amount that can be bought is cash divided by price with the fraction cut off, not
    // rounded to the buy unit. Cash of 100,000 at 12.36 gives 8090.6, hence 8,090.
    EXPECT_EQ(p.Value(equity, "EN_ENABLE_BUY"), std::trunc(p.Value(equity, "EN_ENABLE_BALANCE") / 12.36));
    EXPECT_EQ(p.Units.size(), p.UnitRows().size());
    // The units of one account come in the order of their net value.
    EXPECT_LE(p.Value(p.UnitRows()[0], "EN_ASSET_ASSET"), p.Value(p.UnitRows()[1], "EN_ASSET_ASSET"));

    QStringList said;
    // The missing limit is a question, not a refusal. The box is therefore answered with 1 and its
    // text collected, and the validation is expected to succeed.
    testing_support::AnswerBoxes(&said, 1);
    p.BcStockCode1->SetInterCode(QStringLiteral("002981SZ"));
    EXPECT_TRUE(p.BcStockCode1Validate());
    EXPECT_EQ(said, QStringList{QStringLiteral("该证券的最高申购数量限额没有维护或者为0，是否下达？")});
}

TEST_F(IpoInstr, TypedAmountsAreRefusedWithTheirReasonAndAccountsSpreadOverUnits)
{
    TfrmIpoInstr p;
    ASSERT_TRUE(Choose(p, "732981SS"));
    // Amounts are typed by visible row number, so the tree is opened first and the unit rows have
    // a number to address.
    p.kwtrqryEntrust->FullExpand(true);
    TTreeRowData* equity = Row(p, QStringLiteral("稳健增长-权益单元"));
    ASSERT_TRUE(equity);
    const int row = p.VisibleRowOf(equity);
    // The third amount is worked out at run time as one above what the unit can buy. Its message
    // is matched only up to the bracket, because the figure behind it depends on the unit's cash.
    const struct {
        QString Typed;
        const char* Says;
    } cases[] = {
        {QStringLiteral("abc"), "请输入正确的申购数量！"},
        {QStringLiteral("-5"), "请输入正确的申购数量！"},
        {QString::number(p.Value(equity, "EN_ENABLE_BUY") + 1, 'f', 0), "指令数量超过可申购数量["},
    };
    for (const auto& c : cases) {
        // Starts as true, so a false afterwards can only come from TypeAmount itself.
        bool taken = true;
        const QStringList said = RefuseBoxesDuring([&] { taken = p.TypeAmount(row, c.Typed); });
        EXPECT_FALSE(taken) << c.Says;
        EXPECT_TRUE(said.join(u'\n').contains(QString::fromUtf8(c.Says))) << said.join(u'\n').toStdString();
    }
    TTreeRowData* account = Row(p, QStringLiteral("恒远稳健增长混合"));
    bool taken = true;
    // 13,000 lies above the issue's 12,000. This message ends in a question, and because the box
    // is refused, the amount is not taken.
    const QStringList said = RefuseBoxesDuring(
        [&] { taken = p.TypeAmount(p.VisibleRowOf(account), QStringLiteral("13000")); });
    EXPECT_FALSE(taken);
    EXPECT_TRUE(said.join(u'\n').contains(QStringLiteral("指令数量超过申购数量上限[12,000],是否继续?")))
        << said.join(u'\n').toStdString();

    // 2,500 on the account: cut to the unit of 1,000, then shared equally over its three
    // combination rows, the last taking the remainder.
    ASSERT_TRUE(p.TypeAmount(p.VisibleRowOf(account), QStringLiteral("2500")));
    // Collects the shares in row order. The fund filter is needed because UnitRows also holds the
    // units of other accounts.
    std::vector<double> amounts;
    for (TTreeRowData* r : p.UnitRows())
        if (p.Value(r, "L_FUND_ID") == 1) {
            amounts.push_back(p.Value(r, "EN_AMOUNT"));
            // Each row's balance follows from its own share, for example 667 * 12.36 = 8,244.12.
            EXPECT_DOUBLE_EQ(p.Value(r, "EN_BALANCE"), amounts.back() * 12.36);
        }
    // The shares add up to the amount after the cut: 666 + 667 + 667 = 2,000. Nothing is lost
    // although 2,000 does not divide by three.
    EXPECT_EQ(amounts, (std::vector<double>{666, 667, 667}));
    // The test ticks no row itself, yet the checked sum is the full 2,000, so rows that receive an
    // amount count as checked.
    EXPECT_DOUBLE_EQ(p.SumCheckedAmount(), 2000);
}

// The first checked unit that fails stops the whole issue with its reason; nothing goes out.
TEST_F(IpoInstr, IssueChecksStopAtTheFirstFailingUnit)
{
    // Prepare runs before the page is built, so the page starts from the changed desk state. Says
    // holds the part of the message that must appear.
    struct Case {
        const char* Name;
        const char* Code;
        const char* Unit;
        double Amount;
        std::function<void()> Prepare;
        const char* Says;
    };
    // The market case has to stay last. It changes a system parameter, the business date and the
    // clock, and nothing in the loop puts them back for a case that follows.
    const Case cases[] = {
        {"a valid instruction on the same code and combination", "732981SS", "稳健增长-权益单元", 1000, [] {},
         "账户(恒远稳健增长混合)单元(稳健增长-权益单元)已经申购过证券华辰申购(732981)不能重复申购！"},
        {"above the issue's maximum", "732990SS", "价值精选-主单元", 6000, [] {},
         "账户恒远价值精选股票申购数量不能超过最高数量限额5,000"},
        {"the market after its close", "732990SS", "价值精选-主单元", 1000,
         [this] {
             Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 40704"),
                  QStringLiteral("tsysparameter"));
             QDate date = testing_support::TestBusinessDate();
             // Moves forward to the first trading day of market 1. On a closed day the refusal
             // could have another reason than the hour.
             while (!IsTradeDay(date.toString(QStringLiteral("yyyyMMdd")).toInt(), QStringLiteral("1")))
                 date = date.addDays(1);
             Exec(QStringLiteral("update tfundinfo set l_business_date = %1").arg(date.toString(QStringLiteral("yyyyMMdd"))),
                  QStringLiteral("tfundinfo"));
             // The clock gets the same date as the funds' business date, so only the time of day,
             // 15:30, speaks against the instruction.
             testing_support::host::State().systemDateTime = QDateTime(date, QTime(15, 30));
         },
         "已闭市,不能下达申购指令。"},
    };
    for (const Case& c : cases) {
        c.Prepare();
        TfrmIpoInstr p;
        ASSERT_TRUE(Choose(p, c.Code)) << c.Name;
        // 732981SS brings its own price and the field is locked; 732990SS was inserted with price
        // 0, so a price has to be typed before amounts make sense.
        if (!p.edtPrice->isReadOnly()) {
            ASSERT_TRUE(Price(p, 1)) << c.Name;
        }
        p.kwtrqryEntrust->FullExpand(true);
        TTreeRowData* unit = Row(p, QString::fromUtf8(c.Unit));
        ASSERT_TRUE(unit) << c.Name;
        // The 6,000 of the second case is accepted here although the issue allows 5,000. On a unit
        // row that limit speaks only when the instruction is issued, which is what the case
        // checks.
        ASSERT_TRUE(p.TypeAmount(p.VisibleRowOf(unit), QString::number(c.Amount, 'f', 0))) << c.Name;
        // 732981SS already has an instruction on the desk, so the count is compared with its
        // earlier value and not with zero.
        const int before = Instructions(c.Code);
        // Starts at 0, the value a successful issue returns, so the -1 below must come from the
        // click.
        int result = 0;
        const QStringList said = RefuseBoxesDuring([&] { result = p.btnYesClick(); });
        EXPECT_EQ(result, -1) << c.Name;
        EXPECT_TRUE(said.join(u'\n').contains(QString::fromUtf8(c.Says)))
            << c.Name << ": " << said.join(u'\n').toStdString();
        EXPECT_EQ(Instructions(c.Code), before) << c.Name << ": nothing issued";
        EXPECT_TRUE(p.kwtrqryEntrust->Active()) << c.Name << ": the page keeps its input";
    }
}

// Units short of cash: a fund whose shortfall forbids stops hard, another asks "申购指令确认";
// declined nothing goes out, confirmed the instruction goes with both checks off.
TEST_F(IpoInstr, CashShortUnitsStopHardOrAsk)
{
    // Brings a unit into a shortfall in the only order that works: the amount goes in while the
    // cash still covers it, since TypeAmount refuses more than the unit can buy, and the price is
    // raised afterwards.
    const auto shortOf = [this](TfrmIpoInstr& p, const char* unit) {
        EXPECT_TRUE(Choose(p, "732990SS"));
        EXPECT_TRUE(Price(p, 1));
        p.kwtrqryEntrust->FullExpand(true);
        TTreeRowData* r = Row(p, QString::fromUtf8(unit));
        EXPECT_TRUE(r);
        EXPECT_TRUE(p.TypeAmount(p.VisibleRowOf(r), QStringLiteral("1000")));
        // The price goes up after the amount: the unit's cash no longer covers it.
        const double cash = p.Value(r, "EN_ENABLE_BALANCE");
        // The added 1 keeps the cost above the cash even when the cash is a round figure. With
        // 50,000 the price becomes 51 and 1,000 shares cost 51,000; with 50,500 it becomes 52.
        EXPECT_TRUE(Price(p, std::ceil(cash / 1000) + 1));
    };
    {
        TfrmIpoInstr p;
        shortOf(p, "稳健增长-权益单元");
        QString seen;
        // The handler has to be in place before the click, because btnYesClick does not return
        // while its modal box is open. Title and text are joined so that both can be checked after
        // the box is gone.
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
            seen = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        EXPECT_EQ(p.btnYesClick(), -1);
        EXPECT_TRUE(seen.contains(QStringLiteral("以下单元可用金额不足"))) << seen.toStdString();
        EXPECT_FALSE(seen.startsWith(QStringLiteral("申购指令确认"))) << "fund 1 forbids: no question";
    }
    EXPECT_EQ(Instructions("732990SS"), 0);
    // Declining comes first so that the count goes from 0 to 1. The other way round, the confirmed
    // instruction would already be there when the declined round looks for none.
    for (const bool confirm : {false, true}) {
        TfrmIpoInstr p;
        shortOf(p, "价值精选-主单元");
        QString seen;
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
            seen = box->windowTitle();
            QTest::mouseClick(testing_support::Child<QPushButton>(box, confirm ? "btnEnter" : "btnCancel"), Qt::LeftButton);
        });
        // Confirmed, the line still goes through the risk trial, whose cash rule warns.
        QString judged;
        // Registered only for the confirmed round, since a declined one ends before the trial.
        // Closing this box does not hold the instruction back: the result expected is still 0.
        if (confirm)
            testing_support::WhenModalNamed(QStringLiteral("frmJudgeRisk"), [&](QWidget* box) {
                judged = testing_support::BoxText(box);
                testing_support::CloseBox(box);
            });
        const int result = p.btnYesClick();
        EXPECT_EQ(seen, QStringLiteral("申购指令确认"));
        EXPECT_EQ(result, confirm ? 0 : -1) << confirm << " " << judged.toStdString();
        EXPECT_EQ(Instructions("732990SS"), confirm ? 1 : 0) << confirm;
    }
    // Only the confirmed round left an instruction on this code, so the query finds one line. The
    // two flags are read as one string, "00" meaning both are off.
    EXPECT_EQ(Scalar(QStringLiteral("select a.c_judge_availablebalance || a.c_judge_availableamount from tinstruction a, "
                                    "tinstructionstock b where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                    "b.vc_inter_code = '732990SS'"))
                  .toString(),
              QStringLiteral("00"))
        << "a confirmed shortfall is not judged";
}

// The two units belong to different accounts, which is why the head cannot name a single one and
// carries account 0.
TEST_F(IpoInstr, AnIssueOverTwoUnitsIsOneInstructionWithALinePerUnit)
{
    TfrmIpoInstr p;
    ASSERT_TRUE(Choose(p, "732990SS"));
    ASSERT_TRUE(Price(p, 2));
    p.kwtrqryEntrust->FullExpand(true);
    // Both amounts are multiples of the buy unit of 100, and their sum of 1,000 stays below the
    // issue's 5,000, so no limit check interferes.
    for (const auto& [unit, amount] : {std::pair{"稳健增长-固收单元", "600"}, std::pair{"价值精选-主单元", "400"}}) {
        TTreeRowData* r = Row(p, QString::fromUtf8(unit));
        ASSERT_TRUE(r) << unit;
        ASSERT_TRUE(p.TypeAmount(p.VisibleRowOf(r), QString::fromLatin1(amount))) << unit;
    }
    p.edtSummary->SetValueText(QStringLiteral("远航打新"));
    EXPECT_EQ(p.btnYesClick(), 0);
    // The opposite of a refused issue, where the dataset stays open with the operator's input.
    EXPECT_FALSE(p.kwtrqryEntrust->Active()) << "an issue resets the page";
    // Reads head and lines in one string. Grouping by instruction number lets the count and the
    // sum run over the joined lines: 2 lines, 600 + 400 = 1,000.
    EXPECT_EQ(
        Scalar(QStringLiteral(
                   "select a.c_instruction_type || '|' || a.l_group_id || '|' || a.c_power_type || '|' || a.vc_summary "
                   "|| '|' || a.l_fund_id || '|' || count(*) || '|' || sum(b.l_amount) || '|' || min(b.c_price_type) "
                   "from tinstruction a, tinstructionstock b where a.l_daily_instruction_no = b.l_daily_instruction_no "
                   "and b.vc_inter_code = '732990SS' and b.c_entrust_direction = 'C' group by a.l_daily_instruction_no"))
            .toString(),
        QStringLiteral("3|-100|1|远航打新|0|2|1000|1"))
        << "type 3, the batch group, the weight type, the summary, no account on a head of two lines";
}

}  // namespace
