/*
 * Runs the dispense desk's dialogs through three Show functions, each keeping its dialog on the
 * stack for one modal run. The query dialog edits a copy of the caller's condition packet and
 * translates, through the Combi store, between the portfolio numbers the caller holds and the
 * units the user picks. The colour dialog leaves loading and saving to its frame, while the
 * parameter dialog reads and writes the Operconfigure store through Read and Write. In the query
 * and parameter dialogs FormShow fills the controls and the OK handler checks the input before
 * anything is stored or returned.
 */
#include "instructions/dispense/dispensesettings.h"

#include "bank/dealing/framecolorset.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/dispense/instrdispense.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <type_traits>

namespace instructions {

namespace {

// Shared by the colour rows and nearly all parameters; a changed text would leave the values
// already stored under the old section unread.
const QString kSection = QStringLiteral("Instruction_Dispense");
// Used twice: as the market limit of the fund and unit pickers, and as the list that the market
// items are filtered against.
const QString kMarkets = QStringLiteral("1,2,h");

// Gives an empty text when the store can't be had, so callers must cope with one: a check box then
// stays unticked, toInt yields 0 and the row height falls back to 15.
QString Read(const QString& Section, const QString& Key)
{
    QString v;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->ReadValue(Section, Key, QString(), v);
    return v;
}

// Does nothing without the store and reports nothing back, so the OK handler closes the dialog
// either way.
void Write(const QString& Section, const QString& Key, const QString& Value)
{
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->WriteValue(Section, Key, Value, nullptr);
}

// Drops the time of day, so that two dates compare as whole days and a begin date of today is not
// later than today.
int DateOf(TKwDateTimePicker* D)
{
    return DateTimeToIntDate(QDateTime(D->date(), QTime()));
}

}  // namespace

// ---------------------------------------------------------------- query conditions

TfrmDispenseQuerySet::TfrmDispenseQuerySet(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmDispenseQuerySet"));
    SetCaption(QStringLiteral("查询条件设置"));
    lblTitle->setText(QStringLiteral("查询条件设置"));
    auto* form = new QFormLayout(pnlCtl);
    // Adds one condition row and returns the control with its own type, so the result can be
    // assigned straight to the member. Key is the column with an optional operator after '|', as
    // in "L_BEGIN_DATE|>=". An empty Key sets no keyword, which is how the units stay out of the
    // conditions.
    const auto place = [this, form](auto* p, const char* Name, const char* Caption, const char* Key, bool Multi) {
        p->setObjectName(QString::fromLatin1(Name));
        // Decided at compile time because p may be of a type without SetCaption or SetMultiSelect;
        // a plain if would not compile for it. Such a control gets its caption as the form
        // layout's label instead, and Multi is ignored.
        if constexpr (std::is_base_of_v<TBaseControl, std::remove_pointer_t<decltype(p)>>) {
            p->SetCaption(QString::fromUtf8(Caption));
            p->SetMultiSelect(Multi);
            form->addRow(p);
        } else {
            form->addRow(QString::fromUtf8(Caption), p);
        }
        if (*Key)
            SetHelpKeyword(p, QString::fromUtf8(Key));
        return p;
    };
    bcOperator = place(new TBcOperator(pnlCtl), "bcOperator", "执 行 人", "L_OPERATOR_NO", false);
    bcDirectOperator = place(new TBcOperator(pnlCtl), "bcDirectOperator", "下 达 人", "L_DIRECT_OPERATOR", false);
    bcFund = place(new TBcFund(pnlCtl), "bcFund", "账    户", "L_FUND_ID|>", true);
    bcFund->RightLimit = TRightLimit::rlQuery;
    bcFund->MarketLimit = kMarkets;
    // The units become the portfolio list, not a condition row.
    bcAsset = place(new TBcAsset(pnlCtl), "bcAsset", "单    元", "", true);
    bcAsset->RightLimit = TRightLimit::rlQuery;
    bcAsset->MarketLimit = kMarkets;
    bcMarket = place(new TBcMarket(pnlCtl), "bcMarket", "交易市场", "C_MARKET_NO|>", true);
    // Built by hand and not through place, since it takes two captions, one for the code and one
    // for the name.
    bcStockCode = new TBcStockCode(pnlCtl);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetAllowEmpty(true);
    bcStockCode->SetSearchBtnVisible(false);
    SetHelpKeyword(bcStockCode, QStringLiteral("VC_INTER_CODE"));
    form->addRow(bcStockCode);
    bcDirection = place(new TBcEntrustDirection(pnlCtl), "bcDirection", "委托方向", "C_ENTRUST_DIRECTION|>", true);
    // Every dictionary row allows several choices. DictionaryNo picks the list and is set here,
    // well before FormShow asks the control to refresh its items.
    const auto dictionary = [&](const char* Name, const char* Caption, const char* Key, const char* No) {
        TBcDictionary* d = place(new TBcDictionary(pnlCtl), Name, Caption, Key, true);
        d->DictionaryNo = QString::fromLatin1(No);
        return d;
    };
    bcEntrustStatus = dictionary("bcEntrustStatus", "委托状态", "C_ENTRUST_EXECUTE_STATUS|>", "40311");
    bcDealStatus = dictionary("bcDealStatus", "成交状态", "C_DEAL_EXECUTE_STATUS|>", "40395");
    bcInstrStatus = dictionary("bcInstrStatus", "指令状态", "C_INSTRUCTION_STATUS|>", "40308");
    bcDispenseStatus = dictionary("bcDispenseStatus", "分发状态", "C_DISPENSE_STATUS|>", "40310");
    bcApproveStatus = dictionary("bcApproveStatus", "审批状态", "C_APPROVE_STATUS|>", "40309");
    // Hidden here and also absent from the refresh loop in FormShow; to bring the row back, change
    // both places.
    bcApproveStatus->hide();
    dtpBegin = place(new TKwDateTimePicker(pnlCtl), "dtpBegin", "指令日期:", "L_BEGIN_DATE|>=", false);
    dtpEnd = place(new TKwDateTimePicker(pnlCtl), "dtpEnd", "到:", "L_END_DATE|<=", false);
    // The check box makes each date optional: btnOkClick leaves an unticked date out of its
    // checks.
    for (TKwDateTimePicker* d : {dtpBegin, dtpEnd}) {
        d->SetShowCheckbox(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // Runs after every condition control exists, and before the two handlers below are attached,
    // so neither of them can fire during it.
    FormCreate();
    // Keeps the items whose part before '|' is listed in kMarkets. The comparison ignores case, so
    // "H|..." passes through the listed "h", while "3|..." is dropped.
    bcMarket->OnRefresh = [this](QObject*) {
        QStringList kept;
        for (const QString& item : bcMarket->Items())
            if (kMarkets.split(QLatin1Char(',')).contains(item.section(QLatin1Char('|'), 0, 0), Qt::CaseInsensitive))
                kept << item;
        bcMarket->SetItems(kept);
    };
    // The chosen funds narrow the units. FundIds has to be set first, because the refresh is what
    // rebuilds the list from it.
    bcFund->OnChange = [this](QObject*) {
        bcAsset->FundIds = bcFund->GetValue();
        bcAsset->RefreshItems();
    };
    // Cuts every connection from btnOk to this form, so that a click runs only the checking
    // handler below and not also one the base connected. A connection from btnOk to this form made
    // earlier in the constructor would be lost as well.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmDispenseQuerySet::FormShow()
{
    // Taken once per showing; the date checks in btnOkClick use this value and do not ask for the
    // date again.
    SystemDateTime = GetSystemDateTime();
    for (TKwDateTimePicker* d : {dtpBegin, dtpEnd}) {
        d->setDate(SystemDateTime.date());
        d->SetChecked(false);
    }
    // The units are missing from this list on purpose of order: they depend on the fund value,
    // which is read only after the base's FormShow below.
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcOperator, bcDirectOperator, bcFund, bcMarket, bcDirection, bcEntrustStatus,
                                              bcDealStatus, bcInstrStatus, bcDispenseStatus})
        p->RefreshItems();
    TfrmBaseMgntQryTemplate::FormShow();
    // The portfolios shown as their units.
    QStringList units;
    TMemStoreRef<ICombi> combis("Combi");
    // Each portfolio number becomes the id of its unit. A number the store doesn't know is
    // skipped, and without the store no unit is preselected.
    for (const QString& c : PortfolioList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const RCombi* r = combis.get() ? combis->GetCombi(c.toInt()) : nullptr)
            units << QString::number(r->AssetId);
    // The order matters: funds first, then the list built for them, and the selection last, so
    // that it meets items already loaded.
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    bcAsset->SetValue(units.join(QLatin1Char(',')));
}

// Each refusal returns before the base handler is reached, so the dialog stays open with the input
// intact and PortfolioList unchanged.
void TfrmDispenseQuerySet::btnOkClick()
{
    const int today = DateTimeToIntDate(SystemDateTime);
    const auto refuse = [](const char* Text) { ShowMessageBox(QString::fromUtf8(Text), QStringLiteral("提示")); };
    if (dtpBegin->Checked() && DateOf(dtpBegin) > today)
        return refuse("开始日期不能大于系统日期");
    if (dtpEnd->Checked() && DateOf(dtpEnd) > today)
        return refuse("结束日期不能大于系统日期");
    // Compared only when both dates are ticked. Equal dates pass and give a range of one day; a
    // begin on the 10th with an end on the 9th is refused.
    if (dtpBegin->Checked() && dtpEnd->Checked() && DateOf(dtpEnd) < DateOf(dtpBegin))
        return refuse("开始日期不能大于结束日期");
    QStringList portfolios;
    TMemStoreRef<ICombi> combis("Combi");
    // The way back from FormShow: each unit yields one portfolio number, and a unit that gives 0
    // or less is left out. If no unit is chosen the list ends up empty.
    for (const QString& a : bcAsset->GetValue().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int combi = combis.get() ? combis->GetCombiOfAsset(a.toInt()) : 0; combi > 0)
            portfolios << QString::number(combi);
    // Filled before the base handler runs, since ShowDispenseQuerySet reads it as soon as the form
    // has returned 1.
    PortfolioList = portfolios.join(QLatin1Char(','));
    TfrmBaseMgntQryTemplate::btnOkClick();
}

int ShowDispenseQuerySet(TConditionPacket& Conditions, QString& PortfolioList)
{
    TfrmDispenseQuerySet dialog;
    dialog.lblTitleDetail->setText(QStringLiteral("设置指令分发查询设置的详细查询条件"));
    dialog.PortfolioList = PortfolioList;
    // The form works on this copy, so the caller's packet changes only through the two explicit
    // paths below.
    TConditionPacket packet = Conditions;
    // Any result other than 1 counts as a cancel. Conditions is then emptied, so a caller that
    // wants its former conditions must keep its own copy; PortfolioList is left as it came in.
    if (ShowQueryConditionForm(&dialog, QString(), packet, 1) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    PortfolioList = dialog.PortfolioList;
    return 1;
}

// ---------------------------------------------------------------- colours

TfrmDispenseColorSet::TfrmDispenseColorSet(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("frmDispenseColorSet"));
    SetCaption(QStringLiteral("分发颜色设置"));
    SetBorderIcons(biSystemMenu);
    auto* outer = new QVBoxLayout(Client());
    FrameColorSet = new bank::TFrameColorSet(Client());
    outer->addWidget(FrameColorSet);
    auto* row = new QHBoxLayout();
    btnDefault = new QPushButton(QStringLiteral("恢复默认"), Client());
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(btnDefault);
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    outer->addLayout(row);
    // Key, default colour and caption of each row. LoadDeskColours reads the same seven keys, so a
    // key renamed or added here must be changed there too.
    const std::pair<const char*, std::pair<qint64, const char*>> rows[] = {
        {"DispensedColor", {8388736, "已分发的指令"}},      {"RefusedColor", {8421376, "已拒绝的指令"}},
        {"ModifiedColor", {16711680, "已修改的指令"}},      {"CanceledColor", {255, "已撤销的指令"}},
        {"PreModifyColor", {32768, "请求修改指令"}},        {"DealCompleteColor", {16711935, "成交完成指令"}},
        {"CancelUnDispenseColor", {32896, "撤销未分指令"}},
    };
    std::vector<bank::RColorConfigure> configures;
    for (const auto& [key, v] : rows)
        configures.push_back({kSection, QString::fromLatin1(key), v.first, QString::fromUtf8(v.second)});
    FrameColorSet->SetColorConfigures(configures);
    connect(btnDefault, &QPushButton::clicked, FrameColorSet, &bank::TFrameColorSet::RestoreDefaults);
    // Saves before closing. Cancel closes without calling Save, and the default button leaves the
    // dialog open.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        FrameColorSet->Save();
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int ShowDispenseColorSet()
{
    TfrmDispenseColorSet dialog;
    return dialog.exec();
}

// ---------------------------------------------------------------- parameters

TfrmDispenseParamSet::TfrmDispenseParamSet(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("frmDispenseParamSet"));
    SetCaption(QStringLiteral("参数设置"));
    SetBorderIcons(biSystemMenu);
    auto* outer = new QVBoxLayout(Client());
    // One key serves as object name suffix, as stored setting name and as lookup text for Box.
    // Since loading and saving both walk boxes_, a new switch needs just one more call of this
    // lambda, placed before the FormShow call at the end.
    const auto box = [&](const char* Key, const char* Caption) {
        auto* c = new QCheckBox(QString::fromUtf8(Caption), Client());
        c->setObjectName(QStringLiteral("chk") + QString::fromLatin1(Key));
        outer->addWidget(c);
        boxes_.append({QString::fromLatin1(Key), c});
        return c;
    };
    box("ChangeDispense", "转发时提示还有其它同品种指令未转发。");
    box("DispenseHint", "分发成功后有提示框。");
    auto* stateRow = new QHBoxLayout();
    stateRow->addWidget(new QLabel(QStringLiteral("显示的交易员状态:"), Client()));
    chkcboState = new Tkwcheckcombo(Client());
    chkcboState->setObjectName(QStringLiteral("chkcboState"));
    chkcboState->SetItems(TraderStateItems());
    chkcboState->SetHaveSplitChar(1);
    // Colours by the part before '|': "0|..." is red, "2|..." is blue and the rest are black.
    chkcboState->OnItemColor = [](const QString& Item) {
        const QString key = Item.section(QLatin1Char('|'), 0, 0);
        return key == QLatin1String("0")   ? QColor(Qt::red)
               : key == QLatin1String("2") ? QColor(Qt::blue)
                                           : QColor(Qt::black);
    };
    stateRow->addWidget(chkcboState, 1);
    outer->addLayout(stateRow);
    box("ShowDispensedInfo", "显示交易员已分发指令统计信息。");
    box("NewArrAutoRefresh", "指令到达时,自动刷新数据。");
    box("JudgeSysTemParam", "手工执行自动分发时根据系统参数控制参与的指令");
    box("ShowTradeRisk", "触犯风控页面,显示交易端风控。");
    box("ShowSummary", "指令明细页面,显示证券相关汇总信息。");
    box("HintRisk", "提示触发风控。");
    box("HintSameDirection", "提示同向指令。");
    box("HintReverseDirection", "提示反向指令。");
    auto* dealRow = new QHBoxLayout();
    dealRow->addWidget(new QLabel(QStringLiteral("相同证券指令页面:"), Client()));
    cboDispenseDeal = new QComboBox(Client());
    cboDispenseDeal->setObjectName(QStringLiteral("cboDispenseDeal"));
    // The leading digit of each item equals its index, and the index is what gets stored, so items
    // may be appended but not reordered.
    cboDispenseDeal->addItems({QStringLiteral("0|显示所有指令"), QStringLiteral("1|只显示已分发的指令"),
                               QStringLiteral("2|只显示成交未完成的指令")});
    dealRow->addWidget(cboDispenseDeal, 1);
    outer->addLayout(dealRow);
    box("ForceDispense", "强制同向指令同时分发时，已分发的指令也参与强制。");
    box("ManualDispenseRemark", "手工分发时需要录入备注信息");
    box("ShowStockEntrustRatio", "指令证券信息中显示已委托量占市场成交量比例");
    auto* refresh = new QGroupBox(QStringLiteral("指令刷新后缺省选中"), Client());
    refresh->setObjectName(QStringLiteral("rgRefreshSel"));
    auto* refreshRow = new QHBoxLayout(refresh);
    rbRefreshSelected = new QRadioButton(QStringLiteral("刷新前所选指令"), refresh);
    rbRefreshFirst = new QRadioButton(QStringLiteral("排第一行的指令"), refresh);
    refreshRow->addWidget(rbRefreshSelected);
    refreshRow->addWidget(rbRefreshFirst);
    outer->addWidget(refresh);
    auto* heightRow = new QHBoxLayout();
    heightRow->addWidget(new QLabel(QStringLiteral("设置交易员列表行高:"), Client()));
    edtRowHeight = new QLineEdit(Client());
    edtRowHeight->setObjectName(QStringLiteral("edtRowHeight"));
    edtRowHeight->setToolTip(QStringLiteral("交易员列表的行高"));
    heightRow->addWidget(edtRowHeight, 1);
    outer->addLayout(heightRow);
    chkForbidAutoTrade = new QCheckBox(QStringLiteral("禁止启用自动交易。"), Client());
    chkForbidAutoTrade->setObjectName(QStringLiteral("chkForbidAutoTrade"));
    outer->addWidget(chkForbidAutoTrade);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // Must follow the creation of all controls it fills. Setting a box from code emits no clicked
    // signal, so loading never writes the system parameter back.
    FormShow();
    // The switch is the system's, written the moment it is ticked, whatever the dialog ends with.
    connect(chkForbidAutoTrade, &QCheckBox::clicked, this,
            [](bool On) { SetSystemParameter(10417, On ? QStringLiteral("1") : QStringLiteral("0")); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Exact, case-sensitive lookup that gives null for an unknown key. chkForbidAutoTrade isn't kept
// in boxes_ and can't be found this way.
QCheckBox* TfrmDispenseParamSet::Box(const QString& Key) const
{
    for (const auto& [key, box] : boxes_)
        if (key == Key)
            return box;
    return nullptr;
}

void TfrmDispenseParamSet::FormShow()
{
    for (const auto& [key, box] : boxes_) {
        // One key lives in another section. btnOkClick repeats this choice, and the two must stay
        // the same or the box would load from one place and save to another.
        const QString section = key == QLatin1String("ShowStockEntrustRatio") ? QStringLiteral("Instruction_Param")
                                                                              : kSection;
        box->setChecked(Read(section, key) == QLatin1String("1"));
    }
    // Despite its name, the key holds the list of ticked trader states and not a single flag.
    chkcboState->SetCheckedValues(Read(kSection, QStringLiteral("ShowOnlyOnline")));
    const int deal = Read(kSection, QStringLiteral("DispenseDeal")).toInt();
    // Guards against a stored index outside the list: "2" selects the third item, while "5", "-1"
    // or a text that is no number selects the first.
    cboDispenseDeal->setCurrentIndex(deal >= 0 && deal < cboDispenseDeal->count() ? deal : 0);
    (Read(kSection, QStringLiteral("RefreshSel")) == QLatin1String("1") ? rbRefreshFirst : rbRefreshSelected)
        ->setChecked(true);
    const int height = Read(kSection, QStringLiteral("TraderRowheight")).toInt();
    // Raises low or missing heights to the minimum: "12" shows 15 and "20" shows 20. The upper
    // limit is checked only on OK.
    edtRowHeight->setText(height > 15 ? QString::number(height) : QStringLiteral("15"));
    chkForbidAutoTrade->setChecked(GetSysParameterText(10417, QStringLiteral("0")) == QLatin1String("1"));
}

void TfrmDispenseParamSet::btnOkClick()
{
    const int height = StrToIntNoComma(edtRowHeight->text());
    // Accepts 15 to 150 inclusive. The check comes before the first Write, so a refused height
    // leaves all the settings as they were.
    const char* refusal = height < 15    ? "交易员列表的行高不能小于15！"
                          : height > 150 ? "交易员列表的行高不能大于150！"
                                         : nullptr;
    if (refusal) {
        ShowMessageBox(QString::fromUtf8(refusal), QStringLiteral("提示"));
        edtRowHeight->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (const auto& [key, box] : boxes_) {
        const QString section = key == QLatin1String("ShowStockEntrustRatio") ? QStringLiteral("Instruction_Param")
                                                                              : kSection;
        Write(section, key, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    Write(kSection, QStringLiteral("ShowOnlyOnline"), chkcboState->GetCheckedValues());
    Write(kSection, QStringLiteral("DispenseDeal"), QString::number(cboDispenseDeal->currentIndex()));
    Write(kSection, QStringLiteral("RefreshSel"), rbRefreshFirst->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Stores the parsed number and not the typed text, so FormShow can read it back with toInt.
    Write(kSection, QStringLiteral("TraderRowheight"), QString::number(height));
    done(mrOk);
}

int ShowDispenseParamSet()
{
    // Rethrows any standard exception as std::runtime_error with the same message, so callers
    // can't tell the original type.
    try {
        TfrmDispenseParamSet dialog;
        return dialog.exec();
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace instructions
