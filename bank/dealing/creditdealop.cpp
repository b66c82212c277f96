/*
 * Confirms interbank credit lending and borrowing deals: a modal dialog loads one instruction or a
 * stored deal, lets the amount and related terms be entered, and decides whether the deal may go
 * through. LoadInstruction fills the edits, and accepting a changed amount runs the unit, credit
 * and tolerance checks before repayment and fees are recalculated. Amounts travel in 万元, repayment
 * and interest are in 元, and credit limits are in 亿元, so most formulas carry a factor of 10000.
 * Mode "1" confirms a new deal and mode "2" reviews one, and several checks run in only one of
 * them. The counterparty lookup must precede the credit checks, because it fills the rows they
 * read.
 */
#include "bank/dealing/creditdealop.h"

#include "bank/dealing/bankquota.h"
#include "bank/frame/dealgrid.h"
#include "bank/frame/dealopkit.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/sendcmdimplement.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace bank {

namespace cache = instructions::cache;
using namespace dealop;

// Takes the amount in 万元 and the rate in percent, and returns principal plus simple interest in 元
// on a 360-day year. For example, 1000 at 3.6 for 7 days gives 10,000,000 + 7,000 = 10,007,000.
// Nothing is rounded here; callers round when they show the figure.
double CreditBackBalance(double Amount, double Rate, int Days)
{
    return Amount * 10000 + Amount * 10000 * Rate / 100 * Days / 360;
}

// Returns the question to put to the user, or an empty string when there is nothing to ask. An
// empty list asks about limits that are not maintained, a single row is worded as the company's,
// and with two rows the company's date is ignored even if it has passed.
QString CreditLimitQuestion(const QList<TCreditLimitRow>& Rows, const QString& FundName, int BusinessDate)
{
    // The limit here is an expiry date held as a number, not an amount. Zero or less never counts
    // as expired, and a limit equal to the business date is still valid on that day.
    const auto expired = [&](const TCreditLimitRow& r) { return r.CreditLimit > 0 && r.CreditLimit < BusinessDate; };
    if (Rows.size() == 2) {
        // The fund's own row decides; the company's stands behind it.
        const TCreditLimitRow& own = Rows[0].FundId != -1 ? Rows[0] : Rows[1];
        return expired(own)
                   ? QStringLiteral("【") + FundName + QStringLiteral("】对该交易对手的授信额度已经到期，是否继续？")
                   : QString();
    }
    if (Rows.size() == 1)
        return expired(Rows[0]) ? QStringLiteral("【全公司】对该交易对手的授信额度已经到期，是否继续？") : QString();
    return QStringLiteral("该交易对手的授信额度没有维护，是否继续？");
}

// Amount is in 万元 but Limit is in 亿元, so the amount is scaled down before they are compared. With
// 15000 against 1.2, 1.5 exceeds 1.2: style "1" shows 1.5 and 1.2 亿元, any other style shows 15,000
// and 12,000 万元. An empty result means the limit holds.
QString CreditOverLimitQuestion(double Amount, double Limit, const QString& Style)
{
    const double yi = Amount / 10000;
    if (!FloatGreater(yi, Limit))
        return QString();
    if (Style == QLatin1String("1"))
        return QStringLiteral("拆借金额(") + QString::number(yi) + QStringLiteral("亿元)超过了交易对手的授信额度(") +
               QString::number(Limit) + QStringLiteral("亿元)，是否继续？");
    return QStringLiteral("拆借金额(") + GroupedNumber(Amount, 0) + QStringLiteral("万元)超过了交易对手的授信额度(") +
           GroupedNumber(Limit * 10000, 0) + QStringLiteral("万元)，是否继续？");
}

namespace {
// These values are matched to the members of TDealOpKind by position, so a change to that type's
// member order must be repeated here.
const TDealOpKind kCreditDeal{QStringLiteral("Z"),
                              "首次结算日",
                              "到期还款日",
                              "拆借利率",
                              "当前信用拆借指令交易确认的成交金额为0！",
                              "4",
                              "1",
                              true,
                              true};
}  // namespace

// The quota frame is created inside setupUi, so its business class can only be set afterwards.
// BalanceStyle is trimmed because later code compares it exactly with "1", the style that works in
// 亿元.
TfrmCreditDealOp::TfrmCreditDealOp(QWidget* Parent, const QString& Mode_) : TDealOpBase(Parent, Mode_, kCreditDeal)
{
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("BankBalanceInputStype"), QStringLiteral("0"),
                     BalanceStyle);
    BalanceStyle = BalanceStyle.trimmed();
    setupUi();
    fmBankQuota->SetQuotaBusinessClass(QStringLiteral("Z"));
    InitMode();
}

void TfrmCreditDealOp::setupUi()
{
    QVBoxLayout* col = BeginLayout("frmCreditDealOp", QStringLiteral("确认信用拆借"),
                                   QStringLiteral("确认信用拆借拆入拆出的详细信息"));
    TFieldGrid fields(AddGrid(col), Client());
    const auto place = [&fields](const char* Caption, QWidget* W, const char* Unit = nullptr) {
        return fields.Place(QString::fromUtf8(Caption), W, Unit);
    };
    const auto text = [&](const char* Name, const char* Caption) { return TextField(fields, Name, Caption); };
    PlaceInstructionEdits(fields,
                          {"edtCreditInstrNo", "edtCreditFundName", "edtCreditCombiName", "edtCreditCode", "edtCreditName",
                           "edtCreditEntrustDir", "edtCreditDirectOperator", "edtCreditExecuteStatus", "edtCreditRemark"},
                          "交易品种:", "品种名称");
    edtOuterAppraise = text("edtOuterAppraise", "外部评级");
    edtInSideAppraise = text("edtInSideAppraise", "内部评级:");
    edtAppraise = text("edtAppraise", "综合评级:");
    for (TCustomKwEdit* e : {edtOuterAppraise, edtInSideAppraise, edtAppraise})
        e->SetReadOnly(true);
    edtCreditDealNo = text("edtCreditDealNo", "成交编号");
    edtCreditDealNo->SetMaxLength(64);
    edtCreditDealNo->AllowEmpty = false;
    edtCreditDealNo->AllowSQLWord = false;
    edtCreditRatio = Edit(Client(), "edtCreditRatio", TKwEditKind::keNumeric, 4);
    edtCreditRatio->SetMaxLength(10);
    edtCreditRatio->SetMax(1000);
    place("拆借利率", edtCreditRatio, "％");
    edtCreditTradeBalance = Edit(Client(), "edtCreditTradeBalance", TKwEditKind::keNumeric, 4);
    edtCreditTradeBalance->CommaUsed = true;
    edtCreditBalanceUnitYi = Edit(Client(), "edtCreditBalanceUnitYi", TKwEditKind::keNumeric, 4);
    edtCreditBalanceUnitYi->CommaUsed = true;
    // The two amount edits share one place: the dealer's style shows one of them.
    auto* amounts = new QWidget(Client());
    auto* amountRow = new QHBoxLayout(amounts);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->addWidget(edtCreditTradeBalance);
    amountRow->addWidget(edtCreditBalanceUnitYi);
    lblUnitWan = new QLabel(QStringLiteral("万元"), amounts);
    lblUnitYi = new QLabel(QStringLiteral("亿元"), amounts);
    amountRow->addWidget(lblUnitWan);
    amountRow->addWidget(lblUnitYi);
    lblTradeBalance = place("拆借金额", amounts);
    edtCreditBackBalance = Edit(Client(), "edtCreditBackBalance", TKwEditKind::keNumeric, 2);
    edtCreditBackBalance->CommaUsed = true;
    place("到期还款额:", edtCreditBackBalance, "元");
    edtInterest = Edit(Client(), "edtInterest", TKwEditKind::keString);
    edtInterest->SetReadOnly(true);
    place("应计利息", edtInterest, "元");
    edtCreditLiquidateSpeed = PlaceSpeedAndDates(fields, "edtCreditLiquidateSpeed");
    edtOccupyFundDays = Edit(Client(), "edtOccupyFundDays", TKwEditKind::keString);
    edtOccupyFundDays->SetReadOnly(true);
    place("实际占款日", edtOccupyFundDays, "天");
    edtCreditHandlingCharge = Edit(Client(), "edtCreditHandlingCharge", TKwEditKind::keNumeric, 2);
    place("交易手续费", edtCreditHandlingCharge, "元");
    edtCreditAvailableBalance = PlaceAvailable(fields, "edtCreditAvailableBalance");
    edtDealRemark = text("edtDealRemark", "备注");
    edtDealRemark->SetMaxLength(255);
    edtDealRemark->AllowSQLWord = false;
    // Never placed in the grid and hidden at once, this edit only carries the counterparty number
    // from LoadInstruction to the lookup, the quota frame and RivalNo.
    edtCreditTradeRival = Edit(Client(), "edtCreditTradeRival", TKwEditKind::keString);
    edtCreditTradeRival->SetReadOnly(true);
    edtCreditTradeRival->hide();
    fmBankQuota = new TfmBankQuota(Client());
    col->addWidget(fmBankQuota, 1);
    // One dataset serves every counterparty lookup, which is why the lookup closes it before
    // binding new SQL. The form owns it.
    qryCredit = new TKwDataSet(this);
    qryCredit->setObjectName(QStringLiteral("qryCredit"));
    qryCredit->SetSyncReq(true);
    AddDealButtons(col);
    BindInputs({edtCreditDealNo, edtCreditRatio, edtCreditTradeBalance, edtCreditBackBalance, edtCreditLiquidateSpeed,
                edtCreditHandlingCharge, edtCreditAvailableBalance});

    // Both amount edits share one validator, so the same checks apply whichever of them the
    // operator's style shows.
    edtCreditTradeBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditTradeBalanceValidate(); };
    edtCreditBalanceUnitYi->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditTradeBalanceValidate(); };
    edtCreditBackBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditBackBalanceValidate(); };
    // textEdited fires for typing but not for setText, so filling this edit during a load does not
    // overwrite the 万元 edit or trigger a recalculation.
    connect(edtCreditBalanceUnitYi, &QLineEdit::textEdited, this, [this] { edtCreditBalanceUnitYiChange(); });
}

QString TfrmCreditDealOp::RivalNo() const
{
    return edtCreditTradeRival->text().trimmed();
}

// Fills the form from the instruction, or from the deal's own stored figures in a review. The
// order matters: amount, rate and dates go into the edits before repayment is worked out, and the
// counterparty goes in before its lookup. Returns false if the instruction cannot be opened,
// leaving the edits as they were.
bool TfrmCreditDealOp::LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify,
                                       bool FromHistory)
{
    History = FromHistory;
    const bool review = Mode == QLatin1String("2");
    TKwDataSet q;
    if (!OpenInstruction(q, InstructionSql(Date, Daily, Modify, QStringLiteral(", b.l_stock_serial_no"),
                                           QStringLiteral(", d.l_first_settle_date d_first, "
                                                          "d.l_second_settle_date d_second"),
                                           QStringLiteral("'Z'"), QString(),
                                           QStringLiteral(" and b.l_stock_serial_no = d.l_stock_serial_no"), ReviewSerial,
                                           DealNo)))
        return false;
    const auto s = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsString().trimmed(); };
    const auto n = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsFloat(); };
    StockSerialNo = s("l_stock_serial_no").toInt();
    edtCreditDealNo->setText(DealNo);
    const double amount = ReadInstruction(q, Date, Daily, Modify);
    // A review shows the rate that was dealt, while other modes start from the instruction's rate
    // limit.
    const double rate = review ? n("en_rate") : RateLimit;
    if (!review)
        edtCreditHandlingCharge->setText(QStringLiteral("0.00"));
    edtCreditTradeBalance->setText(GroupedNumber(amount, 4));
    // Both edits are filled from one figure so that they agree from the start: 15000 万元 appears
    // here as 1.5 亿元.
    edtCreditBalanceUnitYi->setText(GroupedNumber(amount / 10000, 4));
    // Fees are worked out from the amount, so this must follow the amount edits. A review, a
    // finished instruction and a history view do not have theirs recalculated here.
    if (!review && !Done && !History)
        RefreshFees();
    ShowInstruction(q);
    edtCreditRatio->setText(QString::asprintf("%.4f", rate));
    const QDate first = IntDate(review ? s("d_first").toInt() : s("l_first_settle_date").toInt());
    const QDate second = IntDate(review ? s("d_second").toInt() : s("l_second_settle_date").toInt());
    edtCreditLiquidateSpeed->setText(QString::number(SettleSpeed));
    // Validating the speed comes before the two dates are set, so the dates read from the row are
    // the ones that stay in the edits.
    if (!History)
        LiquidateSpeedValidate();
    dtpFirstSettleDate->setDate(first);
    dtpSecondSettleDate->setDate(second);
    // A review keeps the stored repayment and derives interest by subtracting the principal:
    // 10,007,000 less 1000 × 10000 leaves 7,000. Recalculating here would hide a repayment that
    // had been entered by hand.
    if (review) {
        ComputedBackBalance = n("en_second_clear_balance");
        edtCreditBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
        edtInterest->setText(GroupedNumber(ComputedBackBalance - amount * 10000, 2));
        edtOccupyFundDays->setText(QString::number(ShownDays()));
    } else {
        CalcBackBalance();
    }
    // The counterparty comes from the line (the review row in a review) and is checked at once.
    edtCreditTradeRival->setText(review ? s("d_rival") : s("l_trade_rival_no"));
    fmCreditTradeRivalValidate();
    // A history view shows zero instead of querying today's available cash, which would say
    // nothing about the past deal.
    if (History)
        edtCreditAvailableBalance->setText(QStringLiteral("0.0000"));
    else
        RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    // The fund and counterparty must be set before the refresh. The lookup above refreshes the
    // frame only for an unfinished deal in mode "1", so this call covers reviews and history too.
    fmBankQuota->DealFlag = QStringLiteral("1");
    fmBankQuota->FundId = FundId;
    fmBankQuota->TradeRival = edtCreditTradeRival->text().trimmed();
    fmBankQuota->RefreshQuotas();
    FinishLoad();
    return true;
}

// Loads the counterparty's ratings and, for an unfinished deal in mode "1", its credit rows. The
// old rows are dropped first, so an empty number cannot leave the previous counterparty's limits
// in force. CreditRows gates the over-limit check, and CreditLimits feeds the expiry question in
// DealAllowed.
void TfrmCreditDealOp::fmCreditTradeRivalValidate()
{
    const QString rival = edtCreditTradeRival->text().trimmed();
    CreditLimits.clear();
    CreditRows = 0;
    if (rival.isEmpty())
        return;
    // Both queries share this condition and its binds, so ratings and limits concern the same
    // counterparty. It admits the fund's own row and the company-wide row, marked by fund -1. The
    // join is an inner one, so a counterparty without a quota row yields no ratings either.
    const QString where = QStringLiteral(" from ttraderival a, vbankquotaavailable b where a.l_rival_id = "
                                         "b.l_traderival_no and b.c_busin_class = 'Z' and (b.l_fund_id = :fund or "
                                         "b.l_fund_id = -1) and a.l_rival_id = :rival");
    const TSqlBinds binds{{QStringLiteral("fund"), FundId}, {QStringLiteral("rival"), rival.toLongLong()}};
    TKwDataSet r;
    r.SetSyncReq(true);
    SetBoundSql(r, QStringLiteral("select a.c_outer_appraise, a.c_inside_appraise, a.c_appraise") + where, binds);
    r.Open();
    // Reads from the first row. No row or a blank code gives blank text, and other codes are
    // turned into names through the dictionary.
    const auto rating = [&](int Field) {
        const QString v = r.IsEmpty() ? QString() : r.TextAt(0, Field).trimmed();
        return v.isEmpty() ? v : DictionaryName(110000, v, TNameFallback::Code);
    };
    edtOuterAppraise->setText(rating(0));
    edtInSideAppraise->setText(rating(1));
    edtAppraise->setText(rating(2));
    if (Mode != QLatin1String("1") || Done)
        return;
    qryCredit->Close();
    SetBoundSql(*qryCredit,
                QStringLiteral("select b.l_fund_id, b.l_credit_limit") + where +
                    QStringLiteral(" order by b.l_fund_id desc"),
                binds);
    qryCredit->Open();
    CreditRows = qryCredit->RecordCount();
    for (int i = 0; i < CreditRows; ++i)
        CreditLimits << TCreditLimitRow{qryCredit->TextAt(i, 0).trimmed().toInt(),
                                        qryCredit->TextAt(i, 1).trimmed().toInt()};
    fmBankQuota->TradeRival = rival;
    fmBankQuota->RefreshQuotas();
}

// Tells which edits belong to an element digit. Digit '4' returns both amount edits, even though
// one is hidden, because they hold the same amount in two units. A digit not handled here gives an
// empty list.
QList<TCustomKwEdit*> TfrmCreditDealOp::ElementInputs(char Digit) const
{
    if (Digit == '4')
        return {edtCreditTradeBalance, edtCreditBalanceUnitYi, edtCreditBackBalance};
    if (Digit == '7')
        return {edtCreditHandlingCharge};
    return {};
}

// Shows one amount edit with its own unit label and hides the other pair. The hidden edit keeps
// its value.
void TfrmCreditDealOp::FirstShown()
{
    const bool yi = BalanceStyle == QLatin1String("1");
    edtCreditBalanceUnitYi->setVisible(yi);
    lblUnitYi->setVisible(yi);
    edtCreditTradeBalance->setVisible(!yi);
    lblUnitWan->setVisible(!yi);
}

// Refreshes repayment, interest and days together so that they stay consistent.
// ComputedBackBalance keeps the unrounded result, which the repayment confirmation later shows
// beside the entered figure.
void TfrmCreditDealOp::CalcBackBalance()
{
    const double amount = Amount();
    ComputedBackBalance = CreditBackBalance(amount, EditNumber(edtCreditRatio), ShownDays());
    edtCreditBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
    edtInterest->setText(GroupedNumber(ComputedBackBalance - amount * 10000, 2));
    edtOccupyFundDays->setText(QString::number(ShownDays()));
}

// Typing 1.5 puts 15,000.0000 into the 万元 edit. Repayment follows only in mode "1", so a review
// keeps its stored figure.
void TfrmCreditDealOp::edtCreditBalanceUnitYiChange()
{
    edtCreditTradeBalance->setText(GroupedNumber(EditNumber(edtCreditBalanceUnitYi) * 10000, 4));
    if (Mode == QLatin1String("1"))
        CalcBackBalance();
}

// Compares this amount plus what has already been dealt with the instruction's tolerance limit,
// all in 万元. With 6000 dealt and a limit of 10000, entering 5000 makes 11000 and goes over.
// Control "3" then refuses, "2" asks the user, and other values let it pass silently. An amount of
// zero or less is not checked.
bool TfrmCreditDealOp::CheckTolerance()
{
    const double amount = Amount();
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), InstrBalance).toDouble();
    const QString control = Param(10501, "1");
    if (!(amount > 0 && FloatGreater(amount + DealtBalance, limit)))
        return true;
    const bool yi = BalanceStyle == QLatin1String("1");
    const QString shown = yi ? QString::number(limit / 10000) : GroupedNumber(limit, 1);
    if (control == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("总拆借金额不能超出指令容忍限额(") + shown +
                       (yi ? QStringLiteral("亿元)") : QStringLiteral("万元)")));
        return false;
    }
    if (control == QLatin1String("2"))
        return ShowYesNoBox(1, QStringLiteral("总拆借金额将超出指令容忍限额(") + shown +
                                   (yi ? QStringLiteral("亿元),是否继续?") : QStringLiteral("万元),是否继续?")));
    return true;
}

// Runs the checks in turn and stops at the first refusal, leaving repayment and fees as they were.
// A review skips all of this, which is why DealAllowed makes the tolerance check itself in that
// mode.
bool TfrmCreditDealOp::edtCreditTradeBalanceValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double amount = Amount();
    // Borrowing ("5") counts in the security's buying unit, lending in its selling unit: the
    // shared unit check knows no side for these directions.
    const RStockinfo* stock = cache::Stock(InterCode);
    const int unit = stock ? (Direction == QLatin1String("5") ? stock->BuyUnit : stock->SellUnit) : 0;
    // The unit counts steps of 0.01 万元, so the amount is multiplied by 100 first: with a unit of
    // 100, 1.5 becomes 150, leaves 50 and is refused. The small addition stops truncation from
    // losing a step when, say, 4.35 × 100 comes out just under 435. A security missing from the
    // cache gives unit 0, which skips the check and avoids dividing by zero.
    if (unit >= 1 && static_cast<std::int64_t>(std::trunc(amount * 100 + 1e-6)) % unit != 0) {
        ShowMessageBox(QStringLiteral("拆借金额应当是最小买卖金额(") + QString::number(unit / 100.0) +
                       QStringLiteral("万元)的整数倍!"));
        return false;
    }
    double available = 0;
    // Without credit rows there is no limit to compare with here; DealAllowed raises the question
    // about unmaintained limits instead.
    if (CreditRows > 0 && fmBankQuota->CurrentAvailable(Direction, available)) {
        const QString question = CreditOverLimitQuestion(amount, available, BalanceStyle);
        if (!question.isEmpty() && !ShowYesNoBox(1, question))
            return false;
    }
    if (!CheckTolerance())
        return false;
    CalcBackBalance();
    RefreshFees();
    return true;
}

// The amount is passed in hundreds of 元 next to a factor of 100, so 1000 万元 goes in as 100,000 and
// 100, whose product is 10,000,000 元. The result replaces whatever is in the fee edit, including a
// fee typed by hand before the amount was accepted.
void TfrmCreditDealOp::RefreshFees()
{
    TDealFees fees;
    CalcDealFees(FundId, AssetId, InterCode, Amount() * 10000 / 100, 100, QStringLiteral("1"), Direction, fees);
    edtCreditHandlingCharge->setText(GroupedNumber(fees.Handling, 2));
}

// The amount is converted to 元 so that all three figures can be compared directly. The user's
// answer decides whether the entered repayment is accepted.
bool TfrmCreditDealOp::edtCreditBackBalanceValidate()
{
    const auto plain = [](double V) { return QString::number(V, 'f', 2); };
    return ShowYesNoBox(1, QStringLiteral("            拆借金额:") + plain(Amount() * 10000) + QStringLiteral("元") +
                               QStringLiteral("\r\n") + QStringLiteral("计算出到期还款额:") + plain(ComputedBackBalance) +
                               QStringLiteral("元") + QStringLiteral("\r\n") + QStringLiteral("显示的到期还款额:") +
                               plain(EditNumber(edtCreditBackBalance)) + QStringLiteral("元") + QStringLiteral("\r\n") +
                               QStringLiteral("界面显示的到期还款额和根据拆借金额折算的到期清算额不一致,是否继续？"));
}

// Fetches the available cash again before comparing, so the decision does not rest on the figure
// from load time. Only direction "6", lending, pays money out and is checked. The user may still
// go ahead after being warned.
bool TfrmCreditDealOp::CheckAvailability()
{
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    if (Direction != QLatin1String("6"))
        return true;
    // A locked deal skips the comparison when the parameter's text lists business class Z.
    if (LockFlag == QLatin1String("1") && Param(60405, "").contains(QLatin1Char('Z')))
        return true;
    if (!FloatGreater(Amount(), AvailableCash))
        return true;
    // Eight decimals in 亿元 and four in 万元 both reach down to a single 元, so a small shortfall
    // stays visible.
    const QString shown = BalanceStyle == QLatin1String("1")
                              ? GroupedNumber(AvailableCash / 10000, 8) + QStringLiteral(" 亿元")
                              : GroupedNumber(AvailableCash, 4) + QStringLiteral(" 万元");
    return ShowYesNoBox(1, QStringLiteral("拆借金额大于可用金额(") + shown + QStringLiteral(")，是否继续？"));
}

// The final gate before a deal is accepted. Refusals that cannot be overridden, such as a repeated
// deal number, come before the questions, so the user is not asked about a deal that would be
// turned down anyway.
bool TfrmCreditDealOp::DealAllowed()
{
    if (!DealNoValidate())
        return false;
    // A number counts as a repeat only within the same direction and day and among deals not
    // cancelled, so a cancelled deal's number can be used again.
    const QVariant same = SqlValue(
        QStringLiteral("select count(*) from tbankrealdeal where c_cancel_flag = '0' and "
                       "vc_deal_no = :deal and c_entrust_direction = :direction and l_date = :day"),
        {{QStringLiteral("deal"), edtCreditDealNo->text().trimmed()},
         {QStringLiteral("direction"), Direction},
         {QStringLiteral("day"), GetSystemDate()}});
    if (same.toInt() > 0) {
        ShowMessageBox(QStringLiteral("存在相同成交编号的已成交记录！"));
        return false;
    }
    if (Mode == QLatin1String("2") && !CheckTolerance())
        return false;
    if (Mode == QLatin1String("1")) {
        if (!ElementsUnchanged())
            return false;
        // The expiry question is put here rather than on entry of the amount, so it is asked even
        // if the amount was never changed.
        const QString question = CreditLimitQuestion(CreditLimits, FundName(QString::number(FundId), TNameFallback::Empty),
                                                     GetSystemDate());
        if (!question.isEmpty() && !ShowYesNoBox(1, question))
            return false;
    }
    return true;
}

// Blocks until the dialog closes and returns true only when it ends with mrOk. The serial texts
// are converted with toInt, so an empty or non-numeric one becomes 0.
bool ShowCreditDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                          const QString& ModifyIndex, bool History, const QString& Mode)
{
    TfrmCreditDealOp form(nullptr, Mode);
    form.LoadInstruction(Date, DealNo, ReviewSerial, DailyNo.toInt(), ModifyIndex.toInt(), History);
    return form.exec() == mrOk;
}

}  // namespace bank
