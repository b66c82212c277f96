// The vote grid's rows and its send: the layouts by vote type and the company's modes, the
// rows typed and taken from an instruction, the fold of instruction-linked opinions, the
// ratio, the edits a linked row refuses, the checks with their texts, and the records sent
// through "svc_ipovote_entr" and matched back from the real reply.

#include "orders/ipovote/votegrid.h"

#include "orders/ipovote/voteentrustgrid.h"
#include "orders/services/instr/instrsupport.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Tests the vote grid from its plain functions up to the widgets. Holdings and a typed input, or
// instruction lines, become rows through BuildEntryRows or BuildInstructionRows; the edit
// functions change these rows, CheckVotes picks the ones to send, BuildVoteRecords turns them into
// entrusts and MatchVoteReply sorts the answer into succeeded and failed. The first tests need no
// database and use the builders below. The VoteSend tests run the same path against the real
// service, then type into a shown grid and hand instructions from the query to the entry.
TVoteEntUnitStock Holding(int Fund, int Unit, int Combi, double Amount)
{
    TVoteEntUnitStock h;
    h.FundId = Fund;
    h.UnitId = Unit;
    h.CombiId = Combi;
    h.FundName = QStringLiteral("F%1").arg(Fund);
    h.UnitName = QStringLiteral("U%1").arg(Unit);
    h.Amount = Amount;
    return h;
}

// Builds the input of an ordinary vote from comma-separated motion lists, one list for each
// opinion.
TVoteEntGridInput Ordinary(const char* For, const char* Against = "", const char* Abstain = "")
{
    TVoteEntGridInput in;
    in.VoteType = 1;
    in.ForMotions = QString::fromLatin1(For);
    in.AgainstMotions = QString::fromLatin1(Against);
    in.AbstainMotions = QString::fromLatin1(Abstain);
    // An empty list has to be left out, because counting commas and adding one would give it a
    // motion. "1", "2" and "" make 2, not 3.
    for (const QString& l : {in.ForMotions, in.AgainstMotions, in.AbstainMotions})
        in.MotionCount += l.isEmpty() ? 0 : int(l.count(u',')) + 1;
    return in;
}

// Builds the input of a cumulative vote. The list must not be empty, since the count is the number
// of commas plus one.
TVoteEntGridInput Cumulative(const char* Motions)
{
    TVoteEntGridInput in;
    in.VoteType = 2;
    in.CumulativeMotions = QString::fromLatin1(Motions);
    in.MotionCount = int(in.CumulativeMotions.count(u',')) + 1;
    QStringList zeros;
    for (int i = 0; i < in.MotionCount; ++i)
        zeros << QStringLiteral("0");
    // One starting count per motion, all zero: "1,2" gives "0,0". Until votes are typed or a ratio
    // is applied, the rows therefore carry none.
    in.InitialVotes = zeros.join(u',');
    return in;
}

// "layer:caption" of each row, as the tree captions it.
QString Shape(const TVoteRows& Rows, const TVoteGridLayout& Layout)
{
    QStringList out;
    for (const TVoteRow& r : Rows) {
        QString caption;
        // Ordinary votes put the motion on top, cumulative ones at the leaf. In the second case
        // the leaf is tested first because layer 2 is a motion in a two-level tree but a unit in a
        // three-level one.
        if (Layout.MotionFirst)
            caption = r.Layer == 1 ? MotionText(r.Topic) : r.Layer == 2 ? r.FundName : r.UnitName;
        else
            caption = r.Layer == Layout.LeafLevel ? MotionText(r.Topic) : r.Layer == 1 ? r.FundName : r.UnitName;
        out << QString::number(r.Layer) + QLatin1Char(':') + caption;
    }
    return out.join(u' ');
}

// Account 1 has two units and account 2 has one, so sums, folds and differing opinions within an
// account can all be tried with the same data.
const std::vector<TVoteEntUnitStock> kUnits{Holding(1, 11, 111, 2000), Holding(1, 12, 121, 1000), Holding(2, 21, 211, 500)};

TEST(VoteGrid, LayoutAndRowsByVoteTypeAndTheCompanysModes)
{
    // Shape spells out the whole tree in row order. The unit level appears only with account mode
    // 2 together with instruction mode 1, and the vote type decides whether motions or accounts
    // come first.
    const struct {
        const char* Name;
        int VoteType, AccountMode, InstrMode;
        const char* Caption;
        int Levels;
        const char* Shape;
    } cases[] = {
        {"ordinary, accounts only", 1, 1, 1, "议案/账户", 2, "1:1 2:F1 2:F2 1:2 2:F1 2:F2"},
        {"ordinary, trade mode sums the units too", 1, 2, 2, "议案/账户", 2, "1:1 2:F1 2:F2 1:2 2:F1 2:F2"},
        {"ordinary with units", 1, 2, 1, "议案/账户/单元", 3,
         "1:1 2:F1 3:U11 3:U12 2:F2 3:U21 1:2 2:F1 3:U11 3:U12 2:F2 3:U21"},
        {"cumulative, accounts only", 2, 1, 1, "账户/议案", 2, "1:F1 2:1 2:2 1:F2 2:1 2:2"},
        {"cumulative with units", 2, 2, 1, "账户/单元/议案", 3, "1:F1 2:U11 3:1 3:2 2:U12 3:1 3:2 1:F2 2:U21 3:1 3:2"},
    };
    for (const auto& c : cases) {
        const TVoteGridLayout layout = VoteGridLayout(c.VoteType, c.AccountMode, c.InstrMode, false);
        EXPECT_EQ(layout.Caption, QString::fromUtf8(c.Caption)) << c.Name;
        EXPECT_EQ(layout.Levels, c.Levels) << c.Name;
        EXPECT_EQ(layout.LeafLevel, c.Levels) << c.Name;
        // The holdings must be summed by the same rule that chose the layout; a two-level tree fed
        // with single units would repeat its accounts.
        const bool perAccount = VoteAccountsOnly(c.AccountMode, c.InstrMode);
        const TVoteEntGridInput in = c.VoteType == 1 ? Ordinary("1", "2") : Cumulative("1,2");
        const TVoteRows rows = BuildEntryRows(in, {}, VoteHoldings(kUnits, perAccount), layout, perAccount);
        EXPECT_EQ(Shape(rows, layout), QString::fromLatin1(c.Shape)) << c.Name;
    }
    // An instruction: only the account mode decides.
    EXPECT_EQ(VoteGridLayout(1, 2, 2, true).Caption, QStringLiteral("议案/账户/单元"));
    // Together with the line above this shows that instruction mode 2 no longer removes the units
    // once the last argument is set.
    EXPECT_EQ(VoteGridLayout(1, 1, 1, true).Caption, QStringLiteral("议案/账户"));
}

TEST(VoteGrid, AccountsSummedCarryTheirLastUnitAndTheirWholeHolding)
{
    // Units 11 and 12 of account 1 become one entry with 2000 + 1000 = 3000 and the combination of
    // the later unit, 121.
    const auto held = VoteHoldings(kUnits, true);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].Amount, 3000);
    EXPECT_EQ(held[0].CombiId, 121);
    EXPECT_EQ(VoteHoldings(kUnits, false).size(), 3u);
}

TEST(VoteGrid, FoldOfChildValuesWalkingUpFromTheLast)
{
    // Equal values stay as they are and 1 beside 2 gives 10, a mixed opinion. A 3 in last place
    // yields to the value before it: {2, 3} starts with 3 and becomes 3 + 2 - 3 = 2. Once 10 is
    // reached in {2, 1, 1} it stays, and an empty list folds to 0.
    const struct {
        std::vector<int> Values;
        int Folded;
    } cases[] = {
        {{1, 1}, 1}, {{1, 2}, 10}, {{2, 1, 1}, 10}, {{3, 3}, 3}, {{1, 3}, 1}, {{2, 3}, 2}, {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldVoteValues(c.Values), c.Folded) << ::testing::PrintToString(c.Values);
}

TEST(VoteGrid, InstructionLinesMarkTheirRowsAndThePartsFold)
{
    // Unit 11 was told for on motion 1, unit 12 against; the typed opinion is for.
    TArrayVoteInstrInte lines{{1, 1, 1, 11, {}, {}, 7001, 1, 111},
                              {1, 2, 1, 12, {}, {}, 7001, 1, 121},
                              {1, 3, 1, 12, {}, {}, 7002, 1, 121}};  // the last line of a unit wins
    // Three levels, so rows 0 to 5 are the motion, account 1, its units 11 and 12, account 2 and
    // its unit 21. The numbers below refer to these places.
    const TVoteGridLayout layout = VoteGridLayout(1, 2, 1, false);
    TVoteRows rows = BuildEntryRows(Ordinary("1"), lines, VoteHoldings(kUnits, false), layout, false);
    ASSERT_EQ(Shape(rows, layout), QStringLiteral("1:1 2:F1 3:U11 3:U12 2:F2 3:U21"));
    // InstructionNo has two meanings: on a leaf it is the number of the linked instruction, on a
    // parent it counts the linked children directly below.
    EXPECT_EQ(rows[2].InstructionNo, 7001);
    EXPECT_EQ(rows[3].Opinion, QStringLiteral("3"));
    EXPECT_EQ(rows[3].InstructionNo, 7002);
    EXPECT_EQ(rows[1].Opinion, QStringLiteral("1")) << "c 3 with v 1: 3 + 1 - 3";
    EXPECT_EQ(rows[1].InstructionNo, 2) << "two linked units under the account";
    // Unit 21 has no instruction line, so the count on its account is 0, and that leaves the
    // account and its unit open to edits further down.
    EXPECT_EQ(rows[4].InstructionNo, 0);
    EXPECT_EQ(rows[0].InstructionNo, 1) << "one account with linked units under the motion";

    // A linked row keeps its tick and opinion; others take what is typed, outside the list the first item.
    EXPECT_FALSE(EditChecked(rows, 2, false));
    EXPECT_TRUE(rows[2].Checked);
    EXPECT_FALSE(EditOpinion(rows, 2, QStringLiteral("2")));
    EXPECT_EQ(rows[2].Opinion, QStringLiteral("1"));
    // The text is not refused: the edit succeeds and stores opinion 1. Callers cannot take a true
    // result as proof that the text was valid.
    EXPECT_TRUE(EditOpinion(rows, 5, QStringLiteral("x")));
    EXPECT_EQ(rows[5].Opinion, QStringLiteral("1"));
    // The caption from the opinion list is accepted and stored as its code, 2.
    EXPECT_TRUE(EditOpinion(rows, 5, QStringLiteral("反对")));
    EXPECT_EQ(rows[5].Opinion, QStringLiteral("2"));
    // Parents counting linked rows are held as well; an account without any unticks its units.
    EXPECT_FALSE(EditChecked(rows, 0, false));
    EXPECT_TRUE(EditChecked(rows, 4, false));
    EXPECT_FALSE(rows[5].Checked);
    // Unticking account 2 reaches its own unit only; the linked units of account 1 keep their
    // ticks.
    EXPECT_TRUE(rows[2].Checked && rows[3].Checked);
}

TEST(VoteGrid, CumulativeRatioGivesEveryMotionItsVotes)
{
    const TVoteGridLayout layout = VoteGridLayout(2, 1, 1, false);
    // One account with 5000 shares and two motions gives three rows: the account at 0 and its
    // motions at 1 and 2.
    TVoteRows rows = BuildEntryRows(Cumulative("1,2"), {}, {Holding(1, 11, 111, 5000)}, layout, true);
    // A ratio of 100 gives each motion 5000 x 100 = 500000 votes. The votes are not divided
    // between the motions, so the account row shows 1000000.
    SetVoteRatio(rows, layout, 100);
    std::vector<size_t> sent;
    // An empty text means the send may go on. Only then does sent hold the indexes of the rows to
    // be turned into records, so it must be filled before BuildVoteRecords.
    ASSERT_EQ(CheckVotes(rows, 2, layout, sent), QString());
    const auto records = BuildVoteRecords(rows, sent, 2, {QStringLiteral("1"), QStringLiteral("738001"), {}}, 2, {});
    ASSERT_EQ(records.size(), 2u);
    for (const TIN_SINGLE_ENTRUST& e : records) {
        EXPECT_EQ(e.l_entrust_amount, 500000);
        EXPECT_EQ(e.c_vote_type, QStringLiteral("2"));
        EXPECT_EQ(e.c_entrust_direction, QStringLiteral("O"));
        EXPECT_EQ(e.c_launch_flag, QStringLiteral("8"));
        EXPECT_EQ(e.en_balance, 0);
    }
    // A vote has no price; the field carries the motion number instead. MatchVoteReply depends on
    // this when it looks for the record of a reply row.
    EXPECT_EQ(records[1].en_entrust_price, 2);
    EXPECT_EQ(rows[0].VoteNum, 1000000) << "the account sums its motions";
    QString message;
    // The refused count does not leave the old 500000 standing: the row drops to 0, so a caller
    // has to redraw it even when the edit returns false.
    EXPECT_FALSE(EditVoteCount(rows, layout, 1, -5, message));
    EXPECT_EQ(message, QStringLiteral("投票数量不能小于0！"));
    EXPECT_EQ(rows[1].VoteNum, 0);
}

TEST(VoteGrid, ChecksStopTheSendWithTheirTexts)
{
    const TVoteGridLayout three = VoteGridLayout(1, 2, 1, false);
    const TVoteGridLayout two = VoteGridLayout(1, 1, 1, false);
    const TVoteGridLayout cumulative = VoteGridLayout(2, 1, 1, false);
    // Unit opinions can differ only in a tree with units, so this case uses the three-level
    // layout.
    TVoteRows mixed = BuildEntryRows(Ordinary("1"), {}, VoteHoldings(kUnits, false), three, false);
    EditOpinion(mixed, 3, QStringLiteral("2"));  // unit 12 against while unit 11 is for
    TVoteRows noOpinion = BuildEntryRows(Ordinary("1"), {}, VoteHoldings(kUnits, true), two, true);
    // Written straight into the row, as EditOpinion would replace a text outside its list with
    // opinion 1.
    noOpinion[1].Opinion = QStringLiteral("0");
    TVoteRows unticked = BuildEntryRows(Ordinary("1"), {}, VoteHoldings(kUnits, true), two, true);
    // Unticking the motion row also unticks the accounts under it, since no row is linked to an
    // instruction. This leaves nothing to send.
    EditChecked(unticked, 0, false);
    // The ten shares are not votes yet: the starting count is 0 and no ratio was applied.
    const TVoteRows noVotes = BuildEntryRows(Cumulative("1"), {}, {Holding(1, 11, 111, 10)}, cumulative, true);
    const struct {
        const char* Name;
        TVoteRows Rows;
        int VoteType;
        TVoteGridLayout Layout;
        const char* Says;
    } cases[] = {
        {"no rows", {}, 1, two, "没有投票委托可以下达."},
        {"nothing ticked", unticked, 1, two, "没有投票委托可以下达."},
        {"an opinion not chosen", noOpinion, 1, two, "请选择表决意见."},
        {"no votes", noVotes, 2, cumulative, "投票票数不能为0."},
        {"units of one account differ", mixed, 1, three, "同一账户下单元不能对同一议案[1]投表决意见不同的票."},
    };
    for (const auto& c : cases) {
        std::vector<size_t> sent;
        EXPECT_EQ(CheckVotes(c.Rows, c.VoteType, c.Layout, sent), QString::fromUtf8(c.Says)) << c.Name;
        // A failed check must not leave half a selection behind that a caller could send by
        // mistake.
        EXPECT_TRUE(sent.empty()) << c.Name;
    }
}

TEST(VoteGrid, InstructionRowsOrdinaryAndCumulative)
{
    RVoteInstrPushData ordinary;
    // The lines come in the order motion 1, 2, 1, and the third must still end up under the first
    // motion. The rows are grouped by motion, not simply appended.
    ordinary.Lines = {{1, 1, 1, 11, QStringLiteral("F1"), QStringLiteral("U11"), 9, 1, 111},
                      {2, 2, 1, 12, QStringLiteral("F1"), QStringLiteral("U12"), 9, 1, 121},
                      {1, 1, 1, 12, QStringLiteral("F1"), QStringLiteral("U12"), 9, 1, 121}};
    const TVoteGridLayout units = VoteGridLayout(1, 2, 1, true), accounts = VoteGridLayout(1, 1, 1, true);
    EXPECT_EQ(Shape(BuildInstructionRows(ordinary, units), units), QStringLiteral("1:1 2:F1 3:U11 3:U12 1:2 2:F1 3:U12"));
    // Without a unit level each line keeps a row of its own, so account F1 stands twice under
    // motion 1. Lines are not added together here.
    EXPECT_EQ(Shape(BuildInstructionRows(ordinary, accounts), accounts), QStringLiteral("1:1 2:F1 2:F1 1:2 2:F1"));
    RVoteInstrPushData cumulative;
    cumulative.VoteType = 2;
    cumulative.Lines = {{1.01, 30000, 1, 11, QStringLiteral("F1"), QStringLiteral("U11"), 9, 1, 111},
                        {1.02, 20000, 1, 11, QStringLiteral("F1"), QStringLiteral("U11"), 9, 1, 111}};
    const TVoteGridLayout layout = VoteGridLayout(2, 2, 1, true);
    const TVoteRows rows = BuildInstructionRows(cumulative, layout);
    // Both lines share account and unit, so these headers appear once and the motions follow in
    // line order.
    EXPECT_EQ(Shape(rows, layout), QStringLiteral("1:F1 2:U11 3:1.01 3:1.02"));
    // The account sums its motions, 30000 + 20000.
    EXPECT_EQ(rows[0].VoteNum, 50000);
    EXPECT_EQ(rows[3].VoteNum, 20000);
    const auto line = [](double Topic, int Value, int Fund) {
        RVoteInstrItem l;
        l.Topic = Topic;
        l.Value = Value;
        l.FundId = Fund;
        return l;
    };
    // For and against clash only on the same motion within the same account. The second call
    // differs in the motion once and in the account once, and neither counts as a mix.
    EXPECT_TRUE(MixesForAndAgainst({line(1, 1, 1), line(1, 2, 1)}));
    EXPECT_FALSE(MixesForAndAgainst({line(1, 1, 1), line(2, 2, 1), line(1, 2, 2)}));
}

// A bare fixture that gives the vote tests the prepared desk. Each test refreshes the memory
// tables it reads by itself.
class VoteSend : public ViewDesk { };

// The records packed as the grid packs them, through the real service, and the reply matched back.
TEST_F(VoteSend, ReplyRowsMatchTheirRecordsByKey)
{
    RefreshMemStore(QStringLiteral("tstockinfo"));
    const TVoteGridLayout layout = VoteGridLayout(1, 2, 1, false);
    std::vector<TVoteEntUnitStock> held{Holding(1, 11, 111, 2000), Holding(1, 12, 121, 1000)};
    // Two motions over two units make four leaves, in the order motion 1 with units 11 and 12,
    // then motion 2.01 with the same units. The indexes of records follow this order.
    TVoteRows rows = BuildEntryRows(Ordinary("1", "2.01"), {}, held, layout, false);
    std::vector<size_t> sent;
    ASSERT_EQ(CheckVotes(rows, 1, layout, sent), QString());
    const TVoteSecurity security{QStringLiteral("1"), QStringLiteral("738000"), QStringLiteral("浦发投票")};
    std::vector<TIN_SINGLE_ENTRUST> records = BuildVoteRecords(rows, sent, 1, security, 2, {});
    ASSERT_EQ(records.size(), 4u);
    // In an ordinary vote the amount field carries the opinion code, so this spoils only the vote
    // of unit 12 on motion 2.01.
    records[3].l_entrust_amount = 7;  // no opinion: refused by the back office
    // The list points into records, which must neither grow nor go away before PackRecords has
    // run.
    std::vector<const TInterfaceRecord*> packed;
    for (const TIN_SINGLE_ENTRUST& e : records)
        packed.push_back(&e);
    TBiz2Packer packer;
    PackRecords(packed, packer);
    TBiz2Unpacker reply;
    QString fail;
    // 0 says that the call itself went through. A refused record does not change it; refusals come
    // back as rows of the reply and show up in Failed.
    ASSERT_EQ(CallRowsService(QStringLiteral("svc_ipovote_entr"), packer, reply, fail), 0) << fail.toStdString();
    const TVoteResult res = MatchVoteReply(reply, rows, sent, records, security, false);
    // The number of lines must be right before single lines are read by index.
    ASSERT_EQ(res.Succeeded.size(), 3) << res.Failed.join(u'\n').toStdString();
    ASSERT_EQ(res.Failed.size(), 1);
    // Two units on motion 1, each with its own unit and opinion.
    EXPECT_TRUE(res.Succeeded[0].startsWith(QStringLiteral("738000|浦发投票|1|赞成|F1|U11|")));
    EXPECT_TRUE(res.Succeeded[1].startsWith(QStringLiteral("738000|浦发投票|1|赞成|F1|U12|")));
    EXPECT_TRUE(res.Succeeded[2].startsWith(QStringLiteral("738000|浦发投票|2.01|反对|F1|U11|")));
    // A failed line has the same leading columns as a successful one and adds the reason from the
    // back office. The opinion stays as the bare 7, since there is no caption for it.
    EXPECT_TRUE(res.Failed[0].startsWith(QStringLiteral("738000|浦发投票|2.01|7|F1|U12|||表决意见[7]无效[")))
        << res.Failed[0].toStdString();
    EXPECT_EQ(res.Heading, QStringLiteral("投票下达部分失败，共3笔下达成功, 1笔下达失败。"));
    EXPECT_EQ(res.Width, 760);
    EXPECT_EQ(res.Rows.first(), res.Failed.first()) << "failures first";

    TKWQuery q;
    q.SetSQLText(QStringLiteral("select c_entrust_status, c_vote_type, l_entrust_amount, en_entrust_price from tentrusts "
                                "where c_entrust_direction = 'O' order by l_entrust_serial_no"));
    q.Open();
    // Three and not four: the refused vote leaves no row in tentrusts.
    ASSERT_EQ(q.RecordCount(), 3);
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("4")) << "left reported";
        EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("1"));
    }

    // A "000000" row is no entrust: it shows in neither list.
    TBiz2Packer fake;
    fake.BeginPack();
    {
        // The row packer lives in an inner block so that it is finished before EndPack closes the
        // packet.
        TObjectRowPacker put(&fake, TOUT_SINGLE_ENTRUST(), 4);
        TOUT_SINGLE_ENTRUST skip;
        skip.vc_report_code = QStringLiteral("000000");
        put.Put(skip);
        TOUT_SINGLE_ENTRUST one;
        // Market, code, combination and motion number together name the record this row answers.
        // Combination 121 with motion 1 is the vote of unit 12.
        one.c_market_no = QStringLiteral("1");
        one.vc_report_code = QStringLiteral("738000");
        one.l_basecombi_id = 121;
        one.en_entrust_price = 1;
        one.l_entrust_serial_no = 5;
        put.Put(one);
    }
    fake.EndPack();
    TBiz2Unpacker back;
    back.Open(fake.GetBuffer(), fake.GetLength());
    const TVoteResult only = MatchVoteReply(back, rows, sent, records, security, true);
    // The same four records are passed again, but only one has an answer. Those without a reply
    // row are reported neither as succeeded nor as failed.
    ASSERT_EQ(only.Succeeded.size(), 1);
    EXPECT_TRUE(only.Failed.isEmpty());
    EXPECT_EQ(only.Heading, QStringLiteral("投票下达成功，共1笔下达成功。"));
    EXPECT_EQ(only.Width, 490) << "no unit column in account mode 1";
    EXPECT_TRUE(only.Columns.contains(QStringLiteral("单元|0|1")));
}

}  // namespace

namespace {

using namespace orders;

// The entry's hand-over read against the demo holdings: zhangwei's accounts holding 600000
// today, every holding a vote the back office accepts.
TEST_F(VoteSend, TheGridReadsTheHoldingsOfTheOperatorsAccounts)
{
    // Both tables are read from the memory store by this path, so they are brought up to date
    // before the grid loads.
    RefreshMemStore(QStringLiteral("tstockinfo,tentruststockholder"));
    TfrmVoteEntrustGrid grid;
    TVoteEntGridInput in = Ordinary("1");
    in.Market = QStringLiteral("1");
    in.InterCode = QStringLiteral("738000SS");
    // Votes are given for shares held in the underlying security, so the holdings are looked up by
    // this code and not by the vote code.
    in.UnderlyingInterCode = QStringLiteral("600000SS");
    in.PositionDate = GetServerDateNum();
    in.FundList = QStringLiteral("1,2,7,8");
    grid.LoadEntryInput(in, {});
    // With no rows the following steps would have nothing to send and would say nothing about the
    // holdings.
    ASSERT_FALSE(grid.Rows().empty());
    // Collected only for the failure message, to show which account and combination the grid had
    // offered.
    QStringList accounts;
    for (const TVoteRow& r : grid.Rows())
        if (r.Layer == 2)
            accounts << QString::number(r.FundId) + QLatin1Char('/') + QString::number(r.CombiId);
    std::vector<size_t> sent;
    ASSERT_EQ(CheckVotes(grid.Rows(), 1, grid.Layout(), sent), QString());
    const TVoteSecurity security{QStringLiteral("1"), QStringLiteral("738000"), QStringLiteral("浦发投票")};
    const auto records = BuildVoteRecords(grid.Rows(), sent, 1, security, 2, {});
    std::vector<const TInterfaceRecord*> packed;
    for (const TIN_SINGLE_ENTRUST& e : records)
        packed.push_back(&e);
    TBiz2Packer packer;
    PackRecords(packed, packer);
    TBiz2Unpacker reply;
    QString fail;
    ASSERT_EQ(CallRowsService(QStringLiteral("svc_ipovote_entr"), packer, reply, fail), 0);
    const TVoteResult res = MatchVoteReply(reply, grid.Rows(), sent, records, security, true);
    // Every record built from the grid has to be accepted, so the accounts it offers must agree
    // with what the back office allows this operator to vote.
    EXPECT_TRUE(res.Failed.isEmpty()) << accounts.join(u' ').toStdString() << "\n" << res.Failed.join(u'\n').toStdString();
    // Another date is read again.
    const int reads = grid.HoldingReads();
    in.PositionDate = 20000101;
    grid.LoadEntryInput(in, {});
    EXPECT_EQ(grid.HoldingReads(), reads + 1);
    // One row is allowed because the motion header may remain when no account stands under it.
    EXPECT_TRUE(grid.Rows().size() <= 1) << "no holdings on a day long past";
}

// A cumulative vote typed into the grid's cells as a user types it: the count goes to its row and
// sums up, a negative count is refused with its text and becomes 0, the cursor stays on its
// cell; the tick column toggles on a click; motion rows have their own background.
TEST_F(VoteSend, CountsAreTypedIntoTheirCellsAndTheCursorStays)
{
    RefreshMemStore(QStringLiteral("tstockinfo,tentruststockholder"));
    TfrmVoteEntrustGrid grid;
    TVoteEntGridInput in = Cumulative("1.01,1.02");
    in.Market = QStringLiteral("1");
    in.InterCode = QStringLiteral("738000SS");
    in.UnderlyingInterCode = QStringLiteral("600000SS");
    in.PositionDate = GetServerDateNum();
    in.FundList = QStringLiteral("1");
    grid.LoadEntryInput(in, {});
    // The widget needs a size and must be on screen before cells have rectangles to click on.
    grid.resize(900, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTreeView* view = grid.DBGridEh1;
    // Finds a column by its field name without regard to case, so the test does not rely on the
    // column order. It returns -1 if the field is missing, which the checks below catch.
    const auto column = [&](const char* field) {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (GridFieldName(view, c).compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    const int count = column("l_vote_num"), check = column("b_check");
    ASSERT_GE(count, 0);
    // Shown rows follow the rows, the tree being fully open.
    const TVoteRows& rows = grid.Rows();
    // Equal counts are what allow leaf to serve both as an index into the rows and as a row of the
    // view.
    ASSERT_EQ(view->model()->rowCount(), int(rows.size()));
    // Only a leaf takes a typed count here. The search stops at the first one, which has its
    // account above it at row 0.
    int leaf = -1;
    for (size_t i = 0; i < rows.size() && leaf < 0; ++i)
        if (rows[i].Layer == grid.Layout().LeafLevel)
            leaf = int(i);
    ASSERT_GE(leaf, 1) << "a motion under its account";
    // As a user types a count: a click on the cell, then the keys; the first key opens the
    // cell's editor over its selected text. Return hands the text to the grid, which applies it
    // once the editor has let go of the cell.
    const auto type = [&](const QString& text, double applied) {
        // The expected value is a parameter of its own because it can differ from the text: "-5"
        // ends as 0.
        const QModelIndex cell = view->model()->index(leaf, count);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        ASSERT_EQ(view->currentIndex(), cell);
        QTest::keyClicks(view, text.left(1));
        QLineEdit* editor = nullptr;
        // The view creates the editor when the first key arrives, so it can only be looked up
        // afterwards, among the visible line edits of the viewport.
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << "the count cell opens an editor";
        // The first character is already in the editor; sending the full text would enter it
        // twice.
        QTest::keyClicks(editor, text.mid(1));
        EXPECT_EQ(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The count is applied after Return has been handled, not during it, so the test waits for
        // the value instead of reading it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Rows()[size_t(leaf)].VoteNum == applied; }))
            << text.toStdString() << " left " << grid.Rows()[size_t(leaf)].VoteNum;
    };
    type(QStringLiteral("300"), 300);
    EXPECT_EQ(grid.Rows()[0].VoteNum, 300) << "the account sums its motions";
    // Applying a count may refresh the tree; the cursor must still be on the typed cell
    // afterwards.
    EXPECT_EQ(view->currentIndex().row(), leaf);
    EXPECT_EQ(view->currentIndex().column(), count);
    // The refusal opens a message box, which has to be closed while the typing is still going on.
    // Exactly one box may appear for one wrong count.
    const QStringList said = testing_support::RefuseBoxesDuring([&] { type(QStringLiteral("-5"), 0); });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("投票数量不能小于0！"))) << said.front().toStdString();

    ASSERT_GE(check, 0);
    // The old state is remembered rather than assumed, so the check holds whichever way the row
    // was loaded.
    const bool ticked = grid.Rows()[size_t(leaf)].Checked;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(leaf, check)).center());
    EXPECT_NE(grid.Rows()[size_t(leaf)].Checked, ticked);

    const QImage shot = view->viewport()->grab().toImage();
    const QRect first = view->visualRect(view->model()->index(0, count));
    // The pixel is taken two points from the left edge of the account row's count cell, to read
    // the background rather than the digits.
    EXPECT_EQ(shot.pixelColor(first.left() + 2, first.center().y()), QColor(146, 219, 234)) << "a level-1 row's background";
}

}  // namespace

#include "orders/ipovote/voteentrust.h"
#include "orders/ipovote/voteinstrquery.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"

namespace {

using namespace orders;

// The dispensed vote instructions under their code and motion headers; a double click on a code
// hands over all its lines, on a motion or a line that motion's lines, and the entry shows them.
TEST_F(VoteSend, InstructionsAreGroupedAndHandedOver)
{
    RefreshMemStore(QStringLiteral("tstockinfo"));
    TfrmVoteEntrustGrid grid;
    TfrmVoteInstrQuery query;
    // The entry receives pointers to the grid and the query. Both are declared before it and so
    // are destroyed after it.
    TfrmVoteEntrust entry(nullptr, &grid, &query);
    query.QueryData();
    ASSERT_TRUE(query.kwtrqrybase->Active());
    // The key column is found by field name; -1 would mean that the query has no such field.
    const int key = [&] {
        for (int i = 0; i < query.kwtrqrybase->FieldCount(); ++i)
            if (query.kwtrqrybase->Fields(i).FieldName == u"vc_identify_field")
                return i;
        return -1;
    }();
    QStringList keys;
    for (int r = 0; r < query.kwtrqrybase->RecordCount(); ++r)
        keys << query.kwtrqrybase->TextAt(r, key);
    // Code header, motion header, then the lines (unit ids descending within a motion).
    EXPECT_EQ(keys.mid(0, 4), (QStringList{"738000|-1|-11", "738000|1|-12", "738000|1|123", "738000|1|113"}))
        << keys.join(u' ').toStdString();
    // The keys read code, motion and a third part that is -11 on a code header and -12 on a motion
    // header. The header's row number is what ChosenLines takes.
    const int code = int(keys.indexOf(QStringLiteral("738001|-1|-11")));
    ASSERT_GE(code, 0) << keys.join(u' ').toStdString();
    const RVoteInstrPushData all = query.ChosenLines(code);
    EXPECT_EQ(all.Lines.size(), 2u);
    EXPECT_EQ(all.VoteType, 2);
    EXPECT_EQ(all.UnderlyingInterCode, QStringLiteral("600000SS"));
    // The chosen row is a single unit's line, yet both lines of motion 2 come back: a line stands
    // for its whole motion.
    const RVoteInstrPushData motion = query.ChosenLines(int(keys.indexOf(QStringLiteral("738000|2|123"))));
    ASSERT_EQ(motion.Lines.size(), 2u) << "the motion's both units";
    EXPECT_EQ(motion.Lines[0].Value, 2);

    // The receiver is called directly with the lines chosen above, without a double click. A
    // message box would mean that the entry objected to the instruction.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { entry.TakeInstruction(nullptr, all); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(entry.InstructionShown());
    EXPECT_EQ(entry.VoteType(), 2);
    // The motions come from the instruction, so they can be read here but not typed over.
    EXPECT_TRUE(entry.edtAccuPrice->isReadOnly());
    // The cumulative "投票议案" row lies under "投票类型", not over it.
    entry.show();
    // Lets the pending layout work run; before that the positions compared below would not be
    // final.
    QCoreApplication::processEvents();
    // Both rectangles are converted to the entry's coordinates, because positions relative to
    // different parent widgets could not be compared.
    const QRect type(entry.bcVoteType->mapTo(&entry, QPoint()), entry.bcVoteType->size());
    const QRect motions(entry.edtAccuPrice->mapTo(&entry, QPoint()), entry.edtAccuPrice->size());
    EXPECT_GE(motions.top(), type.bottom()) << type.y() << "+" << type.height() << " / " << motions.y();
    // Guards the indexes used next. Two levels without units are expected here, unlike the
    // three-level trees above.
    ASSERT_EQ(grid.Rows().size(), 3u) << "the account and its two motions";
    // The sum of the two motions' votes, taken from the instruction and not from holdings.
    EXPECT_EQ(grid.Rows()[0].VoteNum, 50000);
    EXPECT_EQ(grid.Layout().Caption, QStringLiteral("账户/议案"));
    // The refused click returns false, and the next line makes sure the tick was not changed on
    // the way.
    EXPECT_FALSE(grid.ClickCheck(1, false)) << "an instruction's row stays ticked";
    EXPECT_TRUE(grid.Rows()[1].Checked);
}

}  // namespace
