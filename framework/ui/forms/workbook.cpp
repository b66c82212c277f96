/*
 * Reads .xlsx and .xls workbooks into sheets of plain text cells and writes new .xlsx files.
 * ReadWorkbook picks the reader by the file's first bytes: ReadXlsx walks the XML parts of the zip
 * container, while ReadXls takes its cells from the freexl library and fills the empty ones with
 * results that BiffResultCells pulls from the workbook stream. Both store cells through PutCell,
 * and a file that cannot be read ends in a KwError. TWorkbookWriter builds a workbook bound to a
 * temporary file beside the target; Save closes it and renames it into place, and without Save the
 * target stays as it was.
 */
#include "framework/ui/forms/workbook.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QtEndian>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace {

// A part of an .xlsx larger than this is taken for a broken or hostile file.
constexpr qint64 kMaxPartBytes = qint64(512) << 20;

// Builds the message the readers throw, so that the user sees which file failed along with the
// cause.
QString Reason(const QString& FileName, const QString& Text)
{
    return QStringLiteral("读取文件") + FileName + QStringLiteral("出错:") + Text;
}

// The zip container of an .xlsx, closed with the reader.
class ZipParts {
public:
    explicit ZipParts(const QString& FileName) : name_(FileName)
    {
        // encodeName gives the file name in the bytes the system uses, which the C library
        // expects; a failed open leaves zip_ null for IsOpen to report.
        zip_ = unzOpen64(QFile::encodeName(FileName).constData());
    }
    ~ZipParts()
    {
        if (zip_)
            unzClose(zip_);
    }
    // The object owns the zip handle, and a copy would close the same handle a second time.
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;
    // Read does not test the handle itself, so a caller asks this first; otherwise a container
    // that failed to open could be mistaken for one that lacks a part.
    bool IsOpen() const { return zip_ != nullptr; }
    // The part's bytes; empty, and Found false, when the container has no such part.
    QByteArray Read(const QString& Entry, bool* Found = nullptr)
    {
        if (Found)
            *Found = false;
        // The last argument makes the name match case-sensitive. A missing part is no error here,
        // since some parts are optional: the caller looks at Found and decides. An empty part that
        // exists also gives no bytes, so the bytes alone cannot tell the two apart.
        if (unzLocateFile(zip_, Entry.toUtf8().constData(), 1) != UNZ_OK)
            return {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            qint64(info.uncompressed_size) > kMaxPartBytes || unzOpenCurrentFile(zip_) != UNZ_OK)
            throw KwError(Reason(name_, QStringLiteral("无法读取") + Entry));
        QByteArray out;
        out.reserve(qsizetype(info.uncompressed_size));
        char buffer[64 * 1024];
        int got = 0;
        // The size checked above is just what the container declares, so the unpacked bytes are
        // counted as well. Stopping early leaves got above zero, which the test after the loop
        // turns into the same error as a failed read.
        while ((got = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
            if (out.size() + got > kMaxPartBytes)
                break;
            out.append(buffer, got);
        }
        // Closing a part that was read to its end also compares its checksum, so damaged data
        // shows up here and not in the read loop.
        const int closed = unzCloseCurrentFile(zip_);
        if (got != 0 || closed != UNZ_OK)
            throw KwError(Reason(name_, QStringLiteral("无法读取") + Entry));
        if (Found)
            *Found = true;
        return out;
    }

private:
    QString name_;
    unzFile zip_ = nullptr;
};

// To be called after a read loop has ended: the reader reports atEnd on a syntax error too, so
// without this check a broken or cut-off part would pass as a complete but shorter one.
void CheckXml(const QXmlStreamReader& xml, const QString& FileName, const QString& Entry)
{
    if (xml.hasError())
        throw KwError(Reason(FileName, Entry + QLatin1Char(':') + xml.errorString()));
}

// The texts of <t> inside the current element, leaving out phonetic runs; the reader ends on
// the element's end.
QString ElementText(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    // Counts how deep the reader is inside rPh elements. Texts found outside them are joined, so a
    // string split into the runs "Ab" and "cd" reads "Abcd", while reading aids stored beside the
    // text are left out.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && !phonetic)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// Column number (from 0) and row number (from 1) of a cell reference like "AB12"; -1 when
// the reference lacks the part.
void CellPosition(QStringView Ref, int& Column, int& Row)
{
    Column = -1;
    Row = -1;
    int i = 0;
    int col = 0;
    // Letters are digits of base 26 that run from 1 to 26, with no zero. For "AB12", A gives 1, B
    // gives 1 * 26 + 2 = 28, and taking one off makes column 27 counted from 0; the remaining "12"
    // is the row.
    for (; i < Ref.size() && Ref[i].isLetter(); ++i)
        col = col * 26 + (Ref[i].toUpper().unicode() - 'A' + 1);
    if (i > 0)
        Column = col - 1;
    bool ok = false;
    const int row = Ref.mid(i).toInt(&ok);
    if (ok)
        Row = row;
}

// Stores a value at a row counted from 1 and a column counted from 0, growing the table as needed.
// Rows and lists reach just as far as their last stored value, so they differ in length and a
// reader of the result must check the bounds.
void PutCell(std::vector<QStringList>& Rows, int Row, int Column, const QString& Value)
{
    // Sheets as large as a program allows (about a million rows, 16,384 columns).
    constexpr int kMaxRows = 1 << 20, kMaxColumns = 1 << 14;
    // Empty values are dropped before anything grows, so formatted but blank cells at the far end
    // of a sheet cost no memory. Positions outside the limits are dropped silently too, which
    // keeps a wild reference from forcing a huge resize.
    if (Value.isEmpty() || Row < 1 || Row > kMaxRows || Column < 0 || Column >= kMaxColumns)
        return;
    if (Rows.size() < size_t(Row))
        Rows.resize(size_t(Row));
    QStringList& cells = Rows[size_t(Row - 1)];
    while (cells.size() <= Column)
        cells.append(QString());
    cells[Column] = Value;
}

// Collects the texts in file order, because cells refer to them by index. An empty string is kept
// as an entry of its own; leaving it out would shift the indexes of those after it.
QStringList SharedStrings(const QByteArray& Xml, const QString& FileName)
{
    QStringList strings;
    QXmlStreamReader xml(Xml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << ElementText(xml);
    }
    CheckXml(xml, FileName, QStringLiteral("sharedStrings.xml"));
    return strings;
}

// Which cell styles show their number as a date or a time: the styles part's cell formats in
// order, each true when its number format is one of the built-in date and time looks or a
// format of its own that shows days, months, years, hours or seconds.
bool IsDateFormatCode(QStringView Code)
{
    // Letters between quotes are literal text and decide nothing: 0"d" is a plain number format
    // although it holds a d, while yyyy"y" is a date because of the unquoted letters before the
    // quote. A semicolon inside quotes does not end the section either.
    bool quoted = false;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar ch = Code[i];
        if (quoted) {
            quoted = ch != QLatin1Char('"');
            continue;
        }
        switch (ch.toLower().unicode()) {
        case '"':
            quoted = true;
            break;
        case '\\':
        case '_':
        case '*':
            ++i;  // the next character is shown or padded, not a code
            break;
        case '[': {
            // Colours and conditions are no codes; elapsed times [h], [mm], [ss] are.
            const qsizetype end = Code.indexOf(QLatin1Char(']'), i);
            // A bracket that is not closed leaves nothing dependable to read, so the format counts
            // as a plain number.
            if (end < 0)
                return false;
            const QStringView inner = Code.mid(i + 1, end - i - 1);
            if (!inner.isEmpty() && QStringLiteral("hms").contains(inner[0].toLower()))
                return true;
            i = end;
            break;
        }
        case ';':
            return false;  // the first section decides
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 's':
            return true;
        default:
            break;
        }
    }
    return false;
}

// Builds the table that SheetRows indexes with a cell's s attribute. Formats of the book's own are
// gathered first and looked up when the cell formats follow, which relies on the styles part
// listing its number formats ahead of them.
std::vector<bool> DateStyles(const QByteArray& Xml, const QString& FileName)
{
    QHash<int, bool> custom;
    std::vector<bool> styles;
    QXmlStreamReader xml(Xml);
    // xf elements also occur in the list of named styles. Counting those would shift the
    // positions, and cells index just the entries inside cellXfs.
    bool cellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            cellXfs = false;
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("numFmt")) {
            custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                          IsDateFormatCode(xml.attributes().value(QLatin1String("formatCode"))));
        } else if (name == QLatin1String("cellXfs")) {
            cellXfs = true;
        } else if (cellXfs && name == QLatin1String("xf")) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            // Built-in: 14-22 dates and times, 27-36 and 50-58 the East Asian dates, 45-47 times.
            const bool builtIn = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
                                 (id >= 50 && id <= 58);
            // A format the book defines itself wins over the built-in meaning of the same id. An
            // xf without an id reads as 0, which is no date unless the book defines format 0 as
            // one.
            styles.push_back(custom.contains(id) ? custom.value(id) : builtIn);
        }
    }
    CheckXml(xml, FileName, QStringLiteral("styles.xml"));
    return styles;
}

// The text a date or time cell reads as, in both formats: "2027-01-04", "2027-01-04 09:30:00"
// or "09:30:00"; empty for a number no date has.
QString WorkbookDateText(double Serial, bool Date1904)
{
    // Serial 2958465 is 9999-12-31 counted from 1900, so larger numbers have no four-digit year.
    // An empty result tells the callers to keep the plain number.
    if (!std::isfinite(Serial) || Serial < 0 || Serial >= 2958466)
        return QString();
    // Whole seconds, rounded as spreadsheet programs show them.
    qint64 seconds = qint64(std::llround(Serial * 86400.0));
    // Splitting after the rounding lets a time just short of midnight carry into the next day:
    // 0.999999999 rounds to 86400 seconds, which is day 1 and 0 seconds, not 24:00:00. Serial 1.5
    // gives 129600 seconds, that is day 1 and 43200 seconds, or 12:00:00.
    qint64 days = seconds / 86400;
    seconds %= 86400;
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    if (days == 0 && !Date1904)
        return time.toString(QStringLiteral("HH:mm:ss"));
    // Day 1 is 1900-01-01 and day 60 the 29 February 1900 that never was.
    if (!Date1904 && days < 61)
        ++days;
    // With days below 61 moved up by one, 1899-12-30 serves as the base on both sides of the false
    // leap day: serial 1 becomes 2 and gives 1900-01-01, 59 becomes 60 and gives 1900-02-28, 61
    // stays and gives 1900-03-01. Serial 46391 gives 2027-01-04. Books dated from 1904 count from
    // day 0 and need no such shift.
    const QDate base = Date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QString date = base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    return seconds ? date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss")) : date;
}

// Turns one worksheet part into rows of text. Strings and DateStyle must be complete beforehand,
// since cells hold just indexes into them. Values are first taken raw from the cell and then
// converted by the cell's type and style.
std::vector<QStringList> SheetRows(const QByteArray& Xml, const QStringList& Strings, const std::vector<bool>& DateStyle,
                                   bool Date1904, const QString& FileName)
{
    std::vector<QStringList> rows;
    QXmlStreamReader xml(Xml);
    int row = 0, column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // Row and cell references are optional in the format. An element without one follows
            // its predecessor: a row takes the next number, and a cell takes the next column,
            // starting from 0 because column is reset to -1 here.
            row = ok ? r : row + 1;
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            // Kept in a local because the type view into it is still used after the reader has
            // moved on through the cell's children.
            const QXmlStreamAttributes a = xml.attributes();
            int c = -1, r = -1;
            CellPosition(a.value(QLatin1String("r")), c, r);
            column = c >= 0 ? c : column + 1;
            if (r > 0)
                row = r;
            const QStringView type = a.value(QLatin1String("t"));
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            bool formula = false;
            // Reads the whole cell before converting it, because its formula and its value are
            // separate children and the check below needs both.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                } else if (xml.name() == QLatin1String("is")) {
                    value = ElementText(xml);
                } else if (xml.name() == QLatin1String("f")) {
                    formula = true;
                }
            }
            // A formula its writer never calculated would read as an empty cell: say so instead.
            if (formula && value.isEmpty() && type != QLatin1String("str"))
                throw KwError(
                    Reason(FileName, QStringLiteral("单元格%1的公式没有计算结果，请用电子表格程序打开并保存后再导入")
                                         .arg(a.value(QLatin1String("r")).toString())));
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index that is no number or lies outside the table gives an empty text, which
                // PutCell then drops, so one bad reference does not stop the import.
                value = ok && index >= 0 && index < Strings.size() ? Strings[index] : QString();
            } else if (type == QLatin1String("b")) {
                value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                // A date kept as its ISO text: the same text a date number gives.
                const QDateTime at = QDateTime::fromString(value, Qt::ISODate);
                if (at.isValid())
                    value = at.time() == QTime(0, 0) ? at.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                     : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            } else if ((type.isEmpty() || type == QLatin1String("n")) && !value.isEmpty() && style >= 0 &&
                       size_t(style) < DateStyle.size() && DateStyle[size_t(style)]) {
                bool ok = false;
                const double serial = value.toDouble(&ok);
                const QString date = ok ? WorkbookDateText(serial, Date1904) : QString();
                if (!date.isEmpty())
                    value = date;
            }
            PutCell(rows, row, column, value);
        }
    }
    CheckXml(xml, FileName, QStringLiteral("worksheet"));
    return rows;
}

// Reads the parts in order of need: the workbook part shows that this is a workbook at all, the
// relationships say where each sheet lies, and shared strings and styles must be at hand before
// the first sheet is read.
std::vector<TWorkbookSheet> ReadXlsx(const QString& FileName)
{
    ZipParts zip(FileName);
    if (!zip.IsOpen())
        throw KwError(Reason(FileName, QStringLiteral("不是有效的Excel工作簿")));
    bool found = false;
    const QByteArray book = zip.Read(QStringLiteral("xl/workbook.xml"), &found);
    if (!found)
        throw KwError(Reason(FileName, QStringLiteral("不是有效的Excel工作簿")));
    // Maps a relationship id to the full name of its part inside the container; the sheet list
    // below names its sheets' parts by these ids.
    QHash<QString, QString> targets;
    {
        QXmlStreamReader xml(zip.Read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // A target is relative to the xl folder unless it starts with a slash:
                // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both become
                // "xl/worksheets/sheet1.xml". cleanPath also resolves "..", since part names in
                // the container are matched literally.
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), QDir::cleanPath(target));
            }
        }
        CheckXml(xml, FileName, QStringLiteral("workbook.xml.rels"));
    }
    // Writers that keep their texts in the cells, and books holding only numbers, have no
    // shared strings; a book without styles has no dates.
    bool present = false;
    const QByteArray shared = zip.Read(QStringLiteral("xl/sharedStrings.xml"), &present);
    const QStringList strings = present ? SharedStrings(shared, FileName) : QStringList();
    const QByteArray stylesPart = zip.Read(QStringLiteral("xl/styles.xml"), &present);
    const std::vector<bool> dateStyles = present ? DateStyles(stylesPart, FileName) : std::vector<bool>();
    bool date1904 = false;
    std::vector<TWorkbookSheet> sheets;
    QXmlStreamReader xml(book);
    while (!xml.atEnd()) {
        xml.readNext();
        // The flag has to be known before the first sheet is converted, as it goes into SheetRows;
        // the format puts this element ahead of the sheet list.
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const QStringView flag = xml.attributes().value(QLatin1String("date1904"));
            date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        }
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        // The id attribute carries a namespace prefix the writer may choose freely, so it is found
        // by its local name. The sheetId attribute has another local name and is not taken for it.
        QString id;
        for (const QXmlStreamAttribute& a : xml.attributes())
            if (a.name() == QLatin1String("id"))
                id = a.value().toString();
        TWorkbookSheet sheet{xml.attributes().value(QLatin1String("name")).toString(), {}};
        const QString part = targets.value(id);
        present = false;
        const QByteArray content = part.isEmpty() ? QByteArray() : zip.Read(part, &present);
        // A listed sheet whose relationship or part is absent stops the whole read, so that a book
        // is not imported with a sheet silently left out.
        if (!present)
            throw KwError(Reason(FileName, QStringLiteral("缺少工作表") + sheet.Name));
        sheet.Rows = SheetRows(content, strings, dateStyles, date1904, FileName);
        sheets.push_back(std::move(sheet));
    }
    CheckXml(xml, FileName, QStringLiteral("workbook.xml"));
    return sheets;
}

// The streams of a compound file (the container of the older format), enough to read the
// workbook stream: sectors chained by the allocation table, small streams in the mini stream.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray Bytes) : data_(std::move(Bytes)) { }

    // The named stream of the root storage; false when the container is broken or lacks it.
    bool Stream(QStringView Name, QByteArray& Out)
    {
        if (data_.size() < 512 || !data_.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return false;
        // Both sizes are stored as powers of two: a shift of 9 means sectors of 512 bytes and 12
        // means 4096. The small sectors must have a shift of 6, or 64 bytes, the fixed unit used
        // for small streams below.
        const int shift = U16(0x1E), miniShift = U16(0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        sector_ = 1 << shift;
        // The allocation table's sectors: 109 in the header, the rest in a chain of their own.
        std::vector<quint32> fatSectors;
        // The last of these entries ends at 0x4C + 4 * 109 = 512, exactly the header length that
        // the size test above has made sure of.
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(U32(0x4C + 4 * i));
        // No table needs more sectors than the file has: a looping or inflated one is broken.
        const qint64 sectors = data_.size() / sector_;
        quint32 difat = U32(0x44);
        // Follows the chain of further table sectors, bounded by the count in the header and by
        // the number of sectors in the file, so a chain that points back at itself still ends.
        for (quint32 n = 0; difat < kLastSector && n < U32(0x48) && qint64(fatSectors.size()) <= sectors; ++n) {
            const qint64 at = Offset(difat);
            if (at < 0)
                return false;
            // The last four bytes of such a sector hold the number of the next one, so a sector of
            // 512 bytes lists 127 table sectors, not 128.
            for (int i = 0; i < sector_ / 4 - 1; ++i)
                fatSectors.push_back(U32(at + 4 * i));
            difat = U32(at + sector_ - 4);
        }
        if (qint64(fatSectors.size()) > sectors + 109)
            return false;
        // Joins the listed sectors into one table in which entry n holds the number of the sector
        // that follows sector n. Their order therefore matters; slots that hold a marker in place
        // of a sector number are passed over.
        for (const quint32 s : fatSectors) {
            if (s >= kLastSector)
                continue;
            const qint64 at = Offset(s);
            if (at < 0)
                return false;
            for (int i = 0; i < sector_ / 4; ++i)
                fat_.push_back(U32(at + 4 * i));
        }
        QByteArray directory;
        if (!Chain(fat_, U32(0x30), sector_, -1, directory))
            return false;
        QByteArray mini;
        bool miniRead = false;
        // Directory entries are 128 bytes each; a shorter remainder is ignored. The root entry,
        // type 5, comes ahead of the streams and locates the mini stream, which has to be loaded
        // before a small stream can be read.
        for (qsizetype e = 0; e + 128 <= directory.size(); e += 128) {
            const char* entry = directory.constData() + e;
            const int nameBytes = qFromLittleEndian<quint16>(entry + 64);
            const int type = uchar(entry[66]);
            const quint32 start = qFromLittleEndian<quint32>(entry + 116);
            const qint64 size = qint64(qFromLittleEndian<quint32>(entry + 120));
            if (type == 5) {
                if (!Chain(fat_, start, sector_, size, mini))
                    return false;
                miniRead = true;
                continue;
            }
            // The stored length is in bytes and includes the closing zero: "Workbook" is stored as
            // 18, and 18 / 2 - 1 gives its 8 characters. The bounds keep a damaged length inside
            // the 64 bytes of the name field.
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry),
                                                    qBound(0, nameBytes / 2 - 1, 31));
            if (type != 2 || name != Name)
                continue;
            // Streams of at least the cutoff size given in the header occupy ordinary sectors;
            // smaller ones are looked up in the mini stream.
            if (size >= qint64(U32(0x38)))
                return Chain(fat_, start, sector_, size, Out);
            // A small stream lives in the root's mini stream, by the mini allocation table.
            QByteArray miniFat;
            if (!miniRead || !Chain(fat_, U32(0x3C), sector_, -1, miniFat))
                return false;
            std::vector<quint32> table;
            for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
                table.push_back(qFromLittleEndian<quint32>(miniFat.constData() + i));
            // Chain reads from data_, so the mini stream takes its place for one call and the
            // bounds are then checked against the mini stream. It has no header, hence the offset
            // of 0. The second swap must run whatever the result, which is why the result is kept
            // first.
            std::swap(data_, mini);
            const bool ok = Chain(table, start, 64, size, Out, 0);
            std::swap(data_, mini);
            return ok;
        }
        return false;
    }

private:
    // Numbers from here up are markers, such as the end of a chain or a free sector, not
    // positions. U32 answers 0xFFFFFFFF beyond the file's end, so a read out of range looks like a
    // marker too and ends a chain.
    static constexpr quint32 kLastSector = 0xFFFFFFFA;

    // Has no bounds check, unlike U32: it is used for header fields after the file is known to
    // hold at least 512 bytes.
    int U16(qint64 At) const { return qFromLittleEndian<quint16>(data_.constData() + At); }
    quint32 U32(qint64 At) const
    {
        return At + 4 <= data_.size() ? qFromLittleEndian<quint32>(data_.constData() + At) : 0xFFFFFFFF;
    }
    // Sector n follows the header; -1 past the end of the file.
    qint64 Offset(quint32 Sector) const
    {
        // The header takes up one whole sector, hence the + 1: sector 0 starts at byte 512 with
        // small sectors and at byte 4096 with large ones.
        const qint64 at = (qint64(Sector) + 1) * sector_;
        return at + sector_ <= data_.size() ? at : -1;
    }
    // The sectors of a chain from Start, of Size bytes (-1: to the chain's end); false for a
    // chain that leaves the file, the table, or loops.
    bool Chain(const std::vector<quint32>& Table, quint32 Start, int Unit, qint64 Size, QByteArray& Out,
               int Header = -1) const
    {
        Out.clear();
        const qint64 first = Header < 0 ? sector_ : Header;
        // The tests in the body come before the step to Table[s], so s is known to lie in the
        // table when it is looked up. A chain with more steps than the table has entries must have
        // visited a sector twice, which is how a loop is caught.
        for (quint32 s = Start, n = 0; s < kLastSector && (Size < 0 || Out.size() < Size); s = Table[s], ++n) {
            const qint64 at = first + qint64(s) * Unit;
            if (s >= Table.size() || n > Table.size() || at + Unit > data_.size() || Out.size() >= data_.size())
                return false;
            Out.append(data_.constData() + at, Unit);
        }
        // Whole units are appended, so a stream of known size usually has padding to cut off: 100
        // bytes in units of 64 arrive as 128. A chain that ends before the stated size counts as
        // broken.
        if (Size >= 0) {
            if (Out.size() < Size)
                return false;
            Out.truncate(Size);
        }
        return true;
    }

    QByteArray data_;
    int sector_ = 512;
    std::vector<quint32> fat_;
};

// The text of a string of the workbook stream at At: its characters one byte each or UTF-16
// as its flag says; At moves past it.
QString BiffText(const QByteArray& Record, qsizetype& At, int Count)
{
    if (At >= Record.size())
        return QString();
    // The lowest bit of the flag byte chooses two bytes a character over one.
    const bool wide = Record[At++] & 1;
    // Count is in characters and may promise more than the record holds, so it is cut to what is
    // left: 5 wide characters need 10 bytes, but with 6 remaining 3 characters are read.
    const qsizetype bytes = qMin<qsizetype>(qsizetype(Count) * (wide ? 2 : 1), Record.size() - At);
    const QString text = wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(Record.constData() + At), bytes / 2)
                              : QString::fromLatin1(Record.constData() + At, bytes);
    At += bytes;
    return text;
}

// Gives the text a spreadsheet shows for the error; codes not listed read as #N/A.
QString BiffError(int Code)
{
    switch (Code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// Row counts from 1 and Column from 0, as PutCell takes them.
struct BiffCell {
    int Row, Column;
    QString Value;
};

// The cells of an .xls that the reading library leaves empty: the last results of formulas
// (numbers, dates by their cell's format, texts, booleans, errors) and boolean cells, by
// sheet name; none for a book of the older kinds before the 97 format.
QHash<QString, std::vector<BiffCell>> BiffResultCells(const QString& FileName)
{
    QFile file(FileName);
    QByteArray stream;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPartBytes ||
        (!CompoundFile(file.readAll()).Stream(u"Workbook", stream)))
        return {};  // no workbook stream of the newer kind: the library's cells stand alone
    // Fields missing from a short record read as 0, which spares each use its own length check.
    const auto u16 = [](const QByteArray& r, qsizetype at) {
        return at + 2 <= r.size() ? int(qFromLittleEndian<quint16>(r.constData() + at)) : 0;
    };
    // The global part: sheet names by the position of their part, formats, cell styles, dates from 1904.
    QHash<int, bool> dateFormats;
    std::vector<int> styles;
    std::vector<std::pair<quint32, QString>> sheets;
    bool date1904 = false;
    qsizetype at = 0;
    // Steps through the stream record by record: two bytes of type, two of length, then the body.
    // It shares the position at with the code around it, which sets at to jump to a sheet. It
    // returns false once no full record header is left, so a truncated stream ends the loops.
    const auto next = [&stream, &at](int& Type, QByteArray& Record) {
        if (at + 4 > stream.size())
            return false;
        Type = qFromLittleEndian<quint16>(stream.constData() + at);
        const int size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        Record = stream.mid(at + 4, size);
        at += 4 + size;
        return true;
    };
    int type = 0;
    QByteArray r;
    while (next(type, r) && type != 0x000A) {
        if (type == 0x0085 && r.size() >= 8) {
            qsizetype p = 7;
            sheets.emplace_back(qFromLittleEndian<quint32>(r.constData()), BiffText(r, p, uchar(r[6])));
        } else if (type == 0x041E && r.size() >= 5) {
            qsizetype p = 4;
            dateFormats.insert(u16(r, 0), IsDateFormatCode(BiffText(r, p, u16(r, 2))));
        } else if (type == 0x00E0) {
            // One entry for each such record, in stream order, because a cell names its style by
            // this position; the entry is the id of the number format.
            styles.push_back(u16(r, 2));
        } else if (type == 0x0022) {
            date1904 = u16(r, 0) == 1;
        }
    }
    // Follows the same rule as DateStyles, with the same built-in ids, so that both kinds of
    // workbook show dates alike. A change to one list belongs in the other as well.
    const auto isDate = [&](int xf) {
        if (xf < 0 || size_t(xf) >= styles.size())
            return false;
        const int id = styles[size_t(xf)];
        if (dateFormats.contains(id))
            return dateFormats.value(id);
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
    };
    QHash<QString, std::vector<BiffCell>> cells;
    for (const auto& [position, name] : sheets) {
        if (cells.contains(name))
            continue;  // names are unique in a sound book
        // Jumps to the start of this sheet's records. A position beyond the stream makes next fail
        // at once, and the sheet then simply has no results.
        at = qsizetype(position);
        std::vector<BiffCell>& out = cells[name];
        // A formula whose result is text holds just a marker; the text arrives in a later record
        // that does not name the cell. The cell is remembered here until that text is taken or
        // another formula begins.
        bool textFollows = false;
        int textRow = 0, textColumn = 0;
        while (next(type, r) && type != 0x000A) {
            if (type == 0x0006 && r.size() >= 14) {
                const int row = u16(r, 0) + 1, column = u16(r, 2), xf = u16(r, 4);
                textFollows = false;
                // The eight bytes from offset 6 are the result as a double, unless the last two
                // are 0xFFFF. Then byte 6 tells the kind of result, and byte 8 holds the boolean
                // or the error code. Kinds without a case leave the cell empty.
                if (u16(r, 12) == 0xFFFF) {
                    switch (uchar(r[6])) {
                    case 0:
                        textFollows = true;  // the text comes in the record after
                        textRow = row;
                        textColumn = column;
                        break;
                    case 1:
                        out.push_back({row, column, r[8] ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
                        break;
                    case 2:
                        out.push_back({row, column, BiffError(uchar(r[8]))});
                        break;
                    default:
                        break;
                    }
                } else {
                    const double value = qFromLittleEndian<double>(r.constData() + 6);
                    QString text = isDate(xf) ? WorkbookDateText(value, date1904) : QString();
                    // Fifteen significant digits hide the noise of binary fractions:
                    // 0.30000000000000004 comes out as 0.3. The library's own numbers are printed
                    // the same way in ReadXls. A date style on a number that has no date falls
                    // back to the number.
                    out.push_back({row, column, text.isEmpty() ? QString::number(value, 'g', 15) : text});
                }
            } else if (type == 0x0207 && textFollows && r.size() >= 3) {
                qsizetype p = 2;
                out.push_back({textRow, textColumn, BiffText(r, p, u16(r, 0))});
                textFollows = false;
            } else if (type == 0x0205 && r.size() >= 8) {
                // Byte 7 tells whether byte 6 is an error code or a boolean.
                const int value = uchar(r[6]);
                out.push_back({u16(r, 0) + 1, u16(r, 2),
                               r[7]    ? BiffError(value)
                               : value ? QStringLiteral("TRUE")
                                       : QStringLiteral("FALSE")});
            }
        }
    }
    return cells;
}

std::vector<TWorkbookSheet> ReadXls(const QString& FileName)
{
    const void* handle = nullptr;
    // Holds a reference to the handle, not its value, so it sees what freexl_open stores later and
    // closes it on a normal return as well as on a throw.
    struct Closer {
        const void*& h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    const auto fail = [&FileName](int code) {
        return KwError(Reason(FileName, QStringLiteral("Excel 97-2003工作簿无法读取(%1)").arg(code)));
    };
    int rc = freexl_open(QFile::encodeName(FileName).constData(), &handle);
    if (rc != FREEXL_OK)
        throw fail(rc);
    unsigned int count = 0;
    if ((rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK)
        throw fail(rc);
    // The library gives formulas and booleans as empty cells: their values come from the stream.
    const QHash<QString, std::vector<BiffCell>> results = BiffResultCells(FileName);
    std::vector<TWorkbookSheet> sheets;
    for (unsigned short s = 0; s < count; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_get_worksheet_name(handle, s, &name)) != FREEXL_OK ||
            (rc = freexl_select_active_worksheet(handle, s)) != FREEXL_OK ||
            (rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
            throw fail(rc);
        TWorkbookSheet sheet{QString::fromUtf8(name ? name : ""), {}};
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell{};
                if ((rc = freexl_get_cell_value(handle, r, c, &cell)) != FREEXL_OK)
                    throw fail(rc);
                QString value;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    value = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    value = QString::number(cell.value.double_value, 'g', 15);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    value = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
                    break;
                default:
                    break;
                }
                PutCell(sheet.Rows, int(r + 1), c, value);
            }
        // The library's value has precedence; a result is stored where the cell is still empty.
        // The row is checked first because results may lie below the last row stored so far, and
        // value() gives an empty text for a column beyond the list.
        for (const BiffCell& cell : results.value(sheet.Name)) {
            const size_t row = size_t(cell.Row - 1);
            if (row >= sheet.Rows.size() || sheet.Rows[row].value(cell.Column).isEmpty())
                PutCell(sheet.Rows, cell.Row, cell.Column, cell.Value);
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace

// Gives the day as a number such as 20270104 for "2027-01-04" or "20270104", and 0 for text that
// is no day from 1900 on. Length and dashes choose the pattern, so "2027-1-4", with its 8
// characters, is tried as yyyyMMdd and gives 0, as does the bare serial "46391".
int WorkbookDay(const QString& Text)
{
    const QString t = Text.trimmed();
    QDate day;
    if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-'))
        day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    else if (t.size() == 8)
        day = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    // Only digits: a serial, a sign or blanks inside are no day.
    for (const QChar ch : t)
        if (!ch.isDigit() && ch != QLatin1Char('-'))
            return 0;
    return day.isValid() && day.year() >= 1900 ? day.year() * 10000 + day.month() * 100 + day.day() : 0;
}

// The content decides the reader, so a workbook with the wrong file extension still opens. The
// file is opened here first because this yields the system's own reason when it is missing or
// locked, and it is closed again before a reader opens it by name.
std::vector<TWorkbookSheet> ReadWorkbook(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("无法打开文件") + FileName + QStringLiteral(": ") + file.errorString());
    const QByteArray magic = file.read(8);
    file.close();
    // A zip container is an .xlsx; the compound file of the older format starts D0 CF 11 E0.
    if (magic.startsWith("PK\x03\x04"))
        return ReadXlsx(FileName);
    if (magic.startsWith("\xD0\xCF\x11\xE0"))
        return ReadXls(FileName);
    throw KwError(Reason(FileName, QStringLiteral("不是有效的Excel工作簿")));
}

// Holds what the writer keeps between calls. The library owns the sheets and formats and frees
// them with the book, so cells must be written before Save. A non-null book means the workbook is
// still unsaved, which Save and the destructor both go by.
struct TWorkbookWriter::Impl {
    QString target;
    QString partial;
    lxw_workbook* book = nullptr;
    std::vector<lxw_worksheet*> sheets;
    lxw_format* text = nullptr;
    lxw_format* title = nullptr;
    std::map<std::tuple<bool, bool, bool, int, std::string>, lxw_format*> looks;

    lxw_format* Look(const TWorkbookWriter::TCellLook& l)
    {
        // The number format goes into the key as a string so that it is compared by content and
        // not by address. Equal looks then share one format, where making one for each cell would
        // swell the workbook.
        const auto key = std::make_tuple(l.Bold, l.Centred, l.Border, l.Fill,
                                         std::string(l.NumberFormat ? l.NumberFormat : ""));
        if (const auto it = looks.find(key); it != looks.end())
            return it->second;
        lxw_format* f = workbook_add_format(book);
        if (l.Bold)
            format_set_bold(f);
        if (l.Centred)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (l.Border)
            format_set_border(f, LXW_BORDER_THIN);
        // A negative Fill means no background, and the pattern is then left alone as well.
        if (l.Fill >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(l.Fill));
        }
        if (l.NumberFormat)
            format_set_num_format(f, l.NumberFormat);
        looks.emplace(key, f);
        return f;
    }

    // Turns an index handed out by AddSheet back into its sheet and throws for others, so the
    // write methods can pass on what their caller gave them.
    lxw_worksheet* Sheet(int index) const
    {
        if (index < 0 || size_t(index) >= sheets.size())
            throw KwError(QStringLiteral("工作表不存在"));
        return sheets[size_t(index)];
    }
    // Turns the library's error codes into exceptions. The message names the target, since the
    // user knows nothing of the temporary file.
    void Check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            throw KwError(QStringLiteral("无法写入文件") + target + QStringLiteral(": ") +
                          QString::fromUtf8(lxw_strerror(error)));
    }
};

TWorkbookWriter::TWorkbookWriter(const QString& FileName) : d_(std::make_unique<Impl>())
{
    d_->target = FileName;
    const QFileInfo info(FileName);
    // The temporary file lies in the target's own folder, so the rename in Save stays within one
    // file system. The X characters are replaced to make the name unique, and the leading dot
    // hides the file on Unix-like systems.
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!reserve.open())
        throw KwError(QStringLiteral("无法创建文件") + FileName + QStringLiteral(": ") + reserve.errorString());
    // Must be switched off before reserve goes out of scope, or the reserved file would vanish at
    // the end of the constructor. From here on this class removes it.
    reserve.setAutoRemove(false);
    d_->partial = reserve.fileName();
    reserve.close();
    d_->book = workbook_new(QFile::encodeName(d_->partial).constData());
    if (!d_->book) {
        // The destructor does not run when the constructor throws, so the reserved file has to be
        // removed here.
        QFile::remove(d_->partial);
        throw KwError(QStringLiteral("无法创建文件") + FileName);
    }
    d_->text = workbook_add_format(d_->book);
    // "@" marks cells as text, so that a value like "000123" keeps its zeros even when it is
    // edited in a spreadsheet program.
    format_set_num_format(d_->text, "@");
    d_->title = workbook_add_format(d_->book);
    format_set_bold(d_->title);
    format_set_font_color(d_->title, 0xFFFFFF);
    // rgb() carries the opacity in its top byte; the mask leaves the 24 bits of red, green and
    // blue that the library takes.
    format_set_bg_color(d_->title, skin::GridFixed.rgb() & 0xFFFFFF);
    format_set_border(d_->title, LXW_BORDER_THIN);
}

// Has work to do when Save did not run. Closing the book is what frees it, but this also writes
// the file, so the partial file is removed afterwards and not before. The target is not touched.
TWorkbookWriter::~TWorkbookWriter()
{
    if (d_->book) {
        workbook_close(d_->book);
        QFile::remove(d_->partial);
    }
}

// Returns the index, from 0, by which the write methods address the new sheet. With an empty name
// the library picks one.
int TWorkbookWriter::AddSheet(const QString& Name)
{
    const QByteArray name = Name.toUtf8();
    if (!Name.isEmpty()) {
        // Checked ahead of adding because a failed add gives just a null pointer, while this
        // yields the reason to show, such as a name that is too long or has forbidden characters.
        const lxw_error error = workbook_validate_sheet_name(d_->book, name.constData());
        if (error != LXW_NO_ERROR)
            throw KwError(QStringLiteral("工作表名称(") + Name + QStringLiteral(")无效: ") +
                          QString::fromUtf8(lxw_strerror(error)));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(d_->book, Name.isEmpty() ? nullptr : name.constData());
    if (!sheet)
        throw KwError(QStringLiteral("无法增加工作表") + Name);
    d_->sheets.push_back(sheet);
    return int(d_->sheets.size()) - 1;
}

void TWorkbookWriter::WriteText(int Sheet, int Row, int Column, const QString& Value, TCellStyle Style)
{
    lxw_format* format = Style == Text ? d_->text : Style == Title ? d_->title : nullptr;
    // Looked up before the empty value is dealt with, so a wrong index is reported even when there
    // is nothing to write.
    lxw_worksheet* sheet = d_->Sheet(Sheet);
    // An empty value still writes a blank cell when there is a format, so that a title row keeps
    // its borders and colour without gaps. Without a format there is nothing to store.
    if (Value.isEmpty()) {
        if (format)
            d_->Check(worksheet_write_blank(sheet, lxw_row_t(Row), lxw_col_t(Column), format));
        return;
    }
    d_->Check(worksheet_write_string(sheet, lxw_row_t(Row), lxw_col_t(Column), Value.toUtf8().constData(), format));
}

void TWorkbookWriter::WriteNumber(int Sheet, int Row, int Column, double Value)
{
    d_->Check(worksheet_write_number(d_->Sheet(Sheet), lxw_row_t(Row), lxw_col_t(Column), Value, nullptr));
}

// Differs from the other overload in that a format is present for each look, so an empty value is
// written as a blank cell and keeps its border and fill.
void TWorkbookWriter::WriteText(int Sheet, int Row, int Column, const QString& Value, const TCellLook& Look)
{
    lxw_format* format = d_->Look(Look);
    lxw_worksheet* sheet = d_->Sheet(Sheet);
    if (Value.isEmpty()) {
        d_->Check(worksheet_write_blank(sheet, lxw_row_t(Row), lxw_col_t(Column), format));
        return;
    }
    d_->Check(worksheet_write_string(sheet, lxw_row_t(Row), lxw_col_t(Column), Value.toUtf8().constData(), format));
}

void TWorkbookWriter::WriteNumber(int Sheet, int Row, int Column, double Value, const TCellLook& Look)
{
    d_->Check(worksheet_write_number(d_->Sheet(Sheet), lxw_row_t(Row), lxw_col_t(Column), Value, d_->Look(Look)));
}

void TWorkbookWriter::SetColumnWidth(int Sheet, int Column, double Width)
{
    // The same column is passed as first and last, as the library sets widths for ranges. The
    // width counts characters, not pixels.
    d_->Check(worksheet_set_column(d_->Sheet(Sheet), lxw_col_t(Column), lxw_col_t(Column), Width, nullptr));
}

// Works once for a writer: a second call throws because the book is gone. The steps are ordered so
// that the target changes last, after the complete file has been written, and each failure removes
// the partial file before it throws.
void TWorkbookWriter::Save()
{
    if (!d_->book)
        throw KwError(QStringLiteral("工作簿已保存"));
    // A workbook needs a sheet to open.
    if (d_->sheets.empty())
        AddSheet();
    const lxw_error error = workbook_close(d_->book);
    // The library has freed the book even when closing failed. Clearing the pointer before
    // anything can throw keeps the destructor from closing it again.
    d_->book = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(d_->partial);
        d_->Check(error);
    }
    // On POSIX systems rename replaces an existing target in one step, so other programs find
    // either the old workbook or the new one, not a half-written file.
    if (std::rename(QFile::encodeName(d_->partial).constData(), QFile::encodeName(d_->target).constData()) != 0) {
        QFile::remove(d_->partial);
        throw KwError(QStringLiteral("无法写入文件") + d_->target);
    }
    // Temporary files are created readable by their owner alone, and the rename keeps that. This
    // opens the finished workbook to reading by group and others, as mode 0644.
    QFile::setPermissions(d_->target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
