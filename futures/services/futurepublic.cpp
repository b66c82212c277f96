/*
 * Answers what the futures entry windows ask: what a direction letter means, which icon and text a
 * state has, what a contract, account or quote allows, and what the quote panel shows. The order
 * record carries the data from step to step: the contract's codes go in first, the loaders fill it
 * from memory caches, queries and services, and the Show functions copy it to the panel. The
 * balance step needs the multiplier and deposit ratio already in the record. Refusal functions
 * return a text, empty when there is nothing to refuse, while the loaders return a bool.
 */
#include "futures/services/futurepublic.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/pickers/basecontrol.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/quoteinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futureorderservices.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace futures {

// The empty test comes first because contains finds an empty string in any text, which would make
// a missing market a futures one.
bool IsFutureMarket(const QString& Market)
{
    return !Market.isEmpty() && QStringLiteral("3479").contains(Market);
}

// V opens a long position and W closes one, so both belong to the long side although one buys and
// the other sells.
bool IsFutureLongSideDirection(const QString& Market, const QString& Direction)
{
    return IsFutureMarket(Market) && !Direction.isEmpty() && QStringLiteral("VW").contains(Direction);
}

// The market is tested as well, so V or X under a market that is not a futures one gives false.
bool IsFutureOpenDirection(const QString& Market, const QString& Direction)
{
    return IsFutureMarket(Market) && !Direction.isEmpty() && QStringLiteral("VX").contains(Direction);
}

bool IsFutureMarketOrder(const QString& Market, const QString& PriceType)
{
    return IsFutureMarket(Market) && PriceType == QLatin1String("1");
}

// Swaps buying and selling but keeps open or close: V and X trade places, as do W and Y. For
// another market or an unlisted letter, Result stays as the caller set it.
void GetReverseFutureDirection(const QString& Market, const QString& Direction, QString& Result)
{
    if (!IsFutureMarket(Market))
        return;
    static const char* const pairs[][2] = {{"V", "X"}, {"X", "V"}, {"W", "Y"}, {"Y", "W"}};
    for (const auto& p : pairs)
        if (Direction == QLatin1String(p[0])) {
            Result = QLatin1String(p[1]);
            return;
        }
}

// Text is replaced for the four futures letters alone, so a caller can put its own wording in
// first and keep it for other directions.
void GetFutureBuySellText(const QString& Direction, QString& Text)
{
    const QString t = GetFutureBuySellText(Direction);
    if (!t.isEmpty())
        Text = t;
}

void GetFutureOpenCloseText(const QString& Direction, QString& Text)
{
    const QString t = GetFutureOpenCloseText(Direction);
    if (!t.isEmpty())
        Text = t;
}

// The direction cache decides first, through its flag B or S. Without such a flag the code
// decides, taken from the cache record or, failing that, from the argument: Y and V buy, the rest
// do not.
bool IsBuyDirection(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    const QString cls = d && d->Flag ? QString::fromLocal8Bit(d->Flag) : QString();
    if (cls == QLatin1String("B"))
        return true;
    if (cls == QLatin1String("S"))
        return false;
    const QString code = d && d->Direction ? QString::fromLocal8Bit(d->Direction) : Direction;
    // Splitting the list makes this a comparison of whole codes; a plain contains on the text
    // would also accept the comma.
    return !code.isEmpty() && QStringLiteral("Y,V").split(QLatin1Char(',')).contains(code);
}

// Produces the codes 1 to 4 that ShowClosableAmounts tells apart. With neither switch set, J gives
// 3 and P gives 4; with SetA alone, J gives 1 and P gives 2; with both, P gives 1 and J is not
// mapped. In the remaining cases, SetB alone included, CloseType stays as it came.
void MapCloseTypeCode(bool SetA, bool SetB, const QString& Letter, QString& CloseType)
{
    if (!SetA && !SetB) {
        if (Letter == QLatin1String("J"))
            CloseType = QStringLiteral("3");
        else if (Letter == QLatin1String("P"))
            CloseType = QStringLiteral("4");
    } else if (SetA && !SetB) {
        if (Letter == QLatin1String("J"))
            CloseType = QStringLiteral("1");
        else if (Letter == QLatin1String("P"))
            CloseType = QStringLiteral("2");
    } else if (SetA && SetB) {
        if (Letter == QLatin1String("P"))
            CloseType = QStringLiteral("1");
    }
}

namespace {

// The kind is matched whole, so one code can stand for different states under different kinds, as
// 1 does under 1001 and 1002.
struct TStateText {
    const char* kind;
    const char* codes;  // each letter a code
    const char* icon;
    const char* text;
};

// Codes of one row share an icon and a text.
const TStateText kStates[] = {
    {"1001", "1", "png.ins.unbegin", "未执行"},
    {"1001", "2", "png.ins.partfinish", "执行中"},
    {"1001", "3", "png.ins.complete", "已完成"},
    {"1002", "5", "png.entr.chefei_feidan", "废单"},
    {"1002", "E", "png.entr.chefei_feidan", "撤废"},
    {"1002", "X", "png.entr.chefei_feidan", "下达拒绝"},
    {"1002", "V", "png.entr.chefei_feidan", "审批拒绝"},
    {"1002", "T", "png.entr.chefei_feidan", "分发拒绝"},
    {"1002", "6", "png.entr.bucheng", "部成"},
    {"1002", "R", "png.entr.bucheng", "部分委托"},
    {"1002", "1", "png.entr.weibao_daibao_zhengbao", "未报"},
    {"1002", "2", "png.entr.weibao_daibao_zhengbao", "未报(待报)"},
    {"1002", "3", "png.entr.weibao_daibao_zhengbao", "未报(正报)"},
    {"1002", "Z", "png.entr.weibao_daibao_zhengbao", "下达未确认"},
    {"1002", "W", "png.entr.weibao_daibao_zhengbao", "未审批"},
    {"1002", "U", "png.entr.weibao_daibao_zhengbao", "未分发"},
    {"1002", "S", "png.entr.weibao_daibao_zhengbao", "未委托"},
    {"1002", "A", "png.entr.weiche_daiche_zheche", "未撤"},
    {"1002", "Ba", "png.entr.weiche_daiche_zheche", "待撤"},
    {"1002", "C", "png.entr.weiche_daiche_zheche", "正撤"},
    {"1002", "Y", "png.entr.weiche_daiche_zheche", "撤销未确认"},
    {"1002", "8", "png.entr.buche_yiche", "部撤"},
    {"1002", "9", "png.entr.buche_yiche", "已撤"},
    {"1002", "O", "png.entr.buche_yiche", "已撤销"},
    {"1002", "7", "png.entr.yicheng", "已成"},
    {"1002", "Q", "png.entr.yicheng", "全部委托"},
    {"1002", "P", "png.entr.yicheng", "全部成交"},
    {"1002", "4", "png.entr.yibao", "已报"},
    {"1003", "1", "png.launch.ord", "普通委托"},
    {"1003", "3", "png.launch.fair", "公平交易"},
    {"1003", "A", "png.launch.combi", "组合交易"},
    {"1003", "G", "png.launch.modify", "修改委托"},
    {"1003", "7", "png.launch.algo", "境内算法交易"},
    {"1003", "B", "png.launch.algo", "境外算法交易"},
    {"1004", "1", "png.risk.warn", "预警"},
    {"1004", "2", "png.risk.forbit", "禁止"},
    {"1004", "5", "png.risk.noalter", "仅记流水"},
    {"1005", "1", "png.ord.subscribe", "主推"},
    {"1006", "1", "png.ord.fair", "公平交易"},
    {"1008", "1", "png.inscheckbox.inbymount", "买入"},
    {"1008", "2", "png.inscheckbox.insamount", "卖出"},
    {"1009", "1", "png.ins.warn1", "预警"},
    {"1009", "2", "png.ins.warn2", "止损"},
};

}  // namespace

// Kinds 1000 and 1007 are answered by rule, since they have an answer even for codes they do not
// name; the rest go through the table. Each path returns true, so an unknown code shows only in
// the strings, which stay as passed in: hand them over empty and test them, as the entrust
// delegate does with the icon.
bool GetStateIconText(const QString& Kind, const QString& Code, QString& IconKey, QString& Text)
{
    auto set = [&](const char* icon, const char* text) {
        IconKey = QString::fromUtf8(icon);
        Text = QString::fromUtf8(text);
    };
    if (Kind == QLatin1String("1000")) {
        if (Code == QLatin1String("1"))
            set("png.ins.valid", "有效");
        else
            set("png.ins.invalid", "无效");
        return true;
    }
    // The check-box column reads whole words, not letters.
    if (Kind == QLatin1String("1007")) {
        if (Code == QLatin1String("True"))
            set("png.inscheckbox.checked", "选中");
        else if (Code == QLatin1String("False"))
            set("png.inscheckbox.uncheck", "未选中");
        else if (!Code.isEmpty())
            set("png.inscheckbox.insamount", "指令选中");
        else
            set("png.inscheckbox.partcheck", "部分选中");
        return true;
    }
    // The table is searched with contains, where an empty code would match the first row of its
    // kind, so only single letters go on.
    if (Code.size() != 1)
        return true;
    for (const TStateText& s : kStates) {
        if (Kind != QLatin1String(s.kind))
            continue;
        // A row may serve several codes: B and a both end at 待撤.
        if (QLatin1String(s.codes).contains(Code)) {
            set(s.icon, s.text);
            return true;
        }
    }
    return true;
}

// Only the first combination of the sequence is shown. The modifiers are written in a fixed order
// and the key is converted without them, so none appears twice: Shift, Ctrl and F5 read "Ctrl +
// Shift + F5".
QString HotKeyToText(const QKeySequence& Key)
{
    if (Key.isEmpty())
        return {};
    const QKeyCombination k = Key[0];
    QString text;
    if (k.keyboardModifiers() & Qt::ControlModifier)
        text += QStringLiteral("Ctrl + ");
    if (k.keyboardModifiers() & Qt::ShiftModifier)
        text += QStringLiteral("Shift + ");
    if (k.keyboardModifiers() & Qt::AltModifier)
        text += QStringLiteral("Alt + ");
    return text + QKeySequence(k.key()).toString(QKeySequence::PortableText);
}

}  // namespace futures

// ----- contract, quote and availability look-ups -----

namespace futures {

namespace {

const QColor kRed(255, 0, 0);      // colour 255
const QColor kGreen(80, 255, 80);  // colour 5308240
// Stands between the name=value parts of the query conditions built below.
const QChar kSep = QChar(0x01);

// Show carries the caller's wish for hints, so the same check can also run silently; an empty text
// opens no box either.
void Hint(bool Show, const QString& Text)
{
    if (Show && !Text.isEmpty())
        ShowMessageBox(Text, QStringLiteral("提示"));
}

// Fractions are cut, not rounded up to a lot that is not there: 1234.9 shows as 1,234.
QString Amount(double Value)
{
    return FormatFloatMask(std::trunc(Value), u"#,##0");
}

// Fifteen significant digits drop binary noise: 0.1 + 0.2 gives 0.3. GetAccuracy counts the
// decimals of this text, so a stray tail would widen its mask.
QString ShortestText(double Value)
{
    return QString::number(Value, 'g', 15);
}

}  // namespace

// An empty result means the type may be used. The fund's list is checked first and, in account
// mode 2, the unit's list after it; a fund or unit missing from the cache reads as one with no
// types set. Each level tells an unset list from one that lacks the type, so the message names
// what has to be maintained.
QString FutureInvestTypeRefusal(int FundId, int AssetId, const QString& InvestType, int AccountMode,
                                TInvestTypeNaming Naming)
{
    // No name (no cache): the code shows as it is.
    const auto caption = [&InvestType] {
        const QString name = DictionaryName(40351, InvestType);
        return name.isEmpty() ? InvestType : name;
    };
    // A type list holds one-letter codes, with or without commas between them.
    const auto holds = [&InvestType](const QString& Types) {
        // With the commas removed, "1,2" and "12" both hold type 2. The empty type is refused
        // explicitly because contains would accept it.
        return !InvestType.isEmpty() && QString(Types).remove(QLatin1Char(',')).contains(InvestType);
    };
    // For id 12 the Colon style gives 当前账户:12, the bracket style 当前账户[12]; UnitUnnamed drops the
    // id from the unit's text but not from the fund's.
    const auto named = [Naming](const char* Who, int Id, bool Unit) {
        QString text = QString::fromUtf8(Who);
        if (Naming == TInvestTypeNaming::Colon)
            text += QLatin1Char(':') + QString::number(Id);
        else if (!(Unit && Naming == TInvestTypeNaming::UnitUnnamed))
            text += QLatin1Char('[') + QString::number(Id) + QLatin1Char(']');
        return text;
    };
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId);
    const QString fundTypes = f ? GbkDecode(f->InvestTypes).trimmed() : QString();
    if (fundTypes.isEmpty())
        return named("当前账户", FundId, false) + QStringLiteral("未设置投资类型，请确认。");
    if (!holds(fundTypes))
        return named("当前账户", FundId, false) + QStringLiteral("无[%1]投资类型权限，请确认。").arg(caption());
    // Outside mode 2 the unit plays no part, and AssetId is not looked up.
    if (AccountMode != 2)
        return QString();
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets->GetAsset(AssetId);
    const QString unitTypes = a ? GbkDecode(a->InvestTypes).trimmed() : QString();
    if (unitTypes.isEmpty())
        return named("当前单元", AssetId, true) + QStringLiteral("未设置投资类型，请确认。");
    if (!holds(unitTypes))
        return named("当前单元", AssetId, true) + QStringLiteral("无[%1]投资类型权限，请确认。").arg(caption());
    return QString();
}

// Reports the first gap, going from holder to seat to channel to broker. The order matters to the
// texts: the seat message quotes the holder and the broker message the channel, both known to be
// present by then.
QString FutureHolderRefusal(const orders::TFundChannelAndHolder& Holder)
{
    if (Holder.StockholderId.isEmpty())
        return QStringLiteral("当前账户未设置缺省股东");
    if (Holder.Seat.isEmpty())
        return QStringLiteral("当前持仓股东[") + Holder.StockholderId + QStringLiteral("]需要维护指定席位");
    if (Holder.ChannelNo.isEmpty())
        return QStringLiteral("当前账户未设置券商通道");
    if (Holder.BrokerNo.isEmpty())
        return QStringLiteral("当前券商通道[") + Holder.ChannelNo + QStringLiteral("]未设置券商");
    return QString();
}

// Needs InterCode in the order. False means the contract is unknown, has ended, or belongs to a
// kind that is not maintained. The order is filled as far as the checks got: after a refusal for
// status 3 the contract's fields are new, while the four maximum amounts are still the earlier
// ones.
bool LoadFuturesInfo(orders::TFutureEntrust& Order, bool ShowHints)
{
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const RFuturesinfo* f = futures->GetFutures(Order.InterCode);
    if (!f) {
        Hint(ShowHints, QStringLiteral("请先维护期货信息"));
        return false;
    }
    Order.Multiplier = int(f->Multiple);
    // A unit of 0 in the futures information keeps the one already in the order, such as the unit
    // TakeContractFields copied from the stock record.
    Order.BuyUnit = f->BuyUnit > 0 ? f->BuyUnit : Order.BuyUnit;
    Order.SellUnit = f->SellUnit > 0 ? f->SellUnit : Order.SellUnit;
    Order.FutureKindId = f->KindNo;
    Order.LastTradeDate = f->LastTradeDate;
    Order.InfoDate = f->InfoDate;
    Order.BeginDate = f->BeginDate;
    Order.DeliverDate = f->DeliverDate;
    Order.ContractStatus = GbkDecode(f->Status);
    Order.FutureKind = GbkDecode(f->KindCode);
    Order.MarketOrderFlag = GbkDecode(f->MarketOrderFlag);
    if (Order.ContractStatus == QLatin1String("3")) {
        Hint(ShowHints, QStringLiteral("合约已经终止，不能进行交易"));
        return false;
    }
    TMemStoreRef<IFutureKind> kinds("FutureKind");
    // Market and kind code both come from the contract's own record, so Order.MarketNo need not be
    // set for this.
    const RFutureKind* k = kinds->GetKind(GbkDecode(f->Market), Order.FutureKind);
    if (!k) {
        Hint(ShowHints, QStringLiteral("请先维护期货品种信息"));
        return false;
    }
    Order.MarketBuyMaxAmount = k->MarketBuyMax;
    Order.MarketSellMaxAmount = k->MarketSellMax;
    Order.LimitBuyMaxAmount = k->LimitBuyMax;
    Order.LimitSellMaxAmount = k->LimitSellMax;
    return true;
}

// The fund, combination, investment type, contract and holder must be set. No row gives a ratio of
// 0, for which LoadFutureCanUseBalance then reports no buyable lots.
bool LoadFutureDepositRatio(orders::TFutureEntrust& Order)
{
    TKwDataSet q;
    q.SetQueryName(QStringLiteral("FutureDepositRatio"));
    // The two numbers go in first; the three texts go in with a single arg call, so a percent sign
    // inside one of them is not taken for the next placeholder.
    q.SetQueryCondition(QStringLiteral("Condition = %1,%2,%3,%4,%5")
                            .arg(Order.FundId)
                            .arg(Order.CombiId)
                            .arg(QuotedSql(Order.InvestType), QuotedSql(Order.InterCode), QuotedSql(Order.StockholderId)));
    q.Open();
    Order.DepositRatio = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("en_ratio")).AsFloat();
    return true;
}

// Run it after LoadFuturesInfo and LoadFutureDepositRatio, whose multiplier and ratio make up the
// margin per lot. DepositBalance comes from a query and UsableDeposit from a separate enquiry; if
// the latter fails, its error is shown and only DepositBalance has changed.
bool LoadFutureCanUseBalance(orders::TFutureEntrust& Order, double Price)
{
    TKwDataSet q;
    q.SetQueryName(QStringLiteral("FutureCanUseBalance"));
    q.SetQueryCondition(QStringLiteral("l_asset_id=%1 ").arg(Order.AssetId) + kSep + QStringLiteral("vc_currency_no=") +
                        QuotedSql(Order.CurrencyNo.isEmpty() ? QStringLiteral("CNY") : Order.CurrencyNo) + QLatin1Char(' '));
    q.Open();
    Order.DepositBalance = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("en_futures_balance")).AsFloat();
    double balance = 0, holding = 0;
    QString error;
    if (!orders::QueryFuturesEnableBalance(Order.AssetId, balance, holding, error)) {
        Hint(true, error);
        return false;
    }
    Order.UsableDeposit = balance;
    // With multiplier 300, ratio 0.12 and price 4000 a lot ties up 144000, so a balance of 1000000
    // covers 6.94 lots, cut to 6. A zero factor gives 0 lots instead of a division by zero.
    const double perLot = Order.Multiplier * Order.DepositRatio * Price;
    Order.EnableAmount = perLot == 0 ? 0 : std::trunc(balance / perLot);
    return true;
}

// Fills two groups of figures: today's opened and closed amounts from a query, then holdings and
// closable amounts from the enable enquiry, which also needs the investment type. Today's figures
// are written only for a side that has a row.
bool LoadFutureCanUseAmount(orders::TFutureEntrust& Order)
{
    TKwDataSet q;
    q.SetQueryName(QStringLiteral("FutureCanUseAmount"));
    q.SetQueryCondition(QStringLiteral("vc_inter_code=") + QuotedSql(Order.InterCode) + QLatin1Char(' ') + kSep +
                        QStringLiteral("l_basecombi_id=%1 ").arg(Order.CombiId) + kSep +
                        QStringLiteral("vc_stockholder_id=") + QuotedSql(Order.StockholderId) + QLatin1Char(' ') + kSep +
                        QStringLiteral("vc_bind_seat=") + QuotedSql(Order.ReportSeat));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const double bought = q.FieldByName(QStringLiteral("l_buy_amount")).AsFloat();
        const double sold = q.FieldByName(QStringLiteral("l_sale_amount")).AsFloat();
        // Flag 1 is the long side, any other value the short side. On both, the buy column goes to
        // the opened figure and the sale column to the closed one.
        if (q.FieldByName(QStringLiteral("c_position_flag")).AsString() == QLatin1String("1")) {
            Order.TodayLongOpen = bought;
            Order.TodayLongClose = sold;
        } else {
            Order.TodayShortOpen = bought;
            Order.TodayShortClose = sold;
        }
    }
    orders::FUTIN_AMOUNT in;
    in.c_invest_type = Order.InvestType;
    in.l_basecombi_id = Order.CombiId;
    in.vc_stockholder_id = Order.StockholderId;
    in.vc_inter_code = Order.InterCode;
    in.vc_report_seat = Order.ReportSeat;
    orders::TFutAmountOutArray out;
    if (!orders::QueryFuturesEnableAmounts({&in}, out)) {
        // The error text sits in the first answer record, which may be absent after a failure;
        // then no message appears.
        if (!out.empty())
            Hint(true, out.front()->ErrMsg);
        // Clearing all six amounts keeps those of an earlier contract or account from being
        // offered as closable. Today's figures, read above, stay.
        Order.LongAmount = Order.ShortAmount = Order.LongHolding = Order.ShortHolding = 0;
        Order.YesLongAmount = Order.YesShortAmount = 0;
        return false;
    }
    const orders::FUTOUT_AMOUNT& a = *out.front();
    Order.LongAmount = a.l_long_amount;
    Order.ShortAmount = a.l_short_amount;
    Order.LongHolding = a.l_long_current_amount;
    Order.ShortHolding = a.l_short_current_amount;
    Order.YesLongAmount = a.l_yes_long_amount;
    Order.YesShortAmount = a.l_yes_short_amount;
    return true;
}

// There is no switch for hints here: a contract without a quote row brings up the message, and the
// order's three prices stay as they were.
bool LoadFutureLastPrice(orders::TFutureEntrust& Order)
{
    TKwDataSet q;
    q.SetQueryName(QStringLiteral("FutureHqLastPrice"));
    q.SetQueryCondition(QStringLiteral("vc_inter_code=") + QuotedSql(Order.InterCode));
    q.Open();
    if (q.IsEmpty()) {
        ShowMessageBox(QStringLiteral("请维护相应的期货信息！"), QStringLiteral("提示"));
        return false;
    }
    Order.LastPrice = q.FieldByName(QStringLiteral("en_last_price")).AsFloat();
    Order.BuyPrice1 = q.FieldByName(QStringLiteral("en_buy_price1")).AsFloat();
    Order.SalePrice1 = q.FieldByName(QStringLiteral("en_sale_price1")).AsFloat();
    return true;
}

// True says that the call went through, not that prices came: a row that cannot be read or carries
// an error code leaves the order's three prices as they were.
bool QueryFutureQuote(orders::TFutureEntrust& Order)
{
    TBiz2Packer request;
    request.BeginPack();
    request.AddStrField("c_market_no", 256);
    request.AddStrField("vc_report_code", 256);
    request.FindField("c_market_no")->SetValue(Order.MarketNo);
    request.FindField("vc_report_code")->SetValue(Order.ReportCode);
    request.EndPack();
    TBiz2Unpacker reply;
    QString fail;
    // The failure text is not shown, so telling the operator is up to the caller.
    if (CallRowsService(QStringLiteral("svc_getQHhq_simple"), request, reply, fail) != 0)
        return false;
    reply.First();
    orders::TOUT_QHHQSIMPLE prices;
    if (ReadRowToObject(&reply, &prices) && prices.ErrCode == 0) {
        Order.LastPrice = StrToFloatNoComma(prices.en_last_price);
        Order.BuyPrice1 = StrToFloatNoComma(prices.en_buy_price1);
        Order.SalePrice1 = StrToFloatNoComma(prices.en_sell_price1);
    }
    return true;
}

// Gives 0 when either cache lacks the contract; the price masks and GetPriceDecimals answer a tick
// of 0 with two decimals.
double GetFutureTick(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const RFuturesinfo* f = futures->GetFutures(InterCode);
    if (!s || !f)
        return 0;
    TMemStoreRef<IPriceInterval> ticks("Priceinterval");
    QString cls = GbkDecode(s->TickClass);
    // A stock record without a tick class is looked up under class 0.
    return ticks->GetFutureTick(InterCode, GbkDecode(f->KindCode), cls.isEmpty() ? QStringLiteral("0") : cls);
}

// An unknown pair clears InterCode, so an earlier code does not survive and emptiness is the test
// for failure.
void FindContractCode(const QString& Code, const QString& Market, QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    InterCode = s ? GbkDecode(s->InterCode) : QString();
}

// Builds a mask with one zero for each decimal of the tick: 0.2 becomes "0.0" and 0.02 becomes
// "0.00", while a tick of 1 or more gives "0". An unknown contract gives an empty mask, with which
// TakeFutureQuoteReply leaves prices unrounded.
void GetAccuracy(const QString& Market, const QString& Code, QString& Format)
{
    QString inter;
    FindContractCode(Code, Market, inter);
    if (inter.isEmpty()) {
        WriteDebugLog(QStringLiteral("[TfrmFutureTrendForm][GetAccuracy]取到的sInterCode为空，函数退出..."));
        Format.clear();
        return;
    }
    const double tick = GetFutureTick(inter);
    if (RoundHalfAway(tick) > 0) {
        Format = QStringLiteral("0");
        return;
    }
    const QString t = ShortestText(tick);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    Format = QStringLiteral("0.") + QString(dot < 0 ? 0 : t.size() - dot - 1, QLatin1Char('0'));
}

// The mask is fetched first because the reply is rounded with it. A null reply is dealt with in
// TakeFutureQuoteReply, and false leaves the quote all zero.
bool GetFutureQuoteSnapshot(const QString& Market, const QString& Code, TFutureQuoteRecord& Quote)
{
    QString format;
    GetAccuracy(Market, Code, format);
    Quote.fill(0);
    return TakeFutureQuoteReply(HqQueryRealTime(Market, Code, 5000), format, Quote);
}

// Decodes into a local record and copies it only on success. Together with the zeroing at the
// start, a false answer leaves zeros and no mixture of old and new figures.
bool TakeFutureQuoteReply(void* Reply, const QString& Format, TFutureQuoteRecord& Quote)
{
    Quote.fill(0);
    if (!Reply)
        return false;
    TAutoPushHQ record;
    TFutureQuote read{};
    if (!record.AssignReply(Reply) || !ReadFutureQuote(record, read))
        return false;
    // Volumes, interest and the lot stay as they came; prices take the contract's decimals.
    static constexpr int kCounts[] = {4, 5, 7, 9, 17, 18, 19, 20, 21};
    // The mask's length gives the decimals: "0.00" has four characters, less the leading 0 and the
    // point makes 2.
    const int decimals = Format.contains(QLatin1Char('.')) ? int(Format.size() - 2) : 0;
    for (int i = 0; i < 24; ++i) {
        const bool count = std::find(std::begin(kCounts), std::end(kCounts), i) != std::end(kCounts);
        Quote[size_t(i)] = count || Format.isEmpty() ? read[size_t(i)] : RoundToDigits(read[size_t(i)], decimals);
    }
    return true;
}

// The cache has its own numbering: limit up and down go to 0 and 1, ask 1 to 3, bid 1 to 4, the
// last price to 5 and the previous settlement to 8. Slots 2, 6 and 7 are not written and keep what
// they held.
void CopyQuotePrices(const TFutureQuoteRecord& Quote, TFuturePriceCache& Cache)
{
    Cache[0] = Quote[15];
    Cache[1] = Quote[16];
    Cache[3] = Quote[8];
    Cache[4] = Quote[6];
    Cache[5] = Quote[3];
    Cache[8] = Quote[10];
}

namespace {
// The tick's size picks the decimals: 5 gives none, 0.2 one, 0.02 two and 0.002 three. A tick of
// zero or below gives two. Grouped changes only the thousands commas.
QString PriceMask(double Tick, bool Grouped)
{
    const QString g = Grouped ? QStringLiteral("#,##") : QStringLiteral("##");
    if (FloatLessEqual(Tick, 0))
        return g + QStringLiteral("0.00");
    if (FloatGreaterEqual(Tick, 1))
        return g + QStringLiteral("0");
    if (FloatGreaterEqual(Tick, 0.1))
        return g + QStringLiteral("0.0");
    if (FloatGreaterEqual(Tick, 0.01))
        return g + QStringLiteral("0.00");
    return g + QStringLiteral("0.000");
}
}  // namespace

QString FormatGroupedPriceByTick(double Price, double Tick)
{
    return FormatFloatMask(Price, PriceMask(Tick, true));
}

QString FormatPriceByTick(double Price, double Tick)
{
    return FormatFloatMask(Price, PriceMask(Tick, false));
}

int GetPriceDecimals(double Tick)
{
    if (Tick >= 1)
        return 0;
    if (FloatGreaterEqual(Tick, 0.1))
        return 1;
    if (FloatGreaterEqual(Tick, 0.01))
        return 2;
    if (FloatGreaterEqual(Tick, 0.001))
        return 3;
    return 2;
}

// Without a positive price the stock record's reference price is used; an unknown contract then
// counts as 0 and falls in class 1. Otherwise 850 is class 1, 4000 class 2 and 56000 class 3, and
// from 100000 on it is class 2 again.
int GetPriceMagnitudeClass(const QString& InterCode, double Price)
{
    if (Price <= 0) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(InterCode);
        Price = s ? s->RefPrice : 0;
    }
    if (Price < 1000)
        return 1;
    if (Price < 10000)
        return 2;
    if (Price < 100000)
        return 3;
    return 2;
}

// Rows 7 to 12 come in pairs, the caption in the odd row and its value in the even row after it.
// BuyableOnly therefore resets 11 and 12 together and leaves the other rows standing.
void ShowInfoPlaceholders(TfrmFutureTrendForm* Panel, bool BuyableOnly)
{
    if (!Panel)
        return;
    const struct {
        int n;
        const char* caption;
        bool red;
        const char* value;
    } items[] = {{3, "今多开", true, "——"},    {4, "今空开", false, "——"},   {5, "今多平", true, "——"},
                 {6, "今空平", false, "——"},   {7, "保证金余额", false, ""}, {8, "", true, "——"},
                 {9, "可用保证金", false, ""}, {10, "", true, "——"},         {11, "可买数量", false, ""},
                 {12, "", true, "——"},         {13, "多头持仓", true, "——"}, {14, "空头持仓", false, "——"},
                 {15, "多头可平", true, "——"}, {16, "空头可平", false, "——"}};
    for (const auto& i : items)
        if (!BuyableOnly || i.n == 11 || i.n == 12)
            Panel->SetInfoLabelItem(i.n, QString::fromUtf8(i.caption), 1, i.red ? kRed : kGreen, 0,
                                    QString::fromUtf8(i.value));
}

// Writes the same rows 3 to 16 as the placeholders, so going from one account to none leaves no
// old figure in them. The figures are shown as they stand in the order, so the balance and amount
// loaders have to run first.
void ShowFutureAccountInfo(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel)
{
    if (!Panel)
        return;
    // An order of no one account (the multi-account ticket's) has no account figures: the panel
    // reads as before an account is chosen, not 0.00 beside the accounts' own margins.
    if (Order.FundId <= 0) {
        ShowInfoPlaceholders(Panel, false);
        return;
    }
    const auto row = [Panel](int n, const char* caption, const QColor& colour, const QString& value) {
        Panel->SetInfoLabelItem(n, QString::fromUtf8(caption), 1, colour, 0, value);
    };
    row(3, "今多开", kRed, Amount(Order.TodayLongOpen));
    row(4, "今空开", kGreen, Amount(Order.TodayShortOpen));
    row(5, "今多平", kRed, Amount(Order.TodayLongClose));
    row(6, "今空平", kGreen, Amount(Order.TodayShortClose));
    row(7, "保证金余额", kGreen, QString());
    row(8, "", kRed, FormatFloatMask(Order.DepositBalance, u"#,##0.00"));
    row(9, "可用保证金", kGreen, QString());
    row(10, "", kRed, FormatFloatMask(Order.UsableDeposit, u"#,##0.00"));
    row(11, "可买数量", kGreen, QString());
    row(12, "", kRed, Amount(Order.EnableAmount));
    row(13, "多头持仓", kRed, Amount(Order.LongHolding));
    row(14, "空头持仓", kGreen, Amount(Order.ShortHolding));
    row(15, "多头可平", kRed, Amount(Order.LongAmount));
    row(16, "空头可平", kGreen, Amount(Order.ShortAmount));
}

// Refreshes rows 9 to 12, the closable amounts in 15 and 16, and the deposit ratio in row 17,
// which ShowFutureAccountInfo does not write. Holdings and today's figures stay as they are.
void ShowFutureMarginInfo(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel)
{
    if (!Panel)
        return;
    Panel->SetInfoLabelItem(9, QStringLiteral("可用保证金"), 1, kGreen, 0, QString());
    // Unit kind 1 asks for the short form in 万 or 亿, so the value goes over as a bare number
    // without thousands commas.
    Panel->SetInfoLabelItem(10, QString(), 1, kRed, 1, ShortestText(Order.UsableDeposit));
    Panel->SetInfoLabelItem(11, QStringLiteral("可买数量"), 1, kGreen, 0, QString());
    Panel->SetInfoLabelItem(12, QString(), 1, kRed, 0, Amount(Order.EnableAmount));
    Panel->SetInfoLabelItem(15, QStringLiteral("多头可平"), 1, kRed, 0, Amount(Order.LongAmount));
    Panel->SetInfoLabelItem(16, QStringLiteral("空头可平"), 1, kGreen, 0, Amount(Order.ShortAmount));
    // The ratio is kept as a fraction: 0.12 shows as 12%.
    Panel->SetInfoLabelItem(17, QStringLiteral("保证金比例"), 1, kRed, 0,
                            QString::number(RoundHalfAway(Order.DepositRatio * 100)) + QLatin1Char('%'));
}

// The close type picks the part of the closable amounts to show. With LongAmount 10 and
// YesLongAmount 7, types 0, 1 and 2 show 10, type 3 shows the difference 3, and type 4 shows 7.
// Another type leaves the panel untouched.
void ShowClosableAmounts(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel, const QString& CloseType)
{
    if (!Panel)
        return;
    double longs = 0, shorts = 0;
    if (CloseType == QLatin1String("0") || CloseType == QLatin1String("1") || CloseType == QLatin1String("2")) {
        longs = Order.LongAmount;
        shorts = Order.ShortAmount;
    } else if (CloseType == QLatin1String("3")) {
        longs = Order.LongAmount - Order.YesLongAmount;
        shorts = Order.ShortAmount - Order.YesShortAmount;
    } else if (CloseType == QLatin1String("4")) {
        longs = Order.YesLongAmount;
        shorts = Order.YesShortAmount;
    } else {
        return;
    }
    Panel->SetInfoLabelItem(15, QStringLiteral("多头可平"), 1, kRed, 0, Amount(longs));
    Panel->SetInfoLabelItem(16, QStringLiteral("空头可平"), 1, kGreen, 0, Amount(shorts));
}

void ShowClosableAmountsLite(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel, const QString& CloseType)
{
    ShowClosableAmounts(Order, Panel, CloseType);
}

namespace {

// The list keeps internal codes; the entry forms ask by report code.
bool NamesReportCode(const QString& InterCode, const QString& ReportCode)
{
    // A cache that raises KwError counts as no match, so the search goes on to the next line of
    // the list.
    try {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(InterCode);
        return s && s->ReportCode && GbkDecode(QByteArrayView(s->ReportCode)) == ReportCode;
    } catch (const KwError&) {
        return false;
    }
}

// A piece of the contract's line in the operator's own list (0 the code); 0 when missing.
int SelfStockPiece(const QString& Code, int Piece)
{
    // Each operator has a section of their own, with one contract to a value and its pieces
    // divided by bars. In "A|x|x|x|x|x|2|3|5" piece 6 is 2, piece 7 is 3 and piece 8 is 5.
    const QString path = ProgramDir() + QStringLiteral("/config/layout/selectstock.ini");
    if (!QFileInfo::exists(path))
        return 0;
    QString op;
    GetOperatorNo(op);
    const QString section = QStringLiteral("TfrmSelectStock_selfstock_") + op;
    const IniFile ini(path);
    for (const QString& key : ini.keys(section)) {
        const QStringList values = ini.readString(section, key).split(QLatin1Char('|'));
        // The direct comparison runs first; only when it fails is the stock cache asked whether
        // the stored internal code belongs to this report code. The first matching line decides.
        if (values.value(0) != Code && !NamesReportCode(values.value(0).trimmed(), Code))
            continue;
        // A piece beyond the end of a short line reads as an empty text, which converts to 0 just
        // as a non-numeric one does.
        return values.value(Piece).trimmed().toInt();
    }
    return 0;
}
}  // namespace

// Only the opening letters have a default amount in the list, piece 6 for V and piece 7 for X; for
// others the file is not read.
int GetSelfStockDefaultAmount(const QString& Code, const QString& Direction)
{
    if (Direction == QLatin1String("V"))
        return SelfStockPiece(Code, 6);
    if (Direction == QLatin1String("X"))
        return SelfStockPiece(Code, 7);
    return 0;
}

// A result of 0 covers a missing file, an unlisted contract and a stored offset of 0 alike.
int GetSelfStockOffsetTicks(const QString& Code)
{
    return SelfStockPiece(Code, 8);
}

// Works in two steps, first the funds that fit the markets and category, then the assets of those
// funds. Kind 1 selects category 1 and any other kind category 2, for both steps.
int CountAssetsOfFunds(const QString& Selection, const QString& Option, int Kind)
{
    const QString category = Kind == 1 ? QStringLiteral("1") : QStringLiteral("2");
    QStringList funds;
    TMemStoreRef<IFundInfo> fundInfo("FundInfo");
    // The selection is a market list ("3,4,7,9"): the cache filters funds by their markets.
    fundInfo->FillFunds(funds, QString(), Option, Selection, QStringLiteral(","), category, QString());
    QStringList ids;
    for (const QString& line : funds)
        ids << line.section(QLatin1Char('|'), 0, 0);
    // Without a fund the count is 0 at once, and the asset cache is not asked with an empty id
    // list.
    if (ids.isEmpty())
        return 0;
    QStringList assets;
    TMemStoreRef<IAsset> asset("Asset");
    asset->FillAssets(assets, ids.join(QLatin1Char(',')), Option, category, QString(), QString());
    return int(assets.size());
}

// Compares the whole part before the first bar, so key 1 does not pick the item of key 12. The
// first match is selected; on false the picker has not been touched.
bool SelectKey(TBaseControl* Picker, const QString& Key)
{
    // An empty key would match an item with nothing before its bar.
    if (Key.isEmpty())
        return false;
    const QStringList items = Picker->Items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].section(QLatin1Char('|'), 0, 0) == Key) {
            Picker->SetItemIndex(i);
            return true;
        }
    return false;
}

// Comes before the loaders, which look the contract up by the codes set here. The units are
// overwritten too, so LoadFuturesInfo has to run afterwards for its own units to hold.
void TakeContractFields(orders::TFutureEntrust& Order, const QString& InterCode, const RStockinfo& Stock)
{
    Order.InterCode = InterCode;
    Order.MarketNo = GbkDecode(Stock.Market);
    Order.ReportCode = GbkDecode(Stock.ReportCode);
    Order.StockName = GbkDecode(Stock.Name);
    Order.StockType = GbkDecode(Stock.StockType);
    Order.CurrencyNo = GbkDecode(Stock.Currency);
    Order.TickClass = GbkDecode(Stock.TickClass);
    Order.BuyUnit = Stock.BuyUnit;
    Order.SellUnit = Stock.SellUnit;
}

void EmbedForm(QWidget* Form, QWidget* Parent)
{
    EmbedFormFlush(Form, Parent);
}

// An unlisted code clears Out, unlike the direction helpers above, which keep the caller's value.
void MapFutureTypeCode(const QString& Code, QString& Out)
{
    if (Code == QLatin1String("a"))
        Out = QStringLiteral("F");
    else if (Code == QLatin1String("b"))
        Out = QStringLiteral("E");
    else if (Code == QLatin1String("c"))
        Out = QStringLiteral("D");
    else
        Out.clear();
}

bool ToggleFieldLock(QWidget* Control, QAbstractButton* Button, const QString& Section, bool ShowHints, QWidget* Edit)
{
    return orders::ToggleEntrustLock(Control, Button, Section, ShowHints, Edit);
}

}  // namespace futures
