#pragma once
// "交易员维护": per operator of the login company whether he takes part in trading (and so is
// offered on the dispense desk) and, with parameter 10412 at 1, whether he may place free
// entrusts; a save writes only what differs from a fresh read, in one block.

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QPushButton;
class TKWQuery;
class QTableView;

namespace instructions {

class TfrmTraderSet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmTraderSet(QWidget* Owner = nullptr);

    QTableView* dbgTrader;
    TKWQuery* qryOperator;
    TDataGridModel* model;
    QPushButton *btnSave, *btnCancel;
    // The journal texts of the last save.
    QStringList Journal;

    // The operators' rows (number, name, trade flag, free-entrust flag).
    static QString OperatorSql(const QString& CompanyNo);
    // The block of the statements a save runs for the grid against the stored state.
    QString BuildSaveBlock();
    void btnSaveClick();
    // Steps the flag of a cell to its next value, as a double click does.
    void StepFlag(int Row, int Column);
    // A row's stored value of a column (a flag as the user left it).
    QString Flag(int Row, int Column) const;

private:
    void setupUi();
    void Load();
    bool ShownColumnHidden(const QString& Field) const;
    QString companyNo_;
};

// Shows the dialog modally; its modal result (1 after "确认(&O)", 2 after "取消(&C)").
int ShowTraderSet();

}  // namespace instructions
