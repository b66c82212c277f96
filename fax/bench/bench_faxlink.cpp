// A refresh of the day's sent faxes over the spool back-end: 200 faxes, half unfinished.
#include "testing/bench/benchrun.h"
#include "fax/faxclientapi.h"
#include "platform/faxclient/faxclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_RefreshDay(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("TARN_HOME", home.path().toUtf8());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(home.filePath(name)).path());
        QFile f(home.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    write(QStringLiteral("config/faxclient.ini"), "[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n");
    faxlink::FaxClientApi client;
    client.Initialize(QStringLiteral("2"));
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("docs/%1.pdf").arg(i);
        write(name, "page");
        faxlink::TFaxOutParam out;
        client.Send(QStringLiteral("021-%1").arg(i), home.filePath(name), &out, QStringLiteral("2"));
        if (i % 2 == 0)
            FaxSpoolSetStatus(i + 1, 5);
    }
    client.RefreshStatuses();  // the finished half reads "发送成功" from now on
    for (auto _ : state)
        benchmark::DoNotOptimize(client.RefreshStatuses());
}
BENCHMARK(BM_RefreshDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    QCoreApplication app(argc, argv);
    return bench_support::RunBenchmarks(argc, argv);
}
