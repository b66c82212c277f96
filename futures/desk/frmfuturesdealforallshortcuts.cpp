// The enhanced ticket's locks, the desk's hand-overs, the price and amount shortcuts, the key
// pads and keys, the presets of the condition inputs and "确定".

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/conditionorder.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/frmfutureparammain.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/holdings/futureholdings.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futuresend.h"
#include "futures/services/kwkeypad.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "futures/preentrust/frmpreentrust.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "framework/data/common/refnames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Revalidate;

const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");

int QuoteItem(const QString& Kind)
{
    if (Kind == QStringLiteral("买一价"))
        return 1;
    if (Kind == QStringLiteral("卖一价"))
        return 2;
    return 0;
}

void Focus(QWidget* W)
{
    if (auto* p = qobject_cast<TBaseControl*>(W))
        p->SetFocus();
    else if (auto* c = qobject_cast<TBcStockCode*>(W))
        c->SetFocus();
    else if (auto* e = qobject_cast<TBcCustomEdit*>(W))
        e->SetFocus();
    else
        W->setFocus();
}

}  // namespace

// ---- locks ---------------------------------------------------------------------------------

void TfrmFuturesDealForAll::ToggleLock(QWidget* Input, QPushButton* Button)
{
    if (!ToggleFieldLock(Input, Button, section_, true))
        return;
    const bool locked = IsLocked(Button);
    if (Input == bcInvestType && locked) {
        Focus(BcFund1);
    } else if (Input == BcFund1) {
        if (locked)
            Focus(BcAsset1);
        else if (IsLocked(BcLockAsset1))
            BcLockAsset1->click();
    } else if (Input == BcAsset1 && locked) {
        if (BcFund1->isEnabled() && BcFund1->isVisible())
            bcLockFund1->click();
        if (ready_)
            Focus(BcStockCode1);
    }
}

void TfrmFuturesDealForAll::BcLockEntrustDirection1Click()
{
    if (kwrbBuy->isEnabled() && kwrbSale->isEnabled() && BcLockEntrustDirection1->text() == kLock) {
        BcLockEntrustDirection1->setText(kUnlock);
        kwrbBuy->setEnabled(false);
        kwrbSale->setEnabled(false);
        orders::WriteLockConfig(section_, BcLockEntrustDirection1->objectName(),
                                kwrbBuy->isChecked()    ? QStringLiteral("1")
                                : kwrbSale->isChecked() ? QStringLiteral("2")
                                                        : QStringLiteral("0"));
    } else if (!kwrbBuy->isEnabled() && !kwrbSale->isEnabled() && BcLockEntrustDirection1->text() == kUnlock) {
        BcLockEntrustDirection1->setText(kLock);
        kwrbBuy->setEnabled(true);
        kwrbSale->setEnabled(true);
        orders::WriteLockConfig(section_, BcLockEntrustDirection1->objectName(), QStringLiteral("0"));
    }
    kwrbBuy->update();
    kwrbSale->update();
}

void TfrmFuturesDealForAll::ToggleTimeLock(TKwDateTimePicker* Picker, QPushButton* Button)
{
    // A locked time only stays as it is; nothing is stored.
    if (Picker->isEnabled() && Button->text() == kLock) {
        Button->setText(kUnlock);
        Picker->setEnabled(false);
    } else if (!Picker->isEnabled() && Button->text() == kUnlock) {
        Button->setText(kLock);
        Picker->setEnabled(true);
    }
}

void TfrmFuturesDealForAll::ToggleConditionLock(QPushButton* Button)
{
    const bool first = Button == btnLockOtherCondition;
    TBaseControl* picker = first ? bcdctnry3 : bcdZSTrigger;
    TBcEdit* count = first ? bcdt3 : edtZSTrigger;
    QSpinBox* arrows = first ? udZYTimes : udZSTimes;
    if (Button->text() == kLock) {
        if (count->GetAsInteger() == 0) {
            ShowMessageBox(QStringLiteral("请输入连续次数然后再锁定。"), QStringLiteral("提示"));
            count->SetFocus();
            return;
        }
        Button->setText(kUnlock);
        for (QWidget* w : {static_cast<QWidget*>(picker), static_cast<QWidget*>(count), static_cast<QWidget*>(arrows)})
            w->setEnabled(false);
    } else {
        Button->setText(kLock);
        for (QWidget* w : {static_cast<QWidget*>(picker), static_cast<QWidget*>(count), static_cast<QWidget*>(arrows)})
            w->setEnabled(true);
    }
}

void TfrmFuturesDealForAll::ToggleExitPriceLock(QPushButton* Button)
{
    const bool first = Button == btnOtherLockZYPrice;
    TBaseControl* picker = first ? bcdctnryOtherZYPrice : bcdctnryOtherZSPrice;
    TBcEdit* offset = first ? bcdt7 : bcdt4;
    QSpinBox* arrows = first ? udZYPrice : udZSPrice;
    if (Button->text() == kLock) {
        if (!picker->isEnabled())
            return;
        // An offset that "市价" switched off stays off: the picker is locked alone.
        if (offset->isEnabled()) {
            offset->setEnabled(false);
            arrows->setEnabled(false);
        }
        picker->setEnabled(false);
        Button->setText(kUnlock);
    } else {
        picker->setEnabled(true);
        const int at = picker->ItemIndex();
        if (at != 2 && at != 3) {
            offset->setEnabled(true);
            arrows->setEnabled(true);
        }
        Button->setText(kLock);
    }
}

void TfrmFuturesDealForAll::LockFocusedField()
{
    QWidget* picker = GetActivePickerControl(this);
    if (!picker)
        return;
    const struct {
        QWidget* input;
        QPushButton* button;
    } rows[] = {{bcInvestType, bclockInvestType}, {BcFund1, bcLockFund1},  {BcAsset1, BcLockAsset1},
                {BcStockCode1, BcLockStockCode1}, {bcdctnryPK, btnLockPK}, {bcdctnryEntrustType, btnLockEntrustType}};
    for (const auto& r : rows)
        if ((r.input == picker || r.input->isAncestorOf(picker)) && r.input->isEnabled()) {
            r.button->click();
            return;
        }
    if ((picker == kwrbBuy || picker == kwrbSale) && picker->isVisible() && picker->isEnabled())
        BcLockEntrustDirection1->click();
}

void TfrmFuturesDealForAll::UnlockAll()
{
    const auto lockedShown = [](QWidget* input, QPushButton* button) {
        return !input->isEnabled() && input->isVisible() && IsLocked(button);
    };
    if (lockedShown(bcdctnryEntrustType, btnLockEntrustType))
        btnLockEntrustType->click();
    const QString kind = EntrustType();
    if (kind == QLatin1String("7") || kind == QLatin1String("8")) {
        if (!bcdctnry3->isEnabled() && !bcdt3->isEnabled() && IsLocked(btnLockOtherCondition))
            btnLockOtherCondition->click();
        if (!bcdctnryOtherZYPrice->isEnabled() && IsLocked(btnOtherLockZYPrice))
            btnOtherLockZYPrice->click();
        if (!bcdctnryOtherZSPrice->isEnabled() && IsLocked(btnOtherLockZSPrice))
            btnOtherLockZSPrice->click();
    }
    if (lockedShown(kwrbBuy, BcLockEntrustDirection1))
        BcLockEntrustDirection1->click();
    for (auto [input, button] : {std::pair<QWidget*, QPushButton*>{bcdctnryPK, btnLockPK},
                                 {BcAsset1, BcLockAsset1},
                                 {BcFund1, bcLockFund1},
                                 {bcInvestType, bclockInvestType}})
        if (lockedShown(input, button))
            button->click();
    if (bcInvestType->isEnabled() && bcInvestType->isVisible())
        Focus(bcInvestType);
    else if (BcFund1->isEnabled() && BcFund1->isVisible())
        Focus(BcFund1);
    else if (BcAsset1->isEnabled() && BcAsset1->isVisible())
        Focus(BcAsset1);
    else
        Focus(BcStockCode1);
}

void TfrmFuturesDealForAll::FocusFirstEditable()
{
    const auto shown = [](QWidget* w) { return w->isEnabled() && w->isVisible(); };
    if (shown(bcInvestType))
        Focus(bcInvestType);
    else if (shown(BcFund1))
        Focus(BcFund1);
    else if (shown(BcAsset1))
        Focus(BcAsset1);
    else if (BcStockCode1->isEnabled())
        Focus(BcStockCode1);
    else if (kwrbBuy->isEnabled())
        kwrbBuy->setFocus();
    else if (shown(bcdctnryPK))
        Focus(bcdctnryPK);
    else if (edtEntrustPrice->isEnabled())
        Focus(edtEntrustPrice);
    else
        Focus(edtEntrustAmount);
}

void TfrmFuturesDealForAll::sbSetParamClick()
{
    struct TReread {
        TfrmFuturesDealForAll* form;
        ~TReread() { form->LoadParams(); }
    } reread{this};
    TfrmFutureParamMain dialog(nullptr);
    dialog.SetMode(1);
    dialog.exec();
}

// ---- hand-overs ----------------------------------------------------------------------------

void TfrmFuturesDealForAll::FillFromQuote(const RHqEntrData& Row)
{
    if (!isVisible() || !isEnabled())
        return;
    if (!Revalidate(bcInvestType) || !Revalidate(BcFund1) || !Revalidate(BcAsset1))
        return;
    BcStockCode1->SetInterCode(Row.vc_inter_code);
    if (!Revalidate(BcStockCode1) || !Valid.StockCodeValid)
        return;
    QString letter = QStringLiteral("K");
    if (Params.chkStock) {
        if (Order.LongAmount > 0) {
            kwrbSale->setChecked(true);
            letter = QStringLiteral("P");
        } else if (Order.ShortAmount > 0) {
            kwrbBuy->setChecked(true);
            letter = QStringLiteral("P");
        }
    }
    bcdctnryPK->SetValue(letter);
    if (!Revalidate(bcdctnryPK))
        return;
    edtEntrustPrice->SetAsFloat(Row.en_last_price);
    if (!Revalidate(edtEntrustPrice))
        return;
    if (Params.chkStock) {
        if (Order.LongAmount > 0)
            edtEntrustAmount->SetAsInt64(qint64(std::trunc(Order.LongAmount)));
        else if (Row.l_short_amount > 0 && Row.l_long_amount <= 0)
            edtEntrustAmount->SetAsInt64(qint64(std::trunc(Order.ShortAmount)));
        else if (!(Order.ShortAmount > 0))
            return;
    } else {
        edtEntrustAmount->SetAsInteger(Params.edtdefaultopenamount);
    }
    edtEntrustAmount->SetFocus();
}

void TfrmFuturesDealForAll::FillFromHolding(const RStockHoldData& Row)
{
    if (!isVisible() || !isEnabled() || !IsConditionKind(EntrustType()))
        return;
    if (!TakeHoldingChain(Row))
        return;
    if (Row.c_position_flag == QLatin1String("1"))
        kwrbSale->setChecked(true);
    else if (Row.c_position_flag == QLatin1String("2"))
        kwrbBuy->setChecked(true);
    bcdctnryPK->SetValue(QStringLiteral("P"));
    if (!bcdctnryPK->isVisible() || !Revalidate(bcdctnryPK))
        return;
    edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    if (!Revalidate(edtEntrustPrice))
        return;
    edtEntrustAmount->SetAsInteger(Row.l_available_amount);
    edtEntrustAmount->SetFocus();
}

void TfrmFuturesDealForAll::ApplyAmountLabel(QLabel* Label)
{
    // A figure with a separator is no amount.
    if (!Label || BcStockCode1->GetStockName().isEmpty())
        return;
    const QString text = Label->text().trimmed();
    if (!IsIntText(text))
        return;
    edtEntrustAmount->SetFocus();
    edtEntrustAmount->SetValue(text);
}

void TfrmFuturesDealForAll::ApplyPriceLabel(QLabel* Label)
{
    TakePriceLabel(Label, edtEntrustPrice);
}

// ---- prices --------------------------------------------------------------------------------

void TfrmFuturesDealForAll::DefaultPriceByParams()
{
    if (PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(Order.InterCode))
            PriceCache[8] = f->RefPrice;
    }
    const TEntryPrice p = DefaultEntryPrice(Params, Order.EntrustDirection, Order.MarketNo, Order.MarketOrderFlag,
                                            btnLastPrice->text() == QStringLiteral("限价"), PriceCache, Order.PriceTick);
    if (!p.PriceType.isEmpty())
        Order.PriceType = p.PriceType;
    OrderPriceEdit()->SetAsFloat(p.Price);
}

void TfrmFuturesDealForAll::DefaultPriceByBaseParams()
{
    const TEntryPrice p = SubstituteEntryPrice(Params, Order.EntrustDirection, Order.MarketNo, Order.MarketOrderFlag,
                                               PriceCache, Order.PriceTick);
    if (!p.PriceType.isEmpty())
        Order.PriceType = p.PriceType;
    OrderPriceEdit()->SetAsFloat(p.Price);
}

void TfrmFuturesDealForAll::btnLastPriceClick()
{
    if (edtEntrustPrice->isEnabled() && btnLastPrice->text() == QStringLiteral("市价")) {
        btnLastPrice->setText(QStringLiteral("限价"));
        if (Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3")) {
            DefaultPriceByBaseParams();
        } else {
            Order.PriceType = QStringLiteral("1");
            edtEntrustPrice->SetAsFloat(0);
        }
        edtEntrustPrice->setEnabled(false);
        udPrice->setEnabled(false);
        edtEntrustPrice->ResetValidation();
        return;
    }
    Order.PriceType = QStringLiteral("1");
    if (!edtEntrustPrice->isEnabled() && btnLastPrice->text() == QStringLiteral("限价")) {
        btnLastPrice->setText(QStringLiteral("市价"));
        Order.PriceType = QStringLiteral("2");
        DefaultPriceByParams();
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
        edtEntrustPrice->ResetValidation();
    }
}

void TfrmFuturesDealForAll::PriceKeyPadMarket()
{
    TBcEdit* edit = OrderPriceEdit();
    if (Order.MarketOrderFlag != QLatin1String("0") && Order.MarketNo != QLatin1String("3")) {
        Order.PriceType = QStringLiteral("1");
        edit->ClearValue(true);
        edit->SetAsFloat(0);
    } else {
        DefaultPriceByBaseParams();
    }
    if (EntrustType() == QLatin1String("3")) {
        bcdtTriggerPrice->setEnabled(false);
        udTriggerPrice->setEnabled(false);
        btnOtherLastPrice->setText(QStringLiteral("限价"));
    } else {
        edtEntrustPrice->setEnabled(false);
        udPrice->setEnabled(false);
        btnLastPrice->setText(QStringLiteral("限价"));
    }
    edit->ResetValidation();
}

// ---- amounts -------------------------------------------------------------------------------

void TfrmFuturesDealForAll::FillAmountByShare(int Share)
{
    const QString d = Order.EntrustDirection;
    double amount;
    if (d == QLatin1String("V") || d == QLatin1String("X"))
        amount = Order.EnableAmount;
    else if (d == QLatin1String("Y"))
        amount = Order.ShortAmount;
    else if (d == QLatin1String("W"))
        amount = Order.LongAmount;
    else
        return;
    edtEntrustAmount->SetAsInt64(AmountShare(amount, Share));
}

void TfrmFuturesDealForAll::AmountShareClick(QPushButton* Button, int Share)
{
    // The pressed share goes to the top; the other two follow it in their cycle.
    QPushButton* cycle[] = {btnAmount_All, btnAmount_2, btnAmount_3};
    int at = 0;
    while (cycle[at] != Button)
        ++at;
    for (int i = 0; i < 3; ++i)
        cycle[(at + i) % 3]->move(0, i * Button->height());
    SetAmountPanelOpen(false);
    FillAmountByShare(Share);
}

void TfrmFuturesDealForAll::SetAmountPanelOpen(bool Open)
{
    amountOpen_ = Open;
    const int h = btnAmount_All->height();
    for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3})
        b->setVisible(Open || b->y() == 0);
    pnlAmount->resize(pnlAmount->width(), Open ? 3 * h : h);
    pnlAmount->raise();
}

bool TfrmFuturesDealForAll::RefreshBalanceAndMargin()
{
    TFutureQuoteRecord quote{};
    if (!Order.ReportCode.isEmpty() && (panel_ ? panel_->GetContractQuote(Order.MarketNo, Order.ReportCode, quote)
                                               : GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote)))
        CopyQuotePrices(quote, PriceCache);
    Order.LastPrice = PriceCache[5];
    const double base = Order.PriceType == QLatin1String("1") ? Order.LastPrice : OrderPriceEdit()->GetAsFloat();
    const double value = base * edtEntrustAmount->GetAsFloat() * Order.Multiplier;
    const double margin = value * Order.DepositRatio;
    const double scale = Params.chkMoneyUnit ? 10000.0 : 1.0;
    const QString unit = Params.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
    edtBalance->SetUnitCaption(unit);
    edtdeposit->SetUnitCaption(unit);
    edtBalance->SetAsFloat(value / scale);
    edtdeposit->SetAsFloat(margin / scale);
    return true;
}

void TfrmFuturesDealForAll::SetupAmountKeyPad()
{
    if (!Params.chkKeyboard || (Params.edtAmount1 == 0 && Params.edtAmount2 == 0)) {
        kwkypdAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
        return;
    }
    const auto key = [](const QString& caption, const QString& value = QString()) {
        return TKeyPadKey{caption, value.isEmpty() ? caption : value};
    };
    const QString first = Params.edtAmount1 ? QString::number(Params.edtAmount1).left(4) : QStringLiteral("10");
    const QString second = Params.edtAmount2 ? QString::number(Params.edtAmount2).left(4) : QStringLiteral("15");
    kwkypdAmount->SetKeyPadKind(TKeyPadKind::kpkCustom);
    kwkypdAmount->SetKeyNumPerLine(4);
    kwkypdAmount->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                            key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                            key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                            key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("全"), keypad::kAll),
                            key(QStringLiteral("0")), key(first), key(second), key(QStringLiteral("OK"), keypad::kOk)});
}

void TfrmFuturesDealForAll::SideClicked()
{
    const QString kind = EntrustType();
    if (kind == QLatin1String("2") || kind == QLatin1String("3")) {
        bcdctnryPK->ResetValidation();
        Valid.DirectionValid = false;
        if (!bcdctnryPK->isEnabled())
            bcdctnryPK->Validate();
    } else {
        edtEntrustPrice->ResetValidation();
    }
    DefaultPriceByParams();
}

// ---- the condition presets -----------------------------------------------------------------

bool TfrmFuturesDealForAll::FillStopPriceKinds()
{
    const QString kind = EntrustType();
    if (!IsPlusKind(kind))
        return true;
    const QString d = Order.EntrustDirection;
    const bool sh = Order.MarketNo == QLatin1String("3");
    QStringList items;
    QString sign = QStringLiteral(" +");
    if (d == QLatin1String("V") || d == QLatin1String("X")) {
        const bool buy = d == QLatin1String("V");
        items << (buy ? QStringLiteral("卖一价") : QStringLiteral("买一价")) << QStringLiteral("最新价");
        if (!sh)
            items << QStringLiteral("市价");
        items << QStringLiteral("触发价");
        sign = buy ? QStringLiteral(" -") : QStringLiteral(" +");
    }
    lbl4->setText(sign);
    lbl6->setText(sign);
    // Keys are the texts, so that a code follows the item and not its place in the list.
    QStringList keyed;
    for (const QString& t : items)
        keyed << t + QLatin1Char('|') + t;
    bcdctnryOtherZYPrice->SetItems(keyed);
    bcdctnryOtherZYPrice->SetItemIndex(keyed.isEmpty() ? -1 : 0);
    if (kind == QLatin1String("7") || kind == QLatin1String("8")) {
        bcdctnryOtherZSPrice->SetItems(keyed);
        bcdctnryOtherZSPrice->SetItemIndex(keyed.isEmpty() ? -1 : 0);
    }
    return true;
}

bool TfrmFuturesDealForAll::ApplyPlusScenario()
{
    const QString kind = EntrustType();
    const QString d = Order.EntrustDirection;
    const bool sh = Order.MarketNo == QLatin1String("3");
    if (kind == QLatin1String("3")) {
        const TFuturePlusParams::TCondition* c = d == QLatin1String("V")   ? &PlusParams.BuyKC
                                                 : d == QLatin1String("X") ? &PlusParams.SaleKC
                                                 : d == QLatin1String("Y") ? &PlusParams.BuyPC
                                                 : d == QLatin1String("W") ? &PlusParams.SalePC
                                                                           : nullptr;
        const auto atMarket = [&] {
            if (sh) {
                DefaultPriceByBaseParams();
                Order.PriceType = QStringLiteral("2");
            } else {
                Order.PriceType = QStringLiteral("1");
                bcdtTriggerPrice->SetAsFloat(0);
            }
        };
        if (btnOtherLastPrice->text() == QStringLiteral("限价")) {
            atMarket();
        } else if (c) {
            const int sign = d == QLatin1String("V") || d == QLatin1String("Y") ? 1 : -1;
            const double step = sign * c->Ticks * Order.PriceTick;
            const QString& k = c->OrderPrice;
            double base = -1;
            if (k == QStringLiteral("最新价"))
                base = PriceCache[5];
            else if (k == QStringLiteral("触发价"))
                base = edtEntrustPrice->GetAsFloat();
            else if (k == QStringLiteral("买一价"))
                base = PriceCache[4];
            else if (k == QStringLiteral("卖一价"))
                base = PriceCache[3];
            if (k == QStringLiteral("市价")) {
                atMarket();
            } else if (base >= 0) {
                Order.PriceType = QStringLiteral("2");
                bcdtTriggerPrice->SetAsFloat(base + step);
            }
        }
        return true;
    }
    if (!IsPlusKind(kind))
        return true;
    FillStopPriceKinds();
    if (d != QLatin1String("V") && d != QLatin1String("X"))
        return true;
    const bool longSide = d == QLatin1String("V");
    const bool takeProfitFirst = kind == QLatin1String("4") || kind == QLatin1String("7") || kind == QLatin1String("8");
    const auto apply = [&](const TFuturePlusParams::TExit& e, TBaseControl* condition, TBcEdit* count,
                           TBaseControl* exitPrice, TBcEdit* offset, QSpinBox* arrows) {
        condition->SetItemIndex(QuoteItem(e.Trigger));
        if (e.Times != 0)
            count->SetAsInteger(e.Times);
        const QString quoteSide = longSide ? QStringLiteral("卖一价") : QStringLiteral("买一价");
        if (e.Price == QStringLiteral("最新价")) {
            exitPrice->SetItemIndex(1);
        } else if (e.Price == QStringLiteral("触发价")) {
            exitPrice->SetItemIndex(sh ? 2 : 3);
        } else if (e.Price == quoteSide) {
            exitPrice->SetItemIndex(0);
        } else if (e.Price == QStringLiteral("市价")) {
            exitPrice->SetItemIndex(sh ? 1 : 2);
            offset->setEnabled(sh);
            arrows->setEnabled(sh);
        }
        if (e.Ticks != 0)
            offset->SetAsInteger(e.Ticks);
    };
    const TFuturePlusParams::TExit& zy = longSide ? PlusParams.ZYBuy : PlusParams.ZYSale;
    const TFuturePlusParams::TExit& zs = longSide ? PlusParams.ZSBuy : PlusParams.ZSSale;
    apply(takeProfitFirst ? zy : zs, bcdctnry3, bcdt3, bcdctnryOtherZYPrice, bcdt7, udZYPrice);
    if (kind == QLatin1String("7") || kind == QLatin1String("8"))
        apply(zs, bcdZSTrigger, edtZSTrigger, bcdctnryOtherZSPrice, bcdt4, udZSPrice);
    return true;
}

bool TfrmFuturesDealForAll::ApplyTriggerScenario()
{
    if (EntrustType() != QLatin1String("3"))
        return true;
    const QString d = Order.EntrustDirection;
    const TFuturePlusParams::TCondition* c = d == QLatin1String("V")   ? &PlusParams.BuyKC
                                             : d == QLatin1String("X") ? &PlusParams.SaleKC
                                             : d == QLatin1String("Y") ? &PlusParams.BuyPC
                                             : d == QLatin1String("W") ? &PlusParams.SalePC
                                                                       : nullptr;
    if (!c)
        return true;
    bcdctnry3->SetItemIndex(QuoteItem(c->Trigger));
    if (c->Times != 0)
        bcdt3->SetAsInteger(c->Times);
    if (d == QLatin1String("V") || d == QLatin1String("Y"))
        bcTriggerMode->SetItemIndex(c->Relation == QStringLiteral("大于等于") ? 0 : 1);
    else
        bcTriggerMode->SetItemIndex(c->Relation == QStringLiteral("小于等于") ? 1 : 0);
    return true;
}

// ---- "确定" --------------------------------------------------------------------------------

void TfrmFuturesDealForAll::btnYesClick()
{
    if (submitting_)
        return;
    struct TBusy {
        bool& flag;
        ~TBusy() { flag = false; }
    } busy{submitting_};
    submitting_ = true;
    const QString kind = EntrustType();
    bool placed = false;
    if (kind == QLatin1String("2")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TCursor {
            ~TCursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        placed = SubmitConditionOrder();
    } else if (kind == QLatin1String("3") || kind == QLatin1String("9")) {
        placed = SubmitConditionOrder();
    } else if (kind == QLatin1String("4") || kind == QLatin1String("5") || kind == QLatin1String("6")) {
        placed = bcdctnry3->Validate() && SubmitPlusOrder();
    } else if (kind == QLatin1String("7") || kind == QLatin1String("8")) {
        placed = bcdctnry3->Validate() && bcdZSTrigger->Validate() && SubmitPlusOrder();
    }
    if (placed)
        btnNo->click();
}

bool TfrmFuturesDealForAll::PrepareSend(double Price, qint64 Amount)
{
    Order.DirectionName = DirectionName(Order.MarketNo, Order.EntrustDirection);
    if (Order.DirectionName.isEmpty()) {
        QString buySell, openClose;
        GetFutureBuySellText(Order.EntrustDirection, buySell);
        GetFutureOpenCloseText(Order.EntrustDirection, openClose);
        Order.DirectionName = buySell + openClose;
    }
    TFutureQuoteRecord quote{};
    if (panel_ ? panel_->GetContractQuote(Order.MarketNo, Order.ReportCode, quote)
               : GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote))
        CopyQuotePrices(quote, PriceCache);
    Order.LastPrice = PriceCache[5];
    const double base = Order.PriceType == QLatin1String("1") ? Order.LastPrice : Price;
    Order.ContractValue = base * double(Amount) * Order.Multiplier;
    Order.Deposit = Order.ContractValue * Order.DepositRatio;
    const QString& d = Order.EntrustDirection;
    const auto shortest = [](double v) { return QString::number(v, 'g', 15); };
    if (d == QLatin1String("W") && FloatGreater(double(Amount), Order.LongAmount)) {
        const QString head = QStringLiteral("委托数量大于多头可平数量[") + shortest(Order.LongAmount);
        if (!ActOnFailedEntryCheck(head + QStringLiteral("]。是否继续下达？"), head + QStringLiteral("]。")))
            return false;
    }
    if (d == QLatin1String("Y") && FloatGreater(double(Amount), Order.ShortAmount)) {
        const QString head = QStringLiteral("委托数量大于空头可平数量[") + shortest(Order.ShortAmount);
        if (!ActOnFailedEntryCheck(head + QStringLiteral("]。是否继续下达？"), head + QStringLiteral("]。")))
            return false;
    }
    if ((d == QLatin1String("V") || d == QLatin1String("X")) && Order.Deposit > 0 &&
        FloatLess(Order.UsableDeposit, Order.Deposit) &&
        !ActOnFailedEntryCheck(QStringLiteral("可用保证金不足，是否继续下达？"), QStringLiteral("可用保证金不足。")))
        return false;
    return true;
}

QString TfrmFuturesDealForAll::MoneyText(double Value) const
{
    return Params.chkMoneyUnit ? FormatFloatMask(Value / 10000, u"#,##0.00") + QStringLiteral("万元")
                               : FormatFloatMask(Value, u"#,##0.00") + QStringLiteral("元");
}

QString TfrmFuturesDealForAll::PriceText(double Price) const
{
    return Order.PriceType == QLatin1String("1") ? QStringLiteral("市价")
                                                 : FormatGroupedPriceByTick(Price, Order.PriceTick) + priceUnit_;
}

bool TfrmFuturesDealForAll::SubmitConditionOrder()
{
    const QString kind = EntrustType();
    // A check skipped or forgotten since is made now; unchanged inputs pass at once.
    if (!Valid.StockCodeValid && !Revalidate(BcStockCode1))
        return false;
    if (!bcdctnryPK->Validate())
        return false;
    if (!edtEntrustPrice->Validate() || !edtEntrustAmount->Validate())
        return false;
    if (kind == QLatin1String("2") && !dtmpBeginTime->Validate())
        return false;
    if (kind == QLatin1String("3") && (!bcdctnry3->Validate() || !bcdt3->Validate() || !bcdtTriggerPrice->Validate() ||
                                       !dtmpStartTime->Validate() || !dtmpEndTime->Validate()))
        return false;

    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    TConditionOrder c;
    c.Kind = kind;
    c.Price = OrderPriceEdit()->GetAsFloat();
    c.Amount = edtEntrustAmount->GetAsInt64();
    c.TriggerTime = PickerTime(dtmpBeginTime);
    c.QuoteIndex = std::max(0, bcdctnry3->ItemIndex());
    c.QuoteText = bcdctnry3->Combo()->currentText().section(QLatin1Char('|'), -1);
    c.Times = bcdt3->GetAsInteger();
    c.ModeIndex = std::max(0, bcTriggerMode->ItemIndex());
    c.Trigger = edtEntrustPrice->GetAsFloat();
    c.Start = PickerTime(dtmpStartTime);
    c.End = PickerTime(dtmpEndTime);
    c.MarketClose = closeTime_;
    c.CloseType = closeTypeCode_;
    c.BusinessDate = fund ? fund->BusinessDate : 0;
    QString operatorNo;
    GetOperatorNo(operatorNo);
    c.OperatorNo = operatorNo.toInt();
    GetMac(c.Mac);
    GetIP(c.Ip);
    if (!PrepareSend(c.Price, c.Amount))
        return false;

    const QString condition = ConditionText(c, Order.PriceTick, priceUnit_);
    const QString price = PriceText(c.Price);
    const auto money = [this](double v) { return MoneyText(v); };
    const bool units = accountMode_ == 2 || accountMode_ == 3;
    const QString amount = FormatFloatMask(double(c.Amount), u"#,##0") + QStringLiteral("手");
    QStringList head{QStringLiteral("委托方向：") + Order.DirectionName,
                     QStringLiteral("合约代码：") + Order.ReportCode + QLatin1Char(' ') + Order.StockName,
                     QStringLiteral("价    格：") + price, QStringLiteral("委托数量：") + amount};
    const QStringList account = units ? QStringList{QStringLiteral("账    户：") + FundName(Order.FundId),
                                                    QStringLiteral("单    元：") + AssetName(Order.AssetId)}
                                      : QStringList{QStringLiteral("账    户：") + FundName(Order.FundId)};
    const auto text = [](const QStringList& lines) {
        QString t;
        for (const QString& l : lines)
            t += l + QLatin1Char('\r');
        return t;
    };
    if (secondConfirm_) {
        QStringList lines = head;
        lines << QStringLiteral("保 证 金：") + money(Order.Deposit)
              << QStringLiteral("合约市值：") + money(Order.ContractValue) << account;
        QString shown = text(lines);
        if (!condition.isEmpty())
            shown += QLatin1Char('\r') + condition;
        if (!orders::ShowEntrustConfirm(shown, 1, QString(), false, QStringLiteral("委托确认"), true))
            return false;
    }

    orders::TFUTURE_CON_ENTRUST record = BuildConditionRecord(Order, c);
    orders::TFUTURE_PREENTRUST_OUT last;
    if (!SendConditionRecord(QStringLiteral("svc_fut_preentr"), record, last))
        return false;
    if (last.ErrCode != 0) {
        QStringList lines{QStringLiteral("失败提示：") + last.ErrMsg};
        lines << head << account;
        if (!condition.isEmpty())
            lines << condition;
        orders::ShowEntrustConfirm(text(lines), 3, QStringLiteral("下达失败"), false, QStringLiteral("信息提示"), false);
        return false;
    }
    if (monitor_)
        monitor_->AddPreEntrustRows({PreEntrustMonitorRow(Order, record, last)}, 0, nullptr);
    if (successPrompt_) {
        QStringList lines = head;
        lines << account;
        QString shown = text(lines);
        if (!condition.isEmpty())
            shown += QLatin1Char('\r') + condition;
        orders::ShowEntrustConfirm(shown, 2, QStringLiteral("下达成功"), false, QStringLiteral("信息提示"), false);
    }
    // Accepted is accepted, however the success box was closed: the ticket resets.
    return true;
}

bool TfrmFuturesDealForAll::SubmitPlusOrder()
{
    const QString kind = EntrustType();
    const bool both = kind == QLatin1String("7") || kind == QLatin1String("8");
    const bool floats = kind == QLatin1String("6") || kind == QLatin1String("8");
    if (!Valid.StockCodeValid && !Revalidate(BcStockCode1))
        return false;
    if (!edtEntrustPrice->Validate() || !edtEntrustAmount->Validate() || !bcdtZYTrigger->Validate() || !bcdt3->Validate() ||
        (both && (!bcdtZSTrigger->Validate() || !edtZSTrigger->Validate())) || (floats && !bcdtFloat->Validate()))
        return false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    TPlusOrder p;
    p.Kind = kind;
    p.Direction = Order.EntrustDirection;
    p.Price = edtEntrustPrice->GetAsFloat();
    p.Tick = Order.PriceTick;
    const auto exit = [](TBaseControl* quote, TBcEdit* times, TBcEdit* trigger, QPushButton* diff, TBaseControl* price,
                         QLabel* sign, TBcEdit* ticks) {
        TPlusExit e;
        e.QuoteIndex = std::max(0, quote->ItemIndex());
        e.QuoteText = quote->Combo()->currentText().section(QLatin1Char('|'), -1);
        e.Times = times->GetAsInteger();
        e.Trigger = trigger->GetAsFloat();
        e.Difference = diff->text() == QStringLiteral("价差");
        e.Sign = trigger->FrozenProp().FrozenText();
        e.ExitText = price->GetValue();
        e.OffsetSign = sign->text();
        e.OffsetTicks = ticks->GetAsInteger();
        return e;
    };
    p.First = exit(bcdctnry3, bcdt3, bcdtZYTrigger, btnOtherZYPriceDiff, bcdctnryOtherZYPrice, lbl4, bcdt7);
    if (both)
        p.Second = exit(bcdZSTrigger, edtZSTrigger, bcdtZSTrigger, btnOtherZSPriceDiff, bcdctnryOtherZSPrice, lbl6, bcdt4);
    p.Float = floats ? bcdtFloat->GetAsFloat() : 0;
    p.FundId = Order.FundId;
    p.BusinessDate = fund ? fund->BusinessDate : 0;
    GetMac(p.Mac);
    GetIP(p.Ip);
    const qint64 amount = edtEntrustAmount->GetAsInt64();
    if (!PrepareSend(p.Price, amount))
        return false;
    QString condition, prices;
    PlusTexts(p, priceUnit_, condition, prices);
    const bool units = accountMode_ == 2 || accountMode_ == 3;
    const QString price = PriceText(p.Price);
    const QString fundName = FundName(Order.FundId), unitName = AssetName(Order.AssetId);
    const auto text = [](const QStringList& lines) {
        QString t;
        for (const QString& l : lines)
            t += l + QLatin1Char('\r');
        return t;
    };
    // condition and price texts carry their own line ends
    const auto tail = [&](QStringList lines, bool blankBefore) {
        QString t = text(lines);
        if (blankBefore)
            t += QLatin1Char('\r');
        return t + condition + prices + QLatin1Char('\r');
    };
    const QStringList head{QStringLiteral("委托方向：") + Order.DirectionName,
                           QStringLiteral("合约代码：") + Order.ReportCode + QLatin1Char(' ') + Order.StockName,
                           QStringLiteral("价    格：") + price,
                           QStringLiteral("委托数量：") + FormatFloatMask(double(amount), u"#,##0") + QStringLiteral("手"),
                           QStringLiteral("保 证 金：") + MoneyText(Order.Deposit),
                           QStringLiteral("合约市值：") + MoneyText(Order.ContractValue),
                           QStringLiteral("账    户：") + fundName};
    if (secondConfirm_) {
        QStringList lines = head;
        if (units)
            lines << QStringLiteral("单    元：") + unitName;
        if (!orders::ShowEntrustConfirm(tail(lines, true), 1, QString(), false, QStringLiteral("委托确认"), true))
            return false;
    }

    // The opening order first, as an ordinary entrust; its serial keys the instruction.
    orders::TFUTURE_ENTRUST opening = PlusOpeningEntrust(Order, p.Price, int(amount), p.Mac, p.Ip);
    if (ConfirmNormalEntrust(Order, {&opening}, false, false, true, QString()) != 0)
        return false;
    p.EntrustSerial = opening.l_entrust_serial_no;
    orders::TFUTURE_PREDEEP_ENTRUST record = BuildPlusRecord(p);
    orders::TFUTURE_PREENTRUST_OUT last;
    if (!SendConditionRecord(QStringLiteral("svc_fut_pluscof"), record, last))
        return false;
    const QString serial = QStringLiteral("委托序号：") + QString::number(p.EntrustSerial);
    if (last.ErrCode != 0) {
        // The opening order stands; the report names it.
        QStringList lines{QStringLiteral("失败提示：") + last.ErrMsg,
                          QStringLiteral("委托方向：") + Order.DirectionName + QStringLiteral("   合约代码：") +
                              Order.InterCode + QLatin1Char(' ') + Order.StockName,
                          QStringLiteral("价    格：") + price + QStringLiteral("   委托数量：") +
                              FormatFloatMask(double(amount), u"#,##0"),
                          QStringLiteral("保 证 金：") + MoneyText(Order.Deposit),
                          QStringLiteral("合约市值：") + MoneyText(Order.ContractValue),
                          QStringLiteral("账    户：") + fundName +
                              (units ? QStringLiteral("   单    元：") + unitName : QString()),
                          serial};
        orders::ShowEntrustConfirm(text(lines) + condition + prices + QLatin1Char('\r'), 3, QStringLiteral("下达失败"),
                                   false, QStringLiteral("信息提示"), false);
        return false;
    }
    if (successPrompt_) {
        QStringList lines = head;
        if (units)
            lines << QStringLiteral("单    元：") + unitName;
        lines << serial;
        orders::ShowEntrustConfirm(tail(lines, true), 2, QStringLiteral("下达成功"), false, QStringLiteral("信息提示"),
                                   false);
    }
    // Both halves are accepted: the ticket resets however the success box was closed.
    return true;
}

// ---- keys ----------------------------------------------------------------------------------

void TfrmFuturesDealForAll::BindPriceKeyPad(TBcEdit* Edit)
{
    kwKey->SetKeyPadKind(TKeyPadKind::kpkPrice);
    kwKey->SetKeyNumPerLine(4);
    kwKey->SetEdit(Params.chkKeyboard ? Edit : nullptr);
}

bool TfrmFuturesDealForAll::eventFilter(QObject* watched, QEvent* event)
{
    if (TBcEdit* condition = ConditionEditOf(watched))
        return ConditionKeys(condition, event) || TKwForm::eventFilter(watched, event);
    const bool price = watched == edtEntrustPrice->ValueEdit();
    const bool amount = watched == edtEntrustAmount->ValueEdit();
    if (price || amount) {
        auto* line = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            const bool pad = key->modifiers() & Qt::KeypadModifier;
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            int step = 0;
            if (k == Qt::Key_PageUp || (k == Qt::Key_Plus && (pad || shift)) || (k == Qt::Key_Equal && shift))
                step = 1;
            else if (k == Qt::Key_PageDown || k == Qt::Key_Minus)
                step = -1;
            if (step != 0) {
                price ? StepPrice(step) : StepAmount(step);
                return true;
            }
            if (price && k == Qt::Key_Asterisk && pad) {
                if (!line->text().contains(QLatin1Char('.')))
                    edtEntrustPrice->SetAsFloat(edtEntrustPrice->GetAsFloat() * 100);
                return true;
            }
            const QString text = key->text();
            if (text.size() == 1 && text[0].isPrint()) {
                const QChar c = text[0];
                if (!(c.isDigit() || (price && c == QLatin1Char('.')))) {
                    line->setCursorPosition(line->text().size());
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusIn) {
            if (price) {
                BindPriceKeyPad(edtEntrustPrice);
                if (IsPlusKind(EntrustType())) {
                    if (kwrbBuy->isChecked())
                        Order.EntrustDirection = QStringLiteral("V");
                    else if (kwrbSale->isChecked())
                        Order.EntrustDirection = QStringLiteral("X");
                    DefaultPriceByParams();
                }
            } else if (Params.chkKeyboard) {
                SetupAmountKeyPad();
                kwkypdAmount->SetEdit(edtEntrustAmount);
            } else {
                kwkypdAmount->SetEdit(nullptr);
            }
        } else if (event->type() == QEvent::FocusOut) {
            TKwKeyPad* pad = price ? kwKey : kwkypdAmount;
            if (!pad->PadVisible())
                pad->SetEdit(nullptr);
        }
        return TKwForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseMove) {
        if (watched == btnAmount_All || watched == btnAmount_2 || watched == btnAmount_3) {
            if (!amountOpen_)
                SetAmountPanelOpen(true);
        } else if ((watched == pnlMain || watched == pnlLeft) && amountOpen_) {
            SetAmountPanelOpen(false);
        }
        return TKwForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Slash) {
            if (watched == BcStockCode1->CodeEdit()) {
                BcLockStockCode1->click();
                return true;
            }
            QPushButton* button = nullptr;
            if (watched == bcInvestType->Combo())
                button = bclockInvestType;
            else if (watched == BcFund1->Combo())
                button = bcLockFund1;
            else if (watched == BcAsset1->Combo())
                button = BcLockAsset1;
            else if (watched == bcdctnryPK->Combo())
                button = btnLockPK;
            else if (watched == kwrbBuy || watched == kwrbSale)
                button = BcLockEntrustDirection1;
            if (button) {
                button->click();
                return watched == kwrbBuy || watched == kwrbSale;
            }
        }
        if ((watched == kwrbBuy || watched == kwrbSale) && (key->key() == Qt::Key_B || key->key() == Qt::Key_S)) {
            TKwRadioButton* side = key->key() == Qt::Key_B ? kwrbBuy : kwrbSale;
            if (side->isEnabled()) {
                side->setChecked(true);
                SideClicked();
            }
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

TfrmFuturesDealForAll* CreateEnhancedEntryPane(QWidget* Desk, TfrmFutureTrendForm* Panel,
                                               TfrmFutureEntrustViewRoot* Entrusts, TfrmPreEntrust* Monitor)
{
    return new TfrmFuturesDealForAll(Desk, Panel, Entrusts, Monitor);
}

}  // namespace futures
