#pragma once
// The base of the service-charge statistics pages: a query, a tree query over it and a tree
// grid with a footer row; the load protocol (no load on the first show, reloads spaced by
// ReloadInterval, the position, expansion and selection kept across loads), the grid layout
// in "querydesk", printing with the operator's name, export and the column chooser.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/forms/kwforms.h"

#include <QStringList>

#include <functional>
#include <memory>

class QPushButton;
class TGridPrinter;
class TKwButton;
class TKwGridTreeEx;
class TKwTreeGrid;
class TjwTreeModel;

namespace orders {

class TfmBaseDataQueryAsynch : public TKwForm {
    Q_OBJECT
public:
    explicit TfmBaseDataQueryAsynch(QWidget* parent = nullptr);
    ~TfmBaseDataQueryAsynch() override;

    QWidget* pnlHeader;
    QWidget* pnlBaseBut;
    TKwButton* kwbtnRefresh;
    TKwButton* kwbtnQuery;
    TKwButton* kwbtnSelectFiled;
    TKwButton* kwbtnPrint;
    TKwButton* kwbtnExport;
    QPushButton* btnShowLogMsg;
    QWidget* pnlTmp;
    QWidget* pnlMain;
    TKwTreeGrid* dbgrdhMain;
    TjwTreeModel* dsMain = nullptr;
    TKWQuery* kwqryMain;
    TKWTreeQry* kwtrqryMain;
    TGridPrinter* prntdbgrdhMain;

    bool LogEnabled = false;
    QString LogText;
    qint64 LastReloadTime = 0;
    int ReloadInterval = 1000;
    QStringList ExpandedKeys, SelectedKeys;
    int PendingRestores = 0;
    QString ViewName;
    int ShowCount = 0;
    int LoadCount = 0;
    QString KeyFieldName;
    QString CurrentKey;
    bool Busy = false;
    QString InstanceTag;
    // The text of the last failed query, shown once its load has ended.
    QString LoadError;
    // Milliseconds of a steady clock for the reload interval; tests pin it.
    std::function<qint64()> Clock;

    virtual void RefreshData() { }
    virtual void BeginLoading(const QString& Message);
    virtual void EndLoading(int Code = 0);
    virtual void SaveViewState();
    virtual void RestoreViewState();
    virtual void AddLogLine(const QString& Text);

    // ShowCount > 0, first load or more than ReloadInterval since the last accepted, not Busy.
    bool CanStartLoad();
    bool ReloadAllowed();
    void CountLoad();

    void PrintGrid();
    void ExportGrid();
    void SelectFields();
    void CopyLogToClipboard();

    // A tree column shown or hidden, offered in the column chooser and printed alike.
    void SetColumnShown(const QString& FieldName, bool Shown);
    // A field of both datasets and its column: title, display format, with Sum a footer total.
    TjwTreeField& AddColumn(const QString& FieldName, uint8_t DataType, const QString& Title,
                            const QString& Format = QString(), bool Sum = false);
    // The footer cell text of a column: the tree's total of its field, formatted; the first
    // column and columns without a total stay blank.
    virtual QString FooterText(int Column);
    QStringList SumFields;
    QString FooterFormat = QStringLiteral("#,##0.000");

    // A show of the page: a load from the second on. The window that hosts the page in a tab
    // calls it when the tab comes to the front (HostDrivesShow); a page on its own shows itself.
    void FormShow();
    bool HostDrivesShow = false;

protected:
    void showEvent(QShowEvent* event) override;
    // Runs the query part of a load: the error's text goes to the log and, after the load,
    // to the user.
    void RunQuery(const std::function<void()>& Query);
    // Shows a failed load's text once the load is over.
    void ReportLoadError();

private:
    void setupUi();
    std::unique_ptr<TKwGridTreeEx> treeLink_;
    int placeOffset_ = -1;
    bool layoutRestored_ = false;
};

}  // namespace orders
