/*
 * Builds three dialogs in code: one takes a set's layer and name, one an amount for a layer id,
 * and one the conditions of the set list. The two entry dialogs are filled through their Prepare
 * methods before they are shown, and the caller reads the result afterwards from the getters or
 * the public edits. The query dialog checks its dates on OK, and BuildConditions turns its fields
 * into SQL text with bound values. The controls are created once, by setupUi from the constructor,
 * so their contents last between uses of the same object.
 */
#include "risk/rules/frmriskopeninput.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QDate>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace risk {

namespace {

// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void AddHeader(QVBoxLayout* root, QWidget* parent, const QString& Title, const QString& Line)
{
    auto* title = Named(new QLabel(Title, parent), "lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    root->addWidget(title);
    root->addWidget(Named(new QLabel(Line, parent), "lblSummary"));
}

// The two pointers come back by reference because each dialog connects its own handlers to them
// afterwards; nothing is connected here.
void AddButtons(QVBoxLayout* root, QWidget* parent, QPushButton*& ok, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    ok = Named(new QPushButton(QStringLiteral("确定(&O)"), parent), "btnOK");
    cancel = Named(new QPushButton(QStringLiteral("取消(&C)"), parent), "btnCancel");
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    root->addLayout(row);
}

// Splits a yyyymmdd number by integer division: 20240315 gives 2024, then 202403 % 100 = 3, then
// 15. A number that is no real day gives an invalid QDate.
QDate DateOf(int Day)
{
    return QDate(Day / 10000, Day / 100 % 100, Day % 100);
}

// The items have the form code|text, and the code is what the set query compares with c_layer. The
// list is built on the first call and shared by the set entry and the set query.
const QStringList& LayerItems()
{
    static const QStringList items = {QStringLiteral("0|全体有效"), QStringLiteral("1|账户层")};
    return items;
}

}  // namespace

// Commas become blanks first, so that one trim removes leading and trailing separators of both
// kinds; the blanks then become commas again. For example ", 12,,7 ," turns into "12,7", and a
// text of commas alone turns into an empty one.
QString CleanSerialList(const QString& Text)
{
    QString t = Text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    t = t.trimmed();
    t.replace(QLatin1Char(' '), QLatin1Char(','));
    // One pass only halves a run of commas, so four of them need two passes.
    while (t.contains(QStringLiteral(",,")))
        t.replace(QStringLiteral(",,"), QStringLiteral(","));
    return t;
}

// ---- the set ---------------------------------------------------------------------------

TfrmRiskOpenSetInput::TfrmRiskOpenSetInput(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmRiskOpenSetInput::setupUi()
{
    setObjectName(QStringLiteral("frmRiskOpenSetInput"));
    SetCaption(QStringLiteral("敞口维护"));
    auto* root = new QVBoxLayout(Client());
    AddHeader(root, Client(), QStringLiteral("敞口维护"), QStringLiteral("敞口信息增加"));
    auto* form = new QFormLayout;
    edtSerialId = Named(new QLineEdit(QStringLiteral("自动生成"), Client()), "edtSerialId");
    edtSerialId->setReadOnly(true);
    form->addRow(QStringLiteral("敞口序号: "), edtSerialId);
    cbbCLayer = Named(new TKwComboBox(Client()), "cbbCLayer");
    cbbCLayer->ShowValueColumn = false;
    cbbCLayer->addItems(LayerItems());
    // A combo box selects its first item when it is filled; -1 leaves no layer chosen, so Layer()
    // is empty and OK asks for a choice.
    cbbCLayer->setCurrentIndex(-1);
    form->addRow(QStringLiteral("层次:"), cbbCLayer);
    edtName = Named(new QLineEdit(Client()), "edtName");
    edtName->setMaxLength(64);
    form->addRow(QStringLiteral("敞口名称:"), edtName);
    root->addLayout(form);
    AddButtons(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRiskOpenSetInput::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The constructor has already left the layer unchosen and the name empty, so the flag is all that
// is set. On a form used before, the earlier texts would stay.
void TfrmRiskOpenSetInput::PrepareNew()
{
    IsNew = true;
}

void TfrmRiskOpenSetInput::PrepareEdit(const QString& SerialNo, const QString& Layer, const QString& Name)
{
    IsNew = false;
    cbbCLayer->SetValue(Layer);
    // The layer of an existing set is shown but locked, which leaves the name as the one field to
    // change.
    cbbCLayer->setEnabled(false);
    edtName->setText(Name);
    edtSerialId->setText(SerialNo);
}

QString TfrmRiskOpenSetInput::Layer() const
{
    return cbbCLayer->currentIndex() < 0 ? QString() : cbbCLayer->GetValue();
}

// Keeps the dialog open until a layer is chosen and the name holds more than blanks. The name is
// trimmed for the test alone; the edit keeps its text as typed.
void TfrmRiskOpenSetInput::btnOKClick()
{
    if (Layer().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择【层次】!"));
        cbbCLayer->setFocus();
        return;
    }
    if (edtName->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请填写【敞口名称】!"));
        edtName->setFocus();
        return;
    }
    accept();
}

// ---- the amount ------------------------------------------------------------------------

TfrmRiskOpenValueInput::TfrmRiskOpenValueInput(QWidget* parent) : QDialog(parent)
{
    setupUi();
}

void TfrmRiskOpenValueInput::setupUi()
{
    setObjectName(QStringLiteral("frmRiskOpenValueInput"));
    setWindowTitle(QStringLiteral("敞口值维护"));
    auto* root = new QVBoxLayout(this);
    AddHeader(root, this, QStringLiteral("敞口值维护"), QStringLiteral("设置敞口值"));
    auto* form = new QFormLayout;
    edtSerialId = Named(new QLineEdit(this), "edtSerialId");
    edtSerialId->setReadOnly(true);
    edtSerialId->setEnabled(false);
    form->addRow(QStringLiteral("敞口序号:"), edtSerialId);
    cbbLayerId = Named(new TKwComboBox(this), "cbbLayerId");
    cbbLayerId->ShowValueColumn = false;
    form->addRow(QStringLiteral("层次值:"), cbbLayerId);
    edtAssetValue = Named(new QLineEdit(this), "edtAssetValue");
    // Admits an optional minus, digits and commas in any grouping, and at most two decimals:
    // -1,234.50 passes and 1.234 does not.
    auto* number = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9,]*(\\.[0-9]{0,2})?$")), this);
    edtAssetValue->setValidator(number);
    form->addRow(QStringLiteral("敞口值:"), edtAssetValue);
    dtpBusinessDate = Named(new TKwDateTimePicker(this), "dtpBusinessDate");
    dtpBusinessDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpBusinessDate->SetShowCheckbox(true);
    form->addRow(QStringLiteral("业务日期:"), dtpBusinessDate);
    root->addLayout(form);
    AddButtons(root, this, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Can be called again on the same object, since the layer list is rebuilt each time. It has to run
// before the dialog is shown, because showEvent formats the amount text set here.
void TfrmRiskOpenValueInput::Prepare(bool New, const QString& SerialNo, const QString& LayerId, const QString& Amount,
                                     const QString& BusinessDate)
{
    IsNew = New;
    QStringList items{QStringLiteral("0|全体有效")};
    {
        // Without a cache the list keeps just the whole-company item.
        TMemStoreRef<IFundInfo> cache("FundInfo");
        if (cache.get())
            cache->FillFunds(items, QString(), QStringLiteral("1"), QString(), QString(), QString(), QString());
    }
    cbbLayerId->clear();
    cbbLayerId->addItems(items);
    edtSerialId->setText(SerialNo);
    // The items have to be in the list before one of them can be selected by its value.
    cbbLayerId->SetValue(LayerId);
    const QString day = BusinessDate.trimmed();
    // Empty, "0" and a pair of quote characters all mean no date. The picker then shows the
    // server's current day unticked, so BusinessDate() returns null.
    if (day.isEmpty() || day == QLatin1String("0") || day == QLatin1String("''")) {
        dtpBusinessDate->setDate(GetServerDateTime().date());
        dtpBusinessDate->SetChecked(false);
    } else {
        dtpBusinessDate->setDate(DateOf(day.toInt()));
        dtpBusinessDate->SetChecked(true);
    }
    // An existing amount keeps its layer id. A new one that starts at "0" is locked to the whole
    // company as well; with another starting value the list stays open for a choice.
    const bool fixed = !New || LayerId == QLatin1String("0");
    cbbLayerId->setEnabled(!fixed);
    edtAssetValue->setText(Amount);
}

// Shows the amount with thousands separators and two decimals, so 1234.5 becomes 1,234.50. A text
// that is no number, an empty one included, is left as it stands.
void TfrmRiskOpenValueInput::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QString text = edtAssetValue->text().remove(QLatin1Char(','));
    bool number = false;
    const double v = text.toDouble(&number);
    if (number)
        edtAssetValue->setText(QLocale(QLocale::English).toString(v, 'f', 2));
}

QString TfrmRiskOpenValueInput::LayerId() const
{
    return cbbLayerId->currentIndex() < 0 ? QString() : cbbLayerId->GetValue();
}

double TfrmRiskOpenValueInput::Amount() const
{
    return edtAssetValue->text().remove(QLatin1Char(',')).toDouble();
}

QVariant TfrmRiskOpenValueInput::BusinessDate() const
{
    return dtpBusinessDate->Checked() ? QVariant(DatePickerToInteger(dtpBusinessDate)) : QVariant();
}

// ---- the set query ---------------------------------------------------------------------

TfrmRiskOpenSetQry::TfrmRiskOpenSetQry(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmRiskOpenSetQry::setupUi()
{
    setObjectName(QStringLiteral("frmRiskOpenSetQry"));
    SetCaption(QStringLiteral("敞口查询"));
    auto* root = new QVBoxLayout(Client());
    AddHeader(root, Client(), QStringLiteral("敞口查询窗口"), QStringLiteral("查询当前可用敞口或历史敞口"));
    auto* form = new QFormLayout;
    const QDate today = GetServerDateTime().date();
    DtmPckDate = Named(new TKwDateTimePicker(Client()), "DtmPckDate");
    DtmPckDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtmPckDate->SetShowCheckbox(true);
    DtmPckDate->setDate(today);
    // Both dates start at the server's current day but unticked, so neither adds a condition until
    // the user ticks it.
    DtmPckDate->SetChecked(false);
    form->addRow(QStringLiteral("设定日期:"), DtmPckDate);
    edtSerialId = Named(new QLineEdit(Client()), "edtSerialId");
    edtSerialId->setToolTip(QStringLiteral("不同序号用逗号分隔"));
    edtSerialId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), this));
    form->addRow(QStringLiteral("敞口序号:"), edtSerialId);
    edtOpenSetName = Named(new QLineEdit(Client()), "edtOpenSetName");
    form->addRow(QStringLiteral("敞口名:"), edtOpenSetName);
    cbbLayer = Named(new Tkwcheckcombo(Client()), "cbbLayer");
    cbbLayer->SetItems(LayerItems());
    cbbLayer->SetHaveSplitChar(1);
    form->addRow(QStringLiteral("层次:"), cbbLayer);
    DtmPckLastModifyDate = Named(new TKwDateTimePicker(Client()), "DtmPckLastModifyDate");
    DtmPckLastModifyDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtmPckLastModifyDate->SetShowCheckbox(true);
    DtmPckLastModifyDate->setDate(today);
    DtmPckLastModifyDate->SetChecked(false);
    form->addRow(QStringLiteral("最后修改日期:"), DtmPckLastModifyDate);
    edtModifyOper = Named(new QLineEdit(Client()), "edtModifyOper");
    form->addRow(QStringLiteral("最后修改人:"), edtModifyOper);
    root->addLayout(form);
    AddButtons(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRiskOpenSetQry::btnOKClick);
    // Closing keeps the dialog and its conditions for the next query.
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// An unticked date passes, and so does the current day; a later day is refused and the focus goes
// back to that picker.
bool TfrmRiskOpenSetQry::DateAllowed(TKwDateTimePicker* Picker)
{
    if (Picker->Checked() && DatePickerToInteger(Picker) > GetSystemDate()) {
        ShowMessageBox(QStringLiteral("设定日期不能超过当前日期！"));
        Picker->setFocus();
        return false;
    }
    return true;
}

void TfrmRiskOpenSetQry::btnOKClick()
{
    if (!DateAllowed(DtmPckDate) || !DateAllowed(DtmPckLastModifyDate))
        return;
    // DateAllowed compares with the system date, but history is measured against the business
    // date. With a business date of 20240315, a set date of 20240314 is history and 20240315 is
    // not.
    History = DtmPckDate->Checked() && DatePickerToInteger(DtmPckDate) < GetBusinessDate();
    accept();
}

// Each filled or ticked field adds one part that starts with " and", so the result may be empty
// and has to follow an existing where clause. Values are appended to Binds, which is not cleared
// here; the layer codes are the exception and go into the text as quoted literals.
QString TfrmRiskOpenSetQry::BuildConditions(std::vector<std::pair<QString, QVariant>>& Binds)
{
    QString where;
    History = false;
    if (DtmPckDate->Checked()) {
        where += QStringLiteral(" and a.l_date = :set_date");
        Binds.emplace_back(QStringLiteral("set_date"), DatePickerToInteger(DtmPckDate));
        History = DatePickerToInteger(DtmPckDate) < GetBusinessDate();
    }
    const QString modifier = edtModifyOper->text().trimmed();
    if (!modifier.isEmpty()) {
        where += QStringLiteral(" and instr(o.vc_operator_name, :modifier) > 0");
        Binds.emplace_back(QStringLiteral("modifier"), modifier);
    }
    if (DtmPckLastModifyDate->Checked()) {
        where += QStringLiteral(" and a.l_modify_date = :modify_date");
        Binds.emplace_back(QStringLiteral("modify_date"), DatePickerToInteger(DtmPckLastModifyDate));
    }
    if (!edtSerialId->text().trimmed().isEmpty()) {
        const QString numbers = CleanSerialList(edtSerialId->text());
        edtSerialId->setText(numbers);
        QStringList marks;
        int i = 0;
        for (const QString& n : numbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Each number gets a bind name of its own: "12,7" becomes :serial0,:serial1 with 12
            // and 7 bound.
            const QString name = QStringLiteral("serial%1").arg(i++);
            marks << QLatin1Char(':') + name;
            Binds.emplace_back(name, n.toLongLong());
        }
        // An edit that holds commas alone leaves no marks, and an empty "in ()" would not be valid
        // SQL.
        if (!marks.isEmpty())
            where += QStringLiteral(" and a.l_serial_no in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    const QString name = edtOpenSetName->text().trimmed();
    if (!name.isEmpty()) {
        where += QStringLiteral(" and instr(a.vc_name, :set_name) > 0");
        Binds.emplace_back(QStringLiteral("set_name"), name);
    }
    cbbLayer->SyncChecks();
    QStringList layers;
    for (const QString& key : cbbLayer->GetCheckedValues().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Takes the part before the bar, so "1|账户层" gives "1"; a key without a bar is used whole.
        const QString code = key.section(QLatin1Char('|'), 0, 0).trimmed();
        if (code == QLatin1String("0") || code == QLatin1String("1"))
            layers << QuotedSql(code);
    }
    // With no layer ticked the list is not restricted by layer.
    if (!layers.isEmpty())
        where += QStringLiteral(" and a.c_layer in (") + layers.join(QLatin1Char(',')) + QLatin1Char(')');
    return where;
}

}  // namespace risk
