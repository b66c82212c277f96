// A reply of 10,000 rows x 20 fields (8 text, 6 integer, 6 floating): packing it, opening
// (indexing) it, and reading every value of every row. Bytes per second are packet bytes.
#include "testing/bench/benchrun.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRows = 10000;
// The fields lie in this order: text 0 to 7, integer 8 to 13, floating 14 to 19. Packing and
// reading both walk them by index, so the order in defineFields must stay the same.
constexpr int kText = 8, kInt = 6, kFloat = 6, kFields = kText + kInt + kFloat;

// Each vector is flat, row after row: text t of row i is at i * kText + t, so text 3 of row 2 is
// element 2 * 8 + 3 = 19.
struct Rows {
    std::vector<QString> text;   // kRows * kText
    std::vector<int> ints;       // kRows * kInt
    std::vector<double> floats;  // kRows * kFloat
};

const Rows& rows()
{
    // Built on the first call and kept, so later calls cost nothing inside a timing loop.
    static const Rows r = [] {
        Rows r;
        const QString names[] = {QString::fromUtf8("华夏成长混合"), QStringLiteral("BOND FUND A"),
                                 QString::fromUtf8("浦发银行"), QStringLiteral("ShenZhen 001")};
        for (int i = 0; i < kRows; ++i) {
            for (int t = 0; t < kText; ++t) {
                switch (t % 4) {
                case 0:
                    r.text.push_back(QString::number(600000 + i));
                    break;
                case 1:
                    // Text columns 1 and 5 come here, and both leave 1 when divided by 4, so
                    // within a row they hold the same name. Row 0 takes names[1], row 3 wraps
                    // round to names[0].
                    r.text.push_back(names[(i + t) % 4]);
                    break;
                case 2:
                    r.text.push_back(QStringLiteral("1"));
                    break;
                default:
                    // The seconds are padded to two digits and repeat every 60 rows; row 65 ends
                    // in 09:30:05.
                    r.text.push_back(QStringLiteral("20261219 09:30:%1").arg(i % 60, 2, 10, QChar(u'0')));
                    break;
                }
            }
            // The largest value is 9999 * 37 + 5 * 1000003 = 5369978, well within an int.
            for (int n = 0; n < kInt; ++n)
                r.ints.push_back(i * 37 + n * 1000003);
            for (int f = 0; f < kFloat; ++f)
                r.floats.push_back((i + 1) * 10.25 + f * 0.001);
        }
        return r;
    }();
    return r;
}

void defineFields(TBiz2Packer& p)
{
    for (int t = 0; t < kText; ++t)
        p.AddStrField(QStringLiteral("vc_text_%1").arg(t), 64);
    for (int n = 0; n < kInt; ++n)
        p.AddIntField(QStringLiteral("l_int_%1").arg(n));
    for (int f = 0; f < kFloat; ++f)
        p.AddFloatField(QStringLiteral("en_float_%1").arg(f), 4);
}

void packReply(TBiz2Packer& p)
{
    const Rows& r = rows();
    p.BeginPack();
    defineFields(p);
    // The field pointers are looked up once, after the fields exist, so the row loop measures
    // setting values and not finding fields.
    std::vector<TBizField*> fields;
    for (int i = 0; i < kFields; ++i)
        fields.push_back(p.FindField(i));
    for (int i = 0; i < kRows; ++i) {
        // PostRow stands between rows, 9,999 times for 10,000 rows. The last row has none after it
        // and is followed by EndPack directly.
        if (i)
            p.PostRow();
        int f = 0;
        for (int t = 0; t < kText; ++t)
            fields[std::size_t(f++)]->SetValue(r.text[std::size_t(i * kText + t)]);
        for (int n = 0; n < kInt; ++n)
            fields[std::size_t(f++)]->SetValue(r.ints[std::size_t(i * kInt + n)]);
        for (int x = 0; x < kFloat; ++x)
            fields[std::size_t(f++)]->SetValue(r.floats[std::size_t(i * kFloat + x)]);
    }
    p.EndPack();
}

const QByteArray& reply()
{
    static const QByteArray bytes = [] {
        TBiz2Packer p;
        packReply(p);
        // The bytes are copied with their length, because the packer and its buffer are gone when
        // the lambda returns.
        return QByteArray(p.GetBuffer(), p.GetLength());
    }();
    return bytes;
}

void BM_Pack(benchmark::State& state)
{
    // Makes the sample rows before the loop; otherwise the first iteration would pay for
    // generating them.
    rows();
    TBiz2Packer p;
    for (auto _ : state) {
        packReply(p);
        benchmark::DoNotOptimize(p.GetBuffer());
    }
    // Each iteration packs the same rows, so the last packet's length stands for all of them.
    state.SetBytesProcessed(state.iterations() * p.GetLength());
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state)
{
    const QByteArray& bytes = reply();
    TBiz2Unpacker r;
    for (auto _ : state) {
        r.Open(bytes);
        benchmark::DoNotOptimize(r.GetRowCount());
    }
    // Guards the figure: a reply that was not read in full is reported as an error and not as a
    // very fast open.
    if (r.GetRowCount() != kRows)
        state.SkipWithError("reply not read");
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// Walks every row of the opened reply, reading each value as its type: text, integer or
// floating point. Values are decoded from the packet on every read, so each pass is a full read.
void BM_ReadAll(benchmark::State& state)
{
    const QByteArray& bytes = reply();
    TBiz2Unpacker r;
    r.Open(bytes);
    // The pointers are fetched once after Open and reused for all rows. They follow the unpacker's
    // current row, so Next() alone changes what they return.
    std::vector<TBizField*> fields;
    for (int i = 0; i < kFields; ++i)
        fields.push_back(r.FindField(i));
    for (auto _ : state) {
        // The sums exist to give the reads a use, so the compiler cannot drop them.
        qint64 sum = 0;
        double fsum = 0;
        for (r.First(); !r.IsEOF(); r.Next()) {
            int f = 0;
            // One counter runs on through the three loops, over 0 to 7, 8 to 13 and 14 to 19.
            for (; f < kText; ++f)
                sum += fields[std::size_t(f)]->AsString().size();
            for (; f < kText + kInt; ++f)
                sum += fields[std::size_t(f)]->AsInteger();
            for (; f < kFields; ++f)
                fsum += fields[std::size_t(f)]->AsFloat();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fsum);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond);

// The same walk with texts taken as views of their GBK bytes (no text is built), as a store
// that keeps the packet and decodes only what it shows would read them.
void BM_ReadAllTextAsBytes(benchmark::State& state)
{
    const QByteArray& bytes = reply();
    TBiz2Unpacker r;
    r.Open(bytes);
    std::vector<TBiz2FieldImpl*> fields;
    // The cast is unchecked and holds only while this unpacker hands out TBiz2FieldImpl objects.
    for (int i = 0; i < kFields; ++i)
        fields.push_back(static_cast<TBiz2FieldImpl*>(r.FindField(i)));
    for (auto _ : state) {
        qint64 sum = 0;
        double fsum = 0;
        for (r.First(); !r.IsEOF(); r.Next()) {
            int f = 0;
            // This loop is the sole difference from BM_ReadAll, so the gap between the two results
            // is the cost of building the strings.
            for (; f < kText; ++f)
                sum += fields[std::size_t(f)]->RawText().size();
            for (; f < kText + kInt; ++f)
                sum += fields[std::size_t(f)]->AsInteger();
            for (; f < kFields; ++f)
                fsum += fields[std::size_t(f)]->AsFloat();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fsum);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadAllTextAsBytes)->Unit(benchmark::kMillisecond);

// The same walk through the variant value and by field name, as most callers write it.
void BM_ReadAllByNameAsVariant(benchmark::State& state)
{
    const QByteArray& bytes = reply();
    std::vector<QString> names;
    {
        // The names are copied out in a scope of their own, so the unpacker being measured starts
        // fresh.
        TBiz2Unpacker r;
        r.Open(bytes);
        for (int i = 0; i < kFields; ++i)
            names.push_back(r.FindField(i)->GetName());
    }
    TBiz2Unpacker r;
    r.Open(bytes);
    for (auto _ : state) {
        qint64 n = 0;
        // Each value costs one lookup by name, 10,000 * 20 = 200,000 in a pass. Adding up
        // isValid() keeps the values in use.
        for (r.First(); !r.IsEOF(); r.Next())
            for (const QString& name : names)
                n += r.FindField(name)->GetValue().isValid();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadAllByNameAsVariant)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
