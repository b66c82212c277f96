#pragma once
// The log writer as outside components bind it: TnLog hands out the one writer of the
// process. Slot order is part of the contract: the three reference-counting slots, then
// WriteLog and WriteLogData. Releasing never frees the writer; it lives until the library
// is unloaded.

#include <cstdint>

class ITnLog {
public:
    virtual std::int32_t QueryInterface(const void* iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    // Queues one line; text is zero-terminated UTF-16.
    virtual void WriteLog(std::int32_t level, const char16_t* text) = 0;
    // Queues one line with a copy of length bytes of data.
    virtual void WriteLogData(std::int32_t level, const char16_t* text, std::int32_t length, const void* data) = 0;

protected:
    ~ITnLog() = default;
};

// The export: void TnLog(ITnLog** out).
using TnLogFn = void (*)(ITnLog**);
