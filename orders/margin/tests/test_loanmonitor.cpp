// The margin-loan monitor against the demo back office as wangfang: the statuses the named
// query computes from the seeded units, the filter of the box sets over them, the fields of
// the status pass, the advanced conditions, the parameters and rules kept through
// "svc_dboperate", and who may keep them.

#include "orders/margin/frmloanmanagenew.h"
#include "orders/margin/frmloanmanagenewmore.h"
#include "orders/services/views/formunitstockviewleaf.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "orders/margin/frmloanmanageqry.h"
#include "orders/services/views/formunitstockforloanmanage.h"
#include "orders/margin/frmpricesetparam.h"
#include "orders/margin/loanmonitorrules.h"
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QDir>
#include <QItemSelectionModel>
#include <QMap>
#include <QFont>
#include <QMouseEvent>
#include <QSplitter>
#include <QSoundEffect>

#include <functional>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// The main program's quote settings, which the shared test host leaves out: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using namespace orders;

class LoanDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // Operator 4 is the one whose rights and menu the expected rows rest on. Tests of a
        // refusal switch to operator 2 themselves, and this call puts 4 back before the next test.
        ActAs(QStringLiteral("4"));
        RefreshMemStore(QStringLiteral("tdictionary,toperator,tasset,tfundinfo"));
    }
    // The rows the grid shows, as "unit:status" in their order.
    static QStringList Shown(TfrmLoanManageNewMore& W)
    {
        QStringList out;
        TKwDataSet* q = W.kwqryAsset;
        // An inactive dataset gives an empty list, the same result as a query without rows. The
        // test of the operator without the menu accepts either.
        if (!q->Active())
            return out;
        const int unit = q->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
        const int status = q->FieldByName(QStringLiteral("C_ASSET_STATUS")).Index();
        // The walk covers the rows the filter lets through, so the same helper checks both queries
        // and filters. An id goes through a double to an integer, which drops decimals the text
        // may carry; a summary row has the id -1 and prints as "-1:" and its status.
        for (int r = 0; r < q->RecordCount(); ++r)
            out << QString::number(qint64(q->TextAt(r, unit).toDouble())) + QLatin1Char(':') +
                       q->TextAt(r, status).trimmed();
        return out;
    }
    // Finds the unit by its id and reads the field as a number. A row the filter hides is not
    // found, so callers turn the filter off first or ask for a unit the boxes let through. An
    // unknown unit gives NaN, which equals nothing, so the caller's comparison fails instead of
    // passing on a chance 0.
    static double Value(TKwDataSet* Q, const QString& Unit, const char* Field)
    {
        const int unit = Q->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
        const int f = Q->FieldByName(QLatin1String(Field)).Index();
        for (int r = 0; r < Q->RecordCount(); ++r)
            if (QString::number(qint64(Q->TextAt(r, unit).toDouble())) == Unit)
                return Q->TextAt(r, f).toDouble();
        return std::numeric_limits<double>::quiet_NaN();
    }
    // One "svc_dboperate" call of the given rows (field, value); the reply's ErrCode and text.
    static std::pair<int, QString> DbOperate(const QStringList& Fields, const std::vector<QStringList>& Rows)
    {
        TBiz2Packer p;
        p.BeginPack();
        // The columns are declared before the first value goes in. They are all string fields, so
        // numbers such as the company travel as text too, and a row's values must stand in the
        // order of Fields.
        for (const QString& f : Fields)
            p.AddStrField(f.toLatin1().constData(), 50);
        for (size_t r = 0; r < Rows.size(); ++r) {
            // PostRow closes the row before this one, so it runs between rows: two rows need one
            // call, and a single row none.
            if (r > 0)
                p.PostRow();
            // value(c) gives an empty string where a row is shorter than the field list, so a
            // short row is sent with blanks at its end rather than reading past the list.
            for (int c = 0; c < Fields.size(); ++c)
                p.FindField(c)->SetValue(Rows[r].value(c));
        }
        p.EndPack();
        char* out = nullptr;
        int len = 0;
        const int rc = CallServiceBinary(QStringLiteral("svc_dboperate"), p.GetBuffer(), p.GetLength(), out, len, 30000);
        // Two kinds of failure share the first number: a call that did not get through returns its
        // own code with an empty text, while a call that did is overwritten below by the ErrCode
        // of the reply. A caller that only compares with 0 catches both.
        std::pair<int, QString> result{rc, QString()};
        if (rc == 0 && out) {
            TBiz2Unpacker reply;
            reply.Open(out, len);
            result.first = reply.FindField("ErrCode")->GetValue().toInt();
            result.second = reply.FindField("ErrMsg")->GetValue().toString();
        }
        // The reply buffer belongs to the caller and is released here on both paths. It is still
        // null when the call set nothing, which free accepts.
        std::free(out);
        return result;
    }
    QStringList Rules()
    {
        TKWQuery q;
        // Each rule becomes one short string: market, asset class, direction, price type. "1228"
        // is market 1, class 2, direction 2, price type 8. Sorting by that string makes the list
        // comparable whatever order the rows were stored in.
        q.SetSQLText(
            QStringLiteral("select c_market_no || c_asset_class || c_entrust_direction || c_price_type2 from tloanpriceset "
                           "where l_company_no = 1 order by 1"));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
        return out;
    }
};

TEST(LoanMonitorRules, FieldsOfTheStatusPass)
{
    const struct {
        const char* What;
        const char* WarnType;
        double Total, Loan, Warning, Stop, Holdings;
        double Cmp, WarnConsult, StopConsult, LastWarning, Rem;
        const char* Risk;
        const char* StockRatio;
    } cases[] = {
        // The margin type raises both lines by the loan and compares the assets less the loan.
        {"margin", "2", 250000, 100000, 120000, 90000, 125000, 150000, 220000, 190000, 30000, 150000, "60.00%", "50.00%"},
        {"absolute", "4", 250000, 100000, 120000, 90000, 0, 250000, 120000, 90000, 130000, 150000, "60.00%", "0.00%"},
        // Nothing to divide by: the ratios are 0, not an error.
        {"empty", "1", 0, 100000, 120000, 90000, 0, 0, 120000, 90000, -120000, -100000, "0.00%", "0.00%"},
    };
    for (const auto& c : cases) {
        TLoanUnitFigures u;
        u.WarnType = QString::fromLatin1(c.WarnType);
        u.TotalAsset = c.Total;
        u.CurLoan = c.Loan;
        u.WarningValue = c.Warning;
        u.StopValue = c.Stop;
        u.Holdings = c.Holdings;
        u.BeginAsset = 200000;
        u.Rights = QStringLiteral("1");
        ComputeLoanFields(u);
        EXPECT_DOUBLE_EQ(u.CompareValue, c.Cmp) << c.What;
        EXPECT_DOUBLE_EQ(u.WarnConsult, c.WarnConsult) << c.What;
        EXPECT_DOUBLE_EQ(u.StopConsult, c.StopConsult) << c.What;
        EXPECT_DOUBLE_EQ(u.LastWarningValue, c.LastWarning) << c.What;
        EXPECT_DOUBLE_EQ(u.RemGuaranteeFund, c.Rem) << c.What;
        // The risk ratio is 60.00% for both filled units although their compare values differ: it
        // is the assets less the loan over the assets, (250000 - 100000) / 250000, and does not
        // follow the warning type.
        EXPECT_EQ(RatioText(u.RiskRatio), QString::fromUtf8(c.Risk)) << c.What;
        EXPECT_EQ(RatioText(u.StockRatio), QString::fromUtf8(c.StockRatio)) << c.What;
        // The rights hold a single "1" in all cases, so the operating status has to come out as
        // "0" whatever the figures are.
        EXPECT_EQ(u.OpStatus, QStringLiteral("0")) << c.What << ": right 1 only";
    }
}

TEST(LoanMonitorRules, ConditionsAsTheQueryTakesThem)
{
    // The conditions travel as one string whose parts are divided by the character 1, which does
    // not turn up in ordinary names or codes. The expectations spell out the parts one by one,
    // because their number and order matter as much as their text.
    const QChar sep(0x01);
    // The company condition stands three times, then the operator's, then the status. The blank
    // before L_OPERATOR_NO is part of the expected text, since the strings are compared exactly.
    EXPECT_EQ(LoanBaseCondition(QStringLiteral("1"), QStringLiteral("4"), false),
              QStringLiteral("L_COMPANY_NO=1") + sep + QStringLiteral("L_COMPANY_NO=1") + sep +
                  QStringLiteral("L_COMPANY_NO=1") + sep + QStringLiteral(" L_OPERATOR_NO=4") + sep +
                  QStringLiteral("C_ASSET_STATUS <> '0'"));
    // With the last argument true the status condition is dropped, so normal units come back from
    // the query as well. With false they are left out by the query itself, and no filter box can
    // bring them back.
    EXPECT_FALSE(
        LoanBaseCondition(QStringLiteral("1"), QStringLiteral("4"), true).contains(QStringLiteral("C_ASSET_STATUS")));
    const TConditionRows rows{
        TextContainsCondition(QStringLiteral("VC_ASSET_NAME"), QStringLiteral("融资'三")),
        CodeListCondition(QStringLiteral("L_TRADE_OPERATORNO"), {QStringLiteral("2"), QStringLiteral("3")})};
    // A quote inside the searched text is doubled, so the text stays one SQL literal.
    EXPECT_EQ(rows[0].fieldname, QStringLiteral("instr(VC_ASSET_NAME,'融资''三')"));
    // The list and the column's value are both wrapped in commas before the search. Without them,
    // looking for operator 2 would also match inside 12 or 23; with them ",2," matches the whole
    // code only.
    EXPECT_EQ(rows[1].fieldname, QStringLiteral("instr(',2,3,',','||L_TRADE_OPERATORNO||',')"));
    // The combined text opens with a condition that is true for any row, and each row then adds
    // its own part, compared with '0': instr gives 0 when nothing is found.
    EXPECT_EQ(LoanAdvancedCondition(rows), QStringLiteral("1=1") + sep +
                                               QStringLiteral("instr(VC_ASSET_NAME,'融资''三')>'0'") + sep +
                                               QStringLiteral("instr(',2,3,',','||L_TRADE_OPERATORNO||',')>'0'"));
    // The count is the number of commas plus one, so an empty choice counts as 1, not 0. That does
    // no harm to a test against an upper limit, but the result cannot tell "nothing chosen" from
    // "one chosen".
    EXPECT_EQ(ChosenCount(QString()), 1);
    EXPECT_EQ(ChosenCount(QStringLiteral("1,2,3")), 3);
    // The percentage the user types becomes the stored fraction without trailing zeros: 100 gives
    // "1" and 80 gives "0.8".
    EXPECT_EQ(StockLoanRatioText(100), QStringLiteral("1"));
    EXPECT_EQ(StockLoanRatioText(80), QStringLiteral("0.8"));
    // The flag picks the limit price offered beside the latest price: true gives the limit-up
    // entry, false the limit-down one. Code 3 has no limit entry and keeps the latest price alone.
    EXPECT_EQ(QuoteItems(QStringLiteral("2"), true), QStringList({QStringLiteral("1|最新价"), QStringLiteral("9|涨停价")}));
    EXPECT_EQ(QuoteItems(QStringLiteral("2"), false), QStringList({QStringLiteral("1|最新价"), QStringLiteral("8|跌停价")}));
    EXPECT_EQ(QuoteItems(QStringLiteral("3"), true), QStringList({QStringLiteral("1|最新价")}));
}

// The seeded units as the back office rates them, then what each box set lets through.
TEST_F(LoanDesk, BoxSetsFilterTheSeededUnits)
{
    TfrmLoanManageNewMore w;
    // setChecked changes the box without emitting clicked, so the click handler is called by hand.
    // The normal units have to be asked for in the query first; a filter could only choose among
    // rows that were fetched.
    w.chkNormal->setChecked(true);
    w.chkNormalClick();
    w.btnRefreshClick();
    for (TKwCheckBox* b : {w.chkWarning, w.chkStop, w.chkHolding1, w.chkHolding0, w.chkC_OPFUNDRIGHT, w.chkStockOpright})
        b->setChecked(true);
    w.ApplyFilter();
    ASSERT_EQ(Shown(w), QStringList({"71:0", "72:0", "703:-1", "704:-2", "-1:-1", "705:-1", "706:-2", "707:0", "709:-1"}))
        << "every watched unit, the closed 708 left out, one summary row for 陈刚";
    // The cases run over one fetched result and change nothing but the filter text. Each Set
    // starts from the default boxes, so a case names just its differences from them.
    const struct {
        const char* What;
        std::function<void(TLoanFilterBoxes&)> Set;
        QStringList Rows;
    } cases[] = {
        {"the defaults", [](TLoanFilterBoxes&) {}, {"703:-1", "704:-2", "-1:-1", "705:-1", "706:-2"}},
        {"no warnings", [](TLoanFilterBoxes& b) { b.Warning = false; }, {"704:-2", "706:-2"}},
        {"no status box: every status",
         [](TLoanFilterBoxes& b) { b.Warning = b.Stop = false; },
         {"71:0", "703:-1", "704:-2", "-1:-1", "705:-1", "706:-2", "707:0"}},
        {"empty units only",
         [](TLoanFilterBoxes& b) { b.Normal = true, b.Holding1 = false, b.Holding0 = true; },
         {"72:0", "709:-1"}},
        {"without the frozen right", [](TLoanFilterBoxes& b) { b.OpFundRight = false; }, {"703:-1", "704:-2", "706:-2"}},
        // 陈刚's summary carries the limit of his unit 706.
        {"without buy limits", [](TLoanFilterBoxes& b) { b.StockOpright = false; }, {"703:-1", "704:-2", "705:-1"}},
        {"handled borrowers", [](TLoanFilterBoxes& b) { b.DealFlag1 = true; }, {"704:-2"}},
        {"in a group", [](TLoanFilterBoxes& b) { b.Group1 = true; }, {"-1:-1", "705:-1", "706:-2"}},
    };
    for (const auto& c : cases) {
        TLoanFilterBoxes boxes;
        c.Set(boxes);
        // The filter is switched off while its text changes and on again afterwards, so each case
        // is judged against the complete result and not against what the case before it left
        // visible.
        w.kwqryAsset->SetFiltered(false);
        w.kwqryAsset->SetFilter(LoanFilterText(boxes));
        w.kwqryAsset->SetFiltered(true);
        EXPECT_EQ(Shown(w), c.Rows) << c.What << ": " << LoanFilterText(boxes).toStdString();
    }
}

TEST_F(LoanDesk, StatusPassFillsTheComputedFields)
{
    TfrmLoanManageNewMore w;
    w.btnRefreshClick();
    TKwDataSet* q = w.kwqryAsset;
    q->SetFiltered(false);
    // 703: margin type, 100,000 cash and 4,000 × 33.60, loan 100,000, lines 150,000 / 90,000.
    EXPECT_DOUBLE_EQ(Value(q, "703", "dTotalAsset"), 234400);
    EXPECT_DOUBLE_EQ(Value(q, "703", "dCmpTotalValue"), 134400);
    // Both lines are raised by the loan: 150,000 becomes 250,000 and 90,000 becomes 190,000. The
    // unit stands at 234,400 - 250,000 = -15,600 from the warning, and the minus sign is what
    // places it past the line.
    EXPECT_DOUBLE_EQ(Value(q, "703", "EN_WARN_CONSULT"), 250000);
    EXPECT_DOUBLE_EQ(Value(q, "703", "EN_STOP_CONSULT"), 190000);
    EXPECT_DOUBLE_EQ(Value(q, "703", "EN_LAST_WARNINGVALUE"), -15600);
    // The two ratios agree for this unit because the assets less the loan and the value of the
    // holdings are both 134,400: the cash equals the loan. A division is compared with a tolerance
    // instead of digit by digit.
    EXPECT_NEAR(Value(q, "703", "EN_RISK_RATIO"), 134400.0 / 234400.0, 1e-12);
    EXPECT_NEAR(Value(q, "703", "EN_STOCK_RATIO"), 134400.0 / 234400.0, 1e-12);
    EXPECT_DOUBLE_EQ(Value(q, "703", "EN_ZYK"), -15600);
    EXPECT_DOUBLE_EQ(Value(q, "705", "C_OP_STATUS"), 0) << "lina holds only right 1 on 705";
    EXPECT_DOUBLE_EQ(Value(q, "703", "C_OP_STATUS"), 1);
    EXPECT_DOUBLE_EQ(Value(q, "-1", "dTotalAsset"), 536000 + 177000 + 568000) << "the summary sums its units";
    // The grid's texts: a summary row shows "汇总" as unit and account, in bold; a unit its name.
    const QAbstractItemModel* m = w.DBGridEh1->model();
    // The field's index in the dataset serves as the model's column. The order in which the header
    // draws the columns, or hides them, does not affect these lookups.
    const int unitColumn = q->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
    const int fundColumn = q->FieldByName(QStringLiteral("L_FUND_ID")).Index();
    const int ratioColumn = q->FieldByName(QStringLiteral("EN_RISK_RATIO")).Index();
    QStringList units;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString unit = m->index(r, unitColumn).data().toString();
        units << unit;
        if (unit == QStringLiteral("汇总")) {
            EXPECT_EQ(m->index(r, fundColumn).data().toString(), QStringLiteral("汇总"));
            EXPECT_TRUE(m->index(r, ratioColumn).data(Qt::FontRole).value<QFont>().bold());
        }
        if (unit == QStringLiteral("成长先锋-融资三号")) {
            // 134,400 / 234,400 is 0.57337..., shown with two decimals as 57.34%.
            EXPECT_EQ(m->index(r, ratioColumn).data().toString(), QStringLiteral("57.34%"));
            EXPECT_FALSE(m->index(r, ratioColumn).data(Qt::FontRole).value<QFont>().bold());
        }
    }
    // The checks inside the loop run only when a row with the expected text turns up. These two
    // lines make sure that both kinds of row were there, so the loop cannot pass by matching
    // nothing.
    EXPECT_TRUE(units.contains(QStringLiteral("汇总"))) << units.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(units.contains(QStringLiteral("成长先锋-融资三号"))) << units.join(QLatin1Char(',')).toStdString();
}

TEST_F(LoanDesk, AdvancedConditionsNarrowTheList)
{
    TfrmLoanManageNewMore w;
    // The dialog is a replaceable function, so the test can answer it without a window: it fills
    // the packet and returns 0 for OK. Name and operator conditions must both hold, which leaves
    // unit 704 alone.
    w.AdvancedDialog = [](int, TConditionPacket& packet, int) {
        packet = TConditionRows{TextContainsCondition(QStringLiteral("VC_ASSET_NAME"), QStringLiteral("融资四")),
                                CodeListCondition(QStringLiteral("L_TRADE_OPERATORNO"), {QStringLiteral("3")})};
        return 0;
    };
    w.btnRefreshClick();
    w.btnAdvQueryClick();
    EXPECT_EQ(Shown(w), QStringList({"704:-2"}));
    // A quote inside a text stays inside its literal.
    w.AdvancedDialog = [](int, TConditionPacket& packet, int) {
        // If the quotes were not doubled, the text would close its literal and add a condition
        // that is true for every row, and the whole list would appear. Taken as a plain name it
        // matches no borrower, so the list has to be empty.
        packet = TConditionRows{TextContainsCondition(QStringLiteral("VC_BORROWER_NAME"), QStringLiteral("x') or ('1'='1"))};
        return 0;
    };
    w.btnAdvQueryClick();
    EXPECT_TRUE(Shown(w).isEmpty());
    // Cancelled: the conditions stay.
    w.AdvancedDialog = [](int, TConditionPacket& packet, int) {
        // The packet is emptied on purpose before -1 is returned. The window must go by the return
        // value; taking the packet regardless would replace the kept condition.
        packet = TConditionRows();
        return -1;
    };
    const QString kept = w.AdvancedCondition;
    w.btnAdvQueryClick();
    EXPECT_EQ(w.AdvancedCondition, kept);
}

TEST_F(LoanDesk, ParametersAndRulesAreReplacedForHoldersOfTheMenu)
{
    const QStringList paramFields{"tablename",           "opttype",    "l_company_no",
                                  "EN_STOCK_LOAN_RATIO", "L_INTERVAL", "c_auto_refresh"};
    // One parameter row for company 1, with the values in the order of paramFields: ratio 1,
    // interval 20, refresh on. The count of 1 read back below shows that the company's row was
    // replaced and not joined by a second one.
    EXPECT_EQ(DbOperate(paramFields, {{"TLOANPARAMSET", "-1", "1", "1", "20", "1"}}).first, 0);
    TKWQuery q;
    q.SetSQLText(QStringLiteral(
        "select count(*), max(l_interval), max(en_stock_loan_ratio) from tloanparamset where l_company_no = 1"));
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    EXPECT_EQ(q.Fields(1).AsInteger(), 20);
    EXPECT_DOUBLE_EQ(q.Fields(2).AsFloat(), 1.0);

    const QStringList ruleFields{
        "tablename",           "opttype",      "l_company_no",  "c_market_no",      "c_stock_type",
        "c_entrust_direction", "c_price_type", "c_price_type2", "en_entrust_price", "c_asset_class"};
    // The seeded rules are the starting point for the checks that follow; without them, "the old
    // rules stay" would have nothing to show.
    ASSERT_EQ(Rules(), QStringList({"1228", "2221"}));
    // A rule row that cannot be stored fails the call, and the old rules stay.
    EXPECT_NE(DbOperate(ruleFields, {{"TLoanPriceSet", "-1", "1", "'1'", "''", "'1'", "'0'", "'9'", "'0'", "'2'"},
                                     {"TLoanPriceSet", "-1", "1", "'1'", "''", "'1'", "'0'", "'8'", "'0'", "'2'"}})
                  .first,
              0);
    EXPECT_EQ(Rules(), QStringList({"1228", "2221"}));
    // A save replaces the company's whole rule list: one row goes in, both seeded rules are gone.
    // The packet carries the asset class last, while Rules prints it second, so market 1,
    // direction 1, price type 9, class 2 reads "1219".
    EXPECT_EQ(DbOperate(ruleFields, {{"TLoanPriceSet", "-1", "1", "'1'", "''", "'1'", "'0'", "'9'", "'0'", "'2'"}}).first,
              0);
    EXPECT_EQ(Rules(), QStringList({"1219"}));
    // A value is a literal, never statement text.
    EXPECT_NE(DbOperate(ruleFields, {{"TLoanPriceSet", "-1", "1", "'1'); delete from tloanpriceset; --", "''", "'1'", "'0'",
                                      "'9'", "'0'", "'2'"}})
                  .first,
              0);
    EXPECT_EQ(Rules(), QStringList({"1219"}));
    // An empty list is a valid save.
    EXPECT_EQ(DbOperate(ruleFields, {{"TLoanPriceSet", "-1", "1", "''", "''", "''", "''", "''", "''", "''"}}).first, 0);
    EXPECT_TRUE(Rules().isEmpty());
    // Another company, or an operator without the monitor's menu, is refused.
    EXPECT_NE(DbOperate(paramFields, {{"TLOANPARAMSET", "-1", "2", "1", "20", "1"}}).first, 0);
    ActAs(QStringLiteral("2"));
    // This row is identical to the first one saved in this test. Only the acting operator has
    // changed, and the reply's text names the menu that operator lacks.
    const auto refused = DbOperate(paramFields, {{"TLOANPARAMSET", "-1", "1", "1", "20", "1"}});
    EXPECT_NE(refused.first, 0);
    EXPECT_TRUE(refused.second.contains(QStringLiteral("新监控平仓"))) << refused.second.toStdString();
}

TEST_F(LoanDesk, TheListIsOnlyForHoldersOfTheMenu)
{
    ActAs(QStringLiteral("2"));
    TfrmLoanManageNewMore w;
    w.btnRefreshClick();
    EXPECT_TRUE(Shown(w).isEmpty()) << "zhangwei has no menu 6050";
}

// The dialog over a company without a parameter row: its defaults, the interval group following
// "开启自动刷新", and the full row it saves with the ratio as a fraction.
TEST_F(LoanDesk, PriceDialogSavesTheParametersAsStored)
{
    // The row is deleted straight from the demo database before the dialog is built, so the dialog
    // finds no stored parameters and has to fall back on its own defaults: 100 percent, 15 and 60.
    bo_.exec(QStringLiteral("delete from tloanparamset"));
    TfrmPriceSetParam d(nullptr);
    d.show();
    EXPECT_EQ(d.bcdtStockLoanRatio->GetValueText().toDouble(), 100);
    EXPECT_EQ(d.bcdtInterval->GetValueText().toInt(), 15);
    EXPECT_EQ(d.bcWarnMsgInterval->GetValueText().toInt(), 60);
    EXPECT_FALSE(d.grp1->isEnabled());
    EXPECT_EQ(d.DBGridEh1->model()->rowCount(), 2) << "the seeded rules";
    // The rules by name, market first: a Shanghai sell of a bond at its limit-down.
    EXPECT_EQ(testing_support::ShownTitles(d.DBGridEh1),
              QStringList({u"市场"_qs, u"资产类别"_qs, u"委托方向"_qs, u"价格类型"_qs, u"委托价格"_qs}));
    // Keyed by the place on screen: a QMap hands out its values in key order, so the join below
    // reads the first row from left to right even if the header shows the columns in another order
    // than the model. Hidden columns are skipped.
    QMap<int, QString> drawn;  // by place
    for (int c = 0; c < d.DBGridEh1->model()->columnCount(); ++c)
        if (!d.DBGridEh1->isColumnHidden(c))
            drawn.insert(d.DBGridEh1->horizontalHeader()->visualIndex(c),
                         testing_support::DrawnIn(d.DBGridEh1, d.DBGridEh1->model()->index(0, c)).text);
    // This is the seeded rule "1228" in words: market 1, class 2 and direction 2 give the first
    // three texts, and price type 8 gives the last.
    EXPECT_EQ(drawn.values().join(u'|'), u"上海|债券|卖出|限价|跌停价"_qs);
    d.chkAutoRefresh->setChecked(true);
    // The box is set from code, which does not emit clicked, so its handler is called directly.
    // The handler enables or disables the interval group.
    d.chkAutoRefreshClick();
    EXPECT_TRUE(d.grp1->isEnabled());
    // Checked while the group is enabled, so that clearing the refresh has something to undo. The
    // saved row below must then hold "0" for the automatic messages.
    d.chkAutoSendMsg->setChecked(true);
    d.chkAutoRefresh->setChecked(false);
    d.chkAutoRefreshClick();
    EXPECT_FALSE(d.grp1->isEnabled());
    EXPECT_FALSE(d.chkAutoSendMsg->isChecked()) << "unchecking the refresh clears the automatic messages";
    d.bcdtStockLoanRatio->SetValueText(QStringLiteral("80"));
    ASSERT_TRUE(d.SaveLoanParams());
    TKWQuery q;
    q.SetSQLText(
        QStringLiteral("select en_stock_loan_ratio, l_interval, c_auto_sendmsg, l_warnmsg_interval from tloanparamset "
                       "where l_company_no = 1"));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    // 80 percent is stored as 0.8. The interval and the message interval were never touched, and
    // still the row gets 15 and 60: the save writes the defaults shown in the dialog, not just the
    // changed values.
    EXPECT_DOUBLE_EQ(q.Fields(0).AsFloat(), 0.8);
    EXPECT_EQ(q.Fields(1).AsInteger(), 15);
    EXPECT_EQ(q.Fields(2).AsString(), QStringLiteral("0"));
    EXPECT_EQ(q.Fields(3).AsInteger(), 60);
    // Every rule removed: an empty list is saved, and the company keeps no rule.
    while (!d.kwqryPriceSets->IsEmpty())
        d.btndeletepriceClick();
    ASSERT_TRUE(d.SavePriceSets());
    EXPECT_TRUE(Rules().isEmpty());
}

// A summary row collects its borrower's watched units; a unit row of his beside it comes twice.
TEST_F(LoanDesk, SelectionsExpandSummaryRowsToTheirUnits)
{
    TfrmLoanManageNewMore w;
    w.btnRefreshClick();
    // With the filter off, the borrower's units that the boxes would hide are rows of the grid
    // too, and the row numbers used below are those of the full result.
    w.kwqryAsset->SetFiltered(false);
    QItemSelectionModel* sel = w.DBGridEh1->selectionModel();
    const int unit = w.kwqryAsset->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
    // The current row first: setting it afterwards would clear the selection.
    for (int r = 0; r < w.kwqryAsset->RecordCount(); ++r)
        if (qint64(w.kwqryAsset->TextAt(r, unit).toDouble()) == 706)
            w.DBGridEh1->setCurrentIndex(w.assetModel->index(r, 0));
    for (int r = 0; r < w.kwqryAsset->RecordCount(); ++r) {
        const qint64 id = qint64(w.kwqryAsset->TextAt(r, unit).toDouble());
        if (id == -1 || id == 706)
            sel->select(w.assetModel->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList units = w.CollectSelected(QStringLiteral("l_asset_id"));
    // Sorted because the order in which rows are collected is of no interest here. The summary row
    // gives 705, 706 and 707, the unit row adds 706 once more, and the duplicate must survive.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, QStringList({"705", "706", "706", "707"})) << "708 is closed";
    // Asked for the borrower, the two selected rows name the same one, as id and name divided by a
    // bar. After removing duplicates a single entry is left.
    QStringList borrowers = w.CollectSelected(QStringLiteral("l_borrower_id"));
    borrowers.removeDuplicates();
    EXPECT_EQ(borrowers, QStringList({QStringLiteral("5|陈刚")})) << "borrowers are never expanded";
}

// A splitter's handle dragged by the mouse.
void Drag(QSplitterHandle* Handle, const QPoint& By)
{
    const QPoint from = Handle->rect().center();
    QTest::mousePress(Handle, Qt::LeftButton, {}, from);
    // The move event is built by hand so that it reports the left button as held: QSplitterHandle
    // ignores moves without it. The event's own button is NoButton, since no button caused the
    // move, and the global position is filled in because the handle works out its new place from
    // it.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + By), Handle->mapToGlobal(QPointF(from + By)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Handle, &move);
    QTest::mouseRelease(Handle, Qt::LeftButton, {}, from + By);
}

// The ticket beside the positions springs back to 520 pixels when dragged to 470 or less.
TEST_F(LoanDesk, TheTicketPanelKeepsItsWidth)
{
    TfrmLoanManageNewMore w;
    w.resize(1400, 800);
    w.show();
    QCoreApplication::processEvents();
    // QSplitter's handle(0) is always hidden; handle(1) is the one between the first and the
    // second panel.
    QSplitterHandle* handle = w.splUnitStock->handle(1);
    ASSERT_TRUE(handle);
    const int total = w.splUnitStock->sizes().value(0) + w.splUnitStock->sizes().value(1);
    // Makes sure the window gives the splitter more room than the 520 pixels expected below, so
    // that the final width comes from the rule and not from a cramped window.
    ASSERT_GT(total, 800);
    // A drag by the full width pushes the handle to the right edge and squeezes the ticket as far
    // as it goes, well into the range that has to spring back.
    Drag(handle, QPoint(total, 0));
    EXPECT_EQ(w.splUnitStock->sizes().value(1), 520);
}

// "关闭菜单栏" gives the list the whole height and "展开菜单栏" the split the user had; a drag
// leaves the lower panel 235 pixels at least. The arrows on the positions' splitter hide the
// ticket and give its width back. Each hiding button's partner stays on its handle.
TEST_F(LoanDesk, TheSplitterButtonsCloseAndReopenThePanels)
{
    TfrmLoanManageNewMore w;
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    // The sum of the two panel sizes leaves out the handle between them, so it is the height the
    // list must have when the lower panel is closed.
    const int height = w.splMain->sizes().value(0) + w.splMain->sizes().value(1);
    EXPECT_EQ(w.splMain->sizes().value(1), 255) << "the lower panel's first height";
    // Up by 145 pixels: the lower panel grows from 255 to 400. A size that differs from the first
    // one is needed, or reopening at the starting height would look the same as reopening at the
    // user's.
    Drag(w.splMain->handle(1), QPoint(0, -145));
    const QList<int> chosen = w.splMain->sizes();
    ASSERT_EQ(chosen.value(1), 400);
    ASSERT_TRUE(w.btnCollapse->isVisible());
    EXPECT_FALSE(w.btnExpand->isVisible());

    QTest::mouseClick(w.btnCollapse, Qt::LeftButton);
    EXPECT_FALSE(w.pgcBottom->isVisible());
    EXPECT_EQ(w.splMain->sizes(), QList<int>({height, 0}));
    EXPECT_TRUE(w.btnExpand->isVisible()) << "on the handle at the bottom";
    EXPECT_FALSE(w.btnCollapse->isVisible());
    // Dragging the handle of the closed panel must not open it halfway; the sizes stay at full
    // height and 0, and the remembered split is still the one from before the button was pressed.
    Drag(w.splMain->handle(1), QPoint(0, -300));
    EXPECT_EQ(w.splMain->sizes(), QList<int>({height, 0})) << "closed until opened again";

    QTest::mouseClick(w.btnExpand, Qt::LeftButton);
    EXPECT_TRUE(w.pgcBottom->isVisible());
    EXPECT_EQ(w.splMain->sizes(), chosen);
    EXPECT_TRUE(w.btnCollapse->isVisible());

    // Down by 400 pixels would leave the lower panel of 400 with nothing, so the lower limit of
    // 235 decides its height.
    Drag(w.splMain->handle(1), QPoint(0, 400));
    EXPECT_EQ(w.splMain->sizes().value(1), 235);

    w.pgcBottom->setCurrentWidget(w.tsUnitStock);
    // The tab's widgets get their real sizes when the events of the switch are handled. The
    // ticket's width is read after that, because it is what the reopened panel is compared with.
    QCoreApplication::processEvents();
    const int ticket = w.pnlEntrustForm->width();
    ASSERT_GT(ticket, 100);
    ASSERT_TRUE(w.btnCloseEntrust->isVisible());
    QTest::mouseClick(w.btnCloseEntrust, Qt::LeftButton);
    EXPECT_FALSE(w.Ticket->isVisible());
    // The positions take the whole splitter except the handle, which has to stay visible: it
    // carries the button that brings the ticket back.
    EXPECT_EQ(w.pnlUnitStock->width(), w.splUnitStock->width() - w.splUnitStock->handleWidth());
    EXPECT_TRUE(w.btnExpandEntrust->isVisible());
    QTest::mouseClick(w.btnExpandEntrust, Qt::LeftButton);
    EXPECT_TRUE(w.Ticket->isVisible());
    EXPECT_EQ(w.pnlEntrustForm->width(), ticket) << "back at the width it had";
    EXPECT_FALSE(w.btnExpandEntrust->isVisible());
}

// A short silent .wav: 16-bit mono PCM at 8 kHz.
void WriteWav(const QString& Path)
{
    // 1600 zero bytes are 800 samples of two bytes, a tenth of a second at 8 kHz. Zero is silence
    // for signed 16-bit samples.
    const QByteArray samples(1600, '\0');
    QByteArray wav;
    // WAV numbers are little-endian, so the lowest byte is appended first, whatever the byte order
    // of the machine running the test.
    const auto u32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&wav](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    // The RIFF length counts what follows it: 36 bytes of header after this field plus the
    // samples. A wrong length could make a reader reject the file.
    u32(36 + quint32(samples.size()));
    wav.append("WAVEfmt ");
    // The format block is 16 bytes long: PCM, one channel, 8000 samples a second, 16000 bytes a
    // second (8000 times 2), 2 bytes a frame, 16 bits a sample. The rates have to change together.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    wav.append(samples);
    QFile f(Path);
    // A failed assertion here leaves this helper only; the calling test runs on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav);
}

// The alarm follows the operator's two settings: the status pass of a query that finds units at
// a line leaves it pending, the interval timer's query plays it, "查询" never does.
TEST_F(LoanDesk, TheAlarmPlaysAfterTheTimersQueryOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("alarm.wav"));
    WriteWav(wav);
    const struct {
        const char* What;
        const char* Warn;
        bool File;
        int Played;
    } cases[] = {
        {"on, its file there", "1", true, 1},
        {"off", "0", true, 0},
        {"on, its file gone", "1", false, 0},
    };
    for (const auto& c : cases) {
        // Both settings are written before the window is built, so it sees them from its first
        // query on. A new window for each case also starts the count of played alarms at 0.
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        ASSERT_TRUE(config.get());
        config->WriteValue(QStringLiteral("LoanMonitor"), QStringLiteral("SoundWarn"), QLatin1String(c.Warn), nullptr);
        config->WriteValue(QStringLiteral("LoanMonitor"), QStringLiteral("SoundFile"),
                           c.File ? wav : dir.filePath(QStringLiteral("gone.wav")), nullptr);
        TfrmLoanManageNewMore w;
        w.show();
        ASSERT_TRUE(w.kwqryAsset->Active()) << c.What << ": queried when opened";
        // A unit at the stop line is needed in the list; otherwise the cases that expect silence
        // would pass for want of a reason to sound.
        ASSERT_FALSE(Shown(w).filter(QStringLiteral(":-2")).isEmpty()) << "a unit at the stop line";
        EXPECT_EQ(w.AlarmsPlayed(), 0) << c.What << ": the opening's query plays nothing";
        w.btnRefreshClick();
        EXPECT_EQ(w.AlarmsPlayed(), 0) << c.What << ": neither does 查询";
        // The timer's handler is called directly instead of waiting for the interval. The opening
        // and the refresh found the same units and stayed silent, so the difference comes from who
        // asked for the query.
        w.tmrIntervalTimer();
        EXPECT_EQ(w.AlarmsPlayed(), c.Played) << c.What;
        auto* sound = w.findChild<QSoundEffect*>();
        // The sound object exists only after an alarm has played, so its absence shows that the
        // silent cases did not even prepare one.
        EXPECT_EQ(sound != nullptr, c.Played > 0) << c.What;
        if (sound) {
            EXPECT_EQ(sound->source(), QUrl::fromLocalFile(wav));
        }
    }
}

// More than 100 operators or units refuse OK with their text; 100 pass.
TEST_F(LoanDesk, ConditionDialogsAskForAtMostAHundred)
{
    // Builds "1,2,...,n", which serves both as the list of choices, once split, and as the value
    // with all of them chosen.
    const auto numbers = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QString::number(i);
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(ChosenCount(numbers(100)), 100);
    const struct {
        const char* What;
        int Operators, Units;
        const char* Message;
    } cases[] = {
        {"101 operators", 101, 1, "查询操作员个数不能大于100个"},
        {"101 units", 100, 101, "查询单元个数不能大于100个"},
    };
    for (const auto& c : cases) {
        TfrmLoanManageNewQry d;
        d.show();
        d.bcOperator->SetItems(numbers(c.Operators).split(QLatin1Char(',')));
        d.bcOperator->SetValue(numbers(c.Operators));
        d.bcstL_ASSET_ID->SetItems(numbers(c.Units).split(QLatin1Char(',')));
        d.bcstL_ASSET_ID->SetValue(numbers(c.Units));
        // Confirms that the controls took the whole choice. If one of them dropped entries, the
        // dialog would have no reason to complain and the case would test nothing.
        ASSERT_EQ(ChosenCount(d.bcOperator->GetValue()), c.Operators) << c.What;
        ASSERT_EQ(ChosenCount(d.bcstL_ASSET_ID->GetValue()), c.Units) << c.What;
        QStringList seen;
        // The answer is arranged before the click, because a modal box would hold up btnOkClick
        // until somebody closes it. The texts of the boxes are collected in seen.
        testing_support::AnswerBoxes(&seen, 1);
        d.btnOkClick();
        EXPECT_EQ(seen, QStringList({QString::fromUtf8(c.Message)})) << c.What;
        EXPECT_NE(d.result(), int(QDialog::Accepted)) << c.What;
        // A dialog's result is not Accepted before it has been closed either, so the line above
        // cannot tell a refused OK from a cancelled dialog. Being visible does.
        EXPECT_TRUE(d.isVisible()) << c.What << ": the dialog stays open";
    }
}

// The current row drives the lower tabs: a unit row its trader's positions, a summary row also
// its borrower's units under "汇总明细".
TEST_F(LoanDesk, TheCurrentRowDrivesThePositionsAndTheGroupDetail)
{
    TfrmLoanManageNewMore w;
    w.show();
    w.btnRefreshClick();
    // Every watched unit: the normal ones asked for, no status or holding box.
    w.chkNormal->setChecked(true);
    w.chkNormalClick();
    // The boxes are cleared from code, without their click handler, so the normal units fetched a
    // moment ago stay in the result. With no status and no holding box set, the filter restricts
    // neither.
    for (TKwCheckBox* b : {w.chkNormal, w.chkWarning, w.chkStop, w.chkHolding1, w.chkHolding0})
        b->setChecked(false);
    w.ApplyFilter();
    const int unit = w.kwqryAsset->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
    const auto rowOf = [&](qint64 id) {
        for (int r = 0; r < w.kwqryAsset->RecordCount(); ++r)
            if (qint64(w.kwqryAsset->TextAt(r, unit).toDouble()) == id)
                return r;
        // As a result, -1 means that no row was found. As an argument, -1 is the id of a summary
        // row, so rowOf(-1) is an ordinary search.
        return -1;
    };
    const int groupTab = w.pgcBottom->indexOf(w.tsGroupDetail);
    w.DBGridEh1->setCurrentIndex(w.assetModel->index(rowOf(71), 0));
    // The lower tabs follow the current row through a timer, so moving the row alone is not enough
    // here; the handler is run directly in place of the wait.
    w.tmrScrollTimer();
    EXPECT_EQ(w.PositionKey(), QStringLiteral("71"));
    EXPECT_EQ(w.UnitStock->OperatorNo(), QStringLiteral("2"));
    EXPECT_FALSE(w.pgcBottom->isTabVisible(groupTab));
    w.DBGridEh1->setCurrentIndex(w.assetModel->index(rowOf(-1), 0));
    w.tmrScrollTimer();
    // The summary row stands for its borrower's watched units, and their ids are joined into one
    // key. The group tab appears for such a row and lists the same three units; for the single
    // unit 71 it was hidden.
    EXPECT_EQ(w.PositionKey(), QStringLiteral("705,706,707"));
    EXPECT_EQ(w.UnitStock->OperatorNo(), QStringLiteral("3"));
    EXPECT_TRUE(w.pgcBottom->isTabVisible(groupTab));
    EXPECT_EQ(w.qryGroupDetail->RecordCount(), 3);
}

// ---- the unit-level and the first monitor ----------------------------------------------------

namespace {

QString LeafFilter(TfrmLoanManageNewMore& W)
{
    // The leaf view exists only for some values of the position parameter. Without it the filter
    // reads as empty, so a comparison fails cleanly instead of following a null pointer.
    return W.Leaf ? W.Leaf->FilterText() : QString();
}

int RowOfUnit(TfrmLoanManageNewMore& W, qint64 Id)
{
    const int unit = W.kwqryAsset->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
    for (int r = 0; r < W.kwqryAsset->RecordCount(); ++r)
        if (qint64(W.kwqryAsset->TextAt(r, unit).toDouble()) == Id)
            return r;
    return -1;
}

// Every unit of every status and holding, the normal ones queried too.
void ListEveryUnit(TfrmLoanManageNewMore& W)
{
    // The normal units are asked for first, then queried, and the filter is applied last, over
    // rows that are already there. Opening the filter without the query would leave the normal
    // units out.
    W.chkNormal->setChecked(true);
    W.chkNormalClick();
    W.btnRefreshClick();
    for (TKwCheckBox* b : {W.chkWarning, W.chkStop, W.chkHolding0, W.chkHolding1})
        b->setChecked(true);
    for (TKwCheckBox* b : {W.chkC_OPFUNDRIGHT, W.chkStockOpright})
        if (b)
            b->setChecked(true);
    W.ApplyFilter();
}

void GoToUnit(TfrmLoanManageNewMore& W, qint64 Id)
{
    const int r = RowOfUnit(W, Id);
    // Stops before row -1 could be made current. The assertion ends this helper, not the test that
    // called it.
    ASSERT_GE(r, 0) << Id;
    W.DBGridEh1->setCurrentIndex(W.assetModel->index(r, 0));
}

}  // namespace

// Margin example: cash of 100000 less the loan of 60000 is 40000, which lies under the warning
// line of 45000 and over the stop line of 30000, so the status is -1. The lines shown are 45000 +
// 60000 = 105000 and 30000 + 60000 = 90000.
TEST(LoanMonitorRules, FirstGenerationStatusByTheQueriedLines)
{
    const struct {
        const char* What;
        const char* WarnType;
        double Holdings, Cash, Repo, Subject, Loan, Warning, Stop;
        int Status, AssetStatus;
        double Cmp, WarnConsult, StopConsult;
    } cases[] = {
        // Compared with the queried lines, shown with the lines raised by the loan.
        {"margin at the warning", "2", 0, 100000, 0, 0, 60000, 45000, 30000, -1, -1, 40000, 105000, 90000},
        {"repo and subject count", "4", 50000, 20000, 10000, 10000, 50000, 85000, 80000, 0, 0, 90000, 85000, 80000},
        {"absolute at the stop", "4", 0, 80000, 0, 0, 50000, 95000, 80000, -2, -2, 80000, 95000, 80000},
        // Below both lines without a loan: nothing to mark.
        {"no loan below the stop", "4", 0, 1000, 0, 0, 0, 95000, 80000, -2, 0, 1000, 95000, 80000},
    };
    // In the second case holdings, cash, repo and subject add up to 90000, over the warning line;
    // holdings and cash alone would be 70000 and under the stop line. In the third, 80000 equals
    // the stop line and still gives -2: reaching a line counts.
    for (const auto& c : cases) {
        TLoanFirstFigures u;
        u.WarnType = QString::fromLatin1(c.WarnType);
        u.Holdings = c.Holdings;
        u.Cash = c.Cash;
        u.Repo = c.Repo;
        u.Subject = c.Subject;
        u.CurLoan = c.Loan;
        u.WarningValue = c.Warning;
        u.StopValue = c.Stop;
        ComputeFirstGenerationFields(u);
        // Two statuses come out of one computation. Status follows the lines alone, while
        // AssetStatus goes back to 0 for a unit without a loan, as in the last case with -2 and 0.
        EXPECT_EQ(u.Status, c.Status) << c.What;
        EXPECT_EQ(u.AssetStatus, c.AssetStatus) << c.What;
        EXPECT_DOUBLE_EQ(u.CompareValue, c.Cmp) << c.What;
        EXPECT_DOUBLE_EQ(u.WarnConsult, c.WarnConsult) << c.What;
        EXPECT_DOUBLE_EQ(u.StopConsult, c.StopConsult) << c.What;
    }
    // Nothing to divide by: 0, not NaN.
    TLoanFirstFigures empty;
    ComputeFirstGenerationFields(empty);
    EXPECT_EQ(empty.ProfitRatio, 0);
    EXPECT_EQ(empty.StockRatio, 0);
    EXPECT_EQ(empty.RiskRatio, 0);
    // Every status box cleared: every status passes.
    TLoanFilterBoxes none;
    none.Normal = none.Warning = none.Stop = false;
    // With no status box set, the status part of the filter becomes a condition that is always
    // true instead of one that lets nothing through. The test looks at the start only, since the
    // other boxes add their parts after it.
    EXPECT_TRUE(LoanFirstFilterText(none).startsWith(QStringLiteral("((1=1))"))) << LoanFirstFilterText(none).toStdString();
}

// A unit due by its lines but without a loan sends nothing, and its time is renewed all the same.
TEST(LoanMonitorRules, TheFirstMonitorsMessageFollowsTheLinesNotTheLoan)
{
    qint64 now = 0;
    // The clock is passed in as a function, so the test moves the time by setting now and does not
    // have to wait for the interval of 3000 ms.
    TLoanMessagePass pass([&now] { return now; });
    pass.StopIntervalMs = 3000;
    TLoanMessageRow row;
    row.UnitId = 709;
    row.UnitName = QStringLiteral("九号");
    row.TraderNo = QStringLiteral("3");
    row.MarketValue = 1000;
    // Status is the one shown, 0 because there is no loan; DueStatus comes from the lines and says
    // the stop is reached. The message needs the first, the unit's time is renewed by the second.
    row.Status = QStringLiteral("0");
    row.DueStatus = QStringLiteral("-2");
    pass.Begin();
    EXPECT_FALSE(pass.Row(row)) << "no loan: no message";
    // Only 2000 ms after the first pass, within the interval of 3000. If that pass had not noted
    // the time, this would be the unit's first message and would be sent.
    now = 2000;
    row.Status = QStringLiteral("-2");
    EXPECT_FALSE(pass.Row(row)) << "the due pass renewed the unit's time";
    // 6000 is more than 3000 ms after both earlier passes, so the message is due whether or not
    // the second pass renewed the time.
    now = 6000;
    EXPECT_TRUE(pass.Row(row));
    EXPECT_EQ(pass.StopCount, 1);
}

class LoanMonitors : public LoanDesk {
protected:
    void SetUp() override
    {
        LoanDesk::SetUp();
        // The system parameters and the operators' settings are added to the tables of the base
        // fixture, because the tests below change both.
        RefreshMemStore(QStringLiteral("tdictionary,toperator,tasset,tfundinfo,tsysparameter,toperconfigure"));
        // The saved boxes live in the operator's own layout folder, made for the test and
        // removed after it.
        ASSERT_FALSE(PlainOperatorNo().isEmpty());
        const QString folder = ProgramDir() + QStringLiteral("/UserData/") + PlainOperatorNo();
        // The folder is remembered only if it was not there before, and this has to be asked
        // before mkpath creates it. TearDown removes the remembered folder, so a folder that
        // existed already is left alone.
        if (!QDir(folder).exists())
            layout_ = folder;
        QDir().mkpath(folder + QStringLiteral("/layout"));
        ASSERT_FALSE(OperatorLayoutDir().isEmpty());
    }
    void TearDown() override
    {
        if (!layout_.isEmpty())
            QDir(layout_).removeRecursively();
        LoanDesk::TearDown();
    }
    QString layout_;
    void SetQueryAfterOpen(const char* Value)
    {
        // The row belongs to operator 4, the one the fixture acts as; for another operator the
        // setting would have no effect on these windows.
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(4, 'FormLoanManage', 'chkQueryAfterOpen', '%1')")
                 .arg(QLatin1String(Value)),
             QStringLiteral("toperconfigure"));
    }
    void SetPositionView(const char* Value)
    {
        // A null value deletes the parameter's row, while an empty string stores a row with an
        // empty value. The window has to cope with both, so they are separate cases.
        if (Value)
            Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (70031, "
                                "'%1', '监控平仓持仓')")
                     .arg(QLatin1String(Value)),
                 QStringLiteral("tsysparameter"));
        else
            Exec(QStringLiteral("delete from tsysparameter where l_serial_no = 70031"), QStringLiteral("tsysparameter"));
    }
    static void SaveBox(const char* Window, const char* Suffix, bool On)
    {
        // The key repeats the window's name before the suffix: "frmLoanManageNew" and "_Normal"
        // give "frmLoanManageNew_Normal".
        WriteMainLayoutValue(QLatin1String(Window), QLatin1String(Window) + QLatin1String(Suffix),
                             On ? QStringLiteral("1") : QStringLiteral("0"));
    }
};

// The setting and the saved "正常" decide whether opening queries, and which check of "正常" does.
TEST_F(LoanMonitors, TheUnitLevelMonitorsFirstQueries)
{
    // With the setting "1" or empty, opening runs one query and each check one more. With "0"
    // opening runs none; then the first check queries only if the box was saved as checked,
    // otherwise it takes the second check to get a query.
    const struct {
        const char* Setting;
        bool SavedNormal;
        int AtOpening, AfterFirstCheck, AfterSecondCheck;
    } cases[] = {
        {"1", false, 1, 2, 3}, {"1", true, 1, 2, 3}, {"0", false, 0, 0, 1}, {"0", true, 0, 1, 2}, {"", false, 1, 2, 3},
    };
    for (const auto& c : cases) {
        // Both values are stored before the window is built, because they decide what happens
        // while it opens.
        SetQueryAfterOpen(c.Setting);
        SaveBox("frmLoanManageNew", "_Normal", c.SavedNormal);
        TfrmLoanManageNew w;
        w.show();
        QCoreApplication::processEvents();
        const std::string what = std::string("setting '") + c.Setting + "', saved " + (c.SavedNormal ? "on" : "off");
        EXPECT_EQ(w.QueriesRun(), c.AtOpening) << what;
        EXPECT_EQ(w.chkNormal->isChecked(), c.SavedNormal) << what;
        // A check of "正常" from unchecked; a checked box is first cleared, which never queries.
        const auto check = [&] {
            if (w.chkNormal->isChecked()) {
                const int before = w.QueriesRun();
                w.chkNormal->click();
                EXPECT_EQ(w.QueriesRun(), before) << what << ": unchecking queries nothing";
            }
            w.chkNormal->click();
            ASSERT_TRUE(w.chkNormal->isChecked());
        };
        check();
        EXPECT_EQ(w.QueriesRun(), c.AfterFirstCheck) << what;
        check();
        EXPECT_EQ(w.QueriesRun(), c.AfterSecondCheck) << what;
    }
    // The box is saved per operator and outlasts the window. It is put back to off, since the
    // folder is not removed if it existed before the test.
    SaveBox("frmLoanManageNew", "_Normal", false);
}

// Each monitor's list shows its captions, in its order, from its first query on and after a
// refresh: no field name, and neither the status nor the rights it keeps for itself.
TEST_F(LoanDesk, EachMonitorsListShowsItsCaptionsOnly)
{
    const auto shownTitles = [](TfrmLoanManageNewMore& W) { return testing_support::ShownTitles(W.DBGridEh1); };
    // The windows share one base class, so the loop can treat them alike through it. Each is built
    // inside the loop, and just the first three captions are compared in order.
    const struct {
        std::function<std::unique_ptr<TfrmLoanManageNewMore>()> Make;
        QStringList First;
    } cases[] = {
        {[] { return std::make_unique<TfrmLoanManageNewMore>(); },
         {QStringLiteral("单元"), QStringLiteral("证券买卖限制"), QStringLiteral("操作员")}},
        {[] { return std::make_unique<TfrmLoanManageNew>(); },
         {QStringLiteral("单元"), QStringLiteral("证券买卖限制"), QStringLiteral("操作员")}},
        {[] { return std::make_unique<TfrmLoanManage>(); },
         {QStringLiteral("单元"), QStringLiteral("借款人"), QStringLiteral("登录操作员")}},
    };
    // Recognises a column name by its prefix at the start of the caption, in either case:
    // "L_ASSET_ID" or "vc_asset_name" would match. A field without a caption of its own would show
    // up this way.
    const QRegularExpression fieldName(QStringLiteral("^(vc|en|l|c|i|d)_"), QRegularExpression::CaseInsensitiveOption);
    for (const auto& c : cases) {
        std::unique_ptr<TfrmLoanManageNewMore> w = c.Make();
        w->show();
        w->btnRefreshClick();
        QCoreApplication::processEvents();
        const QStringList first = shownTitles(*w);
        const std::string what = w->objectName().toStdString() + ": " + first.join(u'|').toStdString();
        ASSERT_GE(first.size(), c.First.size()) << what;
        EXPECT_EQ(first.mid(0, c.First.size()), c.First) << what;
        for (const QString& t : first) {
            EXPECT_FALSE(t.contains(fieldName)) << what;
            EXPECT_FALSE(t.trimmed().isEmpty()) << what;
        }
        // contains on a string list compares whole captions, so a longer caption that happens to
        // include one of these words would not fail the test.
        for (const char* kept : {"止损状态", "权限"})
            EXPECT_FALSE(first.contains(QString::fromUtf8(kept))) << what;
        w->btnRefreshClick();
        QCoreApplication::processEvents();
        // The same list as before the refresh: a query that rebuilt the columns and lost their
        // captions, order or hiding would show here.
        EXPECT_EQ(shownTitles(*w), first) << what << " after a refresh";
    }
}

// One row per unit the operator has a right on, the footer's count and four sums over the
// filtered rows; unchecking "正常" hides the normal units without a query.
TEST_F(LoanDesk, TheUnitLevelListAndItsFooter)
{
    TfrmLoanManageNew w;
    ListEveryUnit(w);
    EXPECT_EQ(Shown(w), QStringList({"71:0", "72:0", "703:-1", "704:-2", "705:-1", "706:-2", "707:0", "709:-1"}))
        << "no summary row, the closed 708 left out";
    // The net asset in its status colour, bold past a line; the handled mark a box the desk's
    // menu sets, not a click.
    const QAbstractItemModel* m = w.DBGridEh1->model();
    const int asset = w.kwqryAsset->FieldByName(QStringLiteral("dJZC")).Index();
    const int status = w.kwqryAsset->FieldByName(QStringLiteral("C_ASSET_STATUS")).Index();
    const int handled = w.kwqryAsset->FieldByName(QStringLiteral("C_DEAL_FLAG")).Index();
    // The colour for status 0 is an invalid QColor, which is also what an unset role converts to,
    // so normal units are expected to have no colour of their own.
    const QHash<QString, QColor> colours = {{"-2", QColor(Qt::red)}, {"-1", QColor(200, 160, 0)}, {"0", QColor()}};
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString state = w.kwqryAsset->TextAt(r, status).trimmed();
        SCOPED_TRACE("status " + state.toStdString());
        const QModelIndex net = m->index(r, asset), mark = m->index(r, handled);
        EXPECT_EQ(net.data(Qt::ForegroundRole).value<QColor>(), colours.value(state));
        // The two statuses past a line are negative, so the minus sign decides about bold.
        EXPECT_EQ(net.data(Qt::FontRole).value<QFont>().bold(), state.startsWith(QLatin1Char('-')));
        EXPECT_EQ(mark.data(Qt::CheckStateRole).toInt(),
                  w.kwqryAsset->TextAt(r, handled).trimmed() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        // The mark is drawn by its check state alone: the text is empty, so the stored 0 or 1 does
        // not appear beside the box.
        EXPECT_EQ(mark.data().toString(), QString());
        EXPECT_FALSE(m->flags(mark) & Qt::ItemIsUserCheckable);
    }
    EXPECT_EQ(w.FooterText(QStringLiteral("L_ASSET_ID")), QStringLiteral("合计(8条)"));
    // The sum is built from the rows themselves and put through the same number mask, so the
    // footer is checked against the list and not against a number written into the test.
    double cash = 0;
    for (const char* unit : {"71", "72", "703", "704", "705", "706", "707", "709"})
        cash += Value(w.kwqryAsset, unit, "EN_CURRENT_CASH");
    EXPECT_EQ(w.FooterText(QStringLiteral("EN_CURRENT_CASH")), FormatFloatMask(cash, u"###,###,###,##0.00"));
    EXPECT_TRUE(w.FooterText(QStringLiteral("EN_WARN_CONSULT")).isEmpty()) << "not a summed column";
    const int queries = w.QueriesRun();
    // click, unlike setChecked, runs the box's own handler. Units 71, 72 and 707 go by the filter
    // alone; 709 stays, being at a warning, and the footer counts the five rows left.
    w.chkNormal->click();
    EXPECT_EQ(w.QueriesRun(), queries);
    EXPECT_EQ(Shown(w), QStringList({"703:-1", "704:-2", "705:-1", "706:-2", "709:-1"}));
    EXPECT_EQ(w.FooterText(QStringLiteral("L_ASSET_ID")), QStringLiteral("合计(5条)"));
    // The hidden unit-state boxes both cleared: every state.
    w.chkIsFrozen0->setChecked(false);
    w.ApplyFilter();
    EXPECT_EQ(Shown(w).size(), 5);
    // An empty list.
    w.AdvancedDialog = [](int, TConditionPacket& packet, int) {
        packet = TConditionRows{TextContainsCondition(QStringLiteral("VC_ASSET_NAME"), QStringLiteral("无此单元"))};
        return 0;
    };
    w.btnAdvQueryClick();
    EXPECT_EQ(w.FooterText(QStringLiteral("L_ASSET_ID")), QStringLiteral("合计(0条)"));
    // Id 0 belongs to none of the listed units, so a list with just 0 keeps the filter valid and
    // matches nothing.
    EXPECT_EQ(LeafFilter(w), QStringLiteral("L_ASSET_ID in (0)")) << "no unit: the view shows none";
}

// 70031 chooses the position view; the leaf view follows the current unit, the position list
// reloads only for a unit other than the one applied.
TEST_F(LoanMonitors, ThePositionViewOfTheUnitLevelMonitor)
{
    // Only "0" chooses the position list; no row, "1" and an empty value all give the leaf view.
    // The window builds one of the two, and the pointer to the other stays null.
    const struct {
        const char* Parameter;
        bool Leaf;
    } cases[] = {{nullptr, true}, {"1", true}, {"", true}, {"0", false}};
    for (const auto& c : cases) {
        SetPositionView(c.Parameter);
        TfrmLoanManageNew w;
        const std::string what = c.Parameter ? std::string("70031 '") + c.Parameter + "'" : "70031 missing";
        EXPECT_EQ(w.Leaf != nullptr, c.Leaf) << what;
        EXPECT_EQ(w.UnitStock != nullptr, !c.Leaf) << what;
        if (w.Leaf) {
            EXPECT_FALSE(w.Leaf->Paging()) << what;
        }
    }
    SetPositionView("1");
    {
        TfrmLoanManageNew w;
        ListEveryUnit(w);
        // Starting on 704 makes the step to 703 a real change, so the filter seen afterwards
        // cannot be left over from the first query. The leaf view follows at once, without the
        // timer that the position list needs.
        GoToUnit(w, 704);
        EXPECT_EQ(LeafFilter(w), QStringLiteral("L_ASSET_ID in (704)"));
        GoToUnit(w, 703);
        EXPECT_EQ(w.LeafUnit(), QStringLiteral("703"));
        EXPECT_EQ(LeafFilter(w), QStringLiteral("L_ASSET_ID in (703)"));
        // A query that ends on the same unit leaves the filter as it was.
        w.btnRefreshClick();
        EXPECT_EQ(w.LeafUnit(), QStringLiteral("703"));
    }
    SetPositionView("0");
    {
        TfrmLoanManageNew w;
        ListEveryUnit(w);
        // 71 and 703 belong to different traders, 2 and 3, so the operator shown tells which unit
        // the list was loaded for.
        GoToUnit(w, 71);
        w.tmrScrollTimer();
        EXPECT_EQ(w.UnitStock->OperatorNo(), QStringLiteral("2"));
        GoToUnit(w, 703);
        w.tmrScrollTimer();
        EXPECT_EQ(w.UnitStock->OperatorNo(), QStringLiteral("3"));
        // Marked by hand: a reload would overwrite it.
        w.UnitStock->SetOperatorNo(QStringLiteral("2"));
        GoToUnit(w, 703);
        w.tmrScrollTimer();
        EXPECT_EQ(w.UnitStock->OperatorNo(), QStringLiteral("2")) << "the unit applied is never reloaded";
        GoToUnit(w, 704);
        w.tmrScrollTimer();
        EXPECT_EQ(w.UnitStock->OperatorNo(), QStringLiteral("3"));
    }
}

// "借贷管理" over the seeded units: its own status pass, its lines and the boxes' filter.
TEST_F(LoanDesk, TheFirstMonitorComputesItsUnits)
{
    TfrmLoanManage w;
    w.btnRefreshClick();
    TKwDataSet* q = w.kwqryAsset;
    q->SetFiltered(false);
    // The figures repeat the margin example of the rules test: 100,000 less a loan of 60,000
    // compares as 40,000, with the lines shown at 105,000 and 90,000.
    EXPECT_DOUBLE_EQ(Value(q, "709", "dTotalAsset"), 100000);
    EXPECT_DOUBLE_EQ(Value(q, "709", "dCmpTotalValue"), 40000);
    EXPECT_DOUBLE_EQ(Value(q, "709", "EN_WARN_CONSULT"), 105000);
    EXPECT_DOUBLE_EQ(Value(q, "709", "EN_STOP_CONSULT"), 90000);
    EXPECT_DOUBLE_EQ(Value(q, "709", "C_ASSET_STATUS"), -1);
    EXPECT_DOUBLE_EQ(Value(q, "704", "C_ASSET_STATUS"), -2);
    EXPECT_DOUBLE_EQ(Value(q, "71", "C_ASSET_STATUS"), 0);
    // 703: 4,000 × 33.60 at a cost of 150,000.
    EXPECT_DOUBLE_EQ(Value(q, "703", "en_real_profit"), 134400 - 150000);
    // The profit is divided by the market value, not by the cost: -15,600 / 134,400 is about
    // -0.116, whereas the cost of 150,000 would give -0.104.
    EXPECT_NEAR(Value(q, "703", "en_profit_ratio"), (134400.0 - 150000) / 134400, 1e-12);
    const QAbstractItemModel* m = w.DBGridEh1->model();
    const int consult = q->FieldByName(QStringLiteral("EN_WARN_CONSULT")).Index();
    const int settlement = q->FieldByName(QStringLiteral("C_SETTLEMENT_TYPE")).Index();
    const int r = RowOfUnit(w, 709);
    EXPECT_EQ(m->index(r, consult).data().toString(), QStringLiteral("105,000.00"));
    // The stored code is shown together with its name, joined by a dash, and the line above with
    // separators and two decimals.
    EXPECT_EQ(m->index(r, settlement).data().toString(), QStringLiteral("2-日结息"));
    // The defaults leave out the units without positions (72 and 709); every status box
    // cleared still lets every status through.
    for (TKwCheckBox* b : {w.chkNormal, w.chkWarning, w.chkStop, w.chkHolding1, w.chkLoan1, w.chkLoan0, w.chkIsFrozen0})
        b->setChecked(true);
    w.ApplyFilter();
    EXPECT_EQ(RowOfUnit(w, 709), -1);
    EXPECT_EQ(RowOfUnit(w, 72), -1);
    w.chkHolding0->setChecked(true);
    w.ApplyFilter();
    EXPECT_EQ(q->RecordCount(), 8);
    for (TKwCheckBox* b : {w.chkNormal, w.chkWarning, w.chkStop})
        b->setChecked(false);
    w.ApplyFilter();
    EXPECT_EQ(q->RecordCount(), 8);
    EXPECT_EQ(w.FooterText(QStringLiteral("L_ASSET_ID")), QStringLiteral("合计(8条)"));
}

// "借贷管理"'s own alarm: each status pass that finds a unit at its stop value (704) plays the
// program's config/SoundWarn.wav once, not in a loop; without the file, nothing plays.
TEST_F(LoanDesk, TheFirstMonitorsDefaultAlarmPlaysOncePerPass)
{
    // Read before the replacement folder below takes over, because ProgramDir would then name the
    // new one.
    const QString real = ProgramDir();
    for (const bool file : {true, false}) {
        // A program folder of its own: the real one's entries linked in, but its own alarm.
        testing_support::ScopedProgramDir dir;
        // config is made as a real folder, not a link. Through a link, writing the test's sound
        // file would end up in the program's own config folder.
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("config"))));
        const auto entries = [](const QString& Dir) {
            return QDir(Dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        };
        for (const QFileInfo& e : entries(real))
            if (e.fileName() != QLatin1String("config"))
                QFile::link(e.absoluteFilePath(), dir.file(e.fileName()));
        // The other entries of config are linked one by one, so the window finds its usual
        // settings while the sound file is there only if the test writes it.
        for (const QFileInfo& e : entries(real + QStringLiteral("/config")))
            if (e.fileName() != QLatin1String("SoundWarn.wav"))
                QFile::link(e.absoluteFilePath(), dir.file(QStringLiteral("config/") + e.fileName()));
        const QString wav = dir.file(QStringLiteral("config/SoundWarn.wav"));
        if (file)
            WriteWav(wav);
        TfrmLoanManage w;
        EXPECT_EQ(w.DefaultSoundFile(), wav);
        // The window is never shown, so no opening query adds a pass. The two refreshes are the
        // only ones, which is why the count must be 2 with the file and 0 without it.
        w.btnRefreshClick();
        ASSERT_DOUBLE_EQ(Value(w.kwqryAsset, "704", "C_ASSET_STATUS"), -2);
        w.btnRefreshClick();
        EXPECT_EQ(w.DefaultAlarmsPlayed(), file ? 2 : 0) << (file ? "with the file" : "without it");
        auto* sound = w.findChild<QSoundEffect*>();
        ASSERT_EQ(sound != nullptr, file);
        if (sound) {
            EXPECT_EQ(sound->source(), QUrl::fromLocalFile(wav));
            // A loop count of 1 plays the sound a single time. Two passes therefore mean two
            // separate plays, not one that goes on.
            EXPECT_EQ(sound->loopCount(), 1);
        }
    }
}

}  // namespace
