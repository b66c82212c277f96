/*
 * Works out how large one entrust of a row may be and cuts the row accordingly. GetSplitLimit
 * picks the strategy's figure and turns it into a limit; its answer and Limit fit the Split and
 * Size that SplitPieces takes.
 */
#include "orders/services/entrust/splitamount.h"

#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <cmath>

namespace orders {

bool GetSplitLimit(const RSPLITAMTSTRATEGY& S, const QString& AssetClass, double Amount, double BuyUnit, double& Limit)
{
    Limit = 999999900;
    if (!S.HasSplit || !(BuyUnit > 0))
        return false;
    double value = 0;
    // The fair-split switch wins over the switches of the single asset classes.
    if (S.c_fairsplit == u"1")
        value = S.en_fairsplit;
    else if (AssetClass == u"2" && S.c_gpsplit == u"1")
        value = S.en_gpsplit;
    else if (AssetClass == u"3" && S.c_zqsplit == u"1")
        value = S.en_zqsplit;
    else if ((AssetClass == u"6" || AssetClass == u"4") && S.c_jjsplit == u"1")
        value = S.en_jjsplit;
    else if (AssetClass == u"7" && S.c_qzsplit == u"1")
        value = S.en_qzsplit;
    else
        return false;
    if (S.c_splittype == u"1") {
        Limit = value;
        return true;
    }
    // 30 percent of 1050 in units of 100 is 31500 / 10000 = 3.15, cut to 3 units: 300. A share
    // below one unit gives 0.
    if (S.c_splittype == u"2") {
        Limit = BuyUnit * std::trunc(DivideOrDefault(0, 100 * BuyUnit, value * Amount));
        return true;
    }
    return false;
}

// 1000 by 300 gives 300, 300, 300, 100; an amount not above 0 gives no pieces.
std::vector<double> SplitPieces(double Amount, bool Split, double Size)
{
    std::vector<double> pieces;
    // A size of 0 would make pieces of nothing: the row goes whole.
    Split = Split && Size > 0;
    double given = 0;
    do {
        const double piece = Split && FloatGreater(Amount - given, Size) ? Size : Amount - given;
        if (!(piece > 0))
            break;
        given += piece;
        pieces.push_back(piece);
    } while (Split && Amount > given);
    return pieces;
}

}  // namespace orders
