#pragma once
// Prints what a grid shows, page by page, with repeated column titles, an optional title and
// a page footer of three texts (left, centre, right). Footer texts may hold the macros
// "&[Page]", "&[Pages]", "&[LongDate]", "&[Date]" and "&[Time]".

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>

class QPainter;
class QPrinter;
class QAbstractItemView;

class TGridPrinter : public QObject {
    Q_OBJECT
public:
    explicit TGridPrinter(QObject* parent = nullptr);

    QAbstractItemView* DBGridEh = nullptr;
    bool Landscape = true;
    double MarginsCm = 2.0;
    QStringList Title;
    QFont TitleFont;
    QFont SubTitleFont;
    QStringList PageFooterLeftText;
    QString PageFooterCenterText;
    QString PageFooterRightText;
    // The clock the footer's date and time macros read; tests pin it.
    std::function<QDateTime()> Now;

    // Lays the grid out on the printer's pages and prints them; returns the page count.
    int Print(QPrinter* printer);
    // The printer dialog, then the pages; false when the user cancels.
    bool PrintWithDialog(QWidget* parent);
    // The print preview, from which the user prints.
    void Preview(QWidget* parent);

    QString ExpandMacros(const QString& text, int page, int pages) const;
    // The footer's last left line names who prints ("打印人:" + name, added when there is
    // none); an empty name clears the left lines.
    void SetPrintedBy(const QString& name);
};
