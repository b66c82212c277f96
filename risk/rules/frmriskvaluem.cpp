/*
 * Edits a counterparty credit rule and turns its choices into typed parameter rows and back.
 * cboRivalCtrl is the switch at the centre: it shows either the rating row or the counterparty
 * row, and checking and saving go by the visible one, so its change handler has to run after its
 * value is set in code. FormShow supplies a default control type and settles labels and height,
 * and CollectValues adjusts the subtype. LoadConditionParams and SaveRuleParams share the type
 * codes, so a code has to change in both.
 */
#include "risk/rules/frmriskvaluem.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace risk {

namespace {

constexpr int kRatings = 110001;
const QString kByCounterparty = QStringLiteral("1");

// Every counterparty, then the active ones of the back office by number.
QStringList CounterpartyItems()
{
    QStringList items{QStringLiteral("0|所有对手")};
    TKWQuery rivals;
    rivals.SetSyncReq(true);
    rivals.SetSQLText(QStringLiteral("select l_rival_id, vc_rival_name from ttraderival where c_status = '1' order by "
                                     "l_rival_id"));
    // Rows read before a failure are kept along with the fixed "0" entry, so after the message the
    // form still opens with at least that choice.
    try {
        rivals.Open();
        for (rivals.First(); !rivals.Eof(); rivals.Next())
            items << rivals.Fields(0).AsString() + QLatin1Char('|') + rivals.Fields(1).AsString();
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("取交易对手出错：") + e.message());
    }
    return items;
}

}  // namespace

TfrmRiskValueM::TfrmRiskValueM(QWidget* owner) : TfrmRiskValueTransit(owner)
{
    setObjectName(QStringLiteral("frmRiskValueM"));
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    cboCtrlType = named(new TKwComboBox, "cboCtrlType");
    AddRow(Panel18, "pnlCtrlType", QStringLiteral("控制类型:"), cboCtrlType);
    cboRivalCtrl = named(new TKwComboBox, "cboRivalCtrl");
    AddRow(Panel18, "pnlRivalCtrl", QStringLiteral("对手控制:"), cboRivalCtrl);
    ckcboRivalAppraise = named(new Tkwcheckcombo, "ckcboRivalAppraise");
    pnlRivalAppraise = AddRow(Panel18, "pnlRivalAppraise", QStringLiteral("对手评级:"), ckcboRivalAppraise);
    ckcboRival = named(new Tkwcheckcombo, "ckcboRival");
    pnlRival = AddRow(Panel18, "pnlRival", QStringLiteral("交易对手:"), ckcboRival);
    ckcboBoundCtrl = named(new Tkwcheckcombo, "ckcboBoundCtrl");
    AddRow(Panel18, "pnlBoundCtrl", QStringLiteral("控制范围:"), ckcboBoundCtrl);
    chkBankCtrl = named(new QCheckBox(QStringLiteral("银行类按总行控制")), "chkBankCtrl");
    pnlBank = AddRow(pnlCmpDay, "pnlBank", QString(), chkBankCtrl);
    pnlRival->hide();

    connect(cboCtrlType, &QComboBox::activated, this, [this] { cboCtrlTypeChange(); });
    connect(cboFundControl, &QComboBox::activated, this, [this] { cboFundControlChange(); });
    connect(cboRivalCtrl, &QComboBox::activated, this, [this] { cboRivalCtrlChange(); });
    connect(ckcboRival, &Tkwcheckcombo::OnChange, this, [this] { ckcboRivalChange(); });
    connect(ckcboRivalAppraise, &Tkwcheckcombo::OnChange, this, [this] { ckcboRivalAppraiseChange(); });
}

void TfrmRiskValueM::FormCreate()
{
    TfrmRiskValueTransit::FormCreate();
    FMinHeight = 626;
    FBaseHeight = 416;
    QStringList ratings;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(ratings, kRatings);
    ratings.prepend(QStringLiteral("-1|所有评级"));
    ckcboRivalAppraise->SetItems(ratings);
    ckcboRivalAppraise->SetHaveSplitChar(1);
    ckcboRival->SetItems(CounterpartyItems());
    ckcboRival->SetHaveSplitChar(1);
    cboCtrlType->clear();
    cboCtrlType->addItems({QStringLiteral("1|单笔"), QStringLiteral("2|当日"), QStringLiteral("3|所有在途")});
    cboCtrlType->setCurrentIndex(-1);
    ckcboBoundCtrl->SetItems({QStringLiteral("1|未交割的债券买卖"), QStringLiteral("2|未购回交割的融资回购"),
                              QStringLiteral("3|未购回交割的融券回购"), QStringLiteral("4|协议存款"),
                              QStringLiteral("5|次级债务"), QStringLiteral("6|定期存款"), QStringLiteral("7|通知存款")});
    ckcboBoundCtrl->SetHaveSplitChar(1);
    cboRivalCtrl->clear();
    cboRivalCtrl->addItems({QStringLiteral("1|按交易对手控制"), QStringLiteral("2|按对手评级控制")});
    cboRivalCtrl->SetValue(QStringLiteral("2"));
    // Setting the combo in code does not emit activated, so the handler is called by hand to bring
    // the two rows in line with the value.
    cboRivalCtrlChange();
}

void TfrmRiskValueM::FormShow()
{
    const bool absolute = RiskDefine.c_subtype == QLatin1String("1");
    ShowFixedMode(QStringLiteral("交易对手信用额度控制"), QStringLiteral("设置交易对手授信额度风险的控制参数"), nullptr);
    // Counted amounts (kind 1) keep the 10,000s label and the denominator row.
    if (ValveKind == 1) {
        for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
            hint->setText(QStringLiteral("万元"));
        Panel18->setVisible(cboAmountType->count() > 0);
        lblTitle->setText(QStringLiteral("交易对手信用额度控制"));
        SetCaption(lblTitle->text());
    } else if (ValveKind == 2 && !absolute) {
        lblTitle->setText(QStringLiteral("交易对手信用额度控制"));
        SetCaption(lblTitle->text());
    }
    chbSumCTL->setEnabled(false);
    // A combo still at the -1 from FormCreate gets "3", everything in transit; a loaded value
    // stays. The default has to be in place before cboCtrlTypeChange passes the combo on.
    if (cboCtrlType->currentIndex() < 0)
        cboCtrlType->SetValue(QStringLiteral("3"));
    cboCtrlTypeChange();
    cboRivalCtrlChange();
    AdjustFormHeight();
}

void TfrmRiskValueM::LoadConditionParams(bool Pending)
{
    ckcboBoundCtrl->SetCheckedValues(ParamValues(QStringLiteral("3"), Pending).join(QLatin1Char(',')));
    // The fund control comes from RuleValues and not from a parameter row, so RuleValues has to be
    // filled before this runs.
    cboFundControl->SetValue(RuleValues.c_fund_collect);
    if (const QStringList t = ParamValues(QStringLiteral("2"), Pending); !t.isEmpty())
        cboCtrlType->SetValue(t.front());
    LoadDenominatorParams(Pending);
    if (const QStringList r = ParamValues(QStringLiteral("5"), Pending); !r.isEmpty())
        cboRivalCtrl->SetValue(r.front());
    cboRivalCtrlChange();
    ckcboRivalAppraise->SetCheckedValues(ParamValues(QStringLiteral("1"), Pending).join(QLatin1Char(',')));
    ckcboRival->SetCheckedValues(ParamValues(QStringLiteral("4"), Pending).join(QLatin1Char(',')));
    const QStringList bank = ParamValues(QStringLiteral("6"), Pending);
    // Here "1" is the one value that ticks the box; a missing row or anything else leaves it
    // unticked.
    chkBankCtrl->setChecked(!bank.isEmpty() && bank.front() == QLatin1String("1"));
}

void TfrmRiskValueM::cboCtrlTypeChange()
{
    ControlTypeChanged(cboCtrlType);
}

void TfrmRiskValueM::cboFundControlChange()
{
    FundControlChanged(cboCtrlType);
}

// Hiding a row does not clear its list. Ticks made in one mode come back when the user switches
// away and returns, but a save in the other mode leaves them out.
void TfrmRiskValueM::cboRivalCtrlChange()
{
    const bool byCounterparty = cboRivalCtrl->GetValue() == kByCounterparty;
    pnlRival->setVisible(byCounterparty);
    pnlRivalAppraise->setVisible(!byCounterparty);
    AdjustFormHeight();
}

void TfrmRiskValueM::ckcboRivalChange()
{
    const QString text = ckcboRival->GetCheckedValues();
    // Counterparty numbers such as 10 contain the digit 0, so a plain search for that character
    // would take them for the "0" entry.
    if (IsNotAlone(text, QStringLiteral("0"), QStringLiteral(","))) {
        ShowMessageBox(QStringLiteral("\"所有对手\"选项只能单独使用,不能和其它选项一起选择!"));
        ckcboRival->SetCheckedValues(QStringLiteral("0"));
    }
}

void TfrmRiskValueM::ckcboRivalAppraiseChange()
{
    const QString text = ckcboRivalAppraise->GetCheckedValues();
    if (text.contains(QLatin1String("-1")) && text.size() > 3) {
        ShowMessageBox(QStringLiteral("\"所有评级\"评级选项只能单独使用,不能和其它评级一起选择!"));
        ckcboRivalAppraise->SetCheckedValues(QStringLiteral("-1"));
    }
}

// The base collects first so that the subtype set here stands: with definition subtype "1" the
// collected value is kept, with any other it becomes "0".
void TfrmRiskValueM::CollectValues()
{
    TfrmRiskValueTransit::CollectValues();
    if (RiskDefine.c_subtype != QLatin1String("1"))
        RuleValues.c_subtype = QStringLiteral("0");
}

bool TfrmRiskValueM::CheckRuleValues()
{
    if (!TfrmRiskValueBase::CheckRuleValues() || !CheckScope())
        return false;
    if (ckcboBoundCtrl->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【控制范围】！"), ckcboBoundCtrl);
    // The two rows exclude each other, so one of these two tests applies, and an empty list in the
    // hidden row does not block saving.
    if (!pnlRivalAppraise->isHidden() && ckcboRivalAppraise->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【对手评级】！"), ckcboRivalAppraise);
    if (!pnlRival->isHidden() && ckcboRival->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【交易对手】！"), ckcboRival);
    return CheckDenominatorAndExposure();
}

// One row is written per ticked key. In rating mode with ratings 1 and 2 ticked, the rows include
// type 5 with 2, type 1 with 1 and type 1 with 2, and none of type 4; loading joins the type 1
// rows to "1,2" again.
void TfrmRiskValueM::SaveRuleParams(QString& Out)
{
    QStringList rows;
    const auto add = [&](const char* Type, const QString& Value) { AddParam(rows, QString::fromLatin1(Type), Value); };
    if (!Panel18->isHidden())
        add("G", cboAmountType->GetValue());
    add("5", cboRivalCtrl->GetValue());
    if (!pnlRivalAppraise->isHidden())
        for (const QString& r : CheckedKeys(ckcboRivalAppraise))
            add("1", r);
    if (!pnlRival->isHidden())
        for (const QString& r : CheckedKeys(ckcboRival))
            add("4", r);
    add("2", cboCtrlType->GetValue());
    for (const QString& s : CheckedKeys(ckcboBoundCtrl))
        add("3", s);
    // section takes the part before the first bar, so an item shown as "key|name" is stored as its
    // key; text without a bar is stored whole.
    if (!PanelAsset->isHidden())
        add("F", RiskAssetValueFrame->cboValueSerial->currentText().section(QLatin1Char('|'), 0, 0));
    add("6", chkBankCtrl->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Joined with nothing in between, so any separator has to be part of the rows that AddParam
    // builds.
    Out = rows.join(QString());
}

}  // namespace risk
