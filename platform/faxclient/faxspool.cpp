// faxspool: moves the spool back-end's jobs on by hand (demo and tests).
//   faxspool list               task, status code, fax number, operator, file
//   faxspool set TASK STATUS    status code 0..6
#include "platform/faxclient/faxclient.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetFaxParams(0, "", "faxspool");
    if (argc == 4 && std::strcmp(argv[1], "set") == 0) {
        if (!FaxSpoolSetStatus(std::atoi(argv[2]), std::atoi(argv[3]))) {
            std::fprintf(stderr, "faxspool: no such task or status\n");
            return 1;
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        // An empty fax number lists every job of the spool.
        char* text = nullptr;
        if (!QueryFaxStr("", "", "", &text))
            return 1;
        std::printf("%s\n", text ? text : "");
        FreeVarMem(text);
        return 0;
    }
    std::fprintf(stderr, "usage: faxspool list | set TASK STATUS\n");
    return 2;
}
