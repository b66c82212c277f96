/*
 * Builds a list grid over a caller's model; the owner becomes its Qt parent and deletes it, while
 * the model stays with the caller.
 */
#include "futures/services/futuregrid.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace futures {

QTableView* MakeListGrid(QWidget* owner, const char* name, QAbstractItemModel* model, QAbstractItemView::SelectionMode mode)
{
    auto* grid = new QTableView(owner);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(mode);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // The layout installs itself on the owner, which must not have one yet.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

}  // namespace futures
