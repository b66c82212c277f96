// The distribution confirmation desk against the demo back office: what a lock tick does by
// line state, rights, history, locking and the cash check; lock-all with one cash question;
// the buttons and cash figures by their rules; tracing back one deal voiding only the review
// it was booked for; the summary's named query; the trade ticket from template to preview.

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/worddocument.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "otc/primary/primaryconfirmrules.h"
#include "otc/primary/primarymarketconfirm.h"
#include "otc/primary/primarymarketconfirmmgnt.h"
#include "otc/primary/primarymarketdeal.h"
#include "bank/frame/dealgrid.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/testing.h"
#include "framework/ui/controls/datagrid.h"

#include <QCoreApplication>
#include <QDate>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

#include <map>
#include <memory>

#include <gtest/gtest.h>

using namespace otc;
using testing_support::AnswerBoxes;
using testing_support::RefuseBoxesDuring;

namespace {

// The open line 965001 raised to 2亿, beyond its unit's cash, for the lock's cash question.
constexpr const char* kBeyondTheUnitsCash =
    "update tinstructionstock set l_amount = 2000000, en_balance = 200000000 where l_daily_instruction_no = 965001";

class ConfirmDesk : public EngineDesk {
protected:
    // The base set-up comes first because the update below needs its database. today_ is the test
    // clock's date as one number, such as 20260106, the form in which l_date is written.
    void SetUp() override
    {
        EngineDesk::SetUp();
        today_ = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
        As(QStringLiteral("2"));
        bo_.exec(QString::fromLatin1(kBeyondTheUnitsCash));
        // The main program's ExecuteSQL: the block through the gate as the station.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        // The runner is global host state that outlives the fixture, so it is taken off before the
        // base is torn down; otherwise a later test would inherit it.
        testing_support::host::State().sqlRunner = nullptr;
        EngineDesk::TearDown();
    }
    // Signs in and reloads cached tables, so that rights, funds and other rows changed by SQL take
    // effect for a window opened after this call. tbusinflag isn't in the list: the test that
    // changes it reloads it on its own.
    void As(const QString& Operator)
    {
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,topfundright,tentrustdirection,tstockinfo,tstocktype,ttraderival,"
                                       "toperconfigure"));
    }
    // Returns a window already shown and queried; the caller owns it. The three boxes are set
    // before RefreshInstructions, so that this query already takes them into account.
    std::unique_ptr<TfmPrimaryMarketConfirm> Frame(const QString& Mode = QStringLiteral("1"))
    {
        auto f = std::make_unique<TfmPrimaryMarketConfirm>(nullptr, Mode);
        f->resize(1200, 700);
        f->show();
        // Every line: dealt, modified and cancelled ones too.
        for (TKwCheckBox* box : {f->chkExecuted, f->chkModify, f->chkInstrCancel})
            box->setChecked(true);
        f->RefreshInstructions();
        return f;
    }
    // A modified instruction keeps its old version under the same number with status 2, so 965004
    // is listed twice; skipping that status finds the version in force. Returns -1 when the line
    // isn't listed, which the tests check before they use the row.
    static int Row(TfmPrimaryMarketConfirm& F, int DailyNo)
    {
        for (int r = 0; r < F.kwqryPrimaryMarketInstr->RecordCount(); ++r)
            if (F.dsPrimaryMarketIns->Raw(r, QStringLiteral("l_daily_instruction_no")).toInt() == DailyNo &&
                F.dsPrimaryMarketIns->Raw(r, QStringLiteral("c_instruction_status")).trimmed() != QLatin1String("2"))
                return r;
        return -1;
    }
    // Reads the lock from the database, not from the grid, so a tick that merely changed the
    // display doesn't pass. A null flag counts as 0. The flags of the versions not in status 2 are
    // joined, so two such versions would give a text like 00 and fail the comparison.
    QString Flag(int DailyNo)
    {
        return Scalar(QStringLiteral("select group_concat(nvl(c_lock_flag,'0'), '') from tinstruction where "
                                     "l_daily_instruction_no = %1 and c_instruction_status <> '2'")
                          .arg(DailyNo));
    }
    int today_ = 0;
};

// status × rights × history × 10502 × 60405 → the line's flag and what the trader is told.
TEST_F(ConfirmDesk, ALockTickEndsInTheFlagAndTheTextItsLineCalls)
{
    // None and No run the same way, with boxes refused; None marks the cases in which no question
    // is put. Yes is the one that accepts.
    enum Answer { None, Yes, No };
    struct Case {
        const char* name;
        const char* op;
        int line;
        bool tick, history, revokeRight;
        const char *p60405, *p10502;
        Answer answer;
        const char* flag;
        std::vector<const char*> boxes;  // the start of each box in order
    };
    // Declining the cash question brings a second box with the figure and leaves flag 0; accepting
    // it gives flag 1 with the question alone. Parameter 60405 names the class checked, so the
    // value 2 lets the same short line lock without a question, and a fully dealt line is passed
    // over as well. A cancelled line ends at 0 without any text.
    const Case cases[] = {
        {"his own lock is lifted", "2", 965006, false, false, false, "D", "1", None, "0", {}},
        {"an open line short of cash, declined",
         "2",
         965001,
         true,
         false,
         false,
         "D",
         "1",
         No,
         "0",
         {"可用金额小于指令的投资金额，是否要继续当前操作？", "可用金额小于指令的投资金额,可用金额："}},
        {"an open line short of cash, accepted",
         "2",
         965001,
         true,
         false,
         false,
         "D",
         "1",
         Yes,
         "1",
         {"可用金额小于指令的投资金额，是否要继续当前操作？"}},
        {"no cash check without class D", "2", 965001, true, false, false, "2", "1", None, "1", {}},
        {"a fully dealt line is not checked", "2", 965003, true, false, false, "D", "1", None, "1", {}},
        {"a cancelled line stays free", "2", 965005, true, false, false, "D", "1", None, "0", {}},
        {"history refuses",
         "2",
         965002,
         true,
         true,
         false,
         "D",
         "1",
         None,
         "0",
         {"警告：当前是历史指令查询，不允许做锁定指令的操作！"}},
        {"no right on the combination",
         "2",
         965002,
         true,
         false,
         true,
         "D",
         "1",
         None,
         "0",
         {"提示：锁定指令失败，没有组合的操作权限。"}},
        {"a line another trader holds stays his",
         "5",
         965006,
         true,
         false,
         false,
         "D",
         "1",
         None,
         "1",
         {"提示：银行间债券分销业务指令失败，指令可能已被修改、转发或撤销。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees every line of the class except 965006, since a lock taken in one case would
        // otherwise carry over into the next; 965006 has to start locked for the unlock case and
        // for the case of the other trader.
        bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = case when l_daily_instruction_no = 965006 then '1' "
                                "else '0' end where c_busin_class = 'D'"));
        if (c.revokeRight)
            bo_.exec(QStringLiteral("update topfundright set vc_rights = '1' where l_operator_no = 2 and l_fund_id = 1"));
        SetSysParam(60405, QString::fromLatin1(c.p60405));
        SetSysParam(10502, QString::fromLatin1(c.p10502));
        As(QString::fromLatin1(c.op));
        auto f = Frame();
        const int row = Row(*f, c.line);
        ASSERT_GE(row, 0);
        // Set after the query, so the row comes from the current list and the mode alone makes
        // LockTicked refuse.
        f->HistoryMode = c.history;
        QStringList seen;
        if (c.answer == Yes) {
            AnswerBoxes(&seen, 1);
            f->LockTicked(row, c.tick);
        } else {
            seen = RefuseBoxesDuring([&] { f->LockTicked(row, c.tick); });
        }
        EXPECT_EQ(Flag(c.line), QString::fromLatin1(c.flag));
        ASSERT_EQ(seen.size(), int(c.boxes.size())) << seen.join(QStringLiteral(" / ")).toStdString();
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_TRUE(seen[int(i)].startsWith(QString::fromUtf8(c.boxes[i]))) << seen[int(i)].toStdString();
        if (c.revokeRight)
            bo_.exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 2 and l_fund_id = 1"));
    }
}

// The lock's cash check reads the unit's cash in its fund's own currency: a fund kept in 港币
// with enough 港币 locks without a question, one short in it is asked with the 港币 figure.
TEST_F(ConfirmDesk, TheLocksCashCheckReadsTheFundsOwnCurrency)
{
    struct Case {
        const char* name;
        double hkdCash;
        const char* flag;
        std::vector<const char*> boxes;
    };
    const Case cases[] = {
        {"enough in the fund's currency", 300000000, "1", {}},
        {"short in the fund's currency",
         1234.5,
         "0",
         {"可用金额小于指令的投资金额，是否要继续当前操作？\r\n\r\n可用金额：1,234.50元",
          "可用金额小于指令的投资金额,可用金额：1,234.50元"}},
    };
    bo_.exec(QStringLiteral("update tfundinfo set vc_currency_no = 'HKD' where l_fund_id = 1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no = 965001"));
        // Deleted and inserted anew, so that the unit has just this one HKD row in either case.
        // The amount is formatted with two fixed decimals, since the default format would write
        // 300000000 as 3e+08.
        bo_.exec(QStringLiteral("delete from tassetday where l_asset_id = 12 and vc_currency_no = 'HKD'"));
        bo_.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) "
                                "values (%1, 1, 12, 'HKD', %2)")
                     .arg(today_)
                     .arg(c.hkdCash, 0, 'f', 2));
        As(QStringLiteral("2"));
        auto f = Frame();
        const int row = Row(*f, 965001);
        ASSERT_GE(row, 0);
        const QStringList seen = RefuseBoxesDuring([&] { f->LockTicked(row, true); });
        EXPECT_EQ(Flag(965001), QString::fromLatin1(c.flag));
        ASSERT_EQ(seen.size(), int(c.boxes.size())) << seen.join(QStringLiteral(" / ")).toStdString();
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_TRUE(seen[int(i)].startsWith(QString::fromUtf8(c.boxes[i]))) << seen[int(i)].toStdString();
    }
}

// With locking off the first query clears the locks it lists and drops the column; a later
// query leaves a lock set since alone.
TEST_F(ConfirmDesk, LockingOffClearsTheListedLocksOnTheFirstQueryOnly)
{
    SetSysParam(10502, QStringLiteral("0"));
    As(QStringLiteral("2"));
    std::unique_ptr<TfmPrimaryMarketConfirm> f;
    // The window is made inside the guard because the clearing happens in its first query; a box
    // raised there is caught and fails the test.
    const QStringList boxes = RefuseBoxesDuring([&] { f = Frame(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Flag(965006), QStringLiteral("0"));
    const int column = f->kwqryPrimaryMarketInstr->FieldByName(QStringLiteral("b_lock_flag")).Index();
    EXPECT_TRUE(f->dbgrdhPrimaryMarketInstr->isColumnHidden(column));
    EXPECT_EQ(f->dbgrdhPrimaryMarketInstr->contextMenuPolicy(), Qt::NoContextMenu);
    // Set straight in the table once the first query is over, as if another station had locked the
    // line; the next refresh must leave it at 1.
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 965002"));
    f->RefreshInstructions();
    EXPECT_EQ(Flag(965002), QStringLiteral("1"));
}

// 全部锁定 asks once: No passes over this and every later line short of cash, Yes locks all.
TEST_F(ConfirmDesk, LockAllAsksOnceAndItsAnswerHoldsForEveryShortLine)
{
    SetSysParam(60405, QStringLiteral("D"));
    // A second line far beyond the unit's cash.
    bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                            "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                            "c_deal_execute_status, c_branch_deal_status, c_lock_flag) select 965007, 1, 1, 121, '1', '1', "
                            "'D', 5, l_date, l_date, l_date, 2, '2', '2', '1', '0', '0' from tinstruction where "
                            "l_daily_instruction_no = 965001"));
    // Worth 3,000,000 at 100, thus 300,000,000, beside the 200,000,000 of 965001: with two short
    // lines, asking for each would give two boxes. The new line needs a row in both tables, tied
    // by number and modify index; its dates are copied from 965001, so both fall on the same days.
    bo_.exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, "
                            "l_stock_serial_no, l_fund_id, l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, "
                            "c_entrust_direction, l_amount, en_price1, en_balance, l_today_entrust_amount, "
                            "en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance, l_total_entrust_amount, "
                            "l_total_deal_amount, en_total_entrust_balance, en_total_deal_balance, c_deal_execute_status, "
                            "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, en_fee) select 965007, "
                            "1, 1, 1, 121, 12, '260201IB', '5', 'K', 3000000, 100, 300000000, 0, 0, 0, 0, 0, 0, 0, 0, '1', "
                            "'1', l_date, l_date, l_date, '1', 0 from tinstructionstock where l_daily_instruction_no = "
                            "965001"));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '0' where c_busin_class = 'D'"));
        auto f = Frame();
        QStringList seen;
        if (yes) {
            AnswerBoxes(&seen, 1);
            f->LockAllInstrClick();
        } else {
            seen = RefuseBoxesDuring([&] { f->LockAllInstrClick(); });
        }
        // One box for two short lines. Unlike a single tick, a refusal here isn't followed by a
        // second text.
        ASSERT_EQ(seen.size(), 1) << seen.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("可用金额小于指令的投资金额，是否要继续当前操作？")));
        // The short lines follow the answer. 965002, which the cash covers, is locked after No as
        // well, so a refusal doesn't end the run.
        const QString shortLines = yes ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(Flag(965007), shortLines);
        EXPECT_EQ(Flag(965001), shortLines);
        EXPECT_EQ(Flag(965002), QStringLiteral("1"));
        EXPECT_EQ(Flag(965005), QStringLiteral("0")) << "a cancelled line is not locked";
    }
}

// The list makes each caption once per value: every line still shows its own direction,
// state and time, whichever line was asked first, walked forward and then backward.
TEST_F(ConfirmDesk, EveryLineShowsItsOwnCaptionsWhicheverLineWasShownFirst)
{
    auto f = Frame();
    QTableView* grid = f->dbgrdhPrimaryMarketInstr;
    const QAbstractItemModel* m = grid->model();
    const auto column = [m](const char* Title) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(Title))
                return c;
        return -1;
    };
    const int no = column("指令序号"), amount = column("指令数量(张)"), direction = column("委托方向"),
              state = column("指令状态"), time = column("下达时间");
    ASSERT_TRUE(no >= 0 && amount >= 0 && direction >= 0 && state >= 0 && time >= 0);
    // Asks the column's delegate for the text, since that is what the user sees and not the
    // model's raw value. The marker for a missing delegate makes the comparison fail with a
    // readable text instead of following a null pointer.
    const auto shown = [grid, m](int Row, int Column) {
        const QModelIndex at = m->index(Row, Column);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(at));
        return delegate ? delegate->displayText(at.data(), QLocale()) : QStringLiteral("<no delegate>");
    };
    // Number and amount together name a row: 965004 occurs twice, with 20,000 as the modified
    // version and 30,000 as the valid one, and each must keep its own state.
    struct Case {
        const char* line;  // number and amount
        const char *direction, *state, *time;
    } cases[] = {
        {"965001 2,000,000", "承销买入", "有效", "09:31:00"}, {"965002 100,000", "分销买入", "有效", "09:32:00"},
        {"965003 50,000", "分销买入", "有效", "09:33:00"},    {"965004 20,000", "分销买入", "已修改", "09:34:00"},
        {"965004 30,000", "分销买入", "有效", "09:34:00"},    {"965005 10,000", "分销卖出", "已撤销", "09:35:00"},
        {"965006 40,000", "分销买入", "有效", "09:36:00"},
    };
    const int rows = m->rowCount();
    // The backward walk uses the same window, so it meets captions that the forward walk has
    // already made; a caption kept under the wrong value would show up in one of the two.
    for (bool backward : {false, true}) {
        std::map<QString, QStringList> seen;
        for (int i = 0; i < rows; ++i) {
            const int r = backward ? rows - 1 - i : i;
            seen[shown(r, no) + u' ' + shown(r, amount)] = {shown(r, direction), shown(r, state), shown(r, time)};
        }
        for (const Case& c : cases) {
            const QStringList expected = {QString::fromUtf8(c.direction), QString::fromUtf8(c.state),
                                          QString::fromUtf8(c.time)};
            // A line that wasn't listed yields an empty list from the map, which differs from the
            // three captions and fails.
            EXPECT_EQ(seen[QString::fromUtf8(c.line)], expected) << c.line << (backward ? " backward" : " forward");
        }
    }
}

TEST(PrimaryConfirmRules, LockStepsButtonsAndCashFigures)
{
    // The lock step of a tick.
    struct Step {
        bool tick, history;
        const char* status;
        bool right, cash;
        const char* execute;
        TLockStep step;
    };
    // The rows fix which test wins. Unticking is allowed even in history and without the right.
    // For a tick, history gives its warning although status and right would allow the lock, and a
    // missing right is reported although a cash check is due. A partly dealt line, execute 2, is
    // still checked; execute 3, or a cash check switched off, leads straight to Lock.
    const Step steps[] = {
        {false, true, "3", false, true, "3", TLockStep::Unlock},
        {true, true, "1", true, true, "1", TLockStep::HistoryWarning},
        {true, false, "2", true, true, "1", TLockStep::Untick},
        {true, false, "1", false, true, "1", TLockStep::NoCombiRight},
        {true, false, "1", true, true, "2", TLockStep::CheckCashThenLock},
        {true, false, "1", true, true, "3", TLockStep::Lock},
        {true, false, "1", true, false, "1", TLockStep::Lock},
    };
    for (const Step& s : steps)
        EXPECT_EQ(PrimaryLockStep(s.tick, s.history, QString::fromLatin1(s.status), s.right, s.cash,
                                  QString::fromLatin1(s.execute)),
                  s.step)
            << s.status << s.execute;

    // The buttons over the seeded states: open, partly dealt, fully dealt, modified, cancelled.
    struct Buttons {
        const char *status, *execute;
        bool right, history;
        bool confirm, trace, ticket;
    };
    // In an open instruction, status 1, the buttons are the same whether nothing, a part or all
    // has been dealt. A modified version, status 2, offers none. A cancelled one, status 3, can't
    // be confirmed, but tracing back and the ticket stay open. A missing right or history closes
    // all three.
    const Buttons buttons[] = {
        {"1", "1", true, false, true, true, true},   {"1", "2", true, false, true, true, true},
        {"1", "3", true, false, true, true, true},   {"2", "1", true, false, false, false, false},
        {"3", "1", true, false, false, true, true},  {"1", "2", false, false, false, false, false},
        {"1", "2", true, true, false, false, false},
    };
    for (const Buttons& b : buttons) {
        const TPrimaryButtons got = PrimaryLineButtons(
            {true, b.history, b.right, QString::fromLatin1(b.status), QString::fromLatin1(b.execute)});
        EXPECT_EQ(got.Confirm, b.confirm) << b.status << b.execute;
        EXPECT_EQ(got.TraceInstruction, b.trace) << b.status << b.execute;
        EXPECT_EQ(got.Ticket, b.ticket) << b.status << b.execute;
    }
    const TPrimaryLine partly{true, false, true, QStringLiteral("1"), QStringLiteral("2")};
    EXPECT_EQ(PrimaryConfirmationButtons(partly, true, QStringLiteral("-2"), QStringLiteral("1")),
              std::make_pair(false, true));
    EXPECT_EQ(PrimaryConfirmationButtons(partly, true, QStringLiteral("1"), QStringLiteral("2")),
              std::make_pair(true, false));
    EXPECT_EQ(PrimaryConfirmationButtons({true, false, true, QStringLiteral("1"), QStringLiteral("1")}, true,
                                         QStringLiteral("1"), QStringLiteral("1")),
              std::make_pair(true, false));
    EXPECT_TRUE(PrimaryReviewButton(true, false, QStringLiteral("5"), false, QStringLiteral("2"), QStringLiteral("3")));
    EXPECT_FALSE(PrimaryReviewButton(true, false, QStringLiteral("1"), false, QStringLiteral("3"), QStringLiteral("3")));
    EXPECT_TRUE(PrimaryReviewButton(true, false, QStringLiteral("1"), true, QStringLiteral("3"), QStringLiteral("3")));
    EXPECT_FALSE(PrimaryReviewButton(true, false, QStringLiteral("3"), true, QStringLiteral("2"), QStringLiteral("3")));

    // The loose figure stands in only before the cut-off, and only for a shortfall.
    struct Loose {
        bool on;
        int now;
        bool applies;
    };
    // Times are numbers of the form hhmmss. The limit itself is already too late: 135959 still
    // applies, 140000 doesn't. With the switch off the figure is out even at 90000.
    for (const Loose& l :
         {Loose{true, 135959, true}, Loose{true, 140000, false}, Loose{true, 140001, false}, Loose{false, 90000, false}})
        EXPECT_EQ(LooseCashApplies(l.on, l.now, 140000), l.applies) << l.now;
    // The numbers are the need, the cash, the loose figure and whether that applies. Equal cash is
    // enough. 99 against 100 is short and reports 99; a loose 150 covers it. A loose 98 doesn't,
    // and then 98 is reported, though it is lower than the cash. The second parameter receives the
    // figure, so shown is read right after a short case.
    double shown = 0;
    EXPECT_FALSE(CashFallsShort({100, 100, 0, true}, shown));
    EXPECT_TRUE(CashFallsShort({100, 99, 0, false}, shown));
    EXPECT_DOUBLE_EQ(shown, 99);
    EXPECT_FALSE(CashFallsShort({100, 99, 150, true}, shown));
    EXPECT_TRUE(CashFallsShort({100, 99, 98, true}, shown));
    EXPECT_DOUBLE_EQ(shown, 98);
    EXPECT_EQ(CashShortfallText(1234567.5, 2e8), QStringLiteral("可用金额：1,234,567.50元  指令金额：200,000,000.00元"));
}

TEST(PrimaryConfirmRules, TheAdvancedConditionBindsItsValuesAndKnowsOnlyTheDialogsFields)
{
    bool history = false;
    QVariantList values;
    // Values arrive in quotes and leave as bound parameters without them. The IN row is split into
    // one parameter for each number, c3 and c4. The text 1 or 1=1 stays a plain value, that of c2.
    // The last row names a field the function doesn't know and is left out whole, condition and
    // value.
    const TConditionRows rows = {
        {QStringLiteral("a.l_date"), QStringLiteral(">="), QStringLiteral("'20260105'"), QString(), QString()},
        {QStringLiteral("a.l_daily_instruction_no"), QStringLiteral("="), QStringLiteral("'1 or 1=1'"), QString(),
         QString()},
        {QStringLiteral("a.l_fund_id"), QStringLiteral("IN"), QStringLiteral(" (1,2) "), QString(), QStringLiteral("1,2")},
        {QStringLiteral("a.vc_summary) or (1=1"), QStringLiteral("="), QStringLiteral("'x'"), QString(), QString()},
    };
    const QString text = PrimaryAdvancedCondition(rows, 20260106, history, values);
    EXPECT_EQ(text, QStringLiteral("(1=1) and a.l_date>=:c1 and a.l_daily_instruction_no=:c2 and a.l_fund_id in (:c3,:c4)"));
    EXPECT_EQ(values, (QVariantList{QStringLiteral("20260105"), QStringLiteral("1 or 1=1"), QStringLiteral("1"),
                                    QStringLiteral("2")}));
    EXPECT_TRUE(history) << "a day before today reads the history tables";
    values.clear();
    // history still holds true from the call before, so false afterwards shows that the function
    // sets it either way. The day compared is today itself, which doesn't count as past.
    PrimaryAdvancedCondition({{QStringLiteral("a.l_date"), QStringLiteral("<="), QStringLiteral("'20260106'"), {}, {}}},
                             20260106, history, values);
    EXPECT_FALSE(history);

    struct Dates {
        int begin, end;
        const char* refusal;
    };
    // Today is 20260106. An end of 0107 lies in the future, 0105 to 0106 mixes past and today, and
    // 0105 to 0104 runs backwards. 0104 to 0105 is wholly past and 0106 to 0106 wholly today, so
    // both pass, an empty text meaning no refusal.
    for (const Dates& d :
         {Dates{20260106, 20260107, "结束时间不能大于系统时间"}, Dates{20260105, 20260106, "当前和历史不能同时查询"},
          Dates{20260105, 20260104, "开始时间不能大于结束时间"}, Dates{20260104, 20260105, ""},
          Dates{20260106, 20260106, ""}})
        EXPECT_EQ(PrimaryQueryDateRefusal(d.begin, d.end, 20260106), QString::fromUtf8(d.refusal)) << d.begin;
}

TEST(PrimaryConfirmRules, TheTicketCarriesItsFifteenFields)
{
    TPrimaryTicket t;
    t.Date = 20260105;
    t.SettleDate = 20261231;
    t.ReportCode = QStringLiteral("262301");
    t.StockName = QStringLiteral("26东江能源MTN01");
    t.StockFullName = QStringLiteral("东江能源2026年度第一期中期票据");
    t.RivalName = QStringLiteral("东江银行承销团");
    t.SettleTypeText = QStringLiteral("券款对付");
    t.Memo = QStringLiteral("东江分销");
    t.Direction = QStringLiteral("K");
    t.Balance = 3000000;
    t.Price = 100;
    t.Amount = 100000;
    std::map<QString, QString> v;
    for (const auto& [f, text] : PrimaryTicketValues(t))
        v[f] = text;
    // Two pairs of the same name would fall together in the map, so a size of 15 also proves that
    // the names are distinct.
    ASSERT_EQ(v.size(), 15u);
    // EN_BALANCE is in units of 10,000, so 3,000,000 gives 300.00. L_AMOUNT_VALUE follows the
    // amount of 100,000 and not that balance, hence 1000.00; inputs that don't match each other
    // tell the two apart. Months and days are written without a leading zero.
    const std::map<QString, QString> expected = {
        {QStringLiteral("l_date"), QStringLiteral("2026年1月5日")},
        {QStringLiteral("l_date1"), QStringLiteral("2026年1月5日")},
        {QStringLiteral("VC_REPORT_CODE"), QStringLiteral("262301")},
        {QStringLiteral("VC_STOCK_NAME"), QStringLiteral("26东江能源MTN01")},
        {QStringLiteral("VC_STOCK_FULLNAME"), QStringLiteral("东江能源2026年度第一期中期票据")},
        {QStringLiteral("VC_RIVAL_NAME"), QStringLiteral("东江银行承销团")},
        {QStringLiteral("EN_BALANCE"), QStringLiteral("300.00")},
        {QStringLiteral("EN_PRICE"), QStringLiteral("100.0000")},
        {QStringLiteral("L_AMOUNT"), QStringLiteral("100000.00")},
        {QStringLiteral("L_AMOUNT_VALUE"), QStringLiteral("1000.00")},
        {QStringLiteral("L_SETTLE_DATE"), QStringLiteral("2026年12月31日")},
        {QStringLiteral("L_SETTLE_DATE1"), QStringLiteral("2026年12月31日")},
        {QStringLiteral("C_SETTLE_TYPE"), QStringLiteral("券款对付")},
        {QStringLiteral("VC_MEMO"), QStringLiteral("东江分销")},
        {QStringLiteral("C_ENTRUST_DIRECTION"), QStringLiteral("分销买入")},
    };
    EXPECT_EQ(v, expected);
    t.Direction = QStringLiteral("J");
    // Relies on the direction being the last pair of the list; a field added behind it would break
    // this check and the next.
    EXPECT_EQ(PrimaryTicketValues(t).back().second, QStringLiteral("承销买入"));
    t.Direction = QStringLiteral("L");
    EXPECT_EQ(PrimaryTicketValues(t).back().second, QStringLiteral("分销卖出"));
}

// lina passes zhangwei's waiting review of 965002; the deal names it, and tracing that deal
// back voids it alone, the failed pass beside it staying as it was.
TEST_F(ConfirmDesk, TracingADealBackVoidsTheReviewItWasBookedFor)
{
    SetSysParam(60037, QStringLiteral("D"));
    As(QStringLiteral("3"));
    PrimaryMarketDeal review;
    ASSERT_TRUE(review.Load(QStringLiteral("2"), today_, 0, 0, 0, 965101));
    ASSERT_EQ(review.Confirm(), 1) << review.LastError.toStdString();
    // The review row keeps the number of the deal booked from it, which the steps below use to
    // find the deal; 0 would mean that nothing was booked.
    const QString deal = Scalar(
        QStringLiteral("select l_busin_confirm_no from tcheckoutconfirm where l_confirm_no = 965101"));
    ASSERT_NE(deal.toInt(), 0);
    // The deal carries operator 2 although 3 was signed in when it was confirmed.
    EXPECT_EQ(Scalar(QStringLiteral("select l_busin_flag || '|' || l_operator_no from toutconfirm where l_confirm_no = %1")
                         .arg(deal)),
              QStringLiteral("40321|2"));

    // Back to operator 2, and the window is opened only now, so that its first query already sees
    // the booked deal.
    As(QStringLiteral("2"));
    auto f = Frame();
    const int row = Row(*f, 965002);
    ASSERT_GE(row, 0);
    // Making the line current fills the confirmation list with its deals, so this has to come
    // before the search in kwqryConfirmInfo.
    f->dbgrdhPrimaryMarketInstr->selectionModel()->setCurrentIndex(
        f->dsPrimaryMarketIns->index(row, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    int at = -1;
    for (int r = 0; r < f->kwqryConfirmInfo->RecordCount(); ++r)
        if (f->dsPrimaryMarketConfirm->Raw(r, QStringLiteral("l_confirm_no")).trimmed() == deal)
            at = r;
    ASSERT_GE(at, 0);
    f->dbgrdhPrimaryMarketConfirm->selectionModel()->setCurrentIndex(
        f->dsPrimaryMarketConfirm->index(at, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(f->kwbtbtnPrimaryMarketTrace->isEnabled());
    QStringList seen;
    AnswerBoxes(&seen, 2);
    f->kwbtbtnPrimaryMarketTraceClick();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("确定要回溯成交序号为") + deal + QStringLiteral("的成交记录么？"));
    EXPECT_EQ(seen[1], QStringLiteral("银行间债券分销业务回溯确认操作成功！"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_status from toutconfirm where l_confirm_no = %1").arg(deal)),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = 965101")),
              QStringLiteral("4"));
    // This is the failed review of the same line; its 5 must survive, which voiding by line
    // instead of by deal would overwrite.
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = 965103")),
              QStringLiteral("5"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_status from toutconfirm where l_confirm_no = 965201")), QStringLiteral("1"))
        << "the line's other deal stays";
}

// "CWsummary": the operator and the tables come from the connection and the slots, not from
// what the request names.
TEST_F(ConfirmDesk, TheSummaryQueryTakesItsOperatorAndTablesOnItsOwnTerms)
{
    // Gives the row count, or -1 with the error text when the query throws, so a refusal is told
    // apart from an empty result, which is 0.
    const auto run = [&](const QString& Condition, QString* Error) {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("CWsummary"));
        q.SetQueryCondition(Condition);
        try {
            q.Open();
        } catch (const std::exception& e) {
            *Error = QString::fromUtf8(e.what());
            return -1;
        }
        return q.RecordCount();
    };
    // Conditions are divided by the character with code 1; blanks around the equals sign are
    // optional, as the first request shows by using both forms.
    const QChar sep(1);
    QString error;
    EXPECT_EQ(run(QStringLiteral("Operator = '2'") + sep + QStringLiteral("STABLENAMESTOCK = tstockinfo") + sep +
                      QStringLiteral("STABLENAMEINSTRUCTION=tinstruction"),
                  &error),
              3)
        << error.toStdString();
    // Operator 2 is connected, so a request naming 5 is refused outright and not answered with
    // other rows.
    EXPECT_EQ(run(QStringLiteral("Operator = '5'") + sep + QStringLiteral("STABLENAMESTOCK = tstockinfo"), &error), -1);
    EXPECT_EQ(run(QStringLiteral("Operator = '2'") + sep + QStringLiteral("STABLENAMESTOCK = thisinstruction"), &error), -1)
        << "a table outside the slot's two is refused";
    // With 3 both connected and named, the query is accepted and simply finds nothing. The text is
    // cleared first because it still holds the refusal above.
    As(QStringLiteral("3"));
    error.clear();
    EXPECT_EQ(run(QStringLiteral("Operator = '3'"), &error), 0) << error.toStdString() << ": not lina's lines";
}

// "业务类型" of the summary names the deal's flag as the business-flag table keeps it, and
// nothing for a flag the table lacks.
TEST_F(ConfirmDesk, TheSummaryNamesEachDealsFlagFromTheFlagTable)
{
    // The name is changed first, so that the expected text has to come from the table and not from
    // a fixed wording in the program; 49999 stands for a flag without a row there. The reload is
    // needed because the flag table is cached and As doesn't include it.
    bo_.exec(QStringLiteral("update tbusinflag set vc_busin_name = '一级分销买入' where l_busin_flag = 40321"));
    bo_.exec(QStringLiteral("update toutconfirm set l_busin_flag = 49999 where l_confirm_no = 965202"));
    RefreshMemStore(QStringLiteral("tbusinflag"));
    TfmPrimaryMarketConfirmSummary summary;
    summary.resize(1200, 700);
    summary.show();
    summary.SummaryRefresh();
    QTableView* grid = summary.dbgridEhInfo;
    const QAbstractItemModel* m = grid->model();
    int flag = -1, no = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        if (title == QStringLiteral("业务类型"))
            flag = c;
        else if (title == QStringLiteral("成交确认序号"))
            no = c;
    }
    ASSERT_TRUE(flag >= 0 && no >= 0);
    const auto shown = [grid, m](int Row, int Column) {
        const QModelIndex at = m->index(Row, Column);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(at));
        return delegate ? delegate->displayText(at.data(), QLocale()) : at.data().toString();
    };
    const std::map<QString, QString> expected{{QStringLiteral("965201"), QStringLiteral("一级分销买入")},
                                              {QStringLiteral("965202"), QString()},
                                              {QStringLiteral("965203"), QStringLiteral("一级分销买入")}};
    int seen = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        // The number may be shown with thousands separators, so 965,201 is stripped to 965201
        // before the lookup.
        const auto it = expected.find(shown(r, no).remove(QLatin1Char(',')));
        if (it == expected.end())
            continue;
        ++seen;
        EXPECT_EQ(shown(r, flag), it->second) << it->first.toStdString();
    }
    // Rows of other deals are skipped above, so this count is what proves that the three expected
    // ones were listed and compared.
    EXPECT_EQ(seen, 3);
}

// "打印交易单" of the confirmation list: the fund's shipped template filled with the deal and
// shown in "打印预览"; the document is written under its confirmation number.
TEST_F(ConfirmDesk, TheTicketOfADealIsFilledFromTheFundsTemplateAndPreviewed)
{
    QTemporaryDir saves;
    // Templates are taken from a folder beside the test program, so they have to be deployed
    // there; the output goes to a temporary folder that is removed together with saves. Both paths
    // are reloaded into the cached settings before the window is opened.
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"),
               QCoreApplication::applicationDirPath() + QStringLiteral("/templates/bankticket"));
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), saves.path());
    RefreshMemStore(QStringLiteral("toperconfigure"));
    auto f = Frame();
    const int row = Row(*f, 965003);
    ASSERT_GE(row, 0);
    f->dbgrdhPrimaryMarketInstr->selectionModel()->setCurrentIndex(
        f->dsPrimaryMarketIns->index(row, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Exactly one deal belongs to the line, so the test selects no row of the confirmation list
    // before the click.
    ASSERT_EQ(f->kwqryConfirmInfo->RecordCount(), 1);
    QString shown;
    // Registered before the click, because the preview is modal and holds up Button1Click until it
    // is closed. The text is copied out before closing, as the widget can't be relied on
    // afterwards.
    testing_support::WhenModalNamed(QStringLiteral("frmPrintView"), [&shown](QWidget* d) {
        shown = d->findChild<QTextEdit*>(QStringLiteral("memoView"))->toPlainText();
        testing_support::CloseBox(d);
    });
    f->Button1Click();
    // The amount of 965003 is 50,000 at 100.1, thus 5,005,000, which in units of 10,000 gives the
    // 500.50 looked for here.
    for (const char* text : {"260201", "26国开01", "东江银行承销团", "分销买入", "券款对付", "500.50", "100.1000"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
    EXPECT_TRUE(QFile::exists(saves.filePath(QStringLiteral("银行间债券一级市场交易传真965203.docx"))));
}

}  // namespace
