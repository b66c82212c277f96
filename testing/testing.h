#pragma once
// Small helpers shared by the test suites of every folder.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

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

}  // namespace testing_support
