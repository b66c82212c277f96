/*
 * Builds the settings dialog of the single-account form: one radio group, one page-size list and a
 * check box, plus a hidden group of four more check boxes. Each input is tied to a stored setting
 * by its help keyword, and the base class carries the values both ways by that key. The
 * constructor builds the controls before it runs FormCreate, so they exist by then.
 */
#include "instructions/forms/paramsettingsingleinstr.h"

#include <QLabel>

namespace instructions {

namespace {

// Object name and settings key are passed apart because they can differ: DirectHint is stored
// under IsSuccessHint and KwCheckBox2 under IsNeedConfirm. Changing a key cuts the control off
// from values already saved.
TKwCheckBox* KeyedCheck(const QString& caption, const char* name, const char* key, QWidget* parent, int top)
{
    auto* c = new TKwCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    SetHelpKeyword(c, QString::fromLatin1(key));
    c->setGeometry(10, top, 380, 20);
    return c;
}

}  // namespace

TfrmParamSettingSingleInstr::TfrmParamSettingSingleInstr(QWidget* owner) : TfrmParamSetting(owner)
{
    setupUi();
    FormCreate();
}

void TfrmParamSettingSingleInstr::setupUi()
{
    setObjectName(QStringLiteral("frmParamSettingSingleInstr"));
    SetCaption(QStringLiteral("参数设置"));
    rgRiskBtnSetFocus = new TRadioGroup(QStringLiteral("风控设置"), pnlBase);
    rgRiskBtnSetFocus->setObjectName(QStringLiteral("rgRiskBtnSetFocus"));
    SetHelpKeyword(rgRiskBtnSetFocus, QStringLiteral("RiskBtnFocus"));
    rgRiskBtnSetFocus->SetItems({QStringLiteral("当触发风控界面时，焦点定位在“继续”按钮上"),
                                 QStringLiteral("当触发风控界面时，焦点定位在“取消”按钮上")});
    rgRiskBtnSetFocus->setGeometry(8, 8, 408, 70);
    auto* pageLabel = new QLabel(QStringLiteral("持仓查询每页显示笔数"), pnlBase);
    pageLabel->setGeometry(10, 88, 150, 20);
    BaseControl1 = new TKwComboBox(pnlBase);
    BaseControl1->setObjectName(QStringLiteral("BaseControl1"));
    SetHelpKeyword(BaseControl1, QStringLiteral("cbbUnitStockPageSize"));
    BaseControl1->addItems({QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200")});
    // The list starts without a choice; where nothing is stored, the instruction form itself falls
    // back to 20.
    BaseControl1->setCurrentIndex(-1);
    BaseControl1->setGeometry(160, 86, 80, 22);
    chkShowZeroAmountStock = KeyedCheck(QStringLiteral("显示零持仓证券"), "chkShowZeroAmountStock", "chkShowZeroAmountStock",
                                        pnlBase, 116);
    // Kept for the settings other forms share; not offered here.
    gbxSingle = new TGroupBox(QStringLiteral("个股指令"), pnlBase);
    gbxSingle->setObjectName(QStringLiteral("gbxSingle"));
    gbxSingle->setGeometry(8, 144, 408, 110);
    RememberDirection = KeyedCheck(QStringLiteral("带出上一指令委托方向"), "RememberDirection", "RememberDirection",
                                   gbxSingle, 20);
    DirectHint = KeyedCheck(QStringLiteral("指令下达成功需要提示"), "DirectHint", "IsSuccessHint", gbxSingle, 42);
    KwCheckBox2 = KeyedCheck(QStringLiteral("指令下达需要二次确认"), "KwCheckBox2", "IsNeedConfirm", gbxSingle, 64);
    kwchkAutoAmount = KeyedCheck(QStringLiteral("指令数量自动调整为最小买卖单位的整数倍"), "kwchkAutoAmount",
                                 "IsAutoUnitAmount", gbxSingle, 86);
    gbxSingle->hide();
    SetClientSize(424, Panel2->height() + 150);
}

}  // namespace instructions
