/*
 * Answers the exported GetSystemDateTime with whatever MemStoreHostNowMs returns, unchanged.
 */
#include "framework/data/common/exportdef.h"

long long MemStoreHostNowMs();

TARN_EXPORT long long GetSystemDateTime()
{
    return MemStoreHostNowMs();
}
