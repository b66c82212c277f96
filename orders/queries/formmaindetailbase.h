#pragma once
// The base of the query panes the trading and query windows embed: a button bar, a hidden
// tool bar and a tree grid over a query. A descendant loads in QueryData and brackets an
// operation that changes rows with QryBaseDataOpPre / AfterRefresh; the base keeps the tree's
// expanded and selected rows across reloads, counts loads and spaces them out.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>
#include <span>
#include <vector>

class QAbstractButton;
class QLabel;
class TBaseControl;
class QToolBar;
class QToolButton;
class TGridFooter;
class TGridPrinter;
class TKwCheckBox;
class TKwButton;
class TKwGridTreeEx;
class TKwTreeGrid;
class TSubscribe;
class TjwTreeModel;

struct TDataGridColumn;

namespace orders {

// The panes' burst rule for pushes: a message after more than 3000 ms of summed gaps restarts
// the window and is applied, so are the next four; later ones within the window are cached.
struct TPushThrottle {
    enum TAdmit { Restart, Direct, Cache };
    int Count = 0;
    qint64 GapSum = 0, LastTime = 0;
    TAdmit Admit(qint64 Now);
};

// Subscribes each message type under the filter; a refusal goes to Failed with the type's text
// and the error.
void SubscribePushes(TSubscribe& Subscriber, const QString& Filter,
                     std::initializer_list<std::pair<QLatin1StringView, const char*>> Kinds,
                     const std::function<void(const QString&)>& Failed);

// A backlog of n cached pushes is worked off a little more slowly, never stalled for minutes.
inline int PushBacklogInterval(int n)
{
    return n <= 50 ? 1000 : 1000 + (n / 50) * 100;
}

class TfrmMainDetailBase : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMainDetailBase(QWidget* parent = nullptr);
    ~TfrmMainDetailBase() override;

    QWidget* pnl1;
    TKwButton* btnReflush;
    TKwButton* btnSelectFiled;
    TKwButton* btnPrint;
    TKwButton* btnExport;
    TKwButton* btnQuery;
    QWidget* pnlClient;
    TjwTreeModel* dsbase = nullptr;
    TGridPrinter* PrintDBGridEh1;
    TKWQuery* kwqrybase;
    TKWTreeQry* kwtrqrybase;
    TKwTreeGrid* DBGridEh1;
    QWidget* pnltop;
    QToolBar* ToolBar1;
    QToolButton* btnRefresh;
    QWidget* pnlDbgrid;
    QLabel* imgDdgird;
    TjwTreeField* kwtrqrybasetheLayerField;
    TKwGridTreeEx* TreeLink() const { return treeLink_.get(); }

    qint64 LastLoadTime = 0;
    std::unique_ptr<QStringList> ExpandedKeys;
    std::unique_ptr<QStringList> SelectedKeys;
    qint32 SaveDepth = 0;
    qint32 ShowCount = 0;
    qint32 QueryCount = 0;
    QString KeyField;
    QString CurrentKey;
    bool Loading = false;
    bool GoFirstAfterRefresh = false;
    qint64 MinLoadInterval = 1000;
    qint32 TreeStateMode = 0;
    QString ExpandStateField;
    qint32 ExpandStamp = 0;
    bool UserRefresh = false;
    bool YieldEvery12Rows = false;
    bool LogEnabled = false;
    QString PaneLog;
    // Milliseconds of a steady clock for the load interval; tests pin it.
    std::function<qint64()> Clock;

    virtual void QueryData() { }
    virtual void QryBaseDataOpPre();
    virtual void AfterRefresh();
    virtual void AfterQuery() { }
    virtual void WritePaneLog(const QString& text);

    void SaveTreeState();
    void RestoreTreeState();
    // Work with the tree's updates held and its expanded and selected rows kept, also when it
    // throws.
    void KeepingTreeState(const std::function<void()>& Work);
    void IncQueryCount();
    bool CanRefreshNow();

    virtual void btnRefreshClick();
    void btnselectClick();

    // The grid's current row and its place among the visible rows, kept around a reload.
    void SaveGridPlace();
    void RestoreGridPlace();

protected:
    // The layer rows over runs of rows of one group in kwqrybase, walked from the last row
    // back; each run is finished at its first row. A run of one row is its own top row
    // (Single). Otherwise every row but an inserted layer row becomes a layer-2 row and Count
    // says whether it counts (BeginRun starts a run's sums); from the count the run's layer row
    // is deleted, its one counted row made the top row (TopLevel), the layer row written again
    // or a new one inserted before the run (WriteLayer, fresh, the cursor on the run's first row).
    struct TLayerRowSteps {
        std::function<void(int Row)> Single;
        std::function<void(const QString& Group)> BeginRun;
        std::function<bool(int Row)> Count;
        std::function<void(int Row)> TopLevel;
        std::function<void(bool Fresh)> WriteLayer;
    };
    void MakeLayerRows(TKwField& Group, TKwField& LayerNum, TKwField& Inserted, const TLayerRowSteps& Steps);

    // A column shown or hidden in the grid, offered in the field chooser and printed.
    void SetColumnShown(const QString& FieldName, bool Shown, bool Offered, bool Printed);
    // A field of kwqrybase and its column in the tree: title, display format and, with Sum, a
    // summed footer in that format.
    TjwTreeField& AddQueryColumn(const QString& FieldName, uint8_t DataType, const QString& Title,
                                 const QString& Format = QString(), bool Sum = false);
    // The same of a grid's column table (field, type, title, picture); the fields Summed names
    // with a summed footer in their picture, those AsStored names shown as stored, never as the
    // figure their names read as (TjwTreeField::ShowsAsStored).
    void AddQueryColumns(std::span<const TDataGridColumn> Columns, std::initializer_list<const char*> Summed = {},
                         std::initializer_list<const char*> AsStored = {});
    // The columns of a grid's table it does not show neither shown, offered nor printed.
    void HideQueryColumns(std::span<const TDataGridColumn> Columns);
    // The strip of footer cells under the grid ("footerStrip"), hidden until a load shows it.
    TGridFooter* AddFooterStrip(const std::function<QString(int Logical)>& CellText);
    // The grid's footer row and the strip under it shown or hidden.
    void ShowFooterRow(bool Shown);
    // The grid's layout of Section in "querydesk" restored or saved; a failure is logged after
    // FailurePrefix. Closing, both sets are closed after the save.
    void RestoreQueryLayout(const QString& Section, const QString& FailurePrefix = QString());
    void SaveLayoutAndClose(const QString& Section, const QString& FailurePrefix = QString());
    // Every row of kwqrybase a top-level node of the tree, for the flat lists.
    void BuildFlatTree();
    // Print and export of the whole tree: printed expanded with "打印人:", exported collapsed
    // or expanded (file kind by its extension; false and the error shown when it fails), the
    // expanded rows and the scroll position kept around them.
    void PrintTree();
    bool ExportTreeTo(const QString& FileName, bool Expanded);
    void ExportTreeWithDialog(bool Expanded);
    // The main program's operator number as a number text; KwError when it is none.
    QString OperatorNumberText() const;
    // The four status boxes "未成", "已撤", "废单", "已成" in a row on Panel; a click runs Clicked.
    void AddStatusBoxes(QWidget* Panel, TKwCheckBox*& UnComple, TKwCheckBox*& WithDraw, TKwCheckBox*& Waste,
                        TKwCheckBox*& Finish, const std::function<void()>& Clicked);
    // The picker's value locked in LockConfig.ini under Section is chosen again and its lock
    // button pressed; false when the operator has no lock file.
    bool RestoreLockedPicker(TBaseControl* Picker, QAbstractButton* LockButton, const QString& Section);
    void SetColumnShown(const QString& FieldName, bool Shown, bool Offered)
    {
        SetColumnShown(FieldName, Shown, Offered, Shown);
    }

    virtual void FormShow();
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The key text of the tree's current row.
    QString CurrentRowKey();
    // Lets the message loop run at rows 0, 12, 24 ... of a walk when the pane asks for it.
    void YieldAt(int row) const;

private:
    void setupUi();
    void FormCreate();
    std::unique_ptr<TKwGridTreeEx> treeLink_;
    bool showPending_ = false;
    int savedPlace_ = -1;
    // Hidden or shown by SetColumnShown: kept when the grid's columns come or go, since a
    // header drops what it knew of columns it did not have yet.
    std::vector<std::pair<QString, bool>> columnShown_;
};

// The panes' cells: the tree column through the tree's own drawing, the other cells of loaded
// rows through PaintField on the panes' selection colour; a failure is logged, never thrown
// out of a paint.
class TDetailPaneDelegate : public QStyledItemDelegate {
public:
    static const QColor kSelectionColour;
    explicit TDetailPaneDelegate(TfrmMainDetailBase* pane);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The tree column's cells with the room the tree draws before their captions.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // A cell right of the tree column of a loaded row; fill is its background. The default
    // draws the text the way the skinned grids do.
    virtual void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const;
    virtual void LogFailure(const QString& text) const { pane_->WritePaneLog(text); }

    TfrmMainDetailBase* pane_;
    TSkinGridDelegate plain_;
};

}  // namespace orders
