/*
 * Shows positions page by page in a grid and hands the asset and security code of a double-clicked
 * row to a callback. The first show builds the pager; after that a refresh counts the rows and
 * loads a page, while a page turn loads the page alone. Both run between BeginLoad and EndLoad,
 * which share the busy flag, the kept row and the scroll position and must stay paired even when a
 * query throws. Each loaded page is completed with names from the in-memory reference stores and
 * with computed figures before the grid sees it. Cell text is formatted on demand by ShownText,
 * from the same column table that sets titles and order.
 */
#include "instructions/fixedincome/unitstockforinstr.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace instructions {

namespace {

// File and key name the stored column layout together, and both the destructor and LayColumns use
// them. A change to either string, its spelling included, would leave layouts users have already
// saved unread.
const QString kLayoutFile = QStringLiteral("BulkTradeInstr");
const QString kLayoutKey = QStringLiteral("TfrmUnitSotckForInstr_grdMain");

// The grid's columns in their order; a figure with a picture is drawn by it.
const TDataGridColumn kColumns[] = {
    {"vc_stock_name", kwfield::ftString, 0, "证券名称"},
    {"vc_report_code", kwfield::ftString, 0, "证券代码"},
    {"en_last_price", kwfield::ftFloat, 0, "最新价", "#,###,##0.000", 0, false},
    {"en_last_price_show", kwfield::ftFloat, 0, "最新价", "#,###,##0.000"},
    {"en_updown_ratio", kwfield::ftFloat, 0, "涨幅(%)", "###,##0.00"},
    {"en_cost_price", kwfield::ftFloat, 0, "成本价", "#,###,##0.0000"},
    {"en_full_price", kwfield::ftFloat, 0, "全价成本价"},
    {"vc_fund_name", kwfield::ftString, 0, "账户名称"},
    {"vc_asset_name", kwfield::ftString, 0, "单元名称"},
    {"l_current_amount", kwfield::ftFloat, 0, "持仓数量", "#,###,##0"},
    {"en_invest", kwfield::ftFloat, 0, "当前成本", "#,###,##0.00"},
    {"en_full_cost", kwfield::ftFloat, 0, "全价成本"},
    {"en_value", kwfield::ftFloat, 0, "持仓市值(全价)", "#,###,##0.00"},
    {"en_bond_interest", kwfield::ftFloat, 0, "百元债券利息"},
    {"vc_market_name", kwfield::ftString, 0, "交易市场"},
    {"vc_currency_name", kwfield::ftString, 0, "币种"},
    {"en_real_profit", kwfield::ftFloat, 0, "实现盈亏", "#,###,##0.00"},
    {"en_accumulate_Profit", kwfield::ftFloat, 0, "累计盈亏", "#,###,##0.00"},
    {"en_float_profit", kwfield::ftFloat, 0, "浮动盈亏", "#,###,##0.00"},
    {"en_float_profit_ratio", kwfield::ftFloat, 0, "浮盈率(%)", "#,###,##0.00"},
    {"en_profit_ratio", kwfield::ftFloat, 0, "收益率(%)", "#,###,##0.00"},
    {"L_DATE", kwfield::ftInteger, 0, "日期"},
};

// Reference records hold their texts as GBK bytes; a null pointer becomes a null QString, so
// callers need no check of their own.
QString Text(const char* Gbk)
{
    return Gbk ? GbkDecode(Gbk) : QString();
}

}  // namespace

// Builds the queries, model and widgets but opens nothing. The pager and the first load wait for
// showEvent, so filters and page size can be set beforehand without running a query.
TfrmUnitStockForInstr::TfrmUnitStockForInstr(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmUnitStockForInstr"));
    SetCaption(QStringLiteral("持仓查询"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMain, 1);

    qryBase = new TKWQuery(this);
    qryBase->setObjectName(QStringLiteral("qryBase"));
    qryBase->SetQueryName(QStringLiteral("UnitStockForInstr_BulkTrade"));
    qryCount = new TKWQuery(this);
    qryCount->setObjectName(QStringLiteral("qryCount"));
    qryCount->SetQueryName(QStringLiteral("UnitStockForInstrCount_BulkTrade"));
    // Cells as the list shows them, whichever delegate draws them (the skin's among them); the
    // fields the list gives no text of show as stored.
    model_ = new TDataGridModel(qryBase, this);
    model_->SetShowByKind(false);
    // Turns a row and field name into a model index. A field the query does not have gives an
    // invalid index, which ShownText answers without looking at any column.
    const auto at = [this](int Row, const QString& Field) {
        TKwField* f = qryBase->FindField(Field);
        return f ? model_->index(Row, f->Index()) : QModelIndex();
    };
    model_->Text = [this, at](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return ShownText(at(Row, Field));
    };
    model_->Alignment = [this, at](int Row, const QString& Field) -> Qt::Alignment {
        // Must start as false: for an invalid index or a closed query ShownText returns before it
        // writes to the flag.
        bool figure = false;
        ShownText(at(Row, Field), &figure);
        return figure ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment();
    };
    grdMain = new QTableView(pnlMain);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setModel(model_);
    grdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setFrameShape(QFrame::NoFrame);
    // Title clicks sort the loaded page only.
    grdMain->setSortingEnabled(true);
    grdMain->horizontalHeader()->setSortIndicatorShown(true);
    grdMain->verticalHeader()->setDefaultSectionSize(20);
    grdMain->verticalHeader()->hide();
    main->addWidget(grdMain);
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] { grdMainDblClick(); });
    // The table is laid once, with the stored layout over it (LayColumns): a page turned keeps
    // what the user made of the columns.
    for (const TDataGridColumn& c : kColumns)
        model_->SetFieldTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));

    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(41);
    outer->addWidget(pnlFooter);
    pnlPager = new QWidget(pnlFooter);
    pnlPager->setObjectName(QStringLiteral("pnlPager"));
    pnlPager->setGeometry(0, 4, 600, 24);
    txtPageInfoCount = new QLabel(QStringLiteral("0 (笔)"), pnlFooter);
    txtPageInfoCount->setObjectName(QStringLiteral("txtPageInfoCount"));
    txtPageInfoCount->move(50, 0);
    // Stays hidden until UpdatePageInfo finds rows on the page.
    pnlFooter->hide();
}

TfrmUnitStockForInstr::~TfrmUnitStockForInstr()
{
    try {
        // A form closed before its first load has never had its columns arranged; saving then
        // would overwrite the user's stored layout with the raw one. The grid is still alive here,
        // as child widgets go only after this body has run.
        if (laid_)
            SaveGridLayout(grdMain, kLayoutFile, kLayoutKey);
    } catch (const std::exception&) {
        // a layout that cannot be kept is not worth a failure at closing
    }
    delete FPagerSqlInfo;
    if (FBusy)
        QApplication::restoreOverrideCursor();
}

// Text that is not a number gives 0 through toInt.
int TfrmUnitStockForInstr::OperatorNo() const
{
    QString no;
    GetOperatorNo(no);
    return no.trimmed().toInt();
}

TPositionFilters TfrmUnitStockForInstr::Filters() const
{
    return filters_;
}

void TfrmUnitStockForInstr::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not reload the list. A show made by the program reloads it every time.
    if (Event->spontaneous())
        return;
    // The pager has to exist before RefreshPositions, which returns at once without it.
    if (FFirstShow) {
        FPagerSqlInfo = new TPagerSqlInfo;
        FPager = new TPager(pnlPager, FPagerSqlInfo);
        FPager->SetPageSize(FPageSize);
        FPager->OnPageSql = [this](TPager*, const QString&) { OnPageChange(); };
        // Puts the label's bottom edge at 28, level with the pager panel, which starts at 4 and is
        // 24 high. A label 16 high gets its top at 12.
        txtPageInfoCount->move(txtPageInfoCount->x(), 28 - txtPageInfoCount->height());
    }
    RefreshPositions();
    // Cleared only after the first load, so that page callbacks raised while the pager is being
    // set up are turned away by OnPageChange and do not load the page a second time.
    FFirstShow = false;
}

// A call during a running load is dropped, not queued. Before the first show there is no pager and
// nothing happens; filters set by then are used by the first load.
void TfrmUnitStockForInstr::RefreshPositions()
{
    if (FBusy || !FPager)
        return;
    BeginLoad();
    try {
        CountRows();
        LoadPage();
    } catch (...) {
        // A failing count or page still ends the load, so later refreshes run.
        EndLoad();
        throw;
    }
    EndLoad();
}

// Loads the chosen page without counting again, so the total stays the one CountRows last found.
void TfrmUnitStockForInstr::OnPageChange()
{
    if (FFirstShow || FBusy)
        return;
    BeginLoad();
    try {
        LoadPage();
    } catch (...) {
        EndLoad();
        throw;
    }
    EndLoad();
}

// Column '1' filters by fund, '2' by asset and '3' by invest type. An empty value removes that
// filter and leaves the other two in place. An unknown column changes no filter, but the list is
// still refreshed.
void TfrmUnitStockForInstr::SetFilter(QChar Column, const QString& Value)
{
    const auto item = [&](const char* Name) {
        return Value.isEmpty() ? QString() : PositionFilterItem(QLatin1String(Name), Value);
    };
    if (Column == QLatin1Char('1'))
        filters_.Fund = item("l_fund_id");
    else if (Column == QLatin1Char('2'))
        filters_.Asset = item("l_asset_id");
    else if (Column == QLatin1Char('3'))
        filters_.InvestType = item("c_invest_type");
    RefreshPositions();
}

void TfrmUnitStockForInstr::SetPageSize(int Size)
{
    // A size of 0 or less becomes 1, since the page arithmetic needs a positive size. Before the
    // first show only the field is set, and showEvent passes it to the pager.
    FPageSize = std::max(1, Size);
    if (FPager)
        FPager->SetPageSize(FPageSize);
}

void TfrmUnitStockForInstr::SetShowZeroAmount(bool Show)
{
    // Stored only; it takes effect at the next load. Count and page conditions both read it, so
    // the total and the rows follow the same rule.
    FShowZero = Show;
}

void TfrmUnitStockForInstr::SetFooterCaption(const QString& FieldName, const QString& Text)
{
    footers_.insert(FieldName.toLower(), Text);
}

void TfrmUnitStockForInstr::BeginLoad()
{
    FBusy = true;
    grdMain->setEnabled(false);
    // Held until EndUpdate in EndLoad, across the closing, reopening and filling of the query.
    qryBase->BeginUpdate();
    // Has to be read before LoadPage closes the query. -1 means there was nothing to keep, and
    // EndLoad then picks the first row and leaves the scroll bar alone.
    keptRow_ = qryBase->Active() && !qryBase->IsEmpty() ? grdMain->currentIndex().row() : -1;
    keptScroll_ = grdMain->verticalScrollBar()->value();
}

void TfrmUnitStockForInstr::CountRows()
{
    qryCount->Close();
    qryCount->SetQueryCondition(PositionCountCondition(OperatorNo(), Filters(), FShowZero));
    qryCount->Open();
    // Stays 0 if the count query returns no row; if it returned several, the last would count.
    int total = 0;
    for (qryCount->First(); !qryCount->Eof(); qryCount->Next())
        total = int(qryCount->FieldByName(QStringLiteral("l_total_count")).AsInteger());
    qryCount->Close();
    FPager->SetRecordCount(total);
    FPager->SetPageSize(FPageSize);
    const int page = std::max(1, FPager->Info().CurrentPage);
    // After a filter change the current page may lie beyond the new total. Any answer other than
    // the current page sends the list to page 1; the returned number itself is not used. This must
    // happen before LoadPage, which reads CurrentPage.
    if (PositionPageAfterCount(page, FPageSize, total) != page)
        FPager->Info().CurrentPage = 1;
}

void TfrmUnitStockForInstr::LoadPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so each set needs its own restore. The destructor does
    // it on every way out, including a throw from Open.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    qryBase->Close();
    const int page = std::max(1, FPager->Info().CurrentPage);
    qryBase->SetQueryCondition(PositionPageCondition(OperatorNo(), Filters(), page, FPageSize, FShowZero));
    qryBase->Open();
    // Runs once per Open, straight after it, since some fields it writes are also its inputs.
    FillComputedFields();
    // UpdatePageInfo uses this count to decide whether the footer is shown and what it says.
    FRowsOnPage = qryBase->RecordCount();
}

void TfrmUnitStockForInstr::FillComputedFields()
{
    TKWQuery* q = qryBase;
    if (!q->Active() || q->IsEmpty())
        return;
    // Looks up each field's position once for the whole page instead of once per row. -1 marks a
    // field the query lacks: it then reads as 0 or empty text, and put skips it when writing.
    const auto slot = [q](const char* Name) {
        TKwField* f = q->FindField(QLatin1String(Name));
        return f ? f->Index() : -1;
    };
    const int fCurrent = slot("l_current_amount"), fBegin = slot("l_begin_amount"), fBuy = slot("l_buy_amount"),
              fSale = slot("l_sale_amount"), fLast = slot("en_last_price"), fClose = slot("EN_YESTERDAY_CLOSE_PRICE"),
              fBuyBalance = slot("en_buy_balance"), fBuyFee = slot("en_buy_fee"), fSaleBalance = slot("en_sale_balance"),
              fSaleFee = slot("en_sale_fee"), fCurrentCost = slot("en_current_cost"),
              fInterestInvest = slot("EN_INTEREST_INVEST"), fUntransfered = slot("en_untransfered_invest"),
              fStockType = slot("c_stock_type"), fDirection = slot("c_position_direction"),
              fAccumulate = slot("en_accumulate_Profit"), fReal = slot("en_real_profit"), fCode = slot("vc_inter_code"),
              fMarket = slot("c_market_no"), fAsset = slot("l_asset_id");
    const int fName = slot("vc_stock_name"), fReport = slot("vc_report_code"), fClass = slot("c_asset_class"),
              fMarketName = slot("vc_market_name"), fCurrency = slot("vc_currency_name"), fFundName = slot("vc_fund_name"),
              fAssetName = slot("vc_asset_name"), fValue = slot("en_value"), fCostPrice = slot("en_cost_price"),
              fInvest = slot("en_invest"), fFloat = slot("en_float_profit"), fFloatRatio = slot("en_float_profit_ratio"),
              fProfitRatio = slot("en_profit_ratio"), fUpDown = slot("en_updown_ratio"),
              fPerAsset = slot("en_value_per_assetvalue"), fFullCost = slot("en_full_cost"),
              fFullPrice = slot("en_full_price"), fBondInterest = slot("en_bond_interest");
    const auto number = [q](int Row, int Field) { return Field < 0 ? 0.0 : q->ValueAt(Row, Field).toDouble(); };
    const auto text = [q](int Row, int Field) { return Field < 0 ? QString() : q->TextAt(Row, Field).trimmed(); };

    // The stores are held for the whole pass. Any of them may be unavailable, hence the get()
    // check before every lookup below.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IFundInfo> funds("FundInfo");
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    const QString indexName = q->IndexName();
    // Fields rewritten below can be the ones the rows are sorted by, so the index is taken off
    // during the pass and put back afterwards.
    q->SetIndexName(QString());
    q->ModifyRows([&](int Row, TKwRowTexts& Out) {
        TPositionRow r;
        r.CurrentAmount = number(Row, fCurrent);
        r.BeginAmount = number(Row, fBegin);
        r.BuyAmount = number(Row, fBuy);
        r.SaleAmount = number(Row, fSale);
        r.LastPrice = number(Row, fLast);
        r.YesterdayClose = number(Row, fClose);
        r.BuyBalance = number(Row, fBuyBalance);
        r.BuyFee = number(Row, fBuyFee);
        r.SaleBalance = number(Row, fSaleBalance);
        r.SaleFee = number(Row, fSaleFee);
        r.CurrentCost = number(Row, fCurrentCost);
        r.InterestInvest = number(Row, fInterestInvest);
        r.UntransferedInvest = number(Row, fUntransfered);
        r.StockType = text(Row, fStockType);
        r.PositionDirection = text(Row, fDirection);
        // Accumulated and real profit are both read here and written back below. A second pass
        // over the same rows would start from the results of the first, not from the query's
        // values.
        r.AccumulateProfit = number(Row, fAccumulate);
        r.RealProfit = number(Row, fReal);
        const QString code = text(Row, fCode);
        // Missing reference records leave the names empty; the figures still come.
        QString name, report, currencyName, marketName, assetName, fundName;
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(code) : nullptr) {
            // The asset class comes from the stock record, not from the query, and has to be in
            // place before FillPositionFigures is called.
            r.AssetClass = Text(s->AssetClass);
            name = Text(s->Name);
            report = Text(s->ReportCode);
            if (currencies.get())
                currencies->GetCurrencyName(Text(s->Currency), currencyName);
        }
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(code) : nullptr)
            r.BondInterestPer100 = b->Interest;
        if (const RMarketinfo* m = markets.get() ? markets->GetMarket(text(Row, fMarket)) : nullptr)
            marketName = Text(m->Name);
        // The fund is reached through the asset's FundId, so without an asset record the fund name
        // stays empty as well.
        if (const RAsset* a = assets.get() ? assets->GetAsset(int(number(Row, fAsset))) : nullptr) {
            assetName = Text(a->AssetName);
            if (const RFundinfo* f = funds.get() ? funds->GetFund(a->FundId) : nullptr)
                fundName = Text(f->FundName);
        }
        // Needs all inputs above and fills the result members written out below; the order of
        // reading, computing and putting must stay.
        FillPositionFigures(r);
        const auto put = [&Out](int Field, const QVariant& V) {
            if (Field >= 0)
                Out.Set(Field, V);
        };
        put(fName, name);
        put(fReport, report);
        put(fClass, r.AssetClass);
        put(fMarketName, marketName);
        put(fCurrency, currencyName);
        put(fFundName, fundName);
        put(fAssetName, assetName);
        put(fValue, r.Value);
        put(fCostPrice, r.CostPrice);
        put(fInvest, r.Invest);
        put(fReal, r.RealProfit);
        put(fFloat, r.FloatProfit);
        put(fFloatRatio, r.FloatProfitRatio);
        put(fPerAsset, r.ValuePerAssetValue);
        put(fAccumulate, r.AccumulateProfit);
        put(fProfitRatio, r.ProfitRatio);
        put(fUpDown, r.UpDownRatio);
        // A figure that does not apply is stored as empty text, not as 0, so that ShownText can
        // tell it apart from a real zero. The same holds for the next two.
        put(fFullCost, r.FullCost ? QVariant(*r.FullCost) : QVariant(QString()));
        put(fFullPrice, r.FullPrice ? QVariant(*r.FullPrice) : QVariant(QString()));
        put(fBondInterest, r.BondInterest ? QVariant(*r.BondInterest) : QVariant(QString()));
    });
    q->SetIndexName(indexName);
    q->First();
}

// Needs an open query, because the columns are its fields, and therefore runs from EndLoad and not
// from the constructor. It does its work once; later pages leave the user's widths and order
// untouched.
void TfrmUnitStockForInstr::LayColumns()
{
    if (laid_ || !qryBase->Active())
        return;
    laid_ = true;
    QHeaderView* header = grdMain->horizontalHeader();
    // Everything is hidden first, so fields the query returns for computing only, and that the
    // column table does not list, never appear.
    for (int c = 0; c < qryBase->FieldCount(); ++c)
        grdMain->setColumnHidden(c, true);
    int visual = 0;
    for (const TDataGridColumn& col : kColumns) {
        TKwField* f = qryBase->FindField(QLatin1String(col.field));
        if (!f)
            continue;
        // moveSection takes visual positions while the field index is a logical one, and each move
        // shifts the others, so the current position is asked for anew each time. If the first
        // column's field is at 5, it moves from 5 to 0 and the field formerly at 0 is now at 1. A
        // field missing from the query uses up no position.
        header->moveSection(header->visualIndex(f->Index()), visual++);
        grdMain->setColumnHidden(f->Index(), !col.shown);
    }
    // Comes last so that the stored layout overrides the default order and visibility.
    RestoreGridLayout(grdMain, kLayoutFile, kLayoutKey);
}

// Runs after failed loads too, which is why the query is checked again before a row is selected.
// The order matters: the pager is rebuilt before UpdatePageInfo reads its bar width, and updates
// are released before columns and selection are touched.
void TfrmUnitStockForInstr::EndLoad()
{
    if (FPager)
        FPager->Rebuild();
    UpdatePageInfo();
    qryBase->EndUpdate();
    LayColumns();
    if (qryBase->Active() && !qryBase->IsEmpty()) {
        // With row 7 kept and only 5 rows on the new page, the selection falls back to row 0.
        const int row = keptRow_ >= 0 && keptRow_ < model_->rowCount() ? keptRow_ : 0;
        grdMain->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Set after the selection, because making a row current can itself scroll the view.
        if (keptRow_ >= 0)
            grdMain->verticalScrollBar()->setValue(keptScroll_);
    }
    grdMain->setEnabled(true);
    // Cleared last, so that signals raised by the steps above cannot start another load.
    FBusy = false;
}

void TfrmUnitStockForInstr::UpdatePageInfo()
{
    if (FRowsOnPage <= 0 || !FPager) {
        pnlFooter->hide();
        return;
    }
    const TPositionPageInfo info = PositionPageInfo(FRowsOnPage, std::max(1, FPager->Info().CurrentPage), FPageSize,
                                                    FPager->GetRecordCount());
    txtPageInfoCount->setText(info.Text);
    // The label must take its new size before its height is used to align its bottom edge at 28.
    // Its left edge follows the pager's bar, whose width can change with the number of pages.
    txtPageInfoCount->adjustSize();
    txtPageInfoCount->move(pnlPager->x() + FPager->BarWidth() + info.OffsetFromPagerEdge, 28 - txtPageInfoCount->height());
    pnlFooter->show();
}

// By the column's picture; the three optional figures "N/A" when empty; the date yyyymmdd as
// year-month-day.
QString TfrmUnitStockForInstr::ShownText(const QModelIndex& Index, bool* Figure) const
{
    // Calls the base model's data on purpose. The grid model's own data goes through the Text
    // callback, which leads back to this method and would recurse without end.
    const QVariant v = model_->TKwDataSetModel::data(Index, Qt::DisplayRole);
    if (!Index.isValid() || !qryBase->Active() || Index.column() >= qryBase->FieldCount())
        return v.toString();
    const QString name = qryBase->Fields(Index.column()).FieldName().toUpper();
    const bool empty = v.isNull() || v.toString().trimmed().isEmpty();
    const auto optional = [&]() -> std::optional<double> {
        if (empty)
            return std::nullopt;
        return v.toDouble();
    };
    // The optional figures and the date return before the flag is raised, so just the columns with
    // a mask are right-aligned.
    if (Figure)
        *Figure = false;
    if (IsField(name, "EN_FULL_COST"))
        return PositionFullCostText(optional());
    if (IsField(name, "EN_FULL_PRICE"))
        return PositionFullPriceText(optional());
    if (IsField(name, "EN_BOND_INTEREST"))
        return PositionBondInterestText(optional());
    if (IsField(name, "L_DATE")) {
        const QString d = v.toString().trimmed();
        // 20270106 becomes 2027-01-06; a text of any other length is shown unchanged.
        return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
    }
    for (const TDataGridColumn& c : kColumns)
        if (c.format[0] != 0 && name.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) {
            // Raised even for an empty cell, so the alignment of a column does not vary with its
            // content.
            if (Figure)
                *Figure = true;
            return empty ? QString() : FormatFloatMask(v.toDouble(), QString::fromLatin1(c.format));
        }
    return v.toString();
}

void TfrmUnitStockForInstr::grdMainDblClick()
{
    if (!qryBase->Active() || qryBase->IsEmpty() || !onChosen_)
        return;
    // Without a current cell the row is -1 and the first row is taken.
    const int row = std::max(0, grdMain->currentIndex().row());
    TKwField* asset = qryBase->FindField(QStringLiteral("l_asset_id"));
    TKwField* code = qryBase->FindField(QStringLiteral("vc_inter_code"));
    // Both fields are needed to identify the position, so if either is missing nothing is reported
    // to the callback.
    if (!asset || !code || row >= qryBase->RecordCount())
        return;
    onChosen_(int(qryBase->ValueAt(row, asset->Index()).toLongLong()), qryBase->TextAt(row, code->Index()).trimmed());
}

}  // namespace instructions
