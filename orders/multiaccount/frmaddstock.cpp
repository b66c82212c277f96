/*
 * Drives the entry of one basket line: security, price type, price and amount are each checked
 * through an OnValidate hook, and the confirm button turns the fields into a TCombiStockInfo for
 * AddStockEvent. The stock check comes first, since it sets the market, units and price type
 * choices that the later checks read. The price type then decides whether a price is needed and
 * whether its box may be edited. Three flags, priceNeeded_, typedKept_ and priceChecked_, tie the
 * price type and price handlers together, so a change to one handler has to be followed through
 * the others.
 */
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

// Cache records hold GBK bytes; a null pointer becomes an empty string.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

bool Refuse(const QString& Message)
{
    return RefuseStock(Message);
}

}  // namespace

TfrmAddStock::TfrmAddStock(QWidget* owner) : TAddStockForm(owner, QStringLiteral("frmAddStock"), 220)
{
    setupUi();
}

void TfrmAddStock::setupUi()
{
    auto* layout = new QVBoxLayout(Client());
    AddStockCode(layout);
    bcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    bcStockCode->StockTypeLimit()->SetExclude(QStringLiteral("a,J"));
    AddPriceType(layout);
    bcdtPrice = AddEdit(layout, "bcdtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), true);
    bcdtAmount = AddEdit(layout, "bcdtAmount", QStringLiteral("委托数量"), QStringLiteral("股"), false);
    AddButtons(layout);

    bcStockCode->OnValidate = [this](QWidget*, bool& ok) { ok = bcStockCodeValidate(); };
    bcPriceType->OnValidate = [this](QObject*, bool& ok) { ok = bcPriceTypeValidate(); };
    bcPriceType->OnChange = [this](QObject*) { bcPriceTypeChange(); };
    bcdtPrice->OnValidate = [this](QObject*, bool& ok) { ok = bcdtPriceValidate(); };
    bcdtAmount->OnValidate = [this](QObject*, bool& ok) { ok = bcdtAmountValidate(); };
}

// interCode_ is emptied first and set again only after every check has passed. A failed check
// therefore leaves no security behind, and btnYesClick then finds no asset class and turns the
// line down.
bool TfrmAddStock::bcStockCodeValidate()
{
    interCode_.clear();
    const RStockinfo* s = FindStock();
    if (!s || !TakeStock(s) || !CheckUnits())
        return false;
    const QString inter = bcStockCode->GetInterCode();
    ShowUnitCaptions(false);
    SetPriceEditable(true);
    // The market and direction must be in place before RefreshItems, which builds the choices for
    // them.
    bcPriceType->MarketNo = market_;
    bcPriceType->EntrustDirection = EntrustDirection;
    bcPriceType->RefreshItems();
    tradeUnit_ = IsBuyingDirection(market_, EntrustDirection) ? buyUnit_ : sellUnit_;
    interCode_ = inter;
    return true;
}

// Runs on a change of type and again from both the type and price checks, so it must give the same
// result when repeated.
void TfrmAddStock::bcPriceTypeChange()
{
    QString flag;
    GetDirectionDetailFlag(market_, EntrustDirection, bcPriceType->GetValue(), flag);
    const QString& d = EntrustDirection;
    if (flag == QLatin1String("1")) {
        priceNeeded_ = false;
        SetPriceEditable(false);
        // The typed price is kept on the first pass only. With 10.5 typed, the first call stores
        // 10.5 and shows 0; without the flag a second call would store that 0 and the price would
        // be lost.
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
        // Puts the kept price back once the type takes a price again: 10.5 returns as 10.5, while
        // a kept 0 leaves the box empty.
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
    // Types 1 and 2 give OPG, 5 gives IOC and the rest DAY. On other markets validType_ is left as
    // it was.
    if (market_ == QLatin1String("H"))
        validType_ = type == u"1" || type == u"2" ? QStringLiteral("OPG")
                     : type == u"5"               ? QStringLiteral("IOC")
                                                  : QStringLiteral("DAY");
    bcPriceTypeChange();
    if (bcdtPrice->ReadOnly())
        bcdtAmount->ValueEdit()->setFocus();
    // Makes the next price check apply the price type once more before it judges the price.
    priceChecked_ = false;
    return true;
}

bool TfrmAddStock::bcdtPriceValidate()
{
    if (!bcPriceType->GetValue().isEmpty() && !priceChecked_)
        bcPriceTypeChange();
    priceChecked_ = true;
    const QString type = bcPriceType->GetValue();
    // A price that is not needed is checked as 0, whatever the box shows.
    const double price = priceNeeded_ ? bcdtPrice->GetAsFloat() : 0;
    UpdateStep(price, priceNeeded_);
    // Zero is refused only where a price is needed and can be typed; type 1 on market "H" may go
    // without one.
    if (!FloatGreater(price, 0) && priceNeeded_ && !bcdtPrice->ReadOnly() &&
        !(market_ == QLatin1String("H") && type == QLatin1String("1")))
        return Refuse(QStringLiteral("委托价格必须大于零。"));
    if (!CheckPriceLimits(price, priceNeeded_))
        return false;
    if (priceNeeded_ && assetClass_ != QLatin1String("6") && !CheckPriceStep(price))
        return false;
    bcdtAmount->ResetValidation();
    return true;
}

bool TfrmAddStock::bcdtAmountValidate()
{
    return CheckAmountRange(bcdtAmount->GetAsFloat(), false);
}

// The asset class is read afresh from the cache. A security that is not found gives an empty
// class, which is refused with the same message as a wrong one. Ownership of the line passes to
// the handler.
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
    ClearPriceAndAmount();
    bcPriceType->RefreshItems();
    bcPriceType->ResetValidation();
    ClearStock();
    // Without this, the next security's price type could bring back the price typed for the
    // previous one.
    typedKept_ = false;
    priceChecked_ = false;
    bcStockCode->SetFocus();
}

}  // namespace orders
