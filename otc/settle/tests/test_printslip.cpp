// "打印划款单" on the desk against the demo back office: the slip confirmed in "划款单信息",
// written from the shipped template, shown in "打印预览"; printed, its status and number
// recorded; closed unprinted, nothing changes.
#include "otc/settle/printslip.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/worddocument.h"
#include "orders/services/views/tests/viewdesk.h"
#include "otc/settle/outoleprint.h"
#include "otc/settle/outselectbank.h"
#include "otc/settle/outsettlemg.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace otc;

namespace {

// The slip's text: its blocks and table rows, one a line.
QString SlipText(const QString& File)
{
    // Each block gives its own text first and then its rows, the cells joined by a bar, so a row
    // of cells A and B reads "A|B". An expected string can therefore match within one cell but not
    // across two.
    TWordDocument doc;
    doc.Open(File);
    QString text;
    for (const TWordBlock& b : doc.Blocks()) {
        text += b.Text + QLatin1Char('\n');
        for (const QStringList& r : b.Rows)
            text += r.join(u'|') + QLatin1Char('\n');
    }
    return text;
}

// Adds to the desk fixture what a slip needs: a scratch directory for the output, the template
// where the program looks for it, a PDF printer, a route for SQL and the cached tables. The
// directory is a member, so each test starts with an empty one, and it is removed with the
// fixture.
class PrintSlip : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // QTemporaryDir makes its directory on construction. A failed assertion in SetUp keeps the
        // test body from running, so no slip is written to a path that does not exist.
        ASSERT_TRUE(out_.isValid());
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/templates/outsettle/划款单.dotx");
        const QString here = ProgramFile(QStringLiteral("templates/outsettle/划款单.dotx"));
        // QFile::copy makes no directories, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(here).absolutePath());
        // When both paths are the same the template is already in place. QFile::copy does not
        // overwrite, so a template copied by an earlier test stays and the copy does nothing.
        if (here != shipped)
            QFile::copy(shipped, here);
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        ActAs(QStringLiteral("1"));
        RefreshMemStore(QStringLiteral("tsysparameter,tdictionary,topmenurights,topfundright,tbusinflag,tstockinfo,"
                                       "tentrustdirection,ttraderival"));
        // The file given to the PDF printer comes from Pdf(), and Print later finds the printer in
        // the list by that same path. Changing one without the other would leave nothing to
        // select.
        skin_->dir().writeFile(QStringLiteral("config/printer.ini"), ("[Pdf]\nFile=" + Pdf() + "\n").toUtf8());
    }
    void TearDown() override
    {
        // The runner sits in the host's state, not in the fixture, so it would stay set after this
        // test. It is removed before the base class tears down.
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    QString Pdf() const { return out_.filePath(QStringLiteral("slip.pdf")); }
    static QString Value(const QString& Sql)
    {
        TKWQuery q;
        q.SetSQLText(Sql);
        q.Open();
        return q.RecordCount() ? q.Fields(0).AsString().trimmed() : QStringLiteral("<none>");
    }
    // Gives "slip number|cash status|fund counter" for the DVP buy. A null number counts as 0, a
    // null status as '0' and a null counter as 1. The counter holds the next number to hand out:
    // "0|0|1" before any print, and "1|3|2" once slip 1 is printed.
    static QString State()
    {
        return Value(QStringLiteral("select nvl(l_paper_no, 0) || '|' || nvl(c_cash_status, '0') from tpendsettle where "
                                    "l_serial_no = 192401")) +
               QLatin1Char('|') + Value(QStringLiteral("select nvl(l_paper_no, 1) from tfundinfo where l_fund_id = 1"));
    }
    // Clicks "打印划款单" on the record (the DVP buy unless told), confirms the payee and answers the preview.
    // Asked: the question answered "是" before the payee dialog, its text.
    void Print(TfmOutSettleMg& Desk, bool Printed, QString& Payee, QString& Shown, int Serial = 192401,
               QString* Asked = nullptr)
    {
        // The button works on the record the list stands on, so the list is moved first. A fatal
        // assertion in this helper leaves only the helper. The test goes on with Payee and Shown
        // as they were.
        ASSERT_TRUE(Desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), Serial));
        ASSERT_TRUE(Desk.btnPrint->isEnabled());
        const QString pdf = Pdf();
        // Only defined at this point; it runs inside the click at the end of Print, when the
        // dialog is open. What it fills is captured by reference, which holds because that click
        // does not return before the dialogs are done.
        const auto confirm = [&, Printed, pdf](QWidget* w) {
            auto* bank = qobject_cast<TfmOutSelectBank*>(w);
            ASSERT_TRUE(bank) << w->metaObject()->className();
            EXPECT_EQ(bank->windowTitle(), QStringLiteral("划款单信息"));
            // Read before "OK" is clicked, while the dialog still shows the account it proposed.
            // The form is "account number|account name".
            Payee = bank->edtRevID->text() + QLatin1Char('|') + bank->edtRevAccountName->text();
            // The answer to the preview is set up before "OK" is clicked. Once this handler
            // returns, the print runs on by itself and the test gets no other chance to prepare
            // for the next window.
            testing_support::WhenModal(
                [&, Printed, pdf](QWidget* p) {
                    auto* view = qobject_cast<TfmOutOlePrint*>(p);
                    ASSERT_TRUE(view) << p->metaObject()->className();
                    EXPECT_EQ(view->windowTitle(), QStringLiteral("打印预览"));
                    // The text is taken before any printing, so the unprinted and the printed run
                    // are compared on the same content.
                    Shown = view->memoView->toPlainText();
                    if (Printed) {
                        // The printer is found by its data, the PDF path, not by its caption.
                        // findData gives -1 for an unknown path, which would leave nothing
                        // selected. The change handler is called directly so that the choice has
                        // taken effect before the print button is clicked.
                        view->cbbPrinters->setCurrentIndex(view->cbbPrinters->findData(pdf));
                        view->cbbPrintersChange();
                        view->btnPrint->click();
                    }
                    // Without printing, closing is the only answer the preview gets, and that is
                    // what must leave the database as it was.
                    view->close();
                },
                w);
            bank->btnOk->click();
        };
        // With a question in front there are three windows in a row: the question, the payee
        // dialog and the preview. Each handler sets up the next one before it clicks its own
        // button.
        if (Asked)
            testing_support::WhenModal([&, confirm](QWidget* q) {
                *Asked = testing_support::BoxText(q);
                testing_support::WhenModal(confirm);
                testing_support::Child<QPushButton>(q, "btnYes")->click();
            });
        else
            testing_support::WhenModal(confirm);
        // The whole print happens inside this call, the handlers above answering its windows, so
        // the results can be checked as soon as it returns.
        Desk.btnPrint->click();
    }
    QTemporaryDir out_;
};

// Both runs use one desk and one record. The unprinted run comes first, because it must leave
// "0|0|1", which is also the starting point of the printed run.
TEST_F(PrintSlip, APrintedSlipRecordsItsStatusAndNumberAnUnprintedOneNothing)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    // The pattern is filled in when the slip is written: the server's date, the fund's code and
    // the slip number. For slip 1 of fund HY001 it gives a folder named after the day holding
    // HY001_1.docx.
    desk.Personal.printPath = out_.filePath(QStringLiteral("#YYYYMMDD/#FUNDCODE_#NO.docx"));
    ASSERT_EQ(State(), QStringLiteral("0|0|1"));
    QString payee, shown;
    Print(desk, false, payee, shown);
    EXPECT_EQ(payee, QStringLiteral("2000100010001|恒远稳健增长混合DVP资金户"));
    // The amount must appear twice, in capital numerals and in figures: 1,012,500.00 reads as one
    // million twelve thousand five hundred yuan exactly.
    EXPECT_TRUE(shown.contains(QStringLiteral("壹佰零壹万贰仟伍佰元整"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("1,012,500.00"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("中央国债登记结算有限责任公司"))) << shown.toStdString();
    EXPECT_EQ(State(), QStringLiteral("0|0|1")) << "closed unprinted: no status, no number";

    Print(desk, true, payee, shown);
    EXPECT_TRUE(QFile::exists(Pdf()));
    // Taken from the server's clock, not the workstation's, since the two may be on different
    // days.
    const QString day = GetServerDateTime().date().toString(u"yyyyMMdd");
    EXPECT_TRUE(QFile::exists(out_.filePath(day + QStringLiteral("/HY001_1.docx"))))
        << "the slip file named by the pattern, the fund's code from the cache";
    EXPECT_EQ(State(), QStringLiteral("1|3|2")) << "printed: status 3, slip 1, the counter moved by one";
    // State() has looked at the database; this looks at the desk's own list. The record is located
    // again because reading the list anew can move its position.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    EXPECT_EQ(desk.CurrentRecord().Get("l_paper_no"), QStringLiteral("1")) << "the list read again";
}

// "历史交收查询" prints yesterday's DVP buy as the current desk does: its number and status are
// written to the history table, the fund's counter moves.
TEST_F(PrintSlip, TheHistoryDeskPrintsAPastDaysSlip)
{
    // The second argument selects the history desk; the other tests pass 0 for the current one.
    TfmOutSettleMg desk(nullptr, 1, QString());
    desk.Personal.printPath = out_.filePath(QStringLiteral("#NO.docx"));
    // This record's cash is settled, so the list has to include settled records before Print can
    // locate it.
    desk.chkCshSettled->click();
    // The same three values as State(), but number and status come from the history table. The
    // counter is still the one in tfundinfo, so current and past slips of a fund draw on a single
    // sequence.
    const auto state = [] {
        return Value(QStringLiteral("select nvl(l_paper_no, 0) || '|' || nvl(c_cash_status, '0') from thispendsettle "
                                    "where l_serial_no = 192391")) +
               QLatin1Char('|') + Value(QStringLiteral("select nvl(l_paper_no, 1) from tfundinfo where l_fund_id = 1"));
    };
    ASSERT_EQ(state(), QStringLiteral("0|0|1"));
    QString payee, shown, asked;
    // The last argument tells Print to expect the question about settled cash. Without it the
    // payee handler would meet the question box and fail its cast.
    Print(desk, true, payee, shown, 192391, &asked);
    EXPECT_TRUE(asked.contains(QStringLiteral("资金已交收，继续打印吗？"))) << asked.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("506,000.00"))) << shown.toStdString();
    EXPECT_EQ(state(), QStringLiteral("1|3|2")) << "printed: status 3, slip 1, the counter moved by one";
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192391));
    EXPECT_EQ(desk.CurrentRecord().Get("l_paper_no"), QStringLiteral("1")) << "the history list read again";
    EXPECT_FALSE(desk.pModifyPaperNo->isEnabled()) << "the number is never typed in on the history desk";
}

// The ways a print stops before anything is written, each with what the user is told.
TEST_F(PrintSlip, APrintThatStopsWritesNothing)
{
    const struct {
        const char* name;
        int serial;
        const char* setup;
        const char* told;  // the message, empty for a silent stop
        bool cancel;       // "取消" in "划款单信息"
        bool statusFails;  // the transfer status cannot be written
    } cases[] = {
        {"a business without a slip rule", 192409, nullptr, "该业务暂时不支持划款单打印!", false, false},
        {"the payee dialog cancelled", 192401, nullptr, "", true, false},
        {"printed, but the transfer status refused", 192401, nullptr, "更新资金划拨状态失败refused", false, true},
        // Last: its change stays.
        {"DVP paid in without the fund's DVP account", 192401,
         "update tpendsettle set c_cash_direction = '1' where l_serial_no = 192401; delete from tbankaccount where "
         "l_serial_no = 1901",
         "找不到对应的DVP账号信息，请在银行账号信息中维护！", false, false},
    };
    // The cases share one database, and a change made by one is still there for the next. Each has
    // to leave the number at 0 and the counter at 1, or the checks of the following case would
    // fail too.
    for (const auto& c : cases) {
        if (c.setup)
            bo_.exec(QString::fromUtf8(c.setup));
        // Opened after the case's setup, so that its list, and the record copied from it, hold the
        // changed values.
        TfmOutSettleMg desk(nullptr, 0, QString());
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), c.serial)) << c.name;
        // The print is called directly with its callbacks filled in by the test, so no payee
        // dialog or preview opens and the only boxes are the print's own messages.
        TSlipDesk d;
        d.Row = desk.CurrentRecord();
        d.Settings.groupByFund = QStringLiteral("1");
        d.Settings.slipMarksTransfer = QStringLiteral("1");
        d.PrintPath = out_.filePath(QStringLiteral("#NO.docx"));
        bool previewed = false;
        // The assignment is also the return value: it notes that the preview was reached and
        // answers that the slip was printed.
        d.Preview = [&](const QString&, const QString&) { return previewed = true; };
        // The error text is appended to the print's own message, which is why the expected text of
        // that case ends in "refused".
        d.UpdateCashStatus = [&](const QString&, QString& Error) {
            Error = QStringLiteral("refused");
            return !c.statusFails;
        };
        d.SelectPayee = [&](std::vector<TFormField>&, int, const TPayeeQuery&) { return !c.cancel; };
        QStringList seen;
        // An answer is prepared only where a message is expected. For a silent stop the list stays
        // empty and its join equals the empty expected text.
        if (*c.told)
            testing_support::AnswerBoxes(&seen, 1);
        PrintTransferSlip(d);
        EXPECT_EQ(seen.join(u'/'), QString::fromUtf8(c.told)) << c.name;
        // The flag doubles as the expected value. The other cases stop before the preview, while
        // the refused status is met only after the slip was shown and reported as printed.
        EXPECT_EQ(previewed, c.statusFails) << c.name;
        // This holds for the refused status as well: although the preview answered "printed",
        // neither the slip number nor the fund's counter has moved.
        EXPECT_EQ(Value(QStringLiteral("select nvl(l_paper_no, 0) from tpendsettle where l_serial_no = %1").arg(c.serial)),
                  QStringLiteral("0"))
            << c.name;
        EXPECT_EQ(Value(QStringLiteral("select nvl(l_paper_no, 1) from tfundinfo where l_fund_id = 1")), QStringLiteral("1"))
            << c.name;
    }
}

// A pledged repo whose buy-back leg settles DVP: its slip follows the first leg's after a page
// break, paid back from the DVP account, under the next number; both numbers recorded.
TEST_F(PrintSlip, TheBuyBackSlipJoinsTheRepos)
{
    // Both legs are changed before the desk opens, because the print works from a record copied
    // out of the desk's list.
    bo_.exec(QStringLiteral("update tpendsettle set l_busin_flag = 41204, c_settle_type = '3' where l_serial_no = 192403"));
    bo_.exec(QStringLiteral("update tpendsettle set c_cash_direction = '2' where l_serial_no = 192402"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    TSlipDesk d;
    d.Row = desk.CurrentRecord();
    d.Settings.groupByFund = QStringLiteral("1");
    d.Settings.repoSlip = QStringLiteral("1");
    d.PrintPath = out_.filePath(QStringLiteral("repo.docx"));
    QString shown;
    // The file is read inside the callback, at the moment the user would see it, so the text is
    // that of the joined slip.
    d.Preview = [&](const QString& File, const QString&) {
        shown = SlipText(File);
        return true;
    };
    d.SelectPayee = [](std::vector<TFormField>&, int, const TPayeeQuery&) { return true; };
    ASSERT_TRUE(PrintTransferSlip(d));
    EXPECT_TRUE(shown.contains(QStringLiteral("恒远稳健增长混合-从DVP账户划回至主账户"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("2,001,013.70"))) << "the buy-back amount";
    EXPECT_TRUE(shown.contains(QStringLiteral("2,000,000.00"))) << "the first leg's";
    // One print hands out two numbers in order: 1 to the first leg, whose record was selected, and
    // 2 to the buy-back.
    EXPECT_EQ(Value(QStringLiteral("select nvl(l_paper_no, 0) from tpendsettle where l_serial_no = 192402")),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select nvl(l_paper_no, 0) from tpendsettle where l_serial_no = 192403")),
              QStringLiteral("2"));
}

// A reverse repo's first leg (41202) and its buy-back (41203), outside and on DVP, and a paying
// account whose look-up fails: what the slip reads, which payer the dialog gets, which numbers
// are recorded ("first leg|buy-back|fund counter").
TEST_F(PrintSlip, ReverseReposAndAFailingPayerLookUp)
{
    // Each case from unnumbered legs settled outside and a fresh counter; the desk settles both legs.
    const char* const reverse =
        "insert or ignore into tbusinflag (l_busin_flag, vc_busin_name, c_status, c_busin_type) values (41202, "
        "'银行间质押式回购融券', '1', '1'), (41203, '银行间质押式回购融券到期', '1', '1'); insert or ignore into "
        "totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class, "
        "c_judge_available, c_execute_type, c_cahsettle_flag, c_secrsettle_flag, l_settle_flag, l_settle_fail_flag, "
        "c_settle_process) values ('settle_41202_5_2', '', '', 41202, '5', '2', '0', '1', '1', '1', 72402, 0, '3'), "
        "('settle_41203_5_2', '', '', 41203, '5', '2', '0', '1', '1', '1', 72402, 0, '3'); "
        "update tpendsettle set l_busin_flag = 41202, c_cash_direction = '2' where l_serial_no = 192402; update "
        "tpendsettle set l_busin_flag = 41203, c_cash_direction = '1' where l_serial_no = 192403; update tpendsettle "
        "set l_paper_no = 0, c_settle_type = '1' where l_serial_no in (192402, 192403); update tfundinfo set "
        "l_paper_no = null where l_fund_id = 1; ";
    // The numbers read "first leg|buy-back|counter". "0|1|2" means only the buy-back got a slip,
    // number 1, and the next is 2. "1|2|3" means both legs were numbered by one print.
    const struct {
        const char* name;
        const char* setup;  // after the reverse repo's flags
        const char* p40711;
        QStringList shown;   // in the slip
        QStringList absent;  // not in it
        bool payer;          // the dialog gets a paying account
        const char* told;    // the message before the dialog
        const char* numbers;
    } cases[] = {
        {"outside: the buy-back leg's amount and date under its own number",
         "",
         "1",
         {QStringLiteral("2,001,013.70")},
         {QStringLiteral("2,000,000.00")},
         true,
         "",
         "0|1|2"},
        {"on DVP, the buy-back DVP too: its slip joined, paid back into the main account",
         "update tpendsettle set c_settle_type = '3' where l_serial_no in (192402, 192403)",
         "1",
         {QStringLiteral("2,000,000.00"), QStringLiteral("2,001,013.70"), QStringLiteral("-从DVP账户划回至主账户")},
         {},
         true,
         "",
         "1|2|3"},
        {"on DVP, the buy-back outside: its slip bought back from the counterparty",
         "update tpendsettle set c_settle_type = '3' where l_serial_no = 192402",
         "1",
         {QStringLiteral("2,000,000.00"), QStringLiteral("2,001,013.70"), QStringLiteral("融资回购24国开05"),
          QStringLiteral("结算方式:见款付券")},
         {QStringLiteral("-从DVP账户划回至主账户")},
         true,
         "",
         "1|2|3"},
        // Last: the table stays broken.
        {"the custody look-up failing: told, printed without a payer",
         "alter table tasset rename column vc_intrabank_no to vc_intrabank_gone",
         "0",
         {QStringLiteral("2,001,013.70")},
         {},
         false,
         "找不到对应的托管帐户信息.",
         "0|1|2"},
    };
    for (const auto& c : cases) {
        // The common script goes first, since it puts both legs back to outside settlement and
        // would undo a case's change to DVP. It runs once for each case on the same database,
        // hence "insert or ignore" for its rows. It clears the numbers and sets the counter to
        // null, which reads as 1.
        bo_.exec(QString::fromUtf8(reverse) + QString::fromUtf8(c.setup));
        TfmOutSettleMg desk(nullptr, 0, QString());
        // The first leg is selected in each case, even where the slip shows only the buy-back. The
        // print finds the second leg by itself.
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402)) << c.name;
        TSlipDesk d;
        d.Row = desk.CurrentRecord();
        d.Settings.groupByFund = QString::fromUtf8(c.p40711);
        d.Settings.repoSlip = QStringLiteral("1");
        d.PrintPath = out_.filePath(QStringLiteral("reverse.docx"));
        QString shown, payer;
        d.Preview = [&](const QString& File, const QString&) {
            shown = SlipText(File);
            return true;
        };
        // The fields are read as they reach the payee dialog and left unchanged. An empty sPayID
        // means that no paying account was found.
        d.SelectPayee = [&](std::vector<TFormField>& F, int, const TPayeeQuery&) {
            payer = GetSlipFieldValue(F, QStringLiteral("sPayID"));
            return true;
        };
        QStringList seen;
        if (*c.told)
            testing_support::AnswerBoxes(&seen, 1);
        // A failed payer look-up does not stop the print: the user is told, and the call still
        // succeeds and numbers the slip.
        EXPECT_TRUE(PrintTransferSlip(d)) << c.name;
        EXPECT_EQ(seen.join(u'/'), QString::fromUtf8(c.told)) << c.name;
        for (const QString& t : c.shown)
            EXPECT_TRUE(shown.contains(t)) << c.name << ": " << t.toStdString() << "\n" << shown.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(shown.contains(t)) << c.name << ": " << t.toStdString();
        EXPECT_EQ(!payer.isEmpty(), c.payer) << c.name << ": " << payer.toStdString();
        // Each of the three tables is pinned to one record by its key, so the join gives a single
        // row, and all numbers are read at once.
        EXPECT_EQ(Value(QStringLiteral("select nvl(a.l_paper_no, 0) || '|' || nvl(b.l_paper_no, 0) || '|' || "
                                       "nvl(f.l_paper_no, 1) from tpendsettle a, tpendsettle b, tfundinfo f where "
                                       "a.l_serial_no = 192402 and b.l_serial_no = 192403 and f.l_fund_id = 1")),
                  QString::fromUtf8(c.numbers))
            << c.name;
    }
}

// A record whose cash is settled asks first; "否" ends the print before anything is prepared.
TEST_F(PrintSlip, ASettledRecordAsksBeforeItsSlip)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    // setChecked does not emit clicked, so the list is refreshed by hand before the settled record
    // is looked up.
    desk.chkCshSettled->setChecked(true);
    desk.RefreshSettleList(false);
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192412));
    ASSERT_TRUE(desk.btnPrint->isEnabled());
    // Every box raised during the click is refused and its text returned. Exactly one text means
    // the print ended at the question and raised no further box.
    const QStringList asked = testing_support::RefuseBoxesDuring([&] { desk.btnPrint->click(); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("资金已交收，继续打印吗？"))) << asked[0].toStdString();
    EXPECT_EQ(Value(QStringLiteral("select nvl(l_paper_no, 0) from tpendsettle where l_serial_no = 192412")),
              QStringLiteral("0"));
}

}  // namespace
