// The checks and figures the entry forms run before issuing, over the demo desk: other
// instructions on the same security, higher-priority holdings, trading time, fact prices,
// repo interest, deposit expiry, the limit band and a modification against what was done.
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrissue.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrsqlexpr.h"
#include "orders/services/instr/instrrepo.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/business/k5public.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "testing/backoffice_fixture.h"
#include "testing/fakequerygate.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QPushButton>
#include <QTableView>

#include <set>

using testing_support::BoxText;
using testing_support::Child;
using testing_support::CloseBox;
using testing_support::WhenModal;

namespace {

using namespace instructions;

// Open instructions on 600000SS: fund 1 in two combinations, fund 2, and opposite ones.
class SameReverse : public EngineDesk {
protected:
    // Every row becomes an instruction header and one line of 100 shares with the same number.
    // Against direction Y, both W (9104) and X (9105) count as opposite; 9106 has a direction
    // without an opposite.
    void SetUp() override
    {
        EngineDesk::SetUp();
        struct Row {
            int no, fund, combi;
            const char* direction;
        } rows[] = {{9101, 1, 111, "Y"}, {9102, 1, 112, "Y"}, {9103, 2, 211, "Y"},
                    {9104, 1, 112, "W"}, {9105, 2, 211, "X"}, {9106, 1, 111, "7"}};
        for (const Row& r : rows) {
            Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                "l_basecombi_id, c_instruction_status, c_busin_class, c_etf_auto, "
                                "l_direct_instead_operator) values (%1, 0, %2, %3, '1', '1', '0', 2)")
                     .arg(r.no)
                     .arg(r.fund)
                     .arg(r.combi),
                 QString());
            // Number, modification index, fund and combination repeat those of the header, which
            // is what ties the line to it.
            Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                "l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, "
                                "c_amount_balance_flag, l_amount) values (%1, 0, %2, %3, '600000SS', '1', '%4', '0', 100)")
                     .arg(r.no)
                     .arg(r.fund)
                     .arg(r.combi)
                     .arg(QLatin1String(r.direction)),
                 QString());
        }
    }
};

// Collects the instruction numbers shown in one panel of the detail dialog. A set makes the
// comparison independent of row order. A panel that is absent gives the same empty set as a grid
// without rows, so a case expecting nothing accepts either.
std::set<int> GridNumbers(QWidget* dialog, const char* panel)
{
    std::set<int> found;
    auto* box = Child<QWidget>(dialog, panel);
    if (!box)
        return found;
    auto* grid = box->findChild<QTableView*>();
    QAbstractItemModel* m = grid->model();
    // The column is looked up by its heading, so the test does not depend on the column order. If
    // no heading matched, the cells at -1 would read as 0 and the comparison with real numbers
    // would fail.
    int col = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(QStringLiteral("指令序号"), Qt::CaseInsensitive) == 0)
            col = c;
    for (int r = 0; r < m->rowCount(); ++r)
        found.insert(m->index(r, col).data().toInt());
    return found;
}

// Each digit of a scope adds a group of instructions: 1 the other funds, 2 this very combination,
// 3 the fund's other combinations. For fund 1 and combination 111, "13" in direction Y therefore
// finds 9103 and 9102 but not 9101.
struct ScopeCase {
    const char* name;
    const char* same;     // HintSameStockInstr
    const char* reverse;  // HintReverseStockInstr
    const char* direction;
    std::set<int> sameFound, reverseFound;
};

// Runs every scope over the six instructions of SameReverse.
class SameReverseScopes : public SameReverse, public ::testing::WithParamInterface<ScopeCase> { };

TEST_P(SameReverseScopes, DetailListsTheInstructionsOfTheScope)
{
    const ScopeCase& c = GetParam();
    SetSysParam(10108, QStringLiteral("2"));  // detail mode
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr"), QString::fromLatin1(c.same));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintReverseStockInstr"),
               QString::fromLatin1(c.reverse));
    std::set<int> same, reverse;
    const bool any = !c.sameFound.empty() || !c.reverseFound.empty();
    // The dialog appears only if something is found. A hook set for a case without findings would
    // stay pending and could catch a later dialog.
    if (any)
        WhenModal([&](QWidget* dialog) {
            same = GridNumbers(dialog, "pnlSame");
            reverse = GridNumbers(dialog, "pnlReverse");
            // Going on is what makes the check return true below; the numbers have to be read
            // before this click closes the dialog.
            Child<QPushButton>(dialog, "btnGoOn")->click();
        });
    // The caller's place is fund 1, combination 111 in every case, so the expected sets follow
    // from the scopes and the direction alone.
    EXPECT_TRUE(
        CheckSameStockInstr(1, 111, QStringLiteral("1"), QString::fromLatin1(c.direction), QStringLiteral("600000SS")));
    // The sets stay empty when no dialog was expected, which is then exactly what the case asks
    // for.
    EXPECT_EQ(same, c.sameFound);
    EXPECT_EQ(reverse, c.reverseFound);
}

// In ThisCombiOnly the opposite scope is on as well but finds nothing, since combination 111 holds
// neither W nor X. OtherFundsOpposite finds 9105 of fund 2 and leaves out 9104, which belongs to
// fund 1.
INSTANTIATE_TEST_SUITE_P(Scopes, SameReverseScopes,
                         ::testing::Values(ScopeCase{"FundsOtherCombis", "3", "", "Y", {9102}, {}},
                                           ScopeCase{"OtherFundsAndOtherCombis", "13", "", "Y", {9102, 9103}, {}},
                                           ScopeCase{"Everywhere", "123", "123", "Y", {9101, 9102, 9103}, {9104, 9105}},
                                           ScopeCase{"SameOff", "", "123", "Y", {}, {9104, 9105}},
                                           ScopeCase{"ThisCombiOnly", "2", "2", "Y", {9101}, {}},
                                           // "7" has no opposite: only the same-direction statement runs
                                           ScopeCase{"NoOppositeOfSeven", "123", "123", "7", {9106}, {}},
                                           ScopeCase{"OtherFundsOpposite", "", "1", "Y", {}, {9105}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scope would find three instructions, so a true result without any dialog comes from the
// parameter and not from an empty search.
TEST_F(SameReverse, OffReadsNoSetting)
{
    SetSysParam(10108, QStringLiteral("0"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr"), QStringLiteral("123"));
    EXPECT_TRUE(CheckSameStockInstr(1, 111, QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("600000SS")));
    // No hook was set here and none may be left over from elsewhere.
    EXPECT_EQ(testing_support::PendingModalHooks(), 0);
}

// Mode 1 asks one question with a summary text in place of the grids. The button setting decides
// which answer has the focus.
TEST_F(SameReverse, SummaryAsksWithTheFocusedButton)
{
    SetSysParam(10108, QStringLiteral("1"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr"), QStringLiteral("3"));
    // An empty scope switches the opposite search off, so the text must not have a section for it
    // even though 9104 and 9105 exist.
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintReverseStockInstr"), QString());
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("1"));
    QString text;
    bool noFocused = false;
    WhenModal([&](QWidget* box) {
        text = BoxText(box);
        auto* no = Child<QPushButton>(box, "btnNo");
        // Read before the click, while the box still exists; the stored 1 makes "no" the default
        // button.
        noFocused = no->isDefault();
        no->click();
    });
    // Answering "no" stops the issue: the check returns false.
    EXPECT_FALSE(CheckSameStockInstr(1, 111, QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("600000SS")));
    EXPECT_TRUE(text.contains(QStringLiteral("恒远稳健增长混合"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("组合：蓝筹组合"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("存在同向指令："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("600000-浦发银行"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("存在反向指令"))) << text.toStdString();
    EXPECT_TRUE(noFocused);
    // nothing in the scope: no question
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr"), QStringLiteral("2"));
    // Combination 211 holds a Y and an X but no W, and the only W is in fund 1, outside scope 2.
    // No hook is set, so no box may open.
    EXPECT_TRUE(CheckSameStockInstr(2, 211, QStringLiteral("1"), QStringLiteral("W"), QStringLiteral("600000SS")));
}

// The security goes to the statements as a value: a quote in it matches itself.
TEST_F(SameReverse, CodeWithAQuoteMatchesItself)
{
    Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, c_instruction_status, c_busin_class, c_etf_auto, l_direct_instead_operator) "
                        "values (9107, 0, 1, 112, '1', '1', '0', 2)"),
         QString());
    // A doubled quote is how SQL writes one quote inside a literal, so the row holds 60'0 or
    // 1=1SS, the same text the check is given below.
    Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, c_amount_balance_flag, "
                        "l_amount) values (9107, 0, 1, 112, '60''0 or 1=1SS', '1', 'Y', '0', 100)"),
         QString());
    SetSysParam(10108, QStringLiteral("2"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr"), QStringLiteral("3"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintReverseStockInstr"), QString());
    std::set<int> same;
    WhenModal([&](QWidget* dialog) {
        same = GridNumbers(dialog, "pnlSame");
        Child<QPushButton>(dialog, "btnGoOn")->click();
    });
    EXPECT_TRUE(CheckSameStockInstr(1, 111, QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("60'0 or 1=1SS")));
    // Only the row with that exact code. 9102 lies in the same scope and direction but has another
    // code, so it must not appear.
    EXPECT_EQ(same, std::set<int>{9107});
}

class Checks : public EngineDesk { };

// A sale is refused while the same combination holds the security under investment type 3 as well,
// here held to maturity. The order line itself is of type 2, so the other holding is what decides.
TEST_F(Checks, HigherPriorityHoldingRefusesTheSale)
{
    SetSysParam(60586, QStringLiteral("1"));
    orders::IN_DAILYSTOCK line;
    line.vc_inter_code = QStringLiteral("600000SS");
    line.c_entrust_direction = QStringLiteral("2");
    line.c_invest_type = QStringLiteral("2");
    line.c_stock_control_type = QStringLiteral("0");
    // The combination must match that of the holding inserted below; the refusal names it.
    line.l_basecombi_id = 112;
    // The row starts with no shares; the cases change only its amount, so the amount alone decides
    // between passing and refusing.
    Exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                        "c_market_no, vc_report_code, c_invest_type, l_current_amount, c_position_flag) values "
                        "(9901, 20250101, 1, 11, 112, '600000SS', '1', '600000', '3', 0, '1')"),
         QString());
    // A row with 0 shares does not count as a holding; 100 shares refuse.
    struct Case {
        double amount;
        bool passes;
    } cases[] = {{0, true}, {100, false}};
    for (const Case& c : cases) {
        Exec(QStringLiteral("update tunitstock set l_current_amount = %1 where l_unit_id = 9901").arg(c.amount), QString());
        QString message;
        // The check gets a pointer to the line, so the line has to live for as long as the calls.
        EXPECT_EQ(CheckInstrHoldings({&line}, QStringLiteral("1"), false, message), c.passes) << c.amount;
        if (!c.passes) {
            EXPECT_EQ(message,
                      QStringLiteral(
                          "基金[恒远稳健增长混合]组合[成长组合]对证券[浦发银行(600000)]有持有到期的持仓，不允许下达！"));
        }
    }
    // exempt classes and the switch
    QString message;
    // The last case left 100 shares in place, so both calls below would be refused if the class O
    // or the switched-off parameter did not exempt them.
    EXPECT_TRUE(CheckInstrHoldings({&line}, QStringLiteral("O"), false, message));
    SetSysParam(60586, QStringLiteral("0"));
    EXPECT_TRUE(CheckInstrHoldings({&line}, QStringLiteral("1"), false, message));
}

// The answers are 1 within trading hours, 2 outside them while the day still has trading to come
// (before the opening, at noon), and 3 after the close.
TEST_F(Checks, TradingTimeAtServerTimes)
{
    SetSysParam(40704, QStringLiteral("1"));
    // the next weekday is a trade day of the demo calendar; the fund's day is that one
    QDate date = testing_support::TestBusinessDate().addDays(1);
    // Qt numbers Saturday 6 and Sunday 7, so a weekend is skipped in at most two steps.
    while (date.dayOfWeek() > 5)
        date = date.addDays(1);
    const QString day = date.toString(QStringLiteral("yyyyMMdd"));
    // The fund's day is moved along with the clock below, so that only the time of day differs
    // between the cases.
    Exec(QStringLiteral("update tfundinfo set l_business_date = %1 where l_fund_id = 1").arg(day),
         QStringLiteral("tfundinfo"));
    // Stops here if the calendar does not have the day as a trade day, since the expected answers
    // hold for trade days only.
    ASSERT_TRUE(IsTradeDay(day.toInt(), QStringLiteral("1")));
    struct Case {
        const char* time;
        int expected;
    } cases[] = {{"09:00:00", 2}, {"10:00:00", 1}, {"12:00:00", 2}, {"14:59:59", 1}, {"15:30:00", 3}};
    for (const Case& c : cases) {
        // Replaces the server time the host reports; the check must use that and not the clock of
        // the machine running the test.
        testing_support::host::State().systemDateTime = QDateTime(
            date, QTime::fromString(QString::fromLatin1(c.time), QStringLiteral("hh:mm:ss")));
        EXPECT_EQ(CheckInstrTradeTime(1, QStringLiteral("1"), QStringLiteral("1")), c.expected) << c.time;
    }
    SetSysParam(40704, QStringLiteral("0"));
    // The clock still stands at 15:30, where the check answered 3; with the parameter off it
    // answers 1 at once.
    EXPECT_EQ(CheckInstrTradeTime(1, QStringLiteral("1"), QStringLiteral("1")), 1);
}

// Some directions have a fixed price whatever was entered: T gives 0 and h gives 1. Otherwise an
// entered price is kept, and 0 is replaced by the last price or, failing that, by yesterday's
// close.
TEST_F(Checks, FactPrices)
{
    // Without a last price, 600016SS has only its close of 7.70 to fall back on.
    Exec(QStringLiteral("update tstockinfo set en_last_price = 0, en_yesterday_close_price = 7.70 where vc_inter_code = "
                        "'600016SS'"),
         QStringLiteral("tstockinfo"));
    struct Case {
        const char *code, *direction;
        double price, expected;
    } cases[] = {{"600000SS", "T", 8.1, 0},
                 {"600000SS", "h", 8.1, 1},
                 {"600000SS", "1", 8.1, 8.1},
                 {"600000SS", "1", 0, 7.85},
                 {"600016SS", "1", 0, 7.70}};
    for (const Case& c : cases)
        EXPECT_NEAR(GetFactPrice(QString::fromLatin1(c.code), QString::fromLatin1(c.direction), c.price), c.expected, 1e-9)
            << c.code << " " << c.direction << " " << c.price;
}

// Class 5 gets a figure above the entered rate (2.03 for 2.0), class 6 one below it (2.96 for
// 3.0). Other classes and the switched-off parameter give 0.
TEST_F(Checks, RepoInterestOnTheGrid)
{
    struct Case {
        const char* on;
        const char* busin;
        double rate, expected;
    } cases[] = {{"1", "1", 2.0, 0}, {"1", "5", 2.0, 2.03}, {"1", "6", 3.0, 2.96}, {"0", "5", 2.0, 0}};
    for (const Case& c : cases) {
        // Set for every case, because the last one turns the parameter off.
        SetSysParam(50401, QString::fromLatin1(c.on));
        EXPECT_NEAR(CalcRepoInterest(QStringLiteral("204007SS"), QString::fromLatin1(c.busin), c.rate), c.expected, 1e-9)
            << c.busin << " " << c.rate;
    }
    // The last case left the parameter off. It has to be on here, or the 0 below would come from
    // the switch and not from the security.
    SetSysParam(50401, QStringLiteral("1"));
    EXPECT_EQ(CalcRepoInterest(QStringLiteral("600000SS"), QStringLiteral("5"), 2.0), 0.0);  // no repo days
}

// Counted from 20250120, the units are 1 days, 2 weeks, 3 months, 4 quarters and 5 years: two
// weeks end on 20250203, two quarters on 20250720.
TEST_F(Checks, DepositExpiryByUnitOfTheLimitTime)
{
    struct Case {
        const char* unit;
        int limit, draw, expected;
    } cases[] = {{"4", 2, 0, 20250720}, {"5", 1, 0, 20260120}, {"1", 10, 0, 20250130},
                 {"2", 2, 0, 20250203}, {"3", 1, 0, 20250220}, {"4", 2, 20250301, 20250301}};
    for (const Case& c : cases) {
        IN_DAILYDEPOSIT line;
        line.c_limit_unit = QString::fromLatin1(c.unit);
        line.l_limit_time = c.limit;
        // A draw date other than 0 wins over the term: the last case would give 20250720 by its
        // term and gives 20250301.
        line.l_draw_date = c.draw;
        EXPECT_EQ(CalcDepositExpireDate(20250120, {&line}, QStringLiteral("X"), QStringLiteral("1")), c.expected)
            << c.unit << " " << c.limit;
    }
    // Without deposit lines there is no term to add, and the start date comes back unchanged.
    EXPECT_EQ(CalcDepositExpireDate(20250120, {}, QStringLiteral("X"), QStringLiteral("1")), 20250120);
}

// Results: 0 when the band does not apply, 1 when the operator accepts a price outside it, 255
// when the price is refused. The message is filled for the caller.
TEST_F(Checks, LimitBand)
{
    // The band applies on the fund's own business day, so the date is read from the fund and not
    // written into the test.
    const int today = Scalar(QStringLiteral("select l_business_date from tfundinfo where l_fund_id = 1")).toInt();
    bool allow = false;
    QString message;
    // both limits 0: no band
    EXPECT_EQ(CheckPriceLimits(allow, true, today, 0, 0, 100, QStringLiteral("1"), QStringLiteral("1"), message, 1,
                               QStringLiteral("600000SS")),
              0);
    // At 2 a price outside the band is refused outright: 9 is above 8.5, a box says so, and
    // closing it cannot let the price through.
    SetSysParam(10124, QStringLiteral("2"));
    WhenModal([](QWidget* box) { CloseBox(box); });
    EXPECT_EQ(CheckPriceLimits(allow, true, today, 7, 8.5, 9, QStringLiteral("1"), QStringLiteral("1"), message, 1,
                               QStringLiteral("600000SS")),
              255);
    // Prices appear without trailing zeros, 9 and 8.5, and the security by its name.
    EXPECT_EQ(message, QStringLiteral("浦发银行指令价格(9)必须在涨跌停范围之内(7,8.5)"));
    // another day, an exempt type or kind: not applicable
    EXPECT_EQ(CheckPriceLimits(allow, false, 20200101, 7, 8.5, 9, QStringLiteral("1"), QStringLiteral("1"), message, 1,
                               QStringLiteral("600000SS")),
              0);
    EXPECT_EQ(CheckPriceLimits(allow, false, today, 7, 8.5, 9, QStringLiteral("R"), QStringLiteral("1"), message, 1,
                               QStringLiteral("600000SS")),
              0);
    // At 1 the operator may decide, provided that allow is true as well.
    SetSysParam(10124, QStringLiteral("1"));
    allow = true;
    WhenModal([](QWidget* box) { CloseBox(box); });  // "是"
    EXPECT_EQ(CheckPriceLimits(allow, true, today, 7, 8.5, 9, QStringLiteral("1"), QStringLiteral("4"), message, 1,
                               QStringLiteral("600000SS")),
              1);
    allow = false;
    // Same price and same parameter, but allow is false: refused with 255 and without a question,
    // hence no hook.
    EXPECT_EQ(CheckPriceLimits(allow, true, today, 7, 8.5, 9, QStringLiteral("1"), QStringLiteral("4"), message, 1,
                               QStringLiteral("600000SS")),
              255);
}

// Value kind 2 compares quantities and 1 amounts of money; instruction kind 2 is a preset
// instruction and 1 one of the day. A preset quantity must exceed what was dealt: 300 is refused
// and 301 passes, even with 400 entrusted. A day instruction may not fall below what was
// entrusted: 350 is refused against 400.
TEST_F(Checks, ModificationAgainstWhatWasDone)
{
    struct Case {
        int valueKind, instrKind;
        double dealt, entrusted, value;
        int expected;
        const char* refusal;
    } cases[] = {
        {2, 2, 300, 400, 300, 0, "预置指令修改，指令数量不能小于或等于已成交数量"},
        {2, 2, 300, 400, 301, 1, nullptr},
        {2, 1, 300, 400, 350, 0, "当日指令修改，指令数量不能小于已委托数量"},
        {1, 1, 300, 200, 250, 0, "当日指令修改，指令金额不能小于已成交金额"},
        {1, 1, 300, 400, 400, 1, nullptr},
    };
    for (const Case& c : cases) {
        QString shown;
        // Only a refusal opens a box; a hook set for the passing cases would wait for a dialog
        // that does not come.
        if (c.refusal)
            WhenModal([&](QWidget* box) {
                shown = BoxText(box);
                CloseBox(box);
            });
        // Every figure is passed twice with the same value, once as quantity and once as amount,
        // so the value kind alone decides which pair and which wording is used. In the fourth case
        // 250 exceeds the 200 entrusted but is below the 300 dealt, which is enough to refuse it.
        EXPECT_EQ(
            CheckModifyAgainstDone(c.valueKind, c.instrKind, c.dealt, c.dealt, c.entrusted, c.entrusted, c.value, c.value),
            c.expected);
        if (c.refusal) {
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.refusal))) << shown.toStdString();
        }
    }
}

// The band belongs to an operator, a fund and a security together; where none is kept, any price
// passes, as 20.0 does for fund 3.
TEST_F(Checks, OperatorPriceBand)
{
    SetSysParam(50301, QStringLiteral("1"));
    EXPECT_TRUE(CheckOperatorPriceRange(2, 1, QStringLiteral("600000SS"), 8.0));   // inside
    EXPECT_TRUE(CheckOperatorPriceRange(2, 3, QStringLiteral("600000SS"), 20.0));  // no band for fund 3
    QString shown;
    // Set only now, since the two passing calls above must not open a box.
    WhenModal([&](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    EXPECT_FALSE(CheckOperatorPriceRange(2, 1, QStringLiteral("000001SZ"), 14.0));  // level 2 refuses
    EXPECT_TRUE(shown.contains(QStringLiteral("指令价格应该在价格区间内(10.000<=price<=13.000)"))) << shown.toStdString();
    SetSysParam(50301, QStringLiteral("0"));
    // The same price of 14.0 that was just refused: with the parameter off the band is not looked
    // at.
    EXPECT_TRUE(CheckOperatorPriceRange(2, 1, QStringLiteral("000001SZ"), 14.0));
}

// Both functions answer -1 when there is nothing to return: no issue row, an issue not tendered on
// price, or no rate for the currency pair. A caller has to test for it before calculating with the
// result.
TEST_F(Checks, BondFacePriceAndCurrencyRates)
{
    EXPECT_DOUBLE_EQ(GetBondFacePrice(QStringLiteral("113050SS")), 100.0);  // tendered on price
    EXPECT_DOUBLE_EQ(GetBondFacePrice(QStringLiteral("600000SS")), -1.0);   // no issue row
    // Only the tender target changes, so the -1 that follows comes from it and not from a missing
    // row.
    Exec(QStringLiteral("update tstockissueinfo set c_bid_target = '3' where vc_inter_code = '113050SS'"), QString());
    EXPECT_DOUBLE_EQ(GetBondFacePrice(QStringLiteral("113050SS")), -1.0);
    // A currency against itself is 1 by definition; the pair below takes its rate from the demo
    // desk.
    EXPECT_DOUBLE_EQ(GetCurrencyRate(QStringLiteral("CNY"), QStringLiteral("CNY"), 1), 1.0);
    EXPECT_NEAR(GetCurrencyRate(QStringLiteral("HKD"), QStringLiteral("CNY"), 1), 0.9152, 1e-9);
    EXPECT_DOUBLE_EQ(GetCurrencyRate(QStringLiteral("EUR"), QStringLiteral("CNY"), 1), -1.0);
}

// An entry of the list is a class alone or a class followed by its second key. E exempts the class
// E, while C1 exempts C only together with 1, so C with 2 is judged.
TEST_F(Checks, RiskExemptBusinesses)
{
    SetSysParam(60660, QStringLiteral("C1,E"));
    EXPECT_FALSE(IsRiskJudgedBusiness(QStringLiteral("E"), QStringLiteral("1"), QString()));
    EXPECT_FALSE(IsRiskJudgedBusiness(QStringLiteral("C"), QStringLiteral("1"), QString()));
    EXPECT_TRUE(IsRiskJudgedBusiness(QStringLiteral("C"), QStringLiteral("2"), QString()));
    // Entries are compared whole: the 1 at the end of C1 does not exempt class 1.
    EXPECT_TRUE(IsRiskJudgedBusiness(QStringLiteral("1"), QStringLiteral("1"), QString()));
}

TEST_F(Checks, SpecialBoundsCompanyRowFirst)
{
    RSpecBusinProperty p{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2"), 0, 0,
                         QStringLiteral("1")};
    // The record goes in with its keys and comes back with the limits; without a match there would
    // be no limits to test, so the test ends here.
    ASSERT_TRUE(GetSpecBusinProperty(p));
    EXPECT_DOUBLE_EQ(p.UpLimit, 0.05);  // company 1's, before the general 0.10
    double lower = 0, upper = 0;
    EXPECT_EQ(GetSpecialBounds(QStringLiteral("600000SS"), lower, upper, QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("1"), 10.0, 10.6),
              2);
    EXPECT_NEAR(upper, 10.5, 1e-9);
    EXPECT_NEAR(lower, 9.5, 1e-9);
    // no row: no bounds, by control type
    EXPECT_EQ(GetSpecialBounds(QStringLiteral("600000SS"), lower, upper, QStringLiteral("2"), QStringLiteral("2"),
                               QStringLiteral("1"), 10.0, 10.6),
              0);
    EXPECT_EQ(GetSpecialBounds(QStringLiteral("600000SS"), lower, upper, QStringLiteral("2"), QStringLiteral("1"),
                               QStringLiteral("1"), 0, 10),
              3);
    // All keys are empty: this is treated as an error of the caller and raises, instead of
    // answering "not found".
    RSpecBusinProperty empty{};
    EXPECT_THROW(GetSpecBusinProperty(empty), KwError);
}

// The asset has to be asked for first, as that brings the figures up to date. The change is then
// the present asset less the latest stored fund value.
TEST_F(Checks, FundAssetAfterItsRefresh)
{
    const double asset = GetFundAsset(1);
    EXPECT_GT(asset, 0.0);
    // Scalar gives one value, so the descending date order is what makes it the latest day's.
    const double last = Scalar(QStringLiteral("select en_fund_value from THISFUNDASSET where l_fund_id = 1 order by "
                                              "l_date desc"))
                            .toDouble();
    EXPECT_NEAR(GetFundValueChange(1), asset - last, 0.01);
}

// The last trade day is the greatest date flagged as one in the general calendar, type 00. The
// second half shows what happens once no calendar is kept.
TEST_F(Checks, LastMaintainedTradeDayAndSpan)
{
    const int last = GetLastMaintainedTradeDay();
    EXPECT_EQ(last, Scalar(QStringLiteral("select max(l_date) from TMarketTradeDay where vc_tradeday_type = '00' and "
                                          "c_trade_flag = '1'"))
                        .toInt());
    // Both calendar tables are emptied, so the span finds no trade day in either of them.
    Exec(QStringLiteral("delete from TMarketTradeDay"), QString());
    Exec(QStringLiteral("delete from TTradeDate"), QString());
    try {
        GetTradeDaySpan(7, QStringLiteral("1"));
        // Reached only if nothing was thrown. FAIL records the failure and returns; it does not
        // throw, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("系统交易日没有维护，请确认！"));
    }
}

// A futures code is bound when its last trading day is read: one with quotes gets its own day
// through the statement a plain code takes.
TEST_F(Checks, TheLastTradeDayOfACodeWithQuotesIsReadThroughTheSameStatement)
{
    // The quote stands in the middle, at the start and at the end. Each code has its own last day,
    // so a row found for the wrong code shows in the result.
    const struct {
        const char* code;
        int last;
    } cases[] = {{"IF01ZJ", 20270108}, {"IF'01ZJ", 20270111}, {"'IF01ZJ", 20270112}, {"IF01ZJ'", 20270113}};
    for (const auto& c : cases) {
        // Doubled for the literals of the two inserts only. The check further down gets the code
        // as it is.
        const QString code = QString::fromLatin1(c.code).replace(QStringLiteral("'"), QStringLiteral("''"));
        Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                            "c_stock_type) values ('%1', '%1', '%1', '7', 'R')")
                 .arg(code),
             QString());
        Exec(QStringLiteral("insert into tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, "
                            "en_margin_ratio, l_last_trade_date) values ('%1', '7', 'IF', 300, 0.12, %2)")
                 .arg(code)
                 .arg(c.last),
             QStringLiteral("tstockinfo,tfuturesinfo"));
    }
    // Taken once before the loop, so all four checks run with the same start date.
    const int today = GetFundBusinessDate(1);
    QStringList plain;
    for (const auto& c : cases) {
        IN_DAILYSTOCK line;
        line.l_fund_id = 1;
        line.vc_inter_code = QString::fromLatin1(c.code);
        line.c_invest_type = QStringLiteral("a");
        QString message;
        int rc = 0, last = 0;
        // A new gate for each code, so the statements counted below belong to this call alone. The
        // handler passes them on, which is why real rows still come back.
        testing_support::FakeQueryGate gate;
        gate.setHandler(&testing_support::ForwardedGateReply);
        // The end date 20271231 lies after all four last trading days, so every code is refused
        // and the day that was read appears in last.
        EXPECT_FALSE(CheckInstrStockDates(today, 20271231, false, {&line}, message, rc, false, last, QStringLiteral("1"),
                                          QStringLiteral("0")))
            << c.code;
        EXPECT_EQ(last, c.last) << c.code;
        EXPECT_TRUE(message.contains(QStringLiteral("的最后交易日("))) << c.code << message.toStdString();
        const QStringList sent = gate.queries().filter(QStringLiteral("TFuturesInfo"), Qt::CaseInsensitive);
        // Exactly one read of the futures table per code; a second statement for codes with a
        // quote would show here.
        EXPECT_EQ(sent.size(), 1) << c.code;
        // The first, plain code sets the pattern. The codes differ, so equal statement texts are
        // possible only if the code is not part of the text but bound to it.
        if (plain.isEmpty())
            plain = sent;
        else
            EXPECT_EQ(sent, plain) << c.code;
    }
}

// Interest enters the cost price for type 2 only. For type 1 the expression does not mention the
// second table at all, so a query may use it without joining that table.
TEST(CostExpressions, InterestOnlyForBonds)
{
    EXPECT_FALSE(
        BuildCostPriceSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1")).contains(QStringLiteral("b.")));
    // Two guards are part of the expected text: a holding of 0 shares gives 0 instead of a
    // division by zero, and nvl turns missing interest into 0, since a null would make the whole
    // sum null.
    EXPECT_EQ(
        BuildCostPriceSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("2")),
        QStringLiteral("(case when a.l_current_amount+a.l_sale_amount = 0 then 0        else (a.en_untransfered_invest "
                       "+ a.en_buy_balance + a.en_buy_fee + nvl(b.en_bond_interest_invest,0)) /"
                       "(a.l_current_amount+a.l_sale_amount) end) "));
    // The net asset expression has a single subtraction.
    EXPECT_EQ(BuildNetAssetSql(QStringLiteral("x")).count(QLatin1Char('-')), 1);
}

TEST_F(Checks, HoldingProfitOverTheCostPrice)
{
    // 2,000,000 shares of 600000SS in combination 111 cost 15,200,000 (7.60 each)
    const double cost = Scalar(
                            QStringLiteral("select (en_untransfered_invest + en_buy_balance + en_buy_fee) / "
                                           "(l_current_amount + l_sale_amount) from tunitstock where l_basecombi_id = 111 "
                                           "and vc_inter_code = '600000SS'"))
                            .toDouble();
    // With a cost of 7.60 the profit is (8.0 - 7.6) × 1000 = 400. The cost is taken from the
    // holding with the formula used for shares, so the test follows the desk's figures if they
    // change.
    EXPECT_NEAR(CalcHoldingProfit(111, QStringLiteral("600000SS"), 1000, 8.0), (8.0 - cost) * 1000, 1e-6);
}

// A futures combination: long value less cost, short cost less value, an empty line nothing,
// and a Hong Kong line converted at the day's rate.
TEST_F(Checks, HoldingValueOfLongShortAndForeignLines)
{
    // The two prices, 4000 and 10, are the ones the sums in the table below are worked out with.
    Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                        "c_asset_class, en_last_price) values ('IF9901CF', 'IF9901', '股指9901', '7', 'f', '9', 4000), "
                        "('09901HK', '09901', '港股9901', 'H', '1', '2', 10)"),
         QString());
    struct Line {
        int unit;
        const char *code, *flag, *currency;
        int amount;
        double cost;
    } lines[] = {{99001, "IF9901CF", "1", "CNY", 2, 7000},  // 8000 - 7000
                 {99002, "IF9901CF", "2", "CNY", 1, 4500},  // 4500 - 4000
                 {99003, "IF9901CF", "1", "CNY", 0, 900},   // nothing held
                 {99004, "09901HK", "1", "HKD", 100, 0}};   // 1000 HKD at 0.9
    // The unit number fills %1 in both places, so every line also has a stockholder of its own,
    // such as H99001.
    for (const Line& l : lines)
        Exec(QStringLiteral(
                 "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                 "vc_inter_code, c_market_no, vc_report_code, c_invest_type, l_current_amount, "
                 "en_current_cost, c_position_flag, vc_currency_no, vc_stockholder_id) values (%1, 20250102, 9, 99, "
                 "999, '%2', '7', 'x', '1', %3, %4, '%5', '%6', 'H%1')")
                 .arg(l.unit)
                 .arg(QLatin1String(l.code))
                 .arg(l.amount)
                 .arg(l.cost)
                 .arg(QLatin1String(l.flag), QLatin1String(l.currency)),
             QString());
    // The rate carries the same date as the holdings, 20250102, because it is the rate of the day
    // that counts.
    Exec(QStringLiteral("insert into TCurrencyRate (l_date, vc_currency_source, vc_currency_target, l_set_no, en_mid_price) "
                        "values (20250102, 'HKD', 'CNY', 0, 0.9)"),
         QString());
    // The builder returns only an expression for the given table aliases. It becomes a query here,
    // with both tables joined by the security code and limited to combination 999.
    const auto value = [this](const QString& currency) {
        QString sum;
        BuildHoldingValueSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), currency, sum);
        return Scalar(QStringLiteral("select ") + sum +
                      QStringLiteral(" from tunitstock a, tstockinfo b where a.vc_inter_code = b.vc_inter_code "
                                     "and a.l_basecombi_id = 999"))
            .toDouble();
    };
    // Without a target currency nothing is converted, and the 1000 HKD count as 1000. The empty
    // line adds 0 although it has a cost of 900.
    EXPECT_NEAR(value(QString()), 1000 + 500 + 1000, 1e-6);
    // Only the Hong Kong line changes: 1000 × 0.9 = 900. The other lines are in CNY already.
    EXPECT_NEAR(value(QStringLiteral("CNY")), 1000 + 500 + 900, 1e-6);
}

// Looks either among the fund's own pools or among the company's. If no pool holds the security,
// the answer is the word 无 and not an empty string.
TEST_F(Checks, StockPoolOfASecurity)
{
    struct Case {
        bool company;
        int fund;
        const char* code;
        const char* pool;
    } cases[] = {
        {false, 1, "600000SS", "恒远重点池"},  // the fund's deepest pool
        {false, 1, "000002SZ", "恒远投资池"}, {false, 2, "600000SS", "无"},
        {true, 1, "600000SS", "核心池"},  // company pools down to the one the fund's pool names
        {true, 1, "000002SZ", "无"},      // no company pool holds it
        {true, 2, "600000SS", "重点池"},  // no fund pool: the deepest company pool
    };
    for (const Case& c : cases) {
        QString name;
        EXPECT_EQ(GetStockPoolOfSecurity(c.company, c.fund, QString::fromLatin1(c.code), name, QStringLiteral("5")),
                  QString::fromUtf8(c.pool))
            << c.company << " " << c.fund << " " << c.code;
        // The pool comes back both as result and through the parameter, and the two must agree.
        EXPECT_EQ(name, QString::fromUtf8(c.pool));
    }
}

// An item is found by the key before its bar. Key 4 takes out one of the five; a key that is not
// in the list changes nothing.
TEST(PriceModes, RemovalOrder)
{
    QStringList list = {QStringLiteral("1|限价"), QStringLiteral("4|不限价"), QStringLiteral("5|最优价"),
                        QStringLiteral("A|目标价"), QStringLiteral("B|区间价")};
    DeleteListItemByKey(list, QStringLiteral("4"));
    EXPECT_EQ(list.size(), 4);
    DeleteListItemByKey(list, QStringLiteral("Z"));
    EXPECT_EQ(list.size(), 4);
}

// An item's place in a list: whole items only, spaces around them ignored, any separator.
TEST(ItemLists, PositionOfTheItem)
{
    struct Case {
        const char *item, *list, *separator;
        int position;
    } cases[] = {
        {"1", "11,12,1", ",", 3}, {"1", "11,12", ",", 0}, {"12", "11, 12 ,13", ",", 2},
        {"", "1,,2", ",", 0},     {"3", "1;2;3", ";", 3}, {"3", "1;2;3", ",", 0},
        {"2", "", ",", 0},        {" 2", "2", ",", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsItemInList(QString::fromLatin1(c.item), QString::fromLatin1(c.list), QString::fromLatin1(c.separator)),
                  c.position)
            << c.item << " in " << c.list;
}

// Class V keeps the modes 1 and A and loses the seven keys checked below.
TEST_F(Checks, PriceModeListForClassV)
{
    QStringList list;
    RefreshPriceModeList(list, QStringLiteral("V"), QStringLiteral("1"), 8.0, false, QStringLiteral("600000SS"));
    QStringList keys;
    // An item reads key|name; only the key is compared, so the wording of a mode may change.
    for (const QString& item : list)
        keys << item.section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(keys.contains(QStringLiteral("A")));
    for (const char* gone : {"4", "5", "B", "C", "D", "8", "3"})
        EXPECT_FALSE(keys.contains(QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(keys.contains(QStringLiteral("1")));
}

}  // namespace

namespace {

TEST_F(Checks, EtfPriceAgainstItsReferenceValue)
{
    // per unit: 100 × 7.85 + 1,600 (or 1,500) of cash with a 10 % premium (or discount), 150 cash, 1,000 units
    EXPECT_NEAR(GetEtfIopvPrice(QStringLiteral("510990"), QStringLiteral("P")), 2.695, 1e-9);
    EXPECT_NEAR(GetEtfIopvPrice(QStringLiteral("510990"), QStringLiteral("Q")), 2.285, 1e-9);
    RefreshMemStore(QStringLiteral("tstockinfo"));
    SetSysParam(40413, QStringLiteral("1"));
    // Direction 1 is measured against 2.695 and direction 2 against 2.285, and a price above the
    // figure is refused. That is why 2.60 passes in direction 1 and fails in direction 2.
    struct Case {
        const char* direction;
        double price;
        bool passes;
    } cases[] = {{"1", 2.60, true}, {"1", 2.80, false}, {"2", 2.60, false}, {"2", 2.20, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckEtfIopvPrice(QStringLiteral("510990SS"), QString::fromLatin1(c.direction), false, c.price), c.passes)
            << c.direction << " " << c.price;
    WhenModal([](QWidget* box) { CloseBox(box); });  // "是"
    // The same price of 2.80 was refused above. With the third argument true the operator is asked
    // instead, and "yes" lets it pass.
    EXPECT_TRUE(CheckEtfIopvPrice(QStringLiteral("510990SS"), QStringLiteral("1"), true, 2.80));
    SetSysParam(40413, QStringLiteral("0"));
    // Asking is off and no hook is set, so the pass comes from the parameter alone.
    EXPECT_TRUE(CheckEtfIopvPrice(QStringLiteral("510990SS"), QStringLiteral("1"), false, 2.80));
}

}  // namespace

namespace {

// The two functions are inverse to each other: the yield worked out from 98.5 must lead back to
// 98.5 within a cent.
TEST_F(Checks, BondPriceAndYieldAgree)
{
    const double yield = GetBondYield(QStringLiteral("113050SS"), 20250101, QStringLiteral("1"), 98.5);
    // 0 is the answer when no yield is found, so the way back is worth testing only with a
    // positive one.
    EXPECT_GT(yield, 0.0);
    EXPECT_NEAR(GetBondPrice(1, QStringLiteral("113050SS"), 20250101, QStringLiteral("1"), yield), 98.5, 0.01);
    EXPECT_EQ(GetBondYield(QStringLiteral("113050SS"), 20250101, QStringLiteral("1"), 0.5), 0.0);  // far above 100 %
}

// The repo rate with the back office's fee function: the same fees as order services' own
// figure, the combination's holder of the day first, five decimals on the interbank market.
TEST_F(Checks, RepoActualPriceWithTheBackOfficeFees)
{
    // The stores are reloaded first, so that both calculations start from the tables as they are
    // now.
    RefreshMemStore(QStringLiteral("tstockinfo,tentruststockholder,ttradeseat"));
    // The last case holds the money for 3 days against a term of 7; the two calculations must
    // agree on that as well.
    struct Case {
        const char *code, *busin;
        int days, hold;
    } same[] = {{"204007SS", "5", 7, 7}, {"131805SZ", "5", 7, 7}, {"131805SZ", "6", 7, 7}, {"131805SZ", "6", 7, 3}};
    for (const Case& c : same) {
        const QString code = QString::fromLatin1(c.code), busin = QString::fromLatin1(c.busin);
        EXPECT_NEAR(GetRepoActualPrice(1, 111, code, busin, c.days, c.hold, 2.0),
                    orders::CalcRepoActualPrice(1, 111, code, busin, c.days, c.hold, 2.0), 1e-9)
            << c.code << " " << c.busin << " " << c.hold;
    }
    // A class that is not a repo, or a term of 0 days as in the next line, returns the entered
    // rate unchanged.
    EXPECT_EQ(GetRepoActualPrice(1, 111, QStringLiteral("131805SZ"), QStringLiteral("1"), 7, 7, 2.0), 2.0);
    EXPECT_EQ(GetRepoActualPrice(1, 111, QStringLiteral("131805SZ"), QStringLiteral("5"), 0, 7, 2.0), 2.0);

    // combination 111's own holder has no fee row of its own: the general row (0.001) counts
    Exec(QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, "
                        "c_default_status, l_basecombi_id) values (1, '2', '0899100111', '', '1', 111)"),
         QString());
    // The fee is spread over a year and added to the rate: 2 + 0.001 × 36500 / 7 = 7.214, to three
    // decimals on this market.
    EXPECT_NEAR(GetRepoActualPrice(1, 111, QStringLiteral("131805SZ"), QStringLiteral("5"), 7, 7, 2.0), 7.214, 1e-9);
    // Combination 112 does not get the holder of 111. Its 2.521 corresponds to a fee of 0.0001: 2
    // + 0.0001 × 36500 / 7.
    EXPECT_NEAR(GetRepoActualPrice(1, 112, QStringLiteral("131805SZ"), QStringLiteral("5"), 7, 7, 2.0), 2.521, 1e-9);

    // Expects the rate to fail with exactly this text. ADD_FAILURE notes a missing error and lets
    // the rest of the test go on.
    const auto raises = [](const QString& code, const QString& text) {
        try {
            GetRepoActualPrice(1, 112, code, QStringLiteral("5"), 7, 7, 2.0);
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), text);
        }
    };
    // Covers all of the fund's holders on market 2, the one inserted for combination 111 included,
    // so no default holder is left to fall back on.
    Exec(QStringLiteral("update tentruststockholder set c_default_status = '0' where l_fund_id = 1 and c_market_no = '2'"),
         QString());
    raises(QStringLiteral("131805SZ"), QStringLiteral("取不到当日交易的股东"));

    Exec(QStringLiteral(
             "insert or replace into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
             "values ('R007IB', 'R007', '银行间R007', '5', '3')"),
         QString());
    // The fee is this small so that the rounding shows: 2.00521 has five decimals, while three
    // would give 2.005.
    Exec(QStringLiteral(
             "insert into tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_fee_type, l_fund_id, "
             "vc_inter_code, en_face_value_ratio) values (6790, '回购佣金', '5', '3', '1', 1, 'R007IB', 0.000001)"),
         QString());
    // Without the market's virtual seat (the demo keeps one) the rate cannot be worked out.
    Exec(QStringLiteral("delete from tentruststockholder where l_fund_id = 0 and c_market_no = '5'"), QString());
    // Needed for the new security and the deleted seat to take effect together; the error below
    // has to be about the seat and not about an unknown security.
    RefreshMemStore(QStringLiteral("tstockinfo,tentruststockholder"));
    raises(QStringLiteral("R007IB"), QStringLiteral("取不到虚拟席位"));
    Exec(QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id) values "
                        "(0, '5', 'V000000001', 'IB001')"),
         QStringLiteral("tentruststockholder"));
    // the occupied days stand for the term: 2 + 0.000001 * 36500 / 7 = 2.0052142..
    EXPECT_NEAR(GetRepoActualPrice(1, 112, QStringLiteral("R007IB"), QStringLiteral("5"), 1, 7, 2.0), 2.00521, 1e-9);
}

TEST_F(Checks, StockRatioCountsWhatInstructionsStillAdd)
{
    // Takes all the figures GetStockRatio returns through its reference parameters. The test looks
    // at the price, the holding, the unexecuted value and the unexecuted amount.
    struct Ratio {
        double combi, asset, fund, unCombi, unAsset, unFund, combiAsset, assetAsset, fundAsset, unValue, price, hold,
            unAmount;
    };
    // Everything is fixed to fund 1, combination 111 and 600000SS except the instruction to leave
    // out, given by number and modification index.
    auto ratio = [](int no, int index) {
        Ratio r{};
        GetStockRatio(1, 111, QStringLiteral("600000SS"), QStringLiteral("1"), r.combi, r.asset, r.fund, r.unCombi,
                      r.unAsset, r.unFund, r.combiAsset, r.assetAsset, r.fundAsset, r.unValue, r.price, r.hold, r.unAmount,
                      no, index);
        return r;
    };
    // Taken before any line exists. Later figures are compared with it, so instructions the demo
    // desk already has cancel out.
    const Ratio before = ratio(0, 0);
    // Stops if the security has no price, as a value of 0 could then not show that shares are left
    // out.
    ASSERT_GT(before.price, 0);
    struct Line {
        int no;
        const char* status;
        const char* dispense;
        const char* direction;
        double amount, entrusted, dealt;
    } lines[] = {
        {9301, "1", "2", "1", 1000, 600, 200},  // open: not dealt yet, +800
        {9302, "3", "2", "1", 900, 500, 100},   // cancelled after dispense: entrusted less dealt, +400
        {9303, "3", "1", "1", 900, 500, 100},   // cancelled before dispense: nothing
        {9304, "4", "2", "2", 300, 0, 0},       // paused sell: -300
        {9305, "2", "2", "1", 700, 0, 0},       // an old version: not counted
    };
    // Header and line both carry modification index 1, the index the second case below has to
    // name.
    for (const Line& l : lines) {
        Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_status, c_dispense_status) values (%1, 1, 1, 111, '%2', '%3')")
                 .arg(l.no)
                 .arg(QLatin1String(l.status), QLatin1String(l.dispense)),
             QString());
        Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                            "l_today_entrust_amount, l_today_deal_amount) values (%1, 1, 1, 111, '600000SS', '1', '%2', "
                            "%3, %4, %5)")
                 .arg(l.no)
                 .arg(QLatin1String(l.direction))
                 .arg(l.amount)
                 .arg(l.entrusted)
                 .arg(l.dealt),
             QString());
    }
    // All lines add 800 + 400 - 300 = 900. Leaving out 9301 takes its 800 away and gives 100, but
    // only if the index is given along with the number.
    struct Case {
        const char* what;
        int no, index;
        double added;
    } cases[] = {
        {"every open line", 0, 0, 800 + 400 - 300},
        {"the instruction being modified left out", 9301, 1, 400 - 300},
        {"a number without an index leaves nothing out", 9301, 0, 800 + 400 - 300},
    };
    for (const Case& c : cases) {
        const Ratio r = ratio(c.no, c.index);
        EXPECT_NEAR(r.unAmount - before.unAmount, c.added, 1e-6) << c.what;
        // Shares (asset class 1) are outside the classes the unexecuted value counts.
        EXPECT_NEAR(r.unValue - before.unValue, 0, 1e-6) << c.what;
        // Instructions that are not executed must not change the holding itself, whatever they add
        // to the unexecuted amount.
        EXPECT_DOUBLE_EQ(r.hold, before.hold) << c.what;
    }
}

}  // namespace
