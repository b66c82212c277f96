// A rule editor's save at scale, against an in-process back office as the risk officer: a
// rule of 5,000 parameter rows and 200 relations; its parameter statements and their review
// copies built, and its review block sent through the gate beside SQLite running the same
// inserts in one transaction.
//   ./bench_riskrule --benchmark_filter=Review
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "risk/rules/frmriskbase.h"
#include "risk/rules/riskscope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>

namespace {

// kParams sets both how many rows SaveRuleParams writes and how many copies ReviewSave5000x200
// expects to find after a save, so changing it keeps the two in step.
constexpr int kParams = 5000, kRelations = 200;
constexpr int kFirstPartner = 700000;

// Points at the fixture on main's stack and owns nothing. main sets it before the benchmarks run,
// and they dereference it without a null check.
testing_support::BackOfficeFixture* g_bo = nullptr;

// A type "A" editor whose rule holds kParams securities.
class TBenchEditor : public risk::TfrmRiskBase {
public:
    // The base class collects first, so the constants below win over whatever it put in the same
    // fields. They stand in for controls this editor does not have. The level, the effect range,
    // the compare direction and the summary still come from the form, so FormCreate has to have
    // run before this is called.
    void CollectValues() override
    {
        TfrmRiskBase::CollectValues();
        risk::TRuleValues& v = RuleValues;
        v.c_risk_type = QStringLiteral("A");
        v.c_subtype = QStringLiteral("1");
        v.vc_fund_ids = QStringLiteral("-1");
        v.c_layer = QStringLiteral("1");
        v.c_valve_type = QStringLiteral("1");
        v.c_control_type = QStringLiteral("1");
        v.l_level = QString::number(tbPriority->value());
        GetEffectRange(v.vc_effect_range);
        v.c_compare_direction = cboCompDir->GetValue();
        v.en_valve1 = QStringLiteral("1000");
        v.c_valve1_operation = QStringLiteral("1");
        v.c_switch = QStringLiteral("1");
        v.l_modify_operator = QStringLiteral("4");
        v.vc_summary = edtSummary->text();
        v.c_message_hint = QStringLiteral("2");
        v.l_company_no = QStringLiteral("1");
    }
    void SaveRule(QString& Out) override { Out = FormatRuleInsert(); }
    // Builds the block in memory and runs nothing. Out is cleared first, so a caller may pass a
    // used string. The values run from 600000SS to 604999SS, which keeps the rows distinct. The
    // loop appends the whole of row on each turn, so it counts on FormatParamInsert replacing
    // row's content, not adding to it.
    void SaveRuleParams(QString& Out) override
    {
        Out.clear();
        QString row;
        for (int i = 0; i < kParams; ++i) {
            risk::FormatParamInsert(RuleValues.l_serial_no, QStringLiteral("B"), QString::number(600000 + i) + "SS",
                                    QStringLiteral("0"), QString(), row);
            Out += row;
        }
    }
};

// A new rule of the demo type with its 200 exclusion partners, saved for review.
std::unique_ptr<TBenchEditor> ReviewEditor()
{
    auto e = std::make_unique<TBenchEditor>();
    e->FormCreate();
    e->RiskDefine.c_risk_type = QStringLiteral("A");
    e->RiskDefine.c_union = QStringLiteral("1");
    e->FNeedCheck = true;
    e->InitRule({}, true, false, QStringLiteral("0"), false, false);
    // The controls are filled after InitRule, so whatever it leaves in them gives way to these
    // values. The compare direction in particular is read back by CollectValues through
    // cboCompDir.
    e->edtSummary->setText(QStringLiteral("大规则"));
    e->chbRangeT->setChecked(true);
    e->cboCompDir->setCurrentIndex(0);
    // One arg call fills both %1 marks, so the first entry reads 700000|伙伴700000 and the last one
    // carries 700199: number, bar, name.
    for (int i = 0; i < kRelations; ++i)
        e->ListBoxRelation->addItem(QStringLiteral("%1|伙伴%1").arg(kFirstPartner + i));
    return e;
}

// Times the string work alone: no form is created and no statement is sent. The rule number and
// the request number are therefore set by hand, as the builders need them. One timer is restarted
// between the two phases, so params_ms and copies_ms do not overlap.
void ParamsWithCheckCopies(benchmark::State& state)
{
    TBenchEditor e;
    e.RuleValues.l_serial_no = QStringLiteral("900001");
    e.FInputNo = QStringLiteral("123456");
    qsizetype bytes = 0;
    double paramsMs = 0, copiesMs = 0;
    for (auto _ : state) {
        QString params, copy;
        QElapsedTimer t;
        t.start();
        e.SaveRuleParams(params);
        paramsMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        e.ToCheckSql(params, QStringLiteral("TRISKCONTROLPARAM"), copy, QStringLiteral("TCHECKRISKCONTROLPARAM"));
        copiesMs += double(t.nsecsElapsed()) / 1e6;
        // QString::size counts UTF-16 units and not bytes, which is why the counter is called
        // copy_chars.
        bytes = copy.size();
        benchmark::DoNotOptimize(copy);
    }
    const double it = double(state.iterations());
    state.counters["copy_chars"] = double(bytes);
    state.counters["params_ms"] = paramsMs / it;
    state.counters["copies_ms"] = copiesMs / it;
}
BENCHMARK(ParamsWithCheckCopies)->Unit(benchmark::kMillisecond);

// The statements of a review block's inserts under another request number, one per entry.
QStringList ReviewInserts(TBenchEditor& e, const QString& InputNo)
{
    // The builders take the request number from the editor's own FInputNo, so it is swapped for
    // the length of this function and put back at the end. Without the restore, the caller would
    // later clear the wrong request. CollectValues is not called here: the statements are
    // formatted from the values the editor holds after its last save.
    const QString saved = e.FInputNo;
    e.FInputNo = InputNo;
    QString check, rule, params, relations, text;
    e.BuildCheckSql(check);
    e.SaveRule(rule);
    e.SaveRuleParams(params);
    e.BuildRelationSql(relations);
    QString copy;
    // copy is reused for the three tables, so its content is added to text before the next call.
    e.ToCheckSql(rule, QStringLiteral("TRiskControl"), copy, QStringLiteral("TCheckRiskControl"));
    text += copy;
    e.ToCheckSql(params, QStringLiteral("TRISKCONTROLPARAM"), copy, QStringLiteral("TCHECKRISKCONTROLPARAM"));
    text += copy;
    e.ToCheckSql(relations, QStringLiteral("TRiskRelation"), copy, QStringLiteral("TCheckRiskRelation"));
    text += copy;
    e.FInputNo = saved;
    // The request's own block goes in first and as a single entry, since it is not split. The
    // copies are cut at the statement end, and SkipEmptyParts drops the empty piece after the last
    // one. A value that itself held a semicolon and a line break would be cut in two.
    QStringList out{check};
    for (const QString& s : text.split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts))
        out << s;
    return out;
}

void DeleteRequest(Database& db, const QString& InputNo)
{
    // These are the four tables a review block fills, all keyed by the request number. Clearing
    // them after each iteration keeps the tables from growing from one pass to the next.
    for (const char* table : {"tcheck", "tcheckriskcontrol", "tcheckriskcontrolparam", "tcheckriskrelation"})
        db.exec(QStringLiteral("delete from %1 where l_input_no = %2").arg(QLatin1String(table), InputNo));
}

// The OK of a new rule saved for review: its numbers asked, its block built and run by the
// gate in one transaction; then the same inserts straight into SQLite in one transaction.
void ReviewSave5000x200(benchmark::State& state)
{
    // One editor serves the whole run, so its creation is not part of save_ms.
    auto e = ReviewEditor();
    Database& db = g_bo->office().database();
    double saveMs = 0, sqliteMs = 0;
    int statements = 0, failures = 0, sqliteInput = 990000000;
    for (auto _ : state) {
        // Clears the mrOk of the previous pass. Otherwise a save that stopped early would be taken
        // for a success on the old result.
        e->setResult(0);
        QElapsedTimer t;
        t.start();
        e->btnOkClick();
        saveMs += double(t.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        // A save counts when its request holds every parameter copy.
        if (e->result() != mrOk ||
            db.scalar(QStringLiteral("select count(*) from tcheckriskcontrolparam where l_input_no = ") + e->FInputNo)
                    .toInt() != kParams)
            ++failures;
        // Incremented before use, so the direct inserts begin at request 990000001 and take a new
        // number on each pass.
        const QString input = QString::number(++sqliteInput);
        const QStringList inserts = ReviewInserts(*e, input);
        statements = int(inserts.size());
        // Rewriting to SQLite's dialect happens before the timer restarts, so sqlite_ms holds the
        // inserts and the commit and no string work.
        QStringList rewritten;
        for (const QString& s : inserts)
            rewritten << gate::RewriteDialectSql(s);
        t.restart();
        {
            Transaction tx(db);
            for (const QString& s : rewritten)
                db.exec(s);
            tx.commit();
        }
        sqliteMs += double(t.nsecsElapsed()) / 1e6;
        DeleteRequest(db, input);
        DeleteRequest(db, e->FInputNo);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["statements"] = statements;
    state.counters["failures"] = failures;
    state.counters["save_ms"] = saveMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    // A ratio of the two sums, so long passes weigh more: saves of 100 and 300 ms against 50 and
    // 50 ms give 4.
    state.counters["save_to_sqlite"] = saveMs / sqliteMs;
}
BENCHMARK(ReviewSave5000x200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // A failed login ends the program with 1 before a benchmark can run and report figures for
    // refused calls.
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights"));
    return bench_support::RunJoined(argc, argv);
}
