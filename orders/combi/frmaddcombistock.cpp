#include "orders/combi/frmaddcombistock.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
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
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

bool OneOf(const QString& Value, QStringView Set)
{
    return Value.size() == 1 && Set.contains(Value.at(0));
}

bool Refuse(const QString& Message)
{
    ShowMessageBox(Message, QStringLiteral("提示"));
    return false;
}

const double kMaxAmount = 1000000000;

QString MaxText()
{
    return FormatFloatMask(kMaxAmount, u"000,000,000,000");
}

}  // namespace

TfrmAddCombiStock::TfrmAddCombiStock(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmAddCombiStock::setupUi()
{
    setObjectName(QStringLiteral("frmAddCombiStock"));
    SetCaption(QStringLiteral("添加证券"));
    SetClientSize(300, 260);
    auto* layout = new QVBoxLayout(Client());
    bcStockCode = new TBcStockCode(Client());
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->StockStatus = TStockStatusMode::ssmNormal;
    layout->addWidget(bcStockCode);
    bcEntrustDirection = new TBcEntrustDirection(Client());
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->DefaultSelect = true;
    layout->addWidget(bcEntrustDirection);
    bcPriceType = new TBcEntrustDirectionDetail(Client());
    bcPriceType->setObjectName(QStringLiteral("bcPriceType"));
    bcPriceType->SetCaption(QStringLiteral("价格类型"));
    bcPriceType->DefaultSelect = true;
    layout->addWidget(bcPriceType);
    const auto edit = [this, layout](TBcEdit*& e, const char* name, const QString& caption, const QString& unit,
                                     TKwEditKind kind) {
        e = new TBcEdit(Client());
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(kind);
        e->ValueEdit()->SetMax(kMaxAmount * 10);
        layout->addWidget(e);
    };
    edit(bcdtPrice, "bcdtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), TKwEditKind::keNumeric);
    bcdtPrice->ValueEdit()->SetNumericPrec(2);
    edit(bcdtAmount, "bcdtAmount", QStringLiteral("委托数量"), QStringLiteral("手"), TKwEditKind::keInteger);
    edit(bcBalance, "bcBalance", QStringLiteral("委托金额"), QStringLiteral("元"), TKwEditKind::keNumeric);
    bcBalance->ValueEdit()->SetNumericPrec(2);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, Client());
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(btnYes, "btnYes", QStringLiteral("确定"));
    button(btnNo, "btnNo", QStringLiteral("重置"));
    button(btnClose, "btnClose", QStringLiteral("关闭"));
    SetModalResult(btnClose, mrCancel);
    layout->addLayout(buttons);

    bcStockCode->OnValidate = [this](QWidget*, bool& ok) { ok = CheckCode(); };
    bcEntrustDirection->OnValidate = [this](QObject*, bool& ok) { ok = CheckDirection(); };
    bcPriceType->OnValidate = [this](QObject*, bool& ok) { ok = CheckPriceType(); };
    bcPriceType->OnChange = [this](QObject*) { PriceTypeChanged(); };
    bcdtPrice->OnValidate = [this](QObject*, bool& ok) { ok = CheckPrice(); };
    bcdtAmount->OnValidate = [this](QObject*, bool& ok) { ok = CheckAmount(); };
    bcBalance->OnValidate = [this](QObject*, bool& ok) { ok = CheckBalance(); };
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
}

void TfrmAddCombiStock::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    const IniFile ini(TfrmCombiEntrustTrade::ActionIniFile());
    const bool quantity = ini.readBool(QStringLiteral("EntrustTrade_Action"), QStringLiteral("rbAppend"), false);
    const bool amount = ini.readBool(QStringLiteral("EntrustTrade_Action"), QStringLiteral("rbReplace"), false);
    amountMode_ = !(quantity || !amount);
    bcBalance->setVisible(amountMode_);
    for (QWidget* w : std::initializer_list<QWidget*>{bcdtAmount, bcdtPrice, bcPriceType})
        w->setVisible(!amountMode_);
    SetClientSize(300, amountMode_ ? 230 : 260);
    bcEntrustDirection->ResetValidation();
    shown_ = true;
}

void TfrmAddCombiStock::SetPriceEditable(bool On)
{
    bcdtPrice->SetReadOnly(!On);
    bcdtPrice->setEnabled(On);
    bcdtPrice->ValueEdit()->setFocusPolicy(On ? Qt::StrongFocus : Qt::NoFocus);
}

bool TfrmAddCombiStock::CheckCode()
{
    const QString code = bcStockCode->GetStockCode().trimmed();
    if (code.isEmpty())
        return Refuse(QStringLiteral("请输入证券代码。"));
    const QString inter = bcStockCode->GetInterCode();
    if (inter.isEmpty())
        return Refuse(QStringLiteral("请输入正确的证券代码。"));
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(inter);
    if (!s)
        return Refuse(QStringLiteral("证券代码不存在."));
    if (Text(s->StopFlag) == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？"))) {
        btnNoClick();
        return false;
    }
    interCode_ = inter;
    market_ = Text(s->Market);
    reportCode_ = Text(s->ReportCode);
    stockType_ = Text(s->StockType);
    assetClass_ = Text(s->AssetClass);
    currency_ = Text(s->Currency);
    upLimit_ = s->UpLimitPrice;
    downLimit_ = s->DownLimitPrice;
    upCheck_ = s->UpLimitCheck;
    downCheck_ = s->DownLimitCheck;
    buyUnit_ = s->BuyUnit;
    sellUnit_ = s->SellUnit;
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    step_ = steps->GetPriceStep(market_, stockType_, s->RefPrice, 0);
    if (assetClass_ == QLatin1String("3") && ConfirmBondEndDate(inter, GetSystemDate(), 2))
        return false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId.toInt());
    // Market codes are one letter each, listed with or without commas.
    if (!f || market_.size() != 1 || !Text(f->Markets).contains(market_.at(0)))
        return false;
    if (buyUnit_ < 1 || sellUnit_ < 1)
        return Refuse(QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零.").arg(buyUnit_).arg(sellUnit_));
    if (market_ == QLatin1String("H"))
        decimals_ = 3;
    else if (FloatGreaterEqual(step_, 0.01) && FloatLess(step_, 0.1))
        decimals_ = 2;
    else if (FloatGreaterEqual(step_, 0.001) && FloatLess(step_, 0.01))
        decimals_ = 3;
    bcdtPrice->ValueEdit()->SetNumericPrec(decimals_);
    TMemStoreRef<ICombi> combis("Combi");
    bcEntrustDirection->InterCode = inter;
    bcEntrustDirection->CombiId = QString::number(combis->GetCombiOfAsset(AssetId.toInt()));
    bcEntrustDirection->RefreshItems();
    if (bcEntrustDirection->Items().isEmpty())
        return Refuse(QStringLiteral("您对该证券没有委托方向权限，不允许委托。"));
    QString unit;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    currencies->GetCurrencyUnit(currency_, unit);
    bcdtPrice->SetUnitCaption(unit);
    TMemStoreRef<IStockType> types("StockType");
    if (const RStocktype* t = types->GetStockType(market_, stockType_))
        bcdtAmount->SetUnitCaption(Text(t->AmountUnit));
    tradeUnit_ = IsBuyingDirection(market_, direction_) ? buyUnit_ : sellUnit_;
    bcEntrustDirection->CombiId = QStringLiteral("0");
    bcEntrustDirection->RefreshItems();
    if (bcEntrustDirection->Items().isEmpty())
        return Refuse(QStringLiteral("您对该证券没有委托方向权限，不允许委托。"));
    if (market_ == QLatin1String("2") && bcEntrustDirection->Items().size() > 1) {
        bcEntrustDirection->SetItemIndex(1);
        direction_ = QStringLiteral("1");
    } else if (bcEntrustDirection->ItemIndex() < 0) {
        bcEntrustDirection->SetItemIndex(0);
    }
    if (direction_.isEmpty())
        direction_ = bcEntrustDirection->GetValue();
    bcPriceType->MarketNo = market_;
    bcPriceType->EntrustDirection = direction_;
    bcPriceType->RefreshItems();
    TFutureEntrust contract;
    contract.InterCode = inter;
    const bool futuresMarket = OneOf(market_, u"3479");
    marketOrderFlag_.clear();
    if (futuresMarket) {
        if (!futures::LoadFuturesInfo(contract, shown_))
            return false;
        marketOrderFlag_ = contract.MarketOrderFlag;
        maxima_[0] = contract.MarketBuyMaxAmount;
        maxima_[1] = contract.MarketSellMaxAmount;
        maxima_[2] = contract.LimitBuyMaxAmount;
        maxima_[3] = contract.LimitSellMaxAmount;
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
    if (d != direction_)
        bcPriceType->ResetValidation();
    direction_ = d;
    tradeUnit_ = IsBuyingDirection(market_, direction_) ? buyUnit_ : sellUnit_;
    if (!(OneOf(market_, u"3479") && marketOrderFlag_ != QLatin1String("1"))) {
        bcPriceType->MarketNo = market_;
        bcPriceType->EntrustDirection = direction_;
        bcPriceType->RefreshItems();
    }
    return true;
}

void TfrmAddCombiStock::PriceTypeChanged()
{
    const QString type = bcPriceType->GetValue();
    if (OneOf(direction_, u"VXWY")) {
        const bool market = marketOrderFlag_ == QLatin1String("1") && type == QLatin1String("1");
        SetPriceEditable(!market);
        bcdtPrice->SetValue(market ? QString::number(lastPrice_) : QStringLiteral("0"));
        needsPrice_ = !market;
        return;
    }
    QString flag;
    GetDirectionDetailFlag(market_, direction_, type, flag);
    if (flag == QLatin1String("1")) {
        if (needsPrice_)
            typedPrice_ = bcdtPrice->GetAsFloat();
        needsPrice_ = false;
        SetPriceEditable(false);
        bcdtPrice->SetValue(QStringLiteral("0"));
    } else if (OneOf(direction_, u"TUA") || (direction_ == QLatin1String("B") && market_ == QLatin1String("2"))) {
        typedPrice_ = bcdtPrice->GetAsFloat();
        needsPrice_ = true;
        SetPriceEditable(false);
    } else if (OneOf(direction_, u"RS")) {
        SetPriceEditable(false);
        bcdtPrice->SetValue(QStringLiteral("0"));
    } else {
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
    if (bcdtPrice->ReadOnly())
        bcdtAmount->ValueEdit()->setFocus();
    return true;
}

bool TfrmAddCombiStock::CheckPrice()
{
    const QString type = bcPriceType->GetValue();
    double price = needsPrice_ ? bcdtPrice->GetAsFloat() : 0;
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    if (!needsPrice_ || market_ == QLatin1String("H"))
        step_ = steps->GetPriceStep(market_, stockType_, price, 0);
    const bool conversion = direction_ == QLatin1String("A");
    if (!FloatGreater(price, 0) && needsPrice_ && !bcdtPrice->ReadOnly() &&
        !(market_ == QLatin1String("H") && type == QLatin1String("1")) && !(conversion && market_ == QLatin1String("2")))
        return Refuse(QStringLiteral("委托价格必须大于零。"));
    if (conversion) {
        if (market_ == QLatin1String("1") && !FloatEqual(price, 100))
            return Refuse(QStringLiteral("上交所债转股价格必须为[100]。"));
        if (market_ == QLatin1String("2") && !FloatEqual(price, 0))
            return Refuse(QStringLiteral("深交所债转股价格必须为[0]。"));
        return true;
    }
    bool skip = market_ == QLatin1String("2") && !stockType_.isEmpty() && QStringView(u"345S89T").contains(stockType_);
    TMemStoreRef<IStockType> types("StockType");
    if (const RStocktype* t = types->GetStockType(market_, stockType_))
        skip = skip || Text(t->Class) == QLatin1String("3");
    const int digits = step_ > 0 ? std::max(0, int(std::ceil(-std::log10(step_) - 1e-9))) : 2;
    if (!skip && needsPrice_ && assetClass_ != QLatin1String("6")) {
        const QString rule = GetSysParameterText(20211, QStringLiteral("1"));
        const auto limit = [&](double bound, bool over, const char* refuse, const char* ask) {
            if (!over)
                return true;
            const QString shown = QString::number(bound, 'f', digits);
            if (rule == QLatin1String("2"))
                return Refuse(QString::fromUtf8(refuse) + shown + QLatin1Char(']'));
            return ShowYesNoBox(2, QString::fromUtf8(ask) + shown + QStringLiteral("],是否继续？"));
        };
        if (!limit(upLimit_, upLimit_ > 0 && FloatGreater(price, upLimit_) && upCheck_ != 0, "委托价格不得超过涨停价格[",
                   "委托价格已经超过涨停价格["))
            return false;
        if (!limit(downLimit_, downLimit_ > 0 && FloatLess(price, downLimit_) && downCheck_ != 0,
                   "委托价格不得低于跌停价格[", "委托价格已经低于跌停价格["))
            return false;
    }
    const bool repo = assetClass_ == QLatin1String("6") && OneOf(direction_, u"56");
    if ((repo || (needsPrice_ && assetClass_ != QLatin1String("6"))) && step_ > 0) {
        const double q = price / step_;
        if (!FloatEqual(q, double(RoundHalfAway(q)))) {
            const QString s = FormatFloatMask(step_, u"#,##0.000");
            return Refuse(market_ == QLatin1String("H") ? QStringLiteral("委托价格必须是最小价差[%1]的整数倍.").arg(s)
                                                        : QStringLiteral("委托价格必须是%1的整数倍.").arg(s));
        }
    }
    bcdtAmount->ResetValidation();
    return true;
}

bool TfrmAddCombiStock::CheckAmount()
{
    const double amount = bcdtAmount->GetAsFloat();
    const QString type = bcPriceType->GetValue();
    const bool futuresDirection = OneOf(direction_, u"VXWY");
    if (!FloatGreater(amount, 0) && !(futuresDirection && type == QLatin1String("1")))
        return Refuse(QStringLiteral("委托数量必须大于零。"));
    if (FloatGreater(amount, kMaxAmount))
        return Refuse(QStringLiteral("委托数量不能大于等于") + MaxText() + QStringLiteral("。"));
    // Without a security there is no unit to be a multiple of.
    if (tradeUnit_ >= 1 && std::int64_t(amount) % tradeUnit_ != 0)
        return Refuse(QStringLiteral("委托数量必须为[%1]的整数倍。").arg(tradeUnit_));
    if (OneOf(market_, u"3479")) {
        const auto over = [amount](double max) { return max != 0 && FloatGreater(amount, max); };
        if (type == QLatin1String("1")) {
            if (OneOf(direction_, u"VX1") && over(maxima_[0]))
                return Refuse(QStringLiteral("市价买入委托数量不能超过") + QString::number(maxima_[0], 'g', 15));
            if (OneOf(direction_, u"WY2") && over(maxima_[1]))
                return Refuse(QStringLiteral("市价卖出委托数量不能超过") + QString::number(maxima_[1], 'g', 15));
        } else if (type == QLatin1String("2")) {
            if (OneOf(direction_, u"VX1") && over(maxima_[2]))
                return Refuse(QStringLiteral("限价买入委托数量不能超过") + QString::number(maxima_[2], 'g', 15));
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
    auto line = std::make_unique<TCombiStockInfo>();
    line->vc_inter_code = interCode_;
    line->c_market_no = market_;
    line->vc_report_code = reportCode_;
    line->c_asset_class = assetClass_;
    line->en_balance = bcBalance->GetAsFloat();
    line->c_entrust_direction = direction_.isEmpty() ? bcEntrustDirection->GetValue() : direction_;
    if (amountMode_) {
        line->c_price_type = OneOf(market_, u"3479") ? QStringLiteral("2") : QStringLiteral("0");
    } else {
        line->c_price_type = bcPriceType->GetValue();
        line->en_price = bcdtPrice->GetAsFloat();
        line->l_amount = bcdtAmount->GetAsInteger();
    }
    if (AddStockEvent)
        AddStockEvent(std::move(line));
    btnNoClick();
}

void TfrmAddCombiStock::btnNoClick()
{
    bcdtAmount->SetValue(QString());
    bcdtAmount->ResetValidation();
    bcdtPrice->SetValue(QString());
    bcdtPrice->ResetValidation();
    bcEntrustDirection->ClearItems();
    bcEntrustDirection->ResetValidation();
    bcPriceType->ClearItems();
    bcPriceType->ResetValidation();
    bcStockCode->Clear();
    bcBalance->SetValue(QString());
    interCode_.clear();
    market_.clear();
    direction_.clear();
    tradeUnit_ = 0;
    bcStockCode->SetFocus();
}

}  // namespace orders
