#include "orders/posttrade/deals/fixedincomeconfpara.h"

#include "framework/data/common/kwpublic.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kSection = QStringLiteral("FixedIncomeConfirm");
const QString kKey = QStringLiteral("AmountUnitShow");

}  // namespace

TfmFixedIncomeConfPara::TfmFixedIncomeConfPara(int ModeNo, const QString& GivenText, QWidget* Parent)
    : TKwForm(Parent), Mode(ModeNo), Text(GivenText)
{
    setObjectName(QStringLiteral("fmFixedIncomeConfPara"));
    SetCaption(QStringLiteral("固定收益成交确认参数设置"));
    auto* col = new QVBoxLayout(Client());
    auto* group = new QGroupBox(QStringLiteral("成交确认数量显示方式"), Client());
    group->setObjectName(QStringLiteral("gbAmountUnit"));
    auto* radios = new QVBoxLayout(group);
    CommonAmount = new QRadioButton(QStringLiteral("以“张”为单位显示成交确认数量"), group);
    CommonAmount->setObjectName(QStringLiteral("CommonAmount"));
    CommonAmount->setChecked(true);
    ParAmount = new QRadioButton(QStringLiteral("以“手”为单位显示成交确认数量"), group);
    ParAmount->setObjectName(QStringLiteral("ParAmount"));
    radios->addWidget(CommonAmount);
    radios->addWidget(ParAmount);
    col->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    col->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CommonAmount, &QRadioButton::clicked, this, [this] { CommonAmountClick(); });
    connect(ParAmount, &QRadioButton::clicked, this, [this] { ParAmountClick(); });
    GetOperatorParam(kSection, kKey, QStringLiteral("0"), Unit);
}

void TfmFixedIncomeConfPara::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (Mode != 0)
        return;
    SetCaption(QStringLiteral("固定收益成交确认参数设置"));
    if (Unit != QLatin1String("0"))
        ParAmount->setChecked(true);
    else
        CommonAmount->setChecked(true);
}

void TfmFixedIncomeConfPara::CommonAmountClick()
{
    if (CommonAmount->isChecked())
        Unit = QStringLiteral("0");
}

void TfmFixedIncomeConfPara::ParAmountClick()
{
    if (ParAmount->isChecked())
        Unit = QStringLiteral("1");
}

bool ShowFixedIncomeConfPara(QString& Unit, int Mode)
{
    TfmFixedIncomeConfPara dialog(Mode, Unit);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetOperatorParam(kSection, kKey, dialog.Unit, 0);
    Unit = dialog.Unit;
    return true;
}

}  // namespace orders
