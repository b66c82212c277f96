/*
 * Lays a radio group, two check boxes and a fee box on the base panel, and lets the fee box be
 * edited only while its check box is ticked. The constructor makes the controls first and then
 * runs the base's FormCreate. The settings section is held in section_: the SetSection override
 * without arguments hands it to the base, while the overload with a name also reloads the
 * controls.
 */
#include "orders/multiaccount/frmparsetmultientrust.h"

#include "framework/ui/controls/kwedit.h"

namespace orders::multiaccount {

namespace {

// Returns the pointer it was given, so a control is made, named and stored in one expression.
template <typename T>
T* Keyed(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    SetHelpKeyword(w, QString::fromLatin1(name));
    return w;
}

}  // namespace

TfrmParSetMultiEntrust::TfrmParSetMultiEntrust(QWidget* owner, const QString& Section)
    : TfrmParamSetting(owner), section_(Section.isEmpty() ? QStringLiteral("MultiSingleEntr_Entr") : Section)
{
    // The controls must exist before FormCreate and before chkisbuyClick, which reads two of them.
    setupUi();
    FormCreate();
    // FormShow: the stored values are in; the fee follows its box.
    chkisbuyClick();
}

void TfrmParSetMultiEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmParSetMultiEntrust"));
    TKwForm::SetCaption(QStringLiteral("多账户交易参数设置"));
    resize(420, 230);
    rgEntInputSequ = Keyed(new TRadioGroup(QStringLiteral("策略模式委托录入顺序"), pnlBase), "rgEntInputSequ");
    rgEntInputSequ->SetItems({QStringLiteral("委托录入先输入证券代码"), QStringLiteral("委托录入先选择账户策略")});
    rgEntInputSequ->SetItemIndex(0);
    rgEntInputSequ->setGeometry(8, 8, 400, 72);
    chkisbuy = Keyed(new TKwCheckBox(QStringLiteral("买入时预估费用为万分之"), pnlBase), "chkisbuy");
    chkisbuy->setGeometry(16, 92, 180, 22);
    edtbuyfee = Keyed(new TKwEdit(pnlBase), "edtbuyfee");
    edtbuyfee->SetKind(TKwEditKind::keInteger);
    edtbuyfee->SetCaption(QStringLiteral("费用预估值"));
    edtbuyfee->AllowEmpty = true;
    edtbuyfee->SetMax(999999900);
    edtbuyfee->setGeometry(200, 92, 120, 22);
    chksaledotshare = Keyed(new TKwCheckBox(QStringLiteral("卖出时余股为零股则卖出零股"), pnlBase), "chksaledotshare");
    chksaledotshare->setGeometry(16, 124, 300, 22);
    // QCheckBox::clicked comes from the user's click and not from setChecked, so code that loads
    // values calls chkisbuyClick itself.
    connect(chkisbuy, &QCheckBox::clicked, this, [this] { chkisbuyClick(); });
}

void TfrmParSetMultiEntrust::SetSection()
{
    SetSectionName(section_);
}

void TfrmParSetMultiEntrust::SetSection(const QString& Section)
{
    // The name goes in first, then the values are loaded, and last the fee box follows the loaded
    // tick.
    section_ = Section;
    SetSectionName(section_);
    LoadControlValues(pnlBase);
    chkisbuyClick();
}

void TfrmParSetMultiEntrust::SetCaption(const QString& Text)
{
    // Adds the suffix to the given text; setupUi calls the base's SetCaption directly because its
    // text already ends with it.
    TKwForm::SetCaption(Text + QStringLiteral("参数设置"));
}

void TfrmParSetMultiEntrust::chkisbuyClick()
{
    edtbuyfee->SetReadOnly(!chkisbuy->isChecked());
}

}  // namespace orders::multiaccount
