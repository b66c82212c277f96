// "交收延期" against the demo back office: what a direct deferral moves by business, TA type and
// parameter 60488 (records and frozen cash), the dialog's date rule, the packages a reviewed
// deferral sends record by record, the desk's checks and the fence's own refusal.
#include "otc/settle/outdelaysettle.h"

#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "orders/services/views/tests/viewdesk.h"
#include "otc/settle/outsettlemg.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QPushButton>

using namespace otc;

namespace {

// Fixture for the deferral tests. A test sets the operator with Be and the parameters with Param,
// runs the dialog through Defer and then asks At which serials now carry the date Later(). An
// empty list therefore means that nothing moved.
class DelaySettle : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // State() is shared beyond this object, so the runner set here stays in force until
        // TearDown takes it out again.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        Be("1");
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the runner goes first, then the base class cleans
        // up.
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    void Be(const char* Operator)
    {
        ActAs(QString::fromLatin1(Operator));
        // Reloaded after the switch, so that what follows works with the tables as they stand for
        // the new operator.
        RefreshMemStore(QStringLiteral("topmenurights,topfundright,tsysparameter,tbusinflag,tfundinfo"));
    }
    void Param(int No, const char* Value)
    {
        // "insert or replace" lets a test set the same number repeatedly, as the case loop does
        // with 60488. The reload afterwards is needed because the row is changed in the back
        // office, behind the loaded copy.
        bo_.exec(
            QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (%1, '%2', '')")
                .arg(No)
                .arg(QLatin1String(Value)));
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    // Serials of Table whose DateColumn is Date, in order.
    QStringList At(const char* Table, const char* DateColumn, int Date)
    {
        TKWQuery q;
        // The two-argument arg fills %1 and %2 in one pass and leaves %3 for the date. The "order
        // by" matters, because callers compare the result with lists written in serial order.
        q.SetSQLText(QStringLiteral("select l_serial_no from %1 where %2 = %3 order by l_serial_no")
                         .arg(QLatin1String(Table), QLatin1String(DateColumn))
                         .arg(Date));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
        return out;
    }
    // Dates are compared as yyyyMMdd numbers: 4 January 2027 is 20270104.
    static int Today() { return testing_support::TestBusinessDate().toString(u"yyyyMMdd").toInt(); }
    // The nine days are added to the date, not to the number, so month ends carry over: 20270128
    // gives 20270206.
    static int Later() { return testing_support::TestBusinessDate().addDays(9).toString(u"yyyyMMdd").toInt(); }
    // The dialog over Serial, the date Later() typed, "确定"; its answer.
    int Defer(int Serial, const std::function<int(const QString&, const QString&, QString&)>& Send = {})
    {
        TfmOutDelaySettle dialog(nullptr, Serial, QStringLiteral("5"));
        // Without Send the dialog keeps its own sender and the packages reach the back office.
        // With one, the test receives each package and decides the answer itself.
        if (Send)
            dialog.Send = Send;
        dialog.show();
        dialog.dtpNewSettle->setDate(testing_support::TestBusinessDate().addDays(9));
        dialog.btnOkClick();
        return dialog.result();
    }
};

// Which records and frozen cash a direct deferral moves: the TA group by the fund's TA type,
// both legs of a transfer unless 60488 is "1", an ordinary record alone.
TEST_F(DelaySettle, ADirectDeferralMovesTheRecordsSettledTogether)
{
    // With 30224 at "0" the dates are changed as soon as the dialog is confirmed. At "1", as in
    // later tests, only packages are sent.
    Param(30224, "0");  // the demo reviews deferrals
    // A dividend of fund 1 due with the subscriptions, and its frozen cash.
    bo_.exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                            "l_basecombi_id, en_settle_balance, c_cash_direction, c_market_no, l_trade_date, l_settle_date, "
                            "c_status, c_busin_class, c_cashsettle_flag, c_stocksettle_flag, c_clear_speed, "
                            "c_cash_enable_change_flag) select 192499, l_date, '192469', 71909, 1, 111, 1000, '1', '6', "
                            "l_trade_date, l_settle_date, '1', 'A', '1', '0', '0', '1' from tpendsettle where l_serial_no = "
                            "192404"));
    // The expiry is copied from the due date of 192404, and fund and flag are those of the
    // dividend above. So 192494 must move when 192499 does, and stay when TA type "0" leaves the
    // dividend out.
    bo_.exec(QStringLiteral("insert into tcashfrozendetail (l_serial_no, l_fund_id, l_busin_flag, l_cash_expire_date) "
                            "select 192494, 1, 71909, l_settle_date from tpendsettle where l_serial_no = 192404"));
    // taType is written to the fund and p60488 to the parameter before the deferral. moved and
    // frozen are the complete lists expected afterwards, in serial order; an empty frozen means no
    // frozen cash may move.
    struct Case {
        const char* what;
        int serial;
        const char* taType;
        const char* p60488;
        QStringList moved, frozen;
    };
    // The cases come in pairs that differ in little: 192404 runs under both TA types, and the
    // transfer 192407/192408 runs with 60488 at "0" from one leg and at "1" from the other.
    const Case cases[] = {
        {"TA type 1: all three TA flags of the fund",
         192404,
         "1",
         "0",
         {"192404", "192405", "192499"},
         {"192491", "192492", "192494"}},
        {"TA type 0: the flag alone", 192404, "0", "0", {"192404", "192405"}, {"192491", "192492"}},
        {"both legs of a transfer", 192407, "1", "0", {"192407", "192408"}, {}},
        {"60488: the leg alone", 192408, "1", "1", {"192408"}, {}},
        {"an ordinary record", 192410, "1", "0", {"192410"}, {}},
    };
    // Read before the loop, because the deferrals change this very column and the old date would
    // be lost.
    TKWQuery due;
    due.SetSQLText(QStringLiteral("select l_settle_date from tpendsettle where l_serial_no = 192404"));
    due.Open();
    const int today = due.Fields(0).AsString().toInt();
    // Rows are found by the date Later(), so one that was moved by mistake is put back as well. %2
    // stands twice in the text and a single argument fills both places.
    const auto restore = [this, today](const char* Table, const char* Column) {
        bo_.exec(QStringLiteral("update %1 set %2 = %3 where %2 = %4")
                     .arg(QLatin1String(Table), QLatin1String(Column))
                     .arg(today)
                     .arg(Later()));
    };
    // Each pass has to end with the dates put back, or the rows moved by one case would show up in
    // the lists of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bo_.exec(
            QStringLiteral("update tfundinfo set c_tasettle_type = '%1' where l_fund_id = 1").arg(QLatin1String(c.taType)));
        Param(60488, c.p60488);
        QStringList seen;
        // Set up before Defer, because a box would open while the dialog is being confirmed. An
        // empty seen afterwards shows that the deferral went through without a message.
        testing_support::AnswerBoxes(&seen, 0);
        EXPECT_EQ(Defer(c.serial), int(mrOk));
        EXPECT_EQ(seen, QStringList());
        // The whole list is compared, so one record too many fails just as one too few does.
        EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), c.moved);
        EXPECT_EQ(At("tcashfrozendetail", "l_cash_expire_date", Later()), c.frozen);
        // Every record moved was due today.
        restore("tcashfrozendetail", "l_cash_expire_date");
        restore("tpendsettle", "l_settle_date");
    }
}

// Tomorrow by the calendar is proposed; no date and today are refused and the dialog stays.
TEST_F(DelaySettle, TheDialogProposesTomorrowAndRefusesTodayOrNoDate)
{
    // Built here and not through Defer, since the test needs the dialog before the first click and
    // after each refusal.
    TfmOutDelaySettle dialog(nullptr, 192409, QStringLiteral("5"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("交收延期"));
    EXPECT_EQ(dialog.dtpNewSettle->date(), testing_support::TestBusinessDate().addDays(1));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    // Today is the boundary: the new date must be later than the business date, so an equal one is
    // refused too.
    dialog.dtpNewSettle->setDate(testing_support::TestBusinessDate());
    dialog.btnOkClick();
    // Unticking the picker is what "no date" means here. The second message asks for a date,
    // though the last one set was today.
    dialog.dtpNewSettle->SetChecked(false);
    dialog.btnOkClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("新交收日期不能小于等于当前业务日期."), QStringLiteral("请选择日期.")}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), QStringList());
}

// Under review every record of the batch goes as its own package to "svc_SettleChk"; the
// first refusal stops the rest, a busy record is told as such; the dialog answers OK.
TEST_F(DelaySettle, AReviewedDeferralSendsAPackagePerRecord)
{
    Param(30224, "1");
    struct Sent {
        QString service;
        TkwPackage package;
    };
    QList<Sent> sent;
    // Counts packages from 1. At 0 nothing is refused, because the package is added before the
    // comparison and the size is then at least 1.
    int refuseAt = 0;
    QString refusal;
    // Everything is captured by reference, so the loop below changes refuseAt and refusal without
    // building a new sender. The package is recorded before it is refused, which is why a refusal
    // at the first still leaves one in sent.
    const auto send = [&](const QString& Service, const QString& Request, QString& Reply) {
        sent << Sent{Service, TkwPackage::CreateFromText(Request)};
        if (int(sent.size()) == refuseAt) {
            Reply = refusal;
            return -1;
        }
        return 0;
    };
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 0);
    EXPECT_EQ(Defer(192404, send), int(mrOk));
    EXPECT_EQ(seen, QStringList());
    // An ASSERT, because both entries are indexed below.
    ASSERT_EQ(sent.size(), 2) << "fund 1's two subscriptions due that day";
    QStringList names;
    // Names are gathered in package order, so the comparison fails on a field that is added,
    // dropped, renamed or put elsewhere.
    for (int i = 0; i < sent[0].package.Count(); ++i)
        names << sent[0].package.Item(i).Name;
    EXPECT_EQ(names, (QStringList{"l_serial_no", "l_date", "l_settle_flag", "c_deal_type", "en_occur_balance",
                                  "l_occur_amount", "en_subject_balance", "l_operator_no", "c_check_status", "l_subject_no",
                                  "vc_remark", "l_check_date", "l_check_operator", "l_original_settle_date",
                                  "l_deferred_settle_date", "vc_deferred_remark", "l_trade_date", "en_price"}));
    const auto value = [](const TkwPackage& P, const char* Name) {
        QString v;
        P.GetValue(QString::fromLatin1(Name), v);
        return v;
    };
    EXPECT_EQ(sent[0].service, QStringLiteral("svc_SettleChk"));
    EXPECT_EQ(value(sent[0].package, "l_serial_no"), QStringLiteral("192404"));
    EXPECT_EQ(value(sent[1].package, "l_serial_no"), QStringLiteral("192405"));
    EXPECT_EQ(value(sent[0].package, "c_deal_type"), QStringLiteral("4"));
    EXPECT_EQ(value(sent[0].package, "l_operator_no"), QStringLiteral("1"));
    // l_date carries the current business date, while the date typed in the dialog travels in
    // l_deferred_settle_date.
    EXPECT_EQ(value(sent[0].package, "l_date"), QString::number(Today()));
    EXPECT_EQ(value(sent[0].package, "l_deferred_settle_date"), QString::number(Later()));
    EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), QStringList()) << "nothing moves before the review";

    struct Case {
        const char* reply;
        QString told;
    };
    // A reply with Oracle's lock error ORA-00054 is replaced by the busy hint. Any other text is
    // quoted after the general failure line, as "(5)无权限" shows.
    for (const Case& c : {Case{"ORA-00054: resource busy", QStringLiteral("提示|请稍后再处理，其他操作员正在操作!")},
                          Case{"(5)无权限", QStringLiteral("提示|操作失败!\n(5)无权限")}}) {
        // Needed for refuseAt to work: with the two packages of the first run still in the list,
        // the next would be the third and never match 1.
        sent.clear();
        refuseAt = 1;
        refusal = QString::fromUtf8(c.reply);
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1, nullptr, true);
        // The dialog answers mrOk even when a package was refused, so its result alone does not
        // tell whether the deferral was filed.
        EXPECT_EQ(Defer(192404, send), int(mrOk));
        EXPECT_EQ(sent.size(), 1) << "stopped at the first refusal";
        ASSERT_EQ(seen.size(), 1);
        // Carriage returns are dropped so that both kinds of line ending match. The added newline
        // demands that the expected text ends its line, while further lines may follow. The copy
        // is there because remove changes the string in place.
        EXPECT_TRUE(QString(seen[0]).remove(QLatin1Char('\r')).startsWith(c.told + QLatin1Char('\n')))
            << seen[0].toStdString();
    }
}

// The packages the dialog sends are what the back office files; nothing moves until a second
// settler passes them, and his trace-back moves the dates back.
TEST_F(DelaySettle, AReviewedDeferralMovesOnItsPass)
{
    Param(30224, "1");
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 0);
    // No sender is given, so the dialog's own one files the two records for real.
    EXPECT_EQ(Defer(192404), int(mrOk));
    EXPECT_EQ(seen, QStringList());
    EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), QStringList());
    // The review uses the same service and deal type "4" as the filing; c_check_status tells the
    // actions apart, "2" for the pass and "0" for the trace-back.
    const auto review = [](int Serial, const char* Action, QString& Reply) {
        TkwPackage p;
        p.SetValue(QStringLiteral("l_serial_no"), QString::number(Serial));
        p.SetValue(QStringLiteral("c_deal_type"), QStringLiteral("4"));
        p.SetValue(QStringLiteral("c_check_status"), QString::fromLatin1(Action));
        p.SetValue(QStringLiteral("l_check_operator"), QStringLiteral("5"));
        return CallService(QStringLiteral("svc_SettleChk"), p.GetText(), Reply);
    };
    QString reply;
    // The package already names operator 5 as the checker, yet operator 1 is still acting and is
    // refused. The same package is accepted once Be("5") has switched.
    EXPECT_NE(review(192404, "2", reply), 0) << "admin filed it himself";
    Be("5");
    for (int serial : {192404, 192405})
        EXPECT_EQ(review(serial, "2", reply), 0) << serial << reply.toStdString();
    EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), (QStringList{"192404", "192405"}));
    // Only one of the two is traced back, which shows that records filed together are still
    // reviewed one by one.
    EXPECT_EQ(review(192405, "0", reply), 0) << reply.toStdString();
    EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), QStringList{"192404"});
}

// The desk's checks before the dialog, and the fence: without "6", or while deferrals are
// reviewed, a station's own statement cannot move a due date.
TEST_F(DelaySettle, TheDeskChecksAndTheFenceRefusesWithoutTheRight)
{
    {
        TfmOutSettleMg desk(nullptr, 0, QString());
        // click() flips a box rather than setting it. The Locate calls below need settled and
        // unchecked records to be in the list.
        for (TKwCheckBox* b : {desk.chkCshSettled, desk.chkStkSettled, desk.chkCshUnCheck, desk.chkStkUnCheck})
            b->click();
        struct Case {
            int serial;
            bool offered;
        };
        // The settled sell, the traced-back buy and the one under review are not offered.
        for (const Case& c : {Case{192409, true}, Case{192412, false}, Case{192413, false}, Case{192414, false}}) {
            // Locate makes the record current, and the button is judged for the current record. If
            // it failed, the button would still speak for another row, hence the ASSERT.
            ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), c.serial));
            EXPECT_EQ(desk.btnDelay->isEnabled(), c.offered) << c.serial;
        }
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192414));
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        // Called directly although the button is disabled for this record, so the function's own
        // check is what refuses: it shows the message and returns false.
        EXPECT_FALSE(RunDelaySettle(desk.CurrentRecord(), false, nullptr));
        EXPECT_EQ(seen, QStringList{QStringLiteral("记录交收未复核,不能延期交收.")});
    }
    // One statement serves all the refusals, so only the operator and the parameter differ. The
    // desk offers 192409 for deferral, so the record itself is no obstacle.
    const QString move = QStringLiteral("update tpendsettle set l_settle_date = %1 where l_serial_no = 192409").arg(Later());
    for (const char* op : {"5", "4"}) {
        Be(op);
        // Takes "6" from operator 5 only; operator 4 is tried with the rights he has. The second
        // pass merely writes the same value again.
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '12345' where l_operator_no = 5 and "
                                "vc_menu_no = '2029'"));
        EXPECT_THROW(
            {
                TKWQuery q;
                q.SetSQLText(move);
                q.ExecSQL();
            },
            KwError)
            << op;
    }
    // Back to the operator whose direct deferrals succeed when 30224 is "0"; now the parameter
    // alone makes the difference.
    Be("1");
    Param(30224, "1");
    EXPECT_THROW(
        {
            TKWQuery q;
            q.SetSQLText(move);
            q.ExecSQL();
        },
        KwError);
    // Checked once after all three attempts: an exception alone would not prove that the date was
    // left as it was.
    EXPECT_EQ(At("tpendsettle", "l_settle_date", Later()), QStringList());
}

}  // namespace
