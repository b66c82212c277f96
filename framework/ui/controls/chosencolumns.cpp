/*
 * Carries a grid's column state across a model reset through two handlers sharing one TState.
 * Before the reset, the first stores each section's visibility, width and visual place by field
 * name. When the active dataset reports a change, the second calls Layout for a different field
 * list or puts the stored state back. The grid needs its model before the call, since that model's
 * signal is connected here.
 */
#include "framework/ui/controls/chosencolumns.h"

#include "framework/data/query/kwdataset.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct TSection {
    bool hidden = false;
    int width = 0;
    int place = 0;  // visual index
};

struct TState {
    QStringList fields;                            // of the last new set
    std::optional<QHash<QString, TSection>> kept;  // taken before the model's reset
};

}  // namespace

void LayOutColumnsOnNewFields(QTableView* Grid, TKwDataSet* Query, std::function<void(bool First)> Layout, bool KeepWidths)
{
    auto state = std::make_shared<TState>();
    QObject::connect(Grid->model(), &QAbstractItemModel::modelAboutToBeReset, Grid, [Grid, state] {
        // A close before the reopen empties the header: what it held before waits for the reopen.
        const QHeaderView* header = Grid->horizontalHeader();
        // With 5 known fields and an emptied header the counts differ, so the snapshot already
        // taken is not overwritten.
        if (state->fields.isEmpty() || header->count() != state->fields.size())
            return;
        QHash<QString, TSection> kept;
        for (int c = 0; c < header->count(); ++c)
            kept.insert(state->fields[c], {header->isSectionHidden(c), header->sectionSize(c), header->visualIndex(c)});
        state->kept = std::move(kept);
    });
    QObject::connect(Query, &TKwDataSet::DataSetChanged, Grid, [Grid, Query, state, KeepWidths, Layout = std::move(Layout)] {
        if (!Query->Active())
            return;
        // Taken out on every path from here, so an old snapshot cannot reach a later change.
        const std::optional<QHash<QString, TSection>> kept = std::exchange(state->kept, std::nullopt);
        QStringList names;
        for (int c = 0; c < Query->FieldCount(); ++c)
            names << Query->Fields(c).FieldName().toUpper();
        // The same names in another order also count as a new set.
        if (names != state->fields) {
            const bool first = state->fields.isEmpty();
            state->fields = names;
            Layout(first);
            return;
        }
        if (!kept)
            return;
        QHeaderView* header = Grid->horizontalHeader();
        std::vector<std::pair<int, int>> order;  // place, logical
        for (int c = 0; c < names.size() && c < header->count(); ++c) {
            const auto it = kept->constFind(names[c]);
            if (it == kept->constEnd())
                continue;
            header->setSectionHidden(c, it->hidden);
            if (KeepWidths && !it->hidden && it->width > 0)
                header->resizeSection(c, it->width);
            order.emplace_back(it->place, c);
        }
        // Filling places from the left keeps those already filled: for A=2, B=0, C=1 the moves are
        // B to 0, C to 1, A to 2.
        std::sort(order.begin(), order.end());
        for (const auto& [place, logical] : order)
            header->moveSection(header->visualIndex(logical), place);
    });
}
