#pragma once
// "关联风控提示": the risk rules that use the pools an operation would remove.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace risk {

class TfrmAppRiskStockPoolBox : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAppRiskStockPoolBox(QWidget* parent = nullptr);
    void SetSummary(const QString& Text);
    void AddRule(const QString& PoolName, const QString& RiskId, const QString& Summary);

    QLabel* lblHeader;
    QLabel* lblSummary;
    QTreeWidget* lvRisk;
    QPushButton* btnOK;
};

}  // namespace risk
