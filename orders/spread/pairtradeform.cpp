// The pair ticket's controls, its first display, the pair from the board and the send.
#include "orders/spread/pairtrade.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/desk/entryformbase.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/combi/frmspreadtradeparam.h"
#include "orders/spread/fqcombisend.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orders {

namespace {

// The account picker and both contract boxes take their market limit from this one list, so a
// market added here reaches all three.
const QString kFuturesMarkets = QStringLiteral("3,4,7,9");
constexpr int kRowHeight = 27;

using entryform::kLock;
using entryform::kUnlock;
using futures::singleentrust::Guarded;
using futures::singleentrust::Revalidate;
using futures::singleentrust::Validating;

// Items are written "code|name", and this keeps the part before the first bar: "K|开仓" gives "K".
// Text without a bar comes back whole, and an empty item gives an empty code.
QString CodeOf(const QString& Item)
{
    return Item.section(QLatin1Char('|'), 0, 0);
}

// The button starts with the kLock caption and takes no focus, so clicking it does not pull the
// cursor out of the field being filled in.
QPushButton* LockButton(QWidget* Parent, const char* Name)
{
    auto* b = new QPushButton(kLock, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(40);
    return b;
}

}  // namespace

// Controls must exist before BindEvents touches them, and the settings must be loaded before
// FixedInvestType is tested. The account, side and open/close defaults wait for FirstShow; the
// contracts arrive through LoadSpreadPair, and btnYesClick sends the pair.
TfrmPairTrade::TfrmPairTrade(QWidget* Owner, TfrmMainEntrustQuery* EntrustPane, TfrmSpreadFutureHQQuery* FuturesBoard)
    : TKwForm(Owner), entrustPane_(EntrustPane), board_(FuturesBoard)
{
    setupUi();
    BindEvents();
    accountMode_ = GetCompanyAccountMode();
    prices_.Load();
    // The refreshed list is cut down to the types whose code is a, b or c. It stays empty if none
    // match, and then no type is selected below.
    bcInvestType->RefreshItems();
    QStringList types;
    for (const QString& i : bcInvestType->Items())
        if (QStringLiteral("a,b,c").split(QLatin1Char(',')).contains(CodeOf(i)))
            types << i;
    bcInvestType->SetItems(types);
    bcCloseType->SetItems({QStringLiteral("K|开仓"), QStringLiteral("P|平仓")});
    // A fixed type comes from the settings and may hide rows; otherwise the first remaining type
    // is chosen. The change handler is called before the check in both cases, because the check
    // has to see the state that belongs to the new type.
    if (prices_.FixedInvestType) {
        ArrangeFixedType();
    } else if (!types.isEmpty()) {
        bcInvestType->SetItemIndex(0);
        bcInvestTypeChange();
        Revalidate(bcInvestType);
    }
}

// Only widgets and layouts are made here. The handlers are bound afterwards, so the starting
// values set in this method run none of the form's change or validation code.
void TfrmPairTrade::setupUi()
{
    setObjectName(QStringLiteral("frmPairTrade"));
    SetCaption(QStringLiteral("两腿交易"));
    QWidget* c = Client();
    auto* outer = new QVBoxLayout(c);
    // The pointer is taken by reference, so the call fills the form's own member. An empty unit
    // hides the unit label.
    const auto edit = [](QWidget* parent, TBcEdit*& e, const char* name, const QString& caption, const QString& unit,
                         const QString& value) {
        e = new TBcEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(!unit.isEmpty());
        e->SetUnitCaption(unit);
        e->SetValue(value);
        e->setMinimumSize(200, 21);
    };
    // The fields a fixed investment type hides: each a row of its own, so that the rows
    // below close up by one row height.
    pnltop1 = new QWidget(c);
    pnltop1->setObjectName(QStringLiteral("pnltop1"));
    auto* top = new QVBoxLayout(pnltop1);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Puts a field and its optional lock button into a row of fixed height and returns the row, so
    // that the caller can keep it for hiding. Both widgets get the row as their parent, which
    // makes them disappear with it.
    const auto row = [&](const char* name, QWidget* field, QPushButton* lock) {
        auto* r = new QWidget(pnltop1);
        r->setObjectName(QString::fromLatin1(name));
        r->setFixedHeight(kRowHeight);
        auto* h = new QHBoxLayout(r);
        h->setContentsMargins(0, 0, 0, 0);
        field->setParent(r);
        h->addWidget(field, 1);
        if (lock) {
            lock->setParent(r);
            h->addWidget(lock);
        }
        top->addWidget(r);
        return r;
    };
    bcInvestType = new TBcDictionary(pnltop1);
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bclockInvestType = LockButton(pnltop1, "bclockInvestType");
    // This row, like the account and unit rows below, is kept in a member because ArrangeFixedType
    // hides it, and FirstShow and btnNoClick ask whether the account and unit rows are hidden.
    rowInvestType_ = row("pnlInvestType", bcInvestType, bclockInvestType);
    bcFund = new TBcFund(pnltop1);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    bcFund->MarketLimit = kFuturesMarkets;
    btnLockFund = LockButton(pnltop1, "btnLockFund");
    rowFund_ = row("pnlFund", bcFund, btnLockFund);
    bcAsset = new TBcAsset(pnltop1);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    btnLockAsset = LockButton(pnltop1, "btnLockAsset");
    rowAsset_ = row("pnlAsset", bcAsset, btnLockAsset);
    edit(pnltop1, edtoptamout, "edtoptamout", QStringLiteral("操作份数"), QStringLiteral("份"), QStringLiteral("1"));
    btnoptamout = LockButton(pnltop1, "btnoptamout");
    row("pnlCopies", edtoptamout, btnoptamout);
    // The two radio buttons share this parent, which makes them exclude each other: checking one
    // clears the other.
    auto* sides = new QWidget(pnltop1);
    auto* sidesRow = new QHBoxLayout(sides);
    sidesRow->setContentsMargins(60, 0, 0, 0);
    rbBuy = new QRadioButton(QStringLiteral("买[B]"), sides);
    rbBuy->setObjectName(QStringLiteral("rbBuy"));
    rbSale = new QRadioButton(QStringLiteral("卖[S]"), sides);
    rbSale->setObjectName(QStringLiteral("rbSale"));
    sidesRow->addWidget(rbBuy);
    sidesRow->addWidget(rbSale);
    sidesRow->addStretch();
    btnLockBuySale = LockButton(pnltop1, "btnLockBuySale");
    row("pnlSide", sides, btnLockBuySale);
    bcCloseType = new TBaseControl(pnltop1);
    bcCloseType->setObjectName(QStringLiteral("bcCloseType"));
    bcCloseType->SetCaption(QStringLiteral("开    平"));
    btnLockCloseType = LockButton(pnltop1, "btnLockCloseType");
    row("pnlCloseType", bcCloseType, btnLockCloseType);

    // Builds one leg's box and fills the members passed by reference. Both legs go through the
    // same code, so a change to the layout or a default applies to both.
    const auto leg = [&](TBcStockCode*& code, const char* codeName, TBcEdit*& price, const char* priceName,
                         QSpinBox*& arrows, const char* arrowsName, TBcEdit*& amount, const char* amountName,
                         QPushButton*& market, const char* marketName, const QString& group) {
        auto* box = new QGroupBox(group, c);
        auto* v = new QVBoxLayout(box);
        code = new TBcStockCode(box);
        code->setObjectName(QString::fromLatin1(codeName));
        code->SetCaptionCode(QStringLiteral("合约代码"));
        code->SetCaptionName(QStringLiteral("合约名称"));
        code->SetMarketLimit(kFuturesMarkets);
        // The contract cannot be typed in; LoadSpreadPair sets it from the chosen pair.
        code->setEnabled(false);
        edit(box, price, priceName, QStringLiteral("委托价格"), QStringLiteral("元"), QStringLiteral("0.00"));
        arrows = new TKwUpDown(box);
        arrows->setObjectName(QString::fromLatin1(arrowsName));
        arrows->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        arrows->setFocusPolicy(Qt::NoFocus);
        arrows->setFixedSize(17, 21);
        // The arrows hold no price. They rest at 0 and can move only to 1 or -1, which the handler
        // in BindEvents reads as one step up or down before putting them back to 0.
        arrows->setRange(-1, 1);
        arrows->setValue(0);
        auto* priceRow = new QHBoxLayout;
        priceRow->addWidget(price, 1);
        priceRow->addWidget(arrows);
        edit(box, amount, amountName, QStringLiteral("委托数量"), QStringLiteral("手"), QStringLiteral("0"));
        market = new QPushButton(QStringLiteral("市价"), box);
        market->setObjectName(QString::fromLatin1(marketName));
        market->setFocusPolicy(Qt::NoFocus);
        v->addWidget(code);
        v->addLayout(priceRow);
        v->addWidget(amount);
        v->addWidget(market);
        return box;
    };
    QGroupBox* first = leg(bcStockCode, "bcStockCode", edtEntrustPrice, "edtEntrustPrice", udPrice, "udPrice",
                           edtEntrustAmount, "edtEntrustAmount", btnMarketPrice, "btnMarketPrice", QStringLiteral("第一腿"));
    QGroupBox* second = leg(BcStockCode2, "BcStockCode2", edtEntrustPrice2, "edtEntrustPrice2", udPrice2, "udPrice2",
                            edtEntrustAmount2, "edtEntrustAmount2", btnMarketPrice2, "btnMarketPrice2",
                            QStringLiteral("第二腿"));
    // The amounts follow the copies.
    edtEntrustAmount->SetReadOnly(true);
    edtEntrustAmount2->SetReadOnly(true);
    edit(c, bcenablebalance, "bcenablebalance", QStringLiteral("可用保证金"), QStringLiteral("元"), QStringLiteral("0"));
    edit(c, edtcanuseamount, "edtcanuseamount", QStringLiteral("可用份数"), QStringLiteral("份"), QStringLiteral("0"));
    edit(c, edtcanusebalance, "edtcanusebalance", QStringLiteral("占用保证金"), QStringLiteral("元"), QStringLiteral("0"));
    for (TBcEdit* e : {bcenablebalance, edtcanuseamount, edtcanusebalance})
        e->SetReadOnly(true);
    SpeedButton1 = new QPushButton(QStringLiteral("参数定制"), c);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    btnYes = new TKwBitBtn(QStringLiteral("确定"), c);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), c);
    btnNo->setObjectName(QStringLiteral("btnNo"));

    auto* legs = new QHBoxLayout;
    legs->addWidget(first);
    legs->addWidget(second);
    auto* figures = new QVBoxLayout;
    figures->addWidget(bcenablebalance);
    figures->addWidget(edtcanuseamount);
    figures->addWidget(edtcanusebalance);
    figures->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addWidget(pnltop1, 0, Qt::AlignTop);
    upper->addLayout(figures);
    outer->addLayout(upper);
    outer->addLayout(legs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    outer->addLayout(buttons);
    outer->addStretch();
    // Keyboard order: the pickers, the copies, the side, open/close and the prices.
    QWidget* order[] = {bcInvestType, bcFund,      bcAsset,         edtoptamout,      rbBuy,  rbSale,
                        bcCloseType,  bcStockCode, edtEntrustPrice, edtEntrustPrice2, btnYes, btnNo};
    // Qt builds the tab chain pair by pair, so the calls must run from the front of the array to
    // its end.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Two kinds of handler are bound: OnChange mostly withdraws an earlier pass by clearing flags in
// valid_, while OnValidate runs the field's check and returns its result. A new input needs both,
// or an old pass could outlive the value it was given for.
void TfrmPairTrade::BindEvents()
{
    bcInvestType->OnChange = Guarded([this] { bcInvestTypeChange(); });
    bcInvestType->OnValidate = Validating([this] { return bcInvestTypeValidate(); });
    bcFund->OnChange = Guarded([this] { bcFundChange(); });
    bcFund->OnValidate = Validating([this] { return bcFundValidate(); });
    // A different unit also makes the checked copies out of date, so their flag is cleared and the
    // copies field must be checked again.
    bcAsset->OnChange = Guarded([this] {
        valid_.AssetValid = false;
        valid_.SpareFlag3 = false;
        edtoptamout->ResetValidation();
    });
    bcAsset->OnValidate = Validating([this] { return bcAssetValidate(); });
    bcStockCode->OnValidate = Validating([this] { return ContractValidate(0); });
    BcStockCode2->OnValidate = Validating([this] { return ContractValidate(1); });
    // Switching between open and close puts both legs back on the quotes, even if a price had been
    // typed, and the direction has to be checked again.
    bcCloseType->OnChange = Guarded([this] {
        valid_.DirectionValid = false;
        followQuote_[0] = followQuote_[1] = true;
    });
    bcCloseType->OnValidate = Validating([this] { return bcCloseTypeValidate(); });
    // Despite its name, SpareFlag3 in valid_ records that the copies have passed their check;
    // LoadSpreadPair reads it in that sense.
    edtoptamout->OnChange = Guarded([this] { valid_.SpareFlag3 = false; });
    edtoptamout->OnValidate = Validating([this] { return CopiesValidate(); });
    edtEntrustPrice->OnValidate = Validating([this] { return PriceValidate(0); });
    edtEntrustPrice2->OnValidate = Validating([this] { return PriceValidate(1); });
    for (int leg = 0; leg < 2; ++leg) {
        TBcEdit* price = leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
        // The leg number is captured by value because the handler outlives the loop. Either price
        // leads to a recalculation, but only the first leg's price clears PriceTypeValid.
        price->OnChange = Guarded([this, leg] {
            if (leg == 0)
                valid_.PriceTypeValid = false;
            Recalc();
        });
        // Typing a price stops the leg following the quotes.
        connect(price->ValueEdit(), &QLineEdit::textEdited, this, [this, leg] { followQuote_[leg] = false; });
        QSpinBox* arrows = leg == 0 ? udPrice : udPrice2;
        // The step is read first, then the arrows return to 0 with their signals blocked;
        // unblocked, that reset would call this handler again. Pressing up moves 0 to 1, so step
        // is 1, the arrows go back to 0 and StepPrice gets 1. Without the return to 0, a second
        // press upwards would meet the limit of the range and do nothing.
        connect(arrows, &QSpinBox::valueChanged, this, Guarded([this, arrows, leg] {
                    const int step = arrows->value();
                    const QSignalBlocker still(arrows);
                    arrows->setValue(0);
                    if (step != 0)
                        StepPrice(leg, step);
                }));
        price->ValueEdit()->installEventFilter(this);
    }
    // Each lock button is paired with the single input it locks. The side is missing from the
    // table because its lock covers two radio buttons and has its own handler.
    const struct {
        QPushButton* button;
        QWidget* input;
    } locks[] = {{bclockInvestType, bcInvestType},
                 {btnLockFund, bcFund},
                 {btnLockAsset, bcAsset},
                 {btnoptamout, edtoptamout},
                 {btnLockCloseType, bcCloseType}};
    // The button and input pointers are copied into the handler, since l refers to a local table
    // that is gone when the click comes.
    for (const auto& l : locks)
        connect(l.button, &QPushButton::clicked, this,
                Guarded([this, button = l.button, input = l.input] { ToggleLock(input, button); }));
    connect(btnLockBuySale, &QPushButton::clicked, this, Guarded([this] { btnLockBuySaleClick(); }));
    // clicked is used because setChecked does not emit it: SideClicked runs for the user's choice,
    // not when FirstShow or LoadSpreadPair sets the side.
    connect(rbBuy, &QRadioButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(rbSale, &QRadioButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(btnMarketPrice, &QPushButton::clicked, this, Guarded([this] { btnMarketPriceClick(0); }));
    connect(btnMarketPrice2, &QPushButton::clicked, this, Guarded([this] { btnMarketPriceClick(1); }));
    connect(btnYes, &QPushButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // The casts give the list one element type. These widgets, with the price editors above, send
    // their events through the form's event filter.
    for (QWidget* w : {static_cast<QWidget*>(bcInvestType->Combo()), static_cast<QWidget*>(bcFund->Combo()),
                       static_cast<QWidget*>(bcAsset->Combo()), static_cast<QWidget*>(rbBuy), static_cast<QWidget*>(rbSale)})
        w->installEventFilter(this);
}

// A fixed investment type hides its picker; a single account and then a single unit are
// chosen and hidden as well, and the rows below close up.
void TfrmPairTrade::ArrangeFixedType()
{
    // The type is applied and checked first, because the number of accounts is tested only after
    // that.
    bcInvestType->SetValue(prices_.InvestType);
    bcInvestTypeChange();
    Revalidate(bcInvestType);
    rowInvestType_->hide();
    // With no account or several, the user still has to see the picker, so the account and unit
    // rows both stay. With one account and three units, the type and account rows go and the unit
    // row remains; the rows below then move up by 2 x 27 = 54 pixels.
    if (bcFund->Items().size() != 1)
        return;
    bcFund->SetItemIndex(0);
    bcFundChange();
    Revalidate(bcFund);
    rowFund_->hide();
    if (bcAsset->Items().size() != 1)
        return;
    bcAsset->SetItemIndex(0);
    Revalidate(bcAsset);
    rowAsset_->hide();
}

// The defaults are applied on the first display only. If FirstShow throws, shown_ is set here, so
// the message is shown once and the next display does not try again.
void TfrmPairTrade::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (!shown_) {
        try {
            FirstShow();
        } catch (const std::exception& x) {
            shown_ = true;
            ShowMessageBox(QString::fromUtf8(x.what()), QStringLiteral("提示"));
        }
    }
}

void TfrmPairTrade::FirstShow()
{
    // isHidden tells whether the row itself was hidden, whatever the state of its parents; a
    // hidden row was already filled and checked by ArrangeFixedType.
    if (!rowFund_->isHidden()) {
        if (!bcFund->Items().isEmpty()) {
            // An account that is already chosen is kept and only checked again; the first one is
            // taken only when the field is empty.
            if (bcFund->GetValue().isEmpty()) {
                bcFund->SetItemIndex(0);
                bcFundChange();
            }
            Revalidate(bcFund);
        } else {
            bcFund->SetFocus();
        }
    }
    if (!rowAsset_->isHidden() && !bcAsset->Items().isEmpty()) {
        if (bcAsset->GetValue().isEmpty())
            bcAsset->SetItemIndex(0);
        Revalidate(bcAsset);
    }
    // The form ends up with buy selected, as the second call clears the first. Neither call emits
    // clicked, so SideClicked does not run.
    rbSale->setChecked(true);
    rbBuy->setChecked(true);
    // Index 0 is "K", open, by the order of the list set in the constructor.
    bcCloseType->SetItemIndex(0);
    switched_.StockCodeValid = true;
    switched_.SpareFlag3 = true;
    // Locks are restored after the defaults above, so the defaults cannot overwrite anything
    // restored. The contract boxes are disabled after that, which leaves them closed to typing
    // whatever the restore did.
    RestoreLocks();
    FocusFirstField();
    bcStockCode->setEnabled(false);
    BcStockCode2->setEnabled(false);
    shown_ = true;
}

// Takes over a pair from the board: quotes and ratios first, then contracts, side, prices and
// copies, each checked in turn. The focus ends on the first field that fails, or on the confirm
// button if all pass. Any typed price loses its hold, as both legs follow the quotes again.
void TfrmPairTrade::LoadSpreadPair(const RMultiHqEntrData& Pair)
{
    followQuote_[0] = followQuote_[1] = true;
    // The values are assigned by position: last, buy, sale, upper limit, lower limit. Reordering
    // the members of TPairQuote would silently mix up the prices.
    quotes_[0] = {Pair.LastPrice1, Pair.BuyPrice1, Pair.SalePrice1, Pair.UpLimitPrice1, Pair.DownLimitPrice1};
    quotes_[1] = {Pair.LastPrice2, Pair.BuyPrice2, Pair.SalePrice2, Pair.UpLimitPrice2, Pair.DownLimitPrice2};
    ratios_[0] = Pair.Amount1;
    ratios_[1] = Pair.Amount2;
    legs_[0].LastPrice = Pair.LastPrice1;
    legs_[1].LastPrice = Pair.LastPrice2;
    // The copies switch is off while contracts and open/close change, when the two legs may not
    // belong together yet. Its former value is saved and put back before the prices are checked.
    const bool copiesOn = switched_.SpareFlag3;
    switched_.SpareFlag3 = false;
    // The earlier pass must be read before the new contracts are set and checked, since those
    // steps may clear it. It decides at the end whether the copies need another check.
    const bool copiesPassed = valid_.SpareFlag3 && AmountsFollowCopies();
    switched_.StockCodeValid = true;
    bcStockCode->SetInterCode(Pair.InterCode1);
    const bool firstOk = Revalidate(bcStockCode);
    BcStockCode2->SetInterCode(Pair.InterCode2);
    const bool secondOk = Revalidate(BcStockCode2);
    // "X" selects sell and "V" buy; any other direction leaves side and open/close alone, as does
    // a disabled buy button. With "X" and open/close unlocked, the ticket becomes a sale that
    // opens, "K". A locked open/close keeps its value.
    if (rbBuy->isEnabled() && (Pair.Direction == QLatin1String("X") || Pair.Direction == QLatin1String("V"))) {
        (Pair.Direction == QLatin1String("X") ? rbSale : rbBuy)->setChecked(true);
        if (!IsLocked(btnLockCloseType))
            bcCloseType->SetValue(QStringLiteral("K"));
    }
    // Both legs are priced afresh from the pair's quotes, limit first.
    for (int leg = 0; leg < 2; ++leg)
        if (MarketMode(leg))
            btnMarketPriceClick(leg);
    // Open/close may hold the same value as before although the contracts or the side are new, so
    // the old result is dropped to make the check run again.
    bcCloseType->ResetValidation();
    // The checks form a chain: a failed contract makes closeOk false, and then neither price is
    // checked. Focus is moved only after the switch has been restored.
    const bool closeOk = firstOk && secondOk && Revalidate(bcCloseType);
    switched_.SpareFlag3 = copiesOn;
    const bool firstPrice = closeOk && Revalidate(edtEntrustPrice);
    const bool secondPrice = firstPrice && Revalidate(edtEntrustPrice2);
    if (!firstOk)
        return FocusField(bcStockCode);
    if (!secondOk)
        return FocusField(BcStockCode2);
    if (!closeOk)
        return bcCloseType->SetFocus();
    if (!firstPrice)
        return edtEntrustPrice->SetFocus();
    if (!secondPrice)
        return edtEntrustPrice2->SetFocus();
    // Copies that had passed before, and whose amounts still fit after loading, are not checked
    // again. Otherwise the old result is dropped and the field gets the focus if the new check
    // fails.
    if (copiesPassed && AmountsFollowCopies())
        return btnYes->setFocus();
    edtoptamout->ResetValidation();
    if (Revalidate(edtoptamout))
        btnYes->setFocus();
    else
        edtoptamout->SetFocus();
}

// Checks the pair, asks for confirmation if that is switched on, sends both orders together and
// resets the ticket on success. A refusal or a cancelled confirmation returns with the input
// unchanged, so the user can correct it and press again.
void TfrmPairTrade::btnYesClick()
{
    if (sending_ || legs_[0].InterCode.isEmpty() || legs_[1].InterCode.isEmpty())
        return;
    // A press without the fields left (a key, a program) still passes their checks first.
    if (!bcCloseType->Validate() || !edtoptamout->Validate() || !edtEntrustPrice->Validate() ||
        !edtEntrustPrice2->Validate())
        return;
    // The price type follows the leg's mode at the moment of sending: "1" for market, "2" for
    // limit. The orders below copy it from the leg.
    for (int leg = 0; leg < 2; ++leg)
        legs_[leg].PriceType = MarketMode(leg) ? QStringLiteral("1") : QStringLiteral("2");
    // Both legs' figures are taken once, after the fields have passed, so the tests, the
    // confirmation and the orders use the same amounts.
    const TPairLegFigures a = Figures(0), b = Figures(1);
    const QString first = legs_[0].EntrustDirection;
    const auto refuse = [](const QString& Text) { ShowMessageBox(Text, QStringLiteral("提示")); };
    if (a.Amount < 0 || b.Amount < 0)
        return refuse(QStringLiteral("委托数量必须大于零"));
    if (!a.MarketMode && a.Price < 0)
        return refuse(QStringLiteral("第一腿限价价格必须大于零"));
    if (!b.MarketMode && b.Price < 0)
        return refuse(QStringLiteral("第二腿限价价格必须大于零"));
    // Opening needs margin for the pair as a whole, and a deposit exactly equal to it is enough.
    // Closing needs positions instead.
    if (bcCloseType->GetValue() == QLatin1String("K")) {
        if (legs_[0].UsableDeposit < PairMargin(a, b))
            return refuse(QStringLiteral("保证金不足"));
    } else if (first == QLatin1String("Y")) {
        // The legs run in opposite directions, so with "Y" on the first leg it is tested against
        // its short position and the second against its long one; the other branch swaps them. An
        // amount of 3 with 2 closable is refused, while 2 passes.
        if (a.Amount > a.ShortClosable)
            return refuse(QStringLiteral("第一腿空头可平数量不足"));
        if (b.Amount > b.LongClosable)
            return refuse(QStringLiteral("第二腿多头可平数量不足"));
    } else {
        if (a.Amount > a.LongClosable)
            return refuse(QStringLiteral("第一腿多头可平数量不足"));
        if (b.Amount > b.ShortClosable)
            return refuse(QStringLiteral("第二腿空头可平数量不足"));
    }
    if (a.MarketMode && legs_[0].MarketOrderFlag != QLatin1String("1"))
        return refuse(QStringLiteral("第一腿合约不支持市价价格类型"));
    if (b.MarketMode && legs_[1].MarketOrderFlag != QLatin1String("1"))
        return refuse(QStringLiteral("第二腿合约不支持市价价格类型"));
    // From here on a second press is turned away at the top of the method, even while a dialog is
    // open. Done clears the flag on each way out, including a cancel or an exception, so the
    // button cannot stay blocked.
    sending_ = true;
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{sending_};
    QString operatorText, mac, ip;
    GetOperatorNo(operatorText);
    GetMac(mac);
    GetIP(ip);
    // This list stays empty, as the pair consists of futures only, but the shared send call
    // expects it.
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> stock;
    std::vector<std::unique_ptr<TFUTURE_ENTRUST>> orders;
    QHash<QString, QString> names;
    std::vector<TConfirmRecord> confirms;
    for (int leg = 0; leg < 2; ++leg) {
        TFutureEntrust& o = legs_[leg];
        // The ratio is loaded into the leg itself before the order reads it for the deposit and
        // the balance.
        futures::LoadFutureDepositRatio(o);
        const TPairLegFigures f = leg == 0 ? a : b;
        auto e = std::make_unique<TFUTURE_ENTRUST>();
        // Account, unit, combination and investment type come from the first leg for both orders,
        // so the pair cannot be split between accounts. The contract fields below come from each
        // leg.
        e->l_fund_id = legs_[0].FundId;
        e->l_asset_id = legs_[0].AssetId;
        e->l_basecombi_id = legs_[0].CombiId;
        e->c_invest_type = legs_[0].InvestType;
        e->c_market_no = o.MarketNo;
        e->vc_stockholder_id = o.StockholderId;
        e->vc_report_seat = o.ReportSeat;
        e->vc_report_code = o.ReportCode;
        e->vc_inter_code = o.InterCode;
        e->l_operator_no = operatorText.toInt();
        e->c_entrust_direction = o.EntrustDirection;
        e->c_price_type = o.PriceType;
        e->en_entrust_price = (leg == 0 ? edtEntrustPrice : edtEntrustPrice2)->GetAsFloat();
        e->en_future_deposit = o.DepositRatio;
        e->l_entrust_amount = f.Amount;
        // This is the margin, not the full contract value: 2 lots at 4000 with multiplier 300 and
        // ratio 0.1 give 2 x 4000 x 300 x 0.1 = 240000.
        e->en_future_balance = f.Amount * e->en_entrust_price * o.Multiplier * o.DepositRatio;
        e->c_launch_flag = QStringLiteral("D");
        e->vc_mac = mac;
        e->vc_ip_address = ip;
        e->judgerisk = 1;
        e->c_close_type = QStringLiteral("0");
        // The key is market and report code joined by a bar, because a code alone need not be
        // unique across markets.
        names.insert(o.MarketNo + QLatin1Char('|') + o.ReportCode, o.StockName);
        TConfirmRecord k;
        k.Future = true;
        k.Market = o.MarketNo;
        k.Direction = o.EntrustDirection;
        k.DirectionName = DirectionName(o.MarketNo, o.EntrustDirection);
        k.ReportCode = o.ReportCode;
        k.StockName = o.StockName;
        k.Price = e->en_entrust_price;
        k.Tick = o.PriceTick;
        k.Amount = f.Amount;
        k.FundName = FundName(legs_[0].FundId);
        k.AssetName = AssetName(legs_[0].AssetId);
        confirms.push_back(k);
        orders.push_back(std::move(e));
    }
    if (GetSecConfirm()) {
        int buys = 0, sells = 0;
        const QStringList rows = BuildConfirmRows(confirms, accountMode_, buys, sells);
        // Account mode 1 leaves out the unit column. BuildConfirmRows gets the same mode, and its
        // rows must match the columns listed here.
        const bool units = accountMode_ != 1;
        // One leg buys and the other sells, always.
        if (!ShowErrorDlg(QString(),
                          units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                 "账户|70|1^单元|70|1")
                                : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                 "账户|65|1"),
                          rows, 1, QStringLiteral("共2笔委托，买入1笔，卖出1笔。"), units ? 475 : 400,
                          QStringLiteral("委托确认"), false, true, QString(), 0))
            return;
    }
    TBasketSendResult result;
    SendOrdersTask(stock, orders, names, GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")), result);
    // Returned entries are matched to the legs by market and report code to fill in the internal
    // code and the balance. This balance is the full value without the deposit ratio: 2 lots at
    // 4000 with multiplier 300 give 2400000.
    for (RSubscribeData& d : result.Entries)
        for (const TFutureEntrust& o : legs_)
            if (o.MarketNo == d.c_market_no && o.ReportCode == d.vc_report_code) {
                d.vc_inter_code = o.InterCode;
                d.en_entrust_balance = d.en_entrust_amount * d.en_entrust_price * o.Multiplier;
            }
    // The second argument is the last index, not the count: two entries pass 1. The test keeps an
    // empty result from passing -1.
    if (!result.Entries.empty())
        PushEntrustDataToQueryPanes(result.Entries, int(result.Entries.size()) - 1, QStringLiteral("1"));
    // Entries have already gone to the query panes at this point. With errors the method stops
    // here, so the ticket stays filled in and the last result keeps its earlier text.
    for (const QString& e : result.Errors)
        ShowMessageBox(e, QStringLiteral("提示"));
    if (!result.Errors.isEmpty())
        return;
    QStringList accepted = result.AcceptedLines;
    // Sections 0 to 4 keep the five columns of the result table: "a|b|c|d|e|f" becomes
    // "a|b|c|d|e".
    for (QString& l : accepted)
        l = l.section(QLatin1Char('|'), 0, 4);
    // A refused leg keeps its reason after the five columns.
    LastResultLines = accepted + result.FailedLines + result.RiskLines;
    LastResultText = QStringLiteral("下达成功，共") + QString::number(result.AcceptedLines.size()) +
                     QStringLiteral("笔下达成功，") + QString::number(result.RiskLines.size()) +
                     QStringLiteral("触犯风控。 ");
    if (GetResConfirm())
        ShowErrorDlg(QString(), QStringLiteral("证券代码|70|1^证券名称|70|1^委托序号|75|2^委托数量|75|2^委托价格|75|2"),
                     LastResultLines, 1, LastResultText, 370, QStringLiteral("信息提示"), false, false, QString(), 0);
    // The reset also follows a result with refused legs, since only entries in Errors stop the
    // method earlier.
    btnNoClick();
}

void TfrmPairTrade::SpeedButton1Click()
{
    {
        // The inner block destroys the dialog before the settings are read again.
        TfrmSpreadTradeParam dialog(this);
        dialog.exec();
    }
    // Loading starts from a fresh object, so a value that Load does not set falls back to its
    // default instead of keeping the old one.
    prices_ = TPairPriceSettings();
    prices_.Load();
}

// Clears the pair but keeps what the user would have to choose again. Hidden or locked account and
// unit fields keep their passed state; visible, unlocked ones must be checked again.
void TfrmPairTrade::btnNoClick()
{
    if (!rowFund_->isHidden() && !IsLocked(btnLockFund)) {
        bcFund->ResetValidation();
        valid_.AccountValid = false;
    }
    if (!rowAsset_->isHidden() && !IsLocked(btnLockAsset)) {
        bcAsset->ResetValidation();
        valid_.AssetValid = false;
    }
    for (int leg = 0; leg < 2; ++leg) {
        // The account, unit and holder stay: only the contract goes.
        const TFutureEntrust kept = legs_[leg];
        // The whole leg is replaced and the kept fields are copied back, so any field added to
        // TFutureEntrust is cleared by default. One that has to survive a reset must be added to
        // this list. The emptied InterCode also makes btnYesClick return at once until a new pair
        // is loaded.
        legs_[leg] = TFutureEntrust();
        legs_[leg].FundId = kept.FundId;
        legs_[leg].AssetId = kept.AssetId;
        legs_[leg].CombiId = kept.CombiId;
        legs_[leg].InvestType = kept.InvestType;
        legs_[leg].UsableDeposit = kept.UsableDeposit;
        quotes_[leg] = TPairQuote();
        ratios_[leg] = 0;
    }
    valid_.StockCodeValid = valid_.SpareFlag2 = false;
    bcStockCode->SetInterCode(QString());
    BcStockCode2->SetInterCode(QString());
    for (TBcEdit* e : {edtEntrustAmount, edtEntrustAmount2, bcenablebalance, edtcanuseamount, edtcanusebalance})
        e->SetValue(QStringLiteral("0"));
    edtEntrustPrice->SetValue(QStringLiteral("0.00"));
    edtEntrustPrice2->SetValue(QStringLiteral("0.00"));
    edtoptamout->SetValue(QStringLiteral("1"));
    for (TBcEdit* e : {edtEntrustPrice, edtEntrustPrice2, edtoptamout})
        e->ResetValidation();
    // The flags are cleared after the values are set, so nothing done by those calls can leave a
    // pass standing for the emptied ticket.
    valid_.PriceTypeValid = valid_.SpareFlag3 = false;
    FocusFirstField();
}

}  // namespace orders
