// Rule rows: threshold texts, the review copies through the gate, the unit net-value frame and the parameter
// viewer (the last two against the demo desk's back office).
#include "risk/rules/framenetvalue.h"
#include "risk/rules/frmriskparam.h"
#include "risk/rules/riskrows.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace risk;

// The text depends on the kind of threshold, the rule type and two flags together. The table pairs
// stored values with what a user reads.
TEST(RiskRows, ThresholdTexts)
{
    struct Case {
        double stored;
        const char* kind;
        const char* type;
        TThresholdFlags flags;
        const char* text;
    };
    // Type A amounts are divided by ten thousand, so 2500000 reads 250.000万股, while type B has no
    // unit and keeps 1500 with a thousands separator. Kind 3 is a fraction shown in percent, 0.125
    // as 12.50%. The first flag turns the days of K into years; the second gives F a share unit in
    // kind 2 but leaves its percentage alone. An unknown kind gives an empty text.
    const Case cases[] = {
        {2500000, "1", "A", {}, "250.000万股"},
        {30000, "2", "C", {}, "3.000万元"},
        {12.5, "2", "H", {}, "12.500元"},
        {0.125, "3", "C", {}, "12.50%"},
        {1500, "1", "B", {}, "1,500.000"},
        {30, "1", "K", {}, "30.000天"},
        {2, "1", "K", {true, false}, "2.000年"},
        {50000, "2", "F", {false, true}, "5.000万股"},
        {0.2, "3", "F", {false, true}, "20.00%"},
        {1, "4", "I", {}, "1"},
        {1, "9", "A", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatThreshold(c.stored, QString::fromLatin1(c.kind), QString::fromLatin1(c.type), c.flags),
                  QString::fromUtf8(c.text))
            << c.kind << c.type << c.stored;
    // The number alone follows the same scaling as the text, 30000 to 3 and 0.125 to 12.5, without
    // unit or rounding to a text.
    EXPECT_DOUBLE_EQ(DisplayThreshold(0.125, QStringLiteral("3"), QStringLiteral("C")), 12.5);
    EXPECT_DOUBLE_EQ(DisplayThreshold(30000, QStringLiteral("2"), QStringLiteral("C")), 3);
    EXPECT_EQ(ThresholdUnit(QStringLiteral("1"), QStringLiteral("A")), QStringLiteral("万股"));
    EXPECT_EQ(ThresholdUnit(QStringLiteral("1"), QStringLiteral("B")), QString());
    // The codes 2 and 5 rank as 1 and 4, and an unknown code such as 9 ranks as 0.
    EXPECT_EQ(WarnOperationRank(QStringLiteral("2")), 1);
    EXPECT_EQ(WarnOperationRank(QStringLiteral("5")), 4);
    EXPECT_EQ(WarnOperationRank(QStringLiteral("9")), 0);
}

// Supplies the demo desk and a skin for the tests that show frames or run statements through the
// query layer.
class RulesDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"), QStringLiteral("tdictionary"));
        // The frames' rows are written live here, which the gate allows only without a review.
        bo_.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30401"));
        skin_.emplace();
    }
    void TearDown() override
    {
        // The skin is released before the base class takes the desk down, the reverse of SetUp.
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    int Exec(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        return q.ExecSQL();
    }
    std::optional<ProbeSkin> skin_;
};

// ToCheckSql redirects the insert to the waiting table and adds the input number 9. The summary
// text contains the table's own name followed by a bracket, so a blind replacement would spoil it;
// it must arrive unchanged.
TEST_F(RulesDesk, TheRewrittenRuleRunsIntoTheReviewTables)
{
    // The rewritten statement is wrapped in a block with commit and rollback and run as one text.
    // The table name is passed in mixed case while the statement has it in capitals, so the match
    // may not depend on case.
    const QString block = QStringLiteral("begin\r\n") +
                          ToCheckSql(QStringLiteral("insert into TRISKCONTROL (l_serial_no,c_risk_type,vc_summary,"
                                                    "l_company_no) values (50,'A','TRISKCONTROL (x)',1);"),
                                     QStringLiteral("TRiskControl"), QStringLiteral("TCheckRiskControl"),
                                     QStringLiteral("9")) +
                          QStringLiteral("\r\ncommit;\r\nexception when others then rollback; raise;\r\nend;");
    // The copy goes under the caller's own waiting request.
    bo_.exec(QStringLiteral("insert or replace into tcheck (l_input_no, c_input_flag, c_check_flag, l_input_operator) "
                            "values (9, '1', '1', %1)")
                 .arg(testing_support::host::State().operatorNo));
    Exec(block);
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select l_input_no, vc_summary from tcheckriskcontrol where l_serial_no = 50"));
    q.Open();
    // The count is asserted first because the fields below can be read only from an existing row.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.Fields(0).AsInteger(), 9);
    EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("TRISKCONTROL (x)"));
}

// Takes the frame through a full circle for three directions: choose, check, build the statements,
// run them, read the rows and load them into a second frame.
TEST_F(RulesDesk, NetValueFrame)
{
    struct Case {
        const char* what;
        const char* direction;  // combo key
        // Compared with the part of the combo's text before the bar, so the test does not rely on
        // the order of the entries.
        const char* value;
        const char* low;
        const char* high;
        const char* rows;  // "value/direction" joined by ";"
    };
    // A direction that does not control drops the typed 3 and stores "0/0". A range needs two
    // rows, the low bound with direction 3 and the high bound with direction 2.
    const Case cases[] = {
        {"greater", "1", "1.05", nullptr, nullptr, "1.05/1"},
        {"not controlled", "0", "3", nullptr, nullptr, "0/0"},
        {"range", "3", nullptr, "0.9", "1.2", "0.9/3;1.2/2"},
    };
    for (const Case& c : cases) {
        TFrameNetValue f;
        f.EnableRange(true);
        f.InitNetValue('N');
        f.show();
        for (int i = 0; i < f.cboDirection->count(); ++i)
            if (f.cboDirection->itemText(i).startsWith(QString::fromLatin1(c.direction) + QLatin1Char('|')))
                f.cboDirection->setCurrentIndex(i);
        if (c.value) {
            f.edtValue->setText(QString::fromLatin1(c.value));
            // Setting the text from code does not leave the field, so the exit handler is called
            // by hand.
            f.edtValueExit();
        }
        if (c.low) {
            f.edtLow->setText(QString::fromLatin1(c.low));
            f.edtHigh->setText(QString::fromLatin1(c.high));
        }
        ASSERT_TRUE(f.CheckRange()) << c.what;
        QString sql;
        f.BuildParamSql(QStringLiteral("60"), sql);
        // The expected number of inserts is one more than the number of semicolons: "0.9/3;1.2/2"
        // has one, so two inserts are due.
        EXPECT_EQ(sql.count(QStringLiteral("insert into TRISKCONTROLPARAM")), QString::fromLatin1(c.rows).count(';') + 1)
            << c.what;
        // The cases share rule number 60, so the rows of the case before are removed first.
        Exec(QStringLiteral("delete from triskcontrolparam where l_serial_no = 60"));
        Exec(QStringLiteral("begin\r\n") + sql +
             QStringLiteral("commit;\r\nexception when others then rollback; raise;\r\nend;"));
        TKWQuery q;
        // Sorting by direction downwards puts the low bound (3) before the high bound (2), the
        // order in which the expected text lists them.
        q.SetSQLText(QStringLiteral("select vc_param_value, c_param_direction from triskcontrolparam where l_serial_no = 60 "
                                    "and c_param_type = 'N' order by c_param_direction desc"));
        q.Open();
        QStringList rows;
        std::vector<std::pair<QString, QString>> loaded;
        for (q.First(); !q.Eof(); q.Next()) {
            rows << q.Fields(0).AsString() + QLatin1Char('/') + q.Fields(1).AsString();
            // LoadParamRows takes the direction first and the value second, the other way round
            // from the text built above.
            loaded.emplace_back(q.Fields(1).AsString(), q.Fields(0).AsString());
        }
        EXPECT_EQ(rows.join(QLatin1Char(';')), QString::fromLatin1(c.rows)) << c.what;
        // Reopened, the frame shows what was stored.
        TFrameNetValue again;
        again.EnableRange(true);
        again.InitNetValue('N');
        again.LoadParamRows(loaded);
        EXPECT_EQ(again.DirectionCode(), QString::fromLatin1(c.direction)) << c.what;
        if (c.low) {
            EXPECT_EQ(again.edtLow->text(), QString::fromLatin1(c.low));
            EXPECT_EQ(again.edtHigh->text(), QString::fromLatin1(c.high));
        }
    }

    TFrameNetValue f;
    f.EnableRange(true);
    f.InitNetValue('N');
    f.show();
    // Here the entry is chosen by its position. Equal bounds, 1.2 and 1.2, are not accepted as a
    // range, and the frame says so in a modal box.
    f.cboDirection->setCurrentIndex(3);
    f.edtLow->setText(QStringLiteral("1.2"));
    f.edtHigh->setText(QStringLiteral("1.2"));
    QString text;
    testing_support::WhenModal([&text](QWidget* box) {
        text = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::CloseBox(box);
    });
    EXPECT_FALSE(f.CheckRange());
    EXPECT_EQ(text, QStringLiteral("请设置正确的单位净值控制范围！"));
    try {
        // A range is the largest setting and has two rows, so three rows cannot be one. The line
        // after this is reached only if nothing is thrown.
        f.LoadParamRows({{"0", "1"}, {"3", "1"}, {"2", "2"}});
        ADD_FAILURE() << "three rows";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("取单位净值控制参数时出错！"));
    }
}

TEST_F(RulesDesk, ParameterViewer)
{
    // The viewer accepts just certain tables: a name it does not know is refused in the
    // constructor, before there is a window.
    EXPECT_THROW(TfrmRiskParam(nullptr, QStringLiteral("tfundinfo")), KwError);
    TfrmRiskParam w(nullptr, QStringLiteral("TRISKCONTROLPARAM"));
    w.show();
    // A rule without parameters is not an error: loading succeeds with no rows and the titles are
    // still shown.
    ASSERT_TRUE(w.LoadParams(QStringLiteral("12345"), QString()));
    EXPECT_EQ(w.qryParam->RecordCount(), 0);
    EXPECT_EQ(testing_support::ShownTitles(w.grdParam), (QStringList{QStringLiteral("参数类型"), QStringLiteral("参数值")}));
    const int row = w.grdParam->verticalHeader()->defaultSectionSize();
    const int header = w.grdParam->horizontalHeader()->sizeHint().height();
    // The height follows from the grid, three rows plus the header and a margin of 10, so an empty
    // list still leaves room for three rows.
    EXPECT_EQ(w.height(), 3 * row + header + 10);
    // The number arrives as text, and text that is not a plain number makes loading return false.
    EXPECT_FALSE(w.LoadParams(QStringLiteral("1 or 1=1"), QString()));
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // sendEvent delivers the key at once, so whether the window took it can be read on the next
    // line. F4 is accepted and the window stays open.
    QCoreApplication::sendEvent(&w, &f4);
    EXPECT_TRUE(f4.isAccepted());
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
