#pragma once
// The review list's model (the check boxes of waiting changes, fonts by state) and the cell
// painter of the risk-set grids (the icons of operations, templates, switches and ranges).

#include "framework/ui/forms/tnskinsubclass.h"
#include "risk/dimensions/riskgrid.h"

#include <QSet>

#include <functional>

namespace risk {

class TRiskCheckModel : public TRiskGridModel {
    Q_OBJECT
public:
    using TRiskGridModel::TRiskGridModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    std::function<QColor(int Row)> Foreground;

    QString FieldName(int Column) const;
    // Only waiting changes ("1") can be ticked.
    bool IsWaiting(int Row) const;
    bool IsSelected(int Row) const;
    void SetSelected(int Row, bool On);
    void ClearSelection();

private:
    int selectedColumn() const;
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
