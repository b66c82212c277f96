#include "orders/multiaccount/frmaddstock.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustsupport.h"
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

bool Refuse(const QString& Message)
{
    ShowMessageBox(Message, QStringLiteral("提示"));
    return false;
}

const double kMaxAmount = 1000000000;

}  // namespace

TfrmAddStock::TfrmAddStock(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmAddStock::setupUi()
{
    setObjectName(QStringLiteral("frmAddStock"));
    SetCaption(QStringLiteral("添加证券"));
    SetClientSize(300, 220);
    auto* layout = new QVBoxLayout(Client());
    bcStockCode = new TBcStockCode(Client());
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    bcStockCode->StockTypeLimit()->SetExclude(QStringLiteral("a,J"));
    layout->addWidget(bcStockCode);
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
    edit(bcdtAmount, "bcdtAmount", QStringLiteral("委托数量"), QStringLiteral("股"), TKwEditKind::keInteger);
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

    bcStockCode->OnValidate = [this](QWidget*, bool& ok) { ok = bcStockCodeValidate(); };
    bcPriceType->OnValidate = [this](QObject*, bool& ok) { ok = bcPriceTypeValidate(); };
    bcPriceType->OnChange = [this](QObject*) { bcPriceTypeChange(); };
    bcdtPrice->OnValidate = [this](QObject*, bool& ok) { ok = bcdtPriceValidate(); };
    bcdtAmount->OnValidate = [this](QObject*, bool& ok) { ok = bcdtAmountValidate(); };
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
}

void TfrmAddStock::SetPriceEditable(bool On)
{
    bcdtPrice->SetReadOnly(!On);
    bcdtPrice->ValueEdit()->setFocusPolicy(On ? Qt::StrongFocus : Qt::NoFocus);
}

bool TfrmAddStock::bcStockCodeValidate()
{
    interCode_.clear();
    const QString code = bcStockCode->GetStockCode().trimmed();
    if (code.isEmpty())
        return Refuse(QStringLiteral("请输入证券代码。"));
    const QString inter = bcStockCode->GetInterCode();
    if (inter.isEmpty())
        return Refuse(QStringLiteral("请输入正确的证券代码。"));
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr;
    if (!s)
        return Refuse(QStringLiteral("证券代码不存在."));
    if (Text(s->StopFlag) == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？"))) {
        btnNoClick();
        return false;
    }
    market_ = Text(s->Market);
    stockType_ = Text(s->StockType);
    assetClass_ = Text(s->AssetClass);
    currency_ = Text(s->Currency);
    upLimit_ = s->UpLimitPrice;
    downLimit_ = s->DownLimitPrice;
    upCheck_ = s->UpLimitCheck;
    downCheck_ = s->DownLimitCheck;
    buyUnit_ = s->BuyUnit;
    sellUnit_ = s->SellUnit;
    refPrice_ = s->RefPrice;
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    step_ = steps.get() ? steps->GetPriceStep(market_, stockType_, refPrice_, 0) : 0;
    if (assetClass_ == QLatin1String("3") && ConfirmBondEndDate(inter, GetSystemDate(), 2))
        return false;
    if (buyUnit_ < 1 || sellUnit_ < 1)
        return Refuse(QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零.").arg(buyUnit_).arg(sellUnit_));
    int decimals = bcdtPrice->ValueEdit()->NumericPrec();
    if (market_ == QLatin1String("H"))
        decimals = 3;
    else if (FloatGreaterEqual(step_, 0.01) && FloatLess(step_, 0.1))
        decimals = 2;
    else if (FloatGreaterEqual(step_, 0.001) && FloatLess(step_, 0.01))
        decimals = 3;
    bcdtPrice->ValueEdit()->SetNumericPrec(decimals);
    QString unit;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyUnit(currency_, unit);
    if (!unit.isEmpty())
        bcdtPrice->SetUnitCaption(unit);
    TMemStoreRef<IStockType> types("StockType");
    if (const RStocktype* t = types.get() ? types->GetStockType(market_, stockType_) : nullptr)
        bcdtAmount->SetUnitCaption(Text(t->AmountUnit));
    SetPriceEditable(true);
    bcPriceType->MarketNo = market_;
    bcPriceType->EntrustDirection = EntrustDirection;
    bcPriceType->RefreshItems();
    tradeUnit_ = IsBuyingDirection(market_, EntrustDirection) ? buyUnit_ : sellUnit_;
    interCode_ = inter;
    return true;
}

void TfrmAddStock::bcPriceTypeChange()
{
    QString flag;
    GetDirectionDetailFlag(market_, EntrustDirection, bcPriceType->GetValue(), flag);
    const QString& d = EntrustDirection;
    if (flag == QLatin1String("1")) {
        priceNeeded_ = false;
        SetPriceEditable(false);
        if (!typedKept_) {
            typedPrice_ = bcdtPrice->GetAsFloat();
            typedKept_ = true;
        }
        bcdtPrice->SetValue(QStringLiteral("0"));
    } else if (market_ == QLatin1String("2") && (d == u"T" || d == u"U" || d == u"A" || d == u"B")) {
        priceNeeded_ = true;
        SetPriceEditable(false);
        typedPrice_ = bcdtPrice->GetAsFloat();
    } else if (d == u"R" || d == u"S") {
        SetPriceEditable(false);
        bcdtPrice->SetValue(QStringLiteral("0"));
    } else {
        priceNeeded_ = true;
        SetPriceEditable(true);
        if (typedKept_)
            bcdtPrice->SetValue(typedPrice_ > 0 ? QString::number(typedPrice_) : QString());
        typedKept_ = false;
    }
}

bool TfrmAddStock::bcPriceTypeValidate()
{
    const QString type = bcPriceType->GetValue();
    if (type.isEmpty())
        return Refuse(QStringLiteral("请选择价格类型。"));
    if (market_ == QLatin1String("H"))
        validType_ = type == u"1" || type == u"2" ? QStringLiteral("OPG")
                     : type == u"5"               ? QStringLiteral("IOC")
                                                  : QStringLiteral("DAY");
    bcPriceTypeChange();
    if (bcdtPrice->ReadOnly())
        bcdtAmount->ValueEdit()->setFocus();
    priceChecked_ = false;
    return true;
}

bool TfrmAddStock::bcdtPriceValidate()
{
    if (!bcPriceType->GetValue().isEmpty() && !priceChecked_)
        bcPriceTypeChange();
    priceChecked_ = true;
    const QString type = bcPriceType->GetValue();
    const double price = priceNeeded_ ? bcdtPrice->GetAsFloat() : 0;
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    if (steps.get() && (!priceNeeded_ || market_ == QLatin1String("H")))
        step_ = steps->GetPriceStep(market_, stockType_, price, 0);
    if (!FloatGreater(price, 0) && priceNeeded_ && !bcdtPrice->ReadOnly() &&
        !(market_ == QLatin1String("H") && type == QLatin1String("1")))
        return Refuse(QStringLiteral("委托价格必须大于零。"));
    bool skip = market_ == QLatin1String("2") && stockType_.size() == 1 && QStringView(u"345S89T").contains(stockType_);
    TMemStoreRef<IStockType> types("StockType");
    if (const RStocktype* t = types.get() ? types->GetStockType(market_, stockType_) : nullptr)
        skip = skip || Text(t->Class) == QLatin1String("3");
    const int digits = step_ > 0 ? std::max(0, int(std::ceil(-std::log10(step_) - 1e-9))) : 2;
    if (!skip && priceNeeded_ && assetClass_ != QLatin1String("6")) {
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
    if (step_ > 0 && priceNeeded_ && assetClass_ != QLatin1String("6")) {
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

bool TfrmAddStock::bcdtAmountValidate()
{
    const double amount = bcdtAmount->GetAsFloat();
    if (!FloatGreater(amount, 0))
        return Refuse(QStringLiteral("委托数量必须大于零。"));
    if (FloatGreater(amount, kMaxAmount))
        return Refuse(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(kMaxAmount, u"000,000,000,000") +
                      QStringLiteral("。"));
    if (tradeUnit_ >= 1 && std::int64_t(amount) % tradeUnit_ != 0)
        return Refuse(QStringLiteral("委托数量必须为[%1]的整数倍。").arg(tradeUnit_));
    return true;
}

void TfrmAddStock::btnYesClick()
{
    auto line = std::make_unique<TCombiStockInfo>();
    line->vc_inter_code = interCode_;
    line->c_market_no = market_;
    line->c_entrust_direction = EntrustDirection;
    line->c_price_type = bcPriceType->GetValue();
    line->en_price = bcdtPrice->GetAsFloat();
    line->l_amount = bcdtAmount->GetAsInteger();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() && !interCode_.isEmpty() ? stocks->GetStock(interCode_) : nullptr;
    line->c_asset_class = s ? Text(s->AssetClass) : QString();
    line->vc_report_code = s ? Text(s->ReportCode) : QString();
    if (line->c_asset_class != QLatin1String("2") && line->c_asset_class != QLatin1String("4")) {
        ShowMessageBox(QStringLiteral("只能添加股票和基金。"), QStringLiteral("提示"));
        return;
    }
    if (AddStockEvent)
        AddStockEvent(std::move(line));
}

void TfrmAddStock::btnNoClick()
{
    bcdtAmount->SetValue(QString());
    bcdtAmount->ResetValidation();
    bcdtPrice->SetValue(QString());
    bcdtPrice->ResetValidation();
    bcPriceType->RefreshItems();
    bcPriceType->ResetValidation();
    bcStockCode->Clear();
    interCode_.clear();
    market_.clear();
    tradeUnit_ = 0;
    typedKept_ = false;
    priceChecked_ = false;
    bcStockCode->SetFocus();
}

}  // namespace orders
