/*
 * A settings dialog for instruction entry whose controls are tied to configuration keys. The key
 * of a control is its object name, its place in the lookup tables and the name it is stored under.
 * The kind given to the constructor selects the configuration section and the set of visible keys.
 * Controls are built first, then hidden by kind, then filled from the configuration; the later
 * steps look up what the earlier ones registered. On OK, Save checks the input before its first
 * write and then stores visible keys only, so a hidden setting keeps its stored value.
 */
#include "instructions/engine/instrparamset.h"

#include "framework/ui/business/banklists.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace instructions {

namespace {

// Picker items have the form "key|caption". The configuration holds the keys alone, joined by
// commas when several may be chosen, so captions can change freely but keys cannot.
const QStringList kScopeItems = {QStringLiteral("1|不同账户不同组合"), QStringLiteral("2|相同账户相同组合"),
                                 QStringLiteral("3|相同账户不同组合")};
const QStringList kOperatorItems = {QStringLiteral("1|本人下达的指令"), QStringLiteral("2|其他人下达的指令")};
// These four depend on a system parameter, so LoadSettings and Save handle them apart from the
// other pickers.
const QStringList kSameReverseKeys = {QStringLiteral("HintSameStockInstr"), QStringLiteral("HintSameOperator"),
                                      QStringLiteral("HintReverseStockInstr"), QStringLiteral("HintReverseOperator")};
// The position in the list is what gets stored, so entries must not be reordered. Position 1 means
// "万元" here but "元" in the list below, which is why the two lists are kept under different keys.
const QStringList kBondAmountItems = {QStringLiteral("以“张”为单位输入买卖债券的数量"),
                                      QStringLiteral("以“万元”为单位输入买卖债券的券面总额")};
const QStringList kFixedIncomeItems = {
    QStringLiteral("以“张”为单位输入买卖债券的数量"), QStringLiteral("以“元”为单位输入买卖债券的券面总额"),
    QStringLiteral("以“万元”为单位输入买卖债券的券面总额"), QStringLiteral("以“手”为单位输入买卖债券的数量")};

// Empty parts are dropped: "1,,3" gives 1 and 3, and an empty text gives an empty list, not one
// empty key. Save relies on that when it counts the chosen codes.
QStringList KeysOf(const QString& Value)
{
    return Value.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// "flag|a|b" with the defaults of missing parts.
QStringList Triple(const QString& Value)
{
    // Empty parts are kept here, and only parts missing at the end are filled: "1|5" becomes 1, 5,
    // 1, while "1||2" keeps its empty middle. Callers can therefore read positions 0 to 2 without
    // checking the size.
    QStringList parts = Value.split(QLatin1Char('|'));
    const QStringList defaults = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")};
    while (parts.size() < 3)
        parts << defaults.at(parts.size());
    return parts;
}

}  // namespace

// Kinds 6 and 9 have sections of their own. The remaining kinds share one section, so a value
// saved under one of them is read by the others.
QString TfrmInstrParamSet::SectionOfKind(int Kind)
{
    if (Kind == 6)
        return QStringLiteral("BulkTrade_Instr");
    if (Kind == 9)
        return QStringLiteral("Fixed_Instr");
    return QStringLiteral("Instruction_Direct");
}

// The order of the calls matters. setupUi uses the language and the kind, ApplyKind needs the
// registered controls, and LoadSettings searches the class combo that FillClassTypes fills and the
// picker items that ApplyKind may have shortened.
TfrmInstrParamSet::TfrmInstrParamSet(int Kind, QWidget* parent) : TKwForm(parent), kind_(Kind), section_(SectionOfKind(Kind))
{
    IniFile trade(ProgramDir() + QStringLiteral("/trade.ini"));
    english_ = trade.readString(QStringLiteral("Display"), QStringLiteral("Language"), QStringLiteral("chs")) ==
               QLatin1String("eng");
    setupUi();
    ApplyKind();
    FillClassTypes();
    LoadSettings();
}

// Adds a check box stored as a flag. The page must already have a layout, here and in the two
// methods below, since the control is put straight into it.
QCheckBox* TfrmInstrParamSet::AddCheck(QWidget* page, const QString& key, const QString& caption)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(key);
    page->layout()->addWidget(box);
    checks_.insert(key, box);
    return box;
}

// Adds a picker for "key|caption" items; multi allows several keys, which then form one
// comma-separated value.
TBaseControl* TfrmInstrParamSet::AddPicker(QWidget* page, const QString& key, const QString& caption,
                                           const QStringList& items, bool multi)
{
    auto* picker = new TBaseControl(page);
    picker->setObjectName(key);
    picker->SetCaption(caption);
    picker->SetLabelWidth(220);
    picker->SetMultiSelect(multi);
    picker->SetItems(items);
    picker->setFixedHeight(22);
    page->layout()->addWidget(picker);
    pickers_.insert(key, picker);
    return picker;
}

// Adds a radio group, whose value is the position of the chosen item. Whether it is stored
// counting from 0 or from 1 depends on the key; LoadSettings and Save have to agree on it.
TRadioGroup* TfrmInstrParamSet::AddRadio(QWidget* page, const QString& key, const QString& caption, const QStringList& items)
{
    auto* group = new TRadioGroup(caption, page);
    group->setObjectName(key);
    group->SetItems(items);
    page->layout()->addWidget(group);
    radios_.insert(key, group);
    return group;
}

// Creates the controls of every kind; ApplyKind hides the unwanted ones afterwards. Save can thus
// read any control without asking whether the kind has it.
void TfrmInstrParamSet::setupUi()
{
    setObjectName(QStringLiteral("frmInstrParamSet"));
    SetCaption(english_ ? QStringLiteral("Instruction Settings") : QStringLiteral("指令参数设置"));
    auto* root = new QVBoxLayout(Client());
    pcParams = new QTabWidget(Client());
    pcParams->setObjectName(QStringLiteral("pcParams"));
    tsParams = new QWidget;
    tsParams->setObjectName(QStringLiteral("tsParams"));
    tsFocus = new QWidget;
    tsFocus->setObjectName(QStringLiteral("tsFocus"));
    // flags and edits on the left, the pickers on the right
    auto* columns = new QHBoxLayout(tsParams);
    auto* flags = new QWidget(tsParams);
    flags->setObjectName(QStringLiteral("pnlFlags"));
    auto* choices = new QWidget(tsParams);
    choices->setObjectName(QStringLiteral("pnlPickers"));
    // A layout constructed with a widget installs itself on it, which gives the Add methods the
    // page layout they expect.
    new QVBoxLayout(flags);
    new QVBoxLayout(choices);
    columns->addWidget(flags, 1);
    columns->addWidget(choices, 1);
    new QVBoxLayout(tsFocus);
    pcParams->addTab(tsParams, QStringLiteral("参数设置"));
    pcParams->addTab(tsFocus, QStringLiteral("焦点设置"));
    root->addWidget(pcParams, 1);

    QWidget* p = flags;
    AddCheck(p, QStringLiteral("DirectHint"), QStringLiteral("指令下达成功后有提示框"));
    AddCheck(p, QStringLiteral("ModifyHint"), QStringLiteral("指令修改成功后有提示框"));
    AddCheck(p, QStringLiteral("ShowRatioSatus"), QStringLiteral("显示比例状况"));
    AddCheck(p, QStringLiteral("ShowMaturity"), QStringLiteral("货币市场基金显示剩余期限"));
    AddCheck(p, QStringLiteral("ShowPreParam"), QStringLiteral("默认显示预置参数"));
    {
        // Labels and edit sit in one row widget, so that ApplyKind can hide them together through
        // the parent of the edit.
        auto* row = new QWidget(p);
        row->setObjectName(QStringLiteral("pnlValidDays"));
        auto* lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new QLabel(QStringLiteral("预置指令默认有效交易日"), row));
        edtValidDays = new QLineEdit(row);
        edtValidDays->setObjectName(QStringLiteral("ValidDays"));
        edtValidDays->setToolTip(QStringLiteral("预置指令有效交易日"));
        lay->addWidget(edtValidDays);
        lay->addWidget(new QLabel(QStringLiteral("天"), row));
        p->layout()->addWidget(row);
    }
    {
        // This row is not registered in the check table, because its value joins the flag with the
        // combo choice. ApplyKind, LoadSettings and Save therefore name its key explicitly.
        auto* row = new QWidget(p);
        row->setObjectName(QStringLiteral("pnlClassType"));
        auto* lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, 0, 0);
        chkShowClassType = new QCheckBox(QStringLiteral("显示维度分类"), row);
        chkShowClassType->setObjectName(QStringLiteral("ShowClassType"));
        cboClassType = new QComboBox(row);
        cboClassType->setObjectName(QStringLiteral("cboClassType"));
        lay->addWidget(chkShowClassType);
        lay->addWidget(cboClassType, 1);
        p->layout()->addWidget(row);
        // Switching the flag off also returns the combo to its first entry, so a disabled combo
        // does not go on showing an old choice.
        connect(chkShowClassType, &QCheckBox::toggled, this, [this](bool on) {
            cboClassType->setEnabled(on);
            if (!on && cboClassType->count() > 0)
                cboClassType->setCurrentIndex(0);
        });
    }
    AddCheck(p, QStringLiteral("LinkRefreshQuotermix"), QStringLiteral("证券代码与外部行情终端联动"));
    AddCheck(p, QStringLiteral("FullPriceTargetValue"), QStringLiteral("债券按绝对金额控制时，目标值按全价录入"));
    AddCheck(p, QStringLiteral("UnitStyle"), QStringLiteral("股票以“万”为单位输入数量和金额"));
    // Builds one row with a flag and two day counts, and hands the new edits back through the
    // reference parameters, which are members of the form.
    const auto corporate = [&](const char* key, const QString& lead, QLineEdit*& before, QLineEdit*& after) {
        auto* row = new QWidget(p);
        auto* lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, 0, 0);
        auto* box = new QCheckBox(lead, row);
        box->setObjectName(QString::fromLatin1(key));
        // The box is in the check table although its stored value is a triple. The loops over that
        // table therefore test for the "showCorInfo" prefix, and a new key of this sort needs the
        // same prefix.
        checks_.insert(box->objectName(), box);
        before = new QLineEdit(row);
        before->setObjectName(QString::fromLatin1(key) + QStringLiteral("Before"));
        after = new QLineEdit(row);
        after->setObjectName(QString::fromLatin1(key) + QStringLiteral("After"));
        lay->addWidget(box);
        lay->addWidget(before);
        lay->addWidget(new QLabel(QStringLiteral("天前或"), row));
        lay->addWidget(after);
        lay->addWidget(new QLabel(QStringLiteral("天后提示公司行为信息"), row));
        p->layout()->addWidget(row);
    };
    corporate("showCorInfoByExDate", QStringLiteral("在登记日"), edtExBefore, edtExAfter);
    corporate("showCorInfoByDealDate", QStringLiteral("在到帐日"), edtDealBefore, edtDealAfter);
    AddCheck(p, QStringLiteral("RememberOperator"), QStringLiteral("带出上一指令交易员"));
    p = choices;
    AddPicker(p, QStringLiteral("SetItems"), QStringLiteral("缺省允许设置的要素"),
              {QStringLiteral("1|操作级别"), QStringLiteral("2|价格模式"), QStringLiteral("3|目标类型")}, true);
    AddPicker(p, QStringLiteral("HintSameStockInstr"), QStringLiteral("指令下达时提示同向的账户组合范围"), kScopeItems,
              true);
    AddPicker(p, QStringLiteral("HintSameOperator"), QStringLiteral("指令下达时检查同向的指令范围"), kOperatorItems, true);
    AddPicker(p, QStringLiteral("HintReverseStockInstr"), QStringLiteral("指令下达时提示反向的账户组合范围"), kScopeItems,
              true);
    AddPicker(p, QStringLiteral("HintReverseOperator"), QStringLiteral("指令下达时检查反向的指令范围"), kOperatorItems,
              true);
    // The blank level comes first, so position 1 is the first entry of the dictionary.
    // LoadSettings uses that position as its default.
    QStringList levels{QStringLiteral("-1|空")};
    levels << cache::DictionaryItems(40345);
    AddPicker(p, QStringLiteral("DefaultOperationLevel"), QStringLiteral("默认操作级别"), levels, false);
    AddPicker(p, QStringLiteral("DefaultControls"), QStringLiteral("缺省控制的要素"),
              {QStringLiteral("1|最小价差"), QStringLiteral("2|最小买卖单位")}, true);
    AddPicker(p, QStringLiteral("ShowCodeType"), QStringLiteral("需要显示的代码类型"),
              {QStringLiteral("1|RIC"), QStringLiteral("2|ISIN"), QStringLiteral("3|CUSIP"), QStringLiteral("4|SEDOL"),
               QStringLiteral("5|Bloomberg")},
              true);
    AddPicker(p, QStringLiteral("BasicPriceType"), QStringLiteral("价格增幅的基准行情"),
              {QStringLiteral("1|昨收盘"), QStringLiteral("2|最新价")}, false);
    AddPicker(p, QStringLiteral("HQShowModel"), QStringLiteral("行情数量的显示模式"),
              {QStringLiteral("1|按股/张显示"), QStringLiteral("2|按手显示")}, false);
    AddPicker(p, QStringLiteral("RememberDirection"), QStringLiteral("指令下达带出委托方向的模式"),
              {QStringLiteral("0|带出第一个可选的委托方向"), QStringLiteral("1|不自动带出委托方向")}, false);
    AddPicker(p, QStringLiteral("DefaultBeginTimeType"), QStringLiteral("指令缺省的开始时间"),
              {QStringLiteral("1|开市时间"), QStringLiteral("2|当前时间")}, false);

    QWidget* f = tsFocus;
    // Only one of the two keys is registered, depending on the kind. Looking up the other gives no
    // control, and code that needs the current key takes it from the object name of the group.
    rgBondAmount = AddRadio(f, kind_ == 9 ? QStringLiteral("FixedIncomeInputStyle") : QStringLiteral("BondAmountInputStyle"),
                            QStringLiteral("债券交易数量输入方式"), kind_ == 9 ? kFixedIncomeItems : kBondAmountItems);
    AddRadio(f, QStringLiteral("RiskBtnFocus"), QStringLiteral("风控设置"),
             {QStringLiteral("当触发风控界面时，焦点定位在“继续”按钮上"),
              QStringLiteral("当触发风控界面时，焦点定位在“取消”按钮上")});
    AddRadio(f, QStringLiteral("HGBalanceInputStyle"), QStringLiteral("回购金额输入方式"),
             {QStringLiteral("以“元”为单位输入回购金额"), QStringLiteral("以“万元”为单位输入回购金额")});
    AddRadio(f, QStringLiteral("SetFocus"), QStringLiteral("焦点设置"),
             {QStringLiteral("输完数据后按回车或Tab键，焦点定位在“确定”按钮上"),
              QStringLiteral("输完数据后按回车或Tab键，焦点定位在“试算风险”按钮上")});
    AddRadio(f, QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("同反向设置"),
             {QStringLiteral("当存在同反向指令时，焦点定位在“继续”按钮上"),
              QStringLiteral("当存在同反向指令时，焦点定位在“取消”按钮上")});
    AddRadio(f, QStringLiteral("HintDirectSuccess"), QStringLiteral("指令下达成功后的焦点位置"),
             {QStringLiteral("证券代码输入框"), QStringLiteral("指令价格输入框")});
    static_cast<QVBoxLayout*>(flags->layout())->addStretch();
    static_cast<QVBoxLayout*>(choices->layout())->addStretch();
    static_cast<QVBoxLayout*>(tsFocus->layout())->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = new QPushButton(english_ ? QStringLiteral("Confrim") : QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(english_ ? QStringLiteral("Cancel") : QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bar->addWidget(btnOK);
    bar->addWidget(btnCancel);
    root->addLayout(bar);
    // A refused Save leaves the dialog open with the input intact. The 1 equals QDialog::Accepted
    // and is what ShowInstrParamSet returns; Cancel gives 0.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmInstrParamSet::Shown(const QString& Key) const
{
    return shown_.contains(Key);
}

// Decides which keys the kind shows, then sets the visibility of the controls and the size of the
// window. Taking a key out of shown_ also stops Save from writing it.
void TfrmInstrParamSet::ApplyKind()
{
    // The two keys added by hand belong to rows that are not in the three tables.
    const QStringList all = [&] {
        QStringList keys = checks_.keys();
        keys << pickers_.keys() << radios_.keys() << QStringLiteral("ValidDays") << QStringLiteral("ShowClassType");
        return keys;
    }();
    // Kinds 6 and 9 list the few keys they show, while the other kinds start from the full set and
    // remove some. A newly added control thus appears in the other kinds by itself but must be
    // named here for 6 and 9.
    if (kind_ == 6 || kind_ == 9) {
        // the element keys are the one entry setting these forms share with instruction entry
        shown_ = {QStringLiteral("DirectHint"), QStringLiteral("BasicPriceType"), QStringLiteral("RememberDirection"),
                  QStringLiteral("SetItems"),   QStringLiteral("SetFocus"),       QStringLiteral("RiskBtnFocus"),
                  rgBondAmount->objectName()};
        // Key 2 is offered only to kind 6, and only with the system parameter on. In the remaining
        // cases the picker is cut to keys 1 and 3.
        if (!(kind_ == 6 && GetSystemParameter(60920, false).toBool()))
            pickers_.value(QStringLiteral("SetItems"))
                ->SetItems({QStringLiteral("1|操作级别"), QStringLiteral("3|目标类型")});
        resize(560, kind_ == 9 ? 330 : 200);
    } else {
        shown_ = all;
        shown_.removeAll(QStringLiteral("HGBalanceInputStyle"));
        // Kind 8 drops the maturity flag, the others the price basis and the full price flag. As
        // they share a section, not writing the hidden keys keeps one kind from overwriting what
        // another has set.
        if (kind_ == 8) {
            shown_.removeAll(QStringLiteral("ShowMaturity"));
            resize(960, 440);
        } else {
            shown_.removeAll(QStringLiteral("BasicPriceType"));
            shown_.removeAll(QStringLiteral("FullPriceTargetValue"));
            resize(960, 440);
        }
    }
    const auto show = [this](QWidget* w, const QString& key) { w->setVisible(Shown(key)); };
    // For the two corporate rows the parent is switched, since hiding the box alone would leave
    // its edits and labels standing.
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        show(it.key().startsWith(QLatin1String("showCorInfo")) ? it.value()->parentWidget() : it.value(), it.key());
    for (auto it = pickers_.cbegin(); it != pickers_.cend(); ++it)
        show(it.value(), it.key());
    for (auto it = radios_.cbegin(); it != radios_.cend(); ++it)
        show(it.value(), it.key());
    show(edtValidDays->parentWidget(), QStringLiteral("ValidDays"));
    show(chkShowClassType->parentWidget(), QStringLiteral("ShowClassType"));
    if (english_)
        SetClientSize(620, ClientHeight());
    // The shown settings are laid one under the other: never shorter than they need.
    if (QLayout* client = Client()->layout()) {
        // Layouts leave hidden widgets out of their size, but only once they are recomputed, so
        // activate has to come after the visibility changes. With a client height of 200 and a
        // need of 260 the height becomes 260; the width stays.
        client->activate();
        SetClientSize(ClientWidth(), std::max(ClientHeight(), client->minimumSize().height()));
    }
}

// Fills the combo with each dimension twice: first the whole block for the company, then the block
// for the account's own classes. The first company entry is therefore the one a switched-off flag
// falls back to.
void TfrmInstrParamSet::FillClassTypes()
{
    const QString sql = QStringLiteral("select c_dimension_code, vc_dimension_name   from tdimensionclass a  where "
                                       "a.c_dimension_code not in ('0', '5', 'A')  order by c_dimension_code ");
    QStringList rows;
    bank::QueryRowsToList(sql, rows, QLatin1Char('|'));
    const QString company = english_ ? QStringLiteral("(Comp)") : QStringLiteral("(全公司)");
    const QString own = QStringLiteral("(本") + GetAccountCaption() + QStringLiteral(")");
    // The item data is "code|name|scope". A row "3|X" is shown as X with the company suffix and
    // ends in "|1"; the second loop gives the same row the other suffix and "|2". LoadSettings and
    // Save take the code from field 0 and the scope from the end.
    for (const QString& row : rows)
        cboClassType->addItem(GetSeparatedItem(row, 1, QLatin1Char('|')) + company, row + company + QStringLiteral("|1"));
    for (const QString& row : rows)
        cboClassType->addItem(GetSeparatedItem(row, 1, QLatin1Char('|')) + own, row + own + QStringLiteral("|2"));
}

// An empty stored value counts as missing and yields Default, so a deliberately empty choice
// cannot be stored as an empty text. DefaultControls has a marker of its own for that case.
QString TfrmInstrParamSet::Read(const QString& Key, const QString& Default) const
{
    QString v;
    TMemStoreRef<IOperconfigure> conf("Operconfigure");
    conf->ReadValue(section_, Key, QString(), v);
    return v.isEmpty() ? Default : v;
}

// Uses the same section as Read. Each call stores a single key, with nothing to bind the calls
// together, which is why Save finishes its checks before the first one.
void TfrmInstrParamSet::Write(const QString& Key, const QString& Value)
{
    TMemStoreRef<IOperconfigure> conf("Operconfigure");
    conf->WriteValue(section_, Key, Value, nullptr);
}

void TfrmInstrParamSet::LoadSettings()
{
    TBaseControl* level = Picker(QStringLiteral("DefaultOperationLevel"));
    const QString savedLevel = Read(QStringLiteral("DefaultOperationLevel"));
    // A saved level that the dictionary does not list is treated like none at all: the first real
    // level is chosen, or the blank one if the dictionary gave no entries.
    if (savedLevel.isEmpty() || bank::FindItemByField(savedLevel, level->Items(), 0, QLatin1Char('|')) < 0)
        level->SetItemIndex(level->Items().size() > 1 ? 1 : 0);
    else
        level->SetValue(savedLevel);
    // Only a stored "1" sets a flag, so a key never saved starts switched off.
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("showCorInfo")))
            it.value()->setChecked(Read(it.key()) == QLatin1String("1"));
    // Keys without an entry, such as SetItems, get an empty default, because QHash::value returns
    // an empty string for them.
    const QHash<QString, QString> defaults = {{QStringLiteral("HintSameOperator"), QStringLiteral("1,2")},
                                              {QStringLiteral("HintReverseOperator"), QStringLiteral("1,2")},
                                              {QStringLiteral("DefaultControls"), QStringLiteral("1")},
                                              {QStringLiteral("ShowCodeType"), QStringLiteral("1,2")},
                                              {QStringLiteral("BasicPriceType"), QStringLiteral("1")},
                                              {QStringLiteral("HQShowModel"), QStringLiteral("1")},
                                              {QStringLiteral("RememberDirection"), QStringLiteral("0")},
                                              {QStringLiteral("DefaultBeginTimeType"), QStringLiteral("1")}};
    for (auto it = pickers_.cbegin(); it != pickers_.cend(); ++it) {
        if (it.key() == QLatin1String("DefaultOperationLevel") || kSameReverseKeys.contains(it.key()))
            continue;
        QString v = Read(it.key(), defaults.value(it.key()));
        // Turns the marker Save writes for "nothing chosen" back into an empty picker.
        if (it.key() == QLatin1String("DefaultControls") && v == QLatin1String("9"))
            v.clear();
        // The picker receives only keys 1 and 3 here, while the full text is kept for Save:
        // "1,2,3" is set as "1,3", and "2" alone as nothing.
        if (it.key() == QLatin1String("SetItems") && (kind_ == 6 || kind_ == 9)) {
            savedSetItems_ = v;
            const QStringList keys = KeysOf(v);
            const bool one = keys.contains(QStringLiteral("1")), three = keys.contains(QStringLiteral("3"));
            v = one && three ? QStringLiteral("1,3") : one ? QStringLiteral("1") : three ? QStringLiteral("3") : QString();
        }
        it.value()->SetValue(v);
    }
    sameReverseOn_ = GetSystemParameter(10108, QStringLiteral("0")).toString() != QLatin1String("0");
    for (const QString& key : kSameReverseKeys) {
        TBaseControl* picker = Picker(key);
        // With the parameter at 0 the pickers are locked and get no stored value, and the radio
        // group further down is disabled at its first entry.
        picker->SetReadOnly(!sameReverseOn_);
        if (!sameReverseOn_)
            continue;
        // The two operator pickers start with both keys when nothing is stored; the two scope
        // pickers stay empty.
        QString v = Read(key);
        if (v.isEmpty() && key.endsWith(QLatin1String("Operator")))
            v = QStringLiteral("1,2");
        picker->SetValue(v);
    }
    TRadioGroup* btnFocus = Radio(QStringLiteral("HintSameReverseBtnFocus"));
    btnFocus->setEnabled(sameReverseOn_);
    btnFocus->SetItemIndex(sameReverseOn_ ? Read(QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("0")).toInt()
                                          : 0);
    // These are stored counting from 0. One of the first two keys has no group in this kind, hence
    // the test for null.
    for (const char* key : {"BondAmountInputStyle", "FixedIncomeInputStyle", "HGBalanceInputStyle", "SetFocus"})
        if (TRadioGroup* r = Radio(QString::fromLatin1(key)))
            r->SetItemIndex(Read(QString::fromLatin1(key), QStringLiteral("0")).toInt());
    // These are stored counting from 1: a stored 2 selects position 1, and the default 1 selects
    // the first entry. Save adds the 1 back.
    for (const char* key : {"RiskBtnFocus", "HintDirectSuccess"})
        Radio(QString::fromLatin1(key))->SetItemIndex(Read(QString::fromLatin1(key), QStringLiteral("1")).toInt() - 1);

    bool ok = false;
    const int days = Read(QStringLiteral("ValidDays")).toInt(&ok);
    // Missing, non-numeric, zero and negative values are shown as 1, the smallest number Save
    // accepts.
    edtValidDays->setText(QString::number(ok && days >= 1 ? days : 1));

    const QStringList cls = Triple(Read(QStringLiteral("ShowClassType"), QStringLiteral("0|1|1")));
    chkShowClassType->setChecked(cls.at(0) == QLatin1String("1"));
    // Needed besides the toggled handler, because setChecked emits nothing when the box already
    // has that state; an unchecked box would otherwise leave the combo enabled.
    cboClassType->setEnabled(chkShowClassType->isChecked());
    int pick = 0;
    for (int i = 0; i < cboClassType->count(); ++i) {
        const QString item = cboClassType->itemData(i).toString();
        // The stored form is "flag|scope|code", so "1|2|3" looks for the entry with code 3 that
        // ends in "|2". If there is none, pick stays at the first entry.
        if (GetSeparatedItem(item, 0, QLatin1Char('|')) == cls.at(2) && item.endsWith(QLatin1Char('|') + cls.at(1))) {
            pick = i;
            break;
        }
    }
    if (cboClassType->count() > 0)
        cboClassType->setCurrentIndex(chkShowClassType->isChecked() ? pick : 0);
    // The triple is flag, days before, days after. With nothing stored the flag is off and both
    // edits show 1.
    const auto corporate = [this](const char* key, QLineEdit* before, QLineEdit* after) {
        const QStringList v = Triple(Read(QString::fromLatin1(key), QStringLiteral("0|1|1")));
        Check(QString::fromLatin1(key))->setChecked(v.at(0) == QLatin1String("1"));
        before->setText(v.at(1));
        after->setText(v.at(2));
    };
    corporate("showCorInfoByExDate", edtExBefore, edtExAfter);
    corporate("showCorInfoByDealDate", edtDealBefore, edtDealAfter);
}

// Shows the message, moves the focus to the control at fault if one is given, and returns false so
// that Save can refuse and leave in one statement.
bool TfrmInstrParamSet::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus)
        Focus->setFocus();
    return false;
}

// Checks the visible input, then writes it, and returns false without having written anything if a
// check fails. Tests on hidden controls are skipped, as the user could not correct them.
bool TfrmInstrParamSet::Save()
{
    TBaseControl* codes = Picker(QStringLiteral("ShowCodeType"));
    if (Shown(QStringLiteral("ShowCodeType")) && KeysOf(codes->GetValue()).size() != 2)
        return Refuse(QStringLiteral("需要显示的代码类别只能选择两类代码！"), codes);
    bool ok = false;
    // Parsed outside the condition because the write further down uses it too; while the key is
    // hidden the number is neither checked nor stored.
    const int days = edtValidDays->text().trimmed().toInt(&ok);
    if (Shown(QStringLiteral("ValidDays"))) {
        if (!ok || days < 1)
            return Refuse(QStringLiteral("预置指令默认有效交易日必须是整数并且不能小于1。"), edtValidDays);
        // The limit itself is allowed: with a maximum of 30, 30 passes and 31 is refused. If the
        // parameter is missing, only 1 is accepted.
        const int most = GetSystemParameter(10111, 1).toInt();
        if (days > most)
            return Refuse(QStringLiteral("[预置指令默认有效交易日]的值必须小于或等于系统参数[预置指令的最大有效天数]的值") +
                              QString::number(most) + QStringLiteral("天。"),
                          edtValidDays);
        // The number of days may be within the limit and still lead past the maintained calendar.
        // An end date of 0 or less, or one after the last maintained trade day, is refused.
        const int end = AddTradeDays(GetBusinessDate(), days, QStringLiteral("1"), 2);
        if (end <= 0 || end > GetLastMaintainedTradeDay())
            return Refuse(
                QStringLiteral(
                    "按照[预置指令默认有效交易日]的值从今日起推算出的交易截止日期超出了系统当前已经维护的交易日。"),
                edtValidDays);
    }
    // checked with the others, so that a refusal leaves every setting as it was
    if (Shown(QStringLiteral("ShowClassType")) && chkShowClassType->isChecked() && cboClassType->currentIndex() < 0)
        return Refuse(QStringLiteral("请选择具体的维度分类。"), cboClassType);

    const auto flag = [this](const char* key) { return BoolToFlagText(Check(QString::fromLatin1(key))->isChecked()); };
    const auto value = [this](const char* key) { return Picker(QString::fromLatin1(key))->GetValue(); };
    // The value is worked out before the key is tested, so the control behind it must exist even
    // when it is hidden.
    const auto writeIf = [this](const QString& key, const QString& v) {
        if (Shown(key))
            Write(key, v);
    };
    for (const char* key : {"DirectHint", "ModifyHint", "ShowRatioSatus"})
        writeIf(QString::fromLatin1(key), flag(key));
    if (GetSystemParameter(10108, QStringLiteral("1")).toString() != QLatin1String("0")) {
        for (const QString& key : kSameReverseKeys)
            writeIf(key, Picker(key)->GetValue());
        writeIf(QStringLiteral("HintSameReverseBtnFocus"),
                QString::number(Radio(QStringLiteral("HintSameReverseBtnFocus"))->ItemIndex()));
    }
    writeIf(QStringLiteral("ShowMaturity"), flag("ShowMaturity"));
    writeIf(QStringLiteral("ShowPreParam"), flag("ShowPreParam"));
    writeIf(QStringLiteral("ValidDays"), QString::number(days));
    writeIf(QStringLiteral("UnitStyle"), flag("UnitStyle"));
    writeIf(QStringLiteral("FullPriceTargetValue"), flag("FullPriceTargetValue"));
    writeIf(QStringLiteral("DefaultOperationLevel"), value("DefaultOperationLevel"));
    writeIf(QStringLiteral("HQShowModel"), value("HQShowModel"));
    writeIf(QStringLiteral("RememberOperator"), flag("RememberOperator"));
    writeIf(QStringLiteral("DefaultBeginTimeType"), value("DefaultBeginTimeType"));
    QString items = value("SetItems");
    // Puts back the stored key 2 that LoadSettings kept out of the picker, in ascending order.
    // With "1,2,3" stored and only 3 left chosen, "2,3" is written.
    if ((kind_ == 6 || kind_ == 9) && KeysOf(savedSetItems_).contains(QStringLiteral("2"))) {
        const QStringList chosen = KeysOf(items);
        QStringList kept;
        if (chosen.contains(QStringLiteral("1")))
            kept << QStringLiteral("1");
        kept << QStringLiteral("2");
        if (chosen.contains(QStringLiteral("3")))
            kept << QStringLiteral("3");
        items = kept.join(QLatin1Char(','));
    }
    writeIf(QStringLiteral("SetItems"), items);
    // The object name supplies the key that belongs to this kind, and with it the right meaning of
    // the position.
    writeIf(rgBondAmount->objectName(), QString::number(rgBondAmount->ItemIndex()));
    writeIf(QStringLiteral("HGBalanceInputStyle"),
            QString::number(Radio(QStringLiteral("HGBalanceInputStyle"))->ItemIndex()));
    for (const char* key : {"RiskBtnFocus", "HintDirectSuccess"})
        writeIf(QString::fromLatin1(key), QString::number(Radio(QString::fromLatin1(key))->ItemIndex() + 1));
    // Writes flag, scope and code, the order LoadSettings expects: a checked entry "3|X|2" is
    // stored as "1|2|3".
    if (Shown(QStringLiteral("ShowClassType"))) {
        const QString item = cboClassType->currentData().toString();
        Write(QStringLiteral("ShowClassType"), BoolToFlagText(chkShowClassType->isChecked()) + QLatin1Char('|') +
                                                   GetSeparatedItem(item, 2, QLatin1Char('|')) + QLatin1Char('|') +
                                                   GetSeparatedItem(item, 0, QLatin1Char('|')));
    }
    // Joined in the order Triple takes apart: a checked box with 3 and 5 is stored as "1|3|5".
    writeIf(QStringLiteral("showCorInfoByExDate"),
            flag("showCorInfoByExDate") + QLatin1Char('|') + edtExBefore->text() + QLatin1Char('|') + edtExAfter->text());
    writeIf(QStringLiteral("showCorInfoByDealDate"), flag("showCorInfoByDealDate") + QLatin1Char('|') +
                                                         edtDealBefore->text() + QLatin1Char('|') + edtDealAfter->text());
    const QString controls = value("DefaultControls");
    // An empty text would come back from Read as the default "1", so an empty choice is stored as
    // "9".
    writeIf(QStringLiteral("DefaultControls"), controls.isEmpty() ? QStringLiteral("9") : controls);
    writeIf(QStringLiteral("ShowCodeType"), codes->GetValue());
    writeIf(QStringLiteral("BasicPriceType"), value("BasicPriceType"));
    writeIf(QStringLiteral("LinkRefreshQuotermix"), flag("LinkRefreshQuotermix"));
    writeIf(QStringLiteral("SetFocus"), QString::number(Radio(QStringLiteral("SetFocus"))->ItemIndex()));
    writeIf(QStringLiteral("RememberDirection"), value("RememberDirection"));
    return true;
}

// Runs the dialog modally and returns 1 after a successful save and 0 after a cancel, so a caller
// can tell whether the settings need to be read again.
int ShowInstrParamSet(int Kind)
{
    TfrmInstrParamSet form(Kind);
    return form.exec();
}

}  // namespace instructions
