#pragma once
// The record cursor both datasets move: position and the end/start-of-data flags. Each
// move answers whether the position changed, so a dataset announces only real moves.

#include <algorithm>

struct TKwRecordCursor {
    int pos = -1;
    bool eof = true;
    bool bof = true;

    void First(int count)
    {
        pos = count > 0 ? 0 : -1;
        bof = true;
        eof = count == 0;
    }
    void Last(int count)
    {
        pos = count - 1;
        eof = true;
        bof = count == 0;
    }
    bool Next(int count)
    {
        if (pos + 1 < count) {
            ++pos;
            bof = eof = false;
            return true;
        }
        eof = true;
        return false;
    }
    bool Prior()
    {
        if (pos > 0) {
            --pos;
            bof = eof = false;
            return true;
        }
        bof = true;
        return false;
    }
    bool MoveTo(int recNo, int count)
    {
        if (count == 0)
            return false;
        pos = std::clamp(recNo - 1, 0, count - 1);
        eof = bof = false;
        return true;
    }
};
