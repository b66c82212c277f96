#pragma once
// The stock-pool operation engine: every membership change from a file or a multi-security
// dialog is converted, checked against the pool tree and applied to it here, reported, and
// sent to "svc_poolstockoperator" in batches. Call order: Prepare, Analyse, then (when
// something was accepted) MatchRecord, BuildSendData, AddSendItem, SendData.

#include "framework/data/middleware/layouts/riskinterface.h"
#include "risk/stockpool/stockfilerec.h"
#include "risk/stockpool/stockimpsinks.h"
#include "risk/stockpool/tradestruct.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TKWQuery;

namespace risk {

class TStockImpControl {
public:
    TStockImpControl();
    ~TStockImpControl();

    static constexpr int kBatchRows = 200;
    static constexpr int kCallTimeOut = 3600000;

    // Builds the structure and opens the lookups; raises KwError when either fails.
    void Prepare(const QString& TradeType, TTradeStockConfig* Config, const QString& DimSerialText,
                 IStockImpProgress* Progress, TStockFileRecManager* Records);
    void Analyse();
    int MatchRecord(IStockImpReport* Report, const QString& Caption);
    void BuildSendData();
    void AddSendItem(const RIN_STOCKPOOLSTOCK& Row) { sendList_.push_back(Row); }
    // False once a call failed (sending stops) or a batch was refused (the others still go).
    bool SendData();

    const std::vector<RIN_STOCKPOOLSTOCK>& SendList() const { return sendList_; }
    const TTradeStructManager& Structure() const { return struct_; }
    const TStockFileRecManager& ImplicitDeletions() const { return implicit_; }

    int AddCount = 0;
    int DeleteCount = 0;

private:
    struct PoolRow {
        int serial;
        QString name, tradeType;
        int fund, layer;
    };
    struct SecurityRow {
        QString interCode, stockType;
    };

    bool convert(TStockFileRec& Rec, TATradeStock& Item);
    bool convertMarket(TStockFileRec& Rec, QString& Market);
    bool convertInterCode(TStockFileRec& Rec, const QString& Market);
    void CheckStock(std::unique_ptr<TATradeStock>& Item);
    bool pendingBlocks(TATrade& Pool, const TATradeStock& Item);
    bool checkFigures(TATrade& Pool, TATradeStock& Item);
    void replaceUnnamed(TATrade& Pool);
    int keyPool(const QString& Key, QString& Error) const;
    void addPoolRows(TATrade& Pool);
    // The send row of one pool's changed security.
    RIN_STOCKPOOLSTOCK BuildPoolStockRecord(const TATrade& Pool, const TATradeStock& Stock) const;

    TTradeStockConfig* config_ = nullptr;
    TStockFileRecManager* records_ = nullptr;
    IStockImpProgress* progress_ = nullptr;
    TStockFileRecManager implicit_;
    TTradeStructManager struct_;
    std::vector<RIN_STOCKPOOLSTOCK> sendList_;
    int businessDate_ = 0;
    int operatorNo_ = 0;
    std::vector<PoolRow> pools_;
    QHash<QString, QString> marketByName_, marketByNo_;
    // The securities as opened, indexed by report code + "|" + market the first time a code
    // is converted (most runs name inter codes and never need them).
    const QHash<QString, SecurityRow>& securities();
    std::unique_ptr<TKWQuery> securityQuery_;
    QHash<QString, SecurityRow> securities_;
};

}  // namespace risk
