/*
 * Turns one caret-separated string into a filled dialog and, on OK, into a shorter caret-separated
 * result. ShowBulkEntrustDealItem puts the entrust's text in ExchangeText, the first show event
 * has LoadFromText spread it over the controls, and btnOkClick overwrites ExchangeText with the
 * deal before accepting. Loading also sets KindClass and LimitPrice, which the price validation
 * later needs to ask about the limit and to recompute the balance. Pickers that depend on others
 * are given their filters, refilled and then set to a value, in that order.
 */
#include "orders/posttrade/deals/bulkentrustdealitem.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "orders/posttrade/deals/dealoutputs.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

namespace orders {

namespace cache = instructions::cache;

// A negative limit counts as no limit too. With a limit of 10, a price of 10.5 asks and a price of
// 9 does not, for a buy as well as for a sale.
bool DealPriceAsks(double Price, double Limit)
{
    return Limit > 0 && FloatGreater(Price, Limit);
}

// For class 3 the price plays no part: 50 pieces give 5000 at whatever price. For another class a
// price of 10.2 and an amount of 300 give 3060.
double DealItemBalance(int StockKindClass, double Price, double Amount)
{
    return StockKindClass == 3 ? Amount * 100 : Price * Amount;
}

QString DealAmountUnit(int StockKindClass, const QString& AssetClass)
{
    // The asset class is tested first, so "4" decides the unit even when the stock kind class is 2
    // or 3.
    if (AssetClass.trimmed() == QLatin1String("4"))
        return QStringLiteral("份");
    return StockKindClass == 2 || StockKindClass == 3 ? QStringLiteral("张") : QStringLiteral("股");
}

// setupUi must come first, since the loop below works on the pickers it creates. The seat and
// counterparty pickers are left out of the loop because their lists depend on the entrust;
// LoadFromText fills them.
TfrmBulkEntrustDealItem::TfrmBulkEntrustDealItem(QWidget* Owner) : TfrmBaseMgntOptTemplate(Owner)
{
    setupUi();
    FormCreate();
    btnCheckOk->hide();
    btnCheckReject->hide();
    for (TBaseControl* p : {static_cast<TBaseControl*>(bcfund), static_cast<TBaseControl*>(bcAsset),
                            static_cast<TBaseControl*>(BcCombi), static_cast<TBaseControl*>(bcInvestType),
                            static_cast<TBaseControl*>(bcstckhldr), static_cast<TBaseControl*>(fmEntrustDirection)})
        p->RefreshItems();
    bcStockCode->Clear();
}

void TfrmBulkEntrustDealItem::setupUi()
{
    setObjectName(QStringLiteral("frmBulkEntrustDealItem"));
    SetCaption(QStringLiteral("大宗交易成交确认"));
    lblTitle->setText(QStringLiteral("大宗交易成交确认"));
    lblTitleDetail->setText(QStringLiteral("大宗交易成交确认信息"));
    auto* top = new QWidget(pnlCtl);
    top->setObjectName(QStringLiteral("pnlBRCTop"));
    auto* outer = new QVBoxLayout(pnlCtl);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->addWidget(top);
    auto* form = new QFormLayout(top);
    // Shared set-up for the pickers that span a whole form row. The caller creates the picker and
    // sets properties such as the dictionary number before or after this call.
    const auto picker = [&](TBaseControl* P, const char* Name, const char* Caption) {
        P->setObjectName(QLatin1String(Name));
        P->SetCaption(QString::fromUtf8(Caption));
        P->setMinimumHeight(24);
        form->addRow(P);
    };
    bcfund = new TBcFund(top);
    picker(bcfund, "bcfund", "账    户");
    bcAsset = new TBcAsset(top);
    picker(bcAsset, "bcAsset", "单    元");
    BcCombi = new TBcCombi(top);
    picker(BcCombi, "BcCombi", "组合编号");
    bcInvestType = new TBcDictionary(top);
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    picker(bcInvestType, "bcInvestType", "投资类型");
    bcStockCode = new TBcStockCode(top);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetReadOnly(true);
    form->addRow(bcStockCode);
    fmEntrustDirection = new TBcEntrustDirection(top);
    picker(fmEntrustDirection, "fmEntrustDirection", "委托方向");
    bcstckhldr = new TBcStockHolder(top);
    picker(bcstckhldr, "bcstckhldr", "股东代码");
    bctradeseat = new TBcTradeseat(top);
    picker(bctradeseat, "bctradeseat", "交易席位");
    for (TBaseControl* p : {static_cast<TBaseControl*>(bcfund), static_cast<TBaseControl*>(bcAsset),
                            static_cast<TBaseControl*>(bcInvestType), static_cast<TBaseControl*>(fmEntrustDirection),
                            static_cast<TBaseControl*>(bcstckhldr), static_cast<TBaseControl*>(bctradeseat)})
        p->SetReadOnly(true);
    // The combination picker is hidden rather than made read-only. It still holds a value, from
    // which BcCombiChange derives the unit shown.
    form->setRowVisible(BcCombi, false);

    // Builds a labelled row holding an edit and, when Unit is not null, a unit label whose pointer
    // is stored through Unit. LoadFromText changes two of these labels to suit the security. The
    // deal number passes null and gets no label.
    const auto edit = [&](const char* Name, const char* Label, QLabel** Unit, const char* UnitName, const char* UnitText) {
        auto* e = new TKwEdit(top);
        e->setObjectName(QLatin1String(Name));
        auto* row = new QWidget(top);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e, 1);
        if (Unit) {
            *Unit = new QLabel(QString::fromUtf8(UnitText), row);
            (*Unit)->setObjectName(QLatin1String(UnitName));
            h->addWidget(*Unit);
        }
        form->addRow(QString::fromUtf8(Label), row);
        return e;
    };
    edtPrice = edit("edtPrice", "委托价格:", &txtPrice, "txtPrice", "元");
    edtPrice->SetKind(TKwEditKind::keNumeric);
    edtPrice->SetNumericPrec(4);
    edtPrice->DisplayFormat = QStringLiteral("###,##0.0000");
    edtPrice->SetMin(0);
    edtPrice->SetMinAllow(false);
    edtPrice->SetMax(1000000);
    edtPrice->SetMaxLength(18);
    edtPrice->AllowEmpty = false;
    // The balance is read-only and follows from the price, so this validation is also what keeps
    // it up to date.
    edtPrice->OnValidate = [this](QWidget*, bool& Valid) { edtPriceValidate(Valid); };
    edtParAmount = edit("edtParAmount", "委托数量:", &txtAmountUnit, "txtAmountUnit", "股");
    edtParAmount->SetKind(TKwEditKind::keNumeric);
    edtParAmount->SetNumericPrec(1);
    edtParAmount->SetMaxLength(11);
    edtParAmount->SetReadOnly(true);
    edtBalance = edit("edtBalance", "委托金额:", &txtBalanceUnit, "txtBalanceUnit", "元");
    edtBalance->SetKind(TKwEditKind::keNumeric);
    edtBalance->SetNumericPrec(2);
    edtBalance->SetMax(1e15);
    edtBalance->SetReadOnly(true);
    bcTradeRival = new TBaseControl(top);
    bcTradeRival->setObjectName(QStringLiteral("bcTradeRival"));
    bcTradeRival->SetCaption(QStringLiteral("交易对手"));
    bcTradeRival->setMinimumHeight(24);
    // A refresh of this plain picker is answered from the counterparties of the fund currently
    // loaded, so the fund has to be set first.
    bcTradeRival->OnRefresh = [this](QObject*) { bcTradeRivalRefresh(); };
    form->addRow(bcTradeRival);
    edtDealId = edit("edtDealId", "成交编号:", nullptr, "", "");
    edtDealId->SetKind(TKwEditKind::keNumeric);
    edtDealId->SetNumericPrec(0);
    edtDealId->SetMin(0);
    edtDealId->SetMax(1000000000);
    edtDealId->SetMaxLength(18);
    edtDealId->AllowEmpty = false;
    edtDealId->CommaUsed = false;
    BcCombi->OnChange = [this](QObject*) { BcCombiChange(); };
    resize(420, 520);
}

// The text is parsed here because ExchangeText is assigned after construction. The flag limits
// this to the first show: Qt can send further show events, and parsing again would overwrite what
// the trader has typed. After OK the text also has another layout, which LoadFromText could not
// read.
void TfrmBulkEntrustDealItem::showEvent(QShowEvent* Event)
{
    TfrmBaseMgntOptTemplate::showEvent(Event);
    if (shown_)
        return;
    shown_ = true;
    LoadFromText(ExchangeText);
}

// Item order: 0 fund, 1 combination, 2 investment type, 3 security's inter code, 4 direction, 5
// price, 6 amount, 7 balance, 8 stockholder, 9 seat, 10 counterparty, 11 limit price. Whoever
// builds the text must keep these positions.
void TfrmBulkEntrustDealItem::LoadFromText(const QString& Text)
{
    const auto item = [&](int I) { return GetSeparatedItem(Text, I, QLatin1Char('^')).trimmed(); };
    bcfund->SetValue(item(0));
    BcCombi->SetValue(item(1));
    // Called directly so that the unit is set even if assigning the value does not raise OnChange.
    BcCombiChange();
    bcInvestType->SetValue(item(2));
    const QString inter = item(3);
    bcStockCode->SetInterCode(inter);
    const QString market = cache::StockMarket(inter);
    // The directions offered depend on the security and its market, so both are set before the
    // list is refilled and the value chosen.
    fmEntrustDirection->InterCode = inter;
    fmEntrustDirection->MarketNo = market;
    fmEntrustDirection->RefreshItems();
    fmEntrustDirection->SetValue(item(4));
    KindClass = instructions::GetStockKindClass(inter);
    edtPrice->SetAsFloat(StrToFloatNoComma(item(5)));
    // For class 3 the price is shown as a percentage, in line with DealItemBalance leaving it out
    // of the balance.
    if (KindClass == 3)
        txtPrice->setText(QStringLiteral("%"));
    edtParAmount->SetAsFloat(StrToFloatNoComma(item(6)));
    edtBalance->SetAsFloat(StrToFloatNoComma(item(7)));
    const RStockinfo* stock = cache::Stock(inter);
    // A security missing from the cache gives an empty asset class, and the unit then follows from
    // the kind class alone.
    txtAmountUnit->setText(DealAmountUnit(KindClass, stock ? cache::Text(stock->AssetClass) : QString()));
    bcstckhldr->CombiIds = item(1);
    bcstckhldr->MarketNos = market;
    bcstckhldr->RefreshItems();
    bcstckhldr->SetValue(item(8));
    bctradeseat->MarketNos = market;
    // The seats are filtered by the stockholder just chosen, so the stockholder must be set before
    // this point.
    bctradeseat->StockholderId = bcstckhldr->GetValue();
    bctradeseat->CombiIds = item(1);
    bctradeseat->RefreshItems();
    bctradeseat->SetValue(item(9));
    bool ok = false;
    // An empty or non-numeric item ends as 0, which DealPriceAsks takes as no limit. "12.50"
    // becomes 12.5.
    LimitPrice = item(11).toDouble(&ok);
    if (!ok)
        LimitPrice = 0;
    bcTradeRival->RefreshItems();
    bcTradeRivalRefresh();
    // "0" stands for no counterparty and is mapped to the empty first entry of DealRivalItems. The
    // list has to be filled before the value is set.
    bcTradeRival->SetValue(item(10) == QLatin1String("0") ? QString() : item(10));
    // Stockholder and seat are hidden but keep their values.
    bcstckhldr->hide();
    bctradeseat->hide();
}

// Declining the question marks the price invalid and leaves the old balance in place. With a limit
// of 10, a price of 10.5 and an amount of 1000, agreeing sets the balance to 10500 for a security
// outside class 3.
void TfrmBulkEntrustDealItem::edtPriceValidate(bool& Valid)
{
    const double price = edtPrice->GetAsFloat();
    if (DealPriceAsks(price, LimitPrice) &&
        !ShowYesNoBox(1, QStringLiteral("输入的价格不符合指令限价是否继续？"), QStringLiteral("提示"))) {
        Valid = false;
        return;
    }
    edtBalance->SetAsFloat(DealItemBalance(KindClass, price, edtParAmount->GetAsFloat()));
}

QStringList DealRivalItems(int FundId)
{
    QStringList items{QString()};
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    QStringList lines;
    // Without the memory store the list holds just the empty entry, so the picker can still be
    // left blank.
    if (rivals.get())
        rivals->FillFundRivals(lines, FundId, QStringLiteral("3,4"));
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        // Fields after the second are dropped: "17|Name|3" becomes "17|Name". value() gives an
        // empty string where a line is too short.
        items << parts.value(0) + QLatin1Char('|') + parts.value(1);
    }
    return items;
}

void TfrmBulkEntrustDealItem::bcTradeRivalRefresh()
{
    // With no fund there is nothing to look up, and the current items stay as they are.
    if (bcfund->GetValue().trimmed().isEmpty())
        return;
    bcTradeRival->SetItems(DealRivalItems(bcfund->GetAsInteger()));
}

// The entrust text carries no unit, so it is looked up from the combination. An empty or unknown
// combination leaves the unit unchanged.
void TfrmBulkEntrustDealItem::BcCombiChange()
{
    if (BcCombi->GetValue().trimmed().isEmpty())
        return;
    if (const RCombi* c = cache::Combi(BcCombi->GetAsInteger()))
        bcAsset->SetValue(QString::number(c->AssetId));
}

void TfrmBulkEntrustDealItem::btnOkClick()
{
    // A deal number that fails this check keeps the dialog open with its input and ExchangeText
    // intact.
    if (!CheckDealNoUnused(edtDealId->GetValueText()))
        return;
    // From here ExchangeText holds the five result items instead of the twelve it was loaded from.
    ExchangeText = QStringList{edtPrice->GetValueText(), edtParAmount->GetValueText(), edtBalance->GetValueText(),
                               bcTradeRival->GetValue().trimmed(), edtDealId->GetValueText()}
                       .join(QLatin1Char('^'));
    accept();
}

// The text must be assigned before exec(), because the first show event during it does the
// loading. The result is taken while the local dialog still exists.
int ShowBulkEntrustDealItem(QString& Text)
{
    TfrmBulkEntrustDealItem dialog(QApplication::activeWindow());
    dialog.ExchangeText = Text;
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    Text = dialog.ExchangeText;
    return 0;
}

}  // namespace orders
