#pragma once
// What the dataset's source files share beside its header: the reading of a bookmark.

#include "framework/data/query/kwdataset.h"

#include <cstdint>
#include <cstring>

// A bookmark's record number and sequence; false for one of another size.
inline bool ReadBookmark(const TKwBookmark& b, int32_t& rec, int32_t& seq)
{
    if (b.size() != 20)
        return false;
    std::memcpy(&rec, b.constData(), 4);
    std::memcpy(&seq, b.constData() + 10, 4);
    return true;
}
