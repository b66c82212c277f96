// The desk's review page "股票池复核": the waiting requests per pool node, and their pass
// through the operation engine or their refusal, batch by batch.
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmdelstockcascade.h"
#include "risk/stockpool/frmstockpool.h"

#include "framework/ui/forms/gridexport.h"
#include "risk/stockpool/poolservice.h"
#include "risk/stockpool/reviewlist.h"
#include "risk/stockpool/tradestockfilebase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace risk {

namespace {

// Joins the name=value parts of a query condition. The parts carry SQL text with spaces, commas
// and quotes of their own, so the separator is a control character that such text does not use.
const QChar kSep(0x01);

// The review list's columns; the statement's other fields are hidden.
const TDataGridColumn kCheckColumns[] = {
    {.field = "Selected", .title = "选择"},
    {.field = "l_input_no", .title = "复核序号"},
    {.field = "l_batch_no", .title = "复核批号"},
    {.field = "c_input_flag", .title = "操作状态"},
    {.field = "c_check_flag", .title = "复核状态"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_inter_code", .shown = false},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "c_market_no", .title = "交易市场"},
    {.field = "c_stock_type", .title = "证券类别"},
    {.field = "vc_trade_no", .title = "维度代码"},
    {.field = "vc_trade_name", .title = "维度名称"},
    {.field = "vc_memo", .title = "备注"},
    {.field = "l_operator_no", .title = "添加人员"},
    {.field = "l_add_date", .title = "添加日期"},
    {.field = "l_add_time", .title = "添加时间"},
    {.field = "l_input_operator", .title = "修改人员"},
    {.field = "l_input_date", .title = "修改日期"},
    {.field = "l_input_time", .title = "修改时间"},
    {.field = "l_check_operator", .title = "复核人员"},
    {.field = "l_check_date", .title = "复核日期"},
    {.field = "l_check_time", .title = "复核时间"},
};

QCheckBox* Filter(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* PageButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

// Builds the page once, in a set order: widgets first, then the two queries, then the grid and
// tree that read them, then the signals. btnCheckPass and btnCheckRefuse must exist beforehand,
// since they are only moved here. Until this has run tsCheck is null, which LoadCheckRecords takes
// as "no page yet".
void TfrmStockPool::setupCheckPage()
{
    tsCheck = new QWidget;
    tsCheck->setObjectName(QStringLiteral("tsCheck"));
    auto* root = new QVBoxLayout(tsCheck);
    root->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("关联维度:"), tsCheck));
    cboDimTypeCheck = new QComboBox(tsCheck);
    cboDimTypeCheck->setObjectName(QStringLiteral("cboDimTypeCheck"));
    cboDimTypeCheck->setMinimumWidth(160);
    top->addWidget(cboDimTypeCheck);
    chkShowPassed = Filter(tsCheck, "chkShowPassed", QStringLiteral("显示复核通过的记录"));
    chkShowRefused = Filter(tsCheck, "chkShowRefused", QStringLiteral("显示已拒绝的记录"));
    chkShowInvalid = Filter(tsCheck, "chkShowInvalid", QStringLiteral("显示无效的记录"));
    for (QCheckBox* box : {chkShowPassed, chkShowRefused, chkShowInvalid}) {
        top->addWidget(box);
        // clicked comes from the user's click and not from setChecked, so code may set a box
        // without starting a query. A click also leaves the list of all waiting requests, because
        // LoadCheckRecords sets checkMode_ back to 0.
        connect(box, &QCheckBox::clicked, this, [this] { LoadCheckRecords(); });
    }
    top->addStretch();
    root->addLayout(top);

    auto* bar = new QHBoxLayout;
    btnCheckSelectAll = PageButton(tsCheck, "btnCheckSelectAll", QStringLiteral("全选"));
    btnCheckInvert = PageButton(tsCheck, "btnCheckInvert", QStringLiteral("反选"));
    btnCheckAllWaiting = PageButton(tsCheck, "btnCheckAllWaiting", QStringLiteral("查询全部未复核记录"));
    btnCheckExport = PageButton(tsCheck, "btnCheckExport", QStringLiteral("导出"));
    btnCheckPass->setParent(tsCheck);
    btnCheckRefuse->setParent(tsCheck);
    for (QPushButton* b :
         {btnCheckExport, btnCheckPass, btnCheckRefuse, btnCheckSelectAll, btnCheckInvert, btnCheckAllWaiting})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    auto* split = new QSplitter(Qt::Horizontal, tsCheck);
    tvCheckTree = new TDBTreeView(split);
    tvCheckTree->setObjectName(QStringLiteral("tvCheckTree"));
    tvCheckTree->ReadOnly = true;
    auto* right = new QSplitter(Qt::Vertical, split);
    DBCheckList = new QTableView(right);
    DBCheckList->setObjectName(QStringLiteral("DBCheckList"));
    DBCheckList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCheckList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memoCheckSql = new QPlainTextEdit(right);
    memoCheckSql->setObjectName(QStringLiteral("memoCheckSql"));
    memoCheckSql->setReadOnly(true);
    memoCheckSql->hide();
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
    stbCheckCount = new QLabel(tsCheck);
    stbCheckCount->setObjectName(QStringLiteral("stbCheckCount"));
    root->addWidget(stbCheckCount);

    qryCheckPool = new TKWQuery(this);
    qryCheckPool->setObjectName(QStringLiteral("qryCheckPool"));
    qryCheckTradeStock = new TKWQuery(this);
    qryCheckTradeStock->setObjectName(QStringLiteral("qryCheckTradeStock"));
    // OpenCheckList reads the fields and the record count right after Open, so the answer must
    // have arrived by the time Open returns.
    for (TKWQuery* q : {qryCheckPool, qryCheckTradeStock})
        q->SetSyncReq(true);
    // kCheckColumns is used twice: here for the titles, and in OpenCheckList to decide after each
    // reopen which columns show. A new column belongs in the table, or that later pass hides it.
    InstallColumns(DBCheckList, MakeReviewListModel(qryCheckTradeStock, QColor(Qt::red), this), kCheckColumns);

    tvCheckTree->SetIDField(QStringLiteral("vc_show"));
    tvCheckTree->SetParentIDField(QStringLiteral("VC_PARENT"));
    tvCheckTree->SetDisplayField(QStringLiteral("VC_TRADE_NAME"));
    tvCheckTree->SetRootID(0);
    tvCheckTree->SetDataSource(qryCheckPool);
    // Connected after SetDataSource on purpose: Qt gives a view a new selection model when its
    // model is replaced, and a connection made to the former one would no longer fire.
    connect(tvCheckTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!checkTreeLoading_)
            LoadCheckRecords();
    });
    // Unlike clicked, this signal also fires when code fills the box or sets its index.
    // LoadCheckRecords then returns early as long as the pool tree has no data. What is stored is
    // the position in the box, not the key, so a changed order of entries changes what a stored
    // value selects.
    connect(cboDimTypeCheck, &QComboBox::currentIndexChanged, this, [this] {
        try {
            TMemStoreRef<IOperconfigure> params("Operconfigure");
            if (params.get())
                params->WriteValue(QStringLiteral("riskdesk"), QStringLiteral("cboDimTypeCheck"),
                                   QString::number(cboDimTypeCheck->currentIndex()), nullptr);
        } catch (const KwError& e) {
            // A setting that cannot be stored is logged and no more, so the list below still
            // follows the new choice.
            WritePoolLog(QStringLiteral("保存维度选择失败:") + e.message(), 1);
        }
        LoadCheckRecords();
    });
    connect(btnCheckAllWaiting, &QPushButton::clicked, this, [this] { LoadAllCheckRecords(2); });
    connect(btnCheckSelectAll, &QPushButton::clicked, this, [this] { CheckSelectAll(); });
    connect(btnCheckInvert, &QPushButton::clicked, this, [this] { CheckInvert(); });
    connect(btnCheckPass, &QPushButton::clicked, this, [this] { CheckPass(); });
    connect(btnCheckRefuse, &QPushButton::clicked, this, [this] { CheckRefuse(); });
    connect(btnCheckExport, &QPushButton::clicked, this, [this] { CheckExport(); });
    cboDimTypeCheck->installEventFilter(this);
}

// Exports the list as the grid shows it, less the tick column. That column is hidden before the
// dialog opens and stays hidden until the method returns. A closed or empty list ends the method
// before FieldByName is asked for anything.
void TfrmStockPool::CheckExport()
{
    if (!qryCheckTradeStock->Active() || qryCheckTradeStock->IsEmpty())
        return;
    const int tick = qryCheckTradeStock->FieldByName(QStringLiteral("Selected")).Index();
    const bool tickHidden = DBCheckList->isColumnHidden(tick);
    const QModelIndex current = DBCheckList->currentIndex();
    DBCheckList->setColumnHidden(tick, true);
    // Runs on each way out below: dialog cancelled, export failed, export done. It captures locals
    // by reference, which works because they are declared before it and so are destroyed after it.
    const auto restore = qScopeGuard([&] {
        DBCheckList->setColumnHidden(tick, tickHidden);
        DBCheckList->setCurrentIndex(current);
    });
    // Written as the current format only: the older one has no writer here.
    QFileDialog dialog(this, QStringLiteral("导出"));
    dialog.setObjectName(QStringLiteral("CheckExportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Excel 工作簿 (*.xlsx)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first().trimmed();
    // "list" becomes "list.xlsx" and "list.xls" becomes "list.xls.xlsx", while "LIST.XLSX" stays
    // as it is because the test ignores case.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    try {
        ExportGridToFile(DBCheckList, file, TGridExportKind::Xlsx);
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("导出过程中出错:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("导出过程中出错:") + e.message(), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(QStringLiteral("导出完成!"), QStringLiteral("提示"));
}

// Filling the tree moves its current node, and each move would start a list query. The flag holds
// those back, so that the one RefreshCheckList at the end loads the list after the tree is
// complete.
void TfrmStockPool::ShowCheckPage()
{
    checkTreeLoading_ = true;
    LoadPoolTree(qryCheckPool);
    checkTreeLoading_ = false;
    RefreshCheckList();
}

// Repeats the last kind of load: mode 2 is the list of all waiting requests, anything else the
// list of the current node. CheckPass and CheckRefuse end with it, so a decision does not throw
// the operator out of the list being worked on.
void TfrmStockPool::RefreshCheckList()
{
    if (checkMode_ == 2)
        LoadAllCheckRecords(2);
    else
        LoadCheckRecords();
}

// Opens the list for both loaders. The parts common to them come first, then Condition, which may
// itself hold several parts joined by kSep, as the one from LoadCheckRecords does. A KwError is
// logged and shown here and goes no further, so callers cannot tell from the call whether the list
// was loaded.
void TfrmStockPool::OpenCheckList(const QString& Condition)
{
    QString company;
    GetCurrentCompanyNo(company);
    // With no entries the box has no current data, and the condition would carry an empty key; a
    // fixed key is sent instead.
    const QString key = cboDimTypeCheck->count() == 0 ? QStringLiteral("99") : cboDimTypeCheck->currentData().toString();
    // The last part is a piece of SQL that begins with its own "and". instr gives the position of
    // the pool's type within the visible types, 0 if absent: against 'AB' a type B gives 2 and
    // passes, a type C gives 0 and drops out.
    const QStringList head{QStringLiteral("c_trade_type= '") + key + QLatin1Char('\''),
                           QStringLiteral("sFundId= ") + BuildInListConditionFromText(QStringLiteral("a.l_fund_id"), 1,
                                                                                      visibleFunds_, QLatin1Char(',')),
                           QStringLiteral("l_company_no= ") + QString::number(StrToIntNoComma(company)),
                           QStringLiteral("stockpoolrogntSQL=") + QStringLiteral(" and instr('") + VisiblePoolTypes() +
                               QStringLiteral("',a.C_STOCKPOOL_TYPE)>0 ")};
    try {
        DBCheckList->setUpdatesEnabled(false);
        // Must come before Close, while the header still has the columns as the operator left
        // them. On the first load the query is not active, checkLayout_ stays empty, and that
        // sends the code below to the stored layout.
        if (qryCheckTradeStock->Active())
            checkLayout_ = DBCheckList->horizontalHeader()->saveState();
        qryCheckTradeStock->Close();
        qryCheckTradeStock->SetQueryName(QStringLiteral("STOCKPOOL_QueryPoolCheckStock"));
        qryCheckTradeStock->SetQueryCondition((head + QStringList{Condition}).join(kSep));
        TraceSql(qryCheckTradeStock, QString());
        qryCheckTradeStock->Open();
        RefreshFromStockCache(qryCheckTradeStock);
        // A reopen resets the columns: the operator's order and widths come back (from the file
        // the first time); which columns show is decided below.
        if (checkLayout_.isEmpty())
            RestoreGridLayout(DBCheckList, QStringLiteral("riskdesk"), QStringLiteral("frmStockPool_DBCheckStockList"));
        else
            DBCheckList->horizontalHeader()->restoreState(checkLayout_);
        // A restored layout may show what the table hides.
        for (int c = 0; c < qryCheckTradeStock->FieldCount(); ++c) {
            const QString field = qryCheckTradeStock->Fields(c).FieldName();
            // A field that kCheckColumns does not list stays hidden, as does one listed with shown
            // = false, such as vc_inter_code.
            bool shown = false;
            for (const TDataGridColumn& k : kCheckColumns)
                if (field.compare(QLatin1String(k.field), Qt::CaseInsensitive) == 0)
                    shown = k.shown;
            DBCheckList->setColumnHidden(c, !shown);
        }
        const int selected = qryCheckTradeStock->FindField(QStringLiteral("Selected"))->Index();
        // Overrides the loop above for this one column: without records there is nothing to tick.
        DBCheckList->setColumnHidden(selected, qryCheckTradeStock->IsEmpty());
        stbCheckCount->setText(QStringLiteral("记录数（条）：") + QString::number(qryCheckTradeStock->RecordCount()));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取对应的股票信息失败(RefreshCheckTradeStock)\r\nError Message:") + e.message() +
                         QStringLiteral("\r\nsql is ") + qryCheckTradeStock->QueryCondition(),
                     1);
        ShowMessageBox(QStringLiteral("取对应的股票信息失败"), QStringLiteral("提示"));
    }
    // Stands after the catch so that the normal path and the KwError path both reach it; otherwise
    // a failed query would leave the grid frozen.
    DBCheckList->setUpdatesEnabled(true);
}

// Loads the requests of the tree's current node. Without a page or a pool record it returns before
// touching checkMode_, so the former mode stays.
void TfrmStockPool::LoadCheckRecords()
{
    if (!tsCheck || !qryCheckPool->Active() || qryCheckPool->IsEmpty())
        return;
    checkMode_ = 0;
    // A node with a c_trade_type is selected by its own number, e.g. " and a.l_serial_id = 12". A
    // node without one stands for a fund and layer, e.g. " and l_fund_id = 3 and l_dimlayer_id =
    // 1".
    const QString poolSql = !qryCheckPool->FieldByName(QStringLiteral("c_trade_type")).AsString().isEmpty()
                                ? QStringLiteral(" and a.l_serial_id = ") +
                                      QString::number(qryCheckPool->FieldByName(QStringLiteral("l_serial_id")).AsInteger())
                                : QStringLiteral(" and l_fund_id = ") +
                                      QString::number(qryCheckPool->FieldByName(QStringLiteral("l_fund_id")).AsInteger()) +
                                      QStringLiteral(" and l_dimlayer_id = ") +
                                      QString::number(
                                          qryCheckPool->FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger());
    // Waiting requests, '1', are in the list whatever the boxes say. With the passed and invalid
    // boxes ticked the text becomes '1','2','4'.
    QString decisions = QStringLiteral("'1'");
    if (chkShowPassed->isChecked())
        decisions += QStringLiteral(",'2'");
    if (chkShowRefused->isChecked())
        decisions += QStringLiteral(",'3'");
    if (chkShowInvalid->isChecked())
        decisions += QStringLiteral(",'4'");
    OpenCheckList(QStringLiteral("ConditionSQL= ") + poolSql + kSep + QStringLiteral("sCheckCondition= ") + decisions);
}

// Sends no ConditionSQL and ignores the three boxes, so the list spans all nodes. The limits that
// OpenCheckList adds itself, on dimension type, funds, company and pool types, still hold.
void TfrmStockPool::LoadAllCheckRecords(int Mode)
{
    checkMode_ = Mode;
    OpenCheckList(QStringLiteral("sCheckCondition= 1"));
}

void TfrmStockPool::CheckSelectAll()
{
    SetUndecidedTicks([](bool) { return true; });
}

void TfrmStockPool::CheckInvert()
{
    SetUndecidedTicks([](bool ticked) { return !ticked; });
}

// The member hides the free function of the same name, so the risk:: is needed for the call to
// find the latter. Ticked maps a row's old tick to its new one.
void TfrmStockPool::SetUndecidedTicks(const std::function<bool(bool)>& Ticked)
{
    risk::SetUndecidedTicks(qryCheckTradeStock, Ticked);
}

// Gives the numbers of the requests to decide on; both callers take an empty list as nothing to
// do. QryFree is handed over too, and CheckPass reads the requests from it next, so nothing may
// reuse that query in between.
QStringList TfrmStockPool::ChooseRequests(bool Pass)
{
    return ChooseReviewRequests(this, qryCheckTradeStock, DBCheckList, QryFree, Pass);
}

// Runs the chosen requests through the operation engine again, this time as operations to carry
// out. The engine analyses them, reports, and sends the pool changes together with the decisions.
void TfrmStockPool::CheckPass()
{
    try {
        const QStringList numbers = ChooseRequests(true);
        if (!numbers.isEmpty()) {
            // The engine gets the addresses of records and config, so both are declared before it
            // and outlive it.
            TStockFileRecManager records;
            ReviewRecords(QryFree, records);
            TTradeStockConfig config;
            EngineConfig(config);
            // Set after EngineConfig, so that these values stand over whatever it filled in.
            config.SetText1(QStringLiteral("0"));
            config.ReviewMode = false;
            config.CheckRight = false;
            config.CheckLimit = false;
            config.DuplicateMode = 1;
            TStockImpControl engine;
            engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
            engine.Analyse();
            TfrmDimReport report(QStringLiteral("股票池"));
            if (engine.MatchRecord(&report, QStringLiteral("股票池操作分析报告")) == 1) {
                // The decision rows are added to what BuildSendData has prepared, so they go out
                // with the pool changes in one SendData. The operation log is written after that
                // call succeeds, so it does not list requests that were not sent.
                engine.BuildSendData();
                for (const RIN_STOCKPOOLSTOCK& decision : DecisionRows(numbers, true, QString()))
                    engine.AddSendItem(decision);
                const QString joined = numbers.join(QLatin1Char(','));
                if (engine.SendData())
                    WriteOperationLog(5, QStringLiteral("股票池复核通过"),
                                      QStringLiteral("复核通过如下记录(") + joined + QLatin1Char(')'));
            }
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("复核过程中发生错误1:") + e.message() + QStringLiteral("\r\n"), 1);
        ShowMessageBox(QStringLiteral("复核过程中发生错误1:") + e.message(), QStringLiteral("提示"));
    }
    // Reached after success, failure and an empty choice alike, so the list shows the stored state
    // again.
    RefreshCheckList();
}

// Refusing changes no pool, so it needs no engine: one call takes all the numbers and gives back
// an error text in case it fails.
void TfrmStockPool::CheckRefuse()
{
    try {
        const QStringList numbers = ChooseRequests(false);
        if (!numbers.isEmpty()) {
            QString text;
            if (RefuseReviewRequests(numbers, QString(), text) != TPoolCall::Ok)
                ShowMessageBox(QStringLiteral("股票池复核拒绝操作失败:") + text, QStringLiteral("提示"));
            else
                WriteOperationLog(5, QStringLiteral("股票池复核拒绝"),
                                  QStringLiteral("复核拒绝如下记录(") + numbers.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("复核失败!") + e.message() + QStringLiteral("\r\n") + QryFree->QueryCondition(), 1);
        ShowMessageBox(QStringLiteral("复核失败!") + e.message(), QStringLiteral("提示"));
    }
    RefreshCheckList();
}

}  // namespace risk
