#pragma once
// The operation analysis report: every planned change and refusal of a batch, grouped by pool
// or node, filtered by result kind, refusals in red, confirmed or cancelled before the batch
// goes out, and exported with a sheet per pool.

#include "framework/ui/forms/kwforms.h"
#include "risk/stockpool/tradestockfilebase.h"

#include <QString>

#include <memory>

class QAction;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TDataGridModel;
class TKwDataSet;
class TKWQuery;

namespace risk {

// The model of an analysis report's rows: odd records on a light green, those with iColor 1 in red.
TDataGridModel* MakeReportRowsModel(TKwDataSet* Report, QObject* Parent);

// The lower rows an analysis report window shares: the status panels, then "▼" (choosing
// "导出所有", the default, or "导出当前"), "保存", the confirming button and "取消" (Escape),
// which close the form with OK and Cancel.
struct TReportBar {
    QPushButton* ExpMod;
    QAction* All;
    QAction* Current;
    QPushButton* Save;
    QPushButton* Ok;
    QPushButton* Cancel;
};
TReportBar AddReportBar(TKwForm* Form, QBoxLayout* Layout, QLabel** Panels, int PanelCount, const QString& OkCaption);

class TfrmReport : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmReport(QWidget* parent = nullptr);
    ~TfrmReport() override;

    QLabel* labCount;
    QTreeWidget* tvImpPool;
    QTableView* DBGridEh1;
    QCheckBox* chkAdd;
    QCheckBox* chkDelete;
    QCheckBox* chkInvalid;
    QCheckBox* chkModify;
    QCheckBox* chkMove;
    QLabel* StatusPanels[6];
    QPushButton* btnSave;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnExpMod;
    QAction* mniNAll;
    QAction* mniCurrent;
    TKWQuery* mtReport;

    void SetWord(const QString& Word);
    const QString& Word() const { return word_; }
    void AddItem(const QString& Result, const QString& Pool, const QString& Code, const QString& Description);
    void ApplyResultFilter(int Group);
    void tvImpPoolChange();
    void btnSaveClick();
    // The sheets of the export into FileName; false (with the message shown) when refused.
    bool ExportTo(const QString& FileName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    QTreeWidgetItem* FindPoolNode(const QString& Text) const;
    QString KindFilter() const;
    void FilterFor(QTreeWidgetItem* Node);
    void ShowCounts(const QString& NodeText);
    QString word_ = QStringLiteral("股票池");
};

// The report handed to the stock-pool import control; it owns its window.
class TfrmDimReport : public IStockImpReport {
public:
    explicit TfrmDimReport(const QString& KindWord);
    ~TfrmDimReport() override;

    void AddReportItem(const QString& Result, const QString& Pool, const QString& Code, const QString& Description);
    // Param: caption "|" and "1" when there is something to confirm; 1 OK, 2 cancelled.
    int ShowReport(const QString& Param);
    TfrmReport* Window() const { return form_.get(); }

    void AddLine(const QString& Result, const QString& PoolName, const QString& Description,
                 const QString& InterCode) override
    {
        AddReportItem(Result, PoolName, InterCode, Description);
    }
    int Show(const QString& CaptionAndFlag) override { return ShowReport(CaptionAndFlag); }

private:
    std::unique_ptr<TfrmReport> form_;
};

}  // namespace risk
