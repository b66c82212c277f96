#pragma once
// The review list's ticks (the check boxes of waiting changes) and the cell painter of the
// risk-set grids (the icons of operations, templates, switches and ranges).

#include "framework/ui/forms/tnskinsubclass.h"
#include "risk/dimensions/riskgrid.h"

#include <QSet>

namespace risk {

// The review list's ticks: kept by input number, so a tick stays with its change when the list
// is sorted; only waiting changes ("1") take one. The list's "Selected" column draws them.
class TReviewTicks {
public:
    // Puts the ticks on the model's "Selected" column.
    void Install(TDataGridModel* Model);
    bool IsWaiting(int Row) const;
    bool IsSelected(int Row) const;
    void SetSelected(int Row, bool On);
    void ClearSelection();

private:
    TDataGridModel* model_ = nullptr;
    QSet<qint64> selected_;  // input numbers
};

// The icon columns are drawn here; the other cells as every skinned grid draws them.
class TRiskSetDelegate : public TSkinGridDelegate {
    Q_OBJECT
public:
    using TSkinGridDelegate::TSkinGridDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The skin keys an icon column draws for a value, left to right (at most three).
    static QList<const char*> IconKeys(const QString& Field, const QString& Value);
};

}  // namespace risk
