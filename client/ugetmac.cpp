#include "client/ugetmac.h"

#include <QNetworkInterface>

void GetMacAddress(QString& Mac)
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QString hw = i.hardwareAddress().remove(QLatin1Char(':')).toLower();
        if (hw.isEmpty() || hw == QLatin1String("000000000000"))
            continue;
        Mac = hw;
        return;
    }
    Mac = QStringLiteral("000000000000");
}
