#include "framework/ui/controls/groupheader.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

TGroupHeader::TGroupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

TGroupHeader* TGroupHeader::Install(QTableView* Grid)
{
    QHeaderView* was = Grid->horizontalHeader();
    auto* header = new TGroupHeader(Grid);
    header->setDefaultAlignment(was->defaultAlignment());
    header->setStretchLastSection(was->stretchLastSection());
    header->setSectionsMovable(was->sectionsMovable());
    header->setSortIndicatorShown(was->isSortIndicatorShown());
    const int n = was->count();
    QList<int> sizes, hidden;
    for (int c = 0; c < n; ++c) {
        sizes << was->sectionSize(c);
        if (was->isSectionHidden(c))
            hidden << c;
    }
    Grid->setHorizontalHeader(header);
    for (int c = 0; c < n && c < header->count(); ++c) {
        header->resizeSection(c, sizes[c]);
        header->setSectionHidden(c, hidden.contains(c));
    }
    return header;
}

void TGroupHeader::SetGroupTitle(int Logical, const QString& Title)
{
    if (Title.isEmpty())
        groups_.remove(Logical);
    else
        groups_.insert(Logical, Title);
    updateGeometry();
    viewport()->update();
}

QString TGroupHeader::GroupTitle(int Logical) const
{
    return groups_.value(Logical);
}

bool TGroupHeader::HasGroups() const
{
    return !groups_.isEmpty();
}

bool TGroupHeader::GroupSpan(int Logical, int& First, int& Last) const
{
    const QString title = GroupTitle(Logical);
    if (title.isEmpty() || isSectionHidden(Logical))
        return false;
    First = Last = visualIndex(Logical);
    // Out over hidden neighbours to the next shown one; it belongs when it carries the title.
    const auto reach = [&](int from, int step) {
        int at = from;
        for (int v = from + step; v >= 0 && v < count(); v += step) {
            const int l = logicalIndex(v);
            if (isSectionHidden(l))
                continue;
            if (GroupTitle(l) != title)
                break;
            at = v;
        }
        return at;
    };
    First = reach(First, -1);
    Last = reach(Last, 1);
    return true;
}

int TGroupHeader::RowHeight() const
{
    return QHeaderView::sizeHint().height();
}

QSize TGroupHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (HasGroups())
        s.setHeight(2 * s.height());
    return s;
}

void TGroupHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    int first = 0, last = 0;
    if (!GroupSpan(logical, first, last)) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const int band = rect.height() / 2;
    // The band is drawn whole under each of its columns, each painting only its own part.
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = QRect(left, rect.top(), right - left, band);
    opt.section = logical;
    opt.text = GroupTitle(logical);
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    painter->save();
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), band));
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
    painter->save();
    QHeaderView::paintSection(painter, QRect(rect.left(), rect.top() + band, rect.width(), rect.height() - band), logical);
    painter->restore();
}
