#pragma once
// TfrmReLogin: the link to the back office is lost. It counts down, joins the middleware again
// when the link is down, repeats the login with the stored credentials, renews the session
// values and has every push component subscribe again; it waits longer after each failure.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"

#include <atomic>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

class TfrmReLogin : public TKwForm {
    Q_OBJECT
public:
    static constexpr int kAttemptDone = shellmsg::ReLoginAttemptDone;

    explicit TfrmReLogin(QWidget* parent = nullptr);

    QLabel* imgInfo;
    QLabel* lblInfo;
    QPushButton* btnReConnect;
    QPushButton* btnExit;
    QTimer* tmrTime;

    // Seconds before attempt n (from 1): 10·n(n+1)/2 up to the tenth, then 600.
    static int WaitSeconds(int n);
    // Runs an attempt off the UI thread (tests run it in place).
    std::function<void(std::function<void()>)> RunInBackground;

    int Counter() const { return counter_; }
    int SecondsLeft() const { return left_; }
    bool Running() const { return running_; }
    // One tick of the timer (tests tick it themselves).
    void Tick();
    void ReConnect();
    // The attempt: rejoin when the link is down, then "svc_rc_login"; 0 or -1.
    int RunReLogin();

protected:
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void TakeWait();
    void ShowWait();

    int counter_ = 1;
    int left_ = 0;
    int dots_ = 1;
    std::atomic<bool> running_{false};
};

// At most one dialog: 0 when one is already open, else its result (1 joined, 2 give up).
int ShowReLoginDialog();
