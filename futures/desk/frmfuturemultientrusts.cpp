/*
 * Runs the ticket that enters one futures contract as a series of orders, with a start, a step and
 * an end for price and amount, a number of orders and an interval. Input follows a chain from
 * invest type through fund, asset and contract to side, open/close and price type, and the flags
 * in Valid tell how far it has got. The contract check loads units, margin data and tick, which
 * the later steps rely on. Saved locks, quote rows and holding rows fill the same fields in that
 * same order. The submit button sends the batch behind a busy flag and resets the ticket on
 * success.
 */
#include "futures/desk/frmfuturemultientrusts.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/frmfutureparammain.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/holdings/futureholdings.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/services/futurepublic.h"
#include "futures/services/frmfuturereadinfo.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Guarded;
using singleentrust::Revalidate;
using singleentrust::Validating;

// These captions also serve as state: the side lock compares its button's text with them to tell
// whether it is locked.
const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
constexpr int kRowHeight = 22;
constexpr int kTop = 12;
constexpr int kGap = 5;
// Negated, it is also the lower bound of the price step, so a series can run downwards.
constexpr double kMaxPrice = 1000000000;

}  // namespace

TfrmFutureMultiEntrusts::TfrmFutureMultiEntrusts(QWidget* owner, TfrmPreEntrust* Monitor, TfrmStockHolding* Holdings,
                                                 TfrmHQQuery* Quotes, TfrmFutureTrendForm* Panel)
    : TFutureTicketForm(owner, QStringLiteral("TfrmFutureMultiEntrusts")), monitor_(Monitor), holdings_(Holdings),
      quotes_(Quotes), panel_(Panel)
{
    setObjectName(QStringLiteral("frmFutureMultiEntrusts"));
    SetCaption(QStringLiteral("批量委托"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    // The controls must exist before BindEvents, which reads their pointers, and before the
    // reading panel is created inside pnlread.
    setupUi();
    BindEvents();
    ReadInfo = CreateFutureReadInfoForm(pnlread);
    pnlread->setFixedWidth(252);
    pnlread->hide();
    LoadParams();
    Valid.Reset();
    savedDirection_.clear();
    closeTypeCode_ = QStringLiteral("1");
    lastOpenClose_ = QStringLiteral("K");
    accountMode_ = GetCompanyAccountMode();
    InitQuoteCache();
    // Stays false until the first FormShow has finished, which keeps ShowHint2 silent and the
    // batch summary still while saved values are put back.
    ready_ = false;
}

TfrmFutureMultiEntrusts::~TfrmFutureMultiEntrusts() = default;

void TfrmFutureMultiEntrusts::SetPreEntrust(TfrmPreEntrust* Monitor)
{
    monitor_ = Monitor;
}

void TfrmFutureMultiEntrusts::InitQuoteCache()
{
    // Slots 3, 4 and 5 hold ask, bid and last price. Slots 6 and 7 serve as the buy and sell unit
    // in bcdctnryPKValidate, which refuses a unit of 0 or less, so they must not start empty. The
    // contract check passes slot 5 to the balance lookup.
    PriceCache = {};
    PriceCache[0] = 2300, PriceCache[1] = 1900, PriceCache[6] = 1, PriceCache[7] = 1;
    PriceCache[3] = 2110, PriceCache[4] = 2100, PriceCache[5] = 2105, PriceCache[8] = 0;
}

void TfrmFutureMultiEntrusts::setupUi()
{
    resize(760, 250);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMain, 1);
    auto* mainRow = new QHBoxLayout(pnlMain);
    mainRow->setContentsMargins(0, 0, 0, 0);
    pnlfutureentr = new TPanel(pnlMain);
    pnlfutureentr->setObjectName(QStringLiteral("pnlfutureentr"));
    pnlread = new TPanel(pnlMain);
    pnlread->setObjectName(QStringLiteral("pnlread"));
    mainRow->addWidget(pnlfutureentr, 1);
    mainRow->addWidget(pnlread);
    QWidget* p = pnlfutureentr;

    // Object names are more than labels here: RestoreLockedValues uses them as keys for the saved
    // lock states and values. Renaming a picker or its button loses what was stored under the old
    // name.
    BuildChainPickers(p,
                      {"bcInvestType", "bclockInvestType", "BcFund1", "bcLockFund1", "BcAsset1", "BcLockAsset1",
                       "BcStockCode1", "BcLockStockCode1"},
                      kRowHeight);
    lblBuySale = new QLabel(QStringLiteral("买    卖:"), p);
    lblBuySale->setObjectName(QStringLiteral("lblBuySale"));
    lblBuySale->resize(56, kRowHeight);
    kwrbBuy = new TKwRadioButton(QStringLiteral("买[B]"), p);
    kwrbBuy->setObjectName(QStringLiteral("kwrbBuy"));
    kwrbBuy->resize(64, kRowHeight);
    // One side is checked from the start, because bcdctnryPKValidate reads anything other than a
    // checked buy button as a sale.
    kwrbBuy->setChecked(true);
    kwrbSale = new TKwRadioButton(QStringLiteral("卖[S]"), p);
    kwrbSale->setObjectName(QStringLiteral("kwrbSale"));
    kwrbSale->resize(64, kRowHeight);
    BcLockEntrustDirection1 = LockButton(p, "BcLockEntrustDirection1");
    bcdctnryPK = new TBcDictionary(p);
    bcdctnryPK->setObjectName(QStringLiteral("bcdctnryPK"));
    bcdctnryPK->SetCaption(QStringLiteral("开    平"));
    bcdctnryPK->DictionaryNo = QStringLiteral("60100");
    // This is the wide list; SetCloseTypeChoices narrows it to "K,P" each time a contract passes
    // its check.
    bcdctnryPK->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
    bcdctnryPK->resize(200, kRowHeight);
    btnLockPK = LockButton(p, "btnLockPK");

    bcdPriceType = new TBcDictionary(p);
    bcdPriceType->setObjectName(QStringLiteral("bcdPriceType"));
    bcdPriceType->SetCaption(QStringLiteral("价格类型"));
    bcdPriceType->DictionaryNo = QStringLiteral("60121");
    bcdPriceType->CustomValue()->SetInclude(QStringLiteral("1,2,3"));
    bcdPriceType->resize(190, kRowHeight);
    btnLockPriceType = LockButton(p, "btnLockPriceType");

    // Makes one captioned number field and, if asked, its arrows. A null text leaves the field
    // empty, and a null arrows pointer is for fields the user does not step. The arrows only run
    // from -1 to 1 around 0, so they report a direction and hold no value of their own; the
    // handler in BindEvents turns it into a step.
    const auto edit = [p](TBcEdit*& e, QSpinBox** arrows, const char* name, const char* arrowName, const char* caption,
                          const char* unit, TKwEditKind kind, const char* text) {
        e = new TBcEdit(p);
        e->setObjectName(QLatin1String(name));
        e->SetCaption(QString::fromUtf8(caption));
        e->SetUnitVisible(true);
        e->SetUnitCaption(QString::fromUtf8(unit));
        e->ValueEdit()->SetKind(kind);
        e->resize(190, kRowHeight);
        if (text)
            e->SetValue(QString::fromUtf8(text));
        if (arrows) {
            *arrows = new TKwUpDown(p);
            (*arrows)->setObjectName(QLatin1String(arrowName));
            (*arrows)->setFocusPolicy(Qt::NoFocus);
            (*arrows)->setFixedSize(17, kRowHeight);
            (*arrows)->setRange(-1, 1);
            (*arrows)->setValue(0);
        }
    };
    edit(edtBatchBeginPrice, &UpDown1, "edtBatchBeginPrice", "UpDown1", "起始价格", "点", TKwEditKind::keNumeric, nullptr);
    edtBatchBeginPrice->ValueEdit()->SetMax(kMaxPrice);
    edit(edtBatchAddPrice, &UpDown2, "edtBatchAddPrice", "UpDown2", "价格增幅", "点", TKwEditKind::keNumeric, "0");
    // The price step may be negative, for a series that falls from its start; the amount step
    // below has the same freedom.
    edtBatchAddPrice->ValueEdit()->SetMin(-kMaxPrice);
    edtBatchAddPrice->ValueEdit()->SetMax(kMaxPrice);
    edit(edtBatchEndPrice, &UpDown3, "edtBatchEndPrice", "UpDown3", "终止价格", "点", TKwEditKind::keNumeric, nullptr);
    edtBatchEndPrice->ValueEdit()->SetMax(kMaxPrice);
    edit(edtBatchEntrustTimes, &udEntrustTimes, "edtBatchEntrustTimes", "udEntrustTimes", "委托笔数", "笔",
         TKwEditKind::keInteger, "0");
    edit(edtBatchBeginAmount, &UpDown4, "edtBatchBeginAmount", "UpDown4", "起始数量", "手", TKwEditKind::keInteger, "0");
    edtBatchBeginAmount->ValueEdit()->SetMax(1000000000);
    edit(edtBatchAddAmount, &UpDown5, "edtBatchAddAmount", "UpDown5", "数量增幅", "手", TKwEditKind::keInteger, "0");
    edtBatchAddAmount->ValueEdit()->SetMin(-1000000000);
    edtBatchAddAmount->ValueEdit()->SetMax(1000000000);
    edit(edtBatchEndAmount, nullptr, "edtBatchEndAmount", nullptr, "终止数量", "手", TKwEditKind::keInteger, "0");
    edtBatchEndAmount->SetReadOnly(true);
    edtBatchEndAmount->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    edit(edtdeposit, nullptr, "edtdeposit", nullptr, "保 证 金", "元", TKwEditKind::keCurrency, "0.00");
    edit(edtBatchEntrustSpan, &udSpanTime, "edtBatchEntrustSpan", "udSpanTime", "每笔间隔", "秒", TKwEditKind::keInteger,
         "0");
    edit(edtBalance, nullptr, "edtBalance", nullptr, "合约市值", "元", TKwEditKind::keCurrency, "0.00");
    for (TBcEdit* e : {edtdeposit, edtBalance}) {
        e->SetReadOnly(true);
        e->ValueEdit()->SetNumericPrec(2);
        e->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    }
    // Hidden but still maintained: FormShow gives it a money unit and btnNoClick clears it.
    edtBalance->hide();

    // Hidden pickers: the direction rights and the direction detail of the contract.
    BcEntrustDirection1 = new TBcEntrustDirection(p);
    BcEntrustDirection1->setObjectName(QStringLiteral("BcEntrustDirection1"));
    BcEntrustDirection1->SetCaption(QStringLiteral("委托方向"));
    BcEntrustDirection1->hide();
    bcPriceType = new TBcEntrustDirectionDetail(p);
    bcPriceType->setObjectName(QStringLiteral("bcPriceType"));
    bcPriceType->SetCaption(QStringLiteral("价格类型"));
    bcPriceType->hide();

    kwKeyPrice = new TKwKeyPad(this);
    kwKeyPrice->setObjectName(QStringLiteral("kwKeyPrice"));
    kwKeyPrice->SetKeyPadKind(TKeyPadKind::kpkPrice);
    kwKeyPrice->SetKeyNumPerLine(4);
    kwkeyAmount = new TKwKeyPad(this);
    kwkeyAmount->setObjectName(QStringLiteral("kwkeyAmount"));
    kwkeyAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
    kwkeyAmount->SetKeyNumPerLine(4);

    sbSetParam = new QPushButton(QStringLiteral("参数定制"), p);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    // Without a focus policy, a click on this button leaves the focus in the field being edited.
    sbSetParam->setFocusPolicy(Qt::NoFocus);
    btnYes = new TKwBitBtn(QStringLiteral("确定"), p);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->ZEditMode = TKwEditMode::emValidFrame;
    btnNo = new QPushButton(QStringLiteral("重置"), p);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    for (QPushButton* b : {sbSetParam, static_cast<QPushButton*>(btnYes), btnNo})
        b->resize(72, 26);

    actCtrlAltU = new QAction(this);
    actCtrlAltU->setObjectName(QStringLiteral("actCtrlAltU"));
    actCtrlAltL = new QAction(this);
    actCtrlAltL->setObjectName(QStringLiteral("actCtrlAltL"));
    addAction(actCtrlAltU);
    addAction(actCtrlAltL);
}

// Ties the controls to the form's methods. It must run once only, as a second run would connect
// the buttons twice and make a click toggle a lock there and back.
void TfrmFutureMultiEntrusts::BindEvents()
{
    bcInvestType->OnChange = Guarded([this] { bcInvestTypeChange(); });
    bcInvestType->OnValidate = Validating([this] { return bcInvestTypeValidate(); });
    BcFund1->OnChange = Guarded([this] { BcFund1Change(); });
    BcFund1->OnValidate = Validating([this] { return BcFund1Validate(); });
    BcAsset1->OnValidate = Validating([this] { return BcAsset1Validate(); });
    BcStockCode1->OnValidate = Validating([this] { return BcStockCode1Validate(); });
    bcdctnryPK->OnValidate = Validating([this] { return bcdctnryPKValidate(); });
    bcdPriceType->OnChange = Guarded([this] { bcdPriceTypeChange(); });
    bcdPriceType->OnValidate = Validating([this] { return bcdPriceTypeValidate(); });
    BcEntrustDirection1->OnChange = Guarded([this] { BcEntrustDirection1Change(); });
    // Pairs the number fields with their check methods, so a new field needs one more row here and
    // no further wiring.
    const struct {
        TBcEdit* edit;
        bool (TfrmFutureMultiEntrusts::*check)();
    } checks[] = {{edtBatchBeginPrice, &TfrmFutureMultiEntrusts::edtBatchBeginPriceValidate},
                  {edtBatchAddPrice, &TfrmFutureMultiEntrusts::edtBatchAddPriceValidate},
                  {edtBatchEndPrice, &TfrmFutureMultiEntrusts::edtBatchEndPriceValidate},
                  {edtBatchEntrustTimes, &TfrmFutureMultiEntrusts::edtBatchEntrustTimesValidate},
                  {edtBatchEntrustSpan, &TfrmFutureMultiEntrusts::edtBatchEntrustSpanValidate},
                  {edtBatchBeginAmount, &TfrmFutureMultiEntrusts::edtBatchBeginAmountValidate},
                  {edtBatchEndAmount, &TfrmFutureMultiEntrusts::edtBatchEndAmountValidate},
                  {edtBatchAddAmount, &TfrmFutureMultiEntrusts::edtBatchAddAmountValidate}};
    // The method pointer is captured by value because the table is gone when this method returns,
    // while the check runs much later.
    for (const auto& c : checks)
        c.edit->OnValidate = Validating([this, check = c.check] { return (this->*check)(); });
    for (TBcEdit* e : {edtBatchEntrustTimes, edtBatchBeginAmount, edtBatchAddAmount})
        e->OnChange = Guarded([this] {
            // The flag is read at each change and not when binding, so the summary begins to
            // follow these three fields as soon as the form is ready.
            if (ready_)
                UpdateBatchSummary();
        });
    const struct {
        QPushButton* button;
        QWidget* input;
    } locks[] = {{bclockInvestType, bcInvestType}, {bcLockFund1, BcFund1},  {BcLockAsset1, BcAsset1},
                 {BcLockStockCode1, BcStockCode1}, {btnLockPK, bcdctnryPK}, {btnLockPriceType, bcdPriceType}};
    for (const auto& l : locks)
        connect(l.button, &QPushButton::clicked, this,
                Guarded([this, button = l.button, input = l.input] { ToggleLock(input, button); }));
    // The side has a handler of its own since its lock covers two radio buttons, while ToggleLock
    // works on one input.
    connect(BcLockEntrustDirection1, &QPushButton::clicked, this, Guarded([this] { BcLockEntrustDirection1Click(); }));
    connect(kwrbBuy, &QAbstractButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(kwrbSale, &QAbstractButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(sbSetParam, &QPushButton::clicked, this, Guarded([this] { sbSetParamClick(); }));
    connect(btnYes, &QAbstractButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    // The arrows step their edit and stay where they are.
    const std::pair<QSpinBox*, TBcEdit*> arrows[] = {
        {UpDown1, edtBatchBeginPrice},    {UpDown2, edtBatchAddPrice},  {UpDown3, edtBatchEndPrice},
        {UpDown4, edtBatchBeginAmount},   {UpDown5, edtBatchAddAmount}, {udEntrustTimes, edtBatchEntrustTimes},
        {udSpanTime, edtBatchEntrustSpan}};
    for (const auto& [spin, target] : arrows)
        connect(spin, &QSpinBox::valueChanged, this, Guarded([this, spin = spin, target = target] {
                    const int step = spin->value();
                    // Putting the arrows back to 0 would raise valueChanged again, so signals are
                    // held. An upward click gives step 1, the value returns to 0 and the edit
                    // moves by one step. Without the return, the next upward click would already
                    // stand at the maximum of 1 and do nothing.
                    const QSignalBlocker still(spin);
                    spin->setValue(0);
                    if (step != 0)
                        StepEdit(target, step);
                }));
    connect(actCtrlAltU, &QAction::triggered, this, Guarded([this] { UnlockAllFields(); }));
    connect(actCtrlAltL, &QAction::triggered, this, Guarded([this] { LockFocusedField(); }));
    // The filter goes on the inner combo boxes and editors, since key events reach the child that
    // has the focus and not the composite picker around it.
    for (QWidget* w : {static_cast<QWidget*>(bcInvestType->Combo()), static_cast<QWidget*>(BcFund1->Combo()),
                       static_cast<QWidget*>(BcAsset1->Combo()), static_cast<QWidget*>(bcdctnryPK->Combo()),
                       static_cast<QWidget*>(bcdPriceType->Combo()), static_cast<QWidget*>(BcStockCode1->CodeEdit()),
                       static_cast<QWidget*>(kwrbBuy), static_cast<QWidget*>(kwrbSale)})
        w->installEventFilter(this);
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice, edtBatchEntrustTimes, edtBatchBeginAmount,
                       edtBatchAddAmount, edtBatchEntrustSpan})
        e->ValueEdit()->installEventFilter(this);
}

void TfrmFutureMultiEntrusts::LoadParams()
{
    // Runs at construction and again after the parameter dialog, so the two forced settings below
    // must be applied here, after each read.
    Params = TFutureEntryParams::Read();
    // Both Shanghai close settings are taken as set, whatever is stored.
    Params.chkPCSet2 = true;
    Params.chkPreToday = true;
}

void TfrmFutureMultiEntrusts::ShowHint2(const QString& Text) const
{
    // Dropped without a trace while the form is not ready; a caller must not rely on the user
    // having seen the text.
    if (ready_ && !Text.isEmpty())
        ShowInfoBox(Text, QStringLiteral("提示"));
}

// Prepares the ticket each time it is shown. The item lists come first because the selection and
// the saved values are looked up in them. The layout comes before the restore, since
// RestoreLockedValues skips pickers that are hidden.
void TfrmFutureMultiEntrusts::FormShow()
{
    bcInvestType->RefreshItems();
    bcdctnryPK->RefreshItems();
    bcdPriceType->RefreshItems();
    SelectFirstInvestType();
    // The parameter means "leave the invest type out", hence the negation.
    ArrangeLayout(!Params.chkInvestType);
    const QString money = Params.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
    edtBalance->SetUnitCaption(money);
    edtdeposit->SetUnitCaption(money);
    BcStockCode1->SetSearchBtnVisible(Params.chkKeyboard);
    RestoreLockedValues();
    // Set after the restore, so that on the first showing locking an asset does not pull the focus
    // to the contract.
    ready_ = true;
}

// ---- contract ------------------------------------------------------------------------

bool TfrmFutureMultiEntrusts::BcStockCode1Validate()
{
    // Switching pages can also set off this check. It then answers true without loading a contract
    // or setting StockCodeValid, so true alone does not prove that a contract is loaded;
    // FillFromQuote therefore tests the flag as well.
    if (PageChanging()) {
        ForgetLater(BcStockCode1);
        return true;
    }
    if (!ReadContract(panel_))
        return false;
    const QString inter = BcStockCode1->GetInterCode();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(inter);

    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    // A fund must exist and list the contract's market before its channel and holder are looked
    // up. The first two cases end the check without a message, while LoadChannelAndHolder names
    // what it misses.
    if (!fund || !GbkDecode(fund->Markets).contains(Order.MarketNo) || !LoadChannelAndHolder())
        return false;

    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* type = types->GetStockType(Order.MarketNo, Order.StockType);
    const QString amountUnit = type && type->AmountUnit && *type->AmountUnit ? GbkDecode(type->AmountUnit)
                                                                             : QStringLiteral("手");
    for (TBcEdit* e : {edtBatchBeginAmount, edtBatchAddAmount, edtBatchEndAmount})
        e->SetUnitCaption(amountUnit);
    QString priceUnit;
    // Market "7" is quoted in points; elsewhere the price fields show the name of the contract's
    // currency.
    if (Order.MarketNo == QLatin1String("7")) {
        priceUnit = QStringLiteral("点");
    } else {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(Order.CurrencyNo, priceUnit);
    }
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice})
        e->SetUnitCaption(priceUnit);

    // The loads run from left to right and stop at the first failure, so no later one works on an
    // Order that an earlier one could not complete.
    if (!LoadFuturesInfo(Order, true) || !LoadFutureDepositRatio(Order) || !LoadFutureCanUseBalance(Order, PriceCache[5]) ||
        !LoadFutureCanUseAmount(Order))
        return false;
    if (GbkDecode(s->StopFlag) == QLatin1String("1")) {
        ShowHint2(QStringLiteral("该合约已停牌，无法继续。"));
        // The lock must be opened before the reset. btnNoClick clears only an enabled contract
        // picker and checks a locked one again, which would lead straight back to this refusal.
        if (IsLocked(BcLockStockCode1))
            BcLockStockCode1->click();
        btnNo->click();
        return false;
    }
    // The hidden direction picker holds the directions the combination may trade here.
    BcEntrustDirection1->InterCode = inter;
    BcEntrustDirection1->CombiId = QString::number(Order.CombiId);
    BcEntrustDirection1->RefreshItems();
    if (BcEntrustDirection1->Items().isEmpty()) {
        ShowHint(QStringLiteral("您对该证券没有委托方向权限, 不允许委托。"));
        return false;
    }
    // An enabled picker, or one without a saved direction, takes the first direction on offer. The
    // change handler is called directly so that the amount fields get their step unit in any case.
    if (BcEntrustDirection1->isEnabled() || savedDirection_.isEmpty()) {
        BcEntrustDirection1->SetItemIndex(0);
        BcEntrustDirection1Change();
        BcEntrustDirection1->ResetValidation();
    } else if (!SelectKey(BcEntrustDirection1, savedDirection_)) {
        // The saved direction is not offered for this contract, so the first one is taken and the
        // picker is opened again.
        BcEntrustDirection1->SetItemIndex(0);
        BcEntrustDirection1->setEnabled(true);
    }
    if (panel_)
        ShowFutureAccountInfo(Order, panel_);
    // The tick sets both how far an arrow moves a price and how many decimals it shows.
    // FillFromQuote and FillFromHolding read it from Order later, so they depend on this check
    // having run.
    Order.PriceTick = GetFutureTick(inter);
    const int decimals = GetPriceDecimals(Order.PriceTick);
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice}) {
        e->ValueEdit()->DifferUnit = Order.PriceTick;
        e->ValueEdit()->SetNumericPrec(decimals);
    }
    // Trading rights and units belong to the contract, so open/close and price type lose their
    // earlier validation and have to be checked again.
    SetCloseTypeChoices();
    bcdPriceType->ResetValidation();
    bcdctnryPK->ResetValidation();
    // Set last, after the loads and checks above have passed; the hand-overs and the restore of a
    // saved side wait for it.
    Valid.StockCodeValid = true;
    return true;
}

bool TfrmFutureMultiEntrusts::LoadChannelAndHolder()
{
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(Order.FundId, Order.MarketNo, Order.InvestType, h);
    // Reports without asking ready_, so a missing setting is shown even while saved values are
    // being restored.
    const auto fail = [](const QString& text) {
        ShowMessageBox(text, QStringLiteral("提示"));
        return false;
    };
    if (h.StockholderId.isEmpty())
        return fail(QStringLiteral("当前账户未设置缺省股东"));
    if (h.Seat.isEmpty())
        return fail(QStringLiteral("当前持仓股东[") + h.StockholderId + QStringLiteral("]需要维护指定席位"));
    if (h.ChannelNo.isEmpty())
        return fail(QStringLiteral("当前账户未设置券商通道"));
    if (h.BrokerNo.isEmpty())
        return fail(QStringLiteral("当前券商通道[") + h.ChannelNo + QStringLiteral("]未设置券商"));
    // Order is written only after all four parts were found. A refusal above leaves its earlier
    // channel, broker, holder and seat as they were.
    Order.ChannelNo = h.ChannelNo;
    Order.BrokerNo = h.BrokerNo;
    Order.StockholderId = h.StockholderId;
    Order.ReportSeat = h.Seat;
    return true;
}

void TfrmFutureMultiEntrusts::BcEntrustDirection1Change()
{
    const QString d = BcEntrustDirection1->GetValue();
    const bool buy = QStringLiteral("V;X;1").split(QLatin1Char(';')).contains(d);
    const double unit = buy ? Order.BuyUnit : Order.SellUnit;
    for (TBcEdit* e : {edtBatchBeginAmount, edtBatchEndAmount, edtBatchAddAmount})
        e->ValueEdit()->DifferUnit = unit;
}

// ---- side and open/close ---------------------------------------------------------------

void TfrmFutureMultiEntrusts::SetCloseTypeChoices()
{
    // Offers "K" and "P" for the new contract and picks the letter to start with. Without a lock
    // that is "K"; with a lock it is the letter last used. The items are refreshed before the
    // value is set, so the value is chosen from the new list.
    bcdctnryPK->CustomValue()->SetInclude(QStringLiteral("K,P"));
    if (!IsLocked(btnLockPK)) {
        bcdctnryPK->RefreshItems();
        bcdctnryPK->SetValue(QStringLiteral("K"));
        return;
    }
    // A locked "J" is not in the list above and cannot be kept, so the lock is opened and the
    // ticket returns to "K".
    if (lastOpenClose_ == QLatin1String("J")) {
        btnLockPK->click();
        bcdctnryPK->RefreshItems();
        lastOpenClose_ = QStringLiteral("K");
        bcdctnryPK->SetValue(lastOpenClose_);
        return;
    }
    bcdctnryPK->RefreshItems();
    bcdctnryPK->SetValue(lastOpenClose_);
}

void TfrmFutureMultiEntrusts::SideClicked()
{
    // The direction letter is made from side and open/close together, so a new side makes the old
    // result void. With open/close locked the user cannot go through that field again, and it is
    // checked at once.
    bcdctnryPK->ResetValidation();
    Valid.DirectionValid = false;
    if (IsLocked(btnLockPK))
        bcdctnryPK->Validate();
}

bool TfrmFutureMultiEntrusts::bcdctnryPKValidate()
{
    // Dropped first, so every early return below leaves the direction marked as not checked.
    Valid.DirectionValid = false;
    const QString letter = bcdctnryPK->GetValue();
    if (letter.isEmpty()) {
        ShowHint(QStringLiteral("请选择开仓平仓。"));
        bcdctnryPK->SetFocus();
        return false;
    }
    const bool open = letter == QLatin1String("K");
    // Buying gives "V" to open and "Y" to close, selling gives "X" to open and "W" to close. "P"
    // and "J" both count as closing here.
    direction_ = kwrbBuy->isChecked() ? (open ? QStringLiteral("V") : QStringLiteral("Y"))
                                      : (open ? QStringLiteral("X") : QStringLiteral("W"));
    Order.EntrustDirection = direction_;
    // Remembered even if a check below fails, because SetCloseTypeChoices puts this letter back on
    // the next contract while the field is locked.
    lastOpenClose_ = letter;
    QString message;
    if (!orders::CheckStockTradeRights(Order.CombiId, Order.InterCode, Order.EntrustDirection, message,
                                       QStringLiteral("1"))) {
        ShowHint(message);
        return false;
    }
    // The cached unit is cut to a whole number before the test, so 0.5 becomes 0 and is refused
    // just like a missing unit.
    const int unit = orders::IsBuyingDirection(Order.MarketNo, Order.EntrustDirection) ? int(PriceCache[6])
                                                                                       : int(PriceCache[7]);
    Order.AmountUnit = unit;
    if (unit <= 0) {
        ShowHint(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0。").arg(unit));
        return false;
    }
    // Each successful check puts the price type back to "1" and runs its change handler. Anyone
    // who sets another type must do so after this check, as RestoreLockedValues does.
    bcdPriceType->SetValue(QStringLiteral("1"));
    bcdPriceTypeChange();
    if (Order.MarketNo != QLatin1String("3"))
        closeTypeCode_ = QStringLiteral("0");
    else if (letter == QLatin1String("P"))
        closeTypeCode_ = QStringLiteral("1");
    Valid.DirectionValid = true;
    return true;
}

// ---- locks and focus -------------------------------------------------------------------

void TfrmFutureMultiEntrusts::ToggleLock(QWidget* Input, QPushButton* Button)
{
    // A refused toggle ends here, before any focus moves or a dependent lock changes.
    if (!ToggleFieldLock(Input, Button, section_, true))
        return;
    const bool locked = IsLocked(Button);
    if (Input == bcInvestType && locked && BcFund1->isVisible()) {
        FocusNextField(BcFund1);
    } else if (Input == BcFund1) {
        // The asset hangs on the fund: opening the fund's lock opens the asset's too, so no locked
        // asset stays under a fund that may change.
        if (locked)
            FocusNextField(BcAsset1);
        else if (IsLocked(BcLockAsset1))
            BcLockAsset1->click();
    } else if (Input == BcAsset1 && locked) {
        // The opposite direction of the same rule: locking the asset locks a fund that is still
        // open. The click comes back into this method for the fund and moves the focus to the
        // asset, so the focus on the contract is set afterwards.
        if (BcFund1->isEnabled() && BcFund1->isVisible())
            bcLockFund1->click();
        if (ready_)
            FocusNextField(BcStockCode1);
    } else if (Input == BcStockCode1 && locked) {
        FocusNextField(kwrbBuy);
    } else if (Input == bcdctnryPK && locked) {
        FocusNextField(bcdPriceType);
    } else if (Input == bcdPriceType && locked) {
        FocusNextField(edtBatchBeginPrice);
    }
}

void TfrmFutureMultiEntrusts::BcLockEntrustDirection1Click()
{
    // Both buttons and the caption must agree before anything happens; in a mixed state the click
    // does nothing.
    if (kwrbBuy->isEnabled() && kwrbSale->isEnabled() && BcLockEntrustDirection1->text() == kLock) {
        BcLockEntrustDirection1->setText(kUnlock);
        kwrbBuy->setEnabled(false);
        kwrbSale->setEnabled(false);
        // Stores the side itself in place of a plain lock mark: "1" for buy, "2" for sell.
        // RestoreLockedValues reads it back under the button's name, and "0" means that no side is
        // locked.
        orders::WriteLockConfig(section_, BcLockEntrustDirection1->objectName(),
                                kwrbBuy->isChecked()    ? QStringLiteral("1")
                                : kwrbSale->isChecked() ? QStringLiteral("2")
                                                        : QStringLiteral("0"));
        FocusNextField(bcdctnryPK);
    } else if (!kwrbBuy->isEnabled() && !kwrbSale->isEnabled() && BcLockEntrustDirection1->text() == kUnlock) {
        BcLockEntrustDirection1->setText(kLock);
        kwrbBuy->setEnabled(true);
        kwrbSale->setEnabled(true);
        orders::WriteLockConfig(section_, BcLockEntrustDirection1->objectName(), QStringLiteral("0"));
        FocusNextField(kwrbBuy);
    }
}

// Puts the saved locks back along the input chain. A locked value that fails its check ends the
// whole restore, since the fields after it depend on it. A field that was not locked is passed
// over, and the flags in Valid decide whether the next one may still be filled.
void TfrmFutureMultiEntrusts::RestoreLockedValues()
{
    const IniFile ini(orders::LockConfigFileName());
    const auto locked = [&](const QPushButton* b) {
        return ini.readString(section_, b->objectName()) == QLatin1String("1");
    };
    const auto value = [&](const QWidget* w) { return ini.readString(section_, w->objectName()); };
    // The value is checked before the button is clicked, so a value that has become invalid is
    // never locked in. The click takes the same path as the user's own, including the dependent
    // locks in ToggleLock.
    const auto restore = [&](TBaseControl* picker, QPushButton* button) {
        picker->SetValue(value(picker));
        if (!Revalidate(picker))
            return false;
        button->click();
        return true;
    };
    if (locked(bclockInvestType) && PickerUsable(bcInvestType) && !restore(bcInvestType, bclockInvestType))
        return;
    // SpareFlag1 gates the fund here in the way AccountValid gates the asset and AssetValid the
    // contract.
    if (locked(bcLockFund1) && Valid.SpareFlag1 && !BcFund1->isHidden() && !restore(BcFund1, bcLockFund1))
        return;
    if (locked(BcLockAsset1) && Valid.AccountValid && !BcAsset1->isHidden() && !restore(BcAsset1, BcLockAsset1))
        return;
    if (locked(BcLockStockCode1) && Valid.AssetValid && !BcStockCode1->isHidden()) {
        BcStockCode1->SetInterCode(value(BcStockCode1));
        BcStockCode1->ResetValidation();
        if (!BcStockCode1->Validate())
            return;
        BcLockStockCode1->click();
    }
    const QString side = ini.readString(section_, BcLockEntrustDirection1->objectName(), QStringLiteral("0"));
    // A side is restored only for a checked contract. Setting a radio button from code does not
    // raise clicked, so SideClicked does not run here.
    if (Valid.StockCodeValid && (side == QLatin1String("1") || side == QLatin1String("2")) && !kwrbBuy->isHidden()) {
        (side == QLatin1String("1") ? kwrbBuy : kwrbSale)->setChecked(true);
        BcLockEntrustDirection1->click();
        if (locked(btnLockPK)) {
            bcdctnryPK->SetValue(value(bcdctnryPK));
            btnLockPK->click();
        }
    }
    // Comes last because the open/close check sets the price type to "1" and would overwrite a
    // value restored earlier.
    if (Valid.DirectionValid && locked(btnLockPriceType)) {
        bcdPriceType->SetValue(value(bcdPriceType));
        if (Revalidate(bcdPriceType))
            btnLockPriceType->click();
    }
}

void TfrmFutureMultiEntrusts::LockFocusedField()
{
    // Locks the field that has the focus and never unlocks one: disabled inputs are passed over in
    // the table and in the side test below.
    QWidget* picker = GetActivePickerControl(this);
    if (!picker)
        return;
    const struct {
        QWidget* input;
        QPushButton* button;
    } rows[] = {{bcInvestType, bclockInvestType},
                {BcFund1, bcLockFund1},
                {BcAsset1, BcLockAsset1},
                {BcStockCode1, BcLockStockCode1},
                {BcEntrustDirection1, BcLockEntrustDirection1},
                {bcdctnryPK, btnLockPK}};
    // The active control may be the picker itself or a child inside it, so both are compared.
    for (const auto& r : rows)
        if ((r.input == picker || r.input->isAncestorOf(picker)) && r.input->isEnabled()) {
            r.button->click();
            return;
        }
    // The radio buttons stand outside the table because two of them share one lock.
    if ((picker == kwrbBuy || picker == kwrbSale) && picker->isVisible() && picker->isEnabled())
        BcLockEntrustDirection1->click();
}

void TfrmFutureMultiEntrusts::UnlockAllFields()
{
    // The rows run from the end of the chain to its start. The asset is thus already open when the
    // fund's turn comes, and ToggleLock has no dependent lock left to open.
    const std::pair<QWidget*, QPushButton*> rows[] = {
        {kwrbBuy, BcLockEntrustDirection1}, {bcdctnryPK, btnLockPK},  {BcEntrustDirection1, BcLockEntrustDirection1},
        {BcStockCode1, BcLockStockCode1},   {BcAsset1, BcLockAsset1}, {BcFund1, bcLockFund1},
        {bcInvestType, bclockInvestType}};
    for (const auto& [input, button] : rows)
        if (!input->isEnabled() && input->isVisible() && IsLocked(button))
            button->click();
    // After unlocking, the focus goes to the first of the four chain pickers the user can reach;
    // if none is usable it stays where it is.
    for (QWidget* w : {static_cast<QWidget*>(bcInvestType), static_cast<QWidget*>(BcFund1), static_cast<QWidget*>(BcAsset1),
                       static_cast<QWidget*>(BcStockCode1)})
        if (w->isEnabled() && w->isVisible()) {
            FocusNextField(w);
            return;
        }
}

void TfrmFutureMultiEntrusts::FocusNextField(QWidget* From)
{
    // The side takes one place in the chain, filled by whichever button is checked.
    QWidget* side = kwrbBuy->isChecked() ? static_cast<QWidget*>(kwrbBuy) : kwrbSale->isChecked() ? kwrbSale : nullptr;
    QWidget* chain[] = {bcInvestType, BcFund1, BcAsset1, BcStockCode1, side, bcdctnryPK, bcdPriceType, edtBatchBeginPrice};
    constexpr int n = 8;
    int at = -1;
    // Either radio button counts as place 4, even if the other one is checked and stands in the
    // chain.
    for (int i = 0; i < n; ++i)
        if (chain[i] == From || ((From == kwrbBuy || From == kwrbSale) && i == 4))
            at = i;
    // A control that is not part of the chain simply takes the focus itself, if it can.
    if (at < 0) {
        if (From && From->isVisible() && From->isEnabled())
            From->setFocus();
        return;
    }
    FocusFirstUsable(chain, n, at);
}

void TfrmFutureMultiEntrusts::FocusFirstEditable()
{
    // Tries the chain pickers first, then side, open/close and price type. The start price ends
    // the list because it has no lock and can always be reached.
    if (FocusChainPicker())
        return;
    if (kwrbBuy->isEnabled())
        kwrbBuy->setFocus();
    else if (bcdctnryPK->isEnabled())
        bcdctnryPK->SetFocus();
    else if (bcdPriceType->isEnabled())
        bcdPriceType->SetFocus();
    else
        edtBatchBeginPrice->SetFocus();
}

void TfrmFutureMultiEntrusts::ArrangeLayout(bool ShowInvestType)
{
    // Visibility has to be settled before placing, as PlaceInputRows gives a hidden picker no row.
    ShowChainPickers(ShowInvestType, true);
    PlaceInputRows();
    FocusNextField(bcInvestType);
}

void TfrmFutureMultiEntrusts::PlaceInputRows()
{
    constexpr int left = 10, lockGap = 5;
    int y = kTop;
    for (auto [input, button] : {std::pair<QWidget*, QWidget*>{bcInvestType, bclockInvestType},
                                 {BcFund1, bcLockFund1},
                                 {BcAsset1, BcLockAsset1},
                                 {BcStockCode1, BcLockStockCode1}}) {
        // isHidden asks about the picker's own state. isVisible would also be false while a parent
        // has not been shown yet, and the row would be lost.
        if (input->isHidden())
            continue;
        input->move(left, y);
        button->move(left + input->width() + lockGap, y);
        y += input->height() + kGap;
    }
    kwrbBuy->move(left + 60, y);
    kwrbSale->move(left + 128, y);
    BcLockEntrustDirection1->move(left + 200 + lockGap, y);
    lblBuySale->move(left, y + 5);
    y += kRowHeight + kGap;
    bcdctnryPK->move(left, y);
    btnLockPK->move(left + 200 + lockGap, y);
    // the price column, then the amount column
    const int priceX = 265, amountX = 505;
    int py = kTop;
    bcdPriceType->move(priceX, py);
    btnLockPriceType->move(priceX + bcdPriceType->width() + lockGap, py);
    py += kRowHeight + kGap;
    for (auto [e, arrows] : {std::pair<TBcEdit*, QSpinBox*>{edtBatchBeginPrice, UpDown1},
                             {edtBatchAddPrice, UpDown2},
                             {edtBatchEndPrice, UpDown3},
                             {edtBatchEntrustTimes, udEntrustTimes}}) {
        e->move(priceX, py);
        // The arrows lie over the right end of their edit: at a width of 17 they leave 2 pixels
        // free at the edge.
        arrows->move(priceX + e->width() - 19, py);
        py += kRowHeight + kGap;
    }
    int ay = kTop;
    for (auto [e, arrows] : {std::pair<TBcEdit*, QSpinBox*>{edtBatchBeginAmount, UpDown4},
                             {edtBatchAddAmount, UpDown5},
                             {edtBatchEndAmount, nullptr},
                             {edtdeposit, nullptr},
                             {edtBatchEntrustSpan, udSpanTime},
                             {edtBalance, nullptr}}) {
        e->move(amountX, ay);
        if (arrows)
            arrows->move(amountX + e->width() - 19, ay);
        ay += kRowHeight + kGap;
    }
    // The buttons go below the longer column. A row takes 22 plus 5 pixels: five price rows end at
    // 12 + 135 = 147, six amount rows at 12 + 162 = 174, so the buttons stand at 179. The hidden
    // edtBalance still counts as a row.
    const int by = std::max(py, ay) + kGap;
    sbSetParam->move(priceX, by);
    btnYes->move(amountX + 20, by);
    btnNo->move(amountX + 100, by);
    // Tab goes through the account side, then the prices, then the amounts. The read-only fields
    // are left out, and a new input has to be added here to be reached in its place.
    QWidget* order[] = {bcInvestType,
                        BcFund1,
                        BcAsset1,
                        BcStockCode1,
                        kwrbBuy,
                        kwrbSale,
                        bcdctnryPK,
                        bcdPriceType,
                        edtBatchBeginPrice,
                        edtBatchAddPrice,
                        edtBatchEndPrice,
                        edtBatchEntrustTimes,
                        edtBatchBeginAmount,
                        edtBatchAddAmount,
                        edtBatchEntrustSpan,
                        btnYes,
                        btnNo};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfrmFutureMultiEntrusts::sbSetParamClick()
{
    TfrmFutureParamMain dialog(nullptr);
    dialog.exec();
    // Values read at the time of use, such as chkStock, count from here on; those that shape the
    // layout and the money units are applied by FormShow.
    LoadParams();
}

// ---- hand-overs ----------------------------------------------------------------------

void TfrmFutureMultiEntrusts::FillFromQuote(const RHqEntrData& Row)
{
    // A quote is ignored unless the ticket is showing and enabled, so a page in the background
    // keeps its input.
    if (!isVisible() || !isEnabled())
        return;
    // The account chain has to hold before the contract is set, because the contract check looks
    // up fund, holder and rights for it.
    if (!Revalidate(bcInvestType) || !Revalidate(BcFund1) || !Revalidate(BcAsset1))
        return;
    BcStockCode1->SetInterCode(Row.vc_inter_code);
    if (!Revalidate(BcStockCode1) || !Valid.StockCodeValid)
        return;
    QString letter = QStringLiteral("K");
    // With chkStock on, a held position proposes its own closing: a long one a sale, a short one a
    // purchase. The long side is asked first, so it wins when both are held. With nothing held,
    // the side stays as it is and the letter remains "K".
    if (Params.chkStock && Order.LongAmount > 0) {
        kwrbSale->setChecked(true);
        letter = QStringLiteral("P");
    } else if (Params.chkStock && Order.ShortAmount > 0) {
        kwrbBuy->setChecked(true);
        letter = QStringLiteral("P");
    }
    bcdctnryPK->SetValue(letter);
    if (!Revalidate(bcdctnryPK))
        return;
    edtBatchBeginPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    edtBatchBeginPrice->SetAsFloat(Row.en_last_price);
    if (!Revalidate(edtBatchBeginPrice))
        return;
    if (Params.chkStock) {
        // The whole position is proposed, with fractions cut off: 12.9 becomes 12. If nothing is
        // held, the amount keeps its value and the focus does not move.
        if (Order.LongAmount > 0)
            edtBatchBeginAmount->SetAsInt64(qint64(std::trunc(Order.LongAmount)));
        else if (Order.ShortAmount > 0)
            edtBatchBeginAmount->SetAsInt64(qint64(std::trunc(Order.ShortAmount)));
        else
            return;
    } else {
        edtBatchBeginAmount->SetAsInteger(Params.edtdefaultopenamount);
    }
    edtBatchBeginAmount->SetFocus();
}

void TfrmFutureMultiEntrusts::FillFromHolding(const RStockHoldData& Row)
{
    if (!isVisible() || !isEnabled())
        return;
    // The holding's account and contract must be accepted first. After that each field is checked
    // before the next is filled, so a failure leaves the rest untouched.
    if (!TakeHoldingChain(Row))
        return;
    // A position flagged "1" is closed by selling, one flagged "2" by buying; another flag leaves
    // the side as it stands.
    if (Row.c_position_flag == QLatin1String("1"))
        kwrbSale->setChecked(true);
    else if (Row.c_position_flag == QLatin1String("2"))
        kwrbBuy->setChecked(true);
    bcdctnryPK->SetValue(QStringLiteral("P"));
    if (!Revalidate(bcdctnryPK) || !Revalidate(bcdPriceType))
        return;
    const int decimals = GetPriceDecimals(Order.PriceTick);
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice})
        e->ValueEdit()->SetNumericPrec(decimals);
    edtBatchBeginPrice->SetAsFloat(Row.en_last_price);
    if (!Revalidate(edtBatchBeginPrice))
        return;
    // With a step of 0 and the same last price at both ends, the proposal is a series at one price
    // that the user can then spread.
    edtBatchAddPrice->SetAsFloat(0);
    if (!Revalidate(edtBatchAddPrice))
        return;
    edtBatchEndPrice->SetAsFloat(Row.en_last_price);
    if (!Revalidate(edtBatchEndPrice))
        return;
    edtBatchBeginAmount->SetAsInteger(Row.l_available_amount);
    if (!Revalidate(edtBatchBeginAmount))
        return;
    // A step of 0 leaves the available amount as the start with no growth from order to order.
    edtBatchAddAmount->SetAsInteger(0);
    if (!Revalidate(edtBatchAddAmount))
        return;
    edtBatchEndAmount->SetFocus();
}

void TfrmFutureMultiEntrusts::ApplyAmountLabel(QLabel* Label)
{
    // A clicked amount goes to the start of the series only; step and end are left to the user.
    TakeAmountLabel(Label, edtBatchBeginAmount);
}

void TfrmFutureMultiEntrusts::ApplyPriceLabel(QLabel* Label)
{
    TakePriceLabel(Label, edtBatchBeginPrice);
}

// ---- reset and submit ------------------------------------------------------------------

void TfrmFutureMultiEntrusts::btnNoClick()
{
    // Locked fields are disabled and keep their content through a reset; only open ones are
    // emptied.
    if (BcStockCode1->isEnabled())
        BcStockCode1->Clear();
    if (BcEntrustDirection1->isEnabled())
        BcEntrustDirection1->ClearItems();
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice, edtBatchBeginAmount, edtBatchAddAmount,
                       edtBatchEndAmount, edtBatchEntrustTimes, edtBatchEntrustSpan, edtBalance}) {
        e->SetValue(QString());
        e->ResetValidation();
    }
    edtdeposit->SetValue(QStringLiteral("0.00"));
    BcStockCode1->ResetValidation();
    BcEntrustDirection1->ResetValidation();
    // The contract has to be proven again after a reset. A locked one kept its code, so it is
    // checked at once and the next batch can be entered without touching it.
    Valid.StockCodeValid = false;
    if (IsLocked(BcLockStockCode1))
        BcStockCode1->Validate();
    // Both keypads are detached from their edit, so they no longer point to a field that has just
    // been cleared.
    kwKeyPrice->SetEdit(nullptr);
    kwkeyAmount->SetEdit(nullptr);
    FocusFirstEditable();
}

void TfrmFutureMultiEntrusts::btnYesClick()
{
    // A further click that arrives while a batch is still being sent is dropped, so the series is
    // not sent twice.
    if (submitting_)
        return;
    // Clears the flag and the wait cursor on every way out, including an exception. It lives until
    // the method ends, so the reset after a successful batch also runs with the flag still set.
    struct TBusy {
        bool& flag;
        ~TBusy()
        {
            flag = false;
            QApplication::restoreOverrideCursor();
        }
    } busy{submitting_};
    submitting_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only a successful batch resets the ticket; after a failure the entries stay for the user to
    // correct.
    if (SubmitBatch())
        btnNo->click();
}

TfrmFutureMultiEntrusts* CreateBatchEntryPane(QWidget* Desk, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes,
                                              TfrmPreEntrust* Monitor, TfrmStockHolding* Holdings)
{
    // The constructor takes these windows in another order than this function does, so the
    // arguments are rearranged here.
    auto* form = new TfrmFutureMultiEntrusts(Desk, Monitor, Holdings, Quotes, Panel);
    return form;
}

}  // namespace futures
