// What a confirmation leaves and what the locks hold, on the demo desk as zhangwei: the cash
// transfer of a deal's pending settlements by 60254 and their statuses; the review records'
// sums, status list and the deal-number test, filed through the gate; ticking and clearing the
// lock column, lock-all and unlock-all, and 10502 switching locks off.

#include "orders/posttrade/deals/bulktradeconfirmform.h"
#include "orders/posttrade/deals/dealoutputs.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/posttrade/deals/tests/dealdesk.h"
#include "testing/modal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orders;
using namespace testing_support;

namespace {

// Each test starts from the set-up desk with the business date at hand. Changes go in by two
// roads: Exec, ExecuteSQL and the page itself, or bo_, which the tests use for changes made behind
// the page's back. Results are read back through Value, so a test can compare what the page shows
// with what the tables hold.
class DealEntryDesk : public DealDesk {
protected:
    void SetUp() override
    {
        DealDesk::SetUp();
        // Kept as text because it is mostly pasted into SQL; the calls that want a number convert
        // it back with toInt.
        today_ = QString::number(GetBusinessDate());
    }
    void TearDown() override
    {
        // The sender is set through a free function and outlives the fixture. The one set in the
        // cash transfer test holds references to locals of its loop, so it has to be gone before
        // another test runs.
        SetDealTransferSender({});
        DealDesk::TearDown();
    }
    void SetParam(int no, const QString& value)
    {
        // Insert or replace lets one test set the same parameter several times, as the cases for
        // 60254 and the switching of 60405 do.
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (%1, '%2')")
                 .arg(no)
                 .arg(value),
             QStringLiteral("tsysparameter"));
    }
    // Read through the gate, as the station sees it.
    static QString Value(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        // No row and an empty value both come back as an empty string. A comparison with "0" or
        // "1" therefore also proves that the row exists.
        return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    }
    QString LockOf(int number, const char* table = "tinstruction")
    {
        // A null flag reads as '0', so a line that was never locked and one that was freed look
        // the same. With several versions of a line the first row returned decides.
        return Value(QStringLiteral("select coalesce(c_lock_flag, '0') from %1 where l_daily_instruction_no = %2")
                         .arg(QLatin1String(table))
                         .arg(number));
    }
    static int Column(const TBulkTradeConfirmForm& page, const char* field)
    {
        // The field's index also serves as the column of the grid and its model, in ClickLock and
        // in the hidden-column check. An unknown field gives -1, which no valid model index has.
        TKwField* f = page.kwqryInstr->FindField(QLatin1String(field));
        return f ? f->Index() : -1;
    }
    static int RowOf(const TBulkTradeConfirmForm& page, int number)
    {
        // The row is searched for at every use, because a refresh may move or drop lines. With
        // several rows of one number the first wins; a line that is not listed gives -1.
        for (int r = 0; r < page.kwqryInstr->RecordCount(); ++r)
            if (page.kwqryInstr->TextAt(r, Column(page, "L_DAILY_INSTRUCTION_NO")).toInt() == number)
                return r;
        return -1;
    }
    // A click on the lock cell of the line; the boxes it raises are answered and returned.
    static QStringList ClickLock(TBulkTradeConfirmForm& page, int number)
    {
        const int row = RowOf(page, number);
        // EXPECT and not ASSERT, since gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_GE(row, 0) << number;
        const QModelIndex at = page.dsInstr->index(row, Column(page, "B_LOCK_FLAG"));
        // Scrolling has to come before visualRect: the rectangle is in viewport coordinates, and
        // for a cell out of view its centre would lie where the click cannot reach it.
        page.dbgrdInstr->scrollTo(at);
        const QPoint centre = page.dbgrdInstr->visualRect(at).center();
        QStringList boxes = RefuseBoxesDuring(
            [&] { QTest::mouseClick(page.dbgrdInstr->viewport(), Qt::LeftButton, Qt::NoModifier, centre); });
        // Only the first line of each box is kept, so the tests compare the message without
        // whatever follows it.
        for (QString& b : boxes)
            b = b.section(QLatin1Char('\n'), 0, 0);
        return boxes;
    }
    // This is the page's own idea of the tick, not the table's. The tests pair it with LockOf to
    // show that the two agree after a click.
    static bool Ticked(const TBulkTradeConfirmForm& page, int number) { return page.LockTicked(RowOf(page, number)); }
    QString today_;
};

// 60254 off sends nothing; otherwise the pending settlements of the deal decide, and the
// sender's answer becomes the message.
TEST_F(DealEntryDesk, CashTransferByParameterStatusesAndTheSendersAnswer)
{
    // The two flags are separate because true does not mean that something was sent: with 60254
    // off, or with nothing to settle, the result is true and the sender is not called.
    struct Case {
        const char* what;
        const char* param;
        QList<const char*> cash;  // c_cash_status of the deal's live settlements
        int sender;               // 0 false, 1 true and no lines, 2 true with lines
        bool result, sent;
        const char* message;  // "untouched": as it was
    };
    // With statuses 1 and 4 alone the sender is called. A 3 beside a 1, or 2 and 3 together, gives
    // false without a call and without a message, so a caller cannot count on a text after every
    // false. No live settlement, or status 0 alone, gives true. In the "no live settlement" case
    // the table still holds two rows for the serial, one of class E and one with c_status '0'.
    const Case cases[] = {
        {"60254 off", "0", {"1"}, 1, true, false, "untouched"},
        {"none sent yet (1 and 4)", "1", {"1", "4"}, 1, true, true, "成功生成资金划拨指令！"},
        {"sender fails", "1", {"1"}, 0, false, true, "划款指令执行出错"},
        {"sender reports lines", "1", {"4"}, 2, false, true, "划款账户未设置\r\n划款金额为0"},
        {"partly sent (1 and 3)", "1", {"1", "3"}, 1, false, false, "untouched"},
        {"all sent (2 and 3)", "1", {"2", "3"}, 1, false, false, "untouched"},
        {"no live settlement", "1", {}, 1, true, false, "untouched"},
        {"only status 0", "1", {"0"}, 1, true, false, "untouched"},
    };
    int serial = 931000;
    for (const Case& c : cases) {
        SetParam(60254, QLatin1String(c.param));
        // Rows of earlier cases stay in the table, so each case takes a serial of its own; the
        // first one is 931001.
        ++serial;
        for (const char* cash : c.cash)
            bo_.exec(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_fund_id, l_basecombi_id, c_status, "
                                    "c_busin_class, c_cash_status) values (%1, '%2', 1, 121, '1', 'I', '%3')")
                         .arg(today_)
                         .arg(serial)
                         .arg(QLatin1String(cash)));
        // A settlement of another class or a dead one never counts.
        bo_.exec(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_fund_id, l_basecombi_id, c_status, "
                                "c_busin_class, c_cash_status) values (%1, '%2', 1, 121, '1', 'E', '2'), "
                                "(%1, '%2', 1, 121, '0', 'I', '2')")
                     .arg(today_)
                     .arg(serial));
        // Declared inside the loop, so each case starts with no calls recorded.
        QStringList calls;
        SetDealTransferSender([&](const QString& Serial, const QString& Class, QStringList& Lines, const QString& Path,
                                  const QString& InstrNo) {
            calls << Serial + QLatin1Char('|') + Class + QLatin1Char('|') + Path + QLatin1Char('|') + InstrNo;
            // The lines outweigh the return value: the sender answers true here, yet the case
            // expects false, with the two lines joined by a line break as the message.
            if (c.sender == 2)
                Lines << QStringLiteral("划款账户未设置") << QStringLiteral("划款金额为0");
            return c.sender != 0;
        });
        // A starting text that the code would not write itself tells a message left alone from one
        // that was emptied.
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(GenerateDealCashTransfer(today_, QString::number(serial), QStringLiteral("I"), message), c.result)
            << c.what;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.what;
        // Comparing the whole list also proves that the sender ran once at most. For serial 931002
        // the entry is "931002|I||0": an empty path and instruction number 0.
        EXPECT_EQ(calls, c.sent ? QStringList{QString::number(serial) + QStringLiteral("|I||0")} : QStringList()) << c.what;
    }
    // The text does not convert to a number, so 0 takes its place and the added condition is gone
    // from the statement.
    EXPECT_TRUE(
        DealCashStatusSql(today_, QStringLiteral("1 or 1=1"), QStringLiteral("I")).contains(u"vc_original_no = 0 and"))
        << "the serial goes in as a number";
}

// Review records go in pending, by their maker, on his own live lines; the bulk page voids his
// pending ones; the sums count pending and passed ones; deal numbers in use are refused.
TEST_F(DealEntryDesk, ReviewRecordsThroughTheGateTheirSumsAndDealNumbers)
{
    // Tries to file one record and tells whether it was let in. The parameters are the ones the
    // refusals below vary one at a time.
    const auto file = [&](int number, const char* cls, const char* status, int op, double amount, double balance) {
        try {
            // Each arg() fills the lowest markers left, so the calls have to follow the order of
            // the numbers. A double is written with six significant digits by default: 100520 just
            // fits, while a longer figure would be rounded.
            ExecuteSQL(DealBlock(QStringLiteral(" insert into tcheckoutconfirm (l_date, l_confirm_no, "
                                                "l_daily_instruction_no, l_index_daily_modify, c_busin_class, "
                                                "c_busin_pro_type, c_check_status, l_input_operator, l_fund_id, "
                                                "l_basecombi_id, vc_inter_code, c_entrust_direction, en_amount, "
                                                "en_balance) values (%1, seqOutDealNo.Nextval, %2, 1, '%3', '1', "
                                                "'%4', %5, 1, 121, '019703SS', '3', %6, %7);")
                                     .arg(today_)
                                     .arg(number)
                                     .arg(QLatin1String(cls), QLatin1String(status))
                                     .arg(op)
                                     .arg(amount)
                                     .arg(balance)),
                       20);
            return true;
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            // A refusal has to be the one for missing rights. A mistake in the statement would
            // also throw, and without this check it would pass for an expected false.
            EXPECT_TRUE(text.contains(u"ORA-01031")) << e.what();
            return false;
        }
    };
    EXPECT_TRUE(file(930101, "I", "1", 2, 1000, 100520));
    EXPECT_TRUE(file(930101, "I", "1", 2, 500, 50260));
    EXPECT_FALSE(file(930101, "I", "2", 2, 1, 1)) << "only pending";
    EXPECT_FALSE(file(930101, "I", "1", 3, 1, 1)) << "only as himself";
    // 930104, written as a sum.
    EXPECT_FALSE(file(930103 + 1, "I", "1", 2, 1, 1)) << "no such line";
    EXPECT_FALSE(file(930101, "E", "1", 2, 1, 1)) << "the line's own class";
    // The line is handed to operator 3 while the record still names class E and operator 2, so the
    // owner of the line is what the next call is refused for.
    Exec(QStringLiteral("update tinstruction set l_operator_no = 3 where l_daily_instruction_no = 930005"), QString());
    EXPECT_FALSE(file(930005, "E", "1", 2, 1, 1)) << "another's line";
    EXPECT_TRUE(file(930003, "E", "1", 2, 100, 1085));
    // Records the review made.
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, "
                            "l_index_daily_modify, c_busin_class, c_check_status, l_input_operator, l_fund_id, "
                            "l_basecombi_id, vc_inter_code, c_entrust_direction, en_amount, en_balance) select %1, n, "
                            "930101, m, 'I', s, 2, 1, 121, '019703SS', '3', a, b from (select 99901 n, 1 m, '2' s, 200 a, "
                            "20104 b union all select 99902, 1, '3', 7, 7 union all select 99903, 1, '5', 9, 9 union all "
                            "select 99904, 2, '1', 11, 11)")
                 .arg(today_));
    // Filed here are 1000 and 500, and the passed record adds 200, which makes 1700. Left out are
    // 7 (status 3), 9 (status 5) and 11, which is pending but belongs to modification 2. The
    // balances in the next check add up the same way: 100520 + 50260 + 20104 = 170884.
    EXPECT_DOUBLE_EQ(SumReviewRecords(today_.toInt(), 930101, QStringLiteral("1"), 1), 1700);
    EXPECT_DOUBLE_EQ(SumReviewRecords(today_.toInt(), 930101, QStringLiteral("2"), 1), 170884);
    // A line without records sums to 0.
    EXPECT_DOUBLE_EQ(SumReviewRecords(today_.toInt(), 930102, QStringLiteral("1"), 1), 0);

    const auto voidPending = [&](int number) {
        try {
            ExecuteSQL(DealBlock(QStringLiteral(" update tcheckoutconfirm a  set a.c_check_status = '4'  where "
                                                "a.l_daily_instruction_no = '%1'   and a.l_index_daily_modify = '1'   "
                                                "and a.l_date = '%2'   and a.c_check_status = '1'; ")
                                     .arg(number)
                                     .arg(today_)),
                       20);
            // True means that the statement was let through, not that it changed a row; the check
            // on 930003 reads the status for that.
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    EXPECT_TRUE(voidPending(930003));
    EXPECT_EQ(Value(QStringLiteral("select group_concat(c_check_status) from tcheckoutconfirm where "
                                   "l_daily_instruction_no = 930003")),
              QStringLiteral("4"));
    EXPECT_FALSE(voidPending(930101)) << "fixed-income records are the review's";

    // The review grid by its three boxes.
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
    // The review grid is filled for the current line, so the test cannot go on unless 930101 is
    // found.
    ASSERT_TRUE(page.kwqryInstr->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 930101));
    // Sets the three boxes, queries again and returns the status texts. They are sorted, so the
    // checks do not depend on the order of the rows.
    const auto listed = [&](bool passed, bool refused, bool failed) {
        page.chkShowPassed->setChecked(passed);
        page.chkShowRefused->setChecked(refused);
        page.chkShowPassedFailed->setChecked(failed);
        page.QueryReviewRecords();
        QStringList statuses;
        const int status = page.kwqryCheckInfo->FieldByName(QStringLiteral("c_check_status")).Index();
        for (int r = 0; r < page.kwqryCheckInfo->RecordCount(); ++r)
            statuses << page.dsCheckInfo->index(r, status).data().toString();
        statuses.sort();
        return statuses.join(QLatin1Char(','));
    };
    // Pending records show with all boxes off. The two are the ones filed above; the third pending
    // one, of modification 2, is not listed.
    EXPECT_EQ(listed(false, false, false), QStringLiteral("未复核,未复核"));
    EXPECT_EQ(listed(true, false, false), QStringLiteral("复核通过,未复核,未复核"));
    EXPECT_EQ(listed(true, true, true), QStringLiteral("复核拒绝,复核通过,复核通过但确认失败,未复核,未复核"));
    // Read straight after the call with all three boxes ticked, so each of the four statuses has a
    // row. The two pending rows share one key.
    QMap<QString, QColor> colours;
    const int status = page.kwqryCheckInfo->FieldByName(QStringLiteral("c_check_status")).Index();
    for (int r = 0; r < page.kwqryCheckInfo->RecordCount(); ++r)
        colours[page.dsCheckInfo->index(r, status).data().toString()] =
            page.dsCheckInfo->index(r, status).data(Qt::ForegroundRole).value<QColor>();
    EXPECT_EQ(colours.value(QStringLiteral("复核通过")), QColor(0, 128, 0));
    EXPECT_EQ(colours.value(QStringLiteral("复核拒绝")), QColor(128, 0, 0));
    EXPECT_EQ(colours.value(QStringLiteral("复核通过但确认失败")), QColor(Qt::red));
    // The model gives no foreground for this status, so the conversion yields an invalid colour.
    EXPECT_FALSE(colours.value(QStringLiteral("未复核")).isValid()) << "window text";

    bo_.exec(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                            "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, vc_deal_no) values (99931001, 1, "
                            "121, '019703SS', '3', 100, 100.5, %1, 100000, '20261230001')")
                 .arg(today_));
    QStringList boxes;
    EXPECT_TRUE(CheckDealNoUnused(QStringLiteral("20261230002")));
    boxes = RefuseBoxesDuring([] { EXPECT_FALSE(CheckDealNoUnused(QStringLiteral("20261230001"))); });
    // Stops here if there is no box, since the next line reads the first one.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("成交编号已被使用，请尝试其他成交编号。")));
    // Read as part of the condition, this text would match the deal just inserted and the answer
    // would be false.
    EXPECT_TRUE(CheckDealNoUnused(QStringLiteral("x' or '1'='1"))) << "a quote stays in the text";
}

// The lock column: own live lines lock and unlock; other states and others' lines are refused
// with the page's texts, and the back office holds the same line.
TEST_F(DealEntryDesk, LockColumnTicksOwnLinesAndRefusesTheRest)
{
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
    page.show();
    // The clicks below go to positions on the screen, so the window has to be shown and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.chkEntrustFinished->click();
    // The menu belongs to the lock column: with 10502 at "0" the last test finds the policy at
    // NoContextMenu.
    EXPECT_EQ(page.dbgrdInstr->contextMenuPolicy(), Qt::CustomContextMenu);
    ASSERT_GE(RowOf(page, 930003), 0);

    EXPECT_TRUE(ClickLock(page, 930003).isEmpty());
    EXPECT_TRUE(Ticked(page, 930003));
    EXPECT_EQ(LockOf(930003), QStringLiteral("1"));
    EXPECT_TRUE(ClickLock(page, 930003).isEmpty());
    EXPECT_FALSE(Ticked(page, 930003));
    EXPECT_EQ(LockOf(930003), QStringLiteral("0"));

    // A paused line: cleared again without a word.
    EXPECT_TRUE(ClickLock(page, 930001).isEmpty());
    // The tick does not stay and no box tells why, unlike the changes further down, which raise a
    // message.
    EXPECT_FALSE(Ticked(page, 930001));
    EXPECT_EQ(LockOf(930001), QStringLiteral("0"));

    const QString meanwhile = QStringLiteral("提示：锁定指令失败，指令可能已被修改、转发或撤销。");
    // The undo puts the line back to status 1, operator 2 and a single version, so the next change
    // is the sole reason for its refusal.
    struct Change {
        const char* what;
        const char* sql;
        const char* undo;
    };
    const Change changes[] = {
        {"modified meanwhile", "update tinstruction set c_instruction_status = '2' where l_daily_instruction_no = 930003",
         "update tinstruction set c_instruction_status = '1' where l_daily_instruction_no = 930003"},
        {"forwarded to lina meanwhile", "update tinstruction set l_operator_no = 3 where l_daily_instruction_no = 930003",
         "update tinstruction set l_operator_no = 2 where l_daily_instruction_no = 930003"},
        {"a version waits",
         "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_date, "
         "c_instruction_status, c_busin_class, l_operator_no) select 930003, 9, 1, l_date, '7', 'E', 2 "
         "from tinstruction where l_daily_instruction_no = 930003",
         "delete from tinstruction where l_daily_instruction_no = 930003 and l_index_daily_modify = 9"},
    };
    for (const Change& c : changes) {
        // The table is changed with no refresh before the click, so the page still lists the line
        // as it was and the refusal has to come from the write.
        bo_.exec(QLatin1String(c.sql));
        EXPECT_EQ(ClickLock(page, 930003), QStringList{meanwhile}) << c.what;
        EXPECT_FALSE(Ticked(page, 930003)) << c.what;
        EXPECT_EQ(LockOf(930003), QStringLiteral("0")) << c.what;
        bo_.exec(QLatin1String(c.undo));
    }

    // In a lock-freeze mode nothing can be reserved: the line stays free.
    SetParam(60405, QStringLiteral("E"));
    // A second page is built after the parameter is set, as the first one was made without it.
    TBulkTradeConfirmForm freezing(nullptr, QStringLiteral("E"));
    freezing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&freezing));
    freezing.chkEntrustFinished->click();
    EXPECT_TRUE(ClickLock(freezing, 930003).isEmpty());
    EXPECT_EQ(LockOf(930003), QStringLiteral("0"));

    freezing.hide();
    page.chkDealFinished->click();
    page.HistoryFlag = true;
    // The flag is set by hand, so the list has to be read again before 930009 can be looked up.
    page.RefreshInstructions();
    ASSERT_GE(RowOf(page, 930009), 0);
    EXPECT_EQ(ClickLock(page, 930009), QStringList{QStringLiteral("警告：当前是历史指令查询，不允许做锁定指令的操作！")});
    EXPECT_FALSE(Ticked(page, 930009));
}

// Lock-all locks the trader's live lines of the class; in a lock-freeze mode every line is tried
// and listed; unlock-all frees them, in yesterday's table too; 10502 "0" frees once and hides.
TEST_F(DealEntryDesk, LockAllUnlockAllAndLocksSwitchedOff)
{
    {
        // This page is not shown: its actions are triggered directly and need no cell positions.
        // The block ends its life before the parameters change.
        TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
        page.chkEntrustFinished->click();
        EXPECT_EQ(RefuseBoxesDuring([&] { page.actLockAll->trigger(); }), QStringList());
        EXPECT_EQ(LockOf(930003), QStringLiteral("1"));
        EXPECT_EQ(LockOf(930001), QStringLiteral("0")) << "paused";
        EXPECT_EQ(LockOf(930101), QStringLiteral("0")) << "the other class";
        EXPECT_TRUE(Ticked(page, 930003));
        page.actUnlockAll->trigger();
        EXPECT_EQ(LockOf(930003), QStringLiteral("0"));
        EXPECT_FALSE(Ticked(page, 930003));

        // Lock-all does nothing over history, so the lock that unlock-all is to free has to be put
        // there by hand.
        bo_.exec(QStringLiteral("update thisinstruction set c_lock_flag = '1' where l_daily_instruction_no = 930009"));
        page.chkDealFinished->click();
        page.HistoryFlag = true;
        page.RefreshInstructions();
        ASSERT_GE(RowOf(page, 930009), 0);
        EXPECT_EQ(RefuseBoxesDuring([&] { page.actLockAll->trigger(); }), QStringList()) << "nothing over history";
        page.actUnlockAll->trigger();
        EXPECT_EQ(LockOf(930009, "thisinstruction"), QStringLiteral("0"));
    }
    {
        SetParam(60405, QStringLiteral("E"));
        TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
        page.chkEntrustFinished->click();
        QStringList rows;
        // Set up before the trigger, because the dialog is modal and holds trigger() until it is
        // closed. The function reads the dialog and then closes it.
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmErrorDlg*>(w);
            // A failed ASSERT leaves this function only, not the test. The rows then stay empty
            // and the comparison after the trigger fails as well.
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->lblSecTitle->text(), QStringLiteral("以下指令冻结资金失败"));
            const QAbstractItemModel* m = dlg->dbghListMsg->model();
            // The rows are copied before the button is clicked, while the dialog still has its
            // model. Each becomes "number|reason".
            for (int r = 0; r < m->rowCount(); ++r)
                rows << m->index(r, 0).data().toString() + QLatin1Char('|') + m->index(r, 1).data().toString();
            QTest::mouseClick(dlg->btnEnter, Qt::LeftButton);
        });
        page.actLockAll->trigger();
        // The paused line is tried too (and stays free, as its status asks).
        EXPECT_EQ(rows, QStringList{QStringLiteral("930003|冻结资金失败！")});
        EXPECT_EQ(LockOf(930003), QStringLiteral("0"));
        // An empty value ends the mode before the next page is built.
        SetParam(60405, QString());
    }
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no in (930001, 930101)"));
    SetParam(10502, QStringLiteral("0"));
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
    EXPECT_TRUE(page.dbgrdInstr->isColumnHidden(Column(page, "B_LOCK_FLAG")));
    EXPECT_EQ(page.dbgrdInstr->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(LockOf(930001), QStringLiteral("0"));
    EXPECT_EQ(LockOf(930101), QStringLiteral("1")) << "not on the list";
    // Locked again behind the page and then refreshed: the lock stays, so a refresh does not
    // repeat the freeing.
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 930001"));
    page.RefreshInstructions();
    EXPECT_EQ(LockOf(930001), QStringLiteral("1")) << "once, while the column shows";
}

}  // namespace

namespace {

// The total fee of the deal pages and the detail of the bond desks, both through the gate's
// block runner on one schedule: the same sum; numbers keep 15 significant digits.
TEST_F(DealEntryDesk, TotalFeeIsTheScheduledFeesSum)
{
    struct Case {
        const char* what;
        const char* market;
        const char* code;
        const char* direction;
        double amount, price;
    };
    // The first two cases are the same trade of 33,500 in both directions; the third is worth
    // 1,085.
    const Case cases[] = {
        {"a buy of shares", "1", "600036SS", "1", 1000, 33.5},
        {"a sell pays stamp duty", "1", "600036SS", "2", 1000, 33.5},
        {"below the least commission", "2", "000001SZ", "1", 100, 10.85},
    };
    for (const Case& c : cases) {
        const double total = QueryTotalFee(1, QLatin1String(c.market), QString(), QString(), QStringLiteral("0"),
                                           QLatin1String(c.code), c.amount, c.price, QStringLiteral("1"),
                                           QLatin1String(c.direction));
        TKwDataSet q;
        q.SetSyncReq(true);
        // The 22 variables from a to w (there is no q) only give the function somewhere to put its
        // parts. What is compared is its return value, handed out through FeeResult.
        q.SetSQLText(QStringLiteral("declare a number; b number; c number; d number; e number; f number; g number; "
                                    "h number; i number; j number; k number; l char(1); m char(1); n char(1); "
                                    "o char(1); p char(1); r char(1); s char(1); t char(1); u char(1); v char(1); "
                                    "w char(1); Result number; begin Result := sf_fee_detail(1, '%1', '', '', '0', "
                                    "'%2', %3, %4, 0, 0, 'I', '1', '%5', a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, "
                                    "p, r, s, t, u, v, w, '0', '0', '0', 1, 0); :FeeResult := Result; end;")
                         .arg(QLatin1String(c.market), QLatin1String(c.code))
                         .arg(c.amount)
                         .arg(c.price)
                         .arg(QLatin1String(c.direction)));
        // A reference, so the type and direction set on it reach the dataset's own parameter. Both
        // have to be in place before ExecSQL, and the value is read after it.
        TKwParam& r = q.ParamByName(QStringLiteral("FeeResult"));
        r.ParamType = ptOutput;
        r.DataType = kwfield::ftFloat;
        q.ExecSQL();
        // Without this, two sums of zero would agree and the comparison below would prove nothing.
        EXPECT_GT(total, 0) << c.what;
        EXPECT_NEAR(total, q.ParamByName(QStringLiteral("FeeResult")).Value.toDouble(), 1e-9) << c.what;
    }
    // The two calls differ in the last argument alone, the direction.
    EXPECT_GT(QueryTotalFee(1, QStringLiteral("1"), QString(), QString(), QStringLiteral("0"), QStringLiteral("600036SS"),
                            1000, 33.5, QStringLiteral("1"), QStringLiteral("2")),
              QueryTotalFee(1, QStringLiteral("1"), QString(), QString(), QStringLiteral("0"), QStringLiteral("600036SS"),
                            1000, 33.5, QStringLiteral("1"), QStringLiteral("1")))
        << "stamp duty on the sell";
    const QString sql = TotalFeeSql(1, QStringLiteral("1"), QStringLiteral("23560"), QStringLiteral("B880100001"),
                                    QStringLiteral("0"), QStringLiteral("600036SS"), 1.0 / 3, 123456789.123456789,
                                    QStringLiteral("1"), QStringLiteral("1"));
    // Fifteen digits give 0.333333333333333 for a third, and 123456789.123457 for the price: nine
    // before the point and six after it. The match also fixes the order, amount before price.
    EXPECT_TRUE(sql.contains(QStringLiteral(", 0.333333333333333, 123456789.123457, "))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("'23560','B880100001','0', '600036SS'"))) << sql.toStdString();
}

}  // namespace

namespace {

// A review-mode confirmation files one pending record of the combination; a second bulk-trade
// one voids the first, a second fixed-income one does not; typed texts reach it as digits only;
// a refused write is shown and reported false.
TEST_F(DealEntryDesk, ReviewRecordsOfBothModes)
{
    // A complete record whose figures agree: 1000 at 100.52 makes 100520. A test then changes just
    // the fields it is about.
    const auto record = [&](const char* mode, int number) {
        TReviewRecord r;
        r.Date = today_.toInt();
        r.DailyNo = number;
        r.ModifyIndex = 1;
        r.Mode = QLatin1String(mode);
        r.FundId = 1;
        r.CombiId = 121;
        r.InvestType = QStringLiteral("1");
        r.InterCode = QStringLiteral("019703SS");
        r.Direction = QStringLiteral("3");
        r.Market = QStringLiteral("1");
        r.Balance = 100520;
        r.Amount = 1000;
        r.Price = 100.52;
        r.StockholderId = QStringLiteral("B880100001");
        r.SeatId = QStringLiteral("23560");
        r.DealNo = QStringLiteral("88001");
        r.RivalSeat = QStringLiteral("23561");
        r.EngagedNo = QStringLiteral("12");
        r.ReportSeat = QStringLiteral("23560");
        r.SettleSpeed = 1;
        return r;
    };
    const auto statuses = [&](int number) {
        // The inner query puts the records in order of their confirm numbers, so the string reads
        // from oldest to newest.
        return Value(QStringLiteral("select group_concat(c_check_status, '') from (select c_check_status from "
                                    "tcheckoutconfirm where l_daily_instruction_no = %1 order by l_confirm_no)")
                         .arg(number));
    };
    for (const char* mode : {"E", "I"}) {
        // The record's mode has to match the class of its line, so each mode gets its own.
        const int number = QLatin1String(mode) == QLatin1String("E") ? 930003 : 930101;
        TReviewRecord r = record(mode, number);
        EXPECT_TRUE(WriteReviewRecord(r)) << mode;
        r.EngagedNo = QStringLiteral("1'); delete from tcheckoutconfirm; --");
        r.DealNo = QStringLiteral("x");
        EXPECT_TRUE(WriteReviewRecord(r)) << mode;
        // "41" is the first record voided and the second pending; "11" is both pending. Two
        // characters also show that the typed text deleted nothing.
        EXPECT_EQ(statuses(number), QLatin1String(mode) == QLatin1String("E") ? QStringLiteral("41") : QStringLiteral("11"))
            << mode;
    }
    // The record sets no operator, so the 2 at the end is filled in on writing.
    EXPECT_EQ(Value(QStringLiteral("select l_basecombi_id || '|' || vc_deal_no || '|' || vc_engaged_no || '|' || "
                                   "vc_rival_seat || '|' || en_amount || '|' || l_input_operator from tcheckoutconfirm "
                                   "where l_daily_instruction_no = 930101 order by l_confirm_no limit 1")),
              QStringLiteral("121|88001|12|23561|1000|2"));
    // Text that is not all digits is dropped whole: the deal number becomes 0 and the engaged
    // number empty, without keeping its leading 1.
    EXPECT_EQ(Value(QStringLiteral("select vc_deal_no || '|' || vc_engaged_no from tcheckoutconfirm where "
                                   "l_daily_instruction_no = 930101 order by l_confirm_no desc limit 1")),
              QStringLiteral("0|"));

    Exec(QStringLiteral("update tinstruction set l_operator_no = 3 where l_daily_instruction_no = 930003"), QString());
    QStringList boxes;
    boxes = RefuseBoxesDuring([&] { EXPECT_FALSE(WriteReviewRecord(record("E", 930003))); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("ORA-01031"))) << boxes[0].toStdString();
    // Writing a second E record voids the pending one as well. Had that part stayed after the
    // refusal, this would read "44".
    EXPECT_EQ(statuses(930003), QStringLiteral("41")) << "rolled back whole";
}

}  // namespace

namespace {

// The panel's first figures by target type and mode, what the balance buys, and the kind of
// availability a configuration code gives.
TEST(DealEntryFigures, PrefillCanBuyAndBalanceKind)
{
    struct Prefill {
        const char *what, *mode, *target;
        double price;
        const char *amount, *par, *balance;
    };
    // Instruction 5,000 units or 1,000 yuan; 1,200 / 400 entrusted, 3,000 / 100 dealt.
    const Prefill prefills[] = {
        {"fixed income by amount: what is left undealt", "I", "1", 100.5, "2,000", "200.0", "201,000.00"},
        {"bulk trade by amount: what is left unentrusted", "E", "1", 3, "3,800", "", "11,400.00"},
        {"bulk trade by balance at 3: 333", "E", "2", 1.8, "333", "33.3", "600.00"},
        {"fixed income by balance", "I", "2", 3, "300", "30.0", "900.00"},
        {"by balance without a price", "I", "2", 0, "0", "0.0", "900.00"},
        {"another target type", "E", "3", 3, "", "", ""},
    };
    // By amount, fixed income has 5000 - 3000 = 2000 left, worth 201,000 at 100.5; bulk trade has
    // 5000 - 1200 = 3800, worth 11,400 at 3. By balance, 1000 - 400 = 600 at 1.8 gives 333 units,
    // and the balance stays 600.00 instead of being worked out again from 333. Where a par amount
    // is given it is a tenth of the units. Without a price the units are 0 but the balance still
    // shows.
    for (const Prefill& c : prefills) {
        const TDealPrefill p = PrefillDeal(QLatin1String(c.mode), QLatin1String(c.target), 5000, 1000, 1200, 400, 3000, 100,
                                           c.price);
        EXPECT_EQ(p.Amount, QString::fromUtf8(c.amount)) << c.what;
        EXPECT_EQ(p.ParAmount, QString::fromUtf8(c.par)) << c.what;
        EXPECT_EQ(p.Balance, QString::fromUtf8(c.balance)) << c.what;
    }
    EXPECT_EQ(PrefillDeal(QStringLiteral("E"), QStringLiteral("2"), 0, 1000, 0, 0, 0, 0, 3).Amount, QStringLiteral("333"))
        << "1000 at 3";

    struct CanBuy {
        const char* what;
        double balance, quote, price, unit, interest;
        int kind;
        double want;
    };
    // A zero balance or unit, or no price at all, gives 0 instead of a division by zero. The
    // entered price goes before the quote: 100000 / 10.5 is 9523.8, cut to 9500 in units of 100.
    // The bond costs 99 + 1 = 100 each, so 1000. Kind 3 divides by 100 and ignores the price of
    // 0.5, which would give 200000.
    const CanBuy canBuys[] = {
        {"no balance", 0, 10, 10, 100, 0, 1, 0},
        {"no trading unit", 100000, 10, 10, 0, 0, 1, 0},
        {"neither quote nor price", 100000, 0, 0, 100, 0, 1, 0},
        {"at the entered price, whole units", 100000, 9, 10.5, 100, 0, 1, 9500},
        {"at the quote when nothing is entered", 100000, 8, 0, 100, 0, 1, 12500},
        {"a bond with its interest", 100000, 99, 99, 10, 1, 2, 1000},
        {"class 3 by 100 yuan", 100000, 0, 0.5, 10, 0, 3, 1000},
    };
    for (const CanBuy& c : canBuys)
        EXPECT_DOUBLE_EQ(ComputeCanBuyAmount(c.balance, c.quote, c.price, c.unit, c.interest, c.kind), c.want) << c.what;

    struct Kind {
        const char *code, *market;
        bool confirm;
        const char* want;
    };
    // Codes "0" and "1" stand as they are and an empty code counts as "0". "N" is settled by the
    // rest: "1" on market 2, "0" on market 5, but "1" there too when the confirm flag is set.
    const Kind kinds[] = {{"0", "5", false, "0"}, {"1", "5", false, "1"}, {"N", "2", false, "1"},
                          {"N", "5", false, "0"}, {"", "", false, "0"},   {"N", "5", true, "1"}};
    for (const Kind& k : kinds)
        EXPECT_EQ(BalanceKindOf(QLatin1String(k.code), QLatin1String(k.market), k.confirm), QLatin1String(k.want))
            << k.code << " " << k.market << " " << k.confirm;
}

}  // namespace
