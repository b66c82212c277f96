/*
 * Drives a management list with two grids, one over the records and one over the requests that
 * wait for a check. The constructor just builds and connects the widgets; InitTemplateFrame has to
 * follow, and SetDialogFuncs has to supply the dialogs before the query and edit buttons can work.
 * The select is kept in pieces in FBaseSqls: handlers change a piece, then QueryData joins those
 * of the current page, reopens its dataset and returns to the former row. Changes go straight to
 * the tables or, with FCheckEnabled, become requests that btnCheckClick passes on for a decision.
 * Handlers report refusals by throwing KwError, which RunGuarded shows.
 */
#include "bank/frame/mgntframeex.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/business/banklists.h"
#include "bank/frame/checkstore.h"
#include "bank/frame/mgnttemplateex.h"
#include "bank/frame/toolbar.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

namespace bank {

namespace {

// The printer belongs to Owner through the Qt parent, so callers need not delete it. The title
// sizes are in pixels and so do not grow with the screen's point scaling.
TGridPrinter* MakePrinter(QObject* Owner, QTableView* Grid, const char* Name)
{
    auto* p = new TGridPrinter(Owner);
    p->setObjectName(QString::fromLatin1(Name));
    p->DBGridEh = Grid;
    p->TitleFont = QFont(QStringLiteral("宋体"));
    p->TitleFont.setPixelSize(16);
    p->TitleFont.setBold(true);
    p->SubTitleFont = QFont(QStringLiteral("宋体"));
    p->SubTitleFont.setPixelSize(13);
    return p;
}

// Gives the names in field order, for the outer select that wraps a query's own SQL. Without
// fields the text would be empty and the select invalid, which is why InitTemplateFrame insists on
// persistent fields first.
QString FieldList(TKwDataSet* DataSet)
{
    QStringList names;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        names << DataSet->Fields(i).FieldName();
    return names.join(QLatin1Char(','));
}

// Fixes the bar to the sum of its buttons' size hints. isHidden tells whether a button was hidden
// explicitly, so the sum is also right before the window is on screen, when isVisible would be
// false for all of them. A bar with no button left keeps a width of 1.
void ResizeBar(TToolBar* Bar)
{
    Bar->Relayout();
    int width = 0;
    for (TToolButton* b : Bar->Buttons())
        if (!b->isHidden())
            width += b->sizeHint().width();
    Bar->setFixedWidth(qMax(width, 1));
}

}  // namespace

TfmBaseMgntTemplateFrameEx::TfmBaseMgntTemplateFrameEx(QWidget* Parent) : TFrame(Parent)
{
    setupUi();
}

TfmBaseMgntTemplateFrameEx::~TfmBaseMgntTemplateFrameEx() = default;

// Creates both pages, the button bars, the menus and the printers, then connects them. Nothing is
// queried here: table names, rights and conditions are not known until InitTemplateFrame.
void TfmBaseMgntTemplateFrameEx::setupUi()
{
    setObjectName(QStringLiteral("fmBaseMgntTemplateFrameEx"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlBanner = new TPanel(this);
    pnlBanner->setObjectName(QStringLiteral("pnlBanner"));
    pnlTitle = new QLabel(QStringLiteral("Function Info"), pnlBanner);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    (new QHBoxLayout(pnlBanner))->addWidget(pnlTitle);
    pnlBanner->hide();
    outer->addWidget(pnlBanner);

    queryInfo = new TKWQuery(this);
    queryInfo->setObjectName(QStringLiteral("queryInfo"));
    queryChkInfo = new TKWQuery(this);
    queryChkInfo->setObjectName(QStringLiteral("queryChkInfo"));
    DataSourceInfo = new TKwDataSetModel(queryInfo, this);
    DataSourceChkInfo = new TKwDataSetModel(queryChkInfo, this);
    // The parser works on the list's query; the check query is not tied to it.
    SQLParser.NormalDataSet = queryInfo;

    pgClient = new TPageControl(this);
    pgClient->setObjectName(QStringLiteral("pgClient"));
    tabInfo = pgClient->AddPage(QStringLiteral("正式表"), QStringLiteral("tabInfo"));
    tabCheck = pgClient->AddPage(QStringLiteral("复核表"), QStringLiteral("tabCheck"));
    dbgridEhInfo = MakeDataGrid(tabInfo, QStringLiteral("dbgridEhInfo"),
                                {.model = DataSourceInfo, .rowHeight = 20, .fill = true});
    dbgridEhChkInfo = MakeDataGrid(tabCheck, QStringLiteral("dbgridEhChkInfo"),
                                   {.model = DataSourceChkInfo, .rowHeight = 20, .fill = true});
    BindGridCursor(dbgridEhInfo, queryInfo, DataSourceInfo, &followInfo_);
    BindGridCursor(dbgridEhChkInfo, queryChkInfo, DataSourceChkInfo, &followCheck_);
    outer->addWidget(pgClient, 1);

    pnlQAMD = new TPanel(this);
    pnlQAMD->setObjectName(QStringLiteral("pnlQAMD"));
    pnlQAMD->setFixedHeight(30);
    auto* bottom = new QHBoxLayout(pnlQAMD);
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->setSpacing(2);
    const auto panel = [this, bottom](const char* Name, TToolBar*& Bar, const char* BarName) {
        return AddToolBarPanel(pnlQAMD, bottom, Name, Bar, BarName);
    };
    const auto button = AddToolBarButton;
    pnlSearch = panel("pnlSearch", tbrSearch, "tbrSearch");
    btnQuery = button(tbrSearch, "btnQuery", QStringLiteral("查询(&S)"));
    btnQuery->SetStyle(TToolButtonStyle::tbsDropDown);
    popmnuShowFav = new QMenu(this);
    popmnuShowFav->setObjectName(QStringLiteral("popmnuShowFav"));
    btnQuery->DropdownMenu = popmnuShowFav;
    pnlMode = panel("pnlMode", tbrMode, "tbrMode");
    btnMode = button(tbrMode, "btnMode", QStringLiteral("显示未复核"));
    btnMode->SetStyle(TToolButtonStyle::tbsCheck);
    pnlOtherBtn = panel("pnlOtherBtn", tbrOtherBtn, "tbrOtherBtn");
    btnAdd = button(tbrOtherBtn, "btnAdd", QStringLiteral(" 新增(&A) "));
    btnModify = button(tbrOtherBtn, "btnModify", QStringLiteral(" 修改(&M) "));
    btnDelete = button(tbrOtherBtn, "btnDelete", QStringLiteral(" 删除(&D) "));
    btnLogout = button(tbrOtherBtn, "btnLogout", QStringLiteral(" 注销(&L) "));
    btnCheck = button(tbrOtherBtn, "btnCheck", QStringLiteral(" 复核(&C) "));
    bottom->addStretch(1);
    pnlExtraBtn = panel("pnlExtraBtn", tbrExtraBtn, "tbrExtraBtn");
    btnPreview = button(tbrExtraBtn, "btnPreview", QStringLiteral(" 打印(&P) "));
    btnExport = button(tbrExtraBtn, "btnExport", QStringLiteral(" 导出(&E) "));
    btnSelectFields = button(tbrExtraBtn, "btnSelectFields", QStringLiteral("字段选择(&F)"));
    // Both buttons start hidden; their handlers are ready should a descendant show them.
    btnExport->hide();
    btnSelectFields->hide();
    pnlCloseMain = new TPanel(pnlQAMD);
    pnlCloseMain->setObjectName(QStringLiteral("pnlCloseMain"));
    auto* closeBox = new QHBoxLayout(pnlCloseMain);
    closeBox->setContentsMargins(0, 0, 0, 0);
    pnlLayout = new TPanel(pnlCloseMain);
    pnlLayout->setObjectName(QStringLiteral("pnlLayout"));
    closeBox->addWidget(pnlLayout);
    pnlClose = new TPanel(pnlCloseMain);
    pnlClose->setObjectName(QStringLiteral("pnlClose"));
    (new QHBoxLayout(pnlClose))->setContentsMargins(0, 0, 0, 0);
    tbrClose = new TToolBar(pnlClose);
    tbrClose->setObjectName(QStringLiteral("tbrClose"));
    tbrClose->setFixedHeight(22);
    pnlClose->layout()->addWidget(tbrClose);
    closeBox->addWidget(pnlClose);
    btnClose = button(tbrClose, "btnClose", QStringLiteral(" 关闭(&X) "));
    bottom->addWidget(pnlCloseMain);
    outer->addWidget(pnlQAMD);
    // The bars are sized once all buttons exist and the two optional ones are hidden, or their
    // width would be counted.
    for (TToolBar* bar : Bars())
        ResizeBar(bar);

    popListOption = new QMenu(this);
    popListOption->setObjectName(QStringLiteral("popListOption"));
    const auto item = [this](const char* Name, const QString& Caption, bool Checkable) {
        QAction* a = popListOption->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setCheckable(Checkable);
        return a;
    };
    popItemAll = item("popItemAll", QStringLiteral("显示全部记录"), false);
    popItemTopOne = item("popItemTopOne", QStringLiteral("只显示未复核"), false);
    popListOption->addSeparator();
    popItemPend = item("popItemPend", QStringLiteral("显示未复核"), true);
    popItemAccept = item("popItemAccept", QStringLiteral("显示已复核"), true);
    popItemRefuse = item("popItemRefuse", QStringLiteral("显示已拒绝"), true);
    popItemExpire = item("popItemExpire", QStringLiteral("显示已无效"), true);
    // This check matches the state filter '1' that InitTemplateFrame starts with, so the menu and
    // the first check list agree.
    popItemPend->setChecked(true);

    LayoutPopupMenu = new QMenu(this);
    LayoutPopupMenu->setObjectName(QStringLiteral("LayoutPopupMenu"));
    mnuSaveLayout = LayoutPopupMenu->addAction(QStringLiteral("保存当前布局(&S)"));
    mnuSaveLayout->setObjectName(QStringLiteral("mnuSaveLayout"));
    mnuLoadLayout = LayoutPopupMenu->addAction(QStringLiteral("加载布局设置(&L)"));
    mnuLoadLayout->setObjectName(QStringLiteral("mnuLoadLayout"));
    LayoutPopupMenu->addSeparator();
    mnuClearLayout = LayoutPopupMenu->addAction(QStringLiteral("默认布局设置(&D)"));
    mnuClearLayout->setObjectName(QStringLiteral("mnuClearLayout"));
    connect(mnuSaveLayout, &QAction::triggered, this, [this] { RunGuarded([this] { mnuSaveLayoutClick(); }); });
    connect(mnuLoadLayout, &QAction::triggered, this, [this] { RunGuarded([this] { mnuLoadLayoutClick(); }); });
    connect(mnuClearLayout, &QAction::triggered, this, [this] { RunGuarded([this] { mnuClearLayoutClick(); }); });
    // The favourites are read again each time the menu opens, so one saved or deleted meanwhile
    // shows up without further notice.
    connect(popmnuShowFav, &QMenu::aboutToShow, this, [this] { RunGuarded([this] { btnLayOutClick(); }); });
    // A right click on a title row opens the layout menu when the descendant asks for it.
    for (QTableView* grid : {dbgridEhInfo, dbgridEhChkInfo}) {
        grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& At) {
            // The flag is read at the click, not when connecting, because the descendant sets up
            // the frame after this constructor has run.
            if (FLayoutMenuOnRightClick)
                LayoutPopupMenu->popup(grid->horizontalHeader()->mapToGlobal(At));
        });
    }

    gridPreview = MakePrinter(this, dbgridEhInfo, "gridPreview");
    gridChkPreview = MakePrinter(this, dbgridEhChkInfo, "gridChkPreview");

    // Connects a button to a handler through RunGuarded, so that a KwError thrown by the handler
    // ends in a message box and does not travel through Qt's event loop, which does not support
    // exceptions from slots.
    const auto on = [this](TToolButton* b, void (TfmBaseMgntTemplateFrameEx::*Fn)()) {
        connect(b, &QToolButton::clicked, this, [this, Fn] { RunGuarded([this, Fn] { (this->*Fn)(); }); });
    };
    on(btnQuery, &TfmBaseMgntTemplateFrameEx::btnQueryClick);
    on(btnAdd, &TfmBaseMgntTemplateFrameEx::btnAddClick);
    on(btnModify, &TfmBaseMgntTemplateFrameEx::btnModifyClick);
    on(btnCheck, &TfmBaseMgntTemplateFrameEx::btnCheckClick);
    on(btnMode, &TfmBaseMgntTemplateFrameEx::btnModeClick);
    on(btnClose, &TfmBaseMgntTemplateFrameEx::btnCloseClick);
    on(btnPreview, &TfmBaseMgntTemplateFrameEx::btnPreviewClick);
    on(btnExport, &TfmBaseMgntTemplateFrameEx::btnExportClick);
    // Delete and logout share one handler; the button is passed along because it is what tells the
    // two operations apart.
    for (TToolButton* b : {btnDelete, btnLogout})
        connect(b, &QToolButton::clicked, this, [this, b] { RunGuarded([this, b] { btnDeleteClick(b); }); });
    connect(pgClient, &QTabWidget::currentChanged, this, [this] { RunGuarded([this] { pgClientChange(); }); });
    connect(popItemAll, &QAction::triggered, this, [this] { RunGuarded([this] { popItemAllClick(); }); });
    connect(popItemTopOne, &QAction::triggered, this, [this] { RunGuarded([this] { popItemTopOneClick(); }); });
    // triggered fires on a user's click but not on setChecked, so popItemAllClick can change all
    // four checks and still run a single query.
    for (QAction* a : {popItemPend, popItemAccept, popItemRefuse, popItemExpire})
        connect(a, &QAction::triggered, this, [this] { RunGuarded([this] { popItemPendClick(); }); });
    // These two handlers are connected bare since each calls RunGuarded itself.
    connect(dbgridEhInfo, &QAbstractItemView::doubleClicked, this, [this] { dbgridEhInfoDblClick(); });
    connect(dbgridEhChkInfo, &QAbstractItemView::doubleClicked, this, [this] { dbgridEhChkInfoDblClick(); });
}

// A double click stands for the modify button and follows its state: it does nothing when that
// button is hidden or disabled, so rights and the row test cannot be bypassed this way.
void TfmBaseMgntTemplateFrameEx::dbgridEhInfoDblClick()
{
    if (queryInfo->Active() && !queryInfo->IsEmpty() && !btnModify->isHidden() && btnModify->isEnabled())
        RunGuarded([this] { btnModifyClick(); });
}

// Needs no row test of its own: QueryData enables the check button just when there are rows, and
// btnCheckClick tests again.
void TfmBaseMgntTemplateFrameEx::dbgridEhChkInfoDblClick()
{
    if (!btnCheck->isHidden() && btnCheck->isEnabled())
        RunGuarded([this] { btnCheckClick(); });
}

// Entry point for user actions. It catches KwError alone; other exceptions pass on. The override
// cursor is restored first, so that the error box does not appear under a wait cursor; with none
// set, Qt ignores the call.
void TfmBaseMgntTemplateFrameEx::RunGuarded(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const KwError& e) {
        QApplication::restoreOverrideCursor();
        ShowErrorBox(e.message());
    }
}

QList<TToolBar*> TfmBaseMgntTemplateFrameEx::Bars() const
{
    return {tbrMode, tbrSearch, tbrOtherBtn, tbrExtraBtn, tbrClose};
}

// The panels come in the same order as the bars in Bars(), so index i means the same group in both
// lists. Keep the two in step.
QList<TPanel*> TfmBaseMgntTemplateFrameEx::BarPanels() const
{
    return {pnlMode, pnlSearch, pnlOtherBtn, pnlExtraBtn, pnlClose};
}

// Has to run after a change to the visibility, enabled state or caption of the buttons. It sizes
// the bars first, then hands the frame to the nearest enclosing form of the expected type; a frame
// hosted elsewhere gets just its own bars sized.
void TfmBaseMgntTemplateFrameEx::MirrorToOwner()
{
    for (TToolBar* bar : Bars())
        ResizeBar(bar);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* owner = qobject_cast<TfrmBaseMgntTemplateEx*>(w)) {
            owner->MirrorFrameButtons(this);
            return;
        }
}

// Takes over both callbacks. A button whose callback is unset throws a KwError at the click.
void TfmBaseMgntTemplateFrameEx::SetDialogFuncs(TMgntQueryDialogFunc QueryFunc, TMgntEditDialogFunc EditFunc)
{
    queryFunc_ = std::move(QueryFunc);
    editFunc_ = std::move(EditFunc);
}

// Turns the built frame into a working one, in a fixed order: rights and defaults, the
// descendant's SetupFrame, then the SQL pieces, buttons, favourites and print settings derived
// from them. After a complete run further calls return at once.
void TfmBaseMgntTemplateFrameEx::InitTemplateFrame(const QString& Param)
{
    if (initialised_)
        return;
    // The logout's name and the rights of the menu the parameter names.
    FLogoutCaption = btnLogout->Caption().section(QStringLiteral("(&"), 0, 0).trimmed();
    // The menu number is the part before the first semicolon, so "1234;abc" gives 1234. With no
    // number the rights flags keep the values they had.
    const QString menuNo = Param.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!menuNo.isEmpty()) {
        QString rights;
        GetMenuRights(menuNo, rights);
        // Rights are characters in a text: "12" lets the operator both change and check, "2" lets
        // him check but not change.
        FCanOperate = rights.contains(QLatin1Char('1'));
        FCanCheck = rights.contains(QLatin1Char('2'));
    }
    // Defaults a descendant may change in SetupFrame: settings kept under the window's name, the
    // first page, no count limit, deletes confirmed.
    FConfigKey = objectName();
    FCurrentTab = QStringLiteral("1");
    FMaxCount = -1;
    FConfirmDelete = true;
    // The main table is required; a logout only for a table with a state field.
    if (SQLParser.SQLParam.TableName.trimmed().isEmpty())
        throw KwError(QStringLiteral("先设置Parser的主表相关信息"));
    // The parser's main table goes to the front, before whatever tables are already there.
    // RowKeyCondition, RowLoggedOut and the check table's name all rely on front() being the main
    // table.
    FTableParams.insert(FTableParams.begin(), SQLParser.SQLParam);
    FCheckTableName = CheckTableName(FTableParams.front().TableName);
    btnLogout->setVisible(!FTableParams.front().StateField.isEmpty());
    // The check page lists the open requests; whether one checks his own request and whether the
    // checker enters the values again come from the system's parameters.
    FCheckCondition = QStringLiteral("c_check_flag|in|") + QStringLiteral("'1'");
    queryInfo->Close();
    queryChkInfo->Close();
    FLogs = TMgntLogs{};
    FAllowSelfCheck = GetSysParameterText(30301, QStringLiteral("0")).trimmed() == u"1";
    FReentryCheck = GetSysParameterText(30101, QStringLiteral("0")).trimmed() == u"1";
    // Emptied ahead of SetupFrame, which may fill them; they are turned into SQL further down.
    FInfoFixedConditions.clear();
    FCheckFixedConditions.clear();
    // A frame with any part of its close bar hidden shows none of it.
    if (btnClose->isHidden() || tbrClose->isHidden() || pnlClose->isHidden())
        pnlClose->hide();
    // The descendant's own definition, over the defaults above.
    SetupFrame(Param);
    // With the search panel the check condition carries the state; without it the check grid
    // offers the list options on a right click.
    if (FSearchEnabled) {
        FBaseSqls.CheckStateFilter.clear();
        FBaseSqls.CheckCondition = QStringLiteral(" and c_check_flag in ('1') ");
    } else {
        dbgridEhChkInfo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(dbgridEhChkInfo, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { popListOption->popup(dbgridEhChkInfo->viewport()->mapToGlobal(At)); });
        FBaseSqls.CheckStateFilter = QStringLiteral("and c_check_flag in ('1')");
        FBaseSqls.CheckCondition.clear();
    }
    // The descendant's fixed conditions, as condition text and as SQL.
    const auto fix = [](const TFieldsValue& Fixed, QString& Text, QString& Sql) {
        // Each fixed condition is written twice: as text for the query dialog and as SQL for the
        // select. For l_fund_id, = and 3 these are l_fund_id|=|3 and " and l_fund_id = 3 ". An
        // operator containing IN, so also not in, gets parentheses round its value. The value goes
        // into the SQL as it stands, so it must already be a valid literal or list.
        for (const TFieldValue& f : Fixed) {
            Text += f.FieldName.trimmed() + QLatin1Char('|') + f.Operator.trimmed() + QLatin1Char('|') + f.Value +
                    QLatin1Char('^');
            Sql += f.Operator.toUpper().contains(QStringLiteral("IN"))
                       ? QStringLiteral(" and ") + f.FieldName + QLatin1Char(' ') + f.Operator + QStringLiteral(" ( ") +
                             f.Value + QStringLiteral(" ) ")
                       : QStringLiteral(" and ") + f.FieldName + QLatin1Char(' ') + f.Operator + QLatin1Char(' ') + f.Value +
                             QLatin1Char(' ');
        }
        // The separator after the last condition is dropped, as ^ stands between conditions.
        if (Text.endsWith(QLatin1Char('^')))
            Text.chop(1);
    };
    fix(FInfoFixedConditions, FInfoCondition, FBaseSqls.InfoCondition);
    fix(FCheckFixedConditions, FCheckCondition, FBaseSqls.CheckCondition);
    // The grids sort locally unless the descendant says no; with checking the list can show the
    // pending requests over the records.
    dbgridEhInfo->setSortingEnabled(!FNoLocalSort);
    dbgridEhChkInfo->setSortingEnabled(!FNoLocalSort);
    // Read after SetupFrame, so a SQL text the descendant put into the query is the one kept.
    // SetPendingView switches between this text and the pending union.
    FInfoSql = queryInfo->SQL().join(QLatin1Char('\n'));
    if (FCheckEnabled)
        FPendingUnionSql = BuildPendingUnionSql(FInfoSql, FTableParams, FLogoutCaption);
    // The selects are built from the queries' persistent fields.
    if (!queryInfo->HasPersistentFields() || (FCheckEnabled && !queryChkInfo->HasPersistentFields()))
        throw KwError(QStringLiteral("没有找到字段:请先双击TQuery组件,添加字段"));
    // The query's own SQL becomes a sub-select, and the dummy where 1 = 1 lets every filter piece
    // start with and, whether or not others are present.
    FBaseSqls.CheckSelect = QStringLiteral(" select ") + FieldList(queryChkInfo) + QStringLiteral(" from (") +
                            queryChkInfo->SQL().join(QLatin1Char('\n')) + QStringLiteral(") where 1 = 1 ");
    // Buttons by the menu rights; the check page only for one who may check.
    for (TToolButton* b : {btnAdd, btnModify, btnDelete, btnLogout})
        b->setEnabled(FCanOperate);
    btnCheck->setEnabled(FCanCheck);
    btnCheck->hide();
    if (!FCheckEnabled || !FCanCheck) {
        // The check page is the last tab, the same rule pgClientChange uses. If just two tabs
        // exist, one would remain, so the whole tab bar goes.
        pgClient->setTabVisible(pgClient->count() - 1, false);
        if (pgClient->count() == 2)
            pgClient->tabBar()->hide();
    }
    {
        // Without the blocker, moving to the first page could run pgClientChange and with it a
        // query, before the mode, conditions and print settings are ready.
        const QSignalBlocker quiet(pgClient);
        pgClient->setCurrentIndex(0);
    }
    // The pending mode by checking and the rights; the search panel only when the descendant
    // enables it.
    SetupModeButton();
    if (!FSearchEnabled)
        pnlSearch->hide();
    // The operator's default favourites filter each page.
    for (const char* tab : {"1", "2"}) {
        const QString pkg = LoadFavouriteConfigs(FConfigKey, QLatin1String(tab), nullptr);
        if (pkg.isEmpty())
            continue;
        QString condition;
        TkwPackage::CreateFromText(pkg).GetValue(QStringLiteral("Value"), condition);
        // The page is switched first because ConditionAccepted stores its result for the current
        // page. After the loop the frame is put back on the first page.
        FCurrentTab = QLatin1String(tab);
        // A stored condition the list no longer takes leaves the list unfiltered.
        try {
            ConditionAccepted(condition);
        } catch (const KwError& e) {
            WriteDebugLog(e.message());
        }
    }
    FCurrentTab = QStringLiteral("1");
    // The designed print settings, then the operator's own; the grids take their layouts
    // at their first load, when they have columns.
    PrintConfigFromPrinter(gridPreview, FDefaultInfoPrint);
    PrintConfigFromPrinter(gridChkPreview, FDefaultCheckPrint);
    for (int tab = 0; tab < 2; ++tab) {
        TPrevewConfig print;
        // Slot 0 is stored under page "1" and slot 1 under page "2". The layout text waits here
        // until QueryData first opens that page's dataset.
        savedLayout_[tab] = LoadSavedLayout(FConfigKey, QString::number(tab + 1), print);
        // An empty orientation marks print settings that were not stored, so the designed ones
        // stay.
        if (!print.Orientation.isEmpty())
            PrintConfigToPrinter(print, tab == 0 ? gridPreview : gridChkPreview);
    }
    // Kept for the dialogs; a count limit without its own message gets the common one.
    FParam = Param;
    if (FMaxCountMessage.isEmpty())
        FMaxCountMessage = QStringLiteral("已达到最大数量限制，不能再新增");
    // Set at the very end, so a setup that ended in an exception does not count as done.
    initialised_ = true;
    MirrorToOwner();
}

// The pending view starts switched on if checking is enabled and the operator may change or check.
// Otherwise the switch disappears and QueryData hides the two state columns after each load of the
// list.
void TfmBaseMgntTemplateFrameEx::SetupModeButton()
{
    if (FCheckEnabled && (FCanOperate || FCanCheck)) {
        btnMode->SetDown(true);
    } else {
        pnlMode->hide();
        btnMode->SetDown(false);
        // The state columns say nothing without requests.
        hideStateColumns_ = true;
    }
    SetPendingView(btnMode->Down());
}

// Chooses the SQL under the list and rebuilds InfoSelect round it. It does not query, so the
// caller has to run QueryData for the change to show. With no union text, as when checking is off,
// the plain list SQL is used even for Down.
void TfmBaseMgntTemplateFrameEx::SetPendingView(bool Down)
{
    btnMode->SetDown(Down);
    const QString sql = Down && !FPendingUnionSql.isEmpty() ? FPendingUnionSql : FInfoSql;
    queryInfo->SetSQLText(sql);
    FBaseSqls.InfoSelect = QStringLiteral(" select ") + FieldList(queryInfo) + QStringLiteral(" from (") + sql +
                           QStringLiteral(") where 1 = 1 ");
    MirrorToOwner();
}

TKWQuery* TfmBaseMgntTemplateFrameEx::CurrentDataSet() const
{
    return OnCheckTab() ? queryChkInfo : queryInfo;
}

QTableView* TfmBaseMgntTemplateFrameEx::CurrentGrid() const
{
    return OnCheckTab() ? dbgridEhChkInfo : dbgridEhInfo;
}

// Reloads the current page. A KwError from opening is shown here and not passed on; the dataset is
// then not active, so the row buttons are disabled and callers simply continue. Callers that have
// a better row to show call LocateByKeyText afterwards.
void TfmBaseMgntTemplateFrameEx::QueryData()
{
    TKWQuery* ds = CurrentDataSet();
    // The row to come back to.
    const QString key = OnCheckTab()
                            ? (ds->Active() && !ds->IsEmpty() && ds->FindField(QStringLiteral("L_INPUT_NO"))
                                   ? QStringLiteral("L_INPUT_NO|") + ds->FieldByName(QStringLiteral("L_INPUT_NO")).AsString()
                                   : QString())
                            : GetKeyText(ds);
    // The descendant's last word on the conditions, then the page's query.
    BeforeQuery();
    const TMgntBaseSqls& s = FBaseSqls;
    // The order matters: the select ends in where 1 = 1 and the other pieces follow as and-terms,
    // with room for two extras.
    const QString sql = OnCheckTab() ? s.CheckSelect + s.CheckStateFilter + s.CheckCondition + s.CheckExtra1 + s.CheckExtra2
                                     : s.InfoSelect + s.InfoFilter + s.InfoCondition + s.InfoExtra1 + s.InfoExtra2;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ds->Close();
        ds->SetSQLText(sql);
        // The parameter is set after the new SQL text and before Open, and just when both its name
        // and its value are given.
        if (!FParamName.isEmpty() && !FParamValue.isEmpty())
            ds->ParamByName(FParamName).Value = FParamValue;
        ds->Open();
        QApplication::restoreOverrideCursor();
    } catch (const KwError& e) {
        QApplication::restoreOverrideCursor();
        ShowMessageBox(QStringLiteral("err:") + e.message(), QStringLiteral("提示"));
    }
    // Runs once per page, at the first successful open, since a grid has no columns before. The
    // default layout has to be saved before the operator's is applied, or resetting the layout
    // would have nothing original to return to.
    if (const int tab = OnCheckTab() ? 1 : 0; ds->Active() && !layoutTaken_[tab]) {
        layoutTaken_[tab] = true;
        (tab == 0 ? FDefaultInfoLayout : FDefaultCheckLayout) = SaveGridLayoutText(CurrentGrid());
        ApplyGridLayoutText(savedLayout_[tab], CurrentGrid());
    }
    // Grid column i shows field i of the query, which is why one index serves both. Names are
    // compared in upper case.
    if (hideStateColumns_ && !OnCheckTab())
        for (int i = 0; i < queryInfo->FieldCount(); ++i) {
            const QString name = queryInfo->Fields(i).FieldName().toUpper();
            dbgridEhInfo->setColumnHidden(i, name == u"VC_INPUT_FLAG" || name == u"VC_CHECK_FLAG");
        }
    // Modify, delete and logout need a row and the right; check too on the check page.
    const bool rows = ds->Active() && !ds->IsEmpty();
    if (OnCheckTab())
        btnCheck->setEnabled(rows && FCanCheck);
    for (TToolButton* b : {btnModify, btnDelete, btnLogout})
        b->setEnabled(rows && FCanOperate);
    MirrorToOwner();
    // The descendant's turn, then back to the row it was on.
    AfterQuery();
    if (!key.isEmpty())
        LocateByKeyText(key);
    ResetSelection();
}

// Describes the current row as alias|value pairs joined by ^, for example L_ID|3^VC_CODE|A. A pair
// that several tables share appears once, and keys without a field in the dataset are left out.
// Without a row the text is empty, which LocateByKeyText ignores.
QString TfmBaseMgntTemplateFrameEx::GetKeyText(TKwDataSet* DataSet) const
{
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return QString();
    QStringList pairs;
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& k : t.KeyFields) {
            TKwField* f = DataSet->FindField(k.Alias);
            if (!f)
                continue;
            const QString pair = k.Alias + QLatin1Char('|') + f->AsString();
            if (!pairs.contains(pair))
                pairs << pair;
        }
    return pairs.join(QLatin1Char('^'));
}

// Walks the current page's rows until all pairs match and leaves the cursor there. If no row
// matches, the cursor ends on the first row; if reading fails, it goes back to where it was. A
// pair naming a field the dataset lacks matches no row.
void TfmBaseMgntTemplateFrameEx::LocateByKeyText(const QString& Text)
{
    TKWQuery* ds = CurrentDataSet();
    if (!ds->Active() || ds->IsEmpty() || Text.isEmpty())
        return;
    const TKwBookmark before = ds->GetBookmark();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            bool all = true;
            for (const QString& pair : Text.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
                TKwField* f = ds->FindField(pair.section(QLatin1Char('|'), 0, 0));
                // Everything after the first bar is the value, so a value that contains a bar
                // itself is compared whole.
                all = all && f && f->AsString() == pair.section(QLatin1Char('|'), 1);
            }
            if (all)
                return;
        }
        ds->First();
    } catch (const KwError&) {
        ds->GotoBookmark(before);
    }
}

// Looks at the list grid alone; the check page works on its current row whatever this says.
bool TfmBaseMgntTemplateFrameEx::MultiSelect() const
{
    return dbgridEhInfo->selectionMode() == QAbstractItemView::ExtendedSelection ||
           dbgridEhInfo->selectionMode() == QAbstractItemView::MultiSelection;
}

// Gives zero-based rows in ascending order, so front() is the topmost and back() the lowest. RecNo
// counts from one, hence the + 1 in the callers. A grid with single selection gives an empty list,
// which means the current row and not that nothing is chosen.
QList<int> TfmBaseMgntTemplateFrameEx::SelectedRows() const
{
    QList<int> rows;
    if (!MultiSelect())
        return rows;
    for (const QModelIndex& i : dbgridEhInfo->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Leaves just the current row selected. After a reload the old selection would point at row
// positions that may hold other records.
void TfmBaseMgntTemplateFrameEx::ResetSelection()
{
    if (OnCheckTab() || !MultiSelect() || !queryInfo->Active() || queryInfo->IsEmpty())
        return;
    dbgridEhInfo->selectionModel()->clearSelection();
    // RecNo 1 is model row 0.
    dbgridEhInfo->selectionModel()->select(DataSourceInfo->index(queryInfo->RecNo() - 1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Switches the buttons to the page, then loads it if the page loads by itself or was open already;
// a page that was never queried otherwise stays empty until the user asks.
void TfmBaseMgntTemplateFrameEx::pgClientChange()
{
    FCurrentTab = pgClient->currentIndex() == pgClient->count() - 1 ? QStringLiteral("2") : QStringLiteral("1");
    if (OnCheckTab())
        tabCheckShow();
    else
        tabCheckHide();
    // Disabled first for the case that no query follows; QueryData sets them anew from the rows it
    // finds.
    if (!queryInfo->Active())
        for (TToolButton* b : {btnModify, btnDelete, btnCheck, btnLogout})
            b->setEnabled(false);
    const bool autoQuery = OnCheckTab() ? FAutoQueryCheck : FAutoQueryInfo;
    if (autoQuery || CurrentDataSet()->Active())
        QueryData();
    MirrorToOwner();
}

void TfmBaseMgntTemplateFrameEx::tabCheckShow()
{
    pnlMode->hide();
    for (TToolButton* b : {btnAdd, btnModify, btnDelete, btnLogout})
        b->hide();
    btnCheck->show();
    MirrorToOwner();
}

// Must repeat the conditions of the first setup: the mode switch as in SetupModeButton, and logout
// just for a main table with a state field. Otherwise a visit to the check page would bring back
// buttons that were hidden.
void TfmBaseMgntTemplateFrameEx::tabCheckHide()
{
    pnlMode->setVisible(FCheckEnabled && (FCanOperate || FCanCheck));
    for (TToolButton* b : {btnAdd, btnModify, btnDelete})
        b->show();
    btnLogout->setVisible(!FTableParams.empty() && !FTableParams.front().StateField.isEmpty());
    btnCheck->hide();
    MirrorToOwner();
}

// Takes a condition text for the current page and replaces the page's former condition, both as
// text and as SQL. It does not query.
void TfmBaseMgntTemplateFrameEx::ConditionAccepted(const QString& Text)
{
    // Collects the names a condition may use: the dataset's fields, the tables' fields by name and
    // by alias, and the two request flags, which need not be in either.
    QStringList fields;
    for (int i = 0; i < CurrentDataSet()->FieldCount(); ++i)
        fields << CurrentDataSet()->Fields(i).FieldName();
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& f : t.AllFields)
            fields << f.Name << f.Alias;
    fields << QStringLiteral("c_check_flag") << QStringLiteral("c_input_flag");
    // BuildSqlCondition throws for a field or value it does not accept. As nothing has been stored
    // yet, the former condition then stays in force.
    const QString sql = BuildSqlCondition(Text, fields);
    if (OnCheckTab()) {
        FCheckCondition = Text;
        FBaseSqls.CheckCondition = sql;
    } else {
        FInfoCondition = Text;
        FBaseSqls.InfoCondition = sql;
    }
}

void TfmBaseMgntTemplateFrameEx::btnQueryClick()
{
    if (!queryFunc_)
        throw KwError(QStringLiteral("查询窗体调用函数未初始化"));
    // The dialog starts from the present condition and edits this copy, so cancelling changes
    // nothing.
    QString text = OnCheckTab() ? FCheckCondition : FInfoCondition;
    TQueryDlgParams p;
    // Mode 3 is for the check page and 0 for the list; any result other than 1 leaves the list
    // alone.
    p.Mode = OnCheckTab() ? 3 : 0;
    p.Caption = FRecordCaption;
    p.ConfigKey = FConfigKey;
    p.Context = FDialogContext;
    if (queryFunc_(text, p, FTableParams) != 1)
        return;
    FConditionConfirmed = true;
    ConditionAccepted(text);
    QueryData();
}

// Each checked state adds its value and a comma, and the expired state or an empty literal closes
// the list. So there is no dangling comma and the list is valid even with nothing checked: pending
// alone gives in('1',''), all four give in('1','2','3','4').
void TfmBaseMgntTemplateFrameEx::RebuildCheckStateFilter()
{
    QString f = QStringLiteral(" and c_check_flag in(");
    if (popItemPend->isChecked())
        f += QStringLiteral("'1',");
    if (popItemAccept->isChecked())
        f += QStringLiteral("'2',");
    if (popItemRefuse->isChecked())
        f += QStringLiteral("'3',");
    f += popItemExpire->isChecked() ? QStringLiteral("'4') ") : QStringLiteral("'') ");
    FBaseSqls.CheckStateFilter = f;
}

void TfmBaseMgntTemplateFrameEx::popItemAllClick()
{
    for (QAction* a : {popItemPend, popItemAccept, popItemRefuse, popItemExpire})
        a->setChecked(true);
    popItemPendClick();
}

// The pending check is set explicitly, as the user may have cleared it before.
void TfmBaseMgntTemplateFrameEx::popItemTopOneClick()
{
    for (QAction* a : {popItemAccept, popItemRefuse, popItemExpire})
        a->setChecked(false);
    popItemPend->setChecked(true);
    popItemPendClick();
}

// The checks have already changed when this runs, so the filter is built from the new state.
void TfmBaseMgntTemplateFrameEx::popItemPendClick()
{
    RebuildCheckStateFilter();
    QueryData();
}

// An empty condition is allowed and removes the filter; the menu's first entry uses this.
void TfmBaseMgntTemplateFrameEx::ApplyFavourite(const QString& Condition)
{
    ConditionAccepted(Condition);
    QueryData();
}

// Rebuilds the menu from scratch: the entry for all records, a separator, then the stored
// favourites of this page. The entry whose condition equals the current one is checked.
void TfmBaseMgntTemplateFrameEx::btnLayOutClick()
{
    popmnuShowFav->clear();
    QAction* all = popmnuShowFav->addAction(QStringLiteral("查询全部"));
    all->setObjectName(QStringLiteral("mnuFavItemAll"));
    connect(all, &QAction::triggered, this, [this] { RunGuarded([this] { ApplyFavourite(QString()); }); });
    popmnuShowFav->addSeparator()->setObjectName(QStringLiteral("mnuFavItemNil"));
    QStringList favourites;
    LoadFavouriteConfigs(FConfigKey, FCurrentTab, &favourites);
    const QString current = OnCheckTab() ? FCheckCondition : FInfoCondition;
    for (int i = 0; i < favourites.size(); ++i) {
        const TkwPackage p = TkwPackage::CreateFromText(favourites[i]);
        QString name, flag, condition;
        p.GetValue(QStringLiteral("Name"), name);
        p.GetValue(QStringLiteral("Default"), flag);
        p.GetValue(QStringLiteral("Value"), condition);
        auto* item = new QAction(name, popmnuShowFav);
        item->setObjectName(QStringLiteral("mnuFavItem") + QString::number(i));
        item->setCheckable(true);
        item->setChecked(condition == current);
        // The condition is captured by value, because the loop's variables are gone by the time
        // the entry is clicked.
        connect(item, &QAction::triggered, this,
                [this, condition] { RunGuarded([this, condition] { ApplyFavourite(condition); }); });
        // The actions are listed before the new item joins. If no favourite was added yet,
        // value(2) is null and insertAction simply appends.
        const QList<QAction*> items = popmnuShowFav->actions();
        if (flag == u"1") {
            // The default at position 2, below "查询全部" and the separator.
            popmnuShowFav->insertAction(items.value(2), item);
            popmnuShowFav->setDefaultAction(item);
        } else {
            popmnuShowFav->addAction(item);
        }
    }
}

// Stores columns and print settings together for this page. The layout text is complete before the
// old record is deleted, and an id of 0 means there was none to replace.
void TfmBaseMgntTemplateFrameEx::mnuSaveLayoutClick()
{
    QTableView* grid = CurrentGrid();
    PrintConfigFromPrinter(OnCheckTab() ? gridChkPreview : gridPreview, FPrintConfig);
    const QString text = SaveGridLayoutText(grid);
    if (const int id = FindSavedLayout(FConfigKey, FCurrentTab); id != 0)
        DeleteSavedLayout(id);
    InsertSavedLayout(FConfigKey, FCurrentTab, text, FPrintConfig);
}

void TfmBaseMgntTemplateFrameEx::mnuLoadLayoutClick()
{
    TPrevewConfig print;
    const QString text = LoadSavedLayout(FConfigKey, FCurrentTab, print);
    if (text.isEmpty()) {
        ShowInfoBox(QStringLiteral("加载布局失败,布局信息不存在"), QStringLiteral("提示"));
        return;
    }
    ApplyGridLayoutText(text, CurrentGrid());
    // A layout stored without print settings changes the columns alone.
    if (!print.Orientation.isEmpty()) {
        FPrintConfig = print;
        PrintConfigToPrinter(print, OnCheckTab() ? gridChkPreview : gridPreview);
    }
}

// Answer 3 cancels, answer 1 also deletes the stored layout, and any other answer resets the
// screen but leaves the stored layout for the next start.
void TfmBaseMgntTemplateFrameEx::mnuClearLayoutClick()
{
    const int answer = ShowYesNoCancelBox(QStringLiteral("同时覆盖已保存的布局信息吗?"), QStringLiteral("警告"));
    if (answer == 3)
        return;
    if (answer == 1)
        if (const int id = FindSavedLayout(FConfigKey, FCurrentTab); id != 0)
            DeleteSavedLayout(id);
    // Goes back to the settings kept from before the operator's own were applied; the print side
    // is from InitTemplateFrame, the columns from the first QueryData.
    FPrintConfig = OnCheckTab() ? FDefaultCheckPrint : FDefaultInfoPrint;
    PrintConfigToPrinter(FPrintConfig, OnCheckTab() ? gridChkPreview : gridPreview);
    ApplyGridLayoutText(OnCheckTab() ? FDefaultCheckLayout : FDefaultInfoLayout, CurrentGrid());
}

// Opens the edit dialog in mode 1 and reloads. The dialog may return the new record's key in key,
// which decides the row shown afterwards.
void TfmBaseMgntTemplateFrameEx::btnAddClick()
{
    if (!editFunc_)
        throw KwError(QStringLiteral("新增窗体调用函数未初始化"));
    TKWQuery* ds = CurrentDataSet();
    const bool had = ds->Active() && !ds->IsEmpty();
    // Remembered for the case that the dialog gives no key; it is tested with BookmarkValid later
    // because the query is reopened in between.
    const TKwBookmark before = had ? ds->GetBookmark() : TKwBookmark{};
    TEditDlgParams p;
    p.Mode = 1;
    p.Caption = FRecordCaption;
    p.DataSet = ds;
    p.ContinuousAdd = FContinuousAdd;
    p.Context = FDialogContext;
    p.KeysEditable = FKeysEditable;
    p.ExtraColumns = FExtraColumns;
    p.Param = FParam;
    p.MaxCount = FMaxCount;
    p.MaxCountMessage = FMaxCountMessage;
    QString key;
    const int done = editFunc_(key, p, FTableParams, {FCheckEnabled, FAllowSelfCheck, FReentryCheck}, FLogs);
    // With continuous adding the list reloads whatever the dialog returns, so records added before
    // the dialog was closed appear.
    if (done != 1 && !FContinuousAdd)
        return;
    // With checking the record does not exist yet, only a request for it; btnCheckClick calls
    // AfterAdd once the request is decided.
    if (!FCheckEnabled)
        AfterAdd(key);
    QueryData();
    if (!key.isEmpty())
        LocateByKeyText(key);
    else if (had && ds->BookmarkValid(before))
        ds->GotoBookmark(before);
    ResetSelection();
}

// A missing field and an empty value both give an empty string, so callers cannot tell them apart.
QString TfmBaseMgntTemplateFrameEx::RowValue(const QString& Alias) const
{
    TKwField* f = CurrentDataSet()->FindField(Alias);
    return f ? f->AsString() : QString();
}

// Reads the key values from the current row, so the cursor has to be on the right record before
// the call.
QString TfmBaseMgntTemplateFrameEx::RowKeyCondition() const
{
    return KeyCondition(FTableParams.front(), [this](const QString& Alias) { return RowValue(Alias); });
}

// Finds the alias under which the dataset carries the main table's state field and compares its
// value with the logged-out one. If the field is not among the table's fields, its own name in
// upper case is tried. A table without a state field has no logged-out rows.
bool TfmBaseMgntTemplateFrameEx::RowLoggedOut() const
{
    const TSQLParam& main = FTableParams.front();
    if (main.StateField.isEmpty())
        return false;
    for (const TSQLField& f : main.AllFields)
        if (f.Name.compare(main.StateField, Qt::CaseInsensitive) == 0)
            return RowValue(f.Alias) == main.StateValue;
    return RowValue(main.StateField.toUpper()) == main.StateValue;
}

// Joins the check table with tcheck over the request number and returns the kind of the row's open
// request, state '1', or an empty string if there is none. If several are found, the first one
// counts.
QString TfmBaseMgntTemplateFrameEx::PendingKindOfRow() const
{
    QStringList kinds;
    QueryRowsToList(QStringLiteral(" select b.c_input_flag from ") + FCheckTableName +
                        QStringLiteral(" a,tcheck b   where a.l_input_no = b.l_input_no     and b.c_check_flag='1' and ") +
                        RowKeyCondition(),
                    kinds, QLatin1Char('^'));
    return kinds.value(0).trimmed();
}

QString TfmBaseMgntTemplateFrameEx::OperationName(TToolButton* Sender) const
{
    return IsLogout(Sender) ? FLogoutCaption : QStringLiteral("删除");
}

// On the check page an open request is edited, mode 4; on the list a record is edited, mode 2.
// With checking the user is asked before an open delete or logout request is replaced.
void TfmBaseMgntTemplateFrameEx::btnModifyClick()
{
    if (!editFunc_)
        throw KwError(QStringLiteral("修改窗体调用函数未初始化"));
    TKWQuery* ds = CurrentDataSet();
    TEditDlgParams p;
    p.Caption = FRecordCaption;
    p.DataSet = ds;
    p.ContinuousAdd = FContinuousAdd;
    p.Context = FDialogContext;
    p.KeysEditable = FKeysEditable;
    p.MaxCount = FMaxCount;
    p.MaxCountMessage = FMaxCountMessage;
    QString key;
    if (OnCheckTab()) {
        if (!ds->Active() || ds->IsEmpty()) {
            ShowMessageBox(QStringLiteral("请先选择要修改的") + FRecordCaption + QStringLiteral("记录"),
                           QStringLiteral("提示"));
            return;
        }
        const QString inputNo = RowValue(QStringLiteral("L_INPUT_NO"));
        // The grid may be older than the database, so the state is asked for again here.
        if (IsRequestConfirmed(inputNo))
            throw KwError(QStringLiteral("该") + FRecordCaption + QStringLiteral("记录已确认,不能修改"));
        QVariant kind;
        SelectSqlValue(QStringLiteral(" select count(1) from ") + FCheckTableName +
                           QStringLiteral(" where l_input_no=:input and c_input_flag in ('3','4') "),
                       20, kind, {{QStringLiteral("input"), inputNo.toLongLong()}});
        // A request that deletes a record holds no new values, so there is nothing to edit.
        if (kind.toLongLong() > 0)
            throw KwError(QStringLiteral("该") + FRecordCaption + QStringLiteral("记录是待删除记录,不能修改"));
        p.Mode = 4;
    } else {
        const QList<int> selected = SelectedRows();
        if (!ds->Active() || ds->IsEmpty() || (MultiSelect() && selected.isEmpty())) {
            ShowMessageBox(QStringLiteral("请先选择要修改的") + FRecordCaption + QStringLiteral("记录"),
                           QStringLiteral("提示"));
            return;
        }
        if (selected.size() >= 2) {
            ShowMessageBox(QStringLiteral("请选择一条") + FRecordCaption + QStringLiteral("记录进行修改"),
                           QStringLiteral("提示"));
            return;
        }
        // RowLoggedOut and the key condition read the current row, so the cursor must first move
        // to the selected one: selected row 4 is RecNo 5.
        if (MultiSelect())
            ds->SetRecNo(selected.front() + 1);
        if (RowLoggedOut()) {
            ShowMessageBox(QStringLiteral("选择的") + FRecordCaption + QStringLiteral("记录已经") + FLogoutCaption +
                               QStringLiteral(",不能修改"),
                           QStringLiteral("提示"));
            return;
        }
        // Tells the dialog whether an open delete or logout request is being replaced with the
        // user's consent: "1" if so, otherwise "0". After the dialog the same variable holds what
        // LocateByKeyText looks for.
        key = QStringLiteral("0");
        if (FCheckEnabled) {
            const QString kind = PendingKindOfRow();
            const QString question = QStringLiteral("\r\n确实要修改选中的") + FRecordCaption + QStringLiteral("记录吗?");
            if (kind == QLatin1String(kDeleteRequest)) {
                if (!ShowYesNoBox(0, QStringLiteral("已存在该删除未复核记录,将被覆盖!") + question))
                    return;
                key = QStringLiteral("1");
            } else if (kind == QLatin1String(kLogoutRequest)) {
                if (!ShowYesNoBox(0, QStringLiteral("已存在该") + FLogoutCaption + QStringLiteral("未复核记录,将被覆盖!") +
                                         question))
                    return;
                key = QStringLiteral("1");
            }
            // The statement that invalidates open requests for this record is only handed over in
            // p.CancelSql. Nothing has been changed if the user leaves the dialog.
            p.CancelSql = InvalidateSql(FCheckTableName, RowKeyCondition(), TCheckStamp::Now());
        }
        p.Mode = 2;
        p.ExtraColumns = FExtraColumns;
        p.Param = FParam;
    }
    if (editFunc_(key, p, FTableParams, {FCheckEnabled, FAllowSelfCheck, FReentryCheck}, FLogs) != 1)
        return;
    if (!FCheckEnabled)
        AfterModify(key);
    QueryData();
    LocateByKeyText(key);
    ResetSelection();
}

// Builds one statement per table, each with that table's own key taken from the current row. A
// logout gives, for example, update T set c_state='1' where the key matches; a table without a
// state field is skipped. A delete covers all tables.
QString TfmBaseMgntTemplateFrameEx::DirectStatement(bool Logout) const
{
    QString sql;
    for (const TSQLParam& t : FTableParams) {
        const QString key = KeyCondition(t, [this](const QString& Alias) { return RowValue(Alias); });
        if (Logout) {
            if (t.StateField.isEmpty())
                continue;
            QString value = t.StateValue;
            // Quotes in the state value are doubled, since it is placed inside a literal.
            value.replace(QLatin1Char('\''), QStringLiteral("''"));
            sql += QStringLiteral(" update ") + t.TableName + QStringLiteral("    set ") + t.StateField +
                   QStringLiteral("='") + value + QStringLiteral("' ") + QStringLiteral(" where ") + key +
                   QStringLiteral("; ");
        } else {
            sql += QStringLiteral(" delete ") + t.TableName + QStringLiteral(" where ") + key + QStringLiteral("; ");
        }
    }
    return sql;
}

// Names the record for the log by its keys, as in [T:(label:3)] for one table. The label is the
// grid's column title, or the alias if there is no such field or title. It has to be called while
// the cursor is still on the record.
QString TfmBaseMgntTemplateFrameEx::LogDetail() const
{
    QStringList tables;
    for (const TSQLParam& t : FTableParams) {
        QStringList values;
        for (const TSQLField& k : t.KeyFields) {
            TKwField* f = CurrentDataSet()->FindField(k.Alias);
            const QString label = f ? DataSourceInfo->headerData(f->Index(), Qt::Horizontal).toString() : QString();
            values << (label.isEmpty() ? k.Alias : label) + QLatin1Char(':') + RowValue(k.Alias);
        }
        tables << QLatin1Char('[') + t.TableName + QStringLiteral(":(") + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return tables.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Tests what all ways share, then picks one: on the check page a request is withdrawn; on the list
// rows are changed directly, or one or several requests are written if checking is on.
void TfmBaseMgntTemplateFrameEx::btnDeleteClick(TToolButton* Sender)
{
    const QString op = OperationName(Sender);
    TKWQuery* ds = CurrentDataSet();
    if (OnCheckTab()) {
        WithdrawOnCheckTab(Sender);
        return;
    }
    const QList<int> selected = SelectedRows();
    if (!ds->Active() || ds->IsEmpty() || (MultiSelect() && selected.isEmpty())) {
        ShowMessageBox(QStringLiteral("请先选择要") + op + QStringLiteral("的") + FRecordCaption + QStringLiteral("记录"),
                       QStringLiteral("提示"));
        return;
    }
    // The lowest selected row becomes the current one, and the logout test and DeleteRequest read
    // from it.
    if (MultiSelect())
        ds->SetRecNo(selected.back() + 1);
    if (IsLogout(Sender) && RowLoggedOut()) {
        ShowMessageBox(QStringLiteral("选择的") + FRecordCaption + QStringLiteral("记录已经") + FLogoutCaption +
                           QStringLiteral(",不能再") + FLogoutCaption,
                       QStringLiteral("提示"));
        return;
    }
    if (!FCheckEnabled)
        DeleteDirect(Sender);
    else if (selected.size() >= 2)
        DeleteManyRequests(Sender, selected);
    else
        DeleteRequest(Sender);
}

// Takes back an open request. After the reload the cursor goes to the row above the withdrawn one.
void TfmBaseMgntTemplateFrameEx::WithdrawOnCheckTab(TToolButton* Sender)
{
    const QString op = OperationName(Sender);
    TKWQuery* ds = queryChkInfo;
    if (!ds->Active() || ds->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请先选择要") + op + QStringLiteral("的") + FRecordCaption + QStringLiteral("记录"),
                       QStringLiteral("提示"));
        return;
    }
    const QString inputNo = RowValue(QStringLiteral("L_INPUT_NO"));
    const QString confirmed = QStringLiteral("该") + FRecordCaption + QStringLiteral("记录已确认,不能") + op;
    if (IsRequestConfirmed(inputNo))
        throw KwError(confirmed);
    if (!ShowYesNoBox(0,
                      QStringLiteral("确实要") + op + QStringLiteral("选中的") + FRecordCaption + QStringLiteral("记录吗?")))
        return;
    // Asked a second time because someone else may have decided the request while the question was
    // on screen.
    if (IsRequestConfirmed(inputNo))
        throw KwError(confirmed);
    const int row = ds->RecNo();
    // The journal's row goes with the copies: a request left pending there could still be
    // decided.
    const TCheckStamp stamp = TCheckStamp::Now();
    ExecuteSqlLogged(
        CheckBlock({WithdrawSql(FTableParams, inputNo),
                    QStringLiteral(" update tcheck set c_check_flag = '4', l_check_date = ") + stamp.Date +
                        QStringLiteral(", l_check_time = ") + stamp.Time + QStringLiteral(", l_check_operator = ") +
                        stamp.Operator + QStringLiteral("  where c_check_flag = '1' and l_input_no = ") + inputNo}),
        FRecordCaption, op, FLogs.DeleteKind, QString(), false);
    QueryData();
    // Keeps the row within the new list: after withdrawing row 5 of 5 it is row 4, after row 1 it
    // stays 1.
    if (ds->Active() && !ds->IsEmpty())
        ds->SetRecNo(qBound(1, row - 1, ds->RecordCount()));
}

// Carries out the deletion or logout at once, without requests. Every selected row gets its own
// block and log entry, and the list is not reloaded until the loop is done, so the row numbers
// stay true.
void TfmBaseMgntTemplateFrameEx::DeleteDirect(TToolButton* Sender)
{
    const QString op = OperationName(Sender);
    const bool logout = IsLogout(Sender);
    TKWQuery* ds = queryInfo;
    if (FConfirmDelete && !ShowYesNoBox(0, QStringLiteral("确实要") + op + QStringLiteral("选中的") + FRecordCaption +
                                               QStringLiteral("记录吗?")))
        return;
    // An empty selection means the current row, turned into the zero-based form the loop expects.
    QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        rows << ds->RecNo() - 1;
    const int first = rows.front();
    // Goes from the lowest row up, so the cursor ends on the topmost selected one.
    for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
        ds->SetRecNo(*at + 1);
        // The descendant's extra statements go into the same block as the change itself, and are
        // asked for while the cursor is on the row.
        QString extra;
        if (logout)
            GetLogoutExtraSql(ds, extra);
        else
            GetDeleteExtraSql(ds, extra);
        ExecuteSqlLogged(CheckBlock({DirectStatement(logout), extra}), FRecordCaption, op, FLogs.DeleteKind, LogDetail(),
                         FLogs.LogEnabled);
        if (logout)
            AfterLogout();
        else
            AfterDelete();
    }
    QueryData();
    // The topmost position is kept, which now shows the record that moved up; if the end of the
    // list was deleted, its last row is taken.
    if (ds->Active() && !ds->IsEmpty())
        ds->SetRecNo(qMin(first + 1, ds->RecordCount()));
    ResetSelection();
}

// Handles one row when checking is on. A row shown as 未复核 is itself an open request, which is
// merely invalidated; for an ordinary record a new request is written, after any open one has been
// invalidated.
void TfmBaseMgntTemplateFrameEx::DeleteRequest(TToolButton* Sender)
{
    const QString op = OperationName(Sender);
    const bool logout = IsLogout(Sender);
    const QString kind = QLatin1String(logout ? kLogoutRequest : kDeleteRequest);
    const QString question = QStringLiteral("\r\n确实要") + op + QStringLiteral("选中的") + FRecordCaption +
                             QStringLiteral("记录吗?");
    TKWQuery* ds = queryInfo;
    // Read before anything moves or reloads; the statements below all refer to this record.
    const QString key = RowKeyCondition();
    QStringList statements;
    const TCheckStamp stamp = TCheckStamp::Now();
    bool request = false;
    if (RowValue(QStringLiteral("VC_CHECK_FLAG")) == QStringLiteral("未复核")) {
        if (!ShowYesNoBox(0, QStringLiteral("确实要删除该 [未复核] 记录吗?")))
            return;
        statements << InvalidateSql(FCheckTableName, key, stamp);
    } else {
        const QString pending = PendingKindOfRow();
        // A second request of the same kind is refused, while one of another kind may be replaced
        // once the user agrees.
        if (pending == kind)
            throw KwError(QStringLiteral("已存在该未复核记录"));
        // Drops the leading line break, which is needed just when a warning about an open request
        // stands before the question.
        QString ask = question.mid(2);
        if (pending == QLatin1String(kModifyRequest))
            ask = QStringLiteral("已存在该修改未复核记录,将被覆盖!") + question;
        else if (pending == QLatin1String(kDeleteRequest) || pending == QLatin1String(kLogoutRequest))
            ask = QStringLiteral("已存在该") +
                  (pending == QLatin1String(kDeleteRequest) ? QStringLiteral("删除") : FLogoutCaption) +
                  QStringLiteral("未复核记录,将被覆盖!") + question;
        if (!ShowYesNoBox(0, ask))
            return;
        // The old request is invalidated in the same block and with the same stamp as the new one,
        // so the invalidation has to stand first or it would hit the new request too.
        statements << InvalidateSql(FCheckTableName, key, stamp)
                   << RequestSql(
                          FTableParams, NextCheckInputNo(), kind, [this](const QString& Alias) { return RowValue(Alias); },
                          FExtraColumns, stamp);
        request = true;
    }
    // Taken while the dataset still holds the row; after QueryData it would describe some other
    // one.
    const QString keyText = GetKeyText(ds);
    ExecuteSqlLogged(CheckBlock(statements), FRecordCaption, op, FLogs.DeleteKind, LogDetail(), FLogs.LogEnabled);
    QueryData();
    LocateByKeyText(keyText);
    ResetSelection();
    // AfterRequest is for a newly written request, not for one that was merely invalidated.
    if (request)
        AfterRequest();
}

// Writes requests for several rows in one block. Unlike DeleteRequest it asks once for all and
// does not ask about open requests row by row; the keys of those are passed to
// MultiRowRequestBlock.
void TfmBaseMgntTemplateFrameEx::DeleteManyRequests(TToolButton* Sender, const QList<int>& Rows)
{
    const QString op = OperationName(Sender);
    const bool logout = IsLogout(Sender);
    if (!ShowYesNoBox(0,
                      QStringLiteral("确实要") + op + QStringLiteral("选中的") + FRecordCaption + QStringLiteral("记录吗?")))
        return;
    TKWQuery* ds = queryInfo;
    // Moving the cursor through the rows would repaint the grid at each step, so painting is off
    // until the reload is done.
    dbgridEhInfo->setUpdatesEnabled(false);
    const QStringList pending = PendingRequestKeys(FTableParams);
    // The rows' values read now: the block is built before anything moves.
    std::vector<TRowValues> rows;
    for (int r : Rows) {
        ds->SetRecNo(r + 1);
        std::map<QString, QString> values;
        for (int i = 0; i < ds->FieldCount(); ++i)
            values[ds->Fields(i).FieldName().toUpper()] = ds->Fields(i).AsString();
        // Each function owns a copy of its row's values, since the dataset has moved on when the
        // block builder calls it. Aliases are matched in upper case, and an unknown one gives an
        // empty string, as RowValue does.
        rows.push_back([values](const QString& Alias) {
            const auto it = values.find(Alias.toUpper());
            return it == values.end() ? QString() : it->second;
        });
    }
    int requests = 0;
    const QString block = MultiRowRequestBlock(FTableParams, rows, QLatin1String(logout ? kLogoutRequest : kDeleteRequest),
                                               FExtraColumns, pending, requests);
    try {
        // An empty block means there is nothing to send, so neither the database nor the hooks are
        // called.
        if (!block.isEmpty()) {
            ExecuteSqlLogged(block, FRecordCaption, op, FLogs.DeleteKind, QString(), FLogs.LogEnabled);
            if (logout)
                AfterLogout();
            else
                AfterDelete();
            AfterRequest();
        }
    } catch (...) {
        // Painting has to be switched on again before the exception leaves, or the grid would stay
        // frozen behind the error box.
        dbgridEhInfo->setUpdatesEnabled(true);
        throw;
    }
    dbgridEhInfo->selectionModel()->clearSelection();
    QueryData();
    if (ds->Active() && !ds->IsEmpty())
        ds->SetRecNo(qMin(Rows.back() + 1, ds->RecordCount()));
    dbgridEhInfo->setUpdatesEnabled(true);
}

// Opens the dialog in mode 5 for the current request, after refusing decided requests and, unless
// the system parameter allows it, the operator's own. The hook that fits the request's kind runs
// when the dialog returns 1.
void TfmBaseMgntTemplateFrameEx::btnCheckClick()
{
    if (!editFunc_)
        throw KwError(QStringLiteral("复核窗体调用函数未初始化"));
    TKWQuery* ds = queryChkInfo;
    if (!ds->Active() || ds->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请先选择要复核的") + FRecordCaption + QStringLiteral("记录"), QStringLiteral("提示"));
        return;
    }
    if (IsRequestConfirmed(RowValue(QStringLiteral("L_INPUT_NO"))))
        throw KwError(QStringLiteral("该") + FRecordCaption + QStringLiteral("记录已经确认,不能复核"));
    QString me;
    GetCurrentOperatorNo(me);
    if (!FAllowSelfCheck && RowValue(QStringLiteral("L_INPUT_OPERATOR")).trimmed() == me.trimmed())
        throw KwError(QStringLiteral("不能复核自己录入的记录"));
    // Kept in a local because the hooks are chosen after the dialog, when the dataset may have
    // changed.
    const QString kind = RowValue(QStringLiteral("C_INPUT_FLAG")).trimmed();
    // What the dialog receives depends on the kind: the descendant's extra statements for a logout
    // or delete, the list's SQL for a modification, and nothing for an addition.
    QString key;
    if (kind == QLatin1String(kLogoutRequest))
        GetLogoutExtraSql(ds, key);
    else if (kind == QLatin1String(kDeleteRequest))
        GetDeleteExtraSql(ds, key);
    else if (kind == QLatin1String(kModifyRequest))
        key = FInfoSql;
    TEditDlgParams p;
    p.Mode = 5;
    p.Caption = FRecordCaption;
    p.DataSet = ds;
    p.Context = FDialogContext;
    p.Param = FParam;
    if (editFunc_(key, p, FTableParams, {FCheckEnabled, FAllowSelfCheck, FReentryCheck}, FLogs) != 1)
        return;
    if (kind == QLatin1String(kLogoutRequest))
        AfterLogout();
    else if (kind == QLatin1String(kDeleteRequest))
        AfterDelete();
    else if (kind == QLatin1String(kModifyRequest))
        AfterModify(QString());
    else if (kind == QLatin1String(kAddRequest))
        AfterAdd(QString());
    QueryData();
    // Moves on to the newest open request, so the next one can be checked at once. If it is not in
    // the list, LocateByKeyText falls back to the first row.
    QVariant newest;
    SelectSqlValue(NewestPendingSql(), 20, newest);
    LocateByKeyText(QStringLiteral("L_INPUT_NO|") + newest.toString());
}

void TfmBaseMgntTemplateFrameEx::btnModeClick()
{
    // Taken before SetPendingView gives the query another SQL text. The button has already
    // switched itself when the click arrives, so Down() is the new state.
    const QString key = GetKeyText(queryInfo);
    SetPendingView(btnMode->Down());
    QueryData();
    LocateByKeyText(key);
}

void TfmBaseMgntTemplateFrameEx::btnCloseClick()
{
    CloseTopLevelForm(window());
}

// With two or more rows selected the selection is left for the printer. With one or none it is
// cleared for the preview, after the selected row has become the current one, so that
// ResetSelection can mark it again.
void TfmBaseMgntTemplateFrameEx::btnPreviewClick()
{
    TGridPrinter* printer = OnCheckTab() ? gridChkPreview : gridPreview;
    // One selected row or none: all rows print.
    const QList<int> selected = SelectedRows();
    const bool single = !OnCheckTab() && MultiSelect() && selected.size() <= 1;
    if (single) {
        if (!selected.isEmpty())
            queryInfo->SetRecNo(selected.front() + 1);
        dbgridEhInfo->selectionModel()->clearSelection();
    }
    printer->Preview(this);
    if (single)
        ResetSelection();
}

void TfmBaseMgntTemplateFrameEx::btnExportClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    // Leaving the file choice without a file ends here and writes nothing.
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(CurrentGrid(), file, kind);
}

// Swaps & for a tab, so that " 新增(&A) " no longer claims Alt+A but the place of the mark is kept.
// EnableAccelerators turns the tabs back, which is why captions must not contain tabs of their
// own.
void TfmBaseMgntTemplateFrameEx::DisableAccelerators()
{
    for (TToolBar* bar : Bars())
        for (TToolButton* b : bar->Buttons())
            b->SetCaption(b->Caption().replace(QLatin1Char('&'), QLatin1Char('\t')));
}

void TfmBaseMgntTemplateFrameEx::EnableAccelerators()
{
    for (TToolBar* bar : Bars())
        for (TToolButton* b : bar->Buttons())
            b->SetCaption(b->Caption().replace(QLatin1Char('\t'), QLatin1Char('&')));
}

}  // namespace bank
