#include "client/subscribe/subscribe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

std::mutex& InstancesMutex()
{
    static std::mutex m;
    return m;
}
std::vector<TSubscribe*>& Instances()
{
    static std::vector<TSubscribe*> v;
    return v;
}

template <typename Fn>
Fn Entry(TuxedoSlot slot)
{
    try {
        return TuxedoClient().Entry<Fn>(slot);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TBizUnpacker> Unpack(const void* data, int len)
{
    if (len <= 0 || !data)
        return nullptr;
    auto u = std::make_unique<TBiz2Unpacker>();
    try {
        u->Open(data, len);
    } catch (...) {
        return nullptr;
    }
    return u;
}

}  // namespace

// The object the library calls; it outlives neither its component nor the registration.
class TSubscribe::TCallback final : public IPushClientCallback {
public:
    explicit TCallback(TSubscribe* owner) : owner_(owner) { std::strcpy(defaultName_, "DefaultClient"); }
    long QueryInterface(const void*, void** object) override
    {
        if (object)
            *object = nullptr;
        return -1;
    }
    unsigned long AddRef() override { return ++refs_; }
    unsigned long Release() override
    {
        const unsigned long n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    const char* GetClientName() override
    {
        std::lock_guard lock(mutex_);
        if (!owner_)
            return defaultName_;
        name_ = GbkEncode(owner_->ClientName);
        return name_.constData();
    }
    void Receive(const char* msgType, const char* keyWord, const char* msgId, const void* data, int len) override
    {
        std::lock_guard lock(mutex_);
        if (owner_)
            owner_->received(msgType, keyWord, msgId, data, len);
    }
    void Closed() override
    {
        std::lock_guard lock(mutex_);
        if (owner_)
            owner_->closed();
    }
    void Reserved() override { }
    void detach()
    {
        std::lock_guard lock(mutex_);
        owner_ = nullptr;
    }

private:
    std::mutex mutex_;
    TSubscribe* owner_;
    std::atomic<unsigned long> refs_{0};
    QByteArray name_;
    char defaultName_[100];
};

TSubscribe::TSubscribe(QObject* owner) : QObject(owner), callback_(new TCallback(this))
{
    callback_->AddRef();
    std::memset(errBuf_, 0, sizeof errBuf_);
    std::lock_guard lock(InstancesMutex());
    Instances().push_back(this);
}

TSubscribe::~TSubscribe()
{
    {
        std::lock_guard lock(InstancesMutex());
        auto& v = Instances();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    callback_->detach();
    if (handle_ != 0)
        if (auto fn = Entry<PFN_unregpushclient>(slot_unregpushclient))
            fn(handle_);
    callback_->Release();
}

bool TSubscribe::IsConnected() const
{
    auto fn = Entry<PFN_getconnectstate>(slot_getconnectstate);
    return fn && fn();
}

long TSubscribe::GetClientHandle()
{
    if (handle_ == 0)
        if (auto fn = Entry<PFN_regpushclient>(slot_regpushclient))
            handle_ = fn(callback_);
    return handle_;
}

void TSubscribe::clearError()
{
    std::memset(errBuf_, 0, sizeof errBuf_);
}

QString TSubscribe::errorText() const
{
    return GbkDecode(QByteArray(errBuf_, int(strnlen(errBuf_, sizeof errBuf_ - 1))));
}

bool TSubscribe::Subscribe(const QString& msgType, const QString& filter, QString& errMsg)
{
    const long h = GetClientHandle();
    clearError();
    auto fn = Entry<PFN_subscribe>(slot_subscribe);
    const int rc = fn ? fn(h, GbkEncode(msgType).constData(), GbkEncode(filter).constData(), errBuf_) : -1;
    errMsg = fn ? errorText() : QStringLiteral("subscribe is not available");
    if (rc == 0 && std::find(subscribed_.begin(), subscribed_.end(), std::pair{msgType, filter}) == subscribed_.end())
        subscribed_.emplace_back(msgType, filter);
    return rc == 0;
}

bool TSubscribe::Unsubscribe(bool all, const QString& msgType, const QString& filter, QString& errMsg)
{
    const long h = GetClientHandle();
    clearError();
    auto fn = Entry<PFN_unsubscribe>(slot_unsubscribe);
    const int rc = fn ? fn(h, all ? "1" : "0", GbkEncode(msgType).constData(), GbkEncode(filter).constData(), errBuf_) : -1;
    errMsg = fn ? errorText() : QStringLiteral("unsubscribe is not available");
    if (all) {
        // The library ends the registration with it: the next operation registers anew.
        handle_ = 0;
        subscribed_.clear();
    } else if (rc == 0) {
        subscribed_.erase(std::remove(subscribed_.begin(), subscribed_.end(), std::pair{msgType, filter}),
                          subscribed_.end());
    }
    return rc == 0;
}

int TSubscribe::PushMsg(quint8 kind, const QString& msgType, const QString& filter, const QByteArray& body, QString& errMsg)
{
    const long h = GetClientHandle();
    clearError();
    auto fn = Entry<PFN_pushmsg>(slot_pushmsg);
    const int rc = fn ? fn(h, kind, GbkEncode(msgType).constData(), GbkEncode(filter).constData(), body.constData(),
                           int(body.size()), errBuf_)
                      : -1;
    errMsg = fn ? errorText() : QStringLiteral("pushmsg is not available");
    return rc;
}

int TSubscribe::PushMsg(quint8 kind, const QString& msgType, const QString& filter, const TBiz2Packer& packer,
                        QString& errMsg)
{
    return PushMsg(kind, msgType, filter, QByteArray(packer.GetBuffer(), packer.GetLength()), errMsg);
}

std::vector<std::pair<QString, QString>> TSubscribe::Subscriptions() const
{
    return subscribed_;
}

void TSubscribe::Unregister()
{
    if (handle_ != 0)
        if (auto fn = Entry<PFN_unregpushclient>(slot_unregpushclient))
            fn(handle_);
    handle_ = 0;
    subscribed_.clear();
}

QString TSubscribe::Resubscribe()
{
    // The old registration died with its link; the library may still hold it.
    const auto kept = std::exchange(subscribed_, {});
    Unregister();
    QStringList errors;
    for (const auto& [type, filter] : kept) {
        QString err;
        if (!Subscribe(type, filter, err)) {
            errors << err;
            subscribed_.emplace_back(type, filter);  // kept for the next rejoin
        }
    }
    return errors.join(QStringLiteral("; "));
}

QString TSubscribe::ResubscribeAll()
{
    std::vector<TSubscribe*> all;
    {
        std::lock_guard lock(InstancesMutex());
        all = Instances();
    }
    QStringList errors;
    for (TSubscribe* s : all) {
        const QString e = s->Resubscribe();
        if (!e.isEmpty())
            errors << e;
    }
    return errors.join(QStringLiteral("; "));
}

void TSubscribe::received(const char* msgType, const char* keyWord, const char* msgId, const void* data, int len)
{
    TReceiveData r{GbkDecode(QByteArray(msgType ? msgType : "")), GbkDecode(QByteArray(keyWord ? keyWord : "")),
                   GbkDecode(QByteArray(msgId ? msgId : "")), Unpack(data, len)};
    if (ExcuteInMainThread) {
        {
            std::lock_guard lock(queueMutex_);
            queue_.push_back(std::move(r));
        }
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kReceiveEvent)));
        return;
    }
    auto onReceive = OnReceive;
    auto onReceiveMsgId = OnReceiveMsgId;
    std::thread([onReceive, onReceiveMsgId, r = std::move(r)]() mutable {
        try {
            if (onReceive)
                onReceive(r.sMsgType, r.sKeyWord, r.sData.get());
            if (onReceiveMsgId)
                onReceiveMsgId(r.sMsgType, r.sKeyWord, r.sMsgId, r.sData.get());
        } catch (...) {
            // A receiver's fault may not stop the pushes behind it.
        }
    }).detach();
}

void TSubscribe::closed()
{
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kClosedEvent)));
}

void TSubscribe::deliver(TReceiveData& r)
{
    if (OnReceive)
        OnReceive(r.sMsgType, r.sKeyWord, r.sData.get());
    if (OnReceiveMsgId)
        OnReceiveMsgId(r.sMsgType, r.sKeyWord, r.sMsgId, r.sData.get());
}

void TSubscribe::customEvent(QEvent* event)
{
    if (event->type() == WindowMessageType(kReceiveEvent)) {
        // Taken out under the lock and delivered after it: a handler that opens a modal box
        // neither holds the middleware's thread nor sees its own record again.
        TReceiveData r;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty())
                return;
            r = std::move(queue_.front());
            queue_.pop_front();
        }
        deliver(r);
    } else if (event->type() == WindowMessageType(kClosedEvent)) {
        if (OnClose)
            OnClose(this);
    } else {
        QObject::customEvent(event);
    }
}
