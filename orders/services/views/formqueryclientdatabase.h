#pragma once
// The base of the windows that show a local store or a position query: a grid over a
// dataset, a loading picture laid over it while the rows come, the current row kept across
// reloads by its key value, a refresh throttle, a per-view lock that keeps two loads of one
// view apart, and the grid's saved column layout.

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"
#include "support/log/writelog.h"

#include <QColor>
#include <QSemaphore>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QAbstractItemView;
class QLabel;
class QMovie;
class QTableView;
class TGridPrinter;
class TKwDataSet;

namespace orders {

// How a view is made: loading kind 1 "loading60.gif" (60 px), 2 "loading40.gif" (40 px),
// anything else keeps the default; whether the header shows; whether it loads at once.
struct TBaseQueryInitInfo {
    int LoadingKind = 0;
    bool ShowHeader = false;
    bool AutoQuery = true;
};

// A reload resets the grid's model and with it the header: the columns keep their order,
// widths and hiding while the model brings back as many columns; otherwise Arrange lays
// them out afresh.
void KeepHeaderAcrossResets(QTableView* Grid, QAbstractItemModel* Model, std::function<void()> Arrange);

// The loading picture's file below the program folder, and its square size.
QString LoadingPictureFile(int size);

// Milliseconds of a steady clock, the views' refresh throttles run on.
qint64 SteadyNowMs();
// The grid's print preview with the operator's name in the left footer (none: no left footer).
void PreviewGridPrint(TGridPrinter* Printer, QWidget* Parent);
// The grid exported to a file and format the operator picks; a failure is shown.
void ExportGridByChoice(const QAbstractItemView* Grid, QWidget* Parent);

// The process's view log ("log/GDebug.log"), made on first use.
void WriteGDebugLog(int Level, const QString& Text);

// The view log's writer: a line that cannot be written is shown to the user, "写日志文件" +
// file + "出错:" + why, from the third failure on with the advice to restart; the writer waits
// for the box, then a second, and opens the file again.
class TViewLogWriter : public TWriteLogThread {
public:
    explicit TViewLogWriter(const QString& fileName);
    ~TViewLogWriter() override;

protected:
    void WriteFailed(const Item& item, const QString& error) override;

private:
    struct TWait {
        std::mutex lock;
        std::condition_variable wake;
        bool stopping = false;
        bool boxClosed = false;
    };
    int failures_ = 0;
    // Shared with a box still queued when the writer goes.
    std::shared_ptr<TWait> wait_ = std::make_shared<TWait>();
};

class TfrmQueryClientDataBase : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmQueryClientDataBase(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    // Load on create set.
    static TBaseQueryInitInfo ForRoot();
    ~TfrmQueryClientDataBase() override;

    static constexpr int kCounterMax = 99999999;
    static constexpr int kLockWaitMs = 3000;
    // The next value of a show or load counter: 1 after the maximum, never 0.
    static int NextCount(int n) { return n >= kCounterMax || n < 0 ? 1 : n + 1; }

    // True (and the time kept) when more than the refresh interval passed since the last true.
    bool IsRefreshDue();
    int GetPendingFlag() const { return showCount_; }
    int GetCursorMode() const { return loadCount_; }
    void SetLayoutKey(const QString& key) { layoutKey_ = key; }
    QString LayoutKey() const { return layoutKey_; }
    // The test a descendant runs before a load; on true the view's lock is held until EndLoading.
    bool CanStartLoading();
    bool Loading() const { return loading_; }
    bool LoadOnCreate() const { return loadOnCreate_; }
    bool LockHeld() const { return lockHeld_; }
    // The view's lock for a short action of the operator (withdraw, modify); false when it was
    // not had within the time, and then nothing runs.
    bool TryLockView(int TimeoutMs);
    void UnlockView();

    virtual void InitView() { }
    virtual void BeginLoading(const QString& text = QString());
    virtual void EndLoading(const QString& text = QString());
    // Ends a load the store refused: it counts as no load, so the view's next attempt (after
    // the load that held the store) is not turned away as too soon.
    void AbandonLoading();
    // The focus is in this pane, or nowhere: loading may move it between the pane's widgets.
    bool HoldsFocus() const;
    virtual void SaveCurrentKey();
    virtual void RestoreCurrentKey();
    virtual void CenterLoadingImage();
    virtual void WriteViewLog(const QString& text);
    virtual void GetViewKey(QString& text) { text = viewKey_; }
    virtual void RefreshView() { }

    // The grid shows this dataset (its model is kept per dataset, showing stored values but where
    // the view's texts or the table's pictures say); the columns are put in the table's order,
    // every other field hidden.
    void ShowDataSet(TKwDataSet* dataSet);
    TKwDataSet* GridDataSet() const;
    TDataGridModel* ModelOf(TKwDataSet* dataSet);
    void SetColumns(std::vector<TDataGridColumn> columns);
    const std::vector<TDataGridColumn>& Columns() const { return columns_; }
    void ApplyColumns();
    // The column of a field in the grid's model; -1 when it has none.
    int ColumnOf(const QString& fieldName) const;
    // The column the grid's cursor is in, or the leftmost shown one.
    int CurrentColumn() const;

    // Milliseconds of a steady clock; the last refresh time becomes its now.
    void SetClock(std::function<qint64()> Clock);
    std::function<qint64()> NowMs;
    int RefreshInterval = 1000;
    // While set the grid does not follow the dataset's cursor (pushed rows applied in place).
    bool SyncSuspended = false;
    bool LoggingOn = false;
    QString KeyFieldName = QStringLiteral("vc_layout_identify");
    QString RememberedKey() const { return rememberedKey_; }
    QString ViewKey() const { return viewKey_; }
    void SetViewKey(const QString& key) { viewKey_ = key; }
    QString LoadingPicture() const { return picture_; }
    int LoadingSize() const { return pictureSize_; }

    QWidget* pnlMain;
    QTableView* grdMain;
    QWidget* twcLoading;
    QLabel* imgLoading;
    QWidget* pnlFocus;
    QWidget* pnlHeader;
    QWidget* pnlFooter;
    QWidget* pnlPager;
    TKwDataSet* cdsMain;

    // Handlers of the form.
    virtual void FormShow();
    virtual void FormDestroy();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void RememberPosition();
    void ReturnToKey(bool logFailure);
    void EnableGrid(bool on);
    void GoFirst();

    int showCount_ = 0;
    int loadCount_ = 0;
    bool loading_ = false;
    bool loadOnCreate_ = true;
    qint64 lastRefresh_ = 0, refreshBefore_ = 0;
    QString rememberedKey_;
    int rememberedOffset_ = 0;
    QString viewKey_;
    QString layoutKey_;
    QString picture_ = QStringLiteral("loading40.gif");
    int pictureSize_ = 40;
    QMovie* movie_ = nullptr;
    bool destroyed_ = false;

private:
    void setupUi();
    QSemaphore lock_{1};
    bool lockHeld_ = false;
    std::vector<TDataGridColumn> columns_;
    int columnsMade_ = 0;  // tables of other pictures set so far
    struct TModelOf {
        TKwDataSet* dataSet;
        TDataGridModel* model;
        int columns = -1;  // the table its pictures come from (a new one resets it)
    };
    std::vector<TModelOf> models_;
};

}  // namespace orders
