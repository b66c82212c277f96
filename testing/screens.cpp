/*
 * Renders a widget into an image file in the folder TARN_SCREENS_DIR names, and does nothing while
 * that variable is empty or unset.
 */
#include "testing/screens.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cstdio>

namespace testing_support {

bool ScreensRequested()
{
    return !qEnvironmentVariableIsEmpty("TARN_SCREENS_DIR");
}

bool SaveScreen(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("TARN_SCREENS_DIR");
    if (dir.isEmpty() || !widget)
        return false;
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage();
    const QString path = dir + QLatin1Char('/') + name;
    // The suffix of the name picks the image format, so an unknown suffix fails here.
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace testing_support
