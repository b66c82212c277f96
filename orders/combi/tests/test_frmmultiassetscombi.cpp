// The multi-asset combination window over chenjie's desk of a real back office: the tree each
// pair of dimensions builds, the figures, cash rows and ratios of a small desk of its own, and
// the parameter sets kept through "svc_combinsprm".

#include "orders/combi/frmassetscombisetting.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "orders/combi/frmsavemodelratio.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using namespace orders;

// A unit of chenjie's dividend account without positions, and one holding a security whose
// class gives it no value, in an industry of its own.
const char kSparseUnits[] = R"SQL(
INSERT INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES (56, 5, '红利优选-六号单元', '1');
INSERT INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (561, 5, 56, 'ZH561', '红利优选六号组合', '1');
INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES (5, '2', 5, 56, 0, '12');
INSERT INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 56, 'CNY', 1000);
UPDATE tstockinfo SET c_asset_class = '5' WHERE vc_inter_code = '600519SS';
INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code,
  c_invest_type, c_stock_type, l_current_amount) VALUES
  (99561, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 55, 551, '600519SS', '1', '600519', '1', '0', 100);
)SQL";

// Account 30 of two units: 301 holds a bond, a position of class 5 and a short swap, with cash,
// repo assets and receivables; 302 holds 600000 with an open entrust of chenjie's that buys
// more. Chenjie's default set covers only this account.
const char kFiguresDesk[] = R"SQL(
INSERT INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, vc_market_list, c_fund_status)
  VALUES (30, 'HY030', '恒远测试账户', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '12', '1');
INSERT INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES (301, 30, '测试-一号单元', '1'),
  (302, 30, '测试-二号单元', '1');
INSERT INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (3011, 30, 301, 'ZH3011', '测试一号组合', '1'), (3021, 30, 302, 'ZH3021', '测试二号组合', '1');
INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (5, '1', 30, 0, 0, '12'), (5, '2', 30, 301, 0, '12'), (5, '2', 30, 302, 0, '12');
INSERT INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_hg_asset, en_other_profit,
  en_other_expense, en_stock_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 30, 301, 'CNY', 50000, 20000, 3000, 1000, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 30, 302, 'CNY', 21500, 0, 0, 0, 78500);
INSERT INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, l_amount_per_hand,
  en_last_price, c_status, c_asset_class) VALUES ('SW0001SS', 'SW0001', '收益互换一号', '1', 'R', 1, 10, '1', '2');
INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code,
  c_invest_type, c_stock_type, c_position_flag, l_current_amount, l_sale_amount, en_buy_balance, en_buy_fee,
  en_untransfered_invest, en_current_cost) VALUES
  (99301, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 30, 301, 3011, '019703SS', '1', '019703', '1', '2', '1',
   100, 100, 20000, 0, 0, 0),
  (99302, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 30, 301, 3011, '600519SS', '1', '600519', '1', '0', '1',
   100, 0, 0, 0, 150000, 0),
  (99303, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 30, 301, 3011, 'SW0001SS', '1', 'SW0001', '1', 'R', '2',
   500, 0, 0, 0, 0, 6000),
  (99304, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 30, 302, 3021, '600000SS', '1', '600000', '1', '0', '1',
   10000, 0, 76000, 0, 0, 0);
UPDATE tstockinfo SET c_asset_class = '5' WHERE vc_inter_code = '600519SS';
INSERT INTO tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id,
  l_daily_instruction_no, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, en_entrust_price,
  l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status)
  VALUES (993001, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 30, 302, 3021, 0, '600000SS', '1', '600000',
   '1', 7.85, 1000, 7850, 0, 0, 0, '2');
UPDATE TCOMBIINSTRPARAMSETS SET c_default_param = '0' WHERE l_operator_no = 5;
INSERT INTO TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, c_default_param, vc_funds_id, c_all_funds, vc_layer_one,
  vc_layer_two, l_operator_no, l_company_no, c_param_type) VALUES (90, '测试账户', '1', '30', '0', '1', '7', 5, 1, '1');
)SQL";

class CombiDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("5"));
        Refresh();
    }
    void TearDown() override
    {
        window_.reset();
        ViewDesk::TearDown();
    }
    void Refresh()
    {
        RefreshMemStore(u"tcombi,tasset,tfundinfo,tstockinfo,tcurrencyinfo,toperconfigure,topfundright,tcompanyinfo"_qs);
    }
    void Load(const char* Sql)
    {
        bo_.exec(QString::fromUtf8(Sql));
        Refresh();
    }
    // The window as its tab shows it: the default set loaded.
    TfrmMultiAssetsCombi& Show()
    {
        window_ = std::make_unique<TfrmMultiAssetsCombi>();
        const QStringList boxes = testing_support::RefuseBoxesDuring([this] { window_->FormShow(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        return *window_;
    }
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
    // Every row of the tree: its depth as indent, level and caption.
    static QStringList Rows(TfrmMultiAssetsCombi& W)
    {
        QStringList out;
        std::function<void(TjwTreeNode*, int)> walk = [&](TjwTreeNode* n, int depth) {
            for (TjwTreeNode* c : n->Children()) {
                out << QString(depth * 2, QLatin1Char(' ')) + Text(W, c, "l_layer_num") + QLatin1Char(' ') + c->Caption;
                walk(c, depth + 1);
            }
        };
        walk(W.KWTreeQry1->GetRootNode(), 0);
        return out;
    }
    static QString Text(TfrmMultiAssetsCombi& W, TjwTreeNode* N, const char* Field)
    {
        return W.KWTreeQry1->GetNodeText(W.KWTreeQry1->FindField(QString::fromLatin1(Field)), N->RowData).trimmed();
    }
    static double Num(TfrmMultiAssetsCombi& W, TjwTreeNode* N, const char* Field) { return Text(W, N, Field).toDouble(); }
    // The first node with the caption under the node (pre-order).
    static TjwTreeNode* Find(TjwTreeNode* From, const QString& Caption)
    {
        for (TjwTreeNode* c : From->Children()) {
            if (c->Caption == Caption)
                return c;
            if (TjwTreeNode* d = Find(c, Caption))
                return d;
        }
        return nullptr;
    }
    std::unique_ptr<TfrmMultiAssetsCombi> window_;
};

TEST_F(CombiDesk, TheTreeFollowsTheDimensionsAndTheAccountMode)
{
    Load(kSparseUnits);
    struct Case {
        const char* name;
        int mode;
        const char *one, *two, *templateKind, *templateKey;
        QStringList rows;
    };
    const QStringList cash6{u"      5 CNY"_qs, u"      5 CNY"_qs, u"      5 CNY"_qs,
                            u"      5 CNY"_qs, u"      5 CNY"_qs, u"      5 CNY"_qs};
    const Case cases[] = {
        {"accounts under the company: one account with its units' cash and every holding", 1, "1", "7", "0", "",
         QStringList{u"1 恒远资产管理有限公司"_qs, u"  2 恒远红利优选股票"_qs, u"    3 资金"_qs} + cash6 +
             QStringList{u"    3 证券"_qs, u"      4 019703"_qs, u"      4 600000"_qs, u"      4 600000"_qs,
                         u"      4 600887"_qs, u"      4 600000"_qs, u"      4 019703"_qs, u"      4 601088"_qs,
                         u"      4 600000"_qs}},
        {"units under the account: the unit without positions keeps an empty securities part",
         2,
         "3",
         "8",
         "0",
         "",
         {u"1 恒远红利优选股票"_qs,
          u"  2 红利优选-一号单元"_qs,
          u"    3 资金"_qs,
          u"      5 CNY"_qs,
          u"    3 证券"_qs,
          u"      4 019703"_qs,
          u"      4 600000"_qs,
          u"  2 红利优选-二号单元"_qs,
          u"    3 资金"_qs,
          u"      5 CNY"_qs,
          u"    3 证券"_qs,
          u"      4 600000"_qs,
          u"      4 600887"_qs,
          u"  2 红利优选-三号单元"_qs,
          u"    3 资金"_qs,
          u"      5 CNY"_qs,
          u"    3 证券"_qs,
          u"      4 600000"_qs,
          u"  2 红利优选-四号单元"_qs,
          u"    3 资金"_qs,
          u"      5 CNY"_qs,
          u"    3 证券"_qs,
          u"      4 019703"_qs,
          u"      4 601088"_qs,
          u"  2 红利优选-五号单元"_qs,
          u"    3 资金"_qs,
          u"      5 CNY"_qs,
          u"    3 证券"_qs,
          u"      4 600000"_qs,
          u"  2 红利优选-六号单元"_qs,
          u"    3 资金"_qs,
          u"      5 CNY"_qs,
          u"    3 证券"_qs}},
        {"industries: cash once, the industry of a valueless class skipped and the next still built", 1, "1", "1", "0", "",
         QStringList{u"1 恒远资产管理有限公司"_qs, u"  2 资金"_qs} +
             QStringList{u"    5 CNY"_qs, u"    5 CNY"_qs, u"    5 CNY"_qs, u"    5 CNY"_qs, u"    5 CNY"_qs,
                         u"    5 CNY"_qs} +
             QStringList{u"  2 证券"_qs, u"    3 金融"_qs, u"      4 600000"_qs, u"      4 600000"_qs, u"      4 600000"_qs,
                         u"      4 600000"_qs, u"    3 非行业"_qs, u"      4 019703"_qs, u"      4 600887"_qs,
                         u"      4 019703"_qs, u"      4 601088"_qs}},
        {"a company template: its group holds 600000 and adds 600036, which nobody holds", 1, "1", "5", "4", "1",
         QStringList{u"1 恒远资产管理有限公司"_qs, u"  2 资金"_qs} +
             QStringList{u"    5 CNY"_qs, u"    5 CNY"_qs, u"    5 CNY"_qs, u"    5 CNY"_qs, u"    5 CNY"_qs,
                         u"    5 CNY"_qs} +
             QStringList{u"  2 证券"_qs, u"    3 模板-银行蓝筹"_qs, u"      4 600000"_qs, u"      4 600000"_qs,
                         u"      4 600000"_qs, u"      4 600000"_qs, u"      4 600036"_qs, u"    3 非模板"_qs,
                         u"      4 019703"_qs, u"      4 600887"_qs, u"      4 019703"_qs, u"      4 601088"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAccountMode(c.mode);
        auto& w = Show();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            Choose(w.bsTradeType1, QString::fromLatin1(c.one));
            Choose(w.bcTradeType2, QString::fromLatin1(c.two));
            if (std::strcmp(c.templateKind, "0") != 0) {
                Choose(w.bcModelType, QString::fromLatin1(c.templateKind));
                Choose(w.bcModel, QString::fromLatin1(c.templateKey));
            }
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(w.TreeKind(), QString::fromLatin1(c.two) == u"7" || QString::fromLatin1(c.two) == u"8" ? 1 : 2);
        EXPECT_EQ(Rows(w).join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
        EXPECT_FALSE(w.Busy());
    }
}

// "+/_" opens or folds the current node with every level below it and leaves its siblings as they are.
TEST_F(CombiDesk, PlusMinusOpensAndFoldsTheCurrentNodeWithItsLevels)
{
    Load(kSparseUnits);
    SetAccountMode(1);
    auto& w = Show();
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        Choose(w.bsTradeType1, u"1"_qs);
        Choose(w.bcTradeType2, u"1"_qs);
    });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    TjwTreeNode* company = Find(w.KWTreeQry1->GetRootNode(), u"恒远资产管理有限公司"_qs);
    ASSERT_TRUE(company) << Rows(w).join(u'\n').toStdString();
    TjwTreeNode* cash = Find(company, u"资金"_qs);
    TjwTreeNode* stock = Find(company, u"证券"_qs);
    TjwTreeNode* finance = Find(company, u"金融"_qs);
    TjwTreeNode* other = Find(company, u"非行业"_qs);
    ASSERT_TRUE(cash && stock && finance && other) << Rows(w).join(u'\n').toStdString();
    const auto current = [&](TjwTreeNode* n) {
        w.KWTreeQry1->SetRecNo(n->VisibleRowOf() + 1);
        ASSERT_EQ(w.KWTreeQry1->GetCurrentNode(), n);
    };
    w.KWTreeQry1->FullCollapse(true);
    current(company);
    w.KWTreeQry1->SetExpanded(true);
    current(stock);
    w.SpeedButton1->click();
    EXPECT_TRUE(stock->GetExpanded());
    EXPECT_TRUE(finance->GetExpanded());
    EXPECT_TRUE(other->GetExpanded());
    EXPECT_FALSE(cash->GetExpanded());
    EXPECT_TRUE(company->GetExpanded());
    current(stock);
    w.SpeedButton1->click();
    EXPECT_FALSE(stock->GetExpanded());
    EXPECT_FALSE(finance->GetExpanded());
    EXPECT_FALSE(other->GetExpanded());
    EXPECT_TRUE(company->GetExpanded());
}

TEST_F(CombiDesk, DimensionPickersFollowTheAccountMode)
{
    struct Case {
        int mode;
        const char* one;
        QStringList two;
    };
    const Case cases[] = {
        {1, "1", {u"1|行业"_qs, u"4|板块"_qs, u"5|模板"_qs, u"7|账户"_qs}},
        {1, "3", {u"1|行业"_qs, u"4|板块"_qs, u"5|模板"_qs}},
        {3, "2", {u"1|行业"_qs, u"4|板块"_qs, u"5|模板"_qs, u"8|单元"_qs}},
        {3, "4", {u"1|行业"_qs, u"4|板块"_qs, u"5|模板"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + c.one);
        EXPECT_EQ(CombiDimensionTwoItems(QString::fromLatin1(c.one), c.mode), c.two);
    }
    EXPECT_EQ(CombiDimensionOneItems(1), (QStringList{u"1|公司"_qs, u"3|账户"_qs}));
    EXPECT_EQ(CombiDimensionOneItems(3).size(), 4);
    // Dimension two keeps its value when dimension one still offers it, else takes the first.
    SetAccountMode(2);
    auto& w = Show();
    testing_support::RefuseBoxesDuring([&] {
        Choose(w.bsTradeType1, u"1"_qs);
        Choose(w.bcTradeType2, u"8"_qs);
        Choose(w.bsTradeType1, u"3"_qs);
    });
    EXPECT_EQ(w.bcTradeType2->GetValue(), u"8"_qs);
    testing_support::RefuseBoxesDuring([&] { Choose(w.bsTradeType1, u"4"_qs); });
    EXPECT_EQ(w.bcTradeType2->GetValue(), u"1"_qs);
}

// A set's dimension two the picker does not offer under its dimension one (or none) leaves the
// picker's first item, and the tree is built by it.
TEST_F(CombiDesk, ASetsDimensionTwoThePickerDoesNotOfferTakesItsFirstItem)
{
    Load(kFiguresDesk);
    struct Case {
        const char* stored;
        const char* shown;
        const char* secondRow;  // the first row under the company
    };
    const Case cases[] = {
        {"7", "7", "恒远测试账户"},
        {"8", "1", "资金"},  // units are no dimension under the company in account mode 1
        {"X", "1", "资金"},
        {"", "1", "资金"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        bo_.exec(QStringLiteral("update TCOMBIINSTRPARAMSETS set vc_layer_two = '%1' where l_param_no = 90")
                     .arg(QString::fromLatin1(c.stored)));
        auto& w = Show();
        EXPECT_EQ(w.bsTradeType1->GetValue(), u"1"_qs);
        EXPECT_EQ(w.bcTradeType2->GetValue(), QString::fromLatin1(c.shown));
        const QStringList rows = Rows(w);
        ASSERT_GE(rows.size(), 2) << rows.join(u'\n').toStdString();
        EXPECT_EQ(rows[1].trimmed().section(u' ', 1), QString::fromUtf8(c.secondRow)) << rows.join(u'\n').toStdString();
    }
}

TEST_F(CombiDesk, FiguresCashRowsAndRatiosOfASmallDesk)
{
    Load(kFiguresDesk);
    auto& w = Show();
    ASSERT_EQ(w.ParamSet().vc_funds_id, u"30"_qs);
    ASSERT_EQ(w.TreeKind(), 1);
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* bond = Find(root, u"019703"_qs);
    TjwTreeNode* valueless = Find(root, u"600519"_qs);
    TjwTreeNode* swap = Find(root, u"SW0001"_qs);
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    ASSERT_TRUE(bond && swap && stock) << Rows(w).join(u'\n').toStdString();
    EXPECT_EQ(valueless, nullptr) << "a class 5 position is no leaf";

    // The bond: valued at its price, half its cost sold with half the amount.
    EXPECT_NEAR(Num(w, bond, "en_current_value"), 100 * 100.52, 1e-6);
    EXPECT_NEAR(Num(w, bond, "en_cost_price"), 100, 1e-9);
    EXPECT_NEAR(Num(w, bond, "en_float_profit"), 10052 - 10000, 1e-6);
    // The short swap: the profit of value less cost turned round.
    EXPECT_NEAR(Num(w, swap, "en_current_value"), 5000, 1e-9);
    EXPECT_NEAR(Num(w, swap, "en_float_profit"), -(5000 - 6000), 1e-9);
    EXPECT_NEAR(Num(w, swap, "en_cost_price"), 6000.0 / 500, 1e-9);

    // Unit 301's cash part: cash, repo assets and receivables, each once.
    TjwTreeNode* unit = root->Children().front()->Children().front();
    TjwTreeNode* cash = unit->Children().front();
    ASSERT_EQ(cash->Caption, u"资金"_qs);
    QStringList cashRows;
    for (TjwTreeNode* c : cash->Children())
        cashRows << c->Caption + u'=' + QString::number(Num(w, c, "en_current_value_currency"));
    EXPECT_EQ(cashRows, (QStringList{u"CNY=50000"_qs, u"回购资产=20000"_qs, u"应收应付=2000"_qs, u"CNY=21500"_qs}));

    // Ratios of the one account row: the denominators count the cash and security rows once.
    const double total = 50000 + 20000 + 2000 + 21500 + 10052 + 5000 + 78500;
    EXPECT_NEAR(Num(w, stock, "en_current_total_ratio"), 78500 * 100 / total, 1e-9);
    EXPECT_NEAR(Num(w, stock, "en_exchge_balance_ratio"), 7850 * 100 / total, 1e-9);
    EXPECT_NEAR(Num(w, stock, "en_total_value"), total, 1e-6);
    double ratios = 0;
    std::function<void(TjwTreeNode*)> sum = [&](TjwTreeNode* n) {
        for (TjwTreeNode* c : n->Children()) {
            if (!c->RowData->IsGroup || Num(w, c, "l_layer_num") == 5)
                ratios += Num(w, c, "en_current_total_ratio");
            sum(c);
        }
    };
    sum(unit);
    EXPECT_NEAR(ratios, 100, 1e-9);
    // The part's change rides on its first cash row of kind 1, not on the other cash rows.
    ASSERT_EQ(w.CashGroupRatios().size(), 1u);
    EXPECT_NEAR(w.CashGroupRatios()[0], 7850 * 100 / total, 1e-9);
    EXPECT_NEAR(Num(w, cash->Children()[0], "en_exchge_balance_ratio"), -7850 * 100 / total, 1e-9);
    for (size_t i = 1; i < cash->Children().size(); ++i)
        EXPECT_EQ(Num(w, cash->Children()[i], "en_exchge_balance_ratio"), 0) << i;
    // A second pass gives the same cash.
    w.ComputeCashAndRatios();
    EXPECT_NEAR(Num(w, cash->Children()[0], "l_current_amount"), 50000, 1e-9);
    EXPECT_TRUE(w.Settings().NeedConfirm);

    // The security row's market as its cell shows it: the cache's (GBK) name.
    w.KWTreeQry1->FullExpand(true);
    const QAbstractItemModel* shown = w.DBGridEh1->model();
    int row = -1;
    for (int r = 0; r < shown->rowCount() && row < 0; ++r)
        if (root->GetVisibleNode(r) == stock)
            row = r;
    ASSERT_GE(row, 0);
    const int column = w.KWTreeQry1->FindField(u"c_market_no"_qs)->Index;
    EXPECT_EQ(shown->index(row, column).data().toString(), u"上海"_qs);
}

TEST_F(CombiDesk, AnAccountListThatIsNoNumberIsRefusedBeforeTheQuery)
{
    bo_.exec(u"update TCOMBIINSTRPARAMSETS set vc_funds_id = '5,x) or (1=1' where l_param_no = 1"_qs);
    window_ = std::make_unique<TfrmMultiAssetsCombi>();
    const QStringList boxes = testing_support::RefuseBoxesDuring([this] { window_->FormShow(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(u"5,x) or (1=1"_qs)) << boxes[0].toStdString();
    EXPECT_EQ(window_->KWTreeQry1->RecordCount(), 0);
    EXPECT_FALSE(window_->Busy());
}

// ----- row edits -----------------------------------------------------------------------

TEST_F(CombiDesk, AnEditedRowIsWorkedIntoTradingUnitsSellLimitsAndPrices)
{
    Load(kFiguresDesk);
    auto& w = Show();
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    TTreeRowData* row = stock->RowData;
    const auto set = [&](const char* field, const QVariant& v) {
        w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(QString::fromLatin1(field)), v, row);
    };
    const auto setting = [](const char* key, const char* value) {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        config->WriteValue(u"MultiAC_Instr"_qs, QString::fromLatin1(key), QString::fromLatin1(value), nullptr);
    };
    const double total = Num(w, stock, "en_total_value");
    // The ratio at which the target amount is the current one: nothing to trade.
    const double same = (10000 * 7.85 * 100 + 7850 * 100) / total;
    struct Case {
        const char* name;
        int kind;
        double value;
        int unit, enable;
        bool odd;
        const char *cls, *buyMode;
        double amount;  // the signed instruction amount worked out
        double price;
    };
    const Case cases[] = {
        {"a buy cut to whole units", 3, 1250, 100, 50000, true, "1", "0", 1200, 0},
        {"a buy below one unit is none", 3, 99, 100, 50000, true, "1", "0", 0, 0},
        {"a sell close to what is available takes it all", 3, -1250, 100, 1280, true, "1", "0", -1280, 0},
        {"without odd shares it is cut to units", 3, -1250, 100, 1280, false, "1", "0", -1200, 0},
        {"a sell beyond the available amount", 3, -5000, 100, 1280, true, "1", "0", -1280, 0},
        {"the same without odd shares", 3, -5000, 100, 1280, false, "1", "0", -1280, 0},
        {"less than 100 would be left", 3, -1000, 100, 1090, true, "1", "0", -1090, 0},
        {"150 would be left", 3, -1000, 100, 1150, true, "1", "0", -1000, 0},
        {"without odd shares nothing is added", 3, -1000, 100, 1090, false, "1", "0", -1000, 0},
        {"less than one unit of 1,000 would be left", 3, -10000, 1000, 10500, true, "1", "0", -10500, 0},
        {"a target on a valueless class sells the position", 4, 5, 100, 10000, true, "5", "0", -10000, 0},
        {"the current ratio with its pending change trades nothing", 4, same, 100, 10000, true, "1", "0", 0, 0},
        {"a buy priced from the close plus 1.5%", 3, 500, 100, 50000, true, "1", "1", 500, 10.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting("IsNeedSaledotshare", c.odd ? "1" : "0");
        setting("rgBuyPrice", c.buyMode);
        setting("BuyClosePrice", "1.5");
        w.LoadCombiSettings();
        set("l_buy_unit", double(c.unit));
        set("l_enable_amount", double(c.enable));
        set("c_asset_class", QString::fromLatin1(c.cls));
        set("en_yesterday_close_price", 10.0);
        set("l_input_price", 1);
        w.RecalcSecurityRow(c.kind, c.value, row);
        EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), c.amount);
        EXPECT_EQ(Text(w, stock, "c_entrust_direction").isEmpty(), c.amount == 0);
        EXPECT_DOUBLE_EQ(Num(w, stock, "en_price"), c.price);
        EXPECT_EQ(Text(w, stock, "sale_flag").compare(u"true", Qt::CaseInsensitive) == 0, c.amount < 0);
        EXPECT_DOUBLE_EQ(Num(w, stock, "l_target_amount"), 10000 + c.amount);
    }
    // A typed price stays; typing 0 hands the price back to the window.
    set("c_asset_class", u"1"_qs);
    set("l_input_price", 2);
    set("en_price", 8.0);
    w.RecalcSecurityRow(3, 500, row);
    EXPECT_DOUBLE_EQ(Num(w, stock, "en_price"), 8.0);
    EXPECT_DOUBLE_EQ(TfrmMultiAssetsCombi::GetInstructionValue(u"1"_qs, u"600000SS"_qs, 7.85, 0, 100), 785);
    EXPECT_DOUBLE_EQ(TfrmMultiAssetsCombi::GetInstructionValue(u"1"_qs, u"600000SS"_qs, 7.85, 8, -100), -800);
}

TEST_F(CombiDesk, AnAmountTypedInTheGridMovesTheUnitsCashRow)
{
    Load(kFiguresDesk);
    auto& w = Show();
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    ASSERT_TRUE(stock);
    QAbstractItemModel* m = w.DBGridEh1->model();
    int column = -1, row = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == u"指令数量"_qs)
            column = c;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"600000"_qs)
            row = r;
    ASSERT_GE(column, 0);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(m->flags(m->index(row, column)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->setData(m->index(row, column), 1250, Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), 1200);
    // Unit 302's cash row is the last cash row of the account's cash part.
    TjwTreeNode* cash = root->Children().front()->Children().front()->Children().front();
    TjwTreeNode* unitCash = cash->Children().back();
    EXPECT_DOUBLE_EQ(Num(w, unitCash, "l_instr_amount"), 1200);
    EXPECT_NEAR(Num(w, unitCash, "en_instr_value"), -1200 * 7.85, 1e-9);
    EXPECT_NEAR(Num(w, unitCash, "en_target_value_currency"), 21500 - 1200 * 7.85, 1e-9);
    EXPECT_DOUBLE_EQ(Num(w, cash->Children().front(), "l_instr_amount"), 0) << "unit 301's cash is not moved";
    const double total = Num(w, stock, "en_total_value");
    EXPECT_NEAR(Num(w, stock, "en_target_total_ratio"),
                Num(w, stock, "en_exchge_balance_ratio") + (10000 + 1200) * 7.85 * 100 / total, 1e-9);
    // A class row takes no typed amount.
    EXPECT_FALSE(m->flags(m->index(0, column)) & Qt::ItemIsEditable);
}

// ----- parameter sets ---------------------------------------------------------------------

int CallParamSets(const TCOMBIINSTRPARAMSETS& Set, TOUT_COMBINSPRM& Answer)
{
    TBiz2Packer packer;
    packer.BeginPack();
    PackObjectFields(&Set, &packer, 12);
    PackObjectValues(&Set, &packer);
    packer.EndPack();
    char* out = nullptr;
    int outLen = 0;
    const int rc = CallServiceBinary(u"svc_combinsprm"_qs, packer.GetBuffer(), packer.GetLength(), out, outLen, 60000);
    if (rc == 0 && out) {
        TBiz2Unpacker reply;
        reply.Open(out, outLen);
        ReadRowToObject(&reply, &Answer);
    }
    std::free(out);
    return rc;
}

TEST_F(CombiDesk, TheServiceWritesOnlyTheCallersOwnSets)
{
    bo_.exec(u"insert into TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, l_operator_no, l_company_no, c_param_type) "
             "values (70, '张伟的配置', 2, 1, '1')"_qs);
    const QString longList = QStringList(QList<QString>(300, u"5"_qs)).join(u',');
    struct Case {
        const char* name;
        const char* oper;
        int paramNo;
        bool refused;
    };
    const Case cases[] = {{"another operator's set is not modified", "2", 70, true},
                          {"nor deleted", "3", 70, true},
                          {"a new set belongs to the caller whoever it names", "1", 0, false},
                          {"an unsaved set deletes nothing", "3", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCOMBIINSTRPARAMSETS set;
        set.c_oper_type = QString::fromLatin1(c.oper);
        set.l_param_no = c.paramNo;
        set.vc_param_name = u"改名"_qs;
        set.l_operator_no = 2;
        set.l_company_no = 1;
        set.c_param_type = u"1"_qs;
        set.vc_funds_id = longList;
        TOUT_COMBINSPRM answer;
        ASSERT_EQ(CallParamSets(set, answer), 0);
        EXPECT_EQ(answer.ErrCode != 0, c.refused) << answer.ErrMsg.toStdString();
    }
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(u"select vc_param_name from TCOMBIINSTRPARAMSETS where l_param_no = 70"_qs)
                  .toString(),
              u"张伟的配置"_qs);
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(u"select l_operator_no || '/' || length(vc_funds_id) from TCOMBIINSTRPARAMSETS "
                          "where vc_param_name = '改名'"_qs)
                  .toString(),
              QStringLiteral("5/%1").arg(longList.size()));
}

TEST(CombiPriceRules, TheTextOfTheRulesReadsBackAsTheSameRules)
{
    const std::vector<TCombiPriceRule> rules{{u"1"_qs, QString(), u"2"_qs, u"1"_qs, u"0"_qs, u"3"_qs, 0.01},
                                             {u"2"_qs, QString(), u"3"_qs, u"2"_qs, u"a"_qs, u"1"_qs, 0}};
    const QString text = FormatPricesSet(rules);
    EXPECT_EQ(text, u"1||2|1|0|3|0.01|,2||3|2|a|1|0|,"_qs);
    const std::vector<TCombiPriceRule> back = ParsePricesSet(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(FormatPricesSet(back), text);
    EXPECT_TRUE(back[0].SameKey(rules[0]));
    EXPECT_FALSE(back[0].SameKey(rules[1]));
    EXPECT_TRUE(ParsePricesSet(QString()).empty());
    EXPECT_EQ(CombiPriceLevelItems(true).last(), u"9|涨停价"_qs);
    EXPECT_EQ(CombiPriceLevelItems(false).last(), u"8|跌停价"_qs);
}

TEST_F(CombiDesk, ApplyIsOfferedOnlyWhenTheControlsDifferFromTheSet)
{
    bo_.exec(u"update TCOMBIINSTRPARAMSETS set vc_prices_set = '1||2|1|0|3|0|,' where l_param_no = 1"_qs);
    auto& w = Show();
    struct Case {
        const char* name;
        std::function<void(TfrmAssetsCombiSetting&)> change;
        bool apply;
    };
    const Case cases[] = {
        {"as loaded", [](TfrmAssetsCombiSetting&) {}, false},
        {"default unticked", [](TfrmAssetsCombiSetting& d) { d.chkc_default_param->click(); }, true},
        {"expand unticked", [](TfrmAssetsCombiSetting& d) { d.chkc_default_expand->click(); }, true},
        {"memo typed", [](TfrmAssetsCombiSetting& d) { d.Memo1->setPlainText(u"另一备注"_qs); }, true},
        {"dimension two changed", [](TfrmAssetsCombiSetting& d) { Choose(d.bcTradeType2, u"1"_qs); }, true},
        {"a price rule deleted",
         [](TfrmAssetsCombiSetting& d) {
             d.grdPriceSets->setCurrentIndex(d.grdPriceSets->model()->index(0, 7));
             d.btndeleteprice->click();
         },
         true},
        {"changed and changed back",
         [](TfrmAssetsCombiSetting& d) {
             d.chkc_default_param->click();
             d.chkc_default_param->click();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool apply = !c.apply;
        testing_support::WhenModalNamed(u"frmAssetsCombiSetting"_qs, [&](QWidget* d) {
            auto* dialog = static_cast<TfrmAssetsCombiSetting*>(d);
            EXPECT_EQ(dialog->bcsets->GetValue(), u"1"_qs);
            EXPECT_EQ(dialog->PriceRules().size(), 1u);
            c.change(*dialog);
            apply = dialog->KwButton1->isEnabled();
            dialog->reject();
        });
        w.kwSetParClick();
        EXPECT_EQ(apply, c.apply);
    }
}

// A deleted set leaves the picker where it was: on the set that followed it in the list.
TEST_F(CombiDesk, DeletingASetKeepsThePickersPlace)
{
    bo_.exec(u"insert into TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, c_default_param, l_operator_no, l_company_no, "
             "c_param_type) values (91, '乙配置', '0', 5, 1, '1'), (92, '丙配置', '0', 5, 1, '1')"_qs);
    auto& w = Show();
    QStringList before, after, seen;
    int index = -1;
    testing_support::WhenModalNamed(u"frmAssetsCombiSetting"_qs, [&](QWidget* d) {
        auto* dialog = static_cast<TfrmAssetsCombiSetting*>(d);
        before = dialog->bcsets->Items();
        Choose(dialog->bcsets, u"91"_qs);
        testing_support::AnswerBoxes(&seen, 1, dialog);
        dialog->btnDelete->click();
        after = dialog->bcsets->Items();
        index = dialog->bcsets->ItemIndex();
        dialog->reject();
    });
    w.kwSetParClick();
    EXPECT_EQ(seen, QStringList{u"确定删除当前配置？"_qs});
    ASSERT_GE(before.indexOf(u"91|乙配置"_qs), 1);
    EXPECT_FALSE(after.contains(u"91|乙配置"_qs));
    EXPECT_EQ(index, before.indexOf(u"91|乙配置"_qs));
    EXPECT_EQ(after.value(index), before.value(before.indexOf(u"91|乙配置"_qs) + 1));
}

// ----- issuing ----------------------------------------------------------------------------

class CombiIssue : public CombiDesk {
protected:
    void SetUp() override
    {
        CombiDesk::SetUp();
        Load(kFiguresDesk);
    }
    void Setting(const char* Key, const char* Value)
    {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(5, 'MultiAC_Instr', '%1', '%2')")
                 .arg(QLatin1String(Key), QLatin1String(Value)),
             u"toperconfigure"_qs);
    }
    // Types the amount on the security's row as the grid does.
    void TypeAmount(TfrmMultiAssetsCombi& W, const QString& Code, double Amount)
    {
        QAbstractItemModel* m = W.DBGridEh1->model();
        int column = -1, row = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == u"指令数量"_qs)
                column = c;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == Code)
                row = r;
        ASSERT_GE(column, 0);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(m->setData(m->index(row, column), Amount, Qt::EditRole));
        QCoreApplication::processEvents();
    }
    // The next Count dialogs, each accepted: its caption, "|" and its text.
    static void AcceptBoxes(QStringList* Seen, int Count)
    {
        if (Count <= 0)
            return;
        testing_support::WhenModal([Seen, Count](QWidget* box) {
            Seen->append(box->windowTitle() + u'|' + testing_support::BoxText(box));
            AcceptBoxes(Seen, Count - 1);
            testing_support::CloseBox(box);
        });
    }
    // Lets the posted steps run until no dialog is left waiting.
    static void Settle()
    {
        for (int i = 0; i < 50 && (testing_support::PendingModalHooks() > 0 || i < 3); ++i)
            QCoreApplication::processEvents();
    }
    QString Db(const QString& Sql) { return bo_.office().database().scalar(Sql).toString(); }
};

// "生成指令" in both modes: per security the one row is confirmed as an entrust and sent alone;
// a combination instruction of one row goes under "指令确认", or without a box when the
// operator turned confirmation off. The tree comes back loaded again, as it was expanded.
TEST_F(CombiIssue, GenerateSendsTheChangedSecurityAsADailyInstruction)
{
    struct Case {
        const char* name;
        const char* mode;
        const char* confirm;
        QStringList boxes;
        const char* type;
    };
    const Case cases[] = {
        {"per security", "0", "1", {u"委托确认"_qs, u"指令确认"_qs}, "1"},
        {"one combination instruction", "1", "1", {u"指令确认"_qs, u"指令确认"_qs}, "4"},
        {"combination without confirmation", "1", "0", {u"指令确认"_qs}, "4"},
    };
    // Each case's instruction takes its cash from what the next may instruct.
    Exec(u"update tassetday set en_current_cash = en_current_cash + 100000 where l_fund_id = 30 and l_asset_id = 302"_qs,
         u"tassetday"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setting("rgInstrMode", c.mode);
        Setting("IsNeedConfirm", c.confirm);
        const QString before = Db(u"select count(*) from tinstruction"_qs);
        auto& w = Show();
        TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
        TjwTreeNode* cash = Find(root, u"资金"_qs);
        ASSERT_TRUE(cash) << Rows(w).join(u'\n').toStdString();
        cash->SetExpanded(false);  // kept collapsed through the reload
        TypeAmount(w, u"600000"_qs, 1250);
        w.Memo = u"调仓"_qs;
        QStringList seen;
        AcceptBoxes(&seen, int(c.boxes.size()));
        w.btnOk->click();
        Settle();
        ASSERT_EQ(testing_support::PendingModalHooks(), 0) << seen.join(u'\n').toStdString();
        // A confirmation's text is the instruction's; the result box says it went through.
        QStringList captions;
        for (const QString& b : seen)
            captions << b.section(u'|', 0, 0);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_TRUE(seen.back().contains(u"下达成功"_qs)) << seen.back().toStdString();
        EXPECT_EQ(captions, c.boxes);
        EXPECT_EQ(Db(u"select count(*) from tinstruction"_qs).toInt(), before.toInt() + 1);
        EXPECT_EQ(Db(u"select c_instruction_type || '/' || vc_summary from tinstruction order by l_daily_instruction_no "
                     "desc limit 1"_qs),
                  QString::fromLatin1(c.type) + u"/调仓"_qs);
        EXPECT_EQ(Db(u"select s.vc_inter_code || '/' || s.l_basecombi_id || '/' || cast(s.l_amount as integer) from "
                     "tinstructionstock s where s.l_daily_instruction_no = (select max(l_daily_instruction_no) from "
                     "tinstruction)"_qs),
                  u"600000SS/3021/1200"_qs);
        EXPECT_TRUE(w.btnOk->isEnabled());
        EXPECT_FALSE(w.Busy());
        // Loaded again: the edit is gone, the cash still collapsed, the securities open.
        root = w.KWTreeQry1->GetRootNode();
        TjwTreeNode* stock = Find(root, u"600000"_qs);
        ASSERT_TRUE(stock);
        EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), 0);
        EXPECT_FALSE(Find(root, u"资金"_qs)->GetExpanded());
        EXPECT_TRUE(stock->Parent()->GetExpanded());
    }
}

// A trial that ends while the tab is behind another only says so; the follow-up runs once
// when the host lets it go on, and then never again.
TEST_F(CombiIssue, ATrialEndedBehindAnotherTabIsFollowedOnceOnReturn)
{
    auto& w = Show();
    TypeAmount(w, u"600000"_qs, 1000);
    w.SetContinueAfterRisk(false);
    QStringList seen;
    AcceptBoxes(&seen, 1);
    w.btnRiskCheck->click();
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"提示|风控计算结束！"_qs)) << seen[0].toStdString();
    EXPECT_TRUE(w.RiskResultPending());
    EXPECT_EQ(w.LastStepCode(), 4);
    seen.clear();
    AcceptBoxes(&seen, 1);
    w.SetContinueAfterRisk(true);
    w.ResumeAfterRisk(5);  // the code passed is not the step's
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"提示|试算风险通过,可以下达指令"_qs)) << seen[0].toStdString();
    const QStringList more = testing_support::RefuseBoxesDuring([&] { w.ResumeAfterRisk(4); });
    EXPECT_TRUE(more.isEmpty()) << more.join(u'\n').toStdString();
    EXPECT_FALSE(w.Busy());
    // Nothing changed: nothing to try.
    w.kwbtresetClick();
    Settle();
    seen.clear();
    AcceptBoxes(&seen, 1);
    w.btnRiskCheck->click();
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"提示|当前证券没有调整,无需试算风险"_qs)) << seen[0].toStdString();
}

}  // namespace

// "冻" puts a security back to its holding plus what is under way; "卖" sells what can be sold
// and unticking it drops the sale. The ticks go through the grid as a click would.
TEST_F(CombiIssue, FreezingAndSellingASecurityCountWhatIsUnderWay)
{
    auto& w = Show();
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    const double current = Num(w, stock, "en_current_total_ratio");
    const double pending = Num(w, stock, "en_exchge_balance_ratio");
    ASSERT_GT(pending, 0) << "chenjie's open buy of 1,000 at 7.85";
    const double enable = Num(w, stock, "l_enable_amount");
    ASSERT_GT(enable, 0);
    QAbstractItemModel* m = w.DBGridEh1->model();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"600000"_qs)
            row = r;
    ASSERT_GE(row, 0);
    const auto tick = [&](const char* Field, bool On) {
        const int column = w.KWTreeQry1->FindField(QString::fromLatin1(Field))->Index;
        ASSERT_TRUE(m->setData(m->index(row, column), On ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole)) << Field;
        QCoreApplication::processEvents();
    };
    struct Step {
        const char* what;
        const char* field;
        bool on;
        double amount;
        const char* sale;
    };
    const Step steps[] = {
        {"sold", "sale_flag", true, -enable, "true"},
        {"frozen after the sale", "frozen_flag", true, 0, "false"},
        {"sold again", "sale_flag", true, -enable, "true"},
        {"the sale unticked", "sale_flag", false, 0, "false"},
    };
    TypeAmount(w, u"600000"_qs, 500);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        tick(s.field, s.on);
        EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), s.amount);
        EXPECT_EQ(Text(w, stock, "sale_flag"), QString::fromLatin1(s.sale));
        if (QLatin1String(s.field) == u"frozen_flag") {
            EXPECT_NEAR(Num(w, stock, "en_target_total_ratio"), current + pending, 1e-9);
            EXPECT_DOUBLE_EQ(Num(w, stock, "en_frozen_amount"), Num(w, stock, "l_current_amount"));
        }
    }
}

// A refused row the operator agrees to drop after a trial is frozen at its holding and leaves the
// trial, found by its portfolio and code wherever it stands, folded away too; a key of another
// portfolio or of a security the portfolio does not hold drops nothing.
TEST_F(CombiIssue, ARefusedRowDroppedAfterTheTrialIsFrozenAndLeavesTheTrial)
{
    struct Case {
        const char* name;
        const char* key;
        bool folded, dropped;
    };
    const Case cases[] = {
        {"its portfolio and code", "3021|600000SS", false, true},
        {"its group folded", "3021|600000SS", true, true},
        {"another portfolio's", "3011|600000SS", false, false},
        {"a security the portfolio does not hold", "3021|600519SS", false, false},
        {"the code alone", "600000SS", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = Show();
        TypeAmount(w, u"600000"_qs, 1000);
        TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
        ASSERT_TRUE(stock);
        ASSERT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), 1000);
        if (c.folded)
            stock->Parent()->SetExpanded(false);
        w.ExcludeRiskRow(QString::fromLatin1(c.key));
        QCoreApplication::processEvents();
        stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
        ASSERT_TRUE(stock);
        EXPECT_EQ(Text(w, stock, "frozen_flag").toLower(), c.dropped ? u"true"_qs : u"false"_qs);
        EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), c.dropped ? 0 : 1000);
        QStringList seen;
        AcceptBoxes(&seen, 1);
        w.btnRiskCheck->click();
        Settle();
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].contains(u"当前证券没有调整,无需试算风险"_qs), c.dropped) << seen[0].toStdString();
    }
}

// The visible grid row of a node, made the current one as a click would; -1 when hidden.
static int Pick(TfrmMultiAssetsCombi& W, TjwTreeNode* Node)
{
    TDBTreeNode* root = W.KWTreeQry1->GetRootNode();
    for (int r = 0, n = root->VisibleCount(); r < n; ++r)
        if (root->GetVisibleNode(r) == Node) {
            W.KWTreeQry1->SetRecNo(r + 1);
            return r;
        }
    return -1;
}

// A value typed or a box ticked on a group row of the grid, the posted steps run after it.
static void EditGroup(TfrmMultiAssetsCombi& W, TjwTreeNode* Group, const char* Field, const QVariant& Value, int Role)
{
    const int row = Pick(W, Group);
    ASSERT_GE(row, 0);
    QAbstractItemModel* m = W.DBGridEh1->model();
    const int column = W.KWTreeQry1->FindField(QString::fromLatin1(Field))->Index;
    ASSERT_TRUE(m->flags(m->index(row, column)) &
                (Role == Qt::CheckStateRole ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable))
        << Field;
    ASSERT_TRUE(m->setData(m->index(row, column), Value, Role)) << Field;
    QCoreApplication::processEvents();
}

// A tick of "卖" or "冻" on the securities group reaches every security: sold of all it may
// sell with only what is under way left as its target, frozen at its holding plus what is
// under way, and back to that when taken off; the unit's cash row follows.
TEST_F(CombiIssue, AGroupsTicksReachItsSecurities)
{
    auto& w = Show();
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    ASSERT_TRUE(stock);
    TjwTreeNode* group = stock->Parent();
    ASSERT_EQ(group->Caption, u"证券"_qs);
    const double current = Num(w, stock, "en_current_total_ratio"), pending = Num(w, stock, "en_exchge_balance_ratio");
    const double enable = Num(w, stock, "l_enable_amount");
    ASSERT_GT(enable, 0);
    ASSERT_GT(pending, 0);
    TjwTreeNode* cash302 = nullptr;
    for (TjwTreeNode* c : group->Parent()->Children().front()->Children())
        if (Num(w, c, "l_asset_id") == 302 && c->Caption == u"CNY"_qs)
            cash302 = c;
    ASSERT_TRUE(cash302);
    struct Step {
        const char* what;
        const char* field;
        bool on;
        double amount, ratio;
        const char *sale, *frozen;
    };
    const Step steps[] = {
        {"the group sold", "sale_flag", true, -enable, pending, "true", "false"},
        {"the sale taken off", "sale_flag", false, 0, current + pending, "false", "false"},
        {"the group frozen", "frozen_flag", true, 0, current + pending, "false", "true"},
        {"thawed", "frozen_flag", false, 0, current + pending, "false", "false"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EditGroup(w, group, s.field, s.on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        EXPECT_DOUBLE_EQ(Num(w, stock, "l_instr_amount"), s.amount);
        EXPECT_NEAR(Num(w, stock, "en_target_total_ratio"), s.ratio, 1e-9);
        EXPECT_EQ(Text(w, stock, "sale_flag").toLower(), QString::fromLatin1(s.sale));
        EXPECT_EQ(Text(w, stock, "frozen_flag").toLower(), QString::fromLatin1(s.frozen));
        EXPECT_DOUBLE_EQ(Num(w, cash302, "l_instr_amount"), s.amount);
    }
}

// A target typed on a group: its securities take whole buy lots so that what they hold and
// what is under way reach the group's target together.
TEST_F(CombiIssue, AGroupsTargetIsSharedInBuyLotsCountingWhatIsUnderWay)
{
    auto& w = Show();
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    ASSERT_TRUE(stock);
    TjwTreeNode* group = stock->Parent();
    const double total = Num(w, stock, "en_total_value");
    const double groupCurrent = Num(w, group, "en_current_total_ratio"),
                 groupPending = Num(w, group, "en_exchge_balance_ratio");
    const double target = groupCurrent + 5;
    EditGroup(w, group, "en_target_total_ratio", QString::number(target, 'f', 4), Qt::EditRole);
    double reached = 0, lots = 0;
    for (TjwTreeNode* c : group->Children()) {
        const double amount = Num(w, c, "l_instr_amount"), unit = Num(w, c, "l_buy_unit");
        SCOPED_TRACE(c->Caption.toStdString());
        EXPECT_GE(amount, 0);
        EXPECT_EQ(std::fmod(amount, unit), 0) << amount;
        const double held = Num(w, c, "en_target_value_currency");
        EXPECT_NEAR(Num(w, c, "en_target_total_ratio"), Num(w, c, "en_exchge_balance_ratio") + held * 100 / total, 1e-6);
        reached += held;
        lots += unit * Num(w, c, "en_avg_price");
    }
    EXPECT_GT(Num(w, stock, "l_instr_amount"), 0);
    EXPECT_EQ(Text(w, stock, "c_entrust_direction"), u"1"_qs);
    // Down to whole lots, the holdings reach the target less what is under way.
    const double wanted = (target - groupPending) * total / 100;
    EXPECT_LE(reached, wanted + 1e-6);
    EXPECT_GT(reached, wanted - lots);
}

// The group's "目标(%)" typed as the user does, on the window hosted in its page: a click where
// the cell shows, F2, the figure and Return. On a narrow page the frozen columns that would be
// cut off scroll with the grid, where the mouse finds them; on a wide one all ten stay put.
TEST_F(CombiIssue, AGroupsTargetIsTypedWhereTheMouseFindsItsCell)
{
    auto& w = Show();
    QTabWidget host;
    auto* page = new QWidget;
    host.addTab(page, u"组合指令"_qs);
    EmbedFormInTab(&w, page);
    // The window is the fixture's: it leaves the page before the page goes.
    const std::unique_ptr<QWidget, void (*)(QWidget*)> unhost(&w, [](QWidget* f) {
        f->hide();
        f->setParent(nullptr);
    });
    // Shown in its page it loads its tree again, as the tab does.
    host.resize(700, 800);
    host.show();
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    QCoreApplication::processEvents();
    TKwTreeGrid* grid = w.DBGridEh1;
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    TjwTreeNode* group = stock->Parent();
    const int column = w.KWTreeQry1->FindField(u"en_target_total_ratio"_qs)->Index;
    TDBTreeNode* root = w.KWTreeQry1->GetRootNode();
    int row = -1;
    for (int r = 0, n = root->VisibleCount(); r < n; ++r)
        if (root->GetVisibleNode(r) == group)
            row = r;
    ASSERT_GE(row, 0);
    const QModelIndex cell = grid->model()->index(row, column);
    const struct {
        const char* name;
        int width;
        bool frozen;
    } pages[] = {{"narrow", 700, false}, {"wide", 1600, true}};
    double target = Num(w, group, "en_current_total_ratio") + Num(w, group, "en_exchge_balance_ratio");
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        host.resize(p.width, 800);
        QCoreApplication::processEvents();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->scrollTo(cell);
        auto* frozen = grid->findChild<QTableView*>(u"kwFrozenColumns"_qs);
        ASSERT_TRUE(frozen);
        const bool onFrozen = frozen->isVisible() && !frozen->isColumnHidden(column);
        EXPECT_EQ(onFrozen, p.frozen);
        // The middle of the part of the cell in sight, beside the frozen columns when it scrolls.
        const QRect shows = onFrozen
                                ? frozen->visualRect(cell)
                                : grid->visualRect(cell) &
                                      grid->viewport()->rect().adjusted(frozen->isVisible() ? frozen->width() : 0, 0, 0, 0);
        const QPoint at = (onFrozen ? frozen->viewport() : grid->viewport())->mapTo(grid, shows.center());
        ASSERT_TRUE(grid->viewport()->geometry().contains(at)) << "the cell in sight";
        QWidget* under = grid->childAt(at);
        ASSERT_TRUE(under);
        EXPECT_EQ(under, onFrozen ? frozen->viewport() : grid->viewport());
        const double bought = Num(w, stock, "l_instr_amount");
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(grid, at));
        ASSERT_EQ(grid->currentIndex(), cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell's editor";
        // Seen where the cell was clicked, not hidden under the frozen columns.
        QWidget* seen = grid->childAt(at);
        EXPECT_TRUE(seen == editor || editor->isAncestorOf(seen)) << (seen ? seen->metaObject()->className() : "none");
        target += 1;
        editor->selectAll();
        QTest::keyClicks(editor, QString::number(target, 'f', 2));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Shared out in whole lots: the group comes up to the target from below.
        EXPECT_LE(Num(w, group, "en_target_total_ratio"), target + 1e-6);
        EXPECT_GT(Num(w, group, "en_target_total_ratio"), target - 1);
        EXPECT_GT(Num(w, stock, "l_instr_amount"), bought);
    }
}

// A target typed below the current ratio ticks "卖" on its row, a security's or a group's, and
// sells no more than the target asks: the tick's own handlers (sell all that may be sold, the
// group's tick shared to its securities) keep out of it. A target above takes the tick off.
TEST_F(CombiIssue, ATargetBelowTheHoldingTicksSaleWithoutSellingAll)
{
    auto& w = Show();
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    TjwTreeNode* group = stock->Parent();
    const double enable = Num(w, stock, "l_enable_amount");
    ASSERT_GT(enable, 0);
    struct Case {
        const char* what;
        bool onGroup;
        double change;  // against the row's current ratio; what is under way counts too
        const char *sale, *stockSale;
    };
    const Case cases[] = {
        {"the security below", false, -1, "true", "true"},
        {"the security above", false, 10, "false", "false"},
        {"the group below", true, -1, "true", "false"},
        {"the group above", true, 10, "false", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TjwTreeNode* row = c.onGroup ? group : stock;
        const double target = Num(w, row, "en_current_total_ratio") + c.change;
        const QStringList boxes = testing_support::RefuseBoxesDuring(
            [&] { EditGroup(w, row, "en_target_total_ratio", QString::number(target, 'f', 4), Qt::EditRole); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(Text(w, row, "sale_flag").toLower(), QString::fromLatin1(c.sale));
        EXPECT_EQ(Text(w, stock, "sale_flag").toLower(), QString::fromLatin1(c.stockSale));
        const double amount = Num(w, stock, "l_instr_amount");
        // Typed on the security itself, a target below sells, one above buys.
        if (!c.onGroup) {
            EXPECT_EQ(amount > 0, c.change > 0) << amount;
        }
        EXPECT_GT(amount, -enable) << "sold off";
        EXPECT_EQ(Text(w, stock, "frozen_flag").toLower(), u"false"_qs);
    }
}

// The template group's target shares by the template's weights over every row of the
// account, so a collapsed group gives what an open one gives.
TEST_F(CombiDesk, TheTemplateGroupSharesTheSameOpenOrCollapsed)
{
    std::vector<QStringList> results;
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "collapsed");
        auto& w = Show();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            Choose(w.bsTradeType1, u"1"_qs);
            Choose(w.bcTradeType2, u"5"_qs);
            Choose(w.bcModelType, u"4"_qs);
            Choose(w.bcModel, u"1"_qs);
        });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        TjwTreeNode* group = Find(w.KWTreeQry1->GetRootNode(), u"模板-银行蓝筹"_qs);
        ASSERT_TRUE(group) << Rows(w).join(u'\n').toStdString();
        w.KWTreeQry1->FullExpand(true);
        group->SetExpanded(open);
        const double target = Num(w, group, "en_current_total_ratio") + 3;
        EditGroup(w, group, "en_target_total_ratio", QString::number(target, 'f', 4), Qt::EditRole);
        QStringList amounts;
        double bought = 0;
        for (TjwTreeNode* c : group->Children()) {
            amounts << c->Caption + u'=' + Text(w, c, "l_instr_amount");
            bought += Num(w, c, "l_instr_amount");
        }
        EXPECT_GT(bought, 0) << amounts.join(u' ').toStdString();
        results.push_back(amounts);
    }
    EXPECT_EQ(results[0].join(u' ').toStdString(), results[1].join(u' ').toStdString());
}

// "按模板调整" asks for a unit dimension (an account one without units) and a template first; a
// template without securities changes nothing.
TEST_F(CombiDesk, TemplateAdjustmentWantsUnitsAndATemplateWithSecurities)
{
    Exec(u"insert into TCOMBIBASEPARAM (l_param_id, vc_model_name, vc_model_code, l_operator_no, l_company_no) values "
         "(90, '空模板', 'M090', -1, 1)"_qs,
         u"TCOMBIBASEPARAM"_qs);
    struct Case {
        const char* name;
        int mode;
        const char *one, *two, *kind, *model, *message;
    };
    const Case cases[] = {
        {"accounts by industry, with units", 2, "3", "1", "4", "1", "维度一或二必须为[单元]!"},
        {"the company by industry, without units", 1, "1", "1", "4", "1", "维度二必须为[账户]!"},
        {"no template", 2, "3", "8", "0", "", "请选择模板!"},
        {"a template without securities", 2, "3", "8", "4", "90", "模板不包含证券!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAccountMode(c.mode);
        auto& w = Show();
        testing_support::RefuseBoxesDuring([&] {
            Choose(w.bsTradeType1, QString::fromLatin1(c.one));
            Choose(w.bcTradeType2, QString::fromLatin1(c.two));
            Choose(w.bcModelType, QString::fromLatin1(c.kind));
            if (*c.model)
                Choose(w.bcModel, QString::fromLatin1(c.model));
        });
        const QStringList before = Rows(w);
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { w.kwcmodelClick(); });
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(c.message))) << boxes[0].toStdString();
        EXPECT_EQ(Rows(w), before);
        EXPECT_FALSE(w.Busy());
    }
}

// A unit holding 600000 and 019703 adjusted to "银行蓝筹" (600000 0.6, 600036 0.4): 600036 is
// added, 019703 is sold off (or left when the set keeps what is outside the template), and
// 600000 and 600036 share the unit's securities value 60 : 40 in whole lots; the tree keeps its
// expansion; the button shows only off the template dimension.
TEST_F(CombiDesk, TemplateAdjustmentWeighsAUnitsSecuritiesByTheTemplate)
{
    SetAccountMode(2);
    for (const bool sellOthers : {true, false}) {
        SCOPED_TRACE(sellOthers ? "selling what is outside" : "keeping what is outside");
        Exec(u"update TCOMBIINSTRPARAMSETS set c_buy_notholdstock = '1', c_sale_holdstock = '%1' where l_operator_no = 5"_qs
                 .arg(sellOthers ? u"1"_qs : u"0"_qs),
             u"TCOMBIINSTRPARAMSETS"_qs);
        auto& w = Show();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            Choose(w.bsTradeType1, u"3"_qs);
            Choose(w.bcTradeType2, u"8"_qs);
            Choose(w.bcModelType, u"4"_qs);
            Choose(w.bcModel, u"1"_qs);
        });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        w.btnexpand->click();
        EXPECT_TRUE(w.kwcmodel->isVisibleTo(&w));
        TjwTreeNode* unit = Find(w.KWTreeQry1->GetRootNode(), u"红利优选-一号单元"_qs);
        ASSERT_TRUE(unit);
        TjwTreeNode* group = Find(unit, u"证券"_qs);
        ASSERT_TRUE(group);
        const double value = Num(w, group, "en_current_value_currency");
        TjwTreeNode* bond = Find(group, u"019703"_qs);
        ASSERT_TRUE(bond);
        const double bondHeld = Num(w, bond, "l_current_amount");
        group->SetExpanded(false);
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { w.kwcmodel->click(); });
        EXPECT_TRUE(seen.isEmpty()) << seen.join(u'\n').toStdString();
        EXPECT_FALSE(w.Busy());
        EXPECT_FALSE(group->GetExpanded()) << "the tree as it was";
        QStringList codes;
        for (TjwTreeNode* c : group->Children())
            codes << c->Caption;
        EXPECT_EQ(codes, (QStringList{u"019703"_qs, u"600000"_qs, u"600036"_qs}));
        TjwTreeNode* held = Find(group, u"600000"_qs);
        TjwTreeNode* added = Find(group, u"600036"_qs);
        ASSERT_TRUE(held && added);
        EXPECT_EQ(Num(w, added, "l_add_stock"), 2);
        EXPECT_EQ(Text(w, added, "l_layer_num"), u"4"_qs);
        EXPECT_EQ(Num(w, added, "l_asset_id"), Num(w, held, "l_asset_id"));
        EXPECT_DOUBLE_EQ(Num(w, bond, "l_instr_amount"), sellOthers ? -bondHeld : 0);
        const double heldValue = Num(w, held, "en_target_value_currency"),
                     addedValue = Num(w, added, "en_target_value_currency");
        const double heldLot = Num(w, held, "l_buy_unit") * Num(w, held, "en_avg_price");
        // The group's whole value is shared, the bond's too, whether it is sold or kept.
        EXPECT_NEAR(heldValue, 0.6 * value, heldLot);
        EXPECT_GT(Num(w, added, "l_instr_amount"), 0);
        EXPECT_EQ(std::fmod(Num(w, added, "l_instr_amount"), Num(w, added, "l_buy_unit")), 0);
        EXPECT_EQ(Text(w, added, "c_entrust_direction"), u"1"_qs);
        EXPECT_LE(heldValue + addedValue, value + 1e-6);
        // The template dimension shows the template itself: no button there.
        testing_support::RefuseBoxesDuring([&] { Choose(w.bcTradeType2, u"5"_qs); });
        EXPECT_FALSE(w.kwcmodel->isVisibleTo(&w));
        EXPECT_TRUE(w.bcModelType->isVisibleTo(&w));
    }
}

// Units by industry or by sector, adjusted to a template of 600000 and 600016 (0.5 each, 600016
// put in 能源 here): the second unit holds 600000 (金融, no sector) and 600887 (neither). 能源 is a
// class the unit's tree does not have: its row is added to the securities group, 600016 under it;
// by sector all are "非板块", and 600016 joins the row the unit has. The added row buys at the
// settings' price.
TEST_F(CombiDesk, TemplateAdjustmentAddsTheClassRowsAUnitLacks)
{
    SetAccountMode(2);
    Exec(u"update TCOMBIINSTRPARAMSETS set c_buy_notholdstock = '1', c_sale_holdstock = '1' where l_operator_no = 5"_qs,
         u"TCOMBIINSTRPARAMSETS"_qs);
    Exec(u"insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
         "(5, 'MultiAC_Instr', 'rgBuyPrice', '2'), (5, 'MultiAC_Instr', 'BuyLastPrice', '1')"_qs,
         u"toperconfigure"_qs);
    Exec(u"insert into TCOMBIBASEPARAM (l_param_id, vc_model_name, vc_model_code, l_operator_no, l_company_no) values "
         "(91, '两行', 'M091', 5, 1)"_qs,
         u"TCOMBIBASEPARAM"_qs);
    Exec(u"insert into tcombidetailparam (l_param_id, vc_inter_code, en_stock_power) values (91, '600000SS', 0.5), "
         "(91, '600016SS', 0.5)"_qs,
         u"tcombidetailparam"_qs);
    Exec(u"insert into ttradestock (l_serial_id, vc_inter_code) values (120, '600016SS')"_qs, u"ttradestock"_qs);
    struct Case {
        const char *name, *two;
        QStringList classes;  // the group's class rows and their securities after the adjustment
    };
    const Case cases[] = {
        {"by industry", "1", {u"3 金融"_qs, u"4 600000"_qs, u"3 非行业"_qs, u"4 600887"_qs, u"3 能源"_qs, u"4 600016"_qs}},
        {"by sector", "4", {u"3 非板块"_qs, u"4 600000"_qs, u"4 600887"_qs, u"4 600016"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = Show();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            Choose(w.bsTradeType1, u"4"_qs);
            Choose(w.bcTradeType2, QString::fromLatin1(c.two));
            Choose(w.bcModelType, u"5"_qs);
            Choose(w.bcModel, u"91"_qs);
        });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        TjwTreeNode* unit = Find(w.KWTreeQry1->GetRootNode(), u"红利优选-二号单元"_qs);
        ASSERT_TRUE(unit) << Rows(w).join(u'\n').toStdString();
        TjwTreeNode* group = Find(unit, u"证券"_qs);
        ASSERT_TRUE(group);
        const double value = Num(w, group, "en_current_value_currency");
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { w.kwcmodel->click(); });
        EXPECT_TRUE(seen.isEmpty()) << seen.join(u'\n').toStdString();
        EXPECT_FALSE(w.Busy());
        QStringList rows;
        for (TjwTreeNode* k : group->Children()) {
            rows << Text(w, k, "l_layer_num") + u' ' + k->Caption;
            for (TjwTreeNode* s : k->Children())
                rows << Text(w, s, "l_layer_num") + u' ' + s->Caption;
        }
        EXPECT_EQ(rows.join(u'\n').toStdString(), c.classes.join(u'\n').toStdString());
        TjwTreeNode* added = Find(group, u"600016"_qs);
        ASSERT_TRUE(added);
        EXPECT_EQ(Num(w, added, "l_add_stock"), 2);
        EXPECT_EQ(Num(w, added, "l_input_price"), 1);
        EXPECT_EQ(Num(w, added, "l_asset_id"), Num(w, Find(group, u"600000"_qs), "l_asset_id"));
        const double amount = Num(w, added, "l_instr_amount");
        EXPECT_GT(amount, 0);
        EXPECT_EQ(std::fmod(amount, Num(w, added, "l_buy_unit")), 0);
        EXPECT_EQ(Text(w, added, "c_entrust_direction"), u"1"_qs);
        EXPECT_NEAR(Num(w, added, "en_price"), std::round(Num(w, added, "en_last_price") * 101) / 100, 1e-9);
        // Half the group's value goes to the new security, in whole lots.
        const double lot = Num(w, added, "l_buy_unit") * Num(w, added, "en_avg_price");
        EXPECT_NEAR(Num(w, added, "en_target_value_currency"), 0.5 * value, lot);
        // The class row sums what its securities will hold, the added one's too.
        TjwTreeNode* row = added->Parent();
        double sum = 0;
        for (TjwTreeNode* s : row->Children())
            sum += Num(w, s, "en_target_value_currency");
        EXPECT_NEAR(Num(w, row, "en_target_value_currency"), sum, 1e-6);
    }
}

// A suspended security at its upper limit shows the suspension, in picture and hint; the
// company row reads its total assets and a cash row its balance.
// The first ten columns in their designed order stay frozen while the figures scroll.
TEST_F(CombiIssue, TheFirstTenColumnsStayInSight)
{
    auto& w = Show();
    QHeaderView* header = w.DBGridEh1->header();
    QStringList titles;
    for (int v = 1; v < 10; ++v)
        titles << w.DBGridEh1->model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"证券状态"_qs, u"证券名称"_qs, u"模"_qs, u"冻"_qs, u"卖"_qs, u"当前%"_qs, u"变动%"_qs,
                                   u"目标(%)"_qs, u"持仓数量"_qs}));
    EXPECT_EQ(TDBGridEhFeatures::Of(w.DBGridEh1)->FrozenCols, 10);
    // The edit columns are found where they now stand.
    EXPECT_EQ(w.EditColumn(0), header->visualIndex(w.KWTreeQry1->FindField(u"en_target_total_ratio"_qs)->Index));
}

// A suspended security at its upper limit shows the suspension, in picture and in the hint
// where the mouse rests, on the frozen columns; the company row reads its total assets and a
// cash row its balance.
TEST_F(CombiIssue, StatesAndTheTotalsRead)
{
    Exec(u"update tstockinfo set c_stop_flag = '1', en_uplimited_price = 7.5, en_downlimited_price = 6.5 where "
         "vc_inter_code = '600000SS'"_qs,
         u"tstockinfo"_qs);
    auto& w = Show();
    TjwTreeNode* root = w.KWTreeQry1->GetRootNode();
    TjwTreeNode* stock = Find(root, u"600000"_qs);
    ASSERT_TRUE(stock);
    const QString codes = Text(w, stock, "vc_effect_range");
    EXPECT_EQ(TfrmMultiAssetsCombi::EffectState(codes), 1) << codes.toStdString();
    const struct {
        const char* codes;
        const char* hint;
    } hints[] = {{"1|3|0|", "停牌"}, {"0|3|0|", "涨停"}, {"0|0|4|", "跌停"}, {"0|0|0|", "正常"}, {"", "正常"}};
    for (const auto& h : hints)
        EXPECT_EQ(TfrmMultiAssetsCombi::EffectHint(QString::fromLatin1(h.codes)), QString::fromUtf8(h.hint)) << h.codes;
    // The grid's state cell of the row, as the mouse finds it.
    QAbstractItemModel* m = w.DBGridEh1->model();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"600000"_qs)
            row = r;
    ASSERT_GE(row, 0);
    w.resize(1600, 900);
    w.show();
    const int column = w.KWTreeQry1->FindField(u"vc_effect_range"_qs)->Index;
    const QModelIndex cell = m->index(row, column);
    w.DBGridEh1->scrollTo(cell);
    const QRect rect = w.DBGridEh1->visualRect(cell);
    ASSERT_TRUE(rect.isValid());
    EXPECT_EQ(w.HintAt(rect.center()), u"停牌"_qs);
    EXPECT_TRUE(w.HintAt(QPoint(-5, -5)).isEmpty());
    // The company row's state cell reads as normal.
    const QModelIndex company = m->index(0, column);
    w.DBGridEh1->scrollTo(company);
    EXPECT_EQ(w.HintAt(w.DBGridEh1->visualRect(company).center()), u"正常"_qs);
    w.DBGridEh1->scrollTo(cell);
    // The state column stands among the frozen ones: the mouse rests on their view.
    auto* frozen = w.DBGridEh1->findChild<QTableView*>(u"kwFrozenColumns"_qs);
    ASSERT_TRUE(frozen && frozen->isVisible());
    const QPoint at = frozen->visualRect(cell).center();
    QHelpEvent rest(QEvent::ToolTip, at, frozen->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(frozen->viewport(), &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"停牌"_qs);
    QToolTip::hideText();
    // Texts by row kind.
    const int valueColumn = w.KWTreeQry1->FindField(u"en_current_value_currency"_qs)->Index;
    EXPECT_TRUE(m->index(0, valueColumn).data().toString().startsWith(u"总资产:"_qs))
        << m->index(0, valueColumn).data().toString().toStdString();
    bool cashRow = false;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"CNY"_qs)
            cashRow = m->index(r, valueColumn).data().toString().startsWith(u"现金余额:"_qs);
    EXPECT_TRUE(cashRow);
    w.hide();
}

// Several instructions are confirmed as a list that counts them by direction, with the unit
// column where the company keeps units. Nothing is sent when the list is cancelled.
TEST_F(CombiIssue, SeveralInstructionsAreListedForConfirmation)
{
    struct Case {
        const char* name;
        int mode;
        bool listed;
    };
    const Case cases[] = {{"account mode 1", 1, true}, {"account mode 3", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAccountMode(1);
        const QString before = Db(u"select count(*) from tinstruction"_qs);
        auto& w = Show();
        TypeAmount(w, u"600000"_qs, 1000);
        TypeAmount(w, u"019703"_qs, -100);
        SetAccountMode(c.mode);
        QStringList seen;
        if (c.listed)
            testing_support::WhenModal([&](QWidget* box) {
                seen << box->windowTitle() + u'|' + testing_support::BoxText(box);
                box->close();  // cancelled
            });
        const QStringList refused = testing_support::RefuseBoxesDuring([&] {
            w.btnOk->click();
            Settle();
        });
        EXPECT_TRUE(refused.isEmpty()) << refused.join(u'\n').toStdString();
        if (c.listed) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen[0].startsWith(u"指令确认|"_qs)) << seen[0].toStdString();
            EXPECT_TRUE(seen[0].contains(u"共 2 条指令,1条买入,1条卖出"_qs)) << seen[0].toStdString();
        }
        EXPECT_EQ(Db(u"select count(*) from tinstruction"_qs), before);
        EXPECT_FALSE(w.Busy());
    }
}

// One combination instruction over two units of one account: the head names the account, the
// rows keep their own combinations, both go in one call.
TEST_F(CombiIssue, ACombinationInstructionSpansTheUnitsOfItsAccount)
{
    Setting("rgInstrMode", "1");
    Setting("IsNeedConfirm", "0");
    auto& w = Show();
    TypeAmount(w, u"600000"_qs, 1000);
    TypeAmount(w, u"019703"_qs, -100);
    QStringList seen;
    AcceptBoxes(&seen, 1);
    w.btnOk->click();
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(u"下达成功"_qs)) << seen[0].toStdString();
    EXPECT_EQ(Db(u"select i.c_instruction_type || '/' || i.l_fund_id || '/' || i.l_basecombi_id || '/' || (select "
                 "group_concat(s.l_basecombi_id || s.c_entrust_direction, ',') from (select * from tinstructionstock "
                 "order by l_basecombi_id) s where s.l_daily_instruction_no = i.l_daily_instruction_no) from "
                 "tinstruction i order by i.l_daily_instruction_no desc limit 1"_qs),
              u"4/30/0/30112,30211"_qs);
}

// One combination instruction over two accounts names none: the head's account and
// combination are 0, each row keeps its own.
TEST_F(CombiIssue, ACombinationInstructionOverTwoAccountsNamesNone)
{
    Load(R"SQL(
INSERT INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, vc_market_list, c_fund_status)
  VALUES (31, 'HY031', '恒远第二测试账户', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '12', '1');
INSERT INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES (311, 31, '第二测试-一号单元', '1');
INSERT INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (3111, 31, 311, 'ZH3111', '第二测试一号组合', '1');
INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (5, '1', 31, 0, 0, '12'), (5, '2', 31, 311, 0, '12');
INSERT INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_stock_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 'CNY', 100000, 78500);
INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code,
  c_invest_type, c_stock_type, c_position_flag, l_current_amount, l_sale_amount, en_buy_balance, en_buy_fee,
  en_untransfered_invest, en_current_cost) VALUES
  (99311, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 31, 311, 3111, '600000SS', '1', '600000', '1', '0', '1',
   10000, 0, 76000, 0, 0, 0);
UPDATE TCOMBIINSTRPARAMSETS SET vc_funds_id = '30,31' WHERE l_param_no = 90;
)SQL");
    Setting("rgInstrMode", "1");
    Setting("IsNeedConfirm", "0");
    auto& w = Show();
    // 600000 of each account, each bought through its amount cell.
    w.KWTreeQry1->FullExpand(true);
    QAbstractItemModel* m = w.DBGridEh1->model();
    int column = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == u"指令数量"_qs)
            column = c;
    ASSERT_GE(column, 0);
    int typed = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"600000"_qs) {
            ASSERT_TRUE(m->setData(m->index(r, column), 1000, Qt::EditRole));
            QCoreApplication::processEvents();
            ++typed;
        }
    ASSERT_EQ(typed, 2);
    QStringList seen;
    AcceptBoxes(&seen, 1);
    w.btnOk->click();
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(u"下达成功"_qs)) << seen[0].toStdString();
    EXPECT_EQ(Db(u"select i.c_instruction_type || '/' || i.l_fund_id || '/' || i.l_basecombi_id || '/' || (select "
                 "group_concat(s.l_fund_id || ':' || s.l_basecombi_id, ',') from (select * from tinstructionstock "
                 "order by l_fund_id) s where s.l_daily_instruction_no = i.l_daily_instruction_no) from "
                 "tinstruction i order by i.l_daily_instruction_no desc limit 1"_qs),
              u"4/0/0/30:3021,31:3111"_qs);
}

// A combination instruction of two rows the back office refuses lists both with its refusal
// (the list stayed shut without lines: the operator heard nothing); nothing is issued.
TEST_F(CombiIssue, ARefusedCombinationInstructionIsListedWithItsRefusal)
{
    Setting("rgInstrMode", "1");
    Setting("IsNeedConfirm", "0");
    auto& w = Show();
    TypeAmount(w, u"600000"_qs, 1000);
    TypeAmount(w, u"019703"_qs, -100);
    // Stopped in the back office since the desk read its securities.
    bo_.exec(u"update tstockinfo set c_status = '0' where vc_inter_code = '600000SS'"_qs);
    const int before = Db(u"select count(*) from tinstruction"_qs).toInt();
    QStringList seen;
    AcceptBoxes(&seen, 1);
    w.btnOk->click();
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"指令确认|"_qs) && seen[0].contains(u"下达失败,2条下达失败"_qs))
        << seen[0].toStdString();
    EXPECT_EQ(w.FailCount(), 2);
    EXPECT_EQ(Db(u"select count(*) from tinstruction"_qs).toInt(), before);
}

// What is typed into the grid: a text that is no number is refused with its message and the
// cell keeps its value; a negative price is ignored; a ratio may work on the last one.
TEST_F(CombiIssue, TypedValuesAreCheckedBeforeTheyAreKept)
{
    auto& w = Show();
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    QAbstractItemModel* m = w.DBGridEh1->model();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"600000"_qs)
            row = r;
    ASSERT_GE(row, 0);
    const double base = Num(w, stock, "copytargetratio");
    ASSERT_GT(base, 0);
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // empty: none
        const char* check;
        double expected;
    };
    // A typed price against the security's limits and tick; beyond a limit it is refused
    // while system parameter 10124 is off.
    Exec(u"update tstockinfo set en_uplimited_price = 8.64, en_downlimited_price = 7.07 where vc_inter_code = '600000SS'"_qs,
         u"tstockinfo"_qs);
    Exec(u"update tsysparameter set vc_value = '0' where l_serial_no = 10124"_qs, u"tsysparameter"_qs);
    const Case cases[] = {
        {"l_instr_amount", "abc", "请输入正确的指令数量！", "l_instr_amount", 0},
        {"l_instr_amount", "", "", "l_instr_amount", 0},
        {"l_instr_amount", "1000", "", "l_instr_amount", 1000},
        {"en_price", "x", "请输入正确的指令价格！", "en_price", 0},
        {"en_price", "-1", "", "en_price", 0},
        {"en_price", "7.86", "", "en_price", 7.86},
        {"en_price", "7.855", "指令价格必须为最小价差的整数倍！", "en_price", 7.86},
        {"en_price", "9", "指令价格不得超过涨停价格[8.64]", "en_price", 7.86},
        {"en_price", "7", "指令价格不得低于跌停价格[7.07]", "en_price", 7.86},
        {"en_target_total_ratio", "/0", "请输入正确的指令目标比例！", "copytargetratio", base},
        {"en_target_total_ratio", "*2", "", "copytargetratio", base * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const int column = w.KWTreeQry1->FindField(QString::fromLatin1(c.field))->Index;
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            m->setData(m->index(row, column), QString::fromUtf8(c.typed), Qt::EditRole);
            QCoreApplication::processEvents();
        });
        if (*c.message) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.message))) << boxes[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        }
        EXPECT_NEAR(Num(w, stock, c.check), c.expected, 1e-9);
    }
    // With 10124 on it asks instead; a No keeps the price it had.
    Exec(u"update tsysparameter set vc_value = '1' where l_serial_no = 10124"_qs, u"tsysparameter"_qs);
    const int price = w.KWTreeQry1->FindField(u"en_price"_qs)->Index;
    const double kept = Num(w, stock, "en_price");
    QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        m->setData(m->index(row, price), u"9"_qs, Qt::EditRole);
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"指令价格已经超过涨停价格[8.64],是否继续？"_qs)) << boxes[0].toStdString();
    EXPECT_NEAR(Num(w, stock, "en_price"), kept, 1e-9);
    // A group's price is never shared out: its row keeps the one it had.
    TjwTreeNode* group = stock->Parent();
    ASSERT_TRUE(group && group->RowData);
    int groupRow = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (const QString t = m->index(r, 0).data().toString(); t == group->Caption || t.startsWith(group->Caption + u'['))
            groupRow = r;
    ASSERT_GE(groupRow, 0);
    const double groupPrice = Num(w, group, "en_price");
    boxes = testing_support::RefuseBoxesDuring([&] {
        m->setData(m->index(groupRow, price), u"5"_qs, Qt::EditRole);
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_NEAR(Num(w, group, "en_price"), groupPrice, 1e-9);
    EXPECT_NEAR(Num(w, stock, "en_price"), kept, 1e-9);
}

// "试算风险" sends one record per changed row under one number, today as its days, a row at
// the market price with neither price nor balance; a frozen row stays out.
TEST_F(CombiIssue, TheTrialCarriesEveryChangedRowUnderOneNumber)
{
    auto& w = Show();
    TypeAmount(w, u"600000"_qs, 1000);
    TypeAmount(w, u"019703"_qs, -100);
    TjwTreeNode* bond = Find(w.KWTreeQry1->GetRootNode(), u"019703"_qs);
    ASSERT_TRUE(bond);
    w.KWTreeQry1->SetFieldFloat(w.KWTreeQry1->FindField(u"en_price"_qs), bond->RowData, 0);
    QStringList seen;
    AcceptBoxes(&seen, 1);
    w.btnRiskCheck->click();
    Settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"提示|试算风险通过,可以下达指令"_qs)) << seen[0].toStdString();
    const auto& records = w.RiskRecords();
    ASSERT_EQ(records.size(), 2u);
    const int today = Db(u"select strftime('%Y%m%d', 'now', 'localtime')"_qs).toInt();
    for (const auto& r : records) {
        SCOPED_TRACE(r->vc_inter_code.toStdString());
        EXPECT_EQ(r->l_temp_no, records.front()->l_temp_no);
        EXPECT_GT(r->l_temp_no, 0);
        EXPECT_EQ(r->l_begin_date, today);
        EXPECT_EQ(r->l_currency_date, today);
        EXPECT_EQ(r->l_fund_id, 30);
        EXPECT_EQ(r->l_iswrite, 0);
        EXPECT_EQ(r->l_operator_no, 5);
        EXPECT_EQ(r->c_risk_type, u"2"_qs);
        EXPECT_EQ(r->vc_stockholder_id, u" "_qs);
        EXPECT_DOUBLE_EQ(r->en_balance, r->en_price * r->l_amount);
    }
    EXPECT_EQ(records[0]->vc_inter_code + u'/' + QString::number(records[0]->l_asset_id), u"019703SS/301"_qs);
    EXPECT_DOUBLE_EQ(records[0]->en_price, 0);
    EXPECT_DOUBLE_EQ(records[0]->l_amount, 100);
    EXPECT_EQ(records[1]->l_basecombi_id, 3021);
    // Frozen, the security leaves the next trial.
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    w.KWTreeQry1->SetNodeFieldValue(w.KWTreeQry1->FindField(u"frozen_flag"_qs), QVariant(true), stock->RowData);
    QCoreApplication::processEvents();
    seen.clear();
    AcceptBoxes(&seen, 1);
    w.btnRiskCheck->click();
    Settle();
    ASSERT_EQ(w.RiskRecords().size(), 1u);
    EXPECT_EQ(w.RiskRecords()[0]->vc_inter_code, u"019703SS"_qs);
}

// What the checks before an issue find, and what each finding lets through: errors and
// shortfalls send nothing, an account's business date after the end date is an error on each
// of its rows, a missing direction stops at once; availability is judged only when the
// company asks for it.
TEST_F(CombiIssue, TheChecksBeforeAnIssueListWhatBlocksIt)
{
    struct Case {
        const char* name;
        const char* companyFlag;
        std::function<void(TfrmMultiAssetsCombi&)> arrange;
        const char* caption;  // the dialog shown, empty: the issue goes out
        QStringList errors, shortfalls;
        const char* judge;
    };
    const auto setText = [](TfrmMultiAssetsCombi& W, const char* Code, const char* Field, const QString& V) {
        TjwTreeNode* n = Find(W.KWTreeQry1->GetRootNode(), QString::fromLatin1(Code));
        ASSERT_TRUE(n);
        W.KWTreeQry1->SetFieldText(W.KWTreeQry1->FindField(QString::fromLatin1(Field)), n->RowData, V);
    };
    const Case cases[] = {
        {"no direction",
         "1",
         [&](TfrmMultiAssetsCombi& W) {
             TypeAmount(W, u"600000"_qs, 1000);
             TypeAmount(W, u"019703"_qs, -100);
             setText(W, "019703", "c_entrust_direction", QString());
         },
         "指令错误",
         {u"恒远测试账户|019703|23国债10|委托方向不能为空"_qs},
         {},
         "1"},
        {"an end date before the business date",
         "0",
         [&](TfrmMultiAssetsCombi& W) {
             Exec(u"update tfundinfo set l_business_date = 29991231 where l_fund_id = 30"_qs, u"tfundinfo"_qs);
             TypeAmount(W, u"600000"_qs, 1000);
             TypeAmount(W, u"019703"_qs, -100);
         },
         "指令错误",
         {u"恒远测试账户|019703|23国债10|指令结束日期不能早于账户的业务日期"_qs,
          u"恒远测试账户|600000|浦发银行|指令结束日期不能早于账户的业务日期"_qs},
         {},
         "0"},
        {"a sale above what can be sold",
         "1",
         [&](TfrmMultiAssetsCombi& W) {
             TypeAmount(W, u"600000"_qs, -1000);
             setText(W, "600000", "l_enable_amount", u"800"_qs);
         },
         "指令禁止",
         {},
         {u"恒远测试账户|指令数量(1,000)大于可卖数量(800)"_qs},
         "1"},
        {"buys above two units' cash",
         "1",
         [&](TfrmMultiAssetsCombi& W) {
             TypeAmount(W, u"600000"_qs, 10000);
             TypeAmount(W, u"019703"_qs, 1000);
         },
         "指令禁止",
         {},
         {u"恒远测试账户|指令金额("_qs, u"恒远测试账户|指令金额("_qs},
         "1"},
        {"availability not asked for",
         "0",
         [&](TfrmMultiAssetsCombi& W) { TypeAmount(W, u"600000"_qs, 10000); },
         "委托确认",
         {},
         {},
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("update tcompanyinfo set c_company_flag = '%1'").arg(QLatin1String(c.companyFlag)),
             u"tcompanyinfo"_qs);
        const QString before = Db(u"select count(*) from tinstruction"_qs);
        auto& w = Show();
        c.arrange(w);
        const bool issued = c.errors.isEmpty() && c.shortfalls.isEmpty();
        QStringList seen;
        AcceptBoxes(&seen, issued ? 2 : 1);
        w.btnOk->click();
        Settle();
        ASSERT_EQ(seen.size(), issued ? 2 : 1);
        EXPECT_TRUE(seen[0].startsWith(QString::fromUtf8(c.caption) + u'|')) << seen[0].toStdString();
        EXPECT_EQ(w.ErrorList(), c.errors);
        ASSERT_EQ(w.ShortfallList().size(), c.shortfalls.size()) << w.ShortfallList().join(u'\n').toStdString();
        for (qsizetype i = 0; i < c.shortfalls.size(); ++i)
            EXPECT_TRUE(w.ShortfallList()[i].startsWith(c.shortfalls[i])) << w.ShortfallList()[i].toStdString();
        EXPECT_EQ(w.JudgeBalance(), QString::fromLatin1(c.judge));
        EXPECT_EQ(Db(u"select count(*) from tinstruction"_qs).toInt(), before.toInt() + (issued ? 1 : 0));
        EXPECT_FALSE(w.Busy());
        Exec(u"update tfundinfo set l_business_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) where "
             "l_fund_id = 30"_qs,
             u"tfundinfo"_qs);
    }
}

// A bond whose end date leaves no trade day after the instruction's is an invalid row: listed
// under "指令提示", issued only when the operator goes on.
TEST_F(CombiIssue, InvalidRowsGoOutOnlyWhenTheOperatorGoesOn)
{
    Exec(u"update tbondproperty set l_end_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) where "
         "vc_inter_code = '019703SS'"_qs,
         u"tbondproperty"_qs);
    Exec(u"update tcompanyinfo set c_company_flag = '0'"_qs, u"tcompanyinfo"_qs);
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "gone on" : "cancelled");
        const int before = Db(u"select count(*) from tinstruction"_qs).toInt();
        auto& w = Show();
        TypeAmount(w, u"019703"_qs, -100);
        QStringList seen;
        if (goOn) {
            AcceptBoxes(&seen, 3);  // the invalid rows, the entrust's confirmation, the result
        } else {
            testing_support::WhenModal([&seen](QWidget* box) {
                seen << box->windowTitle() + u'|' + testing_support::BoxText(box);
                box->close();
            });
        }
        w.btnOk->click();
        Settle();
        ASSERT_EQ(seen.size(), goOn ? 3 : 1) << seen.join(u'\n').toStdString();
        EXPECT_TRUE(seen[0].startsWith(u"指令提示|"_qs) && seen[0].contains(u"以下记录为不合法记录，是否继续?"_qs))
            << seen[0].toStdString();
        ASSERT_EQ(w.InvalidList().size(), 1);
        EXPECT_TRUE(w.InvalidList()[0].startsWith(
            u"恒远测试账户|019703|23国债10|指令结束日期的下一交易日必须小于债券019703 23国债10的结束日期"_qs))
            << w.InvalidList()[0].toStdString();
        EXPECT_EQ(Db(u"select count(*) from tinstruction"_qs).toInt(), before + (goOn ? 1 : 0));
        EXPECT_FALSE(w.Busy());
    }
}

// A suspended security is asked about: "是" drops it, and with nothing else changed nothing
// happens; "否" checks and issues it.
TEST_F(CombiIssue, SuspendedSecuritiesAreLeftOutWhenTheOperatorAgrees)
{
    Setting("IsNeedConfirm", "0");
    Exec(u"update tstockinfo set c_stop_flag = '1' where vc_inter_code = '600000SS'"_qs, u"tstockinfo"_qs);
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "dropped" : "kept");
        const QString before = Db(u"select count(*) from tinstruction"_qs);
        auto& w = Show();
        TypeAmount(w, u"600000"_qs, 1000);
        QStringList seen;
        testing_support::WhenModal([&seen, drop](QWidget* box) {
            seen << box->windowTitle() + u'|' + testing_support::BoxText(box);
            if (!drop)
                AcceptBoxes(&seen, 2);  // the entrust confirmation and the result
            if (drop)
                testing_support::CloseBox(box);
            else
                box->close();
        });
        w.btnOk->click();
        Settle();
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_TRUE(seen[0].startsWith(u"信息提示|"_qs) && seen[0].contains(u"以下证券停牌，是否自动剔除？"_qs))
            << seen[0].toStdString();
        EXPECT_EQ(w.SkipSuspended(), drop);
        EXPECT_EQ(Db(u"select count(*) from tinstruction"_qs).toInt(), before.toInt() + (drop ? 0 : 1))
            << seen.join(u'\n').toStdString();
    }
}

TEST(CombiSaveModel, WeightsAreSharesOfTheirSum)
{
    struct Case {
        std::vector<double> in, out;
    };
    const Case cases[] = {{{30, 10}, {0.75, 0.25}}, {{0, 0}, {0, 0}}, {{5}, {1}}, {{}, {}}};
    for (const Case& c : cases) {
        std::vector<double> w = c.in;
        NormalizeRatios(w);
        ASSERT_EQ(w.size(), c.out.size());
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_DOUBLE_EQ(w[i], c.out[i]);
    }
}

// "保存方案" passes every security with its target, those of a collapsed group too, and leaves
// the tree as open and on the row it was.
TEST_F(CombiIssue, SaveModeTakesEverySecurityAndLeavesTheTreeAsItWas)
{
    auto& w = Show();
    TjwTreeNode* stock = Find(w.KWTreeQry1->GetRootNode(), u"600000"_qs);
    ASSERT_TRUE(stock);
    TypeAmount(w, u"600000"_qs, 1000);
    const double target = Num(w, stock, "en_target_total_ratio");
    TjwTreeNode* group = stock->Parent();
    const int row = Pick(w, group);
    ASSERT_GE(row, 0);
    group->SetExpanded(false);
    QStringList passed;
    testing_support::WhenModal([&passed](QWidget* box) {
        auto* d = qobject_cast<TfrmSaveModelRatio*>(box);
        ASSERT_TRUE(d) << box->metaObject()->className();
        for (const TModelRatioStock& s : d->dsAssetStock)
            passed << s.vc_inter_code + u'/' + QString::number(s.en_power, 'f', 4) + u'/' + QString::number(s.iAssetId) +
                          u'/' + QString::number(s.iFundid);
        d->reject();
    });
    w.kwbtnSaveMode->click();
    Settle();
    passed.sort();
    EXPECT_EQ(
        passed,
        (QStringList{u"019703SS/%1/301/30"_qs.arg(Num(w, Find(group, u"019703"_qs), "en_target_total_ratio"), 0, 'f', 4),
                     u"600000SS/%1/302/30"_qs.arg(target, 0, 'f', 4),
                     u"SW0001SS/%1/301/30"_qs.arg(Num(w, Find(group, u"SW0001"_qs), "en_target_total_ratio"), 0, 'f', 4)}));
    EXPECT_FALSE(group->GetExpanded());
    EXPECT_EQ(w.KWTreeQry1->RecNo(), row + 1);
}

// "保存方案" from the tree: the name and a ticked account are asked for, the account's
// securities are saved as chenjie's template with their target weights as shares of 1, and
// the same name again is refused before anything is written.
TEST_F(CombiIssue, SaveModeKeepsAnAccountsWeightsAsATemplate)
{
    auto& w = Show();
    QStringList seen;
    const auto save = [&](const QString& Name, bool Tick) {
        seen.clear();
        testing_support::WhenModal([&seen, Name, Tick](QWidget* box) {
            auto* d = qobject_cast<TfrmSaveModelRatio*>(box);
            ASSERT_TRUE(d) << box->metaObject()->className();
            ASSERT_EQ(d->tvAsset->topLevelItemCount(), 1);
            EXPECT_EQ(d->tvAsset->topLevelItem(0)->text(0), u"恒远测试账户"_qs);
            d->edtName->setText(Name);
            const auto report = [&seen](QWidget* b) {
                seen << testing_support::BoxText(b);
                testing_support::CloseBox(b);
            };
            if (!Name.isEmpty() && Tick)
                d->tvAssetClick(d->tvAsset->topLevelItem(0));
            testing_support::WhenModal(report);
            d->btnOk->click();
            if (d->isVisible())
                d->reject();
        });
        w.kwbtnSaveMode->click();
        Settle();
    };
    const QString before = Db(u"select count(*) from tcombibaseparam"_qs);
    save(QString(), false);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"请输入方案名称"_qs)) << seen[0].toStdString();
    save(u"测试方案'一"_qs, false);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"请选择账户!"_qs)) << seen[0].toStdString();
    EXPECT_EQ(Db(u"select count(*) from tcombibaseparam"_qs), before);
    save(u"测试方案'一"_qs, true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"模板保存成功！"_qs)) << seen[0].toStdString();
    EXPECT_EQ(Db(u"select c_cal_type || '/' || l_operator_no || '/' || l_company_no || '/' || vc_model_code || '/' || "
                 "c_futures_invest_type from tcombibaseparam where vc_model_name = '测试方案''一'"_qs),
              u"4/5/1/x/a"_qs);
    EXPECT_NEAR(Db(u"select sum(d.en_ratio) from tcombidetailparam d, tcombibaseparam h where d.l_param_id = "
                   "h.l_param_id and h.vc_model_name = '测试方案''一'"_qs)
                    .toDouble(),
                1.0, 1e-6);
    save(u"测试方案'一"_qs, true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(u"已经存在同名的模板!"_qs)) << seen[0].toStdString();
    EXPECT_EQ(Db(u"select count(*) from tcombibaseparam"_qs).toInt(), before.toInt() + 1);
}
