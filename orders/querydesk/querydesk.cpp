#include "orders/querydesk/querydesk.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "orders/posttrade/directcashtransfer.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/templates/fundinfoframe.h"
#include "instructions/forms/exchangeinstr.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/noticefrom.h"
#include "orders/desk/uadvententrustshow.h"
#include "orders/desk/umultisinglemain.h"
#include "orders/desk/formbatchentrust.h"
#include "orders/desk/usingleentrustframe.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/panes/formsearchformunitstock.h"
#include "orders/panes/formunitstockquery.h"
#include "orders/posttrade/charges/formtecservchargemain.h"
#include "orders/posttrade/deals/bulktradedealex.h"
#include "orders/posttrade/deals/fixedincomedealex.h"
#include "orders/queries/frmcurrents.h"
#include "orders/queries/frmfund.h"
#include "orders/queries/frmstockpool.h"
#include "orders/queries/unitentrustform.h"
#include "orders/queries/unitrealdealform.h"
#include "orders/realdeal/businesssummary.h"
#include "orders/realdeal/entrealquerymain.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/realdeal/forminstrqry.h"
#include "orders/realdeal/frmassetunitquery.h"
#include "orders/realdeal/realdealviews.h"
#include "orders/quick/formentrustpagehost.h"
#include "orders/quick/formgroupsinglemain.h"
#include "orders/quick/quickentrust.h"
#include "orders/quick/uformfundtrademain.h"
#include "orders/quick/urgententrustwithdraw.h"
#include "orders/ipovote/ipovotemain.h"
#include "orders/ipovote/specialinstr.h"
#include "orders/margin/frmloanmanagenew.h"
#include "orders/margin/frmloanmanagenewmore.h"
#include "orders/multiaccount/frmmultientrustmain.h"
#include "orders/combi/frmtradeextrange.h"
#include "orders/multiaccount/frmdimnewlocal.h"
#include "orders/multiaccount/frmportfolio.h"
#include "orders/combi/frmdimnewmodel.h"
#include "orders/combi/modeltemplates.h"
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/fqcombitemplates.h"
#include "orders/spread/selectspreadstock.h"
#include "risk/rules/riskset.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>

#include <QRegularExpression>

namespace querydesk {

namespace {

// The reference tables' codes a list by name shows by their names, with the dictionary each
// one's names come from.
constexpr struct {
    const char* field;
    int dictionary;
} kDictionaryCodes[] = {
    {"c_status", 10034},       {"c_stop_flag", 10015},          {"c_asset_class", 10036},
    {"vc_currency_no", 10011}, {"vc_trade_currency_no", 10011},
};

QString NameOr(const QString& name, const QVariant& value)
{
    return name.isEmpty() ? value.toString().trimmed() : name;
}

}  // namespace

TfrmBaseQuery::TfrmBaseQuery(const QString& queryName, const QString& parameter, QWidget* parent)
    : TfrmBaseForm(parent), queryName_(queryName)
{
    setObjectName(QStringLiteral("frmBaseQuery"));
    kwqrybase->SetQueryName(queryName_);
    kwqrybase->SetQueryCondition(parameter);
    for (const auto& c : kDictionaryCodes)
        dsbase->SetFieldShownText(QLatin1String(c.field), [n = c.dictionary](int, const QVariant& v) {
            return NameOr(DictionaryName(n, v.toString().trimmed()), v);
        });
    // A security type is named within its market.
    dsbase->SetFieldShownText(QStringLiteral("c_stock_type"), [this](int row, const QVariant& v) {
        const TKwField* market = kwqrybase->FindField(QStringLiteral("c_market_no"));
        const QString m = market ? kwqrybase->TextAt(row, market->Index()).trimmed() : QString();
        return NameOr(StockTypeName(m, v.toString().trimmed()), v);
    });
    // A field of the named query without a caption is the query's own, not a column to read.
    connect(dbgrdhbase->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this](int, int Now) {
        for (int c = 0; c < Now && c < kwqrybase->FieldCount(); ++c)
            if (dsbase->headerData(c, Qt::Horizontal).toString() == kwqrybase->Fields(c).FieldName())
                dbgrdhbase->setColumnHidden(c, true);
    });
}

TfrmBaseQuery::~TfrmBaseQuery()
{
    disconnect(dbgrdhbase->horizontalHeader(), &QHeaderView::sectionCountChanged, this, nullptr);
}

void TfrmBaseQuery::btnQueryClick()
{
    kwqrybase->Close();
    kwqrybase->Open();
    // The count under the first shown column says what it counts, as the other lists do.
    const QHeaderView* header = dbgrdhbase->horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
        if (const int c = header->logicalIndex(v); c < kwqrybase->FieldCount() && !header->isSectionHidden(c)) {
            TDBGridEhFeatures::Of(dbgrdhbase)
                ->SetColumnFooter(kwqrybase->Fields(c).FieldName(),
                                  {TFooterValueType::fvtCount, QStringLiteral("共#,##0条"), {}});
            break;
        }
}

}  // namespace querydesk

// The plug-in's one install step: what its desks and panes need of each other.
TARN_EXPORT void InstallPlugin()
{
    static const bool once = [] {
        // This desk's cash transfers go to the fund-transfer library.
        orders::InstallDirectCashTransfer();
        // The positions pane's "平仓" opens the combination's basket.
        orders::InstallPositionBasket();
        orders::InstallEntrustPaneFactories();
        orders::InstallRealDealPaneFactories();
        orders::InstallInstrPaneFactories();
        orders::InstallUnitStockPaneFactories();
        orders::InstallAdventFactories();
        orders::InstallSingleEntrustFactory();
        orders::InstallBatchEntrustFactory();
        orders::InstallPositionConditionDialog();
        // The rule viewer of the order services is the risk-set window.
        risk::InstallShowRiskSet();
        return true;
    }();
    (void)once;
}

TARN_EXPORT void* OpenBaseQuery(const char16_t* moduleId, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] {
        const QString name = FromExportText(moduleId).trimmed();
        // A query name, never a statement.
        static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!valid.match(name).hasMatch())
            throw KwError(QStringLiteral("查询名称[%1]无效").arg(name));
        auto form = std::make_unique<querydesk::TfrmBaseQuery>(name, FromExportText(parameter));
        form->RunQuery();
        return form.release();
    });
}

namespace {

// The openers of the trading desk: a failure while the panes are built frees the window.
void* OpenTradeDesk(int mode, int menuNo, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] {
        auto desk = std::make_unique<orders::TfrmTradeMain>();
        desk->Mode = mode;
        desk->MenuNo = menuNo;
        desk->BuildPanes();
        return desk.release();
    });
}

QPointer<orders::TFrmNotice>& NoticeForm()
{
    static QPointer<orders::TFrmNotice> form;
    return form;
}

}  // namespace

TARN_EXPORT void* DoTradeInstr(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenTradeDesk(1, 0, errorText, errorSize);
}

TARN_EXPORT void* DoTradeRC(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenTradeDesk(2, 1802, errorText, errorSize);
}

TARN_EXPORT void* DoTradeBatchEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenTradeDesk(2, 1802, errorText, errorSize);
}

TARN_EXPORT void* DoTradeSingleEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenTradeDesk(2, 1801, errorText, errorSize);
}

// The menu row opens the window in free trading with its panes, so that it shows what the
// operator holds (the entrust desks build it in their own mode).
TARN_EXPORT void* DoMultiSingleEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> void* {
        auto desk = std::make_unique<orders::TfrmMultiSingleMain>();
        desk->Mode = 2;
        desk->BuildPanes();
        desk->SetTradeMode(2);
        return desk.release();
    });
}

// "产品个股委托": the products' desk in free entrust, with its panes, as the free entrust host
// builds it.
TARN_EXPORT void* DoGroupSingleEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> void* {
        auto desk = std::make_unique<orders::TfrmGroupSingleMain>();
        desk->Mode = 2;
        desk->BuildPanes();
        desk->SetTradeMode(2);
        return desk.release();
    });
}

// "套利交易": the futures-spot arbitrage and spread desk.
TARN_EXPORT void* DoSpreadingTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> QWidget* {
        orders::InstallDemoSpreadTemplates();
        orders::InstallDemoSpreadStocks();
        return new orders::TfrmSpreadingTrade;
    });
}

// "指令委托"; a company in trade mode has no instructions to execute and gets the notice.
TARN_EXPORT void* InstrEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> QWidget* {
        if (GetCompanyInstructionMode() == 2) {
            auto* notice = new instructions::TfrmErrorMsg;
            notice->lblMsg->setText(QStringLiteral("交易模式无指令委托界面,可使用自由委托!"));
            return notice;
        }
        return new orders::TfrmInstrEntrust;
    });
}

// "自由委托".
TARN_EXPORT void* FreeEntrusts(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> QWidget* { return new orders::TfrmFreeEntrusts; });
}

TARN_EXPORT void* SystemNoticeInfo(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> void* {
        NoticeForm() = new orders::TFrmNotice;
        return NoticeForm().data();
    });
}

// The shell's refresh of local data binds this in every plug-in that keeps the entrust store.
TARN_EXPORT void FullRefreshEntrustStoreData()
{
    WriteDebugLog(QStringLiteral("FullRefreshEntrustStoreData调用"));
}

TARN_EXPORT void* ExchangeInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return instructions::CreateExchangeInstructionForm(); });
}

// The menu's real-deal window, without owner.
TARN_EXPORT void* QueryRealDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmRealDeal; });
}

// The service-charge module docks this copy into its tab.
TARN_EXPORT void* CreateServiceChargeDealQuery(QWidget* owner)
{
    try {
        return orders::CreateServiceChargeDealQuery(owner);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// The menu's entrust query window, without owner.
TARN_EXPORT void* QueryEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmEntrust; });
}

// The base data's funds window ("基金信息"), without owner.
TARN_EXPORT void* FundInfoMgnt(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new basedata::TfrmFundInfo; });
}

// The menu's asset query window, without owner.
TARN_EXPORT void* QueryFundInfo(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmFund; });
}

// The asset analysis window docks this copy.
TARN_EXPORT void* CreateFundAssetPane(QWidget* owner)
{
    try {
        return orders::CreateFundAssetPane(owner);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
        return nullptr;
    }
}

TARN_EXPORT void* QueryCurrents(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmCurrents; });
}

// "技术服务费" of the statistics menu (7006) and of the trading menu (1812): the tabs follow the
// operator's rights on the row it was opened from. Only a window that cannot be made (no
// skin) reports its error.
TARN_EXPORT void* DoTecServChargeMain(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfmFormTecServChargeMain(7006); });
}

TARN_EXPORT void* DoTecServChargeMainForTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfmFormTecServChargeMain(1812); });
}

// "资产分析" of the statistics menu (6513) and of the trading menu (1813): the pages follow the
// operator's rights letters on the row it was opened from; module and parameter are not used.
TARN_EXPORT void* AssetUnitQuery(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] {
        auto* w = new orders::TfrmAssetUnitQuery;
        w->MenuNo = QStringLiteral("6513");
        return w;
    });
}

TARN_EXPORT void* AssetUnitQueryForTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] {
        auto* w = new orders::TfrmAssetUnitQuery;
        w->MenuNo = QStringLiteral("1813");
        return w;
    });
}

// "大宗交易" (1631) and "固定收益" (1632): the deal windows of the two business classes.
TARN_EXPORT void* BulkTradeDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TBulkTradeDealExForm; });
}

TARN_EXPORT void* FixedIncomeDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TFixedIncomeDealForm; });
}

namespace {

QPointer<orders::TfrmStockPool>& StockPoolForm()
{
    static QPointer<orders::TfrmStockPool> form;
    return form;
}

}  // namespace

// The library's current stock pool window is the last one opened.
TARN_EXPORT void* QueryStockPool(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&]() -> void* {
        StockPoolForm() = new orders::TfrmStockPool;
        return StockPoolForm().data();
    });
}

// ---- the real-deal store, the deal and entrust views for other windows ----

TARN_EXPORT void InitRealDealStore()
{
    orders::RunStoreStep(orders::InitRealDealStoreInstance);
}

TARN_EXPORT void FreeRealDealStore()
{
    orders::RunStoreStep(orders::FreeRealDealStoreInstance);
}

// The shell's memory refresh calls it by name; the store reloads at its next refresh anyway.
TARN_EXPORT void FullRefreshRealDealStoreData()
{
    WriteDebugLog(QStringLiteral("FullRefreshRealDealStoreData调用"));
}

TARN_EXPORT void InitEntrustStore()
{
    orders::RunStoreStep(orders::InitEntrustStoreInstance);
}

TARN_EXPORT void FreeEntrustStore()
{
    orders::RunStoreStep(orders::FreeEntrustStoreInstance);
}

namespace orders {
void FreeUnitStockStore();  // its header's names meet the deal views' here
}  // namespace orders

// The unit positions' store holds its operator's unit subscriptions: a user switch frees it.
TARN_EXPORT void FreeUnitStockStore()
{
    orders::FreeUnitStockStore();
}

// The caller places and shows the form; none when the store could not be made.
TARN_EXPORT void* ExportRealDealFormByLaunchFlag(const char16_t* LaunchFlag, QWidget* Owner)
{
    try {
        return orders::ExportRealDealForm(LaunchFlag ? QString::fromUtf16(LaunchFlag) : QString(), Owner);
    } catch (const KwError& e) {
        WriteLog(0, e.message());
        return nullptr;
    }
}

TARN_EXPORT void FreeExportRealDealForm(QObject* Form)
{
    orders::FreeRealDealForm(Form);
}

TARN_EXPORT void* ExportEntrustFormByLaunchFlag(const char16_t* LaunchFlag, QWidget* Owner)
{
    try {
        return orders::ExportEntrustForm(LaunchFlag ? QString::fromUtf16(LaunchFlag) : QString(), Owner);
    } catch (const KwError& e) {
        WriteLog(0, e.message());
        return nullptr;
    }
}

TARN_EXPORT void FreeExportEntrustForm(QObject* Form)
{
    orders::FreeEntrustForm(Form);
}

namespace {

// Unloading the library frees its real-deal store as FreeRealDealStore does.
struct TRealDealModuleEnd {
    ~TRealDealModuleEnd() { orders::FreeRealDealStoreInstance(); }
} realDealModuleEnd;

}  // namespace
// "异常撤单": the abnormal entrusts of the company and their urgent withdraw.
TARN_EXPORT void* DoUrgentWithdrawEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmUrgentEntrustWithdraw; });
}

// "场内开基申赎": subscription and redemption of exchange-listed open-end funds, without owner;
// the module and its parameter are not used.
TARN_EXPORT void* DoFundTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmFundTradeMain; });
}

// "快速交易": the operator's quick-trade schemas as tiles.
TARN_EXPORT void* DoQuickEntrust(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmQuickEntrust; });
}

// "指令查询", without owner; the module and its parameter are not used.
TARN_EXPORT void* InstrQry(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmInstrQry; });
}

// "委托成交查询": the entrust and deal queries as two tabs, without owner.
TARN_EXPORT void* DoEntRealQueryMain(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmUEntRealQueryMain; });
}

// "成交汇总查询", without owner: the list frame in its window.
TARN_EXPORT void* BusinessSummaryQry(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return orders::NewBusinessSummaryWindow(); });
}

// "新监控平仓": the margin-loan monitor, without owner; the module and its parameter are not used.
TARN_EXPORT void* SetLoanManageNewMore(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmLoanManageNewMore; });
}

// "监控平仓": the unit-level margin-loan monitor, without owner.
TARN_EXPORT void* SetLoanManageNew(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmLoanManageNew; });
}

// "借贷管理": the first margin-loan monitor, without owner.
TARN_EXPORT void* SetLoanManage(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmLoanManage; });
}

// "申购/投票交易": IPO subscriptions and shareholder votes.
TARN_EXPORT void* DoIpoVoteTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmIpoVoteMain; });
}

// "申购/投票指令": IPO subscription and vote instructions with their management, or the
// trade-mode notice; the module and its parameter are not used.
TARN_EXPORT void* SpecialInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return orders::CreateSpecialInstructionForm(); });
}

// "多账户交易" of the portfolio menu, without owner; the module and its parameter are not used.
TARN_EXPORT void* DoMultiEntrustMain(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] {
        auto desk = std::make_unique<orders::TfrmMultiEntrustMain>();
        desk->BuildPanes();
        return desk.release();
    });
}

// "组合交易" of the portfolio menu, without owner; the module and its parameter are not used.
TARN_EXPORT void* TradeExtrange(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmTradeExtrange; });
}

// "组合分析" of the portfolio menu, without owner: the portfolio and template pages as the
// rights of 5500 allow; the module and its parameter are not used.
TARN_EXPORT void* PortfolioAnalysis(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmPortfolio; });
}

// "模板管理" of the combination menu: the back office's model templates, without owner.
TARN_EXPORT void* FrmDim(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmDimNew; });
}

// A template with its securities made by another program: 0, or -1 with the error text.
TARN_EXPORT int AddCombiModelStock(const orders::TAddCombiModelStockRec* model, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    if (!model)
        return -1;
    QString why;
    const int rc = orders::AddCombiModelStock(*model, why);
    ToExportText(why, errorText, errorSize);
    return rc;
}

// "模板管理" of the futures-spot desk: the baskets kept on the workstation, without owner.
TARN_EXPORT void* DoModelManage(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [&] { return new orders::TfrmDimNewLocal; });
}
