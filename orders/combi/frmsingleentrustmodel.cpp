#include "orders/combi/frmsingleentrustmodel.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"

#include <QBoxLayout>
#include <QPushButton>

namespace orders {

TSingleEntrustModel::TSingleEntrustModel(QWidget* owner, bool quoteFree, int tradeMode, TDeskPane* instrPane,
                                         TfrmUnitStockViewRoot* positionView, TDeskEntrustPane* entrustPane,
                                         trendform::TFrmTrendForm* quotePanel)
    : TSingleEntrust(owner, quoteFree, tradeMode, instrPane, positionView, entrustPane, quotePanel)
{
    setWindowTitle(QStringLiteral("单笔委托"));
    sbSetParam->hide();
    section_ = QStringLiteral("SingleEntrust_Model");
    btnClose = new TKwButton(QStringLiteral("关闭"), Panelbtn);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    static_cast<TKwButton*>(btnClose)->SetModalResult(mrCancel);
    if (auto* buttons = qobject_cast<QBoxLayout*>(Panelbtn->layout()))
        buttons->insertWidget(buttons->indexOf(btnNo) + 1, btnClose);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

// Whatever the operator keeps for the desk's tickets, a template line is entered with the
// prices and order of a fresh ticket, nothing adjusted for him, and both confirmations asked.
void TSingleEntrustModel::LoadParams()
{
    buyPriceSource_ = 0;
    sellPriceSource_ = 0;
    inputOrder_ = 0;
    defaultDirection_ = 0;
    autoAdjust_ = false;
    secConfirm_ = true;
    resConfirm_ = true;
    judgeRisk_ = false;
    showRemark_ = false;
    showUnitAssets_ = false;
    focusPriceOnInstr_ = false;
    clearQuoteOnReset_ = true;
}

}  // namespace orders
