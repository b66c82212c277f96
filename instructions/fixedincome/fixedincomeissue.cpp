// The fixed-income form's confirm side: "确定" runs the checks of the whole instruction, the
// availability and the risk trial and issues it through the engine; "试算风险" runs the trial
// alone; the desk's "修改" loads an instruction into the form shown modally.

#include "instructions/fixedincome/fixedincomeinstrform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/confirmform.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/engine/instrissue.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrtexts.h"
#include "orders/services/instr/instrnotice.h"
#include "orders/services/risk/uriskinterface.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace instructions {

namespace {

// Section from which this form's operator settings are read: the full-price target switch, the
// risk focus and the two success-hint keys.
const QString kSection = QStringLiteral("Fixed_Instr");

// The availability messages label T as pledging and U as returning a pledge. Neither carries
// accrued interest, so FillInstruction and RunRiskTrial send 0 for it.
bool IsPledge(const QString& Direction)
{
    return Direction == QLatin1String("T") || Direction == QLatin1String("U");
}

// Operator text that is not a number becomes 0, because that is what toInt returns on failure.
int CurrentOperator()
{
    QString op;
    GetOperatorNo(op);
    return op.toInt();
}

// Packs a date as yyyymmdd, so 5 March 2024 gives 20240000 + 300 + 5 = 20240305. Packed dates
// compare in calendar order and can be set against FBeginDate directly.
int DateOf(const QDate& D)
{
    return D.year() * 10000 + D.month() * 100 + D.day();
}

QString Money(double V)
{
    return FormatFloatMask(V, u"#,##0.00");
}

}  // namespace

// Reads the target from the input that the chosen type points at. Ratios are typed in percent and
// kept as fractions, so 12.5 in the ratio input returns 0.125. A type without an input here
// returns 0.
double TFixedIncomeInstrForm::GetTargetValue() const
{
    switch (cboTargetType->GetValue().toInt()) {
    case 1:
        return edtAmount->GetAsFloat();
    case 2:
        return edtBalance->GetAsFloat();
    case 6:
    case 8:
        return edtRatio->GetAsFloat() / 100;
    default:
        return 0;
    }
}

// Inverse of GetTargetValue. The target type must be set first, because it picks the input to
// write; a type without an input leaves the form unchanged.
void TFixedIncomeInstrForm::SetTargetValue(double Value)
{
    const int type = cboTargetType->GetValue().toInt();
    TKwEdit* edit = type == 1 ? edtAmount : type == 2 ? edtBalance : type == 6 || type == 8 ? edtRatio : nullptr;
    if (!edit)
        return;
    // A fraction of 0.125 is written as 12.5. Fifteen significant digits avoid the six-digit
    // rounding of the default format, yet hide binary noise from the multiplication.
    edit->setText(QString::number(edit == edtRatio ? Value * 100 : Value, 'g', 15));
    edtAmountValidate(edit);
}

// Copies the inputs into the head and its single line, for a new instruction and for a
// modification alike. CheckInstrAvailability must have run before, since the two judge flags
// written here carry the answer the user gave there. Each call draws a new sequence number, so
// call it once per issue attempt.
void TFixedIncomeInstrForm::FillInstruction(IN_DIRECT& Head, IN_DAILYSTOCK& Line)
{
    const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
    const bool netPriced = FNetPriceTrade == QLatin1String("1");
    Head.l_temp_no = GetSequenceNextVal(QStringLiteral("SEQGENERAL"));
    // The picker's value has the counterparty number before the first bar, so 12|ABC yields 12. An
    // empty picker leaves the head's default.
    const QString rival = bcTradeRival->GetValue();
    if (!rival.isEmpty())
        Head.l_trade_rival_no = rival.section(QLatin1Char('|'), 0, 0).toInt();
    if (!BcTradeOp->isHidden() && !BcTradeOp->GetValue().isEmpty())
        Head.l_operator_no = BcTradeOp->GetValue().toInt();
    // A modification names the instruction and modify index it was loaded with, plus who changes
    // it and why. For a new instruction these fields keep their defaults.
    if (FModifying) {
        Head.l_daily_instruction_no = FDailyInstructionNo;
        Head.l_index_daily_modify = FIndexDailyModify;
        Head.vc_modify_reason = FModifyReason;
        Head.l_modify_operator = CurrentOperator();
        Head.c_first_settle_type = QStringLiteral(" ");
        Head.c_second_settle_type = QStringLiteral(" ");
    }
    Head.l_fund_id = bcFund->GetAsInteger();
    Head.l_basecombi_id = BcCombi->GetAsInteger();
    Head.c_entrust_restrict = FModifying ? FEntrustRestrict : QStringLiteral("1");
    Head.c_instruction_type = QStringLiteral("1");
    // A restricted instruction ("4") keeps the target it was loaded with.
    if (FModifying && FEntrustRestrict == QLatin1String("4")) {
        Head.c_target_type = FOrigTargetType;
        Head.en_target_value = FOrigTargetValue;
    } else {
        Head.c_target_type = cboTargetType->GetValue();
        Head.en_target_value = GetTargetValue();
    }
    Head.l_begin_time = FBeginTime;
    Head.l_end_time = FEndTime;
    Head.c_instruction_level = QStringLiteral("0");
    Head.l_direct_operator = CurrentOperator();
    Head.vc_summary = edtSummary->text();
    Head.l_settle_speed = FClearSpeed;
    Head.c_busin_class = QStringLiteral("I");
    Head.l_begin_date = FBeginDate;
    Head.l_end_date = DateOf(kwEnddate->date());
    // Both flags are true at the start of a confirm and turn false when the user accepts a
    // shortage, so the waiver travels with the instruction.
    Head.c_judge_availablebalance = FJudgeBalance ? QStringLiteral("1") : QStringLiteral("0");
    Head.c_judge_availableamount = FJudgeAmount ? QStringLiteral("1") : QStringLiteral("0");

    Line.vc_inter_code = code;
    Line.c_entrust_direction = direction;
    // The cast drops a fraction, so 1000.7 is sent as 1000. The recomputed balance below
    // multiplies this whole number, so the amount has to be set first.
    Line.l_amount = double(qint64(edtAmount->GetAsFloat()));
    Line.en_balance = edtBalance->GetAsFloat();
    // With the operator's full-price setting on, the typed balance of a net-priced security is
    // replaced by the amount times GetFactPrice.
    if (netPriced && OperatorSetting(kSection, QStringLiteral("FullPriceTargetValue"), QString()) == QLatin1String("1"))
        Line.en_balance = Line.l_amount * GetFactPrice(code, direction, edtPrice->GetAsFloat());
    // Net-priced securities send the net price, the others the full price.
    // LoadInstructionForModify puts the stored price back into the matching input.
    Line.en_price1 = netPriced ? edtPrice->GetAsFloat() : edtFullprice->GetAsFloat();
    // A new instruction with no price above 0 gets price type 5, which the confirmation list shows
    // as a market price. A modification keeps type 1 whatever its price.
    Line.c_price_type = !FModifying && !FloatGreater(Line.en_price1, 0) ? QStringLiteral("5") : QStringLiteral("1");
    Line.c_invest_type = FModifying || GetSystemParameter(40301, false).toBool() ? bcInvestType->GetValue()
                                                                                 : QStringLiteral("1");
    Line.l_basecombi_id = Head.l_basecombi_id;
    Line.l_fund_id = Head.l_fund_id;
    Line.c_market_no = FMarket;
    Line.en_interest = IsPledge(direction) ? 0 : FRealInterest;
    // The yield is typed in percent, so 3.25 is sent as 0.0325.
    Line.en_profit_ratio = IsPledge(direction) ? 0 : edtBondYield->GetAsFloat() / 100;
    // isVisibleTo asks whether the panel would show once the form does, so the answer does not
    // depend on the form itself being on screen.
    if (pnlEngageNo->isVisibleTo(this) && !edtEngageNo->text().trimmed().isEmpty())
        Line.vc_engaged_no = edtEngageNo->text().trimmed();
}

// Compares the money and position the instruction needs with what the form holds as available.
// Returns true when there is enough or when the user accepts a shortage that may be overridden.
// Accepting also turns off the matching judge flags, so this has to run before FillInstruction.
bool TFixedIncomeInstrForm::CheckInstrAvailability(double Value)
{
    const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
    QString cashType, amountType;
    TInstrEnable e = EnableRequest(cashType, amountType);
    // ControlTypes tells which checks apply: '1' for cash, '2' for position. The request's figures
    // are filled in just for the checks that do.
    const QString kinds = e.ControlTypes;
    const bool cash = kinds.contains(QLatin1Char('1')), position = kinds.contains(QLatin1Char('2'));
    if (cash) {
        e.Balance = Value;
        e.EnableBalance = cashType == QLatin1String("0") ? FEnableT0Balance : FEnableTnBalance;
        e.CashControlType = cashType;
    }
    if (position) {
        e.Amount = edtAmount->GetAsFloat();
        e.EnableAmount = amountType == QLatin1String("0") ? FAvailableAmount : FAvailableTnAmount;
        e.AmountControlType = amountType;
    }
    bool ran = false;
    try {
        // An exception counts as a check that did not run. The user is told and the confirm stops,
        // so nothing is issued on an unanswered check.
        ran = CheckSingleInstrEnable(QStringLiteral("2"), e);
    } catch (const std::exception&) {
        ran = false;
    }
    if (!ran) {
        ShowMessageBox(QStringLiteral("检查可用失败！"), QStringLiteral("提示"));
        return false;
    }
    if (e.Status == 0)
        return true;
    // With both checks in force the headline ends up with the position's label, while the detail
    // lists the cash figures and the position figures.
    QString label, detail;
    if (cash) {
        label = QStringLiteral("可用金额");
        detail = QStringLiteral("\r\n") +
                 (FloatEqual(FNetPriceInterest, 0) ? QStringLiteral("指令金额") : QStringLiteral("指令全价金额")) +
                 QStringLiteral("：") + Money(e.Balance) + QStringLiteral("，可用金额：") + Money(e.EnableBalance);
    }
    if (position) {
        label = direction == QLatin1String("U")   ? QStringLiteral("可转回数量")
                : direction == QLatin1String("T") ? QStringLiteral("可质押数量")
                                                  : QStringLiteral("可用数量");
        detail += QStringLiteral("\r\n指令数量：") + Money(e.Amount) + QStringLiteral("，") + label + QStringLiteral("：") +
                  Money(e.EnableAmount);
    }
    // Status 2 is a warning the user may override; any other nonzero status refuses the operation
    // outright.
    if (e.Status == 2) {
        if (!ShowYesNoBox(1, label + QStringLiteral("不足，是否继续当前操作？") + QStringLiteral("\r\n") + detail))
            return false;
        // A waiver covers just the kinds that were checked, so accepting a cash-only warning
        // leaves the position judgement on.
        if (cash)
            FJudgeBalance = false;
        if (position)
            FJudgeAmount = false;
        return true;
    }
    ShowMessageBox(label + QStringLiteral("不足，不允许当前操作！") + QStringLiteral("\r\n") + detail,
                   QStringLiteral("提示"));
    return false;
}

// Sends the inputs as they stand to the risk trial and returns its verdict. It reads the form
// rather than a filled instruction, so it can run before FillInstruction; during a confirm a false
// result stops the issue.
bool TFixedIncomeInstrForm::RunRiskTrial()
{
    const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
    const bool netPriced = FNetPriceTrade == QLatin1String("1");
    orders::IN_RISK r;
    r.c_risk_type = QStringLiteral("2");
    r.l_fund_id = bcFund->GetAsInteger();
    // A combination absent from the cache leaves the unit id at its default, and the trial is
    // still called.
    if (const RCombi* c = cache::Combi(BcCombi->GetAsInteger()))
        r.l_asset_id = c->AssetId;
    r.l_basecombi_id = BcCombi->GetAsInteger();
    r.c_preinstruction_flag = QStringLiteral("0");
    r.l_daily_instruction_no = FDailyInstructionNo;
    r.l_index_daily_modify = FIndexDailyModify;
    r.l_daily_maxamount = 0;
    r.vc_inter_code = code;
    r.c_entrust_direction = direction;
    r.l_amount = edtAmount->GetAsFloat();
    r.en_price = netPriced ? edtPrice->GetAsFloat() : edtFullprice->GetAsFloat();
    r.en_interest = IsPledge(direction) ? 0 : FRealInterest;
    r.en_balance = edtBalance->GetAsFloat();
    if (netPriced && OperatorSetting(kSection, QStringLiteral("FullPriceTargetValue"), QString()) == QLatin1String("1"))
        r.en_balance = r.l_amount * edtPrice->GetAsFloat();
    r.vc_stockholder_id = QStringLiteral(" ");
    r.l_operator_no = CurrentOperator();
    r.l_iswrite = 0;
    r.c_businflag = QStringLiteral("0");
    r.l_currency_date = 0;
    r.l_backcurrency_date = 0;
    r.l_temp_no = GetSequenceNextVal(QStringLiteral("SEQGENERAL"));
    r.l_begin_date = FBeginDate;
    r.l_end_date = DateOf(kwEnddate->date());
    r.c_invest_type = bcInvestType->GetValue();
    // An empty counterparty gives 0 here, because empty text does not convert to a number.
    r.l_rival_id = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).toInt();
    r.c_busin_class = QStringLiteral("I");
    r.c_risk_influence_flag = QStringLiteral("0");
    QString target;
    // The trial receives the type that GetStockTargetType returns, not the picker's own key.
    GetStockTargetType(target, QStringLiteral("1"), QStringLiteral("1"), cboTargetType->GetValue());
    r.c_stock_target_type = target;
    return CallRiskTrial(r);
}

// Issues the filled instruction for both paths. Results 0 and 1 count as done and get the
// follow-up call; other results may show an error and go back to the caller. HintKey names the
// operator setting that decides whether success is announced.
int TFixedIncomeInstrForm::IssueThroughEngine(IN_DIRECT& Head, IN_DAILYSTOCK& Line, const QString& HintKey)
{
    OUT_INSTRUCTION result;
    const bool hint = IsParamOne(OperatorSetting(kSection, HintKey, QString()));
    const int focus = OperatorSetting(kSection, QStringLiteral("RiskBtnFocus"), QStringLiteral("1")).toInt();
    // The engine gets a pointer to the caller's line, which therefore has to stay alive until the
    // call returns.
    const int rc = SingleInstrDirect(Head, {&Line}, {}, result,
                                     {.ShowSuccess = hint, .Owner = edtSummary, .RiskFocus = focus});
    if (rc == 0 || rc == 1) {
        AfterInstrDirect(result.l_daily_instruction_no, result.l_index_daily_modify, Head.l_fund_id, Head.l_basecombi_id,
                         QString(), 0, 0);
        // The notice goes out for a new instruction with result 0; result 1 and modifications skip
        // it.
        if (rc == 0 && !FModifying) {
            try {
                orders::SendInstructionNotice(result.l_daily_instruction_no, QStringLiteral("I"));
            } catch (const std::exception&) {
                // a notice that cannot go out does not undo the issue
            }
        }
        return rc;
    }
    // -101: the call itself failed and the engine has shown why; a modify still says it failed.
    if (FModifying) {
        if (result.ErrCode != 0)
            ShowErrorBox(QStringLiteral("指令修改失败\r\n") + result.ErrMsg);
    } else if (result.ErrCode != 0 && result.ErrCode != -101) {
        ShowErrorBox(QStringLiteral("指令下达失败\r\n") + result.ErrMsg);
    }
    return rc;
}

// Issues a new instruction in steps that can each stop it: the same-security check, the user's
// confirmation, then the engine. A false result makes btnYesClick keep the inputs, so they can be
// corrected and sent again.
bool TFixedIncomeInstrForm::SendNewInstruction()
{
    IN_DIRECT head;
    IN_DAILYSTOCK line;
    FillInstruction(head, line);
    if (!CheckSameStockInstr(head.l_fund_id, head.l_basecombi_id, QStringLiteral("I"), line.c_entrust_direction,
                             line.vc_inter_code))
        return false;
    QString fund, unit, stockCode, stockName;
    fund = cache::FundName(head.l_fund_id);
    // A combination or security absent from the cache leaves its lines in the list blank and does
    // not stop the issue.
    if (const RCombi* c = cache::Combi(head.l_basecombi_id))
        unit = AssetName(QString::number(c->AssetId), TNameFallback::Nobody);
    if (const RStockinfo* s = cache::Stock(line.vc_inter_code)) {
        stockCode = GbkDecode(s->ReportCode);
        stockName = GbkDecode(s->Name);
    }
    // The list is built from the filled line, not from the inputs, so the user confirms what will
    // be sent, including the whole-number amount and a recomputed balance. A price of 0 reads as
    // market price, an amount or balance of 0 as unlimited.
    const QStringList lines{
        QStringLiteral("账    户:") + fund,
        QStringLiteral("单    元:") + unit,
        QStringLiteral("证券代码:") + stockCode,
        QStringLiteral("证券名称:") + stockName,
        QStringLiteral("委托方向:") + DirectionName(line.c_market_no, line.c_entrust_direction, TNameFallback::Code),
        QStringLiteral("指令价格:") +
            (FloatGreater(line.en_price1, 0) ? FormatFloatMask(line.en_price1, u"#,##0.000") : QStringLiteral("市价")),
        QStringLiteral("指令数量:") +
            (FloatGreater(line.l_amount, 0) ? FormatFloatMask(line.l_amount, u"#,##0") : QStringLiteral("不限")),
        QStringLiteral("指令金额:") + (FloatGreater(line.en_balance, 0) ? Money(line.en_balance) : QStringLiteral("不限"))};
    if (!ShowConfirmForm(lines))
        return false;
    const int rc = IssueThroughEngine(head, line, QStringLiteral("DirectHint"));
    return rc == 0 || rc == 1;
}

// Skips the same-security check and the confirmation list that a new instruction goes through.
// Success closes the dialog as accepted, which makes ModifyFixedIncomeInstruction return true; a
// failure leaves it open for another attempt.
void TFixedIncomeInstrForm::SendInstructionModify()
{
    IN_DIRECT head;
    IN_DAILYSTOCK line;
    FillInstruction(head, line);
    const int rc = IssueThroughEngine(head, line, QStringLiteral("ModifyHint"));
    if (rc == 0 || rc == 1)
        accept();
}

// Checks run in a fixed order: times, deadline, price, market, price range, availability,
// investment type, risk trial. The first refusal ends the click without issuing or resetting the
// form.
void TFixedIncomeInstrForm::btnYesClick()
{
    try {
        // An earlier click may have waived a shortage and then stopped at a later check, so both
        // judgements are switched on again before this attempt.
        FJudgeBalance = FJudgeAmount = true;
        // The risk trial is part of confirming when parameter 60192 is "1", which is also the
        // fallback passed here.
        FRiskOnConfirm = GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1");
        const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
        const int fund = bcFund->GetAsInteger();
        const int endDate = DateOf(kwEnddate->date());
        // Times are compared just when the instruction begins and ends on the same day, and equal
        // times are refused too. With a later end date, an end time below the begin time is
        // legitimate.
        if (endDate == FBeginDate && FEndTime <= FBeginTime) {
            ShowMessageBox(QStringLiteral("指令结束时间不能小于等于指令开始时间。"), QStringLiteral("提示"));
            return;
        }
        if (CheckBondTradeDeadline(code, endDate))
            return;
        // A day instruction begins and ends on the fund's business date. Its price is validated
        // again here; other instructions skip that step.
        const bool dayInstruction = endDate == FBeginDate && GetFundBusinessDate(fund) == FBeginDate;
        if (dayInstruction) {
            edtPrice->ResetValidation();
            if (!edtPriceValidate()) {
                edtPrice->setFocus();
                return;
            }
        }
        // The first call is told whether the price is missing, meaning not above 0. The
        // closed-market test runs only if that call does not refuse.
        if (RefuseMarketPrice(!FloatGreater(edtPrice->GetAsFloat(), 0), edtPrice) || RefuseOnClosedMarket(dayInstruction))
            return;
        const double net = edtPrice->GetAsFloat();
        if (!CheckOperatorPriceRange(CurrentOperator(), fund, code, net))
            return;
        // For a net-priced security the money needed includes interest: outside kind class 3, 1000
        // sheets at 99 with interest of 1.5 need 1000 * (99 + 1.5) = 100500. A price of 0 is
        // replaced by the one from GetFactPrice. Securities that are not net-priced use the
        // balance input instead.
        const double p = GetStockKindClass(code) == 3 ? 100 : FloatEqual(net, 0) ? GetFactPrice(code, direction, 0) : net;
        const double value = FNetPriceTrade == QLatin1String("1") ? edtAmount->GetAsFloat() * (p + FNetPriceInterest)
                                                                  : edtBalance->GetAsFloat();
        if (!CheckInstrAvailability(value)) {
            FocusAmountInput();
            return;
        }
        if (!CheckSaleInvestType(QString(), 1))
            return;
        if (FRiskOnConfirm && !RunRiskTrial())
            return;
        if (!FModifying) {
            if (SendNewInstruction()) {
                ResetInstrInputs();
                ClearLabeledEdits(pnlInfoPanel);
            }
        } else {
            SendInstructionModify();
        }
        FJudgeBalance = FJudgeAmount = true;
    } catch (const std::exception& e) {
        // Exceptions end here, since Qt does not support letting one escape from a handler into
        // its event loop.
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Empties the form for the next instruction but keeps what the user has locked, then puts the
// focus on an input that is still open.
void TFixedIncomeInstrForm::ResetInstrInputs()
{
    const auto writable = [this](TBaseControl* Picker, QPushButton* Lock) {
        return Picker->isVisibleTo(this) && Picker->isEnabled() && !Picker->ReadOnly() && !IsLocked(Lock);
    };
    const bool codeLocked = IsLocked(sbLockStockCode) || BcStockCode->ReadOnly();
    const bool directionLocked = IsLocked(sbLockEntrustDir) || fmEntrustDirection->ReadOnly();
    const bool fundWritable = writable(bcFund, sbLockAccount), assetWritable = writable(bcAsset, sbLockAsset);
    // When security and direction are both locked, the account and unit are kept as well, even if
    // their own locks are off.
    if (!(codeLocked && directionLocked)) {
        // This object lives to the end of the block, so the account and unit handlers called below
        // run within its scope.
        TChain chain(chaining_);
        // The account leads the tab order, so it is emptied and its list refilled.
        if (fundWritable) {
            bcFund->SetValue(QString());
            bcFund->RefreshItems();
            // The refill's first account brings its markets and counterparties.
            if (!bcFund->GetValue().isEmpty())
                bcFundChange();
        } else {
            bcFund->ResetValidation();
        }
        if (assetWritable) {
            bcAsset->SetValue(QString());
            // The unit list depends on the account. It is refilled when the account was left alone
            // or when its own refill produced one; with an emptied account the unit stays empty.
            if (!fundWritable || !bcFund->GetValue().isEmpty()) {
                bcAsset->FundIds = bcFund->GetValue();
                bcAsset->RefreshItems();
                if (!bcAsset->Items().isEmpty())
                    bcAsset->SetItemIndex(0);
            }
            bcAsset->ResetValidation();
            bcAssetValidate();
        }
        if (!codeLocked) {
            BcStockCode->Clear();
            BcStockCode->ResetValidation();
        }
        fmEntrustDirection->ResetValidation();
    }
    if (!bcTradeRival->ReadOnly())
        bcTradeRival->SetValue(QString());
    FOptionFlag = QStringLiteral("1");
    for (TKwEdit* e : {edtPrice, edtRealPrice, edtAmount, edtParAmount, edtParAmount2, edtParAmount3, edtRatio, edtFullprice,
                       edtBondYield, edtBalance})
        e->clear();
    LayoutPriceInputs(false);
    if (pnlEngageNo->isVisibleTo(this))
        edtEngageNo->clear();
    if (!IsLocked(sbSummary))
        edtSummary->clear();
    for (QLabel* l :
         {lbledtCurrentAmount, lbledtAvailableAmount, lbledtAvailableBalance, lbledtCanBuyAmount, lbledtUncirculatedAmount,
          lbledtInvestPrice, lbledtEntrustedAmount, lbledtDealedAmount, lbledtFundAsset, lbledtAssetAsset, lbledtCombiAsset})
        l->clear();
    for (auto& row : lblRatio)
        for (QLabel* l : row)
            l->setText(QStringLiteral("0.000"));
    // The stored figures are reset together with the ratio texts, so an old holding does not carry
    // over into the next instruction.
    FRatioHoldAmount = FRatioUnfinishedAmount = FRatioInstrAmount = 0;
    MirrorAmountLabels();
    // Tries the inputs in turn and stops at the first one open to the user; the yield input takes
    // the focus when none before it can.
    if (fundWritable)
        bcFund->setFocus();
    else if (assetWritable)
        bcAsset->setFocus();
    else if (writable(bcInvestType, sbLockInvestType))
        bcInvestType->setFocus();
    else if (!codeLocked)
        BcStockCode->setFocus();
    else if (!directionLocked)
        fmEntrustDirection->setFocus();
    else if (edtPrice->isVisibleTo(this) && !edtPrice->isReadOnly() && edtPrice->isEnabled())
        edtPrice->setFocus();
    else if (edtFullprice->isVisibleTo(this) && !edtFullprice->isReadOnly())
        edtFullprice->setFocus();
    else
        edtBondYield->setFocus();
}

// The figures of a pane (labels named "lbledt...") and of the panels inside it.
void TFixedIncomeInstrForm::ClearLabeledEdits(QWidget* Panel)
{
    // A null pane is ignored. The recursion goes down through TPanel children alone, so labels in
    // other kinds of container keep their text.
    if (!Panel)
        return;
    for (QObject* child : Panel->children()) {
        if (auto* label = qobject_cast<QLabel*>(child); label && label->objectName().startsWith(QLatin1String("lbledt")))
            label->clear();
        else if (auto* panel = qobject_cast<TPanel*>(child))
            ClearLabeledEdits(panel);
    }
}

// The first amount input that is shown and writable gets the focus. If there is none, the focus
// stays where it is.
void TFixedIncomeInstrForm::FocusAmountInput()
{
    for (TKwEdit* e : {edtAmount, edtParAmount, edtParAmount2, edtParAmount3, edtBalance})
        if (e->isVisible() && !e->isReadOnly()) {
            e->setFocus();
            return;
        }
}

// Fills the form from a stored instruction and locks what identifies it. The handlers are called
// by hand in a set order, because later steps rely on earlier ones: the counterparty list comes
// with the account, and the target needs the prices. After a false result the form may be
// part-filled and should not be shown.
bool TFixedIncomeInstrForm::LoadInstructionForModify(int DailyInstructionNo, int IndexDailyModify, const QString& Reason)
{
    FDailyInstructionNo = DailyInstructionNo;
    FIndexDailyModify = IndexDailyModify;
    FModifyReason = Reason;
    setWindowTitle(QStringLiteral("固定收益平台指令修改"));
    // Set before the handlers below are called, so they run with the form already in its modify
    // state.
    FModifying = true;
    TKWQuery q(this);
    try {
        OpenInstructionForModify(q, DailyInstructionNo, IndexDailyModify);
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("查询指令错误。"), QStringLiteral("提示"));
        return false;
    }
    if (q.IsEmpty()) {
        ShowMessageBox(QStringLiteral("不存在的指令"), QStringLiteral("提示"));
        return false;
    }
    q.First();
    // Trimming removes padding around stored codes, which would otherwise break the exact
    // comparisons further down.
    const auto text = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString().trimmed(); };
    const auto number = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsFloat(); };
    FEntrustRestrict = text("c_entrust_restrict");
    FDealtAmount = qint64(number("l_total_deal_amount"));
    FDealtBalance = number("en_total_deal_balance");
    FEntrustedAmount = number("l_total_entrust_amount");
    FEntrustedBalance = number("en_total_entrust_balance");
    lbledtDealedAmount->setText(FormatFloatMask(double(FDealtAmount), u"###,##0"));
    lbledtEntrustedAmount->setText(FormatFloatMask(FEntrustedAmount, u"###,##0"));
    lbledtDealedBalance->setText(FormatFloatMask(FDealtBalance, u"###,##0.00"));
    lbledtEntrustedBalance->setText(FormatFloatMask(FEntrustedBalance, u"###,##0.00"));
    {
        QString kind;
        GetStockTargetType(kind, QStringLiteral("1"), FEntrustRestrict, text("c_target_type"));
        ShowDoneLabels(true, kind);
    }
    // The account, unit, investment type, security and direction name the instruction.
    bcFund->SetValue(text("l_fund_id"));
    bcFundChange();
    bcFund->SetReadOnly(true);
    sbLockAccount->hide();
    BcCombi->SetValue(text("l_basecombi_id"));
    BcCombi->setEnabled(false);
    // The unit comes from the combination's cache record. Its handler runs next even when no
    // record was found.
    if (const RCombi* c = cache::Combi(text("l_basecombi_id").toInt()))
        bcAsset->SetValue(QString::number(c->AssetId));
    bcAssetValidate();
    bcAsset->SetReadOnly(true);
    sbLockAsset->hide();
    bcInvestType->SetValue(text("c_invest_type"));
    bcInvestType->SetReadOnly(true);
    sbLockInvestType->hide();
    BcStockCode->ResetValidation();
    BcStockCode->SetInterCode(text("vc_inter_code"));
    BcStockCode->SetReadOnly(true);
    sbLockStockCode->hide();
    // A security that its handler refuses ends the load, and the dialog is then not shown; the
    // direction below is treated alike.
    if (!BcStockCodeValidate())
        return false;
    fmEntrustDirection->ResetValidation();
    fmEntrustDirection->SetValue(text("c_entrust_direction"));
    fmEntrustDirection->SetReadOnly(true);
    sbLockEntrustDir->hide();
    if (!fmEntrustDirectionValidate())
        return false;
    // Picks the entry whose number before the bar equals the stored one; with no match the
    // counterparty stays empty. The picker is hidden afterwards, but FillInstruction still reads
    // it.
    bcTradeRival->SetValue(QString());
    for (const QString& item : bcTradeRival->Items())
        if (item.section(QLatin1Char('|'), 0, 0) == text("l_trade_rival_no"))
            bcTradeRival->SetValue(item);
    bcTradeRival->hide();
    if (lblTradeRival)
        lblTradeRival->hide();
    const QString netFlag = BondNetPriceFlag(text("vc_inter_code"));
    const double price = number("en_price1");
    // The stored price returns to the input it belongs to: the net price for flag "1", the full
    // price otherwise.
    if (netFlag != QLatin1String("1")) {
        edtFullprice->setText(QString::number(price, 'f', 3));
        edtFullPriceValidate();
    } else {
        edtPrice->setText(QString::number(price, 'f', 3));
        edtPriceValidate();
    }
    FDealExecuteStatus = text("c_deal_execute_status");
    edtPriceValidate();
    // Kept so that FillInstruction can send an instruction restricted as "4" with its stored
    // target instead of the one shown.
    FOrigTargetType = text("c_target_type");
    FOrigTargetValue = number("en_target_value");
    TLoadedInstruction loaded;
    loaded.InstructionNo = q.FieldByName(QStringLiteral("l_instruction_no")).AsInteger();
    loaded.EntrustRestrict = FEntrustRestrict;
    loaded.TargetType = FOrigTargetType;
    loaded.TargetValue = FOrigTargetValue;
    loaded.Amount = number("l_amount");
    loaded.Balance = number("en_balance");
    // Both prices come from the inputs, not from the record, so the price has to be set and
    // validated by this point.
    loaded.NetPrice = edtPrice->GetAsFloat();
    loaded.FullPrice = edtFullprice->GetAsFloat();
    loaded.AccruedInterest = FAccruedInterest;
    loaded.Bond = FAssetClass == QLatin1String("3");
    loaded.FullPriceTarget = OperatorSetting(kSection, QStringLiteral("FullPriceTargetValue"), QString()) ==
                             QLatin1String("1");
    loaded.NetPriceTrade = FNetPriceTrade == QLatin1String("1");
    // The type and value to show can differ from the stored ones; the rule function decides both.
    const TLoadedTarget target = FixedLoadedTarget(loaded);
    const QString type = target.Type;
    const double v = target.Value;
    // A loaded instruction may carry the ratio target its unit's asset is divided by.
    cboTargetType->RefreshItems();
    cboTargetType->SetItems(OfferedTargetTypes(cboTargetType->Items(), true));
    cboTargetType->SetValue(type);
    // The type and its handler come before the value, because SetTargetValue looks at the type to
    // pick its input.
    cboTargetTypeChange();
    SetTargetValue(v);
    cboTargetType->SetReadOnly(true);
    sbTargetType->hide();
    if (!BcTradeOp->isHidden()) {
        BcTradeOp->SetValue(text("l_operator_no"));
        BcTradeOp->SetReadOnly(true);
    }
    sbOpNo->hide();
    FBeginTime = q.FieldByName(QStringLiteral("l_begin_time")).AsInteger();
    FEndTime = q.FieldByName(QStringLiteral("l_end_time")).AsInteger();
    FBeginDate = q.FieldByName(QStringLiteral("l_begin_date")).AsInteger();
    FEndDate = q.FieldByName(QStringLiteral("l_end_date")).AsInteger();
    edtSummary->setText(text("vc_summary"));
    // The stored number needs eight digits to parse: 20240305 becomes 5 March 2024. btnYesClick
    // reads the end date from this control but the begin date from FBeginDate.
    kwEnddate->setDate(QDate::fromString(QString::number(FEndDate), QStringLiteral("yyyyMMdd")));
    btnno->setText(QStringLiteral("取消"));
    return true;
}

// Runs the form modally for one stored instruction. Returns true once the modification has been
// issued; a failed load or a cancelled dialog returns false.
bool ModifyFixedIncomeInstruction(int DailyInstructionNo, int IndexDailyModify, QWidget* Owner, const QString& BusinClass,
                                  const QString& Reason)
{
    // The form has a Qt parent as well as this pointer. Deleting it here removes it from the
    // parent's children, so it is not deleted twice.
    std::unique_ptr<TFixedIncomeInstrForm> form(new TFixedIncomeInstrForm(Owner, BusinClass));
    // Qt::Dialog makes the form a window of its own even though it has a parent.
    form->setWindowFlags(Qt::Dialog);
    if (!form->LoadInstructionForModify(DailyInstructionNo, IndexDailyModify, Reason))
        return false;
    return form->exec() == QDialog::Accepted;
}

}  // namespace instructions
