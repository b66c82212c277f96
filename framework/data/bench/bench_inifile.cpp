// server.ini with 40,000 station sections: the reader against a plain split of the same text
// into lines and key/value halves, which is the least any reader has to do.
#include "testing/bench/benchrun.h"
#include "framework/data/common/inifile.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// The %1 in both the section name and the Name line is filled by the first arg call. Station 39999
// gets 159 and 249 as its last two address parts and port 7099.
QString ServerIni(int sections)
{
    QString text = QStringLiteral("[GROUPB]\r\nCompanyRule=1\r\n");
    for (int i = 0; i < sections; ++i)
        text += QStringLiteral("[站点%1]\r\nServerIP=10.0.%2.%3\r\nServerPort=%4\r\nName=接入站点%1\r\n")
                    .arg(i)
                    .arg(i / 250)
                    .arg(i % 250)
                    .arg(7000 + i % 100);
    return text;
}

void BM_ParseServerIni(benchmark::State& state)
{
    const QString text = ServerIni(int(state.range(0)));
    for (auto _ : state) {
        IniFile ini;
        ini.parse(text);
        // With the argument 40000 this is the last section, so the lookup succeeds only if the
        // text was parsed to its end. The name has to change along with the argument.
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("站点39999"), QStringLiteral("ServerIP")));
    }
}
BENCHMARK(BM_ParseServerIni)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_PlainLineSplit(benchmark::State& state)
{
    const QString text = ServerIni(int(state.range(0)));
    for (auto _ : state) {
        qsizetype n = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // removes. A line without an equals sign, such as a section header, is counted whole.
            n += eq < 0 ? line.trimmed().size() : line.left(eq).trimmed().size() + line.mid(eq + 1).trimmed().size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PlainLineSplit)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
