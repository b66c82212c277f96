/*
 * Builds two settings dialogs by trimming or filling shared bases. The first has the single-ticket
 * dialog built for its own section, hides everything but the display group and adds one box there.
 * The second places one key edit and names its section through SetSection.
 */
#include "orders/desk/frmparamsettinginstrentr.h"

namespace orders {

namespace {
// Made without a parent because it runs in the initializer list; the constructor body hands it to
// its group.
TKwCheckBox* MakePriceFocused()
{
    auto* c = new TKwCheckBox(QStringLiteral("选择指令后焦点定位到委托价格"));
    c->setObjectName(QStringLiteral("chkPirceFocused"));
    SetHelpKeyword(c, c->objectName());
    return c;
}
}  // namespace

TfrmParamSettingInstrEntr::TfrmParamSettingInstrEntr(QWidget* owner, int kind)
    : TfrmParamSettingSingEntr(owner, 0, QStringLiteral("InstrEntrust_Entrust")), chkPirceFocused(MakePriceFocused())
{
    setObjectName(QStringLiteral("frmParamSettingInstrEntr"));
    {
        // Loaded after the base's pass, from the same section, on its own.
        TPanel holder;
        // LoadControlValues works on a container, so the box sits alone in a temporary panel and
        // the base's controls are not loaded again.
        chkPirceFocused->setParent(&holder);
        LoadControlValues(&holder);
        // The box must leave the holder before the block ends, since a Qt parent deletes its
        // children.
        chkPirceFocused->setParent(grpShowUnit);
    }
    rgEntInputSequ->hide();
    rgEntrunstDirection->hide();
    rgEntLayout->move(rgEntLayout->x(), rgEntInputSequ->y());
    grpSingle->move(grpSingle->x(), rgEntLayout->y() + rgEntLayout->height() + 10);
    grpConfirm->move(grpConfirm->x(), grpSingle->y() + grpSingle->height() + 10);
    // Takes the slot of the hidden top group; the client height below is computed from this new
    // position.
    grpShowUnit->move(grpShowUnit->x(), rgEntInputSequ->y());
    rgEntLayout->hide();
    grpSingle->hide();
    grpConfirm->hide();
    chkAutoHideFundAsset->hide();
    chkPirceFocused->setGeometry(chkDisUnitStock->x(), chkDisUnitStock->y() + chkDisUnitStock->height() + 5,
                                 chkDisUnitStock->width(), chkDisUnitStock->height());
    // Needed because setParent hides a widget.
    chkPirceFocused->show();
    SetClientSize(ClientWidth(), Panel2->height() + grpShowUnit->y() + grpShowUnit->height() + 30);
    if (kind == 2)
        SetCaption(QStringLiteral("个股委托参数设置"));
}

TfrmParamSettingAdvent::TfrmParamSettingAdvent(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmParamSettingAdvent"));
    SetCaption(QStringLiteral("埋单参数设置"));
    SetBorderIcons(BorderIcons() & ~int(biMaximize));
    lblip = new QLabel(QStringLiteral("埋单委托转换机Key:"), pnlBase);
    lblip->setObjectName(QStringLiteral("lblip"));
    lblip->setGeometry(16, 20, 120, 20);
    edtip = new TKwEdit(pnlBase);
    edtip->setObjectName(QStringLiteral("edtip"));
    edtip->setText(QStringLiteral("ADVSERVER"));
    SetHelpKeyword(edtip, QStringLiteral("rsServerKey"));
    edtip->setGeometry(140, 18, 140, 22);
    SetClientSize(302, 122);
    // Run from this constructor, when the edit exists and a virtual call to SetSection reaches the
    // override.
    FormCreate();
}

void TfrmParamSettingAdvent::SetSection()
{
    SetSectionName(QStringLiteral("ADVENTEntrust"));
}

}  // namespace orders
