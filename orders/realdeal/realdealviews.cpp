/*
 * Shows the store's deals as a trunk of grouped rows and a leaf of single deals, both made and
 * joined by a root form. The trunk starts a store load and returns at once; the end event brings
 * it to WMLoadDataEnd, which fills the page, registers for pushed deals and hands the current
 * row's criteria to the leaf. The leaf starts no load: it fills its pages from what the store
 * holds. Between loads both views patch their open datasets in AddPushedDeals. The store keeps raw
 * pointers to the views and their requests, so the views register after a first successful fill
 * and unregister in their destructors.
 */
#include "orders/realdeal/realdealviews.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>

namespace orders {

namespace {

// Asks for the instance before each use. The destructors call RealDealStore() directly instead and
// test for null, so that a closing view neither creates a store nor relies on one still being
// there.
TRealDealStoreManager* Store()
{
    InitRealDealStoreInstance();
    return RealDealStore();
}

// Borrows the grid's column type as a field definition: field, type and size are read, titles and
// formats are not. The dataset is created once the last field is added, so a field needed later
// has to be in the list given here.
void DefineFields(TKwDataSet& ds, std::initializer_list<TDataGridColumn> fields)
{
    for (const TDataGridColumn& f : fields)
        ds.AddFieldDef(QLatin1String(f.field), f.type, f.size);
    ds.CreateDataSet();
}

// Holds the columns of both groupings; Reordered picks and orders them for the one in use. The
// balance field is spelled en_deal_blance here, in the trunk's dataset and where the trunk reads
// or writes it, while the leaf's field is en_deal_balance, so the two names cannot be swapped.
const std::vector<TDataGridColumn>& TrunkColumns()
{
    static const std::vector<TDataGridColumn> columns = {
        {.field = "l_entrust_serial_no", .title = "委托序号"},
        {.field = "vc_report_code", .title = "证券代码"},
        {.field = "vc_stock_name", .title = "证券名称"},
        {.field = "vc_entrust_direction_name", .title = "委托方向"},
        {.field = "en_deal_amount", .title = "成交数量", .format = "#,##0"},
        {.field = "en_deal_blance", .title = "成交金额", .format = "#,##0.00"},
        {.field = "en_deal_price", .title = "成交均价", .format = "#,##0.0000"},
        {.field = "l_realdeal_count", .title = "成交笔数", .format = "#,##0"},
    };
    return columns;
}

// Unlike the trunk's, this list keeps one order for both groupings; the leaf hides header sections
// instead of changing the list.
const std::vector<TDataGridColumn>& LeafColumns()
{
    static const std::vector<TDataGridColumn> columns = {
        {.field = "l_realdeal_serial_no", .title = "成交序号"},
        {.field = "vc_report_code", .title = "证券代码"},
        {.field = "vc_stock_name", .title = "证券名称"},
        {.field = "vc_fund_name", .title = "帐户名称"},
        {.field = "vc_asset_name", .title = "单元名称"},
        {.field = "vc_entrust_direction_name", .title = "委托方向"},
        {.field = "en_deal_price", .title = "成交价格", .format = "#,##0.000"},
        {.field = "l_deal_amount", .title = "成交数量", .format = "#,##0"},
        {.field = "en_deal_balance", .title = "成交金额", .format = "#,##0.00"},
        {.field = "l_entrust_amount", .title = "委托数量", .format = "#,##0"},
        {.field = "en_clear_balance", .title = "清算金额", .format = "#,##0.00"},
        {.field = "l_date", .title = "日期"},
        {.field = "en_fee_yj", .title = "佣金", .format = "#,##0.00"},
        {.field = "en_fee_yh", .title = "印花税", .format = "#,##0.00"},
        {.field = "en_fee_gh", .title = "过户费", .format = "#,##0.00"},
        {.field = "en_fee_js2", .title = "结算费", .format = "#,##0.00"},
        {.field = "en_cost_price", .title = "成本价", .format = "#,##0.000"},
        {.field = "vc_market_name", .title = "交易市场"},
        {.field = "vc_trade_currency_name", .title = "币种"},
        {.field = "l_business_time", .title = "成交时间"},
    };
    return columns;
}

// Takes the columns named in first, in that order, then the others in their old order without
// drop. By security and direction, the trunk's 8 columns become code, name and 5 more, with the
// entrust number dropped; by entrust, the number leads and an empty drop removes nothing. A name
// given in both first and drop stays, because drop is tested in the second pass alone.
std::vector<TDataGridColumn> Reordered(const std::vector<TDataGridColumn>& columns, const QStringList& first,
                                       const QString& drop)
{
    std::vector<TDataGridColumn> out;
    for (const QString& f : first)
        for (const TDataGridColumn& c : columns)
            if (QLatin1StringView(c.field) == f)
                out.push_back(c);
    for (const TDataGridColumn& c : columns)
        if (const QString field = QLatin1String(c.field); !first.contains(field) && field != drop)
            out.push_back(c);
    return out;
}

// A deal's price, an average among them, by its security's decimals, as the desk's other lists
// show them; empty for a row with no price (the "所有成交" total).
QString PriceByDecimals(TKwDataSet& ds, int row, const QString& value)
{
    if (value.trimmed().isEmpty())
        return QString();
    // A field the dataset lacks gives empty text instead of an error. This lets both views share
    // the function: the leaf's dataset has c_market_no, the trunk's has not, so trunk rows pass an
    // empty market.
    const auto text = [&](const char* name) {
        TKwField* f = ds.FindField(QLatin1String(name));
        return f ? ds.TextAt(row, f->Index()).trimmed() : QString();
    };
    return PriceTextWithDecimals(value.toDouble(),
                                 RowPriceDecimals(text("vc_inter_code"), text("c_market_no"), text("vc_report_code")));
}

// The grid's current row back on the dataset's after rows changed in place.
void FollowCursor(QTableView* grid, TKwDataSet& ds)
{
    QAbstractItemModel* m = grid->model();
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2. With RecNo 0 the row
    // becomes -1 and the grid is left alone. The current column is kept, or becomes 0 when the
    // grid had no current cell.
    const int row = ds.RecNo() - 1;
    if (m && row >= 0 && row < m->rowCount() && grid->currentIndex().row() != row)
        grid->setCurrentIndex(m->index(row, qMax(0, grid->currentIndex().column())));
}

// Compares the height the rows need with the grid's height at the time of the call. For example,
// 10 rows of 24 pixels, a header of 26 and an extra of 40 need 306: a grid 300 high gets a bar as
// needed, one exactly 306 high gets none.
void SetVerticalBar(QTableView* grid, int rows, int extra)
{
    const int needed = rows * grid->verticalHeader()->defaultSectionSize() + grid->horizontalHeader()->height() + extra;
    grid->setVerticalScrollBarPolicy(grid->height() < needed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

}  // namespace

// ---- trunk ---------------------------------------------------------------------------------

TfrmRealDealViewTrunk::TfrmRealDealViewTrunk(QWidget* root, const TBaseQueryInitInfo* info)
    : TfrmDataViewTrunk(root, info), request_(std::make_unique<TRefreshRealDealInfo>()),
      leafRequest_(std::make_unique<TRefreshRealDataLeafInfo>())
{
    setObjectName(QStringLiteral("frmRealDealViewTrunk"));
    SetCaption(QStringLiteral("成交查询Trunk"));
    SetLayoutKey(objectName());
    SetViewKey(objectName() + MakeUniqueKey());
    pnlHeader->show();
    auto* header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(4, 2, 4, 2);
    btnGroupType = new QPushButton(QStringLiteral("汇总维度"), pnlHeader);
    btnGroupType->setObjectName(QStringLiteral("btnGroupType"));
    header->addWidget(btnGroupType);
    header->addStretch(1);
    pmGroupType = new QMenu(this);
    pmGroupType->setObjectName(QStringLiteral("pmGroupType"));
    actGroupType_ICED = pmGroupType->addAction(QStringLiteral("证券代码+委托方向"));
    actGroupType_ICED->setObjectName(QStringLiteral("actGroupType_ICED"));
    actGroupType_Ent = pmGroupType->addAction(QStringLiteral("委托序号"));
    actGroupType_Ent->setObjectName(QStringLiteral("actGroupType_Ent"));
    connect(btnGroupType, &QPushButton::clicked, this,
            [this] { pmGroupType->popup(btnGroupType->mapToGlobal(btnGroupType->rect().topRight())); });
    connect(actGroupType_ICED, &QAction::triggered, this, [this] { ChooseGroupType(kRealDealGroupInterCode); });
    connect(actGroupType_Ent, &QAction::triggered, this, [this] { ChooseGroupType(kRealDealGroupEntrust); });

    // The page callback is assigned after the page size and number are set, so neither call can
    // reach PagerChange while the dataset still has no fields.
    pager_ = TPager::CreateNoSql(pnlPager);
    pager_->SetPageSize(kPageSize);
    pager_->SetCurrentPage(1);
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& i) { PagerChange(i.CurrentPage); };
    // l_entrust_serial_no is a string here, though a large integer in the leaf, because the totals
    // row writes its caption into this field when grouping by entrust. vc_layout_identify holds
    // the group's key, by which pushed deals find their row and the cursor finds its way back.
    DefineFields(*cdsMain, {{"vc_inter_code", kwfield::ftString, 16},
                            {"vc_report_code", kwfield::ftString, 20},
                            {"vc_stock_name", kwfield::ftString, 100},
                            {"c_entrust_direction", kwfield::ftString, 4},
                            {"vc_entrust_direction_name", kwfield::ftString, 32},
                            {"en_deal_amount", kwfield::ftFloat, 0},
                            {"en_deal_blance", kwfield::ftFloat, 0},
                            {"en_deal_price", kwfield::ftFloat, 0},
                            {"l_realdeal_count", kwfield::ftInteger, 0},
                            {"vc_layout_identify", kwfield::ftString, 32},
                            {"l_entrust_serial_no", kwfield::ftString, 20}});
    // Starting values for both requests; the root's SetLaunchFlags and SetGroupType overwrite
    // them. The two requests have to agree, or the leaf would list deals that the trunk's rows do
    // not count.
    request_->LaunchFlags = leafRequest_->LaunchFlags = QStringLiteral("1");
    request_->GroupType = leafRequest_->GroupType = kRealDealGroupInterCode;
    SetColumns(Reordered(TrunkColumns(), {QStringLiteral("vc_report_code"), QStringLiteral("vc_stock_name")},
                         QStringLiteral("l_entrust_serial_no")));
    // std::nullopt leaves the cell to the column's own format, while an empty string is an answer
    // and blanks it, as for the totals row's price.
    ModelOf(cdsMain)->Text = [this](int row, const QString& field, const QString& value) -> std::optional<QString> {
        if (!IsField(field, "EN_DEAL_PRICE"))
            return std::nullopt;
        return PriceByDecimals(*cdsMain, row, value);
    };
    ShowDataSet(cdsMain);
    grdMain->horizontalHeader()->setSectionsClickable(true);
    pnlFooter->hide();
}

TfrmRealDealViewTrunk::~TfrmRealDealViewTrunk()
{
    // The registration holds this view, a pointer to request_ and a callback that captures this,
    // so it has to go before the members are destroyed. A pushed deal handed over afterwards would
    // reach a dead form.
    if (TRealDealStoreManager* s = RealDealStore())
        s->UnregisterTrunkForm(this);
    FormDestroy();
}

TfrmFutureRealDealViewTrunkLite::TfrmFutureRealDealViewTrunkLite(QWidget* root, const TBaseQueryInitInfo* info)
    : TfrmRealDealViewTrunk(root, info)
{
    // The base constructor has already set both keys from its own object name, so they are set
    // again once the name has changed; otherwise this form would share the full trunk's layout
    // key.
    setObjectName(QStringLiteral("frmFutureRealDealViewTrunkLite"));
    SetLayoutKey(objectName());
    SetViewKey(objectName() + MakeUniqueKey());
}

// WMLoadDataEnd calls this just before LeafFollowsRow, so the row chosen here decides what the
// leaf lists. With no remembered row the cursor goes to the totals row, for which the leaf shows
// the deals of all groups.
void TfrmFutureRealDealViewTrunkLite::LoadPlaced()
{
    if (RememberedKey().isEmpty() && cdsMain->Active())
        cdsMain->Locate(QStringLiteral("vc_inter_code"), QLatin1String(kSummaryCode));
}

// The cast is unchecked: it relies on the root's InitView passing a TfrmRealDealViewLeaf to
// SetLeafView. Before that leaf_ may be null, and the cast keeps it null for callers to test.
TfrmRealDealViewLeaf* TfrmRealDealViewTrunk::RealDealLeaf() const
{
    return static_cast<TfrmRealDealViewLeaf*>(leaf_);
}

void TfrmRealDealViewTrunk::InitView()
{
    TfrmDataViewTrunk::InitView();
    StartLoad();
}

void TfrmRealDealViewTrunk::RefreshView()
{
    TfrmDataViewTrunk::RefreshView();
    StartLoad();
}

// Only starts the load. When the store accepts, BeginLoading stays open and the pager stays
// disabled until WMLoadDataEnd closes both; when it refuses, no end event will come for this view,
// so both are undone here at once.
void TfrmRealDealViewTrunk::StartLoad()
{
    if (!CanStartLoading())
        return;
    BeginLoading();
    pnlPager->setEnabled(false);
    // another view's load is running: nothing waits for it
    if (!Store()->RefreshData(this, request_.get())) {
        pnlPager->setEnabled(true);
        AbandonLoading();
    }
}

bool TfrmRealDealViewTrunk::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmLoadDataEnd)) {
        WMLoadDataEnd();
        return true;
    }
    return TfrmDataViewTrunk::event(e);
}

void TfrmRealDealViewTrunk::WMLoadDataEnd()
{
    TRealDealStoreManager* store = Store();
    store->LogTrace(QStringLiteral("WMLoadDataEnd"));
    // Comes before the fill and outside the try block: the store's load lock is held from
    // RefreshData until this call, so an error while filling the page must not be able to skip it.
    store->OnDataLoaded();
    // A KwError goes to the view's log and no further, so that the pager is enabled and the
    // loading state ended below in that case too. If the fill fails on the first load, registered_
    // stays false and the next successful load registers the view.
    try {
        FillPage();
        if (!registered_) {
            // Done once per view. The store keeps the pointer, so later changes of grouping or
            // flags are made inside the same request object; replacing request_ with a new object
            // would leave the store with a dangling pointer.
            store->RegisterTrunkForm(this, request_.get(), [this](const TRealDealEntities& d) { AddPushedDeals(d); });
            registered_ = true;
        }
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    pnlPager->setEnabled(true);
    EndLoading();
    LoadPlaced();
    // Called explicitly because TrunkRowChanged ignored the cursor moves made while the page was
    // being filled.
    LeafFollowsRow();
}

void TfrmRealDealViewTrunk::FillPage()
{
    updating_ = true;
    // Clears the flag on the way out, also when the fill throws. Were it left set, TrunkRowChanged
    // would return early from then on and the leaf would stop following the trunk's row.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{updating_};
    // The order matters: the fill sets totals_, the totals row and the pager read them, and
    // Arrange needs the rebuilt pager's page count to decide whether the footer is shown.
    Store()->FillTrunkPage(*cdsMain, pager_->Info(), totals_, *request_);
    AddSummaryRow();
    pager_->SetRecordCount(totals_.RowCount);
    pager_->Rebuild();
    Arrange();
}

// Puts a totals row above the page's groups, with balance and count taken from totals_ rather than
// summed from the rows. It makes the dataset one record longer than the page: 20 groups give 21
// records. An empty page gets no such row, so code that looks for it must allow for its absence.
void TfrmRealDealViewTrunk::AddSummaryRow()
{
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    cdsMain->First();
    cdsMain->Insert();
    cdsMain->FieldByName(QStringLiteral("vc_inter_code")).SetValue(QLatin1String(kSummaryCode));
    cdsMain->FieldByName(QStringLiteral("en_deal_blance")).SetValue(totals_.DealBalance);
    cdsMain->FieldByName(QStringLiteral("l_realdeal_count")).SetValue(totals_.DealCount);
    // A blank vc_layout_identify keeps the totals row from being taken for a group, since pushed
    // deals look up non-empty keys. The blank price makes PriceByDecimals return empty text.
    for (const char* f : {"vc_report_code", "vc_stock_name", "c_entrust_direction", "vc_entrust_direction_name",
                          "en_deal_amount", "en_deal_price", "vc_layout_identify", "l_entrust_serial_no"})
        cdsMain->FieldByName(QLatin1String(f)).Clear();
    // The caption goes into the column that leads the grid in the current grouping; by security
    // and direction the entrust number is not displayed at all.
    cdsMain
        ->FieldByName(groupType_ == kRealDealGroupEntrust ? QStringLiteral("l_entrust_serial_no")
                                                          : QStringLiteral("vc_report_code"))
        .SetValue(QStringLiteral("所有成交"));
    cdsMain->Post();
}

// Names the leaf columns that need not be repeated beside a selected trunk row; grouping by
// entrust adds account, unit and entrust amount. The leaf's own Arrange builds the same two sets,
// so a change here has to be made there as well.
QStringList TfrmRealDealViewTrunk::LeafHiddenColumns() const
{
    if (groupType_ == kRealDealGroupEntrust)
        return {QStringLiteral("vc_report_code"),
                QStringLiteral("vc_stock_name"),
                QStringLiteral("vc_fund_name"),
                QStringLiteral("vc_asset_name"),
                QStringLiteral("vc_entrust_direction_name"),
                QStringLiteral("l_entrust_amount")};
    return {QStringLiteral("vc_report_code"), QStringLiteral("vc_stock_name"), QStringLiteral("vc_entrust_direction_name")};
}

void TfrmRealDealViewTrunk::Arrange()
{
    pnlFooter->setVisible(pager_->Info().PageCount > 1);
    SetVerticalBar(grdMain, cdsMain->RecordCount(), 0);
    // The columns are set on each call because the grouping may have changed since the last fill;
    // ApplyColumns then brings the new list to the grid.
    if (groupType_ == kRealDealGroupEntrust)
        SetColumns(Reordered(TrunkColumns(), {QStringLiteral("l_entrust_serial_no")}, QString()));
    else
        SetColumns(Reordered(TrunkColumns(), {QStringLiteral("vc_report_code"), QStringLiteral("vc_stock_name")},
                             QStringLiteral("l_entrust_serial_no")));
    ApplyColumns();
    if (leaf_ && HidesLeafColumns()) {
        const QStringList hidden = LeafHiddenColumns();
        // The second argument is the last index to hide, not a count: 3 names give 2, 6 names give
        // 5, and an empty list goes with -1.
        leaf_->HideColumns(hidden, int(hidden.size()) - 1);
    }
}

// Turns the trunk's current row into the leaf's criteria. A closed or empty dataset gives an empty
// code and is treated like the totals row: the leaf shows the deals of all groups under the same
// launch flags.
void TfrmRealDealViewTrunk::LeafFollowsRow()
{
    TfrmRealDealViewLeaf* leaf = RealDealLeaf();
    if (!leaf)
        return;
    const QString code = cdsMain->Active() && !cdsMain->IsEmpty()
                             ? cdsMain->FieldByName(QStringLiteral("vc_inter_code")).AsString()
                             : QString();
    leafRequest_->LaunchFlags = request_->LaunchFlags;
    leafRequest_->GroupType = groupType_;
    if (code.isEmpty() || code == QLatin1String(kSummaryCode)) {
        leafRequest_->SetShowAll(true);
    } else {
        leafRequest_->SetShowAll(false);
        // Sets just the criteria of the current grouping; those of the other keep their older
        // values. A reader of the request therefore has to look at ShowAll and GroupType first.
        // The entrust number goes from text to double, which holds whole numbers exactly up to
        // 2^53.
        if (groupType_ == kRealDealGroupEntrust) {
            leafRequest_->l_entrust_serial_no = double(
                StrToIntNoComma(cdsMain->FieldByName(QStringLiteral("l_entrust_serial_no")).AsString()));
        } else {
            leafRequest_->vc_inter_code = code;
            leafRequest_->c_entrust_direction = cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).AsString();
        }
    }
    leaf->SetLeafInfo(*leafRequest_);
}

// Filling a page moves the dataset's cursor, and each move would refill the leaf. These moves are
// ignored here, and WMLoadDataEnd and PagerChange call LeafFollowsRow themselves when they are
// done.
void TfrmRealDealViewTrunk::TrunkRowChanged(TKwDataSet*)
{
    if (Loading() || updating_ || cdsMain->IsUpdating())
        return;
    LeafFollowsRow();
}

// Takes the new page from the store's memory without a load, so no end event follows and the flags
// are set and cleared here directly. They are cleared after the catch, so a KwError does not leave
// the view locked.
void TfrmRealDealViewTrunk::PagerChange(int Page)
{
    if (!(GetCursorMode() == 0 || IsRefreshDue()))
        return;
    updating_ = loading_ = true;
    grdMain->setEnabled(false);
    pager_->SetCurrentPage(Page);
    try {
        Store()->FillTrunkPage(*cdsMain, pager_->Info(), totals_, *request_);
        AddSummaryRow();
        pager_->Rebuild();
        Arrange();
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    updating_ = loading_ = false;
    grdMain->setEnabled(true);
    if (cdsMain->Active() && !cdsMain->IsEmpty())
        cdsMain->First();
    // Needed besides First(): if the cursor is on the first record already, no row change comes,
    // and the leaf would go on showing a group of the previous page.
    LeafFollowsRow();
}

// Keeps the three copies of the grouping equal but loads nothing; the rows on display stay as they
// are until the next load or page fill.
void TfrmRealDealViewTrunk::SetGroupType(int Type)
{
    groupType_ = Type;
    request_->GroupType = leafRequest_->GroupType = Type;
}

void TfrmRealDealViewTrunk::ChooseGroupType(int Type)
{
    if (Type == groupType_)
        return;
    if (!(LoadOnCreate() || GetPendingFlag() != 0))
        return;
    if (!CanStartLoading())
        return;
    // Set after the three checks above, so a choice they turn down leaves the grouping as it was.
    SetGroupType(Type);
    if (GetCursorMode() == 0) {
        // not loaded yet: the first load takes the type
        AbandonLoading();
        return;
    }
    BeginLoading();
    pnlPager->setEnabled(false);
    // A page number of the old grouping means nothing in the new one, which may have far fewer
    // pages, so the view starts at the first.
    pager_->SetCurrentPage(1);
    if (!Store()->RefreshData(this, request_.get())) {
        pnlPager->setEnabled(true);
        AbandonLoading();
    }
}

void TfrmRealDealViewTrunk::ApplyGrouping(bool TrunkShown, bool LeafShown)
{
    trunkShown_ = TrunkShown;
    leafShown_ = LeafShown;
    if (!leaf_ || !LeafShown)
        return;
    // The grouping columns can be hidden while the trunk is visible beside the leaf and one group
    // is selected. With the trunk out of sight, or deals of all groups listed, they are what tells
    // the rows apart, so the columns are restored.
    if (TrunkShown && !leafRequest_->ShowAll()) {
        if (HidesLeafColumns()) {
            const QStringList hidden = LeafHiddenColumns();
            leaf_->HideColumns(hidden, int(hidden.size()) - 1);
        }
    } else {
        leaf_->HideColumns({}, -1);
    }
}

// Adds the deals to the rows on display instead of fetching the page again. Each deal raises its
// group's row, or starts one, and then raises the totals row. The cursor moves throughout, so row
// changes are held off until the remembered row is current again.
void TfrmRealDealViewTrunk::AddPushedDeals(const TRealDealEntities& Deals)
{
    if (!cdsMain->Active())
        return;
    grdMain->setEnabled(false);
    updating_ = true;
    SyncSuspended = true;
    RememberPosition();
    const QString remembered = RememberedKey();
    cdsMain->BeginUpdate();
    for (const TRealDealStoreEntity* d : Deals) {
        // LaunchFlags is a set written as one string: "13" admits flags 1 and 3. The empty flag
        // has to be tested separately, because contains() is true for an empty string and such a
        // deal would otherwise pass.
        if (d->c_launch_flag.isEmpty() || !request_->LaunchFlags.contains(d->c_launch_flag))
            continue;
        // The key must have the form that the page's rows carry in vc_layout_identify for the same
        // grouping; if the two differed, a deal would start a second row for its group.
        const QString key = groupType_ == kRealDealGroupEntrust ? d->EntrustKey() : d->InterCodeKey();
        if (!key.isEmpty() && cdsMain->Locate(QStringLiteral("vc_layout_identify"), key)) {
            cdsMain->Edit();
            const double amount = cdsMain->FieldByName(QStringLiteral("en_deal_amount")).AsFloat() + d->l_deal_amount;
            // the deal's balance, as a load totals it (multiplier and repo face value included)
            const double balance = cdsMain->FieldByName(QStringLiteral("en_deal_blance")).AsFloat() + d->en_deal_balance;
            cdsMain->FieldByName(QStringLiteral("en_deal_amount")).SetValue(amount);
            cdsMain->FieldByName(QStringLiteral("en_deal_blance")).SetValue(balance);
            // The average is worked out anew from the sums, since averaging prices would ignore
            // the quantities. With multiplier 1, a row of 100 for 1,000 plus a deal of 300 for
            // 3,600 gives 4,600 / 400 = 11.5. With multiplier 300, 2 for 2,400,000 gives 4,000.
            cdsMain->FieldByName(QStringLiteral("en_deal_price"))
                .SetValue(RealDealDivide(balance, RealDealMultiplier(d->vc_inter_code) * amount));
            cdsMain->FieldByName(QStringLiteral("l_realdeal_count"))
                .SetValue(cdsMain->FieldByName(QStringLiteral("l_realdeal_count")).AsInteger() + 1);
            cdsMain->Post();
        } else {
            // No row on display has the key, so one is started at the end from this deal alone,
            // with its own price as the average and a count of 1. The key is stored so that the
            // next deal of the group finds the row.
            cdsMain->Append();
            cdsMain->FieldByName(QStringLiteral("vc_inter_code")).SetValue(d->vc_inter_code);
            cdsMain->FieldByName(QStringLiteral("vc_report_code")).SetValue(d->vc_report_code);
            cdsMain->FieldByName(QStringLiteral("vc_stock_name")).SetValue(d->vc_stock_name);
            cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).SetValue(d->c_entrust_direction);
            cdsMain->FieldByName(QStringLiteral("vc_entrust_direction_name")).SetValue(d->vc_entrust_direction_name);
            cdsMain->FieldByName(QStringLiteral("en_deal_amount")).SetValue(d->l_deal_amount);
            cdsMain->FieldByName(QStringLiteral("en_deal_blance")).SetValue(d->en_deal_balance);
            cdsMain->FieldByName(QStringLiteral("en_deal_price")).SetValue(d->en_deal_price);
            cdsMain->FieldByName(QStringLiteral("l_realdeal_count")).SetValue(1);
            cdsMain->FieldByName(QStringLiteral("vc_layout_identify")).SetValue(key);
            cdsMain->FieldByName(QStringLiteral("l_entrust_serial_no")).SetValue(d->EntrustKey());
            cdsMain->Post();
        }
        // Runs for raised and new rows alike, as the deal counts in the total either way. The
        // lookup fails when the page was filled empty and so has no totals row.
        if (cdsMain->Locate(QStringLiteral("vc_inter_code"), QLatin1String(kSummaryCode))) {
            cdsMain->Edit();
            cdsMain->FieldByName(QStringLiteral("en_deal_blance"))
                .SetValue(cdsMain->FieldByName(QStringLiteral("en_deal_blance")).AsFloat() + d->en_deal_balance);
            cdsMain->FieldByName(QStringLiteral("l_realdeal_count"))
                .SetValue(cdsMain->FieldByName(QStringLiteral("l_realdeal_count")).AsInteger() + 1);
            cdsMain->Post();
        }
    }
    cdsMain->EndUpdate();
    // Goes back to the group that was current, found by key because positions may have shifted.
    // With no key remembered, the first record becomes current. updating_ and SyncSuspended are
    // cleared after the grid has followed, so these moves do not refill the leaf.
    if (!remembered.isEmpty())
        cdsMain->Locate(QStringLiteral("vc_layout_identify"), remembered);
    else if (!cdsMain->IsEmpty())
        cdsMain->First();
    FollowCursor(grdMain, *cdsMain);
    SyncSuspended = false;
    updating_ = false;
    grdMain->setEnabled(true);
}

// ---- leaf ----------------------------------------------------------------------------------

TfrmRealDealViewLeaf::TfrmRealDealViewLeaf(QWidget* root, const TBaseQueryInitInfo* info)
    : TfrmDataViewLeaf(root, info), request_(std::make_unique<TRefreshRealDataLeafInfo>())
{
    setObjectName(QStringLiteral("frmRealDealViewLeaf"));
    SetCaption(QStringLiteral("成交查询Leaf"));
    SetLayoutKey(objectName());
    pager_ = TPager::CreateNoSql(pnlPager);
    pager_->SetPageSize(kPageSize);
    pager_->SetCurrentPage(1);
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& i) { PagerChange(i.CurrentPage); };
    txtPageInfo = new QLabel(QStringLiteral("0/0"), pnlFooter);
    txtPageInfo->setObjectName(QStringLiteral("txtPageInfo"));
    txtPageInfo->setGeometry(0, 6, 120, 16);
    lblTips = new QLabel(QStringLiteral("F5刷新当前数据"), pnlFooter);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTips->setGeometry(130, 6, 160, 16);
    // Several fields have no column but are still needed: c_market_no and vc_inter_code decide a
    // price's decimals, and vc_layout_identify brings the cursor back after pushed deals were
    // inserted.
    DefineFields(*cdsMain, {{"l_realdeal_serial_no", kwfield::ftLargeint, 0},
                            {"l_entrust_serial_no", kwfield::ftLargeint, 0},
                            {"l_date", kwfield::ftInteger, 0},
                            {"vc_report_code", kwfield::ftString, 20},
                            {"vc_inter_code", kwfield::ftString, 16},
                            {"l_fund_id", kwfield::ftInteger, 0},
                            {"l_asset_id", kwfield::ftInteger, 0},
                            {"c_market_no", kwfield::ftString, 4},
                            {"c_entrust_direction", kwfield::ftString, 4},
                            {"l_deal_amount", kwfield::ftLargeint, 0},
                            {"en_deal_price", kwfield::ftFloat, 0},
                            {"en_fee_qt", kwfield::ftFloat, 0},
                            {"en_fee_yj", kwfield::ftFloat, 0},
                            {"en_fee_yh", kwfield::ftFloat, 0},
                            {"en_fee_gh", kwfield::ftFloat, 0},
                            {"en_fee_jy", kwfield::ftFloat, 0},
                            {"en_fee_js", kwfield::ftFloat, 0},
                            {"en_fee_zg", kwfield::ftFloat, 0},
                            {"en_fee_js2", kwfield::ftFloat, 0},
                            {"en_fee_jg", kwfield::ftFloat, 0},
                            {"en_fee_total", kwfield::ftFloat, 0},
                            {"l_entrust_amount", kwfield::ftLargeint, 0},
                            {"l_daily_instruction_no", kwfield::ftLargeint, 0},
                            {"en_deal_balance", kwfield::ftFloat, 0},
                            {"vc_fund_name", kwfield::ftString, 32},
                            {"vc_asset_name", kwfield::ftString, 64},
                            {"vc_market_name", kwfield::ftString, 16},
                            {"vc_entrust_direction_name", kwfield::ftString, 32},
                            {"vc_trade_currency_name", kwfield::ftString, 20},
                            {"en_cost_price", kwfield::ftFloat, 0},
                            {"en_clear_balance", kwfield::ftFloat, 0},
                            {"c_launch_flag", kwfield::ftString, 4},
                            {"vc_stock_name", kwfield::ftString, 100},
                            {"vc_layout_identify", kwfield::ftString, 32},
                            {"l_business_time", kwfield::ftInteger, 0},
                            {"en_price_interval", kwfield::ftFloat, 0}});
    SetColumns(LeafColumns());
    TDataGridModel* model = ModelOf(cdsMain);
    // Prices take their decimals from the security. Dates and times are stored as integers, in
    // which 0 stands for no value and is shown blank rather than formatted.
    model->Text = [this](int row, const QString& field, const QString& value) -> std::optional<QString> {
        if (IsField(field, "EN_DEAL_PRICE") || IsField(field, "EN_COST_PRICE"))
            return PriceByDecimals(*cdsMain, row, value);
        const bool date = IsField(field, "L_DATE");
        if (!date && !IsField(field, "L_BUSINESS_TIME"))
            return std::nullopt;
        if (value.isEmpty() || value == QLatin1String("0"))
            return QString();
        return date ? FormatIntDateText(value) : FormatIntTimeText(value);
    };
    ShowDataSet(cdsMain);
    grdMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pnlFooter->hide();
}

TfrmRealDealViewLeaf::~TfrmRealDealViewLeaf()
{
    if (TRealDealStoreManager* s = RealDealStore())
        s->UnregisterLeafForm(this);
    FormDestroy();
}

// The trunk's way into the leaf, called for each row it settles on. The criteria are copied into
// the existing request because the store has that object's address once the leaf is registered.
// Until the first call succeeds the leaf is not registered and gets no pushed deals.
void TfrmRealDealViewLeaf::SetLeafInfo(const TRefreshRealDataLeafInfo& Request)
{
    *request_ = Request;
    pager_->SetCurrentPage(1);
    BeginLoading();
    try {
        FillPage();
        if (!registered_) {
            Store()->RegisterLeafForm(this, request_.get(), [this](const TRealDealEntities& d) { AddPushedDeals(d); });
            registered_ = true;
        }
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    EndLoading();
}

void TfrmRealDealViewLeaf::FillPage()
{
    Store()->FillLeafPage(*cdsMain, pager_->Info(), totals_, *request_);
    pager_->SetRecordCount(totals_.RowCount);
    pager_->Rebuild();
    // Has to be set before Arrange, which ends in UpdatePageInfo and shows this count. From here
    // on, pushed deals raise it one by one.
    shownTotal_ = totals_.RowCount;
    Arrange();
}

void TfrmRealDealViewLeaf::PagerChange(int Page)
{
    pager_->SetCurrentPage(Page);
    BeginLoading();
    try {
        Store()->FillLeafPage(*cdsMain, pager_->Info(), totals_, *request_);
        pager_->Rebuild();
        Arrange();
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    EndLoading();
}

// The columns are laid out again first, so that a call hides from the full set instead of adding
// to what the previous call hid; an empty list with -1 thus shows them again. HighIndex is
// inclusive and also bounded by the list's size, and a name without a column is skipped.
// AdjustColumns comes last, because its rule holds whatever Names says.
void TfrmRealDealViewLeaf::HideColumns(const QStringList& Names, int HighIndex)
{
    ApplyColumns();
    QHeaderView* header = grdMain->horizontalHeader();
    for (int i = 0; i <= HighIndex && i < Names.size(); ++i)
        if (const int column = ColumnOf(Names.at(i)); column >= 0)
            header->setSectionHidden(column, true);
    AdjustColumns();
}

void TfrmRealDealViewLeaf::Arrange()
{
    pnlFooter->setVisible(pager_->Info().PageCount > 1);
    SetVerticalBar(grdMain, cdsMain->RecordCount(), 40);
    QStringList hidden;
    if (!request_->ShowAll()) {
        hidden = {QStringLiteral("vc_report_code"), QStringLiteral("vc_stock_name"),
                  QStringLiteral("vc_entrust_direction_name")};
        if (request_->GroupType == kRealDealGroupEntrust)
            hidden << QStringLiteral("vc_fund_name") << QStringLiteral("vc_asset_name")
                   << QStringLiteral("l_entrust_amount");
    }
    HideColumns(hidden, int(hidden.size()) - 1);
    UpdatePageInfo();
}

void TfrmRealDealViewLeaf::AdjustColumns()
{
    // fund-level companies have no units to show
    if (AccountMode() == 1)
        if (const int column = ColumnOf(QStringLiteral("vc_asset_name")); column >= 0)
            grdMain->horizontalHeader()->setSectionHidden(column, true);
}

// Shows the records on the page against the total: 20 rows of 45 deals read "20/45", and "21/46"
// after one pushed deal that fits the criteria. The label is placed again each time because it
// stands right after the pager's bar.
void TfrmRealDealViewLeaf::UpdatePageInfo()
{
    pager_->SetRecordCount(shownTotal_);
    txtPageInfo->setText(QStringLiteral("%1/%2").arg(cdsMain->RecordCount()).arg(shownTotal_));
    txtPageInfo->move(pnlPager->x() + pager_->BarWidth() + 6, txtPageInfo->y());
}

void TfrmRealDealViewLeaf::AddPushedDeals(const TRealDealEntities& Deals)
{
    if (!cdsMain->Active())
        return;
    grdMain->setEnabled(false);
    SyncSuspended = true;
    RememberPosition();
    const QString remembered = RememberedKey();
    cdsMain->BeginUpdate();
    for (TRealDealStoreEntity* d : Deals) {
        if (d->c_launch_flag.isEmpty() || !request_->LaunchFlags.contains(d->c_launch_flag))
            continue;
        // Tests the deal against the criteria last sent by the trunk. Entrust numbers are doubles,
        // so both sides go through StoreKeyOf before they are compared; security and direction
        // must both match, regardless of case.
        bool shown = request_->ShowAll();
        if (!shown && request_->GroupType == kRealDealGroupEntrust)
            shown = StoreKeyOf(d->l_entrust_serial_no) == StoreKeyOf(request_->l_entrust_serial_no);
        else if (!shown)
            shown = d->vc_inter_code.compare(request_->vc_inter_code, Qt::CaseInsensitive) == 0 &&
                    d->c_entrust_direction.compare(request_->c_entrust_direction, Qt::CaseInsensitive) == 0;
        if (!shown)
            continue;
        // the newest on top
        if (!cdsMain->IsEmpty())
            cdsMain->First();
        // Insert places the record before the current one, hence the move to the first. Deals
        // handed over as A, B, C end up as C, B, A. Nothing is removed at the bottom, so the page
        // may grow beyond its page size until the next fill.
        cdsMain->Insert();
        d->SaveToDataSet(*cdsMain, request_.get());
        cdsMain->Post();
        ++shownTotal_;
    }
    cdsMain->EndUpdate();
    UpdatePageInfo();
    if (!remembered.isEmpty())
        cdsMain->Locate(QStringLiteral("vc_layout_identify"), remembered);
    FollowCursor(grdMain, *cdsMain);
    SyncSuspended = false;
    grdMain->setEnabled(true);
}

// ---- root ----------------------------------------------------------------------------------

TfrmRealDealViewRoot::TfrmRealDealViewRoot(QWidget* owner, bool Lite) : TfrmDataViewRoot(owner), lite_(Lite)
{
    setObjectName(QStringLiteral("frmRealDealViewRoot"));
    SetCaption(QStringLiteral("成交查询"));
    FormCreate();
}

// Makes the trunk and the leaf from one local info object, so neither may keep its address after
// this method returns. SetLeafView joins them; without it the trunk's LeafFollowsRow does nothing.
void TfrmRealDealViewRoot::InitView()
{
    TfrmDataViewRoot::InitView();
    const TBaseQueryInitInfo info = TfrmQueryClientDataBase::ForRoot();
    trunk_ = lite_ ? new TfrmFutureRealDealViewTrunkLite(this, &info) : new TfrmRealDealViewTrunk(this, &info);
    leaf_ = new TfrmRealDealViewLeaf(this, &info);
    trunk_->SetLeafView(leaf_);
    if (lite_)
        return;
    // The trunk opens wide enough for its columns by security and direction: the totals row
    // carries only the balance and the count, the last two of them.
    const QTableView* grid = trunk_->grdMain;
    // One column less than the list, since the entrust number is dropped by security and
    // direction: 8 - 1 = 7. With sections of 100, a scroll bar of 16 and a frame of 1, the width
    // is 700 + 16 + 2 + 4 = 722. The panel is widened to that if narrower, never made smaller.
    const int columns = int(TrunkColumns().size()) - 1;
    const int width = columns * grid->horizontalHeader()->defaultSectionSize() +
                      grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * grid->frameWidth() + 4;
    pnlTrunk->resize(qMax(pnlTrunk->width(), width), pnlTrunk->height());
}

TfrmRealDealViewTrunk* TfrmRealDealViewRoot::RealDealTrunk() const
{
    return static_cast<TfrmRealDealViewTrunk*>(trunk_);
}

TfrmRealDealViewLeaf* TfrmRealDealViewRoot::RealDealLeaf() const
{
    return static_cast<TfrmRealDealViewLeaf*>(leaf_);
}

// Uses trunk_ without a test, as SetLaunchFlags and RefreshTrunk do, so InitView has to have run
// before any of the three.
void TfrmRealDealViewRoot::SetGroupType(int Type)
{
    RealDealTrunk()->SetGroupType(Type);
}

// Changes the flags inside both requests without loading. Pushed deals are filtered by the trunk's
// new flags at once, while rows already on display stay until RefreshTrunk or another fill.
void TfrmRealDealViewRoot::SetLaunchFlags(const QString& Flags)
{
    RealDealTrunk()->Request().LaunchFlags = Flags;
    RealDealTrunk()->LeafRequest().LaunchFlags = Flags;
}

void TfrmRealDealViewRoot::RefreshTrunk()
{
    RealDealTrunk()->RefreshView();
}

namespace {

TfrmRealDealViewRoot* BuildRoot(const QString& LaunchFlags, const QString& Suffix, QWidget* Owner)
{
    InitRealDealStoreInstance();
    auto* root = new TfrmRealDealViewRoot(Owner);
    root->SetGroupType(kRealDealGroupInterCode);
    root->SetLaunchFlags(LaunchFlags);
    root->SetLayoutSuffix(Suffix);
    return root;
}

}  // namespace

TfrmRealDealViewRoot* ExportRealDealForm(const QString& LaunchFlags, QWidget* Owner)
{
    return BuildRoot(LaunchFlags, QStringLiteral("_ExportEnt"), Owner);
}

TfrmRealDealViewRoot* CreateRealDealViewForMultiEntrust(QWidget* Owner)
{
    return BuildRoot(QStringLiteral("3"), QStringLiteral("_MultiEnt"), Owner);
}

// A null pointer or an object of another class fails the cast and is ignored. The form is deleted
// at once, not through the event loop, so this must not be called from within one of the form's
// own handlers.
void FreeRealDealForm(QObject* Form)
{
    if (auto* root = qobject_cast<TfrmRealDealViewRoot*>(Form))
        delete root;
}

}  // namespace orders
