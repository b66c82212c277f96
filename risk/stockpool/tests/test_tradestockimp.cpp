// The dimension pool import as the dimension forms run it, as admin against the demo desk's
// industry (10001: mutually exclusive siblings, parents holding their children's securities)
// and theme (10002: neither) classes: lines analysed per pool, the report, and the statements
// run in blocks through the query gate with the adjustment log of each block inside it.
#include "risk/stockpool/frmstockpoolimpreport.h"
#include "risk/stockpool/markettransfer.h"
#include "risk/stockpool/tradestockimp.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/workbook.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace risk;

// A line as the dimension forms build it: |code||market|memo|weight.
QString Line(const char* code, const char* market = "1", const char* weight = "0", const char* memo = "")
{
    // The parameters run code, market, weight, memo while the text puts memo before weight, so the
    // arguments are reordered here. Line("600036") gives "|600036||1||0". One arg() call with four
    // strings fills the places in a single pass, so a memo that itself contained "%1" would stay
    // as written. The memo is read as UTF-8 and may hold Chinese text; the other fields are plain
    // Latin-1.
    return QStringLiteral("|%1||%2|%3|%4")
        .arg(QString::fromLatin1(code), QString::fromLatin1(market), QString::fromUtf8(memo), QString::fromLatin1(weight));
}

// Reduces a pool's rows and an analysis to one string each, so a single expectation compares a
// whole result and a mismatch prints all of it.
class DimensionPoolImport : public DimDeskTest {
protected:
    QString Members(int pool)
    {
        // The inner select sorts before group_concat joins, so the expected text does not depend
        // on the order in which the rows were inserted.
        return Text(QStringLiteral("select group_concat(vc_inter_code, ' ') from (select vc_inter_code from ttradestock "
                                   "where l_serial_id = %1 order by vc_inter_code)")
                        .arg(pool));
    }
    // The analysed pools as text: serial, then +additions -deletions ~updates !refusals.
    static QString Analysis(const TTradeStockImp& imp)
    {
        // Changes are grouped by kind, not by line order: additions, deletions, updates, then
        // refusals. An expected string therefore shows line order only within one kind.
        QStringList out;
        for (const auto& p : imp.Pools()) {
            QStringList parts{p->SerialId};
            for (const auto& a : p->Additions)
                parts << QStringLiteral("+") + a.InterCode;
            for (const auto& d : p->Deletions) {
                // Sorted on a copy, so the expectations do not depend on the order in which
                // holders were found. They are printed from two upwards: "-600016SS" stands alone,
                // while "-600000SS@1001,1002,1003" names the pool itself along with the others.
                QStringList holders = d.Holders;
                holders.sort();
                parts << QStringLiteral("-") + d.InterCode +
                             (holders.size() > 1 ? QLatin1Char('@') + holders.join(QLatin1Char(',')) : QString());
            }
            for (const auto& u : p->Updates)
                parts << QStringLiteral("~") + u.InterCode;
            // A refusal is already a text of code, market and message, such as "600036|1|证券代码已存在",
            // and is taken over unchanged.
            for (const QString& e : p->Errors)
                parts << QStringLiteral("!") + e;
            out << parts.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral(" / "));
    }
};

// One row of the table below. The pools are a vector because their order matters: AddPool is
// called in that order, and a later pool is checked against what an earlier one was granted.
struct AnalysisCase {
    const char* name;
    const char* setup;  // SQL run first, or empty
    const char* dimension;
    bool replace;
    std::vector<std::pair<const char*, QStringList>> pools;
    QString analysis;
};

class Analyses : public DimensionPoolImport, public ::testing::WithParamInterface<AnalysisCase> { };

TEST_P(Analyses, SayWhatEachPoolWouldGet)
{
    const AnalysisCase& c = GetParam();
    // The setup has to run before LoadPools, so that a changed limit or an extra parent row is
    // there when the pools are loaded.
    if (*c.setup)
        Exec(QString::fromUtf8(c.setup));
    TTradeStockImp imp;
    ASSERT_TRUE(
        imp.LoadPools(QStringLiteral("A"), QStringLiteral("-1"), QString::fromLatin1(c.dimension), false, false, c.replace));
    // AddPool returns true even when it refuses lines; refusals show up in the pool's Errors. A
    // false here would mean that the call itself failed, not that a code was turned down.
    for (const auto& [serial, lines] : c.pools)
        ASSERT_TRUE(imp.AddPool(QString::fromLatin1(serial), lines));
    EXPECT_EQ(Analysis(imp), c.analysis);
}

// The first two cases set append against replace: a held code is refused when appending but
// updated when replacing, and the unlisted 600016SS is deleted. In LinesCheckedInOrder six lines
// give five refusals and one addition, so a code refused for its weight can still enter by a later
// line. With a limit of three, the first addition takes the last place and the second is refused,
// so additions of the same run count. The last case gives 1001 the code first, so that the parent
// check passes and the sibling check decides.
INSTANTIATE_TEST_SUITE_P(
    DimensionPoolImport, Analyses,
    ::testing::Values(
        AnalysisCase{"PresentCodeAppended",
                     "",
                     "10001",
                     false,
                     {{"1002", {Line("600036")}}},
                     QStringLiteral("1002 !600036|1|证券代码已存在")},
        AnalysisCase{"PresentCodeReplaced",
                     "",
                     "10001",
                     true,
                     {{"1002", {Line("600036", "1", "0.5"), Line("600000")}}},
                     QStringLiteral("1002 -600016SS ~600036SS ~600000SS")},
        AnalysisCase{"APoolBelowHoldsADeletedCode",
                     "",
                     "10001",
                     true,
                     {{"1001", {Line("600016"), Line("600030")}}},
                     QStringLiteral("1001 -600000SS@1001,1002,1003 -600036SS@1001,1002,1003 ~600016SS ~600030SS")},
        AnalysisCase{"LinesCheckedInOrder",
                     "",
                     "10002",
                     false,
                     {{"1014",
                       {Line("600009", "1", "1.5"), Line(""), Line("600009", ""), Line("999999"), Line("600009", "1", "abc"),
                        Line("600009")}}},
                     QStringLiteral("1014 +600009SS !600009|1|证券权重不能大于1(1.500000) !|1|证券代码不允许为空 "
                                    "!600009||市场代码不允许为空 !999999|1|找不到证券内码(999999,1) !600009|1|重复")},
        AnalysisCase{"LimitThreeHoldingTwo",
                     "update ttradetypes set l_max_amount = 3 where l_serial_id = 1013",
                     "10002",
                     false,
                     {{"1013", {Line("600009"), Line("600028")}}},
                     QStringLiteral("1013 +600009SS !600028|1|超过维度(股票池)数量限制")},
        AnalysisCase{"TheParentMustHoldIt",
                     "",
                     "10001",
                     false,
                     {{"1002", {Line("600519")}}},
                     QStringLiteral("1002 !600519|1|上级维度(股票池)未包含该证券")},
        AnalysisCase{"ASiblingsEarlierAddition",
                     "insert into ttradestock (l_serial_id, vc_inter_code) values (1001, '600009SS')",
                     "10001",
                     false,
                     {{"1002", {Line("600009")}}, {"1004", {Line("600009")}}},
                     QStringLiteral("1002 +600009SS / 1004 !600009|1|已经包含在同级其它维度(股票池)中")}),
    testing_support::ByName{});

// Pools the loaded class does not hold and names looked up without case.
TEST_F(DimensionPoolImport, UnknownPoolsGoToTheGeneralErrorsAndNamesIgnoreCase)
{
    Exec(QStringLiteral("update ttradetypes set vc_trade_name = 'Value' where l_serial_id = 1011"));
    TTradeStockImp imp;
    ASSERT_TRUE(imp.LoadPools(QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("10002"), false, false, false));
    QString serial, error;
    // The stored name is 'Value' and the lookup uses "VALUE", so an exact comparison would miss
    // it.
    ASSERT_TRUE(imp.GetDimIdByName(QStringLiteral("VALUE"), serial, error));
    EXPECT_EQ(serial, QStringLiteral("1011"));
    EXPECT_FALSE(imp.GetDimIdByName(QStringLiteral("金融"), serial, error)) << "another class's node";
    EXPECT_EQ(error, QStringLiteral("根据维度名称取维度代码时出错"));
    // An unknown pool is not a failed call: AddPool returns true, adds nothing to Pools and leaves
    // a line in GeneralErrors. The second field of that line is empty because there is no pool to
    // take a name from.
    EXPECT_TRUE(imp.AddPool(QStringLiteral("1001"), {Line("600009")}));
    EXPECT_TRUE(imp.Pools().empty());
    EXPECT_EQ(imp.GeneralErrors, QStringList{QStringLiteral("1001||找不到对应的维度(股票池)|")});
}

// For stock pools the operator's right on the pool must be exactly "1".
TEST_F(DimensionPoolImport, APoolWithoutTheOperationRightIsRefused)
{
    Exec(QStringLiteral("update ttradetypes set l_dimserial_id = 5 where c_trade_type = '5'"));
    // The value '12' contains a 1 and is refused all the same, which separates an equality test
    // from a test for containment.
    Exec(QStringLiteral("update toptradetype set vc_right = '12' where l_operator_no = 1 and l_serial_id = 11"));
    TTradeStockImp imp;
    ASSERT_TRUE(imp.LoadPools(QStringLiteral("5"), QStringLiteral("-1"), QStringLiteral("0"), false, false, false));
    EXPECT_TRUE(imp.AddPool(QStringLiteral("11"), {Line("600000")}));
    EXPECT_TRUE(imp.Pools().empty());
    EXPECT_EQ(imp.GeneralErrors, QStringList{QStringLiteral("11|核心池|没有股票池操作权限|")});
    // The same import object goes on after the refusal: pool 10 is analysed normally and is the
    // one entry in Pools.
    EXPECT_TRUE(imp.AddPool(QStringLiteral("10"), {Line("600009")}));
    EXPECT_EQ(Analysis(imp), QStringLiteral("10 +600009SS"));
}

// A replace run from analysis to the tables: the pool's copies below go with a deleted code,
// the additions carry weight and memo, and each change is logged.
TEST_F(DimensionPoolImport, AReplaceRunWritesTheTablesAndTheLog)
{
    TTradeStockImp imp;
    ASSERT_TRUE(imp.LoadPools(QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("10001"), false, false, true));
    // Listing all three codes gives 1002 three updates and no deletion, so it still holds 600016SS
    // when its child 1003 asks to add that code on the next line.
    ASSERT_TRUE(imp.AddPool(QStringLiteral("1002"), {Line("600000", "1", "0.25"), Line("600036"), Line("600016")}));
    // 600036 is left out and is therefore deleted from 1003. The apostrophe in the memo checks
    // that the text survives being written into a statement, and 0.125 has an exact binary form,
    // so the weight can later be compared with plain equality.
    ASSERT_TRUE(imp.AddPool(QStringLiteral("1003"), {Line("600000", "1", "0.125"), Line("600016", "1", "0", "O'Neil")}));
    EXPECT_EQ(Analysis(imp), QStringLiteral("1002 ~600000SS ~600036SS ~600016SS / 1003 +600016SS -600036SS ~600000SS"));
    TTradeStockImpScript script;
    // Analyse fills the script from the pools added above, so it comes after the last AddPool and
    // before Execute.
    imp.Analyse(script);
    ASSERT_NO_THROW(imp.Execute(script));
    imp.GetPoolNames();
    EXPECT_EQ(Members(1003), QStringLiteral("600000SS 600016SS"));
    EXPECT_EQ(Text(QStringLiteral("select vc_memo || '/' || l_operator_no from ttradestock where l_serial_id = 1003 and "
                                  "vc_inter_code = '600016SS'")),
              QStringLiteral("O'Neil/1"));
    EXPECT_EQ(Text(QStringLiteral("select en_stock_power from ttradestock where l_serial_id = 1003 and vc_inter_code = "
                                  "'600000SS'"))
                  .toDouble(),
              0.125);
    EXPECT_EQ(Text(QStringLiteral("select c_contain from ttradestock where l_serial_id = 1002 and vc_inter_code = "
                                  "'600016SS'")),
              QStringLiteral("1"))
        << "the parent marked as holding its child's addition";
    // Reading by rowid gives the order of insertion. The log follows the pools in the order they
    // were added, and within 1003 the order is addition, deletion, update, as in the analysis
    // text.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_opcontent || '|' || l_serial_id || '|' || vc_inter_code, ' ') "
                                  "from (select * from ttradestockadjust where l_serial_id in (1002, 1003) order by "
                                  "rowid)")),
              QStringLiteral("更新|1002|600000SS 更新|1002|600036SS 更新|1002|600016SS 增加|1003|600016SS "
                             "删除|1003|600036SS 更新|1003|600000SS"));
}

// Statements go 500 a block; each block holds the log lines of its own statements, so a
// failing block leaves neither its changes nor their log behind, and the blocks before it
// stay committed and logged.
TEST_F(DimensionPoolImport, StatementsRunInBlocksOfFiveHundredWithTheirLog)
{
    // Builds n inserts with one log line each. The statement at index failing writes to a table
    // that does not exist; -1 matches no index, so such a script runs through.
    const auto script = [](int n, int failing) {
        TTradeStockImpScript s;
        for (int i = 0; i < n; ++i) {
            s.Statements << (i == failing ? QStringLiteral("insert into tnosuchtable values (1);")
                                          : QStringLiteral("Insert into TTRADESTOCK (l_serial_id,vc_inter_code,"
                                                           "en_stock_power,c_contain,l_operator_no,l_add_date,"
                                                           "l_add_time,vc_memo,l_date)Values(1014,'X%1',%2,'0',1,"
                                                           "20250101,to_char( sysdate,'hh24miss'),'',20250101);")
                                                .arg(i)
                                                .arg(QString::asprintf("%.8f", 0.0)));
            s.LogLines << QStringLiteral("增加|A|-1|1014|X%1").arg(i);
            // Ties the log line to its statement by index. This is how a block can find the log
            // lines that belong to it.
            s.LogStatement.push_back(i);
        }
        return s;
    };
    // 1001 statements make blocks of 500, 500 and 1, which covers full blocks as well as a short
    // last one.
    EXPECT_EQ(TTradeStockImp::Blocks(script(1001, -1)).size(), 3);
    TTradeStockImp imp;
    ASSERT_NO_THROW(imp.Execute(script(1001, -1)));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock where l_serial_id = 1014 and vc_inter_code like 'X%'")),
              1001);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestockadjust where l_serial_id = 1014")), 1001);

    // Both tables are emptied of the first run's rows, so the counts after the failing run come
    // from that run alone.
    Exec(QStringLiteral("delete from ttradestock where vc_inter_code like 'X%'"));
    Exec(QStringLiteral("delete from ttradestockadjust"));
    try {
        // Index 600 lies in the second block, which covers 500 to 999. The statements 500 to 599
        // succeed before the failure and have to be undone with it.
        imp.Execute(script(1001, 600));
        // Reached only if Execute returns without throwing, which would leave the failure
        // unnoticed.
        ADD_FAILURE() << "the second block fails";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("股票池导入时出错:"))) << e.message().toStdString();
    }
    // Exactly 500 means that the first block stayed, the second left nothing behind and the third
    // did not run. The log count below has to match it.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock where vc_inter_code like 'X%'")), 500);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestockadjust")), 500);
}

// The report: a node per pool and "其它" for the general errors, the kinds filtered by the
// boxes, refusals in red, "执行导入" confirming; "保存" writes a sheet per node.
TEST_F(DimensionPoolImport, TheReportShowsEachPoolAndConfirms)
{
    TTradeStockImp imp;
    ASSERT_TRUE(imp.LoadPools(QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("10002"), false, false, true));
    ASSERT_TRUE(imp.AddPool(QStringLiteral("1014"), {Line("600009"), Line("999999")}));
    // Written by hand in the form serial|name|message|. With the serial empty, the report shows
    // the name in brackets as "(无此维度)".
    imp.GeneralErrors << QStringLiteral("|无此维度|找不到对应的维度|");
    QStringList nodes, counts, titles;
    QString red;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("报告.xlsx"));
    // Set up before ShowReport is called, as the form is operated while that call is running. The
    // handler fills locals captured by reference, and they are compared once ShowReport has
    // returned.
    testing_support::WhenModalNamed(QStringLiteral("frmStockPoolImpReport"), [&](QWidget* w) {
        auto* report = static_cast<TfrmStockPoolImpReport*>(w);
        for (int i = 0; i < report->tvImpPool->topLevelItemCount(); ++i)
            nodes << report->tvImpPool->topLevelItem(i)->text(0);
        // The colour is read from column 1 and the code from column 0 of the same row. The loop
        // keeps the last red row, which is enough with one refusal expected.
        QAbstractItemModel* m = report->DBGridEh1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red))
                red = m->index(r, 0).data().toString();
        // This click switches the additions off. The panels are read in that state and show 0
        // additions beside 1 refusal, so the counts follow the filter.
        report->chkAdd->click();
        counts << report->StatusPanels[1]->text() + QLatin1Char('/') + report->StatusPanels[4]->text();
        // The second node holds the general errors. The grid keeps its model but changes the first
        // heading and its rows, and the kind boxes are disabled because these lines have no kind
        // to filter by.
        report->tvImpPool->setCurrentItem(report->tvImpPool->topLevelItem(1));
        titles << m->headerData(0, Qt::Horizontal).toString() << m->index(0, 0).data().toString();
        EXPECT_FALSE(report->chkAdd->isEnabled());
        // The first node has to be selected again before the click, since the box is disabled on
        // the other one. The click brings the additions back before the export.
        report->tvImpPool->setCurrentItem(report->tvImpPool->topLevelItem(0));
        report->chkAdd->click();
        EXPECT_TRUE(report->ExportTo(file));
        report->btnOk->click();
    });
    EXPECT_TRUE(imp.ShowReport());
    EXPECT_EQ(nodes, (QStringList{QStringLiteral("成长"), QStringLiteral("其它")}));
    EXPECT_EQ(red, QStringLiteral("999999"));
    EXPECT_EQ(counts, QStringList{QStringLiteral("增加数:0/无法导入数:1")}) << "the additions hidden, the refusal left";
    EXPECT_EQ(titles, (QStringList{QStringLiteral("维度(股票池)"), QStringLiteral("(无此维度)")}));
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(file);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("成长"));
    // The first row of a sheet is its heading, so four rows stand for three lines.
    ASSERT_EQ(sheets[0].Rows.size(), 4u);
    EXPECT_EQ(sheets[0].Rows[0].join(QLatin1Char('/')),
              QStringLiteral("证券代码/操作情况/受影响的其它维度(股票池)/错误描述"));
    ASSERT_EQ(sheets[1].Rows.size(), 2u);
    EXPECT_EQ(sheets[1].Rows.at(1).join(QLatin1Char('/')), QStringLiteral("(无此维度)/找不到对应的维度"));

    // The same import is shown again and cancelled. Only the button differs, so the false result
    // comes from the cancel.
    testing_support::WhenModalNamed(QStringLiteral("frmStockPoolImpReport"),
                                    [](QWidget* w) { static_cast<TfrmStockPoolImpReport*>(w)->btnCancel->click(); });
    EXPECT_FALSE(imp.ShowReport());
}

// The parameter is read, and whatever it says, every market text comes back unchanged.
TEST_F(DimensionPoolImport, TheMarketTranslationReadsItsParameterAndStaysOff)
{
    // The parameter is set to '1' while Mode is expected to be "0", so the test would notice if
    // the mode began to follow the parameter. The texts cover a market number, a Chinese name and
    // a letter code.
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60520, '1')"));
    const TMarketTransfer transfer;
    EXPECT_EQ(transfer.Parameter(), QStringLiteral("1"));
    EXPECT_EQ(transfer.Mode(), QStringLiteral("0"));
    for (const QString& text : {QStringLiteral("1"), QStringLiteral("上海"), QStringLiteral("XSHG")})
        EXPECT_EQ(transfer.Translate(text), text);
}

}  // namespace
