#pragma once
// A private program folder holding the stand-in skin library as the skin library.

#include "testing/testing.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

class ProbeSkin {
public:
    ProbeSkin()
    {
        const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/libfaceprobe.so");
        QFile::copy(probe, dir_.file(QStringLiteral("libface.so")));
    }
    const testing_support::ScopedProgramDir& dir() const { return dir_; }

private:
    testing_support::ScopedProgramDir dir_;
};
