#include "orders/realdeal/entrustviews.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/send/entrustservices.h"
#include "framework/ui/forms/errordlg.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <cmath>

namespace orders {

namespace {

TEntrustStoreManager* Store()
{
    if (!EntrustStore())
        InitEntrustStoreInstance();
    return EntrustStore();
}

void DefineColumns(TKwDataSet& ds, std::initializer_list<const char*> names, const QString& alsoText = QString())
{
    for (const char* n : names) {
        const QString name = QLatin1String(n);
        const bool text = name.startsWith(QLatin1String("vc_")) || name.startsWith(QLatin1String("c_")) || name == alsoText;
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
    DefineColumns(*cdsMain,
                  {"vc_inter_code", "c_entrust_direction", "l_batch_serial_no", "vc_entrust_direction_name",
                   "vc_report_code", "c_market_no", "vc_stock_name", "en_entrust_amount", "en_entrust_balance",
                   "en_entrust_price", "l_entrust_count", "en_deal_avg_price", "en_totaldeal_ratio", "en_busin_amount",
                   "vc_layout_identify"},
                  QStringLiteral("l_batch_serial_no"));  // a text: the all-entrusts row writes its caption there
    SetColumns({{.field = "l_batch_serial_no", .title = "批号"},
                {.field = "vc_report_code", .title = "证券代码"},
                {.field = "vc_stock_name", .title = "证券名称"},
                {.field = "vc_entrust_direction_name", .title = "委托方向"},
                {.field = "en_entrust_amount", .title = "委托数量", .format = "#,##0"},
                {.field = "en_busin_amount", .title = "成交数量", .format = "#,##0"},
                {.field = "en_entrust_balance", .title = "委托金额", .format = "#,##0.00"},
                {.field = "l_entrust_count", .title = "委托笔数", .format = "#,##0"}});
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

bool TfrmEntrustViewTrunk::StartLoad()
{
    if (!CanStartLoading())
        return false;
    BeginLoading();
    if (!Store()->RefreshData(this, request_.get()))
        AbandonLoading();
    return true;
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
                // the groups move with wastes, additions and deals; statuses and withdraw
                // successes (and this client's withdraws, type "2") leave them as they stand
                [this](const TProcessedLists& Lists) {
                    if (Lists.Waste.empty() && Lists.Modify.empty() && Lists.Deals.empty() && Lists.FutureWaste.empty())
                        return;
                    FillPage();
                },
                [this](const TEntrustEntities&, const QString& Type) {
                    if (Type != QLatin1String("2"))
                        FillPage();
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
    AddAllEntrustsRow();
    pager_->SetRecordCount(totals_.GroupCount);
    pager_->Rebuild();
    pnlFooter->setVisible(pager_->Info().PageCount > 1);
    // by contract and direction the batch says nothing
    if (const int column = ColumnOf(QStringLiteral("l_batch_serial_no")); column >= 0)
        grdMain->horizontalHeader()->setSectionHidden(column, request_->GroupKind == 0);
    updating_ = false;
}

void TfrmEntrustViewTrunk::AddAllEntrustsRow()
{
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    cdsMain->First();
    cdsMain->Insert();
    cdsMain->FieldByName(QStringLiteral("vc_inter_code")).SetValue(QLatin1String(kAllCode));
    cdsMain->FieldByName(request_->GroupKind == 0 ? QStringLiteral("vc_report_code") : QStringLiteral("l_batch_serial_no"))
        .SetValue(QStringLiteral("所有委托"));
    cdsMain->FieldByName(QStringLiteral("l_entrust_count")).SetValue(totals_.EntrustCount);
    cdsMain->FieldByName(QStringLiteral("en_entrust_balance")).SetValue(totals_.EntrustBalance);
    cdsMain->Post();
    cdsMain->First();
}

void TfrmEntrustViewTrunk::LeafFollowsRow()
{
    TfrmEntrustViewLeaf* leaf = EntrustLeaf();
    if (!leaf)
        return;
    leafRequest_->LaunchFlags = request_->LaunchFlags;
    leafRequest_->GroupKind = request_->GroupKind;
    leafRequest_->LeafKeyKind = request_->GroupKind;
    const bool row = !LeafListsAll() && cdsMain->Active() && !cdsMain->IsEmpty() &&
                     !cdsMain->FieldByName(QStringLiteral("vc_inter_code")).AsString().isEmpty() &&
                     cdsMain->FieldByName(QStringLiteral("vc_inter_code")).AsString() != QLatin1String(kAllCode);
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
    DefineColumns(*cdsMain, {"l_entrust_serial_no",
                             "l_batch_serial_no",
                             "l_report_serial_no",
                             "l_fund_id",
                             "l_asset_id",
                             "l_entrust_time",
                             "vc_inter_code",
                             "vc_report_code",
                             "vc_stock_name",
                             "c_market_no",
                             "c_entrust_direction",
                             "vc_entrust_direction_name",
                             "en_entrust_price",
                             "l_entrust_amount",
                             "l_busin_amount",
                             "en_deal_avg_price",
                             "l_cancel_amount",
                             "c_entrust_status",
                             "vc_entrust_status_name",
                             "vc_fund_name",
                             "vc_asset_name",
                             "c_launch_flag",
                             "l_daily_instruction_no",
                             "l_index_daily_modify",
                             "vc_layout_identify",
                             "l_date",
                             "c_modify_status",
                             "c_price_type",
                             "vc_revoke_cause",
                             "en_totaldeal_ratio",
                             "en_entrust_balance",
                             "vc_market_name",
                             "c_invest_type",
                             "vc_invest_type_name",
                             "vc_buysale_name",
                             "vc_openclose_name",
                             "EN_BUSIN_BALANCE",
                             "L_BUSIN_TIMES",
                             "l_data_change_flag"});
    SetColumns({{.field = "l_entrust_serial_no", .title = "委托序号", .format = "0"},
                {.field = "l_entrust_time", .title = "委托时间"},
                {.field = "vc_report_code", .title = "证券代码"},
                {.field = "vc_stock_name", .title = "证券名称"},
                {.field = "vc_entrust_direction_name", .title = "委托方向"},
                {.field = "en_entrust_price", .title = "委托价格", .format = "#,##0.000"},
                {.field = "l_entrust_amount", .title = "委托数量", .format = "#,##0"},
                {.field = "l_busin_amount", .title = "成交数量", .format = "#,##0"},
                {.field = "en_deal_avg_price", .title = "成交均价", .format = "#,##0.000"},
                {.field = "vc_entrust_status_name", .title = "委托状态"},
                {.field = "vc_fund_name", .title = "帐户名称"},
                {.field = "vc_asset_name", .title = "单元名称"}});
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
                this, request_.get(), [this](const TProcessedLists& Lists) { PushedChanged(Lists); },
                [this](const TEntrustEntities& Records, const QString& Type) { LocalChanged(Records, Type); });
            registered_ = true;
        }
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    EndLoading();
}

void TfrmEntrustViewLeaf::PushedChanged(const TProcessedLists& Lists)
{
    if (!Lists.Modify.empty() || !cdsMain->Active() || cdsMain->IsEmpty()) {
        Refill();
        return;
    }
    const auto index = [this](const char* name) { return cdsMain->FieldByName(QLatin1String(name)).Index(); };
    const int key = index("vc_layout_identify"), status = index("c_entrust_status"),
              statusName = index("vc_entrust_status_name"), busin = index("l_busin_amount"),
              price = index("en_deal_avg_price"), ratio = index("en_totaldeal_ratio"), cause = index("vc_revoke_cause");
    struct TChange {
        const TEntrustStoreEntity* Record;
        bool Deal, Cause;
    };
    QHash<QString, std::vector<TChange>> byKey;
    const auto add = [&](const TEntrustEntities& List, bool Deal, bool Cause) {
        for (const TEntrustStoreEntity* r : List)
            if (r)
                byKey[QString::number(qint64(r->l_entrust_serial_no))].push_back({r, Deal, Cause});
    };
    // the store's order: statuses, deals, wastes, futures wastes, withdraw successes
    add(Lists.Status, false, false);
    add(Lists.Deals, true, false);
    add(Lists.Waste, false, true);
    add(Lists.FutureWaste, false, true);
    add(Lists.WithdrawSuc, false, false);
    std::vector<int> rows;
    for (int r = 0; r < cdsMain->RecordCount() && rows.size() < size_t(byKey.size()); ++r)
        if (byKey.contains(cdsMain->TextAt(r, key)))
            rows.push_back(r);
    if (rows.empty())
        return;
    SaveCurrentKey();
    cdsMain->ModifyRows([&](int row, TKwRowTexts& texts) {
        const auto it = byKey.constFind(cdsMain->TextAt(row, key));
        if (it == byKey.constEnd())
            return;
        QString current = cdsMain->TextAt(row, status).trimmed();
        double dealt = cdsMain->ValueAt(row, busin).toDouble();
        for (const TChange& c : *it) {
            const TEntrustStoreEntity& e = *c.Record;
            if (c.Deal) {
                // a repeated or late deal does not raise the amount
                if (e.l_busin_amount <= dealt)
                    continue;
                dealt = e.l_busin_amount;
                texts.Set(busin, e.l_busin_amount);
                texts.Set(price, e.en_deal_avg_price);
                texts.Set(ratio, e.en_totaldeal_ratio);
            } else if (!CanUpdateEntrustStatus(e.c_entrust_status, current)) {
                continue;
            }
            current = e.c_entrust_status;
            texts.Set(status, e.c_entrust_status);
            texts.Set(statusName, e.vc_entrust_status_name);
            if (c.Cause)
                texts.Set(cause, e.vc_revoke_cause);
        }
    });
    RestoreCurrentKey();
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

void TfrmEntrustViewLeaf::WithdrawSelected(int, int)
{
    WithdrawEntrusts(false, 0);
}

std::vector<int> ChosenLeafRows(const TfrmQueryClientDataBase& Leaf, bool All, double Batch, bool& Lost)
{
    Lost = false;
    std::vector<int> rows;
    TKwDataSet* data = Leaf.cdsMain;
    const int count = data->RecordCount();
    if (All || Batch > 0.000001) {
        const int field = data->FieldByName(QStringLiteral("l_batch_serial_no")).Index();
        for (int r = 0; r < count; ++r)
            if (All || std::abs(data->ValueAt(r, field).toDouble() - Batch) < 0.000001)
                rows.push_back(r + 1);
        return rows;
    }
    if (QItemSelectionModel* sel = Leaf.grdMain->selectionModel())
        for (const QModelIndex& i : sel->selectedRows()) {
            if (i.row() >= count) {
                Lost = true;
                return {};
            }
            rows.push_back(i.row() + 1);
        }
    if (rows.empty() && data->RecNo() >= 1)
        rows.push_back(data->RecNo());
    return rows;
}

RWithdrawItem WithdrawItemOfLeafRow(TKwDataSet& Rows)
{
    const auto text = [&Rows](const char* name) { return Rows.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    const auto number = [&Rows](const char* name) { return Rows.FieldByName(QLatin1String(name)).AsFloat(); };
    RWithdrawItem i;
    i.l_entrust_serial_no = int(number("l_entrust_serial_no"));
    i.vc_report_code = text("vc_report_code");
    i.vc_stock_name = text("vc_stock_name");
    i.en_entrust_price = number("en_entrust_price");
    i.c_entrust_direction = text("c_entrust_direction");
    i.l_entrust_amount = int(number("l_entrust_amount"));
    i.l_busin_amount = int(number("l_busin_amount"));
    i.c_market_no = text("c_market_no");
    i.l_report_serial_no = int(number("l_report_serial_no"));
    i.l_fund_id = int(number("l_fund_id"));
    i.l_asset_id = int(number("l_asset_id"));
    i.c_launch_flag = text("c_launch_flag");
    i.vc_inter_code = text("vc_inter_code");
    i.c_entrust_status = text("c_entrust_status");
    i.l_daily_instruction_no = int(number("l_daily_instruction_no"));
    i.l_index_daily_modify = int(number("l_index_daily_modify"));
    return i;
}

void WithdrawLeafEntrusts(TfrmDataViewLeaf& Leaf, bool All, double Batch, const TLeafWithdrawHooks& Hooks)
{
    if (Leaf.Loading() || !Leaf.grdMain->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowMessageBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    TKwDataSet* data = Leaf.cdsMain;
    if (!data->Active() || data->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    if (!Leaf.TryLockView(400))
        return;
    std::vector<RWithdrawItem> items;
    QStringList refusedStatus, refusedSerials, refusedTypes;
    QString lastMarket;
    bool lost = false;
    {
        const int back = data->RecNo();
        const std::vector<int> rows = ChosenLeafRows(Leaf, All, Batch, lost);
        data->BeginUpdate();
        for (int row : lost ? std::vector<int>() : rows) {
            data->SetRecNo(row);
            RWithdrawItem i = WithdrawItemOfLeafRow(*data);
            const QString status = i.c_entrust_status;
            if (!IsEntrustStatusOpen(status)) {
                refusedStatus << status;
                refusedSerials << QString::number(i.l_entrust_serial_no);
            } else if (!IsStockAllowed(i.vc_inter_code, status)) {
                refusedTypes << SecurityStockType(i.vc_inter_code);
                lastMarket = i.c_market_no;
            } else {
                items.push_back(i);
            }
        }
        if (back >= 1)
            data->SetRecNo(back);
        data->EndUpdate();
    }
    Leaf.UnlockView();
    if (lost) {
        ShowMessageBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    if (items.empty()) {
        QString text = Hooks.NothingText ? Hooks.NothingText(All) : QStringLiteral("没有可以撤销的委托.");
        if (!All || text == QStringLiteral("没有可以撤销的委托.")) {
            if (!refusedStatus.isEmpty() && !GetCommonListValue(refusedStatus).isEmpty()) {
                const QString name = Hooks.StatusText ? Hooks.StatusText(refusedStatus.front())
                                                      : GetEntrustStatusName(refusedStatus.front());
                text = refusedStatus.size() > 1
                           ? QStringLiteral("委托状态为[%1]，不允许撤销。").arg(name)
                           : QStringLiteral("委托[%1],当前委托状态为[%2]，不允许撤销。").arg(refusedSerials.front(), name);
            } else if (refusedTypes.size() > 1 && !GetCommonListValue(refusedTypes).isEmpty()) {
                text = QStringLiteral("[%1]的委托不允许撤销。").arg(StockTypeName(lastMarket, refusedTypes.front()));
            }
        }
        ShowMessageBox(text, QStringLiteral("提示"));
        return;
    }
    if (!(Hooks.Confirm ? Hooks.Confirm(items) : ConfirmLeafWithdraws(items, Leaf.AccountMode())))
        return;
    if (Hooks.Send)
        Hooks.Send(items);
}

bool ConfirmLeafWithdraws(const std::vector<RWithdrawItem>& Items, int AccountMode)
{
    if (Items.size() == 1)
        return ShowEntrustConfirm(BuildWithdrawConfirmText(Items), 1, QString(), false, QStringLiteral("委托撤单确认"));
    const bool units = AccountMode != 1;
    const QString columns = QStringLiteral("证券名称|70|1^证券代码|70|1^委托方向|70|1^委托序号|70|2^委托价格|80|2^"
                                           "撤单数量|80|2^已成交量|80|2^账户|70|1");
    return ShowErrorDlg(QStringLiteral("共撤销 %1条").arg(Items.size()),
                        units ? columns + QStringLiteral("^单元|70|1") : columns,
                        BuildWithdrawConfirmRows(Items).value_or(QStringList()), 1, QString(), units ? 675 : 605,
                        QStringLiteral("委托撤单确认"), false, true, QString(), 0);
}

std::vector<int> TfrmEntrustViewLeaf::ChosenRows(bool All, double Batch, bool& Lost) const
{
    return ChosenLeafRows(*this, All, Batch, Lost);
}

RWithdrawItem TfrmEntrustViewLeaf::WithdrawItemOfRow() const
{
    return WithdrawItemOfLeafRow(*cdsMain);
}

void TfrmEntrustViewLeaf::WithdrawEntrusts(bool All, double Batch)
{
    TLeafWithdrawHooks hooks;
    hooks.StatusText = [this](const QString& s) { return StatusText(s); };
    hooks.NothingText = [this](bool all) { return NothingToWithdrawText(all); };
    hooks.Confirm = [this](const std::vector<RWithdrawItem>& items) { return ConfirmWithdraws(items); };
    hooks.Send = [this](const std::vector<RWithdrawItem>& items) { SendWithdraws(items); };
    WithdrawLeafEntrusts(*this, All, Batch, hooks);
}

bool TfrmEntrustViewLeaf::ConfirmWithdraws(const std::vector<RWithdrawItem>& Items)
{
    return ConfirmLeafWithdraws(Items, AccountMode());
}

void TfrmEntrustViewLeaf::SendWithdraws(const std::vector<RWithdrawItem>& Items)
{
    // each action its own service, answered before it returns
    TEntrustWithdrawService service;
    std::vector<RWithdrawItem> items = Items;
    service.SendWithdraws(&items, TWithdrawProgress(), this);
}

// ---- root ----------------------------------------------------------------------------------

TfrmEntrustViewRoot::TfrmEntrustViewRoot(QWidget* owner) : TfrmDataViewRoot(owner)
{
    setObjectName(QStringLiteral("frmEntrustViewRoot"));
    SetCaption(QStringLiteral("委托查询_Root"));
    FormCreate();
}

TfrmEntrustViewRoot::TfrmEntrustViewRoot(QWidget* owner, TDeferCreate) : TfrmDataViewRoot(owner)
{
    setObjectName(QStringLiteral("frmEntrustViewRoot"));
    SetCaption(QStringLiteral("委托查询_Root"));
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
