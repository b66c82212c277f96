/*
 * Finds out what a view shows by drawing it again off screen. For cells, the view's own delegate
 * paints on a device whose engine notes texts and picture places instead of making pixels. For
 * headers, the style draws a label twice, in its section and with room to spare, and the two
 * images are compared. CutTexts puts both together, going from the shown titles to model columns
 * and then down the rows.
 */
#include "testing/drawn.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QStyleOption>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>

namespace testing_support {

namespace {

// A paint device that keeps what a delegate paints on it instead of pixels.
class TRecordingEngine : public QPaintEngine {
public:
    // Claims every feature, so QPainter has no cause to emulate one by drawing text or pictures
    // some other way.
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF& at, const QPixmap&, const QRectF&) override { Picture(at); }
    void drawImage(const QRectF& at, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Picture(at); }
    // Pieces are joined in painting order with nothing between them: "ab" and then "cd" reads
    // "abcd".
    void drawTextItem(const QPointF&, const QTextItem& item) override { text += item.text(); }
    // Shapes leave no trace: QPaintEngine's own rectangles, lines and ellipses end up in
    // drawPolygon or drawPath, both empty here.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPath(const QPainterPath&) override { }
    Type type() const override { return QPaintEngine::User; }
    QString text;
    QList<QRect> pictures;

private:
    // Where the picture lands on the cell: the painter's own moves and scales applied.
    void Picture(const QRectF& At) { pictures << painter()->transform().mapRect(At).toAlignedRect(); }
};

class TRecordingDevice : public QPaintDevice {
public:
    explicit TRecordingDevice(QSize size) : size_(size) { }
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet must hand out an engine that painting changes.
    mutable TRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        // A ratio of 1 keeps the recorded places in the cell's own units, and 96 dpi gives
        // point-sized fonts the same size on any screen. The scaled ratio is the same 1 in Qt's
        // fixed-point form.
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
};

}  // namespace

DrawnCell DrawnIn(QAbstractItemView* grid, const QModelIndex& cell)
{
    if (!grid || !cell.isValid())
        return {};
    const QRect at = grid->visualRect(cell);
    // A cell that is not laid out has no valid rectangle and gives an empty result.
    if (!at.isValid())
        return {};
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.widget = grid;
    option.font = grid->font();
    // The cell is moved to the origin, so picture places count from its top left corner and not
    // from the viewport's.
    option.rect = QRect(QPoint(0, 0), at.size());
    // initFrom sets this only for an enabled viewport; here the cell is drawn as enabled either
    // way. The option never carries State_Selected.
    option.state |= QStyle::State_Enabled;
    option.showDecorationSelected = true;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A view without an icon size of its own gets 16 by 16.
    option.decorationSize = grid->iconSize().isValid() ? grid->iconSize() : QSize(16, 16);
    TRecordingDevice device(at.size());
    {
        QPainter painter(&device);
        // Not quite opaque: a grid that keeps pictures of its cells' texts writes the text itself.
        painter.setOpacity(0.99);
        grid->itemDelegateForIndex(cell)->paint(&painter, option, cell);
    }
    return {device.engine.text, int(device.engine.pictures.size()), device.engine.pictures};
}

namespace {

// Other kinds of view give null, which the callers turn into no titles or a column of -1.
const QHeaderView* HeaderOf(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// The shown sections' model columns, in the order they stand.
QList<int> ShownSections(const QHeaderView* header)
{
    QList<int> shown;
    if (!header || !header->model())
        return shown;
    // Walks the places from left to right but collects model columns: with column 2 moved to the
    // front of three, the result is 2, 0, 1.
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
            shown << logical;
    return shown;
}

QString SectionText(const QHeaderView* header, int logical)
{
    return header->model()->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
}

}  // namespace

QStringList ShownTitles(const QHeaderView* header)
{
    QStringList titles;
    for (const int logical : ShownSections(header))
        titles << SectionText(header, logical);
    return titles;
}

QStringList ShownTitles(const QAbstractItemView* view)
{
    return ShownTitles(HeaderOf(view));
}

int ColumnTitled(const QHeaderView* header, const QString& title)
{
    // If two shown columns bear the same title, the leftmost wins.
    for (const int logical : ShownSections(header))
        if (SectionText(header, logical) == title)
            return logical;
    return -1;
}

int ColumnTitled(const QAbstractItemView* view, const QString& title)
{
    return ColumnTitled(HeaderOf(view), title);
}

bool SectionTextCut(const QHeaderView* header, int logical)
{
    if (!header || !header->model() || logical < 0 || logical >= header->count())
        return false;
    const bool across = header->orientation() == Qt::Horizontal;
    const QSize place = across ? QSize(header->sectionSize(logical), header->height())
                               : QSize(header->width(), header->sectionSize(logical));
    // A hidden section has size 0 and so counts as not cut.
    if (place.isEmpty())
        return false;
    // The image keeps the section's size in both drawings; only the room told to the style
    // changes. A 60-pixel section is drawn with room for 60 and for 260, and the same 60 pixels
    // are compared, so a label that fits looks alike in both.
    const auto label = [&](QSize room) {
        QImage image(place, QImage::Format_RGB32);
        image.fill(Qt::black);
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.rect = QRect(QPoint(0, 0), room);
        opt.section = logical;
        opt.orientation = header->orientation();
        opt.text = SectionText(header, logical);
        // both start at the same point, whatever the room
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QPainter p(&image);
        p.setFont(header->font());
        header->style()->drawControl(QStyle::CE_HeaderLabel, &opt, &p, header);
        return image;
    };
    return label(place) != label(QSize(place.width() + 200, place.height()));
}

QStringList CutTexts(QAbstractItemView* grid)
{
    QStringList cut;
    const auto* table = qobject_cast<const QTableView*>(grid);
    const auto* tree = qobject_cast<const QTreeView*>(grid);
    const QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
    if (!header || !grid->model())
        return cut;
    for (const QString& title : ShownTitles(header)) {
        const int column = ColumnTitled(header, title);
        if (SectionTextCut(header, column))
            cut << title;
        // Only top-level rows are visited; the children of a tree's rows are not.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString drawn = DrawnIn(grid, grid->model()->index(row, column)).text;
            // U+2026 is the ellipsis that shortened text ends in. Rows are reported from 0.
            if (drawn.contains(QChar(0x2026)))
                cut << QStringLiteral("%1 row %2: %3").arg(title).arg(row).arg(drawn);
        }
    }
    return cut;
}

}  // namespace testing_support
