#include "framework/ui/forms/workbook.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace {

// A part of an .xlsx larger than this is taken for a broken or hostile file.
constexpr qint64 kMaxPartBytes = qint64(512) << 20;

QString Reason(const QString& FileName, const QString& Text)
{
    return QStringLiteral("读取文件") + FileName + QStringLiteral("出错:") + Text;
}

// The zip container of an .xlsx, closed with the reader.
class ZipParts {
public:
    explicit ZipParts(const QString& FileName) : name_(FileName)
    {
        zip_ = unzOpen64(QFile::encodeName(FileName).constData());
    }
    ~ZipParts()
    {
        if (zip_)
            unzClose(zip_);
    }
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;
    bool IsOpen() const { return zip_ != nullptr; }
    // The part's bytes; empty, and Found false, when the container has no such part.
    QByteArray Read(const QString& Entry, bool* Found = nullptr)
    {
        if (Found)
            *Found = false;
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
        while ((got = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
            if (out.size() + got > kMaxPartBytes)
                break;
            out.append(buffer, got);
        }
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
    for (; i < Ref.size() && Ref[i].isLetter(); ++i)
        col = col * 26 + (Ref[i].toUpper().unicode() - 'A' + 1);
    if (i > 0)
        Column = col - 1;
    bool ok = false;
    const int row = Ref.mid(i).toInt(&ok);
    if (ok)
        Row = row;
}

void PutCell(std::vector<QStringList>& Rows, int Row, int Column, const QString& Value)
{
    // Sheets as large as a program allows (about a million rows, 16,384 columns).
    constexpr int kMaxRows = 1 << 20, kMaxColumns = 1 << 14;
    if (Value.isEmpty() || Row < 1 || Row > kMaxRows || Column < 0 || Column >= kMaxColumns)
        return;
    if (Rows.size() < size_t(Row))
        Rows.resize(size_t(Row));
    QStringList& cells = Rows[size_t(Row - 1)];
    while (cells.size() <= Column)
        cells.append(QString());
    cells[Column] = Value;
}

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

std::vector<QStringList> SheetRows(const QByteArray& Xml, const QStringList& Strings, const QString& FileName)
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
            row = ok ? r : row + 1;
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes a = xml.attributes();
            int c = -1, r = -1;
            CellPosition(a.value(QLatin1String("r")), c, r);
            column = c >= 0 ? c : column + 1;
            if (r > 0)
                row = r;
            const QStringView type = a.value(QLatin1String("t"));
            QString value;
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
                }
            }
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                value = ok && index >= 0 && index < Strings.size() ? Strings[index] : QString();
            } else if (type == QLatin1String("b")) {
                value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            }
            PutCell(rows, row, column, value);
        }
    }
    CheckXml(xml, FileName, QStringLiteral("worksheet"));
    return rows;
}

std::vector<TWorkbookSheet> ReadXlsx(const QString& FileName)
{
    ZipParts zip(FileName);
    if (!zip.IsOpen())
        throw KwError(Reason(FileName, QStringLiteral("不是有效的Excel工作簿")));
    bool found = false;
    const QByteArray book = zip.Read(QStringLiteral("xl/workbook.xml"), &found);
    if (!found)
        throw KwError(Reason(FileName, QStringLiteral("不是有效的Excel工作簿")));
    QHash<QString, QString> targets;
    {
        QXmlStreamReader xml(zip.Read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), QDir::cleanPath(target));
            }
        }
        CheckXml(xml, FileName, QStringLiteral("workbook.xml.rels"));
    }
    const QStringList strings = SharedStrings(zip.Read(QStringLiteral("xl/sharedStrings.xml")), FileName);
    std::vector<TWorkbookSheet> sheets;
    QXmlStreamReader xml(book);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        QString id;
        for (const QXmlStreamAttribute& a : xml.attributes())
            if (a.name() == QLatin1String("id"))
                id = a.value().toString();
        TWorkbookSheet sheet{xml.attributes().value(QLatin1String("name")).toString(), {}};
        const QString part = targets.value(id);
        bool present = false;
        const QByteArray content = part.isEmpty() ? QByteArray() : zip.Read(part, &present);
        if (!present)
            throw KwError(Reason(FileName, QStringLiteral("缺少工作表") + sheet.Name));
        sheet.Rows = SheetRows(content, strings, FileName);
        sheets.push_back(std::move(sheet));
    }
    CheckXml(xml, FileName, QStringLiteral("workbook.xml"));
    return sheets;
}

std::vector<TWorkbookSheet> ReadXls(const QString& FileName)
{
    const void* handle = nullptr;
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
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace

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
        if (l.Fill >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(l.Fill));
        }
        if (l.NumberFormat)
            format_set_num_format(f, l.NumberFormat);
        looks.emplace(key, f);
        return f;
    }

    lxw_worksheet* Sheet(int index) const
    {
        if (index < 0 || size_t(index) >= sheets.size())
            throw KwError(QStringLiteral("工作表不存在"));
        return sheets[size_t(index)];
    }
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
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!reserve.open())
        throw KwError(QStringLiteral("无法创建文件") + FileName + QStringLiteral(": ") + reserve.errorString());
    reserve.setAutoRemove(false);
    d_->partial = reserve.fileName();
    reserve.close();
    d_->book = workbook_new(QFile::encodeName(d_->partial).constData());
    if (!d_->book) {
        QFile::remove(d_->partial);
        throw KwError(QStringLiteral("无法创建文件") + FileName);
    }
    d_->text = workbook_add_format(d_->book);
    format_set_num_format(d_->text, "@");
    d_->title = workbook_add_format(d_->book);
    format_set_bold(d_->title);
    format_set_font_color(d_->title, 0xFFFFFF);
    format_set_bg_color(d_->title, skin::GridFixed.rgb() & 0xFFFFFF);
    format_set_border(d_->title, LXW_BORDER_THIN);
}

TWorkbookWriter::~TWorkbookWriter()
{
    if (d_->book) {
        workbook_close(d_->book);
        QFile::remove(d_->partial);
    }
}

int TWorkbookWriter::AddSheet(const QString& Name)
{
    const QByteArray name = Name.toUtf8();
    if (!Name.isEmpty()) {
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
    lxw_worksheet* sheet = d_->Sheet(Sheet);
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
    d_->Check(worksheet_set_column(d_->Sheet(Sheet), lxw_col_t(Column), lxw_col_t(Column), Width, nullptr));
}

void TWorkbookWriter::Save()
{
    if (!d_->book)
        throw KwError(QStringLiteral("工作簿已保存"));
    // A workbook needs a sheet to open.
    if (d_->sheets.empty())
        AddSheet();
    const lxw_error error = workbook_close(d_->book);
    d_->book = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(d_->partial);
        d_->Check(error);
    }
    if (std::rename(QFile::encodeName(d_->partial).constData(), QFile::encodeName(d_->target).constData()) != 0) {
        QFile::remove(d_->partial);
        throw KwError(QStringLiteral("无法写入文件") + d_->target);
    }
    QFile::setPermissions(d_->target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
