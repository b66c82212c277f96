#pragma once
// Spreadsheet workbooks: written as .xlsx, read from .xlsx and from the older .xls.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One worksheet as read: its name and its rows from row 1, each cell as text (numbers as the
// file holds them, formulas as their last results, booleans "TRUE"/"FALSE", dates and times
// as "2027-01-04", "2027-01-04 09:30:00" or "09:30:00" in both formats, empty cells empty).
// A row is as long as its last filled cell.
struct TWorkbookSheet {
    QString Name;
    std::vector<QStringList> Rows;
};

// Every worksheet of an .xlsx or .xls file (told apart by their contents), in workbook order.
// Raises KwError with the reason when the file cannot be opened or is not a workbook.
std::vector<TWorkbookSheet> ReadWorkbook(const QString& FileName);

// The yyyymmdd number of a day read from a workbook: a date cell ("2027-01-04") or eight digits
// of a real date ("20270104"); 0 for any other text.
int WorkbookDay(const QString& Text);

// A workbook written beside its file and put in its place only by Save, so that a failed or
// abandoned export leaves no half-written file behind (nor removes the one there was).
class TWorkbookWriter {
public:
    enum TCellStyle { Plain, Text, Title };

    // Raises KwError when the file's folder cannot take it.
    explicit TWorkbookWriter(const QString& FileName);
    ~TWorkbookWriter();
    TWorkbookWriter(const TWorkbookWriter&) = delete;
    TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;

    // A new worksheet, named or numbered; raises KwError when the name is refused (too long,
    // a character a sheet name cannot hold, taken).
    int AddSheet(const QString& Name = QString());
    // Empty texts leave the cell empty; raises KwError for a text a cell cannot hold.
    void WriteText(int Sheet, int Row, int Column, const QString& Value, TCellStyle Style = Plain);
    void WriteNumber(int Sheet, int Row, int Column, double Value);
    // A cell of its own look: bold, centred, filled with an RGB colour (-1 none), framed, and
    // for a number its format ("##,##0.00"). Formats of one look are made once per workbook.
    struct TCellLook {
        bool Bold = false, Centred = false, Border = false;
        int Fill = -1;
        const char* NumberFormat = nullptr;
    };
    void WriteText(int Sheet, int Row, int Column, const QString& Value, const TCellLook& Look);
    void WriteNumber(int Sheet, int Row, int Column, double Value, const TCellLook& Look);
    void SetColumnWidth(int Sheet, int Column, double Width);
    // Writes the workbook and puts it under its name; raises KwError with the reason.
    void Save();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
