/*
 * Builds two parameter dialogs from one shared layout, one for multi-account instructions and one
 * for product instructions. The layout code creates the controls and tags the keyed ones with a
 * help keyword; FormCreate follows once the set of controls is final. The product form reuses the
 * layout with its own texts, drops one check box and names its own section.
 */
#include "instructions/forms/paramsettingmultifunds.h"

#include <QLabel>
#include <QSpinBox>

namespace instructions {

namespace {

// A null Key leaves the box without a help keyword. Parent owns the box, and Top is relative to
// it.
TKwCheckBox* KeyedCheck(const QString& Caption, const char* Name, const char* Key, QWidget* Parent, int Top)
{
    auto* c = new TKwCheckBox(Caption, Parent);
    c->setObjectName(QString::fromLatin1(Name));
    if (Key)
        SetHelpKeyword(c, QString::fromLatin1(Key));
    c->setGeometry(10, Top, 380, 20);
    return c;
}

}  // namespace

TfrmParamMultiFundInstr::TfrmParamMultiFundInstr(QWidget* owner) : TfrmParamSetting(owner)
{
    setupUi(QStringLiteral("1:直接生成多账户指令"), QStringLiteral("多账户指令"));
    FormCreate();
}

// Stops short of FormCreate, so a derived constructor can still change the controls and must then
// call FormCreate itself.
TfrmParamMultiFundInstr::TfrmParamMultiFundInstr(QWidget* owner, const QString& DirectItem, const QString& FormTitle)
    : TfrmParamSetting(owner)
{
    setupUi(DirectItem, FormTitle);
}

void TfrmParamMultiFundInstr::SetSection()
{
    SetSectionName(QStringLiteral("MultiFund_Instr"));
}

TFormParamProductSetting::TFormParamProductSetting(QWidget* owner)
    : TfrmParamMultiFundInstr(owner, QStringLiteral("1:直接生成产品个股指令"), QStringLiteral("产品个股指令"))
{
    // Replaces the object name that setupUi gave in the base constructor.
    setObjectName(QStringLiteral("FormParamProductSetting"));
    // No buying cap on this form: the box goes before the keys are read.
    delete chkLimitBuyAmount;
    // Cleared so that later code can test for the missing box instead of following a dangling
    // pointer.
    chkLimitBuyAmount = nullptr;
    FormCreate();
}

void TFormParamProductSetting::SetSection()
{
    SetSectionName(QStringLiteral("Product_Instr"));
}

void TfrmParamMultiFundInstr::setupUi(const QString& DirectItem, const QString& FormTitle)
{
    setObjectName(QStringLiteral("frmParamMultiFundInstr"));
    SetCaption(QStringLiteral("参数设置"));
    rgInstrMode = new TRadioGroup(QStringLiteral("指令模式"), pnlBase);
    rgInstrMode->setObjectName(QStringLiteral("rgInstrMode"));
    SetHelpKeyword(rgInstrMode, QStringLiteral("rgInstrMode"));
    rgInstrMode->SetItems({QStringLiteral("0:拆分成账户个股指令"), DirectItem});
    rgInstrMode->SetItemIndex(0);
    rgInstrMode->setGeometry(8, 8, 408, 70);
    rgRiskBtnSetFocus = new TRadioGroup(QStringLiteral("风控设置"), pnlBase);
    rgRiskBtnSetFocus->setObjectName(QStringLiteral("rgRiskBtnSetFocus"));
    // The keyword differs from the object name here, so renaming one does not carry over to the
    // other.
    SetHelpKeyword(rgRiskBtnSetFocus, QStringLiteral("RiskBtnFocus"));
    rgRiskBtnSetFocus->SetItems({QStringLiteral("当触发风控界面时，焦点定位在“继续”按钮上"),
                                 QStringLiteral("当触发风控界面时，焦点定位在“取消”按钮上")});
    rgRiskBtnSetFocus->setGeometry(8, 84, 408, 70);
    chkLimitBuyAmount = KeyedCheck(QStringLiteral("指令数量超过可用数量时,默认为可用数量"), "chkLimitBuyAmount",
                                   "chkLimitBuyAmount", pnlBase, 160);
    // Kept for the settings the instruction forms share; not offered here.
    gbxSingle = new TGroupBox(FormTitle, pnlBase);
    gbxSingle->setObjectName(QStringLiteral("gbxSingle"));
    gbxSingle->setGeometry(8, 186, 408, 160);
    KwCheckBox2 = KeyedCheck(QStringLiteral("指令下达需要二次确认"), "KwCheckBox2", "IsNeedConfirm", gbxSingle, 20);
    DirectHint = KeyedCheck(QStringLiteral("指令下达成功需要提示"), "DirectHint", "IsSuccessHint", gbxSingle, 42);
    kwchkAutoAmount = KeyedCheck(QStringLiteral("指令数量自动调整为最小买卖单位的整数倍"), "kwchkAutoAmount",
                                 "IsAutoUnitAmount", gbxSingle, 64);
    // Rows go on in steps of 22 after those at 20, 42 and 64, so these two land at 86 and 108.
    int top = 86;
    for (const char* caption :
         {"在登记日    天前或    天后提示公司行为信息", "在到帐日    天前或    天后提示公司行为信息"}) {
        KeyedCheck(QString::fromUtf8(caption), "", nullptr, gbxSingle, top);
        top += 22;
    }
    for (const char* caption : {"登记日", "到帐日"}) {
        auto* days = new QSpinBox(gbxSingle);
        days->setAccessibleName(QString::fromUtf8(caption));
        days->hide();
    }
    // Hiding the group hides its boxes too, but they still exist and their pointers stay valid.
    gbxSingle->hide();
    // The last visible box ends at 160 + 20 = 180, so 190 leaves a margin of 10; the hidden group
    // is not counted.
    SetClientSize(424, Panel2->height() + 190);
}

}  // namespace instructions
