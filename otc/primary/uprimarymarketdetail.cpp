/*
 * Runs the entry and dealing form for primary market bonds of market "5". The Load methods fill
 * the controls and set Mode, the controls' handlers react to changes, CheckInput judges the whole
 * form, and the Get methods read it back into records. Price, face amount and balance depend on
 * each other and meet in Recalculate, while fee and fee ratio convert into each other. The flags
 * Loading, FeeBusy and Recalculating stop those reactions from triggering one another, so code
 * that sets several fields must hold the right flag. Checking the bond also brings its face value,
 * issue total and payment deadline, which later calculations and checks use. The account has to be
 * loaded before the counterparty, because the counterparty list is filled for the chosen account.
 */
#include "otc/primary/uprimarymarketdetail.h"

#include "bank/instr/formstate/bondformstate.h"
#include "bank/frame/ubankaccountedit.h"
#include "bank/instr/ubonddetail.h"
#include "bank/frame/urivaltraderedit.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "orders/services/entrust/entrustlock.h"
#include "otc/primary/stockinfodlg.h"

#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace otc {

namespace cache = instructions::cache;

namespace {

// The caption names what the next click does, so a locked control shows the text for unlocking.
// IsLocked reads the state from this caption; a button given another text would count as unlocked.
const QString kLocked = QStringLiteral("解锁");
const QString kUnlocked = QStringLiteral("锁定");
const QString kMoney = QStringLiteral("#,##0.00");
const QString kPrice = QStringLiteral("#,##0.0000");

// First stays empty when Count is 0, so callers test Count before they read a value.
struct TRows {
    int Count = 0;
    QVariantList First;
};

// A statement with its values bound; the row count and the first row.
TRows Bound(const QString& Sql, const QList<QPair<const char*, QVariant>>& Params = {})
{
    // The data set lives only for this call, so the first row's values are copied out before it
    // goes.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Params)
        q.ParamByName(QString::fromLatin1(name)).Value = value;
    q.Open();
    TRows rows;
    rows.Count = q.RecordCount();
    if (rows.Count > 0)
        for (int i = 0; i < q.FieldCount(); ++i)
            rows.First << q.Fields(i).Value();
    return rows;
}

TBcEdit* NewEdit(QWidget* Parent, const char* Name, const QString& Caption, const QString& Text, int Decimals,
                 const QString& Unit = QString())
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(80);
    e->ValueEdit()->SetKind(TKwEditKind::keNumeric);
    e->ValueEdit()->SetNumericPrec(Decimals);
    // Negative figures can be typed on purpose of the range; CheckInput later refuses them with a
    // message of its own. LoadDetail lowers the upper bound for most of these edits.
    e->ValueEdit()->SetMinAllow(true);
    e->ValueEdit()->SetMin(-1e15);
    e->ValueEdit()->SetMax(1e15);
    e->ValueEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!Unit.isEmpty()) {
        e->SetUnitCaption(Unit);
        e->SetUnitVisible(true);
    }
    e->SetValue(Text);
    return e;
}

TBcDictionary* NewDictionary(QWidget* Parent, const char* Name, const QString& Caption, const char* No,
                             const QString& Include = QString())
{
    auto* d = new TBcDictionary(Parent);
    d->setObjectName(QString::fromLatin1(Name));
    d->SetCaption(Caption);
    d->SetLabelWidth(80);
    d->DictionaryNo = QString::fromLatin1(No);
    // An empty Include leaves the dictionary's list unrestricted, as for the fee type.
    if (!Include.isEmpty())
        d->CustomValue()->SetInclude(Include);
    return d;
}

QToolButton* NewLock(QWidget* Parent, const char* Name, const QString& Text = kUnlocked)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    // Clicking a lock leaves the focus in the field being edited, and the tab key passes the
    // button by.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

bool IsLocked(const QAbstractButton* Button)
{
    return Button->text() == kLocked;
}

void SetText(TBcEdit* Edit, double Value, const QString& Mask)
{
    Edit->SetValue(FormatFloatMask(Value, Mask));
}

// Used after code has changed an edit whose own handler should follow: a net price copied into the
// full price reaches Recalculate this way.
void Revalidate(TBcEdit* Edit)
{
    Edit->ResetValidation();
    Edit->Validate();
}

// The value checks mark an edit as checked; a reformatted one needs its check again.
void MarkChecked(TBcEdit* Edit)
{
    Edit->ResetValidation();
    Edit->Validate();
}

QString Sys(int No, const QString& Default)
{
    return GetSysParameterText(No, Default).trimmed();
}

// "1" and "true" in any letter case mean on; a missing parameter or any other text means off.
bool SysFlag(int No)
{
    const QString v = Sys(No, QStringLiteral("0")).toLower();
    return v == QLatin1String("1") || v == QLatin1String("true");
}

}  // namespace

// Converts a face amount in units of 10,000 yuan to whole units of 100 yuan: 12.34 becomes 1234.
// Digits beyond the second decimal are cut, so 12.345 gives 1234 too. LoadDetail divides by 100 to
// go back.
qint64 FaceAmountOf(double TenThousands)
{
    // A hair above, so that 12.34 typed as 12.3399999 keeps its second decimal.
    return qint64(std::floor(TenThousands * 100 + 1e-6));
}

// Kind tells which figure was changed: 1 the price, 2 the face amount, 3 the balance. The first
// two derive the balance and the third derives the price, so the figure just typed is not
// overwritten. The payment passed in is ignored and worked out anew.
TPrimaryAmounts RecalculateAmounts(int Kind, TPrimaryAmounts In, double FeeRatio, double FaceValue, bool FeeOn,
                                   const QString& FeeType)
{
    TPrimaryAmounts out = In;
    if (Kind == 1 && FloatEqual(In.FaceAmount, 0)) {
        out.FaceAmount = 0;
        out.Balance = 0;
    } else if (Kind == 1 || Kind == 2) {
        // The price is per 100 of face value and the amount is in units of 10,000: 101.5 * 200 *
        // 100 gives 2,030,000.
        out.Balance = In.Price * In.FaceAmount * 100;
    } else {
        // The same sum backwards: 2,030,000 / (200 * 100) gives 101.5. A face amount of 0 has no
        // price to derive, hence the fallback of 0.
        out.Price = SafeDivide(In.Balance, In.FaceAmount * 100, 0);
    }
    // With 200, a face value of 100 and a ratio of 0.05 the fee is 1,000, so the ratio works as a
    // percentage at that face value. When the fee is off, the fee passed in stays and still counts
    // in the payment.
    if (FeeOn)
        out.Fee = out.FaceAmount * FaceValue * FeeRatio;
    // Fee type "1" takes the fee off what is paid: 2,030,000 less 1,000 leaves 2,029,000. With
    // other types the payment equals the balance.
    out.Payment = FeeType == QLatin1String("1") ? out.Balance - out.Fee : out.Balance;
    return out;
}

// ----- building -----

TbsPrimaryMarket::TbsPrimaryMarket(QWidget* Owner) : TBaseFrame(Owner)
{
    setupUi();
}

// Builds the controls row by row, then sets the tab order, and attaches the handlers last.
void TbsPrimaryMarket::setupUi()
{
    setObjectName(QStringLiteral("bsPrimaryMarket"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    const auto place = [&](QWidget* w, int r, int c, int span = 1) { grid->addWidget(w, r, c, 1, span); };

    bcFund = new TBcFund(this);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账   户"));
    bcFund->MarketLimit = QStringLiteral("5");
    btnLockFund = NewLock(this, "btnLockFund");
    bcAsset = new TBcAsset(this);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单   元"));
    btnLockAsset = NewLock(this, "btnLockAsset");
    place(bcFund, row, 0, 2);
    place(btnLockFund, row, 2);
    place(bcAsset, row, 3, 2);
    place(btnLockAsset, row, 5);
    ++row;

    lblTradeRival = new QLabel(QStringLiteral("交易对手:"), this);
    lblTradeRival->setObjectName(QStringLiteral("lblTradeRival"));
    lblTradeRival->hide();
    bcTradeRival = new TBaseControl(this);
    bcTradeRival->setObjectName(QStringLiteral("bcTradeRival"));
    bcTradeRival->SetCaption(QStringLiteral("交易对手"));
    bcTradeRival->SetLabelWidth(80);
    btnLockRival = NewLock(this, "btnLockRival");
    btnRivalOperator = new TKwButton(QStringLiteral("交易员"), this);
    btnRivalOperator->setObjectName(QStringLiteral("btnRivalOperator"));
    btnRivalOperator->setFocusPolicy(Qt::NoFocus);
    btnRivalBankNo = new TKwButton(QStringLiteral("银行账号"), this);
    btnRivalBankNo->setObjectName(QStringLiteral("btnRivalBankNo"));
    btnRivalBankNo->setFocusPolicy(Qt::NoFocus);
    place(bcTradeRival, row, 0, 2);
    place(btnLockRival, row, 2);
    place(btnRivalOperator, row, 3);
    place(btnRivalBankNo, row, 4);
    ++row;

    bcInvestType = NewDictionary(this, "bcInvestType", QStringLiteral("投资类型"), "40351", QStringLiteral("1,2,3,4"));
    btnLockInvest = NewLock(this, "btnLockInvest");
    place(bcInvestType, row, 0, 2);
    place(btnLockInvest, row, 2);
    ++row;

    bcStockCode = new TBcStockCode(this);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("债券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("债券名称"));
    bcStockCode->SetCodePosition(TCodePosition::cpLeft);
    bcStockCode->SetMarketLimit(QStringLiteral("5"));
    btnLockCode = NewLock(this, "btnLockCode");
    place(bcStockCode, row, 0, 5);
    place(btnLockCode, row, 5);
    ++row;

    bcEntrustDirection = new TBcEntrustDirection(this);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->SetLabelWidth(80);
    bcEntrustDirection->MarketNo = QStringLiteral("5");
    bcEntrustDirection->CustomValue()->SetInclude(QStringLiteral("J,K,L"));
    place(bcEntrustDirection, row, 0, 2);
    ++row;

    edtNetPrice = NewEdit(this, "edtNetPrice", QStringLiteral("净价价格"), QStringLiteral("0.0000"), 4);
    edtPrice = NewEdit(this, "edtPrice", QStringLiteral("全价价格"), QStringLiteral("0.0000"), 4);
    place(edtNetPrice, row, 0, 2);
    place(edtPrice, row, 3, 2);
    ++row;
    edtAmount = NewEdit(this, "edtAmount", QStringLiteral("券面金额"), QStringLiteral("0.00"), 2, QStringLiteral("万元"));
    edtBalance = NewEdit(this, "edtBalance", QStringLiteral("分销金额"), QStringLiteral("0.00"), 2);
    place(edtAmount, row, 0, 2);
    place(edtBalance, row, 3, 2);
    ++row;

    bcSettleType = NewDictionary(this, "bcSettleType", QStringLiteral("结算方式"), "40334", QStringLiteral("1,2,3"));
    btnLockSettle = NewLock(this, "btnLockSettle");
    lblSettleDate = new QLabel(QStringLiteral("缴款日期:"), this);
    lblSettleDate->setObjectName(QStringLiteral("lblSettleDate"));
    dtSettleDate = new TKwDateTimePicker(this);
    dtSettleDate->setObjectName(QStringLiteral("dtSettleDate"));
    dtSettleDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtSettleDate->setCalendarPopup(true);
    place(bcSettleType, row, 0, 2);
    place(btnLockSettle, row, 2);
    place(lblSettleDate, row, 3);
    place(dtSettleDate, row, 4);
    ++row;

    bcFeeType = NewDictionary(this, "bcFeeType", QStringLiteral("手续费方式"), "60117");
    edtFeeRatio = NewEdit(this, "edtFeeRatio", QStringLiteral("手续费率"), QStringLiteral("0.0000"), 4);
    place(bcFeeType, row, 0, 2);
    place(edtFeeRatio, row, 3, 2);
    ++row;
    edtFee = NewEdit(this, "edtFee", QStringLiteral("手续费"), QStringLiteral("0.00"), 2, QStringLiteral("元"));
    edtPayFee = NewEdit(this, "edtPayFee", QStringLiteral("实际缴款金额"), QStringLiteral("0"), 2, QStringLiteral("元"));
    // The payment is worked out from balance, fee and fee type, so it cannot be typed. It still
    // keeps its tab stop, because Enter in this field is handled in eventFilter.
    edtPayFee->SetReadOnly(true);
    place(edtFee, row, 0, 2);
    place(edtPayFee, row, 3, 2);
    ++row;

    bcOperator = new TBcOperator(this);
    bcOperator->setObjectName(QStringLiteral("bcOperator"));
    bcOperator->SetCaption(QStringLiteral("交易员"));
    bcOperator->SetLabelWidth(80);
    btnLockOperator = NewLock(this, "btnLockOperator");
    TradeRivalType = NewDictionary(this, "TradeRivalType", QStringLiteral("对手类型"), "");
    TradeRivalType->SetItems({QStringLiteral("1|外部对手")});
    TradeRivalType->hide();
    place(bcOperator, row, 0, 2);
    place(btnLockOperator, row, 2);
    ++row;

    lbDealRemark = new QLabel(QStringLiteral("备    注"), this);
    lbDealRemark->setObjectName(QStringLiteral("lbDealRemark"));
    mmoRemark = new TKwMemo(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    HoldMemoAtLeastHeight(mmoRemark);
    // The remark starts closed, matching the caption its lock button was created with.
    // btnLockRemarkClick takes the state from this read-only flag, so flag and caption must agree
    // from the start.
    mmoRemark->setReadOnly(true);
    mmoRemark->setFocusPolicy(Qt::NoFocus);
    btnLockRemark = NewLock(this, "btnLockRemark", kLocked);
    place(lbDealRemark, row, 0);
    place(mmoRemark, row, 1, 4);
    place(btnLockRemark, row, 5);
    ++row;
    lblEndDate = new QLabel(QStringLiteral("结束日期:"), this);
    lblEndDate->setObjectName(QStringLiteral("lblEndDate"));
    kwEndDate = new TKwDateTimePicker(this);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    place(lblEndDate, row, 0);
    place(kwEndDate, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // The tab order of the entry; the counterparty buttons and the remark take no stop.
    QWidget* order[] = {bcFund,      bcAsset,     bcTradeRival, bcInvestType, bcStockCode,  bcEntrustDirection,
                        edtNetPrice, edtPrice,    edtAmount,    edtBalance,   bcSettleType, dtSettleDate,
                        bcFeeType,   edtFeeRatio, edtFee,       edtPayFee,    bcOperator,   kwEndDate};
    // Each call links one pair of neighbours, so the list has to be in the full order wanted.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Handlers are attached only after the controls exist. Several of them touch other controls,
    // and the initial values set above must not reach them.
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcFund->OnValidate = [this](QObject*, bool& v) { bcFundValidate(v); };
    bcAsset->OnChange = [this](QObject*) { bcAssetChange(); };
    bcAsset->OnValidate = [this](QObject*, bool& v) { bcAssetValidate(v); };
    bcTradeRival->OnChange = [this](QObject*) { bcTradeRivalChange(); };
    bcTradeRival->OnValidate = [this](QObject*, bool& v) { bcTradeRivalValidate(v); };
    bcStockCode->OnValidate = [this](QWidget*, bool& v) { fmBondCodeValidate(v); };
    // The value goes out as an event; AnnouncedInvestType, which CheckInput reads, is set when the
    // event of this name arrives in DoFrameCall.
    bcInvestType->OnChange = [this](QObject*) {
        FireEvent(QStringLiteral("F_BasicInfo_GetInvestType"), {bcInvestType->GetValue()});
    };
    bcEntrustDirection->OnChange = [this](QObject*) { bcEntrustDirectionChange(); };
    bcEntrustDirection->OnValidate = [this](QObject*, bool& v) { bcEntrustDirectionValidate(v); };
    edtPrice->OnValidate = [this](QObject*, bool& v) { edtPriceValidate(v); };
    edtNetPrice->OnValidate = [this](QObject*, bool& v) { edtNetPriceValidate(v); };
    edtAmount->OnValidate = [this](QObject*, bool& v) { edtAmountValidate(v); };
    edtBalance->OnValidate = [this](QObject*, bool& v) { edtBalanceValidate(v); };
    edtFeeRatio->OnValidate = [this](QObject*, bool& v) { edtFeeRatioValidate(v); };
    bcSettleType->OnValidate = [this](QObject*, bool& v) { fmSettleTypeValidate(v); };
    bcFeeType->OnChange = [this](QObject*) { bcFeeTypeChange(); };
    // edtFee has no OnValidate handler; its reaction is started by the focus leaving it, which
    // this filter catches.
    for (TBcEdit* e : {edtPrice, edtAmount, edtBalance, edtFeeRatio, edtFee, edtPayFee})
        e->ValueEdit()->installEventFilter(this);
    connect(btnRivalOperator, &QAbstractButton::clicked, this, [this] { btnRivalOperatorClick(); });
    connect(btnRivalBankNo, &QAbstractButton::clicked, this, [this] { btnRivalBankNoClick(); });
    connect(btnLockFund, &QToolButton::clicked, this, [this] { btnLockFundClick(); });
    connect(btnLockAsset, &QToolButton::clicked, this, [this] { btnLockAssetClick(); });
    connect(btnLockRival, &QToolButton::clicked, this, [this] { btnLockRivalClick(); });
    connect(btnLockInvest, &QToolButton::clicked, this, [this] { ToggleLock(bcInvestType, btnLockInvest); });
    connect(btnLockCode, &QToolButton::clicked, this, [this] { btnLockCodeClick(); });
    connect(btnLockSettle, &QToolButton::clicked, this, [this] { btnLockSettleClick(); });
    connect(btnLockOperator, &QToolButton::clicked, this, [this] { ToggleLock(bcOperator, btnLockOperator); });
    connect(btnLockRemark, &QToolButton::clicked, this, [this] { btnLockRemarkClick(); });
    // Both buttons need a counterparty to work on; bcTradeRivalChange enables them once one is
    // chosen.
    btnRivalOperator->setEnabled(false);
    btnRivalBankNo->setEnabled(false);
}

QList<QToolButton*> TbsPrimaryMarket::LockButtons() const
{
    return {btnLockFund, btnLockAsset,    btnLockRival,  btnLockInvest,
            btnLockCode, btnLockOperator, btnLockSettle, btnLockRemark};
}

bool TbsPrimaryMarket::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusIn) {
        // The enter handlers select the whole text (after the focus has settled).
        if (auto* edit = qobject_cast<QLineEdit*>(Watched))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (Event->type() == QEvent::FocusOut && Watched == edtFee->ValueEdit()) {
        // The event is not swallowed here, so the edit still does its own work on losing the
        // focus.
        edtFeeExit();
    } else if (Event->type() == QEvent::KeyPress && Watched == edtPayFee->ValueEdit()) {
        const auto* k = static_cast<QKeyEvent*>(Event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Walks the tab order until it has passed the payment field, then looks for a later
            // control of this frame that can take the focus. If there is one, Enter goes on to the
            // edit as usual. FocusOwner is needed because the event comes from the inner editor,
            // while the tab order may name the control around it.
            bool later = false;
            for (QWidget* w : TabOrderList(this))
                if (later && IsControlWithin(this, w) && CanTakeFocus(w))
                    return false;
                else if (FocusOwner(static_cast<QWidget*>(Watched)) == FocusOwner(w))
                    later = true;
            // No control is left, so the owner's handler decides. Without a handler, or when it
            // returns false, the key goes on to the edit.
            return OnLastEnter && OnLastEnter();
        }
    }
    return TBaseFrame::eventFilter(Watched, Event);
}

// ----- small helpers -----

bool TbsPrimaryMarket::IsDealing() const
{
    return bank::IsDealFormState(Mode);
}

int TbsPrimaryMarket::ModeKind() const
{
    return bank::BondModeKind(Mode);
}

// Returns false every time, so a check can end with "return Refuse(...)". Handlers with a Valid
// argument must set that themselves. The focus is moved after the message box has closed, as the
// box would take it away again.
bool TbsPrimaryMarket::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus)
        SafeFocus(Focus);
    return false;
}

QString TbsPrimaryMarket::Direction() const
{
    return bcEntrustDirection->GetValue();
}

void TbsPrimaryMarket::SetDirection(const QString& Code)
{
    // The check mark is cleared first so that the direction's handler runs, which for an entry
    // also looks up the default settle type.
    bcEntrustDirection->SetValue(Code);
    bcEntrustDirection->ResetValidation();
    bcEntrustDirection->Validate();
}

// The caption changes with the direction, so messages built from it name the price as the user
// sees it.
QString TbsPrimaryMarket::PriceCaption() const
{
    return edtPrice->Caption().trimmed();
}

QString TbsPrimaryMarket::BalanceCaption() const
{
    return edtBalance->Caption().trimmed();
}

// The same formula as in RecalculateAmounts; change both together, or the fee will depend on which
// field was edited last.
double TbsPrimaryMarket::FeeOf(double Ratio) const
{
    return edtAmount->GetAsFloat() * FaceValue * Ratio;
}

// Type "1" pays the balance less the fee, as RecalculateAmounts does.
void TbsPrimaryMarket::SetPayment(double Balance, double Fee)
{
    SetText(edtPayFee, bcFeeType->GetValue() == QLatin1String("1") ? Balance - Fee : Balance, kMoney);
}

// The enabled state is more than looks: Recalculate works out a new fee only while edtFee is
// enabled.
void TbsPrimaryMarket::SetEditState(TBcEdit* Edit, bool Enabled)
{
    Edit->setEnabled(Enabled);
    Edit->SetReadOnly(!Enabled);
}

// Gives the date as a yyyymmdd number, 20240315 for 15 March 2024, so dates can be compared as
// integers.
int TbsPrimaryMarket::SettleDateInt() const
{
    return dtSettleDate->date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

void TbsPrimaryMarket::SetSettleDate(int Date)
{
    const QDate d = QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd"));
    // A date of 0 or another number that is no calendar day leaves the picker unchanged.
    if (d.isValid())
        dtSettleDate->setDate(d);
}

// ----- the bond -----

void TbsPrimaryMarket::SetBond(const QString& InterCode)
{
    // Clearing the mark makes fmBondCodeValidate run even when the same bond was checked before.
    // While Loading is set that handler returns at once, so the bond's figures are not fetched.
    bcStockCode->ResetValidation();
    bcStockCode->SetInterCode(InterCode);
    bcStockCode->Validate();
}

// Entries first pass a row of refusals, then the bond's issue figures are fetched for entries and
// deals alike. A refusal returns before GetInterCode is fired, so the other panels do not hear of
// the refused bond.
void TbsPrimaryMarket::fmBondCodeValidate(bool& Valid)
{
    if (Loading)
        return;
    const QString code = bcStockCode->GetStockCode().trimmed();
    QString inter = bcStockCode->GetInterCode();
    // A deal takes its bond from the instruction and skips these refusals. An empty code passes
    // here too; CheckInput is where a bond is required.
    if (!IsDealing() && !code.isEmpty()) {
        // The statement is fixed: the interbank market's code lengths.
        const TRows len = Bound(
            QStringLiteral("select l_length_min, l_length_max from tmarketinfo where c_market_no = '5'"));
        // Both bounds are allowed lengths. Without a row for the market the length is not checked.
        if (len.Count > 0) {
            const int least = len.First.value(0).toInt(), most = len.First.value(1).toInt();
            if (code.size() > most || code.size() < least) {
                Valid = false;
                Refuse(QStringLiteral("该证券代码长度必须为") + QString::number(least) + QStringLiteral("~") +
                           QString::number(most) + QStringLiteral("位！"),
                       bcStockCode);
                return;
            }
        }
        // An unknown code is refused.
        if (inter.isEmpty()) {
            Valid = false;
            bcStockCode->Clear();
            Refuse(QStringLiteral("该证券代码不存在。"), bcStockCode);
            return;
        }
        // A security without issue information is refused.
        if (Bound(QStringLiteral("select vc_inter_code from tstockissueinfo where vc_inter_code = :code"), {{"code", inter}})
                .Count == 0) {
            Valid = false;
            bcStockCode->Clear();
            Refuse(QStringLiteral("该条证券发行信息不存在,请联系运维人员。"), bcStockCode);
            return;
        }
        // A last price of 0 may be kept up at once.
        const TRows price = Bound(QStringLiteral("select nvl(en_last_price, 0) from tstockinfo where vc_inter_code = :code"),
                                  {{"code", inter}});
        // Negative prices are caught as well as 0. After the dialog the check fails on purpose, so
        // the bond has to be checked again with its new price; answering no goes on with the price
        // as it is.
        if (price.Count > 0 && !(price.First.value(0).toDouble() > 0) &&
            ShowYesNoBox(1, QStringLiteral("当前证券的最新价格为0，是否现在就维护最新价格？"), QStringLiteral("提示"))) {
            TfrmStockInfoDlg dialog(nullptr);
            dialog.SetLatestPriceUse(inter);
            dialog.exec();
            Valid = false;
            return;
        }
    }
    // Fired for an empty code as well, so the listeners learn that no bond is chosen.
    FireEvent(QStringLiteral("GetInterCode"), {inter});
    // The payment deadline, the issue total and the face value of the issue.
    if (!inter.isEmpty()) {
        const TRows issue = Bound(
            QStringLiteral("select nvl(l_pay_limit_date, 0), nvl(l_issue_amount, 0) from tstockissueinfo where "
                           "vc_inter_code = :code"),
            {{"code", inter}});
        const int limit = issue.Count > 0 ? issue.First.value(0).toInt() : 0;
        // Without a deadline in the issue data the business day takes its place, and an entry's
        // settle date is set to it. A deal keeps the date it was loaded with.
        PayLimitDate = limit != 0 ? limit : GetBusinessDate();
        if (!IsDealing())
            SetSettleDate(PayLimitDate);
        // Kept in units of 100 yuan; 0 means unknown and switches off the limit in CheckInput.
        IssueTotal = issue.Count > 0 ? issue.First.value(1).toLongLong() : 0;
        const TRows face = Bound(QStringLiteral("select nvl(en_face_values, 0) from tstockinfo where vc_inter_code = :code"),
                                 {{"code", inter}});
        // A bond without a row counts with 100. A row whose value is null gives 0, and the fees
        // derived from it are then 0 too.
        FaceValue = face.Count > 0 ? face.First.value(0).toDouble() : 100;
        if (IsDealing()) {
            // In a deal, a bond of type "D" has its fee type, ratio and fee closed. For other
            // bonds bcFeeTypeChange runs once more, because the chosen type may itself close the
            // fields.
            const bool typeD = cache::StockType(inter) == QLatin1String("D");
            bcFeeType->SetReadOnly(typeD);
            SetEditState(edtFeeRatio, !typeD);
            SetEditState(edtFee, !typeD);
            if (!typeD)
                bcFeeTypeChange();
        }
    } else {
        FaceValue = 100;
    }
    // The unit's portfolio goes to the panels.
    if (!bcAsset->GetValue().isEmpty()) {
        TMemStoreRef<ICombi> combis("Combi");
        FireEvent(QStringLiteral("GetCombiId"), {QString::number(combis->GetCombiOfAsset(bcAsset->GetAsInteger()))});
    }
    if (OnCodeValidate)
        OnCodeValidate(bcStockCode, Valid);
}

// ----- loading -----

void TbsPrimaryMarket::LoadAccount(const QString& NewMode, const QString& Class, const bank::RAccountInfo* Info)
{
    Mode = NewMode;
    BusinClass = Class;
    // bcAssetValidate refuses an empty unit with a message; this flag keeps it quiet while the
    // pickers are being filled.
    loadingAccount_ = true;
    // Viewing needs the right to query, other kinds of use the right to operate. The limit has to
    // be in place before the lists are refreshed.
    const TRightLimit limit = ModeKind() == 1 ? TRightLimit::rlQuery : TRightLimit::rlOperate;
    bcFund->RightLimit = limit;
    bcAsset->RightLimit = limit;
    bcFund->RefreshItems();
    if (!bcFund->Items().isEmpty()) {
        bcFund->SetItemIndex(0);
        bcFundChange();
    }
    bcOperator->RefreshItems();
    if (Info) {
        bcFund->SetValue(Info->FundId);
        // The order matters: bcFundChange loads the account's market right and its units, the
        // account's check needs the first and the unit's selection the second.
        bcFundChange();
        bcFund->ResetValidation();
        bcFund->Validate();
        // The record names a portfolio while the form shows its unit, so the unit is looked up. An
        // unknown portfolio leaves the unit empty.
        const RCombi* c = cache::Combi(Info->CombiId.toInt());
        bcAsset->SetValue(c ? QString::number(c->AssetId) : QString());
        bcAsset->ResetValidation();
        bcAsset->Validate();
        // Set after the unit's check, because that check fills the trader list again.
        bcOperator->SetValue(Info->OperatorNo);
    } else {
        bcFund->Validate();
        bcAsset->Validate();
        QString me;
        // Without a record the user who is logged in becomes the trader.
        GetOperatorNo(me);
        bcOperator->SetValue(me);
    }
    loadingAccount_ = false;
}

void TbsPrimaryMarket::LoadRival(const QString& NewMode, const QString& Class, const bank::RTradeRivalInfo* Info)
{
    Mode = NewMode;
    BusinClass = Class;
    // "0" stands for no trader and no bank account. The defaults are set even when a record
    // follows, so nothing is left from the counterparty shown before.
    RivalTraderId = QStringLiteral("0");
    RivalBankSerial = QStringLiteral("0");
    RivalTraderName.clear();
    TradeRivalType->SetItemIndex(0);
    RefreshRivalList();
    if (!Info)
        return;
    // The counterparty goes first: its change handler may fill in a trader and an account of its
    // own, which the saved values below must replace.
    SelectRival(Info->RivalNo);
    RivalTraderName = Info->RivalTraderName;
    RivalBankSerial = Info->RivalAccountNo.isEmpty() ? QStringLiteral("0") : Info->RivalAccountNo;
    btnRivalOperator->setText(RivalTraderName.isEmpty() ? QStringLiteral("空交易员") : RivalTraderName);
    // The trader's id is found through the name. No match, or an empty id, leaves "0".
    const TRows trader = Bound(QStringLiteral("select vc_trader_id from trivaltrader where vc_trader_name = :name"),
                               {{"name", RivalTraderName}});
    RivalTraderId = trader.Count > 0 && !trader.First.value(0).toString().isEmpty() ? trader.First.value(0).toString()
                                                                                    : QStringLiteral("0");
}

void TbsPrimaryMarket::LoadBasicInfo(const QString& NewMode, const QString&, const bank::RBasicInfo* Info)
{
    Mode = NewMode;
    bcInvestType->RefreshItems();
    // The first entry is the default, so a record without an invest type still shows a choice.
    bcInvestType->SetItemIndex(0);
    if (Info && !Info->InvestType.isEmpty())
        bcInvestType->SetValue(Info->InvestType);
    bcInvestType->ResetValidation();
    bcInvestType->Validate();
}

void TbsPrimaryMarket::LoadDetail(const QString& NewMode, const bank::RPrimaryMarketDetail* Detail)
{
    // Loading holds back the fee's and the checks' reactions.
    Mode = NewMode;
    // Both flags are needed: Loading silences the checks of bond, price and amounts, FeeBusy those
    // of fee and ratio. With Loading lifted for the bond below, FeeBusy still holds the fee back.
    FeeBusy = Loading = true;
    // Value "3" makes the amount and balance checks refuse a deal beyond what is left of the
    // instruction.
    ExceedControl = Sys(10501, QStringLiteral("1"));
    // Upper limits.
    edtAmount->ValueEdit()->SetMax(9999999999.99);
    edtBalance->ValueEdit()->SetMax(99999999999999.98);
    edtPrice->ValueEdit()->SetMax(100000);
    edtFeeRatio->ValueEdit()->SetMax(100);
    edtFee->ValueEdit()->SetMax(99999999999999.98);
    // The settle date starts on the business day; a deal needs a settle type.
    SetSettleDate(GetBusinessDate());
    if (IsDealing()) {
        bcSettleType->AllowEmpty = false;
        bcSettleType->DefaultSelect = true;
    }
    // The lists filled, the figures at 0, the mode's controls set.
    bcEntrustDirection->RefreshItems();
    bcSettleType->RefreshItems();
    bcFeeType->RefreshItems();
    for (TBcEdit* e : {edtAmount, edtPrice, edtNetPrice, edtBalance, edtFeeRatio, edtFee})
        e->SetAsFloat(0);
    // Runs after the lists are filled and the figures cleared, because it may call
    // bcFeeTypeChange, which reads the chosen fee type.
    SetMode(NewMode);
    // A new entry: the sale (L) where offered, and the default settle and fee types.
    if (NewMode == QLatin1String("1")) {
        // List items have the form code|text, so "L|" looks for the code and not for a letter in a
        // caption.
        if (bcEntrustDirection->Items().join(QLatin1Char('\n')).contains(QStringLiteral("L|")))
            bcEntrustDirection->SetValue(QStringLiteral("L"));
        bcEntrustDirection->Validate();
        bcEntrustDirectionChange();
        bcSettleType->SetValue(QStringLiteral("3"));
        bcFeeType->SetValue(QStringLiteral("1"));
    } else if (Detail) {
        // An existing deal: its security and figures.
        detail_ = *Detail;
        WriteDebugLog(QStringLiteral("传入的intercode为") + detail_.InterCode);
        if (!detail_.InterCode.isEmpty()) {
            // The bond's check returns at once while Loading is set, so the flag is lifted for
            // this one step. Otherwise deadline, issue total and face value would stay those of
            // the bond before.
            Loading = false;
            SetBond(detail_.InterCode);
            const TRows face = Bound(
                QStringLiteral("select nvl(en_face_values, 0) from tstockinfo where vc_inter_code = :code"),
                {{"code", detail_.InterCode}});
            FaceValue = face.Count > 0 ? face.First.value(0).toDouble() : 100;
            Loading = true;
        }
        // A negative figure means none was given, and the field keeps its 0. Stored units of 100
        // yuan become units of 10,000: 1234 is shown as 12.34. RemainAmount is also the ceiling
        // edtAmountValidate applies.
        if (detail_.FaceAmount >= 0) {
            RemainAmount = double(detail_.FaceAmount) / 100;
            SetText(edtAmount, RemainAmount, kMoney);
        }
        if (detail_.FullPrice >= 0) {
            // The net price is the full price without accrued interest: 101.5 with 1.2 accrued
            // shows 100.3. GetDetail does the reverse.
            SetText(edtNetPrice, detail_.FullPrice - detail_.AccruedInterest, kPrice);
            SetText(edtPrice, detail_.FullPrice, kPrice);
        }
        if (detail_.Balance >= 0) {
            RemainBalance = detail_.Balance;
            SetText(edtBalance, RemainBalance, kMoney);
        }
        if (!detail_.SettleType.isEmpty())
            bcSettleType->SetValue(detail_.SettleType);
        // Has to come after SetBond, which moves an entry's settle date to the payment deadline.
        if (detail_.SettleDate > 0)
            SetSettleDate(detail_.SettleDate);
        bcEntrustDirection->SetValue(detail_.EntrustDirection);
        bcEntrustDirectionChange();
        if (!detail_.FeeType.isEmpty()) {
            bcFeeType->SetValue(detail_.FeeType);
            bcFeeTypeChange();
        }
        // Written after the fee type, because type "3" clears ratio and fee when it is applied.
        SetText(edtFeeRatio, detail_.FeeRatio, kPrice);
        SetText(edtFee, detail_.Fee, kMoney);
        // The payment follows from the stored balance and fee; nothing is recalculated, so the
        // loaded figures stay as they were saved.
        SetPayment(detail_.Balance, detail_.Fee);
        for (TBcEdit* e : {edtAmount, edtNetPrice, edtPrice, edtBalance, edtFeeRatio, edtFee})
            MarkChecked(e);
        // These three were checked while Loading held their handlers back. Clearing the mark lets
        // the next check run them in full, with the limits on the remaining amount.
        for (TBcEdit* e : {edtPrice, edtAmount, edtBalance})
            e->ResetValidation();
    }
    // Loaded: the reactions back.
    Loading = FeeBusy = false;
}

void TbsPrimaryMarket::LoadRemark(const QString& NewMode, const bank::ROtherTradeDetail* Detail, const QString& Class)
{
    Mode = NewMode;
    BusinClass = Class;
    mmoRemark->clear();
    remark_ = Detail ? *Detail : bank::ROtherTradeDetail{};
    // A deal starts with an empty memo; the loaded remark stays in remark_ until GetRemark
    // replaces its text with the memo's.
    if (!IsDealing())
        mmoRemark->setPlainText(remark_.Remark);
}

// ----- enabling -----

void TbsPrimaryMarket::SetMode(const QString& NewMode)
{
    Mode = NewMode;
    const int kind = ModeKind();
    bcStockCode->SetReadOnly(kind != 2);
    bcEntrustDirection->SetReadOnly(kind != 2);
    // Kind 4 fixes account, unit, invest type and trader but leaves amount and price open.
    if (kind == 4)
        for (TBaseControl* c : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcInvestType, bcOperator})
            c->SetReadOnly(true);
    const bool entry = kind == 2 || kind == 3 || kind == 4;
    SetEditState(edtAmount, entry);
    SetEditState(edtPrice, entry);
    if (kind == 2 || kind == 3)
        SetEditState(edtNetPrice, true);
    else if (kind == 1)
        SetEditState(edtNetPrice, false);
    if (kind == 2)
        SetEditState(edtBalance, true);
    else if (kind == 1)
        SetEditState(edtBalance, false);
    if (kind == 2 || kind == 3) {
        SetEditState(edtFeeRatio, true);
        SetEditState(edtFee, true);
    } else if (kind == 1) {
        SetEditState(edtFeeRatio, false);
        SetEditState(edtFee, false);
    }
    bcSettleType->SetReadOnly(kind == 1);
    bcFeeType->SetReadOnly(kind == 1);
    // Needs the states set above: it asks whether the fee type is read-only, and for type "3" it
    // closes the ratio and fee again. For kind 4 this call is what opens them.
    if (kind == 2 || kind == 4 || (kind == 3 && SubMode.isEmpty()))
        bcFeeTypeChange();
    if (kind == 2)
        dtSettleDate->setEnabled(true);
    else if (kind == 4 || kind == 1)
        dtSettleDate->setEnabled(false);
}

// ----- amounts -----

void TbsPrimaryMarket::Recalculate(int Kind)
{
    // The checks started below call the handlers of the other figures. With this flag set they
    // only reformat their own text instead of starting another round.
    Recalculating = true;
    lastRatio_ = edtFeeRatio->GetAsFloat();
    TPrimaryAmounts in{edtAmount->GetAsFloat(), edtPrice->GetAsFloat(), edtBalance->GetAsFloat(), edtFee->GetAsFloat(), 0};
    // A closed fee field keeps its fee; only an open one follows the amount and ratio.
    const bool feeOn = edtFee->isEnabled();
    const TPrimaryAmounts out = RecalculateAmounts(Kind, in, lastRatio_, FaceValue, feeOn, bcFeeType->GetValue());
    if (Kind == 1 && !FloatEqual(in.FaceAmount, out.FaceAmount))
        edtAmount->SetAsFloat(out.FaceAmount);
    // A derived price is shown with four decimals, so price times amount may differ a little from
    // the balance typed: 3,000,100 for 300 gives 100.0033. The typed balance is left alone.
    if (Kind == 3)
        SetText(edtPrice, out.Price, kPrice);
    else
        SetText(edtBalance, out.Balance, kMoney);
    if (feeOn)
        SetText(edtFee, out.Fee, kMoney);
    // The figures touched are checked again under the flag. After a price change this waits until
    // amount and balance are both above 0, so a half-filled form is not checked early.
    if (Kind == 1 && FloatGreater(out.FaceAmount, 0) && FloatGreater(out.Balance, 0)) {
        MarkChecked(edtAmount);
        MarkChecked(edtBalance);
    } else if (Kind == 2) {
        MarkChecked(edtPrice);
        MarkChecked(edtBalance);
    } else if (Kind == 3) {
        MarkChecked(edtPrice);
        MarkChecked(edtAmount);
    }
    SetText(edtPayFee, out.Payment, kMoney);
    Recalculating = false;
}

void TbsPrimaryMarket::edtPriceValidate(bool&)
{
    if (Loading)
        return;
    // Written back in the price format first, so Recalculate works with the four decimals on
    // screen.
    SetText(edtPrice, edtPrice->GetAsFloat(), kPrice);
    if (!Recalculating)
        Recalculate(1);
}

void TbsPrimaryMarket::edtNetPriceValidate(bool&)
{
    // A net price left at 0 keeps the full price typed beside it: the check of every control
    // before a save would otherwise zero it.
    if (IsDealing() || Loading || !FloatGreater(edtNetPrice->GetAsFloat(), 0))
        return;
    // The net price is taken over as the full price, and checking that edit then updates balance,
    // fee and payment. Accrued interest read back by GetDetail is therefore 0 unless the full
    // price is changed afterwards.
    SetText(edtPrice, edtNetPrice->GetAsFloat(), kPrice);
    Revalidate(edtPrice);
}

void TbsPrimaryMarket::edtAmountValidate(bool& Valid)
{
    if (Loading)
        return;
    const double face = edtAmount->GetAsFloat();
    SetText(edtAmount, face, kMoney);
    // Applies only to mode "3" with the strict setting loaded by LoadDetail. With 500 left, 500
    // passes and 600 is refused; the return keeps a refused amount from changing the balance.
    if (Mode == QLatin1String("3") && ExceedControl == QLatin1String("3") && FloatGreater(face, RemainAmount)) {
        Valid = false;
        Refuse(QStringLiteral("成交数量【") + FormatFloatMask(face, u"#,##0") +
                   QStringLiteral("万元】不得大于指令剩余数量【") + FormatFloatMask(RemainAmount, u"#,##0") +
                   QStringLiteral("万元】！"),
               edtAmount->ValueEdit());
        return;
    }
    if (!Recalculating)
        Recalculate(2);
}

void TbsPrimaryMarket::edtBalanceValidate(bool& Valid)
{
    if (Loading)
        return;
    const double balance = edtBalance->GetAsFloat();
    SetText(edtBalance, balance, kMoney);
    // The same rule as for the face amount, measured against the balance left of the instruction.
    if (Mode == QLatin1String("3") && ExceedControl == QLatin1String("3") && FloatGreater(balance, RemainBalance)) {
        Valid = false;
        Refuse(QStringLiteral("成交金额【") + FormatFloatMask(balance, kMoney) + QStringLiteral("】不得大于指令剩余金额【") +
                   FormatFloatMask(RemainBalance, kMoney) + QStringLiteral("】！"),
               edtBalance->ValueEdit());
        return;
    }
    if (!Recalculating)
        Recalculate(3);
}

void TbsPrimaryMarket::edtFeeRatioValidate(bool&)
{
    if (Loading || FeeBusy)
        return;
    // Keeps edtFeeExit from answering the new fee by working the ratio out again.
    FeeBusy = true;
    // A cleared field counts as 0.
    const double ratio = edtFeeRatio->ValueEdit()->text().trimmed().isEmpty() ? 0 : edtFeeRatio->GetAsFloat();
    SetText(edtFeeRatio, ratio, kPrice);
    lastRatio_ = ratio;
    const double fee = FeeOf(ratio);
    SetText(edtFee, fee, kMoney);
    Revalidate(edtFee);
    SetPayment(edtBalance->GetAsFloat(), fee);
    FeeBusy = false;
}

// The counterpart of edtFeeRatioValidate: the fee stands as typed and the ratio is derived from
// it. Also called by bcFeeTypeChange to refresh the payment.
void TbsPrimaryMarket::edtFeeExit()
{
    if (Loading)
        return;
    SetText(edtFee, edtFee->GetAsFloat(), kMoney);
    if (FeeBusy)
        return;
    // A fee of 1,234.56 on an amount of 200 gives 0.061728, shown as 0.0617. Without the flag the
    // ratio's handler would turn that back into a fee of 1,234.00 and overwrite what was typed.
    FeeBusy = true;
    const double fee = edtFee->ValueEdit()->text().trimmed().isEmpty() ? 0 : edtFee->GetAsFloat();
    const double face = edtAmount->GetAsFloat();
    // The reverse of FeeOf: 1,000 / (200 * 100) gives 0.05. Without a face amount the ratio is 0.
    const double ratio = FloatGreater(face * 100, 0) ? SafeDivide(fee, face * FaceValue, 0) : 0;
    SetText(edtFeeRatio, ratio, kPrice);
    Revalidate(edtFeeRatio);
    const double gross = edtPrice->GetAsFloat() * face * 100;
    SetText(edtPayFee, bcFeeType->GetValue() == QLatin1String("1") ? gross - fee : gross, kMoney);
    FeeBusy = false;
}

void TbsPrimaryMarket::bcFeeTypeChange()
{
    const bool none = bcFeeType->GetValue() == QLatin1String("3");
    // A read-only fee type leaves the fee fields as they are, which keeps them closed for the "D"
    // bonds of a deal. Type "3" carries no fee and closes them in either case.
    if (!bcFeeType->ReadOnly() || none) {
        SetEditState(edtFeeRatio, !none && ModeKind() != 1);
        SetEditState(edtFee, !none && ModeKind() != 1);
    }
    if (none) {
        edtFeeRatio->SetValue(QStringLiteral("0"));
        edtFee->SetValue(QStringLiteral("0"));
    }
    // The type decides whether the fee comes off the payment, so the ratio's and the fee's
    // reactions are both run to renew it. While Loading is set both return without effect.
    Revalidate(edtFeeRatio);
    edtFeeExit();
}

// ----- checking -----

bool TbsPrimaryMarket::CheckInput()
{
    // Runs first because the controls' handlers reformat the figures and refresh RuleFundId and
    // RivalId, which the checks below read.
    if (!bank::ValidateFrameControls(this))
        return false;
    // A bond, a face amount and a price are required.
    if (bcStockCode->GetInterCode().isEmpty())
        return Refuse(QStringLiteral("债券代码未指定！"), bcStockCode);
    const double face = edtAmount->GetAsFloat();
    if (!FloatGreater(face, 0))
        return Refuse(QStringLiteral("券面金额必须大于0！"), edtAmount->ValueEdit());
    if (!FloatGreater(edtPrice->GetAsFloat(), 0))
        return Refuse(PriceCaption() + QStringLiteral("必须大于0！"), edtPrice->ValueEdit());
    const QString direction = Direction();
    // An entry: within the issue total, a settle type where confirmation is automatic, a settle date past the deadline
    // asked.
    if (!IsDealing()) {
        // The total is in units of 100 yuan and the amount in units of 10,000: a total of
        // 5,000,000 allows up to 50,000. An unknown total of 0 sets no limit.
        if (IssueTotal > 0 && FloatGreater(face, double(IssueTotal) / 100))
            return Refuse(QStringLiteral("券面金额不能超过证券发行总量") +
                              FormatFloatMask(double(IssueTotal) / 100, kMoney) + QStringLiteral("万元！"),
                          edtAmount->ValueEdit());
        QStringList lines;
        TMemStoreRef<IOtcdeskConfig> configs("OtcdeskConfig");
        if (configs.get())
            configs->FillBusinConfigs(lines, QStringLiteral("5"), QStringLiteral("D"), direction,
                                      QStringLiteral("40321,40333,40335"), QStringLiteral(","));
        // A settle type is demanded only when exactly one setting fits and its fourth field is
        // "1". With no line or several, an empty type passes.
        if (lines.size() == 1 && lines.front().section(QLatin1Char('|'), 3, 3).trimmed() == QLatin1String("1") &&
            bcSettleType->GetValue().isEmpty())
            return Refuse(QStringLiteral("债券承/分销采用系统自动确认方式，必须设置结算方式！"), bcSettleType);
        // A date on the deadline passes without a question. A later one is allowed once the user
        // agrees.
        if (SettleDateInt() > PayLimitDate && PayLimitDate > 0 &&
            !ShowYesNoBox(1, QStringLiteral("设置的缴款日期大于发行信息中的缴款日期，是否继续？"), QStringLiteral("提示"))) {
            SafeFocus(dtSettleDate);
            return false;
        }
    } else {
        // A deal: a counterparty the template allows and a settle type it favours.
        if (!bank::ConfirmRivalInTemplate(RuleFundId, RivalId, direction)) {
            SafeFocus(bcTradeRival);
            return false;
        }
        // Compares the settle type the deal was loaded with to the one now chosen, under the
        // counterparty's template.
        if (!bank::CheckSettleTypeFavour(RuleFundId, RivalId, direction, detail_.SettleType, bcSettleType->GetValue(), 1)) {
            SafeFocus(bcSettleType);
            return false;
        }
    }
    // A fee type, and no negative fee or ratio.
    const QString feeType = bcFeeType->GetValue();
    if (feeType.isEmpty())
        return Refuse(QStringLiteral("手续费方式方式不能为空！"), bcFeeType);
    const double fee = edtFee->GetAsFloat();
    if (FloatLess(fee, 0))
        return Refuse(QStringLiteral("手续费不能小于0！"), edtFee->ValueEdit());
    if (FloatLess(edtFeeRatio->GetAsFloat(), 0))
        return Refuse(QStringLiteral("手续费费率不能小于0！"), edtFeeRatio->ValueEdit());
    // Types "1" and "2" both involve a fee, so 0 is refused; type "3" passes with none. Negative
    // fees have been turned away above.
    if (FloatEqual(fee, 0) && feeType == QLatin1String("1"))
        return Refuse(QStringLiteral("手续费不另返，手续费必须大于0！"), edtFee->ValueEdit());
    if (FloatEqual(fee, 0) && feeType == QLatin1String("2"))
        return Refuse(QStringLiteral("手续费另返，手续费必须大于0！"), edtFee->ValueEdit());
    // Selling a security of the announced invest type only where the system allows, and asked.
    if (!IsDealing() && AnnouncedInvestType == QLatin1String("2") && direction == QLatin1String("L") && SysFlag(40301)) {
        const QString name = cache::DictionaryText(40351, QStringLiteral("2"));
        if (!SysFlag(20801))
            return Refuse(QStringLiteral("不允许卖出投资类型为") + name + QStringLiteral("的证券！"), bcInvestType);
        if (!ShowYesNoBox(1, QStringLiteral("该证券的投资类型为") + name + QStringLiteral("，是否继续？"),
                          QStringLiteral("提示")))
            return false;
    }
    // The operator is required.
    if (bcOperator->GetValue().isEmpty())
        return Refuse(bcOperator->Caption().trimmed() + QStringLiteral("不能为空！"), bcOperator);
    return true;
}

// ----- fund, unit, trader and direction -----

void TbsPrimaryMarket::bcFundChange()
{
    // The unit's list is about to change, so its earlier check no longer counts.
    bcAsset->ResetValidation();
    const QString fund = bcFund->GetValue();
    if (!fund.isEmpty()) {
        const QString before = bcAsset->GetValue();
        bcAsset->FundIds = fund;
        bcAsset->RefreshItems();
        bcAsset->SetItemIndex(0);
        // The portfolio is announced from here only if the picker is in use and the unit really
        // changed. fmBondCodeValidate sends it again once a bond is checked.
        if (bcAsset->isEnabled() && bcAsset->isVisible() && bcAsset->GetValue() != before)
            bcAssetChange();
        const RFundinfo* f = cache::Fund(fund.toInt());
        // MarketRight is "5" when the account's markets include it and empty otherwise, also for
        // an unknown account. bcFundValidate refuses an empty one.
        MarketRight = f && cache::Text(f->Markets).contains(QLatin1Char('5')) ? QStringLiteral("5") : QString();
    } else {
        bcAsset->SetItems({});
        MarketRight.clear();
    }
    FireEvent(QStringLiteral("GetFundId"), {fund});
    // The counterparties belong to the account, so their list is filled anew, also when the
    // account was cleared.
    RefreshRivalList();
}

void TbsPrimaryMarket::bcFundValidate(bool& Valid)
{
    if (bcFund->GetValue().isEmpty()) {
        Valid = false;
        Refuse(QStringLiteral("请输入账户。"), bcFund);
        return;
    }
    // The right is set by bcFundChange. Code that selects an account must call that before
    // Validate, or the account is judged by the one before it.
    if (MarketRight.isEmpty()) {
        Valid = false;
        Refuse(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"), bcFund);
        return;
    }
    // Set only once the account has passed, so template lookups do not use a refused account.
    RuleFundId = bcFund->GetValue();
    if (OnFundValidate)
        OnFundValidate(bcFund, Valid);
}

void TbsPrimaryMarket::bcAssetChange()
{
    // Without a unit there is no portfolio to announce, and the listeners keep the last one.
    if (bcAsset->GetValue().isEmpty())
        return;
    TMemStoreRef<ICombi> combis("Combi");
    FireEvent(QStringLiteral("GetCombiId"), {QString::number(combis->GetCombiOfAsset(bcAsset->GetAsInteger()))});
}

void TbsPrimaryMarket::bcAssetValidate(bool& Valid)
{
    // A missing account is reported by its own check, so the unit adds no second message.
    if (bcFund->GetValue().isEmpty())
        return;
    if (bcAsset->GetValue().isEmpty() && !loadingAccount_) {
        Valid = false;
        Refuse(QStringLiteral("请选择单元。"), bcAsset);
        return;
    }
    // Filling the list again may drop the chosen trader, so the value is kept here and put back
    // below.
    const QString trader = bcOperator->GetValue();
    const bool strict = Sys(60193, QStringLiteral("1")) == QLatin1String("3");
    // Empty choices are forbidden just while the list is filled and allowed again afterwards, so
    // that CheckInput is the one to report a missing trader.
    if (strict)
        bcOperator->AllowEmpty = false;
    // Deals, viewing and an empty unit get the general list. An entry gets the traders for the
    // unit's portfolio and the business class set by the Load methods.
    if (IsDealing() || bcAsset->GetValue().isEmpty() || ModeKind() == 1) {
        bcOperator->RefreshItems();
    } else {
        TMemStoreRef<ICombi> combis("Combi");
        instructions::FillTraderPicker(bcOperator, combis->GetCombiOfAsset(bcAsset->GetAsInteger()), BusinClass, 0);
    }
    if (strict)
        bcOperator->AllowEmpty = true;
    bcOperator->SetValue(trader);
    if (OnAssetValidate)
        OnAssetValidate(bcAsset, Valid);
}

// A sale ("L") is shown in green and other directions in red. For "J" the price and balance
// captions change to the underwriting wording, which CheckInput's price message picks up.
void TbsPrimaryMarket::bcEntrustDirectionChange()
{
    const bool underwriting = Direction() == QLatin1String("J");
    const QColor colour = Direction() == QLatin1String("L") ? QColor(0, 128, 0) : QColor(Qt::red);
    for (TBcEdit* e : {edtPrice, edtNetPrice, edtAmount, edtBalance, edtPayFee}) {
        QPalette p = e->ValueEdit()->palette();
        p.setColor(QPalette::Text, colour);
        e->ValueEdit()->setPalette(p);
    }
    edtPrice->SetCaption(underwriting ? QStringLiteral("承销价格") : QStringLiteral("全价价格"));
    edtBalance->SetCaption(underwriting ? QStringLiteral("承销金额") : QStringLiteral("分销金额"));
    FireEvent(QStringLiteral("F_GetEntrustDirection"), {Direction()});
}

void TbsPrimaryMarket::bcEntrustDirectionValidate(bool&)
{
    // A deal keeps its settle type when the direction is checked; only an entry takes the
    // template's default here.
    if (!IsDealing())
        ApplyDefaultSettleType();
}

void TbsPrimaryMarket::fmSettleTypeValidate(bool& Valid)
{
    // An entry may leave the type open at this point; CheckInput demands it where confirmation is
    // automatic.
    if (IsDealing() && bcSettleType->GetValue().isEmpty()) {
        Valid = false;
        Refuse(QStringLiteral("结算方式未指定！"), bcSettleType);
    }
}

// ----- counterparty -----

void TbsPrimaryMarket::bcTradeRivalRefresh(QStringList& Items)
{
    Items.clear();
    if (bcFund->GetValue().isEmpty())
        return;
    // The blank first line lets the user choose no counterparty. Without an account the list has
    // no lines at all.
    Items << QString();
    QStringList lines;
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    rivals->FillFundRivals(lines, bcFund->GetAsInteger(), QStringLiteral("K"));
    // Only the first two fields of each line are kept, which gives the code|text form the picker
    // uses.
    for (const QString& line : lines)
        Items << line.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + line.section(QLatin1Char('|'), 1, 1);
}

void TbsPrimaryMarket::RefreshRivalList()
{
    // The selection is kept across the new list and then checked again, so RivalId and the default
    // settle type follow the new account.
    const QString keep = bcTradeRival->GetValue();
    QStringList items;
    bcTradeRivalRefresh(items);
    bcTradeRival->SetItems(items);
    bcTradeRival->SetValue(keep);
    bcTradeRival->ResetValidation();
    bcTradeRival->Validate();
}

void TbsPrimaryMarket::SelectRival(const QString& Id)
{
    // Empty and "0" both mean no counterparty, so there is no type to look up. A counterparty
    // without a type counts as "1".
    if (!Id.isEmpty() && Id != QLatin1String("0")) {
        TMemStoreRef<ITradeRival> rivals("TradeRival");
        const RTradeRival* r = rivals->GetRival(Id.toInt());
        const QString type = r ? cache::Text(r->Type) : QString();
        TradeRivalType->SetValue(type.isEmpty() ? QStringLiteral("1") : type);
    }
    bcTradeRival->SetValue(Id);
    bcTradeRival->ResetValidation();
    bcTradeRival->Validate();
}

void TbsPrimaryMarket::bcTradeRivalChange()
{
    const QString rival = bcTradeRival->GetValue();
    if (rival.isEmpty()) {
        btnRivalOperator->setText(QStringLiteral("交易员"));
        btnRivalOperator->setEnabled(false);
        btnRivalBankNo->setEnabled(false);
        RivalTraderId = QStringLiteral("0");
        RivalTraderName.clear();
        RivalBankSerial = QStringLiteral("0");
        // Forgetting the last counterparty makes its trader and account load afresh if the same
        // one is chosen again.
        lastRival_.clear();
        return;
    }
    btnRivalOperator->setEnabled(true);
    btnRivalBankNo->setEnabled(true);
    // A repeated change to the same counterparty must not replace a trader or account picked in
    // the dialogs.
    if (rival == lastRival_)
        return;
    const TRows trader = Bound(
        QStringLiteral("select vc_trader_id, vc_trader_name from trivaltrader where l_rival_id = :rival"),
        {{"rival", rival.toInt()}});
    // Only a single trader is filled in by itself. With none or several the id stays "0" and the
    // button shows that no trader is set.
    if (trader.Count == 1) {
        RivalTraderId = trader.First.value(0).toString();
        RivalTraderName = trader.First.value(1).toString();
        btnRivalOperator->setText(RivalTraderName);
    } else {
        RivalTraderId = QStringLiteral("0");
        RivalTraderName.clear();
        btnRivalOperator->setText(QStringLiteral("空交易员"));
    }
    // Not a fund's own DVP account (sub type "2"), whose number a counterparty's may share.
    const TRows account = Bound(QStringLiteral("select l_serial_no, vc_account_name from tbankaccount where vc_id = :rival "
                                               "and nvl(vc_sub_type, '1') <> '2'"),
                                {{"rival", rival}});
    // The same rule as for the trader: one matching account is taken, otherwise "0" leaves the
    // choice to the user.
    RivalBankSerial = account.Count == 1 ? account.First.value(0).toString() : QStringLiteral("0");
    lastRival_ = rival;
}

void TbsPrimaryMarket::bcTradeRivalValidate(bool&)
{
    // RivalId has to be set before the default is looked up, since the template is found by it. An
    // empty counterparty ends the lookup.
    RivalId = bcTradeRival->GetValue();
    ApplyDefaultSettleType();
}

void TbsPrimaryMarket::ApplyDefaultSettleType()
{
    if (RivalId.isEmpty())
        return;
    bcSettleType->ResetValidation();
    const QString direction = Direction();
    QString settle;
    bank::GetTemplateSettleType(RuleFundId, RivalId, direction, 0, settle);
    const RTradeRivalTemplate* t = instructions::FindRivalTemplate(RuleFundId.toInt(), RivalId.toInt(), direction);
    // The template's type is written only when the template covers this direction and the picker
    // is open for editing. It may replace a type the user picked earlier.
    if (t && IsInList(direction, cache::Text(t->Directions), false, QLatin1Char(',')) && bcSettleType->isEnabled() &&
        !bcSettleType->ReadOnly())
        bcSettleType->SetValue(settle);
}

void TbsPrimaryMarket::btnRivalOperatorClick()
{
    const QString rival = bcTradeRival->GetValue();
    if (rival.isEmpty())
        return;
    bank::TRivalTraderEdit dialog(nullptr);
    dialog.TraderId = RivalTraderId;
    dialog.RivalId = rival;
    // "1" opens the dialog for editing and "0" is used when the counterparty itself is closed on
    // the form.
    dialog.SetEditMode(bcTradeRival->ReadOnly() || !bcTradeRival->isEnabled() ? QStringLiteral("0") : QStringLiteral("1"));
    if (dialog.exec() != mrOk)
        return;
    RivalTraderName = dialog.TraderName;
    RivalTraderId = dialog.TraderId;
    btnRivalOperator->setText(RivalTraderName.isEmpty() ? QStringLiteral("空交易员") : RivalTraderName);
}

void TbsPrimaryMarket::btnRivalBankNoClick()
{
    const QString rival = bcTradeRival->GetValue();
    if (rival.isEmpty())
        return;
    bank::TBankAccountEdit dialog(nullptr);
    dialog.SelectedSerialNo = RivalBankSerial;
    dialog.OwnerId = rival;
    dialog.AccountBusinClass = QStringLiteral("2");
    dialog.SetEditMode(bcTradeRival->ReadOnly() || !bcTradeRival->isEnabled() ? QStringLiteral("0") : QStringLiteral("1"));
    // Leaving the dialog without OK keeps the account chosen before.
    if (dialog.exec() == mrOk)
        RivalBankSerial = dialog.SelectedSerialNo;
}

// ----- locks -----

bool TbsPrimaryMarket::ToggleLock(QWidget* Control, QAbstractButton* Button)
{
    // Works on the same LockSection that RestoreLocks reads, so both must see the same section
    // name.
    return orders::ToggleEntrustLock(Control, Button, LockSection, LockPrompt);
}

void TbsPrimaryMarket::btnLockFundClick()
{
    ToggleLock(bcFund, btnLockFund);
    // The state is read from the button after the toggle, not assumed. Unit and counterparty hang
    // on the account, so neither stays locked once the account is open.
    if (!IsLocked(btnLockFund)) {
        if (IsLocked(btnLockAsset))
            ToggleLock(bcAsset, btnLockAsset);
        if (IsLocked(btnLockRival))
            ToggleLock(bcTradeRival, btnLockRival);
    }
}

void TbsPrimaryMarket::btnLockAssetClick()
{
    ToggleLock(bcAsset, btnLockAsset);
    // The reverse rule: a locked unit needs its account locked too, or a change of account would
    // empty the lock of meaning. The counterparty follows the same rule.
    if (IsLocked(btnLockAsset) && !IsLocked(btnLockFund))
        ToggleLock(bcFund, btnLockFund);
}

void TbsPrimaryMarket::btnLockRivalClick()
{
    ToggleLock(bcTradeRival, btnLockRival);
    if (IsLocked(btnLockRival) && !IsLocked(btnLockFund))
        ToggleLock(bcFund, btnLockFund);
}

void TbsPrimaryMarket::btnLockCodeClick()
{
    // Only locking needs a bond code; an empty field can still be unlocked.
    if (!IsLocked(btnLockCode) && bcStockCode->GetStockCode().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入证券代码后锁定。"), QStringLiteral("提示"));
        return;
    }
    ToggleLock(bcStockCode, btnLockCode);
}

void TbsPrimaryMarket::RestoreLocks()
{
    const QString file = orders::LockConfigFileName();
    // Deals take their values from the instruction, so kept entries are not put into them.
    if (LockSection.isEmpty() || IsDealing() || !QFileInfo::exists(file))
        return;
    struct TKept {
        QWidget* Control;
        QToolButton* Button;
        bool Locked = false;
        QString Value;
    };
    TKept fund{bcFund, btnLockFund, false, {}}, asset{bcAsset, btnLockAsset, false, {}},
        rival{bcTradeRival, btnLockRival, false, {}}, invest{bcInvestType, btnLockInvest, false, {}},
        code{bcStockCode, btnLockCode, false, {}}, trader{bcOperator, btnLockOperator, false, {}};
    try {
        const IniFile ini(file);
        // All values are read before the first control is changed, so a read that throws leaves
        // the form untouched.
        for (TKept* k : {&fund, &asset, &rival, &invest, &code, &trader}) {
            k->Locked = ini.readBool(LockSection, k->Button->objectName(), false);
            k->Value = ini.readString(LockSection, k->Control->objectName(), QString()).trimmed();
        }
    } catch (const std::exception&) {
        return;
    }
    const auto relock = [this](const TKept& k) {
        // ToggleLock flips the state, so a control that is already locked must be skipped or it
        // would be opened.
        if (!IsLocked(k.Button) && k.Control->isEnabled())
            ToggleLock(k.Control, k.Button);
    };
    const auto picked = [](TBaseControl* Picker, const QString& Value) {
        Picker->SetValue(Value);
        // The value is read back to learn whether the picker took it; one that did not is left
        // unlocked.
        if (Picker->GetValue() != Value)
            return false;
        Picker->ResetValidation();
        return Picker->Validate();
    };
    // The unit and the counterparty hang on the account: an account that no longer checks (a
    // right withdrawn) ends the restore, a value gone from its list is left unlocked.
    if (fund.Locked && !fund.Value.isEmpty()) {
        bcFund->SetValue(fund.Value);
        if (bcFund->GetValue() != fund.Value)
            return;
        // Brings the account's market right, units and counterparties, which the check and the
        // selections below depend on.
        bcFundChange();
        bcFund->ResetValidation();
        if (!bcFund->Validate())
            return;
        relock(fund);
        if (asset.Locked && picked(bcAsset, asset.Value))
            relock(asset);
        if (rival.Locked && !rival.Value.isEmpty()) {
            SelectRival(rival.Value);
            if (bcTradeRival->GetValue() == rival.Value)
                relock(rival);
        }
    }
    if (invest.Locked && picked(bcInvestType, invest.Value))
        relock(invest);
    if (code.Locked && !code.Value.isEmpty()) {
        // The bond goes through the full entry check. One that no longer has issue information is
        // cleared there, so the comparison fails and it stays unlocked.
        SetBond(code.Value);
        if (bcStockCode->GetInterCode() == code.Value)
            relock(code);
    }
    // The trader comes after the unit, whose check fills the trader list again.
    if (trader.Locked && picked(bcOperator, trader.Value))
        relock(trader);
}

// The payment date is locked on screen only.
void TbsPrimaryMarket::btnLockSettleClick()
{
    const bool lock = !IsLocked(btnLockSettle);
    // The button locks the payment date and leaves the settle type in its row open. It does not go
    // through ToggleLock, and RestoreLocks has no entry for it.
    dtSettleDate->setEnabled(!lock);
    dtSettleDate->setFocusPolicy(lock ? Qt::NoFocus : Qt::StrongFocus);
    btnLockSettle->setText(lock ? kLocked : kUnlocked);
}

void TbsPrimaryMarket::btnLockRemarkClick()
{
    // The read-only flag is the state here, and caption, focus and colours follow from it. A
    // closed memo takes the button colour with grey text.
    const bool editable = mmoRemark->isReadOnly();
    mmoRemark->setReadOnly(!editable);
    mmoRemark->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    QPalette p = mmoRemark->palette();
    p.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    p.setColor(QPalette::Text, editable ? palette().color(QPalette::Text) : QColor(Qt::gray));
    mmoRemark->setPalette(p);
    btnLockRemark->setText(editable ? kUnlocked : kLocked);
}

// ----- reading back -----

void TbsPrimaryMarket::GetAccount(bank::RAccountInfo& Info)
{
    Info.FundId = bcFund->GetValue();
    TMemStoreRef<ICombi> combis("Combi");
    // The form holds a unit while the record wants a portfolio, the reverse of the lookup in
    // LoadAccount.
    Info.CombiId = QString::number(combis->GetCombiOfAsset(bcAsset->GetAsInteger()));
    Info.OperatorNo = bcOperator->GetValue();
}

void TbsPrimaryMarket::GetRival(bank::RTradeRivalInfo& Info)
{
    Info.RivalNo = bcTradeRival->GetValue();
    Info.RivalTraderName = RivalTraderName;
    // Account and direct operator are handed over as "0" when empty; an operator already in the
    // record is kept.
    Info.RivalAccountNo = RivalBankSerial.isEmpty() ? QStringLiteral("0") : RivalBankSerial;
    if (Info.PairDirectOperator.isEmpty())
        Info.PairDirectOperator = QStringLiteral("0");
}

void TbsPrimaryMarket::GetBasicInfo(bank::RBasicInfo& Info)
{
    // Taken from the chosen account, so the record may carry another day than GetBusinessDate
    // gives.
    const int business = GetFundBusinessDate(bcFund->GetAsInteger());
    Info.BeginDate = business;
    Info.OperationName = QStringLiteral("新建");
    GetOperatorNo(Info.DirectOperator);
    Info.BusinClass = BusinClass;
    // The end date picker counts only when parameter 60514 contains "D"; otherwise the record ends
    // on the day it begins.
    Info.EndDate = Sys(60514, QString()).contains(QLatin1Char('D')) ? DatePickerToInteger(kwEndDate) : business;
    Info.InvestType = bcInvestType->GetValue().isEmpty() ? QStringLiteral("1") : bcInvestType->GetValue();
}

void TbsPrimaryMarket::GetRemark(bank::ROtherTradeDetail& Info)
{
    remark_.Remark = mmoRemark->toPlainText();
    // Only the text comes from the form; the other fields go back as LoadRemark received them.
    Info = remark_;
}

bool TbsPrimaryMarket::GetDetail(bank::RPrimaryMarketDetail& Detail)
{
    // The form has no control for this code, so the loaded value is passed through unchanged.
    const QString relative = detail_.AssetRelativeCode;
    Detail.InterCode = bcStockCode->GetInterCode();
    Detail.FaceAmount = FaceAmountOf(edtAmount->GetAsFloat());
    Detail.Fee = edtFee->GetAsFloat();
    Detail.FeeRatio = edtFeeRatio->GetAsFloat();
    Detail.FeeType = bcFeeType->GetValue();
    Detail.FullPrice = edtPrice->GetAsFloat();
    Detail.EntrustDirection = Direction();
    Detail.SettleDate = SettleDateInt();
    Detail.Balance = edtBalance->GetAsFloat();
    Detail.SettleType = bcSettleType->GetValue();
    Detail.AssetRelativeCode = relative;
    const double net = edtNetPrice->GetAsFloat();
    // Full price 101.5 with net price 100.3 gives 1.2. A net price of 0 means none was entered, so
    // the interest is 0 and not the whole price.
    Detail.AccruedInterest = FloatEqual(net, 0) ? 0 : Detail.FullPrice - net;
    return true;
}

// Empties the form for the next entry but keeps what the user has locked: disabled or read-only
// controls are passed over where their values would be cleared.
void TbsPrimaryMarket::ClearInput()
{
    // Setting the fee type and the figures can start the fee reactions; the flag holds them until
    // the fields are clear.
    FeeBusy = true;
    bcFeeType->RefreshItems();
    bcFeeType->SetValue(QStringLiteral("1"));
    for (TBcEdit* e : {edtAmount, edtPrice, edtNetPrice, edtBalance, edtFeeRatio, edtFee, edtPayFee})
        e->SetAsFloat(0);
    kwEndDate->setDate(GetSystemDateTime().date());
    SetSettleDate(GetBusinessDate());
    if (bcInvestType->isEnabled())
        bcInvestType->ResetValidation();
    // An open bond field is emptied. A locked bond is checked again instead, which for an entry
    // moves the settle date from the business day set above to the bond's deadline, so this has to
    // come after it.
    if (bcStockCode->isEnabled() && !bcStockCode->ReadOnly()) {
        bcStockCode->Clear();
    } else {
        bcStockCode->ResetValidation();
        bcStockCode->Validate();
    }
    if (bcTradeRival->isEnabled())
        bcTradeRival->SetValue(QString());
    if (bcSettleType->isEnabled())
        bcSettleType->SetValue(QString());
    if (!mmoRemark->isReadOnly())
        mmoRemark->clear();
    // The zeros are not to count as checked input, so the next entry is checked from the start.
    for (TBcEdit* e : {edtAmount, edtPrice, edtNetPrice, edtBalance, edtFeeRatio, edtFee, edtPayFee})
        e->ResetValidation();
    FeeBusy = false;
}

bool TbsPrimaryMarket::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    // A call without arguments gives an empty text, which reads as 0 for a date.
    const QString arg = Args.value(0).toString();
    if (Name == QLatin1String("F_BasicInfo_GetTradeDate")) {
        TradeDate = arg.toInt();
        // The settle date is only moved forward: 20240315 becomes 20240318 for that trade date,
        // while a later date stays.
        if (SettleDateInt() < TradeDate)
            SetSettleDate(TradeDate);
    } else if (Name == QLatin1String("F_BasicInfo_GetInvestType")) {
        AnnouncedInvestType = arg;
    } else if (Name == QLatin1String("F_TradeRivalInfo_GetTradeRival")) {
        // A counterparty chosen in another panel acts like one checked here: it is noted first,
        // then its default settle type is applied.
        RivalId = arg;
        ApplyDefaultSettleType();
    }
    // The result is false for the names handled above as well, so callers cannot tell from it
    // whether the call had an effect.
    return false;
}

}  // namespace otc
