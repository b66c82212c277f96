// The stand-in fund-transfer library: each accepted command is one JSON line of the day's
// journal below the program folder; config/cashwire.ini names the commands it refuses.
#include "platform/cashwire/cashwire.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#define CASHWIRE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QString Text(const char* s)
{
    return s ? GbkDecode(QByteArrayView(s, qsizetype(std::strlen(s)))) : QString();
}

void PutError(char* ErrMsg, int ErrSize, const QString& Text)
{
    if (!ErrMsg || ErrSize <= 0)
        return;
    const QByteArray bytes = GbkLeftBytes(GbkEncode(Text), ErrSize - 1);
    std::memcpy(ErrMsg, bytes.constData(), size_t(bytes.size()));
    ErrMsg[bytes.size()] = '\0';
}

bool Listed(const QString& List, const QString& Value)
{
    if (Value.isEmpty())
        return false;
    for (const QString& item : List.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (item.trimmed() == Value)
            return true;
    return false;
}

// Appends one line under an exclusive lock so that two senders never interleave.
bool AppendLine(const QString& Path, const QByteArray& Line)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::flock(fd, LOCK_EX);
    qsizetype done = 0;
    while (done < Line.size()) {
        const ssize_t n = ::write(fd, Line.constData() + done, size_t(Line.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return done == Line.size();
}

}  // namespace

namespace cashwire {

QString JournalFile(const QDate& Day)
{
    return ProgramDir() + QStringLiteral("/CashWire/") + Day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".jsonl");
}

}  // namespace cashwire

CASHWIRE_EXPORT int SendTransferCmd(const TCmdInfo* Cmd, char* ErrMsg, int ErrSize)
{
    if (!Cmd) {
        PutError(ErrMsg, ErrSize, QStringLiteral("划款指令为空"));
        return -1;
    }
    const IniFile rules(ProgramFile(QStringLiteral("config\\cashwire.ini")));
    const QString original = Text(Cmd->T280[(336 - 280) / 4]), flag = Text(Cmd->T12[0]);
    if (Listed(rules.readString(QStringLiteral("Refuse"), QStringLiteral("OriginalNo")), original) ||
        Listed(rules.readString(QStringLiteral("Refuse"), QStringLiteral("BusinFlag")), flag)) {
        PutError(
            ErrMsg, ErrSize,
            rules.readString(QStringLiteral("Refuse"), QStringLiteral("Message"), QStringLiteral("资金划拨系统拒绝该指令")));
        return -1;
    }
    QJsonObject line;
    for (int i = 0; i < cashwire::kTextCount; ++i) {
        const int offset = cashwire::TextOffsets()[i];
        line.insert(QString::number(offset), Text(*cashwire::TextSlot(*Cmd, offset)));
    }
    line.insert(QStringLiteral("8"), Cmd->I8);
    for (int i = 0; i < cashwire::kNumberCount; ++i) {
        const int offset = cashwire::NumberOffsets()[i];
        line.insert(QString::number(offset), *cashwire::NumberSlot(*Cmd, offset));
    }
    const QString file = cashwire::JournalFile(QDate::currentDate());
    if (!QDir().mkpath(QFileInfo(file).path()) ||
        !AppendLine(file, QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n')) {
        PutError(ErrMsg, ErrSize, QStringLiteral("资金划拨日志无法写入：") + file);
        return -1;
    }
    return 0;
}
