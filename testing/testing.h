#pragma once
// Small helpers shared by the test suites of every folder.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "framework/data/common/kwerror.h"

#include <memory>

namespace testing_support {

// A private program folder for one test: TARN_HOME points at it while the object lives.
class ScopedProgramDir {
public:
    ScopedProgramDir();
    ~ScopedProgramDir();
    QString path() const;
    QString file(const QString& relative) const;
    void writeFile(const QString& relative, const QByteArray& content) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Bytes of a string literal written in UTF-8 source, as GBK.
QByteArray gbk(const char* utf8);

// The user's message of the KwError fn raises, or "<no error>".
template <typename Fn>
QString ErrorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const KwError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace testing_support
