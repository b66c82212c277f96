/*
 * Shows unit stock positions in a grid, fed by one of two datasets: cdsMain with rows from the
 * shared store, or qryBase with rows of an SQL query over a date range. RunQuery chooses between
 * them by the condition dialog's dates. The store path starts in ShowStoreData and finishes when a
 * window message reaches WMLoadDataEnd, which fills the rows and then registers for pushes; the
 * query path runs to its end inside QueryHistory. Pushed deal and quote batches find their rows
 * through RowOfUnit, whose index and row places are kept in step by the dataset signals connected
 * in the constructor. The same signals mark the cached footer sums stale.
 */
#include "orders/services/views/formunitstockviewleaf.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwrowplaces.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/store/unitstockdatastore.h"
#include "orders/services/views/formunitcolorset.h"
#include "orders/services/views/positionnames.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace orders {

namespace {

using namespace kwfield;

// Section and key under which PageSize looks up the operator's stored page size.
const QString kPageSection = QStringLiteral("InstrEntrust_Entrust");
const QString kPageKey = QStringLiteral("cbbUnitStockPageSize");

// What the history query returns, then what the view fills in.
const TDataGridColumn kQueryFields[] = {
    {"l_date", ftString, 10},
    {"l_unit_id", ftFloat, 0},
    {"l_asset_id", ftFloat, 0},
    {"vc_inter_code", ftString, 16},
    {"l_current_amount", ftFloat, 0},
    {"l_usable_amount", ftFloat, 0},
    {"l_frozen_amount", ftFloat, 0},
    {"en_cost_price", ftFloat, 0},
    {"en_last_price", ftFloat, 0},
    {"en_invest", ftFloat, 0},
    {"en_accumulate_Profit", ftFloat, 0},
    {"en_float_profit", ftFloat, 0},
    {"en_float_profit_ratio", ftFloat, 0},
    {"l_buy_amount", ftFloat, 0},
    {"l_sale_amount", ftFloat, 0},
    {"en_value_per_assetvalue", ftFloat, 0},
    {"c_market_no", ftString, 1},
    {"en_untransfered_invest", ftFloat, 0},
    {"en_buy_balance", ftFloat, 0},
    {"en_buy_fee", ftFloat, 0},
    {"en_current_cost", ftFloat, 0},
    {"en_asset_value", ftFloat, 0},
    {"l_begin_amount", ftFloat, 0},
    {"en_sale_balance", ftFloat, 0},
    {"en_sale_fee", ftFloat, 0},
    {"l_fund_id", ftFloat, 0},
    {"l_basecombi_id", ftFloat, 0},
    {"en_value", ftFloat, 0},
    {"c_asset_class", ftString, 1},
    {"vc_stock_name", ftString, 100},
    {"vc_report_code", ftString, 20},
    {"vc_currency_name", ftString, 20},
    {"vc_market_name", ftString, 16},
    {"vc_layout_identify", ftString, 20},
    {"c_stock_type", ftString, 1},
    {"c_position_direction", ftString, 1},
    {"en_profit_ratio", ftFloat, 0},
    {"en_real_profit", ftFloat, 0},
    {"vc_fund_name", ftString, 64},
    {"vc_asset_name", ftString, 64},
    {"en_updown_ratio", ftFloat, 0},
};

// CellColor compares these names without regard to case, so en_accumulate_profit here matches the
// field spelled en_accumulate_Profit.
const char* const kColoured[] = {"en_float_profit", "en_real_profit", "en_accumulate_profit", "en_float_profit_ratio",
                                 "en_profit_ratio"};
// Keep these in lower case: SumOf and FooterText lower the field name they are given before they
// compare it with this list.
const char* const kSummed[] = {"en_invest", "en_value", "en_float_profit"};

// One column list serves both datasets, because ShowDataSet swaps the data under the same grid.
// Code that needs a field without a column, such as vc_inter_code in CellText, reads it from the
// dataset.
std::vector<TDataGridColumn> GridColumns()
{
    const char* const money = "#,###,##0.00";
    return {
        {.field = "vc_stock_name", .title = "证券名称"},
        {.field = "vc_report_code", .title = "证券代码"},
        {.field = "en_last_price", .title = "最新价"},
        {.field = "en_updown_ratio", .title = "涨幅(%)", .format = "###,##0.00"},
        {.field = "en_cost_price", .title = "成本价"},
        {.field = "vc_fund_name", .title = "账户名称"},
        {.field = "vc_asset_name", .title = "单元名称"},
        {.field = "l_current_amount", .title = "持仓数量", .format = "#,###,##0"},
        {.field = "en_invest", .title = "当前成本", .format = money},
        {.field = "en_value", .title = "持仓市值", .format = money},
        {.field = "vc_market_name", .title = "交易市场"},
        {.field = "vc_currency_name", .title = "币种"},
        {.field = "en_real_profit", .title = "实现盈亏", .format = money},
        {.field = "en_accumulate_Profit", .title = "累计盈亏", .format = money},
        {.field = "en_float_profit", .title = "浮动盈亏", .format = money},
        {.field = "en_float_profit_ratio", .title = "浮盈率(%)", .format = money},
        {.field = "en_profit_ratio", .title = "收益率(%)", .format = money},
        {.field = "l_date", .title = "日期"},
    };
}

// "1,2,3" of whole numbers only; empty when any part is not one.
QString IntegerList(const QString& keys, bool& ok)
{
    // Numbers are read and written out again, so the result holds plain digits, signs and commas:
    // "3, 07,,5" becomes "3,7,5". An empty key string gives an empty list with ok still true,
    // which HistoryCondition takes as no restriction.
    QStringList out;
    ok = true;
    for (const QString& part : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool isInt = false;
        const qlonglong v = part.trimmed().toLongLong(&isInt);
        if (!isInt) {
            ok = false;
            return QString();
        }
        out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

}  // namespace

namespace {
// Borrowed, not owned. Null means that the views work on GetUnitStockStore().
TUnitStockStoreManager* viewStore = nullptr;
}  // namespace

// Callers ask for the store at every use and keep no reference, so a change made by
// SetUnitStockViewStore reaches open views at their next call.
TUnitStockStoreManager& UnitStockViewStore()
{
    return viewStore ? *viewStore : GetUnitStockStore();
}

// Null goes back to the shared store. A view unregisters from whatever store is set when it
// closes, so a store given here has to stay set, and alive, until the views registered with it are
// gone.
void SetUnitStockViewStore(TUnitStockStoreManager* Store)
{
    viewStore = Store;
}

// The order matters: setupUi creates qryBase, which the field definitions and signal connections
// below need, and the store fields are defined before the grid gets its columns and dataset.
TfrmUnitStockViewLeaf::TfrmUnitStockViewLeaf(QWidget* root, const TBaseQueryInitInfo* info) : TfrmDataViewLeaf(root, info)
{
    // Held as a function so that the current day is asked for at each use; HistoryMode and
    // HistorySql compare the dialog's dates with it.
    Today = [] { return GetSystemDateTime().date(); };
    UnitStockViewStore();
    refreshInfo_ = std::make_unique<TRefreshDataInfoBase>();
    setupUi();
    pnlHeader->show();
    pager_ = TPager::CreateNoSql(pnlPager);
    // A page chosen in the pager comes back through PagerChange, which refills the grid from the
    // store.
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& info) { PagerChange(info.CurrentPage); };
    pager_->SetCurrentPage(1);
    pager_->SetPageSize(PageSize());
    DefineStoreFields();
    // Translates a row's Seq into its present position in cdsMain's row list; RowOfUnit depends on
    // it.
    places_ = std::make_unique<TKwRowPlaces>(cdsMain->Store());
    DefineQueryFields();
    KeyFieldName = QStringLiteral("l_unit_id");
    SetColumns(GridColumns());
    // The grid can show either dataset, so both models get the colour and text hooks and both
    // datasets mark the footer sums stale.
    for (TKwDataSet* ds : {static_cast<TKwDataSet*>(cdsMain), static_cast<TKwDataSet*>(qryBase)}) {
        TDataGridModel* model = ModelOf(ds);
        model->CellColour = [this](int row, const QString& f) { return CellColor(row, f); };
        model->Text = [this](int row, const QString& f, const QString& v) { return CellText(row, f, v); };
        for (auto signal : {&TKwDataSet::DataSetChanged})
            connect(ds, signal, this, [this] { SumsDirty(); });
        connect(ds, &TKwDataSet::RowChanged, this, [this](int) { SumsDirty(); });
        connect(ds, &TKwDataSet::RowRemoved, this, [this](int) { SumsDirty(); });
        connect(ds, &TKwDataSet::RowInserted, this, [this](int) { SumsDirty(); });
    }
    ShowDataSet(cdsMain);
    // A batch of quotes sorted at its end only moved rows; anything else may be new rows.
    connect(cdsMain, &TKwDataSet::DataSetChanged, this, [this] {
        // sortingOwnBatch_ is true only while ApplyQuoteChanges ends its update. The rows are then
        // the same ones in a new order, so the unit index stays and the places follow the sort,
        // starting from the Resorts() count taken before the batch.
        if (sortingOwnBatch_)
            places_->FollowResort(batchResorts_);
        else
            InvalidateRowIndex();
    });
    // A new or removed row makes the unit index out of date. It is only marked here and read again
    // by the next RowOfUnit call.
    connect(cdsMain, &TKwDataSet::RowInserted, this, [this](int) { InvalidateRowIndex(); });
    connect(cdsMain, &TKwDataSet::RowRemoved, this, [this](int) { InvalidateRowIndex(); });
    // RowMoved reports just the target, so both ends of the move are noted beforehand.
    connect(cdsMain, &TKwDataSet::RowMoving, this, [this](int from, int to) {
        movingFrom_ = from;
        movingTo_ = to;
    });
    connect(cdsMain, &TKwDataSet::RowMoved, this, [this](int to) {
        // The noted move is used up here, so it cannot be paired with a later signal. RowMoving(5,
        // 2) followed by RowMoved(2) shifts the places by that one move. Without a matching pair
        // the places are dropped, but not the unit index, because a move does not change a row's
        // Seq.
        const int from = std::exchange(movingFrom_, -1);
        if (from >= 0 && std::exchange(movingTo_, -1) == to)
            places_->FollowMove(from, to);
        else
            InvalidateRowPlaces();
    });
}

// Covers a view deleted without being closed first; FormDestroy returns at once when destroyed_ is
// already set.
TfrmUnitStockViewLeaf::~TfrmUnitStockViewLeaf()
{
    FormDestroy();
}

// Builds the buttons, footer, query and printer, then wires the clicks. It runs once, before
// anything touches qryBase, grdFooter or txtPageInfo.
void TfrmUnitStockViewLeaf::setupUi()
{
    auto* header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(4, 3, 4, 3);
    header->setSpacing(4);
    // The stretch comes before the buttons and so pushes them to the right edge.
    header->addStretch(1);
    // Stores the new button in the member passed by reference; pnlHeader is its parent and deletes
    // it.
    const auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, pnlHeader);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(72, 24);
        header->addWidget(b);
    };
    button(kwbtnBaseQuery, "kwbtnBaseQuery", QStringLiteral("查询"));
    button(kwbtnAdvQuery, "kwbtnAdvQuery", QStringLiteral("高级查询"));
    button(kwbtnPrint, "kwbtnPrint", QStringLiteral(" 打印"));
    button(kwbtnExport, "kwbtnExport", QStringLiteral("导出"));
    button(kwbtnFieldSelect, "kwbtnFieldSelect", QStringLiteral("字段选择"));

    grdFooter = new TGridFooter(grdMain, pnlMain);
    // The footer's column number is used as a field index of the shown dataset. With no open
    // dataset, or a column beyond its fields, the footer cell stays blank.
    grdFooter->CellText = [this](int logical) {
        TKwDataSet* ds = GridDataSet();
        return ds && ds->Active() && logical < ds->FieldCount() ? FooterText(ds->Fields(logical).FieldName()) : QString();
    };
    // The cast is unchecked, so pnlMain has to keep a QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlMain->layout())->addWidget(grdFooter);

    txtPageInfo = new QLabel(QStringLiteral("0/0"), pnlFooter);
    txtPageInfo->setObjectName(QStringLiteral("txtPageInfo"));
    txtPageInfo->setGeometry(0, 6, 120, 16);
    // Stays hidden until UpdatePageInfo finds more than one page.
    pnlFooter->hide();

    qryBase = new TKWQuery(this);
    qryBase->setObjectName(QStringLiteral("qryBase"));
    qryBase->SetUpdaterMode(TLSUpdaterMode::apUserProgram);

    prntMain = new TGridPrinter(this);
    prntMain->setObjectName(QStringLiteral("prntMain"));
    prntMain->DBGridEh = grdMain;
    prntMain->Landscape = true;
    prntMain->MarginsCm = 0.2;
    prntMain->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    prntMain->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    prntMain->TitleFont.setPixelSize(16);
    prntMain->TitleFont.setBold(true);

    grdMain->horizontalHeader()->setSortIndicatorShown(true);
    grdMain->horizontalHeader()->setSectionsClickable(true);
    // Sorting goes through the model of whichever dataset is shown. For cdsMain the change that
    // follows drops the unit index, since it is not the view's own batch.
    SortOnTitleClick(grdMain->horizontalHeader(), [this](int logical, Qt::SortOrder order) {
        if (grdMain->model())
            grdMain->model()->sort(logical, order);
    });
    connect(grdMain, &QTableView::doubleClicked, this, [this] { grdMainDblClick(); });
    connect(kwbtnBaseQuery, &QPushButton::clicked, this, &TfrmUnitStockViewLeaf::kwbtnBaseQueryClick);
    connect(kwbtnAdvQuery, &QPushButton::clicked, this, &TfrmUnitStockViewLeaf::kwbtnAdvQueryClick);
    connect(kwbtnPrint, &QPushButton::clicked, this, &TfrmUnitStockViewLeaf::kwbtnPrintClick);
    connect(kwbtnExport, &QPushButton::clicked, this, &TfrmUnitStockViewLeaf::kwbtnExportClick);
    connect(kwbtnFieldSelect, &QPushButton::clicked, this, &TfrmUnitStockViewLeaf::kwbtnFieldSelectClick);
}

// The column number of l_unit_id is kept so that RowOfUnit can read ids by index across all rows
// without a name lookup for each.
void TfrmUnitStockViewLeaf::DefineStoreFields()
{
    CreateUnitStockFields(*cdsMain);
    unitColumn_ = cdsMain->FieldByName(QStringLiteral("l_unit_id")).Index();
}

void TfrmUnitStockViewLeaf::DefineQueryFields()
{
    // The field list holds names that the SQL does not return, such as vc_stock_name and en_value;
    // FillQueryNames fills them after the query opens, so their absence from the result must not
    // count as an error.
    qryBase->SetCheckFieldExist(false);
    for (const TDataGridColumn& f : kQueryFields)
        qryBase->AddField(QString::fromLatin1(f.field), f.type, f.size);
}

// The host's size comes first, then the operator's stored setting, then kDefaultPageSize. A stored
// "50" gives 50, while "0", "abc" or an empty value falls through to the default.
int TfrmUnitStockViewLeaf::PageSize() const
{
    if (hostPageSize_ > 0)
        return hostPageSize_;
    QString value;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(kPageSection, kPageKey, QString(), value);
    } catch (const KwError&) {
        // A setting that cannot be read counts as one that is not there, so a view still opens
        // with the default size.
        value.clear();
    }
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n > 0 ? n : kDefaultPageSize;
}

void TfrmUnitStockViewLeaf::SetPageSize(int Size)
{
    // Zero or a negative size takes the host's choice back: -5 is kept as 0, and PageSize then
    // turns to the stored setting. The rows on screen are not reloaded here.
    hostPageSize_ = qMax(0, Size);
    pager_->SetPageSize(PageSize());
}

void TfrmUnitStockViewLeaf::SetPaging(bool On)
{
    // Takes effect on rows at the next load, when WMLoadDataEnd asks for one page or for
    // everything. Switching on does not show the footer yet, as UpdatePageInfo must first know the
    // page count.
    paging_ = On;
    if (!paging_)
        pnlFooter->hide();
}

void TfrmUnitStockViewLeaf::SetShowZeroAmount(bool Show)
{
    // Read at the next fill and by the next deal batch; rows already in the grid are left as they
    // are.
    showZero_ = Show;
}

void TfrmUnitStockViewLeaf::SetFooterCaption(const QString& FieldName, const QString& Text)
{
    // Stored under the lower-case name because FooterText looks it up that way. A caption set here
    // replaces the sum that the column would show.
    footerCaptions_.insert(FieldName.toLower(), Text);
    grdFooter->update();
}

// Decides whether a record belongs in the grid. ApplyDealChanges uses it both to add a missing row
// and to remove one that no longer qualifies.
bool TfrmUnitStockViewLeaf::Lists(const TUnitStockStoreEntity& Record) const
{
    return showZero_ || Record.IsShown();
}

void TfrmUnitStockViewLeaf::FormShow()
{
    TfrmDataViewLeaf::FormShow();
    // The parent's object name is part of the layout name, so views in differently named hosts
    // keep separate column layouts.
    gridLayoutName_ = QStringLiteral("TfrmUnitStockViewLeaf_") + (parentWidget() ? parentWidget()->objectName() : QString());
    RestoreGridLayout(grdMain, QStringLiteral("querydesk"), gridLayoutName_);
}

// Teardown runs in a fixed order: the layout is saved while the grid still has its model, the
// store is told to drop the callbacks that hold this view, and the base class goes last.
void TfrmUnitStockViewLeaf::FormDestroy()
{
    if (destroyed_)
        return;
    // The name is set in FormShow, so a view that was never shown does not write its initial
    // columns over a saved layout.
    if (!gridLayoutName_.isEmpty() && grdMain->model())
        SaveGridLayout(grdMain, QStringLiteral("querydesk"), gridLayoutName_);
    try {
        UnitStockViewStore().UnregisterLeaf(this);
    } catch (const KwError& e) {
        // The view goes anyway; the store tells its own log what it could not undo.
        WriteViewLog(e.message());
    }
    // Deleting a null pointer does nothing, so it does not matter whether the dialog was ever
    // opened.
    delete dialog_;
    dialog_ = nullptr;
    TfrmDataViewLeaf::FormDestroy();
}

void TfrmUnitStockViewLeaf::AdjustColumns()
{
    TfrmDataViewLeaf::AdjustColumns();
    const int column = ColumnOf(QStringLiteral("vc_asset_name"));
    if (column < 0)
        return;
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grdMain);
    // In mode 1 the unit name is taken out of the grid, the printout and the column chooser
    // together. In other modes it is only offered in the chooser again; whether it is shown stays
    // as the layout or the operator left it.
    if (accountMode_ == 1) {
        grdMain->horizontalHeader()->setSectionHidden(column, true);
        features->SetPrintVisible(QStringLiteral("vc_asset_name"), false);
        features->SetSelectVisible(QStringLiteral("vc_asset_name"), false);
    } else {
        features->SetSelectVisible(QStringLiteral("vc_asset_name"), true);
    }
}

void TfrmUnitStockViewLeaf::RefreshView()
{
    TfrmDataViewLeaf::RefreshView();
    RunQuery();
    // The colours are read when cells are painted, so loading them after the query is enough as
    // long as the repaint follows.
    LoadProfitColors();
    grdMain->viewport()->update();
}

void TfrmUnitStockViewLeaf::kwbtnBaseQueryClick()
{
    // Clicks are ignored while the loading panel is up, so that a second load does not start over
    // the first.
    if (!twcLoading->isVisible())
        RunQuery();
}

TPositionConditionDialog* TfrmUnitStockViewLeaf::ConditionDialog()
{
    // Created at first use and then kept, so the operator's conditions last between queries.
    // Callers must expect null; creation is tried again at the next call.
    if (!dialog_) {
        dialog_ = CreatePositionConditionDialog(this);
        if (dialog_)
            dialog_->SetDetailTitle(QStringLiteral("持仓查询条件明细设置"));
    }
    return dialog_;
}

void TfrmUnitStockViewLeaf::kwbtnAdvQueryClick()
{
    TPositionConditionDialog* dialog = ConditionDialog();
    if (!dialog) {
        ShowMessageBox(QStringLiteral("持仓查询条件设置不可用。"), QStringLiteral("提示"));
        return;
    }
    if (dialog->Exec() == mrOk)
        RunQuery();
}

// False only for a range that begins and ends today, or when the dialog was never opened. A range
// from yesterday to today, or from today to tomorrow, goes to the SQL query.
bool TfrmUnitStockViewLeaf::HistoryMode() const
{
    if (!dialog_)
        return false;
    return dialog_->DateBegin() != Today() || dialog_->DateBegin() != dialog_->DateEnd();
}

void TfrmUnitStockViewLeaf::RunQuery()
{
    if (HistoryMode())
        QueryHistory();
    else
        ShowStoreData();
}

// Only asks the store for data. The rows arrive later, when event() receives kWmLoadDataEnd and
// calls WMLoadDataEnd.
void TfrmUnitStockViewLeaf::ShowStoreData()
{
    if (!CanStartLoading())
        return;
    // CellText keeps formatted prices here; each new load starts without the earlier ones.
    priceTexts_.Clear();
    ShowDataSet(cdsMain);
    pager_->HideItems();
    BeginLoading();
    UnitStockViewStore().AttachControl(this, refreshInfo_.get());
    EndLoading();
}

bool TfrmUnitStockViewLeaf::event(QEvent* e)
{
    // Returning true marks the message as handled, so the base class does not see it.
    if (e->type() == WindowMessageType(kWmLoadDataEnd)) {
        WMLoadDataEnd();
        return true;
    }
    return TfrmDataViewLeaf::event(e);
}

// Refills cdsMain from what the store holds. Kind 1 takes the pager's current page and Kind 2
// takes all rows. An error is logged, not passed on, so the caller can still finish its loading
// state.
void TfrmUnitStockViewLeaf::FillFromStore(int Kind)
{
    int total = 0;
    cdsMain->BeginUpdate();
    try {
        UnitStockViewStore().FillDataSet(*cdsMain, &pager_->Info(), Kind, total, refreshInfo_.get(), showZero_);
    } catch (const KwError& e) {
        WriteViewLog(QStringLiteral("加载持仓数据出错:") + e.message());
    }
    // Reached after a KwError too, since that is caught above; otherwise the dataset would stay in
    // update mode.
    cdsMain->EndUpdate();
    // A host's filter set before the rows came holds for them too.
    if (!filterText_.isEmpty() && cdsMain->Active()) {
        try {
            // Filtering is off while the text changes and is then switched on again. Text that the
            // fields do not accept ends in the log and does not stop the load.
            cdsMain->SetFiltered(false);
            cdsMain->SetFilter(filterText_);
            cdsMain->SetFiltered(true);
        } catch (const KwError& e) {
            WriteViewLog(QStringLiteral("持仓过滤出错:") + e.message());
        }
    }
    storeTotal_ = total;
    // The rows were replaced as a whole, so no remembered unit or place can be relied on.
    InvalidateRowIndex();
}

// The rows are filled before registering, so the first pushed batch finds them in place. The pager
// needs storeTotal_ from that fill, and UpdatePageInfo needs the rebuilt pager for its page count
// and width.
void TfrmUnitStockViewLeaf::WMLoadDataEnd()
{
    UnitStockViewStore().OnDataLoaded();
    ShowDataSet(cdsMain);
    FillFromStore(paging_ ? 1 : 2);
    EndLoading();
    RegisterWithStore();
    if (paging_) {
        pager_->SetRecordCount(storeTotal_);
        pager_->Rebuild();
        UpdatePageInfo();
    }
}

void TfrmUnitStockViewLeaf::RegisterWithStore()
{
    // Later loads come through here as well; the flag keeps them from registering the callbacks a
    // second time.
    if (!registrationPending_)
        return;
    // Both callbacks hold a bare pointer to this view, which is why FormDestroy has to unregister
    // it.
    UnitStockViewStore().RegisterLeaf(
        this, refreshInfo_.get(), [this](const TUnitStockEntities& r) { ApplyQuoteChanges(r); },
        [this](const TUnitStockEntities& r) { ApplyDealChanges(r); });
    registrationPending_ = false;
}

// Returns the zero-based row of a unit, or -1. The index maps a unit id to the row's Seq, not to
// its position, so sorting does not spoil it. If unit 7 has Seq 12 and moves from row 3 to row 0,
// the index still says 12 and places_ answers 0.
int TfrmUnitStockViewLeaf::RowOfUnit(qint64 UnitId)
{
    if (!cdsMain->Active() || unitColumn_ < 0)
        return -1;
    TKwDBList& store = cdsMain->Store();
    const int n = cdsMain->RecordCount();
    // A place that no longer holds its row (rows went without a signal) reads all again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!rowIndexValid_) {
            // Ids are stored as floating-point values and rounded to whole numbers for the key. If
            // two rows carried the same id, the later one would be found.
            rowOfUnit_.clear();
            rowOfUnit_.reserve(n);
            for (int r = 0; r < n; ++r)
                rowOfUnit_.insert(qint64(std::llround(cdsMain->ValueAt(r, unitColumn_).toDouble())),
                                  store.GetRowData(r)->Seq);
            rowIndexValid_ = true;
            InvalidateRowPlaces();
        }
        const auto it = rowOfUnit_.constFind(UnitId);
        if (it == rowOfUnit_.constEnd())
            return -1;
        // A negative place means that this Seq has no row any more, so the index is dropped and
        // the loop reads it afresh.
        if (const int place = places_->PlaceOf(*it); place >= 0)
            return place;
        InvalidateRowIndex();
    }
    return -1;
}

namespace {

// Writes a record's figures into the current row, which the caller must already have put into edit
// mode. Fields that the dataset lacks are skipped. Names and en_updown_ratio are not touched.
void SetAmounts(TKwDataSet& ds, const TUnitStockStoreEntity& r)
{
    const auto set = [&ds](const char* name, const QVariant& v) {
        if (TKwField* f = ds.FindField(QLatin1String(name)))
            f->SetValue(v);
    };
    set("l_current_amount", r.l_current_amount);
    set("l_usable_amount", r.l_usable_amount);
    set("en_last_price", r.en_last_price);
    set("en_cost_price", r.en_cost_price);
    set("en_invest", r.en_invest);
    set("en_value", r.en_value);
    set("en_accumulate_Profit", r.en_accumulate_Profit);
    set("en_float_profit", r.en_float_profit);
    set("en_float_profit_ratio", r.en_float_profit_ratio);
    set("l_buy_amount", r.l_buy_amount);
    set("l_sale_amount", r.l_sale_amount);
    set("en_value_per_assetvalue", r.en_value_per_assetvalue);
    set("en_untransfered_invest", r.en_untransfered_invest);
    set("en_buy_balance", r.en_buy_balance);
    set("en_buy_fee", r.en_buy_fee);
    set("c_stock_type", r.c_stock_type);
    set("c_position_direction", r.c_position_direction);
    set("en_asset_value", r.en_asset_value);
    set("en_current_cost", r.en_current_cost);
    set("c_asset_class", r.c_asset_class);
    set("l_begin_amount", r.l_begin_amount);
    set("en_sale_balance", r.en_sale_balance);
    set("en_sale_fee", r.en_sale_fee);
    set("en_profit_ratio", r.en_profit_ratio);
    set("en_real_profit", r.en_real_profit);
    set("l_frozen_amount", r.l_frozen_amount);
}

// Change against the previous close in percent: 10.5 after 10 gives 0.5 / 10 * 100 = 5. A close of
// zero gives 0, so there is no division by it.
double UpDownRatio(double last, double close)
{
    return FloatEqual(close, 0) ? 0.0 : SafeDivide(last - close, close, 0) * 100;
}

}  // namespace

// Brings each record's row in line with it: a listed unit is updated or appended, and one that no
// longer qualifies is deleted. The filter is lifted during the batch and set again afterwards,
// then the former current row is restored.
void TfrmUnitStockViewLeaf::ApplyDealChanges(const TUnitStockEntities& Records)
{
    if (Records.empty() || !cdsMain->Active())
        return;
    SyncSuspended = true;
    const TKwBookmark mark = cdsMain->GetBookmark();
    // Rows hidden by the grid's filter must be found too.
    const bool filtered = !filterText_.trimmed().isEmpty();
    // Without this a unit hidden by the filter would look missing and be appended a second time.
    if (filtered) {
        cdsMain->SetFiltered(false);
        cdsMain->SetFilter(QString());
        cdsMain->SetFiltered(true);
    }
    for (const TUnitStockStoreEntity* r : Records) {
        const int row = RowOfUnit(qint64(std::llround(r->l_unit_id)));
        if (row >= 0) {
            // RowOfUnit counts from 0 and record numbers from 1, hence the added one.
            cdsMain->SetRecNo(row + 1);
            if (Lists(*r)) {
                cdsMain->Edit();
                SetAmounts(*cdsMain, *r);
                cdsMain->Post();
            } else {
                cdsMain->Delete();
            }
        } else if (Lists(*r)) {
            cdsMain->Append();
            // SaveToDataSet needs a non-const record, while the batch hands out const ones.
            const_cast<TUnitStockStoreEntity*>(r)->SaveToDataSet(*cdsMain, refreshInfo_.get());
            cdsMain->FieldByName(QStringLiteral("en_updown_ratio"))
                .SetValue(UpDownRatio(r->en_last_price, r->en_yesterday_close_price));
            cdsMain->Post();
            // A new position raises the store's total as well, so the pager and the page label are
            // brought up to date at once.
            ++storeTotal_;
            pager_->SetRecordCount(storeTotal_);
            UpdatePageInfo();
        }
    }
    if (filtered) {
        try {
            cdsMain->SetFilter(filterText_);
            cdsMain->SetFiltered(true);
        } catch (const KwError&) {
            // A filter the rows no longer take leaves them unfiltered.
        }
    }
    try {
        // The marked row may be one that this batch deleted; the view then falls back to the first
        // row.
        cdsMain->GotoBookmark(mark);
    } catch (const KwError&) {
        if (!cdsMain->IsEmpty())
            cdsMain->First();
    }
    SyncSuspended = false;
    SumsDirty();
    grdFooter->update();
}

// Changes only rows that are already there; a quote for a unit without a row is skipped, as new
// positions come through ApplyDealChanges. Scroll position, current row and sort order are
// restored at the end.
void TfrmUnitStockViewLeaf::ApplyQuoteChanges(const TUnitStockEntities& Records)
{
    if (Records.empty() || !cdsMain->Active())
        return;
    SyncSuspended = true;
    // Taken before any row changes, because moving through the records and sorting can shift what
    // is visible.
    const int top = grdMain->verticalScrollBar()->value();
    const TKwBookmark mark = cdsMain->GetBookmark();
    // A sorted view takes the whole batch in place and sorts once at its end; rows keep
    // their places (and the unit index stays good) until then.
    const bool sorted = cdsMain->IsSorted();
    if (sorted) {
        // Has to be read before the first write, since FollowResort uses it as the state from
        // which the batch started.
        batchResorts_ = cdsMain->Store().Resorts();
        cdsMain->BeginUpdate();
    }
    // A quote's figures go into its row in one write.
    static const char* const kQuoteFields[] = {"en_last_price",         "en_value",        "en_float_profit",
                                               "en_float_profit_ratio", "en_profit_ratio", "en_accumulate_Profit",
                                               "en_updown_ratio"};
    // Same order as kQuoteFields: fields[0] is the column of en_last_price and fields[6] that of
    // en_updown_ratio. The texts.Set calls below rely on it, so a change to one list must be made
    // in the other. Looking the columns up once spares a name search for every record.
    int fields[std::size(kQuoteFields)] = {};
    TKwRowTexts texts = cdsMain->RowTexts();
    bool known = true;
    try {
        for (size_t k = 0; k < std::size(kQuoteFields); ++k)
            fields[k] = cdsMain->FieldByName(QLatin1String(kQuoteFields[k])).Index();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("持仓查询更新行情出错：") + e.message());
        // The method does not return here, because the update, the bookmark and SyncSuspended
        // still have to be put back below.
        known = false;
    }
    for (const TUnitStockStoreEntity* r : Records) {
        if (!known)
            break;
        // Errors are caught per record, so one failing row does not keep the rest of the batch
        // from being shown.
        try {
            const int row = RowOfUnit(qint64(std::llround(r->l_unit_id)));
            if (row < 0)
                continue;
            cdsMain->SetRecNo(row + 1);
            texts.Set(fields[0], r->en_last_price);
            texts.Set(fields[1], r->en_value);
            texts.Set(fields[2], r->en_float_profit);
            texts.Set(fields[3], r->en_float_profit_ratio);
            texts.Set(fields[4], r->en_profit_ratio);
            texts.Set(fields[5], r->en_accumulate_Profit);
            texts.Set(fields[6], UpDownRatio(r->en_last_price, r->en_yesterday_close_price));
            cdsMain->ModifyRecord(texts);
        } catch (const KwError& e) {
            // A write that broke off may leave the row in edit mode; cancelling frees the dataset
            // for the next record.
            if (cdsMain->State() != TKwDataSetState::dsBrowse)
                cdsMain->Cancel();
            WriteDebugLog(QStringLiteral("持仓查询更新行情出错：") + e.message());
        }
    }
    if (sorted) {
        // EndUpdate sorts and signals DataSetChanged while the flag is set, so the constructor's
        // handler keeps the unit index. The flag must go down straight after, or a real reload
        // would be taken for a mere reordering.
        sortingOwnBatch_ = true;
        cdsMain->EndUpdate();
        sortingOwnBatch_ = false;
    }
    try {
        if (!mark.isEmpty())
            cdsMain->GotoBookmark(mark);
    } catch (const KwError&) {
        WriteDebugLog(QStringLiteral("持仓查询处理行情主推RestoreBookmark出错"));
    }
    // The sort reset the grid: its current row (the selection) follows the dataset again.
    if (sorted && grdMain->model() && cdsMain->RecNo() > 0 && cdsMain->RecNo() <= grdMain->model()->rowCount())
        grdMain->setCurrentIndex(grdMain->model()->index(cdsMain->RecNo() - 1, CurrentColumn()));
    // Comes after setCurrentIndex, which may itself scroll the grid to the current row.
    grdMain->verticalScrollBar()->setValue(top);
    SyncSuspended = false;
    SumsDirty();
    grdFooter->update();
}

// Builds the inner select. The columns given as 0, such as en_cost_price and en_invest, are
// placeholders that RecalcQueryRows overwrites. The usable amount is current plus unfrozen minus
// frozen: 1000 + 200 - 300 = 900. :OPER stays in the text as a parameter, bound by QueryHistory.
QString TfrmUnitStockViewLeaf::HistorySql() const
{
    // The pair of table names depends on the range; the rest of the statement is the same for
    // both.
    const bool today = !dialog_ || (dialog_->DateBegin() == Today() && dialog_->DateEnd() == Today());
    const QString units = today ? QStringLiteral("tunitstock") : QStringLiteral("thisunitstock");
    const QString days = today ? QStringLiteral("tassetday") : QStringLiteral("thisassetday");
    return QStringLiteral(
               "select to_char(a.l_date) l_date, a.l_unit_id, a.l_asset_id, a.vc_inter_code, a.l_current_amount,"
               " a.l_current_amount + nvl(a.l_unfrozen_amount, 0) - nvl(a.l_frozen_amount, 0) l_usable_amount,"
               " a.l_frozen_amount, 0 en_cost_price,"
               " sf_avg_price(a.l_fund_id, a.vc_inter_code, a.c_invest_type, 0, 2, 2) en_last_price,"
               " 0 en_invest, a.en_accumulate_Profit, 0 en_float_profit, 0 en_float_profit_ratio,"
               " a.l_buy_amount, a.l_sale_amount, 0 en_value_per_assetvalue, a.c_market_no,"
               " a.en_untransfered_invest, a.en_buy_balance, a.en_buy_fee, a.en_current_cost,"
               " nvl(b.en_current_cash, 0) + nvl(b.en_stock_asset, 0) + nvl(b.en_bond_asset, 0) + nvl(b.en_fund_asset, 0)"
               " + nvl(b.en_other_asset, 0) + nvl(b.en_hg_asset, 0) + nvl(b.en_warrant_asset, 0)"
               " + nvl(b.en_futures_asset, 0) en_asset_value,"
               " a.l_begin_amount, a.en_sale_balance, a.en_sale_fee, a.l_fund_id, a.l_basecombi_id"
               " from %1 a, %2 b, topfundright c"
               " where a.l_asset_id = c.l_asset_id and c.l_operator_no = :OPER and c.c_layer = '2'"
               " and instr(c.vc_rights, '1') > 0"
               " and a.l_asset_id = b.l_asset_id and a.l_date = b.l_date and b.vc_currency_no = 'CNY'"
               " and (a.l_current_amount <> 0 or a.l_buy_amount + a.l_sale_amount <> 0)")
        .arg(units, days);
}

// Builds the outer where clause from the dialog's conditions. An empty condition adds nothing, and
// an invalid one throws a KwError, which QueryHistory shows to the operator instead of running a
// wider query.
QString TfrmUnitStockViewLeaf::HistoryCondition() const
{
    // Always true, so every further part can start with " and ".
    QString cond = QStringLiteral("1 = 1");
    if (!dialog_)
        return cond;
    bool ok = true;
    // Keys "12,15" become " and l_fund_id in (12,15)". An invalid list also skips this branch, so
    // ok is tested separately below to tell it from an empty one.
    if (const QString funds = IntegerList(dialog_->FundKeys(), ok); ok && !funds.isEmpty())
        cond += QStringLiteral(" and l_fund_id in (%1)").arg(funds);
    if (!ok)
        throw KwError(QStringLiteral("基金条件无效: ") + dialog_->FundKeys());
    if (const QString units = IntegerList(dialog_->AssetKeys(), ok); ok && !units.isEmpty())
        cond += QStringLiteral(" and l_asset_id in (%1)").arg(units);
    if (!ok)
        throw KwError(QStringLiteral("资产单元条件无效: ") + dialog_->AssetKeys());
    QStringList markets;
    // A market key must be one letter or digit, so it can be put between quotes as it is: "1,2"
    // becomes in ('1','2').
    static const QRegularExpression oneChar(QStringLiteral("^[0-9A-Za-z]$"));
    for (const QString& m : dialog_->MarketKeys().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!oneChar.match(m.trimmed()).hasMatch())
            throw KwError(QStringLiteral("交易市场条件无效: ") + dialog_->MarketKeys());
        markets << QLatin1Char('\'') + m.trimmed() + QLatin1Char('\'');
    }
    if (!markets.isEmpty())
        cond += QStringLiteral(" and c_market_no in (%1)").arg(markets.join(QLatin1Char(',')));
    // A quote inside the code is doubled so that the SQL text literal does not end early.
    if (const QString code = dialog_->InterCode(); !code.isEmpty())
        cond +=
            QStringLiteral(" and vc_inter_code = '%1'").arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''")));
    // The inner select turned l_date into text, so it is made a number again for the comparison.
    // Both end dates are included.
    cond += QStringLiteral(" and to_number(l_date) between %1 and %2")
                .arg(dialog_->DateBegin().toString(QStringLiteral("yyyyMMdd")),
                     dialog_->DateEnd().toString(QStringLiteral("yyyyMMdd")));
    return cond;
}

// Runs the whole query while the operator waits. The names and market values must be filled before
// EndLoading, because that calls RecalcQueryRows, which needs en_value.
void TfrmUnitStockViewLeaf::QueryHistory()
{
    priceTexts_.Clear();
    BeginLoading(QStringLiteral("正在加载数据..."));
    ShowDataSet(qryBase);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        selectText_ = HistorySql();
        conditionText_ = HistoryCondition();
        QString oper;
        GetOperatorNo(oper);
        qryBase->Close();
        qryBase->SetSQLText(QStringLiteral("select * from (") + selectText_ + QStringLiteral(") where ") + conditionText_ +
                            QStringLiteral(" order by l_date, l_fund_id, l_asset_id, l_basecombi_id"));
        // Grouping commas are removed before the conversion, so "1,024" binds 1024. Text that is
        // not a number binds 0.
        qryBase->ParamByName(QStringLiteral("OPER")).Value = oper.trimmed().remove(QLatin1Char(',')).toInt();
        // Filtering is off before the rows arrive, so FillQueryNames walks the full result.
        qryBase->SetFiltered(false);
        qryBase->Open();
        FillQueryNames();
    } catch (const KwError& e) {
        WriteViewLog(QStringLiteral("加载持仓数据出错:") + e.message());
        // The operator must not take the old rows for the answer.
        ShowMessageBox(QStringLiteral("加载持仓数据出错:") + e.message(), QStringLiteral("提示"));
    }
    // Stands after the catch so that the loading panel and the wait cursor also go away when the
    // query fails.
    EndLoading();
    QApplication::restoreOverrideCursor();
}

// Adds to each query row the names and market value that the SQL does not deliver, and deletes
// rows whose security has no listed asset class.
void TfrmUnitStockViewLeaf::FillQueryNames()
{
    TPositionNames names;
    const QString index = qryBase->IndexFieldNames();
    // Posting into a sorted dataset could move the row being edited and make the loop skip or
    // repeat rows; the sort order is put back at the end.
    qryBase->SetIndexFieldNames(QString());
    static const QString listed = QStringLiteral("12345789");
    qryBase->First();
    while (!qryBase->Eof()) {
        const TStockNames& s = names.Stock(qryBase->FieldByName(QStringLiteral("vc_inter_code")).AsString());
        // The length is tested too because contains() looks for a substring: an empty class or
        // "12" would otherwise pass.
        if (s.AssetClass.size() != 1 || !listed.contains(s.AssetClass)) {
            qryBase->Delete();
            // Next is left out on purpose: after the delete the following row is already the
            // current one.
            continue;
        }
        qryBase->Edit();
        // The amount is cut to a whole number first: 1000.7 at 12.5 gives 1000 * 12.5 = 12500.
        qryBase->FieldByName(QStringLiteral("en_value"))
            .SetValue(double(qint64(qryBase->FieldByName(QStringLiteral("l_current_amount")).AsFloat())) *
                      qryBase->FieldByName(QStringLiteral("en_last_price")).AsFloat());
        qryBase->FieldByName(QStringLiteral("c_asset_class")).SetValue(s.AssetClass);
        qryBase->FieldByName(QStringLiteral("vc_stock_name")).SetValue(s.StockName);
        qryBase->FieldByName(QStringLiteral("vc_report_code")).SetValue(s.ReportCode);
        qryBase->FieldByName(QStringLiteral("vc_currency_name")).SetValue(s.CurrencyName);
        qryBase->FieldByName(QStringLiteral("vc_market_name"))
            .SetValue(names.MarketName(qryBase->FieldByName(QStringLiteral("c_market_no")).AsString()));
        qryBase->FieldByName(QStringLiteral("vc_layout_identify"))
            .SetValue(QString::number(qryBase->FieldByName(QStringLiteral("l_unit_id")).AsInteger()));
        const int asset = int(qryBase->FieldByName(QStringLiteral("l_asset_id")).AsInteger());
        qryBase->FieldByName(QStringLiteral("vc_asset_name")).SetValue(names.AssetName(asset));
        qryBase->FieldByName(QStringLiteral("vc_fund_name"))
            .SetValue(names.FundName(int(qryBase->FieldByName(QStringLiteral("l_fund_id")).AsInteger())));
        qryBase->Post();
        qryBase->Next();
    }
    qryBase->SetIndexFieldNames(index);
}

// Carries each query row through the store's own Recalculate, so cost, profit and ratios follow
// the same formulas as live records. The results are written back and the totals are added up on
// the way.
void TfrmUnitStockViewLeaf::RecalcQueryRows()
{
    // Cleared before the check, so a closed query leaves totals of 0 and not those of the previous
    // result.
    queryFloatTotal_ = queryValueTotal_ = 0;
    if (!qryBase->Active())
        return;
    const QString index = qryBase->IndexFieldNames();
    // The sort is lifted for the same reason as in FillQueryNames: writing a sort field could move
    // the row during the walk.
    qryBase->SetIndexFieldNames(QString());
    const auto get = [this](const char* n) { return qryBase->FieldByName(QString::fromLatin1(n)).AsFloat(); };
    const auto set = [this](const char* n, double v) { qryBase->FieldByName(QString::fromLatin1(n)).SetValue(v); };
    for (qryBase->First(); !qryBase->Eof(); qryBase->Next()) {
        TUnitStockStoreEntity r;
        r.l_current_amount = get("l_current_amount");
        r.l_sale_amount = get("l_sale_amount");
        r.l_buy_amount = get("l_buy_amount");
        r.l_begin_amount = get("l_begin_amount");
        r.en_untransfered_invest = get("en_untransfered_invest");
        r.en_buy_balance = get("en_buy_balance");
        r.en_buy_fee = get("en_buy_fee");
        r.en_sale_balance = get("en_sale_balance");
        r.en_sale_fee = get("en_sale_fee");
        r.en_current_cost = get("en_current_cost");
        // The record keeps the delivered profit apart from the running one; before the calculation
        // both start from the value in the row.
        r.DeliveredAccumulateProfit = r.en_accumulate_Profit = get("en_accumulate_Profit");
        r.en_value = get("en_value");
        r.en_asset_value = get("en_asset_value");
        r.en_value_per_assetvalue = get("en_value_per_assetvalue");
        r.c_stock_type = qryBase->FieldByName(QStringLiteral("c_stock_type")).AsString();
        r.c_position_direction = qryBase->FieldByName(QStringLiteral("c_position_direction")).AsString();
        TUnitStockStoreEntity::Recalculate(r);
        qryBase->Edit();
        set("en_cost_price", RoundToDigits(r.en_cost_price, 4));
        set("en_invest", r.en_invest);
        set("en_float_profit", RoundToDigits(r.en_float_profit, 4));
        set("en_float_profit_ratio", RoundToDigits(r.en_float_profit_ratio, 4));
        set("en_value_per_assetvalue", r.en_value_per_assetvalue);
        set("en_accumulate_Profit", RoundToDigits(r.en_accumulate_Profit, 4));
        set("en_profit_ratio", r.en_profit_ratio);
        set("en_real_profit", RoundToDigits(r.en_real_profit, 4));
        qryBase->Post();
        // The totals take the unrounded figures, so the rounding of single rows does not add up in
        // them.
        queryFloatTotal_ += r.en_float_profit;
        queryValueTotal_ += r.en_value;
    }
    qryBase->SetIndexFieldNames(index);
}

// For query rows the figures are worked out before the loading panel disappears, so the operator
// does not see the placeholder zeros. Store rows go straight to the base class.
void TfrmUnitStockViewLeaf::EndLoading(const QString& text)
{
    if (GridDataSet() == qryBase) {
        RecalcQueryRows();
        imgLoading->hide();
        twcLoading->hide();
    }
    TfrmDataViewLeaf::EndLoading(text);
}

// Refills from data that the store already has, without asking it to load again. The page is set
// first because FillFromStore passes the pager's info to the store.
void TfrmUnitStockViewLeaf::PagerChange(int Page)
{
    pager_->SetCurrentPage(Page);
    BeginLoading();
    FillFromStore(1);
    EndLoading();
    pager_->Rebuild();
    UpdatePageInfo();
}

void TfrmUnitStockViewLeaf::UpdatePageInfo()
{
    pnlFooter->setVisible(paging_ && pager_->Info().PageCount > 1);
    // Height that the rows need, with header and margin: 10 rows of 24 plus a header of 30 plus 40
    // make 310, so a grid 300 high may show a scroll bar and one 320 high may not.
    const int needed = cdsMain->RecordCount() * grdMain->verticalHeader()->defaultSectionSize() +
                       grdMain->horizontalHeader()->height() + 40;
    grdMain->setVerticalScrollBarPolicy(grdMain->height() < needed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    recordTotal_ = pager_->GetRecordCount();
    // Rows in the grid out of the total: a page of 50 from 230 reads "50/230".
    txtPageInfo->setText(QStringLiteral("%1/%2").arg(cdsMain->RecordCount()).arg(recordTotal_));
    // The pager's width changes with its pages, so the label is placed behind it anew each time.
    txtPageInfo->move(pnlPager->x() + pager_->BarWidth() + 6, txtPageInfo->y());
}

void TfrmUnitStockViewLeaf::LoadProfitColors()
{
    LoadProfitLossColors(profit_, loss_);
}

QColor TfrmUnitStockViewLeaf::CellColor(int Row, const QString& Field)
{
    bool coloured = false;
    for (const char* c : kColoured)
        coloured = coloured || Field.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0;
    TKwDataSet* ds = GridDataSet();
    if (!coloured || !ds)
        return QColor();
    const int column = ColumnOf(Field);
    if (column < 0)
        return QColor();
    const double v = ds->ValueAt(Row, column).toDouble();
    return v > 0 ? profit_ : (v < 0 ? loss_ : QColor(Qt::black));
}

// No value leaves the cell's text to the grid, while an empty string blanks the cell. A price
// needs the row's vc_inter_code to find its decimals, so without that column the grid's text
// stays.
std::optional<QString> TfrmUnitStockViewLeaf::CellText(int Row, const QString& Field, const QString& Value)
{
    // Prices by the security's decimals, as the quote panel shows them.
    if (IsField(Field, "EN_LAST_PRICE") || IsField(Field, "EN_COST_PRICE")) {
        TKwDataSet* ds = GridDataSet();
        const int code = ColumnOf(QStringLiteral("vc_inter_code"));
        if (!ds || code < 0 || Value.isEmpty())
            return std::nullopt;
        return priceTexts_.Text(ds->ValueAt(Row, code).toString().trimmed(), Value.toDouble());
    }
    if (!IsField(Field, "L_DATE"))
        return std::nullopt;
    const QString text = Value.trimmed();
    // A date of "0" stands for no date and is shown blank.
    return text.isEmpty() || text == QLatin1String("0") ? QString() : FormatIntDateText(text);
}

// The first call after a change adds up the three kSummed fields over all rows of the shown
// dataset, and later calls read the cache until SumsDirty. A missing column sums to 0, and so does
// a field outside kSummed.
double TfrmUnitStockViewLeaf::SumOf(const QString& FieldName)
{
    TKwDataSet* ds = GridDataSet();
    if (!ds || !ds->Active())
        return 0;
    if (!sumsValid_) {
        sums_.clear();
        for (const char* name : kSummed) {
            const int column = ColumnOf(QString::fromLatin1(name));
            double sum = 0;
            if (column >= 0)
                for (int r = 0; r < ds->RecordCount(); ++r)
                    sum += ds->ValueAt(r, column).toDouble();
            sums_.insert(QString::fromLatin1(name), sum);
        }
        sumsValid_ = true;
    }
    return sums_.value(FieldName.toLower());
}

// A host's caption comes first, then the sums, then the profit ratio; other columns stay blank.
QString TfrmUnitStockViewLeaf::FooterText(const QString& FieldName)
{
    const QString f = FieldName.toLower();
    if (const auto caption = footerCaptions_.constFind(f); caption != footerCaptions_.constEnd())
        return *caption;
    for (const char* name : kSummed)
        if (f == QLatin1String(name))
            return FormatFloatMask(SumOf(f), u"#,###,##0.00");
    if (f.toUpper() == QLatin1String("EN_FLOAT_PROFIT_RATIO")) {
        // The ratio is worked out from the totals, not averaged over the rows: a profit of 50 on a
        // value of 1000 gives 50 * 100 / 1000, shown as 5.000. A total value of zero shows "0".
        const double value = SumOf(QStringLiteral("en_value"));
        return FloatEqual(value, 0) ? QStringLiteral("0")
                                    : FormatFloatMask(SumOf(QStringLiteral("en_float_profit")) * 100 / value, u"#,##0.000");
    }
    return QString();
}

void TfrmUnitStockViewLeaf::grdMainDblClick()
{
    TKwDataSet* ds = GridDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    // Asset and code are copied out before the hooks run, so both get the same position even if
    // the first one moves the current row.
    const int asset = int(ds->FieldByName(QStringLiteral("l_asset_id")).AsInteger());
    const QString code = ds->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    singleHook_.Call(grdMain, asset, code);
    batchHook_.Call(grdMain, asset, code);
}

void TfrmUnitStockViewLeaf::kwbtnPrintClick()
{
    PreviewGridPrint(prntMain, this);
}

void TfrmUnitStockViewLeaf::kwbtnExportClick()
{
    ExportGridByChoice(grdMain, this);
}

void TfrmUnitStockViewLeaf::kwbtnFieldSelectClick()
{
    ShowColumnChooser(grdMain, false, true);
}

// Filters the shown dataset and remembers the text, which FillFromStore applies to later loads and
// ApplyDealChanges restores after a batch. Blank text or a repeat of the current filter changes
// nothing.
void TfrmUnitStockViewLeaf::SetGridFilter(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty() || t == filterText_)
        return;
    // Stored even when no dataset is open, so a host may set its filter before the first load. An
    // error from the filter is not caught here and goes to the host.
    filterText_ = t;
    if (TKwDataSet* ds = GridDataSet(); ds && ds->Active()) {
        ds->SetFiltered(false);
        ds->SetFilter(filterText_);
        ds->SetFiltered(true);
    }
}

}  // namespace orders
