// The row store against SQLite :memory: on the same rows (100,000 and 1,000,000 x 30): load /
// insert (SQLite binding the store's own rows), sort by two keys / ORDER BY (and std::sort
// over the extracted keys, packed), a three-term filter / WHERE (and the filter again over
// the sorted rows), and reading every value as each side keeps it. Each case runs three
// times; the table prints the medians. Load also runs at 10,000 rows to show it grows
// linearly; the process's first loads are timed apart.
#include "testing/bench/benchrun.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdbpub.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFields = 30;
constexpr int kRepetitions = 3;

// width is set for text columns and 0 for the others.
struct Column {
    QString name;
    uint8_t type;
    int width;
};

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
        // From column 6 on the type follows i % 4, so 6 is floating, 7 a date and time, 8 text and
        // 9 an integer. With the six named columns that makes 9 text, 7 integer, 7 floating and 7
        // date columns.
        for (int i = 6; i < kFields; ++i) {
            const uint8_t t = i % 4 == 0   ? kwfield::ftString
                              : i % 4 == 1 ? kwfield::ftInteger
                              : i % 4 == 2 ? kwfield::ftFloat
                                           : kwfield::ftDateTime;
            c.push_back({QStringLiteral("字段%1").arg(i), t, t == kwfield::ftString ? 16 : 0});
        }
        return c;
    }();
    return cols;
}

// The rows as GBK texts, the same sequence for every row count; onRow sees each in turn.
template <class OnRow>
void GenerateRows(int rows, OnRow&& onRow)
{
    // The seed is fixed and the row count never enters a draw, so the rows of a small packet are
    // the first rows of a larger one. An added or reordered draw changes the data after it.
    std::mt19937 rng(20260304);
    const QByteArray markets[] = {GbkEncode(u"上海"), GbkEncode(u"深圳"), GbkEncode(u"北京"), GbkEncode(u"香港")};
    const QByteArray names[] = {GbkEncode(u"浦发银行"), GbkEncode(u"招商银行"), GbkEncode(u"平安银行"),
                                GbkEncode(u"中国平安"), GbkEncode(u"贵州茅台"), GbkEncode(u"宁德时代")};
    const auto& cols = Columns();
    // One vector is reused for all rows, so onRow must copy whatever it wants to keep.
    std::vector<QByteArray> row;
    row.reserve(kFields);
    {
        for (int r = 0; r < rows; ++r) {
            row.clear();
            for (int f = 0; f < kFields; ++f) {
                switch (f) {
                case 0:
                    row.push_back(QByteArray::number(600000 + int(rng() % 5000)));
                    break;
                case 1:
                    row.push_back(names[rng() % 6]);
                    break;
                case 2:
                    row.push_back(markets[rng() % 4]);
                    break;
                default:
                    switch (cols[f].type) {
                    case kwfield::ftInteger:
                        // The range is -1000 to 1998999, so about three quarters of the quantities
                        // pass the filter's limit of 500000.
                        row.push_back(QByteArray::number(int(rng() % 2000000) - 1000));
                        break;
                    case kwfield::ftFloat:
                        // Prices run from 0.00 to 9999.99 with two decimals; half of them lie
                        // below the filter's 5000.
                        row.push_back(QByteArray::number(double(rng() % 1000000) / 100.0, 'f', 2));
                        break;
                    case kwfield::ftDateTime: {
                        // A second of the day, split below into hours, minutes and seconds: 3661
                        // becomes 01:01:01. Days stop at 28.
                        const int s = int(rng() % 86400);
                        char buf[32];
                        std::snprintf(buf, sizeof buf, "202603%02d %02d:%02d:%02d", 1 + int(rng() % 28), s / 3600,
                                      s / 60 % 60, s % 60);
                        row.push_back(buf);
                        break;
                    }
                    default:
                        // Text columns from 8 on are empty in rows 0, 7, 14 and so on, which puts
                        // nulls into the data on both sides.
                        row.push_back(r % 7 == 0 ? QByteArray()
                                                 : GbkEncode(u"备注") + QByteArray::number(int(rng() % 1000)));
                    }
                }
            }
            onRow(row);
        }
    }
}

const QByteArray& Packet(int rows)
{
    // A packet is built once for each row count and kept. References into a std::map stay valid
    // when other sizes are added, so callers may hold on to the result.
    static std::map<int, QByteArray> packets;
    QByteArray& packet = packets[rows];
    if (packet.isEmpty()) {
        RowPacketWriter w;
        for (const Column& c : Columns())
            w.AddField(c.name, c.type, c.width, 0, false);
        GenerateRows(rows, [&](const std::vector<QByteArray>& row) {
            w.BeginRow();
            for (const QByteArray& v : row) {
                // An empty text is written as null. Cells later maps length 0 back to an SQL null,
                // so both sides hold the same nulls.
                if (v.isEmpty())
                    w.Null();
                else
                    w.ValueGbk(v);
            }
            w.EndRow();
        });
        packet = w.Finish();
    }
    return packet;
}

const QString kFilter = QStringLiteral("委托数量 > 500000 and 委托价格 < 5000 and 市场 = '上海'");
const char* const kWhere = "qty > 500000 AND price < 5000 AND market = ?";

// --- row store ---------------------------------------------------------------------------

void BM_Store_Load(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    // Fetched before the loop, so building the packet is not timed.
    const QByteArray& p = Packet(rows);
    for (auto _ : state) {
        // A new store for each iteration, so no load profits from memory an earlier one has set up
        // within the same store.
        TKwDBList store;
        benchmark::DoNotOptimize(store.LoadPacket(p));
        state.PauseTiming();  // freeing the store is not loading
        store.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    // The counter is rows * 1e-9 per second, inverted, which is nanoseconds per row. A million
    // rows in 0.1 s give 0.001 / 0.1 = 0.01, and inverted 100 ns.
    state.counters["ns/row"] = benchmark::Counter(double(rows) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

// The floor for the load: the packet copied into fresh memory of the kind the store asks
// for, which the store must do (page faults and the kernel's clearing of new pages included).
void BM_Copy_Packet(benchmark::State& state)
{
    const QByteArray& p = Packet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QByteArray copy = KwPacketBuffer(p.size());
        std::memcpy(copy.data(), p.constData(), static_cast<size_t>(p.size()));
        benchmark::DoNotOptimize(copy.data());
        state.PauseTiming();
        // Dropping the only reference frees the copy while the clock is stopped.
        copy = QByteArray();
        state.ResumeTiming();
    }
}

void BM_Store_Sort(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        // Without the return to load order, each iteration after the first would sort rows that
        // are already sorted.
        store.ClearSortKeys();
        store.Resort();  // back to load order
        // Market ascending, then price descending, the same order as in BM_StdSort_Keys and
        // BM_Sqlite_Order. All three must change together.
        store.AddSortKey(QStringLiteral("市场"), true);
        store.AddSortKey(QStringLiteral("委托价格"), false);
        state.ResumeTiming();
        store.Resort();
    }
}

// The floor for the sort: the same two keys read out of the store once and packed (the
// market's bytes big-end first in one integer, the price as a number), then std::sort over
// them alone.
void BM_StdSort_Keys(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet(static_cast<int>(state.range(0))));
    const int market = store.Fields().IndexOfName(QStringLiteral("市场"));
    const int price = store.Fields().IndexOfName(QStringLiteral("委托价格"));
    // The row number travels with the key, so the sorted result still tells which row comes where.
    struct Key {
        uint64_t market;
        double price;
        int row;
    };
    std::vector<Key> base;
    base.reserve(static_cast<size_t>(store.RowCount()));
    for (int r = 0; r < store.RowCount(); ++r) {
        TRowDataInfo* row = store.GetRowData(r);
        int lm = 0, lp = 0;
        const char* m = store.ValueOf(row, market, lm);
        const char* p = store.ValueOf(row, price, lp);
        uint64_t packed = 0;
        // The first byte ends up highest and short values are filled with zeros, so comparing the
        // integers orders the texts byte by byte. The markets are 4 bytes each in GBK and fit
        // whole. The cast to unsigned char keeps bytes above 127 from being sign-extended over the
        // others.
        for (int i = 0; i < 8; ++i)
            packed = packed << 8 | (i < lm ? static_cast<unsigned char>(m[i]) : 0);
        base.push_back({packed, TKwCompare::ToFloat(p, lp), r});
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration sorts a fresh copy of the unsorted keys, and the copying is not timed.
        std::vector<Key> keys = base;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.market != b.market)
                return a.market < b.market;
            return a.price > b.price;
        });
        benchmark::DoNotOptimize(keys.data());
    }
}

void BM_Store_Filter(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet(static_cast<int>(state.range(0))));
    int rows = 0;
    for (auto _ : state) {
        // The filter is set on the same store in each iteration, and the row count is read within
        // the timing so that its result is used.
        store.SetFilter(nullptr, kFilter, 0, false);
        rows = store.RowCount();
    }
    state.counters["rows"] = rows;
}

// The same filter over rows sorted by the two keys of the sort case.
void BM_Store_FilterSorted(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet(static_cast<int>(state.range(0))));
    store.AddSortKey(QStringLiteral("市场"), true);
    store.AddSortKey(QStringLiteral("委托价格"), false);
    // Sorted once before the loop, so that only the filter is timed.
    store.Resort();
    int rows = 0;
    for (auto _ : state) {
        store.SetFilter(nullptr, kFilter, 0, false);
        rows = store.RowCount();
    }
    state.counters["rows"] = rows;
}

void BM_Store_ReadAll(benchmark::State& state)
{
    TKwDBList store;
    store.LoadPacket(Packet(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        size_t bytes = 0;
        for (int r = 0; r < store.RowCount(); ++r) {
            TRowDataInfo* row = store.GetRowData(r);
            for (int f = 0; f < kFields; ++f) {
                int len = 0;
                // ValueOf gives a pointer and a length with no conversion, so this measures
                // reaching each value where it lies. The lengths are summed to keep the reads in
                // use.
                benchmark::DoNotOptimize(store.ValueOf(row, f, len));
                bytes += static_cast<size_t>(len);
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// --- SQLite :memory: ------------------------------------------------------------------------

const char* const kSqlNames[] = {"code", "name", "market", "qty", "price"};

// The first five names are the ones kWhere and the ORDER BY text use; the rest are c5 to c29.
std::string ColumnName(int f)
{
    return f < 5 ? kSqlNames[f] : "c" + std::to_string(f);
}

// The columns are created in the order of Columns(), which is what lets Fill bind by position and
// StepAll pick a reader by type. Date columns become TEXT, as the store's texts are bound
// unchanged.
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

// The same rows as the store's, read from its loaded packet once, outside any timing: texts
// as they stand, numbers converted (SQLite keeps them typed and binds them as such).
struct Cell {
    uint8_t kind;  // 0 null, 1 integer, 2 real, 3 text
    long long n;
    double d;
    // Points into the row data of a loaded store and is not zero-terminated by any promise here,
    // so it is used together with len and only while that store lives.
    const char* p;
    int len;
};

const std::vector<Cell>& Cells(int rows)
{
    // The stores are kept for the whole process because the cells point into them. Freeing one
    // would leave its text cells dangling.
    static std::map<int, std::unique_ptr<TKwDBList>> stores;
    static std::map<int, std::vector<Cell>> cells;
    std::vector<Cell>& out = cells[rows];
    // Later calls return the finished cells, so the conversion is paid once for each row count.
    if (!out.empty())
        return out;
    std::unique_ptr<TKwDBList>& store = stores[rows];
    store = std::make_unique<TKwDBList>();
    store->LoadPacket(Packet(rows));
    const auto& cols = Columns();
    out.reserve(static_cast<size_t>(store->RowCount()) * kFields);
    for (int r = 0; r < store->RowCount(); ++r) {
        TRowDataInfo* row = store->GetRowData(r);
        for (int f = 0; f < kFields; ++f) {
            int len = 0;
            const char* v = store->ValueOf(row, f, len);
            Cell c{0, 0, 0, v, len};
            // Length comes before type: an empty value is null in a number column as well as in a
            // text one.
            if (len == 0) {
                c.kind = 0;
            } else if (cols[f].type == kwfield::ftInteger) {
                c.kind = 1;
                // from_chars takes an explicit end, so it can read a number in the middle of the
                // packet without a terminator, and it does not depend on the locale.
                std::from_chars(v, v + len, c.n);
            } else if (cols[f].type == kwfield::ftFloat) {
                c.kind = 2;
                std::from_chars(v, v + len, c.d);
            } else {
                c.kind = 3;
            }
            out.push_back(c);
        }
    }
    return out;
}

void Fill(sqlite3* db, int rows)
{
    std::string sql = "INSERT INTO t VALUES(";
    // Builds one placeholder for each of the 30 columns, with a comma before all but the first.
    for (int f = 0; f < kFields; ++f)
        sql += f ? ",?" : "?";
    sql += ")";
    // One transaction spans all the rows. Without it SQLite would commit after each INSERT, and
    // the commits would be measured along with the inserts.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once and rerun for each row, so the SQL text is parsed a single time.
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    const std::vector<Cell>& cells = Cells(rows);
    // The cells are flat, 30 to a row, so row 2 starts at cell 60.
    for (size_t at = 0; at < cells.size(); at += kFields) {
        for (int f = 0; f < kFields; ++f) {
            const Cell& c = cells[at + static_cast<size_t>(f)];
            switch (c.kind) {
            case 0:
                // Parameters of a statement count from 1, columns here from 0.
                sqlite3_bind_null(st, f + 1);
                break;
            case 1:
                sqlite3_bind_int64(st, f + 1, c.n);
                break;
            case 2:
                sqlite3_bind_double(st, f + 1, c.d);
                break;
            default:
                // SQLITE_STATIC tells SQLite not to make a copy of its own at binding, so the
                // bytes must stay put while the statement uses them; the stores kept by Cells see
                // to that.
                sqlite3_bind_text(st, f + 1, c.p, c.len, SQLITE_STATIC);
            }
        }
        sqlite3_step(st);
        // A statement must be reset before it can be bound and stepped again. Old bindings survive
        // a reset, but all 30 are set anew for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Runs a query to its end and returns the number of rows. bind fills the single placeholder, if
// there is one, and must outlive the call; readColumns expects all 30 columns in table order.
int StepAll(sqlite3* db, const char* sql, const QByteArray* bind = nullptr, bool readColumns = false)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (bind)
        sqlite3_bind_text(st, 1, bind->constData(), int(bind->size()), SQLITE_STATIC);
    int n = 0;
    size_t bytes = 0;
    const auto& cols = Columns();
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        // Each value read as it is kept, as the store's are read where they lie.
        if (readColumns)
            for (int f = 0; f < kFields; ++f) {
                if (cols[f].type == kwfield::ftInteger) {
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, f));
                } else if (cols[f].type == kwfield::ftFloat) {
                    benchmark::DoNotOptimize(sqlite3_column_double(st, f));
                } else {
                    // The text is asked for before its size, since sqlite3_column_bytes then gives
                    // the length of that same text.
                    benchmark::DoNotOptimize(sqlite3_column_text(st, f));
                    bytes += static_cast<size_t>(sqlite3_column_bytes(st, f));
                }
            }
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(st);
    return n;
}

void BM_Sqlite_Insert(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    // Called for its effect: it fills the cache, so that the call inside Fill costs nearly nothing
    // during the timing.
    Cells(rows);
    for (auto _ : state) {
        // The span covers creating the table, preparing, inserting and committing. It is passed on
        // through SetIterationTime, which counts only because the benchmark is registered with
        // UseManualTime.
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3* db = NewTable();
        Fill(db, rows);
        const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sqlite3_close(db);  // freeing the table is not inserting
        state.SetIterationTime(d);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

sqlite3* FilledDb(int rows)
{
    // One filled table for each row count, shared by the order, where and scan cases. The cache
    // holds the handle, so callers must neither close it nor change the rows.
    static std::map<int, sqlite3*> dbs;
    sqlite3*& db = dbs[rows];
    if (!db) {
        db = NewTable();
        Fill(db, rows);
    }
    return db;
}

void BM_Sqlite_Order(benchmark::State& state)
{
    sqlite3* db = FilledDb(static_cast<int>(state.range(0)));
    // Selecting just the rowid keeps the cost of reading the other columns' values out of the
    // result, as the store's sort reads none out either.
    for (auto _ : state)
        benchmark::DoNotOptimize(StepAll(db, "SELECT rowid FROM t ORDER BY market, price DESC"));
}

void BM_Sqlite_Where(benchmark::State& state)
{
    sqlite3* db = FilledDb(static_cast<int>(state.range(0)));
    // The table holds the GBK bytes of the packet, so the value compared with them has to be GBK
    // too; its UTF-8 form would match no row.
    const QByteArray market = GbkEncode(u"上海");
    int rows = 0;
    // The joined string is a temporary that lives until the whole statement ends, so its c_str()
    // is valid throughout StepAll.
    for (auto _ : state)
        rows = StepAll(db, (std::string("SELECT rowid FROM t WHERE ") + kWhere).c_str(), &market);
    state.counters["rows"] = rows;
}

void BM_Sqlite_Scan(benchmark::State& state)
{
    sqlite3* db = FilledDb(static_cast<int>(state.range(0)));
    // The last argument has every column of every row fetched, to match BM_Store_ReadAll; stepping
    // alone would leave the values unread.
    for (auto _ : state)
        benchmark::DoNotOptimize(StepAll(db, "SELECT * FROM t", nullptr, true));
}

// 100k and 1M for every case; load also at 10k.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Repetitions(bench_support::Repeats(kRepetitions))->Unit(benchmark::kMillisecond);
}

// Arg(10000) is registered ahead of the sizes from Apply, giving 10,000, 100,000 and 1,000,000
// rows, all with the same repetitions.
BENCHMARK(BM_Store_Load)->Arg(10000)->Apply(Sizes);
BENCHMARK(BM_Copy_Packet)->Arg(10000)->Apply(Sizes);
BENCHMARK(BM_Store_Sort)->Apply(Sizes);
BENCHMARK(BM_StdSort_Keys)->Apply(Sizes);
BENCHMARK(BM_Store_Filter)->Apply(Sizes);
BENCHMARK(BM_Store_FilterSorted)->Apply(Sizes);
BENCHMARK(BM_Store_ReadAll)->Apply(Sizes);
BENCHMARK(BM_Sqlite_Insert)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_Sqlite_Order)->Apply(Sizes);
BENCHMARK(BM_Sqlite_Where)->Apply(Sizes);
BENCHMARK(BM_Sqlite_Scan)->Apply(Sizes);

// Console output as usual, plus every repetition's real time kept for the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the library also reports aggregates such as the mean; the run type keeps
    // those out, so the medians come from measured runs. The key is built from function name and
    // argument, as in BM_Store_Sort/100000, without the suffixes the full name carries for repeats
    // or manual time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                ms[r.run_name.function_name + "/" + r.run_name.args].push_back(
                    r.GetAdjustedRealTime());  // in the run's unit (ms)
    }
    // Returns 0 when there is no result under that name, for instance after a command-line filter,
    // so callers check before dividing. Times of 5, 9 and 7 give 7; 5 and 7 alone give 6. The
    // values are copied because sorting must not reorder the kept ones.
    double Median(const std::string& name) const
    {
        const auto it = ms.find(name);
        if (it == ms.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> ms;
};

}  // namespace

int main(int argc, char** argv)
{
    // The short run: each benchmark at its smallest size, without the million-row first loads.
    if (bench_support::ShortRun())
        return bench_support::RunBenchmarks(argc, argv);
    benchmark::Initialize(&argc, argv);
    // This loop also fills the packet cache, so the first loads below measure loading and not the
    // making of a million rows.
    for (int rows : {10000, 100000, 1000000})
        std::printf("row packet: %d rows x %d fields, %lld bytes\n", rows, kFields,
                    static_cast<long long>(Packet(rows).size()));
    double firstLoadMs = 0;
    {
        // The process's first loads of a million rows beside the later ones, with the page
        // faults each takes.
        for (int i = 0; i < 3; ++i) {
            // getrusage counts from the start of the process, so a load's share is the difference
            // of two readings. These loads must stay ahead of RunSpecifiedBenchmarks, or the first
            // one would no longer be the first of the process.
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            const auto t0 = std::chrono::steady_clock::now();
            {
                TKwDBList store;
                store.LoadPacket(Packet(1000000));
                // Taken inside the store's scope, so freeing the rows is not part of the load
                // time.
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (i == 0)
                    firstLoadMs = ms;
                getrusage(RUSAGE_SELF, &after);
                const auto cpuMs = [](const rusage& u) {
                    // Seconds and microseconds of user and system time in milliseconds: 1 s and
                    // 500000 us make 1500 ms.
                    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
                };
                std::printf("load %d of 1,000,000 rows in this process: %.0f ms (cpu %.0f ms, system %.0f ms), %ld minor "
                            "faults\n",
                            i + 1, ms, cpuMs(after) - cpuMs(before),
                            (after.ru_stime.tv_sec - before.ru_stime.tv_sec) * 1e3 +
                                (after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e3,
                            after.ru_minflt - before.ru_minflt);
            }
        }
    }
    RatioReporter reporter;
    // The tables below are computed from what the reporter collected during this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // ours and theirs are function names and must match the registered benchmarks exactly, since a
    // name with no result prints as 0.
    struct Pair {
        const char* what;
        const char* ours;
        const char* theirs;
    };
    const Pair pairs[] = {
        {"load / insert", "BM_Store_Load", "BM_Sqlite_Insert"},
        {"sort / ORDER BY", "BM_Store_Sort", "BM_Sqlite_Order"},
        {"filter / WHERE", "BM_Store_Filter", "BM_Sqlite_Where"},
        {"read all / scan", "BM_Store_ReadAll", "BM_Sqlite_Scan"},
    };
    for (int rows : {100000, 1000000}) {
        const std::string arg = "/" + std::to_string(rows);
        auto get = [&](const char* n) { return reporter.Median(n + arg); };
        std::printf("\n%d rows, medians of %d   %12s %12s %8s\n", rows, kRepetitions, "store ms", "sqlite ms", "ratio");
        double theirs = 0;
        for (int i = 0; i < 4; ++i) {
            const double a = get(pairs[i].ours);
            const double b = get(pairs[i].theirs);
            // The first three pairs make up the one-shot total for SQLite: insert, order and
            // where. The full scan is printed but not added, as the store's total has no reading
            // in it either.
            if (i < 3)
                theirs += b;
            // The ratio is SQLite's time over the store's, so 20 ms against 5 ms prints 4.0x and
            // more is better for the store.
            std::printf("%-30s %12.2f %12.2f %7.1fx\n", pairs[i].what, a, b, a > 0 ? b / a : 0.0);
        }
        // One shot as a desk runs it: the rows loaded, sorted, then filtered in their sorted
        // order. At a million rows the headline counts the process's first load, as a desk
        // opening a list meets it; the repeated loads' median is printed beside it.
        const double sortAndFilter = get("BM_Store_Sort") + get("BM_Store_FilterSorted");
        // True only in the pass for a million rows, the size at which the first loads were
        // measured.
        const bool first = rows >= 1000000 && firstLoadMs > 0;
        const double ours = (first ? firstLoadMs : get("BM_Store_Load")) + sortAndFilter;
        const int goal = rows >= 1000000 ? 4 : 10;
        std::printf("%-30s %12.2f %12.2f %7.1fx  (goal >= %dx)\n",
                    first ? "load+sort+filter, first load" : "load+sort+filter", ours, theirs,
                    ours > 0 ? theirs / ours : 0.0, goal);
        if (first) {
            const double later = get("BM_Store_Load") + sortAndFilter;
            std::printf("%-30s %12.2f %12.2f %7.1fx\n", "  with a later load", later, theirs,
                        later > 0 ? theirs / later : 0.0);
        }
        // Here the ratio is turned round: the store's own time is divided by the floor, so smaller
        // is better. The same goes for the filter line after it.
        const double sorted = get("BM_Store_Sort");
        const double floor = get("BM_StdSort_Keys");
        std::printf("%-30s %12.2f %12.2f %7.1fx  (goal <= 3x)\n", "sort / std::sort of the keys", sorted, floor,
                    floor > 0 ? sorted / floor : 0.0);
        const double afterSort = get("BM_Store_FilterSorted");
        const double inLoadOrder = get("BM_Store_Filter");
        std::printf("%-30s %12.2f %12.2f %7.2fx  (goal <= 1.3x)\n", "filter sorted / in load order", afterSort, inLoadOrder,
                    inLoadOrder > 0 ? afterSort / inLoadOrder : 0.0);
    }
    for (const char* what : {"BM_Store_Load/", "BM_Copy_Packet/"}) {
        // The two names differ from each other in this loop, so one comparison is enough to choose
        // the heading.
        std::printf("\n%-30s", std::strcmp(what, "BM_Store_Load/") == 0 ? "load per row" : "packet copy per row");
        for (int rows : {10000, 100000, 1000000}) {
            std::string name = what;
            name += std::to_string(rows);
            // Milliseconds times 1e6 are nanoseconds, shared out over the rows: 50 ms for a
            // million rows is 50 ns each. A steady figure across the three sizes means that the
            // time grows linearly.
            std::printf("  %d: %.0f ns", rows, reporter.Median(name) * 1e6 / rows);
        }
    }
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
