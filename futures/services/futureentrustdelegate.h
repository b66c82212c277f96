#pragma once
// How the futures entrust grids draw their two pictured columns: the status icon of
// "c_entrust_status" and the deal-ratio bar of "en_totaldeal_ratio". One delegate for the
// entrust views and the pre-entrust views alike.

#include "framework/ui/controls/datagrid.h"

#include <QString>
#include <QStyledItemDelegate>

#include <vector>

class QTableView;
class TKwDataSet;

namespace futures {

// The columns of the entrust groups' trunk, shown alike by the entrust and pre-entrust views.
std::vector<TDataGridColumn> EntrustGroupColumns();

// The deal ratio's text: the percentage of a dealt entrust, else "0%".
QString DealRatioText(double Ratio, double BusinAmount);

class TFutureEntrustDelegate : public QStyledItemDelegate {
    // Its own class: the skin keeps a window's delegate and replaces only the stock one.
    Q_OBJECT
public:
    // DealtField names the dealt amount the ratio's text asks for; a row whose contract is
    // AllCode, when given (a trunk's all-entrusts row), has no bar.
    TFutureEntrustDelegate(QTableView* Grid, TKwDataSet* Rows, const char* DealtField, const char* AllCode);

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    QTableView* grid_;
    TKwDataSet* rows_;
    QString dealtField_, allCode_;
};

}  // namespace futures
