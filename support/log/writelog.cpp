#include "support/log/writelog.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// "#,##0.0000"
QByteArray groupedSeconds(double seconds)
{
    QByteArray fixed = QByteArray::number(seconds, 'f', 4);
    const int point = fixed.indexOf('.');
    const int firstDigit = fixed.startsWith('-') ? 1 : 0;
    for (int pos = point - 3; pos > firstDigit; pos -= 3)
        fixed.insert(pos, ',');
    return fixed;
}

QByteArray prefix(const QTime& time, double seconds, qint64 thread)
{
    return time.toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1() + " (" + groupedSeconds(seconds) +
           "s)(Thread:" + QByteArray::number(thread) + "): ";
}

}  // namespace

TWriteLogThread::TWriteLogThread(const QString& fileName)
{
    threshold_ = ReadThreshold();
    QString path = NormalizeWindowsPath(fileName);
    if (QFileInfo(path).isRelative())
        path = ProgramDir() + QStringLiteral("/log/") + path;
    fileName_ = QDir::cleanPath(path);
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    start_ = std::chrono::steady_clock::now();
    queue_.Start([this](Item& item) { handle(item); },
                 {.started = [this] { open(); }, .idle = [this] { file_.flush(); }, .stopped = [this] { file_.close(); }});
}

void TWriteLogThread::open()
{
    file_.setFileName(fileName_);
    file_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void TWriteLogThread::Reopen()
{
    file_.close();
    open();
}

void TWriteLogThread::StopWriting()
{
    queue_.Stop();
}

TWriteLogThread::~TWriteLogThread()
{
    queue_.Stop();
}

int TWriteLogThread::ReadThreshold()
{
    const QString ini = ProgramFile(QStringLiteral("debugcfg\\DefaultDebug.ini"));
    if (!QFileInfo::exists(ini))
        return 0;
    return IniFile(ini).readInteger(QStringLiteral("debug"), QStringLiteral("level"), 0);
}

int TWriteLogThread::GetLogLevel() const
{
    return threshold_;
}

QByteArray TWriteLogThread::FormatLine(const QTime& time, double seconds, qint64 thread, const QByteArray& text)
{
    return prefix(time, seconds, thread) + text + "\r\n";
}

QByteArray TWriteLogThread::FormatData(const QTime& time, double seconds, qint64 thread, const QString& text,
                                       const QByteArray& data)
{
    const QByteArray head = GbkEncode(text) + "(len=" + QByteArray::number(data.size()) + ")";
    QByteArray chars = data;
    chars.replace('\0', '.');
    QByteArray hex;
    hex.reserve(data.size() * 3);
    for (char c : data)
        hex += QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper() + ' ';
    return FormatLine(time, seconds, thread, head + chars) + FormatLine(time, seconds, thread, head + hex);
}

void TWriteLogThread::WriteLog(int level, const QString& text)
{
    if (level > GetLogLevel())
        return;
    Item item;
    item.level = level;
    item.text = text;
    queue(std::move(item));
}

void TWriteLogThread::WriteLogData(int level, const QString& text, const QByteArray& data)
{
    if (level > GetLogLevel())
        return;
    Item item;
    item.level = level;
    item.text = text;
    item.data = data;
    item.hasData = true;
    queue(std::move(item));
}

void TWriteLogThread::queue(Item item)
{
    item.thread = ::syscall(SYS_gettid);
    item.time = QTime::currentTime();
    item.counter = std::chrono::steady_clock::now();
    queue_.Push(std::move(item));
}

void TWriteLogThread::Flush()
{
    queue_.Flush();
}

void TWriteLogThread::WriteItem(const Item& item)
{
    const double seconds = std::chrono::duration<double>(item.counter - start_).count();
    const QByteArray bytes = item.hasData && !item.data.isEmpty()
                                 ? FormatData(item.time, seconds, item.thread, item.text, item.data)
                                 : FormatLine(item.time, seconds, item.thread, GbkEncode(item.text));
    if (!file_.isOpen())
        throw std::runtime_error(
            (QStringLiteral("创建日志文件失败:") + fileName_ + QStringLiteral("！") + file_.errorString()).toStdString());
    if (file_.write(bytes) != bytes.size())
        throw std::runtime_error(file_.errorString().toStdString());
}

void TWriteLogThread::handle(Item& item)
{
    try {
        WriteItem(item);
    } catch (const std::exception& e) {
        WriteFailed(item, QString::fromUtf8(e.what()));
    }
}

void TWriteLogThread::WriteFailed(const Item& item, const QString& error)
{
    static const QString failure = QStringLiteral("写日志线程报错了!");
    // A failing report is not reported again, or a broken file would keep the writer spinning.
    if (item.text.startsWith(failure))
        return;
    Item report;
    report.text = failure + error;
    report.thread = ::syscall(SYS_gettid);
    report.time = QTime::currentTime();
    report.counter = std::chrono::steady_clock::now();
    queue_.Push(std::move(report));
}
