/*
 * Queries the log of triggered risk warnings and shows it in a sortable grid that can be printed
 * and exported. Both query buttons end in OpenWarningQuery, which takes its conditions from the
 * business date or from the condition dialog, picks the current or the historical tables and opens
 * the main query. The grid model then asks CellText for the text of each cell, which turns codes
 * and ids into names using the row's other fields, cached dictionaries and three lookup queries.
 * Those lookups are opened once in FormCreate, which relies on the widgets and queries made by
 * setupUi. The dialog lives as long as the window, so its entries carry over from one query to the
 * next.
 */
#include "risk/watch/frmriskwarnqry.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/refnames.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/dimensions/riskgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace risk {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Splits the number by division: 20200630 / 10000 is 2020, 202006 % 100 is 6 and 20200630 % 100 is
// 30. Zero gives an invalid QDate.
QDate DateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// The field names must match the columns and aliases of the select in OpenWarningQuery, whatever
// their letter case; vc_date and vc_combi_no exist there as aliases. Renaming one there means
// renaming it here.
const TDataGridColumn kColumns[] = {
    {.field = "L_SERIAL_NO", .title = "流水序号"},
    {.field = "vc_date", .title = "触警时间"},
    {.field = "vc_fund_name", .title = "账户名称", .shown = false, .printed = false},
    {.field = "c_layer", .title = "控制层次"},
    {.field = "l_layer_id", .title = "触发层次序号", .shown = false, .printed = false},
    {.field = "l_fact_layer_id", .title = "实际控制层次"},
    {.field = "vc_combi_no", .title = "组合编号", .shown = false, .printed = false, .offered = false},
    {.field = "vc_combi_name", .title = "组合名称", .shown = false, .printed = false, .offered = false},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_international_code", .title = "ISIN", .shown = false, .printed = false, .offered = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false, .printed = false, .offered = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false, .printed = false, .offered = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false, .printed = false, .offered = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false, .printed = false, .offered = false},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "C_ENTRUST_DIRECTION", .title = "委托方向"},
    {.field = "c_invest_type", .title = "投资类型", .shown = false, .printed = false},
    {.field = "C_RISK_TYPE", .title = "风控类型"},
    {.field = "EN_SETVALUE", .title = "设置值"},
    {.field = "EN_VALUE", .title = "实际值"},
    {.field = "C_WARN_LEVEL", .title = "触警级别"},
    {.field = "L_INSTRUCTION_NO", .title = "预置指令序号", .shown = false, .printed = false, .offered = false},
    {.field = "C_WARN_OPERATION", .title = "触警操作"},
    {.field = "VC_SUMMARY", .title = "风控说明"},
    {.field = "VC_TRIGGER_REMARK", .title = "触发说明"},
    {.field = "VC_REASON", .title = "确认原因", .shown = false, .printed = false},
    {.field = "VC_INTER_CODE", .title = "证券内码", .shown = false, .printed = false, .offered = false},
    {.field = "L_DAILY_INSTRUCTION_NO", .title = "指令序号"},
    {.field = "L_ENTRUST_SERIAL_NO", .title = "委托序号"},
    {.field = "L_OPERATOR_NO", .title = "操作员"},
    {.field = "L_RISK_SERIAL_NO", .title = "风控序号"},
};

// The same without the daily instruction number, when instructions are not numbered by day.
const std::vector<TDataGridColumn>& Columns(bool instructionShown)
{
    static const std::vector<TDataGridColumn> base(std::begin(kColumns), std::end(kColumns));
    // Copied from base, so base has to be initialised first. The column is switched off instead of
    // removed, which keeps the two lists equal in length and order. Both are static, so the
    // returned reference stays valid.
    static const std::vector<TDataGridColumn> hidden = [] {
        std::vector<TDataGridColumn> c = base;
        for (TDataGridColumn& col : c)
            if (QLatin1String(col.field) == QLatin1String("L_DAILY_INSTRUCTION_NO"))
                col.shown = col.printed = col.offered = false;
        return c;
    }();
    return instructionShown ? base : hidden;
}

// Runs the filler and turns a KwError into a log entry, so that a cache that cannot be read costs
// one dropdown its entries and not the whole window. Lines added before the error are kept.
QStringList CacheLines(const std::function<void(QStringList&)>& fill)
{
    QStringList lines;
    try {
        fill(lines);
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
    }
    return lines;
}

}  // namespace

// Sorts a date range by its position to the business date. With 20200630 as business date,
// 20200601 to 20200630 is Refused, 20200601 to 20200629 is History, 20200630 to 20200630 is
// Current, and 20200630 to 20200629 is Nothing. A begin of 0 counts as before the business date.
TWarnPeriod WarningPeriod(int Begin, int End, int BusinessDate)
{
    if (Begin < BusinessDate && BusinessDate <= End)
        return TWarnPeriod::Refused;
    // The test above has taken out ranges that reach the business date, so here the end lies
    // before it as well.
    if (Begin < BusinessDate)
        return TWarnPeriod::History;
    // The begin is on or after the business date by now, so an earlier end means a reversed range
    // that can match no row.
    if (End < BusinessDate)
        return TWarnPeriod::Nothing;
    return TWarnPeriod::Current;
}

// ---- the condition dialog --------------------------------------------------------------

TfrmRiskWarnQrySet::TfrmRiskWarnQrySet(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmRiskWarnQrySet::setupUi()
{
    setObjectName(QStringLiteral("frmRiskWarnQrySet"));
    SetCaption(QStringLiteral("风险预警查询设置"));
    auto* root = new QVBoxLayout(Client());
    root->addWidget(new QLabel(QStringLiteral("查询设置\n设置风险预警的查询条件"), Client()));
    // The label keeps its natural width while the input takes the rest of the line.
    auto row = [&](QLabel* label, QWidget* a, QWidget* b = nullptr) {
        auto* h = new QHBoxLayout;
        h->addWidget(label);
        h->addWidget(a, 1);
        if (b)
            h->addWidget(b, 1);
        root->addLayout(h);
    };
    auto label = [&](const QString& t) { return new QLabel(t, Client()); };
    dtmDateBegin = new TKwDateTimePicker(Client());
    dtmDateBegin->setObjectName(QStringLiteral("dtmDateBegin"));
    dtmDateEnd = new TKwDateTimePicker(Client());
    dtmDateEnd->setObjectName(QStringLiteral("dtmDateEnd"));
    for (TKwDateTimePicker* d : {dtmDateBegin, dtmDateEnd})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    {
        // Laid out by hand because this line holds two labels and two inputs, and the helper above
        // takes one label.
        auto* h = new QHBoxLayout;
        h->addWidget(label(QStringLiteral("查询日期:")));
        h->addWidget(dtmDateBegin, 1);
        h->addWidget(label(QStringLiteral("→")));
        h->addWidget(dtmDateEnd, 1);
        root->addLayout(h);
    }
    auto combo = [&](const char* name) {
        auto* c = new Tkwcheckcombo(Client());
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    cboOperator = combo("cboOperator");
    row(label(QStringLiteral("操作员:")), cboOperator);
    cboFundList = combo("cboFundList");
    row(label(QStringLiteral("账户:")), cboFundList);
    cboCtrlList = combo("cboCtrlList");
    row(label(QStringLiteral("触警操作:")), cboCtrlList);
    cboRiskList = combo("cboRiskList");
    row(label(QStringLiteral("风控类型:")), cboRiskList);
    // Kept as a member, unlike the other labels, so that FormCreate can hide it together with its
    // input.
    lblInstNo = label(QStringLiteral("指令序号:"));
    edtInstNo = new TKwEdit(Client());
    edtInstNo->setObjectName(QStringLiteral("edtInstNo"));
    row(lblInstNo, edtInstNo);
    edtEntrustNo = new TKwEdit(Client());
    edtEntrustNo->setObjectName(QStringLiteral("edtEntrustNo"));
    row(label(QStringLiteral("委托序号:")), edtEntrustNo);
    fmEntrustDirection = combo("fmEntrustDirection");
    row(label(QStringLiteral("委托方向:")), fmEntrustDirection);
    auto* buttons = new QHBoxLayout;
    btnReset = Button(Client(), "btnReset", QStringLiteral("重置"));
    btnOK = Button(Client(), "btnOK", QStringLiteral("确定"));
    btnCancel = Button(Client(), "btnCancel", QStringLiteral("取消"));
    buttons->addWidget(btnReset);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // The buttons merely close the dialog; the window reads the inputs itself after exec()
    // returns. Cancel does not put old entries back, so what was typed is still there the next
    // time.
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
}

// Empties the selections and numbers, which then add no condition to the query. The dates go to
// the server's clock, whereas FormCreate starts them at the business date.
void TfrmRiskWarnQrySet::btnResetClick()
{
    for (Tkwcheckcombo* c : {cboOperator, cboFundList, cboCtrlList, cboRiskList, fmEntrustDirection})
        c->SetCheckedValues(QString());
    // Read once, so both ends get the same day even when the reset happens around midnight.
    const QDateTime now = GetServerDateTime();
    dtmDateBegin->setDateTime(now);
    dtmDateEnd->setDateTime(now);
    edtInstNo->clear();
    edtEntrustNo->clear();
}

// ---- the window -------------------------------------------------------------------------

TfrmRiskWarnQry::TfrmRiskWarnQry(QWidget* parent) : TKwForm(parent)
{
    // Has to come before FormCreate, which restores the grid's layout and opens queries that are
    // created here.
    setupUi();
    FormCreate();
}

TfrmRiskWarnQry::~TfrmRiskWarnQry()
{
    // Created without a parent, so Qt's object tree does not delete it. The queries, the model and
    // the printer have this window as parent or are handed it, and need no line here.
    delete QrySet;
}

void TfrmRiskWarnQry::setupUi()
{
    setObjectName(QStringLiteral("frmRiskWarnQry"));
    SetCaption(QStringLiteral("风险预警查询"));
    auto* root = new QVBoxLayout(Client());
    auto* bar = new QHBoxLayout;
    btnRefresh = Button(Client(), "btnRefresh", QStringLiteral("查询"));
    btnQuery = Button(Client(), "btnQuery", QStringLiteral("高级查询"));
    btnSelectField = Button(Client(), "btnSelectField", QStringLiteral("字段选择"));
    btnPrint = Button(Client(), "btnPrint", QStringLiteral("打印"));
    btnExport = Button(Client(), "btnExport", QStringLiteral("导出"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnRefresh, btnQuery, btnSelectField, btnPrint, btnExport})
        bar->addWidget(w);
    bar->addStretch();
    root->addLayout(bar);
    // QryRisk holds the warnings shown in the grid. The three queries after it are lookups from
    // which the cell texts take unit, group and group type names.
    QryRisk = new TKWQuery(this);
    QryRisk->setObjectName(QStringLiteral("QryRisk"));
    qryAsset = new TKWQuery(this);
    qryaccountgrouptype = new TKWQuery(this);
    qryAccountGroup = new TKWQuery(this);
    dsRisk = MakeRiskGridModel(QryRisk, this);
    DBGridEh1 = new QTableView(Client());
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(dsRisk);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EnableGridSortMarking(DBGridEh1);
    root->addWidget(DBGridEh1, 1);
    footer = new TGridFooter(DBGridEh1, Client());
    root->addWidget(footer);
    PrintDBGridEh1 = new TGridPrinter(this);
    // Called while the grid paints. An exception must not travel through Qt's event handling, so a
    // KwError ends here and the cell goes without a translated text.
    dsRisk->Text = [this](int row, const QString& field, const QString& value) -> std::optional<QString> {
        try {
            return CellText(row, field, value);
        } catch (const KwError&) {
            return std::nullopt;
        }
    };
    // Puts the record count under the c_layer column and leaves the other footer cells blank. The
    // section's logical index serves as the field index of the query, hence the check against the
    // field count before the name is read.
    footer->CellText = [this](int logical) -> QString {
        if (!QryRisk->Active() || logical >= QryRisk->FieldCount() ||
            QryRisk->Fields(logical).FieldName().compare(QLatin1String("c_layer"), Qt::CaseInsensitive) != 0)
            return QString();
        return QStringLiteral("共") + QString::number(QryRisk->RecordCount()) + QStringLiteral("条");
    };
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnSelectField, &QPushButton::clicked, this, [this] { ShowColumnChooser(DBGridEh1, true, true); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    // Moves the query's record along with the selected row; rows count from 0 and records from 1,
    // so row 0 is record 1. The guards cover the invalid index sent when the selection is lost.
    // The connection must follow setModel, which gives the view a new selection model.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && QryRisk->Active() && i.row() < QryRisk->RecordCount())
            QryRisk->SetRecNo(i.row() + 1);
    });
}

void TfrmRiskWarnQry::FormCreate()
{
    QrySet = new TfrmRiskWarnQrySet(nullptr);
    // The two keys must stay the same as in closeEvent, or a saved layout is not found again.
    RestoreGridLayout(DBGridEh1, QStringLiteral("riskdesk"), QStringLiteral("frmRiskWarnQry_DBGridEh1"));
    GetMenuRights(QStringLiteral("6010"), rights_);
    instructionMode_ = QString::number(GetCompanyInstructionMode());
    // Read once when the window is created; the plain refresh keeps using this date as its
    // condition.
    businessDate_ = GetBusinessDateStr();
    const QDate today = DateOf(businessDate_.toInt());
    QrySet->dtmDateBegin->setDate(today);
    QrySet->dtmDateEnd->setDate(today);

    // Here and below a store that is not available leaves its list empty, and the dialog still
    // works without that choice.
    QrySet->cboOperator->SetItems(CacheLines([](QStringList& l) {
        TMemStoreRef<IOperator> ops("Operator");
        if (ops.get())
            ops->FillOperators(l, QString(), QString());
    }));
    QrySet->cboFundList->SetItems(CacheLines([](QStringList& l) {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (funds.get())
            funds->FillFunds(l, QString(), QStringLiteral("1"), QString(), QString(), QString(), QString());
    }));
    QrySet->cboCtrlList->SetItems(CacheLines([](QStringList& l) {
        TMemStoreRef<IDictionary> dict("Dictionary");
        if (dict.get())
            dict->FillItems(l, 11006);
    }));
    // The store can deliver the same line more than once; each is kept at its first appearance, so
    // the dropdown shows it once and the order is preserved.
    QrySet->fmEntrustDirection->SetItems(CacheLines([](QStringList& l) {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        QStringList all;
        if (dirs.get())
            dirs->FillAll(all);
        for (const QString& line : all)
            if (!l.contains(line))
                l << line;
    }));
    for (Tkwcheckcombo* c : {QrySet->cboOperator, QrySet->cboFundList, QrySet->fmEntrustDirection})
        c->SetHaveSplitChar(1);
    PrintTitle = QStringLiteral("风险预警查询");
    // Mode 2 works without daily instruction numbers, so the input disappears here and the column
    // in OpenWarningQuery.
    const bool instruction = instructionMode_ != QLatin1String("2");
    QrySet->lblInstNo->setVisible(instruction);
    QrySet->edtInstNo->setVisible(instruction);
    QStringList types;
    FillStaticRiskTypes(types);
    QrySet->cboRiskList->SetItems(types);
    // The code before the first bar becomes the key and the whole rest the name, so a line "A|x|y"
    // stores "x|y" under "A". CellText reads the map for the risk type column.
    for (const QString& t : types)
        riskNames_.insert(t.section(QLatin1Char('|'), 0, 0), t.section(QLatin1Char('|'), 1));
    qryAsset->SetSQLText(QStringLiteral("select l_asset_id, vc_asset_name from tasset order by l_asset_id"));
    qryaccountgrouptype->SetSQLText(QStringLiteral("select * from taccountgrouptype"));
    qryAccountGroup->SetSQLText(
        QStringLiteral("select l_group_id, vc_group_name, c_group_type, l_operator_no from taccountgroup"));
    // Left open for the life of the window, since the cell texts search them while painting.
    for (TKWQuery* q : {qryAsset, qryaccountgrouptype, qryAccountGroup})
        q->Open();
}

// Passes the switch to the warnings and the lookups together, so that the four queries do not
// stand on different sides.
void TfrmRiskWarnQry::SetHistory(bool On)
{
    history_ = On;
    for (TKWQuery* q : {QryRisk, qryAsset, qryaccountgrouptype, qryAccountGroup})
        q->SetQueryHis(On);
}

void TfrmRiskWarnQry::btnRefreshClick()
{
    RunQuery(1);
}

void TfrmRiskWarnQry::btnQueryClick()
{
    // A cancelled dialog leaves the grid and its rows as they are.
    if (QrySet->exec() == QDialog::Accepted)
        RunQuery(2);
}

// Qt stacks override cursors, so one restore must follow each set. OpenWarningQuery handles
// KwError itself and returns normally when it gives up, which brings control back here to restore
// the cursor. The footer is repainted because its count comes from the query.
void TfrmRiskWarnQry::RunQuery(int Mode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OpenWarningQuery(Mode);
    QApplication::restoreOverrideCursor();
    footer->update();
}

// Mode 1 asks for the business date alone; another mode reads the dialog. The conditions are
// collected first and the open query is touched last, so each early return leaves the old rows on
// screen.
void TfrmRiskWarnQry::OpenWarningQuery(int Mode)
{
    QString remembered;
    // Keeps the serial number of the current row, or of the first row when none is current, so the
    // same warning can be selected again after the query is reopened. Row numbers would not do, as
    // new warnings shift them.
    if (QryRisk->Active() && !QryRisk->IsEmpty()) {
        const QModelIndex cur = DBGridEh1->currentIndex();
        remembered = dsRisk->Raw(cur.isValid() ? cur.row() : 0, QLatin1StringView("l_serial_no"));
    }
    QStringList conditions;
    bool history = false;
    if (Mode == 1) {
        conditions << QStringLiteral("a.l_date = %1").arg(businessDate_.toInt());
    } else {
        const int b = DatePickerToInteger(QrySet->dtmDateBegin), e = DatePickerToInteger(QrySet->dtmDateEnd);
        // Current and historical warnings lie in different tables and one statement reads one of
        // them, so a range across both is refused with a message. A reversed range ends without
        // one.
        switch (WarningPeriod(b, e, GetBusinessDate())) {
        case TWarnPeriod::Refused:
            ShowMessageBox(QStringLiteral("不能同时查询历史和当前预警记录，\r\n请重新输入预警日期!"),
                           QStringLiteral("提示"));
            return;
        case TWarnPeriod::Nothing:
            return;
        case TWarnPeriod::History:
            history = true;
            break;
        case TWarnPeriod::Current:
            break;
        }
        // A date of 0 sets no bound on its side.
        if (b != 0)
            conditions << QStringLiteral("a.l_date >= %1").arg(b);
        if (e != 0)
            conditions << QStringLiteral("a.l_date <= %1").arg(e);
        // An empty selection adds no condition and so means no restriction. Kind 1 goes with the
        // numeric id columns, kind 2 with the code columns.
        auto list = [&](const QString& column, Tkwcheckcombo* combo, int kind) {
            const QString keys = combo->GetCheckedValues().trimmed();
            if (!keys.isEmpty())
                conditions << BuildInListConditionFromText(column, kind, keys, QLatin1Char(','));
        };
        list(QStringLiteral("a.l_operator_no"), QrySet->cboOperator, 1);
        list(QStringLiteral("a.l_fund_id"), QrySet->cboFundList, 1);
        list(QStringLiteral("a.C_WARN_OPERATION"), QrySet->cboCtrlList, 2);
        list(QStringLiteral("a.C_RISK_TYPE"), QrySet->cboRiskList, 2);
        list(QStringLiteral("a.C_ENTRUST_DIRECTION"), QrySet->fmEntrustDirection, 2);
        // Returns false after telling the user that the text is not a whole number, which ends the
        // query. True means going on, whether or not a condition was added.
        auto number = [&](const QString& column, TKwEdit* edit) {
            const QString t = edit->text().trimmed();
            if (t.isEmpty() || (!edit->isVisible() && edit == QrySet->edtInstNo))
                return true;
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            if (!ok) {
                ShowMessageBox(QStringLiteral("请输入整数: ") + t, QStringLiteral("提示"));
                return false;
            }
            // The parsed number goes into the statement and not the typed text, so "007" becomes
            // 7.
            conditions << QStringLiteral("%1 = %2").arg(column).arg(n);
            return true;
        };
        if (!number(QStringLiteral("a.L_DAILY_INSTRUCTION_NO"), QrySet->edtInstNo) ||
            !number(QStringLiteral("a.L_ENTRUST_SERIAL_NO"), QrySet->edtEntrustNo))
            return;
    }
    QString limit;
    GetRightLimitSQL(limit, QStringLiteral("a.L_BASECOMBI_ID"), QStringLiteral("3"), QStringLiteral("1"), QString());
    // The brackets keep an "or" inside the rights condition from loosening the conditions joined
    // to it by "and". An empty text or "0" adds nothing.
    if (!limit.trimmed().isEmpty() && limit.trimmed() != QLatin1String("0"))
        conditions << QStringLiteral("(") + limit + QStringLiteral(")");
    // The three names change together with the history flag. The historical joins also compare
    // l_date, so that a warning meets the security and rule rows of its own day and is not
    // repeated for other stored days.
    const QString log = history ? QStringLiteral("THISRATIOLOG") : QStringLiteral("TRATIOLOG");
    const QString stocks = history ? QStringLiteral("THISSTOCKINFO") : QStringLiteral("TSTOCKINFO");
    const QString rules = history ? QStringLiteral("THISRISKCONTROL") : QStringLiteral("TRISKCONTROL");
    // Adding 1000000 to the time keeps its leading zero: 93005 becomes 1093005, whose digits from
    // the second on read 09:30:05. Securities and rules are left joined, so a warning whose rule
    // is gone still appears, with an empty c_layer; one without its account or combination does
    // not. The five markers are filled in a single pass and the conditions are appended
    // afterwards, so a percent sign in them is not taken for a marker.
    const QString sql =
        QStringLiteral(
            "select substr(cast(a.l_date as varchar(8)), 1, 4) || '-' || substr(cast(a.l_date as varchar(8)), 5, 2) || '-' || "
            "substr(cast(a.l_date as varchar(8)), 7, 2) || ' ' || substr(cast(1000000 + a.l_time as varchar(7)), 2, 2) || ':' || "
            "substr(cast(1000000 + a.l_time as varchar(7)), 4, 2) || ':' || substr(cast(1000000 + a.l_time as varchar(7)), 6, 2) "
            "vc_date, a.L_SERIAL_NO, a.L_FUND_ID, a.L_BASECOMBI_ID, a.VC_SEAT_ID, a.VC_STOCKHOLDER_ID, a.VC_INTER_CODE, "
            "a.EN_VALUE, a.EN_SETVALUE, a.L_OPERATOR_NO, a.L_INSTRUCTION_NO, a.L_INDEX_MODIFY_INSTRUCTION, "
            "a.L_DAILY_INSTRUCTION_NO, a.L_INDEX_DAILY_MODIFY, a.L_ENTRUST_SERIAL_NO, a.VC_CONNECTION_ID, "
            "a.VC_COMPUTER_NAME, a.VC_MAC, a.VC_VOLSERIAL_NO, a.VC_SUMMARY, a.VC_REASON, a.L_RISK_SERIAL_NO, "
            "a.C_RISK_TYPE, a.C_WARN_LEVEL, a.C_WARN_OPERATION, b.l_fund_id || '-' || b.vc_fund_name vc_fund_name, "
            "c.vc_combi_name, c.vc_combi_code vc_combi_no, d.vc_stock_name, d.vc_international_code, d.vc_ric_code, "
            "d.vc_sedol_code, d.vc_cusip_code, d.vc_bloomberg_code, d.vc_report_code, e.c_fund_collect, "
            "a.l_fact_layer_id, a.l_layer_id, e.c_layer, a.C_ENTRUST_DIRECTION, a.c_invest_type, a.VC_TRIGGER_REMARK, "
            "d.C_MARKET_NO from %1 a join TFUNDINFO b on a.l_fund_id = b.l_fund_id "
            "join TCOMBI c on a.l_basecombi_id = c.l_combi_id "
            "left join %2 d on a.vc_inter_code = d.vc_inter_code%4 "
            "left join %3 e on a.l_risk_serial_no = e.l_serial_no%5 ")
            .arg(log, stocks, rules, history ? QStringLiteral(" and a.l_date = d.l_date") : QString(),
                 history ? QStringLiteral(" and a.l_date = e.l_date") : QString()) +
        QStringLiteral("where ") + conditions.join(QStringLiteral(" and ")) + QStringLiteral(" order by a.l_serial_no desc");
    try {
        // Must come before Open, so that the statement runs on the side its table names belong to.
        SetHistory(history);
        QryRisk->Close();
        QryRisk->SetSQLText(sql);
        QryRisk->SetIndexName(QString());
        QryRisk->Open();
        ArrangeColumns(DBGridEh1, Columns(instructionMode_ != QLatin1String("2")));
        int row = 0;
        if (!remembered.isEmpty())
            for (int r = 0; r < QryRisk->RecordCount(); ++r)
                if (dsRisk->Raw(r, QLatin1StringView("l_serial_no")) == remembered)
                    row = r;
        ResortGridDataSet(DBGridEh1);
        // Sorting moves rows, so the remembered warning is searched in the final order. If it is
        // no longer among the results, the first row is selected.
        if (!remembered.isEmpty())
            for (int r = 0; r < QryRisk->RecordCount(); ++r)
                if (dsRisk->Raw(r, QLatin1StringView("l_serial_no")) == remembered)
                    row = r;
        // Users can move columns, so the cell is taken from the column that stands first on
        // screen. Setting the current index also moves the query's record through the handler
        // connected in setupUi.
        if (QryRisk->RecordCount() > 0)
            DBGridEh1->setCurrentIndex(dsRisk->index(row, DBGridEh1->horizontalHeader()->logicalIndex(0)));
    } catch (const KwError& e) {
        // The log receives the full statement, the user the message alone. The error goes no
        // further, so RunQuery can restore the cursor.
        WriteDebugLog(QStringLiteral("查询实时风险失败\r\nError Message:") + e.message() + QStringLiteral("\r\nsql is :") +
                      sql);
        // An empty grid would read as "no warnings": say that the query failed.
        ShowMessageBox(QStringLiteral("查询实时风险失败\r\n") + e.message(), QStringLiteral("提示"));
    }
}

// Names what an id stands for, which depends on the control layer in the same row: 1 looks in the
// accounts, 2 in the units, 7 keeps the number, and other layers look in the account groups.
// Without a layer, as when the rule was not found, or without a match, the id itself is shown.
QString TfrmRiskWarnQry::TriggerLayer(int Row, const QString& Value)
{
    const QString layer = dsRisk->Raw(Row, QLatin1StringView("c_layer"));
    if (layer.isEmpty() || Value.isEmpty())
        return Value;
    try {
        if (layer == QLatin1String("1"))
            return FundName(Value.toInt());
        // Locate moves the lookup to the matching record, so the name has to be read directly
        // after it.
        if (layer == QLatin1String("2"))
            return qryAsset->Active() && qryAsset->Locate(QStringLiteral("l_asset_id"), Value.toInt())
                       ? qryAsset->FieldByName(QStringLiteral("vc_asset_name")).AsString()
                       : Value;
        if (layer == QLatin1String("7"))
            return Value;
        return qryAccountGroup->Active() && qryAccountGroup->Locate(QStringLiteral("l_group_id"), Value.toInt())
                   ? qryAccountGroup->FieldByName(QStringLiteral("vc_group_name")).AsString()
                   : Value;
    } catch (const KwError& e) {
        // A failed lookup is logged and the plain id shown, so the cell still says something.
        WriteDebugLog(QStringLiteral("获取控制层次名称QryRiskl_layer_idGetText错误：") + e.message());
        return Value;
    }
}

// Resolves the layer actually controlled from the row's layer, its triggering id and its own id.
// Both a KwError and an empty name fall back to the id, so a filled value does not end up as a
// blank cell.
QString TfrmRiskWarnQry::FactLayer(int Row, const QString& Value)
{
    if (Value.isEmpty())
        return QString();
    const QString layer = dsRisk->Raw(Row, QLatin1StringView("c_layer"));
    const QString layerId = dsRisk->Raw(Row, QLatin1StringView("l_layer_id"));
    QString text;
    try {
        text = FactLayerName(layer, layerId, Value, qryaccountgrouptype);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("QryRiskl_fact_layer_idGetText错误：") + e.message() +
                      QStringLiteral("\r\nsLayerId = ") + layerId + QStringLiteral(" iFactLayerId=") + Value);
    }
    return text.isEmpty() ? Value : text;
}

// Chooses the translation by field name; no value means that the field has none. The row number is
// needed because some texts depend on other fields of the same record.
std::optional<QString> TfrmRiskWarnQry::CellText(int Row, const QString& Field, const QString& v)
{
    if (IsField(Field, "C_WARN_LEVEL"))
        return DictionaryName(10046, v, TNameFallback::Code);
    if (IsField(Field, "C_WARN_OPERATION"))
        return DictionaryName(11006, v, TNameFallback::Code);
    if (IsField(Field, "L_OPERATOR_NO"))
        return OperatorName(v, TNameFallback::Code);
    if (IsField(Field, "C_RISK_TYPE")) {
        // Type A is shown as "A-" and its name; a code missing from the map appears as it came.
        const QString name = riskNames_.value(v.trimmed());
        return name.isEmpty() ? v : v.trimmed() + QLatin1Char('-') + name;
    }
    if (IsField(Field, "C_ENTRUST_DIRECTION")) {
        // The caption of a direction depends on the security's market. c_market_no is not among
        // the grid's columns but must stay in the select for this line.
        const QString market = dsRisk->Raw(Row, QLatin1StringView("c_market_no"));
        return v.isEmpty() ? QString() : DirectionName(market, v.left(1));
    }
    if (IsField(Field, "C_INVEST_TYPE")) {
        // Answered before the dictionary is asked, so this caption does not depend on an entry
        // there.
        if (v == QLatin1String("0"))
            return QStringLiteral("不区分");
        const QString caption = DictionaryName(40351, v, TNameFallback::Code);
        // Getting the code back means that the dictionary has no caption for it; the cell then
        // stays blank instead of showing a bare code.
        return caption == v ? QString() : caption;
    }
    // Layers other than account and unit stay blank here, though TriggerLayer can still name their
    // ids.
    if (IsField(Field, "C_LAYER"))
        return v == QLatin1String("1")   ? QStringLiteral("账户")
               : v == QLatin1String("2") ? QStringLiteral("单元")
                                         : QString();
    if (IsField(Field, "L_LAYER_ID"))
        return TriggerLayer(Row, v);
    if (IsField(Field, "L_FACT_LAYER_ID"))
        return FactLayer(Row, v);
    return std::nullopt;
}

void TfrmRiskWarnQry::btnPrintClick()
{
    // Disabled until the preview has closed, so a second click cannot start another one meanwhile.
    btnPrint->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QryRisk->Active() && !QryRisk->IsEmpty()) {
        PrintDBGridEh1->DBGridEh = DBGridEh1;
        PrintDBGridEh1->Title = QStringList{PrintTitle};
        QString name;
        GetOperatorName(QString(), name);
        PrintDBGridEh1->PageFooterLeftText = QStringList{QStringLiteral("操作员: ") + name};
        PrintDBGridEh1->Landscape = true;
        PrintDBGridEh1->MarginsCm = 0.2;
        PrintDBGridEh1->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
        PrintDBGridEh1->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
        PrintDBGridEh1->TitleFont = QFont(QStringLiteral("宋体"));
        // Restored before the preview opens, so the user does not work in it under a wait cursor.
        // The other branch needs its own restore for the same cursor.
        QApplication::restoreOverrideCursor();
        PrintDBGridEh1->Preview(this);
    } else {
        QApplication::restoreOverrideCursor();
    }
    btnPrint->setEnabled(true);
}

void TfrmRiskWarnQry::btnExportClick()
{
    ExportRiskGridAsked(this, DBGridEh1, QStringLiteral("文件保存成功!"));
}

void TfrmRiskWarnQry::closeEvent(QCloseEvent* event)
{
    // Saved under the keys FormCreate restores from, while the grid still exists.
    SaveGridLayout(DBGridEh1, QStringLiteral("riskdesk"), QStringLiteral("frmRiskWarnQry_DBGridEh1"));
    TKwForm::closeEvent(event);
}

}  // namespace risk
