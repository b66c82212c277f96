// The benches' shared run: what a run writes is put back for the next one, the back office
// serving on as before, and a box nobody answers is closed and held against the benchmark
// instead of holding the program.

#include "testing/bench/benchsupport.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

namespace {

TEST(BenchRuns, WhatARunWroteIsPutBackAndTheStatementsStillRead)
{
    testing_support::BackOfficeFixture bo;
    Database& db = bo.office().database();
    const QString countStocks = QStringLiteral("select count(*) from tstockinfo");
    const auto count = [&](const QString& sql) {
        Statement st = db.prepareCached(sql);
        return st.step() ? int(st.integer(0)) : -1;
    };
    const int stocks = count(countStocks);
    const int operators = count(QStringLiteral("select count(*) from toperator"));
    ASSERT_GT(stocks, 0);
    bench_support::FailuresOutsideState().clear();
    {
        bench_support::SameRowsEveryRun keep(db);
        db.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, "
                               "c_operator_type, c_operator_status) values (990, 'bench', '压测员', 1, '1', '1')"));
        db.exec(QStringLiteral("delete from tstockinfo"));
        ASSERT_EQ(count(countStocks), 0);
    }
    // The cached statement, compiled over the run's rows, reads the rows put back.
    EXPECT_EQ(count(countStocks), stocks);
    EXPECT_EQ(count(QStringLiteral("select count(*) from toperator")), operators);
    EXPECT_TRUE(bench_support::FailuresOutsideState().empty());
}

TEST(BenchRuns, ABoxNobodyAnswersIsClosedAndFailsTheBenchmark)
{
    bench_support::FailuresOutsideState().clear();
    bench_support::CloseBoxesLeftToNobody<QApplication>(qApp);
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("下达失败，100条下达失败"));
    box.exec();  // returns once the watch has closed it
    ASSERT_EQ(bench_support::FailuresOutsideState().size(), 1u);
    EXPECT_NE(bench_support::FailuresOutsideState().front().find("下达失败，100条下达失败"), std::string::npos)
        << bench_support::FailuresOutsideState().front();
    bench_support::FailuresOutsideState().clear();
}

}  // namespace
