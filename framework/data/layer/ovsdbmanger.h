#pragma once
// The database driver of the data layer: its functions in a table by name, called through
// the connection's one data-request message.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The hosting object of a driver (none in this system): the session it keeps alive.
class IDriverOwner {
public:
    virtual ~IDriverOwner() = default;
    virtual void ReleaseSession() = 0;
    virtual void SetSession(const QVariant& session) = 0;
};

class TOvsDataBaseDriver {
public:
    using Method = void (TOvsDataBaseDriver::*)(const QVariant& ownerData, const QVariantList& params, QVariant& result);

    TOvsDataBaseDriver(IDriverOwner* owner, const QString& name);
    virtual ~TOvsDataBaseDriver() = default;

    virtual bool IsReady() = 0;
    virtual QString DoCreateProvider(const QVariant& ownerData, const QString& commandText) = 0;
    virtual int DoDestroyProvider(const QVariant& ownerData, const QString& providerName) = 0;
    virtual QString DoGetDefaultParam(const QString& driverName) = 0;
    virtual QString DoGetTableList() = 0;
    virtual qint64 DoGetSeqNextValue(const QVariant&, const QVariant&) { return 0; }
    virtual void DoCommit() { }
    virtual void DoStartTransaction() { }
    virtual void DoRollback() { }
    virtual QString GetInfoText() { return {}; }

    // Only the driver itself may add functions.
    void RegisterFunction(const QString& name, TOvsDataBaseDriver* instance, Method method);
    // A name beginning with a digit is the index into the table; unknown names do nothing.
    void CallFunction(const QString& name, const QVariantList& params, QVariant& result);

    const QString& Name() const { return name_; }
    QStringList FunctionNames() const;
    bool Idle() const { return idle_; }
    // The identity "CreateSession" answers.
    qint64 Identity() const { return qint64(reinterpret_cast<quintptr>(this)); }

private:
    void fnCreateProvider(const QVariant&, const QVariantList&, QVariant&);
    void fnDestroyProvider(const QVariant&, const QVariantList&, QVariant&);
    void fnGetTableList(const QVariant&, const QVariantList&, QVariant&);
    void fnGetFuncList(const QVariant&, const QVariantList&, QVariant&);
    void fnPing(const QVariant&, const QVariantList&, QVariant&);
    void fnDropSession(const QVariant&, const QVariantList&, QVariant&);
    void fnInitSkeleton(const QVariant&, const QVariantList&, QVariant&);
    void fnCreateSession(const QVariant&, const QVariantList&, QVariant&);
    void fnGetDefaultParam(const QVariant&, const QVariantList&, QVariant&);
    void fnGetSeqNextValue(const QVariant&, const QVariantList&, QVariant&);
    void fnCommit(const QVariant&, const QVariantList&, QVariant&);
    void fnStartTransaction(const QVariant&, const QVariantList&, QVariant&);
    void fnRollback(const QVariant&, const QVariantList&, QVariant&);

    struct Entry {
        QString name;
        TOvsDataBaseDriver* instance;
        Method method;
    };
    IDriverOwner* owner_;
    QString name_;
    std::vector<Entry> functions_;
    bool idle_ = false;
};
