// The IPO entrust query against the back office's list of today's subscriptions: the tree and
// the flat list, the empty day, a reload that keeps what the operator opened, and the timer
// that waits for its menu.

#include "orders/ipovote/ipovoteentrustquery.h"

#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/gridfooter.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Works on a small fixed set of subscriptions, with helpers that read the pane at three levels:
// the tree nodes, the dataset's text and the text shown in the grid.
class IpoEntrustQuery : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2"), QStringLiteral("toperconfigure"));
        SetAccountMode(2);
        // Removes the subscriptions of all operators, so the sums and row counts below depend only
        // on the rows inserted here.
        bo_.exec(QStringLiteral("delete from tentrusts where c_entrust_direction = 'C'"));
        // Operator 2's subscriptions over two codes and two accounts; lina's and a plain buy
        // of his are not on the list.
        Entrust(95001, 2, 1, 11, 111, "732981SS", "1", "732981", "C", 3000);
        Entrust(95002, 2, 1, 12, 121, "732981SS", "1", "732981", "C", 2000);
        Entrust(95003, 2, 2, 21, 211, "732981SS", "1", "732981", "C", 1000);
        Entrust(95004, 2, 1, 11, 111, "002981SZ", "2", "002981", "C", 500);
        // An amount this large cannot hide: if it were listed, the total would be 15,500 instead
        // of 6,500.
        Entrust(95005, 3, 1, 11, 111, "732981SS", "1", "732981", "C", 9000);
        Entrust(95006, 2, 1, 11, 111, "600000SS", "1", "600000", "1", 100);
    }
    // Dates the row with the database's local today, as the list covers only the current day. The
    // price is fixed at 10, so the balance is ten times the amount.
    void Entrust(int serial, int op, int fund, int asset, int combi, const char* inter, const char* market, const char* code,
                 const char* direction, int amount)
    {
        // The arg() calls must follow the numbering, as each one fills the lowest marker left. %10
        // occurs twice and both places get the amount; the %Y%m%d of strftime has no digits after
        // its percent signs and is left alone.
        bo_.exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_operator_no, "
                                "l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
                                "c_entrust_direction, en_entrust_price, l_entrust_amount, en_entrust_balance, "
                                "c_entrust_status, c_launch_flag) values (%1, cast(strftime('%Y%m%d', 'now', "
                                "'localtime') as integer), 93000, %2, %3, %4, %5, '%6', '%7', '%8', '%9', 10, %10, "
                                "%10 * 10, '4', '7')")
                     .arg(serial)
                     .arg(op)
                     .arg(fund)
                     .arg(asset)
                     .arg(combi)
                     .arg(QLatin1String(inter), QLatin1String(market), QLatin1String(code), QLatin1String(direction))
                     .arg(amount));
    }
    // Writes the preference straight into the configuration. Call it before the pane is created,
    // as the tests do, so that the pane finds it.
    void StoreSimpleMode()
    {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                            "values (2, 'Ipo_Entrust', 'chkEntrustModel', '1')"),
             QStringLiteral("toperconfigure"));
    }
    // Level and caption of every node, in tree order.
    static QStringList Outline(TfrmIpoVoteEntrustQuery& pane)
    {
        QStringList out;
        // Visits a node before its children, so the list reads like the fully opened tree. The
        // function calls itself through the captured reference, and the root itself is not listed.
        std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* n) {
            for (TjwTreeNode* c : n->Children()) {
                out << QString::number(c->Level) + QLatin1Char(':') + c->Caption;
                walk(c);
            }
        };
        walk(pane.kwtrqrybase->GetRootNode());
        return out;
    }
    // Reads the dataset's own text, before the grid turns codes into words. Rows count from 0.
    static QString Cell(TfrmIpoVoteEntrustQuery& pane, int row, const char* field)
    {
        return pane.kwtrqrybase->TextAt(row, pane.kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index);
    }
    // The text the grid shows.
    static QString Shown(TfrmIpoVoteEntrustQuery& pane, int row, const char* field)
    {
        // Goes through the grid's model and so includes its formatting: a stored time of 93000
        // comes back as 09:30:00 and market 1 as its name.
        const int column = pane.kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index;
        return pane.DBGridEh1->model()->index(row, column).data().toString();
    }
    static QStringList Column(TfrmIpoVoteEntrustQuery& pane, const char* field)
    {
        QStringList out;
        for (int r = 0; r < pane.kwtrqrybase->RecordCount(); ++r)
            out << Cell(pane, r, field);
        return out;
    }
};

TEST_F(IpoEntrustQuery, TreeHangsUnitsUnderTheirAccountUnderTheSecurity)
{
    TfrmIpoVoteEntrustQuery pane;
    ASSERT_FALSE(pane.SimpleMode()) << "nothing stored is the tree";
    pane.QueryData();
    ASSERT_TRUE(pane.kwtrqrybase->Active());
    EXPECT_EQ(Outline(pane), (QStringList{QStringLiteral("1:[002981]朝阳申购"), QStringLiteral("2:恒远稳健增长混合"),
                                          QStringLiteral("3:稳健增长-权益单元"), QStringLiteral("1:[732981]华辰申购"),
                                          QStringLiteral("2:恒远稳健增长混合"), QStringLiteral("3:稳健增长-权益单元"),
                                          QStringLiteral("3:稳健增长-固收单元"), QStringLiteral("2:恒远价值精选股票"),
                                          QStringLiteral("3:价值精选-主单元")}));
    // Nine values for nine nodes, so the row numbers used below follow the outline: row 4 is the
    // first account under [732981] and row 5 its first unit.
    EXPECT_EQ(Column(pane, "l_layer_num"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                        QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Cell(pane, 4, "l_entrust_amount").remove(QLatin1Char(',')).toDouble(), 5000)
        << "the account row sums its units";
    EXPECT_EQ(Shown(pane, 5, "c_entrust_direction"), QStringLiteral("新股申购"));
    EXPECT_EQ(Shown(pane, 5, "l_entrust_time"), QStringLiteral("09:30:00"));
    EXPECT_EQ(Shown(pane, 4, "l_entrust_time"), QString()) << "an account row has no time";
    EXPECT_EQ(Shown(pane, 5, "c_market_no"), QStringLiteral("上海"));
    // The two securities count as class nodes, and the other seven of the nine nodes, accounts as
    // well as units, make up the second figure.
    EXPECT_EQ(pane.FooterCountText(), QStringLiteral("2个分类结点;7条证券"));
    const int amount = pane.kwtrqrybase->FieldByName(QStringLiteral("l_entrust_amount")).Index;
    // 3,000 + 2,000 + 1,000 + 500 = 6,500. The same amounts also appear in the account and
    // security rows, which must not be added again.
    EXPECT_EQ(pane.Footer->TextOf(amount), QStringLiteral("6,500")) << "each subscription counted once";
}

TEST_F(IpoEntrustQuery, SimpleModeListsUnitsOrAccountsWithoutUnits)
{
    StoreSimpleMode();
    {
        TfrmIpoVoteEntrustQuery pane;
        ASSERT_TRUE(pane.SimpleMode());
        // Showing the pane is enough to load it; no separate query is made here.
        pane.show();
        EXPECT_EQ(Column(pane, "l_entrust_serial_no"), (QStringList{QStringLiteral("95004"), QStringLiteral("95001"),
                                                                    QStringLiteral("95002"), QStringLiteral("95003")}));
        // The flat list has no hierarchy to show, so the first column is hidden and the account
        // gets a column of its own.
        EXPECT_TRUE(pane.DBGridEh1->isColumnHidden(0));
        EXPECT_FALSE(pane.DBGridEh1->isColumnHidden(pane.kwtrqrybase->FieldByName(QStringLiteral("vc_fund_name")).Index));
    }
    // Set before the second pane is built, which then lists accounts in place of units.
    SetAccountMode(1);
    TfrmIpoVoteEntrustQuery accounts;
    accounts.QueryData();
    // Four subscriptions become three rows: the two of the first account on 732981 differ only in
    // their unit and fall together, while its one on 002981 stays apart.
    EXPECT_EQ(Column(accounts, "vc_fund_name"),
              (QStringList{QStringLiteral("恒远稳健增长混合"), QStringLiteral("恒远稳健增长混合"),
                           QStringLiteral("恒远价值精选股票")}));
    EXPECT_EQ(Column(accounts, "combi"), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
}

TEST_F(IpoEntrustQuery, NoSubscriptionTodayClosesBothSets)
{
    // Operator 3's subscription stays in the table, so the list must come out empty for this
    // operator even though the day has entries.
    bo_.exec(QStringLiteral("delete from tentrusts where c_entrust_direction = 'C' and l_operator_no = 2"));
    TfrmIpoVoteEntrustQuery pane;
    pane.QueryData();
    EXPECT_FALSE(pane.kwqrybase->Active());
    EXPECT_FALSE(pane.kwtrqrybase->Active());
    // A query that finds nothing still counts as one.
    EXPECT_EQ(pane.QueryCount, 1);
}

TEST_F(IpoEntrustQuery, ReloadKeepsTheOpenedPathsAndTheCurrentRow)
{
    TfrmIpoVoteEntrustQuery pane;
    pane.show();
    ASSERT_TRUE(pane.kwtrqrybase->Active());
    // Shown collapsed: open [732981] and its first account, stand on the second unit.
    TjwTreeNode* security = pane.kwtrqrybase->GetRootNode()->Children().at(1);
    security->SetExpanded(true);
    security->Children().at(0)->SetExpanded(true);
    TjwTreeNode* unit = security->Children().at(0)->Children().at(1);
    // Visible rows count from 0 and record numbers from 1, hence the added 1.
    pane.kwtrqrybase->SetRecNo(unit->VisibleRowOf() + 1);
    QString current;
    // Returns the opened nodes as caption paths joined by a bar, and writes the path of the
    // current row into its argument. Paths can still be matched after a reload.
    const QStringList before = pane.SaveExpandedPaths(current);
    EXPECT_EQ(before,
              (QStringList{QStringLiteral("[732981]华辰申购"), QStringLiteral("[732981]华辰申购|恒远稳健增长混合")}));
    EXPECT_EQ(current, QStringLiteral("[732981]华辰申购|恒远稳健增长混合|稳健增长-固收单元"));

    // The second account had nothing on 002981 yet, so this adds an account node and a unit node,
    // taking the outline from 9 to 11.
    Entrust(95007, 2, 2, 21, 211, "002981SZ", "2", "002981", "C", 700);
    pane.Reload();
    EXPECT_FALSE(pane.Busy());
    EXPECT_EQ(Outline(pane).size(), 11) << "the new subscription is listed";
    QString after;
    EXPECT_EQ(pane.SaveExpandedPaths(after), before);
    EXPECT_EQ(after, current);
    // The cursor must stand on the same subscription as before, the second unit's 95002, and not
    // merely on a row with the same caption.
    EXPECT_EQ(Cell(pane, pane.kwtrqrybase->RecNo() - 1, "l_entrust_serial_no"), QStringLiteral("95002"));
}

TEST_F(IpoEntrustQuery, TimerReloadsOnlyWhileItsMenuIsActive)
{
    TfrmIpoVoteEntrustQuery pane;
    QString menu = QStringLiteral("5508");
    // The callback reads the local variable by reference, so the test changes the active menu just
    // by assigning to it.
    pane.ActiveMenu = [&menu] { return menu; };
    pane.show();
    pane.activateWindow();
    // activateWindow() only asks for activation, and the window system grants it later. The checks
    // below need the window to be active already.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    EXPECT_TRUE(pane.tmrRefresh->isActive());
    EXPECT_EQ(pane.tmrRefresh->interval(), 5000);
    // Taken after show(), which has loaded once already; from here on only the timer's reloads
    // count.
    const int loads = pane.QueryCount;
    // The timer's handler is called directly, so the test need not wait out the five-second
    // interval.
    pane.tmrRefreshTimer();
    EXPECT_EQ(pane.QueryCount, loads) << "another menu's window is in front";
    menu = QStringLiteral("5515");
    pane.tmrRefreshTimer();
    EXPECT_EQ(pane.QueryCount, loads + 1);
    // The menu is still the pane's own at this point, so being hidden is the only thing that can
    // hold the reload back.
    pane.hide();
    pane.tmrRefreshTimer();
    EXPECT_EQ(pane.QueryCount, loads + 1) << "a hidden pane waits";
}

}  // namespace
