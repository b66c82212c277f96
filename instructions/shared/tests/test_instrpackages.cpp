// The batch records and packages as the batch services read them: tag text, "|"-joined lines,
// the reply readers over tag text and packed records, and the risk blocks of a reply.
#include "instructions/shared/instrpackages.h"

#include "instructions/shared/tests/batchreply.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"

#include <gtest/gtest.h>

namespace {

using namespace instructions;
using instr_testing::PackedBatchReply;
using instr_testing::RecodePacket;

// Turns instruction records and batch packages into tag text or "|"-joined lines, and reads
// service replies back from tag text and from packed bytes. Item takes one tag out of a text and
// fails the test if the tag is absent, even where an empty value is expected; Joined gives the
// line form that list items are compared with, and Recode makes the reply rows. The RiskBlocks
// tests then put a batch and its reply rows together with a reply text, and check the risk message
// and the risk rows built from them.
QString Item(const QString& text, const QString& name)
{
    QString value;
    EXPECT_TRUE(TkwPackage::CreateFromText(text).GetValue(name, value)) << name.toStdString();
    return value;
}

// Fields come in the record's own order, not sorted by name as in the tag text: in the interaction
// line below, c_interaction_type stands after l_daily_instruction_no.
QString Joined(const TInterfaceRecord& r)
{
    QString text;
    ObjectToDelimitedText(&r, QLatin1Char('|'), text);
    return text;
}

OUT_DAILYRECODE Recode(int daily, int temp, int code)
{
    OUT_DAILYRECODE r;
    r.l_daily_instruction_no = daily;
    // A row without an instruction number gets modify index 0 too. Recode(0, 5, 2145) thus shares
    // only its temp number, 5, with the head of the batch in RiskBlocks.
    r.l_index_daily_modify = daily ? 1 : 0;
    r.l_fund_id = 1;
    r.l_combi_id = 111;
    r.l_temp_no = temp;
    r.l_service_code = code;
    return r;
}

TEST(InstrRecords, FreshRecordsCarryTheirDefaults)
{
    IN_DIRECT direct;
    QString text;
    ObjectToTagText(&direct, text);
    const TkwPackage package = TkwPackage::CreateFromText(text);
    ASSERT_EQ(package.Count(), 75);
    // Compares neighbours strictly, so a name that occurs twice fails as well as one out of order.
    for (int i = 1; i < package.Count(); ++i)
        EXPECT_LT(package.Item(i - 1).Name, package.Item(i).Name);  // sorted by name
    EXPECT_EQ(Item(text, QStringLiteral("c_judge_flow")), QStringLiteral("1"));
    EXPECT_EQ(Item(text, QStringLiteral("c_draft_flag")), QStringLiteral("0"));
    EXPECT_EQ(Item(text, QStringLiteral("c_source")), QStringLiteral("1"));
    // Float fields are written with twelve decimals and integers plain, while an empty string
    // still gets its tag, as c_busin_class shows.
    EXPECT_EQ(Item(text, QStringLiteral("en_target_value")), QStringLiteral("0.000000000000"));
    EXPECT_EQ(Item(text, QStringLiteral("l_fund_id")), QStringLiteral("0"));
    EXPECT_EQ(Item(text, QStringLiteral("c_busin_class")), QString());

    IN_DAILYSTOCK stock;
    EXPECT_EQ(IN_DAILYSTOCK::StaticRecordInfo().PropCount(), 58);
    ObjectToTagText(&stock, text);
    // The rate starts at 1, unlike the other float fields checked here, which start at 0.
    EXPECT_EQ(Item(text, QStringLiteral("en_rate_exchage")), QStringLiteral("1.000000000000"));
    EXPECT_EQ(Item(text, QStringLiteral("l_amount")), QStringLiteral("0.000000000000"));  // a float
    EXPECT_EQ(Item(text, QStringLiteral("l_daily_maxamount")), QStringLiteral("0.000000000000"));

    struct Count {
        const TKwRecordInfo& info;
        int fields;
    };
    const Count counts[] = {
        {IN_DAILYBOND::StaticRecordInfo(), 8},          {IN_DAILYDEPOSIT::StaticRecordInfo(), 30},
        {IN_DAILYRATEEXCHANGE::StaticRecordInfo(), 30}, {IN_TREATYHGDETAIL::StaticRecordInfo(), 17},
        {IN_DAILYCANCEL::StaticRecordInfo(), 4},        {IN_BATCH_DIRECT::StaticRecordInfo(), 3},
        {IN_INSTR_INTERACTION::StaticRecordInfo(), 6},  {OUT_INSTRUCTION::StaticRecordInfo(), 9},
        {OUT_DAILYCANCEL::StaticRecordInfo(), 4},       {OUT_BATCH_DAILYDIRECT::StaticRecordInfo(), 8},
        {OUT_DAILYRECODE::StaticRecordInfo(), 9},
    };
    // A field added to or dropped from a record changes the text it produces, so the counts have
    // to be changed here on purpose.
    for (const Count& c : counts)
        EXPECT_EQ(c.info.PropCount(), c.fields) << c.info.ClassName();

    IN_INSTR_INTERACTION interaction;
    interaction.l_daily_instruction_no = 7;
    interaction.c_interaction_type = QStringLiteral("2");
    // Only the 7 and the 2 are set above; the zeros and the last 1 are defaults.
    EXPECT_EQ(Joined(interaction), QStringLiteral("7|0|0|0|2|1"));
    IN_TREATYHGDETAIL hg;
    ObjectToTagText(&hg, text);
    EXPECT_EQ(Item(text, QStringLiteral("c_fund_across")), QStringLiteral("0"));
}

TEST(InstrPackages, InstructionListsAndBatchItems)
{
    IN_DIRECT head;
    head.l_temp_no = 3;
    IN_DAILYSTOCK a, b;
    a.vc_inter_code = QStringLiteral("600000SS");
    b.vc_inter_code = QStringLiteral("000002SZ");
    TInInstrDirect one;
    one.Head = &head;
    // The package keeps plain pointers, so head, a and b must live until the text has been made.
    one.Stocks = {&a, &b};
    const QString text = one.GetPackageText();
    EXPECT_EQ(Item(text, QStringLiteral("stock0")), Joined(a));
    EXPECT_EQ(Item(text, QStringLiteral("stock1")), Joined(b));
    // A kind without records still gets its item 0, empty. A kind with records gets no extra empty
    // item, and numbering starts again at 0 for each kind.
    for (const char* empty : {"bond0", "deposit0", "rateexchange0", "treatyhg0", "futurepluscof0"})
        EXPECT_EQ(Item(text, QString::fromLatin1(empty)), QString()) << empty;
    EXPECT_FALSE(text.contains(QLatin1String("<bond1>")));
    // Header items first, then the lists in kind order.
    EXPECT_LT(text.indexOf(QLatin1String("<l_temp_no>3</l_temp_no>")), text.indexOf(QLatin1String("<stock0>")));
    EXPECT_LT(text.indexOf(QLatin1String("<stock1>")), text.indexOf(QLatin1String("<bond0>")));

    TInBatchInstrDirect batch;
    // Set by hand, because pushing into Instructions directly does not go through anything that
    // counts.
    batch.Header.l_instr_count = 3;
    // The batch owns the three instructions, but they all point to the same head and the same
    // stock a, which it does not own.
    for (int i = 0; i < 3; ++i) {
        batch.Instructions.push_back(std::make_unique<TInInstrDirect>());
        batch.Instructions.back()->Head = &head;
        batch.Instructions.back()->Stocks = {&a};
    }
    const QString whole = batch.GetPackageText();
    const QString items = QStringLiteral("<Instruction0>") + batch.Instructions[0]->GetPackageText() +
                          QStringLiteral("</Instruction0>");
    EXPECT_TRUE(whole.startsWith(QStringLiteral("<c_batch_type></c_batch_type><c_warningrisk_mode>1</c_warningrisk_mode>"
                                                "<l_instr_count>3</l_instr_count>") +
                                 items))
        << whole.left(300).toStdString();
    EXPECT_TRUE(whole.endsWith(QStringLiteral("</Instruction2>")));
    // Instruction texts are nested unescaped, so one Item call unwraps the instruction and a
    // second one finds the stock inside.
    EXPECT_EQ(Item(Item(whole, QStringLiteral("Instruction1")), QStringLiteral("stock0")), Joined(a));

    TInBatchInstrInteraction answer;
    orders::IN_RISK held;
    held.l_daily_instruction_no = 41;
    held.l_index_daily_modify = 1;
    batch.Header.c_batch_type = QStringLiteral("1");
    // The answer takes its type from the batch header but counts its own items, so the count is 1
    // and not the batch's 3. In the item, 41 and 1 come from held and the final 3 from the
    // argument.
    EXPECT_TRUE(answer.AddInstruction(batch, held, QStringLiteral("3"), true));
    EXPECT_EQ(answer.GetPackageText(), QStringLiteral("<c_batch_type>1</c_batch_type><c_warningrisk_mode>1"
                                                      "</c_warningrisk_mode><l_instr_count>1</l_instr_count>"
                                                      "<instr0>41|1|0|0|2|3</instr0>"));
    // Same rule as for the empty lists: count 0, yet an empty item 0 is present.
    EXPECT_EQ(TInBatchInstrInteraction().GetPackageText(),
              QStringLiteral("<c_batch_type></c_batch_type><c_warningrisk_mode>1</c_warningrisk_mode>"
                             "<l_instr_count>0</l_instr_count><instr0></instr0>"));
}

TEST(InstrReplies, TagTextRowsInKindOrder)
{
    const QString reply = QStringLiteral(
        "<ErrCode>0</ErrCode><l_succes_count>2</l_succes_count><l_warn_count>1</l_warn_count>"
        "<l_failed_count>0</l_failed_count><c_risk_interaction>1</c_risk_interaction>"
        "<succes0>11|1|0|0|1|111|1|0|</succes0><succes1>12|1|0|0|1|111|2|0|</succes1>"
        "<warn0>13|1|0|0|1|111|3|1|超出</warn0><failed0>99|1|0|0|1|111|9|0|</failed0>");
    TBatchOutputDirect out;
    ParseBatchDirectTagText(reply, out);
    EXPECT_EQ(out.Totals.l_succes_count, 2);
    EXPECT_EQ(out.Totals.c_risk_interaction, QStringLiteral("1"));
    // 2 succeeded + 1 warned + 0 failed, plus the blank row kept at the end, makes 4.
    ASSERT_EQ(out.Rows.size(), 4u);  // failed0 is beyond the count
    EXPECT_EQ(out.Rows[0].l_daily_instruction_no, 11);
    // The temp number is the seventh value of a line, the code the eighth and the message the
    // ninth, which may be empty.
    EXPECT_EQ(out.Rows[1].l_temp_no, 2);
    EXPECT_EQ(out.Rows[2].vc_service_msg, QStringLiteral("超出"));
    EXPECT_EQ(out.Rows[3].l_daily_instruction_no, 0);
}

TEST(InstrReplies, PackedRowsWithEmptyParts)
{
    const QByteArray parts[] = {RecodePacket({Recode(21, 1, 0), Recode(22, 2, 0)}), QByteArray(), QByteArray()};
    const QByteArray reply = PackedBatchReply(2, QStringLiteral("1"), parts);

    TBatchOutputDirect out;
    ParseBatchDirectResult(reply.constData(), int(reply.size()), out);
    EXPECT_EQ(out.Totals.l_succes_count, 2);
    EXPECT_EQ(out.Totals.c_need_flow_approve, QStringLiteral("1"));
    // The two empty parts add no rows: two records and the blank last row.
    ASSERT_EQ(out.Rows.size(), 3u);
    EXPECT_EQ(out.Rows[0].l_daily_instruction_no, 21);
    EXPECT_EQ(out.Rows[1].l_temp_no, 2);
    EXPECT_EQ(out.Rows[2].l_daily_instruction_no, 0);
    // The next packet goes on in the trailing row.
    EXPECT_EQ(ReadDailyRecodeRows(RecodePacket({Recode(23, 3, 0)}), 3, out), 4);
    // The 3 passed in counts the blank row, so the new record goes to index 2 instead of being
    // appended, and a fresh blank row brings the result to 4.
    EXPECT_EQ(out.Rows[2].l_daily_instruction_no, 23);
}

// One instruction with temp number 5 and five stocks, 600000SS to 600004SS. The batch points to
// head_ and stocks_, so a test that changes head_ changes what the batch shows without rebuilding
// it.
class RiskBlocks : public ::testing::Test {
protected:
    RiskBlocks()
    {
        head_.l_temp_no = 5;
        for (IN_DAILYSTOCK& s : stocks_) {
            // The address difference is the index in the array, 0 to 4, and gives each stock its
            // own code.
            s.vc_inter_code = QStringLiteral("60000%1SS").arg(&s - stocks_);
            s.c_entrust_direction = QStringLiteral("1");
        }
        batch_.Instructions.push_back(std::make_unique<TInInstrDirect>());
        for (const IN_DAILYSTOCK& s : stocks_)
            batch_.Instructions[0]->Stocks.push_back(&s);
        batch_.Instructions[0]->Head = &head_;
    }
    IN_DIRECT head_;
    IN_DAILYSTOCK stocks_[5];
    TInBatchInstrDirect batch_;
};

TEST_F(RiskBlocks, OneInstructionHeldByAWarning)
{
    TBatchOutputDirect out;
    // A fresh output already holds its blank row, so front() is valid before anything is read into
    // it.
    out.Rows.front() = Recode(0, 5, 2145);
    TShowInsRisk risk;
    risk.LoadBatchRiskMessages(
        batch_, out,
        QStringLiteral("<ErrCode>2145</ErrCode><ErrMsg>预警</ErrMsg><InsRiskMsg><RiskCount>1</RiskCount>"
                       "<RiskSendMessage>r</RiskSendMessage><ErrCode>1</ErrCode></InsRiskMsg>"),
        QStringLiteral("0"));
    // The single InsRiskMsg block becomes inst1 with a count of 1. Its inner ErrCode is dropped,
    // and the outer code and message follow the blocks.
    EXPECT_EQ(risk.RiskMessage, QStringLiteral("<inst1><RiskCount>1</RiskCount><RiskSendMessage>r</RiskSendMessage>"
                                               "</inst1><instcount>1</instcount><ErrCode>2145</ErrCode>"
                                               "<ErrMsg>预警</ErrMsg>"));
    // This reply has no c_risk_interaction tag and the mode comes out as 1; in the three-block
    // reply below the tag holds 2 and the mode follows it.
    EXPECT_EQ(risk.Mode, QStringLiteral("1"));
    ASSERT_EQ(risk.Rows.size(), 5u);
    EXPECT_EQ(risk.Rows[4].vc_inter_code, QStringLiteral("600004SS"));
    // The stocks name no combination here; 111 is the one in the reply row made by Recode.
    EXPECT_EQ(risk.Rows[4].l_basecombi_id, 111);
    EXPECT_EQ(risk.Rows[4].c_risk_type, QStringLiteral("2"));

    // Class "f": one row for the whole instruction.
    head_.c_busin_class = QStringLiteral("f");
    // A new object, so the five rows of the first one cannot be mistaken for its own. The five
    // stocks are still in the batch, and the class alone brings the rows down to one.
    TShowInsRisk futures;
    futures.BuildRiskRecords(batch_, out, QStringLiteral("1"));
    ASSERT_EQ(futures.Rows.size(), 1u);
    EXPECT_EQ(futures.Rows[0].c_preinstruction_flag, QStringLiteral("1"));

    // Neither numbers nor a risk code: no block, no rows.
    out.Rows.front() = Recode(0, 5, 1);
    TShowInsRisk quiet;
    quiet.LoadBatchRiskMessages(batch_, out, QStringLiteral("<ErrCode>0</ErrCode><ErrMsg></ErrMsg>"), QStringLiteral("0"));
    // The count is written even when it is 0, and the code and message are kept although empty or
    // zero.
    EXPECT_EQ(quiet.RiskMessage, QStringLiteral("<instcount>0</instcount><ErrCode>0</ErrCode><ErrMsg></ErrMsg>"));
    EXPECT_TRUE(quiet.Rows.empty());
}

TEST_F(RiskBlocks, ABatchWithThreeBlocks)
{
    TBatchOutputDirect out;
    out.Rows.front() = Recode(31, 5, 2145);
    TShowInsRisk risk;
    risk.LoadBatchRiskMessages(batch_, out,
                               QStringLiteral("<ErrCode>0</ErrCode><ErrMsg></ErrMsg><c_risk_interaction>2"
                                              "</c_risk_interaction><instcount>3</instcount><inst1>A</inst1>"
                                              "<inst2></inst2><inst3>C</inst3>"),
                               QStringLiteral("0"));
    // Filled blocks are copied as they are. The empty second one gets zero values instead of being
    // left out, so block numbers still run from 1 to instcount.
    EXPECT_EQ(risk.RiskMessage,
              QStringLiteral("<inst1>A</inst1><inst2><RiskCount>0</RiskCount><RiskSendMessage>0</RiskSendMessage>"
                             "</inst2><inst3>C</inst3><instcount>3</instcount><ErrCode>0</ErrCode><ErrMsg></ErrMsg>"));
    EXPECT_EQ(risk.Mode, QStringLiteral("2"));
    // The rows come from the batch and its reply rows, not from the text blocks: three blocks, but
    // one instruction with five stocks.
    ASSERT_EQ(risk.Rows.size(), 5u);
    EXPECT_EQ(risk.Rows[0].l_daily_instruction_no, 31);
}

}  // namespace
