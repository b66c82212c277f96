#pragma once
// "同批次复核确认": the requests that were made together with the chosen ones; a decision
// takes them all or none.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace risk {

class TfrmDelStockCascade : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDelStockCascade(QWidget* parent = nullptr);
    // Each line: batch, review number, operation, security name, pool, operator, split by "|".
    void SetBatchCheck(const QStringList& Lines);

    QLabel* lblTitle;
    QLabel* lblSummary;
    QLabel* lblList;
    QTreeWidget* lvStock;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

}  // namespace risk
