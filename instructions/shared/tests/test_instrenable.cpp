// The instruction desks' availability calls on the demo desk's back office, seen in the
// journal and in the records, and one column of a query as a list.
#include "instructions/shared/instrenable.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "instructions/shared/instrpackages.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "testing/modal.h"

#include <QLabel>

namespace {

using namespace instructions;
using testing_support::WhenModal;

// Asks for available cash and shares through the instruction side and the entrust side, and judges
// the calls by the figures returned, by the fields they leave in the caller's own input record and
// by the request text in the back office journal. Tests that need an open instruction call
// OpenInstruction themselves, since SetUp only prepares the desk and empties the journal. The
// other tests join one query column into a string, and send a packed batch cancel whose effect is
// checked in the reply and in the table.
class InstrAvailability : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        // Cleared after the base set-up, so nothing logged there counts in a test that expects an
        // exact number of requests.
        bo_.office().journal().clear();
    }
    // Keeps the journal's own order, which lets a test read index 0 as the first call and index 1
    // as the second.
    QStringList Requests(const QString& service)
    {
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == service)
                out << e.request;
        return out;
    }
    // The open instruction of unit 11: a buy of 1,000 at 10 and a sell of 300 600000SS in 111.
    void OpenInstruction()
    {
        // The only open instruction: the demo desk's are cancelled.
        Exec(QStringLiteral("update tinstruction set c_instruction_status = '3'"), QString());
        // The direct operator is 2, the number the batch cancel test passes as l_cancel_operator;
        // keep the two in step.
        Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_status, c_busin_class, c_etf_auto, l_direct_instead_operator) "
                            "values (9201, 0, 1, 111, '1', '1', '0', 2)"),
             QString());
        // These rows carry the numbers expected later: the buy ties up 1000 * 10 = 10000 of cash,
        // the sell 300 shares. Their first three columns repeat the header row's 9201, 0 and 1.
        Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, "
                            "c_amount_balance_flag, l_amount, en_price1) values "
                            "(9201, 0, 1, 11, 111, '600036SS', '1', '1', '0', 1000, 10), "
                            "(9201, 0, 1, 11, 111, '600000SS', '1', '2', '0', 300, 8)"),
             QString());
    }
};

TEST_F(InstrAvailability, BothSidesDifferByTheOpenInstruction)
{
    OpenInstruction();
    QIN_BALANCE_NEW cash;
    cash.l_fund_id = 1;
    cash.l_asset_id = 11;
    std::unique_ptr<QOUT_BALANCE_NEW> instr, entrust;
    ASSERT_TRUE(
        QueryInstrEnableBalance(cash, instr, QStringLiteral("1"), 0, QString(), QStringLiteral("0"), QStringLiteral("0")));
    // The test never sets the currency: the call fills it in the caller's record, and the request
    // carries the same value.
    EXPECT_EQ(cash.vc_currency_no, QStringLiteral("CNY"));
    ASSERT_TRUE(QueryEntrustEnableBalance(cash, entrust, QStringLiteral("1"), QString(), QStringLiteral("0"),
                                          QStringLiteral("1"), QStringLiteral("0")));
    // Comparing the two sides keeps the seeded balance out of the check. The open sell must not
    // count as income: its 300 * 8 = 2400 would turn the difference into 7600.
    EXPECT_DOUBLE_EQ(entrust->en_t0_balance - instr->en_t0_balance, 10000);
    const QStringList balances = Requests(QStringLiteral("svc_qry_balance"));
    ASSERT_EQ(balances.size(), 2);
    EXPECT_TRUE(balances[0].contains(QLatin1String("vc_query_type=INSTRENABLE"))) << balances[0].toStdString();
    EXPECT_TRUE(balances[0].contains(QLatin1String("vc_currency_no=CNY")));
    EXPECT_TRUE(balances[1].contains(QLatin1String("vc_query_type=ENTRUSTENABLE")));

    QIN_AMOUNT_NEW sell;
    sell.l_basecombi_id = 111;
    sell.vc_inter_code = QStringLiteral("600000SS");
    sell.c_invest_type = QStringLiteral("1");
    std::unique_ptr<QOUT_AMOUNT_NEW> instrAmount, entrustAmount;
    ASSERT_TRUE(QueryInstrEnableAmount(sell, instrAmount, QStringLiteral("0"), 0, 0, 0));
    EXPECT_TRUE(sell.c_busin_class.isEmpty());
    ASSERT_TRUE(QueryEntrustEnableAmount(sell, entrustAmount, QStringLiteral("0"), 0, 0));
    // Only the sell of the same security counts, 300 shares; the buy is of another code and leaves
    // this figure alone.
    EXPECT_DOUBLE_EQ(entrustAmount->l_t0_amount - instrAmount->l_t0_amount, 300);
}

// Three integers of one type: each forward must land every one in its own field.
TEST_F(InstrAvailability, IntegersReachTheirFields)
{
    QIN_AMOUNT_NEW one;
    one.l_basecombi_id = 111;
    one.vc_inter_code = QStringLiteral("600000SS");
    std::unique_ptr<QOUT_AMOUNT_NEW> out;
    // Three different values, so that two swapped arguments show up; the zeros of the test above
    // would hide it.
    ASSERT_TRUE(QueryInstrEnableAmount(one, out, QStringLiteral("1"), 11, 22, 33));
    EXPECT_EQ(one.l_batch_serial_no, 11);
    EXPECT_EQ(one.l_clear_speed, 22);
    EXPECT_EQ(one.l_hg_days, 33);
    QIN_AMOUNT_NEW entrust = one;
    // The copy still holds 11 from the call before. The entrust query takes no batch number, so a
    // zero set here must still be zero afterwards.
    entrust.l_batch_serial_no = 0;
    ASSERT_TRUE(QueryEntrustEnableAmount(entrust, out, QStringLiteral("1"), 44, 55));
    EXPECT_EQ(entrust.l_clear_speed, 44);
    EXPECT_EQ(entrust.l_hg_days, 55);
    EXPECT_EQ(entrust.l_batch_serial_no, 0);

    // The lists (their cut at another fund date is the order services' own).
    std::vector<QIN_AMOUNT_NEW> records(2, one);
    records[1].l_basecombi_id = 112;
    // The list holds pointers into records, so the vector must not grow while the list is in use,
    // and what the calls write is read back from records.
    TAmountNewInArray in{&records[0], &records[1]};
    TAmountNewOutArray outs;
    ASSERT_TRUE(QueryInstrEnableAmounts(in, outs, QStringLiteral("1"), 66, 77, 88));
    EXPECT_EQ(outs.size(), 2u);
    for (const QIN_AMOUNT_NEW& r : records) {
        // Every record carries the length of the whole list, here 2.
        EXPECT_EQ(r.l_query_count, 2);
        EXPECT_EQ(r.l_batch_serial_no, 66);
        EXPECT_EQ(r.l_clear_speed, 77);
        EXPECT_EQ(r.l_hg_days, 88);
    }
    ASSERT_TRUE(QueryEntrustEnableAmounts(in, outs, QStringLiteral("1"), 12, 13));
    EXPECT_EQ(outs.size(), 2u);
    // The second call overwrites the 77 and 88 the first one left in the same records.
    EXPECT_EQ(records[0].l_clear_speed, 12);
    EXPECT_EQ(records[0].l_hg_days, 13);
}

TEST_F(InstrAvailability, FieldListJoinsOneColumn)
{
    const QString funds = QStringLiteral("select l_fund_id, vc_fund_name from tfundinfo where l_fund_id in (1, 2) "
                                         "order by l_fund_id");
    struct Case {
        QString sql;
        int field;
        QString separator, expected;
    };
    // The separator goes between values only and is used whole, even with two characters; a query
    // without rows gives an empty string.
    const Case cases[] = {
        {funds, 0, QStringLiteral(","), QStringLiteral("1,2")},
        {funds, 0, QStringLiteral("；;"), QStringLiteral("1；;2")},
        {QStringLiteral("select l_fund_id from tfundinfo where l_fund_id < 0"), 0, QStringLiteral(","), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QryFieldToString(c.sql, c.field, c.separator), c.expected) << c.sql.toStdString();

    QString shown;
    // Set up before the failing query, because a modal box holds that call until it is closed.
    WhenModal([&](QWidget* box) {
        for (QLabel* l : box->findChildren<QLabel*>())
            shown += l->text();
        box->close();
    });
    // A failed query is both shown to the user and thrown to the caller.
    EXPECT_THROW(QryFieldToString(QStringLiteral("select nothing from tnosuchtable"), 0, QStringLiteral(",")), KwError);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("函数【QryFieldToString】执行sql语句失败!"))) << shown.toStdString();
}

}  // namespace

namespace {

// A batch cancel through "bch_dlycncl" as one packet: the own open instruction goes, an unknown
// one is refused with its code, and the batch reply reads back with its rows in kind order.
TEST_F(InstrAvailability, ABatchCancelCancelsWhatItMayAndListsTheRest)
{
    OpenInstruction();
    instructions::TInBatchInstrCancel batch;
    for (int no : {9201, 999999}) {
        instructions::IN_DAILYCANCEL c;
        c.l_daily_instruction_no = no;
        c.l_cancel_operator = 2;
        c.vc_cancel_reason = QStringLiteral("批量撤销");
        batch.Add(c);
    }
    // Add keeps the header count itself; the test never sets it.
    EXPECT_EQ(batch.Header.l_instr_count, 2);
    TBiz2Packer packer;
    batch.Pack(packer);
    char* out = nullptr;
    int length = 0;
    ASSERT_EQ(CallServiceBinary(QStringLiteral("bch_dlycncl"), packer.GetBuffer(), packer.GetLength(), out, length, 60000),
              0)
        << out;
    instructions::TBatchOutputDirect reply;
    // Parsed before the buffer is freed, while the rows are checked after it, so the reply must
    // hold its own copies.
    instructions::ParseBatchDirectResult(out, length, reply);
    std::free(out);
    EXPECT_EQ(reply.Totals.l_succes_count, 1);
    EXPECT_EQ(reply.Totals.l_failed_count, 1);
    ASSERT_EQ(reply.Rows.size(), 3u) << "the cancelled, the refused and the empty last row";
    EXPECT_EQ(reply.Rows[0].l_daily_instruction_no, 9201);
    EXPECT_EQ(reply.Rows[0].l_service_code, 0);
    EXPECT_EQ(reply.Rows[1].l_daily_instruction_no, 999999);
    EXPECT_EQ(reply.Rows[1].l_service_code, 31);
    EXPECT_EQ(reply.Rows[1].vc_service_msg, QStringLiteral("指令[999999]不存在"));
    // The record must agree with the reply: status 3 is the one OpenInstruction gives the
    // instructions it closes.
    EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status || '|' || vc_cancel_reason from tinstruction where "
                                    "l_daily_instruction_no = 9201")),
              QStringLiteral("3|批量撤销"));
}

}  // namespace
