#pragma once
// TfrmExitSystem: the forced-exit notice, counting down the seconds until the program ends.
// While more than 10 are left it cannot be closed; from 10 on it has no caption buttons at all.

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QTimer;

class TfrmExitSystem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExitSystem(int seconds, QWidget* parent = nullptr);

    QGroupBox* gbExplain;
    QLabel* lblNotice;
    QLabel* lblSeconds;
    QTimer* tmrExit;

    int Seconds() const { return seconds_; }
    // True while the window has the look of more than 10 seconds.
    bool LongLook() const { return longLook_; }
    // Ends the program (tests replace it).
    std::function<void()> Terminate;
    // One second of the timer.
    void Tick();
    // "系统将在" + n + "秒后自动退出。"
    QString SecondsText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void setupUi();
    void ShowSeconds();
    void SetShortLook();

    int seconds_;
    bool longLook_ = false;
};

// Creates the notice once and shows it without waiting; a running one is only shown again.
void ShowExitNotice(int Seconds, const QString& Text);
void CloseExitNotice();
// The running notice, or null.
TfrmExitSystem* ExitNotice();
