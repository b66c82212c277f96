// The settlement desk's rules without a window: the list's condition parts for boxes, rights
// and search; the row colours; the data rights; and both check sequences with their refusals
// in order, the early-settlement questions, another settler and another day.
#include "otc/settle/outsettlerules.h"

#include <gtest/gtest.h>

#include <map>

using namespace otc;

namespace {

// Ends every part of a condition, the last one included. It is the control character U+0001, so it
// cannot be mistaken for the quotes, commas or spaces inside a part.
const QChar P(1);

// Builds the expected condition by putting the separator after each part rather than between
// parts. One part "(1=0)" therefore gives that text plus one trailing U+0001, and an empty list
// gives an empty string.
QString ConditionTerms(std::initializer_list<const char*> Texts)
{
    QString out;
    for (const char* t : Texts)
        out += QString::fromUtf8(t) + P;
    return out;
}

// The whole string is compared, so the order of the parts, their brackets and their spacing all
// count. A rewrite that is equal as SQL but words a term differently fails here.
TEST(OutSettleCondition, BoxesRightsAndSearchGiveTheConditionParts)
{
    // Default boxes are all off. The first case pairs them with a full search to show that the
    // result is the single part "(1=0)" and that no search term follows it.
    TSettleBoxes none;
    TSettleBoxes unsettled;
    // These two boxes stand for flag '1' on the cash side and on the securities side. Which of the
    // two reaches the condition depends on the rights of the case.
    unsettled.CshUnSettle = unsettled.StkUnsettle = true;
    TSettleBoxes all = unsettled;
    // The two extra boxes widen each side differently: cash gains flag '4', securities gains flag
    // '2'. Both sides are joined by "or" inside one bracket, which makes them a single part.
    all.CshChecked = all.StkSettled = true;
    TSettleBoxes unprinted = unsettled;
    unprinted.UnPrint = true;
    TSettleSearch search;
    // The entry that is not a number is dropped: "1,2,x" becomes "a.l_fund_id in (1,2)". Market
    // codes, by contrast, are expected in quotes, as in "in ('5')".
    search.Funds = QStringLiteral("1,2,x");
    search.Markets = QStringLiteral("5");
    // Holds a quote so that the escaping is exercised. The expected literal is '19''2451', which
    // keeps the quote inside the SQL string instead of ending it.
    search.OriginalNo = QStringLiteral("19'2451");
    // Dates are plain yyyymmdd numbers and both bounds are inclusive, so records of 20270104 and
    // of 20270106 are found.
    search.MinSettle = 20270104;
    search.MaxSettle = 20270106;
    TSettleSearch bank;
    // The same account text is looked up in one of two columns: s.vc_bank_account when the 40711
    // value is "2", e.vc_trust_account when it is "1". Two cases differ in that value alone.
    bank.BankAccount = QStringLiteral("622211");
    struct Case {
        const char* what;
        TSettleBoxes boxes;
        // Each digit is a separate right. 1 or 4 lets the cash terms in, and 2 or 5 the securities
        // terms. "36" holds none of these, so ticked boxes still give "1=2", a different text from
        // the "(1=0)" of no box.
        const char* rights;
        TSettleSearch search;
        // Matters for the unprinted box: with "1" the bracket about direction and market gains "or
        // a.l_busin_flag = 41202"; with "0" it does not.
        const char* p60071;
        const char* p40711;
        QString condition;
    } cases[] = {
        {"no box: nothing, not even the search", none, "123456", search, "0", "2", ConditionTerms({"(1=0)"})},
        {"boxes without a list right", unsettled, "36", {}, "0", "2", ConditionTerms({"1=2"})},
        {"both sides",
         all,
         "12",
         {},
         "0",
         "2",
         ConditionTerms({"(a.c_cashsettle_flag = '1' or a.c_cashsettle_flag = '4' or a.c_stocksettle_flag = '1' or "
                         "a.c_stocksettle_flag = '2')"})},
        {"cash view only: the securities boxes add nothing",
         all,
         "4",
         {},
         "0",
         "2",
         ConditionTerms({"(a.c_cashsettle_flag = '1' or a.c_cashsettle_flag = '4')"})},
        {"securities view only", unsettled, "5", {}, "0", "2", ConditionTerms({"(a.c_stocksettle_flag = '1')"})},
        {"search terms, a quote in 原业务序号 doubled", unsettled, "45", search, "0", "2",
         ConditionTerms({"(a.c_cashsettle_flag = '1' or a.c_stocksettle_flag = '1')", "a.l_fund_id in (1,2)",
                         "a.c_market_no in ('5')", "a.vc_original_no = '19''2451'", "a.l_settle_date >= 20270104",
                         "a.l_settle_date <= 20270106"})},
        {"bank account of the unit", unsettled, "1", bank, "0", "2",
         ConditionTerms({"(a.c_cashsettle_flag = '1')", "s.vc_bank_account = '622211'"})},
        {"bank account of the fund under 40711 \"1\"", unsettled, "1", bank, "0", "1",
         ConditionTerms({"(a.c_cashsettle_flag = '1')", "e.vc_trust_account = '622211'"})},
        {"unprinted",
         unprinted,
         "1",
         {},
         "0",
         "2",
         ConditionTerms(
             {"(a.c_cashsettle_flag = '1')",
              "nvl(a.l_paper_no, 0) = 0 and (a.c_cash_direction = '2' or (a.c_market_no = '5' and a.c_settle_type = '3'))"})},
        {"unprinted with 60071 \"1\"",
         unprinted,
         "1",
         {},
         "1",
         "2",
         ConditionTerms(
             {"(a.c_cashsettle_flag = '1')",
              "nvl(a.l_paper_no, 0) = 0 and (a.c_cash_direction = '2' or (a.c_market_no = '5' and a.c_settle_type = '3') "
              "or a.l_busin_flag = 41202)"})},
    };
    // The case name is streamed into the failure text, since all cases share this one assertion
    // and its line number would not tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(BuildSettleCondition(c.boxes, QString::fromLatin1(c.rights), c.search, QString::fromLatin1(c.p60071),
                                       QString::fromLatin1(c.p40711)),
                  c.condition)
            << c.what;
}

// Several rows match more than one rule, which fixes the order. Flags 1 and 1 with status 2 give
// olive, so status comes before red. Flags 2 and 1 give red, so one unsettled side is enough.
// Flags 2 and 4 give green, while 0 and 4 give blue. With 0 and 0 the colour is the invalid
// QColor(), meaning no colour is set.
TEST(OutSettleDisplay, RowColoursFirstRuleWins)
{
    struct Case {
        const char *status, *cash, *stock;
        QColor colour;
    } cases[] = {
        {"2", "1", "1", QColor(128, 128, 0)},  // traced back: olive, not red
        {"1", "2", "1", QColor(Qt::red)},
        {"1", "3", "2", QColor(255, 0, 255)},
        {"1", "2", "4", QColor(0, 128, 0)},
        {"1", "0", "4", QColor(Qt::blue)},
        {"1", "0", "0", QColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettleRowColour({{"PSstatus", c.status}, {"c_cashsettle_flag", c.cash}, {"c_stocksettle_flag", c.stock}}),
                  c.colour)
            << c.status << c.cash << c.stock;
    // A code without a caption comes back unchanged, so an unknown state stays visible in the list
    // instead of turning blank.
    EXPECT_EQ(LinkedStatusText(QStringLiteral("9")), QStringLiteral("9"));
    EXPECT_EQ(SettleStateText(QStringLiteral("4")), QStringLiteral("交收复核通过"));
    // "0" stands for no date and must show as empty text, not as a date built from zeros.
    EXPECT_EQ(SettleDateText(QStringLiteral("0")), QString());
    EXPECT_EQ(SettleDateText(QStringLiteral("20270106")), QStringLiteral("2027-01-06"));
}

TEST(OutSettleRights, AnEntryHoldsTheIdInItsFieldOfTheKind)
{
    // Fields are split by "|" and counted from 1 in the third argument: the id is field 1 of a
    // fund entry, and a combination entry carries a further id in field 3.
    const QStringList funds{QStringLiteral("1|基金一"), QStringLiteral("12|基金十二")};
    const QStringList combis{QStringLiteral("111|蓝筹组合|1"), QStringLiteral("211|精选组合|2")};
    EXPECT_TRUE(EntriesHoldId(funds, QStringLiteral("12"), 1));
    // Fields are compared whole. "2" is part of "12" but no entry has it as its first field, so a
    // substring search would wrongly grant the right.
    EXPECT_FALSE(EntriesHoldId(funds, QStringLiteral("2"), 1));
    // An empty id is held by no entry, and an empty list holds no id. Both must come out as no
    // right.
    EXPECT_FALSE(EntriesHoldId(funds, QString(), 2));
    EXPECT_FALSE(EntriesHoldId({}, QStringLiteral("1"), 1));
    EXPECT_TRUE(EntriesHoldId(combis, QStringLiteral("2"), 3));
    // "211" does occur in the list, but in field 1. Asked for in field 3 it must not match.
    EXPECT_FALSE(EntriesHoldId(combis, QStringLiteral("211"), 3));
}

// A record that passes every settlement check of cash and securities today.
TSettleRecord Settleable()
{
    // Other tests lean on these values. The settle date equals the probe's business date, so no
    // early-settlement question arises. Class 2 is what the depository cases list as barred. Fund
    // 1 and unit 11 are the ids taken away in the rights cases, and 192451 appears in the expected
    // messages. Changing one here shifts cases far below.
    return {{"l_serial_no", "192401"},     {"l_busin_flag", "41000"},
            {"c_busin_class", "2"},        {"c_market_no", "5"},
            {"c_settle_type", "3"},        {"c_cashsettle_flag", "1"},
            {"c_stocksettle_flag", "1"},   {"PSstatus", "1"},
            {"l_settle_date", "20270106"}, {"l_fund_id", "1"},
            {"l_asset_id", "11"},          {"vc_original_no", "192451"},
            {"c_asset_settle_flag", "0"},  {"c_cash_enable_change_flag", "0"},
            {"cCashStatus", "0"},          {"c_gx_cash_linked_status", "0"},
            {"c_instruction_status", "5"}, {"c_busin_type", "1"}};
}

// Stands in for the window and the database: it records what the checks say and supplies what they
// read. The defaults let a good record pass, so a case sets only what it wants to break. The
// callbacks of Context() capture this object by pointer, so it must outlive the context and must
// not be copied or moved in between.
struct Probe {
    QStringList told, asked, debug;
    // One answer serves every question put during a run. It starts as yes, so cases about later
    // refusals get past an early-settlement question.
    bool answer = true;
    // With "0" the delivery order of cash and securities is enforced. With "1" the case "见券付款 in
    // custody" passes although its securities are still unsettled.
    QString trust = QStringLiteral("0");
    bool trustFails = false;
    bool currentFails = false;
    // Matches the operator "1" and the business date set in Context(), which is what tracing back
    // requires. Cases change one member to get another settler, another day or no settlement at
    // all.
    TSettleCurrent current{true, QStringLiteral("1"), 20270106};
    // The question about settling related records early prints this text in its square brackets.
    QString relate = QStringLiteral("192471");
    bool pair = false;
    // The last value is the state of the cash transfer, here "0", which does not block tracing
    // back. The row counts as found only while pair is true.
    TTransferRow pairRow{QStringLiteral("192408"), QStringLiteral("192471"), QStringLiteral("0")};
    std::vector<TTransferRow> batch;
    QStringList noRight;  // "kind:id"
    // The callbacks read the probe when they are called, not when the context is built. Fields
    // changed after this call, such as answer or batch, therefore still take effect. Operator,
    // dates, rights and settings are plain values in the returned context and have to be changed
    // there.
    TSettleContext Context(const QString& Rights = QStringLiteral("123456"))
    {
        TSettleContext c;
        c.BusinessDate = 20270106;
        c.Operator = QStringLiteral("1");
        c.Rights = Rights;
        // Grants everything except what noRight lists. "2:11" takes away id 11 for kind 2 and
        // leaves the same id of other kinds alone.
        c.DataRight = [this](const QString& Id, int Kind, const QString&) {
            return !noRight.contains(QString::number(Kind) + QLatin1Char(':') + Id);
        };
        c.Tell = [this](const QString& t) { told << t; };
        c.Ask = [this](const QString& q) {
            asked << q;
            return answer;
        };
        c.Debug = [this](const QString& t) { debug << t; };
        // The flag is written even when the read is made to fail, so a check that ignored the
        // return value would carry on with a plausible "0".
        c.ReadCustody = [this](int, QString& t) {
            t = trust;
            return !trustFails;
        };
        // On failure the error text is filled and the current settlement is left untouched. That
        // differs from a successful read with Found false, which means there is no settlement.
        c.ReadCurrent = [this](const QString&, TSettleCurrent& cur, QString& e) {
            if (currentFails) {
                e = QStringLiteral("ORA-00942");
                return false;
            }
            cur = current;
            return true;
        };
        c.FundBusinessDate = [](int) { return 20270106; };
        c.AccountCaption = [] { return QStringLiteral("账户"); };
        c.RelateOriginals = [this] { return relate; };
        // The error text is set on success as well, so only the return value tells whether there
        // is a batch. An empty batch counts as failure.
        c.SameBatch = [this](std::vector<TTransferRow>& rows, QString& e) {
            rows = batch;
            e = QStringLiteral("没有找到同批次的非投资类业务！");
            return !batch.empty();
        };
        // The row is handed over even when the result is false. Callers have to go by the result
        // before using it.
        c.TransferPair = [this](TTransferRow& r, QString&) {
            r = pairRow;
            return pair;
        };
        return c;
    }
};

using Fields = std::map<std::string, std::string>;

// Starts from a record that passes and overwrites only the named fields, so the fields written in
// a case are exactly what sets it apart.
TSettleRecord With(const Fields& F)
{
    TSettleRecord r = Settleable();
    for (const auto& [k, v] : F)
        r.Set(QString::fromStdString(k), QString::fromStdString(v));
    return r;
}

// Each case must produce one exact message. A check moved ahead of another shows up as a different
// text in cases that break two rules, such as the traced-back record that is also due tomorrow.
TEST(OutSettleChecks, SettlementRefusesInOrder)
{
    struct Case {
        const char* what;
        const char* content;
        Fields fields;
        // May be empty, in which case the default probe and context are used. It receives both
        // because some conditions live in the probe and others, like settings and rights, in the
        // context.
        std::function<void(Probe&, TSettleContext&)> setUp;
        QString told;  // empty: allowed
    } cases[] = {
        {"allowed", "1", {}, {}, {}},
        {"depository for securities",
         "2",
         {},
         [](Probe&, TSettleContext& c) {
             // The bar needs both settings: this one set to "1", and the record's class among the
             // characters of the list. Class 2 is found in "A2", so the securities are refused.
             c.Settings.barClasses = QStringLiteral("1");
             c.Settings.barredClasses = QStringLiteral("A2");
         },
         QStringLiteral("必须在中债登结算模块做交收")},
        {"depository for DVP cash",
         "1",
         {},
         [](Probe&, TSettleContext& c) {
             // The cash side is refused by the same rule here; the base record carries settle type
             // 3.
             c.Settings.barClasses = QStringLiteral("1");
             c.Settings.barredClasses = QStringLiteral("2");
         },
         QStringLiteral("必须在中债登结算模块做交收")},
        {"depository not for a class outside 60680",
         "1",
         {},
         [](Probe&, TSettleContext& c) {
             // The bar is on, but class 2 is not in "AZ", so the settlement passes without a
             // message.
             c.Settings.barClasses = QStringLiteral("1");
             c.Settings.barredClasses = QStringLiteral("AZ");
         },
         {}},
        {"trade not linked",
         "1",
         {{"c_gx_cash_linked_status", "1"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashLinkage = QStringLiteral("1"); },
         QStringLiteral("交易尚未联动，不允许做资金交收")},
        {"availability not handled", "1", {{"l_busin_flag", "40335"}}, {}, QStringLiteral("可用尚未处理，不允许交收")},
        {"offline IPO assets", "1", {{"l_busin_flag", "41501"}}, {}, QStringLiteral("网下申购未做资产处理，不允许交收")},
        {"interbank asset step", "2", {{"l_busin_flag", "41201"}}, {}, QStringLiteral("资产尚未处理，不允许交收.")},
        {"class Z asset step", "2", {{"c_busin_class", "Z"}}, {}, QStringLiteral("资产尚未处理，不允许交收.")},
        {"no early settlement, before any question",
         "1",
         {{"l_busin_flag", "40223"}, {"l_settle_date", "20270107"}},
         {},
         QStringLiteral("该业务不支持提前交收")},
        {"unit right",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.noRight << QStringLiteral("2:11"); },
         QStringLiteral("您没有所选单元的操作权限!")},
        {"no cash right",
         "1",
         {},
         [](Probe&, TSettleContext& c) { c.Rights = QStringLiteral("2456"); },
         QStringLiteral("您没有该业务的交收权限!")},
        {"no securities right",
         "2",
         {},
         [](Probe&, TSettleContext& c) { c.Rights = QStringLiteral("1456"); },
         QStringLiteral("您没有该业务的交收权限!")},
        {"transfer not generated",
         "1",
         {{"cCashStatus", "1"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("1"); },
         QStringLiteral("原序号192451资金划拨状态未生成，不允许交收！")},
        {"transfer sent, not executed",
         "1",
         {{"cCashStatus", "2"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("1"); },
         QStringLiteral("原序号192451资金划拨状态已发送但未执行，不允许交收！")},
        {"transfer executed passes",
         "1",
         {{"cCashStatus", "3"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("1"); },
         {}},
        {"interbank 见券付款 securities: transfer sent passes",
         "2",
         {{"c_settle_type", "2"}, {"cCashStatus", "2"}, {"c_cashsettle_flag", "2"}},
         [](Probe& p, TSettleContext& c) {
             // State "2" is enough for the securities of settle type 2, while the cash case above
             // with the same state is refused as sent but not executed. A cancelled transfer,
             // state "4", is still refused in the next case.
             c.Settings.cashTransfers = QStringLiteral("1");
             p.trust = QStringLiteral("1");
         },
         {}},
        {"interbank 见券付款 securities: cancelled refused",
         "2",
         {{"c_settle_type", "2"}, {"cCashStatus", "4"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("1"); },
         QStringLiteral("原序号192451资金划拨状态已撤销，不允许交收！")},
        {"traced back, after the question",
         "1",
         {{"PSstatus", "2"}, {"l_settle_date", "20270107"}},
         {},
         QStringLiteral("该记录已被回溯！")},
        {"no settlement needed", "2", {{"c_stocksettle_flag", "0"}}, {}, QStringLiteral("该记录不需交收.")},
        {"already settled", "1", {{"c_cashsettle_flag", "2"}}, {}, QStringLiteral("该记录不是未交收状态.")},
        {"custody flag unread",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.trustFails = true; },
         QStringLiteral("[SettleValidCheck]:取资金单元托管标志失败.")},
        {"见券付款: securities first",
         "1",
         {{"c_settle_type", "2"}, {"c_stocksettle_flag", "3"}},
         {},
         QStringLiteral("见券付款必须先交收券！")},
        {"见券付款 in custody: no order",
         "1",
         {{"c_settle_type", "2"}},
         [](Probe& p, TSettleContext&) { p.trust = QStringLiteral("1"); },
         {}},
        {"见款付券: cash first", "2", {{"c_settle_type", "1"}}, {}, QStringLiteral("见款付券必须先交收款！")},
        {"见款付券: cash settled", "2", {{"c_settle_type", "1"}, {"c_cashsettle_flag", "4"}}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new probe for each case keeps messages, answers and removed rights from leaking into
        // the next one.
        Probe p;
        // The context needs a name, because the set-up edits it before the check runs.
        TSettleContext ctx = p.Context();
        if (c.setUp)
            c.setUp(p, ctx);
        const bool ok = CheckSettleAllowed(QString::fromLatin1(c.content), With(c.fields), ctx);
        EXPECT_EQ(ok, c.told.isEmpty()) << c.what;
        // An allowed record must stay silent, and a refused one must tell its single reason.
        // Questions go to a different list and do not count here.
        EXPECT_EQ(p.told, c.told.isEmpty() ? QStringList() : QStringList{c.told}) << c.what;
    }
    Probe p;
    // A record without fields is refused without a message, unlike the refusals above, which each
    // name a reason.
    EXPECT_FALSE(CheckSettleAllowed(QStringLiteral("1"), {}, p.Context()));
    EXPECT_TRUE(p.told.isEmpty());
}

// All records are due on 20270107, one day after the business date, and that raises the question.
// Its wording depends on the kind of record: a batch or an unpaired transfer leg names the related
// number 192471, a paired leg names its own 192451, and the securities side of a batch gets the
// plain question.
TEST(OutSettleChecks, EarlySettlementAsksAndNoRefusesSilently)
{
    struct Case {
        const char* what;
        Fields fields;
        const char* content;
        bool pair;
        QString question;
    } cases[] = {
        {"ordinary", {{"l_settle_date", "20270107"}}, "1", false, QStringLiteral("确定要提前交收吗？")},
        {"cancelled instruction",
         {{"l_settle_date", "20270107"}, {"c_instruction_status", "3"}},
         "1",
         false,
         QStringLiteral("指令已撤销，是否继续提前交收？")},
        {"grouped non-investment batch",
         {{"l_settle_date", "20270107"}, {"c_busin_type", "d"}, {"c_groupfa", "1"}},
         "1",
         false,
         QStringLiteral("确定要同时提前交收原业务序号为[192471]的记录吗？")},
        {"transfer leg without its pair",
         {{"l_settle_date", "20270107"}, {"l_busin_flag", "40102"}},
         "1",
         false,
         QStringLiteral("确定要同时提前交收原业务序号为[192471]的记录吗？")},
        {"transfer leg with its pair",
         {{"l_settle_date", "20270107"}, {"l_busin_flag", "40102"}},
         "1",
         true,
         QStringLiteral("确定要同时提前交收原业务序号为[192451]的资金划转两笔记录吗？")},
        {"securities of a batch: the plain question",
         {{"l_settle_date", "20270107"}, {"c_busin_type", "d"}, {"c_groupfa", "1"}},
         "2",
         false,
         QStringLiteral("确定要提前交收吗？")},
    };
    for (const Case& c : cases) {
        Probe p;
        p.pair = c.pair;
        // Answering no must refuse with exactly one question and no message, since the user has
        // just made that decision and needs no explanation.
        p.answer = false;
        EXPECT_FALSE(CheckSettleAllowed(QString::fromLatin1(c.content), With(c.fields), p.Context())) << c.what;
        EXPECT_EQ(p.asked, QStringList{c.question}) << c.what;
        EXPECT_TRUE(p.told.isEmpty()) << c.what;
        // The same probe is reused with the other answer. A yes must be enough for the whole
        // sequence to pass, even for the cancelled instruction.
        p.answer = true;
        p.asked.clear();
        EXPECT_TRUE(CheckSettleAllowed(QString::fromLatin1(c.content), With(c.fields), p.Context())) << c.what;
    }
}

// A record admin settled today, both sides.
TSettleRecord Settled(const Fields& F = {})
{
    // Both sides are complete by default, and the caller's fields are written over them
    // afterwards, so a case can set one side back. Who settled and on which day comes from the
    // probe's current settlement, not from this record.
    Fields f{{"c_cashsettle_flag", "2"}, {"c_stocksettle_flag", "2"}};
    for (const auto& [k, v] : F)
        f[k] = v;
    return With(f);
}

// The delivery order is the reverse of settling. For settle type 2 the cash must be traced back
// before the securities, for type 1 the securities before the cash.
TEST(OutSettleChecks, TraceBackRefusesInOrder)
{
    // The base record is in market 5, which the transfer rule lets through even when the transfer
    // was executed. Cases aimed at that rule therefore set market 1 or 0, or they would pass for
    // the wrong reason.
    struct Case {
        const char* what;
        const char* content;
        Fields fields;
        std::function<void(Probe&, TSettleContext&)> setUp;
        QString told;
    } cases[] = {
        {"allowed", "1", {}, {}, {}},
        {"depository",
         "2",
         {},
         [](Probe&, TSettleContext& c) {
             c.Settings.barClasses = QStringLiteral("1");
             c.Settings.barredClasses = QStringLiteral("2");
         },
         QStringLiteral("必须在中债登结算模块做交收回溯")},
        {"account right",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.noRight << QStringLiteral("1:1"); },
         QStringLiteral("您没有该账户的操作权限!")},
        {"unit right",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.noRight << QStringLiteral("2:11"); },
         QStringLiteral("您没有该单元的操作权限!")},
        {"no settlement current",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.current.Found = false; },
         QStringLiteral("该记录未交收，不能回溯！")},
        {"the current unread: refused, not run on",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.currentFails = true; },
         QStringLiteral("该记录未交收，不能回溯！")},
        {"another settler",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.current.Operator = QStringLiteral("5"); },
         QStringLiteral("该记录不是由您交收，不能回溯！")},
        {"another day",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.current.Date = 20270105; },
         QStringLiteral("该记录交收日期不是当日,不能回溯！")},
        {"traced back", "1", {{"PSstatus", "2"}}, {}, QStringLiteral("该记录已被回溯！")},
        {"nothing to trace back", "2", {{"c_stocksettle_flag", "0"}}, {}, QStringLiteral("该记录不需回溯！")},
        {"not settled", "1", {{"c_cashsettle_flag", "3"}}, {}, QStringLiteral("该记录未完成交收！")},
        {"custody flag unread",
         "1",
         {},
         [](Probe& p, TSettleContext&) { p.trustFails = true; },
         QStringLiteral("[SettleValidCheck]:取资金单元托管标志失败.")},
        {"见券付款: cash back first", "2", {{"c_settle_type", "2"}}, {}, QStringLiteral("见券付款必须款先回溯！")},
        {"见款付券: securities back first", "1", {{"c_settle_type", "1"}}, {}, QStringLiteral("见款付券必须券先回溯！")},
        {"transfer not cancelled",
         "1",
         {{"c_market_no", "1"}, {"cCashStatus", "3"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("2"); },
         QStringLiteral("原序号192451资金划拨状态不是已撤销和无需执行，不允许回溯！")},
        {"transfer cancelled passes",
         "1",
         {{"c_market_no", "1"}, {"cCashStatus", "4"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("1"); },
         {}},
        {"interbank passes the transfer rule",
         "1",
         {{"cCashStatus", "3"}},
         [](Probe&, TSettleContext& c) { c.Settings.cashTransfers = QStringLiteral("1"); },
         {}},
        {"increase leg whose decrease leg is sent",
         "1",
         {{"c_market_no", "0"}, {"l_busin_flag", "40101"}},
         [](Probe& p, TSettleContext& c) {
             // The record's own transfer state stays "0", so the refusal can come only from the
             // other leg, found through the pair with state "2".
             c.Settings.cashTransfers = QStringLiteral("1");
             p.pair = true;
             p.pairRow.CashStatus = QStringLiteral("2");
         },
         QStringLiteral("同原业务序号[192451]的资金减少记录资金划拨状态不为无需执行或者已撤销！")},
    };
    for (const Case& c : cases) {
        Probe p;
        TSettleContext ctx = p.Context();
        if (c.setUp)
            c.setUp(p, ctx);
        const bool ok = CheckTraceBackAllowed(QString::fromLatin1(c.content), Settled(c.fields), ctx);
        EXPECT_EQ(ok, c.told.isEmpty()) << c.what;
        EXPECT_EQ(p.told, c.told.isEmpty() ? QStringList() : QStringList{c.told}) << c.what;
    }
    // A failed read and a missing settlement tell the user the same thing. The debug text is where
    // the two can be told apart, so it is checked separately here.
    Probe failing;
    failing.currentFails = true;
    CheckTraceBackAllowed(QStringLiteral("1"), Settled(), failing.Context());
    // Asserted rather than expected, because the next line reads the first entry and must not run
    // on an empty list.
    ASSERT_EQ(failing.debug.size(), 1);
    EXPECT_TRUE(failing.debug[0].startsWith(QStringLiteral("OutSettleMg执行sql语句失败!ORA-00942")));
}

// For a grouped batch the states come from the rows of the batch. Row 902 is executed and passes;
// 901 is not generated and 903 is cancelled, so these two are reported.
TEST(OutSettleChecks, BatchTransferStatesCollectEveryRefusal)
{
    Probe p;
    p.batch = {{QStringLiteral("1"), QStringLiteral("901"), QStringLiteral("1")},
               {QStringLiteral("2"), QStringLiteral("902"), QStringLiteral("3")},
               {QStringLiteral("3"), QStringLiteral("903"), QStringLiteral("4")}};
    TSettleContext ctx = p.Context();
    ctx.Settings.cashTransfers = QStringLiteral("1");
    const TSettleRecord r = With({{"c_busin_type", "d"}, {"c_groupfa", "1"}, {"c_market_no", "0"}, {"cCashStatus", "1"}});
    QString messages;
    // With the last argument true every refusal is collected, each ended by a carriage return and
    // line feed.
    EXPECT_FALSE(CheckCashTransferState(QStringLiteral("1"), r, ctx, messages, true));
    EXPECT_EQ(messages,
              QStringLiteral("原序号901资金划拨状态未生成，不允许交收！\r\n原序号903资金划拨状态已撤销，不允许交收！\r\n"));
    // With false the check stops at the first refusal and adds no line end. The old text in
    // messages is replaced, not extended, as the comparison below shows.
    EXPECT_FALSE(CheckCashTransferState(QStringLiteral("1"), r, ctx, messages, false));
    EXPECT_EQ(messages, QStringLiteral("原序号901资金划拨状态未生成，不允许交收！"));
    // Reaches the context built earlier, because its callback reads the probe's batch at call
    // time. With no rows there is nothing to refuse, even though the record's own state is "1".
    p.batch.clear();
    EXPECT_TRUE(CheckCashTransferState(QStringLiteral("1"), r, ctx, messages, true));
    QString after;
    EXPECT_TRUE(CheckAfterSettle(QStringLiteral("1"), 1, after));
}

TEST(OutSettleChecks, SelectionTakesBackRecordsThatNeedTheirValues)
{
    // Flag 40223 is taken back here without any c_settle_process in the record.
    EXPECT_TRUE(TickTakenBack({{"l_busin_flag", "40223"}, {"c_market_no", "5"}}, QStringLiteral("3")));
    EXPECT_TRUE(
        TickTakenBack({{"l_busin_flag", "71902"}, {"c_market_no", "6"}, {"c_settle_process", "2"}}, QStringLiteral("1")));
    // Has the same process "2" and the same second argument as the case before, but another flag
    // and market, so the process value alone does not take a tick back.
    EXPECT_FALSE(
        TickTakenBack({{"l_busin_flag", "41000"}, {"c_market_no", "5"}, {"c_settle_process", "2"}}, QStringLiteral("1")));
    EXPECT_FALSE(
        TickTakenBack({{"l_busin_flag", "40101"}, {"c_market_no", "0"}, {"c_settle_process", "1"}}, QStringLiteral("d")));
    // Differs from the 71902 record above only in the process, "3" instead of "2", and that is
    // enough to keep the tick.
    EXPECT_FALSE(
        TickTakenBack({{"l_busin_flag", "71902"}, {"c_market_no", "6"}, {"c_settle_process", "3"}}, QStringLiteral("1")));
}

}  // namespace
