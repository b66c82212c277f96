// Executing and revoking open-fund lines against the demo back office: the four off-exchange
// routines and the services behind them, the check lines of 执行确认, the multi-instruction
// dialog's rewrite of the lines the operator goes on with, and zhangwei's execution and
// revocation from the window.

#include "bank/frame/dealgrid.h"
#include "framework/data/common/kwpublic.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundcheck.h"
#include "otc/openfund/openfundtradeapply.h"
#include "otc/openfund/outbusiservices.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "framework/ui/controls/datagrid.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The workstation the deal records name; the shared host leaves these two out.
TARN_EXPORT void GetComputerName(char16_t* value, int size)
{
    // The success test looks for vc_computer_name=DESK-07 in the requests, so this literal and
    // that expectation have to change together.
    ToExportText(QStringLiteral("DESK-07"), value, size);
}
TARN_EXPORT void GetVolInfo(char16_t* value, int size)
{
    // Reaches the services as vc_volserial_no, which the journal check compares character for
    // character.
    ToExportText(QStringLiteral("C:5A3E-19F0"), value, size);
}

using namespace otc;
using testing_support::RefuseBoxesDuring;
using testing_support::WhenModal;

namespace {

// Fixture for the tests that need the demo desk. It adds the off-exchange window to what
// EngineDesk sets up and keeps at most one such window in apply_; the raw pointers handed out by
// Apply belong to it and die with the next Apply or reset.
class OpenFundExec : public EngineDesk {
protected:
    void SetUp() override
    {
        // The base goes first, because As needs the desk it builds. Each test then starts as
        // operator 2, zhangwei, and a test that switches operator has to switch back itself.
        EngineDesk::SetUp();
        As(QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The window goes before the desk it was opened on. Left to the member's own destructor,
        // it would outlive EngineDesk::TearDown.
        apply_.reset();
        EngineDesk::TearDown();
    }
    void As(const QString& Operator)
    {
        // The operator is switched before the memory tables are loaded again, so the reload
        // happens under the new operator and nothing read for the previous one is left in the
        // listed tables.
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,tentrustdirection,tstockinfo,tstocktype,"
                                       "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    }
    int Count(const QString& Where)
    {
        // The condition is pasted in as SQL, so quotes are the caller's business. Executions
        // (c_busin_pro_type '1') and deal confirmations ('2') share this table, and rows taken
        // back stay in it with c_status '2'; a caller who wants one kind or one state has to say
        // so.
        return Scalar(QStringLiteral("select count(*) from toutconfirm where ") + Where).toInt();
    }
    TOpenFundTradeApplyForm* Apply()
    {
        // On a second call the new window is built before the assignment deletes the old one.
        // Callers that want no overlap reset apply_ first, as the loop over the check cases does.
        apply_ = std::make_unique<TOpenFundTradeApplyForm>();
        apply_->resize(1300, 700);
        apply_->show();
        return apply_.get();
    }
    // Selects the rows of those instruction numbers, in that order.
    static void Select(TOpenFundTradeApplyForm* a, const QStringList& Numbers)
    {
        // Rows are added to an emptied selection one at a time. A number the list does not hold is
        // passed over without an error, so a test that depends on a row also has to check how many
        // lines came out.
        a->dbgrdhInstr->clearSelection();
        const int f = a->kwqryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (const QString& no : Numbers)
            for (int r = 0; r < a->kwqryInstr->RecordCount(); ++r)
                if (a->kwqryInstr->TextAt(r, f) == no)
                    a->dbgrdhInstr->selectionModel()->setCurrentIndex(
                        a->dsInstr->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Called once the whole selection stands, so the window's handler sees the final set of
        // rows and not a partial one.
        a->dsInstrDataChange();
    }
    // The lines the check dialog was given, then the dialog cancelled.
    static QStringList CheckLines(TOpenFundTradeApplyForm* a)
    {
        QStringList seen;
        // The handler is registered before the click, since kwbtbtnOkClick does not return until
        // the modal dialog is closed. It copies the lines first and cancels last. A failed ASSERT
        // inside leaves just the handler, not the test.
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
            ASSERT_TRUE(dlg) << w->metaObject()->className();
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("开放式基金执行确认提示"));
            for (int r = 0; r < dlg->kwqryDual->RecordCount(); ++r)
                seen << dlg->kwqryDual->TextAt(r, dlg->kwqryDual->FieldByName(QStringLiteral("VC_IN_FLAG")).Index()) +
                            QLatin1Char('|') +
                            dlg->kwqryDual->TextAt(r, dlg->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index());
            dlg->btnCancel->click();
        });
        a->kwbtbtnOkClick();
        return seen;
    }
    std::unique_ptr<TOpenFundTradeApplyForm> apply_;
};

// ----- the four routines ---------------------------------------------------------------------

struct TRoutine {
    const char* Service;
    const char* Failure;
    const char* Success;
    std::function<int(QString&, bool)> Call;
};

std::vector<TRoutine> Routines()
{
    // The order is part of the data: the success test walks this list, and each rollback undoes
    // the entry before it. Every call builds a fresh record, because the routine takes ownership
    // of it. The records hold just enough for the forced failures; for the success run the last
    // three are filled in again by the test, and the first is used as it stands.
    return {
        {"svc_OutBusiConf", "确认失败\r\n", "确认成功",
         [](QString& e, bool show) {
             auto r = std::make_unique<OUTEXECUTEPARAM>();
             r->l_daily_instruction_no = 107101;
             r->l_index_daily_modify = 1;
             r->l_fund_id = 1;
             r->l_basecombi_id = 111;
             r->l_operator_no = 2;
             return CallOutBusiConf(std::move(r), e, show);
         }},
        {"svc_OBC_RB", "回溯失败\r\n", "回溯成功",
         [](QString& e, bool show) {
             auto r = std::make_unique<EXECUTEROLLBACKPARAM>();
             r->l_daily_instruction_no = 107101;
             r->l_index_daily_modify = 1;
             return CallOutConfRollback(std::move(r), e, show);
         }},
        {"svc_OutBusiDeal", "成交失败\r\n", "成交完成",
         [](QString& e, bool show) {
             auto r = std::make_unique<OUTDEALPARAM>();
             r->l_execconfirm_no = 1071001;
             r->l_operator_no = 2;
             r->vc_computer_name = QStringLiteral("typed by the caller");
             return CallOutBusiDeal(std::move(r), e, show);
         }},
        {"Svc_OBDeal_RB", "回溯失败\r\n", "回溯成功",
         [](QString& e, bool show) {
             auto r = std::make_unique<DEALROLLBACKPARAM>();
             r->l_execconfirm_no = 1071001;
             r->l_operator_no = 2;
             r->vc_mac = QStringLiteral("typed by the caller");
             return CallOutDealRollback(std::move(r), e, show);
         }},
    };
}

TEST_F(OpenFundExec, RoutinesFailWithTheServicesTextAndShowOnlyWithTheFlag)
{
    for (const TRoutine& r : Routines()) {
        const QString service = QLatin1String(r.Service);
        // The failure is forced by service name, so the content of the record does not matter
        // here. Code and text come back joined: 9001 and the message give "(9001)交易后台暂停". The
        // override is lifted at the end of each round so that it covers one routine at a time.
        bo_.office().failService(service, 9001, QStringLiteral("交易后台暂停"));
        for (const bool show : {false, true}) {
            // A marker instead of an empty text: here the failure has to replace it, while in the
            // success test the same marker has to survive the call.
            QString error = QStringLiteral("kept");
            int rc = 0;
            const QStringList boxes = RefuseBoxesDuring([&] { rc = r.Call(error, show); });
            EXPECT_EQ(rc, -1) << r.Service;
            EXPECT_EQ(error, QStringLiteral("(9001)交易后台暂停")) << r.Service;
            // An ASSERT, because boxes[0] is read next and must exist. The return code and the
            // error text are expected to be the same for both flags; the flag decides about the
            // box alone.
            ASSERT_EQ(boxes.size(), show ? 1 : 0) << r.Service;
            if (show) {
                EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(r.Failure)) &&
                            boxes[0].contains(QStringLiteral("(9001)交易后台暂停")))
                    << boxes[0].toStdString();
            }
        }
        bo_.office().clearServiceOverrides(service);
    }
}

void ExpectBox(const QStringList& Boxes, bool Show, const char* Text)
{
    // A size mismatch ends this helper before Boxes[0] is touched; the calling test carries on.
    // The text is matched at its start, so the box may say more after it.
    ASSERT_EQ(Boxes.size(), Show ? 1 : 0) << Text;
    if (Show) {
        EXPECT_TRUE(Boxes[0].startsWith(QString::fromUtf8(Text))) << Boxes[0].toStdString();
    }
}

// In the order the desk takes them: execute 107101, take it back; confirm 107103's execution,
// take that back. Success leaves the caller's text alone; the box only with the flag.
TEST_F(OpenFundExec, RoutinesSucceedAgainstTheServicesAndLeaveTheErrorText)
{
    // Deal confirmations go straight to the service only without reviews.
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '' where l_serial_no = 60037"));
    // Flipped after each routine, so the run is execute without a box, rollback with one, deal
    // without, deal rollback with one. The two success boxes seen here are therefore those of the
    // rollbacks, and the two confirmations have to stay silent.
    bool show = false;
    for (const TRoutine& r : Routines()) {
        if (QLatin1String(r.Service) == QLatin1String("svc_OBC_RB")) {
            // The rollback names the execution just made.
            QString error = QStringLiteral("kept");
            auto rb = std::make_unique<EXECUTEROLLBACKPARAM>();
            rb->l_date = GetBusinessDate();
            // The service gives the execution its number, so it has to be looked up after the
            // call. Status '1' is an execution that stands; max picks the newest should there be
            // more than one.
            rb->l_confirm_no = Scalar(QStringLiteral("select max(l_confirm_no) from toutconfirm where "
                                                     "l_daily_instruction_no = 107101 and c_status = '1'"))
                                   .toInt();
            rb->l_daily_instruction_no = 107101;
            rb->l_index_daily_modify = 1;
            // Starts at -2, which is neither success (0) nor the routines' failure (-1), so a call
            // that did not happen cannot pass for either.
            int rc = -2;
            const QStringList boxes = RefuseBoxesDuring([&] { rc = CallOutConfRollback(std::move(rb), error, show); });
            EXPECT_EQ(rc, 0) << error.toStdString();
            EXPECT_EQ(error, QStringLiteral("kept"));
            ExpectBox(boxes, show, r.Success);
        } else if (QLatin1String(r.Service) == QLatin1String("Svc_OBDeal_RB")) {
            QString error = QStringLiteral("kept");
            auto rb = std::make_unique<DEALROLLBACKPARAM>();
            rb->l_date = GetBusinessDate();
            // The deal confirmation is taken back through the number of the execution it belongs
            // to, 1071001, and not through a number of its own. It relies on the svc_OutBusiDeal
            // round just before.
            rb->l_execconfirm_no = 1071001;
            rb->l_operator_no = 2;
            int rc = -2;
            const QStringList boxes = RefuseBoxesDuring([&] { rc = CallOutDealRollback(std::move(rb), error, show); });
            EXPECT_EQ(rc, 0) << error.toStdString();
            EXPECT_EQ(error, QStringLiteral("kept"));
            ExpectBox(boxes, show, r.Success);
        } else if (QLatin1String(r.Service) == QLatin1String("svc_OutBusiDeal")) {
            QString error = QStringLiteral("kept");
            auto d = std::make_unique<OUTDEALPARAM>();
            d->l_execconfirm_no = 1071001;
            d->l_date = GetBusinessDate();
            d->l_operator_no = 2;
            // The three figures agree with each other: 21316.5 at 2.3456 comes to 49,999.98, the
            // 50,000 balance to within two cents. Another test sends the same balance and amount
            // and then finds the execution fully confirmed.
            d->en_balance = 50000;
            d->en_amount = 21316.5;
            d->en_price = 2.3456;
            // Deliberately wrong station name. The journal check at the end expects DESK-07 in its
            // place, which shows that the routine overwrites what the caller put there.
            d->vc_computer_name = QStringLiteral("typed by the caller");
            int rc = -2;
            const QStringList boxes = RefuseBoxesDuring([&] { rc = CallOutBusiDeal(std::move(d), error, show); });
            EXPECT_EQ(rc, 0) << error.toStdString();
            EXPECT_EQ(error, QStringLiteral("kept"));
            ExpectBox(boxes, show, r.Success);
        } else {
            QString error = QStringLiteral("kept");
            int rc = -2;
            const QStringList boxes = RefuseBoxesDuring([&] { rc = r.Call(error, show); });
            EXPECT_EQ(rc, 0) << error.toStdString();
            EXPECT_EQ(error, QStringLiteral("kept"));
            ExpectBox(boxes, show, r.Success);
        }
        show = !show;
    }
    // A rollback does not delete: the execution's row remains with status '2', and the instruction
    // is set back to execute status '1', ready to be executed again. The deal confirmation behaves
    // alike, with the change showing in c_deal_status of its execution.
    EXPECT_EQ(Count(QStringLiteral("l_daily_instruction_no = 107101 and c_status = '2'")), 1) << "taken back";
    EXPECT_EQ(Scalar(QStringLiteral("select c_entrust_execute_status from tinstructionstock where "
                                    "l_daily_instruction_no = 107101")),
              QStringLiteral("1"));
    EXPECT_EQ(Count(QStringLiteral("l_execconfirm_no = 1071001 and c_busin_pro_type = '2' and c_status = '2'")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select c_deal_status from toutconfirm where l_confirm_no = 1071001")),
              QStringLiteral("1"))
        << "the confirmation taken back leaves the execution unconfirmed";
    // The station fields went as the workstation's, whatever the caller typed.
    int stations = 0;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service == QLatin1String("svc_OutBusiDeal") || e.service == QLatin1String("Svc_OBDeal_RB")) {
            ++stations;
            EXPECT_TRUE(e.request.contains(QStringLiteral("vc_computer_name=DESK-07"))) << e.request.toStdString();
            EXPECT_TRUE(e.request.contains(QStringLiteral("vc_mac=00-1A-2B-3C-4D-5E"))) << e.request.toStdString();
            EXPECT_TRUE(e.request.contains(QStringLiteral("vc_volserial_no=C:5A3E-19F0"))) << e.request.toStdString();
        }
    EXPECT_EQ(stations, 2);
}

// The batch number is a text in the execution and an integer in the deal; floats at 12
// decimals, texts 50 wide, every field by name.
TEST(OutBusiRecords, PacketsCarryTheFieldTypesOfTheirRecords)
{
    // Sends an empty record through the packer and reads the field list back from the packed
    // bytes, so the checks see what goes over the wire and not the declaration. Each field becomes
    // name:type letter, width, dot, scale; the batch number of an execution thus starts with
    // l_batch_serial_no:S50.
    const auto fields = [](const TInterfaceRecord& r) {
        TBiz2Packer p;
        PackObject(&r, &p);
        TBiz2Unpacker u;
        u.Open(QByteArray(p.GetBuffer(), p.GetLength()));
        QStringList out;
        for (int f = 0; f < u.GetFieldCount(); ++f) {
            TBizField* x = u.FindField(f);
            out << x->GetName() + QLatin1Char(':') + QLatin1Char(x->GetType()) + QString::number(x->GetWidth()) +
                       QLatin1Char('.') + QString::number(x->GetScale());
        }
        return out;
    };
    const QStringList execution = fields(OUTEXECUTEPARAM());
    const QStringList deal = fields(OUTDEALPARAM());
    // These four counts tie the test to the records: a field added to or dropped from one of them
    // has to be followed here.
    EXPECT_EQ(execution.size(), 33);
    EXPECT_EQ(deal.size(), 47);
    EXPECT_EQ(fields(EXECUTEROLLBACKPARAM()).size(), 4);
    EXPECT_EQ(fields(DEALROLLBACKPARAM()).size(), 12);
    EXPECT_EQ(execution.front().section(QLatin1Char(':'), 0, 0), QStringLiteral("c_bonus_type")) << "by name";
    // The colon in the filter ends the name, so a longer name beginning the same way does not
    // match. value(0) yields an empty text when nothing matches, which fails the check instead of
    // reading past the list.
    EXPECT_TRUE(
        execution.filter(QStringLiteral("l_batch_serial_no:")).value(0).startsWith(QStringLiteral("l_batch_serial_no:S50")))
        << execution.filter(QStringLiteral("l_batch_serial_no")).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(
        deal.filter(QStringLiteral("l_batch_serial_no:")).value(0).startsWith(QStringLiteral("l_batch_serial_no:I")));
    EXPECT_TRUE(execution.filter(QStringLiteral("en_balance:")).value(0).endsWith(QStringLiteral(".12")));
}

// ----- the services' own refusals ---------------------------------------------------------------

TEST_F(OpenFundExec, ServicesCheckTheOperatorTheStatesAndTheDayAgain)
{
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '' where l_serial_no = 60037"));
    // Gives back "ok" or the service's own refusal, so each case is one comparison. l_operator_no
    // is left unset: 107101 is refused below because of the switch made with As, not because of
    // anything in the record.
    const auto execute = [](int No) {
        auto r = std::make_unique<OUTEXECUTEPARAM>();
        r->l_daily_instruction_no = No;
        r->l_index_daily_modify = 1;
        r->l_fund_id = 1;
        r->l_basecombi_id = 111;
        QString error;
        const int rc = CallOutBusiConf(std::move(r), error, false);
        return rc == 0 ? QStringLiteral("ok") : error;
    };
    EXPECT_TRUE(execute(107110).contains(QStringLiteral("不是未执行的有效指令"))) << "executed already";
    EXPECT_TRUE(execute(107104).contains(QStringLiteral("不是未执行的有效指令"))) << "modified";
    As(QStringLiteral("3"));
    EXPECT_TRUE(execute(107101).contains(QStringLiteral("指令执行人"))) << "lina executes none of zhangwei's";
    // Back to zhangwei, as the executions and rollbacks that follow are his.
    As(QStringLiteral("2"));
    // Units: the fund's control on position shortfalls (point "3") refuses a short redemption.
    bo_.exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '3' where l_fund_id = 1"));
    // 107113 asks for 30,000 units where 20,000 are available. A refusal must leave the
    // instruction unexecuted: the second attempt, after the control is changed to '2', succeeds on
    // the very same instruction and would otherwise be turned away as executed already.
    EXPECT_TRUE(execute(107113).contains(QStringLiteral("可用数量不足")));
    bo_.exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '2' where l_fund_id = 1"));
    EXPECT_EQ(execute(107113), QStringLiteral("ok")) << "otherwise the operator's choice";

    // 107103's execution has a deal confirmation standing: it is not taken back; one of an
    // earlier day is not either.
    const auto rollback = [](int ConfirmNo, int No, int Date) {
        // Takes both numbers because an execution is named together with its instruction; the
        // pairs used are 1071001 with 107103 and 1071002 with 107110.
        auto r = std::make_unique<EXECUTEROLLBACKPARAM>();
        r->l_date = Date;
        r->l_confirm_no = ConfirmNo;
        r->l_daily_instruction_no = No;
        r->l_index_daily_modify = 1;
        QString error;
        return CallOutConfRollback(std::move(r), error, false) == 0 ? QStringLiteral("ok") : error;
    };
    auto deal = std::make_unique<OUTDEALPARAM>();
    deal->l_execconfirm_no = 1071001;
    deal->en_balance = 50000;
    deal->en_amount = 21316.5;
    QString error;
    // An ASSERT, since both the refused rollback of 1071001 and the refused second deal rest on
    // this confirmation having gone through.
    ASSERT_EQ(CallOutBusiDeal(std::move(deal), error, false), 0) << error.toStdString();
    EXPECT_TRUE(rollback(1071001, 107103, GetBusinessDate()).contains(QStringLiteral("成交确认")));
    // Moves the stored confirmation date below the business date; the request still names today.
    // The refusal therefore comes from the stored row and not from the date the caller sends.
    bo_.exec(QStringLiteral("update toutconfirm set l_confirm_date = l_confirm_date - 1 where l_confirm_no = 1071002"));
    EXPECT_TRUE(rollback(1071002, 107110, GetBusinessDate()).endsWith(QStringLiteral("指令没有当天的确认记录可供回溯！")));
    // A deal of the execution fully confirmed is refused.
    auto again = std::make_unique<OUTDEALPARAM>();
    again->l_execconfirm_no = 1071001;
    again->en_balance = 1;
    EXPECT_EQ(CallOutBusiDeal(std::move(again), error, false), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("全部成交确认"))) << error.toStdString();
}

// ----- the check lines ------------------------------------------------------------------------

// Through the window: each case's line as the dialog lists it (flag|message).
TEST_F(OpenFundExec, CheckLinesOfTheWindow)
{
    // Flag is the outcome of the check: '0' goes through directly, '1' is refused, '2' is left to
    // the operator.
    struct Case {
        const char* Name;
        const char* Setup;  // SQL, kept for the cases after it
        const char* Number;
        const char* Flag;
        const char* Message;  // the start of it
    };
    // Setups add up, so the order matters. 107114 is refused, then turned into a question by
    // 60652, then passes once the limit is 0, which means no limit. 107113 is short by 10,000
    // units both times and moves from '2' to '1' when the fund's control becomes '3'. 107102 comes
    // last to show that the control, still on, does not touch a covered redemption.
    const Case cases[] = {
        {"over the limit with 60652 \"2\"", "", "107114", "1", "在账户[MC10000001]上的申购超过当日的上限[1,000,000.00CNY]"},
        {"over the limit with 60652 \"1\"", "update tsysparameter set vc_value = '1' where l_serial_no = 60652", "107114",
         "2", "超过当日的申购上限[1,000,000.00CNY],是否继续?"},
        {"a limit of 0", "update tinvestfundinfo set en_purchase_limit = 0 where vc_inter_code = '270002OF'", "107114", "0",
         "可以直接确认"},
        {"cash short", "update tassetday set en_current_cash = 1000 where l_asset_id = 11 and vc_currency_no = 'CNY'",
         "107101", "2", "可用金额小于指令的投资金额:可用金额：1,000.00人民币 指令金额：100,000.00人民币是否选择继续？"},
        {"units short, not controlled", "", "107113", "2", "可用数量小于指令数量，是否继续当前操作？"},
        {"units short, controlled", "update tfundinfo set vc_stock_forbid_point = '3' where l_fund_id = 1", "107113", "1",
         "可用数量小于指令数量:可用数量：20,000.000份  指令数量：30,000.000份"},
        {"units covered", "", "107102", "0", "可以直接确认"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (*c.Setup)
            Exec(QLatin1String(c.Setup), QStringLiteral("tsysparameter,tfundinfo"));
        // A new window for each case, opened after the setup has run, so that nothing it loaded
        // for the case before can answer for this one.
        TOpenFundTradeApplyForm* a = Apply();
        Select(a, {QLatin1String(c.Number)});
        const QStringList lines = CheckLines(a);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QLatin1String(c.Flag) + QLatin1Char('|') + QString::fromUtf8(c.Message)))
            << lines[0].toStdString();
        EXPECT_EQ(Count(QStringLiteral("l_daily_instruction_no = ") + QLatin1String(c.Number)), 0) << "nothing sent";
        apply_.reset();
    }
}

// The cash readings around the cut-off of 60031 with 60030 on (the readings given).
TEST_F(OpenFundExec, TheSecondCashReadingDecidesOnlyBeforeTheCutoff)
{
    struct Case {
        const char* Switch;
        const char* Cutoff;
        double Second;
        int Result;
        const char* Available;
    };
    // The order needs 1,000 and the first reading gives 100, so the first reading by itself is
    // short in each row. A cut-off of 235959 puts practically any moment of the day before it, and
    // 000000 puts every moment at or after it, which keeps the result independent of when the test
    // runs.
    const Case cases[] = {
        {"1", "235959", 5000, 0, nullptr},   // before: the second figure covers it
        {"1", "235959", 800, 1, "800.00"},   // before: the second figure is reported
        {"1", "000000", 5000, 1, "100.00"},  // at or after: the first figure
        {"0", "235959", 5000, 1, "100.00"},  // switched off
    };
    for (const Case& c : cases) {
        // Both parameters are written before the one refresh, so the check sees switch and cut-off
        // of the same case.
        SetSysParam(60030, QLatin1String(c.Switch));
        SetSysParam(60031, QLatin1String(c.Cutoff));
        RefreshMemStore(QStringLiteral("tsysparameter"));
        RCheckValidData d;
        d.Direction = QStringLiteral("p");
        d.InterCode = QStringLiteral("270001OF");
        d.Balance = 1000;
        d.FundId = 1;
        d.CombiId = 111;
        d.InstrNo = 107101;
        d.ModifyIndex = 1;
        d.MarketNo = QStringLiteral("6");
        // Counts how often the second figure is asked for. It must be read once when the switch is
        // on and the cut-off lies ahead, and not at all otherwise; the comparison further down
        // turns that condition into 1 or 0.
        int seconds = 0;
        TAvailabilityReads reads;
        reads.Cash = [] { return 100.0; };
        reads.CashBeforeCutoff = [&] {
            ++seconds;
            return c.Second;
        };
        reads.Units = [] { return 0.0; };
        reads.TradeItems = true;
        QStringList lines;
        EXPECT_EQ(CheckAvailability(d, lines, reads), c.Result) << c.Cutoff << " " << c.Second;
        EXPECT_EQ(seconds,
                  QLatin1String(c.Switch) == QLatin1String("1") && QLatin1String(c.Cutoff) != QLatin1String("000000"));
        if (c.Available) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].contains(QStringLiteral("可用金额：") + QLatin1String(c.Available)))
                << lines[0].toStdString();
            // The tail is what the dialog later works with: flag 2, the 1^0 mark, then
            // instruction, modification index, direction, security and the amount with two
            // decimals, so 1000 becomes 1000.00.
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("|2|1^0|107101|1|p|270001OF|1000.00")) ||
                        lines[0].contains(QStringLiteral("|2|1^0|107101|1|p|270001OF|1000.00")))
                << lines[0].toStdString();
        } else {
            EXPECT_TRUE(lines.isEmpty());
        }
    }
    // Nothing to cover, or another direction: no reading at all.
    TAvailabilityReads none;
    // One function stands in for all three readings and reports any use of it. ADD_FAILURE is used
    // since, unlike FAIL, it does not return and so is allowed in a function with a result.
    none.Cash = none.CashBeforeCutoff = none.Units = []() -> double {
        ADD_FAILURE() << "read";
        return 0;
    };
    QStringList lines;
    for (const char* direction : {"p", "q", "z"}) {
        RCheckValidData d;
        d.Direction = QLatin1String(direction);
        EXPECT_EQ(CheckAvailability(d, lines, none), 0) << direction;
    }
    EXPECT_TRUE(lines.isEmpty());
}

// ----- the dialog's rewrite -------------------------------------------------------------------

// Lines in modes 2 and 4 (fund 1, combination 111): a passed one, a warning the operator ticks,
// one he leaves, a refused one he tries to tick.
TEST_F(OpenFundExec, TheDialogRewritesTheLinesTheOperatorGoesOnWith)
{
    struct Case {
        int Mode;
        QStringList Lines;
        QStringList After;
    };
    // Going on changes a line in two ways. A ticked warning has its 1^0 turned into 0^0, while the
    // one left alone keeps 1^0, and X^0 and X^2 stay as they are. In mode 4 the remark is also
    // appended after a ^, to the passed line and the ticked warning but not to the other two.
    const Case cases[] = {
        {2,
         {QStringLiteral("1|111|ok|0|X^0|1|1^p2"), QStringLiteral("1|112|warn|2|1^0|2|1^p2"),
          QStringLiteral("1|121|leave|2|1^0|3|1^p2"), QStringLiteral("1|311|no|1|X^2|4|1^p2")},
         {QStringLiteral("1|111|ok|0|X^0|1|1^p2"), QStringLiteral("1|112|warn|2|0^0|2|1^p2"),
          QStringLiteral("1|121|leave|2|1^0|3|1^p2"), QStringLiteral("1|311|no|1|X^2|4|1^p2")}},
        {4,
         {QStringLiteral("1|111|ok|0|X^0|107101|1|p|270001OF|100.00"),
          QStringLiteral("1|112|warn|2|1^0|107102|1|q|270001OF|0.00"),
          QStringLiteral("1|121|leave|2|1^0|107103|1|q|270001OF|0.00"), QStringLiteral("1|311|no|1|X^2|107104|1")},
         {QStringLiteral("1|111|ok|0|X^0|107101|1|p|270001OF|100.00^备注一"),
          QStringLiteral("1|112|warn|2|0^0|107102|1|q|270001OF|0.00^备注一"),
          QStringLiteral("1|121|leave|2|1^0|107103|1|q|270001OF|0.00"), QStringLiteral("1|311|no|1|X^2|107104|1")}},
    };
    for (const Case& c : cases) {
        QStringList lines = c.Lines;
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
            ASSERT_TRUE(dlg);
            EXPECT_TRUE(dlg->btnGoOn->isVisible());
            EXPECT_EQ(dlg->pnlRemark->isVisible(), c.Mode == 4);
            // Writes the tick in column 7 and reads it back, because the model may decline the
            // change. The result is the state after the attempt: still ticked for the passed line
            // in row 0, still unticked for the refused one in row 3.
            const auto tick = [&](int Row, bool On) {
                dlg->dsDual->setData(dlg->dsDual->index(Row, 7), On ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                return dlg->dsDual->data(dlg->dsDual->index(Row, 7), Qt::CheckStateRole).toInt() == Qt::Checked;
            };
            EXPECT_TRUE(tick(0, false)) << "a passed line stays ticked";
            EXPECT_TRUE(tick(1, true));
            EXPECT_FALSE(tick(3, true)) << "a refused line is never ticked";
            if (c.Mode == 4)
                dlg->edtRemark->setText(QStringLiteral(" 备注一 "));
            dlg->btnGoOn->click();
        });
        // The list is rewritten in place through the pointer, which is why each case works on a
        // copy of its lines.
        EXPECT_TRUE(ShowMultiInstrResult(c.Mode, QStringLiteral("共选择[4]个指令："), &lines, false));
        EXPECT_EQ(lines, c.After) << c.Mode;
    }
}

// Without lines: the message alone, 450 wide, "确定" the default; the caption by the account word.
TEST_F(OpenFundExec, TheDialogWithoutLinesShowsTheMessageAlone)
{
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->width(), 450);
        // isVisibleTo asks whether the grid itself was hidden, whatever the state of the dialog
        // around it.
        EXPECT_FALSE(dlg->dbgdDual->isVisibleTo(dlg));
        EXPECT_FALSE(dlg->btnGoOn->isVisible());
        EXPECT_TRUE(dlg->btnOk->isVisible() && dlg->btnOk->isDefault());
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("多账户指令信息提示"));
        dlg->btnOk->click();
    });
    EXPECT_TRUE(ShowMultiInstrResult(2, QStringLiteral("没有可处理的指令"), nullptr, false));
}

// Two ticked subscriptions of one security for two funds of one account go through the limit
// once, summed: each alone fits, together they do not.
TEST_F(OpenFundExec, TickedSubscriptionsOfOneAccountAreSummedAgainstTheLimit)
{
    QString accounts;
    // 600 fits and 1,200 does not, though 1,200 is far below the limit of 1,000,000: the check
    // also counts what already stands against the account. On refusal the account's name is found
    // in the third argument.
    EXPECT_TRUE(CheckPurchaseLimit(QStringLiteral("1"), QStringLiteral("270002OF"), accounts, 1000000, 600));
    EXPECT_FALSE(CheckPurchaseLimit(QStringLiteral("1,4"), QStringLiteral("270002OF"), accounts, 1000000, 1200));
    EXPECT_EQ(accounts, QStringLiteral("MC10000001"));
    QString groups;
    GetFundAccountGroups(QStringLiteral("270002OF"), QStringLiteral("1"), groups);
    // Asked for fund 1 alone, the answer also brings in fund 4, as both trade through the same
    // account. The form is a comma before each fund, then ^ and the account.
    EXPECT_EQ(groups, QStringLiteral(",1,4^MC10000001"));
    EXPECT_DOUBLE_EQ(GetPurchaseLimit(QStringLiteral("270002OF")), 1000000);
    // A security without a limit gives 0, the same value that the check treats as unlimited.
    EXPECT_DOUBLE_EQ(GetPurchaseLimit(QStringLiteral("270001OF")), 0);
    EXPECT_DOUBLE_EQ(GetPurchaseLimit(QStringLiteral("x' or '1'='1")), 0) << "bound, not pasted";

    // Both lines carry flag 0, so each passed its own check with 600.00. The refusal comes from
    // the sum of 1,200.00 for funds 1 and 4, formed when the operator goes on.
    QStringList lines{QStringLiteral("1|111|ok|0|X^0|107201|1|p|270002OF|600.00"),
                      QStringLiteral("4|411|ok|0|X^0|107202|1|p|270002OF|600.00")};
    QStringList boxes;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
        ASSERT_TRUE(dlg);
        boxes = RefuseBoxesDuring([&] { dlg->btnGoOn->click(); });
    });
    EXPECT_FALSE(ShowMultiInstrResult(4, QStringLiteral("共选择[2]个指令："), &lines, false));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(
        QStringLiteral("证券[明川成长混合]在账号[MC10000001]上的申购金额超过了当日申购上限[1,000,000.00CNY]！")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("不能继续!")));
    EXPECT_EQ(lines[0], QStringLiteral("1|111|ok|0|X^0|107201|1|p|270002OF|600.00")) << "unchanged";
}

// ----- zhangwei executes and revokes from the window ----------------------------------------------

TEST_F(OpenFundExec, ZhangweiExecutesTheLinesHeGoesOnWithAndRevokesOne)
{
    SetSysParam(60037, QStringLiteral("A"));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    TOpenFundTradeApplyForm* a = Apply();
    // Clicked before selecting: 107110 is executed already, and Select can pick just the rows that
    // the list holds at that moment.
    a->chkListEntrustCompleted->click();
    Select(a, {QStringLiteral("107110"), QStringLiteral("107113"), QStringLiteral("107101")});
    QStringList results;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(dlg->lblMsg->text().startsWith(QStringLiteral(
            "共选择[3]个指令：\r\n\r\n  共有[1]个指令不允许执行确认；\r\n\r\n  共有[1]个指令可以选择是否继续；\r\n\r\n  共有[1]个指令允许直接执行确认；")))
            << dlg->lblMsg->text().toStdString();
        ASSERT_EQ(dlg->kwqryDual->RecordCount(), 3);
        // Row 1 has to be the line that may be chosen, 107113 with its short units. Ticking it
        // brings the number executed to two: this one and 107101, which passes directly. 107110
        // stays refused.
        dlg->dsDual->setData(dlg->dsDual->index(1, 7), Qt::Checked, Qt::CheckStateRole);
        // Registered inside the first handler and ahead of the click, because going on leads to a
        // second modal dialog with the results, and its handler must be waiting by then.
        WhenModal([&](QWidget* r) {
            auto* done = qobject_cast<TfrmMultiInstrDlg*>(r);
            ASSERT_TRUE(done);
            EXPECT_TRUE(done->lblMsg->text().startsWith(QStringLiteral("共执行确认了[2]条指令，其中:")));
            for (int i = 0; i < done->kwqryDual->RecordCount(); ++i)
                results << done->kwqryDual->TextAt(i, done->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index());
            done->btnOk->click();
        });
        dlg->btnGoOn->click();
    });
    a->kwbtbtnOkClick();
    EXPECT_EQ(results, (QStringList{QStringLiteral("确认已成功 "), QStringLiteral("确认已成功 ")}));
    EXPECT_EQ(Count(QStringLiteral("l_daily_instruction_no in (107113, 107101) and c_status = '1' and "
                                   "c_busin_pro_type = '1'")),
              2);
    EXPECT_EQ(Count(QStringLiteral("l_daily_instruction_no = 107110 and c_status = '1' and c_busin_pro_type = '1'")), 1)
        << "untouched";

    // Revocation: 107101 of today, with a confirmation waiting for its review; 107110 whose
    // execution is of an earlier day. The void goes through the main program onto the gate.
    testing_support::host::State().sqlRunner = [](const QString& sql) {
        TKWQuery q;
        q.SetSQL({sql});
        q.ExecSQL();
        return 0;
    };
    // The number was given out by the service a moment ago, so it is read back here. The inserted
    // review refers to it through l_execconfirm_no, and that link is what the revocation has to
    // follow.
    const QString execution = Scalar(QStringLiteral("select l_confirm_no from toutconfirm where l_daily_instruction_no = "
                                                    "107101 and c_status = '1'"));
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_fund_id, "
                            "l_basecombi_id, vc_inter_code, c_entrust_direction, c_check_status) values (%1, 1079901, "
                            "%2, 1, 111, '270001OF', 'p', '1')")
                 .arg(GetBusinessDate())
                 .arg(execution));
    bo_.exec(QStringLiteral("update toutconfirm set l_confirm_date = l_confirm_date - 1 where l_confirm_no = 1071002"));
    // The list is loaded again after the execution and the direct changes to the tables, and the
    // selection is made afterwards because it works on the rows now listed.
    a->QueryInstructions();
    Select(a, {QStringLiteral("107101"), QStringLiteral("107110")});
    QStringList revoked;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("开放式基金撤销确认提示"));
        for (int i = 0; i < dlg->kwqryDual->RecordCount(); ++i)
            revoked << dlg->kwqryDual->TextAt(i, dlg->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index());
        dlg->btnOk->click();
    });
    a->kwbtnBKClick();
    // One result for each selected line, with the success text ending in a blank. The first line
    // is taken back although the second is refused, so the two are handled separately.
    EXPECT_EQ(revoked,
              (QStringList{QStringLiteral("回溯成功 "), QStringLiteral("回溯失败：指令没有当天的确认记录可供回溯！")}));
    EXPECT_EQ(Count(QStringLiteral("l_daily_instruction_no = 107101 and c_status = '2'")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = 1079901")),
              QStringLiteral("4"))
        << "the review waiting on it is void";
    // Review 1071201 was waiting as well. It must keep status '1', which shows that the void is
    // limited to the execution taken back.
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = 1071201")),
              QStringLiteral("1"))
        << "another execution's";
}

}  // namespace
