/*
 * Shows the open-ended fund executions in an upper grid and, for the row selected there, the deals
 * booked against it and its review records in two lower pages. Control flows downward:
 * QueryExecutions builds and opens the execution query, finds the former row again and calls
 * dsApplyDataChange, which loads the lower pages that are not hidden. The data-change methods of
 * the three grids feed one shared Buttons state, and ApplyButtons copies that to the push buttons.
 * FMode "2" turns the window into the reviewer's view, without the deal page and with the review
 * button. The grids show captions through text callbacks, while the handlers decide on the raw
 * codes. Confirming and rolling back both end in a fresh QueryExecutions when they succeed, so
 * statuses and buttons follow the database.
 */
#include "otc/openfund/openfundtradeconfirm.h"

#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/refnames.h"
#include "instructions/engine/fundchecks.h"
#include "orders/posttrade/sqltextview.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/sendcmdimplement.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundconfirmdlg.h"
#include "otc/openfund/openfundform.h"
#include "otc/openfund/openfundqrydlgs.h"
#include "otc/openfund/outbusiservices.h"
#include "otc/openfund/otccaptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <span>

namespace otc {

namespace {

// Columns of every kind, amounts and dates included, are declared as text, because their captions
// are made as strings by ApplyText, ConfirmText and CheckText.
constexpr uint8_t kS = kwfield::ftString;

// The grids' columns in their order; the fields without one are hidden.
const TDataGridColumn kApplyColumns[] = {{"L_CONFIRM_DATE", kS, 0, "执行日期"},
                                         {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
                                         {"L_CONFIRM_NO", kS, 0, "执行确认号"},
                                         {"VC_FUND_NAME", kS, 0, "账户名称"},
                                         {"L_BASECOMBI_ID", kS, 0, "单元名称"},
                                         {"C_INVEST_TYPE", kS, 0, "投资类型"},
                                         {"C_MARKET_NO", kS, 0, "交易市场"},
                                         {"VC_REPORT_CODE", kS, 0, "证券代码"},
                                         {"VC_STOCK_NAME", kS, 0, "证券名称"},
                                         {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
                                         {"EN_AMOUNT", kS, 0, "指令数量"},
                                         {"EN_BALANCE", kS, 0, "指令金额"},
                                         {"VC_CURRENCY_NO", kS, 0, "币种"},
                                         {"C_EXCEED_FLAG", kS, 0, "巨额赎回"},
                                         {"VC_ISSUER_NAME", kS, 0, "基金管理人"},
                                         {"C_DEAL_STATUS", kS, 0, "成交状态"},
                                         {"VC_REMARK", kS, 0, "备注"}};
// The names have to match the column aliases in the statement of QueryConfirms. That statement
// delivers the two cash status fields even when the cash functions are off, and QueryConfirms
// hides their columns then.
const TDataGridColumn kConfirmColumns[] = {{"L_EXECCONFIRM_NO", kS, 0, "执行确认号"},
                                           {"L_CONFIRM_NO", kS, 0, "成交确认号"},
                                           {"L_FUND_ID", kS, 0, "账户名称"},
                                           {"L_BASECOMBI_ID", kS, 0, "单元名称"},
                                           {"C_INVEST_TYPE", kS, 0, "投资类型"},
                                           {"C_MARKET_NO", kS, 0, "交易市场"},
                                           {"VC_REPORT_CODE", kS, 0, "证券代码"},
                                           {"VC_STOCK_NAME", kS, 0, "证券名称"},
                                           {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
                                           {"EN_BALANCE", kS, 0, "成交金额"},
                                           {"EN_AMOUNT", kS, 0, "成交数量"},
                                           {"EN_PRICE", kS, 0, "单位净值(主币种)"},
                                           {"EN_FEE", kS, 0, "费用"},
                                           {"C_STATUS", kS, 0, "状态"},
                                           {"C_GX_CASH_LINKED_STATUS", kS, 0, "资金联动状态"},
                                           {"L_CONFIRM_DATE", kS, 0, "确认操作日期"},
                                           {"L_TIME", kS, 0, "确认操作时间"},
                                           {"L_DEAL_DATE", kS, 0, "TA确认日期"},
                                           {"L_SETTLE_DATE", kS, 0, "到账日期"},
                                           {"L_BUSIN_FLAG", kS, 0, "业务类别"},
                                           {"L_OPERATOR_NO", kS, 0, "操作人"},
                                           {"C_CASHSEND_STATUS", kS, 0, "划款指令状态"}};
// C_STATUS is the alias QueryCheckInfo gives to c_check_status, so its codes are those of a review
// record and differ from the C_STATUS codes of the deal grid: a "2" here means a passed review,
// there a rolled back deal.
const TDataGridColumn kCheckColumns[] = {{"L_DATE", kS, 0, "日期"},
                                         {"L_CONFIRM_NO", kS, 0, "复核序号"},
                                         {"L_EXECCONFIRM_NO", kS, 0, "执行确认号"},
                                         {"L_FUND_ID", kS, 0, "账户名称"},
                                         {"L_BASECOMBI_ID", kS, 0, "组合名称"},
                                         {"C_INVEST_TYPE", kS, 0, "投资类型"},
                                         {"C_MARKET_NO", kS, 0, "交易市场"},
                                         {"VC_REPORT_CODE", kS, 0, "证券代码"},
                                         {"VC_STOCK_NAME", kS, 0, "证券名称"},
                                         {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
                                         {"EN_BALANCE", kS, 0, "成交金额"},
                                         {"EN_AMOUNT", kS, 0, "成交数量"},
                                         {"EN_PRICE", kS, 0, "单位净值(主币种)"},
                                         {"EN_FEE", kS, 0, "费用"},
                                         {"L_IN_COMBI_ID", kS, 0, "转入组合"},
                                         {"C_IN_INVEST_TYPE", kS, 0, "转入投资类型"},
                                         {"VC_OTHER_CODE", kS, 0, "转入证券代码"},
                                         {"VC_OTHER_NAME", kS, 0, "转入证券名称"},
                                         {"EN_IN_BALANCE", kS, 0, "转入金额"},
                                         {"EN_IN_AMOUNT", kS, 0, "转入份额"},
                                         {"EN_IN_PRICE", kS, 0, "转入净值"},
                                         {"EN_IN_FEE", kS, 0, "转入费用"},
                                         {"EN_INTEREST", kS, 0, "返还利息"},
                                         {"EN_BACK_BALANCE", kS, 0, "退款金额"},
                                         {"C_STATUS", kS, 0, "状态"},
                                         {"L_DEAL_DATE", kS, 0, "TA确认日期"},
                                         {"EN_BACK_DATE", kS, 0, "到账日期"},
                                         {"L_INPUT_OPERATOR", kS, 0, "下达人"},
                                         {"L_CHECK_OPERATOR", kS, 0, "复核人"},
                                         {"L_CHECK_DATE", kS, 0, "复核日期"},
                                         {"VC_REMARK", kS, 0, "失败原因"},
                                         {"L_FA_CONFIRM_DATE", kS, 0, "财务入账日期"}};

// The texts every grid of the window shows for its codes.
std::optional<QString> CommonText(const QString& F, const QString& V, const QString& Market)
{
    // Callers pass the field name in upper case and the value trimmed. They test their own special
    // fields first and come here last, so a field treated differently in one grid has to be
    // handled before this call.
    if (IsField(F, "L_CONFIRM_DATE") || IsField(F, "L_DEAL_DATE") || IsField(F, "L_SETTLE_DATE") || IsField(F, "L_DATE") ||
        IsField(F, "L_CHECK_DATE") || IsField(F, "EN_BACK_DATE"))
        return IntDateCaption(V);
    if (IsField(F, "L_TIME"))
        return IntTimeCaption(V);
    if (IsField(F, "L_FUND_ID"))
        return FundName(V.toInt());
    if (IsField(F, "L_BASECOMBI_ID"))
        return CombiAssetName(V.trimmed().toInt());
    // The name of a direction is looked up by market and code together. That is why the three
    // callers read the raw c_market_no of the same row and pass it along; the translated market
    // name would not do.
    if (IsField(F, "C_ENTRUST_DIRECTION"))
        return DirectionName(Market, V);
    if (IsField(F, "C_INVEST_TYPE") || IsField(F, "C_IN_INVEST_TYPE"))
        return DictionaryName(40351, V, TNameFallback::Empty);
    if (IsField(F, "C_MARKET_NO"))
        return MarketName(V, TNameFallback::Code);
    if (IsField(F, "L_OPERATOR_NO") || IsField(F, "L_INPUT_OPERATOR") || IsField(F, "L_CHECK_OPERATOR"))
        return OperatorName(V, TNameFallback::Empty);
    // Flag "2" is also the one OpenConfirmDialog acts on: with it the dialog opens with what is
    // left of the redemption instead of the full figures.
    if (IsField(F, "C_EXCEED_FLAG"))
        return V == QLatin1String("1")   ? QStringLiteral("撤销")
               : V == QLatin1String("2") ? QStringLiteral("顺延")
                                         : QStringLiteral("N/A");
    if (IsField(F, "EN_BALANCE") || IsField(F, "EN_FEE"))
        return bank::GroupedNumber(V.toDouble(), 2);
    if (IsField(F, "EN_AMOUNT"))
        return bank::GroupedNumber(V.toDouble(), 3);
    if (IsField(F, "EN_PRICE"))
        return bank::GroupedNumber(V.toDouble(), 4);
    // No value at all, as opposed to an empty string, says that none of these rules applies. The
    // callers hand this result on unchanged, so the difference must be kept.
    return std::nullopt;
}

}  // namespace

// The order matters. setupUi has to create the widgets before the mode can hide some of them, and
// the pages must be hidden before the first QueryExecutions, because dsApplyDataChange asks which
// tabs are visible to decide which lower queries to run.
TOpenFundTradeConfirmForm::TOpenFundTradeConfirmForm(QWidget* Owner, const QString& Mode) : TKwForm(Owner), FMode(Mode)
{
    setupUi();
    // Mode set-up.
    if (FMode != QLatin1String("2")) {
        // The parameter is searched for the letter A, the same value the queries use for
        // c_busin_class. btnBackClick makes the same test before it touches review records, so the
        // page and that update are switched on together.
        if (!GetSysParameterText(60037, QString()).contains(QLatin1Char('A')))
            pgInfo->setTabVisible(pgInfo->indexOf(tsCheckInfo), false);
    } else {
        // A reviewer neither books nor rolls back deals here, so these controls go away. chkDeal
        // goes with them because ExecutionSql does not read it in mode "2".
        for (QWidget* w : std::initializer_list<QWidget*>{btnImportDeal, kwbtnGXCashLinked, btnCashTransfer, btnConfirm,
                                                          btnBack, chkDeal})
            w->hide();
        btnCheck->show();
        // Hiding the current tab makes Qt switch pages, which runs the page handler although no
        // query is open yet. QueryConfirms and QueryCheckInfo both begin with a test of
        // kwqryApply->Active() and cope with that.
        pgInfo->setTabVisible(pgInfo->indexOf(tsDealInfo), false);
    }
    // These two tests only hide and don't show anything, so they can't bring back a button that
    // mode "2" has already hidden. A parameter that is not set counts as "0" and hides the button
    // as well.
    if (GetSysParameterText(60301, QStringLiteral("0")) == QLatin1String("0"))
        kwbtnGXCashLinked->hide();
    if (GetSysParameterText(60254, QStringLiteral("0")) == QLatin1String("0"))
        btnCashTransfer->hide();
    // Runs last, when the widgets, callbacks and page visibility are settled. It fills the upper
    // grid, the lower pages and the first button states in one go.
    QueryExecutions();
}

// Saves the layout of the execution grid. Destructors are noexcept by default, so an exception
// that left this one would end the program; it is therefore caught and written to the debug log.
TOpenFundTradeConfirmForm::~TOpenFundTradeConfirmForm()
{
    try {
        // A form that was never shown has not loaded the stored layout, and saving then would
        // replace the user's layout with the default columns. The two key texts have to stay
        // spelled exactly as in showEvent, since the layout is found again under them.
        if (layoutRestored_)
            SaveGridLayout(dbgrdhApply, QStringLiteral("otcdesk"), QStringLiteral("openfundtradeconfrim"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

// Builds the whole window in code, in an order that counts: first widgets and grids, then the
// model callbacks, then the signals. The selection signals can be connected only after a grid has
// its model. No data is read here; the constructor starts the first query.
void TOpenFundTradeConfirmForm::setupUi()
{
    // The two modes get different object names, so that anything that finds a form by its name can
    // tell the reviewer's window from the ordinary one.
    setObjectName(FMode == QLatin1String("2") ? QStringLiteral("OpenFundTradeConfirmCheckForm")
                                              : QStringLiteral("OpenFundTradeConfirmForm"));
    SetCaption(QStringLiteral("开放式基金成交"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 4, 2);
    // Takes the member pointer by reference and fills it. The order of the calls below is the
    // order of the buttons from left to right, and addStretch between them pushes the later group
    // to the right edge.
    const auto button = [&](QPushButton*& b, const char* Name, const char* Text) {
        b = new QPushButton(QString::fromUtf8(Text), Client());
        b->setObjectName(QLatin1String(Name));
        bar->addWidget(b);
    };
    button(btnConfirm, "btnConfirm", "成交确认");
    button(btnBack, "btnBack", "回溯");
    button(btnCheck, "btnCheck", "复核");
    button(btnImportDeal, "btnImportDeal", "导入成交数据");
    button(kwbtnGXCashLinked, "kwbtnGXCashLinked", "通知资金联动");
    button(btnCashTransfer, "btnCashTransfer", "生成划款指令");
    bar->addStretch();
    button(kwbtbtnQuery, "kwbtbtnQuery", "高级查询");
    button(kwbtbtnRefresh, "kwbtbtnRefresh", "查询");
    button(kwbtbtnPrintPreview, "kwbtbtnPrintPreview", "打印");
    button(kwbtbtnExport, "kwbtbtnExport", "导出");
    button(kwSelectField, "kwSelectField", "字段选择");
    // Starts hidden because it belongs to mode "2" alone; the constructor shows it there.
    btnCheck->hide();
    col->addLayout(bar);

    // Makes the query, model and view of one grid and stores them in the members passed by
    // reference. The span lets one lambda serve the three column arrays, which differ in length.
    // Query and model are children of the form and are deleted with it.
    const auto grid = [this](TKWQuery*& Query, TDataGridModel*& Model, QTableView*& Grid, QWidget* Parent,
                             const char* QueryName, const char* GridName, std::span<const TDataGridColumn> Columns) {
        Query = new TKWQuery(this);
        Query->setObjectName(QLatin1String(QueryName));
        // The methods of this form read rows straight after Open, for example to find the former
        // selection again, so the result has to be there when Open returns.
        Query->SetSyncReq(true);
        Model = new TDataGridModel(Query, this);
        Grid = MakeDataGrid(Parent, QString::fromLatin1(GridName),
                            {.model = Model,
                             .selection = QAbstractItemView::SingleSelection,
                             .rowHeader = true,
                             .rowHeight = 20,
                             .fill = true});
        Grid->setItemDelegate(new TRowColourDelegate(Grid));
        Grid->setSortingEnabled(true);
        InstallColumns(Grid, Model, Columns);
        ArrangeColumns(Grid, Columns, TOtherFields::Offered);
    };
    auto* apply = new QGroupBox(QStringLiteral("执行"), Client());
    apply->setObjectName(QStringLiteral("grpApply"));
    auto* applyCol = new QVBoxLayout(apply);
    auto* applyHost = new QWidget(apply);
    grid(kwqryApply, dsApply, dbgrdhApply, applyHost, "kwqryApply", "dbgrdhApply", kApplyColumns);
    applyCol->addWidget(applyHost, 1);
    auto* boxes = new QHBoxLayout;
    // Works like the button lambda, but with parent and row as arguments, as the boxes are spread
    // over three places. A new QCheckBox is unchecked, so the first queries run with their
    // narrowest set of statuses.
    const auto box = [&](QCheckBox*& b, QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Text) {
        b = new QCheckBox(QString::fromUtf8(Text), Parent);
        b->setObjectName(QLatin1String(Name));
        Row->addWidget(b);
    };
    box(chkDeal, apply, boxes, "chkDeal", "显示已成交");
    box(chkPartDeal, apply, boxes, "chkPartDeal", "显示部分成交交易结束");
    boxes->addStretch();
    applyCol->addLayout(boxes);
    col->addWidget(apply, 1);

    pgInfo = new TPageControl(Client());
    pgInfo->setObjectName(QStringLiteral("pgInfo"));
    tsDealInfo = pgInfo->AddPage(QStringLiteral("成交信息"), QStringLiteral("tsDealInfo"));
    tsCheckInfo = pgInfo->AddPage(QStringLiteral("复核信息"), QStringLiteral("tsCheckInfo"));
    // Both lower pages have the same frame, a grid above a row of boxes. Only the grid's query and
    // the boxes depend on the page number.
    for (auto [sheet, which] : {std::pair{tsDealInfo, 0}, std::pair{tsCheckInfo, 1}}) {
        auto* c = new QVBoxLayout(sheet);
        c->setContentsMargins(0, 0, 0, 0);
        auto* host = new QWidget(sheet);
        auto* row = new QHBoxLayout;
        if (which == 0) {
            grid(kwqryConfirm, dsConfirm, dbgrdhConfirm, host, "kwqryConfirm", "dbgrdhConfirm", kConfirmColumns);
            box(chkBack, sheet, row, "chkBack", "显示已回溯");
        } else {
            grid(kwqryCheckInfo, dsCheckInfo, dbgrdhCheckInfo, host, "kwqryCheckInfo", "dbgrdhCheckInfo", kCheckColumns);
            box(chkCheck, sheet, row, "chkCheck", "显示复核通过");
            box(chkFail, sheet, row, "chkFail", "显示复核通过但确认失败");
            box(chkCancel, sheet, row, "chkCancel", "显示复核拒绝");
        }
        row->addStretch();
        c->addWidget(host, 1);
        c->addLayout(row);
    }
    col->addWidget(pgInfo, 1);

    // These callbacks change what a cell shows and nothing else. The handlers read the codes with
    // Raw, so a caption such as a fund name can't slip into a comparison or a statement.
    dsApply->Text = [this](int Row, const QString& F, const QString& V) { return ApplyText(Row, F, V); };
    dsConfirm->Text = [this](int Row, const QString& F, const QString& V) { return ConfirmText(Row, F, V); };
    dsCheckInfo->Text = [this](int Row, const QString& F, const QString& V) { return CheckText(Row, F, V); };
    // A finished execution, status "3", is green in mode "1" only. Outside mode "2" such rows are
    // fetched just when chkDeal is ticked, so the colour sets them apart from the open ones. An
    // invalid QColor stands for no colour of its own.
    dsApply->Colour = [this](int Row) {
        if (FMode != QLatin1String("1"))
            return QColor();
        return dsApply->Raw(Row, QStringLiteral("c_deal_status")).trimmed() == QLatin1String("3") ? QColor(Qt::darkGreen)
                                                                                                  : QColor();
    };
    // Red marks a rolled back deal. QueryConfirms fetches these rows only while chkBack is ticked.
    dsConfirm->Colour = [this](int Row) {
        return dsConfirm->Raw(Row, QStringLiteral("c_status")).trimmed() == QLatin1String("2") ? QColor(Qt::red) : QColor();
    };
    // The codes are the ones CheckText puts into words: "2" passed is green, "3" refused is dark
    // red and "5" passed but failed on confirmation is bright red. The pending "1" keeps the
    // normal colour.
    dsCheckInfo->Colour = [this](int Row) {
        const QString s = dsCheckInfo->Raw(Row, QStringLiteral("c_status")).trimmed();
        if (s == QLatin1String("2"))
            return QColor(Qt::darkGreen);
        if (s == QLatin1String("3"))
            return QColor(128, 0, 0);
        if (s == QLatin1String("5"))
            return QColor(Qt::red);
        return QColor();
    };

    // The shortcut works while the focus is on the form or any of its child widgets. addAction is
    // needed for that: an action that merely has the form as its parent does not react to its
    // keys.
    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actshowapplysql = action("actshowapplysql", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    actshowconfirmsql = action("actshowconfirmsql", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    actf5 = action("actf5", QKeySequence(Qt::Key_F5));
    // Space on the execution list only: the boxes keep their own.
    Action1 = new QAction(dbgrdhApply);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::Key_Space));
    Action1->setShortcutContext(Qt::WidgetShortcut);
    dbgrdhApply->addAction(Action1);
    // Qt does not support exceptions leaving a slot, so the handlers that query or write are
    // wrapped and a failure ends in a message box. The wrapper takes no arguments, which lets it
    // serve signals with different parameters, because Qt drops the surplus ones.
    const auto guarded = [](auto Handler) {
        return [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    // These two boxes change the statuses in ExecutionSql, so the executions themselves must be
    // read again. The boxes on the lower pages, connected further down, reload just their own
    // page.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{kwbtbtnRefresh, chkDeal, chkPartDeal})
        connect(b, &QAbstractButton::clicked, this, guarded([this] { RefreshPages(); }));
    connect(actf5, &QAction::triggered, this, guarded([this] { RefreshPages(); }));
    connect(Action1, &QAction::triggered, this, guarded([this] { Action1Execute(); }));
    connect(chkBack, &QAbstractButton::clicked, this, guarded([this] { QueryConfirms(); }));
    // Confirming and reviewing share one handler and one dialog. What differs comes from FMode,
    // which OpenConfirmDialog passes to the dialog and uses to choose the figures it starts with.
    for (QPushButton* b : {btnConfirm, btnCheck})
        connect(b, &QPushButton::clicked, this, guarded([this] { btnConfirmClick(); }));
    connect(btnBack, &QPushButton::clicked, this, guarded([this] { btnBackClick(); }));
    connect(kwbtnGXCashLinked, &QPushButton::clicked, this, guarded([this] { kwbtnGXCashLinkedClick(); }));
    connect(btnCashTransfer, &QPushButton::clicked, this, guarded([this] { btnCashTransferClick(); }));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{chkCheck, chkFail, chkCancel})
        connect(b, &QAbstractButton::clicked, this, guarded([this] { QueryCheckInfo(); }));
    connect(pgInfo, &QTabWidget::currentChanged, this, guarded([this] {
                QueryConfirms();
                QueryCheckInfo();
            }));
    // A selection model belongs to the model set on the view at this moment. Setting another model
    // on the grid later would replace it, and the connection would have to be made again.
    connect(dbgrdhApply->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { dsApplyDataChange(); }));
    connect(dbgrdhConfirm->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsConfirmDataChange(); });
    connect(dbgrdhCheckInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsCheckInfoDataChange(); });
    connect(kwbtbtnPrintPreview, &QPushButton::clicked, this, [this] {
        if (!kwqryApply->Active() || kwqryApply->IsEmpty())
            return;
        TGridPrinter printer(this);
        printer.DBGridEh = dbgrdhApply;
        printer.Landscape = true;
        printer.Preview(this);
    });
    connect(kwbtbtnExport, &QPushButton::clicked, this, guarded([this] {
                // Without rows or columns there is nothing to write. The proposed file name ends
                // with the name of the operator who is logged on, and the export runs only if the
                // file dialog returns true.
                if (!kwqryApply->Active() || kwqryApply->IsEmpty() || dsApply->columnCount() == 0)
                    return;
                QString op;
                GetOperatorNo(op);
                QString file = QStringLiteral("开放式基金执行确认信息_") + OperatorName(op, TNameFallback::Empty);
                TGridExportKind kind = TGridExportKind::Xlsx;
                if (ChooseGridExportFile(this, file, kind))
                    ExportGridToFile(dbgrdhApply, file, kind);
            }));
    connect(kwbtbtnQuery, &QPushButton::clicked, this, [this] { kwbtbtnQueryClick(); });
    connect(kwSelectField, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgrdhApply, true, false); });
    // Shows the statement last set on a query. It does nothing while a modal dialog is open or
    // another window is active, so the key combination can't put a second window over a running
    // dialog.
    const auto showSql = [this](TKWQuery* Query) {
        if (QApplication::activeModalWidget() || !window()->isActiveWindow())
            return;
        orders::ShowSqlText(Query->SQLText(), this);
    };
    connect(actshowapplysql, &QAction::triggered, this, [showSql, this] { showSql(kwqryApply); });
    connect(actshowconfirmsql, &QAction::triggered, this, [showSql, this] { showSql(kwqryConfirm); });
}

// Restores the stored layout once, at the first show that comes from the program. Spontaneous show
// events come from the window system, for instance when a minimised window returns, and must not
// undo column changes made since.
void TOpenFundTradeConfirmForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (!layoutRestored_ && !e->spontaneous()) {
        // The flag also tells the destructor that it may save. It is set before the restore, so a
        // failing restore is not tried again at the next show.
        layoutRestored_ = true;
        RestoreGridLayout(dbgrdhApply, QStringLiteral("otcdesk"), QStringLiteral("openfundtradeconfrim"));
    }
}

// The false returned for a forwarded shortcut reports the event as not handled, and
// QCoreApplication::sendEvent passes that result back to its caller. Everything else takes the
// normal way through TKwForm.
bool TOpenFundTradeConfirmForm::event(QEvent* e)
{
    // A shortcut handed on by the trading window is left for the form's own actions.
    if (e->type() == static_cast<QEvent::Type>(kForwardedShortcut))
        return false;
    return TKwForm::event(e);
}

// Builds the statement in three layers: the permitted execution rows, their grouping into batches,
// and the operator's search condition around both. It is more than a getter: it also sets
// FSelfReview, which dsCheckInfoDataChange reads later, and FBaseSql. FCondition must hold a
// complete condition, since it is placed directly after the word where.
QString TOpenFundTradeConfirmForm::ExecutionSql()
{
    // toutconfirm holds executions under c_busin_pro_type '1' and deals under '2'; this query
    // takes the executions. The column gg is the grouping key: an execution without a batch uses
    // its own number, the members of a batch share the batch number. Thus two rows of batch 7 both
    // get gg 7, while a single execution 120 gets gg 120. The (+) keeps securities that have no
    // issuer.
    QString inner = QStringLiteral(
        "select a.l_confirm_no, a.l_daily_instruction_no, a.l_index_daily_modify, a.l_execconfirm_no, "
        "nvl(a.l_batch_serial_no, 0) l_batch_serial_no, a.vc_inter_code, b.vc_report_code, b.vc_ric_code, "
        "b.vc_cusip_code, b.vc_bloomberg_code, b.vc_sedol_code, b.vc_international_code, b.vc_stock_name, "
        "b.vc_currency_no, a.vc_in_intercode, c.vc_issuer_name, a.l_fund_id, tf.vc_fund_code, tf.vc_fund_name, "
        "a.l_basecombi_id, a.c_invest_type, a.c_entrust_direction, a.c_market_no, a.en_balance, "
        "a.vc_in_intercode vc_other_code, a.vc_in_intercode vc_other_name, a.en_amount, a.en_fee, a.l_confirm_date, "
        "a.l_time, a.c_deal_status, a.l_operator_no, a.c_exceed_flag, a.c_status, '' vc_remark, a.l_in_combi_id, "
        "e.l_asset_id, a.en_price, a.l_trade_date, a.c_full_flag, "
        "case when nvl(a.l_batch_serial_no, 0) = 0 then a.l_confirm_no else a.l_batch_serial_no end gg "
        "from toutconfirm a, tfundinfo tf, tcombi e, tstockinfo b, tissuer c "
        "where a.vc_inter_code = b.vc_inter_code and b.l_company_id = c.l_issuer_id(+) and a.l_fund_id = tf.l_fund_id "
        "and a.l_basecombi_id = e.l_combi_id and a.c_entrust_direction <> 'z' and a.c_busin_pro_type = '1' "
        "and a.c_status <> '2' and a.c_busin_class = 'A'");
    QString limit;
    // Restricts the rows to the combis the operator may work with; mode "1" asks for a different
    // set of rights than the others. A blank answer adds nothing, as a dangling " and " would
    // break the statement.
    GetRightLimitSQL(limit, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"),
                     FMode == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("12"), QString());
    if (!limit.trimmed().isEmpty())
        inner += QStringLiteral(" and ") + limit;
    // Read again whenever the statement is built, so a changed parameter takes effect with the
    // next refresh and not only when the window is reopened.
    FSelfReview = GetSysParameterText(30301, QStringLiteral("0")) == QLatin1String("1");
    // Without this menu right the operator sees just the executions entered under his or her own
    // number. The number goes through toInt, so that only digits can get into the statement.
    if (FMode == QLatin1String("1") && !HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("3"))) {
        QString op;
        GetOperatorNo(op);
        inner += QStringLiteral(" and a.l_operator_no = ") + QString::number(op.toInt());
    }
    // The reviewer's list depends on review records and not on the deal status: an execution
    // appears if a record of the same day is pending ("1"), passed ("2") or passed but failed
    // ("5"). One whose only records are refused ("3") or invalid ("4") does not appear.
    if (FMode == QLatin1String("2")) {
        inner += QStringLiteral(" and 1=1 and exists (select 1 from tcheckoutconfirm k where k.l_execconfirm_no = "
                                "a.l_confirm_no and k.l_date = a.l_confirm_date and k.c_check_status in ('1', '2', '5'))");
    } else {
        // Statuses "1" and "2" are fetched in any case and the boxes add to them. With chkDeal
        // alone ticked the list becomes '1', '2', '3'.
        QString statuses = QStringLiteral("'1', '2'");
        if (chkDeal->isChecked())
            statuses += QStringLiteral(", '3'");
        if (chkPartDeal->isChecked())
            statuses += QStringLiteral(", '4'");
        inner += QStringLiteral(" and a.c_deal_status in (") + statuses + QLatin1Char(')');
    }
    // One row per batch: its totals and the smallest of everything else.
    static const char* const kMinimum[] = {"l_confirm_no",
                                           "l_daily_instruction_no",
                                           "l_index_daily_modify",
                                           "l_execconfirm_no",
                                           "l_batch_serial_no",
                                           "vc_inter_code",
                                           "vc_report_code",
                                           "vc_ric_code",
                                           "vc_cusip_code",
                                           "vc_bloomberg_code",
                                           "vc_sedol_code",
                                           "vc_international_code",
                                           "vc_stock_name",
                                           "vc_currency_no",
                                           "vc_in_intercode",
                                           "vc_issuer_name",
                                           "l_fund_id",
                                           "vc_fund_code",
                                           "vc_fund_name",
                                           "l_basecombi_id",
                                           "c_invest_type",
                                           "c_entrust_direction",
                                           "c_market_no",
                                           "vc_other_code",
                                           "vc_other_name",
                                           "en_fee",
                                           "l_confirm_date",
                                           "l_time",
                                           "c_deal_status",
                                           "l_operator_no",
                                           "c_exceed_flag",
                                           "c_status",
                                           "vc_remark",
                                           "l_in_combi_id",
                                           "l_asset_id",
                                           "en_price",
                                           "l_trade_date",
                                           "c_full_flag"};
    // arg replaces both %1 at once, giving for example "min(l_time) l_time", so the column keeps
    // its name after grouping. For a single execution the minimum is the value itself. The first
    // entry is overwritten just below, so l_confirm_no has to remain at the head of kMinimum.
    QStringList columns;
    for (const char* c : kMinimum)
        columns << QStringLiteral("min(%1) %1").arg(QLatin1String(c));
    // The condition compares the number typed as a quoted text, which a bare minimum would
    // not take as a number.
    columns.front() = QStringLiteral("cast(min(l_confirm_no) as integer) l_confirm_no");
    // Only balance and quantity are added up. Members with quantities 100 and 250 thus become one
    // row of 350, which carries the smaller of the two confirmation numbers.
    columns << QStringLiteral("sum(en_balance) en_balance") << QStringLiteral("sum(en_amount) en_amount")
            << QStringLiteral("gg");
    // The search condition stays outside the grouping and therefore compares totals. Looking for a
    // quantity above 300 finds the batch of 100 and 250, although neither member reaches 300
    // alone.
    FBaseSql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from (") + inner +
               QStringLiteral(") group by gg");
    return QStringLiteral("select * from (") + FBaseSql + QStringLiteral(") where ") + FCondition;
}

// Applies a new search condition so that a failure leaves the window as it was. FConditions is
// what the query dialog opens with next time, so it is replaced only after the new statement has
// run.
void TOpenFundTradeConfirmForm::kwbtbtnQueryClick()
{
    TConditionPacket rows = FConditions;
    if (ShowOpenFundConfirmQuery(rows, 1, this) != 1)
        return;
    // Kept for the way back: ExecutionSql reads FCondition, so the member has to hold the new
    // condition before anyone knows whether the database accepts it.
    const QString before = FCondition;
    bool unused = false;
    // The text starts from (1=1), so it is still a valid condition when the operator leaves all
    // search fields empty, and each further condition can be joined with " and ".
    FCondition = ConditionTextOf(QStringLiteral("(1=1)"), QStringLiteral(" and "), *rows, QString(), QString(), unused);
    try {
        QueryExecutions();
        FConditions = rows;
    } catch (const std::exception& e) {
        // The error text is stored first, then the old condition is put back and queried again, so
        // that the operator has rows on screen behind the message.
        const QString message = QString::fromUtf8(e.what());
        FCondition = before;
        try {
            QueryExecutions();
        } catch (const std::exception&) {
            // The message below is the one that counts.
        }
        ShowMessageBox(message, QStringLiteral("提示"));
    }
}

// Returns the current row, row 0 if rows exist but none is current, and -1 for an empty grid.
// Callers have to rule out the empty case before they pass the result to Raw.
int TOpenFundTradeConfirmForm::CurrentRow(QTableView* Grid) const
{
    const QModelIndex i = Grid->currentIndex();
    return i.isValid() ? i.row() : (Grid->model()->rowCount() > 0 ? 0 : -1);
}

// The central refresh, used at the start, by the refresh controls, after a search and after a
// confirmed or rolled back deal. It keeps the selected execution where possible and then brings
// the lower pages and the buttons into line with it.
void TOpenFundTradeConfirmForm::QueryExecutions()
{
    // The selection is remembered by confirmation number and not by position, because rows can
    // appear, vanish or move between two queries. It has to be read before Close, while the old
    // rows are still there.
    const int current = CurrentRow(dbgrdhApply);
    const QString kept = current >= 0 && kwqryApply->Active() ? dsApply->Raw(current, QStringLiteral("l_confirm_no"))
                                                              : QString();
    // Built before the old result is closed. If a parameter lookup or the rights check throws, the
    // grid still shows its former rows.
    const QString sql = ExecutionSql();
    kwqryApply->Close();
    kwqryApply->SetSQLText(sql);
    kwqryApply->Open();
    ShowColumn(dbgrdhApply, QStringLiteral("C_INVEST_TYPE"),
               GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"));
    // Row 0 is the fallback if the former execution is gone. If number 512 stood in row 3 and is
    // now found in row 1, row becomes 1; with no rows at all it stays -1 and no index is set.
    int row = kwqryApply->IsEmpty() ? -1 : 0;
    for (int r = 0; !kept.isEmpty() && r < kwqryApply->RecordCount(); ++r)
        if (dsApply->Raw(r, QStringLiteral("l_confirm_no")) == kept)
            row = r;
    if (row >= 0) {
        // Without the blocker, setting the index would already run dsApplyDataChange through
        // currentRowChanged, and the call below would then run the lower queries a second time.
        const QSignalBlocker quiet(dbgrdhApply->selectionModel());
        dbgrdhApply->selectionModel()->setCurrentIndex(dsApply->index(row, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Called directly and not left to the signal, so that it also runs when the row number is the
    // same as before or the list is empty. In the latter case it clears the lower pages.
    dsApplyDataChange();
}

// Loads the deals booked against the selected execution, or against all members if the row stands
// for a batch. Every way through ends in dsConfirmDataChange, so the buttons can't keep the state
// of a deal that is no longer shown.
void TOpenFundTradeConfirmForm::QueryConfirms()
{
    if (!kwqryApply->Active() || kwqryApply->IsEmpty()) {
        kwqryConfirm->Close();
        dsConfirmDataChange();
        return;
    }
    const int row = CurrentRow(dbgrdhApply);
    const int batch = dsApply->Raw(row, QStringLiteral("l_batch_serial_no")).toInt();
    const QString execution = QString::number(dsApply->Raw(row, QStringLiteral("l_confirm_no")).toLongLong());
    // Either cash function alone is enough to need the settlement statuses. The flag selects the
    // form of the statement here and the visibility of both columns at the end.
    const bool cash = GetSysParameterText(60301, QStringLiteral("0")) == QLatin1String("1") ||
                      GetSysParameterText(60254, QStringLiteral("0")) == QLatin1String("1");
    QString sql = QStringLiteral(
        "select a.l_confirm_no, a.l_execconfirm_no, nvl(a.l_batch_serial_no, 0) l_batch_serial_no, a.vc_inter_code, "
        "b.vc_report_code, b.vc_ric_code, b.vc_cusip_code, b.vc_bloomberg_code, b.vc_sedol_code, "
        "b.vc_international_code, b.vc_stock_name, a.vc_in_intercode, c.vc_issuer_name, a.l_fund_id, "
        "a.l_basecombi_id, a.c_invest_type, a.c_market_no, a.c_entrust_direction, a.vc_in_intercode vc_other_code, "
        "a.vc_in_intercode vc_other_name, a.en_balance, a.en_amount, a.en_price, a.en_fee, a.l_confirm_date, a.l_time, "
        "a.l_deal_date, a.l_settle_date, a.c_deal_status, a.l_operator_no, a.l_in_combi_id, a.l_busin_flag, "
        "a.l_trade_date, a.c_full_flag, a.c_status, ");
    // Both forms deliver the same field names, with a constant '0' if the cash functions are off.
    // Otherwise the settlements of a deal are condensed into one status: '1' and '2' side by side
    // give '-1', meaning partly done, while twice '2' stays '2'. A deal without settlements is
    // kept by the outer join and gets '0'. vc_original_no is text, hence the to_char on the deal
    // number.
    if (!cash)
        sql += QStringLiteral("'0' c_cashsend_status, '0' c_gx_cash_linked_status "
                              "from toutconfirm a, tstockinfo b, tissuer c where 1 = 1");
    else
        sql += QStringLiteral(
            "nvl(v.c_cashsend_status, '0') c_cashsend_status, nvl(v.c_gx_cash_linked_status, '0') "
            "c_gx_cash_linked_status from toutconfirm a, tstockinfo b, tissuer c, (select vc_original_no, "
            "c_busin_class, l_date, case when count(distinct case when s <> '0' then s end) > 1 then '-1' else min(s) "
            "end c_cashsend_status, case when count(distinct case when g <> '0' then g end) > 1 then '-1' else min(g) "
            "end c_gx_cash_linked_status from (select vc_original_no, c_busin_class, l_date, case when c_cash_status in "
            "('1', '4') then '1' when c_cash_status in ('2', '3') then '2' else '0' end s, case when "
            "c_gx_cash_linked_status = '1' then '1' when c_gx_cash_linked_status in ('2', '3') then '2' else '0' end g "
            "from tpendsettle) group by vc_original_no, c_busin_class, l_date) v "
            "where to_char(a.l_confirm_no) = v.vc_original_no(+) and a.c_busin_class = v.c_busin_class(+) "
            "and a.l_confirm_date = v.l_date(+)");
    sql += QStringLiteral(" and a.vc_inter_code = b.vc_inter_code and b.l_company_id = c.l_issuer_id(+) "
                          "and a.c_busin_class = 'A' and a.c_busin_pro_type = '2'");
    // A deal points to its execution through l_execconfirm_no. For a batch that number may be any
    // member's, so the subquery collects them all; the number in the grid row is just the smallest
    // one.
    if (batch != 0)
        sql += QStringLiteral(" and a.l_execconfirm_no in (select x.l_confirm_no from toutconfirm x where "
                              "x.l_batch_serial_no = %1)")
                   .arg(batch);
    else
        sql += QStringLiteral(" and a.l_execconfirm_no = ") + execution;
    // Status '1' is a deal in force, '2' a rolled back one. Rolled back deals appear only on
    // request.
    sql += chkBack->isChecked() ? QStringLiteral(" and a.c_status in ('1', '2')") : QStringLiteral(" and a.c_status = '1'");
    // The highest deal number comes first, so row 0, on which CurrentRow falls back, is the most
    // recently numbered deal.
    sql += QStringLiteral(" order by a.l_confirm_no desc");
    kwqryConfirm->Close();
    kwqryConfirm->SetSQLText(sql);
    kwqryConfirm->Open();
    ShowColumn(dbgrdhConfirm, QStringLiteral("C_INVEST_TYPE"),
               GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"));
    for (const char* field : {"C_GX_CASH_LINKED_STATUS", "C_CASHSEND_STATUS"})
        ShowColumn(dbgrdhConfirm, QLatin1String(field), cash);
    dsConfirmDataChange();
}

// Loads the review records of the selected execution or batch. For a batch the records are
// condensed into one row, to match the batch row in the upper grid.
void TOpenFundTradeConfirmForm::QueryCheckInfo()
{
    // While the executions have not been opened there is nothing to look up, and the page is left
    // alone. An open but empty list is different: it closes the old records and updates the
    // buttons.
    if (!kwqryApply->Active())
        return;
    if (kwqryApply->IsEmpty()) {
        kwqryCheckInfo->Close();
        dsCheckInfoDataChange();
        return;
    }
    const int row = CurrentRow(dbgrdhApply);
    const int batch = dsApply->Raw(row, QStringLiteral("l_batch_serial_no")).toInt();
    // The business date of the execution's own fund picks the security data: b.l_date is bound to
    // it, so the join takes the security's row of that day.
    const int date = GetFundBusinessDate(dsApply->Raw(row, QStringLiteral("l_fund_id")).toInt());
    QString sql = QStringLiteral(
        "select a.l_confirm_no, a.l_date, a.l_execconfirm_no, nvl(a.l_batch_serial_no, 0) l_batch_serial_no, "
        "a.vc_inter_code, a.c_market_no, b.vc_report_code, b.vc_ric_code, b.vc_cusip_code, b.vc_bloomberg_code, "
        "b.vc_sedol_code, b.vc_international_code, b.vc_stock_name, a.vc_in_intercode, a.l_fund_id, "
        "a.l_basecombi_id, a.c_invest_type, a.c_entrust_direction, a.vc_in_intercode vc_other_code, "
        "a.vc_in_intercode vc_other_name, a.en_balance, a.en_amount, a.en_price, a.en_fee, a.l_deal_date, "
        "a.l_input_operator, a.l_check_operator, a.c_check_status c_status, a.vc_remark, a.en_back_date, "
        "a.l_fa_confirm_date, a.en_in_balance, a.en_in_amount, a.en_in_price, a.en_in_fee, a.en_back_balance, "
        "a.en_interest, a.l_in_combi_id, a.l_check_date "
        "from tcheckoutconfirm a, tstockinfo b where a.vc_inter_code = b.vc_inter_code and b.l_date = :day");
    TSqlBinds binds{{QStringLiteral("day"), date}};
    // A batch row is matched by the batch number, a single execution by its confirmation number.
    // Placeholder and bind value are added together in each branch, so the two lists can't get out
    // of step.
    if (batch != 0) {
        sql += QStringLiteral(" and a.l_batch_serial_no = :batch");
        binds.append({QStringLiteral("batch"), batch});
    } else {
        sql += QStringLiteral(" and a.l_execconfirm_no = :confirm");
        binds.append({QStringLiteral("confirm"), dsApply->Raw(row, QStringLiteral("l_confirm_no")).toLongLong()});
    }
    // Pending records are shown in any case. Each box adds one status, so chkCheck and chkFail
    // together give '1', '2', '5'. Status '4', invalid, can't be asked for, so records that
    // btnBackClick has cancelled drop out of the page.
    QString statuses = QStringLiteral("'1'");
    if (chkCheck->isChecked())
        statuses += QStringLiteral(", '2'");
    if (chkCancel->isChecked())
        statuses += QStringLiteral(", '3'");
    if (chkFail->isChecked())
        statuses += QStringLiteral(", '5'");
    sql += QStringLiteral(" and a.c_check_status in (") + statuses + QLatin1Char(')');
    // Wraps the statement so that the batch yields one row: the figures in kSums are added, the
    // rest takes the smallest value. Quantities 100 and 250 with fees 1 and 2 become 350 and 3. As
    // the status is also a minimum, one pending member makes the row pending.
    if (batch != 0) {
        static const char* const kSums[] = {"en_balance",   "en_amount", "en_fee",          "en_in_balance",
                                            "en_in_amount", "en_in_fee", "en_back_balance", "en_interest"};
        static const char* const kMinimum[] = {
            "l_confirm_no",        "l_date",           "l_execconfirm_no",      "vc_inter_code",
            "c_market_no",         "vc_report_code",   "vc_ric_code",           "vc_cusip_code",
            "vc_bloomberg_code",   "vc_sedol_code",    "vc_international_code", "vc_stock_name",
            "vc_in_intercode",     "l_fund_id",        "l_basecombi_id",        "c_invest_type",
            "c_entrust_direction", "vc_other_code",    "vc_other_name",         "en_price",
            "l_deal_date",         "l_input_operator", "l_check_operator",      "c_status",
            "vc_remark",           "en_back_date",     "l_fa_confirm_date",     "en_in_price",
            "l_in_combi_id",       "l_check_date"};
        QStringList columns;
        for (const char* c : kMinimum)
            columns << QStringLiteral("min(%1) %1").arg(QLatin1String(c));
        for (const char* c : kSums)
            columns << QStringLiteral("sum(%1) %1").arg(QLatin1String(c));
        sql = QStringLiteral("select l_batch_serial_no, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
              sql + QStringLiteral(") group by l_batch_serial_no");
    }
    kwqryCheckInfo->Close();
    SetBoundSql(*kwqryCheckInfo, sql, binds);
    kwqryCheckInfo->Open();
    ShowColumn(dbgrdhCheckInfo, QStringLiteral("C_INVEST_TYPE"),
               GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"));
    dsCheckInfoDataChange();
}

// Reading the executions is enough, because QueryExecutions ends in dsApplyDataChange and that
// reloads the lower pages.
void TOpenFundTradeConfirmForm::RefreshPages()
{
    QueryExecutions();
}

void TOpenFundTradeConfirmForm::Action1Execute()
{
    const int row = CurrentRow(dbgrdhApply);
    const int batch = row >= 0 && kwqryApply->Active() ? dsApply->Raw(row, QStringLiteral("l_batch_serial_no")).toInt() : 0;
    if (FMerged && batch != 0) {
        FMerged = false;
        FBatch = batch;
        QueryExecutions();
    } else if (!FMerged) {
        FMerged = true;
        QueryExecutions();
    }
}

// Follows a change of the selected execution. The lower pages come first, and each of them applies
// its own rules to Buttons; the rules for the execution are applied after them, and ApplyButtons
// then shows the combined state.
void TOpenFundTradeConfirmForm::dsApplyDataChange()
{
    const bool rows = kwqryApply->Active() && !kwqryApply->IsEmpty();
    const int row = CurrentRow(dbgrdhApply);
    // The right is asked for the combi of the selected row. The && keeps Raw from being called
    // when there is no row, and the permission is false then.
    const bool permitted = rows && instructions::HasCombiAssetRight(
                                       dsApply->Raw(row, QStringLiteral("l_basecombi_id")).toInt(), false);
    // isTabVisible is about hidden tabs, not about the page in front. Both pages are therefore
    // loaded if both exist for the operator, since the button rules need the deal and the review
    // data whichever page is showing.
    if (pgInfo->isTabVisible(pgInfo->indexOf(tsDealInfo)))
        QueryConfirms();
    if (pgInfo->isTabVisible(pgInfo->indexOf(tsCheckInfo)))
        QueryCheckInfo();
    // Without a row the rules get an empty status and batch 0, so the call can be made in any case
    // and nothing from the previous row remains in its arguments.
    ConfirmButtonsForExecution(Buttons, permitted,
                               rows ? dsApply->Raw(row, QStringLiteral("c_deal_status")).trimmed() : QString(),
                               rows ? dsApply->Raw(row, QStringLiteral("l_batch_serial_no")).toInt() : 0, FMerged);
    ApplyButtons();
}

// Works out what can be done with the selected deal. Without rows the raw lambda returns empty
// texts, which toInt turns into 0; the rows flag tells the rules that these are not real values.
void TOpenFundTradeConfirmForm::dsConfirmDataChange()
{
    const bool rows = kwqryConfirm->Active() && !kwqryConfirm->IsEmpty();
    const int row = CurrentRow(dbgrdhConfirm);
    const auto raw = [&](const char* F) { return rows ? dsConfirm->Raw(row, QLatin1String(F)).trimmed() : QString(); };
    ConfirmButtonsForDeal(Buttons, rows, raw("l_confirm_date").toInt(), GetFundBusinessDate(raw("l_fund_id").toInt()),
                          raw("c_status"), raw("c_gx_cash_linked_status"), raw("c_cashsend_status"));
    ApplyButtons();
}

// Works out whether the selected review record can be reviewed. The rules get the FSelfReview
// parameter together with whether the present operator entered the record, because reviewing one's
// own entry is a case of its own.
void TOpenFundTradeConfirmForm::dsCheckInfoDataChange()
{
    const bool rows = kwqryCheckInfo->Active() && !kwqryCheckInfo->IsEmpty();
    const int row = CurrentRow(dbgrdhCheckInfo);
    QString op;
    GetOperatorNo(op);
    ConfirmButtonsForReview(Buttons, rows, rows ? dsCheckInfo->Raw(row, QStringLiteral("c_status")).trimmed() : QString(),
                            FSelfReview,
                            rows && dsCheckInfo->Raw(row, QStringLiteral("l_input_operator")).toInt() == op.toInt());
    ApplyButtons();
}

// Copies the shared state to the widgets. Code that enables or disables one of these buttons
// directly, as OpenConfirmDialog does, holds only until the next call. Hidden buttons are set too,
// which has no visible effect.
void TOpenFundTradeConfirmForm::ApplyButtons()
{
    btnConfirm->setEnabled(Buttons.Confirm);
    btnBack->setEnabled(Buttons.Back);
    kwbtnGXCashLinked->setEnabled(Buttons.CashLinked);
    btnCashTransfer->setEnabled(Buttons.CashTransfer);
    btnCheck->setEnabled(Buttons.Check);
}

std::optional<QString> TOpenFundTradeConfirmForm::ApplyText(int Row, const QString& Field, const QString& Value) const
{
    // Raw needs an existing row, so an empty result leaves before the lookups below.
    if (kwqryApply->IsEmpty())
        return std::nullopt;
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const QString direction = dsApply->Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
    // A merged batch covers several instructions, and the query would show just the smallest
    // number among them. The cell says "mixed" instead, so that nobody takes that number for the
    // whole batch.
    if (IsField(f, "L_DAILY_INSTRUCTION_NO"))
        return FMerged && dsApply->Raw(Row, QStringLiteral("l_batch_serial_no")).toInt() != 0 ? QStringLiteral("混合") : v;
    if (IsField(f, "C_DEAL_STATUS"))
        return DictionaryName(40395, v, TNameFallback::Empty);
    if (IsField(f, "VC_CURRENCY_NO"))
        return DictionaryName(10011, v, TNameFallback::Empty);
    if (IsField(f, "L_IN_COMBI_ID"))
        return v.isEmpty() ? QString() : CombiName(v.toInt());
    // Direction E is the one with a second security, into which the holding is switched; the
    // confirm dialog also fills its "other" fields from the review record for E alone. For the
    // other directions the cell says N/A.
    if (IsField(f, "VC_OTHER_CODE"))
        return direction == QLatin1String("E") ? SecurityReportCode(v) : QStringLiteral("N/A");
    if (IsField(f, "VC_OTHER_NAME"))
        return direction == QLatin1String("E") ? StockName(v, TNameFallback::Empty) : QStringLiteral("N/A");
    // An empty string keeps the cell blank. Returning no value would mean that no text was
    // supplied for this field.
    if (IsField(f, "C_STATUS"))
        return QString();
    return CommonText(f, v, dsApply->Raw(Row, QStringLiteral("c_market_no")).trimmed());
}

std::optional<QString> TOpenFundTradeConfirmForm::ConfirmText(int Row, const QString& Field, const QString& Value) const
{
    if (kwqryConfirm->IsEmpty())
        return std::nullopt;
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (IsField(f, "C_STATUS"))
        return v == QLatin1String("1")   ? QStringLiteral("正常")
               : v == QLatin1String("2") ? QStringLiteral("已回溯")
                                         : QString();
    if (IsField(f, "VC_OTHER_CODE"))
        return SecurityReportCode(v);
    if (IsField(f, "VC_OTHER_NAME"))
        return StockName(v, TNameFallback::Empty);
    // The "-1" does not come from a table: QueryConfirms makes it when the settlements of one deal
    // have different states. A code outside the list shows N/A.
    if (IsField(f, "C_GX_CASH_LINKED_STATUS")) {
        static const std::pair<const char*, const char*> kTexts[] = {
            {"-1", "部分联动"}, {"0", "无需联动"}, {"1", "未联动"}, {"2", "已联动"}};
        for (const auto& [k, t] : kTexts)
            if (v == QLatin1String(k))
                return QString::fromUtf8(t);
        return QStringLiteral("N/A");
    }
    // The same idea for the cash transfer instruction, but with an entry of its own for "-2", and
    // a code outside the list leaves the cell blank here.
    if (IsField(f, "C_CASHSEND_STATUS")) {
        static const std::pair<const char*, const char*> kTexts[] = {
            {"0", "无需生成"}, {"1", "未生成"}, {"2", "已生成"}, {"-2", "N/A"}, {"-1", "部分生成"}};
        for (const auto& [k, t] : kTexts)
            if (v == QLatin1String(k))
                return QString::fromUtf8(t);
        return QString();
    }
    return CommonText(f, v, dsConfirm->Raw(Row, QStringLiteral("c_market_no")).trimmed());
}

std::optional<QString> TOpenFundTradeConfirmForm::CheckText(int Row, const QString& Field, const QString& Value) const
{
    if (kwqryCheckInfo->IsEmpty())
        return std::nullopt;
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (IsField(f, "C_STATUS")) {
        // The review codes run from 1 to 5 and the array from 0 to 4: code 5 takes entry 4,
        // "passed but confirmation failed". toInt turns an empty or non-numeric text into 0, which
        // the range test catches, so the cell stays blank.
        static const char* const kTexts[] = {"未复核", "复核通过", "复核拒绝", "无效", "复核通过但确认失败"};
        const int i = v.toInt();
        return i >= 1 && i <= 5 ? QString::fromUtf8(kTexts[i - 1]) : QString();
    }
    if (IsField(f, "VC_OTHER_CODE"))
        return SecurityReportCode(v);
    if (IsField(f, "VC_OTHER_NAME"))
        return StockName(v, TNameFallback::Empty);
    if (IsField(f, "L_IN_COMBI_ID"))
        return v.isEmpty() ? QString() : CombiName(v.toInt());
    return CommonText(f, v, dsCheckInfo->Raw(Row, QStringLiteral("c_market_no")).trimmed());
}

namespace {

// A confirmation's figures as the dialog opens with them: "#,##0.00".
QString Money2(double Value)
{
    // The mask adds thousands separators and two fixed decimals: 1234567.8 becomes 1,234,567.80.
    return FormatFloatMask(Value, u"#,##0.00");
}

// Runs a statement that delivers one number and returns its first column. No row gives 0, which
// the callers read as "nothing pending" or "nothing confirmed yet". The names in Values must match
// the placeholders in Sql.
double SqlNumber(const QString& Sql, const QList<std::pair<const char*, QVariant>>& Values)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Values)
        q.ParamByName(QLatin1String(name)).Value = value;
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
}

// The exchange unit of a security's trading currency against its own.
double SecurityFactor(const QString& InterCode)
{
    // Most directions have no second security, so an empty code is a normal case. The factor 1
    // leaves prices unchanged when they are multiplied or divided by it, and an unknown code is
    // treated alike.
    if (InterCode.isEmpty())
        return 1;
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select nvl(vc_currency_no, 'CNY'), nvl(vc_trade_currency_no, '') from tstockinfo where "
                                "vc_inter_code = :code"));
    q.ParamByName(QStringLiteral("code")).Value = InterCode;
    q.Open();
    if (q.IsEmpty())
        return 1;
    // Oracle stores an empty string as null, so a missing trading currency arrives blank. The main
    // currency then stands in for it, and the unit is asked for one and the same currency on both
    // sides.
    const QString main = q.Fields(0).AsString().trimmed();
    const QString sub = q.Fields(1).AsString().trimmed();
    return instructions::GetExchangeUnit(sub.isEmpty() ? main : sub, main);
}

}  // namespace

// Serves both the confirm and the review button. The checks that need nothing but the row and the
// parameters run here; those that need further queries follow in OpenConfirmDialog.
void TOpenFundTradeConfirmForm::btnConfirmClick()
{
    if (!kwqryApply->Active() || kwqryApply->IsEmpty())
        return;
    const int row = CurrentRow(dbgrdhApply);
    if (!CheckConfirmDate(dsApply->Raw(row, QStringLiteral("l_confirm_date")).toInt(),
                          dsApply->Raw(row, QStringLiteral("l_fund_id")).toInt(),
                          dsApply->Raw(row, QStringLiteral("c_entrust_direction")).trimmed()))
        return;
    // With this parameter on, deals can arrive through the distribution interface, so typing one
    // in by hand has to be confirmed first. The question is tied to the deal page being in front.
    if (GetSysParameterText(60308, QStringLiteral("0")) == QLatin1String("1") && pgInfo->currentWidget() == tsDealInfo &&
        !ShowYesNoBox(2, QStringLiteral("已经开通了代销接口，是否要手工录入？"), QStringLiteral("提示")))
        return;
    OpenConfirmDialog();
    // The lower pages are read again even if the dialog was cancelled or did not open, since
    // OpenConfirmDialog itself reloads only after an accepted one.
    if (pgInfo->isTabVisible(pgInfo->indexOf(tsDealInfo)))
        QueryConfirms();
    if (pgInfo->isTabVisible(pgInfo->indexOf(tsCheckInfo)))
        QueryCheckInfo();
}

// Refuses to confirm an execution on its own day. The dates are integers of the form yyyymmdd,
// which sort like dates: with business date 20240105 an execution of 20240105 is refused and one
// of 20240104 passes.
bool TOpenFundTradeConfirmForm::CheckConfirmDate(int ConfirmDate, int FundId, const QString&)
{
    // This parameter permits same-day confirmation and switches the whole check off, for all
    // directions.
    if (FlagToBool(GetSysParameterText(60029, QStringLiteral("0")), false))
        return true;
    if (ConfirmDate >= GetFundBusinessDate(FundId)) {
        ShowMessageBox(QStringLiteral("不允许T+0日成交确认！"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// For the directions D and p the money must be settled before the deal can be confirmed; other
// directions pass at once. ExecNo has to belong to the selected row, because the batch number is
// read from the grid here.
bool TOpenFundTradeConfirmForm::CheckSettlementDone(const QString& ExecNo, const QString& Direction)
{
    if (Direction != QLatin1String("D") && Direction != QLatin1String("p"))
        return true;
    const int row = CurrentRow(dbgrdhApply);
    const int batch = dsApply->Raw(row, QStringLiteral("l_batch_serial_no")).toInt();
    // For a batch all its executions are examined, so one open settlement in any member holds back
    // the whole batch.
    const QString executions = batch != 0
                                   ? QStringLiteral(
                                         "select x.l_confirm_no from toutconfirm x where x.l_batch_serial_no = :batch and "
                                         "x.c_busin_pro_type = '1'")
                                   : QStringLiteral("select x.l_confirm_no from toutconfirm x where x.l_confirm_no = :exec");
    // Counts the settlements of these executions that are still open. Each of the two subqueries
    // has its own placeholder, so the value list must follow the same batch test that chose the
    // text.
    const double open = SqlNumber(
        QStringLiteral("select count(*) from tpendsettle p, toutconfirm e where p.vc_original_no = to_char(e.l_confirm_no) "
                       "and p.l_busin_flag = e.l_busin_flag and e.c_busin_pro_type = '1' and p.c_status = '1' and "
                       "p.c_cashsettle_flag in ('1', '3') and e.l_confirm_no in (") +
            executions + QLatin1Char(')'),
        batch != 0 ? QList<std::pair<const char*, QVariant>>{{"batch", batch}}
                   : QList<std::pair<const char*, QVariant>>{{"exec", ExecNo.toLongLong()}});
    if (open > 0) {
        ShowMessageBox(QStringLiteral("执行记录未交收或交收未复核，不允许进行成交确认"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Returns the quantity confirmed so far, which OpenConfirmDialog subtracts when a redemption is
// carried over. Batch is a text, and "0" stands for a single execution. In that case only deals in
// force count, so rolling one back makes its quantity available again. The nvl gives 0 before the
// first deal.
double TOpenFundTradeConfirmForm::GetConfirmedAmount(int ExecNo, const QString& InterCode, const QString& Batch)
{
    if (Batch != QLatin1String("0"))
        return SqlNumber(QStringLiteral("select nvl(sum(en_amount), 0) from toutconfirm where l_batch_serial_no in "
                                        "(select l_batch_serial_no from toutconfirm where l_execconfirm_no = :exec and "
                                        "nvl(l_batch_serial_no, 0) <> 0)"),
                         {{"exec", ExecNo}});
    return SqlNumber(QStringLiteral("select nvl(sum(en_amount), 0) from toutconfirm where l_execconfirm_no = :exec and "
                                    "vc_inter_code = :code and c_status = '1'"),
                     {{"exec", ExecNo}, {"code", InterCode}});
}

// The counterpart in money: it adds the balances of the deals in force for this execution and
// security, and gives 0 if there are none.
double TOpenFundTradeConfirmForm::GetConfirmedBalance(int ExecNo, const QString& InterCode)
{
    return SqlNumber(QStringLiteral("select nvl(sum(en_balance), 0) from toutconfirm where l_execconfirm_no = :exec and "
                                    "vc_inter_code = :code and c_status = '1'"),
                     {{"exec", ExecNo}, {"code", InterCode}});
}

// Checks the selected execution, fills the confirm dialog and runs it. The checks come first, so
// that a refusal costs no further queries. The filling goes in layers, each overwriting the one
// before: the instructed figures, then the remainder of a carried over redemption, then the review
// record in mode "2". Changing that order would change what the operator sees.
void TOpenFundTradeConfirmForm::OpenConfirmDialog()
{
    if (!kwqryApply->Active() || kwqryApply->IsEmpty())
        return;
    const int row = CurrentRow(dbgrdhApply);
    const auto raw = [&](const char* F) { return dsApply->Raw(row, QLatin1String(F)).trimmed(); };
    const bool investTypes = FlagToBool(GetSysParameterText(40301, QStringLiteral("0")), false);
    const int batch = raw("l_batch_serial_no").toInt();
    const QString direction = raw("c_entrust_direction");
    const double amount = raw("en_amount").toDouble(), balance = raw("en_balance").toDouble();
    // A batch can only be confirmed whole. ExecutionSql may have left out members, for instance by
    // deal status or operator. With members of 100 and 250 and a grid row showing 100, the table
    // gives 350 and the dialog is refused. The sums are floating point values, hence FloatEqual
    // and not ==.
    if (batch != 0 && FMerged) {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select sum(en_amount), sum(en_balance) from toutconfirm where l_batch_serial_no = "
                                    ":batch and c_busin_pro_type = '1' and c_status <> '2'"));
        q.ParamByName(QStringLiteral("batch")).Value = batch;
        q.Open();
        if (!q.IsEmpty() && (!FloatEqual(q.Fields(0).AsFloat(), amount) || !FloatEqual(q.Fields(1).AsFloat(), balance))) {
            ShowMessageBox(QStringLiteral("请清空查询条件后再进行合笔的成交确认"), QStringLiteral("提示"));
            return;
        }
        // Only subscriptions and redemptions are split over their members.
        if (direction != QLatin1String("p") && direction != QLatin1String("D") && direction != QLatin1String("q")) {
            ShowMessageBox(QStringLiteral("只有申购、认购和赎回可以合笔成交确认，请逐笔确认！"), QStringLiteral("提示"));
            return;
        }
    }
    QString refusal;
    // The refusal text is filled in by the check and shown as it is. The direction is part of the
    // question, as a right may cover buying and not redeeming.
    if (!CheckEntrustRights(raw("l_basecombi_id").toInt(), raw("vc_inter_code"), direction, QString(), refusal,
                            QStringLiteral("A"), raw("c_invest_type"))) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    if (!CheckSettlementDone(raw("l_confirm_no"), direction))
        return;
    const int fund = raw("l_fund_id").toInt();
    const int business = GetFundBusinessDate(fund);
    // Three days is the fallback for a security without fund data for this date. A row whose value
    // is null is a different case and gives 0 through nvl. The figure is used for the payment date
    // of redemptions below.
    int redeemDays = 3;
    {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select nvl(a.l_redeem_days, 0) from tinvestfundinfo a, tstockinfo b where "
                                    "a.vc_inter_code = b.vc_inter_code and b.vc_inter_code = :code and b.l_date = :d"));
        q.ParamByName(QStringLiteral("code")).Value = raw("vc_inter_code");
        q.ParamByName(QStringLiteral("d")).Value = business;
        q.Open();
        if (!q.IsEmpty())
            redeemDays = int(q.Fields(0).AsInteger());
    }
    TfrmOpenFundConfirmDlgFrom dlg(this, FMode);
    // Hands over the identity of the execution as numbers and raw codes, taken from the row chosen
    // at the start, so the dialog does not depend on the grid's selection.
    dlg.ExecNo = raw("l_confirm_no").toInt();
    dlg.ExecDate = raw("l_confirm_date").toInt();
    dlg.InstrNo = raw("l_daily_instruction_no").toInt();
    dlg.ModifyIndex = raw("l_index_daily_modify").toInt();
    dlg.FundId = fund;
    dlg.CombiId = raw("l_basecombi_id").toInt();
    dlg.Market = raw("c_market_no");
    dlg.InvestType = raw("c_invest_type");
    dlg.InterCode = raw("vc_inter_code");
    dlg.InInterCode = raw("vc_in_intercode");
    dlg.Direction = direction;
    dlg.ExceedFlag = raw("c_exceed_flag");
    dlg.RedeemDays = redeemDays;
    // Both dates start from the fund's own business date, which need not be today's calendar date.
    dlg.RecordDate = dlg.ConfirmDate = business;
    dlg.InstrAmount = amount;
    dlg.InstrBalance = balance;
    const bool review = FMode == QLatin1String("2");
    const int checkRow = CurrentRow(dbgrdhCheckInfo);
    const auto checkRaw = [&](const char* F) {
        return review && checkRow >= 0 ? dsCheckInfo->Raw(checkRow, QLatin1String(F)).trimmed() : QString();
    };
    if (review)
        dlg.InputOperator = checkRaw("l_input_operator").toInt();
    if (!review) {
        SecurityFactor(dlg.InterCode);
        dlg.InFactor = SecurityFactor(dlg.InInterCode);
    } else {
        dlg.OutFactor = SecurityFactor(checkRaw("vc_inter_code"));
        // The review record may name the target security itself. If it does not, the one from the
        // execution is used.
        dlg.InFactor = SecurityFactor(checkRaw("vc_in_intercode").isEmpty() ? dlg.InInterCode : checkRaw("vc_in_intercode"));
    }
    // A date that can't be parsed is ignored and the picker keeps what it had. 20240105 is taken
    // over, whereas a 0 from an empty field changes nothing.
    const auto setDate = [](QDateTimeEdit* Picker, int Date) {
        const QDate d = QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            Picker->setDate(d);
    };
    for (QDateTimeEdit* d : {static_cast<QDateTimeEdit*>(dlg.kwdtmpckdate), static_cast<QDateTimeEdit*>(dlg.kwdtmpckrTA),
                             static_cast<QDateTimeEdit*>(dlg.kwdtmpckrFaConfirmDate)})
        setDate(d, business);
    // For direction D the quantity field opens with the instructed money, for the others with the
    // instructed quantity.
    dlg.edtamount->SetAsFloat(direction == QLatin1String("D") ? balance : amount);
    dlg.edtcash->setText(Money2(balance));
    dlg.edtprice->setText(Money2(raw("en_price").toDouble()));
    for (TKwEdit* e : {dlg.edtfee, dlg.edtBackBalance, dlg.edtinterest, dlg.edtFeeOther})
        e->SetAsFloat(0);
    dlg.edtBalanceOther->setText(Money2(balance));
    // The units on the receiving side are balance / (price / factor). A balance of 1000 at price 2
    // with factor 1 proposes 500 units.
    dlg.edtamountother->SetAsFloat(SafeDivide(balance, SafeDivide(dlg.edtPriceOther->GetAsFloat(), dlg.InFactor, 0), 0));
    dlg.LayoutForDirection(investTypes);
    if (direction == QLatin1String("q")) {
        // For a redemption the money arrives later, so the date moves on from the business date by
        // the fund's redemption days, counted as trading days of the security's market.
        setDate(dlg.kwdtmpckdate, AddTradeDays(business, redeemDays, dlg.Market, 2));
        // Flag 2 means that an oversized redemption was carried over and parts of it may already
        // be confirmed. The dialog then proposes the rest: 1000 instructed and 400 confirmed gives
        // 600. If the confirmed money has reached the instructed money, the cash field starts at
        // 0.00 and not below it.
        if (raw("c_exceed_flag").toInt() == 2) {
            dlg.ConfirmedAmount = GetConfirmedAmount(dlg.ExecNo, dlg.InterCode, QString::number(batch));
            dlg.ConfirmedBalance = GetConfirmedBalance(dlg.ExecNo, dlg.InterCode);
            dlg.edtamount->SetAsFloat(amount - dlg.ConfirmedAmount);
            dlg.edtcash->setText(FloatGreater(balance, dlg.ConfirmedBalance) ? Money2(balance - dlg.ConfirmedBalance)
                                                                             : QStringLiteral("0.00"));
        }
    } else if (direction == QLatin1String("E") && raw("c_exceed_flag").toInt() == 2) {
        // A switch out of one fund into another has the same remainder rule. The "0" selects the
        // single execution form of GetConfirmedAmount, which counts deals in force only.
        dlg.ConfirmedAmount = GetConfirmedAmount(dlg.ExecNo, dlg.InterCode, QStringLiteral("0"));
        dlg.ConfirmedBalance = GetConfirmedBalance(dlg.ExecNo, dlg.InterCode);
        dlg.edtamount->SetAsFloat(amount - dlg.ConfirmedAmount);
        // Unlike a plain redemption, the receiving side depends on the remainder as well. Its
        // balance must be set before its units are derived from it: 5000 less 3000 leaves 2000,
        // and at price 2 with factor 1 that makes 1000 units.
        if (FloatGreater(balance, dlg.ConfirmedBalance)) {
            dlg.edtcash->setText(Money2(balance - dlg.ConfirmedBalance));
            dlg.edtBalanceOther->setText(Money2(balance - dlg.ConfirmedBalance));
            dlg.edtamountother->SetAsFloat(SafeDivide(dlg.edtBalanceOther->GetAsFloat(),
                                                      SafeDivide(dlg.edtPriceOther->GetAsFloat(), dlg.InFactor, 0), 0));
        } else {
            for (TKwEdit* e : {dlg.edtcash, dlg.edtBalanceOther, dlg.edtamountother})
                e->setText(QStringLiteral("0.00"));
        }
    }
    // The reviewer has to judge what was entered, so the record's figures replace all proposals
    // made above. Without a record the proposals stay.
    if (review && checkRow >= 0) {
        const auto number = [&](const char* F) { return checkRaw(F).toDouble(); };
        dlg.edtamount->SetAsFloat(number("en_amount"));
        dlg.edtcash->setText(Money2(number("en_balance")));
        // The price is stored in the main unit and shown in the trading unit, so it is multiplied
        // by the factor here: 1.2 with factor 2 shows as 2.4. The price of the receiving side
        // below is treated alike with InFactor.
        dlg.edtprice->SetAsFloat(number("en_price") * dlg.OutFactor);
        dlg.edtfee->SetAsFloat(number("en_fee"));
        setDate(dlg.kwdtmpckdate, checkRaw("en_back_date").toInt());
        setDate(dlg.kwdtmpckrTA, checkRaw("l_deal_date").toInt());
        // A record without a booking date holds 0, and the field then keeps the business date set
        // earlier.
        if (checkRaw("l_fa_confirm_date").toInt() != 0)
            setDate(dlg.kwdtmpckrFaConfirmDate, checkRaw("l_fa_confirm_date").toInt());
        // Only the fields that belong to the direction are taken over: a switch has the figures of
        // its receiving side, a purchase (p or D) has refund and interest.
        if (direction == QLatin1String("E")) {
            dlg.edtBalanceOther->setText(Money2(number("en_in_balance")));
            dlg.edtamountother->SetAsFloat(number("en_in_amount"));
            dlg.edtPriceOther->SetAsFloat(number("en_in_price") * dlg.InFactor);
            dlg.edtFeeOther->SetAsFloat(number("en_in_fee"));
        } else if (direction == QLatin1String("p") || direction == QLatin1String("D")) {
            dlg.edtBackBalance->SetAsFloat(number("en_back_balance"));
            dlg.edtinterest->SetAsFloat(number("en_interest"));
        }
    }
    for (TKwEdit* e : {dlg.edtamount, dlg.edtcash, dlg.edtprice, dlg.edtfee, dlg.edtBackBalance, dlg.edtinterest,
                       dlg.edtamountother, dlg.edtBalanceOther, dlg.edtPriceOther, dlg.edtFeeOther})
        e->ResetValidation();
    // Keeps the button from opening a second dialog while this one runs. After an accepted dialog
    // the executions are read again, because the deal changes their status.
    btnConfirm->setEnabled(false);
    const int result = dlg.exec();
    if (result == QDialog::Accepted)
        QueryExecutions();
    // This lifts the lock from above, but ApplyButtons has the last word and disables the button
    // again if the current row does not permit confirming.
    btnConfirm->setEnabled(true);
    ApplyButtons();
}

// Cancels the selected deal or, if it belongs to a batch, the deals in force of that batch one by
// one. A single deal reports success or failure through the return value. For a batch the outcome
// of each deal is in the list shown at the end, and the method returns true after that.
bool TOpenFundTradeConfirmForm::RollbackDeal()
{
    if (!kwqryApply->Active() || kwqryApply->IsEmpty() || !kwqryConfirm->Active() || kwqryConfirm->IsEmpty())
        return false;
    // The destructor switches the button on again at every exit, early returns and exceptions
    // included, so none of the paths below has to remember it.
    struct TEnable {
        QPushButton* b;
        ~TEnable() { b->setEnabled(true); }
    } enable{btnBack};
    const int deal = CurrentRow(dbgrdhConfirm);
    const int exec = CurrentRow(dbgrdhApply);
    // Two readers for two grids: draw takes from the selected deal, eraw from the execution above
    // it. They fit together because QueryConfirms loads the deals of the selected execution.
    const auto draw = [&](const char* F) { return dsConfirm->Raw(deal, QLatin1String(F)).trimmed(); };
    const auto eraw = [&](const char* F) { return dsApply->Raw(exec, QLatin1String(F)).trimmed(); };
    QString me;
    GetOperatorNo(me);
    const bool linkage = GetSysParameterText(60301, QStringLiteral("0")) == QLatin1String("1");
    const int batch = draw("l_batch_serial_no").toInt();
    if (batch != 0) {
        TKWQuery q;
        q.SetSyncReq(true);
        // Only deals in force are fetched, so members rolled back earlier are not sent a second
        // time.
        q.SetSQLText(QStringLiteral("select l_confirm_no, l_confirm_date, l_deal_date, l_execconfirm_no, "
                                    "l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id from "
                                    "toutconfirm where l_batch_serial_no = :batch and c_busin_pro_type = '2' and "
                                    "c_status = '1'"));
        q.ParamByName(QStringLiteral("batch")).Value = batch;
        q.Open();
        QStringList lines;
        for (q.First(); !q.Eof(); q.Next()) {
            const auto text = [&q](int i) { return q.Fields(i).AsString().trimmed(); };
            const QString fund = text(6), combi = text(7), instr = text(4);
            // One result line per deal in the form fund|combi|text|last, for example
            // 12|34|text|56. The last part is the instruction number, except when the linkage call
            // itself failed: then it holds the messages.
            const auto line = [&](const QString& Text, const QString& Last) {
                lines << fund + QLatin1Char('|') + combi + QLatin1Char('|') + Text + QLatin1Char('|') + Last;
            };
            // The cash side is told before the deal is cancelled, and the deal is left alone if
            // that does not succeed. Both a false result and a true one with messages count as
            // failure. The argument 1 sets this call apart from the plain notification in
            // kwbtnGXCashLinkedClick, which passes 0.
            if (linkage) {
                QStringList messages;
                if (!instructions::NotifyCashLinkage(text(0), QStringLiteral("A"), 1, messages)) {
                    line(QStringLiteral("资金联动失败"), messages.join(QLatin1Char(' ')));
                    continue;
                }
                if (!messages.isEmpty()) {
                    line(QStringLiteral("资金联动失败：") + messages.join(QLatin1Char(' ')), instr);
                    continue;
                }
            }
            // The parameter block is moved into the call and must not be read afterwards, so each
            // deal gets a new one. The texts for the result line are held in fund, combi and instr
            // for that reason.
            auto p = std::make_unique<DEALROLLBACKPARAM>();
            p->l_date = text(1).toInt();
            p->l_deal_date = text(2).toInt();
            p->l_execconfirm_no = text(3).toInt();
            p->l_daily_instruction_no = instr.toInt();
            p->l_index_daily_modify = text(5).toInt();
            p->l_fund_id = fund.toInt();
            p->l_operator_no = me.toInt();
            btnBack->setEnabled(false);
            QString error;
            if (CallOutDealRollback(std::move(p), error, false) < 0)
                line(QStringLiteral("资金联动失败：") + error, instr);
            else
                line(QStringLiteral("成交回溯成功"), instr);
        }
        ShowMultiInstrResult(3, QStringLiteral("开放式基金合笔回溯结果"), &lines,
                             FlagToBool(GetSysParameterText(40301, QStringLiteral("0")), false),
                             QStringLiteral("开放式基金合笔回溯提示"));
        return true;
    }
    // The same rule as for a batch, but with one deal there is no list: the message goes to the
    // screen and the false result keeps btnBackClick from changing anything.
    if (linkage) {
        QStringList messages;
        if (!instructions::NotifyCashLinkage(draw("l_confirm_no"), QStringLiteral("A"), 1, messages)) {
            ShowMessageBox(QStringLiteral("资金联动函数执行出错"), QStringLiteral("提示"));
            return false;
        }
        if (!messages.isEmpty()) {
            ShowMessageBox(messages.join(QStringLiteral("\r\n")), QStringLiteral("提示"));
            return false;
        }
    }
    auto p = std::make_unique<DEALROLLBACKPARAM>();
    p->l_date = draw("l_confirm_date").toInt();
    p->l_deal_date = draw("l_deal_date").toInt();
    p->l_execconfirm_no = draw("l_execconfirm_no").toInt();
    // Instruction number and modification index come from the execution row, because the statement
    // of QueryConfirms does not select them.
    p->l_daily_instruction_no = eraw("l_daily_instruction_no").toInt();
    p->l_index_daily_modify = eraw("l_index_daily_modify").toInt();
    p->l_fund_id = draw("l_fund_id").toInt();
    p->l_operator_no = me.toInt();
    QString error;
    // A negative result means failure, the same test as in the batch loop.
    return CallOutDealRollback(std::move(p), error, true) >= 0;
}

// Nothing is updated or reloaded unless RollbackDeal returned true, so a refused rollback leaves
// the review records and the grids as they are.
void TOpenFundTradeConfirmForm::btnBackClick()
{
    if (!RollbackDeal())
        return;
    // A rolled back deal makes its passed review void: records in status '2' become '4', shown as
    // invalid. A later confirmation then needs a new review. This applies only where reviews are
    // switched on for this business.
    if (GetSysParameterText(60037, QString()).contains(QLatin1Char('A'))) {
        const int exec = CurrentRow(dbgrdhApply);
        // Batch and confirmation number have to be read before QueryExecutions, which may put
        // another row in this place.
        const qlonglong batch = dsApply->Raw(exec, QStringLiteral("l_batch_serial_no")).toLongLong();
        // Both statements use the one placeholder :no, and the value is chosen by the same batch
        // test as the text. Pending and refused records are not touched.
        ExecuteSqlRetry(
            batch != 0 ? QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where c_check_status = '2' and "
                                        "l_batch_serial_no = :no")
                       : QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where c_check_status = '2' and "
                                        "l_execconfirm_no = :no"),
            0,
            {{QStringLiteral("no"), batch != 0 ? batch : dsApply->Raw(exec, QStringLiteral("l_confirm_no")).toLongLong()}});
    }
    QueryExecutions();
}

// Sends the cash notification for the selected deal by hand. A false result means that the call
// itself failed; a true result may still bring messages, and success is reported only when there
// are none.
void TOpenFundTradeConfirmForm::kwbtnGXCashLinkedClick()
{
    if (!kwqryConfirm->Active() || kwqryConfirm->IsEmpty())
        return;
    QStringList messages;
    const QString deal = dsConfirm->Raw(CurrentRow(dbgrdhConfirm), QStringLiteral("l_confirm_no")).trimmed();
    if (!instructions::NotifyCashLinkage(deal, QStringLiteral("A"), 0, messages))
        ShowMessageBox(QStringLiteral("资金联动函数执行出错"), QStringLiteral("提示"));
    else
        ShowMessageBox(messages.isEmpty() ? QStringLiteral("通知资金联动成功！") : messages.join(QStringLiteral("\r\n")),
                       QStringLiteral("提示"));
}

// Creates the cash transfer instruction for the selected deal. The outcomes are tested from the
// gravest down: a failed call, messages from the call, nothing created, success.
void TOpenFundTradeConfirmForm::btnCashTransferClick()
{
    if (!kwqryConfirm->Active() || kwqryConfirm->IsEmpty())
        return;
    QStringList messages;
    const QString deal = dsConfirm->Raw(CurrentRow(dbgrdhConfirm), QStringLiteral("l_confirm_no")).trimmed();
    // Filled in through the pointer with the number of instructions made. It starts at 0, so a
    // call that leaves it alone is reported as having created nothing.
    int made = 0;
    if (!instructions::SendCashTransferCommand(deal, QStringLiteral("A"), messages, QStringLiteral("0"), 0, &made))
        ShowMessageBox(QStringLiteral("划款指令执行出错"), QStringLiteral("提示"));
    else if (!messages.isEmpty())
        ShowMessageBox(messages.join(QStringLiteral("\r\n")), QStringLiteral("提示"));
    else if (made == 0)
        // The deal's settlements were sent in the meantime (or it has none): nothing went out.
        ShowMessageBox(QStringLiteral("该成交没有待划款的交收记录，未生成资金划拨指令！"), QStringLiteral("提示"));
    else
        ShowMessageBox(QStringLiteral("成功生成资金划拨指令！"), QStringLiteral("提示"));
}

}  // namespace otc
