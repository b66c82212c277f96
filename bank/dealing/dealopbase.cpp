/*
 * Carries an interbank deal form from loading an instruction to confirming, reviewing or refusing
 * the deal. A derived form builds its controls with the layout helpers, hands its edits over
 * through BindInputs, then loads the row with InstructionSql, OpenInstruction, ReadInstruction,
 * ShowInstruction and FinishLoad. Mode "2" is the review of an entered deal; in the other modes
 * the operator enters one. btnDealClick leads to SubmitDeal, which repeats the checks and then
 * either writes a review record or calls the deal service. The form shows money in units of ten
 * thousand, while the deal amounts in tables and service fields are full amounts.
 */
#include "bank/dealing/dealopbase.h"

#include "bank/frame/dealgrid.h"
#include "bank/frame/dealopkit.h"
#include "bank/instr/dealreviewsteps.h"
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
#include "framework/data/common/refnames.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace bank {

namespace cache = instructions::cache;
using namespace dealop;

TDealOpBase::TDealOpBase(QWidget* Parent, const QString& Mode_, const TDealOpKind& Kind)
    : TKwForm(Parent), Mode(Mode_), kind_(Kind)
{
}

// Needs the buttons from AddDealButtons to exist, as it shows either the review pair or the
// confirm and modify pair. The element list read here is kept as a snapshot, which
// ElementsUnchanged later compares with the current parameter.
void TDealOpBase::InitMode()
{
    // Deals of this business class go to review when the parameter's text contains the class code.
    // btnDealClick uses the flag to choose between a review record and a direct deal.
    NeedReview = Param(60037, "").contains(kind_.BusinClass);
    EditableElements = Param(10503, "1,2,3,4,5,6,7,8,9");
    const bool review = Mode == QLatin1String("2");
    kwbtbtnCheck->setVisible(review);
    kwbtbtnFail->setVisible(review);
    btnDeal->setVisible(!review);
    btnDealModify->setVisible(!review);
}

QVBoxLayout* TDealOpBase::BeginLayout(const char* Name, const QString& Caption, const QString& Title)
{
    setObjectName(QLatin1String(Name));
    SetCaption(Caption);
    auto* col = new QVBoxLayout(Client());
    auto* title = new QLabel(Title, Client());
    title->setObjectName(QStringLiteral("lblTitle"));
    col->addWidget(title);
    return col;
}

QGridLayout* TDealOpBase::AddGrid(QVBoxLayout* Column)
{
    auto* grid = new QGridLayout();
    Column->addLayout(grid);
    return grid;
}

// Names, the captions and the members of InstructionEdits are matched by position alone. Changing
// the order in one of them means changing it in all three, or values appear under the wrong
// caption.
void TDealOpBase::PlaceInstructionEdits(TFieldGrid& Fields, const std::array<const char*, 9>& Names, const char* CodeCaption,
                                        const char* NameCaption)
{
    const char* captions[] = {"指令序号", "账户名称", "组合名称", CodeCaption, NameCaption,
                              "委托方向", "下达人",   "执行状态", "指令备注"};
    TCustomKwEdit* edits[9];
    for (int i = 0; i < 9; ++i) {
        edits[i] = TextField(Fields, Names[i], captions[i]);
        edits[i]->SetReadOnly(true);
    }
    InstructionEdits = {edits[0], edits[1], edits[2], edits[3], edits[4], edits[5], edits[6], edits[7], edits[8]};
}

TCustomKwEdit* TDealOpBase::TextField(TFieldGrid& Fields, const char* Name, const char* Caption)
{
    TCustomKwEdit* e = Edit(Client(), Name, TKwEditKind::keString);
    Fields.Place(QString::fromUtf8(Caption), e);
    return e;
}

// The speed field is read-only and goes back to the caller, which passes it on through BindInputs.
// The two date inputs are kept as members, because the settlement dates are read from them for the
// risk trial, the review record and the service package.
TCustomKwEdit* TDealOpBase::PlaceSpeedAndDates(TFieldGrid& Fields, const char* SpeedName)
{
    TCustomKwEdit* speed = Edit(Client(), SpeedName, TKwEditKind::keInteger);
    speed->SetReadOnly(true);
    Fields.Place(QStringLiteral("清算速度 T+"), speed);
    dtpFirstSettleDate = DateInput(Client(), "dtpFirstSettleDate");
    dtpSecondSettleDate = DateInput(Client(), "dtpSecondSettleDate");
    Fields.Place(QString::fromUtf8(kind_.FirstDateCaption) + QLatin1Char(':'), dtpFirstSettleDate);
    Fields.Place(QString::fromUtf8(kind_.SecondDateCaption) + QLatin1Char(':'), dtpSecondSettleDate);
    return speed;
}

TCustomKwEdit* TDealOpBase::PlaceAvailable(TFieldGrid& Fields, const char* Name)
{
    TCustomKwEdit* e = Edit(Client(), Name, TKwEditKind::keNumeric, 4);
    e->SetReadOnly(true);
    Fields.Place(QStringLiteral("可用金额:"), e, "万元");
    return e;
}

QPushButton* TDealOpBase::AddButton(QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Caption)
{
    auto* b = new QPushButton(QString::fromUtf8(Caption), Parent);
    b->setObjectName(QLatin1String(Name));
    Row->addWidget(b);
    return b;
}

// Creates the whole button row and wires it up. InitMode, FinishLoad and showEvent use these
// buttons without a null check, so this has to run before them.
void TDealOpBase::AddDealButtons(QVBoxLayout* Column)
{
    auto* buttons = new QWidget(Client());
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    btnParamSet = AddButton(buttons, row, "btnParamSet", "参数定制");
    btnParamSet->hide();
    btnRiskCheck = AddButton(buttons, row, "btnRiskCheck", "试算风险");
    btnInstrDone = AddButton(buttons, row, "btnInstrDone", "置为完成");
    btnInstrDone->hide();
    btnDealModify = AddButton(buttons, row, "btnDealModify", "修改");
    btnDeal = AddButton(buttons, row, "btnDeal", "确认");
    kwbtbtnCheck = AddButton(buttons, row, "kwbtbtnCheck", "复核通过");
    kwbtbtnFail = AddButton(buttons, row, "kwbtbtnFail", "复核拒绝");
    btnDealCancel = AddButton(buttons, row, "btnDealCancel", "取消");
    Column->addWidget(buttons);

    connect(btnDeal, &QPushButton::clicked, this, [this] { btnDealClick(); });
    // Passing a review and confirming a deal share one handler; btnDealClick tells them apart by
    // Mode.
    connect(kwbtbtnCheck, &QPushButton::clicked, this, [this] { btnDealClick(); });
    connect(kwbtbtnFail, &QPushButton::clicked, this, [this] { kwbtbtnFailClick(); });
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckClick(); });
    connect(btnDealModify, &QPushButton::clicked, this, [this] { btnDealModifyClick(); });
    // The form is closed as cancelled first and the question comes afterwards. Only when the
    // operator agrees does btnInstrDoneClick raise the result to mrOk, so a refusal leaves the
    // caller with a cancel.
    connect(btnInstrDone, &QPushButton::clicked, this, [this] {
        done(mrCancel);
        btnInstrDoneClick(true);
    });
    connect(btnDealCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Takes over the derived form's edits. It must run before ReadInstruction, SetReadOnly or a
// validation, since they use these pointers directly.
void TDealOpBase::BindInputs(const TDealInputs& In)
{
    DealNoEdit = In.DealNo;
    RateEdit = In.Rate;
    AmountEdit = In.Amount;
    BackBalanceEdit = In.BackBalance;
    SpeedEdit = In.Speed;
    HandlingEdit = In.Handling;
    AvailableEdit = In.Available;
    DealNoEdit->OnValidate = [this](QObject*, bool& Valid) { Valid = DealNoValidate(); };
    RateEdit->OnValidate = [this](QObject*, bool& Valid) { Valid = RatioValidate(); };
    // textEdited fires for typing but not for setText, so filling the amount while loading does
    // not recalculate the back balance. In review the stored figure must stand, hence the test for
    // mode "1".
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] {
        if (Mode == QLatin1String("1"))
            CalcBackBalance();
    });
}

// The amount as entered, in units of ten thousand. Callers multiply by 10000 for the database and
// the service.
double TDealOpBase::Amount() const
{
    return EditNumber(AmountEdit);
}

// Builds the load query for one instruction version. Columns, Where, ReviewColumns and ReviewJoin
// are pasted in as SQL text, so additional columns must start with a comma and additional
// conditions with "and". The aliases a, b, c and d are fixed and those fragments may rely on them.
QString TDealOpBase::InstructionSql(int Date, int Daily, int Modify, const QString& Columns, const QString& ReviewColumns,
                                    const QString& Classes, const QString& Where, const QString& ReviewJoin,
                                    const QString& ReviewSerial, const QString& DealNo) const
{
    // History swaps all three instruction tables together; mixing current and history tables would
    // break the joins on date and instruction number.
    const QString inst = History ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString stock = History ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    const QString info = History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const bool review = Mode == QLatin1String("2");
    // en_balance is what is still open: the instructed balance less today's deals and less the
    // earlier ones. For 50,000,000 instructed, 5,000,000 dealt today and 15,000,000 before, it is
    // 30,000,000. The review record's own balance and counterparty get the aliases en_deal_balance
    // and d_rival so they do not clash with the instruction's columns.
    QString sql = QStringLiteral(
                      "select nvl(a.c_lock_flag, '0') c_lock_flag, a.l_instruction_no, a.l_index_modify_instruction, "
                      "b.l_fund_id, b.vc_inter_code, b.l_basecombi_id, c.vc_report_code, c.vc_stock_name, "
                      "b.c_entrust_direction, b.en_price1, b.en_balance en_instr_balance, "
                      "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance en_balance, b.l_trade_rival_no, "
                      "b.l_settle_speed, b.c_deal_execute_status, b.c_invest_type, a.c_instruction_status, "
                      "a.l_direct_operator, b.l_first_settle_date, a.vc_summary, nvl(a.l_hg_days, 0) l_hg_days, "
                      "b.l_second_settle_date, b.l_begin_date, b.l_end_date, a.c_busin_class, a.c_instruction_type") +
                  Columns +
                  (review ? QStringLiteral(", d.en_rate, d.en_balance en_deal_balance, d.l_trade_rival_no d_rival, "
                                           "d.l_input_operator, d.l_serial_no, d.vc_remark, d.vc_deal_no, d.en_fee_jg, "
                                           "d.en_second_clear_balance") +
                                ReviewColumns
                          : QString()) +
                  QStringLiteral(" from ") + inst + QStringLiteral(" a, ") + stock + QStringLiteral(" b, ") + info +
                  QStringLiteral(" c") + (review ? QStringLiteral(", tcheckbankrealdeal d") : QString()) +
                  QStringLiteral(" where a.l_date = b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
                                 "and a.l_index_daily_modify = b.l_index_daily_modify and b.l_date = c.l_date "
                                 "and b.vc_inter_code = c.vc_inter_code and a.c_busin_class in (%1) "
                                 "and c.c_market_no = '5' and a.c_dispense_status = '2' and a.l_date = %2 "
                                 "and a.l_daily_instruction_no = %3 and a.l_index_daily_modify = %4")
                      .arg(Classes)
                      .arg(Date)
                      .arg(Daily)
                      .arg(Modify) +
                  Where;
    // Only review records in status 1 or 5 are loaded: 1 is written when the deal is entered, 5
    // when a passed review fails at the service. Both can still be decided on.
    if (review) {
        sql += QStringLiteral(" and d.l_date = a.l_date and d.l_daily_instruction_no = a.l_daily_instruction_no "
                              "and d.l_index_daily_modify = a.l_index_daily_modify") +
               ReviewJoin + QStringLiteral(" and d.c_check_status in ('1','5')");
        // The serial number is converted to a number and the deal number is quoted, so neither
        // goes into the SQL as raw text. An empty value adds no condition.
        if (!ReviewSerial.trimmed().isEmpty())
            sql += QStringLiteral(" and d.l_serial_no = ") + QString::number(ReviewSerial.trimmed().toLongLong());
        if (!DealNo.trimmed().isEmpty())
            sql += QStringLiteral(" and d.vc_deal_no = ") + QuotedSql(DealNo.trimmed());
    }
    return sql;
}

// The settings and the SQL must be in place before Open. False means no row was found, and
// ReadInstruction should not be called then.
bool TDealOpBase::OpenInstruction(TKwDataSet& q, const QString& Sql) const
{
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    q.SetSQLText(Sql);
    q.Open();
    return !q.IsEmpty();
}

// Copies the current row into the members the checks and writes rely on, and returns the balance
// to propose, in units of ten thousand. In review it also writes to the bound edits, so BindInputs
// must have run.
double TDealOpBase::ReadInstruction(TKwDataSet& q, int Date, int Daily, int Modify)
{
    const bool review = Mode == QLatin1String("2");
    const auto s = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsString().trimmed(); };
    const auto n = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsFloat(); };
    InstrDate = Date;
    DailyNo = Daily;
    ModifyIndex = Modify;
    InstructionNo = s("l_instruction_no").toInt();
    ModifyInstructionIndex = s("l_index_modify_instruction").toInt();
    FundId = s("l_fund_id").toInt();
    CombiId = s("l_basecombi_id").toInt();
    // A unit missing from the cache gives asset 0 rather than a failed load.
    const RCombi* combi = cache::Combi(CombiId);
    AssetId = combi ? combi->AssetId : 0;
    InterCode = s("vc_inter_code");
    Direction = s("c_entrust_direction");
    InstructionType = s("c_instruction_type");
    InvestType = s("c_invest_type");
    BusinClass = s("c_busin_class");
    LockFlag = s("c_lock_flag");
    DealStatus = s("c_deal_execute_status");
    InstrStatus = s("c_instruction_status");
    RateLimit = n("en_price1");
    SettleSpeed = s("l_settle_speed").toInt();
    RepoDays = s("l_hg_days").toInt();
    BeginDate = s("l_begin_date").toInt();
    EndDate = s("l_end_date").toInt();
    // SerialNo is taken from the review record, so SubmitDeal draws no new number and the status
    // changes reach this same record.
    if (review) {
        DealNoEdit->setText(s("vc_deal_no"));
        HandlingEdit->setText(GroupedNumber(n("en_fee_jg"), 2));
        edtDealRemark->setText(s("vc_remark"));
        SerialNo = s("l_serial_no").toInt();
        InputOperator = s("l_input_operator");
    }
    // Execution states 1 and 2 still accept deals, the same two that SubmitDeal tests again before
    // writing.
    Done = DealStatus != QLatin1String("1") && DealStatus != QLatin1String("2");
    // With 50,000,000 instructed and 30,000,000 open, InstrBalance is 5000 and DealtBalance is
    // 2000. The returned figure is then 3000 for an open instruction and 5000 for a finished or
    // historic one. In review it is the balance of the entered deal.
    InstrBalance = n("en_instr_balance") / 10000;
    DealtBalance = (n("en_instr_balance") - n("en_balance")) / 10000;
    return review ? n("en_deal_balance") / 10000 : ((Done || History) ? InstrBalance : n("en_balance") / 10000);
}

// Call it after ReadInstruction: the numbers, the fund, the unit, the direction and the status
// come from the members set there, and only the code, name, operator and remark come from the row.
void TDealOpBase::ShowInstruction(TKwDataSet& q)
{
    const TInstructionEdits& e = InstructionEdits;
    const auto s = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsString().trimmed(); };
    e.No->setText(QString::number(DailyNo));
    e.Fund->setText(FundName(QString::number(FundId), TNameFallback::Empty));
    e.Combi->setText(cache::CombiName(CombiId));
    e.Code->setText(s("vc_report_code"));
    e.Name->setText(s("vc_stock_name"));
    e.Direction->setText(DirectionName(QStringLiteral("5"), Direction, TNameFallback::Empty));
    e.Operator->setText(s("l_direct_operator").isEmpty() ? QString()
                                                         : OperatorName(s("l_direct_operator"), TNameFallback::Code));
    e.Status->setText(DictionaryName(40395, DealStatus, TNameFallback::Code));
    e.Remark->setText(s("vc_summary"));
}

// Sets what may be used once the row is loaded. History blocks dealing, the risk trial and both
// review buttons, a finished instruction blocks the confirm and the trial, and an open one gets
// its permitted fields unlocked.
void TDealOpBase::FinishLoad()
{
    btnInstrDone->setEnabled(DealStatus == QLatin1String("2") &&
                             (InstrStatus == QLatin1String("1") || InstrStatus == QLatin1String("4")));
    if (History) {
        for (QPushButton* b : {btnDeal, btnRiskCheck, kwbtbtnCheck, kwbtbtnFail})
            b->setEnabled(false);
        SetReadOnly();
    } else if (Done) {
        btnDeal->setEnabled(false);
        btnRiskCheck->setEnabled(false);
        SetReadOnly();
    } else {
        btnDealCancel->setEnabled(true);
        // Everything is locked first because EnableEditable only unlocks. Without this, a field
        // left open by an earlier load would stay editable.
        SetReadOnly();
        EnableEditable();
    }
}

void TDealOpBase::SetReadOnly()
{
    for (TCustomKwEdit* e :
         QList<TCustomKwEdit*>{DealNoEdit, RateEdit, edtDealRemark} + ElementInputs('4') + ElementInputs('7'))
        e->SetReadOnly(true);
    btnInstrDone->setEnabled(false);
}

// Looks for a single digit anywhere in the parameter text. With "1,4" the digits 1 and 4 are found
// and 7 is not.
bool TDealOpBase::ElementListed(char Digit) const
{
    return EditableElements.contains(QLatin1Char(Digit));
}

// Unlocks the deal number and the remark in every case, the rate when element 1 is listed, and the
// derived form's inputs for elements 4 and 7 when those are listed. It locks nothing.
void TDealOpBase::EnableEditable()
{
    DealNoEdit->SetReadOnly(false);
    edtDealRemark->SetReadOnly(false);
    if (ElementListed('1'))
        RateEdit->SetReadOnly(false);
    for (char digit : {'4', '7'})
        if (ElementListed(digit))
            for (TCustomKwEdit* e : ElementInputs(digit))
                e->SetReadOnly(false);
}

// Runs its set-up at the first show only, since Qt sends a show event again each time the form is
// hidden and reopened. After FirstShown, review mode and ShownInOwnMode can each end the set-up
// early; what remains applies the operator's editing and focus settings.
void TDealOpBase::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    FirstShown();
    if (Done)
        btnDealCancel->setFocus();
    // A reviewer decides on the entered deal but does not change it, so all inputs are locked
    // again after the load. The trial button goes too, as SubmitDeal runs the trial when the
    // review is passed.
    if (Mode == QLatin1String("2")) {
        SetReadOnly();
        btnRiskCheck->hide();
        kwbtbtnCheck->setFocus();
        return;
    }
    if (ShownInOwnMode())
        return;
    QString autoEdit, focus;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("AutoCanEdit"), QStringLiteral("1"), autoEdit);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FocusSet"), QStringLiteral("0"), focus);
    // With automatic editing switched off, an open instruction starts locked and the operator must
    // press the modify button first. In the other cases that button has no use and is hidden.
    if (autoEdit != QLatin1String("0") || Done || History) {
        btnDealModify->hide();
    } else {
        SetReadOnly();
        btnDealModify->setFocus();
        return;
    }
    // The deal number is a fair test for the whole form because EnableEditable opens it
    // unconditionally, while a finished or historic deal keeps it locked.
    const bool editable = !DealNoEdit->isReadOnly();
    // Setting "0" takes the trial button and the derived form's additional stops out of the Tab
    // order, "2" takes out only the trial button, and other values leave the order alone.
    if (focus == QLatin1String("0")) {
        btnRiskCheck->setFocusPolicy(Qt::NoFocus);
        DropFocusStops();
        editable ? DealNoEdit->setFocus() : btnDeal->setFocus();
    } else if (focus == QLatin1String("2")) {
        btnRiskCheck->setFocusPolicy(Qt::NoFocus);
        editable ? DealNoEdit->setFocus() : btnDealModify->setFocus();
    } else {
        editable ? DealNoEdit->setFocus() : btnRiskCheck->setFocus();
    }
}

void TDealOpBase::btnDealModifyClick()
{
    EnableEditable();
    // Unlocking goes one way, so the button is switched off after its first use.
    btnDealModify->setEnabled(false);
    DealNoEdit->setFocus();
}

// Only the type "0" figure is shown in the form. Calls with another type still replace
// AvailableCash, so code that reads the member gets the figure of the latest call.
void TDealOpBase::RefreshAvailableCash(const QString& AmountType, const QString& ForceTn)
{
    AvailableCash = EntrustAvailableCash(FundId, AssetId, InterCode, Direction, SettleSpeed, AmountType, ForceTn);
    if (AmountType == QLatin1String("0"))
        AvailableEdit->setText(GroupedNumber(AvailableCash, 4));
}

// Calendar days between the two dates now shown, which the operator may have changed: the 1st to
// the 8th gives 7. It is negative when the second date lies before the first.
int TDealOpBase::ShownDays() const
{
    return int(dtpFirstSettleDate->date().daysTo(dtpSecondSettleDate->date()));
}

// Works the dates out in a chain: the first from the instruction date plus the speed, the second
// from the first plus the repo days. Both results are also kept as the system's dates, against
// which SubmitDeal compares the shown ones. If the second step fails, the first date has already
// been changed.
bool TDealOpBase::LiquidateSpeedValidate()
{
    const int speed = SpeedEdit->text().toInt();
    if (!SettleDateAfter(InstrDate, speed, kind_.FirstDateCaption, SystemFirstDate))
        return false;
    dtpFirstSettleDate->setDate(SystemFirstDate);
    if (!SettleDateAfter(DateInt(SystemFirstDate), RepoDays, kind_.SecondDateCaption, SystemSecondDate))
        return false;
    dtpSecondSettleDate->setDate(SystemSecondDate);
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    return true;
}

bool TDealOpBase::DealNoValidate()
{
    return DealNoTextValid(DealNoEdit->text());
}

// The rate must pass the instruction's limit and then the break-even check before the back balance
// is recalculated, so a refused rate leaves the old back balance standing. A review accepts the
// stored rate without these tests.
bool TDealOpBase::RatioValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double rate = EditNumber(RateEdit);
    if (!RateWithinLimit(rate, RateLimit, Direction == QLatin1String("5"), QString::fromUtf8(kind_.RateWord)))
        return false;
    double actual = 0;
    QString message;
    // The check can refuse without giving a text. The rate is then still invalid, but no empty box
    // is shown.
    if (!instructions::CheckBreakEvenPrice(FundId, CombiId, Direction, InterCode, ShownDays(), rate, actual, message)) {
        if (!message.isEmpty())
            ShowMessageBox(message);
        return false;
    }
    CalcBackBalance();
    return true;
}

// Compares the parameter's present value with the snapshot from InitMode. The default text must be
// the same in both places, or an unset parameter would look like a change.
bool TDealOpBase::ElementsUnchanged()
{
    if (Param(10503, "1,2,3,4,5,6,7,8,9") == EditableElements)
        return true;
    ShowMessageBox(QStringLiteral("警告：系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。"));
    return false;
}

// Fills the trial from the rate, amount and dates as they now stand in the form, so it judges what
// would really be submitted. The button passes Show as true, SubmitDeal passes false.
bool TDealOpBase::RiskTrial(bool Show)
{
    TDealRisk r;
    r.FundId = FundId;
    r.AssetId = AssetId;
    r.CombiId = CombiId;
    r.DailyNo = DailyNo;
    r.ModifyIndex = ModifyIndex;
    r.BeginDate = BeginDate;
    r.EndDate = EndDate;
    r.InterCode = InterCode;
    r.Direction = Direction;
    r.BusinClass = kind_.BusinClass;
    r.Amount = Amount();
    r.Rate = EditNumber(RateEdit);
    r.FirstDate = DateInt(dtpFirstSettleDate->date());
    r.SecondDate = DateInt(dtpSecondSettleDate->date());
    return DealRiskTrial(r, Show);
}

void TDealOpBase::btnRiskCheckClick()
{
    if (RiskTrial(true))
        ShowMessageBox(QStringLiteral("风险试算通过，您可以执行该指令"));
}

// Used for deals entered for review. Adds this deal, the amounts still in review and what is
// already dealt, and compares the sum with the tolerance limit of the instructed balance. Only the
// pending figure is a full amount and needs dividing: 1000 entered, 20,000,000 pending and 2500
// dealt make 5500.
bool TDealOpBase::CheckPendingTolerance()
{
    const double pending = BalanceInReview(InstrDate, DailyNo, ModifyIndex, Direction, CombiId);
    const double total = Amount() + pending / 10000 + DealtBalance;
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), InstrBalance).toDouble();
    if (!FloatGreater(total, limit))
        return true;
    // Once the limit is passed, "3" refuses, "2" leaves the decision to the operator, and other
    // settings let the deal through without a word.
    const QString control = Param(10501, "1");
    if (control == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("录入的待复核+已成交量(") + QString::number(total) +
                       QStringLiteral("万元)不能超过指令容忍限量(") + QString::number(limit) + QStringLiteral("万元)！"));
        return false;
    }
    if (control == QLatin1String("2"))
        return ShowYesNoBox(1, QStringLiteral("录入的待复核+已成交量(") + QString::number(total) +
                                   QStringLiteral("万元)将超过指令容忍限量(") + QString::number(limit) +
                                   QStringLiteral("万元)，是否继续？"));
    return true;
}

// The settlement type goes both into the review record and into the service package, and both read
// it from here, so the two cannot differ.
QString TDealOpBase::FirstSettleType() const
{
    return QStringLiteral("0");
}

QString TDealOpBase::SecondSettleType() const
{
    return QStringLiteral("0");
}

double TDealOpBase::ServiceFee() const
{
    return 0;
}

double TDealOpBase::AgencyFee() const
{
    return 0;
}

// The text form goes into the service package, while ServiceFee gives the number for the review
// record. A form with a real fee has to change both, and the same holds for the agency fee pair.
QString TDealOpBase::ServiceFeeText() const
{
    return QStringLiteral("0");
}

QString TDealOpBase::AgencyFeeText() const
{
    return QStringLiteral("0");
}

// Called with the insert block still open, so a form with bonds can append its own statements.
// Each placeholder added to the text needs its entry in the value list.
void TDealOpBase::AddBondsToEntry(QString&, QList<std::pair<QString, QVariant>>&) const { }

void TDealOpBase::AddBondsToPackage(TkwPackage& P) const
{
    // The count is sent even without bonds, as an explicit 0.
    P.SetIntValue(QStringLiteral("BondCount"), 0);
}

// Texts added to the list join the date warnings in SubmitDeal's single question. Returning false
// stops the deal at once, without that question.
bool TDealOpBase::CheckDealBonds(QStringList&)
{
    return true;
}

// Asked after the serial number is known and before anything is written, so a refusal here leaves
// no record behind.
bool TDealOpBase::BondsComplete()
{
    return true;
}

// Stores the deal as a review record in status 1 and does not call the deal service. In review
// mode the record already exists, so nothing is written. The text opens a database block that
// stays open until kBlockEnd, which lets the bonds go in with the same call.
void TDealOpBase::WriteDealForReview()
{
    if (Mode == QLatin1String("2"))
        return;
    // The flag adds the line's column, its placeholder and later its value. The three must go
    // together, or columns and values no longer match.
    const bool line = kind_.KeyedByLine;
    // The counterparty, the settlement types, the class, the remark and the modify index: the
    // review tab selects its records by them.
    QString block =
        QStringLiteral(
            "begin insert into tcheckbankrealdeal (l_date, L_TIME, VC_DEAL_NO, L_DAILY_INSTRUCTION_NO, "
            "L_FUND_ID, L_BASECOMBI_ID, C_INVEST_TYPE, C_ENTRUST_DIRECTION, VC_INTER_CODE, EN_BALANCE, EN_RATE, ") +
        (line ? QStringLiteral("L_STOCK_SERIAL_NO, ") : QString()) +
        QStringLiteral(
            "EN_FIRST_SETTLE_INTEREST, EN_FIRST_NET_PRICE, EN_FIRST_FULL_PRICE, EN_FIRST_CLEAR_BALANCE, "
            "EN_FIRST_MATURE_YIELD, EN_SECOND_CLEAR_BALANCE, EN_SECOND_MATURE_YIELD, L_FIRST_SETTLE_DATE, "
            "L_SECOND_SETTLE_DATE, L_HG_DAYS, L_SETTLE_SPEED, L_TRADE_RIVAL_NO, C_FIRST_SETTLE_TYPE, C_SECOND_SETTLE_TYPE, "
            "C_BUSIN_CLASS, VC_REMARK, L_INDEX_DAILY_MODIFY, EN_MATURE_SETTLE_INTEREST, en_mature_net_price, "
            "L_INPUT_OPERATOR, C_CHECK_STATUS, EN_FEE_JS2, EN_FEE_JG, EN_FEE_GH, EN_FEE_JSDL, l_serial_no) values "
            "(:tdate, :ttime, :dealno, :no, :fund, :combi, :invest, :direction, :code, :balance, :rate, ") +
        (line ? QStringLiteral(":stock, ") : QString()) +
        QStringLiteral("0, 100, 100, :balance, 0, :back, 0, :first, :second, :days, :speed, :rival, :firsttype, "
                       ":secondtype, :class, :remark, :idx, 0, 0, :op, '1', :js2, :jg, 0.00, :jsdl, :serial); ");
    // The amount is scaled to a full one, so 3000 in the form is stored as 30,000,000; the same
    // value also fills the first clearing balance. The back balance is written as it stands in its
    // field, without scaling.
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("tdate"), InstrDate},
                                               {QStringLiteral("ttime"), GetServerTime()},
                                               {QStringLiteral("dealno"), DealNoEdit->text().trimmed()},
                                               {QStringLiteral("no"), DailyNo},
                                               {QStringLiteral("fund"), FundId},
                                               {QStringLiteral("combi"), CombiId},
                                               {QStringLiteral("invest"), InvestType},
                                               {QStringLiteral("direction"), Direction},
                                               {QStringLiteral("code"), InterCode},
                                               {QStringLiteral("balance"), Amount() * 10000},
                                               {QStringLiteral("rate"), EditNumber(RateEdit)},
                                               {QStringLiteral("back"), EditNumber(BackBalanceEdit)},
                                               {QStringLiteral("first"), DateInt(dtpFirstSettleDate->date())},
                                               {QStringLiteral("second"), DateInt(dtpSecondSettleDate->date())},
                                               {QStringLiteral("days"), RepoDays},
                                               {QStringLiteral("speed"), SettleSpeed},
                                               {QStringLiteral("rival"), RivalNo().toInt()},
                                               {QStringLiteral("firsttype"), FirstSettleType()},
                                               {QStringLiteral("secondtype"), SecondSettleType()},
                                               {QStringLiteral("class"), kind_.BusinClass},
                                               {QStringLiteral("remark"), edtDealRemark->text()},
                                               {QStringLiteral("idx"), ModifyIndex},
                                               {QStringLiteral("op"), CurrentOperatorNo().toInt()},
                                               {QStringLiteral("js2"), ServiceFee()},
                                               {QStringLiteral("jg"), EditNumber(HandlingEdit)},
                                               {QStringLiteral("jsdl"), AgencyFee()},
                                               {QStringLiteral("serial"), SerialNo}};
    if (line)
        values << std::pair{QStringLiteral("stock"), QVariant(StockSerialNo)};
    // The bonds must be added before the block is closed on the next line.
    AddBondsToEntry(block, values);
    SqlExec(block + kBlockEnd, values);
}

// The statuses set in this class are 2 for passed, 3 for refused and 5 for passed but failed at
// the service. The remark is read from the form, so a reviewer's text is written along with the
// decision.
void TDealOpBase::SetReviewStatus(const QString& Status)
{
    SetCheckDealStatus(Status, edtDealRemark->text(), DealNoEdit->text().trimmed(), SerialNo, InstrDate, DailyNo,
                       ModifyIndex);
}

// Builds the request for svc_realdeal from the members and the form's present values. SerialNo
// must be set by then, which SubmitDeal sees to.
TkwPackage TDealOpBase::DealPackage() const
{
    TkwPackage p;
    const double amount = Amount();
    p.SetValue(QStringLiteral("ProductType"),
               QLatin1String(Param(40506, "0") == QLatin1String("1") ? kind_.ProductType40506 : kind_.ProductType));
    p.SetIntValue(QStringLiteral("l_serial_no"), SerialNo);
    p.SetIntValue(QStringLiteral("l_daily_instruction_no"), DailyNo);
    p.SetIntValue(QStringLiteral("l_index_daily_modify"), ModifyIndex);
    p.SetIntValue(QStringLiteral("l_basecombi_id"), CombiId);
    if (kind_.KeyedByLine)
        p.SetIntValue(QStringLiteral("l_stock_serial_no"), StockSerialNo);
    p.SetValue(QStringLiteral("vc_inter_code"), InterCode);
    p.SetValue(QStringLiteral("vc_deal_no"), DealNoEdit->text().trimmed());
    p.SetValue(QStringLiteral("en_fee_js2"), ServiceFeeText());
    p.SetValue(QStringLiteral("en_fee_jg"), HandlingEdit->GetValueText());
    p.SetValue(QStringLiteral("en_fee_gh"), QStringLiteral("0.00"));
    p.SetValue(QStringLiteral("en_fee_jsdl"), AgencyFeeText());
    p.SetValue(QStringLiteral("c_busin_class"), kind_.BusinClass);
    p.SetValue(QStringLiteral("l_operator_no"), CurrentOperatorNo());
    p.SetValue(QStringLiteral("vc_remark"), edtDealRemark->text());
    // Scaled like the review record: the balance and the first clearing balance are the entered
    // amount times 10000, while the second clearing balance is passed as shown.
    p.SetFloatValue(QStringLiteral("en_balance"), amount * 10000, 4);
    p.SetFloatValue(QStringLiteral("en_rate"), EditNumber(RateEdit), 4);
    p.SetIntValue(QStringLiteral("l_settle_speed"), SettleSpeed);
    p.SetValue(QStringLiteral("c_first_settle_type"), FirstSettleType());
    p.SetValue(QStringLiteral("c_second_settle_type"), SecondSettleType());
    p.SetIntValue(QStringLiteral("l_first_settle_date"), DateInt(dtpFirstSettleDate->date()));
    p.SetIntValue(QStringLiteral("l_second_settle_date"), DateInt(dtpSecondSettleDate->date()));
    p.SetFloatValue(QStringLiteral("en_first_clear_balance"), amount * 10000, 4);
    p.SetFloatValue(QStringLiteral("en_second_clear_balance"), EditNumber(BackBalanceEdit), 4);
    AddBondsToPackage(p);
    return p;
}

// Lets through everything but a review with a real serial number. For that it asks whether the
// record is still undecided, since another operator may have dealt with it while this form was
// open.
bool TDealOpBase::ReviewRecordOpen()
{
    if (Mode != QLatin1String("2") || SerialNo <= 0)
        return true;
    if (ReviewAwaitsDecision(SerialNo, InstrDate))
        return true;
    ShowMessageBox(QStringLiteral("该条复核记录状态不对，不能复核！"));
    return false;
}

// Returns 1 when the deal was written or made and 0 when something stopped it. Kind 0 deals
// directly, 1 enters the deal for review and 2 carries out a reviewed one. All the checks and
// questions come before the first write, so a refusal up to that point changes no record.
int TDealOpBase::SubmitDeal(int Kind)
{
    const double amount = Amount();
    if (amount == 0) {
        ShowMessageBox(QString::fromUtf8(kind_.ZeroAmountText));
        return 0;
    }
    // The states are read again from the database, because the instruction may have been changed
    // or finished since the form was loaded.
    QString sql = QStringLiteral("select b.c_instruction_status, a.c_deal_execute_status from tinstructionstock a, "
                                 "tinstruction b where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                 "a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = b.l_date and "
                                 "a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify");
    TSqlBinds values{{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}};
    // Where the kind is keyed by line, the serial number finds the row; otherwise direction and
    // unit do.
    if (kind_.KeyedByLine) {
        sql += QStringLiteral(" and a.l_stock_serial_no = :line");
        values.append({QStringLiteral("line"), StockSerialNo});
    } else {
        sql += QStringLiteral(" and a.c_entrust_direction = :direction and a.l_basecombi_id = :combi");
        values += TSqlBinds{{QStringLiteral("direction"), Direction}, {QStringLiteral("combi"), CombiId}};
    }
    // Without this menu right an operator in mode "1" can only confirm instructions that carry
    // their own operator number. For other instructions the query finds no row, which is refused
    // below with the status message.
    if (Mode == QLatin1String("1") && !HasCachedMenuRight(QStringLiteral("5910"), QStringLiteral("2"))) {
        sql += QStringLiteral(" and b.l_operator_no = :op");
        values.append({QStringLiteral("op"), CurrentOperatorNo().toLongLong()});
    }
    {
        TKwDataSet q;
        SqlRows(q, sql, values);
        // No row leaves both texts empty. They match no permitted state, so the deal is refused
        // rather than let through.
        const QString instr = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
        const QString deal = q.IsEmpty() ? QString() : q.Fields(1).AsString().trimmed();
        if ((deal != QLatin1String("1") && deal != QLatin1String("2")) ||
            (instr != QLatin1String("1") && instr != QLatin1String("4"))) {
            ShowMessageBox(QStringLiteral("该条指令状态不对,不能确认"));
            return 0;
        }
    }
    if (!ReviewRecordOpen())
        return 0;
    // A refused trial stops the deal; a deal entered for review is tried at the review.
    if (Kind != 1 && !RiskTrial(false)) {
        ShowMessageBox(QStringLiteral("该条指令触犯风控,不能执行确认"));
        return 0;
    }
    QStringList warnings;
    // A date that differs from the one LiquidateSpeedValidate worked out is allowed, but the
    // operator has to agree. The warnings are collected so that one question covers them all.
    if (dtpFirstSettleDate->date() != SystemFirstDate)
        warnings << QString::fromUtf8(kind_.FirstDateCaption) + QStringLiteral("不是系统计算的日期");
    if (dtpSecondSettleDate->date() != SystemSecondDate)
        warnings << QString::fromUtf8(kind_.SecondDateCaption) + QStringLiteral("不是系统计算的日期");
    if (!CheckDealBonds(warnings))
        return 0;
    if (!warnings.isEmpty() &&
        !ShowYesNoBox(1, warnings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + QStringLiteral("是否继续?")))
        return 0;
    // A deal for review is held against the pending tolerance instead; availability is checked
    // when a deal is really made, directly or at the review.
    if (Kind != 1 && !CheckAvailability())
        return 0;
    if (Kind == 1 && !CheckPendingTolerance())
        return 0;
    // Drawn only while no number is set. A second try after a failure reuses the first number, and
    // a review keeps the number of its record.
    if (SerialNo == 0)
        SerialNo = SqlValue(QStringLiteral("select seqrealdealno.nextval from dual")).toInt();
    if (!BondsComplete())
        return 0;
    if (Kind == 1) {
        WriteDealForReview();
        return 1;
    }
    // The record is marked as passed before the service is called. If the call fails it goes to
    // status 5, which InstructionSql and the review still accept, so the review can be repeated.
    if (Kind == 2)
        SetReviewStatus(QStringLiteral("2"));
    QString reply;
    const int rc = CallService(QStringLiteral("svc_realdeal"), DealPackage().GetText(), reply);
    // A negative code is a failure. A positive one counts as a failure only when the reply starts
    // with "(", so code 1 with such a reply stops here and code 1 with another reply goes on as
    // success.
    if (rc < 0 || (rc != 0 && reply.startsWith(QLatin1Char('(')))) {
        if (Kind == 2) {
            ShowErrorBox(QStringLiteral("该条指令复核通过执行确认失败:") + reply);
            SetReviewStatus(QStringLiteral("5"));
        } else {
            ShowMessageBox(QStringLiteral("该条指令执行确认失败:") + reply);
        }
        return 0;
    }
    WriteDebugLog(QStringLiteral("调用成交服务返回串：") + reply);
    int serial = 0;
    TkwPackage::CreateFromText(reply).GetIntValue(u"l_serial_no", serial);
    WriteDebugLog(QStringLiteral("生成划款指令，序列号为") + QString::number(serial));
    QStringList lines;
    // Both follow-ups run after the deal is already made, each under its own parameter. Their
    // outcome does not change the return value; their texts are gathered into one message.
    if (Param(60254, "0") == QLatin1String("1")) {
        QStringList sent;
        if (instructions::SendCashTransferCommand(QString::number(serial), kind_.BusinClass, sent, QStringLiteral("0"), 0))
            lines << sent;
    }
    if (Param(60301, "0") == QLatin1String("1")) {
        QStringList linked;
        if (instructions::NotifyCashLinkage(QString::number(serial), kind_.BusinClass, 0, linked))
            lines << linked;
    }
    if (!lines.isEmpty())
        ShowMessageBox(lines.join(QStringLiteral("\r\n")));
    // Set only when the service has made the deal, which is what btnDealClick needs to know before
    // it looks at the instruction's completion.
    DealMade = true;
    return 1;
}

// Reads the execution state afresh, since the deal just made may have completed the instruction.
// If it is complete although less than the instructed amount was dealt, the operator is told why.
void TDealOpBase::CheckInstrCompleted()
{
    const QString s = SqlValue(QStringLiteral("select c_deal_execute_status from tinstruction where "
                                              "l_daily_instruction_no = :no and l_index_daily_modify = :modify"),
                               {{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}})
                          .toString()
                          .trimmed();
    const double total = Amount() + DealtBalance;
    if (s == QLatin1String("3")) {
        if (FloatGreater(InstrBalance, total))
            ShowMessageBox(QStringLiteral("提示：指令的未完成量小于对应证券类别的最小买卖单位，系统直接置指令为完成状态。"));
        return;
    }
    // Asks only between 90 percent and the full amount, both ends excluded. For 5000 instructed, a
    // total of 4700 asks, while 4500 and 5000 do not.
    if (kind_.AsksNearlyDone && FloatGreater(total, InstrBalance * 0.9) && FloatLess(total, InstrBalance) &&
        ShowYesNoBox(1, QStringLiteral("总成交金额已接近指令金额，该指令是否算已完成？")))
        btnInstrDoneClick(false);
}

// Handles the confirm and the pass button. When SubmitDeal is stopped the form stays open with its
// entries, so the operator can correct them and try again.
void TDealOpBase::btnDealClick()
{
    if (!DealAllowed())
        return;
    // Review mode comes first: a reviewed deal is carried out even though its class needs review,
    // otherwise it would be sent to review again.
    const int kind = Mode == QLatin1String("2") ? 2 : (NeedReview ? 1 : 0);
    if (SubmitDeal(kind) != 1)
        return;
    if (kind == 1) {
        ShowMessageBox(QStringLiteral("确认成功（未复核）！"));
        done(mrOk);
        return;
    }
    if (DealMade)
        CheckInstrCompleted();
    done(mrOk);
}

// Refuses the entered deal. The state is checked first so that a record already decided elsewhere
// is not overwritten, and the form then stays open.
void TDealOpBase::kwbtbtnFailClick()
{
    if (!ReviewRecordOpen())
        return;
    SetReviewStatus(QStringLiteral("3"));
    done(mrOk);
}

// FromButton is true for the operator's own click, which needs a question. CheckInstrCompleted
// passes false because it has already asked.
void TDealOpBase::btnInstrDoneClick(bool FromButton)
{
    if (FromButton && !ShowYesNoBox(1, QStringLiteral("确定要置指令为已完成状态吗?")))
        return;
    SetInstructionDone(DailyNo, ModifyIndex, CombiId, InterCode, InstructionNo, ModifyInstructionIndex);
    // Only the result is changed, as the button's handler has closed the form before this runs. On
    // the other path btnDealClick closes the form itself.
    if (FromButton)
        setResult(mrOk);
}

}  // namespace bank
