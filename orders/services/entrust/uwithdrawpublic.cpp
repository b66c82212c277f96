#include "orders/services/entrust/uwithdrawpublic.h"

namespace orders {

TWithDrawOutSet& WithDrawOutSet()
{
    static TWithDrawOutSet set;
    return set;
}

}  // namespace orders
