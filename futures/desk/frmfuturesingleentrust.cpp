/*
 * Takes a single futures order from contract choice to confirmation. Investment type, account,
 * unit and contract are validated as a chain: a validator drops its flag in Valid, checks its
 * input, writes its part of Order and raises the flag again, and it resets or re-runs its
 * neighbours where their results depend on each other. Widgets are built and bound in the
 * constructor, but FormShow must run before the ticket is usable, since it fills the pickers, lays
 * out the rows and restores stored locks. Quote rows, holding rows and panel labels come in
 * through the Fill and Apply methods, which go through the same chain or the same edits as typing.
 */
#include "futures/desk/frmfuturesingleentrust.h"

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
#include "futures/desk/singleentrustsupport.h"
#include "futures/holdings/futureholdings.h"
#include "futures/services/futurepublic.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <memory>

namespace futures {

namespace {

using singleentrust::Guarded;
using singleentrust::Revalidate;
using singleentrust::Validating;

// The captions double as state: btnLockBuySaleClick compares the button's text with them to choose
// between locking and unlocking, so a button with any other text would ignore the click.
const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
// Pixels. Rows advance by kRowHeight + kGap = 27, so rows starting at kTop lie at 12, 39, 66 and
// 93.
constexpr int kRowHeight = 22;
constexpr int kTop = 12;
constexpr int kGap = 5;

}  // namespace

// Panel may be null; the code here tests it before setting callbacks or showing account figures.
// setupUi must come before BindEvents, which dereferences the widgets it makes.
TfrmFutureSingleEntrust::TfrmFutureSingleEntrust(QWidget* owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode)
    : TFutureTicketForm(owner, QStringLiteral("TfrmFutureSingleEntrust")), panel_(Panel), quotes_(Quotes), mode_(Mode)
{
    setObjectName(QStringLiteral("frmFutureSingleEntrust"));
    SetCaption(QStringLiteral("普通委托"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    setupUi();
    BindEvents();
    // creation: parameters, company account mode, the lock section and the first letters
    LoadParams();
    // Read once for the life of the form. bcAssetValidate picks its messages by it, and
    // ArrangeLayout hides the unit row when it is 1 and there isn't exactly one account.
    accountMode_ = GetCompanyAccountMode();
}

TfrmFutureSingleEntrust::~TfrmFutureSingleEntrust() = default;

// Creates the widgets with their sizes. Rows that sit directly in pnlMain get no position here;
// PlaceInputRows places them once ArrangeLayout knows which ones show.
void TfrmFutureSingleEntrust::setupUi()
{
    resize(600, 250);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlFooter = new TPanel(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(34);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pnlMain, 1);
    outer->addWidget(pnlFooter);

    BuildChainPickers(pnlMain,
                      {"bcInvestType", "bclockInvestType", "bcFund", "btnLockFund", "bcAsset", "btnLockAsset", "bcStockCode",
                       "btnLockStockCode"},
                      kRowHeight);

    pnlEntDir = new TPanel(pnlMain);
    pnlEntDir->setObjectName(QStringLiteral("pnlEntDir"));
    // Two rows, the side above the close letter: 2 * 22 + 5 = 49 pixels. PlaceInputRows reads this
    // height to place the price row.
    pnlEntDir->resize(300, 2 * kRowHeight + kGap);
    lblBuySale = new QLabel(QStringLiteral("买    卖:"), pnlEntDir);
    lblBuySale->setObjectName(QStringLiteral("lblBuySale"));
    lblBuySale->setGeometry(0, 0, 56, kRowHeight);
    rbBuy = new TKwRadioButton(QStringLiteral("买[B]"), pnlEntDir);
    rbBuy->setObjectName(QStringLiteral("rbBuy"));
    rbBuy->setGeometry(60, 0, 64, kRowHeight);
    rbSale = new TKwRadioButton(QStringLiteral("卖[S]"), pnlEntDir);
    rbSale->setObjectName(QStringLiteral("rbSale"));
    rbSale->setGeometry(128, 0, 64, kRowHeight);
    btnLockBuySale = LockButton(pnlEntDir, "btnLockBuySale");
    btnLockBuySale->move(205, 0);
    bcCloseType = new TBcDictionary(pnlEntDir);
    bcCloseType->setObjectName(QStringLiteral("bcCloseType"));
    bcCloseType->SetCaption(QStringLiteral("开    平"));
    bcCloseType->DictionaryNo = QStringLiteral("60100");
    // Restricts the dictionary to these three letters. FillFromQuote sets K or P and
    // FillFromHolding sets P, so both must stay in the list.
    bcCloseType->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
    bcCloseType->setGeometry(0, kRowHeight + kGap, 200, kRowHeight);
    btnLockCloseType = LockButton(pnlEntDir, "btnLockCloseType");
    btnLockCloseType->move(205, kRowHeight + kGap);

    // Common set-up of the price, amount and deposit edits. The pointer comes in by reference, so
    // the call assigns the member itself.
    const auto edit = [this](TBcEdit*& e, const char* name, const char* caption, const char* unit, TKwEditKind kind) {
        e = new TBcEdit(pnlMain);
        e->setObjectName(QLatin1String(name));
        e->SetCaption(QString::fromUtf8(caption));
        e->SetUnitVisible(true);
        e->SetUnitCaption(QString::fromUtf8(unit));
        e->ValueEdit()->SetKind(kind);
        e->resize(200, kRowHeight);
    };
    edit(edtEntrustPrice, "edtEntrustPrice", "委托价格", "点", TKwEditKind::keNumeric);
    edtEntrustPrice->SetEditStyle(TEditStyle::esFrozen);
    edtEntrustPrice->ValueEdit()->SetMax(1000000000);
    udPrice = new TKwUpDown(pnlMain);
    udPrice->setObjectName(QStringLiteral("udPrice"));
    udPrice->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Arrows and helper buttons take no focus, so a click on them leaves the caret in the edit and
    // doesn't set off the FocusOut branch of eventFilter, which unbinds the key pad.
    udPrice->setFocusPolicy(Qt::NoFocus);
    udPrice->setFixedSize(17, kRowHeight);
    btnMarketPrice = new QPushButton(QStringLiteral("市价"), pnlMain);
    btnMarketPrice->setObjectName(QStringLiteral("btnMarketPrice"));
    btnMarketPrice->setFocusPolicy(Qt::NoFocus);
    btnMarketPrice->resize(40, kRowHeight);
    kwkyPrice = new TKwKeyPad(this);
    kwkyPrice->setObjectName(QStringLiteral("kwkyPrice"));
    kwkyPrice->SetKeyPadKind(TKeyPadKind::kpkPrice);
    edit(edtEntrustAmount, "edtEntrustAmount", "委托数量", "手", TKwEditKind::keInteger);
    edtEntrustAmount->ValueEdit()->SetMax(1000000000);
    edtEntrustAmount->SetValue(QStringLiteral("0"));
    udAmount = new TKwUpDown(pnlMain);
    udAmount->setObjectName(QStringLiteral("udAmount"));
    udAmount->setFocusPolicy(Qt::NoFocus);
    udAmount->setFixedSize(17, kRowHeight);
    pnlAmount = new TPanel(pnlMain);
    pnlAmount->setObjectName(QStringLiteral("pnlAmount"));
    btnAmount_All = new QPushButton(QStringLiteral("全部"), pnlAmount);
    btnAmount_All->setObjectName(QStringLiteral("btnAmount_All"));
    btnAmount_2 = new QPushButton(QStringLiteral("1/2"), pnlAmount);
    btnAmount_2->setObjectName(QStringLiteral("btnAmount_2"));
    btnAmount_3 = new QPushButton(QStringLiteral("1/3"), pnlAmount);
    btnAmount_3->setObjectName(QStringLiteral("btnAmount_3"));
    // The panel starts closed and 40 pixels wide, with 全部 alone visible; ShowAmountShares opens
    // the other two.
    btnAmount_2->hide();
    btnAmount_3->hide();
    for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(40, kRowHeight);
        b->installEventFilter(this);  // a hover opens the three shares
    }
    pnlMain->installEventFilter(this);  // the mouse back on the form closes them
    pnlAmount->resize(40, kRowHeight);
    kwkyAmount = new TKwKeyPad(this);
    kwkyAmount->setObjectName(QStringLiteral("kwkyAmount"));
    kwkyAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
    edit(edtdeposit, "edtdeposit", "保 证 金", "元", TKwEditKind::keCurrency);
    // Display only: read-only, and its inner edit refuses focus, so keyboard entry passes it by.
    edtdeposit->SetReadOnly(true);
    edtdeposit->ValueEdit()->SetNumericPrec(2);
    edtdeposit->ValueEdit()->DisplayFormat = QStringLiteral("#,##0.00");
    edtdeposit->SetValue(QStringLiteral("0.00"));
    edtdeposit->ValueEdit()->setFocusPolicy(Qt::NoFocus);

    auto* footer = new QHBoxLayout(pnlFooter);
    footer->setContentsMargins(10, 4, 10, 4);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), pnlFooter);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setFocusPolicy(Qt::NoFocus);
    btnYes = new TKwBitBtn(QStringLiteral("确定"), pnlFooter);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->ZEditMode = TKwEditMode::emValidFrame;
    btnNo = new QPushButton(QStringLiteral("重置"), pnlFooter);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnCheckRisk = new TKwBitBtn(QStringLiteral("试算风险"), pnlFooter);
    btnCheckRisk->setObjectName(QStringLiteral("btnCheckRisk"));
    // Stays hidden until FormShow has restored the stored locks.
    btnCheckRisk->hide();
    footer->addWidget(sbSetParam);
    footer->addStretch();
    footer->addWidget(btnCheckRisk);
    footer->addWidget(btnYes);
    footer->addWidget(btnNo);

    // The desk's Ctrl+Alt keys reach them; the form keeps no shortcut of its own beside the desk's.
    actCtrlAltU = new QAction(this);
    actCtrlAltU->setObjectName(QStringLiteral("actCtrlAltU"));
    actCtrlAltL = new QAction(this);
    actCtrlAltL->setObjectName(QStringLiteral("actCtrlAltL"));
    addAction(actCtrlAltU);
    addAction(actCtrlAltL);
}

// Connects each input to its handler, with events wrapped by Guarded and validators by Validating.
// A validator's bool result tells the control whether the input is accepted.
void TfrmFutureSingleEntrust::BindEvents()
{
    bcInvestType->OnChange = Guarded([this] { bcInvestTypeChange(); });
    bcInvestType->OnValidate = Validating([this] { return bcInvestTypeValidate(); });
    bcFund->OnChange = Guarded([this] { BcFund1Change(); });
    bcFund->OnValidate = Validating([this] { return bcFundValidate(); });
    bcAsset->OnValidate = Validating([this] { return bcAssetValidate(); });
    bcStockCode->OnValidate = Validating([this] { return bcStockCodeValidate(); });
    bcCloseType->OnValidate = Validating([this] { return bcCloseTypeValidate(); });
    // These five inputs share ToggleLock. The side is left out because it consists of two radio
    // buttons under one lock and has its own handler.
    const struct {
        QPushButton* button;
        QWidget* input;
    } locks[] = {{bclockInvestType, bcInvestType},
                 {btnLockFund, bcFund},
                 {btnLockAsset, bcAsset},
                 {btnLockStockCode, bcStockCode},
                 {btnLockCloseType, bcCloseType}};
    for (const auto& l : locks)
        connect(l.button, &QPushButton::clicked, this,
                Guarded([this, button = l.button, input = l.input] { ToggleLock(input, button); }));
    connect(btnLockBuySale, &QPushButton::clicked, this, Guarded([this] { btnLockBuySaleClick(); }));
    connect(sbSetParam, &QPushButton::clicked, this, Guarded([this] { sbSetParamClick(); }));
    edtEntrustPrice->OnValidate = Validating([this] { return edtEntrustPriceValidate(); });
    edtEntrustAmount->OnValidate = Validating([this] { return edtEntrustAmountValidate(); });
    // Price and amount both feed the balance and margin, so a change of either one recalculates
    // them.
    edtEntrustPrice->OnChange = Guarded([this] { RefreshBalanceAndMargin(); });
    edtEntrustAmount->OnChange = Guarded([this] { RefreshBalanceAndMargin(); });
    connect(rbBuy, &QAbstractButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(rbSale, &QAbstractButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(btnMarketPrice, &QPushButton::clicked, this, Guarded([this] { btnMarketPriceClick(); }));
    connect(btnYes, &QAbstractButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    connect(btnCheckRisk, &QAbstractButton::clicked, this, Guarded([this] { btnCheckRiskClick(); }));
    // The number handed to AmountShareClick is the divisor on the caption: 1 for 全部, 2 for 1/2 and
    // 3 for 1/3.
    const std::pair<QPushButton*, int> shares[] = {{btnAmount_All, 1}, {btnAmount_2, 2}, {btnAmount_3, 3}};
    for (const auto& [button, share] : shares)
        connect(button, &QPushButton::clicked, this, Guarded([this, b = button, n = share] { AmountShareClick(b, n); }));
    // The arrows step by a tick or a unit and stay where they are.
    for (QSpinBox* arrows : {udPrice, udAmount}) {
        // The spin boxes serve as bare arrows: they rest at 0, and a press gives 1 or -1.
        arrows->setRange(-1, 1);
        arrows->setValue(0);
        // The step is read before the box goes back to 0. Without that reset a second press
        // upwards would find the box already at its maximum of 1 and emit nothing. The blocker
        // keeps the reset from calling this handler again.
        connect(arrows, &QSpinBox::valueChanged, this, Guarded([this, arrows] {
                    const int step = arrows->value();
                    const QSignalBlocker still(arrows);
                    arrows->setValue(0);
                    if (step != 0)
                        (arrows == udPrice) ? StepPrice(step) : StepAmount(step);
                }));
    }
    // Only the kZero key has a meaning of its own here, switching to the market price; the handler
    // ignores other keys.
    kwkyPrice->OnKeyPadClick = [this](const QString& v) {
        if (v == keypad::kZero)
            Guarded([this] { PriceKeyPadMarket(); })();
    };
    // Likewise, only kAll is acted on, to take the whole amount.
    kwkyAmount->OnKeyPadClick = [this](const QString& v) {
        if (v == keypad::kAll)
            Guarded([this] { AmountKeyPadAll(); })();
    };
    connect(actCtrlAltU, &QAction::triggered, this, Guarded([this] { UnlockAll(); }));
    connect(actCtrlAltL, &QAction::triggered, this, Guarded([this] { LockFocusedField(); }));
    // "/" on a picker presses its lock; B and S choose the side.
    for (QWidget* w :
         {static_cast<QWidget*>(bcInvestType->Combo()), static_cast<QWidget*>(bcFund->Combo()),
          static_cast<QWidget*>(bcAsset->Combo()), static_cast<QWidget*>(bcCloseType->Combo()),
          static_cast<QWidget*>(bcStockCode->CodeEdit()), static_cast<QWidget*>(rbBuy), static_cast<QWidget*>(rbSale),
          static_cast<QWidget*>(edtEntrustPrice->ValueEdit()), static_cast<QWidget*>(edtEntrustAmount->ValueEdit())})
        w->installEventFilter(this);
    // Lets a click on a label of the quote panel fill the price or amount. Without a panel these
    // two routes don't exist.
    if (panel_) {
        panel_->OnPriceLabelClick = [this](QLabel* l) { ApplyPriceLabel(l); };
        panel_->OnAmountLabelClick = [this](QLabel* l) { ApplyAmountLabel(l); };
    }
}

// Runs at construction and again after the parameter dialog closes. Code that reads Params at the
// moment of use, such as FillFromQuote or the key pad binding, follows the new values from then
// on.
void TfrmFutureSingleEntrust::LoadParams()
{
    Params = TFutureEntryParams::Read();
}

// The order matters. The pickers are filled first, then the type is validated because
// ArrangeLayout reads its flag, then the rows are shown or hidden because RestoreLockedValues
// skips hidden inputs. ready_ goes up last.
void TfrmFutureSingleEntrust::FormShow()
{
    bcInvestType->RefreshItems();
    bcCloseType->RefreshItems();
    // With chkInvestType the configured type is used; otherwise the first item is taken, if there
    // is one. An empty list leaves no selection, and the validation below then fails.
    if (Params.chkInvestType) {
        bcInvestType->SetValue(Params.dirInvestType);
    } else if (!bcInvestType->Items().isEmpty()) {
        bcInvestType->SetItemIndex(0);
        bcInvestTypeChange();
    }
    // Sets Valid.SpareFlag1. ArrangeLayout needs it to hide the type row, and RestoreLockedValues
    // stops early without it.
    Revalidate(bcInvestType);
    ArrangeLayout();
    edtdeposit->SetUnitCaption(Params.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元"));
    // Buy ends up as the default side. setChecked doesn't emit clicked, so SideClicked doesn't run
    // for either call.
    rbSale->setChecked(true);
    rbBuy->setChecked(true);
    bcStockCode->SetSearchBtnVisible(Params.chkKeyboard);
    // May change the default side again when a locked side is stored, so it has to follow the two
    // calls above.
    RestoreLockedValues();
    btnCheckRisk->show();
    // bcStockCodeValidate passes this to LoadFuturesInfo, so a contract restored from its lock is
    // loaded with false and later ones with true.
    ready_ = true;
}

// ---- investment type -----------------------------------------------------------------

bool TfrmFutureSingleEntrust::bcInvestTypeValidate()
{
    // SpareFlag1 is the "investment type valid" flag of this chain. It drops first so that each
    // early return leaves it down.
    Valid.SpareFlag1 = false;
    const QString type = bcInvestType->GetValue();
    if (type.isEmpty()) {
        ShowHint(QStringLiteral("请选择[投资类型]。"));
        return false;
    }
    // A hidden or locked account can't be corrected by the user in passing, so it is checked from
    // here. During that check SpareFlag1 is still false, which makes bcFundValidate reset this
    // picker's own validation.
    if ((bcFund->isHidden() || IsLocked(btnLockFund)) && !Valid.AccountValid) {
        if (!Revalidate(bcFund)) {
            // A locked account that fails is unlocked so that the user can choose another. Toggles
            // made by the form itself pass false as the last argument, while those from a lock
            // button's click pass true.
            if (IsLocked(btnLockFund))
                ToggleFieldLock(bcFund, btnLockFund, section_, false);
            return false;
        }
    }
    // Written only after the account check, so a rejected type doesn't replace the one already in
    // Order.
    Order.InvestType = type;
    Valid.SpareFlag1 = true;
    return true;
}

// ---- account -------------------------------------------------------------------------

bool TfrmFutureSingleEntrust::bcFundValidate()
{
    // Drops the account's flag before any check, and has the type judged again when its own flag
    // is down.
    Valid.AccountValid = false;
    if (!Valid.SpareFlag1)
        bcInvestType->ResetValidation();
    const QString fund = bcFund->GetValue();
    if (fund.isEmpty()) {
        ShowHint(QStringLiteral("请选择账户。"));
        return false;
    }
    // The unit is re-checked on each pass while its row is hidden or locked, even if AssetValid is
    // still up, because it has to fit the account now chosen. A locked unit that fails is
    // released.
    if (bcAsset->isHidden() || IsLocked(btnLockAsset)) {
        if (!Revalidate(bcAsset)) {
            if (IsLocked(btnLockAsset))
                ToggleFieldLock(bcAsset, btnLockAsset, section_, false);
            return false;
        }
    }
    // An account without market rights is refused even when its unit passed, since no contract
    // could be ordered with it.
    if (fundMarkets_.isEmpty()) {
        ShowHint(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"));
        return false;
    }
    // The id and type are stored only when all checks have passed. The type is copied here too,
    // because bcInvestTypeValidate may be waiting on this very check and hasn't written it yet.
    Order.FundId = fund.toInt();
    Order.InvestType = bcInvestType->GetValue();
    Valid.AccountValid = true;
    return true;
}

// ---- asset unit ----------------------------------------------------------------------

bool TfrmFutureSingleEntrust::bcAssetValidate()
{
    // Drops the unit's flag and, if the account isn't valid, asks for the account to be judged
    // again.
    Valid.AssetValid = false;
    if (!Valid.AccountValid)
        bcFund->ResetValidation();
    // The account mode only picks the wording of the messages; an empty list, an empty value or an
    // unknown combination is refused in any mode.
    const bool single = accountMode_ == 1;
    const bool others = accountMode_ == 2 || accountMode_ == 3;
    if (bcAsset->Items().isEmpty()) {
        ShowHint(single   ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                 : others ? QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。")
                          : QString());
        return false;
    }
    const QString unit = bcAsset->GetValue();
    if (unit.isEmpty()) {
        ShowHint(single   ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                 : others ? QStringLiteral("请选择单元。")
                          : QString());
        return false;
    }
    Order.AssetId = unit.toInt();
    TMemStoreRef<ICombi> combis("Combi");
    // The order needs a combination as well as a unit. A result of 0 means none was found for the
    // unit; AssetId is then already set, but AssetValid stays down.
    Order.CombiId = combis->GetCombiOfAsset(Order.AssetId);
    if (Order.CombiId == 0) {
        ShowHint(single   ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                 : others ? QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]")
                          : QString());
        return false;
    }
    // A contract accepted under another unit no longer counts, because its usable balance and
    // amounts were loaded for that unit. The contract has to pass again before StockCodeValid
    // returns.
    bcStockCode->ResetValidation();
    Valid.StockCodeValid = false;
    Valid.AssetValid = true;
    return true;
}

// ---- contract ------------------------------------------------------------------------

bool TfrmFutureSingleEntrust::bcStockCodeValidate()
{
    // A result of true doesn't prove a usable contract: when the unit fails below, the method
    // returns true with this flag still down. Callers that go on to use the contract must test
    // Valid.StockCodeValid too, as FillFromQuote does.
    Valid.StockCodeValid = false;
    if (!Valid.AssetValid && !Revalidate(bcAsset))
        return true;  // the unit keeps the focus
    if (!ReadContract(panel_))
        return false;
    const QString inter = bcStockCode->GetInterCode();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(inter);
    // A zero in this slot counts as no price, and the reference price of the futures record takes
    // its place if such a record exists.
    if (PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(inter))
            PriceCache[8] = f->RefPrice;
    }

    TMemStoreRef<IFundInfo> funds("FundInfo");
    // The account must exist and its market list must contain the contract's market. This comes
    // before the channel lookup, which uses the same account and market.
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    if (!fund || !GbkDecode(fund->Markets).contains(Order.MarketNo))
        return false;
    if (!LoadChannelAndHolder())
        return false;

    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* type = types->GetStockType(Order.MarketNo, Order.StockType);
    // The unit comes from the stock type record. The tests run from left to right, so a null
    // record or null text is caught before it is read; these cases and an empty text fall back to
    // 手.
    edtEntrustAmount->SetUnitCaption(type && type->AmountUnit && *type->AmountUnit ? GbkDecode(type->AmountUnit)
                                                                                   : QStringLiteral("手"));
    // Market "7" is priced in points, other markets in the name of the contract's currency.
    if (Order.MarketNo == QLatin1String("7")) {
        priceUnit_ = QStringLiteral("点");
    } else {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(Order.CurrencyNo, priceUnit_);
    }
    edtEntrustPrice->SetUnitCaption(priceUnit_);
    // The frozen part of the price depends on the contract and on PriceCache[5], so it is set anew
    // for each contract.
    edtEntrustPrice->FrozenProp().SetFrozenCount(GetPriceMagnitudeClass(inter, PriceCache[5]));

    // The loads run in this order and the first failure stops the rest, leaving StockCodeValid
    // down.
    if (!LoadFuturesInfo(Order, ready_) || !LoadFutureDepositRatio(Order) ||
        !LoadFutureCanUseBalance(Order, PriceCache[5]) || !LoadFutureCanUseAmount(Order))
        return false;
    // A suspended contract is refused. If it was locked, the lock is released, or the user could
    // not enter another one.
    if (GbkDecode(s->StopFlag) == QLatin1String("1")) {
        ShowHint(QStringLiteral("该合约已停牌，无法继续。"));
        if (IsLocked(btnLockStockCode))
            ToggleFieldLock(bcStockCode, btnLockStockCode, section_, false);
        return false;
    }
    // The choice of letters follows the contract just loaded, so it is set before the letter is
    // judged again.
    SetCloseTypeChoices();
    // A new contract asks for its letter, price and amount to be judged again.
    bcCloseType->ResetValidation();
    edtEntrustPrice->ResetValidation();
    edtEntrustAmount->ResetValidation();
    // A locked side survives a change of contract: "1" selects buy again and "2" sell. With "0"
    // neither button was chosen when the lock was set, and the selection stays as it is.
    if (SideButtonsLocked() && (lockedSide_ == QLatin1String("1") || lockedSide_ == QLatin1String("2")))
        (lockedSide_ == QLatin1String("1") ? rbBuy : rbSale)->setChecked(true);
    if (panel_)
        ShowFutureAccountInfo(Order, panel_);
    // The tick must be stored before the lines below, which take the price edit's step unit and
    // decimals from it. FillFromQuote and FillFromHolding read it again before they fill a price.
    Order.PriceTick = GetFutureTick(inter);
    edtEntrustPrice->ValueEdit()->DifferUnit = Order.PriceTick;
    edtEntrustAmount->ValueEdit()->DifferUnit = Order.BuyUnit;
    edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    // Raised only here, after every check and load has passed.
    Valid.StockCodeValid = true;
    return true;
}

// Looks up shareholder, seat, channel and broker for the account, market and investment type, and
// stops at the first one that is empty. The order of the tests matters for the messages: the seat
// message names the holder and the broker message names the channel, both known to be filled by
// then.
bool TfrmFutureSingleEntrust::LoadChannelAndHolder()
{
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(Order.FundId, Order.MarketNo, Order.InvestType, h);
    if (h.StockholderId.isEmpty()) {
        ShowHint(QStringLiteral("当前账户未设置缺省股东"));
        return false;
    }
    if (h.Seat.isEmpty()) {
        ShowHint(QStringLiteral("当前持仓股东[") + h.StockholderId + QStringLiteral("]需要维护指定席位"));
        return false;
    }
    if (h.ChannelNo.isEmpty()) {
        ShowHint(QStringLiteral("当前账户未设置券商通道"));
        return false;
    }
    if (h.BrokerNo.isEmpty()) {
        ShowHint(QStringLiteral("当前券商通道[") + h.ChannelNo + QStringLiteral("]未设置券商"));
        return false;
    }
    // Order is written only when all four values are present, so a failed lookup doesn't leave it
    // with half of a new set.
    Order.ChannelNo = h.ChannelNo;
    Order.BrokerNo = h.BrokerNo;
    Order.StockholderId = h.StockholderId;
    Order.ReportSeat = h.Seat;
    return true;
}

// ---- locks ---------------------------------------------------------------------------

bool TfrmFutureSingleEntrust::SideButtonsLocked() const
{
    // Disabled buttons alone aren't enough; the lock button must be in its locked state as well,
    // so buttons disabled for another reason don't count as a locked side.
    return !rbBuy->isEnabled() && !rbSale->isEnabled() && IsLocked(btnLockBuySale);
}

// Handles a click on one of the five picker locks and keeps account and unit consistent. Example:
// locking the unit while the account is open locks the unit, then the account, and moves on to the
// contract. Unlocking the account frees a locked unit first.
void TfrmFutureSingleEntrust::ToggleLock(QWidget* Input, QPushButton* Button)
{
    // Taken before any toggle, because ToggleFieldLock changes the state that IsLocked reports.
    const bool locking = !IsLocked(Button);
    // Unlocking the account frees the unit locked with it.
    if (!locking && Input == bcFund && IsLocked(btnLockAsset))
        ToggleFieldLock(bcAsset, btnLockAsset, section_, true);
    // Goes on only after a successful lock. An unlock, or a lock that was refused, neither touches
    // the account nor moves the focus.
    if (!ToggleFieldLock(Input, Button, section_, true) || !locking)
        return;
    // The unit is locked only together with its account.
    if (Input == bcAsset && PickerUsable(bcFund) && !IsLocked(btnLockFund))
        ToggleFieldLock(bcFund, btnLockFund, section_, true);
    // Chooses the input after the one just locked; for the contract that is the selected side, and
    // for the close letter the price. FocusNextField starts its search there.
    QWidget* next = Input == bcInvestType  ? static_cast<QWidget*>(bcFund)
                    : Input == bcFund      ? static_cast<QWidget*>(bcAsset)
                    : Input == bcAsset     ? static_cast<QWidget*>(bcStockCode)
                    : Input == bcStockCode ? static_cast<QWidget*>(rbBuy->isChecked() ? rbBuy : rbSale)
                                           : static_cast<QWidget*>(edtEntrustPrice);
    FocusNextField(next);
}

// Locks or unlocks both side buttons as one. It acts only when the two buttons and the caption
// agree, so a mixed state, such as one disabled button, is left alone.
void TfrmFutureSingleEntrust::btnLockBuySaleClick()
{
    if (rbBuy->isEnabled() && rbSale->isEnabled() && btnLockBuySale->text() == kLock) {
        btnLockBuySale->setText(kUnlock);
        rbBuy->setEnabled(false);
        rbSale->setEnabled(false);
        // Stores the side itself instead of a plain locked mark: "1" for buy, "2" for sell, "0"
        // for neither. The picker locks instead keep "1" under the button's name and the value
        // under the picker's name.
        lockedSide_ = rbBuy->isChecked()    ? QStringLiteral("1")
                      : rbSale->isChecked() ? QStringLiteral("2")
                                            : QStringLiteral("0");
        orders::WriteLockConfig(section_, btnLockBuySale->objectName(), lockedSide_);
        FocusNextField(bcCloseType);
    } else if (!rbBuy->isEnabled() && !rbSale->isEnabled() && btnLockBuySale->text() == kUnlock) {
        btnLockBuySale->setText(kLock);
        rbBuy->setEnabled(true);
        rbSale->setEnabled(true);
        // "0" makes both bcStockCodeValidate and RestoreLockedValues ignore the stored side from
        // now on.
        lockedSide_ = QStringLiteral("0");
        orders::WriteLockConfig(section_, btnLockBuySale->objectName(), lockedSide_);
        rbBuy->setFocus();
    }
}

// Rebuilds the locks from the configuration file in chain order, because a later picker is only
// meaningful once the earlier ones are valid. A stored value that is no longer accepted ends the
// restoring, and the user continues by hand from there.
void TfrmFutureSingleEntrust::RestoreLockedValues()
{
    const IniFile ini(orders::LockConfigFileName());
    const auto locked = [&](const QPushButton* b) {
        // Object names are the keys in the file. Renaming a picker or lock button would lose the
        // values users have stored.
        return ini.readString(section_, b->objectName()) == QLatin1String("1");
    };
    const auto value = [&](const QWidget* w) { return ini.readString(section_, w->objectName()); };
    // Sets the value, validates it and only then locks, so a value that fails isn't locked in.
    const auto restore = [&](TBaseControl* picker, QPushButton* button) {
        picker->SetValue(value(picker));
        if (!Revalidate(picker))
            return false;
        return ToggleFieldLock(picker, button, section_, false);
    };
    // Each step needs the one before it valid; a step whose input is not locked or not shown
    // restores nothing and lets the next one look.
    if (locked(bclockInvestType) && PickerUsable(bcInvestType) && !restore(bcInvestType, bclockInvestType))
        return;
    // Stops unless the type is valid, whether it was restored here or chosen by FormShow. The same
    // test follows for the account and the unit.
    if (!Valid.SpareFlag1)
        return;
    if (locked(btnLockFund) && !bcFund->isHidden() && !restore(bcFund, btnLockFund))
        return;
    if (!Valid.AccountValid)
        return;
    if (locked(btnLockAsset) && !bcAsset->isHidden() && !restore(bcAsset, btnLockAsset))
        return;
    if (!Valid.AssetValid)
        return;
    if (locked(btnLockStockCode) && !bcStockCode->isHidden()) {
        // The contract is stored by its internal code, so it is set through SetInterCode instead
        // of the restore helper and then validated explicitly.
        bcStockCode->SetInterCode(value(bcStockCode));
        bcStockCode->ResetValidation();
        if (!bcStockCode->Validate() || !ToggleFieldLock(bcStockCode, btnLockStockCode, section_, false))
            return;
    }
    // Without a valid contract, or with a stored side other than "1" or "2", the restoring ends
    // here, and the close letter's lock isn't restored either.
    const QString side = ini.readString(section_, btnLockBuySale->objectName(), QStringLiteral("0"));
    if (!Valid.StockCodeValid || (side != QLatin1String("1") && side != QLatin1String("2")) || rbBuy->isHidden())
        return;
    (side == QLatin1String("1") ? rbBuy : rbSale)->setChecked(true);
    // The radio button is chosen first because the click handler reads it. With "2" stored, sell
    // is checked, the handler locks both buttons, sets lockedSide_ to "2" and writes the same
    // value back.
    btnLockBuySaleClick();
    if (locked(btnLockCloseType)) {
        bcCloseType->SetValue(value(bcCloseType));
        ToggleFieldLock(bcCloseType, btnLockCloseType, section_, false);
    }
}

// Presses the lock that belongs to the input with the focus, so the key takes the same path as a
// mouse click. Hidden or disabled lock buttons are passed over.
void TfrmFutureSingleEntrust::LockFocusedField()
{
    QWidget* picker = GetActivePickerControl(this);
    if (!picker)
        return;
    // Both side buttons point to the same lock.
    const struct {
        QWidget* input;
        QPushButton* button;
    } rows[] = {{bcInvestType, bclockInvestType}, {bcFund, btnLockFund},           {bcAsset, btnLockAsset},
                {bcStockCode, btnLockStockCode},  {bcCloseType, btnLockCloseType}, {rbBuy, btnLockBuySale},
                {rbSale, btnLockBuySale}};
    // The focus may sit on an inner combo or edit of a picker, so a row also matches when its
    // input contains the active control.
    for (const auto& r : rows)
        if ((r.input == picker || r.input->isAncestorOf(picker)) && r.button->isVisible() && r.button->isEnabled()) {
            // A side that is already locked has disabled buttons, and the key then does nothing.
            if ((r.input == rbBuy || r.input == rbSale) && !(rbBuy->isVisible() && rbBuy->isEnabled()))
                return;
            r.button->click();
            return;
        }
}

// Clicks the visible lock buttons that are locked. The state is read afresh for each one: freeing
// the account through ToggleLock also frees the unit, so the unit's button, which comes later, is
// then skipped and not locked again.
void TfrmFutureSingleEntrust::UnlockAll()
{
    for (QPushButton* b : {bclockInvestType, btnLockFund, btnLockAsset, btnLockStockCode, btnLockBuySale, btnLockCloseType})
        if (IsLocked(b) && b->isVisible())
            b->click();
    FocusNextField(bcInvestType);
}

// ---- focus and layout ----------------------------------------------------------------

void TfrmFutureSingleEntrust::FocusNextField(QWidget* From)
{
    // Only the checked side button stands in the chain; the place is null when neither is checked.
    QWidget* side = rbBuy->isChecked() ? static_cast<QWidget*>(rbBuy) : rbSale->isChecked() ? rbSale : nullptr;
    QWidget* chain[] = {bcInvestType, bcFund, bcAsset, bcStockCode, side, bcCloseType, edtEntrustPrice};
    // Either side button counts as place 4, even the unchecked one. With buy checked and sell
    // passed in, the search therefore starts at buy.
    int at = -1;
    for (int i = 0; i < 7; ++i)
        if (chain[i] == From || (From == rbBuy || From == rbSale ? i == 4 : false))
            at = i;
    if (at < 0) {
        // A widget outside the chain, such as the amount, takes the focus itself if it is visible
        // and enabled.
        if (From && From->isVisible() && From->isEnabled())
            From->setFocus();
        return;
    }
    FocusFirstUsable(chain, 7, at);
}

// Hides the rows that leave the user no choice. Example: one valid account with one valid unit
// hides both rows; the same account with three units hides only the account; if the account fails
// its check, both stay visible.
void TfrmFutureSingleEntrust::ArrangeLayout()
{
    // The type row goes away only when the type is fixed by parameter and was accepted. A
    // configured type that failed stays visible so that it can be changed.
    const bool hideType = Params.chkInvestType && Valid.SpareFlag1;
    bcInvestType->setVisible(!hideType);
    bclockInvestType->setVisible(!hideType);
    bool fundShown = true, assetShown = true;
    if (bcFund->Items().size() == 1) {
        // The only account is selected and its units are loaded before the test of the unit list
        // below.
        bcFund->SetItemIndex(0);
        bcFundChange();
        // An account without units keeps both rows, so that the unit's message can be read.
        if (!bcAsset->Items().isEmpty() && Revalidate(bcFund)) {
            fundShown = false;
            if (bcAsset->Items().size() == 1) {
                bcAsset->SetItemIndex(0);
                if (Revalidate(bcAsset))
                    assetShown = false;
            }
        }
        if (fundShown)
            assetShown = true;
    } else if (accountMode_ == 1) {
        // With several accounts in this mode the unit isn't offered for choice; bcFundValidate
        // checks the hidden unit together with the account.
        assetShown = false;
    }
    bcFund->setVisible(fundShown);
    btnLockFund->setVisible(fundShown);
    bcAsset->setVisible(assetShown);
    btnLockAsset->setVisible(assetShown);
    // PlaceInputRows puts the price above the amount, so the flag has to say so before
    // SwapPriceAndAmount flips it. Without the reset, a repeated FormShow could start from a wrong
    // flag.
    priceFirst_ = true;
    PlaceInputRows();
    if (Params.bscInputOrder == 1)
        SwapPriceAndAmount();
    FocusNextField(bcInvestType);
}

// Stacks the visible chain rows on the left and puts side, price, amount and deposit on the right.
// With several rows on the left, the right column has x = 270, the side panel at y = 12, the price
// at 12 + 49 + 5 = 66, the amount at 93 and the deposit at 120.
void TfrmFutureSingleEntrust::PlaceInputRows()
{
    constexpr int left = 10, lockGap = 5;
    int y = kTop;
    int visibleLeft = 0;
    for (auto [input, button] : {std::pair<QWidget*, QWidget*>{bcInvestType, bclockInvestType},
                                 {bcFund, btnLockFund},
                                 {bcAsset, btnLockAsset},
                                 {bcStockCode, btnLockStockCode}}) {
        // A hidden row takes no height, so the rows below it close up.
        if (input->isHidden())
            continue;
        ++visibleLeft;
        input->move(left, y);
        button->move(left + input->width() + lockGap, y);
        y += input->height() + kGap;
    }
    // With the contract alone on the left the side panel goes below it.
    const bool stacked = visibleLeft == 1;
    // If only the contract shows, at y = 12 and 22 high, the side panel moves to x = 10, y = 39,
    // and the price follows at 93.
    const int rightX = stacked ? left : left + 260;
    int ry = stacked ? y : kTop;
    pnlEntDir->move(rightX, ry);
    ry += pnlEntDir->height() + kGap;
    for (TBcEdit* e : {edtEntrustPrice, edtEntrustAmount, edtdeposit}) {
        e->move(rightX, ry);
        ry += kRowHeight + kGap;
    }
    // Each call puts its second widget behind its first, so the pairs must run from the front of
    // the chain to its end.
    QWidget::setTabOrder(bcInvestType, bcFund);
    QWidget::setTabOrder(bcFund, bcAsset);
    QWidget::setTabOrder(bcAsset, bcStockCode);
    QWidget::setTabOrder(bcStockCode, rbBuy);
    QWidget::setTabOrder(rbBuy, rbSale);
    QWidget::setTabOrder(rbSale, bcCloseType);
    QWidget::setTabOrder(bcCloseType, edtEntrustPrice);
    QWidget::setTabOrder(edtEntrustPrice, edtEntrustAmount);
    // The arrows lie over the right end of their edit, starting 19 pixels from its edge; being 17
    // wide they leave 2 pixels free. They are separate children of pnlMain, so they have to be
    // moved whenever the edits move.
    udPrice->move(edtEntrustPrice->x() + edtEntrustPrice->width() - 19, edtEntrustPrice->y());
    udAmount->move(edtEntrustAmount->x() + edtEntrustAmount->width() - 19, edtEntrustAmount->y());
    btnMarketPrice->move(edtEntrustPrice->x() + edtEntrustPrice->width() + 19, edtEntrustPrice->y());
    pnlAmount->move(btnMarketPrice->x(), edtEntrustAmount->y());
    // The shares stand at x = 0, 40 and 80. ShowAmountShares recognises the one that stays visible
    // by its x of 0.
    btnAmount_All->move(0, 0);
    btnAmount_2->move(btnAmount_All->width(), 0);
    btnAmount_3->move(2 * btnAmount_All->width(), 0);
}

// Exchanges the two rows and flips priceFirst_, so a second call restores the first state. With
// the price at y = 66 and the amount at 93, the amount moves to 66 and the price to 93.
void TfrmFutureSingleEntrust::SwapPriceAndAmount()
{
    const int priceY = edtEntrustPrice->y();
    edtEntrustPrice->move(edtEntrustPrice->x(), edtEntrustAmount->y());
    edtEntrustAmount->move(edtEntrustAmount->x(), priceY);
    priceFirst_ = !priceFirst_;
    if (priceFirst_) {
        // The tab order follows the screen: whichever edit is now on top comes directly after the
        // close letter.
        QWidget::setTabOrder(bcCloseType, edtEntrustPrice);
        QWidget::setTabOrder(edtEntrustPrice, edtEntrustAmount);
    } else {
        QWidget::setTabOrder(bcCloseType, edtEntrustAmount);
        QWidget::setTabOrder(edtEntrustAmount, edtEntrustPrice);
    }
    // Arrows, market button and share panel follow the edits they serve, with the same offsets as
    // in PlaceInputRows.
    udPrice->move(edtEntrustPrice->x() + edtEntrustPrice->width() - 19, edtEntrustPrice->y());
    udAmount->move(edtEntrustAmount->x() + edtEntrustAmount->width() - 19, edtEntrustAmount->y());
    btnMarketPrice->move(edtEntrustPrice->x() + edtEntrustPrice->width() + 19, edtEntrustPrice->y());
    pnlAmount->move(btnMarketPrice->x(), edtEntrustAmount->y());
}

void TfrmFutureSingleEntrust::sbSetParamClick()
{
    // Kept before the dialog opens, because LoadParams overwrites Params.
    const int order = Params.bscInputOrder;
    TfrmFutureParamMain dialog(nullptr);
    dialog.SetMode(1);
    dialog.exec();
    // Parameters are read again however the dialog was closed.
    LoadParams();
    // Only the question "is it 1" matters: going from 1 to another value or back swaps the rows,
    // while a change between two other values leaves them in place.
    if ((Params.bscInputOrder == 1) != (order == 1))
        SwapPriceAndAmount();
}

// ---- hand-overs ----------------------------------------------------------------------

void TfrmFutureSingleEntrust::SetSide(bool Buy)
{
    (Buy ? rbBuy : rbSale)->setChecked(true);
}

double TfrmFutureSingleEntrust::TypedPrice() const
{
    return edtEntrustPrice->GetAsFloat();
}

// Fills the ticket from a quote row: chain, contract, side, letter, price, then amount. A hidden
// or disabled ticket ignores the row, and any failed step leaves the later inputs as they were.
void TfrmFutureSingleEntrust::FillFromQuote(const RHqEntrData& Row)
{
    if (!isVisible() || !isEnabled())
        return;
    // The contract is judged against account and unit, so these must hold before the code is set.
    if (!Revalidate(bcInvestType) || !Revalidate(bcFund) || !Revalidate(bcAsset))
        return;
    bcStockCode->SetInterCode(Row.vc_inter_code);
    if (!Revalidate(bcStockCode) || !Valid.StockCodeValid)
        return;
    // With chkStock an existing position is closed: a long one by a sell with P, a short one by a
    // buy with P, and the long one goes first if both exist. Otherwise the order opens with K,
    // selling when Row.SellSide is 1 and buying for other values.
    QString letter = QStringLiteral("K");
    if (Params.chkStock && Order.LongAmount > 0) {
        SetSide(false);
        letter = QStringLiteral("P");
    } else if (Params.chkStock && Order.ShortAmount > 0) {
        SetSide(true);
        letter = QStringLiteral("P");
    } else {
        SetSide(Row.SellSide != 1);
    }
    // A locked letter outranks the one chosen above.
    if (!IsLocked(btnLockCloseType))
        bcCloseType->SetValue(letter);
    Revalidate(bcCloseType);
    // Decimals of the new contract are set before its price, so the price isn't entered under an
    // earlier precision.
    edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    edtEntrustPrice->SetAsFloat(Row.en_last_price);
    if (Params.chkStock) {
        // Long goes before short here too, to match the side chosen above. The amount is cut to a
        // whole number, so 3.7 would give 3. Without a position the price stays filled, but amount
        // and focus are left alone.
        const double amount = Order.LongAmount > 0 ? Order.LongAmount : Order.ShortAmount;
        if (amount <= 0)
            return;
        edtEntrustAmount->SetAsInteger(int(std::trunc(amount)));
    } else {
        edtEntrustAmount->SetAsInteger(Params.edtdefaultopenamount);
    }
    edtEntrustAmount->SetFocus();
}

// Fills the ticket to close a holding, using the row's last price and available amount.
// TakeHoldingChain must succeed first, since the price precision below depends on the contract in
// Order.
void TfrmFutureSingleEntrust::FillFromHolding(const RStockHoldData& Row)
{
    if (!isVisible() || !isEnabled())
        return;
    if (!TakeHoldingChain(Row))
        return;
    // The closing side is opposite to the position: flag "1" gives a sell and "2" a buy. Any other
    // flag leaves the side as it is.
    if (Row.c_position_flag == QLatin1String("1"))
        SetSide(false);
    else if (Row.c_position_flag == QLatin1String("2"))
        SetSide(true);
    if (!IsLocked(btnLockCloseType))
        bcCloseType->SetValue(QStringLiteral("P"));
    Revalidate(bcCloseType);
    edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    edtEntrustPrice->SetAsFloat(Row.en_last_price);
    edtEntrustAmount->SetAsInteger(Row.l_available_amount);
    edtEntrustAmount->SetFocus();
}

void TfrmFutureSingleEntrust::ApplyAmountLabel(QLabel* Label)
{
    // An empty name means that no contract has been taken in yet, and a click on an amount label
    // is then ignored.
    if (!Order.StockName.isEmpty())
        TakeAmountLabel(Label, edtEntrustAmount);
}

void TfrmFutureSingleEntrust::ApplyPriceLabel(QLabel* Label)
{
    TakePriceLabel(Label, edtEntrustPrice);
}

// Chooses the key pad's layout each time the amount edit gets the focus, so changed parameters
// take effect at the next entry.
void TfrmFutureSingleEntrust::SetupAmountKeyPad()
{
    if ((Params.edtAmount1 != 0 || Params.edtAmount2 != 0) && Params.chkKeyboard) {
        // A key sends its own caption unless a separate value is given, as for back, clear and OK.
        const auto key = [](const QString& caption, const QString& value = QString()) {
            return TKeyPadKey{caption, value.isEmpty() ? caption : value};
        };
        // One configured amount is enough for the custom pad, and the other falls back to 10 or
        // 15. With 500 and 0 the two keys read 500 and 15. Captions are cut to four characters.
        const QString first = Params.edtAmount1 ? QString::number(Params.edtAmount1).left(4) : QStringLiteral("10");
        const QString second = Params.edtAmount2 ? QString::number(Params.edtAmount2).left(4) : QStringLiteral("15");
        kwkyAmount->SetKeyPadKind(TKeyPadKind::kpkCustom);
        // Fifteen keys at four per line: the digits with back and clear fill three lines, and the
        // two amounts with OK fill the last. The order of LoadKeys decides the places.
        kwkyAmount->SetKeyNumPerLine(4);
        kwkyAmount->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                              key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                              key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                              key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("0")), key(first),
                              key(second), key(QStringLiteral("OK"), keypad::kOk)});
    } else {
        kwkyAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
    }
    // Without chkKeyboard the pad is bound to no edit.
    kwkyAmount->SetEdit(Params.chkKeyboard ? edtEntrustAmount : nullptr);
}

// Opens or closes the share buttons; the panel is 120 pixels wide when open and 40 when closed.
void TfrmFutureSingleEntrust::ShowAmountShares(bool All)
{
    // Closed, only the share at the left edge shows.
    for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3})
        b->setVisible(All || b->x() == 0);
    pnlAmount->resize((All ? 3 : 1) * btnAmount_All->width(), pnlAmount->height());
    // Open, the panel may reach over neighbouring widgets, so it is brought to the front.
    if (All)
        pnlAmount->raise();
}

bool TfrmFutureSingleEntrust::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        // Entering any share button opens the panel. Entering pnlMain closes it, but only if it is
        // wider than one button, so nothing is redone while it is closed.
        if (watched == btnAmount_All || watched == btnAmount_2 || watched == btnAmount_3)
            ShowAmountShares(true);
        else if (watched == pnlMain && pnlAmount->width() > btnAmount_All->width())
            ShowAmountShares(false);
    }
    // The key pads: bound while their edit has the focus and full mouse operation is on.
    if (watched == edtEntrustPrice->ValueEdit() || watched == edtEntrustAmount->ValueEdit()) {
        const bool price = watched == edtEntrustPrice->ValueEdit();
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            // PageUp and plus step up, PageDown and minus step down. The event is consumed, so the
            // sign isn't typed into the edit.
            const int step = k == Qt::Key_PageUp || k == Qt::Key_Plus      ? 1
                             : k == Qt::Key_PageDown || k == Qt::Key_Minus ? -1
                                                                           : 0;
            if (step != 0) {
                price ? StepPrice(step) : StepAmount(step);
                return true;
            }
            // On the price, "/" presses the market button. On the amount it presses the first
            // visible share, which is the one at the left edge while the panel is closed.
            if (k == Qt::Key_Slash) {
                if (price) {
                    btnMarketPrice->click();
                } else {
                    for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3})
                        if (b->isVisible()) {
                            b->click();
                            break;
                        }
                }
                return true;
            }
        }
        // Gaining the focus binds the pad. Losing it unbinds the pad only when the pad isn't
        // visible, so an open pad keeps its edit while it is being used.
        if (event->type() == QEvent::FocusIn) {
            if (price)
                kwkyPrice->SetEdit(Params.chkKeyboard ? edtEntrustPrice : nullptr);
            else
                SetupAmountKeyPad();
        } else if (event->type() == QEvent::FocusOut && !(price ? kwkyPrice : kwkyAmount)->isVisible()) {
            (price ? kwkyPrice : kwkyAmount)->SetEdit(nullptr);
        }
        // Returns here so that price and amount events don't reach the lock keys below.
        return TKwForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Slash) {
            QPushButton* button = nullptr;
            if (watched == bcInvestType->Combo())
                button = bclockInvestType;
            else if (watched == bcFund->Combo())
                button = btnLockFund;
            else if (watched == bcAsset->Combo())
                button = btnLockAsset;
            else if (watched == bcCloseType->Combo())
                button = btnLockCloseType;
            else if (watched == bcStockCode->CodeEdit())
                button = btnLockStockCode;
            // Uses the button's own click, so the key follows the same path as the mouse, and Qt
            // ignores it when the button is disabled.
            if (button) {
                button->click();
                return true;
            }
        }
        // B and S work while a side button has the focus. Locked side buttons are disabled and
        // can't hold it, so these keys don't change a locked side.
        if ((watched == rbBuy || watched == rbSale) && (key->key() == Qt::Key_B || key->key() == Qt::Key_S)) {
            SetSide(key->key() == Qt::Key_B);
            FocusNextField(bcCloseType);
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

// Creates the ticket for callers that need only this function; Owner is handed on to the base
// form.
TfrmFutureSingleEntrust* CreateNormalEntryPane(QWidget* Owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode)
{
    return new TfrmFutureSingleEntrust(Owner, Panel, Quotes, Mode);
}

}  // namespace futures
