#include "testing/drawn.h"

#include <QAbstractItemView>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace testing_support {

namespace {

// A paint device that keeps what a delegate paints on it instead of pixels.
class TRecordingEngine : public QPaintEngine {
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF& at, const QPixmap&, const QRectF&) override { Picture(at); }
    void drawImage(const QRectF& at, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Picture(at); }
    void drawTextItem(const QPointF&, const QTextItem& item) override { text += item.text(); }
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
    mutable TRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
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
    if (!at.isValid())
        return {};
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.widget = grid;
    option.font = grid->font();
    option.rect = QRect(QPoint(0, 0), at.size());
    option.state |= QStyle::State_Enabled;
    option.showDecorationSelected = true;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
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

}  // namespace testing_support
