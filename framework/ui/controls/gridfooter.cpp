#include "framework/ui/controls/gridfooter.h"

#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QAbstractItemView>

TGridFooter::TGridFooter(QAbstractItemView* grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    setObjectName(grid->objectName() + QStringLiteral("Footer"));
    setFixedHeight(22);
    QHeaderView* header = GridHeader(grid);
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    TDBGridEhFeatures::Of(grid)->AdoptFooter(this);
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Color.isValid() ? Color : skin::WindowColor);
    p.setPen(skin::DialogLine);
    p.drawLine(0, 0, width(), 0);
    if (!grid_->model() || !CellText)
        return;
    const QHeaderView* header = GridHeader(grid_);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QRect cell = CellRect(i);
        p.setPen(skin::DialogLine);
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = CellText(i);
        if (text.isEmpty())
            continue;
        p.setPen(skin::Text);
        // Figures end 2 pixels from the cell's right edge, as the grids draw them.
        p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

QRect TGridFooter::CellRect(int logical) const
{
    const QHeaderView* header = GridHeader(grid_);
    const int x0 = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(0, 0))).x();
    return QRect(x0 + header->sectionViewportPosition(logical), 1, header->sectionSize(logical), height() - 1);
}
