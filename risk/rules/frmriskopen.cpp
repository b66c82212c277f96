/*
 * Maintains exposure sets and their amounts per layer, with an optional review by a second
 * operator. FormCreate turns rights and settings into flags, RefreshSets fills the upper grid, and
 * its current row decides what RefreshValues and RefreshReviews load below. Without review an edit
 * changes triskopensetvalue at once; with it the edit becomes a tcheck row plus a
 * tcheckriskopensetvalue row, which btnCheckPassClick later applies. Each write runs through
 * ExecStatements as one database block. QryFree serves both lookups and writes, so a result must
 * be read before its next use.
 */
#include "risk/rules/frmriskopen.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/data/common/refnames.h"
#include "risk/dimensions/riskgrid.h"
#include "risk/rules/frmriskopeninput.h"
#include "risk/rules/frmriskopensetimp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace risk {

namespace {

// Tail of each block built by ExecStatements. It commits when all statements went through; on an
// error it undoes them all and raises the error again, so that the caller hears of it.
const char* const kBlockEnd = "commit; exception when others then rollback; raise; end;";

// Returns the pointer it was given, with its own type, so that creating, naming and assigning fit
// in one expression.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    return Named(new QPushButton(text, parent), name);
}

// Codes "1" to "4" pick the name at code minus 1, so "2" gives 删除. Other text comes back
// unchanged, which matters for live and historic rows: RefreshValues puts the words 正常 and 历史 in
// this column, and toInt turns those into 0.
QString InputFlagText(const QString& Code)
{
    static const QStringList names = {QStringLiteral("增加"), QStringLiteral("删除"), QStringLiteral("修改"),
                                      QStringLiteral("注销")};
    const int i = Code.toInt() - 1;
    return Code.size() == 1 && i >= 0 && i < 4 ? names[i] : Code;
}

// Works like InputFlagText for the review state. The SQL here uses the same codes as literals: '1'
// waiting, '2' passed, '3' refused and '4' invalid.
QString CheckFlagText(const QString& Code)
{
    static const QStringList names = {QStringLiteral("未复核"), QStringLiteral("复核通过"), QStringLiteral("复核拒绝"),
                                      QStringLiteral("无效")};
    const int i = Code.toInt() - 1;
    return Code.size() == 1 && i >= 0 && i < 4 ? names[i] : Code;
}

// The fixed English locale gives the same grouping on each machine: 1234567.5 becomes
// "1,234,567.50".
QString AmountText(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

// The SQL text goes to the debug log alone; the user sees the heading and the error message.
void Failed(const QString& Head, const KwError& e, const QString& Sql)
{
    WriteDebugLog(Head + e.message() + QStringLiteral("\r\n") + Sql);
    ShowErrorBox(Head + e.message());
}

// A new waiting review of an amount: its tcheck row and the amount it proposes, the typed
// values or, for a deletion, the live row's.
QStringList NewReviewStatements(QChar InputFlag, bool LiveValues)
{
    // Both forms supply the values in the column order of the insert below. The live form takes
    // amount and business date from triskopensetvalue, so a deletion needs no :amount or
    // :business_date bind.
    const QString values = LiveValues ? QStringLiteral("select :input_no, l_serial_no, l_layer_id, en_asset_value, :op, "
                                                       "sf_init_date, sf_init_date, sf_get_inttime, l_business_date from "
                                                       "triskopensetvalue where l_serial_no = :serial and l_layer_id = "
                                                       ":layer;")
                                      : QStringLiteral("values (:input_no, :serial, :layer, :amount, :op, sf_init_date, "
                                                       "sf_init_date, sf_get_inttime, :business_date);");
    // Both rows carry the same :input_no, which is how the queries join them later. The review
    // starts in state '1', waiting.
    return {QStringLiteral("insert into tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, "
                           "c_check_flag) values (:input_no, sf_init_date, sf_get_inttime, :op, '%1', '1');")
                .arg(InputFlag),
            QStringLiteral("insert into tcheckriskopensetvalue (l_input_no, l_serial_no, l_layer_id, en_asset_value, "
                           "l_modify_operator, l_date, l_modify_date, l_modify_time, l_business_date) ") +
                values};
}

// Finds a waiting review for one set and layer. Passed, refused and invalid reviews do not match,
// so they do not stand in the way of a new one.
const QString kCheckRow = QStringLiteral("select c.l_input_no from tcheckriskopensetvalue v, tcheck c where "
                                         "v.l_input_no = c.l_input_no and c.c_check_flag = '1' and "
                                         "v.l_serial_no = :serial and v.l_layer_id = :layer");

// The field names must match the columns selected in RefreshSets. The operator number is hidden
// because the joined name is shown in its place.
const TDataGridColumn kSetColumns[] = {
    {.field = "L_SERIAL_NO", .title = "敞口序号"},
    {.field = "C_LAYER", .title = "层次"},
    {.field = "VC_NAME", .title = "敞口名称"},
    {.field = "VC_OPERATOR_NAME", .title = "最后修改人"},
    {.field = "L_MODIFY_DATE", .title = "最后修改日期"},
    {.field = "L_MODIFY_TIME", .title = "最后修改时间"},
    {.field = "L_DATE", .title = "日期"},
    {.field = "VC_STATUS_FLAG", .title = "状态"},
    {.field = "L_MODIFY_OPERATOR", .shown = false},
};
// The review number is hidden but still needed: 0 marks a live row and a positive number a waiting
// review, and the modify and delete handlers tell them apart by it. The set name is hidden as the
// grid lists a single set.
const TDataGridColumn kValueColumns[] = {
    {.field = "L_SERIAL_NO", .title = "敞口序号"},
    {.field = "L_LAYER_ID", .title = "层次"},
    {.field = "EN_ASSET_VALUE", .title = "敞口值"},
    {.field = "l_business_date", .title = "业务数据日期"},
    {.field = "L_MODIFY_OPERATOR", .title = "最后修改人"},
    {.field = "L_MODIFY_DATE", .title = "最后修改日期"},
    {.field = "L_MODIFY_TIME", .title = "最后修改时间"},
    {.field = "VC_INPUT_FLAG", .title = "操作类型"},
    {.field = "VC_CHECK_FLAG", .title = "复核类型"},
    {.field = "L_DATE", .title = "日期"},
    {.field = "L_INPUT_NO", .title = "复核序号", .shown = false},
    {.field = "VC_NAME", .title = "敞口名称", .shown = false},
};
// Here the review number and the set name are shown, since this list can span several sets when
// chkBySet is off.
const TDataGridColumn kCheckColumns[] = {
    {.field = "L_INPUT_NO", .title = "复核序号"},       {.field = "L_SERIAL_NO", .title = "敞口序号"},
    {.field = "VC_NAME", .title = "敞口名称"},          {.field = "L_LAYER_ID", .title = "层次"},
    {.field = "EN_ASSET_VALUE", .title = "敞口值"},     {.field = "l_business_date", .title = "业务数据日期"},
    {.field = "L_INPUT_OPERATOR", .title = "操作人员"}, {.field = "VC_INPUT_FLAG", .title = "操作类型"},
    {.field = "VC_CHECK_FLAG", .title = "复核类型"},    {.field = "L_INPUT_DATE", .title = "操作日期"},
    {.field = "L_INPUT_TIME", .title = "操作时间"},     {.field = "L_DATE", .title = "日期"},
};

}  // namespace

// The widgets and queries must exist before FormCreate, which sets tabs and buttons and opens the
// first lists.
TfrmRiskOpen::TfrmRiskOpen(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    FormCreate();
}

void TfrmRiskOpen::setupUi()
{
    setObjectName(QStringLiteral("frmRiskOpen"));
    SetCaption(QStringLiteral("敞口类型维护"));
    // The queries belong to the form, so they live as long as the grid models and handlers that
    // use them.
    QrySet = Named(new TKWQuery(this), "QrySet");
    QryValue = Named(new TKWQuery(this), "QryValue");
    QryCheck = Named(new TKWQuery(this), "QryCheck");
    QryFree = Named(new TKWQuery(this), "QryFree");
    auto* root = new QVBoxLayout(Client());
    auto* split = new QSplitter(Qt::Vertical, Client());
    root->addWidget(split);

    auto* upper = Named(new QWidget(split), "tsSet");
    auto* uv = new QVBoxLayout(upper);
    SetInfoGrid = MakeDataGrid(upper, QStringLiteral("SetInfoGrid"));
    uv->addWidget(SetInfoGrid, 1);
    auto* setBar = new QHBoxLayout;
    btnAddSet = Button(upper, "btnAddSet", QStringLiteral("新增"));
    btnModifySet = Button(upper, "btnModifySet", QStringLiteral("修改"));
    btnDeleteSet = Button(upper, "btnDeleteSet", QStringLiteral("删除"));
    btnSetFields = Button(upper, "btnSetFields", QStringLiteral("字段选择"));
    btnSetPrint = Button(upper, "btnSetPrint", QStringLiteral("打印"));
    btnQuery = Button(upper, "btnQuery", QStringLiteral("查询(&S)"));
    setBar->addStretch();
    for (QPushButton* b : {btnAddSet, btnModifySet, btnDeleteSet, btnSetFields, btnSetPrint, btnQuery})
        setBar->addWidget(b);
    uv->addLayout(setBar);

    pgcValueClient = Named(new QTabWidget(split), "pgcValueClient");
    tsValue = Named(new QWidget(pgcValueClient), "tsValue");
    auto* vv = new QVBoxLayout(tsValue);
    ValueInfoGrid = MakeDataGrid(tsValue, QStringLiteral("ValueInfoGrid"));
    vv->addWidget(ValueInfoGrid, 1);
    auto* valueBar = new QHBoxLayout;
    btnShowUnchecked = Button(tsValue, "btnShowUnchecked", QStringLiteral("显示未复核"));
    // Being checkable, the button holds the choice between live amounts and waiting ones;
    // RefreshValues reads that state.
    btnShowUnchecked->setCheckable(true);
    btnValueFields = Button(tsValue, "btnValueFields", QStringLiteral("字段选择(&F)"));
    btnValuePrint = Button(tsValue, "btnValuePrint", QStringLiteral("打印(&P)"));
    btnImport = Button(tsValue, "btnImport", QStringLiteral("导入(&I)"));
    btnAddValue = Button(tsValue, "btnAddValue", QStringLiteral("新增(&A)"));
    btnModifyValue = Button(tsValue, "btnModifyValue", QStringLiteral("修改(&M)"));
    btnDeleteValue = Button(tsValue, "btnDeleteValue", QStringLiteral("删除(&D)"));
    btnValueClose = Button(tsValue, "btnValueClose", QStringLiteral("关闭(&X)"));
    valueBar->addWidget(btnShowUnchecked);
    valueBar->addStretch();
    for (QPushButton* b :
         {btnValueFields, btnValuePrint, btnImport, btnAddValue, btnModifyValue, btnDeleteValue, btnValueClose})
        valueBar->addWidget(b);
    vv->addLayout(valueBar);
    pgcValueClient->addTab(tsValue, QStringLiteral("正式表"));

    tsCheck = Named(new QWidget(pgcValueClient), "tsCheck");
    auto* cv = new QVBoxLayout(tsCheck);
    ValueCheckGrid = MakeDataGrid(tsCheck, QStringLiteral("ValueCheckGrid"));
    cv->addWidget(ValueCheckGrid, 1);
    auto* checkBar = new QHBoxLayout;
    btnCheckPass = Button(tsCheck, "btnCheckPass", QStringLiteral("复核通过"));
    btnCheckRefuse = Button(tsCheck, "btnCheckRefuse", QStringLiteral("复核拒绝"));
    chkInvalid = Named(new QCheckBox(QStringLiteral("显示无效的记录"), tsCheck), "chkInvalid");
    chkChecked = Named(new QCheckBox(QStringLiteral("显示已复核"), tsCheck), "chkChecked");
    chkRefused = Named(new QCheckBox(QStringLiteral("显示已拒绝"), tsCheck), "chkRefused");
    chkBySet = Named(new QCheckBox(QStringLiteral("按敞口类型显示"), tsCheck), "chkBySet");
    // Ticked before the toggled signal is connected further down, so this does not start a query.
    chkBySet->setChecked(true);
    btnCheckFields = Button(tsCheck, "btnCheckFields", QStringLiteral("字段选择(&F)"));
    btnCheckPrint = Button(tsCheck, "btnCheckPrint", QStringLiteral("打印(&P)"));
    btnCheckClose = Button(tsCheck, "btnCheckClose", QStringLiteral("关闭(&X)"));
    checkBar->addWidget(btnCheckPass);
    checkBar->addWidget(btnCheckRefuse);
    for (QCheckBox* c : {chkInvalid, chkChecked, chkRefused, chkBySet})
        checkBar->addWidget(c);
    checkBar->addStretch();
    for (QPushButton* b : {btnCheckFields, btnCheckPrint, btnCheckClose})
        checkBar->addWidget(b);
    cv->addLayout(checkBar);
    pgcValueClient->addTab(tsCheck, QStringLiteral("复核表"));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    SetClientSize(900, 600);

    dsSet = MakeRiskGridModel(QrySet, this);
    dsValue = MakeRiskGridModel(QryValue, this);
    dsCheck = MakeRiskGridModel(QryCheck, this);
    const std::pair<TDataGridModel*, QTableView*> grids[] = {
        {dsSet, SetInfoGrid}, {dsValue, ValueInfoGrid}, {dsCheck, ValueCheckGrid}};
    for (const auto& [model, grid] : grids) {
        TKwDataSet* list = model->DataSet();
        // An error while a cell's text is being fetched ends here and gives the same answer as a
        // field without special text, so that it does not escape into the painting of the grid.
        model->Text = [this](int, const QString& field, const QString& value) -> std::optional<QString> {
            try {
                return CellText(field, value);
            } catch (const KwError&) {
                return std::nullopt;
            }
        };
        // The model has to be set before the connection below, because setModel gives the view a
        // new selection model and a connection to the old one would go unheard.
        grid->setModel(model);
        QTableView* g = grid;
        // Keeps the data set on the row picked in the grid. Rows count from 0 and records from 1,
        // so row 4 is record 5. Comparing first avoids moving the data set to the record it
        // already stands on, which is the case when the data set made the move.
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [list](const QModelIndex& i) {
            if (i.isValid() && list->Active() && i.row() < list->RecordCount() && list->RecNo() != i.row() + 1)
                list->SetRecNo(i.row() + 1);
        });
    }
    // A new current set reloads the amounts, and the reviews too when their page is available.
    // Signals that arrive while the query is closed or updating are dropped, because the current
    // record can't be relied on then.
    connect(QrySet, &TKwDataSet::CurrentChanged, this, [this] {
        if (!QrySet->Active() || QrySet->IsUpdating())
            return;
        try {
            RefreshValues();
            if (!pgcValueClient->tabBar()->isHidden() && pgcValueClient->isTabVisible(1))
                RefreshReviews();
        } catch (const KwError& e) {
            WriteDebugLog(QStringLiteral("刷新敞口值出错：") + e.message());
            ShowErrorBox(QStringLiteral("刷新敞口值出错："));
        }
    });
    connect(QryValue, &TKwDataSet::CurrentChanged, this, [this] { UpdateButtons(); });
    connect(QryCheck, &TKwDataSet::CurrentChanged, this, [this] { UpdateButtons(); });

    connect(btnQuery, &QPushButton::clicked, this, &TfrmRiskOpen::btnQueryClick);
    connect(btnAddSet, &QPushButton::clicked, this, &TfrmRiskOpen::btnAddSetClick);
    connect(btnModifySet, &QPushButton::clicked, this, &TfrmRiskOpen::btnModifySetClick);
    connect(btnDeleteSet, &QPushButton::clicked, this, &TfrmRiskOpen::btnDeleteSetClick);
    connect(btnAddValue, &QPushButton::clicked, this, &TfrmRiskOpen::btnAddValueClick);
    connect(btnModifyValue, &QPushButton::clicked, this, &TfrmRiskOpen::btnModifyValueClick);
    connect(btnDeleteValue, &QPushButton::clicked, this, &TfrmRiskOpen::btnDeleteValueClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmRiskOpen::btnImportClick);
    connect(btnCheckPass, &QPushButton::clicked, this, &TfrmRiskOpen::btnCheckPassClick);
    connect(btnCheckRefuse, &QPushButton::clicked, this, &TfrmRiskOpen::btnCheckRefuseClick);
    // Each toggle loads the amounts again, since the state of the button changes the SQL and not
    // just the display.
    connect(btnShowUnchecked, &QPushButton::toggled, this, [this] { RefreshValues(); });
    for (QCheckBox* c : {chkInvalid, chkChecked, chkRefused, chkBySet})
        connect(c, &QCheckBox::toggled, this, [this] { RefreshReviews(); });
    for (QPushButton* b : {btnValueClose, btnCheckClose})
        connect(b, &QPushButton::clicked, this, [this] { reject(); });
    const std::pair<QPushButton*, QTableView*> choosers[] = {
        {btnSetFields, SetInfoGrid}, {btnValueFields, ValueInfoGrid}, {btnCheckFields, ValueCheckGrid}};
    for (const auto& [button, grid] : choosers) {
        // The lambda takes its own copy of the pointer, because the array is local and long gone
        // when the button is clicked.
        QTableView* g = grid;
        connect(button, &QPushButton::clicked, this, [g] { ShowColumnChooser(g, true, false); });
    }
    const std::pair<QPushButton*, QTableView*> printers[] = {
        {btnSetPrint, SetInfoGrid}, {btnValuePrint, ValueInfoGrid}, {btnCheckPrint, ValueCheckGrid}};
    for (const auto& [button, grid] : printers) {
        QTableView* g = grid;
        // The printer is created at the click, so it takes the grid and the caption as they are at
        // that moment.
        connect(button, &QPushButton::clicked, this, [this, g] {
            TGridPrinter printer;
            printer.DBGridEh = g;
            printer.Title = QStringList{Caption()};
            printer.Preview(this);
        });
    }
    // A double click acts as the modify button does, and only while that button is visible and
    // enabled. The limits set in UpdateButtons therefore hold for this way in as well; the amounts
    // grid below follows the same rule.
    connect(SetInfoGrid, &QTableView::doubleClicked, this, [this] {
        if (btnModifySet->isVisible() && btnModifySet->isEnabled())
            btnModifySetClick();
    });
    connect(ValueInfoGrid, &QTableView::doubleClicked, this, [this] {
        if (btnModifyValue->isVisible() && btnModifyValue->isEnabled())
            btnModifyValueClick();
    });
    connect(pgcValueClient, &QTabWidget::currentChanged, this, [this](int page) {
        // An earlier day's copy has no reviews to decide.
        if (FHistory && page != 0) {
            // Switching the page sends currentChanged again with page 0, and that inner run does
            // the refresh. Without the return this run would go on and load the reviews.
            pgcValueClient->setCurrentIndex(0);
            return;
        }
        if (page == 0)
            RefreshValues();
        else
            RefreshReviews();
    });
}

void TfrmRiskOpen::FormCreate()
{
    GetMenuRights(QStringLiteral("1702"), FMenuRights);
    GetCurrentOperatorNo(FOperatorNo);
    // A missing parameter counts as "0", so review is off unless it is set to "1".
    FReviewOn = GetSysParameterText(60068, QStringLiteral("0")).trimmed() == QLatin1String("1");
    // Right '3' allows editing and right '9' reviewing. The second counts only while review is on,
    // so with review off the review page stays hidden whatever the rights say.
    FEditRight = FMenuRights.contains(QLatin1Char('3'));
    FReviewRight = FReviewOn && FMenuRights.contains(QLatin1Char('9'));
    // A single page shows no tab.
    pgcValueClient->setTabVisible(1, FReviewRight);
    pgcValueClient->tabBar()->setVisible(FReviewRight);
    FHistory = false;
    btnShowUnchecked->setVisible(FReviewOn);
    // With review on, this sends toggled and runs RefreshValues before the sets are loaded.
    // SelectedSet copes with the closed query by returning an empty string, and the calls below
    // load the real list.
    btnShowUnchecked->setChecked(FReviewOn);
    // Must exist before RefreshSets, which asks it for the conditions. It is kept as long as the
    // form, so later queries use the same window.
    SetQuery = new TfrmRiskOpenSetQry(this);
    RefreshSets();
    UpdateButtons();
    pgcValueClient->setCurrentIndex(0);
    RefreshValues();
}

void TfrmRiskOpen::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    UpdateButtons();
}

void TfrmRiskOpen::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TKwForm::keyPressEvent(e);
}

// Turns a stored value into the text of its cell. No value in the return means the field has no
// special text; an empty string means the cell is to be blank.
std::optional<QString> TfrmRiskOpen::CellText(const QString& Field, const QString& v) const
{
    // Anything other than "0" reads as the account layer.
    if (IsField(Field, "C_LAYER"))
        return v == QLatin1String("0") ? QStringLiteral("0-全体有效") : QStringLiteral("1-账户层");
    // Layer id 0 stands for everyone. Other ids show the number and the name, so 12 becomes "12-"
    // followed by the fund's name.
    if (IsField(Field, "L_LAYER_ID")) {
        if (v.isEmpty())
            return v;
        return v.toLongLong() == 0 ? QStringLiteral("0-全体有效") : v + QLatin1Char('-') + FundName(v.toInt());
    }
    // Where no name is found, the operator number is shown, so the cell still tells who it was.
    if (IsField(Field, "L_MODIFY_OPERATOR") || IsField(Field, "L_INPUT_OPERATOR")) {
        QString name;
        if (!v.isEmpty())
            GetOperatorName(v, name);
        return name.isEmpty() ? v : name;
    }
    // Dates are stored as eight-digit numbers. A value of another length, such as "0" for no date,
    // leaves the cell blank; eight characters that do not make a date are shown as they are.
    if (Field.endsWith(QLatin1String("_DATE"))) {
        if (v.size() != 8)
            return QString();
        try {
            return QLocale().toString(DateFromInt(v.toInt()), QLocale::ShortFormat);
        } catch (const KwError&) {
            return v;
        }
    }
    // A number that is no time of day is shown as it is stored.
    if (Field.endsWith(QLatin1String("_TIME"))) {
        if (v.isEmpty())
            return v;
        try {
            return TimeFromInt(v.toInt()).toString(QStringLiteral("hh:mm:ss"));
        } catch (const KwError&) {
            return v;
        }
    }
    if (IsField(Field, "VC_INPUT_FLAG"))
        return InputFlagText(v);
    if (IsField(Field, "VC_CHECK_FLAG"))
        return CheckFlagText(v);
    if (IsField(Field, "EN_ASSET_VALUE"))
        return v.isEmpty() ? v : AmountText(v.toDouble());
    return std::nullopt;
}

// Opens a query with fresh text and binds and returns its record count, which callers use as an
// existence test. Errors go up to the caller, who knows which heading to show. Reusing a query
// this way discards its earlier result.
int TfrmRiskOpen::OpenSql(TKWQuery* Query, const QString& Text, const TSqlBinds& Binds)
{
    Query->Close();
    Query->SetSQLText(Text);
    for (const auto& [name, value] : Binds)
        Query->ParamByName(name).Value = value;
    Query->Open();
    return Query->RecordCount();
}

void TfrmRiskOpen::ExecStatements(const QStringList& Statements, const TSqlBinds& Binds)
{
    // The block rolls back and raises, so a refused write is never taken for done.
    QryFree->Close();
    // Each statement must bring its own semicolon, because the lines are joined with line breaks
    // alone. Two statements give a block of begin, the first, the second and the closing text, and
    // they succeed or fail together.
    QryFree->SetSQLText(QStringLiteral("begin\r\n") + Statements.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                        QString::fromLatin1(kBlockEnd));
    // The values shared by a window's statements: each block takes those it names.
    for (TKwParam& p : QryFree->Params())
        for (const auto& [name, value] : Binds)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                p.Value = value;
    // An error leaves through here. The callers catch it and return before their refresh, so the
    // lists and shared tables are reloaded after a committed block.
    QryFree->ExecSQL();
}

// Reads a field of the current set and returns an empty string when the query is closed or has no
// rows. Callers take the empty string as nothing selected, so they need no separate test of the
// query.
QString TfrmRiskOpen::SelectedSet(const char* Field) const
{
    if (!QrySet->Active() || QrySet->IsEmpty())
        return QString();
    return QrySet->FieldByName(QString::fromLatin1(Field)).AsString();
}

// Does for the amounts grid what SelectedSet does for the sets; the row may be live or, with
// waiting reviews shown, a proposal.
QString TfrmRiskOpen::SelectedValue(const char* Field) const
{
    if (!QryValue->Active() || QryValue->IsEmpty())
        return QString();
    return QryValue->FieldByName(QString::fromLatin1(Field)).AsString();
}

// Same rule for the review grid. The query stays closed for an operator without the review right,
// and the result is then empty.
QString TfrmRiskOpen::SelectedReview(const char* Field) const
{
    if (!QryCheck->Active() || QryCheck->IsEmpty())
        return QString();
    return QryCheck->FieldByName(QString::fromLatin1(Field)).AsString();
}

// ---- the lists -------------------------------------------------------------------------

void TfrmRiskOpen::RefreshSets()
{
    TSqlBinds binds;
    // Fills the binds and returns the matching SQL text. The text is appended right after "where 1
    // = 1", so it must be empty or begin with its own "and".
    const QString conditions = SetQuery->BuildConditions(binds);
    const QString status = FHistory ? QStringLiteral("'历史'") : QStringLiteral("'正常'");
    // The left join keeps sets whose last operator is no longer in toperator. The three places are
    // filled in one arg call, so a percent sign within the conditions is not taken for a place to
    // fill. In history mode the day of the set matters as well, which is why l_date is selected.
    const QString sql = QStringLiteral("select a.l_serial_no, a.l_date, a.c_layer, a.vc_name, a.l_modify_operator, "
                                       "a.l_modify_date, a.l_modify_time, %1 vc_status_flag, o.vc_operator_name "
                                       "from %2 a left join toperator o on o.l_operator_no = a.l_modify_operator "
                                       "where 1 = 1%3 order by a.l_serial_no")
                            .arg(status, FHistory ? QStringLiteral("thisriskopenset") : QStringLiteral("triskopenset"),
                                 conditions);
    try {
        OpenSql(QrySet, sql, binds);
        ArrangeColumns(SetInfoGrid, kSetColumns);
        // Shows the current record as selected; the grid counts from 0 and RecNo from 1.
        if (!QrySet->IsEmpty())
            SetInfoGrid->selectRow(QrySet->RecNo() - 1);
    } catch (const KwError& e) {
        Failed(QStringLiteral("获取敞口类型失败："), e, sql);
    }
    // Called outright and not left to the CurrentChanged handler, so that an empty list of sets
    // also clears the amounts. After a failed query the same call still runs.
    RefreshValues();
    UpdateButtons();
}

void TfrmRiskOpen::RefreshValues()
{
    // With no current set the number -1 is used, so the query still opens and the grid gets its
    // columns without showing another set's amounts.
    QString serial = SelectedSet("l_serial_no");
    if (serial.isEmpty())
        serial = QStringLiteral("-1");
    TSqlBinds binds{{QStringLiteral("serial"), serial.toLongLong()}};
    QString sql;
    if (FHistory) {
        // The history tables are read by set and day together, so the day of the selected set is
        // needed as a second key. Without it the amounts of other days would be mixed in.
        const QString day = SelectedSet("l_date");
        binds.emplace_back(QStringLiteral("day"), day.isEmpty() ? qint64(-1) : day.toLongLong());
        sql = QStringLiteral("select 0 l_input_no, a.l_serial_no, b.vc_name, a.l_layer_id, a.en_asset_value, "
                             "a.l_business_date, a.l_modify_operator, a.l_modify_date, a.l_modify_time, "
                             "'历史' vc_input_flag, '历史' vc_check_flag, a.l_date from thisriskopensetvalue a, "
                             "thisriskopenset b where a.l_serial_no = b.l_serial_no and a.l_date = b.l_date and "
                             "a.l_serial_no = :serial and a.l_date = :day order by l_layer_id");
    } else {
        // Waiting reviews are merged in only with review on and the button pressed; otherwise the
        // list holds live amounts alone.
        const bool pending = FReviewOn && btnShowUnchecked->isChecked();
        sql = QStringLiteral("select 0 l_input_no, a.l_serial_no, b.vc_name, a.l_layer_id, a.en_asset_value, "
                             "a.l_business_date, a.l_modify_operator, a.l_modify_date, a.l_modify_time, "
                             "'正常' vc_input_flag, '正常' vc_check_flag, a.l_date from triskopensetvalue a, "
                             "triskopenset b where a.l_serial_no = b.l_serial_no and a.l_serial_no = :serial");
        // A live row with a waiting review is left out and the proposal takes its place, so a
        // layer doesn't appear twice: with 100 live and 120 waiting, the list shows 120 with a
        // positive l_input_no. Proposed additions, which have no live row, come in through the
        // second select. A union matches columns by position, so both selects must keep the same
        // order.
        if (pending)
            sql += QStringLiteral(" and not exists (select 1 from tcheckriskopensetvalue v, tcheck c where "
                                  "v.l_input_no = c.l_input_no and c.c_check_flag = '1' and "
                                  "v.l_serial_no = a.l_serial_no and v.l_layer_id = a.l_layer_id) "
                                  "union all select v.l_input_no, v.l_serial_no, b.vc_name, v.l_layer_id, "
                                  "v.en_asset_value, v.l_business_date, c.l_input_operator, c.l_input_date, "
                                  "c.l_input_time, c.c_input_flag, c.c_check_flag, v.l_date "
                                  "from tcheckriskopensetvalue v, tcheck c, triskopenset b where "
                                  "v.l_input_no = c.l_input_no and c.c_check_flag = '1' and "
                                  "v.l_serial_no = b.l_serial_no and v.l_serial_no = :serial");
        // Added last, so that it sorts the whole union and not just one part.
        sql += QStringLiteral(" order by l_layer_id");
    }
    try {
        OpenSql(QryValue, sql, binds);
        ArrangeColumns(ValueInfoGrid, kValueColumns);
        if (!QryValue->IsEmpty())
            ValueInfoGrid->selectRow(0);
    } catch (const KwError& e) {
        Failed(QStringLiteral("获取敞口值失败："), e, sql);
    }
    UpdateButtons();
}

void TfrmRiskOpen::RefreshReviews()
{
    // Without the review right the query stays closed, which also leaves the pass and refuse
    // buttons disabled.
    if (!FReviewRight)
        return;
    // Waiting reviews are listed whatever the boxes say; each box adds a state. With chkChecked
    // alone ticked the list is '1','2'.
    QString states = QStringLiteral("'1'");
    if (chkInvalid->isChecked())
        states += QStringLiteral(",'4'");
    if (chkChecked->isChecked())
        states += QStringLiteral(",'2'");
    if (chkRefused->isChecked())
        states += QStringLiteral(",'3'");
    TSqlBinds binds;
    // The left join keeps reviews whose set has been deleted, with an empty name. An inner join
    // would drop them from the list.
    QString sql = QStringLiteral("select v.l_input_no, v.l_serial_no, b.vc_name, v.l_layer_id, v.en_asset_value, "
                                 "v.l_business_date, c.l_input_operator, c.c_input_flag vc_input_flag, "
                                 "c.c_check_flag vc_check_flag, c.l_input_date, c.l_input_time, v.l_date "
                                 "from tcheckriskopensetvalue v join tcheck c on v.l_input_no = c.l_input_no "
                                 "left join triskopenset b on b.l_serial_no = v.l_serial_no where c.c_check_flag in (") +
                  states + QLatin1Char(')');
    // Limits the list to the current set. With no set selected -1 is bound, so the list comes out
    // empty and does not fall back to all sets.
    if (chkBySet->isChecked()) {
        const QString serial = SelectedSet("l_serial_no");
        sql += QStringLiteral(" and v.l_serial_no = :serial");
        binds.emplace_back(QStringLiteral("serial"), serial.isEmpty() ? qint64(-1) : serial.toLongLong());
    }
    sql += QStringLiteral(" order by v.l_serial_no, c.c_check_flag, v.l_layer_id");
    try {
        OpenSql(QryCheck, sql, binds);
        ArrangeColumns(ValueCheckGrid, kCheckColumns);
        if (!QryCheck->IsEmpty())
            ValueCheckGrid->selectRow(0);
    } catch (const KwError& e) {
        Failed(QStringLiteral("获取敞口值复核表失败："), e, sql);
    }
    UpdateButtons();
}

// Works out the button states from the rights, the history flag and the rows loaded, so it has to
// run after each of these changes. It can be entered again through the signals it causes; each
// inner run ends because nothing is left to change.
void TfrmRiskOpen::UpdateButtons()
{
    const std::initializer_list<QWidget*> writers = {btnAddSet,      btnModifySet,   btnDeleteSet,     btnAddValue,
                                                     btnModifyValue, btnDeleteValue, btnShowUnchecked, btnImport};
    // History is for reading, so the editing buttons go off whatever the rights are.
    if (FHistory) {
        for (QWidget* w : writers)
            w->setEnabled(false);
        // If the button was pressed, this sends toggled, and RefreshValues calls this method
        // again; the second time the state is the same and no signal follows. The button stays
        // released after a return to the live data until the user presses it.
        btnShowUnchecked->setChecked(false);
        if (pgcValueClient->currentIndex() != 0)
            pgcValueClient->setCurrentIndex(0);
        return;
    }
    const bool sets = QrySet->Active() && !QrySet->IsEmpty();
    // Adding needs the edit right alone, while modifying and deleting also need a row to act on.
    btnAddSet->setEnabled(FEditRight);
    btnModifySet->setEnabled(FEditRight && sets);
    btnDeleteSet->setEnabled(FEditRight && sets);
    const bool values = QryValue->Active() && !QryValue->IsEmpty();
    // Enabled even with no set in the list; btnAddValueClick tests for the set and tells the user
    // to create one.
    btnAddValue->setEnabled(FEditRight);
    btnModifyValue->setEnabled(FEditRight && values);
    btnDeleteValue->setEnabled(FEditRight && values);
    btnImport->setEnabled(FEditRight);
    btnShowUnchecked->setEnabled(FReviewOn);
    // Any row enables both buttons. Whether this operator may decide this review is tested at the
    // click, in CheckReviewRow.
    const bool reviews = QryCheck->Active() && !QryCheck->IsEmpty();
    btnCheckPass->setEnabled(reviews);
    btnCheckRefuse->setEnabled(reviews);
}

// ---- sets ------------------------------------------------------------------------------

void TfrmRiskOpen::btnQueryClick()
{
    if (SetQuery->exec() != QDialog::Accepted)
        return;
    // Taken over only after the window was accepted, so a cancelled query leaves the current view
    // and its limits as they were.
    FHistory = SetQuery->History;
    RefreshSets();
}

void TfrmRiskOpen::btnAddSetClick()
{
    TfrmRiskOpenSetInput input(this);
    input.PrepareNew();
    if (input.exec() != QDialog::Accepted)
        return;
    const QString name = input.edtName->text().trimmed();
    const QString layer = input.Layer();
    QString statement;
    try {
        QVariant serial;
        // The number is drawn before the insert because the operation log needs it too. A sequence
        // does not take a number back, so a failed insert leaves a gap in the numbering.
        SelectSqlValue(QStringLiteral("select SeqRiskAssetValueId.nextval from dual"), 0, serial);
        // The day and the time come from database functions and not from this computer's clock.
        statement = QStringLiteral("insert into triskopenset (l_serial_no, l_date, c_layer, vc_name, l_modify_operator, "
                                   "l_modify_date, l_modify_time) values (:serial, sf_init_date, :layer, :name, :op, "
                                   "sf_init_date, sf_get_inttime);");
        ExecStatements({statement}, {{QStringLiteral("serial"), serial.toLongLong()},
                                     {QStringLiteral("layer"), layer},
                                     {QStringLiteral("name"), name},
                                     {QStringLiteral("op"), FOperatorNo.toLongLong()}});
        WriteOperationLog(5, QStringLiteral("增加敞口类型"),
                          QStringLiteral("敞口序号:%1,层次:%2,敞口名称:%3").arg(serial.toString(), layer, name));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("写入敞口类型失败：") + e.message() + QStringLiteral("\r\n") + statement);
        ShowErrorBox(QStringLiteral("写入敞口类型失败！") + e.message());
        return;
    }
    RefreshSharedTable(QStringLiteral("Triskopenset"));
    RefreshSets();
}

void TfrmRiskOpen::btnModifySetClick()
{
    const QString serial = SelectedSet("l_serial_no");
    if (serial.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要修改的敞口类型！"));
        return;
    }
    const QString oldName = SelectedSet("vc_name");
    TfrmRiskOpenSetInput input(this);
    // The old name is kept in a variable for the log, which records the change as old-->new.
    input.PrepareEdit(serial, SelectedSet("c_layer"), oldName);
    if (input.exec() != QDialog::Accepted)
        return;
    const QString name = input.edtName->text().trimmed();
    // Only the name and the change marks are written. The layer kind stays as created, so the
    // amounts already stored under the set still fit it.
    const QString statement = QStringLiteral("update triskopenset set vc_name = :name, l_modify_operator = :op, "
                                             "l_modify_date = sf_init_date, l_modify_time = sf_get_inttime "
                                             "where l_serial_no = :serial;");
    try {
        ExecStatements({statement}, {{QStringLiteral("name"), name},
                                     {QStringLiteral("op"), FOperatorNo.toLongLong()},
                                     {QStringLiteral("serial"), serial.toLongLong()}});
        WriteOperationLog(5, QStringLiteral("修改敞口类型"),
                          QStringLiteral("敞口序号:%1,敞口名称:%2-->%3").arg(serial, oldName, name));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("修改敞口类型失败：") + e.message() + QStringLiteral("\r\n") + statement);
        ShowErrorBox(QStringLiteral("修改敞口类型失败！") + e.message());
        return;
    }
    RefreshSharedTable(QStringLiteral("Triskopenset"));
    RefreshSharedTable(QStringLiteral("Triskopensetvalue"));
    RefreshSets();
}

void TfrmRiskOpen::btnDeleteSetClick()
{
    if (!QrySet->Active())
        return;
    const QString serial = SelectedSet("l_serial_no");
    if (serial.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要删除的记录！"));
        return;
    }
    const TSqlBinds binds{{QStringLiteral("serial"), serial.toLongLong()}};
    QStringList layers;
    try {
        // Parameters of type 'F' hold the set number as text, so the bind is the string and not
        // the number. One hit means a risk rule uses the set, and the deletion ends here.
        if (OpenSql(QryFree,
                    QStringLiteral("select 1 from triskcontrolparam where c_param_type = 'F' and "
                                   "vc_param_value = :serial_text"),
                    {{QStringLiteral("serial_text"), serial}}) > 0) {
            ShowMessageBox(QStringLiteral("此敞口有风控设置使用，不可以删除！"));
            return;
        }
        // Asked only with review on. Waiting proposals have to be settled first, as they refer to
        // the set about to go.
        if (FReviewOn && OpenSql(QryFree,
                                 QStringLiteral("select 1 from tcheckriskopensetvalue v, tcheck c where v.l_input_no = "
                                                "c.l_input_no and c.c_check_flag = '1' and v.l_serial_no = :serial"),
                                 binds) > 0) {
            ShowMessageBox(QStringLiteral("此敞口存在待复核敞口值，不可以删除！"));
            return;
        }
        // The layers are read now because the log names them and their rows will be gone after the
        // delete.
        OpenSql(QryFree, QStringLiteral("select l_layer_id from triskopensetvalue where l_serial_no = :serial"), binds);
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
            layers << QryFree->Fields(0).AsString();
        QryFree->Close();
    } catch (const KwError& e) {
        ShowMessageBox(Caption() + QStringLiteral("\r\n error message:") + e.message());
        return;
    }
    // Asked after the checks, so the user is not made to confirm a deletion that would then be
    // turned down.
    if (!ShowYesNoBox(2, QStringLiteral("删除此敞口将删除敞口值表中所有与之相关的记录，要继续吗？")))
        return;
    // Amounts go before their set, and reviews still waiting become invalid ('4'). Such reviews
    // can be left over when review has been switched off, since the check above is skipped then.
    // All three statements share one block, so a failure keeps the set and its amounts.
    const QStringList statements = {
        QStringLiteral("delete from triskopensetvalue where l_serial_no = :serial;"),
        QStringLiteral("delete from triskopenset where l_serial_no = :serial;"),
        QStringLiteral("update tcheck set c_check_flag = '4' where c_check_flag = '1' and l_input_no in "
                       "(select l_input_no from tcheckriskopensetvalue where l_serial_no = :serial);")};
    try {
        ExecStatements(statements, binds);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("删除敞口类型出错：") + e.message() + QStringLiteral("\r\n") +
                      statements.join(QStringLiteral("\r\n")));
        ShowMessageBox(Caption() + QStringLiteral("\r\n error message:") + e.message() + QStringLiteral("\r\nsql is:") +
                       statements.join(QStringLiteral("\r\n")));
        return;
    }
    // Logged after the block has committed, with the layers collected beforehand.
    WriteOperationLog(5, QStringLiteral("删除敞口类型"),
                      QStringLiteral("敞口序号:%1,层次值:%2").arg(serial, layers.join(QLatin1Char(','))));
    RefreshSharedTable(QStringLiteral("Triskopenset"));
    RefreshSharedTable(QStringLiteral("Triskopensetvalue"));
    RefreshSets();
}

// ---- amounts ---------------------------------------------------------------------------

QString TfrmRiskOpen::WaitingReview(const QString& SerialNo, const QString& LayerId)
{
    // Returns the number of the waiting review for this set and layer, or an empty string if there
    // is none. It uses QryFree and so ends any result still open there. A database error is passed
    // on, so the calls stand inside the callers' try blocks.
    OpenSql(QryFree, kCheckRow,
            {{QStringLiteral("serial"), SerialNo.toLongLong()}, {QStringLiteral("layer"), LayerId.toLongLong()}});
    const QString no = QryFree->IsEmpty() ? QString() : QryFree->Fields(0).AsString();
    QryFree->Close();
    return no;
}

void TfrmRiskOpen::btnAddValueClick()
{
    const QString serial = SelectedSet("l_serial_no");
    const QString setLayer = SelectedSet("c_layer");
    if (serial.isEmpty() || setLayer.isEmpty()) {
        ShowMessageBox(QStringLiteral("还没有敞口，请先设置相应的敞口！"));
        return;
    }
    TfrmRiskOpenValueInput input(this);
    // A new amount starts without an old value and with the system date as its business date.
    input.Prepare(true, serial, setLayer, QString(), QString::number(GetSystemDate()));
    if (input.exec() != QDialog::Accepted)
        return;
    const QString layer = input.LayerId();
    // A whole-company set holds one amount, for layer id 0.
    const bool company = setLayer == QLatin1String("0");
    // The first two entries must remain serial and layer, because the existence test below takes
    // them by position. An empty layer is bound as null. The amount is rounded to two decimals:
    // 12.346 becomes 1234.6, then 1235, then 12.35.
    const TSqlBinds binds{{QStringLiteral("serial"), serial.toLongLong()},
                          {QStringLiteral("layer"), layer.isEmpty() ? QVariant() : QVariant(layer.toLongLong())},
                          {QStringLiteral("amount"), std::round(input.Amount() * 100) / 100},
                          {QStringLiteral("op"), FOperatorNo.toLongLong()},
                          {QStringLiteral("business_date"), input.BusinessDate()}};
    QStringList statements;
    try {
        // Keeps account layers out of a whole-company set.
        if (company && layer != QLatin1String("0")) {
            ShowMessageBox(QStringLiteral("层次为“0-全体有效”的只能对应一条敞口值记录！"));
            return;
        }
        // For a whole-company set any stored amount is one too many; for an account set only an
        // amount for the same layer is.
        const int existing = OpenSql(QryFree,
                                     company
                                         ? QStringLiteral("select 1 from triskopensetvalue where l_serial_no = :serial")
                                         : QStringLiteral("select 1 from triskopensetvalue where l_serial_no = :serial and "
                                                          "l_layer_id = :layer"),
                                     {binds[0], binds[1]});
        QryFree->Close();
        if (existing > 0) {
            ShowMessageBox(company ? QStringLiteral("层次为“0-全体有效”的只能对应一条敞口值记录！")
                                   : QStringLiteral("该层次值已经存在！"));
            return;
        }
        // The test above sees live rows alone. A proposed addition has no live row until it is
        // passed, so it is looked for separately; otherwise two additions for one layer could wait
        // side by side.
        if (FReviewOn && !WaitingReview(serial, layer).isEmpty()) {
            ShowMessageBox(QStringLiteral("该层次值已经存在待复核！"));
            return;
        }
        if (FReviewOn) {
            // The number is drawn before the block runs, because both inserts need the same one.
            QVariant no;
            SelectSqlValue(QStringLiteral("select SeqCheckInputNo.nextval from dual"), 0, no);
            // The shared binds are constant, so the review number goes into a copy.
            TSqlBinds withNo = binds;
            withNo.emplace_back(QStringLiteral("input_no"), no.toLongLong());
            statements = NewReviewStatements(QLatin1Char('1'), false);
            ExecStatements(statements, withNo);
            ShowMessageBox(QStringLiteral("敞口值已添加，需要复核！"));
        } else {
            statements = {QStringLiteral("insert into triskopensetvalue (l_serial_no, l_layer_id, en_asset_value, "
                                         "l_modify_operator, l_date, l_modify_date, l_modify_time, l_business_date) "
                                         "values (:serial, :layer, :amount, :op, sf_init_date, sf_init_date, "
                                         "sf_get_inttime, :business_date);")};
            ExecStatements(statements, binds);
            // A direct write is logged here. On the review path the entry is made by
            // btnCheckPassClick, when the amount really changes.
            WriteOperationLog(
                5, QStringLiteral("增加敞口值"),
                QStringLiteral("敞口序号:%1,层次值:%2,敞口值:%3").arg(serial, layer, AmountText(input.Amount())));
        }
    } catch (const KwError& e) {
        Failed(QStringLiteral("添加敞口值失败："), e, statements.join(QStringLiteral("\r\n")));
        return;
    }
    RefreshSharedTable(QStringLiteral("Triskopensetvalue"));
    RefreshValues();
}

void TfrmRiskOpen::btnModifyValueClick()
{
    const QString serial = SelectedValue("l_serial_no"), layer = SelectedValue("l_layer_id");
    const QString oldAmount = SelectedValue("en_asset_value");
    if (serial.isEmpty() || layer.isEmpty() || oldAmount.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要修改的敞口值！"));
        return;
    }
    const QString inputNo = SelectedValue("l_input_no");
    // A positive number means the selected row is itself a waiting review; live rows are selected
    // with 0.
    const bool pendingRow = inputNo.toLongLong() > 0;
    TfrmRiskOpenValueInput input(this);
    input.Prepare(false, serial, layer, oldAmount, SelectedValue("l_business_date"));
    if (input.exec() != QDialog::Accepted)
        return;
    TSqlBinds binds{{QStringLiteral("serial"), serial.toLongLong()},
                    {QStringLiteral("layer"), layer.toLongLong()},
                    {QStringLiteral("amount"), std::round(input.Amount() * 100) / 100},
                    {QStringLiteral("op"), FOperatorNo.toLongLong()},
                    {QStringLiteral("business_date"), input.BusinessDate()}};
    QStringList statements;
    // The waiting review takes the new values; a waiting delete so becomes a waiting modify.
    const QStringList overwrite = {
        QStringLiteral("update tcheckriskopensetvalue set en_asset_value = :amount, l_modify_operator = :op, "
                       "l_modify_date = sf_init_date, l_modify_time = sf_get_inttime, l_business_date = :business_date "
                       "where l_input_no = :input_no;"),
        QStringLiteral("update tcheck set l_input_date = sf_init_date, l_input_time = sf_get_inttime, "
                       "l_input_operator = :op, c_input_flag = decode(c_input_flag, '2', '3', c_input_flag), "
                       "c_check_flag = '1' where l_input_no = :input_no;")};
    try {
        if (FReviewOn) {
            // A selected proposal brings its own review number. For a live row the database is
            // asked, because a review may be waiting even when the list does not show such rows.
            QString waiting = pendingRow ? inputNo : WaitingReview(serial, layer);
            if (waiting.isEmpty()) {
                QVariant no;
                SelectSqlValue(QStringLiteral("select SeqCheckInputNo.nextval from dual"), 0, no);
                binds.emplace_back(QStringLiteral("input_no"), no.toLongLong());
                // Flag '3' with the typed values. The live amount stays in force until the review
                // is passed.
                statements = NewReviewStatements(QLatin1Char('3'), false);
            } else {
                // The question is for a user who picked a live row and so has not seen the waiting
                // values. A selected proposal is overwritten without asking. Answering no leaves
                // before anything is written.
                if (!pendingRow &&
                    !ShowYesNoBox(2, QStringLiteral("已存在该敞口值未复核记录,将被覆盖!\r\n确实要修改选中的敞口值记录吗?")))
                    return;
                binds.emplace_back(QStringLiteral("input_no"), waiting.toLongLong());
                // A waiting addition keeps its flag '1', as there is no live row yet that a
                // modification could update. The review also takes the current operator as its
                // author, so CheckReviewRow will not let that operator decide it.
                statements = overwrite;
            }
            ExecStatements(statements, binds);
            ShowMessageBox(QStringLiteral("敞口值已修改，需要复核！"));
        } else {
            // Without review the live row changes at once, found by set and layer.
            statements = {QStringLiteral("update triskopensetvalue set en_asset_value = :amount, l_modify_operator = :op, "
                                         "l_modify_date = sf_init_date, l_modify_time = sf_get_inttime, "
                                         "l_business_date = :business_date where l_serial_no = :serial and "
                                         "l_layer_id = :layer;")};
            ExecStatements(statements, binds);
            WriteOperationLog(5, QStringLiteral("修改敞口值"),
                              QStringLiteral("敞口序号:%1,层次值:%2,敞口值:%3-->%4")
                                  .arg(serial, layer, oldAmount, AmountText(input.Amount())));
        }
    } catch (const KwError& e) {
        Failed(QStringLiteral("修改敞口值失败："), e, statements.join(QStringLiteral("\r\n")));
        return;
    }
    RefreshSharedTable(QStringLiteral("Triskopensetvalue"));
    RefreshValues();
}

void TfrmRiskOpen::btnDeleteValueClick()
{
    const QString serial = SelectedValue("l_serial_no"), layer = SelectedValue("l_layer_id");
    const QString amount = SelectedValue("en_asset_value");
    if (serial.isEmpty() || layer.isEmpty() || amount.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要修改的敞口值！"));
        return;
    }
    const QString inputNo = SelectedValue("l_input_no");
    const bool pendingRow = inputNo.toLongLong() > 0;
    TSqlBinds binds{{QStringLiteral("serial"), serial.toLongLong()},
                    {QStringLiteral("layer"), layer.toLongLong()},
                    {QStringLiteral("op"), FOperatorNo.toLongLong()}};
    // Withdraws a waiting review by setting it to invalid. It does not touch triskopensetvalue, so
    // a live amount stays in force.
    const QString supersede = QStringLiteral("update tcheck set l_input_operator = :op, c_input_flag = '2', "
                                             "c_check_flag = '4' where l_input_no = :input_no;");
    QStringList statements;
    try {
        if (FReviewOn) {
            const QString waiting = pendingRow ? inputNo : WaitingReview(serial, layer);
            // With nothing waiting, the deletion becomes a proposal of its own, and the live row
            // stays until that is passed.
            if (waiting.isEmpty()) {
                QVariant no;
                SelectSqlValue(QStringLiteral("select SeqCheckInputNo.nextval from dual"), 0, no);
                binds.emplace_back(QStringLiteral("input_no"), no.toLongLong());
                // The proposal copies the live amount, so the reviewer sees what would be removed.
                statements = NewReviewStatements(QLatin1Char('2'), true);
                ExecStatements(statements, binds);
                ShowMessageBox(QStringLiteral("敞口值已删除，需要复核！"));
            } else {
                // The wording depends on the row picked: for a live row the user first learns that
                // a review is waiting. Yes withdraws that review alone; removing the live amount
                // takes a second delete, which then finds nothing waiting and makes a proposal.
                if (!ShowYesNoBox(2, pendingRow ? QStringLiteral("确定要删除此该待复核记录？")
                                                : QStringLiteral("该记录存在待复核记录，确定要删除此该待复核记录？")))
                    return;
                binds.emplace_back(QStringLiteral("input_no"), waiting.toLongLong());
                statements = {supersede};
                ExecStatements(statements, binds);
                ShowMessageBox(QStringLiteral("敞口值复核记录已删除！"));
            }
        } else {
            statements = {
                QStringLiteral("delete from triskopensetvalue where l_serial_no = :serial and l_layer_id = :layer;")};
            ExecStatements(statements, binds);
            WriteOperationLog(5, QStringLiteral("删除敞口值"),
                              QStringLiteral("敞口序号:%1,层次值:%2,敞口值:%3").arg(serial, layer, amount));
            // Stands in this branch because only here has the live table changed.
            RefreshSharedTable(QStringLiteral("Triskopensetvalue"));
        }
    } catch (const KwError& e) {
        Failed(QStringLiteral("删除敞口值失败："), e, statements.join(QStringLiteral("\r\n")));
        return;
    }
    RefreshValues();
}

void TfrmRiskOpen::btnImportClick()
{
    TfrmRiskOpenSetImp import(this);
    import.exec();
}

// ---- reviews ---------------------------------------------------------------------------

bool TfrmRiskOpen::CheckReviewRow()
{
    // An empty key field means no usable row is selected. The flag is included since
    // btnCheckPassClick chooses its action by it.
    if (SelectedReview("l_layer_id").isEmpty() || SelectedReview("l_serial_no").isEmpty() ||
        SelectedReview("en_asset_value").isEmpty() || SelectedReview("vc_input_flag").isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要复核的记录！"));
        return false;
    }
    // With the boxes ticked the list also shows decided and invalid reviews, so the state has to
    // be tested here.
    if (SelectedReview("vc_check_flag") != QLatin1String("1")) {
        ShowMessageBox(QStringLiteral("该记录已经复核！"));
        return false;
    }
    // Keeps entry and decision with two different people. The rule covers refusing as well as
    // passing, because both handlers start with this method.
    if (SelectedReview("l_input_operator") == FOperatorNo) {
        ShowMessageBox(QStringLiteral("不允许复核自己的内容."));
        return false;
    }
    return true;
}

void TfrmRiskOpen::btnCheckPassClick()
{
    if (!CheckReviewRow())
        return;
    // This is the stored code. CellText changes what the cell displays and not the field, so
    // comparing with "1" to "3" works.
    const QString flag = SelectedReview("vc_input_flag");
    const TSqlBinds binds{{QStringLiteral("input_no"), SelectedReview("l_input_no").toLongLong()},
                          {QStringLiteral("op"), FOperatorNo.toLongLong()}};
    QString apply, caption;
    if (flag == QLatin1String("1")) {
        // The new live row names the operator who entered the amount; the reviewer is recorded in
        // tcheck below.
        apply = QStringLiteral("insert into triskopensetvalue (l_serial_no, l_layer_id, en_asset_value, "
                               "l_modify_operator, l_date, l_modify_date, l_modify_time, l_business_date) "
                               "select v.l_serial_no, v.l_layer_id, v.en_asset_value, c.l_input_operator, sf_init_date, "
                               "sf_init_date, sf_get_inttime, v.l_business_date from tcheckriskopensetvalue v, tcheck c "
                               "where v.l_input_no = c.l_input_no and v.l_input_no = :input_no;");
        caption = QStringLiteral("复核通过增加敞口值");
    } else if (flag == QLatin1String("2")) {
        // Set and layer come from the proposal through the review number, so no further binds are
        // needed. If the live row is already gone, nothing is deleted and the review still counts
        // as passed.
        apply = QStringLiteral("delete from triskopensetvalue where exists (select 1 from tcheckriskopensetvalue v "
                               "where v.l_input_no = :input_no and v.l_serial_no = triskopensetvalue.l_serial_no and "
                               "v.l_layer_id = triskopensetvalue.l_layer_id);");
        caption = QStringLiteral("复核通过删除敞口值");
    } else if (flag == QLatin1String("3")) {
        // Pattern for a subquery that fetches one column of this review. It is filled three times,
        // for amount, author and business date.
        const QString of = QStringLiteral("(select %1 from tcheckriskopensetvalue v, tcheck c where v.l_input_no = "
                                          "c.l_input_no and v.l_input_no = :input_no)");
        // The exists condition limits the update to the live row the review is about; without it
        // each row of the table would take the new amount.
        apply = QStringLiteral("update triskopensetvalue set en_asset_value = %1, l_modify_operator = %2, "
                               "l_modify_date = sf_init_date, l_modify_time = sf_get_inttime, l_business_date = %3 "
                               "where exists (select 1 from tcheckriskopensetvalue v where v.l_input_no = :input_no "
                               "and v.l_serial_no = triskopensetvalue.l_serial_no and "
                               "v.l_layer_id = triskopensetvalue.l_layer_id);")
                    .arg(of.arg(QStringLiteral("v.en_asset_value")), of.arg(QStringLiteral("c.l_input_operator")),
                         of.arg(QStringLiteral("v.l_business_date")));
        caption = QStringLiteral("复核通过修改敞口值");
    } else {
        // An unknown flag ends here, before anything is written, so the review stays waiting.
        ShowErrorBox(QStringLiteral("敞口值复核通过操作失败：未知的复核操作类型！"));
        return;
    }
    // The change and the state '2' are in one block, so the review does not count as passed if
    // applying it failed.
    const QStringList statements = {
        apply, QStringLiteral("update tcheck set l_check_date = sf_init_date, l_check_time = sf_get_inttime, "
                              "l_check_operator = :op, c_check_flag = '2' where l_input_no = :input_no;")};
    try {
        ExecStatements(statements, binds);
    } catch (const KwError& e) {
        Failed(QStringLiteral("敞口值复核通过操作失败："), e, statements.join(QStringLiteral("\r\n")));
        return;
    }
    // Must come before RefreshReviews: the log text reads the selected review, and after the
    // refresh another row may be selected.
    WriteOperationLog(5, caption,
                      QStringLiteral("复核序号:%1,敞口序号:%2,层次值:%3,敞口值:%4")
                          .arg(SelectedReview("l_input_no"), SelectedReview("l_serial_no"), SelectedReview("l_layer_id"),
                               SelectedReview("en_asset_value")));
    RefreshSharedTable(QStringLiteral("Triskopensetvalue"));
    RefreshReviews();
    ShowMessageBox(QStringLiteral("成功") + caption);
}

void TfrmRiskOpen::btnCheckRefuseClick()
{
    if (!CheckReviewRow())
        return;
    // Refusing changes the state alone. The live amount stays as it was, so no shared table needs
    // a refresh, and a new proposal for the layer is possible because only state '1' counts as
    // waiting.
    const QStringList statements = {QStringLiteral(
        "update tcheck set l_check_date = sf_init_date, l_check_time = sf_get_inttime, l_check_operator = :op, "
        "c_check_flag = '3' where l_input_no = :input_no;")};
    try {
        ExecStatements(statements, {{QStringLiteral("input_no"), SelectedReview("l_input_no").toLongLong()},
                                    {QStringLiteral("op"), FOperatorNo.toLongLong()}});
    } catch (const KwError& e) {
        Failed(QStringLiteral("敞口值复核拒绝失败："), e, statements.join(QStringLiteral("\r\n")));
        return;
    }
    // The refused review leaves the list now, unless chkRefused is ticked.
    RefreshReviews();
    ShowMessageBox(QStringLiteral("成功拒绝复核敞口值！"));
}

}  // namespace risk
