#pragma once

#include "framework/ui/forms/windowmessages.h"
// TfrmFlash: the splash after a login. Its loader takes the server time, loads the operator's
// reference-data cache and reports each step; the bar and the status line follow the cache.

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QMutex>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmFlash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLoaded = shellmsg::SplashLoaded;

    explicit TfrmFlash(QWidget* parent = nullptr);
    ~TfrmFlash() override;

    QLabel* ImgFlash;
    QProgressBar* pbMemInit;
    QLabel* lblMsg;
    QTimer* tmrTimer;

    // The loader's calls (tests replace them). CacheProgress gives (total, loaded); loaded -1:
    // the load failed.
    std::function<QDateTime()> ServerTime;
    std::function<void()> StartCacheLoad;
    std::function<std::pair<int, int>()> CacheProgress;
    std::function<void(const QString&)> Inform;
    int CacheWaitMs = 300000;

    // Starts the loader thread (the constructor does not, so tests can set the seams first).
    void Start();
    // The error of a failed load (empty after success).
    QString ErrorText() const;
    // Step text + ".共" + T + "个.已加载" + n + "个.耗时" + s + "秒".
    static QString StatusText(const QString& step, int total, int loaded, qint64 elapsedMs);
    void UpdateProgress();

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setupUi();
    void RunLoader();
    void SetStep(const QString& text);

    mutable QMutex lock_;
    QString step_;
    QString error_;
    QElapsedTimer started_;
    QThread* loader_ = nullptr;
    QPoint dragOffset_;
};

// Shows the splash modally: 1 (OK) when everything loaded, 2 (Cancel) when a step failed.
int ShowSplash();
