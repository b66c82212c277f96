// The node entry: its checks in order, a new node's serial as its code and root, the benchmark
// multiple of class 3, and a dynamic node's change queued for review over an older one.
#include "risk/dimensions/frmdimaddbase.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "testing/testing.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace risk;
using testing_support::WhenModalNamed;

// Holds the node query that the dialogs work on. It is a member because ShowDimNodeDialog takes
// its address and needs it open for the whole call.
class DimNodes : public DimDeskTest {
protected:
    // The class 10001's nodes, standing on one of them.
    TKWQuery& Nodes(qint64 On)
    {
        nodes_.SetSyncReq(true);
        // Node 1021 is asked for by its number, so that the dynamic test can stand on it in the
        // same query.
        nodes_.SetSQLText(QStringLiteral("select * from ttradetypes where l_dimserial_id = 10001 or l_serial_id in (1021) "
                                         "order by l_serial_id"));
        nodes_.Open();
        // Zero leaves the query where Open put it, which is enough for adding a node. A change
        // needs the query to stand on the node being changed.
        if (On) {
            EXPECT_TRUE(nodes_.Locate(QStringLiteral("l_serial_id"), On));
        }
        return nodes_;
    }
    TKWQuery nodes_;
};

// Types into the entry form when it opens, presses OK and keeps the box it answers with.
// A null Shown: the save is expected to go through without a box.
void Enter(const char* Form, const QString& Code, const QString& Name, const QString& Weight, QString* Shown,
           const QString& Sql = QString())
{
    // Everything is captured by copy, because the form opens only after Enter has returned and its
    // arguments are gone. Shown is copied as a pointer, so the string it points to must outlive
    // the dialog.
    WhenModalNamed(QString::fromLatin1(Form), [=](QWidget* w) {
        // The plain and the dynamic form are both handled as TFrmDimAddNew; the SQL memo is
        // reached only through the cast to the dynamic one.
        auto* form = static_cast<TFrmDimAddNew*>(w);
        form->edtNO->setText(Code);
        form->kwedtname->setText(Name);
        // Null, not empty, means leave the weight as the form shows it. An empty but non-null text
        // would be typed in.
        if (!Weight.isNull())
            form->edtQZ->setText(Weight);
        if (auto* dynamic = qobject_cast<TFrmDimAddDynamic*>(w); dynamic && !Sql.isNull())
            dynamic->memoSql->setPlainText(Sql);
        // The capture must be ready before the click, since the click itself opens the box and
        // waits for it.
        if (Shown)
            DimDeskTest::Capture(*Shown);
        form->btnYes->click();
        // A refused entry leaves the form open. Without the reject the modal call would not
        // return, and the test would hang instead of seeing false.
        if (form->isVisible())
            form->reject();
    });
}

// An entry that must be refused: the code and name typed, the fund the node is for, and the box
// expected in answer.
struct CheckCase {
    const char* name;
    const char* code;
    const char* node;
    const char* fund;
    const char* shown;
};

// DimNodes already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NodeChecks : public DimNodes, public ::testing::WithParamInterface<CheckCase> { };

// The dialog must return false and show exactly one expected reason, even where the entry breaks
// more than one rule.
TEST_P(NodeChecks, RefuseInTheirOrder)
{
    const CheckCase& c = GetParam();
    QString shown;
    Enter("FrmDimAddNew", QString::fromUtf8(c.code), QString::fromUtf8(c.node), QString(), &shown);
    EXPECT_FALSE(ShowDimNodeDialog(false, false, QString::fromLatin1(c.fund), QStringLiteral("A"), QStringLiteral("0"), true,
                                   QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("1"), &Nodes(0), QString(),
                                   QStringLiteral("10001")));
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
}

// A name of blanks counts as empty. H01 and 金融 are both taken, so the row with both shows that the
// code is checked before the name. H09 is free and lets the entry reach the name check.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, NodeChecks,
    ::testing::Values(CheckCase{"EmptyName", "H09", "  ", "-1", "维度名称不能为空"},
                      CheckCase{"TakenCode", "H01", "新节点", "-1", "当前维度类别下存在相同的维度代码"},
                      CheckCase{"TakenCodeBeforeTakenName", "H01", "金融", "-1", "当前维度类别下存在相同的维度代码"},
                      CheckCase{"TakenNameOfTheSameFund", "H09", "金融", "-1", "当前维度类别当前基金下存在相同的维度名称"}),
    testing_support::ByName());

TEST_F(DimNodes, AnotherFundMayReuseANameAndAnEmptyCodeBecomesTheSerial)
{
    // 金融 is refused for fund -1 in the checks above, but the node here is for fund 2, and names
    // are compared within one fund.
    Enter("FrmDimAddNew", QString(), QStringLiteral("金融"), QString(), nullptr);
    ASSERT_TRUE(ShowDimNodeDialog(false, false, QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("0"), true,
                                  QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("1"), &Nodes(0), QString(),
                                  QStringLiteral("10001")));
    // The new node has the highest serial in the table, which is how it is found without knowing
    // its number beforehand.
    const QString serial = Text(QStringLiteral("select max(l_serial_id) from ttradetypes"));
    EXPECT_GT(serial.toLongLong(), 100000);
    // Joined as code, root, fund, weight and class. The serial stands in the first two places: it
    // replaces the empty code, and a node without a parent is its own root. The untouched weight
    // is stored as 0.
    EXPECT_EQ(Text(QStringLiteral("select vc_trade_no || '|' || l_root_id || '|' || l_fund_id || '|' || en_trade_power || "
                                  "'|' || l_dimserial_id from ttradetypes where l_serial_id = ") +
                   serial),
              serial + QLatin1Char('|') + serial + QStringLiteral("|2|0|10001"));

    // Quotes in the code and the name are text, not statement.
    Enter("FrmDimAddNew", QStringLiteral("H0'1"), QStringLiteral("金融' or '1'='1"), QString(), nullptr);
    ASSERT_TRUE(ShowDimNodeDialog(false, false, QStringLiteral("-1"), QStringLiteral("A"), QStringLiteral("0"), true,
                                  QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("1"), &Nodes(0), QString(),
                                  QStringLiteral("10001")));
    // The quotes are doubled only for this statement; the stored text has single ones. A count of
    // one shows that code and name arrived character for character.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where vc_trade_no = 'H0''1' and "
                                   "vc_trade_name = '金融'' or ''1''=''1'")),
              1);
}

// Another session draws a number of the node sequence while the node is written: the node read
// back for the journal is still the one this dialog wrote, under the number it drew.
TEST_F(DimNodes, ANumberDrawnByAnotherSessionMeanwhileLeavesTheReadBackOnTheOwnNode)
{
    // The other session draws through the sequence, as a station may; a station never writes
    // the sequence table itself.
    Exec(QStringLiteral("create trigger other_session_draws after insert on ttradetypes begin "
                        "select nextval('seqtradetypeno'); end;"));
    QString serial, summary;
    WhenModalNamed(QStringLiteral("FrmDimAddNew"), [&](QWidget* w) {
        auto* form = static_cast<TFrmDimAddNew*>(w);
        form->kwedtname->setText(QStringLiteral("新节点"));
        form->btnYes->click();
        // The click runs the whole save, including the trigger's draw, so both fields are filled
        // by now. They are copied here because the form is not at hand once the dialog call has
        // returned.
        serial = form->NodeSerial;
        summary = form->SummaryAfter;
    });
    ASSERT_TRUE(ShowDimNodeDialog(false, false, QStringLiteral("-1"), QStringLiteral("A"), QStringLiteral("0"), true,
                                  QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("1"), &Nodes(0), QString(),
                                  QStringLiteral("10001")));
    EXPECT_EQ(Text(QStringLiteral("select l_serial_id from ttradetypes where vc_trade_name = '新节点'")), serial);
    // The trigger drew from the sequence after this node's number was taken, so the sequence must
    // stand above it. Reading the node back by the sequence's current value would therefore miss
    // it.
    EXPECT_LT(serial.toLongLong(),
              Count(QStringLiteral("select l_value from tarnsequence where lower(vc_name) = 'seqtradetypeno'")))
        << "the other session's number came after";
    // The summary must open with the dialog's own serial, which ties the text read back to the
    // node just written.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("(维度序号=") + serial + QLatin1Char(','))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("维度名称=新节点"))) << summary.toStdString();
}

// Changes node 1004 under parent 1001. The query stands on that node, and its parent and root must
// come out as they went in.
TEST_F(DimNodes, ModifyingChangesCodeNameAndWeightButNotTheNodesPlace)
{
    Exec(QStringLiteral("update tdimensionclass set c_level_power = '1' where l_dimserial_id = 10001"));
    Enter("FrmDimAddNew", QStringLiteral("H0102X"), QStringLiteral("非银"), QStringLiteral("12.5"), nullptr);
    ASSERT_TRUE(ShowDimNodeDialog(false, false, QStringLiteral("-1"), QStringLiteral("A"), QStringLiteral("1"), false,
                                  QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("1"), &Nodes(1004),
                                  QString(), QStringLiteral("10001")));
    // The weight is typed as a percentage and stored as a fraction: 12.5 becomes 0.125. The last
    // two values are the unchanged parent and root.
    EXPECT_EQ(Text(QStringLiteral("select vc_trade_no || '|' || vc_trade_name || '|' || en_trade_power || '|' || "
                                  "l_parent_id || '|' || l_root_id from ttradetypes where l_serial_id = 1004")),
              QStringLiteral("H0102X|非银|0.125|1001|1001"));
}

// For a class 3 node the weight field holds a benchmark multiple, so its label changes and the
// index choice is shown.
TEST_F(DimNodes, ClassThreeStoresAWholeMultipleAndNoIndexWhenNotTracking)
{
    QString shown;
    WhenModalNamed(QStringLiteral("FrmDimAddNew"), [&shown](QWidget* w) {
        auto* form = static_cast<TFrmDimAddNew*>(w);
        EXPECT_FALSE(form->PnlUnderlyingIndex->isHidden());
        EXPECT_EQ(form->cboUnderlyingIndex->itemText(0), QStringLiteral("-1|不跟踪"));
        EXPECT_EQ(form->lblQZ->text(), QStringLiteral("基准倍数:"));
        form->kwedtname->setText(QStringLiteral("三倍基准"));
        // A multiple is stored as typed: 3 stays 3 and is not divided by 100 as the percentage in
        // the previous test is.
        form->edtQZ->setText(QStringLiteral("3"));
        // The first entry stands for no tracking. Its -1 is not stored; the index column stays
        // empty, so the expected text ends right after the bar.
        form->cboUnderlyingIndex->setCurrentIndex(0);
        form->btnYes->click();
    });
    ASSERT_TRUE(ShowDimNodeDialog(false, false, QStringLiteral("-1"), QStringLiteral("3"), QStringLiteral("1"), true,
                                  QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("1"), &Nodes(0), QString(),
                                  QStringLiteral("0")));
    EXPECT_EQ(Text(QStringLiteral("select en_trade_power || '|' || ifnull(vc_underlying_index, '') from ttradetypes "
                                  "where vc_trade_name = '三倍基准'")),
              QStringLiteral("3|"));
}

// A change to this dynamic node is written to the review tables and not to ttradetypes. The dialog
// still returns true, although the node itself reads as before.
TEST_F(DimNodes, AReviewedDynamicChangeLeavesTheNodeAndSupersedesTheOlderReview)
{
    // The node's one waiting change is the test's own.
    Exec(QStringLiteral("delete from tcheck where l_input_no = 106;"
                        "update ttradetypes set vc_dynamic_condition = 'COND7' where l_serial_id = 1021;"
                        "insert into tcheck (l_input_no, c_input_flag, c_check_flag) values (500, '3', '1');"
                        "insert into tchecktradetypes (l_input_no, l_serial_id, vc_trade_name, c_trade_type) "
                        "values (500, 1021, '旧的修改', '0');"));
    // Name and statement are taken before the dialog opens, to be compared with the same query
    // afterwards.
    const QString before = Text(
        QStringLiteral("select vc_trade_name || vc_dynamic_sql from ttradetypes where l_serial_id = 1021"));
    QString shown;
    // The code is left empty and the statement holds a line break. The review row below shows S01
    // as the code, not the serial as for a new node, and a space where the line break was.
    Enter("FrmDimAddDynamic", QString(), QStringLiteral("上海主板"), QString(), &shown,
          QStringLiteral("select vc_inter_code, 1 l_operator_no, 0 l_near_amount\nfrom tstockinfo where c_market_no = '1'"));
    ASSERT_TRUE(ShowDimNodeDialog(false, true, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"), false,
                                  QStringLiteral("-1"), QStringLiteral("1021"), QStringLiteral("1"), &Nodes(1021), QString(),
                                  QStringLiteral("0")));
    // Unlike the plain saves above, a successful one shows a box here, so Enter needs a string to
    // capture it.
    EXPECT_EQ(shown, QStringLiteral("动态维度已修改，需要复核"));
    EXPECT_EQ(Text(QStringLiteral("select vc_trade_name || vc_dynamic_sql from ttradetypes where l_serial_id = 1021")),
              before);
    // The older waiting entry 500 goes from flag 1 to 4, so the node does not have two changes
    // waiting at once.
    EXPECT_EQ(Text(QStringLiteral("select c_check_flag from tcheck where l_input_no = 500")), QStringLiteral("4"));
    // With 500 out of flag 1, the highest waiting entry of operator 1 is the one this dialog has
    // just queued.
    const QString input = Text(QStringLiteral("select max(l_input_no) from tcheck where c_check_flag = '1' and "
                                              "l_input_operator = 1"));
    // The review lists it as a modification, not as an addition.
    EXPECT_EQ(Text(QStringLiteral("select c_input_flag from tcheck where l_input_no = ") + input), QStringLiteral("3"));
    // COND7 was never typed into the form. It is carried over from the node, so that the queued
    // change does not lose the condition.
    EXPECT_EQ(Text(QStringLiteral("select vc_trade_name || '|' || vc_trade_no || '|' || vc_dynamic_condition || '|' || "
                                  "vc_dynamic_sql from tchecktradetypes where l_input_no = ") +
                   input),
              QStringLiteral("上海主板|S01|COND7|select vc_inter_code, 1 l_operator_no, 0 l_near_amount from tstockinfo "
                             "where c_market_no = '1'"));

    // A statement that does not run is refused before anything is written.
    Enter("FrmDimAddDynamic", QStringLiteral("S09"), QStringLiteral("坏语句"), QString(), &shown,
          QStringLiteral("select nosuchcolumn from tstockinfo where vc_report_code = :a"));
    // The statement names an unknown column, so the dialog returns false, and the count below
    // confirms that no review row was queued for it.
    EXPECT_FALSE(ShowDimNodeDialog(false, true, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"), true,
                                   QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("1"), &Nodes(0), QString(),
                                   QStringLiteral("0")));
    EXPECT_EQ(shown, QStringLiteral("输入参数类型错误，请重新输入！"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tchecktradetypes where vc_trade_name = '坏语句'")), 0);
}

}  // namespace
