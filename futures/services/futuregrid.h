#pragma once
// The read-only list grid the futures desk's hosted pages share: whole rows, no editing,
// filling its owner.

#include <QAbstractItemView>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace futures {

QTableView* MakeListGrid(QWidget* owner, const char* name, QAbstractItemModel* model, QAbstractItemView::SelectionMode mode);

}  // namespace futures
