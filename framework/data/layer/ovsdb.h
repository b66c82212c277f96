#pragma once
// The data layer's connection, client dataset and table. A connection owns an in-process
// application-server object; each dataset gets one provider there for its command text,
// and driver functions are called by name through one data-request message.

#include "framework/data/layer/clientdataset.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TOvsDataSet;

// Codes the data layer puts into its requests: a transaction's begin, commit and rollback
// (the request's TransactionCode), and the tag of a call to the server-side driver.
constexpr int kTransactionBegin = 1234;
constexpr int kTransactionCommit = 5678;
constexpr int kTransactionRollback = 1357;
constexpr int kDriverCall = 13579;

class TCustomOvsDataBase {
public:
    TCustomOvsDataBase(const TCustomOvsDataBase&) = delete;
    TCustomOvsDataBase& operator=(const TCustomOvsDataBase&) = delete;
    virtual ~TCustomOvsDataBase();

    // The component's name, answered for an empty DatabaseName.
    QString Name;

    QString HostName() const { return hostName_; }
    virtual void SetHostName(const QString& text) { hostName_ = text; }
    // Read while empty, the lines are first filled from the driver's defaults.
    const QStringList& Params();
    void SetParams(const QStringList& lines);
    QString DatabaseName();
    void SetDatabaseName(const QString& name);
    bool Connected() const;
    void SetConnected(bool on);
    // The Params text as stored in form files: scrambled.
    QString DataParam();
    void SetDataParam(const QString& scrambled);

    std::function<void()> AfterConnect, BeforeConnect, AfterDisconnect, BeforeDisconnect;

    virtual TOvsDataSet* GetDataSetByIndex(int i) const;
    int DataSetCount() const { return int(clients_.size()); }
    virtual cds::TCustomRemoteServer* GetDriver() const { return server_.get(); }
    virtual const QStringList& GetDefaultParams();
    virtual void GetTableList(QStringList& list);
    virtual QString GetServerName() const { return QStringLiteral("__COMSERVER__"); }
    virtual QString CreateProvider(const QString& commandText);
    virtual qint64 GetSeqNextValue(const QString& providerName, const QString& fieldName);
    virtual bool DestroyProvider(const QString& providerName);
    virtual void CallRemote(const QString& function, const QVariantList& params, QVariant& result);
    virtual int ApplyAllUpdates(int maxErrors);
    virtual void CancelAllUpdates();
    void PingServer();

    static const std::vector<TCustomOvsDataBase*>& ConnectionList();
    static constexpr int kKeepAliveMs = 40000;

protected:
    TCustomOvsDataBase();
    // Run by the most derived constructor, so that its CreateDriver is the one called.
    void Init();
    virtual std::unique_ptr<cds::TCustomRemoteServer> CreateDriver() { return nullptr; }

private:
    friend class TOvsDataSet;
    void OpenSession();
    void registerClient(TOvsDataSet* ds);
    void unregisterClient(TOvsDataSet* ds);

    QString hostName_;
    QStringList params_;
    QString databaseName_;
    QStringList names_;  // emptied on disconnect
    bool connected_ = false;
    bool destroying_ = false;
    QString sessionText_;  // nothing sets it; travels empty
    std::unique_ptr<cds::TCustomRemoteServer> server_;
    std::unique_ptr<QTimer> keepAlive_;
    std::vector<TOvsDataSet*> clients_;
};

enum TLSUpdaterMode { apUserProgram = 0, apAfterPost = 1, apBeforeClose = 2 };

class TOvsDataSet : public cds::TClientDataSet {
public:
    TOvsDataSet() = default;
    ~TOvsDataSet() override;

    TLSUpdaterMode UpdaterMode = apUserProgram;

    const QString& DatabaseName() const { return databaseName_; }
    // Attaches to the first connection of that database name.
    void SetDatabaseName(const QString& name);
    void AttachDatabase(TCustomOvsDataBase* connection);
    TCustomOvsDataBase* Connection() const { return connection_; }
    QString ProviderName() override;
    void SetActive(bool on) override;
    void Execute() override;

    TOvsDataSet* MasterDataSet() const { return master_; }
    void SetMasterDataSet(TOvsDataSet* master);

protected:
    void DoOnNewRecord() override;
    void DoAfterPost() override;
    void DoBeforeClose() override;
    void DoBeforeDelete() override;

private:
    friend class TCustomOvsDataBase;
    void applyAutomatically();
    void connectionGone()
    {
        connection_ = nullptr;
        SetRemoteServer(nullptr);
    }

    QString databaseName_;
    TCustomOvsDataBase* connection_ = nullptr;
    TOvsDataSet* master_ = nullptr;
    std::vector<TOvsDataSet*> details_;
};

class TOvsTable : public TOvsDataSet {
public:
    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    QString MasterFields;
    QString DataSetField;
    cds::TClientDataSet* MasterSource() const { return masterSource_; }
    // The source's dataset becomes the master when it is one of ours.
    void SetMasterSource(cds::TClientDataSet* source);

private:
    QString tableName_;
    cds::TClientDataSet* masterSource_ = nullptr;
};

using TKWTable = TOvsTable;
