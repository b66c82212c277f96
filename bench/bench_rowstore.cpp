// The row store against SQLite :memory: on the same 100,000 x 30 rows: load / insert,
// sort by two keys / ORDER BY, a three-term filter / WHERE, and reading every value.
#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdbpub.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Both stores get exactly these rows. The number also feeds SetItemsProcessed, so items per second
// means rows per second.
constexpr int kRows = 100000;
constexpr int kFields = 30;

// One field for both sides: the packet takes name, type and width, the SQL table only the type.
// The width is set for strings and is 0 for the other types.
struct Column {
    QString name;
    uint8_t type;
    int width;
};

// The shared schema, built once. The order is a contract: Rows() fills the fields 0 to 2 by
// position, and kSqlNames names the first five for SQL, so moving a column here means changing
// those as well.
const std::vector<Column>& Columns()
{
    static const std::vector<Column> cols = [] {
        std::vector<Column> c;
        c.push_back({QStringLiteral("证券代码"), kwfield::ftString, 6});
        c.push_back({QStringLiteral("证券名称"), kwfield::ftString, 20});
        c.push_back({QStringLiteral("市场"), kwfield::ftString, 8});
        c.push_back({QStringLiteral("委托数量"), kwfield::ftInteger, 0});
        c.push_back({QStringLiteral("委托价格"), kwfield::ftFloat, 0});
        c.push_back({QStringLiteral("委托时间"), kwfield::ftDateTime, 0});
        for (int i = 6; i < kFields; ++i) {
            // The types rotate with the index: 6 is a float, 7 a date-time, 8 a string, 9 an
            // integer, and so on up to 29.
            const uint8_t t = i % 4 == 0 ? kwfield::ftString : i % 4 == 1 ? kwfield::ftInteger
                                                                           : i % 4 == 2 ? kwfield::ftFloat
                                                                                        : kwfield::ftDateTime;
            c.push_back({QStringLiteral("字段%1").arg(i), t, t == kwfield::ftString ? 16 : 0});
        }
        return c;
    }();
    return cols;
}

// The rows as GBK texts, generated once.
const std::vector<std::vector<QByteArray>>& Rows()
{
    static const std::vector<std::vector<QByteArray>> rows = [] {
        // A fixed seed with a generator whose sequence the C++ standard defines: every run works
        // on the same rows, and results of different runs can be compared.
        std::mt19937 rng(20260304);
        const QByteArray markets[] = {GbkEncode(u"上海"), GbkEncode(u"深圳"), GbkEncode(u"北京"), GbkEncode(u"香港")};
        const QByteArray names[] = {GbkEncode(u"浦发银行"), GbkEncode(u"招商银行"), GbkEncode(u"平安银行"),
                                    GbkEncode(u"中国平安"), GbkEncode(u"贵州茅台"), GbkEncode(u"宁德时代")};
        std::vector<std::vector<QByteArray>> out(kRows);
        const auto& cols = Columns();
        for (int r = 0; r < kRows; ++r) {
            auto& row = out[r];
            row.reserve(kFields);
            for (int f = 0; f < kFields; ++f) {
                // The first three fields have their own value sets; all others are filled by type,
                // field 3 as an integer and field 4 as a float among them.
                switch (f) {
                case 0: row.push_back(QByteArray::number(600000 + int(rng() % 5000))); break;
                case 1: row.push_back(names[rng() % 6]); break;
                case 2: row.push_back(markets[rng() % 4]); break;
                default:
                    switch (cols[f].type) {
                    // Gives -1000 to 1998999, so some values are negative and the filter's bound
                    // of 500000 leaves out about a quarter of the rows.
                    case kwfield::ftInteger: row.push_back(QByteArray::number(int(rng() % 2000000) - 1000)); break;
                    // Gives 0.00 to 9999.99 with two decimals, so the filter's bound of 5000
                    // splits the rows about in half.
                    case kwfield::ftFloat: row.push_back(QByteArray::number(double(rng() % 1000000) / 100.0, 'f', 2)); break;
                    case kwfield::ftDateTime: {
                        // A second of the day, split into a clock time: 3725 becomes 01:02:05. The
                        // day stays within 1 to 28.
                        const int s = int(rng() % 86400);
                        char buf[32];
                        std::snprintf(buf, sizeof buf, "202603%02d %02d:%02d:%02d", 1 + int(rng() % 28), s / 3600, s / 60 % 60, s % 60);
                        row.push_back(buf);
                        break;
                    }
                    // Rows 0, 7, 14 and so on leave all these string fields empty, which both
                    // stores then take in as null.
                    default: row.push_back(r % 7 == 0 ? QByteArray() : GbkEncode(u"备注") + QByteArray::number(int(rng() % 1000)));
                    }
                }
            }
        }
        return out;
    }();
    return rows;
}

// Encodes Rows() once into the packet that every store benchmark loads. All fields are declared
// before the first row, and the values follow in the same order as the fields.
const QByteArray& Packet()
{
    static const QByteArray packet = [] {
        RowPacketWriter w;
        for (const Column& c : Columns())
            w.AddField(c.name, c.type, c.width, 0, false);
        for (const auto& row : Rows()) {
            w.BeginRow();
            for (const QByteArray& v : row) {
                // Empty text is written as null, just as Fill binds it, so both sides hold the
                // same nulls.
                if (v.isEmpty())
                    w.Null();
                else
                    w.ValueGbk(v);
            }
            w.EndRow();
        }
        return w.Finish();
    }();
    return packet;
}

// The same condition twice, once in the row store's filter language and once as SQL. Change them
// together; equal `rows` counters of the two benchmarks show that they still agree.
const QString kFilter = QStringLiteral("委托数量 > 500000 and 委托价格 < 5000 and 市场 = '上海'");
const char* const kWhere = "qty > 500000 AND price < 5000 AND market = ?";

// --- row store ---------------------------------------------------------------------------

void BM_Store_Load(benchmark::State& state)
{
    // Fetched ahead of the loop so that generating and encoding the rows is not timed. Each
    // iteration loads into a new list, whose destruction is part of the time.
    const QByteArray& p = Packet();
    for (auto _ : state) {
        TKwDBList store;
        benchmark::DoNotOptimize(store.LoadPacket(p));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Times only the second Resort. Sorting rows that are already in order could be cheaper, so each
// iteration first goes back to load order with the clock paused. The keys match `ORDER BY market,
// price DESC` on the SQLite side.
void BM_Store_Sort(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet());
    for (auto _ : state) {
        state.PauseTiming();
        store.ClearSortKeys();
        store.Resort();  // back to load order
        store.AddSortKey(QStringLiteral("市场"), true);
        store.AddSortKey(QStringLiteral("委托价格"), false);
        state.ResumeTiming();
        store.Resort();
    }
}

void BM_Store_Filter(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet());
    int rows = 0;
    for (auto _ : state) {
        // The same filter is set again on each pass, and reading the row count is timed with it.
        // The full list was loaded once before the loop.
        store.SetFilter(nullptr, kFilter, 0, false);
        rows = store.RowCount();
    }
    state.counters["rows"] = rows;
}

void BM_Store_ReadAll(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet());
    for (auto _ : state) {
        size_t bytes = 0;
        for (int r = 0; r < store.RowCount(); ++r) {
            TRowDataInfo* row = store.GetRowData(r);
            for (int f = 0; f < kFields; ++f) {
                int len = 0;
                // ValueOf reports the length through len. Summing the lengths and passing on the
                // results keeps the compiler from dropping the reads.
                benchmark::DoNotOptimize(store.ValueOf(row, f, len));
                bytes += static_cast<size_t>(len);
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// --- SQLite :memory: ------------------------------------------------------------------------

const char* const kSqlNames[] = {"code", "name", "market", "qty", "price"};

// The first five columns have real names because the queries mention them; the rest become c5 to
// c29.
std::string ColumnName(int f)
{
    return f < 5 ? kSqlNames[f] : "c" + std::to_string(f);
}

// Creates an empty table in a new in-memory database, without an index. The caller owns the
// connection. Date-times become TEXT, as they are bound as text.
sqlite3* NewTable()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string ddl = "CREATE TABLE t(";
    const auto& cols = Columns();
    for (int f = 0; f < kFields; ++f) {
        if (f)
            ddl += ",";
        ddl += ColumnName(f);
        ddl += cols[f].type == kwfield::ftInteger ? " INTEGER" : cols[f].type == kwfield::ftFloat ? " REAL" : " TEXT";
    }
    ddl += ")";
    sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr);
    return db;
}

// Inserts all rows through one prepared statement inside one transaction, so neither parsing nor a
// commit per row burdens the SQLite side.
void Fill(sqlite3* db)
{
    std::string sql = "INSERT INTO t VALUES(";
    for (int f = 0; f < kFields; ++f)
        sql += f ? ",?" : "?";
    sql += ")";
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    const auto& cols = Columns();
    for (const auto& row : Rows()) {
        for (int f = 0; f < kFields; ++f) {
            const QByteArray& v = row[f];
            // Parameters count from 1, hence f + 1. Numbers are converted from their texts here,
            // and that conversion is part of the insert time.
            if (v.isEmpty())
                sqlite3_bind_null(st, f + 1);
            else if (cols[f].type == kwfield::ftInteger)
                sqlite3_bind_int64(st, f + 1, v.toLongLong());
            else if (cols[f].type == kwfield::ftFloat)
                sqlite3_bind_double(st, f + 1, v.toDouble());
            else
                sqlite3_bind_text(st, f + 1, v.constData(), int(v.size()), SQLITE_STATIC);
        }
        sqlite3_step(st);
        // A statement has to be reset before it can be bound and run again. The old bindings
        // survive the reset, but the loop above sets all 30 anew for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Runs a query to its end and returns the number of rows. `bind` fills the first parameter if
// given, and its bytes must stay alive during the call because they are not copied. `readColumns`
// also fetches every value, which expects a result of kFields columns.
int StepAll(sqlite3* db, const char* sql, const QByteArray* bind = nullptr, bool readColumns = false)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (bind)
        sqlite3_bind_text(st, 1, bind->constData(), int(bind->size()), SQLITE_STATIC);
    int n = 0;
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        if (readColumns)
            for (int f = 0; f < kFields; ++f) {
                // The text is asked for first, since this may convert a number; the byte count
                // that follows is then the length of that text.
                benchmark::DoNotOptimize(sqlite3_column_text(st, f));
                bytes += static_cast<size_t>(sqlite3_column_bytes(st, f));
            }
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(st);
    return n;
}

void BM_Sqlite_Insert(benchmark::State& state)
{
    // Generates the rows ahead of the loop, as otherwise the first iteration would pay for them.
    Rows();
    for (auto _ : state) {
        sqlite3* db = NewTable();
        Fill(db);
        // Closing the database is not counted. Creating the table is, though it is small beside
        // 100,000 inserts.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One filled database for the three query benchmarks, built on first use and kept until the
// process ends. They only read from it, so their order does not matter.
sqlite3* FilledDb()
{
    static sqlite3* db = [] {
        sqlite3* d = NewTable();
        Fill(d);
        return d;
    }();
    return db;
}

void BM_Sqlite_Order(benchmark::State& state)
{
    sqlite3* db = FilledDb();
    for (auto _ : state)
        benchmark::DoNotOptimize(StepAll(db, "SELECT rowid FROM t ORDER BY market, price DESC"));
}

void BM_Sqlite_Where(benchmark::State& state)
{
    sqlite3* db = FilledDb();
    // Encoded as GBK like the stored texts, because SQLite compares the bytes; the UTF-8 form of
    // the same word would match no row.
    const QByteArray market = GbkEncode(u"上海");
    int rows = 0;
    for (auto _ : state)
        rows = StepAll(db, (std::string("SELECT rowid FROM t WHERE ") + kWhere).c_str(), &market);
    state.counters["rows"] = rows;
}

void BM_Sqlite_Scan(benchmark::State& state)
{
    sqlite3* db = FilledDb();
    // Reads all 30 columns of each row as text, the counterpart of BM_Store_ReadAll.
    for (auto _ : state)
        benchmark::DoNotOptimize(StepAll(db, "SELECT * FROM t", nullptr, true));
}

// main finds the results by these names. An option that adds a suffix to the name, such as
// MinTime, would make the lookup miss and print 0. The unit must stay milliseconds for the table's
// headings to hold.
BENCHMARK(BM_Store_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_Sort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_Filter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_ReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Insert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Order)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Where)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Scan)->Unit(benchmark::kMillisecond);

// Console output as usual, plus the real times kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints through the base class first, then stores each time under the benchmark's name.
    // Aggregates and runs without iterations are left out; with repetitions the last one stays.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                ms[r.benchmark_name()] = r.GetAdjustedRealTime();  // in the run's unit (ms)
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the rows and the packet before anything is measured, also when a filter leaves only
    // some benchmarks to run.
    Packet();
    std::printf("row packet: %d rows x %d fields, %lld bytes\n", kRows, kFields, static_cast<long long>(Packet().size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that did not run, for example because of a filter, counts as 0 instead of
    // failing the table.
    auto get = [&](const char* n) {
        const auto it = reporter.ms.find(n);
        return it == reporter.ms.end() ? 0.0 : it->second;
    };
    struct Pair { const char* what; const char* ours; const char* theirs; };
    const Pair pairs[] = {
        {"load / insert", "BM_Store_Load", "BM_Sqlite_Insert"},
        {"sort / ORDER BY", "BM_Store_Sort", "BM_Sqlite_Order"},
        {"filter / WHERE", "BM_Store_Filter", "BM_Sqlite_Where"},
        {"read all / scan", "BM_Store_ReadAll", "BM_Sqlite_Scan"},
    };
    std::printf("\n%-18s %12s %12s %8s\n", "work", "store ms", "sqlite ms", "ratio");
    double ours = 0, theirs = 0;
    for (int i = 0; i < 4; ++i) {
        const double a = get(pairs[i].ours);
        const double b = get(pairs[i].theirs);
        // Only the first three pairs enter the sums, as the last line is about load, sort and
        // filter. The read-all pair is printed but not added, so it has to stay last in the array.
        if (i < 3) {
            ours += a;
            theirs += b;
        }
        // The ratio is SQLite's time over the store's, so above 1 the store is faster: 20 ms
        // against 90 ms prints 4.5x. A missing store time prints 0.0x and avoids a division by
        // zero.
        std::printf("%-18s %12.2f %12.2f %7.1fx\n", pairs[i].what, a, b, a > 0 ? b / a : 0.0);
    }
    std::printf("%-18s %12.2f %12.2f %7.1fx  (target >= 3x; load target < 50 ms)\n", "load+sort+filter", ours, theirs,
                ours > 0 ? theirs / ours : 0.0);
    benchmark::Shutdown();
    return 0;
}
