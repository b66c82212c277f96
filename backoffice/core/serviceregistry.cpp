#include "backoffice/core/serviceregistry.h"

#include "framework/data/common/gbktext.h"

#include <mutex>

QVariant ConnectionSession::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_.value(key);
}

void ConnectionSession::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(mutex_);
    values_.insert(key, value);
}

void ConnectionSession::remove(const QString& key)
{
    std::lock_guard lock(mutex_);
    values_.remove(key);
}

QVariantHash ConnectionSession::values() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

ServiceReply ServiceReply::string(const QByteArray& gbkText)
{
    ServiceReply r;
    r.bufferType = QByteArray::fromRawData("STRING", 6);
    r.data = gbkText;
    return r;
}

ServiceReply ServiceReply::carray(const QByteArray& bytes)
{
    ServiceReply r;
    r.bufferType = QByteArray::fromRawData("CARRAY", 6);
    r.data = bytes;
    return r;
}

ServiceReply ServiceReply::failure(int code, const QString& text)
{
    ServiceReply r;
    r.outcome = Outcome::Failure;
    r.code = code;
    r.bufferType = QByteArray::fromRawData("STRING", 6);
    r.data = GbkEncode(text);
    return r;
}

ServiceReply ServiceReply::error(const QString& text)
{
    ServiceReply r;
    r.outcome = Outcome::Error;
    r.bufferType = QByteArray::fromRawData("STRING", 6);
    r.data = GbkEncode(text);
    return r;
}

void ServiceRegistry::add(const QString& name, ServiceHandler handler)
{
    std::unique_lock lock(mutex_);
    handlers_.insert(name, std::move(handler));
}

bool ServiceRegistry::remove(const QString& name)
{
    std::unique_lock lock(mutex_);
    return handlers_.remove(name) > 0;
}

bool ServiceRegistry::contains(const QString& name) const
{
    std::shared_lock lock(mutex_);
    return handlers_.contains(name);
}

ServiceHandler ServiceRegistry::find(const QString& name) const
{
    std::shared_lock lock(mutex_);
    return handlers_.value(name);
}

QStringList ServiceRegistry::names() const
{
    std::shared_lock lock(mutex_);
    QStringList n = handlers_.keys();
    n.sort();
    return n;
}
