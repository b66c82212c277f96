#include "backoffice/core/journal.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {
constexpr size_t kKeptEntries = 20000;
constexpr qsizetype kShownChars = 4000;
}  // namespace

Journal::Journal() = default;

bool Journal::setFile(const QString& path)
{
    std::lock_guard lock(mutex_);
    if (file_.isOpen())
        file_.close();
    // Requests name users and accounts: the journal is private from its creation on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    return file_.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle);
}

void Journal::setEcho(bool on)
{
    std::lock_guard lock(mutex_);
    echo_ = on;
}

bool Journal::IsSecretName(QStringView name)
{
    static const char* const words[] = {"pass", "pwd", "secret", "token"};
    for (const char* w : words)
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// Values of secret tags become "***"; other values may be tag text themselves and are masked
// the same way.
QString MaskTags(QStringView text, int depth)
{
    static const QRegularExpression tag(QStringLiteral("<([^<>/\\s]+)>(.*?)</\\1>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool secret = Journal::IsSecretName(m.capturedView(1));
        if (!secret && depth > 16)
            continue;
        out += text.mid(pos, m.capturedStart(2) - pos);
        out += secret ? QStringLiteral("***") : MaskTags(m.capturedView(2), depth + 1);
        pos = m.capturedEnd(2);
    }
    out += text.mid(pos);
    return out;
}

}  // namespace

QString Journal::MaskSecrets(const QString& text)
{
    const QString out = MaskTags(text, 0);
    // name=value pairs (filters, conditions) are masked the same way.
    static const QRegularExpression pair(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)=([^\\s,;&\\x01]*)"));
    QString result;
    qsizetype pos = 0;
    auto pit = pair.globalMatch(out);
    while (pit.hasNext()) {
        const QRegularExpressionMatch m = pit.next();
        if (!IsSecretName(m.capturedView(1)))
            continue;
        result += QStringView(out).mid(pos, m.capturedStart(2) - pos);
        result += QLatin1String("***");
        pos = m.capturedEnd(2);
    }
    result += QStringView(out).mid(pos);
    return result;
}

QString Journal::Describe(const QByteArray& bufferType, const QByteArray& data)
{
    if (bufferType == "STRING") {
        QString t = MaskSecrets(GbkDecode(data));
        if (t.size() > kShownChars)
            t = t.left(kShownChars) + QStringLiteral("...");
        return t;
    }
    if (data.isEmpty())
        return {};
    // A packed record shows its fields and first rows; secret fields are masked.
    TBiz2Unpacker record;
    record.Open(data);
    if (record.GetDatasetCount() == 0)
        return QStringLiteral("<%1 bytes>").arg(data.size());
    QString out;
    for (int d = 0; d < record.GetDatasetCount() && out.size() < kShownChars; ++d) {
        record.SelectDataset(d);
        out += QLatin1Char('[') + record.GetDatasetName() + QLatin1Char(']');
        for (int row = 0; !record.IsEOF() && row < 20 && out.size() < kShownChars; ++row, record.Next()) {
            out += QLatin1Char('{');
            for (int f = 0; f < record.GetFieldCount(); ++f) {
                TBizField* field = record.FindField(f);
                const QString name = field->GetName();
                out += (f ? QStringLiteral(",") : QString()) + name + QLatin1Char('=') +
                       (IsSecretName(name) ? QStringLiteral("***") : field->AsString());
            }
            out += QLatin1Char('}');
        }
    }
    if (out.size() > kShownChars)
        out = out.left(kShownChars) + QStringLiteral("...");
    return out;
}

QString Journal::Line(const JournalEntry& e, bool withRequest)
{
    QString line = QStringLiteral("%1 conn=%2 user=%3 svc=%4 %5 %6B %7 %8us")
                       .arg(e.time.toString(Qt::ISODateWithMs))
                       .arg(e.connectionId)
                       .arg(e.user.isEmpty() ? QStringLiteral("-") : e.user, e.service,
                            e.bufferType.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(e.bufferType))
                       .arg(e.requestBytes)
                       .arg(e.outcome)
                       .arg(e.micros);
    if (withRequest && !e.request.isEmpty()) {
        QString r = e.request;
        r.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
        line += QLatin1Char(' ') + r;
    }
    return line;
}

void Journal::record(JournalEntry entry)
{
    std::lock_guard lock(mutex_);
    if (echo_)
        std::fprintf(stderr, "%s\n", Line(entry, false).toUtf8().constData());
    if (file_.isOpen()) {
        file_.write(Line(entry, true).toUtf8() + '\n');
        file_.flush();
    }
    entries_.push_back(std::move(entry));
    if (entries_.size() > kKeptEntries)
        entries_.pop_front();
}

QList<JournalEntry> Journal::entries() const
{
    std::lock_guard lock(mutex_);
    return QList<JournalEntry>(entries_.begin(), entries_.end());
}

void Journal::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}
