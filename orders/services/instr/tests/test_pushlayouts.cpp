// Every push the back office sends today, from the service or matcher that makes it to the
// client's item that reads it, as real bytes through both sides: each push carries every field
// of its message's record, and the item reads back what the desk did.
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/tests/instrdesk.h"

#include "backoffice/services/orders/orderbook.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/store/datapushpublic.h"
#include "testing/testing.h"

#include <functional>

using namespace orders;

namespace {

// The using declarations make the base's helpers public here, because the lambdas in kCases are
// not members of the class and can call only public names. The fixture adds the actions that lead
// to a push: one places an order, one issues an instruction, and two carry a request to a service
// by name. The acting operator is state shared by all of them.
class PushLayouts : public InstrDesk {
public:
    using InstrDesk::ActAs;
    using InstrDesk::Direct;
    using InstrDesk::ModifyOf;
    using InstrDesk::Stock;
    // zhangwei's desk sends the entrusts; the manager's issues the instruction.
    void SetUp() override
    {
        // The base has to be set up first; the operator is chosen on top of it. Operator 2 is also
        // the one most filters in kCases listen for.
        InstrDesk::SetUp();
        ActAs(QStringLiteral("2"));
    }
    BackOffice& Office() { return bo_.office(); }
    // One open buy of zhangwei's in the blue-chip combination; its serial number.
    int SendOne()
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        // SendEntrusts works through pointers to the records in v and writes the serial number
        // back, so the result is read from v[0] after the call. The check is an EXPECT because
        // GoogleTest's ASSERT macros need a function that returns void.
        EXPECT_EQ(SendEntrusts(Ptrs(v), false, false, {}, {}, false, false, false), 0);
        return v[0]->l_entrust_serial_no;
    }
    // The manager's instruction of 1,000 招商银行 to zhangwei; its number.
    int IssueOne()
    {
        // The switch to operator 5 is not undone, so a modify or cancel that follows in the same
        // case is sent by the manager too.
        ActAs(QStringLiteral("5"));
        IN_DAILYDIRECT d = PushLayouts::Direct();
        std::vector<IN_DAILYSTOCK> rows{PushLayouts::Stock("600036SS", "1", 1000, 33.6)};
        TBiz2Packer request;
        PackDailyDirect(d, rows, request, {});
        return int(CallPacked(QStringLiteral("svc_dailydirect"), request, "l_daily_instruction_no"));
    }
    qint64 CallPacked(const QString& service, TBiz2Packer& request, const char* answer)
    {
        TBiz2Unpacker reply;
        QString fail;
        EXPECT_EQ(CallRowsService(service, request, reply, fail), 0) << service.toStdString() << ": " << fail.toStdString();
        // A reply without the named field gives 0, just like a field that holds 0. The instruction
        // cancel discards this result and relies on the return-code check above.
        return reply.FindField(answer) ? reply.FindField(answer)->AsInt64() : 0;
    }
    int Call(const QString& service, const TInterfaceRecord& record)
    {
        TBiz2Packer request;
        const TInterfaceRecord* records[] = {&record};
        PackRecords(records, request);
        TBiz2Unpacker reply;
        QString fail;
        const int rc = CallRowsService(service, request, reply, fail);
        EXPECT_EQ(rc, 0) << service.toStdString() << ": " << fail.toStdString();
        return rc;
    }
};

// Every member of the record is a field of the push's rows.
void ExpectLayout(TBizUnpacker& body, const TKwRecordInfo& info, const char* type)
{
    // The check runs one way: a push with more fields than the record still passes. EXPECT keeps
    // the loop going, so one run names every field that is lacking.
    for (int i = 0; i < info.PropCount(); ++i)
        EXPECT_TRUE(body.HasField(QLatin1StringView(info.Prop(i).Name))) << type << " lacks " << info.Prop(i).Name;
}

// The test calls filter, then make, then layout and check, and hands the int from make to check
// unchanged. The filter is a function so that it runs inside the test and not while the table is
// being built.
struct PushCase {
    const char* name;
    QLatin1StringView type;
    std::function<QString()> filter;
    const TKwRecordInfo& (*layout)();
    // Makes the push; what it hands the check (a serial number, an instruction number, ...).
    std::function<int(PushLayouts&)> make;
    std::function<void(TBizUnpacker&, int)> check;
};

// Item occurs only in the return type, so the caller has to name it. A failed read marks the test
// as failed but still returns the item, and the comparisons after it run as well.
template <typename Item>
Item Read(TBizUnpacker& body)
{
    Item item;
    EXPECT_TRUE(item.ReadFromPacket(&body));
    return item;
}

// GoogleTest finds this overload through the argument's namespace and prints the case's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const PushCase& c, std::ostream* os)
{
    *os << c.name;
}

const PushCase kCases[] = {
    {"EntrustStatus", pushes::kEntrustStatus, [] { return pushes::OperatorFilter(2); },
     &pushes::TPUSH_ENTSTATUS::StaticRecordInfo, [](PushLayouts& t) { return t.SendOne(); },
     [](TBizUnpacker& body, int serial) {
         const auto item = Read<TDataPushItemEntStatus>(body);
         EXPECT_EQ(item.l_entrust_serial_no, serial);
         EXPECT_EQ(item.c_entrust_state, QStringLiteral("4"));
         EXPECT_EQ(item.l_operator_no, 2);
     }},
    {"WasteCancel", pushes::kWasteCancel, [] { return pushes::OperatorFilter(2); },
     &pushes::TPUSH_WASTECANCEL::StaticRecordInfo,
     [](PushLayouts& t) {
         // A cancel needs an open entrust, so one is placed first and then named by its serial
         // number.
         const int serial = t.SendOne();
         TIN_MULTIENTR_CANCEL cancel;
         cancel.l_serial_no = serial;
         cancel.l_operator_no = 2;
         t.Call(QStringLiteral("svc_wdcombi"), cancel);
         return serial;
     },
     [](TBizUnpacker& body, int serial) {
         const auto item = Read<TDataPushItemWasteCancel>(body);
         EXPECT_EQ(item.l_entrust_serial_no, serial);
         EXPECT_EQ(item.vc_inter_code, QStringLiteral("600000SS"));
         EXPECT_EQ(item.l_amount, 100);
         EXPECT_EQ(item.l_combi_id, 111);
         EXPECT_EQ(item.l_operator_no, 2);
     }},
    {"RealDeal", pushes::kRealDeal, [] { return pushes::AssetFilter(11); }, &pushes::TPUSH_REALDEAL::StaticRecordInfo,
     [](PushLayouts& t) {
         const int serial = t.SendOne();
         // The entrust is already placed when matching turns immediate, so the one RunMatcher call
         // can fill it. The mode is then set to never. The count is checked as at least 1 because
         // other open entrusts may be filled in the same run.
         orderbook::SetMatchMode(t.Office(), QStringLiteral("immediate"));
         EXPECT_GE(orderbook::RunMatcher(t.Office()), 1);
         orderbook::SetMatchMode(t.Office(), QStringLiteral("never"));
         return serial;
     },
     [](TBizUnpacker& body, int serial) {
         // the matcher fills every open entrust: find ours
         for (body.First(); !body.IsEOF() && body.FindField("l_entrust_serial_no")->AsInt64() != serial;)
             body.Next();
         // The loop above leaves the cursor on the row with our serial number, and the item is
         // read from there.
         const auto item = Read<TDataPushItemRealDeal>(body);
         EXPECT_EQ(item.l_entrust_serial_no, serial);
         EXPECT_EQ(item.l_entrust_amount, 100);
         EXPECT_EQ(item.l_deal_amount, 100);
         EXPECT_GT(item.en_deal_price, 0);
         EXPECT_EQ(item.l_asset_id, 11);
         EXPECT_GT(item.l_unit_id, 0);
         EXPECT_GT(item.l_realdeal_serial_no, 0);
         EXPECT_EQ(item.vc_inter_code, QStringLiteral("600000SS"));
     }},
    {"InstructionAdd", pushes::kInstructionAdd, [] { return pushes::OperatorFilter(2); },
     &pushes::TPUSH_INSTRADD::StaticRecordInfo, [](PushLayouts& t) { return t.IssueOne(); },
     [](TBizUnpacker& body, int no) {
         const auto item = Read<TDataPushItemInstrAdd>(body);
         EXPECT_EQ(item.l_daily_instruction_no, no);
         EXPECT_EQ(item.vc_inter_code, QStringLiteral("600036SS"));
         EXPECT_DOUBLE_EQ(item.l_amount, 1000);
         // The instruction is for 1,000 at 33.6, which gives 33,600.
         EXPECT_DOUBLE_EQ(item.en_balance, 33600);
         EXPECT_EQ(item.l_operator_no, 2);
         EXPECT_EQ(item.l_direct_operator, 5);
         EXPECT_EQ(item.vc_summary, QStringLiteral("调仓"));
         EXPECT_EQ(item.c_dispense_status, 2);
     }},
    {"InstructionModify", pushes::kInstructionModify, [] { return pushes::OperatorFilter(2); },
     &pushes::TPUSH_INSTRMODIFY::StaticRecordInfo,
     [](PushLayouts& t) {
         const int no = t.IssueOne();
         std::vector<IN_DAILYSTOCK> rows{PushLayouts::Stock("600036SS", "1", 2000, 33.5)};
         TBiz2Packer request;
         PackDailyModify(PushLayouts::ModifyOf(no), rows, request, {});
         // The issue made version 1, so the modify answers 2, while the push is expected to carry
         // 1.
         EXPECT_EQ(t.CallPacked(QStringLiteral("svc_dailymodify"), request, "l_index_daily_modify"), 2);
         return no;
     },
     [](TBizUnpacker& body, int no) {
         pushes::TPUSH_INSTRMODIFY row;
         ASSERT_TRUE(ReadRowToObject(&body, &row));
         EXPECT_EQ(row.l_daily_instruction_no, no);
         EXPECT_EQ(row.l_index_daily_modify, 1) << "the version it replaces";
         EXPECT_EQ(row.l_asset_id, 11);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("600036SS"));
         EXPECT_DOUBLE_EQ(row.l_amount, 2000);
         EXPECT_DOUBLE_EQ(row.en_price1, 33.5);
         // This record keeps the operator as text, whereas the item of the add push holds it as a
         // number.
         EXPECT_EQ(row.l_direct_operator, QStringLiteral("5"));
     }},
    {"InstructionCancel", pushes::kInstructionCancel, [] { return pushes::OperatorFilter(2); },
     &pushes::TPUSH_INSTRCANCEL::StaticRecordInfo,
     [](PushLayouts& t) {
         const int no = t.IssueOne();
         IN_DAILYCANCEL cancel;
         cancel.l_daily_instruction_no = no;
         // IssueOne leaves the instruction at its first version, so the cancel names version 1.
         cancel.l_index_daily_modify = 1;
         cancel.l_cancel_operator = 5;
         TBiz2Packer request;
         PackDailyCancel(cancel, request);
         t.CallPacked(QStringLiteral("svc_dailycancel"), request, "ErrCode");
         return no;
     },
     [](TBizUnpacker& body, int no) {
         pushes::TPUSH_INSTRCANCEL row;
         ASSERT_TRUE(ReadRowToObject(&body, &row));
         EXPECT_EQ(row.l_daily_instruction_no, no);
         EXPECT_EQ(row.l_index_daily_modify, 1);
     }},
    {"BaseData", pushes::kBaseData, [] { return QString(pushes::kEveryone); }, &pushes::TPUSH_BASEDATA::StaticRecordInfo,
     [](PushLayouts& t) {
         TCALLUPDATE refresh;
         refresh.l_operator_no = 1;
         // The table is asked for in lower case, and the check expects the push to name it in
         // upper case.
         refresh.tablename = QStringLiteral("tstockinfo");
         t.Call(QStringLiteral("svc_bdupdate"), refresh);
         return 0;
     },
     [](TBizUnpacker& body, int) {
         pushes::TPUSH_BASEDATA row;
         EXPECT_TRUE(ReadRowToObject(&body, &row));
         EXPECT_EQ(row.vc_table_name, QStringLiteral("TSTOCKINFO"));
     }},
};

class PushRoundTrip : public PushLayouts, public ::testing::WithParamInterface<PushCase> { };

TEST_P(PushRoundTrip, HandlerToItem)
{
    const PushCase& c = GetParam();
    // A QLatin1StringView need not end in a null, so its bytes are copied into a QByteArray, whose
    // constData does.
    const QByteArray type(c.type.data(), c.type.size());
    PushSubscription pushes(type.constData(), c.filter().toLatin1().constData());
    ASSERT_TRUE(pushes.subscribed()) << pushes.error();
    // The push is made only after the subscription stands; one sent earlier could be missed and
    // the wait below would run out.
    const int made = c.make(*this);
    ASSERT_TRUE(pushes.waitFor(1, 10000)) << "no " << c.type.data();
    // The message is kept in a local declared before body, so its bytes outlive every read made
    // through body.
    const PushSubscription::Message pushed = pushes.message(0);
    TBiz2Unpacker body;
    body.Open(pushed.body.data(), int(pushed.body.size()));
    ASSERT_GT(body.GetRowCount(), 0);
    ExpectLayout(body, c.layout(), c.type.data());
    c.check(body, made);
}

// GoogleTest requires the generated case names to be unique and free of spaces and punctuation,
// which limits what a new row may be called.
INSTANTIATE_TEST_SUITE_P(Pushes, PushRoundTrip, ::testing::ValuesIn(kCases), testing_support::ByName());

}  // namespace
