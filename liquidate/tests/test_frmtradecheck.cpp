// The check after the trading-day initialisation over the demo desk: which target each
// handed-over account is checked on, the bookings of clearing and broker differences and the
// accounts they count, the clearing check's call, and the marks and snapshot written at close.

#include "liquidate/frmtradecheck.h"

#include "framework/ui/pickers/kwbasectrls.h"
#include "liquidate/tests/liquiddesk.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

using liquidate::TFrmTradeCheckFrame;

// Opens the check window over the demo desk, with helpers to set the marks and to read marks and
// snapshot back from the database.
class TradeCheck : public LiquidDesk {
protected:
    void SetUp() override
    {
        // The desk is set up first and the runner installed after it, so that it is in place when
        // a test closes its first window.
        LiquidDesk::SetUp();
        // The close's blocks go through the main program's ExecuteSQL onto the gate.
        testing_support::host::State().sqlRunner = [](const QString& sql) {
            // Each SQL block gets a query of its own, and 0 reports success to the caller.
            TKWQuery q;
            q.SetSQL({sql});
            q.ExecSQL();
            return 0;
        };
    }
    // Initialised accounts with their marks ("10": cash marked, positions not).
    void Marks(const std::map<int, const char*>& marks)
    {
        // The table is emptied first, so an account not named in the map has no row at all, which
        // is not the same as a row with "00".
        bo_.exec(QStringLiteral("delete from tinitaccountstatus"));
        // The first character is the cash mark and the second the position mark, so each string
        // needs both. QString::arg replaces only a percent sign followed by a digit, which leaves
        // the date format of strftime untouched.
        for (const auto& [fund, m] : marks)
            bo_.exec(QStringLiteral("insert into tinitaccountstatus (l_fund_id, l_init_date, c_asset_status, "
                                    "c_stock_status) values (%1, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), "
                                    "'%2', '%3')")
                         .arg(fund)
                         .arg(QChar::fromLatin1(m[0]))
                         .arg(QChar::fromLatin1(m[1])));
    }
    std::unique_ptr<TFrmTradeCheckFrame> Open(const QString& funds)
    {
        // Set before the window is made, since its constructor takes no accounts and goes by the
        // list handed over here.
        liquidate::SetTradeCheckFunds(funds);
        auto w = std::make_unique<TFrmTradeCheckFrame>();
        w->show();
        return w;
    }
    // Selects the rows whose account and given field both match, on the footing that grid row and
    // query record have the same number. Several matches add up; without a match the selection is
    // left empty.
    static void Select(QTableView* grid, TKWQuery* q, const QString& fund, const char* field, const QString& value)
    {
        grid->clearSelection();
        const int f = q->FieldByName(QStringLiteral("L_FUND_ID")).Index();
        const int k = q->FieldByName(QString::fromLatin1(field)).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->TextAt(r, f) == fund && q->TextAt(r, k) == value)
                grid->selectionModel()->select(grid->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // One entry per account in account order: the number, the cash mark and the position mark.
    // "610" is account 6 with its cash marked and its positions not.
    QString MarksNow()
    {
        return Scalar(QStringLiteral("select group_concat(l_fund_id || c_asset_status || c_stock_status, ',') from "
                                     "(select * from tinitaccountstatus order by l_fund_id)"))
            .toString();
    }
    // Accounts whose snapshot holds exactly their current cash and position rows.
    QString Snapshot()
    {
        QStringList kept;
        for (int fund : {6, 7, 8}) {
            // The condition has its own %1, filled with the account before it goes into the
            // statement; arg replaces each place where it occurs, so a condition may name the
            // account more than once.
            const auto count = [&](const char* table, const char* where) {
                return Scalar(QStringLiteral("select count(*) from %1 where %2")
                                  .arg(QLatin1String(table), QString::fromLatin1(where).arg(fund)))
                    .toInt();
            };
            const int held = count("tinitassetday", "l_fund_id = %1") + count("tinitunitstock", "l_fund_id = %1") +
                             count("tinitfundstock", "l_fund_id = %1") + count("tinitfundasset", "l_fund_id = %1");
            // No rows in the four tables means that the account has no snapshot, which is a valid
            // outcome, so it is left out of the list without further checks.
            if (held == 0)
                continue;
            EXPECT_EQ(count("tinitassetday", "l_fund_id = %1"), count("tassetday", "l_fund_id = %1")) << fund;
            EXPECT_EQ(count("tinitunitstock", "l_fund_id = %1"), count("tunitstock", "l_fund_id = %1")) << fund;
            EXPECT_EQ(count("tinitfundstock", "l_fund_id = %1"), count("tfundstock", "l_fund_id = %1")) << fund;
            EXPECT_EQ(count("tinitfundasset", "l_fund_id = %1"), count("tfundasset", "l_fund_id = %1")) << fund;
            // The account's layer and its units' layer.
            EXPECT_EQ(
                count("tinitsubjectdata", "(c_layer = '1' and l_layer_id = %1) or (c_layer = '2' and l_layer_id in (select "
                                          "l_asset_id from tasset where l_fund_id = %1))"),
                count("tsubjectdata", "(c_layer = '1' and l_layer_id = %1) or (c_layer = '2' and l_layer_id in (select "
                                      "l_asset_id from tasset where l_fund_id = %1))"))
                << fund;
            kept << QString::number(fund);
        }
        return kept.join(QLatin1Char(','));
    }
};

// Account 7 is moved between the targets by its liquidation day, while 6 stays with the clearing
// and 8 with the broker as fixed points.
TEST_F(TradeCheck, AccountsLiquidatedOnTheirBusinessDateAreCheckedAgainstTheClearing)
{
    struct Case {
        const char* liquidated;  // the liquidation day of account 7: "business", "earlier" or none
        const char* clear;
        const char* branch;
    } cases[] = {
        {"business", "6 , 7", "8"},
        {"earlier", "6", "7 , 8"},
        {nullptr, "6", "7 , 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liquidated ? c.liquidated : "none");
        bo_.exec(QStringLiteral("delete from tclearaccountstatus where l_fund_id = 7"));
        // The select takes the business date from tfundinfo and subtracts 0 or 1, so the two dates
        // are equal for "business" and differ for "earlier". In the third case account 7 has no
        // status row, which counts like an earlier day.
        if (c.liquidated)
            bo_.exec(QStringLiteral("insert into tclearaccountstatus (l_fund_id, l_date, l_liquidate_date) select "
                                    "l_fund_id, l_business_date, l_business_date - %1 from tfundinfo where l_fund_id = 7")
                         .arg(QLatin1String(c.liquidated) == u"business" ? 0 : 1));
        auto w = Open(QStringLiteral("6,7,8"));
        // The lists are joined with a comma between blanks, unlike the plain commas of the list
        // handed in, and the split further down relies on that.
        EXPECT_EQ(w->ClearList, QLatin1String(c.clear));
        EXPECT_EQ(w->BranchList, QLatin1String(c.branch));
        // Each target's queries hold only its own accounts.
        for (TKWQuery* q : {w->qryClearCash, w->qryClearStock, w->qryCash, w->qryStock}) {
            // qryCash and qryStock belong to the broker's target, the other two to the clearing's.
            const QStringList own =
                QString::fromLatin1(q == w->qryCash || q == w->qryStock ? c.branch : c.clear).split(QStringLiteral(" , "));
            const int f = q->FieldByName(QStringLiteral("L_FUND_ID")).Index();
            // Without this a query with no records would pass the loop below unchecked.
            ASSERT_GT(q->RecordCount(), 0) << q->objectName().toStdString();
            for (int r = 0; r < q->RecordCount(); ++r)
                EXPECT_TRUE(own.contains(q->TextAt(r, f))) << q->objectName().toStdString() << " " << r;
        }
        // isVisibleTo asks whether the panel would show if the window did, so the answer does not
        // depend on the window being on screen. Changing the target's page must swap the two
        // panels.
        EXPECT_TRUE(w->pnlClear->isVisibleTo(w.get()));
        EXPECT_FALSE(w->pnlBranch->isVisibleTo(w.get()));
        w->pgcheckTarget->setCurrentWidget(w->tsbranch);
        EXPECT_FALSE(w->pnlClear->isVisibleTo(w.get()));
        EXPECT_TRUE(w->pnlBranch->isVisibleTo(w.get()));
        w->reject();
    }
    // No account on a target leaves its pages closed.
    auto w = Open(QStringLiteral("6"));
    EXPECT_TRUE(w->BranchList.isEmpty());
    // Account 6 is checked against the clearing only, so the broker's query is not even opened,
    // while the clearing's is.
    EXPECT_FALSE(w->qryCash->Active());
    EXPECT_TRUE(w->qryClearCash->Active());
    w->reject();
}

// Sets the lists of booked accounts by hand, closes the window and reads what the close wrote. An
// account gets a snapshot once both of its marks are "1".
TEST_F(TradeCheck, ClosingMarksTheBookedAccountsAndKeepsTheSnapshotOfThoseMarkedTwice)
{
    struct Case {
        std::map<int, const char*> before;
        const char* cashDone;
        const char* stockDone;
        const char* after;
        const char* snapshot;
    } cases[] = {
        // Cash of 6 and positions of 7: each gets its own mark; 8 was marked twice already.
        {{{6, "00"}, {7, "00"}, {8, "11"}}, "6", "7", "610,701,811", "8"},
        // Cash of 6 completes its marks; 7 and 8 booked both in this window.
        {{{6, "01"}, {7, "00"}, {8, "00"}}, "6,7,8", "7,8", "611,711,811", "6,7,8"},
        // No booking at all: only the accounts marked twice already.
        {{{6, "10"}, {7, "11"}, {8, "00"}}, "", "", "610,711,800", "7"},
    };
    // In the first case 6 goes from "00" to "10" by its cash and 7 from "00" to "01" by its
    // positions, so neither is complete; 8 had "11" before and is the only one in the snapshot.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cashDone) + "/" + c.stockDone);
        Marks(c.before);
        // The cases share one database, so the snapshot tables are emptied to keep one case's rows
        // out of the next.
        for (const char* t : {"tinitassetday", "tinitfundasset", "tinitfundstock", "tinitunitstock", "tinitsubjectdata"})
            bo_.exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        auto w = Open(QStringLiteral("6,7,8"));
        w->CashDone = QLatin1String(c.cashDone);
        w->StockDone = QLatin1String(c.stockDone);
        // The marks and the snapshot are written by reject itself, and a close without trouble
        // shows no message.
        EXPECT_TRUE(BoxesDuring([&] { w->reject(); }).isEmpty());
        EXPECT_EQ(MarksNow(), QLatin1String(c.after));
        EXPECT_EQ(Snapshot(), QLatin1String(c.snapshot));
    }
    // A second close replaces the rows instead of adding to them.
    auto w = Open(QStringLiteral("6,7,8"));
    // The marks are still those of the last case, with 7 at "11". Rows added a second time would
    // make its counts larger than the live tables' and fail inside Snapshot.
    w->reject();
    EXPECT_EQ(Snapshot(), QStringLiteral("7"));
}

// Books on both targets within one window, with a failure in between, to show that CashDone and
// StockDone grow by successes only and are what the close goes by.
TEST_F(TradeCheck, BookingsOnEitherTargetCountOnlyTheirSuccesses)
{
    Marks({{6, "00"}, {7, "00"}, {8, "00"}});
    auto w = Open(QStringLiteral("6,7,8"));
    EXPECT_EQ(BoxesDuring([&] { w->btnAdjustClick(); }), QStringList{QStringLiteral("请先选择需要调整的纪录!")});

    // The clearing holds 1,500.00 and 1,000 of 600000 more than account 6.
    Select(w->dgClearCash, w->qryClearCash, QStringLiteral("6"), "VC_CURRENCY_NO", QStringLiteral("CNY"));
    EXPECT_EQ(BoxesDuring([&] { w->btnAdjustClick(); }), QStringList{QStringLiteral("资金调整成功")});
    EXPECT_EQ(w->CashDone, QStringLiteral("6"));
    // The same button books whatever page is in front, so the page is changed before the positions
    // are selected and booked.
    w->pgclear->setCurrentWidget(w->tsClearStock);
    EXPECT_TRUE(w->btnFeeClear->isHidden());
    Select(w->dgClearStock, w->qryClearStock, QStringLiteral("6"), "VC_INTER_CODE", QStringLiteral("600000SS"));
    EXPECT_EQ(BoxesDuring([&] { w->btnAdjustClick(); }), QStringList{QStringLiteral("证券调整成功")});
    EXPECT_EQ(w->StockDone, QStringLiteral("6"));
    // Refreshed: no difference left on 6's rows.
    const int diff = w->qryClearStock->FieldByName(QStringLiteral("CURRENTAMOUNTDIFF")).Index();
    for (int r = 0; r < w->qryClearStock->RecordCount(); ++r)
        EXPECT_EQ(w->qryClearStock->TextAt(r, diff).toDouble(), 0) << r;

    // The broker holds 2,000.00 more cash for 7. A failed booking shows its failure only and
    // counts nothing.
    w->pgcheckTarget->setCurrentWidget(w->tsbranch);
    Select(w->dgCash, w->qryCash, QStringLiteral("7"), "VC_CURRENCY_NO", QStringLiteral("CNY"));
    // Takes the asset unit away from account 7, so that its cash booking has nothing to work on
    // and fails. It is put back below before the retry.
    bo_.exec(QStringLiteral("update tasset set l_fund_id = 99 where l_asset_id = 71"));
    const QStringList failed = BoxesDuring([&] { w->btnAdjustClick(); });
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith(QStringLiteral("资金调整失败!"))) << failed[0].toStdString();
    // The failed account is not in the list; had it been added, the close would mark its cash as
    // settled.
    EXPECT_EQ(w->CashDone, QStringLiteral("6"));
    bo_.exec(QStringLiteral("update tasset set l_fund_id = 7 where l_asset_id = 71"));
    // Selected anew, so the retry does not depend on the selection having survived the failed
    // booking.
    Select(w->dgCash, w->qryCash, QStringLiteral("7"), "VC_CURRENCY_NO", QStringLiteral("CNY"));
    EXPECT_EQ(BoxesDuring([&] { w->btnAdjustClick(); }), QStringList{QStringLiteral("资金调整成功")});
    EXPECT_EQ(w->CashDone, QStringLiteral("6,7"));

    w->reject();
    // Account 6 booked cash and positions and gets "11", 7 booked cash only and gets "10", and 8
    // booked nothing and keeps "00".
    EXPECT_EQ(MarksNow(), QStringLiteral("611,710,800"));
}

// Tells the outcome of the call apart from the outcome of the check: an account that still differs
// is no failure of the call, a missing right is.
TEST_F(TradeCheck, TheClearingCheckSendsTheClearingAccounts)
{
    // Set to "0" beforehand, so that the flag read after the call shows that the service did not
    // mark an account with differences left.
    bo_.exec(QStringLiteral("update tclearaccountstatus set c_clearasset_status = '0' where l_fund_id = 6"));
    auto w = Open(QStringLiteral("6,7"));
    // 6 still differs from the clearing: the service answers it, the call itself succeeds.
    EXPECT_EQ(BoxesDuring([&] { w->btnClearAdjustClick(); }), QStringList{QStringLiteral("核对服务调用成功！")});
    EXPECT_EQ(Flag(6, "c_clearasset_status"), QStringLiteral("0"));
    // Takes a menu right from the operator while the window is open. The same click now has to
    // fail, so the right is looked up at the call and not just when the window opens.
    bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 1 and vc_menu_no = '8103'"));
    const QStringList boxes = BoxesDuring([&] { w->btnClearAdjustClick(); });
    // Stops the test here if the count is wrong, as the next line reads the first entry. Only the
    // start of the text is compared, since the reason follows it.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("核对服务调用失败！"))) << boxes[0].toStdString();
    w->reject();
}

}  // namespace
