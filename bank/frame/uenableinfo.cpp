/*
 * Shows what a combination can still use of a security and of cash, from queries whose answers go
 * to read-only edits and to last_. Events of other frames arrive through DoFrameCall, change the
 * stored selection and in some cases query at once; a timer repeats both queries. FormState
 * decides whether the instruction or the entrust variant of a query runs. The two QueryEnable
 * methods ask with the caller's own arguments and return the figure without touching the edits or
 * last_.
 */
#include "bank/frame/uenableinfo.h"

#include "instructions/shared/instrenable.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"

#include <QApplication>
#include <QGridLayout>
#include <QTimer>

namespace bank {
namespace {

const QString kAmountMask = QStringLiteral("###,##0.00");

// Builds one read-only, right-aligned edit. An empty Unit leaves the unit part untouched, which is
// how the cash edits are made.
TBcEdit* NewEdit(QWidget* Parent, const char* Name, const QString& Caption, const QString& Unit)
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(110);
    e->SetReadOnly(true);
    if (!Unit.isEmpty()) {
        e->SetUnitCaption(Unit);
        e->SetUnitVisible(true);
    }
    e->ValueEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void Show(TBcEdit* Edit, double Value)
{
    Edit->ValueEdit()->setText(FormatFloatMask(Value, kAmountMask));
}

}  // namespace

TEnableInfo::TEnableInfo(QWidget* Owner) : TBaseFrame(Owner)
{
    setObjectName(QStringLiteral("EnableInfo"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    lblCurrentAmount = NewEdit(this, "lblCurrentAmount", QStringLiteral("当前数量"), QStringLiteral("万元"));
    lblCurrentCash = NewEdit(this, "lblCurrentCash", QStringLiteral("当前现金"), QString());
    ledtEnableAmountT0 = NewEdit(this, "ledtEnableAmountT0", QStringLiteral("数量T+0可用"), QStringLiteral("万元"));
    ledtEnableAmountT1 = NewEdit(this, "ledtEnableAmountT1", QStringLiteral("数量T+1可用"), QStringLiteral("万元"));
    ledtEnableBalanceT0 = NewEdit(this, "ledtEnableBalanceT0", QStringLiteral("资金T+0可用"), QString());
    ledtEnableBalanceT1 = NewEdit(this, "ledtEnableBalanceT1", QStringLiteral("资金T+1可用"), QString());
    ledtEnableBalanceNoRZT0 = NewEdit(this, "ledtEnableBalanceNoRZT0", QStringLiteral("不含可融资T+0可用"), QString());
    ledtEnableBalanceNoRZT1 = NewEdit(this, "ledtEnableBalanceNoRZT1", QStringLiteral("不含可融资T+1可用"), QString());
    grid->addWidget(lblCurrentAmount, 0, 0);
    grid->addWidget(lblCurrentCash, 0, 1);
    grid->addWidget(ledtEnableAmountT0, 1, 0);
    grid->addWidget(ledtEnableBalanceT0, 1, 1);
    grid->addWidget(ledtEnableAmountT1, 2, 0);
    grid->addWidget(ledtEnableBalanceT1, 2, 1);
    grid->addWidget(ledtEnableBalanceNoRZT0, 3, 0);
    grid->addWidget(ledtEnableBalanceNoRZT1, 3, 1);
    availableTmr = new QTimer(this);
    availableTmr->setObjectName(QStringLiteral("availableTmr"));
    availableTmr->setInterval(30000);
    connect(availableTmr, &QTimer::timeout, this, [this] { availableTmrTimer(); });
    // The timer runs from construction on, whether or not the panel is shown; MayAutoRefresh
    // decides at each tick whether a query is made.
    availableTmr->start();
}

// A null DailyInstr keeps the instruction number already held. Hiding the two NoRZ edits also
// stops RefreshBalance from filling them, since it tests their visibility first.
void TEnableInfo::SetFormState(const QString& State, const int* DailyInstr)
{
    FormState = State;
    if (DailyInstr)
        DailyInstrNo = *DailyInstr;
    ledtEnableBalanceNoRZT0->hide();
    ledtEnableBalanceNoRZT1->hide();
}

// States "0", "1" and "2" use the instruction queries, which take the daily instruction number.
// Any other state, an empty one included, uses the entrust queries.
bool TEnableInfo::InstructionSide() const
{
    return FormState == QLatin1String("0") || FormState == QLatin1String("1") || FormState == QLatin1String("2");
}

// Kind 1 refreshes cash and amounts, 2 only cash, 3 only amounts; other values do nothing.
void TEnableInfo::Refresh(int Kind)
{
    if (Kind == 1 || Kind == 2)
        RefreshBalance(QStringLiteral("0"));
    if ((Kind == 1 || Kind == 3) && !Combination.isEmpty())
        RefreshAmount(Combination);
}

// Resets only what is displayed; last_ keeps the figures of the last answered query.
void TEnableInfo::ResetAmounts()
{
    for (TBcEdit* e : {lblCurrentAmount, ledtEnableAmountT0, ledtEnableAmountT1})
        e->ValueEdit()->setText(QStringLiteral("0"));
}

void TEnableInfo::RefreshAmount(const QString& Combi)
{
    // These two business classes get no amount query, and the edits keep what they show.
    if (BusinClass == QLatin1String("O") || BusinClass == QLatin1String("f"))
        return;
    // Without a security or a combination there is nothing to ask for, so zeros replace the
    // amounts of the previous selection.
    if (InterCode.isEmpty() || Combi.isEmpty()) {
        ResetAmounts();
        return;
    }
    instructions::QIN_AMOUNT_NEW in;
    in.c_entrust_direction = EntrustDirection;
    in.l_instruction_no = 0;
    in.l_basecombi_id = Combi.toInt();
    in.vc_inter_code = InterCode;
    in.vc_stockholder_id = QStringLiteral("HOLDER5");
    in.vc_seat_no = QStringLiteral("SEAT5");
    in.c_invest_type = InvestType;
    std::unique_ptr<instructions::QOUT_AMOUNT_NEW> out;
    if (InstructionSide()) {
        in.l_daily_instruction_no = DailyInstrNo;
        // The two -1 values stand in the places of clearing speed and repo days, the same values
        // QueryEnableAmount passes when it is given no repo days.
        instructions::QueryInstrEnableAmount(in, out, QStringLiteral("0"), 0, -1, -1);
    } else {
        in.l_daily_instruction_no = 0;
        instructions::QueryEntrustEnableAmount(in, out, QStringLiteral("0"), -1, -1);
    }
    // With no answer, the edits and last_ both stay as the previous query left them.
    if (!out)
        return;
    // last_ keeps the amounts as queried, while the edits show them divided by 100: 500000 is
    // stored as it is and displayed as 5,000.00.
    last_.AmountT0 = out->l_t0_amount;
    last_.AmountTN = out->l_tn_amount;
    Show(lblCurrentAmount, out->l_hold_amount / 100);
    Show(ledtEnableAmountT0, out->l_t0_amount / 100);
    Show(ledtEnableAmountT1, out->l_tn_amount / 100);
    WriteDebugLog(QStringLiteral("刷可用数量结束"));
}

// The combination leads to the fund and the asset the balance query needs. If it is empty or not
// in the store, the method returns with the edits and last_ unchanged.
void TEnableInfo::RefreshBalance(const QString& AmountType)
{
    if (Combination.isEmpty())
        return;
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* combi = combis->GetCombi(Combination.toInt());
    if (!combi)
        return;
    instructions::QIN_BALANCE_NEW in;
    in.l_fund_id = combi->FundId;
    in.l_asset_id = combi->AssetId;
    in.c_market_no = QStringLiteral("5");
    in.l_instruction_no = 0;
    std::unique_ptr<instructions::QOUT_BALANCE_NEW> out;
    if (InstructionSide()) {
        in.l_daily_instruction_no = DailyInstrNo;
        instructions::QueryInstrEnableBalance(in, out, AmountType, 0, QStringLiteral("4"), QStringLiteral("1"),
                                              QStringLiteral("1"));
    } else {
        instructions::QueryEntrustEnableBalance(in, out, AmountType, QStringLiteral("4"), QStringLiteral("1"),
                                                QStringLiteral("0"), QStringLiteral("1"));
    }
    if (!out)
        return;
    last_.BalanceT0 = out->en_t0_balance;
    last_.BalanceTN = out->en_tn_balance;
    Show(ledtEnableBalanceT0, out->en_t0_balance);
    Show(ledtEnableBalanceT1, out->en_tn_balance);
    // isVisibleTo asks whether the edit itself was hidden, so the test gives the right answer even
    // while the whole panel is off screen. One edit's state decides for both, as SetFormState
    // hides them together.
    if (ledtEnableBalanceNoRZT0->isVisibleTo(this)) {
        Show(ledtEnableBalanceNoRZT0, out->en_t0_no_rz);
        Show(ledtEnableBalanceNoRZT1, out->en_tn_no_rz);
    }
    // Current cash comes from its own SQL query and is not kept in last_. A variant that stays
    // empty converts to 0.
    QVariant cash;
    SelectSqlValue(QStringLiteral("select en_current_cash from vassetday where l_asset_id = :asset"), 20, cash,
                   {{QStringLiteral("asset"), combi->AssetId}});
    Show(lblCurrentCash, cash.toDouble());
    WriteDebugLog(QStringLiteral("刷可用金额结束"));
}

// Answers for the given arguments rather than the panel's stored selection; only FormState is
// still read from the panel. The result is in the query's own unit, not divided by 100 as in the
// edits, and is 0 when no answer comes.
double TEnableInfo::QueryEnableAmount(const QString& Direction, int CombiId, int ClearSpeed, const QString& Code,
                                      const QString& Invest, int DailyInstr, const QString& Class, int HgDays)
{
    instructions::QIN_AMOUNT_NEW in;
    in.c_entrust_direction = Direction;
    in.l_basecombi_id = CombiId;
    in.vc_inter_code = Code;
    in.c_invest_type = Invest;
    in.l_instruction_no = 0;
    // Repo days above zero switch the three repo arguments on together. HgDays 7 with ClearSpeed 1
    // passes Class, 1 and 7; HgDays 0 with the same ClearSpeed passes "0", -1 and -1.
    const bool repo = HgDays > 0;
    const QString businClass = repo ? Class : QStringLiteral("0");
    const int days = repo ? HgDays : -1;
    const int speed = repo ? ClearSpeed : -1;
    std::unique_ptr<instructions::QOUT_AMOUNT_NEW> out;
    if (InstructionSide()) {
        in.l_daily_instruction_no = DailyInstr;
        instructions::QueryInstrEnableAmount(in, out, businClass, 0, speed, days);
    } else {
        in.l_daily_instruction_no = 0;
        instructions::QueryEntrustEnableAmount(in, out, businClass, speed, days);
    }
    if (!out)
        return 0;
    // ClearSpeed still picks the figure when no repo days are given: 0 takes the T+0 amount,
    // anything else the T+N amount.
    return double(RoundHalfAway(ClearSpeed != 0 ? out->l_tn_amount : out->l_t0_amount));
}

// Returns 0 for an unknown combination and for an unanswered query as well as for a balance of
// zero, so the caller cannot tell these apart by the result.
double TEnableInfo::QueryEnableBalance(int CombiId, bool NextDay, int DailyInstr)
{
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* combi = combis->GetCombi(CombiId);
    if (!combi)
        return 0;
    instructions::QIN_BALANCE_NEW in;
    in.l_fund_id = combi->FundId;
    in.l_asset_id = combi->AssetId;
    in.c_market_no = QStringLiteral("5");
    std::unique_ptr<instructions::QOUT_BALANCE_NEW> out;
    if (InstructionSide()) {
        in.l_daily_instruction_no = DailyInstr;
        instructions::QueryInstrEnableBalance(in, out, QStringLiteral("0"), 0, QStringLiteral("4"), QStringLiteral("1"),
                                              QStringLiteral("1"));
    } else {
        instructions::QueryEntrustEnableBalance(in, out, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("1"),
                                                QStringLiteral("0"), QStringLiteral("1"));
    }
    if (!out)
        return 0;
    return NextDay ? out->en_tn_balance : out->en_t0_balance;
}

// Hands out the figures of the last answered refreshes, without a new query. Amounts and balances
// are stored by separate methods, so the two pairs can come from different moments.
void TEnableInfo::GetEnableValues(TEnableValues& Values) const
{
    Values = last_;
}

void TEnableInfo::ClearAmounts()
{
    // An empty InterCode also keeps the timer from filling the edits again. Combination stays, so
    // a new security code is enough for the next amount query.
    InterCode.clear();
    for (TBcEdit* e : findChildren<TBcEdit*>())
        e->ClearValue(true);
    ResetAmounts();
}

// A KwError raised while handling the event ends here in a message box and does not travel back to
// the frame that sent the event. The result is false for every name, handled or not.
bool TEnableInfo::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    try {
        Answer(Name, Args);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
    return false;
}

void TEnableInfo::Answer(const QString& Name, const QVariantList& Args)
{
    // QVariantList::value gives an empty variant beyond the end of the list, so a missing argument
    // reads as an empty string instead of failing.
    auto arg = [&](int i) { return Args.value(i).toString(); };
    if (Name == QLatin1String("GetCombiId")) {
        // This event and the next two only store their value; it takes effect with the next query.
        Combination = arg(0);
    } else if (Name == QLatin1String("F_BasicInfo_GetInvestType")) {
        InvestType = arg(0);
    } else if (Name == QLatin1String("F_GetEntrustDirection")) {
        EntrustDirection = arg(0);
    } else if (Name == QLatin1String("GetInterCode") || Name == QLatin1String("GetInterCodeCombi")) {
        // Both fields must be set before the two calls, because RefreshBalance reads Combination
        // and RefreshAmount reads InterCode.
        InterCode = arg(0);
        Combination = arg(1);
        RefreshBalance(QStringLiteral("0"));
        RefreshAmount(Combination);
    } else if (Name == QLatin1String("F_MortagageBondList_GetMortagageCode")) {
        // Investment type and security code are stored, but the combination in the first argument
        // serves this one amount query only. Cash is not queried, as the balance does not depend
        // on the security.
        InvestType = arg(1);
        InterCode = arg(2);
        RefreshAmount(arg(0));
    }
}

bool TEnableInfo::MayAutoRefresh() const
{
    // InterCode is empty until a security is chosen and again after ClearAmounts, so an empty
    // panel causes no queries.
    if (!isVisible() || !isEnabled() || InterCode.isEmpty())
        return false;
    // The panel's own window, or the main window it is docked in.
    const QWidget* active = QApplication::activeWindow();
    return active && (active == window() || active->inherits("QMainWindow"));
}

// A failed automatic refresh goes to the debug log, not to a message box, which could otherwise
// interrupt the operator every 30 seconds. The next tick tries again.
void TEnableInfo::availableTmrTimer()
{
    if (!MayAutoRefresh())
        return;
    try {
        RefreshBalance(QStringLiteral("0"));
        RefreshAmount(Combination);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("自动刷新可用失败：") + e.message());
    }
}

}  // namespace bank
