#pragma once

#include "framework/ui/forms/windowmessages.h"
// The main window's own threads: interval threads (the login check and the quote-link
// keeper) and the start-up loader that makes the push subscriptions and starts the keeper.
// Threads stop cooperatively: Stop() asks, the thread leaves at its next check.

#include <QEvent>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <cstdint>
#include <functional>

class QLabel;

// Message 1524 of the keeper: a connect call raised; LParam tells the channel class (4).
class TQuoteLinkEvent : public QEvent {
public:
    explicit TQuoteLinkEvent(int lParam) : QEvent(Type()), LParam(lParam) { }
    static QEvent::Type Type() { return WindowMessageType(shellmsg::QuoteLink); }
    int LParam;
};

class TTimerThread : public QThread {
    Q_OBJECT
public:
    explicit TTimerThread(QObject* parent = nullptr);
    ~TTimerThread() override;

    int Interval = 1000;           // ms between the end of a tick and the next one
    QPointer<QLabel> StatusPanel;  // the main window's connection panel

    QString StatusText() const;
    // Asks the thread to end at its next check; does not wait.
    void Stop();
    // One tick as the thread runs it: a failure goes into the status text and is shown.
    void RunTick();
    // After a rejoin: the thread rides on this middleware context from its next tick on.
    void Relink(int context);

protected:
    void run() override;
    virtual void Tick() { }
    virtual void Finish() { }
    // The status text into the connection panel, on the user-interface thread.
    virtual void ShowStatus();
    void SetStatusText(const QString& text);
    bool Stopping() const { return isInterruptionRequested(); }

private:
    mutable QMutex mutex_;
    QWaitCondition wake_;
    QString status_;
    int link_;  // the creator's middleware context, taken over when the thread starts
    bool relinked_ = false;
};

using TSessionRefresh = std::function<bool(QString& message)>;

// The login check: asks the back office whether the session still holds; when it does not,
// message 1131 goes to the main window at every failing tick until it stops the check.
class TRefreshStatusTimer : public TTimerThread {
    Q_OBJECT
public:
    TRefreshStatusTimer(QObject* mainWindow, TSessionRefresh refresh, QObject* parent = nullptr);

protected:
    void Tick() override;

private:
    QPointer<QObject> main_;
    TSessionRefresh refresh_;
};

// Frame parameter 1001 (seconds, "60" by default; not a number counts 60) in ms; 0: no check.
int LoginCheckIntervalMs(const QString& param);

// Lines of config/hqserver.ini: section|ip|port|sort|default|level, section "servertype" left out.
QStringList LoadHqServerList(const QString& path);

// Keeps the quote links of the markets the company trades, every 5 s.
class THqTimer : public TTimerThread {
    Q_OBJECT
public:
    THqTimer(QStringList servers, QObject* mainWindow, QObject* parent = nullptr);

    // Seams over the quote binding and the caches (the defaults call them).
    std::function<bool(const QString& market)> CheckConnect;
    std::function<int(std::uint8_t channel, const QString& host, int port, const QString& user, const QString& password,
                      void* window, bool flag, int level)>
        Connect;
    std::function<void(std::uint8_t channel)> Disconnect;
    std::function<QString()> CompanyMarkets;  // raises when the company number is no number
    std::function<void(const QString&)> Log;  // progress lines
    // The operator's level-2 row. Run by whoever creates the keeper, on the thread that
    // holds the middleware link, before the keeper starts.
    std::function<void()> LoadLevel2;

    // The operator's level-2 settings (LoadLevel2 fills them).
    bool UseLevel2 = false;
    QString Level2Account, Level2Password;

    // Chooses the server line of a class ("hs", "hk", "future"): false when there is none.
    bool ChooseServer(const QString& sort);
    int ChosenIndex(const QString& sort) const;
    // After a connect call raised: the next line of that class at or after the next one.
    void RotateServer(const QString& sort);
    QString Address() const { return address_; }
    QString Port() const { return port_; }
    QString Level() const { return level_; }
    // "沪深行情、港股行情未连接" or empty.
    QString NotConnected() const;
    // Cuts a pending connect short (the links go down) and asks the thread to end.
    void Shutdown();
    const QStringList& Servers() const { return servers_; }

    void Tick() override;
    // The company's market list, read once (the creator may read it first, on its thread).
    QString Markets();

protected:
    void Finish() override;

private:
    int& IndexOf(const QString& sort);
    void KeepMarket(std::uint8_t channel, const QString& market, const QString& sort, const QString& name,
                    QStringList& missing);
    void ReadLevel2Row();
    void DisconnectAll();

    QStringList servers_;
    QPointer<QObject> main_;
    void* window_ = nullptr;
    int hs_ = -1, hk_ = -1, future_ = -1;
    QString address_, port_, level_;
    mutable QMutex textMutex_;
    QString notConnected_;
};

// The company's market list as the keeper caches it (process-wide, until forgotten).
void ForgetCompanyMarkets();

// The start-up loader: runs the main window's start-up steps (the push subscriptions, then
// the server list for the keeper) once, on its own thread.
class TLoadDataThread : public TTimerThread {
    Q_OBJECT
public:
    explicit TLoadDataThread(std::function<void()> body, QObject* parent = nullptr);

protected:
    void run() override;

private:
    std::function<void()> body_;
};
