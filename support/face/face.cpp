// The skin library: skin pictures by key for every skinned window, plus the resources
// (pictures, icons, texts) that the loaders of the other modules read from it.

#include "support/face/skinresmanager.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::unique_ptr<TSkinResManager>& sharedManager()
{
    static std::unique_ptr<TSkinResManager> manager;
    return manager;
}

std::mutex& sharedManagerLock()
{
    static std::mutex lock;
    return lock;
}

bool onMainThread()
{
    return ::syscall(SYS_gettid) == ::getpid();
}

std::unique_ptr<TSkinResManager> newManager()
{
    auto manager = std::make_unique<TSkinResManager>();
    manager->LoadSkinFile(TSkinResManager::DefaultSkinFile());
    return manager;
}

// A description that fails to load leaves no manager, so the next call tries again.
TSkinResManager& shared()
{
    std::lock_guard guard(sharedManagerLock());
    auto& manager = sharedManager();
    if (!manager) {
        try {
            manager = newManager();
        } catch (const KwError& e) {
            throw std::runtime_error(e.what());
        }
    }
    return *manager;
}

}  // namespace

TARN_EXPORT void* InitSkinResManager()
{
    try {
        return newManager().release();
    } catch (const KwError& e) {
        throw std::runtime_error(e.what());
    }
}

TARN_EXPORT void FreeSkinResManager(void* manager)
{
    delete static_cast<TSkinResManager*>(manager);
}

TARN_EXPORT void GetPngFileName(char16_t* fileName, int size, const char* key)
{
    QString path;
    if (key)
        shared().GetFileName(QByteArray(key), path);
    ToExportText(path, fileName, size);
}

TARN_EXPORT QImage* LoadSkinPng(const char* key)
{
    if (!onMainThread())
        throw std::runtime_error("不允许线程访问皮肤资源!");
    TSkinResManager& manager = shared();
    return key ? manager.GetPicture(QByteArray(key)) : nullptr;
}
