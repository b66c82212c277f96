#pragma once
// The state of the entrust being entered on a ticket: its values, which pickers are locked and
// which checks passed (or are forced). Plain objects the tickets fill and read.

#include <QString>

namespace orders {

class TEntrustBase {
public:
    virtual ~TEntrustBase() = default;
};

class TEntrustFormInput : public TEntrustBase {
public:
    int FundId = 0;
    int AssetId = 0;
    int CombiId = 0;
    QString InterCode;
    QString MarketNo;
    QString ReportCode;
    QString StockName;
    QString StockType;
    QString CurrencyNo;
    QString EntrustDirection;
    QString DirectionName;
    QString DirectionKind;
    QString PriceType;
    int TradeUnit = 0;
    double PriceTick = 0;
    QString AssetClass;
    QString HolderId;
    QString ChannelNo;
    QString BrokerNo;
    QString SeatNo;
    // The back office checks cash and holdings unless a ticket says otherwise.
    int CheckCash = 1;
    int CheckSecurity = 1;
    double BondInterest = 0;
    double UpLimitPrice = 0;
    double DownLimitPrice = 0;
    QString TradeCurrencyNo;
    int BuyUnit = 0;
    int SellUnit = 0;
    QString BondCode;
};

class TBatchEntrustFormInput : public TEntrustFormInput {
public:
    int EntrustCount = 0;
};

class TEntrustLocker : public TEntrustBase {
public:
    bool LockAccount = false;
    bool LockAsset = false;
    bool LockStockCode = false;
    bool LockDirection = false;
    bool LockPriceType = false;
    bool LockSpare = false;
};

class TEntrustValidater : public TEntrustBase {
public:
    bool SpareFlag1 = false;
    bool AccountValid = false;
    bool AssetValid = false;
    bool StockCodeValid = false;
    bool DirectionValid = false;
    bool PriceTypeValid = false;
    bool SpareFlag2 = false;
    bool SpareFlag3 = false;

    void Reset() { *this = TEntrustValidater(); }
};

}  // namespace orders
