/*
 * Looks up a parameter in a table that a shared library hands over as one packed block. The first
 * lookup that finds the library file loads and unpacks the table under g_lock; later ones search
 * the kept map. ResetFrameParams drops the map, so the next lookup loads it again.
 */
#include "client/frameinterface.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <mutex>
#include <optional>

namespace {

std::mutex g_lock;
// Unset means not read yet, while an empty map counts as read and is not loaded again.
std::optional<std::map<int, QString>> g_table;

constexpr char kFile[] = "tarninterface.dll";

}  // namespace

void ResetFrameParams()
{
    std::lock_guard lock(g_lock);
    g_table.reset();
}

QString GetFrameParam(int Id, const QString& Default)
{
    const QString file = QString::fromLatin1(kFile);
    // Tested on each call, even with the table in memory, so with the file gone the default is
    // returned.
    if (!QFileInfo::exists(QDir(ProgramDir()).filePath(SharedLibraryFileName(file))))
        return Default;
    std::lock_guard lock(g_lock);
    if (!g_table) {
        QString error;
        void* lib = OpenSharedLibrary(file, &error);
        if (!lib)
            throw KwError(QStringLiteral("加载") + file + QStringLiteral("失败!") + error);
        auto fn = FindExportAs<bool (*)(char**, int*)>(lib, "GetFrameCfg");
        if (!fn)
            throw KwError(QStringLiteral("从") + file + QStringLiteral("中加载GetFrameCfg失败！"));
        char* buffer = nullptr;
        int length = 0;
        // When the call fails or gives no bytes, g_table stays unset: this lookup returns the
        // default and the next one asks the library again.
        if (fn(&buffer, &length) && buffer && length > 0) {
            std::map<int, QString> table;
            TBiz2Unpacker rows;
            rows.Open(buffer, length);
            TBizField* id = rows.FindField("l_param_id");
            TBizField* value = rows.FindField("vc_param_value");
            // A record set lacking either field gives an empty map, so each identifier then gets
            // its default.
            if (id && value)
                for (rows.First(); !rows.IsEOF(); rows.Next())
                    table.emplace(id->AsInteger(), value->AsString());  // the first value of an id stays
            g_table = std::move(table);
        }
    }
    if (g_table) {
        const auto it = g_table->find(Id);
        if (it != g_table->end())
            return it->second;
    }
    return Default;
}
