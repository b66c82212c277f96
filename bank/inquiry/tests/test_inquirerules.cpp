// The inquiry lists' statements run through the gate on the demo seed, by mode, check classes,
// check-own switch and right "3"; the status filter's bound values; the button rules and the
// shown texts.

#include "bank/inquiry/bankinquirequery.h"
#include "bank/inquiry/bankinquireresult.h"
#include "bank/inquiry/inquirerules.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <map>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using bank::TInquireListSettings;

// The system date is a yyyyMMdd number, so the step back goes through QDate to cross month ends:
// 20260301 gives 20260227, where plain subtraction would give 20260299.
QString TwoDaysBack()
{
    return QDate::fromString(QString::number(GetSystemDate()), QStringLiteral("yyyyMMdd"))
        .addDays(-2)
        .toString(QStringLiteral("yyyyMMdd"));
}

// Adds two helpers to the engine desk: As signs an operator in and fills the settings that the
// statement builders take, and Listed runs a built statement and reduces its rows to comparable
// keys.
class InquiryDesk : public EngineDesk {
protected:
    // The "id.version" texts the statement lists for the operator, with Extra's values bound.
    std::set<QString> Listed(const QString& Sql, const bank::TBoundCondition& Extra = {})
    {
        TKwDataSet q;
        // The rows are read right after Open, so the request is made synchronous.
        q.SetSyncReq(true);
        // The list becomes a subselect, so the conditions in Extra name the list's output columns
        // and not the table aliases inside it. Extra.Sql is appended as it stands and has to bring
        // its own leading "and"; when it is empty, "where 1 = 1" keeps the statement valid.
        q.SetSQLText(QStringLiteral("select * from (") + Sql + QStringLiteral(") where 1 = 1 ") + Extra.Sql);
        // Binding goes by position: the first value fills :p0, the second :p1, so the numbering in
        // Extra.Sql has to start at 0 and follow the order of Values.
        for (int i = 0; i < Extra.Values.size(); ++i)
            q.ParamByName(QStringLiteral("p%1").arg(i)).Value = Extra.Values[i];
        q.Open();
        // A set makes the comparison independent of row order. The version belongs to the key
        // because one inquiry can appear twice, as 958007.1 and 958007.2 do.
        std::set<QString> ids;
        for (int r = 0; r < q.RecordCount(); ++r)
            ids.insert(q.TextAt(r, q.FieldByName(QStringLiteral("L_INQUIRE_ID")).Index()).trimmed() + QLatin1Char('.') +
                       q.TextAt(r, q.FieldByName(QStringLiteral("L_MODIFY_INDEX")).Index()).trimmed());
        return ids;
    }
    // Changes the desk's operator as a side effect: after two calls the second operator stays
    // signed in, while the settings returned first keep their own OperatorNo and RightLimit.
    TInquireListSettings As(const char* Operator, const char* Mode, const char* Classes, bool CheckOwn, bool All)
    {
        // Has to come before GetRightLimitSQL below, which is handed no operator number.
        ActAs(QString::fromLatin1(Operator));
        TInquireListSettings s;
        s.Mode = QString::fromLatin1(Mode);
        s.CheckClasses = QString::fromLatin1(Classes);
        s.CheckOwn = CheckOwn;
        s.AllInquiries = All;
        s.OperatorNo = QString::fromLatin1(Operator);
        s.BusinessDate = GetSystemDate();
        // The limit is written against alias a, so a statement that embeds RightLimit must give
        // that alias to a table with l_basecombi_id.
        GetRightLimitSQL(s.RightLimit, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("2"),
                         QString());
        return s;
    }
};

TEST_F(InquiryDesk, TheListStatementFollowsModeCheckClassesCheckOwnAndRightThree)
{
    // 958005 is left out on purpose: it is the expired inquiry, which the default valid-date
    // clause hides. The status filter test gets it back by removing that clause.
    const std::set<QString> zhangweis = {QStringLiteral("958001.1"), QStringLiteral("958002.1"), QStringLiteral("958003.1"),
                                         QStringLiteral("958004.1"), QStringLiteral("958006.1"), QStringLiteral("958007.1"),
                                         QStringLiteral("958007.2"), QStringLiteral("958008.1")};
    std::set<QString> everyones = zhangweis;
    everyones.insert(QStringLiteral("959001.1"));
    everyones.insert(QStringLiteral("958009.1"));
    // Neighbouring cases differ in few inputs, so a failure points at one rule. The two checker
    // cases with ATa differ in checkOwn alone, which adds 959001.1; with Aa the letter T of the
    // bonds and repos is missing, and nothing is left to list.
    struct Case {
        const char* what;
        const char* op;
        const char* mode;
        const char* classes;
        bool checkOwn, all;
        std::set<QString> listed;
    } cases[] = {
        {"a dealer without right 3: his own, the expired one left out", "2", "1", "ATa", false, false, zhangweis},
        {"right 3: every dealer's", "1", "1", "ATa", false, true, everyones},
        {"a checker: records of other operators only",
         "3",
         "2",
         "ATa",
         false,
         false,
         {QStringLiteral("958001.1"), QStringLiteral("958003.1")}},
        {"a checker with 30301: her own records too",
         "3",
         "2",
         "ATa",
         true,
         false,
         {QStringLiteral("958001.1"), QStringLiteral("958003.1"), QStringLiteral("959001.1")}},
        {"a checker when only lending is checked: no bond or repo", "3", "2", "Aa", true, false, {}},
        {"a checker when bonds and repos are checked",
         "3",
         "2",
         "T",
         false,
         false,
         {QStringLiteral("958001.1"), QStringLiteral("958003.1")}},
    };
    // As runs inside the loop, so the signed-in operator changes along with the settings from case
    // to case.
    for (const Case& c : cases)
        EXPECT_EQ(Listed(bank::InquireListSql(As(c.op, c.mode, c.classes, c.checkOwn, c.all))), c.listed) << c.what;
}

// Each case turns a filter input into a condition, appends it to the same list statement and
// compares the inquiries left. The first two cases show the states: 958006.1 goes when completed
// ones are hidden, and 958007.1 (replaced by 958007.2) and 958008.1 come when modified and
// cancelled ones are shown.
TEST_F(InquiryDesk, TheStatusFilterBindsRepoDaysDialogItemsAndMixedTypes)
{
    const TInquireListSettings s = As("2", "1", "ATa", false, false);
    const QString list = bank::InquireListSql(s);
    // The inputs are filled by position: a text, four switches, the repo days, the condition text
    // and the mixed types. A condition text holds items parted by ^, each written as
    // name|operator|value. Both ends of a day range count: 7 matches 1-7 as well as 7-14, while 10
    // matches 7-14 alone.
    struct Case {
        const char* what;
        bank::TInquireStatusInput in;
        bool withoutDefault;
        std::set<QString> listed;
    } cases[] = {
        {"open ones, completed shown",
         {},
         false,
         {QStringLiteral("958001.1"), QStringLiteral("958002.1"), QStringLiteral("958003.1"), QStringLiteral("958004.1"),
          QStringLiteral("958006.1"), QStringLiteral("958007.2")}},
        {"completed hidden, modified and cancelled shown",
         {QString(), true, true, false, false, QString(), QString(), QString()},
         false,
         {QStringLiteral("958001.1"), QStringLiteral("958002.1"), QStringLiteral("958003.1"), QStringLiteral("958004.1"),
          QStringLiteral("958007.1"), QStringLiteral("958007.2"), QStringLiteral("958008.1")}},
        {"7 days: the repo of 1-7 and the lending of 7-14",
         {QString(), false, false, false, true, QStringLiteral("7"), QString(), QString()},
         false,
         {QStringLiteral("958003.1"), QStringLiteral("958004.1")}},
        {"10 days: the lending only",
         {QString(), false, false, false, true, QStringLiteral("10"), QString(), QString()},
         false,
         {QStringLiteral("958004.1")}},
        {"mixed types: the repo of type 2",
         {QString(), false, false, false, true, QString(), QString(), QStringLiteral("5,2")},
         false,
         {QStringLiteral("958003.1")}},
        {"the fund and security pickers' items",
         {QString(), false, false, false, true, QString(), QStringLiteral("l_fund_id|IN|('1','3')^vc_inter_code|=|'R014IB'"),
          QString()},
         false,
         {QStringLiteral("958003.1")}},
        {"a direction item, its value bound",
         {QString(), false, false, false, true, QString(), QStringLiteral("c_entrust_direction|=|4' or '1'='1"), QString()},
         false,
         {}},
        {"an issue date two days back, once without the default clause",
         {QString(), false, false, false, true, QString(), QStringLiteral("l_date|>=|") + TwoDaysBack(), QString()},
         true,
         {QStringLiteral("958001.1"), QStringLiteral("958002.1"), QStringLiteral("958003.1"), QStringLiteral("958004.1"),
          QStringLiteral("958005.1"), QStringLiteral("958006.1"), QStringLiteral("958007.2")}},
    };
    for (Case& c : cases) {
        const bank::TBoundCondition extra = bank::InquireStatusCondition(c.in);
        // A copy for each case, so that cutting the default clause out for one case does not reach
        // the next.
        QString sql = list;
        if (c.withoutDefault) {
            // A condition that names a date is what permits dropping the default clause, so this
            // is established before the clause is removed.
            ASSERT_TRUE(bank::ConditionNamesDate(c.in.Condition));
            // The clause is found by its exact text and so has to be built from the same business
            // date as the list. If the texts differed, replace would change nothing and 958005.1
            // would be missing from the result. The space keeps the neighbouring words apart.
            sql.replace(bank::DefaultValidDateClause(s.BusinessDate), QStringLiteral(" "));
        }
        EXPECT_EQ(Listed(sql, extra), c.listed) << c.what;
        // Listed binds one parameter per entry of Values, so the text must hold just as many
        // placeholders. The count looks for ":p", which therefore must not occur in the condition
        // for another purpose.
        EXPECT_EQ(extra.Sql.count(QStringLiteral(":p")), extra.Values.size()) << c.what << ": every value bound";
        // The two snippets come from the security picker case and the direction case. The quoted
        // direction value is compared as one whole string, which matches no inquiry, so that case
        // lists nothing.
        EXPECT_FALSE(extra.Sql.contains(QStringLiteral("R014IB")) || extra.Sql.contains(QStringLiteral("or '1'")))
            << c.what << ": no value in the text";
    }
    // Names the list does not offer are refused, whatever a stored favourite holds.
    bank::TInquireStatusInput bad;
    // Column names and operators cannot be bound as parameters and have to stand in the statement
    // text, so an unknown one must raise an error. Here the name part reads "1=1 or l_date"; the
    // next input has a good name with an operator that is not offered.
    bad.Condition = QStringLiteral("1=1 or l_date|>=|0");
    EXPECT_THROW(bank::InquireStatusCondition(bad), KwError);
    bad.Condition = QStringLiteral("l_date|like|0");
    EXPECT_THROW(bank::InquireStatusCondition(bad), KwError);
    // Starts from a blank input again; with the bad condition still set, the throw below would
    // prove nothing about RepoDays.
    bad = {};
    bad.RepoDays = QStringLiteral("7 or 1=1");
    EXPECT_THROW(bank::InquireStatusCondition(bad), KwError);
}

TEST_F(InquiryDesk, ResultsAndCheckRecordsFollowTheOperatorAndTheBoxes)
{
    // Opens a statement for one inquiry, bound as l_inquire_id, and returns its row count. The
    // result and the check statements share that parameter name, so one helper serves both.
    const auto count = [](const QString& Sql, int Inquire) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(Sql);
        q.ParamByName(QStringLiteral("l_inquire_id")).Value = Inquire;
        q.Open();
        return q.RecordCount();
    };
    // zhangwei's bond buy: one valid result (the replaced and deleted stay hidden).
    const TInquireListSettings zw = As("2", "1", "ATa", false, false);
    EXPECT_EQ(count(bank::InquireResultSql(zw), 958001), 1);
    EXPECT_EQ(count(bank::InquireResultSql(zw), 958003), 1) << "the unfinished one shows";
    EXPECT_EQ(count(bank::InquireResultSql(zw), 959001), 0) << "lina's";
    // his check records: waiting only, then passed and refused too; the void one never.
    EXPECT_EQ(count(bank::InquireCheckSql(zw, false, false), 958001), 1);
    EXPECT_EQ(count(bank::InquireCheckSql(zw, true, true), 958001), 3);
    // lina checking: zhangwei's records, not her own unless 30301.
    const TInquireListSettings lina = As("3", "2", "ATa", false, false);
    EXPECT_EQ(count(bank::InquireCheckSql(lina, false, false), 958001), 1);
    EXPECT_EQ(count(bank::InquireCheckSql(lina, false, false), 959001), 0);
    TInquireListSettings own = lina;
    // The switch is the one difference from lina's settings above, so the count for 959001 rising
    // from 0 to 1 is its doing.
    own.CheckOwn = true;
    EXPECT_EQ(count(bank::InquireCheckSql(own, false, false), 959001), 1);
    // face value: 100 stored units show as 1 万元.
    TInquireListSettings face = zw;
    // The settings are zhangwei's although operator 3 is signed in by now; his number and right
    // limit travel inside the copied structure.
    face.FaceValue = true;
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(bank::InquireResultSql(face));
    q.ParamByName(QStringLiteral("l_inquire_id")).Value = 958001;
    q.Open();
    // The amount is read from the current record, which stands for the result only if there is
    // exactly one row.
    ASSERT_EQ(q.RecordCount(), 1);
    // The stored amount is 20,000, the figure the results' footer shows for this inquiry; divided
    // by 100 it gives 200.
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("L_AMOUNT")).AsFloat(), 200.0);
}

// InquireCheckRequired looks for the class letter in the configured letters: T is found in AT but
// not in Aa. The button table then goes through list state, page and dates.
TEST(InquiryRules, CheckRequiredAndButtons)
{
    EXPECT_TRUE(bank::InquireCheckRequired(QStringLiteral("a"), QStringLiteral("a")));
    EXPECT_FALSE(bank::InquireCheckRequired(QStringLiteral("a"), QStringLiteral("T")));
    EXPECT_TRUE(bank::InquireCheckRequired(QStringLiteral("T"), QStringLiteral("AT")));
    EXPECT_FALSE(bank::InquireCheckRequired(QStringLiteral("T"), QStringLiteral("Aa")));

    using O = std::optional<bool>;
    // A rule has three outcomes: switch on, switch off, or no value, which leaves the button as it
    // was.
    const O on = true, off = false, kept = std::nullopt;
    // The inputs are, in order: list empty, dealer's page, modify state, completion state, valid
    // date and today. The valid date itself still counts as valid: 20260101 on 20260101 is open,
    // 20251231 is expired. The date 20991231 rules out expiry as the reason in the other cases.
    struct Case {
        const char* what;
        bank::TInquireButtonInput in;
        O add, modify, del, complete, openCheck;
    } cases[] = {
        {"empty list", {true, true, "1", "1", 20991231, 20260101}, off, off, off, off, kept},
        {"open and valid", {false, true, "1", "1", 20260101, 20260101}, on, kept, kept, on, off},
        {"open, valid, completed", {false, true, "1", "2", 20260101, 20260101}, on, kept, kept, off, off},
        {"expired", {false, true, "1", "1", 20251231, 20260101}, off, off, off, off, off},
        {"modified", {false, true, "2", "1", 20991231, 20260101}, off, off, off, off, off},
        {"check page", {false, false, "1", "1", 20991231, 20260101}, off, off, kept, off, kept},
    };
    for (const Case& c : cases) {
        const bank::TInquireButtons b = bank::InquireButtonRules(c.in);
        // Comparing optionals keeps "off" and "kept" apart, so a rule that disables a button it
        // should leave alone fails here.
        EXPECT_EQ(b.Add, c.add) << c.what;
        EXPECT_EQ(b.Modify, c.modify) << c.what;
        EXPECT_EQ(b.Delete, c.del) << c.what;
        EXPECT_EQ(b.Complete, c.complete) << c.what;
        EXPECT_EQ(b.OpenCheck, c.openCheck) << c.what;
    }
}

// The same raw value can need different texts by grid, field and direction, so each case gives all
// of them together with the text expected.
TEST(InquiryRules, ShownTextsByGridAndDirection)
{
    using G = bank::TInquireGrid;
    // Stands in for the lookup that InquireDisplayText takes as its last argument. It returns an
    // empty text, so what is shown comes from the formatting rules alone.
    const auto none = [](const QString&) { return QString(); };
    // Direction picks the unit: a result price of 101.2 is "101.2000元" for direction 3, while 1.86
    // is "1.8600%" for 5. A zero reads as unlimited where the field applies to the direction and
    // as blank where it does not, as L_LEFT_TERM shows for 3 and 5. EN_PROFIT_RATIO is a fraction,
    // 0.0236 giving 2.3600%, but EN_RATIO is a percentage already and keeps its 2.35. Times are
    // padded to six digits, so 91500 is 09:15:00.
    struct Case {
        G grid;
        const char* field;
        const char* value;
        const char* direction;
        const char* shown;
    } cases[] = {
        {G::List, "L_SETTLE_SPEED", "", "3", "不限制"},
        {G::List, "L_SETTLE_SPEED", "1", "3", "T+1"},
        {G::Result, "L_LIQUIDATE_SPEED", "1", "3", " T + 1"},
        {G::Result, "EN_PRICE", "101.2", "3", "101.2000元"},
        {G::Result, "EN_PRICE", "1.86", "5", "1.8600%"},
        {G::Check, "EN_PRICE", "1.84", "6", "1.8400%"},
        {G::Result, "L_AMOUNT", "20000", "3", "20,000"},
        {G::Result, "L_AMOUNT", "100000", "5", ""},
        {G::Result, "EN_PROFIT_RATIO", "0.0236", "3", "2.3600%"},
        {G::Result, "EN_PROFIT_RATIO", "0", "5", "N/A"},
        {G::Result, "C_PRICE_CONTROL_TYPE", "2", "4", "按收益率控"},
        {G::Result, "C_PRICE_CONTROL_TYPE", "1", "5", "N/A"},
        {G::List, "VC_REPORT_CODE", "", "4", "不限制"},
        {G::List, "VC_REPORT_CODE", "240001", "5", ""},
        {G::List, "EN_RATIO", "0", "3", "不限制"},
        {G::List, "EN_RATIO", "2.35", "3", "2.3500"},
        {G::List, "L_INQUIRE_AMOUNT", "50000", "3", "50,000"},
        {G::List, "L_INQUIRE_AMOUNT", "0", "4", "不限制"},
        {G::List, "EN_INQUIRE_BALANCE", "2000", "5", "2,000.00"},
        {G::List, "EN_INQUIRE_BALANCE", "0", "6", "不限制"},
        {G::List, "EN_INQUIRE_BALANCE", "2000", "3", ""},
        {G::List, "L_LEFT_TERM", "0", "3", "不限制"},
        {G::List, "L_LEFT_TERM", "0", "5", ""},
        {G::List, "L_HG_DAYS2", "0", "5", "不限制"},
        {G::List, "L_HG_DAYS2", "7", "5", "7"},
        {G::List, "EN_PRICE", "0", "3", "0.0000"},
        {G::Check, "C_STATUS", "2", "3", "复核通过"},
        {G::Check, "C_OPERATE_TYPE", "3", "3", "删除"},
        {G::Result, "C_YIELD_RATIO_TYPE", "0", "3", ""},
        {G::Result, "C_YIELD_RATIO_TYPE", "2", "3", "行权"},
        {G::List, "L_DATE", "20261230", "3", "2026-12-30"},
        {G::List, "L_DIRECT_TIME", "91500", "3", "09:15:00"},
        {G::List, "VC_FUND_CAPTION", "1", "3", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> shown = bank::InquireDisplayText(
            c.grid, QString::fromLatin1(c.field), QString::fromUtf8(c.value), QString::fromLatin1(c.direction), none);
        // The optional is dereferenced next, so a field without a text ends the test here.
        ASSERT_TRUE(shown.has_value()) << c.field;
        EXPECT_EQ(*shown, QString::fromUtf8(c.shown)) << c.field << " " << c.value << " (" << c.direction << ")";
    }
}

// Follows a condition from the dialog's rows to its stored text and back, then tries the date
// check on a reversed range and on a single day.
TEST(InquiryRules, TheDialogsConditionTextAndDateRefusal)
{
    TConditionRows rows;
    rows.push_back({QStringLiteral("l_date"), QStringLiteral(">="), QStringLiteral("20261228"), QString(), QString()});
    rows.push_back({QStringLiteral("c_entrust_direction"), QStringLiteral("="), QStringLiteral("5"), QString(), QString()});
    // The value holds the character that separates items. Written out, it would read back as two
    // broken items, so the whole row is left out and the other two stay intact.
    rows.push_back({QStringLiteral("l_valid_date"), QStringLiteral("<="), QStringLiteral("2026^1"), QString(), QString()});
    const QString text = bank::InquireConditionText(rows);
    EXPECT_EQ(text, QStringLiteral("l_date|>=|20261228^c_entrust_direction|=|5")) << "a value holding ^ is dropped";
    const TConditionRows back = bank::InquireConditionRows(text);
    // Guards the access to the second row below.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].fieldvalue, QStringLiteral("5"));
    EXPECT_TRUE(bank::ConditionNamesDate(text));
    EXPECT_FALSE(bank::ConditionNamesDate(QStringLiteral("c_entrust_direction|=|5")));
    // Dates as yyyyMMdd numbers sort like the calendar, so a plain comparison is enough. Equal
    // dates form a range of one day and give an empty message.
    EXPECT_EQ(bank::InquireQueryDateRefusal(20261230, 20261229), QStringLiteral("开始时间不能大于结束日期"));
    EXPECT_TRUE(bank::InquireQueryDateRefusal(20261229, 20261229).isEmpty());
}

}  // namespace

namespace {

// The list keeps each text it made by value and direction: a bond buy and a repo holding the same
// amount and balance each show only their own (the balance in ten thousands), whichever was
// shown first.
TEST_F(InquiryDesk, TheListShowsEachInquirysFiguresByItsOwnDirection)
{
    // Both inquiries get equal figures, so a text remembered by value alone would turn up in the
    // wrong row. The balance of 20000000 is 2,000.00 in ten thousands. The update has to precede
    // QueryData, which loads the rows.
    bo_.exec(QStringLiteral("update tbankinquire set l_inquire_amount = 50000, en_inquire_balance = 20000000 where "
                            "l_inquire_id in (958001, 958003)"));
    ActAs(QStringLiteral("2"));
    bank::TBankInquireResult w(nullptr, QStringLiteral("1"));
    w.resize(1090, 569);
    w.show();
    bank::TfmBankInquireResult* f = w.fmInquireResult;
    f->QueryData();
    ASSERT_TRUE(f->queryInfo->Active());
    QTableView* list = f->dbgridEhInfo;
    const QAbstractItemModel* m = list->model();
    // A field's index in the dataset serves as the column number in the grid's model, so the two
    // have to keep the same order.
    const auto field = [f](const char* Name) { return f->queryInfo->FieldByName(QString::fromLatin1(Name)).Index(); };
    const int id = field("L_INQUIRE_ID"), amount = field("L_INQUIRE_AMOUNT"), balance = field("EN_INQUIRE_BALANCE");
    // displayText receives the cell's value and a locale but no row, so whatever tells two equal
    // amounts apart has to come with that value or with the delegate picked for the index. A cell
    // without such a delegate yields a marker text, which fails the comparison without a null
    // access.
    const auto shown = [list, m](int Row, int Column) {
        const QModelIndex at = m->index(Row, Column);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegateForIndex(at));
        return delegate ? delegate->displayText(at.data(), QLocale()) : QStringLiteral("<no delegate>");
    };
    const struct {
        const char* inquiry;
        const char *amount, *balance;
    } cases[] = {{"958001", "50,000", ""}, {"958003", "", "2,000.00"}};
    const int rows = m->rowCount();
    // Both passes use the same window, so the second one asks in reverse order for texts that have
    // been made before.
    for (bool backward : {false, true}) {
        std::map<QString, QStringList> seen;
        for (int i = 0; i < rows; ++i) {
            const int r = backward ? rows - 1 - i : i;
            // Row r means the same record in the dataset and in the model. An inquiry with two
            // versions keeps the row visited last, which does not touch the two compared here.
            seen[f->queryInfo->TextAt(r, id).trimmed()] = {shown(r, amount), shown(r, balance)};
        }
        // An inquiry missing from the list gives an empty entry in the map and so fails as a
        // mismatch.
        for (const auto& c : cases)
            EXPECT_EQ(seen[QString::fromLatin1(c.inquiry)],
                      (QStringList{QString::fromUtf8(c.amount), QString::fromUtf8(c.balance)}))
                << c.inquiry << (backward ? " backward" : " forward");
    }
}

// Clicks two inquiries in turn and checks what follows the current row: the requirement text, the
// mortgage bonds, the results' footer and the panel's visibility.
TEST_F(InquiryDesk, TheDealersWindowFollowsTheCurrentInquiry)
{
    ActAs(QStringLiteral("2"));
    bank::TBankInquireResult w(nullptr, QStringLiteral("1"));
    w.resize(1090, 569);
    // The window must be shown: a child's isVisible stays false while its parents are hidden, and
    // the clicks below need rows that are laid out.
    w.show();
    bank::TfmBankInquireResult* f = w.fmInquireResult;
    f->QueryData();
    ASSERT_TRUE(f->queryInfo->Active());
    QTableView* list = f->dbgridEhInfo;
    int row = -1;
    const int idCol = f->queryInfo->FieldByName(QStringLiteral("L_INQUIRE_ID")).Index();
    for (int r = 0; r < f->queryInfo->RecordCount(); ++r)
        if (f->queryInfo->TextAt(r, idCol).trimmed() == u"958003")
            row = r;
    ASSERT_GE(row, 0);
    // A mouse click moves the current row the way a dealer does, so the handlers that refill the
    // dependent panes run. Any cell would serve; column 1 is taken.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
    EXPECT_EQ(f->Current(QStringLiteral("L_INQUIRE_ID")), QStringLiteral("958003"));
    EXPECT_EQ(f->menLine->toPlainText(), QStringLiteral("其它要求：押三只券"));
    EXPECT_EQ(f->kwqryInquireRepoBond->RecordCount(), 3);
    EXPECT_TRUE(f->pnlResultRepoBond->isVisible());
    // Looked up once and used again after the second click, which relies on the result dataset
    // keeping its field order when it moves to another inquiry.
    const int amount = f->qryDetail->FieldByName(QStringLiteral("L_AMOUNT")).Index();
    EXPECT_EQ(f->ResultFooterText(amount), QString()) << "a repo's results sum nothing";
    // the bond buy: the footer sums the amounts; no mortgage panel
    for (int r = 0; r < f->queryInfo->RecordCount(); ++r)
        if (f->queryInfo->TextAt(r, idCol).trimmed() == u"958001")
            row = r;
    // If 958001 were not found, row would still point at the repo, and the check of the current
    // inquiry below would fail.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
    EXPECT_EQ(f->Current(QStringLiteral("L_INQUIRE_ID")), QStringLiteral("958001"));
    // The one valid result of this inquiry is the whole sum.
    EXPECT_EQ(f->ResultFooterText(amount), QStringLiteral("20,000"));
    EXPECT_FALSE(f->pnlResultRepoBond->isVisible());
    // The fund columns carry the account caption, never its placeholder.
    const auto title = [](QTableView* g, TKwDataSet* ds, const char* field) {
        return g->model()->headerData(ds->FieldByName(QString::fromLatin1(field)).Index(), Qt::Horizontal).toString();
    };
    const QString account = GetAccountCaption();
    EXPECT_EQ(title(list, f->queryInfo, "L_FUND_ID"), account + QStringLiteral("序号"));
    // Goes through every table view in the window and asks the model for its headers, so columns
    // hidden in a view are covered as well.
    for (QTableView* g : w.findChildren<QTableView*>())
        for (int c = 0; c < g->model()->columnCount(); ++c)
            EXPECT_FALSE(g->model()->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("@JJ@")))
                << g->objectName().toStdString();
}

}  // namespace

namespace {

// Builds the detail package from rows of the list statement, without a window, for a bond inquiry,
// a repo and a credit lending, and compares single items by name.
TEST_F(InquiryDesk, TheDetailSheetOfTheThreeKinds)
{
    ActAs(QStringLiteral("2"));
    const TInquireListSettings s = As("2", "1", "ATa", false, false);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(bank::InquireListSql(s));
    q.Open();
    // Finds the inquiry's row, lets class and direction choose the kind of sheet, and has
    // FillInquireDetail fetch what it needs through a callback by field name. With several
    // versions of one inquiry the last row listed wins.
    const auto detail = [&](int Id) {
        const int idCol = q.FieldByName(QStringLiteral("L_INQUIRE_ID")).Index();
        int row = -1;
        for (int r = 0; r < q.RecordCount(); ++r)
            if (q.TextAt(r, idCol).toInt() == Id)
                row = r;
        // A failed expectation does not stop the lambda, so the callback below checks the row
        // again and returns empty texts for -1.
        EXPECT_GE(row, 0) << Id;
        const auto value = [&q, row](const QString& F) {
            // FindField may come back empty-handed, so a field that the list does not select reads
            // as an empty text.
            TKwField* f = q.FindField(F);
            return f && row >= 0 ? q.TextAt(row, f->Index()) : QString();
        };
        TkwPackage p;
        bank::FillInquireDetail(
            p, bank::InquireDetailKind(value(QStringLiteral("C_BUSIN_CLASS")), value(QStringLiteral("C_ENTRUST_DIRECTION"))),
            value, s.BusinessDate);
        return p;
    };
    // Keeps an absent item apart from one that is present but empty. The sell's EN_YEAR_RATE is
    // expected to be there and blank, while the repo's vc_report_code25 must not exist at all.
    const auto item = [](const TkwPackage& P, const char* Name) {
        QString v;
        return P.GetValue(QString::fromLatin1(Name), v) ? v : QStringLiteral("<none>");
    };
    // the bond buy with its code: the bond term as payment interval (yearly coupons)
    TkwPackage bond = detail(958001);
    EXPECT_EQ(item(bond, "VC_INQUIRE_TYPE"), QStringLiteral("债券询价"));
    EXPECT_EQ(item(bond, "VC_BOND_CODE"), QStringLiteral("240001"));
    EXPECT_EQ(item(bond, "EN_PAY_INTEVAL"), QStringLiteral("10.00"));
    EXPECT_EQ(item(bond, "EN_AMOUNT"), QStringLiteral("500"));
    EXPECT_EQ(item(bond, "L_SETTLE_SPEED"), QStringLiteral("T+1"));
    EXPECT_EQ(item(bond, "EN_PROFIT_RATIO"), QStringLiteral("2.3500"));
    EXPECT_EQ(item(bond, "VC_SUMMARY"), QStringLiteral("全价不超过102"));
    // payment type "2" with two payments a year
    EXPECT_EQ(item(detail(958006), "EN_PAY_INTEVAL"), QStringLiteral("0.50"));
    // the sell without a code: unlimited, no bond items
    TkwPackage sell = detail(958002);
    EXPECT_EQ(item(sell, "VC_BOND_NAME"), QStringLiteral("不限制"));
    EXPECT_EQ(item(sell, "EN_YEAR_RATE"), QString());
    EXPECT_EQ(item(sell, "EN_AMOUNT"), QStringLiteral("不限制"));
    // the repo: three groups from 22, their sum
    TkwPackage repo = detail(958003);
    EXPECT_EQ(item(repo, "VC_INQUIRE_TYPE"), QStringLiteral("回购询价"));
    // Each mortgage bond adds a group of items with its number as suffix, so three bonds take 22,
    // 23 and 24, and 25 stays unused.
    EXPECT_EQ(item(repo, "vc_report_code22"), QStringLiteral("240001"));
    EXPECT_EQ(item(repo, "vc_report_code24"), QStringLiteral("240210"));
    EXPECT_EQ(item(repo, "vc_report_code25"), QStringLiteral("<none>"));
    EXPECT_EQ(item(repo, "EN_TOTAL_MORT_AMOUNT"), QStringLiteral("2,100"));
    EXPECT_EQ(item(repo, "L_MINREPO_DAYS"), QStringLiteral("1天"));
    EXPECT_EQ(item(repo, "EN_REPO_AMOUNT"), QStringLiteral("2,000.00"));
    // credit lending: the repo items without bonds
    TkwPackage lending = detail(958004);
    EXPECT_EQ(item(lending, "VC_INQUIRE_TYPE"), QStringLiteral("信用拆借"));
    EXPECT_EQ(item(lending, "L_MAXREPO_DAYS"), QStringLiteral("14天"));
    // 22 is the first group number, so its absence means that no bond group was written; the total
    // is left out along with the groups.
    EXPECT_EQ(item(lending, "l_fund_id22"), QStringLiteral("<none>"));
    EXPECT_EQ(item(lending, "EN_TOTAL_MORT_AMOUNT"), QStringLiteral("<none>"));
    // A direction that matches no kind gives an empty name.
    EXPECT_TRUE(bank::InquireDetailKind(QStringLiteral("T"), QStringLiteral("B")).isEmpty());
}

}  // namespace
