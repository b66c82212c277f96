/*
 * Runs the pre-entrust monitor: queries pre-entrusts into a dataset, folds each batch's rows into
 * one and shows them in a grid. RefreshPreEntrust drives it: query, CollapseBatches,
 * RestoreSelection, then the buttons and the entrust view below. FSelection holds the ticked rows
 * by batch serial and outlives a query; FSelectedSerials, their entrust serials joined by commas,
 * is rebuilt from it. FBatchInfos holds the folded figures that the batch window shows. FBusy
 * keeps RowChanged quiet while code moves the cursor, and FRefreshLocked holds back the query
 * while a status box is set by code.
 */
#include "futures/preentrust/frmpreentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "futures/preentrust/frmprebatchexecute.h"
#include "futures/preentrust/preentrusttexts.h"
#include "futures/services/futurepublic.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <cmath>

namespace futures {

namespace {

// The grid's columns by field; the fields the table does not name are not shown, those hidden
// here are hidden at first and out of the column chooser.
constexpr TDataGridColumn kColumns[] = {
    {.field = "check_flag", .title = "选"},
    {.field = "l_serial_no", .title = "序号", .shown = false},
    {.field = "c_status", .title = "状态"},
    {.field = "l_batch_serial_no", .title = "序号"},
    {.field = "c_entrust_type", .title = "类型"},
    {.field = "vc_inter_code", .title = "合约代码"},
    {.field = "vc_code_name", .title = "合约名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "en_entrust_price", .title = "委托价格"},
    {.field = "l_entrust_amount", .title = "委托数量"},
    {.field = "vc_trigger_condition", .title = "触发条件"},
    {.field = "en_totaldeal_ratio", .title = "成交%", .shown = false},
    {.field = "l_deal_amount", .title = "成交数量", .shown = false},
    {.field = "vc_error_msg", .title = "错误原因"},
    {.field = "l_error_code", .title = "错误代码"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_asset_id", .title = "单元名称"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_num", .title = "符合次数"},
    {.field = "l_begin_date", .title = "开始日期"},
    {.field = "l_end_date", .title = "结束日期"},
    {.field = "c_price_mode", .title = "价格模式"},
    {.field = "en_offset_price", .title = "偏移价格"},
    {.field = "c_trigger_type", .title = "触发类型", .shown = false},
    {.field = "c_trigger_mode", .title = "触发方式", .shown = false},
    {.field = "l_trigger_num", .title = "触发次数", .shown = false},
    {.field = "en_trigger_value", .title = "触发值", .shown = false},
    {.field = "en_float_value", .title = "浮动止损", .shown = false},
    {.field = "l_begin_time", .title = "开始时间"},
    {.field = "l_end_time", .title = "结束时间"},
    {.field = "c_close_type", .title = "平仓类型"},
};

// The compact monitor's: "买卖" and "开平" for the direction, no close type.
const std::vector<TDataGridColumn>& Columns(bool Lite)
{
    // Both tables are built once, on the first call, and last as long as the program, so a caller
    // may keep the reference. The compact table starts as a copy of the full one, so a column
    // added to kColumns appears in both.
    static const std::vector<TDataGridColumn> full(std::begin(kColumns), std::end(kColumns));
    static const std::vector<TDataGridColumn> lite = [] {
        std::vector<TDataGridColumn> t = full;
        for (TDataGridColumn& c : t) {
            if (QByteArrayView(c.field) == "c_entrust_direction")
                c.title = "买卖";
            if (QByteArrayView(c.field) == "c_close_type")
                c.shown = false;
        }
        t.push_back({.field = "c_entrust_direction2", .title = "开平"});
        return t;
    }();
    return Lite ? lite : full;
}

// Grid column and dataset field share one index here. The name comes back in lower case, which is
// why callers compare it with lower-case literals.
QString FieldAt(const TDataGridModel* Model, int Column)
{
    return Model->DataSet()->Fields(Column).FieldName().toLower();
}

// The shown words of the coded fields; the check column ticks through the monitor.
TDataGridModel* MakePreEntrustModel(TKwDataSet* Rows, TfrmPreEntrust* Monitor)
{
    // The monitor owns the model as its QObject parent, while the rows stay with the monitor's own
    // pointer; the model must not be used once those rows are gone.
    auto* m = new TDataGridModel(Rows, Monitor);
    m->SetShowByKind(false);
    m->TickField = u"check_flag"_qs;
    m->TickStored = true;
    // The new state passed by the grid is ignored: ToggleRow flips what the row itself holds, and
    // keeps the selection and the view in step with it.
    m->OnTick = [Monitor](int Row, bool) { Monitor->ToggleRow(Row); };
    const auto text = [m](int Row, const char* Name) { return m->Raw(Row, QLatin1StringView(Name)); };
    const bool lite = Monitor->IsLite();
    // Three sources are tried in turn: the pre-entrust wording, the cached names, then plain
    // number and date formats. A field that none of them covers returns nullopt, meaning no text
    // is supplied from here.
    m->Text = [m, text, lite](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        TPreEntrustTextRow r;
        r.EntrustType = text(Row, "c_entrust_type");
        r.TriggerType = text(Row, "c_trigger_type");
        r.TriggerMode = text(Row, "c_trigger_mode");
        r.PriceMode = text(Row, "c_price_mode");
        r.Direction = text(Row, "c_entrust_direction");
        r.CloseType = text(Row, "c_close_type");
        r.BatchInfo = text(Row, "vc_batch_info");
        r.Status = text(Row, "c_status");
        r.TriggerNum = int(text(Row, "l_trigger_num").toDouble());
        r.BeginTime = int(text(Row, "l_begin_time").toDouble());
        r.EndTime = int(text(Row, "l_end_time").toDouble());
        r.Num = int(text(Row, "l_num").toDouble());
        r.TriggerValue = text(Row, "en_trigger_value").toDouble();
        r.OffsetPrice = text(Row, "en_offset_price").toDouble();
        r.FloatValue = text(Row, "en_float_value").toDouble();
        r.EntrustPrice = text(Row, "en_entrust_price").toDouble();
        r.SerialNo = qint64(text(Row, "l_serial_no").toDouble());
        // The price tick is looked up for these two columns and left at 0 for the others, which
        // spares a lookup for each remaining cell.
        const bool ticked = IsField(Field, "VC_TRIGGER_CONDITION") || IsField(Field, "EN_ENTRUST_PRICE");
        const double tick = ticked ? GetFutureTick(text(Row, "vc_inter_code")) : 0;
        bool handled = false;
        const QString shown = PreEntrustFieldText(Field.toLower(), r, tick, CacheCaption, lite, handled);
        if (handled)
            return shown;
        // The lookups below can throw KwError, for instance when a cache is not there. The cell
        // then shows its raw value, so the error does not escape into the grid while it asks for
        // texts.
        try {
            const bool code = IsField(Field, "VC_INTER_CODE");
            if (code || IsField(Field, "VC_CODE_NAME")) {
                // A value the stock cache does not know is shown as it is. A known one gives the
                // report code or the name, both held as GBK bytes and decoded for display.
                TMemStoreRef<IStockInfo> stocks("StockInfo");
                const RStockinfo* s = stocks->GetStock(Value);
                if (!s)
                    return Value;
                return GbkDecode(code ? s->ReportCode : s->Name);
            }
            // The direction's name is looked up together with the row's market, so the same
            // direction code may read differently in two markets.
            if (IsField(Field, "C_ENTRUST_DIRECTION")) {
                return DirectionName(text(Row, "c_market_no"), Value, TNameFallback::Code);
            }
            if (IsField(Field, "L_FUND_ID")) {
                // An empty name means the id was not found; the id itself is then shown, so the
                // cell does not go blank.
                const QString name = FundName(int(Value.toDouble()));
                return name.isEmpty() ? Value : name;
            }
            if (IsField(Field, "L_ASSET_ID")) {
                const QString name = AssetName(int(Value.toDouble()));
                return name.isEmpty() ? Value : name;
            }
            if (IsField(Field, "C_MARKET_NO")) {
                return MarketName(Value, TNameFallback::Code);
            }
        } catch (const KwError&) {
            return Value;
        }
        if (IsField(Field, "C_INVEST_TYPE"))
            return CacheCaption(40351, Value);
        // Going through a whole number drops a decimal part the field's text may carry, so
        // "20240105.0" reaches the formatter as "20240105".
        if (IsField(Field, "L_DATE") || IsField(Field, "L_BEGIN_DATE") || IsField(Field, "L_END_DATE"))
            return FormatIntDateText(QString::number(qint64(Value.toDouble())));
        // Cut, not rounded, to a whole amount and then grouped: 12345.9 shows as 12,345.
        if (IsField(Field, "L_ENTRUST_AMOUNT"))
            return FormatFloatMask(std::trunc(Value.toDouble()), u"#,##0");
        if (IsField(Field, "L_BATCH_SERIAL_NO"))
            return QString::number(qint64(Value.toDouble()));
        return std::nullopt;
    };
    return m;
}

// Makes a button owned by Parent and appends it to the bar, so the order of the calls is the order
// on screen. The object name equals the member's name, which lets the button be found by name.
QPushButton* Button(QWidget* Parent, QLayout* Bar, const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    Bar->addWidget(b);
    return b;
}

QCheckBox* Box(QWidget* Parent, QLayout* Bar, const char* Name, const QString& Caption)
{
    auto* c = new QCheckBox(Caption, Parent);
    c->setObjectName(QLatin1String(Name));
    Bar->addWidget(c);
    return c;
}

}  // namespace

// BuildUi has to come first, since the steps after it read the boxes, the grid and the model. The
// entrust view is made after the first query, which is why RefreshPreEntrust and
// PushSelectionToView test for it.
TfrmPreEntrust::TfrmPreEntrust(QWidget* owner, bool Lite)
    : QWidget(owner), lite_(Lite), rows_(std::make_unique<TKwDataSet>())
{
    setObjectName(Lite ? u"frmPreEntrustLite"_qs : u"frmPreEntrust"_qs);
    setWindowTitle(QStringLiteral("预埋单监控"));
    BuildUi();
    // Creation: "未触发" ticked without a query of its own, then the one query, then the view.
    FAccountMode = GetCompanyAccountMode();
    FBusy = false;
    // Ticking the box emits toggled, and its handler would run StatusBoxClick and so a query. The
    // lock holds that back; it must be off again before RefreshPreEntrust, which returns at once
    // while locked.
    FRefreshLocked = true;
    chkUnTrigger->setChecked(true);
    FRefreshLocked = false;
    FSelection.clear();
    RefreshPreEntrust();
    FSelectedSerials.clear();
    FEntrustView = CreatePreEntrustViewRoot(this, lite_);
    EmbedForm(FEntrustView, pnlEntrust);
}

// Saves the grid's layout under a key of its own for each of the two monitors, so that one does
// not overwrite the other's columns. The error is caught because an exception leaving a destructor
// ends the program.
TfrmPreEntrust::~TfrmPreEntrust()
{
    try {
        SaveGridLayout(dbgPreEntrust, u"future"_qs,
                       lite_ ? u"TfrmPreEntrustLite_dbgPreEntrust"_qs : u"TfrmPreEntrust_dbgPreEntrust"_qs);
    } catch (const KwError&) {
        // A layout not saved keeps the last one saved.
    }
    // The member rows_ is destroyed right after this body, but the child grid and model live on
    // until the QWidget base is torn down. Detaching the model keeps the grid from reading rows
    // that are gone.
    dbgPreEntrust->setModel(nullptr);
}

// Builds the widgets, then connects them. The model is made before the grid's columns are
// installed on it, and the modelReset handler is connected before the constructor's first query,
// so that query's columns get their titles.
void TfrmPreEntrust::BuildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(u"pnlTop"_qs);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    btnPause = Button(pnlTop, top, "btnPause", u"暂停"_qs);
    btnActive = Button(pnlTop, top, "btnActive", u"激活"_qs);
    kwbtbtnDel = Button(pnlTop, top, "kwbtbtnDel", u"撤销"_qs);
    btnRefresh = Button(pnlTop, top, "btnRefresh", u"查询"_qs);
    btnQuery = Button(pnlTop, top, "btnQuery", u"高级查询"_qs);
    btnPrint = Button(pnlTop, top, "btnPrint", u"打印"_qs);
    kwbtbtnSave = Button(pnlTop, top, "kwbtbtnSave", u"导出"_qs);
    btnSelect = Button(pnlTop, top, "btnSelect", u"字段选择"_qs);
    btnMan = Button(pnlTop, top, "btnMan", u"手工委托"_qs);
    btnShowBatch = Button(pnlTop, top, "btnShowBatch", u"批量委托明细"_qs);
    top->addStretch();
    layout->addWidget(pnlTop);

    rows_->SetQueryName(u"FuturePreEntrust"_qs);
    model_ = MakePreEntrustModel(rows_.get(), this);
    dbgPreEntrust = new QTableView(this);
    dbgPreEntrust->setObjectName(u"dbgPreEntrust"_qs);
    InstallColumns(dbgPreEntrust, model_, Columns(lite_));
    // The tick column in the skin's pictures.
    InstallSkinTicks(dbgPreEntrust);
    dbgPreEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPreEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPreEntrust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPreEntrust->verticalHeader()->setDefaultSectionSize(20);
    dbgPreEntrust->verticalHeader()->hide();
    layout->addWidget(dbgPreEntrust, 3);
    prntPreEntrust = new TGridPrinter(this);
    prntPreEntrust->DBGridEh = dbgPreEntrust;

    pnl1 = new QWidget(this);
    pnl1->setObjectName(u"pnl1"_qs);
    auto* bar = new QHBoxLayout(pnl1);
    bar->setContentsMargins(2, 0, 2, 0);
    btnSelectAll = Button(pnl1, bar, "btnSelectAll", u"全选"_qs);
    btnSelectInvert = Button(pnl1, bar, "btnSelectInvert", u"反选"_qs);
    chkUnTrigger = Box(pnl1, bar, "chkUnTrigger", u"未触发"_qs);
    chkPause = Box(pnl1, bar, "chkPause", u"已暂停"_qs);
    chkTrigger = Box(pnl1, bar, "chkTrigger", u"已触发"_qs);
    chkComplete = Box(pnl1, bar, "chkComplete", u"已完成"_qs);
    chkDelete = Box(pnl1, bar, "chkDelete", u"已删除"_qs);
    chkPreEntrust = Box(pnl1, bar, "chkPreEntrust", u"自动刷新   频率"_qs);
    sePreEntrust = new QSpinBox(pnl1);
    sePreEntrust->setObjectName(u"sePreEntrust"_qs);
    // In seconds, from one second to one day. The upper end gives 86,400,000 milliseconds, which
    // still fits the int that the timer takes.
    sePreEntrust->setRange(1, 86400);
    sePreEntrust->setValue(60);
    bar->addWidget(sePreEntrust);
    auto* seconds = new QLabel(u"秒"_qs, pnl1);
    bar->addWidget(seconds);
    // The automatic refresh controls are built and connected but hidden, and nothing here starts
    // the timer: it runs once chkPreEntrust is switched on.
    chkPreEntrust->hide();
    sePreEntrust->hide();
    seconds->hide();
    bar->addStretch();
    layout->addWidget(pnl1);
    pnlEntrust = new QWidget(this);
    pnlEntrust->setObjectName(u"pnlEntrust"_qs);
    layout->addWidget(pnlEntrust, 2);

    tmrPreEntrust = new QTimer(this);
    tmrPreEntrust->setInterval(60000);
    // The timer uses the same handler as the query button, so an automatic refresh passes the same
    // checks on the active window and on visibility.
    connect(tmrPreEntrust, &QTimer::timeout, this, &TfrmPreEntrust::btnRefreshClick);
    connect(chkPreEntrust, &QCheckBox::toggled, this, [this](bool on) { chkPreEntrustClick(on); });
    connect(sePreEntrust, &QSpinBox::valueChanged, this, [this](int v) { sePreEntrustChange(v); });

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmPreEntrust::btnRefreshClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPreEntrust::btnPrintClick);
    connect(kwbtbtnSave, &QPushButton::clicked, this, [this] { orders::ExportGridByChoice(dbgPreEntrust, this); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgPreEntrust, true, false); });
    connect(btnShowBatch, &QPushButton::clicked, this, &TfrmPreEntrust::btnShowBatchClick);
    connect(btnPause, &QPushButton::clicked, this, &TfrmPreEntrust::btnPauseClick);
    connect(btnActive, &QPushButton::clicked, this, &TfrmPreEntrust::btnActiveClick);
    connect(btnQuery, &QPushButton::clicked, this, &TfrmPreEntrust::btnQueryClick);
    connect(kwbtbtnDel, &QPushButton::clicked, this, &TfrmPreEntrust::CancelPreEntrusts);
    connect(btnMan, &QPushButton::clicked, this, &TfrmPreEntrust::LaunchManualPreEntrusts);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmPreEntrust::btnSelectAllClick);
    connect(btnSelectInvert, &QPushButton::clicked, this, &TfrmPreEntrust::btnSelectInvertClick);
    // Connected to toggled, which also fires when code sets a box, not just on a click. Code that
    // sets a box without wanting a query has to raise FRefreshLocked first, as the constructor
    // does.
    for (QCheckBox* b : {chkUnTrigger, chkPause, chkTrigger, chkComplete, chkDelete})
        connect(b, &QCheckBox::toggled, this, [this] {
            if (!FRefreshLocked)
                StatusBoxClick();
        });
    connect(dbgPreEntrust, &QTableView::doubleClicked, this, &TfrmPreEntrust::dbgPreEntrustDblClick);
    // Runs after each reset, because the columns come from the query's fields. The shared set
    // lives in the handler and remembers the fields already titled, so SetFieldTitle is called
    // once for each untitled field and not again at each reload.
    connect(model_, &QAbstractItemModel::modelReset, this, [this, named = std::make_shared<QSet<QString>>()] {
        // a field the table does not title is known by its name (the chooser lists it so)
        const auto& columns = Columns(lite_);
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QString f = FieldAt(model_, c);
            if (!named->contains(f) && std::none_of(columns.begin(), columns.end(), [&f](const TDataGridColumn& t) {
                    return f == QLatin1String(t.field);
                })) {
                named->insert(f);
                model_->SetFieldTitle(f, f);
            }
        }
        // Repeated at each reset so these two columns stay out of the column chooser; FormShow
        // hides them in the grid itself.
        if (TDBGridEhFeatures* g = TDBGridEhFeatures::Of(dbgPreEntrust))
            for (const QString& f : {u"l_deal_amount"_qs, u"en_totaldeal_ratio"_qs})
                g->SetSelectVisible(f, false);
        // Since this handler runs at each reset, a plain connect would add one more connection
        // each time and RowChanged would run several times for one move. UniqueConnection refuses
        // the duplicates.
        if (QItemSelectionModel* sel = dbgPreEntrust->selectionModel())
            connect(sel, &QItemSelectionModel::currentRowChanged, this, &TfrmPreEntrust::RowChanged, Qt::UniqueConnection);
    });
    // Fitted after the titles and hidden columns above; rows a desk adds, and their words filled
    // in after, widen the columns too: no condition cut.
    KeepColumnsFitted(dbgPreEntrust);
}

// Reads the dataset's current record, not the grid's current row, so the caller must place the
// cursor first. A field the query did not return reads as empty text.
QString TfrmPreEntrust::Text(const char* Field) const
{
    TKwField* f = rows_->FindField(QLatin1String(Field));
    return f ? f->AsString() : QString();
}

// The flag may read as a number or as a boolean word, so "1" and "true" in any case both count;
// anything else, blank included, is unticked.
bool TfrmPreEntrust::Ticked() const
{
    const QString v = Text("check_flag");
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Writes the flag into the current record and nothing more. Callers keep FSelection and
// FSelectedSerials in step themselves.
void TfrmPreEntrust::Tick(bool On)
{
    rows_->Edit();
    rows_->FieldByName(u"check_flag"_qs).SetValue(On ? 1 : 0);
    rows_->Post();
}

// Keeps a copy and runs no query; the conditions take effect at the next RefreshPreEntrust, and
// the full monitor alone uses them.
void TfrmPreEntrust::SetSearchItems(const TPreEntrustSearchItems& Items)
{
    FSearchDialog = std::make_unique<TPreEntrustSearchItems>(Items);
}

// Reloads the grid while keeping the ticks, the scroll position and the current row number. If the
// query fails, the message is shown and the method stops there: the batch figures stay empty and
// the entrust view is left as it was.
void TfrmPreEntrust::RefreshPreEntrust()
{
    if (FRefreshLocked)
        return;
    FBusy = true;
    // Mode 2 adds the advanced conditions. The compact monitor stays in mode 1 even when
    // conditions were set on it.
    FConditionMode = FSearchDialog && !lite_ ? 2 : 1;
    // Filled by position: deleted comes before completed here, unlike the order of the boxes on
    // screen. Swapping two of them would compile and query the wrong states.
    const TPreEntrustStatusBoxes boxes{chkUnTrigger->isChecked(), chkPause->isChecked(), chkTrigger->isChecked(),
                                       chkDelete->isChecked(), chkComplete->isChecked()};
    QString operatorNo;
    GetOperatorNo(operatorNo);
    const QString condition = PreEntrustCondition(boxes, operatorNo, FConditionMode == 2 ? FSearchDialog.get() : nullptr);
    // Read before the query, because the reset loses both.
    const int scroll = dbgPreEntrust->verticalScrollBar()->value();
    const int current = dbgPreEntrust->currentIndex().row();
    // Dropped before the query and refilled by CollapseBatches. An open batch window is not
    // affected, as it points to the separate copy in FShownBatch.
    FBatchInfos.clear();
    // The query and its fold in one update: the grid resets, titles and fits its columns once,
    // to the folded rows it shows, not also to the rows before the fold.
    rows_->BeginUpdate();
    // Set just before EndUpdate, so an error thrown by EndUpdate itself does not lead to a second
    // call in the handler, while an error before it still closes the update.
    bool ended = false;
    try {
        rows_->Close();
        rows_->SetQueryName(u"FuturePreEntrust"_qs);
        rows_->SetQueryCondition(condition);
        rows_->Open();
        // The fold must come before the selection: it clears the ticks and gathers each batch's
        // serials in its first row, and RestoreSelection then ticks that row and reads the
        // gathered serials.
        CollapseBatches();
        RestoreSelection();
        ended = true;
        rows_->EndUpdate();
    } catch (const KwError& e) {
        if (!ended)
            rows_->EndUpdate();
        FBusy = false;
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    // Has to be off before the current row is set and RowChanged is called below, since RowChanged
    // returns at once while it is on.
    FBusy = false;
    // An open batch window shows the batch's new figures.
    if (FShownBatch)
        if (const auto b = FBatchInfos.constFind(QString::number(FShownBatch->BatchSerialNo)); b != FBatchInfos.constEnd())
            *FShownBatch = *b;
    // The row is restored by position, not by serial: after a reload that adds a row on top, the
    // same row number holds another pre-entrust. When the grid has become shorter than that, no
    // row is set.
    if (current >= 0 && current < model_->rowCount())
        dbgPreEntrust->setCurrentIndex(model_->index(current, 0));
    dbgPreEntrust->verticalScrollBar()->setValue(scroll);
    // The buttons follow the current row's new state, also when it stays the current row.
    RowChanged();
    // RestoreSelection adds serials without leaving out zeros, so they are removed here before the
    // view gets them.
    FSelectedSerials = WithoutZeroSerials(FSelectedSerials);
    if (FEntrustView) {
        FEntrustView->SelectionSerials = FSelectedSerials;
        FEntrustView->SelectedPreEntrusts = &FSelection;
        FEntrustView->SyncFilter();
        FEntrustView->actF5Execute();
    }
}

// Folds the rows of each batch, type "2", into its first row and records the batch's figures.
// Three rows of 10 at 3500, 12 at 3502 and 14 at 3504 become one row with amount 36, and a summary
// with begin price 3500, price step 2, begin amount 10, amount step 2 and count 3.
void TfrmPreEntrust::CollapseBatches()
{
    if (rows_->IsEmpty())
        return;
    // One pass reads the rows in place (no cursor moves), grouping each batch's rows under its
    // first; the later rows go afterwards, from the last, so the earlier positions hold.
    const auto column = [this](const char* f) {
        TKwField* field = rows_->FindField(QLatin1String(f));
        return field ? field->Index() : -1;
    };
    // Column positions are looked up once instead of for each row; an absent field gives -1, which
    // the two readers below turn into empty text or 0.
    const int cType = column("c_entrust_type"), cBatch = column("l_batch_serial_no"), cStatus = column("c_status"),
              cPrice = column("en_entrust_price"), cAmount = column("l_entrust_amount"), cDeal = column("l_deal_amount"),
              cSerials = column("vc_entrust_serials"), cCheck = column("check_flag");
    const auto text = [this](int row, int c) { return c < 0 ? QString() : rows_->TextAt(row, c); };
    // Figures read in place from the row, not through a text made of them.
    const auto num = [this](int row, int c) { return c < 0 ? 0.0 : rows_->ValueAt(row, c).toDouble(); };
    const int count = rows_->RecordCount();
    QHash<QString, int> heads;  // batch serial -> index in folds
    // One batch while it is gathered: "head" is the row that stays, "later" the rows to delete,
    // both counted from 0. "first" is the head's own status and "merged" the combined one, empty
    // while the batch has a single row. The two flags record that a step is already known.
    struct TFold {
        int head;
        PBatchPreEntrustInfo b;
        TBatchStatusCounts counts;
        QString first, merged;
        bool priceStep = false, amountStep = false;
        std::vector<int> later;
    };
    std::vector<TFold> folds;
    for (int row = 0; row < count; ++row) {
        // Ticks that came with the data are cleared on all rows, batch or not; RestoreSelection
        // sets them again from FSelection, which is the one that counts.
        if (cCheck >= 0) {
            const QString v = text(row, cCheck);
            if (v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0) {
                rows_->SetRecNo(row + 1);
                Tick(false);
            }
        }
        if (text(row, cType) != u"2")
            continue;
        // Made from a whole number, so it matches the key that btnShowBatchClick and
        // RefreshPreEntrust build with QString::number.
        const QString key = QString::number(qint64(num(row, cBatch)));
        const auto at = heads.constFind(key);
        if (at == heads.constEnd()) {
            TFold f;
            f.head = row;
            // Text and FieldByName read the current record, so the cursor has to stand on this row
            // before they are used below. Record numbers start at 1, row positions at 0.
            rows_->SetRecNo(row + 1);
            PBatchPreEntrustInfo& b = f.b;
            b.SerialNo = int(rows_->FieldByName(u"l_serial_no"_qs).AsFloat());
            b.BatchSerialNo = int(num(row, cBatch));
            b.BeginPrice = num(row, cPrice);
            b.BeginAmount = int(num(row, cAmount));
            b.TotalAmount = b.BeginAmount;
            b.DealAmount = int(num(row, cDeal));
            b.Interval = int(rows_->FieldByName(u"en_trigger_value"_qs).AsFloat());
            b.InterCode = Text("vc_inter_code");
            b.InvestType = Text("c_invest_type");
            b.Serials = text(row, cSerials);
            b.Direction = Text("c_entrust_direction");
            b.Market = Text("c_market_no");
            b.OperatorNo = int(rows_->FieldByName(u"l_operator_no"_qs).AsFloat());
            b.Date = int(rows_->FieldByName(u"l_date"_qs).AsFloat());
            b.EntrustType = QStringLiteral("2");
            b.Count = 1;
            f.first = text(row, cStatus);
            f.counts.Add(f.first);
            if (f.first == u"2")
                b.TriggeredAmount = b.BeginAmount, b.TriggeredCount = 1;
            // A batch the back office keeps as one row carries its ladder in the row; rows of the
            // same batch that follow fold over it as steps.
            const auto ladder = [&](const QString& name) {
                TKwField* field = rows_->FindField(name);
                return field ? field->AsFloat() : 0.0;
            };
            // The ladder's start replaces the begin price and amount, while the total and
            // triggered amounts keep the row's own amount taken above. Setting both flags stops
            // later rows from replacing the steps with differences of their own.
            if (const int times = int(ladder(u"l_total_times"_qs)); times > 1) {
                b.BeginPrice = ladder(u"en_begin_price"_qs);
                b.StepPrice = ladder(u"en_step_price"_qs);
                b.BeginAmount = int(ladder(u"l_begin_amount"_qs));
                b.StepAmount = int(ladder(u"l_step_amount"_qs));
                b.Count = times;
                f.priceStep = f.amountStep = true;
            }
            // The map stores a position and not a pointer, because push_back may move the folds in
            // memory. The position is taken before the push, when the size equals the new fold's
            // index.
            heads.insert(key, int(folds.size()));
            folds.push_back(std::move(f));
            continue;
        }
        // This reference holds for the rest of the pass only, since a later push_back can
        // invalidate it.
        TFold& f = folds[size_t(*at)];
        PBatchPreEntrustInfo& b = f.b;
        const QString st = text(row, cStatus);
        const int amount = int(num(row, cAmount));
        f.counts.Add(st);
        ++b.Count;
        if (st == u"2")
            b.TriggeredAmount += amount, ++b.TriggeredCount;
        b.TotalAmount += amount;
        b.DealAmount += int(num(row, cDeal));
        // The first row whose price differs from the begin price gives the step, so the rows must
        // come in ladder order: after 3500, a 3502 gives 2 and a following 3504 is ignored. A
        // falling ladder gives a negative step. The tolerance keeps rounding noise in doubles from
        // passing as a step.
        if (!f.priceStep && std::fabs(num(row, cPrice) - b.BeginPrice) > 1e-9) {
            b.StepPrice = num(row, cPrice) - b.BeginPrice;
            f.priceStep = true;
        }
        // Found on its own, apart from the price: a ladder may step in one of them and stay level
        // in the other. If no amount differs, the step keeps its initial value.
        if (!f.amountStep && amount != b.BeginAmount) {
            b.StepAmount = amount - b.BeginAmount;
            f.amountStep = true;
        }
        const QString serials = text(row, cSerials);
        // An empty text or "0" carries no launched entrust and would only add a useless entry to
        // the list.
        if (!serials.isEmpty() && serials != u"0")
            b.Serials += (b.Serials.isEmpty() ? QString() : u","_qs) + serials;
        // Worked out again at each further row from the counts so far and the previous result. It
        // is not reached for a batch of one row, which therefore keeps the status it came with.
        f.merged = MergedBatchStatus(f.counts, f.merged);
        f.later.push_back(row);
    }
    // The totals are written into the head rows before anything is deleted, because the head
    // positions are those of the unfolded rows.
    for (TFold& f : folds) {
        PBatchPreEntrustInfo& b = f.b;
        b.Untriggered = f.counts.Untriggered;
        b.Paused = f.counts.Paused;
        b.Deleted = f.counts.Deleted;
        b.Completed = f.counts.Completed;
        b.Status = f.merged.isEmpty() ? f.first : f.merged;
        rows_->SetRecNo(f.head + 1);
        rows_->Edit();
        rows_->FieldByName(u"l_entrust_amount"_qs).SetValue(b.TotalAmount);
        rows_->FieldByName(u"l_deal_amount"_qs).SetValue(b.DealAmount);
        rows_->FieldByName(u"vc_entrust_serials"_qs).SetValue(b.Serials);
        rows_->FieldByName(u"vc_batch_info"_qs).SetValue(BatchInfoText(b));
        // The row's status is written for a merged batch only; b.Status above has the same value
        // in both cases.
        if (!f.merged.isEmpty())
            rows_->FieldByName(u"c_status"_qs).SetValue(f.merged);
        rows_->Post();
        FBatchInfos.insert(QString::number(b.BatchSerialNo), b);
    }
    std::vector<int> gone;
    for (const TFold& f : folds)
        gone.insert(gone.end(), f.later.begin(), f.later.end());
    // The folds list their rows batch by batch, so batches that interleave need one common order:
    // later rows 2 and 4 of one batch and 3 of another are deleted as 4, 3, 2.
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (int row : gone) {
        rows_->SetRecNo(row + 1);
        rows_->Delete();
    }
}

// Ticks again the rows whose batch serial is in FSelection and rebuilds FSelectedSerials from
// them. An entry whose row did not come back stays in FSelection without adding serials, so it is
// ticked again if a later query returns it.
void TfrmPreEntrust::RestoreSelection()
{
    FSelectedSerials.clear();
    if (FSelection.empty() || rows_->IsEmpty())
        return;
    // The field reference is taken once and follows the cursor, so it gives the value of the row
    // the loop stands on.
    TKwField& batch = rows_->FieldByName(u"l_batch_serial_no"_qs);
    for (rows_->First(); !rows_->Eof(); rows_->Next()) {
        const int b = int(batch.AsInteger());
        for (TPreEntrustInfo& p : FSelection)
            if (p.L_BATCH_SERIAL_NO == b) {
                Tick(true);
                const QString serials = Text("vc_entrust_serials");
                // The stored serials are replaced by the row's new ones, since entrusts may have
                // been launched after the row was ticked.
                p.VC_ENTRUST_SERIALS = serials;
                if (!serials.isEmpty())
                    FSelectedSerials += (FSelectedSerials.isEmpty() ? QString() : u","_qs) + serials;
                break;
            }
    }
}

// Both the fold and AddPreEntrustRows make their summary here, so a row added by hand reads like a
// queried one.
QString TfrmPreEntrust::BatchInfoText(const PBatchPreEntrustInfo& Info)
{
    return BatchSummaryText(Info.BeginPrice, Info.StepPrice, Info.BeginAmount, Info.StepAmount, Info.Count);
}

// Flips one row's tick and brings both forms of the selection in line with it, then tells the
// view. It is reached from the check column and from a double click, and ignores a row number
// outside the dataset.
void TfrmPreEntrust::ToggleRow(int Row)
{
    if (!rows_->Active() || Row < 0 || Row >= rows_->RecordCount())
        return;
    FBusy = true;
    rows_->SetRecNo(Row + 1);
    const bool on = !Ticked();
    Tick(on);
    const int batch = int(rows_->FieldByName(u"l_batch_serial_no"_qs).AsInteger());
    const QString serials = Text("vc_entrust_serials");
    // The old entry goes in either case, so ticking cannot leave two entries for one batch serial.
    std::erase_if(FSelection, [batch](const TPreEntrustInfo& p) { return p.L_BATCH_SERIAL_NO == batch; });
    if (on) {
        if (!serials.isEmpty() && serials != u"0")
            FSelectedSerials += (FSelectedSerials.isEmpty() ? QString() : u","_qs) + serials;
        FSelection.push_back({batch, serials});
    } else {
        // Each of the row's serials is taken out once, and the others keep their order: "11,12,13"
        // without "12" becomes "11,13".
        QStringList kept = FSelectedSerials.split(u',', Qt::SkipEmptyParts);
        for (const QString& s : serials.split(u',', Qt::SkipEmptyParts))
            kept.removeOne(s.trimmed());
        FSelectedSerials = kept.join(u',');
    }
    FBusy = false;
    PushSelectionToView(this);
}

// The member is emptied in place, so the pointer to it that the view was given stays valid.
void TfrmPreEntrust::ResetSelection()
{
    if (!FSelection.empty())
        FSelection = TPreEntrustSelection();
    FSelectedSerials.clear();
}

// Hands the selection to the view and reloads what it shows. The filter is synchronised before the
// reload, so the reload works with the new serials. The view gets the address of FSelection, not a
// copy, so the member must outlive the view's use of it.
void TfrmPreEntrust::PushSelectionToView(QObject* Sender)
{
    FSelectedSerials = WithoutZeroSerials(FSelectedSerials);
    if (!FEntrustView)
        return;
    FEntrustView->SelectionSerials = FSelectedSerials;
    FEntrustView->SelectedPreEntrusts = &FSelection;
    FEntrustView->SyncFilter();
    FEntrustView->ReloadLeaf(Sender);
}

// Ticks all rows shown and rebuilds both forms of the selection from them, so entries for rows
// that are no longer shown drop out.
void TfrmPreEntrust::btnSelectAllClick()
{
    if (!rows_->Active() || rows_->IsEmpty())
        return;
    FBusy = true;
    // The loop leaves the cursor at the end; the record number is put back afterwards so the
    // current record is the same as before.
    const int at = rows_->RecNo();
    FSelection.clear();
    FSelectedSerials.clear();
    for (rows_->First(); !rows_->Eof(); rows_->Next()) {
        if (!Ticked())
            Tick(true);
        const QString serials = Text("vc_entrust_serials");
        if (!serials.isEmpty() && serials != u"0")
            FSelectedSerials += (FSelectedSerials.isEmpty() ? QString() : u","_qs) + serials;
        FSelection.push_back({int(rows_->FieldByName(u"l_batch_serial_no"_qs).AsInteger()), serials});
    }
    rows_->SetRecNo(at);
    FBusy = false;
    PushSelectionToView(btnSelectAll);
}

// Flips each row by its own tick, so 1, 0, 1 becomes 0, 1, 0, and rebuilds the selection from the
// rows that end up ticked. Earlier entries without a row in the grid are dropped.
void TfrmPreEntrust::btnSelectInvertClick()
{
    if (!rows_->Active() || rows_->IsEmpty())
        return;
    FBusy = true;
    const int at = rows_->RecNo();
    FSelection.clear();
    FSelectedSerials.clear();
    for (rows_->First(); !rows_->Eof(); rows_->Next()) {
        const bool on = !Ticked();
        Tick(on);
        if (!on)
            continue;
        const QString serials = Text("vc_entrust_serials");
        if (!serials.isEmpty() && serials != u"0")
            FSelectedSerials += (FSelectedSerials.isEmpty() ? QString() : u","_qs) + serials;
        FSelection.push_back({int(rows_->FieldByName(u"l_batch_serial_no"_qs).AsInteger()), serials});
    }
    rows_->SetRecNo(at);
    FBusy = false;
    PushSelectionToView(btnSelectInvert);
}

// A double click toggles the row, except on the check column, whose own handler already calls
// ToggleRow, and on a column whose header carries data under UserRole.
void TfrmPreEntrust::dbgPreEntrustDblClick(const QModelIndex& Index)
{
    if (Index.isValid() && model_->headerData(Index.column(), Qt::Horizontal, Qt::UserRole).isNull() &&
        !IsField(FieldAt(model_, Index.column()), "check_flag"))
        ToggleRow(Index.row());
}

void TfrmPreEntrust::chkPreEntrustClick(bool On)
{
    // The interval is set before the start, so the first tick already uses the seconds shown: 60
    // gives 60000 milliseconds.
    tmrPreEntrust->setInterval(sePreEntrust->value() * 1000);
    if (On)
        tmrPreEntrust->start();
    else
        tmrPreEntrust->stop();
    sePreEntrust->setEnabled(On);
}

// On a running timer, Qt starts the waiting time afresh with the new interval; on a stopped one,
// the value is just stored.
void TfrmPreEntrust::sePreEntrustChange(int Seconds)
{
    tmrPreEntrust->setInterval(Seconds * 1000);
}

// The selection is dropped before the query, so RestoreSelection finds nothing to tick in the new
// set of rows. sender() is the toggled box, which means this must be called from that signal's
// handler.
void TfrmPreEntrust::StatusBoxClick()
{
    ResetSelection();
    RefreshPreEntrust();
    PushSelectionToView(sender());
}

void TfrmPreEntrust::btnRefreshClick()
{
    // Only for the operator at this window: not under another window's dialog, nor hidden.
    QWidget* main = window();
    // When the whole program is in the background there is no active window, and the refresh still
    // goes through. The batch window's own refresh does not pass here: it calls RefreshPreEntrust
    // directly, as this check would stop it while that window is modal.
    if (QApplication::activeModalWidget() || (QApplication::activeWindow() && QApplication::activeWindow() != main) ||
        !isVisible() || !isEnabled())
        return;
    RefreshPreEntrust();
}

void TfrmPreEntrust::btnPrintClick()
{
    orders::PreviewGridPrint(prntPreEntrust, this);
}

// Opens the batch window for the dataset's current record, which must be of type "2" and have
// figures in FBatchInfos; otherwise a message is shown and nothing opens.
void TfrmPreEntrust::btnShowBatchClick()
{
    if (!rows_->Active() || rows_->IsEmpty() || Text("c_entrust_type") != u"2") {
        ShowMessageBox(QStringLiteral("请选择批量单"), QStringLiteral("提示"));
        return;
    }
    const auto found = FBatchInfos.constFind(QString::number(rows_->FieldByName(u"l_batch_serial_no"_qs).AsInteger()));
    if (FBatchInfos.isEmpty() || found == FBatchInfos.constEnd()) {
        ShowMessageBox(QStringLiteral("批量单获取数据失败,请刷新后重试。"), QStringLiteral("提示"));
        return;
    }
    // A copy, because a refresh from the open window clears FBatchInfos and a pointer into it
    // would dangle. RefreshPreEntrust writes new figures into this same object, so the window's
    // pointer stays valid.
    FShownBatch = std::make_unique<PBatchPreEntrustInfo>(*found);
    TfrmPreBatchExecute window(this);
    FBatchWindow = &window;
    window.SetBatchInfo(FShownBatch.get());
    window.FOnRefresh = [this] { RefreshPreEntrust(); };
    window.exec();
    // The window is a local object, so the pointer to it is cleared before it goes out of scope.
    FBatchWindow = nullptr;
    FShownBatch.reset();
}

// The form is made at first use and kept, with the monitor as its parent. Closing it without
// accepting leaves the earlier conditions in force and runs no query.
void TfrmPreEntrust::btnQueryClick()
{
    if (!FSearchForm) {
        FSearchForm = new TfrmSearchDefinePreEntrust(this);
        FSearchForm->DetailText = QStringLiteral("设置预埋单监控的详细查询条件");
    }
    if (FSearchForm->exec() != QDialog::Accepted)
        return;
    SetSearchItems(FSearchForm->Items());
    RefreshPreEntrust();
}

// Moves the dataset to the grid's current row and sets the buttons from its status and type. A
// triggered batch, status "2" and type "2", gets its detail button but no pause, activate or
// withdraw. In the compact monitor it does nothing.
void TfrmPreEntrust::RowChanged()
{
    if (FBusy || lite_ || !rows_->Active())
        return;
    const QModelIndex at = dbgPreEntrust->currentIndex();
    if (!at.isValid())
        return;
    rows_->SetRecNo(at.row() + 1);
    const QString s = Text("c_status"), t = Text("c_entrust_type"), serials = Text("vc_entrust_serials");
    btnPause->setEnabled(s == u"1");
    btnActive->setEnabled((s == u"2" && t != u"2") || s == u"4");
    btnMan->setEnabled(t == u"5" && (s == u"1" || s == u"4"));
    btnShowBatch->setEnabled(t == u"2");
    if (s == u"1" || s == u"4" || s == u"6") {
        kwbtbtnDel->setEnabled(true);
    } else if (s == u"2" && t != u"2") {
        // Withdrawable while one launched entrust still works; no answer keeps the state.
        const QString list = WithoutZeroSerials(serials);
        // Only whole numbers above zero go into the query's list: "12, x,0,15" gives 12 and 15. If
        // none is left, the query is skipped, as an empty "in ()" would not be valid SQL.
        QStringList numbers;
        for (const QString& x : list.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 n = x.trimmed().toLongLong(&ok);
            if (ok && n > 0)
                numbers << QString::number(n);
        }
        if (!numbers.isEmpty()) {
            // A dataset of its own, so the monitor's rows and cursor are not disturbed by this
            // lookup.
            TKwDataSet relate;
            relate.SetQueryName(u"FuturePreEntrustRelate"_qs);
            relate.SetQueryCondition(u"l_entrust_serial_no in ("_qs + numbers.join(u',') + u")"_qs);
            relate.Open();
            if (!relate.IsEmpty()) {
                bool working = false;
                for (relate.First(); !relate.Eof(); relate.Next()) {
                    const QString st = relate.FieldByName(u"c_entrust_status"_qs).AsString().trimmed();
                    // These four statuses count as finished and a blank one is ignored; a single
                    // entrust in some other status is enough to allow the withdrawal.
                    if (!st.isEmpty() && !QStringList{u"5"_qs, u"7"_qs, u"8"_qs, u"9"_qs}.contains(st))
                        working = true;
                }
                kwbtbtnDel->setEnabled(working);
            }
        }
    } else {
        kwbtbtnDel->setEnabled(false);
    }
}

// A widget is shown again each time it is hidden and brought back; the flag makes the setup in
// FormShow run at the first showing only, so later changes to the columns are kept.
void TfrmPreEntrust::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The saved layout is restored first and the fixed rules are applied after it, since a stored
// layout could otherwise bring back columns that must stay hidden.
void TfrmPreEntrust::FormShow()
{
    try {
        RestoreGridLayout(dbgPreEntrust, u"future"_qs,
                          lite_ ? u"TfrmPreEntrustLite_dbgPreEntrust"_qs : u"TfrmPreEntrust_dbgPreEntrust"_qs);
    } catch (const KwError&) {
        // No saved layout: the columns as they come.
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString f = FieldAt(model_, c);
        if (f == u"l_deal_amount" || f == u"en_totaldeal_ratio")
            dbgPreEntrust->setColumnHidden(c, true);
        // In the compact monitor under account mode 1, the unit column is hidden and also taken
        // out of the chooser, so it cannot be switched on again there.
        if (lite_ && f == u"l_asset_id" && FAccountMode == 1) {
            dbgPreEntrust->setColumnHidden(c, true);
            if (TDBGridEhFeatures* g = TDBGridEhFeatures::Of(dbgPreEntrust))
                g->SetSelectVisible(f, false);
        }
    }
    // The buttons start disabled and RowChanged enables those that fit the row, so with an empty
    // grid they stay off.
    if (!lite_)
        for (QPushButton* b : {btnPause, btnActive, kwbtbtnDel, btnMan, btnShowBatch})
            b->setEnabled(false);
    if (lite_) {
        dbgPreEntrust->setAlternatingRowColors(true);
        dbgPreEntrust->setStyleSheet(u"QTableView { alternate-background-color: rgb(244, 248, 253); }"_qs);
    }
    // Done last: making the first row current triggers RowChanged, whose result would be
    // overwritten if the buttons were disabled after it.
    if (model_->rowCount() > 0)
        dbgPreEntrust->setCurrentIndex(model_->index(0, 0));
}

// Puts newly made pre-entrusts into the grid without a query. Nothing is added when the grid's
// dataset is closed, or when the status boxes exclude untriggered rows.
void TfrmPreEntrust::AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows, int HighestIndex,
                                       const PBatchPreEntrustInfo* BatchInfo)
{
    // With none of these four boxes ticked, the new rows are let in, as they are with the
    // untriggered box ticked; the deleted box plays no part. With just the paused box ticked, for
    // example, they are left out.
    const bool none = !chkUnTrigger->isChecked() && !chkPause->isChecked() && !chkTrigger->isChecked() &&
                      !chkComplete->isChecked();
    if (!chkUnTrigger->isChecked() && !none)
        return;
    if (!rows_->Active())
        return;
    // A field the open query did not return is skipped, so the list below may name more fields
    // than the dataset has.
    auto set = [&](const char* name, const QVariant& v) {
        if (TKwField* f = rows_->FindField(QLatin1String(name)))
            f->SetValue(v);
    };
    rows_->First();
    // HighestIndex is the last index to add, not a count, and is cut to the rows there are: 4 with
    // three rows gives 2. With no rows or a negative index the loop does not run.
    const int last = std::min<int>(HighestIndex, int(Rows.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const RFuturePreEntrustData& r = Rows[size_t(i)];
        rows_->Insert();
        set("check_flag", 0);
        set("l_date", r.l_date);
        set("l_daily_instruction_no", r.L_DAILY_INSTRUCTION_NO);
        set("l_index_daily_modify", r.L_INDEX_DAILY_MODIFY);
        set("l_fund_id", r.L_FUND_ID);
        set("l_asset_id", r.L_ASSET_ID);
        set("l_basecombi_id", r.L_BASECOMBI_ID);
        set("c_invest_type", r.C_INVEST_TYPE);
        set("vc_inter_code", r.VC_INTER_CODE);
        set("c_market_no", r.C_MARKET_NO);
        set("c_entrust_direction", r.C_ENTRUST_DIRECTION);
        set("c_price_mode", r.C_PRICE_MODE);
        set("en_entrust_price", r.EN_ENTRUST_PRICE);
        set("en_offset_price", r.EN_OFFSET_PRICE);
        set("l_entrust_amount", r.L_ENTRUST_AMOUNT);
        set("l_batch_serial_no", r.L_BATCH_SERIAL_NO);
        set("vc_broker_no", r.VC_BROKER_NO);
        set("vc_channel_no", r.VC_CHANNEL_NO);
        set("l_operator_no", r.L_OPERATOR_NO);
        set("c_launch_flag", r.C_LAUNCH_FLAG);
        set("c_trigger_type", r.C_TRIGGER_TYPE);
        set("l_trigger_num", r.L_TRIGGER_NUM);
        set("c_trigger_mode", r.C_TRIGGER_MODE);
        set("en_trigger_value", r.EN_TRIGGER_VALUE);
        set("vc_entrust_serials", r.VC_ENTRUST_SERIALS);
        set("l_num", r.L_NUM);
        set("en_float_value", r.EN_FLOAT_VALUE);
        set("l_begin_date", r.L_BEGIN_DATE);
        set("l_end_date", r.L_END_DATE);
        set("l_begin_time", r.L_BEGIN_TIME);
        set("l_end_time", r.L_END_TIME);
        set("c_entrust_type", r.C_ENTRUST_TYPE);
        set("c_status", r.C_STATUS);
        set("l_deal_amount", r.L_DEAL_AMOUNT);
        set("l_serial_no", r.L_SERIAL_NO);
        set("vc_code_name", r.VC_CODE_NAME);
        set("l_direct_operator", r.L_DIRECT_OPERATOR);
        set("c_close_type", r.C_CLOSE_TYPE);
        set("vc_stockholder_id", r.VC_STOCKHOLDER_ID);
        set("vc_report_seat", r.VC_REPORT_SEAT);
        if (r.C_ENTRUST_TYPE == u"2" && BatchInfo) {
            const QString key = QString::number(r.L_BATCH_SERIAL_NO);
            // Figures already held for this batch are kept; otherwise these are stored, so the
            // batch window can open on the new row before the next refresh.
            if (!FBatchInfos.contains(key))
                FBatchInfos.insert(key, *BatchInfo);
            set("vc_batch_info", BatchInfoText(*BatchInfo));
        }
        rows_->Post();
        // Returns the cursor to the row just posted, so the next Insert starts from it wherever
        // the post left the cursor.
        rows_->Locate(u"l_batch_serial_no"_qs, r.L_BATCH_SERIAL_NO);
    }
}

// The new monitor belongs to Owner under Qt's parent rule; with a null Owner, the caller has to
// delete it.
TfrmPreEntrust* CreatePreEntrustMonitor(QWidget* Owner)
{
    return new TfrmPreEntrust(Owner);
}

}  // namespace futures
