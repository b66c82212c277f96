#pragma once
// Small helpers shared by the test suites of every folder.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "framework/data/common/kwerror.h"

#include <iosfwd>
#include <memory>
#include <string>

// How GoogleTest shows a QString in a failure: quoted UTF-8. One definition for every suite;
// it sits in QString's namespace so that argument lookup finds it.
void PrintTo(const QString& text, std::ostream* os);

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

// A statement run through the query gate as the station runs it: the main program's ExecuteSQL,
// for host::State().sqlRunner where a test lets the desk's writes reach the back office.
int ExecuteThroughGate(const QString& sql);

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

// A readable TEST_P case name from a table row's description: letters and digits kept,
// every other run of characters one '_', the row number appended so that names stay unique.
std::string CaseName(const char* text, size_t index);

// Name generator for INSTANTIATE_TEST_SUITE_P over rows that have a `name` text.
struct ByName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return CaseName(info.param.name, info.index);
    }
};

// The same over another text field of the row: ByField(&ErrorCase::message).
template <typename Row>
auto ByField(const char* Row::*field)
{
    return [field](const auto& info) { return CaseName(info.param.*field, info.index); };
}

}  // namespace testing_support
