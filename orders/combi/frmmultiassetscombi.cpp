#include "orders/combi/frmmultiassetscombi.h"

#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orders {

TfrmMultiAssetsCombi::TfrmMultiAssetsCombi(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmMultiAssetsCombi::setupUi()
{
    setObjectName(QStringLiteral("frmMultiAssetsCombi"));
    SetCaption(QStringLiteral("组合指令"));
    auto* layout = new QVBoxLayout(Client());
    bsTradeType1 = new TBcDictionary(Client());
    bsTradeType1->setObjectName(QStringLiteral("bsTradeType1"));
    bsTradeType1->SetCaption(QStringLiteral("交易类型"));
    layout->addWidget(bsTradeType1);
    lblHint = new QLabel(Client());
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint);
    layout->addStretch(1);
}

void TfrmMultiAssetsCombi::RiskCalculationEnded(int Step)
{
    if (!continueAfterRisk_) {
        pendingStep_ = Step;
        ShowMessageBox(QStringLiteral("风控计算结束！"), QStringLiteral("提示"));
        return;
    }
    if (OnRiskStep)
        OnRiskStep(Step);
}

void TfrmMultiAssetsCombi::ResumeAfterRisk(int)
{
    if (pendingStep_ == 0)
        return;
    const int step = pendingStep_;
    pendingStep_ = 0;
    if (OnRiskStep)
        OnRiskStep(step);
}

}  // namespace orders
