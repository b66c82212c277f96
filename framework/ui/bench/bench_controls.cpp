// The control set on its hot paths: a check-combo search over 5,000 items, entering the 60th
// field of a form with nothing changed, building a 10,000-row tree, and 10,000 list rows
// printed to a text file.
#include "testing/bench/benchsupport.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwprinter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Builds a repeatable four-character name from the index alone, so runs see the same data. Each
// position k divides i by k + 1 and shifts by k * 7, so the characters change at different rates:
// Name(0) picks entries 0, 7, 14 and 3. The pattern repeats after 216 indexes, so larger sets
// contain duplicate names and must be told apart by their codes.
QString Name(int i)
{
    static const char16_t* const syllables[] = {u"中", u"国", u"平", u"安", u"银", u"行", u"招", u"商", u"浦",
                                                u"发", u"兴", u"业", u"华", u"夏", u"长", u"江", u"电", u"力"};
    QString s;
    // The modulus must equal the number of syllables, or the index could run past the table.
    for (int k = 0; k < 4; ++k)
        s += QString::fromUtf16(syllables[(i / (k + 1) + k * 7) % 18]);
    return s;
}

void CheckComboSearch(benchmark::State& state)
{
    QWidget window;
    auto* combo = new Tkwcheckcombo(&window);
    QStringList items;
    for (int i = 0; i < 5000; ++i)
        items << QStringLiteral("%1|%2").arg(100000 + i).arg(Name(i));
    combo->SetItems(items);
    // These codes belong to items 1, 500 and 4999, so the checked entries lie near both ends and
    // inside the list.
    combo->SetCheckedValues(QStringLiteral("100001,100500,104999"));
    bool flip = false;
    for (auto _ : state) {
        // Alternating the text means that no pass searches for the same string as the one before.
        combo->SearchEdit()->setText(flip ? QStringLiteral("zgpa") : QStringLiteral("yh"));
        combo->RunSearch();
        flip = !flip;
        benchmark::DoNotOptimize(combo->Count());
    }
}
BENCHMARK(CheckComboSearch)->Unit(benchmark::kMillisecond);

void EnterSixtiethField(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    std::vector<TKwEdit*> edits;
    for (int i = 0; i < 60; ++i) {
        auto* e = new TKwEdit(&window);
        e->SetKind(i % 2 ? TKwEditKind::keCurrency : TKwEditKind::keString);
        e->setText(QString::number(i + 1));
        // An empty handler leaves the flag as it was passed in, so the validation callback is
        // present but adds no work of its own.
        e->OnValidate = [](QWidget*, bool&) {};
        layout->addWidget(e);
        edits.push_back(e);
    }
    window.show();
    window.activateWindow();
    // Focus events only reach an active window.
    for (int i = 0; i < 1000 && !window.isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    // Skipping before the loop keeps the timed body from running, so no figure is reported for
    // focus changes that never happened.
    if (!window.isActiveWindow())
        state.SkipWithError("the window did not become active");
    edits.back()->setFocus();  // the first entry checks every field once
    for (auto _ : state) {
        // Focus has to leave the last field before it can enter it again; that return trip is kept
        // out of the measured time.
        state.PauseTiming();
        edits.front()->setFocus();
        state.ResumeTiming();
        edits.back()->setFocus();
    }
}
BENCHMARK(EnterSixtiethField)->Unit(benchmark::kMillisecond);

void BuildTree(benchmark::State& state)
{
    TKwDataSet ds;
    ds.AddFieldDef(QStringLiteral("no"), kwfield::ftInteger);
    ds.AddFieldDef(QStringLiteral("parentno"), kwfield::ftInteger);
    ds.AddFieldDef(QStringLiteral("name"), kwfield::ftString, 20);
    ds.CreateDataSet();
    // 100 pools of 9 groups of 10 securities: 10,000 rows, three levels.
    int id = 1;
    // Posts one row and returns the id it was given, which the caller passes as the parent of the
    // next level. Parents therefore precede their children: pool 1 has group 2, whose securities
    // are 3 to 12, and the next group is 13.
    const auto add = [&](int parent, const QString& name) {
        ds.Append();
        ds.FieldByName(QStringLiteral("no")).SetValue(id);
        ds.FieldByName(QStringLiteral("parentno")).SetValue(parent);
        ds.FieldByName(QStringLiteral("name")).SetValue(name);
        ds.Post();
        return id++;
    };
    for (int p = 0; p < 100; ++p) {
        // The top rows carry -999 as parent, the same value given to SetRootID below; the two must
        // stay equal.
        const int pool = add(-999, Name(p));
        for (int g = 0; g < 9; ++g) {
            const int group = add(pool, Name(p * 9 + g));
            for (int s = 0; s < 10; ++s)
                add(group, Name(p * 90 + g * 10 + s));
        }
    }
    TDBTreeView view;
    view.SetRootID(-999);
    view.SetIDField(QStringLiteral("no"));
    view.SetParentIDField(QStringLiteral("parentno"));
    view.SetDisplayField(QStringLiteral("name"));
    view.SetDataSource(&ds);
    for (auto _ : state)
        view.RebuildTree(false);
    state.counters["rows"] = ds.RecordCount();
}
BENCHMARK(BuildTree)->Unit(benchmark::kMillisecond);

void ListToFile(benchmark::State& state)
{
    // One folder for every run: the printer keeps the file name of its mode between runs.
    static QTemporaryDir tmp;
    TKwListBox list;
    list.Caption = QStringLiteral("当日成交");
    list.SetSections({{QStringLiteral("代码"), 70, 8, Qt::AlignLeft},
                      {QStringLiteral("名称"), 80, 10, Qt::AlignLeft},
                      {QStringLiteral("数量"), 80, 12, Qt::AlignRight},
                      {QStringLiteral("价格"), 70, 10, Qt::AlignRight}});
    QStringList rows;
    // Each row has four fields in the order of the sections above. The price cycles every 100 rows
    // from 8.150 to 9.140; row 150 gives 8.15 + 50 / 100.0, printed as 8.650.
    for (int i = 0; i < 10000; ++i)
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(600000 + i)
                    .arg(Name(i))
                    .arg(i * 100)
                    .arg(8.15 + i % 100 / 100.0, 0, 'f', 3);
    list.addItems(rows);
    TKwPrinter* p = GetKwPrinter();
    p->AskFileName = false;
    p->DefaultFileName = tmp.filePath(QStringLiteral("deals"));
    for (auto _ : state)
        if (!list.Print(true))
            state.SkipWithError("printing failed");
    // The default name was set without an extension, while the size is read from deals.txt.
    // QFileInfo gives 0 for a file that does not exist, so a zero here means the output went
    // elsewhere.
    state.counters["bytes"] = double(QFileInfo(tmp.filePath(QStringLiteral("deals.txt"))).size());
}
BENCHMARK(ListToFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any benchmark creates a widget, and it outlives the
    // whole run.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return bench_support::RunBenchmarks(argc, argv);
}
