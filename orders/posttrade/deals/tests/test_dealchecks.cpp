// The check pages of the deal windows on the demo desk: the entrust list and the two
// fixed-income lists by history, boxes, combinations and 30301, each statement through the
// gate; what the gate lets a trader mark and void; the withdraw asked first and undone when
// it does not go; the trace-back, the trade ticket, the saved boxes; the condition dialogs.

#include "orders/posttrade/deals/bulkentructioncheck.h"
#include "orders/posttrade/deals/bulktradedealex.h"
#include "orders/posttrade/deals/checkqrydlgs.h"
#include "orders/posttrade/deals/fixedincomecheck.h"
#include "orders/posttrade/deals/fixedincomedealex.h"
#include "orders/posttrade/cashtransfer.h"
#include "orders/posttrade/directcashtransfer.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "backoffice/core/servicekit.h"
#include "framework/ui/forms/worddocument.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/templatepublic.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace orders;
using testing_support::WhenModal;
using testing_support::WhenModalNamed;

namespace {

// Drives the deal check pages against the demo desk that ViewDesk sets up. The helpers work on
// both sides: Listed, RowOf and Select go through a page's own data set and grid, while Value and
// EntrustStatus read the back office database directly, so a test can compare what a page shows
// with what is stored. Refusal sends a statement through the runner that SetUp installs, and so
// learns what the gate says to it. A box or dialog runs inside the click that opens it, so its
// answer has to be armed before that click.
class DealCheckDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // These tables are read from memory by the pages. A test that changes rights or the
        // operator afterwards has to refresh the table concerned again before it builds its page,
        // or the page works from the earlier rows.
        RefreshMemStore(QStringLiteral("tsysparameter,tdictionary,topmenurights,tstockholder,tentruststockholder,"
                                       "ttradeseat,ttraderival,tentrustdirection,tstockinfo,topfundright,"
                                       "toperconfigure"));
        // The main program's ExecuteSQL: the block through the gate as the station.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        // The runner sits in the host's shared state, not in the fixture, so it would outlast this
        // test. It goes before the base desk is taken down, the reverse of the order in SetUp.
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    // Gives the field's values as a set: the order of the rows is lost, and a value listed twice
    // looks the same as one listed once. Tests of the order look at the SQL text instead.
    static QSet<QString> Listed(const TDealCheckPage& page, const char* field)
    {
        QSet<QString> got;
        for (int r = 0; r < page.kwqyApplyExeInfo->RecordCount(); ++r)
            got.insert(page.Text(r, field));
        return got;
    }
    // First row whose text equals the value, or -1 when the list has none. Callers check for -1
    // before they use the result as a row number.
    static int RowOf(const TDealCheckPage& page, const char* field, const QString& value)
    {
        for (int r = 0; r < page.kwqyApplyExeInfo->RecordCount(); ++r)
            if (page.Text(r, field) == value)
                return r;
        return -1;
    }
    // Makes the matching row current, as a click in the grid would, so that the page's buttons and
    // actions work on it. The data set's row number serves as the model's row. A failed assertion
    // leaves only this helper; the calling test goes on with whatever row was current before.
    static void Select(TDealCheckPage& page, const char* field, const QString& value)
    {
        const int row = RowOf(page, field, value);
        ASSERT_GE(row, 0) << field << "=" << value.toStdString();
        page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(row, 0));
    }
    // Reads one value straight from the back office's database, past the page and its memory
    // tables. It comes back as text, whatever the column's type, so statuses and serial numbers
    // are compared as strings.
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    QString EntrustStatus(int serial)
    {
        return Value(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = %1").arg(serial));
    }
    // The statement run as the station runs it: the database's refusal, or empty.
    static QString Refusal(const QString& sql)
    {
        // A refusal arrives as an exception, and its UTF-8 text becomes the result. Anything not
        // derived from std::exception passes through and fails the test.
        try {
            ExecuteSqlWithLog(sql, QString(), QString(), 0, 0, QString());
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
};

// Today's and yesterday's entrusts by the two boxes and a chosen combination; the order and
// the tables follow the history flag.
TEST_F(DealCheckDesk, EntrustListByHistoryBoxesAndCombinations)
{
    // One page serves all the cases. Each case sets the history flag, both boxes and the
    // condition, so nothing carries over from the case before.
    TBulkEntructionCheckForm page(nullptr, QStringLiteral("1"));
    // With both boxes clear the list leaves out 964003, the dealt entrust, and 964004, the
    // withdrawn one; each box brings its own back. Combination 121 holds all five and 111 none. In
    // history 964009 shows only once the dealt box is ticked.
    struct Case {
        bool history, dealt, cancelled;
        const char* combis;
        QSet<QString> serials;
    } cases[] = {
        {false, false, false, "", {"964001", "964002", "964005"}},
        {false, true, false, "", {"964001", "964002", "964003", "964005"}},
        {false, false, true, "", {"964001", "964002", "964004", "964005"}},
        {false, true, true, "121", {"964001", "964002", "964003", "964004", "964005"}},
        {false, true, true, "111", {}},
        {true, false, false, "", {}},
        {true, true, false, "121", {"964009"}},
    };
    for (const Case& c : cases) {
        page.HistoryFlag = c.history;
        page.ckbDealed->setChecked(c.dealt);
        page.ckbCancel->setChecked(c.cancelled);
        // The commas around both sides make instr match whole ids: for 121 it looks for ",121," in
        // ",121," and gives 1, while an id of 12 would look for ",12," and give 0. Without them 12
        // would be found inside 121. An empty list of combinations sets no condition at all.
        page.ConditionText =
            *c.combis ? QStringLiteral("instr(',%1,', ','||a.L_BASECOMBI_ID||',') > '0' ").arg(QLatin1String(c.combis))
                      : QString();
        const std::string what = std::string("history ") + (c.history ? "1" : "0") + " dealt " + (c.dealt ? "1" : "0") +
                                 " cancelled " + (c.cancelled ? "1" : "0") + " combis " + c.combis;
        const QString sql = page.ListSql();
        // History reads the entrusts and the instructions from other tables under the same aliases
        // a and c, which is why a condition written on a, like the one above, works in both modes.
        EXPECT_EQ(sql.contains(QStringLiteral("from thisentrusts a")), c.history) << what;
        EXPECT_EQ(sql.contains(QStringLiteral("from thisinstruction c")), c.history) << what;
        EXPECT_TRUE(sql.endsWith(c.history ? QStringLiteral("order by a.l_entrust_serial_no desc")
                                           : QStringLiteral("order by a.l_daily_instruction_no desc")))
            << what;
        ASSERT_NO_THROW(page.RefreshList()) << what;
        QSet<QString> got;
        // The desk's list may hold entrusts other than the ones prepared for this test, so only
        // serials that begin with 9640 are compared.
        for (const QString& s : Listed(page, "L_ENTRUST_SERIAL_NO"))
            if (s.startsWith(QStringLiteral("9640")))
                got.insert(s);
        EXPECT_EQ(got, c.serials) << what;
    }
    // The sub-selects bring the line's statuses and counterparty.
    page.HistoryFlag = false;
    // The last case left the condition on combination 121 and the history flag on. Both are reset
    // before the refresh, or 964001, an entrust of today, would not be found.
    page.ConditionText.clear();
    page.RefreshList();
    const int row = RowOf(page, "L_ENTRUST_SERIAL_NO", QStringLiteral("964001"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(page.Text(row, "C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("3"));
    EXPECT_EQ(page.Text(row, "C_DEAL_EXECUTE_STATUS"), QStringLiteral("2"));
    // FindField gives null for a column the statement did not return, so this checks that the
    // column itself is absent, not that it is empty.
    EXPECT_FALSE(page.kwqyApplyExeInfo->FindField(QStringLiteral("C_INVEST_TYPE"))) << "40301 is 0: no such column";
}

// The deal list by history and "显示已回溯"; the review list by its boxes and 30301, as lina
// and as the maker himself.
TEST_F(DealCheckDesk, FixedIncomeListsByModeBoxesAndReviewParameter)
{
    {
        // The inner block ends the deal page before the operator, his rights and 30301 are changed
        // for the review lists below.
        TFixedIncomeCheckForm deals(nullptr, QStringLiteral("1"));
        // GS0003 is the traced-back deal and shows only with the box ticked. The deals listed here
        // belong to neither 111 nor 112, so that condition empties the list even with the box on.
        struct Case {
            bool history, traced;
            const char* combis;
            QSet<QString> dealNos;
        } cases[] = {
            {false, false, "", {"GS0001", "GS0002"}},
            {false, true, "", {"GS0001", "GS0002", "GS0003"}},
            {false, true, "111,112", {}},
            {true, true, "", {}},
        };
        for (const Case& c : cases) {
            deals.HistoryFlag = c.history;
            deals.ckbDealed->setChecked(c.traced);
            // The same whole-id match as on the entrust page, but the combination is read from
            // alias d here. A condition made for one page does not fit the other's statement.
            deals.ConditionText =
                *c.combis ? QStringLiteral("instr(',%1,', ','||d.L_BASECOMBI_ID||',') > '0' ").arg(QLatin1String(c.combis))
                          : QString();
            const std::string what = std::string("history ") + (c.history ? "1" : "0") + " traced " +
                                     (c.traced ? "1" : "0") + " combis " + c.combis;
            EXPECT_EQ(deals.ListSql().contains(QStringLiteral("thisrealdeal b")), c.history) << what;
            ASSERT_NO_THROW(deals.RefreshList()) << what;
            EXPECT_EQ(Listed(deals, "VC_DEAL_NO"), c.dealNos) << what;
        }
    }
    // With 30301 at 0 a maker does not see his own records: operator 2 gets an empty list where
    // operator 3 gets 964301 and 964302. At 1 he sees them too. The passed box adds 964303. Rows
    // that name no class take "I"; the "E" window lists 964390 alone, and that record is missing
    // from every "I" row.
    struct Review {
        const char* op;
        const char* p30301;
        bool passed;
        QSet<QString> confirms;
        const char* busin = "I";  // the window's class: "E" on the bulk-trade window
    } reviews[] = {
        {"3", "0", false, {"964301", "964302"}},
        {"3", "0", true, {"964301", "964302", "964303"}},
        {"2", "0", true, {}},
        {"2", "1", false, {"964301", "964302"}},
        {"3", "0", true, {"964390"}, "E"},
        {"2", "0", false, {}, "E"},
    };
    // A bulk-trade confirmation of zhangwei's waiting on 930001: listed on its own window only.
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_fund_id, "
                            "l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, en_balance, "
                            "en_amount, en_price, l_input_operator, l_check_operator, c_check_status, "
                            "l_daily_instruction_no, l_index_daily_modify, c_busin_class) select l_date, 964390, 0, 1, "
                            "121, '1', '600036SS', '1', '1', 335000, 10000, 33.5, 2, 0, '1', 930001, 1, 'E' from "
                            "tcheckoutconfirm where l_confirm_no = 964301"));
    // lina's query right on 利率债组合, which the list asks for beside her review right.
    Exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 3 and c_layer = '3' and "
                        "l_combi_id = 121"),
         QStringLiteral("topfundright"));
    // The order inside the loop matters: parameter first, then the operator, then his rights
    // loaded again, and only then the page, which is built new for each case.
    for (const Review& r : reviews) {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30301")
                 .arg(QLatin1String(r.p30301)),
             QStringLiteral("tsysparameter"));
        ActAs(QString::fromLatin1(r.op));
        RefreshMemStore(QStringLiteral("topfundright"));
        TFixedIncomeCheckForm page(nullptr, QStringLiteral("2"), QString::fromLatin1(r.busin));
        page.chkCheck->setChecked(r.passed);
        ASSERT_NO_THROW(page.RefreshList());
        const std::string what = std::string(r.busin) + " as " + r.op + " 30301 " + r.p30301 + (r.passed ? " passed" : "");
        EXPECT_EQ(Listed(page, "L_CONFIRM_NO"), r.confirms) << what;
        // The exclusion of the maker is a term in the statement itself. It has to be there
        // whenever 30301 is 0, whoever is asking, and gone when it is 1.
        EXPECT_EQ(page.ListSql().contains(QStringLiteral("c.l_operator_no <>")), QLatin1String(r.p30301) == u"0") << what;
    }
}

// What the station may write of the entrusts and review records, whoever sends it.
TEST_F(DealCheckDesk, GateLetsATraderMarkOnlyHisOpenBulkEntrusts)
{
    // Serial 2 loses its business class so that the last case has an entrust that is not a bulk
    // trade. Its operator is still 2, so the class is what the case turns on.
    Exec(QStringLiteral("update tentrusts set c_busin_class = '' where l_entrust_serial_no = 2"),
         QStringLiteral("tentrusts"));
    // The cases run in order and build on each other. 964002 goes from 4 to 3 and back to 4, and
    // 964001 from 6 to 3 and back to 6, so the later refusals meet the entrusts in their first
    // status. Moving a row changes what the ones after it start from.
    struct Case {
        const char* what;
        const char* op;
        int serial;
        const char* status;
        bool refused;
    } cases[] = {
        {"his reported entrust marked", "2", 964002, "3", false},
        {"and given its status back", "2", 964002, "4", false},
        {"a partly dealt one marked", "2", 964001, "3", false},
        {"back to partly dealt", "2", 964001, "6", false},
        {"a done entrust", "2", 964003, "3", true},
        {"a withdrawn entrust", "2", 964004, "3", true},
        {"straight to withdrawn", "2", 964002, "9", true},
        {"another trader's entrust", "3", 964002, "3", true},
        {"an entrust of no bulk trade", "2", 2, "3", true},
    };
    for (const Case& c : cases) {
        ActAs(QString::fromLatin1(c.op));
        // The statement comes from the form's own static method, so the gate is tried with the
        // block the form builds, without a page or a selected row. Only whether it was refused is
        // compared; the text is there for the failure message.
        const QString why = Refusal(TBulkEntructionCheckForm::EntrustStatusBlock(c.serial, QString::fromLatin1(c.status)));
        EXPECT_EQ(!why.isEmpty(), c.refused) << c.what << ": " << why.toStdString();
    }
    // Matches record 964303 only while its status is 2, passed. Operator 3 has to be tried first:
    // had her statement gone through, the record would already stand at 4 and the maker's would
    // find no row.
    const QString voidPassed = QStringLiteral("update tcheckoutconfirm a set a.c_check_status = '4', a.l_check_operator = "
                                              "'%1' where a.l_confirm_no = 964303 and a.c_check_status = '2'");
    ActAs(QStringLiteral("3"));
    EXPECT_FALSE(Refusal(voidPassed.arg(3)).isEmpty()) << "lina voids no record of zhangwei's lines";
    ActAs(QStringLiteral("2"));
    EXPECT_TRUE(Refusal(voidPassed.arg(2)).isEmpty());
    // Status and operator are joined into one value: "42" is status 4 set by operator 2. A void
    // that had gone through for operator 3 would read "43".
    EXPECT_EQ(Value(QStringLiteral("select c_check_status || l_check_operator from tcheckoutconfirm where l_confirm_no = "
                                   "964303")),
              QStringLiteral("42"));
}

// Declined: untouched. Failed: its own status back. Withdrawn: the back office's status.
TEST_F(DealCheckDesk, WithdrawAskedFirstAndUndoneWhenItDoesNotGo)
{
    TBulkEntructionCheckForm page(nullptr, QStringLiteral("1"));
    page.show();
    Select(page, "L_ENTRUST_SERIAL_NO", QStringLiteral("964001"));
    ASSERT_TRUE(page.btnBack->isEnabled());
    QString asked;
    // Armed before the click because the question is modal: btnBackClick does not return until
    // somebody has answered it.
    WhenModal([&](QWidget* box) {
        asked = box->windowTitle();
        static_cast<QDialog*>(box)->reject();
    });
    page.btnBackClick();
    EXPECT_EQ(asked, QStringLiteral("撤单确认"));
    EXPECT_EQ(EntrustStatus(964001), QStringLiteral("6")) << "declined: as it was";

    // The service now answers with a failure, so the page has already been told to go ahead when
    // the withdraw goes wrong. It then has to put the entrust's status back.
    bo_.office().loadScript(R"({"services": {"svc_urgent_del": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    QStringList seen;
    Select(page, "L_ENTRUST_SERIAL_NO", QStringLiteral("964001"));
    // Two boxes follow each other within one click. The answer to the second is armed while the
    // question is still open, because the failure box comes up as soon as the question is
    // accepted.
    WhenModal([&](QWidget* box) {
        testing_support::AnswerBoxes(&seen, 1, box);
        static_cast<QDialog*>(box)->accept();
    });
    page.btnBackClick();
    EXPECT_TRUE(seen.value(0).startsWith(QStringLiteral("委托异常撤单下达失败:"))) << seen.join(u'|').toStdString();
    // 964001 is partly dealt, status 6, and so tells a real restore from a fixed reset: a page
    // that wrote back 4, the status of a reported entrust, would pass with 964002 but not here.
    EXPECT_EQ(EntrustStatus(964001), QStringLiteral("6")) << "failed: its own status back, not 4";

    // A new script for the same service takes the failure away, so this withdraw goes through and
    // 964002 ends at 9.
    bo_.office().loadScript(R"({"services": {"svc_urgent_del": {"delayMs": 0}}})");
    QString outcome;
    Select(page, "L_ENTRUST_SERIAL_NO", QStringLiteral("964002"));
    WhenModal([&](QWidget* box) {
        WhenModal(
            [&](QWidget* result) {
                outcome = testing_support::BoxText(result);
                testing_support::CloseBox(result);
            },
            box);
        static_cast<QDialog*>(box)->accept();
    });
    page.btnBackClick();
    EXPECT_TRUE(outcome.contains(QStringLiteral("撤单下达成功。"))) << outcome.toStdString();
    EXPECT_EQ(EntrustStatus(964002), QStringLiteral("9"));
    // Withdrawn entrusts are listed only with this box ticked. Without it and the refresh, Select
    // would not find 964002.
    page.ckbCancel->setChecked(true);
    page.RefreshList();
    Select(page, "L_ENTRUST_SERIAL_NO", QStringLiteral("964002"));
    EXPECT_FALSE(page.btnBack->isEnabled()) << "a withdrawn entrust";
}

TEST_F(DealCheckDesk, TraceBackRefusalsAndTheTicket)
{
    TFixedIncomeCheckForm page(nullptr, QStringLiteral("1"));
    page.show();
    QStringList seen;
    Select(page, "VC_DEAL_NO", QStringLiteral("GS0001"));
    ASSERT_TRUE(page.btnBack->isEnabled());
    // One answer is enough here, since the trace-back asks no question first. The texts gather in
    // the same list over both clicks, so the second outcome is at index 1.
    testing_support::AnswerBoxes(&seen, 1);
    page.btnBackClick();
    EXPECT_EQ(seen.value(0), QStringLiteral("回溯对应的成交确认出错。")) << "its transfer went out";
    Select(page, "VC_DEAL_NO", QStringLiteral("GS0002"));
    testing_support::AnswerBoxes(&seen, 1);
    page.btnBackClick();
    EXPECT_EQ(seen.value(1), QStringLiteral("回溯对应的成交确认成功"));
    EXPECT_FALSE(Listed(page, "VC_DEAL_NO").contains(QStringLiteral("GS0002")));
    // A click, not setChecked, so that the page's own click handling runs. The test does not
    // refresh the list itself, so the traced deal must come back through that.
    page.ckbDealed->click();
    const int traced = RowOf(page, "VC_DEAL_NO", QStringLiteral("GS0002"));
    ASSERT_GE(traced, 0);
    // The data set holds a code for validity while the grid shows words and colour. The field's
    // index is also its column in the model, which is how the shown text is reached.
    TKwField* valid = page.kwqyApplyExeInfo->FindField(QStringLiteral("C_VALID"));
    EXPECT_EQ(page.dsApplyExeInfo->index(traced, valid->Index()).data().toString(), QStringLiteral("已回溯"));
    EXPECT_EQ(page.dsApplyExeInfo->index(traced, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    Select(page, "VC_DEAL_NO", QStringLiteral("GS0002"));
    EXPECT_FALSE(page.btnBack->isEnabled());
    EXPECT_FALSE(page.kwbitPrint->isEnabled());

    // The ticket of GS0001 under the save folder, named by its deal number.
    QTemporaryDir saves;
    // The save folder is a temporary one and goes away with the test, ticket included. The
    // template folder is looked for beside the test program.
    SetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), saves.path());
    SetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"),
                     QCoreApplication::applicationDirPath() + QStringLiteral("/templates/bankticket"));
    Select(page, "VC_DEAL_NO", QStringLiteral("GS0001"));
    QString caption;
    // The preview is rejected, yet the file is expected below: the ticket is written whether or
    // not the preview is accepted.
    WhenModal([&](QWidget* view) {
        caption = view->windowTitle();
        static_cast<QDialog*>(view)->reject();
    });
    page.kwbitPrintClick();
    EXPECT_EQ(caption, QStringLiteral("打印预览"));
    EXPECT_TRUE(QFile::exists(saves.filePath(QStringLiteral("上交所固定收益传真GS0001.docx"))));
    // The companion file's table-row item: the deal's line under the detail table's titles.
    TWordDocument filled;
    filled.Open(saves.filePath(QStringLiteral("上交所固定收益传真GS0001.docx")));
    QList<QStringList> detail;
    // Each table overwrites the one before, so detail ends up with the last table of the document:
    // one row of titles and one for the deal.
    for (const TWordBlock& b : filled.Blocks())
        if (b.IsTable)
            detail = b.Rows;
    ASSERT_EQ(detail.size(), 2);
    EXPECT_EQ(detail[0].value(0), QStringLiteral("证券代码"));
    EXPECT_EQ(detail[1].value(2), QStringLiteral("2000.00"));
    EXPECT_FALSE(detail[1].value(0).isEmpty());
    // The ticket's fields are also filled directly for the selected deal, GS0001. A fixed date
    // makes the text predictable: 9 March 2026 is written without leading zeros.
    TKwDataSet ticket;
    page.FillTicketRow(ticket, QDate(2026, 3, 9));
    EXPECT_EQ(ticket.FieldByName(QStringLiteral("l_date")).AsString(), QStringLiteral("2026年3月9日"));
    EXPECT_EQ(ticket.FieldByName(QStringLiteral("L_AMOUNT")).AsString(), QStringLiteral("2000.00"));
    EXPECT_EQ(ticket.FieldByName(QStringLiteral("C_ENTRUST_DIRECTION")).AsString(), QStringLiteral("债券买入"));
    EXPECT_EQ(ticket.FieldByName(QStringLiteral("L_ENTRUST_SERIAL_NO")).AsString(), QStringLiteral("GS0001"));
}

// A back office that refuses in its reply's row: the trace-back and the review show the
// failure, not the success.
TEST_F(DealCheckDesk, ARefusalInTheReplysRowIsShownAsAFailure)
{
    // Each row holds a whole scenario, down to the page method to call. boxes counts the boxes
    // that will appear, and the outcome is the last of them: index 0 for the trace-back, index 1
    // for the review, whose question comes first.
    const struct {
        const char* name;
        const char* service;
        const char* mode;
        const char* op;  // who works the page: zhangwei traces his deal back, lina reviews his record
        const char* field;
        const char* value;
        void (TFixedIncomeCheckForm::*click)();
        int boxes;        // answered: the review asks first
        const char* box;  // the outcome's box
    } cases[] = {
        {"trace-back", "svc_WthdrwDeal", "1", "2", "VC_DEAL_NO", "GS0002", &TFixedIncomeCheckForm::btnBackClick, 1,
         "回溯对应的成交确认出错。"},
        {"review", "svc_checkconfirm", "2", "3", "L_CONFIRM_NO", "964301", &TFixedIncomeCheckForm::btnCheckClick, 2,
         "复核权限不足"},
    };
    // lina's query right on 利率债组合, which the review list asks for beside her review right.
    Exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 3 and c_layer = '3' and "
                        "l_combi_id = 121"),
         QStringLiteral("topfundright"));
    for (const auto& c : cases) {
        // The call itself succeeds; the refusal, code 8, is in the row of the reply. A page that
        // looked only at whether the call went through would report success. The trace-back shows
        // its own general text, the review the text from the reply.
        bo_.services().add(QString::fromLatin1(c.service), [](const ServiceRequest&) {
            return ServiceReply::carray(servicekit::ErrReply(8, QStringLiteral("复核权限不足")));
        });
        ActAs(QString::fromLatin1(c.op));
        RefreshMemStore(QStringLiteral("topfundright"));
        TFixedIncomeCheckForm page(nullptr, QString::fromLatin1(c.mode));
        page.show();
        Select(page, c.field, QString::fromLatin1(c.value));
        QStringList seen;
        testing_support::AnswerBoxes(&seen, c.boxes);
        (page.*c.click)();
        EXPECT_EQ(seen.value(c.boxes - 1), QString::fromUtf8(c.box)) << c.name;
    }
}

// The boxes and the interval per mode: nothing kept shows unchecked and 60; what the page had
// when it went comes back, the timer at its interval; the amount title by the unit.
TEST_F(DealCheckDesk, SettingsKeptPerModeAndTheAmountUnit)
{
    {
        // The page keeps its settings when it is destroyed, so this block has to end before the
        // next page of the same mode is built. The first checks need a desk with nothing kept yet.
        TFixedIncomeCheckForm first(nullptr, QStringLiteral("1"));
        EXPECT_FALSE(first.chkAutoRefresh->isChecked());
        EXPECT_EQ(first.seInterval->value(), 60);
        first.ckbDealed->setChecked(true);
        first.chkAutoRefresh->setChecked(true);
        first.seInterval->setValue(7);
    }
    TFixedIncomeCheckForm again(nullptr, QStringLiteral("1"));
    EXPECT_TRUE(again.ckbDealed->isChecked());
    EXPECT_TRUE(again.tmrAutoRefresh->isActive());
    // The box counts in seconds and the timer in milliseconds: 7 becomes 7000.
    EXPECT_EQ(again.tmrAutoRefresh->interval(), 7000);
    TFixedIncomeCheckForm review(nullptr, QStringLiteral("2"));
    EXPECT_FALSE(review.chkAutoRefresh->isChecked()) << "the other mode keeps its own";

    // Set after the page was built, so the refresh must read the unit again for both the title and
    // the figures. GS0001 has an amount of 2000, shown as 200.0 in this unit, ten to one.
    SetOperatorParam(QStringLiteral("FixedIncomeConfirm"), QStringLiteral("AmountUnitShow"), QStringLiteral("1"));
    again.RefreshList();
    const int amount = again.kwqyApplyExeInfo->FindField(QStringLiteral("L_DEAL_AMOUNT"))->Index();
    EXPECT_EQ(again.dsApplyExeInfo->headerData(amount, Qt::Horizontal).toString(), QStringLiteral("成交数量(手)"));
    EXPECT_EQ(again.dsApplyExeInfo->index(RowOf(again, "VC_DEAL_NO", QStringLiteral("GS0001")), amount).data().toString(),
              QStringLiteral("200.0"));

    // The entrust page's timer follows its box from the start.
    TBulkEntructionCheckForm entrusts(nullptr, QStringLiteral("1"));
    EXPECT_EQ(entrusts.tmrAutoRefresh->interval(), entrusts.seInterval->value() * 1000);
}

// A passed review books the maker's deal; with 60254 on its settlement goes to the fund-transfer
// library as a recorded deal's does, and a refusal of the library is added to the box.
class ReviewPassDesk : public DealCheckDesk {
protected:
    void SetUp() override
    {
        // The library as the program loads it, from beside it.
        const QString library = QFileInfo(ExecutableFilePath()).path() + QStringLiteral("/libcashwire.so");
        // RTLD_NOW resolves every symbol at once, so a library that cannot be used fails here with
        // its reason and the test body does not run. The handle is dropped, so the library stays
        // loaded for the rest of the process.
        ASSERT_TRUE(::dlopen(QFile::encodeName(library).constData(), RTLD_NOW)) << dlerror();
        DealCheckDesk::SetUp();
        orders::InstallDirectCashTransfer();
        // lina reviews zhangwei's line 964151, left undealt, in three records of 500.
        Exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 3 and c_layer = '3' and "
                            "l_combi_id = 121"),
             QStringLiteral("topfundright"));
        // The line and its stock row go back to undealt, and the day's amounts below to zero, so
        // that reviews can still book deals on it.
        for (const char* table : {"tinstruction", "tinstructionstock"})
            bo_.exec(QStringLiteral("update %1 set c_deal_execute_status = '1' where l_daily_instruction_no = 964151")
                         .arg(QLatin1String(table)));
        bo_.exec(QStringLiteral("update tinstructionstock set l_today_deal_amount = 0, en_today_deal_balance = 0 where "
                                "l_daily_instruction_no = 964151"));
        // The third record is copied through a temporary table, so that its number and deal number
        // can be changed before it is inserted beside the original. The other columns come along
        // without being named.
        bo_.exec(QStringLiteral("create temp table copied as select * from tcheckoutconfirm where l_confirm_no = 964302"));
        bo_.exec(QStringLiteral("update copied set l_confirm_no = 964305, vc_deal_no = 'GS0015'"));
        bo_.exec(QStringLiteral("insert into tcheckoutconfirm select * from copied"));
        bo_.exec(QStringLiteral("drop table copied"));
        // Each of the three records gets 500 at 100.52, which makes 50260, so every case reviews
        // the same amount on the same line.
        bo_.exec(QStringLiteral("update tcheckoutconfirm set en_amount = 500, en_balance = 50260 where l_confirm_no in "
                                "(964301, 964302, 964305)"));
        // The operator changes only after the data is ready, and the rights are loaded last so
        // that they are the reviewer's.
        ActAs(QStringLiteral("3"));
        RefreshMemStore(QStringLiteral("topfundright"));
    }
    void TearDown() override
    {
        // The builder is held outside the fixture. An empty one takes its place, so that tests
        // after this one do not send transfers through the library.
        orders::SetDirectCashTransferBuilder({});
        DealCheckDesk::TearDown();
    }
    // Today's journal of the transfer library, one JSON object a line. No file yet gives an empty
    // list, which is how a run without transfers looks. The empty piece after the last line break
    // is skipped, so the size is the number of entries. The file is named by the calendar date,
    // not the business date.
    QList<QJsonObject> Journal() const
    {
        QList<QJsonObject> lines;
        QFile f(skin_->dir().file(QStringLiteral("CashWire/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                  QStringLiteral(".jsonl")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    lines << QJsonDocument::fromJson(line).object();
        return lines;
    }
};

TEST_F(ReviewPassDesk, APassedReviewSendsTheBookedDealsTransfer)
{
    // Three outcomes of a review that passes each time: no transfer wanted, transfer sent,
    // transfer refused. Each case uses up its own record, because a passed one cannot be reviewed
    // again.
    struct Case {
        const char* what;
        const char* transfers;  // 60254
        const char* refuse;     // the library's rule, or none
        int confirmNo;
        const char* dealNo;
        const char* box;  // the box's first line begins so
        bool sent;
        const char* cash;  // the booked settlement's c_cash_status
    } cases[] = {
        {"transfers off", "0", "", 964302, "GS0012", "复核通过！", false, "0"},
        {"sent", "1", "", 964301, "GS0011", "复核通过！", true, "2"},
        // Refused by the library: reported, and given back to send again.
        {"refused by the library", "1", "BusinFlag=0", 964305, "GS0015", "复核通过;(", false, "4"},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 60254")
                 .arg(QLatin1String(c.transfers)),
             QStringLiteral("tsysparameter"));
        // Written in every case, empty when there is no rule, so that a refusal set for one case
        // cannot reach another. The Message is the text the box has to end with.
        skin_->dir().writeFile(QStringLiteral("config/cashwire.ini"),
                               *c.refuse ? QByteArray("[Refuse]\r\n") + c.refuse + "\r\nMessage=划款额度不足\r\n"
                                         : QByteArray());
        // The journal grows over the cases, so each one compares with the size it found.
        const qsizetype before = Journal().size();
        TFixedIncomeCheckForm page(nullptr, QStringLiteral("2"));
        Select(page, "L_CONFIRM_NO", QString::number(c.confirmNo));
        ASSERT_TRUE(page.btnCheck->isEnabled()) << c.what;
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 2);
        page.btnCheck->click();
        // Has to hold before at(1) is used. The first box is the question and the second the
        // outcome.
        ASSERT_EQ(seen.size(), 2) << c.what;
        EXPECT_TRUE(seen.at(1).startsWith(QString::fromUtf8(c.box))) << c.what << ": " << seen.at(1).toStdString();
        if (*c.refuse) {
            EXPECT_TRUE(seen.at(1).endsWith(QStringLiteral("下达划款指令失败：划款额度不足"))) << seen.at(1).toStdString();
        }
        // The review writes the booked deal's number into the record. That number then ties the
        // rest together: the deal's own row, the journal entry and the pending settlement.
        const QString serial = Value(
            QStringLiteral("select l_execconfirm_no from tcheckoutconfirm where l_confirm_no = %1").arg(c.confirmNo));
        EXPECT_EQ(
            serial,
            Value(QStringLiteral("select l_deal_no from trealdeal where vc_deal_no = '%1'").arg(QLatin1String(c.dealNo))))
            << c.what << ": the record keeps the booked deal";
        const QList<QJsonObject> lines = Journal();
        // Exactly one entry more when sent and none otherwise. This also guards last() below,
        // which must not be called on an empty list.
        ASSERT_EQ(lines.size(), before + (c.sent ? 1 : 0)) << c.what;
        if (c.sent) {
            EXPECT_EQ(lines.last().value(QStringLiteral("336")).toString(), serial) << "the deal's own settlement";
            EXPECT_TRUE(lines.last().value(QStringLiteral("356")).toString().contains(QStringLiteral("23国债10")));
        }
        // group_concat would give "2,2" for two settlement rows, so the comparison checks that
        // there is just one as well as its status: 0 with transfers off, 2 when sent, 4 when the
        // library refused.
        EXPECT_EQ(Value(QStringLiteral("select group_concat(c_cash_status) from tpendsettle where vc_original_no = '%1' "
                                       "and c_busin_class = 'I'")
                            .arg(serial)),
                  QLatin1String(c.cash))
            << c.what;
    }
}

// Cancel keeps the page's conditions; two units come back as their combinations; a
// range across the business date is refused on the end date.
TEST_F(DealCheckDesk, ConditionDialogs)
{
    // The packet starts out filled, so that an empty one afterwards shows that cancelling cleared
    // it. The flag and the combinations start with values of their own to show that they are left
    // alone.
    TConditionPacket rows = TConditionRows{};
    bool history = true;
    QString combis = QStringLiteral("121");
    WhenModalNamed(QStringLiteral("frmBulkEntrustQryDlg"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    EXPECT_EQ(ShowBulkEntrustQueryDialog(rows, 1, QStringLiteral("1"), history, combis), -1);
    EXPECT_FALSE(rows);
    EXPECT_TRUE(history);
    EXPECT_EQ(combis, QStringLiteral("121"));

    rows = TConditionRows{};
    combis.clear();
    WhenModalNamed(QStringLiteral("frmFixedIncomeQryDlg"), [](QWidget* d) {
        auto* dialog = static_cast<TfrmFixedIncomeQryDlg*>(d);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("上交所固定收益成交查询"));
        // The units are given as 12 before 11 and come back as 111 before 121, so the result
        // follows the picker's order and not the order of entry.
        dialog->bcAsset->SetValue(QStringLiteral("12,11"));
        dialog->btnOk->click();
    });
    // Starts as true so that the false expected below must have been written by the dialog.
    history = true;
    EXPECT_EQ(ShowFixedIncomeQueryDialog(rows, 1, combis, QStringLiteral("1"), history), 1);
    EXPECT_EQ(combis, QStringLiteral("111,121")) << "each unit's combination, in the picker's order";
    EXPECT_FALSE(history) << "no dates ticked";

    // Built directly and shown without running modal, so that the test can call its date check and
    // its OK handler one at a time.
    TfrmBulkEntrustQryDlg bulk;
    bulk.show();
    EXPECT_TRUE(bulk.BcStockCode->StockTypeLimit()->Include().endsWith(QStringLiteral("8,9")));
    // The business date is a number in the form yyyyMMdd and is turned into a date by way of its
    // text. The ranges are counted from it, not from the calendar, because it divides current data
    // from history.
    const QDate today = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
    bulk.kwdtpDateFrom->SetChecked(true);
    bulk.kwdtpDateTo->SetChecked(true);
    bulk.kwdtpDateFrom->setDate(today.addDays(-3));
    bulk.kwdtpDateTo->setDate(today);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    bool valid = true;
    // From three days back up to the business date itself takes in both kinds of data, so the end
    // date is refused with a warning. valid goes in as true, and the handler has to clear it.
    bulk.kwdtpDateTo->OnValidate(bulk.kwdtpDateTo, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(seen.value(0), QStringLiteral("警告：不能同时查询当前数据和历史数据!"));
    // Ending a day earlier leaves the whole range in the past. OK then accepts it and sets the
    // history flag by itself.
    bulk.kwdtpDateTo->setDate(today.addDays(-1));
    bulk.btnOkClick();
    EXPECT_TRUE(bulk.HistoryFlag);
}

}  // namespace
