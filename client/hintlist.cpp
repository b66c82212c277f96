/*
 * Shows two-column status lines in a list sized to its rows, and turns the quote status text into
 * such lines. Each row has a record in hints_ at the same index; the delegate asks the list for
 * that record and for the hovered row while painting, so rows and records must be added and
 * cleared together. Mouse events only change the hovered row and ask for a repaint.
 */
#include "client/hintlist.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

namespace {

class THintDelegate : public QStyledItemDelegate {
public:
    explicit THintDelegate(THintList* list) : QStyledItemDelegate(list), list_(list) { }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const THintObject* hint = list_->Hint(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        QColor back = index.row() == list_->HoveredRow() ? QColor(Qt::lightGray) : QColor(0x87, 0xce, 0xeb);
        QColor text = Qt::black;
        if (selected) {
            back = option.palette.color(QPalette::Highlight);
            text = option.palette.color(QPalette::HighlightedText);
        }
        p->save();
        p->fillRect(option.rect, back);
        p->setPen(text);
        if (hint) {
            const QRect r = option.rect;
            // The name's rectangle runs to the right edge, so a line with an empty status, such as
            // the not-connected one, has the full width.
            p->drawText(QRect(r.left() + THintList::NameLeft, r.top(), r.width() - THintList::NameLeft, r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, hint->Name);
            p->drawText(QRect(r.left() + THintList::StatusLeft, r.top(), r.width() - THintList::StatusLeft, r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, hint->Status);
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(262, THintList::ItemHeight);
    }

private:
    THintList* list_;
};

}  // namespace

THintList::THintList(QWidget* owner) : QListWidget(owner)
{
    setObjectName(QStringLiteral("HintList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    // Without tracking, moves would arrive only while a button is held and hovering would not
    // show.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // setItemDelegate takes no ownership; the delegate is deleted as the list's child.
    setItemDelegate(new THintDelegate(this));
    setFixedWidth(262);
    FitHeight();
}

THintList::~THintList() = default;

void THintList::AddHint(const QString& itemText, int kind, const QString& name, const QString& status, int flag)
{
    hints_.push_back(std::make_unique<THintObject>(THintObject{kind, name, status, flag}));
    addItem(itemText);
    FitHeight();
}

void THintList::ClearHints()
{
    clear();
    hints_.clear();
    hovered_ = -1;
    FitHeight();
}

const THintObject* THintList::Hint(int row) const
{
    return row >= 0 && size_t(row) < hints_.size() ? hints_[size_t(row)].get() : nullptr;
}

void THintList::FitHeight()
{
    // Both scroll bars are off, so the height must hold all rows: three rows make 90 pixels.
    setFixedHeight(count() * ItemHeight);
}

void THintList::mouseMoveEvent(QMouseEvent* event)
{
    // Where there is no item indexAt gives an invalid index, whose row is -1, the value for no
    // hover.
    const int row = indexAt(event->position().toPoint()).row();
    if (row != hovered_) {
        hovered_ = row;
        viewport()->update();
    }
    QListWidget::mouseMoveEvent(event);
}

void THintList::leaveEvent(QEvent* event)
{
    if (hovered_ != -1) {
        hovered_ = -1;
        viewport()->update();
    }
    QListWidget::leaveEvent(event);
}

void FillQuoteHints(THintList* list, const QString& status, const QString& notConnected)
{
    list->ClearHints();
    static const QRegularExpression group(QStringLiteral("\\{\\[([^\\]]*)\\]\\[([^\\]]*)\\]\\[([^\\]]*)\\]\\}"));
    int n = 0;
    // "{[A][B][C]}" becomes name "A" and status "C[B]"; text that does not fit the pattern is
    // passed over. The not-connected line takes the next number after the links.
    for (auto it = group.globalMatch(status); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        list->AddHint(QString::number(n), n, m.captured(1),
                      m.captured(3) + QLatin1Char('[') + m.captured(2) + QLatin1Char(']'), 0);
        ++n;
    }
    if (!notConnected.isEmpty())
        list->AddHint(QString::number(n), n, notConnected, QString(), 0);
}
