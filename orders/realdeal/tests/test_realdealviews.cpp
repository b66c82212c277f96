// The deal view and the entrust view as other windows get them by launch flag, against the
// demo back office: zhangwei's rows, the totals row, the leaf following the trunk, pushed
// deals in place, the group switch and its throttle, and the free calls.
#include "orders/realdeal/entrustviews.h"
#include "orders/realdeal/realdealviews.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <optional>

using namespace orders;

namespace {

// Shared stage for the tests below: each starts with the reference tables refreshed and saved
// layouts dropped, and ends with both stores freed, so no pushed deal or changed column order
// carries over into the next test.
class RealDealViewDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        // The base fixture goes up first here and comes down last in TearDown, so the steps of
        // this class always run inside what it provides.
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcurrency,tstockinfo,tmarketinfo,tfuturesinfo"));
        MetadataManager().Reset();
    }
    void TearDown() override
    {
        // The stores are shared instances outside any view, so destroying a root is not enough to
        // drop their deals; they are freed here by name.
        FreeRealDealStoreInstance();
        FreeEntrustStoreInstance();
        MetadataManager().Reset();
        ViewDesk::TearDown();
    }
    // Loads end through this thread's event loop, so waiting has to pump events; a plain sleep
    // would hold up the very load it waits for. Events are handled in slices of at most 20 ms
    // until done() holds or ms have passed. done() is asked once more at the end, so it must be
    // cheap to repeat and free of side effects.
    template <typename Fn>
    static bool WaitFor(Fn&& done, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    // Reads a field by walking the dataset's own cursor from record 1 to RecordCount, so the
    // cursor is left on the last record and a caller that needs a certain row must set it again.
    // An empty dataset gives an empty list.
    static QStringList Column(TKwDataSet& ds, const char* field)
    {
        QStringList out;
        for (int r = 1; r <= ds.RecordCount(); ++r) {
            ds.SetRecNo(r);
            out << ds.FieldByName(QLatin1String(field)).AsString();
        }
        return out;
    }
    // Counts straight from the store, as a figure to hold against the totals row of a view. flags
    // is a set of one-letter flags: "13" counts the deals of flag 1 and those of flag 3.
    static int DealCount(const QString& flags)
    {
        int n = 0;
        const TRealDealStoreManager* s = RealDealStore();
        for (int i = 0; i < s->Count(); ++i)
            n += flags.contains(s->Deal(i)->c_launch_flag) ? 1 : 0;
        return n;
    }
    // A deal as the matcher pushes it.
    static void PushDeal(int serial, const QString& flag, const QString& interCode, const QString& direction, int amount,
                         double price)
    {
        // The record carries no balance: the tests expect it to be worked out on the receiving
        // side, so 200 at 12 has to arrive in the trunk as 2400. One number serves as deal and
        // entrust serial, which makes every push a deal of an entrust of its own.
        pushes::TPUSH_REALDEAL r;
        r.l_date = CacheBusinessDate();
        r.l_realdeal_serial_no = serial;
        r.l_entrust_serial_no = serial;
        r.vc_inter_code = interCode;
        r.c_entrust_direction = direction;
        r.l_fund_id = 1;
        r.l_asset_id = 11;
        r.l_deal_amount = amount;
        r.en_deal_price = price;
        r.c_launch_flag = flag;
        // The record is packed and unpacked again so that the store gets it as a message body, not
        // as a ready struct.
        TBiz2Packer out;
        out.BeginPack();
        PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(&r, 1), 4);
        out.EndPack();
        // The unpacker is opened on a bare pointer, so the bytes are kept in a named local that
        // lives until the receive call has returned.
        const QByteArray body = out.GetBytes();
        TBiz2Unpacker in;
        in.Open(body.constData(), body.size());
        // The tests look at the views right after this call with no event loop in between, so the
        // store must pass the deal on to them before it returns.
        RealDealStore()->SubscribeReceive(QStringLiteral("1003"), QString(), &in);
    }
};

TEST_F(RealDealViewDesk, TheDealViewGroupsZhangweisDealsUnderTheTotalsRowAndTakesPushes)
{
    // No parent is given, so the test owns the root and the unique_ptr deletes it, trunk and leaf
    // included.
    std::unique_ptr<TfrmRealDealViewRoot> root(ExportRealDealForm(QStringLiteral("13"), nullptr));
    TfrmRealDealViewTrunk* trunk = root->RealDealTrunk();
    TfrmRealDealViewLeaf* leaf = root->RealDealLeaf();
    EXPECT_EQ(root->windowTitle(), QStringLiteral("成交查询"));
    EXPECT_EQ(trunk->LayoutKey(), QStringLiteral("frmRealDealViewTrunk_ExportEnt"));
    EXPECT_EQ(leaf->LayoutKey(), QStringLiteral("frmRealDealViewLeaf_ExportEnt"));
    root->resize(1000, 500);
    root->show();
    ASSERT_TRUE(WaitFor([&] { return trunk->Registered() && !trunk->Loading(); }));
    TKwDataSet& rows = *trunk->cdsMain;
    // The totals row is always one of the records, so more than one means that at least one group
    // was loaded.
    ASSERT_GT(rows.RecordCount(), 1);
    rows.SetRecNo(1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("vc_inter_code")).AsString(), QStringLiteral("------"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("vc_report_code")).AsString(), QStringLiteral("所有成交"));
    // Kept as the base for two later checks: the totals after the pushes must be all + 2, and
    // after the reload all again.
    const int all = int(rows.FieldByName(QStringLiteral("l_realdeal_count")).AsInteger());
    EXPECT_EQ(all, DealCount(QStringLiteral("13"))) << "flags 1 and 3, not 4 nor D";
    // the summary row: every deal, the account and unit columns shown
    EXPECT_TRUE(leaf->Request().ShowAll());
    EXPECT_EQ(leaf->cdsMain->RecordCount(), all);
    EXPECT_FALSE(leaf->grdMain->isColumnHidden(leaf->ColumnOf(QStringLiteral("vc_report_code"))));
    // 600000SS sold from flags 1 and 3: one row
    ASSERT_TRUE(rows.Locate(QStringLiteral("vc_layout_identify"), QStringLiteral("600000SS2")));
    // A group's key is the security code followed by the direction, here 600000SS and 2. Locating
    // it moved the trunk's cursor, and the leaf has followed by the next checks. Amount and count
    // are read before the pushes, as the base they are measured against.
    const double amount = rows.FieldByName(QStringLiteral("en_deal_amount")).AsFloat();
    const int count = int(rows.FieldByName(QStringLiteral("l_realdeal_count")).AsInteger());
    EXPECT_GE(count, 2);
    // a group row: its deals only, the security columns hidden
    EXPECT_FALSE(leaf->Request().ShowAll());
    EXPECT_EQ(leaf->cdsMain->RecordCount(), count);
    EXPECT_TRUE(leaf->grdMain->isColumnHidden(leaf->ColumnOf(QStringLiteral("vc_report_code"))));

    // pushes: an existing group grows by the deal's balance, a new group comes at the end,
    // another launch flag changes nothing
    PushDeal(90001, QStringLiteral("3"), QStringLiteral("600000SS"), QStringLiteral("2"), 100, 8);
    // The loaded rows have no 000001SZ2 group, so this deal must open one; its balance is 200 * 12
    // = 2400.
    PushDeal(90002, QStringLiteral("1"), QStringLiteral("000001SZ"), QStringLiteral("2"), 200, 12);
    // Same code and direction as the first push, but flag 4 is not in "13", so neither the group,
    // the leaf nor the totals may count it.
    PushDeal(90003, QStringLiteral("4"), QStringLiteral("600000SS"), QStringLiteral("2"), 100, 8);
    // The trunk still stands on 600000SS2. Two pushes carried that key, and the leaf takes 90001
    // and leaves out 90003, hence one more row and not two.
    EXPECT_EQ(leaf->cdsMain->RecordCount(), count + 1) << "the leaf of 600000SS2 took its deal";
    ASSERT_GT(leaf->cdsMain->RecordCount(), 0);
    leaf->cdsMain->SetRecNo(1);
    EXPECT_EQ(leaf->cdsMain->FieldByName(QStringLiteral("l_realdeal_serial_no")).AsInteger(), 90001) << "on top";
    // The row is looked up again by its key before it is read, so the check does not lean on where
    // the pushes left the cursor.
    ASSERT_TRUE(rows.Locate(QStringLiteral("vc_layout_identify"), QStringLiteral("600000SS2")));
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("en_deal_amount")).AsFloat(), amount + 100);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_realdeal_count")).AsInteger(), count + 1);
    rows.SetRecNo(rows.RecordCount());
    EXPECT_EQ(rows.FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("000001SZ2"));
    EXPECT_NEAR(rows.FieldByName(QStringLiteral("en_deal_blance")).AsFloat(), 2400, 1e-6);
    // 90001 and 90002 count, 90003 does not.
    rows.SetRecNo(1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_realdeal_count")).AsInteger(), all + 2);

    // "委托序号": within the second after the load nothing happens; after it the trunk is by entrust
    qint64 now = 1000000;
    // With its own clock the trunk can be stepped past the throttle without a real wait: the
    // choice made at 1000000 is dropped and the grouping stays by code, the same choice 1500 later
    // goes through.
    trunk->SetClock([&now] { return now; });
    trunk->ChooseGroupType(kRealDealGroupEntrust);
    EXPECT_EQ(trunk->GroupType(), kRealDealGroupInterCode);
    now += 1500;
    trunk->ChooseGroupType(kRealDealGroupEntrust);
    EXPECT_EQ(trunk->GroupType(), kRealDealGroupEntrust);
    // An accepted switch starts a new load, so the rows may not be read until it has ended. The
    // dataset object stays the same, which keeps the reference rows valid.
    ASSERT_TRUE(WaitFor([&] { return !trunk->Loading(); }));
    rows.SetRecNo(1);
    // Grouped by entrust, the totals caption stands in the entrust column; grouped by code it
    // stood in vc_report_code.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_entrust_serial_no")).AsString(), QStringLiteral("所有成交"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_realdeal_count")).AsInteger(), all)
        << "the reload took the pushes off and the server had none of them";
    QHeaderView* header = trunk->grdMain->horizontalHeader();
    // logicalIndex(0) is the model column displayed leftmost, so this checks that the entrust
    // column was moved to the front, not just that it is shown.
    EXPECT_EQ(header->logicalIndex(0), trunk->ColumnOf(QStringLiteral("l_entrust_serial_no")));
}

// A pushed deal whose balance is not its amount times its price (a repo at its face value, a
// contract with its multiplier) adds its own balance to its group, new or grown, and to the
// totals row, and the group's price is worked back from that balance.
TEST_F(RealDealViewDesk, APushedDealAddsItsOwnBalanceToItsGroupAndTheTotals)
{
    // balance is what one deal must add to its group; multiplier is used just for working the
    // price back from the balance.
    struct Case {
        const char *name, *code, *direction;
        int amount;
        double price, balance, multiplier;  // one deal's balance
    };
    // In both cases amount times price gives a wrong balance: the repo would come to 1000 * 2.10 =
    // 2100 instead of 100000, and the contract to 7825.2 instead of 2 * 3912.6 * 300 = 2347560.
    const Case cases[] = {
        {"a repo at its face value", "204007SS", "5", 1000, 2.10, 100000, 1},
        {"a contract with its multiplier", "IF2701ZJ", "V", 2, 3912.6, 2 * 3912.6 * 300, 300},
    };
    std::unique_ptr<TfrmRealDealViewRoot> root(ExportRealDealForm(QStringLiteral("13"), nullptr));
    TfrmRealDealViewTrunk* trunk = root->RealDealTrunk();
    root->resize(1000, 500);
    root->show();
    ASSERT_TRUE(WaitFor([&] { return trunk->Registered() && !trunk->Loading(); }));
    TKwDataSet& rows = *trunk->cdsMain;
    // Raised before every push, so the four deals are numbered 91001 to 91004 and none repeats
    // another.
    int serial = 91000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromLatin1(c.code) + QString::fromLatin1(c.direction);
        // What the load brought of it, if anything.
        double balance = 0, amount = 0;
        // If the group is not there yet, both bases stay 0 and the sums below hold unchanged for a
        // group that the first push creates.
        if (rows.Locate(QStringLiteral("vc_layout_identify"), key)) {
            balance = rows.FieldByName(QStringLiteral("en_deal_blance")).AsFloat();
            amount = rows.FieldByName(QStringLiteral("en_deal_amount")).AsFloat();
        }
        rows.SetRecNo(1);
        // Read anew for each case, because the totals already hold the pushes of the case before.
        const double total = rows.FieldByName(QStringLiteral("en_deal_blance")).AsFloat();
        // Two rounds, so that a group absent from the load is created by the first push and grown
        // by the second.
        for (int n = 1; n <= 2; ++n) {
            PushDeal(++serial, QStringLiteral("1"), QString::fromLatin1(c.code), QString::fromLatin1(c.direction), c.amount,
                     c.price);
            ASSERT_TRUE(rows.Locate(QStringLiteral("vc_layout_identify"), key)) << n;
            EXPECT_NEAR(rows.FieldByName(QStringLiteral("en_deal_blance")).AsFloat(), balance + n * c.balance, 1e-6) << n;
            // Price is balance over multiplier times amount. With nothing loaded before, the
            // repo's group shows 100000 / (1 * 1000) = 100 and not the dealt 2.10, while the
            // contract's shows 2347560 / (300 * 2) = 3912.6, its dealt price.
            EXPECT_NEAR(rows.FieldByName(QStringLiteral("en_deal_price")).AsFloat(),
                        (balance + n * c.balance) / (c.multiplier * (amount + n * c.amount)), 1e-6)
                << n;
            rows.SetRecNo(1);
            EXPECT_NEAR(rows.FieldByName(QStringLiteral("en_deal_blance")).AsFloat(), total + n * c.balance, 1e-6) << n;
        }
    }
}

// The compact futures desk's trunk stands on the totals row after its load and leaves the
// leaf's columns alone when a group row is chosen; the full trunk hides the security columns.
TEST_F(RealDealViewDesk, TheLiteTrunkNeverHidesLeafColumns)
{
    // The roots are built directly here and not by an export call, so the test creates the store
    // instance itself.
    InitRealDealStoreInstance();
    for (const bool lite : {false, true}) {
        SCOPED_TRACE(lite ? "lite" : "full");
        auto root = std::make_unique<TfrmRealDealViewRoot>(nullptr, lite);
        // Grouping and flags are set before the root is shown, so that the load waited for below
        // already runs with them.
        root->SetGroupType(kRealDealGroupInterCode);
        root->SetLaunchFlags(QStringLiteral("13"));
        TfrmRealDealViewTrunk* trunk = root->RealDealTrunk();
        // The lite trunk is a subclass of the full one and is reached through the same pointer
        // type; the cast tells which of them the root has built.
        EXPECT_EQ(qobject_cast<TfrmFutureRealDealViewTrunkLite*>(trunk) != nullptr, lite);
        EXPECT_EQ(trunk->LayoutKey(),
                  lite ? QStringLiteral("frmFutureRealDealViewTrunkLite") : QStringLiteral("frmRealDealViewTrunk"));
        TfrmRealDealViewLeaf* leaf = root->RealDealLeaf();
        root->resize(1000, 500);
        root->show();
        ASSERT_TRUE(WaitFor([&] { return trunk->Registered() && !trunk->Loading(); }));
        TKwDataSet& rows = *trunk->cdsMain;
        // No SetRecNo comes before this read on purpose: it checks where the load itself left the
        // cursor.
        EXPECT_EQ(rows.FieldByName(QStringLiteral("vc_inter_code")).AsString(), QStringLiteral("------"));
        ASSERT_TRUE(rows.Locate(QStringLiteral("vc_layout_identify"), QStringLiteral("600000SS2")));
        EXPECT_FALSE(leaf->Request().ShowAll());
        // Starts from a leaf with no column hidden, so that whatever is hidden next is the work of
        // ApplyGrouping alone.
        leaf->HideColumns({}, -1);
        // With true as first argument the full trunk hides vc_report_code and the lite one leaves
        // it; with false, below, both must show it.
        trunk->ApplyGrouping(true, true);
        EXPECT_EQ(leaf->grdMain->isColumnHidden(leaf->ColumnOf(QStringLiteral("vc_report_code"))), !lite);
        trunk->ApplyGrouping(false, true);
        EXPECT_FALSE(leaf->grdMain->isColumnHidden(leaf->ColumnOf(QStringLiteral("vc_report_code"))));
    }
}

TEST_F(RealDealViewDesk, AViewOfOneFlagAndTheFreeCallsTellTheirForms)
{
    std::unique_ptr<TfrmRealDealViewRoot> root(ExportRealDealForm(QStringLiteral("A"), nullptr));
    root->show();
    TfrmRealDealViewTrunk* trunk = root->RealDealTrunk();
    ASSERT_TRUE(WaitFor([&] { return trunk->GetCursorMode() > 0; }));
    // An empty result gets no totals row either, so the count is 0 and not 1.
    EXPECT_EQ(trunk->cdsMain->RecordCount(), 0) << "zhangwei has no deals of flag A";
    // a second view while the first loads: its refused load ends at once
    std::unique_ptr<TfrmRealDealViewRoot> other(CreateRealDealViewForMultiEntrust(nullptr));
    EXPECT_EQ(other->RealDealTrunk()->Request().LaunchFlags, QStringLiteral("3"));
    EXPECT_EQ(other->RealDealTrunk()->LayoutKey(), QStringLiteral("frmRealDealViewTrunk_MultiEnt"));
    // The clock is moved on by 1500 so that the refresh is not held back by the throttle and
    // really puts the store to work.
    qint64 now = 1000000;
    trunk->SetClock([&now] { return now; });
    now += 1500;
    trunk->RefreshView();
    // The next steps prove something only while the shared store is still busy with the first
    // view's load, so this is asserted and not merely expected.
    ASSERT_TRUE(RealDealStore()->Busy());
    other->show();
    // Loading must not stay set after the refusal, because no answer will come for this view to
    // clear it.
    EXPECT_FALSE(other->RealDealTrunk()->Loading());
    // The running load is let out before any root is freed.
    ASSERT_TRUE(WaitFor([&] { return !RealDealStore()->Busy(); }));

    // each free call frees only its own kind of root
    QPointer<TfrmRealDealViewRoot> deal(other.release());
    // A QPointer turns null when its object is deleted, which makes each free visible. other gave
    // up its ownership just above, so from here on the free calls decide when that root dies.
    QPointer<TfrmEntrustViewRoot> entrust(CreateEntrustViewForMultiEntrust(nullptr));
    // A root of the other kind and a null pointer must both be ignored.
    FreeEntrustForm(deal.data());
    FreeEntrustForm(nullptr);
    EXPECT_TRUE(deal);
    FreeRealDealForm(entrust.data());
    EXPECT_TRUE(entrust);
    FreeRealDealForm(deal.data());
    FreeEntrustForm(entrust.data());
    // Checked with no event loop in between, so the free calls must delete at once and not leave
    // it to a later event.
    EXPECT_FALSE(deal);
    EXPECT_FALSE(entrust);
}

TEST_F(RealDealViewDesk, TheEntrustExportShowsItsLeafAloneAndLoadsOnFirstShow)
{
    std::unique_ptr<TfrmEntrustViewRoot> root(ExportEntrustForm(QStringLiteral("1"), nullptr));
    EXPECT_EQ(root->windowTitle(), QStringLiteral("委托查询_Root"));
    EXPECT_EQ(root->ViewMode(), 5);
    EXPECT_EQ(root->LayoutSection(), QStringLiteral("ExportLayoutName_ExportEnt"));
    EXPECT_EQ(root->EntrustTrunk()->Request().GroupKind, 1);
    root->show();
    EXPECT_TRUE(root->pnlTrunk->isHidden());
    TfrmEntrustViewLeaf* leaf = root->EntrustLeaf();
    ASSERT_TRUE(WaitFor([&] { return leaf->cdsMain->RecordCount() > 0; })) << "loaded though its trunk is hidden";
    // The expected figures come straight from the back office's table with the same operator, flag
    // and date, so they do not depend on the code that fills the leaf.
    const int flagOne = bo_.office()
                            .database()
                            .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and "
                                                   "c_launch_flag = '1' and l_date = %1")
                                        .arg(CacheBusinessDate()))
                            .toInt();
    // The leaf loads a page at a time: 350 matching entrusts would show 200 rows, 40 would show
    // 40.
    EXPECT_EQ(leaf->cdsMain->RecordCount(), std::min(flagOne, 200)) << "flag 1 only, a page of 200";
    // front() needs a row, which the wait above has already asserted.
    const QString first = Column(*leaf->cdsMain, "l_entrust_serial_no").front();
    EXPECT_EQ(first, bo_.office()
                         .database()
                         .scalar(QStringLiteral("select max(l_entrust_serial_no) from tentrusts where l_operator_no = 2 and "
                                                "c_launch_flag = '1' and l_date = %1")
                                     .arg(CacheBusinessDate()))
                         .toString())
        << "the newest first";
    // This second view is handed root as its parent, so the test keeps no pointer to it.
    EXPECT_EQ(CreateEntrustViewForMultiEntrust(root.get())->LayoutSection(), QStringLiteral("ExportLayoutName_MutilEnt"));
}

}  // namespace
