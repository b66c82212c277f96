/*
 * Runs the stock pool desk: a tree of accounts, layers and pools, the members of the selected pool
 * and the holdings behind the selected member. Choosing a pool loads its members, groups them by
 * the chosen dimension class and sets the buttons again; moving through the members loads holdings
 * while that panel is open. Changes go out through dialogs, the import engine or the pool service,
 * after which the tree or the member list is read again. Loading flags keep selection changes made
 * during a reload from starting further queries. QryFree is shared by many short lookups, so its
 * result must be used before the next one.
 */
#include "risk/stockpool/frmstockpool.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/dimlayer.h"
#include "risk/dimensions/dimlayerdlg.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmaddbasestockpool.h"
#include "risk/stockpool/frmappriskstockpoolbox.h"
#include "risk/stockpool/frmstockadd.h"
#include "risk/stockpool/frmstockpoolexp.h"
#include "risk/stockpool/frmstockpoolimp.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "risk/stockpool/poolservice.h"
#include "framework/data/common/refnames.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace risk {

namespace {

// Separates the "name = value" parts of a query condition. As a control character it does not
// clash with the commas, quotes and equals signs inside the SQL fragments.
const QChar kSep(0x01);

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Each bar captioned by what its buttons act on: the three repeat "增加", "修改", "删除".
QWidget* Bar(QWidget* parent, const char* name, const QString& caption, std::initializer_list<QPushButton*> buttons)
{
    auto* bar = new QGroupBox(caption, parent);
    bar->setObjectName(QString::fromLatin1(name));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 0, 4, 2);
    for (QPushButton* b : buttons) {
        b->setParent(bar);
        l->addWidget(b);
    }
    l->addStretch();
    return bar;
}

// Carries no data; it asks the desk to load the holdings once control is back in the event loop.
// ShowHoldings posts it and event() answers it.
class LoadHoldingsEvent : public QEvent {
public:
    LoadHoldingsEvent() : QEvent(WindowMessageType(poolmsg::LoadHoldings)) { }
};

// X pools, which restrict investment, are olive and Y pools, which forbid it, are red; other types
// stay black. The tree and the member grid share these colours.
QColor PoolTypeColour(const QString& type)
{
    if (type == QLatin1String("X"))
        return QColor(128, 128, 0);
    if (type == QLatin1String("Y"))
        return QColor(Qt::red);
    return QColor(Qt::black);
}

// The tree grid keeps colours as blue-green-red values.
uint32_t ColourValue(const QColor& c)
{
    // Red goes into the lowest byte: the olive (128, 128, 0) becomes 0x008080 and pure red becomes
    // 0x0000FF.
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// Holdings grid columns in order, with their titles; hidden ones shown only by the layout.
// Whole amounts with thousands separators.
const TDataGridColumn kHoldingColumns[] = {
    {.field = "vc_fund_name", .title = "账户"},
    {.field = "vc_asset_name", .title = "单元"},
    {.field = "vc_market_name", .title = "交易市场"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_inter_code", .title = "证券内码", .shown = false},
    {.field = "vc_international_code", .title = "ISIN", .shown = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "amount", .title = "持仓量", .format = "#,##0"},
};

// Member grid columns after the group label, in order, with their titles: the tree's fields.
const TDataGridColumn kMemberColumns[] = {
    {.field = "VC_STOCK_NAME", .size = 200, .title = "证券名称"},
    {.field = "C_MARKET_NO", .size = 200, .title = "交易市场"},
    {.field = "L_CURRENT_AMOUNT_CAL", .size = 200, .title = "有持仓"},
    {.field = "VC_INTER_CODE", .size = 200, .title = "证券代码"},
    {.field = "VC_MEMO", .size = 200, .title = "备注"},
    {.field = "L_OPERATOR_NO", .size = 200, .title = "操作员"},
    {.field = "L_ADD_DATE", .size = 200, .title = "添加日期"},
    {.field = "L_ADD_TIME", .size = 200, .title = "添加时间"},
};
// A logical column number. Column 0 is the group label, so VC_INTER_CODE, at index 3 of
// kMemberColumns, is column 4. Reordering that list means changing this number too.
constexpr int kInterCodeColumn = 4;

}  // namespace

// Turns a stored value into the text of a grid cell, chosen by field name in any letter case.
// Operators become names, dates and times are formatted, and markets become names with the code as
// fallback. Fields it does not know keep their value.
QString PoolCellText(const QString& Field, const QString& Value)
{
    const QString f = Field.toLower();
    const auto among = [&f](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&f](const char* n) { return f == QLatin1String(n); });
    };
    if (among({"l_operator_no", "l_input_operator", "l_check_operator"}))
        return Value.isEmpty() || Value == QLatin1String("0") ? QString() : OperatorName(Value, TNameFallback::Code);
    if (among({"l_add_date", "l_date", "l_input_date", "l_check_date"}))
        return FormatIntDateText(Value);
    // 0 is a time never recorded (an imported member), not midnight.
    if (among({"l_add_time", "l_input_time", "l_check_time"})) {
        if (Value.trimmed().isEmpty() || Value.trimmed() == QLatin1String("0"))
            return QString();
        // Times are stored as numbers and so lose their leading zeros. 93005 is padded to 093005
        // and shown as 09:30:05; 5 becomes 00:00:05.
        const QString digits = Value.rightJustified(6, QLatin1Char('0')).right(6);
        return digits.left(2) + QLatin1Char(':') + digits.mid(2, 2) + QLatin1Char(':') + digits.right(2);
    }
    if (IsField(f, "c_market_no"))
        return MarketName(Value, TNameFallback::Code);
    return Value;
}

namespace {

}  // namespace

TfrmStockPool::TfrmStockPool(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    FormCreate();
}

// Saves the grid layouts before anything is taken down, then closes the member tree and deletes
// its link to the grid.
TfrmStockPool::~TfrmStockPool()
{
    // The holdings layout is saved only if the grid was arranged at least once. Otherwise the
    // untouched default columns would replace the layout the operator had stored.
    if (holdingsArranged_)
        SaveGridLayout(DBAmountList, QStringLiteral("riskdesk"), QStringLiteral("frmStockPool_DBAmountList"));
    if (kwtrqrystock->Active())
        SaveGridLayout(DBStockList, QStringLiteral("riskdesk"), QStringLiteral("frmStockPool_DBStockList"));
    // The review page and its query are created in review mode alone, so both are tested before
    // the query is asked.
    if (tsCheck && qryCheckTradeStock && qryCheckTradeStock->Active())
        SaveGridLayout(DBCheckList, QStringLiteral("riskdesk"), QStringLiteral("frmStockPool_DBCheckStockList"));
    // The link reaches into the grid: it goes before the widgets do.
    kwtrqrystock->Close();
    delete treeLink_;
}

void TfrmStockPool::setupUi()
{
    setObjectName(QStringLiteral("frmStockPool"));
    SetCaption(QStringLiteral("股票池管理"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);
    tsMaintain = new QWidget;
    tsMaintain->setObjectName(QStringLiteral("tsMaintain"));
    pgcMain->addTab(tsMaintain, QStringLiteral("股票池维护"));
    auto* root = new QVBoxLayout(tsMaintain);
    root->setContentsMargins(2, 2, 2, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("维度"), Client()));
    cmbDimType = new QComboBox(Client());
    cmbDimType->setObjectName(QStringLiteral("cmbDimType"));
    cmbDimType->setMinimumWidth(160);
    top->addWidget(cmbDimType);
    fmStockCode = new TBcStockCode(Client());
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    top->addWidget(fmStockCode);
    top->addStretch();
    root->addLayout(top);

    btnPoolAdd = Button(Client(), "btnPoolAdd", QStringLiteral("增加"));
    btnPoolModify = Button(Client(), "btnPoolModify", QStringLiteral("修改"));
    btnPoolDelete = Button(Client(), "btnPoolDelete", QStringLiteral("删除"));
    btnPoolExport = Button(Client(), "btnPoolExport", QStringLiteral("导出"));
    btnLayerAdd = Button(Client(), "btnLayerAdd", QStringLiteral("增加"));
    btnLayerModify = Button(Client(), "btnLayerModify", QStringLiteral("修改"));
    btnLayerDelete = Button(Client(), "btnLayerDelete", QStringLiteral("删除"));
    btnQuickAdd = Button(Client(), "btnQuickAdd", QStringLiteral("快速增加"));
    btnStockAdd = Button(Client(), "btnStockAdd", QStringLiteral("增加"));
    btnQuickDelete = Button(Client(), "btnQuickDelete", QStringLiteral("快速删除"));
    btnStockDelete = Button(Client(), "btnStockDelete", QStringLiteral("删除"));
    btnStockModify = Button(Client(), "btnStockModify", QStringLiteral("修改"));
    btnStockMove = Button(Client(), "btnStockMove", QStringLiteral("转移"));
    btnImport = Button(Client(), "btnImport", QStringLiteral("导入"));
    btnCheckPass = Button(Client(), "btnCheckPass", QStringLiteral("复核通过"));
    btnCheckRefuse = Button(Client(), "btnCheckRefuse", QStringLiteral("复核拒绝"));
    pnlButtons = new QWidget(Client());
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* bars = new QHBoxLayout(pnlButtons);
    bars->setContentsMargins(0, 0, 0, 0);
    pnlPoolBar = Bar(pnlButtons, "pnlPoolBar", QStringLiteral("股票池"),
                     {btnPoolAdd, btnPoolModify, btnPoolDelete, btnPoolExport});
    pnlLayerBar = Bar(pnlButtons, "pnlLayerBar", QStringLiteral("维度层次"), {btnLayerAdd, btnLayerModify, btnLayerDelete});
    pnlStockBar = Bar(pnlButtons, "pnlStockBar", QStringLiteral("证券"),
                      {
                          btnQuickAdd,
                          btnStockAdd,
                          btnQuickDelete,
                          btnStockDelete,
                          btnStockModify,
                          btnStockMove,
                          btnImport,
                      });
    bars->addWidget(pnlPoolBar);
    bars->addWidget(pnlLayerBar);
    bars->addWidget(pnlStockBar, 1);
    root->addWidget(pnlButtons);
    connect(btnPoolExport, &QPushButton::clicked, this, [this] { PoolExport(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { StockImport(); });
    connect(btnStockAdd, &QPushButton::clicked, this, [this] { StockAdd(); });
    connect(btnStockDelete, &QPushButton::clicked, this, [this] { StockDelete(); });
    connect(btnStockModify, &QPushButton::clicked, this, [this] { StockModify(); });
    connect(btnQuickDelete, &QPushButton::clicked, this, [this] { QuickDelete(); });
    connect(btnStockMove, &QPushButton::clicked, this, [this] { StockMove(); });
    connect(btnQuickAdd, &QPushButton::clicked, this, [this] { QuickAdd(); });
    connect(btnLayerAdd, &QPushButton::clicked, this, [this] { LayerAdd(); });
    connect(btnLayerModify, &QPushButton::clicked, this, [this] { LayerModify(); });
    connect(btnLayerDelete, &QPushButton::clicked, this, [this] { LayerDelete(); });
    connect(btnPoolAdd, &QPushButton::clicked, this, [this] { PoolAdd(); });
    connect(btnPoolModify, &QPushButton::clicked, this, [this] { PoolModify(); });
    connect(btnPoolDelete, &QPushButton::clicked, this, [this] { PoolDelete(); });

    auto* split = new QSplitter(Qt::Horizontal, Client());
    tvtreeType = new TDBTreeView(split);
    tvtreeType->setObjectName(QStringLiteral("tvtreeType"));
    tvtreeType->ReadOnly = true;
    auto* right = new QSplitter(Qt::Vertical, split);
    DBStockList = new TKwTreeGrid(right);
    DBStockList->setObjectName(QStringLiteral("DBStockList"));
    // Several members can be marked at once.
    DBStockList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pnlAmount = new QWidget(right);
    pnlAmount->setObjectName(QStringLiteral("pnlAmount"));
    auto* amount = new QVBoxLayout(pnlAmount);
    amount->setContentsMargins(0, 0, 0, 0);
    auto* amountBar = new QHBoxLayout;
    btnShowAmount = Button(pnlAmount, "btnShowAmount", QStringLiteral("查看持仓"));
    btnHideAmount = Button(pnlAmount, "btnHideAmount", QStringLiteral("隐藏持仓"));
    amountBar->addStretch();
    amountBar->addWidget(btnShowAmount);
    amountBar->addWidget(btnHideAmount);
    amountBar->addStretch();
    amount->addLayout(amountBar);
    DBAmountList = new QTableView(pnlAmount);
    DBAmountList->setObjectName(QStringLiteral("DBAmountList"));
    DBAmountList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAmountList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    amount->addWidget(DBAmountList, 1);
    // Hidden trace of the queries. Ctrl+F12 shows it, and TraceSql writes to it only while it is
    // visible.
    memoSql = new QPlainTextEdit(right);
    memoSql->setObjectName(QStringLiteral("memoSql"));
    memoSql->setReadOnly(true);
    memoSql->hide();
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    auto* status = new QHBoxLayout;
    stbType = new QLabel(Client());
    stbType->setObjectName(QStringLiteral("stbType"));
    stbCount = new QLabel(Client());
    stbCount->setObjectName(QStringLiteral("stbCount"));
    status->addWidget(stbType, 1);
    status->addWidget(stbCount, 1);
    root->addLayout(status);

    QryType = new TKWQuery(this);
    QryType->setObjectName(QStringLiteral("QryType"));
    QryStock = new TKWQuery(this);
    QryStock->setObjectName(QStringLiteral("QryStock"));
    qryAmountInfo = new TKWQuery(this);
    qryAmountInfo->setObjectName(QStringLiteral("qryAmountInfo"));
    QryFree = new TKWQuery(this);
    QryFree->setObjectName(QStringLiteral("QryFree"));
    kwqryQryTypeLocalData = new TKWQuery(this);
    kwqryQryTypeLocalData->setObjectName(QStringLiteral("kwqryQryTypeLocalData"));
    // The code reads the rows straight after Open, so these queries have to wait for their answer.
    for (TKWQuery* q : {QryType, QryStock, qryAmountInfo, QryFree, kwqryQryTypeLocalData})
        q->SetSyncReq(true);

    kwtrqrystock = new TjwTreeDataSet(this);
    kwtrqrystock->setObjectName(QStringLiteral("kwtrqrystock"));
    // The tree label is field 0, and the member fields follow in the order of kMemberColumns.
    // Logical column n is therefore entry n - 1 of that list, which kInterCodeColumn and
    // MemberGridColumns depend on.
    kwtrqrystock->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 64);
    kwtrqrystock->Fields(0).DisplayLabel = QStringLiteral("维度");
    for (const TDataGridColumn& c : kMemberColumns) {
        kwtrqrystock->AddField(QString::fromLatin1(c.field), c.type, c.size);
        kwtrqrystock->FieldByName(QString::fromLatin1(c.field)).DisplayLabel = QString::fromUtf8(c.title);
    }
    // Tree nodes hold a record number and not the member's values; the cell text is fetched from
    // QryStock when it is needed. Leaving useDefault alone keeps the tree's own text.
    kwtrqrystock->SetOnGetFieldValue([this](TjwTreeNode* node, TjwTreeField* field, QString& value, bool& useDefault) {
        // The label column, group rows and numbers outside the loaded records fall back to the
        // default text. Record numbers start at 1, so 0 marks no source.
        if (field->Index == 0 || !node->RowData || node->RowData->IsGroup || node->RowData->SourceRecNo < 1 ||
            node->RowData->SourceRecNo > QryStock->RecordCount())
            return;
        const TKwField* source = QryStock->FindField(field->FieldName);
        if (!source)
            return;
        useDefault = false;
        // Record numbers count from 1 and ValueAt from 0: the first member is stored as 1 and read
        // at 0.
        value = PoolCellText(field->FieldName,
                             QryStock->ValueAt(node->RowData->SourceRecNo - 1, source->Index()).toString());
    });
    kwtrqrystock->SetQueryData(QryStock);
    kwtrqrystock->SetShowSubDataCount(false);
    // Opening kwtrqrystock calls this to build the nodes, so QryStock must already hold its rows
    // by then.
    kwtrqrystock->SetBeginBuildTree([this](TDBTreeNode* root) { BuildMemberTree(root); });
    treeLink_ = new TKwGridTreeEx(kwtrqrystock);
    treeLink_->SetDbgridEh(DBStockList);

    amountModel_ = new TDataGridModel(qryAmountInfo, this);
    InstallColumns(DBAmountList, amountModel_, kHoldingColumns);

    // The tree is built from vc_show as a node's id and VC_PARENT as its parent's, starting under
    // id 0. LoadPoolTree uses the same vc_show to find a node again after a reload.
    tvtreeType->SetIDField(QStringLiteral("vc_show"));
    tvtreeType->SetParentIDField(QStringLiteral("VC_PARENT"));
    tvtreeType->SetDisplayField(QStringLiteral("VC_TRADE_NAME"));
    tvtreeType->SetRootID(0);
    tvtreeType->SetDataSource(QryType);

    // Rebuilding the tree moves the selection as well. Without the flag, each such move would load
    // the members of a node nobody chose.
    connect(tvtreeType->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!treeLoading_)
            tvtreeTypeClick();
    });
    // Connected before FormCreate fills the box, which is why the signals are blocked there.
    connect(cmbDimType, &QComboBox::currentIndexChanged, this, [this] { cmbDimTypeChange(); });
    // The box accepts whatever was entered; the search in fmStockCodeValidate reports for itself
    // when the security is not in the list.
    fmStockCode->OnValidate = [this](QWidget*, bool& valid) {
        valid = true;
        fmStockCodeValidate();
    };
    connect(btnShowAmount, &QPushButton::clicked, this, [this] { ShowHoldings(true); });
    connect(btnHideAmount, &QPushButton::clicked, this, [this] { ShowHoldings(false); });
    // The keys for refresh, holdings and the trace are caught here, before the grids and the combo
    // box use them.
    for (QWidget* w : std::initializer_list<QWidget*>{DBStockList, DBAmountList, cmbDimType})
        w->installEventFilter(this);
}

// Prepares the desk in a fixed order: rights, dimension classes, review mode, pool settings,
// visible funds and, last, the pool tree. The tree query depends on the layer setting, and the
// button rules depend on the rights and the opening date, so those have to be known first.
void TfrmStockPool::FormCreate()
{
    QString company;
    GetCurrentCompanyNo(company);
    {
        TMemStoreRef<ICompanyinfo> companies("Companyinfo");
        // Without the cache or the company, accountMode_ stays empty. ShowHoldingUnits then treats
        // the account as one with several units and shows them.
        const RCompanyinfo* c = companies.get() ? companies->GetCompany(int(StrToIntNoComma(company))) : nullptr;
        accountMode_ = c ? CacheText(c->AccountMode) : QString();
    }
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);

    // The rights arrive as a text with one character per right: 1 allows pool and member
    // maintenance, A the layers, 9 the review, and 2, 3 and 4 the three pool types.
    GetMenuRights(QStringLiteral("6001"), rights_);
    const bool maintain = rights_.contains(QLatin1Char('1'));
    pnlPoolBar->setVisible(maintain);
    pnlStockBar->setVisible(maintain);
    pnlLayerBar->setVisible(rights_.contains(QLatin1Char('A')));
    // With neither right the whole strip disappears, instead of leaving an empty row.
    pnlButtons->setVisible(maintain || rights_.contains(QLatin1Char('A')));

    // Filling the box changes its index. With signals on, cmbDimTypeChange would store that
    // interim index over the operator's saved choice before it is read.
    cmbDimType->blockSignals(true);
    cmbDimType->clear();
    // The blank first entry means no dimension: its key is empty, and the members are listed
    // without groups. It also keeps the box from ever being empty here.
    cmbDimType->addItem(QString());
    try {
        QryFree->Close();
        QryFree->SetQueryName(QStringLiteral("STOCKPOOL_DIMTYPE"));
        QryFree->SetQueryCondition(QString());
        QryFree->Open();
        AddDimensionClasses(cmbDimType, QryFree);
    } catch (const KwError& e) {
        // A failure is logged and the desk opens with the classes added so far, at least the blank
        // one.
        WritePoolLog(QStringLiteral("取维度类型失败:") + e.message(), 1);
    }
    QString stored;
    GetOperatorParam(QStringLiteral("riskdesk"), QStringLiteral("cmbDimType"), QStringLiteral("0"), stored);
    // The stored index may come from a longer list. With 4 entries a stored 7 becomes 3, and a
    // text that is no number becomes 0. The blank entry keeps the upper limit at 0 or more, which
    // std::clamp needs.
    cmbDimType->setCurrentIndex(std::clamp(stored.toInt(), 0, cmbDimType->count() - 1));
    cmbDimType->blockSignals(false);

    // The review page is built only if this system parameter is 1. Elsewhere tsCheck is tested
    // before a control of that page is touched.
    reviewMode_ = GetSysParameterText(30402, QStringLiteral("0")).trimmed() == QLatin1String("1");
    if (reviewMode_) {
        setupCheckPage();
        pgcMain->addTab(tsCheck, QStringLiteral("股票池复核"));
        cboDimTypeCheck->blockSignals(true);
        // Text and key are copied together, so both pages offer the same classes in the same
        // order.
        for (int i = 0; i < cmbDimType->count(); ++i)
            cboDimTypeCheck->addItem(cmbDimType->itemText(i), cmbDimType->itemData(i));
        GetOperatorParam(QStringLiteral("riskdesk"), QStringLiteral("cboDimTypeCheck"), QStringLiteral("0"), stored);
        cboDimTypeCheck->setCurrentIndex(std::clamp(stored.toInt(), 0, cboDimTypeCheck->count() - 1));
        cboDimTypeCheck->blockSignals(false);
        // The review buttons need right 9; without it the page can be read but not decided on.
        btnCheckPass->setVisible(rights_.contains(QLatin1Char('9')));
        btnCheckRefuse->setVisible(rights_.contains(QLatin1Char('9')));
        // The review page is loaded each time it is brought to the front, not when the desk opens.
        connect(pgcMain, &QTabWidget::currentChanged, this, [this](int page) {
            if (pgcMain->widget(page) == tsCheck)
                ShowCheckPage();
        });
    } else {
        btnCheckPass->hide();
        btnCheckRefuse->hide();
    }
    // With a single page there is nothing to switch between, so the tab bar is hidden.
    pgcMain->tabBar()->setVisible(reviewMode_);

    try {
        QryFree->Close();
        QryFree->SetQueryName(QStringLiteral("STOCKPOOL_DIMENSION"));
        QryFree->SetQueryCondition(QString());
        QryFree->Open();
        // These settings steer the later checks: companyRelation_, mutexFlag_ and containFlag_ go
        // to the engine, levelFlag_ decides on sub-pools of funds, and layerSwitch_ switches the
        // dimension layers. If the query fails, they keep the values they had.
        companyRelation_ = int(QryFree->FieldByName(QStringLiteral("C_COMPANY_RELATION")).AsInteger());
        levelFlag_ = QryFree->FieldByName(QStringLiteral("c_level_flag")).AsString();
        mutexFlag_ = QryFree->FieldByName(QStringLiteral("c_mutex")).AsString();
        containFlag_ = QryFree->FieldByName(QStringLiteral("c_Contain")).AsString();
        layerSwitch_ = QryFree->FieldByName(QStringLiteral("c_dimlayer_flag")).AsString();
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取股票池设置失败:") + e.message(), 1);
    }
    // The setting overrides the operator's right: with layers switched off, their bar is hidden
    // even for someone holding right A.
    if (layerSwitch_ != QLatin1String("1")) {
        pnlLayerBar->hide();
        // Never below the captioned bars' own height.
        pnlButtons->setFixedHeight(std::max(35, pnlButtons->sizeHint().height()));
    }

    QStringList funds;
    {
        TMemStoreRef<IFundInfo> cache("FundInfo");
        QStringList lines;
        if (cache.get())
            cache->FillFunds(lines, QString(), QStringLiteral("1"), QString(), QString(), QString(), QString());
        // The cache answers lines of fields parted by bars, of which the first is the fund's
        // number.
        for (const QString& line : lines)
            funds << line.section(QLatin1Char('|'), 0, 0);
    }
    // An empty list would leave the condition on funds without a value. The fallback is the pair
    // of special fund numbers that AssetCondition also knows, -1 and -999.
    visibleFunds_ = funds.isEmpty() ? QStringLiteral("-1,-999") : funds.join(QLatin1Char(','));
    // SameDay compares against this date for as long as the window stays open.
    openingDate_ = GetBusinessDate();

    // Needs layerSwitch_, which the settings query above has set.
    LoadPoolTree(QryType);
    UpdateButtons();
    pnlAmount->hide();
}

// Builds the type list for the member query from the operator's rights: 2 adds type 1, 3 adds X
// and 4 adds Y. Rights 2 and 4 give "#1Y". The leading # keeps the list from being empty when no
// right is held.
QString TfrmStockPool::VisiblePoolTypes() const
{
    QString types = QStringLiteral("#");
    if (rights_.contains(QLatin1Char('2')))
        types += QLatin1Char('1');
    if (rights_.contains(QLatin1Char('3')))
        types += QLatin1Char('X');
    if (rights_.contains(QLatin1Char('4')))
        types += QLatin1Char('Y');
    return types;
}

// The key of the chosen dimension class, or an empty text for the blank entry, which carries no
// data.
QString TfrmStockPool::DimKey() const
{
    return cmbDimType->currentData().toString();
}

// Turns false when the business date moves on while the window is open. UpdateButtons then locks
// the editing buttons, since the tree and settings still belong to the earlier day.
bool TfrmStockPool::SameDay() const
{
    return GetBusinessDate() == openingDate_;
}

// The kind of the selected tree node, with 0 when there is no row. UpdateButtons offers a new
// layer on kind 2, changes to a layer on kind 3 and a new pool on 1 or 3; LoadMembers works on
// kind 4.
int TfrmStockPool::NodeKind() const
{
    if (!QryType->Active() || QryType->IsEmpty())
        return 0;
    return int(QryType->FieldByName(QStringLiteral("c_inner_type")).AsInteger());
}

// Writes the query's name and condition to the trace box of the page the dataset belongs to. While
// that box is hidden nothing is collected, so earlier queries do not appear when it is opened
// later.
void TfrmStockPool::TraceSql(TKwDataSet* DataSet, const QString& Prefix)
{
    QPlainTextEdit* memo = tsCheck && (DataSet == qryCheckTradeStock || DataSet == qryCheckPool) ? memoCheckSql : memoSql;
    if (!memo->isVisible() || !DataSet)
        return;
    memo->appendPlainText(QString());
    memo->appendPlainText(QStringLiteral("--") + Prefix + DataSet->objectName() + QStringLiteral("-->begin"));
    // The separator cannot be read on screen, so it is shown as a semicolon. The replacement is
    // made on a copy and leaves the query's condition intact.
    memo->appendPlainText(DataSet->QueryName() + QLatin1Char(' ') +
                          QString(DataSet->QueryCondition()).replace(kSep, QStringLiteral(" ; ")));
    memo->appendPlainText(QStringLiteral("--") + Prefix + DataSet->objectName() + QStringLiteral("-->end"));
}

// Loads the pool tree into either page's dataset and, on a reload, returns to the node that was
// selected. The loading flags are for the main tree only.
void TfrmStockPool::LoadPoolTree(TKwDataSet* DataSet)
{
    const bool wasOpen = DataSet->Active();
    // The node to return to is remembered before the dataset is closed; after that its fields can
    // no longer be read.
    const qint64 kept = wasOpen && !DataSet->IsEmpty() ? DataSet->FieldByName(QStringLiteral("vc_show")).AsInteger() : 0;
    // Two flags for two purposes: treeLoading_ silences the selection signal during the rebuild,
    // and treeLoaded_ stops tvtreeTypeClick from loading members before the tree is complete.
    treeLoading_ = DataSet == QryType;
    if (DataSet == QryType)
        treeLoaded_ = false;
    QString company;
    GetCurrentCompanyNo(company);
    // Passing the text through a number leaves plain digits for the SQL condition.
    company = QString::number(StrToIntNoComma(company));
    QStringList groups;
    {
        TMemStoreRef<IAccountgroup> cache("Accountgroup");
        QStringList lines;
        if (cache.get())
            cache->FillGroups(lines);
        for (const QString& line : lines)
            groups << line.section(QLatin1Char('|'), 0, 0);
    }
    // For groups 3 and 7 this reads " AND b.vc_account_id IN (3,7)". Without groups the part is
    // left out, because an empty IN list is not valid SQL.
    const QString groupSql = groups.isEmpty() ? QString()
                                              : QStringLiteral(" AND b.vc_account_id IN (") + groups.join(QLatin1Char(',')) +
                                                    QLatin1Char(')');
    // A condition that is true or false for all rows switches the layer part of the query on or
    // off.
    const QString accountMode = layerSwitch_ == QLatin1String("1") ? QStringLiteral("and 1=1") : QStringLiteral("and 1=0");
    try {
        DataSet->Close();
        DataSet->SetQueryName(QStringLiteral("STOCKPOOL_QueryPool"));
        DataSet->SetQueryCondition(
            QStringList{QStringLiteral("L_COMPANY_NO = ") + company, QStringLiteral("sGroupIdSQL = ") + groupSql,
                        QStringLiteral("isAccountMode = ") + accountMode, QStringLiteral("l_company_no = ") + company}
                .join(kSep));
        // Traced before Open, so that a query that fails can still be read in the trace box.
        TraceSql(DataSet, QString());
        DataSet->Open();
        // A second copy of the rows, which can be read without moving the cursor of QryType, to
        // which the tree is tied.
        if (DataSet == QryType)
            kwqryQryTypeLocalData->SetData(QryType->GetData());
        // The view that shows this dataset. With neither match there is no view, and just the data
        // is loaded.
        if (TDBTreeView* view = DataSet == QryType                   ? tvtreeType
                                : tsCheck && DataSet == qryCheckPool ? tvCheckTree
                                                                     : nullptr) {
            view->RebuildTree(false);
            // Walks the records to colour each pool's node by its type. This moves the cursor,
            // hence the return to the first record afterwards.
            for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
                if (QStandardItem* node = view->NodeOf(DataSet->FieldByName(QStringLiteral("vc_show")).AsInteger()))
                    node->setForeground(PoolTypeColour(DataSet->FieldByName(QStringLiteral("C_STOCKPOOL_TYPE")).AsString()));
            DataSet->First();
        }
        // If the remembered node is gone, for example because its pool was deleted, the last
        // record becomes the current one.
        if (wasOpen && !DataSet->IsEmpty() && !DataSet->Locate(QStringLiteral("vc_show"), kept))
            DataSet->Last();
        // On a reload the tree is brought in line with the current record and that node is opened.
        // The first load leaves the tree closed.
        if (DataSet == QryType && wasOpen && !DataSet->IsEmpty()) {
            tvtreeType->SyncSelection();
            tvtreeType->expand(tvtreeType->currentIndex());
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取股票池基础数据错误!\r\nError Message:") + e.message() +
                         QStringLiteral("\r\nSql is:") + DataSet->QueryCondition(),
                     1);
        ShowMessageBox(QStringLiteral("取股票池基础数据错误!"), QStringLiteral("提示"));
    }
    // Set after a failure too, so that the desk goes on reacting to clicks.
    if (DataSet == QryType)
        treeLoaded_ = true;
    treeLoading_ = false;
}

// Builds the SQL condition on the units whose holdings belong to the selected node. It works in
// two steps: first the fund numbers the node stands for, then the units of those funds from the
// cache. The caller names the column, because the queries using the condition have different table
// aliases.
QString TfrmStockPool::AssetCondition(const QString& Column) const
{
    const int fund = int(QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger());
    QStringList assets;
    QStringList fundIds;
    if (fund == -1) {
        TMemStoreRef<IFundInfo> cache("FundInfo");
        QStringList lines;
        if (cache.get())
            cache->FillFunds(lines, QString(), QString(), QString(), QString(), QString(), QString());
        for (const QString& line : lines)
            fundIds << line.section(QLatin1Char('|'), 0, 0);
    } else if (fund == -999) {
        // The layer's accounts: funds (select type 1) or account groups of funds.
        const std::unique_ptr<TDimensionLayer> layer = GetDimLayerDAOFactory().GetDAO().GetDimLayer(
            int(QryType->FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger()));
        TMemStoreRef<IAccountgroup> groups("Accountgroup");
        // A missing layer gives an empty list. The loop body, which reads the layer, then does not
        // run.
        for (const QString& account : layer ? layer->Accounts : QStringList()) {
            if (layer->AccountSelectType == QLatin1String("1")) {
                fundIds << QString::number(StrToIntNoComma(account));
            } else if (groups.get()) {
                QString funds;
                groups->GetGroupFunds(int(StrToIntNoComma(account)), funds);
                // One group can bring several funds, delivered as a comma list; empty pieces are
                // dropped.
                fundIds << funds.split(QLatin1Char(','), Qt::SkipEmptyParts);
            }
        }
    }
    if (!fundIds.isEmpty()) {
        TMemStoreRef<IAsset> cache("Asset");
        QStringList units;
        if (cache.get())
            cache->FillAssets(units, fundIds.join(QLatin1Char(',')), QString(), QString(), QString(), QString());
        for (const QString& u : units)
            assets << u.section(QLatin1Char('|'), 0, 0);
    }
    const QString condition = assets.isEmpty() ? QString() : BuildInListCondition(Column, 1, assets);
    // Without units the condition has to match nothing. Leaving it out would return the holdings
    // of all units instead.
    return condition.isEmpty() ? QStringLiteral("1 = 0") : condition;
}

// Reacts to a newly selected node. The buttons are set for each kind of node, whereas members and
// the status text are loaded only for nodes that can hold them.
void TfrmStockPool::tvtreeTypeClick()
{
    UpdateButtons();
    const int kind = NodeKind();
    // Account and layer nodes have no members of their own. Selecting one leaves the member grid
    // and the status text as they were.
    if (!treeLoaded_ || kind == 1 || kind == 2 || kind == 3)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadMembers();
    QApplication::restoreOverrideCursor();
    const QString type = QryType->FieldByName(QStringLiteral("C_STOCKPOOL_TYPE")).AsString();
    QString text = type == QLatin1String("X")   ? QStringLiteral("股票池类型: 投资限制股票池  ")
                   : type == QLatin1String("Y") ? QStringLiteral("股票池类型: 投资禁止股票池  ")
                                                : QStringLiteral("股票池类型: 投资股票池  ");
    // A limit below 1 means no limit: 0 shows 无限制, while 50 shows the number.
    const qint64 limit = QryType->FieldByName(QStringLiteral("l_max_amount")).AsInteger();
    text += limit < 1 ? QStringLiteral("股票池数量限制: 无限制")
                      : QStringLiteral("股票池数量限制: ") + QString::number(limit);
    stbType->setText(text);
}

// Queries the members of the selected node, refreshes their names from the cache and rebuilds the
// grouped tree in the grid. Also serves as the refresh after a member change, an import or a new
// dimension class.
void TfrmStockPool::LoadMembers()
{
    if (NodeKind() != 4)
        return;
    // Reopening the grid moves its cursor; while this flag is set, LoadHoldings ignores those
    // moves.
    membersLoading_ = true;
    const QString serial = QryType->FieldByName(QStringLiteral("l_serial_id")).AsString();
    // A node with a trade type is a single pool and is addressed by its serial number. One without
    // stands for a fund and layer together, so the members are picked by those two columns.
    const QString poolSql = !QryType->FieldByName(QStringLiteral("c_trade_type")).AsString().isEmpty()
                                ? QStringLiteral(" and a.l_serial_id = ") + QString::number(StrToIntNoComma(serial))
                                : QStringLiteral(" and a.l_fund_id = ") +
                                      QString::number(QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger()) +
                                      QStringLiteral(" and a.l_dimlayer_id = ") +
                                      QString::number(QryType->FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger());
    try {
        QryStock->Close();
        QryStock->SetQueryName(QStringLiteral("STOCKPOOL_QueryPoolStock"));
        QryStock->SetQueryCondition(
            QStringList{QStringLiteral("sAssetId= ") + AssetCondition(QStringLiteral("tus.L_ASSET_ID")),
                        QStringLiteral("c_trade_type= '") + DimKey() + QLatin1Char('\''),
                        QStringLiteral("sFundId= ") +
                            BuildInListConditionFromText(QStringLiteral("a.l_fund_id"), 1, visibleFunds_, QLatin1Char(',')),
                        QStringLiteral("ConditionSQL= ") + poolSql,
                        QStringLiteral("stockpoolrognt= '") + VisiblePoolTypes() + QLatin1Char('\'')}
                .join(kSep));
        TraceSql(QryStock, QString());
        QryStock->Open();
        // Must come before the tree is built, because the tree takes its row labels from the
        // report code that this step updates.
        RefreshFromStockCache(QryStock);
        // The operator's column widths and order are kept in memory, since reopening the tree
        // resets them; hookMemberGrid puts them back. Before the first opening there is nothing to
        // keep.
        if (kwtrqrystock->Active())
            memberLayout_ = DBStockList->header()->saveState();
        // Closing and opening rebuilds the nodes through BuildMemberTree from the rows just
        // loaded.
        kwtrqrystock->Close();
        kwtrqrystock->Open();
        // Follows the opening, because the grid gets its model and selection at that point.
        hookMemberGrid();
        if (kwtrqrystock->RecordCount() > 0)
            kwtrqrystock->FullCollapse(true);
        // Without members, the holdings still shown would belong to the pool selected before.
        if (QryStock->IsEmpty())
            qryAmountInfo->Close();
        stbCount->setText(QStringLiteral("记录数（条）: ") + QString::number(QryStock->RecordCount()));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取对应的股票信息失败\r\nError Message:") + e.message() + QStringLiteral("\r\nsql is ") +
                         QryStock->QueryCondition(),
                     1);
        ShowMessageBox(QStringLiteral("取对应的股票信息失败"), QStringLiteral("提示"));
    }
    // Placed after the handler, so a failed query does not leave the holdings blocked for good.
    membersLoading_ = false;
    // Some buttons need at least one member, which is known only now.
    UpdateButtons();
}

// Replaces report code, name and market in the loaded rows with those of the security cache,
// matched by inter code. Securities the cache does not know keep what the query returned.
void RefreshFromStockCache(TKWQuery* Query)
{
    TMemStoreRef<IStockInfo> cache("StockInfo");
    Query->BeginUpdate();
    // Testing the cache in the loop condition skips the loop altogether when there is no cache.
    for (Query->First(); cache.get() && !Query->Eof(); Query->Next())
        if (const RStockinfo* s = cache->GetStock(Query->FieldByName(QStringLiteral("vc_inter_code")).AsString())) {
            Query->Edit();
            Query->FieldByName(QStringLiteral("VC_REPORT_CODE")).SetValue(CacheText(s->ReportCode));
            Query->FieldByName(QStringLiteral("VC_STOCK_NAME")).SetValue(CacheText(s->Name));
            Query->FieldByName(QStringLiteral("C_MARKET_NO")).SetValue(CacheText(s->Market));
            Query->Post();
        }
    // The cursor goes back to the start while updates are still held, so the grids do not follow
    // it through the rows.
    Query->First();
    Query->EndUpdate();
}

// Groups the members under the top classes of the chosen dimension. It loads the top classes and
// the parent links, works out the top of each class, sorts the rows into those tops or into a
// remainder, and then adds the nodes. Rows are referred to by their number in QryStock, so that
// query must not be reordered or reloaded while the tree is open.
void TfrmStockPool::BuildMemberTree(TDBTreeNode* Root)
{
    const QString key = DimKey();
    QElapsedTimer clock;
    clock.start();
    // restart() returns the milliseconds since the previous step and starts counting anew, so each
    // log line gives the duration of one step.
    const auto logStep = [&clock](const char* step) {
        WritePoolLog(QString::fromUtf8(step) +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) +
                         QString::number(clock.restart()),
                     2);
    };
    std::vector<std::pair<qint64, QString>> tops;
    QHash<qint64, qint64> parentOf;
    // Without a dimension both collections stay empty, and each member ends up in the remainder.
    if (!key.isEmpty()) {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("STOCKPOOL_BuildTreeTemp1"));
        q.SetQueryCondition(QStringLiteral("c_trade_type='") + key + QLatin1Char('\''));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            tops.emplace_back(q.FieldByName(QStringLiteral("l_serial_id")).AsInteger(),
                              q.FieldByName(QStringLiteral("vc_trade_no")).AsString() + QLatin1Char('-') +
                                  q.FieldByName(QStringLiteral("vc_trade_name")).AsString());
        q.Close();
        // The query changes but the condition set above stays, so both answers belong to the same
        // dimension class.
        q.SetQueryName(QStringLiteral("STOCKPOOL_BuildTreeTemp2"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            parentOf.insert(q.FieldByName(QStringLiteral("l_serial_id")).AsInteger(),
                            q.FieldByName(QStringLiteral("l_parent_id")).AsInteger());
    }
    logStep("调用时间间隔1：");
    // FindRootNode: up the parents to the node whose parent is -1 (a broken chain ends the walk).
    QHash<qint64, qint64> topOf;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 node = it.key();
        // With the links 7 to 3, 3 to 1 and 1 to -1, class 7 ends at top 1 after two steps. A
        // parent that is not listed counts as a top as well. The step limit ends the walk if the
        // links form a circle.
        for (int steps = 0; parentOf.value(node, -1) != -1 && steps < parentOf.size(); ++steps)
            node = parentOf.value(node);
        topOf.insert(it.key(), node);
    }
    logStep("调用时间间隔2：");
    // The column positions are looked up once, not again for each row.
    const int dim = QryStock->FieldByName(QStringLiteral("l_dim_id")).Index();
    const int report = QryStock->FieldByName(QStringLiteral("vc_report_code")).Index();
    QHash<qint64, std::vector<int>> leaves;
    std::vector<int> outside;
    for (int i = 0; i < QryStock->RecordCount(); ++i) {
        const qint64 node = QryStock->ValueAt(i, dim).toLongLong();
        // A row without a class (0), or with one that is not part of this dimension, goes to the
        // remainder.
        if (node != 0 && topOf.contains(node))
            leaves[topOf.value(node)].push_back(i);
        else
            outside.push_back(i);
    }
    // Every row, groups too, in the colour of the pool's type.
    const uint32_t colour = ColourValue(PoolTypeColour(QryType->FieldByName(QStringLiteral("C_STOCKPOOL_TYPE")).AsString()));
    const auto coloured = [colour](TjwTreeNode* node) {
        // Each node owns its colour value, so a new one is made per node instead of sharing a
        // pointer.
        node->RowColor = std::make_unique<uint32_t>(colour);
        return node;
    };
    // The groups appear in the order of the first query. A class without members in this pool gets
    // no group.
    for (const auto& [serial, label] : tops) {
        const auto it = leaves.constFind(serial);
        if (it == leaves.cend() || it->empty())
            continue;
        TjwTreeNode* group = coloured(Root->AddClassNode(nullptr, label));
        // The row index is stored as a record number starting at 1, as the cell callback in
        // setupUi expects.
        for (int i : *it)
            coloured(Root->AddStockNode(group, QryStock->ValueAt(i, report).toString(), -1, i + 1));
    }
    TjwTreeNode* other = nullptr;
    for (int i : outside) {
        // The group 非维度 is created when the first such row turns up, and only if a dimension is
        // chosen. Otherwise other stays null and the securities stand at the top level of the
        // tree.
        if (!key.isEmpty() && !other)
            other = coloured(Root->AddClassNode(nullptr, QStringLiteral("非维度")));
        coloured(Root->AddStockNode(other, QryStock->ValueAt(i, report).toString(), -1, i + 1));
    }
    logStep("调用时间间隔3：");
}

// Restores what opening the member tree resets: the column layout, the hidden column, the desk's
// key handling and the link from the cursor to the holdings. It has to run after each opening.
void TfrmStockPool::hookMemberGrid()
{
    // A reopen resets the columns: the operator's layout (from the file the first time)
    // comes back, the inter code column always hidden.
    if (memberLayout_.isEmpty())
        RestoreGridLayout(DBStockList, QStringLiteral("riskdesk"), QStringLiteral("frmStockPool_DBStockList"));
    else
        DBStockList->header()->restoreState(memberLayout_);
    // Hidden after the layout is restored, because a stored layout can carry its own visibility
    // for this column.
    DBStockList->setColumnHidden(kInterCodeColumn, true);
    // The tree link sets its own model and filter when it opens: the desk's keys (Space opens
    // the holdings rather than a group) and the holdings that follow the cursor come after it.
    DBStockList->removeEventFilter(this);
    DBStockList->installEventFilter(this);
    // The previous connection is dropped first; otherwise a reopened grid could load the holdings
    // more than once for a single move.
    disconnect(memberCursor_);
    memberCursor_ = connect(DBStockList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (pnlAmount->isVisible() && DBAmountList->isVisible())
            LoadHoldings();
    });
}

// Field names and titles of the member columns in the order the operator has arranged them,
// without the group label. If the inter code column, logical 4, is dragged in front of the others,
// its entry 3 comes first. Hidden columns are included.
std::vector<std::pair<QString, QString>> TfrmStockPool::MemberGridColumns() const
{
    constexpr int kCount = int(std::size(kMemberColumns));
    std::vector<int> order;
    const QHeaderView* header = DBStockList->header();
    // Before the grid first opens its columns stand as built.
    if (header->count() == kCount + 1) {
        // Walks the columns from left to right and translates each position into its logical
        // number. Logical 0 is the group label and is skipped; the rest are one higher than their
        // index in kMemberColumns.
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); logical > 0)
                order.push_back(logical - 1);
    } else {
        for (int i = 0; i < kCount; ++i)
            order.push_back(i);
    }
    std::vector<std::pair<QString, QString>> columns;
    for (int i : order)
        columns.emplace_back(QString::fromLatin1(kMemberColumns[i].field), QString::fromUtf8(kMemberColumns[i].title));
    return columns;
}

void TfrmStockPool::PoolExport()
{
    TfrmStockPoolExp dialog(this);
    dialog.exec();
}

void TfrmStockPool::StockImport()
{
    TTradeStockConfig config;
    EngineConfig(config);
    // With a node that is not a pool, the import starts without a preset pool.
    const QString serial = PoolSelected() ? QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger())
                                          : QString();
    TfrmStockPoolImp dialog(config, serial, this);
    // The members are read again if the import was confirmed and a member list is on show.
    if (dialog.exec() == mrOk && QryStock->Active())
        LoadMembers();
    UpdateButtons();
}

// Comes back empty when no member row is available, which LoadHoldings takes as nothing to do.
QString TfrmStockPool::CurrentInterCode() const
{
    if (!kwtrqrystock->Active() || kwtrqrystock->IsEmpty())
        return QString();
    return kwtrqrystock->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString();
}

// Loads the holdings of the member under the cursor, limited to the units of the selected node.
// Called by the cursor, by the posted event and after a search, so it has to tolerate being called
// at an unsuitable moment.
void TfrmStockPool::LoadHoldings()
{
    // During a member reload the cursor passes rows that are not meant to be looked at, and
    // without members there is no security to ask for.
    if (membersLoading_ || !QryStock->Active() || QryStock->IsEmpty())
        return;
    const QString code = CurrentInterCode();
    if (code.isEmpty())
        return;
    QString assets = AssetCondition(QStringLiteral("f.L_ASSET_ID"));
    // The fragment is appended to an existing WHERE clause and so needs its own "and". With no
    // units it reads " and 1 = 0".
    assets = QStringLiteral(" and ") + assets;
    try {
        // The operator's current arrangement is taken before the query closes, since reopening
        // resets the columns.
        if (holdingsArranged_)
            holdingsLayout_ = DBAmountList->horizontalHeader()->saveState();
        qryAmountInfo->Close();
        qryAmountInfo->SetQueryName(QStringLiteral("STOCKPOOL_QueryStockAmount"));
        qryAmountInfo->SetQueryCondition(QStringLiteral("sAssetId=") + assets + kSep + QStringLiteral("vc_inter_code='") +
                                         code + QLatin1Char('\''));
        TraceSql(qryAmountInfo, QString());
        qryAmountInfo->Open();
        // Code and name as the security cache knows them, the market's name from its cache.
        {
            TMemStoreRef<IStockInfo> cache("StockInfo");
            const RStockinfo* s = cache.get() ? cache->GetStock(code) : nullptr;
            qryAmountInfo->BeginUpdate();
            // An unknown security gives a null pointer, which skips the loop and leaves the
            // queried names standing.
            for (qryAmountInfo->First(); s && !qryAmountInfo->Eof(); qryAmountInfo->Next()) {
                qryAmountInfo->Edit();
                qryAmountInfo->FieldByName(QStringLiteral("vc_report_code")).SetValue(CacheText(s->ReportCode));
                qryAmountInfo->FieldByName(QStringLiteral("vc_stock_name")).SetValue(CacheText(s->Name));
                qryAmountInfo->FieldByName(QStringLiteral("vc_market_name"))
                    .SetValue(MarketName(CacheText(s->Market), TNameFallback::Code));
                qryAmountInfo->Post();
            }
            qryAmountInfo->First();
            qryAmountInfo->EndUpdate();
        }
        // Needs the open query, because the columns are found through its fields.
        ArrangeHoldings();
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取证券持仓数据失败!\r\nerror msg:") + e.message() + QStringLiteral("\r\nsql:") +
                         qryAmountInfo->QueryCondition(),
                     1);
        ShowMessageBox(QStringLiteral("取证券持仓数据失败!\r\nerror msg:") + e.message(), QStringLiteral("提示"));
    }
}

void TfrmStockPool::ArrangeHoldings()
{
    // A reopen resets the columns: the layout comes back; the first time the columns take
    // their order and titles, then the operator's layout from the file.
    QHeaderView* header = DBAmountList->horizontalHeader();
    if (holdingsArranged_) {
        header->restoreState(holdingsLayout_);
        ShowHoldingUnits();
        return;
    }
    // From now on the arrangement held in memory applies, and the destructor may save it.
    holdingsArranged_ = true;
    // Each column found is moved to the next place from the left. A field the query does not
    // return takes up no place, so the ones after it close the gap.
    int at = 0;
    for (const TDataGridColumn& h : kHoldingColumns)
        if (const TKwField* f = qryAmountInfo->FindField(QString::fromLatin1(h.field)))
            header->moveSection(header->visualIndex(f->Index()), at++);
    // Applied after the default order, so that the operator's stored layout wins.
    RestoreGridLayout(DBAmountList, QStringLiteral("riskdesk"), QStringLiteral("frmStockPool_DBAmountList"));
    ShowHoldingUnits();
}

// Decides whether the unit column is shown and then widens the columns. Runs after each load,
// because the answer depends on the rows.
void TfrmStockPool::ShowHoldingUnits()
{
    const TKwField* unit = qryAmountInfo->FindField(QStringLiteral("vc_asset_name"));
    const TKwField* fund = qryAmountInfo->FindField(QStringLiteral("l_fund_id"));
    const TKwField* asset = qryAmountInfo->FindField(QStringLiteral("l_asset_id"));
    if (!unit)
        return;
    // Account mode 1 has one unit an account, so the unit tells nothing; but an account holding
    // in several units would show rows that read alike without it.
    bool shown = accountMode_ != QLatin1String("1");
    // Looks for an account with two units. If account 5 appears with unit 51 and later with unit
    // 52, the second row differs from the remembered one and the column is shown; the search ends
    // there.
    if (!shown && fund && asset) {
        QHash<QString, QString> unitOf;
        for (int r = 0; r < qryAmountInfo->RecordCount() && !shown; ++r) {
            const QString f = qryAmountInfo->ValueAt(r, fund->Index()).toString();
            const QString a = qryAmountInfo->ValueAt(r, asset->Index()).toString();
            shown = unitOf.contains(f) && unitOf.value(f) != a;
            unitOf.insert(f, a);
        }
    }
    DBAmountList->horizontalHeader()->setSectionHidden(unit->Index(), !shown);
    // Units of one account differ only at their names' ends: nothing is cut.
    WidenColumnsToFit(DBAmountList);
}

// Opens or folds the holdings panel. Folding hides the grid but leaves the two buttons in view, so
// that the panel can be opened again.
void TfrmStockPool::ShowHoldings(bool Show)
{
    if (Show) {
        pnlAmount->show();
        DBAmountList->show();
        // Lifts the height limit that folding has set; otherwise the panel could not return to its
        // former height.
        pnlAmount->setMaximumHeight(QWIDGETSIZE_MAX);
        pnlAmount->resize(pnlAmount->width(), amountHeight_);
        // Posted instead of called, so the load starts after the current event has been handled.
        QCoreApplication::postEvent(this, new LoadHoldingsEvent);
    } else {
        // The height is remembered before the panel shrinks, to be used at the next opening.
        if (pnlAmount->isVisible())
            amountHeight_ = pnlAmount->height();
        DBAmountList->hide();
        // Leaves room for the button row and 9 pixels around it.
        pnlAmount->setMaximumHeight(btnShowAmount->sizeHint().height() + 9);
    }
}

// Handles the message posted by ShowHoldings. Returning true marks it as done; other events go to
// the base.
bool TfrmStockPool::event(QEvent* event)
{
    if (event->type() == WindowMessageType(poolmsg::LoadHoldings)) {
        LoadHoldings();
        return true;
    }
    return TKwForm::event(event);
}

// Sets the buttons from the rights, the business day, the kind of the selected node and the loaded
// members. It queries the operator's right on the pool each time, so it belongs after a change of
// selection or data, not inside a loop.
void TfrmStockPool::UpdateButtons()
{
    const bool sameDay = SameDay();
    const int kind = NodeKind();
    const bool layerRight = HasMenuRight(QStringLiteral("6001"), QStringLiteral("A"), false);
    const bool layerOk = layerRight && sameDay && kind != 1;
    // Marks whether the selected layer's own record permits changes; adding a layer does not
    // depend on it.
    const bool modifiable = QryType->Active() && !QryType->IsEmpty() &&
                            QryType->FieldByName(QStringLiteral("c_allowed_modify")).AsString() == QLatin1String("1");
    btnLayerAdd->setEnabled(layerOk && kind == 2);
    btnLayerModify->setEnabled(layerOk && kind == 3 && modifiable);
    btnLayerDelete->setEnabled(layerOk && kind == 3 && modifiable);

    // Pool maintenance needs right 1 and, besides that, the right to at least one of the three
    // pool types.
    const bool poolOk = rights_.contains(QLatin1Char('1')) && sameDay &&
                        (rights_.contains(QLatin1Char('2')) || rights_.contains(QLatin1Char('3')) ||
                         rights_.contains(QLatin1Char('4')));
    btnPoolAdd->setEnabled(poolOk && (kind == 1 || kind == 3));
    // Rules out the missing row (0) and the account and layer kinds (1 to 3), which leaves the
    // pool nodes.
    btnPoolDelete->setEnabled(poolOk && kind != 1 && kind != 2 && kind != 3 && kind != 0);
    btnPoolModify->setEnabled(btnPoolDelete->isEnabled());

    // First the common rule for the day. Further down, four of these buttons are narrowed by the
    // pool right; adding, deleting and importing by dialog keep the state set here.
    for (QPushButton* b :
         {btnQuickAdd, btnStockAdd, btnQuickDelete, btnStockDelete, btnStockModify, btnStockMove, btnImport})
        b->setEnabled(sameDay);
    btnPoolExport->setVisible(sameDay);
    if (btnCheckExport)
        btnCheckExport->setVisible(sameDay);
    // On another day everything is already disabled, so the query for the pool right is saved.
    if (!sameDay)
        return;
    const QModelIndex current = tvtreeType->currentIndex();
    // Top level nodes are accounts, for which no pool right is asked.
    const bool accountNode = !current.isValid() || !current.parent().isValid();
    bool poolRight = false;
    if (!accountNode) {
        try {
            QString op;
            GetOperatorNo(op);
            QryFree->Close();
            QryFree->SetQueryName(QStringLiteral("STOCKPOOL_TOPTRADETYPE"));
            QryFree->SetQueryCondition(QStringLiteral("l_operator_no =") + QString::number(op.toInt()) + kSep +
                                       QStringLiteral("l_serial_id=") +
                                       QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger()));
            QryFree->Open();
            // No row, or a right text without 1, leaves the operator without the right; so does a
            // failed query, because poolRight stays false.
            poolRight = !QryFree->IsEmpty() &&
                        QryFree->FieldByName(QStringLiteral("vc_right")).AsString().contains(QLatin1Char('1'));
        } catch (const KwError& e) {
            WritePoolLog(QStringLiteral("取股票池权限失败:") + e.message(), 1);
        }
    }
    const bool hasMembers = QryStock->Active() && !QryStock->IsEmpty();
    btnQuickAdd->setEnabled(poolRight);
    // These three act on existing members, so they need at least one besides the right.
    for (QPushButton* b : {btnQuickDelete, btnStockModify, btnStockMove})
        b->setEnabled(poolRight && hasMembers);
}

// Counts the ancestors of the selected node: 0 for a top level node or for no selection, 1 for its
// children, and so on.
int TfrmStockPool::TreeLevel() const
{
    int level = 0;
    for (QModelIndex i = tvtreeType->currentIndex(); i.isValid() && i.parent().isValid(); i = i.parent())
        ++level;
    return level;
}

// Pools carry a trade type; account and layer nodes leave it empty.
bool TfrmStockPool::PoolSelected() const
{
    return QryType->Active() && !QryType->IsEmpty() &&
           !QryType->FieldByName(QStringLiteral("c_trade_type")).AsString().isEmpty();
}

void TfrmStockPool::PoolAdd()
{
    const int fund = int(QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger());
    // The integer division is 0 as long as the level is below kPoolTreeDepth, so it refuses nodes
    // at that depth or deeper. Nodes of an ordinary fund, meaning neither -1 nor -999, take new
    // pools only if levelFlag_ is 1.
    if (TreeLevel() / kPoolTreeDepth != 0 || (fund != -1 && fund != -999 && levelFlag_ != QLatin1String("1"))) {
        ShowMessageBox(QStringLiteral("该节点不能增加子节点!"), QStringLiteral("提示"));
        return;
    }
    EditPool(true);
}

void TfrmStockPool::PoolModify()
{
    if (!PoolSelected()) {
        ShowMessageBox(QStringLiteral("请选择股票池后再进行修改操作!"), QStringLiteral("提示"));
        return;
    }
    EditPool(false);
}

void TfrmStockPool::EditPool(bool Add)
{
    TfrmAddBaseStockPool dialog(this);
    const int fund = int(QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger());
    // Nodes with fund -1 are prepared without a company relation. A new pool lies one level below
    // the selected node, while a changed one keeps its level.
    dialog.Prepare(Add, fund == -1 ? 0 : companyRelation_, rights_, QryType, Add ? TreeLevel() + 1 : TreeLevel());
    if (dialog.exec() == mrOk)
        LoadPoolTree(QryType);
    UpdateButtons();
}

// Deletes the selected pool with its sub-pools. The order is: look for pools that depend on it,
// ask the operator, collect the sub-pools, check the use in risk rules and call the service. Each
// refusal returns before anything is changed.
void TfrmStockPool::PoolDelete()
{
    if (!QryType->Active())
        return;
    if (!PoolSelected()) {
        ShowMessageBox(QStringLiteral("请选择股票池后再进行删除操作!"), QStringLiteral("提示"));
        return;
    }
    // Number and name are read now, since later steps and the reload can move or close the
    // dataset.
    const QString serial = QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
    const QString name = QryType->FieldByName(QStringLiteral("VC_TRADE_NAME")).AsString();
    if (QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger() == -1) {
        // Fund pools that hang on this pool or its sub-pools keep it.
        std::unique_ptr<QStringList> pools;
        // Declared outside the try block, so that the handler can log the condition that failed.
        QString condition;
        try {
            pools = GetSubPools(serial, true, QStringLiteral("5"));
            // Without a list of sub-pools the check covers the pool alone.
            condition = BuildInListCondition(QStringLiteral("l_company_id"), 1, pools ? *pools : QStringList{serial});
            QryFree->Close();
            QryFree->SetQueryName(QStringLiteral("STOCKPOOL_QueryDependency"));
            QryFree->SetQueryCondition(QStringLiteral("ConditionSQL=") + condition);
            QryFree->Open();
            QStringList dependants;
            for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
                dependants << QryFree->FieldByName(QStringLiteral("l_serial_id")).AsString() + QLatin1Char('-') +
                                  QryFree->FieldByName(QStringLiteral("vc_trade_name")).AsString();
            if (!dependants.isEmpty()) {
                ShowMessageBox(
                    QStringLiteral(
                        "下列股票池从属于该股票池或该股票池的下级，必须先解除从属关系才能删除!\r\n从属股票池列表:") +
                        dependants.join(QLatin1Char(',')),
                    QStringLiteral("提示"));
                return;
            }
        } catch (const KwError& e) {
            WritePoolLog(
                QStringLiteral("删除股票池时查询所属股票池出错!") + e.message() + QStringLiteral("\r\n") + condition, 1);
        }
    }
    const QModelIndex current = tvtreeType->currentIndex();
    // Only the wording of the question depends on this: with children it says that the sub-pools
    // go as well.
    const bool hasChildren = current.isValid() && tvtreeType->model()->hasChildren(current);
    if (!ShowYesNoBox(1,
                      QStringLiteral("确定要删除 ") + name +
                          (hasChildren ? QStringLiteral(" 股票池及其下级股票池吗?") : QStringLiteral(" 股票池吗?")),
                      QStringLiteral("提示")))
        return;
    // The pool itself comes first, followed by the pools below it.
    QStringList serials{serial};
    try {
        if (auto subs = GetCascadePools(serial, true, 0, false))
            serials << *subs;
    } catch (const KwError& e) {
        WritePoolLog(e.message(), 1);
        ShowMessageBox(QStringLiteral("查找子股票池时出错！"), QStringLiteral("错误"));
        return;
    }
    try {
        if (CheckUsedByRisk(serial, 1))
            return;
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("删除股票池失败!\r\nError Message:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("删除股票池失败!"), QStringLiteral("提示"));
        return;
    }
    // The back office removes the members and logs them in the same transaction.
    std::vector<RIN_STOCKPOOL> rows;
    // The serial numbers are packed into one or more texts, and each becomes one service row.
    // Action 3 is the deletion.
    for (const QString& text : SplitSerialList(serials)) {
        RIN_STOCKPOOL row;
        row.l_action = 3;
        row.vc_other_remarks = text;
        rows.push_back(row);
    }
    // The tree is read again only after the service has succeeded; otherwise it still shows the
    // pools as they are.
    if (CallPoolService(rows, QStringLiteral("删除股票池出错:")))
        LoadPoolTree(QryType);
    UpdateButtons();
}

// Translates the desk's settings for the engine that adds and imports members. The import dialog
// and the quick add both start from it, and AddSecurity then changes some of the checks for
// itself.
void TfrmStockPool::EngineConfig(TTradeStockConfig& Config) const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The texts repeat the settings that the flags below hold, so a new setting has to be entered
    // in both forms. The company relation is the exception: its text is the number, while its flag
    // tests for 1.
    Config.SetText1(flag(reviewMode_));
    Config.SetText2(QString::number(companyRelation_));
    Config.SetText3(flag(containFlag_ == QLatin1String("1")));
    Config.SetText4(flag(mutexFlag_ == QLatin1String("1")));
    Config.ReviewMode = reviewMode_;
    Config.CheckContain = containFlag_ == QLatin1String("1");
    Config.CheckCompany = companyRelation_ == 1;
    Config.CheckMutex = mutexFlag_ == QLatin1String("1");
    Config.TradeTypeFilter = QStringLiteral("5");
}

void TfrmStockPool::QuickAdd()
{
    TFrmStockAdd dialog(this);
    // Must be set before exec, because the dialog passes its security to this desk through it.
    dialog.PoolDesk = this;
    dialog.exec();
    UpdateButtons();
}

// Adds one security to the selected pool through the import engine, as an import of a single
// record. The quick add dialog calls it for each security. It then reloads the list and moves to
// the new member.
void TfrmStockPool::AddSecurity(const QString& InterCode, const QString& Memo)
{
    const QString serial = QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
    try {
        TTradeStockConfig config;
        EngineConfig(config);
        // Differs from the import here: the right is not examined, the pool's size limit is, and
        // members of mutually exclusive pools are not removed.
        config.CheckRight = false;
        config.CheckLimit = true;
        config.RemoveMutex = false;
        TStockFileRecManager records;
        // The record stays with the manager. The pointer is used to fill it here and to read its
        // error text after the analysis.
        TStockFileRec* rec = records.AddRecord(serial);
        rec->SerialId = serial;
        rec->InterCode = InterCode;
        rec->StockPower = QStringLiteral("0");
        rec->Memo = Memo;
        rec->OpMode = 1;
        TStockImpControl engine;
        engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
        engine.Analyse();
        // If the analysis leaves nothing to add or delete, the record was rejected and its error
        // text tells the reason. Nothing is sent then.
        if (engine.AddCount + engine.DeleteCount == 0) {
            ShowMessageBox(rec->GetErrorText(), QStringLiteral("提示"));
        } else {
            engine.BuildSendData();
            // In review mode a sent security still waits for approval, so the message differs.
            if (engine.SendData())
                ShowMessageBox(reviewMode_ ? QStringLiteral("证券已添加,需要复核!") : QStringLiteral("证券已添加!"),
                               QStringLiteral("提示"));
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("增加股票代码失败\r\nError Message:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("增加股票代码失败\r\nError Message:") + e.message(), QStringLiteral("提示"));
    }
    // Runs after an error too, so the list shows the state actually stored.
    LoadMembers();
    if (kwtrqrystock->Active() && !kwtrqrystock->IsEmpty()) {
        // LoadMembers leaves the groups collapsed; they are opened before the search so that the
        // new member's row can be seen.
        kwtrqrystock->FullExpand(true);
        kwtrqrystock->Locate(QStringLiteral("VC_INTER_CODE"), InterCode);
    }
}

// Returns the number of the selected layer, or 0 after showing the given refusal. A caller that
// gets 0 must stop.
int TfrmStockPool::SelectedLayer(const QString& Refusal) const
{
    const bool row = QryType->Active() && !QryType->IsEmpty();
    const int layer = row ? int(QryType->FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger()) : 0;
    // A layer node has a layer number, serial number -1 and fund -999; pools below a layer also
    // carry the layer number but fail the serial test. Without a row the first test already
    // succeeds, so the fields are not read.
    if (layer == 0 || QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger() != -1 ||
        QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger() != -999) {
        ShowMessageBox(Refusal, QStringLiteral("提示"));
        return 0;
    }
    return layer;
}

void TfrmStockPool::LayerAdd()
{
    // A taken name starts again with an empty dialog.
    for (;;) {
        // Declared inside the loop, so each round starts from a blank layer.
        TDimensionLayer layer;
        if (!EditDimLayer(layer))
            return;
        if (CheckDimNameUnique(*QryType, QStringLiteral("1"), QString()))
            continue;
        GetDimLayerDAOFactory().GetDAO().SaveDimLayer(layer);
        WriteOperationLog(5, QStringLiteral("添加一个维度层次"), layer.ToText());
        break;
    }
    LoadPoolTree(QryType);
    UpdateButtons();
}

void TfrmStockPool::LayerModify()
{
    const int id = SelectedLayer(QStringLiteral("请选择维度层次再进行修改操作!"));
    if (id == 0)
        return;
    const std::unique_ptr<TDimensionLayer> stored = GetDimLayerDAOFactory().GetDAO().GetDimLayer(id);
    if (!stored)
        return;
    // The text for the log is taken before the dialog opens, while the layer still has its old
    // values.
    const QString before = QStringLiteral("修改前:") + stored->ToText();
    for (;;) {
        TDimensionLayer layer;
        // The dialog edits a copy. If the name is taken, the next round starts again from the
        // stored values and not from the rejected ones.
        layer.Assign(stored.get());
        if (!EditDimLayer(layer))
            return;
        if (CheckDimNameUnique(*QryType, QStringLiteral("2"), stored->DimLayerName))
            continue;
        GetDimLayerDAOFactory().GetDAO().SaveDimLayer(layer);
        WriteOperationLog(5, QStringLiteral("修改一个维度层次"),
                          before + QStringLiteral("\r\n") + QStringLiteral("修改后:") + layer.ToText());
        break;
    }
    LoadPoolTree(QryType);
    UpdateButtons();
}

// Checks the use in risk rules before asking the operator, so the question appears only if the
// deletion can go ahead.
void TfrmStockPool::LayerDelete()
{
    const int id = SelectedLayer(QStringLiteral("请选择维度层次再进行删除操作!"));
    if (id == 0)
        return;
    try {
        if (CheckUsedByRisk(QString::number(id), 2))
            return;
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("删除维度层次失败:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("删除维度层次失败:") + e.message(), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("该操作将级联删除维度层次下的所有股票池，确定要继续吗?"), QStringLiteral("提示")))
        return;
    // Read before the deletion, because the log needs the layer's content; if it cannot be read,
    // the number is logged.
    const std::unique_ptr<TDimensionLayer> layer = GetDimLayerDAOFactory().GetDAO().GetDimLayer(id);
    GetDimLayerDAOFactory().GetDAO().DeleteDimLayer(id);
    WriteOperationLog(5, QStringLiteral("删除一个维度层次"), layer ? layer->ToText() : QString::number(id));
    LoadPoolTree(QryType);
    UpdateButtons();
}

// Tells whether risk rules use the given pools (kind 1) or the pools under a layer (another kind),
// and shows those rules in a box if so. True means the deletion must stop. A failing query throws,
// and both callers report that as a failed deletion.
bool TfrmStockPool::CheckUsedByRisk(const QString& Ids, int Kind)
{
    QString company;
    GetCurrentCompanyNo(company);
    QStringList ids;
    // Each piece is converted to a number and back, so only digits and a sign reach the SQL text.
    for (const QString& id : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << QString::number(StrToIntNoComma(id));
    // For "3,7" and kind 1 the condition reads " and a.l_serial_id in (3,7)". The layer form uses
    // the first number alone.
    const QString condition = Kind == 1
                                  ? QStringLiteral(" and a.l_serial_id in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')')
                                  : QStringLiteral(" and a.l_dimlayer_id = ") + ids.value(0);
    QryFree->Close();
    QryFree->SetQueryName(QStringLiteral("STOCKPOOL_CheckUsedByRisk"));
    QryFree->SetQueryCondition(QStringLiteral("l_company_no=") + QString::number(StrToIntNoComma(company)) + kSep +
                               QStringLiteral("ConditionSQL=") + condition);
    QryFree->Open();
    if (QryFree->IsEmpty())
        return false;
    TfrmAppRiskStockPoolBox box(this);
    box.SetSummary(Kind == 1 ? QStringLiteral("该股票池被风控关联，必须先解除关联")
                             : QStringLiteral("纬度下有股票池被风控关联，必须先解除关联"));
    for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
        box.AddRule(QryFree->FieldByName(QStringLiteral("vc_trade_name")).AsString(),
                    QryFree->FieldByName(QStringLiteral("VC_RISK_ID")).AsString(),
                    QryFree->FieldByName(QStringLiteral("vc_summary")).AsString());
    box.exec();
    return true;
}

void TfrmStockPool::cmbDimTypeChange()
{
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        // The position in the list is stored, not the class key, so it points to another class if
        // the list changes order. FormCreate limits it to the entries present.
        if (params.get())
            params->WriteValue(QStringLiteral("riskdesk"), QStringLiteral("cmbDimType"),
                               QString::number(cmbDimType->currentIndex()), nullptr);
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("保存维度选择失败:") + e.message(), 1);
    }
    // The grouping is built while loading, so a new class needs a reload. Before the first pool is
    // chosen there is nothing to regroup.
    if (QryStock->Active())
        LoadMembers();
}

// Searches the loaded members for the entered security and moves to it. The box is emptied whether
// or not it is found, ready for the next search.
void TfrmStockPool::fmStockCodeValidate()
{
    const QString code = fmStockCode->GetInterCode();
    if (code.isEmpty() || !kwtrqrystock->Active() || kwtrqrystock->IsEmpty())
        return;
    // Updates are held back, so the grid does not repaint while all groups open and the cursor
    // moves.
    kwtrqrystock->BeginUpdate();
    kwtrqrystock->FullExpand(true);
    const bool found = kwtrqrystock->Locate(QStringLiteral("VC_INTER_CODE"), code);
    kwtrqrystock->EndUpdate();
    fmStockCode->Clear();
    if (!found) {
        ShowMessageBox(QStringLiteral("没有查到该证券!"), QStringLiteral("提示"));
        return;
    }
    // Called directly because the cursor hook does nothing while the holdings panel is folded, and
    // because the cursor may already have been on this row.
    LoadHoldings();
    DBStockList->setFocus();
}

void TfrmStockPool::keyPressEvent(QKeyEvent* event)
{
    TKwForm::keyPressEvent(event);
}

// Keys for the desk: Ctrl+F12 toggles the trace box, F5 reloads the members and Space opens or
// folds the holdings. A handled key returns true and goes no further.
bool TfrmStockPool::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12 && key->modifiers() & Qt::ControlModifier) {
            QPlainTextEdit* memo = tsCheck && watched == cboDimTypeCheck ? memoCheckSql : memoSql;
            memo->setVisible(!memo->isVisible());
            return true;
        }
        // The class box of the review page has the trace key only; its other keys work as usual.
        if (tsCheck && watched == cboDimTypeCheck)
            return TKwForm::eventFilter(watched, event);
        // In the main page's class box F5 and Space keep their ordinary meaning, as Space opens
        // the list there.
        if (watched != cmbDimType && key->key() == Qt::Key_F5) {
            LoadMembers();
            return true;
        }
        if (watched != cmbDimType && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // The panel counts as open only if the grid inside it is visible too, because folding
            // leaves the panel itself on screen.
            ShowHoldings(!(pnlAmount->isVisible() && DBAmountList->isVisible()));
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

}  // namespace risk
