/*
 * Builds and runs the form for position rules: who is controlled, what is counted (one selector
 * per control mode) and against which denominator. The constructor makes the rows, FormCreate
 * fills the fixed lists, and LoadRuleDetail narrows them by RiskDefine and restores a saved rule.
 * On saving, CheckRuleValues tests the input, CollectValues fills RuleValues and SaveRuleParams
 * writes the parameter rows. Row visibility is shared state: handlers hide and show rows, and
 * checking and saving go by isHidden(), which, unlike !isVisible(), stays false for an open row on
 * a tab that is not in front.
 */
#include "risk/rules/frmriskvaluea.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/assettypeframe.h"
#include "risk/rules/riskchoices.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

constexpr int kDenominators = 11019;
constexpr int kPositionTypes = 40350;
// Exclusive limit on the joined id text, in characters: 3996 pass, 3997 are refused by
// CheckScopeChoice.
constexpr int kLongestIdText = 3997;
// Keys of the control modes, equal to the first field of the cboCtrlMode items, so "2|按证券类别控制" is
// kClassMode. They are stored in c_control_type, so changing one would misread saved rules.
const QString kFormulaMode = QStringLiteral("0");
const QString kStockMode = QStringLiteral("1");
const QString kClassMode = QStringLiteral("2");
const QString kDimensionMode = QStringLiteral("3");
const QString kDimensionsMode = QStringLiteral("5");
const QString kExposureDenominator = QStringLiteral("4");
// Keys are compared with regard to case, so "f" is a different denominator from the "F" in the
// list of CheckFormulaDenominator.
const QString kCompareDaysDenominator = QStringLiteral("f");

// List entries are "key|text" or "key|text|flag" strings with fields counted from 0:
// Field("3|组合|1", 1) gives "组合". An index past the end gives an empty string, and index 0 of a
// text without "|" gives the whole text.
QString Field(const QString& Item, int Index)
{
    return Item.section(QLatin1Char('|'), Index, Index);
}

QStringList DictionaryItems(int No)
{
    QStringList items;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(items, No);
    return items;
}

// The security classes of the cache, each code once (a class of several markets comes once).
QStringList StockClassItems()
{
    QStringList raw, out, codes;
    TMemStoreRef<IStockType> types("StockType");
    types->FillStockTypes(raw, QString());
    for (const QString& t : raw) {
        // The first entry of a code decides its name: "1|甲" followed by "1|乙" leaves only "1|甲".
        const QString code = Field(t, 0);
        if (codes.contains(code))
            continue;
        codes << code;
        out << code + QLatin1Char('|') + Field(t, 1);
    }
    return out;
}

QStringList FundItems()
{
    // The cache's fill starts the list afresh, so "all accounts" goes in front afterwards.
    QStringList lines;
    // Without a fund store the list still gets its "-1" line, so callers can count on one entry.
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (funds.get())
        funds->FillFunds(lines, QString(), QString(), QString(), QString(), QString(), QString());
    lines.prepend(QStringLiteral("-1|公司所有账户"));
    return lines;
}

// Keys are comma-separated even when every key is one character.
void SetCheckItems(Tkwcheckcombo* Combo, const QStringList& Items)
{
    Combo->SetItems(Items);
    Combo->SetHaveSplitChar(1);
}

void SetComboItems(QComboBox* Combo, const QStringList& Items)
{
    TfrmRiskValueA::FillCombo(Combo, Items);
}

QWidget* Row(QWidget* Parent, QVBoxLayout* Layout, const char* Name, QLabel*& Label, const char* Caption, QWidget* Control)
{
    // The label comes back through the reference. Rows whose caption is not touched later share
    // one throwaway variable in the constructor, which each of them overwrites.
    QWidget* row = TfrmRiskValueA::CaptionRow(Parent, QString::fromUtf8(Caption), Control, &Label);
    row->setObjectName(QString::fromLatin1(Name));
    Layout->addWidget(row);
    return row;
}

}  // namespace

// Rows appear in the order they are added to the page layout, so moving a block moves the row on
// screen. Controls of captioned rows are made without a parent and get one in CaptionRow, which
// ties their lifetime to the form's.
TfrmRiskValueA::TfrmRiskValueA(QWidget* owner) : TfrmRiskValueBase(owner)
{
    setObjectName(QStringLiteral("frmRiskValueA"));
    auto* page = new QVBoxLayout(tsCondition);
    QLabel* label = nullptr;
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    cboCtrlMode = named(new TKwComboBox, "cboCtrlMode");
    Panel13 = Row(tsCondition, page, "Panel13", label, "控制方式:", cboCtrlMode);
    cboCtrlLevel = named(new TKwComboBox, "cboCtrlLevel");
    Panel14 = Row(tsCondition, page, "Panel14", label, "控制层次:", cboCtrlLevel);
    ckcboFund = named(new Tkwcheckcombo, "ckcboFund");
    Panel15 = Row(tsCondition, page, "Panel15", lblFund, "账户编号:", ckcboFund);
    chkAsset = named(new Tkwcheckcombo, "chkAsset");
    Panel16 = Row(tsCondition, page, "Panel16", lblAsset, "单元编号:", chkAsset);
    cboFundControl = named(new TKwComboBox, "cboFundControl");
    Panel17 = Row(tsCondition, page, "Panel17", lblFundControl, "账户控制:", cboFundControl);
    cboAmountType = named(new TKwComboBox, "cboAmountType");
    Panel18 = Row(tsCondition, page, "Panel18", label, "分母类型:", cboAmountType);
    PanelAsset = named(new QWidget(tsCondition), "PanelAsset");
    RiskAssetValueFrame = named(new TRiskAssetValueFrame(PanelAsset), "RiskAssetValueFrame");
    (new QVBoxLayout(PanelAsset))->addWidget(RiskAssetValueFrame);
    PanelAsset->layout()->setContentsMargins(0, 0, 0, 0);
    page->addWidget(PanelAsset);
    edtComDay = named(new TKwEdit, "edtComDay");
    edtComDay->SetKind(TKwEditKind::keInteger);
    edtComDay->SetMin(1);
    edtComDay->setText(QStringLiteral("1"));
    pnlCmpDay = Row(tsCondition, page, "pnlCmpDay", label, "比较天数:", edtComDay);
    // CaptionRow gives its rows a QHBoxLayout, which is what makes this cast valid; another layout
    // type there would break it.
    static_cast<QHBoxLayout*>(pnlCmpDay->layout())->addWidget(new QLabel(QStringLiteral("天之内"), pnlCmpDay));
    cboRange = named(new TKwComboBox, "cboRange");
    Panel20 = Row(tsCondition, page, "Panel20", lblRange, "统计范围:", cboRange);
    ckcmbCCLX = named(new Tkwcheckcombo, "ckcmbCCLX");
    pnl21 = Row(tsCondition, page, "pnl21", label, "持仓类型:", ckcmbCCLX);

    Panel10 = named(new QWidget(tsCondition), "Panel10");
    StockInputFrame = named(new TStockInputFrame(Panel10), "StockInputFrame");
    (new QVBoxLayout(Panel10))->addWidget(StockInputFrame);
    Panel11 = named(new QWidget(tsCondition), "Panel11");
    // Both class lists share Panel11. The show code displays one of them by c_multi_stock_type,
    // and ClassParams and CheckSelectorChoice read the list that is not hidden.
    ListBoxStockType = named(new TKwCheckListBox(Panel11), "ListBoxStockType");
    LBStockType = named(new TKwListBox(Panel11), "LBStockType");
    auto* classes = new QVBoxLayout(Panel11);
    classes->addWidget(ListBoxStockType);
    classes->addWidget(LBStockType);
    pnlPnlAssetTypeInput = named(new QWidget(tsCondition), "pnlPnlAssetTypeInput");
    AssetTypeInputFrame = named(new TAssetTypeInputFrame(pnlPnlAssetTypeInput), "AssetTypeInputFrame");
    (new QVBoxLayout(pnlPnlAssetTypeInput))->addWidget(AssetTypeInputFrame);
    Panel12 = named(new QWidget(tsCondition), "Panel12");
    DimensionalityFrame = named(new TDimensionalityFrame(Panel12), "DimensionalityFrame");
    (new QVBoxLayout(Panel12))->addWidget(DimensionalityFrame);
    // The selectors get the stretch, so the one in view takes the height that the fixed rows leave
    // over.
    for (QWidget* w : {Panel10, Panel11, pnlPnlAssetTypeInput, Panel12})
        page->addWidget(w, 1);
    for (QWidget* w : {PanelAsset, pnlCmpDay, Panel10, Panel11, pnlPnlAssetTypeInput, Panel12})
        w->hide();
    // eventFilter watches these two boxes for the loss of focus, so that several ticks in a row
    // lead to a single reload of the dimensions.
    ckcboFund->installEventFilter(this);
    chkAsset->installEventFilter(this);

    // QComboBox::activated fires on a user's choice, not on setCurrentIndex. Code that sets one of
    // these combos has to call the matching handler itself, as LoadRuleDetail does.
    connect(cboCtrlMode, &QComboBox::activated, this, [this] { cboCtrlModeChange(); });
    connect(cboCtrlLevel, &QComboBox::activated, this, [this] { cboCtrlLevelChange(); });
    connect(cboAmountType, &QComboBox::activated, this, [this] { cboAmountTypeChange(); });
    connect(cboRange, &QComboBox::activated, this, [this] { cboRangeChange(); });
    connect(ckcboFund, &Tkwcheckcombo::OnChange, this, [this] { ckcboFundChange(); });
    connect(chkAsset, &Tkwcheckcombo::OnChange, this, [this] { chkAssetChange(); });
    connect(ckcmbCCLX, &Tkwcheckcombo::OnChange, this, [this] { ckcmbCCLXChange(); });
    // The frame's own "选择" stays; the form narrows what the dialog offers before it opens.
    AssetTypeInputFrame->btnChoice->disconnect(AssetTypeInputFrame);
    connect(AssetTypeInputFrame->btnChoice, &QPushButton::clicked, this, [this] { AssetTypeInputFramebtnChoiceClick(); });
}

void TfrmRiskValueA::FormCreate()
{
    TfrmRiskValueBase::FormCreate();
    FMinHeight = 580;
    FBaseHeight = 416;
    const QStringList classes = StockClassItems();
    ListBoxStockType->SetItems(classes);
    LBStockType->clear();
    LBStockType->addItems(classes);
    // The full set of modes. LoadRuleDetail later removes those the rule definition does not list,
    // so an index into this combo does not identify a mode.
    SetComboItems(cboCtrlMode,
                  {QStringLiteral("0|按计算公式"), QStringLiteral("1|按证券控制"), QStringLiteral("2|按证券类别控制"),
                   QStringLiteral("3|按维度控制"), QStringLiteral("5|按多维度控制")});
    chkAsset->ValueTextIndex = 2;
    QStringList kinds;
    // A starting value only: cboCtrlLevelChange refills this combo for the chosen level.
    TRiskAssetValueFrame::FillValueTypes(QStringLiteral("01"), kinds);
    SetComboItems(RiskAssetValueFrame->cboValueType, kinds);
}

QString TfrmRiskValueA::LevelItem() const
{
    // Returns the whole entry, not the key. Callers read field 1 as the level's name and field 2
    // as whether it groups accounts ("1") or units. With no level chosen the text is empty.
    return cboCtrlLevel->currentText();
}

// Offers "0" for single control, "1" for joint control if c_multi_fund allows it, and "2" for both
// if BothFundControls is set as well. At a group level the wording comes from the level entry:
// "3|组合|1" gives "0|单账户控制", "1|组合内账户联合控制" and "2|组合内单、多账户联合控制".
void TfrmRiskValueA::FillFundControl(const QString& Level, const QString& Item)
{
    const bool joint = RiskDefine.c_multi_fund == QLatin1String("1");
    QStringList items;
    if (Level == QLatin1String("1")) {
        items << QStringLiteral("0|单账户控制");
        if (joint)
            items << QStringLiteral("1|多账户联合控制");
        if (joint && BothFundControls)
            items << QStringLiteral("2|单账户、多账户联合控制");
    } else if (Level == QLatin1String("2")) {
        items << QStringLiteral("0|单单元控制");
        if (joint)
            items << QStringLiteral("1|多单元联合控制");
        if (joint && BothFundControls)
            items << QStringLiteral("2|单、多单元联合控制");
    } else {
        const QString word = Field(Item, 2) == QLatin1String("1") ? QStringLiteral("账户") : QStringLiteral("单元");
        items << QStringLiteral("0|单") + word + QStringLiteral("控制");
        if (joint)
            items << QStringLiteral("1|") + Field(Item, 1) + QStringLiteral("内") + word + QStringLiteral("联合控制");
        if (joint && BothFundControls)
            items << QStringLiteral("2|") + Field(Item, 1) + QStringLiteral("内单、多") + word + QStringLiteral("联合控制");
    }
    SetComboItems(cboFundControl, items);
}

// Allowed is vc_denominators for levels that control accounts and vc_assetlayer_deno for those
// that control units. If no entry is left, cboCtrlLevelChange hides the row.
void TfrmRiskValueA::FillDenominators(const QString& Allowed)
{
    QStringList items = DictionaryItems(kDenominators);
    KeepAllowedItems(Allowed, 0, items);
    SetComboItems(cboAmountType, items);
}

// Captions, units and row visibility are set anew at each show from the risk type and ValveKind,
// while defaults are chosen on the first show only. For type "B" and ValveKind 3 the caption
// becomes "证券持仓成本控制（比例控制）" and the threshold unit "%".
void TfrmRiskValueA::FormShow()
{
    StockInputFrame->AllowMultiple = RiskDefine.c_multi_stock == QLatin1String("1");
    const QString type = RiskDefine.c_risk_type;
    const bool ratio = ValveKind == 3;
    QString caption, subject;
    if (type == QLatin1String("A")) {
        caption = QStringLiteral("证券持仓数量控制");
        subject = QStringLiteral("设置证券持仓数量风险的控制参数，阀值为") +
                  (ratio ? QStringLiteral("比例型") : QStringLiteral("数量型"));
        pnl21->show();
        // For type "A" this row is labelled "分子类型" by LoadRuleDetail, and a numerator has a
        // meaning only in a ratio rule.
        Panel20->setVisible(ratio);
    } else {
        caption = type == QLatin1String("B") ? QStringLiteral("证券持仓成本控制") : QStringLiteral("证券持仓市值控制");
        subject = (type == QLatin1String("B") ? QStringLiteral("设置证券持仓成本风险的控制参数，阀值为")
                                              : QStringLiteral("设置证券持仓市值风险的控制参数，阀值为")) +
                  (ratio ? QStringLiteral("比例型") : QStringLiteral("金额型"));
        pnl21->hide();
        Panel20->show();
    }
    lblSubTitle->setText(subject);
    const QString unit = ValveKind == 1   ? QStringLiteral("万股")
                         : ValveKind == 2 ? QStringLiteral("万元")
                                          : QStringLiteral("%");
    for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
        hint->setText(unit);
    // Has to come before the first-show block, because cboCtrlModeChange looks at whether Panel18
    // is hidden.
    Panel18->setVisible(ratio);
    caption += ratio ? QStringLiteral("（比例控制）") : QStringLiteral("（绝对控制）");
    lblTitle->setText(caption);
    SetCaption(caption);
    if (!shown_) {
        shown_ = true;
        pgcMain->setCurrentIndex(0);
        if (FIsNew && !FFromTemplate) {
            cboRange->setCurrentIndex(cboRange->count() > 0 ? 0 : -1);
            // A position in the pruned list, not a mode key. Type "B" wants index 2; with only two
            // modes left this is cut to 1, and with none it becomes -1, no selection.
            const int mode = type == QLatin1String("B") ? 2 : 1;
            cboCtrlMode->setCurrentIndex(mode < cboCtrlMode->count() ? mode : cboCtrlMode->count() - 1);
            cboCtrlModeChange();
        }
        // Only an empty choice gets a default, so values restored by LoadRuleDetail stay.
        if (cboCompDir->currentIndex() < 0 && cboCompDir->count() > 0)
            cboCompDir->setCurrentIndex(0);
        if (cboFundControl->currentIndex() < 0 && cboFundControl->count() > 0)
            cboFundControl->setCurrentIndex(0);
        cboCompDir->setFocus();
    }
    const bool multi = RiskDefine.c_multi_stock_type == QLatin1String("1");
    ListBoxStockType->setVisible(multi);
    LBStockType->setVisible(!multi);
    AdjustFormHeight();
    TfrmRiskValueBase::FormShow();
}

// First narrows the lists to what RiskDefine permits, then restores the saved values. The order of
// restoring matters: a change handler clears or refills the controls that depend on it, so a
// control has to be set, and its handler run, before its dependants.
void TfrmRiskValueA::LoadRuleDetail(bool Pending)
{
    const bool typeA = RiskDefine.c_risk_type == QLatin1String("A");
    lblRange->setText(typeA ? QStringLiteral("分子类型:") : QStringLiteral("统计范围:"));
    QStringList ranges{QStringLiteral("1|全部持仓"), QStringLiteral("2|流通持仓")};
    if (!typeA)
        ranges << QStringLiteral("3|非流通持仓");
    SetComboItems(cboRange, ranges);
    if (typeA) {
        QStringList types{QStringLiteral("-1|所有持仓类型")};
        types << DictionaryItems(kPositionTypes);
        SetCheckItems(ckcmbCCLX, types);
    }

    // Counts down because removeItem shifts the entries behind it. The key is looked up as a
    // substring of vc_controls: "02" keeps modes 0 and 2 and drops 1, 3 and 5.
    for (int i = cboCtrlMode->count() - 1; i >= 0; --i)
        if (!RiskDefine.vc_controls.contains(Field(cboCtrlMode->itemText(i), 0)))
            cboCtrlMode->removeItem(i);
    const QString directions = RiskDefine.vc_control_directions;
    if (!directions.trimmed().isEmpty() && directions.trimmed().size() > 1)
        for (int i = cboCompDir->count() - 1; i >= 0; --i)
            if (!directions.contains(Field(cboCompDir->itemText(i), 0)))
                cboCompDir->removeItem(i);
    // An empty vc_stock_types means no restriction, and the lists filled in FormCreate stay whole.
    if (!RiskDefine.vc_stock_types.isEmpty()) {
        StockInputFrame->AllowedStockTypes = RiskDefine.vc_stock_types;
        FillClassLists(StockClassItems());
    }

    FillLayerCombo(cboCtrlLevel, RiskDefine.vc_layers);
    // Sorting goes by the item text and may move the current entry, so the selection is made
    // afterwards.
    cboCtrlLevel->model()->sort(0);
    // If the definition allows level "1" alone, there is nothing to choose: the row is hidden and
    // the level is fixed.
    Panel14->setVisible(RiskDefine.vc_layers != QLatin1String("1"));
    if (RiskDefine.vc_layers == QLatin1String("1"))
        SelectRiskComboItem(cboCtrlLevel, QStringLiteral("1"));
    else
        cboCtrlLevel->setCurrentIndex(cboCtrlLevel->count() > 0 ? 0 : -1);
    cboCtrlLevelChange();

    AssetTypeInputFrame->Setup(RiskDefine.vc_stock_types, FormulaCategories);
    pgcMain->setTabVisible(pgcMain->indexOf(tsNetValue), RiskDefine.vc_control_condition.contains(QLatin1Char('3')));

    // A blank new rule keeps the defaults set above. One made from a template goes on and is
    // filled like a saved rule.
    if (FIsNew && !FFromTemplate) {
        AssetTypeInputFrame->PruneItems(1);
        return;
    }
    // A FixedControlMode takes precedence over the mode stored with the rule.
    cboCtrlMode->SetValue(FixedControlMode.isEmpty() ? RuleValues.c_control_type : FixedControlMode);
    cboCtrlModeChange();
    cboCtrlLevel->SetValue(RuleValues.c_layer);
    // Clears and refills the account, unit and fund control lists, so their saved values can only
    // be set after this call.
    cboCtrlLevelChange();
    if (RuleValues.c_layer == QLatin1String("1") || RuleValues.c_layer == QLatin1String("2")) {
        ckcboFund->SetCheckedValues(RuleValues.vc_fund_ids);
        // At level "2" this builds the unit list from the ticked accounts; without it the next
        // step would find no units to tick.
        ckcboFundChange();
        if (RuleValues.c_layer == QLatin1String("2"))
            chkAsset->SetCheckedValues(RuleValues.vc_layer_ids);
    } else {
        ckcboFund->SetCheckedValues(QString());
        chkAsset->SetCheckedValues(RuleValues.vc_layer_ids);
    }
    // The restored accounts count as unchanged. Otherwise the first time the focus left the box,
    // ckcboFundExit would reload the dimensions and drop the stored choice.
    fundsChanged_ = false;
    cboFundControl->SetValue(RuleValues.c_fund_collect);
    try {
        // Comes after the scope is restored, since the dimension list is built from the level and
        // the ticked accounts or groups. A failed query is reported, and the form stays open with
        // what was loaded so far.
        LoadParams(Pending);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("取风控参数SQL出错：") + QryParam->SQLText() + QStringLiteral("\r\n") + e.message());
    }
    AssetTypeInputFrame->PruneItems(1);
}

void TfrmRiskValueA::LoadParams(bool Pending)
{
    const QString mode = cboCtrlMode->GetValue();
    const auto values = [this, Pending](const QString& Type) {
        // Each call reopens the one shared QryParam, so the rows are copied out before the next
        // type is read. They come back as "value|direction": Field(r, 0) is the stored value,
        // Field(r, 1) the direction.
        OpenParamQuery(QryParam, Type, FHistoryDate, Pending);
        QStringList rows;
        for (QryParam->First(); !QryParam->Eof(); QryParam->Next())
            rows << QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString() + QLatin1Char('|') +
                        QryParam->FieldByName(QStringLiteral("c_param_direction")).AsString();
        return rows;
    };
    // The type letters depend on the mode. Here "B", "C" and "E" are items of the formula; in the
    // other modes the same letters hold securities, classes and dimension nodes.
    if (mode == kFormulaMode && FormulaMode) {
        // Special securities ("B") stand in the formula where the frame offers them.
        for (const char* type : {"2", "B", "C", "D", "E"}) {
            if (QByteArray(type) == "B" && !FormulaCategories.contains(QLatin1Char('5')))
                continue;
            QStringList rows = values(QString::fromLatin1(type));
            // Gives the formula items a fixed order, whatever order the query returns.
            rows.sort();
            for (const QString& r : rows)
                AssetTypeInputFrame->ApplyParamRow(Field(r, 0), QString::fromLatin1(type), Field(r, 1));
        }
    } else if (mode == kStockMode) {
        QStringList codes;
        for (const QString& r : values(QStringLiteral("B")))
            codes << Field(r, 0);
        StockInputFrame->ClearStocks();
        // Without codes the list stays cleared, and no query with an empty in-list is built.
        if (!codes.isEmpty()) {
            TKWQuery stocks;
            stocks.SetSyncReq(true);
            // The parameter rows give only the internal codes, so report code and name are read
            // here. A non-zero FHistoryDate turns to the history table, where the l_date condition
            // picks that day's rows.
            stocks.SetSQLText(QStringLiteral("select vc_report_code, vc_stock_name, vc_inter_code from ") +
                              (FHistoryDate ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo")) +
                              QStringLiteral(" where ") + BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes) +
                              (FHistoryDate ? QStringLiteral(" and l_date = ") + QString::number(FHistoryDate) : QString()) +
                              QStringLiteral(" order by vc_inter_code"));
            stocks.Open();
            StockInputFrame->LoadStocks(stocks);
        }
    } else if (mode == kDimensionMode || mode == kDimensionsMode) {
        QStringList nodes;
        for (const QString& r : values(QStringLiteral("E")))
            nodes << Field(r, 0);
        // The "E" rows supply only nodes; ReadDimensionChoice finds the class they are shown
        // under.
        const TDimChoice choice = ReadDimensionChoice(nodes, FHistoryDate);
        RefreshDimensions(choice.ClassCode, choice.Nodes);
    } else if (mode == kClassMode) {
        LoadClasses(values(QStringLiteral("C")));
    }
    {
        const QStringList g = values(QStringLiteral("G")), f = values(QStringLiteral("F"));
        // Has to precede the day count below: choosing "f" shows pnlCmpDay and resets its edit to
        // 1, and only then can the stored number be filled in.
        ApplyDenominatorParams(g.isEmpty() ? QString() : Field(g.front(), 0), f.isEmpty() ? QString() : Field(f.front(), 0));
    }
    const QStringList l = values(QStringLiteral("L"));
    // A rule with no "L" row is taken as "1|全部持仓".
    cboRange->SetValue(l.isEmpty() ? QStringLiteral("1") : Field(l.front(), 0));
    cboRangeChange();
    if (!pnlCmpDay->isHidden())
        if (const QStringList d = values(QStringLiteral("1")); !d.isEmpty())
            edtComDay->setText(Field(d.front(), 0));
    if (!pnl21->isHidden()) {
        QStringList chosen;
        for (const QString& r : values(QStringLiteral("Q")))
            chosen << Field(r, 0);
        ckcmbCCLX->SetCheckedValues(chosen.join(QLatin1Char(',')));
    }
    LoadNetValueRows(Pending);
}

QStringList TfrmRiskValueA::StockClasses()
{
    // Opens the helper to code outside the unnamed namespace. The list is unfiltered;
    // FillClassLists applies the definition's limits.
    return StockClassItems();
}

// Classes is taken by value because it is pruned here. Both lists are filled alike, so either of
// them can be the one on display.
void TfrmRiskValueA::FillClassLists(QStringList Classes)
{
    if (!RiskDefine.vc_stock_types.isEmpty())
        KeepAllowedItems(RiskDefine.vc_stock_types, 0, Classes);
    ListBoxStockType->SetItems(Classes);
    LBStockType->clear();
    LBStockType->addItems(Classes);
}

// Ticks are cleared first, so that classes of an earlier load do not linger. A stored class that
// is no longer listed ticks nothing. The single-choice list can hold one class and takes the first
// row. Both lists are set, so it does not matter which of them is shown later.
void TfrmRiskValueA::LoadClasses(const QStringList& Rows)
{
    for (int i = 0; i < ListBoxStockType->count(); ++i)
        ListBoxStockType->SetChecked(i, false);
    for (const QString& r : Rows)
        for (int i = 0; i < ListBoxStockType->count(); ++i)
            if (Field(ListBoxStockType->item(i)->text(), 0) == Field(r, 0))
                ListBoxStockType->SetChecked(i, true);
    if (!Rows.isEmpty())
        SelectListItem(LBStockType, Field(Rows.front(), 0));
}

// Restores the denominator and its exposure set without the other parameters LoadParams reads. A
// type that has no row gives an empty string, which ApplyDenominatorParams skips.
void TfrmRiskValueA::LoadDenominatorParams(bool Pending)
{
    const auto first = [this, Pending](const QString& Type) {
        OpenParamQuery(QryParam, Type, FHistoryDate, Pending);
        QryParam->First();
        return QryParam->Eof() ? QString() : QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString();
    };
    const QString g = first(QStringLiteral("G"));
    ApplyDenominatorParams(g, first(QStringLiteral("F")));
}

void TfrmRiskValueA::ApplyDenominatorParams(const QString& Denominator, const QString& ExposureSet)
{
    // The denominator goes first: for "4", cboAmountTypeChange empties the exposure combos and
    // would wipe a set selected before it.
    if (!Denominator.isEmpty()) {
        cboAmountType->SetValue(Denominator);
        cboAmountTypeChange();
    }
    if (ExposureSet.isEmpty())
        return;
    TKWQuery set;
    set.SetSyncReq(true);
    set.SetSQLText(QStringLiteral("select c_layer from ") +
                   (FHistoryDate ? QStringLiteral("THISRISKOPENSET") : QStringLiteral("TRISKOPENSET")) +
                   QStringLiteral(" where l_serial_no = ") + IdList(ExposureSet) +
                   (FHistoryDate ? QStringLiteral(" and l_date = ") + QString::number(FHistoryDate) : QString()));
    set.Open();
    // Only the set's serial number is stored with the rule, so its c_layer was looked up to give
    // the frame both values. If the set no longer exists, nothing is selected.
    if (!set.IsEmpty())
        RiskAssetValueFrame->SelectValue(set.Fields(0).AsString(), ExposureSet);
}

// Hides all four selectors and then shows the one for the mode, so at most one is open. An empty
// mode, or "0" while FormulaMode is off, opens none. The sum checkbox is enabled first because the
// mode chosen before may have locked it.
void TfrmRiskValueA::cboCtrlModeChange()
{
    for (QWidget* w : {Panel10, Panel11, pnlPnlAssetTypeInput, Panel12})
        w->hide();
    chbSumCTL->setEnabled(true);
    const QString mode = cboCtrlMode->GetValue();
    if (mode == kFormulaMode && FormulaMode) {
        pnlPnlAssetTypeInput->show();
        chbSumCTL->setChecked(true);
        chbSumCTL->setEnabled(false);
        // Formula mode drops the preselected denominator, and CheckRuleValues then insists on a
        // choice. When a saved rule is loaded, LoadParams puts the stored one back afterwards.
        if (!Panel18->isHidden())
            cboAmountType->setCurrentIndex(-1);
    } else if (mode == kStockMode) {
        Panel10->show();
    } else if (mode == kClassMode) {
        Panel11->show();
        if (RiskDefine.c_risk_type == QLatin1String("A")) {
            chbSumCTL->setChecked(false);
            chbSumCTL->setEnabled(false);
        }
    } else if (mode == kDimensionMode || mode == kDimensionsMode) {
        Panel12->show();
        // MultiSelect is set before the refresh, so that the frame is set up for the right kind of
        // choice. The empty arguments mean that no class or node is carried over from an earlier
        // mode.
        DimensionalityFrame->MultiSelect = mode == kDimensionsMode;
        RefreshDimensions(QString(), QString());
    }
}

// At levels "1" and "2" the dimensions follow the accounts, and the frame is given level "1" in
// both cases: level "2" with accounts 12 and 15 ticked calls Setup("1", "12,15", ...). Other
// levels pass their own key and the ticked groups. No tick at all is passed as "-1", the entry for
// all.
void TfrmRiskValueA::RefreshDimensions(const QString& ClassCode, const QString& Nodes)
{
    const QString level = cboCtrlLevel->GetValue();
    QString accounts;
    if (level == QLatin1String("1") || level == QLatin1String("2")) {
        accounts = ckcboFund->GetCheckedValues();
        DimensionalityFrame->Setup(QStringLiteral("1"), accounts.isEmpty() ? QStringLiteral("-1") : accounts, ClassCode,
                                   Nodes);
        return;
    }
    accounts = chkAsset->GetCheckedValues();
    DimensionalityFrame->Setup(level, accounts.isEmpty() ? QStringLiteral("-1") : accounts, ClassCode, Nodes);
}

bool TfrmRiskValueA::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusOut) {
        if (Watched == ckcboFund)
            ckcboFundExit();
        else if (Watched == chkAsset)
            chkAssetExit();
    }
    // The event is handed on in any case, so the boxes still deal with losing the focus
    // themselves.
    return TfrmRiskValueBase::eventFilter(Watched, Event);
}

// Reloads only if accounts were changed since the last time. The mark is cleared even while
// Panel12 is closed, and nothing is lost by that: cboCtrlModeChange reloads the dimensions when it
// opens the panel.
void TfrmRiskValueA::ckcboFundExit()
{
    if (!fundsChanged_)
        return;
    fundsChanged_ = false;
    const QString level = cboCtrlLevel->GetValue();
    if (!Panel12->isHidden() && (level == QLatin1String("1") || level == QLatin1String("2")))
        RefreshDimensions(QString(), QString());
}

// The counterpart for group levels, where chkAsset holds the groups. At level "2" it holds units,
// which RefreshDimensions does not use, so no reload is needed.
void TfrmRiskValueA::chkAssetExit()
{
    if (!unitsChanged_)
        return;
    unitsChanged_ = false;
    const QString level = cboCtrlLevel->GetValue();
    if (!Panel12->isHidden() && level != QLatin1String("1") && level != QLatin1String("2"))
        RefreshDimensions(QString(), QString());
}

// Rebuilds what depends on the level. Levels "1" and "2" list accounts, with the unit row added at
// "2"; any other level lists its groups in chkAsset and hides the account row. The old lists are
// emptied first, so saved choices have to be put back after this call.
void TfrmRiskValueA::cboCtrlLevelChange()
{
    SetCheckItems(ckcboFund, {});
    SetCheckItems(chkAsset, {});
    const QString level = cboCtrlLevel->GetValue();
    const QString item = LevelItem();
    QString kinds;
    if (level == QLatin1String("1") || level == QLatin1String("2")) {
        lblFund->setText(QStringLiteral("账户编号:"));
        Panel15->show();
        Panel17->show();
        Panel16->setVisible(level == QLatin1String("2"));
        lblAsset->setText(QStringLiteral("单元编号:"));
        SetCheckItems(ckcboFund, FundItems());
        FillFundControl(level, item);
        if (level == QLatin1String("1")) {
            lblFundControl->setText(QStringLiteral("账户控制:"));
            FillDenominators(RiskDefine.vc_denominators);
            kinds = QStringLiteral("01");
        } else {
            lblFundControl->setText(QStringLiteral("单元控制:"));
            ckcboFundChange();
            FillDenominators(RiskDefine.vc_assetlayer_deno);
            kinds = QStringLiteral("0");
        }
    } else if (!level.isEmpty()) {
        QStringList groups;
        FillGroupItems(groups, level);
        // For the level entry "3|组合|1" this puts "-1|公司所有组合|-1" in front, and the row label
        // becomes "组合编号:".
        groups.prepend(QStringLiteral("-1|公司所有") + Field(item, 1) + QStringLiteral("|-1"));
        SetCheckItems(chkAsset, groups);
        lblAsset->setText(Field(item, 1) + QStringLiteral("编号:"));
        Panel16->show();
        Panel17->show();
        Panel15->hide();
        // Field 2 tells what the groups consist of. It decides the label, the allowed denominators
        // and the exposure value types together, so these have to stay in step.
        const bool accounts = Field(item, 2) == QLatin1String("1");
        lblFundControl->setText(accounts ? QStringLiteral("账户控制:") : QStringLiteral("单元控制:"));
        FillDenominators(accounts ? RiskDefine.vc_denominators : RiskDefine.vc_assetlayer_deno);
        kinds = accounts ? QStringLiteral("01") : QStringLiteral("0");
        FillFundControl(level, item);
    }
    QStringList valueKinds;
    TRiskAssetValueFrame::FillValueTypes(kinds, valueKinds);
    SetComboItems(RiskAssetValueFrame->cboValueType, valueKinds);
    RiskAssetValueFrame->cboValueSerial->clear();
    cboFundControl->setCurrentIndex(cboFundControl->count() > 0 ? 0 : -1);
    // An open row with no denominator could not pass CheckRuleValues, so it is hidden. The row is
    // not reopened here; FormShow and ShowFixedMode do that. A single denominator is preselected
    // and locked.
    if (cboAmountType->count() == 0)
        Panel18->hide();
    cboAmountType->setEnabled(cboAmountType->count() > 1);
    cboAmountType->setCurrentIndex(cboAmountType->count() > 0 ? 0 : -1);
    cboAmountTypeChange();
    AdjustFormHeight();
}

// At level "1" a change of accounts sets the default priority and nothing else. At level "2" it
// rebuilds the unit list from the ticked accounts; with none ticked that list stays empty. A
// selection that CheckFundSelection refuses leaves the units untouched.
void TfrmRiskValueA::ckcboFundChange()
{
    fundsChanged_ = true;
    if (!CheckFundSelection(ckcboFund))
        return;
    const QString level = cboCtrlLevel->GetValue();
    if (level == QLatin1String("1")) {
        SetDefaultPriority(cboCtrlMode->GetValue(), ckcboFund->GetCheckedValues());
        return;
    }
    const QString funds = ckcboFund->GetCheckedValues();
    // Taken before the list is cleared and handed back once the new units are in, so adding an
    // account does not cost the user the units already ticked.
    const QString kept = chkAsset->GetCheckedValues();
    SetCheckItems(chkAsset, {});
    if (funds.isEmpty())
        return;
    QString ids = funds;
    // "-1" stands for all accounts and is replaced by the ids in the list: entries -1, 12 and 15
    // give "12,15". If "-1" is the only entry, ids is empty and the lookup below is skipped.
    if (IsCodeInList(QStringLiteral("-1"), funds)) {
        QStringList all;
        for (const QString& f : ckcboFund->Items())
            if (Field(f, 0) != QLatin1String("-1"))
                all << Field(f, 0);
        ids = all.join(QLatin1Char(','));
    }
    QStringList units{QStringLiteral("-1|所有单元|-1")};
    // If the lookup fails, its message is shown and the list still offers "所有单元".
    try {
        if (!ids.isEmpty())
            units << AssetItems(ids);
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
    }
    SetCheckItems(chkAsset, units);
    chkAsset->SetCheckedValues(kept);
}

void TfrmRiskValueA::chkAssetChange()
{
    unitsChanged_ = true;
    CheckAllItemAlone(chkAsset, QStringLiteral("-1"), QString());
}

// Opens the extra input a denominator needs: "4" shows the exposure frame with its combos reset,
// "f" shows the day count set back to 1, and the others show neither. While Panel18 is hidden both
// stay closed. Stored values have to be filled in after this call.
void TfrmRiskValueA::cboAmountTypeChange()
{
    pnlCmpDay->hide();
    const QString d = cboAmountType->GetValue();
    const bool shown = !Panel18->isHidden();
    if (shown && d == kExposureDenominator) {
        PanelAsset->show();
        RiskAssetValueFrame->cboValueType->setCurrentIndex(-1);
        RiskAssetValueFrame->cboValueSerial->clear();
    } else if (shown && d == kCompareDaysDenominator) {
        PanelAsset->hide();
        pnlCmpDay->show();
        edtComDay->setText(QStringLiteral("1"));
    } else {
        PanelAsset->hide();
    }
    AdjustFormHeight();
    CheckFormulaDenominator();
}

void TfrmRiskValueA::CheckFormulaDenominator()
{
    if (RiskDefine.c_risk_type != QLatin1String("B") || cboCtrlMode->GetValue() != kFormulaMode)
        return;
    const QString d = cboAmountType->GetValue();
    // contains() is true for an empty string, so the empty key must be turned away before the list
    // is tested. The test respects case: "F" is refused, "f" is not.
    if (d.isEmpty() || !QStringLiteral("DEFGV").contains(d))
        return;
    ShowInfoBox(QStringLiteral("当选择【控制方式】为'0-按计算公式时'，不能选择DEFGV类分母！"));
    // With the combo cleared, CheckRuleValues asks for a denominator again before the rule can be
    // saved.
    cboAmountType->setCurrentIndex(-1);
}

// Range "3" (非流通持仓) unticks and locks both boxes. Going back to another range unlocks them but
// does not bring the ticks back.
void TfrmRiskValueA::cboRangeChange()
{
    const bool untraded = cboRange->GetValue() == QLatin1String("3");
    for (QCheckBox* c : {chbRangeT, chbRangeI}) {
        if (untraded)
            c->setChecked(false);
        c->setEnabled(!untraded);
    }
}

void TfrmRiskValueA::ckcmbCCLXChange()
{
    CheckAllItemAlone(ckcmbCCLX, QStringLiteral("-1"), QString());
}

void TfrmRiskValueA::AssetTypeInputFramebtnChoiceClick()
{
    // Both settings have to be in place before btnChoiceClick opens the dialog. "p" is excluded
    // unless field 2 of the level entry is "2".
    AssetTypeInputFrame->ExcludedCalcs = Field(LevelItem(), 2) == QLatin1String("2") ? QString() : QStringLiteral("p");
    AssetTypeInputFrame->Categories = QStringLiteral("13");
    AssetTypeInputFrame->btnChoiceClick();
}

// A hidden row may still hold an old choice, so it is saved as an empty text, or as "0" for the
// fund control, and not by its content.
void TfrmRiskValueA::CollectValues()
{
    TfrmRiskValueBase::CollectValues();
    TRuleValues& v = RuleValues;
    v.c_risk_type = RiskDefine.c_risk_type;
    v.c_subtype = ValveKind == 3 ? QStringLiteral("2") : QStringLiteral("1");
    v.c_layer = cboCtrlLevel->GetValue();
    v.vc_fund_ids = Panel15->isHidden() ? QString() : ckcboFund->GetCheckedValues();
    v.vc_layer_ids = Panel16->isHidden() ? QString() : chkAsset->GetCheckedValues();
    v.c_fund_collect = Panel17->isHidden() ? QStringLiteral("0") : cboFundControl->GetValue();
    v.c_valve_type = QString::number(ValveKind);
    v.c_control_type = cboCtrlMode->GetValue();
    // Kinds 1 and 2 share one format and are both passed as 2; a ratio is passed as 3. The stored
    // c_valve_type keeps the real kind.
    FormatThresholds(ValveKind == 1 ? 2 : ValveKind);
}

// Reads the three threshold edits and their operators into RuleValues. Kind selects the format and
// need not equal ValveKind.
void TfrmRiskValueA::FormatThresholds(int Kind)
{
    TRuleValues& v = RuleValues;
    FormatThreshold(Kind, edtValue1, cboOperate1, v.en_valve1, v.c_valve1_operation);
    FormatThreshold(Kind, edtValue2, cboOperate2, v.en_valve2, v.c_valve2_operation);
    FormatThreshold(Kind, edtValue3, cboOperate3, v.en_valve3, v.c_valve3_operation);
}

// RuleValues.l_serial_no ties the row to its rule and is read at the time of the call, so it has
// to be set before any parameters are built.
void TfrmRiskValueA::AddParam(QStringList& Rows, const QString& Type, const QString& Value) const
{
    QString row;
    FormatParamInsert(RuleValues.l_serial_no, Type, Value, QStringLiteral("0"), QString(), row);
    Rows << row;
}

// Shows a form whose control mode is fixed. Of the mode row, range, position types, day count and
// selectors only Shown stays open, and a null Shown closes them all. Used in place of FormShow, it
// ends in the same base call. Quantity thresholds are labelled "股" here, where FormShow has "万股".
void TfrmRiskValueA::ShowFixedMode(const QString& Caption, const QString& SubTitle, QWidget* Shown)
{
    const bool ratio = ValveKind == 3;
    for (QWidget* w : {Panel13, Panel20, pnl21, pnlCmpDay, Panel10, Panel11, Panel12, pnlPnlAssetTypeInput})
        w->setVisible(w == Shown);
    chbSumCTL->setChecked(true);
    chbSumCTL->setEnabled(false);
    lblSubTitle->setText(SubTitle);
    const QString unit = ValveKind == 1   ? QStringLiteral("股")
                         : ValveKind == 2 ? QStringLiteral("万元")
                                          : QStringLiteral("%");
    for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
        hint->setText(unit);
    // An open row with an empty list would block saving in CheckRuleValues, so a ratio rule shows
    // it only if there is a denominator to choose.
    Panel18->setVisible(ratio && cboAmountType->count() > 0);
    const QString caption = Caption + (ratio ? QStringLiteral("（比例控制）") : QStringLiteral("（绝对控制）"));
    lblTitle->setText(caption);
    SetCaption(caption);
    pgcMain->setCurrentIndex(0);
    if (cboCompDir->currentIndex() < 0 && cboCompDir->count() > 0)
        cboCompDir->setCurrentIndex(0);
    if (cboFundControl->currentIndex() < 0 && cboFundControl->count() > 0)
        cboFundControl->setCurrentIndex(0);
    cboCompDir->setFocus();
    AdjustFormHeight();
    TfrmRiskValueBase::FormShow();
}

// Turns the selector of the current mode into insert text. ClassParams appends its rows directly,
// while the frames fill one string. If that string stays empty it adds nothing to the result,
// because SaveRuleParams joins the pieces without a separator.
void TfrmRiskValueA::SelectorParams(QStringList& Rows) const
{
    const QString& n = RuleValues.l_serial_no;
    const QString mode = cboCtrlMode->GetValue();
    QString frame;
    if (mode == kFormulaMode) {
        if (FormulaMode)
            AssetTypeInputFrame->BuildParamSql(n, frame);
    } else if (mode == kStockMode) {
        StockInputFrame->BuildParamSql(n, frame);
    } else if (mode == kDimensionMode || mode == kDimensionsMode) {
        DimensionalityFrame->BuildParamSql(n, frame);
    } else if (mode == kClassMode) {
        ClassParams(Rows);
    }
    Rows << frame;
}

// The multi-choice list writes one "C" row for each ticked class, the single-choice list one at
// most. LoadClasses reads these rows back.
void TfrmRiskValueA::ClassParams(QStringList& Rows) const
{
    if (!ListBoxStockType->isHidden()) {
        for (int i = 0; i < ListBoxStockType->count(); ++i)
            if (ListBoxStockType->Checked(i))
                AddParam(Rows, QStringLiteral("C"), Field(ListBoxStockType->item(i)->text(), 0));
    } else if (LBStockType->currentItem()) {
        AddParam(Rows, QStringLiteral("C"), Field(LBStockType->currentItem()->text(), 0));
    }
}

// Writes the key of the chosen set, which on loading goes through ApplyDenominatorParams.
void TfrmRiskValueA::ExposureParam(QStringList& Rows) const
{
    if (!PanelAsset->isHidden())
        AddParam(Rows, QStringLiteral("F"), Field(RiskAssetValueFrame->cboValueSerial->currentText(), 0));
}

// Writes what LoadParams reads, and the two must agree on the type keys: "G" denominator, "L"
// range, "F" exposure set, "1" day count, "Q" position type. Rows that are hidden write nothing,
// so loading has to cope with a missing type.
void TfrmRiskValueA::SaveRuleParams(QString& Out)
{
    QStringList rows;
    const auto add = [&](const QString& Type, const QString& Value) { AddParam(rows, Type, Value); };
    if (!Panel18->isHidden())
        add(QStringLiteral("G"), cboAmountType->GetValue());
    SelectorParams(rows);
    if (!Panel20->isHidden())
        add(QStringLiteral("L"), cboRange->GetValue());
    ExposureParam(rows);
    if (!pnlCmpDay->isHidden())
        add(QStringLiteral("1"), edtComDay->text().trimmed());
    // One row for each ticked type. SkipEmptyParts is needed because splitting an empty text would
    // otherwise give one blank value.
    if (!pnl21->isHidden())
        for (const QString& t : ckcmbCCLX->GetCheckedValues().split(QLatin1Char(','), Qt::SkipEmptyParts))
            add(QStringLiteral("Q"), t);
    rows << NetValueRows();
    // No separator is put between the pieces, so each one has to bring its own ending.
    Out = rows.join(QString());
}

// Returns false in every case, so a check can report and refuse in a single return statement.
// Focus may be null when no one control is to blame.
bool TfrmRiskValueA::Fail(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus)
        FocusOnPage(Focus);
    return false;
}

bool TfrmRiskValueA::CheckScopeChoice()
{
    // Messages use the row's present caption without its colon, so at a group level they name that
    // level. text() returns a copy, and the label on screen keeps its colon.
    const auto label = [](const QLabel* l) { return l->text().remove(QLatin1Char(':')); };
    const QString funds = ckcboFund->GetCheckedValues();
    const QString units = chkAsset->GetCheckedValues().trimmed();
    if (funds.size() >= kLongestIdText)
        return Fail(QStringLiteral("【") + label(lblFund) + QStringLiteral("】设置过长!"), ckcboFund);
    if (units.size() >= kLongestIdText)
        return Fail(UnitsTooLongText.isEmpty() ? QStringLiteral("【") + label(lblAsset) + QStringLiteral("】设置过长!")
                                               : UnitsTooLongText,
                    chkAsset);
    if (cboCtrlMode->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制方式】!"), cboCtrlMode);
    if (!Panel14->isHidden() && cboCtrlLevel->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制层次】!"), cboCtrlLevel);
    const auto choose = [](const QString& Name) { return QStringLiteral("请选择【") + Name + QStringLiteral("】!"); };
    if (!Panel15->isHidden() && funds.isEmpty())
        return Fail(choose(label(lblFund)), ckcboFund);
    if (!Panel16->isHidden() && units.isEmpty())
        return Fail(choose(label(lblAsset)), chkAsset);
    if (!Panel17->isHidden() && cboFundControl->GetValue().isEmpty())
        return Fail(choose(label(lblFundControl)), cboFundControl);
    return true;
}

// Mode "5" is not tested here; CheckDimensionChoice covers it, as both dimension modes open
// Panel12. For classes the test reads the list on display, the same one ClassParams saves from.
bool TfrmRiskValueA::CheckSelectorChoice()
{
    const QString mode = cboCtrlMode->GetValue();
    if (mode == kStockMode && StockInputFrame->StockList.isEmpty())
        return Fail(QStringLiteral("请选择【证券】!"), StockInputFrame->fmStockCode1);
    if (mode == kClassMode) {
        const bool multi = !ListBoxStockType->isHidden();
        if (multi ? GetCheckedKeys(ListBoxStockType).isEmpty() : LBStockType->currentItem() == nullptr)
            return Fail(QStringLiteral("请选择【证券类别】!"),
                        multi ? static_cast<QWidget*>(ListBoxStockType) : static_cast<QWidget*>(LBStockType));
    }
    if (mode == kDimensionMode && DimensionalityFrame->ChosenNodes().isEmpty())
        return Fail(QStringLiteral("请选择【控制维度】!"), DimensionalityFrame->cboDim);
    return true;
}

bool TfrmRiskValueA::CheckDimensionChoice()
{
    if (Panel12->isHidden())
        return true;
    if (DimensionalityFrame->ClassCode().isEmpty())
        return Fail(QStringLiteral("请选择【维度大类】!"), DimensionalityFrame->cboDimType);
    // The focus goes to the box the mode uses. The casts are needed because both branches of the
    // conditional must have one type.
    if (DimensionalityFrame->ChosenNodes().isEmpty())
        return Fail(QStringLiteral("请选择【控制维度】!"), DimensionalityFrame->MultiSelect
                                                               ? static_cast<QWidget*>(DimensionalityFrame->ckcboDim)
                                                               : static_cast<QWidget*>(DimensionalityFrame->cboDim));
    return true;
}

// Applies only while the exposure frame is open. Kind and set must both be chosen, and for kind
// "1" the accounts in scope are checked for a value in that set. End and Word let a caller adapt
// the messages; CheckRuleValues passes "!" and "账户".
bool TfrmRiskValueA::CheckExposureChoice(const QString& End, const QString& Word)
{
    if (PanelAsset->isHidden())
        return true;
    const QString kind = Field(RiskAssetValueFrame->cboValueType->currentText(), 0).trimmed();
    const QString set = Field(RiskAssetValueFrame->cboValueSerial->currentText(), 0);
    if (kind.isEmpty())
        return Fail(QStringLiteral("请选择【敞口类别】") + End, RiskAssetValueFrame->cboValueType);
    if (set.isEmpty())
        return Fail(QStringLiteral("请选择【敞口序号】") + End, RiskAssetValueFrame->cboValueSerial);
    if (kind != QLatin1String("1"))
        return true;
    QString missing;
    try {
        // Resolves the chosen level, accounts and units to the accounts behind them, then finds
        // those without a value. If the lookup throws, its message is shown and the rule is
        // refused.
        missing = GetFundsWithoutExposure(ResolveLayerFunds(cboCtrlLevel->GetValue(), ckcboFund->GetCheckedValues(),
                                                            chkAsset->GetCheckedValues().trimmed()),
                                          set);
    } catch (const KwError& e) {
        return Fail(e.message(), nullptr);
    }
    // Nothing is asked if no account is missing. Otherwise the user decides whether to go on
    // despite the gaps.
    return missing.isEmpty() ||
           ShowYesNoBox(1, QStringLiteral("以下") + Word + QStringLiteral("序号的敞口值未设置,是否继续?\r\n") + missing);
}

// The row belongs to Parent, and the label and Control to the row, so a Control made without a
// parent is owned from here on. The minimum label width lines up the controls of different rows,
// and the stretch gives Control the rest. Label may be null if the caption stays fixed.
QWidget* TfrmRiskValueA::CaptionRow(QWidget* Parent, const QString& Caption, QWidget* Control, QLabel** Label)
{
    auto* row = new QWidget(Parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, row);
    label->setMinimumWidth(90);
    Control->setParent(row);
    l->addWidget(label);
    l->addWidget(Control, 1);
    if (Label)
        *Label = label;
    return row;
}

// The index is set explicitly because QComboBox picks the first item by itself when an empty one
// is filled. With Current -1 nothing is selected.
void TfrmRiskValueA::FillCombo(QComboBox* Combo, const QStringList& Items, int Current)
{
    Combo->clear();
    Combo->addItems(Items);
    Combo->setCurrentIndex(Current);
}

// Apply runs inside the try, so a KwError it throws is reported just like one from the query. If
// reading fails, Apply is not called and the controls keep their state.
void TfrmRiskValueA::LoadParamType(const char* Type, bool Pending, const std::function<void(const QStringList&)>& Apply)
{
    try {
        Apply(ParamValues(*this, QString::fromLatin1(Type), Pending));
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("取风控参数SQL出错：") + QryParam->SQLText() + QStringLiteral("\r\n") + e.message(),
                       QStringLiteral("提示"));
    }
}

// Stops at the first failed test, so the user gets one message at a time. Optional rows are tested
// only while open, which means that a hidden row cannot block saving with an input the user does
// not see.
bool TfrmRiskValueA::CheckRuleValues()
{
    if (!TfrmRiskValueBase::CheckRuleValues() || !CheckScopeChoice())
        return false;
    const auto label = [](const QLabel* l) { return l->text().remove(QLatin1Char(':')); };
    const auto choose = [](const QString& Name) { return QStringLiteral("请选择【") + Name + QStringLiteral("】!"); };
    if (!pnl21->isHidden() && ckcmbCCLX->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【持仓类型】!"), ckcmbCCLX);
    if (!Panel18->isHidden() && cboAmountType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【分母类型】!"), cboAmountType);
    if (!CheckSelectorChoice())
        return false;
    if (!CheckExposureChoice(QStringLiteral("!"), QStringLiteral("账户")))
        return false;
    if (!Panel20->isHidden() && cboRange->GetValue().isEmpty())
        return Fail(choose(label(lblRange)), cboRange);
    if (!pnlPnlAssetTypeInput->isHidden() && !AssetTypeInputFrame->HasCountedItems())
        return Fail(QStringLiteral("请选择【资产类别】!"), AssetTypeInputFrame->btnChoice);
    if (!pnlCmpDay->isHidden() && edtComDay->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【比较天数】!"), edtComDay);
    return CheckDimensionChoice();
}

// Adds up the preferred heights of the open rows. Size hints can be had before the layout has run,
// when real heights are not yet right. The selector panels are left out, and a new row has to be
// added to this list to be counted.
int TfrmRiskValueA::GetExtraHeight()
{
    int height = 0;
    for (QWidget* w : {Panel13, Panel14, Panel15, Panel16, Panel17, pnl21, Panel20, Panel18, PanelAsset, pnlCmpDay})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return std::max(height, 0);
}

}  // namespace risk
