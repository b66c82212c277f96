// The main program's quote setting, which the shared test host leaves out: a chart per window.
#include "framework/data/common/exportdef.h"

TARN_EXPORT int GetHqMode()
{
    return 0;
}
