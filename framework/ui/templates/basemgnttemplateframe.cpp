/*
 * Runs a base-data maintenance page: one grid shows the official table, a second one, used only
 * when the table is under review, shows its check table. Showing the frame runs FormShow, which
 * creates the page once and then settles pages, buttons and rights; a query condition comes from a
 * dialog function, and record changes go through an edit dialog function or CallWriter. QueryIdle,
 * OnCheckPage and the stored keys and conditions are the state these steps share. Button state is
 * built in layers, first from the rows, then from the row's status, and last from the operator's
 * rights, which can only take away.
 */
#include "framework/ui/templates/basemgnttemplateframe.h"

#include "framework/data/common/basedatatables.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"

#include <QApplication>
#include <QBrush>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kServiceTimeOut = 3600000;
constexpr int kPauseMs = 300;

// Pairs the query name of an official list with the query name of its check list.
struct CheckName {
    const char* list;
    const char* check;
};
const CheckName kCheckNames[] = {
    {"Stock001", "Stockcheck"},
    {"BackFee001", "BackFeecheck"},
    {"BondProperty001", "BondPropertycheck"},
    {"Convert001", "Convertcheck"},
    {"Currency001", "Currencycheck"},
    {"ChkFundInfo", "ChkFundInfoCheck"},
    {"Interest001", "Interestcheck"},
    {"MarketInfo001", "MarketInfocheck"},
    {"StockModel001", "StockModelcheck"},
    {"StockType001", "StockTypecheck"},
    {"Holder001", "Holdercheck"},
    {"TradeHolder001", "TradeHoldercheck"},
    {"CompanyInfo001", "CompanyInfoCheck"},
    {"OperatorModify001", "OperatorInfoCheck"},
    {"ChkAccountGroupInfo", "ChkAccountGroupInfoCheck"},
    {"FundAsset", "FundAssetCheck"},
    {"BusinessSpecialQry", "BusinessSpecialQryCheck"},
};

// Runs before a model is set on the grid, so it may touch only the view and its headers.
void ConfigureGrid(QTableView* grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Turning sorting on sorts at once by the column the indicator names, so the indicator is
    // first moved to -1, which is no column, and rows keep the order of the query.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->setAlternatingRowColors(true);
    QPalette p = grid->palette();
    p.setColor(QPalette::AlternateBase, QColor(239, 244, 248));
    grid->setPalette(p);
}

// The &[...] marks in the footers are left for the printer to fill in; only the left footer is
// open here, and btnPrintClick writes it before each preview.
TGridPrinter* MakePrinter(QObject* owner, QTableView* grid, const char* name)
{
    auto* p = new TGridPrinter(owner);
    p->setObjectName(QString::fromLatin1(name));
    p->DBGridEh = grid;
    p->Landscape = true;
    p->MarginsCm = 0.2;
    p->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    p->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    return p;
}

}  // namespace

// Keeps the grid's current row and the dataset's current record on the same line, in both
// directions. Call it after setModel, because a view gets a new selection model with each model
// and the connection would stay on the old one. The flag behind following must outlive both
// connections.
void BindGridCursor(QTableView* grid, TKwDataSet* ds, TKwDataSetModel* model, bool* following)
{
    // Grid rows count from 0 and RecNo from 1, so row 4 means record 5. A row that already matches
    // is left alone, and the flag stops the dataset's own signal from moving the grid back.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid, [=](const QModelIndex& current) {
        if (*following || !current.isValid() || !ds->Active() || ds->RecNo() == current.row() + 1)
            return;
        *following = true;
        try {
            ds->SetRecNo(current.row() + 1);
        } catch (const KwError&) {
            // A row the dataset cannot reach leaves the current one.
        }
        *following = false;
    });
    QObject::connect(ds, &TKwDataSet::CurrentChanged, grid, [=](int row) {
        if (*following || row < 0 || row >= model->rowCount())
            return;
        *following = true;
        // A grid without a current cell reports column -1, which qMax turns into column 0;
        // otherwise the cursor stays in its column while the row changes.
        const QModelIndex at = model->index(row, qMax(0, grid->currentIndex().column()));
        grid->setCurrentIndex(at);
        grid->scrollTo(at);
        *following = false;
    });
}

// Gives the check query for a list query by an exact, case-sensitive match, or an empty string
// when the list has none. SetupPages takes the empty result to mean that there is no check page.
QString GetCheckQueryName(const QString& QueryName)
{
    for (const CheckName& c : kCheckNames)
        if (QueryName == QLatin1String(c.list))
            return QString::fromLatin1(c.check);
    return QString();
}

// Reads the review setting of a table: -1 when the table has no parameter or the parameter's text
// is not a whole number, else the number itself. In this frame 1 opens the check page and 0 makes
// a delete or status change refresh or announce the table directly.
int GetTableReviewFlag(const QString& TableName)
{
    const int no = BaseDataTableInfo(TableName).ReviewParameter;
    if (no < 0)
        return -1;
    bool ok = false;
    const int v = GetSysParameterText(no, QStringLiteral("-1")).trimmed().toInt(&ok);
    return ok ? v : -1;
}

// Builds the condition text as (1=1) followed by one part per row, each led by the character with
// code 1. A row a, =, 5 adds a= and the result of QuotedSql for 5, then a space. Without rows the
// text is still (1=1), so a condition that was asked for is never empty.
QString ConditionRowsToText(const TConditionRows& Rows)
{
    QString text = QStringLiteral("(1=1)");
    for (const TConditionRow& r : Rows) {
        text += QChar(1);
        // An IN value is appended as it stands, so the row must already carry the complete list
        // with its brackets.
        if (r.fieldtype == QLatin1String("IN"))
            text += r.fieldname + QStringLiteral(" IN") + r.fieldvalue;
        else
            text += r.fieldname + r.fieldtype + QuotedSql(r.fieldvalue) + QLatin1Char(' ');
    }
    return text;
}

// The signals are connected last because they need the grids, models and selection models that
// setupUi creates. Clock is a member, so the time source of the refresh pause can be replaced.
TfmBaseMgntTemplateFrame::TfmBaseMgntTemplateFrame(QWidget* parent) : Tfrmkwbase(parent), Clock(SteadyClockMs)
{
    setupUi();
    connectSignals();
}

TfmBaseMgntTemplateFrame::~TfmBaseMgntTemplateFrame()
{
    // Without a finished FormCreate no layout was restored for this table, and saving would
    // overwrite the stored one with the grid's defaults.
    if (created_)
        SaveGridLayout(dbgridEhInfo, QStringLiteral("basedata"), TableName);
}

void TfmBaseMgntTemplateFrame::setupUi()
{
    setObjectName(QStringLiteral("fmBaseMgntTemplateFrame"));
    SetCaption(QStringLiteral("frmkwbase"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    resize(900, 520);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlBtn = new TPanel(Client());
    pnlBtn->setObjectName(QStringLiteral("pnlBtn"));
    pnlBtn->setFixedHeight(38);
    auto* bar = new QHBoxLayout(pnlBtn);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->setSpacing(4);
    // Each call also appends the button to the bar, so the order of the calls below is the order
    // from left to right.
    const auto button = [this, bar](const char* name, const QString& text) {
        auto* b = new TKwButton(text, pnlBtn);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(75, 25);
        // Keeps the Enter key from pressing one of these buttons when the frame sits inside a
        // dialog.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnCheck = button("btnCheck", QStringLiteral("复核"));
    btnAdd = button("btnAdd", QStringLiteral("新增"));
    btnPrint = button("btnPrint", QStringLiteral("打印"));
    btnExport = button("btnExport", QStringLiteral("导出"));
    btnSelectFiled = button("btnSelectFiled", QStringLiteral("字段选择"));
    btnDelete = button("btnDelete", QStringLiteral("删除"));
    btnUpdate = button("btnUpdate", QStringLiteral("修改"));
    btnQuery = button("btnQuery", QStringLiteral("高级查询"));
    btnFreeze = button("btnFreeze", QStringLiteral("冻结"));
    btnUnFreeze = button("btnUnFreeze", QStringLiteral("解冻"));
    btnRefresh = button("btnRefresh", QStringLiteral("查询"));
    btnClose = button("btnClose", QStringLiteral("关闭"));
    bar->addStretch();
    // These start hidden; ShowButtonsForPage later shows those that suit the page and the table.
    for (TKwButton* b : {btnCheck, btnAdd, btnDelete, btnUpdate, btnFreeze, btnUnFreeze, btnClose})
        b->hide();
    outer->addWidget(pnlBtn);

    pgClient = new TPageControl(Client());
    pgClient->setObjectName(QStringLiteral("pgClient"));
    tabInfo = pgClient->AddPage(QStringLiteral("正式表"), QStringLiteral("tabInfo"));
    tabCheck = pgClient->AddPage(QStringLiteral("复核表"), QStringLiteral("tabCheck"));
    dbgridEhInfo = new QTableView(tabInfo);
    dbgridEhInfo->setObjectName(QStringLiteral("dbgridEhInfo"));
    (new QVBoxLayout(tabInfo))->addWidget(dbgridEhInfo);
    dbgrdhCheck = new QTableView(tabCheck);
    dbgrdhCheck->setObjectName(QStringLiteral("dbgrdhCheck"));
    (new QVBoxLayout(tabCheck))->addWidget(dbgrdhCheck);
    for (QWidget* page : {static_cast<QWidget*>(tabInfo), static_cast<QWidget*>(tabCheck)})
        page->layout()->setContentsMargins(0, 0, 0, 0);
    ConfigureGrid(dbgridEhInfo);
    ConfigureGrid(dbgrdhCheck);
    // The tabs stay out of sight until SetupPages finds that the table is under review.
    pgClient->tabBar()->hide();
    outer->addWidget(pgClient, 1);

    pnlFooter = new TPanel(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    txtPageInfoCount = new QLabel(QStringLiteral("0(笔)"), pnlFooter);
    txtPageInfoCount->setObjectName(QStringLiteral("txtPageInfoCount"));
    (new QHBoxLayout(pnlFooter))->addWidget(txtPageInfoCount);
    pnlFooter->hide();
    outer->addWidget(pnlFooter);

    queryInfo = new TKWQuery(this);
    queryInfo->setObjectName(QStringLiteral("queryInfo"));
    queryChkInfo = new TKWQuery(this);
    queryChkInfo->setObjectName(QStringLiteral("queryChkInfo"));
    dsInfo = new TDataGridModel(queryInfo, this);
    // The colour is worked out per row on request, so it follows StatusCaptions and
    // StatusFieldName as they are at that moment.
    dsInfo->Colour = [this](int Row) { return StatusColour(Row); };
    dsInfo->setObjectName(QStringLiteral("dsInfo"));
    dsChkInfo = new TKwDataSetModel(queryChkInfo, this);
    dsChkInfo->setObjectName(QStringLiteral("dsChkInfo"));
    dbgridEhInfo->setModel(dsInfo);
    dbgrdhCheck->setModel(dsChkInfo);
    PrintInfo = MakePrinter(this, dbgridEhInfo, "PrintInfo");
    PrintCheck = MakePrinter(this, dbgrdhCheck, "PrintCheck");
}

void TfmBaseMgntTemplateFrame::connectSignals()
{
    // Bound before the scroll handlers below, and Qt calls slots in the order of connection, so
    // the grid has moved to the new row by the time the buttons are set.
    BindGridCursor(dbgridEhInfo, queryInfo, dsInfo, &followInfo_);
    BindGridCursor(dbgrdhCheck, queryChkInfo, dsChkInfo, &followCheck_);
    connect(queryInfo, &TKwDataSet::CurrentChanged, this, [this] { queryInfoAfterScroll(); });
    connect(queryChkInfo, &TKwDataSet::CurrentChanged, this, [this] { queryChkInfoAfterScroll(); });
    const auto on = [this](TKwButton* b, void (TfmBaseMgntTemplateFrame::*fn)()) {
        // Every button handler runs inside this guard, because an exception must not pass through
        // Qt's event loop. Handlers can therefore throw KwError to stop and have its text shown.
        connect(b, &QPushButton::clicked, this, [this, fn] {
            try {
                (this->*fn)();
            } catch (const KwError& e) {
                // A handler may fail after it has set the wait cursor, so one level is taken off
                // before the message box opens.
                QApplication::restoreOverrideCursor();
                ShowErrorBox(e.message());
            }
        });
    };
    on(btnRefresh, &TfmBaseMgntTemplateFrame::btnRefreshClick);
    on(btnQuery, &TfmBaseMgntTemplateFrame::btnQueryClick);
    on(btnAdd, &TfmBaseMgntTemplateFrame::btnAddClick);
    on(btnUpdate, &TfmBaseMgntTemplateFrame::btnUpdateClick);
    on(btnCheck, &TfmBaseMgntTemplateFrame::btnCheckClick);
    on(btnDelete, &TfmBaseMgntTemplateFrame::btnDeleteClick);
    on(btnFreeze, &TfmBaseMgntTemplateFrame::btnFreezeClick);
    on(btnUnFreeze, &TfmBaseMgntTemplateFrame::btnUnFreezeClick);
    on(btnPrint, &TfmBaseMgntTemplateFrame::btnPrintClick);
    on(btnExport, &TfmBaseMgntTemplateFrame::btnExportClick);
    on(btnSelectFiled, &TfmBaseMgntTemplateFrame::btnSelectFiledClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(pgClient, &QTabWidget::currentChanged, this, [this] {
        try {
            pgClientChange();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    });
    // A double click acts as the button would, with the same guard and checks, and does nothing
    // while the button is hidden or disabled.
    connect(dbgridEhInfo, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnUpdate->isVisible() && btnUpdate->isEnabled())
            btnUpdate->click();
    });
    connect(dbgrdhCheck, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnCheck->isVisible() && btnCheck->isEnabled())
            btnCheck->click();
    });
}

// Does its work once; later calls return at once. The flag is set at the very end, so a creation
// that throws is tried again at the next show.
void TfmBaseMgntTemplateFrame::FormCreate()
{
    if (created_)
        return;
    FirstLoadPending = true;
    OnCheckPage = false;
    // Remembers the thread that owns the widgets, which queryInfoAfterScroll compares with its own
    // before it touches a button.
    ownerThread_ = QThread::currentThreadId();
    cdsCondition = TConditionRows{};
    // Cleared before InitControls and InitTemplate, so key fields added by those two are kept.
    dsKeyFileds.clear();
    InitControls();
    InitTemplate();
    queryInfo->SetQueryName(QueryName);
    // Cleared after InitTemplate, so a fixed condition has to be set once FormCreate is done.
    FixedCondition.clear();
    pgClient->setCurrentWidget(tabInfo);
    // Needs the TableName that InitTemplate sets, as does SetStatusField below.
    RestoreGridLayout(dbgridEhInfo, QStringLiteral("basedata"), TableName);
    SetStatusField();
    QueryIdle = true;
    created_ = true;
}

// Supplies the default query and table and drops both dialog functions, so SetFormFunctions has to
// come after this body has run.
void TfmBaseMgntTemplateFrame::InitTemplate()
{
    conditionFunc_ = nullptr;
    editFunc_ = nullptr;
    QueryName = QStringLiteral("Stock001");
    TableName = QStringLiteral("TSTOCKINFO");
}

void TfmBaseMgntTemplateFrame::SetFormFunctions(TConditionDialogFunc Condition, TEditDialogFunc Edit)
{
    conditionFunc_ = std::move(Condition);
    editFunc_ = std::move(Edit);
}

// Adds a field that helps to identify a record. Together these fields are what a row is found by
// after a reload and what CallWriter sends; a field added twice is kept twice.
void TfmBaseMgntTemplateFrame::AddKeyField(const QString& Field, const QString& Value)
{
    dsKeyFileds.push_back(TKeyField{Field, Value});
}

void TfmBaseMgntTemplateFrame::SetStatusField()
{
    const TBaseDataTable info = BaseDataTableInfo(TableName);
    StatusFieldName = info.StatusField;
    StatusDictionaryNo = info.StatusDictionary;
}

void TfmBaseMgntTemplateFrame::showEvent(QShowEvent* event)
{
    Tfrmkwbase::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns; only a show asked for by the program sets the page up again.
    if (!event->spontaneous())
        FormShow();
}

// The order matters: the check query name decides whether there is a review page, IsStatusTable
// decides between delete and freeze, and ApplyRights comes last because UpdateButtons would enable
// again what it disabled.
void TfmBaseMgntTemplateFrame::FormShow()
{
    FormCreate();
    CheckQueryName = GetCheckQueryName(QueryName);
    if (!CheckQueryName.isEmpty())
        queryChkInfo->SetQueryName(CheckQueryName);
    IsStatusTable = IsBaseDataStatusTable(TableName);
    SetupPages();
    ShowButtonsForPage();
    UpdateButtons();
    ApplyRights();
}

void TfmBaseMgntTemplateFrame::SetupPages()
{
    ReviewMode = GetTableReviewFlag(TableName);
    // No review query, no review page: a checker must never decide another table's rows.
    const bool review = ReviewMode == 1 && !CheckQueryName.isEmpty();
    btnCheck->setVisible(review && OnCheckPage);
    pgClient->tabBar()->setVisible(review);
    // The switch fires currentChanged, so pgClientChange resets OnCheckPage and reloads the
    // official list before this call returns.
    if (!review && pgClient->currentWidget() != tabInfo)
        pgClient->setCurrentWidget(tabInfo);
}

// Looks only at whether the page shown has rows, and touches only that page's buttons. It can
// enable a button the status or the rights forbid, so the stricter steps must follow it.
void TfmBaseMgntTemplateFrame::UpdateButtons()
{
    if (!OnCheckPage) {
        const bool rows = queryInfo->Active() && !queryInfo->IsEmpty();
        for (TKwButton* b : {btnUpdate, btnDelete, btnFreeze, btnUnFreeze})
            b->setEnabled(rows);
    } else {
        btnCheck->setEnabled(queryChkInfo->Active() && !queryChkInfo->IsEmpty());
    }
}

// Only ever disables, so it must run after anything that enables a button. A table without a menu
// number is left as it is.
void TfmBaseMgntTemplateFrame::ApplyRights()
{
    const TBaseDataTable info = BaseDataTableInfo(TableName);
    if (info.MenuNo.isEmpty())
        return;
    if (!HasOperatorMenuRight(info.MenuNo, info.MaintainRight))
        for (TKwButton* b : {btnAdd, btnUpdate, btnDelete, btnFreeze, btnUnFreeze})
            b->setEnabled(false);
    if (!HasOperatorMenuRight(info.MenuNo, info.CheckRight))
        btnCheck->setEnabled(false);
}

// Sets visibility only. A status table offers freeze and unfreeze where another table offers
// delete.
void TfmBaseMgntTemplateFrame::ShowButtonsForPage()
{
    if (OnCheckPage) {
        btnCheck->show();
        for (TKwButton* b : {btnAdd, btnUpdate, btnDelete, btnFreeze, btnUnFreeze})
            b->hide();
        return;
    }
    btnCheck->hide();
    btnAdd->show();
    btnUpdate->show();
    btnDelete->setVisible(!IsStatusTable);
    btnFreeze->setVisible(IsStatusTable);
    btnUnFreeze->setVisible(IsStatusTable);
}

// Fills the map from status code to caption. An item such as 0|正常 gives the key 0 and the caption
// 正常; parts after a second bar are ignored. The map is cleared first, so a failed read leaves it
// empty.
void TfmBaseMgntTemplateFrame::ReadStatusCaptions()
{
    StatusCaptions.clear();
    if (!IsStatusTable)
        return;
    try {
        TMemStoreRef<IDictionary> dict("Dictionary");
        if (!dict.get())
            return;
        QStringList items;
        dict->FillItems(items, StatusDictionaryNo);
        for (const QString& item : items)
            StatusCaptions.insert(item.section(QLatin1Char('|'), 0, 0), item.section(QLatin1Char('|'), 1, 1));
    } catch (const KwError&) {
        // No status dictionary: the codes show as they are.
    }
}

// Narrows the buttons by the status of the current row: a normal or listed one (正常, 上市) can be
// frozen or edited, a frozen one (冻结) only unfrozen, and a cancelled one (注销) none of these. Any
// other caption leaves what UpdateButtons chose. Without a status field both freeze buttons go.
void TfmBaseMgntTemplateFrame::UpdateStatusButtons()
{
    const TKwField* f = queryInfo->Active() ? queryInfo->FindField(StatusFieldName) : nullptr;
    if (!f) {
        btnFreeze->hide();
        btnUnFreeze->hide();
        return;
    }
    if (queryInfo->IsEmpty())
        return;
    const QString caption = StatusCaptions.value(f->AsString().trimmed()).trimmed();
    if (caption == QStringLiteral("正常") || caption == QStringLiteral("上市")) {
        btnFreeze->setEnabled(true);
        btnUpdate->setEnabled(true);
        btnUnFreeze->setEnabled(false);
    } else if (caption == QStringLiteral("冻结")) {
        btnUnFreeze->setEnabled(true);
        btnFreeze->setEnabled(false);
        btnUpdate->setEnabled(false);
    } else if (caption == QStringLiteral("注销")) {
        btnFreeze->setEnabled(false);
        btnUnFreeze->setEnabled(false);
        btnUpdate->setEnabled(false);
    }
}

// Stores a deadline instead of waiting. With the clock at 1000 the pause ends at 1300: Pausing is
// true at 1299 and false at 1300.
void TfmBaseMgntTemplateFrame::Pause()
{
    pauseUntil_ = Clock() + kPauseMs;
}
bool TfmBaseMgntTemplateFrame::Pausing() const
{
    return Clock() < pauseUntil_;
}

void TfmBaseMgntTemplateFrame::btnRefreshClick()
{
    if (!QueryIdle) {
        ShowInfoBox(QStringLiteral("数据正在查询，请稍后！"));
        return;
    }
    // The pause after a refresh: clicks during it are ignored, the loop keeps running.
    if (Pausing())
        return;
    // The check page reloads with its own stored condition and needs none of the steps below.
    if (OnCheckPage) {
        RefreshKeepPosition();
        Pause();
        return;
    }
    // Asked before anything is closed, so a refusal leaves the rows on screen untouched.
    if (!CanRefreshNow())
        return;
    LocateFieldNames.clear();
    LocateValues.clear();
    // The keys must be read while the dataset is still open. A key field the query does not have
    // adds an empty value, so names and values stay equal in number.
    if (queryInfo->Active() && !queryInfo->IsEmpty()) {
        QStringList names;
        for (const TKeyField& k : dsKeyFileds) {
            names << k.Name;
            const TKwField* f = queryInfo->FindField(k.Name);
            LocateValues << (f ? f->AsString() : QString());
        }
        LocateFieldNames = names.join(QLatin1Char(';'));
    }
    queryInfo->Close();
    // Holds back updates during the load; OpenAndSettle ends this, and EndBusy takes the wait
    // cursor off again.
    queryInfo->BeginUpdate();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteDebugLog(TableName + QStringLiteral(".准备执行AfterQueryInfo->DisableControls"));
    OpenAndSettle();
    Pause();
}

// Opens queryInfo and brings the page back to rest. The caller has closed the dataset, begun the
// update and set LocateFieldNames, which is empty when no row is to be found again.
void TfmBaseMgntTemplateFrame::OpenAndSettle()
{
    // While this is false, queryInfoAfterScroll returns at once and a click on refresh or query
    // only gets a notice.
    QueryIdle = false;
    QString failure;
    try {
        queryInfo->Open();
    } catch (const KwError& e) {
        // The error is kept rather than shown here, so the update is ended and QueryIdle is set
        // back on both paths before a box opens.
        failure = e.message();
    }
    if (queryInfo->IsUpdating())
        queryInfo->EndUpdate();
    QueryIdle = true;
    if (!failure.isEmpty()) {
        EndBusy();
        ShowErrorBox(failure);
        return;
    }
    ReadStatusCaptions();
    UpdateButtons();
    if (!LocateFieldNames.isEmpty() && queryInfo->Active()) {
        bool found = false;
        try {
            // With one key field the bare value is passed, with several the list, in the order of
            // the names joined by semicolons.
            found = queryInfo->Locate(LocateFieldNames,
                                      LocateValues.size() == 1 ? LocateValues.first() : QVariant(LocateValues));
        } catch (const KwError&) {
            // A closed dataset finds nothing: the first row stays current.
        }
        if (!found && !queryInfo->IsEmpty())
            queryInfo->First();
    }
    if (FirstLoadPending) {
        // The first load goes through RefreshKeepPosition once more; clearing the flag beforehand
        // keeps it to that one time.
        FirstLoadPending = false;
        RefreshKeepPosition();
    }
    FirstLoadPending = false;
    // Scroll signals were ignored during the load, so the buttons are set for the current row now.
    queryInfoAfterScroll();
    ApplyRights();
    EndBusy();
}

// Shows just the fields listed in Columns, matched without regard to case, and hides the rest. A
// listed field with a null title stays visible under its present heading. A closed dataset is left
// alone.
void TfmBaseMgntTemplateFrame::TitleColumns(TKwDataSetModel* Model, QTableView* Grid,
                                            std::span<const TDataGridColumn> Columns)
{
    TKwDataSet* ds = Model->DataSet();
    if (!ds->Active())
        return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const QString& name = ds->Fields(i).FieldName();
        const auto it = std::find_if(Columns.begin(), Columns.end(), [&name](const TDataGridColumn& c) {
            return name.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0;
        });
        Grid->setColumnHidden(i, it == Columns.end());
        if (it != Columns.end() && it->title)
            Model->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(it->title));
    }
}

// Uses the same captions as UpdateStatusButtons. An invalid QColor is returned when the table has
// no status or the caption is not one of these.
QColor TfmBaseMgntTemplateFrame::StatusColour(int Row) const
{
    if (!IsStatusTable || StatusFieldName.isEmpty())
        return QColor();
    const QString caption = StatusCaptions.value(dsInfo->Raw(Row, StatusFieldName).trimmed()).trimmed();
    if (caption == QStringLiteral("正常") || caption == QStringLiteral("上市"))
        return QColor(Qt::black);
    if (caption == QStringLiteral("冻结"))
        return QColor(Qt::blue);
    if (caption == QStringLiteral("注销"))
        return QColor(Qt::red);
    return QColor();
}

void TfmBaseMgntTemplateFrame::EndBusy()
{
    // Override cursors form a stack, and nested loads may have pushed more than one, so all are
    // removed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    txtPageInfoCount->setText(QString::number(queryInfo->Active() ? queryInfo->RecordCount() : 0) + QStringLiteral("(笔)"));
    dbgridEhInfo->viewport()->update();
}

// The dialog works on a copy, so an answer of -1 leaves the conditions of the last query in place.
// An empty packet counts as no rows and selects everything.
bool TfmBaseMgntTemplateFrame::AskConditions(QString& Condition)
{
    TConditionPacket rows = cdsCondition;
    const int kind = OnCheckPage ? 5 : (pgClient->currentWidget() == tabInfo ? 1 : 0);
    if (conditionFunc_(QString(), rows, kind) == -1)
        return false;
    cdsCondition = rows.value_or(TConditionRows{});
    Condition = ConditionRowsToText(*cdsCondition);
    return true;
}

void TfmBaseMgntTemplateFrame::btnQueryClick()
{
    if (!QueryIdle) {
        ShowInfoBox(QStringLiteral("数据正在查询，请稍后！"));
        return;
    }
    QString condition;
    if (!conditionFunc_ || !AskConditions(condition))
        return;
    // With a fixed condition F and no rows chosen, the result is F and (1=1), or (1=1) and F when
    // FixedConditionFirst is false.
    if (!FixedCondition.isEmpty())
        condition = FixedConditionFirst ? FixedCondition + QStringLiteral(" and ") + condition
                                        : condition + QStringLiteral(" and ") + FixedCondition;
    if (OnCheckPage) {
        queryChkInfo->Close();
        queryChkInfo->SetQueryName(CheckQueryName);
        // Each page stores its condition under its own name, so RefreshKeepPosition can apply it
        // again without asking.
        CheckCondition = condition;
        queryChkInfo->SetQueryCondition(condition);
        queryChkInfo->Open();
        queryChkInfoAfterScroll();
        EndBusy();
        return;
    }
    queryInfo->Close();
    queryInfo->SetQueryName(QueryName);
    OfficialCondition = condition;
    queryInfo->SetQueryCondition(condition);
    queryInfo->BeginUpdate();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A new condition starts a new list, so the row that was current before is not looked for.
    LocateFieldNames.clear();
    OpenAndSettle();
}

// Reads the key values from the current row, or empties them when there is none. Call it before
// the dataset is closed.
void TfmBaseMgntTemplateFrame::SaveCurrentKeys()
{
    for (TKeyField& k : dsKeyFileds) {
        const TKwField* f = queryInfo->Active() && !queryInfo->IsEmpty() ? queryInfo->FindField(k.Name) : nullptr;
        k.Value = f ? f->AsString() : QString();
    }
    SavedKeyFields = dsKeyFileds;
}

// Copies the whole list back, so if the edit function changed SavedKeyFields, the reload looks for
// the keys it left there.
void TfmBaseMgntTemplateFrame::RestoreSavedKeys()
{
    dsKeyFileds = SavedKeyFields;
}

void TfmBaseMgntTemplateFrame::btnAddClick()
{
    if (!editFunc_)
        throw KwError(QStringLiteral("新增窗体调用函数未初始化"));
    SaveCurrentKeys();
    // The fourth argument is the mode: 1 here for a new record, 3 in btnUpdateClick and 5 in
    // btnCheckClick. Only an answer of 0 leads to a reload.
    const int answer = editFunc_(QueryName, TableName, SavedKeyFields, 1, queryInfo);
    QueryIdle = true;
    RestoreSavedKeys();
    if (answer == 0)
        RefreshKeepPosition();
}

void TfmBaseMgntTemplateFrame::btnUpdateClick()
{
    SaveCurrentKeys();
    if (!editFunc_)
        throw KwError(QStringLiteral("修改窗体调用函数未初始化"));
    const int answer = editFunc_(QueryName, TableName, SavedKeyFields, 3, queryInfo);
    RestoreSavedKeys();
    if (answer == 0)
        RefreshKeepPosition();
}

void TfmBaseMgntTemplateFrame::btnCheckClick()
{
    if (!editFunc_)
        throw KwError(QStringLiteral("修改窗体调用函数未初始化"));
    // Works on the check query and its dataset; since OnCheckPage is set, the reload after an
    // answer of 0 is that of the check list.
    if (editFunc_(CheckQueryName, TableName, SavedKeyFields, 5, queryChkInfo) == 0)
        RefreshKeepPosition();
}

// Sends one record, named by its key fields, to a service and returns the service's code, where 0
// is success. Message receives the text to show.
int TfmBaseMgntTemplateFrame::CallWriter(const QString& Service, int OptType, QString& Message)
{
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddStrField("opttype", 50);
    packer.AddStrField("tablename", 50);
    // All fields are declared before the first value is set. Names go out in upper case, and the
    // loop below must look them up in the same form.
    for (const TKeyField& k : dsKeyFileds)
        packer.AddStrField(k.Name.toUpper(), 50);
    packer.FindField("opttype")->SetValue(QString::number(OptType));
    packer.FindField("tablename")->SetValue(TableName);
    for (const TKeyField& k : dsKeyFileds) {
        // The value comes from the current row; the stored key value is used only if the query has
        // no such field.
        const TKwField* f = queryInfo->FindField(k.Name);
        packer.FindField(k.Name.toUpper())->SetValue(QuotedSql(f ? f->AsString() : k.Value));
    }
    packer.EndPack();
    TBiz2Unpacker reply;
    const int rc = CallRecordService(Service, packer, reply, Message, kServiceTimeOut);
    // Drops a bracketed prefix from the text of a failed call, unless RecordCallRefused accepts
    // the reply: (12)abc has its closing bracket at 3, so the text from 4 on, abc, remains.
    if (rc != 0 && !RecordCallRefused(reply) && Message.startsWith(QLatin1Char('(')) &&
        Message.indexOf(QLatin1Char(')')) > 0)
        Message = Message.mid(Message.indexOf(QLatin1Char(')')) + 1);
    return rc;
}

void TfmBaseMgntTemplateFrame::btnDeleteClick()
{
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return;
    if (!ShowYesNoBox(1, QStringLiteral("确认删除该记录？")))
        return;
    QString message;
    if (CallWriter(QStringLiteral("svc_bdupdate"), 2, message) != 0) {
        ShowErrorBox(message);
        return;
    }
    ShowInfoBox(QStringLiteral("删除成功。"));
    if (ReviewMode == 0)
        RefreshSharedTable(TableName);
    // The dataset has not been reopened yet, so these are the keys of the row just sent. If it is
    // gone after the reload, the first row becomes current.
    SaveCurrentKeys();
    RefreshKeepPosition();
}

// Reports a failure itself, so the caller only needs Sent to decide whether to go on.
void TfmBaseMgntTemplateFrame::SendStatusChange(int OptType, bool& Sent)
{
    QString message;
    Sent = CallWriter(QStringLiteral("svc_bdupdate"), OptType, message) == 0;
    if (!Sent)
        ShowMessageBox(message);
}

// Shared by freeze (6) and unfreeze (7). The keys are saved before the question, so the reload
// returns to the same row. A KwError from any step gets a prefix naming the operation and goes on
// to the button's guard.
void TfmBaseMgntTemplateFrame::ChangeStatus(int OptType, const QString& Question)
{
    try {
        SaveCurrentKeys();
        if (!queryInfo->Active() || queryInfo->IsEmpty() || !ShowYesNoBox(1, Question))
            return;
        bool sent = false;
        SendStatusChange(OptType, sent);
        if (!sent)
            return;
        if (ReviewMode == 0)
            SendCompanyMsg(TableName, LoginCompanyNo(), true);
        RefreshKeepPosition();
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("【注销、冻结、解冻】错误：") + e.message());
    }
}

void TfmBaseMgntTemplateFrame::btnFreezeClick()
{
    ChangeStatus(6, QStringLiteral("确认冻结？"));
}
void TfmBaseMgntTemplateFrame::btnUnFreezeClick()
{
    ChangeStatus(7, QStringLiteral("确认解冻？"));
}

// Reloads the page shown under its last condition. On the official page it then looks for the row
// named by dsKeyFileds, so callers that want a certain row must set those values first.
void TfmBaseMgntTemplateFrame::RefreshKeepPosition()
{
    if (OnCheckPage) {
        // Without review there is no check list to load.
        if (ReviewMode != 1)
            return;
        queryChkInfo->Close();
        if (!CheckCondition.isEmpty())
            queryChkInfo->SetQueryCondition(CheckCondition);
        queryChkInfo->Open();
        queryChkInfoAfterScroll();
        EndBusy();
        return;
    }
    QStringList names;
    QVariantList values;
    for (const TKeyField& k : dsKeyFileds) {
        names << k.Name;
        values << k.Value;
    }
    LocateFieldNames = names.join(QLatin1Char(';'));
    LocateValues = values;
    // Silences the scroll handler while the dataset closes and opens, when the current row means
    // nothing yet.
    QueryIdle = false;
    QString failure;
    try {
        queryInfo->Close();
        // Empty until the first advanced query; until then the query keeps the condition it has.
        if (!OfficialCondition.isEmpty())
            queryInfo->SetQueryCondition(OfficialCondition);
        queryInfo->Open();
    } catch (const KwError& e) {
        failure = e.message();
    }
    QueryIdle = true;
    if (!failure.isEmpty()) {
        ShowErrorBox(failure);
        return;
    }
    ReadStatusCaptions();
    bool found = false;
    if (!names.isEmpty()) {
        try {
            found = LocateByKeyFields(*queryInfo, dsKeyFileds);
        } catch (const KwError&) {
            // A closed dataset finds nothing: the first row stays current.
        }
    }
    if (!found && !queryInfo->IsEmpty())
        queryInfo->First();
    queryInfoAfterScroll();
    EndBusy();
}

void TfmBaseMgntTemplateFrame::pgClientChange()
{
    // Set first, because every call below chooses its page by this flag.
    OnCheckPage = pgClient->currentWidget() == tabCheck;
    ShowButtonsForPage();
    UpdateButtons();
    ApplyRights();
    RefreshKeepPosition();
}

void TfmBaseMgntTemplateFrame::queryInfoAfterScroll()
{
    if (!QueryIdle)
        return;
    // Widgets may be touched only from the thread that owns them, so a call from another one is
    // logged and dropped.
    if (QThread::currentThreadId() != ownerThread_) {
        WriteDebugLog(QStringLiteral("线程不等于主线程.") + TableName + QStringLiteral(".1.[queryInfoAfterScroll]线程:") +
                      QString::number(quintptr(QThread::currentThreadId())));
        return;
    }
    // The official list must not change the buttons while the check page is shown.
    if (OnCheckPage)
        return;
    // The three steps go from loose to strict; in another order a later one would enable what an
    // earlier one had disabled.
    UpdateButtons();
    UpdateStatusButtons();
    ApplyRights();
    pnlBtn->update();
}

void TfmBaseMgntTemplateFrame::queryChkInfoAfterScroll()
{
    if (!OnCheckPage)
        return;
    UpdateButtons();
    const TKwField* f = queryChkInfo->Active() && !queryChkInfo->IsEmpty()
                            ? queryChkInfo->FindField(QStringLiteral("c_check_flag"))
                            : nullptr;
    // Only a row whose c_check_flag is 1, blanks aside, can be checked. An empty list or a missing
    // field counts as not checkable.
    if (!f || f->AsString().trimmed() != QLatin1String("1"))
        btnCheck->setEnabled(false);
    ApplyRights();
}

// Print, export and column choice all follow OnCheckPage, so they act on the grid the user sees.
QTableView* TfmBaseMgntTemplateFrame::ActiveGrid() const
{
    return OnCheckPage ? dbgrdhCheck : dbgridEhInfo;
}
TGridPrinter* TfmBaseMgntTemplateFrame::ActivePrinter() const
{
    return OnCheckPage ? PrintCheck : PrintInfo;
}

void TfmBaseMgntTemplateFrame::btnPrintClick()
{
    TGridPrinter* printer = ActivePrinter();
    QString name;
    try {
        name = CachedOperatorName();
    } catch (const KwError&) {
        // No operator yet: the footer has no name.
    }
    // The printer object lives on between clicks, so the operator line replaces the last line
    // instead of being added again each time. Without a name the whole left footer is cleared.
    QStringList& left = printer->PageFooterLeftText;
    if (name.isEmpty()) {
        left.clear();
    } else {
        const QString line = QStringLiteral("打印人:") + name;
        if (left.isEmpty())
            left << line;
        else
            left.last() = line;
    }
    printer->Preview(this);
}

void TfmBaseMgntTemplateFrame::btnExportClick()
{
    QFileDialog dialog(this, QStringLiteral("导出"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Excel 文档 (*.xlsx)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first();
    // A name typed without the ending gets it: list becomes list.xlsx, while LIST.XLSX stays as
    // typed.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    ExportGridToFile(ActiveGrid(), file, TGridExportKind::Xlsx);
}

void TfmBaseMgntTemplateFrame::btnSelectFiledClick()
{
    ShowColumnChooser(ActiveGrid(), false, true);
}
