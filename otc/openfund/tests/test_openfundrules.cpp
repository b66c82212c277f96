// The open-fund page's rules without a window: the net value and the units a cash buys, the
// confirm button's entry checks in their order, and which buttons a row allows.
#include "otc/openfund/openfundrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace {

using otc::TEntryFocus;

// FundNetValueOf returns a price, whether that price is a real one, and a question for the user.
// Ok and the question are separate: the previous close keeps Ok true but still asks, while the
// fallback value 1 comes with Ok false.
TEST(OpenFundNetValue, LastPriceThenPreviousCloseThenOne)
{
    // In the first row 1.23456 becomes 1.2346, so the price is rounded to four decimals, not cut.
    // The 1.1 beside it has no effect, because the close counts only when the last price is zero.
    struct TCase {
        const char* name;
        bool row;
        double last, close;
        bool ok;
        double value;
        const char* question;
    } cases[] = {
        {"last price", true, 1.23456, 1.1, true, 1.2346, ""},
        {"previous close", true, 0, 1.2345, true, 1.2345, "基金单位净值维护不正确,是否继续？"},
        {"both zero", true, 0, 0, false, 1, "基金单位净值和昨收盘价都为0，是否继续？"},
        // A security without a price row is priced as both zero, not with another fund's value.
        {"no row", false, 2.5, 2.5, false, 1, "基金单位净值和昨收盘价都为0，是否继续？"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const otc::TFundNetValue n = otc::FundNetValueOf(c.row, c.last, c.close);
        EXPECT_EQ(n.Ok, c.ok);
        EXPECT_DOUBLE_EQ(n.Value, c.value);
        EXPECT_EQ(n.Question, QString::fromUtf8(c.question));
    }
}

TEST(OpenFundNetValue, CashBuysUnitsCutAfterTwoDecimals)
{
    // 1000 / 1.2345 is about 810.0446, which leaves 810.04 units. A previous close converts like
    // any other price, although it raises a question.
    EXPECT_DOUBLE_EQ(otc::CashToUnits(1000, otc::FundNetValueOf(true, 0, 1.2345)), 810.04);
    // 1000 / 1.25 is exactly 800: the cut does not lose a cent to the binary fraction.
    EXPECT_DOUBLE_EQ(otc::CashToUnits(1000, otc::FundNetValueOf(true, 1.25, 0)), 800);
    // At the fallback value 1 the units are the cash itself, uncut.
    EXPECT_DOUBLE_EQ(otc::CashToUnits(1234.567, otc::FundNetValueOf(true, 0, 0)), 1234.567);
    // This value is built by hand, since two zero prices give 1 and not 0; the conversion has to
    // answer 0 units instead of dividing by zero.
    EXPECT_DOUBLE_EQ(otc::CashToUnits(1000, otc::TFundNetValue{true, 0, QString()}), 0);
}

TEST(OpenFundEntry, ConfirmRefusesInItsOrder)
{
    // This entry passes the checks as it stands, so a refusal can come only from a case's own
    // change. The amounts carry thousands separators, which the checks have to read as part of the
    // number.
    const auto entry = [] {
        otc::TEntryValues v;
        v.CashText = QStringLiteral("10,000.00");
        v.AmountText = QStringLiteral("8,000.00");
        v.CashEnabled = true;
        v.AmountEnabled = false;
        v.TradeDate = v.SystemDate = QStringLiteral("20261229");
        return v;
    };
    // The zero checks depend on the enabled flags, but the upper limit on units does not:
    // 1000000001 is refused although AmountEnabled is still false. The limit itself is allowed, so
    // 1000000000 passes and 1,000,000,000.01 does not. The remark is measured after trimming: two
    // blanks, 128 letters and one blank make 131 characters and pass.
    struct TCase {
        const char* name;
        std::function<void(otc::TEntryValues&)> change;
        const char* message;
        TEntryFocus focus;
    } cases[] = {
        {"passes", [](otc::TEntryValues&) {}, "", TEntryFocus::None},
        {"empty cash", [](otc::TEntryValues& v) { v.CashText.clear(); }, "指令金额不能为零。", TEntryFocus::Cash},
        {"zero cash", [](otc::TEntryValues& v) { v.CashText = QStringLiteral("0.00"); }, "指令金额不能为零。",
         TEntryFocus::Cash},
        {"zero cash of a redemption is not asked",
         [](otc::TEntryValues& v) {
             v.CashText.clear();
             v.CashEnabled = false;
         },
         "", TEntryFocus::None},
        {"zero units of a redemption",
         [](otc::TEntryValues& v) {
             v.AmountEnabled = true;
             v.AmountText = QStringLiteral("0");
         },
         "指令数量不能为零。", TEntryFocus::Amount},
        {"cash over the maximum", [](otc::TEntryValues& v) { v.CashText = QStringLiteral("1,000,000,000.01"); },
         "指令金额超过最大允许输入值。", TEntryFocus::Cash},
        {"cash at the maximum", [](otc::TEntryValues& v) { v.CashText = QStringLiteral("1000000000"); }, "",
         TEntryFocus::None},
        {"units over the maximum", [](otc::TEntryValues& v) { v.AmountText = QStringLiteral("1000000001"); },
         "指令数量超过最大允许输入值。", TEntryFocus::Amount},
        {"trade date before today", [](otc::TEntryValues& v) { v.TradeDate = QStringLiteral("20261228"); },
         "交易日小于当前日期！", TEntryFocus::None},
        {"remark of 129 after trimming", [](otc::TEntryValues& v) { v.Remark = QString(129, QLatin1Char('x')); },
         "指令备注不能大于128个字符。", TEntryFocus::None},
        {"remark of 128 with blanks around",
         [](otc::TEntryValues& v) {
             v.Remark = QStringLiteral("  ") + QString(128, QLatin1Char('x')) + QStringLiteral(" ");
         },
         "", TEntryFocus::None},
        // The cash comes before the date: one message per click, the first that applies.
        {"zero cash and an old date",
         [](otc::TEntryValues& v) {
             v.CashText.clear();
             v.TradeDate = QStringLiteral("20200101");
         },
         "指令金额不能为零。", TEntryFocus::Cash},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        otc::TEntryValues v = entry();
        c.change(v);
        const otc::TEntryRefusal r = otc::CheckEntryValues(v);
        EXPECT_EQ(r.Message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.Focus, c.focus);
    }
}

TEST(OpenFundEntry, FullRedemptionAndSuspension)
{
    // The quantities are compared with a tolerance: a difference of 0.0000001 still counts as a
    // full redemption, while one unit short gives "0".
    EXPECT_EQ(otc::FullRedemptionFlag(5000, 5000.0000001), QStringLiteral("1"));
    EXPECT_EQ(otc::FullRedemptionFlag(4999, 5000), QStringLiteral("0"));
    // The first text is a set of one-character codes and the second the code looked for: "13"
    // holds "3", "1" does not, and an empty set suspends nothing.
    EXPECT_TRUE(otc::SuspendedFor(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_TRUE(otc::SuspendedFor(QStringLiteral("13"), QStringLiteral("3")));
    EXPECT_FALSE(otc::SuspendedFor(QStringLiteral("1"), QStringLiteral("3")));
    EXPECT_FALSE(otc::SuspendedFor(QString(), QStringLiteral("1")));
}

TEST(OpenFundApply, QueryDatesRefusedInOrder)
{
    const QString today = QStringLiteral("20261229");
    // The order shows in 20261230 to 20261229: the start is after today and also after the end,
    // and the message is the one about the system date. A range may lie wholly before today or be
    // today alone, but may not start in history and end today.
    struct TCase {
        const char *begin, *end, *message;
    } cases[] = {
        {"20261229", "20261229", ""},
        {"20261201", "20261220", ""},
        {"20261229", "20261230", "不能大于系统时间"},
        {"20261230", "20261229", "不能大于系统时间"},
        {"20261220", "20261210", "开始时间不能大于结束时间"},
        {"20261201", "20261229", "历史数据和当前数据不能同时查询"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(otc::CheckApplyQueryDates(QLatin1String(c.begin), QLatin1String(c.end), today),
                  QString::fromUtf8(c.message))
            << c.begin << "-" << c.end;
}

// The dialog's rows become literals whatever they hold, and the last date row picks the tables.
TEST(OpenFundApply, ConditionTextQuotesValuesAndFollowsTheLastDate)
{
    const QString today = QStringLiteral("20261231");
    const auto row = [](const char* Field, const char* Op, const char* Value) {
        return TConditionRow{QLatin1String(Field), QLatin1String(Op), QString::fromUtf8(Value), QString(), QString()};
    };
    // The flag is passed by reference and starts as true, so the false checked afterwards must
    // have been written by the call.
    bool history = true;
    // The joining text goes before the first row too, because the base condition already stands
    // there, and a row ends with one blank. That blank and the one opening " and  " give the two
    // spaces in the middle. The quote in 27'0001OF is doubled to keep it inside the SQL literal.
    EXPECT_EQ(otc::ConditionTextOf(QStringLiteral("(1=1)"), QStringLiteral(" and  "),
                                   {row("VC_INTER_CODE", "=", "27'0001OF"), row("a.l_DATE", ">=", "20261231")},
                                   QStringLiteral("a.l_DATE"), today, history),
              QStringLiteral("(1=1) and  VC_INTER_CODE='27''0001OF'  and  a.l_DATE>='20261231' "));
    EXPECT_FALSE(history) << "today's date reads the current tables";
    struct TCase {
        const char* name;
        std::vector<const char*> dates;  // values of the rows on the date field, in order
        bool before, after;
    } cases[] = {
        {"no date row leaves the tables as they were", {}, true, true},
        {"a date before today reads history", {"20261130"}, false, true},
        {"the last row decides", {"20261130", "20261231"}, true, false},
        {"the field is matched in any case", {"20261201"}, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A row on another field always comes first, so it must be the field name that decides the
        // flag, not the mere presence of a row.
        TConditionRows rows{row("C_MARKET_NO", "=", "6")};
        // The case's name picks the spelling of the field: only a name starting with "the field"
        // uses A.L_DATE. Renaming that case would quietly turn it into another lower-case one.
        for (const char* d : c.dates)
            rows.push_back(row(std::string_view(c.name).starts_with("the field") ? "A.L_DATE" : "a.l_DATE", "<=", d));
        // Where there is a date row, the start value is the opposite of the expected one, so a
        // call that leaves the flag alone fails the case.
        bool h = c.before;
        otc::ConditionTextOf(QString(), QStringLiteral(" and "), rows, QStringLiteral("a.l_DATE"), today, h);
        EXPECT_EQ(h, c.after);
    }
}

TEST(OpenFundApply, RowButtons)
{
    // In the rows that are not selected, Reason follows ownership, and Revoke and Ticket go
    // together: both need execute "3" and stay off for direction "z", where cash "1" does not
    // bring the transfer either. In the selected case the line is not the user's own, yet Ok and
    // CashTransfer are on.
    struct TCase {
        const char* name;
        bool own;
        const char *status, *execute, *direction, *cash;
        bool selected;
        bool ok, revoke, ticket, reason, transfer;
    } cases[] = {
        {"own waiting line", true, "1", "1", "p", "-3", false, true, false, false, true, false},
        {"someone else's waiting line", false, "1", "1", "p", "-3", false, false, false, false, false, false},
        {"own executed line, cash to send", true, "1", "3", "q", "1", false, false, true, true, true, true},
        {"own executed line, mixed cash", true, "1", "3", "p", "-1", false, false, true, true, true, true},
        {"a dividend-mode setting is never revoked", true, "1", "3", "z", "1", false, false, false, false, true, false},
        {"modified but executed", true, "2", "3", "p", "0", false, false, true, true, true, false},
        {"modified, not executed", true, "2", "1", "p", "0", false, false, false, false, true, false},
        {"selected rows: the actions check each", false, "3", "1", "p", "0", true, true, false, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        otc::TApplyRow r{c.own, QLatin1String(c.status), QLatin1String(c.execute), QLatin1String(c.direction),
                         QLatin1String(c.cash)};
        const otc::TApplyButtons b = otc::ApplyButtonsFor(r, c.selected);
        EXPECT_EQ(b.Ok, c.ok);
        EXPECT_EQ(b.Revoke, c.revoke);
        EXPECT_EQ(b.Ticket, c.ticket);
        EXPECT_EQ(b.Reason, c.reason);
        EXPECT_EQ(b.CashTransfer, c.transfer);
    }
}

TEST(OpenFundConfirm, ExecutionDealAndReviewButtons)
{
    // One button state runs through the whole test, so a check may rest on what earlier calls left
    // behind; moving a call changes what the checks after it prove.
    otc::TConfirmButtons b;
    otc::ConfirmButtonsForExecution(b, true, QStringLiteral("1"), 0, true);
    EXPECT_TRUE(b.Confirm);
    otc::ConfirmButtonsForExecution(b, true, QStringLiteral("3"), 0, true);
    EXPECT_FALSE(b.Confirm) << "fully confirmed";
    otc::ConfirmButtonsForExecution(b, true, QStringLiteral("1"), 7101, false);
    EXPECT_FALSE(b.Confirm) << "merged view off";
    // Back is switched on by hand first; otherwise its false after the call would prove nothing.
    b.Back = true;
    otc::ConfirmButtonsForExecution(b, false, QStringLiteral("1"), 0, true);
    EXPECT_FALSE(b.Confirm || b.Back) << "no right on the unit";
    b.CashLinked = b.CashTransfer = true;
    otc::ConfirmButtonsForExecution(b, true, QStringLiteral("1"), 7101, true);
    EXPECT_FALSE(b.CashLinked || b.CashTransfer) << "a merged batch";

    // The two dates are the day of the confirmation and the current business day. Back needs them
    // equal; CashTransfer in the next call does not.
    otc::ConfirmButtonsForDeal(b, true, 20261229, 20261229, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_TRUE(b.Back);
    otc::ConfirmButtonsForDeal(b, true, 20261228, 20261229, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
    EXPECT_FALSE(b.Back) << "confirmed on an earlier business day";
    EXPECT_TRUE(b.CashTransfer);
    // Status "2" takes away Back although the dates match, and CashTransfer although the last code
    // is still "1". CashLinked was cleared by the merged batch above, so a deal call has set it
    // again.
    otc::ConfirmButtonsForDeal(b, true, 20261229, 20261229, QStringLiteral("2"), QStringLiteral("-1"), QStringLiteral("1"));
    EXPECT_FALSE(b.Back || b.CashTransfer) << "rolled back";
    EXPECT_TRUE(b.CashLinked);

    // The last two flags are the right to check one's own entries and whether this entry is one's
    // own. The author is refused only while the first is false; status "2" refuses even when it is
    // true.
    otc::ConfirmButtonsForReview(b, true, QStringLiteral("1"), false, false);
    EXPECT_TRUE(b.Check);
    otc::ConfirmButtonsForReview(b, true, QStringLiteral("1"), false, true);
    EXPECT_FALSE(b.Check) << "his own entry";
    otc::ConfirmButtonsForReview(b, true, QStringLiteral("1"), true, true);
    EXPECT_TRUE(b.Check) << "30301 lets him";
    otc::ConfirmButtonsForReview(b, true, QStringLiteral("2"), true, false);
    EXPECT_FALSE(b.Check) << "already passed";
}

}  // namespace
