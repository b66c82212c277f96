// A stand-in business plug-in: its own copy of the order services, one export.
#include "framework/data/common/exportdef.h"
#include "orders/services/entrust/entrustsupport.h"

TARN_EXPORT void OrderProbeStatusName(const char16_t* status, char16_t* name, int size)
{
    ToExportText(orders::GetEntrustStatusName(FromExportText(status)), name, size);
}
