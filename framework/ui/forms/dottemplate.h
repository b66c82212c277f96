#pragma once
// Documents filled from word-processor templates: the template's companion file (".dotcfg", one
// section per dataset field with the mark's "name", "index" and kind "dit") says which mark
// of the template each field of the dataset's current row fills.

#include <QList>
#include <QString>

#include <cstdint>

class TKwDataSet;

namespace orders {

enum TDotItemKind : std::uint8_t { ditNone = 0, ditText = 1, ditShape = 2, ditCellRow = 3, ditTableRow = 4 };

struct TDotItem {
    QString Name;
    qint32 Index = -1;
    TDotItemKind Kind = ditNone;
    QString Value;
};
using TDotItemArray = QList<TDotItem>;

// The kind a companion file names ("ditText" ...), blanks trimmed; anything else is ditNone.
TDotItemKind DotItemKind(const QString& Text);

// The items of a companion file for the dataset's current row, in file order. An item missing
// its name, index, kind or value is (empty, -1, ditNone, empty). Lines "bookmark=field" before
// any section, as older companion files have, fill that bookmark wherever it stands: they
// come back with index 0 and are placed by FillDotTemplate.
TDotItemArray ReadDotItems(const QString& CompanionText, TKwDataSet& DataSet);

// Fills a copy of the template with the items and writes it as Output; false with the reason
// in Message (and nothing written) when the template is missing, the output exists and may not
// be replaced, a mark is not in the template, or reading or writing fails; true with "文件已经
// 生成". A ".dot" template is looked for as the ".dotx" of the same name first.
bool FillDotTemplate(const QString& Template, const QString& Output, const TDotItemArray& Items, QString& Message,
                     bool Overwrite);

// Reads the companion file (through a copy in TMP/) for the dataset's current row and fills the
// template with its items: FillDotTemplate.
bool FillDotTemplateFromDataSet(const QString& Template, const QString& Companion, const QString& Output, QString& Message,
                                bool Overwrite, TKwDataSet& DataSet);

// The copy of File in TMP/ below the program folder, named "yyyymmdd_hhmmss_zzz_DotToWord_" and
// File's name; an older file of that name is replaced. Empty when it cannot be made.
QString CopyToDotTemp(const QString& File);

// The text without the characters a file name cannot hold: \ / : * ? " > < |.
QString StripFileNameChars(const QString& Text);

}  // namespace orders
