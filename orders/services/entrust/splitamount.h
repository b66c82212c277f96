#pragma once
// How one row's amount is cut into entrusts: the split strategy's limit for the row and the
// pieces of that size. The multi-account entry, its preview and the desk's ticket share it.

#include <QString>

#include <vector>

namespace orders {

// The split strategy a trade strategy names (TSPLITAMTSTRATEGY).
struct RSPLITAMTSTRATEGY {
    bool HasSplit = false;
    int l_splamtstr_id = 0;
    int l_strategy_id = 0;
    QString c_splittype;
    QString c_fairsplit;
    double en_fairsplit = 0;
    QString c_gpsplit;
    double en_gpsplit = 0;
    QString c_zqsplit;
    double en_zqsplit = 0;
    QString c_jjsplit;
    double en_jjsplit = 0;
    QString c_qzsplit;
    double en_qzsplit = 0;
};

// The limit of one entrust of a row of Amount in asset class AssetClass: by shares the
// strategy's figure, by percentage that share of the amount in whole buy units. True when the
// strategy splits the row; a buy unit not above 0 splits nothing (a piece of 0 never ends).
bool GetSplitLimit(const RSPLITAMTSTRATEGY& Strategy, const QString& AssetClass, double Amount, double BuyUnit,
                   double& Limit);
// The pieces of a row: the size while more than it is left, then the rest.
std::vector<double> SplitPieces(double Amount, bool Split, double Size);

}  // namespace orders
