// The trade error log: numbered lines in the day's file beside the program, texts as they stand,
// and a file that cannot be written costing the caller nothing.
#include "bank/frame/udatamd.h"

#include "testing/testing.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using bank::WriteTradeErrorLog;

// Builds the path of the current day's log below the temporary program folder, where the tests
// read what the logger wrote or check that nothing was written.
QString TodaysLog(const testing_support::ScopedProgramDir& dir)
{
    return dir.file(QStringLiteral("TradeLogs/ErrorLog-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                    QStringLiteral(".log"));
}

TEST(TradeErrorLog, LinesAreNumberedAndKeepTheirTexts)
{
    // Must exist before the first write, since the log's place follows the program folder.
    testing_support::ScopedProgramDir dir;
    // The text holds %, %s and %1, which would be changed if it were used as a format string or
    // passed through QString::arg.
    WriteTradeErrorLog(QStringLiteral("TfrmBaseSplitForm"), QStringLiteral("FreeAllSplitArea"),
                       QStringLiteral("区域已释放 100% %s %1"));
    WriteTradeErrorLog(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    QFile file(TodaysLog(dir));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line ends in CRLF, so the split leaves an empty last piece; skipping it gives 2 parts
    // for 2 writes.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Counter and time stand together without a space. In "Q 000112:30:45:" the pattern gives back
    // two digits for the hour, so the counter is 0001 and the hour 12.
    const QRegularExpression layout(QStringLiteral("^Q (\\d{4,})\\d\\d:\\d\\d:\\d\\d:(.*)$"));
    const QRegularExpressionMatch first = layout.match(lines[0]), second = layout.match(lines[1]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    ASSERT_TRUE(second.hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(first.captured(2), QStringLiteral("TfrmBaseSplitForm FreeAllSplitArea 区域已释放 100% %s %1"));
    EXPECT_EQ(second.captured(2), QStringLiteral("A B C"));
    // Compared with the line before and not with a fixed number, as earlier writes in the same
    // process also advance the counter.
    EXPECT_EQ(second.captured(1).toInt(), first.captured(1).toInt() + 1) << "one counter for the library";
}

TEST(TradeErrorLog, AFolderThatCannotBeMadeRaisesNothing)
{
    testing_support::ScopedProgramDir dir;
    // A plain file of that name keeps the folder from being created.
    dir.writeFile(QStringLiteral("TradeLogs"), "a file where the folder should be");
    EXPECT_NO_THROW(
        WriteTradeErrorLog(QStringLiteral("TfrmBaseSplitForm"), QStringLiteral("FreeAllSplitArea"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(TodaysLog(dir)));
}

}  // namespace
