/*
 * Joins client datasets to connections and turns what they need from the server into named driver
 * calls, which CallRemote packs into one AS_DataRequest message. A connection enters a
 * process-wide list in Init; a dataset finds it there by database name when that name is set or
 * the dataset is opened. Attaching asks the connection for a provider, whose name is emptied on
 * disconnect and asked for again when next read. Connections, datasets, masters and details hold
 * plain pointers to each other, so the destructors undo these links on both sides.
 */
#include "framework/data/layer/ovsdb.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsdbutils.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>

namespace {

std::vector<TCustomOvsDataBase*>& connections()
{
    // Built on first use, so a connection constructed during the static initialisation of another
    // source still finds a list.
    static std::vector<TCustomOvsDataBase*> list;
    return list;
}

// Asked of the system once per process.
const QString& computerName()
{
    static const QString name = QSysInfo::machineHostName().left(127);
    return name;
}

}  // namespace

const std::vector<TCustomOvsDataBase*>& TCustomOvsDataBase::ConnectionList()
{
    return connections();
}

TCustomOvsDataBase::TCustomOvsDataBase() = default;

void TCustomOvsDataBase::Init()
{
    server_ = CreateDriver();
    if (server_)
        server_->AfterConnect = [this] { OpenSession(); };
    keepAlive_ = std::make_unique<QTimer>();
    keepAlive_->setInterval(kKeepAliveMs);
    // The timer belongs to this object, so the captured pointer does not outlive it. A QTimer
    // fires through the event loop of its thread; without a running loop no ping goes out.
    QObject::connect(keepAlive_.get(), &QTimer::timeout, [this] { PingServer(); });
    keepAlive_->start();
    connections().push_back(this);
}

TCustomOvsDataBase::~TCustomOvsDataBase()
{
    // From here on DestroyProvider answers false without a remote call.
    destroying_ = true;
    try {
        SetConnected(false);
    } catch (const KwError&) {
        // A destructor may not throw: the link goes down with the object.
    }
    if (keepAlive_)
        keepAlive_->stop();
    // Datasets may outlive the connection. They let go of it and of the server while server_ still
    // exists, since they were given its plain pointer.
    for (TOvsDataSet* ds : clients_)
        ds->connectionGone();
    clients_.clear();
    server_.reset();
    auto& list = connections();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

TOvsDataSet* TCustomOvsDataBase::GetDataSetByIndex(int i) const
{
    return i >= 0 && i < int(clients_.size()) ? clients_[size_t(i)] : nullptr;
}

const QStringList& TCustomOvsDataBase::Params()
{
    // Without a link GetDefaultParams leaves the list empty, so the next read tries again.
    if (params_.isEmpty())
        GetDefaultParams();
    return params_;
}

void TCustomOvsDataBase::SetParams(const QStringList& lines)
{
    // Noted before the disconnect changes the answer. The lines are swapped while the link is
    // down, so the session opened on reconnecting carries the new ones.
    const bool was = Connected();
    SetConnected(false);
    params_ = lines;
    if (was)
        SetConnected(true);
}

QString TCustomOvsDataBase::DatabaseName()
{
    // The fallback is stored, so a later change of Name no longer alters the database name.
    if (databaseName_.isEmpty())
        databaseName_ = Name;
    return databaseName_;
}

void TCustomOvsDataBase::SetDatabaseName(const QString& name)
{
    databaseName_ = name;
    // Written straight into the field: the dataset's own SetDatabaseName could attach it elsewhere
    // and change clients_ during this loop.
    for (TOvsDataSet* ds : clients_)
        ds->databaseName_ = name;
}

bool TCustomOvsDataBase::Connected() const
{
    // Without a server the flag alone decides; with one, both must be up.
    return connected_ && (!server_ || server_->Connected());
}

void TCustomOvsDataBase::SetConnected(bool on)
{
    if (on) {
        if (Connected())
            return;
        if (BeforeConnect)
            BeforeConnect();
        // Raised before the server connects: a session refused during that call clears the flag,
        // and setting it afterwards would undo the refusal.
        connected_ = true;
        if (server_)
            server_->SetConnected(true);
        // Asked again because OpenSession may have closed the link by now.
        if (AfterConnect && Connected())
            AfterConnect();
        return;
    }
    if (!connected_ && !(server_ && server_->Connected()))
        return;
    if (BeforeDisconnect)
        BeforeDisconnect();
    connected_ = false;
    // The provider names belong to a driver that is going away. Emptied, they make ProviderName()
    // ask for a new provider later.
    for (TOvsDataSet* ds : clients_)
        ds->SetProviderName(QString());
    names_.clear();
    if (server_)
        server_->SetConnected(false);
    if (AfterDisconnect)
        AfterDisconnect();
}

QString TCustomOvsDataBase::DataParam()
{
    // Reads params_ and not Params(), so storing the text never fetches defaults from the server.
    return ScrambleText(params_.join(QStringLiteral("\r\n")));
}

void TCustomOvsDataBase::SetDataParam(const QString& scrambled)
{
    try {
        const QString text = UnscrambleText(scrambled);
        // Empty lines are dropped: "A=1", a blank line and "B=2" give two parameters. SetParams
        // reconnects if the link was up.
        SetParams(text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
    } catch (const KwError&) {
        // a damaged value leaves the parameters as they were
    }
}

void TCustomOvsDataBase::OpenSession()
{
    try {
        QVariant result;
        // The lines "A=1" and "B=2" travel as "A=1;B=2" and are split at the semicolons again in
        // AS_DataRequest.
        CallRemote(QStringLiteral("CreateSession"), {JoinText(Params(), QLatin1Char(';')), computerName(), sessionText_},
                   result);
        // Zero refuses the session. An empty result also reads as zero.
        if (result.toLongLong() == 0)
            SetConnected(false);
    } catch (const KwError&) {
        // a failed session request leaves the connection as it is
    }
}

void TCustomOvsDataBase::CallRemote(const QString& function, const QVariantList& params, QVariant& result)
{
    // With the link down, result stays untouched, so callers passing a new QVariant read an empty
    // text or 0.
    if (!server_ || !server_->Connected())
        return;
    result = server_->GetServer()->AS_DataRequest(GetServerName(), QVariantList{kDriverCall, function, params});
}

const QStringList& TCustomOvsDataBase::GetDefaultParams()
{
    if (!server_ || !server_->Connected()) {
        params_.clear();
        return params_;
    }
    QVariant result;
    CallRemote(QStringLiteral("GetDefaultParam"), {0}, result);
    SplitText(result.toString(), QLatin1Char(';'), params_);
    return params_;
}

void TCustomOvsDataBase::GetTableList(QStringList& list)
{
    QVariant result;
    // The 0 only fills the parameter list; the driver's function does not read it.
    CallRemote(QStringLiteral("GetTableList"), {0}, result);
    SplitText(result.toString(), QLatin1Char(';'), list);
}

QString TCustomOvsDataBase::CreateProvider(const QString& commandText)
{
    QVariant result;
    CallRemote(QStringLiteral("CreateProvider"), {commandText}, result);
    return result.toString();
}

qint64 TCustomOvsDataBase::GetSeqNextValue(const QString& providerName, const QString& fieldName)
{
    QVariant result;
    CallRemote(QStringLiteral("GetSeqNextValue"), {providerName, fieldName}, result);
    // Also 0 without a link, or when the driver keeps the default DoGetSeqNextValue.
    return result.toLongLong();
}

// Answers false instead of raising KwError, because a dataset's destructor gets here through
// AttachDatabase.
bool TCustomOvsDataBase::DestroyProvider(const QString& providerName)
{
    if (!Connected() || destroying_)
        return false;
    try {
        QVariant result;
        CallRemote(QStringLiteral("DestoryProvider"), {providerName}, result);
        return result.toLongLong() != 0;
    } catch (const KwError&) {
        return false;
    }
}

void TCustomOvsDataBase::PingServer()
{
    try {
        QVariant result;
        CallRemote(QStringLiteral("Ping"), {0}, result);
    } catch (const KwError&) {
        // A failed ping is the next call's error to report.
    }
}

int TCustomOvsDataBase::ApplyAllUpdates(int maxErrors)
{
    int errors = 0;
    // Loops over a copy, since applying runs dataset code that may change clients_. maxErrors
    // holds for each dataset, and the counts are added: 2 and 1 give 3.
    for (TOvsDataSet* ds : std::vector<TOvsDataSet*>(clients_))
        if (ds->Active() && ds->ChangeCount() > 0)
            errors += ds->ApplyUpdates(maxErrors);
    return errors;
}

void TCustomOvsDataBase::CancelAllUpdates()
{
    for (TOvsDataSet* ds : clients_)
        if (ds->ChangeCount() > 0)
            ds->CancelUpdates();
}

void TCustomOvsDataBase::registerClient(TOvsDataSet* ds)
{
    if (std::find(clients_.begin(), clients_.end(), ds) == clients_.end())
        clients_.push_back(ds);
}

void TCustomOvsDataBase::unregisterClient(TOvsDataSet* ds)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), ds), clients_.end());
}

TOvsDataSet::~TOvsDataSet()
{
    SetMasterDataSet(nullptr);
    for (TOvsDataSet* d : details_)
        d->master_ = nullptr;
    AttachDatabase(nullptr);
}

void TOvsDataSet::SetDatabaseName(const QString& name)
{
    for (TCustomOvsDataBase* c : TCustomOvsDataBase::ConnectionList())
        if (c->DatabaseName().compare(name, Qt::CaseInsensitive) == 0) {
            AttachDatabase(c);
            break;
        }
    // Kept even when no connection matched, so that SetActive can search again once one exists.
    databaseName_ = name;
}

void TOvsDataSet::AttachDatabase(TCustomOvsDataBase* connection)
{
    if (connection == connection_)
        return;
    if (connection_) {
        // The base version is asked because the override would create a missing provider only to
        // have it destroyed.
        const QString name = cds::TClientDataSet::ProviderName();
        if (!name.isEmpty())
            connection_->DestroyProvider(name);
        connection_->unregisterClient(this);
        SetProviderName(QString());
    }
    connection_ = connection;
    if (connection) {
        SetRemoteServer(connection->GetDriver());
        connection->registerClient(this);
        // The name comes back empty when the link is down; ProviderName() then asks again.
        SetProviderName(connection->CreateProvider(CommandText()));
    } else {
        SetRemoteServer(nullptr);
    }
}

QString TOvsDataSet::ProviderName()
{
    if (cds::TClientDataSet::ProviderName().isEmpty() && !CommandText().isEmpty() && connection_)
        SetProviderName(connection_->CreateProvider(CommandText()));
    return cds::TClientDataSet::ProviderName();
}

void TOvsDataSet::SetActive(bool on)
{
    if (databaseName_.isEmpty())
        return;
    if (on && !Active() && !connection_) {
        SetDatabaseName(databaseName_);
        if (!connection_)
            throw KwError(QStringLiteral("指定的数据库无效！"));
    }
    if (connection_ && !connection_->Connected()) {
        try {
            connection_->SetConnected(true);
        } catch (const KwError&) {
            // A link that would not come up fails the dataset's first call.
        }
    }
    cds::TClientDataSet::SetActive(on);
}

void TOvsDataSet::Execute()
{
    // The base call may change the list. This copy keeps the caller's order and types and takes
    // back only values, by name; a parameter that did not return keeps the value it was sent with.
    const cds::TParams mine = Params();
    cds::TClientDataSet::Execute();
    cds::TParams merged = mine;
    for (cds::TParam& p : merged)
        if (const cds::TParam* back = Params().FindParam(p.Name))
            p.Value = back->Value;
    Params() = merged;
}

void TOvsDataSet::SetMasterDataSet(TOvsDataSet* master)
{
    if (master_ == master)
        return;
    if (master_)
        master_->details_.erase(std::remove(master_->details_.begin(), master_->details_.end(), this),
                                master_->details_.end());
    master_ = master;
    if (master_)
        master_->details_.push_back(this);
}

void TOvsDataSet::DoOnNewRecord()
{
    if (!connection_)
        return;
    for (const cds::TFieldDef& f : Fields())
        if (f.AutoGenerate)
            SetValue(f.Name, connection_->GetSeqNextValue(ProviderName(), f.Name));
}

void TOvsDataSet::applyAutomatically()
{
    // An edit that did not reach the back office stays pending and is said so.
    if (ChangeCount() > 0 && ApplyUpdates(-1) > 0)
        throw KwError(ApplyErrors().join(QLatin1Char('\n')));
}

void TOvsDataSet::DoAfterPost()
{
    if (UpdaterMode == apAfterPost)
        applyAutomatically();
}

void TOvsDataSet::DoBeforeClose()
{
    if (UpdaterMode == apBeforeClose)
        applyAutomatically();
}

void TOvsDataSet::DoBeforeDelete()
{
    for (TOvsDataSet* d : details_) {
        if (!d->Active())
            continue;
        // The count is taken before the first Delete changes it; the second condition ends the
        // loop once the detail is empty.
        for (int n = d->RecordCount() - d->RecNo(); n > 0 && d->RecordCount() > 0; --n)
            d->Delete();
    }
}

void TOvsTable::SetTableName(const QString& name)
{
    tableName_ = name;
    // The name goes in as it stands, so "HR.EMP" gives "Select * from  HR.EMP"; an empty name
    // clears the command text.
    SetCommandText(name.isEmpty() ? QString() : QStringLiteral("Select * from  ") + name);
}

void TOvsTable::SetMasterSource(cds::TClientDataSet* source)
{
    masterSource_ = source;
    // For a source of another class the cast gives null: the source is remembered, but no master
    // link is made and DoBeforeDelete has no detail to follow.
    SetMasterDataSet(dynamic_cast<TOvsDataSet*>(source));
}
