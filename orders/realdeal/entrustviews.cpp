#include "orders/realdeal/entrustviews.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/send/entrustservices.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace orders {

namespace {

TEntrustStoreManager* Store()
{
    if (!EntrustStore())
        InitEntrustStoreInstance();
    return EntrustStore();
}

void DefineColumns(TKwDataSet& ds, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const QString name = QLatin1String(n);
        const bool text = name.startsWith(QLatin1String("vc_")) || name.startsWith(QLatin1String("c_"));
        ds.AddFieldDef(name, text ? kwfield::ftString : kwfield::ftFloat, text ? 64 : 0);
    }
    ds.CreateDataSet();
}

}  // namespace

// ---- trunk ---------------------------------------------------------------------------------

TfrmEntrustViewTrunk::TfrmEntrustViewTrunk(QWidget* root, const TBaseQueryInitInfo* info)
    : TfrmDataViewTrunk(root, info), request_(std::make_unique<TRefreshEntrustInfo>()),
      leafRequest_(std::make_unique<TRefreshEntrustLeafInfo>())
{
    setObjectName(QStringLiteral("frmEntrustViewTrunk"));
    SetCaption(QStringLiteral("委托查询_Trunk"));
    SetLayoutKey(objectName());
    pager_ = TPager::CreateNoSql(pnlPager);
    pager_->SetPageSize(100);
    pager_->SetCurrentPage(1);
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& i) {
        pager_->SetCurrentPage(i.CurrentPage);
        FillPage();
        LeafFollowsRow();
    };
    DefineColumns(*cdsMain, {"vc_inter_code", "c_entrust_direction", "l_batch_serial_no", "vc_entrust_direction_name",
                             "vc_report_code", "c_market_no", "vc_stock_name", "en_entrust_amount", "en_entrust_balance",
                             "en_entrust_price", "l_entrust_count", "en_deal_avg_price", "en_totaldeal_ratio",
                             "en_busin_amount", "vc_layout_identify"});
    SetColumns({{QStringLiteral("l_batch_serial_no"), QStringLiteral("批号"), QStringLiteral("#,##0")},
                {QStringLiteral("vc_report_code"), QStringLiteral("证券代码"), QString()},
                {QStringLiteral("vc_stock_name"), QStringLiteral("证券名称"), QString()},
                {QStringLiteral("vc_entrust_direction_name"), QStringLiteral("委托方向"), QString()},
                {QStringLiteral("en_entrust_amount"), QStringLiteral("委托数量"), QStringLiteral("#,##0")},
                {QStringLiteral("en_busin_amount"), QStringLiteral("成交数量"), QStringLiteral("#,##0")},
                {QStringLiteral("en_entrust_balance"), QStringLiteral("委托金额"), QStringLiteral("#,##0.00")},
                {QStringLiteral("l_entrust_count"), QStringLiteral("委托笔数"), QStringLiteral("#,##0")}});
    ShowDataSet(cdsMain);
    request_->GroupKind = leafRequest_->GroupKind = 1;
    leafRequest_->LeafKeyKind = 1;
    pnlFooter->hide();
}

TfrmEntrustViewTrunk::~TfrmEntrustViewTrunk()
{
    if (TEntrustStoreManager* s = EntrustStore(); s && registered_)
        s->UnregisterTrunkForm(this);
    FormDestroy();
}

TfrmEntrustViewLeaf* TfrmEntrustViewTrunk::EntrustLeaf() const
{
    return static_cast<TfrmEntrustViewLeaf*>(leaf_);
}

void TfrmEntrustViewTrunk::InitView()
{
    StartLoad();
}

void TfrmEntrustViewTrunk::RefreshView()
{
    StartLoad();
}

void TfrmEntrustViewTrunk::StartLoad()
{
    if (!CanStartLoading())
        return;
    BeginLoading();
    if (!Store()->RefreshData(this, request_.get()))
        EndLoading();
}

bool TfrmEntrustViewTrunk::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmLoadDataEnd)) {
        WMLoadDataEnd();
        return true;
    }
    return TfrmDataViewTrunk::event(e);
}

void TfrmEntrustViewTrunk::WMLoadDataEnd()
{
    TEntrustStoreManager* store = Store();
    store->OnDataLoaded();
    try {
        FillPage();
        if (!registered_) {
            store->RegisterTrunkForm(
                this, request_.get(),
                [this](const TProcessedLists&) {
                    FillPage();
                    if (EntrustLeaf())
                        EntrustLeaf()->Refill();
                },
                [this](const TEntrustEntities&, const QString&) {
                    FillPage();
                    if (EntrustLeaf())
                        EntrustLeaf()->Refill();
                });
            registered_ = true;
        }
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    EndLoading();
    LeafFollowsRow();
}

void TfrmEntrustViewTrunk::FillPage()
{
    updating_ = true;
    leafRequest_->LaunchFlags = request_->LaunchFlags;
    Store()->FillTrunkPage(*cdsMain, pager_->Info(), *request_, totals_);
    pager_->SetRecordCount(totals_.GroupCount);
    pager_->Rebuild();
    pnlFooter->setVisible(pager_->Info().PageCount > 1);
    updating_ = false;
}

void TfrmEntrustViewTrunk::LeafFollowsRow()
{
    TfrmEntrustViewLeaf* leaf = EntrustLeaf();
    if (!leaf)
        return;
    leafRequest_->LaunchFlags = request_->LaunchFlags;
    leafRequest_->GroupKind = request_->GroupKind;
    leafRequest_->LeafKeyKind = request_->GroupKind;
    const bool row = trunkShown_ && cdsMain->Active() && !cdsMain->IsEmpty();
    leafRequest_->Flag1 = row ? 0 : 1;
    if (row) {
        leafRequest_->l_batch_serial_no = int(cdsMain->FieldByName(QStringLiteral("l_batch_serial_no")).AsInteger());
        leafRequest_->vc_inter_code = cdsMain->FieldByName(QStringLiteral("vc_inter_code")).AsString();
        leafRequest_->c_market_no = cdsMain->FieldByName(QStringLiteral("c_market_no")).AsString();
        leafRequest_->c_entrust_direction = cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).AsString();
    }
    leaf->SetLeafInfo(*leafRequest_);
}

void TfrmEntrustViewTrunk::TrunkRowChanged(TKwDataSet*)
{
    if (Loading() || updating_ || cdsMain->IsUpdating())
        return;
    LeafFollowsRow();
}

void TfrmEntrustViewTrunk::PanesChanged(bool TrunkVisible, bool)
{
    trunkShown_ = TrunkVisible;
}

// ---- leaf ----------------------------------------------------------------------------------

TfrmEntrustViewLeaf::TfrmEntrustViewLeaf(QWidget* root, const TBaseQueryInitInfo* info)
    : TfrmDataViewLeaf(root, info), request_(std::make_unique<TRefreshEntrustLeafInfo>())
{
    setObjectName(QStringLiteral("frmEntrustViewLeaf"));
    SetCaption(QStringLiteral("委托查询_Leaf"));
    SetLayoutKey(objectName());
    pager_ = TPager::CreateNoSql(pnlPager);
    pager_->SetPageSize(200);
    pager_->SetCurrentPage(1);
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& i) {
        pager_->SetCurrentPage(i.CurrentPage);
        Refill();
    };
    DefineColumns(*cdsMain,
                  {"l_entrust_serial_no", "l_batch_serial_no", "l_report_serial_no",     "l_fund_id",
                   "l_asset_id",          "l_entrust_time",    "vc_inter_code",          "vc_report_code",
                   "vc_stock_name",       "c_market_no",       "c_entrust_direction",    "vc_entrust_direction_name",
                   "en_entrust_price",    "l_entrust_amount",  "l_busin_amount",         "en_deal_avg_price",
                   "l_cancel_amount",     "c_entrust_status",  "vc_entrust_status_name", "vc_fund_name",
                   "vc_asset_name",       "c_launch_flag",     "l_daily_instruction_no", "l_index_daily_modify",
                   "vc_layout_identify"});
    SetColumns({{QStringLiteral("l_entrust_serial_no"), QStringLiteral("委托序号"), QStringLiteral("0")},
                {QStringLiteral("l_entrust_time"), QStringLiteral("委托时间"), QString()},
                {QStringLiteral("vc_report_code"), QStringLiteral("证券代码"), QString()},
                {QStringLiteral("vc_stock_name"), QStringLiteral("证券名称"), QString()},
                {QStringLiteral("vc_entrust_direction_name"), QStringLiteral("委托方向"), QString()},
                {QStringLiteral("en_entrust_price"), QStringLiteral("委托价格"), QStringLiteral("#,##0.000")},
                {QStringLiteral("l_entrust_amount"), QStringLiteral("委托数量"), QStringLiteral("#,##0")},
                {QStringLiteral("l_busin_amount"), QStringLiteral("成交数量"), QStringLiteral("#,##0")},
                {QStringLiteral("en_deal_avg_price"), QStringLiteral("成交均价"), QStringLiteral("#,##0.000")},
                {QStringLiteral("vc_entrust_status_name"), QStringLiteral("委托状态"), QString()},
                {QStringLiteral("vc_fund_name"), QStringLiteral("帐户名称"), QString()},
                {QStringLiteral("vc_asset_name"), QStringLiteral("单元名称"), QString()}});
    ShowDataSet(cdsMain);
    grdMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    request_->Flag1 = 1;
    pnlFooter->hide();
}

TfrmEntrustViewLeaf::~TfrmEntrustViewLeaf()
{
    if (TEntrustStoreManager* s = EntrustStore(); s && registered_)
        s->UnregisterLeafForm(this);
    FormDestroy();
}

void TfrmEntrustViewLeaf::SetLeafInfo(const TRefreshEntrustLeafInfo& Request)
{
    *request_ = Request;
    pager_->SetCurrentPage(1);
    BeginLoading();
    try {
        Refill();
        if (!registered_) {
            Store()->RegisterLeafForm(
                this, request_.get(), [this](const TProcessedLists&) { Refill(); },
                [this](const TEntrustEntities&, const QString&) { Refill(); });
            registered_ = true;
        }
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    EndLoading();
}

void TfrmEntrustViewLeaf::Refill()
{
    Store()->FillLeafPage(*cdsMain, pager_->Info(), *request_, totals_);
    pager_->SetRecordCount(totals_.Count);
    pager_->Rebuild();
    pnlFooter->setVisible(pager_->Info().PageCount > 1);
    AdjustColumns();
}

void TfrmEntrustViewLeaf::AdjustColumns()
{
    if (AccountMode() == 1)
        if (const int column = ColumnOf(QStringLiteral("vc_asset_name")); column >= 0)
            grdMain->horizontalHeader()->setSectionHidden(column, true);
}

void TfrmEntrustViewLeaf::WithdrawSelected(int Kind, int)
{
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    std::vector<int> rows;
    if (QItemSelectionModel* sel = grdMain->selectionModel())
        for (const QModelIndex& i : sel->selectedRows())
            rows.push_back(i.row() + 1);
    if (rows.empty() || !cdsMain->Active() || cdsMain->IsEmpty()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    std::vector<RWithdrawItem> items;
    QStringList lines;
    for (int row : rows) {
        cdsMain->SetRecNo(row);
        const QString status = cdsMain->FieldByName(QStringLiteral("c_entrust_status")).AsString();
        if (!IsEntrustStatusOpen(status))
            continue;
        RWithdrawItem i;
        i.l_entrust_serial_no = int(cdsMain->FieldByName(QStringLiteral("l_entrust_serial_no")).AsInteger());
        i.vc_report_code = cdsMain->FieldByName(QStringLiteral("vc_report_code")).AsString();
        i.vc_stock_name = cdsMain->FieldByName(QStringLiteral("vc_stock_name")).AsString();
        i.en_entrust_price = cdsMain->FieldByName(QStringLiteral("en_entrust_price")).AsFloat();
        i.c_entrust_direction = cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).AsString();
        i.l_entrust_amount = int(cdsMain->FieldByName(QStringLiteral("l_entrust_amount")).AsInteger());
        i.l_busin_amount = int(cdsMain->FieldByName(QStringLiteral("l_busin_amount")).AsInteger());
        i.c_market_no = cdsMain->FieldByName(QStringLiteral("c_market_no")).AsString();
        i.l_report_serial_no = int(cdsMain->FieldByName(QStringLiteral("l_report_serial_no")).AsInteger());
        i.l_fund_id = int(cdsMain->FieldByName(QStringLiteral("l_fund_id")).AsInteger());
        i.l_asset_id = int(cdsMain->FieldByName(QStringLiteral("l_asset_id")).AsInteger());
        i.c_launch_flag = cdsMain->FieldByName(QStringLiteral("c_launch_flag")).AsString();
        i.vc_inter_code = cdsMain->FieldByName(QStringLiteral("vc_inter_code")).AsString();
        i.c_entrust_status = status;
        i.l_daily_instruction_no = int(cdsMain->FieldByName(QStringLiteral("l_daily_instruction_no")).AsInteger());
        i.l_index_daily_modify = int(cdsMain->FieldByName(QStringLiteral("l_index_daily_modify")).AsInteger());
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(i.vc_report_code, i.vc_stock_name,
                          cdsMain->FieldByName(QStringLiteral("vc_entrust_direction_name")).AsString(),
                          QString::number(i.l_entrust_serial_no));
        items.push_back(i);
    }
    if (items.empty()) {
        ShowInfoBox(QStringLiteral("所选委托的状态不能撤单。"), QStringLiteral("提示"));
        return;
    }
    if (Kind == 1 && !ShowEntrustConfirm(QStringLiteral("共撤销 %1条\r").arg(items.size()) + lines.join(QLatin1Char('\r')),
                                         1, QString(), false, QStringLiteral("委托撤单确认")))
        return;
    if (!withdraw_)
        withdraw_ = std::make_unique<TEntrustWithdrawService>();
    withdraw_->SendWithdraws(&items, TWithdrawProgress(), this);
}

// ---- root ----------------------------------------------------------------------------------

TfrmEntrustViewRoot::TfrmEntrustViewRoot(QWidget* owner) : TfrmDataViewRoot(owner)
{
    setObjectName(QStringLiteral("frmEntrustViewRoot"));
    SetCaption(QStringLiteral("委托查询_Root"));
    FormCreate();
}

TfrmEntrustViewRoot::~TfrmEntrustViewRoot() = default;

void TfrmEntrustViewRoot::InitView()
{
    TfrmDataViewRoot::InitView();
    const TBaseQueryInitInfo info = TfrmQueryClientDataBase::ForRoot();
    trunk_ = new TfrmEntrustViewTrunk(this, &info);
    leaf_ = new TfrmEntrustViewLeaf(this, &info);
    trunk_->SetLeafView(leaf_);
}

TfrmEntrustViewTrunk* TfrmEntrustViewRoot::EntrustTrunk() const
{
    return static_cast<TfrmEntrustViewTrunk*>(trunk_);
}

TfrmEntrustViewLeaf* TfrmEntrustViewRoot::EntrustLeaf() const
{
    return static_cast<TfrmEntrustViewLeaf*>(leaf_);
}

void TfrmEntrustViewRoot::SetGroupType(int Type)
{
    EntrustTrunk()->Request().GroupKind = quint8(Type);
    EntrustTrunk()->LeafRequest().GroupKind = quint8(Type);
    EntrustTrunk()->LeafRequest().LeafKeyKind = quint8(Type);
}

void TfrmEntrustViewRoot::SetLaunchFlags(const QString& Flags)
{
    EntrustTrunk()->Request().LaunchFlags = Flags;
    EntrustTrunk()->LeafRequest().LaunchFlags = Flags;
}

void TfrmEntrustViewRoot::RefreshTrunk()
{
    EntrustTrunk()->RefreshView();
}

void TfrmEntrustViewRoot::WithdrawSelected()
{
    EntrustLeaf()->WithdrawSelected(1, 0);
}

void TfrmEntrustViewRoot::AddLocalEntrusts(const std::vector<RSubscribeData>& Records, const QString& Kind)
{
    // the store keeps its own copy; ours goes however it ends
    const std::vector<RSubscribeData> copy = Records;
    try {
        Store()->SubscribeData(copy, Kind);
    } catch (const KwError& e) {
        EntrustStoreLogTraceText(e.message());
    }
}

namespace {

TfrmEntrustViewRoot* BuildRoot(const QString& LaunchFlags, const QString& Suffix, const QString& LayoutKey, QWidget* Owner)
{
    Store();
    auto* root = new TfrmEntrustViewRoot(Owner);
    root->SetGroupType(1);
    root->SetLaunchFlags(LaunchFlags);
    root->SetLayoutSuffix(Suffix);
    root->SetExportLayoutKey(LayoutKey);
    return root;
}

}  // namespace

TfrmEntrustViewRoot* ExportEntrustForm(const QString& LaunchFlags, QWidget* Owner)
{
    TfrmEntrustViewRoot* root = BuildRoot(LaunchFlags, QStringLiteral("_ExportEnt"),
                                          QStringLiteral("ExportLayoutName_ExportEnt"), Owner);
    root->SetViewMode(5);
    return root;
}

TfrmEntrustViewRoot* CreateEntrustViewForMultiEntrust(QWidget* Owner)
{
    return BuildRoot(QStringLiteral("3"), QStringLiteral("_MultiEnt"), QStringLiteral("ExportLayoutName_MutilEnt"), Owner);
}

void FreeEntrustForm(QObject* Form)
{
    if (auto* root = qobject_cast<TfrmEntrustViewRoot*>(Form))
        delete root;
}

}  // namespace orders
