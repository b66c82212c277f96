// The close-out management of the futures loan units: its status, filter and allowed-ratio
// rules, its rights statements and close-type record through the demo back office as wangfang,
// and the window's actions on the current row.

#include "futures/queries/closeoutmanage.h"

#include "backoffice/core/backoffice.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "futures/holdings/futureholdingslite.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using futures::CloseOutAllowedRatio;
using futures::CloseOutFilterExpression;
using futures::LoanUnitStatus;

TEST(CloseOutRules, StatusByWarnTypeAndLoan)
{
    const struct {
        double equity, loan;
        const char* type;
        double warning, stop;
        int status;
    } cases[] = {
        {1300, 500, "1", 1200, 900, 0},   // above the warning line
        {1000, 500, "1", 1200, 900, -1},  // between the lines
        {900, 500, "1", 1200, 900, -2},   // at the stop line
        {1300, 500, "2", 1200, 900, -2},  // the equity less the loan: 800
        {1800, 500, "2", 1200, 900, 0},   // 1300 above
        {100, 0, "1", 1200, 900, 0},      // no loan: always normal
        {100, -5, "3", 1200, 900, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoanUnitStatus(c.equity, c.loan, QString::fromLatin1(c.type), c.warning, c.stop), c.status)
            << c.equity << " " << c.type;
}

TEST(CloseOutRules, TheSevenBoxesMakeTheFilter)
{
    EXPECT_EQ(CloseOutFilterExpression(true, false, true, false, true, false, true),
              u"((1=0) or (C_ASSET_STATUS = 0) or (C_ASSET_STATUS = -2)) and ((1=0) or (C_PC_TYPE = '1')) and "
              "((1=0) or (l_total_amount > 0))"_qs);
    EXPECT_EQ(CloseOutFilterExpression(false, false, false, true, false, true, false),
              u"((1=1)) and ((1=0) or (C_PC_TYPE = '0')) and ((1=0) or (l_total_amount = 0))"_qs);
    EXPECT_EQ(CloseOutFilterExpression(false, false, false, false, false, false, false),
              u"((1=1)) and ((1=1)) and ((1=1))"_qs);
}

TEST(CloseOutRules, TheAllowedRatioIsCappedOnlyWhenTheParameterSaysSo)
{
    const std::vector<futures::TYieldTier> tiers = {{u"1"_qs, -0.1, 0.3, 1}, {u"1"_qs, 0, 0.5, 2}, {u"1"_qs, 0.1, 0.8, 3}};
    const struct {
        const char* param;
        const char* group;
        double yield, ratio, allowed;
    } cases[] = {
        {"0", "1", -5, 0.9, 0.9},                            // hidden, the largest ratio
        {"1", "1", -5, 0.9, 0.5},                            // capped by the first tier it reaches
        {"1", "1", -20, 0.9, 0.3}, {"1", "", -5, 0.9, 0.9},  // no template group
        {"2", "1", -5, 0.9, 0.9},                            // shown uncapped
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(
            CloseOutAllowedRatio(QString::fromLatin1(c.param), tiers, QString::fromLatin1(c.group), c.yield, c.ratio),
            c.allowed)
            << c.param << "/" << c.group << "/" << c.yield;
}

class CloseOutManage : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"4"_qs);
        QDir().mkpath(skin_->dir().file(u"UserData/4"_qs));
        RefreshMemStore(u"tmarketinfo,tasset,tfundinfo,toperator"_qs);
        bo_.exec(u"insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                 "vc_rights) values (3, '2', 38, 3832, 0, '12')"_qs);
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    QString Run(const QString& sql)
    {
        try {
            orders::ExecuteSql(sql);
            return QString();
        } catch (const KwError& e) {
            return e.message();
        }
    }
    QString CloseType(qint64 caller, const char* subAccount, const char* field, const char* value)
    {
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("tablename", 50);
        p.AddStrField("opttype", 50);
        p.AddStrField("L_LOANSUBACCOUNT_ID", 10);
        p.AddStrField(field, 10);
        p.FindField("tablename")->SetValue(u"tloansubaccount"_qs);
        p.FindField("opttype")->SetValue(u"3"_qs);
        p.FindField("L_LOANSUBACCOUNT_ID")->SetValue(QString::fromLatin1(subAccount));
        p.FindField(field)->SetValue(QString::fromLatin1(value));
        p.EndPack();
        const ServiceReply reply = bo_.office().services().find(u"svc_bdupdate"_qs)(
            testing_support::RequestAs(caller, u"svc_bdupdate"_qs, QByteArray(p.GetBuffer(), p.GetLength())));
        return reply.outcome == ServiceReply::Outcome::Success ? QString() : GbkDecode(reply.data);
    }
};

// Freezing or restoring twice changes nothing the second time, through the gate as the window
// sends it.
TEST_F(CloseOutManage, FreezingAndRestoringTwiceChangeTheRightOnce)
{
    const QString rights = u"select vc_rights from topfundright where l_operator_no = 3 and l_asset_id = 3832 and "
                           "c_layer = '2'"_qs;
    const QList<QPair<int, int>> unit = {qMakePair(3832, 3)};
    const struct {
        bool freeze;
        const char* after;
    } steps[] = {{true, "1"}, {true, "1"}, {false, "12"}, {false, "12"}};
    for (const auto& s : steps) {
        EXPECT_EQ(Run(futures::UnitRightStatement(s.freeze, unit)), QString()) << s.freeze;
        EXPECT_EQ(Value(rights), QString::fromLatin1(s.after)) << s.freeze;
    }
    // A trader who is not the unit's main trader is refused by the back office.
    EXPECT_TRUE(Run(futures::UnitRightStatement(true, {qMakePair(3832, 1)})).contains(u"ORA-01031"_qs));
}

// The close-out operator's missing rights: the account row stands for the account, a right row
// without "2" is widened, a unit without a row is added.
TEST_F(CloseOutManage, TheCloseOutOperatorsMissingRightsOnTheUnits)
{
    const auto missing = [this] {
        TKWQuery q;
        q.SetSQLText(futures::MissingCloseOutRightsSql(1, {3832}));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + u'/' + q.Fields(1).AsString() + u'/' + q.Fields(2).AsString();
        return out.join(u' ');
    };
    EXPECT_EQ(missing(), QString()) << "wangfang holds 12 on the account and the unit";
    bo_.exec(u"update topfundright set vc_rights = '1' where l_operator_no = 4 and l_fund_id = 38 and c_layer = '2'"_qs);
    EXPECT_EQ(missing(), u"38/3832/3"_qs);
    bo_.exec(u"delete from topfundright where l_operator_no = 4 and l_fund_id = 38"_qs);
    EXPECT_EQ(missing(), u"38/-1/1 38/3832/1"_qs);
}

TEST_F(CloseOutManage, TheBackOfficeChangesOnlyTheCloseTypeOfItsCompanysLoanUnits)
{
    const struct {
        const char* what;
        qint64 caller;
        const char* subAccount;
        const char* field;
        const char* value;
        const char* refusal;  // empty: stored
    } cases[] = {
        {"lina, without the close-out management", 3, "3832", "C_PC_TYPE", "'1'", "没有维护"},
        {"another column", 4, "3832", "EN_CUR_LOAN", "0", "只能修改平仓类型"},
        {"a type that does not exist", 4, "3832", "C_PC_TYPE", "'7'", "平仓类型[7]无效"},
        {"a unit that is not a loan unit", 4, "31", "C_PC_TYPE", "'1'", "不是本公司的借贷单元"},
        {"automatic", 4, "3832", "C_PC_TYPE", "'1'", ""},
    };
    for (const auto& c : cases) {
        const QString refusal = CloseType(c.caller, c.subAccount, c.field, c.value);
        if (*c.refusal == 0)
            EXPECT_EQ(refusal, QString()) << c.what;
        else
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << refusal.toStdString();
    }
    EXPECT_EQ(Value(u"select c_pc_type || '/' || en_cur_loan from tloansubaccount where l_asset_id = 3832"_qs),
              u"1/500000"_qs);
}

// The window lists the loan unit with its computed status; an action with no row selected acts
// on the current row, and after "平仓" the holdings keep to the closed units.
TEST_F(CloseOutManage, TheWindowActsOnTheCurrentRowWhenNoneIsSelected)
{
    auto form = std::make_unique<futures::TFrmFundAssetManage>();
    form->show();
    QCoreApplication::processEvents();
    TKWQuery* q = form->kwqryAssetInfo;
    ASSERT_TRUE(q->Active());
    // warning, normal, stop, and normal without a loan below both lines
    QStringList statuses;
    for (int r = 0; r < q->RecordCount(); ++r)
        statuses << q->TextAt(r, q->FindField(u"L_ASSET_ID"_qs)->Index()) + u':' +
                        q->TextAt(r, q->FindField(u"C_ASSET_STATUS"_qs)->Index());
    EXPECT_EQ(statuses.join(u' '), u"3832:-1 3833:0 3834:-2 3835:0"_qs);
    EXPECT_EQ(form->RememberedUnit, 3832);
    form->DBGridEh1->clearSelection();
    form->WalkSelection();
    ASSERT_EQ(form->Picks.size(), 1u);
    EXPECT_EQ(form->Picks[0].l_asset_id, 3832);
    EXPECT_EQ(form->Picks[0].L_TRADE_OPERATORNO, 3);
    EXPECT_EQ(form->Picks[0].l_loansubaccount_id, 3832);
}

// What wangfang reads of the loan units: each unit's number in the fixed first column, the count
// and the sums in the footer, and the unit's entrusts and deals without a fold handle beside them.
TEST_F(CloseOutManage, TheUnitsShowTheirNumbersAndTheFooterTheirCountAndSums)
{
    auto form = std::make_unique<futures::TFrmFundAssetManage>();
    form->resize(1366, 700);
    form->show();
    QCoreApplication::processEvents();
    TKWQuery* q = form->kwqryAssetInfo;
    ASSERT_TRUE(q->Active() && q->RecordCount() == 4);
    QTableView* grid = form->DBGridEh1;
    ASSERT_EQ(testing_support::ShownTitles(grid).value(0), u"单元编号"_qs);
    const int number = testing_support::ColumnTitled(grid, u"单元编号"_qs),
              equity = testing_support::ColumnTitled(grid, u"当前权益"_qs),
              loan = testing_support::ColumnTitled(grid, u"已借金额"_qs);
    const int asset = q->FindField(u"L_ASSET_ID"_qs)->Index();
    double equities = 0, loans = 0;
    for (int r = 0; r < q->RecordCount(); ++r) {
        const QString unitNo = Value(u"select vc_asset_no from tasset where l_asset_id = "_qs + q->TextAt(r, asset));
        EXPECT_FALSE(unitNo.isEmpty());
        EXPECT_EQ(testing_support::DrawnIn(grid, grid->model()->index(r, number)).text, unitNo);
        // The fixed column is a view of its own laid over the grid: what the user reads.
        if (QTableView* fixed = TDBGridEhFeatures::Of(grid)->FrozenView()) {
            EXPECT_EQ(testing_support::DrawnIn(fixed, fixed->model()->index(r, number)).text, unitNo);
        }
        equities += q->TextAt(r, q->FindField(u"EN_ZHQY"_qs)->Index()).toDouble();
        loans += q->TextAt(r, q->FindField(u"EN_CUR_LOAN"_qs)->Index()).toDouble();
    }
    TGridFooter* footer = TDBGridEhFeatures::Of(grid)->Footer();
    ASSERT_TRUE(footer && footer->isVisible());
    EXPECT_EQ(footer->TextOf(number), u"合计(4条)"_qs);
    const struct {
        int column;
        double sum;
    } sums[] = {{equity, equities}, {loan, loans}};
    for (const auto& c : sums) {
        EXPECT_GT(c.sum, 0);
        EXPECT_DOUBLE_EQ(footer->TextOf(c.column).remove(u',').toDouble(), c.sum);
    }
    for (const char* name : {"btnStretchLeft", "btnStretchRight"})
        for (QWidget* tab : {form->tsEntrust, form->tsDeal}) {
            auto* handle = tab->findChild<QToolButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(handle) << name;
            EXPECT_TRUE(handle->isHidden()) << name;
        }
}

// With two default strategies in the company there is no close-out operator: "设置自动平仓"
// refuses before it asks, and no unit changes.
TEST_F(CloseOutManage, TwoDefaultStrategiesStopTheAutomaticCloseOut)
{
    bo_.exec(u"insert into tstrategytradeing (l_strategy_serialno, l_company_no, l_trade_operator, c_default_strategy) "
             "values (2, 1, 3, '1')"_qs);
    auto form = std::make_unique<futures::TFrmFundAssetManage>();
    form->show();
    QCoreApplication::processEvents();
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    form->btnSetPc->click();
    EXPECT_EQ(seen, QStringList({u"请先设置平仓策略"_qs}));
    EXPECT_EQ(Value(u"select group_concat(c_pc_type, '') from tloansubaccount where l_asset_id between 3832 and 3835"_qs),
              u"0000"_qs);
}
