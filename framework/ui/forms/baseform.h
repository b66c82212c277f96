#pragma once
// The query window: a tool bar and a button bar over one grid bound to one query, with the
// record kept across refreshes, export of the grid and printing with the operator's name.
//
// A descendant puts its query in btnQueryClick, hands its data model to SetQuery (the
// query dataset's model adapter), and may set OperatorName for the print footer.

#include "framework/ui/forms/basedockform.h"
#include "framework/ui/forms/gridexport.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;
class TGridPrinter;

// Header data role under which a model names a column's field ("vc_report_code"); a model
// without it is matched by the column title.
constexpr int KwFieldNameRole = Qt::UserRole;

// The message that resumes the query's display updates (WM_USER + 102).
constexpr int WM_KW_RESUMEQUERY = 1126;
constexpr QEvent::Type kResumeQueryEvent = QEvent::Type(QEvent::User + WM_KW_RESUMEQUERY);

class TfrmBaseForm : public TfrmBaseDock {
    Q_OBJECT
public:
    explicit TfrmBaseForm(QWidget* parent = nullptr);
    ~TfrmBaseForm() override;

    QWidget* pnlMain;
    QToolBar* ToolBar1;
    QToolButton* btnRefresh;
    QToolButton* btnFieldSelect;
    QToolButton* tbtnPrint;
    QToolButton* tbtnExport;
    QWidget* pnl1;
    QPushButton* btnQuery;
    QPushButton* btnReflush;
    QPushButton* btnSelectFiled;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QWidget* pnlClient;
    QTableView* dbgrdhbase;
    TGridPrinter* PrintDBGridEh1;

    // The query's rows; the form does not own the model.
    void SetQuery(QAbstractItemModel* model);
    QAbstractItemModel* Query() const;
    // Open and with fields; the dataset adapter answers from the dataset itself.
    virtual bool QueryActive() const;

    QString LocateFieldName = QStringLiteral("vc_report_code");
    int MinRefreshIntervalMs = 800;
    bool ReopenOnShow = false;
    // Milliseconds of a steady clock; tests pin it.
    std::function<qint64()> Clock;
    // The operator's name for the print footer, empty when unknown.
    std::function<QString()> OperatorName;
    // The grid's column chooser, opened by "字段选择".
    std::function<void(QTableView*)> ShowColumnChooser;

    const std::optional<QString>& RememberedKey() const { return rememberedKey_; }

    virtual void btnQueryClick();
    void RunQuery();
    void btnReflushClick();
    void RelocateRecord();
    bool CanRefresh();
    void btnSelectFiledClick();
    void btnExportClick();
    void btnPrintClick();
    // The writer behind the export dialog; errors show in a warning box captioned "错误".
    bool ExportTo(const QString& fileName, TGridExportKind kind);
    // The footer line naming the operator, as printing sets it.
    void UpdatePrintFooter();

    // Column of the locate field, -1 when the query has none.
    int LocateColumn() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // Hooks the query dataset's adapter overrides: close before a reopen, suspend and resume
    // the display, and find a record by a field's text (exact match).
    virtual void CloseQuery() {}
    virtual void BeginQueryUpdate();
    virtual void EndQueryUpdate();
    virtual int LocateRow(int column, const QString& value) const;

private:
    void FormCreate();
    QPointer<QAbstractItemModel> query_;
    std::optional<QString> rememberedKey_;
    int relocateColumn_ = 0;
    qint64 lastRefresh_ = 0;
    bool shownOnce_ = false;
};
