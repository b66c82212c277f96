#include "testing/testing.h"

#include "framework/data/common/gbktext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

ScopedProgramDir::ScopedProgramDir() : dir_(std::make_unique<QTemporaryDir>())
{
    hadPrevious_ = qEnvironmentVariableIsSet("TARN_HOME");
    previous_ = qgetenv("TARN_HOME");
    qputenv("TARN_HOME", dir_->path().toUtf8());
}

ScopedProgramDir::~ScopedProgramDir()
{
    if (hadPrevious_)
        qputenv("TARN_HOME", previous_);
    else
        qunsetenv("TARN_HOME");
}

QString ScopedProgramDir::path() const { return dir_->path(); }

QString ScopedProgramDir::file(const QString& relative) const { return dir_->filePath(relative); }

void ScopedProgramDir::writeFile(const QString& relative, const QByteArray& content) const
{
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray gbk(const char* utf8) { return GbkEncode(QString::fromUtf8(utf8)); }

}  // namespace testing_support
