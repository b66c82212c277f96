#include "bank/inquiry/bankinquirequery.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>

namespace bank {

TfrmBankInquireQuery::TfrmBankInquireQuery(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmBankInquireQuery"));
    SetCaption(QStringLiteral("银行间交易"));
    lblTitle->setText(QStringLiteral("询价指令查询"));
    lblTitleDetail->setText(QStringLiteral("设置询价指令的查询条件"));
    auto* form = new QFormLayout(pnlCtl);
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
    const auto directions = [this](QObject*) {
        fmEntrustDirection->SetItems({QStringLiteral("3|债券买入"), QStringLiteral("4|债券卖出"),
                                      QStringLiteral("5|融资回购"), QStringLiteral("6|融券回购")});
    };
    directions(nullptr);
    fmEntrustDirection->OnRefresh = directions;
    form->addRow(fmEntrustDirection);
    FormCreate();
    pnlCtlPlus->hide();
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmBankInquireQuery::FormShow()
{
    BusinessDate = GetSystemDate();
    const QDate today = QDate::fromString(QString::number(BusinessDate), QStringLiteral("yyyyMMdd"));
    for (TKwDateTimePicker* d : {dtDate, dtEndDate, dtValidDate, dtEndValidDate}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    TfrmBaseMgntQryTemplate::FormShow();
    edtHGDays->setText(RepoDays);
}

QString InquireQueryDateRefusal(int Begin, int End)
{
    return Begin > End ? QStringLiteral("开始时间不能大于结束日期") : QString();
}

void TfrmBankInquireQuery::btnOkClick()
{
    // The issue dates are compared whether ticked or not; the valid dates are not.
    const QString refusal = InquireQueryDateRefusal(dtDate->date().toString(QStringLiteral("yyyyMMdd")).toInt(),
                                                    dtEndDate->date().toString(QStringLiteral("yyyyMMdd")).toInt());
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        dtDate->setFocus();
        return;
    }
    RepoDays = edtHGDays->text().trimmed();
    TfrmBaseMgntQryTemplate::btnOkClick();
}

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
    TConditionPacket packet = InquireConditionRows(Condition);
    if (ShowQueryConditionForm(&dialog, QString(), packet, 1) != 1 || !packet)
        return 0;
    Condition = InquireConditionText(*packet) + QLatin1Char('#') + Params.MixedTypes;
    RepoDays = dialog.RepoDays;
    return 1;
}

}  // namespace bank
