#pragma once
// The list frame of the base-data maintenance windows: the records of one table from a
// named query, add, modify, delete, freeze and unfreeze through the back office's table
// writer, print, export, column choice, the advanced query through a registered condition
// dialog, and, while the table's changes go through review, the review page with its check.
// A descendant names the query and the table (InitTemplate), registers its two dialog
// functions and declares its key fields (InitControls).

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/templates/formkwbase.h"
#include "framework/ui/templates/templatepublic.h"

#include <QHash>
#include <QVariantList>

#include <functional>
#include <span>

class QLabel;
class QTableView;
class TGridPrinter;
class TKwButton;

// Text (always empty), the condition rows, the page kind (1 official, 5 review, 0 other);
// -1 when the user cancelled.
using TConditionDialogFunc = std::function<int(const QString& Unused, TConditionPacket& Rows, int PageKind)>;
// Query name, table, key fields, mode (1 add, 3 modify, 5 check), dataset; 0 when saved or
// decided, -1 otherwise.
using TEditDialogFunc =
    std::function<int(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)>;

// The grid's current row and the dataset's cursor follow each other; Following guards the
// round trip and lives as long as both.
void BindGridCursor(QTableView* Grid, TKwDataSet* DataSet, TKwDataSetModel* Model, bool* Following);

// The review query of a list query; empty when the list has none (no review page then).
QString GetCheckQueryName(const QString& QueryName);
// The table's review switch from the cached system parameters; -1 without one.
int GetTableReviewFlag(const QString& TableName);
// "(1=1)" and one term per row after the character 1: "field IN (...)" for IN rows, else
// field, operator and the value as one SQL literal.
QString ConditionRowsToText(const TConditionRows& Rows);

class TfmBaseMgntTemplateFrame : public Tfrmkwbase {
    Q_OBJECT
public:
    explicit TfmBaseMgntTemplateFrame(QWidget* parent = nullptr);
    ~TfmBaseMgntTemplateFrame() override;

    TPanel* pnlBtn;
    TKwButton* btnCheck;
    TKwButton* btnAdd;
    TKwButton* btnPrint;
    TKwButton* btnExport;
    TKwButton* btnSelectFiled;
    TKwButton* btnDelete;
    TKwButton* btnUpdate;
    TKwButton* btnQuery;
    TKwButton* btnFreeze;
    TKwButton* btnUnFreeze;
    TKwButton* btnRefresh;
    TKwButton* btnClose;
    TPageControl* pgClient;
    TTabSheet* tabInfo;
    TTabSheet* tabCheck;
    QTableView* dbgridEhInfo;
    QTableView* dbgrdhCheck;
    TPanel* pnlFooter;
    QLabel* txtPageInfoCount;
    TKWQuery* queryInfo;
    TKWQuery* queryChkInfo;
    // The list's model: a window's texts by field; on a status table the rows in their status
    // captions' colours (StatusColour).
    TDataGridModel* dsInfo;
    TKwDataSetModel* dsChkInfo;
    TGridPrinter* PrintInfo;
    TGridPrinter* PrintCheck;

    TConditionPacket cdsCondition;  // the saved condition rows
    TKeyFields dsKeyFileds;
    TKeyFields SavedKeyFields;

    QString QueryName, CheckQueryName, TableName;
    int ReviewMode = -1;
    bool IsStatusTable = false;
    QString StatusFieldName;
    QHash<QString, QString> StatusCaptions;  // status key -> caption, read at each load
    int StatusDictionaryNo = 10034;
    bool OnCheckPage = false, FirstLoadPending = true, QueryIdle = true;
    QString FixedCondition;
    bool FixedConditionFirst = false;
    QString OfficialCondition, CheckCondition;
    QString LocateFieldNames;
    QVariantList LocateValues;

    // Milliseconds of a steady clock; tests pin it.
    std::function<qint64()> Clock;
    // Runs the creation sequence; descendants' constructors call it.
    void FormCreate();
    void FormShow();

    void SetFormFunctions(TConditionDialogFunc Condition, TEditDialogFunc Edit);
    void AddKeyField(const QString& Field, const QString& Value = QString());
    virtual void EndBusy();
    virtual bool AskConditions(QString& Condition);
    virtual void InitTemplate();
    virtual void InitControls() { }

    void SetupPages();
    void UpdateButtons();
    void ApplyRights();
    void ShowButtonsForPage();
    void UpdateStatusButtons();
    void RefreshKeepPosition();
    void OpenAndSettle();
    void SaveCurrentKeys();
    void RestoreSavedKeys();
    void SendStatusChange(int OptType, bool& Sent);

    void btnRefreshClick();
    void btnQueryClick();
    void btnAddClick();
    void btnUpdateClick();
    void btnCheckClick();
    void btnDeleteClick();
    void btnFreezeClick();
    void btnUnFreezeClick();
    void btnPrintClick();
    void btnExportClick();
    void btnSelectFiledClick();
    void pgClientChange();
    void queryInfoAfterScroll();
    void queryChkInfoAfterScroll();
    // A status table's row colour of its status caption (正常 and 上市 black, 冻结 blue, 注销 red);
    // invalid otherwise. A window that colours its rows itself gives it where it has none.
    QColor StatusColour(int Row) const;

protected:
    void showEvent(QShowEvent* event) override;
    // The columns of Model's open dataset a window's table names take the table's titles; Grid
    // hides the others.
    static void TitleColumns(TKwDataSetModel* Model, QTableView* Grid, std::span<const TDataGridColumn> Columns);
    // The current row's key fields with the operation type to Service; 0 or the service's
    // code with its message.
    int CallWriter(const QString& Service, int OptType, QString& Message);

private:
    void setupUi();
    void connectSignals();
    void SetStatusField();
    void ReadStatusCaptions();
    void ChangeStatus(int OptType, const QString& Question);
    QTableView* ActiveGrid() const;
    TGridPrinter* ActivePrinter() const;
    void Pause();
    bool Pausing() const;
    TConditionDialogFunc conditionFunc_;
    TEditDialogFunc editFunc_;
    Qt::HANDLE ownerThread_ = nullptr;
    qint64 pauseUntil_ = 0;
    bool created_ = false;
    bool followInfo_ = false, followCheck_ = false;  // a grid and its dataset following each other
};
