#include "orders/services/store/storefileaside.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/memdbf/kwmemdbf.h"

#include <QFile>

namespace orders {

QString OpenOrSetAsideStoreFile(TKwMemDBF& table, const QString& path, const std::function<bool()>& fits,
                                const std::function<void()>& create)
{
    table.Close();
    table.SetFileName(path);
    try {
        table.Open();
        if (fits() && MemDbfRecordsWhole(table))
            return {};
    } catch (const KwError&) {
        // An unreadable file is put aside below like one that does not fit.
    }
    table.Close();
    QString aside = path + QStringLiteral(".bad");
    for (int n = 1; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".bad.") + QString::number(n);
    if (!QFile::rename(path, aside)) {
        QFile::remove(path);
        aside.clear();
    }
    create();
    table.SetFileName(path);
    table.Open();
    try {
        WriteLog(2, QStringLiteral("本地数据文件%1已损坏, 已另存为%2, 数据从后台重新载入").arg(path, aside));
    } catch (const KwError&) {
        // a host without a shell log: the file is rebuilt all the same
    }
    return aside.isEmpty() ? path : aside;
}

}  // namespace orders
