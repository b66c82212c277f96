#include "framework/ui/controls/gridfooter.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QMetaObject>

#include <vector>

TGridFooter::TGridFooter(QAbstractItemView* grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    setObjectName(grid->objectName() + QStringLiteral("Footer"));
    setFixedHeight(22);
    QHeaderView* header = GridHeader(grid);
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    TDBGridEhFeatures::Of(grid)->AdoptFooter(this);
    // A grid with a footer line of its own (the tree grid) leaves the footer to this strip.
    grid->setProperty(TKwTreeGrid::kFooterStripProperty, QVariant::fromValue<QObject*>(this));
    connect(this, &QObject::destroyed, grid, [grid, self = static_cast<QObject*>(this)] {
        if (grid->property(TKwTreeGrid::kFooterStripProperty).value<QObject*>() == self)
            grid->setProperty(TKwTreeGrid::kFooterStripProperty, QVariant());
    });
}

QString TGridFooter::TextOf(int logical) const
{
    if (CellText)
        return CellText(logical);
    // Unfed, the strip shows what the grid answers for its footer (the tree's sums).
    QString text;
    if (grid_->metaObject()->indexOfMethod("FooterCellText(int)") >= 0)
        QMetaObject::invokeMethod(grid_, "FooterCellText", Qt::DirectConnection, Q_RETURN_ARG(QString, text),
                                  Q_ARG(int, logical));
    return text;
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Color.isValid() ? Color : skin::WindowColor);
    p.setPen(skin::DialogLine);
    p.drawLine(0, 0, width(), 0);
    if (!grid_->model())
        return;
    const QHeaderView* header = GridHeader(grid_);
    struct Cell {
        QRect rect;
        QString text;
    };
    std::vector<Cell> cells;  // shown columns, left to right
    for (int v = 0; v < header->count(); ++v) {
        const int i = header->logicalIndex(v);
        if (i < 0 || header->isSectionHidden(i))
            continue;
        cells.push_back({CellRect(i), TextOf(i)});
    }
    for (const Cell& c : cells) {
        p.setPen(skin::DialogLine);
        p.drawLine(c.rect.topRight(), c.rect.bottomRight());
    }
    p.setPen(skin::Text);
    for (size_t k = 0; k < cells.size(); ++k) {
        const QString& text = cells[k].text;
        if (text.isEmpty())
            continue;
        if (IsFigureText(text)) {
            // Figures end 2 pixels from the cell's right edge, as the grids draw them.
            p.drawText(cells[k].rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       text);
            continue;
        }
        // A label ("共1条", "合计(4条)") reads from its start and runs on over empty cells.
        QRect room = cells[k].rect;
        for (size_t n = k + 1; n < cells.size() && cells[n].text.isEmpty(); ++n)
            room.setRight(cells[n].rect.right());
        p.fillRect(room.adjusted(1, 1, -1, 0), Color.isValid() ? Color : skin::WindowColor);
        p.drawText(room.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

QRect TGridFooter::CellRect(int logical) const
{
    const QHeaderView* header = GridHeader(grid_);
    const int x0 = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(0, 0))).x();
    return QRect(x0 + header->sectionViewportPosition(logical), 1, header->sectionSize(logical), height() - 1);
}
