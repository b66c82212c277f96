// Withdrawing and modifying entrusts against the back office: the service a list goes to, the
// background call and its reply event, what the operator reads, and what the store and the
// instruction panes receive.
#include "orders/services/send/entrustservices.h"

#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/uwithdrawpublic.h"

#include <QCoreApplication>

using namespace orders;

namespace {

class WithdrawTest : public SendDesk {
protected:
    // A seeded open entrust of the bond fund: 1 and 2 are zhangwei's (2 partly dealt), 3 lina's.
    static RWithdrawItem Seeded(int serial)
    {
        RWithdrawItem i;
        i.l_entrust_serial_no = serial;
        i.vc_report_code = QStringLiteral("600028");
        i.vc_stock_name = QStringLiteral("中国石化");
        i.c_market_no = QStringLiteral("1");
        // Entrust 1 is the one buy; 2 and 3 are sells, which is why the result rows below read 买入
        // for 1 and 卖出 for 3.
        i.c_entrust_direction = serial == 1 ? QStringLiteral("1") : QStringLiteral("2");
        i.l_entrust_amount = serial == 1 ? 10000 : serial == 2 ? 50000 : 30000;
        i.l_report_serial_no = serial;
        i.l_fund_id = 3;
        i.l_asset_id = 31;
        // Gives entrust 1 the instruction number 71, which the hand-over to the instruction panes
        // must carry back.
        i.l_daily_instruction_no = 70 + serial;
        i.vc_inter_code = QStringLiteral("600028SS");
        return i;
    }
    // n fresh open buys of operator 2, as withdraw items.
    std::vector<RWithdrawItem> OpenBuys(int n)
    {
        // The vector owns the records and Ptrs merely lends raw pointers to them, so it has to
        // stay alive until the serials have been copied out below.
        TDynArrayTIN_SINGLE_ENTRUST v;
        for (int i = 0; i < n; ++i)
            v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        // Sending writes the assigned serials into the records; until this has returned 0 the loop
        // below has no serial to copy. Neither confirmation nor success message is asked for, so
        // accepted entrusts need no Answer.
        EXPECT_EQ(SendEntrusts(Ptrs(v), false, false, {}, {}, false, false, false), 0);
        std::vector<RWithdrawItem> items;
        for (const auto& e : v) {
            RWithdrawItem i;
            // The serial identifies the entrust to withdraw. The stock name and the instruction
            // number stay at their defaults, as the tests using these items do not look at them.
            i.l_entrust_serial_no = e->l_entrust_serial_no;
            i.vc_report_code = e->vc_report_code;
            i.c_market_no = e->c_market_no;
            i.c_entrust_direction = e->c_entrust_direction;
            i.l_entrust_amount = e->l_entrust_amount;
            i.l_fund_id = e->l_fund_id;
            i.l_asset_id = e->l_asset_id;
            items.push_back(i);
        }
        return items;
    }
    // Sends the list, lets the program's worker call the service and delivers the reply
    // event; the states the callback saw.
    std::vector<int> Withdraw(TEntrustWithdrawService& service, const std::vector<RWithdrawItem>& items,
                              QObject* view = nullptr)
    {
        // The callback holds a reference to this local, so the reply has to be delivered before
        // the helper returns.
        std::vector<int> states;
        EXPECT_EQ(service.SendWithdraws(
                      &items, [&states](int& s, int) { states.push_back(s); }, view),
                  0);
        // Waiting comes first: the reply is posted before the worker ends, so with no worker
        // running it is already queued. sendPostedEvents then delivers that one event type to the
        // service synchronously, and any dialog has been answered when it returns.
        WaitForWorkers();
        QCoreApplication::sendPostedEvents(service.Receiver(), WindowMessageType(kWithdrawReplyEvent));
        return states;
    }
    // The worker posts its reply before it ends.
    void WaitForWorkers()
    {
        // qWaitFor keeps processing events while it waits, so a reply may also be delivered in
        // here. After 20 seconds the expectation fails, but the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
    }
    QString Status(int serial)
    {
        // The row is read straight after Open, hence the synchronous request. An unknown serial
        // gives an empty string, which matches none of the statuses the tests expect.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = %1").arg(serial));
        q.Open();
        return q.Eof() ? QString() : q.FieldByName(QStringLiteral("c_entrust_status")).AsString();
    }
};

TEST_F(WithdrawTest, NothingToWithdrawReturns1WithoutCallOrCallback)
{
    // A null list and an empty one are treated alike: both return 1, as against 0 for a call that
    // was started, and the callback does not run even for its first state.
    TEntrustWithdrawService service;
    int calls = 0;
    const std::vector<RWithdrawItem> none;
    EXPECT_EQ(service.SendWithdraws(
                  nullptr, [&](int&, int) { ++calls; }, nullptr),
              1);
    EXPECT_EQ(service.SendWithdraws(
                  &none, [&](int&, int) { ++calls; }, nullptr),
              1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Services().isEmpty());
}

TEST_F(WithdrawTest, OneSuccessIsToldAndHandedOverAsKind2)
{
    // The answer is armed before Withdraw because the success message opens while the reply is
    // being delivered. The callback reports state 1 and then 2 for a call that was answered; a
    // failed call ends in 3 instead.
    TEntrustWithdrawService service;
    Seen seen;
    Answer(seen);
    EXPECT_EQ(Withdraw(service, {Seeded(1)}), (std::vector<int>{1, 2}));
    EXPECT_EQ(Services(), QStringList{QStringLiteral("svc_withdraw")});
    EXPECT_EQ(seen.caption, QStringLiteral("信息提示"));
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("撤单下达成功")));
    // Nothing of entrust 1 had been dealt, so it goes straight to 9.
    EXPECT_EQ(Status(1), QStringLiteral("9"));
    ASSERT_EQ(store_.size(), 1u);
    EXPECT_EQ(store_[0].kind, QStringLiteral("2"));
    ASSERT_EQ(store_[0].entrusts.size(), 1u);
    EXPECT_EQ(store_[0].entrusts[0].l_entrust_serial_no, 1);
    ASSERT_EQ(instrPanes_.size(), 1u);
    EXPECT_EQ(instrPanes_[0].kind, QStringLiteral("2"));
    // The instruction panes receive the change in amount, not the amount itself: withdrawing the
    // buy of 10000 arrives as -10000, booked on instruction 71.
    EXPECT_EQ(instrPanes_[0].instructions[0].en_entrust_amount, -10000);
    EXPECT_EQ(instrPanes_[0].instructions[0].l_daily_instruction_no, 71);
}

TEST_F(WithdrawTest, OneFailureInThreeComesFirstAndPartlyDealtBecomes8)
{
    TEntrustWithdrawService service;
    Seen seen;
    Answer(seen);
    // The refused entrust stands in the middle of the list on purpose, so that finding it in the
    // first result row proves the reordering. The accepted ones follow, starting with entrust 1.
    Withdraw(service, {Seeded(1), Seeded(3), Seeded(2)});  // 3 is lina's
    EXPECT_EQ(seen.title, QStringLiteral("撤单下达部分失败，共2笔下达成功, 1笔下达失败。"));
    ASSERT_EQ(seen.rows.size(), 3);
    EXPECT_TRUE(seen.rows[0].startsWith(QStringLiteral("600028|中国石化|卖出|3|不能撤销其他操作员的委托[2]")))
        << seen.rows[0].toStdString();
    EXPECT_TRUE(seen.rows[1].startsWith(QStringLiteral("600028|中国石化|买入|1|"))) << seen.rows[1].toStdString();
    EXPECT_EQ(Status(1), QStringLiteral("9"));
    // Entrust 2 was partly dealt and ends in 8, while the undealt entrust 1 ends in 9. The refused
    // entrust 3 keeps its 4, and the store receives just the two accepted rows.
    EXPECT_EQ(Status(2), QStringLiteral("8"));
    EXPECT_EQ(Status(3), QStringLiteral("4"));
    ASSERT_EQ(store_.size(), 1u);
    EXPECT_EQ(store_[0].entrusts.size(), 2u);

    // Withdrawn already: refused by the back office.
    Seen again;
    // Answer serves one dialog, so the second withdraw needs its own, with a fresh Seen because
    // labels are appended to what is already there.
    Answer(again);
    Withdraw(service, {Seeded(1)});
    EXPECT_TRUE(again.labels.contains(QStringLiteral("撤单下达失败")));
}

TEST_F(WithdrawTest, TwentyNineGoSingleAndThirtyGoCombi)
{
    // 59 items split into 29 and 30, the two counts on either side of the switch from the single
    // to the combined service.
    auto items = OpenBuys(59);
    const std::vector<RWithdrawItem> first(items.begin(), items.begin() + 29), rest(items.begin() + 29, items.end());
    TEntrustWithdrawService service;
    // Cleared after OpenBuys, otherwise the service that placed the 59 entrusts would stand first
    // in the list compared at the end.
    bo_.office().journal().clear();
    Seen seen;
    Answer(seen);
    Withdraw(service, first);
    EXPECT_EQ(seen.title, QStringLiteral("撤单下达成功，共29笔下达成功。"));
    Seen seen30;
    Answer(seen30);
    Withdraw(service, rest);
    EXPECT_EQ(seen30.rows.size(), 30);
    // Two entries for 59 entrusts: a whole list travels in one call, whichever service takes it.
    EXPECT_EQ(Services(), (QStringList{"svc_withdraw", "svc_withdcombi"}));
}

TEST_F(WithdrawTest, FailedCallReachesState3AndALateReplyIsDropped)
{
    // The script makes the service itself fail, which differs from a refused row: there is no
    // result to read, so the callback ends in state 3, the script's text reaches the operator and
    // nothing goes to the store.
    bo_.office().loadScript(R"({"services": {"svc_withdraw": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    {
        TEntrustWithdrawService service;
        Seen seen;
        Answer(seen);
        EXPECT_EQ(Withdraw(service, {Seeded(1)}), (std::vector<int>{1, 3}));
        EXPECT_TRUE(seen.labels.join(QLatin1Char('\n')).contains(QStringLiteral("柜台未连接")));
        EXPECT_TRUE(store_.empty());
    }
    // Without this the calls below would still meet the scripted failure, and the final status
    // check needs a withdraw that really takes place.
    bo_.office().clearServiceOverrides();
    // The service goes before its reply is delivered: nothing is shown or handed on, and the
    // pending call outlives it safely.
    const std::vector<RWithdrawItem> items{Seeded(1)};
    {
        // The service is destroyed at the end of this block while its call may still be running.
        // The items are declared outside, so they outlive it.
        TEntrustWithdrawService service;
        EXPECT_EQ(service.SendWithdraws(&items, {}, nullptr), 0);
    }
    // No Answer is armed from here on, because a dropped reply must not open a dialog.
    WaitForWorkers();
    QCoreApplication::processEvents();
    // The calling window closes before the reply.
    TEntrustWithdrawService service;
    auto view = std::make_unique<QObject>();
    EXPECT_EQ(service.SendWithdraws(&items, {}, view.get()), 0);
    // The view goes before the wait, since waiting processes events and could otherwise deliver
    // the reply while the view still exists.
    view.reset();
    WaitForWorkers();
    QCoreApplication::sendPostedEvents(service.Receiver(), WindowMessageType(kWithdrawReplyEvent));
    EXPECT_TRUE(store_.empty());
    // Dropping a reply affects what is shown and handed over, not the withdrawal: the back office
    // has already carried it out.
    EXPECT_EQ(Status(1), QStringLiteral("9")) << "the back office did cancel it";
}

// The modify window as subsystem 9 would supply it: fixed rows, OK or Cancel.
class FakeModify : public IModifyEntrustWindow {
public:
    // The kind and the serials are written through pointers to the test's own strings, so they can
    // still be read when the window itself is gone. Both strings must outlive it.
    FakeModify(bool ok, QString* kind, QString* serials) : ok_(ok), kind_(kind), serials_(serials)
    {
        // The fields are declared first, because CreateDataSet builds the set from them and the
        // rows can be appended only after that.
        ds_.AddField(QStringLiteral("B_FROZEN_FLAG"), kwfield::ftBoolean);
        ds_.AddField(QStringLiteral("b_Modifyed"), kwfield::ftString, 1);
        ds_.AddField(QStringLiteral("l_entrust_serial_no"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("C_PRICE_TYPE_KEY"), kwfield::ftString, 20);
        ds_.AddField(QStringLiteral("EN_ENTRUST_PRICE"), kwfield::ftFloat);
        ds_.AddField(QStringLiteral("L_ENTRUST_AMOUNT"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("l_old_amount"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("EN_BALANCE"), kwfield::ftFloat);
        ds_.AddField(QStringLiteral("l_entrust_modify_no"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("C_ENTRUST_DIRECTION"), kwfield::ftString, 4);
        ds_.AddField(QStringLiteral("L_DAILY_INSTRUCTION_NO"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("L_INDEX_DAILY_MODIFY"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("vc_inter_code"), kwfield::ftString, 16);
        ds_.CreateDataSet();
        // One row for each case of the filter: entrust 1 is frozen and modified, 2 is frozen but
        // unchanged, 3 is modified but not frozen. Entrust 1 alone may be handed over, with 8000 -
        // 10000 = -2000 as its change.
        struct Row {
            bool frozen;
            const char* modified;
            int serial, amount, old;
        } rows[] = {{true, "1", 1, 8000, 10000}, {true, "0", 2, 50000, 50000}, {false, "1", 3, 100, 30000}};
        for (const Row& r : rows) {
            ds_.Append();
            ds_.FieldByName(QStringLiteral("B_FROZEN_FLAG")).SetValue(r.frozen);
            ds_.FieldByName(QStringLiteral("b_Modifyed")).SetValue(QString::fromLatin1(r.modified));
            ds_.FieldByName(QStringLiteral("l_entrust_serial_no")).SetValue(r.serial);
            // The cell holds key and text together; the hand-over is expected to carry just the
            // key, "0".
            ds_.FieldByName(QStringLiteral("C_PRICE_TYPE_KEY")).SetValue(QStringLiteral("0|限价"));
            ds_.FieldByName(QStringLiteral("EN_ENTRUST_PRICE")).SetValue(6.2);
            ds_.FieldByName(QStringLiteral("L_ENTRUST_AMOUNT")).SetValue(r.amount);
            ds_.FieldByName(QStringLiteral("l_old_amount")).SetValue(r.old);
            ds_.FieldByName(QStringLiteral("EN_BALANCE")).SetValue(r.amount * 6.2);
            ds_.FieldByName(QStringLiteral("l_entrust_modify_no")).SetValue(5);
            ds_.FieldByName(QStringLiteral("C_ENTRUST_DIRECTION")).SetValue(QStringLiteral("1"));
            ds_.FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).SetValue(71);
            ds_.FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).SetValue(1);
            ds_.FieldByName(QStringLiteral("l_asset_id")).SetValue(31);
            ds_.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QStringLiteral("600028SS"));
            ds_.Post();
        }
    }
    void SetModifyKind(const QString& Kind) override { *kind_ = Kind; }
    void SetEntrustSerialNos(const QString& SerialNos) override { *serials_ = SerialNos; }
    // Returns the preset answer without opening anything, so the modify test needs no Answer.
    bool ShowModal() override { return ok_; }
    // Hands out a reference to the window's own set, valid as long as the window lives.
    TKwDataSet& DataSet() override { return ds_; }

private:
    bool ok_;
    QString* kind_;
    QString* serials_;
    TKwDataSet ds_;
};

TEST_F(WithdrawTest, ModifyHandsOverTheChangedFrozenRowsOnlyAfterOk)
{
    // With nothing to modify the result is true, and no factory has been set at that point. Once a
    // window has been shown the result is false for Cancel and OK alike, so the hand-overs, not
    // the return value, tell the two apart.
    TEntrustModifyService service;
    const std::vector<RWithdrawItem> none;
    EXPECT_TRUE(service.ModifyEntrusts(&none, {}, nullptr));
    EXPECT_TRUE(service.ModifyEntrusts(nullptr, {}, nullptr));
    const std::vector<RWithdrawItem> items{Seeded(1), Seeded(2)};
    QString kind, serials;
    SetModifyEntrustFactory([&] { return std::make_unique<FakeModify>(false, &kind, &serials); });
    EXPECT_FALSE(service.ModifyEntrusts(&items, {}, nullptr));
    // Kind and serials reach the window before it is shown, so they are set even though it was
    // cancelled. Serials are quoted and joined by commas.
    EXPECT_EQ(kind, QStringLiteral("1"));
    EXPECT_EQ(serials, QStringLiteral("'1','2'"));
    EXPECT_TRUE(store_.empty()) << "cancelled: nothing handed over";
    EXPECT_TRUE(instrPanes_.empty());

    SetModifyEntrustFactory([&] { return std::make_unique<FakeModify>(true, &kind, &serials); });
    EXPECT_FALSE(service.ModifyEntrusts(&items, {}, nullptr));
    ASSERT_EQ(store_.size(), 1u);
    EXPECT_EQ(store_[0].kind, QStringLiteral("3"));
    ASSERT_EQ(store_[0].entrusts.size(), 1u) << "only the frozen, modified row";
    const RSubscribeData& d = store_[0].entrusts[0];
    EXPECT_EQ(d.l_entrust_serial_no, 1);
    EXPECT_EQ(d.c_price_type, QStringLiteral("0"));
    EXPECT_EQ(d.en_entrust_amount, 8000);
    EXPECT_EQ(d.l_entrust_modify_no, 5);
    ASSERT_EQ(instrPanes_.size(), 1u);
    EXPECT_EQ(instrPanes_[0].kind, QStringLiteral("3"));
    // The store gets the new amount, 8000, whereas the instruction panes get the difference to the
    // old one.
    EXPECT_EQ(instrPanes_[0].instructions[0].en_entrust_amount, -2000) << "new minus old";
    EXPECT_TRUE(instrPanes_[0].instructions[0].b_modified);
}

TEST_F(WithdrawTest, BatchCancelByBatchSerialReadsIntoTheResultSet)
{
    // Subscribed before anything is sent, so that the push of the withdrawal cannot slip by
    // unseen.
    PushSubscription pushes("1008", "l_operator_no=2");
    ASSERT_TRUE(pushes.subscribed()) << pushes.error();

    TDynArrayTIN_SINGLE_ENTRUST v;
    v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
    v.push_back(Entrust(111, "600036", "1", "1", 200, 33.6));
    ASSERT_EQ(SendEntrusts(Ptrs(v), false, false, {}, {}, false, false, false), 0);
    TIN_MULTIENTR_CANCEL byBatch, lina;
    // The first record names a batch and the second a single entrust in the same field. The batch
    // stands for both entrusts sent above.
    byBatch.l_serial_no = v[0]->l_batch_serial_no;
    byBatch.l_operator_no = 2;
    lina.l_serial_no = 3;  // lina's entrust
    lina.l_operator_no = 2;
    TBiz2Packer request;
    const TInterfaceRecord* records[] = {&byBatch, &lina};
    PackRecords(records, request);
    TBiz2Unpacker reply;
    QString fail;
    // 0 means the call was answered. Lina's entrust is refused within that answer, in the ErrCode
    // of its row.
    ASSERT_EQ(CallRowsService(QStringLiteral("svc_wdcombi"), request, reply, fail), 0) << fail.toStdString();
    // The result set is shared and outlives the test, so it is emptied before use and again at the
    // end; leftover rows would falsify the counts.
    WithDrawOutSet().clear();
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        auto r = std::make_unique<TOUT_MULTIENTR_CANCEL>();
        ASSERT_TRUE(UnpackWithdrawResults(*r, &reply));
        WithDrawOutSet().push_back(std::move(r));
    }
    // Two request rows give three result rows: the batch opens into its two entrusts, and lina's
    // adds the refusal.
    ASSERT_EQ(WithDrawOutSet().size(), 3u);
    EXPECT_EQ(WithDrawOutSet()[0]->l_entrust_serial_no, v[0]->l_entrust_serial_no);
    EXPECT_EQ(WithDrawOutSet()[1]->l_cancel_amount, 200);
    EXPECT_EQ(WithDrawOutSet()[1]->vc_inter_code, QStringLiteral("600036SS"));
    EXPECT_EQ(WithDrawOutSet()[2]->ErrCode, 2);
    Seen seen;
    Answer(seen);
    // Takes no argument: it shows what the loop above put into the shared set.
    ShowWithdrawResults();
    EXPECT_EQ(seen.subTitle, QStringLiteral("共撤销2笔委托成功，1笔委托失败。"));
    ASSERT_EQ(seen.rows.size(), 3);
    // The refused row comes first again, but the fourth cell is the cancelled amount here, not the
    // serial: 0 for the refusal and 100 for the first entrust.
    EXPECT_TRUE(seen.rows[0].startsWith(QStringLiteral("600028|中国石化|卖出|0|"))) << seen.rows[0].toStdString();
    EXPECT_TRUE(seen.rows[1].startsWith(QStringLiteral("600000|浦发银行|买入|100|"))) << seen.rows[1].toStdString();
    WithDrawOutSet().clear();

    // Pushes are collected under a lock and may arrive later than the reply, so the test waits for
    // the first one before reading it.
    ASSERT_TRUE(pushes.waitFor(1));
    TBiz2Unpacker body;
    const PushSubscription::Message pushed = pushes.message(0);
    body.Open(pushed.body.data(), int(pushed.body.size()));
    // One push covers both withdrawn entrusts; the refused one is not in it.
    EXPECT_EQ(body.GetRowCount(), 2);
    EXPECT_EQ(body.FindField("c_entrust_state")->AsString(), QStringLiteral("9"));
}

TEST_F(WithdrawTest, TheOperatorLoggedInOnTheConnectionIsTheCaller)
{
    // lina speaks on this station now.
    ASSERT_GT(bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 3), 0);
    TDynArrayTIN_SINGLE_ENTRUST v;
    v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
    Seen seen;
    // Needed although ShowSuccess is false, because a refusal is shown all the same.
    Answer(seen);
    EXPECT_EQ(SendEntrusts(Ptrs(v), false, false, {}, {}, false, false, false), -1) << "zhangwei's entrust";
    EXPECT_TRUE(seen.labels.join(QLatin1Char('\n')).contains(QStringLiteral("操作员[2]与登录操作员不符")));

    // lina's entrust 3: asked for as zhangwei it stays, as lina it goes.
    const struct {
        int named;
        const char* errMsg;
        const char* status;
    } cases[] = {{2, "操作员[2]与登录操作员不符", "4"}, {3, "", "9"}};
    // The order matters: the refused attempt must leave the status at 4 before the second one
    // moves it to 9. Both calls return 0, so acceptance is read from ErrMsg, which is empty when
    // the row went through.
    for (const auto& c : cases) {
        TIN_WITHDRAW w;
        w.l_entrust_serial_no = 3;
        w.l_operator_no = c.named;
        TBiz2Packer request;
        const TInterfaceRecord* records[] = {&w};
        PackRecords(records, request);
        TBiz2Unpacker reply;
        QString fail;
        ASSERT_EQ(CallRowsService(QStringLiteral("svc_withdraw"), request, reply, fail), 0) << fail.toStdString();
        EXPECT_EQ(reply.FindField("ErrMsg")->AsString(), QString::fromUtf8(c.errMsg)) << c.named;
        EXPECT_EQ(Status(3), QString::fromLatin1(c.status)) << c.named;
    }
}

}  // namespace
