// The fund-transfer command record, its defaults and rules, and its trip through the
// stand-in library: the record's real bytes through the binding and the library into the
// journal, refusals by its rules, a missing library. The host log beside it.
#include "orders/posttrade/cashtransfer.h"
#include "orders/posttrade/cmdinfo.h"
#include "orders/posttrade/hostlog.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "testing/testing.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace orders;

namespace {

// Fields are addressed by their offset in the record, with separate accessors for texts, numbers
// and the direction. Values are set first so that SetDefaults is seen to overwrite a used record:
// the text at 124 and the number at 376 go back to empty and 0, not just the fields that have a
// default of their own.
TEST(CmdInfoRecord, DefaultsAndFieldRules)
{
    TCmdInfoRecord cmd;
    cmd.SetText(124, QStringLiteral("国债"));
    cmd.SetNumber(376, 5);
    cmd.SetDirection(1);
    cmd.SetDefaults();
    EXPECT_EQ(cmd.Text(0), QStringLiteral("000000"));
    EXPECT_EQ(cmd.Text(4), QStringLiteral("0"));
    EXPECT_EQ(cmd.Direction(), 0);
    EXPECT_EQ(cmd.Text(280), QStringLiteral("CNY"));
    EXPECT_EQ(cmd.Text(124), QString());
    EXPECT_EQ(cmd.Number(376), 0);
    // An empty currency replaces the default.
    cmd.SetText(280, QString());
    EXPECT_EQ(cmd.Text(280), QString());
    // Offsets that are no field of that kind.
    EXPECT_THROW(cmd.Text(8), KwError);
    // 144 is a number field and 280 a text field, so each is refused by the accessor of the other
    // kind. A wrong offset throws instead of touching neighbouring bytes, and that holds for
    // writing as well as reading.
    EXPECT_THROW(cmd.Text(144), KwError);
    EXPECT_THROW(cmd.Number(280), KwError);
    EXPECT_THROW(cmd.SetText(464, QString()), KwError);

    // Only "1" gives 1. Everything else tried here, the empty text included, falls to -1, so there
    // is no third result for bad input.
    const std::pair<const char*, int> directions[] = {{"1", 1}, {"2", -1}, {"", -1}, {"x", -1}};
    for (const auto& [text, value] : directions)
        EXPECT_EQ(CashDirectionOf(QString::fromLatin1(text)), value) << text;

    // The kind is "2" only when the settle code is "2" and the stock code is "1" or "3". Stock
    // code "1" under settle code "1" stays "1", so both codes have to be looked at.
    struct Case {
        const char *settle, *stock, *kind;
    } kinds[] = {{"2", "1", "2"}, {"2", "3", "2"}, {"2", "2", "1"}, {"2", "", "1"}, {"1", "1", "1"}, {"3", "3", "1"}};
    for (const Case& c : kinds)
        EXPECT_EQ(StockSettleKindOf(QString::fromLatin1(c.settle), QString::fromLatin1(c.stock)),
                  QString::fromLatin1(c.kind))
            << c.settle << "/" << c.stock;
}

QString BuildLibrary()
{
    return QFileInfo(ExecutableFilePath()).path() + QStringLiteral("/libcashwire.so");
}

// Reads today's journal, one JSON object per line. A file that cannot be opened gives an empty
// list, so a caller checks the size before taking a line. The last line ends in a line break,
// which leaves an empty piece after the split that must be skipped.
QList<QJsonObject> Journal(const testing_support::ScopedProgramDir& dir)
{
    QList<QJsonObject> lines;
    QFile f(dir.file(QStringLiteral("CashWire/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                     QStringLiteral(".jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

TEST(CmdInfoRecord, SentThroughTheStandInIntoItsJournal)
{
    // The journal and the rules file are both looked up under this directory, so each run starts
    // with no journal and no rules.
    testing_support::ScopedProgramDir dir;
    TCmdInfoRecord cmd;
    cmd.SetText(4, QStringLiteral("964202"));
    cmd.SetDirection(-1);
    cmd.SetText(12, QStringLiteral("40101"));
    cmd.SetText(288, QStringLiteral("东江银行股份有限公司"));
    cmd.SetText(336, QStringLiteral("4102"));
    cmd.SetText(356, QStringLiteral("稳健增长 买入 1000"));
    cmd.SetText(460, QStringLiteral("末"));
    cmd.SetNumber(144, 1000);
    cmd.SetNumber(272, 100.6);
    cmd.SetNumber(376, 0.25);
    QString error;

    // Neither loaded nor beside the program.
    if (!::dlopen("libcashwire.so", RTLD_NOW | RTLD_NOLOAD)) {
        // RTLD_NOLOAD only asks whether the library is already in the process. It is never closed
        // once loaded below, so on a repeated run in the same process this part is skipped,
        // because the missing-library error could no longer occur.
        try {
            SendTransferCmd(cmd, error);
            ADD_FAILURE() << "sent without a library";
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("未找到文件libcashwire.so"));
        }
    }
    // Loaded by its full path and kept open on purpose: the sends below rely on the library
    // already being in the process, since it does not lie in the scoped program directory.
    ASSERT_TRUE(::dlopen(QFile::encodeName(BuildLibrary()).constData(), RTLD_NOW)) << dlerror();

    EXPECT_EQ(SendTransferCmd(cmd, error), 0);
    EXPECT_EQ(error, QString());
    const QList<QJsonObject> lines = Journal(dir);
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject& line = lines.first();
    // The keys are the field offsets written as text, 98 in all. Offsets 0 and 280 were not set in
    // this test, so their values show that a new record carries its defaults without a call to
    // SetDefaults.
    EXPECT_EQ(line.size(), 79 + 1 + 18);
    EXPECT_EQ(line.value(QStringLiteral("0")).toString(), QStringLiteral("000000"));
    EXPECT_EQ(line.value(QStringLiteral("4")).toString(), QStringLiteral("964202"));
    EXPECT_EQ(line.value(QStringLiteral("8")).toInt(), -1);
    EXPECT_EQ(line.value(QStringLiteral("280")).toString(), QStringLiteral("CNY"));
    EXPECT_EQ(line.value(QStringLiteral("288")).toString(), QStringLiteral("东江银行股份有限公司"));
    EXPECT_EQ(line.value(QStringLiteral("356")).toString(), QStringLiteral("稳健增长 买入 1000"));
    EXPECT_EQ(line.value(QStringLiteral("460")).toString(), QStringLiteral("末"));
    EXPECT_EQ(line.value(QStringLiteral("124")).toString(), QString());
    EXPECT_EQ(line.value(QStringLiteral("144")).toDouble(), 1000);
    EXPECT_EQ(line.value(QStringLiteral("272")).toDouble(), 100.6);
    EXPECT_EQ(line.value(QStringLiteral("376")).toDouble(), 0.25);
    const QFileInfo journal(dir.file(QStringLiteral("CashWire/") +
                                     QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".jsonl")));
    // The mask keeps only the group and other bits, and none may be set: the journal is for its
    // owner alone.
    EXPECT_EQ(journal.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The rules refuse by original number or by business flag, with their message.
    dir.writeFile(QStringLiteral("config/cashwire.ini"),
                  QStringLiteral("[Refuse]\r\nOriginalNo=4101, 4102\r\nBusinFlag=40227\r\nMessage=账户已冻结\r\n").toUtf8());
    // Field 336 still holds 4102, the second entry of "4101, 4102", so the blank after the comma
    // must not count. The rules file was written after the first send, so the rules take effect
    // without loading the library again.
    EXPECT_EQ(SendTransferCmd(cmd, error), -1);
    EXPECT_EQ(error, QStringLiteral("账户已冻结"));
    // 41020 begins with 4102 but is another number. With flag 40227 the business flag alone
    // refuses; the send with 40224 further down then passes, which proves that numbers are
    // compared whole.
    cmd.SetText(336, QStringLiteral("41020"));
    cmd.SetText(12, QStringLiteral("40227"));
    EXPECT_EQ(SendTransferCmd(cmd, error), -1);
    cmd.SetText(12, QStringLiteral("40224"));
    EXPECT_EQ(SendTransferCmd(cmd, error), 0) << error.toStdString();
    // Of the four sends that reached the library, the first and the last were accepted, hence two
    // lines.
    EXPECT_EQ(Journal(dir).size(), 2) << "refusals leave no line";
}

// The pure name rules come first, then the real files. A settings file takes the program's name
// with .ini in place of .exe, or added when there is no extension. ClearHost reads
// KwServerInfo.ini instead, yet its log keeps the program's own name.
TEST(HostLog, SettingsFileLevelAndLines)
{
    EXPECT_EQ(LogSettingsFileFor(QStringLiteral("/opt/tarn/tarnclient"), QStringLiteral("/opt/tarn")),
              QStringLiteral("/opt/tarn/tarnclient.ini"));
    EXPECT_EQ(LogSettingsFileFor(QStringLiteral("/opt/tarn/querydesk.exe"), QStringLiteral("/opt/tarn")),
              QStringLiteral("/opt/tarn/querydesk.ini"));
    EXPECT_EQ(LogSettingsFileFor(QStringLiteral("/opt/tarn/ClearHost.exe"), QStringLiteral("/opt/tarn")),
              QStringLiteral("/opt/tarn/KwServerInfo.ini"));
    EXPECT_EQ(LogFileNameFor(QStringLiteral("/opt/tarn/ClearHost.exe"), QStringLiteral("/opt/tarn")),
              QStringLiteral("/opt/tarn/ClearHost.log"));

    // Through the program's own files: no settings, level 0; the level read at each call.
    testing_support::ScopedProgramDir dir;
    const QString name = QFileInfo(ExecutableFilePath()).fileName();
    const QString log = dir.file(name + QStringLiteral(".log"));
    // Without settings the level is 0, so a line of level 3 is dropped and the log file is not
    // even created.
    WriteLogAtLevel(3, QStringLiteral("KwSyncBar Enter"));
    EXPECT_FALSE(QFileInfo::exists(log));
    dir.writeFile(name + QStringLiteral(".ini"), "[Custom]\r\nLogLevel=2\r\n");
    WriteLogAtLevel(3, QStringLiteral("KwSyncBar Enter"));
    EXPECT_FALSE(QFileInfo::exists(log));
    dir.writeFile(name + QStringLiteral(".ini"), "[Custom]\r\nLogLevel=3\r\n");
    WriteLogAtLevel(3, QStringLiteral("KwSyncBar Enter"));
    WriteLogAtLevel(3, QStringLiteral("KwSyncBar Leave"));
    // A line is written when its level is not above the setting: 3 passes at LogLevel=3, while 4
    // is dropped. That leaves two lines in the file.
    WriteLogAtLevel(4, QStringLiteral("细节"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = GbkDecode(f.readAll()).split(QStringLiteral("\r\n"));
    // Each line ends with CR LF, so two lines split into three pieces and the last one is empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("  KwSyncBar Enter")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("  KwSyncBar Leave")));
    EXPECT_EQ(lines.at(2), QString());
    // The first 19 characters are the time stamp, as in "2026-12-30 10:00:00"; two blanks stand
    // before the text.
    EXPECT_TRUE(QDateTime::fromString(lines.at(0).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
}

}  // namespace
