/*
 * Builds the entry screen for an interbank bond instruction or deal and keeps its linked fields
 * consistent. The Load methods fill the screen from records and the Get methods write it back. In
 * between, the validate handlers recompute net price, full price, yield, interest and settlement
 * amount from each other. AccruedInterest, the interest per 100 of face value, is the shared
 * figure that ties them together. Loading, bPriceControl and Ready decide when the handlers may
 * act, and sMode with sBusinClass decides which fields are open. The screen's parts talk through
 * FireEvent and DoFrameCall, which is also how the chosen bond's property record arrives.
 * CheckBondDetail is the final check before saving.
 */
#include "bank/instr/ubonddetail.h"

#include "bank/frame/dealopkit.h"
#include "bank/frame/urivaltraderedit.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/frame/instrsavekit.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace bank {

namespace cache = instructions::cache;

namespace {

// The caption names what a click will do, not the present state, and it also serves as the stored
// state: code compares a button's text with these two constants, so a changed caption must be
// changed here for both uses.
const QString kLocked = QStringLiteral("解锁");    // the caption of a locked control's button
const QString kUnlocked = QStringLiteral("锁定");  // and of an unlocked one
const QString kToMaturity = QStringLiteral("到期收益率");
const QString kToExercise = QStringLiteral("行权收益率");
const QString kPrice4 = QStringLiteral("#,##0.0000");
const QString kMoney = QStringLiteral("#,##0.00");

QString SysText(int No, const QString& Default)
{
    return GetSysParameterText(No, Default);
}

// Reads a setting of the current operator from the "OutMarket" section, while SysText reads a
// system-wide parameter by number.
QString OperatorParam(const QString& Key, const QString& Default)
{
    QString v;
    GetOperatorParam(QStringLiteral("OutMarket"), Key, Default, v);
    return v;
}

// Accepts "1" or "true" in either case and with spaces around it; a parameter with another value
// counts as off, as does one that is not set.
bool SysFlag(int No)
{
    const QString v = SysText(No, QStringLiteral("0")).trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true");
}

using dealop::IntDate;

// With a Format the edit becomes numeric: a mask ending in "0000" such as "#,##0.0000" gives 4
// decimals, and another such as "#,##0.00" gives 2. Without one it stays a plain text edit, as the
// external deal number does. The limits of 1e15 are a wide start; LoadBondDetail narrows them for
// the value edits.
TBcEdit* NewEdit(QWidget* Parent, const char* Name, const QString& Caption, const QString& Text,
                 const QString& Format = QString())
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(70);
    if (!Format.isEmpty()) {
        e->ValueEdit()->SetKind(TKwEditKind::keNumeric);
        e->ValueEdit()->SetNumericPrec(Format.endsWith(QLatin1String("0000")) ? 4 : 2);
        e->ValueEdit()->SetMinAllow(true);
        e->ValueEdit()->SetMin(-1e15);
        e->ValueEdit()->SetMax(1e15);
    }
    e->ValueEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetValue(Text);
    return e;
}

// An edit whose text is empty: a numeric edit's value text is never empty.
bool IsBlank(const TBcEdit* Edit)
{
    return Edit->ValueEdit()->text().trimmed().isEmpty();
}

// A new button starts with the unlocked caption, which for btnLockBondInterest means that the
// interest total is typed by hand (see ManualInterest). It takes no focus, so tabbing goes from
// field to field.
QToolButton* NewLock(QWidget* Parent, const char* Name)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(kUnlocked);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// ----- building -----

TbsfrmBondDetail::TbsfrmBondDetail(QWidget* Owner) : TBaseFrame(Owner)
{
    setupUi();
}

void TbsfrmBondDetail::setupUi()
{
    setObjectName(QStringLiteral("bsfrmBondDetail"));
    // The grid has six columns: a left field in 0 and 1 with its lock in 2, and a right field in 3
    // and 4 with its lock in 5. Adding a row means placing its widgets at row and then increasing
    // row.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    const auto place = [&](QWidget* w, int r, int c, int span = 1) { grid->addWidget(w, r, c, 1, span); };

    bcFund = new TBcFund(this);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcAsset = new TBcAsset(this);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    btnLockFund = NewLock(this, "btnLockFund");
    btnLockAsset = NewLock(this, "btnLockAsset");
    place(bcFund, row, 0, 2);
    place(btnLockFund, row, 2);
    place(bcAsset, row, 3, 2);
    place(btnLockAsset, row, 5);
    ++row;

    TradeRivalType = new TBcDictionary(this);
    TradeRivalType->setObjectName(QStringLiteral("TradeRivalType"));
    TradeRivalType->SetCaption(QStringLiteral("对手类型"));
    // The type picker is hidden and offers one item, but it is still in use: SetTradeRival writes
    // the counterparty's type to it and ApplyRivalEditRule reads it back.
    TradeRivalType->SetItems({QStringLiteral("1|外部对手")});
    TradeRivalType->SetReadOnly(true);
    TradeRivalType->hide();
    Label1 = new QLabel(QStringLiteral("交易对手:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The counterparty picker draws this caption itself in its row: the label is kept, unplaced.
    Label1->hide();
    bcTradeRival = new TBaseControl(this);
    bcTradeRival->setObjectName(QStringLiteral("bcTradeRival"));
    bcTradeRival->SetCaption(QStringLiteral("交易对手"));
    btnLockRival = NewLock(this, "btnLockRival");
    btnRivalOperator = new TKwButton(QStringLiteral("交易员"), this);
    btnRivalOperator->setObjectName(QStringLiteral("btnRivalOperator"));
    btnRivalBankNo = new TKwButton(QStringLiteral("银行账号"), this);
    btnRivalBankNo->setObjectName(QStringLiteral("btnRivalBankNo"));
    place(bcTradeRival, row, 0, 2);
    place(btnLockRival, row, 2);
    place(btnRivalOperator, row, 3);
    place(btnRivalBankNo, row, 4);
    ++row;

    bcInvestType = new TBcDictionary(this);
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    btnLockInvest = NewLock(this, "btnLockInvest");
    bcOperator = new TBcOperator(this);
    bcOperator->setObjectName(QStringLiteral("bcOperator"));
    bcOperator->SetCaption(QStringLiteral("交易员"));
    btnLockOperator = NewLock(this, "btnLockOperator");
    place(bcInvestType, row, 0, 2);
    place(btnLockInvest, row, 2);
    place(bcOperator, row, 3, 2);
    place(btnLockOperator, row, 5);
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

    // Direction and clearing speed sit in separate panels because radio buttons exclude each other
    // within one parent. Under a common parent, choosing T+1 would uncheck the buy button.
    Panel3 = new TPanel(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* dir = new QHBoxLayout(Panel3);
    dir->setContentsMargins(0, 0, 0, 0);
    lblEntrustDir = new QLabel(QStringLiteral("委托方向:"), Panel3);
    lblEntrustDir->setObjectName(QStringLiteral("lblEntrustDir"));
    rbBuy = new TKwRadioButton(QStringLiteral("买入"), Panel3);
    rbBuy->setObjectName(QStringLiteral("rbBuy"));
    rbSale = new TKwRadioButton(QStringLiteral("卖出"), Panel3);
    rbSale->setObjectName(QStringLiteral("rbSale"));
    rbSellBack = new TKwRadioButton(QStringLiteral("债回售"), Panel3);
    rbSellBack->setObjectName(QStringLiteral("rbSellBack"));
    dir->addWidget(lblEntrustDir);
    dir->addWidget(rbBuy);
    dir->addWidget(rbSale);
    dir->addWidget(rbSellBack);
    dir->addStretch(1);
    btnLockDirection = NewLock(this, "btnLockDirection");
    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* speed = new QHBoxLayout(Panel2);
    speed->setContentsMargins(0, 0, 0, 0);
    lblClearSpeed = new QLabel(QStringLiteral("清算速度:"), Panel2);
    lblClearSpeed->setObjectName(QStringLiteral("lblClearSpeed"));
    rbT0 = new TKwRadioButton(QStringLiteral("T+0"), Panel2);
    rbT0->setObjectName(QStringLiteral("rbT0"));
    rbT1 = new TKwRadioButton(QStringLiteral("T+1"), Panel2);
    rbT1->setObjectName(QStringLiteral("rbT1"));
    speed->addWidget(lblClearSpeed);
    speed->addWidget(rbT0);
    speed->addWidget(rbT1);
    speed->addStretch(1);
    btnLockClearSpeed = NewLock(this, "btnLockClearSpeed");
    place(Panel3, row, 0, 2);
    place(btnLockDirection, row, 2);
    place(Panel2, row, 3, 2);
    place(btnLockClearSpeed, row, 5);
    ++row;

    lblSettleDate = new QLabel(QStringLiteral("结算日期:"), this);
    lblSettleDate->setObjectName(QStringLiteral("lblSettleDate"));
    dtSettleDate = new TKwDateTimePicker(this);
    dtSettleDate->setObjectName(QStringLiteral("dtSettleDate"));
    dtSettleDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtSettleDate->setCalendarPopup(true);
    btnLockSettleDate = NewLock(this, "btnLockSettleDate");
    bcSettleType = new TBcDictionary(this);
    bcSettleType->setObjectName(QStringLiteral("bcSettleType"));
    bcSettleType->SetCaption(QStringLiteral("结算方式"));
    bcSettleType->DictionaryNo = QStringLiteral("40334");
    bcSettleType->CustomValue()->SetInclude(QStringLiteral("1,2,3"));
    btnLockSettleType = NewLock(this, "btnLockSettleType");
    place(lblSettleDate, row, 0);
    place(dtSettleDate, row, 1);
    place(btnLockSettleDate, row, 2);
    place(bcSettleType, row, 3, 2);
    place(btnLockSettleType, row, 5);
    ++row;

    edtNetPrice = NewEdit(this, "edtNetPrice", QStringLiteral("净    价"), QStringLiteral("0.0000"), kPrice4);
    edtFullPrice = NewEdit(this, "edtFullPrice", QStringLiteral("全    价"), QStringLiteral("0.0000"), kPrice4);
    place(edtNetPrice, row, 0, 2);
    place(edtFullPrice, row, 3, 2);
    ++row;
    edtProfitRatio = NewEdit(this, "edtProfitRatio", kToMaturity, QStringLiteral("0.0000"), kPrice4);
    btnTargetValue = new QToolButton(this);
    btnTargetValue->setObjectName(QStringLiteral("btnTargetValue"));
    btnTargetValue->setFocusPolicy(Qt::NoFocus);
    btnTargetValue->setText(QStringLiteral("…"));
    edtBalance = NewEdit(this, "edtBalance", QStringLiteral("券面金额"), QStringLiteral("0.00"), kMoney);
    edtBalance->SetUnitCaption(QStringLiteral("万元"));
    edtBalance->SetUnitVisible(true);
    place(edtProfitRatio, row, 0, 2);
    place(btnTargetValue, row, 2);
    place(edtBalance, row, 3, 2);
    ++row;

    bcClearType = new TBcDictionary(this);
    bcClearType->setObjectName(QStringLiteral("bcClearType"));
    bcClearType->SetCaption(QStringLiteral("清算类型"));
    bcClearType->DictionaryNo = QStringLiteral("60151");
    bcClearType->CustomValue()->SetInclude(QStringLiteral("1,2"));
    btnLockClearType = NewLock(this, "btnLockClearType");
    edtPriceDiff = NewEdit(this, "edtPriceDiff", QStringLiteral("净价偏移率"), QStringLiteral("0.0000"), kPrice4);
    edtPriceDiff->SetReadOnly(true);
    place(bcClearType, row, 0, 2);
    place(btnLockClearType, row, 2);
    place(edtPriceDiff, row, 3, 2);
    ++row;

    edtBondInterest = NewEdit(this, "edtBondInterest", QStringLiteral("总应计利息"), QStringLiteral("0.00"), kMoney);
    btnLockBondInterest = NewLock(this, "btnLockBondInterest");
    edtFullBalance = NewEdit(this, "edtFullBalance", QStringLiteral("结算金额"), QStringLiteral("0.00"), kMoney);
    place(edtBondInterest, row, 0, 2);
    place(btnLockBondInterest, row, 2);
    place(edtFullBalance, row, 3, 2);
    ++row;

    edtDealNo = NewEdit(this, "edtDealNo", QStringLiteral("外部成交编号"), QString());
    place(edtDealNo, row, 0, 2);
    ++row;

    lbDealRemark = new QLabel(QStringLiteral("备    注:"), this);
    lbDealRemark->setObjectName(QStringLiteral("lbDealRemark"));
    mmoRemark = new TKwMemo(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setMaximumHeight(48);
    btnLockRemark = NewLock(this, "btnLockRemark");
    // InitEndDate hides this label and its picker unless system parameter 60514 contains "2".
    lblenddate = new QLabel(QStringLiteral("结束日期:"), this);
    lblenddate->setObjectName(QStringLiteral("lblenddate"));
    kwEndDate = new TKwDateTimePicker(this);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    place(lbDealRemark, row, 0);
    place(mmoRemark, row, 1, 4);
    place(btnLockRemark, row, 5);
    ++row;
    place(lblenddate, row, 0);
    place(kwEndDate, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // Handlers.
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcFund->OnValidate = [this](QObject*, bool& v) { bcFundValidate(v); };
    bcAsset->OnChange = [this](QObject*) { bcAssetChange(); };
    bcAsset->OnValidate = [this](QObject*, bool& v) { bcAssetValidate(v); };
    bcTradeRival->OnChange = [this](QObject*) { bcTradeRivalChange(); };
    bcTradeRival->OnValidate = [this](QObject*, bool& v) { bcTradeRivalValidate(v); };
    bcInvestType->OnChange = [this](QObject*) { bcInvestTypeChange(); };
    bcStockCode->OnValidate = [this](QWidget*, bool& v) { bcStockCodeValidate(v); };
    edtNetPrice->OnValidate = [this](QObject*, bool& v) { edtNetPriceValidate(v); };
    edtFullPrice->OnValidate = [this](QObject*, bool& v) { edtFullPriceValidate(v); };
    edtProfitRatio->OnValidate = [this](QObject*, bool& v) { edtProfitRatioValidate(v); };
    edtBalance->OnValidate = [this](QObject*, bool& v) { edtBalanceValidate(v); };
    edtBondInterest->OnValidate = [this](QObject*, bool& v) { edtBondInterestValidate(v); };
    edtFullBalance->OnChange = [this](QObject*) { edtFullBalanceChange(); };
    edtFullBalance->OnValidate = [this](QObject*, bool& v) { edtFullBalanceValidate(v); };
    dtSettleDate->OnValidate = [this](QWidget*, bool& v) { dtSettleDateValidate(v); };
    connect(btnTargetValue, &QToolButton::clicked, this, [this] { btnTargetValueClick(); });
    connect(btnLockBondInterest, &QToolButton::clicked, this, [this] { btnLockBondInterestClick(); });
    ConnectLocks();
    // The handlers hang on clicked, which a user's click emits but setChecked does not. Code that
    // checks one of these buttons must therefore call the follow-up work itself where it is
    // needed.
    for (QRadioButton* b : {rbBuy, rbSale, rbSellBack})
        connect(b, &QRadioButton::clicked, this, [this] { rbBuyClick(); });
    for (QRadioButton* b : {rbT0, rbT1})
        connect(b, &QRadioButton::clicked, this, [this] { rbT0Click(); });
    // Some button of each group must be checked from the start: with none checked,
    // GetEntrustDirection answers "B" and SpeedText answers "1".
    rbT0->setChecked(true);
    rbBuy->setChecked(true);
}

// The interest button is listed with the other locks although it also has a click handler of its
// own, which switches between typed and computed interest.
QList<QToolButton*> TbsfrmBondDetail::LockButtons() const
{
    return {btnLockFund,       btnLockAsset,     btnLockRival,       btnLockInvest,     btnLockCode,
            btnLockOperator,   btnLockRemark,    btnLockDirection,   btnLockClearSpeed, btnLockSettleDate,
            btnLockSettleType, btnLockClearType, btnLockBondInterest};
}

// ----- small helpers -----

bool TbsfrmBondDetail::IsDealing() const
{
    return IsDealFormState(sMode);
}

// 1 new, 2 modify, 3 deal, 0 view.
int TbsfrmBondDetail::ModeKind() const
{
    // Several modes share a kind, "2" and "11" both being modify. A mode that is not listed gives
    // 0, so "12" counts as view here, and methods that treat it differently test sMode or
    // IsDealing themselves.
    if (sMode == QLatin1String("1"))
        return 1;
    if (sMode == QLatin1String("2") || sMode == QLatin1String("11"))
        return 2;
    if (sMode == QLatin1String("3"))
        return 3;
    return 0;
}

double TbsfrmBondDetail::F() const
{
    // The face amount is in units of 10,000 yuan, as the edit's unit caption says. Times 10,000 it
    // gives yuan, and times 100 it gives pieces of 100 yuan face value, the factor used in the
    // amount formulas.
    return edtBalance->GetAsFloat();
}
double TbsfrmBondDetail::P() const
{
    return edtNetPrice->GetAsFloat();
}
double TbsfrmBondDetail::Q() const
{
    return edtFullPrice->GetAsFloat();
}
double TbsfrmBondDetail::Y() const
{
    return edtProfitRatio->GetAsFloat();
}
double TbsfrmBondDetail::T() const
{
    return edtBondInterest->GetAsFloat();
}
double TbsfrmBondDetail::S() const
{
    return edtFullBalance->GetAsFloat();
}

void TbsfrmBondDetail::SetText(TBcEdit* Edit, double Value, const char* Mask)
{
    Edit->SetValue(FormatFloatMask(Value, QString::fromLatin1(Mask)));
}

// Resets the validation state first, so that a value written by code or a changed input such as
// the interest passes through the edit's handler again.
void TbsfrmBondDetail::Revalidate(TBcEdit* Edit)
{
    Edit->ResetValidation();
    Edit->Validate();
}

// True while the interest total is typed by the user and AccruedInterest is derived from it. False
// once the button is locked, when the total is computed from AccruedInterest instead.
bool TbsfrmBondDetail::ManualInterest() const
{
    return btnLockBondInterest->text() == kUnlocked;
}

// With the operator setting at its default "0", editing a price or the yield recomputes the other
// two. With another value they stay as entered, and the settlement amount is still updated.
bool TbsfrmBondDetail::Recalculates() const
{
    return OperatorParam(QStringLiteral("FixTotalBalance"), QStringLiteral("0")) == QLatin1String("0");
}

QString TbsfrmBondDetail::SpeedText() const
{
    return rbT0->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

// A number that gives no valid date is ignored and the picker keeps the date it had.
void TbsfrmBondDetail::SetSettleDate(int Date)
{
    const QDate d = IntDate(Date);
    if (d.isValid())
        dtSettleDate->setDate(d);
}

int TbsfrmBondDetail::SettleDateInt() const
{
    return DatePickerToInteger(dtSettleDate);
}

void TbsfrmBondDetail::SetEditEnabled(TBcEdit* Edit, bool On)
{
    Edit->setEnabled(On);
    Edit->ValueEdit()->setEnabled(On);
}

// The settlement date is counted from the fund's own business date, so a change of fund has to
// recalculate it before the settlement method is validated again.
void TbsfrmBondDetail::SetiFundId(int Value)
{
    fundId_ = Value;
    RecalcSettleDate();
    bcSettleType->ResetValidation();
    bcSettleType->Validate();
}

// Falls back to the system's business date when no fund is set, when the fund is not in the cache,
// or when its record has no date.
int TbsfrmBondDetail::GetFundBusinessDate() const
{
    if (fundId_ > 0)
        if (const RFundinfo* f = cache::Fund(fundId_))
            if (f->BusinessDate != 0)
                return f->BusinessDate;
    return GetBusinessDate();
}

// Fills TradeDate on first use and keeps it. This is a lasting side effect: the tests for
// TradeDate != 0 elsewhere see it as set from then on, until it is assigned again.
int TbsfrmBondDetail::GetTradeDate()
{
    if (TradeDate == 0)
        TradeDate = GetFundBusinessDate();
    return TradeDate;
}

// Stays silent until LoadBondDetail has finished, so that filling the screen opens no message box.
void TbsfrmBondDetail::ShowReadyMessage(const QString& Text)
{
    if (Ready)
        ShowMessageBox(Text, QStringLiteral("提示"));
}

// Returns false on purpose, so that a check can show its message, move the focus and fail in one
// statement. A disabled or null focus target is skipped.
bool TbsfrmBondDetail::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus && Focus->isEnabled())
        SafeFocus(Focus);
    return false;
}

// ----- loading and writing back -----

void TbsfrmBondDetail::LoadBondDetail(const QString& Mode, const RBondDetail* Detail)
{
    // The method first locks everything and clears the edits, then opens what the mode allows, and
    // then writes the record. With Loading set, the price and amount handlers return at once, so
    // the stored figures are shown as they are and not recomputed from each other.
    Ready = false;
    sMode = Mode;
    // A snapshot of the elements a trader may change. CheckBondDetail compares it with the current
    // parameter in mode "3" and refuses to save if the setting has changed since the screen was
    // loaded.
    captured10503_ = SysText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9"));
    bPriceControl = true;
    keepLoadedInterest_ = false;
    bUnderInquire = false;
    Loading = true;
    LockEntryFields();
    // These limits replace the wide ones from NewEdit. The yield also accepts negative values down
    // to -1000.
    edtBalance->ValueEdit()->SetMax(9999999999.99);
    edtFullBalance->ValueEdit()->SetMax(99999999999999.98);
    edtNetPrice->ValueEdit()->SetMax(100000);
    edtProfitRatio->ValueEdit()->SetMin(-1000);
    edtProfitRatio->ValueEdit()->SetMax(1000);
    edtFullPrice->ValueEdit()->SetMax(10000);
    edtBondInterest->ValueEdit()->SetMax(99999999999999.98);
    for (TBcEdit* e : {edtBalance, edtProfitRatio, edtFullBalance, edtNetPrice, edtFullPrice, edtBondInterest, edtPriceDiff})
        e->ClearValue(false);
    AccruedInterest = 0;
    ReferencePrice = 0;
    const bool big = SysText(60145, QStringLiteral("0")) == QLatin1String("1");
    edtBalance->ValueEdit()->SetShowBigNumber(big);
    // The settlement amount leaves the big-number display off while dealing, even if the parameter
    // turns it on for the face amount.
    edtFullBalance->ValueEdit()->SetShowBigNumber(big && !IsDealing());
    dtSettleDate->setDate(IntDate(GetBusinessDate()));
    InitEndDate();
    ArrangeDirectionButtons();
    bcSettleType->RefreshItems();
    {
        QStringList items = bcSettleType->Items();
        // An empty first item lets the settlement method stay unset, a state that CheckBondDetail
        // tests for.
        items.prepend(QString());
        bcSettleType->SetItems(items);
        bcSettleType->SetItemIndex(0);
    }
    bcClearType->RefreshItems();
    bcClearType->SetValue(QStringLiteral("1"));
    // Starting from all fields locked, mode "1" opens everything and mode "2" opens all but bond
    // and direction. Mode "3" opens just speed and date, and does so for a multi-day instruction
    // that is no sell-back and does not end today. Other modes stay locked.
    if (Mode == QLatin1String("1")) {
        UnlockEntryFields();
    } else if (Mode == QLatin1String("2")) {
        UnlockEntryFields();
        bcStockCode->SetReadOnly(true);
        EnableDirection(false);
    } else if (Mode == QLatin1String("3") && Detail && Detail->EndDate != Detail->BeginDate &&
               Detail->EntrustDirection != QLatin1String("B") && Detail->EndDate != GetBusinessDate()) {
        rbT0->setEnabled(true);
        rbT1->setEnabled(true);
        dtSettleDate->setEnabled(true);
    }
    try {
        if (Mode == QLatin1String("1")) {
            bcSettleType->SetValue(QStringLiteral("3"));
            rbBuy->setChecked(true);
            // The operator's default speed "0" gives T+0, and any other value gives T+1.
            SetSettleSpeed(OperatorParam(QStringLiteral("BondTradeDefaultSpeed"), QStringLiteral("0")) == QLatin1String("0")
                               ? QStringLiteral("0")
                               : QStringLiteral("1"));
        } else if (Detail) {
            detail_ = *Detail;
            WriteDebugLog(QStringLiteral("传入的intercode为") + Detail->InterCode);
            RivalId = QString::number(Detail->TradeRivalNo);
            // The fund has to be set before the bond, because bcStockCodeValidate refuses a code
            // while fundId_ is 0.
            if (Detail->FundId != 0)
                SetiFundId(Detail->FundId);
            // A stored interest above 0 is marked to be kept, since choosing the bond below
            // computes a new one. bcStockCodeValidate puts the stored value back when the interest
            // is in computed mode.
            if (FloatGreater(Detail->Interest, 0)) {
                AccruedInterest = Detail->Interest;
                keepLoadedInterest_ = true;
            } else {
                AccruedInterest = 0;
            }
            // The bond goes before the other fields: its validation fetches the bond property and
            // also rewrites clearing type, interest and settlement amount, which the stored values
            // below then replace.
            if (!Detail->InterCode.isEmpty()) {
                bcStockCode->SetInterCode(Detail->InterCode);
                bcStockCode->ResetValidation();
                bool valid = true;
                const bool keep = Loading;
                Loading = false;  // the bond's own validation runs during the load
                bcStockCodeValidate(valid);
                Loading = keep;
            }
            if (!Detail->SettleType.isEmpty())
                bcSettleType->SetValue(Detail->SettleType);
            bcClearType->SetValue(Detail->ClearType);
            SetEntrustDirection(Detail->EntrustDirection);
            if (Detail->SettleSpeed == QLatin1String("1"))
                rbT1->setChecked(true);
            else if (Detail->SettleSpeed == QLatin1String("0"))
                rbT0->setChecked(true);
            // The stored settlement date is kept, or calculated if there is none. The exception is
            // a multi-day instruction being dealt, which gets a new date from the fund's present
            // business date and the speed, unless it is a sell-back.
            if (Mode != QLatin1String("3") || Detail->BeginDate == Detail->EndDate) {
                if (Detail->SettleDate < 1) {
                    TradeDate = Detail->DealDate;
                    RecalcSettleDate();
                } else {
                    SetSettleDate(Detail->SettleDate);
                }
            } else if (Detail->EntrustDirection != QLatin1String("B")) {
                TradeDate = 0;
                RecalcSettleDate();
            } else if (Detail->SettleDate > 0) {
                SetSettleDate(Detail->SettleDate);
            }
            // The test is "not negative", so a stored 0 is shown too, while a negative value
            // leaves the edit cleared. The record holds yuan: 50,000,000 gives amount_ 500,000
            // pieces and the text 5,000.00.
            if (!FloatLess(Detail->FaceBalance, 0)) {
                amount_ = qint64(Detail->FaceBalance / 100);
                SetText(edtBalance, Detail->FaceBalance / 10000, "#,##0.00");
                edtBalance->ResetValidation();
                edtBalance->Validate();
            }
            if (!FloatLess(Detail->NetPrice, 0)) {
                SetText(edtNetPrice, Detail->NetPrice, "#,##0.0000");
                if (BondProperty)
                    ReferencePrice = BondProperty->YesterdayClosePrice;
                SetText(edtPriceDiff, -PriceDeviationPercent(ReferencePrice, GetEffectiveNetPrice()), "#,##0.0000");
                const bool keep = bPriceControl;
                bPriceControl = false;
                // Loading still stops the net price handler at its first test, so this validation
                // does not replace the stored full price and yield.
                Revalidate(edtNetPrice);
                bPriceControl = keep;
            }
            if (!FloatLess(Detail->ProfitRatio, 0)) {
                // The record keeps the yield as a fraction and the screen shows percent: 0.0325
                // becomes 3.2500. GetBondDetail divides by 100 on the way back.
                SetText(edtProfitRatio, Detail->ProfitRatio * 100, "#,##0.0000");
                Revalidate(edtProfitRatio);
            }
            if (!FloatLess(Detail->FullPrice, 0)) {
                SetText(edtFullPrice, Detail->FullPrice, "#,##0.0000");
                Revalidate(edtFullPrice);
            }
            // The interest total and settlement amount are written last, as stored, over the
            // values computed when the bond was chosen.
            if (!FloatLess(Detail->InterestBalance, 0))
                SetText(edtBondInterest, Detail->InterestBalance, "#,##0.00");
            if (!FloatLess(Detail->SettleBalance, 0))
                SetText(edtFullBalance, Detail->SettleBalance, "#,##0.00");
            SendInstrInfo(QStringLiteral("0"));
            if (Mode == QLatin1String("3") &&
                OperatorParam(QStringLiteral("AutoCanEdit"), QStringLiteral("1")) == QLatin1String("1"))
                ApplyTraderEditableElements();
        }
    } catch (...) {
        // Loading must be cleared before the exception goes on, or the price and amount handlers
        // would stay switched off for the rest of the frame's life.
        Loading = false;
        throw;
    }
    Loading = false;
    // From here edits count as the user's: bPriceControl left at true would make the price and
    // yield handlers return without computing.
    bPriceControl = false;
    keepLoadedInterest_ = false;
    Ready = true;
}

// Writes the screen over detail_ and returns a copy, so fields without a control, such as the
// amount already dealt, come back as they were loaded. CheckBondDetail reads the loaded net price,
// face amount and settlement method from detail_ as the instruction's limits, so it has to run
// before this overwrites them.
bool TbsfrmBondDetail::GetBondDetail(RBondDetail& Detail)
{
    detail_.InterCode = bcStockCode->GetInterCode();
    detail_.FaceBalance = F() * 10000;
    detail_.NetPrice = P();
    detail_.ProfitRatio = Y() / 100;
    detail_.FullPrice = Q();
    detail_.SettleType = bcSettleType->GetValue();
    detail_.ClearType = bcClearType->GetValue();
    detail_.Interest = AccruedInterest;
    detail_.EntrustDirection = GetEntrustDirection();
    detail_.SettleSpeed = rbT0->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    detail_.SettleDate = SettleDateInt();
    detail_.InterestBalance = T();
    detail_.SettleBalance = S();
    // The net amount in yuan: 5,000 with a net price of 99.5 gives 5,000 * 100 * 99.5 =
    // 49,750,000.
    detail_.NetBalance = F() * 100 * P();
    detail_.FundId = fundId_;
    Detail = detail_;
    return true;
}

qint64 TbsfrmBondDetail::GetAmount() const
{
    // The number of 100-yuan pieces is rounded through its text and not cut off: 0.29 * 100 is
    // 28.999999999999996 in floating point, which a plain cast would turn into 28 and this turns
    // into 29.
    return QString::number(F() * 100, 'f', 0).toLongLong();
}

void TbsfrmBondDetail::GetOtherTradeDetail(ROtherTradeDetail& Detail)
{
    // Line breaks are removed without a space in their place, so the last word of one line joins
    // the first of the next.
    Detail.Remark = mmoRemark->toPlainText().remove(QLatin1Char('\n'));
}

// The code goes first because its validation sets the bond property and the accrued interest that
// the amount and price handlers compute with.
void TbsfrmBondDetail::RevalidateCodeAndPrices()
{
    bcStockCode->ResetValidation();
    bcStockCode->Validate();
    Revalidate(edtBalance);
    Revalidate(edtNetPrice);
}

// ----- form states -----

void TbsfrmBondDetail::ApplyFormState(const QString& Mode)
{
    // Every state is built by opening or locking all fields and then narrowing. In modify and deal
    // the locks must follow UnlockEntryFields, which would otherwise open bond, direction and
    // speed again.
    sMode = Mode;
    switch (ModeKind()) {
    case 1:
        UnlockEntryFields();
        break;
    case 2:
    case 3:
        UnlockEntryFields();
        bcStockCode->SetReadOnly(true);
        EnableDirection(false);
        if (Mode == QLatin1String("3")) {
            rbT0->setEnabled(false);
            rbT1->setEnabled(false);
        }
        break;
    default:
        LockEntryFields();
    }
}

void TbsfrmBondDetail::LockEntryFields()
{
    bcStockCode->SetReadOnly(true);
    for (TBcEdit* e : {edtBalance, edtNetPrice, edtProfitRatio, edtFullPrice, edtBondInterest, edtFullBalance})
        SetEditEnabled(e, false);
    bcSettleType->SetReadOnly(true);
    bcClearType->SetReadOnly(true);
    EnableDirection(false);
    rbT0->setEnabled(false);
    rbT1->setEnabled(false);
    dtSettleDate->setEnabled(false);
}

// Opens everything first and then takes back what the state forbids, so a new restriction belongs
// after the general part. The interest edit can be typed in just while ManualInterest holds.
void TbsfrmBondDetail::UnlockEntryFields()
{
    bcStockCode->SetReadOnly(false);
    for (TBcEdit* e : {edtBalance, edtNetPrice, edtProfitRatio, edtFullPrice, edtBondInterest, edtFullBalance})
        SetEditEnabled(e, true);
    edtBondInterest->SetReadOnly(!ManualInterest());
    bcSettleType->SetReadOnly(false);
    bcClearType->SetReadOnly(false);
    EnableDirection(true);
    rbT0->setEnabled(true);
    rbT1->setEnabled(true);
    if (!IsDealing()) {
        UpdateSettleSpeedState();
        SetClearTypeReadOnly();
        SetSettleTypeReadOnly();
    }
    // In mode "2" with deal status "3" the direction and clearing type are closed again. If system
    // parameter 10121 is "2", both prices and the yield are closed as well.
    if (sMode == QLatin1String("2") && sDealStatus == QLatin1String("3")) {
        EnableDirection(false);
        bcClearType->SetReadOnly(true);
        if (SysText(10121, QStringLiteral("1")) == QLatin1String("2"))
            for (TBcEdit* e : {edtNetPrice, edtFullPrice, edtProfitRatio})
                SetEditEnabled(e, false);
    }
}

void TbsfrmBondDetail::SetClearTypeReadOnly()
{
    bcClearType->SetReadOnly(sMode == QLatin1String("2") && sDealStatus == QLatin1String("3"));
}

void TbsfrmBondDetail::SetSettleTypeReadOnly()
{
    bcSettleType->SetReadOnly(sMode == QLatin1String("2") && sDealStatus == QLatin1String("3"));
}

// Opens fields for a trader and closes none. The codes in the list are "1" yield, "2" both prices,
// "3" face amount, "4" settlement amount, "6" settlement method and "a" clearing type. With "1,4"
// the yield and the settlement amount become editable and the rest stays as it was.
void TbsfrmBondDetail::ApplyTraderEditableElements()
{
    const QString& L = captured10503_;
    // The test for an empty class is needed because contains() is true for an empty string, so a
    // frame without a class would otherwise be treated like classes "f" and "g".
    const bool classFree = !QStringLiteral("f;g").contains(sBusinClass) || sBusinClass.isEmpty();
    const auto has = [&](const char* e) { return IsInList(QString::fromLatin1(e), L, false, QLatin1Char(',')); };
    if (has("1") && classFree)
        SetEditEnabled(edtProfitRatio, true);
    if (has("2")) {
        if (classFree)
            SetEditEnabled(edtNetPrice, true);
        SetEditEnabled(edtFullPrice, true);
    }
    // The face amount of a sell-back is not opened, even if the list allows "3".
    if (has("3") && classFree && GetEntrustDirection() != QLatin1String("B"))
        SetEditEnabled(edtBalance, true);
    if (has("4")) {
        SetEditEnabled(edtFullBalance, true);
        edtFullBalance->SetReadOnly(false);
    }
    if (has("6") && classFree)
        bcSettleType->SetReadOnly(false);
    if (has("a") && classFree)
        bcClearType->SetReadOnly(false);
}

// ----- speed and settlement date -----

void TbsfrmBondDetail::rbT0Click()
{
    // The tab key stops at the checked button of the pair, while the other can still be clicked.
    rbT0->setFocusPolicy(rbT0->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    rbT1->setFocusPolicy(rbT0->isChecked() ? Qt::ClickFocus : Qt::StrongFocus);
    if (!Loading)
        RecalcSettleDate();
}

void TbsfrmBondDetail::SetSettleSpeed(const QString& Code)
{
    if (Code == QLatin1String("0"))
        rbT0->setChecked(true);
    else
        rbT1->setChecked(true);
}

// Counts 0 or 1 trading days from the fund's business date, according to the speed. A sell-back is
// left alone, because its date comes from the bond's exercise date in ApplySellBackDefaults.
void TbsfrmBondDetail::RecalcSettleDate()
{
    if (GetEntrustDirection() == QLatin1String("B"))
        return;
    int date = AddTradeDays(GetFundBusinessDate(), SpeedText().toInt(), QStringLiteral("5"), 1);
    // A result of 0 means that no date was found. While loading, the business date is used without
    // a message; otherwise the user is told and the picker keeps its date.
    if (date == 0) {
        if (!Loading) {
            ShowReadyMessage(QStringLiteral("交割日超出市场交易日范围，请联系运维人员。"));
            return;
        }
        date = GetBusinessDate();
    }
    SetSettleDate(date);
    dtSettleDate->ResetValidation();
    dtSettleDate->Validate();
}

// Parameter 60205 set to "0" closes the date, and a multi-day instruction is fixed at T+0 with
// speed and date locked. Otherwise the mode decides, and a modified instruction that is already
// dealt has all three locked. For a sell-back the speed is closed and just the date can be open.
void TbsfrmBondDetail::UpdateSettleSpeedState()
{
    const bool dateOn = SysText(60205, QStringLiteral("1")) != QLatin1String("0");
    if (GetEntrustDirection() != QLatin1String("B")) {
        if (TradeDate != 0 && EndDate != 0 && TradeDate != EndDate) {
            rbT0->setChecked(true);
            rbT0->setEnabled(false);
            rbT1->setEnabled(false);
            dtSettleDate->setEnabled(false);
            return;
        }
        const bool speedOn = ModeKind() != 0;
        rbT0->setEnabled(speedOn);
        rbT1->setEnabled(speedOn);
        dtSettleDate->setEnabled(dateOn);
        if (sMode == QLatin1String("2")) {
            const bool dealt = sDealStatus == QLatin1String("3");
            rbT0->setEnabled(!dealt);
            rbT1->setEnabled(!dealt);
            if (dealt)
                dtSettleDate->setEnabled(false);
        }
        return;
    }
    rbT0->setEnabled(false);
    rbT1->setEnabled(false);
    dtSettleDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtSettleDate->setEnabled(dateOn && !(sMode == QLatin1String("2") && sDealStatus == QLatin1String("3")));
}

void TbsfrmBondDetail::RefreshSettleDateDisplay()
{
    RecalcSettleDate();
    const bool multiDay = TradeDate != 0 && EndDate != 0 && TradeDate != EndDate;
    // For a multi-day instruction outside dealing the date is hidden with a blank display format.
    // The picker still holds a date, and SettleDateInt still returns it.
    dtSettleDate->setDisplayFormat(!IsDealing() && multiDay && GetEntrustDirection() != QLatin1String("B")
                                       ? QStringLiteral(" ")
                                       : QStringLiteral("yyyy-MM-dd"));
}

void TbsfrmBondDetail::InitEndDate()
{
    EndDate = GetFundBusinessDate();
    kwEndDate->setDate(IntDate(EndDate));
    // GetBasicInfo makes the same test on 60514 before it reads the picker, so the two places must
    // stay in step.
    if (!SysText(60514, QString()).contains(QLatin1Char('2'))) {
        kwEndDate->hide();
        lblenddate->hide();
        kwEndDate->setEnabled(false);
    }
}

// ----- direction -----

QString TbsfrmBondDetail::GetEntrustDirection() const
{
    // "3" is buy, "4" is sell and "B" is sell-back. "B" is also the answer when none of the
    // buttons is checked.
    if (rbBuy->isChecked())
        return QStringLiteral("3");
    if (rbSale->isChecked())
        return QStringLiteral("4");
    return QStringLiteral("B");
}

// The reverse of GetEntrustDirection. A code other than "3" or "4" selects sell-back, including an
// empty one. The click handler does not run from here.
void TbsfrmBondDetail::SetEntrustDirection(const QString& Code)
{
    if (Code == QLatin1String("3"))
        rbBuy->setChecked(true);
    else if (Code == QLatin1String("4"))
        rbSale->setChecked(true);
    else
        rbSellBack->setChecked(true);
}

// Runs on a click and also at the end of bcStockCodeValidate, but does nothing until loading has
// finished.
void TbsfrmBondDetail::rbBuyClick()
{
    if (!Ready)
        return;
    PaintDirection();
    const QString direction = GetEntrustDirection();
    FireEvent(QStringLiteral("F_GetEntrustDirection"), {direction});
    bcSettleType->ResetValidation();
    edtBalance->ResetValidation();
    if (!IsDealing()) {
        // Entering sell-back fills in its special values. The date is recalculated only on leaving
        // sell-back, since RecalcSettleDate had skipped it; a switch between buy and sell keeps
        // the date.
        if (direction == QLatin1String("B"))
            ApplySellBackDefaults();
        else if (lastDirection_ == QLatin1String("B"))
            RefreshSettleDateDisplay();
        UpdateSettleSpeedState();
        SetSettleTypeReadOnly();
    }
    lastDirection_ = direction;
}

void TbsfrmBondDetail::PaintDirection()
{
    // Red marks a buy, and green marks both a sell and a sell-back.
    const QColor c = rbBuy->isChecked() ? QColor(Qt::red) : QColor(0, 128, 0);
    for (QWidget* w : {static_cast<QWidget*>(edtNetPrice->ValueEdit()), static_cast<QWidget*>(edtFullPrice->ValueEdit()),
                       static_cast<QWidget*>(edtProfitRatio->ValueEdit()), static_cast<QWidget*>(edtBalance->ValueEdit()),
                       static_cast<QWidget*>(rbT0), static_cast<QWidget*>(rbT1)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::ButtonText, c);
        w->setPalette(p);
    }
}

void TbsfrmBondDetail::EnableDirection(bool Flag)
{
    rbBuy->setEnabled(Flag);
    rbSale->setEnabled(Flag);
    // Sell-back is not simply switched on with the others: UpdateSellBackState checks class, bond
    // and mode first.
    if (Flag)
        UpdateSellBackState(false);
    else
        rbSellBack->setEnabled(false);
}

// Sell-back needs class "2", a chosen bond and complete investor put data on it, and the button is
// enabled in mode "1" alone. If the conditions fail while it is checked, the direction falls back
// to buy, so a change of bond cannot leave a sell-back on a bond without that right.
void TbsfrmBondDetail::UpdateSellBackState(bool FocusBuy)
{
    const bool allowed = sBusinClass == QLatin1String("2") && !bcStockCode->GetInterCode().isEmpty() &&
                         CheckSellBackRight(false);
    if (allowed) {
        rbSellBack->setEnabled(sMode == QLatin1String("1"));
    } else {
        if (rbSellBack->isChecked()) {
            rbBuy->setChecked(true);
            if (FocusBuy)
                SafeFocus(rbBuy);
        }
        rbSellBack->setEnabled(false);
    }
    ArrangeDirectionButtons();
}

void TbsfrmBondDetail::ArrangeDirectionButtons()
{
    // Visibility depends on class "2" and system flag 60721; whether the button is enabled is
    // decided separately in UpdateSellBackState.
    rbSellBack->setVisible(sBusinClass == QLatin1String("2") && SysFlag(60721));
}

// Fills in what a sell-back fixes in advance: the end date from the bond's put period, speed T+0,
// the settlement date, a net price of 100 and the issuer as counterparty.
void TbsfrmBondDetail::ApplySellBackDefaults()
{
    if (GetEntrustDirection() != QLatin1String("B") || !BondProperty)
        return;
    FireEvent(QStringLiteral("F_BasicInfo_SetEndDate"), {BondProperty->PutEndDate});
    rbT0->setChecked(true);
    const int exercise = BondProperty->InvestorOperationDate;
    // Settles on the investor's exercise date, or moves to a following trading day when that date
    // is not one itself.
    SetSettleDate(IsTradeDay(exercise, QStringLiteral("5")) ? exercise : AddTradeDays(exercise, 1, QStringLiteral("5"), 1));
    // The date is validated before the price is set: its handler sets the accrued interest to 0
    // for a sell-back, so a net price of 100 then leads to a full price of 100 as well.
    dtSettleDate->ResetValidation();
    dtSettleDate->Validate();
    edtNetPrice->SetValue(QStringLiteral("100"));
    Revalidate(edtNetPrice);
    // The counterparty is found by name: the one whose name equals that of the bond's issuer. The
    // bond code is passed as a bound parameter.
    const QString rival = SelectSqlText(
        QStringLiteral("select l_rival_id from ttraderival where vc_rival_name = (select c.vc_issuer_name from "
                       "tissuer c, tstockinfo b where c.l_issuer_id = b.l_company_id and b.vc_inter_code = :code)"),
        20, {{QStringLiteral("code"), bcStockCode->GetInterCode()}});
    FireEvent(QStringLiteral("F_TradeRivalInfo_SetTradeRival"), {rival});
}

void TbsfrmBondDetail::FocusDirection()
{
    if (rbBuy->isChecked())
        SafeFocus(rbBuy);
    else if (rbSale->isChecked())
        SafeFocus(rbSale);
    else
        SafeFocus(rbSellBack);
}

// ----- fund, unit and trader -----

void TbsfrmBondDetail::LoadAccountInfo(const QString& Mode, const QString& BusinClass, const RAccountInfo* Info)
{
    // The mode must be stored before ModeKind is called, as the picker's rights depend on it:
    // viewing asks for query rights and every other kind for operating rights.
    sMode = Mode;
    sBusinClass = BusinClass;
    // Tells bcAssetValidate not to complain about an empty unit while the account is being filled
    // in.
    settingAccount_ = true;
    const TRightLimit limit = ModeKind() == 0 ? TRightLimit::rlQuery : TRightLimit::rlOperate;
    bcFund->RightLimit = limit;
    bcAsset->RightLimit = limit;
    bcFund->MarketLimit = QStringLiteral("5");
    if (Mode == QLatin1String("1")) {
        bcFund->RefreshItems();
        bcFund->SetItemIndex(0);
        bcFundChange();
        bcOperator->RefreshItems();
        bcOperator->SetItemIndex(0);
    } else {
        bcFund->RefreshItems();
    }
    if (Info) {
        // The order is fund, unit, trader. The fund's change handler limits the unit list to that
        // fund, and the unit's validation refills the trader list, so a trader set earlier would
        // be looked up in the wrong list.
        bcFund->SetValue(Info->FundId);
        bcFund->Validate();
        int asset = 0;
        // The record holds a portfolio, but the picker shows units, so the unit is looked up from
        // the portfolio. A portfolio that is not in the cache leaves the picker empty.
        if (const RCombi* c = cache::Combi(Info->CombiId.toInt()))
            asset = c->AssetId;
        bcAsset->SetValue(asset ? QString::number(asset) : QString());
        bcAsset->Validate();
        bcOperator->SetValue(Info->OperatorNo);
    } else {
        bcFund->Validate();
        bcAsset->Validate();
        QString me;
        GetCurrentOperatorNo(me);
        bcOperator->SetValue(me);
    }
    settingAccount_ = false;
    ApplyAccountReadOnly(Mode);
}

// Closes all three pickers and then opens them by kind: a new instruction may change fund, unit
// and trader, a modified one just the trader.
void TbsfrmBondDetail::ApplyAccountReadOnly(const QString& Mode)
{
    sMode = Mode;
    bcFund->SetReadOnly(true);
    bcAsset->SetReadOnly(true);
    bcOperator->SetReadOnly(true);
    if (ModeKind() == 1) {
        bcFund->SetReadOnly(false);
        bcAsset->SetReadOnly(false);
        bcOperator->SetReadOnly(false);
    } else if (ModeKind() == 2) {
        bcOperator->SetReadOnly(false);
    }
}

void TbsfrmBondDetail::GetAccountInfo(RAccountInfo& Info)
{
    Info.FundId = bcFund->GetValue();
    // The way back from LoadAccountInfo: the unit on the screen is turned into its portfolio
    // number for the record.
    TMemStoreRef<ICombi> combis("Combi");
    const int combi = combis->GetCombiOfAsset(bcAsset->GetAsInteger());
    Info.CombiId = QString::number(combi);
    Info.OperatorNo = bcOperator->GetValue();
}

// Passes a new fund on to what depends on it: the unit list, the fund event and the counterparty
// list. OnFundChange is called for an empty fund too, while the rest is skipped.
void TbsfrmBondDetail::bcFundChange()
{
    if (!bcFund->GetValue().isEmpty()) {
        bcAsset->FundIds = bcFund->GetValue();
        bcAsset->RefreshItems();
        if (sMode == QLatin1String("1"))
            bcAsset->SetItemIndex(0);
        FireEvent(QStringLiteral("GetFundId"), {bcFund->GetValue()});
        // The counterparties on offer belong to the fund, so a locked counterparty is unlocked
        // when the fund changes and gets the focus for a new choice.
        if (btnLockRival->text() == kLocked) {
            btnLockRival->setText(kUnlocked);
            bcTradeRival->setEnabled(true);
            SafeFocus(bcTradeRival);
        }
        RefreshTradeRival();
    }
    if (OnFundChange)
        OnFundChange(bcFund);
}

void TbsfrmBondDetail::bcFundValidate(bool& Valid)
{
    // An empty fund is refused only if the list has something to choose from; without items the
    // validation goes on with fund 0.
    if (bcFund->GetValue().isEmpty() && !bcFund->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入账户!"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    if (OnFundValidate)
        OnFundValidate(bcFund, Valid);
    SetiFundId(bcFund->GetAsInteger());
    Valid = true;
}

void TbsfrmBondDetail::bcAssetChange()
{
    if (!bcAsset->GetValue().isEmpty()) {
        TMemStoreRef<ICombi> combis("Combi");
        iCombiID = combis->GetCombiOfAsset(bcAsset->GetAsInteger());
        FireEvent(QStringLiteral("GetCombiId"), {QString::number(iCombiID)});
    }
    if (OnAssetChange)
        OnAssetChange(bcAsset);
}

// Does nothing without a fund. Otherwise it refills the trader list for the unit's portfolio,
// announces the portfolio and sets the instruction back to a single day at the fund's business
// date.
void TbsfrmBondDetail::bcAssetValidate(bool& Valid)
{
    if (bcFund->GetValue().isEmpty())
        return;
    if (bcAsset->GetValue().isEmpty() && !settingAccount_) {
        ShowMessageBox(QStringLiteral("请选择单元。"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    // The trader is read before the list is refilled and set again afterwards, since refilling may
    // lose the selection.
    const QString trader = bcOperator->GetValue();
    bcOperator->AllowEmpty = false;
    TMemStoreRef<ICombi> combis("Combi");
    const int combi = combis->GetCombiOfAsset(bcAsset->GetAsInteger());
    // When entering or modifying an instruction the traders depend on portfolio and class; in the
    // other modes the picker's general list is used.
    if (!IsDealing() && !bcAsset->GetValue().isEmpty() && ModeKind() != 0)
        instructions::FillTraderPicker(bcOperator, combi, sBusinClass, 0);
    else
        bcOperator->RefreshItems();
    bcOperator->SetValue(trader);
    iCombiID = combi;
    FireEvent(QStringLiteral("GetCombiId"), {QString::number(iCombiID)});
    TradeDate = EndDate = GetFundBusinessDate();
}

void TbsfrmBondDetail::bcInvestTypeChange()
{
    FireEvent(QStringLiteral("F_BasicInfo_GetInvestType"), {bcInvestType->GetValue()});
    if (OnInvestTypeChange)
        OnInvestTypeChange(bcInvestType);
}

// ----- basic information -----

void TbsfrmBondDetail::LoadBasicInfo(const QString& Mode, const QString&, const RBasicInfo* Info)
{
    sMode = Mode;
    bcInvestType->RefreshItems();
    bcInvestType->SetItemIndex(0);
    // The external deal number is hidden but still carries its value from the record through to
    // GetBasicInfo.
    edtDealNo->hide();
    if (Info) {
        edtDealNo->SetValue(Info->DealNo);
        bcInvestType->SetValue(Info->InvestType);
    }
    ApplyDealNoReadOnly(Mode);
}

void TbsfrmBondDetail::ApplyDealNoReadOnly(const QString& Mode)
{
    sMode = Mode;
    bcInvestType->setEnabled(!IsDealing());
    if (ModeKind() == 0 && !IsDealing())
        edtDealNo->SetReadOnly(true);
}

// Some values are fixed here and not read from the screen: the class is "2", and an empty
// investment type becomes "1". The end date is the fund's business date unless parameter 60514
// opens the end date picker.
void TbsfrmBondDetail::GetBasicInfo(RBasicInfo& Info)
{
    Info.DealNo = edtDealNo->GetValue();
    Info.BeginDate = GetFundBusinessDate();
    Info.OperationName = QStringLiteral("新建");
    GetCurrentOperatorNo(Info.DirectOperator);
    Info.BusinClass = QStringLiteral("2");
    Info.EndDate = GetFundBusinessDate();
    if (SysText(60514, QString()).contains(QLatin1Char('2')))
        Info.EndDate = DatePickerToInteger(kwEndDate);
    Info.InvestType = bcInvestType->GetValue().isEmpty() ? QStringLiteral("1") : bcInvestType->GetValue();
}

// ----- counterparty -----

void TbsfrmBondDetail::LoadTradeRivalInfo(const QString& Mode, const QString& BusinClass, const RTradeRivalInfo* Info)
{
    sMode = Mode;
    sBusinClass = BusinClass;
    // "0" stands for no dealer and no account in these two fields, so the lookups below turn an
    // empty result back into "0".
    RivalTraderId = QStringLiteral("0");
    RivalAccountNo = QStringLiteral("0");
    RivalTraderName.clear();
    TradeRivalType->SetItemIndex(0);
    // The list is filled before a counterparty is selected from it.
    RefreshTradeRival();
    if (Info) {
        // Selecting the counterparty comes first, because its change handler looks up contacts and
        // writes them to the dealer and account fields. The record's own dealer and account then
        // replace those.
        SetTradeRival(Info->RivalNo);
        RivalTraderName = Info->RivalTraderName;
        RivalAccountNo = Info->RivalAccountNo;
        btnRivalOperator->setText(RivalTraderName.isEmpty() ? QStringLiteral("空交易员") : RivalTraderName);
        // A dealer's name is unique only within his counterparty.
        RivalTraderId = RivalTraderIdOf(Info->RivalNo.toInt(), RivalTraderName);
        if (RivalTraderId.isEmpty())
            RivalTraderId = QStringLiteral("0");
        if (RivalAccountNo.isEmpty())
            RivalAccountNo = QStringLiteral("0");
    }
    ApplyRivalReadOnly(Mode);
}

void TbsfrmBondDetail::GetTradeRivalInfo(RTradeRivalInfo& Info)
{
    Info.RivalNo = bcTradeRival->GetValue();
    Info.RivalTraderName = RivalTraderName;
    Info.RivalAccountNo = RivalAccountNo.isEmpty() ? QStringLiteral("0") : RivalAccountNo;
    if (Info.PairDirectOperator.isEmpty())
        Info.PairDirectOperator = QStringLiteral("0");
}

// Sets the hidden type along with the counterparty; one that is unknown or has no type counts as
// "1". An empty or "0" id leaves the type as it was.
void TbsfrmBondDetail::SetTradeRival(const QString& Id)
{
    if (!Id.isEmpty() && Id != QLatin1String("0")) {
        TMemStoreRef<ITradeRival> rivals("TradeRival");
        const RTradeRival* r = rivals->GetRival(Id.toInt());
        const QString type = r ? cache::Text(r->Type) : QString();
        SetTradeRivalType(TradeRivalType, type.isEmpty() ? QStringLiteral("1") : type);
    }
    bcTradeRival->SetValue(Id);
    bcTradeRival->ResetValidation();
    bcTradeRival->Validate();
}

void TbsfrmBondDetail::RefreshTradeRival()
{
    // The selection is remembered across the new list and validated again, because the
    // counterparty may not be on offer for the present fund.
    const QString keep = bcTradeRival->GetValue();
    QStringList items;
    bcTradeRivalRefresh(items);
    bcTradeRival->SetItems(items);
    bcTradeRival->SetValue(keep);
    bcTradeRival->ResetValidation();
    bcTradeRival->Validate();
}

void TbsfrmBondDetail::bcTradeRivalRefresh(QStringList& Items)
{
    Items.clear();
    if (bcFund->GetValue().isEmpty())
        return;
    // The list starts with a blank item so that the counterparty can be cleared. Of each source
    // line the first two parts are kept: "12|Name|more" becomes "12|Name".
    Items << QString();
    QStringList lines;
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    rivals->FillFundRivals(lines, bcFund->GetAsInteger(), QStringLiteral("3,4"));
    for (const QString& line : lines)
        Items << line.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + line.section(QLatin1Char('|'), 1, 1);
}

void TbsfrmBondDetail::bcTradeRivalChange()
{
    const QString rival = bcTradeRival->GetValue();
    // Clearing the counterparty also drops the dealer and the account, which belong to it, and
    // forgets lastRival_, so that choosing the same one again looks its contacts up anew.
    if (rival.isEmpty()) {
        btnRivalOperator->setText(QStringLiteral("交易员"));
        btnRivalOperator->setEnabled(false);
        btnRivalBankNo->setEnabled(false);
        RivalTraderId = QStringLiteral("0");
        RivalTraderName.clear();
        RivalAccountNo = QStringLiteral("0");
        lastRival_.clear();
        return;
    }
    btnRivalOperator->setEnabled(true);
    btnRivalBankNo->setEnabled(true);
    // A repeated change to the same counterparty stops here, so the dealer and account already
    // held are not overwritten by the looked-up ones.
    if (rival == lastRival_)
        return;
    btnRivalOperator->setText(LookUpRivalContacts(rival, RivalTraderId, RivalTraderName, RivalAccountNo));
    lastRival_ = rival;
}

void TbsfrmBondDetail::bcTradeRivalValidate(bool& Valid)
{
    // Remembered for dtSettleDateValidate, which applies the default settlement method again after
    // a change of date.
    RivalId = bcTradeRival->GetValue();
    SetDefaultSettleType(RivalId);
    Valid = true;
}

// Proposes the settlement method from the template for this fund, counterparty and direction. It
// is written just if such a template exists and lists the direction, and if the picker can be
// edited, so a closed field keeps its method.
void TbsfrmBondDetail::SetDefaultSettleType(const QString& Id)
{
    if (Id.isEmpty())
        return;
    bcSettleType->ResetValidation();
    const QString direction = GetEntrustDirection();
    QString settle;
    GetTemplateSettleType(QString::number(fundId_), Id, direction, 0, settle);
    const RTradeRivalTemplate* t = instructions::FindRivalTemplate(fundId_, Id.toInt(), direction);
    if (t && IsInList(direction, cache::Text(t->Directions), false, QLatin1Char(',')) && !bcSettleType->ReadOnly() &&
        bcSettleType->isEnabled())
        bcSettleType->SetValue(settle);
}

// Starts with both pickers closed. New and modify open them by ApplyRivalEditRule; dealing opens
// the counterparty for class "D", or by ApplyRivalAutoEdit if the operator setting AutoCanEdit is
// "1". Without a counterparty, or in mode "12", the dealer and account buttons are off.
void TbsfrmBondDetail::ApplyRivalReadOnly(const QString& Mode)
{
    sMode = Mode;
    TradeRivalType->SetReadOnly(true);
    bcTradeRival->SetReadOnly(true);
    const int kind = ModeKind();
    if (kind == 1 || kind == 2)
        ApplyRivalEditRule();
    if (IsDealing() || Mode == QLatin1String("3")) {
        if (sBusinClass == QLatin1String("D"))
            bcTradeRival->SetReadOnly(false);
        else if (OperatorParam(QStringLiteral("AutoCanEdit"), QStringLiteral("1")) == QLatin1String("1"))
            ApplyRivalAutoEdit();
    }
    if (bcTradeRival->GetValue().isEmpty() || Mode == QLatin1String("12")) {
        btnRivalOperator->setEnabled(false);
        btnRivalBankNo->setEnabled(false);
    }
}

void TbsfrmBondDetail::ApplyRivalEditRule()
{
    TradeRivalType->SetReadOnly(false);
    bcTradeRival->SetReadOnly(false);
    // With parameter 10122 at "1" the counterparty is not chosen on the instruction, so it is
    // closed and, for a new one, emptied. Classes "K", "D", "P" and "f" are exempt.
    if (SysText(10122, QStringLiteral("2")) == QLatin1String("1") && !QStringLiteral("KDPf").contains(sBusinClass)) {
        TradeRivalType->SetReadOnly(true);
        bcTradeRival->SetReadOnly(true);
        if (sMode == QLatin1String("1"))
            bcTradeRival->SetValue(QString());
    }
    // Comes last so that it wins: on a modified instruction with deal status "3", or with a
    // counterparty of type "2", the counterparty stays closed whatever the rule above allowed.
    if (ModeKind() == 2 && (sDealStatus == QLatin1String("3") || TradeRivalType->GetValue() == QLatin1String("2"))) {
        TradeRivalType->SetReadOnly(true);
        bcTradeRival->SetReadOnly(true);
    }
}

void TbsfrmBondDetail::ApplyRivalAutoEdit()
{
    // Takes the parameter snapshot again, as the counterparty can be set up apart from
    // LoadBondDetail. Class "S" may change the counterparty without element "5" in the list.
    captured10503_ = SysText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9"));
    if (sBusinClass == QLatin1String("S"))
        bcTradeRival->SetReadOnly(false);
    else if (IsInList(QStringLiteral("5"), captured10503_, false, QLatin1Char(',')) &&
             !QStringLiteral("f;g").contains(sBusinClass))
        bcTradeRival->SetReadOnly(false);
}

// ----- clearing between instructions -----

void TbsfrmBondDetail::ClearBondDetail()
{
    // A field that is closed or read-only keeps its content for the next instruction, and just the
    // open ones are emptied. A bond code that stays is validated again, so that its property is
    // fetched for the new entry.
    if (bcStockCode->isEnabled() && !bcStockCode->ReadOnly()) {
        bcStockCode->Clear();
    } else {
        bcStockCode->ResetValidation();
        bcStockCode->Validate();
    }
    if (bcTradeRival->isEnabled() && !bcTradeRival->ReadOnly())
        bcTradeRival->SetValue(QString());
    if (bcSettleType->isEnabled() && !bcSettleType->ReadOnly())
        bcSettleType->SetValue(QString());
    if (mmoRemark->isEnabled())
        mmoRemark->clear();
    EndDate = GetFundBusinessDate();
    kwEndDate->setDate(IntDate(EndDate));
    // Blocks the price and yield handlers while their edits are emptied one after another. The
    // clearing has to follow the bond's validation above, which writes interest and amount.
    bPriceControl = true;
    for (TBcEdit* e : {edtNetPrice, edtFullPrice, edtProfitRatio, edtBalance, edtBondInterest, edtFullBalance, edtPriceDiff})
        e->ClearValue(false);
    AccruedInterest = 0;
    ReferencePrice = 0;
    RecalcSettleDate();
    if (OperatorParam(QStringLiteral("ClearElement"), QString()).contains(QLatin1Char('2')))
        bcSettleType->SetItems({});
    bcClearType->SetValue(QStringLiteral("1"));
    bcStockCode->ResetValidation();
    // Forgetting the last bond makes the next code count as new even if it is the same one, which
    // sets its clearing type back to "1".
    lastInterCode_.clear();
    lastDirection_.clear();
    for (TBcEdit* e : {edtNetPrice, edtFullPrice, edtProfitRatio, edtBalance, edtBondInterest, edtFullBalance, edtPriceDiff})
        e->ResetValidation();
    bcSettleType->ResetValidation();
    bPriceControl = false;
}

// ----- frame calls -----

bool TbsfrmBondDetail::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    // A missing argument reads as an empty string and so as 0 in the numeric cases, which means
    // that events with too few arguments clear a value and do not fail.
    const auto arg = [&](int i) { return i < Args.size() ? Args.at(i).toString() : QString(); };
    if (Name == QLatin1String("GetFundId")) {
        SetiFundId(arg(0).toInt());
    } else if (Name == QLatin1String("GetCombiId")) {
        iCombiID = arg(0).toInt();
    } else if (Name == QLatin1String("F_BasicInfo_GetInvestType")) {
        InvestType = arg(0);
    } else if (Name == QLatin1String("F_BasicInfo_GetTradeDate")) {
        // The dates are stored first because everything after depends on them: whether the speed
        // can be chosen, which interest the bond's validation computes, and whether the settlement
        // date is shown or blank.
        TradeDate = arg(0).toInt();
        EndDate = arg(1).toInt();
        if (!IsDealing())
            UpdateSettleSpeedState();
        bcStockCode->ResetValidation();
        bcStockCode->Validate();
        RefreshSettleDateDisplay();
    } else if (Name == QLatin1String("F_BOND_INFO_SHOW_SEND_BOND_PROPERTY")) {
        // The event carries a pointer as an integer. It is kept and not copied, so the sender's
        // record must stay alive until another one is sent. A missing argument gives a null
        // pointer, which the code reading BondProperty tests for.
        BondProperty = reinterpret_cast<const TBondProperty*>(Args.value(0).value<qintptr>());
    } else if (Name == QLatin1String("F_TradeRivalInfo_GetTradeRival")) {
        RivalId = arg(0);
        SetDefaultSettleType(RivalId);
    } else if (Name == QLatin1String("F_BasicInfo_GetBusinClass")) {
        sBusinClass = arg(0);
        // The class is stored before the fields are set up again, since the right to a sell-back
        // depends on it.
        ApplyFormState(sMode);
        bcStockCode->ResetValidation();
        UpdateSellBackState(false);
    }
    return false;
}

// ----- prices, yield, interest and amounts -----

double TbsfrmBondDetail::GetEffectiveNetPrice()
{
    // A price typed in wins. Without one a price is obtained for the chosen bond and direction, so
    // that amounts can be estimated before the user enters a price. With no bond the result is 0.
    if (FloatGreater(P(), 0))
        return P();
    if (!bcStockCode->GetInterCode().isEmpty())
        return instructions::GetFactPrice(bcStockCode->GetInterCode(), GetEntrustDirection(), 0);
    return 0;
}

// The result is per 100 of face value and is 0 for a sell-back or while no bond property is there.
// For a trade date after the fund's business date it is computed up to the settlement date;
// otherwise the bond record holds a ready value for T+0 and one for T+1.
double TbsfrmBondDetail::CalcAccruedInterest()
{
    if (GetEntrustDirection() == QLatin1String("B") || !BondProperty)
        return 0;
    const int business = GetFundBusinessDate();
    if (TradeDate != 0 && business < TradeDate) {
        const TBondProperty& p = *BondProperty;
        return BankBondSettleInterest(SettleDateInt(), p.Code, p);
    }
    return rbT0->isChecked() ? BondProperty->BondInterest : BondProperty->NextBondInterest;
}

void TbsfrmBondDetail::UpdateDeviation()
{
    SetText(edtPriceDiff, -PriceDeviationPercent(ReferencePrice, GetEffectiveNetPrice()), "#,##0.0000");
}

// Settlement amount = face amount * net price * 100 + interest: 5,000 * 99.5 * 100 + 625,000 =
// 50,375,000.00. In mode "3" the price is taken as typed, even if it is 0, unless the caller asks
// for the effective price.
void TbsfrmBondDetail::UpdateSettleBalance(bool AlwaysEffective)
{
    const double price = !AlwaysEffective && sMode == QLatin1String("3") ? P() : GetEffectiveNetPrice();
    SetText(edtFullBalance, F() * price * 100 + T(), "#,##0.00");
}

// Sends prices, yield, speed and date together. Flag is "1" when bcStockCodeValidate reports a
// bond whose net price is still blank, and "0" from loading and from the price and yield handlers.
void TbsfrmBondDetail::SendInstrInfo(const QString& Flag)
{
    FireEvent(QStringLiteral("GetInstrInfo"), {edtNetPrice->GetValue(), edtFullPrice->GetValue(), edtProfitRatio->GetValue(),
                                               SpeedText(), QString::number(SettleDateInt()), Flag});
}

// BondProperty is not fetched directly: DoFrameCall stores it when the reply to these events
// arrives, so it may be read only after they have been fired.
bool TbsfrmBondDetail::AfterBondCodeChosen(const QString& InterCode)
{
    FireEvent(QStringLiteral("GetInterCode"), {InterCode, QString::number(iCombiID)});
    FireEvent(QStringLiteral("GetInterCodeCombi"), {InterCode, QString::number(iCombiID)});
    if (BondProperty) {
        // A bond that is not quoted at a net price is stopped before its interest and reference
        // price are taken over.
        if (BondProperty->NetPriceFlag != QLatin1String("1")) {
            ShowMessageBox(
                QStringLiteral("当前选择的银行间债券的债券属性不是净价交易，请确认。\r\n\r\n银行间债券都是净价交易。"),
                QStringLiteral("提示"));
            bcStockCode->SetFocus();
            return false;
        }
        YieldKind = BondProperty->YieldRatioType;
        ReferencePrice = BondProperty->YesterdayClosePrice;
        ComputedInterest = CalcAccruedInterest();
        AccruedInterest = ComputedInterest;
    }
    QString cached;
    {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds->GetBondProperty(InterCode))
            cached = cache::Text(b->YieldRatioType);
    }
    const QString caption = edtProfitRatio->Caption();
    // The caption says which yield is shown: "1" on the bond means yield to maturity and "2" yield
    // to exercise. If they disagree, the switch runs through the button's handler, so that the
    // change is also announced by event.
    if ((cached == QLatin1String("1") && caption == kToExercise) || (cached == QLatin1String("2") && caption == kToMaturity))
        btnTargetValueClick();
    return true;
}

void TbsfrmBondDetail::bcStockCodeValidate(bool& Valid)
{
    // Fund and portfolio must be known first, because the events sent below carry the portfolio
    // and the prices depend on the fund.
    if (fundId_ == 0 || iCombiID == 0) {
        Valid = false;
        return;
    }
    const QString code = bcStockCode->GetInterCode();
    // An empty code is accepted, and the event with an empty code tells the listeners that no bond
    // is chosen.
    if (!Loading && code.isEmpty()) {
        FireEvent(QStringLiteral("GetInterCode"), {QString(), QString::number(iCombiID)});
        return;
    }
    try {
        QString interfaces;
        {
            TMemStoreRef<IStockType> types("StockType");
            if (const RStocktype* t = types->GetStockType(bcStockCode->MarketNo(), bcStockCode->StockType()))
                interfaces = cache::Text(t->InstrInterfaces);
        }
        // The security's type must list interface "5", the interbank bond screen; otherwise the
        // code is refused with a message.
        if (!IsInList(QStringLiteral("5"), interfaces, false, QLatin1Char(','))) {
            ShowMessageBox(
                QStringLiteral("该证券代码不能被下达成银行间国债指令。\r\n\r\n请检查其所在证券类别是否具有银行间国债"
                               "指令界面权限。"),
                QStringLiteral("提示"));
            Valid = false;
            bcStockCode->SetFocus();
            return;
        }
        // AfterBondCodeChosen overwrites AccruedInterest, so the loaded value is saved here and
        // put back below if keepLoadedInterest_ is set.
        const double kept = AccruedInterest;
        AfterBondCodeChosen(code);
        if (!ManualInterest()) {
            if (keepLoadedInterest_)
                AccruedInterest = kept;
            if (!IsBlank(edtNetPrice))
                edtNetPrice->ResetValidation();
            // Computed mode goes from the rate to the total: 5,000 * 1.25 * 100 = 625,000.00
            // interest, and (99.5 + 1.25) * 5,000 * 100 = 50,375,000.00 settlement amount.
            SetText(edtBondInterest, F() * AccruedInterest * 100, "#,##0.00");
            SetText(edtFullBalance, (GetEffectiveNetPrice() + AccruedInterest) * F() * 100, "#,##0.00");
        } else if (FloatGreater(F(), 0)) {
            // Typed mode goes the other way, from the total to the rate: 625,000 / 5,000 / 100 =
            // 1.25. The amount above 0 is required because it is the divisor.
            AccruedInterest = T() / F() / 100;
            edtNetPrice->ResetValidation();
        }
        UpdateDeviation();
        bcSettleType->SetValue(bcSettleType->GetValue());
        // Validation can run many times for one bond. Only a different code sets the clearing type
        // back, so the user's choice survives a repeated validation.
        if (code != lastInterCode_) {
            bcClearType->SetValue(QStringLiteral("1"));
            if (!IsDealing())
                SetClearTypeReadOnly();
            lastInterCode_ = code;
        }
        UpdateSellBackState(true);
        if (rbSellBack->isChecked())
            ApplySellBackDefaults();
        if (OnBondCodeValidate)
            OnBondCodeValidate(bcStockCode, Valid);
    } catch (const std::exception& e) {
        // An exception from a lookup must not leave the handler: it refuses the code and shows the
        // error's text.
        Valid = false;
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Runs after success and after an exception alike, and refreshes colours, speed and date for a
    // direction that may have fallen back to buy above.
    rbBuyClick();
    if (IsBlank(edtNetPrice))
        SendInstrInfo(QStringLiteral("1"));
}

void TbsfrmBondDetail::btnTargetValueClick()
{
    if (!BondProperty)
        return;
    QString flag;
    // The caption holds the state and edtNetPriceValidate reads the yield kind from it. A bond
    // without an option can go back to maturity but not on to exercise. The flag sent is "0" for
    // maturity and "1" for exercise.
    if (edtProfitRatio->Caption() != kToMaturity || BondProperty->OptionCaption == QLatin1String("无选择权")) {
        edtProfitRatio->SetCaption(kToMaturity);
        flag = QStringLiteral("0");
    } else {
        edtProfitRatio->SetCaption(kToExercise);
        flag = QStringLiteral("1");
    }
    FireEvent(QStringLiteral("F_BondDetail_ChangeProfitType"), {flag, edtProfitRatio->GetValue()});
}

void TbsfrmBondDetail::btnLockBondInterestClick()
{
    // The interest mode is the screen's only: it is not kept with the locks.
    if (btnLockBondInterest->text() == kLocked) {
        edtBondInterest->SetReadOnly(false);
        btnLockBondInterest->setText(kUnlocked);
        edtBondInterest->ValueEdit()->setFocusPolicy(Qt::StrongFocus);
    } else {
        // From now on the total is computed from AccruedInterest. The click itself recalculates
        // nothing; the total changes with the next validation of an amount or price.
        edtBondInterest->SetReadOnly(true);
        btnLockBondInterest->setText(kLocked);
        edtBondInterest->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    }
}

void TbsfrmBondDetail::edtNetPriceValidate(bool&)
{
    if (Loading)
        return;
    // Comes before the bPriceControl test, so the interest is filled in even when another price
    // handler is at work and called this one.
    if (!FloatGreater(AccruedInterest, 0)) {
        ComputedInterest = CalcAccruedInterest();
        AccruedInterest = ComputedInterest;
    }
    if (bPriceControl)
        return;
    // Stops the handlers from calling each other without end: validating the full price or the
    // yield below runs their handlers, which return at once while this is set. Clear resets it on
    // every way out, also if a calculation throws.
    bPriceControl = true;
    struct Clear {
        bool& b;
        ~Clear() { b = false; }
    } clear{bPriceControl};
    const double p = P();
    SetText(edtNetPrice, p, "#,##0.0000");
    const bool recalc = Recalculates();
    const QString code = bcStockCode->GetInterCode();
    if (recalc) {
        // Full price = net price + accrued interest: 99.5 + 1.25 = 100.7500. A net price of 0
        // gives a full price of 0, not the bare interest, and the yield is then left alone.
        edtFullPrice->SetValue(FloatGreater(p, 0) ? FormatFloatMask(p + AccruedInterest, kPrice4) : QStringLiteral("0"));
        Revalidate(edtFullPrice);
    }
    if (recalc && !code.isEmpty() && FloatGreater(p, 0)) {
        // The kind passed to the yield calculation follows the caption: "1" for maturity, "2" for
        // exercise.
        const QString kind = edtProfitRatio->Caption() != kToMaturity ? QStringLiteral("2") : QStringLiteral("1");
        edtProfitRatio->SetValue(QString::asprintf("%.4f", instructions::GetBondYield(code, SettleDateInt(), kind, p)));
        Revalidate(edtProfitRatio);
    }
    if (!code.isEmpty() && FloatGreater(p, 0))
        UpdateDeviation();
    if (!ManualInterest())
        SetText(edtBondInterest, F() * AccruedInterest * 100, "#,##0.00");
    UpdateSettleBalance(false);
    SendInstrInfo(QStringLiteral("0"));
}

void TbsfrmBondDetail::edtFullPriceValidate(bool&)
{
    if (Loading || bPriceControl)
        return;
    bPriceControl = true;
    struct Clear {
        bool& b;
        ~Clear() { b = false; }
    } clear{bPriceControl};
    const double q = Q();
    SetText(edtFullPrice, q, "#,##0.0000");
    const QString code = bcStockCode->GetInterCode();
    if (Recalculates() && !code.isEmpty()) {
        edtNetPrice->ResetValidation();
        // The reverse of the net price step: 100.75 - 1.25 = 99.5000. The yield is then calculated
        // from the net price just written, which is why P() is read after that assignment.
        edtNetPrice->SetValue(FloatGreater(q, 0) ? QString::asprintf("%.4f", q - AccruedInterest) : QStringLiteral("0"));
        edtNetPrice->Validate();
        edtProfitRatio->ResetValidation();
        edtProfitRatio->SetValue(
            QString::asprintf("%.4f", instructions::GetBondYield(code, SettleDateInt(), YieldKind, P())));
        edtProfitRatio->Validate();
    }
    UpdateDeviation();
    if (ManualInterest())
        SetText(edtBondInterest, F() * AccruedInterest * 100, "#,##0.00");
    UpdateSettleBalance(false);
    SendInstrInfo(QStringLiteral("0"));
}

void TbsfrmBondDetail::edtProfitRatioValidate(bool&)
{
    if (Loading || bPriceControl)
        return;
    bPriceControl = true;
    struct Clear {
        bool& b;
        ~Clear() { b = false; }
    } clear{bPriceControl};
    // Classes "f" and "g" keep their prices in mode "3": changing the yield there does not move
    // them.
    const bool recalc = Recalculates() && !(sMode == QLatin1String("3") && !sBusinClass.isEmpty() &&
                                            QStringLiteral("f;g").contains(sBusinClass));
    const double y = Y();
    if (ManualInterest() || (FloatEqual(P(), 0) && FloatEqual(Q(), 0) && FloatEqual(y, 0))) {
        // With typed interest, or with prices and yield all 0, no price is derived from the yield.
        // The accrued interest is taken as the gap between the two prices: 100.75 - 99.5 = 1.25.
        AccruedInterest = Q() - P();
    } else {
        SetText(edtProfitRatio, y, "#,##0.0000");
        const QString code = bcStockCode->GetInterCode();
        if (!code.isEmpty() && recalc) {
            const double full = YieldKind == QLatin1String("1") || YieldKind == QLatin1String("2")
                                    ? instructions::GetBondPrice(fundId_, code, SettleDateInt(), YieldKind, y)
                                    : 0;
            // The net price is rounded to 4 decimals before the interest is added back, so that
            // the two prices shown differ by exactly the rounded interest.
            double p = QString::asprintf("%.4f", full - AccruedInterest).toDouble();
            edtFullPrice->SetValue(QString::asprintf("%.4f", p + AccruedInterest));
            // A net price below 0 is set to 0 after the full price has been written. With an
            // interest of 1.25 and a yield kind other than "1" or "2", the calculated price is 0
            // and p is -1.25, so both edits show 0.0000.
            if (!FloatGreater(p, 0))
                p = 0;
            edtNetPrice->SetValue(QString::asprintf("%.4f", p));
            edtFullPrice->ResetValidation();
            edtNetPrice->ResetValidation();
            edtFullPrice->Validate();
            edtNetPrice->Validate();
            UpdateDeviation();
        }
    }
    if (!ManualInterest())
        SetText(edtBondInterest, F() * AccruedInterest * 100, "#,##0.00");
    UpdateSettleBalance(false);
    SendInstrInfo(QStringLiteral("0"));
}

void TbsfrmBondDetail::edtBalanceValidate(bool& Valid)
{
    if (Loading)
        return;
    const bool dealing = IsDealing();
    // A deal needs an interest rate for its total and its fees, so one is computed here if there
    // is none yet.
    if (dealing && !FloatGreater(AccruedInterest, 0)) {
        ComputedInterest = CalcAccruedInterest();
        AccruedInterest = ComputedInterest;
    }
    const double f = F();
    // A deal, or computed interest, keeps the rate and scales the total with the amount. Typed
    // interest keeps the total and changes the rate: 625,000 on 5,000 is 1.25, but on 2,500 it is
    // 2.5, so a net price of 99.5 then gives a full price of 102.
    if (dealing || !ManualInterest()) {
        SetText(edtBondInterest, f * AccruedInterest * 100, "#,##0.00");
        SetText(edtBalance, f, "#,##0.00");
    } else {
        SetText(edtBalance, f, "#,##0.00");
        if (FloatGreater(f, 0)) {
            AccruedInterest = T() / f / 100;
            Revalidate(edtNetPrice);
        }
    }
    UpdateSettleBalance(true);
    if (dealing)
        CalcFees();
    if (OnBalanceValidate)
        OnBalanceValidate(edtBalance, Valid);
}

void TbsfrmBondDetail::edtBondInterestValidate(bool&)
{
    if (Loading || !ManualInterest())
        return;
    SetText(edtBondInterest, T(), "#,##0.00");
    // A new total means a new rate per 100, and validating the net price carries it into the full
    // price. With a face amount of 0 the rate stays as it is.
    if (FloatGreater(F(), 0)) {
        AccruedInterest = T() / F() / 100;
        Revalidate(edtNetPrice);
    }
    UpdateSettleBalance(true);
}

void TbsfrmBondDetail::edtFullBalanceChange()
{
    if (!Loading && !edtFullBalance->GetValue().trimmed().isEmpty() && IsDealing() && FloatGreater(S(), 0))
        CalcFees();
}

void TbsfrmBondDetail::CalcFees()
{
    if (!IsDealing())
        return;
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* combi = combis->GetCombi(iCombiID);
    double settleFee = 0, tradeFee = 0, transferFee = 0;
    // The quantity is passed in pieces of 100 yuan face value: 5,000 * 10,000 / 100 = 500,000. A
    // portfolio that is not found is passed as unit 0.
    CalFeeDetail(iFundId(), combi ? combi->AssetId : 0, bcStockCode->GetInterCode(), F() * 10000 / 100, P(),
                 QStringLiteral("2"), QStringLiteral("1"), GetEntrustDirection(), settleFee, tradeFee, transferFee,
                 AccruedInterest);
    FireEvent(QStringLiteral("F_BondDetail_ChangeBalance"), {settleFee, tradeFee, transferFee});
}

void TbsfrmBondDetail::edtFullBalanceValidate(bool& Valid)
{
    if (Loading || !IsDealing())
        return;
    // The amount entered is compared with full price * face amount / 100, the face amount coming
    // from detail_: 100.75 * 50,000,000 / 100 = 50,375,000.
    if (!instructions::CheckBalanceDeviation(QStringLiteral("结算金额"), S(), Q() * detail_.FaceBalance / 100))
        Valid = false;
}

void TbsfrmBondDetail::dtSettleDateValidate(bool&)
{
    if (Loading || bcStockCode->GetInterCode().isEmpty())
        return;
    // The interest runs up to the settlement date, so it is computed again before a price is
    // validated. One edit is enough, the first that is not blank, since its handler updates the
    // others.
    ComputedInterest = CalcAccruedInterest();
    AccruedInterest = ComputedInterest;
    if (!IsBlank(edtNetPrice))
        Revalidate(edtNetPrice);
    else if (!IsBlank(edtProfitRatio))
        Revalidate(edtProfitRatio);
    else if (!IsBlank(edtFullPrice))
        Revalidate(edtFullPrice);
    if (IsBlank(edtBalance))
        Revalidate(edtBalance);
    SetDefaultSettleType(RivalId);
}

// ----- the check before saving -----

bool TbsfrmBondDetail::CheckSellRights()
{
    const QString direction = GetEntrustDirection();
    // Selling a holding of investment type "2" is restricted while flag 40301 is on: with flag
    // 20801 off it is refused, and with it on the user has to confirm. The general check of
    // trading rights follows in either case.
    if (InvestType == QLatin1String("2") && direction == QLatin1String("4") && SysFlag(40301)) {
        const QString name = cache::DictionaryText(40351, QStringLiteral("2"));
        if (!SysFlag(20801))
            return Refuse(QStringLiteral("不允许卖出投资类型为") + name + QStringLiteral("的证券。"), nullptr);
        if (!ShowYesNoBox(2,
                          QStringLiteral("该证券的投资类型为") + name + QStringLiteral("，委托方向为债券卖出，是否继续？"),
                          QStringLiteral("提示")))
            return false;
    }
    QString msg;
    if (!CheckEntrustRights(iCombiID, bcStockCode->GetInterCode(), direction, sBusinClass, msg, QString(), InvestType))
        return Refuse(msg, nullptr);
    return true;
}

bool TbsfrmBondDetail::CheckSellBackRight(bool ShowMessage)
{
    // Without a bond property the answer is false and no message is shown, even if one was asked
    // for.
    if (!BondProperty)
        return false;
    QString text;
    // The three tests overwrite one text, so if several fail the last message is the one shown.
    // UpdateSellBackState uses the same tests silently to decide on the button.
    if (BondProperty->InvestorOptionType != QLatin1String("1"))
        text = QStringLiteral("债券属性上的投资人没有回售权，不能下达债回售指令。");
    if (BondProperty->InvestorOperationDate <= 0)
        text = QStringLiteral("债券属性上投资人行权日期未维护，不能下达债回售指令。");
    if (BondProperty->PutBeginDate <= 0 || BondProperty->PutEndDate <= 0)
        text = QStringLiteral("债券属性上回售登记开始日期或回售登记结束日期未维护，不能下达债回售指令。");
    if (text.isEmpty())
        return true;
    if (ShowMessage)
        ShowMessageBox(text, QStringLiteral("提示"));
    return false;
}

// Runs from the cheap tests on the fields to the limits of the instruction and stops at the first
// failure, with the focus on the field concerned where there is one. The part down to the
// settlement method applies to instructions and deals alike; the rest applies to deals.
bool TbsfrmBondDetail::CheckBondDetail(bool AsDeal)
{
    if (!ValidateFrameControls(this))
        return false;
    // M says what happens when a deal goes beyond the instruction's price or amount: "2" asks the
    // user, "3" refuses, and another value lets it pass.
    QString M = SysText(10501, QStringLiteral("1"));
    const QString p60037 = SysText(60037, QString());
    const bool classIn60037 = !sBusinClass.isEmpty() && p60037.contains(sBusinClass);
    const QString code = bcStockCode->GetInterCode();
    const QString direction = GetEntrustDirection();
    const bool dealing = IsDealing();
    if (code.isEmpty())
        return Refuse(QStringLiteral("请输入债券代码。"), bcStockCode->CodeEdit());
    if (!CheckSellRights()) {
        FocusDirection();
        return false;
    }
    if (!dealing && direction == QLatin1String("B")) {
        if (!CheckSellBackRight(true))
            return false;
        // The whole period of a sell-back, from trade date to end date, must lie within the bond's
        // registration period, both ends included. CheckSellBackRight has just proved that
        // BondProperty is not null.
        if (GetTradeDate() < BondProperty->PutBeginDate || BondProperty->PutEndDate < EndDate)
            return Refuse(QStringLiteral("指令开始、结束日期必须要在回售登记开始日期、结束日期[") +
                              QString::number(BondProperty->PutBeginDate) + QLatin1Char(',') +
                              QString::number(BondProperty->PutEndDate) + QStringLiteral("]范围内。"),
                          nullptr);
    }
    const QString p10103 = SysText(10103, QString());
    // Classes listed in parameter 10103 may give an instruction without a price, leaving it to the
    // market. A deal needs both prices above 0 whatever its class.
    if (dealing || sBusinClass.isEmpty() || !p10103.contains(sBusinClass)) {
        if (!FloatGreater(P(), 0))
            return Refuse(QStringLiteral("净价必须大于0。"), edtNetPrice->ValueEdit());
        if (!FloatGreater(Q(), 0))
            return Refuse(QStringLiteral("全价必须大于0。"), edtFullPrice->ValueEdit());
    }
    // The full price contains the accrued interest, so it can equal the net price but not lie
    // below it.
    if (FloatLess(Q(), P()))
        return Refuse(QStringLiteral("全价价格不能小于净价价格。"), edtFullPrice->ValueEdit());
    if (!FloatGreater(F(), 0))
        return Refuse(QStringLiteral("券面金额必须大于0。"), edtBalance->ValueEdit());
    // The price tick of an interbank bond accepts every price.
    if (!instructions::CheckInstrTradeUnit(code, direction, qint64(F() * 100)))
        return Refuse(QStringLiteral("券面金额应当是最小买卖单位的整数倍。"), edtBalance->ValueEdit());
    const QString settle = bcSettleType->GetValue();
    if ((sMode == QLatin1String("1") || sMode == QLatin1String("2")) && !AsDeal) {
        if (direction == QLatin1String("B")) {
            if (settle.isEmpty())
                return Refuse(QStringLiteral("债回售结算方式不得为空。"), bcSettleType);
        } else {
            if (IsInList(QString::number(fundId_), SysText(60773, QString()), false, QLatin1Char(',')) && settle.isEmpty())
                return Refuse(QStringLiteral("结算方式不得为空。"), bcSettleType);
            QString C = QStringLiteral("0");
            // Class "K" takes C from the off-exchange configuration, which this window never enters.
            if (sBusinClass == QLatin1String("K"))
                C.clear();
            const QString p10503 = SysText(10503, QString());
            // An instruction without a price relies on the trader to set one, which is possible
            // only if element "2" is in parameter 10503. For class "2" it is therefore refused
            // otherwise.
            if (!FloatGreater(P(), 0)) {
                if (!p10503.contains(QLatin1Char('2')) &&
                    (sBusinClass == QLatin1String("2") || (sBusinClass == QLatin1String("K") && C == QLatin1String("2"))))
                    return Refuse(QStringLiteral("当前系统不允许交易员修改价格，不允许下达市价指令。"),
                                  edtNetPrice->ValueEdit());
                if (sBusinClass == QLatin1String("K") && C == QLatin1String("1"))
                    return Refuse(QStringLiteral("银行间协议转让采用系统自动确认方式，不允许下达市价指令。"),
                                  edtNetPrice->ValueEdit());
            }
            // The same reasoning as for the price, with element "6": if the trader may not change
            // the settlement method, classes "2" and "g" must set it on the instruction.
            if (settle.isEmpty()) {
                if (!p10503.contains(QLatin1Char('6')) &&
                    ((!sBusinClass.isEmpty() && QStringLiteral("2g").contains(sBusinClass)) ||
                     (sBusinClass == QLatin1String("K") && C == QLatin1String("2"))))
                    return Refuse(QStringLiteral("当前系统不允许交易员修改结算方式，下达指令时必须设置结算方式。"),
                                  bcSettleType);
                if (sBusinClass == QLatin1String("K") && C == QLatin1String("1"))
                    return Refuse(QStringLiteral("银行间协议转让采用系统自动确认方式，必须设置结算方式。"), bcSettleType);
            }
        }
    }
    // An instruction is complete here. What follows compares a deal with its counterparty template
    // and with the instruction's limits, and class "D" is exempt from it.
    if ((!dealing && !AsDeal) || sBusinClass == QLatin1String("D"))
        return true;
    // A sell-back tolerates no excess: going beyond its price or amount is refused, whatever
    // parameter 10501 says.
    if (direction == QLatin1String("B"))
        M = QStringLiteral("3");
    const QString rival = bcTradeRival->GetValue();
    if (rival.isEmpty())
        return Refuse(QStringLiteral("交易对手不能为空。"), bcTradeRival);
    if (!ConfirmRivalInTemplate(QString::number(fundId_), rival, direction)) {
        SafeFocus(bcTradeRival);
        return false;
    }
    // The fields were opened according to the snapshot taken on loading. If the parameter has
    // changed meanwhile, the user may have edited something that is now closed, so the entry has
    // to be made again.
    if (sMode == QLatin1String("3") && SysText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9")) != captured10503_)
        return Refuse(QStringLiteral("系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。"), nullptr);
    if (settle.isEmpty())
        return Refuse(QStringLiteral("结算方式不得为空。"), bcSettleType);
    // The net price loaded with the instruction is its limit, and 0 means there is none. With a
    // limit of 99.5, buying at 99.6 or selling at 99.4 goes beyond it, while buying at 99.4 does
    // not.
    const double L = detail_.NetPrice;
    if (FloatGreater(L, 0)) {
        const QString p = FormatFloatMask(P(), kPrice4), l = FormatFloatMask(L, kPrice4);
        const bool buy = direction == QLatin1String("3");
        const bool over = buy ? FloatGreater(P(), L) : FloatLess(P(), L);
        if (over && M == QLatin1String("2")) {
            const QString q = QStringLiteral("净价价格(") + p +
                              (buy ? QStringLiteral(")高于指令限价(") : QStringLiteral(")低于指令限价(")) + l +
                              QStringLiteral("元),是否继续?");
            if (!ShowYesNoBox(2, q, QStringLiteral("提示"))) {
                SafeFocus(edtNetPrice->ValueEdit());
                return false;
            }
        } else if (over && M == QLatin1String("3")) {
            return Refuse(QStringLiteral("净价价格(") + p +
                              (buy ? QStringLiteral(")不能高于指令限价(") : QStringLiteral(")不能低于指令限价(")) + l +
                              QStringLiteral("元)"),
                          edtNetPrice->ValueEdit());
        }
    }
    if (!CheckSettleTypeFavour(QString::number(fundId_), rival, direction, detail_.SettleType, settle, 1)) {
        SafeFocus(bcSettleType);
        return false;
    }
    // In mode "3" the classes listed in parameter 60037 skip the amount check; mode "12" does not
    // skip it for any class.
    if ((sMode == QLatin1String("3") && !classIn60037) || sMode == QLatin1String("12")) {
        const double G = direction == QLatin1String("B")
                             ? detail_.InstrFaceBalance / 10000
                             : instructions::GetToleranceLimit(QStringLiteral("1"), detail_.InstrFaceBalance).toDouble() /
                                   10000;
        // What is already dealt counts as well, in units of 10,000 yuan. For a sell-back of
        // 50,000,000 with 30,000,000 dealt, a deal of 2,500 makes 3,000 + 2,500 = 5,500 against a
        // limit of 5,000. For buy and sell the limit is the tolerance calculated from the
        // instruction's amount.
        if (FloatGreater(F() + detail_.DealtFaceBalance / 10000, G)) {
            const QString text = QStringLiteral("成交数量将超出指令容忍限量(券面总额") + QString::number(G, 'g', 15) +
                                 QStringLiteral("万元)");
            if (M == QLatin1String("2")) {
                if (!ShowYesNoBox(2, text + QStringLiteral("，是否继续？"), QStringLiteral("提示"))) {
                    SafeFocus(edtBalance->ValueEdit());
                    return false;
                }
            } else if (M == QLatin1String("3")) {
                return Refuse(text, edtBalance->ValueEdit());
            }
        }
    }
    return true;
}

// ----- shared entry rules -----

bool ValidateFrameControls(TBaseFrame* Frame)
{
    // Validates in tab order and stops at the first control that fails, so the user is led to the
    // topmost problem and sees one message at a time.
    for (QWidget* w : TabOrderList(Frame)) {
        if (!IsControlWithin(Frame, w))
            continue;
        QWidget* owner = FocusOwner(w);
        // The focus may lie on an inner edit, so the control that owns it is the one to validate.
        // The cast gives null for a control without validation and also for a null owner, and v is
        // tested before owner is used.
        auto* v = dynamic_cast<TKwValidating*>(owner);
        if (!v || !owner->isEnabled() || !owner->isVisible())
            continue;
        if (!v->Validate()) {
            if (CanTakeFocus(owner))
                SafeFocus(owner);
            return false;
        }
    }
    return true;
}

// A counterparty found in the template passes silently; for any other the user decides, and a "no"
// counts as failure. An empty counterparty fails without a question.
bool ConfirmRivalInTemplate(const QString& FundId, const QString& RivalNo, const QString& Direction)
{
    if (RivalNo.isEmpty())
        return false;
    const RTradeRivalTemplate* t = instructions::FindRivalTemplate(FundId.toInt(), RivalNo.toInt(), Direction);
    if (t && t->RivalId != 0)
        return true;
    return ShowYesNoBox(2, QStringLiteral("交易对手不是交易对手模板中设置的交易对手。是否继续？"), QStringLiteral("提示"));
}

}  // namespace bank
