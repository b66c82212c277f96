// The entrust pane: the factories' settings and condition bytes, the pane in the trade window
// over the demo desk (pages, counts, the load interval, a failing gate), and the layer rows
// and sums on small pages.
#include "orders/panes/formmainentrustquery.h"
#include "orders/queries/frmmodifyentrust.h"

#include <QTableView>

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "client/executemanager.h"
#include "client/subscribe/subscribe.h"
#include "backoffice/core/journal.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "framework/data/query/rowpacket.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/frmsearchconditonwithdraw.h"
#include "orders/panes/glasshintwindow.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/pushbody.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The main program's quote settings, which the shared test host leaves out: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

// Stands between the parts of a query condition: launch flag, status, operator, row bounds and
// order. The tests compare conditions with this byte in them, so any other separator fails them.
const QChar kSep(0x01);

// Runs the event loop in steps of 10 ms until done() holds or ms have passed, so timers and queued
// events are delivered meanwhile. done() is asked once more at the end, so a condition met during
// the last step still counts, and one that holds already returns without waiting.
bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

// Base of the pane tests: the view desk with the entrust pane factories installed on top. Most
// tests make a pane straight from a factory and feed it a small page; those that need a real load
// open the trade window through OpenDesk.
class EntrustPane : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        orders::InstallEntrustPaneFactories();
    }
    void TearDown() override
    {
        // The window goes first, while the factories and the view desk still stand. The factory
        // table outlives the test, so it is emptied here; otherwise the next test would start with
        // these factories in place.
        desk_.reset();
        orders::TradeDeskFactories() = {};
        ViewDesk::TearDown();
    }
    // The trade window of "普通交易" with its entrust page in front.
    orders::TfrmMainEntrustQuery* OpenDesk()
    {
        // The fixture owns the window and the window its pane, so a test must not delete the
        // pointer it gets. The pointer is good until TearDown or until OpenDesk is called again,
        // which replaces the window.
        desk_ = std::make_unique<orders::TfrmTradeMain>();
        desk_->Mode = 2;
        desk_->MenuNo = 1801;
        desk_->BuildPanes();
        desk_->resize(1200, 800);
        desk_->show();
        desk_->pgMain->SetActivePage(desk_->tsEntrust);
        // The cast gives null when the desk holds no pane of this class. EXPECT_TRUE only records
        // that and the null is still returned, so callers assert on the pointer before they use
        // it.
        auto* pane = dynamic_cast<orders::TfrmMainEntrustQuery*>(desk_->EntrustPane());
        EXPECT_TRUE(pane);
        return pane;
    }
    // Both halves are needed: the count says which load is meant, Loading says that it is over. A
    // test asks for 1 after the show, 2 after its first reload and so on, so that an earlier load,
    // finished long ago, is not taken for the new one.
    static bool Loaded(orders::TfrmMainEntrustQuery* pane, int count) { return pane->QueryCount >= count && !pane->Loading; }
    std::unique_ptr<orders::TfrmTradeMain> desk_;
};

// Three loads over one desk: with the form's box, without any box, then page 2 of that second
// result. With 250 entrusts and 200 to a page the pages hold 200 and 50 rows, while the pager's
// total stays 250 on both.
TEST_F(EntrustPane, TheTradeWindowPagesZhangweisEntrusts)
{
    orders::TfrmMainEntrustQuery* pane = OpenDesk();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->FLaunchFlags, QStringLiteral("1,4"));
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); })) << "the first load starts after the show";
    EXPECT_EQ(pane->kwqrybase->QueryName(), QStringLiteral("QryEntrust_GetDataByPage"));
    EXPECT_LT(pane->FPager->GetRecordCount(), 250) << "only the open entrusts with the form's box";

    // No box: every status, no status part.
    pane->LastLoadTime = pane->Clock() - 1000;
    // LastLoadTime was put back by a second because a click less than 800 ms after the last load
    // is undone. The same line stands before the other reloads in these tests, in place of a real
    // wait.
    pane->chkUnComple->click();
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 2); }));
    EXPECT_FALSE(pane->kwqrybase->QueryCondition().contains(QStringLiteral("c_entrust_status")));
    EXPECT_EQ(pane->FPageRowCount, 200);
    EXPECT_EQ(pane->FPager->GetRecordCount(), 250);
    EXPECT_EQ(pane->txtPagerInfo->text(), QStringLiteral("200/250 (笔)"));
    EXPECT_TRUE(pane->pnlPager->isVisibleTo(pane));
    EXPECT_EQ(pane->FShownRowCount, 200) << "entrusts only, the layer row not counted";
    // The batch of three comes first: one layer row with its three entrusts.
    ASSERT_GT(pane->kwtrqrybase->RecordCount(), 0);
    EXPECT_EQ(pane->kwtrqrybase->TextAt(0, 0), QStringLiteral("2246"));
    EXPECT_EQ(pane->kwtrqrybase->GetRootNode()->GetVisibleNode(0)->DescendantCount, 3);
    EXPECT_EQ(pane->DBGridEh1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("委托序号"));

    // A second click within 800 ms is undone.
    pane->chkfinish->click();
    EXPECT_FALSE(pane->chkfinish->isChecked());
    EXPECT_EQ(pane->QueryCount, 2);
    pane->QueryData();
    EXPECT_EQ(pane->QueryCount, 2) << "nor does a refresh run";

    // Page 2: rows 201 to 250.
    pane->LastLoadTime = pane->Clock() - 1000;
    pane->FPager->GotoPage(2);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 3); }));
    // The bounds come from the page number and the page size: page 2 ends at 2 × 200 = 400 and
    // starts at 200 + 1 = 201. The upper bound is not cut to the total of 250, so the query itself
    // returns the 50 rows that are left.
    EXPECT_TRUE(
        pane->kwqrybase->QueryCondition().contains(QStringLiteral("rownum<=400") + kSep + QStringLiteral("rn>=201")));
    EXPECT_EQ(pane->FPageRowCount, 50);
    EXPECT_EQ(pane->txtPagerInfo->text(), QStringLiteral("50/250 (笔)"));
}

// One good load, one with the EXECSQL service failing, then one good load again. The last step
// matters as much as the failure: nothing the failed load leaves behind may keep the next one from
// running.
TEST_F(EntrustPane, AFailingGateEndsTheLoadAndSaysSo)
{
    orders::TfrmMainEntrustQuery* pane = OpenDesk();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    bo_.office().loadScript(R"({"services": {"EXECSQL": {"fail": {"code": 9, "text": "数据库未连接"}}}})");
    pane->LastLoadTime = pane->Clock() - 1000;
    pane->QueryData();
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 2); })) << "neither the page nor the count keeps it loading";
    EXPECT_EQ(pane->FLastMessageParam, 2);
    EXPECT_EQ(pane->FPager->GetRecordCount(), 0);
    // The grid, the tree's updating state and the wait cursor are checked one by one, since each
    // of them would lock the operator out or mislead him if the failing path ended without putting
    // it back.
    EXPECT_TRUE(pane->DBGridEh1->isEnabled());
    EXPECT_FALSE(pane->kwtrqrybase->IsUpdating());
    EXPECT_TRUE(pane->txtPageInfoSamp->text().startsWith(QStringLiteral("加载委托数据出错")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    bo_.office().clearServiceOverrides();
    pane->LastLoadTime = pane->Clock() - 1000;
    pane->QueryData();
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 3); }));
    EXPECT_EQ(pane->FLastMessageParam, 1);
    // The count may stand in either of the two labels, so either one ending in the unit is
    // accepted. What matters is that the error text of the failed load is no longer the last word.
    EXPECT_TRUE(pane->txtPageInfoSamp->text().endsWith(QStringLiteral(" (笔)")) ||
                pane->txtPagerInfo->text().endsWith(QStringLiteral(" (笔)")));
}

// ---- factories ------------------------------------------------------------------------------

struct FactoryCase {
    const char* name;
    std::function<orders::TfrmMainEntrustQuery*(QWidget*, orders::TDeskPane*)> make;
    // True hands the factory an instruction pane. Only SingleInstr does so, and against SingleFree
    // it changes the query, the launch flag, the layout key and the group mode, but not the
    // parameter section.
    bool instrPane;
    const char* query;
    const char* flagPart;
    const char* layoutKey;
    const char* paramSection;
    // 1 groups the page by batch and 2 by daily instruction. Mode 2 also adds the part
    // l_daily_instruction_no > 0 to the condition and uses another order, as the expected text in
    // the test shows.
    int groupMode;
    const char* hidden;  // controls hidden by the factory, comma list
};

// The tests need no more than a pointer that is not null to get a pane of the instruction kind, so
// this one has neither form nor grid. It is declared ahead of the pane that is given it, so it
// outlives that pane.
class DummyInstrPane : public orders::TDeskPane {
public:
    QWidget* Form() override { return nullptr; }
    void RefreshData() override { }
    QAbstractItemView* Grid() override { return nullptr; }
};

class Factories : public EntrustPane, public ::testing::WithParamInterface<FactoryCase> { };

// Checks what a factory alone decides, before any load has run: keys, group mode, registration,
// the hidden controls and the page condition compared as one whole text.
TEST_P(Factories, SetTheKindOfThePane)
{
    const FactoryCase& c = GetParam();
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    DummyInstrPane instr;
    orders::TfrmMainEntrustQuery* pane = c.make(&host, c.instrPane ? &instr : nullptr);
    EXPECT_EQ(pane->parent(), &host);
    EXPECT_EQ(pane->PageQueryName(), QString::fromLatin1(c.query));
    EXPECT_EQ(pane->FLayoutKey, QString::fromLatin1(c.layoutKey));
    EXPECT_EQ(pane->FParamSection, QString::fromLatin1(c.paramSection));
    EXPECT_EQ(pane->FGroupMode, c.groupMode);
    // The last four letters are the object name given to the host above, so the name has to be set
    // before the factory runs.
    EXPECT_TRUE(pane->FMutexPrefix.startsWith(QStringLiteral("MutexZaruOperhost")));
    EXPECT_TRUE(pane->pnl1->isHidden());
    {
        // The registry is read only under its lock. The braces give the lock back before the pane
        // is deleted further down: deleting changes the registry, and a std::mutex cannot be taken
        // twice by one thread.
        std::lock_guard<std::mutex> guard(orders::PaneRegistryLock());
        EXPECT_EQ(std::count(orders::PaneRegistry().begin(), orders::PaneRegistry().end(), pane), 1);
    }
    // Compared to the byte, spaces included: the batch order has two blanks before its last desc,
    // and the instruction order ends in a blank. Tidying either text here or in the pane alone
    // breaks the comparison.
    const QString order = c.groupMode == 2 ? QStringLiteral(" order by tent.l_date desc, tent.l_daily_instruction_no desc, "
                                                            "tent.l_index_daily_modify desc, tent.l_entrust_time desc ")
                                           : QStringLiteral(" order by tent.l_date desc, tent.l_batch_serial_no desc, "
                                                            "tent.l_entrust_serial_no desc, tent.l_entrust_time  desc");
    // The form's box (未成) is the only accepted state after creation.
    const QString expected = QString::fromUtf8(c.flagPart) + kSep +
                             QStringLiteral("c_entrust_status in ('1','2','3','4','6','a')") + kSep +
                             (c.groupMode == 2 ? QStringLiteral("l_daily_instruction_no > 0 ") + kSep : QString()) +
                             QStringLiteral("l_operator_no=2") + kSep + QStringLiteral("rownum<=200") + kSep +
                             QStringLiteral("rn>=1") + kSep + QStringLiteral("ordList=") + order;
    // The parts stand in a fixed order: launch flag, status, instruction (mode 2 only), operator,
    // upper bound, lower bound, order. A new pane stands on page 1 of 200 rows, which gives
    // rownum<=200 and rn>=1.
    EXPECT_EQ(pane->PageCondition(), expected);
    for (const QString& name : QString::fromLatin1(c.hidden).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Looked up by object name, so that a case can list its controls as text; a renamed
        // control fails at the assertion instead of being passed over. isHidden is asked and not
        // isVisible, because the host is never shown and isVisible would be false for every
        // control.
        auto* w = pane->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name.toStdString();
        EXPECT_TRUE(w->isHidden()) << name.toStdString();
    }
    // The host is the pane's parent, yet deleting the pane by hand is allowed: a QObject that dies
    // leaves its parent's child list, so the host does not free it a second time.
    delete pane;
    std::lock_guard<std::mutex> guard(orders::PaneRegistryLock());
    EXPECT_EQ(std::count(orders::PaneRegistry().begin(), orders::PaneRegistry().end(), pane), 0);
}

// At the end the panes still registered are freed; one its host freed already is not freed
// again, and the host is left without the freed pane.
TEST_F(EntrustPane, FreePaneRegistryFreesOnlyThePanesStillRegistered)
{
    QWidget host;
    // A QPointer turns null when its object dies, so both panes can still be asked about after
    // they are freed, which a plain pointer would not allow.
    QPointer<orders::TfrmMainEntrustQuery> kept = orders::CreateEntrustPaneSingle(&host, nullptr);
    QPointer<orders::TfrmMainEntrustQuery> gone = orders::CreateEntrustPaneMulti(&host, nullptr);
    delete gone.data();
    orders::FreePaneRegistry();
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(host.findChildren<orders::TfrmMainEntrustQuery*>().isEmpty());
    std::lock_guard<std::mutex> guard(orders::PaneRegistryLock());
    EXPECT_TRUE(orders::PaneRegistry().empty());
}

// The Rapid and Spread factories take only the host, so a lambda brings them to the common
// signature and drops the instruction pane. The Multi and Spread panes both accept launch flag D,
// but differ in layout key and parameter section. A new factory gets a line here with its own
// name, since the names tell the cases apart.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Factories,
    ::testing::Values(FactoryCase{"SingleFree", orders::CreateEntrustPaneSingle, false, "QryEntrust_GetDataByPage",
                                  "c_launch_flag in ('1','4')", "TfrmMainEntrustQuery_Single_Free", "SingleEntrust_Entrust",
                                  1, "btnRefresh,btnShowLog,mmoTest"},
                      FactoryCase{"SingleInstr", orders::CreateEntrustPaneSingle, true, "QryEntrust_GetDataByPageInstr",
                                  "c_launch_flag in ('H')", "TfrmMainEntrustQuery_Single_Instr", "SingleEntrust_Entrust", 2,
                                  ""},
                      FactoryCase{"Fund", orders::CreateEntrustPaneSingleFund, false, "QryEntrust_GetDataByPage",
                                  "c_launch_flag in ('I')", "TfrmMainEntrustQuery_Single_Fund", "SingleEntrust_Entrust", 1,
                                  "btnWithDrawSelected,btnWithDrawAll,btnModify,btnWithDrawLast,chkwithdraw"},
                      FactoryCase{"Combi", orders::CreateEntrustPaneCombi, false, "QryEntrust_GetDataByPage",
                                  "c_launch_flag in ('A')", "TfrmMainEntrustQuery_Combi", "frmParamSetCombiEntrust", 1, ""},
                      FactoryCase{"Multi", orders::CreateEntrustPaneMulti, false, "QryEntrust_GetDataByPage",
                                  "c_launch_flag in ('3','D')", "TfrmMainEntrustQuery_Multi", "MultiSingleEntr_Entr", 1, ""},
                      FactoryCase{"Rapid", [](QWidget* h, orders::TDeskPane*) { return orders::CreateEntrustPaneRapid(h); },
                                  false, "QryEntrust_GetDataByPage", "c_launch_flag in ('6')", "TfrmMainEntrustQuery_Rapid",
                                  "RapidEntrust_Entrust", 1, ""},
                      FactoryCase{"Spread",
                                  [](QWidget* h, orders::TDeskPane*) { return orders::CreateEntrustPaneSpreadTrade(h); },
                                  false, "QryEntrust_GetDataByPage", "c_launch_flag in ('D')",
                                  "TfrmMainEntrustQuery_spreadingtrade", "FutureSpreading_Param", 1, "btnModify"}),
    testing_support::ByName());

// Sets the pane's fields directly and reads CountCondition after each change, so no load is
// needed. Of the four boxes, all set and none set mean the same, no status part; any other choice
// lists the statuses of the boxes that are set.
TEST_F(EntrustPane, LaunchFlagsAndStatusBoxesEnterTheConditionOnlyAsTheyMayStand)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    pane->FShowUncompleted = pane->FShowWithdrawn = pane->FShowFinished = pane->FShowWaste = true;
    EXPECT_FALSE(pane->CountCondition().contains(QStringLiteral("c_entrust_status"))) << "all boxes: no status part";
    pane->FShowUncompleted = false;
    EXPECT_TRUE(pane->CountCondition().contains(QStringLiteral("c_entrust_status in ('9','7','8','5')")));
    pane->FLaunchFlags = QStringLiteral("O");
    EXPECT_TRUE(pane->CountCondition().startsWith(QStringLiteral("c_launch_flag in ('O')")));
    // None of these is a comma list of single flags: a text with quotes, a flag of two characters,
    // a list ending in a comma and an empty one. The flags are written into the condition between
    // quotes, so the pane has to throw rather than pass such a text on to the query.
    for (const char* bad : {"1') or ('1'='1", "12", "1,", ""}) {
        pane->FLaunchFlags = QString::fromLatin1(bad);
        EXPECT_THROW(pane->CountCondition(), KwError) << bad;
    }
    pane->FLaunchFlags = QStringLiteral("1");
    testing_support::host::State().operatorNo = QStringLiteral("2 or 1=1");
    EXPECT_THROW(pane->CountCondition(), KwError) << "the operator enters only as a number";
    // Blanks around the status are ignored, so " a " counts as a. An empty status is not
    // withdrawable, which matters for rows whose status is not filled.
    EXPECT_TRUE(orders::IsWithdrawableStatus(QStringLiteral(" a ")));
    EXPECT_FALSE(orders::IsWithdrawableStatus(QStringLiteral("7")));
    EXPECT_FALSE(orders::IsWithdrawableStatus(QString()));
    // Equal entries give their common value and differing ones an empty text, so an empty answer
    // also stands for "mixed".
    EXPECT_EQ(orders::CommonListValue({QStringLiteral("x"), QStringLiteral("x")}), QStringLiteral("x"));
    EXPECT_EQ(orders::CommonListValue({QStringLiteral("x"), QStringLiteral("y")}), QString());
    // The answer tells whether the mode changed. A single pane without an instruction pane starts
    // in mode 1, so asking for 1 gives false and asking for 0 gives true.
    EXPECT_FALSE(pane->SetGroupMode(1)) << "the current mode changes nothing";
    EXPECT_TRUE(pane->SetGroupMode(0));
}

// ---- layer rows -----------------------------------------------------------------------------

struct PageRow {
    // Holds only the columns the tests vary; LoadPage gives the others fixed values. The order is
    // the one the brace lists below rely on, so a new member belongs at the end, with a default.
    int serial, batch, instruction;
    const char* code;
    const char* market;
    const char* priceType;
    const char* modify;
    double amount, dealt, cancelled;
    // The default lets the layer tests end their rows after the cancelled amount. Status 7 is a
    // fully dealt entrust, so tests about open entrusts must name a status or use Open.
    const char* status = "7";
};

// A page as the query returns it, opened into the pane and grouped as its load does.
void LoadPage(orders::TfrmMainEntrustQuery* pane, const std::vector<PageRow>& rows)
{
    // The fields are declared as nine integers, seven floats and thirteen strings, and each row
    // must bring its 29 values in that order. A value left out shifts all the columns behind it.
    RowPacketWriter w;
    for (const char* name : {"l_entrust_serial_no", "l_batch_serial_no", "l_daily_instruction_no", "l_fund_id", "l_asset_id",
                             "l_date", "l_entrust_time", "l_layer_num", "b_insert"})
        w.AddField(QString::fromLatin1(name), kwfield::ftInteger);
    for (const char* name : {"l_entrust_amount", "l_busin_amount", "l_cancel_amount", "en_entrust_balance",
                             "en_entrust_price", "en_deal_avg_price", "en_totaldeal_ratio"})
        w.AddField(QString::fromLatin1(name), kwfield::ftFloat);
    for (const char* name : {"vc_inter_code", "c_market_no", "c_modify_status", "c_entrust_direction", "c_entrust_status",
                             "c_price_type", "vc_subscribe", "vc_stock_name", "vc_report_code", "s_entrust_status_text",
                             "c_querydata", "l_layer_caption", "vc_row_identify_field"})
        w.AddField(QString::fromLatin1(name), kwfield::ftString, 100);
    for (const PageRow& r : rows) {
        const auto n = [](double v) { return std::optional<QString>(QString::number(v, 'g', 15)); };
        // What a row does not say is fixed: account 3, unit 31, price 10, so a balance of amount ×
        // 10, average price 10, ratio 0, direction 1, layer number 2. Names, captions and the
        // status text are left empty for the pane to fill. The packet wants the modify status
        // before the price type, the other way round from PageRow.
        w.AddRow({n(r.serial),
                  n(r.batch),
                  n(r.instruction),
                  n(3),
                  n(31),
                  n(20261219),
                  n(93000),
                  n(2),
                  n(0),
                  n(r.amount),
                  n(r.dealt),
                  n(r.cancelled),
                  n(r.amount * 10),
                  n(10),
                  n(10),
                  n(0),
                  QString::fromLatin1(r.code),
                  QString::fromLatin1(r.market),
                  QString::fromLatin1(r.modify),
                  QStringLiteral("1"),
                  QString::fromLatin1(r.status),
                  QString::fromLatin1(r.priceType),
                  QString(),
                  QString(),
                  QString(),
                  QString(),
                  QStringLiteral("1"),
                  QString(),
                  QString()});
    }
    // The steps keep the order of a load. Enrichment fills the derived columns first,
    // BuildLayerRows then sums the rows into the layer rows it inserts, and the tree is closed and
    // opened last so that it is made from the page with its layer rows in it.
    pane->kwqrybase->SetData(w.Finish());
    pane->EnrichLoadedRows();
    pane->BuildLayerRows();
    pane->kwtrqrybase->Close();
    pane->kwtrqrybase->Open();
}

// The row counts from 0 over the tree's visible rows, so a test expands the tree before it asks
// for a child. The text is the data set's own and not what the grid displays: a layer of differing
// modify statuses reads -1 here and 混合 in the grid.
QString Cell(orders::TfrmMainEntrustQuery* pane, int row, const char* field)
{
    return pane->kwtrqrybase->TextAt(row, pane->kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index);
}

// The tool row of a pane as narrow as the products' window gives it: every button reads its
// caption and "F5刷新" stands whole right after them, inside the row, with or without the pager.
TEST_F(EntrustPane, TheToolRowReadsWholeInANarrowPane)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    host.resize(620, 300);
    EmbedFormInTab(pane.get(), &host);
    host.show();
    LoadPage(pane.get(), {{5, 10, 0, "600028SS", "1", "0", "1", 400, 0, 0}});
    // The shown count is set by hand so that UpdatePagerFooter lays the row out both ways on the
    // same small page.
    for (const bool paged : {false, true}) {
        pane->FShownRowCount = paged ? 0 : 1;
        pane->UpdatePagerFooter();
        // Layout changes are posted and not made at once, so the events have to run before any
        // position is read; otherwise the geometry of the round before would be measured.
        QCoreApplication::processEvents();
        QWidget* row = pane->lblTips->parentWidget()->parentWidget();
        // Every position is mapped into the tool row, since the label and the buttons sit in
        // containers with coordinates of their own. The label is measured by its sizeHint, the
        // room its text needs, so a label squeezed narrower than its text cannot pass.
        const QRect tips(pane->lblTips->mapTo(row, QPoint(0, 0)), pane->lblTips->sizeHint());
        EXPECT_LE(tips.right(), row->width()) << paged;
        for (QPushButton* b : {pane->btnWithDrawSelected, pane->btnWithDrawAll, pane->btnModify, pane->btnWithDrawLast}) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
            EXPECT_LT(b->mapTo(row, QPoint(b->width(), 0)).x(), tips.left()) << paged << b->text().toStdString();
        }
    }
}

TEST_F(EntrustPane, BatchesOfOneOneAndThreeMakeOneLayerRowWhoseSumsLeaveOutAModifiedHongKongEntrust)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    pane->LogEnabled = true;
    // Ordered as the page query orders them: batch, then entrust number, descending.
    const std::vector<PageRow> page{{9, 30, 0, "600036SS", "1", "0", "1", 300, 100, 0},
                                    {8, 30, 0, "600036SS", "1", "1", "1", 200, 0, 50},
                                    {7, 30, 0, "HK00700", "H", "0", "3", 100, 0, 0},
                                    {6, 20, 0, "600000SS", "1", "0", "1", 500, 500, 0},
                                    {5, 10, 0, "600028SS", "1", "0", "1", 400, 0, 0}};
    LoadPage(pane.get(), page);
    pane->kwtrqrybase->FullExpand(true);
    // One layer row, its three entrusts and two single ones. Batches 20 and 10 hold one entrust
    // each and get no layer row of their own.
    ASSERT_EQ(pane->kwtrqrybase->RecordCount(), 6) << pane->PaneLog.toStdString();
    EXPECT_EQ(Cell(pane.get(), 0, "theLayerField"), QStringLiteral("30"));
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_serial_no"), QStringLiteral("30")) << "the batch number as entrust number";
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_amount"), QStringLiteral("500")) << "the Hong Kong entrust is not summed";
    EXPECT_EQ(Cell(pane.get(), 0, "l_cancel_amount"), QStringLiteral("50"));
    // -1 marks a column in which the entrusts of a layer differ: here price types 0 and 1, two
    // inter codes, and modify statuses 1 and 3. The grid turns the mark into the word for mixed,
    // so code that reads these columns has to expect -1 on layer rows.
    EXPECT_EQ(Cell(pane.get(), 0, "c_price_type"), QStringLiteral("-1"));
    EXPECT_EQ(Cell(pane.get(), 0, "vc_inter_code"), QStringLiteral("-1"));
    EXPECT_EQ(Cell(pane.get(), 0, "c_modify_status"), QStringLiteral("-1"));
    EXPECT_EQ(
        pane->DBGridEh1->model()->index(0, pane->kwtrqrybase->FieldByName(u"c_modify_status"_qs).Index).data().toString(),
        QStringLiteral("混合"));
    EXPECT_EQ(Cell(pane.get(), 0, "vc_row_identify_field"), QStringLiteral("|30|30"));
    EXPECT_EQ(Cell(pane.get(), 3, "theLayerField"), QStringLiteral("7")) << "still a child of its batch";
    EXPECT_EQ(Cell(pane.get(), 4, "theLayerField"), QStringLiteral("6"));
    // LoadPage puts every entrust on level 2. One that is alone in its batch has no layer row
    // above it, so building the layers moves it up to level 1.
    EXPECT_EQ(Cell(pane.get(), 4, "l_layer_num"), QStringLiteral("1"));
    EXPECT_EQ(Cell(pane.get(), 5, "theLayerField"), QStringLiteral("5"));
    EXPECT_EQ(pane->FShownRowCount, 5);
    // The page came with a ratio of 0, so the 1 is worked out by the pane: 500 dealt of 500
    // entrusted.
    EXPECT_EQ(Cell(pane.get(), 4, "en_totaldeal_ratio"), QStringLiteral("1"));
    // The footer strip, once the chooser's setting is on: the page's entrusts, no layer row.
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(pane->DBGridEh1);
    ASSERT_TRUE(features->Footer());
    EXPECT_TRUE(features->Footer()->isHidden()) << "the form sets no footer row";
    features->FooterRowCount = 1;
    features->ApplyFooter();
    EXPECT_FALSE(features->Footer()->isHidden());
    // 300 + 200 + 100 + 500 + 400 = 1500. The footer counts the modified Hong Kong entrust of 100,
    // which the layer's sum leaves out, and it skips the layer row's own 500, which would count
    // the batch twice.
    EXPECT_EQ(features->Footer()->TextOf(pane->kwtrqrybase->FieldByName(u"l_entrust_amount"_qs).Index),
              QStringLiteral("1,500"));

    // A second build over the page that holds its layer row already makes no second one.
    pane->BuildLayerRows();
    pane->kwtrqrybase->Close();
    pane->kwtrqrybase->Open();
    pane->kwtrqrybase->FullExpand(true);
    EXPECT_EQ(pane->kwtrqrybase->RecordCount(), 6);
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_amount"), QStringLiteral("500"));
}

// In an instruction layer the cancelled part is taken off each entrust before summing: (300 - 100)
// + (200 - 50) = 350. A batch layer sums the full entrusted amounts instead, as the test above
// shows, where 50 cancelled leaves its 500 untouched.
TEST_F(EntrustPane, InstructionLayersSumEntrustedLessCancelled)
{
    QWidget host;
    DummyInstrPane instr;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, &instr));
    LoadPage(pane.get(), {{4, 41, 900, "600000SS", "1", "0", "1", 300, 100, 100},
                          {3, 40, 900, "600000SS", "1", "0", "1", 200, 0, 50},
                          {2, 39, 800, "600028SS", "1", "0", "1", 100, 0, 0}});
    pane->kwtrqrybase->FullExpand(true);
    // The layer of instruction 900, its two entrusts, and the single entrust of instruction 800
    // without a layer. The three entrusts have three different batches, so grouping by batch would
    // make no layer at all.
    ASSERT_EQ(pane->kwtrqrybase->RecordCount(), 4);
    EXPECT_EQ(Cell(pane.get(), 0, "theLayerField"), QStringLiteral("900"));
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_amount"), QStringLiteral("350"));
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_serial_no"), QString()) << "an instruction layer has no entrust number";
    EXPECT_EQ(Cell(pane.get(), 3, "theLayerField"), QStringLiteral("2"));
    EXPECT_EQ(pane->FShownRowCount, 3);
}

TEST_F(EntrustPane, EnrichmentByDirection)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    pane->SetGroupMode(0);
    LoadPage(pane.get(), {{1, 1, 0, "600000SS", "1", "0", "1", 300, 0, 0}, {2, 2, 0, "IF2701ZJ", "7", "0", "1", 2, 1, 0}});
    pane->kwqrybase->First();
    // Changes a loaded row in place. SetRecNo counts from 1, and the values have to be set between
    // Edit and Post.
    const auto set = [&](int row, const char* direction, double price) {
        pane->kwqrybase->SetRecNo(row);
        pane->kwqrybase->Edit();
        pane->kwqrybase->FieldByName(u"c_entrust_direction"_qs).SetValue(QString::fromLatin1(direction));
        pane->kwqrybase->FieldByName(u"en_entrust_price"_qs).SetValue(price);
        pane->kwqrybase->Post();
    };
    set(1, "5", 10);
    set(2, "V", 4000);
    // Run again by hand, because the directions were changed after LoadPage had enriched the rows
    // and the balances still belong to the old ones.
    pane->EnrichLoadedRows();
    pane->kwqrybase->SetRecNo(1);
    // Amount times price would be 300 × 10 = 3000. Direction 5 has to give 30000, so the balance
    // depends on the direction and not on the two numbers alone.
    EXPECT_DOUBLE_EQ(pane->kwqrybase->FieldByName(u"en_entrust_balance"_qs).AsFloat(), 30000);
    EXPECT_EQ(pane->kwqrybase->FieldByName(u"l_layer_num"_qs).AsInteger(), 2);
    EXPECT_EQ(pane->kwqrybase->FieldByName(u"c_querydata"_qs).AsString(), QStringLiteral("1"));
    pane->kwqrybase->SetRecNo(2);
    EXPECT_DOUBLE_EQ(pane->kwqrybase->FieldByName(u"en_entrust_balance"_qs).AsFloat(), 2 * 4000.0 * 300)
        << "times the contract multiplier";
    // 1 dealt of 2 entrusted. The ratio compares amounts, so the contract multiplier has no part
    // in it.
    EXPECT_DOUBLE_EQ(pane->kwqrybase->FieldByName(u"en_totaldeal_ratio"_qs).AsFloat(), 0.5);
}

TEST_F(EntrustPane, CellTextsAWasteEntrustsHintAndTheRevokeCauseWidth)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    pane->SetGroupMode(0);
    pane->resize(900, 300);
    pane->show();
    LoadPage(pane.get(),
             {{1, 1, 0, "600000SS", "1", "0", "1", 1000, 456, 0}, {2, 2, 0, "600028SS", "1", "0", "1", 100, 0, 0}});
    // Turns the second entrust into a waste one with a cause. The tree is closed and opened
    // afterwards, so that it is built from the changed row.
    pane->kwqrybase->SetRecNo(2);
    pane->kwqrybase->Edit();
    pane->kwqrybase->FieldByName(u"c_entrust_status"_qs).SetValue(u"5"_qs);
    pane->kwqrybase->FieldByName(u"vc_revoke_cause"_qs).SetValue(u"委托价格超出涨跌停限制"_qs);
    pane->kwqrybase->Post();
    pane->kwtrqrybase->Close();
    pane->kwtrqrybase->Open();
    // Reads the text the grid displays, after codes, dates and ratios are formatted, whereas Cell
    // reads the data set's own text.
    const auto shown = [&](int row, const char* field) {
        return pane->DBGridEh1->model()
            ->index(row, pane->kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index)
            .data()
            .toString();
    };
    // 456 of 1000 is 45.6 percent, shown rounded to a whole 46%; the stored ratio keeps its
    // decimals.
    EXPECT_EQ(shown(0, "en_totaldeal_ratio"), QStringLiteral("46%"));
    EXPECT_EQ(shown(1, "en_totaldeal_ratio"), QStringLiteral("0%"));
    // LoadPage left the name empty, so the text can only come from the stock data by the inter
    // code 600000SS.
    EXPECT_EQ(shown(0, "vc_stock_name"), QStringLiteral("浦发银行"));
    EXPECT_EQ(shown(0, "l_date"), QStringLiteral("2026-12-19"));
    EXPECT_EQ(shown(0, "c_modify_status"), QStringLiteral("新建"));

    // Record numbers count from 1, so 2 is the waste entrust, the one whose click brings up the
    // hint.
    pane->kwtrqrybase->SetRecNo(2);
    pane->DBGridEh1CellClick();
    auto* hint = pane->findChild<orders::TGlassHintWindow*>();
    ASSERT_TRUE(hint) << "a waste entrust's click shows the glass hint";
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Lines(), QStringList{QStringLiteral("双击显示全部说明")});
    EXPECT_TRUE(pane->tmrHintControl->isActive());
    // Called directly instead of waiting for the timer to fire. One tick both hides the hint and
    // stops the timer, so the hint does not keep ticking once it is gone.
    pane->tmrHintControlTimer();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(pane->tmrHintControl->isActive());

    const int cause = pane->kwtrqrybase->FieldByName(u"vc_revoke_cause"_qs).Index;
    QHeaderView* header = pane->DBGridEh1->header();
    // Moving over the revoke cause hints once per cell; other columns hint nothing.
    pane->LogEnabled = true;
    // The cell has to be scrolled into view before visualRect is asked for its place, since the
    // points handed to the mouse handler are taken from that rectangle.
    pane->DBGridEh1->scrollTo(pane->DBGridEh1->model()->index(1, cause));
    const QRect causeCell = pane->DBGridEh1->visualRect(pane->DBGridEh1->model()->index(1, cause));
    pane->DBGridEh1MouseMove(causeCell.center());
    pane->DBGridEh1MouseMove(causeCell.center() + QPoint(1, 0));
    EXPECT_TRUE(pane->FOverRevokeCause);
    EXPECT_EQ(pane->PaneLog.count(QStringLiteral("Hint:: 双击显示全部说明")), 1);
    pane->DBGridEh1MouseMove(pane->DBGridEh1->visualRect(pane->DBGridEh1->model()->index(1, 1)).center());
    EXPECT_FALSE(pane->FOverRevokeCause);
    // Leaving the column also clears the remembered cell. Without that, coming back to the same
    // cell would look like staying in it, and the second hint counted below would not come.
    EXPECT_EQ(pane->FHintCol, 0);
    pane->DBGridEh1MouseMove(causeCell.center());
    EXPECT_EQ(pane->PaneLog.count(QStringLiteral("Hint:: ")), 2) << "a cell left and entered again hints again";
    // Starts from the narrow width the pane keeps. Double clicks then switch between it and a
    // wider one, and the third must give exactly the wide width of the first, so the column does
    // not creep with each switch.
    header->resizeSection(cause, pane->FRevokeCauseWidth);
    pane->DBGridEh1DblClick(cause);
    const int wide = header->sectionSize(cause);
    EXPECT_GT(wide, pane->FRevokeCauseWidth);
    pane->DBGridEh1DblClick(cause);
    EXPECT_EQ(header->sectionSize(cause), pane->FRevokeCauseWidth);
    pane->DBGridEh1DblClick(cause);
    EXPECT_EQ(header->sectionSize(cause), wide);
}

// The pane by batch and by instruction over the demo desk, every status shown, for review.
class ScreensEntrustPane : public EntrustPane { };

TEST_F(ScreensEntrustPane, ByBatchAndByInstruction)
{
    TARN_SCREENS_ONLY();
    DummyInstrPane instr;
    for (const bool byInstruction : {false, true}) {
        QWidget host;
        host.resize(1000, 300);
        // The pane belongs to the host, which is made anew each round, so the batch pane is gone
        // before the instruction pane is built.
        orders::TfrmMainEntrustQuery* pane = orders::CreateEntrustPaneSingle(&host, byInstruction ? &instr : nullptr);
        EmbedFormInTab(pane, &host);
        host.show();
        ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
        pane->LastLoadTime = pane->Clock() - 1000;
        pane->chkUnComple->click();
        ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 2); }));
        pane->kwtrqrybase->FullExpand(true);
        EXPECT_TRUE(testing_support::SaveScreen(&host, byInstruction ? QStringLiteral("entrustpane-instr.png")
                                                                     : QStringLiteral("entrustpane-batch.png")));
    }
}

// ---- pushed updates, hand-over, merges and the status filter --------------------------------

using testing_support::PushBody;
using Unpacked = testing_support::UnpackedPush;

// A row of push 1002. Launch flag 1 and operator 2 are what a single pane subscribes to and shows,
// so the row reaches it unless a test passes another flag.
pushes::TPUSH_ENTSTATUS StatusRow(int serial, const char* state, const char* flag = "1")
{
    pushes::TPUSH_ENTSTATUS r;
    r.l_entrust_serial_no = serial;
    r.c_entrust_state = QString::fromLatin1(state);
    r.c_launch_flag = QString::fromLatin1(flag);
    r.l_operator_no = 2;
    return r;
}

// A row of push 1008, which reports a cancel as well as a waste; the state tells which, 9 for a
// cancel and 5 for a waste. The amount is the cancelled part and counts only for a cancel.
pushes::TPUSH_WASTECANCEL CancelRow(int serial, const char* state, int amount, const char* cause = "")
{
    pushes::TPUSH_WASTECANCEL r;
    r.l_entrust_serial_no = serial;
    r.c_entrust_state = QString::fromLatin1(state);
    r.l_amount = amount;
    r.c_launch_flag = QStringLiteral("1");
    r.vc_revoke_cause = QString::fromUtf8(cause);
    r.c_modify_flag = QStringLiteral("1");
    r.l_operator_no = 2;
    return r;
}

// A row of push 1003. The amount and the balance are the entrust's totals so far and not those of
// the latest deal, so the pane can take them over as they are and tell a late or repeated message
// by a total that has not grown.
pushes::TPUSH_REALDEAL DealRow(int serial, int total, double balance, const char* status)
{
    pushes::TPUSH_REALDEAL r;
    r.l_entrust_serial_no = serial;
    r.l_total_deal_amount = total;
    r.en_total_deal_balance = balance;
    r.c_entrust_status = QString::fromLatin1(status);
    r.c_launch_flag = QStringLiteral("1");
    r.l_operator_no = 2;
    return r;
}

// A cell of the tree row of an entrust (0: the first row), with every layer open.
QString EntrustCell(orders::TfrmMainEntrustQuery* pane, int serial, const char* field)
{
    // The row is looked up by entrust number on every call, since merges and filters move rows.
    // Layer rows are passed over by b_insert, because a batch layer carries its batch number as
    // entrust number and batch 30 would otherwise be taken for entrust 30.
    pane->kwtrqrybase->FullExpand(true);
    if (serial == 0)
        return Cell(pane, 0, field);
    const int key = pane->kwtrqrybase->FieldByName(u"l_entrust_serial_no"_qs).Index;
    const int layer = pane->kwtrqrybase->FieldByName(u"b_insert"_qs).Index;
    for (int r = 0; r < pane->kwtrqrybase->RecordCount(); ++r)
        if (pane->kwtrqrybase->TextAt(r, key) == QString::number(serial) && pane->kwtrqrybase->TextAt(r, layer) != u"1"_qs)
            return Cell(pane, r, field);
    // Tells an entrust that is not in the tree from one whose cell is empty. The tests of refused
    // and filtered entrusts compare with this text.
    return u"<none>"_qs;
}

// A plain entrust of 600000SS in status 2, one of those the form's box lets through. Give each a
// batch of its own to get single rows, and the same batch to get a layer.
PageRow Open(int serial, int batch, double amount, double dealt = 0, const char* status = "2")
{
    return PageRow{serial, batch, 0, "600000SS", "1", "0", "1", amount, dealt, 0, status};
}

// Follows six messages 100 ms apart and a seventh after a pause, on a clock the test moves. The
// first opens a window with count 0, the next four raise it to 4 and are applied at once, and the
// sixth reaches 5 and is cached for the timer.
TEST_F(EntrustPane, ABurstAppliesFiveAtOnceAndCachesTheRestForTheTimer)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    pane->LogEnabled = true;
    std::vector<PageRow> page;
    for (int i = 1; i <= 7; ++i)
        page.push_back(Open(i, 100 + i, 100));
    LoadPage(pane.get(), page);
    // LoadPage does not go through QueryData, so the number of loads is raised by hand. A pane
    // whose count is still 0 takes no local hand-over.
    pane->IncQueryCount();
    qint64 now = 1000000;
    // The pane asks this function for the time. It holds now by reference, so raising now moves
    // the pane's clock too, and the test does not depend on how fast it runs.
    pane->Clock = [&now] { return now; };
    pane->FLastPushTime = now - 5000;
    int forwarded = 0;
    pane->OnEntrustPush = [&](const QString&, const QString&, TBizUnpacker*) { ++forwarded; };
    const auto push = [&](int serial) {
        // The unpacked body lives only as long as this call. The sixth message is applied by the
        // timer later, so the pane must have taken its rows over by then and must not keep the
        // pointer.
        Unpacked body(PushBody(std::vector{StatusRow(serial, "3")}));
        pane->ReceiveEntrustPush(u"1002"_qs, u"l_operator_no=2"_qs, &body.packet);
    };
    for (int serial = 1; serial <= 6; ++serial) {
        now += 100;
        push(serial);
    }
    for (int serial = 1; serial <= 5; ++serial)
        EXPECT_EQ(EntrustCell(pane.get(), serial, "c_entrust_status"), u"3"_qs) << serial;
    EXPECT_EQ(EntrustCell(pane.get(), 6, "c_entrust_status"), u"2"_qs) << "the sixth waits for the timer";
    EXPECT_TRUE(pane->PaneLog.contains(u"已不在阀值内，直接处理:Count: 4"_qs));
    EXPECT_TRUE(pane->PaneLog.contains(u"超过阀值限制，缓存数据:Count: 5"_qs));
    EXPECT_FALSE(pane->PaneLog.contains(u"Count: 0"_qs)) << "the message that opens the window is not logged";
    EXPECT_TRUE(pane->tmrSvrDataPsuh->isActive());
    EXPECT_EQ(pane->tmrSvrDataPsuh->interval(), 1000);
    // The cached message is handed on as well, so a listener hears of all six although the pane
    // has applied only five.
    EXPECT_EQ(forwarded, 6);
    // Stands for one tick of the timer: it empties the cache into the rows and, with nothing left,
    // stops itself.
    pane->tmrSvrDataPsuhTimer();
    EXPECT_EQ(EntrustCell(pane.get(), 6, "c_entrust_status"), u"3"_qs);
    EXPECT_FALSE(pane->tmrSvrDataPsuh->isActive()) << "an empty cache stops the timer";

    // 3.5 s later the window starts again.
    now += 3500;
    // After the pause this message opens a new window, so it is applied at once and the count is
    // back at 0 instead of going on from 5.
    push(7);
    EXPECT_EQ(EntrustCell(pane.get(), 7, "c_entrust_status"), u"3"_qs);
    EXPECT_EQ(pane->FPushCount, 0);
    // A message without a body is not counted nor forwarded.
    pane->ReceiveEntrustPush(u"1002"_qs, u"l_operator_no=2"_qs, nullptr);
    EXPECT_EQ(pane->FPushCount, 0);
    EXPECT_EQ(forwarded, 7);
}

TEST_F(EntrustPane, TheBacklogSlowsTheTimerBySecondsNotMinutes)
{
    // Pairs of waiting entries and the interval in milliseconds. 50 still gives the base of 1000
    // and 51 is the first to give 1100, so the border belongs to the lower step.
    const std::pair<int, int> cases[] = {{0, 1000}, {50, 1000}, {51, 1100}, {60, 1100}, {100, 1200}, {149, 1200}};
    for (const auto& [n, ms] : cases)
        EXPECT_EQ(orders::TfrmMainEntrustQuery::BacklogInterval(n), ms) << n;
}

TEST_F(EntrustPane, AnUnloadedEntrustStaysCachedUntilItsTriesAreUsedUpOrTheNextLoad)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    LoadPage(pane.get(), {Open(1, 10, 100)});
    pane->IncQueryCount();
    Unpacked body(PushBody(std::vector{StatusRow(99, "3")}));
    // Entrust 99 is not on the page, so there is no row to change and the pane keeps the row of
    // the push. This calls the step behind ReceiveEntrustPush directly, without the window count.
    pane->ApplyStatusPacket(&body.packet);
    EXPECT_EQ(pane->CountCachedPush(), 1);
    pane->tmrSvrDataPsuhTimer();
    EXPECT_EQ(pane->CountCachedPush(), 1) << "kept for a later tick";
    EXPECT_TRUE(pane->tmrSvrDataPsuh->isActive());
    // Drops what waits whatever number of tries it has left. A fresh page brings the current
    // statuses anyway, and an old push kept past it would be applied to newer rows.
    pane->ClearPushCaches();
    EXPECT_EQ(pane->CountCachedPush(), 0);
}

// Pushes the back office publishes, into a pane subscribed as a host subscribes it.
struct PushCase {
    const char* name;
    std::vector<PageRow> page;
    const char* type;
    // A function and not ready bytes, so the body is built when the test runs and not while the
    // list of cases is set up.
    std::function<QByteArray()> body;
    const char* setup;  // SQL run on the back office first, or none
    int serial;         // the row looked at (0: the first tree row)
    // Field names with the data set's texts expected after the push, numbers without any display
    // format.
    std::vector<std::pair<const char*, const char*>> cells;
};
class PublishedPush : public EntrustPane, public ::testing::WithParamInterface<PushCase> { };

TEST_P(PublishedPush, ChangesTheRowAsItsTypeSays)
{
    const PushCase& c = GetParam();
    // Done before the pane is made, so that the changed securities are already in the cached
    // tables when the page is enriched and the push worked out.
    if (c.setup)
        Exec(QString::fromUtf8(c.setup), u"tstockinfo,tfuturesinfo"_qs);
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    LoadPage(pane.get(), c.page);
    pane->IncQueryCount();
    // Set from inside the pane's handling of the push. WaitFor looks at it only between events, so
    // that handling is over by the time the cells are read.
    bool handled = false;
    pane->OnEntrustPush = [&](const QString&, const QString&, TBizUnpacker*) { handled = true; };
    pane->Subscribe();
    pane->Subscribe();
    // The second Subscribe call must add nothing. With doubled subscriptions each push would reach
    // the pane twice, and a deal could be counted twice.
    EXPECT_EQ(pane->sbscrbEntrust->Subscriptions().size(), 4u) << "subscribed once";
    EXPECT_EQ(bo_.office().publish(QString::fromLatin1(c.type), u"l_operator_no=2"_qs, c.body()), 1) << "one subscriber";
    ASSERT_TRUE(WaitFor([&] { return handled; })) << "the push arrives";
    for (const auto& [field, value] : c.cells)
        EXPECT_EQ(EntrustCell(pane.get(), c.serial, field), QString::fromUtf8(value)) << field;
}
// Status 1 arriving after 2 is stale and changes nothing, not even the push mark. A deal total of
// 200 on a row with 200 dealt is ignored the same way. 300 of 500 dealt for 3150 gives a ratio of
// 0.6 and an average price of 3150 / 300 = 10.5; for the futures contract the multiplier divides
// too, 1800000 / (2 × 300) = 3000. In the last case the push makes one entrust of batch 60 differ
// from the other, so the layer's status turns to -1 while its amount stays 100 + 200.
INSTANTIATE_TEST_SUITE_P(
    , PublishedPush,
    ::testing::Values(
        PushCase{"StatusOneDoesNotReplaceTwo",
                 {Open(11, 50, 500)},
                 "1002",
                 [] { return PushBody(std::vector{StatusRow(11, "1")}); },
                 nullptr,
                 11,
                 {{"c_entrust_status", "2"}, {"vc_subscribe", ""}}},
        PushCase{
            "ACancelOf300",
            {Open(12, 51, 500)},
            "1008",
            [] { return PushBody(std::vector{CancelRow(12, "9", 300, "客户撤单")}); },
            nullptr,
            12,
            {{"c_entrust_status", "9"}, {"l_cancel_amount", "300"}, {"vc_revoke_cause", "客户撤单"}, {"vc_subscribe", "1"}}},
        PushCase{"AWasteKeepsTheCancelledAmount",
                 {Open(13, 52, 500)},
                 "1008",
                 [] { return PushBody(std::vector{CancelRow(13, "5", 300)}); },
                 nullptr,
                 13,
                 {{"c_entrust_status", "5"}, {"l_cancel_amount", "0"}}},
        PushCase{"ADealNotAboveTheDealtAmount",
                 {Open(14, 53, 500, 200)},
                 "1003",
                 [] { return PushBody(std::vector{DealRow(14, 200, 2000, "6")}); },
                 nullptr,
                 14,
                 {{"c_entrust_status", "2"}, {"l_busin_amount", "200"}, {"L_BUSIN_TIMES", ""}}},
        PushCase{"ADealAboveIt",
                 {Open(15, 54, 500)},
                 "1003",
                 [] { return PushBody(std::vector{DealRow(15, 300, 3150, "6")}); },
                 nullptr,
                 15,
                 {{"c_entrust_status", "6"},
                  {"l_busin_amount", "300"},
                  {"L_BUSIN_TIMES", "1"},
                  {"en_totaldeal_ratio", "0.6"},
                  {"en_deal_avg_price", "10.5"}}},
        PushCase{"AFuturesDealDividesByTheMultiplier",
                 {PageRow{16, 55, 0, "IF2701ZJ", "7", "0", "1", 2, 0, 0, "2"}},
                 "1003",
                 [] { return PushBody(std::vector{DealRow(16, 2, 1800000, "7")}); },
                 "update tstockinfo set c_stock_type = 'v' where vc_inter_code = 'IF2701ZJ'",
                 16,
                 {{"en_deal_avg_price", "3000"}, {"c_entrust_status", "7"}}},
        PushCase{"ALayerWhoseEntrustsDifferShowsMinusOne",
                 {Open(18, 60, 100), Open(17, 60, 200)},
                 "1002",
                 [] { return PushBody(std::vector{StatusRow(17, "6")}); },
                 nullptr,
                 0,
                 {{"theLayerField", "60"},
                  {"c_entrust_status", "-1"},
                  {"s_entrust_status_text", ""},
                  {"l_entrust_amount", "300"}}}),
    testing_support::ByName());

// Local hand-over through the installed routine, into panes of the kinds that take it or not.
struct HandOverCase {
    const char* name;
    // What was sent: 1 for new entrusts, 2 for withdraws, 3 for modifies. The records have the
    // same shape in all three, and the kind decides which of their fields count.
    const char* kind;
    bool instructionPane;
    // Loaded into the single and the multi pane alike before the hand-over, so a check can compare
    // a pane that takes the records with one that does not.
    std::vector<PageRow> page;
    std::vector<orders::RSubscribeData> records;
    std::function<void(orders::TfrmMainEntrustQuery*, orders::TfrmMainEntrustQuery* multi)> check;
};
class HandOver : public EntrustPane, public ::testing::WithParamInterface<HandOverCase> { };

// A record as the sending code hands it over, for 600000SS on the date, account and unit LoadPage
// uses. Only the serial and the batch have to be given; the rest has defaults a single pane
// accepts.
orders::RSubscribeData Sent(int serial, int batch, const char* flag = "1", int instruction = 0, double amount = 100,
                            double price = 10, const char* market = "1")
{
    orders::RSubscribeData d;
    d.l_entrust_serial_no = serial;
    d.l_report_serial_no = serial;
    d.l_batch_serial_no = batch;
    d.vc_inter_code = u"600000SS"_qs;
    d.vc_report_code = u"600000"_qs;
    d.c_entrust_direction = u"1"_qs;
    d.en_entrust_amount = amount;
    d.en_entrust_price = price;
    d.c_market_no = QString::fromLatin1(market);
    d.c_price_type = u"0"_qs;
    d.l_entrust_date = 20261219;
    d.l_entrust_time = 100000;
    d.l_fund_id = 3;
    d.l_asset_id = 31;
    d.l_daily_instruction_no = instruction;
    d.c_launch_flag = QString::fromLatin1(flag);
    return d;
}

// The modify number is the entrust number of the replacement. 0 means that none is known yet, and
// the pane then marks the old entrust as being withdrawn instead of ending it.
orders::RSubscribeData Modified(int serial, int replacement)
{
    orders::RSubscribeData d = Sent(serial, 0);
    d.l_entrust_modify_no = replacement;
    return d;
}

TEST_P(HandOver, ReachesThePanesThatTakeIt)
{
    const HandOverCase& c = GetParam();
    QWidget host;
    DummyInstrPane instr;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(
        orders::CreateEntrustPaneSingle(&host, c.instructionPane ? &instr : nullptr));
    std::unique_ptr<orders::TfrmMainEntrustQuery> multi(orders::CreateEntrustPaneMulti(&host, nullptr));
    for (orders::TfrmMainEntrustQuery* p : {pane.get(), multi.get()}) {
        LoadPage(p, c.page);
        p->IncQueryCount();
        // No count query has run, so the pager's total is set to the page's size. The cases that
        // add entrusts expect it to grow by as many.
        p->FPager->SetRecordCount(int(c.page.size()));
    }
    std::vector<orders::RSubscribeData> records = c.records;
    // The second argument is the index of the last record and not the number of records, hence
    // size - 1. The routine goes over the registered panes itself, so no pane is named here.
    EXPECT_EQ(orders::PushEntrustDataToQueryPanes(records, int(records.size()) - 1, QString::fromLatin1(c.kind)), 1);
    c.check(pane.get(), multi.get());
}
INSTANTIATE_TEST_SUITE_P(
    , HandOver,
    ::testing::Values(HandOverCase{"Batch77IntoASingleAndNotAMultiPane",
                                   "1",
                                   false,
                                   {Open(1, 10, 100)},
                                   {Sent(701, 77), Sent(702, 77)},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery* multi) {
                                       p->kwtrqrybase->FullExpand(true);
                                       // The new layer row, its two entrusts and the entrust that
                                       // was there before. The new batch stands on top, as a fresh
                                       // query with its descending order would put it.
                                       ASSERT_EQ(p->kwtrqrybase->RecordCount(), 4);
                                       EXPECT_EQ(Cell(p, 0, "theLayerField"), u"77"_qs);
                                       EXPECT_EQ(Cell(p, 0, "l_entrust_amount"), u"200"_qs);
                                       // Both entrusts were sent at 10 and still the layer's price
                                       // is empty: a price is not summed, and a merged layer does
                                       // not show one.
                                       EXPECT_EQ(Cell(p, 0, "en_entrust_price"), QString());
                                       EXPECT_EQ(p->kwtrqrybase->GetRootNode()->GetVisibleNode(0)->DescendantCount, 2);
                                       EXPECT_EQ(p->FLastBatchNo, 77);
                                       EXPECT_TRUE(p->btnWithDrawLast->isEnabled());
                                       // Three entrusts, the layer row not counted. The pager's
                                       // total grows from 1 to 3 in the same step, so the two
                                       // numbers agree without a query.
                                       EXPECT_EQ(p->FShownRowCount, 3);
                                       EXPECT_EQ(p->FPager->GetRecordCount(), 3);
                                       EXPECT_EQ(multi->kwtrqrybase->RecordCount(), 1)
                                           << "a multi pane takes launch flag 3 only";
                                       EXPECT_FALSE(multi->btnWithDrawLast->isEnabled());
                                   }},
                      HandOverCase{"AnInstructionPaneTakesOnlyEntrustsOfAnInstruction",
                                   "1",
                                   true,
                                   {PageRow{1, 10, 900, "600000SS", "1", "0", "1", 100, 0, 0, "2"}},
                                   {Sent(703, 78, "H", 0), Sent(704, 79, "H", 901)},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery*) {
                                       // Entrust 703 belongs to no instruction, and the pane's own
                                       // query would leave it out by l_daily_instruction_no > 0. A
                                       // merge has to apply the same rule, or the row would vanish
                                       // at the next load.
                                       EXPECT_EQ(EntrustCell(p, 703, "c_entrust_status"), u"<none>"_qs);
                                       EXPECT_EQ(EntrustCell(p, 704, "c_entrust_status"), u"1"_qs);
                                   }},
                      HandOverCase{"AMarginLoanEntrustIsNotTheTradeWindows",
                                   "1",
                                   false,
                                   {Open(1, 10, 100)},
                                   {Sent(705, 80, "O")},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery*) {
                                       // The trade window's pane takes launch flags 1 and 4. A
                                       // record with O changes neither its rows nor the last
                                       // batch, so the button for the last withdraw stays
                                       // disabled.
                                       EXPECT_EQ(p->kwtrqrybase->RecordCount(), 1);
                                       EXPECT_FALSE(p->btnWithDrawLast->isEnabled());
                                   }},
                      HandOverCase{"AWithdrawLeavesADealtEntrust",
                                   "2",
                                   false,
                                   {Open(1, 10, 100, 100, "8"), Open(2, 11, 100)},
                                   {Sent(1, 0), Sent(2, 0)},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery*) {
                                       // Status 8 is an end state, so a withdraw reported for it
                                       // must not turn it back into an open one. Entrust 2 was
                                       // still open; it becomes a and is marked as changed.
                                       EXPECT_EQ(EntrustCell(p, 1, "c_entrust_status"), u"8"_qs);
                                       EXPECT_EQ(EntrustCell(p, 2, "c_entrust_status"), u"a"_qs);
                                       EXPECT_EQ(EntrustCell(p, 2, "vc_subscribe"), u"1"_qs);
                                   }},
                      HandOverCase{"AModifyWithAndWithoutAReplacement",
                                   "3",
                                   false,
                                   {Open(1, 10, 300), Open(2, 11, 100)},
                                   {Modified(1, 900), Modified(2, 0)},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery*) {
                                       // With a replacement the old entrust is finished at once:
                                       // its whole 300 counts as cancelled and a new row 900
                                       // appears. Entrust 2 has none, so it only waits in status a
                                       // and its amount is left alone.
                                       EXPECT_EQ(EntrustCell(p, 1, "c_entrust_status"), u"9"_qs);
                                       EXPECT_EQ(EntrustCell(p, 1, "l_cancel_amount"), u"300"_qs);
                                       EXPECT_EQ(EntrustCell(p, 1, "c_modify_status"), u"2"_qs);
                                       EXPECT_EQ(EntrustCell(p, 2, "c_entrust_status"), u"a"_qs);
                                       EXPECT_EQ(EntrustCell(p, 900, "c_entrust_status"), u"1"_qs)
                                           << "the replacement takes the modify number as its entrust number";
                                       EXPECT_EQ(p->FPager->GetRecordCount(), 3);
                                   }},
                      HandOverCase{"AThirdEntrustJoinsTheLayer",
                                   "1",
                                   false,
                                   {PageRow{9, 30, 0, "600000SS", "1", "0", "1", 300, 0, 0, "1"},
                                    PageRow{8, 30, 0, "600000SS", "1", "0", "1", 200, 0, 0, "1"}},
                                   {Sent(706, 30, "1", 0, 100, 10, "2")},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery*) {
                                       p->kwtrqrybase->FullExpand(true);
                                       ASSERT_EQ(p->kwtrqrybase->RecordCount(), 4);
                                       // 300 + 200 from the page and 100 handed over. The layer
                                       // that exists is brought up to date, and no second one is
                                       // made for batch 30.
                                       EXPECT_EQ(Cell(p, 0, "l_entrust_amount"), u"600"_qs);
                                       // Read from the page's set, where b_insert = 1 marks the
                                       // layer row. The new entrust came from market 2 and the
                                       // others from 1, so the market turns to -1; the statuses
                                       // are all 1, so that column keeps its value.
                                       EXPECT_EQ(p->kwqrybase->Lookup(u"b_insert"_qs, 1, u"c_market_no"_qs).toString(),
                                                 u"-1"_qs);
                                       EXPECT_EQ(Cell(p, 0, "c_entrust_status"), u"1"_qs);
                                       EXPECT_EQ(Cell(p, 1, "theLayerField"), u"706"_qs) << "the newest entrust comes first";
                                       EXPECT_EQ(p->FShownRowCount, 3);
                                   }},
                      HandOverCase{"ASecondEntrustOfAPlainRowMakesItALayer",
                                   "1",
                                   false,
                                   {PageRow{5, 7, 0, "600000SS", "1", "0", "1", 300, 0, 0, "1"}},
                                   {Sent(707, 7, "1", 0, 200, 10.6)},
                                   [](orders::TfrmMainEntrustQuery* p, orders::TfrmMainEntrustQuery*) {
                                       p->kwtrqrybase->FullExpand(true);
                                       // Batch 7 was a plain row without a layer. The second
                                       // entrust brings a layer row with it, and the old row moves
                                       // down to become its child: one row turns into three, with
                                       // 300 + 200 = 500 on top.
                                       ASSERT_EQ(p->kwtrqrybase->RecordCount(), 3);
                                       EXPECT_EQ(Cell(p, 0, "theLayerField"), u"7"_qs);
                                       EXPECT_EQ(Cell(p, 0, "l_entrust_amount"), u"500"_qs);
                                       EXPECT_EQ(Cell(p, 0, "en_entrust_price"), QString());
                                       EXPECT_EQ(Cell(p, 0, "c_entrust_status"), u"1"_qs);
                                       EXPECT_EQ(Cell(p, 1, "l_entrust_serial_no"), u"707"_qs) << "the new entrust first";
                                       EXPECT_EQ(Cell(p, 2, "l_entrust_serial_no"), u"5"_qs);
                                       EXPECT_EQ(p->FShownRowCount, 2);
                                   }}),
    testing_support::ByName());

// The tree's rows fully expanded, as the grid shows them: level, caption, page row, cells.
QStringList TreeRows(orders::TfrmMainEntrustQuery* pane)
{
    // Gives one text per row, so that two trees can be compared as lists and a difference can be
    // read. The page record number is part of it: two trees may show the same cells while a node
    // points at the wrong row of the page. Opens every layer as a side effect.
    pane->kwtrqrybase->FullExpand(true);
    QStringList rows;
    TDBTreeNode* root = pane->kwtrqrybase->GetRootNode();
    for (int r = 0; r < pane->kwtrqrybase->RecordCount(); ++r) {
        const TjwTreeNode* n = root->GetVisibleNode(r);
        rows << QStringLiteral("%1|%2|%3|").arg(n->Level).arg(n->Caption).arg(n->RowData->SourceRecNo) +
                    QStringList{Cell(pane, r, "theLayerField"), Cell(pane, r, "l_entrust_serial_no"),
                                Cell(pane, r, "l_entrust_amount"), Cell(pane, r, "c_entrust_status"),
                                Cell(pane, r, "vc_row_identify_field")}
                        .join(QLatin1Char('|'));
    }
    return rows;
}

TjwTreeNode* VisibleNode(orders::TfrmMainEntrustQuery* pane, const QString& caption, int level)
{
    // The caption alone does not tell a layer from an entrust, as both are numbers, so the level
    // decides: 1 for a layer or a plain row, 2 for an entrust inside a layer. Only visible rows
    // are searched, so an entrust in a collapsed layer gives null.
    TDBTreeNode* root = pane->kwtrqrybase->GetRootNode();
    for (int r = 0; r < pane->kwtrqrybase->RecordCount(); ++r)
        if (TjwTreeNode* n = root->GetVisibleNode(r); n->Caption == caption && n->Level == level)
            return n;
    return nullptr;
}

// Merges entrusts into a tree the operator has partly collapsed, then closes and opens the tree
// and compares. A merge done in place has to end with the same rows, levels and page numbers as a
// full build, and must not open or close layers on the way.
TEST_F(EntrustPane, EntrustsMergedIntoLayersLeaveTheTreeABuildWouldMake)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    // Batches 40, 30 and 20 make layers; batch 35 is a plain row.
    LoadPage(pane.get(), {Open(12, 40, 100), Open(11, 40, 200), Open(10, 35, 300), Open(9, 30, 400), Open(8, 30, 500),
                          Open(7, 20, 600), Open(6, 20, 700)});
    pane->IncQueryCount();
    pane->FPager->SetRecordCount(7);
    // The lists of open and marked rows the pane's first show makes.
    pane->ExpandedKeys = std::make_unique<QStringList>();
    pane->SelectedKeys = std::make_unique<QStringList>();
    TjwTreeDataSet* tree = pane->kwtrqrybase;
    // Layer 30 is collapsed, layer 20 open; entrust 8's node keeps its status text once shown.
    const auto collapse30 = [&] {
        tree->FullExpand(true);
        // VisibleRowOf counts from 0 and SetRecNo from 1, hence the + 1. CollapseLevel works on
        // the current row, so layer 30 has to be made current first.
        tree->SetRecNo(VisibleNode(pane.get(), u"30"_qs, 1)->VisibleRowOf() + 1);
        tree->CollapseLevel(false);
    };
    const auto expectLayersAsLeft = [&](int layer30Children) {
        // The nodes are looked up anew on every call, as the tree may have been built again in
        // between.
        const TjwTreeNode* layer30 = VisibleNode(pane.get(), u"30"_qs, 1);
        const TjwTreeNode* layer20 = VisibleNode(pane.get(), u"20"_qs, 1);
        ASSERT_TRUE(layer30 && layer20);
        EXPECT_TRUE(layer30->IsCollapsedSelf()) << "a merge keeps a layer as the operator left it";
        EXPECT_EQ(layer30->DescendantCount, layer30Children);
        EXPECT_EQ(layer20->HiddenCount, 0);
        EXPECT_TRUE(VisibleNode(pane.get(), u"6"_qs, 2));
    };
    tree->FullExpand(true);
    EXPECT_EQ(EntrustCell(pane.get(), 8, "c_entrust_status"), u"2"_qs);
    collapse30();
    // Entrust 9 is inside the collapsed layer and has no visible row, so it is found through the
    // children of its layer.
    const TjwTreeNode* entrust9 = nullptr;
    for (TjwTreeNode* c :
         tree->GetRootNode()->GetVisibleNode(VisibleNode(pane.get(), u"30"_qs, 1)->VisibleRowOf())->Children())
        if (c->Caption == u"9"_qs)
            entrust9 = c;
    ASSERT_TRUE(entrust9);
    // Remembered to tell a merge in place from a rebuild: after the merge this same node must
    // still carry the same number.
    const int sequence9 = entrust9->RowData->Sequence;

    // Into the collapsed layer, into the first layer above the others, and a new batch first.
    std::vector<orders::RSubscribeData> sent{Sent(801, 30, "1", 0, 50), Sent(802, 40, "1", 0, 60),
                                             Sent(803, 50, "1", 0, 70)};
    // Three records, so the last index is 2. They cover the three places a merge can meet: a
    // collapsed layer, an open layer near the top, and a batch the tree does not know yet.
    ASSERT_EQ(orders::PushEntrustDataToQueryPanes(sent, 2, u"1"_qs), 1);
    expectLayersAsLeft(3);
    EXPECT_EQ(entrust9->RowData->Sequence, sequence9) << "the tree took the entrusts in place";
    // 7 entrusts on the page and 3 handed over; layer rows do not count.
    EXPECT_EQ(pane->FShownRowCount, 10);
    EXPECT_EQ(pane->FPager->GetRecordCount(), 10);

    // A withdraw of entrust 8, now three rows further down, reaches its row and its node.
    std::vector<orders::RSubscribeData> withdrawn{Sent(8, 0)};
    ASSERT_EQ(orders::PushEntrustDataToQueryPanes(withdrawn, 0, u"2"_qs), 1);
    // The status of entrust 8 was read before the merge, so its old text may still be held by its
    // node. The a must show although both the row's position and its content have changed since.
    EXPECT_EQ(EntrustCell(pane.get(), 8, "c_entrust_status"), u"a"_qs);

    const QStringList merged = TreeRows(pane.get());
    // Ten entrusts and the layers 40, 30 and 20. Batch 50 has a single entrust and batch 35 still
    // has one, so neither adds a layer row.
    ASSERT_EQ(merged.size(), 13);
    EXPECT_EQ(merged.value(0).section(QLatin1Char('|'), 1, 1), u"803"_qs) << "the new batch first";
    EXPECT_EQ(merged.value(2).section(QLatin1Char('|'), 1, 1), u"802"_qs) << "the newest entrust first in its layer";
    tree->Close();
    tree->Open();
    EXPECT_EQ(merged, TreeRows(pane.get())) << merged.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pane->FShownRowCount, 10);

    // A second entrust of the plain row makes it a layer; the tree is built again around it
    // and the layers below stay as they were.
    collapse30();
    // TreeRows has opened every layer, which is why layer 30 was collapsed again just before. This
    // path cannot be done in place, so it checks that a rebuild puts the collapsed state back too.
    std::vector<orders::RSubscribeData> second{Sent(804, 35, "1", 0, 80)};
    ASSERT_EQ(orders::PushEntrustDataToQueryPanes(second, 0, u"1"_qs), 1);
    expectLayersAsLeft(3);
    EXPECT_TRUE(VisibleNode(pane.get(), u"35"_qs, 1));
}

TEST_F(EntrustPane, HandOverWaitsForTheFirstLoadAndAPaneThatFailsDoesNotStopTheOthers)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> first(orders::CreateEntrustPaneSingle(&host, nullptr));
    std::unique_ptr<orders::TfrmMainEntrustQuery> second(orders::CreateEntrustPaneSingle(&host, nullptr));
    LoadPage(first.get(), {Open(1, 10, 100)});
    LoadPage(second.get(), {Open(1, 10, 100)});
    std::vector<orders::RSubscribeData> records{Sent(708, 81)};
    // The page is there, but the count of loads is 0. Records taken now would be lost or doubled
    // by the first load, so the pane takes none and answers 0.
    EXPECT_EQ(first->AcceptLocalEntrusts(records, 0, u"1"_qs), 0) << "never loaded";
    second->IncQueryCount();
    // The first pane's grouping has no placement: a merge there finds no tree row to use.
    first->IncQueryCount();
    first->kwtrqrybase->Close();
    // The failure inside the first pane is kept there: the call still answers 1, and the second
    // pane, which stands behind it in the registry, has the new entrust.
    EXPECT_EQ(orders::PushEntrustDataToQueryPanes(records, 0, u"1"_qs), 1);
    EXPECT_EQ(EntrustCell(second.get(), 708, "c_entrust_status"), u"1"_qs);
}

// Entrusts that leave the shown statuses stay on the screen until a filter tick and then go
// together. The test ends entrust 1 by a deal and entrust 3 by a cancel, and looks before and
// after the tick.
TEST_F(EntrustPane, UnderNotCompletedADealtRowLeavesAtTheNextTick)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    ASSERT_TRUE(pane->FShowUncompleted && !pane->FShowFinished);
    LoadPage(pane.get(), {Open(1, 10, 100), Open(2, 11, 100), Open(4, 40, 100), Open(3, 40, 100)});
    pane->IncQueryCount();
    pane->FPager->SetRecordCount(4);
    Unpacked deal(PushBody(std::vector{DealRow(1, 100, 1000, "8")}));
    pane->ApplyDealPacket(&deal.packet);
    Unpacked cancel(PushBody(std::vector{CancelRow(3, "9", 100)}));
    pane->ApplyWasteCancelPacket(&cancel.packet);
    // Statuses 8 and 9 are not among those of the not-completed box, so both numbers are noted.
    // The rows themselves are still in the tree at this point.
    EXPECT_EQ(pane->FFilterOutSerials, QStringList({u"1"_qs, u"3"_qs}));
    // Only while the main window is the active one.
    pane->MainFormActive = [] { return false; };
    // With the main window inactive the tick does nothing, so rows do not disappear while the
    // operator is elsewhere; the noted numbers stay for a later tick.
    pane->tmrFilterStatusTimer();
    EXPECT_EQ(EntrustCell(pane.get(), 1, "c_entrust_status"), u"8"_qs);
    // Run directly, past the check for the active window. 1 means that rows were taken out, and 3,
    // further down, that none were waiting.
    EXPECT_EQ(pane->ApplyStatusFilter(), 1);
    EXPECT_EQ(EntrustCell(pane.get(), 1, "c_entrust_status"), u"<none>"_qs);
    EXPECT_EQ(EntrustCell(pane.get(), 3, "c_entrust_status"), u"<none>"_qs);
    // The batch of two collapses into its last entrust.
    pane->kwtrqrybase->FullExpand(true);
    // Entrusts 4 and 2 are left. Batch 40 has lost one of its two entrusts, so its layer row goes
    // as well and entrust 4 moves up to level 1 as a plain row.
    ASSERT_EQ(pane->kwtrqrybase->RecordCount(), 2);
    EXPECT_EQ(EntrustCell(pane.get(), 4, "theLayerField"), u"4"_qs);
    EXPECT_EQ(EntrustCell(pane.get(), 4, "l_layer_num"), u"1"_qs);
    EXPECT_EQ(pane->FPager->GetRecordCount(), 2);
    EXPECT_EQ(pane->FShownRowCount, 2);
    EXPECT_TRUE(pane->FFilterOutSerials.isEmpty());
    EXPECT_EQ(pane->ApplyStatusFilter(), 3) << "nothing waits";
}

// The grid keeps each row's shown texts between paints. Each case paints the cell, changes what
// it shows the way it changes in use, and paints it again: the new text at once.
struct KeptTextCase {
    const char* name;
    int serial;
    const char* field;
    const char* before;
    const char* after;
    const char* pushType;  // a push the pane receives, or none
    // Used only together with pushType. A case brings either a push or a back-office change, and
    // the test runs whichever is given.
    std::function<QByteArray()> body;
    const char* sql;  // a back-office change and the cached tables it reloads, or none
    const char* tables;
};
class KeptTexts : public EntrustPane, public ::testing::WithParamInterface<KeptTextCase> { };

TEST_P(KeptTexts, AChangedRowOrCodeShowsItsNewTextAtOnce)
{
    const KeptTextCase& c = GetParam();
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    host.resize(1400, 400);
    EmbedFormInTab(pane.get(), &host);
    host.show();
    LoadPage(pane.get(), {Open(11, 50, 500), Open(12, 51, 500)});
    pane->IncQueryCount();
    qint64 now = 1000000;
    pane->Clock = [&now] { return now; };
    // The last push lies 5 s back, so the one push of a case opens a new window and is applied at
    // once instead of waiting for the timer, which would make the new text appear late.
    pane->FLastPushTime = now - 5000;
    pane->kwtrqrybase->FullExpand(true);
    TKwTreeGrid* grid = pane->DBGridEh1;
    const int column = pane->kwtrqrybase->FieldByName(QString::fromLatin1(c.field)).Index;
    const int key = pane->kwtrqrybase->FieldByName(u"l_entrust_serial_no"_qs).Index;
    const int layer = pane->kwtrqrybase->FieldByName(u"b_insert"_qs).Index;
    // The row is found again after the change: a push may move it.
    const auto drawn = [&] {
        for (int r = 0; r < pane->kwtrqrybase->RecordCount(); ++r)
            if (pane->kwtrqrybase->TextAt(r, key) == QString::number(c.serial) &&
                pane->kwtrqrybase->TextAt(r, layer) != u"1"_qs) {
                const QModelIndex at = grid->model()->index(r, column);
                grid->scrollTo(at);
                // repaint draws before it returns, where update would only ask for a later paint.
                // So the row's texts are kept by the time the change is made, which is the state
                // the test is about.
                grid->viewport()->repaint();
                // The text the grid's delegate is handed to draw (it sets glyphs, not text).
                return at.data().toString();
            }
        return u"<none>"_qs;
    };
    ASSERT_EQ(drawn(), QString::fromUtf8(c.before));
    ASSERT_EQ(drawn(), QString::fromUtf8(c.before)) << "drawn again from the kept text";
    if (c.pushType) {
        now += 100;
        Unpacked body(c.body());
        pane->ReceiveEntrustPush(QString::fromLatin1(c.pushType), u"l_operator_no=2"_qs, &body.packet);
    }
    if (c.sql)
        Exec(QString::fromUtf8(c.sql), QString::fromLatin1(c.tables));
    EXPECT_EQ(drawn(), QString::fromUtf8(c.after));
}
// The deal of 300 for 3150 shows 3150 / 300 with two decimals, 10.50, where the cell was empty
// while nothing was dealt. The status case goes from 2 to 3 and reads the name of the new code.
// The renamed stock is the odd one: no row of the page changes, only a reference table, and the
// kept texts must still be given up.
INSTANTIATE_TEST_SUITE_P(
    , KeptTexts,
    ::testing::Values(
        KeptTextCase{"ADealShowsItsAmount", 11, "l_busin_amount", "0", "300", "1003",
                     [] { return PushBody(std::vector{DealRow(11, 300, 3150, "6")}); }, nullptr, nullptr},
        KeptTextCase{"ADealShowsItsAveragePrice", 11, "en_deal_avg_price", "", "10.50", "1003",
                     [] { return PushBody(std::vector{DealRow(11, 300, 3150, "6")}); }, nullptr, nullptr},
        KeptTextCase{"ACancelShowsItsCauseAndAmount", 12, "vc_revoke_cause", "", "客户撤单", "1008",
                     [] { return PushBody(std::vector{CancelRow(12, "9", 300, "客户撤单")}); }, nullptr, nullptr},
        KeptTextCase{"ACancelShowsItsAmount", 12, "l_cancel_amount", "0", "300", "1008",
                     [] { return PushBody(std::vector{CancelRow(12, "9", 300, "客户撤单")}); }, nullptr, nullptr},
        KeptTextCase{"AStatusShowsItsName", 11, "s_entrust_status_text", "待报", "正报", "1002",
                     [] { return PushBody(std::vector{StatusRow(11, "3")}); }, nullptr, nullptr},
        KeptTextCase{"ARenamedStockShowsItsNewName", 11, "vc_stock_name", "浦发银行", "浦发新名", nullptr, nullptr,
                     "update tstockinfo set vc_stock_name = '浦发新名' where vc_inter_code = '600000SS'", "tstockinfo"}),
    testing_support::ByName());

// A deal-ratio bar seen again is copied from a picture of it: the grid shows, pixel for pixel,
// what a pane drawing every bar afresh shows, on one page and on the next in its place.
TEST_F(EntrustPane, RatioBarsCopiedFromTheirPicturesShowWhatDrawnBarsShow)
{
    // The bars are chosen for their edges. Page one has 0, 46, 100, 150 and about 0.3 percent,
    // page two 47, 0, 99.8, 100 and 50. So there are empty, full and overfull bars, and near
    // neighbours such as 46 and 47 that must not share one picture.
    const std::vector<std::vector<PageRow>> pages{
        {Open(1, 1, 500), Open(2, 2, 500, 230), Open(3, 3, 500, 500), Open(4, 4, 200, 300), Open(5, 5, 300, 1)},
        {Open(1, 1, 500, 235), Open(2, 2, 500), Open(3, 3, 500, 499), Open(4, 4, 200, 200), Open(5, 5, 300, 150)},
    };
    // The host is declared before the pane, so the pane is destroyed first. The other way round
    // the host would free its child and the unique_ptr would free it again.
    struct TShown {
        QWidget host;
        std::unique_ptr<orders::TfrmMainEntrustQuery> pane{orders::CreateEntrustPaneSingle(&host, nullptr)};
        TShown()
        {
            host.resize(1200, 300);
            EmbedFormInTab(pane.get(), &host);
            host.show();
        }
        void Load(const std::vector<PageRow>& page)
        {
            LoadPage(pane.get(), page);
            pane->kwtrqrybase->FullExpand(true);
            // The same row is made current in every pane, so that the highlight cannot be the
            // difference between two pictures.
            pane->DBGridEh1->setCurrentIndex(pane->DBGridEh1->model()->index(2, 0));
        }
        QImage Screen()
        {
            QWidget* viewport = pane->DBGridEh1->viewport();
            QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            // A fixed colour underneath gives any pixel the viewport leaves unpainted the same
            // value in both pictures; a fresh QImage holds arbitrary memory.
            image.fill(Qt::magenta);
            viewport->render(&image);
            return image;
        }
    };
    TShown kept;
    for (size_t i = 0; i < pages.size(); ++i) {
        kept.Load(pages[i]);
        const QImage first = kept.Screen();
        EXPECT_EQ(kept.Screen(), first) << "page " << i << ": the bars' pictures made";
        EXPECT_EQ(kept.Screen(), first) << "page " << i << ": the bars copied";
        // A new pane for each page has no pictures from the page before, whereas kept carries its
        // own over from one round to the next.
        TShown fresh;
        fresh.Load(pages[i]);
        EXPECT_EQ(first, fresh.Screen()) << "page " << i << ": as a pane that draws them afresh";
    }
}

TEST_F(EntrustPane, TheStatusBoxesAreKeptPerOperator)
{
    QWidget host;
    {
        std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
        pane->LoadFilterChecks();
        // LoadFilterChecks fills this list and leaves the boxes as they are; ApplyFilterChecks,
        // called on the second pane below, puts the values into the boxes and the pane's filter.
        // Nothing is stored at first, so these are the defaults.
        EXPECT_EQ(pane->FCheckModel[0], u"1"_qs) << "first use: not completed only";
        EXPECT_EQ(pane->FCheckModel[1], u"0"_qs);
        pane->chkfinish->setChecked(true);
        pane->chkUnComple->setChecked(false);
    }
    // The first pane is gone here, so what the second one finds can only come from the stored
    // settings and not from shared objects.
    std::unique_ptr<orders::TfrmMainEntrustQuery> again(orders::CreateEntrustPaneSingle(&host, nullptr));
    again->LoadFilterChecks();
    ASSERT_TRUE(again->ApplyFilterChecks());
    EXPECT_FALSE(again->chkUnComple->isChecked());
    EXPECT_TRUE(again->chkfinish->isChecked());
    EXPECT_TRUE(again->FShowFinished && !again->FShowUncompleted);
    QString stored;
    // The default passed is 0, so a 1 can only be a stored value. The section is the pane's layout
    // key, so the boxes of the other kinds of pane are kept apart from these.
    ReadMainLayoutValue(u"TfrmMainEntrustQuery_Single_Free"_qs, u"EntQueryCheck_Finish"_qs, u"0"_qs, stored);
    EXPECT_EQ(stored, u"1"_qs);
}

// ---- withdraw -------------------------------------------------------------------------------

// The pane's withdraws with the program's own background execution, as the main window runs it.
class PaneWithdraw : public EntrustPane {
protected:
    void SetUp() override
    {
        EntrustPane::SetUp();
        // Withdraws run through this manager, so it has to be set before a button is clicked. The
        // journal is cleared last, so that Called counts only the service calls of the test
        // itself.
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor_.get());
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // A withdraw may still be running and reports to its pane when it ends, so the panes must
        // not go before it does. The manager is taken out of its global place before it is freed,
        // so that nothing can reach it half destroyed.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        EntrustPane::TearDown();
        SetExecuteManager(nullptr);
        executor_.reset();
    }
    // Counts the calls of one service in the back office's journal. Tests use it to show that
    // several entrusts went out in one call, or that a refusal sent nothing.
    int Called(const char* service)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String(service);
        return n;
    }
    struct Seen {
        bool opened = false;
        QString title;
        QStringList rows;
    };
    // Accepts the next dialog and keeps its title and rows; then runs next (the dialog after it).
    static void Accept(Seen& seen, std::function<void()> next = {})
    {
        // Has to be called before the click that opens the dialog, because a modal dialog holds
        // that click until it is closed. seen is kept by reference and must live until then. It
        // catches one dialog only, so each further one needs its own call.
        testing_support::WhenModal([&seen, next](QWidget* w) {
            seen.opened = true;
            if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w)) {
                // The second title is the more exact one and is preferred; the main title is taken
                // when it is empty.
                seen.title = dlg->lblSecTitle->text().isEmpty() ? dlg->lblTitle->text() : dlg->lblSecTitle->text();
                for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
                        cells << dlg->cdsListMsg->index(r, c).data().toString();
                    seen.rows << cells.join(QLatin1Char('|'));
                }
            } else {
                seen.title = testing_support::BoxText(w);
            }
            // Runs before the button is pressed. Closing this dialog can open the next one at
            // once, and that one must already be expected.
            if (next)
                next();
            // The first of the two buttons that exists is pressed. A box with neither is simply
            // closed, so the test does not hang on it.
            for (const char* name : {"btnEnter", "btnOK"})
                if (auto* b = testing_support::Child<QPushButton>(w, name)) {
                    b->click();
                    return;
                }
            testing_support::CloseBox(w);
        });
    }
    std::unique_ptr<TExecuteManager> executor_;
};

TEST_F(PaneWithdraw, WithdrawAllOverTheDemoDeskAndTheCancelPushesFinishIt)
{
    orders::TfrmMainEntrustQuery* pane = OpenDesk();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    QStringList open;
    // Collects the entrusts the button should offer from the page itself, layer rows left out, so
    // the test does not depend on fixed numbers in the demo data.
    for (pane->kwqrybase->First(); !pane->kwqrybase->Eof(); pane->kwqrybase->Next())
        if (pane->kwqrybase->FieldByName(u"b_insert"_qs).AsInteger() == 0 &&
            orders::IsWithdrawableStatus(pane->kwqrybase->FieldByName(u"c_entrust_status"_qs).AsString()))
            open << pane->kwqrybase->FieldByName(u"l_entrust_serial_no"_qs).AsString();
    ASSERT_GE(open.size(), 2);
    ASSERT_LT(open.size(), 30);
    Seen confirm, result;
    Accept(confirm, [&] { Accept(result); });
    pane->btnWithDrawAll->click();
    EXPECT_EQ(confirm.title, QStringLiteral("共撤销 %1条").arg(open.size()));
    EXPECT_EQ(confirm.rows.size(), open.size());
    // The confirmation is handled within the click, but the withdraw runs in the background and
    // its result dialog comes later, so it has to be waited for.
    ASSERT_TRUE(WaitFor([&] { return result.opened; }));
    EXPECT_EQ(result.title, QStringLiteral("撤单下达成功，共%1笔下达成功。").arg(open.size()));
    // All entrusts go out in one call to the ordinary service, and none through the combination
    // one.
    EXPECT_EQ(Called("svc_withdraw"), 1);
    EXPECT_EQ(Called("svc_withdcombi"), 0);
    EXPECT_FALSE(pane->Loading);
    EXPECT_TRUE(pane->btnWithDrawAll->isEnabled());
    // The cancel confirmations arrive as 1008 and end every row withdrawn or partly dealt.
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& serial : open) {
            const QString s = EntrustCell(pane, serial.toInt(), "c_entrust_status");
            if (s != u"9"_qs && s != u"8"_qs)
                return false;
        }
        return true;
    })) <<
        [&] {
            // Google Test evaluates what is streamed behind an assertion only when it fails, so
            // this list of statuses costs nothing on a good run.
            QStringList s;
            for (const QString& serial : open)
                s << serial + u':' + EntrustCell(pane, serial.toInt(), "c_entrust_status");
            return s.join(u' ').toStdString();
        }();
}

TEST_F(PaneWithdraw, APartialReplyListsBothAndMarksTheAcceptedOneInEveryPane)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    std::unique_ptr<orders::TfrmMainEntrustQuery> other(orders::CreateEntrustPaneSingle(&host, nullptr));
    for (orders::TfrmMainEntrustQuery* p : {pane.get(), other.get()}) {
        LoadPage(p, {Open(21, 90, 100, 0, "1"), Open(22, 91, 100, 0, "1"), Open(23, 92, 100, 0, "8")});
        p->IncQueryCount();
    }
    // The scripted reply has a row for each entrust: code 0 accepts 21, and code 12 with its text
    // refuses 22. Entrust 23 is in status 8 and never sent, so it needs no row.
    bo_.office().loadScript(R"({"services": {"svc_withdraw": {"reply": {"datasets": [{"name": "", "fields": [
        {"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
        {"name": "l_entrust_serial_no", "type": "I"}],
        "rows": [[0, "", 21], [12, "委托已成交", 22]]}]}}}})");
    Seen confirm, result;
    Accept(confirm, [&] { Accept(result); });
    pane->btnWithDrawAll->click();
    EXPECT_EQ(confirm.title, u"共撤销 2条"_qs) << "the dealt entrust is not offered";
    ASSERT_TRUE(WaitFor([&] { return result.opened; }));
    EXPECT_EQ(result.title, u"撤单下达部分失败，共1笔下达成功, 1笔下达失败。"_qs);
    ASSERT_EQ(result.rows.size(), 2);
    // The refused entrust is listed first although the reply has it second, with its text and the
    // code in brackets.
    EXPECT_TRUE(result.rows[0].contains(u"委托已成交[12]"_qs)) << result.rows[0].toStdString();
    for (orders::TfrmMainEntrustQuery* p : {pane.get(), other.get()}) {
        // The second pane had no part in the withdraw and still shows a for 21, so the result went
        // through the hand-over to all open panes. 22 was refused and keeps its status in both.
        EXPECT_EQ(EntrustCell(p, 21, "c_entrust_status"), u"a"_qs);
        EXPECT_EQ(EntrustCell(p, 22, "c_entrust_status"), u"1"_qs);
    }
}

TEST_F(PaneWithdraw, NothingWithdrawableSaysWhy)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    LoadPage(pane.get(), {Open(31, 93, 100, 100, "8"), Open(32, 94, 100, 100, "8")});
    pane->IncQueryCount();
    const struct {
        QPushButton* button;
        const char* text;
    } cases[] = {
        {pane->btnWithDrawAll, "没有可以撤销的委托！"},
        {pane->btnWithDrawLast, "没有可撤销的最近一笔委托。"},
    };
    for (const auto& c : cases) {
        Seen box;
        Accept(box);
        // A disabled button ignores click(), and no batch was sent here that would have enabled
        // it. It is disabled again after saying that nothing is left, which the check behind the
        // loop looks at.
        pane->btnWithDrawLast->setEnabled(true);
        c.button->click();
        EXPECT_TRUE(box.title.contains(QString::fromUtf8(c.text))) << box.title.toStdString();
    }
    EXPECT_FALSE(pane->btnWithDrawLast->isEnabled());
    // Two selected entrusts in one status not to be withdrawn.
    pane->kwtrqrybase->FullExpand(true);
    pane->DBGridEh1->selectionModel()->select(pane->DBGridEh1->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pane->DBGridEh1->selectionModel()->select(pane->DBGridEh1->model()->index(1, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Seen box;
    Accept(box);
    pane->btnWithDrawSelected->click();
    // The status name comes from the same function the pane uses, so the test checks which status
    // is named and not the wording of its name.
    EXPECT_TRUE(box.title.contains(u"委托状态为["_qs + orders::GetEntrustStatusText(u"8"_qs) + u"],不允许撤销."_qs))
        << box.title.toStdString();
    EXPECT_EQ(Called("svc_withdraw"), 0);
}

struct ModifyRefusalCase {
    const char* name;
    std::vector<PageRow> rows;
    const char* text;
};

// Google Test finds this by the argument's type and prints the case name with it; without it the
// parameter would appear as a dump of its bytes.
void PrintTo(const ModifyRefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaneModifyRefusal : public PaneWithdraw, public ::testing::WithParamInterface<ModifyRefusalCase> { };

TEST_P(PaneModifyRefusal, SaysWhyNothingCanBeModified)
{
    const ModifyRefusalCase& c = GetParam();
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, nullptr));
    LoadPage(pane.get(), c.rows);
    pane->IncQueryCount();
    pane->kwtrqrybase->FullExpand(true);
    // Each row of a case has a batch of its own, so no layer rows come in between and the first
    // tree rows are exactly the rows of the case.
    for (int r = 0; r < int(c.rows.size()); ++r)
        pane->DBGridEh1->selectionModel()->select(pane->DBGridEh1->model()->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Seen box;
    Accept(box);
    pane->btnModify->click();
    EXPECT_TRUE(box.title.startsWith(QString::fromUtf8(c.text))) << box.title.toStdString();
    EXPECT_EQ(Called("svc_replace_entr"), 0);
}

// One refused entrust is named with its number and its reason: the modify status where it rules a
// change out, otherwise the entrust status. Several refused ones get the general text, since there
// is no single reason to give.
INSTANTIATE_TEST_SUITE_P(Modify, PaneModifyRefusal,
                         ::testing::Values(ModifyRefusalCase{"BeingModified",
                                                             {{41, 141, 0, "600000SS", "1", "0", "2", 100, 0, 0, "1"}},
                                                             "委托[41],当前修改状态为[正改],不允许修改"},
                                           ModifyRefusalCase{"Modified",
                                                             {{42, 142, 0, "600000SS", "1", "0", "3", 100, 0, 0, "4"}},
                                                             "委托[42],当前修改状态为[已改],不允许修改"},
                                           ModifyRefusalCase{"Dealt",
                                                             {{43, 143, 0, "600000SS", "1", "0", "1", 100, 100, 0, "7"}},
                                                             "委托[43],当前委托状态为[已成],不允许修改"},
                                           ModifyRefusalCase{"TwoRefused",
                                                             {{44, 144, 0, "600000SS", "1", "0", "1", 100, 50, 50, "8"},
                                                              {45, 145, 0, "600000SS", "1", "0", "1", 100, 50, 50, "8"}},
                                                             "没有记录可以修改。"}),
                         testing_support::ByName());

TEST_F(PaneWithdraw, ModifyReplacesTheChosenEntrustsInEveryOpenPane)
{
    orders::TfrmMainEntrustQuery* pane = OpenDesk();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    QWidget host;
    host.resize(900, 300);
    std::unique_ptr<orders::TfrmMainEntrustQuery> other(orders::CreateEntrustPaneSingle(&host, nullptr));
    host.show();
    other->show();
    ASSERT_TRUE(WaitFor([&] { return Loaded(other.get(), 1); }));
    // Two open entrusts the back office has not finished: their tree rows are marked.
    pane->kwtrqrybase->FullExpand(true);
    const int key = pane->kwtrqrybase->FieldByName(u"l_entrust_serial_no"_qs).Index;
    const int status = pane->kwtrqrybase->FieldByName(u"c_entrust_status"_qs).Index;
    const int layer = pane->kwtrqrybase->FieldByName(u"b_insert"_qs).Index;
    QList<int> chosen;
    for (int r = 0; r < pane->kwtrqrybase->RecordCount() && chosen.size() < 2; ++r) {
        // Only entrusts in status 4 or 6 are chosen, and layer rows are passed over, so the two
        // marked rows are two entrusts.
        const QString s = pane->kwtrqrybase->TextAt(r, status);
        if (pane->kwtrqrybase->TextAt(r, layer) == u"1"_qs || (s != u"4"_qs && s != u"6"_qs))
            continue;
        chosen << pane->kwtrqrybase->TextAt(r, key).toInt();
        pane->DBGridEh1->selectionModel()->select(pane->DBGridEh1->model()->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ASSERT_EQ(chosen.size(), 2);
    QList<qint64> replacements;
    bool opened = false;
    testing_support::WhenModalNamed(u"frmModifyEntrust"_qs, [&](QWidget* w) {
        opened = true;
        auto* dialog = static_cast<orders::TfrmModifyEntrust*>(w);
        TKwDataSet& rows = dialog->DataSet();
        EXPECT_EQ(rows.RecordCount(), 2);
        dialog->CascadeToGroup = false;
        QAbstractItemModel* model = dialog->dbgrdhEntrust->model();
        const int price = rows.FieldByName(u"EN_ENTRUST_PRICE"_qs).Index();
        // Typed into the price cells, a cent lower each.
        for (int r = 0; r < rows.RecordCount(); ++r) {
            // The data set counts its records from 1 and the grid's model its rows from 0, so both
            // point at the same entrust here. The new price goes in as text through the model, the
            // way a typed one does.
            rows.SetRecNo(r + 1);
            const double now = rows.FieldByName(u"EN_ENTRUST_PRICE"_qs).AsFloat();
            EXPECT_TRUE(model->setData(model->index(r, price), QString::number(now - 0.01, 'f', 2), Qt::EditRole));
        }
        dialog->btnYes->click();
        // Read straight after the click, so the replies are back and the new numbers written into
        // the rows by the time btnYes returns. They have to be read here, while the dialog and its
        // rows still exist.
        for (rows.First(); !rows.Eof(); rows.Next())
            replacements << rows.FieldByName(u"l_entrust_modify_no"_qs).AsInteger();
    });
    pane->btnModify->click();
    ASSERT_TRUE(opened);
    ASSERT_EQ(replacements.size(), 2);
    // Both entrusts travel in one call. Each pane then has the old ones in status 9 and the
    // replacements as rows of their own, without a reload.
    EXPECT_EQ(Called("svc_replace_entr"), 1);
    for (orders::TfrmMainEntrustQuery* p : {pane, other.get()}) {
        for (int serial : chosen)
            EXPECT_EQ(EntrustCell(p, serial, "c_entrust_status"), u"9"_qs) << serial;
        for (qint64 serial : replacements)
            EXPECT_NE(EntrustCell(p, int(serial), "l_entrust_serial_no"), u"<none>"_qs) << serial;
    }
    // The replacement push (1009) marks the old rows modified.
    EXPECT_TRUE(WaitFor([&] {
        // The local hand-over only sets the modify status to 2. It turns to 3 when the push
        // arrives, which is why this is waited for and not checked at once.
        return EntrustCell(pane, chosen[0], "c_modify_status") == u"3"_qs &&
               EntrustCell(pane, chosen[1], "c_modify_status") == u"3"_qs;
    }));
}

TEST_F(PaneWithdraw, TheSpreadPaneSendsItsFuturesEntrustToTheFuturesWithdrawAndListsBoth)
{
    QWidget host;
    host.resize(1000, 300);
    orders::TfrmMainEntrustQuery* pane = orders::CreateEntrustPaneSpreadTrade(&host);
    EmbedFormInTab(pane, &host);
    host.show();
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    // The starting states the end of the test depends on: 5258 is open with status 4, and 5259 is
    // partly dealt with status 6.
    ASSERT_EQ(EntrustCell(pane, 5258, "c_entrust_status"), u"4"_qs);
    ASSERT_EQ(EntrustCell(pane, 5259, "c_entrust_status"), u"6"_qs);
    Seen confirm, result;
    Accept(confirm, [&] { Accept(result); });
    pane->btnWithDrawAll->click();
    EXPECT_EQ(confirm.title, u"共撤销 2条"_qs);
    ASSERT_TRUE(WaitFor([&] { return result.opened; }));
    EXPECT_EQ(result.title, u"撤单下达成功，共2笔下达成功。"_qs);
    EXPECT_EQ(result.rows.size(), 2);
    // The pane splits the two entrusts by kind, the futures one to svc_ftr_wd and the other to
    // svc_withdraw. The operator still sees one confirmation and one result covering both.
    EXPECT_EQ(Called("svc_ftr_wd"), 1);
    EXPECT_EQ(Called("svc_withdraw"), 1);
    ASSERT_TRUE(WaitFor([&] {
        // 5258 had no deal and ends as cancelled, 9. 5259 was partly dealt, so cancelling the rest
        // ends it at 8.
        return EntrustCell(pane, 5258, "c_entrust_status") == u"9"_qs &&
               EntrustCell(pane, 5259, "c_entrust_status") == u"8"_qs;
    })) << EntrustCell(pane, 5258, "c_entrust_status").toStdString();
}

TEST_F(PaneWithdraw, FuturesWithdrawsOneACallWithFailuresListedFirst)
{
    QWidget host;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSpreadTrade(&host));
    pane->FAccountMode = 1;
    std::vector<orders::TFutureWithdrawInput> inputs(2);
    // The inputs carry little more than the entrust number. The report codes shown in the result
    // come from FWithdrawItems, so both lists are filled with the same numbers. The stock entrust
    // is put in on purpose: the futures service refuses it.
    for (const auto& [i, serial, code] : {std::tuple{0, 5259, "600028"}, std::tuple{1, 5258, "IF2701"}}) {
        orders::RWithdrawItem item;
        item.l_entrust_serial_no = serial;
        item.vc_report_code = QString::fromLatin1(code);
        item.l_fund_id = 3;
        pane->FWithdrawItems.push_back(item);
        inputs[size_t(i)].l_entrust_serial_no = serial;
        inputs[size_t(i)].l_operator_no = 2;
    }
    Seen result;
    Accept(result);
    // 3 stands for a partial success. When nothing went through, as in the second half of the
    // test, the answer is 2.
    EXPECT_EQ(pane->WithdrawFutures(inputs), 3);
    EXPECT_EQ(Called("svc_ftr_wd"), 2) << "one call an entrust";
    EXPECT_EQ(result.title, u"撤单下达部分失败，共1笔下达成功, 1笔下达失败。"_qs);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_TRUE(result.rows[0].startsWith(u"600028|"_qs) && result.rows[0].contains(u"[4]"_qs))
        << result.rows[0].toStdString();
    EXPECT_TRUE(result.rows[1].startsWith(u"IF2701|"_qs)) << result.rows[1].toStdString();

    // A call that fails outright says so with the text of the middleware.
    bo_.office().loadScript(R"({"services": {"svc_ftr_wd": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    std::vector<orders::TFutureWithdrawInput> one(1);
    one[0].l_entrust_serial_no = 5258;
    Seen failed;
    Accept(failed);
    EXPECT_EQ(pane->WithdrawFutures(one), 2);
    // The failure rows start afresh with each call: the refusal of the first withdraw is not in
    // the list any more.
    ASSERT_EQ(pane->FWithdrawFailRows.size(), 1);
    EXPECT_TRUE(pane->FWithdrawFailRows[0].contains(u"下达股指期货委托撤单失败:"_qs))
        << pane->FWithdrawFailRows[0].toStdString();
    EXPECT_TRUE(failed.opened);
}

TEST_F(PaneWithdraw, TheConditionalWithdrawTakesTheChosenAccountAndThePanesFlags)
{
    QWidget host;
    host.resize(1000, 300);
    orders::TfrmMainEntrustQuery* pane = orders::CreateEntrustPaneSpreadTrade(&host);
    EmbedFormInTab(pane, &host);
    host.show();
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    EXPECT_TRUE(pane->btnConditionWithDraw->isHidden()) << "no one shows the button";
    Seen confirm, result;
    bool asked = false;
    testing_support::WhenModalNamed(u"frmSearchConditonWithDraw"_qs, [&](QWidget* w) {
        auto* d = qobject_cast<orders::TfrmSearchConditonWithDraw*>(w);
        ASSERT_TRUE(d);
        asked = true;
        // Nothing chosen: refused, the dialog stays.
        Seen refusal;
        // A second expectation inside the handler of the first: the refusal box opens on top of
        // the dialog and has to be closed before the click on btnOk can return.
        Accept(refusal);
        d->btnOk->click();
        EXPECT_TRUE(refusal.title.contains(d->bcAsset->isHidden() ? u"请选择账户。"_qs : u"账户和单元必须选择一个。"_qs))
            << refusal.title.toStdString();
        d->bcFund->SetValue(u"1"_qs);
        // Checked before the button is pressed. With account 1 missing, btnOk would refuse and
        // leave the dialog open with nobody to close it, so the test reports that and cancels.
        if (!d->CheckConditions()) {
            ADD_FAILURE() << "account 1 is not offered";
            d->btnCancel->click();
            return;
        }
        Accept(confirm, [&] { Accept(result); });
        d->btnOk->click();
    });
    // The handler is called directly, since the button that belongs to it is hidden.
    pane->btnConditionWithDrawClick();
    EXPECT_TRUE(asked);
    EXPECT_EQ(confirm.title, u"共撤销 2条"_qs);
    ASSERT_TRUE(WaitFor([&] { return result.opened; }));
    EXPECT_EQ(result.title, u"撤单下达成功，共2笔下达成功。"_qs);
    EXPECT_EQ(Called("svc_ftr_wd"), 1);
    EXPECT_EQ(Called("svc_withdraw"), 1);
    bool conditioned = false;
    // The journal keeps the request in its escaped form, in which a quote reads &apos;, and the
    // search text has to match that. All three parts must stand in the same request.
    for (const JournalEntry& e : bo_.office().journal().entries())
        conditioned |= e.request.contains(u"ConditionWithDraw"_qs) && e.request.contains(u"l_fund_id in(1)"_qs) &&
                       e.request.contains(u"c_launch_flag=&apos;"_qs);
    EXPECT_TRUE(conditioned) << "the named query with the account and the single flag";
    EXPECT_TRUE(pane->FConditionDialog) << "kept for the next time";
}

TEST_F(EntrustPane, TheConditionDialogHidesTheUnitPickerWithoutUnitsAndAsksForAnAccount)
{
    // the units of the margin-loan account come ticked for an operator with rights on them
    Exec(QStringLiteral("delete from topfundright where l_fund_id = 7"), QStringLiteral("topfundright"));
    orders::TfrmSearchConditonWithDraw d(nullptr);
    EXPECT_EQ(d.Caption(), u"条件撤单"_qs);
    EXPECT_EQ(d.lblTitle->text(), u"设置条件"_qs);
    d.AccountMode = 1;
    // The account mode is read here, so this has to be called again whenever AccountMode changes.
    // Mode 1 hides the unit picker and asks for an account alone; mode 2 shows it and accepts
    // either an account or a unit.
    d.InitSearchForm();
    EXPECT_TRUE(d.bcAsset->isHidden());
    EXPECT_FALSE(d.CheckConditions());
    EXPECT_EQ(d.CheckMessage, u"请选择账户。"_qs);
    d.AccountMode = 2;
    d.InitSearchForm();
    EXPECT_FALSE(d.bcAsset->isHidden());
    EXPECT_FALSE(d.CheckConditions());
    EXPECT_EQ(d.CheckMessage, u"账户和单元必须选择一个。"_qs);
    d.bcFund->SetValue(u"1"_qs);
    // The change handler is called by hand after the value is set, so that the unit picker is
    // limited to the chosen account.
    d.bcFundChange();
    EXPECT_TRUE(d.CheckConditions());
    EXPECT_EQ(d.bcAsset->FundIds, u"1"_qs) << "the units follow the chosen account";
    d.btnReset->click();
    EXPECT_EQ(d.FundIds(), QString());
}

// The withdraw confirmation over the trade window's pane and the condition dialog, for review.
class ScreensPaneWithdraw : public PaneWithdraw { };

TEST_F(ScreensPaneWithdraw, ConfirmationAndConditionDialog)
{
    TARN_SCREENS_ONLY();
    orders::TfrmMainEntrustQuery* pane = OpenDesk();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    testing_support::WhenModal([&](QWidget* w) {
        EXPECT_TRUE(testing_support::SaveScreen(w, u"entrustpane-withdraw.png"_qs));
        // Cancelled once the picture is taken, so nothing is withdrawn and the desk is unchanged
        // for the second picture.
        testing_support::Child<QPushButton>(w, "btnCancel")->click();
    });
    pane->btnWithDrawAll->click();
    orders::TfrmSearchConditonWithDraw d(pane);
    d.DetailText = u"撤销所选账户和单元的未成委托"_qs;
    d.show();
    EXPECT_TRUE(testing_support::SaveScreen(&d, u"conditionwithdraw.png"_qs));
}

}  // namespace
