#include "orders/quick/formgroupsingleentrust.h"

#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/desk/frmparsetmultisingleentrust.h"
#include "orders/quick/formgroupsingleentgrid.h"
#include "orders/quick/formgroupsinglemain.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QPushButton>

namespace orders {

namespace {
const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
// As the desk has always spelt it.
const QString kGroupLockSection = QStringLiteral("MulitSingleEntrust");
}  // namespace

TfrmGroupSingleEntrust::TfrmGroupSingleEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskPane* entrustPane,
                                               TDeskPane* instrPane, TDeskPositionPane* positionPane)
    : TfrmMultiSingleEntrust(owner, trend, entrustPane, instrPane, positionPane,
                             [](QWidget* panel, QWidget* ticket) { return CreateGroupSingleGrid(panel, ticket); })
{
    setObjectName(QStringLiteral("frmGroupSingleEntrust"));
    // The products' desk has no risk trial.
    btnRiskCheck->hide();
    chkNextDay->setChecked(false);
    // Its locks are its own four; the weight basis has none.
    for (QPushButton* b : {btnLockStockCode, btnLockEntrustDir, btnLockPriceType, btnTargeType, btnCalcType})
        QObject::disconnect(b, &QPushButton::clicked, this, nullptr);
    btnCalcType->hide();
    const std::pair<QWidget*, QPushButton*> locks[] = {{bcStockCode, btnLockStockCode},
                                                       {bcEntrustDirection, btnLockEntrustDir},
                                                       {bcPriceType, btnLockPriceType},
                                                       {bcTargetType, btnTargeType}};
    for (const auto& [field, button] : locks)
        connect(button, &QPushButton::clicked, this, [this, f = field, b = button] { ToggleFieldLock(f, b); });
}

void TfrmGroupSingleEntrust::ToggleFieldLock(QWidget* Field, QPushButton* Button)
{
    auto* picker = qobject_cast<TBaseControl*>(Field);
    const QString value = picker ? picker->GetValue() : bcStockCode->GetInterCode();
    if (!Field->isEnabled()) {
        Button->setText(kLock);
        Field->setEnabled(true);
    } else if (!value.isEmpty()) {
        auto* checked = picker ? static_cast<TKwValidating*>(picker) : static_cast<TKwValidating*>(bcStockCode);
        checked->ResetValidation();
        if (!checked->Validate())
            return;
        Button->setText(kUnlock);
        Field->setEnabled(false);
        if (Field == bcStockCode)
            bcEntrustDirection->SetFocus();
        else if (Field == bcEntrustDirection)
            bcPriceType->SetFocus();
        else if (Field == bcPriceType)
            edtPrice->SetFocus();
        else if (Field == bcTargetType)
            edtAmount->SetFocus();
    } else {
        ShowMessageBox(QStringLiteral("请") +
                           (picker ? QStringLiteral("选择") + picker->Caption() : QStringLiteral("输入正确的证券代码")) +
                           QStringLiteral("后再锁定!"),
                       QStringLiteral("提示"));
    }
    if (WriteLockConfig(kGroupLockSection, Button->objectName(),
                        Field->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")))
        WriteLockConfig(kGroupLockSection, Field->objectName(), value);
}

void TfrmGroupSingleEntrust::ToggleActiveLock()
{
    const std::pair<QWidget*, QPushButton*> locks[] = {{bcStockCode, btnLockStockCode},
                                                       {bcEntrustDirection, btnLockEntrustDir},
                                                       {bcPriceType, btnLockPriceType},
                                                       {bcTargetType, btnTargeType}};
    const QWidget* focus = QApplication::focusWidget();
    for (const auto& [field, button] : locks)
        if (focus && field->isEnabled() && (focus == field || field->isAncestorOf(focus))) {
            ToggleFieldLock(field, button);
            return;
        }
}

void TfrmGroupSingleEntrust::UnlockAllInputs()
{
    const std::pair<QWidget*, QPushButton*> locks[] = {{bcTargetType, btnTargeType},
                                                       {bcPriceType, btnLockPriceType},
                                                       {bcEntrustDirection, btnLockEntrustDir},
                                                       {bcStockCode, btnLockStockCode}};
    for (const auto& [field, button] : locks)
        if (!field->isEnabled())
            ToggleFieldLock(field, button);
}

TfrmGroupSingleEntGrid* TfrmGroupSingleEntrust::GroupGrid() const
{
    return static_cast<TfrmGroupSingleEntGrid*>(Grid());
}

void TfrmGroupSingleEntrust::sbSetParamClick()
{
    {
        TfrmParSetMultiSingleEntrust dialog(this, QStringLiteral("产品个股委托"), ParamSection(), false);
        dialog.exec();
    }
    LoadEntrustParams();
}

void TfrmGroupSingleEntrust::btnYesClick()
{
    if (Sending)
        return;
    // The availability judged by the company's choice.
    const QString judge = GetCompanyFlag() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    Info.JudgeSecAvailable = Info.JudgeCashAvailable = judge;
    // The sending state is undone however the send ends.
    struct TSending {
        TfrmGroupSingleEntrust* t;
        explicit TSending(TfrmGroupSingleEntrust* T) : t(T)
        {
            t->Sending = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~TSending()
        {
            QApplication::restoreOverrideCursor();
            t->Sending = false;
        }
    } sending(this);
    TfrmGroupSingleEntGrid* grid = GroupGrid();
    grid->SetInfo(Info);
    if (grid->ValidateRows(Info) == -1)
        return;
    if (grid->SendGroupEntrusts(Info, Params.SecConfirm, Params.ResConfirm) == 0)
        btnNo->click();
}

TfrmGroupSingleEntrust* CreateGroupSingleTicket(TfrmGroupSingleMain* Window, trendform::TFrmTrendForm* TrendForm,
                                                TDeskPane* EntrustPane, TDeskPane* InstrPane,
                                                TDeskPositionPane* PositionPane)
{
    return new TfrmGroupSingleEntrust(Window, TrendForm, EntrustPane, InstrPane, PositionPane);
}

}  // namespace orders
