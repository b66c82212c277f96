/*
 * Saves the visible columns of a grid as a workbook, DBF table, RTF, tab text, CSV or HTML.
 * ExportGridToFile collects the columns once into a Sheet and hands it to the writer for the
 * chosen kind. The writers read titles and cells straight from the live model, so it must not
 * change while an export runs. Text, HTML and RTF are built whole in memory and stored through
 * WriteText, while the workbook and the table are filled cell by cell. Those two also read the
 * shown text back as a figure, so that numbers stay numbers yet look as they did on screen.
 * ChooseGridExportFile is a separate step that asks for the name and kind beforehand.
 */
#include "framework/ui/forms/gridexport.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/memdbf/kwdbf.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/workbook.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QAbstractItemView>

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace {

struct Sheet {
    std::vector<int> columns;  // model columns, in screen order
    // Borrowed from the view. Null when the grid has no model, which ExportGridToFile tests before
    // any writer runs.
    const QAbstractItemModel* model;
};

// Walks the header by visual position but stores logical indexes, so a column the user dragged is
// exported where it is seen. With model columns shown in the order 2, 0, 1 and column 0 hidden,
// the result is {2, 1}.
Sheet VisibleColumns(const QAbstractItemView* grid)
{
    Sheet sheet{{}, grid->model()};
    if (!sheet.model)
        return sheet;
    const QHeaderView* header = GridHeader(grid);
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            sheet.columns.push_back(logical);
    }
    return sheet;
}

QString Title(const Sheet& s, int column)
{
    return s.model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The index is built without a parent, so this reads top-level rows. A cell without data gives an
// empty string.
QString Cell(const Sheet& s, int row, int column)
{
    return s.model->index(row, column).data(Qt::DisplayRole).toString();
}

// Quotes a field when it holds a comma, a quote or a line break, doubling the inner quotes: 5"
// pipe becomes "5"" pipe", while plain text passes unchanged.
QString CsvField(QString text)
{
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

// QSaveFile writes to a temporary file and puts it in the target's place at commit. The order of
// the tests matters: after a failed open or a short write commit is not reached, and the old file
// stays as it was.
void WriteText(const QString& fileName, const QByteArray& content)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw KwError(QStringLiteral("无法写入文件") + fileName + QStringLiteral(": ") + file.errorString());
}

void WriteDelimited(const Sheet& s, const QString& fileName, QChar separator, bool quote)
{
    QString out;
    // Takes a function from model column to text, so the title row and the data rows share the
    // same separators and line ends.
    const auto line = [&](auto field) {
        for (size_t i = 0; i < s.columns.size(); ++i) {
            if (i)
                out += separator;
            const QString f = field(s.columns[i]);
            // Unquoted output has no way to mark a tab as part of a cell, so it becomes a space;
            // otherwise the cells after it would shift one column.
            out += quote ? CsvField(f) : QString(f).replace(QLatin1Char('\t'), QLatin1Char(' '));
        }
        out += QStringLiteral("\r\n");
    };
    line([&](int c) { return Title(s, c); });
    for (int r = 0; r < s.model->rowCount(); ++r)
        line([&](int c) { return Cell(s, r, c); });
    // The byte-order mark lets spreadsheet programs read the Chinese texts right.
    WriteText(fileName, QByteArray("\xEF\xBB\xBF") + out.toUtf8());
}

// Titles and cells are escaped, so a text holding < or & shows as typed instead of being read as
// markup.
void WriteHtml(const Sheet& s, const QString& fileName)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>"
                                 "table{border-collapse:collapse;font:12px sans-serif}"
                                 "th{background:#267bac;color:#fff}td,th{border:1px solid #c8d6e2;padding:3px 6px}"
                                 "</style></head><body><table>\n<tr>");
    for (int c : s.columns)
        out += QStringLiteral("<th>") + Title(s, c).toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (int r = 0; r < s.model->rowCount(); ++r) {
        out += QStringLiteral("<tr>");
        for (int c : s.columns)
            out += QStringLiteral("<td>") + Cell(s, r, c).toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table></body></html>\n");
    WriteText(fileName, out.toUtf8());
}

// Goes by the stored type, not by the look: a code kept as a string, such as "000001", is not a
// number here and keeps its zeros as text.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A shown text that is a figure: digits with their sign, separators, point or percent sign;
// how it looks, so that a file shows it the same way.
struct ShownFigure {
    // False in a default-made value, which WriteXlsx relies on to send a cell to its text branch.
    bool Ok = false;
    double Number = 0;  // as shown: 28.14 of "28.14%"
    int Decimals = 0;
    int Digits = 0;                                         // before the point
    bool Grouped = false, Percent = false, Padded = false;  // Padded: a code's leading zeros
};

// Takes the text apart from the outside in. "-1,234.50%" gives Percent and Grouped, then Number
// -1234.5 from "-1234.50", two Decimals and four Digits, the sign not counted. The other fields
// mean something only when Ok is true.
ShownFigure ReadFigure(QString text)
{
    ShownFigure f;
    text.remove(QLatin1Char(' '));
    f.Percent = text.endsWith(QLatin1Char('%'));
    if (f.Percent)
        text.chop(1);
    f.Grouped = text.contains(QLatin1Char(','));
    text.remove(QLatin1Char(','));
    f.Number = text.toDouble(&f.Ok);
    f.Ok = f.Ok && std::isfinite(f.Number) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    f.Decimals = dot < 0 ? 0 : int(text.size() - dot - 1);
    const int sign = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'));
    f.Digits = int((dot < 0 ? text.size() : dot) - sign);
    // Asking for more than one digit keeps "0" and "0.50" from counting as padded, and also keeps
    // the index inside the text when it is empty or a bare sign.
    f.Padded = f.Digits > 1 && text[sign] == QLatin1Char('0');
    return f;
}

// Value shown as f, to the half of its last decimal.
bool ShowsAs(double Value, const ShownFigure& f)
{
    // With two decimals the tolerance is 0.005: 28.1367 passes for "28.14", being 0.0033 away, and
    // 28.13 does not. The small relative term absorbs binary rounding at an exact half.
    return std::fabs(Value - f.Number) <= 0.5 * std::pow(10.0, -f.Decimals) + 1e-9 * std::fabs(f.Number);
}

// The number format that shows Value as the user saw it: grouping, decimals, leading zeros of a
// code, a percent of a fraction or a figure already in percent; empty when the number shown is
// not the value (another unit).
QByteArray NumberFormat(double Value, const ShownFigure& f)
{
    // 0.2814 shown as "28.14%" matches after the multiplication and gets a real percent format,
    // which scales by 100 itself. A value of 28.14 with the same text fails here and gets a quoted
    // percent sign, a literal that leaves the number alone.
    const bool fraction = f.Percent && ShowsAs(Value * 100, f);
    if (!fraction && !ShowsAs(Value, f))
        return {};
    // Grouping wins over padding. "10,500.50" ends up as "#,##0.00", and a number shown as "00123"
    // as "00000".
    QByteArray format = f.Grouped ? "#,##0" : f.Padded ? QByteArray(f.Digits, '0') : "0";
    if (f.Decimals > 0)
        format += '.' + QByteArray(f.Decimals, '0');
    if (f.Percent)
        format += fraction ? "%" : "\"%\"";
    return format;
}

// Sheet row 0 holds the titles, so model row r lands on sheet row r + 1. Nothing is caught here:
// what the workbook writer throws reaches the caller.
void WriteXlsx(const Sheet& s, const QString& fileName)
{
    TWorkbookWriter book(fileName);
    const int sheet = book.AddSheet();
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const QString text = Title(s, s.columns[i]);
        book.WriteText(sheet, 0, int(i), text, TWorkbookWriter::Title);
        // The width follows the UTF-8 size, where a common Chinese character takes three bytes: a
        // title of four gives 12 * 1.2 = 14.4. A title of two gives 7.2 and is raised to the floor
        // of 8.
        book.SetColumnWidth(sheet, int(i), qMax(8.0, text.toUtf8().size() * 1.2));
    }
    for (int r = 0; r < s.model->rowCount(); ++r) {
        for (size_t i = 0; i < s.columns.size(); ++i) {
            const QModelIndex index = s.model->index(r, s.columns[i]);
            const QVariant value = index.data(Qt::EditRole);
            // Numbers stay numbers so the sheet can sum them, in the look the grid gave them;
            // an empty one stays empty; everything else as shown, an id shown as its name too.
            const QString shown = index.data(Qt::DisplayRole).toString();
            // A null variant can still carry a number type and would convert to 0. The default
            // figure, with Ok false, sends it to the text branch instead.
            const ShownFigure figure = IsNumber(value) && !value.isNull() ? ReadFigure(shown) : ShownFigure();
            const QByteArray format = figure.Ok ? NumberFormat(value.toDouble(), figure) : QByteArray();
            if (!format.isEmpty()) {
                TWorkbookWriter::TCellLook look;
                // The format array is declared outside this block, so the characters handed over
                // are still alive when WriteNumber runs.
                look.NumberFormat = format.constData();
                book.WriteNumber(sheet, r + 1, int(i), value.toDouble(), look);
            } else if (figure.Ok) {
                // The text is a figure but not this value, say 1500000 shown as "150.00" in
                // another unit. The value is written without a look, since a format copied from
                // the text would suggest a match that is not there.
                book.WriteNumber(sheet, r + 1, int(i), value.toDouble());
            } else {
                book.WriteText(sheet, r + 1, int(i), shown);
            }
        }
    }
    book.Save();
}

// A DBF field name from a column title: at most 10 GBK bytes as the standard table holds
// them, never cut inside a character, unique in the table.
QString DbfFieldName(const QString& title, int column, std::set<QByteArray>& taken)
{
    QString name = title.trimmed();
    // The field specs built in WriteDbf separate their parts with this character, so one inside a
    // title would shift the type and width.
    name.replace(QLatin1Char('|'), QLatin1Char('_'));
    constexpr int kNameBytes = 10;
    name = GbkLeft(name, kNameBytes);
    // Here column is the position among the exported columns, so a blank title in the first one
    // becomes F1.
    if (name.isEmpty())
        name = QStringLiteral("F%1").arg(column + 1);
    QString unique = name;
    // The insert both tests and reserves the name. Names are compared in upper case, so "Price"
    // and "PRICE" collide.
    for (int n = 2; !taken.insert(GbkEncode(unique).toUpper()).second; ++n) {
        const QString suffix = QLatin1Char('_') + QString::number(n);
        // The cut starts from name, not from the last attempt, so suffixes do not pile up. A
        // second "证券代码名", 10 bytes long, is cut to 8 bytes and becomes "证券代码_2", again 10.
        unique = GbkLeft(name, kNameBytes - suffix.size()) + suffix;
    }
    return unique;
}

// A column of numbers shown as figures becomes a numeric field holding the figures as shown
// (28.14 of "28.14%", 10500.50 of "10,500.50"), a column of days a date field; the rest
// character fields as wide as their widest GBK text, up to the 254 bytes a standard field holds.
enum class DbfKind { Number, Day, Text };

// The length test holds the text to the fixed form that shrinks to the eight digits of a date
// field; the parse rejects days that do not exist, such as 2024-02-30.
bool ShowsDay(const QString& text)
{
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Used both to measure a column and to fill it, so the width fits what is stored. With two
// decimals "28.1%" becomes "28.10", and "2024-03-15" becomes "20240315". An empty text stays
// empty, so a blank figure is not turned into 0.
QString DbfValue(DbfKind kind, const QString& shown, int decimals)
{
    if (shown.isEmpty())
        return shown;
    switch (kind) {
    case DbfKind::Number:
        return QString::number(ReadFigure(shown).Number, 'f', decimals);
    case DbfKind::Day:
        return QString(shown).remove(QLatin1Char('-'));
    case DbfKind::Text:
        break;
    }
    return shown;
}

// Works in two passes over the model: the first settles kind, decimals, width and name per column,
// the second fills the records. kinds, places and specs share one index, the position in
// s.columns, which is also the field number.
void WriteDbf(const Sheet& s, const QString& fileName)
{
    const int rows = s.model->rowCount();
    QStringList specs;
    std::vector<DbfKind> kinds;
    std::vector<int> places;
    std::set<QByteArray> taken;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const int c = s.columns[i];
        bool number = true, day = true, filled = false;
        int decimals = 0;
        // Stops early once the column can be neither number nor day. The decimals found so far
        // then no longer matter, because a text field ignores them.
        for (int r = 0; r < rows && (number || day); ++r) {
            const QModelIndex index = s.model->index(r, c);
            const QString shown = index.data(Qt::DisplayRole).toString();
            // Blank cells have no say in the kind, so a column of figures with gaps is still
            // numeric.
            if (shown.isEmpty())
                continue;
            filled = true;
            const ShownFigure figure = ReadFigure(shown);
            number = number && IsNumber(index.data(Qt::EditRole)) && figure.Ok;
            day = day && ShowsDay(shown);
            decimals = qMax(decimals, figure.Decimals);
        }
        // A column with no filled cell still has both flags true, so filled must be tested first;
        // such a column becomes text of width 1.
        const DbfKind kind = !filled ? DbfKind::Text : day ? DbfKind::Day : number ? DbfKind::Number : DbfKind::Text;
        // Capped before the widths are measured, so the measured texts already have the decimals
        // that will be written.
        decimals = qMin(decimals, 15);
        int width = 1;
        for (int r = 0; r < rows; ++r)
            width = qMax(width, int(GbkByteLength(DbfValue(kind, Cell(s, r, c), decimals))));
        const QString name = DbfFieldName(Title(s, c), int(i), taken);
        switch (kind) {
        case DbfKind::Number:
            specs << QStringLiteral("%1|N|%2|%3").arg(name).arg(qMin(width, 255)).arg(decimals);
            break;
        case DbfKind::Day:
            specs << QStringLiteral("%1|D|8|0").arg(name);
            break;
        case DbfKind::Text:
            specs << QStringLiteral("%1|C|%2|0").arg(name).arg(qMin(width, 254));
            break;
        }
        kinds.push_back(kind);
        places.push_back(decimals);
    }
    // A standard table is only ever created new: it is written beside the target and then
    // takes its place, so a failed export leaves the old file as it was.
    QString part;
    {
        // The probe finds an unused name in the target's own folder, which keeps the later rename
        // within one file system. Leaving this block removes the probe's file before the table is
        // created under that name.
        QTemporaryFile probe(fileName + QStringLiteral(".XXXXXX"));
        if (!probe.open())
            throw KwError(QStringLiteral("无法创建文件") + fileName);
        part = probe.fileName();
    }
    if (!CreateDbfFile(part, specs))
        throw KwError(QStringLiteral("无法创建文件") + fileName);
    // The table lives inside the try block, so it is destroyed before the catch removes the part
    // file and before the rename moves it.
    try {
        TKwDBF table;
        table.SetFileName(part);
        table.Open();
        for (int r = 0; r < rows; ++r) {
            table.Append();
            for (size_t i = 0; i < s.columns.size(); ++i)
                table.GetField(int(i))->SetAsString(DbfValue(kinds[i], Cell(s, r, s.columns[i]), places[i]));
            table.Post();
        }
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // QFile::rename refuses an existing target, while POSIX rename replaces it in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(part);
        throw KwError(QStringLiteral("无法写入文件") + fileName);
    }
}

// RTF text: braces and backslashes escaped, everything past ASCII as \uN? (signed 16-bit).
QByteArray RtfText(const QString& text)
{
    QByteArray out;
    // Goes by UTF-16 units, so a character beyond 16 bits is written as two escapes.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c == u'\r') {
            // Dropped so that a CR LF pair gives one line break, written for the LF.
            continue;
        } else if (c < 0x80) {
            out += char(c);
        } else {
            // Codes above 32767 turn negative: 宋 is written as 23435, the full-width comma U+FF0C
            // as 65292 - 65536 = -244. The question mark is the one fallback character that the
            // header's uc1 setting tells readers to skip.
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
    return out;
}

void WriteRtf(const Sheet& s, const QString& fileName)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 " +
                     RtfText(QStringLiteral("宋体")) + ";}}\\uc1\\fs18\n";
    // The row definition is built once and repeated before each row, as RTF keeps cell borders and
    // edges per row.
    QByteArray rowStart = "\\trowd\\trgaph60";
    int right = 0;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        // A cell is given by its right edge, not its width, so the edges add up: 1600, 3200, 4800.
        // The columns all come out equally wide.
        right += 1600;
        rowStart += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(right);
    }
    const auto row = [&](auto field, bool bold) {
        out += rowStart + '\n';
        for (int c : s.columns)
            out += "\\pard\\intbl" + QByteArray(bold ? "\\b " : " ") + RtfText(field(c)) + (bold ? "\\b0" : "") + "\\cell\n";
        out += "\\row\n";
    };
    row([&](int c) { return Title(s, c); }, true);
    for (int r = 0; r < s.model->rowCount(); ++r)
        row([&](int c) { return Cell(s, r, c); }, false);
    out += "\\pard\n}\n";
    WriteText(fileName, out);
}

}  // namespace

QString GridExportExtension(TGridExportKind kind)
{
    // Without a default label a compiler can warn when a new kind has no extension; the return at
    // the end serves a value outside the enumeration.
    switch (kind) {
    case TGridExportKind::Xlsx:
        return QStringLiteral(".xlsx");
    case TGridExportKind::Dbf:
        return QStringLiteral(".dbf");
    case TGridExportKind::Rtf:
        return QStringLiteral(".rtf");
    case TGridExportKind::Text:
        return QStringLiteral(".txt");
    case TGridExportKind::Csv:
        return QStringLiteral(".csv");
    case TGridExportKind::Html:
        return QStringLiteral(".htm");
    }
    return QString();
}

// The name is used as given, with no extension added. A model without rows still yields a file
// with its titles; a grid without a model raises the error.
void ExportGridToFile(const QAbstractItemView* grid, const QString& fileName, TGridExportKind kind)
{
    const Sheet sheet = VisibleColumns(grid);
    if (!sheet.model)
        throw KwError(QStringLiteral("没有可导出的数据"));
    switch (kind) {
    case TGridExportKind::Xlsx:
        WriteXlsx(sheet, fileName);
        break;
    case TGridExportKind::Text:
        WriteDelimited(sheet, fileName, QLatin1Char('\t'), false);
        break;
    case TGridExportKind::Csv:
        WriteDelimited(sheet, fileName, QLatin1Char(','), true);
        break;
    case TGridExportKind::Html:
        WriteHtml(sheet, fileName);
        break;
    case TGridExportKind::Dbf:
        WriteDbf(sheet, fileName);
        break;
    case TGridExportKind::Rtf:
        WriteRtf(sheet, fileName);
        break;
    }
}

namespace {

struct ExportFilter {
    const char* filter;
    TGridExportKind kind;
};

// The order counts: the first entry is preselected in the dialog and is also the fallback kind.
const ExportFilter kExportFilters[] = {
    {"Excel 文档 (*.xlsx)", TGridExportKind::Xlsx}, {"DBF 文档(*.dbf)", TGridExportKind::Dbf},
    {"Text files (*.txt)", TGridExportKind::Text},  {"Comma separated values (*.csv)", TGridExportKind::Csv},
    {"HTML file (*.htm)", TGridExportKind::Html},   {"Rich Text Format (*.rtf)", TGridExportKind::Rtf},
};

}  // namespace

// fileName goes in as the proposal and comes out as the choice. On cancel both fileName and kind
// keep their old values.
bool ChooseGridExportFile(QWidget* parent, QString& fileName, TGridExportKind& kind)
{
    const QString folder = ProgramDir() + QStringLiteral("/导出文件");
    QDir().mkpath(folder);
    QStringList filters;
    for (const ExportFilter& f : kExportFilters)
        filters << QString::fromUtf8(f.filter);
    QFileDialog dialog(parent, QStringLiteral("导出"), folder);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    // A name the caller proposes stands in the name field.
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The position in filters equals the position in kExportFilters. An unknown filter gives -1,
    // which qMax turns into the first entry, the workbook.
    const int chosen = int(filters.indexOf(dialog.selectedNameFilter()));
    fileName = dialog.selectedFiles().first();
    kind = kExportFilters[qMax(0, chosen)].kind;
    return true;
}
