/*
 * Keeps indexed icon lists in one shared object built on first use, and appends numbered lines to
 * a log file of the current day. The two parts share no state. Log lines take their number from an
 * atomic counter that starts again with each run of the program, and a failure to write ends in
 * the debug log instead of reaching the caller.
 */
#include "bank/frame/udatamd.h"

#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <atomic>
#include <memory>

namespace bank {
namespace {

// Numbers every line the library writes, across days and files.
std::atomic<int> errorLineCounter{0};

}  // namespace

TImageList::TImageList(int Width, int Height, QObject* Parent) : QObject(Parent), width_(Width), height_(Height) { }

int TImageList::Add(const QIcon& Icon)
{
    // The index handed out is the icon's position, so it holds until Clear, after which numbering
    // starts again at 0.
    icons_ << Icon;
    return int(icons_.size()) - 1;
}

QIcon TImageList::Icon(int Index) const
{
    return Index >= 0 && Index < icons_.size() ? icons_.at(Index) : QIcon();
}

TDataMD::TDataMD() : ImageList_16Px(new TImageList(16, 16, this)), ImageList_24Px(new TImageList(24, 24, this))
{
    setObjectName(QStringLiteral("DataMD"));
    ImageList_16Px->setObjectName(QStringLiteral("ImageList_16Px"));
    ImageList_24Px->setObjectName(QStringLiteral("ImageList_24Px"));
}

TDataMD& DataMD()
{
    static const std::unique_ptr<TDataMD> instance = std::make_unique<TDataMD>();
    return *instance;
}

void WriteTradeErrorLog(const QString& First, const QString& Second, const QString& Third)
{
    // The increment and the read are one atomic step, so two threads logging at once get different
    // numbers. Padding gives at least four digits: 7 becomes "0007", while 12345 keeps all five.
    const int number = ++errorLineCounter;
    // The file name and the line's time both come from this one reading, so a line written around
    // midnight cannot carry a time of one day in the file of another.
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = ProgramDir() + QStringLiteral("/TradeLogs");
    const QString path = folder + QStringLiteral("/ErrorLog-") + now.toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".log");
    // The texts go as they stand; only the counter is formatted.
    const QString line = QStringLiteral("Q ") + QString::number(number).rightJustified(4, QLatin1Char('0')) +
                         now.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(':') + First + QLatin1Char(' ') + Second +
                         QLatin1Char(' ') + Third + QStringLiteral("\r\n");
    try {
        QFile file(path);
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            WriteDebugLog(QStringLiteral("[新版交易]写交易错误日志失败(") + path + QStringLiteral("):") +
                          file.errorString() + QStringLiteral(" ") + line.trimmed());
            return;
        }
        const QByteArray bytes = line.toUtf8();
        if (file.write(bytes) != bytes.size())
            WriteDebugLog(QStringLiteral("[新版交易]写交易错误日志失败(") + path + QStringLiteral("):") +
                          file.errorString() + QStringLiteral(" ") + line.trimmed());
    } catch (...) {
        // The error path of the region handling calls this: nothing may escape from here.
    }
}

}  // namespace bank
