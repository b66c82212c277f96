/*
 * Lets the user choose a day and one security for a query. setupUi builds the controls and wires
 * the buttons, OK checks the day against the business date and closes, and Reset puts the fields
 * back without closing. Just the day is copied out, into ChosenDate; the security stays in
 * fmStockCode.
 */
#include "risk/dimensions/frmqrydim.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orders {

TFrmQryDim::TFrmQryDim(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TFrmQryDim::setupUi()
{
    setObjectName(QStringLiteral("FrmQryDim"));
    SetCaption(QStringLiteral("查询设置"));
    auto* root = new QVBoxLayout(Client());
    root->addWidget(new QLabel(QStringLiteral("查询设置\n设置维度的查询条件"), Client()));
    auto* dateRow = new QHBoxLayout;
    lblHis = new QLabel(QStringLiteral("查询日期:"), Client());
    lblHis->setObjectName(QStringLiteral("lblHis"));
    dtHis = new TKwDateTimePicker(Client());
    dtHis->setObjectName(QStringLiteral("dtHis"));
    dtHis->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The first day shown is the server's date, the same value btnResetClick restores.
    dtHis->setDate(GetServerDateTime().date());
    dateRow->addWidget(lblHis);
    dateRow->addWidget(dtHis, 1);
    root->addLayout(dateRow);
    fmStockCode = new TBcStockCode(Client());
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    fmStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    fmStockCode->SetCaptionName(QStringLiteral("证券名称"));
    root->addWidget(fmStockCode);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnReset = new QPushButton(QStringLiteral("重置"), Client());
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnReset);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TFrmQryDim::btnOKClick);
    connect(btnReset, &QPushButton::clicked, this, &TFrmQryDim::btnResetClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TFrmQryDim::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Focus is set after the base class has handled the event, and on every show, so a dialog
    // shown again also starts at the security.
    if (fmStockCode->isEnabled() && fmStockCode->isVisible())
        fmStockCode->SetFocus();
}

void TFrmQryDim::btnOKClick()
{
    // Both sides are yyyymmdd numbers, so comparing integers compares dates: 20240201 is greater
    // than 20240131. The business date itself passes. A refused day returns before ChosenDate is
    // set and leaves the dialog open.
    const int day = DatePickerToInteger(dtHis);
    if (day > GetBusinessDateStr().toInt()) {
        ShowMessageBox(QStringLiteral("查询日期不可大于初始化日期"), QStringLiteral("提示"));
        return;
    }
    ChosenDate = QString::number(day);
    accept();
}

void TFrmQryDim::btnResetClick()
{
    fmStockCode->Clear();
    dtHis->setDate(GetServerDateTime().date());
}

}  // namespace orders
