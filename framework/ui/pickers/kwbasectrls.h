#pragma once
// The business pickers: each asks one cache of the reference-data cache for its items,
// passing its own filter properties. A form sets the filters, then calls RefreshItems; the
// pickers never chain each other.

#include "framework/ui/pickers/basecontrol.h"

class IMemStoreBase;

enum class TRightLimit : unsigned char { rlQuery, rlOperate };

// "1" query, "2" operate, as the cache takes them.
QString RightLimitText(TRightLimit limit);
// Raises "[<name>]<property>传入多个值，请使用英文半角','分隔！" for "AB": single-character codes
// must be written with commas.
void CheckListText(const QObject* Picker, const QString& PropertyName, const QString& Text);

namespace pickercache {
// The interface the pickers call for a getter export; a test may stand one in (nullptr
// removes it) to see the calls. The stand-in is not released.
void SetOverride(const char* name, IMemStoreBase* iface);
IMemStoreBase* Override(const char* name);
void* Acquire(const char* name, bool& owned);
void Release(void* iface, bool owned);
// Runs Call on the cache's interface I of the getter export Name (or the stand-in).
template <typename I, typename Call>
void With(const char* name, Call call)
{
    bool owned = false;
    auto* i = static_cast<I*>(Acquire(name, owned));
    if (!i)
        return;
    struct Releaser {
        I* i;
        bool owned;
        ~Releaser() { Release(i, owned); }
    } guard{i, owned};
    call(i);
}
}  // namespace pickercache

class TBcFund : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcFund(QWidget* parent = nullptr);
    TRightLimit RightLimit = TRightLimit::rlQuery;
    QString MarketLimit;
    QString FutureInvestTypes;

protected:
    void FillItems(QStringList& Items) override;
    void GetItemColor(QWidget* List, int Index, bool Selected, QColor& Font, QColor& Brush) override;
};

class TBcAsset : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcAsset(QWidget* parent = nullptr);
    QString FundIds;
    TRightLimit RightLimit = TRightLimit::rlQuery;
    QString MarketLimit;
    QString FutureInvestTypes() const { return futureTypes_; }
    void SetFutureInvestTypes(const QString& types);

protected:
    void FillItems(QStringList& Items) override;

private:
    QString futureTypes_;
};

class TBcCombi : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcCombi(QWidget* parent = nullptr);
    QString FundIds, AssetIds;
    TRightLimit RightLimit = TRightLimit::rlQuery;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcEntrustDirection : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcEntrustDirection(QWidget* parent = nullptr);
    QString InterCode, CombiId, MarketNo, StockType, BusinClass;

protected:
    void FillItems(QStringList& Items) override;
    void GetItemColor(QWidget* List, int Index, bool Selected, QColor& Font, QColor& Brush) override;
};

class TBcEntrustDirectionDetail : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcEntrustDirectionDetail(QWidget* parent = nullptr);
    QString MarketNo, EntrustDirection;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcMarket : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcMarket(QWidget* parent = nullptr);

protected:
    void FillItems(QStringList& Items) override;
};

// The futures kinds of the markets in MarketNo ("Y,7,3,4,9"), in that order.
class TBcFutureKind : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcFutureKind(QWidget* parent = nullptr);
    QString MarketNo;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcDictionary : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcDictionary(QWidget* parent = nullptr);
    QString DictionaryNo;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcStockType : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcStockType(QWidget* parent = nullptr);
    QString MarketNo;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcStockHolder : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcStockHolder(QWidget* parent = nullptr);
    QString MarketNos, CombiIds;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcTradeseat : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcTradeseat(QWidget* parent = nullptr);
    QString StockholderId, MarketNos, CombiIds;

protected:
    void FillItems(QStringList& Items) override;
};

class TBcOperator : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcOperator(QWidget* parent = nullptr);

protected:
    void FillItems(QStringList& Items) override;
};

class TBcTradeOp : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcTradeOp(QWidget* parent = nullptr);

protected:
    void FillItems(QStringList& Items) override;
};

class TBcAccountGroup : public TBaseControl {
    Q_OBJECT
public:
    explicit TBcAccountGroup(QWidget* parent = nullptr);

protected:
    void FillItems(QStringList& Items) override;
};
