// The position rule form of types A, B and C against the demo desk's back office: its saves
// directly and for review, its reload, its checks and the shows it makes by type and choice.
#include "risk/rules/frmriskvaluea.h"
#include "risk/rules/assettypeframe.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/framenetvalue.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskrows.h"
#include "risk/rules/riskset.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// Fixture for the tests below. Form() opens the form, while Value(), Rows() and Rule() read the
// database through fresh queries, so a save is judged by the stored rows and not by what the form
// still holds in its fields.
class PositionRuleDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        // The desk is joined before the skin is created, and TearDown() undoes the two in reverse.
        JoinAs(QStringLiteral("4"), QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,"
                                                   "tstockinfo,tstocktype,tasset"));
        skin_.emplace();
    }
    void TearDown() override
    {
        // The skin has to go before the base teardown. Left to the member's destructor it would
        // outlive RiskDeskTest::TearDown().
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    // First field of the first row as text. No row gives an empty string, so a missing rule fails
    // a comparison with real values, but two empty results compare equal.
    static QString Value(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // First column of all rows in query order. The results are compared as ordered lists, so a
    // statement that can yield several rows needs its own "order by".
    static QStringList Rows(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Fields(0).AsString();
        return rows;
    }
    // Turns the first record into "column=value" entries, the shape InitRule() takes. The loop
    // runs over fields, not rows, and uses the names the query reports, so a computed column must
    // carry an alias: "en_valve1 / 10000 en_valve1" still arrives as en_valve1.
    static QStringList Rule(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << q.Fields(i).FieldName() + QLatin1Char('=') + q.Fields(i).AsString();
        return values;
    }
    // The form on the demo definition of the type, new (values: c_valve_type only) or on a rule;
    // the company's rule review (30401) as the form takes it.
    std::unique_ptr<TfrmRiskValueA> Form(const QString& type, const QStringList& values, bool isNew, bool review = false)
    {
        // Written on each call and before the form is created, so a form opened for review leaves
        // no setting behind for the next one opened without it.
        bo_.office().database().exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30401").arg(review ? 1 : 0));
        auto f = std::make_unique<TfrmRiskValueA>();
        f->FormCreate();
        TKWQuery definition;
        definition.SetSQLText(QStringLiteral("select * from triskdefine where c_risk_type = '%1'").arg(type));
        definition.Open();
        // The definition and the review flag are handed over before InitRule(), which sets the
        // form up for the rule.
        PassRiskDefinition(definition, *f);
        f->FNeedCheck = review;
        f->InitRule(values, isNew, false, QStringLiteral("0"), false, false);
        // Shown, not run modally: control returns to the test, which calls the handlers itself and
        // reads result() afterwards. The caller owns the form.
        f->show();
        return f;
    }
    // Optional, so that the skin's life is bounded by SetUp() and TearDown() and not by the
    // fixture object.
    std::optional<ProbeSkin> skin_;
};

// Enters the same rule twice, once saved directly and once for review. The direct round goes on to
// reopen the rule and save it again; the review round checks that the live tables are untouched
// and the review tables hold the same values.
TEST_F(PositionRuleDesk, ANewQuantityRuleBySecurityIsSavedAndReopenedWithItsValues)
{
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "for review" : "direct");
        // Counted anew in each round, because the direct round adds a live rule before the review
        // round starts.
        const QString liveBefore = Value(QStringLiteral("select count(*) from triskcontrol"));
        auto f = Form(QStringLiteral("A"), {QStringLiteral("c_valve_type=1")}, true, review);
        EXPECT_EQ(f->cboCtrlMode->GetValue(), QStringLiteral("1"));
        EXPECT_EQ(f->cboCtrlLevel->GetValue(), QStringLiteral("1"));
        EXPECT_TRUE(f->chbSumCTL->isEnabled());
        EXPECT_TRUE(f->Panel20->isHidden()) << "no range for an absolute quantity";
        EXPECT_TRUE(f->Panel18->isHidden());
        EXPECT_FALSE(f->pnl21->isHidden());
        EXPECT_EQ(f->lbHint1->text(), QStringLiteral("万股"));
        EXPECT_EQ(f->lblTitle->text(), QStringLiteral("证券持仓数量控制（绝对控制）"));
        f->edtSummary->setText(QStringLiteral("招行三档"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1,2"));
        f->ckcmbCCLX->SetCheckedValues(QStringLiteral("1,2"));
        // The two securities are entered in descending code order, while the parameters are read
        // back sorted, so the order of entry plays no part in the comparison.
        f->StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600036SS"));
        f->StockInputFrame->btnSelect->click();
        f->StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600000SS"));
        f->StockInputFrame->btnSelect->click();
        f->edtValue1->setText(QStringLiteral("5"));
        f->edtValue2->setText(QStringLiteral("8"));
        f->edtValue3->setText(QStringLiteral("12.5"));
        f->cboOperate3->SetValue(QStringLiteral("2"));
        // The handler runs the checks and the save in one go. The serial number is read from the
        // form after it, since the stored rows are looked up by that number.
        f->btnOkClick();
        ASSERT_EQ(f->result(), mrOk);
        const QString n = QString::number(f->FSerialNo);
        // Joins the rule's columns into one text so that a single comparison covers them all. A
        // null would make the whole concatenation null in standard SQL, hence the coalesce around
        // vc_layer_ids. The table name is a placeholder because the live and the review table are
        // read with the same statement.
        const QString rule = QStringLiteral(
            "select c_risk_type || '|' || c_subtype || '|' || vc_fund_ids || '|' || c_layer || '|' || "
            "coalesce(vc_layer_ids, '') || '|' || c_valve_type || '|' || c_control_type || '|' || c_fund_collect || "
            "'|' || en_valve1 || '|' || en_valve2 || '|' || en_valve3 || '|' || c_valve3_operation from %1 where "
            "l_serial_no = %2");
        const QString params = QStringLiteral("select c_param_type || ':' || vc_param_value from %1 where %2 order by "
                                              "c_param_type, vc_param_value");
        // Thresholds are typed in units of 10,000 shares and stored in shares: 5 becomes 50000, 8
        // becomes 80000 and 12.5 becomes 125000. The empty place between the two bars is
        // vc_layer_ids, and the closing 2 is the operation chosen for the third threshold.
        const QString expectedRule = QStringLiteral("A|1|1,2|1||1|1|0|50000|80000|125000|2");
        // "N:0": the unit net value not controlled.
        const QStringList expectedParams{"B:600000SS", "B:600036SS", "N:0", "Q:1", "Q:2"};
        if (!review) {
            EXPECT_EQ(Value(rule.arg(QStringLiteral("triskcontrol"), n)), expectedRule);
            EXPECT_EQ(Rows(params.arg(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = ") + n)),
                      expectedParams);
            // Reopened: thresholds shown as typed (the viewer hands them over in 10,000 shares).
            auto again = Form(
                QStringLiteral("A"),
                Rule(QStringLiteral("select l_serial_no, c_risk_type, c_valve_type, c_control_type, "
                                    "c_layer, vc_fund_ids, vc_layer_ids, c_fund_collect, c_switch, "
                                    "c_compare_direction, en_valve1 / 10000 en_valve1, en_valve2 / 10000 "
                                    "en_valve2, en_valve3 / 10000 en_valve3, c_valve1_operation, "
                                    "c_valve2_operation, c_valve3_operation, vc_summary, vc_effect_range, l_level, "
                                    "c_message_hint, c_stock_collect from triskcontrol "
                                    "where l_serial_no = ") +
                     n),
                false);
            EXPECT_EQ(again->edtValue1->text(), QStringLiteral("5"));
            EXPECT_EQ(again->edtValue3->text(), QStringLiteral("12.5"));
            EXPECT_EQ(again->ckcboFund->GetCheckedValues(), QStringLiteral("1,2"));
            EXPECT_EQ(again->ckcmbCCLX->GetCheckedValues(), QStringLiteral("1,2"));
            EXPECT_EQ(again->StockInputFrame->StockList.size(), 2);
            // Saving the reopened form must reverse the division made in the query above: 125000
            // is shown as 12.5 and has to be stored as 125000 again. A missing or doubled
            // conversion would show here as a factor of 10,000.
            again->btnOkClick();
            ASSERT_EQ(again->result(), mrOk);
            EXPECT_EQ(Value(rule.arg(QStringLiteral("triskcontrol"), n)), expectedRule) << "saved unchanged";
            EXPECT_EQ(Rows(params.arg(QStringLiteral("triskcontrolparam"), QStringLiteral("l_serial_no = ") + n)),
                      expectedParams);
            // The rest of the loop body applies to the review round alone.
            continue;
        }
        // A rule sent for review must not reach the live tables, neither as a new rule nor as
        // parameters under its serial number.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol")), liveBefore);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = ") + n),
                  QStringLiteral("0"));
        // The statement already ends in a where clause, so the input number is appended as a
        // further condition. The parameters below are found by the input number alone.
        EXPECT_EQ(
            Value(rule.arg(QStringLiteral("tcheckriskcontrol"), n) + QStringLiteral(" and l_input_no = ") + f->FInputNo),
            expectedRule);
        EXPECT_EQ(Rows(params.arg(QStringLiteral("tcheckriskcontrolparam"), QStringLiteral("l_input_no = ") + f->FInputNo)),
                  expectedParams);
    }
}

// Each case starts from a fresh form with all needed fields filled except the security, class or
// counted item, then changes what it is about. The message shown tells which check stopped the
// rule.
TEST_F(PositionRuleDesk, ChecksRefuseWithTheirTexts)
{
    struct Case {
        const char* what;
        const char* type;
        std::function<void(TfrmRiskValueA&)> change;
        const char* message;
    };
    // Used by the cases that are about a later field. Without a security the form would have a
    // second reason to refuse, and the message could be the wrong one.
    const auto bySecurity = [](TfrmRiskValueA& f) {
        f.StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600000SS"));
        f.StockInputFrame->btnSelect->click();
    };
    const Case cases[] = {
        {"no security", "A", [](TfrmRiskValueA&) {}, "请选择【证券】!"},
        {"no position type", "A",
         [&](TfrmRiskValueA& f) {
             bySecurity(f);
             f.ckcmbCCLX->SetCheckedValues(QString());
         },
         "请选择【持仓类型】!"},
        {"no account", "A",
         [&](TfrmRiskValueA& f) {
             bySecurity(f);
             f.ckcboFund->SetCheckedValues(QString());
         },
         "请选择【账户编号】!"},
        {"account text too long", "A",
         [&](TfrmRiskValueA& f) {
             bySecurity(f);
             QStringList items{QStringLiteral("-1|公司所有账户")};
             QStringList keys;
             // Six-digit keys joined by commas take 7n - 1 characters. 571 keys give 3996, still
             // below 3997, so the loop adds one more and stops at 572 keys and 4003 characters.
             // The items are replaced first, so that the keys to be checked exist in the list.
             for (int i = 100000; keys.join(QLatin1Char(',')).size() < 3997; ++i) {
                 items << QString::number(i) + QStringLiteral("|账户");
                 keys << QString::number(i);
             }
             f.ckcboFund->SetItems(items);
             f.ckcboFund->SetCheckedValues(keys.join(QLatin1Char(',')));
         },
         "【账户编号】设置过长!"},
        {"no class", "B", [](TfrmRiskValueA&) {}, "请选择【证券类别】!"},
        {"no counted item", "C",
         [](TfrmRiskValueA& f) {
             // The mode is changed and its handler then called by the test, so the case does not
             // depend on SetValue() to run it.
             f.cboCtrlMode->SetValue(QStringLiteral("0"));
             f.cboCtrlModeChange();
         },
         "请选择【资产类别】!"},
        {"threshold order", "A",
         [&](TfrmRiskValueA& f) {
             bySecurity(f);
             // The first threshold is already 5 and the compare direction 1, so a second threshold
             // of 3 breaks the required rising order.
             f.edtValue2->setText(QStringLiteral("3"));
         },
         "根据设定的比较方向,【阀值二】的值必须大于【阀值一】的值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Form(QString::fromLatin1(c.type), {QStringLiteral("c_valve_type=2")}, true);
        f->edtSummary->setText(QStringLiteral("检查"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        f->ckcmbCCLX->SetCheckedValues(QStringLiteral("1"));
        f->edtValue1->setText(QStringLiteral("5"));
        c.change(*f);
        QString shown;
        // The hook must be in place before the call that opens the box. A modal box runs its own
        // event loop, so the check does not return until the hook has read the text and closed it.
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        EXPECT_FALSE(f->CheckRuleValues());
        // The comparison is by the start of the text, so anything the box adds after the message
        // is left open. If no box appears, shown stays empty and the case fails.
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message))) << shown.toStdString();
    }
}

TEST_F(PositionRuleDesk, ChoicesShowAndRefuseWhatTheyMust)
{
    // A ratio of type B: the denominator row; "4" shows the exposure sets, a formula refuses "E".
    auto b = Form(QStringLiteral("B"), {QStringLiteral("c_valve_type=3")}, true);
    EXPECT_EQ(b->cboCtrlMode->GetValue(), QStringLiteral("2"));
    EXPECT_FALSE(b->Panel18->isHidden());
    EXPECT_EQ(b->lbHint1->text(), QStringLiteral("%"));
    // The handlers are called after each change in the order a user would cause them, and later
    // steps build on the state left by earlier ones.
    b->cboAmountType->SetValue(QStringLiteral("4"));
    b->cboAmountTypeChange();
    EXPECT_FALSE(b->PanelAsset->isHidden());
    b->cboAmountType->SetValue(QStringLiteral("1"));
    b->cboAmountTypeChange();
    EXPECT_TRUE(b->PanelAsset->isHidden());
    // Range "3" clears and locks the range boxes. Going back to "1" must unlock them again, or a
    // user who passed through "3" could no longer choose.
    b->cboRange->SetValue(QStringLiteral("3"));
    b->cboRangeChange();
    EXPECT_FALSE(b->chbRangeT->isChecked());
    EXPECT_FALSE(b->chbRangeT->isEnabled());
    EXPECT_FALSE(b->chbRangeI->isEnabled());
    b->cboRange->SetValue(QStringLiteral("1"));
    b->cboRangeChange();
    EXPECT_TRUE(b->chbRangeT->isEnabled());
    // Under mode "0" the sum box is ticked and locked. The mode stays at "0" from here on, which
    // is what makes the choice of "E" below a refused one.
    b->cboCtrlMode->SetValue(QStringLiteral("0"));
    b->cboCtrlModeChange();
    EXPECT_TRUE(b->chbSumCTL->isChecked());
    EXPECT_FALSE(b->chbSumCTL->isEnabled());
    // Dictionary 11019's "E" is not among the demo definition's, so it is offered here by hand.
    b->cboAmountType->addItem(QStringLiteral("E|证券市值"));
    b->cboAmountType->SetValue(QStringLiteral("E"));
    QString shown;
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    b->cboAmountTypeChange();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("当选择【控制方式】为'0-按计算公式时'，不能选择DEFGV类分母！")));
    // A refused denominator is cleared; the earlier choice "1" does not come back.
    EXPECT_EQ(b->cboAmountType->GetValue(), QString());

    // Type A: "所有持仓类型" stands alone; at level "2" the units of the chosen accounts.
    auto a = Form(QStringLiteral("A"), {QStringLiteral("c_valve_type=1")}, true);
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box);
        CloseBox(box);
    });
    a->ckcmbCCLX->setText(QStringLiteral("-1,1"));  // a change of the text runs the check
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\"所有持仓类型\" 选项只能单独使用，不能和其它项一起选择!")))
        << shown.toStdString();
    // The whole text is dropped, not just the conflicting part, so neither "-1" nor "1" remains
    // chosen.
    EXPECT_EQ(a->ckcmbCCLX->text(), QString());
    a->FAccountMode = QStringLiteral("2");  // a company keeping units offers level "2"
    // Form() has already initialised the rule under the former account mode, so the details are
    // loaded again after FAccountMode is changed.
    a->LoadRuleDetail(false);
    a->cboCtrlLevel->SetValue(QStringLiteral("2"));
    a->cboCtrlLevelChange();
    EXPECT_FALSE(a->Panel16->isHidden());
    EXPECT_EQ(a->lblFundControl->text(), QStringLiteral("单元控制:"));
    a->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    const QStringList units = a->chkAsset->Items();
    // Stops the test here on a short list, because front() must not be called on an empty one. At
    // least one unit must follow the entry for all units, or the loop below would check nothing.
    ASSERT_GE(units.size(), 2);
    EXPECT_EQ(units.front(), QStringLiteral("-1|所有单元|-1"));
    // Starts at 1 to pass over the entry for all units. Account 1 is the only one checked, so the
    // names of all remaining units must begin with "1. ".
    for (int i = 1; i < units.size(); ++i)
        EXPECT_TRUE(units[i].section(QLatin1Char('|'), 1).startsWith(QStringLiteral("1. "))) << units[i].toStdString();
}

// Node items of the frame's single list as "l_serial_id name".
QStringList Nodes(const TDimensionalityFrame& f)
{
    QStringList out;
    // Items are texts parted by bars, with the name in section 1 and the id in section 2. An item
    // "x|name|10" becomes "10 name"; section 0 is dropped.
    for (int i = 0; i < f.cboDim->count(); ++i)
        out << f.cboDim->itemText(i).section(QLatin1Char('|'), 2, 2) + QLatin1Char(' ') +
                   f.cboDim->itemText(i).section(QLatin1Char('|'), 1, 1);
    return out;
}

TEST_F(PositionRuleDesk, TheDimensionFrameOffersTheCompanysNodesAndTheCoveringLayers)
{
    // A layer of funds 3 and 5 beside the demo's layer of funds 1 and 2.
    for (const char* sql :
         {"insert into tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, l_company_no) values "
          "(9, '三五层', '1', 1)",
          "insert into tdimlayeraccount values (9, '1', '3'), (9, '1', '5')",
          "insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, "
          "l_fund_id, l_dimlayer_id) values (60, -1, 60, '三五池', 'P060', '5', -999, 9)"})
        bo_.office().database().exec(QString::fromUtf8(sql));
    TDimensionalityFrame f;
    QStringList classes;
    for (int i = 0; i < f.cboDimType->count(); ++i)
        classes << f.cboDimType->itemText(i).section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(classes.contains(QStringLiteral("0001")) && classes.contains(QStringLiteral("0002")))
        << "the company's classes by their key: " << classes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(classes.contains(QStringLiteral("5")) && classes.contains(QStringLiteral("1")));
    EXPECT_TRUE(Nodes(f).isEmpty()) << "nothing before a class";

    struct Case {
        const char* level;
        const char* accounts;
        QStringList layerNodes;
    };
    // A layer's node is offered when the layer covers all the chosen accounts. "3,5" lies in the
    // new layer and "1,2" in the demo's, while "1,3" is split between the two and gets no layer
    // node. At level "4", product 2 belongs to one layer more than product 1, and "-1" gets the
    // layer of all products.
    const Case cases[] = {
        {"1", "3,5", {"60 三五池(三五层)"}},
        {"1", "1,2", {"50 权益层推荐池(权益类账户层)"}},
        {"1", "1,3", {}},
        {"4", "2", {"51 全产品推荐池(全产品层)", "52 固收产品推荐池(固收产品层)"}},
        {"4", "1", {"51 全产品推荐池(全产品层)"}},
        {"4", "-1", {"51 全产品推荐池(全产品层)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.accounts);
        // The same frame serves all the cases, so Setup() must replace the list and not add to it:
        // node 60 from the first case may not appear in the second.
        f.Setup(QString::fromLatin1(c.level), QString::fromLatin1(c.accounts), QStringLiteral("5"), QString());
        const QStringList nodes = Nodes(f);
        ASSERT_FALSE(nodes.isEmpty());
        EXPECT_EQ(nodes.front(), QStringLiteral("0 自定义")) << "the whole class first";
        EXPECT_TRUE(nodes.contains(QStringLiteral("10 公司股票池(全公司)")));
        EXPECT_FALSE(nodes.contains(QStringLiteral("40 恒远投资池(全公司)"))) << "a fund's own pool is no company node";
        // Two filters leave the names that end in a layer. "50 ...(权益类账户层)" passes both, "10
        // 公司股票池(全公司)" fails the second, and the entry for the whole class has no bracket at all.
        // The order of the nodes counts too.
        EXPECT_EQ(nodes.filter(QStringLiteral(")")).filter(QStringLiteral("层)")), c.layerNodes);
    }
    // Other classes list their top nodes only.
    f.Setup(QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("110"));
    EXPECT_EQ(Nodes(f), QStringList({"0 申万行业", "100 金融(全公司)", "110 消费(全公司)", "120 能源(全公司)"}));
    EXPECT_EQ(f.ChosenNodes(), QStringLiteral("110"));
    // Reloading keeps the choice while it is still listed.
    f.Setup(QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    EXPECT_EQ(f.ChosenNodes(), QStringLiteral("110"));
}

// For each case the form is first refused without a dimension, then given one, saved, compared
// with its stored rows and reopened from them.
TEST_F(PositionRuleDesk, RulesByDimensionStoreTheirNodesAndReopenWithThem)
{
    struct Case {
        const char* what;
        const char* mode;
        const char* level;
        const char* funds;
        const char* units;
        const char* classCode;
        const char* nodes;
        QStringList rows;
        const char* reopenedClass;
    };
    // Chosen nodes are stored one per row, so "10,50" gives E:10 and E:50. The whole class, node
    // "0", is stored as the class code with a minus sign: class 1 gives E:-1 and class 5 gives
    // E:-5. For single nodes the rows do not name the class, yet the reopened form must show it
    // again, "0001" included.
    const Case cases[] = {
        {"one node", "3", "1", "1", "", "1", "100", {"E:100"}, "1"},
        {"the whole class", "3", "1", "1", "", "1", "0", {"E:-1"}, "1"},
        {"pools of the company and of a layer", "5", "1", "1,2", "", "5", "10,50", {"E:10", "E:50"}, "5"},
        {"the layer class whole", "5", "1", "1,2", "", "5", "0", {"E:-5"}, "5"},
        {"a company class", "5", "1", "1", "", "0001", "1001,1005", {"E:1001", "E:1005"}, "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Form(QStringLiteral("A"), {QStringLiteral("c_valve_type=1")}, true);
        f->edtSummary->setText(QStringLiteral("维度"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcmbCCLX->SetCheckedValues(QStringLiteral("1"));
        f->edtValue1->setText(QStringLiteral("5"));
        f->cboCtrlMode->SetValue(QString::fromLatin1(c.mode));
        f->cboCtrlModeChange();
        ASSERT_FALSE(f->Panel12->isHidden());
        // Several nodes can be chosen in mode 5 but not in mode 3, which is why the cases with two
        // nodes use mode 5.
        EXPECT_EQ(f->DimensionalityFrame->MultiSelect, QByteArray(c.mode) == "5");
        // Level and accounts come before the dimension, since the nodes a frame offers depend on
        // both. The change and exit handlers are called by hand because no user moves the focus
        // here.
        f->cboCtrlLevel->SetValue(QString::fromLatin1(c.level));
        f->cboCtrlLevelChange();
        f->ckcboFund->SetCheckedValues(QString::fromLatin1(c.funds));
        f->ckcboFundChange();
        f->ckcboFundExit();
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        // With the other fields filled, the missing dimension is what is left to refuse. The
        // message differs by mode: mode 3 asks for the dimension, mode 5 for its class.
        EXPECT_FALSE(f->CheckRuleValues());
        EXPECT_TRUE(shown.startsWith(QByteArray(c.mode) == "3" ? QStringLiteral("请选择【控制维度】!")
                                                               : QStringLiteral("请选择【维度大类】!")))
            << shown.toStdString();
        f->DimensionalityFrame->Setup(QStringLiteral("1"), QString::fromLatin1(c.funds), QString::fromLatin1(c.classCode),
                                      QString::fromLatin1(c.nodes));
        // Makes sure the frame accepted the nodes before the save; otherwise the stored rows would
        // be compared with a choice never made.
        ASSERT_EQ(f->DimensionalityFrame->ChosenNodes(), QString::fromLatin1(c.nodes));
        f->btnOkClick();
        ASSERT_EQ(f->result(), mrOk);
        const QString n = QString::number(f->FSerialNo);
        EXPECT_EQ(Rows(QStringLiteral("select c_param_type || ':' || vc_param_value from triskcontrolparam where "
                                      "l_serial_no = %1 and c_param_type = 'E' order by vc_param_value")
                           .arg(n)),
                  c.rows);
        // The thresholds are passed here as stored, without conversion to the typed unit. That
        // does no harm, as this form is not saved and only its mode and dimension are read.
        auto again = Form(QStringLiteral("A"), Rule(QStringLiteral("select * from triskcontrol where l_serial_no = ") + n),
                          false);
        EXPECT_EQ(again->cboCtrlMode->GetValue(), QString::fromLatin1(c.mode));
        EXPECT_EQ(again->DimensionalityFrame->ClassCode(), QString::fromLatin1(c.reopenedClass));
        EXPECT_EQ(again->DimensionalityFrame->ChosenNodes(), QString::fromLatin1(c.nodes));
    }
}

TEST_F(PositionRuleDesk, AUnitNetValueConditionIsStoredAndReopened)
{
    auto f = Form(QStringLiteral("A"), {QStringLiteral("c_valve_type=1")}, true);
    // The condition is entered on its own tab, so the test has no meaning if the form hides that
    // tab for this definition.
    ASSERT_TRUE(f->pgcMain->isTabVisible(f->pgcMain->indexOf(f->tsNetValue)));
    f->edtSummary->setText(QStringLiteral("净值"));
    f->cboCompDir->SetValue(QStringLiteral("1"));
    f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    f->ckcmbCCLX->SetCheckedValues(QStringLiteral("1"));
    f->StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600000SS"));
    f->StockInputFrame->btnSelect->click();
    f->edtValue1->setText(QStringLiteral("5"));
    QComboBox* direction = f->FNetValueFrame->cboDirection;
    // This is a plain combo box without a lookup by code, so the items are walked. Matching "1|"
    // with its bar keeps a code such as "10" from being taken for "1".
    for (int i = 0; i < direction->count(); ++i)
        if (direction->itemText(i).startsWith(QStringLiteral("1|")))
            direction->setCurrentIndex(i);
    f->FNetValueFrame->edtValue->setText(QStringLiteral("1.05"));
    // Setting the text does not move the focus, so the exit handler is called by hand before the
    // save.
    f->FNetValueFrame->edtValueExit();
    f->btnOkClick();
    ASSERT_EQ(f->result(), mrOk);
    const QString n = QString::number(f->FSerialNo);
    // Value and direction share one row of type N. A rule saved without the condition has the
    // value 0 there, as the first test shows.
    EXPECT_EQ(Rows(QStringLiteral("select vc_param_value || '/' || c_param_direction from triskcontrolparam where "
                                  "l_serial_no = %1 and c_param_type = 'N'")
                       .arg(n)),
              QStringList{QStringLiteral("1.05/1")});
    auto again = Form(QStringLiteral("A"), Rule(QStringLiteral("select * from triskcontrol where l_serial_no = ") + n),
                      false);
    EXPECT_EQ(again->FNetValueFrame->DirectionCode(), QStringLiteral("1"));
    EXPECT_EQ(again->FNetValueFrame->edtValue->text(), QStringLiteral("1.05"));
}

TEST_F(PositionRuleDesk, TheRuleViewerOpensTheDemoRuleInThisForm)
{
    // The viewer creates the form through this factory, so the test never holds it and can reach
    // it only while it is open, from the modal hook.
    RegisterRuleEditor(QStringLiteral("ABC"), [] { return std::make_unique<TfrmRiskValueA>(); });
    QString threshold, stock, caption;
    // Starts as true so that the check for a disabled button fails if the hook never ran.
    bool okEnabled = true;
    WhenModal([&](QWidget* w) {
        auto* f = dynamic_cast<TfrmRiskValueA*>(w);
        ASSERT_NE(f, nullptr);
        // The values are copied out while the form is open, because it belongs to the viewer and
        // may be gone once ShowRiskSet() returns.
        threshold = f->edtValue1->text();
        stock = f->StockInputFrame->StockList.value(0);
        caption = f->lblTitle->text();
        okEnabled = f->btnOk->isEnabled();
        CloseBox(w);
    });
    EXPECT_TRUE(ShowRiskSet(11));
    EXPECT_EQ(threshold, QStringLiteral("150"));
    EXPECT_EQ(stock, QStringLiteral("600000|浦发银行|600000SS"));
    EXPECT_EQ(caption, QStringLiteral("证券持仓数量控制（绝对控制）"));
    EXPECT_FALSE(okEnabled);
}

// The demo desk's position rules, opened for a change as the rule list hands them over
// (thresholds in the units they are typed in) and saved unchanged: every row the form needs
// is stored, so nothing is refused and the rule and its parameters come back as they were.
TEST_F(PositionRuleDesk, TheDemoRulesAreModifiedAndStoredAsTheyWere)
{
    // The order of the columns matters beyond the comparison: the loop below takes the rule type
    // from the first character and c_valve_type from section 5 of this text.
    const QString rule = QStringLiteral(
        "select c_risk_type || '|' || c_subtype || '|' || coalesce(vc_fund_ids, '') || '|' || c_layer || '|' || "
        "coalesce(vc_layer_ids, '') || '|' || c_valve_type || '|' || c_control_type || '|' || c_fund_collect || '|' || "
        "en_valve1 || '|' || coalesce(en_valve2, '') || '|' || c_valve1_operation || '|' || vc_summary from "
        "triskcontrol where l_serial_no = %1");
    // Rows of type N are left out because saving without a net value condition writes "N:0", a row
    // the stored rule need not have had before.
    const QString params = QStringLiteral("select c_param_type || ':' || vc_param_value from triskcontrolparam where "
                                          "l_serial_no = %1 and c_param_type <> 'N' order by c_param_type, vc_param_value");
    // A quantity rule by security, a cost rule of an account, ratio rules by class of all
    // accounts and of a product.
    for (const int serial : {11, 85, 13, 84}) {
        SCOPED_TRACE(serial);
        const QString before = Value(rule.arg(serial));
        const QStringList paramsBefore = Rows(params.arg(serial));
        // Without this guard a missing rule would give empty texts before and after, and the final
        // comparisons would pass on nothing.
        ASSERT_FALSE(before.isEmpty());
        QStringList values = Rule(QStringLiteral("select * from triskcontrol where l_serial_no = %1").arg(serial));
        for (QString& v : values)
            if (v.startsWith(QLatin1String("en_valve")) && v.section(QLatin1Char('='), 1).size() > 0)
                v = v.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') +
                    QString::number(DisplayThreshold(v.section(QLatin1Char('='), 1).toDouble(),
                                                     before.section(QLatin1Char('|'), 5, 5), before.left(1)));
        auto f = Form(before.left(1), values, false);
        // A static-only rule is saved after the question whether it should not reach orders.
        const bool staticOnly =
            !Value(QStringLiteral("select vc_effect_range from triskcontrol where l_serial_no = %1").arg(serial))
                 .contains(QRegularExpression(QStringLiteral("[12]")));
        QStringList shown;
        // Both branches collect the texts of the boxes in shown. A static-only rule must raise
        // exactly the one question, any other rule none, so an unexpected box fails the test with
        // its text in the message.
        if (staticOnly) {
            testing_support::AnswerBoxes(&shown, 1);
            f->btnOkClick();
        } else {
            shown = testing_support::RefuseBoxesDuring([&f] { f->btnOkClick(); });
        }
        EXPECT_EQ(f->result(), mrOk) << shown.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(shown,
                  staticOnly ? QStringList{QStringLiteral("作用范围没有选择[交易]或[指令],是否继续?")} : QStringList());
        EXPECT_EQ(Value(rule.arg(serial)), before);
        EXPECT_EQ(Rows(params.arg(serial)), paramsBefore);
    }
}

// A threshold rule whose kind the list could not tell (a type node without subtypes) is not
// saved as a rule without thresholds: the form says why and stores nothing.
TEST_F(PositionRuleDesk, ARuleWithoutAThresholdKindIsRefused)
{
    // Both ways of saving are tried, since they write to different tables and neither may let the
    // rule through.
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "for review" : "direct");
        // The counts of live rules and of tcheck rows are joined as "n/m", so one comparison shows
        // a row added to either table.
        const QString before = Value(QStringLiteral("select (select count(*) from triskcontrol) || '/' || "
                                                    "(select count(*) from tcheck)"));
        // The kind is passed but empty, where the other tests give a value such as
        // "c_valve_type=1". The fields filled below leave it as the one gap in the rule.
        auto f = Form(QStringLiteral("C"), {QStringLiteral("C_VALVE_TYPE="), QStringLiteral("c_risk_type=C")}, true, review);
        f->edtSummary->setText(QStringLiteral("无阀值类型"));
        f->cboCompDir->SetValue(QStringLiteral("1"));
        f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
        f->StockInputFrame->fmStockCode1->SetInterCode(QStringLiteral("600000SS"));
        f->StockInputFrame->btnSelect->click();
        f->edtValue1->setText(QStringLiteral("5"));
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            CloseBox(box);
        });
        // Goes through the whole save and not just CheckRuleValues(), because the point is also
        // that nothing has been written when it returns.
        f->btnOkClick();
        EXPECT_NE(f->result(), mrOk);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("阀值类型未确定"))) << shown.toStdString();
        EXPECT_EQ(Value(QStringLiteral("select (select count(*) from triskcontrol) || '/' || "
                                       "(select count(*) from tcheck)")),
                  before);
    }
}

}  // namespace
