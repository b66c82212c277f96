// GetFrameCfg: section [FrameParam] of config/tarninterface.ini, "id=value" a line, as a
// packed record set of l_param_id and vc_param_value. The buffer stays ours.
#include "framework/data/common/exportdef.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QFileInfo>

#include <mutex>

namespace {
std::mutex g_lock;
QByteArray g_packet;
}  // namespace

TARN_EXPORT bool GetFrameCfg(char** buffer, int* length)
{
    if (!buffer || !length)
        return false;
    std::lock_guard lock(g_lock);
    const QString path = ProgramFile(QStringLiteral("config\\tarninterface.ini"));
    if (!QFileInfo::exists(path))
        return false;
    try {
        const IniFile ini(path);
        TBiz2Packer packer;
        packer.BeginPack();
        packer.AddIntField("l_param_id");
        packer.AddStrField("vc_param_value", 255);
        bool first = true;
        for (const QString& key : ini.keys(QStringLiteral("FrameParam"))) {
            bool ok = false;
            const int n = key.trimmed().toInt(&ok);
            if (!ok)
                continue;
            if (!first)
                packer.PostRow();
            first = false;
            packer.FindField("l_param_id")->SetValue(n);
            packer.FindField("vc_param_value")->SetValue(ini.readString(QStringLiteral("FrameParam"), key));
        }
        if (first)
            return false;
        packer.EndPack();
        g_packet = QByteArray(packer.GetBuffer(), packer.GetLength());
    } catch (const std::exception&) {
        return false;
    }
    *buffer = g_packet.data();
    *length = int(g_packet.size());
    return true;
}
