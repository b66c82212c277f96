#include "framework/ui/pickers/kwbasectrls.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"

#include <QHash>

namespace pickercache {
namespace {
QHash<QByteArray, IMemStoreBase*>& Overrides()
{
    static QHash<QByteArray, IMemStoreBase*> map;
    return map;
}
}  // namespace

void SetOverride(const char* name, IMemStoreBase* iface)
{
    if (iface)
        Overrides().insert(name, iface);
    else
        Overrides().remove(name);
}
IMemStoreBase* Override(const char* name)
{
    return Overrides().value(name, nullptr);
}

// The pointer travels as void* and With casts it to the interface type without adjustment, so an
// interface used here must share its address with its IMemStoreBase part. The owned flag tells
// Release whether the reference was obtained here.
void* Acquire(const char* name, bool& owned)
{
    if (IMemStoreBase* o = Override(name)) {
        owned = false;
        return o;
    }
    owned = true;
    return GetMemStoreInterface<IMemStoreBase>(name);
}

void Release(void* iface, bool owned)
{
    // Acquire sets owned before it knows whether the getter found anything, so a null pointer can
    // arrive marked as owned.
    if (owned && iface)
        static_cast<IMemStoreBase*>(iface)->Release();
}
}  // namespace pickercache

namespace {
template <typename I, typename Call>
void WithCache(const char* name, Call call)
{
    pickercache::With<I>(name, call);
}

const QColor kRed(0xFF, 0, 0), kBlue(0, 0, 0xFF), kGreen(0, 0x80, 0), kLime(0, 0xFF, 0);
}  // namespace

QString RightLimitText(TRightLimit limit)
{
    return limit == TRightLimit::rlOperate ? QStringLiteral("2") : QStringLiteral("1");
}

// Tests just for a missing comma: "", "A" and " A " pass because at most one character is left
// after trimming, and "A,B" passes because of its comma. A null Picker gives empty brackets in the
// message.
void CheckListText(const QObject* Picker, const QString& PropertyName, const QString& Text)
{
    if (Text.trimmed().size() > 1 && !Text.contains(QLatin1Char(',')))
        throw KwError(QStringLiteral("[") + (Picker ? Picker->objectName() : QString()) + QStringLiteral("]") +
                      PropertyName + QStringLiteral("传入多个值，请使用英文半角','分隔！"));
}

TBcFund::TBcFund(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("账户"));
}

void TBcFund::FillItems(QStringList& Items)
{
    WithCache<IFundInfo>("FundInfo", [&](IFundInfo* c) {
        c->FillFunds(Items, QString(), RightLimitText(RightLimit), MarketLimit, QStringLiteral(","), QStringLiteral("2"),
                     FutureInvestTypes);
    });
}

// Field 2 of the item decides: an item such as "10|x|5" turns red, one with "6" there blue, and
// other codes keep the colour passed in. value() yields an empty string for an index outside the
// list.
void TBcFund::GetItemColor(QWidget*, int Index, bool, QColor& Font, QColor&)
{
    const QString code = GetSeparatedField(Items().value(Index), 2, QLatin1Char('|'));
    if (code == QLatin1String("5"))
        Font = kRed;
    else if (code == QLatin1String("6"))
        Font = kBlue;
}

TBcAsset::TBcAsset(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("单元"));
    SetValueType(TValueType::vtNO);
}

void TBcAsset::SetFutureInvestTypes(const QString& types)
{
    // The check comes before the assignment, so when it throws the previous types stay in force.
    CheckListText(this, QStringLiteral("FutureInvestTypes"), types);
    futureTypes_ = types;
}

void TBcAsset::FillItems(QStringList& Items)
{
    WithCache<IAsset>("Asset", [&](IAsset* c) {
        c->FillAssets(Items, FundIds, RightLimitText(RightLimit), QStringLiteral("1"), MarketLimit, futureTypes_);
    });
}

TBcCombi::TBcCombi(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("组合编号"));
}

void TBcCombi::FillItems(QStringList& Items)
{
    WithCache<ICombi>("Combi", [&](ICombi* c) { c->FillCombis(Items, FundIds, AssetIds, RightLimitText(RightLimit)); });
}

TBcEntrustDirection::TBcEntrustDirection(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("委托方向"));
}

void TBcEntrustDirection::FillItems(QStringList& Items)
{
    WithCache<IEntrustDirection>("EntrustDirection", [&](IEntrustDirection* c) {
        // The first filter that is set wins, from the narrowest to the widest. With both InterCode
        // and StockType set, StockType is ignored, so a form reusing the picker must clear the
        // narrower fields. CombiId counts only beside InterCode, and an empty one becomes 0
        // through toInt.
        if (!InterCode.isEmpty())
            c->FillForStock(Items, InterCode, CombiId.toInt());
        else if (!StockType.isEmpty())
            c->FillForStockType(Items, StockType, MarketNo);
        else if (!BusinClass.isEmpty())
            c->FillForBusinClass(Items, QString(), QString(), QString(), BusinClass);
        else
            c->FillForMarket(Items, MarketNo);
    });
}

void TBcEntrustDirection::GetItemColor(QWidget*, int Index, bool Selected, QColor& Font, QColor&)
{
    if (MultiSelect())
        return;
    const QString item = Items().value(Index);
    const QString key = GetSeparatedField(item, 0, QLatin1Char('|')), flag = GetSeparatedField(item, 2, QLatin1Char('|'));
    // Keys "5" and "6" swap the two colours: "5|x|1" is green where "1|x|1" is red. When the row
    // is also selected, that green becomes lime.
    const bool repo = key == QLatin1String("5") || key == QLatin1String("6");
    if (flag == QLatin1String("1"))
        Font = repo ? kGreen : kRed;
    else if (flag == QLatin1String("2"))
        Font = repo ? kRed : kGreen;
    else
        return;
    if (Selected && Font == kGreen)
        Font = kLime;  // green is unreadable on the highlight
}

TBcEntrustDirectionDetail::TBcEntrustDirectionDetail(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("价格类型"));
}

void TBcEntrustDirectionDetail::FillItems(QStringList& Items)
{
    WithCache<IEntrustDirectionDetail>(
        "EntrustDirectionDetail", [&](IEntrustDirectionDetail* c) { c->FillPriceTypes(Items, MarketNo, EntrustDirection); });
}

TBcMarket::TBcMarket(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("交易市场"));
}

void TBcMarket::FillItems(QStringList& Items)
{
    WithCache<IMarketinfo>("Marketinfo", [&](IMarketinfo* c) { c->FillMarkets(Items, QString()); });
}

TBcFutureKind::TBcFutureKind(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("期货品种"));
}

void TBcFutureKind::FillItems(QStringList& Items)
{
    WithCache<IFutureKind>("FutureKind", [&](IFutureKind* c) {
        // Empty parts are skipped, so an empty MarketNo makes no call. Each market fills its own
        // list, which is then appended, so the result does not depend on whether FillKinds clears
        // the list it gets.
        for (const QString& m : MarketNo.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QStringList kinds;
            c->FillKinds(kinds, m.trimmed());
            Items << kinds;
        }
    });
}

TBcDictionary::TBcDictionary(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("数据字典"));
}

void TBcDictionary::FillItems(QStringList& Items)
{
    // An empty or non-numeric DictionaryNo asks for dictionary 0, as toInt returns 0 on failure.
    WithCache<IDictionary>("Dictionary", [&](IDictionary* c) { c->FillItems(Items, DictionaryNo.toInt()); });
}

TBcStockType::TBcStockType(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("证券类别"));
}

void TBcStockType::FillItems(QStringList& Items)
{
    WithCache<IStockType>("StockType", [&](IStockType* c) { c->FillStockTypes(Items, MarketNo); });
}

TBcStockHolder::TBcStockHolder(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("股东代码"));
}

void TBcStockHolder::FillItems(QStringList& Items)
{
    WithCache<IEntrustStockHolder>("Entruststockholder", [&](IEntrustStockHolder* c) {
        c->FillStockholders(Items, MarketNos, QStringLiteral(","), CombiIds);
    });
}

TBcTradeseat::TBcTradeseat(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("交易席位"));
}

void TBcTradeseat::FillItems(QStringList& Items)
{
    // The combinations come before the markets here, the reverse of FillStockholders. All are
    // strings, so the compiler would not notice a swap.
    WithCache<ITradeseat>(
        "Tradeseat", [&](ITradeseat* c) { c->FillSeats(Items, StockholderId, QStringLiteral(","), CombiIds, MarketNos); });
}

TBcOperator::TBcOperator(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("操作员工"));
}

void TBcOperator::FillItems(QStringList& Items)
{
    WithCache<IOperator>("Operator", [&](IOperator* c) { c->FillOperators(Items, QString(), QStringLiteral("1")); });
}

TBcTradeOp::TBcTradeOp(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("交易员"));
}

void TBcTradeOp::FillItems(QStringList& Items)
{
    WithCache<IOperator>("Operator", [&](IOperator* c) { c->FillTraders(Items, QString(), QStringLiteral("1")); });
}

TBcAccountGroup::TBcAccountGroup(QWidget* parent) : TBaseControl(parent)
{
    SetCaption(QStringLiteral("产 品"));
}

void TBcAccountGroup::FillItems(QStringList& Items)
{
    WithCache<IAccountgroup>("Accountgroup", [&](IAccountgroup* c) { c->FillGroups(Items); });
}
