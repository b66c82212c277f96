// "银行间交易": the pages by rights and parameters, the line rules (buttons, tabs, colours),
// the conditions and date refusals of the query dialogs, then the deal list, its deals and
// pledges and the deal summary against the demo back office as zhangwei, lina and chenjie.

#include "bank/dealing/backinstrdealinfoqry.h"
#include "bank/dealing/bankdealquerydlg.h"
#include "bank/dealing/bankinstrdealinfo.h"
#include "bank/dealing/banktradeform.h"
#include "bank/frame/dealgrid.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/dealmgntcolorset.h"
#include "bank/dealing/dealmgntqry.h"
#include "bank/dealing/dealquerydlg.h"
#include "bank/dealing/dealrules.h"
#include "bank/dealing/framecolorset.h"
#include "framework/ui/business/banklists.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QCheckBox>
#include <QDir>
#include <QAction>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace bank;

namespace {

// ---------------------------------------------------------------- rules without a desk

TEST(BankTradeRules, ThePagesFollowTheRightsAndParameters)
{
    // The flags after the settings are the expected pages: inquiry, deal, credit lending, dialogue
    // offer and inquiry review. The last two, bond trade review and credit lending review, default
    // to false, so a row names them where they matter.
    struct Case {
        const char* name;
        TBankTradeSettings s;
        bool inquery, deal, credit, dialogue, checkInquire, checkBond = false, checkCredit = false;
    };
    // Turns a row's inputs into settings: the rights string first, then four system parameters
    // known here by their numbers. s("4", true, "", true, "0") is an operator with right 4,
    // inquiry and credit lending switched on, no class needing review and no dialogue offers.
    const auto s = [](const char* Rights, bool P40504, const char* P60037, bool P60382, const char* P60724) {
        TBankTradeSettings t;
        t.Rights = QString::fromLatin1(Rights);
        t.Inquiry = P40504;
        t.NeedCheckClasses = QString::fromLatin1(P60037);
        t.CreditLending = P60382;
        t.DialogueOffer = QString::fromLatin1(P60724);
        return t;
    };
    // Right 4 brings the deal page, and with it inquiry if 40504 is on and credit lending if 60382
    // is on. Right 5 brings review pages by the class letters in 60037: T opens the inquiry review
    // but needs 40504, a lone "a" needs 60382 as well, "A2" or "g" open the bond trade review, and
    // Z the credit lending review while 60382 is on. The dialogue page follows 60724 alone, even
    // without rights.
    const Case cases[] = {
        {"no rights: the summary only", s("", true, "Ta", true, "0"), false, false, false, false, false},
        {"no rights, dialogue offers on", s("", false, "", false, "1"), false, false, false, true, false},
        {"4 without 40504: no inquiry results", s("4", false, "", false, "0"), false, true, false, false, false},
        {"4 with 40504 and 60382", s("4", true, "", true, "0"), true, true, true, false, false},
        {"5 with 40504, 60037 Ta", s("5", true, "Ta", false, "0"), false, false, false, false, true},
        {"5 with 40504, 60037 a, 60382 off", s("5", true, "a", false, "0"), false, false, false, false, false},
        {"5 with 40504, 60037 a, 60382 on", s("5", true, "a", true, "0"), false, false, false, false, true},
        {"5 without 40504", s("5", false, "T", true, "0"), false, false, false, false, false},
        {"45 with everything", s("45", true, "T", true, "1"), true, true, true, true, true},
        {"5, 60037 names repos: the review page", s("5", false, "A2", false, "0"), false, false, false, false, false, true},
        {"5, 60037 names protocol matching", s("5", false, "g", false, "0"), false, false, false, false, false, true},
        {"4 only, 60037 names repos", s("4", false, "2", false, "0"), false, true, false, false, false, false},
        {"5, 60037 names credit lending, 60382 on", s("5", false, "Z", true, "0"), false, false, false, false, false, false,
         true},
        {"5, 60037 names credit lending, 60382 off", s("5", false, "Z", false, "0"), false, false, false, false, false,
         false, false},
        {"4 only, 60037 names credit lending", s("4", false, "Z", true, "0"), false, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        const TBankTradePages p = BankTradePages(c.s);
        EXPECT_EQ(p.Inquery, c.inquery) << c.name;
        EXPECT_EQ(p.Deal, c.deal) << c.name;
        EXPECT_EQ(p.CreditLending, c.credit) << c.name;
        EXPECT_EQ(p.DialogueOffer, c.dialogue) << c.name;
        EXPECT_EQ(p.CheckInquire, c.checkInquire) << c.name;
        // The summary page depends on no right or parameter, so it has no column in the table and
        // is expected for each row.
        EXPECT_TRUE(p.InstrDealInfo) << c.name;
        EXPECT_EQ(p.CheckBondTrade, c.checkBond) << c.name;
        EXPECT_EQ(p.CheckCreditLending, c.checkCredit) << c.name;
        // None of the combinations above may bring up these three pages. A rule that starts to
        // show one of them needs its own column here.
        EXPECT_FALSE(p.Rival || p.CheckLongTerm || p.CheckBuyOut) << c.name;
    }
}

TEST(BankTradeRules, TheButtonsFollowTheLine)
{
    // d, s, r and b are the deal status, the instruction status, the direction and the business
    // class, p is the completion in percent and t the threshold it is held against. The flags at
    // the end are the buttons expected to be enabled.
    struct Case {
        const char* name;
        const char *d, *s, *r, *b;
        double p, t;
        int end;
        bool realDeal, rollback, dealRollBack, done, offer;
    };
    // Both days are plain figures handed to the rule as end date and business date, so the rows
    // for direction B give the same result on whatever day the test runs.
    const int today = 20261229, yesterday = 20261228;
    // Completion has to be strictly above the threshold: 95 against 95 leaves InstrDone off, 95.01
    // turns it on, and 5.000001 against 5 still counts, so the figures must not be rounded before
    // they are compared. Classes f and g lose the reversal by instruction but keep the one by
    // deal. A cancelled line keeps both reversals and loses the rest, while a paused one keeps
    // just the dialogue offer. Direction B can be confirmed on its end date and no longer on the
    // day after.
    const Case cases[] = {
        {"undealt bond buy", "1", "1", "3", "2", 0, 0, today, true, false, false, false, true},
        {"partly dealt, completion at the threshold", "2", "1", "4", "2", 95, 95, today, true, true, true, false, true},
        {"partly dealt, 0.01 above", "2", "1", "4", "2", 95.01, 95, today, true, true, true, true, true},
        {"partly dealt below 10 %, a hair above", "2", "1", "3", "2", 5.000001, 5, today, true, true, true, true, true},
        {"completed", "3", "1", "3", "2", 100, 0, today, true, true, true, false, false},
        {"protocol repo f: no reversal by instruction", "2", "1", "6", "f", 50, 0, today, true, false, true, true, true},
        {"matching g likewise", "2", "1", "5", "g", 50, 0, today, true, false, true, true, true},
        {"cancelled: nothing", "2", "3", "3", "2", 50, 0, today, false, true, true, false, false},
        {"paused (4): no reversal, no confirm", "2", "4", "3", "2", 50, 0, today, false, false, false, false, true},
        {"B ending yesterday", "2", "1", "B", "2", 50, 0, yesterday, false, false, false, true, false},
        {"B ending today", "2", "1", "B", "2", 50, 0, today, true, false, true, true, false},
        {"class K offers nothing", "1", "1", "3", "K", 0, 0, today, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        TDealLineState l;
        l.DealStatus = QString::fromLatin1(c.d);
        l.InstrStatus = QString::fromLatin1(c.s);
        l.Direction = QString::fromLatin1(c.r);
        l.BusinClass = QString::fromLatin1(c.b);
        l.Complete = c.p;
        l.Threshold = c.t;
        l.EndDate = c.end;
        l.BusinessDate = today;
        // Both switches are on for the whole table, so where no dialogue offer is expected the
        // reason lies in the line itself: its status, its direction or its class.
        l.DealTabActive = true;
        l.DialogueOfferOn = true;
        const TDealButtons b = DealButtonRules(l);
        EXPECT_EQ(b.RealDeal, c.realDeal) << c.name;
        EXPECT_EQ(b.Rollback, c.rollback) << c.name;
        EXPECT_EQ(b.DealRollBack, c.dealRollBack) << c.name;
        EXPECT_EQ(b.InstrDone, c.done) << c.name;
        EXPECT_EQ(b.DialogueOffer, c.offer) << c.name;
        // The rows leave NeedCheck as it is by default, and without it the review button has to
        // stay off whatever the statuses are.
        EXPECT_FALSE(b.Check) << c.name;
    }
    // A line whose class needs a review reverses by its review records only when it has some.
    TDealLineState l;
    l.DealStatus = QStringLiteral("1");
    l.InstrStatus = QStringLiteral("1");
    l.Direction = QStringLiteral("3");
    l.BusinClass = QStringLiteral("2");
    l.NeedCheck = true;
    l.CheckTabActive = true;
    // Nothing has been said about review rows yet, which counts as having none, so there is
    // nothing to reverse although the class needs a review and the review tab is active.
    EXPECT_FALSE(DealButtonRules(l).Rollback);
    // This flag is the single difference between the two checks. With review rows present both
    // reversals come on, even at deal status 1, for which the table above expects neither.
    l.CheckRowsEmpty = false;
    EXPECT_TRUE(DealButtonRules(l).Rollback);
    EXPECT_TRUE(DealButtonRules(l).DealRollBack);
}

TEST(BankTradeRules, TheTabsFollowTheLine)
{
    struct Case {
        const char* name;
        const char *b, *r;
        bool history, needCheck, offers;
        bool entrust, dialogue, check;
    };
    // The lock tab needs three things together: direction 5, a class that pledges bonds, and the
    // current tables. The first three rows take them away one at a time, so the second loses the
    // tab through the history and the third through direction 6. Class K shows no dialogue tab
    // although offers are switched on, and its review tab follows the needCheck flag.
    const Case cases[] = {
        {"financing repo of a pledging class", "2", "5", false, false, true, true, true, false},
        {"in the history tables", "2", "5", true, false, true, false, true, false},
        {"reverse repo locks nothing", "2", "6", false, false, true, false, true, false},
        {"a quote, offers off", "S", "3", false, false, false, false, false, false},
        {"class K, review needed", "K", "3", false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        // The fixed "2" is the list of classes whose repos lock bonds. The rows of class 2 match
        // it, while S and K do not.
        const TDealTabs t = DealTabRules(QString::fromLatin1(c.b), QString::fromLatin1(c.r), QStringLiteral("2"), c.history,
                                         c.needCheck, c.offers);
        EXPECT_EQ(t.Entrust, c.entrust) << c.name;
        EXPECT_EQ(t.Dialogue, c.dialogue) << c.name;
        EXPECT_EQ(t.Check, c.check) << c.name;
    }
}

TEST(BankTradeRules, TheFirstColourRuleWins)
{
    struct Case {
        const char *s, *d, *r;
        TDealColour colour;
    };
    // Some rows satisfy two rules at once and so pin down their order. Status 3 with deal status 3
    // is both cancelled and completed, and cancelled wins; status 2 with deal status 3 is coloured
    // as modified, not as done. The open lines split by direction: 3 and 5 take the buy colours, 6
    // and B the sell colours, and c gets none. A paused line, status 4, is coloured like a running
    // one.
    const Case cases[] = {
        {"3", "2", "3", dcCancelled},  {"3", "3", "6", dcCancelled}, {"2", "3", "3", dcModified},
        {"1", "3", "3", dcDone},       {"1", "1", "5", dcBuyUndone}, {"4", "2", "3", dcBuyPart},
        {"1", "1", "B", dcSellUndone}, {"1", "2", "6", dcSellPart},  {"1", "1", "c", dcNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DealRowColour(QString::fromLatin1(c.s), QString::fromLatin1(c.d), QString::fromLatin1(c.r)), c.colour)
            << c.s << c.d << c.r;
    EXPECT_FALSE(CompletionBold(QStringLiteral("1"), QStringLiteral("2"), 60, 60)) << "equal is not above";
    EXPECT_TRUE(CompletionBold(QStringLiteral("1"), QStringLiteral("2"), 60.01, 60));
    // The figures alone do not decide: 90 is far above 60, yet a line with instruction status 4 is
    // not set in bold.
    EXPECT_FALSE(CompletionBold(QStringLiteral("4"), QStringLiteral("2"), 90, 60));
    // Stored colours: a number, a name, nothing.
    EXPECT_EQ(DealColourFromText(QStringLiteral("16711680"), 255), QColor(Qt::blue));
    EXPECT_EQ(DealColourFromText(QStringLiteral("clBlue"), 255), QColor(Qt::blue));
    // The numbers hold the colour in BGR order with red in the lowest byte. 16711680 is 0xFF0000
    // and therefore blue, while the fallback 255 is 0x0000FF and therefore red, which is what an
    // empty setting gives.
    EXPECT_EQ(DealColourFromText(QString(), 255), QColor(Qt::red));
    // A text that is neither a number nor a known name is treated like an empty one. The fallback
    // 32768 is 0x008000, a green at half strength, chosen unlike the one above to show that the
    // argument is really used.
    EXPECT_EQ(DealColourFromText(QStringLiteral("no colour"), 32768), FromBgrValue(32768));
}

TEST(BankTradeRules, TheConditionsQuoteTheirValuesAndChooseTheTables)
{
    const int today = 20261229;
    // The first row carries a quote inside its value to show the escaping, the second a date,
    // which is what decides between the day's tables and the history.
    TConditionRows rows{{QStringLiteral("b.vc_inter_code"), QStringLiteral("="), QStringLiteral("24'01IB"), {}, {}},
                        {QStringLiteral("a.l_date"), QStringLiteral(">="), QStringLiteral("20261228"), {}, {}}};
    bool history = false;
    // This condition is spliced into the statement as text, so the quote in 24'01IB has to be
    // doubled or it would end the literal early. The neutral (1=1) lets each row be appended with
    // a leading "and".
    EXPECT_EQ(BuildAdvQueryCondition(rows, today, history),
              QStringLiteral("and (1=1) and  b.vc_inter_code='24''01IB'  and  a.l_date>='20261228' "));
    EXPECT_TRUE(history) << "a past day reads the history tables";
    // The history switch comes back through the reference argument. Changing just the date value
    // must reset it, so a query for today also leads out of a past day.
    rows[1].fieldvalue = QStringLiteral("20261229");
    BuildAdvQueryCondition(rows, today, history);
    EXPECT_FALSE(history) << "today's date goes back to the day's tables";
    // Set by hand to tell "left alone" from "reset to false". The caller has to keep this variable
    // between its queries, because rows without a date do not decide it.
    history = true;
    BuildAdvQueryCondition({rows[0]}, today, history);
    EXPECT_TRUE(history) << "no date row leaves the choice as it was";

    TConditionRows summary{{QStringLiteral("d.l_date"), QStringLiteral("<="), QStringLiteral("20261228"), {}, {}},
                           {QStringLiteral("a.vc_deal_no"), QStringLiteral("="), QStringLiteral("x' or '1'='1"), {}, {}}};
    history = false;
    // The stale entry shows that the binds are replaced, not added to. Left in place it would be
    // sent along with a statement that has no such name.
    TSqlBinds binds{{QStringLiteral("stale"), 1}};
    // Here the statement holds placeholders numbered in row order, v0 for the date and v1 for the
    // deal number. The history switch is still taken from the date's value, although that value no
    // longer appears in the text.
    EXPECT_EQ(BuildSummaryCondition(summary, today, history, binds),
              QStringLiteral("  and  (1=1) and  d.l_date<=:v0  and  a.vc_deal_no=:v1 "));
    EXPECT_EQ(binds, (TSqlBinds{{QStringLiteral("v0"), QStringLiteral("20261228")},
                                {QStringLiteral("v1"), QStringLiteral("x' or '1'='1")}}))
        << "the values travel bound, the quote inside one of them untouched";
    EXPECT_TRUE(history);
}

TEST(BankTradeRules, TheQueryDialogsRefuseTheirDatesInOrder)
{
    struct Case {
        int begin, end;
        const char* refusal;
    };
    const int server = 20261229;
    // The last row, from today back to yesterday, touches a past and the current day as well, yet
    // it gets the refusal about the order of the dates. That check must therefore come before the
    // one against mixing current and past data. A range that lies wholly on a past day is
    // accepted.
    const Case list[] = {
        {20261229, 20261229, ""},
        {20261228, 20261229, "不能同时查询当前数据和历史数据"},
        {20261228, 20261228, ""},
        {20261229, 20261230, "结束日期不能晚于系统日期"},
        {20261230, 20261230, "结束日期不能晚于系统日期"},
        {20261229, 20261228, "起始日期不能晚于结束日期"},
    };
    for (const Case& c : list)
        EXPECT_EQ(DealQueryDateRefusal(c.begin, c.end, server), QString::fromUtf8(c.refusal)) << c.begin << "-" << c.end;

    const QDate today(2026, 12, 29), yesterday = today.addDays(-1), tomorrow = today.addDays(1);
    struct SummaryCase {
        QDate dealBegin, dealEnd, settleBegin, settleEnd;
        const char* refusal;
    };
    // The deal dates and the settlement dates are each checked for their order, as the last row
    // shows: its deal dates are fine and its settlement range runs from tomorrow back to today. As
    // in the other dialog, a deal range from today back to yesterday is refused for its order and
    // not as a mix of past and current data.
    const SummaryCase summary[] = {
        {today, today, today, today, ""},
        {yesterday, today, today, today, "历史和当前不能同时查询"},
        {yesterday, yesterday, today, today, ""},
        {tomorrow, tomorrow, today, today, "不能大于系统时间"},
        {today, yesterday, today, today, "开始时间不能晚于结束时间"},
        {today, today, tomorrow, today, "开始时间不能晚于结束时间"},
    };
    for (const SummaryCase& c : summary)
        EXPECT_EQ(DealInfoQueryDateRefusal(c.dealBegin, c.dealEnd, c.settleBegin, c.settleEnd, today),
                  QString::fromUtf8(c.refusal))
            << c.dealBegin.toString().toStdString() << " " << c.settleBegin.toString().toStdString();
}

TEST(BankTradeRules, TheSummaryShowsNotApplicableByBusiness)
{
    // SummaryText gets the field, its raw value and a lookup for the other columns of the row.
    // This lookup answers with the direction when asked for c_entrust_direction and with the class
    // for whatever else is asked. An empty optional means that the grid shows the raw value, which
    // "<raw>" makes visible when a check fails.
    const auto shown = [](const char* Field, const char* Value, const char* Dir, const char* Cls) {
        return SummaryText(
                   QString::fromLatin1(Field), QString::fromLatin1(Value),
                   [&](const char* f) { return QString::fromLatin1(qstrcmp(f, "c_entrust_direction") == 0 ? Dir : Cls); })
            .value_or(QStringLiteral("<raw>"));
    };
    EXPECT_EQ(shown("EN_RATE", "1.85", "3", "2"), QStringLiteral("N/A")) << "a bond deal has no repo rate";
    EXPECT_EQ(shown("L_SECOND_SETTLE_DATE", "20261230", "4", "2"), QStringLiteral("N/A"));
    // The net price shows for the bond direction with four decimals, 100.8 becoming 100.8000. The
    // same field reads N/A further down for a repo of the same class, so direction and class are
    // both needed to choose the text.
    EXPECT_EQ(shown("EN_FIRST_NET_PRICE", "100.8", "4", "2"), QStringLiteral("100.8000"));
    EXPECT_EQ(shown("EN_RATE", "1.85", "5", "2"), QStringLiteral("1.8500"));
    EXPECT_EQ(shown("EN_RATE", "1.85", "5", "f"), QStringLiteral("N/A")) << "a repo of another class";
    EXPECT_EQ(shown("EN_FIRST_NET_PRICE", "100", "5", "2"), QStringLiteral("N/A"));
    EXPECT_EQ(shown("EN_MD_RATE", "2", "5", "O"), QStringLiteral("2.0000"));
    // The balance is divided by 10,000 and shown with six decimals, so no digit is lost: 123456789
    // becomes 12,345.678900.
    EXPECT_EQ(shown("EN_CJ_BALANCE", "123456789", "5", "Z"), QStringLiteral("12,345.678900"));
    // From here on it is the stored value that matters. A fund name of -1 and an invest type of a
    // single blank both mark something unmatched, and a settlement date of 0 stands for no date.
    EXPECT_EQ(shown("VC_FUND_NAME", "-1", "3", "2"), QStringLiteral("未匹配"));
    EXPECT_EQ(shown("C_INVEST_TYPE", " ", "3", "2"), QStringLiteral("未匹配"));
    EXPECT_EQ(shown("L_FIRST_SETTLE_DATE", "0", "3", "2"), QStringLiteral("N/A"));
    EXPECT_EQ(shown("C_SOURCE", "1", "3", "2"), QStringLiteral("接口导入"));
}

// The grids' own figures and dates read and show as Qt's parsing and formatting do, halves
// rounded away from zero, a negative zero without its sign, odd texts too.
TEST(BankTradeRules, TheFiguresAndDatesShowAsQtShowsThem)
{
    // A fixed locale gives the comma for thousands and the point for decimals, so the expected
    // texts do not change with the settings of the machine.
    const QLocale english(QLocale::English);
    // 0.125, 2.5 and 0.5 are exact in binary and so are true halves when rounded. -0.001 rounds to
    // zero at two decimals and must then drop its sign, and 999.995 sits at the edge of a new
    // thousands group. 1.5e15 with six decimals means 1.5e21 units of the last place, more than a
    // 64-bit integer can hold, so scaling to an integer alone cannot cover the whole range.
    const double values[] = {0,       -0.0,   0.125,  -0.125,      2.5,           -2.5,         0.5,
                             999.995, -0.001, -0.005, 1234567.125, -98765432.625, 92153953.625, 1e14,
                             1.5e15,  1e-9,   100000, -1000000.5,  12345.678,     0.045,        99.5};
    for (const double v : values)
        for (int d = 0; d <= 6; ++d) {
            // Qt's own output is the expected value, not a list of texts. Each of the 21 values is
            // tried with zero to six decimals, once grouped and once plain.
            EXPECT_EQ(GroupedNumber(v, d), english.toString(v, 'f', d)) << v << " to " << d;
            EXPECT_EQ(FixedNumber(v, d), QString::number(v, 'f', d)) << v << " to " << d;
        }
    // The shapes cover a missing digit on either side of the point, blanks, a leading plus, a
    // grouping comma, an exponent, texts that are no number, and more digits than a double can
    // keep.
    const char* texts[] = {"12345678.9", "-0.5", "1.",  ".5",    "00012",
                           " 12",        "12 ",  "+3",  "1,234", "1e3",
                           "",           "-",    "abc", "1-2",   "3.14159265358979323846264338327950288"};
    for (const char* t : texts) {
        const double v = NumberOf(QString::fromLatin1(t));
        const double qt = QString::fromLatin1(t).toDouble();
        // The sign bit is compared too, because 0.0 == -0.0 holds in C++. For "-" Qt gives a plain
        // zero, and a parser that returned minus zero would pass on equality alone.
        EXPECT_TRUE(v == qt && std::signbit(v) == std::signbit(qt)) << t;
    }
    // The reference for IntDateText: trim, read eight digits with Qt, and give an empty text for a
    // day the calendar does not have.
    const auto oldDate = [](const QString& V) {
        const QDate d = QDate::fromString(V.trimmed(), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    // The texts try 29 February in a leap and in a common year, month 13, day 32, years below
    // 1000, a form with dashes, a letter in the last place, and full-width digits, which are eight
    // characters long without being the ASCII digits 0 to 9.
    for (const char* t : {"20270101", " 20240229 ", "20230229", "20271301", "20270132", "00010101", "09991231", "2027-1-1",
                          "2027010a", "１２３４５６７８"})
        EXPECT_EQ(IntDateText(QString::fromUtf8(t)), oldDate(QString::fromUtf8(t))) << t;
    // Eight zeros stand for no date and must give an empty text, not a date in year 0.
    EXPECT_EQ(IntDateText(QStringLiteral("00000000")), QString());
    EXPECT_EQ(IntDateText(QStringLiteral("20261230")), QStringLiteral("2026-12-30"));
}

// ---------------------------------------------------------------- against the back office

class DealingDesk : public EngineDesk {
protected:
    // The base class has to prepare the desk before an operator can act on it. Afterwards each
    // case starts as operator 2 and calls As itself when it needs somebody else.
    void SetUp() override
    {
        EngineDesk::SetUp();
        As(QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The window goes first, while what the base class set up is still there for its
        // destructors to use.
        desk_.reset();
        EngineDesk::TearDown();
    }
    // Changes the acting operator and then reloads the cached tables, among them the menu rights
    // and the operator's settings. Without the reload a new window would be judged by what was
    // cached earlier. A window that is already open is not rebuilt, so the cases close theirs
    // before they call this.
    void As(const QString& Operator)
    {
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,ttraderival,tentrustdirection"));
    }
    // The window stays owned by the fixture, and the pointer is good until the next Open or reset.
    // The assignment builds the new window before it destroys the old one, so a case that depends
    // on the old one being closed first, for instance to find its saved layout, has to reset desk_
    // beforehand.
    TBankTradeForm* Open()
    {
        desk_ = std::make_unique<TBankTradeForm>();
        desk_->resize(1300, 760);
        desk_->show();
        desk_->activateWindow();
        return desk_.get();
    }
    // Switching to the page is what creates the deal window. Before that FDealMgnt is null, which
    // is why the pages have to be activated before their members are touched.
    TfrmDealMgnt* Deals()
    {
        Open();
        desk_->pgMain->SetActivePage(desk_->tsDeal);
        return desk_->FDealMgnt;
    }
    // One column in row order, trimmed. A query that was not opened gives an empty list, the same
    // as one without rows, so the callers need not tell the two apart.
    static QStringList Listed(TKWQuery* q, const char* Field)
    {
        QStringList out;
        if (!q->Active())
            return out;
        const int f = q->FieldByName(QLatin1String(Field)).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            out << q->TextAt(r, f).trimmed();
        return out;
    }
    // Labels each row with its number and modify index, and adds "#" and the stock serial when
    // that is not 1. An instruction with two lines thus reads 958004/1 and 958004/1#2, and rows
    // can be compared as plain texts.
    static QStringList Lines(TfrmDealMgnt* m)
    {
        QStringList out;
        const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        const int ix = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_index_daily_modify")).Index();
        const int sn = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_stock_serial_no")).Index();
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            out << m->kwqryInstrInfo->TextAt(r, no) + QLatin1Char('/') + m->kwqryInstrInfo->TextAt(r, ix) +
                       (m->kwqryInstrInfo->TextAt(r, sn) == QLatin1String("1")
                            ? QString()
                            : QLatin1Char('#') + m->kwqryInstrInfo->TextAt(r, sn));
        return out;
    }
    // Makes the row current through the grid's selection model, so the lists hanging on the
    // current line follow as they would after a click. When an instruction has several lines, the
    // first one listed is taken.
    static void Pick(TfrmDealMgnt* m, const QString& Number)
    {
        const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            if (m->kwqryInstrInfo->TextAt(r, no) == Number) {
                m->dbgdInstrInfo->selectionModel()->setCurrentIndex(
                    m->dsInstrInfo->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        // This records a failure but does not stop the caller, which then goes on with whatever
        // row was current before.
        ADD_FAILURE() << Number.toStdString() << " is not listed";
    }
    std::unique_ptr<TBankTradeForm> desk_;
};

TEST_F(DealingDesk, ZhangweiSeesHisLinesByTheStatusBoxes)
{
    TBankTradeForm* d = Open();
    const TPageControl* pg = d->pgMain;
    EXPECT_TRUE(pg->isTabVisible(pg->indexOf(d->tsDeal)));
    EXPECT_TRUE(pg->isTabVisible(pg->indexOf(d->tsInstrDealInfo)));
    EXPECT_TRUE(pg->isTabVisible(pg->indexOf(d->tsInquery))) << "40504 is on in the demo";
    EXPECT_FALSE(pg->isTabVisible(pg->indexOf(d->tsCheckInquire))) << "zhangwei holds no 5";
    EXPECT_TRUE(pg->isTabVisible(pg->indexOf(d->tsBankDialogueOffer))) << "60724 is 1";
    EXPECT_FALSE(pg->isTabVisible(pg->indexOf(d->tsLongTerm)));
    EXPECT_EQ(pg->ActivePage(), d->tsInquery) << "the first visible page";
    EXPECT_EQ(d->FDealMgnt, nullptr) << "only the active page's window is made";
    d->pgMain->SetActivePage(d->tsDeal);
    TfrmDealMgnt* m = d->FDealMgnt;
    ASSERT_TRUE(m);
    EXPECT_EQ(d->FInstrDealInfo, nullptr);
    // Newest instruction first; the lines of one instruction in no set order.
    // 958001.. are the lines his trade tickets are printed from.
    const QStringList open{"958005/1", "958004/1",   "958004/1#2", "958002/1", "958001/1", "956010/1", "956009/1",
                           "956008/1", "956008/1#2", "956007/1",   "956006/2", "956003/1", "956002/1", "956001/1"};
    QStringList lines = Lines(m);
    // The order is compared with the serial cut off, since the two lines of one instruction may
    // come in either order: 958004/1 and 958004/1#2 both count as 958004/1 here. The sorted
    // comparison below then checks the full labels, so a wrong serial is still caught.
    EXPECT_EQ(QStringList(lines).replaceInStrings(QStringLiteral("#2"), QString()),
              QStringList(open).replaceInStrings(QStringLiteral("#2"), QString()));
    std::sort(lines.begin(), lines.end());
    QStringList sorted = open;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(lines, sorted);
    // Every shown column reads a title, not its field's name.
    for (int c = 0; c < m->dsInstrInfo->columnCount(); ++c)
        if (!m->dbgdInstrInfo->isColumnHidden(c)) {
            const QString title = m->dsInstrInfo->headerData(c, Qt::Horizontal).toString();
            EXPECT_NE(title, m->kwqryInstrInfo->Fields(c).FieldName()) << title.toStdString();
        }
    struct Case {
        const char* name;
        bool complete, cancel, modify;
        QStringList extra;
    };
    const Case cases[] = {
        {"completed", true, false, false, {"956004/1"}},
        {"cancelled", false, true, false, {"956005/1"}},
        {"modified", false, false, true, {"956006/1"}},
    };
    // Each pass sets the three boxes anew, so that one box is ticked at a time, and queries again.
    // A box adds its lines to the open ones and does not replace them.
    for (const Case& c : cases) {
        m->chkComplete->setChecked(c.complete);
        m->chkCancel->setChecked(c.cancel);
        m->chkModify->setChecked(c.modify);
        m->RefreshInstructions();
        QStringList got = Lines(m);
        // Takes away one match for each open line. What remains must be exactly the extra line,
        // and a line listed twice would be left over and fail the comparison.
        for (const QString& l : open)
            got.removeOne(l);
        EXPECT_EQ(got, c.extra) << c.name;
    }
    // lina's lines are hers; chenjie with right 2 sees both dealers'.
    desk_.reset();
    // The window of the previous operator was closed just before, because it was filled under
    // other rights. The next one opens with the rights loaded here.
    As(QStringLiteral("3"));
    EXPECT_EQ(Lines(Deals()), (QStringList{"957002/1", "957001/1"}));
    desk_.reset();
    As(QStringLiteral("5"));
    const QStringList all = Lines(Deals());
    EXPECT_TRUE(all.contains(QStringLiteral("957002/1")) && all.contains(QStringLiteral("956001/1")))
        << all.join(u' ').toStdString();
}

TEST_F(DealingDesk, ALineShowsItsDealsPledgesAndButtons)
{
    // Set before the window is opened, so that it comes up with cash transfers switched off: the
    // status column then reads -2 and the transfer button is hidden.
    SetSysParam(60254, QStringLiteral("0"));
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    Pick(m, QStringLiteral("956003"));
    EXPECT_EQ(m->pgTradeInfo->ActivePage(), m->tabDealInfo);
    EXPECT_EQ(Listed(m->kwqryOutInstrDeal, "vc_deal_no"), QStringList{"TARN1102"});
    EXPECT_EQ(Listed(m->kwqryOutInstrDeal, "c_cash_status"), QStringList{"-2"}) << "cash transfers are off";
    EXPECT_FALSE(m->btnCashTransfer->isVisible());
    // isVisibleTo asks whether the grid would show if the deal window did. It tests the choice
    // made for this line and does not depend on what else covers the window.
    EXPECT_TRUE(m->dbgdDealMortagage->isVisibleTo(m)) << "a repo deal shows its pledged bonds";
    EXPECT_EQ(Listed(m->kwqryDealMortagage, "vc_report_code"), (QStringList{"240001IB", "240205IB"}));
    // The account column of the pledges reads the fund's full name (账户全称).
    const int caption = m->kwqryDealMortagage->FieldByName(QStringLiteral("vc_fund_caption")).Index();
    EXPECT_EQ(m->dsDealMortagage->index(0, caption).data().toString(), QStringLiteral("恒远稳健增长混合型证券投资基金"));
    EXPECT_TRUE(m->pgTradeInfo->isTabVisible(m->pgTradeInfo->indexOf(m->tsEntrust))) << "class 2 locks pledged bonds";
    EXPECT_TRUE(m->btnInstrDone->isEnabled()) << "95 % done, threshold 0";
    EXPECT_TRUE(m->btnRollback->isEnabled());
    // The deal grid shows the balance in 万元 and the direction's name.
    const int bal = m->kwqryOutInstrDeal->FieldByName(QStringLiteral("en_balance")).Index();
    // This is the text the grid displays, not the stored value. 1,900.00 in 万元 is 19,000,000 yuan,
    // the same figure that the summary's footer gives as the first clearing balance.
    EXPECT_EQ(m->dsOutInstrDeal->index(0, bal).data().toString(), QStringLiteral("1,900.00"));

    // The operator's threshold at the completion itself leaves 置为完成 off.
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtCompletePercent"), QStringLiteral("95"));
    // The setting takes effect with the refresh, and the line is picked again so that the button
    // state belongs to it. The line is 95 % done, and 95 against a threshold of 95 is not above
    // it.
    m->RefreshInstructions();
    Pick(m, QStringLiteral("956003"));
    EXPECT_FALSE(m->btnInstrDone->isEnabled());

    // A bond sell partly dealt: no pledges; the distribution line ending tomorrow: no confirm.
    Pick(m, QStringLiteral("956002"));
    EXPECT_EQ(Listed(m->kwqryOutInstrDeal, "vc_deal_no"), QStringList{"TARN1101"});
    EXPECT_FALSE(m->dbgdDealMortagage->isVisibleTo(m));
    EXPECT_FALSE(m->pgTradeInfo->isTabVisible(m->pgTradeInfo->indexOf(m->tsEntrust)));
    Pick(m, QStringLiteral("956007"));
    EXPECT_FALSE(m->btnRealDeal->isEnabled());
    EXPECT_FALSE(m->btnDialogueoffer->isEnabled());
    // Two rows selected: the single-row buttons go off.
    Pick(m, QStringLiteral("956001"));
    EXPECT_TRUE(m->btnRealDeal->isEnabled());
    // Select without Clear adds the first row to the picked one. That row belongs to a newer
    // instruction, so two different rows are now selected.
    m->dbgdInstrInfo->selectionModel()->select(m->dsInstrInfo->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(m->btnRealDeal->isEnabled());

    // The line running since yesterday lists yesterday's deal: zhangwei asks for those.
    Pick(m, QStringLiteral("956009"));
    EXPECT_EQ(Listed(m->kwqryOutInstrDeal, "vc_deal_no"), QStringList{"TARN1104"});
    // With the setting at 0 deals of earlier days are left out. The single deal of this line was
    // made yesterday, so after the refresh the deal list has to be empty.
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("ShowHisRealDeal"), QStringLiteral("0"));
    m->RefreshInstructions();
    EXPECT_TRUE(Listed(m->kwqryOutInstrDeal, "vc_deal_no").isEmpty());
}

TEST_F(DealingDesk, TheRowsTakeTheOperatorsColours)
{
    // Stored before the window opens, so the first display already uses it. The keys count from 1
    // and the dialog's ColorAt counts from 0, so color4 is the same colour as ColorAt(3) below.
    SetSetting(QStringLiteral("SECTION_DEALMGNTCOLOR"), QStringLiteral("color4"), QStringLiteral("clBlue"));
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    // Gives the text colour of the row's first cell. For a number that is not listed it returns an
    // invalid QColor, which equals none of the expected colours, so a missing row fails too.
    const auto colourOf = [&](const char* Number) {
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            if (m->kwqryInstrInfo->TextAt(r, no) == QLatin1String(Number))
                return m->dsInstrInfo->index(r, 0).data(Qt::ForegroundRole).value<QColor>();
        return QColor();
    };
    EXPECT_EQ(colourOf("956001"), QColor(Qt::red)) << "buy, not executed: the default";
    EXPECT_EQ(colourOf("956002"), QColor(Qt::blue)) << "sell, partly executed: the stored name";
    EXPECT_EQ(colourOf("956003"), FromBgrValue(19865)) << "financing repo partly executed";
    const int pct = m->kwqryInstrInfo->FieldByName(QStringLiteral("en_complete_percent")).Index();
    // Bold is a matter of the font in the completion column and is independent of the row's
    // colour. The line checked is 95 % done.
    for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r) {
        if (m->kwqryInstrInfo->TextAt(r, no) == QLatin1String("956003")) {
            EXPECT_TRUE(m->dsInstrInfo->index(r, pct).data(Qt::FontRole).value<QFont>().bold());
        }
    }

    // "恢复默认" then "取消" writes nothing; "确定" writes the colours.
    {
        // Each dialog lives in a block of its own. It is gone before the setting is read back, and
        // the second one starts from what is stored, not from what was chosen in the first.
        TfrmDealMgntColorSet dialog;
        EXPECT_EQ(dialog.frmDealMgntclrst->ColorAt(3), QColor(Qt::blue));
        dialog.btnDefault->click();
        // The default button changes the colours inside the dialog. Whether anything is stored is
        // decided by the button pressed afterwards.
        EXPECT_EQ(dialog.frmDealMgntclrst->ColorAt(3), FromBgrValue(8404992));
        dialog.btnCancel->click();
    }
    QString stored;
    // Read from the operator's stored settings, not from the dialog. Finding the name clBlue
    // untouched shows that neither the default button nor Cancel wrote anything.
    GetOperatorParam(QStringLiteral("SECTION_DEALMGNTCOLOR"), QStringLiteral("color4"), QString(), stored);
    EXPECT_EQ(stored, QStringLiteral("clBlue"));
    {
        TfrmDealMgntColorSet dialog;
        dialog.btnDefault->click();
        dialog.btnOk->click();
    }
    GetOperatorParam(QStringLiteral("SECTION_DEALMGNTCOLOR"), QStringLiteral("color4"), QString(), stored);
    // OK stores the colour as a decimal number, which here replaces the name. DealColourFromText
    // reads both forms, so settings of either kind can stand side by side.
    EXPECT_EQ(stored, QStringLiteral("8404992"));
    // The open window still works with the colours it started with, so it has to load them again
    // before its rows can show the new ones.
    m->LoadDealColors();
    EXPECT_EQ(colourOf("956002"), FromBgrValue(8404992));
}

TEST_F(DealingDesk, TheAdvancedQueryNarrowsAndReadsAPastDay)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    // The last trading day before the business date, which need not be the calendar day before.
    // The demo's past line and its deal lie on that day.
    const QString yesterday = Scalar(
        QStringLiteral("select max(l_date) from ttradedate where c_trade_date = '1' and l_date < %1")
            .arg(GetBusinessDate()));
    TConditionRows answer;
    // Takes the place of the query dialog: 1 means OK, with the rows left in the packet. The
    // answer is captured by reference, so assigning new rows to it below changes what the next
    // click receives.
    m->AskAdvQuery = [&](TConditionPacket& p) {
        p = answer;
        return 1;
    };
    answer = {{QStringLiteral("b.vc_inter_code"), QStringLiteral("="), QStringLiteral("R014IB"), {}, {}}};
    // RefuseBoxesDuring returns the texts of the message boxes that came up while the click ran.
    // An empty list therefore says that the query went through without a complaint.
    EXPECT_EQ(testing_support::RefuseBoxesDuring([m] { m->kwAdvQuery->click(); }), QStringList());
    EXPECT_EQ(Lines(m), (QStringList{"956010/1", "956003/1"}));
    EXPECT_FALSE(m->HistoryMode);
    // Today's lines print their tickets; the lock items follow the locks.
    EXPECT_TRUE(m->btnFixPrint->isEnabled() && m->spbPrintMode->isEnabled());
    EXPECT_TRUE(m->PrintInstrDeal->isVisible());
    // Whether bonds are locked at all depends on the desk's settings, so the item is compared with
    // LocksOn and not with a fixed value.
    EXPECT_EQ(m->actLockAll->isVisible(), m->LocksOn());
    answer = {{QStringLiteral("a.l_date"), QStringLiteral(">="), yesterday, {}, {}},
              {QStringLiteral("a.l_date"), QStringLiteral("<="), yesterday, {}, {}}};
    EXPECT_EQ(testing_support::RefuseBoxesDuring([m] { m->kwAdvQuery->click(); }), QStringList());
    EXPECT_TRUE(m->HistoryMode);
    EXPECT_EQ(Lines(m), QStringList{"946001/1"});
    EXPECT_FALSE(m->btnRealDeal->isEnabled()) << "nothing is confirmed on a past day";
    EXPECT_FALSE(m->btnFixPrint->isEnabled() || m->spbPrintMode->isEnabled()) << "nor printed";
    for (QAction* a : {m->PrintInstrDeal, m->PrintDealSeparator, m->actLockAll, m->actUnlockAll})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_EQ(Listed(m->kwqryOutInstrDeal, "vc_deal_no"), QStringList{"TARN0946"});
    // A quote in a value reaches the statement as a literal.
    answer = {{QStringLiteral("b.vc_inter_code"), QStringLiteral("="), QStringLiteral("R'014IB"), {}, {}}};
    // Without the doubling, the quote in R'014IB would end the literal early and leave the
    // statement broken. No message and no rows together show that it ran and simply found nothing.
    EXPECT_EQ(testing_support::RefuseBoxesDuring([m] { m->kwAdvQuery->click(); }), QStringList());
    EXPECT_TRUE(m->HistoryMode) << "no date row: the past day stays until a date says otherwise";
    EXPECT_TRUE(Lines(m).isEmpty());
    // Cancelled: nothing changes.
    m->AskAdvQuery = [](TConditionPacket& p) {
        p.reset();
        return -1;
    };
    const QString before = m->ExtraCondition;
    EXPECT_EQ(testing_support::RefuseBoxesDuring([m] { m->kwAdvQuery->click(); }), QStringList());
    EXPECT_EQ(m->ExtraCondition, before);
}

// 查询: the condition kept for the next opening, the history marker switching the instruction
// query, the miscellaneous classes kept apart; Cancel changes nothing.
TEST_F(DealingDesk, TheQueryDialogKeepsItsConditionAndSwitchesToTheHistory)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->btnQuery->isVisible());
    const QStringList today = Lines(m);
    // The handler is armed before the click, because the click does not return until the modal
    // dialog is closed. Fill therefore has to press OK or Cancel itself. The result is the list of
    // messages shown meanwhile.
    const auto query = [m](const std::function<void(TfrmDealQueryDlg*)>& Fill) {
        testing_support::WhenModalNamed(QStringLiteral("frmDealQueryDlg"),
                                        [Fill](QWidget* w) { Fill(static_cast<TfrmDealQueryDlg*>(w)); });
        return testing_support::RefuseBoxesDuring([m] { m->btnQuery->click(); });
    };
    // The dates are hidden and unticked: the current tables.
    EXPECT_EQ(query([](TfrmDealQueryDlg* d) {
                  EXPECT_EQ(d->lblTitleDetail->text(), QStringLiteral("设置银行间交易的详细查询条件"));
                  EXPECT_TRUE(d->kwdtpDateFrom->isHidden());
                  EXPECT_FALSE(d->fmMixedType->isHidden());
                  EXPECT_EQ(d->fmTradeRival->Items().value(0), QStringLiteral("0|没有指定交易对手的指令|1|0"));
                  d->edtInstrDailyNo->setText(QStringLiteral("956003"));
                  d->btnOk->click();
              }),
              QStringList());
    // The kept condition has the items first, each as field, relation and value joined by "|",
    // then the marker for the current or the history tables between two "~", and the classes last.
    // No class was chosen here, so the text ends at the second "~".
    EXPECT_EQ(m->QueryCondition, QStringLiteral("a.l_daily_instruction_no|=|956003~CurQuery~"));
    EXPECT_FALSE(m->HistoryMode);
    EXPECT_EQ(Lines(m), today) << "of the result only the history switch reaches the list";
    // Opened again it shows the number; both dates on the last trade day read the history.
    const int yesterday = Scalar(QStringLiteral("select max(l_date) from ttradedate where c_trade_date = '1' and "
                                                "l_date < %1")
                                     .arg(GetBusinessDate()))
                              .toInt();
    EXPECT_EQ(query([yesterday](TfrmDealQueryDlg* d) {
                  EXPECT_EQ(d->edtInstrDailyNo->text(), QStringLiteral("956003"));
                  d->edtInstrDailyNo->clear();
                  // A date has to be ticked as well as set to become an item. Both ends take the
                  // same day, giving a range of one day joined by "^", and that past day turns the
                  // marker into HisQuery.
                  for (TKwDateTimePicker* p : {d->kwdtpDateFrom, d->kwdtpDateTo}) {
                      p->setDate(QDate::fromString(QString::number(yesterday), QStringLiteral("yyyyMMdd")));
                      p->SetChecked(true);
                  }
                  d->btnOk->click();
              }),
              QStringList());
    EXPECT_EQ(m->QueryCondition, QStringLiteral("a.l_date|>=|%1^a.l_date|<=|%1~HisQuery~").arg(yesterday))
        << "a blank number gives no item";
    EXPECT_TRUE(m->HistoryMode);
    EXPECT_EQ(Lines(m), QStringList{"946001/1"});
    // Cancelled: the condition stays.
    EXPECT_EQ(query([](TfrmDealQueryDlg* d) {
                  // A different number is typed and then given up. The stored condition is checked
                  // for its history marker, which would be missing or changed if Cancel had
                  // written anything.
                  d->edtInstrDailyNo->setText(QStringLiteral("1"));
                  d->btnCancel->click();
              }),
              QStringList());
    EXPECT_TRUE(m->QueryCondition.endsWith(QStringLiteral("~HisQuery~")));
    // The classes: one instr per class, kept apart from the query.
    m->QueryCondition = QStringLiteral("~CurQuery~A,B'");
    // The classes are read from the part after the second "~", split at the comma. Each becomes
    // its own instr test joined by "or", and the quote in B' is doubled because the text goes into
    // a statement.
    m->BuildMixedTypeCondition(m->MixedTypeCondition);
    EXPECT_EQ(m->MixedTypeCondition,
              QStringLiteral(" and(  instr(vc_mixed_type,'A') > 0  or instr(vc_mixed_type,'B''') > 0  ) "));
    EXPECT_FALSE(m->InstructionSql().contains(QStringLiteral("vc_mixed_type")));
    // "查询当日全部指令": the condition dropped, the history switch kept.
    m->pmbQueryCurrent->trigger();
    EXPECT_TRUE(m->QueryCondition.isEmpty());
    EXPECT_TRUE(m->HistoryMode);
}

// The review page's key hides the classes: the result then carries none.
TEST_F(DealingDesk, TheReviewPagesQueryHasNoClasses)
{
    // This condition comes without the marker for the tables. The dialog has to read the short
    // form too, and OK writes it back with ~CurQuery~ added.
    QString condition = QStringLiteral("a.l_daily_instruction_no|=|7");
    TQueryDlgParams p;
    p.Caption = QStringLiteral("银行间交易");
    p.ConfigKey = QStringLiteral("BankDealMgnt12");
    testing_support::WhenModalNamed(QStringLiteral("frmDealQueryDlg"), [](QWidget* w) {
        auto* d = static_cast<TfrmDealQueryDlg*>(w);
        EXPECT_TRUE(d->fmMixedType->isHidden());
        EXPECT_EQ(d->edtInstrDailyNo->text(), QStringLiteral("7"));
        d->btnOk->click();
    });
    // Class A is handed in as the preset, yet nothing follows the last "~": with the class box
    // hidden the preset must not slip into the result unseen.
    EXPECT_EQ(ShowDealQueryDlg(condition, p, {QString()}, QStringLiteral("A")), 1);
    EXPECT_EQ(condition, QStringLiteral("a.l_daily_instruction_no|=|7~CurQuery~"));
}

// The summary's condition dialog has no caller: it is opened as its routine opens it. The ends
// of a range tick together, an end before its start is refused only with both ticked, and the
// result always carries the two "#" parts.
TEST_F(DealingDesk, TheSummarysConditionDialogTicksRangesTogetherAndAlwaysEndsWithItsTwoParts)
{
    TQueryDlgParams p;
    p.Caption = QStringLiteral("交易信息汇总");
    p.ConfigKey = QStringLiteral("BankDealSummary");
    // The day comes from the back office's business date, which the dialog uses for its dates too.
    // The computer's clock may well show another day.
    const QDate today = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
    QString condition;
    QStringList refused;
    testing_support::WhenModalNamed(QStringLiteral("frmBankDealQueryDlg"), [&](QWidget* w) {
        auto* d = static_cast<TfrmBankDealQueryDlg*>(w);
        // The four dates start on the business day and unticked, so pressing OK straight away
        // would add no date to the condition.
        for (TKwDateTimePicker* t : {d->dtpDealDate, d->dtpDealDateTo, d->dtpSettleDate, d->dtpSettleDateTo}) {
            EXPECT_EQ(t->date(), today);
            EXPECT_FALSE(t->Checked());
        }
        EXPECT_EQ(d->fmMixedType->GetValue(), QStringLiteral("2")) << "the preset classes";
        // Ticking a start ticks its end; unticking the end unticks both.
        d->dtpDealDate->findChild<QCheckBox*>()->click();
        // The picker's own check box was clicked, as a user would do it, so the code that ties the
        // two ends together had to run. Ticking the start is expected to have ticked the end.
        EXPECT_TRUE(d->dtpDealDateTo->Checked());
        d->dtpDealDateTo->findChild<QCheckBox*>()->click();
        EXPECT_FALSE(d->dtpDealDate->Checked());
        // An end a day before its start: taken while unticked, refused once both are ticked.
        d->dtpSettleDate->setDate(today);
        // Both dates are set while they are unticked, which leaves an end one day before its
        // start. Such a range is tolerated as long as it takes no part in the query.
        d->dtpSettleDateTo->setDate(today.addDays(-1));
        EXPECT_TRUE(testing_support::RefuseBoxesDuring([&] { EXPECT_TRUE(d->dtpSettleDateTo->Validate()); }).isEmpty());
        // One click ticks both ends of the settlement range, and the same dates that were accepted
        // a moment ago are now refused.
        d->dtpSettleDate->findChild<QCheckBox*>()->click();
        ASSERT_TRUE(d->dtpSettleDateTo->Checked());
        refused = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(d->dtpSettleDateTo->Validate()); });
        // Puts the range right again, from today to today, so that OK can close the dialog with a
        // result.
        d->dtpSettleDateTo->setDate(today);
        d->edtInstrDailyNo->setText(QStringLiteral("  "));
        // setText does not emit editingFinished, so the signal is sent by hand to run the code
        // that empties a number made of blanks.
        emit d->edtInstrDailyNo->editingFinished();
        EXPECT_TRUE(d->edtInstrDailyNo->text().isEmpty()) << "a number of blanks is emptied";
        // Clears the preset class, so that the result shows what the class part looks like when
        // nothing is chosen.
        d->fmMixedType->SetValue(QString());
        d->btnOk->click();
    });
    EXPECT_EQ(ShowBankDealQueryDlg(condition, p, {QString()}, QStringLiteral("2")), 1);
    // The message was collected inside the modal handler and is looked at here, after the dialog
    // has returned. Exactly one refusal is expected, the one for the settlement range.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(
        refused[0].contains(QStringLiteral("交易信息汇总查询条件中首次交割日期范围不符合要求(结束日期早于开始日期)！")))
        << refused[0].toStdString();
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // The ticked settlement range gives two items, while the deal dates were unticked again and
    // give none. The two "#" close off empty class and type parts, so whoever splits the text can
    // count on finding both.
    EXPECT_EQ(condition, QStringLiteral("a.l_first_settle_date|>=|%1^a.l_first_settle_date|<=|%1##").arg(day))
        << "no class and no type chosen: both parts still there";

    // Cancelled: the condition stays.
    testing_support::WhenModalNamed(QStringLiteral("frmBankDealQueryDlg"),
                                    [](QWidget* w) { static_cast<TfrmBankDealQueryDlg*>(w)->btnCancel->click(); });
    const QString before = condition;
    // This dialog reports Cancel with 0, unlike the packet dialogs, which return -1.
    EXPECT_EQ(ShowBankDealQueryDlg(condition, p, {QString()}, QString()), 0);
    EXPECT_EQ(condition, before);
}

// What the operator made of a list's columns (one hidden, a further one shown by the chooser, a
// width) stays when the list is queried again and comes back from the layout the desk saves on
// closing; the statement's working fields are not offered.
TEST_F(DealingDesk, TheListsKeepTheChosenColumnsWhenQueriedAgainAndReopened)
{
    QString op;
    GetCurrentOperatorNo(op);
    // The operator's own layout folder, gone again after the case so the others open unlaid.
    const QString folder = QString::fromLocal8Bit(qgetenv("TARN_HOME")) + QStringLiteral("/UserData/") + op;
    ASSERT_FALSE(op.isEmpty());
    // The folder is deleted at the end, so it must not exist beforehand: otherwise a layout that
    // this case did not create would be lost with it.
    ASSERT_FALSE(QDir(folder).exists());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The removal sits in a destructor because a failing ASSERT leaves the test function early.
    // The folder is cleaned up on that path as well.
    const struct TGone {
        QString path;
        ~TGone() { QDir(path).removeRecursively(); }
    } gone{folder};
    // The columns are named by their titles. The second list has no column to bring back, and its
    // null skips that part of the case.
    const struct {
        const char* name;
        bool summary;
        const char* hide;
        const char* show;  // offered by the chooser, hidden at first
        const char* widen;
    } cases[] = {
        {"交易信息汇总", true, "成交编号", "成交时间", "证券名称"},
        {"交易确认", false, "证券名称", nullptr, "证券代码"},
    };
    for (const auto& c : cases) {
        // Both pointers belong to the window that is open at the moment. The open lambda sets them
        // again after each reopening, since the old grid and query are destroyed with their
        // window.
        QTableView* grid = nullptr;
        TKwDataSet* query = nullptr;
        const auto open = [&] {
            TBankTradeForm* d = Open();
            d->pgMain->SetActivePage(c.summary ? d->tsInstrDealInfo : d->tsDeal);
            grid = c.summary ? d->FInstrDealInfo->dbgridInstrDealInfo : d->FDealMgnt->dbgdInstrInfo;
            query = c.summary ? static_cast<TKwDataSet*>(d->FInstrDealInfo->kwqryInstrDealInfo)
                              : static_cast<TKwDataSet*>(d->FDealMgnt->kwqryInstrInfo);
        };
        const auto requery = [&] {
            if (c.summary)
                desk_->FInstrDealInfo->kwbtbtnkwrefesh->click();
            else
                desk_->FDealMgnt->kwbtbtnRefresh->click();
        };
        open();
        const int hide = testing_support::ColumnTitled(grid, QString::fromUtf8(c.hide));
        const int widen = testing_support::ColumnTitled(grid, QString::fromUtf8(c.widen));
        ASSERT_GE(hide, 0) << c.name;
        ASSERT_GE(widen, 0) << c.name;
        if (c.show) {
            // The column is hidden at this point, so it is looked for in the model's headers and
            // not among the titles the grid shows.
            int show = -1;
            for (int i = 0; i < grid->model()->columnCount(); ++i)
                if (grid->model()->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(c.show))
                    show = i;
            ASSERT_GE(show, 0) << c.name;
            EXPECT_TRUE(grid->isColumnHidden(show)) << c.name;
            ASSERT_TRUE(GridColumnSelectVisible(grid, show)) << c.name;
            grid->setColumnHidden(show, false);
            for (const char* working : {"l_fund_id", "l_asset_id", "vc_inter_code"})
                EXPECT_FALSE(GridColumnSelectVisible(grid, query->FieldByName(QLatin1String(working)).Index()))
                    << c.name << ' ' << working;
        }
        grid->setColumnHidden(hide, true);
        // 57 pixels more than the present width, so a list that fell back to its default width
        // could not pass by chance.
        const int width = grid->columnWidth(widen) + 57;
        grid->setColumnWidth(widen, width);
        // Looks the columns up by title at each stage instead of keeping their indexes, because
        // the grid may be a new one after reopening.
        const auto check = [&](const char* Stage) {
            const QStringList shown = testing_support::ShownTitles(grid);
            EXPECT_FALSE(shown.contains(QString::fromUtf8(c.hide))) << c.name << ' ' << Stage;
            if (c.show) {
                EXPECT_TRUE(shown.contains(QString::fromUtf8(c.show))) << c.name << ' ' << Stage;
            }
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.widen))) << c.name << ' ' << Stage;
            EXPECT_EQ(grid->columnWidth(testing_support::ColumnTitled(grid, QString::fromUtf8(c.widen))), width)
                << c.name << ' ' << Stage;
        };
        requery();
        check("queried again");
        // A second refresh is tried as well, since the first could leave the columns right and yet
        // lose what the next one needs to restore them.
        requery();
        check("queried twice");
        // Closing the window is what saves the layout, so it has to happen before the next one is
        // built. Calling open alone would create the new window while the old one still stands,
        // and it would find nothing saved.
        desk_.reset();
        open();
        check("reopened");
        desk_.reset();
    }
}

TEST_F(DealingDesk, TheSummaryListsTheDealsTheRightsCover)
{
    TBankTradeForm* d = Open();
    d->pgMain->SetActivePage(d->tsInstrDealInfo);
    TfrmBankInstrDealInfo* s = d->FInstrDealInfo;
    ASSERT_TRUE(s);
    EXPECT_EQ(Listed(s->kwqryInstrDealInfo, "vc_deal_no"),
              (QStringList{"TARN1104", "TARN1101", "TARN1102", "TARN1103", "TARN192451"}))
        << "zhangwei's fund only (with chenjie's DVP bond buy under instruction 192491), by date and deal number";
    EXPECT_TRUE(s->actRefresh->isEnabled());
    d->pgMain->SetActivePage(d->tsDeal);
    EXPECT_FALSE(s->actRefresh->isEnabled()) << "the page at rest";
    d->pgMain->SetActivePage(d->tsInstrDealInfo);
    // The current row stays across a refresh.
    s->dbgridInstrDealInfo->selectionModel()->setCurrentIndex(s->dsInstrDealInfo->index(2, 0),
                                                              QItemSelectionModel::ClearAndSelect);
    // Row 2 was made current just before. The query replaces the rows, and the current row has to
    // come back to the same place instead of falling to the first.
    s->QuerySummary();
    EXPECT_EQ(s->dbgridInstrDealInfo->currentIndex().row(), 2);
    // A bond deal shows no repo figures.
    const int rate = s->kwqryInstrDealInfo->FieldByName(QStringLiteral("en_rate")).Index();
    // By the order checked above, row 1 is the bond sell and row 2 the repo. The same column
    // therefore shows N/A in one row and 1.8500 in the next.
    EXPECT_EQ(s->dsInstrDealInfo->index(1, rate).data().toString(), QStringLiteral("N/A"));
    EXPECT_EQ(s->dsInstrDealInfo->index(2, rate).data().toString(), QStringLiteral("1.8500"));
    EXPECT_EQ(s->dsInstrDealInfo->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen))
        << "a bond sell";
    // The sum line under the five deals: the face amounts in 万元, the bonds' full balances, the
    // repo's first clearing balance and the fees.
    TDBGridEhFeatures* sums = TDBGridEhFeatures::Find(s->dbgridInstrDealInfo);
    ASSERT_TRUE(sums && sums->Footer());
    // The texts are compared as displayed, with grouping and two decimals. The column of deal
    // numbers holds a count, here 5, and a column without a total has to stay empty.
    const struct {
        const char* field;
        const char* text;
    } footers[] = {
        {"l_date", "合计: "},
        {"vc_deal_no", "5"},
        {"en_balance", "2,600.00"},
        {"en_full_balance", "7,065,000.00"},
        {"en_first_clear_balance", "19,000,000.00"},
        {"en_fee", "800.00"},
        {"l_daily_instruction_no", ""},
    };
    for (const auto& f : footers)
        EXPECT_EQ(sums->Footer()->TextOf(s->kwqryInstrDealInfo->FieldByName(QLatin1String(f.field)).Index()),
                  QString::fromUtf8(f.text))
            << f.field;

    // The account's caption is made once per fund while the rows stand; a refresh reads it anew.
    const int fund = s->kwqryInstrDealInfo->FieldByName(QStringLiteral("vc_fund_name")).Index();
    EXPECT_EQ(s->dsInstrDealInfo->index(0, fund).data().toString(), QStringLiteral("恒远稳健增长混合"));
    // The account is renamed while the rows stand. The caption kept for this fund has to be
    // dropped by the query that follows, or the grid would go on showing the old name.
    Exec(QStringLiteral("update tfundinfo set vc_fund_name = '恒远稳健' where l_fund_id = 1"), QStringLiteral("tfundinfo"));
    s->QuerySummary();
    EXPECT_EQ(s->dsInstrDealInfo->index(0, fund).data().toString(), QStringLiteral("恒远稳健"));

    const QString yesterday = Scalar(
        QStringLiteral("select max(l_date) from ttradedate where c_trade_date = '1' and l_date < %1")
            .arg(GetBusinessDate()));
    // Takes the place of the summary's query dialog, with 1 for OK. Both ends of the range lie on
    // the last trading day, which has to move the summary to the history tables.
    s->AskQuery = [&](TConditionPacket& p) {
        p = TConditionRows{{QStringLiteral("d.l_date"), QStringLiteral(">="), yesterday, {}, {}},
                           {QStringLiteral("d.l_date"), QStringLiteral("<="), yesterday, {}, {}}};
        return 1;
    };
    EXPECT_EQ(testing_support::RefuseBoxesDuring([s] { s->kwbtbtnQry->click(); }), QStringList());
    EXPECT_TRUE(s->SummaryHistoryMode);
    EXPECT_EQ(Listed(s->kwqryInstrDealInfo, "vc_deal_no"), QStringList{"TARN0946"});
    // A condition's text goes to the back office as a plain value, quote and all: it finds the
    // deal so numbered and widens nothing.
    Exec(QStringLiteral("update tbankrealdeal set vc_deal_no = 'TARN''1102' where vc_deal_no = 'TARN1102'"),
         QStringLiteral("tbankrealdeal"));
    const struct {
        const char* value;
        QStringList listed;
    } numbers[] = {{"TARN'1102", {"TARN'1102"}}, {"x' or '1'='1", {}}};
    // The first value is the number just stored, quote included, and finds its one deal. The
    // second would close the literal and add a condition that is true for all rows if it were
    // spliced into the statement; as a bound value it is just a number that no deal carries.
    for (const auto& n : numbers) {
        s->AskQuery = [&](TConditionPacket& p) {
            // The row with today's date is needed as well. The query before left the summary on
            // the history tables, and without a date it would stay there and miss today's deals.
            p = TConditionRows{{QStringLiteral("d.l_date"), QStringLiteral("="), QString::number(GetBusinessDate()), {}, {}},
                               {QStringLiteral("a.vc_deal_no"), QStringLiteral("="), QString::fromUtf8(n.value), {}, {}}};
            return 1;
        };
        EXPECT_EQ(testing_support::RefuseBoxesDuring([s] { s->kwbtbtnQry->click(); }), QStringList()) << n.value;
        EXPECT_EQ(Listed(s->kwqryInstrDealInfo, "vc_deal_no"), n.listed) << n.value;
    }
    // The number is put back because the list checked next, for the other operator, expects this
    // deal under its usual number.
    Exec(QStringLiteral("update tbankrealdeal set vc_deal_no = 'TARN1102' where vc_deal_no = 'TARN''1102'"),
         QStringLiteral("tbankrealdeal"));
    // lina sees the deals her rights cover: her fund's and those of 利率债组合, which she may
    // query as its reviewer.
    desk_.reset();
    As(QStringLiteral("3"));
    d = Open();
    d->pgMain->SetActivePage(d->tsInstrDealInfo);
    EXPECT_EQ(Listed(d->FInstrDealInfo->kwqryInstrDealInfo, "vc_deal_no"),
              (QStringList{"TARN1104", "TARN0001", "TARN0002", "TARN1101", "TARN1102", "TARN1103", "TARN1105"}));
}

// "通知资金联动" with the cash linkage on: only a deal whose settlements wait for it ("1", or
// some of them "-1") is sent; what the linkage answers is shown.
TEST_F(DealingDesk, TheCashLinkNoticeTakesOnlyWaitingDeals)
{
    SetSysParam(60301, QStringLiteral("1"));
    // The first column gives the states of the two settlements, the second what the deal's row
    // makes of them. Both at 1 read 1, a 1 beside a 2 reads -1 for partly waiting, and two equal
    // states otherwise keep their value. The answer has one line for each waiting settlement, so
    // "1,2" speaks of 99001 alone.
    const struct {
        const char* states;  // the link states of the repo deal's two settlements
        const char* shown;
        const char* told;
    } cases[] = {
        {"1,1", "1", "待交割记录(99001)资金不变化，无需资金联动！\r\n待交割记录(99002)资金不变化，无需资金联动！"},
        {"1,2", "-1", "待交割记录(99001)资金不变化，无需资金联动！"},
        {"2,2", "2", "当前所选成交记录无法进行通知资金联动！"},
        {"0,0", "0", "当前所选成交记录无法进行通知资金联动！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.states);
        const QStringList states = QString::fromLatin1(c.states).split(u',');
        // Removes the two settlements of the previous pass first, so that the deal's state is
        // worked out from the pair inserted now.
        Exec(QStringLiteral("delete from tpendsettle where l_serial_no in (99001, 99002)"), QString());
        for (int i = 0; i < 2; ++i)
            Exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_fund_id, l_basecombi_id, "
                                "c_cash_direction, c_gx_cash_linked_status, c_status, c_busin_class, l_relate_no) "
                                "values (%1, %2, '95602', 1, 121, '0', '%3', '1', '2', 0)")
                     .arg(99001 + i)
                     .arg(GetBusinessDate())
                     .arg(states[i]),
                 QString());
        // The window is closed so that Deals opens a new one, which reads the states just written.
        desk_.reset();
        TfrmDealMgnt* m = Deals();
        ASSERT_TRUE(m->kwbtbtnGXCashLinked->isVisible());
        Pick(m, QStringLiteral("956003"));
        ASSERT_EQ(Listed(m->kwqryOutInstrDeal, "c_gx_cash_linked_status"), QStringList{QLatin1String(c.shown)});
        QStringList seen;
        // Armed before the call, because the message box is modal and the call does not return
        // until it has been answered.
        testing_support::AnswerBoxes(&seen, 1, nullptr, true);
        // The handler is called directly and not through its button. For the states 2 and 0 the
        // button is disabled and would ignore a click, and the refusal text could not be seen.
        m->kwbtbtnGXCashLinkedClick();
        // The caption, "|" and the message (the box's own controls follow it).
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("提示|") + QString::fromUtf8(c.told) + QLatin1Char('\n')))
            << seen[0].toStdString();
        EXPECT_EQ(m->kwbtbtnGXCashLinked->isEnabled(), QByteArray(c.shown) == "1" || QByteArray(c.shown) == "-1");
    }
}

// "参数定制" of the deal window and of the summary: each its own set of bank parameters.
TEST_F(DealingDesk, TheParameterButtonsOpenTheirSets)
{
    TBankTradeForm* d = Open();
    // Each row names one control that its set must show and one that it must hide. chkAutoCanEdit
    // appears in both roles, so the two sets cannot be the same dialog with another number.
    const struct {
        TTabSheet* page;
        const char* kind;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {d->tsDeal, "4", "chkAutoCanEdit", "bsSettleSpeed"},
        {d->tsInstrDealInfo, "5", "edtTemplatePath", "chkAutoCanEdit"},
    };
    for (const auto& c : cases) {
        d->pgMain->SetActivePage(c.page);
        // The buttons belong to windows that exist only once their page has been activated, so the
        // pointer is fetched here and not in the table.
        QPushButton* button = c.page == d->tsDeal ? d->FDealMgnt->btnParamSet : d->FInstrDealInfo->kwbtbtnSet;
        ASSERT_TRUE(button->isVisible()) << c.kind;
        QString kind;
        bool shown = false, hidden = false;
        testing_support::WhenModalNamed(QStringLiteral("frmBankParamSetting"), [&](QWidget* w) {
            auto* p = static_cast<orders::TfrmBankParamSetting*>(w);
            kind = p->Kind;
            // isVisible is true only while the surrounding dialog is on screen, so both controls
            // are asked before reject closes it. The results go to local variables, which are
            // still there after the click has returned.
            shown = w->findChild<QWidget*>(QLatin1String(c.shown))->isVisible();
            hidden = !w->findChild<QWidget*>(QLatin1String(c.hidden))->isVisible();
            p->reject();
        });
        button->click();
        EXPECT_EQ(kind, QLatin1String(c.kind));
        EXPECT_TRUE(shown && hidden) << c.kind;
    }
}

TEST_F(DealingDesk, TheQueryDialogsKeepTheirDatesAndTheirRows)
{
    // The deal list's dialog: a refusal keeps it open, then OK gives the rows back.
    QStringList seen;
    testing_support::WhenModalNamed(QStringLiteral("frmDealMgntQry"), [&seen](QWidget* w) {
        auto* dlg = static_cast<TfrmDealMgntQry*>(w);
        // Moves the end to tomorrow to provoke the refusal. The dialog has to stay open after it,
        // so that the date can be corrected without entering the rest again.
        dlg->kwDateEnd->setDate(dlg->kwDateEnd->date().addDays(1));
        testing_support::AnswerBoxes(&seen, 1);
        dlg->btnOk->click();
        EXPECT_TRUE(dlg->isVisible());
        dlg->kwDateEnd->setDate(dlg->kwDateEnd->date().addDays(-1));
        // The dates are ticked after the correction, and each ticked end gives one row, which
        // makes the two that are counted below.
        dlg->kwDateBegin->SetChecked(true);
        dlg->kwDateEnd->SetChecked(true);
        dlg->btnOk->click();
    });
    // The packet goes in present but without rows. OK fills it, while Cancel in the second part
    // takes the packet itself away.
    TConditionPacket rows = TConditionRows{};
    EXPECT_EQ(ShowDealMgntQry(rows, 1), 1);
    EXPECT_EQ(seen, QStringList{"结束日期不能晚于系统日期"});
    ASSERT_TRUE(rows);
    int dates = 0;
    for (const TConditionRow& r : *rows)
        dates += r.fieldname == QLatin1String("a.l_date");
    EXPECT_EQ(dates, 2);
    // Cancelled: -1 and no rows, whatever was loaded.
    testing_support::WhenModalNamed(QStringLiteral("frmBackInstrDeadInfoQry"),
                                    [](QWidget* w) { static_cast<TfrmBackInstrDeadInfoQry*>(w)->btnCancel->click(); });
    TConditionPacket loaded = TConditionRows{
        {QStringLiteral("d.l_date"), QStringLiteral(">="), QStringLiteral("1"), {}, {}}};
    EXPECT_EQ(ShowBackInstrDeadInfoQry(loaded, 1), -1);
    // Cancel leaves no packet at all, not one without rows. The row handed in must be gone too, or
    // the caller could take it for an answer.
    EXPECT_FALSE(loaded);
}

}  // namespace
