// The maintenance lists' record and condition dialogs at desk scale, against an in-process back
// office as operator 1: a record dialog of 60 controls over three tables shown in modify mode,
// its record read again (goal under 30 ms); the operation's statements built (under 2 ms); a
// notice's approval written as one block (under 20 ms); 60 conditions collected and applied
// (under 2 ms); 200 favourites loaded in two statements (under 20 ms).
#include "bank/frame/mgntconfig.h"
#include "bank/frame/mgntoptex.h"
#include "bank/frame/mgntqryex.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>

#include <memory>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;
constexpr int kColumns = 20;  // per table, the key among them

// Three tables of 20 columns keyed by l_id, their aliases told apart by the table's letter.
bank::TSQLParams ThreeTables()
{
    bank::TSQLParams tables;
    for (const char* letter : {"a", "b", "c"}) {
        bank::TSQLParam t;
        t.TableName = QStringLiteral("tbench%1").arg(QLatin1String(letter));
        t.AllFields.push_back({QStringLiteral("l_id"), QStringLiteral("L_ID"), false});
        for (int i = 1; i < kColumns; ++i)
            t.AllFields.push_back({QStringLiteral("vc_c%1").arg(i),
                                   QStringLiteral("%1_C%2").arg(QString::fromLatin1(letter).toUpper()).arg(i), true});
        t.KeyFields = {t.AllFields.front()};
        t.UpdateFields.assign(t.AllFields.begin() + 1, t.AllFields.end());
        tables.push_back(t);
    }
    return tables;
}

QString ListSql()
{
    QStringList fields{QStringLiteral("a.l_id L_ID")};
    for (const char* letter : {"a", "b", "c"})
        for (int i = 1; i < kColumns; ++i)
            fields << QStringLiteral("%1.vc_c%2 %3_C%2")
                          .arg(QLatin1String(letter))
                          .arg(i)
                          .arg(QString::fromLatin1(letter).toUpper());
    return QStringLiteral("select ") + fields.join(QLatin1Char(',')) +
           QStringLiteral(" from tbencha a, tbenchb b, tbenchc c where a.l_id = b.l_id and b.l_id = c.l_id");
}

// One edit per column: the key once, 19 columns of each table.
class TBenchDlg : public bank::TfrmBaseMgntOptTemplateEx {
public:
    TBenchDlg()
    {
        auto* form = new QFormLayout(pnlCtl);
        for (const bank::TSQLParam& t : ThreeTables())
            for (const bank::TSQLField& f : t.AllFields) {
                if (f.Alias == u"L_ID" && t.TableName != u"tbencha")
                    continue;
                auto* e = new TKwEdit(pnlCtl);
                e->setObjectName(QStringLiteral("edt") + f.Alias);
                SetHelpKeyword(e, f.Alias);
                form->addRow(f.Alias, e);
            }
    }
};

class TBenchQry : public bank::TfrmBaseMgntQryTemplateEx {
public:
    TBenchQry()
    {
        auto* form = new QFormLayout(pnlCtl);
        for (int i = 0; i < 60; ++i) {
            auto* e = new TKwEdit(pnlCtl);
            e->setObjectName(QStringLiteral("edt%1").arg(i));
            SetHelpKeyword(e,
                           QStringLiteral("vc_c%1|%2|1").arg(i).arg(i % 2 ? QStringLiteral("LIKE") : QStringLiteral("=")));
            e->setText(QStringLiteral("v%1").arg(i));
            form->addRow(e);
        }
    }
};

void EditDialogShownToModify(benchmark::State& state)
{
    TKwDataSet list;
    list.SetSyncReq(true);
    list.SetSQLText(ListSql());
    list.Open();
    for (auto _ : state) {
        TBenchDlg d;
        d.FParams.Mode = 2;
        d.FParams.Caption = QStringLiteral("记录");
        d.FParams.DataSet = &list;
        d.FTableParams = ThreeTables();
        d.show();
        benchmark::DoNotOptimize(d.FValuesAtShow);
        state.PauseTiming();
        d.hide();
        state.ResumeTiming();
    }
    state.counters["controls"] = 60;
}
BENCHMARK(EditDialogShownToModify)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void OperationStatementsBuilt(benchmark::State& state)
{
    TKwDataSet list;
    list.SetSyncReq(true);
    list.SetSQLText(ListSql());
    list.Open();
    TBenchDlg d;
    d.FParams.Mode = 1;
    d.FParams.Caption = QStringLiteral("记录");
    d.FParams.DataSet = &list;
    d.FTableParams = ThreeTables();
    d.show();
    for (auto _ : state) {
        d.BuildOperationSqls();
        benchmark::DoNotOptimize(d.FOptSqls.DirectInsert);
    }
    state.counters["insert_chars"] = double(d.FOptSqls.DirectInsert.size());
}
BENCHMARK(OperationStatementsBuilt)->Unit(benchmark::kMicrosecond);

// Each pass approves the next notice chenjie asked for.
void NoticeApprovedInOneBlock(benchmark::State& state)
{
    TKwDataSet requests;
    requests.SetSyncReq(true);
    requests.SetSQLText(QStringLiteral(
        "select b.l_input_no, a.l_serial_no, a.vc_title, a.l_begin_date, a.c_status, b.c_input_flag, b.c_check_flag, "
        "b.l_input_operator from tchecksysnotice a, tcheck b where a.l_input_no = b.l_input_no and "
        "b.c_check_flag = '1' and b.l_input_no > 800000 order by b.l_input_no"));
    bank::TSQLParam t;
    t.TableName = QStringLiteral("tsysnotice");
    for (const char* c : {"l_serial_no", "vc_title", "l_begin_date", "c_status"})
        t.AllFields.push_back({QString::fromLatin1(c), QString::fromLatin1(c).toUpper(), *c != 'l'});
    t.KeyFields = {t.AllFields.front()};
    t.UpdateFields = {t.AllFields[1], t.AllFields[2], t.AllFields[3]};
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        requests.Close();
        requests.Open();
        auto d = std::make_unique<bank::TfrmBaseMgntOptTemplateEx>();
        auto* form = new QFormLayout(d->pnlCtl);
        for (const bank::TSQLField& f : t.AllFields) {
            auto* e = new TKwEdit(d->pnlCtl);
            e->setObjectName(QStringLiteral("edt") + f.Alias);
            SetHelpKeyword(e, f.Alias);
            form->addRow(e);
        }
        d->FParams.Mode = 5;
        d->FParams.Caption = QStringLiteral("公告");
        d->FParams.DataSet = &requests;
        d->FTableParams = {t};
        d->FCheckEnabled = true;
        d->show();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        d->btnCheck->click();
        ms += double(timer.nsecsElapsed()) / 1e6;
        if (d->result() != QDialog::Accepted)
            state.SkipWithError("the approval failed");
    }
    state.counters["approve_ms"] = ms / double(state.iterations());
}
BENCHMARK(NoticeApprovedInOneBlock)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void SixtyConditionsCollectedAndApplied(benchmark::State& state)
{
    TBenchQry q;
    q.FConfigKey = QStringLiteral("fmBench");
    for (auto _ : state) {
        const QString text = q.CollectConditions(q.pnlCtl);
        q.ApplyConditions(q.pnlCtl, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(SixtyConditionsCollectedAndApplied)->Unit(benchmark::kMicrosecond);

void TwoHundredFavouritesLoaded(benchmark::State& state)
{
    QStringList list;
    for (auto _ : state) {
        list.clear();
        bank::LoadFavouriteConfigs(QStringLiteral("fmBench"), QStringLiteral("1"), &list);
    }
    state.counters["favourites"] = list.size();
}
BENCHMARK(TwoHundredFavouritesLoaded)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // Nobody holds the notices' menu as shipped (no window of this build keeps notices); the
    // frame measured here is the one its holder would use.
    bo.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) "
                           "values (1, '9010', '12')"));
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    testing_support::host::State().sqlRunner = [](const QString& sql) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        return q.ExecSQL();
    };
    QString ddl;
    for (const char* letter : {"a", "b", "c"}) {
        QStringList columns{QStringLiteral("l_id integer primary key")}, values{QStringLiteral("i")};
        for (int i = 1; i < kColumns; ++i) {
            columns << QStringLiteral("vc_c%1 varchar2(32)").arg(i);
            values << QStringLiteral("'v%1_' || i").arg(i);
        }
        ddl += QStringLiteral("create table tbench%1 (%2);"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) "
                              "insert into tbench%1 select %3 from n;")
                   .arg(QLatin1String(letter), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    }
    // Notices chenjie asked for, for the approvals; 200 favourites of three items each.
    ddl +=
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
            "insert into tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, c_check_flag) "
            "select 800000 + i, %1, 90000, 5, '1', '1' from n;"
            "insert into tchecksysnotice (l_input_no, l_serial_no, vc_title, l_begin_date, c_status) "
            "select l_input_no, l_input_no - 790000, '待复核' || l_input_no, l_input_date, '1' from tcheck "
            "where l_input_no > 800000;"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
            "insert into ttemplatequeryconfig (l_config_id, vc_config_name, vc_config_key1, vc_config_key2, c_config_type, "
            "c_default, l_operator_no) select 700000 + i, '条件' || i, 'fmBench', '1', '2', '2', 1 from n;"
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < 2) "
            "insert into ttemplatefieldinfo (l_config_id, l_index, vc_field_name, vc_config_logic, vc_config_value) "
            "select c.l_config_id, n.i, 'vc_c' || n.i, '=', '''x''' from ttemplatequeryconfig c, n "
            "where c.vc_config_key1 = 'fmBench';")
            .arg(GetBusinessDateStr());
    bo.exec(ddl);
    return bench_support::RunBenchmarks(argc, argv);
}
