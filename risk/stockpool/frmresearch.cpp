/*
 * Builds the research report desk: a list frame, the window that hosts it on a tab, an edit dialog
 * and an advanced query dialog. The query dialog chooses the current or the history table from its
 * dates and passes the table name along as one more condition. The list runs that condition, and
 * once a history load ends it adds the matching current rows. Loads and cursor moves end in one
 * routine that sets the buttons from the operator's right, the entry date and the reminder period.
 * Stored dates are yyyymmdd integers, and "today" comes from the server clock.
 */
#include "risk/stockpool/frmresearch.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QBrush>
#include <QFont>
#include <QFormLayout>
#include <QHash>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace risk {

namespace {

constexpr const char* kMenu = "9088";
// The two names also serve as search text: EndBusy recognises a history load by finding this one
// in OfficialCondition, and AppendCurrentRows swaps it for the other. That works because neither
// name is contained in the other.
const QString kHistory = QStringLiteral("thisresearchreport");
const QString kCurrent = QStringLiteral("tresearchreport");

// Splits the number by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A stored 0
// gives an invalid QDate, which the two reminder tests below rely on to reject an unset tip date.
QDate DateOf(int Yyyymmdd)
{
    return QDate(Yyyymmdd / 10000, Yyyymmdd / 100 % 100, Yyyymmdd % 100);
}

// The inverse of DateOf. The numbers sort as the dates do, so they can be compared with stored
// integer dates directly; an invalid date gives 0.
int IntOf(const QDate& Date)
{
    return Date.year() * 10000 + Date.month() * 100 + Date.day();
}

bool MayMaintain()
{
    return HasOperatorMenuRight(QString::fromLatin1(kMenu), QStringLiteral("1"));
}

// One "name = value" part of a query condition. Callers join further parts to it with character 1.
QString CompanyCondition()
{
    return QStringLiteral("l_company_no = ") + QString::number(LoginCompanyNo());
}

QString OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    return op;
}

}  // namespace

// The end day is excluded: a tip date of 20240310 with 3 days runs on the 10th, 11th and 12th, and
// no longer on the 13th. With 0 days nothing runs.
bool ReminderRunning(int Tip, int Days, const QDate& Today)
{
    const QDate tip = DateOf(Tip);
    return tip.isValid() && Today >= tip && Today < tip.addDays(Days);
}

// Wider than ReminderRunning at both ends: a reminder that has not begun also passes, and the end
// day is included. A tip date of 20240310 with 3 days passes up to and including the 13th.
// ApplyRowRules uses this test for the buttons, while the red and bold rows use the narrower one.
bool ReminderNotEnded(int Tip, int Days, const QDate& Today)
{
    const QDate tip = DateOf(Tip);
    return tip.isValid() && Today <= tip.addDays(Days);
}

// ---- the list ----

TfmMainResearch::TfmMainResearch(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("fmMainResearch"));
    FormCreate();
    // Reads a second column of the row being painted, which need not be the current record. A
    // column the query does not return reads as an empty text, so the comparisons with it simply
    // fail.
    const auto cell = [this](int Row, const char* Field) {
        const TKwField* f = queryInfo->FindField(QString::fromLatin1(Field));
        return f ? queryInfo->ValueAt(Row, f->Index()).toString().trimmed() : QString();
    };
    // Translates stored codes for display, column by column. A 0 in the operator, modify date or
    // tip date columns stands for nothing recorded and shows blank. The tip date and days are
    // shown for type "2" rows alone, because the edit dialog stores 0 days for the other types.
    dsInfo->Text = [cell](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const QString v = Value.trimmed();
        const QString f = Field.toLower();
        const bool reminder = cell(Row, "c_report_type") == QLatin1String("2");
        if (f == QLatin1String("c_report_type"))
            return DictionaryName(142014, v, TNameFallback::Code);
        if (f == QLatin1String("l_operator_no") || f == QLatin1String("l_modify_operator"))
            return v.isEmpty() || v == QLatin1String("0") ? QString() : OperatorName(v, TNameFallback::Code);
        if (f == QLatin1String("l_date"))
            return v.isEmpty() ? QString() : FormatIntDateText(v);
        if (f == QLatin1String("l_modify_date"))
            return v.isEmpty() || v == QLatin1String("0") ? QString() : FormatIntDateText(v);
        if (f == QLatin1String("l_tip_date"))
            return reminder && !v.isEmpty() && v != QLatin1String("0") ? FormatIntDateText(v) : QString();
        if (f == QLatin1String("l_valid_days"))
            return reminder ? v : QString();
        return Value;
    };
    // A reminder running today: its row red and bold.
    const auto reminding = [this, cell](int Row) {
        return cell(Row, "c_report_type") == QLatin1String("2") &&
               ReminderRunning(cell(Row, "l_tip_date").toInt(), cell(Row, "l_valid_days").toInt(), Today());
    };
    // Rows without a running reminder keep the colour the template gives their status.
    dsInfo->Colour = [this, reminding](int Row) { return reminding(Row) ? QColor(Qt::red) : StatusColour(Row); };
    dsInfo->Bold = [reminding](int Row, const QString&) { return reminding(Row); };
    // The modify and delete buttons depend on the row under the cursor, so they are set again
    // whenever it moves.
    connect(queryInfo, &TKwDataSet::CurrentChanged, this, [this] { ApplyRowRules(); });
    // Numbers the states of the data. EndBusy compares this count with the one it last handled, to
    // tell a new load from a repeated call over rows it has already completed.
    connect(queryInfo, &TKwDataSet::DataSetChanged, this, [this] { ++generation_; });
}

void TfmMainResearch::showEvent(QShowEvent* event)
{
    TfmBaseMgntTemplateFrame::showEvent(event);
    // The first load waits until the frame is shown. Spontaneous show events come from the window
    // system, for example on restoring a minimised window, and must not count as the first one.
    if (opened_ || event->spontaneous())
        return;
    // Set before the refresh, so that a show event arriving during it does not start a second
    // load.
    opened_ = true;
    RefreshKeepPosition();
}

// PinnedToday starts as an invalid date, so the server's date applies until a date is put there.
QDate TfmMainResearch::Today() const
{
    return PinnedToday.isValid() ? PinnedToday : ServerNow().date();
}

void TfmMainResearch::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("RESEARCHREPORTQRY");
    TableName = kCurrent;
    CurrentTable = kCurrent;
    // Parts of the condition are separated by character 1. For company 5 this reads "l_company_no
    // = 5", the separator, then "STABLENAME = tresearchreport". The table name has to stay
    // readable in this text, because later steps search for it and replace it.
    OfficialCondition = CompanyCondition() + QChar(1) + QStringLiteral("STABLENAME = ") + CurrentTable;
    queryInfo->SetQueryCondition(OfficialCondition);
    SetFormFunctions(ShowResearchReportQry, ShowResearchReportOpt);
}

void TfmMainResearch::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // The record is identified by L_SERIAL_ID, which is drawn from a database sequence on saving,
    // and not by l_serial_no, the number the user types.
    AddKeyField(QStringLiteral("L_SERIAL_ID"));
}

// The query dialog delivers the table name through a hidden edit box, so it arrives in quotes like
// an ordinary text value. The quotes are removed around these two exact names alone; other quoted
// values stay as they are. A false result from the base is passed on with the condition untouched.
bool TfmMainResearch::AskConditions(QString& Condition)
{
    if (!TfmBaseMgntTemplateFrame::AskConditions(Condition))
        return false;
    // The table names are names, not texts.
    Condition.replace(QLatin1Char('\'') + kCurrent + QLatin1Char('\''), kCurrent);
    Condition.replace(QLatin1Char('\'') + kHistory + QLatin1Char('\''), kHistory);
    return true;
}

void TfmMainResearch::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    // Rows are appended when the condition names the history, the data has changed since the last
    // append, and the query is open. appendedGeneration_ starts at -1, so the first load counts as
    // new.
    if (OfficialCondition.contains(kHistory) && appendedGeneration_ != generation_ && queryInfo->Active())
        AppendCurrentRows();
    // Recorded after the append, because adding rows can itself raise generation_. Taking the
    // earlier value would make the next EndBusy append the same rows again.
    appendedGeneration_ = generation_;
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "l_serial_no", .title = "编号"},       {.field = "c_report_type", .title = "类型"},
        {.field = "l_company_no", .title = "公司"},      {.field = "l_operator_no", .title = "操作员"},
        {.field = "l_date", .title = "录入日期"},        {.field = "l_modify_operator", .title = "修改人"},
        {.field = "l_modify_date", .title = "修改日期"}, {.field = "vc_report", .title = "内容"},
        {.field = "l_tip_date", .title = "提醒日期"},    {.field = "l_valid_days", .title = "提醒天数"},
    };
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
    ApplyRowRules();
}

// The history answers the earlier days; the current rows the same conditions pick are shown
// with them.
void TfmMainResearch::AppendCurrentRows()
{
    TKwDataSet current;
    current.SetQueryName(QueryName);
    // The replacement works on a copy. OfficialCondition itself must keep naming the history, or
    // the next load would no longer be recognised as one.
    current.SetQueryCondition(QString(OfficialCondition).replace(kHistory, kCurrent));
    current.Open();
    // Values are matched by field name, not by position, so the two tables may return their
    // columns in different orders. Fields the history result lacks are skipped.
    for (current.First(); !current.Eof(); current.Next()) {
        queryInfo->Append();
        for (int i = 0; i < current.FieldCount(); ++i)
            if (TKwField* f = queryInfo->FindField(current.Fields(i).FieldName()))
                f->SetValue(current.Fields(i).Value());
        queryInfo->Post();
    }
    // Appending leaves the cursor on the last added row, so the list is put back to its top.
    if (!queryInfo->IsEmpty())
        queryInfo->First();
    // Written again so that the count includes the rows just appended.
    txtPageInfoCount->setText(QString::number(queryInfo->RecordCount()) + QStringLiteral("(笔)"));
}

// Runs after each load and on each cursor move. The right is asked for again every time, so a
// changed right takes effect without reopening the window.
void TfmMainResearch::ApplyRowRules()
{
    mayMaintain_ = MayMaintain();
    // While the check page is in front, the buttons are left as they are.
    if (OnCheckPage)
        return;
    btnAdd->setEnabled(mayMaintain_);
    if (!queryInfo->Active() || queryInfo->IsEmpty()) {
        btnUpdate->setEnabled(false);
        btnDelete->setEnabled(false);
        return;
    }
    const int today = IntOf(Today());
    const bool reminder = queryInfo->FieldByName(QStringLiteral("c_report_type")).AsString().trimmed() == QLatin1String("2");
    // A row is open if it was entered today or later, or if it is a reminder that has not ended.
    // With today at 20240312, a plain report of 20240310 is locked, while a reminder entered that
    // day with tip date 20240310 and 3 days is still open.
    const bool open = queryInfo->FieldByName(QStringLiteral("l_date")).AsInteger() >= today ||
                      (reminder &&
                       ReminderNotEnded(int(queryInfo->FieldByName(QStringLiteral("l_tip_date")).AsInteger()),
                                        int(queryInfo->FieldByName(QStringLiteral("l_valid_days")).AsInteger()), Today()));
    // Without the right "修改" opens the record to view.
    btnUpdate->setEnabled(open);
    btnDelete->setEnabled(mayMaintain_ && open);
}

// ---- the host window ----

TfrmResearch::TfrmResearch(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmResearch"));
    SetCaption(QStringLiteral("研究报告"));
    resize(960, 600);
    TTabSheet* page = AddSinglePage(this, QStringLiteral("研究报告"), "tsResearch", pgMain);
    fmMainResearch = new TfmMainResearch(this);
    EmbedFormInTab(fmMainResearch, page);
    auto* f5 = new QAction(this);
    f5->setObjectName(QStringLiteral("actF5"));
    f5->setShortcut(Qt::Key_F5);
    // The key works while the focus is anywhere inside this window, and does not react to F5
    // pressed in another one.
    f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(f5);
    // Going through the button's click keeps F5 and the mouse on one path; a disabled button
    // ignores both.
    connect(f5, &QAction::triggered, this, [this] { fmMainResearch->btnRefresh->click(); });
}

// ---- the edit dialog ----

TfrmResearchReportOpt::TfrmResearchReportOpt(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setupUi();
    FormCreate();
}

void TfrmResearchReportOpt::setupUi()
{
    setObjectName(QStringLiteral("frmResearchReportOpt"));
    resize(460, 420);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    // The key given to these helpers is the column name that the control stands for, kept as its
    // help keyword. A renamed column has to be renamed here as well.
    const auto edit = [this](const char* name, const char* key, TKwEditKind kind) {
        auto* e = new TKwEdit(pnlCtl);
        e->setObjectName(QString::fromLatin1(name));
        e->SetKind(kind);
        SetHelpKeyword(e, QString::fromLatin1(key));
        return e;
    };
    const auto date = [this](const char* name, const char* key) {
        auto* p = new TKwDateTimePicker(pnlCtl);
        p->setObjectName(QString::fromLatin1(name));
        p->SetShowCheckbox(true);
        SetHelpKeyword(p, QString::fromLatin1(key));
        return p;
    };
    const auto op = [this](const char* name, const char* key, const QString& caption) {
        auto* p = new TBcOperator(pnlCtl);
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromLatin1(key));
        return p;
    };
    edtSerialNo = edit("edtSerialNo", "L_SERIAL_NO", TKwEditKind::keString);
    edtSerialNo->SetMaxLength(16);
    edtSerialNo->AllowEmpty = false;
    form->addRow(QStringLiteral("编号"), edtSerialNo);
    dctReportType = new TBcDictionary(pnlCtl);
    dctReportType->setObjectName(QStringLiteral("dctReportType"));
    dctReportType->SetCaption(QStringLiteral("类  型"));
    dctReportType->DictionaryNo = QStringLiteral("142014");
    dctReportType->AllowEmpty = false;
    dctReportType->setMinimumHeight(24);
    SetHelpKeyword(dctReportType, QStringLiteral("C_REPORT_TYPE"));
    // The type decides whether the two reminder rows are shown, so every change of it lays the
    // dialog out again.
    dctReportType->OnChange = [this](QObject*) { TypeChanged(); };
    form->addRow(dctReportType);
    dtpTipDate = date("dtpTipDate", "l_tip_date");
    form->addRow(QStringLiteral("提醒日期:"), dtpTipDate);
    edtValidDays = edit("edtValidDays", "l_valid_days", TKwEditKind::keInteger);
    // Three digits make 999 days the longest reminder.
    edtValidDays->SetMaxLength(3);
    edtValidDays->SetValueText(QStringLiteral("1"));
    form->addRow(QStringLiteral("提醒天数"), edtValidDays);
    edtCompany = edit("edtCompany", "L_COMPANY_NO", TKwEditKind::keString);
    edtCompany->setEnabled(false);
    form->addRow(QStringLiteral("公  司"), edtCompany);
    bcOperator = op("bcOperator", "L_OPERATOR_NO", QStringLiteral("操作员"));
    bcOperator->SetEnabled(false);
    form->addRow(bcOperator);
    bcModifyOperator = op("bcModifyOperator", "L_MODIFY_OPERATOR", QStringLiteral("修改人"));
    bcModifyOperator->SetEnabled(false);
    form->addRow(bcModifyOperator);
    dtpDate = date("dtpDate", "L_DATE");
    form->addRow(QStringLiteral("录入日期"), dtpDate);
    dtpModifyDate = date("dtpModifyDate", "L_MODIFY_DATE");
    form->addRow(QStringLiteral("修改日期"), dtpModifyDate);
    memReport = new TKwMemo(pnlCtl);
    memReport->setObjectName(QStringLiteral("memReport"));
    SetHelpKeyword(memReport, QStringLiteral("VC_REPORT"));
    form->addRow(QStringLiteral("内  容:"), memReport);
    // Cuts the text to 500 UTF-16 units. setPlainText fires textChanged once more, but the second
    // pass finds exactly 500 units and stops, so there is no endless loop.
    connect(memReport, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memReport->toPlainText();
        if (text.size() > 500)
            memReport->setPlainText(text.left(500));
    });
    // Hidden carrier of the record key; for a new record btnOkClick fills it from the sequence.
    edtSerialId = edit("edtSerialId", "L_SERIAL_ID", TKwEditKind::keString);
    edtSerialId->hide();
}

// Names the company and table first and then appends the key fields with their values quoted, all
// separated by character 1. The table name stays unquoted here, as it does in the list's own
// condition.
QString TfrmResearchReportOpt::BuildKeyCondition() const
{
    QString text = CompanyCondition() + QChar(1) + QStringLiteral("STABLENAME = ") + ListTable;
    for (const TKeyField& k : dsKeyFileds)
        text += QChar(1) + k.Name + QStringLiteral(" = ") + QuotedSql(k.Value);
    return text;
}

bool TfrmResearchReportOpt::InitDialog(TKwDataSet* DataSet)
{
    // The base runs first, so that the values set below stand over what it loads; its result is
    // returned unchanged.
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    const QDateTime now = ServerNow();
    const QString me = OperatorNumber();
    edtCompany->SetValueText(QString::number(LoginCompanyNo()));
    // Mode 1 is a new record: the operator is the one logged in, the entry date is now and may be
    // changed, and the modification fields are hidden with the date unticked.
    if (Mode == 1) {
        bcOperator->SetValue(me);
        bcModifyOperator->hide();
        dtpModifyDate->hide();
        dtpModifyDate->SetChecked(false);
        dtpDate->setDateTime(now);
        dtpDate->SetChecked(true);
        dtpDate->setEnabled(true);
    } else {
        // In the other modes the number and the entry date are fixed. The modifier and
        // modification date show the present operator and time, not the stored ones.
        edtSerialNo->SetReadOnly(true);
        bcModifyOperator->SetValue(me);
        dtpModifyDate->setDateTime(now);
        dtpModifyDate->SetChecked(true);
        dtpModifyDate->setEnabled(false);
        dtpDate->setEnabled(false);
        // A stored reminder keeps its date; one without starts today.
        if (!dtpTipDate->Checked())
            dtpTipDate->setDateTime(now);
        // Without the right, a modification turns into a plain view: the texts change and Ok is
        // disabled, while the record can still be read.
        if (Mode == 3 && !MayMaintain()) {
            SetCaption(QStringLiteral("查看"));
            lblTitle->setText(QStringLiteral("研究报告的详细信息如下"));
            lblTitleDetail->clear();
            btnOk->setEnabled(false);
        }
    }
    // Comes after the values are filled in, since it reads the type and the stored tip date and
    // days to lay out the reminder rows.
    TypeChanged();
    TrySetFocus(dctReportType);
    return one;
}

// Fits the dialog to the chosen type. It runs on opening as well as on a change by the user, so it
// must cope with stored values and with empty ones.
void TfrmResearchReportOpt::TypeChanged()
{
    const bool reminder = dctReportType->GetValue() == QLatin1String("2");
    QFormLayout* form = static_cast<QFormLayout*>(pnlCtl->layout());
    form->setRowVisible(dtpTipDate, reminder);
    form->setRowVisible(edtValidDays, reminder);
    if (reminder) {
        // A reminder needs a date, so the checkbox that could switch it off is removed.
        dtpTipDate->SetShowCheckbox(false);
        // Catches an unset date too: an invalid QDate has year 0, so it is replaced by the present
        // time.
        if (dtpTipDate->date().year() < 1900)
            dtpTipDate->setDateTime(ServerNow());
        // A plain report is stored with 0 days. When it becomes a reminder the count starts at 1
        // instead.
        if (edtValidDays->GetValueText().trimmed().isEmpty() || edtValidDays->GetValueText() == QLatin1String("0"))
            edtValidDays->SetValueText(QStringLiteral("1"));
        // 53 pixels more than the 420 of a plain report, to make room for the two reminder rows.
        resize(width(), 473);
    } else {
        dtpTipDate->SetShowCheckbox(true);
        dtpTipDate->SetChecked(false);
        resize(width(), 420);
    }
}

void TfrmResearchReportOpt::btnOkClick()
{
    const bool reminder = dctReportType->GetValue() == QLatin1String("2");
    // The check covers each mode: a reminder may start today or later, and the dialog stays open
    // otherwise.
    if (reminder && IntOf(dtpTipDate->date()) < IntOf(ServerNow().date())) {
        ShowMessageBox(QStringLiteral("提示日期不能早于系统日期"), QStringLiteral("提示"));
        return;
    }
    // Normalises the days before saving: 0 for a plain report and at least 1 for a reminder. A
    // text that is no number converts to 0 and so becomes 1 as well.
    if (!reminder)
        edtValidDays->SetValueText(QStringLiteral("0"));
    else if (edtValidDays->GetValueText().toInt() < 1)
        edtValidDays->SetValueText(QStringLiteral("1"));
    // The key is drawn at the moment of saving, so a cancelled dialog uses up no sequence number.
    // Each press of Ok draws a new one, which means gaps in the numbers are normal.
    if (Mode == 1) {
        QVariant next;
        SelectSqlValue(QStringLiteral(" SELECT SEQRESEARCHREPORT.Nextval from dual "), 20, next);
        edtSerialId->SetValueText(next.toString());
    }
    // The base handles Ok from the controls, so the days and the key must have their final values
    // by now.
    TfrmBaseMgntOptTemplate::btnOkClick();
}

int ShowResearchReportOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    TfrmResearchReportOpt dialog;
    // Mode 3 modifies and 5 reviews; any other value, including 1, gets the texts of a new record.
    // InitDialog may replace the texts of mode 3 when the operator lacks the right.
    switch (Mode) {
    case 3:
        dialog.SetCaption(QStringLiteral("修改"));
        dialog.lblTitle->setText(QStringLiteral("修改研究报告"));
        dialog.lblTitleDetail->setText(QStringLiteral("修改研究报告的详细信息"));
        break;
    case 5:
        dialog.SetCaption(QStringLiteral("复核"));
        dialog.lblTitle->setText(QStringLiteral("复核研究报告"));
        dialog.lblTitleDetail->setText(QStringLiteral("复核研究报告的详细信息"));
        break;
    default:
        dialog.SetCaption(QStringLiteral("新增"));
        dialog.lblTitle->setText(QStringLiteral("新增研究报告"));
        dialog.lblTitleDetail->setText(QStringLiteral("新增研究报告的详细信息"));
        break;
    }
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

// ---- the query dialog ----

TfrmResearchReportQry::TfrmResearchReportQry(QWidget* parent) : TfrmBaseMgntQryTemplate(parent)
{
    setupUi();
    FormCreate();
    ResetDates();
    connect(btnClear, &QPushButton::clicked, this, [this] { ResetDates(); });
}

void TfrmResearchReportQry::setupUi()
{
    setObjectName(QStringLiteral("frmResearchReportQry"));
    SetCaption(QStringLiteral("研报查询"));
    resize(460, 360);
    lblTitle->setText(QStringLiteral("研报管理高级查询"));
    lblTitleDetail->setText(QStringLiteral("设置研报管理的查询明细"));
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    dctReportType = new TBcDictionary(pnlCtl);
    dctReportType->setObjectName(QStringLiteral("dctReportType"));
    dctReportType->SetCaption(QStringLiteral("类    型"));
    dctReportType->DictionaryNo = QStringLiteral("142014");
    dctReportType->SetMultiSelect(true);
    dctReportType->setMinimumHeight(24);
    // The keyword holds a column and an operator parted by a bar. The two date pickers below use
    // the same column with >= and <=, and so form a range.
    SetHelpKeyword(dctReportType, QStringLiteral("C_REPORT_TYPE|>"));
    form->addRow(dctReportType);
    dtpBegin = AddTickedDatePicker(pnlCtl, form, "dtpBegin", QStringLiteral("L_DATE|>="), QStringLiteral("录入日期:"));
    dtpEnd = AddTickedDatePicker(pnlCtl, form, "dtpEnd", QStringLiteral("L_DATE|<="), QStringLiteral("到:"));
    bcOperator = new TBcOperator(pnlCtl);
    bcOperator->setObjectName(QStringLiteral("bcOperator"));
    bcOperator->SetCaption(QStringLiteral("操 作 员"));
    bcOperator->SetMultiSelect(true);
    bcOperator->setMinimumHeight(24);
    SetHelpKeyword(bcOperator, QStringLiteral("L_OPERATOR_NO|>"));
    form->addRow(bcOperator);
    // The company and the table name sit in hidden boxes, so that they enter the conditions in the
    // same way as the visible fields.
    edtCompany = new TKwEdit(pnlCtl);
    edtCompany->setObjectName(QStringLiteral("edtCompany"));
    SetHelpKeyword(edtCompany, QStringLiteral("l_company_no|="));
    edtCompany->hide();
    edtTableName = new TKwEdit(pnlCtl);
    edtTableName->setObjectName(QStringLiteral("edtTableName"));
    SetHelpKeyword(edtTableName, QStringLiteral("STABLENAME|="));
    edtTableName->hide();
}

// Both dates are set to now but left unticked. BuildConditions looks at the ticks, so a dialog
// nobody has changed asks for the current table.
void TfrmResearchReportQry::ResetDates()
{
    const QDateTime now = ServerNow();
    for (TKwDateTimePicker* p : {dtpBegin, dtpEnd}) {
        p->setDateTime(now);
        p->SetChecked(false);
    }
}

void TfrmResearchReportQry::BuildConditions()
{
    edtCompany->SetValueText(QString::number(LoginCompanyNo()));
    const QDate today = ServerNow().date();
    const bool from = dtpBegin->Checked(), to = dtpEnd->Checked();
    // One query reads one table, so a range from before today up to today or later is refused.
    // With today at the 12th, 10th to 12th is an error while 10th to 11th is accepted.
    if (from && to && dtpBegin->date() < today && dtpEnd->date() >= today)
        throw KwError(QStringLiteral("当天记录不能和历史记录同时查询"));
    if (from && to && dtpBegin->date() > dtpEnd->date())
        throw KwError(QStringLiteral("起始时间不能晚于结束时间"));
    // The start date alone decides the table. A start before today without an end date picks the
    // history, and the list then adds the current rows; an end date on its own stays with the
    // current table.
    edtTableName->SetValueText(from && dtpBegin->date() < today ? kHistory : kCurrent);
    // The hidden boxes must be filled before the base collects the conditions from the controls.
    TfrmBaseMgntQryTemplate::BuildConditions();
}

// Turns the form's result of 1 into 0 for success; other results become -1.
int ShowResearchReportQry(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmResearchReportQry dialog;
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

}  // namespace risk
