// The unsettled-business checks: how the findings of the checks combine into the answer and its
// message, and the plug-in's two exports as a program outside the system calls them.

#include "otc/settle/unsettledchecks.h"

#include "testing/modal.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using otc::TUnsettledChecks;

const QString kDate = QStringLiteral("20270104");
const QString kCrLf = QStringLiteral("\r\n");

// Checks finding nothing but for the finds given: a check of Texts[i] non-empty finds it.
TUnsettledChecks Finding(const std::vector<QString>& Texts)
{
    TUnsettledChecks c = otc::NoUnsettledRules();
    for (size_t i = 0; i < Texts.size() && i < std::size(c.Find); ++i)
        if (!Texts[i].isEmpty())
            c.Find[i] = [t = Texts[i]](const QString& Date, QString& Text) {
                Text = t + QLatin1Char(' ') + Date;
                return true;
            };
    return c;
}

// Check K answers Result with Text.
void Answer(TUnsettledChecks& C, int K, int Result, const QString& Text)
{
    C.Check[K] = [Result, Text](const QString&, QString& Out) {
        Out = Text;
        return Result;
    };
}

TEST(UnsettledChecks, EveryFindingIsListedOnALineOfItsOwn)
{
    struct Case {
        std::vector<QString> texts;
        int result;
        QString msg;
    };
    const QString a = QStringLiteral("未复核的交收"), b = QStringLiteral("未交收的划款");
    for (const Case& c : {Case{{}, 0, QString()}, Case{{QString(), a}, -1, kCrLf + a + QStringLiteral(" 20270104")},
                          Case{{a, QString(), QString(), QString(), b},
                               -1,
                               kCrLf + a + QStringLiteral(" 20270104") + kCrLf + b + QStringLiteral(" 20270104")}}) {
        QString msg = QStringLiteral("调用方原有的文字");
        EXPECT_EQ(otc::FindUnChkAndStl(kDate, msg, Finding(c.texts)), c.result);
        EXPECT_EQ(msg, c.msg);
    }
}

TEST(UnsettledChecks, TheFirstCheckBlocksTheSecondAsksOrBlocksTheThirdHasTheLastWord)
{
    const QString given = QStringLiteral("调用方原有的文字");
    struct Case {
        const char* what;
        int first, second, third;
        int result;
        QString msg;
    };
    const QString tail = QStringLiteral("请通知相关人员处理后再做此操作。");
    for (const Case& c :
         {Case{"the first finds what blocks", -2, 1, 0, -2, QStringLiteral("一") + kCrLf + tail},
          Case{"the first finds what may pass: it stops all the same", 1, 0, 0, 1, QStringLiteral("一") + kCrLf + tail},
          Case{"the second blocks", 0, -3, 0, -3, QStringLiteral("二")},
          Case{"the third answers", 0, 0, 4, 4, QStringLiteral("三")}, Case{"nothing found", 0, 0, 0, 0, given}}) {
        SCOPED_TRACE(c.what);
        TUnsettledChecks checks = otc::NoUnsettledRules();
        Answer(checks, 0, c.first, QStringLiteral("一"));
        Answer(checks, 1, c.second, QStringLiteral("二"));
        if (c.third)
            Answer(checks, 2, c.third, QStringLiteral("三"));
        QString msg = given;
        QStringList asked;
        if (c.first == 0 && c.second > 0)
            testing_support::AnswerBoxes(&asked, 1);
        EXPECT_EQ(otc::CheckUnSettled(kDate, msg, checks), c.result);
        EXPECT_EQ(msg, c.msg);
    }
}

// Something the user may accept is asked; yes goes on with an empty message, no stops.
TEST(UnsettledChecks, WhatTheUserMayAcceptIsAsked)
{
    TUnsettledChecks checks = otc::NoUnsettledRules();
    Answer(checks, 1, 1, QStringLiteral("基金TA申购未交收"));
    const QString question = QStringLiteral("还有以下业务尚未处理,继续自动交收吗？") + kCrLf +
                             QStringLiteral("基金TA申购未交收");

    QString msg = QStringLiteral("调用方原有的文字");
    QStringList asked;
    testing_support::AnswerBoxes(&asked, 1, nullptr, true);
    EXPECT_EQ(otc::CheckUnSettled(kDate, msg, checks), 0);
    EXPECT_TRUE(msg.isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("提示|"))) << asked[0].toStdString();

    int result = 0;
    const QStringList refused = testing_support::RefuseBoxesDuring(
        [&] { result = otc::CheckUnSettled(kDate, msg, checks); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(msg, QStringLiteral("还有以下业务尚未处理,请通知财务、清算人员交收后再做此操作。") + kCrLf +
                       QStringLiteral("基金TA申购未交收"));
    ASSERT_EQ(refused.size(), 1);
    // The box's labels, a line each: the question's two lines whatever their breaks.
    const auto flat = [](QString t) { return t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
    EXPECT_EQ(flat(refused[0]), flat(question));
}

// The plug-in's exports, loaded as an outside program loads them: with no rules supplied
// nothing is found, the find empties the message and the check leaves the caller's as it was.
TEST(UnsettledChecks, ThePlugInsExportsFindNothingAndKeepTheCallersMessage)
{
    void* lib = dlopen((QCoreApplication::applicationDirPath() + QStringLiteral("/libotcdesk.so")).toLocal8Bit().constData(),
                       RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Export = int (*)(const char16_t*, char16_t*, int);
    const auto find = reinterpret_cast<Export>(dlsym(lib, "FindUnChkAndStl"));
    const auto check = reinterpret_cast<Export>(dlsym(lib, "CheckUnSettled"));
    ASSERT_NE(find, nullptr);
    ASSERT_NE(check, nullptr);
    const std::u16string date = u"20270104";
    for (const std::u16string& given : {std::u16string(u"调用方原有的文字"), std::u16string()}) {
        char16_t msg[64] = {};
        std::copy(given.begin(), given.end(), msg);
        EXPECT_EQ(find(date.c_str(), msg, int(std::size(msg))), 0);
        EXPECT_EQ(std::u16string(msg), std::u16string());
        std::copy(given.begin(), given.end(), msg);
        msg[given.size()] = 0;
        EXPECT_EQ(check(date.c_str(), msg, int(std::size(msg))), 0);
        EXPECT_EQ(std::u16string(msg), given);
    }
    // Left loaded, as the calling program keeps it.
}

}  // namespace
