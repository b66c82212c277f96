/*
 * Shared plumbing for the test suites: a scratch program folder behind TARN_HOME, GBK bytes from
 * UTF-8 literals, unique case names and a synchronous way to run a statement. The folder class
 * swaps a process-wide environment variable, so nested objects must end in the reverse order of
 * their making.
 */
#include "testing/testing.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testing_support {

ScopedProgramDir::ScopedProgramDir() : dir_(std::make_unique<QTemporaryDir>())
{
    // qgetenv gives an empty array both for an unset and for an empty variable; the flag tells the
    // destructor whether to restore or to unset.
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

QString ScopedProgramDir::path() const
{
    return dir_->path();
}

QString ScopedProgramDir::file(const QString& relative) const
{
    return dir_->filePath(relative);
}

void ScopedProgramDir::writeFile(const QString& relative, const QByteArray& content) const
{
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray gbk(const char* utf8)
{
    return GbkEncode(QString::fromUtf8(utf8));
}

std::string CaseName(const char* text, size_t index)
{
    std::string name;
    // A gap is written only before the next kept character, so runs collapse and none leads: " a,
    // b" at index 3 gives a_b_3, and a null text gives just 3.
    bool gap = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            if (gap && !name.empty())
                name += '_';
            name += *c;
            gap = false;
        } else {
            gap = true;
        }
    }
    if (!name.empty())
        name += '_';
    return name + std::to_string(index);
}

int ExecuteThroughGate(const QString& sql)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    return q.ExecSQL();
}

}  // namespace testing_support
