// The fax bridge's exports (libfaxlink.so). Texts cross as GBK bytes and become QString here.
#include "fax/faxclientapi.h"
#include "fax/formfaxclient.h"
#include "fax/faxlink.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "support/log/writelog.h"

#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using faxlink::FaxClientApi;
using faxlink::TFaxOutParam;

namespace {

// Lock order: g_monitorLock before g_clientLock.
std::mutex g_clientLock;
// Shared with every export still running on it: the last holder saves the journal and frees it.
std::shared_ptr<FaxClientApi> g_client;
// The monitor windows handed out, freed before the client goes.
std::mutex g_monitorLock;
std::vector<QPointer<faxlink::TfrmFaxClient>> g_monitors;

QString Text(const char* s)
{
    return s ? GbkDecode(QByteArrayView(s)) : QString();
}

std::shared_ptr<FaxClientApi> Client()
{
    std::lock_guard lock(g_clientLock);
    return g_client;
}

// An export that needs a client met none: one line in the bridge's log.
void LogNoClient(const char* exportName)
{
    TWriteLogThread log(QStringLiteral("faxlink.log"));
    log.WriteLog(3, QStringLiteral("[FaxClientApi][%1]传真客户端未创建").arg(QLatin1String(exportName)));
}

std::shared_ptr<FaxClientApi> ClientFor(const char* exportName)
{
    std::shared_ptr<FaxClientApi> client = Client();
    if (!client)
        LogNoClient(exportName);
    return client;
}

template <typename Op>
bool WithClient(const char* exportName, Op op)
{
    const std::shared_ptr<FaxClientApi> client = ClientFor(exportName);
    return client && op(*client);
}

}  // namespace

TARN_EXPORT int32_t CreateFaxClient(const char* operatorFolder)
{
    std::lock_guard lock(g_clientLock);
    if (g_client)
        return 1;
    const QString folder = Text(operatorFolder).trimmed();
    // The name becomes a folder below the program: only a plain operator number.
    if (!faxlink::IsOperatorFolderName(folder))
        return -1;
    auto client = std::shared_ptr<FaxClientApi>(new FaxClientApi, [](FaxClientApi* c) {
        c->Shutdown();
        delete c;
    });
    client->Initialize(folder);
    g_client = std::move(client);
    return 0;
}

TARN_EXPORT int32_t DestroyFaxClient()
{
    std::lock_guard monitors(g_monitorLock);
    for (const QPointer<faxlink::TfrmFaxClient>& form : g_monitors)
        delete form.data();
    g_monitors.clear();
    std::shared_ptr<FaxClientApi> client;
    {
        std::lock_guard lock(g_clientLock);
        client.swap(g_client);
    }
    if (!client)
        return 1;
    // Saved and freed here, or by an export still running on it once it ends.
    client.reset();
    return 0;
}

TARN_EXPORT bool SendFax(const char* faxNumber, const char* path, const char* operatorNo)
{
    return WithClient("SendFax", [&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.Send(Text(faxNumber), Text(path), &out, Text(operatorNo));
    });
}

TARN_EXPORT bool RevokeFax(const char* faxNumber, const char* path, const char* operatorNo)
{
    return WithClient("RevokeFax", [&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.Revoke(Text(faxNumber), Text(path), &out, Text(operatorNo));
    });
}

TARN_EXPORT int32_t GetFaxStatus(const char* faxNumber, const char* file, const char* operatorNo)
{
    // The status needs no journal: a client of its own serves callers that made none.
    FaxClientApi standalone;
    const std::shared_ptr<FaxClientApi> client = Client();
    int code = -1;
    (client ? client.get() : &standalone)->QueryStatus(Text(faxNumber), Text(file), &code, Text(operatorNo));
    return code;
}

TARN_EXPORT char* GetFaxStatusStr(const char* faxNumber, const char* file, const char* operatorNo)
{
    FaxClientApi standalone;
    const std::shared_ptr<FaxClientApi> client = Client();
    QString text;
    if (!(client ? client.get() : &standalone)->QueryStatusText(Text(faxNumber), Text(file), &text, Text(operatorNo)))
        return nullptr;
    const QByteArray bytes = GbkEncode(text);
    char* out = static_cast<char*>(std::calloc(size_t(bytes.size()) + 16, 1));
    if (out)
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    return out;
}

TARN_EXPORT bool IncPrior(const char* faxNumber, const char* file, const char* operatorNo)
{
    return WithClient("IncPrior", [&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.RaisePriority(Text(faxNumber), Text(file), &out, Text(operatorNo));
    });
}

TARN_EXPORT bool DelFaxTask(const char* faxNumber, const char* file, const char* operatorNo)
{
    return WithClient("DelFaxTask", [&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.DeleteFaxTask(Text(faxNumber), Text(file), &out, Text(operatorNo));
    });
}

TARN_EXPORT int32_t GetFaxInfoList(QStringList* list)
{
    if (!list)
        return -1;
    const std::shared_ptr<FaxClientApi> client = ClientFor("GetFaxInfoList");
    if (!client)
        return -1;
    return client->ListTodayFaxes(list);
}

TARN_EXPORT bool SearchFaxInfo(QStringList* list, const TFaxSearch* filter)
{
    if (!list || !filter)
        return false;
    const std::shared_ptr<FaxClientApi> client = ClientFor("SearchFaxInfo");
    if (!client)
        return false;
    return client->SearchFaxes(list, *filter);
}

TARN_EXPORT QWidget* CreateFaxClientForm()
{
    // Held while the window is made, so DestroyFaxClient cannot free the client under it.
    std::lock_guard lock(g_monitorLock);
    const std::shared_ptr<FaxClientApi> client = ClientFor("CreateFaxClientForm");
    if (!client)
        return nullptr;
    auto* form = new faxlink::TfrmFaxClient(nullptr, client.get());
    g_monitors.emplace_back(form);
    return form;
}

TARN_EXPORT int32_t DestroyFaxClientForm(QWidget* form)
{
    std::lock_guard lock(g_monitorLock);
    for (auto it = g_monitors.begin(); it != g_monitors.end(); ++it) {
        if (it->data() == form) {
            delete form;
            g_monitors.erase(it);
            break;
        }
    }
    return 0;
}
