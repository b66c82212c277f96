/*
 * Builds the inquiry list's query dialog and carries its conditions to the caller and back as one
 * line of text. ShowInquireQueryDialog is the way in: it parses the caller's text into rows, runs
 * the dialog over them, and on OK joins the rows again behind their fields and operators. The
 * constructor ties the condition controls to a help keyword of the form "field|operator". The repo
 * days and the two "全部" toggles travel outside that text, the days in RepoDays and the toggles as
 * operator parameters under CallerName, so CallerName and MixedTypes have to be set before the
 * dialog is shown.
 */
#include "bank/inquiry/bankinquirequery.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace bank {

TfrmBankInquireQuery::TfrmBankInquireQuery(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmBankInquireQuery"));
    SetCaption(QStringLiteral("银行间交易"));
    lblTitle->setText(QStringLiteral("询价指令查询"));
    lblTitleDetail->setText(QStringLiteral("设置询价指令的查询条件"));
    auto* form = new QFormLayout(pnlCtl);
    // Two pickers on one field with ">=" and "<=" make a range that includes both ends. Each is a
    // condition of its own, so one bound can be ticked without the other.
    dtDate = AddTickedDatePicker(pnlCtl, form, "dtDate", QStringLiteral("l_date|>="), QStringLiteral("下达日期下限:"));
    dtEndDate = AddTickedDatePicker(pnlCtl, form, "dtEndDate", QStringLiteral("l_date|<="), QStringLiteral("下达日期上限:"));
    dtValidDate = AddTickedDatePicker(pnlCtl, form, "dtValidDate", QStringLiteral("l_valid_date|>="),
                                      QStringLiteral("有效日期下限:"));
    dtEndValidDate = AddTickedDatePicker(pnlCtl, form, "dtEndValidDate", QStringLiteral("l_valid_date|<="),
                                         QStringLiteral("有效日期上限:"));
    for (TKwDateTimePicker* d : {dtDate, dtEndDate, dtValidDate, dtEndValidDate})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The repo days filter the list by the inquiry's day range, not as a condition row.
    auto* days = new QWidget(pnlCtl);
    auto* row = new QHBoxLayout(days);
    row->setContentsMargins(0, 0, 0, 0);
    edtHGDays = new TKwEdit(days);
    edtHGDays->setObjectName(QStringLiteral("edtHGDays"));
    // Typing cannot go past 365, but the box may stay empty, and btnOkClick then hands back empty
    // repo days.
    edtHGDays->setValidator(new QIntValidator(0, 365, edtHGDays));
    row->addWidget(edtHGDays, 1);
    stxHGDaysUnit = new QLabel(QStringLiteral("天"), days);
    stxHGDaysUnit->setObjectName(QStringLiteral("stxHGDaysUnit"));
    row->addWidget(stxHGDaysUnit);
    form->addRow(QStringLiteral("回购天数:"), days);
    fmEntrustDirection = new TBaseControl(pnlCtl);
    fmEntrustDirection->setObjectName(QStringLiteral("fmEntrustDirection"));
    fmEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    fmEntrustDirection->setMinimumHeight(24);
    SetHelpKeyword(fmEntrustDirection, QStringLiteral("c_entrust_direction|="));
    // One function fills the list now and serves as OnRefresh, so a refresh brings back the same
    // four directions.
    const auto directions = [this](QObject*) {
        fmEntrustDirection->SetItems({QStringLiteral("3|债券买入"), QStringLiteral("4|债券卖出"),
                                      QStringLiteral("5|融资回购"), QStringLiteral("6|融券回购")});
    };
    directions(nullptr);
    fmEntrustDirection->OnRefresh = directions;
    form->addRow(fmEntrustDirection);
    // Fund and combination, each with its "全部" toggle; their states are remembered.
    const auto withAll = [this, form](TBaseControl* Picker, const char* Name, const char* Key, const char* Caption,
                                      const char* Button) {
        Picker->setObjectName(QLatin1String(Name));
        Picker->SetCaption(QString::fromUtf8(Caption));
        Picker->SetMultiSelect(true);
        Picker->setMinimumHeight(24);
        SetHelpKeyword(Picker, QLatin1String(Key));
        auto* row = new QWidget(pnlCtl);
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(Picker, 1);
        auto* all = new QToolButton(row);
        all->setObjectName(QLatin1String(Button));
        all->setText(QStringLiteral("全部"));
        all->setCheckable(true);
        box->addWidget(all);
        form->addRow(row);
        return all;
    };
    fmFund = new TBcFund(pnlCtl);
    fmFund->MarketLimit = QStringLiteral("5");
    btnFund = withAll(fmFund, "fmFund", "l_fund_id|in", "基金", "btnFund");
    fmCombi = new TBcCombi(pnlCtl);
    btnCombi = withAll(fmCombi, "fmCombi", "l_basecombi_id|in", "组合", "btnCombi");
    const auto picker = [this, form](TBaseControl* P, const char* Name, const char* Key, const char* Caption) {
        P->setObjectName(QLatin1String(Name));
        P->SetCaption(QString::fromUtf8(Caption));
        P->SetMultiSelect(true);
        P->setMinimumHeight(24);
        SetHelpKeyword(P, QLatin1String(Key));
        form->addRow(P);
    };
    fmStockType = new TBcStockType(pnlCtl);
    fmStockType->MarketNo = QStringLiteral("5");
    picker(fmStockType, "fmStockType", "c_stock_type|in", "证券类别");
    fmDicDispenseStatus = new TBcDictionary(pnlCtl);
    fmDicDispenseStatus->DictionaryNo = QStringLiteral("32016");
    picker(fmDicDispenseStatus, "fmDicDispenseStatus", "c_dispense_status|in", "分发状态");
    fmDctBusinClass = new TBcDictionary(pnlCtl);
    fmDctBusinClass->DictionaryNo = QStringLiteral("40396");
    picker(fmDctBusinClass, "fmDctBusinClass", "c_busin_class|in", "业务类别");
    fmQDStockCode = new TBcStockCode(pnlCtl);
    fmQDStockCode->setObjectName(QStringLiteral("fmQDStockCode"));
    fmQDStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    fmQDStockCode->SetCaptionName(QStringLiteral("证券名称"));
    fmQDStockCode->SetMarketLimit(QStringLiteral("5"));
    fmQDStockCode->SetSearchBtnVisible(false);
    fmQDStockCode->SetAllowEmpty(true);
    form->addRow(fmQDStockCode);
    // The hidden edit carries the help keyword of the security condition, while the visible picker
    // only shows code and name. OnChange below copies the picker's inter code into it, and
    // FormShow goes the other way when a condition comes back.
    edtInterCode = new TKwEdit(pnlCtl);
    edtInterCode->setObjectName(QStringLiteral("edtInterCode"));
    SetHelpKeyword(edtInterCode, QStringLiteral("vc_inter_code||1"));
    edtInterCode->hide();
    fmQDStockCode->OnChange = [this](TBcStockCode*) { edtInterCode->setText(fmQDStockCode->GetInterCode()); };
    fmFund->OnChange = [this](QObject*) { fmFundChange(); };
    FormCreate();
    pnlCtlPlus->hide();
    // The connections from the button to this dialog go first, so that one click runs this class's
    // btnOkClick alone; it checks the dates and then calls the template's itself.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

// The order matters. The dates are set to the business date and unticked before the template's
// FormShow, and what depends on the returned conditions, such as the security picker, is set after
// it.
void TfrmBankInquireQuery::FormShow()
{
    BusinessDate = GetSystemDate();
    const QDate today = QDate::fromString(QString::number(BusinessDate), QStringLiteral("yyyyMMdd"));
    for (TKwDateTimePicker* d : {dtDate, dtEndDate, dtValidDate, dtEndValidDate}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    // The inquiry list names only dispensed inquiries: no dispense status there.
    if (CallerName.compare(QStringLiteral("fmInquireResult"), Qt::CaseInsensitive) == 0)
        fmDicDispenseStatus->hide();
    // "@": the caller has no security types to choose.
    if (MixedTypes == u"@" && !fmStockType->isHidden()) {
        // The isHidden test above makes this happen once: without it, each further show would take
        // another 40 pixels off the height.
        fmStockType->hide();
        resize(width(), height() - 40);
    }
    TfrmBaseMgntQryTemplate::FormShow();
    edtHGDays->setText(RepoDays);
    // The security follows the inter code the condition brought back.
    if (!edtInterCode->text().trimmed().isEmpty())
        fmQDStockCode->SetInterCode(edtInterCode->text().trimmed());
    QString fundAll, combiAll;
    GetOperatorParam(CallerName, QStringLiteral("ShowAllFund"), QStringLiteral("0"), fundAll);
    GetOperatorParam(CallerName, QStringLiteral("ShowAllCombi"), QStringLiteral("0"), combiAll);
    btnFund->setChecked(fundAll.trimmed() == u"1");
    btnCombi->setChecked(combiAll.trimmed() == u"1");
}

// FundIds is set before the refresh, so that the combinations are refilled for the funds now
// chosen.
void TfrmBankInquireQuery::fmFundChange()
{
    fmCombi->FundIds = fmFund->GetValue();
    fmCombi->RefreshItems();
}

// Writes the same two keys that FormShow reads back. Without a caller name there is no section to
// store them in, so nothing is written.
void TfrmBankInquireQuery::StoreAllStates()
{
    if (CallerName.isEmpty())
        return;
    SetOperatorParam(CallerName, QStringLiteral("ShowAllFund"),
                     btnFund->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SetOperatorParam(CallerName, QStringLiteral("ShowAllCombi"),
                     btnCombi->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Takes the dates as yyyyMMdd numbers, where the later day is the larger number because the year
// leads. Equal bounds pass, so a single day can be asked for.
QString InquireQueryDateRefusal(int Begin, int End)
{
    return Begin > End ? QStringLiteral("开始时间不能大于结束日期") : QString();
}

void TfrmBankInquireQuery::btnOkClick()
{
    // The issue dates are compared whether ticked or not; the valid dates are not.
    const QString refusal = InquireQueryDateRefusal(dtDate->date().toString(QStringLiteral("yyyyMMdd")).toInt(),
                                                    dtEndDate->date().toString(QStringLiteral("yyyyMMdd")).toInt());
    // Returning before the template's handler keeps the dialog open, with RepoDays still as it
    // was.
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        dtDate->setFocus();
        return;
    }
    RepoDays = edtHGDays->text().trimmed();
    TfrmBaseMgntQryTemplate::btnOkClick();
}

// A row l_fund_id, in, "12,15" becomes "l_fund_id|in|12,15", and rows are joined by "^". Rows
// without a field or a value are left out, so the result can be empty.
QString InquireConditionText(const TConditionRows& Rows)
{
    QStringList items;
    for (const TConditionRow& r : Rows) {
        const QString field = r.fieldname.trimmed(), op = r.fieldtype.trimmed();
        if (field.isEmpty() || r.fieldvalue.trimmed().isEmpty())
            continue;
        // "^" and "#" part the text: a value holding them is no value of these fields.
        if (r.fieldvalue.contains(QLatin1Char('^')) || r.fieldvalue.contains(QLatin1Char('#')))
            continue;
        items << field + QLatin1Char('|') + op + QLatin1Char('|') + r.fieldvalue.trimmed();
    }
    return items.join(QLatin1Char('^'));
}

// Takes the text without its "#" tail, which would otherwise be read as part of the last value.
// The value is everything from the second "|" on: "f|=|a|b" gives field f, operator = and value
// "a|b". Empty text gives no rows.
TConditionRows InquireConditionRows(const QString& Text)
{
    TConditionRows rows;
    for (const QString& item : Text.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
        TConditionRow r;
        r.fieldname = r.orgfieldname = item.section(QLatin1Char('|'), 0, 0);
        r.fieldtype = item.section(QLatin1Char('|'), 1, 1);
        r.fieldvalue = r.orgfieldvalue = item.section(QLatin1Char('|'), 2);
        rows.push_back(r);
    }
    return rows;
}

int ShowInquireQueryDialog(QString& Condition, const TInquireQueryParams& Params, QString& RepoDays)
{
    TfrmBankInquireQuery dialog;
    dialog.SetCaption(Params.Caption.isEmpty() ? QStringLiteral("银行间交易") : Params.Caption);
    // Each opening starts without repo days; the list keeps what OK hands back.
    dialog.RepoDays.clear();
    dialog.CallerName = Params.CallerName;
    dialog.MixedTypes = Params.MixedTypes;
    TConditionPacket packet = InquireConditionRows(Condition);
    const int rc = ShowQueryConditionForm(&dialog, QString(), packet, 1);
    // Stored before the result is looked at, so the toggles are remembered after Cancel too.
    dialog.StoreAllStates();
    if (rc != 1 || !packet)
        return 0;
    // The "#" is written even when there are no mixed types, so the caller can cut the text there:
    // "l_fund_id|in|12#@" parts into the condition and "@".
    Condition = InquireConditionText(*packet) + QLatin1Char('#') + Params.MixedTypes;
    RepoDays = dialog.RepoDays;
    return 1;
}

}  // namespace bank
