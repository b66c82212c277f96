// The split form on its hot paths: a layout of 200 regions on three levels holding 50 modules,
// 20 of them in 10 tab sheets, written as text, and read back, docked and painted; 10,000 fires
// of an event with 50 handlers; a 60-button state applied to a bar.
#include "testing/bench/benchsupport.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/ubaseform.h"
#include "bank/frame/ubaseframe.h"
#include "bank/frame/ubasesplitform.h"
#include "bank/frame/utoolbarstyle.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace bank;

// A handler of the event bench.
class TbsfrmBenchModule : public TBaseFrame {
public:
    using TBaseFrame::TBaseFrame;
    // The event bench fires with two arguments, so this answers true there; with an empty list it
    // would answer false. The body does almost nothing, which leaves the cost of the dispatch as
    // what the bench measures.
    bool DoFrameCall(const QString&, const QVariantList& Args) override { return !Args.isEmpty(); }
};

// Fifty module frames, one class each, as a layout text names modules by their frame's class.
class TbsfrmBench00 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
// Q_OBJECT gives each of these classes a meta-object with its own class name; without it
// className() would answer with the nearest base that has the macro. Because the macro stands in a
// .cpp, the moc output has to be included at the end of the file.
class TbsfrmBench01 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench02 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench03 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench04 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench05 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench06 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench07 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench08 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench09 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench10 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench11 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench12 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench13 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench14 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench15 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench16 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench17 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench18 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench19 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench20 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench21 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench22 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench23 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench24 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench25 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench26 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench27 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench28 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench29 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench30 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench31 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench32 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench33 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench34 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench35 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench36 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench37 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench38 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench39 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench40 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench41 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench42 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench43 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench44 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench45 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench46 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench47 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench48 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};
class TbsfrmBench49 : public TBaseFrame {
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
};

// A constructor has no address to put in a table, so each class gets a small function of one
// common signature. The new frame belongs to Parent through Qt's parent and child tree.
template <typename T>
TBaseFrame* NewFrame(QWidget* Parent)
{
    return new T(Parent);
}
using TFrameMaker = TBaseFrame* (*)(QWidget*);
// Entry i makes the class numbered i, and SplitBench calls all fifty without a check. An
// initializer shorter than the declared 50 would still compile and leave null pointers at the end,
// so a change in the number of classes has to change the size here and the loop there.
const TFrameMaker kFrameMakers[50] = {
    NewFrame<TbsfrmBench00>, NewFrame<TbsfrmBench01>, NewFrame<TbsfrmBench02>, NewFrame<TbsfrmBench03>,
    NewFrame<TbsfrmBench04>, NewFrame<TbsfrmBench05>, NewFrame<TbsfrmBench06>, NewFrame<TbsfrmBench07>,
    NewFrame<TbsfrmBench08>, NewFrame<TbsfrmBench09>, NewFrame<TbsfrmBench10>, NewFrame<TbsfrmBench11>,
    NewFrame<TbsfrmBench12>, NewFrame<TbsfrmBench13>, NewFrame<TbsfrmBench14>, NewFrame<TbsfrmBench15>,
    NewFrame<TbsfrmBench16>, NewFrame<TbsfrmBench17>, NewFrame<TbsfrmBench18>, NewFrame<TbsfrmBench19>,
    NewFrame<TbsfrmBench20>, NewFrame<TbsfrmBench21>, NewFrame<TbsfrmBench22>, NewFrame<TbsfrmBench23>,
    NewFrame<TbsfrmBench24>, NewFrame<TbsfrmBench25>, NewFrame<TbsfrmBench26>, NewFrame<TbsfrmBench27>,
    NewFrame<TbsfrmBench28>, NewFrame<TbsfrmBench29>, NewFrame<TbsfrmBench30>, NewFrame<TbsfrmBench31>,
    NewFrame<TbsfrmBench32>, NewFrame<TbsfrmBench33>, NewFrame<TbsfrmBench34>, NewFrame<TbsfrmBench35>,
    NewFrame<TbsfrmBench36>, NewFrame<TbsfrmBench37>, NewFrame<TbsfrmBench38>, NewFrame<TbsfrmBench39>,
    NewFrame<TbsfrmBench40>, NewFrame<TbsfrmBench41>, NewFrame<TbsfrmBench42>, NewFrame<TbsfrmBench43>,
    NewFrame<TbsfrmBench44>, NewFrame<TbsfrmBench45>, NewFrame<TbsfrmBench46>, NewFrame<TbsfrmBench47>,
    NewFrame<TbsfrmBench48>, NewFrame<TbsfrmBench49>,
};

// Ten columns of six or seven rows, each row split in two; the leaves hold 30 modules, 10 tab
// sheets of two modules each, and nothing.
QString LayoutText(const QStringList& modules)
{
    // Both counters are shared by every call of leaf, so modules are handed out in the order the
    // leaves are written: column by column, row by row, F1 before F2.
    int next = 0, sheets = 0;
    auto leaf = [&]() -> QString {
        // Modules go in groups of five: at 0, 5, 10 and so on the first two share a tab sheet and
        // the next three take a leaf each. Fifty modules therefore fill 10 sheets and 30 single
        // leaves, 40 leaves together. The size test keeps modules[next + 1] inside the list.
        if (sheets < 10 && next + 2 <= modules.size() && next % 5 == 0) {
            ++sheets;
            // For the first two modules this gives
            // TKwTabSheet;{TbsfrmBench00;TbsfrmBench01;_AT:1;} if their names are the plain class
            // names.
            const QString text = QStringLiteral("TKwTabSheet;{") + modules[next] + QLatin1Char(';') + modules[next + 1] +
                                 QStringLiteral(";_AT:1;}");
            next += 2;
            return text;
        }
        // Once the modules are used up, the remaining leaves are written as NULL; and the layout
        // keeps its full number of regions.
        return next < modules.size() ? modules[next++] + QLatin1Char(';') : QStringLiteral("NULL;");
    };
    // The root's header: the size list after H and the digit strings after T, Q and L have one
    // entry for each of the ten regions that R announces, and the regions themselves follow the @
    // sign.
    QString text = QStringLiteral("A:3;H:") + QStringList(10, QStringLiteral("150")).join(QLatin1Char(',')) +
                   QStringLiteral(";M:0;R:10;C:1;T:0000000000;Q:0000000000;L:0000000000@");
    for (int c = 0; c < 10; ++c) {
        // Three columns of seven rows and seven of six make 63 rows, and 126 leaves after the
        // split. With the ten columns that is 199 regions below the root, or 200 with the root
        // itself.
        const int rows = c < 3 ? 7 : 6;
        // Each arg call belongs to the literal right before it, so %1 is the column's number in
        // the first literal and the row count in the second. The string of zeros replaces all
        // three %2 marks, 0000000 for a column of seven.
        text += QStringLiteral("F%1=A:1;H:").arg(c + 1) + QStringList(rows, QStringLiteral("150")).join(QLatin1Char(',')) +
                QStringLiteral(";M:0;R:%1;C:1;T:%2;Q:%2;L:%2@").arg(rows).arg(QString(rows, QLatin1Char('0')));
        for (int r = 0; r < rows; ++r) {
            // The two leaves are added in two statements because C++ does not fix the order in
            // which the operands of one + expression are evaluated; joined in one, F2 could take
            // its module before F1.
            text += QStringLiteral("F%1=A:1;H:60;M:0;R:2;C:0;Q:0;L:0;T:00@F1=").arg(r + 1) + leaf();
            text += QStringLiteral("F2=") + leaf();
        }
    }
    return text;
}

// The form with fifty modules registered that the two layout benches start from. The names are
// collected in the order of kFrameMakers, and LayoutText hands them out in that order.
struct SplitBench {
    SplitBench() : form(std::make_unique<TfrmBaseSplitForm>())
    {
        form->resize(1600, 1200);
        for (int i = 0; i < 50; ++i) {
            auto* host = new TfrmBaseForm;
            TBaseFrame* frame = kFrameMakers[i](host->Client());
            // One name serves three places: the host, the form's module list and, through names,
            // the layout text. They have to agree for the text to find its module.
            const QString name = ShortClassName(frame);
            host->ModuleClassName = name;
            form->ModuleList()->Add(frame, host, name);
            names << name;
        }
        form->show();
        // The events that showing the form posts are handled here, before a bench starts its
        // clock, so that they don't fall into the first pass.
        QApplication::processEvents();
    }
    std::unique_ptr<TfrmBaseSplitForm> form;
    QStringList names;
};

QString ModuleText(const SplitBench& b)
{
    return LayoutText(b.names);
}

// The layout is loaded once, outside the loop, so a pass covers only turning the docked regions
// back into text.
void WriteLayout(benchmark::State& state)
{
    SplitBench b;
    b.form->LoadLayoutText(ModuleText(b));
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = b.form->LayoutToText(b.form->plRootArea);
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    // findChildren searches all levels below the root area but does not count the root area
    // itself.
    state.counters["regions"] = double(b.form->plRootArea->findChildren<TSplitPanel*>().size());
    state.counters["chars"] = double(size);
}
BENCHMARK(WriteLayout)->Unit(benchmark::kMillisecond);

// A pass covers the whole way from text to pixels: reading the text, handling the events it posts,
// and painting. From the second pass on, the load also has to replace the layout the pass before
// it left.
void ReadDockAndPaint(benchmark::State& state)
{
    SplitBench b;
    const QString text = ModuleText(b);
    for (auto _ : state) {
        b.form->LoadLayoutText(text);
        QApplication::processEvents();
        // grab paints the form and its children into a pixmap at once, so the painting is inside
        // the measured time and does not wait for a paint event.
        benchmark::DoNotOptimize(b.form->grab());
    }
    state.counters["regions"] = double(b.form->plRootArea->findChildren<TSplitPanel*>().size());
}
BENCHMARK(ReadDockAndPaint)->Unit(benchmark::kMillisecond);

// A pass is 10,000 fires, so 1 ms in the report stands for 100 ns a fire. The arguments are built
// once, before the loop, and their construction is not measured.
void FireToFiftyHandlers(benchmark::State& state)
{
    // Locals are destroyed in reverse order, so chooser goes first and takes itself off its
    // parent's list of children. Declared the other way round, host would try to delete an object
    // that lives on the stack.
    QWidget host;
    TBaseFrame chooser(&host);
    std::vector<std::unique_ptr<TbsfrmBenchModule>> handlers;
    for (int i = 0; i < 50; ++i) {
        // The vector owns the frames and the event gets plain pointers. When the vector grows it
        // moves the unique_ptrs and not the frames, so the registered pointers stay good.
        handlers.push_back(std::make_unique<TbsfrmBenchModule>());
        chooser.RegisterEvent(handlers.back().get(), QStringLiteral("GetInterCodeCombi"));
    }
    const QVariantList args = {QStringLiteral("600000"), 1};
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(chooser.FireEvent(QStringLiteral("GetInterCodeCombi"), args));
}
BENCHMARK(FireToFiftyHandlers)->Unit(benchmark::kMillisecond);

// Two button states holding the same sixty names in opposite orders are applied in turn, so each
// pass has to reorder the bar; the same state applied again might find nothing to change.
void ApplySixtyButtonState(benchmark::State& state)
{
    QWidget host;
    host.resize(1600, 60);
    auto* bar = new TToolBar(&host);
    QStringList forward, backward;
    for (int i = 0; i < 60; ++i) {
        auto* b = new TToolButton;
        // The state texts name the buttons by these object names, btn0 to btn59.
        b->setObjectName(QStringLiteral("btn%1").arg(i));
        b->SetCaption(QStringLiteral("按钮%1").arg(i));
        bar->InsertButton(b, 10000);
        forward << b->objectName();
        backward.prepend(b->objectName());
    }
    // Declared after host, the style is destroyed before the bar it is bound to, which host
    // deletes as its child.
    TToolbarStyle style;
    style.BindToolBar(bar, false);
    host.show();
    // The text reads LBL:1;IMG:0;{btn0;btn1; and so on up to btn59;} with a semicolon after the
    // last name too.
    const QString one = QStringLiteral("LBL:1;IMG:0;{") + forward.join(QLatin1Char(';')) + QStringLiteral(";}");
    const QString other = QStringLiteral("LBL:1;IMG:0;{") + backward.join(QLatin1Char(';')) + QStringLiteral(";}");
    bool flip = false;
    for (auto _ : state) {
        // The buttons were inserted in forward order, so the first pass applies the reversed state
        // and the second brings the forward one back.
        style.SetButtonState(flip ? one : other);
        flip = !flip;
    }
}
BENCHMARK(ApplySixtyButtonState)->Unit(benchmark::kMillisecond);

}  // namespace

// The application object has to exist before the first widget, and the benches create theirs while
// RunBenchmarks runs.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return bench_support::RunBenchmarks(argc, argv);
}

#include "bench_splitform.moc"
