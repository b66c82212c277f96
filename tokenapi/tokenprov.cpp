// tokenprov: prepares a USB key through the same library the shell uses.
//   tokenprov info LABEL TEXT            write an information item (as bytes)
//   tokenprov read LABEL                 print an information item
//   tokenprov pfx PIN LABEL FILE PASS    store a certificate file with its password
//   tokenprov pin OLD NEW                change the key's PIN
// PINs and passwords come from the command line of the person preparing the key; they are
// never printed.
#include "tokenapi/tokenapi.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void* OpenLibrary()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = ".";
    if (n > 0) {
        self[n] = 0;
        dir = self;
        dir = dir.substr(0, dir.rfind('/'));
    }
    return ::dlopen((dir + "/libtokenapi.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <typename F>
F Bind(void* lib, const char* name)
{
    return reinterpret_cast<F>(::dlsym(lib, name));
}

int Usage()
{
    std::fprintf(stderr, "usage: tokenprov info LABEL TEXT | read LABEL | pfx PIN LABEL FILE PASSWORD | pin OLD NEW\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    void* lib = OpenLibrary();
    if (!lib) {
        std::fprintf(stderr, "tokenprov: %s\n", ::dlerror());
        return 1;
    }
    auto load = Bind<LoadPKCSContextFunc>(lib, "LoadPKCSContext");
    auto destroy = Bind<DestroyPKCSContextFunc>(lib, "DestroyPKCSContext");
    auto errMsg = Bind<GetErrMsgFunc>(lib, "GetErrMsg");
    auto writeInfo = Bind<WriteUkeyInfoFunc>(lib, "WriteUkeyInfo");
    auto getInfo = Bind<GetUkeyInfoFunc>(lib, "GetUkeyInfo");
    auto writePfx = Bind<WritePfxFileFunc>(lib, "WritePfxFile");
    auto setPin = Bind<SetUserPinFunc>(lib, "SetUserPin");
    auto freeData = Bind<FreeUkeyDataFunc>(lib, "FreeUkeyData");
    if (!load || !destroy || !errMsg || !writeInfo || !getInfo || !writePfx || !setPin || !freeData) {
        std::fprintf(stderr, "tokenprov: libtokenapi.so lacks an export\n");
        return 1;
    }

    const std::string cmd = argv[1];
    int32_t rc = 0;
    if (cmd == "info" && argc == 4) {
        load(nullptr);
        rc = writeInfo(argv[2], argv[3]);
        destroy();
    } else if (cmd == "read" && argc == 3) {
        load(nullptr);
        char* data = nullptr;
        int32_t length = 0;
        rc = getInfo(argv[2], &data, &length);
        if (rc == 0 && data) {
            std::fwrite(data, 1, static_cast<size_t>(length), stdout);
            std::fputc('\n', stdout);
        }
        freeData(data);
        destroy();
    } else if (cmd == "pfx" && argc == 6) {
        rc = writePfx(argv[2], argv[3], argv[4], argv[5]);
    } else if (cmd == "pin" && argc == 4) {
        rc = setPin(argv[2], static_cast<int32_t>(std::strlen(argv[2])), argv[3],
                    static_cast<int32_t>(std::strlen(argv[3])));
    } else {
        return Usage();
    }
    if (rc != 0) {
        const char* text = errMsg();
        std::fprintf(stderr, "tokenprov: %s\n", text ? text : "failed");
        return 1;
    }
    return 0;
}
