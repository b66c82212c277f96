// The fax bridge's exports (libfaxlink.so). Texts cross as GBK bytes and become QString here.
#include "fax/faxclientapi.h"
#include "fax/formfaxclient.h"
#include "fax/faxlink.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"

#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using faxlink::FaxClientApi;
using faxlink::TFaxOutParam;

namespace {

std::mutex g_clientLock;
std::unique_ptr<FaxClientApi> g_client;
// The monitor windows handed out, freed before the client goes.
std::mutex g_monitorLock;
std::vector<QPointer<faxlink::TfrmFaxClient>> g_monitors;

QString Text(const char* s)
{
    return s ? GbkDecode(QByteArrayView(s)) : QString();
}

FaxClientApi* Client()
{
    std::lock_guard lock(g_clientLock);
    return g_client.get();
}

template <typename Op>
bool WithClient(Op op)
{
    FaxClientApi* client = Client();
    if (!client)
        return false;
    return op(*client);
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
    g_client = std::make_unique<FaxClientApi>();
    g_client->Initialize(folder);
    return 0;
}

TARN_EXPORT int32_t DestroyFaxClient()
{
    {
        std::lock_guard lock(g_monitorLock);
        for (const QPointer<faxlink::TfrmFaxClient>& form : g_monitors)
            delete form.data();
        g_monitors.clear();
    }
    std::lock_guard lock(g_clientLock);
    if (!g_client)
        return 1;
    g_client->Shutdown();
    g_client.reset();
    return 0;
}

TARN_EXPORT bool SendFax(const char* faxNumber, const char* path, const char* operatorNo)
{
    return WithClient([&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.Send(Text(faxNumber), Text(path), &out, Text(operatorNo));
    });
}

TARN_EXPORT bool RevokeFax(const char* faxNumber, const char* path, const char* operatorNo)
{
    return WithClient([&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.Revoke(Text(faxNumber), Text(path), &out, Text(operatorNo));
    });
}

TARN_EXPORT int32_t GetFaxStatus(const char* faxNumber, const char* file, const char* operatorNo)
{
    // The status needs no journal: a client of its own serves callers that made none.
    FaxClientApi standalone;
    FaxClientApi* client = Client();
    int code = -1;
    (client ? client : &standalone)->QueryStatus(Text(faxNumber), Text(file), &code, Text(operatorNo));
    return code;
}

TARN_EXPORT char* GetFaxStatusStr(const char* faxNumber, const char* file, const char* operatorNo)
{
    FaxClientApi standalone;
    FaxClientApi* client = Client();
    QString text;
    if (!(client ? client : &standalone)->QueryStatusText(Text(faxNumber), Text(file), &text, Text(operatorNo)))
        return nullptr;
    const QByteArray bytes = GbkEncode(text);
    char* out = static_cast<char*>(std::calloc(size_t(bytes.size()) + 16, 1));
    if (out)
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    return out;
}

TARN_EXPORT bool IncPrior(const char* faxNumber, const char* file, const char* operatorNo)
{
    return WithClient([&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.RaisePriority(Text(faxNumber), Text(file), &out, Text(operatorNo));
    });
}

TARN_EXPORT bool DelFaxTask(const char* faxNumber, const char* file, const char* operatorNo)
{
    return WithClient([&](FaxClientApi& c) {
        TFaxOutParam out;
        return c.DeleteFaxTask(Text(faxNumber), Text(file), &out, Text(operatorNo));
    });
}

TARN_EXPORT int32_t GetFaxInfoList(QStringList* list)
{
    FaxClientApi* client = Client();
    if (!client || !list)
        return -1;
    return client->ListTodayFaxes(list);
}

TARN_EXPORT bool SearchFaxInfo(QStringList* list, const TFaxSearch* filter)
{
    FaxClientApi* client = Client();
    if (!client || !list || !filter)
        return false;
    return client->SearchFaxes(list, *filter);
}

TARN_EXPORT QWidget* CreateFaxClientForm()
{
    FaxClientApi* client = Client();
    if (!client)
        return nullptr;
    std::lock_guard lock(g_monitorLock);
    auto* form = new faxlink::TfrmFaxClient(nullptr, client);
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
