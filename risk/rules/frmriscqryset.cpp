/*
 * Lets the user set the conditions of a risk rule query and keeps the confirmed ones in FPackage
 * as text under fixed keys. FillChoices supplies the lists first; at a showing, LoadConditions
 * puts the package's values back into the controls, and OK runs CheckConditions, then
 * SaveConditions, then accepts. Cancel and reset leave the package alone, so Conditions() gives
 * what was last confirmed. The layer nodes depend on the checked accounts and are fetched again
 * when these change. The derived review form hides the date, adds four lists and extends the same
 * virtual steps.
 */
#include "risk/rules/frmriscqryset.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/dimframe.h"

#include <QCheckBox>
#include <QEvent>
#include <QDate>
#include <QFormLayout>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace risk {

TfrmRiscQrySet::TfrmRiscQrySet(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmRiscQrySet::setupUi()
{
    setObjectName(QStringLiteral("frmRiscQrySet"));
    SetCaption(QStringLiteral("风险监控查询设置"));
    auto* root = new QVBoxLayout(Client());
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* header = named(new QWidget(Client()), "pnlHeader");
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* headerLines = new QVBoxLayout(header);
    lblTitle = named(new QLabel(QStringLiteral("查询设置"), header), "lblTitle");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblDetail = named(new QLabel(QStringLiteral("设置风险监控的查询条件"), header), "lblDetail");
    headerLines->addWidget(lblTitle);
    headerLines->addWidget(lblDetail);
    root->addWidget(header);
    auto* form = new QFormLayout;
    root->addLayout(form);
    edtRiskId = named(new QLineEdit(Client()), "edtRiskId");
    edtRiskId->setToolTip(QStringLiteral("不同编号间用逗号分隔"));
    edtRiskId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtRiskId));
    form->addRow(QStringLiteral("风控编号:"), edtRiskId);
    ckcboFund = named(new Tkwcheckcombo(Client()), "ckcboFund");
    form->addRow(QStringLiteral("账户编号:"), ckcboFund);
    ckcboRiskType = named(new Tkwcheckcombo(Client()), "ckcboRiskType");
    form->addRow(QStringLiteral("风控类型:"), ckcboRiskType);
    ckcboStockType = named(new Tkwcheckcombo(Client()), "ckcboStockType");
    form->addRow(QStringLiteral("证券类别:"), ckcboStockType);
    DimensionalityFrame = new TDimensionalityFrame(Client());
    DimensionalityFrame->MultiSelect = true;
    // Both pointers are shortcuts to boxes inside DimensionalityFrame, not further controls. Code
    // that uses them and code that calls the frame work on the same state.
    cboDimType = DimensionalityFrame->cboDimType;
    ckcboDim = DimensionalityFrame->ckcboDim;
    form->addRow(QString(), DimensionalityFrame);
    fmStockCode = named(new TBcStockCode(Client()), "fmStockCode");
    fmStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    fmStockCode->SetCaptionName(QStringLiteral("证券名称"));
    fmStockCode->SetSearchBtnVisible(false);
    fmStockCode->UseHotKey = false;
    fmStockCode->SetAllowEmpty(true);
    fmStockCode->setFocusPolicy(Qt::NoFocus);
    form->addRow(QString(), fmStockCode);
    chkStock = named(new QCheckBox(QStringLiteral("查询包含该证券代码的证券类别以及相关维度"), Client()), "chkStock");
    form->addRow(QString(), chkStock);
    ckcboRiskStatus = named(new Tkwcheckcombo(Client()), "ckcboRiskStatus");
    form->addRow(QStringLiteral("启用状态:"), ckcboRiskStatus);
    edtSummary = named(new QLineEdit(Client()), "edtSummary");
    form->addRow(QStringLiteral("风控说明:"), edtSummary);
    DtmDate = named(new TKwDateTimePicker(Client()), "DtmDate");
    DtmDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtmDate->SetShowCheckbox(true);
    DtmDate->SetChecked(false);
    form->addRow(QStringLiteral("设定日期:"), DtmDate);
    auto* buttons = new QHBoxLayout;
    btnOK = named(new QPushButton(QStringLiteral("确定"), Client()), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消"), Client()), "btnCancel");
    btnReset = named(new QPushButton(QStringLiteral("重置"), Client()), "btnReset");
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnReset);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRiscQrySet::btnOKClick);
    connect(btnReset, &QPushButton::clicked, this, &TfrmRiscQrySet::btnResetClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Only notes the change. The reload waits until eventFilter sees the box lose focus, so
    // ticking five accounts costs one reload instead of five.
    connect(ckcboFund, &Tkwcheckcombo::OnChange, this, [this] { FFundsChanged = true; });
    ckcboFund->installEventFilter(this);
}

bool TfrmRiscQrySet::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the accounts after a change: the layer nodes depend on them.
    if (watched == ckcboFund && e->type() == QEvent::FocusOut && FFundsChanged) {
        // Cleared first, so leaving the box again without another change does not reload. Class
        // and nodes are passed empty, so the previous choice is not asked for again under the new
        // accounts.
        FFundsChanged = false;
        ReloadDimensions(QString(), QString());
    }
    return TKwForm::eventFilter(watched, e);
}

void TfrmRiscQrySet::ReloadDimensions(const QString& DimType, const QString& Dim)
{
    // With no account checked the frame gets "-1" in place of a blank list. The call reads the
    // account box itself, so the accounts have to be set before it, as LoadConditions does.
    const QString funds = ckcboFund->GetCheckedValues().trimmed();
    DimensionalityFrame->Setup(QStringLiteral("1"), funds.isEmpty() ? QStringLiteral("-1") : funds, DimType, Dim);
}

// Has to run before LoadConditions, which ticks remembered values in these lists. The accounts
// come before ReloadDimensions, which reads their checked values.
void TfrmRiscQrySet::FillChoices(const QString& MenuRights)
{
    QStringList funds;
    {
        // This block ends the cache reference as soon as the names are copied out. If get() gives
        // null, the list stays empty.
        TMemStoreRef<IFundInfo> cache("FundInfo");
        if (cache.get())
            cache->FillFunds(funds, QString(), QStringLiteral("1"), QString(), QString(), QString(), QString());
    }
    ckcboFund->SetItems(funds);
    ckcboFund->SetHaveSplitChar(1);
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select c_risk_type, vc_risk_name from triskdefine order by c_risk_type"));
    q.Open();
    QStringList types;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString type = q.Fields(0).AsString();
        // A type is offered when its code occurs in MenuRights: with rights "13", codes "1" and
        // "3" are listed and "2" is left out. Items take the form code|name.
        if (MenuRights.contains(type))
            types << type + QLatin1Char('|') + q.Fields(1).AsString();
    }
    ckcboRiskType->SetItems(types);
    QStringList stockTypes;
    {
        TMemStoreRef<IStockType> cache("StockType");
        if (cache.get())
            cache->FillStockTypes(stockTypes, QString());
    }
    ckcboStockType->SetItems(stockTypes);
    ckcboRiskStatus->SetItems({QStringLiteral("1|开启"), QStringLiteral("2|未开启"), QStringLiteral("z|停用")});
    ReloadDimensions(QString(), QString());
    // A blank class goes on top, as LoadConditions and btnResetClick select index 0 to mean no
    // class. The test of the first text keeps a repeated fill from adding a second blank.
    if (cboDimType->count() > 0 && !cboDimType->itemText(0).isEmpty())
        cboDimType->insertItem(0, QString());
    // The business date is one integer, year first: for 20240315, the division by 10000 gives
    // 2024, 202403 % 100 gives 3 and 20240315 % 100 gives 15.
    const int today = GetBusinessDate();
    DtmDate->setDate(QDate(today / 10000, today / 100 % 100, today % 100));
}

void TfrmRiscQrySet::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // The window system also sends show events, for example when a minimised window is restored.
    // Loading then would overwrite what the user has typed but not confirmed.
    if (e->spontaneous())
        return;
    LoadConditions();
    edtRiskId->setFocus();
}

QString TfrmRiscQrySet::Remembered(const char* Key) const
{
    QString value;
    FPackage.GetValue(QString::fromLatin1(Key), value);
    return value;
}

void TfrmRiscQrySet::LoadDateCondition(TKwDateTimePicker* Picker, const QString& Text)
{
    // The text is the tick and the day, as in "1|20240315". Only a "1" with a day that parses sets
    // the date and ticks the box; "0|20240315", an empty text or "1|" just clear the tick and
    // leave the shown day.
    const QDate day = QDate::fromString(Text.section(QLatin1Char('|'), 1, 1), QStringLiteral("yyyyMMdd"));
    if (Text.section(QLatin1Char('|'), 0, 0) == QLatin1String("1") && day.isValid()) {
        Picker->setDate(day);
        Picker->SetChecked(true);
    } else {
        Picker->SetChecked(false);
    }
}

QString TfrmRiscQrySet::SaveDateCondition(TKwDateTimePicker* Picker)
{
    // Writes the form that LoadDateCondition reads. The day is stored even without the tick, so a
    // reader has to look at the part before the bar first.
    return (Picker->Checked() ? QStringLiteral("1|") : QStringLiteral("0|")) + QString::number(DatePickerToInteger(Picker));
}

void TfrmRiscQrySet::LoadConditions()
{
    edtRiskId->setText(Remembered("RiskNos"));
    ckcboFund->SetCheckedValues(Remembered("FundIds"));
    ckcboRiskType->SetCheckedValues(Remembered("RiskTypes"));
    ckcboStockType->SetCheckedValues(Remembered("StockTypes"));
    // Restoring the accounts may have raised the change signal. Left set, the flag would make the
    // next focus-out reload the nodes with an empty class and drop the ones restored below.
    FFundsChanged = false;
    const QString dimType = Remembered("DimType");
    if (dimType.isEmpty())
        cboDimType->setCurrentIndex(cboDimType->count() > 0 ? 0 : -1);
    ReloadDimensions(dimType, Remembered("Dim"));
    if (Remembered("Dim").isEmpty())
        ckcboDim->SetCheckedValues(QString());
    const QString code = Remembered("InterCode");
    if (code.isEmpty())
        fmStockCode->Clear();
    else
        fmStockCode->SetInterCode(code);
    ckcboRiskStatus->SetCheckedValues(Remembered("Enabled"));
    LoadDateCondition(DtmDate, Remembered("RiskDate"));
    edtSummary->setText(Remembered("RiskSummary"));
    chkStock->setChecked(Remembered("Stock") == QLatin1String("1"));
}

// The keys have to match those read in LoadConditions; a key changed on one side only would make
// its condition come back blank. Typed texts are trimmed, so a box holding only spaces saves as
// empty.
void TfrmRiscQrySet::SaveConditions()
{
    FPackage.SetValue(QStringLiteral("RiskNos"), edtRiskId->text().trimmed());
    FPackage.SetValue(QStringLiteral("FundIds"), ckcboFund->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("RiskTypes"), ckcboRiskType->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("StockTypes"), ckcboStockType->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("DimType"), DimensionalityFrame->ClassCode().trimmed());
    FPackage.SetValue(QStringLiteral("Dim"), ckcboDim->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("InterCode"), fmStockCode->GetInterCode().trimmed());
    FPackage.SetValue(QStringLiteral("Enabled"), ckcboRiskStatus->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("RiskDate"), SaveDateCondition(DtmDate));
    FPackage.SetValue(QStringLiteral("RiskSummary"), edtSummary->text().trimmed());
    FPackage.SetValue(QStringLiteral("Stock"), chkStock->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TfrmRiscQrySet::CheckConditions()
{
    // Both sides are integers in year, month, day order, so a plain comparison follows the
    // calendar: with 20240315 as the system date, 20240315 passes and 20240316 is refused. A day
    // without the tick is not tested.
    if (DtmDate->Checked() && DatePickerToInteger(DtmDate) > GetSystemDate()) {
        ShowMessageBox(QStringLiteral("设定日期不能超过当前日期！"));
        return false;
    }
    return true;
}

void TfrmRiscQrySet::btnOKClick()
{
    // Both calls are virtual, so the review form's check and extra keys take part here too. A
    // refusal leaves the dialog open and the package as it was.
    if (!CheckConditions())
        return;
    SaveConditions();
    accept();
}

void TfrmRiscQrySet::btnResetClick()
{
    // The package keeps the last confirmed conditions.
    edtRiskId->clear();
    for (Tkwcheckcombo* c : {ckcboFund, ckcboRiskType, ckcboStockType, ckcboRiskStatus, ckcboDim})
        c->SetCheckedValues(QString());
    cboDimType->setCurrentIndex(cboDimType->count() > 0 ? 0 : -1);
    // Called directly, because selecting an index that is already current raises no change in Qt
    // and the nodes would then not follow.
    DimensionalityFrame->cboDimTypeChange();
    fmStockCode->Clear();
    chkStock->setChecked(false);
    edtSummary->clear();
    DtmDate->SetChecked(false);
}

// ---- the review query ------------------------------------------------------------------

TfrmRiscQryCheckSet::TfrmRiscQryCheckSet(QWidget* parent) : TfrmRiscQrySet(parent)
{
    setObjectName(QStringLiteral("frmRiscQryCheckSet"));
    SetCaption(QStringLiteral("风控复核数据查询"));
    lblDetail->setText(QStringLiteral("设置风险监控复核数据的查询条件"));
    chkStock->setEnabled(false);
    DtmDate->setEnabled(false);
    DtmDate->hide();
    // The base keeps its form layout in a local variable, so it is looked up among Client()'s
    // children. The date's label was made by addRow and has no member either; without this step it
    // would stay beside the hidden picker.
    auto* form = Client()->findChild<QFormLayout*>();
    if (QWidget* label = form ? form->labelForField(DtmDate) : nullptr)
        label->hide();
    const auto combo = [this, form](const char* name, const char* label) {
        auto* c = new Tkwcheckcombo(Client());
        c->setObjectName(QString::fromLatin1(name));
        if (form)
            form->addRow(QString::fromUtf8(label), c);
        return c;
    };
    kwcboCheckFlag = combo("kwcboCheckFlag", "复核状态:");
    kwcboInputFlag = combo("kwcboInputFlag", "操作类型:");
    kwcboInputOperator = combo("kwcboInputOperator", "录入员工:");
    kwcboCheckOperator = combo("kwcboCheckOperator", "复核员工:");
}

void TfrmRiscQryCheckSet::FillChoices(const QString& MenuRights)
{
    TfrmRiscQrySet::FillChoices(MenuRights);
    // Lists the operators that occur in the given column of tcheck, as number|name. The column
    // name is put straight into the statement, so it has to be a constant from this code, as in
    // the two calls below.
    const auto operators = [](const char* column) {
        QStringList items;
        try {
            TKWQuery q;
            q.SetSQLText(QStringLiteral("select distinct %1 from tcheck where %1 is not null").arg(QLatin1String(column)));
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                QString name;
                GetOperatorName(q.Fields(0).AsString(), name);
                items << q.Fields(0).AsString() + QLatin1Char('|') + name;
            }
        } catch (const KwError&) {
            // The lists stay as far as they were filled.
        }
        return items;
    };
    kwcboInputFlag->SetItems(StoredDictionaryItems(10054));
    kwcboCheckFlag->SetItems(StoredDictionaryItems(10055));
    kwcboInputOperator->SetItems(operators("l_input_operator"));
    kwcboCheckOperator->SetItems(operators("l_check_operator"));
    // After the items: filling a combo resets its separation.
    for (Tkwcheckcombo* c : {kwcboCheckFlag, kwcboInputFlag, kwcboInputOperator, kwcboCheckOperator})
        c->SetHaveSplitChar(1);
    kwcboCheckFlag->SetCheckedValues(QStringLiteral("1"));
}

void TfrmRiscQryCheckSet::LoadConditions()
{
    TfrmRiscQrySet::LoadConditions();
    const QString states = Remembered("CheckStatus");
    // CheckConditions lets no empty state list through, so an empty value here means nothing was
    // confirmed yet, and the default "1" is used again.
    kwcboCheckFlag->SetCheckedValues(states.isEmpty() ? QStringLiteral("1") : states);
    kwcboInputFlag->SetCheckedValues(Remembered("OpMode"));
    kwcboInputOperator->SetCheckedValues(Remembered("InputOperator"));
    kwcboCheckOperator->SetCheckedValues(Remembered("CheckOperator"));
    kwcboCheckFlag->setFocus();
}

void TfrmRiscQryCheckSet::SaveConditions()
{
    TfrmRiscQrySet::SaveConditions();
    FPackage.SetValue(QStringLiteral("CheckStatus"), kwcboCheckFlag->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("OpMode"), kwcboInputFlag->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("InputOperator"), kwcboInputOperator->GetCheckedValues().trimmed());
    FPackage.SetValue(QStringLiteral("CheckOperator"), kwcboCheckOperator->GetCheckedValues().trimmed());
}

bool TfrmRiscQryCheckSet::CheckConditions()
{
    if (kwcboCheckFlag->GetCheckedValues().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("复核状态不允许为空!"));
        kwcboCheckFlag->setFocus();
        return false;
    }
    return TfrmRiscQrySet::CheckConditions();
}

}  // namespace risk
