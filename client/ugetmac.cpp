#include "client/ugetmac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString ReadLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// 1: a wired adapter on PCI; 2: a wired adapter somewhere below a PCI bridge; 0: other.
int AdapterClass(const QDir& dir)
{
    const QString device = QFileInfo(dir.filePath(QStringLiteral("device"))).canonicalFilePath();
    if (device.isEmpty())
        return 0;
    if (QFileInfo::exists(dir.filePath(QStringLiteral("wireless"))) ||
        QFileInfo::exists(dir.filePath(QStringLiteral("phy80211"))))
        return 0;
    const QString subsystem =
        QFileInfo(QFileInfo(dir.filePath(QStringLiteral("device/subsystem"))).canonicalFilePath()).fileName();
    if (subsystem.compare(QLatin1String("pci"), Qt::CaseInsensitive) == 0)
        return 1;
    if (device.contains(QLatin1String("pci"), Qt::CaseInsensitive))
        return 2;
    return 0;
}

}  // namespace

void GetMacAddress(QString& Mac, const QString& NetRoot)
{
    QString candidate, second;
    const QDir root(NetRoot);
    bool first = true;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QDir dir(root.filePath(name));
        // Ethernet-type links only (loopback is type 772).
        if (ReadLine(dir.filePath(QStringLiteral("type"))) != QLatin1String("1"))
            continue;
        const QString mac = ReadLine(dir.filePath(QStringLiteral("address"))).remove(QLatin1Char(':')).toLower();
        if (mac.isEmpty() || mac == QLatin1String("000000000000"))
            continue;
        if (first) {
            candidate = mac;
            first = false;
        }
        const int kind = AdapterClass(dir);
        if (kind == 1) {
            candidate = mac;
            break;
        }
        if (kind == 2)
            second = mac;
    }
    Mac = !candidate.isEmpty() ? candidate : (!second.isEmpty() ? second : QStringLiteral("000000000000"));
}
