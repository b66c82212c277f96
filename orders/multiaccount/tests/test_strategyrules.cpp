// The checks and sums of the strategy editors that need no window: names and memos in bytes,
// split triggers, account weights and their shares, the quote-price weights as stored, and the
// list scopes run against the demo's strategies.

#include "orders/multiaccount/frmmesbase.h"
#include "orders/multiaccount/frmmesentsplit.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmmespriceamount.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include "framework/data/query/ovsdb_reg.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

TEST(StrategyNames, AreCountedInBytesOfTheLocalCodePage)
{
    // The character takes two bytes, so 25 of them fill the 50 allowed for a name and 26 make 52;
    // for the memo, 100 fill the 200.
    const QString han = QStringLiteral("策");
    // Blanks around a name are not counted: 25 characters with two blanks on each side pass, and a
    // name of blanks alone is treated as empty.
    const struct {
        QString Name, Memo;
        const char* Fault;
    } cases[] = {
        {han.repeated(25), QString(), ""},
        {han.repeated(26), QString(), "策略名称最多50个英文字符或25个中文。"},
        {QString(50, QLatin1Char('a')), QString(), ""},
        {QStringLiteral("  ") + han.repeated(25) + QStringLiteral("  "), QString(), ""},
        {QStringLiteral("   "), QString(), "请输入策略名称。"},
        {QStringLiteral("名"), han.repeated(100), ""},
        {QStringLiteral("名"), han.repeated(101), "备注最多200个英文字符或100个中文。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmMESBase::NameMemoFault(c.Name, c.Memo), QString::fromUtf8(c.Fault))
            << c.Name.size() << " characters, memo " << c.Memo.size();
}

TEST(SplitTriggers, RefuseInThePartsOrder)
{
    // Ticks a single trigger, so a fault can come only from that part. In the cases by shares, 0
    // is the overall trigger, 1 stocks, 2 bonds and 4 warrants.
    const auto only = [](int index, double value) {
        TSplitTriggers t;
        t.Checked[size_t(index)] = true;
        t.Value[size_t(index)] = value;
        return t;
    };
    // The 0 stands at an earlier index than the 100.5, yet the message about 100 is expected. The
    // upper bound must thus be tested over the parts before the lower one.
    TSplitTriggers overAndZero;
    overAndZero.Checked = {false, true, false, true, false};
    overAndZero.Value = {0, 0, 0, 100.5, 0};
    const struct {
        const char* what;
        // Type 1 reads the values as share counts with a lot rule per part, type 2 as percentages
        // above 0 and up to and including 100. So 150 fails for stocks but passes as the overall
        // trigger, which need only be whole.
        int type;
        TSplitTriggers t;
        const char* fault;
    } cases[] = {
        {"stocks 150", 1, only(1, 150), "股票类自动拆分触发股数必须为100的整数倍!"},
        {"stocks 200", 1, only(1, 200), ""},
        {"bonds 15", 1, only(2, 15), "债券类自动拆分触发股数必须为10的整数倍!"},
        {"bonds 20", 1, only(2, 20), ""},
        {"warrants 0", 1, only(4, 0), "权证类自动拆分触发股数必须大于零!"},
        {"overall 150.5", 1, only(0, 150.5), "委托自动拆分触发股数必须为整数!"},
        {"overall 150", 1, only(0, 150), ""},
        {"overall 0", 1, only(0, 0), "委托自动拆分触发股数必须大于零!"},
        {"nothing", 1, TSplitTriggers(), "自动拆单设置不能为空。"},
        {"percent 100", 2, only(1, 100), ""},
        {"percent 100.5", 2, only(3, 100.5), "自动拆分触发比例必须为正数且不能大于100。"},
        {"percent 0", 2, only(0, 0), "自动拆分触发比例必须为正数且不能小于等于0。"},
        {"above 100 is told before not above 0", 2, overAndZero, "自动拆分触发比例必须为正数且不能大于100。"},
        {"nothing by percent", 2, TSplitTriggers(), "自动拆单设置不能为空。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTriggersFault(c.type, c.t), QString::fromUtf8(c.fault)) << c.what;
}

TEST(AccountWeights, TypedWeightsAndTheirShares)
{
    // Thousands separators are accepted, and an empty text counts as 0. The upper bound is
    // exclusive: 999,999.99 passes and 1,000,000 does not.
    const struct {
        const char* typed;
        const char* fault;
    } typed[] = {
        {"0", "帐户权重必须大于0。"},
        {"", "帐户权重必须大于0。"},
        {"999,999.99", ""},
        {"999999.99", ""},
        {"1,000,000", "帐户权重必须小于1000,000。"},
        {"abc", "请输入正确的帐户权重。"},
        {"-2", "帐户权重必须大于0。"},
    };
    for (const auto& c : typed) {
        // Receives the parsed weight; only the message is compared here.
        double v = 0;
        EXPECT_EQ(WeightFault(QString::fromUtf8(c.typed), v), QString::fromUtf8(c.fault)) << c.typed;
    }

    // 1, 1, 2 ticked; the unticked row keeps its share, the fund-less row is left out.
    std::vector<TAccountWeight> rows{
        {7, 71, true, 1, 0}, {7, 72, true, 1, 0}, {8, 81, true, 2, 0}, {8, 82, false, 5, 12.5}, {0, 0, true, 9, 0}};
    // The ticked weights add up to 4, so a weight of 1 becomes 25. Had the fund-less row's 9 been
    // counted, the sum would be 13 and the same row would get about 7.7.
    NormaliseWeightRows(rows);
    EXPECT_DOUBLE_EQ(rows[0].Real, 25.0);
    EXPECT_DOUBLE_EQ(rows[1].Real, 25.0);
    EXPECT_DOUBLE_EQ(rows[2].Real, 50.0);
    // The unticked row is neither recalculated nor cleared, and its weight of 5 is not in the sum.
    EXPECT_DOUBLE_EQ(rows[3].Real, 12.5);
    EXPECT_DOUBLE_EQ(rows[4].Real, 0.0);
    // Thirds at four decimals, halves away from zero.
    std::vector<TAccountWeight> thirds{{1, 1, true, 1, 0}, {1, 2, true, 2, 0}};
    // Each share is rounded by itself; in this case the two still add up to 100.
    NormaliseWeightRows(thirds);
    EXPECT_DOUBLE_EQ(thirds[0].Real, 33.3333);
    EXPECT_DOUBLE_EQ(thirds[1].Real, 66.6667);
}

TEST(QuotePriceWeights, KeepTheLastCommaAndSkipItemsWithoutKey)
{
    // Each item ends with a comma, the last one too, and the stored text has to keep that form.
    EXPECT_EQ(
        JoinQuotePriceText({{QStringLiteral("13"), QStringLiteral("60")}, {QStringLiteral("1"), QStringLiteral("40")}}),
        QStringLiteral("13|60,1|40,"));
    EXPECT_EQ(JoinQuotePriceText({}), QString());
    // The item "|5" has no key and is dropped, and the final comma must not produce an empty third
    // item.
    const auto items = SplitQuotePriceText(QStringLiteral("13|60,|5,1|40,"));
    // Ends the test on a wrong count, before the second item is read by index.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], (std::pair<QString, QString>(QStringLiteral("1"), QStringLiteral("40"))));
}

// Adds nothing to OrderDesk; it gives these tests their own name and inherits the database handle
// bo_.
class StrategyScopes : public OrderDesk { };

// The demo: zhangwei's personal equity trade strategies 2, 3, 4 and the company's 6; lina's
// futures ones 61 to 65 and the company's futures 66. Each desk lists only its own.
TEST_F(StrategyScopes, ListThePersonalTheCompanysOrBothOfTheDesk)
{
    // Three rows that must not turn up in any list: 50 differs from a listed one by its effect
    // type '0', 51 belongs to company 2, and 52 is the personal strategy of operator 1.
    bo_.exec(QStringLiteral("insert into TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, "
                            "l_coperator_no, c_oper_type, l_company_no, c_effect_type) values "
                            "(50, 9, '已删除', '2', 2, '1', 1, '0'), (51, 9, '他司', '2', 2, '2', 2, '1'), "
                            "(52, 9, '管理员的', '2', 1, '1', 1, '1')"));
    const struct {
        int scope;
        const char* operatorNo;
        const char* effect;
        // The ids are expected in list order, by strategy number and then by id, so a change in
        // sorting fails as well.
        const char* ids;
    } cases[] = {
        {kScopePersonal, "2", "1", "2,3,4"},
        {kScopeCompany, "2", "1", "6"},
        {kScopeBoth, "2", "1", "6,2,3,4"},
        {kScopePersonal, "2", "2", ""},
        {kScopePersonal, "3", "2", "62,63,64"},
        {kScopeCompany, "3", "2", "66"},
        {kScopeBoth, "3", "2", "66,62,63,64"},
        // The entry windows: every kind, his own or the company's.
        {kScopeTradable, "3", "2", "66,61,62,65,63,64"},
    };
    for (const auto& c : cases) {
        TKWQuery q;
        q.SetSyncReq(true);
        // The filter is only a condition on the alias tsr, so the select and the order are
        // supplied around it. The text has to be set before values can be bound to it.
        q.SetSQLText(QStringLiteral("select tsr.l_strategy_id from TSTRATEGYS tsr where ") + StrategyFilterText(c.scope) +
                     QStringLiteral(" order by tsr.l_strategy_no, tsr.l_strategy_id"));
        // The same four values are bound for each scope, so callers need not know which of them a
        // scope uses.
        BindStrategyFilter(q, QStringLiteral("2"), QString::fromLatin1(c.operatorNo), QStringLiteral("1"),
                           QString::fromLatin1(c.effect));
        q.Open();
        QStringList ids;
        for (q.First(); !q.Eof(); q.Next())
            ids << q.Fields(0).AsString();
        // Joining the ids compares content, order and count in one step; a scope without a match
        // gives an empty text.
        EXPECT_EQ(ids.join(u','), QString::fromLatin1(c.ids))
            << "scope " << c.scope << " operator " << c.operatorNo << " desk " << c.effect;
    }
    // The list's own statement: the heads by number, the kind and desk bound.
    TKWQuery list;
    list.SetSyncReq(true);
    OpenStrategyList(list, kScopePersonal, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("1"));
    // The count is asserted first because the name below is read from the current row, which must
    // exist.
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName(QStringLiteral("vc_strategy_name")).AsString(), QStringLiteral("期货单元"));
}

}  // namespace
