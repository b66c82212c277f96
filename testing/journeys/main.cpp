// test_journeys' entry point: the test process, or (TARN_JOURNEY_DESK set) a desk process
// with the program's own application object, running the one journey it was started for.
#include "client/tarnapplication.h"
#include "testing/journeys/desk.h"
#include "testing/screens.h"
#include "testing/testclock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>

#include <memory>

int main(int argc, char** argv)
{
    testing_support::FixTestBusinessClock();
    // The pictures are taken on one screen of the guide's desk, 1366x768: windows open at the size
    // a user of that desk gets (the offscreen screen is smaller). The desk processes inherit it.
    QTemporaryFile screen(QDir::tempPath() + QStringLiteral("/tarn-desk-screen-XXXXXX.json"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (testing_support::ScreensRequested() && (platform.isEmpty() || platform == "offscreen") && screen.open()) {
        screen.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                     R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    } else if (platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QApplication> app = journeys::InDeskProcess() ? std::make_unique<TTarnApplication>(argc, argv)
                                                                  : std::make_unique<QApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
