#pragma once
// The engine's picture of one trade type's pool tree: a root per account (the company, each
// fund, each dimension layer), the pools below them (TATrade) and each pool's securities
// (TATradeStock), read from the tables the first time a run needs them. Accepted operations
// change the picture (TATrade::ApplyStock), so later records of a run see earlier ones.

#include "risk/stockpool/stockfilerec.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace risk {

// Tables a security is read from or ends in.
enum : int { kTableRemoved = 0, kTableValid = 1, kTableInvalid = 2, kTablePending = 3 };

struct TATradeStock {
    int SerialId = 0;
    QString InterCode;
    double StockPower = 0;
    QString Contain;
    QString Memo;
    qint64 NearAmount = 0;
    int BeginDate = 0;  // yyyymmdd, 0 open
    int EndDate = 0;
    qint64 InputNo = 0;
    int OperatorNo = 0;
    QString BatchNo;
    int OriginSerialId = 0;
    QString InputFlag;  // pending requests: "1" add, "2" delete, "3" modify, "4" move
    TStockFileRec* Rec = nullptr;
    int OriginTable = 0;
    int OpMode = 0;  // 0 untouched in this run
    int FinallyTable = 0;

    // The operation a pending item stands for: this run's, else the stored request's.
    int PendingMode() const { return OpMode != 0 ? OpMode : InputFlag.toInt(); }
    // Copies what a new item of the same security brings onto this one.
    void Assign(const TATradeStock& Item);
};

using TATradeStockList = std::vector<std::unique_ptr<TATradeStock>>;

class TATrade {
public:
    TATrade(const TTradeStockConfig& Config, int BusinessDate) : config_(Config), businessDate_(BusinessDate) { }

    int l_serial_id = 0;  // 0 on a root
    QString vc_trade_name;
    int l_fund_id = 0;
    int l_company_id = -1;
    int l_parent_id = -1;
    int l_dimlayer_id = 0;
    QString TradeType;
    QString vc_trade_no;
    QString vc_right;
    int l_max_amount = 0;  // 0 no limit

    std::vector<std::unique_ptr<TATrade>> Children;
    TATrade* Parent = nullptr;
    TATrade* CompanyPool = nullptr;    // product pools
    std::vector<TATrade*> Dependants;  // company pools

    bool IsRoot() const { return l_serial_id == 0; }
    // The pool's members in force and not yet in force; its waiting requests.
    TATradeStockList& GetStocks();
    TATradeStockList& GetPendingStocks();
    // Whether the lists were read (a run sends only what it touched).
    bool StocksRead() const { return stocksRead_; }
    bool PendingRead() const { return pendingRead_; }
    TATradeStock* FindStock(const QString& InterCode);
    TATradeStock* FindPending(const QString& InterCode);
    // The children that list the security among their members or requests, in the children's
    // order; the others hold nothing of it. Reads every child's lists the first time.
    std::vector<TATrade*> ChildrenListing(const QString& InterCode);
    // 2 while the business date is before the item's begin date, else 1.
    int TargetTable(const TATradeStock& Item) const;

    // 0 appended (the list took Item), 1 merged into an existing item, -1 refused (the
    // record says why).
    int ApplyStock(std::unique_ptr<TATradeStock>& Item);
    // Marks the security deleted here and below (children with CheckContain, dependants
    // with CheckCompany), noting each pool on the record.
    void RemoveStock(const TATradeStock& Item);
    QString Caption() const { return QString::number(l_serial_id) + QLatin1Char('-') + vc_trade_name; }

private:
    int refuse(TATradeStock& Item, const QString& Text);
    int append(TATradeStockList& List, QHash<QString, TATradeStock*>& Index, std::unique_ptr<TATradeStock>& Item, int Table);
    int applyDirect(std::unique_ptr<TATradeStock>& Item);
    int applyReview(std::unique_ptr<TATradeStock>& Item);
    void load(bool Pending);
    static void loadLists(const std::vector<TATrade*>& Pools, bool Pending);
    // Keeps the parent's listing in step with a security this pool lists now.
    void noteListed(const QString& InterCode);

    const TTradeStockConfig& config_;
    int businessDate_;
    bool stocksRead_ = false, pendingRead_ = false;
    TATradeStockList stocks_, pending_;
    QHash<QString, TATradeStock*> stockIndex_, pendingIndex_;
    // The children listing each security, once built; a child's place among its siblings.
    bool childIndexBuilt_ = false;
    int childOrder_ = 0;
    QHash<QString, std::vector<TATrade*>> childIndex_;
};

class TTradeStructManager {
public:
    // Builds the tree of TradeType for the logged-in company and operator; raises KwError
    // when a pool finds no account or no parent.
    void Init(const QString& TradeType, const TTradeStockConfig& Config, const QString& DimSerialText, int BusinessDate);
    TATrade* FindPool(int Serial) const { return pools_.value(Serial, nullptr); }
    const std::vector<std::unique_ptr<TATrade>>& Roots() const { return roots_; }

private:
    void Build(const QString& DimSerialText);

    QString tradeType_;
    const TTradeStockConfig* config_ = nullptr;
    int businessDate_ = 0;
    std::vector<std::unique_ptr<TATrade>> roots_;
    QHash<int, TATrade*> pools_;
};

}  // namespace risk
