#pragma once
// Writes what a grid shows (visible columns in screen order, their titles, the display texts)
// to a file a spreadsheet or a browser opens.

#include <QString>

class QTableView;

enum class TGridExportKind { Xlsx, Text, Csv, Html };

// The kind's file name extension, with the dot.
QString GridExportExtension(TGridExportKind kind);
// Raises KwError with the reason when the file cannot be written.
void ExportGridToFile(const QTableView* grid, const QString& fileName, TGridExportKind kind);
