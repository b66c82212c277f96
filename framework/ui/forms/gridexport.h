#pragma once
// Writes what a grid shows (visible columns in screen order, their titles, the display texts)
// to a file a spreadsheet, a database tool, a word processor or a browser opens.

#include <QString>

class QAbstractItemView;
class QWidget;

enum class TGridExportKind { Xlsx, Dbf, Text, Csv, Html, Rtf };

// The kind's file name extension, with the dot.
QString GridExportExtension(TGridExportKind kind);
// Raises KwError with the reason when the file cannot be written.
void ExportGridToFile(const QAbstractItemView* grid, const QString& fileName, TGridExportKind kind);

// The save dialog "导出" over the kinds, opened in <program>/导出文件 with the name fileName
// proposes (none when empty); false when cancelled.
bool ChooseGridExportFile(QWidget* parent, QString& fileName, TGridExportKind& kind);
