#pragma once
// How a bench main runs its registered benchmarks, and the short run CI makes of every bench:
// with TARN_BENCH_SHORT set, each benchmark at its smallest size, one pass, twice in the one
// process, and the program fails when a benchmark stops with an error, a box was left to
// nobody or none ran. A schema change, a box nobody answers or a bench whose second run finds
// the rows its first one left so breaks the build's bench run instead of a figure nobody reads.

#include "testing/testclock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench_support {

inline bool ShortRun()
{
    const char* v = std::getenv("TARN_BENCH_SHORT");
    return v && *v && std::strcmp(v, "0") != 0;
}

// A bench's fixed number of passes (or repetitions), one in the short run.
inline benchmark::IterationCount Passes(benchmark::IterationCount n)
{
    return ShortRun() ? 1 : n;
}

// A bench's own number of repetitions; two in the short run, which repeats every benchmark.
inline int Repeats(int n)
{
    return ShortRun() ? 2 : n;
}

// A number no earlier call with this base took in this process: base + 1, base + 2, ... A
// repetition so never files a deal, a request or a key under a number an earlier one used.
inline long long FreshNumber(long long base)
{
    static std::map<long long, long long> taken;
    return base + ++taken[base];
}

// What went wrong where no benchmark's state could say it (a box left to nobody, the rows of a
// run not put back; benchsupport.h): each one fails the benchmark that ran meanwhile.
inline std::vector<std::string>& FailuresOutsideState()
{
    static std::vector<std::string> failures;
    return failures;
}

// A bench's least measuring time, next to none in the short run (one pass then).
inline double MinSeconds(double s)
{
    return ShortRun() ? 1e-9 : s;
}

// The business day every bench runs at (testing/testclock.h's), as an SQLite time value: seeds
// date their rows with it, never with the machine's 'now', so a bench runs alike on any day.
#define TARN_BENCH_DAY "'2027-01-06'"
constexpr bool SameDay(const char* iso, const char* yyyymmdd)
{
    // "'2027-01-06'" against "20270106"
    const int at[8] = {1, 2, 3, 4, 6, 7, 9, 10};
    for (int i = 0; i < 8; ++i)
        if (iso[at[i]] != yyyymmdd[i])
            return false;
    return true;
}
static_assert(SameDay(TARN_BENCH_DAY, testing_support::kTestBusinessDate), "the benches' day is the tests' day");

// Every bench runs the desk at the tests' business day and hour: a closed day or an evening
// changes nothing it measures. Called before the first thread starts.
inline void FixBenchClock()
{
    testing_support::FixTestBusinessClock();
}

namespace detail {

// Counts the runs that stopped with an error while the console shows them.
class CheckingReporter : public benchmark::ConsoleReporter {
public:
    CheckingReporter() : ConsoleReporter(OO_Tabular) { }  // plain text for the test log
    int ran = 0, failed = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            ++ran;
            if (r.error_occurred) {
                ++failed;
                GetErrorStream() << "FAILED " << r.benchmark_name() << ": " << r.error_message << "\n";
            }
        }
        if (!FailuresOutsideState().empty() && !runs.empty()) {
            ++failed;
            for (const std::string& failure : FailuresOutsideState())
                GetErrorStream() << "FAILED " << runs.front().benchmark_name() << ": " << failure << "\n";
            FailuresOutsideState().clear();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// "Family/8/64/iterations:1" -> family "Family", sizes {8, 64}; the run's settings are no size.
inline void SplitName(const std::string& name, std::string& family, std::vector<double>& sizes)
{
    std::stringstream in(name);
    std::string part;
    std::getline(in, family, '/');
    while (std::getline(in, part, '/')) {
        for (const char* setting :
             {"iterations:", "repeats:", "min_time:", "threads:", "real_time", "manual_time", "process_time"})
            if (part.rfind(setting, 0) == 0)
                part.clear();
        if (part.empty())
            continue;
        const size_t colon = part.rfind(':');  // a named argument, "rows:1000"
        const std::string value = colon == std::string::npos ? part : part.substr(colon + 1);
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        sizes.push_back(end && *end == 0 ? v : 0);
    }
}

inline std::string EscapeRegex(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            out += '\\';
        out += c;
    }
    return out;
}

// The filter that runs, of every family the command line selects, its smallest instance.
inline std::string SmallestOfEachFamily(const std::string& listed)
{
    std::map<std::string, std::pair<std::vector<double>, std::string>> smallest;
    std::stringstream in(listed);
    std::string name;
    while (std::getline(in, name)) {
        if (name.empty())
            continue;
        std::string family;
        std::vector<double> sizes;
        SplitName(name, family, sizes);
        const auto it = smallest.find(family);
        if (it == smallest.end() || sizes < it->second.first)
            smallest[family] = {sizes, name};
    }
    std::string filter;
    for (const auto& [family, kept] : smallest)
        filter += (filter.empty() ? "" : "|") + EscapeRegex(kept.second);
    return filter.empty() ? std::string() : "^(" + filter + ")$";
}

}  // namespace detail

// Runs the benchmarks the command line selects; main's exit code (in the short run, 1 when a
// benchmark failed or none ran).
inline int RunBenchmarks(int& argc, char** argv)
{
    if (!ShortRun()) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        for (const std::string& failure : FailuresOutsideState())
            std::cerr << "FAILED: " << failure << "\n";
        return FailuresOutsideState().empty() ? 0 : 1;
    }
    std::vector<char*> args(argv, argv + argc);
    std::string list = "--benchmark_list_tests=true";
    args.push_back(list.data());
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    std::ostringstream listed;
    {
        benchmark::ConsoleReporter lister;
        lister.SetOutputStream(&listed);
        lister.SetErrorStream(&listed);
        benchmark::RunSpecifiedBenchmarks(&lister);
    }
    const std::string filter = detail::SmallestOfEachFamily(listed.str());
    // Twice: a second run in the same process is where a bench meets what its first one left.
    std::string unlist = "--benchmark_list_tests=false", quick = "--benchmark_min_time=0.000000001",
                twice = "--benchmark_repetitions=2";
    std::vector<char*> again(argv, argv + argc);
    again.push_back(unlist.data());
    again.push_back(quick.data());
    again.push_back(twice.data());
    n = int(again.size());
    benchmark::Initialize(&n, again.data());
    detail::CheckingReporter reporter;
    if (!filter.empty())
        benchmark::RunSpecifiedBenchmarks(&reporter, filter);
    benchmark::Shutdown();
    if (reporter.ran == 0)
        std::cerr << "no benchmark ran\n";
    return reporter.ran == 0 || reporter.failed > 0 ? 1 : 0;
}

}  // namespace bench_support
