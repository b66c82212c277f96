// The flow approval window against the demo back office: what waits at wangfang's and
// chenjie's steps, when the two buttons open, what a run of passes and refusals reports over
// the service's answers, and the texts the grids show.

#include "framework/ui/controls/datagrid.h"
#include "bank/inquiry/approve.h"
#include "bank/inquiry/formflowapproveqry.h"
#include "bank/inquiry/instrflowapprove.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/flowapprovecheck.h"
#include "instructions/engine/instrissue.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using bank::TfrmInstrFlowApprove;

// The tests share this fixture: As picks the operator, Open builds a loaded window, and Select
// drives the grid the way a user's clicks would. RowsOf and Numbers read the window's list, while
// Value reads the office database, so a test can compare what is shown with what was stored.
class ApproveDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        // The base desk comes first because As works on what it sets up. Tests therefore begin as
        // operator 4, wangfang, unless they call As again.
        EngineDesk::SetUp();
        As(QStringLiteral("4"));
    }
    // Switching the operator also reloads the cached tables, the menu rights among them. A test
    // that edits topmenurights with bo_.exec calls As afterwards so that the new rights are in the
    // cache.
    void As(const QString& Operator)
    {
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("topmenurights,toperator,tcurrencyinfo,ttraderival,tdictionary,tsysparameter"));
    }
    QString Value(const QString& Sql) { return bo_.office().database().scalar(Sql).toString(); }
    // The window as its host leaves it: shown, active, loaded.
    std::unique_ptr<TfrmInstrFlowApprove> Open()
    {
        // The count query is set before the first RefreshInstrList, so it is in place for every
        // load. The window must also be shown and active before the list is filled, and FormShow
        // comes last, as the host does it.
        auto w = std::make_unique<TfrmInstrFlowApprove>();
        w->PendingCountSQL = bank::TApproveForm::PendingCountQuery();
        w->resize(1200, 800);
        w->show();
        w->activateWindow();
        // EXPECT is used here because gtest's ASSERT macros need a function returning void, and
        // this one returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->RefreshInstrList(0);
        w->FormShow();
        return w;
    }
    // The list's rows of one instruction number.
    static QList<int> RowsOf(TfrmInstrFlowApprove& W, int No)
    {
        // Several rows can carry one number: one per security line, and one more set per version
        // once modified versions are shown. The rows come back in ascending order, and the list is
        // empty when the number is not shown, so front() needs the number to be listed.
        QList<int> rows;
        for (int r = 0; r < W.kwqryInstrInfo->RecordCount(); ++r)
            if (W.RowText(r, "l_daily_instruction_no").toInt() == No)
                rows << r;
        return rows;
    }
    static std::set<int> Numbers(TfrmInstrFlowApprove& W)
    {
        // The set folds the rows of one instruction together, so tests compare which instructions
        // are listed and not how many lines each has.
        std::set<int> n;
        for (int r = 0; r < W.kwqryInstrInfo->RecordCount(); ++r)
            n.insert(W.RowText(r, "l_daily_instruction_no").toInt());
        return n;
    }
    // Rows must hold at least one entry, because its first one becomes the current row. The old
    // selection is cleared first, so the buttons are judged on exactly the rows given.
    static void Select(TfrmInstrFlowApprove& W, const QList<int>& Rows)
    {
        QItemSelectionModel* s = W.dbgdInstrInfo->selectionModel();
        s->clearSelection();
        for (int r : Rows)
            s->select(W.dsInstrInfo->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection; a plain move could drop
        // the other rows of a multiple selection.
        s->setCurrentIndex(W.dsInstrInfo->index(Rows.front(), 0), QItemSelectionModel::NoUpdate);
        // Called directly so that the detail fields, the approval lines and the buttons have been
        // worked out for this selection by the time Select returns.
        W.dsInstrInfoDataChange();
    }
    // The service answers a refusal for the numbers given, the real pass or refusal otherwise.
    void RefuseNumbers(std::set<int> Numbers)
    {
        // The handler in place is fetched before the replacement is added under the same name,
        // since the lambda forwards to it the numbers that are not refused.
        ServiceHandler real = bo_.services().find(QStringLiteral("svc_flow_approve"));
        bo_.services().add(QStringLiteral("svc_flow_approve"), [real, Numbers](const ServiceRequest& r) {
            // The request is a packed record; the instruction number in its first row decides. A
            // number in the set never reaches the real handler, so nothing is written for it in
            // the database.
            TBiz2Unpacker in;
            in.Open(r.data.constData(), int(r.data.size()));
            in.First();
            if (!Numbers.count(int(in.FindField("L_DAILY_INSTRUCTION_NO")->AsInt64())))
                return real(r);
            TBiz2Packer p;
            // The reply is one row of two fields: both are declared before they are given values,
            // and EndPack closes the packet before its bytes are taken. The message is the text a
            // test expects to see in the box.
            p.BeginPack();
            p.AddIntField("ErrCode");
            p.AddStrField("ErrMsg", 255);
            p.FindField("ErrCode")->SetValue(47);
            p.FindField("ErrMsg")->SetValue(QStringLiteral("账户可用不足，不能通过"));
            p.EndPack();
            return ServiceReply::carray(p.GetBytes());
        });
    }
};

TEST(FlowApproveRules, TheSingleRowRuleNeedsEveryCondition)
{
    // This row meets every condition. Each failing case below differs from it in a single value,
    // so a wrong answer points at one condition.
    const bank::TApproveRowState ok{QStringLiteral("1"), QStringLiteral("1"), 20261230, 20261230, 2, 1, 1};
    struct Case {
        const char* what;
        bank::TApproveRowState state;
        bool passes;
    } cases[] = {
        {"waiting, today, one step, right 4", ok, true},
        {"passed already", {QStringLiteral("3"), QStringLiteral("1"), 20261230, 20261230, 2, 1, 1}, false},
        {"account on another day", {QStringLiteral("1"), QStringLiteral("1"), 20261230, 20261231, 2, 1, 1}, false},
        {"a modified version", {QStringLiteral("1"), QStringLiteral("2"), 20261230, 20261230, 2, 1, 1}, false},
        {"no security line", {QStringLiteral("1"), QStringLiteral("1"), 20261230, 20261230, 0, 1, 1}, false},
        {"not the operator's step", {QStringLiteral("1"), QStringLiteral("1"), 20261230, 20261230, 2, 0, 1}, false},
        {"no right 4 on the account", {QStringLiteral("1"), QStringLiteral("1"), 20261230, 20261230, 2, 1, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bank::MeetsSingleRowRule(c.state), c.passes) << c.what;
}

TEST(FlowApproveRules, SummariesOfSeveralRowsAndTheConditionText)
{
    // The first argument is the number of rows tried and the second the number that failed. With 3
    // and 1 the text reports 3 - 1 = 2 passed and 1 failed; equal numbers mean a total failure and
    // 0 a full success.
    EXPECT_EQ(bank::PassSummary(3, 3), QStringLiteral("流程审批全部失败！"));
    EXPECT_EQ(bank::PassSummary(3, 1), QStringLiteral("流程审批完成！\r\n其中成功2条，失败1条！"));
    EXPECT_EQ(bank::PassSummary(3, 0), QStringLiteral("流程审批全部成功！\r\n共审批3条。"));
    EXPECT_EQ(bank::RefuseSummary(2, 2), QStringLiteral("流程审批拒绝失败！"));
    EXPECT_EQ(bank::RefuseSummary(2, 1), QStringLiteral("流程审批拒绝完成！\r\n其中成功1条，失败1条！"));
    EXPECT_EQ(bank::RefuseSummary(2, 0), QStringLiteral("流程审批拒绝成功！\r\n共拒绝2条。"));
    const TConditionRows rows{{QStringLiteral("l_fund_id"), QStringLiteral("IN"), QStringLiteral("(3)"), {}, {}},
                              {QStringLiteral("c_market_no"), QStringLiteral("IN"), QStringLiteral("('1','2')"), {}, {}}};
    // The text starts from the neutral (1=1), so each row can be added with " and " in front, and
    // no rows at all still give a valid condition.
    EXPECT_EQ(bank::BuildConditionText(rows), QStringLiteral("(1=1) and l_fund_id IN (3) and c_market_no IN ('1','2')"));
    EXPECT_EQ(bank::BuildConditionText({}), QStringLiteral("(1=1)"));
    // Up to the first empty item only.
    const QStringList items = bank::BusinClassItems(QStringLiteral("3,2,,D"));
    // "3,2,,D" yields 3 and 2; the D behind the gap is dropped. ASSERT is used because the next
    // lines index both items.
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0].startsWith(QStringLiteral("3|")));
    EXPECT_TRUE(items[1].startsWith(QStringLiteral("2|")));
}

TEST(FlowApproveRules, TargetValuesAndRemainingTerms)
{
    // The type code picks the format: "3" is a ratio shown as a percentage with four decimals,
    // 0.0125 x 100 = 1.2500%; "1" is a whole number with separators; "2" is an amount with two
    // decimals. An unknown code gives an empty text.
    EXPECT_EQ(instructions::FormatTargetValue(QStringLiteral("3"), 0.0125), QStringLiteral("1.2500%"));
    EXPECT_EQ(instructions::FormatTargetValue(QStringLiteral("1"), 20000), QStringLiteral("20,000"));
    EXPECT_EQ(instructions::FormatTargetValue(QStringLiteral("2"), 950000), QStringLiteral("950,000.00"));
    EXPECT_EQ(instructions::FormatTargetValue(QStringLiteral("z"), 1), QString());
    // The term counts calendar days from the business date, here 365, with the same span in years
    // beside it.
    EXPECT_EQ(bank::RemainingTermText(QStringLiteral("20271230"), 20261230), QStringLiteral("365 天(1.00 年)"));
    // A date already past gives 0 days and not a negative term.
    EXPECT_EQ(bank::RemainingTermText(QStringLiteral("20251230"), 20261230), QStringLiteral("0 天(0.00 年)"));
    // A text that is not a valid eight-digit date gives N/A: a marker of -1, seven digits, or
    // month 13 with day 99.
    EXPECT_EQ(bank::RemainingTermText(QStringLiteral("-1"), 20261230), QStringLiteral("N/A"));
    EXPECT_EQ(bank::RemainingTermText(QStringLiteral("2027123"), 20261230), QStringLiteral("N/A"));
    EXPECT_EQ(bank::RemainingTermText(QStringLiteral("20271399"), 20261230), QStringLiteral("N/A"));
}

// The markers a stored value may hold, through the list's rules.
TEST_F(ApproveDesk, TheListShowsMarkersAndNamesByTheRules)
{
    TKWQuery ds;
    // The order of these sixteen names must match the order of the values in the two rows below,
    // which are set by position. The fields are all added before CreateDataSet.
    for (const char* f : {"l_fund_id", "l_basecombi_id", "c_market_no", "vc_entrustdir_name", "en_price1", "c_price_type",
                          "c_busin_class", "l_settle_speed", "c_first_settle_type", "l_first_settle_date", "en_fullprice",
                          "en_fullbalance", "c_target_type", "en_target_value", "c_papery_approve", "c_invest_type"})
        ds.AddField(QLatin1String(f), kwfield::ftString, 20);
    ds.CreateDataSet();
    ds.AppendRows(2, [](int Row, TKwRowTexts& R) {
        // Row 0 holds the markers and row 1 mostly ordinary values. The marker for a mixed value
        // differs by column: 0 for the account, unit and investment type, empty for the market,
        // direction and price type, -1 for the price, the settlement speed and the first date, "-"
        // for the first settlement type.
        const char* const rows[2][16] = {
            {"0", "0", "", "", "-1", "", "2", "-1", "-", "-1", "-2", "0", "3", "0.05", "1", "0"},
            {"1", "121", "1", "1", "0", "1", "A", "1", "!", "0", "0", "1000", "2", "950000", "0", "2"}};
        for (int f = 0; f < 16; ++f)
            R.Set(f, QString::fromUtf8(rows[Row][f]));
    });
    TDataGridModel m(&ds);
    // The rule gets the raw value and may return nothing; the "?" then stands in for it, so a
    // column without a rule fails its case visibly.
    const auto text = [&m](int Row, const char* Field) {
        return bank::FlowApproveListText(m, Row, QLatin1String(Field), m.Raw(Row, QLatin1String(Field))).value_or(u"?"_qs);
    };
    // Some results depend on more than the cell. The target value is formatted by c_target_type of
    // the same row: type 3 turns 0.05 into 5.0000%, type 2 turns 950000 into 950,000.00. A price
    // of -1 is mixed while 0 is a market price, and a full price of -2 is N/A.
    struct Case {
        int row;
        const char* field;
        const char* text;
    } cases[] = {
        {0, "l_fund_id", "混合"},
        {0, "l_basecombi_id", "混合"},
        {0, "c_market_no", "混合"},
        {0, "vc_entrustdir_name", "混合"},
        {0, "en_price1", "混合"},
        {0, "c_price_type", "混合"},
        {0, "l_settle_speed", "混合"},
        {0, "c_first_settle_type", "混合"},
        {0, "l_first_settle_date", "混合"},
        {0, "en_fullprice", "N/A"},
        {0, "en_fullbalance", "N/A"},
        {0, "en_target_value", "5.0000%"},
        {0, "c_papery_approve", "是"},
        {0, "c_invest_type", "混合"},
        {1, "l_fund_id", "恒远稳健增长混合"},
        {1, "l_basecombi_id", "稳健增长-固收单元"},
        {1, "en_price1", "市价"},
        {1, "l_settle_speed", "N/A"},
        {1, "c_first_settle_type", "N/A"},
        {1, "l_first_settle_date", ""},
        {1, "en_fullprice", "市价"},
        {1, "en_fullbalance", "1,000.00"},
        {1, "en_target_value", "950,000.00"},
        {1, "c_papery_approve", "否"},
        {1, "c_invest_type", "交易性"},
        {1, "c_price_type", "限价"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.row, c.field), QString::fromUtf8(c.text)) << c.row << " " << c.field;
}

TEST_F(ApproveDesk, TheApproverPartFindsTheCurrentStepOnlyWhenAsked)
{
    // The acting operator decides the result, as the number, version and flags alone do not name
    // one. The third field asks for the current step only: wangfang's decided line on 191003
    // counts 0 with it and 1 without.
    struct Case {
        const char* op;
        int no;
        bool current;
        int count;
    } cases[] = {
        {"4", 191001, true, 1},   // wangfang's step waits
        {"5", 191001, true, 0},   // chenjie's comes second
        {"4", 191003, true, 0},   // wangfang passed hers
        {"4", 191003, false, 1},  // ... which the decided lines still show
        {"5", 191003, true, 1},   // now it is chenjie's
        {"4", 191006, false, 0},  // a passed instruction no longer waits for approval
    };
    for (const Case& c : cases) {
        As(QString::fromLatin1(c.op));
        QString part;
        // The function yields the tail of a statement, which the test completes with "select
        // count(1) ". ASSERT stops the test before an unfinished tail is run.
        ASSERT_TRUE(instructions::GetRightsApprovePartSQL(c.no, 1, c.current, true, QString(), part));
        EXPECT_EQ(Scalar(QStringLiteral("select count(1) ") + part).toInt(), c.count)
            << c.op << " " << c.no << " " << c.current;
    }
    // The filter narrows to one account, direction and control type: wangfang's step is account
    // 1's buy in amounts ("1").
    As(QStringLiteral("4"));
    // The first filter matches; each of the others changes one of its three parts, which shows
    // that every part narrows the result by itself.
    const std::pair<const char*, int> filters[] = {{"1|1|1", 1}, {"3|1|1", 0}, {"1|2|1", 0}, {"1|1|2", 0}};
    for (const auto& [filter, count] : filters) {
        QString part;
        instructions::GetRightsApprovePartSQL(191001, 1, true, true, QString::fromLatin1(filter), part);
        EXPECT_EQ(Scalar(QStringLiteral("select count(1) ") + part).toInt(), count) << filter;
    }
}

TEST_F(ApproveDesk, WangfangsListHerCountAndTheButtonsOfEachRow)
{
    // The count is of instructions and not of rows: 191001 fills two rows of the list but adds one
    // to the 4.
    EXPECT_EQ(bank::ReadPendingCount(bank::TApproveForm::PendingCountQuery()), 4);
    auto w = Open();
    EXPECT_EQ(Numbers(*w), (std::set<int>{191001, 191002, 191004, 191005}));
    EXPECT_EQ(RowsOf(*w, 191001).size(), 2) << "one row per security line";
    // 191005 has been modified, and only its version 2 is listed at first; version 1 appears after
    // chkModified is clicked below.
    EXPECT_EQ(w->RowText(RowsOf(*w, 191005).front(), "l_index_daily_modify"), QStringLiteral("2"));
    // The second leg's settlement and the expected profit share one place: one of them shows.
    EXPECT_NE(w->DetailEdit(QStringLiteral("ledtSecondSettleType"))->isVisibleTo(w.get()),
              w->DetailEdit(QStringLiteral("ledtForecastProfit"))->isVisibleTo(w.get()));

    // A single row goes through the full single-row rule, and 191001 meets it: both buttons open
    // and the detail fields take the row's values.
    Select(*w, {RowsOf(*w, 191001).front()});
    EXPECT_NE(w->DetailEdit(QStringLiteral("ledtSecondSettleType"))->isVisibleTo(w.get()),
              w->DetailEdit(QStringLiteral("ledtForecastProfit"))->isVisibleTo(w.get()));
    EXPECT_TRUE(w->btnPass->isEnabled());
    EXPECT_TRUE(w->btnRefuse->isEnabled());
    EXPECT_EQ(w->DetailEdit(QStringLiteral("ledtInstrNo"))->text(), QStringLiteral("191001"));
    EXPECT_EQ(w->DetailEdit(QStringLiteral("ledtFundName"))->text(), QStringLiteral("恒远稳健增长混合"));
    EXPECT_EQ(w->kwqryRisk->RecordCount(), 2) << "both steps' lines";

    // The modified version shows with its box, and never opens the buttons alone.
    w->chkModified->click();
    ASSERT_FALSE(RowsOf(*w, 191005).isEmpty());
    // With the box checked, 191005 has rows of both versions, so the row of version 1 is searched
    // for by its version column. The -1 marks "not found" and must not reach Select, hence the
    // ASSERT after the loop.
    int modified = -1;
    for (int r : RowsOf(*w, 191005))
        if (w->RowText(r, "l_index_daily_modify") == QLatin1String("1"))
            modified = r;
    ASSERT_GE(modified, 0);
    Select(*w, {modified});
    EXPECT_FALSE(w->btnPass->isEnabled());
    EXPECT_FALSE(w->btnRefuse->isEnabled());
    // Two rows open both by the rights alone.
    Select(*w, {modified, RowsOf(*w, 191002).front()});
    // The modified row kept both buttons shut a moment ago when it was alone; with a second row
    // beside it the single-row conditions no longer apply.
    EXPECT_TRUE(w->btnPass->isEnabled());
    EXPECT_TRUE(w->btnRefuse->isEnabled());

    // An account on another business day blocks a single row.
    Exec(QStringLiteral("update tfundinfo set l_business_date = l_business_date + 1 where l_fund_id = 3"),
         QStringLiteral("tfundinfo"));
    // Selecting again makes the window judge the row afresh. 191002 belongs to account 3, whose
    // business date is now one day ahead, which is the case "account on another day" of the rule's
    // own test.
    Select(*w, {RowsOf(*w, 191002).front()});
    EXPECT_FALSE(w->btnPass->isEnabled());
}

// F5 in the hosted list reloads it: the host's key alone, the window's own is off.
TEST_F(ApproveDesk, F5InTheHostedListReloadsIt)
{
    // The host brings its own FlowApprove window and fills it by itself, so Open is not used here.
    bank::TApproveForm host;
    host.resize(1200, 800);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    TfrmInstrFlowApprove& w = *host.FlowApprove;
    EXPECT_EQ(host.pgMain->tabText(0).trimmed(), QStringLiteral("流程审批(4)"));
    // 191002 has to be listed before the change; otherwise its absence after F5 would prove
    // nothing.
    ASSERT_TRUE(Numbers(w).count(191002));
    bo_.exec(QStringLiteral("update tinstruction set c_flow_approve_status = '3' where l_daily_instruction_no = 191002"));
    // The status was changed straight in the database, so the list still shows the old state. The
    // focus is put in the grid so that the key arrives where a user working in the list would
    // press it.
    w.dbgdInstrInfo->setFocus();
    QTest::keyClick(w.dbgdInstrInfo, Qt::Key_F5);
    EXPECT_FALSE(Numbers(w).count(191002));
    // 191001 is still there, so the list was reloaded and not just emptied.
    EXPECT_TRUE(Numbers(w).count(191001));
}

// The approval lines show the grid's columns only, after the first and every later row.
TEST_F(ApproveDesk, TheApprovalLinesShowTheirColumnsOnlyOnEveryRow)
{
    auto w = Open();
    // Titles are sorted here and in the expected list, so the test checks which columns show and
    // not their order.
    const auto shown = [&] {
        QStringList titles = testing_support::ShownTitles(w->dbgdRisk);
        titles.sort();
        return titles;
    };
    QStringList expected{QStringLiteral("账户名称"), QStringLiteral("委托方向"), QStringLiteral("控制类型"),
                         QStringLiteral("控制方向"), QStringLiteral("实际值"),   QStringLiteral("单位"),
                         QStringLiteral("审批顺序"), QStringLiteral("审批步骤"), QStringLiteral("审批区间"),
                         QStringLiteral("审批组"),   QStringLiteral("审批结果"), QStringLiteral("审批人"),
                         QStringLiteral("审批日期"), QStringLiteral("审批时间")};
    expected.sort();
    // 191001 comes round a second time because filling the grid again for another instruction
    // could bring hidden columns back.
    for (const int no : {191001, 191002, 191001}) {
        SCOPED_TRACE(no);
        Select(*w, {RowsOf(*w, no).front()});
        ASSERT_FALSE(w->kwqryRisk->IsEmpty());
        EXPECT_EQ(shown(), expected);
        // A step nobody approved yet names no approver (its stored approver is 0).
        const int approver = w->kwqryRisk->FieldByName(QStringLiteral("l_approve_operator")).Index();
        // The stored value and the displayed text are read separately: Raw still gives 0 while the
        // cell's text is empty. Rows with an approver are passed over.
        for (int r = 0; r < w->dsRisk->rowCount(); ++r) {
            if (w->dsRisk->Raw(r, QStringLiteral("l_approve_operator")).trimmed() == QLatin1String("0")) {
                EXPECT_EQ(w->dsRisk->index(r, approver).data().toString(), QString()) << r;
            }
        }
    }
}

// The security lines name their investment type and deal state by the dictionaries their columns
// give, as drawn on every line.
TEST_F(ApproveDesk, TheSecurityLinesNameTheirCodesByTheColumnsDictionaries)
{
    auto w = Open();
    Select(*w, {RowsOf(*w, 191001).front()});
    // The page is brought to the front first, because the check below reads the texts as the grid
    // draws them.
    w->pgDetail->setCurrentWidget(w->tbsInstrStock);
    // The exact count also makes sure the loops below have lines to check.
    ASSERT_EQ(w->dsStocks->rowCount(), 2);
    struct Case {
        const char* title;
        const char* text;
    } cases[] = {{"投资类型", "交易性"}, {"成交状态", "未成交"}};
    for (const Case& c : cases) {
        // The column is found by its title; a missing title is caught by the ASSERT before the
        // index is used.
        const int column = testing_support::ColumnTitled(w->dbgdStocks, QString::fromUtf8(c.title));
        ASSERT_GE(column, 0) << c.title;
        for (int r = 0; r < w->dsStocks->rowCount(); ++r)
            EXPECT_EQ(testing_support::DrawnIn(w->dbgdStocks, w->dsStocks->index(r, column)).text, QString::fromUtf8(c.text))
                << c.title << " " << r;
    }
}

TEST_F(ApproveDesk, TheAdvancedConditionNarrowsTheListThroughTheGate)
{
    auto w = Open();
    // The dialog's rows as its OK builds them from the account picker.
    bank::TFrmFlowApproveQry dlg;
    // The picker's items are loaded before the value is set, and BuildConditions then turns the
    // pickers' values into cdsCondition rows.
    dlg.BcFund1->RefreshItems();
    dlg.BcFund1->SetValue(QStringLiteral("3"));
    dlg.BuildConditions();
    ASSERT_FALSE(dlg.cdsCondition.empty());
    w->FConditionRows = dlg.cdsCondition;
    // The text is built from the rows just taken over, so the two fields describe the same
    // condition when the list is refreshed.
    w->FConditionText = bank::BuildConditionText(w->FConditionRows);
    w->RefreshInstrList(0);
    // Account 3's instructions stay, 191002 and 191004; 191001 and 191005 drop out of the four
    // that were waiting.
    EXPECT_EQ(Numbers(*w), (std::set<int>{191002, 191004})) << w->FConditionText.toStdString();

    // Account mode 1: no unit picker, the four below it 26 pixels higher.
    const QList<int> before = {dlg.bcInvestType->y(), dlg.BcMarket1->y(), dlg.BcStockCode1->y(),
                               dlg.BcEntrustDirection1->y()};
    // The mode changes only after the positions were read, so "before" holds the layout with the
    // unit picker, and the dialog opened next gets the layout without it.
    SetAccountMode(1);
    // A filled copy goes in, so finding it empty afterwards shows that cancelling cleared it,
    // while the window's own rows cannot be touched.
    TConditionPacket rows = w->FConditionRows;
    // The handler is set up before the dialog opens, because the call that shows it does not
    // return until the dialog is closed; reject() closes it as a cancel.
    testing_support::WhenModalNamed(QStringLiteral("FrmFlowApproveQry"), [&before](QWidget* shown) {
        auto* q = static_cast<bank::TFrmFlowApproveQry*>(shown);
        EXPECT_FALSE(q->BcAsset1->isVisible());
        const QList<int> after = {q->bcInvestType->y(), q->BcMarket1->y(), q->BcStockCode1->y(),
                                  q->BcEntrustDirection1->y()};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after[i], before[i] - 26) << i;
        q->reject();
    });
    // Cancelled: -1 and no condition; the window keeps its own.
    EXPECT_EQ(bank::ShowFlowApproveQry(rows, 1), -1);
    EXPECT_FALSE(rows.has_value());
}

TEST_F(ApproveDesk, PassesReportTheServicesAnswersAndTheCountFollows)
{
    auto w = Open();
    QString caption;
    // Hooked up after Open, so the caption of the first load is not recorded. An empty caption
    // later means there has been no reload since.
    w->SetPendingCaption = [&caption](const QString& C) { caption = C; };

    // A single pass the service refuses shows its text and keeps the list.
    RefuseNumbers({191002});
    QStringList seen;
    // Two boxes are expected, the question and then the outcome. The answers are arranged before
    // the click because the click does not return while a box is open.
    testing_support::AnswerBoxes(&seen, 2, w.get());
    Select(*w, {RowsOf(*w, 191002).front()});
    w->btnPass->click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("确定通过吗?"));
    EXPECT_EQ(seen[1], QStringLiteral("账户可用不足，不能通过"));
    EXPECT_EQ(caption, QString()) << "no reload after a failure";

    // Three rows, one of them refused by the service.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2, w.get());
    // One row of each instruction is enough, although 191001 has two. 191002 is still refused by
    // the handler set above.
    Select(*w, {RowsOf(*w, 191001).front(), RowsOf(*w, 191002).front(), RowsOf(*w, 191004).front()});
    w->btnPass->click();
    ASSERT_EQ(seen.size(), 2);
    // The box's text is compared by its heading alone; how many passed is checked through the
    // caption and the list below.
    EXPECT_EQ(seen[1].trimmed(), QStringLiteral("流程审批完成！"));
    // Four were waiting and two of the three passed, so 4 - 2 = 2 remain: the refused 191002 and
    // the untouched 191005.
    EXPECT_EQ(caption, QStringLiteral("流程审批(2)"));
    EXPECT_EQ(Numbers(*w), (std::set<int>{191002, 191005}));
    // Read from the database: wangfang's step 19101 carries result 3, which is the value a pass
    // sends.
    EXPECT_EQ(Value(QStringLiteral("select c_approve_result from tinstructionapprove where l_daily_instruction_no = "
                                   "191004 and l_approve_flow_id = 19101")),
              QStringLiteral("3"));

    // One that passes says so by its number.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2, w.get());
    Select(*w, {RowsOf(*w, 191005).front()});
    w->btnPass->click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], QStringLiteral("指令序号为191005的指令流程审批成功。"));
    // The count drops from 2 to 1, as only 191002 is left waiting for her.
    EXPECT_EQ(caption, QStringLiteral("流程审批(1)"));

    // chenjie now has 191001 and 191004 besides his own 191003.
    As(QStringLiteral("5"));
    // The same query counts for whoever is acting, so after As it gives chenjie's number and not
    // wangfang's.
    EXPECT_EQ(bank::ReadPendingCount(bank::TApproveForm::PendingCountQuery()), 4);
}

TEST_F(ApproveDesk, RefusalsAskTheReasonAndSayNothingForOneRow)
{
    auto w = Open();
    // Parameter 10305 "2": the reason dialog; a single refusal reports nothing.
    QString shown;
    // The handler plays the user: it notes the title, types the reason and closes the dialog. It
    // must be in place before the click that opens the dialog.
    testing_support::WhenModal([&shown](QWidget* dlg) {
        auto* reason = dlg->findChild<QLineEdit*>(QStringLiteral("displayreason"));
        ASSERT_NE(reason, nullptr);
        shown = dlg->windowTitle();
        reason->setText(QStringLiteral("超出单元仓位上限"));
        testing_support::CloseBox(dlg);
    });
    Select(*w, {RowsOf(*w, 191004).front()});
    // Boxes that appear during the click are collected, so an empty list proves that the refusal
    // ended without a message.
    const QStringList single = testing_support::RefuseBoxesDuring([&] { w->btnRefuse->click(); });
    EXPECT_EQ(shown, QStringLiteral("确定拒绝吗?"));
    EXPECT_TRUE(single.isEmpty()) << single.join(u'|').toStdString();
    // The window keeps the reason, which is what lets the next dialog offer it; the database check
    // below shows it was stored with the instruction too.
    EXPECT_EQ(w->FRefuseReason, QStringLiteral("超出单元仓位上限"));
    EXPECT_EQ(Numbers(*w), (std::set<int>{191001, 191002, 191005}));
    EXPECT_EQ(Value(QStringLiteral("select vc_approve_refuse_reason from tinstruction where l_daily_instruction_no = "
                                   "191004")),
              QStringLiteral("超出单元仓位上限"));

    // The next dialog offers the last reason; two rows get the summary.
    QString offered;
    QStringList seen;
    // The answer to the summary is arranged from inside the dialog's handler, before the dialog
    // closes, because the summary box comes up within the same click.
    testing_support::WhenModal([&offered, &seen](QWidget* dlg) {
        offered = dlg->findChild<QLineEdit*>(QStringLiteral("displayreason"))->text();
        testing_support::AnswerBoxes(&seen, 1, dlg);
        testing_support::CloseBox(dlg);
    });
    Select(*w, {RowsOf(*w, 191001).front(), RowsOf(*w, 191002).front()});
    w->btnRefuse->click();
    EXPECT_EQ(offered, QStringLiteral("超出单元仓位上限"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].trimmed(), QStringLiteral("流程审批拒绝成功！"));
    EXPECT_EQ(Numbers(*w), (std::set<int>{191005}));
    // "显示已拒绝" brings them back.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->chkListRefused->click();
    // The three refused here return beside 191005, which still waits. 191007 was refused in the
    // demo data already and shows for the same reason.
    EXPECT_EQ(Numbers(*w), (std::set<int>{191001, 191002, 191004, 191005, 191007}));
}

TEST_F(ApproveDesk, APassOfAnotherOperatorIsRefusedByTheBackOffice)
{
    // lina holds neither the menu nor a step.
    As(QStringLiteral("3"));
    QString failure;
    // The call goes to the service without the window, so closed buttons play no part and the back
    // office itself has to refuse. "3" asks for a pass, "4" for a refusal.
    EXPECT_FALSE(instructions::FlowApprove(191001, 1, QStringLiteral("3"), QString(), 0, &failure));
    EXPECT_FALSE(failure.isEmpty());
    // wangfang without the letter "7" is refused although the step is hers.
    bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '8' where l_operator_no = 4 and vc_menu_no = "
                            "'1504'"));
    // Called again for the same operator to load the changed rights into the cache.
    As(QStringLiteral("4"));
    EXPECT_FALSE(instructions::FlowApprove(191001, 1, QStringLiteral("3"), QString(), 0, &failure));
    EXPECT_EQ(failure, QStringLiteral("没有指令审批通过的权限"));
    // The remaining letter "8" still allows a refusal, so passing and refusing are separate rights
    // on the same menu.
    EXPECT_TRUE(instructions::FlowApprove(191001, 1, QStringLiteral("4"), QStringLiteral("不同意"), 0, &failure));
    // A version that no longer waits is refused.
    EXPECT_FALSE(instructions::FlowApprove(191001, 1, QStringLiteral("4"), QString(), 0, &failure));
    // Version 1 of 191005 has been replaced by version 2, so a decision on version 1 finds nothing
    // waiting.
    EXPECT_FALSE(instructions::FlowApprove(191005, 1, QStringLiteral("4"), QString(), 0, &failure));
    EXPECT_EQ(failure, QStringLiteral("指令[191005]已修改或不在流程审批中"));
    // The first refusal's reason and status 4 are still stored: the second attempt, with an empty
    // reason, changed nothing.
    EXPECT_EQ(Value(QStringLiteral("select vc_approve_refuse_reason || '/' || c_flow_approve_status from tinstruction "
                                   "where l_daily_instruction_no = 191001")),
              QStringLiteral("不同意/4"));
}

// A pass decides every line waiting at the approver's own steps, whichever account's line comes
// first in the flow.
TEST_F(ApproveDesk, APassDecidesTheApproversOwnStepsOfEveryAccount)
{
    // 191004 also buys for account 1, a line that only chenjie's step approves.
    bo_.exec(QStringLiteral(
        "insert into tinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify, "
        "l_approve_flow_id, c_approve_result, c_approve_type, l_date, l_time, l_fund_id, c_entrust_direction, "
        "en_real_value, c_control_type, c_control_direction, en_approve_lower, en_approve_upper) select 1919991, "
        "191004, 1, 19102, '1', '2', l_date, 93000, 1, '1', 0.0001, '2', '3', 0.01, 0.5 from tinstruction where "
        "l_daily_instruction_no = 191004"));
    // account and direction / step and result
    const auto lines = [this] {
        // Each line is written as account and direction, a slash, then step and result: "32/13" is
        // account 3, direction 2, step 19101 - 19100 = 1, result 3. The sorted subselect is there
        // to keep the order steady for the comparison.
        return Value(QStringLiteral(
            "select group_concat(l_fund_id || c_entrust_direction || '/' || (l_approve_flow_id - 19100) || "
            "c_approve_result, ' ') from (select * from tinstructionapprove where l_daily_instruction_no = 191004 "
            "order by l_fund_id, c_entrust_direction, l_approve_flow_id)"));
    };
    // Each pass changes only the operator's own lines that are due. chenjie first gets 11/23 while
    // 32/21 stays, as step 1 of account 3 is open; wangfang turns 32/11 into 32/13; chenjie's
    // second pass then completes 32/23. The instruction's status stays 1 until no line is left,
    // then becomes 3.
    struct Step {
        const char* op;
        const char* lines;
        const char* flow;
    } steps[] = {
        {"5", "11/23 32/11 32/21", "1"},  // chenjie: account 1's line; account 3's waits for wangfang
        {"4", "11/23 32/13 32/21", "1"},
        {"5", "11/23 32/13 32/23", "3"},
    };
    for (const Step& s : steps) {
        As(QString::fromLatin1(s.op));
        QString failure;
        EXPECT_TRUE(instructions::FlowApprove(191004, 1, QStringLiteral("3"), QString(), 0, &failure))
            << s.op << " " << failure.toStdString();
        EXPECT_EQ(lines(), QString::fromLatin1(s.lines)) << s.op;
        EXPECT_EQ(Value(QStringLiteral("select c_flow_approve_status from tinstruction where l_daily_instruction_no = "
                                       "191004")),
                  QString::fromLatin1(s.flow))
            << s.op;
    }
}

}  // namespace
