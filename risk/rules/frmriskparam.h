#pragma once
// The borderless "风控参数" window the rule list pops up at the mouse: the parameter rows of
// one rule, live or under review.

#include "framework/ui/forms/kwforms.h"

class QTableView;
class TKWQuery;
class TDataGridModel;

namespace risk {

class TfrmRiskParam : public TKwForm {
    Q_OBJECT
public:
    // TableName: TRISKCONTROLPARAM or TCHECKRISKCONTROLPARAM (KwError for any other).
    TfrmRiskParam(QWidget* owner, const QString& TableName);

    QTableView* grdParam;
    TKWQuery* qryParam;
    TDataGridModel* dsParam;
    QString TableName;

    // False on any database error; the window's height then follows the row count (at least 3).
    bool LoadParams(const QString& SerialNo, const QString& InputNo);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
};

}  // namespace risk
