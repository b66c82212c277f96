#include "orders/combi/addstockform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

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

const double kMaxAmount = 1000000000;

}  // namespace

bool RefuseStock(const QString& Message)
{
    ShowMessageBox(Message, QStringLiteral("提示"));
    return false;
}

TAddStockForm::TAddStockForm(QWidget* owner, const QString& Name, int Height) : TKwForm(owner)
{
    setObjectName(Name);
    SetCaption(QStringLiteral("添加证券"));
    SetClientSize(300, Height);
}

void TAddStockForm::AddStockCode(QVBoxLayout* Layout)
{
    bcStockCode = new TBcStockCode(Client());
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetSearchBtnVisible(false);
    Layout->addWidget(bcStockCode);
}

void TAddStockForm::AddPriceType(QVBoxLayout* Layout)
{
    bcPriceType = new TBcEntrustDirectionDetail(Client());
    bcPriceType->setObjectName(QStringLiteral("bcPriceType"));
    bcPriceType->SetCaption(QStringLiteral("价格类型"));
    bcPriceType->DefaultSelect = true;
    Layout->addWidget(bcPriceType);
}

TBcEdit* TAddStockForm::AddEdit(QVBoxLayout* Layout, const char* Name, const QString& Caption, const QString& Unit,
                                bool Numeric)
{
    auto* e = new TBcEdit(Client());
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetUnitVisible(true);
    e->SetUnitCaption(Unit);
    e->ValueEdit()->SetKind(Numeric ? TKwEditKind::keNumeric : TKwEditKind::keInteger);
    e->ValueEdit()->SetMax(kMaxAmount * 10);
    if (Numeric)
        e->ValueEdit()->SetNumericPrec(2);
    Layout->addWidget(e);
    return e;
}

void TAddStockForm::AddButtons(QVBoxLayout* Layout)
{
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
    Layout->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
}

void TAddStockForm::SetPriceEditable(bool On)
{
    bcdtPrice->SetReadOnly(!On);
    if (DisableLockedPrice)
        bcdtPrice->setEnabled(On);
    bcdtPrice->ValueEdit()->setFocusPolicy(On ? Qt::StrongFocus : Qt::NoFocus);
}

const RStockinfo* TAddStockForm::FindStock()
{
    const QString code = bcStockCode->GetStockCode().trimmed();
    if (code.isEmpty())
        return RefuseStock(QStringLiteral("请输入证券代码。")), nullptr;
    const QString inter = bcStockCode->GetInterCode();
    if (inter.isEmpty())
        return RefuseStock(QStringLiteral("请输入正确的证券代码。")), nullptr;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr;
    if (!s)
        return RefuseStock(QStringLiteral("证券代码不存在.")), nullptr;
    if (Text(s->StopFlag) == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？"))) {
        btnNoClick();
        return nullptr;
    }
    return s;
}

bool TAddStockForm::TakeStock(const RStockinfo* S)
{
    market_ = Text(S->Market);
    reportCode_ = Text(S->ReportCode);
    stockType_ = Text(S->StockType);
    assetClass_ = Text(S->AssetClass);
    currency_ = Text(S->Currency);
    upLimit_ = S->UpLimitPrice;
    downLimit_ = S->DownLimitPrice;
    upCheck_ = S->UpLimitCheck;
    downCheck_ = S->DownLimitCheck;
    buyUnit_ = S->BuyUnit;
    sellUnit_ = S->SellUnit;
    refPrice_ = S->RefPrice;
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    step_ = steps.get() ? steps->GetPriceStep(market_, stockType_, refPrice_, 0) : 0;
    return !(assetClass_ == QLatin1String("3") && ConfirmBondEndDate(bcStockCode->GetInterCode(), GetSystemDate(), 2));
}

bool TAddStockForm::CheckUnits()
{
    if (buyUnit_ < 1 || sellUnit_ < 1)
        return RefuseStock(
            QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零.").arg(buyUnit_).arg(sellUnit_));
    int decimals = bcdtPrice->ValueEdit()->NumericPrec();
    if (market_ == QLatin1String("H"))
        decimals = 3;
    else if (FloatGreaterEqual(step_, 0.01) && FloatLess(step_, 0.1))
        decimals = 2;
    else if (FloatGreaterEqual(step_, 0.001) && FloatLess(step_, 0.01))
        decimals = 3;
    bcdtPrice->ValueEdit()->SetNumericPrec(decimals);
    return true;
}

void TAddStockForm::ShowUnitCaptions(bool KeepEmptyCurrency)
{
    QString unit;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyUnit(currency_, unit);
    if (KeepEmptyCurrency || !unit.isEmpty())
        bcdtPrice->SetUnitCaption(unit);
    TMemStoreRef<IStockType> types("StockType");
    if (const RStocktype* t = types.get() ? types->GetStockType(market_, stockType_) : nullptr)
        bcdtAmount->SetUnitCaption(Text(t->AmountUnit));
}

void TAddStockForm::UpdateStep(double Price, bool PriceNeeded)
{
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    if (steps.get() && (!PriceNeeded || market_ == QLatin1String("H")))
        step_ = steps->GetPriceStep(market_, stockType_, Price, 0);
}

bool TAddStockForm::CheckPriceLimits(double Price, bool PriceNeeded)
{
    // Shenzhen's funds and bonds, and the stock types of the third class, have no limits.
    bool skip = market_ == QLatin1String("2") && stockType_.size() == 1 && QStringView(u"345S89T").contains(stockType_);
    TMemStoreRef<IStockType> types("StockType");
    if (const RStocktype* t = types.get() ? types->GetStockType(market_, stockType_) : nullptr)
        skip = skip || Text(t->Class) == QLatin1String("3");
    if (skip || !PriceNeeded || assetClass_ == QLatin1String("6"))
        return true;
    const int digits = step_ > 0 ? std::max(0, int(std::ceil(-std::log10(step_) - 1e-9))) : 2;
    const QString rule = GetSysParameterText(20211, QStringLiteral("1"));
    const auto limit = [&](double bound, bool over, const char* refuse, const char* ask) {
        if (!over)
            return true;
        const QString shown = QString::number(bound, 'f', digits);
        if (rule == QLatin1String("2"))
            return RefuseStock(QString::fromUtf8(refuse) + shown + QLatin1Char(']'));
        return ShowYesNoBox(2, QString::fromUtf8(ask) + shown + QStringLiteral("],是否继续？"));
    };
    return limit(upLimit_, upLimit_ > 0 && FloatGreater(Price, upLimit_) && upCheck_ != 0, "委托价格不得超过涨停价格[",
                 "委托价格已经超过涨停价格[") &&
           limit(downLimit_, downLimit_ > 0 && FloatLess(Price, downLimit_) && downCheck_ != 0, "委托价格不得低于跌停价格[",
                 "委托价格已经低于跌停价格[");
}

bool TAddStockForm::CheckPriceStep(double Price)
{
    if (!(step_ > 0))
        return true;
    const double q = Price / step_;
    if (FloatEqual(q, double(RoundHalfAway(q))))
        return true;
    const QString s = FormatFloatMask(step_, u"#,##0.000");
    return RefuseStock(market_ == QLatin1String("H") ? QStringLiteral("委托价格必须是最小价差[%1]的整数倍.").arg(s)
                                                     : QStringLiteral("委托价格必须是%1的整数倍.").arg(s));
}

bool TAddStockForm::CheckAmountRange(double Amount, bool ZeroAllowed)
{
    if (!FloatGreater(Amount, 0) && !ZeroAllowed)
        return RefuseStock(QStringLiteral("委托数量必须大于零。"));
    if (FloatGreater(Amount, kMaxAmount))
        return RefuseStock(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(kMaxAmount, u"000,000,000,000") +
                           QStringLiteral("。"));
    // Without a security there is no unit to be a multiple of.
    if (tradeUnit_ >= 1 && std::int64_t(Amount) % tradeUnit_ != 0)
        return RefuseStock(QStringLiteral("委托数量必须为[%1]的整数倍。").arg(tradeUnit_));
    return true;
}

void TAddStockForm::ClearPriceAndAmount()
{
    bcdtAmount->SetValue(QString());
    bcdtAmount->ResetValidation();
    bcdtPrice->SetValue(QString());
    bcdtPrice->ResetValidation();
}

void TAddStockForm::ClearStock()
{
    bcStockCode->Clear();
    interCode_.clear();
    market_.clear();
    tradeUnit_ = 0;
}

}  // namespace orders
