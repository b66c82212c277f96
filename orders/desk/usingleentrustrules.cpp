// The single ticket's rules that need no window: the largest buy, the tick and amount refusals,
// the list tests, the accounts of the cache's fund list and the price in the trade currency.
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orders {

namespace singleticket {

double MaxBuyAmount(double Cash, double Price, int TradeUnit, int BuyUnit)
{
    // A buy unit of 0 would divide by zero where only the trade unit was tested.
    if (FloatEqual(Price, 0) || TradeUnit == 0 || BuyUnit <= 0)
        return 0;
    // Cash is first turned into whole units, then cut down to whole buy units. Cash 10000 at price
    // 9.6 gives 1041, and a buy unit of 100 makes that 1000. The trade unit is only tested for
    // zero and takes no part in the rounding.
    const auto shares = static_cast<qint64>(std::trunc(Cash / Price));
    return double(shares / BuyUnit * BuyUnit);
}

QString TickMessage(double Price, double Tick, bool HongKong)
{
    // Without a tick there is no grid to test against, so the price is accepted. An empty string
    // means accepted throughout.
    if (Tick <= 0)
        return QString();
    const long double q = static_cast<long double>(Price) / Tick;
    // The quotient is compared with its nearest whole number within a tolerance, because decimal
    // ticks are seldom exact in binary. At tick 0.05, 10.25 gives 205 and passes, while 10.23
    // gives 204.6 and is refused.
    if (FloatEqual(static_cast<long double>(RoundHalfAway(q)), q))
        return QString();
    const QString tick = FormatFloatMask(Tick, u"#,##0.000");
    return HongKong ? QStringLiteral("委托价格必须是最小价差[%1]的整数倍.").arg(tick)
                    : QStringLiteral("委托价格必须是%1的整数倍.").arg(tick);
}

// Returns the refusal text, or an empty string when the amount is accepted. Amount is also an
// output: an adjusted amount is accepted silently, so a caller who wants to know must compare it
// with the value passed in.
QString AmountMessage(qint64& Amount, int TradeUnit, bool AutoAdjust)
{
    constexpr qint64 kMax = 1000000000;
    if (Amount <= 0)
        return QStringLiteral("委托数量必须大于零。");
    if (Amount > kMax)
        return QStringLiteral("委托数量不能大于等于") + FormatFloatMask(double(kMax), u"000,000,000,000") +
               QStringLiteral("。");
    // A trade unit of 0 or less switches the multiple test off, which also keeps the remainder
    // from dividing by zero.
    if (TradeUnit > 0 && Amount % TradeUnit != 0) {
        if (!AutoAdjust)
            return QStringLiteral("委托数量必须为[%1]的整数倍。").arg(TradeUnit);
        Amount -= Amount % TradeUnit;
        // Rounding down can use up the whole amount: 50 with a unit of 100 becomes 0, which is
        // refused and left in Amount.
        if (Amount <= 0)
            return QStringLiteral("委托数量必须大于零。");
    }
    return QString();
}

QString ValidTypeOf(const QString& PriceType)
{
    if (PriceType == u"1" || PriceType == u"2")
        return QStringLiteral("OPG");
    if (PriceType == u"3" || PriceType == u"4")
        return QStringLiteral("DAY");
    if (PriceType == u"5")
        return QStringLiteral("IOC");
    // Codes outside "1" to "5" give an empty string, which callers have to expect.
    return QString();
}

bool IsListItemOf(const QString& Item, const QString& List, const QString& Separator)
{
    // An empty list means no restriction, so each item counts as a member of it.
    if (List.isEmpty())
        return true;
    // With no separator this is a plain substring search.
    if (Separator.isEmpty())
        return List.contains(Item);
    // Both sides are wrapped in separators so that only whole entries match: "1" is not found in
    // "11,2", because ",11,2," does not contain ",1,". An item such as "1,2" matches only where
    // those entries stand next to each other in that order.
    const auto bounded = [&Separator](QString t) {
        if (!t.startsWith(Separator))
            t.prepend(Separator);
        if (!t.endsWith(Separator))
            t.append(Separator);
        return t;
    };
    return bounded(List).contains(bounded(Item));
}

bool ListContainsItem(const QString& Item, const QString& List, const QString& Separator)
{
    return IsListItemOf(List, Item, Separator);
}

bool HasCommonChar(const QString& A, const QString& B)
{
    // An empty string on either side gives false, so callers that read empty as "no restriction"
    // must test for it first.
    for (const QChar c : A)
        if (B.contains(c))
            return true;
    return false;
}

// An account in operation, as the fund table marks it.
const QString kActiveFundStatus = QStringLiteral("1");

// Builds the account list for the current operator as "id|name|status" strings. The query narrows
// the rows by operator, and the loop then drops those that fail on status, rights, market or
// futures type.
QStringList FundMemIniAccounts(const QString& MarketLimit, const QString& FutureInvestTypes, TKwWriteLog& Log,
                               const QString& LogKey)
{
    QString op;
    GetOperatorNo(op);
    // The commas have to go because the markets are compared character by character; a comma left
    // on both sides would count as a shared market.
    const QString limits = QString(MarketLimit).remove(QLatin1Char(','));
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("Fundinfo_MemIni"));
    // Going through a number keeps the condition numeric; an operator that does not parse becomes
    // 0.
    q.SetQueryCondition(QStringLiteral("l_operator_no=") + QString::number(op.trimmed().toLongLong()));
    q.Open();
    Log.WriteLog(QStringLiteral("DoManQueryFund FQuery.count:%1,sMarketLimits:%2").arg(q.RecordCount()).arg(limits), LogKey,
                 0);
    QStringList items;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString id = q.FieldByName(QStringLiteral("L_FUND_ID")).AsString();
        const QString name = q.FieldByName(QStringLiteral("VC_FUND_NAME")).AsString();
        const QString status = q.FieldByName(QStringLiteral("C_FUND_STATUS")).AsString();
        if (status != kActiveFundStatus || !q.FieldByName(QStringLiteral("VC_RIGHTS")).AsString().contains(QLatin1Char('2')))
            continue;
        // One shared market is enough. An empty limit lets each fund through.
        if (!limits.isEmpty() && !HasCommonChar(limits, q.FieldByName(QStringLiteral("VC_PERMIT_MARKET")).AsString()))
            continue;
        // The requested types are looked up as one item in the fund's own list, so several of them
        // must appear there as a run. A fund whose list is empty passes.
        if (!FutureInvestTypes.isEmpty() &&
            !IsListItemOf(FutureInvestTypes, q.FieldByName(QStringLiteral("VC_FUTURES_INVEST_TYPE")).AsString(),
                          QStringLiteral(",")))
            continue;
        // The bar separates the fields, so readers must split the entry in this order.
        items << id + QLatin1Char('|') + name + QLatin1Char('|') + status;
        Log.WriteLog(
            QStringLiteral("DoManQueryFund add L_FUND_ID:%1,VC_FUND_NAME:%2,C_FUND_STATUS:%3").arg(id, name, status), LogKey,
            0);
    }
    return items;
}

int DefaultDirectionIndex(const QStringList& Items, bool SellFirst)
{
    const auto find = [&Items](const QString& name) {
        for (int i = 0; i < Items.size(); ++i)
            if (GetSeparatedItem(Items.at(i), 1, QLatin1Char('|')).trimmed() == name)
                return i;
        return -1;
    };
    if (Items.isEmpty())
        return -1;
    // Selling first needs at least two entries, since the fallback is the second one. A single
    // entry takes the path below and ends at index 0.
    if (SellFirst && Items.size() > 1) {
        const int i = find(QStringLiteral("卖出"));
        return i >= 0 ? i : 1;
    }
    const int i = find(QStringLiteral("买入"));
    // Falls back to the first entry when no buy entry is found; -1 is returned only for an empty
    // list.
    return i >= 0 ? i : 0;
}

bool PriceInTradeCurrency(double Price, double Factor, const QString& Currency, double& Out, QString& Message)
{
    // Written as a negated comparison so that a NaN factor is refused along with zero and negative
    // ones. The second test catches a quotient that overflows or a price that is not finite.
    if (!(Factor > 0) || !std::isfinite(Price / Factor)) {
        Out = 0;
        Message = QStringLiteral("币种[%1]的价格换算系数未维护，不能委托。").arg(Currency);
        return false;
    }
    // The factor divides: a price of 10 with a factor of 0.8 becomes 12.5. Message is left
    // untouched on success.
    Out = Price / Factor;
    return true;
}

}  // namespace singleticket

}  // namespace orders
