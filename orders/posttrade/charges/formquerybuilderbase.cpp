/*
 * Builds the condition dialogs' common frame and, on top of it, a date range with account and unit
 * pickers. A derived constructor ends with FormCreate, which fills in the defaults and stores them
 * as the accepted values. Edits then live only in the controls: a confirm checks them and copies
 * them into accepted_, and a cancel writes accepted_ back to the controls. Callers read accepted_
 * through the getters, so a half-finished edit never reaches a query.
 */
#include "orders/posttrade/charges/formquerybuilderbase.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/posttrade/charges/tecservchargepublic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orders {

// Lays out the frame only. pnlContext takes the spare height and gets no layout here, so a derived
// dialog must install its own.
TfmQueryBuilderBase::TfmQueryBuilderBase(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("fmQueryBuilderBase"));
    SetCaption(QStringLiteral("查询条件设置父窗体"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    auto* root = new QVBoxLayout(Client());
    auto* header = new QWidget(Client());
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* titles = new QVBoxLayout(header);
    lblTitle = new QLabel(QStringLiteral("设置查询条件"), header);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitleDetail = new QLabel(header);
    lblTitleDetail->setObjectName(QStringLiteral("lblTitleDetail"));
    titles->addWidget(lblTitle);
    titles->addWidget(lblTitleDetail);
    root->addWidget(header);
    pnlContext = new QWidget(Client());
    pnlContext->setObjectName(QStringLiteral("pnlContext"));
    root->addWidget(pnlContext, 1);
    auto* footer = new QHBoxLayout;
    const auto button = [this, footer](const char* name, const char* text) {
        auto* b = new TKwButton(QString::fromUtf8(text), Client());
        b->setObjectName(QString::fromLatin1(name));
        footer->addWidget(b);
        return b;
    };
    footer->addStretch();
    kwbtnOk = button("kwbtnOk", "确认");
    btnClear = button("btnClear", "重置");
    kwbtnCancel = button("kwbtnCancel", "取消");
    root->addLayout(footer);
    connect(kwbtnOk, &QPushButton::clicked, this, &TfmQueryBuilderBase::kwbtnOkClick);
    connect(btnClear, &QPushButton::clicked, this, &TfmQueryBuilderBase::btnClearClick);
    // The lambda calls the virtual reject(), so a derived dialog's restoring of values runs on
    // this button too.
    connect(kwbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Kept out of the base constructor because virtual calls made there would not reach the derived
// overrides. AccountMode is set first so that both steps can use it.
void TfmQueryBuilderBase::FormCreate()
{
    AccountMode = GetCompanyAccountMode();
    PrepareLayout();
    InitConditions();
}

void TfmQueryBuilderBase::kwbtnOkClick()
{
    if (!CheckConditions()) {
        ShowMessageBox(CheckMessage, QStringLiteral("提示"));
        return;
    }
    // The values are taken over before the dialog closes, so whoever continues after accept()
    // already reads the new ones. A failed check returns earlier, leaving the dialog open and
    // accepted_ untouched.
    AcceptConditions();
    accept();
}

// Rules is copied, but FutureMessage is a bare pointer, so its text must outlive the dialog, as a
// string literal does.
TServChargeRangeDialog::TServChargeRangeDialog(const QString& StartName, const QString& EndName, const TRangeRules& Rules,
                                               QWidget* parent)
    : TfmQueryBuilderBase(parent), rules_(Rules)
{
    SetCaption(QStringLiteral("查询条件设置"));
    // Must be set before FormCreate runs, since the default dates call Today.
    Today = [] { return GetCacheDateNum(); };
    auto* grid = new QVBoxLayout(pnlContext);
    const auto dateRow = [this, grid](const QString& name, const char* caption) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QString::fromUtf8(caption), pnlContext);
        label->setFixedWidth(64);
        auto* picker = new TKwDateTimePicker(pnlContext);
        picker->setObjectName(name);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        label->setBuddy(picker);
        row->addWidget(label);
        row->addWidget(picker, 1);
        grid->addLayout(row);
        return picker;
    };
    DateStart = dateRow(StartName, "起始日期:");
    DateEnd = dateRow(EndName, "终止日期:");
    bcFund = new TBcFund(pnlContext);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账户"));
    bcFund->SetMultiSelect(true);
    bcFund->RightLimit = TRightLimit::rlQuery;
    bcFund->setFixedHeight(22);
    grid->addWidget(bcFund);
    bcAsset = new TBcAsset(pnlContext);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单元"));
    bcAsset->SetMultiSelect(true);
    bcAsset->RightLimit = TRightLimit::rlQuery;
    // The pages compare the picked units with l_asset_id: the picker hands over ids.
    bcAsset->SetValueType(TValueType::vtID);
    bcAsset->setFixedHeight(22);
    grid->addWidget(bcAsset);
    grid->addStretch();
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    SetClientSize(380, 230);
}

// Both ends get the trade day before today, a span of 0 days that stays clear of the rule against
// today's data.
void TServChargeRangeDialog::SetDefaultDates()
{
    const QDate d = DateFromInt(PrevTradeDay(Today()));
    DateStart->setDate(d);
    DateEnd->setDate(d);
}

void TServChargeRangeDialog::InitConditions()
{
    SetDefaultDates();
    bcFund->RefreshItems();
    bcAsset->RefreshItems();
    accepted_ = Current();
}

// Changes the controls only; accepted_ keeps its values, so a reset followed by a cancel brings
// back the last confirmed range. FundIds is emptied before the refresh so the unit list is no
// longer narrowed to the former accounts.
void TServChargeRangeDialog::ResetConditions()
{
    SetDefaultDates();
    bcFund->SetValue(QString());
    bcAsset->FundIds.clear();
    bcAsset->RefreshItems();
    bcAsset->SetValue(QString());
}

void TServChargeRangeDialog::bcFundChange()
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
}

TServChargeRangeDialog::Values TServChargeRangeDialog::Current() const
{
    Values v;
    v.start = DatePickerToInteger(DateStart);
    v.end = DatePickerToInteger(DateEnd);
    v.funds = bcFund->GetValue().trimmed();
    // isVisibleTo asks whether the picker would show once the dialog does, so this also works
    // during construction. A unit picker that was hidden counts as no unit condition.
    v.assets = !bcAsset->isVisibleTo(this) ? QString() : bcAsset->GetValue().trimmed();
    return v;
}

void TServChargeRangeDialog::Show(const Values& v)
{
    DateStart->setDate(DateFromInt(v.start));
    DateEnd->setDate(DateFromInt(v.end));
    bcFund->SetValue(v.funds);
    // The unit list is rebuilt for the restored accounts before the units are set.
    bcFundChange();
    bcAsset->SetValue(v.assets);
}

// The first broken rule sets CheckMessage and ends the check. Order and today are compared as
// yyyymmdd numbers, which sort like dates.
bool TServChargeRangeDialog::CheckConditions()
{
    const Values v = Current();
    const int today = Today();
    const auto fail = [this](const QString& text) {
        CheckMessage = text;
        return false;
    };
    if (v.end < v.start)
        return fail(QStringLiteral("起始日期不能晚于终止日期。"));
    // Counts days between the ends through QDate, since yyyymmdd numbers jump at month ends. With
    // MaxDays 5, March 1 to March 6 gives 5 and passes, while March 1 to March 7 gives 6 and
    // fails.
    if (DateStart->date().daysTo(DateEnd->date()) > rules_.MaxDays)
        return fail(QStringLiteral("[发生日期]间隔不能超过%1天。").arg(rules_.MaxDays));
    if (v.end == today || v.start == today)
        return fail(QStringLiteral("当天数据不能查询。"));
    if (rules_.OwnMixedMessage && v.start < today && v.end > today)
        return fail(QStringLiteral("当天记录不能与历史记录一起查询。"));
    // Also covers a start after today, because the end is not before the start by now.
    if (v.end > today)
        return fail(QString::fromUtf8(rules_.FutureMessage));
    return true;
}

void TServChargeRangeDialog::AcceptConditions()
{
    accepted_ = Current();
}

void TServChargeRangeDialog::reject()
{
    // A cancelled edit is not left for the next load to read unchecked.
    Show(accepted_);
    TfmQueryBuilderBase::reject();
}

}  // namespace orders
