// The futures entrust views over the module's entrust store, as lina: the trunk's groups under
// the all-entrusts row, the leaf's status boxes, the withdraw and modify refusals and the
// modify window's numbers.

#include "futures/preentrust/frmfutureentrustmodify.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/queries/futurequeryviewslite.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/store/datastorepublic.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/views/tests/viewdesk.h"
#include "framework/ui/controls/ehlibkw.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QToolTip>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace futures;
using testing_support::RefuseBoxesDuring;

// A code without a name comes back unchanged, as "z" does. For the ratio text the second argument
// is the amount dealt, and 0 there gives 0% whatever the ratio says: 1 with nothing dealt is not
// 100%.
TEST(FutureEntrustTexts, ModifyNamesAndTheDealRatio)
{
    const struct {
        const char* code;
        const char* name;
    } names[] = {{"1", "新建"},     {"2", "正改"},  {"3", "已改"}, {"8", "修改新建"},
                 {"c", "新单废单"}, {"-1", "混合"}, {"z", "z"}};
    for (const auto& n : names)
        EXPECT_EQ(GetEntrustModifyStatusName(QLatin1String(n.code)), QString::fromUtf8(n.name)) << n.code;
    EXPECT_EQ(DealRatioText(0.8, 8), QStringLiteral("80%"));
    EXPECT_EQ(DealRatioText(0.505, 5), QStringLiteral("51%")) << "half away from zero";
    EXPECT_EQ(DealRatioText(1, 0), QStringLiteral("0%")) << "nothing dealt";
}

// Tests insert their entrusts first, open a view afterwards and then look at it through leaf_. The
// views fill in the background, so a test waits for the serial numbers it needs before it selects
// or compares rows.
class EntrustViews : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        // These tables are loaded as they stand now. A test that changes one of them later has to
        // refresh it again before the client sees the change.
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tentruststockholder,tdictionary,tpriceinterval,toperator"));
    }
    void TearDown() override
    {
        // The store is freed after each test, so the next one loads its own entrusts. The views
        // are locals of the test bodies and are gone by now.
        orders::FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
    // One of lina's futures entrusts of today.
    void Entrust(int Serial, int Batch, const char* Status, const char* Flag, const char* Modify = "1", int Amount = 10,
                 int Dealt = 0)
    {
        // The order of the arg() calls matters, because each fills the lowest marker left: Serial
        // and Batch take %1 and %2, the call with two texts takes %3 and %4 together, then amount,
        // dealt and modify status take %5 to %7. The date is today's local date, so the views of
        // today list the row.
        bo_.exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                                "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                                "vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                                "l_deal_amount, c_entrust_status, c_launch_flag, c_invest_type, c_modify_status) values "
                                "(%1, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 93000, %2, 3, 3, 31, 311, "
                                "'IF2701ZJ', '7', 'IF2701', 'V', '0', 3900, %5, %6, '%3', '%4', 'a', '%7')")
                     .arg(Serial)
                     .arg(Batch)
                     .arg(QLatin1String(Status), QLatin1String(Flag))
                     .arg(Amount)
                     .arg(Dealt)
                     .arg(QLatin1String(Modify)));
    }
    // The view of the flags; EveryStatus unticks "未成" (ticked at first), so all are listed.
    std::unique_ptr<TfrmFutureEntrustViewRoot> Open(const QString& Flags, bool EveryStatus = true)
    {
        // The caller gets the view and owns it; leaf_ only points into it and is valid as long as
        // the returned pointer lives.
        std::unique_ptr<TfrmFutureEntrustViewRoot> root(CreateFutEntrustView(nullptr, Flags));
        root->show();
        leaf_ = root->FutureLeaf();
        // This waits for the trunk's first rows only. The leaf may still be filling, so tests add
        // a wait on Serials() for their own entrusts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return root->EntrustTrunk()->cdsMain->RecordCount() > 0; }, 30000));
        // click() is used because it emits clicked() as a user's click does, which setChecked()
        // would not.
        if (EveryStatus && leaf_->chkUnComple->isChecked())
            leaf_->chkUnComple->click();
        return root;
    }
    // The leaf's rows of these entrust numbers selected.
    void Select(std::initializer_list<int> Serials)
    {
        // The old selection is cleared once, then each match is added to it, so several numbers
        // end up selected together. A number that is not listed is passed over silently; callers
        // first wait until their rows are there.
        leaf_->grdMain->clearSelection();
        TKwDataSet& rows = *leaf_->cdsMain;
        for (int s : Serials)
            for (int r = 0; r < rows.RecordCount(); ++r)
                if (rows.ValueAt(r, rows.FieldByName(QStringLiteral("l_entrust_serial_no")).Index()).toInt() == s)
                    leaf_->grdMain->selectionModel()->select(leaf_->grdMain->model()->index(r, 0),
                                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The numbers come in the order of the rows, so an index in this list is also a row of the
    // grid, and the position of two numbers shows which is listed higher.
    QStringList Serials() const
    {
        QStringList out;
        TKwDataSet& rows = *leaf_->cdsMain;
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << rows.TextAt(r, rows.FieldByName(QStringLiteral("l_entrust_serial_no")).Index());
        return out;
    }
    // Set by Open(), or by the test itself where it creates the compact view.
    TfrmFutureEntrustViewLeaf* leaf_ = nullptr;
};

// Two entrusts share batch 9100, one is fully dealt, one carries a flag outside "KF" and one is
// refused. Together they cover grouping, the flag filter and the status boxes in one view.
TEST_F(EntrustViews, TheTrunkCountsABatchUnderTheAllEntrustsRowAndTheLeafListsTheFlagsNewestFirst)
{
    Entrust(91001, 9100, "4", "K");
    Entrust(91002, 9100, "4", "K");
    Entrust(91003, 9101, "7", "F", "1", 10, 10);
    Entrust(91004, 9102, "4", "G");  // another desk's
    Entrust(91005, 9103, "5", "F");
    // The cause is written separately because Entrust() has no column for it.
    bo_.exec(QStringLiteral("update tentrusts set vc_revoke_cause = '可用保证金不足' where l_entrust_serial_no = 91005"));
    // The second argument leaves the box for open entrusts ticked, as the view shows it at first,
    // since this test is about that state too.
    auto root = Open(QStringLiteral("KF"), false);
    TKwDataSet& trunk = *root->EntrustTrunk()->cdsMain;
    trunk.First();
    EXPECT_EQ(trunk.FieldByName(QStringLiteral("vc_inter_code")).AsString(), QStringLiteral("------"));
    EXPECT_EQ(trunk.FieldByName(QStringLiteral("l_batch_serial_no")).AsString(), QStringLiteral("所有委托"));
    ASSERT_TRUE(trunk.Locate(QStringLiteral("l_batch_serial_no"), QStringLiteral("9100")));
    EXPECT_EQ(trunk.FieldByName(QStringLiteral("l_entrust_count")).AsInteger(), 2) << "a batch of two";
    EXPECT_FALSE(trunk.Locate(QStringLiteral("l_batch_serial_no"), QStringLiteral("9102"))) << "flag G is not ours";
    // Located anew after the failed search above, so that the ratio is read from the intended
    // batch: 10 of 10 dealt gives 1.0.
    ASSERT_TRUE(trunk.Locate(QStringLiteral("l_batch_serial_no"), QStringLiteral("9101")));
    EXPECT_DOUBLE_EQ(trunk.FieldByName(QStringLiteral("en_totaldeal_ratio")).AsFloat(), 1.0);

    // the leaf: every entrust of the flags (view mode 5), newest first; 未成, checked until the
    // operator says otherwise, alone the open ones
    EXPECT_TRUE(leaf_->chkUnComple->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("91002")); }, 10000));
    const QStringList open = Serials();
    // The later serial number has to stand higher in the list. Both belong to one batch, so the
    // order is seen to hold inside a batch as well.
    EXPECT_TRUE(open.indexOf(QStringLiteral("91002")) < open.indexOf(QStringLiteral("91001")));
    EXPECT_FALSE(open.contains(QStringLiteral("91003"))) << "dealt: only with 已成";
    EXPECT_FALSE(open.contains(QStringLiteral("91004")));
    // Ticking a second box adds its statuses to those already shown; the open entrusts stay
    // listed.
    leaf_->chkfinish->click();
    EXPECT_TRUE(Serials().contains(QStringLiteral("91003")));
    // A field's index in the data set is also its column in the grid's model, which this test uses
    // for both the title and the cell.
    const int model = leaf_->cdsMain->FieldByName(QStringLiteral("en_totaldeal_ratio")).Index();
    EXPECT_EQ(leaf_->grdMain->model()->headerData(model, Qt::Horizontal).toString(), QStringLiteral("成交%"));
    const int row = int(Serials().indexOf(QStringLiteral("91003")));
    EXPECT_EQ(leaf_->grdMain->model()->index(row, model).data().toString(), QStringLiteral("100%"));

    // a click on the refused row shows its cause in the glass hint, for a minute
    leaf_->chkWaste->click();
    // The row is looked up only after the click on the box, because that click brings the refused
    // entrust into the list and can move the others.
    const int waste = int(Serials().indexOf(QStringLiteral("91005")));
    ASSERT_GE(waste, 0);
    // A real mouse click at the middle of the row's first cell, sent to the viewport, since that
    // is where a table view receives its mouse events.
    QTest::mouseClick(leaf_->grdMain->viewport(), Qt::LeftButton, {},
                      leaf_->grdMain->visualRect(leaf_->grdMain->model()->index(waste, 0)).center());
    auto* hint = leaf_->grdMain->findChild<orders::TGlassHintWindow*>();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Lines(), QStringList{QStringLiteral("可用保证金不足")});
    // The test checks that the timer runs and for how long, and does not wait the minute out.
    EXPECT_TRUE(leaf_->tmrHintControl->isActive());
    EXPECT_EQ(leaf_->tmrHintControl->interval(), 60000);
}

// "成交均价" as drawn: blank on an entrust and a batch with nothing dealt, the average of the
// deals where there are some (IF's deal balance carries its 300 multiple).
TEST_F(EntrustViews, TheAverageDealPriceShowsOnlyWhereSomethingWasDealt)
{
    Entrust(97001, 9700, "4", "K");
    Entrust(97002, 9701, "7", "K", "1", 10, 10);
    // The balance is price times lots times multiple, so the average is 11737500 / (10 * 300) =
    // 3912.5.
    bo_.exec(QStringLiteral("update tentrusts set en_deal_balance = 11737500 where l_entrust_serial_no = 97002"));
    auto root = Open(QStringLiteral("K"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Serials().contains(QStringLiteral("97001")) && Serials().contains(QStringLiteral("97002")); }, 10000));
    // The column is found by its title in each grid, so the test does not depend on the column
    // order.
    const int leafColumn = testing_support::ColumnTitled(leaf_->grdMain, QStringLiteral("成交均价"));
    ASSERT_GE(leafColumn, 0);
    TKwDataSet& trunk = *root->EntrustTrunk()->cdsMain;
    QTableView* trunkGrid = root->EntrustTrunk()->grdMain;
    const int trunkColumn = testing_support::ColumnTitled(trunkGrid, QStringLiteral("成交均价"));
    ASSERT_GE(trunkColumn, 0);
    // Leaf and trunk draw the same average differently: three decimals without a thousands
    // separator in the leaf, four decimals with one in the trunk. With nothing dealt both stay
    // blank and do not show 0.
    const struct {
        const char* serial;
        const char* batch;
        const char* leaf;
        const char* trunk;
    } cases[] = {{"97001", "9700", "", ""}, {"97002", "9701", "3912.500", "3,912.5000"}};
    for (const auto& c : cases) {
        const int row = int(Serials().indexOf(QLatin1String(c.serial)));
        ASSERT_GE(row, 0) << c.serial;
        EXPECT_EQ(testing_support::DrawnIn(leaf_->grdMain, leaf_->grdMain->model()->index(row, leafColumn)).text,
                  QString::fromUtf8(c.leaf))
            << c.serial;
        // The rows are searched with TextAt, which does not move the trunk's current row as Locate
        // would. If the batch is missing, -1 stays and the ASSERT stops before a cell is read.
        int group = -1;
        for (int r = 0; r < trunk.RecordCount(); ++r)
            if (trunk.TextAt(r, trunk.FieldByName(QStringLiteral("l_batch_serial_no")).Index()) == QLatin1String(c.batch))
                group = r;
        ASSERT_GE(group, 0) << c.batch;
        EXPECT_EQ(testing_support::DrawnIn(trunkGrid, trunkGrid->model()->index(group, trunkColumn)).text,
                  QString::fromUtf8(c.trunk))
            << c.batch;
    }
}

// A push of the given fields, each a text as the push records read them, into the store.
void Deliver(const char* Type, const std::vector<std::pair<const char*, QString>>& Fields)
{
    // The layout is declared in a first pass and the values are set in a second, by field name.
    // The packed bytes are then opened by an unpacker, so the store reads the message in the form
    // a push has.
    TBiz2Packer p;
    p.BeginPack();
    for (const auto& f : Fields)
        p.AddStrField(f.first, 64);
    for (const auto& f : Fields)
        p.FindField(f.first)->SetValue(f.second);
    p.EndPack();
    // Kept in a named variable so that the bytes outlive the unpacker's use of them below.
    const QByteArray body = p.GetBytes();
    TBiz2Unpacker u;
    u.Open(body.constData(), int(body.size()));
    // The call goes straight to the store. The views take the change over in their own time, which
    // is why tests wait for a result after delivering.
    orders::EntrustStore()->SubscribeMsgReceive(QString::fromLatin1(Type), &u);
}

// "汇总维度": by contract and direction the groups join the two batches, the batch column goes
// and the all-entrusts row carries its caption under the code; not within a second of a load.
TEST_F(EntrustViews, TheTrunkRegroupsByContractAndDirectionFromItsMenu)
{
    // Two batches with the same contract and direction: by batch they are two groups, by contract
    // and direction one.
    Entrust(99001, 9900, "4", "K");
    Entrust(99002, 9901, "4", "K");
    auto root = Open(QStringLiteral("K"));
    // The cast relies on Open() having created the full view, whose trunk is of this type.
    auto* trunk = static_cast<TfrmFutureEntrustViewTrunk*>(root->EntrustTrunk());
    qint64 now = 0;
    // With a clock of its own the test can step over the pause of a second without waiting. The
    // clock stands at 0 for the first attempt and at 1500 for the second.
    trunk->SetClock([&now] { return now; });
    TKwDataSet& rows = *trunk->cdsMain;
    trunk->actGroupType_ICED->trigger();
    // The kind stays 1, grouping by batch, so the refused trigger changed nothing.
    EXPECT_EQ(trunk->Request().GroupKind, 1) << "within a second of the load";
    now += 1500;
    trunk->actGroupType_ICED->trigger();
    EXPECT_EQ(trunk->Request().GroupKind, 0);
    // The row alone is not enough to wait for: the load has to be over as well, or the counts
    // below could be read half-way.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !trunk->Loading() && rows.Locate(QStringLiteral("vc_report_code"), QStringLiteral("所有委托")); },
        10000));
    // A group counts its live entrusts: the demo's waste of hers in it does not.
    const int sameGroup = bo_.exec(QStringLiteral(
        "update tentrusts set l_operator_no = l_operator_no where l_operator_no = 3 and c_launch_flag = 'K' and "
        "vc_inter_code = 'IF2701ZJ' and c_entrust_direction = 'V' and c_entrust_status not in ('5', '9') and "
        "l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)"));
    // The group's key is made of market, contract and direction: 7, IF2701ZJ and V.
    ASSERT_TRUE(rows.Locate(QStringLiteral("vc_layout_identify"), QStringLiteral("7IF2701ZJV")));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_entrust_count")).AsInteger(), sameGroup);
    EXPECT_TRUE(trunk->grdMain->isColumnHidden(trunk->ColumnOf(QStringLiteral("l_batch_serial_no"))));
    // and back by batch
    now += 1500;
    // The clock was moved on another 1500 before this, since the regrouping was itself a load that
    // starts the pause again.
    trunk->actGroupType_Combi->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !trunk->Loading() && rows.Locate(QStringLiteral("l_batch_serial_no"), QStringLiteral("9901")); },
        10000));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_entrust_count")).AsInteger(), 1);
    EXPECT_FALSE(trunk->grdMain->isColumnHidden(trunk->ColumnOf(QStringLiteral("l_batch_serial_no"))));
}

// The status column: the icon on the selection's colour in the current row; resting the mouse
// on a status or a cause shows its text without moving the current row; the scroll bar only
// when the rows and 40 pixels do not fit.
TEST_F(EntrustViews, TheStatusCellsHintsAndScrollBarFollowTheRows)
{
    Entrust(98001, 9800, "4", "K");
    Entrust(98002, 9801, "5", "K");
    bo_.exec(QStringLiteral("update tentrusts set vc_revoke_cause = '可用保证金不足' where l_entrust_serial_no = 98002"));
    auto root = Open(QStringLiteral("K"));
    // A fixed size makes the geometry predictable for the pixel test and for the scroll bar check
    // at the end.
    root->resize(1000, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("98002")); }, 10000));
    QTableView* grid = leaf_->grdMain;
    QAbstractItemModel* m = grid->model();
    const int status = leaf_->ColumnOf(QStringLiteral("c_entrust_status"));
    const int cause = leaf_->ColumnOf(QStringLiteral("vc_revoke_cause"));
    ASSERT_GE(status, 0);
    // The visual index is the place on screen, which can differ from the column's index in the
    // model.
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(status), 1) << "beside the entrust number";
    EXPECT_FALSE(testing_support::SectionTextCut(grid->horizontalHeader(), status)) << "its title \"委\" whole";
    const int wasted = int(Serials().indexOf(QStringLiteral("98002")));
    const int open = int(Serials().indexOf(QStringLiteral("98001")));
    // With the selection cleared first, the highlight can only come from the row made current in
    // the next line. The events are processed before the picture is taken, so that it is painted.
    grid->clearSelection();
    grid->setCurrentIndex(m->index(open, 0));
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    // Samples one pixel inside the cell's top left corner, where the background shows and not the
    // icon.
    const auto fill = [&](int row) {
        return QColor(shot.pixel(grid->visualRect(m->index(row, status)).topLeft() + QPoint(1, 1)));
    };
    EXPECT_EQ(fill(open), QColor(252, 233, 160));
    EXPECT_NE(fill(wasted), QColor(252, 233, 160));
    EXPECT_TRUE(m->index(wasted, status).data().toString().isEmpty()) << "an icon, no text";

    // Noted before the mouse moves, to be compared after both hints.
    const int current = leaf_->cdsMain->RecNo();
    // Sends the viewport a move without any button, at the middle of the cell. The real pointer is
    // not moved, so the test does not depend on where it stands.
    const auto rest = [&](int row, int column) {
        QMouseEvent move(QEvent::MouseMove, QPointF(grid->visualRect(m->index(row, column)).center()), QPointF(),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    };
    rest(wasted, status);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("废单"); }, 5000))
        << QToolTip::text().toStdString();
    rest(wasted, cause);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("可用保证金不足"); }, 5000))
        << QToolTip::text().toStdString();
    EXPECT_EQ(leaf_->cdsMain->RecNo(), current) << "hovering keeps the current row";

    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "the rows fit";
    // The height the rows and the header need together. Adding 20 pixels to it lets the rows fit
    // but not the 40 spare pixels asked for, so the scroll bar has to be allowed.
    const int rowsHigh = leaf_->cdsMain->RecordCount() * grid->verticalHeader()->defaultSectionSize() +
                         grid->horizontalHeader()->height();
    // The window's height less the grid's is what surrounds the grid. Adding the wanted grid
    // height to that gives the window height that leaves the grid just so high.
    root->resize(1000, root->height() - grid->height() + rowsHigh + 20);
    QApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << "not with the 40 pixels";
}

// Batch 9300 receives the deals, 9301 with its two entrusts the waste and 9302 the withdraw, so
// each push can be judged on a group of its own.
TEST_F(EntrustViews, TheTrunkFollowsPushedDealsAndWastesButNotAWithdrawSuccess)
{
    Entrust(93001, 9300, "4", "K");
    Entrust(93002, 9301, "4", "K");
    Entrust(93003, 9301, "4", "K");
    Entrust(93004, 9302, "4", "K");
    auto root = Open(QStringLiteral("K"));
    TKwDataSet& trunk = *root->EntrustTrunk()->cdsMain;
    // A missing batch gives -1, which neither a count nor an amount can equal, so a wait on it
    // goes on. Locate moves the trunk's current row; nothing here depends on that row.
    const auto group = [&](const char* batch, const char* field) {
        return trunk.Locate(QStringLiteral("l_batch_serial_no"), QLatin1String(batch))
                   ? trunk.FieldByName(QLatin1String(field)).AsFloat()
                   : -1.0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return group("9301", "l_entrust_count") == 2; }, 10000));
    // deals of 3, then 5 more, of 10
    for (const auto& [total, serial] : {std::pair{3, 1}, std::pair{8, 2}})
        Deliver("1021", {{"l_entrust_serial_no", QStringLiteral("93001")},
                         {"l_total_deal_amount", QString::number(total)},
                         {"en_total_deal_balance", QString::number(total * 3900 * 300)},
                         {"c_entrust_status", QStringLiteral("6")},
                         {"l_deal_amount", QString::number(total == 3 ? 3 : 5)},
                         {"en_deal_price", QStringLiteral("3900")},
                         {"l_realdeal_serial_no", QString::number(930000 + serial)},
                         {"vc_inter_code", QStringLiteral("IF2701ZJ")}});
    // The pushes carry running totals, 3 and then 8. The group has to take over the latest one and
    // not add them up, which would give 11.
    EXPECT_TRUE(QTest::qWaitFor([&] { return group("9300", "en_busin_amount") == 8; }, 10000))
        << group("9300", "en_busin_amount");
    // 8 of the 10 lots are dealt.
    EXPECT_DOUBLE_EQ(group("9300", "en_totaldeal_ratio"), 0.8);
    Deliver("1022", {{"l_entrust_serial_no", QStringLiteral("93002")},
                     {"c_entrust_status", QStringLiteral("5")},
                     {"c_launch_flag", QStringLiteral("K")},
                     {"l_operator_no", QStringLiteral("3")},
                     {"vc_revoke_cause", QStringLiteral("可用保证金不足")},
                     {"vc_inter_code", QStringLiteral("IF2701ZJ")}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return group("9301", "l_entrust_count") == 1; }, 10000)) << "a waste lowers its group";
    // the leaf's rows changed in place
    const auto leaf = [&](const char* serial, const char* field) {
        // The row is found by its number at each call, as pushes may change the list. A missing
        // entrust gives "(none)", which no field holds.
        TKwDataSet& rows = *leaf_->cdsMain;
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (rows.TextAt(r, rows.FieldByName(QStringLiteral("l_entrust_serial_no")).Index()) == QLatin1String(serial))
                return rows.TextAt(r, rows.FieldByName(QLatin1String(field)).Index());
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(leaf("93001", "l_busin_amount"), QStringLiteral("8"));
    EXPECT_EQ(leaf("93001", "c_entrust_status"), QStringLiteral("6"));
    EXPECT_EQ(leaf("93002", "c_entrust_status"), QStringLiteral("5"));
    EXPECT_EQ(leaf("93002", "vc_revoke_cause"), QStringLiteral("可用保证金不足"));
    Deliver("1023", {{"l_entrust_serial_no", QStringLiteral("93004")},
                     {"c_entrust_status", QStringLiteral("9")},
                     {"c_launch_flag", QStringLiteral("K")},
                     {"l_operator_no", QStringLiteral("3")},
                     {"l_cancel_amount", QStringLiteral("10")},
                     {"vc_inter_code", QStringLiteral("IF2701ZJ")}});
    // The store is asked first: once it holds status 9 the push has been processed. Only then does
    // an unchanged count in the trunk mean anything.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return orders::EntrustStore()->Find(93004)->c_entrust_status == QLatin1String("9"); }, 10000));
    EXPECT_EQ(group("9302", "l_entrust_count"), 1) << "a withdraw success changes no group";
}

// Each refusal is provoked by a click on the real button with suitable rows selected, and is
// recognised by the first line of its message box.
TEST_F(EntrustViews, WithdrawAndModifyRefuseByStatusAndRights)
{
    // The rows cover the cases by status and modify status: three dealt, one withdrawn, one being
    // modified, and two that may be modified, 92006 and 92007.
    Entrust(92001, 9200, "7", "K", "1", 10, 10);
    Entrust(92002, 9201, "7", "K", "1", 10, 10);
    Entrust(92003, 9202, "7", "K", "1", 10, 10);
    Entrust(92004, 9203, "9", "K");
    Entrust(92005, 9204, "1", "K", "2");
    Entrust(92006, 9205, "4", "K", "1");
    Entrust(92007, 9206, "1", "K", "8");
    auto root = Open(QStringLiteral("K"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("92007")); }, 10000));
    // The text depends on how many rows are selected and whether they agree. One row is named by
    // its number, several of one status are refused by that status, and a mix of dealt and
    // withdrawn gets the general sentence.
    const struct {
        std::initializer_list<int> rows;
        const char* button;  // "w" withdraw, "m" modify
        const char* text;
    } cases[] = {
        {{92001, 92002, 92003}, "w", "委托状态为[已成]，不允许撤销。"},
        {{92001}, "w", "委托[92001],当前委托状态为[已成]，不允许撤销。"},
        {{92001, 92004}, "w", "没有可以撤销的委托."},
        {{92005}, "m", "委托修改状态为[92005],当前修改状态为[正改],不允许修改"},
        {{92001}, "m", "委托[92001],当前委托状态为[已成],不允许修改"},
    };
    for (const auto& c : cases) {
        Select(c.rows);
        // The helper runs the click, refuses the boxes that open meanwhile and returns their
        // texts, so no box can hold up the test.
        const QStringList seen = RefuseBoxesDuring(
            [&] { (*c.button == 'w' ? leaf_->btnWithDraw : leaf_->btnModify)->click(); });
        ASSERT_EQ(seen.size(), 1) << c.text;
        EXPECT_EQ(seen.front().section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.text));
    }
    // the modifiable rows go to the modify window in their order
    QString numbers;
    // The hook takes the numbers in place of the modify window, so no window opens.
    leaf_->OpenModify = [&](const QString& n) { numbers = n; };
    Select({92006, 92007});
    // An empty list means that no box came up: status 4 with modify status 1 and status 1 with
    // modify status 8 both pass.
    EXPECT_TRUE(RefuseBoxesDuring([&] { leaf_->btnModify->click(); }).isEmpty());
    EXPECT_TRUE(numbers == QStringLiteral("92007,92006") || numbers == QStringLiteral("92006,92007"))
        << numbers.toStdString();

    // the modify window takes whole serial numbers only: they go into its query's condition
    TfrmFutureEntrustModify dialog;
    // Blanks are trimmed, and the third piece is left out whole because it is not a plain number.
    dialog.SetEntrustSerials(QStringLiteral("92006, 92007,x') or 1=1 --"));
    EXPECT_EQ(dialog.EntrustSerials(), QStringLiteral("92006,92007"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("委托修改"));

    // not a trader: every action says so first
    bo_.exec(QStringLiteral("update toperator set c_trader_flag = '0' where l_operator_no = 3"));
    // The flag was changed in the database; the client sees it after this refresh.
    RefreshMemStore(QStringLiteral("toperator"));
    // 92006 and 92007 are still selected, and they were accepted for modifying a moment ago. The
    // refusal can therefore only come from the missing trader right, which is checked ahead of the
    // rows.
    for (QPushButton* b : {leaf_->btnWithDraw, leaf_->btnWithDrawAll, leaf_->btnModify}) {
        const QStringList seen = RefuseBoxesDuring([&] { b->click(); });
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen.front().section(QLatin1Char('\n'), 0, 0), QStringLiteral("进行此操作，需要交易员权限。"));
    }
}

TEST_F(EntrustViews, TheLiteLeafWithdrawsTheBatchItPlacedLastAndSaysSoWhenThereIsNone)
{
    Entrust(94001, 9400, "4", "F");
    // Created directly and not through Open(), which makes the full view. leaf_ is set by hand so
    // that Serials() works here too.
    std::unique_ptr<TfrmFutureEntrustViewRootLite> root(CreateFutEntrustViewLite(nullptr, QStringLiteral("FKJ")));
    root->show();
    leaf_ = root->FutureLeaf();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("94001")); }, 30000));
    EXPECT_TRUE(leaf_->btnWithDrawLast->isVisibleTo(leaf_));
    EXPECT_FALSE(leaf_->btnWithDrawLast->isEnabled()) << "nothing placed from here yet";
    // The handler is called itself, because click() does nothing on a disabled button and the
    // message would never appear.
    QStringList seen = RefuseBoxesDuring([&] { leaf_->btnWithDrawLastClick(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front().section(QLatin1Char('\n'), 0, 0), QStringLiteral("没有可撤销的最近一笔委托。"));

    // an entrust this client places: the newest row, its batch the one "撤最近一笔" withdraws
    orders::RSubscribeData d;
    // The number and batch are new to the store, so the record has to become a row of its own and
    // not change entrust 94001.
    d.l_entrust_serial_no = 94002;
    d.l_batch_serial_no = 9401;
    d.vc_inter_code = QStringLiteral("IF2701ZJ");
    d.vc_report_code = QStringLiteral("IF2701");
    d.c_market_no = QStringLiteral("7");
    d.c_entrust_direction = QStringLiteral("V");
    d.en_entrust_amount = 1;
    d.en_entrust_price = 3900;
    d.c_price_type = QStringLiteral("0");
    d.l_fund_id = 3;
    d.l_asset_id = 31;
    d.c_launch_flag = QStringLiteral("F");
    d.c_entrust_status = QStringLiteral("1");
    orders::SubscribeEntrustData(&d, 0, QStringLiteral("1"));
    // Being first in the list shows both that the entrust arrived and that it counts as the
    // newest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().value(0) == QStringLiteral("94002"); }, 10000));
    EXPECT_TRUE(leaf_->btnWithDrawLast->isEnabled());
    EXPECT_EQ(leaf_->LastBatchNo(), 9401);
    EXPECT_EQ(leaf_->cdsMain->TextAt(0, leaf_->cdsMain->FieldByName(QStringLiteral("vc_openclose_name")).Index()),
              QStringLiteral("开仓"));
    // Now that the button is enabled a real click works. The one box is the question before
    // withdrawing, and as it is refused nothing goes out.
    seen = RefuseBoxesDuring([&] { leaf_->btnWithDrawLast->click(); });
    ASSERT_EQ(seen.size(), 1) << "the confirmation, refused: nothing sent";
    EXPECT_FALSE(seen.front().contains(QStringLiteral("没有可撤销"))) << seen.front().toStdString();
}

// A double click withdraws when the operator's setting says so: the analysis windows' section
// for a view they created, the desks' section for every other, read as the view shows.
TEST_F(EntrustViews, ADoubleClickWithdrawsByTheOperatorsSettingOfTheViewsSection)
{
    // Fully dealt on purpose: a withdraw attempt ends in a refusal that names the entrust, so the
    // test sees that the double click acted without anything being withdrawn.
    Entrust(95001, 9500, "7", "M", "1", 10, 10);
    // An empty value writes no row for that section, which is not the same as writing "0". "1" and
    // "true" both switch the withdraw on; "yes" does not. A missing setting counts as off.
    const struct {
        const char* what;
        const char* section;   // passed by the creator, "" none
        const char* desks;     // "FutureEntrsut_Param" value, "" none
        const char* holdings;  // "FutureStockHolding_Param" value, "" none
        bool withdraws;
    } cases[] = {
        {"a desk's view, set on the desks", "", "1", "0", true},
        {"a desk's view, set for the analysis only", "", "", "1", false},
        {"an analysis view, set there", "FutureStockHolding_Param", "0", "1", true},
        {"an analysis view, set on the desks only", "FutureStockHolding_Param", "1", "", false},
        {"another section falls back to the desks'", "Other_Param", "true", "", true},
        {"not a Boolean", "", "yes", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows of the case before are removed first. Otherwise an empty value in this case
        // would still find the old one.
        bo_.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 3 and vc_key = 'chkDClickWithdraw'"));
        for (const auto& [section, value] :
             {std::pair{"FutureEntrsut_Param", c.desks}, std::pair{"FutureStockHolding_Param", c.holdings}}) {
            if (*value)
                bo_.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                        "values (3, '%1', 'chkDClickWithdraw', '%2')")
                             .arg(QLatin1String(section), QLatin1String(value)));
        }
        RefreshMemStore(QStringLiteral("toperconfigure"));
        std::unique_ptr<TfrmFutureEntrustViewRootLite> root(CreateFutEntrustViewLite(nullptr, QStringLiteral("MN")));
        // The section has to be named before show(), because the setting is read as the view
        // shows.
        if (*c.section)
            root->SetParamSection(QLatin1String(c.section));
        root->show();
        leaf_ = root->FutureLeaf();
        // the dealt row among every status
        if (leaf_->chkUnComple->isChecked())
            leaf_->chkUnComple->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("95001")); }, 30000));
        EXPECT_EQ(leaf_->DoubleClickWithdraws(), c.withdraws);
        // The user's way: press, release, then the double click on the dealt row.
        QTableView* grid = leaf_->grdMain;
        // A hidden column has no area to click, so the first shown one is taken.
        int column = 0;
        while (grid->isColumnHidden(column))
            ++column;
        // The row is scrolled into view first; a point outside the viewport would not hit it.
        grid->scrollTo(grid->model()->index(int(Serials().indexOf(QStringLiteral("95001"))), column));
        const QPoint at =
            grid->visualRect(grid->model()->index(int(Serials().indexOf(QStringLiteral("95001"))), column)).center();
        const QStringList seen = RefuseBoxesDuring([&] {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        });
        // With the setting on there is exactly one box, so the single click before the double
        // click causes none. With it off there is none at all.
        ASSERT_EQ(seen.size(), c.withdraws ? 1 : 0) << seen.join(u'|').toStdString();
        if (c.withdraws) {
            EXPECT_EQ(seen.front().section(QLatin1Char('\n'), 0, 0),
                      QStringLiteral("委托[95001],当前委托状态为[已成]，不允许撤销。"));
        }
    }
}

// The four boxes are tried alone, together and all unticked. Pushed statuses then arrive for rows
// that already have one, to see which replaces which.
TEST_F(EntrustViews, TheBoxesChooseByStatusAndPushedStatusesKeepThePrecedence)
{
    // 95003 was withdrawn after 4 of its 10 lots were dealt, so it belongs under both the dealt
    // and the withdrawn box. The others fall under a single box each.
    Entrust(95001, 9500, "1", "K");
    Entrust(95002, 9501, "7", "K", "1", 10, 10);
    Entrust(95003, 9502, "8", "K", "1", 10, 4);
    Entrust(95004, 9503, "9", "K");
    Entrust(95005, 9504, "5", "K");
    Entrust(95006, 9505, "4", "K", "3");
    Entrust(95007, 9506, "a", "K");
    auto root = Open(QStringLiteral("K"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("95007")); }, 10000));
    // The demo data may hold other entrusts with the flag, so only numbers beginning with 950 are
    // kept. Sorting makes the comparison one of contents, not of order.
    const auto ours = [&] {
        QStringList out;
        for (const QString& s : Serials())
            if (s.startsWith(QLatin1String("950")))
                out << s;
        out.sort();
        return out.join(QLatin1Char(' '));
    };
    // No box ticked means no restriction, the same list as with all four. Several boxes join their
    // lists.
    const struct {
        bool unfinished, dealt, withdrawn, waste;
        const char* listed;
    } cases[] = {
        {false, false, false, false, "95001 95002 95003 95004 95005 95006 95007"},
        {true, false, false, false, "95001 95006 95007"},  // modify "3" off market "H" is still open
        {false, true, false, false, "95002 95003"},
        {false, false, true, false, "95003 95004"},
        {false, false, false, true, "95005"},
        {true, true, true, true, "95001 95002 95003 95004 95005 95006 95007"},
    };
    QCheckBox* boxes[] = {leaf_->chkUnComple, leaf_->chkfinish, leaf_->chkwithdraw, leaf_->chkWaste};
    for (const auto& c : cases) {
        const bool want[] = {c.unfinished, c.dealt, c.withdrawn, c.waste};
        // A click reverses a box, so only those in the wrong state are clicked. The states in
        // between do not matter, as the list is read after the loop.
        for (int i = 0; i < 4; ++i)
            if (boxes[i]->isChecked() != want[i])
                boxes[i]->click();
        EXPECT_EQ(ours(), QLatin1String(c.listed)) << c.unfinished << c.dealt << c.withdrawn << c.waste;
    }
    // "4" after "7" leaves it filled; "9" replaces "a"
    const auto status = [&](const char* serial) {
        // Reads the name shown for the status and not its code, since that is what the user sees
        // change.
        TKwDataSet& rows = *leaf_->cdsMain;
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (rows.TextAt(r, rows.FieldByName(QStringLiteral("l_entrust_serial_no")).Index()) == QLatin1String(serial))
                return rows.TextAt(r, rows.FieldByName(QStringLiteral("vc_entrust_status_name")).Index());
        return QStringLiteral("(none)");
    };
    for (const auto& [serial, state] : {std::pair{"95002", "4"}, std::pair{"95007", "9"}})
        Deliver("1002", {{"l_entrust_serial_no", QLatin1String(serial)},
                         {"c_entrust_state", QLatin1String(state)},
                         {"c_launch_flag", QStringLiteral("K")},
                         {"l_operator_no", QStringLiteral("3")}});
    // The push for 95007 is sent second. Once it shows, the one for 95002 has been delivered too,
    // and the check below that it stayed filled means something.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status("95007") == QStringLiteral("已撤"); }, 10000))
        << status("95007").toStdString();
    EXPECT_EQ(status("95002"), QStringLiteral("已成"));
}

// Modifying makes a second entrust: the old one stays in the list marked as modified, and the new
// one starts at the top with nothing dealt and no cause.
TEST_F(EntrustViews, ALocalModifyListsTheReplacementOnTopAsNew)
{
    Entrust(96100, 9610, "4", "K");
    auto root = Open(QStringLiteral("K"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().contains(QStringLiteral("96100")); }, 10000));
    EXPECT_FALSE(leaf_->btnWithDrawLast->isEnabled());
    orders::RSubscribeData d;
    // The serial number is that of the entrust being modified, and the modify number on the next
    // line is the one its replacement gets.
    d.l_entrust_serial_no = 96100;
    d.l_entrust_modify_no = 96105;
    d.l_batch_serial_no = 9611;
    d.vc_inter_code = QStringLiteral("IF2701ZJ");
    d.c_market_no = QStringLiteral("7");
    d.c_entrust_direction = QStringLiteral("V");
    d.en_entrust_amount = 5;
    d.en_entrust_price = 3910;
    d.c_launch_flag = QStringLiteral("K");
    // The last argument separates a modify, "3", from the placing of a new entrust, "1", in the
    // compact view's test.
    orders::SubscribeEntrustData(&d, 0, QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serials().value(0) == QStringLiteral("96105"); }, 10000))
        << Serials().join(u' ').toStdString();
    TKwDataSet& rows = *leaf_->cdsMain;
    const auto at = [&](int row, const char* field) {
        return rows.TextAt(row, rows.FieldByName(QLatin1String(field)).Index());
    };
    EXPECT_EQ(at(0, "vc_entrust_status_name"), QStringLiteral("未报"));
    EXPECT_EQ(
        leaf_->grdMain->model()->index(0, rows.FieldByName(QStringLiteral("c_modify_status")).Index()).data().toString(),
        QStringLiteral("新建"));
    EXPECT_EQ(at(0, "l_busin_amount"), QStringLiteral("0"));
    EXPECT_EQ(at(0, "vc_revoke_cause"), QString());
    const int old = int(Serials().indexOf(QStringLiteral("96100")));
    ASSERT_GE(old, 0);
    EXPECT_EQ(at(old, "c_modify_status"), QStringLiteral("3")) << "the modified one";
    // A replacement made from here counts as the last thing placed, so its batch can be withdrawn.
    EXPECT_TRUE(leaf_->btnWithDrawLast->isEnabled());
}

// The compact desks' deal view ("JFK") takes a pushed deal of its flags at the top, not one of
// the quick entry's ("G").
TEST_F(EntrustViews, TheCompactDealViewTakesItsFlagsPushedDealsOnly)
{
    std::unique_ptr<TfrmFutureRealDealViewRootLite> root(CreateFutureRealDealViewLite(nullptr, QStringLiteral("JFK")));
    {
        // the creators' common suffix, the compact leaf's columns kept apart from the full one's
        std::unique_ptr<TfrmFutureRealDealViewRoot> full(CreateFutureRealDealView(nullptr, QStringLiteral("F")));
        EXPECT_EQ(full->RealDealLeaf()->LayoutKey(), QStringLiteral("frmRealDealViewLeaf_FutureEnt"));
        EXPECT_EQ(root->RealDealLeaf()->LayoutKey(), QStringLiteral("frmFutureRealDealViewLeafLite_FutureEnt"));
    }
    root->show();
    TKwDataSet& rows = root->Rows();
    // The pushes below are sent once and not repeated, so the view has to be registered before the
    // first of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->RealDealTrunk()->Registered(); }, 30000));
    // The view may already list deals, so the test compares with this count and not with a fixed
    // one.
    const int before = rows.RecordCount();
    // Fills one deal record, packs it and hands the unpacked message to the deal store. The deal's
    // number is used for the entrust as well, so a row can be recognised by either.
    const auto push = [](int serial, const char* flag) {
        pushes::TPUSH_REALDEAL r;
        r.l_date = orders::CacheBusinessDate();
        r.l_realdeal_serial_no = serial;
        r.l_entrust_serial_no = serial;
        r.vc_inter_code = QStringLiteral("IF2701ZJ");
        r.c_entrust_direction = QStringLiteral("V");
        r.l_fund_id = 3;
        r.l_asset_id = 31;
        r.l_deal_amount = 1;
        r.en_deal_price = 3900;
        r.c_launch_flag = QLatin1String(flag);
        TBiz2Packer out;
        out.BeginPack();
        PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(&r, 1), 4);
        out.EndPack();
        const QByteArray body = out.GetBytes();
        TBiz2Unpacker in;
        in.Open(body.constData(), body.size());
        orders::RealDealStore()->SubscribeReceive(QStringLiteral("1003"), QString(), &in);
    };
    // The order matters: the unwanted deal goes first. When the wanted one has arrived and the
    // count is up by exactly one, the first is known to have been left out.
    push(97001, "G");
    push(97002, "F");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.RecordCount() == before + 1; }, 10000)) << rows.RecordCount();
    EXPECT_EQ(rows.TextAt(0, rows.FieldByName(QStringLiteral("l_entrust_serial_no")).Index()), QStringLiteral("97002"))
        << "the new deal at the top";
    // the compact columns: side and open/close by the letter, price by the tick, the totals row
    QTableView* grid = root->LeafGrid();
    QAbstractItemModel* m = grid->model();
    // Reads the first row, which is the new deal, through the model, so the cell has its displayed
    // text.
    const auto cell = [&](const char* field) {
        return m->index(0, rows.FieldByName(QLatin1String(field)).Index()).data().toString();
    };
    EXPECT_EQ(cell("vc_buysale_name"), QStringLiteral("买入"));
    EXPECT_EQ(cell("vc_openclose_name"), QStringLiteral("开仓"));
    EXPECT_TRUE(grid->isColumnHidden(rows.FieldByName(QStringLiteral("l_entrust_amount")).Index()));
    EXPECT_FALSE(grid->isColumnHidden(rows.FieldByName(QStringLiteral("vc_buysale_name")).Index()));
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grid);
    EXPECT_EQ(features->FooterValue(rows.FieldByName(QStringLiteral("l_realdeal_serial_no")).Index()),
              QStringLiteral("合计:"));
    // The expected total is added up from all rows, including those listed before the push.
    double lots = 0;
    for (int r = 0; r < rows.RecordCount(); ++r)
        lots += rows.ValueAt(r, rows.FieldByName(QStringLiteral("l_deal_amount")).Index()).toDouble();
    // The footer groups thousands in the English manner and shows no decimals, so 1234 lots would
    // read 1,234.
    EXPECT_EQ(features->FooterValue(rows.FieldByName(QStringLiteral("l_deal_amount")).Index()),
              QLocale(QLocale::English).toString(lots, 'f', 0));
    // The fixture's TearDown frees only the entrust store, so the deal store this test created is
    // released here.
    orders::FreeRealDealStoreInstance();
}

}  // namespace
