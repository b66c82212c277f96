#include "futures/queries/futurequeryviews.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/services/futuregrid.h"
#include "futures/services/futuresend.h"
#include "orders/entruststore/entruststoremanager.h"

#include <QTableView>

#include <climits>

namespace futures {

namespace {

// Numbers as floats, the rest as texts, as the store writes them.
void MakeColumns(TKwDataSet& ds, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const QString name = QLatin1String(n);
        const bool text = name.startsWith(QLatin1String("vc_")) || name.startsWith(QLatin1String("c_"));
        ds.AddFieldDef(name, text ? kwfield::ftString : kwfield::ftFloat, text ? 64 : 0);
    }
    ds.CreateDataSet();
}

}  // namespace

TfrmFutureEntrustViewRoot::TfrmFutureEntrustViewRoot(QWidget* owner, const QString& LaunchFlags)
    : QWidget(owner), rows_(std::make_unique<TKwDataSet>()), request_(std::make_unique<orders::TRefreshEntrustLeafInfo>())
{
    setObjectName(QStringLiteral("frmFutureEntrustViewRoot"));
    setWindowTitle(QStringLiteral("委托查询_Root"));
    MakeColumns(*rows_,
                {"l_entrust_serial_no", "l_entrust_time", "vc_report_code", "vc_stock_name", "vc_entrust_direction_name",
                 "c_entrust_direction", "en_entrust_price", "l_entrust_amount", "l_busin_amount", "en_deal_avg_price",
                 "l_cancel_amount", "vc_entrust_status_name", "c_entrust_status", "vc_fund_name", "c_market_no",
                 "vc_layout_identify", "l_fund_id", "l_asset_id"});
    model_ = new TKwDataSetModel(rows_.get(), this);
    dbgEntrust = MakeListGrid(this, "dbgEntrust", model_, QAbstractItemView::ExtendedSelection);
    request_->LaunchFlags = LaunchFlags;
    request_->Flag1 = 1;  // every record of the flags, not one group
    request_->LeafKeyKind = request_->GroupKind;
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
}

TfrmFutureEntrustViewRoot::~TfrmFutureEntrustViewRoot()
{
    dbgEntrust->setModel(nullptr);
    if (orders::TEntrustStoreManager* s = orders::EntrustStore(); s && registered_)
        s->UnregisterLeafForm(this);
}

void TfrmFutureEntrustViewRoot::RefreshData()
{
    if (orders::TEntrustStoreManager* s = orders::EntrustStore())
        s->RefreshData(this, request_.get());
}

bool TfrmFutureEntrustViewRoot::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmLoadDataEnd)) {
        if (orders::TEntrustStoreManager* s = orders::EntrustStore()) {
            s->OnDataLoaded();
            Fill();
            if (!registered_) {
                s->RegisterLeafForm(
                    this, request_.get(), [this](const orders::TProcessedLists&) { Fill(); },
                    [this](const orders::TEntrustEntities&, const QString&) { Fill(); });
                registered_ = true;
            }
        }
        return true;
    }
    return QWidget::event(e);
}

void TfrmFutureEntrustViewRoot::Fill()
{
    orders::TEntrustStoreManager* s = orders::EntrustStore();
    if (!s)
        return;
    TPagerInfo pager;
    pager.PageSize = INT_MAX / 2;
    orders::TLeafPageTotals totals;
    s->FillLeafPage(*rows_, pager, *request_, totals);
}

void TfrmFutureEntrustViewRoot::WithdrawSelected()
{
    std::vector<orders::RWithdrawItem> items;
    for (const QModelIndex& i : dbgEntrust->selectionModel()->selectedRows()) {
        rows_->SetRecNo(i.row() + 1);
        const auto text = [this](const char* name) { return rows_->FieldByName(QLatin1String(name)).AsString().trimmed(); };
        const auto number = [this](const char* name) { return rows_->FieldByName(QLatin1String(name)).AsFloat(); };
        orders::RWithdrawItem w;
        w.l_entrust_serial_no = int(number("l_entrust_serial_no"));
        w.vc_report_code = text("vc_report_code");
        w.vc_stock_name = text("vc_stock_name");
        w.en_entrust_price = number("en_entrust_price");
        w.c_entrust_direction = text("c_entrust_direction");
        w.l_entrust_amount = int(number("l_entrust_amount"));
        w.l_busin_amount = int(number("l_busin_amount"));
        w.c_market_no = text("c_market_no");
        w.l_fund_id = int(number("l_fund_id"));
        w.l_asset_id = int(number("l_asset_id"));
        items.push_back(w);
    }
    if (items.empty() || !ConfirmFutureWithdraw(items))
        return;
    if (!withdraw_)
        withdraw_ = std::make_unique<TFutureWithdrawService>();
    withdraw_->Withdraw(&items, {}, this);
}

TfrmFutureRealDealViewRoot::TfrmFutureRealDealViewRoot(QWidget* owner, const QString& LaunchFlags)
    : QWidget(owner), flags_(LaunchFlags), rows_(std::make_unique<TKwDataSet>())
{
    setObjectName(QStringLiteral("frmFutureRealDealViewRoot"));
    setWindowTitle(QStringLiteral("成交查询"));
    rows_->SetQueryName(QStringLiteral("FutureRealDealCur"));
    model_ = new TKwDataSetModel(rows_.get(), this);
    dbgRealDeal = MakeListGrid(this, "dbgRealDeal", model_, QAbstractItemView::ExtendedSelection);
}

TfrmFutureRealDealViewRoot::~TfrmFutureRealDealViewRoot()
{
    dbgRealDeal->setModel(nullptr);
}

void TfrmFutureRealDealViewRoot::RefreshData()
{
    // The flags are letters the desk gives; a plain part of the condition grammar.
    QStringList quoted;
    for (const QChar f : flags_)
        if (f.isLetterOrNumber())
            quoted << QLatin1Char('\'') + f + QLatin1Char('\'');
    rows_->SetQueryCondition(quoted.isEmpty() ? QString()
                                              : QStringLiteral("c_launch_flag in (%1)").arg(quoted.join(QLatin1Char(','))));
    try {
        rows_->Close();
        rows_->Open();
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
}

TfrmFutureEntrustViewRoot* CreateFutureEntrustViewRoot(QWidget* Owner)
{
    auto* view = new TfrmFutureEntrustViewRoot(Owner, QStringLiteral("L"));
    view->setWindowTitle(QStringLiteral("委托查询_Root"));
    return view;
}

TfrmFutureRealDealViewRoot* CreateFutureRealDealViewRoot(QWidget* Owner)
{
    auto* view = new TfrmFutureRealDealViewRoot(Owner, QStringLiteral("L"));
    view->setWindowTitle(QStringLiteral("成交查询"));
    return view;
}

}  // namespace futures
