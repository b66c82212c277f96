#pragma once
// "维度(股票池)导入分析报告": what a dimension pool import would add, delete and update in
// each pool and which lines it cannot take, with the pool-level refusals under "其它";
// "执行导入" confirms, "保存" writes the report a sheet per node.

#include "framework/ui/forms/kwforms.h"
#include "risk/stockpool/stockimpsinks.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKWQuery;

namespace risk {

struct TStockPoolRelativeInfo;

class TfrmStockPoolImpReport : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmStockPoolImpReport(QWidget* parent = nullptr);

    QTreeWidget* tvImpPool;
    QTableView* DBGridEh1;
    QCheckBox* chkAdd;
    QCheckBox* chkDelete;
    QCheckBox* chkInvalid;
    QCheckBox* chkUpdate;
    QLabel* StatusPanels[5];
    QPushButton* btnOk;  // "执行导入"
    QPushButton* btnCancel;
    QPushButton* btnSave;
    QPushButton* btnExpMod;
    QAction* mniNAll;
    QAction* mniCurrent;
    TKWQuery* mtReport;

    // One node per pool, then "其它" over the general errors when there are any.
    void Fill(const std::vector<std::unique_ptr<TStockPoolRelativeInfo>>& Pools, const QStringList& GeneralErrors,
              IStockImpProgress* Wait);
    void tvImpPoolChange();
    void btnSaveClick();
    // The nodes' sheets into FileName; false (with the message shown) when refused.
    bool ExportTo(const QString& FileName);

private:
    void AddRow(int Node, const QString& Title, const QString& Result, const QString& Description, bool Refused);
    void FilterFor(QTreeWidgetItem* Node);
    void ShowCounts(QTreeWidgetItem* Node);
    bool IsOthers(QTreeWidgetItem* Node) const;
};

}  // namespace risk
