// The loan-management position view against the back office: the operator's rows, the full
// price of a bond with its bought interest, and the busy and empty-operator rules.
#include "orders/services/views/formunitstockforloanmanage.h"
#include "orders/services/store/unitstockdatastore.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/query/ovsdb_reg.h"
#include "testing/drawn.h"
#include "testing/screens.h"

#include <QLabel>
#include <QHeaderView>
#include <QTableView>

namespace {

using namespace orders;

// Recalculate runs first and the loan rule is then applied over its figures. In the second case a
// cost of 10000 over 1000 units is 10 each, so the 400 sold cost 4000 and 300 + 5000 - 10 - 4000
// leaves 1290. The first case has no opening or bought amount and takes off no cost, giving 5290.
// In the third only the delivered 50 is left.
TEST(LoanManageRule, RealisedProfitTakesTheAverageCostOfThePartSold)
{
    struct Case {
        const char* what;
        double current, sale, begin, buy, cost, saleBalance, saleFee, delivered;
        double realised;
    };
    const Case cases[] = {
        {"no opening or bought amount: no cost of the sold part", 0, 400, 0, 0, 10000, 5000, 10, 300, 5290},
        {"average cost of the sold part", 600, 400, 1000, 0, 10000, 5000, 10, 300, 300 + 5000 - 10 - 4000},
        {"nothing held or sold", 0, 0, 100, 0, 10000, 0, 0, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TUnitStockStoreEntity r;
        r.l_current_amount = c.current;
        r.l_sale_amount = c.sale;
        r.l_begin_amount = c.begin;
        r.l_buy_amount = c.buy;
        r.en_untransfered_invest = c.cost;
        r.en_sale_balance = c.saleBalance;
        r.en_sale_fee = c.saleFee;
        // Both fields start from the delivered profit. After the rule the accumulated one must be
        // the floating profit plus the realised one.
        r.DeliveredAccumulateProfit = r.en_accumulate_Profit = c.delivered;
        // With an asset value and a position value both set, the zero ratio expected below can't
        // come from empty inputs.
        r.en_asset_value = 1e6;
        r.en_value = 900;
        TUnitStockStoreEntity::Recalculate(r);
        ApplyLoanManageRule(r);
        EXPECT_NEAR(r.en_real_profit, c.realised, 1e-9);
        EXPECT_NEAR(r.en_accumulate_Profit, r.en_float_profit + c.realised, 1e-9);
        EXPECT_EQ(r.en_value_per_assetvalue, 0);
    }
}

class LoanView : public ViewDesk {
protected:
    // The form must have been shown once before SetOperatorNo opens a query, so the tests take it
    // from here already shown. The caller owns it.
    std::unique_ptr<TfrmUnitStockForLoanManage> Shown()
    {
        auto form = std::make_unique<TfrmUnitStockForLoanManage>();
        form->resize(1000, 400);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
};

TEST_F(LoanView, ABondsFullPriceTakesItsBoughtInterest)
{
    auto form = Shown();
    EXPECT_FALSE(form->Busy()) << "the first show only clears the busy flag";
    EXPECT_FALSE(form->qryBase->Active());
    form->SetOperatorNo(QStringLiteral("2"));
    TKwDataSet* q = form->qryBase;
    ASSERT_TRUE(q->Active());
    ASSERT_TRUE(q->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("101788SZ")));
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("en_cost_price")).AsFloat(), 98);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("en_full_cost")).AsFloat(), 100500);
    // The full price is the cost price plus the bought interest per unit: 98 + 2.5 = 100.5.
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("en_full_price")).AsFloat(), 100.5);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("en_bond_interest")).AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("EN_LAST_PRICE")).AsFloat(), 99.2) << "SF_AVG_PRICE";
    EXPECT_NEAR(q->FieldByName(QStringLiteral("en_updown_ratio")).AsFloat(), (99.2 - 99) / 99 * 100, 1e-9);
    EXPECT_EQ(q->FieldByName(QStringLiteral("vc_stock_name")).AsString(), QStringLiteral("24国债08"));
    // The field's index serves as the grid's column, and RecNo counts from 1 while model rows
    // count from 0. The column is hidden in the grid, but its text can still be read from the
    // model.
    const int column = q->FieldByName(QStringLiteral("en_full_price")).Index();
    EXPECT_EQ(form->grdMain->model()->index(q->RecNo() - 1, column).data().toString(), QStringLiteral("100.5000"));
    EXPECT_TRUE(form->grdMain->horizontalHeader()->isSectionHidden(column));

    ASSERT_TRUE(q->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("600000SS")));
    // A share has no bond interest, and its cell must say so instead of showing a zero.
    const int interest = q->FieldByName(QStringLiteral("en_bond_interest")).Index();
    EXPECT_EQ(form->grdMain->model()->index(q->RecNo() - 1, interest).data().toString(), QStringLiteral("N/A"));

    QStringList codes;
    // The walk leaves the cursor at the end. The number of codes collected is then what the page
    // text must state, so the check doesn't depend on how many rows the demo data holds.
    for (q->First(); !q->Eof(); q->Next())
        codes << q->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString();
    EXPECT_FALSE(codes.contains(QStringLiteral("500951SS"))) << "asset class 6";
    EXPECT_FALSE(codes.contains(QStringLiteral("600028SS"))) << "another operator's unit";
    EXPECT_EQ(form->txtPageInfoCount->text(), QStringLiteral("操作员:张伟, 持仓:%1 笔").arg(codes.size()));
}

// The latest and cost prices show the decimals of each security's tick, as the other holdings
// panes do (a share and a bond both trade in cents here), not three and four decimals.
TEST_F(LoanView, PricesShowTheirSecuritysDecimals)
{
    auto form = Shown();
    form->SetOperatorNo(QStringLiteral("2"));
    TKwDataSet* q = form->qryBase;
    ASSERT_TRUE(q->Active());
    // The columns are looked up by their titles, and the two asserts stop the test before a title
    // that wasn't found is used as a column.
    const int last = testing_support::ColumnTitled(form->grdMain, QStringLiteral("最新价"));
    const int cost = testing_support::ColumnTitled(form->grdMain, QStringLiteral("成本价"));
    ASSERT_GE(last, 0);
    ASSERT_GE(cost, 0);
    const struct {
        const char* code;
        const char* last;
        const char* cost;
    } cases[] = {{"600000SS", "7.85", "7.60"}, {"101788SZ", "99.20", "98.00"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(q->Locate(QStringLiteral("VC_INTER_CODE"), QString::fromLatin1(c.code))) << c.code;
        // This reads the row of the dataset's current record, so Locate has to come first for each
        // code.
        const auto shown = [&](int column) {
            return testing_support::DrawnIn(form->grdMain, form->grdMain->model()->index(q->RecNo() - 1, column)).text;
        };
        // Two decimals are kept even where they are zeros: 99.2 shows as 99.20 and 98 as 98.00.
        EXPECT_EQ(shown(last), QString::fromLatin1(c.last)) << c.code;
        EXPECT_EQ(shown(cost), QString::fromLatin1(c.cost)) << c.code;
    }
}

// Every title and cell reads whole: the account and unit names of lina's seven holdings too.
TEST_F(LoanView, TitlesAndNamesReadWhole)
{
    auto form = Shown();
    form->SetOperatorNo(QStringLiteral("3"));
    QCoreApplication::processEvents();
    QTableView* grid = form->grdMain;
    // On an empty grid the check for cut texts would have no cells to look at and could pass for
    // nothing.
    ASSERT_GT(grid->model()->rowCount(), 0);
    EXPECT_EQ(testing_support::CutTexts(grid), QStringList());
}

TEST_F(LoanView, AnEmptyOperatorClearsTheGrid)
{
    auto form = Shown();
    form->SetOperatorNo(QStringLiteral("2"));
    // The query has to be open here, or finding it closed after the empty operator would prove
    // nothing.
    ASSERT_TRUE(form->qryBase->Active());
    form->SetOperatorNo(QString());
    EXPECT_FALSE(form->qryBase->Active());
    EXPECT_TRUE(form->txtPageInfoCount->text().isEmpty());
}

TEST_F(LoanView, NothingIsQueriedBeforeTheFirstShow)
{
    // The form is made directly, not through Shown, because it must stay unshown: it is then still
    // busy, and setting the operator leaves the query closed.
    TfrmUnitStockForLoanManage form;
    form.SetOperatorNo(QStringLiteral("2"));
    EXPECT_TRUE(form.Busy());
    EXPECT_FALSE(form.qryBase->Active());
}

class ScreensLoanView : public LoanView { };

TEST_F(ScreensLoanView, Grid)
{
    TARN_SCREENS_ONLY();
    auto form = Shown();
    form->SetOperatorNo(QStringLiteral("2"));
    testing_support::SaveScreen(form.get(), QStringLiteral("unitstockforloanmanage.png"));
}

}  // namespace
