/*
 * Runs the dialog page for a rule on trading in the same or the opposite direction. FormCreate
 * fills the lists, LoadRuleDetail reads the stored rows into the fields, CheckRuleValues tests
 * them and SaveRuleParams writes them under the same row types. Control mode and markets depend on
 * each other: mode "4" accepts a few markets only, and both change handlers enforce this, the side
 * changed last giving way. Fund control limits the pardon count in a similar way.
 */
#include "risk/rules/frmrisknovaluej.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/riskchoices.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace risk {

namespace {

// Number of the system parameter that, when it is "1", makes cboCtrlLevelChange add the accounts
// of other systems.
constexpr int kOtherSystemAccounts = 51101;
// Key width given to the account list once those accounts have been added to it.
constexpr int kWideAccountKey = 50;
const QString kUnfilledCrossing = QStringLiteral("4");
// The markets whose unfilled orders the crossing check can see.
const QString kCrossingMarkets = QStringLiteral(",0,1,2,7,");

// Puts commas round each key so that whole keys are compared: "1" becomes ",1," and is found,
// while "12" becomes ",12," and is not. The text "1,5" gives true because of the 5; an empty text
// gives false.
bool MarketsOutsideCrossing(const QString& Markets)
{
    for (const QString& m : Markets.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!kCrossingMarkets.contains(QLatin1Char(',') + m.trimmed() + QLatin1Char(',')))
            return true;
    return false;
}

// Shared by the mode handler and the market handler, so the user reads the same words whichever
// field caused the clash.
void RefuseCrossingMarkets()
{
    ShowMessageBox(QStringLiteral("控制模式选择\"挂单部分不允许买价>=卖价\"时,市场代码只能选择0、1、2、7四类!"),
                   QStringLiteral("提示"));
}

}  // namespace

TfrmRiskNoValueJ::TfrmRiskNoValueJ(QWidget* owner) : TfrmRiskSwitchScope(owner)
{
    setObjectName(QStringLiteral("frmRiskNoValueJ"));
    BothFundControls = true;
    kwchckcmbTZLX = new Tkwcheckcombo;
    kwchckcmbTZLX->setObjectName(QStringLiteral("kwchckcmbTZLX"));
    cboCheckMode = new TKwComboBox;
    cboCheckMode->setObjectName(QStringLiteral("cboCheckMode"));
    edtAllowOppositeTradeTime = new TKwEdit;
    edtAllowOppositeTradeTime->setObjectName(QStringLiteral("edtAllowOppositeTradeTime"));
    edtAllowOppositeTradeTime->SetKind(TKwEditKind::keNumeric);
    edtAllowOppositeTradeTime->SetNumericPrec(0);
    edtAllowOppositeTradeTime->SetMin(0);
    edtAllowOppositeTradeTime->SetMax(1000000000);
    edtAllowOppositeTradeTime->setText(QStringLiteral("0"));
    ckcboMarket = new Tkwcheckcombo;
    ckcboMarket->setObjectName(QStringLiteral("ckcboMarket"));
    // Each AddRow call names the panel made just before it, so these calls must keep their order;
    // moved up, a call would pass a pointer that is not set yet.
    pnlTZLX = AddRow("pnlTZLX", QStringLiteral("投资类型:"), kwchckcmbTZLX, Panel17);
    pnlCheckMode = AddRow("pnlCheckMode", QStringLiteral("控制模式:"), cboCheckMode, pnlTZLX);
    pnlAllowOpposite = AddRow("pnlAllowOpposite", QStringLiteral("赦免次数:"), edtAllowOppositeTradeTime, pnlCheckMode);
    // The edit keeps its value while its row is hidden: LoadRuleDetail fills it and SaveRuleParams
    // writes it.
    pnlAllowOpposite->hide();
    pnlMarket = AddRow("pnlMarket", QStringLiteral("市场代码:"), ckcboMarket, pnlAllowOpposite);
    chbShowInfo = new QCheckBox(QStringLiteral("提示具体反向信息"), tsCondition);
    chbShowInfo->setObjectName(QStringLiteral("chbShowInfo"));
    chbShowInfo->setChecked(true);
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    // The check box is no AddRow panel, so it is inserted by position, right below the market row.
    page->insertWidget(page->indexOf(pnlMarket) + 1, chbShowInfo);

    // QComboBox sends activated for a user's choice and not for a change made by code.
    // LoadRuleDetail therefore calls cboCheckModeChange itself.
    connect(cboCheckMode, &QComboBox::activated, this, [this] { cboCheckModeChange(); });
    connect(ckcboMarket, &Tkwcheckcombo::OnChange, this, [this] { ckcboMarketChange(); });
    connect(cboFundControl, &QComboBox::activated, this, [this] { cboFundControlChange(); });
    connect(kwchckcmbTZLX, &Tkwcheckcombo::OnChange, this, [this] { kwchckcmbTZLXChange(); });
    connect(edtAllowOppositeTradeTime, &QLineEdit::editingFinished, this, [this] { edtAllowOppositeTradeTimeExit(); });
}

void TfrmRiskNoValueJ::FormCreate()
{
    TfrmRiskSwitchScope::FormCreate();
    FMinHeight = 581;
    FBaseHeight = 318;
    // The keys go from 3 to 5, since this rule offers no stock pool entry. LoadRuleDetail relies
    // on 3 and 5 being the dimension modes.
    FillCombo(cboCtrlMode, {QStringLiteral("1|按证券控制"), QStringLiteral("2|按证券类别控制"),
                            QStringLiteral("3|按维度控制"), QStringLiteral("5|按多维度控制")});
    FillCombo(cboCheckMode, {QStringLiteral("0|不做控制"), QStringLiteral("1|不能有买有卖"),
                             QStringLiteral("2|不允许买价>=卖价"), QStringLiteral("3|已成委托\\指令不形成反向交易"),
                             QStringLiteral("4|未成部分不允许买价>=卖价"), QStringLiteral("5|同向控制")});
    ckcboMarket->SetItems(MarketItems());
    ckcboMarket->SetHaveSplitChar(1);
    // Markets start at "0"; a stored rule replaces this when its "I" rows are loaded.
    ckcboMarket->setText(QStringLiteral("0"));
    kwchckcmbTZLX->SetItems(InvestTypeItems());
    kwchckcmbTZLX->SetHaveSplitChar(1);
}

void TfrmRiskNoValueJ::FormShow()
{
    ShowSwitch(QStringLiteral("同向反向控制"), QStringLiteral("设置同向反向风险的控制参数"));
    // Falls back to the first entry, "0|不做控制", when no mode has been set.
    if (cboCheckMode->currentIndex() < 0 && cboCheckMode->count() > 0)
        cboCheckMode->setCurrentIndex(0);
}

void TfrmRiskNoValueJ::cboCtrlLevelChange()
{
    TfrmRiskSwitchScope::cboCtrlLevelChange();
    // Other systems' accounts are added at level "1" and with the system parameter at "1". The
    // default passed for the parameter is an empty string, which does not equal "1", so an unset
    // parameter leaves the list as it is.
    if (cboCtrlLevel->GetValue() != QLatin1String("1") ||
        GetSystemParameter(kOtherSystemAccounts, QString()).toString() != QLatin1String("1"))
        return;
    // Works on a copy of the items: the accounts are appended to it and the list is handed back
    // through SetItems. Without that call the control would keep its old items.
    QStringList accounts = ckcboFund->Items();
    FillOtherSystemAccounts(accounts);
    ckcboFund->ValueWidth = kWideAccountKey;
    ckcboFund->SetItems(accounts);
    ckcboFund->SetHaveSplitChar(1);
}

void TfrmRiskNoValueJ::LoadRuleDetail(bool Pending)
{
    TfrmRiskSwitchScope::LoadRuleDetail(Pending);
    if (!FIsNew || FFromTemplate) {
        // A company class of four characters stands for the custom classes ("A").
        const QString mode = cboCtrlMode->GetValue();
        if ((mode == QLatin1String("3") || mode == QLatin1String("5")) && DimensionalityFrame->ClassCode().size() == 4)
            RefreshDimensions(QStringLiteral("A"), DimensionalityFrame->ChosenNodes());
        LoadParamType("1", Pending, [this](const QStringList& v) {
            if (!v.isEmpty())
                cboCheckMode->SetValue(v.front());
        });
        // A rule without a "2" row loads with the box unticked, whereas a new rule keeps the tick
        // set in the constructor.
        LoadParamType("2", Pending, [this](const QStringList& v) {
            chbShowInfo->setChecked(!v.isEmpty() && v.front() == QLatin1String("1"));
        });
        LoadParamType("I", Pending, [this](const QStringList& v) { ckcboMarket->setText(v.join(QLatin1Char(','))); });
        LoadParamType("H", Pending, [this](const QStringList& v) { LoadInvestTypes(kwchckcmbTZLX, v); });
        // Fills the hidden edit, so that saving a loaded rule does not replace its count with "0".
        LoadParamType("6", Pending, [this](const QStringList& v) {
            if (!v.isEmpty())
                edtAllowOppositeTradeTime->setText(v.front());
        });
    } else {
        // A new rule gets a starting investment type here; its other fields keep what the
        // constructor and FormCreate set.
        kwchckcmbTZLX->setText(QStringLiteral("0"));
    }
    // Called after the loads, so that it judges the stored mode and markets together and then sets
    // the height.
    cboCheckModeChange();
}

void TfrmRiskNoValueJ::cboCheckModeChange()
{
    // With mode "4" and markets "1,5" the user gets the message and the mode goes back to the
    // first entry, or to none in an empty list. The change is made by code, so it does not send
    // activated and run this handler again.
    if (cboCheckMode->GetValue() == kUnfilledCrossing && MarketsOutsideCrossing(ckcboMarket->text())) {
        RefuseCrossingMarkets();
        cboCheckMode->setCurrentIndex(cboCheckMode->count() > 0 ? 0 : -1);
    }
    pnlAllowOpposite->hide();
    AdjustFormHeight();
}

void TfrmRiskNoValueJ::ckcboMarketChange()
{
    // A choice that the first test has refused skips the crossing test, so one change brings up
    // one message.
    if (RefuseAllMarketsWithOthers(ckcboMarket, QStringLiteral("!")))
        return;
    // Here the markets give way and the mode stays. An empty text holds no market outside the
    // crossing list, so a repeated change signal would pass this test.
    if (cboCheckMode->GetValue() == kUnfilledCrossing && MarketsOutsideCrossing(ckcboMarket->text())) {
        RefuseCrossingMarkets();
        ckcboMarket->setText(QString());
    }
}

void TfrmRiskNoValueJ::cboFundControlChange()
{
    if (cboFundControl->GetValue() == QLatin1String("1"))
        edtAllowOppositeTradeTimeValidate();
}

void TfrmRiskNoValueJ::edtAllowOppositeTradeTimeValidate()
{
    // The reset applies when fund control is "1" and the count is neither empty nor "0": a count
    // of "3" brings up the message and becomes "0".
    const QString count = edtAllowOppositeTradeTime->text().trimmed();
    if (count.isEmpty() || count == QLatin1String("0") || cboFundControl->GetValue() != QLatin1String("1"))
        return;
    ShowMessageBox(cboFundControl->currentText() + QStringLiteral("不允许设置赦免次数，即赦免次数只能为0!"),
                   QStringLiteral("提示"));
    edtAllowOppositeTradeTime->setText(QStringLiteral("0"));
}

void TfrmRiskNoValueJ::edtAllowOppositeTradeTimeExit()
{
    // An emptied field becomes "0" when the user leaves it.
    if (edtAllowOppositeTradeTime->text().trimmed().isEmpty())
        edtAllowOppositeTradeTime->setText(QStringLiteral("0"));
}

void TfrmRiskNoValueJ::kwchckcmbTZLXChange()
{
    CheckInvestTypeSelection(kwchckcmbTZLX);
}

bool TfrmRiskNoValueJ::CheckRuleValues()
{
    if (!TfrmRiskBase::CheckRuleValues() || !CheckScopeChoice())
        return false;
    const QString markets = ckcboMarket->text().trimmed();
    // A row the user can't see is not demanded; the investment type below is treated alike.
    if (!pnlMarket->isHidden() && markets.isEmpty())
        return Fail(QStringLiteral("请选择【市场代码】!"), ckcboMarket);
    if (cboCheckMode->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【反向模式】!"), cboCheckMode);
    if (!CheckSelectorChoice())
        return false;
    if (!pnlTZLX->isHidden() && kwchckcmbTZLX->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【投资类型】！"), kwchckcmbTZLX);
    // These markets are a matter for confirmation, not an error, and the question is left out
    // while chbRangeI is ticked. Commas round the text make whole keys match, so "5" is found as
    // ",5,". Markets 5 and 6 are tested before 0, so "0,5" asks the first question alone.
    // Answering no stops the save.
    if (!chbRangeI->isChecked()) {
        const QString enclosed = QLatin1Char(',') + markets + QLatin1Char(',');
        QString question;
        if (enclosed.contains(QLatin1String(",5,")) || enclosed.contains(QLatin1String(",6,")))
            question = QStringLiteral("市场代码5-银行间、6-场外交易端不控制同向反向,是否继续?");
        else if (enclosed.contains(QLatin1String(",0,")))
            question = QStringLiteral("市场代码0-所有市场包含的银行间、场外交易端不控制同向反向,是否继续?");
        if (!question.isEmpty() && !ShowYesNoBox(1, question))
            return false;
    }
    return CheckDimensionChoice();
}

void TfrmRiskNoValueJ::SaveRuleParams(QString& Out)
{
    QStringList rows;
    AddParam(rows, QStringLiteral("1"), cboCheckMode->GetValue());
    // Written for an unticked box too, so the stored rule states the choice outright.
    AddParam(rows, QStringLiteral("2"), chbShowInfo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString& type : KeysUpToEmpty(kwchckcmbTZLX->text()))
        AddParam(rows, QStringLiteral("H"), type);
    for (const QString& market : KeysUpToEmpty(ckcboMarket->text()))
        AddParam(rows, QStringLiteral("I"), market);
    SelectorParams(rows);
    // The count the rule holds is kept (the hidden edit carries it); new rules hold "0".
    const QString count = edtAllowOppositeTradeTime->text().trimmed();
    AddParam(rows, QStringLiteral("6"), count.isEmpty() ? QStringLiteral("0") : count);
    rows << NetValueRows();
    Out = rows.join(QString());
}

int TfrmRiskNoValueJ::GetExtraHeight()
{
    int height = 0;
    // The cast gives all list entries the type QWidget*; with a QCheckBox* among them the compiler
    // could not deduce the type of the braced list. The pardon row is left out because it stays
    // hidden.
    for (QWidget* w :
         {Panel13, Panel14, Panel15, Panel16, Panel17, pnlCheckMode, pnlMarket, static_cast<QWidget*>(chbShowInfo), pnlTZLX})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
