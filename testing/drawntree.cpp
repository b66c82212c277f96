/*
 * Paints one cell through the grid link's own DrawColumnCell into an image 20 pixels high.
 */
#include "framework/data/tree/view/kwgridtreeex.h"
#include "testing/drawn.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace testing_support {

QImage DrawnTreeCell(const TKwGridTreeEx& link, int row, int column, int width, Qt::GlobalColor background)
{
    QImage img(width, 20, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    QStyleOptionViewItem opt;
    opt.rect = img.rect();
    // A link without a grid is drawn with the option's default palette and font.
    if (const TKwTreeGrid* grid = link.DbgridEh()) {
        opt.palette = grid->palette();
        opt.font = grid->font();
    }
    link.DrawColumnCell(&p, opt, link.Model()->index(row, column));
    p.end();
    return img;
}

}  // namespace testing_support
