/*
 * Runs a dialog that edits one record of a table or decides on a pending change to it. ShowOperate
 * takes the query, table, mode and keys, loads the record and fills the controls whose help
 * keyword names a field. OK reads the same controls back into a packet for the update service,
 * while the two check buttons send a decision on the input number. Mode steers which buttons show,
 * how the record is looked up and what is sent. The key list is shared state: it selects the
 * record, takes over edited key values and goes back to the caller when the dialog is accepted.
 */
#include "framework/ui/templates/basemgntopttemplate.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/templatepublic.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int kServiceTimeOut = 3600000;

// Containers that carry no value themselves. FillControls skips them because it already has their
// descendants, while CollectKeyFields descends into them.
bool IsWalked(const QString& cls)
{
    return OneOf(cls, {"TPAGECONTROL", "TTABSHEET", "TPANEL", "TGROUPBOX"});
}

// The parsed help keyword of a control. A factor of 0 means no scaling and a part of -1 means the
// whole value.
struct Keyed {
    QString field;  // upper-cased, "|" parts kept
    double factor = 0;
    int part = -1;
};

// "l_amount%100" gives field L_AMOUNT and factor 100. "a|b|c|2" keeps the whole text, upper-cased,
// as the field and sets part 2.
Keyed ParseKey(const QString& key)
{
    Keyed k;
    const qsizetype pct = key.indexOf(QLatin1Char('%'));
    k.field = (pct < 0 ? key : key.left(pct)).toUpper();
    // Text that is not a number converts to 0, which means no scaling.
    if (pct >= 0)
        k.factor = key.mid(pct + 1).toDouble();
    const QStringList parts = key.split(QLatin1Char('|'));
    // The part index is the fourth piece and is used only when it is an integer.
    if (parts.size() >= 4) {
        bool ok = false;
        const int p = parts.at(3).toInt(&ok);
        if (ok)
            k.part = p;
    }
    return k;
}

// The field of a keyed name: the text before the first "|" when the name carries parts.
QString FieldOf(const Keyed& k)
{
    return k.field.section(QLatin1Char('|'), 0, 0);
}

// Part 1 of "a|b|c" is "b". A part past the end gives an empty string, and -1 returns the value
// untouched.
QString PartOf(const QString& v, int part)
{
    return part < 0 ? v : v.section(QLatin1Char('|'), part, part);
}

QString Number(double v)
{
    return ShortDecimalText(v, 8);
}

bool IsTimePicker(const QDateTimeEdit* e)
{
    // A picker that displays no date section is treated as holding a time.
    return !(e->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

// A packed call of Service; 0, or the call's code with the failure text.
int CallPacked(const QString& Service, TBiz2Packer& Packer, QString& Message)
{
    TBiz2Unpacker reply;
    // The reply serves only to tell whether the call was refused; its records are not handed to
    // the caller.
    const int rc = CallRecordService(Service, Packer, reply, Message, kServiceTimeOut);
    // The call's text starts with "(code)"; the desk shows the service's own words.
    if (rc != 0 && !RecordCallRefused(reply) && Message.startsWith(QLatin1Char('('))) {
        // "(-5)no such row" becomes "no such row". Text without a closing bracket stays whole.
        const qsizetype close = Message.indexOf(QLatin1Char(')'));
        if (close > 0)
            Message = Message.mid(close + 1);
    }
    return rc;
}

}  // namespace

TfrmBaseMgntOptTemplate::TfrmBaseMgntOptTemplate(QWidget* parent) : Tfrmkwbase(parent)
{
    setupUi();
}

TfrmBaseMgntOptTemplate::~TfrmBaseMgntOptTemplate()
{
    // The query object is a child of the dialog and is freed by it afterwards.
    editInfo->Close();
}

void TfrmBaseMgntOptTemplate::setupUi()
{
    setObjectName(QStringLiteral("frmBaseMgntOptTemplate"));
    SetCaption(QStringLiteral("操作"));
    QVBoxLayout* outer = BeginTemplateColumn(Client(), QStringLiteral("Title Informations"), pnlTopInfo, lblTitle,
                                             lblTitleDetail);
    pnlCtl = new TPanel(Client());
    pnlCtl->setObjectName(QStringLiteral("pnlCtl"));
    outer->addWidget(pnlCtl, 1);
    pnlBottom = new TPanel(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnCheckReject = new TKwButton(QStringLiteral("复核拒绝"), pnlBottom);
    btnCheckReject->setObjectName(QStringLiteral("btnCheckReject"));
    btnOk = new TKwButton(QStringLiteral("确认"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCheckOk = new TKwButton(QStringLiteral("复核通过"), pnlBottom);
    btnCheckOk->setObjectName(QStringLiteral("btnCheckOk"));
    btnCancel = new TKwButton(QStringLiteral("取消"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetModalResult(QDialog::Rejected);
    for (TKwButton* b : {btnCheckReject, btnOk, btnCheckOk, btnCancel}) {
        // Otherwise Enter in a field could press one of these buttons, as a dialog does with
        // auto-default ones.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addWidget(pnlBottom);

    editInfo = new TKWQuery(this);
    editInfo->setObjectName(QStringLiteral("editInfo"));

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The number goes out as c_check_flag: 2 for the pass button and 3 for the reject button.
    connect(btnCheckOk, &QPushButton::clicked, this, [this] { Decide(2); });
    connect(btnCheckReject, &QPushButton::clicked, this, [this] { Decide(3); });
}

// Refreshes the pickers' items once per dialog, however often ShowOperate runs. Pickers have to be
// on pnlCtl before the first call.
void TfrmBaseMgntOptTemplate::FormCreate()
{
    if (created_)
        return;
    created_ = true;
    for (TBaseControl* p : pnlCtl->findChildren<TBaseControl*>())
        p->RefreshItems();
}

// Returns true only when the dialog was accepted. The caller's Keys then receive edited key values
// if the controls were collected; after a check decision they stay as passed in.
bool TfrmBaseMgntOptTemplate::ShowOperate(const QString& aQueryName, const QString& aTableName, int aMode,
                                          TKwDataSet* DataSet, TKeyFields& Keys)
{
    FormCreate();
    QueryName = aQueryName;
    TableName = aTableName;
    dsKeyFileds = Keys;
    Mode = aMode;
    // Cleared for each showing, so a collection from an earlier one does not overwrite the
    // caller's keys.
    collected_ = false;
    if (!InitDialog(DataSet)) {
        ShowMessageBox(QStringLiteral("重新查询的数据超过一条,请重新查询后修改！"));
        return false;
    }
    if (exec() != QDialog::Accepted)
        return false;
    if (collected_)
        Keys = dsKeyFileds;
    return true;
}

bool TfrmBaseMgntOptTemplate::InitDialog(TKwDataSet* DataSet)
{
    BeforeInit();
    // These come from the caller's current row and must be read before the query opens, because in
    // mode 5 the condition is built from InputNo.
    if (Mode == 5 && DataSet) {
        InputNo = DataSet->FieldByName(QStringLiteral("l_input_no")).AsInteger();
        InputFlag = DataSet->FieldByName(QStringLiteral("c_input_flag")).AsInteger();
        CheckFlag = DataSet->FieldByName(QStringLiteral("c_check_flag")).AsInteger();
    }
    OpenRecordQuery();
    // Mode 1 leaves the controls unfilled, whatever the query returned.
    if (Mode == 1) {
        btnCheckOk->hide();
        btnCheckReject->hide();
    } else if (Mode == 3 || Mode == 6 || Mode == 7) {
        LoadRecord(pnlCtl);
        btnCheckOk->hide();
        btnCheckReject->hide();
    } else if (Mode == 5) {
        LoadRecord(pnlCtl);
        // In mode 5 the record is for reading: the fields are disabled and only the check decision
        // or cancel remains.
        DisableControls(pnlCtl);
        btnOk->hide();
    }
    // No record at all is accepted too; two or more mean the keys do not single out one record.
    return editInfo->RecordCount() < 2;
}

void TfrmBaseMgntOptTemplate::OpenRecordQuery()
{
    editInfo->Close();
    editInfo->SetQueryName(QueryName);
    editInfo->SetQueryCondition(BuildKeyCondition());
    editInfo->Open();
}

// Mode 5 looks up by input number and ignores the keys. Other modes join the key comparisons.
QString TfrmBaseMgntOptTemplate::BuildKeyCondition() const
{
    if (Mode == 5)
        return QStringLiteral(" L_INPUT_NO ='") + QString::number(InputNo) + QStringLiteral("' ");
    // Without keys there is no condition at all, not even the (1=1) start.
    if (dsKeyFileds.empty())
        return QString();
    // The constant first term lets every key be appended the same way, each one led by the
    // character with code 1.
    QString text = QStringLiteral(" (1=1) ");
    for (const TKeyField& k : dsKeyFileds)
        text += QChar(1) + k.Name + QStringLiteral(" = ") + QuotedSql(k.Value) + QLatin1Char(' ');
    return text;
}

void TfrmBaseMgntOptTemplate::LoadRecord(QWidget* Container)
{
    FillControls(Container, editInfo);
}

void TfrmBaseMgntOptTemplate::FillControls(QWidget* Container, TKwDataSet* DataSet)
{
    // With no record the controls keep what they show.
    if (!DataSet->Active() || DataSet->IsEmpty())
        return;
    // At any depth, in tab order.
    QList<QWidget*> controls;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // container, and widgets outside it are passed over.
    for (QWidget* w = Container->nextInFocusChain(); w && w != Container; w = w->nextInFocusChain())
        if (Container->isAncestorOf(w) && !controls.contains(w))
            controls << w;
    // Adds descendants the chain did not yield; the contains test keeps each control in the list
    // once.
    for (QWidget* c : Container->findChildren<QWidget*>())
        if (!controls.contains(c))
            controls << c;
    for (QWidget* c : controls) {
        const QString cls = TemplateClassName(c);
        if (IsWalked(cls))
            continue;
        const QString key = HelpKeyword(c);
        if (key.isEmpty())
            continue;
        const Keyed k = ParseKey(key);
        const TKwField* f = DataSet->FindField(FieldOf(k));
        // A keyword with no matching field in the data leaves its control unchanged.
        if (!f)
            continue;
        // Figures as plain decimals: a stored 1520000000 must not come back as "1.52e+09".
        const QVariant raw = f->Value();
        const QString text = raw.metaType().id() == QMetaType::Double ? Number(raw.toDouble()) : f->AsString();
        // Filling multiplies by the factor and ReadControlValue divides by it. A stored 0.05 with
        // "%100" shows as 5 and is read back as 0.05.
        const auto scaled = [&] { return k.factor != 0 ? Number(f->AsFloat() * k.factor) : text; };
        if (cls == QLatin1String("TKWEDIT")) {
            static_cast<TCustomKwEdit*>(c)->SetValueText(scaled());
        } else if (cls == QLatin1String("TBCEDIT")) {
            static_cast<TBcEdit*>(c)->SetValue(scaled());
        } else if (c->inherits("TBaseControl")) {
            // The whole value is set even when the keyword names a part; the part is cut out on
            // reading.
            static_cast<TBaseControl*>(c)->SetValue(text);
        } else if (cls == QLatin1String("TKWCOMBOBOX")) {
            static_cast<TCustomKwComboBox*>(c)->SetValue(text);
        } else if (cls == QLatin1String("TKWMEMO") || cls == QLatin1String("TMEMO")) {
            static_cast<QPlainTextEdit*>(c)->setPlainText(text);
        } else if (cls == QLatin1String("TBCSTOCKCODE")) {
            static_cast<TBcStockCode*>(c)->SetInterCode(text);
        } else if (cls == QLatin1String("TKWDATETIMEPICKER")) {
            auto* p = static_cast<TCustomKwDateTimePicker*>(c);
            const QString t = text.trimmed();
            const int n = t.toInt();
            if (!t.isEmpty() && t != QLatin1String("0") && n > 0) {
                // Dates and times are packed decimal numbers: 20240315 splits into 2024, 3 and 15,
                // and 93005 into 9:30:05.
                if (IsTimePicker(p))
                    p->setTime(QTime(n / 10000, n / 100 % 100, n % 100));
                else
                    p->setDate(QDate(n / 10000, n / 100 % 100, n % 100));
                p->SetChecked(true);
            } else {
                // An empty or zero value shows the server's time unticked. With its check box
                // shown, such a picker reads back as "0".
                p->setDateTime(ServerNow());
                p->SetChecked(false);
            }
        } else if (cls == QLatin1String("TKWCHECKBOX")) {
            // Everything except an empty text or "0" ticks the box, but it is read back as plain
            // "1" or "0".
            static_cast<QCheckBox*>(c)->setChecked(!(text.isEmpty() || text == QLatin1String("0")));
        }
    }
}

// Group boxes are not descended into as in IsWalked; disabling one disables its children with it.
// Labels are skipped so their text is not greyed.
void TfrmBaseMgntOptTemplate::DisableControls(QWidget* Container)
{
    for (QWidget* c : TemplateChildren(Container)) {
        const QString cls = TemplateClassName(c);
        if (OneOf(cls, {"TPAGECONTROL", "TTABSHEET", "TPANEL"}))
            DisableControls(c);
        else if (!qobject_cast<QLabel*>(c))
            c->setEnabled(false);
    }
}

// The counterpart of FillControls: turns what a control shows into the text to be sent. Field
// comes back upper-cased, or empty for a class that is not handled, which tells the caller to skip
// it.
QString TfrmBaseMgntOptTemplate::ReadControlValue(QWidget* c, QString& Field) const
{
    const QString cls = TemplateClassName(c);
    const Keyed k = ParseKey(HelpKeyword(c));
    Field = k.field;
    if (cls == QLatin1String("TKWEDIT")) {
        auto* e = static_cast<TCustomKwEdit*>(c);
        // A part wins over a factor when the keyword gives both.
        if (k.part >= 0)
            return PartOf(e->GetValueText(), k.part);
        if (k.factor != 0)
            return Number(e->GetAsFloat() / k.factor);
        return GetControlValueText(e);
    }
    if (cls == QLatin1String("TBCEDIT")) {
        auto* e = static_cast<TBcEdit*>(c);
        const QString v = e->GetValue().trimmed();
        // Goes through an integer, so "007" becomes "7" and text that is no number becomes "0".
        if (k.part >= 0)
            return QString::number(PartOf(v, k.part).toInt());
        if (k.factor != 0)
            return Number(v.toDouble() / k.factor);
        return v;
    }
    if (c->inherits("TBaseControl")) {
        const QString v = static_cast<TBaseControl*>(c)->GetValue();
        // For these pickers the part is sent as an integer; for the others it stays text.
        if (k.part >= 0 &&
            OneOf(cls, {"TBCSTOCKTYPE", "TBCSTOCKHOLDER", "TBCTRADESEAT", "TBCASSET", "TBCCOMBI", "TBCBROKER"}))
            return QString::number(PartOf(v, k.part).toInt());
        return PartOf(v, k.part);
    }
    if (cls == QLatin1String("TKWCOMBOBOX"))
        return PartOf(static_cast<TCustomKwComboBox*>(c)->GetValue(), k.part);
    if (cls == QLatin1String("TKWMEMO") || cls == QLatin1String("TMEMO"))
        return PartOf(static_cast<QPlainTextEdit*>(c)->toPlainText(), k.part);
    if (cls == QLatin1String("TBCSTOCKCODE"))
        return static_cast<TBcStockCode*>(c)->GetInterCode();
    if (cls == QLatin1String("TKWDATETIMEPICKER")) {
        auto* p = static_cast<TCustomKwDateTimePicker*>(c);
        // "0" stands for no date, the same value FillControls shows as unticked.
        if (p->date().year() < 1900 || (p->ShowCheckbox() && !p->Checked()))
            return QStringLiteral("0");
        QString v;
        if (IsTimePicker(p)) {
            const QTime t = p->time();
            // 9:30:05 becomes 93005, without a leading zero, which FillControls splits again in
            // the same way.
            v = QString::number(t.hour() * 10000 + t.minute() * 100 + t.second());
        } else {
            const QDate d = p->date();
            v = QString::number(d.year() * 10000 + d.month() * 100 + d.day());
        }
        return PartOf(v, k.part);
    }
    if (cls == QLatin1String("TKWCHECKBOX"))
        return static_cast<QCheckBox*>(c)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Field.clear();
    return QString();
}

// Declares a packet field for each keyed control and keeps its value in List. WritePacketValues
// puts the values in later, once the fields are declared.
void TfrmBaseMgntOptTemplate::CollectKeyFields(QWidget* Container, TBiz2Packer& Packer, TValueList& List)
{
    for (QWidget* c : TemplateChildren(Container)) {
        if (IsWalked(TemplateClassName(c))) {
            CollectKeyFields(c, Packer, List);
            continue;
        }
        if (HelpKeyword(c).isEmpty())
            continue;
        QString field;
        const QString value = ReadControlValue(c, field);
        if (field.isEmpty())
            continue;
        Packer.AddStrField(field, 50);
        List.emplace_back(field, value);
        // Keeps the keys in step with what the user typed. The field is upper-cased, hence the
        // comparison without case.
        for (TKeyField& key : dsKeyFileds)
            if (key.Name.compare(field, Qt::CaseInsensitive) == 0)
                key.Value = value;
    }
    collected_ = true;
}

void TfrmBaseMgntOptTemplate::WritePacketValues(const TValueList& List, TBiz2Packer& Packer)
{
    // List must come from the CollectKeyFields call on this same packer, since that is what
    // declared the fields looked up here. Values are quoted for SQL, unlike the table name and
    // mode.
    for (const auto& [field, value] : List)
        Packer.FindField(field)->SetValue(QuotedSql(value));
}

// Declares the two fixed fields, then those of the controls, and fills in values after that. The
// result code comes back both as the return value and in Code.
int TfrmBaseMgntOptTemplate::SubmitRecord(int& Code, QString& Message)
{
    BeforeSubmit();
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddStrField("tablename", 50);
    packer.AddStrField("opttype", 50);
    TValueList list;
    CollectKeyFields(pnlCtl, packer, list);
    packer.FindField("tablename")->SetValue(TableName);
    packer.FindField("opttype")->SetValue(QString::number(Mode));
    WritePacketValues(list, packer);
    packer.EndPack();
    Code = CallPacked(QStringLiteral("svc_bdupdate"), packer, Message);
    return Code;
}

void TfrmBaseMgntOptTemplate::Save()
{
    int code = 0;
    QString message;
    SubmitRecord(code, message);
    if (code == 0) {
        // Sent before the dialog closes, and only after the service reported success.
        SendBaseInfoRefresh(TableName);
        accept();
    } else if (code == -141 && Mode == 1) {
        // This code gets its own message when adding a record. Other failures show the service's
        // text, and in both cases the dialog stays open with the input intact.
        ShowMessageBox(QStringLiteral("系统已存在新增的记录"));
    } else {
        ShowMessageBox(message);
    }
}

void TfrmBaseMgntOptTemplate::BeforeSave()
{
    btnOk->setEnabled(false);
    // Override cursors form a stack, so each call here needs exactly one restoreOverrideCursor,
    // which AfterSave makes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmBaseMgntOptTemplate::AfterSave()
{
    btnOk->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TfrmBaseMgntOptTemplate::btnOkClick()
{
    BeforeSave();
    try {
        Save();
    } catch (const KwError& e) {
        // Restores the button and cursor before the message box opens, so the user does not face
        // it with a wait cursor.
        AfterSave();
        ShowMessageBox(e.message());
        return;
    }
    AfterSave();
}

// True means the service took the decision. A refusal is shown here and gives false, so Decide has
// nothing more to report. InputNo is the one InitDialog read from the caller's row.
bool TfrmBaseMgntOptTemplate::SendCheckDecision(int Decision)
{
    try {
        TIN_CHECKDATA in;
        in.c_check_flag = QString::number(Decision);
        in.tablename = TableName;
        in.l_input_no = InputNo;
        TBiz2Packer packer;
        PackObject(&in, &packer);
        QString message;
        if (CallPacked(QStringLiteral("svc_checkdata"), packer, message) != 0) {
            ShowMessageBox(message);
            return false;
        }
        SendBaseInfoRefresh(TableName);
        return true;
    } catch (const KwError& e) {
        // Thrown again with a prefix that marks it as a check error; Decide catches it and shows
        // it.
        throw KwError(QStringLiteral("复核错误：") + e.message());
    }
}

// A refused decision keeps the dialog open, so the checker sees why and may decide again.
void TfrmBaseMgntOptTemplate::Decide(int Decision)
{
    try {
        if (SendCheckDecision(Decision))
            accept();
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
    }
}
