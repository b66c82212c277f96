/*
 * Runs a desk of scheme tiles: stored schemes are read into Schemas, visible ones get a tile in
 * Tiles, and a tile's hot key places its orders. The panes come before Start, because a tile is
 * handed EntrustPane when it is made. Tiles report back through messages taken in event, pushes
 * come in through ReceiveEntrustPush, and both can write to the log list and log file. LoadSchemas
 * rebuilds Schemas from the store, so no pointer or iterator into it survives a reload;
 * SchemaStored then brings the tile in line. The grid page shows the same rows through two queries
 * of its own.
 */
#include "orders/quick/quickentrust.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/quick/quickentrustexample.h"
#include "orders/quick/quickentrustschema.h"
#include "orders/quick/quickshowschema.h"
#include "orders/services/entrust/entrustsupport.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace orders {

namespace {

// Closes each condition in the query strings LoadSchemas builds.
const QChar kSep(0x01);
// WriteLogLines switches between these two, so neighbouring batches in the log list can be told
// apart.
const QColor kShadeA(Qt::white), kShadeB(235, 243, 250);

QString OperatorText()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed();
}

// Why a unit of a stored schema is dropped at load; empty when it stays.
QString DropReason(const QString& Status, const QString& Right)
{
    if (Status == u"2")
        return QStringLiteral("已经冻结");
    if (Status == u"3")
        return QStringLiteral("已经注销");
    if (Status != u"1")
        return QStringLiteral("处于非正常状态");
    // Asked last: a unit that is frozen and also lacks the right is reported as frozen.
    if (Right != u"1")
        return QStringLiteral("权限变更，您已经没有此单元的操作权限");
    return QString();
}

}  // namespace

// The delegated constructor has already run setupUi, so the tab pages exist here. It does not call
// Start, so a desk built through the other constructor has to create its panes and then call Start
// itself.
TfrmQuickEntrust::TfrmQuickEntrust(QWidget* owner) : TfrmQuickEntrust(owner, EquityQuickDesk())
{
    EntrustPane = CreateEntrustPaneRapid(tsEntrust);
    EmbedFormInTab(EntrustPane, tsEntrust);
    // The second argument is not used; the type alone decides which record ReceiveEntrustPush
    // reads the rows into.
    EntrustPane->OnEntrustPush = [this](const QString& type, const QString&, TBizUnpacker* data) {
        ReceiveEntrustPush(type, data);
    };
    DealPane = CreateRealDealPaneRapid(tsRealDeal);
    EmbedFormInTab(DealPane, tsRealDeal);
    Start();
}

// Builds the controls and loads the parameters, nothing more: no pane, scheme or tile exists when
// it returns.
TfrmQuickEntrust::TfrmQuickEntrust(QWidget* owner, const TQuickDeskKind& kind) : TKwForm(owner), Kind(kind)
{
    setupUi();
    LoadQuickEntrustParams(Params, Kind.Futures);
}

void TfrmQuickEntrust::Start()
{
    // Today's earlier lines, the newest on top.
    try {
        // Inserting at row 0 turns the order round: a tail of A, B, C reads C, B, A from the top.
        for (const QString& line : QuickLogTail(GetQuickEntrustLogFile()))
            lstLog->insertItem(0, line);
    } catch (const KwError& e) {
        // An unreadable log is reported, but the desk still loads its schemes.
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
    LoadSchemas();
    // The empty record has id 0, which makes the add tile. It goes in first, because AddPanel
    // inserts scheme tiles just before the last one and relies on that one being the add tile.
    AddPanel(TEntrustSchemaData());
    for (const TEntrustSchemaData& s : Schemas)
        if (s.c_visible == 1)
            AddPanel(s);
    // The handle is kept so that the destructor can cut the connection.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

// The focus moves while the children go: no tile is asked to turn hot then.
TfrmQuickEntrust::~TfrmQuickEntrust()
{
    disconnect(focusWatch_);
}

void TfrmQuickEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmQuickEntrust"));
    SetCaption(QStringLiteral("快速交易"));
    SetClientSize(900, 640);
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(2, 2, 2, 2);
    pnlTop = new QWidget(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    btnParam = new QPushButton(QStringLiteral("参数设置"), pnlTop);
    btnParam->setObjectName(QStringLiteral("btnParam"));
    btnShowSchema = new QPushButton(QStringLiteral("显示方案"), pnlTop);
    btnShowSchema->setObjectName(QStringLiteral("btnShowSchema"));
    top->addStretch();
    top->addWidget(btnShowSchema);
    top->addWidget(btnParam);
    root->addWidget(pnlTop);

    splMain = new QSplitter(Qt::Vertical, Client());
    splMain->setObjectName(QStringLiteral("splMain"));
    auto* upper = new QSplitter(Qt::Horizontal, splMain);
    pgMain = new TPageControl(upper);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tsView = pgMain->AddPage(QStringLiteral("方案视图"), QStringLiteral("tsView"));
    tsModify = pgMain->AddPage(QStringLiteral("表格视图"), QStringLiteral("tsModify"));
    auto* view = new QVBoxLayout(tsView);
    view->setContentsMargins(0, 0, 0, 0);
    sbSchema = new QScrollArea(tsView);
    view->addWidget(sbSchema);
    sbSchema->setObjectName(QStringLiteral("sbSchema"));
    // LayoutTiles sets the size of pnlSchema itself, and the scroll range follows from it. A
    // resizable widget would be stretched by the scroll area instead.
    sbSchema->setWidgetResizable(false);
    pnlSchema = new QWidget;
    pnlSchema->setObjectName(QStringLiteral("pnlSchema"));
    sbSchema->setWidget(pnlSchema);
    // The viewport's wheel and resize events go through eventFilter, which scrolls by its own step
    // and lays the tiles out again.
    sbSchema->viewport()->installEventFilter(this);
    // Needs pgMain and tsModify, so it has to come after both are made.
    SetupGridPage();
    lstLog = new QListWidget(upper);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    upper->setStretchFactor(0, 3);
    upper->setStretchFactor(1, 2);
    pgcQuery = new TPageControl(splMain);
    pgcQuery->setObjectName(QStringLiteral("pgcQuery"));
    tsEntrust = pgcQuery->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrust"));
    tsRealDeal = pgcQuery->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDeal"));
    root->addWidget(splMain, 1);
    splMain->setSizes({400, 240});

    // qrySchema and qryAccount hold the rows of the last LoadSchemas; qryTemp serves the updates
    // of a scheme's visibility.
    qrySchema = new TKWQuery(this);
    qryAccount = new TKWQuery(this);
    qryTemp = new TKWQuery(this);
    actRefreshEntrust = new QAction(this);
    actRefreshEntrust->setShortcut(QKeySequence(Qt::Key_F5));
    // Together with addAction on the form this makes F5 work wherever the focus is in the window,
    // not just in the query pages.
    actRefreshEntrust->setShortcutContext(Qt::WindowShortcut);
    addAction(actRefreshEntrust);
    connect(actRefreshEntrust, &QAction::triggered, this, [this] { RefreshActivePage(); });

    connect(btnParam, &QPushButton::clicked, this, &TfrmQuickEntrust::btnParamClick);
    connect(btnShowSchema, &QPushButton::clicked, this, &TfrmQuickEntrust::btnShowSchemaClick);
}

namespace {

// The grid page's columns; the scheme's other fields hidden.
const TDataGridColumn kSchemaColumns[] = {
    {.field = "l_rapid_id", .title = "方案序号", .width = 60},
    {.field = "vc_rapid_no", .title = "方案编号", .width = 70},
    {.field = "l_operator_no", .title = "操作员", .width = 60},
    {.field = "vc_report_code", .title = "证券代码", .width = 70},
    {.field = "vc_stock_name", .title = "证券名称", .width = 90},
    {.field = "c_entrust_direction", .title = "委托方向", .width = 70},
    {.field = "c_price_type", .title = "价格类型", .width = 80},
    {.field = "c_price_mode", .title = "价格模式", .width = 70},
    {.field = "en_price", .title = "委托价格", .width = 100},
    {.field = "en_amount", .title = "缺省委托数量", .width = 90},
    {.field = "en_amount_inc", .title = "数量增减单位", .width = 90},
    {.field = "en_price_inc", .title = "价格增减单位", .width = 90},
    {.field = "en_remind_price", .title = "提醒价格", .width = 80},
    {.field = "c_visible", .title = "是否显示", .width = 60, .align = Qt::AlignCenter},
    {.field = "l_hot_key", .title = "快捷键", .width = 90},
    {.field = "l_entrust_amount", .title = "L_ENTRUST_AMOUNT", .width = 80},
    {.field = "l_deal_amount", .title = "L_DEAL_AMOUNT", .width = 80},
};

}  // namespace

// Turns a raw scheme value into its grid text. Market, direction, mode and level come from the
// same row, because a price type is named per market and direction, and a price reads differently
// by mode and level. A field without a rule here is returned unchanged.
QString QuickSchemaCellText(const QString& Field, const QString& Value, const QString& Market, const QString& Direction,
                            const QString& Mode, const QString& Level)
{
    // Parsed before the field is known. Text that is no number gives 0, so an empty amount or
    // price is formatted as 0.
    const double n = Value.toDouble();
    if (IsField(Field, "L_OPERATOR_NO")) {
        return OperatorName(Value, TNameFallback::Code);
    }
    if (IsField(Field, "C_ENTRUST_DIRECTION")) {
        return DirectionName(Market, Value, TNameFallback::Code);
    }
    if (IsField(Field, "C_PRICE_TYPE")) {
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        // Without the store, or without a match for this market and direction, the raw code is
        // shown.
        const REntrustPriceType* t = details.get() ? details->GetPriceType(Market, Direction, Value) : nullptr;
        return t ? GbkDecode(t->Name) : Value;
    }
    // Mode 1 shows the price itself, mode 2 a quote level with the value as an offset, and other
    // modes the market price text. In mode 2 with level 2, a value of 0.01 reads 买一价+0.010, -0.01
    // reads 买一价-0.010, and 0 reads 买一价 alone.
    if (IsField(Field, "EN_PRICE")) {
        if (Mode == u"1")
            return FormatFloatMask(n, u"#,##0.000");
        if (Mode == u"2") {
            static const QHash<QString, QString> levels{{QStringLiteral("1"), QStringLiteral("最新价")},
                                                        {QStringLiteral("2"), QStringLiteral("买一价")},
                                                        {QStringLiteral("3"), QStringLiteral("卖一价")}};
            // A level outside 1 to 3 leaves the cell blank rather than showing an offset from
            // nothing.
            if (!levels.contains(Level))
                return QString();
            if (FloatEqual(n, 0))
                return levels.value(Level);
            // The sign is written by hand and the absolute value formatted, because the mask would
            // not show a plus.
            return levels.value(Level) + (n > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
                   FormatFloatMask(std::abs(n), u"#,##0.000");
        }
        return QStringLiteral("市价");
    }
    if (IsField(Field, "EN_AMOUNT") || IsField(Field, "EN_AMOUNT_INC"))
        return FormatFloatMask(n, u"#,##0");
    if (IsField(Field, "EN_REMIND_PRICE") || IsField(Field, "EN_PRICE_INC"))
        return FormatFloatMask(n, u"#,##0.000");
    if (IsField(Field, "C_VISIBLE"))
        return Value == u"1" ? QStringLiteral("是") : QStringLiteral("否");
    if (IsField(Field, "C_PRICE_MODE"))
        return Value == u"1"   ? QStringLiteral("绝对价格")
               : Value == u"2" ? QStringLiteral("设置价格")
               : Value == u"3" ? QStringLiteral("市价价格")
                               : QString();
    // An empty value stays blank; toInt would turn it into key 0 and pass that on for naming.
    if (IsField(Field, "L_HOT_KEY"))
        return Value.isEmpty() ? QString() : QuickHotKeyToText(Value.toInt());
    return Value;
}

// Builds the grid page: the schemes on top, the units of the current scheme as a tree below.
// qrySchemaView and qryAccountView feed the two and stay without data until ShowSchemaGrid fills
// them from qrySchema and qryAccount.
void TfrmQuickEntrust::SetupGridPage()
{
    auto* grid = new QVBoxLayout(tsModify);
    grid->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("新增方案"), tsModify);
    btnAdd->setObjectName(QStringLiteral("btnAddSchema"));
    btnModify = new QPushButton(QStringLiteral("修改方案"), tsModify);
    btnModify->setObjectName(QStringLiteral("btnModifySchema"));
    btnDel = new QPushButton(QStringLiteral("删除方案"), tsModify);
    btnDel->setObjectName(QStringLiteral("btnDelSchema"));
    bar->addWidget(btnAdd);
    bar->addWidget(btnModify);
    bar->addWidget(btnDel);
    bar->addStretch();
    grid->addLayout(bar);
    qrySchemaView = new TKWQuery(this);
    qryAccountView = new TKWQuery(this);
    dbgrdhSchema = new QTableView(tsModify);
    dbgrdhSchema->setObjectName(QStringLiteral("dbgrdhSchema"));
    dbgrdhSchema->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhSchema->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhSchema->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdhSchema->verticalHeader()->hide();
    auto* schemaModel = new TDataGridModel(qrySchemaView, this);
    schemaModel->SetShowByKind(false);
    // The model hands over one field's value only, so the market, direction, price mode and price
    // level it depends on are read raw from the same row.
    schemaModel->Text = [schemaModel](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const auto text = [&](const char* Name) { return schemaModel->Raw(Row, QLatin1StringView(Name)).trimmed(); };
        return QuickSchemaCellText(Field, Value.trimmed(), text("c_market_no"), text("c_entrust_direction"),
                                   text("c_price_mode"), text("c_price_level"));
    };
    InstallColumns(dbgrdhSchema, schemaModel, kSchemaColumns);
    grid->addWidget(dbgrdhSchema, 3);
    lblAccountInfo = new QLabel(tsModify);
    lblAccountInfo->setObjectName(QStringLiteral("lblAccountInfo"));
    grid->addWidget(lblAccountInfo);
    // The editor's tree of funds and units, over the rows of the scheme in front.
    kwTreeAccount = new TKWTreeQry(this);
    kwTreeAccount->setObjectName(QStringLiteral("kwTreeAccount"));
    kwTreeAccount->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    kwTreeAccount->AddField(QStringLiteral("l_fund_id"), kwfield::ftInteger);
    kwTreeAccount->AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
    kwTreeAccount->Fields(0).DisplayLabel = QStringLiteral("账户");
    kwTreeAccount->SetQueryData(qryAccountView);
    kwTreeAccount->SetShowSubDataCount(false);
    kwTreeAccount->CloseFooterDraw = true;
    // treeScheme_ is read when the tree is built, not when this is set, so ShowGridAccounts
    // changes it before it reopens the tree.
    kwTreeAccount->SetBeginBuildTree(
        [this](TDBTreeNode* Root) { BuildSchemaAccountTree(Root, *qryAccountView, treeScheme_, IsUnitlessCompany()); });
    dbgAccount = new TKwTreeGrid(tsModify);
    dbgAccount->setObjectName(QStringLiteral("dbgAccount"));
    dbgAccount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountLink_ = new TKwGridTreeEx(kwTreeAccount, this);
    accountLink_->SetDbgridEh(dbgAccount);
    grid->addWidget(dbgAccount, 2);
    // The two top buttons are hidden while the grid is in front. The grid is read from the store
    // each time its page comes forward, so changes made on the tiles show up there.
    connect(pgMain, &QTabWidget::currentChanged, this, [this] {
        const bool grid = pgMain->currentWidget() == tsModify;
        btnParam->setVisible(!grid);
        btnShowSchema->setVisible(!grid);
        if (grid)
            ShowSchemaGrid();
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddSchemaTile(); });
    connect(btnModify, &QPushButton::clicked, this, &TfrmQuickEntrust::ModifyGridSchema);
    connect(btnDel, &QPushButton::clicked, this, &TfrmQuickEntrust::DeleteGridSchema);
}

// Returns the scheme id of the current grid row. The result is 0 when the query is closed, the
// field is missing or no row is current, and callers take 0 as no scheme.
int TfrmQuickEntrust::GridSchemaId() const
{
    const QModelIndex at = dbgrdhSchema->currentIndex();
    const TKwField* f = qrySchemaView->Active() ? qrySchemaView->FindField(QStringLiteral("l_rapid_id")) : nullptr;
    if (!f || !at.isValid())
        return 0;
    return qrySchemaView->TextAt(at.row(), f->Index()).trimmed().toInt();
}

// The stored rows again, the scheme in front kept.
void TfrmQuickEntrust::ShowSchemaGrid()
{
    // Has to be read before the reload, because afterwards the current index may point to another
    // scheme or to none.
    const int kept = GridSchemaId();
    LoadSchemas();
    qrySchemaView->SetData(qrySchema->GetData());
    qryAccountView->SetData(qryAccount->GetData());
    // Row 0 is the fallback when the kept scheme is gone, as after a delete.
    int row = 0;
    if (const TKwField* f = qrySchemaView->FindField(QStringLiteral("l_rapid_id")))
        for (int r = 0; r < qrySchemaView->RecordCount(); ++r)
            if (qrySchemaView->TextAt(r, f->Index()).trimmed().toInt() == kept)
                row = r;
    if (qrySchemaView->RecordCount() > 0)
        dbgrdhSchema->setCurrentIndex(dbgrdhSchema->model()->index(row, 0));
    // Connected once, since this method runs on each visit to the page; a second connection would
    // build the tree twice for one change of row.
    if (!gridWatch_)
        gridWatch_ = connect(dbgrdhSchema->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                             [this] { ShowGridAccounts(); });
    // Called directly as well, because a reload that leaves the same row current need not signal a
    // change.
    ShowGridAccounts();
}

// Closing and reopening kwTreeAccount is what makes it build again for the scheme now in
// treeScheme_.
void TfrmQuickEntrust::ShowGridAccounts()
{
    const int id = GridSchemaId();
    treeScheme_ = id;
    kwTreeAccount->Close();
    kwTreeAccount->Open();
    lblAccountInfo->setText(QStringLiteral("方案[") + SchemaNumber(id) + QStringLiteral("]关联的账户:"));
}

void TfrmQuickEntrust::ModifyGridSchema()
{
    const int id = GridSchemaId();
    auto s = std::find_if(Schemas.begin(), Schemas.end(), [id](const auto& x) { return x.l_rapid_id == id; });
    if (id == 0 || s == Schemas.end()) {
        ShowMessageBox(QStringLiteral("没有可以修改的方案。"), QStringLiteral("提示"));
        return;
    }
    // The editor gets a copy, because SchemaStored reloads Schemas and s would then point into a
    // cleared container.
    TEntrustSchemaData d = *s;
    d.Host = this;
    try {
        // Only a result of 1 counts as stored; any other leaves the tiles as they are.
        if (EditQuickSchema(&d) == 1)
            SchemaStored(id, d.vc_rapid_no);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
    // Runs after a cancel or an error too, so the grid shows what the store holds and not what was
    // tried.
    ShowSchemaGrid();
}

void TfrmQuickEntrust::DeleteGridSchema()
{
    const int id = GridSchemaId();
    if (id == 0)
        return;
    if (!ShowYesNoBox(1, QStringLiteral("确认要删除编号为[") + SchemaNumber(id) + QStringLiteral("]的方案？"),
                      QStringLiteral("提示")))
        return;
    try {
        // The store goes first: if it throws, Schemas and the tile are still untouched.
        DeleteQuickSchema(id);
        std::erase_if(Schemas, [id](const auto& s) { return s.l_rapid_id == id; });
        RemovePanel(id);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
    ShowSchemaGrid();
}

// Rebuilds Schemas in two passes: the first query gives the schemes, the second their units,
// joined here on l_rapid_id. The vector is cleared at once, so references into it are lost even
// when the read fails. A KwError ends up as a log line, not with the caller, and can leave Schemas
// empty or partly filled.
void TfrmQuickEntrust::LoadSchemas()
{
    Schemas.clear();
    const QString op = OperatorText();
    try {
        qrySchema->Close();
        qrySchema->SetQueryName(QStringLiteral("QuickEntrust_002"));
        // A condition is name=value closed by the separator. Text values are quoted and the
        // operator number is not, so operator 1001 gives l_operator_no=1001 and then the 0x01
        // character.
        qrySchema->SetQueryCondition(QStringLiteral("c_launch_flag='") + Kind.LaunchFlag + QStringLiteral("'") + kSep +
                                     QStringLiteral("l_operator_no=") + op + kSep + QStringLiteral("c_rapid_type='") +
                                     Kind.RapidType + QStringLiteral("'") + kSep);
        // Synchronous, because the rows are walked straight after Open.
        qrySchema->SetSyncReq(true);
        qrySchema->Open();
        for (qrySchema->First(); !qrySchema->Eof(); qrySchema->Next()) {
            TEntrustSchemaData d;
            LoadSchemaData(d, *qrySchema, this);
            // Set to the type the rows were selected by, whatever LoadSchemaData has put there.
            d.c_rapid_type = Kind.RapidType;
            FillSchemaStockInfo(d);
            Schemas.push_back(d);
        }
        qryAccount->Close();
        qryAccount->SetQueryName(QStringLiteral("QuickEntrust_003"));
        qryAccount->SetQueryCondition(QStringLiteral("l_operator_no=") + op + kSep + QStringLiteral("c_rapid_type='") +
                                      Kind.RapidType + QStringLiteral("'") + kSep);
        qryAccount->SetSyncReq(true);
        qryAccount->Open();
        for (qryAccount->First(); !qryAccount->Eof(); qryAccount->Next()) {
            const int rapid = int(qryAccount->FieldByName(QStringLiteral("l_rapid_id")).AsInteger());
            // The unit query has no launch flag condition, so it can return units of schemes that
            // were not loaded above. Those are passed over.
            auto s = std::find_if(Schemas.begin(), Schemas.end(), [rapid](const auto& x) { return x.l_rapid_id == rapid; });
            if (s == Schemas.end())
                continue;
            const TSchemaAccount a{int(qryAccount->FieldByName(QStringLiteral("l_fund_id")).AsInteger()),
                                   int(qryAccount->FieldByName(QStringLiteral("l_asset_id")).AsInteger())};
            const QString reason = DropReason(qryAccount->FieldByName(QStringLiteral("c_asset_status")).AsString().trimmed(),
                                              qryAccount->FieldByName(QStringLiteral("c_trade_right")).AsString().trimmed());
            // A unit that may no longer be traded is removed from the stored scheme, not just from
            // this load, so that the next load does not meet it again. If the removal fails, the
            // unit is still left out here, and the failure gets a log line of its own.
            if (!reason.isEmpty()) {
                QString failure;
                const bool removed = RemoveSchemaUnits(rapid, QString::number(a.AssetId), &failure) == 0;
                WriteSchemaLog(s->vc_rapid_no,
                               SchemaAccountText(a.FundId, a.AssetId) + reason + QStringLiteral("，方案中自动删除此单元。"),
                               Qt::white);
                if (!removed)
                    WriteSchemaLog(s->vc_rapid_no, failure, Qt::white);
                continue;
            }
            s->pAccountList.push_back(a);
        }
        // Reached only when neither query nor the loops over their rows have thrown.
        SchemasLoaded();
    } catch (const KwError& e) {
        WriteSchemaLog(QString(), QStringLiteral("读取快速交易方案失败：") + e.message(), Qt::white);
    }
}

// Makes the tile for Data and returns its form. Id 0 gives the add tile, which gets no hot key;
// any other id gets one. There is no check for a second tile of the same scheme, so callers call
// it only for a scheme that has none.
TfrmQuickEntrustExample* TfrmQuickEntrust::AddPanel(const TEntrustSchemaData& Data)
{
    auto* holder = new QWidget(pnlSchema);
    TfrmQuickEntrustExample* panel = NewTile(Data);
    EmbedFormInTab(panel, holder);
    // LayoutTiles takes the first holder's size as the size of all tiles, so a holder has to fit
    // its form before the layout runs.
    holder->resize(panel->ClientWidth(), panel->ClientHeight());
    holder->show();
    TTile tile{holder, panel, nullptr, nullptr};
    if (Data.l_rapid_id != 0) {
        BindTileKeys(tile);
        // new tiles go before the add tile, which stays last
        Tiles.insert(Tiles.empty() ? Tiles.end() : Tiles.end() - 1, tile);
    } else {
        Tiles.push_back(tile);
    }
    LayoutTiles();
    return panel;
}

// Only the query page in front is read again. The null tests let a desk without one of the panes
// pass through here.
void TfrmQuickEntrust::RefreshActivePage()
{
    if (pgcQuery->ActivePage() == tsEntrust && EntrustPane)
        EntrustPane->RefreshData();
    else if (pgcQuery->ActivePage() == tsRealDeal && DealPane)
        DealPane->RefreshData();
}

TfrmQuickEntrustExample* TfrmQuickEntrust::NewTile(const TEntrustSchemaData& Data)
{
    return new TfrmQuickEntrustExample(this, EntrustPane, Data);
}

// Sets HotKey only. CloseKey stays null here, which is why the other methods test it before use.
void TfrmQuickEntrust::BindTileKeys(TTile& Tile)
{
    // Owned by the holder, so the action is deleted along with the tile.
    Tile.HotKey = new QAction(Tile.Holder);
    Tile.HotKey->setShortcut(QuickHotKeyToSequence(Tile.Panel->FData.l_hot_key));
    Tile.HotKey->setShortcutContext(Qt::WindowShortcut);
    // On the form with a window shortcut, the key places the scheme's orders even when the focus
    // is outside the tile.
    addAction(Tile.HotKey);
    connect(Tile.HotKey, &QAction::triggered, Tile.Panel, &TfrmQuickEntrustExample::PlaceSchemaOrders);
}

// Does nothing for an id without a tile. The add tile is skipped in the search, so it cannot be
// removed through id 0.
void TfrmQuickEntrust::RemovePanel(int RapidId)
{
    auto t = std::find_if(Tiles.begin(), Tiles.end(), [RapidId](const TTile& x) {
        return x.Panel && !x.Panel->IsAddTile() && x.Panel->FData.l_rapid_id == RapidId;
    });
    if (t == Tiles.end())
        return;
    // The holder lives on until deleteLater takes effect. Taking the keys off the form now keeps
    // them from firing for a tile that has already left Tiles.
    if (t->HotKey)
        removeAction(t->HotKey);
    if (t->CloseKey)
        removeAction(t->CloseKey);
    t->Holder->deleteLater();
    Tiles.erase(t);
    LayoutTiles();
}

// Returns null for a scheme that is hidden or unknown, so callers have to test the result. The add
// tile is never returned.
TfrmQuickEntrustExample* TfrmQuickEntrust::FindPanel(int RapidId) const
{
    for (const TTile& t : Tiles)
        if (t.Panel && !t.Panel->IsAddTile() && t.Panel->FData.l_rapid_id == RapidId)
            return t.Panel;
    return nullptr;
}

void TfrmQuickEntrust::LayoutTiles()
{
    // By the tiles' own size: the futures tile is larger than this desk's.
    const QSize tileSize = Tiles.empty() ? QSize(TfrmQuickEntrustExample::kWidth, TfrmQuickEntrustExample::kHeight)
                                         : Tiles.front().Holder->size();
    // Places the tiles row by row with gaps of 10. With 200 by 150 tiles and a viewport 650 wide,
    // w is 210 and c is 3. Tile index 4 then lands in column 1 of row 1, at x 220 and y 170.
    const int w = tileSize.width() + 10, h = tileSize.height();
    // At least one column, even when the viewport is narrower than a tile; without it the
    // divisions by c below would divide by zero.
    const int c = std::max(1, sbSchema->viewport()->width() / w);
    for (std::size_t i = 0; i < Tiles.size(); ++i)
        Tiles[i].Holder->move(w * int(i % c) + 10, int(i / c) * (h + 10) + 10);
    // Rounded up, so a started row counts in full: 5 tiles in 3 columns give 2 rows. With 200 by
    // 150 tiles the panel becomes 640 by 330.
    const int rows = int((Tiles.size() + c - 1) / c);
    pnlSchema->resize(c * w + 10, rows * (h + 10) + 10);
}

void TfrmQuickEntrust::resizeEvent(QResizeEvent* e)
{
    TKwForm::resizeEvent(e);
    LayoutTiles();
}

bool TfrmQuickEntrust::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == sbSchema->viewport()) {
        if (e->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(e);
            QScrollBar* bar = sbSchema->verticalScrollBar();
            // A usual wheel notch is 120, which moves the tiles by 40 pixels. A positive angle
            // means turning away from the user and scrolls up; the bar itself keeps the value
            // within its range.
            bar->setValue(bar->value() - wheel->angleDelta().y() / 3);
            // Ends the event here, otherwise the scroll area would scroll a second time by its own
            // step.
            return true;
        }
        // Not consumed: the event goes on to the base class and the viewport.
        if (e->type() == QEvent::Resize)
            LayoutTiles();
    }
    return TKwForm::eventFilter(watched, e);
}

// At most the tile that holds the focused widget is hot. now is null when the focus leaves the
// application, and then no tile is.
void TfrmQuickEntrust::FocusChanged(QWidget* now)
{
    for (const TTile& t : Tiles)
        if (t.Panel)
            t.Panel->SetHot(now && t.Panel->isAncestorOf(now));
}

// Asks the tile first, then the loaded schemes, and falls back on the id itself. A log line about
// a scheme that is already gone therefore still carries a label.
QString TfrmQuickEntrust::SchemaNumber(int RapidId) const
{
    if (TfrmQuickEntrustExample* p = FindPanel(RapidId))
        return p->FData.vc_rapid_no;
    for (const TEntrustSchemaData& s : Schemas)
        if (s.l_rapid_id == RapidId)
            return s.vc_rapid_no;
    return QString::number(RapidId);
}

// Puts one line on top of the list and at the end of the log file. The list is written first, so
// the line is visible even when the file cannot be opened.
void TfrmQuickEntrust::WriteSchemaLog(const QString& Number, const QString& Text, const QColor& Background)
{
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QStringLiteral(": [方案") + Number + QStringLiteral("]") + Text;
    auto* item = new QListWidgetItem(line);
    item->setBackground(Background);
    // The colour goes by the words alone: any text with 失败 in it turns red, whoever wrote it.
    if (Text.contains(QStringLiteral("失败")))
        item->setForeground(Qt::red);
    lstLog->insertItem(0, item);
    try {
        const QDate today = QDate::currentDate();
        // Opened at the first line and again when the date changes, so a desk left running
        // overnight asks for the log path anew. After a failed open logFile_ is null, and the next
        // line tries again.
        if (!logFile_ || logDay_ != today) {
            logFile_ = std::make_unique<QFile>(GetQuickEntrustLogFile());
            logDay_ = today;
            if (!logFile_->open(QIODevice::Append | QIODevice::Text))
                logFile_.reset();
        }
        if (logFile_) {
            // Each line reaches the file at once: a desk that dies keeps its log.
            logFile_->write((line + QLatin1Char('\n')).toUtf8());
            logFile_->flush();
        }
    } catch (const KwError& e) {
        // Added to the list directly; going through WriteSchemaLog would run into the same error
        // again.
        auto* failure = new QListWidgetItem(e.message());
        failure->setForeground(Qt::red);
        lstLog->insertItem(0, failure);
    }
}

// Writes one batch in one shade and flips the shade for the next batch.
void TfrmQuickEntrust::WriteLogLines(int RapidId, const QStringList& Lines)
{
    const QString number = SchemaNumber(RapidId);
    const QColor shade = logShade_ ? kShadeB : kShadeA;
    logShade_ = !logShade_;
    // Walked from the last line to the first, because each one goes on top of the list: A, B, C is
    // written as C, B, A and reads A, B, C from the top.
    for (auto l = Lines.crbegin(); l != Lines.crend(); ++l)
        WriteSchemaLog(number, *l, shade);
}

namespace {

// "600000 浦发银行" of an inter code, with the market its direction names are looked up in.
QString StockCodeAndName(const QString& InterCode, QString* Market = nullptr)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    // The inter code stands in for an unknown security. Market is then left as the caller set it.
    if (!s)
        return InterCode + QLatin1Char(' ');
    if (Market)
        *Market = GbkDecode(s->Market);
    return GbkDecode(s->ReportCode) + QLatin1Char(' ') + GbkDecode(s->Name);
}

}  // namespace

// Books pushed rows on their scheme's tile and logs them. In these records l_autotrade_no carries
// the scheme's id, and rows with a launch flag other than 6 are skipped.
void TfrmQuickEntrust::ReceiveEntrustPush(const QString& Type, TBizUnpacker* Data)
{
    if (!Data)
        return;
    for (Data->First(); !Data->IsEOF(); Data->Next()) {
        if (Type == pushes::kRealDeal) {
            pushes::TPUSH_REALDEAL d;
            ReadRowToObject(Data, &d);
            if (d.c_launch_flag.trimmed() != u"6")
                continue;
            // Done before the log switch is asked, so the tile's dealt amount goes up even with
            // deal logging off. A hidden scheme has no tile, and its deal is at most logged.
            if (TfrmQuickEntrustExample* p = FindPanel(d.l_autotrade_no))
                p->AddDealAmount(d.l_deal_amount);
            if (!Params.LogDeal)
                continue;
            QString market;
            const QString stock = StockCodeAndName(d.vc_inter_code, &market);
            WriteSchemaLog(SchemaNumber(d.l_autotrade_no),
                           QStringLiteral("[成交数据] ") + stock + QLatin1Char(' ') +
                               DirectionName(market, d.c_entrust_direction.trimmed()) + QStringLiteral(" 成交价格：") +
                               FormatFloatMask(d.en_deal_price, u"#,##0.000") + QStringLiteral(" 成交数量: ") +
                               FormatFloatMask(d.l_deal_amount, u"#,##0") + QStringLiteral(" 总成交量：") +
                               FormatFloatMask(d.l_total_deal_amount, u"#,##0") + QStringLiteral(" 总成交额: ") +
                               FormatFloatMask(d.en_total_deal_balance, u"#,##0.00") +
                               SchemaAccountText(d.l_fund_id, d.l_asset_id) + QStringLiteral(" 委托序号: ") +
                               QString::number(d.l_entrust_serial_no) + QLatin1Char(' '),
                           Qt::white);
        } else if (Params.LogEntrust && Type == pushes::kEntrustStatus) {
            pushes::TPUSH_ENTSTATUS s;
            ReadRowToObject(Data, &s);
            if (s.c_launch_flag.trimmed() == u"6")
                WriteSchemaLog(SchemaNumber(s.l_autotrade_no),
                               QuickStatusLineHead(s.c_entrust_state.trimmed(), s.l_entrust_serial_no), Qt::white);
        } else if (Params.LogEntrust && Type == pushes::kWasteCancel) {
            pushes::TPUSH_WASTECANCEL w;
            ReadRowToObject(Data, &w);
            if (w.c_launch_flag.trimmed() != u"6")
                continue;
            // what was wasted or withdrawn no longer counts as entrusted
            if (TfrmQuickEntrustExample* p = FindPanel(w.l_autotrade_no); p && w.l_amount > 0)
                p->SubEntrustAmount(w.l_amount);
            const QString state = w.c_entrust_state.trimmed();
            QString line = QuickStatusLineHead(state, w.l_entrust_serial_no);
            // Only these states add the security and the amount; for any other the line head
            // stands alone.
            if (state == u"8" || state == u"9" || state == u"a")
                line += StockCodeAndName(w.vc_inter_code) + QStringLiteral(" 委托数量:") + QString::number(w.l_amount);
            WriteSchemaLog(SchemaNumber(w.l_autotrade_no), line, Qt::white);
        }
    }
}

// Looks at the schemes of the last LoadSchemas, visible or not, so a number used by a hidden
// scheme counts as taken.
bool TfrmQuickEntrust::IsSchemaNumberUsed(const QString& Number) const
{
    return std::any_of(Schemas.begin(), Schemas.end(), [&](const auto& s) { return s.vc_rapid_no == Number; });
}

// Tells whether no other visible scheme uses the key. RapidId is the scheme being edited, whose
// own key must not count against it; a hidden scheme's key is free, because without a tile it is
// not bound. Only the low 16 bits are compared, so 0x10041 and 0x0041 count as the same key.
bool TfrmQuickEntrust::IsSchemaHotKeyFree(int ShortCut, int RapidId) const
{
    return std::none_of(Schemas.begin(), Schemas.end(), [&](const auto& s) {
        return s.c_visible == 1 && s.l_rapid_id != RapidId && (s.l_hot_key & 0xFFFF) == (ShortCut & 0xFFFF);
    });
}

void TfrmQuickEntrust::btnParamClick()
{
    EditQuickEntrustParams(Params, this, Kind.Futures);
}

// The pointer leads into Tiles and is good only until a tile is inserted or erased.
TfrmQuickEntrust::TTile* TfrmQuickEntrust::FindTile(int RapidId)
{
    for (TTile& t : Tiles)
        if (t.Panel && !t.Panel->IsAddTile() && t.Panel->FData.l_rapid_id == RapidId)
            return &t;
    return nullptr;
}

void TfrmQuickEntrust::AddSchemaTile()
{
    TEntrustSchemaData d;
    d.Host = this;
    // The id of the new scheme is not known here, so 0 is passed and SchemaStored looks it up by
    // its number.
    if (NewQuickSchema(&d) == 1)
        SchemaStored(0, d.vc_rapid_no);
}

void TfrmQuickEntrust::ModifySchemaTile(TEntrustSchemaData* Data)
{
    // Only a record of a tile still on the desk: the tile may have gone since the post.
    const auto t = std::find_if(Tiles.begin(), Tiles.end(),
                                [Data](const TTile& x) { return x.Panel && &x.Panel->FData == Data; });
    // Up to here Data has been compared as an address only and not read, since it may belong to a
    // tile that is already deleted.
    if (!Data || t == Tiles.end() || t->Panel->IsAddTile())
        return;
    const int id = Data->l_rapid_id;
    Data->Host = this;
    // The editor works on the tile's own record here, not on a copy as in ModifyGridSchema.
    // SchemaStored then replaces it with the stored row.
    if (EditQuickSchema(Data) == 1)
        SchemaStored(id, Data->vc_rapid_no);
}

// Brings the desk in line with a scheme just stored: reads all schemes again, finds this one by
// id, or by number when RapidId is 0, and then adds, refreshes or removes its tile.
void TfrmQuickEntrust::SchemaStored(int RapidId, const QString& Number)
{
    LoadSchemas();
    auto s = std::find_if(Schemas.begin(), Schemas.end(), [&](const TEntrustSchemaData& x) {
        return RapidId != 0 ? x.l_rapid_id == RapidId : x.vc_rapid_no == Number;
    });
    // The scheme no longer comes back from the store, so its tile goes. For a new scheme the id is
    // 0 and RemovePanel finds nothing to remove.
    if (s == Schemas.end()) {
        RemovePanel(RapidId);
        return;
    }
    TTile* tile = FindTile(s->l_rapid_id);
    if (s->c_visible != 1) {
        RemovePanel(s->l_rapid_id);
    } else if (!tile) {
        AddPanel(*s);
    } else {
        // An existing tile is refreshed in place, so it keeps its position and its actions, and
        // only the shortcuts need setting again.
        tile->Panel->SetSchema(*s);
        if (tile->HotKey)
            tile->HotKey->setShortcut(QuickHotKeyToSequence(s->l_hot_key));
        // The close key is the hot key with the Ctrl flag added. Key 0 stays 0, otherwise a scheme
        // without a key would get the bare flag as its shortcut.
        if (tile->CloseKey)
            tile->CloseKey->setShortcut(QuickHotKeyToSequence(s->l_hot_key == 0 ? 0 : s->l_hot_key | kQuickHotKeyCtrl));
    }
}

void TfrmQuickEntrust::btnShowSchemaClick()
{
    const std::optional<QStringList> picked = ShowHiddenSchemas(this, Kind.RapidType);
    if (!picked)
        return;
    try {
        for (const QString& text : *picked) {
            const int id = text.toInt();
            // A picked scheme may have been stored since the last load, so Schemas is read again
            // when its id is missing.
            if (std::none_of(Schemas.begin(), Schemas.end(), [id](const auto& s) { return s.l_rapid_id == id; }))
                LoadSchemas();
            for (TEntrustSchemaData& s : Schemas)
                if (s.l_rapid_id == id && s.c_visible == 0) {
                    // The store goes first: if it throws, the scheme stays hidden here too and the
                    // remaining picks are not handled. The test for c_visible 0 above keeps a
                    // scheme picked twice from getting two tiles.
                    SetQuickSchemaVisible(qryTemp, id, true);
                    s.c_visible = 1;
                    AddPanel(s);
                }
        }
    } catch (const KwError& err) {
        ShowMessageBox(err.message(), QStringLiteral("提示"));
    }
}

// Takes the messages from WM_QUICK_ADD to WM_QUICK_LOGTEXT and leaves other events to the base
// class.
bool TfrmQuickEntrust::event(QEvent* e)
{
    const int message = WindowMessageOf(e->type());
    if (message < WM_QUICK_ADD || message > WM_QUICK_LOGTEXT)
        return TKwForm::event(e);
    // The cast holds only for events in the range just tested, so it must not move above that
    // test.
    auto* m = static_cast<TQuickMessage*>(e);
    try {
        switch (message) {
        case WM_QUICK_ADD:
            AddSchemaTile();
            break;
        case WM_QUICK_MODIFY:
            ModifySchemaTile(m->Data);
            break;
        case WM_QUICK_HIDE:
            // Store, Schemas and tile are changed in this order, so a failed update leaves the
            // scheme visible in all three. The record stays in Schemas with c_visible 0, ready for
            // btnShowSchemaClick.
            SetQuickSchemaVisible(qryTemp, m->RapidId, false);
            for (TEntrustSchemaData& s : Schemas)
                if (s.l_rapid_id == m->RapidId)
                    s.c_visible = 0;
            RemovePanel(m->RapidId);
            break;
        case WM_QUICK_DELETE:
            DeleteQuickSchema(m->RapidId);
            std::erase_if(Schemas, [m](const auto& s) { return s.l_rapid_id == m->RapidId; });
            RemovePanel(m->RapidId);
            break;
        case WM_QUICK_SENDLOG:
            // A batch that shares one shade, whereas WM_QUICK_LOGTEXT below brings a single line
            // on white.
            WriteLogLines(m->RapidId, m->Lines);
            break;
        case WM_QUICK_LOGTEXT:
            WriteSchemaLog(SchemaNumber(m->RapidId), m->Text, Qt::white);
            break;
        }
    } catch (const KwError& err) {
        // Caught here because Qt does not support exceptions passing through its event delivery.
        // The message counts as handled either way.
        ShowMessageBox(err.message(), QStringLiteral("提示"));
    }
    return true;
}

}  // namespace orders
