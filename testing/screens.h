#pragma once
// Screenshots for review: written only when the `screens` build target asks for them
// (TARN_SCREENS_DIR set), so a test run never touches tracked files.

#include <QString>

class QWidget;

namespace testing_support {

// True when this run was started to write screenshots.
bool ScreensRequested();

// Grabs the widget after pending events and saves it as <TARN_SCREENS_DIR>/<name>.
// Returns false (and says why on stderr) when the picture could not be written.
bool SaveScreen(QWidget* widget, const QString& name);

}  // namespace testing_support

// First line of a Screens* test: such a test only renders, it never runs under CTest.
#define TARN_SCREENS_ONLY()                                                                                                 \
    do {                                                                                                                    \
        if (!::testing_support::ScreensRequested())                                                                         \
            GTEST_SKIP() << "screenshots are written by the screens target";                                                \
    } while (0)
