/*
 * Finds a driver function by name or table index and runs it. The constructor fills the table with
 * small wrappers; CallFunction picks one, and the wrapper unpacks the parameter list and hands it
 * to the virtual method that a concrete driver implements. The session functions work on idle_ and
 * the hosting owner instead.
 */
#include "framework/data/layer/ovsdbmanger.h"

#include "framework/data/common/kwerror.h"

TOvsDataBaseDriver::TOvsDataBaseDriver(IDriverOwner* owner, const QString& name) : owner_(owner), name_(name)
{
    // The order fixes each function's index.
    RegisterFunction(QStringLiteral("CreateProvider"), this, &TOvsDataBaseDriver::fnCreateProvider);
    // Callers must send exactly this spelling, as the lookup compares whole names;
    // TCustomOvsDataBase::DestroyProvider does.
    RegisterFunction(QStringLiteral("DestoryProvider"), this, &TOvsDataBaseDriver::fnDestroyProvider);
    RegisterFunction(QStringLiteral("GetTableList"), this, &TOvsDataBaseDriver::fnGetTableList);
    RegisterFunction(QStringLiteral("GetGetFuncList"), this, &TOvsDataBaseDriver::fnGetFuncList);
    RegisterFunction(QStringLiteral("Ping"), this, &TOvsDataBaseDriver::fnPing);
    RegisterFunction(QStringLiteral("DropSession"), this, &TOvsDataBaseDriver::fnDropSession);
    RegisterFunction(QStringLiteral("InitSkeleton"), this, &TOvsDataBaseDriver::fnInitSkeleton);
    RegisterFunction(QStringLiteral("CreateSession"), this, &TOvsDataBaseDriver::fnCreateSession);
    RegisterFunction(QStringLiteral("GetDefaultParam"), this, &TOvsDataBaseDriver::fnGetDefaultParam);
    RegisterFunction(QStringLiteral("GetSeqNextValue"), this, &TOvsDataBaseDriver::fnGetSeqNextValue);
    RegisterFunction(QStringLiteral("Commit"), this, &TOvsDataBaseDriver::fnCommit);
    RegisterFunction(QStringLiteral("StartTransaction"), this, &TOvsDataBaseDriver::fnStartTransaction);
    RegisterFunction(QStringLiteral("Rollback"), this, &TOvsDataBaseDriver::fnRollback);
}

void TOvsDataBaseDriver::RegisterFunction(const QString& name, TOvsDataBaseDriver* instance, Method method)
{
    // An entry keeps a plain pointer to its instance. Being this same object, it lives as long as
    // the table.
    if (instance != this)
        throw KwError(QStringLiteral("必须在自己实例中注册"));
    functions_.push_back({name, instance, method});
}

void TOvsDataBaseDriver::CallFunction(const QString& name, const QVariantList& params, QVariant& result)
{
    const Entry* entry = nullptr;
    // "4" reaches Ping, the fifth entry. "4x" starts with a digit but does not convert, so it
    // finds nothing and is not tried as a name.
    if (!name.isEmpty() && name[0].isDigit()) {
        bool ok = false;
        const int index = name.toInt(&ok);
        if (ok && index >= 0 && index < int(functions_.size()))
            entry = &functions_[size_t(index)];
    } else {
        for (const Entry& e : functions_)
            if (e.name == name) {
                entry = &e;
                break;
            }
    }
    // When nothing was found, result keeps what the caller put in. The functions get an empty
    // QVariant as owner data.
    if (entry && entry->method)
        (entry->instance->*entry->method)(QVariant(), params, result);
}

QStringList TOvsDataBaseDriver::FunctionNames() const
{
    QStringList names;
    for (const Entry& e : functions_)
        names << e.name;
    return names;
}

static QVariant param(const QVariantList& params, int i)
{
    // A short list reads as empty values instead of being indexed past its end.
    return i < params.size() ? params[i] : QVariant();
}

void TOvsDataBaseDriver::fnCreateProvider(const QVariant& owner, const QVariantList& p, QVariant& r)
{
    r = DoCreateProvider(owner, param(p, 0).toString());
}

void TOvsDataBaseDriver::fnDestroyProvider(const QVariant& owner, const QVariantList& p, QVariant& r)
{
    r = DoDestroyProvider(owner, param(p, 0).toString());
}

void TOvsDataBaseDriver::fnGetTableList(const QVariant&, const QVariantList&, QVariant& r)
{
    r = DoGetTableList();
}

void TOvsDataBaseDriver::fnGetFuncList(const QVariant&, const QVariantList&, QVariant& r)
{
    QString text;
    // Each name is followed by a semicolon, the last one too.
    for (const Entry& e : functions_)
        text += e.name + QLatin1Char(';');
    r = text;
}

void TOvsDataBaseDriver::fnPing(const QVariant&, const QVariantList&, QVariant&)
{
    idle_ = false;
}

void TOvsDataBaseDriver::fnDropSession(const QVariant&, const QVariantList&, QVariant&)
{
    if (!owner_)
        return;
    // Two calls are needed to release a session: the first only marks the driver idle, and a Ping
    // in between clears the mark. Call, Ping, call releases nothing; call, call does.
    if (idle_)
        owner_->ReleaseSession();
    else
        idle_ = true;
}

void TOvsDataBaseDriver::fnInitSkeleton(const QVariant&, const QVariantList& p, QVariant&)
{
    if (owner_)
        owner_->SetSession(param(p, 0));
}

void TOvsDataBaseDriver::fnCreateSession(const QVariant&, const QVariantList&, QVariant& r)
{
    // The driver's own address, thus never zero, which OpenSession would take as a refusal.
    r = Identity();
}

void TOvsDataBaseDriver::fnGetDefaultParam(const QVariant&, const QVariantList&, QVariant& r)
{
    r = DoGetDefaultParam(name_);
}

void TOvsDataBaseDriver::fnGetSeqNextValue(const QVariant&, const QVariantList& p, QVariant& r)
{
    // Parameters are the provider name and the field name, in that order.
    r = DoGetSeqNextValue(param(p, 0), param(p, 1));
}

void TOvsDataBaseDriver::fnCommit(const QVariant&, const QVariantList&, QVariant&)
{
    DoCommit();
}

void TOvsDataBaseDriver::fnStartTransaction(const QVariant&, const QVariantList&, QVariant&)
{
    DoStartTransaction();
}

void TOvsDataBaseDriver::fnRollback(const QVariant&, const QVariantList&, QVariant&)
{
    DoRollback();
}
