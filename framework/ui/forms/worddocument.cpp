#include "framework/ui/forms/worddocument.h"

#include "framework/data/common/kwerror.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>

namespace {

// A part larger than this is not a desk's document.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

QString Reason(const QString& FileName, const QString& Text)
{
    return QStringLiteral("文件") + FileName + QStringLiteral("无法处理:") + Text;
}

// One named range of the main text: the text elements inside it (start and end offsets of
// each whole element), and where a run goes when it holds none.
struct TRange {
    QString Name;
    QString Prefix;
    QList<std::pair<qsizetype, qsizetype>> Texts;
    qsizetype InsertAt = -1;
    QString Parent;
    bool Field = false;
    bool WaitRunEnd = false;
};

struct TScan {
    QList<TRange> Ranges;
    QString Error;
};

QString PrefixOf(const QXmlStreamReader& x)
{
    const QStringView q = x.qualifiedName();
    const qsizetype colon = q.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : q.left(colon).toString();
}

QString Attr(const QXmlStreamReader& x, const char* LocalName)
{
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == QLatin1String(LocalName))
            return a.value().toString();
    return QString();
}

// The ranges of bookmarks and of legacy form fields' results, by offsets into Xml.
TScan ScanRanges(const QString& Xml)
{
    TScan out;
    QXmlStreamReader x(Xml);
    QHash<QString, int> bookmarkById;
    QList<int> active;
    struct TField {
        int Range = -1;
        bool InData = false;
        QString Name;
    };
    QList<TField> fields;
    QStringList parents;
    qsizetype before = 0;
    qsizetype textStart = -1;
    while (!x.atEnd()) {
        before = x.characterOffset();
        const auto token = x.readNext();
        const QStringView name = x.name();
        if (token == QXmlStreamReader::StartElement) {
            if (name == QLatin1String("t") && !active.isEmpty()) {
                textStart = before;
            } else if (name == QLatin1String("bookmarkStart")) {
                TRange r;
                r.Name = Attr(x, "name");
                r.Prefix = PrefixOf(x);
                r.Parent = parents.isEmpty() ? QString() : parents.last();
                r.InsertAt = -2;  // after this element ends
                out.Ranges << r;
                bookmarkById.insert(Attr(x, "id"), int(out.Ranges.size() - 1));
                active << int(out.Ranges.size() - 1);
            } else if (name == QLatin1String("bookmarkEnd")) {
                const auto it = bookmarkById.find(Attr(x, "id"));
                if (it != bookmarkById.end()) {
                    active.removeAll(*it);
                    bookmarkById.erase(it);
                }
            } else if (name == QLatin1String("fldChar")) {
                const QString kind = Attr(x, "fldCharType");
                if (kind == QLatin1String("begin")) {
                    fields << TField{};
                    fields.last().InData = true;
                } else if (kind == QLatin1String("separate") && !fields.isEmpty()) {
                    TField& f = fields.last();
                    if (!f.Name.isEmpty()) {
                        TRange r;
                        r.Name = f.Name;
                        r.Prefix = PrefixOf(x);
                        r.Parent = QStringLiteral("p");
                        r.Field = true;
                        r.WaitRunEnd = true;
                        out.Ranges << r;
                        f.Range = int(out.Ranges.size() - 1);
                        active << f.Range;
                    }
                } else if (kind == QLatin1String("end") && !fields.isEmpty()) {
                    if (fields.last().Range >= 0)
                        active.removeAll(fields.last().Range);
                    fields.removeLast();
                }
            } else if (name == QLatin1String("name") && !fields.isEmpty() && fields.last().InData &&
                       parents.contains(QLatin1String("ffData"))) {
                fields.last().Name = Attr(x, "val");
            }
            parents << name.toString();
        } else if (token == QXmlStreamReader::EndElement) {
            if (!parents.isEmpty())
                parents.removeLast();
            const qsizetype after = x.characterOffset();
            if (name == QLatin1String("t") && textStart >= 0) {
                if (!active.isEmpty())
                    out.Ranges[active.last()].Texts << std::pair{textStart, after};
                textStart = -1;
            } else if (name == QLatin1String("bookmarkStart") && !out.Ranges.isEmpty()) {
                for (int i = int(out.Ranges.size()) - 1; i >= 0; --i)
                    if (out.Ranges[i].InsertAt == -2) {
                        out.Ranges[i].InsertAt = after;
                        break;
                    }
            } else if (name == QLatin1String("fldChar") && !fields.isEmpty()) {
                fields.last().InData = false;
            } else if (name == QLatin1String("r")) {
                for (TRange& r : out.Ranges)
                    if (r.WaitRunEnd) {
                        r.InsertAt = after;
                        r.WaitRunEnd = false;
                    }
            }
        }
    }
    if (x.hasError())
        out.Error = x.errorString();
    return out;
}

QString Escaped(const QString& Text)
{
    return Text.toHtmlEscaped();
}

// The text as runs' contents: text elements with line breaks between.
QString TextElements(const QString& Prefix, const QString& Text)
{
    const QString p = Prefix.isEmpty() ? QString() : Prefix + QLatin1Char(':');
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('<') + p + QStringLiteral("br/>");
        out += QLatin1Char('<') + p + QStringLiteral("t xml:space=\"preserve\">") + Escaped(lines[i]) +
               QStringLiteral("</") + p + QStringLiteral("t>");
    }
    return out;
}

struct TEdit {
    qsizetype From, To;
    QString With;
};

}  // namespace

struct TWordDocument::Impl {
    QString FileName;
    QList<std::pair<QString, QByteArray>> Entries;  // the package's files, in their order
    QString MainEntry;
    QString Xml;
    QHash<QString, QString> Texts;
    QStringList Names;

    QByteArray* Entry(const QString& Name)
    {
        for (auto& p : Entries)
            if (p.first == Name)
                return &p.second;
        return nullptr;
    }

    QString Filled() const
    {
        if (Texts.isEmpty())
            return Xml;
        const TScan scan = ScanRanges(Xml);
        QList<TEdit> edits;
        for (auto it = Texts.constBegin(); it != Texts.constEnd(); ++it) {
            QList<const TRange*> ranges;
            for (const TRange& r : scan.Ranges)
                if (r.Name == it.key())
                    ranges << &r;
            const bool anyText = std::any_of(ranges.begin(), ranges.end(),
                                             [](const TRange* r) { return !r->Texts.isEmpty(); });
            if (anyText) {
                for (const TRange* r : ranges)
                    for (int i = 0; i < r->Texts.size(); ++i)
                        edits << TEdit{r->Texts[i].first, r->Texts[i].second,
                                       i == 0 ? TextElements(r->Prefix, it.value()) : QString()};
                continue;
            }
            for (const TRange* r : ranges) {
                if (r->InsertAt < 0)
                    continue;
                const QString p = r->Prefix.isEmpty() ? QString() : r->Prefix + QLatin1Char(':');
                QString run = QLatin1Char('<') + p + QStringLiteral("r>") + TextElements(r->Prefix, it.value()) +
                              QStringLiteral("</") + p + QStringLiteral("r>");
                if (r->Parent == QLatin1String("body") || r->Parent == QLatin1String("tc"))
                    run = QLatin1Char('<') + p + QStringLiteral("p>") + run + QStringLiteral("</") + p +
                          QStringLiteral("p>");
                else if (r->Parent != QLatin1String("p") && !r->Field)
                    continue;
                edits << TEdit{r->InsertAt, r->InsertAt, run};
                break;
            }
        }
        std::sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) { return a.From > b.From; });
        QString out = Xml;
        for (const TEdit& e : edits)
            out.replace(e.From, e.To - e.From, e.With);
        return out;
    }
};

TWordDocument::TWordDocument() : d_(std::make_unique<Impl>()) { }

TWordDocument::~TWordDocument() = default;

void TWordDocument::Open(const QString& FileName)
{
    d_ = std::make_unique<Impl>();
    d_->FileName = FileName;
    if (!QFileInfo::exists(FileName))
        throw KwError(Reason(FileName, QStringLiteral("文件不存在")));
    unzFile zip = unzOpen64(QFile::encodeName(FileName).constData());
    if (!zip)
        throw KwError(Reason(FileName, QStringLiteral("不是DOCX文档")));
    struct TClose {
        unzFile z;
        ~TClose() { unzClose(z); }
    } close{zip};
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            qint64(info.uncompressed_size) > kMaxEntryBytes || unzOpenCurrentFile(zip) != UNZ_OK)
            throw KwError(Reason(FileName, QStringLiteral("无法读取其中的部件")));
        QByteArray bytes;
        bytes.reserve(qsizetype(info.uncompressed_size));
        char buffer[64 * 1024];
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0 && bytes.size() + got <= kMaxEntryBytes)
            bytes.append(buffer, got);
        if (unzCloseCurrentFile(zip) != UNZ_OK || got < 0)
            throw KwError(Reason(FileName, QStringLiteral("无法读取") + QString::fromUtf8(name)));
        d_->Entries.append({QString::fromUtf8(name), bytes});
    }
    // The main part is the one the package relationships name.
    d_->MainEntry = QStringLiteral("word/document.xml");
    if (const QByteArray* rels = d_->Entry(QStringLiteral("_rels/.rels"))) {
        QXmlStreamReader x(*rels);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship") &&
                x.attributes().value(QStringLiteral("Type")).endsWith(QLatin1String("/officeDocument"))) {
                QString target = x.attributes().value(QStringLiteral("Target")).toString();
                while (target.startsWith(QLatin1Char('/')))
                    target.remove(0, 1);
                d_->MainEntry = target;
                break;
            }
        }
    }
    const QByteArray* main = d_->Entry(d_->MainEntry);
    if (!main)
        throw KwError(Reason(FileName, QStringLiteral("缺少正文部件") + d_->MainEntry));
    d_->Xml = QString::fromUtf8(*main);
    const TScan scan = ScanRanges(d_->Xml);
    if (!scan.Error.isEmpty())
        throw KwError(Reason(FileName, d_->MainEntry + QLatin1Char(':') + scan.Error));
    for (const TRange& r : scan.Ranges)
        if (!r.Name.isEmpty() && !d_->Names.contains(r.Name))
            d_->Names << r.Name;
}

QStringList TWordDocument::Bookmarks() const
{
    return d_->Names;
}

bool TWordDocument::HasBookmark(const QString& Name) const
{
    return d_->Names.contains(Name);
}

bool TWordDocument::SetText(const QString& Name, const QString& Text)
{
    if (!HasBookmark(Name))
        return false;
    d_->Texts.insert(Name, Text);
    return true;
}

void TWordDocument::SaveAs(const QString& FileName)
{
    if (d_->Entries.isEmpty())
        throw KwError(Reason(FileName, QStringLiteral("没有打开的文档")));
    const QByteArray filled = d_->Filled().toUtf8();
    const QString temp = FileName + QStringLiteral(".part");
    QFile::remove(temp);
    zipFile zip = zipOpen64(QFile::encodeName(temp).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw KwError(Reason(FileName, QStringLiteral("无法创建文件")));
    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(now.date().year());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_sec = uInt(now.time().second());
    bool ok = true;
    for (const auto& [name, bytes] : d_->Entries) {
        QByteArray data = name == d_->MainEntry ? filled : bytes;
        // A template saved is a document.
        if (name == QLatin1String("[Content_Types].xml"))
            data.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
        ok = ok && zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, data.size() > 0xffffffffLL) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) {
        QFile::remove(temp);
        throw KwError(Reason(FileName, QStringLiteral("写入失败")));
    }
    QFile::remove(FileName);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FileName).constData()) != 0) {
        QFile::remove(temp);
        throw KwError(Reason(FileName, QStringLiteral("无法替换原文件")));
    }
}

QList<TWordBlock> TWordDocument::Blocks() const
{
    QList<TWordBlock> out;
    QXmlStreamReader x(d_->Filled());
    int tableDepth = 0;
    QString paragraph, cell;
    bool inText = false, cellHasParagraph = false;
    QStringList row;
    TWordBlock table;
    table.IsTable = true;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        const QStringView name = x.name();
        if (token == QXmlStreamReader::StartElement) {
            if (name == QLatin1String("tbl")) {
                if (++tableDepth == 1)
                    table.Rows.clear();
            } else if (name == QLatin1String("tr") && tableDepth == 1) {
                row.clear();
            } else if (name == QLatin1String("tc") && tableDepth == 1) {
                cell.clear();
                cellHasParagraph = false;
            } else if (name == QLatin1String("p")) {
                paragraph.clear();
            } else if (name == QLatin1String("t")) {
                inText = true;
            } else if (name == QLatin1String("br") || name == QLatin1String("cr")) {
                paragraph += QLatin1Char('\n');
            } else if (name == QLatin1String("tab")) {
                paragraph += QLatin1Char('\t');
            }
        } else if (token == QXmlStreamReader::Characters && inText) {
            paragraph += x.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == QLatin1String("t")) {
                inText = false;
            } else if (name == QLatin1String("p")) {
                if (tableDepth == 0) {
                    TWordBlock b;
                    b.Text = paragraph;
                    out << b;
                } else {
                    if (cellHasParagraph)
                        cell += QLatin1Char('\n');
                    cell += paragraph;
                    cellHasParagraph = true;
                }
                paragraph.clear();
            } else if (name == QLatin1String("tc") && tableDepth == 1) {
                row << cell;
            } else if (name == QLatin1String("tr") && tableDepth == 1) {
                table.Rows << row;
            } else if (name == QLatin1String("tbl")) {
                if (--tableDepth == 0)
                    out << table;
            }
        }
    }
    return out;
}
