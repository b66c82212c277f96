// test_journeys' entry point: the test process, or (TARN_JOURNEY_DESK set) a desk process
// with the program's own application object, running the one journey it was started for.
#include "client/tarnapplication.h"
#include "testing/journeys/desk.h"
#include "testing/testclock.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    testing_support::FixTestBusinessClock();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> app = journeys::InDeskProcess() ? std::make_unique<TTarnApplication>(argc, argv)
                                                                  : std::make_unique<QApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
