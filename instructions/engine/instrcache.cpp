/*
 * Looks up reference rows in the shared memory stores by key and decodes their GBK texts. Each
 * lookup takes its store by name for that one call and hands out a pointer to a const row that the
 * caller must test for null and not free. The text helpers build on these lookups and turn a
 * missing row into empty text.
 */
#include "instructions/engine/instrcache.h"

#include "framework/data/common/gbktext.h"
#include "orders/services/instr/instrsupport.h"

namespace instructions::cache {

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

// Empty text means that the security is unknown, or that its market is blank.
QString StockMarket(const QString& InterCode)
{
    const RStockinfo* s = Stock(InterCode);
    return s ? Text(s->Market) : QString();
}

QString StockType(const QString& InterCode)
{
    const RStockinfo* s = Stock(InterCode);
    return s ? Text(s->StockType) : QString();
}

const RFundinfo* Fund(int FundId)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    return funds->GetFund(FundId);
}

const RCombi* Combi(int CombiId)
{
    TMemStoreRef<ICombi> combis("Combi");
    return combis->GetCombi(CombiId);
}

const REntrustDirection* Direction(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> directions("EntrustDirection");
    return directions->GetDirection(Market, Direction);
}

QString PositionSide(const QString& Market, const QString& Dir)
{
    return orders::DirectionSide(Direction(Market, Dir));
}

// Mirrors the position side: a purchase, side "1", gives "2", cash going out. Any other side gives
// empty text, which matches neither direction in a caller's test.
QString CashSide(const QString& Market, const QString& Dir)
{
    // cash leaves the fund on the side where the position comes in
    const QString side = PositionSide(Market, Dir);
    if (side == QLatin1String("1"))
        return QStringLiteral("2");
    if (side == QLatin1String("2"))
        return QStringLiteral("1");
    return QString();
}

const RMarketinfo* Market(const QString& Market)
{
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    return markets->GetMarket(Market);
}

const RSystemInfo* System()
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    return sys->GetSystemInfo();
}

// A missing entry gives empty text, not the key.
QString DictionaryText(int Dictionary, const QString& Key)
{
    TMemStoreRef<IDictionary> dict("Dictionary");
    const RDictionaryItem* item = dict->GetItem(Dictionary, Key);
    return item ? Text(item->Caption) : QString();
}

QStringList DictionaryItems(int Dictionary)
{
    TMemStoreRef<IDictionary> dict("Dictionary");
    QStringList items;
    dict->FillItems(items, Dictionary);
    return items;
}

}  // namespace instructions::cache
