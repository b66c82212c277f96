#pragma once
// The compact holdings pane's bookkeeping between reloads: how a pushed new, wasted or
// withdrawn closing entrust and a pushed deal change the rows of the holdings query, and the
// count of rows per contract that keeps a contract's quote subscribed.

#include "orders/services/store/datapushpublic.h"

#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

class TKwDataSet;

namespace futures {

// What the merges look up about an item: its unit's account, holder and seat, and the contract.
struct THoldingItemInfo {
    int FundId = 0;
    QString FundName;
    int CombiId = 0;
    QString CombiNo, CombiName;
    QString StockholderId, Seat;  // empty: no row can match
    QString InterCode, Market, ReportCode, StockName;
    double PreClose = 0;
    int Multiple = 0, KindNo = 0;
};

class THoldingMerge {
public:
    struct TLookups {
        // Contract by inter code, or (InterCode empty) by report code and market; false when
        // the unit or the contract is unknown.
        std::function<bool(int AssetId, const QString& InterCode, const QString& ReportCode, const QString& Market,
                           const QString& InvestType, THoldingItemInfo& Info)>
            Item;
        // Last, bid 1, ask 1 of a contract (0 without a quote).
        std::function<void(const QString& Market, const QString& ReportCode, double& Last, double& Bid, double& Ask)> Quote;
        // The margin ratio of a new row.
        std::function<double(const THoldingItemInfo& Info, int AssetId, const QString& InvestType)> Ratio;
        std::function<void(const QString&InterCode)> Subscribe, Unsubscribe;
    };
    THoldingMerge(TKwDataSet& Rows, TLookups Lookups) : rows_(Rows), look_(std::move(Lookups)) { }

    // The highest entrust and deal serials the last reload covers.
    int EntrustMark = 0, DealMark = 0;
    // Set by a merge that clamped a figure: the rows want a reload.
    bool ReloadWanted = false;

    // Each answers 2 when it skips the item, else 0.
    int DealSubDataFutureEntrustAdd(const orders::TDataPushItemFutureEntAdd& Item);
    int DealSubDataFutureEntrustWaste(const orders::TDataPushItemFutureWaste& Item);
    int DealSubDataFutureWithdrawSuc(const orders::TDataPushItemFutureWithdrawSuc& Item);
    int DealSubDataFutureRealDeal(const orders::TDataPushItemRealDeal& Item);

    // The rows of a load counted per contract; the contracts counted for the first time.
    QStringList CountLoadedRows();
    int ContractRows(const QString& InterCode);
    QStringList Contracts();

    static bool InSet(const QString& Direction, const char* Set);

private:
    bool Locate(int AssetId, const QString& Holder, const QString& InvestType, const QString& Side, const QString& InterCode,
                const QString& Seat);
    bool RowHasKey(int Row, const int* Columns, const QString* Wanted, int AssetId);
    int Release(const QString& Direction, int Amount, int AssetId, const QString& InterCode, const QString& InvestType);
    void Recompute(double Last, int Multiple);
    void SplitBySide();

    TKwDataSet& rows_;
    TLookups look_;
    // Row of each six-field key as last seen: a hint, checked against the row before use, and
    // built again after a row came or went (a pass of hundreds of deals over thousands of rows
    // would otherwise walk the rows once a deal).
    std::unordered_map<QString, int> index_;
    bool indexBuilt_ = false;
    std::mutex contractsLock_;
    std::map<QString, int> contracts_;
};

}  // namespace futures
