// The entrust pane: the factories' settings and condition bytes, the pane in the trade window
// over the demo desk (pages, counts, the load interval, a failing gate), and the layer rows
// and sums on small pages.
#include "orders/panes/formmainentrustquery.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/rowpacket.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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

const QChar kSep(0x01);

bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

class EntrustPane : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        orders::InstallEntrustPaneFactories();
    }
    void TearDown() override
    {
        desk_.reset();
        orders::TradeDeskFactories() = {};
        ViewDesk::TearDown();
    }
    // The trade window of "普通交易" with its entrust page in front.
    orders::TfrmMainEntrustQuery* OpenDesk()
    {
        desk_ = std::make_unique<orders::TfrmTradeMain>();
        desk_->Mode = 2;
        desk_->MenuNo = 1801;
        desk_->BuildPanes();
        desk_->resize(1200, 800);
        desk_->show();
        desk_->pgMain->SetActivePage(desk_->tsEntrust);
        auto* pane = dynamic_cast<orders::TfrmMainEntrustQuery*>(desk_->EntrustPane());
        EXPECT_TRUE(pane);
        return pane;
    }
    static bool Loaded(orders::TfrmMainEntrustQuery* pane, int count) { return pane->QueryCount >= count && !pane->Loading; }
    std::unique_ptr<orders::TfrmTradeMain> desk_;
};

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
    EXPECT_TRUE(
        pane->kwqrybase->QueryCondition().contains(QStringLiteral("rownum<=400") + kSep + QStringLiteral("rn>=201")));
    EXPECT_EQ(pane->FPageRowCount, 50);
    EXPECT_EQ(pane->txtPagerInfo->text(), QStringLiteral("50/250 (笔)"));
}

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
    EXPECT_TRUE(pane->DBGridEh1->isEnabled());
    EXPECT_FALSE(pane->kwtrqrybase->IsUpdating());
    EXPECT_TRUE(pane->txtPageInfoSamp->text().startsWith(QStringLiteral("加载委托数据出错")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    bo_.office().clearServiceOverrides();
    pane->LastLoadTime = pane->Clock() - 1000;
    pane->QueryData();
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 3); }));
    EXPECT_EQ(pane->FLastMessageParam, 1);
    EXPECT_TRUE(pane->txtPageInfoSamp->text().endsWith(QStringLiteral(" (笔)")) ||
                pane->txtPagerInfo->text().endsWith(QStringLiteral(" (笔)")));
}

// ---- factories ------------------------------------------------------------------------------

struct FactoryCase {
    const char* name;
    std::function<orders::TfrmMainEntrustQuery*(QWidget*, orders::TDeskPane*)> make;
    bool instrPane;
    const char* query;
    const char* flagPart;
    const char* layoutKey;
    const char* paramSection;
    int groupMode;
    const char* hidden;  // controls hidden by the factory, comma list
};

class DummyInstrPane : public orders::TDeskPane {
public:
    QWidget* Form() override { return nullptr; }
    void RefreshData() override { }
    QAbstractItemView* Grid() override { return nullptr; }
};

class Factories : public EntrustPane, public ::testing::WithParamInterface<FactoryCase> { };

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
    EXPECT_TRUE(pane->FMutexPrefix.startsWith(QStringLiteral("MutexZaruOperhost")));
    EXPECT_TRUE(pane->pnl1->isHidden());
    {
        std::lock_guard<std::mutex> guard(orders::PaneRegistryLock());
        EXPECT_EQ(std::count(orders::PaneRegistry().begin(), orders::PaneRegistry().end(), pane), 1);
    }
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
    EXPECT_EQ(pane->PageCondition(), expected);
    for (const QString& name : QString::fromLatin1(c.hidden).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto* w = pane->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name.toStdString();
        EXPECT_TRUE(w->isHidden()) << name.toStdString();
    }
    delete pane;
    std::lock_guard<std::mutex> guard(orders::PaneRegistryLock());
    EXPECT_EQ(std::count(orders::PaneRegistry().begin(), orders::PaneRegistry().end(), pane), 0);
}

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
                                  "c_launch_flag in ('3')", "TfrmMainEntrustQuery_Multi", "MultiSingleEntr_Entr", 1, ""},
                      FactoryCase{"Rapid", [](QWidget* h, orders::TDeskPane*) { return orders::CreateEntrustPaneRapid(h); },
                                  false, "QryEntrust_GetDataByPage", "c_launch_flag in ('6')", "TfrmMainEntrustQuery_Rapid",
                                  "RapidEntrust_Entrust", 1, ""},
                      FactoryCase{"Spread",
                                  [](QWidget* h, orders::TDeskPane*) { return orders::CreateEntrustPaneSpreadTrade(h); },
                                  false, "QryEntrust_GetDataByPage", "c_launch_flag in ('D')",
                                  "TfrmMainEntrustQuery_spreadingtrade", "FutureSpreading_Param", 1, "btnModify"}),
    testing_support::ByName());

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
    for (const char* bad : {"1') or ('1'='1", "12", "1,", ""}) {
        pane->FLaunchFlags = QString::fromLatin1(bad);
        EXPECT_THROW(pane->CountCondition(), KwError) << bad;
    }
    pane->FLaunchFlags = QStringLiteral("1");
    testing_support::host::State().operatorNo = QStringLiteral("2 or 1=1");
    EXPECT_THROW(pane->CountCondition(), KwError) << "the operator enters only as a number";
    EXPECT_TRUE(orders::IsWithdrawableStatus(QStringLiteral(" a ")));
    EXPECT_FALSE(orders::IsWithdrawableStatus(QStringLiteral("7")));
    EXPECT_FALSE(orders::IsWithdrawableStatus(QString()));
    EXPECT_EQ(orders::CommonListValue({QStringLiteral("x"), QStringLiteral("x")}), QStringLiteral("x"));
    EXPECT_EQ(orders::CommonListValue({QStringLiteral("x"), QStringLiteral("y")}), QString());
    EXPECT_FALSE(pane->SetGroupMode(1)) << "the current mode changes nothing";
    EXPECT_TRUE(pane->SetGroupMode(0));
}

// ---- layer rows -----------------------------------------------------------------------------

struct PageRow {
    int serial, batch, instruction;
    const char* code;
    const char* market;
    const char* priceType;
    const char* modify;
    double amount, dealt, cancelled;
};

// A page as the query returns it, opened into the pane and grouped as its load does.
void LoadPage(orders::TfrmMainEntrustQuery* pane, const std::vector<PageRow>& rows)
{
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
                  QStringLiteral("7"),
                  QString::fromLatin1(r.priceType),
                  QString(),
                  QString(),
                  QString(),
                  QString(),
                  QStringLiteral("1"),
                  QString(),
                  QString()});
    }
    pane->kwqrybase->SetData(w.Finish());
    pane->EnrichLoadedRows();
    pane->BuildLayerRows();
    pane->kwtrqrybase->Close();
    pane->kwtrqrybase->Open();
}

QString Cell(orders::TfrmMainEntrustQuery* pane, int row, const char* field)
{
    return pane->kwtrqrybase->TextAt(row, pane->kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index);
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
    ASSERT_EQ(pane->kwtrqrybase->RecordCount(), 6) << pane->PaneLog.toStdString();
    EXPECT_EQ(Cell(pane.get(), 0, "theLayerField"), QStringLiteral("30"));
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_serial_no"), QStringLiteral("30")) << "the batch number as entrust number";
    EXPECT_EQ(Cell(pane.get(), 0, "l_entrust_amount"), QStringLiteral("500")) << "the Hong Kong entrust is not summed";
    EXPECT_EQ(Cell(pane.get(), 0, "l_cancel_amount"), QStringLiteral("50"));
    EXPECT_EQ(Cell(pane.get(), 0, "c_price_type"), QStringLiteral("-1"));
    EXPECT_EQ(Cell(pane.get(), 0, "vc_inter_code"), QStringLiteral("-1"));
    EXPECT_EQ(Cell(pane.get(), 0, "c_modify_status"), QStringLiteral("-1"));
    EXPECT_EQ(
        pane->DBGridEh1->model()->index(0, pane->kwtrqrybase->FieldByName(u"c_modify_status"_qs).Index).data().toString(),
        QStringLiteral("混合"));
    EXPECT_EQ(Cell(pane.get(), 0, "vc_row_identify_field"), QStringLiteral("|30|30"));
    EXPECT_EQ(Cell(pane.get(), 3, "theLayerField"), QStringLiteral("7")) << "still a child of its batch";
    EXPECT_EQ(Cell(pane.get(), 4, "theLayerField"), QStringLiteral("6"));
    EXPECT_EQ(Cell(pane.get(), 4, "l_layer_num"), QStringLiteral("1"));
    EXPECT_EQ(Cell(pane.get(), 5, "theLayerField"), QStringLiteral("5"));
    EXPECT_EQ(pane->FShownRowCount, 5);
    EXPECT_EQ(Cell(pane.get(), 4, "en_totaldeal_ratio"), QStringLiteral("1"));
    // The footer strip, once the chooser's setting is on: the page's entrusts, no layer row.
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(pane->DBGridEh1);
    ASSERT_TRUE(features->Footer());
    EXPECT_TRUE(features->Footer()->isHidden()) << "the form sets no footer row";
    features->FooterRowCount = 1;
    features->ApplyFooter();
    EXPECT_FALSE(features->Footer()->isHidden());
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

TEST_F(EntrustPane, InstructionLayersSumEntrustedLessCancelled)
{
    QWidget host;
    DummyInstrPane instr;
    std::unique_ptr<orders::TfrmMainEntrustQuery> pane(orders::CreateEntrustPaneSingle(&host, &instr));
    LoadPage(pane.get(), {{4, 41, 900, "600000SS", "1", "0", "1", 300, 100, 100},
                          {3, 40, 900, "600000SS", "1", "0", "1", 200, 0, 50},
                          {2, 39, 800, "600028SS", "1", "0", "1", 100, 0, 0}});
    pane->kwtrqrybase->FullExpand(true);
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
    const auto set = [&](int row, const char* direction, double price) {
        pane->kwqrybase->SetRecNo(row);
        pane->kwqrybase->Edit();
        pane->kwqrybase->FieldByName(u"c_entrust_direction"_qs).SetValue(QString::fromLatin1(direction));
        pane->kwqrybase->FieldByName(u"en_entrust_price"_qs).SetValue(price);
        pane->kwqrybase->Post();
    };
    set(1, "5", 10);
    set(2, "V", 4000);
    pane->EnrichLoadedRows();
    pane->kwqrybase->SetRecNo(1);
    EXPECT_DOUBLE_EQ(pane->kwqrybase->FieldByName(u"en_entrust_balance"_qs).AsFloat(), 30000);
    EXPECT_EQ(pane->kwqrybase->FieldByName(u"l_layer_num"_qs).AsInteger(), 2);
    EXPECT_EQ(pane->kwqrybase->FieldByName(u"c_querydata"_qs).AsString(), QStringLiteral("1"));
    pane->kwqrybase->SetRecNo(2);
    EXPECT_DOUBLE_EQ(pane->kwqrybase->FieldByName(u"en_entrust_balance"_qs).AsFloat(), 2 * 4000.0 * 300)
        << "times the contract multiplier";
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
    pane->kwqrybase->SetRecNo(2);
    pane->kwqrybase->Edit();
    pane->kwqrybase->FieldByName(u"c_entrust_status"_qs).SetValue(u"5"_qs);
    pane->kwqrybase->FieldByName(u"vc_revoke_cause"_qs).SetValue(u"委托价格超出涨跌停限制"_qs);
    pane->kwqrybase->Post();
    pane->kwtrqrybase->Close();
    pane->kwtrqrybase->Open();
    const auto shown = [&](int row, const char* field) {
        return pane->DBGridEh1->model()
            ->index(row, pane->kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index)
            .data()
            .toString();
    };
    EXPECT_EQ(shown(0, "en_totaldeal_ratio"), QStringLiteral("46%"));
    EXPECT_EQ(shown(1, "en_totaldeal_ratio"), QStringLiteral("0%"));
    EXPECT_EQ(shown(0, "vc_stock_name"), QStringLiteral("浦发银行"));
    EXPECT_EQ(shown(0, "l_date"), QStringLiteral("2026-12-19"));
    EXPECT_EQ(shown(0, "c_modify_status"), QStringLiteral("新建"));

    pane->kwtrqrybase->SetRecNo(2);
    pane->DBGridEh1CellClick();
    auto* hint = pane->findChild<orders::TGlassHintWindow*>();
    ASSERT_TRUE(hint) << "a waste entrust's click shows the glass hint";
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Lines(), QStringList{QStringLiteral("双击显示全部说明")});
    EXPECT_TRUE(pane->tmrHintControl->isActive());
    pane->tmrHintControlTimer();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(pane->tmrHintControl->isActive());

    const int cause = pane->kwtrqrybase->FieldByName(u"vc_revoke_cause"_qs).Index;
    QHeaderView* header = pane->DBGridEh1->header();
    // Moving over the revoke cause hints once per cell; other columns hint nothing.
    pane->LogEnabled = true;
    pane->DBGridEh1->scrollTo(pane->DBGridEh1->model()->index(1, cause));
    const QRect causeCell = pane->DBGridEh1->visualRect(pane->DBGridEh1->model()->index(1, cause));
    pane->DBGridEh1MouseMove(causeCell.center());
    pane->DBGridEh1MouseMove(causeCell.center() + QPoint(1, 0));
    EXPECT_TRUE(pane->FOverRevokeCause);
    EXPECT_EQ(pane->PaneLog.count(QStringLiteral("Hint:: 双击显示全部说明")), 1);
    pane->DBGridEh1MouseMove(pane->DBGridEh1->visualRect(pane->DBGridEh1->model()->index(1, 1)).center());
    EXPECT_FALSE(pane->FOverRevokeCause);
    EXPECT_EQ(pane->FHintCol, 0);
    pane->DBGridEh1MouseMove(causeCell.center());
    EXPECT_EQ(pane->PaneLog.count(QStringLiteral("Hint:: ")), 2) << "a cell left and entered again hints again";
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

}  // namespace
