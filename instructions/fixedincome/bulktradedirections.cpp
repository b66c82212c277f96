/*
 * Holds the rules a bulk-trade direction puts on price, target types and settlement, as functions
 * of plain codes. BulkPresetPrice expects the caller to have looked up its facts beforehand and to
 * act on the answer in order: refusal, question, price, price check. An empty text from a refusal
 * function means accepted.
 */
#include "instructions/fixedincome/bulktradedirections.h"

#include <QSet>

namespace instructions {

bool BulkPriceLockedByDirection(const QString& Direction, const QString& Market)
{
    static const QSet<QString> fixed{"A", "R", "S", "U", "T"};
    return fixed.contains(Direction) || (Direction == QLatin1String("B") && Market == QLatin1String("2"));
}

QStringList BulkTargetTypesForDirection(const QStringList& Items, const QString& Direction, bool AccountModeOne)
{
    QSet<QString> kept;
    if (Direction == QLatin1String("T") || Direction == QLatin1String("U"))
        kept = {"1", "3"};
    else if (Direction == QLatin1String("5") || Direction == QLatin1String("6"))
        kept = {"1", "2", "3", "6"};
    else
        kept = {"1", "2"};
    // Direction 5 therefore offers 1, 2 and 3 in account mode 1, and 6 as well in the others. The
    // output keeps the order of Items.
    kept.remove(AccountModeOne ? QStringLiteral("6") : QStringLiteral("b"));
    QStringList out;
    for (const QString& key : Items)
        if (kept.contains(key))
            out << key;
    return out;
}

TBulkPreset BulkPresetPrice(const QString& Direction, const QString& Market, const TBulkPresetFacts& Facts)
{
    TBulkPreset p;
    const bool sh = Market == QLatin1String("1");
    const bool sz = Market == QLatin1String("2");
    if (Direction == QLatin1String("A") || Direction == QLatin1String("U") || Direction == QLatin1String("T")) {
        const QString shPrice = Direction == QLatin1String("A") ? QStringLiteral("100") : QStringLiteral("1");
        // Market 1 presets 100 for A and 1 for U and T; other markets get 0.
        p.Price = sh ? shPrice : QStringLiteral("0");
        p.Validate = true;
    } else if (Direction == QLatin1String("R") || Direction == QLatin1String("S")) {
        if (!Facts.WarrantKept) {
            p.Refusal = QStringLiteral("行权代码的权证信息未维护，请先维护权证信息！");
            return p;
        }
        p.Price = QStringLiteral("0");
        p.Validate = true;
    } else if (Direction == QLatin1String("B")) {
        if (sh) {
            if (Facts.PutBackPrice) {
                // Fifteen significant digits keep a price such as 100.1257 whole, which the
                // default of six would round.
                p.Price = QString::number(*Facts.PutBackPrice, 'g', 15);
                p.Validate = true;
            } else {
                // No price is set along with the question, so a yes leaves what the edit holds.
                p.Question = QStringLiteral("债券属性未维护,是否继续？");
            }
        } else if (sz) {
            p.Price = QStringLiteral("0");
            p.Validate = true;
        }
    } else if (Direction == QLatin1String("5") || Direction == QLatin1String("6")) {
        // With the days kept nothing is preset: the operator types the rate.
        if (!Facts.RepoDaysKept)
            p.Refusal = QStringLiteral("该回购代码的回购天数未维护，请先维护回购天数！");
    } else {
        p.Price = QStringLiteral("0");
        p.Validate = true;
    }
    return p;
}

QString BulkSecurityTypeRefusal(const QString& AllowedBusinesses)
{
    if (AllowedBusinesses.isEmpty() || AllowedBusinesses.contains(QLatin1Char('1')))
        return {};
    return QStringLiteral("该证券代码不能下达大宗交易指令");
}

int BulkDefaultClearSpeed(const QString& Market, const QString& StockType, const QString& MixedType, int Current)
{
    if (Market == QLatin1String("1"))
        return 1;
    if (Market == QLatin1String("2"))
        return StockType == QLatin1String("S") || MixedType.contains(QLatin1Char('i')) ? 0 : 1;
    return Current;
}

QString BulkAgreementNoRefusal(const QString& Text)
{
    const QString t = Text.trimmed();
    bool ok = t.isEmpty();
    // toLongLong also refuses a number too long for 64 bits.
    if (!ok)
        t.toLongLong(&ok);
    return ok ? QString() : QStringLiteral("约定号必须为数字！");
}

QString BulkEndDateRefusal(int EndDate, int FundBusinessDate)
{
    return EndDate < FundBusinessDate ? QStringLiteral("指令的结束日期需要大于等于账户的业务日期") : QString();
}

}  // namespace instructions
