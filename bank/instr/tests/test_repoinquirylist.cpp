// The pledged-repo window's left side as chenjie uses it against the demo back office: his repo
// inquiries with their results and pledged bonds, the results he takes over into an instruction
// and what the trader may change of them afterwards, and the pledgeable-bond page with the
// pledged-bond dialog placed on it.

#include "bank/frame/ubuttonbar.h"
#include "bank/instr/bankinstrmain.h"
#include "bank/instr/repobondmodifydlg.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/umortagagebondlist.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

#include <memory>

using bank::TfmMortagageBondList;
using bank::TfrmMortagageRepoTrade;
using bank::TMortagageRepoInfo;
using testing_support::RefuseBoxesDuring;

namespace {

// Only the first line of each box counts, so the detail below it stays out of the comparison:
// boxes "A\nB" and "C" give "A|C". An empty list gives an empty string, which is how a case says
// that no box is expected.
QString FirstLines(const QStringList& Boxes)
{
    QStringList lines;
    for (const QString& b : Boxes)
        lines << b.section(QLatin1Char('\n'), 0, 0);
    return lines.join(QLatin1Char('|'));
}

// Tests that call Open() work on window_ through r and l. Two tests build a list of their own
// instead, and the F5 test points l into the bank window's list, so r stays null there.
class RepoInquiry : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before the set-up goes on.
        if (HasFatalFailure())
            return;
        RefreshMemStore(QStringLiteral("thgratio,tentrustdirection,tentruststockholder,totcdeskconfig"));
    }
    // The embedded window as the bank window makes and shows it.
    void Open()
    {
        // The old window goes before the next one is built; with the assignment alone, both would
        // exist for a moment. From here until the two assignments below, r and l point into a
        // destroyed window, so nothing may use them in between.
        window_.reset();
        window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
        r = window_->RepoInfo;
        l = window_->BondList;
        // Showing the window may raise boxes, which would block the test if nobody answered them.
        // They are refused and collected, and the expectation prints their texts. It is not fatal,
        // so the test carries on afterwards.
        const QStringList boxes = RefuseBoxesDuring([&] { window_->show(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    // A closed query gives false just as a missing row does. A test that expects a row to be
    // absent should therefore make sure first that the query is active, or find another row in the
    // same list.
    static bool Lists(TKWQuery* q, const char* field, const QString& value)
    {
        for (int row = 0; q->Active() && row < q->RecordCount(); ++row)
            if (q->TextAt(row, q->FieldByName(QString::fromLatin1(field)).Index()).trimmed() == value)
                return true;
        return false;
    }
    // The model's column is taken to be the query's field index, so the helper depends on both
    // keeping the same order. data() without a role returns the display text, which is what the
    // user reads and may differ from the stored value.
    static QString Shown(TDataGridModel* m, TKWQuery* q, int row, const char* field)
    {
        return m->index(row, q->FieldByName(QString::fromLatin1(field)).Index()).data().toString();
    }
    // A row without a foreground colour gives an empty variant and so an invalid QColor; tests
    // check "not coloured" with isValid().
    static QColor Colour(TDataGridModel* m, int row) { return m->index(row, 0).data(Qt::ForegroundRole).value<QColor>(); }
    // Chooses the row of a list by its key, as a click on it does.
    static bool Pick(QTableView* grid, TKWQuery* q, const char* field, const QString& value)
    {
        // The first row with the key wins, and a closed query or an unknown key ends in false.
        for (int row = 0; q->Active() && row < q->RecordCount(); ++row)
            if (q->TextAt(row, q->FieldByName(QString::fromLatin1(field)).Index()).trimmed() == value) {
                grid->setCurrentIndex(grid->model()->index(row, 1));
                // RecNo counts from 1 and grid rows from 0, so grid row 0 has to be record 1. The
                // comparison proves that the query followed the grid's selection, which the
                // dependent lists rely on.
                return q->RecNo() == row + 1;
            }
        return false;
    }
    // chenjie's repo inquiry and its result, chosen on the list; the take-over's boxes.
    QStringList TakeOver(bool* taken = nullptr)
    {
        // The lists are read again first, so the choice below works on the current rows. The
        // inquiry is chosen before the result because the result list shows the results of the
        // chosen inquiry.
        l->RefreshData();
        EXPECT_TRUE(Pick(l->dbgdRequest, l->kwqryRequest, "L_INQUIRE_ID", QStringLiteral("958009")));
        EXPECT_TRUE(Pick(l->dbgdResult, l->kwqryResult, "L_INQUIRE_RESULT_ID", QStringLiteral("958105")));
        bool done = false;
        // Only the double click runs under the box collector, so the returned texts belong to the
        // take-over alone. Every question is refused, so a take-over that asks something ends as
        // not taken.
        const QStringList boxes = RefuseBoxesDuring([&] { done = window_->dbgdResultDblClick(); });
        if (taken)
            *taken = done;
        return boxes;
    }
    // Owns the window; r and l below are borrowed from it and live no longer than it does.
    std::unique_ptr<TfrmMortagageRepoTrade> window_;
    TMortagageRepoInfo* r = nullptr;
    TfmMortagageBondList* l = nullptr;
};

// 40504 and the window's source kind choose the page; the inquiry page reads "询价指令:".
TEST_F(RepoInquiry, TheLayoutFollowsTheSourceAndTheParameter)
{
    // The second and third cases differ only in the source kind: with 40504 on in both, "5" still
    // brings the bond page, so a source kind outranks the parameter.
    struct Case {
        const char* name;
        const char* p40504;
        const char* source;
        bool bonds;
        const char* hint;
    } cases[] = {
        {"40504 off: pledgeable bonds only", "0", "", true, "可抵押债券:"},
        {"40504 on: inquiries only", "1", "", false, "询价指令:"},
        {"a source kind: pledgeable bonds only", "1", "5", true, "可抵押债券:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter is set before the list is built, so the list finds the case's value
        // whether it reads it while being built or when the source kind is set.
        SetSysParam(40504, QString::fromLatin1(c.p40504));
        TfmMortagageBondList list;
        list.SetSourceKind(QString::fromLatin1(c.source));
        EXPECT_EQ(list.pgMortagage->currentWidget() == list.tbsMortagageBond, c.bonds);
        // The list is not shown in this test, so isVisible() would be false for everything.
        // isVisibleTo() tells what would be visible if the list were shown. With the tab bar
        // hidden, the user has no tab to change the page with.
        EXPECT_FALSE(list.pgMortagage->tabBar()->isVisibleTo(&list));
        EXPECT_EQ(list.lblShowHint->text(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(list.pnlShowHint->isVisibleTo(&list));
        // The pledgeable bonds' page makes its dialog at once, in mode 4.
        EXPECT_EQ(list.BondDialog != nullptr, c.bonds);
        if (list.BondDialog) {
            EXPECT_EQ(list.BondDialog->Mode, 4);
        }
        // Choosing the page must not leave refreshing suspended, or the flag would still be set
        // for later reloads.
        EXPECT_FALSE(list.RefreshSuspended);
    }
}

// His own inquiries and those of his inquiry groups' members, with their results and the bonds
// each pledges; texts as the list shows them and the legend colour of what went out.
TEST_F(RepoInquiry, HisRepoInquiriesWithTheirResultsAndPledgedBonds)
{
    Open();
    ASSERT_TRUE(window_->InquiryPageShown()) << "40504 is on in the demo";
    TKWQuery* q = l->kwqryRequest;
    // Fatal on purpose: on a closed query the two EXPECT_FALSE checks below would pass without
    // proving anything.
    ASSERT_TRUE(q->Active());
    EXPECT_TRUE(Lists(q, "L_INQUIRE_ID", QStringLiteral("958009")));
    EXPECT_FALSE(Lists(q, "L_INQUIRE_ID", QStringLiteral("958003"))) << "the administrator's, outside his groups";
    EXPECT_FALSE(Lists(q, "L_INQUIRE_ID", QStringLiteral("958001"))) << "a bond inquiry";
    ASSERT_TRUE(Pick(l->dbgdRequest, q, "L_INQUIRE_ID", QStringLiteral("958009")));
    // From the one-based record number to the model's zero-based row.
    const int row = q->RecNo() - 1;
    EXPECT_EQ(Shown(l->dsRequest, q, row, "EN_INQUIRE_BALANCE"), QStringLiteral("147.0000"));
    EXPECT_EQ(Shown(l->dsRequest, q, row, "EN_PRICE"), QStringLiteral("2.0000"));
    EXPECT_EQ(Shown(l->dsRequest, q, row, "L_SETTLE_SPEED"), QStringLiteral("T+0"));
    EXPECT_EQ(Shown(l->dsRequest, q, row, "L_DIRECT_OPERATOR"), QStringLiteral("陈杰"));
    EXPECT_FALSE(Colour(l->dsRequest, row).isValid()) << "not completed: still to be issued";
    ASSERT_EQ(l->kwqryResult->RecordCount(), 1);
    EXPECT_EQ(Shown(l->dsResult, l->kwqryResult, 0, "L_DAILY_INSTRUCTION_NO"), QStringLiteral("尚未下达"));
    EXPECT_EQ(Shown(l->dsResult, l->kwqryResult, 0, "EN_BALANCE"), QStringLiteral("147.0000"));
    // The captions carry the number of pledged bonds, so they also prove that both bond lists were
    // read for the chosen rows.
    EXPECT_EQ(l->pgInquireRepoBond->tabText(0), QStringLiteral("询价指令抵押券(2)"));
    EXPECT_EQ(l->pgInquireRepoBond->tabText(1), QStringLiteral("询价结果抵押券(2)"));
    // A face amount of 100 at a ratio of 98 percent gives 100 * 98 / 100 = 98.0000. The face
    // amount shows without decimals, the traded amount with four.
    EXPECT_EQ(Shown(l->dsResultRepoBond, l->kwqryResultRepoBond, 0, "EN_FACE_BALANCE"), QStringLiteral("100"));
    EXPECT_EQ(Shown(l->dsResultRepoBond, l->kwqryResultRepoBond, 0, "EN_TRADE_BALANCE"), QStringLiteral("98.0000"));
    // Each list's titled columns, the account by its caption, the widths its table gives; no
    // investment type where the station uses none.
    struct TGridCase {
        QTableView* grid;
        const char* columns;
    };
    // Each string is the list's visible columns in model order as caption:width, joined by commas.
    // A renamed, moved, resized, added or newly hidden column changes the string and fails the
    // comparison.
    const TGridCase grids[] = {
        {l->dbgdRequest, "下达日期:100,询价序号:100,账户:100,组合:100,委托方向:100,询价金额(万元):94,回购利率(%):81,"
                         "回购天数下限:84,回购天数上限:84,清算速度:100,有效日期:100,其他要求:150,询价下达人:100"},
        {l->dbgdResult, "交易日期:100,询价结果序号:84,交易对手:100,账户:100,组合:100,委托方向:100,询价金额(万元):94,"
                        "回购天数:100,回购利率(%):81,清算速度:100,首次结算方式:100,到期结算方式:100,首次交割日:100,"
                        "到期交割日:100,录入日期:100,指令序号:100,询价交易员:100,备注:150,询价时间:100"},
        {l->dbgridInquireRepoBond, "账户:100,组合:100,证券代码:100,证券名称:60,券面金额(万元):94,抵押比例(%):81,"
                                   "成交金额(万元):94,内部评级:60,外部评级:60,托管机构:68"},
        {l->dbgridResultRepoBond, "账户:100,组合:100,证券代码:60,证券名称:60,券面金额(万元):94,抵押比例(%):81,"
                                  "成交金额(万元):94,内部评级:60,外部评级:60,托管机构:75"},
    };
    for (const TGridCase& g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        QStringList columns;
        // Hidden columns are skipped, so a field the grid should not show appears as an extra
        // entry if it loses its hidden state.
        for (int c = 0; c < g.grid->model()->columnCount(); ++c)
            if (!g.grid->isColumnHidden(c))
                columns << g.grid->model()->headerData(c, Qt::Horizontal).toString() + QLatin1Char(':') +
                               QString::number(g.grid->columnWidth(c));
        EXPECT_EQ(columns.join(QLatin1Char(',')), QString::fromUtf8(g.columns));
    }

    // Completed, its one result issued: both drawn in the legend's colour.
    Exec(QStringLiteral("update tbankinquire set c_execute_status = '2' where l_inquire_id = 958009"), QString());
    Exec(QStringLiteral("update tbankinquireresult set l_daily_instruction_no = 77 where l_inquire_result_id = 958105"),
         QString());
    // The updates went straight to the database; the lists show them only after a reload. The
    // inquiry is then chosen again and its row taken afresh from RecNo, since a reload need not
    // keep the row number used above.
    l->RefreshData();
    ASSERT_TRUE(Pick(l->dbgdRequest, q, "L_INQUIRE_ID", QStringLiteral("958009")));
    EXPECT_EQ(Colour(l->dsRequest, q->RecNo() - 1), QColor(128, 0, 0));
    EXPECT_EQ(Colour(l->dsResult, 0), QColor(128, 0, 0));
    EXPECT_EQ(Shown(l->dsResult, l->kwqryResult, 0, "L_DAILY_INSTRUCTION_NO"), QStringLiteral("77"));

    // In the administrator's inquiry group his inquiries show too, while both memberships hold.
    Exec(QStringLiteral(
             "insert or ignore into topworkgroup (l_workgroup_id, l_operator_no, l_begin_date, l_end_date, vc_rights) "
             "values (4, 5, 0, 0, '1'), (4, 1, 0, 0, '1')"),
         QString());
    l->RefreshData();
    EXPECT_TRUE(Lists(q, "L_INQUIRE_ID", QStringLiteral("958003")));
    // Only operator 1's membership ends, one day before the test's business date, the nearest date
    // that no longer holds. Operator 5 stays a member, so the inquiry disappears because the other
    // side left.
    Exec(QStringLiteral("update topworkgroup set l_end_date = %1 where l_workgroup_id = 4 and l_operator_no = 1")
             .arg(testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"))),
         QString());
    l->RefreshData();
    EXPECT_FALSE(Lists(q, "L_INQUIRE_ID", QStringLiteral("958003"))) << "the administrator left the group yesterday";
    // His own inquiry does not depend on the group, and finding it proves that the list was read
    // and is not merely empty.
    EXPECT_TRUE(Lists(q, "L_INQUIRE_ID", QStringLiteral("958009")));
}

// No account yet, nothing is asked; without 10601 no pledged bond is either.
TEST_F(RepoInquiry, NothingIsReadWithoutAnAccountNorPledgesWithout10601)
{
    // Set before the list is built, so that the list does not start with the demo's value.
    SetSysParam(10601, QStringLiteral("0"));
    TfmMortagageBondList list;
    list.SetSourceKind(QString());
    list.RefreshData();
    // A refresh without an account leaves the query closed rather than open and empty; the same
    // call after SetFundId opens it.
    EXPECT_FALSE(list.kwqryRequest->Active());
    list.SetFundId(QStringLiteral("1"));
    list.RefreshData();
    ASSERT_TRUE(list.kwqryRequest->Active());
    ASSERT_TRUE(Lists(list.kwqryRequest, "L_INQUIRE_ID", QStringLiteral("958009")));
    EXPECT_TRUE(list.kwqryResult->Active());
    // Without 10601 the inquiry and result queries still open; only the pledge panel and its two
    // queries stay off.
    EXPECT_FALSE(list.pnlInquireRepoBond->isVisibleTo(&list));
    EXPECT_FALSE(list.kwqryInquireRepoBond->Active());
    EXPECT_FALSE(list.kwqryResultRepoBond->Active());
}

// The result double-clicked: terms, counterparty and the two pledged bonds come over; 10119
// "1,2,4" leaves speed, dates, rate and pledges open, the amount and counterparty locked.
TEST_F(RepoInquiry, AResultTakenOverFillsTheTermsAndLocksBy10119)
{
    Open();
    bool taken = false;
    const QStringList boxes = TakeOver(&taken);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(taken);
    EXPECT_EQ(window_->InquiryResultId, 958105);
    EXPECT_EQ(window_->InquiryOperator, QStringLiteral("5"));
    EXPECT_EQ(r->edtHGDays->GetAsInteger(), 7);
    EXPECT_EQ(r->RedeemCode->GetInterCode(), QStringLiteral("R007IB"));
    EXPECT_TRUE(r->rbBuy->isChecked());
    EXPECT_TRUE(r->rbT0->isChecked());
    // The inquiry itself carries a rate of 2.0000, so 2.05 shows that the terms come from the
    // result and not from the inquiry above it.
    EXPECT_DOUBLE_EQ(r->edtHgRatio->GetAsFloat(), 2.05);
    EXPECT_DOUBLE_EQ(r->edtTradeBalance->GetAsFloat(), 147);
    EXPECT_EQ(r->bcTradeRival->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(r->bcFirstSettleType->GetValue(), QStringLiteral("3"));
    ASSERT_EQ(r->MortagageRows.size(), 2);
    for (const QString& row : r->MortagageRows)
        EXPECT_TRUE(row.endsWith(QStringLiteral("|1"))) << row.toStdString() << ": checked at the save";
    // The ratio, face amount and traded amount stand together in the row: 98 percent of 100 is
    // 98.0000. Only the first row is compared in full; the loop above covers the ending of both.
    EXPECT_TRUE(r->MortagageRows.front().contains(QStringLiteral("|98.00|100|98.0000|1|121|240001IB|1|")))
        << r->MortagageRows.front().toStdString();
    // His own inquiry: the account stays as it came.
    EXPECT_TRUE(r->bcFund->ReadOnly());
    EXPECT_TRUE(r->bcAsset->ReadOnly());
    EXPECT_FALSE(r->edtHGDays->isEnabled());
    EXPECT_FALSE(r->rbBuy->isEnabled());
    // 10119 "1,2,4".
    EXPECT_TRUE(r->rbT0->isEnabled());
    EXPECT_FALSE(r->edtHgRatio->ReadOnly());
    // The locks take two forms: the amount and rate fields become read-only, while the
    // counterparty, radio buttons and pledge buttons are disabled. Checking the wrong property
    // would miss a lock.
    EXPECT_TRUE(r->edtTradeBalance->ReadOnly());
    EXPECT_TRUE(r->btnAdd->isEnabled());
    EXPECT_FALSE(r->bcTradeRival->isEnabled());
    // "重置" gives everything back.
    EXPECT_EQ(window_->ButtonBar->btnClose->text(), QStringLiteral("重置"));
    // click() runs the button's handler before it returns, so the state can be checked at once.
    // The reset has to clear the result's number as well as the locks, or the next instruction
    // would still be tied to the inquiry result.
    const QStringList reset = RefuseBoxesDuring([&] { window_->ButtonBar->btnClose->click(); });
    EXPECT_TRUE(reset.isEmpty()) << reset.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r->MortagageRows.isEmpty());
    EXPECT_EQ(window_->InquiryResultId, 0);
    EXPECT_FALSE(r->bcFund->ReadOnly());
    EXPECT_FALSE(r->edtTradeBalance->ReadOnly());
    EXPECT_TRUE(r->bcTradeRival->isEnabled());
    EXPECT_TRUE(r->edtHGDays->isEnabled());
}

TEST_F(RepoInquiry, WhatTheTraderMayChangeOfAResultTakenOver)
{
    // Together with the "1,2,4" of the test above, the cases show what the numbers in 10119 open:
    // 3 the amount, 4 the pledges, 5 the counterparty, and 1 and 2 between them the speed and the
    // rate. 10122 has a say too: with "1" the counterparty stays locked although 5 is in the list.
    struct Case {
        const char* name;
        const char* p10119;
        const char* p10122;
        bool speed, rate, amount, pledges, rival;
    } cases[] = {
        {"nothing", "", "2", false, false, false, false, false},
        {"everything", "1,2,3,4,5", "2", true, true, true, true, true},
        {"everything but 10122 \"1\" keeps the counterparty", "1,2,3,4,5", "1", true, true, true, true, false},
        {"pledges and counterparty", "4,5", "3", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSysParam(10119, QString::fromLatin1(c.p10119));
        SetSysParam(10122, QString::fromLatin1(c.p10122));
        // A new window for each case, opened after both parameters are set, so no lock from the
        // previous take-over is carried along.
        Open();
        bool taken = false;
        const QStringList boxes = TakeOver(&taken);
        ASSERT_TRUE(taken) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r->rbT0->isEnabled(), c.speed);
        EXPECT_EQ(r->rbT1->isEnabled(), c.speed);
        // The dates are checked only where the speed is locked; for an open speed this test makes
        // no statement about them.
        if (!c.speed) {
            EXPECT_FALSE(r->dtFirstSettleDate->isEnabled());
            EXPECT_FALSE(r->dtSecondSettleDate->isEnabled());
        }
        EXPECT_EQ(!r->edtHgRatio->ReadOnly(), c.rate);
        EXPECT_EQ(!r->edtTradeBalance->ReadOnly(), c.amount);
        EXPECT_EQ(r->btnAdd->isEnabled(), c.pledges);
        EXPECT_EQ(r->btnRemove->isEnabled(), c.pledges);
        EXPECT_EQ(r->bcTradeRival->isEnabled(), c.rival);
        // The counterparty is checked in both ways, because a field that is enabled but read-only
        // could still not be changed.
        EXPECT_EQ(!r->bcTradeRival->ReadOnly(), c.rival);
    }
}

// The refusals before anything is taken over, and the unfinished inquiry's question.
TEST_F(RepoInquiry, AResultIsRefusedByItsDateItsInstructionOrTheAnswer)
{
    // The dates come from the test's business date, not the computer's clock, so "yesterday" and
    // "tomorrow" mean the same on whatever day the test runs. The form yyyyMMdd goes into the SQL
    // as a plain number.
    const QString today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    const QString yesterday = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    const QString tomorrow = testing_support::TestBusinessDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    struct Case {
        const char* name;
        QString tradeDate;
        // Put into the statement without quotes, so "null" becomes a real SQL null and "12" a
        // number; the status is quoted there.
        const char* instruction;  // l_daily_instruction_no, "null" none
        const char* status;
        const char* p60712;
        bool taken;
        const char* box;
    } cases[] = {
        {"dealt yesterday", yesterday, "null", "1", "0", false, "当前选择的询价结果已经无效，请确认！"},
        {"dealt tomorrow", tomorrow, "null", "1", "0", false, "未到询价结果的交易日期，不能下达指令！"},
        {"dealt tomorrow, 60712 on and 60513 \"1,2\"", tomorrow, "null", "1", "1", true, ""},
        {"already issued from his own inquiry", today, "12", "1", "0", false,
         "系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令！"},
        {"its inquiry unfinished, answered no", today, "null", "4", "0", false,
         "该询价结果所对应的询价指令还未完成，是否继续？"},
    };
    // Set once for all cases. The second case therefore shows that 60513 "1,2" alone does not
    // admit a result dealt tomorrow; 60712 has to be on as well, as in the third.
    SetSysParam(60513, QStringLiteral("1,2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSysParam(60712, QString::fromLatin1(c.p60712));
        // All three columns are written for every case, so nothing an earlier case stored can
        // decide a later one. It happens before Open(), so the window starts with the changed
        // result.
        Exec(QStringLiteral("update tbankinquireresult set l_trade_date = %1, l_daily_instruction_no = %2, c_status = '%3' "
                            "where l_inquire_result_id = 958105")
                 .arg(c.tradeDate, QString::fromLatin1(c.instruction), QString::fromLatin1(c.status)),
             QString());
        Open();
        bool taken = false;
        const QStringList boxes = TakeOver(&taken);
        // Not fatal, because false is the expected outcome in most cases and the box text should
        // be compared in any event.
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(FirstLines(boxes), QString::fromUtf8(c.box));
        // A refusal has to leave the window as it was: no result number kept and no pledged bonds
        // half taken over.
        if (!c.taken) {
            EXPECT_EQ(window_->InquiryResultId, 0);
            EXPECT_TRUE(r->MortagageRows.isEmpty());
        }
    }
}

// The pledgeable-bond page: a bond confirmed in its dialog goes to the repo frame, once; a
// reverse repo takes none from the grid; a view state leaves the dialog's buttons off.
TEST_F(RepoInquiry, ThePledgeableBondPageHandsItsBondsToTheRepo)
{
    // Has to come before Open(), since the page is chosen while the window is being made.
    SetSysParam(40504, QStringLiteral("0"));
    Open();
    ASSERT_FALSE(window_->InquiryPageShown());
    bank::TfrmRepoBondModifyDlg* d = l->BondDialog;
    ASSERT_TRUE(d);
    // The dialog is a child of the page and lies on it, so it is not a window of its own.
    EXPECT_EQ(d->parentWidget(), l->tbsMortagageBond);
    EXPECT_FALSE(d->pnlTopInfo->isVisibleTo(d));
    // The test sets no account on the list; the number has reached it through the window.
    EXPECT_EQ(l->FundId, QStringLiteral("1"));
    // The fields are separated by bars; 98, 100 and 98.0000 are the ratio, the face amount and the
    // traded amount, 98 percent of 100.
    const QString bond = QStringLiteral("1|121|1|240001IB|98|100|98.0000|1");
    EXPECT_TRUE(l->AddMortagageBond(bond));
    EXPECT_EQ(r->MortagageRows.size(), 1);
    // Starts as true so that the false expected below can only come from the refused second call.
    bool again = true;
    const QStringList boxes = RefuseBoxesDuring([&] { again = l->AddMortagageBond(bond); });
    EXPECT_FALSE(again);
    EXPECT_EQ(FirstLines(boxes), QStringLiteral("当前选择的抵押券已经存在！"));
    EXPECT_EQ(r->MortagageRows.size(), 1);

    // Reverse repo: the dialog's pickers read-only, the grid's double click picks nothing.
    r->rbSale->click();
    EXPECT_EQ(l->EntrustDirection, QStringLiteral("6"));
    EXPECT_TRUE(d->bcFund->ReadOnly());
    EXPECT_TRUE(d->bcInvestType->ReadOnly());
    EXPECT_FALSE(d->PickOnDoubleClick);
    // Back to the first direction: the locks must be lifted again, not only set.
    r->rbBuy->click();
    EXPECT_TRUE(d->PickOnDoubleClick);
    EXPECT_FALSE(d->bcInvestType->ReadOnly());

    // A view state: the dialog's buttons off whatever the deal status.
    window_->SetMode(QStringLiteral("0"));
    EXPECT_FALSE(d->btnOk->isEnabled());
    EXPECT_FALSE(d->btnCancel->isEnabled());
    // Leaving the view state has to switch the button on again, so the check above does not pass
    // merely because it was off all along.
    window_->SetMode(QStringLiteral("1"));
    EXPECT_TRUE(d->btnOk->isEnabled());
}

// F5 on the page of "银行间指令" reloads the lists: the window placed there leaves the key to the
// bank window, or neither would take it.
TEST_F(RepoInquiry, F5OnTheRepoPageReloadsTheLists)
{
    RefreshMemStore(QStringLiteral("toperator,tmarketinfo,topmenurights"));
    bank::TfrmBankInstrMain main;
    main.resize(1200, 700);
    main.show();
    // Keyboard focus and Qt shortcuts work only in the active window, so the test stops here if
    // the window cannot be activated.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.pgMain->SetActivePage(main.tsMortagageRepo);
    auto* repo = static_cast<TfrmMortagageRepoTrade*>(main.FMortagageRepo);
    // The cast itself checks nothing; a null here would mean that activating the page made no repo
    // window.
    ASSERT_TRUE(repo);
    l = repo->BondList;
    ASSERT_TRUE(Pick(l->dbgdRequest, l->kwqryRequest, "L_INQUIRE_ID", QStringLiteral("958009")));
    EXPECT_EQ(Shown(l->dsResult, l->kwqryResult, 0, "L_DAILY_INSTRUCTION_NO"), QStringLiteral("尚未下达"));
    // In the back office meanwhile: the result instructed, and a second result of the inquiry.
    for (const char* sql : {"create temp table added as select * from tbankinquireresult where l_inquire_result_id = 958105",
                            "update added set l_inquire_result_id = 958199",
                            "insert into tbankinquireresult select * from added", "drop table added",
                            "update tbankinquireresult set l_daily_instruction_no = 77 where l_inquire_result_id = 958105"})
        Exec(QString::fromLatin1(sql), QString());
    // the grid's row, as it draws its rows
    const auto rowOf = [&](const char* Id) {
        for (int r = 0; r < l->dsResult->rowCount(); ++r)
            if (l->dsResult->Raw(r, QStringLiteral("L_INQUIRE_RESULT_ID")).trimmed() == QLatin1String(Id))
                return r;
        return -1;
    };
    // Proves that the new result is still missing before the key is pressed, so finding it
    // afterwards is due to F5.
    ASSERT_LT(rowOf("958199"), 0) << "not read yet";
    // The key starts at a grid deep inside the placed window, as it does for a user, and has to
    // get from there to the bank window.
    l->dbgdRequest->setFocus();
    QTest::keyClick(l->dbgdRequest, Qt::Key_F5);
    ASSERT_GE(rowOf("958105"), 0);
    EXPECT_EQ(Shown(l->dsResult, l->kwqryResult, rowOf("958105"), "L_DAILY_INSTRUCTION_NO"), QStringLiteral("77"));
    const int added = rowOf("958199");
    ASSERT_GE(added, 0) << "the new result read";
    EXPECT_EQ(Shown(l->dsResult, l->kwqryResult, added, "L_DAILY_INSTRUCTION_NO"), QStringLiteral("尚未下达"));
}

}  // namespace
