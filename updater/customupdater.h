#pragma once
// The update program's window and its run: tip update (download now, install at the next
// start), forced update (download, install, restart the caller) and installation of what a
// tip update left. It lives mostly in the tray; every wait pumps window messages, so clicks,
// closes and tray clicks are handled while a run is under way.

#include "updater/transferprogress.h"

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace updater {

class TUpdateHttp;

// The clock of the waits and of the speed samples; tests give one that does not sleep.
class TUpdaterClock {
public:
    virtual ~TUpdaterClock() = default;
    virtual qint64 TickMs() = 0;
    // Waits Ms in steps of StepMs, handling window messages, until Stop (when given) is true.
    virtual void Wait(int Ms, int StepMs, const std::function<bool()>& Stop) = 0;
};
std::shared_ptr<TUpdaterClock> SystemClock();

// The owner-drawn string grid of the transfer: header row and one data row.
class TUpdateInfoGrid : public QWidget {
    Q_OBJECT
public:
    TUpdateInfoGrid(int ColCount, int RowCount, QWidget* parent = nullptr);
    QString Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const QString& Text);
    void SetColWidth(int Col, int Width);
    void SetRowHeight(int Row, int Height);
    QRect CellRect(int Col, int Row) const;
    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    std::function<void(QPainter& canvas, int col, int row, const QRect& rect)> OnDrawCell;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int cols_;
    int rows_;
    std::vector<int> widths_;
    std::vector<int> heights_;
    std::vector<QString> cells_;
};

class TCustomUpdater : public TKwForm {
    Q_OBJECT
public:
    enum { umTipUpdate = 2, umForceUpdate = 3, umInstall = 4 };

    // Mode 2, 3 or 4; Args are the NAME=VALUE arguments of the start. Raises KwError when
    // the skin library is missing.
    TCustomUpdater(int Mode, const QStringList& Args, std::shared_ptr<TUpdaterClock> Clock = {});
    ~TCustomUpdater() override;

    // True when the run counts as finished (the window is then not shown modally).
    bool RunUpdate();
    void btnUpdateClick();

    // Properties the program uses.
    bool CanCancel() const { return canCancel_; }
    void SetCanCancel(bool Value);
    bool IgnoreFailed = true;
    QLabel* InfoLabel = nullptr;
    bool ShowUpdateForm = false;
    QStringList UpdateFiles;

    // Download, verification and install steps (also driven one by one by the tests).
    bool DownloadFile(const QString& Folder, const QString& Name);
    bool DownloadUpdateList();
    void CollectChangedFiles();
    void QueryUpdateSize();
    void DownloadUpdateFiles();
    void MarkPendingInstall();
    int InstallFiles();
    void BackupProgramFolder();

    // Progress of the transfer in transit and the grid's drawing.
    void IdHTTPUpdateWorkBegin(qint64 AnnouncedMax);
    void IdHTTPUpdateWork(qint64 WorkCount);
    void IdHTTPUpdateWorkEnd();
    void StrGrdInfoDrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect);

    // Window events and commands.
    void SysCommand(int Command) override;
    void TrayIconClicked();
    void btnCancelClick();
    void btnBackGroundClick();
    void btnUpdateInfoClick();
    void tmrShowTimer();

    // State, read by the program and the tests.
    int Mode() const { return mode_; }
    bool Busy() const { return busy_; }
    bool Cancelled() const { return cancelled_; }
    bool Failed() const { return failed_; }
    const QString& ErrorText() const { return errorText_; }
    const QString& NewVersion() const { return newVersion_; }
    const QString& ProgramFolder() const { return programDir_; }
    const QString& BaseUrl() const { return baseUrl_; }
    const QString& DownloadFolder() const { return downloadDir_; }
    const QString& BackupRoot() const { return backupRoot_; }
    const QString& SectionName() const { return sectionName_; }
    const QString& StartApp() const { return startApp_; }
    const QString& StatusText() const { return statusText_; }
    const TTransferProgress& Progress() const { return progress_; }
    bool HasTrayIcon() const { return trayIcon_ != nullptr; }

    // Controls, in the order of the window.
    QWidget* pnlTop;
    QLabel* imgTop;
    QWidget* pnlMain;
    QWidget* pnlMainTop;
    QWidget* shp3;
    QLabel* lblNotice;
    QLabel* lblInfo;
    TUpdateInfoGrid* StrGrdInfo;
    QWidget* pnlContainer;
    QWidget* pnlBootom;
    QPushButton* btnCancel;
    QPushButton* btnBackGround;
    QPushButton* btnUpdateInfo;
    QWidget* pnlUpdateInfo;
    QPlainTextEdit* mmVersionInfo;
    QTimer* tmrShow;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetupUi();
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void LoadSettings();
    void LoadUpdateInfo();
    void ToggleUpdateInfo();
    void LayoutHeights();
    void ShowInfo(const QString& Text, bool Balloon);
    void SetStatusText(const QString& Text);
    void ShowBalloon(const QString& Text, const QString& Title);
    void SetTrayIcon(int Action);
    void WaitUnlessCancelled(int Ms);
    void DelayWithMessages(int Ms);
    void BeginWork();
    void EndWork();
    void WriteVersion();
    void StartCaller();
    void ShowProgress();
    void Repaint();
    void Log(const QString& Text);

    int mode_;
    QString startApp_, cfgMode_, backMode_, backCmdDir_;
    bool startAppValid_ = true;
    QString programDir_;    // ends with "/"
    QString baseUrl_;       // ends with "/" when set
    QString downloadDir_;   // absolute, ends with "/"
    QString downloadName_;  // the raw setting
    QString backupRoot_;
    QString caFile_;
    QString sectionName_;
    QString settingsError_;
    bool busy_ = false, cancelled_ = false, failed_ = false;
    bool canCancel_ = true;
    QString errorText_;
    QString statusText_;
    int dotCount_ = 0;
    QString newVersion_;
    TTransferProgress progress_;
    bool progressOn_ = false, countingOn_ = false;
    bool closing_ = false;
    std::shared_ptr<TUpdaterClock> clock_;
    std::unique_ptr<TUpdateHttp> http_;
    QSystemTrayIcon* trayIcon_ = nullptr;
};

}  // namespace updater
