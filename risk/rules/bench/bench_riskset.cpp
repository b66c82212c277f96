// The risk-set window at scale, against an in-process back office as the risk officer: 10,000
// rules listed through the gate with their texts and layer names, beside SQLite stepping the
// same select plus the cache look-ups; a screen of the grid with its icons beside a skinned table
// of the same display texts and icons (its rows, columns and sizes); 500 waiting changes passed
// one by one on loopback.
//   ./bench_riskset --benchmark_filter=List
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/common/refnames.h"
#include "risk/dimensions/riskhelpers.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "risk/dimensions/riskgrid.h"
#include "risk/rules/frmrisksetnew.h"
#include "risk/rules/risksetmodels.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPainter>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Rules are numbered 100000 to 109999. kPasses must not exceed kRules, because change i is a
// change to rule kFirstRule + i.
constexpr int kRules = 10000, kPasses = 500, kFirstRule = 100000, kFirstChange = 700000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Runs a statement straight on the back office's database, past the gate. It needs g_bo, so main
// may call it only once the fixture is set.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Shows the window and pumps events until its query is open and tmrrisk has stopped, since timers
// fire only while events are processed. After 60 seconds it gives up and returns the window as it
// stands, so the caller gets no sign of a timeout.
std::unique_ptr<risk::TfrmRiskSetNew> Window()
{
    auto w = std::make_unique<risk::TfrmRiskSetNew>(nullptr, QString());
    w->resize(1400, 900);
    w->show();
    QElapsedTimer t;
    t.start();
    while ((!w->QryRiskData->Active() || w->tmrrisk->isActive()) && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return w;
}

// The cache look-ups the list's texts need, each distinct value once: the dictionary codes of
// the coded columns (an effect range by its letters), the operators, and the names of each
// layer's accounts, units or groups.
class TTextLookups {
public:
    // Resolves column names to indexes once, so that Row can go by position. A coded column the
    // select lacks is simply left out. The layer, account and layer id columns are different: Row
    // uses their indexes unchecked, so St has to contain all three.
    explicit TTextLookups(const Statement& St)
    {
        // The number beside a column is the dictionary its codes are looked up in, and 0 sends the
        // value to the operator names instead. The three valve operations share one dictionary but
        // get an entry each, and so a Seen set each.
        const std::pair<const char*, int> coded[] = {
            {"c_valve_type", 11004},       {"vc_effect_range", 11005},    {"c_compare_direction", 11009},
            {"c_valve1_operation", 11006}, {"c_valve2_operation", 11006}, {"c_valve3_operation", 11006},
            {"c_input_flag", 10054},       {"c_check_flag", 10055},       {"l_modify_operator", 0},
        };
        for (int c = 0; c < St.columnCount(); ++c) {
            const QString name = St.columnName(c).toLower();
            for (const auto& [field, dictionary] : coded)
                if (name == QLatin1String(field))
                    coded_.push_back({c, dictionary, {}});
            if (name == QLatin1String("c_layer"))
                layer_ = c;
            if (name == QLatin1String("vc_fund_ids"))
                funds_ = c;
            if (name == QLatin1String("vc_layer_ids"))
                ids_ = c;
        }
    }
    // Texts must be in the column order of the statement given to the constructor, because the
    // stored indexes are applied to it directly.
    void Row(const std::vector<QString>& Texts)
    {
        for (TCoded& c : coded_) {
            const QString& v = Texts[size_t(c.Column)];
            // An empty code has no name to find. Seen belongs to one column, so a code that occurs
            // in two columns is looked up once for each.
            if (v.isEmpty() || c.Seen.contains(v))
                continue;
            c.Seen.insert(v);
            if (c.Dictionary == 0)
                benchmark::DoNotOptimize(OperatorName(v, TNameFallback::Code));
            else if (c.Dictionary == 11005)
                for (const QChar letter : v)
                    benchmark::DoNotOptimize(DictionaryName(c.Dictionary, QString(letter), TNameFallback::Code));
            else
                benchmark::DoNotOptimize(DictionaryName(c.Dictionary, v, TNameFallback::Code));
        }
        const QString& layer = Texts[size_t(layer_)];
        // The separator keeps the three parts apart. Joined without it, layer 1 with accounts 21
        // and no ids would give the same key as layer 1 with account 2 and id 1, namely 121, and
        // the second set would be skipped. The rules main seeds make just three different sets, so
        // for nearly all of them Row ends at the check below.
        const QString set = layer + QChar(1) + Texts[size_t(funds_)] + QChar(1) + Texts[size_t(ids_)];
        if (layers_.contains(set))
            return;
        layers_.insert(set);
        // Account names are looked up whatever the layer is. SkipEmptyParts turns an empty list
        // into no look-up, where a plain split would give one empty entry and a look-up of account
        // 0.
        for (const QString& id : Texts[size_t(funds_)].split(QLatin1Char(','), Qt::SkipEmptyParts))
            benchmark::DoNotOptimize(FundName(id.toInt()));
        for (const QString& id : Texts[size_t(ids_)].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Ids mean units in layer 2 and groups in other layers. With no group interface at
            // hand the group names are left out and the row still counts.
            if (layer == QLatin1String("2")) {
                benchmark::DoNotOptimize(AssetName(id.toInt()));
            } else if (groups_.get()) {
                QString name;
                groups_->GetGroupName(id.toInt(), name);
                benchmark::DoNotOptimize(name);
            }
        }
    }

private:
    // A coded column together with the values already looked up in it.
    struct TCoded {
        int Column;
        int Dictionary;  // 0: an operator
        QSet<QString> Seen;
    };
    std::vector<TCoded> coded_;
    int layer_ = -1, funds_ = -1, ids_ = -1;
    QSet<QString> layers_;
    TMemStoreRef<IAccountgroup> groups_{"Accountgroup"};
};

// Every cell's text, the way a grid asks for it.
void ReadAllTexts(const QAbstractItemModel* m)
{
    // Both the window's model and the bare one are read through this loop, so the cost of walking
    // the cells is in both figures and the difference is the work of the models. data() with no
    // role asks for the display text.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            benchmark::DoNotOptimize(m->index(r, c).data());
}

// The figures are medians of the iterations and a ratio the median of the iterations' own: on
// a loaded machine a figure and its floor taken side by side see the same load.
double Median(std::vector<double> Values)
{
    // Values is a copy, so sorting leaves the caller's order alone, and List10000 can still read
    // back() of its lists. With an even count the upper of the two middle values is taken: 1, 2,
    // 3, 4 gives 3. An empty list gives 0.
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

// Each iteration times the window's refresh and texts first, then three floors: the texts through
// a bare model, the select stepped alone, and the select stepped with the look-ups. The floors run
// with the benchmark's clock paused and are measured by their own timers.
void List10000(benchmark::State& state)
{
    auto w = Window();
    std::vector<double> openMs, textsMs, plainMs, listMs, stepMs, sqliteMs, ratios;
    int rows = 0;
    for (auto _ : state) {
        // This timer runs on through the refresh and the texts, so list_ms covers both, while
        // open_ms is its reading halfway.
        QElapsedTimer t;
        t.start();
        w->actRefreshExecute();
        openMs.push_back(double(t.nsecsElapsed()) / 1e6);
        QElapsedTimer texts;
        texts.start();
        ReadAllTexts(w->dsRiskData);
        textsMs.push_back(double(texts.nsecsElapsed()) / 1e6);
        listMs.push_back(double(t.nsecsElapsed()) / 1e6);
        // The floor of the texts: the stored values read through a bare model.
        state.PauseTiming();
        texts.restart();
        {
            // Reads the dataset the window has open, so no second query is run. The inner scope
            // ends the model before its time is read, so its construction and destruction are
            // counted too.
            TKwDataSetModel plain(w->QryRiskData);
            ReadAllTexts(&plain);
        }
        plainMs.push_back(double(texts.nsecsElapsed()) / 1e6);
        rows = w->QryRiskData->RecordCount();

        Database& db = g_bo->office().database();
        // The text is taken from the window's own query, so the floor follows a change to the
        // list's select without an edit here.
        const QString sql = gate::RewriteDialectSql(w->QryRiskData->SQL().join(QLatin1Char('\n')));
        // The plain stepping comes first and fills stepMs, the second turn adds the look-ups and
        // fills sqliteMs. Both turns prepare the statement afresh.
        for (const bool lookups : {false, true}) {
            t.restart();
            // The lock is declared before the statement, so the statement is destroyed while the
            // lock is still held.
            auto lock = db.lock();
            Statement st = db.prepare(sql);
            // The look-ups need the prepared statement's column names, so they are created here,
            // inside the timed part, and start with empty Seen sets on each pass.
            std::optional<TTextLookups> cache;
            if (lookups)
                cache.emplace(st);
            // One row buffer is reused for all steps. Its texts are overwritten column by column,
            // so nothing may keep a reference into it beyond the current row.
            std::vector<QString> row(size_t(st.columnCount()));
            int n = 0;
            while (st.step()) {
                for (int c = 0; c < st.columnCount(); ++c)
                    row[size_t(c)] = st.text(c);
                if (cache)
                    cache->Row(row);
                ++n;
            }
            benchmark::DoNotOptimize(n);
            (lookups ? sqliteMs : stepMs).push_back(double(t.nsecsElapsed()) / 1e6);
        }
        // The list is set against the stepping with look-ups, as the list resolves names too. Both
        // operands come from this iteration.
        ratios.push_back(listMs.back() / sqliteMs.back());
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["open_ms"] = Median(openMs);
    state.counters["texts_ms"] = Median(textsMs);
    state.counters["plain_texts_ms"] = Median(plainMs);
    state.counters["list_ms"] = Median(listMs);
    state.counters["step_ms"] = Median(stepMs);
    state.counters["sqlite_ms"] = Median(sqliteMs);
    state.counters["list_to_sqlite"] = Median(ratios);
}
BENCHMARK(List10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(11));

// A bare view over the same screen: the grid's row height, its columns in its order and widths.
void SameScreen(QTableView& bare, const QTableView* grid)
{
    // bare must already have its model, with the grid's columns under the same logical numbers,
    // since widths and hidden columns are copied by logical index.
    bare.resize(grid->size());
    bare.verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    for (int c = 0; c < bare.model()->columnCount(); ++c) {
        bare.setColumnHidden(c, grid->isColumnHidden(c));
        bare.setColumnWidth(c, grid->columnWidth(c));
    }
    // moveSection wants visual positions, so the column is looked up by its logical number just
    // before the move. Going from left to right, the positions before v are already final and the
    // moved column comes from v or further right. A grid order of 2, 0, 1 is reached with the
    // first move, and the other two change nothing.
    for (int v = 0; v < grid->horizontalHeader()->count(); ++v) {
        const int logical = grid->horizontalHeader()->logicalIndex(v);
        bare.horizontalHeader()->moveSection(bare.horizontalHeader()->visualIndex(logical), v);
    }
    bare.show();
}

// The floor's cells: the screen's display texts as every skinned grid draws them, and in the
// icon columns the cell's fill and the same icons in the same places.
class TShownCells : public TSkinGridDelegate {
public:
    // Values is not owned and has to outlive the delegate. It needs the same rows and columns as
    // the painted model, because paint uses the painted index to read it.
    TShownCells(const QStandardItemModel* Values, QObject* Parent) : TSkinGridDelegate(Parent), values_(Values) { }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // GridScreen puts a field name in the header's user role for icon columns only. An empty
        // name therefore means a text cell, which is left to the ordinary skinned painting.
        const QString field = i.model()->headerData(i.column(), Qt::Horizontal, Qt::UserRole).toString();
        if (field.isEmpty()) {
            PaintCell(p, o, i, std::nullopt);
            return;
        }
        // The icons are chosen by the stored value, which the texts model does not hold for these
        // columns.
        const QList<const char*> keys = risk::TRiskSetDelegate::IconKeys(
            field, values_->index(i.row(), i.column()).data().toString());
        // The fill goes down before the icons, or it would cover them.
        p->fillRect(o.rect, SkinGridCellColor(i.row(), o.state & QStyle::State_Selected, QBrush()));
        // An effect range gets three places side by side, other icon columns one. In a cell 90
        // pixels wide the slots are 30 wide and start at 0, 30 and 60. Keys beyond the places are
        // not drawn, and the division drops up to two pixels at the right edge.
        const bool range = field.compare(QLatin1String("vc_effect_range"), Qt::CaseInsensitive) == 0;
        const int places = range ? 3 : 1, slot = o.rect.width() / places;
        for (int k = 0; k < keys.size() && k < places; ++k)
            DrawSkinImageCentered(keys[k], p,
                                  range ? QRect(o.rect.left() + k * slot, o.rect.top(), slot, o.rect.height()) : o.rect);
    }

private:
    const QStandardItemModel* values_;
};

// Paints the same screen twice per iteration, first the window's grid and then the bare table, and
// reports the medians and the ratio.
void GridScreen(benchmark::State& state)
{
    auto w = Window();
    // The floor: a skinned table of the screen's display texts and icons, laid out as the grid.
    const int rows = std::min(w->dsRiskData->rowCount(), 100), columns = w->dsRiskData->columnCount();
    // Two models of one shape: texts for what is shown, values for the stored values behind the
    // icons. At most 100 rows are copied.
    QStandardItemModel texts(rows, columns), values(rows, columns);
    // Names are in lower case because the field names are lowered before the comparison.
    const QSet<QString> iconFields{QStringLiteral("c_valve1_operation"), QStringLiteral("c_valve2_operation"),
                                   QStringLiteral("c_valve3_operation"), QStringLiteral("l_company_no"),
                                   QStringLiteral("c_switch"),           QStringLiteral("vc_effect_range")};
    for (int c = 0; c < columns; ++c) {
        const QString field = w->QryRiskData->Fields(c).FieldName();
        texts.setHeaderData(c, Qt::Horizontal, w->dsRiskData->headerData(c, Qt::Horizontal));
        if (iconFields.contains(field.toLower()))
            texts.setHeaderData(c, Qt::Horizontal, field, Qt::UserRole);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex from = w->dsRiskData->index(r, c);
            if (iconFields.contains(field.toLower())) {
                // An icon cell gets its stored value and no display text, so the remaining roles
                // are skipped for it.
                values.setData(values.index(r, c), w->QryRiskData->ValueAt(r, c).toString());
                continue;
            }
            // Just the roles that affect a text cell's look are copied. An invalid answer is not
            // stored, so the view's own default applies there.
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole)})
                if (const QVariant v = from.data(role); v.isValid())
                    texts.setData(texts.index(r, c), v, role);
        }
    }
    // Declared after both models and so destroyed before them: neither the view nor its delegate
    // is left with a model that is gone.
    QTableView shown;
    shown.setModel(&texts);
    SkinControl(&shown);
    // Set after SkinControl, so this delegate is the one in force whatever the skinning installed.
    // A view does not take ownership of its delegate, hence the parent, which deletes it with the
    // view.
    shown.setItemDelegate(new TShownCells(&values, &shown));
    SameScreen(shown, w->ehGrdData);
    // Lets the events queued by showing and laying out the table run now, so they do not fall into
    // the first timed grab.
    QCoreApplication::processEvents();
    std::vector<double> gridMs, bareMs, toBare;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // grab paints into a pixmap before it returns, so the time read next covers the whole
        // drawing and does not wait for the event loop.
        w->ehGrdData->viewport()->grab();
        gridMs.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        shown.viewport()->grab();
        bareMs.push_back(double(t.nsecsElapsed()) / 1e6);
        toBare.push_back(gridMs.back() / bareMs.back());
    }
    state.counters["grid_ms"] = Median(gridMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["grid_to_bare"] = Median(toBare);
}
BENCHMARK(GridScreen)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// Files 500 changes with the clock paused, then passes them one after the other through the
// window. The set-up goes straight to the database, so the timed part is the decisions alone.
void Passes500(benchmark::State& state)
{
    auto w = Window();
    for (auto _ : state) {
        state.PauseTiming();
        // Changes under numbers no earlier pass of this process filed.
        const int first = kFirstChange + int(bench_support::FreshNumber(0) - 1) * kPasses;
        // Yields i from 0 to 499. FreshNumber 1 gives first = 700000 and 2 gives 700500, so the
        // blocks of 500 numbers meet without overlapping.
        const QString series =
            QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ").arg(kPasses - 1);
        // The series has its own %1 filled already, and this arg call applies to the second
        // literal alone. The input flag 3 written here is the same one handed to
        // ApplyReviewDecision below.
        Db(series + QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) select "
                                   "%1 + i, 1, '3', '1' from n")
                        .arg(first));
        // Copies rule kFirstRule + i under request first + i, with en_valve1 raised by one so that
        // the copy differs from the rule. The insert names no columns, so the select must keep to
        // the order of tcheckriskcontrol. A number with no rule yields no copy.
        Db(series +
           QStringLiteral("insert into tcheckriskcontrol select %1 + i, l_serial_no, c_risk_type, c_subtype, "
                          "vc_fund_ids, c_layer, vc_layer_ids, c_valve_type, c_control_type, c_fund_collect, "
                          "c_stock_collect, l_level, vc_effect_range, c_compare_direction, en_valve1 + 1, en_valve2, "
                          "en_valve3, c_valve1_operation, c_valve2_operation, c_valve3_operation, c_switch, "
                          "l_modify_date, l_modify_time, l_modify_operator, vc_summary, c_risk_grade, "
                          "c_message_hint, vc_remark, l_date, l_begin_date, l_end_date, l_company_no from n, "
                          "triskcontrol where l_serial_no = %2 + i")
               .arg(first)
               .arg(kFirstRule));
        state.ResumeTiming();
        int passed = 0;
        for (int i = 0; i < kPasses; ++i)
            passed += w->ApplyReviewDecision(QString::number(first + i), QString::number(kFirstRule + i), true,
                                             QStringLiteral("3"))
                          ? 1
                          : 0;
        // Checked after all 500 were tried. One refusal marks the run as failed, and the return
        // leaves out the counter.
        if (passed != kPasses) {
            state.SkipWithError("a pass failed");
            return;
        }
    }
    state.counters["passes"] = kPasses;
}
BENCHMARK(Passes500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1));

}  // namespace

// Seeds the rules after the login and before the caches are refreshed. The number i decides a
// rule's shape: i = 0 is type A on accounts 1 and 2 in layer 1, i = 1 is type B on account 2 in
// layer 2 with unit 21, and i = 2 is type C in layer 4 with group 1 and no account. Types repeat
// after 14 rules and layers after 3, and one rule in five has switch 2.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // Rules of the three layers over the demo accounts, units and products, all types.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, "
                      "c_valve_type, c_control_type, vc_effect_range, c_compare_direction, en_valve1, en_valve2, "
                      "c_valve1_operation, c_valve2_operation, c_switch, vc_summary, l_company_no, l_modify_operator, "
                      "l_modify_date, l_modify_time) select %2 + i, substr('ABCDEFGHIJKLMN', 1 + i % 14, 1), '1', "
                      "case i % 3 when 0 then '1,2' when 1 then '2' else '' end, case i % 3 when 0 then '1' when 1 then "
                      "'2' else '4' end, case i % 3 when 0 then '' when 1 then '21' else '1' end, '1' + i % 3, '0', "
                      "'124', '1', 1000 + i, 2000 + i, '1', '2', case i % 5 when 0 then '2' else '1' end, "
                      "'规则' || i, 1, 4, 20260105, 93000 from n")
           .arg(kRules - 1)
           .arg(kFirstRule));
    // The list includes operators, units and groups, because the rule list and TTextLookups take
    // those names from the cache.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,toperator,tasset,"
                                   "taccountgroup,tgroupfundcombi,tsysteminfo"));
    return bench_support::RunJoined(argc, argv);
}
