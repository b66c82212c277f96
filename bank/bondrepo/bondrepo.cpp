/*
 * Holds one replaceable opener per dialog, a function-local static that starts out unset.
 */
#include "bank/bondrepo/bondrepo.h"

namespace bank {

TDealWindowOpener& ShowFixedTradeDialog()
{
    static TDealWindowOpener opener;
    return opener;
}

TDealWindowOpener& ShowMortagageRepoDialog()
{
    static TDealWindowOpener opener;
    return opener;
}

}  // namespace bank
