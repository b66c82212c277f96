/*
 * Prints a grid on as many pages as its rows need, with the column titles repeated on each. Print
 * does the whole job: it picks the columns, finds one scale for everything, works out the rows per
 * page and then draws. PrintWithDialog and Preview both end in it. The settings are public members
 * read when Print runs, so the grid, titles and footer texts must be set before. Footer macros are
 * expanded page by page, because the page number changes.
 */
#include "framework/ui/forms/gridprint.h"

#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QAbstractItemView>

#include <vector>

namespace {
// A printed column hidden on screen has no width there: it prints at the default width.
int GridPrintWidth(const QHeaderView* header, int logical)
{
    return header->isSectionHidden(logical) ? header->defaultSectionSize() : header->sectionSize(logical);
}
}  // namespace

TGridPrinter::TGridPrinter(QObject* parent)
    : QObject(parent), TitleFont(SkinFont(QStringLiteral("宋体"), 21, true)),
      SubTitleFont(SkinFont(QStringLiteral("宋体"), 17)), Now([] { return QDateTime::currentDateTime(); })
{
}

QString TGridPrinter::ExpandMacros(const QString& text, int page, int pages) const
{
    // Read once per call, so the date and time within one text belong to the same moment even
    // around midnight. "&[Page]/&[Pages]" on the second of five pages gives "2/5".
    const QDateTime now = Now();
    QString out = text;
    out.replace(QStringLiteral("&[Pages]"), QString::number(pages));
    out.replace(QStringLiteral("&[Page]"), QString::number(page));
    out.replace(QStringLiteral("&[LongDate]"), now.date().toString(QStringLiteral("yyyy'年'M'月'd'日'")));
    out.replace(QStringLiteral("&[Date]"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
    out.replace(QStringLiteral("&[Time]"), now.time().toString(QStringLiteral("HH:mm:ss")));
    return out;
}

int TGridPrinter::Print(QPrinter* printer)
{
    // Without a grid or model, or when the painter cannot start, the result is 0 pages.
    if (!DBGridEh || !DBGridEh->model())
        return 0;
    // Orientation and margins come before the painter starts and before the paint rectangle is
    // read, because the whole layout below is measured from that rectangle.
    printer->setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(MarginsCm * 10, MarginsCm * 10, MarginsCm * 10, MarginsCm * 10),
                            QPageLayout::Millimeter);
    const QAbstractItemModel* model = DBGridEh->model();
    const QHeaderView* header = GridHeader(DBGridEh);
    std::vector<int> columns;
    int gridWidth = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // GridColumnPrinted decides, not the hidden flag, so a column hidden on screen may be
        // printed. gridWidth adds up screen pixels.
        if (GridColumnPrinted(DBGridEh, logical)) {
            columns.push_back(logical);
            gridWidth += GridPrintWidth(header, logical);
        }
    }
    QPainter p;
    if (!p.begin(printer))
        return 0;
    // The printable area moved to start at 0, 0, as the painter's origin is its top left corner
    // and not the paper's.
    const QRect page = printer->pageLayout()
                           .paintRectPixels(printer->resolution())
                           .translated(-printer->pageLayout().paintRectPixels(printer->resolution()).topLeft());
    // Screen pixels to printer pixels, shrunk when the grid is wider than the page.
    double scale = printer->resolution() / 96.0;
    // At 1200 dpi the scale starts at 12.5. A grid of 1000 pixels would need 12500, so on a page
    // 10000 wide it drops to 10. Fonts, row heights and gaps are derived from this scale and
    // shrink along.
    if (gridWidth * scale > page.width())
        scale = page.width() / double(qMax(1, gridWidth));
    QFont body = DBGridEh->font();
    // Qt rejects a pixel size of 0 or less, hence the floor of 1.
    body.setPixelSize(qMax(1, int(12 * scale)));
    p.setFont(body);
    const int rowHeight = int(24 * scale);
    const int footerHeight = int(3 * rowHeight);
    // Measured with the same fonts and gaps the first page draws with; the two loops must stay in
    // step or the rows run into the footer.
    int titleHeight = 0;
    for (int i = 0; i < Title.size(); ++i) {
        QFont f = i == 0 ? TitleFont : SubTitleFont;
        f.setPixelSize(int(f.pixelSize() * scale));
        titleHeight += QFontMetrics(f, printer).height() + int(6 * scale);
    }
    const int rows = model->rowCount();
    // The 1 taken off is the row of column titles. At least one row per page is assumed, so that
    // the rows move on even on a very short page.
    const int firstPageRows = qMax(1, (page.height() - footerHeight - titleHeight) / rowHeight - 1);
    const int otherPageRows = qMax(1, (page.height() - footerHeight) / rowHeight - 1);
    // Rounds the remaining rows up to whole pages: 100 rows with 30 on the first page and 35 on
    // the others give 1 + (70 + 34) / 35 = 3. An empty grid still prints one page with its titles.
    const int pages = rows <= firstPageRows ? 1 : 1 + (rows - firstPageRows + otherPageRows - 1) / otherPageRows;

    int row = 0;
    for (int pageNo = 1; pageNo <= pages; ++pageNo) {
        if (pageNo > 1)
            printer->newPage();
        int y = 0;
        if (pageNo == 1) {
            for (int i = 0; i < Title.size(); ++i) {
                QFont f = i == 0 ? TitleFont : SubTitleFont;
                f.setPixelSize(int(f.pixelSize() * scale));
                p.setFont(f);
                const int h = QFontMetrics(f, printer).height();
                p.drawText(QRect(0, y, page.width(), h), Qt::AlignCenter, Title.at(i));
                y += h + int(6 * scale);
            }
            p.setFont(body);
        }
        // Draws one line of cells at top. For data it takes the alignment from the current row,
        // captured by reference, so row must already stand on the line being drawn.
        const auto drawRow = [&](int top, auto text, bool title) {
            int x = 0;
            for (int c : columns) {
                const int w = int(GridPrintWidth(header, c) * scale);
                const QRect cell(x, top, w, rowHeight);
                if (title)
                    p.fillRect(cell, skin::GridPrintTitle);
                p.setPen(skin::GridPrintLine);
                p.drawRect(cell);
                p.setPen(Qt::black);
                const QVariant align = title ? QVariant() : model->index(row, c).data(Qt::TextAlignmentRole);
                const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
                p.drawText(cell.adjusted(int(3 * scale), 0, -int(3 * scale), 0),
                           flags | Qt::AlignVCenter | Qt::TextSingleLine, text(c));
                x += w;
            }
        };
        drawRow(
            y, [&](int c) { return model->headerData(c, Qt::Horizontal).toString(); }, true);
        y += rowHeight;
        const int count = pageNo == 1 ? firstPageRows : otherPageRows;
        // row runs on from page to page, while i counts the lines of this page.
        for (int i = 0; i < count && row < rows; ++i, ++row) {
            drawRow(
                y, [&](int c) { return model->index(row, c).data().toString(); }, false);
            y += rowHeight;
        }
        // Starts half a row below the space for rows. The texts are aligned to the bottom, so
        // several left lines grow upwards.
        const QRect footer(0, page.height() - footerHeight + rowHeight / 2, page.width(), footerHeight - rowHeight / 2);
        p.drawText(footer, Qt::AlignLeft | Qt::AlignBottom,
                   ExpandMacros(PageFooterLeftText.join(QLatin1Char('\n')), pageNo, pages));
        p.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, ExpandMacros(PageFooterCenterText, pageNo, pages));
        p.drawText(footer, Qt::AlignRight | Qt::AlignBottom, ExpandMacros(PageFooterRightText, pageNo, pages));
    }
    p.end();
    return pages;
}

bool TGridPrinter::PrintWithDialog(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Print(&printer);
    return true;
}

void TGridPrinter::Preview(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    // The preview may ask for the pages more than once, for instance after a change of page setup.
    // Print can be repeated because it keeps no position between calls.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { Print(pr); });
    preview.exec();
}

void TGridPrinter::SetPrintedBy(const QString& name)
{
    if (name.isEmpty()) {
        PageFooterLeftText.clear();
        return;
    }
    // last() needs an element, so an empty list first gets a blank line, which is then
    // overwritten. In a longer list the last line is replaced and the others stay.
    if (PageFooterLeftText.isEmpty())
        PageFooterLeftText << QString();
    PageFooterLeftText.last() = QStringLiteral("打印人:") + name;
}
