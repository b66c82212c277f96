/*
 * Splits and joins delimited lists, scrambles parameter text and writes the debug dump. Scrambling
 * stacks GBK, Base64, an exclusive or with a random key and a second Base64 behind a length word;
 * unscrambling takes the same layers off in reverse, so the two must change together. A dump entry
 * passes the enabled check, password masking and a byte limit, and the opened file is checked
 * before the entry is written.
 */
#include "framework/data/common/ovsdbutils.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kKeyBytes = 128;
constexpr int kKeyWords = kKeyBytes / 4;
constexpr int kBlockBytes = 128;

bool IsBlankOrSeparator(QChar c, QChar separator)
{
    return c == separator || c == u' ' || c == u'\r' || c == u'\n' || c == u'\t';
}

quint32 ReadWord(const char* p)
{
    // Put together byte by byte, so the stored form is little-endian on any machine and p needs no
    // alignment.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

void WriteWord(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// Word i of data combined by exclusive or with key word i mod 32; a short tail stays.
void CombineWithKey(QByteArray& data, const char* key)
{
    char* p = data.data();
    // Base64 text is padded to a multiple of 4, so the text ScrambleText passes in has no tail.
    const qsizetype words = data.size() / 4;
    for (qsizetype i = 0; i < words; ++i)
        WriteWord(p + 4 * i, ReadWord(p + 4 * i) ^ ReadWord(key + 4 * (i % kKeyWords)));
}

[[noreturn]] void Damaged()
{
    throw KwError(QStringLiteral("连接参数密文已损坏,无法解开!"));
}

[[noreturn]] void DumpFailed(const QString& path, int error)
{
    throw KwError(QStringLiteral("写调试文件%1失败: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace

void SplitText(const QString& text, QChar separator, QStringList& list)
{
    list.clear();
    for (const QString& piece : text.split(separator)) {
        // Only the ends of a piece are trimmed: with a comma, " a b ,, c" gives "a b" and "c".
        qsizetype b = 0, e = piece.size();
        while (b < e && IsBlankOrSeparator(piece[b], separator))
            ++b;
        while (e > b && IsBlankOrSeparator(piece[e - 1], separator))
            --e;
        if (e > b)
            list << piece.mid(b, e - b);
    }
}

QString JoinText(const QStringList& list, QChar separator)
{
    QString out;
    for (const QString& item : list)
        out += item + separator;
    return out;
}

QByteArray RandomText(int length)
{
    // A negative length counts as 0 and gives an empty array.
    QByteArray out(qMax(length, 0), Qt::Uninitialized);
    auto* rng = QRandomGenerator::global();
    for (char& c : out)
        c = char(rng->bounded(256));
    return out;
}

QString ScrambleText(const QString& text)
{
    const QByteArray key = RandomText(kKeyBytes);
    QByteArray combined = Base64Encode(GbkEncode(text));
    CombineWithKey(combined, key.constData());

    const QByteArray block = key + combined;
    QByteArray whole(4, Qt::Uninitialized);
    // The length word counts the key and the combined text, but neither itself nor the random
    // filler. For "abc" the text is 4 letters, the block 128 + 4 = 132 bytes and the whole 136, so
    // 120 random bytes fill it up to 256.
    WriteWord(whole.data(), quint32(block.size()));
    whole += block;
    if (const qsizetype rest = whole.size() % kBlockBytes)
        whole += RandomText(int(kBlockBytes - rest));
    return QString::fromLatin1(Base64Encode(whole));
}

QString UnscrambleText(const QString& text)
{
    const QByteArray whole = Base64Decode(text.toLatin1());
    if (whole.size() < 4)
        Damaged();
    // The length comes from the text itself, so it is held against both bounds before anything is
    // cut out: at least the key, at most what follows the length word. The filler behind the block
    // is ignored.
    const quint32 n = ReadWord(whole.constData());
    if (n < quint32(kKeyBytes) || n > quint32(whole.size() - 4))
        Damaged();
    const QByteArray key = whole.mid(4, kKeyBytes);
    QByteArray combined = whole.mid(4 + kKeyBytes, qsizetype(n) - kKeyBytes);
    CombineWithKey(combined, key.constData());
    return GbkDecode(Base64Decode(combined));
}

bool DebugDumpEnabled()
{
    using IsDebugFn = bool (*)();
    // The export's answer is final, a false one too; the environment is read only when there is no
    // such export.
    if (const auto isDebug = FindHostExportAs<IsDebugFn>("IsDebug"))
        return isDebug();
    return qgetenv("TARN_DEBUG") == "1";
}

QString DebugDumpFilePath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("dzq_debug.txt"));
}

QString MaskPasswords(const QString& text)
{
    // Group 1 is the name with its equals sign, group 2 the value: quoted, or an unquoted run that
    // ends at a blank, semicolon, ampersand, comma, quote or angle bracket. MaskPasswords relies
    // on these group numbers.
    static const QRegularExpression attribute(
        QStringLiteral(R"((\b\w*password[ \t]*=[ \t]*)("[^"]*"|'[^']*'|[^\s;&,<>"']*))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression element(QStringLiteral(R"((<(\w*password)(?:\s[^>]*)?>)([^<]*)(</\2\s*>))"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    static const QString stars = QStringLiteral("******");

    QString out;
    qsizetype last = 0;
    auto it = attribute.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString value = m.captured(2);
        const bool quoted = value.startsWith(u'"') || value.startsWith(u'\'');
        // The text between matches is copied unchanged and only group 2 is replaced:
        // Password="abc";User=x becomes Password="******";User=x. The stars have a fixed count, so
        // they do not tell how long the value was.
        out += QStringView(text).mid(last, m.capturedStart(2) - last);
        out += quoted ? value.front() + stars + value.front() : stars;
        last = m.capturedEnd(2);
    }
    out += QStringView(text).mid(last);

    // The second pass reads the result of the first, so its match positions refer to out and no
    // longer to text.
    QString masked;
    last = 0;
    it = element.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        masked += QStringView(out).mid(last, m.capturedStart(3) - last);
        masked += stars;
        last = m.capturedEnd(3);
    }
    masked += QStringView(out).mid(last);
    return masked;
}

void DebugDump(const QString& text)
{
    if (!DebugDumpEnabled())
        return;
    const QString path = DebugDumpFilePath();
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString head = QStringLiteral("\r\n=====================%1 %2=================\r\n")
                             .arg(locale.toString(now.date(), QLocale::ShortFormat),
                                  locale.toString(now.time(), QLocale::LongFormat));
    // Masking comes before the size cut, so the patterns see the values whole. The limit is in
    // bytes, hence the cut after encoding.
    QByteArray entry = GbkEncode(head + MaskPasswords(text));
    if (entry.size() > kDebugDumpMaxBytes)
        entry = GbkLeftBytes(entry, kDebugDumpMaxBytes);

    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW refuses a symbolic link in the file's place, and O_APPEND puts each write at the
    // current end, also after the file was emptied. The mode 0600 counts only when the file is
    // created here; an existing one is handled below.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        DumpFailed(path, errno);
    struct stat st { };
    // The checks go through the descriptor, not the path, so they concern the very file that is
    // written. Owner and type are settled before the mode or the content is touched. An error is
    // kept here instead of raised at once, so that close still runs.
    int error = 0;
    // The temporary folder is shared: never write into a file someone else made.
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
        error = EPERM;
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
        error = errno;
    else if (st.st_size + entry.size() > kDebugDumpMaxBytes && ::ftruncate(fd, 0) != 0)
        error = errno;
    // A write may take only part of the entry, so the loop goes on from done. An interrupted call
    // is repeated; a result of 0 becomes EIO, as the loop would otherwise never end.
    for (qsizetype done = 0; error == 0 && done < entry.size();) {
        const ssize_t n = ::write(fd, entry.constData() + done, size_t(entry.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += n;
    }
    ::close(fd);
    if (error)
        DumpFailed(path, error);
}
