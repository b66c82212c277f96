/*
 * Builds two settings dialogs at fixed pixel positions, then hides and restacks groups to suit
 * their use. Construction of the larger one runs in three steps: setupUi creates the controls,
 * FormCreateSingEntr runs the base's FormCreate and drops the remark box, and Create hides groups,
 * closes the gaps and fills in fallbacks for settings without a usable value. The order matters,
 * since Create moves what setupUi placed and looks at the state FormCreate left.
 * SetInputSequenceVisible and SetAccountVisible adjust a finished dialog. The smaller dialog holds
 * one check box under a section of its own.
 */
#include "orders/queries/frmparamsettingsingentr.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/pickers/kwbasectrls.h"

namespace orders {

namespace {

// The key becomes both the object name and the help keyword; TfrmParamSettingModify sets the two
// apart by hand because its keyword differs from its object name.
TKwCheckBox* KeyedCheck(const QString& caption, const char* key, QWidget* parent, int top)
{
    auto* c = new TKwCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(key));
    SetHelpKeyword(c, c->objectName());
    c->setGeometry(10, top, 380, 20);
    return c;
}

TRadioGroup* KeyedRadio(const QString& caption, const char* key, const QStringList& items, QWidget* parent, const QRect& at)
{
    auto* r = new TRadioGroup(caption, parent);
    r->setObjectName(QString::fromLatin1(key));
    SetHelpKeyword(r, r->objectName());
    r->SetItems(items);
    r->setGeometry(at);
    return r;
}

TGroupBox* Group(const QString& caption, const char* name, QWidget* parent, const QRect& at)
{
    auto* g = new TGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(at);
    return g;
}

void SetHeight(QWidget* w, int height)
{
    w->resize(w->width(), height);
}
void SetTop(QWidget* w, int top)
{
    w->move(w->x(), top);
}
int Bottom(const QWidget* w)
{
    return w->y() + w->height();
}

// "true" as the settings store Booleans: "1" or the word; anything else is no Boolean.
bool ReadBoolean(const QString& text, bool& value)
{
    // Trimming and lowering come first, so " TRUE " counts as true. On a false return the caller's
    // value is left as it was, which lets Create preset its own default.
    const QString t = text.trimmed().toLower();
    if (t == u"1" || t == u"true" || t == u"-1") {
        value = true;
        return true;
    }
    if (t == u"0" || t == u"false") {
        value = false;
        return true;
    }
    return false;
}

}  // namespace

TfrmParamSettingSingEntr::TfrmParamSettingSingEntr(QWidget* owner, int kind)
    : TfrmParamSettingSingEntr(owner, kind, QStringLiteral("SingleEntrust_Entrust"))
{
}

// The section is a constructor argument because virtual calls made during this constructor stop at
// this class: a descendant's own SetSection would not be reached while FormCreate runs.
TfrmParamSettingSingEntr::TfrmParamSettingSingEntr(QWidget* owner, int kind, const QString& section)
    : TfrmParamSetting(owner), sectionName_(section)
{
    setupUi();
    FormCreateSingEntr();
    Create(kind);
}

void TfrmParamSettingSingEntr::setupUi()
{
    setObjectName(QStringLiteral("frmParamSettingSingEntr"));
    SetCaption(QStringLiteral("个股委托参数设置"));
    rgEntInputSequ = KeyedRadio(QStringLiteral("委托录入顺序"), "rgEntInputSequ",
                                {QStringLiteral("委托录入先选择账户"), QStringLiteral("委托录入先输入证券代码")}, pnlBase,
                                QRect(8, 8, 200, 70));
    rgEntLayout = KeyedRadio(QStringLiteral("布局选择"), "rgEntLayout",
                             {QStringLiteral("查询在上面，委托在下面"), QStringLiteral("委托在上面，查询在下面")}, pnlBase,
                             QRect(8, 86, 408, 70));
    grpSingle = Group(QStringLiteral("证券交易"), "grpSingle", pnlBase, QRect(8, 164, 408, 45));
    chkEntMountAutoSet = KeyedCheck(QStringLiteral("委托数量自动调整为最小买卖单位的整数倍"), "chkEntMountAutoSet",
                                    grpSingle, 20);
    grpConfirm = Group(QStringLiteral("确认提示"), "grpConfirm", pnlBase, QRect(8, 217, 408, 65));
    chkSecConfirm = KeyedCheck(QStringLiteral("委托需要二次信息确认"), "chkSecConfirm", grpConfirm, 20);
    chkResConfirm = KeyedCheck(QStringLiteral("委托下达成功需要成功提示"), "chkResConfirm", grpConfirm, 42);
    rgEntrunstDirection = KeyedRadio(QStringLiteral("委托方向"), "rgEntrunstDirection",
                                     {QStringLiteral("默认为买入"), QStringLiteral("默认为卖出")}, pnlBase,
                                     QRect(216, 8, 200, 70));
    grpShowUnit = Group(QStringLiteral("界面显示"), "grpShowUnit", pnlBase, QRect(8, 290, 408, 200));
    chkDisUnitStock = KeyedCheck(QStringLiteral("显示持仓查询"), "chkDisUnitStock", grpShowUnit, 20);
    chkAutoHideFundAsset = KeyedCheck(QStringLiteral("隐藏账户、单元选择框（仅有一个账户或单元时）"), "chkAutoHideFundAsset",
                                      grpShowUnit, 42);
    lblUnitStockPageSize = new QLabel(QStringLiteral("持仓查询每页显示笔数："), grpShowUnit);
    lblUnitStockPageSize->setObjectName(QStringLiteral("lblUnitStockPageSize"));
    lblUnitStockPageSize->setGeometry(10, 66, 150, 20);
    cbbUnitStockPageSize = new TKwComboBox(grpShowUnit);
    cbbUnitStockPageSize->setObjectName(QStringLiteral("cbbUnitStockPageSize"));
    SetHelpKeyword(cbbUnitStockPageSize, cbbUnitStockPageSize->objectName());
    cbbUnitStockPageSize->addItems(
        {QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200")});
    // Filling an empty combo box selects its first entry, so the selection is cleared here. Create
    // can then tell "no page size loaded" (index below 0) from a real choice of 20.
    cbbUnitStockPageSize->setCurrentIndex(-1);
    cbbUnitStockPageSize->setGeometry(160, 64, 80, 22);
    const QStringList prices{QStringLiteral("1:最新价"), QStringLiteral("2:买一价"), QStringLiteral("3:卖一价")};
    rgEntBuyPrice = KeyedRadio(QStringLiteral("委托买入默认价格"), "rgEntBuyPrice", prices, grpShowUnit,
                               QRect(10, 92, 190, 80));
    rgEntSalePrice = KeyedRadio(QStringLiteral("委托卖出默认价格"), "rgEntSalePrice", prices, grpShowUnit,
                                QRect(208, 92, 190, 80));
    grpOther = Group(QStringLiteral("其他"), "grpOther", pnlBase, QRect(8, 498, 408, 88));
    chkJudgeRisk = KeyedCheck(QStringLiteral("委托下达需要试算风险"), "chkJudgeRisk", grpOther, 20);
    chkClearStockHQ = KeyedCheck(QStringLiteral("点击重置按钮需要清空行情"), "chkClearStockHQ", grpOther, 42);
    chkShowRemark = KeyedCheck(QStringLiteral("委托下达界面显示备注输入框"), "chkShowRemark", grpOther, 64);
    grpHqPanel = Group(QStringLiteral("行情面板"), "grpHqPanel", pnlBase, QRect(8, 594, 408, 45));
    chkShowAssetValue = KeyedCheck(QStringLiteral("显示单元总资产"), "chkShowAssetValue", grpHqPanel, 20);
    SetClientSize(424, Panel2->height() + Bottom(grpHqPanel) + 20);
}

void TfrmParamSettingSingEntr::SetSection()
{
    SetSectionName(sectionName_);
}

void TfrmParamSettingSingEntr::FormCreateSingEntr()
{
    // FormCreate comes after setupUi, so the keyed controls exist when the base loads them. The
    // remark box is hidden afterwards, and its row is cut from the group: 88 becomes 66.
    FormCreate();
    chkShowRemark->hide();
    SetHeight(grpOther, grpOther->height() - 22);
}

void TfrmParamSettingSingEntr::StackBelow(QWidget* group, const QWidget* above, int gap)
{
    // Reads the current bottom of the upper group, so a chain of groups has to be restacked from
    // top to bottom.
    SetTop(group, Bottom(above) + gap);
}

void TfrmParamSettingSingEntr::FitHeightBelow(const QWidget* lowest, int gap)
{
    SetClientSize(ClientWidth(), Panel2->height() + Bottom(lowest) + gap);
}

void TfrmParamSettingSingEntr::Create(int kind)
{
    accountMode_ = GetCompanyAccountMode();
    if (accountMode_ == 1)
        chkAutoHideFundAsset->setText(QStringLiteral("隐藏账户选择框（仅有一个账户时）"));
    grpSingle->hide();
    grpConfirm->hide();
    // With setupUi's numbers, grpShowUnit moves from 290 to 164, the place of the hidden
    // grpSingle, and shrinks from 200 to 180. That still holds the price radios, which end at 172.
    // Its bottom is then 344, so grpOther lands at 354 and, 66 high, ends at 420; grpHqPanel
    // follows at 430.
    SetTop(grpShowUnit, grpSingle->y());
    SetHeight(grpShowUnit, grpShowUnit->height() - 20);
    chkAutoHideFundAsset->hide();
    StackBelow(grpOther, grpShowUnit, 10);
    StackBelow(grpHqPanel, grpOther, 10);
    FitHeightBelow(grpHqPanel, 20);
    SetCaption(kind == 1 ? QStringLiteral("证券交易参数设置") : QStringLiteral("个股委托参数设置"));

    // Clearing the quote on reset is the safe default: only a stored "no" turns it off.
    QString stored;
    pickercache::With<IOperconfigure>("Operconfigure", [&](IOperconfigure* c) {
        c->ReadValue(Section(), QStringLiteral("chkClearStockHQ"), QString(), stored);
    });
    // ReadBoolean fails on an empty or unknown text, and the box is then checked. A stored "0"
    // sets the flag to false and skips the call, leaving the box in the state it already had.
    bool on = true;
    if (!ReadBoolean(stored, on) || on)
        chkClearStockHQ->setChecked(true);
    // Applies when loading selected nothing; a page size that was loaded is kept.
    if (cbbUnitStockPageSize->currentIndex() < 0)
        cbbUnitStockPageSize->setCurrentIndex(cbbUnitStockPageSize->findText(QStringLiteral("50")));
}

// Passing true just shows the radio again and does not undo an earlier rearrangement. Passing
// false moves the groups up by the radio's height on every call, so it is meant to be applied once
// to a dialog.
void TfrmParamSettingSingEntr::SetInputSequenceVisible(bool visible)
{
    rgEntInputSequ->setVisible(visible);
    if (visible)
        return;
    const int shift = rgEntInputSequ->height();
    // The layout radio takes over the direction radio's x, y and width before the direction radio
    // moves left; swapping the two statements would put both at the same x.
    rgEntLayout->setGeometry(rgEntrunstDirection->geometry().x(), rgEntrunstDirection->y(), rgEntrunstDirection->width(),
                             rgEntLayout->height());
    rgEntrunstDirection->move(rgEntInputSequ->x(), rgEntrunstDirection->y());
    // isHidden reports an explicit hide even before the dialog is on screen, when isVisible would
    // be false for all children. After Create just grpShowUnit qualifies here, moving from 164 to
    // 94 for a shift of 70.
    for (QWidget* g :
         {static_cast<QWidget*>(grpSingle), static_cast<QWidget*>(grpConfirm), static_cast<QWidget*>(grpShowUnit)})
        if (!g->isHidden())
            SetTop(g, g->y() - shift);
    if (!grpShowUnit->isHidden()) {
        StackBelow(grpOther, grpShowUnit, 10);
        StackBelow(grpHqPanel, grpOther, 10);
    }
    SetClientSize(ClientWidth(), ClientHeight() - shift);
}

void TfrmParamSettingSingEntr::SetAccountVisible(bool visible)
{
    accountVisible_ = visible;
    if (visible)
        return;
    // The index is saved and put back around SetItems so that replacing the captions cannot lose
    // the loaded choice. It keeps its meaning: 0 starts with the account or unit, 1 with the
    // security code.
    const int chosen = rgEntInputSequ->ItemIndex();
    rgEntInputSequ->SetItems({QStringLiteral("委托录入先选择单元"), QStringLiteral("委托录入先输入证券代码")});
    rgEntInputSequ->SetItemIndex(chosen);
}

TfrmParamSettingModify::TfrmParamSettingModify(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmParamSettingModify"));
    SetCaption(QStringLiteral("委托修改参数设置"));
    chkEntMountAutoSet = new TKwCheckBox(QStringLiteral("级联修改同证券、委托方向的委托价格"), pnlBase);
    chkEntMountAutoSet->setObjectName(QStringLiteral("chkEntMountAutoSet"));
    // The keyword differs from the object name on purpose of lookup: code that searches by name
    // and code that uses the keyword need different strings for this box.
    SetHelpKeyword(chkEntMountAutoSet, QStringLiteral("chkModifyPriceAll"));
    chkEntMountAutoSet->setGeometry(16, 16, 320, 20);
    SetClientSize(360, Panel2->height() + 56);
    FormCreate();
}

void TfrmParamSettingModify::SetSection()
{
    // The spelling is part of the section's identity; values saved under it would not be found
    // under another.
    SetSectionName(QStringLiteral("ModifyEntrsut_Param"));
}

}  // namespace orders
