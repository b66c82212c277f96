/*
 * Entry form for one line of a combination order: stock code, direction, price type, price and
 * amount, or just a money balance. Each field's check runs through its OnValidate callback, and
 * the checks build on one another: CheckCode sets up the market, units, directions and contract
 * limits that the later ones read, and the direction then decides which price types apply.
 * PriceTypeChanged keeps the price field and needsPrice_ in step. btnYesClick hands the finished
 * line to AddStockEvent and clears the form for the next one.
 */
#include "orders/combi/frmaddcombistock.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/desk/gethqservice.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

namespace {

QString Text(const char* gbk)
{
    // Fund data holds GBK bytes; a null pointer becomes an empty string, which then contains no
    // market.
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

bool OneOf(const QString& Value, QStringView Set)
{
    // Only a single character can match, so an empty or longer value is false rather than a
    // substring hit.
    return Value.size() == 1 && Set.contains(Value.at(0));
}

bool Refuse(const QString& Message)
{
    // Returned straight from the checks, so one statement both shows the message and fails the
    // field.
    return RefuseStock(Message);
}

const double kMaxAmount = 1000000000;

QString MaxText()
{
    return FormatFloatMask(kMaxAmount, u"000,000,000,000");
}

}  // namespace

TfrmAddCombiStock::TfrmAddCombiStock(QWidget* owner) : TAddStockForm(owner, QStringLiteral("frmAddCombiStock"), 260)
{
    DisableLockedPrice = true;
    setupUi();
}

void TfrmAddCombiStock::setupUi()
{
    auto* layout = new QVBoxLayout(Client());
    AddStockCode(layout);
    bcStockCode->StockStatus = TStockStatusMode::ssmNormal;
    // Subscription codes and votes are no basket lines, nor are a fund's subscription,
    // redemption and dividend choice.
    bcStockCode->StockTypeLimit()->SetExclude(QStringLiteral("a,J"));
    bcEntrustDirection = new TBcEntrustDirection(Client());
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->DefaultSelect = true;
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z,p,q"));
    layout->addWidget(bcEntrustDirection);
    AddPriceType(layout);
    bcdtPrice = AddEdit(layout, "bcdtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), true);
    bcdtAmount = AddEdit(layout, "bcdtAmount", QStringLiteral("委托数量"), QStringLiteral("手"), false);
    bcBalance = AddEdit(layout, "bcBalance", QStringLiteral("委托金额"), QStringLiteral("元"), true);
    AddButtons(layout);

    bcStockCode->OnValidate = [this](QWidget*, bool& ok) { ok = CheckCode(); };
    bcEntrustDirection->OnValidate = [this](QObject*, bool& ok) { ok = CheckDirection(); };
    bcPriceType->OnValidate = [this](QObject*, bool& ok) { ok = CheckPriceType(); };
    // A price type can change without the field being validated, so the price field is adjusted
    // here as well as in CheckPriceType.
    bcPriceType->OnChange = [this](QObject*) { PriceTypeChanged(); };
    bcdtPrice->OnValidate = [this](QObject*, bool& ok) { ok = CheckPrice(); };
    bcdtAmount->OnValidate = [this](QObject*, bool& ok) { ok = CheckAmount(); };
    bcBalance->OnValidate = [this](QObject*, bool& ok) { ok = CheckBalance(); };
}

int TfrmAddCombiStock::PriceDecimals() const
{
    return bcdtPrice->ValueEdit()->NumericPrec();
}

void TfrmAddCombiStock::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    const IniFile ini(TfrmCombiEntrustTrade::ActionIniFile());
    const bool quantity = ini.readBool(QStringLiteral("EntrustTrade_Action"), QStringLiteral("rbAppend"), false);
    const bool amount = ini.readBool(QStringLiteral("EntrustTrade_Action"), QStringLiteral("rbReplace"), false);
    // Money entry needs rbReplace on and rbAppend off. With both on, or neither, the form asks for
    // quantity and price. Read again at each show, so a changed setting counts the next time the
    // form appears.
    amountMode_ = !(quantity || !amount);
    bcBalance->setVisible(amountMode_);
    for (QWidget* w : std::initializer_list<QWidget*>{bcdtAmount, bcdtPrice, bcPriceType})
        w->setVisible(!amountMode_);
    SetClientSize(300, amountMode_ ? 230 : 260);
    bcEntrustDirection->ResetValidation();
    shown_ = true;
}

bool TfrmAddCombiStock::CheckCode()
{
    const RStockinfo* s = FindStock();
    if (!s)
        return false;
    const QString inter = bcStockCode->GetInterCode();
    // Kept before the remaining checks; btnYesClick builds the line from this member, not from the
    // code field.
    interCode_ = inter;
    if (!TakeStock(s))
        return false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId.toInt());
    // Market codes are one letter each, listed with or without commas.
    if (!f || market_.size() != 1 || !Text(f->Markets).contains(market_.at(0)))
        return false;
    if (!CheckUnits())
        return false;
    TMemStoreRef<ICombi> combis("Combi");
    bcEntrustDirection->InterCode = inter;
    bcEntrustDirection->CombiId = QString::number(combis->GetCombiOfAsset(AssetId.toInt()));
    // The list is loaded twice. The first time it is limited to the combination of the chosen
    // asset, purely to refuse a security without any permitted direction; the second load, with
    // combination 0, fills the list the operator sees.
    bcEntrustDirection->RefreshItems();
    if (bcEntrustDirection->Items().isEmpty())
        return Refuse(QStringLiteral("您对该证券没有委托方向权限，不允许委托。"));
    ShowUnitCaptions(true);
    tradeUnit_ = IsBuyingDirection(market_, direction_) ? buyUnit_ : sellUnit_;
    bcEntrustDirection->CombiId = QStringLiteral("0");
    bcEntrustDirection->RefreshItems();
    if (bcEntrustDirection->Items().isEmpty())
        return Refuse(QStringLiteral("您对该证券没有委托方向权限，不允许委托。"));
    // Market 2 with several directions starts on the second entry with direction "1"; elsewhere
    // the first entry is taken only if nothing is selected yet.
    if (market_ == QLatin1String("2") && bcEntrustDirection->Items().size() > 1) {
        bcEntrustDirection->SetItemIndex(1);
        direction_ = QStringLiteral("1");
    } else if (bcEntrustDirection->ItemIndex() < 0) {
        bcEntrustDirection->SetItemIndex(0);
    }
    // A direction left from an earlier check of the same entry is kept; btnNoClick empties it, so
    // a new entry takes the default.
    if (direction_.isEmpty())
        direction_ = bcEntrustDirection->GetValue();
    bcPriceType->MarketNo = market_;
    bcPriceType->EntrustDirection = direction_;
    bcPriceType->RefreshItems();
    TFutureEntrust contract;
    contract.InterCode = inter;
    const bool futuresMarket = OneOf(market_, u"3479");
    // Cleared first, so the flag of a contract entered before does not carry over to a security of
    // another market.
    marketOrderFlag_.clear();
    if (futuresMarket) {
        if (!futures::LoadFuturesInfo(contract, shown_))
            return false;
        marketOrderFlag_ = contract.MarketOrderFlag;
        // The order is market buy, market sell, limit buy, limit sell; CheckAmount reads these by
        // index.
        maxima_[0] = contract.MarketBuyMaxAmount;
        maxima_[1] = contract.MarketSellMaxAmount;
        maxima_[2] = contract.LimitBuyMaxAmount;
        maxima_[3] = contract.LimitSellMaxAmount;
        // Without market orders the limit type is the only choice, and its price must be typed.
        if (marketOrderFlag_ != QLatin1String("1")) {
            bcPriceType->SetItems({QStringLiteral("2|限价")});
            bcPriceType->SetItemIndex(0);
            SetPriceEditable(true);
        }
    }
    TGetHqInput request;
    request.c_market_no = market_;
    request.vc_report_code = reportCode_;
    TOutHQDetail detail;
    QString error;
    // A failed quote leaves 0 and does not refuse the code; the value is only shown as the price
    // of a futures market order.
    lastPrice_ = FetchQuoteDetail(OneOf(market_, u"12H") ? kHqDetailStock : kHqDetailFutures, request, detail, error)
                     ? detail.LastPrice
                     : 0;
    return true;
}

bool TfrmAddCombiStock::CheckDirection()
{
    const QString d = bcEntrustDirection->GetValue();
    if (d.isEmpty())
        return Refuse(QStringLiteral("请选择委托方向。"));
    // A price type accepted for the old direction may not exist for the new one, so it has to be
    // validated again.
    if (d != direction_)
        bcPriceType->ResetValidation();
    direction_ = d;
    tradeUnit_ = IsBuyingDirection(market_, direction_) ? buyUnit_ : sellUnit_;
    // Skipped for a contract without market orders, because a refresh would replace the single
    // limit entry that CheckCode put in the list.
    if (!(OneOf(market_, u"3479") && marketOrderFlag_ != QLatin1String("1"))) {
        bcPriceType->MarketNo = market_;
        bcPriceType->EntrustDirection = direction_;
        bcPriceType->RefreshItems();
    }
    return true;
}

// Sets three things together: whether the price can be edited, what it shows, and needsPrice_,
// which CheckPrice uses to decide if the shown value counts. It may run twice for one choice, from
// OnChange and again from CheckPriceType, so it must stand repetition.
void TfrmAddCombiStock::PriceTypeChanged()
{
    const QString type = bcPriceType->GetValue();
    if (OneOf(direction_, u"VXWY")) {
        const bool market = marketOrderFlag_ == QLatin1String("1") && type == QLatin1String("1");
        SetPriceEditable(!market);
        // For a market order the last price is display only: needsPrice_ is false, so CheckPrice
        // works with 0.
        bcdtPrice->SetValue(market ? QString::number(lastPrice_) : QStringLiteral("0"));
        needsPrice_ = !market;
        return;
    }
    QString flag;
    GetDirectionDetailFlag(market_, direction_, type, flag);
    if (flag == QLatin1String("1")) {
        // Saves the typed price only on the first switch. With 12.5 typed, typedPrice_ becomes
        // 12.5 and the field 0; without this test a second call would store that 0 and lose the
        // price.
        if (needsPrice_)
            typedPrice_ = bcdtPrice->GetAsFloat();
        needsPrice_ = false;
        SetPriceEditable(false);
        bcdtPrice->SetValue(QStringLiteral("0"));
    } else if (OneOf(direction_, u"TUA") || (direction_ == QLatin1String("B") && market_ == QLatin1String("2"))) {
        // The field is locked but its value still counts, so needsPrice_ stays true and the number
        // is left in place.
        typedPrice_ = bcdtPrice->GetAsFloat();
        needsPrice_ = true;
        SetPriceEditable(false);
    } else if (OneOf(direction_, u"RS")) {
        SetPriceEditable(false);
        bcdtPrice->SetValue(QStringLiteral("0"));
    } else {
        // Coming back from a type without a price restores the saved one, or empties the field if
        // there was none; a price being typed is not touched.
        if (!needsPrice_)
            bcdtPrice->SetValue(typedPrice_ > 0 ? QString::number(typedPrice_) : QString());
        needsPrice_ = true;
        SetPriceEditable(true);
    }
}

bool TfrmAddCombiStock::CheckPriceType()
{
    if (bcPriceType->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择价格类型。"));
    PriceTypeChanged();
    // A locked price needs no visit, so the focus goes on to the amount.
    if (bcdtPrice->ReadOnly())
        bcdtAmount->ValueEdit()->setFocus();
    return true;
}

bool TfrmAddCombiStock::CheckPrice()
{
    const QString type = bcPriceType->GetValue();
    double price = needsPrice_ ? bcdtPrice->GetAsFloat() : 0;
    UpdateStep(price, needsPrice_);
    const bool conversion = direction_ == QLatin1String("A");
    // Zero passes when no price is needed, when the field is locked, for type "1" in market H, and
    // for a conversion in market 2, which demands exactly 0 below.
    if (!FloatGreater(price, 0) && needsPrice_ && !bcdtPrice->ReadOnly() &&
        !(market_ == QLatin1String("H") && type == QLatin1String("1")) && !(conversion && market_ == QLatin1String("2")))
        return Refuse(QStringLiteral("委托价格必须大于零。"));
    if (conversion) {
        if (market_ == QLatin1String("1") && !FloatEqual(price, 100))
            return Refuse(QStringLiteral("上交所债转股价格必须为[100]。"));
        if (market_ == QLatin1String("2") && !FloatEqual(price, 0))
            return Refuse(QStringLiteral("深交所债转股价格必须为[0]。"));
        // Conversions have a fixed price, so the limit and step checks do not apply to them.
        return true;
    }
    if (!CheckPriceLimits(price, needsPrice_))
        return false;
    // Asset class "6" has its price step checked only for directions 5 and 6, and there even if no
    // price is needed; other classes only when one is.
    const bool repo = assetClass_ == QLatin1String("6") && OneOf(direction_, u"56");
    if ((repo || (needsPrice_ && assetClass_ != QLatin1String("6"))) && !CheckPriceStep(price))
        return false;
    // An amount accepted earlier is checked again after the price has passed.
    bcdtAmount->ResetValidation();
    return true;
}

bool TfrmAddCombiStock::CheckAmount()
{
    const double amount = bcdtAmount->GetAsFloat();
    const QString type = bcPriceType->GetValue();
    const bool futuresDirection = OneOf(direction_, u"VXWY");
    if (!CheckAmountRange(amount, futuresDirection && type == QLatin1String("1")))
        return false;
    if (OneOf(market_, u"3479")) {
        // A maximum of 0 means the contract sets no limit. With 500, an amount of 501 is refused
        // and 500 passes.
        const auto over = [amount](double max) { return max != 0 && FloatGreater(amount, max); };
        if (type == QLatin1String("1")) {
            if (OneOf(direction_, u"VX1") && over(maxima_[0]))
                return Refuse(QStringLiteral("市价买入委托数量不能超过") + QString::number(maxima_[0], 'g', 15));
            if (OneOf(direction_, u"WY2") && over(maxima_[1]))
                return Refuse(QStringLiteral("市价卖出委托数量不能超过") + QString::number(maxima_[1], 'g', 15));
        } else if (type == QLatin1String("2")) {
            if (OneOf(direction_, u"VX1") && over(maxima_[2]))
                return Refuse(QStringLiteral("限价买入委托数量不能超过") + QString::number(maxima_[2], 'g', 15));
            // In limit orders every direction outside V, X and 1 counts as a sale, while the
            // market branch above names its selling directions.
            if (!OneOf(direction_, u"VX1") && over(maxima_[3]))
                return Refuse(QStringLiteral("限价卖出委托数量不能超过") + QString::number(maxima_[3], 'g', 15));
        }
    }
    return true;
}

bool TfrmAddCombiStock::CheckBalance()
{
    if (FloatGreater(bcBalance->GetAsFloat(), kMaxAmount))
        return Refuse(QStringLiteral("委托金额不能大于等于") + MaxText() + QStringLiteral("。"));
    return true;
}

void TfrmAddCombiStock::btnYesClick()
{
    // The line is owned here until it is moved into AddStockEvent; with no handler set it is
    // simply destroyed.
    auto line = std::make_unique<TCombiStockInfo>();
    line->vc_inter_code = interCode_;
    line->c_market_no = market_;
    line->vc_report_code = reportCode_;
    line->c_asset_class = assetClass_;
    line->en_balance = bcBalance->GetAsFloat();
    line->c_entrust_direction = direction_.isEmpty() ? bcEntrustDirection->GetValue() : direction_;
    // In money mode the price type is fixed by market, "2" for the four futures markets and "0"
    // elsewhere, and price and amount keep the line's initial values.
    if (amountMode_) {
        line->c_price_type = OneOf(market_, u"3479") ? QStringLiteral("2") : QStringLiteral("0");
    } else {
        line->c_price_type = bcPriceType->GetValue();
        line->en_price = bcdtPrice->GetAsFloat();
        line->l_amount = bcdtAmount->GetAsInteger();
    }
    if (AddStockEvent)
        AddStockEvent(std::move(line));
    // Runs after the line has been filled, since it wipes the members and fields the line was
    // copied from.
    btnNoClick();
}

// Empties the entry but does not close the form itself, and returns the focus to the stock code
// for the next line.
void TfrmAddCombiStock::btnNoClick()
{
    ClearPriceAndAmount();
    bcEntrustDirection->ClearItems();
    bcEntrustDirection->ResetValidation();
    bcPriceType->ClearItems();
    bcPriceType->ResetValidation();
    ClearStock();
    bcBalance->SetValue(QString());
    direction_.clear();
    bcStockCode->SetFocus();
}

}  // namespace orders
