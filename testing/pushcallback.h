#pragma once
// A push callback for tests as the workstation library expects one: made with `new`, counted
// for real and gone with its last reference, so the library may hold it as long as it needs.
// The maker's reference is the first; give it back with Release().

#include "platform/atmi/atmi.h"

#include <atomic>

namespace testing_support {

class CountedPushCallback : public IPushClientCallback {
public:
    long QueryInterface(const void*, void**) override { return -1; }
    unsigned long AddRef() override { return ++refs_; }
    unsigned long Release() override
    {
        const unsigned long n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    const char* GetClientName() override { return ""; }
    void Receive(const char*, const char*, const char*, const void*, int) override { }
    void Closed() override { }
    void Reserved() override { }

protected:
    virtual ~CountedPushCallback() = default;

private:
    std::atomic<unsigned long> refs_{1};
};

}  // namespace testing_support
