// The management desk hosted in a tab for chenjie against the demo back office: its list and
// filters, the advanced query, cancels, pushed figures and detail pages.

#include "instructions/engine/forminstrmgnt.h"
#include "instructions/engine/instradvqry.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "backoffice/services/orders/orderbook.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/shared/editreason.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/send/sendentrusts.h"
#include "testing/drawn.h"
#include "testing/pushbody.h"
#include "testing/modal.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using instructions::mgnt::BuildConditionText;
using instructions::mgnt::BuildStatusFilter;
using instructions::mgnt::TfrmInstrAdvQry;
using instructions::mgnt::TfrmInstrMgnt;
using instructions::mgnt::TStatusBoxes;
using testing_support::WhenModal;

namespace {

// ---------------------------------------------------------------- texts without a desk

TEST(InstrMgntFilter, BoxesGiveTheFilterText)
{
    // The expected texts are compared character by character, double blanks included. The progress
    // boxes are joined by "or" and then limited to instructions not cancelled; the cancelled,
    // refused and modified boxes add their own alternatives without that limit. With no box ticked
    // the filter is not empty but excludes cancelled, dispense-refused and modified versions.
    struct Case {
        const char* name;
        TStatusBoxes boxes;
        const char* filter;
    };
    const Case cases[] = {
        {"none", {}, " (C_INSTRUCTION_STATUS<>'3') and (C_DISPENSE_STATUS<>'3') and (C_INSTRUCTION_STATUS<>'2')"},
        {"entrust undone", {.EntrustUndone = true}, "( (C_ENTRUST_EXECUTE_STATUS<>'3') and  (C_INSTRUCTION_STATUS<>'3') )"},
        {"undone and dealt",
         {.EntrustUndone = true, .DealDone = true},
         "(( (C_ENTRUST_EXECUTE_STATUS<>'3')or (C_DEAL_EXECUTE_STATUS='3')) and  (C_INSTRUCTION_STATUS<>'3') )"},
        {"cancelled only", {.Cancelled = true}, " (C_INSTRUCTION_STATUS='3')"},
        {"refused and modified",
         {.Refused = true, .Modified = true},
         " (C_DISPENSE_STATUS='3') or (C_APPROVE_STATUS='4') or (C_INSTRUCTION_STATUS='2')"},
        {"done and cancelled",
         {.EntrustDone = true, .Cancelled = true},
         "( (C_ENTRUST_EXECUTE_STATUS='3') and  (C_INSTRUCTION_STATUS<>'3') ) or (C_INSTRUCTION_STATUS='3')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildStatusFilter(c.boxes).toStdString(), std::string(c.filter)) << c.name;
}

TEST(InstrMgntFilter, ConditionRowsGiveTheListCondition)
{
    // Each row starts with the field, the operator and the value; the last two texts stay empty
    // here. The flag tells whether the condition reaches back before today.
    struct Case {
        const char* name;
        TConditionRows rows;
        const char* text;
        bool history;
    };
    // A fixed day keeps the boundary stable: a begin date of 20260315 equals today and adds
    // nothing, 20260310 is earlier and switches to history.
    const int today = 20260315;
    const Case cases[] = {
        {"begin today adds nothing", {{"L_BEGIN_DATE", "", "20260315", "", ""}}, " (1=1) ", false},
        {"begin before today reads history",
         {{"L_BEGIN_DATE", "", "20260310", "", ""}},
         " (1=1)  and (L_DATE >= 20260310 or L_END_DATE >= 20260310) ",
         true},
        {"end before today",
         {{"L_END_DATE", "", "20260301", "", ""}},
         " (1=1)  and (L_DATE <= 20260301 or L_END_DATE <= 20260301) ",
         true},
        {"units are left to the combinations", {{"L_ASSET_ID", "", "41", "", ""}}, " (1=1) ", false},
        {"mixed markets stay",
         {{"instr(',1,',','||C_MARKET_NO||',')", ">", "0", "", ""}},
         " (1=1)  and ( instr(',1,',','||C_MARKET_NO||',')>0 or C_MARKET_NO = '混合' ) ",
         false},
        {"texts are quoted with quotes doubled",
         {{"vc_inter_code", "=", "60'0000SS", "", ""}},
         " (1=1)  and vc_inter_code='60''0000SS'",
         false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the case fails if the function leaves
        // the flag unwritten.
        bool history = !c.history;
        EXPECT_EQ(BuildConditionText(c.rows, today, history).toStdString(), std::string(c.text)) << c.name;
        EXPECT_EQ(history, c.history) << c.name;
    }
}

// ---------------------------------------------------------------- the hosted desk

class MgntDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        // The base prepares the data first; then the desk runs as operator 5, and the tables this
        // window needs on top, such as operators and markets, are loaded too.
        EngineDesk::SetUp();
        ActAs(QStringLiteral("5"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo"));
    }
    void TearDown() override
    {
        // The hosted window goes before the back office and the skin it was built on.
        host_.reset();
        EngineDesk::TearDown();
    }
    TfrmInstrMgnt* Host(const char* Class = "E")
    {
        // A second call replaces the page control and the desk in it, so pointers taken from the
        // earlier desk must be fetched again. The class picks the build: "E" by default, "I" for
        // fixed income, empty for the earlier build.
        host_ = std::make_unique<TPageControl>();
        TTabSheet* sheet = host_->AddPage(QStringLiteral("指令管理"));
        desk_ = new TfrmInstrMgnt(sheet, QString::fromLatin1(Class));
        EmbedFormInTab(desk_, sheet);
        host_->resize(1200, 700);
        host_->show();
        return desk_;
    }
    // "no:index" of the rows the filter leaves, in list order.
    QStringList Rows() const
    {
        // Reads by row and field index instead of moving the cursor, so the current instruction
        // stays current. The second version of 920004 comes out as "920004:2".
        QStringList out;
        TKWQuery* q = desk_->kwqryInstrInfo;
        const int no = q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
        const int index = q->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            out << q->ValueAt(r, no).toString() + QLatin1Char(':') + q->ValueAt(r, index).toString();
        return out;
    }
    QString Cell(const char* Field) const
    {
        // Reads the current record, so a test calls Go first.
        return desk_->kwqryInstrInfo->FieldByName(QString::fromLatin1(Field)).AsString();
    }
    void Go(int No, int Index = 0)
    {
        // Index 0 searches by number alone and takes whichever version is found; 920004 has two,
        // so tests that depend on the version pass it. A failed assertion leaves only this helper,
        // not the test that called it.
        TKWQuery* q = desk_->kwqryInstrInfo;
        ASSERT_TRUE(Index ? q->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"), QVariantList{No, Index})
                          : q->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), No))
            << No;
    }
    void Tick(std::initializer_list<TKwCheckBox*> Boxes)
    {
        // All six boxes are set, so those not named are cleared. Setting a box in code emits no
        // click, which is why the handler is called by hand afterwards.
        for (TKwCheckBox* b : {desk_->chkEntrustUndone, desk_->chkEntrustDone, desk_->chkDealDone, desk_->chkCancelled,
                               desk_->chkRefused, desk_->chkModified})
            b->setChecked(std::find(Boxes.begin(), Boxes.end(), b) != Boxes.end());
        desk_->StatusBoxClick();
    }
    QStringList Column(TKWQuery* Query, const char* Field) const
    {
        QStringList out;
        const int f = Query->FieldByName(QString::fromLatin1(Field)).Index();
        for (int r = 0; r < Query->RecordCount(); ++r)
            out << Query->ValueAt(r, f).toString();
        return out;
    }
    // Waits for the desk's component to deliver Count messages.
    void AwaitPushes(int Count)
    {
        // The wait keeps the event loop running, without which no message would be delivered. The
        // count runs on from CountPushes, so a later wait names the total and not the increase.
        ASSERT_TRUE(QTest::qWaitFor([&] { return received_ >= Count; }, 20000)) << "pushes arrive";
    }
    void CountPushes()
    {
        // The desk's own handler is kept and called first, then the message is counted. When a
        // wait ends, the desk has therefore already worked the message into its rows. Call it
        // after Host, since the component belongs to the desk, and before the first message is
        // sent.
        TSubscribe* s = desk_->sbscrbIns.get();
        const auto handler = s->OnReceive;
        s->OnReceive = [this, handler](const QString& t, const QString& k, TBizUnpacker* d) {
            handler(t, k, d);
            ++received_;
        };
    }
    std::unique_ptr<TPageControl> host_;
    TfrmInstrMgnt* desk_ = nullptr;
    int received_ = 0;
};

TEST_F(MgntDesk, StatusBoxesNarrowTheDaysInstructions)
{
    Host();
    struct Case {
        const char* name;
        std::vector<TKwCheckBox*> boxes;
        QStringList rows;
    };
    // 920004 has a replaced version 1 and a current version 2. The default hides version 1, the
    // modified box shows it alone, and the entrust box shows both because it excludes only
    // cancelled rows and those with a complete entrust. 920002 drops out there because its
    // entrusts are complete.
    const Case cases[] = {
        {"none: neither cancelled, modified nor refused by dispense",
         {},
         {"920006:1", "920005:1", "920004:2", "920002:1", "920001:1"}},
        {"entrust not complete", {desk_->chkEntrustUndone}, {"920006:1", "920005:1", "920004:2", "920004:1", "920001:1"}},
        {"dealt completely", {desk_->chkDealDone}, {"920002:1"}},
        {"cancelled", {desk_->chkCancelled}, {"920003:1"}},
        {"refused", {desk_->chkRefused}, {"920005:1"}},
        {"modified", {desk_->chkModified}, {"920004:1"}},
    };
    for (const Case& c : cases) {
        for (TKwCheckBox* b : {desk_->chkEntrustUndone, desk_->chkEntrustDone, desk_->chkDealDone, desk_->chkCancelled,
                               desk_->chkRefused, desk_->chkModified})
            b->setChecked(std::find(c.boxes.begin(), c.boxes.end(), b) != c.boxes.end());
        // The boxes were set in code, so the filter has to be applied explicitly.
        desk_->StatusBoxClick();
        EXPECT_EQ(Rows(), c.rows) << c.name;
    }
    // The mixed instruction shows its differing columns as mixed, the fixed-income desk its own.
    Tick({});
    Go(920001);
    // RecNo counts from 1, the rows of DisplayText from 0.
    const int row = desk_->kwqryInstrInfo->RecNo() - 1;
    EXPECT_EQ(desk_->DisplayText(desk_->kwqryInstrInfo, row, QStringLiteral("VC_STOCK_NAME")), QStringLiteral("混合"));
    EXPECT_EQ(desk_->DisplayText(desk_->kwqryInstrInfo, row, QStringLiteral("C_MARKET_NO")), QStringLiteral("混合"));
    EXPECT_EQ(Cell("L_TOTAL_DEAL_AMOUNT").toDouble(), 2000);
    EXPECT_EQ(desk_->HintText(desk_->kwqryInstrInfo, row, QStringLiteral("C_DEAL_EXECUTE_STATUS")).toString(),
              QStringLiteral("执行中"));
}

TEST_F(MgntDesk, FixedIncomeDeskListsItsClassWithoutTheEntrustPage)
{
    Host("I");
    EXPECT_EQ(Rows(), (QStringList{"920101:1"}));
    // The page is looked for by its caption among all tabs, as its position is of no interest
    // here.
    for (int i = 0; i < desk_->pgDetail->count(); ++i)
        EXPECT_NE(desk_->pgDetail->tabText(i), QStringLiteral("指令委托"));
}

// The exchange window's build: class "1" by issuer or deputy whatever the request says, the
// replaced version behind "显示已修改", no approval column, and another's instruction listed
// for its deputy but not cancelled by him.
TEST_F(MgntDesk, EarlierBuildListsTheCallersClassOneVersions)
{
    Host("");
    const QStringList rows = Rows();
    // Only membership is checked, so further instructions of the caller in the demo data do not
    // disturb the case. 920203 appears in version 2 and not in version 1.
    for (const char* no : {"920201:1", "920203:2", "920204:1", "970001:1"})
        EXPECT_TRUE(rows.contains(QString::fromLatin1(no))) << no;
    for (const char* no : {"920202:1", "920203:1", "920001:1", "920101:1"})
        EXPECT_FALSE(rows.contains(QString::fromLatin1(no))) << no;
    Tick({desk_->chkModified});
    EXPECT_EQ(Rows(), (QStringList{"920203:1"}));
    Tick({});
    // Field names are compared without regard to case, as the query may deliver them in either.
    for (int c = 0; c < desk_->dsInstrInfo->columnCount(); ++c) {
        if (desk_->kwqryInstrInfo->Fields(c).FieldName().compare(QLatin1String("C_APPROVE_STATUS"), Qt::CaseInsensitive) ==
            0) {
            EXPECT_TRUE(desk_->dbgdInstrInfo->isColumnHidden(c));
        }
    }
    // A request that names another operator still lists the caller's own.
    TKWQuery other;
    // Goes past the window and runs the list query directly, so that the condition can carry a
    // different caller number. 920202, which the window did not list either, must still be absent.
    other.SetSyncReq(true);
    other.SetQueryName(instructions::mgnt::InstructionListQueryName(QString()));
    other.SetQueryCondition(instructions::mgnt::InstructionListCondition(QString(), QStringLiteral(" 1=1 ")) +
                            QStringLiteral("caller_operator_no=4") + QChar(1));
    other.Open();
    EXPECT_FALSE(other.Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 920202));

    Go(920201);
    // Nobody executes it yet: the detail names nobody rather than operator 0.
    QLineEdit* executor = desk_->DetailEdit(QStringLiteral("执 行 人:"));
    // Stops here when the caption finds no edit, since the next line would read through a null
    // pointer.
    ASSERT_TRUE(executor);
    EXPECT_EQ(executor->text(), QString());
    EXPECT_EQ(desk_->DetailEdit(QStringLiteral("下 达 人:"))->text(), QStringLiteral("王芳"));
    QString refused;
    // The issuer is read from the current row, so the Go above must have reached the instruction.
    // The refusal has to leave the stored status at "1"; the cancel of 920204 further down moves
    // it to "3".
    EXPECT_FALSE(desk_->CancelOneInstruction(920201, 1, Cell("L_DIRECT_OPERATOR"), QStringLiteral("0"), refused));
    EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = "
                                    "920201")),
              QStringLiteral("1"));
    Go(920204);
    QString message;
    EXPECT_TRUE(desk_->CancelOneInstruction(920204, 1, Cell("L_DIRECT_OPERATOR"), QStringLiteral("0"), message))
        << message.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = "
                                    "920204")),
              QStringLiteral("3"));
}

TEST_F(MgntDesk, RequeryKeepsTheCurrentInstructionOrFallsToTheFirst)
{
    Host();
    // 920002 is neither first nor last in the list, so staying on it cannot be mistaken for
    // falling to an end.
    Go(920002);
    desk_->btnQuery->click();
    EXPECT_EQ(Cell("L_DAILY_INSTRUCTION_NO"), QStringLiteral("920002"));
    Go(920005);
    // Written straight to the back office: the desk still shows 920005 until the next query, which
    // then no longer finds it in class "E". The current row moves to 920006, the first of the
    // list.
    bo_.exec(QStringLiteral("update tinstruction set c_busin_class = 'I' where l_daily_instruction_no = 920005"));
    desk_->btnQuery->click();
    EXPECT_EQ(Cell("L_DAILY_INSTRUCTION_NO"), QStringLiteral("920006"));
}

// What the user made of the list's columns by the chooser stays when the list is queried
// again: a shown column hidden, an icon column the layout hides shown.
TEST_F(MgntDesk, ChosenColumnsStayChosenWhenQueriedAgain)
{
    Host();
    QTableView* grid = desk_->dbgdInstrInfo;
    // The code column is found by its shown title, the icon column by its field, because a hidden
    // column has no shown title to look for.
    const int code = testing_support::ColumnTitled(grid, QStringLiteral("证券代码"));
    const int icon = desk_->kwqryInstrInfo->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).Index();
    ASSERT_GE(code, 0);
    ASSERT_TRUE(grid->isColumnHidden(icon));
    // The chooser must offer the icon column, otherwise a user could not have shown it.
    ASSERT_TRUE(GridColumnSelectVisible(grid, icon));
    grid->setColumnHidden(code, true);
    grid->setColumnHidden(icon, false);
    // Two rounds, because the second query starts from what the first one left and must not bring
    // the layout's defaults back.
    for (int round = 0; round < 2; ++round) {
        desk_->btnQuery->click();
        EXPECT_FALSE(testing_support::ShownTitles(grid).contains(QStringLiteral("证券代码")));
        EXPECT_FALSE(grid->isColumnHidden(icon));
        EXPECT_TRUE(testing_support::ShownTitles(grid).contains(QStringLiteral("证券名称")));
    }
}

// The layout the desk saves as it goes is the one the next desk opens with: an icon column the
// user showed is shown again, a column he hid stays hidden.
TEST_F(MgntDesk, TheSavedLayoutShowsWhatTheUserChose)
{
    // The operator's own layout folder, gone again after the case so the others open unlaid.
    const QString folder = QString::fromLocal8Bit(qgetenv("TARN_HOME")) + QStringLiteral("/UserData/5");
    // The folder is deleted with all its content at the end, so the case refuses to run when one
    // already exists.
    ASSERT_FALSE(QDir(folder).exists());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Removal sits in a destructor so that it also happens when an assertion leaves the test
    // early.
    const struct TGone {
        QString path;
        ~TGone() { QDir(path).removeRecursively(); }
    } gone{folder};
    Host();
    QTableView* grid = desk_->dbgdInstrInfo;
    const int icon = desk_->kwqryInstrInfo->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).Index();
    grid->setColumnHidden(testing_support::ColumnTitled(grid, QStringLiteral("证券代码")), true);
    grid->setColumnHidden(icon, false);
    // Closing the desk must leave the layout file behind; the second desk is then built from that
    // file and shares no state with the first.
    host_.reset();
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/layout/querydesk.ini")));
    Host();
    // The old grid went with the first desk, so the pointer is taken again. The icon column's
    // index is still good, as both desks run the same list query.
    grid = desk_->dbgdInstrInfo;
    EXPECT_FALSE(grid->isColumnHidden(icon));
    EXPECT_FALSE(testing_support::ShownTitles(grid).contains(QStringLiteral("证券代码")));
    EXPECT_TRUE(testing_support::ShownTitles(grid).contains(QStringLiteral("证券名称")));
}

TEST_F(MgntDesk, AdvancedQueryByMarketKeepsMixedInstructionsAndCancelKeepsIt)
{
    Host();
    // Registered before the click, because the click does not return until the dialog is closed.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfrmInstrAdvQry*>(w);
        ASSERT_TRUE(dlg);
        dlg->BcMarket->SetValue(QStringLiteral("2"));
        dlg->btnOk->click();
    });
    desk_->btnAdvQuery->click();
    // 920001 trades in Shenzhen and Shanghai, 920006 in Shanghai and Hong Kong: both are mixed.
    EXPECT_EQ(Rows(), (QStringList{"920006:1", "920001:1"}));
    // A condition on the market alone names no earlier day, so the list stays on today's tables.
    EXPECT_FALSE(desk_->FHistory);
    const QString kept = desk_->FCondition;
    // Rejecting must leave both the condition text and the rows as the first dialog made them.
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    desk_->btnAdvQuery->click();
    EXPECT_EQ(desk_->FCondition, kept);
    EXPECT_EQ(Rows(), (QStringList{"920006:1", "920001:1"}));
}

TEST_F(MgntDesk, CancelOfThreeReportsOneWarningAndOneFailure)
{
    // 929001 was issued by wangfang through chenjie: listed, but not his to cancel; 920006 still
    // has an open entrust.
    bo_.exec(QStringLiteral(
        "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "c_instruction_status, c_busin_class, l_direct_operator, l_direct_instead_operator, l_end_date, l_date, "
        "l_operator_no, c_dispense_status) select 929001, 1, 4, 411, '1', 'E', 4, 5, 20991231, l_date, 5, '2' from "
        "tinstruction where l_daily_instruction_no = 920006"));
    bo_.exec(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, en_balance, l_date, "
        "l_end_date) select 929001, 1, 4, 411, 41, '600030SS', '1', '1', 100, 21.45, 2145, l_date, 20991231 from "
        "tinstruction where l_daily_instruction_no = 920006"));
    bo_.exec(QStringLiteral(
        "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, "
        "l_daily_instruction_no, l_index_daily_modify, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
        "l_entrust_amount, c_entrust_status) select 969001, l_date, 5, 4, 41, 411, 920006, 1, '601398SS', '1', "
        "'601398', '1', 100, '2' from tinstruction where l_daily_instruction_no = 920006"));
    Host();
    // The rows are marked the way a user ctrl-clicks them; the current one stays cancellable.
    Go(929001);
    // Selecting with Select and Rows adds a whole row and keeps those already marked, as a
    // ctrl-click does. The column of the index does not matter, since the full row is taken.
    auto* sel = desk_->dbgdInstrInfo->selectionModel();
    const int no = desk_->kwqryInstrInfo->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    for (int r = 0; r < desk_->kwqryInstrInfo->RecordCount(); ++r) {
        const int n = desk_->kwqryInstrInfo->ValueAt(r, no).toInt();
        if (n == 929001 || n == 920006 || n == 920005)
            sel->select(desk_->dsInstrInfo->index(r, 4), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Checked before the click, so that a wrong selection is not mistaken for a wrong result of
    // the cancel.
    ASSERT_EQ(sel->selectedRows().size(), 3);
    ASSERT_TRUE(desk_->btnCancel->isEnabled());
    QString subtitle;
    QStringList lines;
    // Three dialogs follow one another: reason, confirmation, result. Each handler registers the
    // next one just before it accepts its own dialog, because accepting is what opens the next.
    // The texts of the last are copied out and checked after the click has returned.
    WhenModal([&](QWidget* reason) {
        ASSERT_TRUE(qobject_cast<instructions::TfrmEditReason*>(reason));
        static_cast<instructions::TfrmEditReason*>(reason)->displayreason->setText(QStringLiteral("调仓"));
        WhenModal([&](QWidget* confirm) {
            auto* dlg = qobject_cast<TfrmErrorDlg*>(confirm);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->lblSecTitle->text(), QStringLiteral("共撤消 3条"));
            WhenModal([&](QWidget* result) {
                auto* r = qobject_cast<TfrmErrorDlg*>(result);
                ASSERT_TRUE(r);
                subtitle = r->lblSecTitle->text();
                // Column 0 holds the instruction number, column 1 the message.
                for (int row = 0; row < r->cdsListMsg->rowCount(); ++row)
                    lines << r->cdsListMsg->item(row, 0)->text() + QLatin1Char('|') + r->cdsListMsg->item(row, 1)->text();
                r->accept();
            });
            dlg->accept();
        });
        static_cast<QDialog*>(reason)->accept();
    });
    desk_->btnCancel->click();
    // Two of three succeed, 920005 plainly and 920006 with a warning for its open entrust; 929001
    // is the failure.
    EXPECT_EQ(subtitle, QStringLiteral("指令撤销部分成功\r\n\r\n其中成功 (含警告1条) 2 条，失败 1 条。"));
    // Not sent, so no answer of the back office: the number and an empty message.
    EXPECT_TRUE(lines.contains(QStringLiteral("929001|"))) << lines.join(',').toStdString() << subtitle.toStdString();
    // Each item is the number followed directly by its status: "9200053" is 920005 with status 3,
    // cancelled, and "9290011" is 929001 still at 1. The inner ordering settles the order of the
    // items.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_daily_instruction_no || c_instruction_status) from "
                                    "(select * from tinstruction where l_daily_instruction_no in (920005, 920006, "
                                    "929001) order by l_daily_instruction_no)")),
              QStringLiteral("9200053,9200063,9290011"));
    // The back office refuses another issuer's instruction as well (chenjie trades its unit, but
    // wangfang issued it herself), and the cancels left a flow.
    bo_.exec(QStringLiteral("update tinstruction set l_direct_instead_operator = 0 where l_daily_instruction_no = 929001"));
    orders::IN_DAILYCANCEL in;
    in.l_daily_instruction_no = 929001;
    in.l_index_daily_modify = 1;
    in.l_cancel_operator = 5;
    orders::OUT_DAILYCANCEL out;
    EXPECT_EQ(orders::CancelDailyInstruction(in, out), -1);
    EXPECT_EQ(out.ErrMsg, QStringLiteral("非本人下达的指令，不能撤销"));
    // One flow entry for each of the two instructions cancelled, and none counted for the refused
    // one.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstructionflow where l_instruction_flag = 3 and "
                                    "l_daily_instruction_no in (920005, 920006)")),
              QStringLiteral("2"));
}

// Modify hands the version to the window its type and class call for, after the reason.
TEST_F(MgntDesk, ModifyHandsTheVersionToItsWindow)
{
    // Type "2" sends 920006 to the multi-instruction window, while 920004 keeps its type and goes
    // to the bulk one.
    bo_.exec(QStringLiteral("update tinstruction set c_instruction_type = '2' where l_daily_instruction_no = 920006"));
    Host();
    QStringList calls;
    // The hooks are one object reached by reference, not a copy, so what is set here outlives the
    // test unless it is cleared.
    instructions::mgnt::TInstrMgntHooks& hooks = instructions::mgnt::InstrMgntHooks();
    hooks.ModifyBulkTradeInstr = [&](int No, int Index, const QString& Reason) {
        calls << QStringLiteral("bulk %1 %2 %3").arg(No).arg(Index).arg(Reason);
    };
    // Gives number, version, operator and deal status, so "multi 920006 1 5 1" is version 1,
    // operator 5, deal status 1.
    hooks.MultiInstrModify = [&](const instructions::mgnt::TMultiModifyRequest& r) {
        calls << QStringLiteral("multi %1 %2 %3 %4").arg(r.InstructionNo).arg(r.ModifyIndex).arg(r.OperatorNo, r.DealStatus);
    };
    // Moves to the version, prepares the answer for the reason dialog and only then clicks, since
    // the click waits for that dialog.
    const auto modify = [&](int No, int Index) {
        Go(No, Index);
        WhenModal([](QWidget* w) {
            auto* reason = qobject_cast<instructions::TfrmEditReason*>(w);
            ASSERT_TRUE(reason);
            EXPECT_EQ(reason->windowTitle(), QStringLiteral("修改原因"));
            reason->displayreason->setText(QStringLiteral("加仓"));
            reason->accept();
        });
        desk_->btnModify->click();
    };
    modify(920004, 2);
    modify(920006, 1);
    // Cleared before the checks: the lambdas hold references to locals of this test and must not
    // be called after it ends.
    hooks = {};
    EXPECT_EQ(calls, (QStringList{"bulk 920004 2 加仓", "multi 920006 1 5 1"}));
}

TEST_F(MgntDesk, PushedEntrustsAndDealsMoveTheFigures)
{
    // 929002: approved and dispensed, nothing entrusted yet.
    bo_.exec(QStringLiteral(
        "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "c_instruction_status, c_busin_class, l_direct_operator, l_end_date, l_date, l_operator_no, c_dispense_status, "
        "c_approve_status) select 929002, 1, 4, 411, '1', 'E', 5, 20991231, l_date, 5, '2', '3' from tinstruction "
        "where l_daily_instruction_no = 920006"));
    bo_.exec(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, en_balance, l_date, "
        "l_end_date) select 929002, 1, 4, 411, 41, '600030SS', '1', '1', 1000, 21.45, 21450, l_date, 20991231 from "
        "tinstruction where l_daily_instruction_no = 920006"));
    // The entrust below names this stockholder and seat. A row that the demo data already holds is
    // kept.
    Exec(QStringLiteral("insert or ignore into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, "
                        "c_status) values (4, '1', 'B880100004', '23560', '1')"),
         QStringLiteral("tentruststockholder"));
    Host();
    // Installed after the desk exists and before the first entrust, so no message goes uncounted.
    CountPushes();
    // A real entrust under 920005 (nothing entrusted yet) arrives as 1007.
    orders::TIN_SINGLE_ENTRUST e;
    // The entrust is booked on 929002 and covers its whole 1000 shares at 21.45, so one message is
    // enough to complete the entrust status.
    e.l_operator_no = 5;
    e.l_fund_id = 4;
    e.l_asset_id = 41;
    e.l_basecombi_id = 411;
    e.c_market_no = QStringLiteral("1");
    e.vc_report_code = QStringLiteral("600030");
    e.vc_stockholder_id = QStringLiteral("B880100004");
    e.vc_report_seat = QStringLiteral("23560");
    e.c_entrust_direction = QStringLiteral("1");
    e.c_price_type = QStringLiteral("0");
    e.l_entrust_amount = 1000;
    e.en_entrust_price = 21.45;
    e.en_balance = 1000 * 21.45;
    e.l_daily_instruction_no = 929002;
    e.l_index_daily_modify = 1;
    orders::TQuietResult quiet;
    QStringList results;
    ASSERT_EQ(orders::SendEntrustsQuiet({&e}, quiet, results), 0);
    // Acceptance is checked first, since a refused entrust would otherwise show up only as a wait
    // that runs out.
    ASSERT_EQ(quiet.AcceptedCount, 1) << quiet.ErrMsg.toStdString();
    AwaitPushes(1);
    Go(929002);
    EXPECT_EQ(Cell("L_TOTAL_ENTRUST_AMOUNT").toDouble(), 1000);
    EXPECT_EQ(Cell("C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("3"));
    EXPECT_EQ(Cell("VC_SUBSCRIBE"), QStringLiteral("1"));
    // The market fills it at once: 1016 completes the deal status.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    orderbook::RunMatcher(bo_.office());
    // The total so far: one message for the entrust and one for the deal.
    AwaitPushes(2);
    Go(929002);
    EXPECT_EQ(Cell("L_TOTAL_DEAL_AMOUNT").toDouble(), 1000);
    EXPECT_EQ(Cell("C_DEAL_EXECUTE_STATUS"), QStringLiteral("3"));
    // The average is a computed floating-point value, hence the tolerance.
    EXPECT_NEAR(Cell("EN_AVG_PRICE").toDouble(), 21.45, 1e-6);
    // A withdraw of all that 920006 had entrusted brings its status back to "1"; a message for
    // a version the list does not hold changes nothing.
    Go(920006);
    // Entered in the desk's own rows only: 100 shares entrusted and status "2" give the withdraw
    // message something to take back, without a real entrust.
    desk_->kwqryInstrInfo->Edit();
    desk_->kwqryInstrInfo->FieldByName(QStringLiteral("L_TOTAL_ENTRUST_AMOUNT")).SetValue(100);
    desk_->kwqryInstrInfo->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).SetValue(QStringLiteral("2"));
    desk_->kwqryInstrInfo->Post();
    // Both messages have the same content apart from the number, 100 shares of 601398SS, so only
    // the number decides whether a row is changed.
    const auto body = [](int No) {
        pushes::TPUSH_INSTRWITHDRAW r;
        r.l_daily_instruction_no = No;
        r.l_index_daily_modify = 1;
        r.l_amount = 100;
        r.en_price = 5.95;
        r.l_combi_id = 411;
        r.vc_inter_code = QStringLiteral("601398SS");
        return testing_support::PushBody(std::vector{r});
    };
    const QStringList before = Rows();
    // The unknown number goes first. Two messages came before and two are sent here, so the wait
    // for 4 makes sure that the unknown one has been handled too before the rows are compared.
    bo_.office().publish(QStringLiteral("1015"), QStringLiteral("l_operator_no=5"), body(999999));
    bo_.office().publish(QStringLiteral("1015"), QStringLiteral("l_operator_no=5"), body(920006));
    AwaitPushes(4);
    EXPECT_EQ(Rows(), before);
    Go(920006);
    // 100 entrusted less 100 withdrawn leaves 0, which takes the status back to "1" and the ratio
    // to 0.
    EXPECT_EQ(Cell("L_TOTAL_ENTRUST_AMOUNT").toDouble(), 0);
    EXPECT_EQ(Cell("C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("1"));
    EXPECT_EQ(Cell("EN_TOTALENTRUST_RATIO").toDouble(), 0);
}

TEST_F(MgntDesk, DetailPagesReadTheirVersionAndTables)
{
    Host();
    Go(920004, 2);
    // Making a page active loads it for the current version, so no explicit load is needed here.
    desk_->pgDetail->SetActivePage(desk_->tsFlow);
    EXPECT_EQ(Column(desk_->kwqryInstrFlow, "l_serial_no"), (QStringList{"9203", "9204"}));
    desk_->pgDetail->SetActivePage(desk_->tsDeal);
    EXPECT_EQ(Column(desk_->kwqryInstrDeal, "l_realdeal_serial_no"), (QStringList{"4963", "4964"}));
    desk_->pgDetail->SetActivePage(desk_->tsEntrust);
    EXPECT_EQ(Column(desk_->kwqryInstrEntrust, "l_entrust_serial_no"), (QStringList{"964"}));

    // Risk hits: only those of the issue unless ShowTradeRisk is "1".
    Go(920001);
    // 920001 has two hits in the demo data, and only 9201 shows while the setting is absent.
    desk_->pgDetail->SetActivePage(desk_->tsRisk);
    EXPECT_EQ(Column(desk_->kwqryRisk, "l_serial_no"), (QStringList{"9201"}));
    bo_.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(5, 'Instruction_Param', 'ShowTradeRisk', '1')"));
    // Settings are read from memory, so a row written to the back office counts only after this
    // reload.
    RefreshMemStore(QStringLiteral("toperconfigure"));
    // The page is already active, so it has to be told to load again; now both hits appear.
    desk_->LoadDetailPage();
    EXPECT_EQ(Column(desk_->kwqryRisk, "l_serial_no").size(), 2);
    // The fund's business date moved on: the page reads the day from the history tables.
    bo_.exec(QStringLiteral("insert into thisratiolog select * from tratiolog where l_serial_no = 9201"));
    // The copy gets another number, so the result tells which table was read: 9201 would be the
    // day's table, 99201 the history.
    bo_.exec(QStringLiteral("update thisratiolog set l_serial_no = 99201 where l_serial_no = 9201"));
    bo_.exec(QStringLiteral("insert or ignore into thisstockinfo (l_date, vc_inter_code, vc_report_code, vc_stock_name, "
                            "c_market_no, c_stock_type) select l_date, '600036SS', '600036', '招商银行', '1', '0' from "
                            "tratiolog where l_serial_no = 9201"));
    // The history page also needs the rule and the security as of that day. The rule is copied
    // with the hit's date, and not a second time when the demo data already has it.
    bo_.exec(QStringLiteral("insert into thisriskcontrol (l_serial_no, c_risk_type, c_subtype, c_layer, c_valve_type, "
                            "c_control_type, c_compare_direction, vc_summary, l_date) select l_serial_no, c_risk_type, "
                            "c_subtype, c_layer, c_valve_type, c_control_type, c_compare_direction, vc_summary, "
                            "(select l_date from tratiolog where l_serial_no = 9201) from triskcontrol where "
                            "l_serial_no = 1 and not exists (select 1 from thisriskcontrol h where h.l_serial_no = 1 and "
                            "h.l_date = (select l_date from tratiolog where l_serial_no = 9201))"));
    // Puts the business date of fund 4 far beyond the date of the hit, so that the hit belongs to
    // a past day.
    Exec(QStringLiteral("update tfundinfo set l_business_date = 20991231 where l_fund_id = 4"), QStringLiteral("tfundinfo"));
    desk_->LoadDetailPage();
    EXPECT_EQ(Column(desk_->kwqryRisk, "l_serial_no"), (QStringList{"99201"}));

    // Approval steps: the open upper end shows as +∞.
    desk_->pgDetail->SetActivePage(desk_->tsApprove);
    ASSERT_EQ(desk_->kwqryApproveFlow->RecordCount(), 2);
    // Row 1 is the second step. The text of the lower-bound field shows the whole range, with a
    // square bracket for the included lower end and a round one for the open upper end.
    EXPECT_EQ(desk_->DisplayText(desk_->kwqryApproveFlow, 1, QStringLiteral("EN_APPROVE_LOWER")),
              QStringLiteral("[100.0000, +∞)"));

    // A domestic instruction hides the currency column, one of two countries shows it.
    const auto currencyHidden = [this] {
        desk_->pgDetail->SetActivePage(desk_->tsStocks);
        desk_->LoadDetailPage();
        return desk_->dbgdStocks->isColumnHidden(
            desk_->kwqryInstrStocks->FieldByName(QStringLiteral("VC_CURRENCY_NO")).Index());
    };
    Go(920002);
    EXPECT_TRUE(currencyHidden());
    Go(920006);
    // Confirms that 920006 really spans countries before the column is expected to show.
    EXPECT_EQ(Cell("vc_country_no"), QStringLiteral("混合"));
    EXPECT_FALSE(currencyHidden());
}

// A field some pages share is titled by its page: the risk hit's date, the flow's date and
// number, the approval step's account and control type.
TEST_F(MgntDesk, DetailPagesTitleTheirOwnFields)
{
    Host();
    // The table holds pointers to members instead of widgets, so each case is resolved against the
    // desk hosted for this test.
    const struct {
        int instruction;
        TTabSheet* TfrmInstrMgnt::*page;
        QTableView* TfrmInstrMgnt::*grid;
        std::vector<const char*> titles;
    } cases[] = {
        {920001, &TfrmInstrMgnt::tsRisk, &TfrmInstrMgnt::dbgdRisk, {"序号", "触发日期", "触警操作", "控制方式"}},
        {920004, &TfrmInstrMgnt::tsFlow, &TfrmInstrMgnt::dbgdInstrFlow, {"指令流程号", "操作日期", "操作时间"}},
        {920001, &TfrmInstrMgnt::tsApprove, &TfrmInstrMgnt::dbgApproveFlow, {"账户名称", "控制类型", "审批状态"}},
    };
    for (const auto& c : cases) {
        Go(c.instruction);
        desk_->pgDetail->SetActivePage(desk_->*c.page);
        // Activating a page that is already active may change nothing, so the load is asked for
        // explicitly after moving to another instruction.
        desk_->LoadDetailPage();
        QTableView* grid = desk_->*c.grid;
        // Without a row the titles would be checked on a page that never filled.
        ASSERT_GT(grid->model()->rowCount(), 0) << c.titles.front();
        const QStringList shown = testing_support::ShownTitles(grid);
        for (const char* t : c.titles)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(t))) << t << " in " << shown.join(u',').toStdString();
    }
}

// The list and its detail pages show every title and cell whole: account and unit names,
// the long titles, a risk hit's rule.
TEST_F(MgntDesk, TheListAndItsPagesReadWhole)
{
    Host();
    // The first case checks the instruction list itself, so the securities page named with it only
    // completes the row.
    const struct {
        const char* name;
        int instruction;
        TTabSheet* TfrmInstrMgnt::*page;
        QTableView* TfrmInstrMgnt::*grid;
    } cases[] = {
        {"instructions", 920001, &TfrmInstrMgnt::tsStocks, &TfrmInstrMgnt::dbgdInstrInfo},
        {"securities", 920001, &TfrmInstrMgnt::tsStocks, &TfrmInstrMgnt::dbgdStocks},
        {"entrusts", 920004, &TfrmInstrMgnt::tsEntrust, &TfrmInstrMgnt::dbgdEntrust},
        {"deals", 920004, &TfrmInstrMgnt::tsDeal, &TfrmInstrMgnt::dbgdDeal},
        {"rules broken", 920001, &TfrmInstrMgnt::tsRisk, &TfrmInstrMgnt::dbgdRisk},
        {"flow", 920004, &TfrmInstrMgnt::tsFlow, &TfrmInstrMgnt::dbgdInstrFlow},
    };
    for (const auto& c : cases) {
        Go(c.instruction);
        desk_->pgDetail->SetActivePage(desk_->*c.page);
        desk_->LoadDetailPage();
        // Lets pending layout and resize events run, as the measuring needs the final column
        // widths.
        QCoreApplication::processEvents();
        QTableView* grid = desk_->*c.grid;
        ASSERT_GT(grid->model()->rowCount(), 0) << c.name;
        // Comparing with an empty list instead of testing a flag makes a failure print the texts
        // that were cut.
        EXPECT_EQ(testing_support::CutTexts(grid), QStringList()) << c.name;
    }
}

// A bar's label reads whole however long it is: "100%" is not cut to the box of a two-digit one.
// The labels are the only black the bars draw.
TEST_F(MgntDesk, ProgressBarsReadTheirWholePercent)
{
    Host();
    Go(920001);
    TKWQuery* q = desk_->kwqryInstrInfo;
    // Changed in the list's rows only. A ratio of 1 is drawn as "100%", the longest label of a bar
    // that is not overfilled.
    q->Edit();
    q->FieldByName(QStringLiteral("EN_TOTALENTRUST_RATIO")).SetValue(1);
    q->FieldByName(QStringLiteral("EN_TOTALDEAL_RATIO")).SetValue(1);
    q->Post();
    QTableView* grid = desk_->dbgdInstrInfo;
    // Measured in the grid's own font, so the check holds on machines with other fonts.
    const int label = grid->fontMetrics().horizontalAdvance(QStringLiteral("100%"));
    for (const char* title : {"委托进度", "成交进度"}) {
        const int column = testing_support::ColumnTitled(grid, QString::fromUtf8(title));
        ASSERT_GE(column, 0) << title;
        const QModelIndex cell = grid->model()->index(q->RecNo() - 1, column);
        // The cell must be in view, because only what the viewport shows can be grabbed.
        grid->scrollTo(cell);
        EXPECT_EQ(testing_support::DrawnIn(grid, cell).text, QStringLiteral("100%")) << title;
        const QImage drawn = grid->viewport()->grab(grid->visualRect(cell)).toImage();
        // Walks the columns from left to right and keeps the last one with a dark pixel, which is
        // where the label's ink ends. It stays at -1 when nothing dark was drawn, and then the
        // check below fails.
        int right = -1;
        for (int x = 0; x < drawn.width(); ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (qGray(drawn.pixel(x, y)) < 60)
                    right = x;
        // Three pixels are allowed for the blank margin of the last character: a label 30 wide
        // must have ink at 27 or further right.
        EXPECT_GE(right, label - 3) << title << ": the label's ink ends at " << right << " of " << label;
    }
}

// The sums under the share columns read whole, as the shares do; the balances keep two decimals.
TEST_F(MgntDesk, ShareSumsReadWholeAndBalancesWithTwoDecimals)
{
    Host();
    Go(920004, 2);
    desk_->pgDetail->SetActivePage(desk_->tsStocks);
    desk_->LoadDetailPage();
    // A missing column comes back as a text and not as a failed assertion; the text matches
    // neither pattern and names the title in the failure message.
    const auto footer = [](QTableView* grid, const char* title) {
        const int column = testing_support::ColumnTitled(grid, QString::fromUtf8(title));
        return column < 0 ? QStringLiteral("no column ") + QString::fromUtf8(title)
                          : TDBGridEhFeatures::Of(grid)->FooterValue(column);
    };
    const struct {
        const char* name;
        QTableView* TfrmInstrMgnt::*grid;
        const char* title;
        bool shares;
    } cases[] = {
        {"list", &TfrmInstrMgnt::dbgdInstrInfo, "指令数量", true},
        {"list", &TfrmInstrMgnt::dbgdInstrInfo, "指令金额", false},
        {"securities", &TfrmInstrMgnt::dbgdStocks, "指令数量", true},
        {"securities", &TfrmInstrMgnt::dbgdStocks, "指令金额", false},
    };
    for (const auto& c : cases) {
        const QString sum = footer(desk_->*c.grid, c.title);
        // Shares match "12,300" but not "12,300.00" or "0"; balances must end in a point and two
        // digits, as in "12,300.00".
        EXPECT_TRUE(QRegularExpression(c.shares ? QStringLiteral("^[1-9][0-9,]*$") : QStringLiteral("^[0-9,]+\\.[0-9]{2}$"))
                        .match(sum)
                        .hasMatch())
            << c.name << " " << c.title << ": " << sum.toStdString();
    }
}

// Prices as the grids draw them, by the tick of 600036 (0.01) on every page; an average price
// only once something is dealt (920004's second version is, 920006 is not).
TEST_F(MgntDesk, PricesShowByTheTickAndNothingDealtHasNoAveragePrice)
{
    Host();
    // A null page stands for the list itself, which is visible whatever detail page is open.
    struct Case {
        int no, index;
        TTabSheet* page;
        QTableView* grid;
        const char *title, *text;
    };
    // Order, entrust and deal prices take two decimals from the tick, the average price takes
    // four. 920006 expects an empty text, not a zero.
    const Case cases[] = {
        {920004, 2, nullptr, desk_->dbgdInstrInfo, "指令价格", "33.60"},
        {920004, 2, nullptr, desk_->dbgdInstrInfo, "成交均价", "33.6000"},
        {920006, 1, nullptr, desk_->dbgdInstrInfo, "成交均价", ""},
        {920004, 2, desk_->tsStocks, desk_->dbgdStocks, "指令价格", "33.60"},
        {920004, 2, desk_->tsStocks, desk_->dbgdStocks, "成交均价", "33.6000"},
        {920006, 1, desk_->tsStocks, desk_->dbgdStocks, "成交均价", ""},
        {920004, 2, desk_->tsEntrust, desk_->dbgdEntrust, "委托价格", "33.60"},
        {920004, 2, desk_->tsDeal, desk_->dbgdDeal, "成交价格", "33.60"},
    };
    for (const Case& c : cases) {
        // Adds the number and the title to each failure inside the loop, since the same title
        // occurs on several pages.
        SCOPED_TRACE(std::to_string(c.no) + " " + c.title);
        Go(c.no, c.index);
        if (c.page)
            desk_->pgDetail->SetActivePage(c.page);
        desk_->LoadDetailPage();
        const int column = testing_support::ColumnTitled(c.grid, QString::fromUtf8(c.title));
        ASSERT_GE(column, 0);
        // In the list the instruction is the current row, counted from 1 and therefore lowered by
        // one; on a detail page its first row is read.
        const int row = c.page ? 0 : desk_->kwqryInstrInfo->RecNo() - 1;
        // Compares what the grid paints and not the value behind it, so the rounding and the empty
        // text are covered as well.
        EXPECT_EQ(testing_support::DrawnIn(c.grid, c.grid->model()->index(row, column)).text, QString::fromUtf8(c.text));
    }
    // The detail panel reads the same texts.
    desk_->pgDetail->SetActivePage(desk_->tsDetail);
    // The page was made active while another instruction was current, so the panel is loaded again
    // after the move.
    Go(920006);
    desk_->LoadDetailPage();
    EXPECT_EQ(desk_->DetailEdit(QStringLiteral("成交均价:"))->text(), QString());
    EXPECT_EQ(desk_->DetailEdit(QStringLiteral("结束日期:"))->text(), QString()) << "20991231 is an open end";
}

// The earlier build (no business class) names the fund and unit on the securities page only and
// shows the risk hits' date, layer, control type and compare direction as stored; the class desks
// name and translate them. Both read the same rows: the earlier build lists no class "E" versions.
TEST_F(MgntDesk, TheEarlierBuildShowsEntrustDealAndRiskCodesAsStored)
{
    // Query and sheet are pointers to members because each page is read from two different desks,
    // one after the other.
    struct Page {
        const char* name;
        TKWQuery* TfrmInstrMgnt::*query;
        TTabSheet* TfrmInstrMgnt::*sheet;
        int no, index;
        std::vector<const char*> fields;
    };
    const Page pages[] = {
        {"entrusts", &TfrmInstrMgnt::kwqryInstrEntrust, &TfrmInstrMgnt::tsEntrust, 920004, 2, {"L_FUND_ID", "L_ASSET_ID"}},
        {"deals", &TfrmInstrMgnt::kwqryInstrDeal, &TfrmInstrMgnt::tsDeal, 920004, 2, {"L_FUND_ID", "L_ASSET_ID"}},
        {"risk hits",
         &TfrmInstrMgnt::kwqryRisk,
         &TfrmInstrMgnt::tsRisk,
         920001,
         0,
         {"L_DATE", "C_LAYER", "C_CONTROL_TYPE", "C_COMPARE_DIRECTION"}},
    };
    for (const Page& p : pages) {
        Host("E");
        Go(p.no, p.index);
        desk_->pgDetail->SetActivePage(desk_->*p.sheet);
        TKWQuery* q = desk_->*p.query;
        ASSERT_GT(q->RecordCount(), 0) << p.name;
        // The statement is copied before the next Host replaces this desk and its queries.
        const QString sql = q->SQLText();
        QStringList stored, named;
        for (const char* f : p.fields) {
            // The raw value of the first row and its displayed text are collected in the same
            // order, so they can be compared by position.
            stored << q->ValueAt(0, q->FieldByName(QString::fromLatin1(f)).Index()).toString();
            named << desk_->DisplayText(q, 0, QString::fromLatin1(f));
        }
        // The class desk must show something other than the stored code in every field, otherwise
        // the comparison with the earlier build would prove nothing.
        for (int i = 0; i < stored.size(); ++i)
            EXPECT_NE(named[i], stored[i]) << p.name << " " << p.fields[i] << " on the class desk";

        Host("");
        // The member pointer is applied again to the new desk. Its query is closed, given the
        // class desk's statement and reopened, so both builds format the same rows.
        TKWQuery* earlier = desk_->*p.query;
        earlier->Close();
        earlier->SetSQLText(sql);
        earlier->Open();
        ASSERT_GT(earlier->RecordCount(), 0) << p.name;
        QStringList shown;
        for (const char* f : p.fields)
            shown << desk_->DisplayText(earlier, 0, QString::fromLatin1(f));
        // The displayed texts must equal the raw values read on the class desk.
        EXPECT_EQ(shown, stored) << p.name << " on the earlier build";
    }
    // Its securities page still names them.
    Host("");
    // 920201 is one of the instructions the earlier build lists itself, so this page is filled by
    // its own query.
    Go(920201);
    desk_->pgDetail->SetActivePage(desk_->tsStocks);
    TKWQuery* stocks = desk_->kwqryInstrStocks;
    ASSERT_GT(stocks->RecordCount(), 0);
    // A difference from the raw value shows that the fund number was replaced by a name, without
    // fixing the name here.
    EXPECT_NE(desk_->DisplayText(stocks, 0, QStringLiteral("L_FUND_ID")),
              stocks->ValueAt(0, stocks->FieldByName(QStringLiteral("L_FUND_ID")).Index()).toString());
}

TEST_F(MgntDesk, QueryDialogOffersTheClassMarketsAndOperatorsWithRightOnEveryFund)
{
    // The market lists are given in the order in which the picker offers them, and the comparison
    // includes that order.
    struct Case {
        const char* cls;
        QStringList markets;
    };
    EXPECT_EQ(instructions::mgnt::MarketsOfBusinClass(QStringLiteral("C")), QStringLiteral("1,2,H"));
    // The demo desk keeps markets 1, 2 and 7.
    for (const Case& c : {Case{"E", {"1", "2"}}, Case{"I", {"1"}}, Case{"C", {"1", "2", "H"}}}) {
        // Built without a parent and never shown; the pickers fill through RefreshItems alone.
        TfrmInstrAdvQry dlg(nullptr, QString::fromLatin1(c.cls));
        dlg.BcMarket->RefreshItems();
        QStringList codes;
        // An item reads as code, bar, caption, and the part before the first bar is the code.
        for (const QString& item : dlg.BcMarket->Items())
            codes << item.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(codes, c.markets) << c.cls;
        // The approval status picker is hidden for class "C" and present for "E" and "I".
        EXPECT_EQ(dlg.bcApproveStatus->isHidden(), QByteArray(c.cls) == "C") << c.cls;
    }
    // Funds 1 and 2: admin and chenjie hold right '2' on both, zhangwei only on fund 1.
    TfrmInstrAdvQry dlg(nullptr, QStringLiteral("E"));
    // The picker must know its items before a value can be set, and the value is read back to make
    // sure both funds were taken.
    dlg.bcFund->RefreshItems();
    dlg.bcFund->SetValue(QStringLiteral("1,2"));
    ASSERT_EQ(dlg.bcFund->GetValue(), QStringLiteral("1,2"));
    // Filled after the funds are chosen, because the operators offered depend on them.
    dlg.bcDirectOperator->RefreshItems();
    QStringList ops;
    for (const QString& item : dlg.bcDirectOperator->Items())
        ops << item.section(QLatin1Char('|'), 0, 0);
    // An operator has to hold the right on both funds: operators 1 and 5 do, while one with the
    // right on fund 1 alone is left out.
    EXPECT_EQ(ops, (QStringList{"1", "5"}));
}

TEST_F(MgntDesk, ScreensInstrMgnt)
{
    TARN_SCREENS_ONLY();
    Host();
    Go(920001);
    desk_->pgDetail->SetActivePage(desk_->tsStocks);
    // Gives the event loop time to paint the page before the picture is taken.
    QTest::qWait(50);
    testing_support::SaveScreen(host_.get(), QStringLiteral("instrmgnt.png"));
}

}  // namespace
