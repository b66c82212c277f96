/*
 * Shows the operator's futures positions in a grid and hands a chosen row to whoever set the row
 * callback. Showing the pane queues a set-up step that builds a condition from the check boxes,
 * opens the named query, then orders, restores and hides columns. The dataset, its grid model and
 * the grid share one set of rows, so reading a row moves the dataset's current record. Column work
 * needs an opened query, because the grid has no sections before the fields arrive. The free
 * functions at the top turn operator parameters and column tables into the values the pane works
 * with.
 */
#include "futures/holdings/futureholdings.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "futures/services/futurepublic.h"
#include "orders/desk/gethqservice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace futures {

// ---- holdings --------------------------------------------------------------------------

namespace {

// Outer blanks are cut here, so text parameters reach the record trimmed and the number and flag
// readers get the same form.
QString Param(const QString& Section, const char* Key)
{
    QString v;
    GetOperatorParam(Section, QLatin1String(Key), QString(), v);
    return v.trimmed();
}

}  // namespace

// " TRUE " and "1" switch on; "yes" or "01" do not, because the trimmed text is compared whole.
bool ParamFlag(const QString& Text)
{
    const QString t = Text.trimmed().toLower();
    return t == u"1" || t == u"true";
}

// "1,200" gives 1200. "12.5" gives 0, not 12, because toInt rejects the whole text, and so does a
// number too large for an int.
int ParamInt(const QString& Text)
{
    bool ok = false;
    const int v = QString(Text).remove(QLatin1Char(',')).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Reads each entry with its own parameter call under a key spelled like the field. An unreadable
// number or flag becomes 0 or false without an error, so a caller cannot tell it from a stored 0.
RKPCang LoadKPCang(const QString& Section)
{
    RKPCang p;
    const auto text = [&](const char* k) { return Param(Section, k); };
    const auto number = [&](const char* k) { return ParamInt(Param(Section, k)); };
    const auto flag = [&](const char* k) { return ParamFlag(Param(Section, k)); };
    p.sBuyKCEntr = text("sBuyKCEntr");
    p.chkShowHoldingStock = flag("chkShowHoldingStock");
    p.iBuyKCEntr = number("iBuyKCEntr");
    p.sSaleKCEntr = text("sSaleKCEntr");
    p.iSaleKCEntr = number("iSaleKCEntr");
    p.chkKCSecond = flag("chkKCSecond");
    p.chkKCSuccess = flag("chkKCSuccess");
    p.sBuyPCEntr = text("sBuyPCEntr");
    p.iBuyPCEntr = number("iBuyPCEntr");
    p.sSalePCEntr = text("sSalePCEntr");
    p.iSalePCEntr = number("iSalePCEntr");
    p.chkPCSecond = flag("chkPCSecond");
    p.chkPCSuccess = flag("chkPCSuccess");
    p.sBuyKCBase = text("sBuyKCBase");
    p.sSaleKCBase = text("sSaleKCBase");
    p.sBuyPCBase = text("sBuyPCBase");
    p.sSalePCBase = text("sSalePCBase");
    p.iBuyKCBase = number("iBuyKCBase");
    p.iSaleKCBase = number("iSaleKCBase");
    p.iBuyPCBase = number("iBuyPCBase");
    p.iSalePCBase = number("iSalePCBase");
    p.rbSCMethod = number("rbSCMethod");
    p.chkMoneyUnit = flag("chkMoneyUnit");
    return p;
}

// With only CN and DL set, the market clause becomes "c_market_no in ('#' ,'7','9')". With no box
// set, the clause names the four markets outright, so an empty choice widens the list instead of
// emptying it.
QString HoldingQueryCondition(const QString& OperatorNo, bool CN, bool SH, bool ZZ, bool DL, bool ShowZero)
{
    QString markets;
    if (CN || SH || ZZ || DL) {
        // '#' matches no market and keeps the list well formed.
        markets = QStringLiteral(" c_market_no  in ('#' ");
        if (CN)
            markets += QStringLiteral(",'7'");
        if (SH)
            markets += QStringLiteral(",'3'");
        if (ZZ)
            markets += QStringLiteral(",'4'");
        if (DL)
            markets += QStringLiteral(",'9'");
        markets += QStringLiteral(") ");
    } else {
        markets = QStringLiteral("c_market_no in ('3','4','7','9')");
    }
    // The clauses are joined by the character 0x01, not by "and". A new clause must be put behind
    // the same separator.
    const QChar sep(0x01);
    QString c = QStringLiteral("l_operator_no=") + OperatorNo + QLatin1Char(' ') + sep + markets;
    if (!ShowZero)
        c += QLatin1Char(' ') + sep + QStringLiteral(" l_current_amount <> 0 ");
    return c;
}

namespace {

// The shown texts of the coded columns the table does not name: the side (none on the
// margin-loan market "Y"), prices by the contract's tick, and the compact pane's "N/A" for the
// other side's figures.
TDataGridModel* MakeHoldingModel(TKwDataSet* Rows, bool Lite, QObject* Parent)
{
    // Parent owns the model, and the text hook lives inside the model, so the captured pointer
    // stays valid as long as the hook can run.
    auto* m = new TDataGridModel(Rows, Parent);
    // Each test either returns a finished text or falls through to the next. A code the dictionary
    // does not know is shown as it came, so the cell never turns blank for lack of a name.
    m->Text = [m, Lite](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        // the compact pane's table leaves the type out, its chooser may still show it
        if (IsField(Field, "C_INVEST_TYPE")) {
            const QString name = DictionaryName(40351, Value);
            return name.isEmpty() ? Value : name;
        }
        if (IsField(Field, "C_POSITION_FLAG")) {
            // The market is read raw from the same row, since its shown text is a name and would
            // not equal "Y". The test stands before the dictionary lookup, which would otherwise
            // put a side in the cell.
            if (m->Raw(Row, QLatin1StringView("c_market_no")) == u"Y")
                return QStringLiteral("---");
            const QString name = DictionaryName(40350, Value);
            return name.isEmpty() ? Value : name;
        }
        // prices by the contract's tick, grouped as the quote list shows them
        if (IsField(Field, "EN_LAST_PRICE") || IsField(Field, "EN_AVG_COST") || IsField(Field, "EN_AVG_BUY_PRICE"))
            return FormatGroupedPriceByTick(Value.toDouble(),
                                            GetFutureTick(m->Raw(Row, QLatin1StringView("vc_inter_code"))));
        if (Lite) {
            const bool buy = IsField(Field, "L_TOTAL_BUY") || IsField(Field, "L_TODAY_BUY");
            const bool sale = IsField(Field, "L_TOTAL_SALE") || IsField(Field, "L_TODAY_SALE");
            // A row with side "2" shows "N/A" in its two buy columns and keeps its sale figures;
            // side "1" is the reverse. Other sides keep all four figures.
            if (buy || sale) {
                const QString side = m->Raw(Row, QLatin1StringView("c_position_flag"));
                if ((buy && side == u"2") || (sale && side == u"1"))
                    return QStringLiteral("N/A");
            }
        }
        return std::nullopt;
    };
    // the table's coded columns are named by their value alone
    m->SetCaptionFields({u"C_INVEST_TYPE"_qs, u"C_MARKET_NO"_qs, u"L_ASSET_ID"_qs});
    return m;
}

QAbstractButton* Button(QWidget* Panel, const char* Name, const char* Caption, int Left, int Width)
{
    // The buttons sit at fixed positions without a layout, which lets PlaceButtons move them
    // later. Top 2 and height 22 fit the panel's fixed height of 26.
    auto* b = new QToolButton(Panel);
    b->setObjectName(QLatin1String(Name));
    b->setText(QString::fromUtf8(Caption));
    b->setGeometry(Left, 2, Width, 22);
    return b;
}

QCheckBox* Check(QWidget* Panel, const char* Name, const char* Caption)
{
    auto* c = new QCheckBox(QString::fromUtf8(Caption), Panel);
    c->setObjectName(QLatin1String(Name));
    // The panel must already have its layout when this runs; the constructor creates the
    // QHBoxLayout before the first box.
    Panel->layout()->addWidget(c);
    return c;
}

}  // namespace

// A field's index in the dataset also serves as the grid's logical column, so callers pass the
// result straight to the header and to the width and hide calls. The first match wins.
int FieldColumn(TKwDataSet& Rows, const QString& Field)
{
    for (int c = 0; c < Rows.FieldCount(); ++c)
        if (Rows.Fields(c).FieldName().compare(Field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ApplyHoldingColumns(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns)
{
    InstallColumns(Grid, Model, Columns);
    OrderHoldingColumns(Grid, *Model->DataSet(), Columns);
}

void OrderHoldingColumns(QTableView* Grid, TKwDataSet& Rows, std::span<const TDataGridColumn> Columns)
{
    QHeaderView* header = Grid->horizontalHeader();
    int place = 0;
    // Sections left of place are already settled, and each move brings one from further right, so
    // earlier columns stay put. A field the rows lack uses no place: if the second of three is
    // missing, the third lands at position 1. Fields outside the table end up behind the listed
    // ones.
    for (const TDataGridColumn& col : Columns) {
        const int c = FieldColumn(Rows, QLatin1String(col.field));
        if (c >= 0)
            header->moveSection(header->visualIndex(c), place++);
    }
}

// Widens columns only and never narrows them. Grids without a dataset model, without shown columns
// or without spare width are left as they are.
void AdaptGridColumns(QTableView* Grid, const std::vector<std::pair<QString, int>>& Columns)
{
    auto* model = qobject_cast<TKwDataSetModel*>(Grid->model());
    if (!model || !model->DataSet())
        return;
    TKwDataSet& rows = *model->DataSet();
    int used = 0;
    std::vector<int> visible, shared;
    for (int c = 0; c < rows.FieldCount(); ++c)
        if (!Grid->isColumnHidden(c)) {
            used += Grid->columnWidth(c);
            visible.push_back(c);
        }
    // A viewport of 500 with shown columns totalling 300 leaves 150 to share.
    const int free = Grid->viewport()->width() - 50 - used;
    if (free <= 0 || used <= 0)
        return;
    for (const auto& [field, kind] : Columns) {
        const int c = FieldColumn(rows, field);
        if (kind == 3 && c >= 0 && !Grid->isColumnHidden(c))
            shared.push_back(c);
    }
    const std::vector<int>& widen = shared.empty() ? visible : shared;
    int base = 0;
    for (int c : widen)
        base += Grid->columnWidth(c);
    if (base <= 0)
        return;
    int given = 0;
    for (size_t i = 0; i < widen.size(); ++i) {
        const int c = widen[i];
        // Integer division drops fractions, so the last column takes the remainder and the sum
        // comes out exact. Three columns of 50 sharing 100 get 33, 33 and 34.
        const int extra = i + 1 == widen.size() ? free - given : free * Grid->columnWidth(c) / base;
        given += extra;
        Grid->setColumnWidth(c, Grid->columnWidth(c) + extra);
    }
}

TfrmStockHolding::TfrmStockHolding(QWidget* owner) : TfrmStockHolding(owner, false)
{
    // The array is static because the pane keeps only a span over it and reads it again after
    // later loads.
    static const TDataGridColumn columns[] = {
        {.field = "vc_report_code", .title = "合约代码", .width = 80},
        {.field = "vc_stock_name", .title = "合约名称", .width = 77},
        {.field = "vc_fund_code", .title = "账户编号", .shown = false, .width = 60},
        {.field = "vc_fund_name", .title = "账户名称", .width = 86},
        {.field = "l_asset_id", .title = "单元", .width = 74, .names = TColumnNames::Asset},
        {.field = "vc_combi_no", .title = "组合编号", .shown = false, .width = 60},
        {.field = "vc_combi_name", .title = "组合名称", .shown = false, .width = 60},
        {.field = "c_invest_type", .title = "投资类型", .width = 76},
        {.field = "c_market_no", .title = "交易市场", .width = 86, .names = TColumnNames::Market},
        {.field = "c_position_flag", .title = "多空", .width = 89},
        {.field = "l_current_amount", .title = "当前持仓", .width = 77},
        {.field = "l_available_amount", .title = "可平数量", .width = 73},
        {.field = "en_dsyk", .title = "盯市盈亏", .width = 79},
        {.field = "en_avg_cost", .title = "成本价", .width = 76},
        {.field = "en_last_price", .title = "最新价", .width = 63},
        {.field = "en_avg_buy_price", .title = "今开仓成本价", .width = 109},
        {.field = "L_KIND_NO", .title = "L_KIND_NO", .shown = false, .width = 40},
        {.field = "l_buy_amount", .title = "当日买入量", .shown = false, .width = 60},
    };
    UseColumns(columns);
}

TfrmStockHolding::TfrmStockHolding(QWidget* owner, bool Lite) : QWidget(owner), kwqryHolding(std::make_unique<TKwDataSet>())
{
    setObjectName(QStringLiteral("frmStockHolding"));
    setWindowTitle(QStringLiteral("持仓查询"));
    kwqryHolding->setObjectName(QStringLiteral("kwqryHolding"));
    // A pass of pushed deals or a quote tick repaints the rows it rewrote and keeps the
    // trader's selection.
    kwqryHolding->SetRowWiseUpdates(true);
    // money and amounts with their separators (margins, profits) by their kind
    model_ = MakeHoldingModel(kwqryHolding.get(), Lite, this);
    auto* body = new QWidget(this);
    dbgrHolding = MakeDataGrid(body, QStringLiteral("dbgrHolding"),
                               {.model = model_,
                                .selection = QAbstractItemView::ExtendedSelection,
                                .rowHeader = true,
                                .rowHeight = 20,
                                .fill = true});
    dbgrHolding->setSortingEnabled(true);
    // The pane's columns are placed in order as soon as the rows bring them, before the pane's
    // set-up that follows its show, and again after a reload has taken them away.
    connect(dbgrHolding->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this](int Before, int Now) {
        // Only the step from no sections to some triggers the ordering. A change between two
        // non-zero counts leaves the order on screen alone.
        if (Before == 0 && Now > 0 && !columns_.empty())
            OrderHoldingColumns(dbgrHolding, *kwqryHolding, columns_);
    });
    connect(dbgrHolding, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Choose(i.row()); });
    pnlbottom = new QWidget(this);
    pnlbottom->setObjectName(QStringLiteral("pnlbottom"));
    pnlbottom->setFixedHeight(26);
    btnClosePosition = Button(pnlbottom, "btnClosePosition", "平仓", 0, 50);
    btnBackhand = Button(pnlbottom, "btnBackhand", "反手", 55, 50);
    btnLockPosition = Button(pnlbottom, "btnLockPosition", "锁仓", 110, 50);
    btnMovePosition = Button(pnlbottom, "btnMovePosition", "移仓", 165, 50);
    btnCloseAllPosition = Button(pnlbottom, "btnCloseAllPosition", "全部平仓", 220, 75);
    connect(btnClosePosition, &QAbstractButton::clicked, this, [this] { btnClosePositionClick(); });
    connect(btnCloseAllPosition, &QAbstractButton::clicked, this, [this] { btnCloseAllPositionClick(); });
    connect(btnLockPosition, &QAbstractButton::clicked, this, [this] { btnLockPositionClick(); });
    pnlSelect = new QWidget(this);
    pnlSelect->setObjectName(QStringLiteral("pnlSelect"));
    new QHBoxLayout(pnlSelect);
    chkShowCNMarket = Check(pnlSelect, "chkShowCNMarket", "中金合约");
    chkShowSHMarket = Check(pnlSelect, "chkShowSHMarket", "上期合约");
    chkShowZZMarket = Check(pnlSelect, "chkShowZZMarket", "郑商合约");
    chkShowDLMarket = Check(pnlSelect, "chkShowDLMarket", "大商合约");
    chkHideZero = Check(pnlSelect, "chkHideZero", "零持仓");
    // The slot goes through the virtual RefreshHoldings, so a derived pane's own refresh runs when
    // a box changes.
    for (QCheckBox* c : {chkShowCNMarket, chkShowSHMarket, chkShowZZMarket, chkShowDLMarket, chkHideZero})
        connect(c, &QCheckBox::toggled, this, [this] { RefreshHoldings(); });
    // The box panel stays hidden: the pane lists all four exchanges.
    pnlSelect->hide();
    for (QCheckBox* c : {chkShowCNMarket, chkShowSHMarket, chkShowZZMarket, chkShowDLMarket})
        c->hide();
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(pnlbottom, 1);
    bottom->addWidget(pnlSelect);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body, 1);
    layout->addLayout(bottom);
    try {
        accountMode_ = GetCompanyAccountMode();
    } catch (const KwError&) {
        // A failed lookup counts as mode 1, so the pane still opens and ShowSetUp hides the unit
        // column.
        accountMode_ = 1;
    }
    // A pane built with Lite keeps the default parameters until LoadEntrustParams is called on it.
    if (!Lite)
        LoadEntrustParams();
}

// The order matters. The section handler goes first, because detaching the model changes the
// section count. The layout is saved while the columns still exist. The model is detached last,
// since the dataset member is destroyed before the child grid and the grid must not reach into it.
TfrmStockHolding::~TfrmStockHolding()
{
    disconnect(dbgrHolding->horizontalHeader(), &QHeaderView::sectionCountChanged, this, nullptr);
    if (dbgrHolding->model())
        SaveGridLayout(dbgrHolding, QStringLiteral("future"), LayoutSection());
    dbgrHolding->setModel(nullptr);
}

void TfrmStockHolding::UseColumns(std::span<const TDataGridColumn> Columns)
{
    // The span is stored without copying the table, so the caller's array has to outlive the pane.
    columns_ = Columns;
    InstallColumns(dbgrHolding, model_, Columns);
}

void TfrmStockHolding::PlaceButtons()
{
    btnBackhand->hide();
    btnMovePosition->hide();
    // Positions are worked out from "平仓" each time, so repeated calls give the same result: with
    // it at 0, "锁仓" goes from 110 to 55 and "全部平仓" from 220 to 110.
    btnLockPosition->move(btnClosePosition->x() + 55, btnLockPosition->y());
    btnCloseAllPosition->move(btnLockPosition->x() + 55, btnCloseAllPosition->y());
}

QString TfrmStockHolding::Condition() const
{
    QString op;
    GetOperatorNo(op);
    // A ticked chkHideZero is passed as ShowZero, so ticking it includes the zero positions. The
    // boxes start unticked, which gives all four markets without zero positions.
    return HoldingQueryCondition(op.trimmed(), chkShowCNMarket->isChecked(), chkShowSHMarket->isChecked(),
                                 chkShowZZMarket->isChecked(), chkShowDLMarket->isChecked(), chkHideZero->isChecked());
}

// Remembers the place by row number, not by contract, so after a reload the same row may hold
// another position.
void TfrmStockHolding::Reload()
{
    const QModelIndex current = dbgrHolding->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const int column = current.isValid() ? current.column() : 0;
    // Current row, column and top row are taken before Close, which takes the rows away. rowAt
    // gives -1 on an empty grid, and the check before scrolling relies on that.
    const int top = dbgrHolding->rowAt(0);
    kwqryHolding->Close();
    kwqryHolding->SetSQL({});
    kwqryHolding->SetQueryName(QStringLiteral("LITEFUTUREUNITSTOCKQUERY_TRADE"));
    kwqryHolding->SetQueryCondition(Condition());
    kwqryHolding->Open();
    AfterOpen();
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    // With row 7 current and only 5 rows coming back, row 0 becomes current and the old scroll
    // place is dropped.
    const int back = row >= 0 && row < rows ? row : 0;
    dbgrHolding->setCurrentIndex(model_->index(back, column));
    // Scrolling comes after setCurrentIndex, which may itself scroll to make the current cell
    // visible.
    if (back == row && top >= 0 && top < rows)
        dbgrHolding->scrollTo(model_->index(top, 0), QAbstractItemView::PositionAtTop);
}

void TfrmStockHolding::RefreshHoldings()
{
    Reload();
}

void TfrmStockHolding::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The full pane is current whenever it is shown; the query waits for its reply with the
    // event loop running, so it starts after the show has finished.
    QMetaObject::invokeMethod(
        this, [this] { ShowSetUp(); }, Qt::QueuedConnection);
}

void TfrmStockHolding::ShowSetUp()
{
    // The call was queued, so the pane may have been hidden again by now; then no query is sent
    // and the next show queues a new one.
    if (!isVisible())
        return;
    RefreshHoldings();
    // Done once per pane and only after the refresh, since the fields must be there to be placed.
    if (!columnsSet_) {
        columnsSet_ = true;
        OrderHoldingColumns(dbgrHolding, *kwqryHolding, columns_);
    }
    RestoreGridLayout(dbgrHolding, QStringLiteral("future"), LayoutSection());
    const int asset = FieldColumn(*kwqryHolding, QStringLiteral("l_asset_id"));
    // Hiding comes after the layout is restored, so a saved layout cannot bring the unit column
    // back in mode 1.
    if (accountMode_ == 1 && asset >= 0)
        dbgrHolding->setColumnHidden(asset, true);
    PlaceButtons();
}

// Returns false and leaves Data untouched for a row out of range, including the -1 of an invalid
// index. On success the dataset's current record stays on the row read, although the method is
// const.
bool TfrmStockHolding::RowData(int Row, RStockHoldData& Data) const
{
    if (Row < 0 || Row >= model_->rowCount())
        return false;
    TKwDataSet& rows = *kwqryHolding;
    // Grid rows count from 0, record numbers from 1.
    rows.SetRecNo(Row + 1);
    const auto text = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsString(); };
    const auto number = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsFloat(); };
    // Clears whatever the caller passed in; the bid, ask, limit and previous prices are not filled
    // here and stay 0.
    Data = RStockHoldData{};
    Data.c_invest_type = text("c_invest_type");
    // The row's own unit is the starting value; a portfolio found in the cache replaces it with
    // its unit.
    Data.l_asset_id = int(number("l_asset_id"));
    try {
        // The unit of the row's portfolio, as the cache knows it.
        TMemStoreRef<ICombi> combis("Combi");
        if (const RCombi* c = combis->GetCombi(int(number("l_combi_id"))))
            Data.l_asset_id = c->AssetId;
    } catch (const KwError&) {
        // A portfolio the cache does not know leaves the unit 0.
    }
    Data.vc_inter_code = text("vc_inter_code");
    Data.vc_report_code = text("vc_report_code");
    Data.en_last_price = number("en_last_price");
    Data.c_position_flag = text("c_position_flag");
    Data.l_available_amount = int(number("l_available_amount"));
    Data.c_market_no = text("c_market_no");
    return true;
}

void TfrmStockHolding::Choose(int Row)
{
    RStockHoldData data;
    // The callback is tested first, so without a listener the dataset's current record does not
    // move.
    if (OnRowChosen && RowData(Row, data))
        OnRowChosen(data);
}

void TfrmStockHolding::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Without a current cell the row is -1 and nothing is chosen, yet the key is still
        // accepted and does not travel on to the parent window.
        Choose(dbgrHolding->currentIndex().row());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The pane belongs to Owner through Qt's parent link and is deleted with it; with a null Owner the
// caller has to delete it.
TfrmStockHolding* CreateStockHoldingForm(QWidget* Owner)
{
    return new TfrmStockHolding(Owner);
}

}  // namespace futures
