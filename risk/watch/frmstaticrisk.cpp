/*
 * Runs the static risk check and shows its findings in a grid. CalculateStaticRisk gathers the
 * checked risk types and accounts or products, draws a check number, calls the risk service under
 * that number, then has QueryResults read the rows stored for it. The advanced query goes straight
 * to QueryResults, taking its conditions from the dialog held in QrySet. The grid keeps raw codes;
 * the callbacks set in setupUi turn them into text and colour cell by cell. checkNo_ ties a
 * calculation to its rows, and flags_ caches per-rule settings until the next query.
 */
#include "risk/watch/frmstaticrisk.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/risk/showriskset.h"
#include "framework/data/common/refnames.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/dimensions/riskgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace risk {

namespace {

// Holds the registered monitor window without owning it. QPointer turns null when the window is
// destroyed, so a caller gets null instead of a dangling pointer and must test for it.
QPointer<TfrmStaticRisk>& Current()
{
    static QPointer<TfrmStaticRisk> current;
    return current;
}

// Ties the wait cursor to a scope, so an early return or an exception still restores it. Qt stacks
// override cursors, so each set needs exactly one restore.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int tag = 0)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("Tag", tag);
    return b;
}

// Splits a yyyymmdd number by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A
// number that is no real date, such as 0, yields an invalid QDate, which CellText tests for.
QDate DateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// Tree node checks live in the check state: unchecked is state 1, checked state 2.
int NodeState(const QTreeWidgetItem* item)
{
    return item->checkState(0) == Qt::Checked ? 2 : 1;
}
// State 2 checks the node; any other value unchecks it. Together with NodeState this gives the
// numbers 1 and 2 that the flip "state % 2 + 1" relies on.
void SetNodeState(QTreeWidgetItem* item, int state)
{
    item->setCheckState(0, state == 2 ? Qt::Checked : Qt::Unchecked);
}

// Adds one checkable, unchecked top-level node. The id is padded or cut to six characters for the
// label, so 42 becomes "42" plus four spaces before the name, while 1234567 would show as 123456.
// The full id is kept in Qt::UserRole, and CalculateStaticRisk reads it from there, never from the
// label.
void AddNode(QTreeWidget* tree, int id, const QString& name)
{
    auto* item = new QTreeWidgetItem(tree);
    item->setText(0, QString::number(id).leftJustified(6, QLatin1Char(' '), true) + name);
    item->setData(0, Qt::UserRole, id);
    item->setData(0, Qt::UserRole + 1, 1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    SetNodeState(item, 1);
}

// Column list that QueryResults applies to the grid after each successful open. The names must
// match fields of the select built there. Several columns marked as not shown still have their
// codes translated in CellText, so they read properly if they are made visible.
const TDataGridColumn kColumns[] = {
    {.field = "c_warn_operation", .title = "触警操作"},
    {.field = "c_layer", .title = "控制层次"},
    {.field = "l_fact_layer_id", .title = "层次名称"},
    {.field = "c_risk_type", .title = "风控类型"},
    {.field = "c_risk_subtype", .title = "风控子类"},
    {.field = "vc_risk_summary", .title = "风控说明"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "VC_INTER_CODE", .title = "证券内码", .shown = false},
    {.field = "vc_international_code", .title = "ISIN", .shown = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "c_market_no", .title = "交易市场"},
    {.field = "c_warn_level", .title = "触警级别"},
    {.field = "vc_setvalue", .title = "设置值"},
    {.field = "vc_value", .title = "实际值"},
    {.field = "VC_RESULT_MESSAGE", .title = "备注"},
    {.field = "l_risk_serial_no", .title = "风控编号"},
    {.field = "c_check_type", .title = "检查方式"},
    {.field = "l_date", .title = "日期"},
    {.field = "vc_fund_code", .title = "基金代码", .shown = false},
    {.field = "c_risk_grade", .title = "风险等级", .shown = false},
    {.field = "c_control_type", .title = "控制方式", .shown = false},
    {.field = "c_invest_type", .title = "投资类型", .shown = false},
    {.field = "c_fund_collect", .title = "基金汇总", .shown = false},
    {.field = "c_stock_collect", .title = "证券汇总", .shown = false},
};

// Translates a code through a short list, first match winning. A code not in the list comes back
// unchanged, so a new value shows up as itself instead of as a blank cell.
QString Coded(const QString& v, std::initializer_list<std::pair<const char*, const char*>> codes)
{
    for (const auto& [code, text] : codes)
        if (v == QLatin1String(code))
            return QString::fromUtf8(text);
    // For example, with the pairs 0 and 1 a value of "7" is returned as "7".
    return v;
}

}  // namespace

TfrmStaticRisk* CurrentStaticRiskWindow()
{
    return Current().data();
}

// Registers the window, replacing whatever was registered before. Passing null clears the entry;
// nothing is deleted here.
void SetCurrentStaticRiskWindow(TfrmStaticRisk* Window)
{
    Current() = Window;
}

// Returns the refusal text for a date range, or an empty string when the range is acceptable. The
// arguments are yyyymmdd numbers, so plain integer comparison follows the calendar.
QString CheckRiskLogDates(int Begin, int End, int BusinessDate)
{
    if (Begin > BusinessDate || End > BusinessDate)
        return QStringLiteral("查询日期不能超过当前日期！");
    if (Begin > End)
        return QStringLiteral("开始日期不能超过结束日期！");
    // The business date may be queried only on its own. With a business date of 20240510, the
    // range 20240508 to 20240510 is refused, 20240510 to 20240510 passes, and so does 20240507 to
    // 20240509.
    if ((Begin == BusinessDate || End == BusinessDate) && Begin != End)
        return QStringLiteral("不能同时查询历史及当前数据！");
    return QString();
}

// ---- the condition dialog --------------------------------------------------------------

TfrmRiskLogQrySet::TfrmRiskLogQrySet(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmRiskLogQrySet::setupUi()
{
    setObjectName(QStringLiteral("frmRiskLogQrySet"));
    SetCaption(QStringLiteral("查询设置"));
    auto* root = new QVBoxLayout(Client());
    lblHeader = new QLabel(QStringLiteral("查询设置\n设置风控监控的查询条件"), Client());
    root->addWidget(lblHeader);
    // Adds one line of the form: a label and a control that takes the remaining width.
    auto row = [&](const QString& label, QWidget* w) {
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(label, Client()));
        h->addWidget(w, 1);
        root->addLayout(h);
    };
    ckcboOper = new Tkwcheckcombo(Client());
    ckcboOper->setObjectName(QStringLiteral("ckcboOper"));
    {
        // If the dictionary store is not available the list stays empty; no operation can then be
        // ticked, and QueryResults adds no condition for it.
        QStringList items;
        TMemStoreRef<IDictionary> dict("Dictionary");
        if (dict.get())
            dict->FillItems(items, 11006);
        ckcboOper->SetItems(items);
    }
    row(QStringLiteral("触警操作:"), ckcboOper);
    auto* rg = new QGroupBox(Client());
    rg->setObjectName(QStringLiteral("rgCheckNo"));
    auto* rgl = new QHBoxLayout(rg);
    rbCurrent = new QRadioButton(QStringLiteral("查询当前计算结果"), rg);
    rbCurrent->setObjectName(QStringLiteral("rbCurrent"));
    rbDayEnd = new QRadioButton(QStringLiteral("查询日结调用结果"), rg);
    rbDayEnd->setObjectName(QStringLiteral("rbDayEnd"));
    rgl->addWidget(rbCurrent);
    rgl->addWidget(rbDayEnd);
    root->addWidget(rg);
    dtBegin = new TKwDateTimePicker(Client());
    dtBegin->setObjectName(QStringLiteral("dtBegin"));
    dtEnd = new TKwDateTimePicker(Client());
    dtEnd->setObjectName(QStringLiteral("dtEnd"));
    for (TKwDateTimePicker* d : {dtBegin, dtEnd})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    row(QStringLiteral("开始日期:"), dtBegin);
    row(QStringLiteral("结束日期:"), dtEnd);
    fmStockCode = new TBcStockCode(Client());
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    row(QStringLiteral("证券代码"), fmStockCode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = Button(Client(), "btnOK", QStringLiteral("确定"));
    btnCancel = Button(Client(), "btnCancel", QStringLiteral("取消"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);

    rbCurrent->setChecked(true);
    // Current results can't be chosen until a calculation has produced a check number;
    // btnRiskQueryClick enables this button once checkNo_ is set.
    rbCurrent->setEnabled(false);
    // Called by hand because the signal is connected only afterwards, so checking rbCurrent above
    // has not yet switched the date fields off.
    rgCheckNoClick();
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // either one toggles rbCurrent.
    connect(rbCurrent, &QRadioButton::toggled, this, [this] { rgCheckNoClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Checks the range when the end date is validated. With the date fields disabled the range is
    // not used, so the check is skipped. BusinessDate is read at the time of the check, so the
    // value set just before the dialog opens is the one that counts.
    dtEnd->OnValidate = [this](QWidget*, bool& valid) {
        if (!dtEnd->isEnabled())
            return;
        const QString refusal = CheckRiskLogDates(DatePickerToInteger(dtBegin), DatePickerToInteger(dtEnd), BusinessDate);
        if (refusal.isEmpty())
            return;
        ShowInfoBox(refusal, QStringLiteral("提示"));
        valid = false;
        dtEnd->setFocus();
    };
}

bool TfrmRiskLogQrySet::DayEndChosen() const
{
    return rbDayEnd->isChecked();
}

// Puts both pickers on the same day. FormCreate passes the business date, so the first range
// offered is a single day that CheckRiskLogDates accepts.
void TfrmRiskLogQrySet::SetDates(int Date)
{
    dtBegin->setDate(DateOf(Date));
    dtEnd->setDate(DateOf(Date));
}

// The date range belongs to the day-end results, so the pickers are enabled only while that choice
// is active. The enabled state is also what the validations test to see whether the range matters.
void TfrmRiskLogQrySet::rgCheckNoClick()
{
    const bool dayEnd = rbDayEnd->isChecked();
    dtBegin->setEnabled(dayEnd);
    dtEnd->setEnabled(dayEnd);
}

// Closes the dialog as accepted only when the dates hold up. The full range check is repeated
// here, so acceptance doesn't depend on the end date field having been validated on the way.
void TfrmRiskLogQrySet::btnOKClick()
{
    if (DatePickerToInteger(dtBegin) > DatePickerToInteger(dtEnd)) {
        ShowMessageBox(QStringLiteral("开始日期应该小于结束日期!"), QStringLiteral("提示"));
        dtBegin->setFocus();
        return;
    }
    if (dtEnd->isEnabled()) {
        const QString refusal = CheckRiskLogDates(DatePickerToInteger(dtBegin), DatePickerToInteger(dtEnd), BusinessDate);
        if (!refusal.isEmpty()) {
            ShowInfoBox(refusal, QStringLiteral("提示"));
            dtEnd->setFocus();
            return;
        }
    }
    accept();
}

// ---- the monitor ----------------------------------------------------------------------------

TfrmStaticRisk::TfrmStaticRisk(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    FormCreate();
}

// The dialog is created without a parent, so Qt's parent ownership doesn't delete it and the form
// has to.
TfrmStaticRisk::~TfrmStaticRisk()
{
    delete QrySet;
}

void TfrmStaticRisk::setupUi()
{
    setObjectName(QStringLiteral("frmStaticRisk"));
    SetCaption(QStringLiteral("静态风险监控"));
    auto* root = new QHBoxLayout(Client());
    auto* left = new QWidget(Client());
    left->setObjectName(QStringLiteral("pnlLeft"));
    left->setFixedWidth(260);
    auto* ll = new QVBoxLayout(left);
    pgcStatic = new QTabWidget(left);
    pgcStatic->setObjectName(QStringLiteral("pgcStatic"));
    // Builds one selection page and stores its widgets in the members passed by reference. Both
    // pages are built whatever the company's product flag says, so the pointers and button
    // connections are valid even when the product tab stays hidden.
    auto page = [&](QWidget*& sheet, const char* name, const QString& label, QTreeWidget*& tree, const char* treeName,
                    QPushButton*& all, const char* allName, QPushButton*& invert, const char* invertName) {
        sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(sheet);
        l->addWidget(new QLabel(label, sheet));
        tree = new QTreeWidget(sheet);
        tree->setObjectName(QString::fromLatin1(treeName));
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        // Routes the tree's key presses through eventFilter, which handles Space and Enter.
        tree->installEventFilter(this);
        l->addWidget(tree);
        auto* b = new QHBoxLayout;
        all = Button(sheet, allName, QStringLiteral("全选"), 11);
        invert = Button(sheet, invertName, QStringLiteral("反选"), 13);
        b->addWidget(all);
        b->addWidget(invert);
        l->addLayout(b);
    };
    page(tsFund, "tsFund", QStringLiteral("账户:"), tvFund, "tvFund", btnFundAll, "btnFundAll", btnFundNot, "btnFundNot");
    page(tsProduct, "tsProduct", QStringLiteral("产品:"), tvProduct, "tvProduct", btnProAll, "btnProAll", btnProNonAll,
         "btnProNonAll");
    // Until this point the sheets have no parent; adding them as tabs gives them to the tab
    // widget.
    pgcStatic->addTab(tsFund, QStringLiteral("账户"));
    pgcStatic->addTab(tsProduct, QStringLiteral("产品"));
    ll->addWidget(pgcStatic, 2);
    ll->addWidget(new QLabel(QStringLiteral("风险控制:"), left));
    cboRiskDefine = new TKwCheckListBox(left);
    cboRiskDefine->setObjectName(QStringLiteral("cboRiskDefine"));
    ll->addWidget(cboRiskDefine, 1);
    auto* rb = new QHBoxLayout;
    SpeedButton3 = Button(left, "SpeedButton3", QStringLiteral("全选"), 21);
    SpeedButton4 = Button(left, "SpeedButton4", QStringLiteral("反选"), 22);
    rb->addWidget(SpeedButton3);
    rb->addWidget(SpeedButton4);
    ll->addLayout(rb);
    root->addWidget(left);

    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    btnCalcRisk = Button(Client(), "btnCalcRisk", QStringLiteral("计 算"));
    btnRiskQuery = Button(Client(), "btnRiskQuery", QStringLiteral("高级查询"));
    btnViewRiskSet = Button(Client(), "btnViewRiskSet", QStringLiteral("浏 览"));
    btnPrint = Button(Client(), "btnPrint", QStringLiteral("打印"));
    btnImpExp = Button(Client(), "btnImpExp", QStringLiteral("导出"));
    // Empty until a calculation runs: a time of nothing would read as a value.
    Label1 = new QLabel(Client());
    Label1->setObjectName(QStringLiteral("Label1"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnCalcRisk, btnRiskQuery, btnViewRiskSet, btnPrint, btnImpExp})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(Label1);
    right->addLayout(bar);
    QryCalRisk = new TKWQuery(this);
    QryCalRisk->setObjectName(QStringLiteral("QryCalRisk"));
    qryAccountGroupType = new TKWQuery(this);
    // The model reads from QryCalRisk. Each later query reopens that same object, so model, grid
    // and footer stay bound to it.
    dsRisk = MakeRiskGridModel(QryCalRisk, this);
    dbRisk = new QTableView(Client());
    dbRisk->setObjectName(QStringLiteral("dbRisk"));
    dbRisk->setModel(dsRisk);
    // Layer names, rule types and texts read whole.
    KeepColumnsFitted(dbRisk);
    dbRisk->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbRisk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EnableGridSortMarking(dbRisk);
    right->addWidget(dbRisk, 1);
    footer = new TGridFooter(dbRisk, Client());
    footer->setObjectName(QStringLiteral("footer"));
    right->addWidget(footer);
    root->addLayout(right, 1);
    PrintDBGridEh1 = new TGridPrinter(this);

    // Asked for display text as cells are drawn. CellText may read the database, and Qt's event
    // handling is not built to have exceptions thrown through it, so a KwError ends here and the
    // cell gets no special text.
    dsRisk->Text = [this](int row, const QString& field, const QString& value) -> std::optional<QString> {
        try {
            return CellText(row, field, value);
        } catch (const KwError&) {
            return std::nullopt;
        }
    };
    // Colours the operation cell by its raw code: 1 yellow, 2 light red, 3 and 4 green. Other
    // codes, such as 5, fall through to the striping, as do the other columns. Rows count from 0,
    // so the second, fourth and so on get the pale green stripe, and an invalid QColor means no
    // background.
    dsRisk->Background = [this](int row, const QString& field) -> QColor {
        if (IsField(field, "C_WARN_OPERATION")) {
            const QString op = dsRisk->Raw(row, field);
            if (op == QLatin1String("1"))
                return QColor(253, 255, 176);
            if (op == QLatin1String("2"))
                return QColor(253, 219, 200);
            if (op == QLatin1String("3") || op == QLatin1String("4"))
                return QColor(181, 253, 174);
        }
        return row % 2 == 1 ? QColor(230, 251, 235) : QColor();
    };
    // A shaded cell is written black whatever the skin's text colour.
    dsRisk->CellColour = [this](int row, const QString& field) {
        return dsRisk->Background(row, field).isValid() ? QColor(Qt::black) : QColor();
    };
    // Shows the record count under the l_fact_layer_id column and nothing elsewhere. The column
    // number is used directly as a field index, so the open state and the range are tested before
    // the field is touched.
    footer->CellText = [this](int logical) -> QString {
        if (!QryCalRisk->Active() || logical >= QryCalRisk->FieldCount() ||
            QryCalRisk->Fields(logical).FieldName().compare(QLatin1String("l_fact_layer_id"), Qt::CaseInsensitive) != 0)
            return QString();
        return QStringLiteral("共") + QString::number(QryCalRisk->RecordCount()) + QStringLiteral("条");
    };
    ViewRiskSet = [](int serial) { return orders::ShowRiskSet(serial); };

    connect(btnCalcRisk, &QPushButton::clicked, this, [this] { btnCalcRiskClick(); });
    connect(btnRiskQuery, &QPushButton::clicked, this, [this] { btnRiskQueryClick(); });
    connect(btnViewRiskSet, &QPushButton::clicked, this, [this] { btnViewRiskSetClick(); });
    connect(dbRisk, &QTableView::doubleClicked, this, [this] { btnViewRiskSetClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnImpExp, &QPushButton::clicked, this, [this] { btnImpExpClick(); });
    // The modes used by the buttons are 1 to check everything and 3 to invert.
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SetListChecks(1); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SetListChecks(3); });
    connect(btnFundAll, &QPushButton::clicked, this, [this] { SetTreeChecks(tvFund, 1); });
    connect(btnFundNot, &QPushButton::clicked, this, [this] { SetTreeChecks(tvFund, 3); });
    connect(btnProAll, &QPushButton::clicked, this, [this] { SetTreeChecks(tvProduct, 1); });
    connect(btnProNonAll, &QPushButton::clicked, this, [this] { SetTreeChecks(tvProduct, 3); });
    // Moves the query's cursor along with the selected row. Rows count from 0 and records from 1,
    // so row 0 becomes record 1. The tests drop a selection change that arrives while the query is
    // closed or has fewer rows. The connection must follow setModel, because setModel gives the
    // view a new selection model.
    connect(dbRisk->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && QryCalRisk->Active() && i.row() < QryCalRisk->RecordCount())
            QryCalRisk->SetRecNo(i.row() + 1);
    });
}

// Loads the data behind the widgets. The order matters: the product flag is needed before the tabs
// are settled, the rights before FillRiskTypes, and the dialog must exist before its dates are
// set.
void TfrmStaticRisk::FormCreate()
{
    RestoreGridLayout(dbRisk, QStringLiteral("riskdesk"), QStringLiteral("frmStaticRisk_dbRisk"));
    // -1 means that no calculation has been started in this window yet.
    checkNo_ = -1;
    QString company;
    GetCurrentCompanyNo(company);
    {
        TMemStoreRef<ICompanyinfo> companies("Companyinfo");
        const RCompanyinfo* c = companies.get() ? companies->GetCompany(int(StrToIntNoComma(company))) : nullptr;
        // Without a company record the flag stays empty, which is treated as "no products": the
        // tab bar is hidden and the product tree is not filled.
        productFlag_ = c ? CacheText(c->ProductFlag) : QString();
    }
    FillAccountTree();
    if (productFlag_ != QLatin1String("1")) {
        pgcStatic->tabBar()->hide();
        pgcStatic->setTabVisible(1, false);
    } else {
        FillProductTree();
    }
    pgcStatic->setCurrentIndex(0);
    // The rights string is more than a yes or no: FillRiskTypes reads the permitted risk types out
    // of its letters.
    GetMenuRights(QStringLiteral("6010"), rights_);
    QrySet = new TfrmRiskLogQrySet(nullptr);
    FillRiskTypes();
    QrySet->BusinessDate = GetBusinessDate();
    QrySet->SetDates(QrySet->BusinessDate);
}

// Each line starts with "id|name"; the first part becomes the node's id and the second its label.
// If the store is missing the tree stays empty, and a calculation then stops at the request to
// select an account.
void TfrmStaticRisk::FillAccountTree()
{
    QStringList lines;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (funds.get())
        funds->FillFunds(lines, QString(), QStringLiteral("1"), QString(), QString(), QString(), QString());
    for (const QString& line : lines)
        AddNode(tvFund, line.section(QLatin1Char('|'), 0, 0).toInt(), line.section(QLatin1Char('|'), 1, 1));
}

// Works like the account tree, but the ids are those of the company's account groups.
// CalculateStaticRisk later resolves them into funds and units.
void TfrmStaticRisk::FillProductTree()
{
    QStringList lines;
    TMemStoreRef<IAccountgroup> groups("Accountgroup");
    QString company;
    GetCurrentCompanyNo(company);
    if (groups.get())
        groups->FillCompanyGroups(lines, int(StrToIntNoComma(company)));
    for (const QString& line : lines)
        AddNode(tvProduct, line.section(QLatin1Char('|'), 0, 0).toInt(), line.section(QLatin1Char('|'), 1, 1));
}

// Lists the static risk types this user may run. Each letter in rights_ counts as one type and
// other characters are skipped, so a string such as "1FK" would ask for F and K.
void TfrmStaticRisk::FillRiskTypes()
{
    QStringList letters;
    for (const QChar c : rights_)
        if (c.isLetter())
            letters << QString(c);
    QStringList items;
    // Without letters there is nothing to put in the IN list, so the query is skipped and the list
    // stays empty.
    if (!letters.isEmpty()) {
        TKWQuery q;
        // A type can have several definition rows; grouping with min() leaves one name per letter.
        // Items take the form "letter|name", and CalculateStaticRisk cuts the letter off again at
        // the bar.
        q.SetSQLText(QStringLiteral("select c_risk_type, min(vc_risk_name) vc_risk_name from triskdefine where ") +
                     BuildInListCondition(QStringLiteral("c_risk_type"), 2, letters) +
                     QStringLiteral(" and c_static_flag = '1' group by c_risk_type order by c_risk_type"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            items << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
    }
    cboRiskDefine->SetItems(items);
    for (int i = 0; i < cboRiskDefine->count(); ++i)
        cboRiskDefine->SetChecked(i, false);
}

// Mode 1 checks each entry, 2 unchecks it and any other value inverts it.
void TfrmStaticRisk::SetListChecks(int Mode)
{
    for (int i = 0; i < cboRiskDefine->count(); ++i)
        cboRiskDefine->SetChecked(i, Mode == 1 ? true : Mode == 2 ? false : !cboRiskDefine->Checked(i));
}

void TfrmStaticRisk::SetTreeChecks(QTreeWidget* Tree, int Mode)
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        // Same modes as SetListChecks. Inverting uses state % 2 + 1, which turns 1 into 2 and 2
        // into 1.
        SetNodeState(item, Mode == 1 ? 2 : Mode == 2 ? 1 : NodeState(item) % 2 + 1);
    }
}

// Lets the trees be worked from the keyboard: Space flips the current node and Enter moves to the
// next one. Other events, and these keys when there is no current node, go on to the base class.
bool TfrmStaticRisk::eventFilter(QObject* watched, QEvent* event)
{
    auto* tree = qobject_cast<QTreeWidget*>(watched);
    if (tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTreeWidgetItem* item = tree->currentItem();
        if (key == Qt::Key_Space && item) {
            SetNodeState(item, NodeState(item) % 2 + 1);
            // The key must be swallowed here. Qt's item view also toggles a checkable item on
            // Space, and the two flips would cancel out.
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && item) {
            const int i = tree->indexOfTopLevelItem(item);
            // On the last node the selection stays put, but the key still counts as handled.
            if (i + 1 < tree->topLevelItemCount())
                tree->setCurrentItem(tree->topLevelItem(i + 1));
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

// Reloads the group types that LayerName passes on to FactLayerName. Both ways to new results, the
// calculation and the advanced query, call this first so that layer names are looked up in fresh
// data.
void TfrmStaticRisk::ReopenGroupTypes()
{
    qryAccountGroupType->Close();
    qryAccountGroupType->SetSQLText(QStringLiteral("select * from taccountgrouptype"));
    qryAccountGroupType->Open();
}

// Shows the running time of the service call. The argument is a fraction of a day: 0.0005 times
// 86400000 is 43200 ms, shown as 00:00:43. repaint() draws at once instead of waiting for the
// event loop, since this is called while the calculation is still in progress.
void TfrmStaticRisk::ShowElapsedTime(double ElapsedDays)
{
    Label1->setText(QStringLiteral("计算耗时: ") +
                    QTime(0, 0).addMSecs(qint64(ElapsedDays * 86400000.0)).toString(QStringLiteral("hh:mm:ss")));
    Label1->repaint();
    repaint();
}

// Reports database errors raised before the try block of CalculateStaticRisk, such as a failure to
// get the check number. Later errors are dealt with inside that method.
void TfrmStaticRisk::btnCalcRiskClick()
{
    WaitCursor wait;
    try {
        CalculateStaticRisk();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Runs one calculation from selection to summary. Each failed step tells the user and returns, and
// the later steps rely on that: the service is called only with at least one type and one fund,
// and results are read only after the service reports success.
void TfrmStaticRisk::CalculateStaticRisk()
{
    // The letters are joined without separators, so checked F and K entries give "FK".
    QString types;
    for (int i = 0; i < cboRiskDefine->count(); ++i)
        if (cboRiskDefine->Checked(i))
            types += cboRiskDefine->item(i)->text().section(QLatin1Char('|'), 0, 0);
    if (types.isEmpty()) {
        ShowMessageBox(QStringLiteral("请先选择风险监控类型再进行计算!"), QStringLiteral("提示"));
        return;
    }
    ReopenGroupTypes();
    // A fresh sequence number marks this run. It is sent to the service as l_check_no and then
    // used to select the rows in QueryResults, which keeps runs apart in the shared result table.
    QVariant next;
    SelectSqlValue(QStringLiteral("select SEQGENERAL.nextval val from dual"), 3, next);
    checkNo_ = next.toInt();

    // Declared outside the try so that the handler can free it. Each free is followed by setting
    // it to null, because the handler frees again and only a null pointer makes that harmless.
    char* reply = nullptr;
    int replyLen = 0;
    try {
        QStringList fundIds, assetIds;
        // The visible tab decides the source of the selection; checks left on the other tab are
        // ignored.
        const bool productTab = productFlag_ == QLatin1String("1") && pgcStatic->currentWidget() == tsProduct;
        if (!productTab) {
            for (int i = 0; i < tvFund->topLevelItemCount(); ++i)
                if (NodeState(tvFund->topLevelItem(i)) == 2)
                    fundIds << tvFund->topLevelItem(i)->data(0, Qt::UserRole).toString();
            if (!fundIds.isEmpty()) {
                // On the account tab the units are looked up from the chosen funds. The unit id is
                // the first part of each line, and repeats are dropped.
                QStringList units;
                TMemStoreRef<IAsset> assets("Asset");
                if (assets.get())
                    assets->FillAssets(units, fundIds.join(QLatin1Char(',')), QStringLiteral("1"), QString(), QString(),
                                       QString());
                for (const QString& u : units)
                    if (!assetIds.contains(u.section(QLatin1Char('|'), 0, 0)))
                        assetIds << u.section(QLatin1Char('|'), 0, 0);
            }
        } else {
            TMemStoreRef<IAccountgroup> groups("Accountgroup");
            for (int i = 0; i < tvProduct->topLevelItemCount(); ++i) {
                if (NodeState(tvProduct->topLevelItem(i)) != 2 || !groups.get())
                    continue;
                QStringList members;
                groups->FillMembers(members, tvProduct->topLevelItem(i)->data(0, Qt::UserRole).toInt());
                // A member line starts with "fund|unit". Groups can share members, so repeats are
                // dropped; a unit of 0 or blank adds only its fund. The lines "12|301" and "12|0"
                // thus give fund 12 once and unit 301.
                for (const QString& m : members) {
                    const QString fund = m.section(QLatin1Char('|'), 0, 0), asset = m.section(QLatin1Char('|'), 1, 1);
                    if (!fund.isEmpty() && !fundIds.contains(fund))
                        fundIds << fund;
                    if (!asset.isEmpty() && asset != QLatin1String("0") && !assetIds.contains(asset))
                        assetIds << asset;
                }
            }
        }
        // Also reached when the store behind the chosen tab gave no members. An empty unit list
        // alone does not stop the run.
        if (fundIds.isEmpty()) {
            ShowMessageBox(productTab ? QStringLiteral("请先选择产品再进行计算!")
                                      : QStringLiteral("请先选择账户再进行计算!"),
                           QStringLiteral("提示"));
            return;
        }
        QString session, company;
        GetSessionID(session);
        GetCompanyNo(company);
        // Joined before packing because the two list fields are declared with the length of their
        // own text.
        const QString funds = fundIds.join(QLatin1Char(',')), units = assetIds.join(QLatin1Char(','));
        // The fields go in this order (a record packs in name order); the back office reads
        // them as risk::RIN_STATICRISK.
        TBiz2Packer pack;
        pack.BeginPack();
        pack.AddStrField("vc_session_id", 20);
        pack.AddIntField("l_company_no");
        pack.AddIntField("l_check_no");
        pack.AddIntField("l_liquiddate_fund_id");
        pack.AddStrField("vc_fund_ids", int(funds.size()));
        pack.AddStrField("vc_asset_ids", int(units.size()));
        pack.AddStrField("vc_risk_type", 16);
        pack.FindField("vc_session_id")->SetValue(session);
        pack.FindField("l_company_no")->SetValue(qint64(StrToIntNoComma(company)));
        pack.FindField("l_check_no")->SetValue(qint64(checkNo_));
        pack.FindField("l_liquiddate_fund_id")->SetValue(qint64(-2));
        pack.FindField("vc_fund_ids")->SetValue(funds);
        pack.FindField("vc_asset_ids")->SetValue(units);
        pack.FindField("vc_risk_type")->SetValue(types);
        pack.EndPack();
        // Progress goes to this window, which the call keeps alive and painted.
        QPointer<TfrmStaticRisk> self(this);
        const int rc = CallServiceAsync(QStringLiteral("svc_staticrisk"), pack.GetBuffer(), pack.GetLength(), reply,
                                        replyLen, [self](double elapsed) {
                                            if (self)
                                                self->ShowElapsedTime(elapsed);
                                        });
        // A negative result means that the call itself failed; the reply is then read as GBK text
        // up to its first zero byte and shown as the reason.
        if (rc < 0) {
            const QString text = GbkDecode(QByteArrayView(reply, qsizetype(std::strlen(reply))));
            std::free(reply);
            reply = nullptr;
            ShowMessageBox(QStringLiteral("调用静态风控函数失败!\r\n") + text, QStringLiteral("提示"));
            return;
        }
        TBiz2Unpacker in;
        in.Open(reply, replyLen);
        std::free(reply);
        reply = nullptr;
        // Checked before First(), since reading the answer needs a row to read from.
        if (in.GetDatasetCount() == 0 || in.GetRowCount() == 0) {
            ShowMessageBox(QStringLiteral("静态风控返回数据出错!"), QStringLiteral("提示"));
            return;
        }
        in.First();
        risk::ROUT_STATICRISK answer;
        ReadRowToObject(&in, &answer);
        // The call can succeed while the calculation is refused, so the answer's own error code is
        // tested as well. The findings are not taken from this reply but read from the result
        // table next.
        if (answer.ErrCode != 0) {
            ShowMessageBox(QStringLiteral("操作失败!") + answer.ErrMsg, QStringLiteral("提示"));
            return;
        }
        // The dialog's filters are left out, so the grid and the counts below cover the whole run.
        // On failure QueryResults has already told the user.
        if (!QueryResults(checkNo_, false))
            return;
        int warn = 0, forbid = 0, logOnly = 0;
        QryCalRisk->BeginUpdate();
        for (QryCalRisk->First(); !QryCalRisk->Eof(); QryCalRisk->Next()) {
            const QString op = QryCalRisk->FieldByName(QStringLiteral("c_warn_operation")).AsString();
            // Each comparison adds 0 or 1. Operations other than 1, 2 and 5 appear in the total
            // but in none of the three counts: ten rows with three 1s, two 2s and one 5 report 10,
            // 3, 2 and 1.
            warn += op == QLatin1String("1");
            forbid += op == QLatin1String("2");
            logOnly += op == QLatin1String("5");
        }
        // The counting loop leaves the cursor past the last record, so it is put back on the
        // first.
        QryCalRisk->First();
        // Ends updates until none is open, which also covers any that were begun before this loop.
        while (QryCalRisk->IsUpdating())
            QryCalRisk->EndUpdate();
        ShowMessageBox(QStringLiteral("查询成功,共查询出风控记录 ") + QString::number(QryCalRisk->RecordCount()) +
                           QStringLiteral("条,其中:\r\n预警:") + QString::number(warn) + QStringLiteral("条\r\n禁止:") +
                           QString::number(forbid) + QStringLiteral("条\r\n仅记流水:") + QString::number(logOnly) +
                           QStringLiteral("条"),
                       QStringLiteral("提示"));
    } catch (const std::exception& e) {
        // Freeing is harmless if the reply was never set or already released. The user sees a
        // general message; the detail goes to the debug log.
        std::free(reply);
        const QString text = dynamic_cast<const KwError*>(&e) ? static_cast<const KwError&>(e).message()
                                                              : QString::fromUtf8(e.what());
        ShowInfoBox(QStringLiteral("系统计算静态风控失败，请联系管理员！"), QStringLiteral("提示"));
        WriteDebugLog(QStringLiteral("系统计算静态风控失败！\r\nerror msg:") + text);
    }
}

// Fills the grid from the stored results. A non-zero N selects the run with that check number; 0
// selects the rows stored under check number 0 within the dialog's dates. Filters adds the
// dialog's operation and security conditions, which apply to N = 0 in any case. Returns false
// after reporting an error, with the query closed.
bool TfrmStaticRisk::QueryResults(int N, bool Filters)
{
    QryCalRisk->Close();
    const int begin = DatePickerToInteger(QrySet->dtBegin), end = DatePickerToInteger(QrySet->dtEnd);
    // Builds one security column that reads ****** when the result has no matching security. For
    // vc_ric_code it gives "case when e.vc_inter_code is null then '******' else e.vc_ric_code end
    // vc_ric_code", so the field keeps its plain name.
    auto security = [](const char* f) {
        return QStringLiteral("case when e.vc_inter_code is null then '******' else e.%1 end %1").arg(QLatin1String(f));
    };
    // The risk names are grouped to one row per type so that the join can't multiply results. Left
    // joins keep a result whose security, rule or fund row is gone; the joins on risk type and
    // unit are inner and drop it. The actual and set values are repeated under VC_ names because
    // CellText formats those as thresholds and the EN_ ones as plain numbers.
    QString sql = QStringLiteral("select i.l_fund_id, a.*, ") + security("vc_report_code") + QStringLiteral(", ") +
                  security("vc_stock_name") + QStringLiteral(", ") + security("vc_international_code") +
                  QStringLiteral(", ") + security("vc_ric_code") + QStringLiteral(", ") + security("vc_sedol_code") +
                  QStringLiteral(", ") + security("vc_cusip_code") + QStringLiteral(", ") + security("vc_bloomberg_code") +
                  QStringLiteral(
                      ", e.c_market_no, b.c_risk_type || '-' || b.vc_risk_name c_risk, b.vc_risk_name, "
                      "d.c_risk_grade, a.EN_VALUE VC_VALUE, a.EN_SETVALUE VC_SETVALUE, d.c_valve_type, d.c_layer, "
                      "f.vc_fund_code "
                      "from tstaticriskresult a "
                      "join (select c_risk_type, min(vc_risk_name) vc_risk_name from triskdefine group by "
                      "c_risk_type) b on a.c_risk_type = b.c_risk_type "
                      "left join tstockinfo e on a.vc_inter_code = e.vc_inter_code "
                      "left join triskcontrol d on a.l_risk_serial_no = d.l_serial_no "
                      "join tasset i on a.l_asset_id = i.l_asset_id "
                      "left join tfundinfo f on f.l_fund_id = i.l_fund_id where ");
    if (N != 0)
        sql += QStringLiteral("a.l_check_no = %1").arg(N);
    else
        sql += QStringLiteral("a.l_check_no = 0 and a.l_date between %1 and %2").arg(begin).arg(end);
    if (Filters || N == 0) {
        const QString ops = QrySet->ckcboOper->GetCheckedValues().trimmed();
        // An empty choice adds no condition, so it means every operation, not none.
        if (!ops.isEmpty())
            sql += QStringLiteral(" and ") +
                   BuildInListConditionFromText(QStringLiteral("a.c_warn_operation"), 2, ops, QLatin1Char(','));
        const QString inter = QrySet->fmStockCode->GetInterCode().trimmed();
        if (!inter.isEmpty())
            sql += QStringLiteral(" and a.vc_inter_code = ") + QuotedSql(inter);
    }
    sql += QStringLiteral(" order by a.l_serial_no");
    try {
        // The flags belong to the rules of the previous result; clearing them makes changed rule
        // parameters show after the next query.
        flags_.clear();
        QryCalRisk->SetSQLText(sql);
        QryCalRisk->SetIndexName(QString());
        QryCalRisk->Open();
        // Done after opening, when the fields exist. The sort the user marked is put back last,
        // because the new rows arrive in serial number order.
        ArrangeColumns(dbRisk, kColumns);
        footer->update();
        ResortGridDataSet(dbRisk);
        return true;
    } catch (const KwError& e) {
        // Closing makes the Active() tests elsewhere hold, so viewing, export and the footer don't
        // work on a half-opened result. The SQL text goes to the log but not into the message.
        QryCalRisk->Close();
        ShowMessageBox(QStringLiteral("取静态风控结果失败!\r\nerror msg:") + e.message(), QStringLiteral("提示"));
        WriteDebugLog(QStringLiteral("取静态风控结果失败!\r\nerror msg:") + e.message() + QStringLiteral("sql:") + sql);
        return false;
    }
}

// Asks for conditions and shows stored results without calculating. The group types are reloaded
// first; if that fails, the dialog is not opened.
void TfrmStaticRisk::btnRiskQueryClick()
{
    try {
        ReopenGroupTypes();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (checkNo_ != -1)
        QrySet->rbCurrent->setEnabled(true);
    // Read again each time, because the window can stay open while the business date changes.
    QrySet->BusinessDate = GetBusinessDate();
    if (QrySet->exec() != QDialog::Accepted)
        return;
    // The day-end choice passes 0, which makes QueryResults use the date range; otherwise the last
    // check number is used and the dates play no part.
    QueryResults(QrySet->DayEndChosen() ? 0 : checkNo_, true);
}

// Opens the rule behind the current row, from the button or a double click. Without a current cell
// the first row is taken, which exists because an empty result has already returned.
void TfrmStaticRisk::btnViewRiskSetClick()
{
    if (!QryCalRisk->Active() || QryCalRisk->IsEmpty())
        return;
    const QModelIndex cur = dbRisk->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    // Raw() gives the stored serial number, not the text formatted for display.
    ViewRiskSet(dsRisk->Raw(row, QLatin1StringView("l_risk_serial_no")).toInt());
}

void TfrmStaticRisk::btnPrintClick()
{
    // Disabled while the preview is being made, so that a second click can't start another one.
    // The inner block restores the cursor before the button comes back.
    btnPrint->setEnabled(false);
    {
        WaitCursor wait;
        PrintDBGridEh1->DBGridEh = dbRisk;
        PrintDBGridEh1->Title = QStringList{QStringLiteral("静态风控查询")};
        PrintDBGridEh1->MarginsCm = 0.2;
        PrintDBGridEh1->TitleFont = QFont(QStringLiteral("宋体"));
        PrintDBGridEh1->Preview(this);
    }
    btnPrint->setEnabled(true);
}

void TfrmStaticRisk::btnImpExpClick()
{
    if (!QryCalRisk->Active() || QryCalRisk->IsEmpty())
        return;
    ExportRiskGridAsked(this, dbRisk, QStringLiteral("导出完成!"));
}

void TfrmStaticRisk::closeEvent(QCloseEvent* event)
{
    // The two names must stay the same as in FormCreate, or the saved layout won't be found when
    // the window is next opened.
    SaveGridLayout(dbRisk, QStringLiteral("riskdesk"), QStringLiteral("frmStaticRisk_dbRisk"));
    TKwForm::closeEvent(event);
}

// Finds out how a rule's threshold is to be read, with one count query per flag. Cells are
// formatted again and again as the grid is drawn, so the answer is cached by rule serial number.
// If a query throws, nothing is stored and the next call tries again.
TThresholdFlags TfrmStaticRisk::FlagsOf(qint64 RuleSerial, const QString& RiskType)
{
    // Presence is tested rather than the value, because a set with both flags off is also a valid
    // cached answer.
    if (flags_.contains(RuleSerial))
        return flags_.value(RuleSerial);
    TThresholdFlags f;
    auto has = [&](const char* type, const char* value) {
        QVariant v;
        SelectSqlValue(
            QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = :serial and c_param_type = :type "
                           "and vc_param_value = :value"),
            1, v,
            {{QStringLiteral("serial"), RuleSerial},
             {QStringLiteral("type"), QString::fromLatin1(type)},
             {QStringLiteral("value"), QString::fromLatin1(value)}});
        return v.toInt() > 0;
    };
    // Only types K and F have a parameter to look up; for other types the default flags are cached
    // without touching the database.
    if (RiskType == QLatin1String("K"))
        f.Years = has("2", "2");
    if (RiskType == QLatin1String("F"))
        f.TenThousands = has("3", "3");
    flags_.insert(RuleSerial, f);
    return f;
}

// Formats a threshold or actual value from the row's risk type, valve type and rule flags. On a
// database error the raw value is shown and the error logged, so a cell never loses its number.
QString TfrmStaticRisk::ThresholdText(int Row, const QString& Value)
{
    try {
        const QString type = dsRisk->Raw(Row, QLatin1StringView("c_risk_type"));
        const QString kind = dsRisk->Raw(Row, QLatin1StringView("c_valve_type"));
        const qint64 rule = dsRisk->Raw(Row, QLatin1StringView("l_risk_serial_no")).toLongLong();
        return FormatThresholdText(Value, kind, type, FlagsOf(rule, type));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("QryCalRiskvc_valueGetText错误：") + e.message());
        return Value;
    }
}

// Turns the id of the layer concerned into a name. It falls back step by step: an empty id stays
// empty, a row without a layer shows the id, a row collected over funds shows ******, and a failed
// or empty lookup shows the id again.
QString TfrmStaticRisk::LayerName(int Row, const QString& Value)
{
    if (Value.isEmpty())
        return QString();
    const QString layer = dsRisk->Raw(Row, QLatin1StringView("c_layer"));
    // The layer comes from the left-joined rule, so it is empty when the rule row no longer
    // exists.
    if (layer.isEmpty())
        return Value;
    const QString collect = dsRisk->Raw(Row, QLatin1StringView("c_fund_collect"));
    if (collect == QLatin1String("1"))
        return QStringLiteral("******");
    const QString layerId = dsRisk->Raw(Row, QLatin1StringView("l_layer_id"));
    QString text;
    try {
        text = FactLayerName(layer, layerId, Value, qryAccountGroupType);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("QryCalRiskl_fact_layer_idGetText错误：") + e.message() +
                      QStringLiteral("\r\nsLayerId = ") + layerId + QStringLiteral(" iFactLayerId=") + Value +
                      QStringLiteral(" sFundCollect") + collect);
    }
    return text.isEmpty() ? Value : text;
}

// Chooses the display text for a cell from its field name and raw value. Returning nullopt says
// that there is no special text for the field, which is different from an empty string, which
// blanks the cell.
std::optional<QString> TfrmStaticRisk::CellText(int Row, const QString& Field, const QString& v)
{
    if (IsField(Field, "C_CHECK_TYPE"))
        return Coded(v, {{"1", "自动"}, {"2", "临时"}});
    if (IsField(Field, "C_CONTROL_TYPE"))
        return Coded(v, {{"0", "所有"}, {"1", "按证券"}, {"2", "按证券类别"}, {"3", "按维度"}, {"4", "按资产类别"}});
    if (IsField(Field, "C_FUND_COLLECT"))
        return Coded(v, {{"0", "单独"}, {"1", "汇总"}, {"2", "单独\\汇总"}});
    if (IsField(Field, "C_STOCK_COLLECT"))
        return Coded(v, {{"0", "单独"}, {"1", "汇总"}});
    if (IsField(Field, "C_WARN_LEVEL"))
        return Coded(v, {{"1", "阀值一"}, {"2", "阀值二"}, {"3", "阀值三"}, {"4", "开关"}, {"A", "系统错误"}});
    if (IsField(Field, "C_WARN_OPERATION"))
        return DictionaryName(11006, v, TNameFallback::Code);
    if (IsField(Field, "C_RISK_GRADE"))
        return Coded(v, {{"1", "政策性"}, {"2", "契约性"}, {"3", "公司内部"}});
    if (IsField(Field, "C_RISK_TYPE")) {
        // The letter alone means nothing to the user: the row carries the type's name.
        const QString name = dsRisk->Raw(Row, QLatin1StringView("vc_risk_name"));
        // With type K and a name N the cell reads "K-N"; if either is empty, the letter is shown
        // alone.
        return v.isEmpty() || name.isEmpty() ? v : v + QLatin1Char('-') + name;
    }
    if (IsField(Field, "C_RISK_SUBTYPE")) {
        const QString name = dsRisk->Raw(Row, QLatin1StringView("vc_risk_name")) + QLatin1Char('-');
        if (v == QLatin1String("0"))
            return name;
        return name + Coded(v, {{"1", "绝对控制"}, {"2", "比例控制"}});
    }
    if (IsField(Field, "C_INVEST_TYPE")) {
        if (v == QLatin1String("0"))
            return QStringLiteral("不区分");
        const QString caption = DictionaryName(40351, v, TNameFallback::Code);
        // The lookup returns the code itself when it finds no name, so an unchanged result means
        // unknown and is blanked here. The operation column above keeps the code instead.
        return caption == v ? QString() : caption;
    }
    if (IsField(Field, "C_LAYER"))
        return v == QLatin1String("1")   ? QStringLiteral("账户")
               : v == QLatin1String("2") ? QStringLiteral("单元")
                                         : QString();
    if (IsField(Field, "L_DATE")) {
        const QDate d = DateOf(v.toInt());
        // Both tests are needed. "20240230" has eight digits but is no date, while "1230101" would
        // pass as a day in the year 123 if the length were not checked.
        return v.size() == 8 && d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    if (IsField(Field, "C_MARKET_NO"))
        return MarketName(v, TNameFallback::Code);
    if (IsField(Field, "L_FACT_LAYER_ID"))
        return LayerName(Row, v);
    if (IsField(Field, "VC_VALUE") || IsField(Field, "VC_SETVALUE"))
        return ThresholdText(Row, v);
    if (IsField(Field, "EN_VALUE") || IsField(Field, "EN_SETVALUE")) {
        QLocale c = QLocale::c();
        // The C locale leaves out thousands separators by default; resetting the options brings
        // them back, so 1234567.891 is shown as 1,234,567.89. An empty value stays empty rather
        // than becoming 0.00.
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        return v.isEmpty() ? QString() : c.toString(v.toDouble(), 'f', 2);
    }
    return std::nullopt;
}

}  // namespace risk
