// The execution window's locks and cash transfers against the demo back office: a tick locks
// or unlocks the row's instruction as the rules and the back office allow, 全部锁定 runs its
// blocks and keeps the committed ones, 全部解锁 releases the operator's own only, 生成划款指令
// writes one line a row.

#include "bank/frame/dealgrid.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/posttrade/cashtransfer.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundtradeapply.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "framework/ui/controls/datagrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace otc;
using testing_support::RefuseBoxesDuring;
using testing_support::WhenModalNamed;

namespace {

// Keeps the part of each box before its first line break, trimmed, so "a\nb" compares as "a". No
// boxes give an empty list, which the tests compare against to show that nothing popped up.
QStringList Messages(const QStringList& Boxes)
{
    QStringList out;
    for (const QString& b : Boxes)
        out << b.section(QLatin1Char('\n'), 0, 0).trimmed();
    return out;
}

// Fixture for operator 2 at the window. Statements through bo_ prepare or alter the data directly,
// while Station and the installed sqlRunner go through TKwDataSet and so meet the operator's
// checks. The form in apply_ belongs to the fixture; the tests hold a plain pointer to it.
class OpenFundLocks : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        // He sees the branch desk's lines; one of his redemptions was given to lina.
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '123' where l_operator_no = 2 and "
                                "vc_menu_no = '1625'"));
        // Operator 3 now owns 107102, which is what the refusals below rest on: the tests act as
        // operator 2.
        bo_.exec(QStringLiteral("update tinstruction set l_operator_no = 3 where l_daily_instruction_no = 107102"));
        // The program runs its blocks through the gate, as the operator.
        testing_support::host::State().sqlRunner = [](const QString& Sql) {
            // A refused statement leaves ExecSQL as an exception, so the 0 below is reached only
            // when the block went through. The lambda captures nothing, so it does not depend on
            // the fixture's lifetime.
            TKwDataSet q;
            q.SetSyncReq(true);
            q.SetSQLText(Sql);
            q.ExecSQL();
            return 0;
        };
        // This goes last because the refresh it makes includes topmenurights, changed just above;
        // refreshed earlier, the store would have been filled before the new rights were written.
        As(QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The form goes first, while the hooks and the base fixture it may still use are in place.
        apply_.reset();
        testing_support::host::State().sqlRunner = nullptr;
        // The builder set in CashTransferLines captures that test's locals by reference. They are
        // gone by now, so it must not stay installed for a later test.
        orders::SetDirectCashTransferBuilder({});
        EngineDesk::TearDown();
    }
    void As(const QString& Operator)
    {
        // The operator changes before the refresh, so the reload runs under the new one.
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,tentrustdirection,tstockinfo,tstocktype,"
                                       "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    }
    TOpenFundTradeApplyForm* Apply()
    {
        // A second call builds the new form before the old one is destroyed by the assignment.
        // Pointers from an earlier call are dangling afterwards, so a test that calls this again
        // must take the new return value.
        apply_ = std::make_unique<TOpenFundTradeApplyForm>();
        apply_->resize(1300, 700);
        apply_->show();
        return apply_.get();
    }
    static int Row(TOpenFundTradeApplyForm* a, const QString& No)
    {
        // Finds a row by its instruction number, since positions change with every requery. The
        // result serves as the row of dsInstr too. A number that is not listed gives -1, which the
        // tests also use to show that a line has left the list.
        const int f = a->kwqryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (int r = 0; r < a->kwqryInstr->RecordCount(); ++r)
            if (a->kwqryInstr->TextAt(r, f).trimmed() == No)
                return r;
        return -1;
    }
    // A click on the row's 锁定 box, and the boxes its handler showed.
    static QStringList Tick(TOpenFundTradeApplyForm* a, int Row, bool On)
    {
        // The box is ticked through the model's check state, as the grid would do it. The messages
        // are gathered while the pending events run, so the handler has finished by the time the
        // flags are read.
        const int column = a->kwqryInstr->FieldByName(QStringLiteral("b_lock_flag")).Index();
        a->dsInstr->setData(a->dsInstr->index(Row, column), On ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        return Messages(RefuseBoxesDuring([] { QCoreApplication::processEvents(); }));
    }
    QString Lock(const char* No)
    {
        // Reads the stored flag, not the grid's tick, so the two can be checked apart. The number
        // goes into the statement unquoted and must be plain digits.
        return Scalar(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = ") +
                      QLatin1String(No));
    }
    static QString Station(const QString& Sql)
    {
        // Sends one statement as the current operator, past the form and its own checks. An empty
        // result means it was accepted; otherwise the error text comes back, to be searched for
        // its ORA- code.
        try {
            TKwDataSet q;
            q.SetSyncReq(true);
            q.SetSQLText(Sql);
            q.ExecSQL();
            return QString();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    std::unique_ptr<TOpenFundTradeApplyForm> apply_;
};

TEST_F(OpenFundLocks, TicksLockAndUnlockAsTheRulesAllow)
{
    TOpenFundTradeApplyForm* a = Apply();
    ASSERT_FALSE(a->dbgrdhInstr->isColumnHidden(a->kwqryInstr->FieldByName(QStringLiteral("b_lock_flag")).Index()))
        << "10502 is \"1\"";
    // An empty Setup runs no statement and an empty Box expects no message. Flag is what the back
    // office holds afterwards and TickedAfter what the grid shows; a refused tick has to leave
    // both as they were.
    struct Case {
        const char* Name;
        const char* Setup;
        const char* No;
        bool Tick;
        const char* Box;
        const char* Flag;
        bool TickedAfter;
    };
    // The cases share one form and one database, so their order counts: the last one unlocks the
    // 107101 that the first one locked, and the third leaves 107102 locked.
    const Case cases[] = {
        {"his valid line locks", "", "107101", true, "", "1", true},
        {"lina's line does not", "", "107102", true, "提示：不允许锁定分发给他人的指令。", "0", false},
        {"nor is her lock his to undo", "update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 107102",
         "107102", false, "提示：不允许解锁分发给他人的指令。", "1", true},
        {"his own unlocks", "", "107101", false, "", "0", false},
    };
    for (const Case& c : cases) {
        // Setup writes behind the form's back, so the list must be read again before the tick;
        // otherwise the grid would still show 107102 unlocked and clearing its box would change
        // nothing. The row is looked up only after this.
        if (*c.Setup) {
            bo_.exec(QString::fromUtf8(c.Setup));
            a->QueryInstructions();
        }
        const int row = Row(a, QLatin1String(c.No));
        ASSERT_GE(row, 0) << c.Name;
        const QStringList boxes = Tick(a, row, c.Tick);
        EXPECT_EQ(boxes, *c.Box ? QStringList{QString::fromUtf8(c.Box)} : QStringList()) << c.Name;
        EXPECT_EQ(Lock(c.No), QLatin1String(c.Flag)) << c.Name;
        // For a refusal this proves that the box jumped back: 107102 is ticked in the second case
        // and must read unticked again, in step with its stored "0".
        EXPECT_EQ(a->dsInstr->IsTicked(row), c.TickedAfter) << c.Name;
    }
    // The back office holds to the same rules whatever a station sends.
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no = 107102"));
    // The lock left by the third case was cleared first, so this is a real change from 0 to 1 on
    // operator 3's line.
    EXPECT_TRUE(Station(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 107102"))
                    .contains(QStringLiteral("ORA-01031")));
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 107102"));
    EXPECT_TRUE(Station(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no = 107102"))
                    .contains(QStringLiteral("ORA-01031")));
    // The counterpart on his own line, left at "0" by the last case: it passes, so the two
    // refusals above are about whose line it is and not about direct updates as such.
    EXPECT_TRUE(Station(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 107101"))
                    .isEmpty());
}

// 40 more waiting lines of his: 全部锁定 needs several blocks of 4,000 characters; a refusal in
// the last leaves the blocks before it committed.
TEST_F(OpenFundLocks, LockAllRunsItsBlocksAndKeepsTheCommittedOnes)
{
    // The recursive query counts i from 0 to 39, giving 107300 to 107339. They belong to operator
    // 2 and run on today's local date, written as a yyyymmdd number.
    bo_.exec(QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 39) insert into tinstruction "
        "(l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, c_instruction_type, "
        "c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, l_date, l_operator_no, "
        "c_dispense_status, c_approve_status, c_entrust_execute_status, c_branch_deal_status) select 107300 + i, 1, 1, "
        "111, '1', '1', 'A', 5, d, d, d, 2, '2', '2', '1', '0' from n, (select cast(strftime('%Y%m%d', 'now', "
        "'localtime') as integer) d)"));
    // The security line for each of the same 40 numbers, with matching fund, combination and
    // dates; the two inserts must keep the same number range.
    bo_.exec(QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 39) insert into tinstructionstock "
        "(l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, l_asset_id, vc_inter_code, "
        "c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance, c_entrust_execute_status, "
        "c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, "
        "c_amount_balance_flag, l_trade_date) select 107300 + i, 1, 1, 111, 11, '270001OF', '6', 'p', '1', 0, 0, 1000, "
        "'1', '1', '1', d, d, d, '1', '0', d from n, (select cast(strftime('%Y%m%d', 'now', 'localtime') as integer) "
        "d)"));
    // The last row of the list (the lowest number) is refused by the back office.
    bo_.exec(QStringLiteral("create trigger test_refuse_lock before update of c_lock_flag on tinstruction when "
                            "new.l_daily_instruction_no = 107101 begin select raise(abort, 'ORA-20001: refused'); end"));
    TOpenFundTradeApplyForm* a = Apply();
    const int rows = a->kwqryInstr->RecordCount();
    ASSERT_GT(rows, 40);
    // The order matters to the test: with 107101 last, the refusal comes after other blocks have
    // run. Were it first, there would be no committed block to keep.
    ASSERT_EQ(Row(a, QStringLiteral("107101")), rows - 1) << "newest first";
    // Counted from here, so that statements run while the form opened do not help to reach the 3
    // expected below.
    testing_support::host::State().sqlCalls = 0;
    // One box reports the failure of the whole action, although most of the lines did get locked.
    const QStringList boxes = Messages(RefuseBoxesDuring([a] { a->LockAllInstrClick(); }));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("提示：全部锁定开放式基金指令失败。")});
    EXPECT_GE(testing_support::host::State().sqlCalls, 3) << "blocks of 4,000 characters";
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstruction where l_daily_instruction_no between 107300 and "
                                    "107339 and c_lock_flag = '1'")),
              QStringLiteral("40"))
        << "the committed blocks hold";
    EXPECT_EQ(Lock("107101"), QStringLiteral("0"));
    EXPECT_EQ(Lock("107102"), QStringLiteral("0")) << "lina's line stays hers";
    EXPECT_TRUE(a->dsInstr->IsTicked(Row(a, QStringLiteral("107339")))) << "the ticks follow the requery";
}

TEST_F(OpenFundLocks, UnlockAllReleasesTheOperatorsOwnOnly)
{
    // Two of his lines and one of operator 3's start locked, written before the form opens so that
    // its first query already shows them.
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no in (107101, 107102, "
                            "107106)"));
    TOpenFundTradeApplyForm* a = Apply();
    // Unlike a single tick on 107102, which is refused with a message, the bulk action passes over
    // another operator's line in silence.
    EXPECT_TRUE(RefuseBoxesDuring([a] { a->UnlockAllInstrClick(); }).isEmpty());
    EXPECT_EQ(Lock("107101"), QStringLiteral("0"));
    EXPECT_EQ(Lock("107106"), QStringLiteral("0"));
    EXPECT_EQ(Lock("107102"), QStringLiteral("1")) << "lina's lock";
}

// One line a selected row, the sender asked only for the rows that pass; a line the sender made
// no command for fails with the reason; a failing sender ends the action at once.
TEST_F(OpenFundLocks, CashTransferLines)
{
    SetSysParam(60254, QStringLiteral("1"));
    // 107111's execution needs no transfer, 107103's was sent before; 107107's has no settlement.
    bo_.exec(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_fund_id, l_basecombi_id, c_status, "
                            "c_busin_class, c_cash_status) select l_confirm_date, cast(l_confirm_no as text), l_fund_id, "
                            "l_basecombi_id, '1', 'A', case l_confirm_no when 1071003 then '0' when 1071001 then '2' "
                            "else '1' end from toutconfirm where l_confirm_no in (1071001, 1071002, 1071003, 1071004)"));
    // What the builder makes of each execution: commands sent and the lines it answers.
    struct Made {
        // How an answer becomes a line in the result: 1 command without text reads as success, 0
        // with a text shows that text as the reason, and 0 without one gets the form's own
        // "nothing to transfer" wording.
        int Commands;
        const char* Message;
    };
    // Keyed by confirmation number: 1071002 belongs to instruction 107110, 1071004 to 107112 and
    // 1071001 to 107103. The key "0" is what arrives for 107107, which has no settlement.
    const QMap<QString, Made> builder{{QStringLiteral("1071002"), {1, nullptr}},
                                      {QStringLiteral("1071004"), {0, "划款账户未设置"}},
                                      {QStringLiteral("1071001"), {0, nullptr}},
                                      {QStringLiteral("0"), {0, nullptr}}};
    QStringList sent;
    bool failing = false;
    orders::SetDirectCashTransferBuilder([&](const orders::TCashTransferCallbacks&, const QString& Key, const QString&,
                                             QStringList& Messages, const QString&, int) {
        // Recorded before the failure check, so a call that fails still shows up in the list of
        // what was asked.
        sent << Key;
        if (failing)
            return -1;
        const Made m = builder.value(Key, Made{0, nullptr});
        if (m.Message)
            Messages << QString::fromUtf8(m.Message);
        return m.Commands;
    });
    TOpenFundTradeApplyForm* a = Apply();
    // Both boxes are needed to have all eight lines listed. For a line that is not listed Row
    // gives -1, index(-1, 0) is invalid and the selection would silently lack it.
    a->chkListEntrustCompleted->click();
    a->chkShowModified->click();
    // Select adds to what is there, so the rows pile up across the loop; the clearing before it
    // drops the previous choice.
    const auto select = [a](std::initializer_list<const char*> Numbers) {
        a->dbgrdhInstr->clearSelection();
        for (const char* no : Numbers)
            a->dbgrdhInstr->selectionModel()->select(a->dsInstr->index(Row(a, QLatin1String(no)), 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Deliberately not in the list's order: 107111 is chosen first, yet its line comes second in
    // the result, after 107112.
    select({"107111", "107102", "107104", "107101", "107110", "107112", "107103", "107107"});
    QStringList lines;
    QString summary, caption;
    // Registered before the click because the dialog is modal: the click does not return until the
    // dialog closes, so its content has to be read, and its button pressed, from in here.
    WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* w) {
        auto* d = qobject_cast<TfrmMultiInstrDlg*>(w);
        ASSERT_TRUE(d);
        caption = d->windowTitle();
        summary = d->lblMsg->text();
        const int text = d->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index();
        for (int r = 0; r < d->kwqryDual->RecordCount(); ++r)
            lines << d->kwqryDual->TextAt(r, text).trimmed();
        d->btnOk->click();
    });
    a->btnCashTransferClick();
    EXPECT_EQ(caption, QStringLiteral("资金划拨指令下达"));
    // The eight selected rows split into one success, 107110, and seven failures, among them the
    // rows that never reached the builder.
    EXPECT_TRUE(summary.contains(QStringLiteral("共对[8]条指令")) &&
                summary.contains(QStringLiteral("成功：1 条， 失败：7 条")))
        << summary.toStdString();
    const QString nothingMade = QStringLiteral("该指令的执行确认没有待划款的交收记录，未生成资金划拨指令！");
    // In the list's order: 107112, 107111, 107110, 107107, 107104, 107103, 107102, 107101.
    ASSERT_EQ(lines.size(), 8) << lines.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("划款账户未设置"));
    EXPECT_EQ(lines[1], QStringLiteral("划款指令状态为“无需生成”，无需下达资金划拨指令！"));
    EXPECT_EQ(lines[2], QStringLiteral("成功生成资金划拨指令！"));
    EXPECT_EQ(lines[3], nothingMade) << "no settlement at all";
    EXPECT_EQ(lines[4], QStringLiteral("当前指令状态不为有效，无需生成资金划拨指令！"));
    EXPECT_EQ(lines[5], nothingMade) << "its settlement was sent before";
    // Only the start is compared, as the rest of the text depends on who the executor is.
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("指令执行人是:"))) << lines[6].toStdString();
    EXPECT_EQ(lines[7], QStringLiteral("当前指令未执行，无需生成资金划拨指令！"));
    // Four calls for eight rows. 107111, 107104, 107102 and 107101 are turned down before the
    // builder is asked; 107103 is still asked for, and fails because no command comes back.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("1071004"), QStringLiteral("1071002"), QStringLiteral("0"),
                                 QStringLiteral("1071001")}))
        << "in the list's order";

    // A sender that fails ends it all: no lines, nothing more sent.
    sent.clear();
    // The installed builder holds this flag by reference, so it answers -1 from now on without
    // being set again.
    failing = true;
    select({"107112", "107110"});
    EXPECT_TRUE(RefuseBoxesDuring([a] { a->btnCashTransferClick(); }).isEmpty());
    // 107112 comes first in the list and its key 1071004 fails, so 1071002 of 107110 is never
    // asked for, although it would have succeeded.
    EXPECT_EQ(sent, QStringList{QStringLiteral("1071004")});
}

// ----- merges ---------------------------------------------------------------------------------

// Each refusal stops at the first row that differs and writes nothing.
TEST_F(OpenFundLocks, MergeChecksInTheirOrder)
{
    TOpenFundTradeApplyForm* a = Apply();
    const auto select = [a](std::initializer_list<const char*> Numbers) {
        a->dbgrdhInstr->clearSelection();
        for (const char* no : Numbers)
            a->dbgrdhInstr->selectionModel()->select(a->dsInstr->index(Row(a, QLatin1String(no)), 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    struct Case {
        const char* Name;
        std::initializer_list<const char*> Rows;
        const char* Message;
    };
    // The pairs also pin the order of the checks: 107102 belongs to operator 3 as well, but paired
    // with 107101 it is refused for its direction, so that check comes before the one on the
    // owner.
    const Case cases[] = {
        {"one row", {"107101"}, "需要选中多条才能进行合笔操作"},
        {"a conversion first", {"107106", "107101"}, "当前只支持申购、认购和赎回的合比操作"},
        {"another security", {"107114", "107101"}, "证券内码不一致，不能进行合笔"},
        {"another direction", {"107102", "107101"}, "委托方向不一致，不能进行合笔"},
        {"another dealer's line", {"107501", "107101"}, "包含别人的指令，不能进行合笔"},
    };
    for (const Case& c : cases) {
        // The case is recognised by its message, so rewording it in the table alone would skip
        // this step. 107501 must change hands and the list be read again, or the pair would be a
        // valid merge, as the next test shows.
        if (QLatin1String(c.Message) == QLatin1String("包含别人的指令，不能进行合笔")) {
            bo_.exec(QStringLiteral("update tinstruction set l_operator_no = 3 where l_daily_instruction_no = 107501"));
            a->QueryInstructions();
        }
        select(c.Rows);
        const QStringList boxes = Messages(RefuseBoxesDuring([a] { a->N2MergeEntrustClick(); }));
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.Message)}) << c.Name;
    }
    // Counted once after all five cases, with no condition on status, so a row written by any of
    // the refusals would show here.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from toutmergerentrust")), QStringLiteral("0"));
    // A merge of another's line by a statement of his own is refused too.
    EXPECT_TRUE(Station(QStringLiteral("insert into toutmergerentrust (l_date, l_serial_no, vc_instruction_no, "
                                       "l_merge_operator, c_status) values (1, 1, '107101,107109', 2, '1')"))
                    .contains(QStringLiteral("ORA-01031")));
}

// 107101 and 107501 (one fund's account at 明川基金) merge into one row "混合" of their total,
// both locked; 拆分 with 10502 "1" keeps the locks, without it releases them.
TEST_F(OpenFundLocks, AMergeListsAsOneRowAndSplitsAgain)
{
    TOpenFundTradeApplyForm* a = Apply();
    const auto select = [a](const QString& No) {
        a->dbgrdhInstr->clearSelection();
        a->dbgrdhInstr->selectionModel()->select(a->dsInstr->index(Row(a, No), 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    for (const bool locksKept : {true, false}) {
        // The parameter is set and the list read again before anything is selected, so each pass
        // merges and splits under its own setting.
        SetSysParam(10502, locksKept ? QStringLiteral("1") : QStringLiteral("0"));
        a->QueryInstructions();
        select(QStringLiteral("107101"));
        a->dbgrdhInstr->selectionModel()->select(a->dsInstr->index(Row(a, QStringLiteral("107501")), 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        EXPECT_TRUE(RefuseBoxesDuring([a] { a->N2MergeEntrustClick(); }).isEmpty());
        EXPECT_LT(Row(a, QStringLiteral("107101")), 0) << "in the merged row";
        // A merged row carries -1 in place of an instruction number. One merge stands at a time
        // here, so looking for "-1" finds the right row.
        const int merged = Row(a, QStringLiteral("-1"));
        ASSERT_GE(merged, 0);
        // The parts are joined newest first, as the list is ordered, not in the order they were
        // selected.
        EXPECT_EQ(a->dsInstr->Raw(merged, QStringLiteral("vc_instruction_nos")).trimmed(), QStringLiteral("107501,107101"));
        EXPECT_DOUBLE_EQ(a->dsInstr->Raw(merged, QStringLiteral("en_balance")).toDouble(), 108000);
        const int no = a->kwqryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        // The stored value stays -1; only the displayed text is replaced, which is why Row can
        // still find the row by number.
        EXPECT_EQ(a->dsInstr->data(a->dsInstr->index(merged, no), Qt::DisplayRole).toString(), QStringLiteral("混合"));
        EXPECT_EQ(Lock("107101") + Lock("107501"), QStringLiteral("11"));
        // Operator 2 and status 1 joined give "21". The condition on status keeps the merge split
        // in the first pass out of the second one's answer.
        EXPECT_EQ(Scalar(QStringLiteral("select l_merge_operator || c_status from toutmergerentrust where c_status = '1'")),
                  QStringLiteral("21"));
        select(QStringLiteral("-1"));
        EXPECT_TRUE(RefuseBoxesDuring([a] { a->N3SplitEntrustClick(); }).isEmpty());
        EXPECT_GE(Row(a, QStringLiteral("107101")), 0) << "listed again";
        EXPECT_LT(Row(a, QStringLiteral("-1")), 0);
        EXPECT_EQ(Lock("107101") + Lock("107501"), locksKept ? QStringLiteral("11") : QStringLiteral("00"));
        // The first pass ends with both locks kept. Without clearing them, the "11" expected after
        // the second merge would prove nothing about that merge.
        bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no in (107101, "
                                "107501)"));
    }
    // An ordinary line cannot be split. It stays selected after the refusal, and the merge that
    // follows relies on this by adding only 107501 to the selection.
    select(QStringLiteral("107101"));
    EXPECT_EQ(Messages(RefuseBoxesDuring([a] { a->N3SplitEntrustClick(); })),
              QStringList{QStringLiteral("只能对单条合笔进行拆分操作")});

    // Space on a merge: its lines alone, nothing to execute or revoke there; Space again: back on it.
    a->dbgrdhInstr->selectionModel()->select(a->dsInstr->index(Row(a, QStringLiteral("107501")), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(RefuseBoxesDuring([a] { a->N2MergeEntrustClick(); }).isEmpty());
    const int name = a->kwqryInstr->FieldByName(QStringLiteral("vc_stock_name")).Index();
    a->dbgrdhInstr->setCurrentIndex(a->dsInstr->index(Row(a, QStringLiteral("-1")), name));
    a->N1->trigger();
    // Exactly the two parts, 107101 and 107501, remain while the merge is opened up; the other
    // lines return with the second trigger.
    EXPECT_EQ(a->kwqryInstr->RecordCount(), 2);
    EXPECT_GE(Row(a, QStringLiteral("107101")), 0);
    EXPECT_FALSE(a->kwbtbtnOk->isEnabled());
    EXPECT_FALSE(a->kwbtnBK->isEnabled());
    a->N1->trigger();
    EXPECT_GT(a->kwqryInstr->RecordCount(), 2);
    // The row is looked up anew, because the list has been refilled and the merge's position must
    // not be assumed.
    EXPECT_EQ(a->dbgrdhInstr->currentIndex().row(), Row(a, QStringLiteral("-1")));
}

// A merge's list is stored as it is given, a quote in it only a character of the text; the lines
// it locks are those whose numbers it holds whole.
TEST_F(OpenFundLocks, AMergesListIsStoredAsGiven)
{
    TOpenFundTradeApplyForm* a = Apply();
    ASSERT_TRUE(RefuseBoxesDuring([a] { EXPECT_TRUE(a->SaveMergedEntrust(QStringLiteral("107101,1'07501"))); }).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select vc_instruction_no from toutmergerentrust where c_status = '1'")),
              QStringLiteral("107101,1'07501"));
    // At the comma the list falls into 107101 and 1'07501. The second is no instruction's number,
    // so 107101 is locked and 107501 is not, giving "10".
    EXPECT_EQ(Lock("107101") + Lock("107501"), QStringLiteral("10"));
}

// 执行确认 on "混合": both lines confirmed under one batch number; when the second is refused the
// first is taken back, so no confirmation of the merge stands. 撤销确认 takes a merge back whole.
TEST_F(OpenFundLocks, AMergedRowIsExecutedWholeOrNotAtAll)
{
    // Reads as confirmations/batches/lowest batch number, over confirmations with status 1. Two
    // lines under one batch n give "2/1/n"; with none standing there is no lowest number and the
    // text ends as "0/0/".
    const auto standing = [this] {
        return Scalar(QStringLiteral("select count(*) || '/' || count(distinct l_batch_serial_no) || '/' || "
                                     "min(l_batch_serial_no) from toutconfirm where c_busin_pro_type = '1' and c_status = "
                                     "'1' and l_daily_instruction_no in (107101, 107501)"));
    };
    // The refused pass goes first and is then mended by hand, so the second pass starts from the
    // same data and must succeed.
    for (const bool secondRefused : {true, false}) {
        TOpenFundTradeApplyForm* a = Apply();
        a->dbgrdhInstr->clearSelection();
        for (const char* no : {"107101", "107501"})
            a->dbgrdhInstr->selectionModel()->select(a->dsInstr->index(Row(a, QLatin1String(no)), 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_TRUE(RefuseBoxesDuring([a] { a->N2MergeEntrustClick(); }).isEmpty());
        // Changed after the merge and without a requery, so the check dialog still calls both
        // lines ready and the refusal arises only when the second one is confirmed.
        if (secondRefused)
            bo_.exec(
                QStringLiteral("update tinstruction set c_dispense_status = '1' where l_daily_instruction_no = 107501"));
        const int merged = Row(a, QStringLiteral("-1"));
        ASSERT_GE(merged, 0);
        a->dbgrdhInstr->setCurrentIndex(a->dsInstr->index(merged, 0));
        QStringList checks, results;
        QString outcome;
        WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* w) {
            auto* d = qobject_cast<TfrmMultiInstrDlg*>(w);
            ASSERT_TRUE(d);
            const int f = d->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index();
            for (int i = 0; i < d->kwqryDual->RecordCount(); ++i)
                checks << d->kwqryDual->TextAt(i, f).trimmed();
            // The result dialog has the same name as the check dialog, so its handler is
            // registered only once the first is open, and before btnGoOn brings up the second.
            WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* r) {
                auto* done = qobject_cast<TfrmMultiInstrDlg*>(r);
                ASSERT_TRUE(done);
                outcome = done->lblMsg->text();
                const int g = done->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index();
                for (int i = 0; i < done->kwqryDual->RecordCount(); ++i)
                    results << done->kwqryDual->TextAt(i, g).trimmed();
                done->btnOk->click();
            });
            d->btnGoOn->click();
        });
        a->kwbtbtnOkClick();
        EXPECT_EQ(checks, (QStringList{QStringLiteral("可以直接确认"), QStringLiteral("可以直接确认")}));
        if (secondRefused) {
            EXPECT_EQ(outcome, QStringLiteral("合笔执行确认失败"));
            // Three steps for two lines: 107101 is confirmed, 107501 is refused, and 107101 is
            // taken back.
            ASSERT_EQ(results.size(), 3) << results.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(results[0].startsWith(QStringLiteral("确认已成功"))) << results.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(results[1].startsWith(QStringLiteral("确认失败：")) && results[1].contains(QStringLiteral("107501")))
                << results[1].toStdString();
            EXPECT_TRUE(results[2].startsWith(QStringLiteral("回溯成功")));
            EXPECT_EQ(standing(), QStringLiteral("0/0/")) << "no confirmation of the merge stands";
            // Split it and mend the line for the second pass.
            bo_.exec(QStringLiteral("update toutmergerentrust set c_status = '2'"));
            // Both lines return to dispensed and unlocked, as the first pass found them. The form
            // opened at the top of the next pass reads them afresh.
            bo_.exec(QStringLiteral("update tinstruction set c_dispense_status = '2', c_lock_flag = '0' where "
                                    "l_daily_instruction_no in (107101, 107501)"));
        } else {
            EXPECT_EQ(outcome, QStringLiteral("合笔执行确认成功"));
            EXPECT_EQ(results.size(), 2);
            const QString s = standing();
            // Two confirmations under one batch number, which must be a real one and not 0.
            EXPECT_TRUE(s.startsWith(QStringLiteral("2/1/")) && !s.endsWith(QStringLiteral("/0"))) << s.toStdString();
            // 撤销确认 on the executed merge takes both lines back.
            a->chkListEntrustCompleted->click();
            // An executed merge is looked for only after the completed lines have been switched
            // on, and its row number from before the execution no longer counts.
            const int row = Row(a, QStringLiteral("-1"));
            ASSERT_GE(row, 0);
            a->dbgrdhInstr->setCurrentIndex(a->dsInstr->index(row, 0));
            QStringList revoked;
            QString caption;
            WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* w) {
                auto* d = qobject_cast<TfrmMultiInstrDlg*>(w);
                ASSERT_TRUE(d);
                caption = d->windowTitle();
                const int g = d->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index();
                for (int i = 0; i < d->kwqryDual->RecordCount(); ++i)
                    revoked << d->kwqryDual->TextAt(i, g).trimmed().left(4);
                d->btnOk->click();
            });
            a->kwbtnBKClick();
            EXPECT_EQ(caption, QStringLiteral("开放式基金合笔撤销确认提示"));
            EXPECT_EQ(revoked, (QStringList{QStringLiteral("回溯成功"), QStringLiteral("回溯成功")}));
            EXPECT_EQ(standing(), QStringLiteral("0/0/"));
        }
    }
}

}  // namespace
