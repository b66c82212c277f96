#pragma once
// The data layer over the middleware: the connection with its credentials, the routine
// every request travels through to the query gate, the server-side dataset that sends its
// SQL there, and the in-process application server with its database driver.

#include "framework/data/layer/clientdataset.h"
#include "framework/data/layer/ovsdb.h"
#include "framework/data/layer/ovsdbmanger.h"
#include "framework/data/middleware/querygatemonitor.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class TuxedoAppServer;

// The workstation library's calls this unit binds by name.
struct TuxedoLibrary {
    int (*tpinit)(void* tpinfo) = nullptr;
    int (*tpterm)() = nullptr;
    void (*tpfree)(char* ptr) = nullptr;
    char* (*tpalloc)(const char* type, const char* subtype, long size) = nullptr;
    int (*tpcall)(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags) = nullptr;
    int (*gettperrno)() = nullptr;
    int (*tpchkauth)() = nullptr;
    const char* (*tpstrerror)(int err) = nullptr;
};

// Binds the library (loading it when the process has not yet); raises when it is missing.
// Answers whether tpinit was found.
bool LoadTuxedoLibrary();
const TuxedoLibrary& TuxedoCalls();
// Tests put their own calls in place of the library; nullptr goes back to the library.
void SetTuxedoLibrary(const TuxedoLibrary* calls);

class TuxedoDBS : public TCustomOvsDataBase {
public:
    TuxedoDBS();
    ~TuxedoDBS() override;

    QString TuxedoUserName;
    QString TuxedoClientName;
    // Read from the setting, held in memory; never stored with a form or written anywhere.
    QString TuxedoUserPassword;
    // Reading gives the environment's "tuxedo_pass"; a written value is kept but never read.
    QString TuxedoAppPassword() const;
    void SetTuxedoAppPassword(const QString& value) { appPassword_ = value; }

    void SetHostName(const QString& text) override;
    TuxedoAppServer* AppServer() const;

    // Set while a transaction of this connection runs: the join it made is used unchanged.
    bool TransactionMode = false;

protected:
    std::unique_ptr<cds::TCustomRemoteServer> CreateDriver() override;

private:
    QString appPassword_;
};

using TKWDataBase = TuxedoDBS;

int TuxedoInit(TuxedoDBS* connection);
QByteArray CallQueryGate(const QByteArray& request, TuxedoDBS* connection);
void WriteQueryGateLog(const QString& message);

// "?" markers outside quoted literals become ":V0", ":V1", ...; raises
// "No variable for parameter <i>" when the statement has fewer markers than parameters.
QString ReplaceParamMarkers(const QString& statement, int count);
// The table a statement reads, upper-cased; empty without FROM.
QString StatementTableName(const QString& commandText);
QString FormatParamValue(const cds::TParam& param);
// Empty values leave the parameter as it is; so do values that do not convert.
void ParseParamValue(cds::TParam& param, const QByteArray& value);

class TuxedoDataSet : public cds::TClientDataSet, public cds::IProviderSupport {
public:
    TuxedoDataSet();
    ~TuxedoDataSet() override;

    cds::TDataSetProvider& Provider() { return *provider_; }
    QString ProviderName() override { return provider_->Name; }
    TuxedoAppServer* AppServer() const { return appServer_; }
    // Registers with the new server after leaving the old one.
    void SetAppServer(TuxedoAppServer* server);

    bool Busy = false;
    bool FetchBlob = false;
    int KeyMode = 2;
    int RowCount = 1;

    void SetCommandText(const QString& text) override;
    void Execute() override { PSExecute(); }
    QByteArray BuildGateRequest();
    static QByteArray ReplyRootName(const QByteArray& reply);
    bool IsKeyCandidate(const cds::TFieldDef& field) const;

    // IProviderSupport
    cds::TClientDataSet& PSDataSet() override { return *this; }
    void PSExecute() override;
    int PSExecuteStatement(const QString& sql, const cds::TParams& params) override;
    QString PSGetKeyFields() override;
    cds::TParams PSGetParams() override { return Params(); }
    void PSSetParams(const cds::TParams& params) override { Params() = params; }
    void PSSetCommandText(const QString& text) override { SetCommandText(text); }
    void PSReset() override { Close(); }
    QString PSGetQuoteChar() override { return QStringLiteral("\""); }
    bool PSIsSQLBased() override { return true; }
    bool PSIsSQLSupported() override { return true; }
    QString PSGetTableName() override;
    void PSStartTransaction() override { }
    void PSEndTransaction(bool) override { }

protected:
    void InternalOpen() override;
    void BlobNeeded(int field, QVariant& value) override;

private:
    void ReadParamsReply(const QByteArray& reply);
    void FetchBlobValue(int field, QVariant& value);

    std::unique_ptr<cds::TDataSetProvider> provider_;
    TuxedoAppServer* appServer_ = nullptr;
    QString keyFields_;
    bool keyFieldsComputed_ = false;
    QString tableName_;
    bool tableNameComputed_ = false;
};

class TBEAOracle : public TOvsDataBaseDriver {
public:
    explicit TBEAOracle(TuxedoAppServer* server);

    bool IsReady() override { return true; }
    QString DoCreateProvider(const QVariant& ownerData, const QString& commandText) override;
    int DoDestroyProvider(const QVariant& ownerData, const QString& providerName) override;
    QString DoGetDefaultParam(const QString&) override { return QStringLiteral("DataBase=;UserName=;Password="); }
    QString DoGetTableList() override { return {}; }
    void DoStartTransaction() override;
    void DoCommit() override;
    void DoRollback() override;

private:
    void RunStatement(const QString& text);
    void endTransaction(int code, const QString& statement);
    TuxedoAppServer* server_;
};

class TuxedoAppServer : public cds::TCustomRemoteServer, public cds::IAppServer {
public:
    explicit TuxedoAppServer(TuxedoDBS* connection);
    ~TuxedoAppServer() override;

    TuxedoDBS* Connection() const { return connection_; }
    cds::IAppServer* GetServer() override { return this; }
    void SetConnected(bool on) override;
    std::recursive_mutex& Lock() { return lock_; }

    QStringList SessionParams;
    int TransactionCode = 0;
    TBEAOracle* Driver() const { return driver_.get(); }
    const std::vector<TuxedoDataSet*>& DataSets() const { return datasets_; }
    cds::TDataSetProvider* FindProvider(const QString& name) const;
    TuxedoDataSet* FindDataSet(const QString& providerName) const;
    // The server owns what is registered with it.
    TuxedoDataSet* Adopt(std::unique_ptr<TuxedoDataSet> ds);

    cds::TApplyResult AS_ApplyUpdates(const QString& provider, const QByteArray& delta, int maxErrors, int* errorCount,
                                      QVariant& ownerData) override;
    QByteArray AS_GetRecords(const QString& provider, int count, int* recsOut, int options, const QString& commandText,
                             cds::TParams& params, QVariant& ownerData) override;
    QVariant AS_DataRequest(const QString& provider, const QVariant& data) override;
    QStringList AS_GetProviderNames() override { return {}; }
    cds::TParams AS_GetParams(const QString& provider, QVariant& ownerData) override;
    QByteArray AS_RowRequest(const QString& provider, const QByteArray& row, int requestType, QVariant& ownerData) override;
    void AS_Execute(const QString& provider, const QString& commandText, cds::TParams& params, QVariant& ownerData) override;

private:
    friend class TuxedoDataSet;
    friend class TBEAOracle;
    TuxedoDBS* connection_;
    std::recursive_mutex lock_;
    std::unique_ptr<TBEAOracle> driver_;
    std::vector<TuxedoDataSet*> datasets_;
    std::vector<std::unique_ptr<TuxedoDataSet>> owned_;
};
