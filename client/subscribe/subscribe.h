#pragma once

#include "framework/ui/forms/windowmessages.h"
// TSubscribe: the one way into the middleware's push channel. It registers the client on its
// first operation, subscribes, unsubscribes and publishes, and hands every message to its
// owner: queued to the UI thread (event 2045, connection closed 2046), or on a thread of its
// own per message. It keeps what it subscribed so a rejoined link can be subscribed again.

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TBizUnpacker;
class TBiz2Packer;

class TSubscribe : public QObject {
public:
    static constexpr int kReceiveEvent = shellmsg::SubscribeReceived, kClosedEvent = shellmsg::SubscribeClosed;

    explicit TSubscribe(QObject* owner = nullptr);
    ~TSubscribe() override;

    bool ExcuteInMainThread = true;
    QString ClientName;
    std::function<void(TSubscribe*)> OnClose;
    // sData is null when the body was empty.
    std::function<void(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData)> OnReceive;
    std::function<void(const QString& sMsgType, const QString& sKeyWord, const QString& sMsgId, TBizUnpacker* sData)>
        OnReceiveMsgId;

    bool IsConnected() const;
    long GetClientHandle();
    bool Subscribe(const QString& msgType, const QString& filter, QString& errMsg);
    bool Unsubscribe(bool all, const QString& msgType, const QString& filter, QString& errMsg);
    int PushMsg(quint8 kind, const QString& msgType, const QString& filter, const TBiz2Packer& packer, QString& errMsg);
    int PushMsg(quint8 kind, const QString& msgType, const QString& filter, const QByteArray& body, QString& errMsg);

    // After the link was joined again: registers anew and makes the kept subscriptions again.
    // The error texts of those that failed, joined by "; " (empty when all held).
    QString Resubscribe();
    // Ends the registration and forgets what it held: the next operation registers anew, on
    // the link joined by then.
    void Unregister();
    // Resubscribe on every live component of this deliverable.
    static QString ResubscribeAll();
    // The (type, filter) pairs this component holds.
    std::vector<std::pair<QString, QString>> Subscriptions() const;

    // Called by the callback on a middleware thread.
    void received(const char* msgType, const char* keyWord, const char* msgId, const void* data, int len);
    void closed();

protected:
    void customEvent(QEvent* event) override;

private:
    struct TReceiveData {
        QString sMsgType, sKeyWord, sMsgId;
        std::unique_ptr<TBizUnpacker> sData;
    };
    class TCallback;

    void clearError();
    QString errorText() const;
    void deliver(TReceiveData& record);

    long handle_ = 0;
    TCallback* callback_;
    char errBuf_[1024];
    std::mutex queueMutex_;
    std::deque<TReceiveData> queue_;
    std::vector<std::pair<QString, QString>> subscribed_;
};
