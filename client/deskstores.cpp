#include "client/deskstores.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/progdir.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

const char* const kStoreLibraries[] = {"querydesk.dll", "futuresdeal.dll", "instrdesk.dll"};

// Only the loaded ones: a switch maps nothing new.
void* Mapped(const char* Library)
{
    const QByteArray path = QFile::encodeName(
        QDir(ProgramDir()).filePath(SharedLibraryFileName(QString::fromLatin1(Library))));
    return dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
}

}  // namespace

int CallStoreExport(const char* Export)
{
    int called = 0;
    for (const char* library : kStoreLibraries) {
        void* module = Mapped(library);
        if (!module)
            continue;
        if (void* fn = dlsym(module, Export)) {
            reinterpret_cast<void (*)()>(fn)();
            ++called;
        }
        dlclose(module);  // the NOLOAD reference only
    }
    return called;
}

void FreeDeskStores()
{
    for (const char* release : {"FreeEntrustStore", "FreeRealDealStore", "FreeUnitStockStore", "FreeHoldingSubscribe"})
        CallStoreExport(release);
}

void RenewDeskStores()
{
    // The futures library subscribes the operator's holdings when it loads; the other stores
    // wait for the first window that asks for them.
    CallStoreExport("InitHoldingSubscribe");
}
