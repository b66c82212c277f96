#pragma once
// Our stand-in for the class library's client-dataset engine: a dataset that keeps its rows
// and a log of pending edits, parameters, the application-server interface through which
// it reaches a provider, and the provider that packs a dataset's rows and writes a delta
// back as SQL through its dataset.

#include "framework/data/layer/datapacket.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace cds {

enum TParamType { ptUnknown = 0, ptInput = 1, ptOutput = 2, ptInputOutput = 3, ptResult = 4 };

struct TParam {
    QString Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;
    QVariant Value;

    bool IsNull() const { return !Value.isValid() || Value.isNull(); }
    QString AsString() const;
};

class TParams {
public:
    int Count() const { return int(items_.size()); }
    TParam& operator[](int i) { return items_[size_t(i)]; }
    const TParam& operator[](int i) const { return items_[size_t(i)]; }
    TParam* FindParam(const QString& name);
    const TParam* FindParam(const QString& name) const;
    TParam& ParamByName(const QString& name);  // raises when absent
    TParam& Add(TParam p);
    TParam& Insert(int at, TParam p);
    void Clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TParam> items_;
};

struct TApplyError {
    int Change;  // index of the change in the delta
    QString Message;
};

struct TApplyResult {
    std::vector<TApplyError> Errors;
    int Processed = 0;  // changes tried, from the first; the rest stay pending
};

enum TRowRequestType { xrBlobs = 1 };

// The application-server interface a client dataset uses for remote data. Failures are
// raised as KwError with the server's message.
class IAppServer {
public:
    virtual ~IAppServer() = default;
    virtual TApplyResult AS_ApplyUpdates(const QString& provider, const QByteArray& delta, int maxErrors, int* errorCount,
                                         QVariant& ownerData) = 0;
    virtual QByteArray AS_GetRecords(const QString& provider, int count, int* recsOut, int options,
                                     const QString& commandText, TParams& params, QVariant& ownerData) = 0;
    virtual QVariant AS_DataRequest(const QString& provider, const QVariant& data) = 0;
    virtual QStringList AS_GetProviderNames() = 0;
    virtual TParams AS_GetParams(const QString& provider, QVariant& ownerData) = 0;
    virtual QByteArray AS_RowRequest(const QString& provider, const QByteArray& row, int requestType,
                                     QVariant& ownerData) = 0;
    virtual void AS_Execute(const QString& provider, const QString& commandText, TParams& params, QVariant& ownerData) = 0;
};

// The remote-server component: a connection flag, the after-connect event, the interface.
class TCustomRemoteServer {
public:
    virtual ~TCustomRemoteServer() = default;
    bool Connected() const { return connected_; }
    virtual void SetConnected(bool on);
    virtual IAppServer* GetServer() = 0;
    std::function<void()> AfterConnect;

protected:
    bool connected_ = false;
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TClientDataSet {
public:
    TClientDataSet() = default;
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;
    virtual ~TClientDataSet() = default;

    const std::vector<TFieldDef>& Fields() const { return fields_; }
    int FieldIndex(const QString& name) const;
    const TFieldDef& FieldDef(const QString& name) const;  // raises when absent

    const QString& CommandText() const { return commandText_; }
    virtual void SetCommandText(const QString& text) { commandText_ = text; }
    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }
    virtual QString ProviderName() { return providerName_; }
    void SetProviderName(const QString& name) { providerName_ = name; }
    TCustomRemoteServer* RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TCustomRemoteServer* server) { remoteServer_ = server; }

    bool Active() const { return state_ != dsInactive; }
    TDataSetState State() const { return state_; }
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    virtual void SetActive(bool on);

    int RecordCount() const { return int(rows_.size()); }
    int RecNo() const { return cursor_; }
    bool Eof() const { return eof_; }
    void First();
    void Next();
    void MoveTo(int row);

    QVariant Value(const QString& field);
    QVariant Value(int field);
    bool IsNull(const QString& field) { return Value(field).isNull(); }
    void SetValue(const QString& field, const QVariant& value);

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();

    int ChangeCount() const;
    // Error count; the failing changes stay pending and their messages are in ApplyErrors.
    int ApplyUpdates(int maxErrors);
    const QStringList& ApplyErrors() const { return applyErrors_; }
    void CancelUpdates();
    void MergeChangeLog();
    virtual void Execute();

    // The packet becomes the dataset's data, with no pending edits.
    void LoadFromPacket(TDataPacket packet);
    TDataPacket ToPacket(bool blobsOnDemand = false);
    TDataPacket Delta() const;
    void ClearData();
    // Asks the provider for the current row's blob values left out of the packet.
    void FetchBlobs();

protected:
    // Default open: the provider's packet for the command text and parameters.
    virtual void InternalOpen();
    virtual void DoOnNewRecord() { }
    virtual void DoAfterPost() { }
    virtual void DoBeforeClose() { }
    virtual void DoBeforeDelete() { }
    // An empty blob value of the current row is about to be read.
    virtual void BlobNeeded(int /*field*/, QVariant& /*value*/) { }
    IAppServer* server() const;
    void setState(TDataSetState s) { state_ = s; }

private:
    struct Rec {
        std::vector<QVariant> Values;
        std::vector<QVariant> Original;
        int State = rsUnmodified;
        bool BlobsOmitted = false;
    };
    void checkBrowse(const char* what) const;
    std::vector<QVariant>& current();

    std::vector<TFieldDef> fields_;
    std::vector<Rec> rows_;
    std::vector<Rec> deleted_;
    std::vector<QVariant> buffer_;
    int cursor_ = 0;
    int insertAt_ = 0;
    bool eof_ = true;
    TDataSetState state_ = dsInactive;
    QString commandText_;
    QString providerName_;
    TParams params_;
    TCustomRemoteServer* remoteServer_ = nullptr;
    QStringList applyErrors_;
};

// What a provider needs of its dataset.
class IProviderSupport {
public:
    virtual ~IProviderSupport() = default;
    virtual TClientDataSet& PSDataSet() = 0;
    virtual void PSExecute() = 0;
    virtual int PSExecuteStatement(const QString& sql, const TParams& params) = 0;
    virtual QString PSGetKeyFields() = 0;
    virtual TParams PSGetParams() = 0;
    virtual void PSSetParams(const TParams& params) = 0;
    virtual void PSSetCommandText(const QString& text) = 0;
    virtual void PSReset() = 0;
    virtual QString PSGetQuoteChar() = 0;
    virtual bool PSIsSQLBased() = 0;
    virtual bool PSIsSQLSupported() = 0;
    virtual QString PSGetTableName() = 0;
    virtual void PSStartTransaction() = 0;
    virtual void PSEndTransaction(bool commit) = 0;
};

enum TProviderOption { poFetchBlobsOnDemand = 1, poAllowCommandText = 2 };
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

class TDataSetProvider {
public:
    explicit TDataSetProvider(IProviderSupport* dataSet) : dataSet_(dataSet) { }

    QString Name;
    int Options = 0;
    TUpdateMode UpdateMode = upWhereAll;

    QByteArray GetRecords(int count, int* recsOut, int options, const QString& commandText, TParams& params);
    // The delta is a data packet of changes; each becomes one statement run by the dataset.
    TApplyResult ApplyUpdates(const QByteArray& delta, int maxErrors, int* errorCount);
    TParams GetParams() { return dataSet_->PSGetParams(); }
    QByteArray RowRequest(int requestType);
    void Execute(const QString& commandText, TParams& params);

private:
    IProviderSupport* dataSet_;
};

}  // namespace cds
