// cashwire list [yyyymmdd]: the commands the stand-in library took on that day (today).
#include "framework/data/common/progdir.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1) != QLatin1String("list")) {
        std::fprintf(stderr, "usage: cashwire list [yyyymmdd]\n");
        return 2;
    }
    const QString day = args.size() > 2 ? args.at(2) : QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QFile journal(ProgramDir() + QStringLiteral("/CashWire/") + day + QStringLiteral(".jsonl"));
    if (!journal.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray all = journal.readAll();
    std::fwrite(all.constData(), 1, size_t(all.size()), stdout);
    return 0;
}
