/*
 * Turns one dataset row into a filled word-processor document. FillDotTemplateFromDataSet copies
 * and decodes the companion file, and ReadDotItems makes a list of marks and values from it.
 * FillDotTemplate then applies that list, in order, to a temporary copy of the template and saves
 * the copy as the output, so the template itself is only read. The first mark that does not match
 * ends the fill before anything is saved. Failures are reported as false with a text in Message,
 * and a KwError caught on the way becomes such a text.
 */
#include "framework/ui/forms/dottemplate.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/worddocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orders {

namespace {

// Removes the temporary copies on every way out.
struct TTempFiles {
    QStringList Files;
    ~TTempFiles()
    {
        for (const QString& f : Files)
            QFile::remove(f);
    }
};

QString MissingMark(const TDotItem& Item)
{
    // Name "B1" with index 2 gives "[B1|2]标签不存在!".
    return QLatin1Char('[') + Item.Name + QLatin1Char('|') + QString::number(Item.Index) + QStringLiteral("]标签不存在!");
}

// A ".dot" template is used as the ".dotx" beside it when there is one.
QString TemplateFile(const QString& Template)
{
    // "a.dot" becomes "a.dotx" only when that file exists; a name already ending in ".dotx" does
    // not match and is used as it is.
    if (Template.endsWith(QLatin1String(".dot"), Qt::CaseInsensitive)) {
        const QString x = Template + QLatin1Char('x');
        if (QFileInfo::exists(x))
            return x;
    }
    return Template;
}

}  // namespace

TDotItemKind DotItemKind(const QString& Text)
{
    // Blanks are dropped but case counts: "dittext" gives ditNone.
    const QString t = Text.trimmed();
    if (t == QLatin1String("ditText"))
        return ditText;
    if (t == QLatin1String("ditShape"))
        return ditShape;
    if (t == QLatin1String("ditCellRow"))
        return ditCellRow;
    if (t == QLatin1String("ditTableRow"))
        return ditTableRow;
    return ditNone;
}

TDotItemArray ReadDotItems(const QString& CompanionText, TKwDataSet& DataSet)
{
    TDotItemArray items;
    // A field the dataset lacks gives an empty text, not an error.
    const auto valueOf = [&DataSet](const QString& Field) {
        TKwField* f = DataSet.FindField(Field.trimmed());
        return f ? f->AsString() : QString();
    };
    // Older files: "bookmark=field" lines, before any section (read up to the first one only).
    const QStringView all(CompanionText);
    // The bound includes the size so that empty text still ends cleanly: its one empty line is
    // skipped, and from then lies past the end. A last line without a line break is read too.
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = all.size();
        const QStringView line = all.mid(from, end - from).trimmed();
        from = end + 1;
        if (line.startsWith(QLatin1Char('[')))
            break;
        // A line needs a name before the sign, so "=x" is skipped. "B1 = code" gives mark "B1" and
        // the value of field "code".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || eq <= 0)
            continue;
        // Unlike a section, a line whose field is missing or empty still makes an item, so its
        // bookmark is filled with empty text.
        items << TDotItem{line.left(eq).trimmed().toString(), 0, ditText, valueOf(line.mid(eq + 1).toString())};
    }
    IniFile ini;
    ini.parse(CompanionText);
    for (const QString& section : ini.sections()) {
        if (section.trimmed().isEmpty())
            continue;
        const QString name = ini.readString(section, QStringLiteral("name"));
        const QString index = ini.readString(section, QStringLiteral("index")).trimmed();
        const QString kind = ini.readString(section, QStringLiteral("dit"));
        const QString value = valueOf(section);
        // An empty field value counts as incomplete as well. The blank item keeps the section's
        // place in the list, and FillDotTemplate passes over it, leaving the mark as the template
        // has it.
        if (name.isEmpty() || index.isEmpty() || kind.trimmed().isEmpty() || value.isEmpty()) {
            items << TDotItem{};
            continue;
        }
        bool whole = false;
        // "2x" fails to convert and "0" is not positive, so both become -1. Index 0 has to stay
        // reserved for the older lines, which are placed without a position check.
        const int position = index.toInt(&whole);
        // Positions count from 1: any other index matches no mark.
        items << TDotItem{name, whole && position > 0 ? position : -1, DotItemKind(kind), value};
    }
    return items;
}

QString CopyToDotTemp(const QString& File)
{
    const QString folder = ProgramDir() + QStringLiteral("/TMP");
    if (!QDir().mkpath(folder))
        return QString();
    const QString copy = folder + QLatin1Char('/') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")) +
                         QStringLiteral("_DotToWord_") + QFileInfo(File).fileName();
    // Copied by the kernel between two descriptors: a ticket's fill is a few files this size, and
    // buffered reads and writes through QFile cost about as much as the copy itself.
    const int in = ::open(QFile::encodeName(File).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return QString();
    // The input is closed on each way out from here. The output is closed by hand instead, because
    // the result of that close decides whether the copy counts.
    struct TClose {
        int fd;
        ~TClose() { ::close(fd); }
    } closeIn{in};
    struct stat info { };
    // Folders, pipes and devices are refused: the loop below relies on a size that only a regular
    // file gives.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode))
        return QString();
    const QByteArray target = QFile::encodeName(copy);
    // O_EXCL makes the open fail with EEXIST instead of writing into a file already there; only
    // then is the old one unlinked and the open tried once more.
    int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // An older file of that name is replaced.
    if (out < 0 && errno == EEXIST && ::unlink(target.constData()) == 0)
        out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0)
        return QString();
    bool ok = true;
    off_t left = info.st_size;
    bool kernel = true;
    char buffer[64 * 1024];
    while (ok && left > 0) {
        ssize_t n = -1;
        if (kernel) {
            // The null offsets make the call use and advance the descriptors' own positions, so a
            // later switch to read and write goes on from the right place. It may copy less than
            // asked, hence the loop.
            n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
            // Not between these file systems: copied through a buffer from where it stopped.
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
        } else {
            n = ::read(in, buffer, sizeof buffer);
            // write may take only part of the block, so the rest is offered again from where it
            // stopped.
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buffer + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    // A fixed errno keeps the EINTR test below from taking this failure for an
                    // interrupted call, which would go on with the next block and lose this one.
                    errno = EIO;
                    n = -1;
                    break;
                }
                done += w;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A file that shrank while copied ends where it ends now.
        if (n == 0)
            break;
        ok = n > 0;
        left -= n;
    }
    // close stands first so that it runs even after a failed copy; it can also report a write
    // error that came late.
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(target.constData());
        return QString();
    }
    return copy;
}

bool FillDotTemplate(const QString& Template, const QString& Output, const TDotItemArray& Items, QString& Message,
                     bool Overwrite)
{
    Message.clear();
    const QString source = TemplateFile(Template);
    if (!QFileInfo::exists(source)) {
        Message = QStringLiteral("模版文件(") + Template + QStringLiteral(")不存在!");
        return false;
    }
    const QString outFolder = QFileInfo(Output).absolutePath();
    if (!QDir().mkpath(outFolder)) {
        Message = QStringLiteral("文件生成异常Exception.Msg=") + QStringLiteral("无法创建目录") + outFolder;
        return false;
    }
    // Checked before the template is copied, so a refused overwrite costs no temporary file.
    if (QFileInfo::exists(Output) && !Overwrite) {
        Message = QStringLiteral("传真文件(") + Output + QStringLiteral(")已经存在!");
        return false;
    }
    // Declared outside the try block, so the document is destroyed before its file is removed,
    // also when a mark is missing and the function returns early.
    TTempFiles temps;
    try {
        const QString copy = CopyToDotTemp(source);
        if (copy.isEmpty())
            throw KwError(QStringLiteral("无法复制模版文件") + source);
        temps.Files << copy;
        TWordDocument doc;
        doc.Open(copy);
        // Counting the tables walks the whole body: counted again only after an item that may
        // add one (a cell's rows, a picture); texts and table rows add none.
        int tables = -1;
        for (const TDotItem& item : Items) {
            switch (item.Kind) {
            case ditText:
                // An older file's line fills its bookmark wherever it stands, when there is one.
                if (item.Index == 0) {
                    // A missing bookmark is only logged for an older line, and the fill goes on;
                    // the indexed items below fail instead.
                    if (!doc.SetText(item.Name, item.Value))
                        WriteDebugLog(QStringLiteral("模板") + Template + QStringLiteral("中没有书签") + item.Name);
                    break;
                }
                if (doc.BookmarkIndex(item.Name) != item.Index) {
                    Message = MissingMark(item);
                    return false;
                }
                doc.SetText(item.Name, item.Value);
                break;
            case ditShape: {
                const QStringList shapes = doc.Shapes();
                // The list counts from 0 and the index from 1, so index 2 is checked against
                // shapes[1]. The range tests must come first, or the subscript could run outside
                // the list.
                if (item.Index < 1 || item.Index > shapes.size() || shapes[item.Index - 1] != item.Name) {
                    Message = MissingMark(item);
                    return false;
                }
                doc.AddPictureAtShape(item.Name, item.Value);
                tables = -1;
                break;
            }
            case ditCellRow:
                if (doc.BookmarkIndex(item.Name) != item.Index) {
                    Message = MissingMark(item);
                    return false;
                }
                // "a^^c" gives three parts, the middle one empty, because split keeps empty parts.
                doc.SetCellRows(item.Name, item.Value.split(QLatin1Char('^')));
                tables = -1;
                break;
            case ditTableRow:
                if (tables < 0)
                    tables = doc.TableCount();
                // A table's name is its number.
                if (item.Name != QString::number(item.Index) || item.Index < 1 || item.Index > tables) {
                    Message = MissingMark(item);
                    return false;
                }
                doc.AddTableRow(item.Index, item.Value.split(QLatin1Char('~')));
                break;
            // Blank items and unknown kinds change nothing and do not fail the fill.
            case ditNone:
                break;
            }
        }
        // Written beside the output and renamed over it: a failed write leaves the old one.
        doc.SaveAs(Output);
    } catch (const KwError& e) {
        Message = QStringLiteral("文件生成异常Exception.Msg=") + e.message();
        return false;
    }
    Message = QStringLiteral("文件已经生成");
    return true;
}

bool FillDotTemplateFromDataSet(const QString& Template, const QString& Companion, const QString& Output, QString& Message,
                                bool Overwrite, TKwDataSet& DataSet)
{
    Message.clear();
    TDotItemArray items;
    {
        // This inner scope removes the companion's copy before the template is filled. The file
        // object is declared after the list, so it is closed before the removal.
        TTempFiles temps;
        const QString copy = QFileInfo::exists(Companion) ? CopyToDotTemp(Companion) : QString();
        QFile file(copy);
        if (copy.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            Message = QStringLiteral("文件生成异常Exception.Msg=") + QStringLiteral("无法读取模版配置文件") + Companion;
            return false;
        }
        temps.Files << copy;
        try {
            if (!DataSet.Active())
                DataSet.Open();
            // The values come from the first record, whichever was current before, and the cursor
            // is left there. A dataset opened here stays open.
            DataSet.First();
            items = ReadDotItems(DecodeConfigText(file.readAll()), DataSet);
        } catch (const KwError& e) {
            Message = QStringLiteral("文件生成异常Exception.Msg=") + e.message();
            return false;
        }
    }
    return FillDotTemplate(Template, Output, items, Message, Overwrite);
}

QString StripFileNameChars(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    // "a/b:c.doc" becomes "abc.doc". Dots and blanks stay, and a text made only of the listed
    // characters comes back empty.
    for (const QChar c : Text)
        if (!QStringLiteral("\\/:*?\"><|").contains(c))
            out += c;
    return out;
}

}  // namespace orders
