// "组合分析" over a small account of a real back office: the tree each layout and account
// mode builds with its cash, repo and ratios, the unit lines' marks and filters, and the
// export read back.

#include "orders/multiaccount/frmmultiassetsentrusts.h"

#include "orders/combi/frmsingleentrustmodel.h"
#include "orders/multiaccount/frmportfolio.h"
#include "orders/multiaccount/frmsendmangerinfo.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/sendentrusts.h"
#include "framework/data/middleware/layouts/entrustinterface.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/drawn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace orders;

// Account 31 of tester (operator 9): unit 311 holds 1,000 of 600000 with cash and repo assets
// and lies below its warning line; unit 312 holds nothing and lies below its stop line. The page
// lists no shares (type "0"), so 600000, 600036 and 000001 are of type "1", class "2" here.
const char kSmallDesk[] = R"SQL(
UPDATE tstockinfo SET c_stock_type = '1', c_asset_class = '2' WHERE vc_inter_code IN ('600000SS', '600036SS', '000001SZ');
INSERT INTO toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_type, c_operator_status)
  VALUES (9, 'tester', '测试员', 1, '1', '1');
INSERT INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, vc_market_list, c_fund_status,
  l_securities_branch) VALUES (31, 'HY031', '恒远测试组合账户', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
  '12', '1', 2);
INSERT INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status, en_begin_asset, en_warning_value, en_stop_value) VALUES
  (311, 31, '测试-甲单元', '1', 100000, 90000, 0), (312, 31, '测试-乙单元', '1', 50000, 40000, 35000);
INSERT INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (3111, 31, 311, 'ZH3111', '测试甲组合', '1'), (3121, 31, 312, 'ZH3121', '测试乙组合', '1');
INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (9, '1', 31, 0, 0, '12'), (9, '2', 31, 311, 0, '12'), (9, '2', 31, 312, 0, '12');
INSERT INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_hg_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 'CNY', 50000, 20000),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 312, 'CNY', 30000, 0);
INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code,
  c_invest_type, c_stock_type, c_position_flag, l_current_amount, en_buy_balance) VALUES
  (99311, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 3111, '600000SS', '1', '600000', '1', '0', '1',
   1000, 7000);
)SQL";

// Fixture for the portfolio page. It adds the small account to the demo back office, works as
// operator 9 and keeps the page under test in window_. The helpers read the page's tree by caption
// and field name, so the tests state what a row holds and not where it stands.
class PortfolioDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The order matters: the rows are written first, then the operator is changed, and the
        // stores are loaded last so that they contain the new account and its rights when a page
        // is made.
        bo_.exec(QString::fromUtf8(kSmallDesk));
        ActAs(QStringLiteral("9"));
        Refresh();
    }
    void TearDown() override
    {
        // The page is destroyed before the desk is torn down, since it works against the desk's
        // back office.
        window_.reset();
        ViewDesk::TearDown();
    }
    void Refresh()
    {
        // Loads again the cached tables that the tests write to. A test that adds securities,
        // accounts or operators after SetUp calls this once more before it queries; those that add
        // nothing but holdings go without it.
        RefreshMemStore(
            u"tcombi,tasset,tfundinfo,tstockinfo,tcurrencyinfo,toperconfigure,topfundright,tcompanyinfo,toperator"_qs);
    }
    // The page shown, with the dimensions chosen and "查询" pressed.
    TfrmMultiAssetsEntrusts& Query(const QString& One, const QString& Two)
    {
        // Builds a new page for each query and drops the one before. References and nodes taken
        // from an earlier query are no longer valid after this line.
        window_ = std::make_unique<TfrmMultiAssetsEntrusts>();
        // Showing, choosing and querying all happen under the guard, so any message box raised on
        // the way is closed and then reported as a failure instead of holding up the run.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            window_->show();
            Choose(window_->bsTradeType1, One);
            Choose(window_->bcTradeType2, Two);
            window_->btnRefesh->click();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_FALSE(window_->Busy());
        return *window_;
    }
    // Picks the item whose part before the first "|" equals Key, so "1" doesn't match an item with
    // the key "10". A key that isn't offered fails the test and leaves the picker as it was.
    static void Choose(TBaseControl* Picker, const QString& Key)
    {
        const QStringList items = Picker->Items();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].section(QLatin1Char('|'), 0, 0) == Key) {
                Picker->SetItemIndex(i);
                return;
            }
        ADD_FAILURE() << Picker->objectName().toStdString() << " offers no " << Key.toStdString();
    }
    // Reads a field of a node as text without surrounding blanks. It goes through the data set by
    // field name, so it gives the stored value and not the formatted one in the grid.
    static QString Text(TfrmMultiAssetsEntrusts& W, TjwTreeNode* N, const char* Field)
    {
        return W.KWTreeQry1->GetNodeText(W.KWTreeQry1->FindField(QString::fromLatin1(Field)), N->RowData).trimmed();
    }
    // An empty field reads as 0 here. Where an empty field and a zero must be told apart, the
    // tests compare the text.
    static double Num(TfrmMultiAssetsEntrusts& W, TjwTreeNode* N, const char* Field) { return Text(W, N, Field).toDouble(); }
    // Visits the nodes below From from top to bottom, a parent before its children. From itself is
    // left out, which keeps the tree's invisible root out of the results; its direct children have
    // depth 0.
    static void Walk(TjwTreeNode* From, const std::function<void(TjwTreeNode*, int)>& Fn, int Depth = 0)
    {
        for (TjwTreeNode* c : From->Children()) {
            Fn(c, Depth);
            Walk(c, Fn, Depth + 1);
        }
    }
    // Gives the tree as lines: two blanks for each depth, the layer number, then the caption.
    // Depth and layer are separate things: under a unit, "CNY" stands at depth 3 but carries layer
    // 5.
    static QStringList Rows(TfrmMultiAssetsEntrusts& W)
    {
        QStringList out;
        Walk(W.KWTreeQry1->GetRootNode(), [&](TjwTreeNode* n, int depth) {
            out << QString(depth * 2, QLatin1Char(' ')) + Text(W, n, "l_layer_num") + QLatin1Char(' ') + n->Caption;
        });
        return out;
    }
    // Returns the first node with this caption in the order of Walk, or null. Captions such as
    // "CNY" and "资金" come once per unit, so a test that means one unit's row finds the unit first
    // and searches below it.
    static TjwTreeNode* Find(TjwTreeNode* From, const QString& Caption)
    {
        TjwTreeNode* found = nullptr;
        Walk(From, [&](TjwTreeNode* n, int) {
            if (!found && n->Caption == Caption)
                found = n;
        });
        return found;
    }
    std::unique_ptr<TfrmMultiAssetsEntrusts> window_;
};

// Checks the shape of the tree and its figures together, because the ratios depend on the shape:
// the same security is measured against its unit in one layout and against the whole account in
// another.
TEST_F(PortfolioDesk, LayoutsAndAccountModesGiveTheirCaptionsLayersRatiosAndTotals)
{
    struct Case {
        const char* name;
        int mode;
        const char *one, *two;
        QStringList rows;
        const char* total;  // the row whose local value every row under the cash level carries
    };
    const Case cases[] = {
        {"units under the account: cash and repo per unit, an empty unit keeps its securities part",
         2,
         "3",
         "8",
         {u"1 恒远测试组合账户"_qs, u"  2 测试-甲单元"_qs, u"    3 资金"_qs, u"      5 CNY"_qs, u"      5 回购资产"_qs,
          u"    3 证券"_qs, u"      4 600000"_qs, u"  2 测试-乙单元"_qs, u"    3 资金"_qs, u"      5 CNY"_qs,
          u"    3 证券"_qs},
         "测试-甲单元"},
        {"industries under the account: the cash of both units, then the industry's securities",
         2,
         "3",
         "1",
         {u"1 恒远测试组合账户"_qs, u"  2 资金"_qs, u"    5 CNY"_qs, u"    5 回购资产"_qs, u"    5 CNY"_qs, u"  2 证券"_qs,
          u"    3 金融"_qs, u"      4 600000"_qs},
         "恒远测试组合账户"},
        {"account mode 1: accounts under the company",
         1,
         "1",
         "7",
         {u"1 恒远资产管理有限公司"_qs, u"  2 恒远测试组合账户"_qs, u"    3 资金"_qs, u"      5 CNY"_qs,
          u"      5 回购资产"_qs, u"      5 CNY"_qs, u"    3 证券"_qs, u"      4 600000"_qs},
         "恒远测试组合账户"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account mode is set before Query, so that the page is built under it.
        SetAccountMode(c.mode);
        auto& w = Query(QString::fromLatin1(c.one), QString::fromLatin1(c.two));
        EXPECT_EQ(Rows(w).join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
        TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
        TjwTreeNode* group = Find(root, QString::fromUtf8(c.total));
        TjwTreeNode* stock = Find(root, u"600000"_qs);
        ASSERT_TRUE(group && stock);
        const double total = Num(w, group, "en_current_value_currency");
        const double value = Num(w, stock, "en_current_value_currency");
        EXPECT_GT(value, 0);
        // The group's local value is its cash, repo and securities (the empty unit's cash too
        // when the group is the account).
        const double cash = group->Level == 2 && c.mode == 2 && QString::fromLatin1(c.two) == u"8" ? 70000 : 100000;
        EXPECT_NEAR(total, cash + value, 1e-6);
        // The ratio is a percentage of the group's total. A holding of 10,000 in a group of 80,000
        // would show 12.5.
        EXPECT_NEAR(Num(w, stock, "en_current_total_ratio"), value * 100 / total, 1e-9);
        EXPECT_NEAR(Num(w, stock, "en_total_value"), total, 1e-6);
        TjwTreeNode* repo = Find(root, u"回购资产"_qs);
        ASSERT_TRUE(repo);
        EXPECT_NEAR(Num(w, repo, "en_current_value_currency"), 20000, 1e-9);
        // Repo is measured in the same way as the security, against the same total, so the parts
        // of a group can be added up.
        EXPECT_NEAR(Num(w, repo, "en_current_total_ratio"), 20000 * 100 / total, 1e-9);
        EXPECT_NEAR(Num(w, repo, "en_total_value"), total, 1e-6);
    }
}

// The statement lists a holding's security only when its type is one of "1234589FIMNSTh", its
// asset class one of 2, 3, 4 and 7 (none counts as "2") and its market
// Shanghai, Shenzhen or Hong Kong; the other holdings leave no security row.
TEST_F(PortfolioDesk, TheStatementListsOnlyTheTypesClassesAndMarketsItTrades)
{
    // One holding to insert and whether it may show up. A null cls stands for a security without
    // an asset class.
    struct Case {
        const char *code, *type, *cls, *market;
        bool listed;
    };
    const Case cases[] = {
        {"990001", "0", "1", "1", false},  // a share of the demo
        {"990002", "0", "3", "1", false},  // type "0" whatever its class
        {"990003", "1", "3", "1", true},  {"990004", "2", "2", "2", true}, {"990005", "F", nullptr, "1", true},
        {"990006", "3", "4", "2", true},  {"990007", "h", "7", "H", true}, {"990008", "R", "3", "1", false},
        {"990009", "1", "1", "1", false},  // class 1
        {"990010", "1", "5", "1", false},  // class 5
        {"990011", "1", "6", "1", false},  // class 6: in "23467", not among the classes traded
        {"990012", "1", "3", "5", false},  // interbank
        {"990013", "E", "3", "1", false},
    };
    // Turns a C string into an SQL literal and a null pointer into an unquoted NULL, so the case
    // without a class really stores none and not an empty text.
    const auto literal = [](const char* v) {
        return v ? QLatin1Char('\'') + QString::fromLatin1(v) + QLatin1Char('\'') : u"NULL"_qs;
    };
    // Raised before each use, so the first holding gets 99401, clear of the 99311 that the fixture
    // has inserted.
    int serial = 99400;
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code), inter = code + u"TT"_qs;
        bo_.exec(QStringLiteral("INSERT INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                                "c_stock_type, c_asset_class, l_amount_per_hand, en_last_price, c_status) VALUES "
                                "('%1', '%2', '测试%2', '%3', %4, %5, 100, 2.5, '1')")
                     .arg(inter, code, QString::fromLatin1(c.market), literal(c.type), literal(c.cls)));
        bo_.exec(QStringLiteral("INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                                "vc_inter_code, c_market_no, vc_report_code, c_invest_type, c_position_flag, "
                                "l_current_amount) VALUES (%1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), "
                                "31, 312, 3121, '%2', '%3', '%4', '1', '1', 1000)")
                     .arg(QString::number(++serial), inter, QString::fromLatin1(c.market), code));
    }
    // The new securities have to be in the cached tstockinfo before the page is queried.
    Refresh();
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    // Unit 312 holds nothing in the fixture's data, so any security found below it comes from the
    // cases above.
    TjwTreeNode* unit = Find(w.KWTreeQry1->GetRootNode(), u"测试-乙单元"_qs);
    ASSERT_TRUE(unit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Find(unit, QString::fromLatin1(c.code)) != nullptr, c.listed);
    }
}

TEST_F(PortfolioDesk, UnitsShowTheirLinesAndTheFiltersKeepTheMarkedOnes)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    // The mark is 1 below the warning line and 2 below the stop line. Unit 312 has 30,000, which
    // is under both its 40,000 and its 35,000, and the stop mark wins.
    EXPECT_EQ(w.MarkedRows(), (QStringList{u"恒远测试组合账户=1"_qs, u"测试-甲单元=1"_qs, u"测试-乙单元=2"_qs}));
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* second = Find(root, u"测试-乙单元"_qs);
    ASSERT_TRUE(second);
    EXPECT_NEAR(Num(w, second, "en_stop2"), 35000, 1e-9);
    EXPECT_NEAR(Num(w, second, "en_begin_asset"), 50000, 1e-9);
    // "显示止损" alone leaves the stopped unit.
    w.chkrightdata->click();
    w.chkstop1->click();
    EXPECT_EQ(Rows(w).join(u'\n').toStdString(), QStringList({u"1 恒远测试组合账户"_qs, u"  2 测试-乙单元"_qs,
                                                              u"    3 资金"_qs, u"      5 CNY"_qs, u"    3 证券"_qs})
                                                     .join(u'\n')
                                                     .toStdString());
    // Every box again: the units come back from the rows as loaded.
    w.chkrightdata->click();
    w.chkstop1->click();
    EXPECT_TRUE(Find(w.KWTreeQry1->GetRootNode(), u"测试-甲单元"_qs));
}

// A security row carries its account's entrust way, which its entrust is sent with.
TEST_F(PortfolioDesk, SecurityRowsCarryTheirAccountsEntrustWay)
{
    bo_.exec(u"update tfundinfo set vc_dma_mode = '2' where l_fund_id = 31"_qs);
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    TjwTreeNode* row = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(row);
    EXPECT_EQ(Text(w, row, "vc_dma_mode"), u"2"_qs);
}

// Follows one typed amount through everything that depends on it: the order's own row, the unit's
// cash row, the reserve of the balance line and the amount that can still be bought.
TEST_F(PortfolioDesk, ATypedAmountBecomesAWholeLotBuyThatItsCashRowAndReserveFollow)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    // Searched below the unit, because the other unit has a "CNY" row of its own.
    TjwTreeNode* cash = Find(Find(root, u"测试-甲单元"_qs), u"CNY"_qs);
    ASSERT_TRUE(stock && cash);
    const double last = Num(w, stock, "en_last_price");
    ASSERT_GT(last, 0);
    const std::vector<TBalanceLine> before = w.BalanceLines();
    // The line is found by account, unit and currency before the amount is typed, and the same
    // index is used in the list read afterwards.
    const int line = FindBalanceLine(before, u"31"_qs, u"311"_qs, u"CNY"_qs, u"1"_qs);
    ASSERT_GE(line, 0);
    const double enable = before[size_t(line)].Enable;
    // As the grid writes a typed amount: 250 is two lots of 100.
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"l_instr_amount"_qs), u"250"_qs, stock->RowData));
    // Writing the field posts the follow-up work to the page, as typing in the grid does. The
    // posted events have to be delivered before the dependent fields are read; otherwise they
    // would still show the old figures.
    QCoreApplication::sendPostedEvents(&w);
    // 250 is cut down to whole lots, 2 × 100 = 200. The amount is positive, so the direction
    // becomes "1", a buy.
    EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), 200);
    EXPECT_EQ(Text(w, stock, "c_entrust_direction"), u"1"_qs);
    EXPECT_DOUBLE_EQ(Num(w, stock, "en_price"), last) << "no price setting: the last price";
    EXPECT_NEAR(Num(w, stock, "en_instr_value"), 200 * last, 1e-6);
    EXPECT_NEAR(Num(w, cash, "l_instr_amount"), -200 * last, 1e-6) << "the unit's cash pays for the buy";
    const std::vector<TBalanceLine> after = w.BalanceLines();
    // The reserve is what is left of the usable balance once the order is covered: at a price of
    // 10, an order of 200 would lower it by 2,000.
    EXPECT_NEAR(after[size_t(line)].Reserve, enable - 200 * last, 1e-6);
    EXPECT_NEAR(Num(w, stock, "en_cur_enable_balance"), enable - 200 * last, 1e-6);
    // What can still be bought is worked out from the reduced balance, so the order just typed has
    // already been taken off.
    EXPECT_DOUBLE_EQ(Num(w, stock, "l_enable_buyamount"), BuyableAmount(enable - 200 * last, last, 100));
}

// A Hong Kong buy is paid from the unit's HKD cash row, in HKD, and that row's local target moves
// by the value at its rate; the CNY row stays as it was.
TEST_F(PortfolioDesk, AForeignBuyIsPaidFromItsCurrencysCashRowAtItsRate)
{
    bo_.exec(QStringLiteral(
        "INSERT INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, c_asset_class, "
        "vc_currency_no, l_amount_per_hand, l_buy_unit, en_last_price, en_pre_close_price, c_status, l_date) VALUES "
        "('09901HK', '09901', '测试港股基金', 'H', '1', '2', 'HKD', 100, 100, 50, 50, '1', "
        "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));"
        "INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, c_invest_type, c_stock_type, c_position_flag, l_current_amount, en_buy_balance) VALUES "
        "(99313, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 3111, '09901HK', 'H', '09901', '1', "
        "'1', '1', 1000, 48000);"
        "INSERT INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) VALUES "
        "(CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 'HKD', 100000);"));
    Refresh();
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    TjwTreeNode* unit = Find(w.KWTreeQry1->GetRootNode(), u"测试-甲单元"_qs);
    ASSERT_TRUE(unit);
    TjwTreeNode* hk = Find(unit, u"09901"_qs);
    TjwTreeNode* hkd = Find(unit, u"HKD"_qs);
    TjwTreeNode* cny = Find(unit, u"CNY"_qs);
    ASSERT_TRUE(hk && hkd && cny);
    // A foreign cash row carries its exchange rate in the last price field. 100,000 HKD at 0.9152
    // therefore have a local value of 91,520.
    const double rate = Num(w, hkd, "en_last_price");
    EXPECT_NEAR(rate, 0.9152, 1e-9) << "the day's HKD rate";
    EXPECT_NEAR(Num(w, hkd, "en_current_value_currency"), 100000 * rate, 1e-6);
    const double cnyTarget = Num(w, cny, "en_target_value_currency");
    const double hkdLocal = Num(w, hkd, "en_current_value_currency");
    const double avg = Num(w, hk, "en_avg_price");
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"l_instr_amount"_qs), u"200"_qs, hk->RowData));
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_DOUBLE_EQ(Num(w, hk, "l_instr_amount"), 200);
    const double price = Num(w, hk, "en_price");
    ASSERT_GT(price, 0);
    // The cash row pays the order at its order price and in its own currency: 200 shares at 50
    // would take 10,000 HKD, with no rate applied.
    EXPECT_NEAR(Num(w, hkd, "l_instr_amount"), -200 * price, 1e-6) << "paid in HKD";
    // The local target is worked out differently from the amount paid: it uses the security's
    // en_avg_price and multiplies by the rate. The two figures agree only if both prices are the
    // same.
    EXPECT_NEAR(Num(w, hkd, "en_target_value_currency"), hkdLocal - 200 * avg * rate, 1e-6) << "the value at the rate";
    EXPECT_DOUBLE_EQ(Num(w, cny, "l_instr_amount"), 0) << "the CNY row pays nothing";
    EXPECT_NEAR(Num(w, cny, "en_target_value_currency"), cnyTarget, 1e-6);
}

// Goes through the group row step by step on the same page: refused texts, a doubled target, a
// target with one row frozen, and sale-only. Each step starts from the state that the one before
// has left.
TEST_F(PortfolioDesk, AGroupTargetIsSharedOverItsSecuritiesInWholeLotsAndTypedTextsAreChecked)
{
    // Unit 311 holds 600036 besides 600000.
    bo_.exec(QStringLiteral(
        "INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, c_invest_type, c_stock_type, c_position_flag, l_current_amount, en_buy_balance) VALUES "
        "(99312, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 3111, '600036SS', '1', '600036', '1', "
        "'0', '1', 500, 5000)"));
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    TjwTreeNode* unit = Find(w.KWTreeQry1->GetRootNode(), u"测试-甲单元"_qs);
    ASSERT_TRUE(unit);
    TjwTreeNode* group = Find(unit, u"证券"_qs);
    TjwTreeNode* a = Find(group, u"600000"_qs);
    TjwTreeNode* b = Find(group, u"600036"_qs);
    TjwTreeNode* cash = Find(unit, u"CNY"_qs);
    ASSERT_TRUE(group && a && b && cash);
    TjwTreeField* ratio = w.KWTreeQry1->FindField(u"en_target_total_ratio"_qs);
    // Types a text into the target ratio of a row, delivers the follow-up work and returns the
    // boxes raised. An empty result means that the text was taken, or ignored, without a message.
    const auto type = [&](TjwTreeNode* N, const QString& T) {
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            w.KWTreeQry1->SetNodeFieldValue(ratio, T, N->RowData);
            QCoreApplication::sendPostedEvents(&w);
        });
        return boxes.join(u'\n');
    };
    const double held = Num(w, group, "en_current_total_ratio");
    ASSERT_GT(held, 0);
    EXPECT_TRUE(type(group, u"/0"_qs).contains(u"请输入正确的委托目标比例！")) << "refused with its message";
    // Compared with a tolerance of 1e-4, since the target ratio may be rounded to four decimals.
    EXPECT_NEAR(Num(w, group, "en_target_total_ratio"), held, 1e-4) << "and nothing kept";
    EXPECT_TRUE(type(unit, u"50"_qs).isEmpty()) << "a unit row takes no ratio, without a word";
    EXPECT_NEAR(Num(w, unit, "en_target_total_ratio"), Num(w, unit, "en_current_total_ratio"), 1e-4);

    // Doubled: each security buys whole lots towards the group's new target; the cash pays.
    EXPECT_TRUE(type(group, u"*2"_qs).isEmpty());
    const double total = Num(w, group, "en_total_value");
    double value = 0, target = 0;
    for (TjwTreeNode* s : {a, b}) {
        SCOPED_TRACE(s->Caption.toStdString());
        const double amount = Num(w, s, "l_instr_amount");
        EXPECT_GT(amount, 0);
        EXPECT_DOUBLE_EQ(std::fmod(amount, 100), 0) << "whole lots";
        EXPECT_EQ(Text(w, s, "c_entrust_direction"), u"1"_qs);
        // The target amount is the holding plus the order: 500 held and 300 bought give 800.
        EXPECT_DOUBLE_EQ(Num(w, s, "l_target_amount"), Num(w, s, "l_current_amount") + amount);
        value += Num(w, s, "en_instr_value");
        target += Num(w, s, "en_target_value_currency");
    }
    // "*2" multiplies the present ratio. A group at 12 percent of 80,000 would be wanted at 24
    // percent, which is 19,200.
    const double wanted = 2 * held * total / 100;
    // Buys are rounded down to whole lots, so the sum may not go over the wanted value. It may
    // fall short by less than one lot on each of the two rows, which gives the lower bound.
    EXPECT_LE(target, wanted + 1e-6);
    EXPECT_GT(target, wanted - 100 * (Num(w, a, "en_last_price") + Num(w, b, "en_last_price")))
        << "no more than a lot short on each row";
    EXPECT_NEAR(Num(w, cash, "l_instr_amount"), -value, 1e-6) << "the cash row recounted";

    // Frozen, 600036 keeps its holding; the group's next target goes to 600000 alone.
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"frozen_flag"_qs), QVariant(true), b->RowData));
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_DOUBLE_EQ(Num(w, b, "l_instr_amount"), 0);
    EXPECT_TRUE(type(group, QString::number(held, 'f', 4)).isEmpty());
    EXPECT_DOUBLE_EQ(Num(w, b, "l_instr_amount"), 0) << "a frozen row is left as it is";
    EXPECT_DOUBLE_EQ(Num(w, b, "l_target_amount"), Num(w, b, "l_current_amount"));
    // 600000 has to make up the whole target by itself: the group's value less the unchanged
    // holding of 600036, to within one lot.
    EXPECT_NEAR(Num(w, a, "l_target_amount") * Num(w, a, "en_avg_price"),
                held * total / 100 - Num(w, b, "en_current_value_currency"), 100 * Num(w, a, "en_last_price"));

    // "卖" on the group: 600000 sells its sellable lots, the frozen 600036 is never sale-only.
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"sale_flag"_qs), QVariant(true), group->RowData));
    QCoreApplication::sendPostedEvents(&w);
    // What can be sold is the usable amount rounded down to whole lots, but no more than the
    // holding: with 1,050 usable and 1,000 held it is 1,000.
    const double sellable = std::min(std::floor(Num(w, a, "l_enable_amount") / 100) * 100, Num(w, a, "l_current_amount"));
    ASSERT_GT(sellable, 0);
    // A sale is kept as a negative amount with direction "2".
    EXPECT_DOUBLE_EQ(Num(w, a, "l_instr_amount"), -sellable);
    EXPECT_EQ(Text(w, a, "c_entrust_direction"), u"2"_qs);
    EXPECT_EQ(Text(w, a, "sale_flag"), u"True"_qs);
    EXPECT_EQ(Text(w, b, "sale_flag"), u"False"_qs);
    EXPECT_DOUBLE_EQ(Num(w, b, "l_instr_amount"), 0);
}

// Writes the workbook and reads it back, so the check covers what a person would find in the file.
TEST_F(PortfolioDesk, TheExportListsEveryUnitWithItsLinesAndState)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"组合.xlsx"_qs);
    ASSERT_TRUE(w.ExportUnitsToExcel(file));
    const std::vector<TWorkbookSheet> book = ReadWorkbook(file);
    ASSERT_EQ(book.size(), 1u);
    // The head row and one row for each of the two units; the account has no row of its own.
    ASSERT_EQ(book[0].Rows.size(), 3u);
    EXPECT_EQ(book[0].Rows[0], (QStringList{u"账户名"_qs, u"所属信托"_qs, u"单元名"_qs, u"单元初始金额"_qs, u"市值"_qs,
                                            u"预警线(单位:元)"_qs, u"平仓线(单位:元)"_qs, u"备注"_qs}));
    const QStringList first = book[0].Rows[1], second = book[0].Rows[2];
    EXPECT_EQ(first.mid(0, 4), (QStringList{u"恒远测试组合账户"_qs, u"华南营业部"_qs, u"测试-甲单元"_qs, u"100000"_qs}));
    // The fifth column of the first unit, its market value, is left out of the comparison because
    // it depends on the demo's price for 600000. The second unit has just its cash, so its 30,000
    // can be checked exactly.
    EXPECT_EQ(first.mid(5), (QStringList{u"90000"_qs, u"0"_qs, u"预警"_qs}));
    EXPECT_EQ(second, (QStringList{u"恒远测试组合账户"_qs, u"华南营业部"_qs, u"测试-乙单元"_qs, u"50000"_qs, u"30000"_qs,
                                   u"40000"_qs, u"35000"_qs, u"平仓"_qs}));
    EXPECT_FALSE(w.Busy());
    // A file that cannot be written is said so and gives false.
    const QStringList boxes = testing_support::RefuseBoxesDuring(
        [&] { EXPECT_FALSE(w.ExportUnitsToExcel(dir.filePath(u"missing/组合.xlsx"_qs))); });
    // The path lies in a directory that doesn't exist, so the file can't be created. The user is
    // told in one box and the function returns false.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(u"正在被其他程序打开"_qs)) << boxes[0].toStdString();
}

// What the grid shows: a price in three decimals, amounts of cash in two and of securities in
// none; in the unit layout the units' lines in the price and value columns (their sum on the
// account) and the line columns on unit rows only.
TEST_F(PortfolioDesk, TheGridShowsEachFigureInItsFormatAndTheLinesOnTheirRows)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    ASSERT_TRUE(stock);
    // A typed amount prices the row at its last price.
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"l_instr_amount"_qs), u"200"_qs, stock->RowData));
    QCoreApplication::sendPostedEvents(&w);
    const double last = Num(w, stock, "en_last_price");
    ASSERT_GT(last, 0);
    // From 1,000 on, the grid would put a separator into the price, and the plain text built on
    // the next line would no longer match.
    ASSERT_LT(last, 1000);
    // Kept in a variable of its own because the table below stores a pointer into it; the bytes
    // have to outlive the table.
    const QByteArray price = QByteArray::number(last, 'f', 3);
    // Folded rows are not rows of the grid's model, so the tree is opened before rows are looked
    // up by caption.
    w.KWTreeQry1->FullExpand(true);
    QAbstractItemModel* m = w.DBGridEh1->model();
    // The shown text of a field on the n-th shown row of a caption.
    const auto shown = [&](const QString& Caption, const char* Field, int Nth = 0) {
        const int column = w.KWTreeQry1->FindField(QString::fromLatin1(Field))->Index;
        // Nth is lowered only on a row whose caption matches, because the right side of && isn't
        // evaluated otherwise. With Nth at 1, the first match is passed over and the second is
        // returned.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString().trimmed() == Caption && Nth-- == 0)
                return m->index(r, column).data().toString();
        ADD_FAILURE() << "no row " << Caption.toStdString();
        return QString();
    };
    struct Case {
        const char *caption, *field;
        int nth;
        const char* text;
    };
    // The account shows the sums of its units: 90,000 + 40,000 for the warning line and 0 + 35,000
    // for the stop line. A stop line of 0 is shown as an empty cell, as on the first unit. The
    // "CNY" row with nth 1 is the second unit's cash.
    const Case cases[] = {
        {"600000", "en_price", 0, price.constData()},
        {"600000", "l_current_amount", 0, "1,000"},
        {"CNY", "l_current_amount", 0, "50,000.00"},
        {"测试-甲单元", "en_price", 0, "预警:90,000.00"},
        {"测试-甲单元", "en_instr_value", 0, ""},
        {"测试-乙单元", "en_instr_value", 0, "止损:35,000.00"},
        {"恒远测试组合账户", "en_price", 0, "预警:130,000.00"},
        {"恒远测试组合账户", "en_instr_value", 0, "止损:35,000.00"},
        {"测试-乙单元", "en_stop2", 0, "35,000.00"},
        {"测试-乙单元", "en_begin_asset", 0, "50,000.00"},
        {"CNY", "en_stop2", 1, ""},
        {"600000", "en_stop1", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(QString::fromUtf8(c.caption), c.field, c.nth), QString::fromUtf8(c.text))
            << c.caption << " " << c.field;
}

// "价格类型" on a security row offers the row's price types: after a buy those of buying in its
// market; the one chosen is kept with its key. Other rows take none.
TEST_F(PortfolioDesk, ThePriceTypeOfASecurityIsChosenFromItsOwnList)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"l_instr_amount"_qs), u"200"_qs, stock->RowData));
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_EQ(Text(w, stock, "c_entrust_direction"), u"1"_qs);
    QStringList buying;
    TMemStoreRef<IEntrustDirectionDetail> detail("EntrustDirectionDetail");
    ASSERT_TRUE(detail.get());
    // The expected list comes from the store of directions and price types, for a buy in market
    // "1", so the test doesn't fix the types that the demo data offers.
    detail->FillPriceTypes(buying, u"1"_qs, u"1"_qs);
    // With at least two types, choosing the one at index 1 below is a real choice and not just the
    // first item again.
    ASSERT_GE(buying.size(), 2) << "the market offers more than one way to buy";
    EXPECT_EQ(w.PriceTypeList(stock->RowData), buying);

    w.KWTreeQry1->FullExpand(true);
    QAbstractItemModel* m = w.DBGridEh1->model();
    const int column = w.KWTreeQry1->FindField(u"c_price_type"_qs)->Index;
    const auto rowOf = [&](const QString& Caption) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString().trimmed() == Caption)
                return r;
        return -1;
    };
    EXPECT_FALSE(m->flags(m->index(rowOf(u"CNY"_qs), column)) & Qt::ItemIsEditable) << "a cash row has no price type";
    const QModelIndex cell = m->index(rowOf(u"600000"_qs), column);
    ASSERT_TRUE(m->flags(cell) & Qt::ItemIsEditable);
    w.DBGridEh1->setCurrentIndex(cell);
    // Opens the cell's editor as a double click would. The combo box then exists as a child of the
    // grid and can be found by its name.
    w.DBGridEh1->edit(cell);
    auto* box = w.DBGridEh1->findChild<QComboBox*>(u"cbPriceType"_qs);
    ASSERT_TRUE(box);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    QStringList names;
    // The items have the form key|name, and the editor shows the part after the key.
    for (const QString& b : buying)
        names << b.section(u'|', 1);
    EXPECT_EQ(offered, names);
    box->setCurrentIndex(1);
    // Return commits the choice and closes the editor. The events that follow have to run before
    // the row is read.
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(w, stock, "c_price_type"), names[1]);
    // The row keeps both forms: the name to be shown and the whole key|name item in
    // c_price_type_key.
    EXPECT_EQ(Text(w, stock, "c_price_type_key"), buying[1]);

    // On a buy with a typed price, a market-price type prices it at the last price again.
    int market = -1;
    // Looks for the first type whose flag is "1", which marks a market-price type. The index stays
    // -1 if there is none, and the assertion below stops the test before it is used.
    for (int i = 0; i < buying.size() && market < 0; ++i) {
        QString flag;
        GetDirectionDetailFlag(u"1"_qs, u"1"_qs, buying[i].section(u'|', 0, 0), flag);
        if (flag.trimmed() == u"1")
            market = i;
    }
    ASSERT_GE(market, 0) << "the market has a market-price type";
    const double last = Num(w, stock, "en_last_price");
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"l_instr_amount"_qs), u"100"_qs, stock->RowData));
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_EQ(Text(w, stock, "c_entrust_direction"), u"1"_qs);
    // The first type is chosen again before a price is typed, so that the price is entered under
    // that type and the later change to the market type has something to replace.
    w.PriceTypeChosen(stock->RowData, buying[0]);
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"en_price"_qs), QString::number(last - 0.01, 'f', 2),
                                        stock->RowData);
        QCoreApplication::sendPostedEvents(&w);
    });
    ASSERT_NEAR(Num(w, stock, "en_price"), last - 0.01, 1e-9) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(w.PriceTypeChosen(stock->RowData, buying[market]));
    EXPECT_EQ(Text(w, stock, "c_price_type_key"), buying[market]);
    EXPECT_DOUBLE_EQ(Num(w, stock, "en_price"), last);
    EXPECT_NEAR(Num(w, stock, "en_instr_value"), 100 * last, 1e-6) << "and its value";

    // A buy of nearly all the cash at a lower limit price cannot take a market type, which would
    // pay the last price: refused, the type kept.
    w.PriceTypeChosen(stock->RowData, buying[0]);
    // Five percent below the last price, rounded to two decimals: 8.00 would give 7.60.
    const double low = std::round((last * 0.95) * 100) / 100;
    // Types a value into a field of the security's row and returns the boxes raised. An empty text
    // means that the value was accepted.
    const auto typeIn = [&](const char* Field, const QString& Value) {
        return testing_support::RefuseBoxesDuring([&] {
                   w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(QString::fromLatin1(Field)), Value,
                                                   stock->RowData);
                   QCoreApplication::sendPostedEvents(&w);
               })
            .join(u'\n');
    };
    EXPECT_EQ(typeIn("en_price", QString::number(low, 'f', 2)), QString());
    // l_enable_buyamount is what can be bought on top of the present order, so the order's own
    // amount is added to get the most that the cash allows.
    const double most = Num(w, stock, "l_enable_buyamount") + Num(w, stock, "l_instr_amount");
    ASSERT_GT(most, 100);
    EXPECT_EQ(typeIn("l_instr_amount", QString::number(most, 'f', 0)), QString());
    ASSERT_NEAR(Num(w, stock, "en_price"), low, 1e-9);
    // Makes sure that the refusal below has its reason: at the last price the order would cost
    // amount × (last - low) more, and that must exceed the cash left over.
    ASSERT_GT(Num(w, stock, "l_instr_amount") * (last - low), Num(w, stock, "en_cur_enable_balance"));
    // Starts as true, so the test also fails if the call doesn't set it.
    bool taken = true;
    const QStringList refused = testing_support::RefuseBoxesDuring(
        [&] { taken = w.PriceTypeChosen(stock->RowData, buying[market]); });
    EXPECT_FALSE(taken);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(u"单元可用金额不足")) << refused[0].toStdString();
    // The refusal leaves the row as it was, with its old type and its typed price.
    EXPECT_EQ(Text(w, stock, "c_price_type_key"), buying[0]);
    EXPECT_NEAR(Num(w, stock, "en_price"), low, 1e-9);
}

// The page reads only the trader's own set of type "3" (named by his number); sets of other
// names, types or operators leave the defaults. Values are cut to the widths they are read with.
TEST_F(PortfolioDesk, TheTraderOwnSetIsReadAndOtherwiseTheDefaults)
{
    // A set of parameter rows and what the page should make of them: the items offered, the values
    // used and the memo shown.
    struct Case {
        const char* name;
        const char* rows;  // (number, name, operator, type, sell types, price settings, skip halted, memo)
        QStringList items;
        const char *skipStop, *types;
        size_t prices;
        const char* memo;
    };
    // In the third case the setting text splits at its commas into three pieces, of which the
    // empty middle one is dropped, leaving two. The types "2,3,4,7,9" are cut to the five
    // characters "2,3,4". Sets 301 and 302 are both listed, the higher number first, but only the
    // one named "9" is read.
    const Case cases[] = {
        {"no set", "", {}, "1", "2,3,4,7", 0, ""},
        {"a set of another name",
         "(301, '8', 9, '3', '2,3', '1||2|1|0|3|0|', '0', '别人的')",
         {u"301|8"_qs},
         "1",
         "2,3,4,7",
         0,
         ""},
        {"his own set among others, the newest first; its empty setting skipped and its types cut",
         "(301, '8', 9, '3', '2,3', '', '0', '别人的'), (302, '9', 9, '3', '2,3,4,7,9', "
         "'1||2|1|0|3|0|,,2||2|2|0|3|0|', '0', '调仓备注')",
         {u"302|9"_qs, u"301|8"_qs},
         "0",
         "2,3,4",
         2,
         "调仓备注"},
        {"a set of his number of the instruction window or of another operator",
         "(303, '9', 9, '1', '2', '1||2|1|0|3|0|', '0', '指令的'), (304, '9', 2, '3', '2', '1||2|1|0|3|0|', '0', '他的')",
         {},
         "1",
         "2,3,4,7",
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bo_.exec(u"delete from TCOMBIINSTRPARAMSETS"_qs);
        // The first case has no rows, and an insert with an empty values list wouldn't be valid
        // SQL. Otherwise column1 to column8 are the names that SQLite gives to the columns of a
        // values list.
        if (*c.rows)
            bo_.exec(
                QStringLiteral("insert into TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, l_operator_no, c_param_type, "
                               "vc_use_stocktypes, vc_prices_set, c_sale_skip_stop, vc_memo, l_company_no) select "
                               "column1, column2, column3, column4, column5, column6, column7, column8, 1 from "
                               "(values %1)")
                    .arg(QString::fromUtf8(c.rows)));
        // The page is shown without a query: the set is already read at that point.
        window_ = std::make_unique<TfrmMultiAssetsEntrusts>();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { window_->show(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(window_->bcsets->Items(), c.items);
        const TCOMBIINSTRPARAMSETS& p = window_->ParamSet();
        EXPECT_EQ(p.c_sale_skip_stop, QString::fromLatin1(c.skipStop));
        EXPECT_EQ(p.vc_use_stocktypes, QString::fromLatin1(c.types));
        EXPECT_EQ(p.c_all_funds, u"1"_qs) << "every account on this page";
        EXPECT_EQ(p.l_operator_no, 9);
        EXPECT_EQ(window_->MemoText(), QString::fromUtf8(c.memo)) << "the page's memo is his set's";
        ASSERT_EQ(window_->PriceSets().size(), c.prices);
        // The index 1 exists only in the case with two settings. Its market "2" shows that the
        // empty piece was skipped and not kept as a setting.
        if (c.prices) {
            EXPECT_EQ(window_->PriceSets()[1].Market, u"2"_qs);
        }
    }
}

// The page's one-line button enters an entrust: "单笔委托" opens the template entrust ticket
// modally, without its settings dialog, and it is gone once closed.
TEST_F(PortfolioDesk, TheSingleEntrustButtonOpensTheTemplateTicket)
{
    SetAccountMode(2);
    TfrmMultiAssetsEntrusts& w = Query(u"3"_qs, u"8"_qs);
    EXPECT_EQ(w.kwsingleinstr->text(), u"单笔委托"_qs);
    QString caption;
    // Starts as true, so the check below fails if the ticket never opens.
    bool settings = true;
    // Set before the click, since the click returns only when the modal ticket has been closed.
    // The handler reads the ticket while it is open, then closes it with its own button.
    testing_support::WhenModal([&](QWidget* d) {
        caption = d->windowTitle();
        auto* ticket = qobject_cast<TSingleEntrustModel*>(d);
        ASSERT_TRUE(ticket) << d->metaObject()->className();
        settings = ticket->sbSetParam->isVisible();
        QTest::mouseClick(ticket->btnClose, Qt::LeftButton);
    });
    w.kwsingleinstr->click();
    EXPECT_EQ(caption, u"单笔委托"_qs);
    EXPECT_FALSE(settings) << "no settings dialog";
    EXPECT_TRUE(w.findChildren<TSingleEntrustModel*>().isEmpty()) << "freed when closed";
}

// "自动刷新" starts the timer at the interval typed (0 never fires); leaving the tab stops it and
// coming back starts it again. A tick while another window is the active one queries nothing.
TEST_F(PortfolioDesk, TheAutomaticRefreshRunsOnItsIntervalWhileItsTabIsShown)
{
    // Rights to the menu are given first, because the host makes the portfolio page only if the
    // operator may see its tab.
    bo_.exec(u"insert into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (9, '5500', '12')"_qs);
    RefreshMemStore(u"topmenurights"_qs);
    SetAccountMode(2);
    TfrmPortfolio host;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { host.show(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    TfrmMultiAssetsEntrusts* page = host.PortfolioPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->tmrAutoRefresh->isActive());
    EXPECT_FALSE(page->spedtInterval->isEnabled());
    page->chkAutoRefresh->click();
    EXPECT_TRUE(page->spedtInterval->isEnabled());
    EXPECT_TRUE(page->tmrAutoRefresh->isActive());
    // The timer counts in milliseconds, so the starting interval is 30 seconds; the 5 typed below
    // becomes 5,000.
    EXPECT_EQ(page->tmrAutoRefresh->interval(), 30000);
    page->spedtInterval->setValue(0);
    EXPECT_FALSE(page->tmrAutoRefresh->isActive()) << "an interval of 0 never fires";
    page->spedtInterval->setValue(5);
    EXPECT_TRUE(page->tmrAutoRefresh->isActive());
    EXPECT_EQ(page->tmrAutoRefresh->interval(), 5000);
    host.pgcMgnt->setCurrentWidget(host.tsStockModel);
    EXPECT_FALSE(page->tmrAutoRefresh->isActive()) << "the template tab shown";
    host.pgcMgnt->setCurrentWidget(host.tsProtfolioAnalysis);
    EXPECT_TRUE(page->tmrAutoRefresh->isActive());

    // This program reports no active menu: a tick leaves a typed amount where it is.
    page->btnRefesh->click();
    TjwTreeNode* stock = Find(page->KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    ASSERT_TRUE(
        page->KWTreeQry1->SetNodeFieldValue(page->KWTreeQry1->FindField(u"l_instr_amount"_qs), u"200"_qs, stock->RowData));
    QCoreApplication::sendPostedEvents(page);
    // Calls the timer's handler directly, so the test doesn't have to wait for the interval.
    page->tmrAutoRefreshTimer();
    // The row is looked up again, because a query would have built new nodes and the old pointer
    // would no longer be valid. It would also have set the amount back to 0, which is how a reload
    // would show here.
    stock = Find(page->KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    EXPECT_DOUBLE_EQ(Num(*page, stock, "l_instr_amount"), 200);
    page->chkAutoRefresh->click();
    EXPECT_FALSE(page->tmrAutoRefresh->isActive());
    EXPECT_FALSE(page->spedtInterval->isEnabled());
}

// The template pickers of the (hidden) top panel: offered for units, or for the accounts of a
// company without units, and only while the panel is open; the template and its button only
// with a template kind.
TEST_F(PortfolioDesk, TheTemplatePickersFollowTheDimensions)
{
    // An account mode, the two dimensions and whether the template pickers are offered for them.
    struct Case {
        int mode;
        const char *one, *two;
        bool offered;
    };
    for (const Case& c : {Case{2, "3", "8", true}, Case{2, "3", "1", false}, Case{2, "4", "1", true},
                          Case{1, "1", "7", true}, Case{1, "3", "4", false}}) {
        SCOPED_TRACE(std::string(c.one) + "/" + c.two + " mode " + std::to_string(c.mode));
        SetAccountMode(c.mode);
        window_ = std::make_unique<TfrmMultiAssetsEntrusts>();
        auto& w = *window_;
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            w.show();
            // Opens the top panel before the dimensions are chosen, since the pickers are hidden
            // in any case while the panel is closed.
            w.btnexpand->click();
            Choose(w.bsTradeType1, QString::fromLatin1(c.one));
            Choose(w.bcTradeType2, QString::fromLatin1(c.two));
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        for (const QString& item : w.bcTradeType2->Items())
            EXPECT_NE(item.section(u'|', 0, 0), u"5"_qs) << "no template dimension here";
        // isHidden tells whether the picker itself has been hidden, without regard to the widgets
        // around it, so the check looks at the page's own decision.
        EXPECT_EQ(!w.bcModelType->isHidden(), c.offered);
        EXPECT_TRUE(w.bcModel->isHidden()) << "no template kind";
        // Choose works on the items of the picker and not by mouse, so the kind can be set even in
        // the cases where the picker is hidden. The template and its button must then stay hidden
        // too.
        Choose(w.bcModelType, u"4"_qs);
        EXPECT_EQ(!w.bcModel->isHidden(), c.offered);
        EXPECT_EQ(!w.kwcmodel->isHidden(), c.offered);
        w.btnclose->click();
        EXPECT_TRUE(w.bcModelType->isHidden() && w.bcModel->isHidden() && w.kwcmodel->isHidden());
    }
}

// The tree column, the name and the ticks stay at the left while the figures scroll; there
// they look as the grid draws them and take the mouse as the grid does.
TEST_F(PortfolioDesk, TheFirstFiveColumnsStayInSightAndWorkByMouseWhileTheFiguresScroll)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    // Narrow enough that the columns don't fit, which the assertion on the scroll bar below
    // confirms.
    w.resize(700, 500);
    w.KWTreeQry1->FullExpand(true);
    QCoreApplication::processEvents();
    TKwTreeGrid* grid = w.DBGridEh1;
    QAbstractItemModel* m = grid->model();
    // The columns that stay in sight are drawn by a second view laid over the grid. The test
    // compares the two views before scrolling and then works in the overlay alone.
    QTableView* frozen = TDBGridEhFeatures::Of(grid)->FrozenView();
    ASSERT_TRUE(frozen && frozen->isVisible());
    EXPECT_EQ(testing_support::ShownTitles(frozen),
              (QStringList{u"维度分类"_qs, u"证券名称"_qs, u"冻"_qs, u"卖"_qs, u"当前%"_qs}))
        << "\"模\" is shown only with templates";

    const auto rowOf = [&](const QString& Caption) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (w.KWTreeQry1->GetRootNode()->GetVisibleNode(r)->Caption == Caption)
                return r;
        return -1;
    };
    // The warned unit's picture and the tree lines, drawn in the overlay as in the grid.
    const int unit = rowOf(u"测试-甲单元"_qs);
    ASSERT_GE(unit, 0);
    for (const char* field : {TjwTreeDataSet::kTreeFieldName, "vc_stock_name"}) {
        SCOPED_TRACE(field);
        // Both views must put the cell in the same place before their pictures can be compared.
        // The images are brought to one format without transparency, so that only the visible
        // colours count.
        const QRect cell = grid->visualRect(m->index(unit, w.KWTreeQry1->FindField(QString::fromLatin1(field))->Index));
        ASSERT_EQ(frozen->visualRect(m->index(unit, w.KWTreeQry1->FindField(QString::fromLatin1(field))->Index)), cell);
        EXPECT_EQ(frozen->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32),
                  grid->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32));
    }

    QScrollBar* bar = grid->horizontalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    const int security = rowOf(u"600000"_qs);
    ASSERT_GE(security, 0) << Rows(w).join(u'\n').toStdString();
    TjwTreeNode* node = w.KWTreeQry1->GetRootNode()->GetVisibleNode(security);
    // Clicks the tick box of a field in the overlay. The grid's own cell has been scrolled away by
    // now, so the position has to come from the frozen view.
    const auto tick = [&](const char* Field) {
        const QModelIndex index = m->index(security, w.KWTreeQry1->FindField(QString::fromLatin1(Field))->Index);
        QStyleOptionViewItem cell;
        cell.initFrom(frozen);
        cell.rect = frozen->visualRect(index);
        // Without this feature the style reserves no room for a tick box and the rectangle to
        // click would be empty.
        cell.features = QStyleOptionViewItem::HasCheckIndicator;
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                          frozen->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, frozen).center());
        QCoreApplication::sendPostedEvents(&w);
    };
    const auto on = [&](const char* Field) { return Text(w, node, Field).compare(u"true"_qs, Qt::CaseInsensitive) == 0; };
    tick("frozen_flag");
    EXPECT_TRUE(on("frozen_flag"));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the figures stay scrolled while the ticked row is current";
    tick("sale_flag");
    EXPECT_TRUE(on("sale_flag"));
    // The two flags exclude each other: ticking the sale flag clears the frozen flag set just
    // before.
    EXPECT_FALSE(on("frozen_flag")) << "a sale-only row is not frozen";
    EXPECT_EQ(bar->value(), bar->maximum()) << "the figures stay scrolled";

    // A click on the unit's glyph folds it.
    const int rows = m->rowCount();
    const QRect cell = frozen->visualRect(m->index(unit, 0));
    const int level = w.KWTreeQry1->GetRootNode()->GetVisibleNode(unit)->Level;
    // The glyph stands in the middle of the last indent step before the caption: for a node of
    // level 2 that is 1.5 indents to the right of the cell's edge.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + TKwGridTreeEx::kIndent * level - TKwGridTreeEx::kIndent / 2, cell.center().y()));
    EXPECT_LT(m->rowCount(), rows);
    EXPECT_LT(rowOf(u"600000"_qs), 0) << "the unit's securities folded away";
}

// A click on a flag column's title leaves no sort mark on it; other columns keep theirs.
TEST_F(PortfolioDesk, TheFlagColumnsTakeNoSortMarks)
{
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    const auto click = [&](const char* Field) {
        // Emits the header's signal directly, which is what a click on the title leads to, and
        // returns the columns that have a sort mark afterwards.
        w.DBGridEh1->header()->sectionClicked(w.KWTreeQry1->FindField(QString::fromLatin1(Field))->Index);
        std::vector<int> marked;
        for (const TKwTreeGrid::SortMark& m : w.DBGridEh1->SortMarks())
            marked.push_back(m.Column);
        return marked;
    };
    const int last = w.KWTreeQry1->FindField(u"en_last_price"_qs)->Index;
    EXPECT_EQ(click("en_last_price"), std::vector<int>{last});
    for (const char* flag : {"sale_flag", "frozen_flag", "select_flag"}) {
        SCOPED_TRACE(flag);
        // The list has to be empty as a whole, so the mark that the click on the last price had
        // set is gone as well.
        EXPECT_TRUE(click(flag).empty());
    }
}

// Each letter of the menu rights opens one tab: "1" the portfolio, "2" the templates. Without
// either letter the whole tab control is hidden. The compare tab stays hidden in all three cases.
TEST_F(PortfolioDesk, TheHostShowsThePagesItsRightsLettersAllow)
{
    struct Case {
        const char* rights;
        bool portfolio, templates, control;
    };
    for (const Case& c : {Case{"12", true, true, true}, Case{"2", false, true, true}, Case{"", false, false, false}}) {
        SCOPED_TRACE(c.rights);
        bo_.exec(u"delete from topmenurights where l_operator_no = 9 and vc_menu_no = '5500'"_qs);
        bo_.exec(
            QStringLiteral("insert into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (9, '5500', '%1')")
                .arg(QString::fromLatin1(c.rights)));
        RefreshMemStore(u"topmenurights"_qs);
        TfrmPortfolio host;
        EXPECT_EQ(host.pgcMgnt->isTabVisible(host.pgcMgnt->indexOf(host.tsProtfolioAnalysis)), c.portfolio);
        EXPECT_EQ(host.pgcMgnt->isTabVisible(host.pgcMgnt->indexOf(host.tsStockModel)), c.templates);
        EXPECT_FALSE(host.pgcMgnt->isTabVisible(host.pgcMgnt->indexOf(host.tsPortFolioCompare)));
        EXPECT_EQ(!host.pgcMgnt->isHidden(), c.control);
        // Without the right there is no page object at all, so callers of PortfolioPage have to
        // expect null.
        EXPECT_EQ(host.PortfolioPage() != nullptr, c.portfolio) << "the page is made only when its tab is shown";
    }
}

// Hosted in a page narrower than the portfolio page's rows (a tab of a small desk), the page
// scrolls: its boxes, spin box and buttons keep their least size instead of being squeezed.
TEST_F(PortfolioDesk, ANarrowHostScrollsThePageInsteadOfSqueezingItsRows)
{
    bo_.exec(u"delete from topmenurights where l_operator_no = 9 and vc_menu_no = '5500'"_qs);
    bo_.exec(u"insert into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (9, '5500', '12')"_qs);
    RefreshMemStore(u"topmenurights"_qs);
    QWidget tab;
    auto* host = new TfrmPortfolio;
    EmbedFormInTab(host, &tab);
    tab.resize(660, 560);
    tab.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(tab.width(), 660);
    TfrmMultiAssetsEntrusts* page = host->PortfolioPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->spedtInterval->isVisibleTo(&tab));
    // minimumSizeHint is the least size at which a control can still show its text. Controls
    // hidden in this layout are passed over, as their width says nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{page->chkrightdata, page->chkstop1, page->chkstop2,
                                                      page->chkAutoRefresh, page->spedtInterval, page->btnExport,
                                                      page->kwsendmsg, page->kwbitfrozenoper, page->btnRefesh}) {
        if (w->isVisibleTo(&tab)) {
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        }
    }
    auto* pane = host->findChild<QScrollArea*>();
    ASSERT_TRUE(pane);
    EXPECT_GT(pane->horizontalScrollBar()->maximum(), 0) << "the rest of the row is reached by scrolling";
}

}  // namespace

// "试算风险" and "生成委托": the rows with an amount tried in one batch and sent in one packet to
// the back office's "svc_entrustcombi"; the portfolio loads again keeping its expansion.
TEST_F(PortfolioDesk, TypedOrdersAreTriedAndSentAsEntrustsInOneCallAndThePortfolioLoadsAgain)
{
    // Gives unit 311 two more holdings, one in each market. Together with the shareholder account
    // below they produce an order that goes through and one that the back office refuses.
    bo_.exec(QStringLiteral(
        "INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, c_invest_type, c_stock_type, c_position_flag, l_current_amount, en_buy_balance, "
        "vc_stockholder_id) VALUES (99312, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 3111, "
        "'600036SS', '1', '600036', '1', '0', '1', 500, 5000, 'A310000031'), (99313, CAST(strftime('%Y%m%d', 'now', "
        "'localtime') AS INTEGER), 31, 311, 3111, '000001SZ', '2', '000001', '1', '0', '1', 500, 5000, '')"));
    // A shareholder account in Shanghai only: the Shenzhen entrust is refused by the back office.
    bo_.exec(QStringLiteral("INSERT INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, "
                            "c_status) VALUES (31, '1', 'A310000031', '', '1')"));
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    ASSERT_TRUE(w.btnRiskCheck->isVisibleTo(&w) && w.btnOk->isVisibleTo(&w));
    EXPECT_EQ(w.btnOk->text(), u"生成委托"_qs);
    // Clicks a button, delivers what it has posted and returns the boxes' texts. The checks behind
    // the buttons may end in a posted step, so the click alone isn't enough.
    const auto boxes = [&](QAbstractButton* B) {
        return testing_support::RefuseBoxesDuring([&] {
                   B->click();
                   QCoreApplication::sendPostedEvents(&w);
               })
            .join(u'\n');
    };
    EXPECT_TRUE(boxes(w.btnRiskCheck).contains(u"当前证券没有调整,无需试算风险"));
    // With no amount typed, both buttons stop with a message, and no record is made for the trial.
    EXPECT_TRUE(w.PortfolioRiskRecords().empty());
    EXPECT_TRUE(boxes(w.btnOk).contains(u"当前证券没有调整,无法生成委托"));
    EXPECT_FALSE(w.Busy());
    EXPECT_FALSE(w.GenerateBusy());

    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* a = Find(root, u"600000"_qs);
    TjwTreeNode* b = Find(root, u"600036"_qs);
    TjwTreeNode* c = Find(root, u"000001"_qs);
    ASSERT_TRUE(a && b && c);
    TjwTreeField* amount = w.KWTreeQry1->FindField(u"l_instr_amount"_qs);
    // The three orders are a buy of 300, a sale of 200 and a buy of 100. The events are delivered
    // after each one, because each order changes the cash that the next is checked against.
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(amount, u"300"_qs, a->RowData));
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(amount, u"-200"_qs, b->RowData));
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(amount, u"100"_qs, c->RowData));
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_DOUBLE_EQ(Num(w, b, "l_instr_amount"), -200);
    ASSERT_DOUBLE_EQ(Num(w, c, "l_instr_amount"), 100);
    ASSERT_EQ(Text(w, b, "c_entrust_direction"), u"2"_qs);

    // The trial: a sale with its amount and value without sign; no rule is hit here.
    EXPECT_TRUE(boxes(w.btnRiskCheck).contains(u"试算风险通过,可以进行委托"));
    ASSERT_EQ(w.PortfolioRiskRecords().size(), 3U);
    // The records are found by security and not by position, so the test doesn't depend on the
    // order in which the rows are collected.
    const IN_RISK& sale =
        *w.PortfolioRiskRecords()[std::find_if(w.PortfolioRiskRecords().begin(), w.PortfolioRiskRecords().end(),
                                               [](const auto& R) { return R->vc_inter_code == u"600036SS"; }) -
                                  w.PortfolioRiskRecords().begin()];
    EXPECT_EQ(sale.vc_inter_code, u"600036SS"_qs);
    EXPECT_EQ(sale.c_entrust_direction, u"2"_qs);
    // The tree has -200 for the sale, while the record has 200 and a positive value; the direction
    // "2" alone says that it is a sale.
    EXPECT_DOUBLE_EQ(sale.l_amount, 200);
    EXPECT_NEAR(sale.en_balance, 200 * Num(w, b, "en_price"), 1e-6);
    EXPECT_EQ(sale.vc_stockholder_id, u" "_qs);
    EXPECT_EQ(sale.c_risk_type, u"1"_qs);
    EXPECT_EQ(sale.l_asset_id, 311);
    EXPECT_FALSE(w.Busy());

    // After the close (market states checked), the account's first row stops the checks: nothing
    // goes out.
    bo_.exec(u"insert or replace into tsysparameter (l_serial_no, vc_value) values (40704, '1')"_qs);
    RefreshMemStore(u"tsysparameter"_qs);
    // Sets the program's clock to eight in the evening of the test's business day, after the
    // markets have closed. The empty time given further down takes the setting back.
    testing_support::host::State().systemDateTime = QDateTime(testing_support::TestBusinessDate(), QTime(20, 0));
    EXPECT_TRUE(boxes(w.btnOk).contains(u"以下错误,不允许下达"));
    ASSERT_EQ(w.ErrorRows().size(), 1);
    EXPECT_TRUE(w.ErrorRows()[0].startsWith(u"恒远测试组合账户|测试-甲单元|"));
    EXPECT_TRUE(w.ErrorRows()[0].endsWith(u"处于闭市阶段,暂不能下达当前委托.")) << w.ErrorRows()[0].toStdString();
    EXPECT_FALSE(w.GenerateBusy());
    // The checks failed before anything was sent, so the back office has no entrust for the
    // account.
    EXPECT_EQ(bo_.office().database().scalar(u"select count(*) from tentrusts where l_fund_id = 31"_qs).toInt(), 0);
    bo_.exec(u"update tsysparameter set vc_value = '0' where l_serial_no = 40704"_qs);
    RefreshMemStore(u"tsysparameter"_qs);
    testing_support::host::State().systemDateTime = QDateTime();

    // Confirmed as a list, sent, the results listed; the tree comes back with its expansion.
    testing_support::host::State().secConfirm = true;
    testing_support::host::State().resConfirm = true;
    // Reads the settings again, after the two hints have been switched on and before the button is
    // pressed.
    w.LoadParamSet();
    // Folds one unit on purpose, so that there is a fold which the reload has to bring back.
    Find(root, u"测试-乙单元"_qs)->SetExpanded(false);
    QStringList seen;
    // Two boxes are expected: the confirmation with its list, then the results.
    testing_support::AnswerBoxes(&seen, 2, nullptr, true);
    w.btnOk->click();
    QCoreApplication::sendPostedEvents(&w);
    ASSERT_EQ(seen.size(), 2) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen[0].startsWith(u"委托确认|")) << seen[0].toStdString();
    // The two buys are 600000 and 000001 and the sale is 600036. The back office then refuses
    // 000001, as the account has no shareholder number in Shenzhen, so two of the three go
    // through.
    EXPECT_TRUE(seen[0].contains(u"共3笔委托，买入2笔，卖出1笔。")) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].contains(u"下达部分失败，2笔下达成功, 1笔下达失败。")) << seen[1].toStdString();
    EXPECT_EQ(w.SuccessRows().size(), 2);
    ASSERT_EQ(w.FailureRows().size(), 1) << w.FailureRows().join(u'\n').toStdString();
    EXPECT_TRUE(w.FailureRows()[0].startsWith(u"000001|")) << w.FailureRows()[0].toStdString();
    EXPECT_TRUE(w.FailureRows()[0].endsWith(u"没有股东账号[1]")) << "the text and code of the refusal";
    const auto db = [this](const QString& Sql) { return bo_.office().database().scalar(Sql).toString(); };
    // Each entry is code, direction, amount and launch flag. The inner select sorts by serial
    // number, which also shows that the entrusts were stored in the order of the rows.
    EXPECT_EQ(db(u"select group_concat(vc_report_code || ':' || c_entrust_direction || ':' || l_entrust_amount || ':' || "
                 "c_launch_flag, ',') from (select * from tentrusts where l_fund_id = 31 order by l_entrust_serial_no)"_qs),
              u"600000:1:300:1,600036:2:200:1"_qs)
        << "amounts without sign, launched by the page";
    EXPECT_FALSE(w.Busy());
    EXPECT_FALSE(w.GenerateBusy());
    // The reload has replaced the tree, so the root and the rows are fetched again; the nodes kept
    // from before must not be used.
    root = w.KWTreeQry1->GetRootNode();
    a = Find(root, u"600000"_qs);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(Num(w, a, "l_instr_amount"), 0) << "loaded again";
    EXPECT_FALSE(Find(root, u"测试-乙单元"_qs)->GetExpanded()) << "with the expansion as it was";
    EXPECT_TRUE(Find(root, u"测试-甲单元"_qs)->GetExpanded());
}

// "冻结操作员": the traders who trade one of the operator's units with him, the unit below its
// warning line ticked; "确定" freezes them through the back office, which freezes no one else
// for this page.
// With the result hint off a send that all went through says nothing more, but one the back
// office partly refused still lists its results; with the hint on both are listed.
TEST_F(PortfolioDesk, APartlyRefusedSendListsItsResultsWhateverTheHint)
{
    bo_.exec(QStringLiteral(
        "INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, c_invest_type, c_stock_type, c_position_flag, l_current_amount, en_buy_balance, "
        "vc_stockholder_id) VALUES (99313, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 3111, "
        "'000001SZ', '2', '000001', '1', '0', '1', 500, 5000, '')"));
    // A shareholder account in Shanghai only: a Shenzhen entrust is refused by the back office.
    bo_.exec(QStringLiteral("INSERT INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, "
                            "c_status) VALUES (31, '1', 'A310000031', '', '1')"));
    struct Case {
        const char* name;
        bool hint, refused;
        const char* result;  // the last box's text; empty: only the confirmation
    };
    // The four combinations of hint and refusal. Only the first one ends without a result box; in
    // the others the last box has the text given here.
    const Case cases[] = {
        {"hint off, all through", false, false, ""},
        {"hint off, partly refused", false, true, "下达部分失败，1笔下达成功, 1笔下达失败。"},
        {"hint on, all through", true, false, "下达成功"},
        {"hint on, partly refused", true, true, "下达部分失败，1笔下达成功, 1笔下达失败。"},
    };
    SetAccountMode(2);
    // The confirmation is on in every case, so the first box is the same throughout and just the
    // second one depends on the hint.
    testing_support::host::State().secConfirm = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::host::State().resConfirm = c.hint;
        // A new query for each case, so the amounts typed in the case before are gone.
        auto& w = Query(u"3"_qs, u"8"_qs);
        TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
        TjwTreeField* amount = w.KWTreeQry1->FindField(u"l_instr_amount"_qs);
        TjwTreeNode* a = Find(root, u"600000"_qs);
        TjwTreeNode* b = Find(root, u"000001"_qs);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(amount, u"100"_qs, a->RowData));
        QCoreApplication::sendPostedEvents(&w);
        if (c.refused) {
            ASSERT_TRUE(w.KWTreeQry1->SetNodeFieldValue(amount, u"100"_qs, b->RowData));
            QCoreApplication::sendPostedEvents(&w);
        }
        QStringList seen;
        // One box for the confirmation, and a second one when the case names a result.
        const int expected = *c.result ? 2 : 1;
        testing_support::AnswerBoxes(&seen, expected, nullptr, true);
        w.btnOk->click();
        QCoreApplication::sendPostedEvents(&w);
        ASSERT_EQ(seen.size(), expected) << seen.join(u'\n').toStdString();
        EXPECT_TRUE(seen[0].startsWith(u"委托确认|")) << seen[0].toStdString();
        if (*c.result) {
            EXPECT_TRUE(seen[1].contains(QString::fromUtf8(c.result))) << seen[1].toStdString();
        }
        // Runs the events still waiting to catch a box that comes late. With the hint off this is
        // what shows that nothing more is said.
        const QStringList more = testing_support::RefuseBoxesDuring([&] { QCoreApplication::processEvents(); });
        EXPECT_TRUE(more.isEmpty()) << more.join(u'\n').toStdString();
        EXPECT_FALSE(w.GenerateBusy());
    }
    // Both hints are switched off again at the end, since they belong to the host's state and not
    // to the page.
    testing_support::host::State().secConfirm = false;
    testing_support::host::State().resConfirm = false;
}

// The operators are made so that each stands for one reason: 10 trades both units, 11 trades one
// but is already frozen, 12 trades a unit that the caller has no rights to, and 13 has rights in a
// shared unit but isn't marked as a trader.
TEST_F(PortfolioDesk, TheTradersSharingAUnitAreListedAndFrozenAndNoOneElse)
{
    bo_.exec(QStringLiteral(
        "INSERT INTO toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_type, "
        "c_operator_status, c_trader_flag) VALUES (10, 'zhao', '赵交易', 1, '1', '1', '1'), (11, 'qian', '钱交易', 1, "
        "'1', '2', '1'), (12, 'sun', '孙交易', 1, '1', '1', '1'), (13, 'li', '李观察', 1, '1', '1', '0');"
        "INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES "
        "(10, '2', 31, 311, 0, '2'), (10, '2', 31, 312, 0, '12'), (11, '2', 31, 312, 0, '2'), (12, '2', 31, 313, 0, '2'),"
        " (13, '2', 31, 311, 0, '2');"
        "INSERT INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES (313, 31, '测试-丙单元', '1');"
        "UPDATE tfundinfo SET vc_currency_no = 'CNY' WHERE l_fund_id = 31;"
        "INSERT OR REPLACE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (9, '5500', '1');"));
    Refresh();
    SetAccountMode(2);
    auto& w = Query(u"3"_qs, u"8"_qs);
    QStringList listed, ticked, grey;
    bool shown = false;
    // The handler waits for the dialog by its name and does all its work while the dialog is open:
    // it collects the rows, tries the tick of a frozen trader, confirms and closes.
    testing_support::WhenModalNamed(QStringLiteral("frmSendMangerInfo"), [&](QWidget* d) {
        auto* dialog = static_cast<TfrmSendMangerInfo*>(d);
        shown = dialog->windowTitle() == u"冻结操作员" && dialog->Traders->DBGridEh1->isVisible() &&
                !dialog->edtReceName->isVisible();
        TTraderTree& t = *dialog->Traders;
        // RowAt gives null behind the last row and so ends the loop. Rows that are no traders are
        // noted by caption, the others as unit and operator number.
        for (int i = 0; TTreeRowData* r = t.RowAt(i); ++i) {
            if (!t.TraderRow(r)) {
                listed << r->Node->Caption;
                continue;
            }
            const QString row = t.Text(r, "vc_asset_name") + QLatin1Char(':') + t.Text(r, "l_operator_no");
            listed << row;
            // Noted before the test clicks anything, so this is the choice that the dialog itself
            // has made.
            if (t.Ticked(r))
                ticked << row;
            // A frozen trader takes no tick.
            if (t.Text(r, "c_operator_status") != u"1") {
                grey << row;
                // The click must change nothing: the tick is compared with the state noted a few
                // lines above.
                t.ClickTick(i);
                EXPECT_EQ(t.Ticked(r), ticked.contains(row)) << "unchanged";
            }
        }
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { dialog->btnOk->click(); });
        EXPECT_TRUE(boxes.size() == 1 && boxes[0].startsWith(u"冻结成功")) << boxes.join(u'\n').toStdString();
        dialog->reject();
    });
    w.kwbitfrozenoper->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(listed,
              (QStringList{u"恒远测试组合账户"_qs, u"测试-甲单元:10"_qs, u"测试-乙单元:10"_qs, u"测试-乙单元:11"_qs}))
        << listed.join(u' ').toStdString() << ": not a trader of another unit, not an operator who is no trader";
    EXPECT_EQ(grey, QStringList{u"测试-乙单元:11"_qs});
    // Reads an operator's status from the back office's table, where "1" is an active operator.
    const auto status = [this](int No) {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select c_operator_status from toperator where l_operator_no = %1").arg(No))
            .toString();
    };
    // Operator 10 has two rows in the dialog, one for each unit, yet a single message of success
    // was expected above.
    EXPECT_NE(status(10), u"1"_qs) << "frozen once for his two units";

    // The back office freezes for this page only the traders sharing one of the caller's units.
    for (const auto& [no, frozen] : std::initializer_list<std::pair<int, bool>>{{12, false}, {13, false}}) {
        // The request is built by hand and sent without the dialog, which doesn't list these two
        // operators. This shows that the back office makes the same check itself.
        TCALLUPDATE r;
        r.tablename = u"toperator"_qs;
        r.opttype = u"6"_qs;
        r.l_operator_no = no;
        r.vc_status_memo = u"'管理员冻结'"_qs;
        QString error;
        EXPECT_EQ(CallBaseDataUpdate(r, error), frozen) << no;
        // The refusal has to leave the status alone, so both operators are still active.
        EXPECT_EQ(status(no), u"1"_qs) << no << " " << error.toStdString();
    }
}
