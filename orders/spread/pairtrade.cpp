#include "orders/spread/pairtrade.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/cachenames.h"
#include "orders/services/send/panehooks.h"
#include "orders/spread/fqcombisend.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

QString Setting(const QString& Key)
{
    QString v;
    ReadOperatorConfigValue(QStringLiteral("FutureSpreading_Param"), Key, QString(), v);
    return v.trimmed();
}

}  // namespace

void TPairPriceSettings::Load()
{
    if (const QString v = Setting(QStringLiteral("sBuyKCPCEntr")); !v.isEmpty())
        BuyBase = v;
    BuyTicks = Setting(QStringLiteral("iBuyKCPCEntr")).toInt();
    if (const QString v = Setting(QStringLiteral("sSaleKCPCEntr")); !v.isEmpty())
        SaleBase = v;
    SaleTicks = Setting(QStringLiteral("iSaleKCPCEntr")).toInt();
    if (const QString v = Setting(QStringLiteral("sSQSMarketPrice")); !v.isEmpty())
        SecondMarketPrice = v;
}

void GetPairDirections(bool FirstBuys, const QString& CloseType, QString& First, QString& Second)
{
    const bool closing = CloseType == QLatin1String("P") || CloseType == QLatin1String("J");
    const QString buy = closing ? QStringLiteral("Y") : QStringLiteral("V");
    const QString sell = closing ? QStringLiteral("W") : QStringLiteral("X");
    First = FirstBuys ? buy : sell;
    Second = FirstBuys ? sell : buy;
}

bool IsPairBuyDirection(const QString& Direction)
{
    return Direction == QLatin1String("V") || Direction == QLatin1String("Y");
}

double PairDefaultPrice(const QString& Direction, const QString& Base, int Ticks, double Tick, const TPairQuote& Quote,
                        bool& Market)
{
    Market = false;
    double base = 0;
    if (Base == QStringLiteral("最新价"))
        base = Quote.Last;
    else if (Base == QStringLiteral("买一价"))
        base = Quote.Bid1;
    else if (Base == QStringLiteral("卖一价"))
        base = Quote.Ask1;
    else if (Base == QStringLiteral("市价")) {
        Market = true;
        return Quote.Last;
    } else
        return Quote.Last;
    const double step = Ticks * Tick;
    if (Direction == QLatin1String("V"))
        return base + step;
    if (Direction == QLatin1String("Y"))
        return Base == QStringLiteral("最新价") ? base : base + step;
    if (Direction == QLatin1String("X"))
        return base < step ? base : base - step;
    return base - step;
}

QString CheckPairPrice(const TPairPriceCheck& In, bool& Ask)
{
    Ask = false;
    if (In.MarketMode)
        return QString();
    if (In.Price <= 0)
        return QStringLiteral("限价委托，委托价格必须大于零");
    if (In.Tick <= 0)
        return QStringLiteral(
                   "当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，委托价格为") +
               FormatFloatMask(In.Price, u"#,##0.00") + QStringLiteral("。");
    const double steps = In.Price / In.Tick;
    if (!FloatEqual(std::round(steps), steps))
        return QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(In.Tick, u"#,##0.######"));
    if (In.Market != QLatin1String("3") &&
        ((In.UpLimit > 0 && In.Price > In.UpLimit + 1e-9) || (In.DownLimit > 0 && In.Price < In.DownLimit - 1e-9))) {
        if (In.LimitRule != QLatin1String("1"))
            return QStringLiteral("委托价格必须在涨跌停范围之内。");
        Ask = true;
    }
    if (In.Price > 1000000000.0)
        return QStringLiteral("委托价格需要小于等于") + FormatFloatMask(1000000000.0, u"0,000,000,000") +
               QStringLiteral("。");
    return QString();
}

QString CheckPairAmount(bool Second, int Amount, int MinUnit, const QString& Direction, bool MarketMode,
                        const TFutureEntrust& Leg)
{
    const QString leg = Second ? QStringLiteral("第二腿") : QStringLiteral("第一腿");
    if (Amount <= 0)
        return leg + QStringLiteral("委托数量必须大于零。");
    if (Amount >= 1000000000)
        return leg + QStringLiteral("委托数量不能大于等于") + FormatFloatMask(1000000000.0, u"000,000,000,000") +
               QStringLiteral("。");
    if (MinUnit > 0 && Amount % MinUnit != 0)
        return leg + QStringLiteral("委托数量必须为最小买卖单位(") + QString::number(MinUnit) +
               QStringLiteral(")的整数倍。");
    const bool opening = QStringLiteral("V;X;1").split(QLatin1Char(';')).contains(Direction);
    const double most = MarketMode ? (opening ? Leg.MarketBuyMaxAmount : Leg.MarketSellMaxAmount)
                                   : (opening ? Leg.LimitBuyMaxAmount : Leg.LimitSellMaxAmount);
    if (most > 0 && Amount > most)
        return QString(MarketMode ? QStringLiteral("市价") : QStringLiteral("限价")) +
               (opening ? QStringLiteral("买入") : QStringLiteral("卖出")) + leg + QStringLiteral("委托数量不能超过") +
               QString::number(most, 'g', 15);
    return QString();
}

double PairMargin(const TPairLegFigures& First, const TPairLegFigures& Second)
{
    double sum = 0;
    for (const TPairLegFigures* l : {&First, &Second})
        sum += l->Amount * l->DepositRatio * l->Multiplier * l->PriceUsed();
    return sum;
}

int PairUsableCopies(const QString& FirstDirection, double UsableMargin, const TPairLegFigures& First,
                     const TPairLegFigures& Second)
{
    if (FirstDirection == QLatin1String("V") || FirstDirection == QLatin1String("X")) {
        double perCopy = 0;
        for (const TPairLegFigures* l : {&First, &Second})
            perCopy += l->PriceUsed() * l->Multiplier * l->DepositRatio * l->Ratio;
        return perCopy > 0 ? int(std::floor(UsableMargin / perCopy)) : 0;
    }
    // Buying back the first leg closes its short side and sells the second's long side.
    const bool firstBuys = FirstDirection == QLatin1String("Y");
    const double a = firstBuys ? First.ShortClosable : First.LongClosable;
    const double b = firstBuys ? Second.LongClosable : Second.ShortClosable;
    if (First.Ratio <= 0 || Second.Ratio <= 0)
        return 0;
    return std::min(int(std::floor(a / First.Ratio)), int(std::floor(b / Second.Ratio)));
}

}  // namespace orders

// ----- the ticket ---------------------------------------------------------------------------

namespace orders {

namespace {

const QString kFuturesMarkets = QStringLiteral("3,4,7,9");
using combi::Text;

QString CodeOf(const QString& Item)
{
    return Item.section(QLatin1Char('|'), 0, 0);
}

}  // namespace

TfrmPairTrade::TfrmPairTrade(QWidget* Owner, TfrmMainEntrustQuery* EntrustPane, TfrmSpreadFutureHQQuery* FuturesBoard)
    : TKwForm(Owner), entrustPane_(EntrustPane), board_(FuturesBoard)
{
    setupUi();
    accountMode_ = GetCompanyAccountMode();
    prices_.Load();
}

void TfrmPairTrade::setupUi()
{
    setObjectName(QStringLiteral("frmPairTrade"));
    SetCaption(QStringLiteral("两腿交易"));
    QWidget* c = Client();
    auto* grid = new QGridLayout(c);
    const auto edit = [c](TBcEdit*& e, const char* name, const QString& caption, const QString& unit, const QString& value) {
        e = new TBcEdit(c);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(!unit.isEmpty());
        e->SetUnitCaption(unit);
        e->SetValue(value);
        e->setMinimumSize(200, 21);
    };
    bcInvestType = new TBcDictionary(c);
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcFund = new TBcFund(c);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    bcFund->MarketLimit = kFuturesMarkets;
    bcAsset = new TBcAsset(c);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    edit(edtoptamout, "edtoptamout", QStringLiteral("操作份数"), QStringLiteral("份"), QStringLiteral("1"));
    rbBuy = new QRadioButton(QStringLiteral("买[B]"), c);
    rbBuy->setObjectName(QStringLiteral("rbBuy"));
    rbSale = new QRadioButton(QStringLiteral("卖[S]"), c);
    rbSale->setObjectName(QStringLiteral("rbSale"));
    bcCloseType = new TBaseControl(c);
    bcCloseType->setObjectName(QStringLiteral("bcCloseType"));
    bcCloseType->SetCaption(QStringLiteral("开    平"));
    const auto leg = [&](TBcStockCode*& code, const char* codeName, TBcEdit*& price, const char* priceName, TBcEdit*& amount,
                         const char* amountName, QPushButton*& market, const char* marketName, const QString& group) {
        auto* box = new QGroupBox(group, c);
        auto* v = new QVBoxLayout(box);
        code = new TBcStockCode(box);
        code->setObjectName(QString::fromLatin1(codeName));
        code->SetCaptionCode(QStringLiteral("合约代码"));
        code->SetCaptionName(QStringLiteral("合约名称"));
        code->SetMarketLimit(kFuturesMarkets);
        code->setEnabled(false);
        edit(price, priceName, QStringLiteral("委托价格"), QStringLiteral("元"), QStringLiteral("0.00"));
        edit(amount, amountName, QStringLiteral("委托数量"), QStringLiteral("手"), QStringLiteral("0"));
        market = new QPushButton(QStringLiteral("市价"), box);
        market->setObjectName(QString::fromLatin1(marketName));
        v->addWidget(code);
        v->addWidget(price);
        v->addWidget(amount);
        v->addWidget(market);
        return box;
    };
    QGroupBox* first = leg(bcStockCode, "bcStockCode", edtEntrustPrice, "edtEntrustPrice", edtEntrustAmount,
                           "edtEntrustAmount", btnMarketPrice, "btnMarketPrice", QStringLiteral("第一腿"));
    QGroupBox* second = leg(BcStockCode2, "BcStockCode2", edtEntrustPrice2, "edtEntrustPrice2", edtEntrustAmount2,
                            "edtEntrustAmount2", btnMarketPrice2, "btnMarketPrice2", QStringLiteral("第二腿"));
    edit(bcenablebalance, "bcenablebalance", QStringLiteral("可用保证金"), QStringLiteral("元"), QStringLiteral("0"));
    edit(edtcanuseamount, "edtcanuseamount", QStringLiteral("可用份数"), QStringLiteral("份"), QStringLiteral("0"));
    edit(edtcanusebalance, "edtcanusebalance", QStringLiteral("占用保证金"), QStringLiteral("元"), QStringLiteral("0"));
    for (TBcEdit* e : {bcenablebalance, edtcanuseamount, edtcanusebalance})
        e->SetReadOnly(true);
    btnYes = new QPushButton(QStringLiteral("确定"), c);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), c);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    auto* sides = new QHBoxLayout;
    sides->addWidget(rbBuy);
    sides->addWidget(rbSale);
    grid->addWidget(bcInvestType, 0, 0);
    grid->addWidget(bcFund, 0, 1);
    grid->addWidget(bcAsset, 0, 2);
    grid->addWidget(edtoptamout, 1, 0);
    grid->addLayout(sides, 1, 1);
    grid->addWidget(bcCloseType, 1, 2);
    grid->addWidget(first, 2, 0, 1, 1);
    grid->addWidget(second, 2, 1, 1, 1);
    auto* figures = new QVBoxLayout;
    figures->addWidget(bcenablebalance);
    figures->addWidget(edtcanuseamount);
    figures->addWidget(edtcanusebalance);
    grid->addLayout(figures, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    grid->addLayout(buttons, 3, 0, 1, 3);

    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcAsset->OnChange = [this](QObject*) {
        if (!bcStockCode->GetInterCode().isEmpty())
            LoadLeg(0, bcStockCode->GetInterCode());
    };
    bcCloseType->OnChange = [this](QObject*) { SideChanged(); };
    connect(rbBuy, &QRadioButton::clicked, this, [this] { SideChanged(); });
    connect(rbSale, &QRadioButton::clicked, this, [this] { SideChanged(); });
    edtoptamout->OnChange = [this](QObject*) { ApplyCopies(); };
    edtEntrustPrice->OnChange = [this](QObject*) { Recalc(); };
    edtEntrustPrice2->OnChange = [this](QObject*) { Recalc(); };
    connect(btnMarketPrice, &QPushButton::clicked, this, [this] {
        btnMarketPrice->setText(MarketMode(0) ? QStringLiteral("市价") : QStringLiteral("限价"));
        SideChanged();
    });
    connect(btnMarketPrice2, &QPushButton::clicked, this, [this] {
        btnMarketPrice2->setText(MarketMode(1) ? QStringLiteral("市价") : QStringLiteral("限价"));
        SideChanged();
    });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
}

void TfrmPairTrade::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (!shown_)
        FirstShow();
}

void TfrmPairTrade::FirstShow()
{
    shown_ = true;
    bcInvestType->RefreshItems();
    QStringList types;
    for (const QString& i : bcInvestType->Items())
        if (QStringLiteral("a,b,c").split(QLatin1Char(',')).contains(CodeOf(i)))
            types << i;
    bcInvestType->SetItems(types);
    if (!types.isEmpty())
        bcInvestType->SetItemIndex(0);
    bcFund->FutureInvestTypes = bcInvestType->GetValue();
    bcFund->RefreshItems();
    if (!bcFund->Items().isEmpty())
        bcFund->SetItemIndex(0);
    bcFundChange();
    bcCloseType->SetItems({QStringLiteral("K|开仓"), QStringLiteral("P|平仓")});
    bcCloseType->SetItemIndex(0);
    rbBuy->setChecked(true);
}

void TfrmPairTrade::bcFundChange()
{
    if (bcFund->GetValue().isEmpty()) {
        bcAsset->ClearItems();
        return;
    }
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->SetFutureInvestTypes(bcInvestType->GetValue());
    bcAsset->RefreshItems();
    if (!bcAsset->Items().isEmpty())
        bcAsset->SetItemIndex(0);
}

bool TfrmPairTrade::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus && Focus->isVisible() && Focus->isEnabled())
        Focus->setFocus();
    return false;
}

bool TfrmPairTrade::MarketMode(int Leg) const
{
    return (Leg == 0 ? btnMarketPrice : btnMarketPrice2)->text() == QStringLiteral("限价");
}

void TfrmPairTrade::LoadLeg(int Leg, const QString& InterCode)
{
    TFutureEntrust& o = legs_[Leg];
    o = TFutureEntrust();
    o.FundId = bcFund->GetAsInteger();
    o.AssetId = bcAsset->GetAsInteger();
    {
        TMemStoreRef<ICombi> combis("Combi");
        o.CombiId = combis.get() ? combis->GetCombiOfAsset(o.AssetId) : 0;
    }
    o.InvestType = bcInvestType->GetValue();
    o.InterCode = InterCode;
    (Leg == 0 ? bcStockCode : BcStockCode2)->SetInterCode(InterCode);
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() && !InterCode.isEmpty() ? stocks->GetStock(InterCode) : nullptr;
        if (!s) {
            o.InterCode.clear();
            return void(Refuse(QStringLiteral("合约代码不存在。")));
        }
        o.MarketNo = Text(s->Market);
        o.ReportCode = Text(s->ReportCode);
        o.StockName = Text(s->Name);
        o.StockType = Text(s->StockType);
        if (Text(s->StopFlag) == QLatin1String("1")) {
            o.InterCode.clear();
            return void(Refuse(QStringLiteral("该合约已停牌，无法继续。")));
        }
    }
    o.PriceTick = futures::GetFutureTick(InterCode);
    if (!futures::LoadFuturesInfo(o, shown_)) {
        o.InterCode.clear();
        return;
    }
    // Each leg's own market gives its holder and seat: a second contract on another
    // exchange cannot go with the first one's.
    TFundChannelAndHolder h;
    GetFundChannelAndHolder(o.FundId, o.MarketNo, o.InvestType, h);
    o.StockholderId = h.StockholderId;
    o.ReportSeat = h.Seat;
    futures::LoadFutureDepositRatio(o);
    futures::LoadFutureCanUseAmount(o);
    if (Leg == 0) {
        futures::LoadFutureCanUseBalance(o, quotes_[0].Last);
        bcenablebalance->SetValue(QString::number(o.UsableDeposit, 'f', 2));
    }
    o.LastPrice = quotes_[Leg].Last;
}

TPairLegFigures TfrmPairTrade::Figures(int Leg) const
{
    const TFutureEntrust& o = legs_[Leg];
    TPairLegFigures f;
    f.Price = (Leg == 0 ? edtEntrustPrice : edtEntrustPrice2)->GetAsFloat();
    f.Last = quotes_[Leg].Last;
    f.MarketMode = MarketMode(Leg);
    f.Multiplier = o.Multiplier;
    f.DepositRatio = o.DepositRatio;
    f.Ratio = ratios_[Leg];
    f.Amount = (Leg == 0 ? edtEntrustAmount : edtEntrustAmount2)->GetAsInteger();
    f.LongClosable = o.LongAmount;
    f.ShortClosable = o.ShortAmount;
    return f;
}

void TfrmPairTrade::SideChanged()
{
    if (legs_[0].InterCode.isEmpty())
        return;
    GetPairDirections(rbBuy->isChecked(), bcCloseType->GetValue(), legs_[0].EntrustDirection, legs_[1].EntrustDirection);
    for (int leg = 0; leg < 2; ++leg) {
        TFutureEntrust& o = legs_[leg];
        const bool buys = IsPairBuyDirection(o.EntrustDirection);
        bool market = false;
        const double p = PairDefaultPrice(o.EntrustDirection, buys ? prices_.BuyBase : prices_.SaleBase,
                                          buys ? prices_.BuyTicks : prices_.SaleTicks, o.PriceTick, quotes_[leg], market);
        QPushButton* button = leg == 0 ? btnMarketPrice : btnMarketPrice2;
        if (market && o.MarketOrderFlag == QLatin1String("1"))
            button->setText(QStringLiteral("限价"));
        TBcEdit* price = leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
        price->SetValue(futures::FormatPriceByTick(MarketMode(leg) ? quotes_[leg].Last : p, o.PriceTick));
        price->setEnabled(!MarketMode(leg));
        o.PriceType = MarketMode(leg) ? QStringLiteral("1") : QStringLiteral("2");
    }
    ApplyCopies();
}

void TfrmPairTrade::ApplyCopies()
{
    const int copies = edtoptamout->GetAsInteger();
    edtEntrustAmount->SetValue(QString::number(copies * ratios_[0]));
    edtEntrustAmount2->SetValue(QString::number(copies * ratios_[1]));
    Recalc();
}

void TfrmPairTrade::Recalc()
{
    if (legs_[0].InterCode.isEmpty())
        return;
    const TPairLegFigures a = Figures(0), b = Figures(1);
    edtcanusebalance->SetValue(QString::number(PairMargin(a, b), 'f', 2));
    edtcanuseamount->SetValue(QString::number(PairUsableCopies(legs_[0].EntrustDirection, legs_[0].UsableDeposit, a, b)));
}

void TfrmPairTrade::LoadSpreadPair(const RMultiHqEntrData& Pair)
{
    quotes_[0] = {Pair.LastPrice1, Pair.BuyPrice1, Pair.SalePrice1, Pair.UpLimitPrice1, Pair.DownLimitPrice1};
    quotes_[1] = {Pair.LastPrice2, Pair.BuyPrice2, Pair.SalePrice2, Pair.UpLimitPrice2, Pair.DownLimitPrice2};
    ratios_[0] = Pair.Amount1;
    ratios_[1] = Pair.Amount2;
    LoadLeg(0, Pair.InterCode1);
    LoadLeg(1, Pair.InterCode2);
    if (rbBuy->isEnabled()) {
        (Pair.Direction == QLatin1String("X") ? rbSale : rbBuy)->setChecked(true);
        bcCloseType->SetValue(QStringLiteral("K"));
    }
    // Both legs follow the pair's quotes until a price is typed.
    btnMarketPrice->setText(QStringLiteral("市价"));
    btnMarketPrice2->setText(QStringLiteral("市价"));
    SideChanged();
    btnYes->setFocus();
}

void TfrmPairTrade::btnYesClick()
{
    if (sending_ || legs_[0].InterCode.isEmpty() || legs_[1].InterCode.isEmpty())
        return;
    const TPairLegFigures a = Figures(0), b = Figures(1);
    const int copies = edtoptamout->GetAsInteger();
    if (copies < 0)
        return void(Refuse(QStringLiteral("操作份数必须大于零。"), edtoptamout));
    if (copies > PairUsableCopies(legs_[0].EntrustDirection, legs_[0].UsableDeposit, a, b))
        return void(Refuse(QStringLiteral("可用份数不足"), edtoptamout));
    for (int leg = 0; leg < 2; ++leg) {
        const TFutureEntrust& o = legs_[leg];
        const TPairLegFigures& f = leg == 0 ? a : b;
        TBcEdit* price = leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
        TPairPriceCheck p{f.Price,
                          o.PriceTick,
                          quotes_[leg].UpLimit,
                          quotes_[leg].DownLimit,
                          f.MarketMode,
                          o.MarketNo,
                          GetSysParameterText(20211, QStringLiteral("2"))};
        bool ask = false;
        if (const QString refused = CheckPairPrice(p, ask); !refused.isEmpty())
            return void(Refuse(refused, price));
        if (ask && !ShowYesNoBox(1, QStringLiteral("委托价格在涨跌停范围之外，是否继续？")))
            return;
        // Each leg's minimum is its buy unit when it buys and its sell unit when it sells.
        const int unit = IsPairBuyDirection(o.EntrustDirection) ? o.BuyUnit : o.SellUnit;
        if (const QString refused = CheckPairAmount(leg == 1, f.Amount, unit, o.EntrustDirection, f.MarketMode, o);
            !refused.isEmpty())
            return void(Refuse(refused, edtoptamout));
    }
    const QString first = legs_[0].EntrustDirection;
    if (a.Amount <= 0 || b.Amount <= 0)
        return void(Refuse(QStringLiteral("委托数量必须大于零"), edtoptamout));
    if (!a.MarketMode && a.Price <= 0)
        return void(Refuse(QStringLiteral("第一腿限价价格必须大于零"), edtEntrustPrice));
    if (!b.MarketMode && b.Price <= 0)
        return void(Refuse(QStringLiteral("第二腿限价价格必须大于零"), edtEntrustPrice2));
    if (bcCloseType->GetValue() == QLatin1String("K")) {
        if (legs_[0].UsableDeposit < PairMargin(a, b))
            return void(Refuse(QStringLiteral("保证金不足")));
    } else if (first == QLatin1String("Y")) {
        if (a.Amount > a.ShortClosable)
            return void(Refuse(QStringLiteral("第一腿空头可平数量不足")));
        if (b.Amount > b.LongClosable)
            return void(Refuse(QStringLiteral("第二腿多头可平数量不足")));
    } else {
        if (a.Amount > a.LongClosable)
            return void(Refuse(QStringLiteral("第一腿多头可平数量不足")));
        if (b.Amount > b.ShortClosable)
            return void(Refuse(QStringLiteral("第二腿空头可平数量不足")));
    }
    if (a.MarketMode && legs_[0].MarketOrderFlag != QLatin1String("1"))
        return void(Refuse(QStringLiteral("第一腿合约不支持市价价格类型")));
    if (b.MarketMode && legs_[1].MarketOrderFlag != QLatin1String("1"))
        return void(Refuse(QStringLiteral("第二腿合约不支持市价价格类型")));
    sending_ = true;
    QString operatorText, mac, ip;
    GetOperatorNo(operatorText);
    GetMac(mac);
    GetIP(ip);
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> stock;
    std::vector<std::unique_ptr<TFUTURE_ENTRUST>> orders;
    QHash<QString, QString> names;
    std::vector<TConfirmRecord> confirms;
    for (int leg = 0; leg < 2; ++leg) {
        TFutureEntrust& o = legs_[leg];
        futures::LoadFutureDepositRatio(o);
        const TPairLegFigures f = leg == 0 ? a : b;
        auto e = std::make_unique<TFUTURE_ENTRUST>();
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
        e->en_future_balance = f.Amount * e->en_entrust_price * o.Multiplier * o.DepositRatio;
        e->c_launch_flag = QStringLiteral("D");
        e->vc_mac = mac;
        e->vc_ip_address = ip;
        e->judgerisk = 1;
        e->c_close_type = QStringLiteral("0");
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
        const bool units = accountMode_ != 1;
        // One leg buys and the other sells, always.
        if (!ShowErrorDlg(QString(),
                          units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                 "账户|70|1^单元|70|1")
                                : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                 "账户|65|1"),
                          rows, 1, QStringLiteral("共2笔委托，买入1笔，卖出1笔。"), units ? 475 : 400,
                          QStringLiteral("委托确认"), false, true, QString(), 0)) {
            sending_ = false;
            return;
        }
    }
    TBasketSendResult result;
    SendBasketOrders(stock, orders, names, GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")), result);
    for (RSubscribeData& d : result.Entries)
        for (const TFutureEntrust& o : legs_)
            if (o.MarketNo == d.c_market_no && o.ReportCode == d.vc_report_code) {
                d.vc_inter_code = o.InterCode;
                d.en_entrust_balance = d.en_entrust_amount * d.en_entrust_price * o.Multiplier;
            }
    if (!result.Entries.empty())
        PushEntrustDataToQueryPanes(result.Entries, int(result.Entries.size()) - 1, QStringLiteral("1"));
    sending_ = false;
    for (const QString& e : result.Errors)
        ShowMessageBox(e, QStringLiteral("提示"));
    if (!result.Errors.isEmpty())
        return;
    QStringList accepted = result.AcceptedLines;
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
    btnNoClick();
}

void TfrmPairTrade::btnNoClick()
{
    for (int leg = 0; leg < 2; ++leg) {
        legs_[leg] = TFutureEntrust();
        quotes_[leg] = TPairQuote();
        ratios_[leg] = 0;
    }
    bcStockCode->SetInterCode(QString());
    BcStockCode2->SetInterCode(QString());
    for (TBcEdit* e : {edtEntrustAmount, edtEntrustAmount2, bcenablebalance, edtcanuseamount, edtcanusebalance})
        e->SetValue(QStringLiteral("0"));
    edtEntrustPrice->SetValue(QStringLiteral("0.00"));
    edtEntrustPrice2->SetValue(QStringLiteral("0.00"));
    edtoptamout->SetValue(QStringLiteral("1"));
}

}  // namespace orders
