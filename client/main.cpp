// tarnclient: the main routine.
#include "client/startup.h"
#include "client/tarnapplication.h"
#include "framework/data/common/debuginterface.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    TTarnApplication app(argc, argv);
    const int code = TarnClientMain();
    // std::_Exit runs no destructors or atexit handlers and need not flush stdio, so both flushes
    // come first.
    FlushDebugInfo();
    std::fflush(nullptr);
    std::_Exit(code);
}
