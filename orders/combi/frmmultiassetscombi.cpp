#include "orders/combi/frmmultiassetscombi.h"

#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    auto* buttons = new QHBoxLayout;
    kwsingleinstr = new QPushButton(QStringLiteral("单笔指令"), Client());
    kwsingleinstr->setObjectName(QStringLiteral("kwsingleinstr"));
    sbmemo = new QPushButton(QStringLiteral("备注"), Client());
    sbmemo->setObjectName(QStringLiteral("sbmemo"));
    buttons->addWidget(kwsingleinstr);
    buttons->addWidget(sbmemo);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(kwsingleinstr, &QPushButton::clicked, this, [this] { kwsingleinstrClick(); });
    connect(sbmemo, &QPushButton::clicked, this, [this] { sbmemoClick(); });
}

void TfrmMultiAssetsCombi::kwsingleinstrClick()
{
    if (OpenSingleInstr)
        OpenSingleInstr(OnInstructionIssued);
}

void TfrmMultiAssetsCombi::sbmemoClick()
{
    QString memo = Memo;
    if (AskMemo && AskMemo(memo))
        Memo = memo;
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
