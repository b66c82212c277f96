#pragma once
// The check column of the IPO and vote grids: the status map's image of kind "1007" instead of
// a check box; a click toggles the row.

#include <QStyledItemDelegate>

#include <functional>

namespace orders {

class TIpoCheckDelegate : public QStyledItemDelegate {
public:
    // Text: the row's check value ("1"/"0", "TRUE"/"FALSE"); empty for no row. Toggle: the
    // click's new state for the row.
    TIpoCheckDelegate(QObject* Parent, std::function<QString(int Row)> Text, std::function<void(int Row, bool On)> Toggle);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override;

    static bool IsOn(const QString& Text);

private:
    std::function<QString(int)> text_;
    std::function<void(int, bool)> toggle_;
};

}  // namespace orders
