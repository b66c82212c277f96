#pragma once
// The reference names of a position row from the reference-data cache: the security's
// report code, name, asset class and currency name, the market's name, the asset unit's
// fund and name and the fund's name. Looked-up names are kept for the holder's life (the
// names in the kit's memo).

#include "framework/data/common/refnames.h"

#include <QHash>
#include <QString>

#include <memory>

namespace orders {

struct TStockNames {
    bool Found = false;
    QString ReportCode, StockName, AssetClass, CurrencyName, MarketNo, StockType;
    double LastPrice = 0, PreClose = 0;
};

class TPositionNames {
public:
    TPositionNames();
    ~TPositionNames();
    const TStockNames& Stock(const QString& InterCode);
    QString MarketName(const QString& MarketNo) { return names_.MarketName(MarketNo); }
    QString AssetName(int AssetId) { return names_.AssetName(AssetId); }
    int FundOfAsset(int AssetId);
    QString FundName(int FundId) { return names_.FundName(FundId); }
    // The bond row's interest per hundred of face value; 0 without a bond row.
    double BondInterest(const QString& InterCode);
    // Whether the bond is quoted at its net price.
    bool BondNetPrice(const QString& InterCode);

private:
    struct Refs;
    std::unique_ptr<Refs> refs_;
    QHash<QString, TStockNames> stocks_;
    TNameMemo names_;
    QHash<int, int> fundOfAsset_;
};

}  // namespace orders
