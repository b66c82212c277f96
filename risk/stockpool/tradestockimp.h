#pragma once
// The import of whole dimension pools from files: the pools loaded with their class flags,
// each pool's lines analysed against its relatives (parent, company pool, siblings, pools
// below), a report the user confirms, then statements run in blocks on the tables directly,
// each block with the adjustment log of its own changes.

#include "risk/stockpool/stockimpsinks.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace risk {

struct TTradeWithStocks {
    QString SerialId, FundId, ParentId;
    QSet<QString> Stocks;
};

struct TStockWithTrades {
    QString InterCode, Memo, ReportCode, MarketNo;
    double StockPower = 0;
    // The other pools that hold the security.
    QStringList Holders;
};

struct TStockPoolRelativeInfo {
    QString SerialId, TradeName, TradeType, FundId, DimLayerId, ParentId, RootId, CompanyId;
    bool Contain = false;
    bool Mutex = false;
    QString CompanyRelation;
    int MaxAmount = 0;
    bool RemoveMutex = false;
    bool Append = true;
    QSet<QString> Stocks;
    std::optional<TTradeWithStocks> Parent, Company;
    std::vector<TTradeWithStocks> Siblings;
    std::vector<TStockWithTrades> Deletions, Additions, Updates;
    // code "|" market "|" reason
    QStringList Errors;
};

// What Analyse writes: the statements in order and the adjustment log lines, each line tied to
// the statement that makes its change, so that it goes in that statement's block.
struct TTradeStockImpScript {
    QStringList Statements;
    QStringList LogLines;
    std::vector<int> LogStatement;
};

class TTradeStockImp {
public:
    static constexpr int kBlockSize = 500;

    TTradeStockImp();
    ~TTradeStockImp();
    TTradeStockImp(const TTradeStockImp&) = delete;
    TTradeStockImp& operator=(const TTradeStockImp&) = delete;

    bool LoadPools(const QString& TradeType, const QString& FundId, const QString& DimSerial, bool MarketOptional,
                   bool RemoveMutex, bool Replace);
    bool GetDimIdByName(const QString& Name, QString& Serial, QString& Error) const;
    bool CheckPool(const QString& Serial);
    // Lines "|"-separated: 1 report code, 3 market, 4 memo, 5 weight (a fraction).
    bool AddPool(const QString& Serial, const QStringList& Lines);
    bool ShowReport(IStockImpProgress* Wait = nullptr);
    void Analyse(TTradeStockImpScript& Script, IStockImpProgress* Wait = nullptr);
    // Raises KwError "股票池导入时出错:" with the reason; blocks already run stay committed.
    void Execute(const TTradeStockImpScript& Script, IStockImpProgress* Wait = nullptr);
    void GetPoolNames();

    // serial "|" name "|" reason "|"; callers may add lines.
    QStringList GeneralErrors;
    const std::vector<std::unique_ptr<TStockPoolRelativeInfo>>& Pools() const { return analysed_; }
    // The statement blocks Execute would run, each as the text sent.
    static QStringList Blocks(const TTradeStockImpScript& Script);

private:
    struct PoolRow {
        QString serial, name, tradeType, fund, layer, dimSerial, parent, root, company, relation, filePath;
        bool contain = false, mutex = false;
        int maxAmount = 0;
    };
    struct PoolInfo {
        QString tradeType, fund, parent;
    };

    void AnalysePool(const PoolRow& Row, TStockPoolRelativeInfo& Pool, const QStringList& Lines);
    QString CheckAdd(const TStockPoolRelativeInfo& Pool, const QString& InterCode, int Accepted) const;
    bool ResolveInterCode(const QString& Code, const QString& Market, QString& InterCode, QString& Error) const;
    void CollectHolders(const TStockPoolRelativeInfo& Pool, const QString& Serial, const QString& Fund,
                        std::vector<TStockWithTrades>& Entries);
    const TStockPoolRelativeInfo* Analysed(const QString& Serial) const;
    PoolInfo InfoOf(const QString& Serial);

    std::vector<PoolRow> pools_;
    QHash<QString, QString> rights_;
    bool rightsLoaded_ = false;
    bool marketOptional_ = false, removeMutex_ = false, replace_ = false;
    QString tradeType_;
    std::vector<std::unique_ptr<TStockPoolRelativeInfo>> analysed_;
    QHash<QString, PoolInfo> info_;
};

}  // namespace risk
