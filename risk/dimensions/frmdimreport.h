#pragma once
// The operation analysis report: every planned change and every refusal of a run of the
// stock-pool engine, grouped by pool, filtered by result kind; the user confirms or cancels
// before anything is sent.

#include "framework/ui/forms/kwforms.h"
#include "risk/stockpool/stockimpsinks.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace risk {

class TfrmDimReport : public TKwForm, public IStockImpReport {
    Q_OBJECT
public:
    // Word names what the lines belong to ("股票池", "自定义维度").
    explicit TfrmDimReport(const QString& Word = QStringLiteral("股票池"), QWidget* parent = nullptr);

    void AddLine(const QString& Result, const QString& PoolName, const QString& Description,
                 const QString& InterCode) override;
    // Caption, "|" and "1" when something may be confirmed; 1 when it was.
    int Show(const QString& CaptionAndFlag) override;

    QLabel* labCount;
    QTreeWidget* tvImpPool;
    QTreeWidget* DBGridEh1;
    QCheckBox* chkAdd;
    QCheckBox* chkDelete;
    QCheckBox* chkInvalid;
    QCheckBox* chkModify;
    QCheckBox* chkMove;
    QLabel* stbReport;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // A refusal: a "cannot" result or a line under the pool "其他".
    static bool IsRefusal(const QString& Result, const QString& PoolName);

private:
    void ApplyFilter();
    bool KindShown(const QString& Result) const;
    QTreeWidgetItem* poolNode(const QString& PoolName);

    QString word_;
    QTreeWidgetItem* all_;
};

}  // namespace risk
