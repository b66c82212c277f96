// What the inquiry result form writes, through the gate as the demo operators: a check record
// passed by operation and completion, the four-eyes rule the back office holds, the unique
// version, the repo-code service, and the field rules of amounts, lending units, custodians
// and bond dates.

#include "bank/inquiry/bankinquireresult.h"
#include "bank/inquiry/inquireresultedit.h"
#include "bank/inquiry/inquireresultsave.h"
#include "bank/inquiry/inquirerules.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <QDate>

#include <gtest/gtest.h>

namespace {

using bank::TBoundBlock;
using bank::TCheckRecordKey;

// The business date comes from the test clock, not the machine's, as a yyyyMMdd integer: 5 March
// 2024 would be 20240305. Rows inserted here and the keys that look them up must both use it, or a
// block would search under another day.
int Today()
{
    return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// Fixture shared by the back-office tests. Record and Result put rows straight into the check
// table and the official table, past the blocks under test, so a test chooses the starting state
// itself; Official and CheckStatus read back what a block left there.
class InquiryEntry : public EngineDesk {
protected:
    // A waiting check record of zhangwei's on the inquiry, a copy of result 958101's values
    // with another price.
    void Record(int Inquiry, qint64 Result, int ModifyId, const char* Operation, double Price)
    {
        // The row is written as operator 2's with status '1' (waiting), which is what the
        // four-eyes tests rely on. %4 appears twice, so the entry date and the trade date are the
        // same day. Only the price varies; the balance stays at 101200 whatever price is passed,
        // so tests should tell records apart by en_price.
        Exec(QStringLiteral("insert into tcheckbankinquireresult (l_inquire_result_id, l_modify_id, l_inquire_id, l_date, "
                            "l_trade_date, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, "
                            "l_amount, en_balance, c_status, l_inquire_operator, c_operate_type) values (%1, %2, %3, %4, "
                            "%4, 1, 121, '240001IB', '3', %5, 1000, 101200, '1', 2, '%6')")
                 .arg(Result)
                 .arg(ModifyId)
                 .arg(Inquiry)
                 .arg(Today())
                 .arg(Price)
                 .arg(QLatin1String(Operation)),
             QString());
    }
    // Puts an official row in place for a modify or delete to act on. Its price of 100 differs
    // from the check records' 101.5 and 101.7, so a later read shows whether a pass overwrote it.
    // The instruction number 77 is a marker: a successor row that showed it would have been copied
    // from this row rather than from the check record.
    void Result(int Inquiry, qint64 Result, const char* Status)
    {
        Exec(QStringLiteral("insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, "
                            "l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, l_amount, "
                            "en_balance, c_status, l_inquire_operator, l_daily_instruction_no) values (%1, %2, %3, %3, 1, "
                            "121, '240001IB', '3', 100, 1000, 100000, '%4', 2, 77)")
                 .arg(Result)
                 .arg(Inquiry)
                 .arg(Today())
                 .arg(QLatin1String(Status)),
             QString());
    }
    // Reads one column of the official row as trimmed text. The tests take an empty string both
    // for a row that is gone and for a column without a value; Qt treats a null and an empty
    // string as equal, so either compares equal to "" and to QString().
    QString Official(qint64 Result, const char* Column = "c_status")
    {
        return Scalar(QStringLiteral("select %1 from tbankinquireresult where l_inquire_result_id = %2")
                          .arg(QLatin1String(Column))
                          .arg(Result))
            .trimmed();
    }
    // A result can have several check records, so the version is needed to pick one. The statuses
    // met in these tests are 1 waiting, 2 passed, 3 refused and 4 voided by a newer or passed
    // record.
    QString CheckStatus(qint64 Result, int ModifyId)
    {
        return Scalar(QStringLiteral("select c_status from tcheckbankinquireresult where l_inquire_result_id = %1 and "
                                     "l_modify_id = %2")
                          .arg(Result)
                          .arg(ModifyId))
            .trimmed();
    }
    // Builds the key that PassBlock and RefuseBlock take to find a check record. The date is
    // today's, matching the l_date that Record writes.
    static TCheckRecordKey Key(int Inquiry, qint64 Result, int ModifyId, const char* Operation)
    {
        TCheckRecordKey k;
        k.InquireId = Inquiry;
        k.ResultId = Result;
        k.ModifyId = ModifyId;
        k.Date = Today();
        k.OperateType = QLatin1String(Operation);
        return k;
    }
};

// One table: the operation of the record, whether the inquiry is completed (958006 is, 958001
// not), and what stands in both tables after lina passes it.
TEST_F(InquiryEntry, APassWritesTheOfficialRowByOperationAndCompletion)
{
    // The strings hold the one-character codes as the tables store them: execute "2" means a
    // completed inquiry, and operation "1", "2" and "3" mean add, modify and delete.
    struct Case {
        const char* what;
        int inquiry;
        const char* execute;
        const char* operation;
        bool existing;              // an official row to change
        const char* officialAfter;  // status of the result's row ("" gone)
        const char* replacement;    // status of the successor (modify after completion), "" none
    };
    // Completion decides between changing and preserving. On an open inquiry a modify overwrites
    // and a delete removes the row; on a completed one the old row stays, marked 2 (replaced) or 3
    // (deleted), and a modify adds a successor with status 1. A new or changed row is 4 while the
    // inquiry is open and 1 once it is completed.
    const Case cases[] = {
        {"add, open: waits for completion", 958001, "1", "1", false, "4", ""},
        {"add, completed: valid at once", 958006, "2", "1", false, "1", ""},
        {"modify, open: overwritten in place", 958001, "1", "2", true, "4", ""},
        {"modify, completed: replaced", 958006, "2", "2", true, "2", "1"},
        {"delete, open: removed", 958001, "1", "3", true, "", ""},
        {"delete, completed: marked deleted", 958006, "2", "3", true, "3", ""},
    };
    // Each case takes its own result id and its own pair of versions: 9901001 with 63 and 64, then
    // 9901002 with 66 and 67, and so on. Several cases share an inquiry, and a version may be used
    // once per inquiry, so the step must stay larger than the number of records a case inserts.
    qint64 id = 9901000;
    int modify = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        modify += 3;
        if (c.existing)
            Result(c.inquiry, id, "1");
        // An older waiting record of the same result and operation, voided by the pass.
        Record(c.inquiry, id, modify, c.operation, 101.5);
        // The newer record differs from the older one in price, 101.7 against 101.5, so the checks
        // below can tell which of the two was passed.
        Record(c.inquiry, id, modify + 1, c.operation, 101.7);
        ActAs(QStringLiteral("3"));
        // The successor's id is handed to every pass, though a row appears under it only for a
        // modify after completion. In the other cases the check on newId expects nothing there.
        const qint64 newId = id + 500000;
        bank::PassBlock(Key(c.inquiry, id, modify + 1, c.operation), QLatin1String(c.execute), false, 3, Today(), newId)
            .Run();
        EXPECT_EQ(Official(id), QLatin1String(c.officialAfter));
        EXPECT_EQ(Official(newId), QLatin1String(c.replacement));
        if (QLatin1String(c.replacement) == QLatin1String("1")) {
            // The successor carries the passed record's price, not the 100 of the row it replaces.
            EXPECT_EQ(Official(newId, "en_price").toDouble(), 101.7);
            EXPECT_EQ(Official(newId, "l_daily_instruction_no"), QString()) << "a pass copies the record's columns";
        }
        // Modify on an open inquiry keeps the row under its old id, so the new price must show up
        // there: 100 before the pass, 101.7 after it.
        if (QLatin1String(c.operation) == QLatin1String("2") && QLatin1String(c.execute) == QLatin1String("1")) {
            EXPECT_EQ(Official(id, "en_price").toDouble(), 101.7);
        }
        EXPECT_EQ(CheckStatus(id, modify + 1), QStringLiteral("2"));
        // The older record is voided for a modify or delete, since the passed one supersedes it.
        // For an add it stays at 1: passing one add leaves another waiting add untouched.
        EXPECT_EQ(CheckStatus(id, modify), QLatin1String(QLatin1String(c.operation) == QLatin1String("1") ? "1" : "4"));
        // The pass also records who checked: operator 3, not the operator 2 who entered the
        // record.
        EXPECT_EQ(Scalar(QStringLiteral("select l_check_operator from tcheckbankinquireresult where "
                                        "l_inquire_result_id = %1 and l_modify_id = %2")
                             .arg(id)
                             .arg(modify + 1))
                      .trimmed(),
                  QStringLiteral("3"));
    }
}

// The rule is tested on the blocks directly, without a form in between, so the refusals come from
// the back office and do not depend on what a screen offers.
TEST_F(InquiryEntry, TheBackOfficeHoldsTheFourEyesRule)
{
    // zhangwei's own waiting record: he may not pass it, lina may refuse it.
    Record(958001, 9902001, 90, "1", 101.5);
    ActAs(QStringLiteral("2"));
    // The operator acting is also the one who entered the record, and both decisions are refused,
    // the refusal as well as the pass. The last argument is 0 because an add writes no successor
    // and needs no second id.
    EXPECT_THROW(bank::PassBlock(Key(958001, 9902001, 90, "1"), QStringLiteral("1"), false, 2, Today(), 0).Run(), KwError);
    EXPECT_THROW(bank::RefuseBlock(Key(958001, 9902001, 90, "1"), 2, Today()).Run(), KwError);
    // A rejected block must leave both tables as they were: the record still waits and no official
    // row exists. The refusal by operator 3 further down depends on this.
    EXPECT_EQ(CheckStatus(9902001, 90), QStringLiteral("1"));
    EXPECT_EQ(Official(9902001), QString()) << "nothing of the block stays";
    // lina's own (959111) stays hers to wait for another checker.
    ActAs(QStringLiteral("3"));
    // The same rule from the other side: operator 3 entered this record. The identical call is
    // repeated at the end, once the parameter is set, and then succeeds, so the parameter alone
    // makes the difference.
    EXPECT_THROW(bank::PassBlock(Key(959001, 959111, 1, "1"), QStringLiteral("1"), false, 3, Today(), 0).Run(), KwError);
    // A checker decides in his own name only.
    EXPECT_THROW(bank::RefuseBlock(Key(958001, 9902001, 90, "1"), 2, Today()).Run(), KwError);
    bank::RefuseBlock(Key(958001, 9902001, 90, "1"), 3, Today()).Run();
    // A refusal sets status 3, which keeps it apart from a record voided by a newer one (4).
    EXPECT_EQ(CheckStatus(9902001, 90), QStringLiteral("3"));
    // With parameter 30301 "1" a checker may check his own records.
    SetSysParam(30301, QStringLiteral("1"));
    bank::PassBlock(Key(959001, 959111, 1, "1"), QStringLiteral("1"), false, 3, Today(), 0).Run();
    EXPECT_EQ(CheckStatus(959111, 1), QStringLiteral("2"));
}

TEST_F(InquiryEntry, ResultsAndRequestsOnlyOfTheCallersInquiries)
{
    // One set of values serves the whole test; the balance is price times amount, 100.8 × 1000 =
    // 100800. Fund, combination and bond are switched later to suit the other inquiry.
    bank::TInquireResultValues v;
    v.TradeDate = v.FirstSettleDate = Today();
    v.FundId = 3;
    v.CombiId = 311;
    v.InterCode = QStringLiteral("240205IB");
    v.Direction = QStringLiteral("3");
    v.Price = 100.8;
    v.Amount = 1000;
    v.Balance = 100800;
    // zhangwei on lina's inquiry: refused, as a result or a check record.
    ActAs(QStringLiteral("2"));
    // The first call asks for a straight official result, the second for a check record under
    // version 9. Both must fail, so ownership of the inquiry is checked whichever table the block
    // writes to.
    EXPECT_THROW(bank::AddResultBlock(v, 959001, 9903001, false, 0, {}, 2).Run(), KwError);
    EXPECT_THROW(bank::AddResultBlock(v, 959001, 9903001, true, 9, {}, 2).Run(), KwError);
    // On his own a check record in another's name is refused; his own goes in, waiting.
    v.FundId = 1;
    v.CombiId = 121;
    v.InterCode = QStringLiteral("240001IB");
    // Operator 2 is logged in but the block names operator 3. The next line repeats the call with
    // the right operator and the same version 91, which works only because the refused attempt
    // left no record behind.
    EXPECT_THROW(bank::AddResultBlock(v, 958001, 9903002, true, 91, {}, 3).Run(), KwError);
    bank::AddResultBlock(v, 958001, 9903002, true, 91, {}, 2).Run();
    EXPECT_EQ(CheckStatus(9903002, 91), QStringLiteral("1"));
    // Two stations that read the same next version: the second is refused.
    EXPECT_THROW(bank::AddResultBlock(v, 958001, 9903003, true, 91, {}, 2).Run(), KwError);
    // Without the check (60037 naming no inquiry class) a straight result takes the new-row status
    // from the inquiry; under it the back office takes results only through their review.
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = replace(replace(vc_value, 'T', ''), 'a', '') "
                            "where l_serial_no = 60037"));
    // The fourth argument false writes the official row directly, with no version needed. The
    // status becomes 4 rather than 1 because inquiry 958001 is still open.
    bank::AddResultBlock(v, 958001, 9903004, false, 0, {}, 2).Run();
    EXPECT_EQ(Official(9903004), QStringLiteral("4"));
    // Of tbankinquire only the lock and completion of his open versions.
    bank::LockBlock(958001, 1, true).Run();
    EXPECT_EQ(Scalar(QStringLiteral("select c_lock_flag from tbankinquire where l_inquire_id = 958001")).trimmed(),
              QStringLiteral("1"));
    // Two separate conditions are probed: the inquiry must belong to the caller, and it must still
    // be open. 958008 fails on the second.
    EXPECT_THROW(bank::LockBlock(959001, 1, true).Run(), KwError) << "lina's";
    EXPECT_THROW(bank::LockBlock(958008, 1, true).Run(), KwError) << "cancelled";
}

TEST_F(InquiryEntry, ModifyUnderTheCheckLeavesOneWaitingRecordAndDeleteRequestsVoidTheOlder)
{
    ActAs(QStringLiteral("2"));
    bank::TInquireResultValues v;
    v.TradeDate = v.FirstSettleDate = Today();
    v.FundId = 1;
    v.CombiId = 121;
    v.InterCode = QStringLiteral("240001IB");
    v.Direction = QStringLiteral("3");
    v.Price = 101.1;
    v.Amount = 30000;
    v.Balance = 3036000;
    // The version must be read again before each block. Running the first block stores a record
    // under that number, so the next read gives one more; reusing the old number would be refused
    // as a duplicate.
    const int first = bank::NextModifyId(958001);
    bank::ModifyOpenBlock(v, 958001, 958101, true, first, false, {}, 2).Run();
    const int second = bank::NextModifyId(958001);
    EXPECT_EQ(second, first + 1);
    v.Price = 101.05;
    bank::ModifyOpenBlock(v, 958001, 958101, true, second, false, {}, 2).Run();
    // Only one change to a result may wait at a time: the second modify voids the first (4) and
    // takes its place (1).
    EXPECT_EQ(CheckStatus(958101, first), QStringLiteral("4"));
    EXPECT_EQ(CheckStatus(958101, second), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select en_price from tcheckbankinquireresult where l_inquire_result_id = 958101 and "
                                    "l_modify_id = %1")
                         .arg(second))
                  .toDouble(),
              101.05);
    EXPECT_EQ(Official(958101, "en_price").toDouble(), 101.2) << "the official row waits for the pass";
    // Delete requests: the newer voids the older; the repo's bonds go with it.
    const int d1 = bank::NextModifyId(958003);
    bank::DeleteRequestBlock(958003, 958102, d1, true, 2).Run();
    const int d2 = bank::NextModifyId(958003);
    bank::DeleteRequestBlock(958003, 958102, d2, true, 2).Run();
    EXPECT_EQ(CheckStatus(958102, d1), QStringLiteral("4"));
    EXPECT_EQ(CheckStatus(958102, d2), QStringLiteral("1"));
    // The request brings its own copies of the repo's bonds, stored under the request's version.
    // Both bonds must be there under d2, not merely under the voided d1.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcheckinquireresultmortagage where l_inquire_result_id = 958102 "
                                    "and l_modify_id = %1")
                         .arg(d2))
                  .toInt(),
              2);
    // Completion with records waiting is the list's refusal; the block itself completes every
    // open dispensed version and makes the unfinished results valid.
    bank::CompleteBlock(958003).Run();
    // The result was unfinished until the inquiry was completed; completion lifts it to 1 even
    // though the delete request d2 is still waiting.
    EXPECT_EQ(Official(958102), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_execute_status from tbankinquire where l_inquire_id = 958003")).trimmed(),
              QStringLiteral("2"));
    // Without the check a result of a completed inquiry is marked, one of an open one removed.
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = replace(replace(vc_value, 'T', ''), 'a', '') "
                            "where l_serial_no = 60037"));
    // The last argument tells whether the inquiry is completed. 958003 has just been completed
    // above, so the row is kept and marked 3; 958001 is open, so its row disappears. The order
    // matters: before CompleteBlock the first call would describe a different state.
    bank::DeleteResultBlock(958003, 958102, true).Run();
    EXPECT_EQ(Official(958102), QStringLiteral("3"));
    bank::DeleteResultBlock(958001, 958101, false).Run();
    EXPECT_EQ(Official(958101), QString());
}

// The steps build on each other: 21 days is first unknown, then blocked by the parameter, then
// created, then found. Moving the creating call up would turn the earlier answers into "found".
TEST_F(InquiryEntry, TheRepoCodeServiceFindsAndCreatesCodesByDays)
{
    ActAs(QStringLiteral("2"));
    // Both outputs are reset before the reply is read, so an answer lacking a field counts as "not
    // found" and cannot show the code of the previous question. The return code is passed on, but
    // the calls below judge by the fields.
    const auto ask = [](const QString& Tags, QString& Exists, QString& Code) {
        QString reply;
        const int rc = CallService(QStringLiteral("svc_addhgcode"), Tags, reply);
        const TkwPackage p = TkwPackage::CreateFromText(reply);
        Exists = QStringLiteral("0");
        Code.clear();
        p.GetValue(QStringLiteral("IsExist"), Exists);
        p.GetValue(QStringLiteral("vc_inter_code"), Code);
        return rc;
    };
    QString exists, code;
    ask(QStringLiteral("<Days>7</Days><AddFlag>0</AddFlag>"), exists, code);
    EXPECT_EQ(exists, QStringLiteral("1"));
    EXPECT_EQ(code, QStringLiteral("R007IB"));
    // The stock type selects another family of codes: with z, 14 days gives IBO014, whereas the
    // calls without it give codes of the R...IB form.
    ask(QStringLiteral("<Days>14</Days><AddFlag>0</AddFlag><c_stock_type>z</c_stock_type>"), exists, code);
    EXPECT_EQ(code, QStringLiteral("IBO014"));
    ask(QStringLiteral("<Days>21</Days><AddFlag>0</AddFlag>"), exists, code);
    EXPECT_EQ(exists, QStringLiteral("0"));
    // 10105 "0": the back office creates nothing whatever the station asks.
    SetSysParam(10105, QStringLiteral("0"));
    ask(QStringLiteral("<Days>21</Days><AddFlag>1</AddFlag>"), exists, code);
    EXPECT_EQ(exists, QStringLiteral("0"));
    SetSysParam(10105, QStringLiteral("1"));
    // Creation needs both the station's AddFlag 1 and parameter 10105 at "1". The new code is
    // built from the days padded to three digits: 21 becomes R021IB.
    ask(QStringLiteral("<Days>21</Days><AddFlag>1</AddFlag>"), exists, code);
    EXPECT_EQ(exists, QStringLiteral("1"));
    EXPECT_EQ(code, QStringLiteral("R021IB"));
    ask(QStringLiteral("<Days>21</Days><AddFlag>0</AddFlag>"), exists, code);
    EXPECT_EQ(code, QStringLiteral("R021IB")) << "found the next time";
}

// Reduces each message box to its first line, so a comparison does not depend on any further
// lines. A text without a line break comes back whole, and the result keeps one entry per box, so
// the number of boxes is compared too.
QStringList FirstLines(const QStringList& Boxes)
{
    QStringList lines;
    for (const QString& b : Boxes)
        lines << b.section(QLatin1Char('\n'), 0, 0);
    return lines;
}

// The dealer's list row of one inquiry, as the list frame hands it to the form.
class InquiryForm : public InquiryEntry {
protected:
    // Loads the caller's row the way the list does and leaves it in Row. The form keeps a pointer
    // to that dataset, so the tests declare the dataset before the form, which makes it outlive
    // the form.
    void Open(TKwDataSet& Row, int Inquiry)
    {
        ActAs(QStringLiteral("2"));
        // Refreshes the local copies of the reference tables. The tests call Open before
        // constructing the form, so that its fields find current data.
        RefreshMemStore(QStringLiteral("tentrustdirection,tmarketdirection,tstockinfo,tstocktype,tbondproperty,"
                                       "tmarketinfo,tbusinflag,topfundright,tcombi,tfundinfo"));
        bank::TInquireListSettings s;
        s.OperatorNo = QStringLiteral("2");
        s.BusinessDate = GetSystemDate();
        // Builds the rights condition for operator 2 and stores it in the settings. The column
        // carries the alias a, so it must fit the alias used inside the list's own SQL.
        GetRightLimitSQL(s.RightLimit, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("2"),
                         QString());
        // Makes the query synchronous; the record count is read immediately after Open.
        Row.SetSyncReq(true);
        // The list SQL is wrapped in an outer select and narrowed there, so the inner statement
        // runs unchanged, with its rights condition in force.
        Row.SetSQLText(QStringLiteral("select * from (") + bank::InquireListSql(s) +
                       QStringLiteral(") where l_inquire_id = %1").arg(Inquiry));
        Row.Open();
        // ASSERT_EQ needs a function returning void, and it ends only this helper, not the test
        // that called it.
        ASSERT_EQ(Row.RecordCount(), 1);
    }
};

TEST_F(InquiryForm, ABondResultFollowsAmountAndPriceAndLeavesAWaitingRecord)
{
    TKwDataSet row;
    Open(row, 958001);
    bank::TfrmBankInquireResultEdit form(nullptr);
    form.SourceDataSet = &row;
    form.EditMode = 1;
    form.CheckRequired = true;
    form.BusinessClass = QStringLiteral("1");
    form.show();
    // Direction, combination and amount are filled from the inquiry's row when the form is shown;
    // the streamed texts appear only on failure and tell what the direction list was built from.
    EXPECT_EQ(form.fmBondEntrustDirection->GetValue(), QStringLiteral("3"))
        << form.fmBondEntrustDirection->Items().join(QLatin1Char(';')).toStdString()
        << form.fmBondEntrustDirection->InterCode.toStdString() << "/" << form.fmBondEntrustDirection->CombiId.toStdString();
    EXPECT_EQ(form.fmBondCombi->GetValue(), QStringLiteral("121"));
    EXPECT_EQ(form.edtBondInquireAmount->text(), QStringLiteral("50000"));
    EXPECT_FALSE(form.pnlRepoBond->isVisible());
    // Typed as the dealer types them, each field left with Tab.
    form.activateWindow();
    // The form must be the active window for its edits to gain and lose keyboard focus, and
    // leaving a field is what the loop below relies on.
    QApplication::setActiveWindow(&form);
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it. Tab then leaves the field, so the form takes over the amount before the price is
    // entered.
    for (auto [edit, text] : {std::pair{form.edtBondInquireAmount, "10000"}, std::pair{form.edtBondClearPrice, "101.3"}}) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    EXPECT_EQ(form.BondAmountPieces, 10000);
    const double interest = form.GetAccruedInterest(1, QStringLiteral("240001IB"), form.edtBondSettleSpeed->text().toInt());
    QString balance = form.edtBondBalance->text();
    EXPECT_DOUBLE_EQ(balance.remove(QLatin1Char(',')).toDouble(), std::round((101.3 + interest) * 10000 * 100) / 100);
    // The save runs inside the box catcher, so a refusal appears as text in the failure message;
    // an empty list means that the form accepted the input.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { form.btnOkClick(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.result(), int(mrOk));
    // The expected text reads as status 1 (waiting), operation 1 (add) and amount 10000, the typed
    // amount rather than the inquiry's 50000.
    EXPECT_EQ(Scalar(QStringLiteral("select c_status || c_operate_type || '/' || cast(l_amount as integer) from "
                                    "tcheckbankinquireresult where l_inquire_result_id = %1")
                         .arg(form.ResultKey)),
              QStringLiteral("11/10000"));
}

TEST_F(InquiryForm, TheTradeDateHoldsToTheValidDate)
{
    // The following trade day is asked for rather than today plus one, so the test also holds
    // before a weekend or holiday.
    const int today = GetSystemDate(), next = AddTradeDays(today, 1, QStringLiteral("5"), 1);
    Exec(QStringLiteral("update tbankinquire set l_valid_date = %1 where l_inquire_id = 958001").arg(today), QString());
    TKwDataSet row;
    Open(row, 958001);
    bank::TfrmBankInquireResultEdit form(nullptr);
    form.SourceDataSet = &row;
    form.EditMode = 1;
    form.show();
    // Sets the date and then calls the validation directly, without any focus change; the result
    // is the first line of each refusal, empty when the date is accepted.
    const auto refusals = [&](int Date) {
        form.kwdtmpckrTradeDate->setDate(QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd")));
        return FirstLines(testing_support::RefuseBoxesDuring([&] { form.kwdtmpckrTradeDateValidate(); }));
    };
    // The limit is inclusive: with the valid date set to today, today passes and the next trade
    // day is refused.
    EXPECT_EQ(refusals(today), QStringList{});
    EXPECT_EQ(refusals(next), QStringList{QStringLiteral("交易日期不得大于指令有效日期！")});
    const int yesterday = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    EXPECT_EQ(refusals(yesterday), QStringList{QStringLiteral("交易日期不得小于当日！")});
}

TEST_F(InquiryForm, ARepoTakesItsCodeByDaysAndTheInquirysBonds)
{
    TKwDataSet row;
    Open(row, 958003);
    bank::TfrmBankInquireResultEdit form(nullptr);
    form.SourceDataSet = &row;
    form.EditMode = 1;
    form.CheckRequired = true;
    form.BusinessClass = QStringLiteral("2");
    form.show();
    // The form shows the code without its market suffix, while the saved record at the end of the
    // test holds R001IB.
    EXPECT_EQ(form.stxHGCode->text(), QStringLiteral("R001"));
    EXPECT_EQ(form.fmHGEntrustDirection->GetValue(), QStringLiteral("5"));
    ASSERT_EQ(form.lstHgBond->count(), 3);
    // The lines stand under the header's sections, split at "|"; the hidden keys are not drawn.
    const QStringList titles = testing_support::ShownTitles(form.hdrHgBond);
    for (const char* t : {"组合", "代码", "名称", "抵押比例(%)", "券面总额(万元)", "可成交金额(万元)", "托管机构"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(titles.contains(QString())) << "the keys have no shown section";
    {
        // Checks the drawn text, not the stored line: selected fields of the "|"-separated line
        // must be visible in the first row, and the sum line must not show the raw separators.
        const QStringList f = form.MortgageLines()[0].split(QLatin1Char('|'));
        const QString drawn = testing_support::DrawnIn(form.lstHgBond, form.lstHgBond->model()->index(0, 0)).text;
        for (int i : {3, 5, 6, 7})
            EXPECT_TRUE(drawn.contains(f[i])) << drawn.toStdString() << " lacks " << f[i].toStdString();
        const QString sum =
            testing_support::DrawnIn(form.lsbMortagageRepoSum, form.lsbMortagageRepoSum->model()->index(0, 0)).text;
        EXPECT_FALSE(sum.contains(u'|')) << sum.toStdString();
        EXPECT_FALSE(sum.isEmpty());
    }
    // 240205IB at the other custodian goes; the amount follows the two left.
    form.SetMortgageLines({form.MortgageLines()[0], form.MortgageLines()[2]});
    // Removing the middle bond recalculates the amount from the two left. The field counts in
    // units of 10,000, so 1,455.0000 here is saved as 14550000, as the last check shows.
    EXPECT_EQ(form.edtHGBalance->text(), QStringLiteral("1,455.0000"));
    // Tries to put the removed bond back. AddMortgageBondRow returns 0 and the list stays as it
    // was, because a pledged repo may not mix bonds held at two custodians. In the row passed, 600
    // at 97 percent gives 582.
    const QStringList back = FirstLines(testing_support::RefuseBoxesDuring(
        [&] { EXPECT_EQ(form.AddMortgageBondRow(QStringLiteral("1|121|1|240205IB|97|600|582")), 0); }));
    EXPECT_EQ(back, QStringList{QStringLiteral("不允许质押式回购使用分别托管在两家托管机构的债券进行抵押！")});
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { form.btnOkClick(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // Two bonds are stored with the check record: neither the removed one nor the refused one got
    // through.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcheckinquireresultmortagage where l_inquire_result_id = %1")
                         .arg(form.ResultKey)),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_inter_code || '/' || cast(en_balance as integer) from "
                                    "tcheckbankinquireresult where l_inquire_result_id = %1")
                         .arg(form.ResultKey)),
              QStringLiteral("R001IB/14550000"));
}

TEST_F(InquiryEntry, TheBatchExportKeepsRepoResultsAndCountsAmountsInHundreds)
{
    ActAs(QStringLiteral("2"));
    TKwDataSet q;
    q.SetSyncReq(true);
    // The argument is the number of inquiries; the statement then has one date and inquiry
    // parameter pair for each, d0/i0 and d1/i1, and both pairs are filled before opening.
    q.SetSQLText(bank::TfmBankInquireResult::ExportAllSql(2));
    q.ParamByName(QStringLiteral("d0")).Value = Today();
    q.ParamByName(QStringLiteral("i0")).Value = 958001;
    q.ParamByName(QStringLiteral("d1")).Value = Today();
    q.ParamByName(QStringLiteral("i1")).Value = 958003;
    q.Open();
    QStringList rows;
    for (int r = 0; r < q.RecordCount(); ++r)
        rows << q.TextAt(r, 1).trimmed() + QLatin1Char('/') + q.TextAt(r, 6).trimmed();
    // The lists are compared in order, so the sequence of the export is fixed as well as its
    // content.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("958101/200"), QStringLiteral("958102/1000")}))
        << "the repo's result without a bond property stays; replaced and deleted ones do not";
}

TEST_F(InquiryEntry, FieldRules)
{
    struct Limit {
        bool face, modify;
        double total, limit;
        const char* text;
    };
    // A total equal to the limit passes and one above it is refused; a limit of 0 means there is
    // none, so 90000 gives no text. The face flag switches the wording from pieces to face value,
    // and the modify flag to that of a change.
    const Limit limits[] = {
        {false, false, 50000, 50000, ""},
        {false, false, 50001, 50000, "询价总数量(50,001张)不能超过指令询价数量(50,000张)！"},
        {true, true, 501, 500, "修改后的询价券面总额(501万元)不能超过指令券面总额(500万元)！"},
        {false, false, 90000, 0, ""},
    };
    for (const Limit& l : limits)
        EXPECT_EQ(bank::AmountLimitText(l.face, l.modify, l.total, l.limit), QString::fromUtf8(l.text)) << l.total;
    EXPECT_EQ(bank::BalanceLimitText(false, 2000.5, 2000),
              QStringLiteral("询价总金额(2000.50万元)不能超过指令金额(2000.00万元)！"));
    EXPECT_EQ(bank::BalanceLimitText(false, 2000, 2000), QString());
    // The unit is given in pieces of 100 each: 10000 × 100 = 1,000,000, which the text shows as
    // 100万元.
    EXPECT_EQ(bank::LendingUnitText(10000), QStringLiteral("拆借金额应当是最小买卖金额(100万元)的整数倍!"));
    // 128 Chinese characters are 256 GBK bytes (86 of them already pass 256 UTF-8 bytes).
    EXPECT_TRUE(bank::RivalOperatorFits(QString(128, QChar(0x674E))));
    // One character more makes 258 GBK bytes, past the limit of 256.
    EXPECT_FALSE(bank::RivalOperatorFits(QString(129, QChar(0x674E))));
    // Without bonds the sum line still has its full set of separators, with zeros in the totals,
    // so it can be split like any other line.
    EXPECT_EQ(bank::MortgageSumLine({}), QStringLiteral("||||||0|0.0000"));

    // Custodians: 240001IB at "1", 240205IB at "2".
    const QStringList lines{bank::MortgageBondRow(1, 121, QStringLiteral("1"), QStringLiteral("240001IB"), 0.98, 100000)};
    double tradable = 0;
    // 100000 pieces of 100 are 10,000,000 in face value, shown as 1000 in units of 10,000; at a
    // ratio of 0.98, 980 of that is tradable. The optional pointer returns the same 980 as a
    // number.
    EXPECT_EQ(bank::MortgageSumLine(lines, &tradable), QStringLiteral("||||||1000|980.0000"));
    EXPECT_DOUBLE_EQ(tradable, 980);
    // Looks up a bond's custodian in the property table. FindMortgageConflict takes the new bond's
    // custodian as a value and this function for the bonds already in the lines.
    const auto custodian = [this](const QString& Code) {
        return Scalar(QStringLiteral("select c_trustee from tbondproperty where vc_inter_code = '%1'").arg(Code)).trimmed();
    };
    bank::TMortgageBond other;
    other.FundId = 3;
    other.CombiId = 311;
    other.InterCode = QStringLiteral("240205IB");
    other.InvestType = QStringLiteral("1");
    // -2 stands for a different custodian. The existing line belongs to fund 1 and the new bond to
    // fund 3, so the custodian rule applies across funds.
    EXPECT_EQ(bank::FindMortgageConflict(lines, other, custodian(other.InterCode), custodian), -2) << "another fund too";
    const bank::TMortgageBond same = bank::MortgageBondOf(lines[0]);
    // -1 stands for a bond that is already in the lines, here the first line turned back into a
    // bond.
    EXPECT_EQ(bank::FindMortgageConflict(lines, same, custodian(same.InterCode), custodian), -1);
    other.InterCode = QStringLiteral("240210IB");
    // 0 means no conflict, so this bond may join the list.
    EXPECT_EQ(bank::FindMortgageConflict(lines, other, custodian(other.InterCode), custodian), 0);

    // Bond dates: no property warns; an end on the due date refuses, the day before it passes.
    const int end = testing_support::TestBusinessDate().addDays(5).toString(QStringLiteral("yyyyMMdd")).toInt();
    // One day before the bond's end. Run against the same bond, the two dates pin the boundary:
    // due on the end date is refused, due a day earlier is accepted.
    const int before = testing_support::TestBusinessDate().addDays(4).toString(QStringLiteral("yyyyMMdd")).toInt();
    const bank::TBondDateCheck none = bank::CheckMortgageBondDates(QStringLiteral("240220IB"), Today(), end,
                                                                   QStringLiteral("@JJ@"));
    // A bond without maintained properties gives only a warning, with the refusal left empty, so
    // callers must look at the two texts separately.
    EXPECT_TRUE(none.Refusal.isEmpty());
    EXPECT_EQ(none.Warning, QStringLiteral("当前选择的债券【24国开20】的债券属性没有维护。"));
    const bank::TBondDateCheck early = bank::CheckMortgageBondDates(QStringLiteral("249905IB"), Today(), end,
                                                                    QStringLiteral("@JJ@"));
    EXPECT_TRUE(early.Refusal.contains(QStringLiteral("小于等于指令的到期交割日")))
        << early.Refusal.toStdString() << early.Warning.toStdString();
    EXPECT_TRUE(
        bank::CheckMortgageBondDates(QStringLiteral("249905IB"), Today(), before, QStringLiteral("@JJ@")).Refusal.isEmpty());
}

}  // namespace
