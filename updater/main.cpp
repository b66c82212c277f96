// The update program: started by the client with NAME=VALUE arguments from its folder.
#include "updater/updater.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    return updater::RunUpdater(app.arguments().mid(1)) < 0 ? 1 : 0;
}
