// The urgent withdraw window's condition texts, and its named queries against the back office:
// what each tab lists, what the back office keeps from it.
#include "orders/quick/searchformurgentwithdraw.h"
#include "orders/quick/urgententrustwithdraw.h"
#include "orders/quick/tests/urgententrustrows.h"
#include "orders/queries/searchformunitrealdeal.h"

#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"

#include <QTableView>

using namespace orders;

namespace {

// Char 0x01 separates the pieces of a condition. The items end with it themselves, while the last
// piece of a page condition (rn) or a table piece (sTableEnt) has none after it.
const QString kS(QChar(0x01));

TEST(UrgentConditions, TextsOfEachQuery)
{
    TUrgentQueryInput in;
    in.OperatorNo = QStringLiteral("2");
    in.CompanyNo = QStringLiteral("1");
    TUrgentQueryInput others = in;
    // Showing others only drops the operator piece; the company piece stays, so the list never
    // widens past the company given.
    others.ShowOthers = true;
    TUrgentQueryInput page3 = in;
    // Page 3 of 50 covers rows 101 to 150: the upper bound is 3 * 50 and the lower one (3 - 1) *
    // 50 + 1. With page and size left alone, as in the withdrawn case, the bounds are 1 and 1000.
    page3.Page = 3;
    page3.PageSize = 50;
    TUrgentQueryInput withdrawn = in;
    // The items go into the condition as they stand, so they must bring their own closing
    // separator or they would run into the next piece.
    withdrawn.Items = QStringLiteral("c_market_no in ('1', '2', 'H') ") + kS;
    withdrawn.Table = QStringLiteral("TEntrusts");
    struct Case {
        const char* what;
        QString text, expected;
    } cases[] = {
        {"entrust count", UrgentEntrustCountCondition(in), "l_operator_no='2'" + kS + "l_company_no='1'" + kS},
        {"entrust count, others shown", UrgentEntrustCountCondition(others), "l_company_no='1'" + kS},
        {"entrust page 3 of 50", UrgentEntrustPageCondition(page3),
         "l_operator_no='2'" + kS + "l_company_no='1'" + kS + "rownum<=150" + kS + "rn>=101"},
        {"withdrawn count", UrgentWithdrawCountCondition(withdrawn),
         "l_operator_no='2'" + kS + "l_company_no='1'" + kS + "c_market_no in ('1', '2', 'H') " + kS +
             "sTableEnt=TEntrusts"},
        {"withdrawn page", UrgentWithdrawPageCondition(withdrawn),
         "l_operator_no='2'" + kS + "l_company_no='1'" + kS + "c_market_no in ('1', '2', 'H') " + kS + "rownum<=1000" + kS +
             "rn>=1" + kS + "sTableEnt=TEntrusts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST(UrgentConditions, AdvancedItemsAndTheTableByDates)
{
    // Comma lists become quoted SQL lists, "1,3" turning into ('1','3'), and each condition closes
    // with a space and the separator.
    TUrgentChoices c;
    c.Funds = QStringLiteral("1,3");
    c.Markets = QStringLiteral("1");
    c.InterCode = QStringLiteral("600028SS");
    c.Directions = QStringLiteral("1,2");
    c.Statuses = QStringLiteral("2,3");
    EXPECT_EQ(BuildUrgentEntrustItems(c), "l_fund_id in ('1','3') " + kS + "c_market_no in ('1') " + kS +
                                              "vc_inter_code = '600028SS' " + kS + "c_entrust_direction in ('1','2') " + kS +
                                              "c_entrust_status in ('2','3') " + kS);
    // The same choices give no status condition here: the withdrawn tab ignores Statuses.
    EXPECT_EQ(BuildUrgentWithdrawItems(c), "l_fund_id in ('1','3') " + kS + "c_market_no in ('1') " + kS +
                                               "vc_inter_code = '600028SS' " + kS + "c_entrust_direction in ('1','2') " +
                                               kS);
    // With no market chosen the withdrawn tab falls back to markets 1, 2 and H, so its items are
    // not empty even for empty choices.
    EXPECT_EQ(BuildUrgentWithdrawItems(TUrgentChoices()), "c_market_no in ('1', '2', 'H') " + kS);
    TUrgentChoices bad;
    // Text that is not a list of ids makes the builder throw, so no condition string comes back at
    // all.
    bad.Funds = QStringLiteral("1) or (1=1");
    EXPECT_THROW(BuildUrgentEntrustItems(bad), KwError);

    // A fixed day is passed in as today, so the results do not depend on when the test runs.
    const QDate today(2026, 12, 29);
    // The start date decides first: from today on it is TEntrusts, even with an end in the future.
    // A range wholly in the past gives Thisentrusts. One that starts earlier and reaches today
    // fits neither table, and the caller's own fourth argument comes back.
    struct Case {
        QDate begin, end;
        const char* table;
    } cases[] = {
        {today, today, "TEntrusts"},
        {today, today.addDays(3), "TEntrusts"},
        {today.addDays(-5), today.addDays(-1), "Thisentrusts"},
        {today.addDays(-5), today, "before"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(UrgentWithdrawTable(t.begin, t.end, today, QStringLiteral("before")), QString::fromUtf8(t.table))
            << t.begin.toString().toStdString() << " " << t.end.toString().toStdString();

    // An empty message means the range is accepted. With a limit of 60, the span from 70 days ago
    // to yesterday is 69 days and is refused, while 60 days ago to yesterday is 59 and passes.
    // Past days together with today are refused however short the span.
    struct Range {
        QDate begin, end;
        const char* message;
    } ranges[] = {
        {today, today.addDays(-1), "起始日期不能晚于结束日期."},
        {today.addDays(-70), today.addDays(-1), "[发生日期]间隔不能超过60天."},
        {today.addDays(-60), today.addDays(-1), ""},
        {today.addDays(-1), today, "当天记录不能与历史记录一起查询."},
    };
    for (const Range& r : ranges)
        EXPECT_EQ(CheckRealDealRange(r.begin, r.end, today, 60), QString::fromUtf8(r.message));
    // " a " passes, so spaces around the code do not count.
    for (const char* s : {"1", "2", "3", "4", "6", "a", " a "})
        EXPECT_TRUE(IsUrgentWithdrawable(QString::fromLatin1(s))) << s;
    // Upper-case "A" fails although "a" passes. "12" fails although "1" and "2" both pass, so the
    // code is matched as a whole and not searched for in a list of characters.
    for (const char* s : {"", "5", "7", "8", "9", "A", "12"})
        EXPECT_FALSE(IsUrgentWithdrawable(QString::fromLatin1(s))) << s;
}

// The named queries as the window sends them, through the query gate as operator 2.
class UrgentQueries : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        bo_.exec(QString::fromUtf8(kUrgentEntrustRows));
    }
    // Returns one text per row: the count if the query has an entrust_count field, otherwise the
    // serial number. A query that throws gives the rows read so far, normally none. Callers that
    // expect a refusal must pass failure, because without it the exception is recorded as a test
    // failure.
    QStringList Serials(const QString& name, const QString& condition, QString* failure = nullptr)
    {
        TKWQuery q;
        q.SetQueryName(name);
        q.SetQueryCondition(condition);
        QStringList out;
        try {
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                out << (q.FindField(QStringLiteral("entrust_count"))
                            ? q.FieldByName(QStringLiteral("entrust_count")).AsString()
                            : q.FieldByName(QStringLiteral("l_entrust_serial_no")).AsString());
        } catch (const std::exception& e) {
            if (failure)
                *failure = QString::fromUtf8(e.what());
            else
                ADD_FAILURE() << e.what();
        }
        return out;
    }
};

TEST_F(UrgentQueries, EachTabListsWhatTheBackOfficeCountsAbnormalOrWithdrawn)
{
    TUrgentQueryInput in;
    in.OperatorNo = QStringLiteral("2");
    in.CompanyNo = QStringLiteral("1");
    TUrgentQueryInput others = in;
    others.ShowOthers = true;
    TUrgentQueryInput otherCompany = others;
    otherCompany.CompanyNo = QStringLiteral("2");
    TUrgentQueryInput withdrawn = in;
    withdrawn.Items = QStringLiteral("c_market_no in ('1', '2', 'H') ") + kS;
    withdrawn.Table = QStringLiteral("TEntrusts");
    // Checks that some serials are present and others absent, not that the list is exact, so
    // further rows in the desk's data do not break the test.
    const auto has = [](const QStringList& rows, std::initializer_list<const char*> in,
                        std::initializer_list<const char*> out) {
        for (const char* s : in)
            if (!rows.contains(QString::fromLatin1(s)))
                return false;
        for (const char* s : out)
            if (rows.contains(QString::fromLatin1(s)))
                return false;
        return true;
    };
    // 6461 to 6463 are the operator's own. 6464 appears only once others are shown, and 6465 only
    // on the withdrawn tab.
    const QStringList own = Serials(QStringLiteral("UrgentWd_EntQry"), UrgentEntrustPageCondition(in));
    EXPECT_TRUE(has(own, {"6461", "6462", "6463"}, {"6464", "6465", "1"})) << own.join(',').toStdString();
    // The count query must agree with the number of rows listed. This holds while the rows fit on
    // one page, which is 1000 by default.
    EXPECT_EQ(Serials(QStringLiteral("UrgentWd_EntQryCount"), UrgentEntrustCountCondition(in)),
              QStringList{QString::number(own.size())});
    const QStringList all = Serials(QStringLiteral("UrgentWd_EntQry"), UrgentEntrustPageCondition(others));
    EXPECT_TRUE(has(all, {"6461", "6462", "6463", "6464"}, {"6465"})) << all.join(',').toStdString();
    EXPECT_EQ(Serials(QStringLiteral("UrgentWd_WithdrawQry"), UrgentWithdrawPageCondition(withdrawn)),
              QStringList{QStringLiteral("6465")});
    EXPECT_EQ(Serials(QStringLiteral("UrgentWd_WithdrawQryCount"), UrgentWithdrawCountCondition(withdrawn)),
              QStringList{QStringLiteral("1")});
    // Another company's entrusts are refused by the gate.
    QString refusal;
    EXPECT_TRUE(Serials(QStringLiteral("UrgentWd_EntQry"), UrgentEntrustPageCondition(otherCompany), &refusal).isEmpty());
    EXPECT_FALSE(refusal.isEmpty());

    // A table name other than the two is refused, a second statement never reaches SQL.
    for (const char* table : {"toperator", "tentrusts where 1=1", "tuserstate"}) {
        // "tentrusts where 1=1" begins with a real table name and is still refused, so matching
        // the start of the value would not be enough.
        TUrgentQueryInput t = withdrawn;
        t.Table = QString::fromLatin1(table);
        QString failure;
        EXPECT_TRUE(Serials(QStringLiteral("UrgentWd_WithdrawQry"), UrgentWithdrawPageCondition(t), &failure).isEmpty());
        EXPECT_FALSE(failure.isEmpty()) << table;
    }
    // Without menu 1006 nothing is listed.
    bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 2 and vc_menu_no = '1006'"));
    // No failure pointer is passed here, so the missing right must give an empty list and not an
    // error. This comes last because the right stays deleted for the rest of the test.
    EXPECT_TRUE(Serials(QStringLiteral("UrgentWd_EntQry"), UrgentEntrustPageCondition(in)).isEmpty());
}

}  // namespace
