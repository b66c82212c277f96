#pragma once
// The query window: a tool bar and a button bar over one grid bound to one query, with the
// record kept across refreshes, export of the grid and printing with the operator's name.
//
// The grid shows kwqrybase (named query "UnitStock001" until a descendant sets its own
// SQL or name) through dsbase. A descendant opens it in btnQueryClick.

#include "framework/ui/forms/basedockform.h"
#include "framework/ui/forms/gridexport.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/windowmessages.h"

#include <QEvent>

#include <functional>
#include <optional>

class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;
class TGridPrinter;

// The name of the operator the main program reports (GetOperatorNo), from the reference
// cache; empty when the cache knows no name. Raises KwError when either is not there.
QString CachedOperatorName();

// Milliseconds since the first call on a steady clock, never 0, so the first refresh after
// start is measured from a real point in time: the windows' default refresh clock.
qint64 SteadyClockMs();

constexpr QEvent::Type kResumeQueryEvent = WindowMessageType(WM_KW_RESUMEQUERY);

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
    TKWQuery* kwqrybase;
    TKwDataSetModel* dsbase;

    bool QueryActive() const;

    QString LocateFieldName = QStringLiteral("vc_report_code");
    int MinRefreshIntervalMs = 800;
    bool ReopenOnShow = false;
    // Milliseconds of a steady clock; tests pin it.
    std::function<qint64()> Clock;
    // The operator's name for the print footer, empty when unknown: by default the main
    // program's operator number looked up in the reference cache.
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

protected:
    // Runs on every show: reopens the query, or clicks "查询".
    virtual void FormShow();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void CloseQuery();
    // Suspends and resumes both the dataset's change notices and the grid's painting.
    void BeginQueryUpdate();
    void EndQueryUpdate();

private:
    void setupUi();
    void connectSignals();
    void FormCreate();
    void NoteWindowState(QEvent* event);
    void BindGridToCursor();
    std::optional<QString> rememberedKey_;
    int relocateColumn_ = 0;
    qint64 lastRefresh_ = 0;
    bool following_ = false;
    bool iconTransition_ = false;
};
