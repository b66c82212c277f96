// Dialogue offers: the merge of the selected lines and its refusals, both spreads with their
// remainders and the cells' ranges; then against the demo back office as zhangwei the deal
// window's refusal box, the bond offer's checks before sending and its record, and the offer
// list by its status boxes and the line's kind.

#include "bank/dealing/banktradeform.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/dialogueoffer.h"
#include "bank/dealing/instrbankdialoguequery.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace bank;

namespace {

// A same-day buy line of 240001IB, fund 1, as the deal window's row gives it.
TOfferLine Line(const char* No)
{
    // Two of these differ in DailyNo alone, so a case that changes one field tests just that
    // field. Unchanged, a pair merges to a rest of 2 × 1000 = 2000 and an instruction amount of 2
    // × 1200 = 2400.
    TOfferLine l;
    l.DailyNo = QString::fromLatin1(No);
    l.ModifyIndex = QStringLiteral("1");
    l.StockSerial = QStringLiteral("1");
    l.FundId = QStringLiteral("1");
    l.CombiId = QStringLiteral("121");
    l.InterCode = QStringLiteral("240001IB");
    l.BusinClass = QStringLiteral("2");
    l.Direction = QStringLiteral("3");
    l.InstrStatus = QStringLiteral("1");
    l.DealStatus = QStringLiteral("1");
    l.InterbankId = QStringLiteral("IB1");
    l.Rival = QStringLiteral("1");
    l.FirstSettleType = QStringLiteral("3");
    l.Price = 101.25;
    l.UnEntrustAmount = 1000;
    l.InstrAmount = 1200;
    l.BondInterest = 2.12;
    // Equal begin and end dates are what makes the line a same-day one. Moving EndDate to
    // 20270108, as two merge cases do, turns it into a day-spanning line, whose speed, interest
    // and settle date the merge then passes over.
    l.BeginDate = l.EndDate = 20270104;
    l.SettleSpeed = 0;
    l.FirstSettleDate = 20270104;
    return l;
}

// Runs one table through MergeOfferLines. A row alters a fresh pair of lines, and both the return
// value and the text left in Error are compared, so a refusal with the wrong reason fails as
// surely as a wrong merge.
TEST(DialogueOfferRules, TheSelectionMergesOrSaysWhyNot)
{
    // The change gets the list itself and may shorten it as well as edit its lines. An empty error
    // stands for a merge that must succeed, so there is no separate flag for success.
    struct Case {
        const char* name;
        int kind;
        std::function<void(QList<TOfferLine>&)> change;
        bool rights;
        const char* error;
    };
    // Texts are compared whole, punctuation included: a bad status on the first of several lines
    // is reported without the closing "！", on a later line with it. Bringing the two wordings into
    // line in the merge would break these rows.
    const Case cases[] = {
        {"a class the offer does not take", 1, [](QList<TOfferLine>& l) { l[0].BusinClass = QStringLiteral("K"); }, true,
         "只支持债券买卖、质押式回购、双边报价、协议回购业务"},
        {"one line not valid", 1,
         [](QList<TOfferLine>& l) {
             // With the second line gone the selection is a single instruction, which has a
             // wording of its own. The same status fault among several lines is reported as a
             // record within the selection.
             l.removeLast();
             l[0].InstrStatus = QStringLiteral("3");
         },
         true, "指令状态不为(有效、已暂停)"},
        {"the first of several not valid", 1, [](QList<TOfferLine>& l) { l[0].InstrStatus = QStringLiteral("2"); }, true,
         "所选指令中存在状态不为(有效、已暂停)的记录"},
        {"a later one not valid", 1, [](QList<TOfferLine>& l) { l[1].InstrStatus = QStringLiteral("2"); }, true,
         "所选指令中存在状态不为(有效、已暂停)的记录！"},
        {"one line dealt out", 1,
         [](QList<TOfferLine>& l) {
             l.removeLast();
             l[0].DealStatus = QStringLiteral("3");
         },
         true, "指令成交状态为已成交"},
        {"a later one dealt out", 1, [](QList<TOfferLine>& l) { l[1].DealStatus = QStringLiteral("3"); }, true,
         "所选指令中存在状态为已成交的记录！"},
        {"no trading right", 1, [](QList<TOfferLine>&) {}, false, "无权交易"},
        {"another bond", 1, [](QList<TOfferLine>& l) { l[1].InterCode = QStringLiteral("240205IB"); }, true,
         "所选指令中存在证券内码不一致的指令"},
        {"another direction", 1, [](QList<TOfferLine>& l) { l[1].Direction = QStringLiteral("4"); }, true,
         "所选指令中存在委托方向不一致的指令"},
        {"another interbank identifier", 1, [](QList<TOfferLine>& l) { l[1].InterbankId = QStringLiteral("IB3"); }, true,
         "所选指令中存在银行间ID不一致的指令"},
        {"same-day lines at other speeds", 1, [](QList<TOfferLine>& l) { l[1].SettleSpeed = 1; }, true,
         "所选当日指令中存在清算速度不一致的指令"},
        {"a protocol repo behind an ordinary line", 1, [](QList<TOfferLine>& l) { l[1].BusinClass = QStringLiteral("f"); },
         true, "协议回购和撮合业务类型必须全部相同,所选指令中存在业务类型不为协议回购或撮合业务"},
        {"protocol repos with two counterparties", 1,
         [](QList<TOfferLine>& l) {
             // Both lines become "f" so that the mixed-class refusal of the row above cannot fire
             // first. What is left to differ is the counterparty, "1" against "2".
             l[0].BusinClass = l[1].BusinClass = QStringLiteral("f");
             l[1].Rival = QStringLiteral("2");
         },
         true, "协议回购和撮合业务交易对手必须全部相同,所选指令中存在交易对手不一致的指令"},
        {"matching lines settling otherwise", 1,
         [](QList<TOfferLine>& l) {
             // As with the protocol repos, both lines have to share class "g" before the
             // comparison of settlement types is reached. Here it is "3" against "1".
             l[0].BusinClass = l[1].BusinClass = QStringLiteral("g");
             l[1].FirstSettleType = QStringLiteral("1");
         },
         true, "协议回购和撮合业务结算方式必须全部相同,所选指令中存在结算方式不一致的指令"},
        {"a repo's speeds are not compared", 2, [](QList<TOfferLine>& l) { l[1].SettleSpeed = 1; }, true, ""},
    };
    for (const Case& c : cases) {
        // Built anew on each pass because the change edits the list in place. A pair kept across
        // rows would carry the faults of earlier rows into later ones.
        QList<TOfferLine> lines{Line("1"), Line("2")};
        c.change(lines);
        TMergedOffer out;
        const bool merged = MergeOfferLines(
            c.kind, lines,
            [&c](const TOfferLine&, QString& Refusal) {
                // The text is written even when the right is granted. Rows with rights true that
                // expect another text, or none, therefore also show that a granting callback's
                // text does not end up in Error.
                Refusal = QStringLiteral("无权交易");
                return c.rights;
            },
            out);
        // The first character of the expected text decides: an empty string begins with its
        // terminator, so the negation gives true and the merge has to succeed.
        EXPECT_EQ(merged, !*c.error) << c.name;
        EXPECT_EQ(out.Error, QString::fromUtf8(c.error)) << c.name;
    }
}

// Looks at the merged values of selections that are accepted. Price takes the limit that suits all
// lines, while fields on which the lines disagree are left open as -1 or "-1". The bond dialog
// tests below hand in the same marks as input.
TEST(DialogueOfferRules, TheMergedFiguresAndWhatTheLinesDoNotShare)
{
    struct Case {
        const char* name;
        std::function<void(QList<TOfferLine>&)> change;
        double price, interest;
        int speed, date;
        const char *rival, *settle, *list;
    };
    // For a buy the stricter limit is the lower one, so 101.25 and 101.20 merge to 101.20. For a
    // sell it is the higher one, so 101.25 and 101.30 merge to 101.30. Taking the first line's
    // price would fail both rows.
    const Case cases[] = {
        {"a buy takes the lowest limit", [](QList<TOfferLine>& l) { l[1].Price = 101.20; }, 101.20, 2.12, 0, 20270104, "1",
         "3", "(1,1,1),(2,1,1)"},
        {"a sell the highest",
         [](QList<TOfferLine>& l) {
             l[0].Direction = l[1].Direction = QStringLiteral("4");
             l[1].Price = 101.30;
         },
         101.30, 2.12, 0, 20270104, "1", "3", "(1,1,1),(2,1,1)"},
        {"two counterparties and settlement types are left open",
         [](QList<TOfferLine>& l) {
             l[1].Rival = QStringLiteral("2");
             l[1].FirstSettleType = QStringLiteral("1");
         },
         101.25, 2.12, 0, 20270104, "-1", "-1", "(1,1,1),(2,1,1)"},
        {"day-spanning lines only give no speed, date or interest",
         [](QList<TOfferLine>& l) {
             // Both lines have to span days here. One same-day line left among them would supply
             // speed, interest and settle date, as the next row shows.
             for (TOfferLine& x : l)
                 x.EndDate = 20270108;
         },
         101.25, -1, -1, -1, "1", "3", "(1,1,1),(2,1,1)"},
        {"a later same-day line gives them",
         [](QList<TOfferLine>& l) {
             // The first line now spans days, so the values come from the second: speed 1 and
             // interest 2.2 instead of the 0 and 2.12 that the first line still holds. This fails
             // if the merge copies these fields from the first line without looking at its dates.
             l[0].EndDate = 20270108;
             l[1].SettleSpeed = 1;
             l[1].BondInterest = 2.2;
         },
         101.25, 2.2, 1, 20270104, "1", "3", "(1,1,1),(2,1,1)"},
        {"settle dates that differ", [](QList<TOfferLine>& l) { l[1].FirstSettleDate = 20270105; }, 101.25, 2.12, 0, -1, "1",
         "3", "(1,1,1),(2,1,1)"},
    };
    for (const Case& c : cases) {
        QList<TOfferLine> lines{Line("1"), Line("2")};
        c.change(lines);
        TMergedOffer out;
        // No rights callback is passed, and the merge must do without one. The assertion ends the
        // test on a refusal, because the figures checked next would mean nothing then.
        ASSERT_TRUE(MergeOfferLines(1, lines, {}, out)) << c.name << ": " << out.Error.toStdString();
        EXPECT_DOUBLE_EQ(out.Price, c.price) << c.name;
        EXPECT_DOUBLE_EQ(out.BondInterest, c.interest) << c.name;
        EXPECT_EQ(out.SettleSpeed, c.speed) << c.name;
        EXPECT_EQ(out.FirstSettleDate, c.date) << c.name;
        EXPECT_EQ(out.Rival, QString::fromLatin1(c.rival)) << c.name;
        EXPECT_EQ(out.FirstSettleType, QString::fromLatin1(c.settle)) << c.name;
        EXPECT_EQ(out.InstrList, QString::fromLatin1(c.list)) << c.name;
        EXPECT_DOUBLE_EQ(out.UnEntrustAmount, 2000) << c.name;
        EXPECT_DOUBLE_EQ(out.InstrAmount, 2400) << c.name;
    }
}

// A line's share is the total times its rest over the sum of rests, cut down to a multiple of the
// unit. The last line takes what remains, uncut, so the shares add up to the total.
TEST(DialogueOfferRules, TheQuantitySpreadCutsAllButTheLastLine)
{
    struct Case {
        const char* name;
        double total;
        QList<double> rests;
        int unit;
        QList<qint64> share;
    };
    // Traced: 1250 × 1000 / 2500 gives 500 twice and leaves 250 for the last line, though 250 is
    // no multiple of 100. With unit 0 read as 100, 300 over two equal rests is 150 each, cut to
    // 100, and the last line gets 200. A single line takes the whole total even above its rest of
    // 500.
    const Case cases[] = {
        {"one line takes it all, a hair below counted whole", 999.9999995, {500}, 100, {1000}},
        {"1,250 over 1,000, 1,000 and 500", 1250, {1000, 1000, 500}, 100, {500, 500, 250}},
        {"by the rests", 120000, {100000, 60000}, 100, {75000, 45000}},
        {"no unit counts as 100", 300, {1, 1}, 0, {100, 200}},
        {"lines without rests get nothing but the last", 500, {0, 0}, 100, {0, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistributeOfferQuantity(c.total, c.rests, c.unit), c.share) << c.name;
    // No lines give an empty result. Callers may pass an empty list without a check of their own,
    // and the division by the sum of rests has to be avoided.
    EXPECT_TRUE(DistributeOfferQuantity(100, {}, 100).isEmpty());
}

// Bonds are weighted by face times ratio, and all but the last weighted one get whole amounts.
// RealFace is then worked back from the amount as amount × 100 / ratio.
TEST(DialogueOfferRules, TheAmountSpreadWeighsFaceTimesRatio)
{
    const auto bond = [](double Face, double Ratio, double Amount) {
        TOfferBond b;
        b.Face = Face;
        b.Ratio = Ratio;
        b.Amount = Amount;
        return b;
    };
    struct Case {
        const char* name;
        double total;
        QList<TOfferBond> bonds;
        QList<double> amounts, realFaces;
    };
    // In the first row 10.5 × 0.6 = 6.3 is cut to 6 and 3.15 to 3, which leaves 1.5. In the second
    // the unweighted bond's 4 comes off the total first, the other 6 is split 3 and 3, and 3 at a
    // ratio of 80 needs a face of 3.75.
    const Case cases[] = {
        {"60, 30 and 10 over 10.5", 10.5, {bond(60, 100, 0), bond(30, 100, 0), bond(10, 100, 0)}, {6, 3, 1.5}, {6, 3, 1.5}},
        {"a bond without face and ratio keeps its amount",
         10,
         {bond(0, 0, 4), bond(50, 80, 0), bond(50, 80, 0)},
         {4, 3, 3},
         {0, 3.75, 3.75}},
        {"nothing weighted, nothing moves", 10, {bond(0, 0, 4)}, {4}, {0}},
    };
    // The case is copied rather than referenced, since DistributeTradeBalance writes Amount and
    // RealFace into the bonds it is given and the table is const.
    for (Case c : cases) {
        DistributeTradeBalance(c.total, c.bonds);
        for (int i = 0; i < c.bonds.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.bonds[i].Amount, c.amounts[i]) << c.name << " #" << i;
            EXPECT_DOUBLE_EQ(c.bonds[i].RealFace, c.realFaces[i]) << c.name << " #" << i;
        }
    }
}

// The two parsers differ in their upper bound and in their treatment of negative numbers. Both
// accept thousands separators and drop decimals, and both give -1 for text that is no number, the
// empty cell included.
TEST(DialogueOfferRules, TypedCellsOutsideTheirRangeAreMinusOne)
{
    struct Case {
        const char* text;
        qint64 quantity, amount;
    };
    // The bounds are exclusive: a quantity must stay below 2,000,000,000 and an amount below
    // 200,000,000,000. The quantity turns -5 into -1, while the amount passes it on as -5, so a
    // caller of the amount parser still has to look at the sign.
    const Case cases[] = {
        {"1,500", 1500, 1500},
        {"0", 0, 0},
        {"1999999999.9", 1999999999, 1999999999},
        {"2000000000", -1, 2000000000},
        {"199999999999", -1, 199999999999},
        {"200000000000", -1, -1},
        {"-5", -1, -5},
        {"abc", -1, -1},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OfferCellQuantity(QString::fromLatin1(c.text)), c.quantity) << c.text;
        EXPECT_EQ(OfferCellAmount(QString::fromLatin1(c.text)), c.amount) << c.text;
    }
}

// ---------------------------------------------------------------- against the back office

class OfferDesk : public EngineDesk {
protected:
    // The base desk comes up first, then the operator is changed, then the named tables are
    // reloaded into memory. The dialogs of these tests are opened after that, as they look up
    // names, rights and parameters.
    void SetUp() override
    {
        EngineDesk::SetUp();
        ActAs(QStringLiteral("2"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,ttraderival,tentrustdirection,tstockinfo,"
                                       "tbondproperty"));
    }
    // The form goes before the base desk is taken down. Left to the fixture's destructor, which
    // runs after TearDown, it would outlive the desk it works against.
    void TearDown() override
    {
        desk_.reset();
        EngineDesk::TearDown();
    }
    // Opens the whole bank form and brings its deal page to the front. The pointer returned
    // belongs to the form in desk_: a second call replaces that form, and pointers from the first
    // must not be used any more.
    TfrmDealMgnt* Deals()
    {
        desk_ = std::make_unique<TBankTradeForm>();
        desk_->resize(1300, 760);
        desk_->show();
        desk_->activateWindow();
        desk_->pgMain->SetActivePage(desk_->tsDeal);
        return desk_->FDealMgnt;
    }
    // A missing instruction is recorded as a failure, yet row 0 is returned so that the caller can
    // go on. Later failures in the same test may then be mere consequences of this one.
    static int RowOf(TfrmDealMgnt* m, const char* Number)
    {
        const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            if (m->kwqryInstrInfo->TextAt(r, no) == QLatin1String(Number))
                return r;
        ADD_FAILURE() << Number << " is not listed";
        return 0;
    }
    std::unique_ptr<TBankTradeForm> desk_;
};

TEST_F(OfferDesk, TwoBondsSelectedTogetherAreRefusedInOneBox)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m->kwqryInstrInfo->Active());
    auto* sel = m->dbgdInstrInfo->selectionModel();
    // The first row replaces whatever the form had selected on opening, and the second is added
    // without the clear flag. With ClearAndSelect in both places a single bond would be left and
    // nothing would be refused.
    sel->setCurrentIndex(m->dsInstrInfo->index(RowOf(m, "956001"), 0),
                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sel->select(m->dsInstrInfo->index(RowOf(m, "956009"), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList seen;
    // The answer has to be arranged before the click: the box is modal, so the click handler does
    // not return until someone has closed it.
    testing_support::AnswerBoxes(&seen, 1);
    m->btnDialogueofferClick();
    EXPECT_EQ(seen,
              QStringList{QStringLiteral("【所选指令中存在证券内码不一致的指令】当前选择记录无法进行批量发送对话报价！")});
}

// One dialog is taken through three refusals and then to the package it sends. The steps build on
// one another, because each check is reached only when the earlier ones pass.
TEST_F(OfferDesk, TheBondOfferChecksInOrderThenSendsItsItems)
{
    TBondOfferOpen open;
    open.InterCode = QStringLiteral("240001IB");
    open.ReportCode = QStringLiteral("240001");
    open.StockName = QStringLiteral("24附息国债01");
    open.Direction = QStringLiteral("3");
    open.YieldKind = QStringLiteral("0");
    // The same notation the merge writes into InstrList: daily number, modify index and stock
    // serial for each line. The second entry comes back at the end as "956006/2/1".
    open.InstrList = QStringLiteral("(956001,1,1),(956006,2,1)");
    open.SettleType = QStringLiteral("3");
    // The mark the merge leaves when the lines' counterparties differ. It makes the first step
    // fail without any action on the dialog.
    open.Rival = QStringLiteral("-1");
    open.BusinClass = QStringLiteral("2");
    open.UnEntrustAmount = 160000;
    open.InstrAmount = 160000;
    open.Interest = 2.12;
    open.Price = 101.2;
    open.SettleSpeed = 0;
    open.SettleDate = GetBusinessDate();
    open.EndDate = open.SettleDate;
    TfrmBondDialogueOfferOp d(nullptr);
    d.Fill(open);
    ASSERT_EQ(d.dbgrdhInstr->rowCount(), 2);
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* box;
    };
    const Step steps[] = {
        {"no counterparty", [] {}, "警告：当前操作的银行间债券买卖指令指令信息不完整。"},
        {"the lines short of the total",
         [&d] {
             // The counterparty stays set for the later steps. The total is then raised to 170,000
             // against 160,000 on the lines, without spreading it again, so the sums disagree.
             d.fmBondTradeRival->SetValue(QStringLiteral("4"));
             d.edtBondAmount->setText(QStringLiteral("170,000"));
         },
         "指令报价数量之和与报价数量不同！"},
        {"a line left with nothing",
         [&d] {
             d.edtBondAmount->setText(QStringLiteral("1"));
             d.DistributeOfferQuantity();
         },
         "[恒远稳健增长混合；利率债组合；24附息国债01]报价数量为0！"},
    };
    for (const Step& s : steps) {
        s.act();
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        EXPECT_FALSE(d.CheckBeforeSend()) << s.name;
        ASSERT_EQ(seen.size(), 1) << s.name;
        EXPECT_TRUE(seen[0].startsWith(QString::fromUtf8(s.box))) << s.name << ": " << seen[0].toStdString();
    }
    // 120,000 over rests of 100,000 and 60,000 gives 75,000 and 45,000. The package carries them
    // as face amounts at 100 a unit, hence 7500000.00 and 4500000.00.
    d.edtBondAmount->setText(QStringLiteral("120,000"));
    d.DistributeOfferQuantity();
    const TkwPackage p = TkwPackage::CreateFromText(d.OfferText());
    const auto item = [&p](const char* Name) {
        QString v;
        p.GetValue(QString::fromLatin1(Name), v);
        return v;
    };
    EXPECT_EQ(item("bal_0") + u' ' + item("bal_1"), QStringLiteral("7500000.00 4500000.00"));
    // The line's clearing amount is taken at the net price: 75,000 × 101.2 = 7,590,000. The full
    // price of 101.2 + 2.12 = 103.32 travels in a field of its own.
    EXPECT_EQ(item("fclbal_0"), QStringLiteral("7590000.00"));
    EXPECT_EQ(item("en_first_settle_interest"), QStringLiteral("2.120000000000"));
    EXPECT_EQ(item("en_first_full_price"), QStringLiteral("103.320000000000"));
    EXPECT_EQ(item("en_first_net_price"), QStringLiteral("101.2000"));
    EXPECT_EQ(item("en_first_strike_yield"), QStringLiteral("0.000000"));
    EXPECT_EQ(item("instno_1") + u'/' + item("instmd_1") + u'/' + item("inststk_1"), QStringLiteral("956006/2/1"));
    EXPECT_EQ(item("l_trade_rival_no"), QStringLiteral("4")) << "the counterparty travels with the offer";
    EXPECT_EQ(item("l_count"), QStringLiteral("2"));
}

// Class "f" turns the dialog round: the full price and full amount are open and the net side is
// locked. Net price changes are then absorbed by the interest and not by the full price.
TEST_F(OfferDesk, AProtocolRepoOfferLocksItsTermsAndKeepsItsFullPrice)
{
    TBondOfferOpen open;
    open.InterCode = QStringLiteral("240001IB");
    open.ReportCode = QStringLiteral("240001");
    open.StockName = QStringLiteral("24附息国债01");
    open.Direction = QStringLiteral("3");
    open.YieldKind = QStringLiteral("1");
    open.InstrList = QStringLiteral("(956001,1,1)");
    open.SettleType = QStringLiteral("3");
    open.BusinClass = QStringLiteral("f");
    open.UnEntrustAmount = open.InstrAmount = 100000;
    open.Interest = 2.12;
    open.Price = 101.2;
    // Speed and date both come as -1, which is what the merge gives when no same-day line supplies
    // them. Fill must not show that mark to the user.
    open.SettleSpeed = -1;
    open.SettleDate = -1;
    TfrmBondDialogueOfferOp d(nullptr);
    d.Fill(open);
    EXPECT_EQ(d.lblYield->text(), QStringLiteral("行权收益率:"));
    for (QWidget* locked : std::initializer_list<QWidget*>{d.edtBondYield, d.edtBondNetPrice, d.edtBondAmount,
                                                           d.edtBondNetBalance, d.fmBondTradeRival, d.fmSettleType})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(d.edtBondFullPrice->isEnabled());
    EXPECT_TRUE(d.edtBondFullBalance->isEnabled());
    EXPECT_TRUE(d.btnCalc->isHidden());
    EXPECT_FALSE(d.dbgrdhInstr->item(0, 11)->flags() & Qt::ItemIsEditable);
    // No speed given: "0", and the speed may be changed.
    EXPECT_EQ(d.edtBondLiquidateSpeed->text(), QStringLiteral("0"));
    EXPECT_TRUE(d.edtBondLiquidateSpeed->isEnabled());
    // A valid full price stays; the interest takes the difference.
    d.edtBondNetPrice->setText(QStringLiteral("101.0000"));
    // Setting the text alone is not relied on, so the recalculation is called directly. With the
    // full price held at 103.32, a net price of 101.00 leaves 103.32 - 101.00 = 2.32 as interest.
    d.RecalcFromNetPrice();
    EXPECT_DOUBLE_EQ(d.edtBondFullPrice->GetAsFloat(), 103.32);
    EXPECT_NEAR(d.edtBondInterest->GetAsFloat(), 2.32, 1e-9);
}

// The dialog is opened once and the parameters change underneath it. The rows pass only if
// NetPriceWithinLimit reads 10501 at the time of the check instead of keeping the value from Fill.
TEST_F(OfferDesk, TheLimitsFollowTheParametersAsTheyStandAtTheCheck)
{
    TBondOfferOpen open;
    open.InterCode = QStringLiteral("240001IB");
    open.StockName = QStringLiteral("24附息国债01");
    open.Direction = QStringLiteral("3");
    open.InstrList = QStringLiteral("(956001,1,1)");
    open.SettleType = QStringLiteral("3");
    open.BusinClass = QStringLiteral("2");
    open.UnEntrustAmount = open.InstrAmount = 100000;
    open.Interest = 2.12;
    open.Price = 101.2;
    open.SettleSpeed = 0;
    open.SettleDate = GetBusinessDate();
    TfrmBondDialogueOfferOp d(nullptr);
    d.Fill(open);
    struct Case {
        const char* name;
        const char *param, *price;
        int answer;  // -1 no box, 0 no, 1 yes, 2 a refusal
        bool accepted;
        const char* box;
    };
    // The line is a buy with the limit 101.2, so 101.5 is on the wrong side and 101.1 on the right
    // one. The values of 10501 go from no check through a question to a flat refusal, and only the
    // question lets the user's answer decide.
    const Case cases[] = {
        {"no limit check", "1", "101.5", -1, true, ""},
        {"asked above the limit, yes", "2", "101.5", 1, true, "净价价格高于指令限价(101.2000元),是否继续?"},
        {"asked above the limit, no", "2", "101.5", 0, false, "净价价格高于指令限价(101.2000元),是否继续?"},
        {"refused above the limit", "3", "101.5", 2, false, "净价价格不能高于指令限价(101.2000元)"},
        {"below the limit a buy passes", "3", "101.1", -1, true, ""},
    };
    for (const Case& c : cases) {
        SetSysParam(10501, QString::fromLatin1(c.param));
        d.edtBondNetPrice->setText(QString::fromLatin1(c.price));
        // Starts empty and stays so when no box appears, which is what the rows with answer -1
        // compare against.
        QString seen;
        if (c.answer >= 0)
            testing_support::WhenModal([&](QWidget* box) {
                seen = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                // Should the box lack the expected button, it is closed all the same. Otherwise
                // the modal loop would keep the test hanging instead of letting it fail on the
                // text.
                const char* button = c.answer == 1 ? "btnYes" : c.answer == 0 ? "btnNo" : "btnOk";
                if (auto* b = box->findChild<QAbstractButton*>(QString::fromLatin1(button)))
                    b->click();
                else
                    testing_support::CloseBox(box);
            });
        EXPECT_EQ(d.NetPriceWithinLimit(), c.accepted) << c.name;
        EXPECT_EQ(seen, QString::fromUtf8(c.box)) << c.name;
    }
    // The elements a trader may change, changed while the dialog is open: sent no more.
    SetSysParam(10503, QStringLiteral("1,2,3"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    EXPECT_FALSE(d.CheckBeforeSend());
    EXPECT_EQ(seen, QStringList{QStringLiteral("警告：系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。")});
}

// The repo counterpart of the bond offer. Amounts are in 万元, and the offer is spread over the
// lines and then over the pledged bonds, so the steps disturb the total, the custodian accounts
// and a bond's amount in turn.
TEST_F(OfferDesk, TheRepoOfferChecksItsBondsThenSendsThem)
{
    TRepoOfferOpen open;
    open.InterCode = QStringLiteral("R014IB");
    open.ReportCode = QStringLiteral("R014");
    open.StockName = QStringLiteral("R014");
    open.Direction = QStringLiteral("5");
    open.InstrList = QStringLiteral("(956003,1,1)");
    open.Rival = QStringLiteral("1");
    open.FirstSettleType = open.SecondSettleType = QStringLiteral("3");
    open.Rate = 1.85;
    open.UnEntrustAmount = 100;
    open.InstrAmount = 2000;
    open.SettleSpeed = 0;
    open.RepoDays = 7;
    TfrmHGDialogueOfferOp d(nullptr);
    d.Fill(open);
    ASSERT_EQ(d.Bonds.size(), 2);
    // One line holds the whole rest of 100, not the instruction's 2000. The steps measure the
    // typed offer against this sum.
    ASSERT_EQ(d.LineAmounts, QList<double>{100});
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* box;
    };
    // Each pass first asks about both legs (the bank's template settles more favourably).
    const Step steps[] = {
        {"the lines short of the offer", [&d] { d.edtHgTradeBalance->setText(QStringLiteral("90")); },
         "指令报价金额之和与报价金额不同！"},
        {"券款对付 without a DVP account at the bond's custodian",
         [this, &d] {
             SetSysParam(60686, QStringLiteral("1"));
             // Without cash transfers the fund's bank accounts name its DVP accounts.
             SetSysParam(60254, QStringLiteral("0"));
             d.edtHgTradeBalance->setText(QStringLiteral("100"));
         },
         // The fund's DVP account is at 中债登 (240001's custodian), none at 中证登.
         "质押券240205为中证登,当前指令的资产单元或账户没有该托管机构的DVP账户，"},
        {"a bond without amount",
         [this, &d] {
             // The custodian check is switched off again so that the next one is reached. The
             // offer is lowered to 50 along with the emptied bond, because a difference between
             // offer and lines would be refused before the bond is looked at.
             SetSysParam(60686, QStringLiteral("0"));
             d.Bonds[1].Amount = 0;
             d.RecalcLineOfferAmounts();
             d.edtHgTradeBalance->setText(QStringLiteral("50"));
         },
         "[恒远稳健增长混合；利率债组合；R014]质押券存在报价金额为0的记录！"},
    };
    for (const Step& s : steps) {
        s.act();
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 3);
        EXPECT_FALSE(d.CheckBeforeSend()) << s.name;
        // Two questions about the legs come first and the refusal under test is the third box. The
        // size is asserted because the next line reads seen[2].
        ASSERT_EQ(seen.size(), 3) << s.name;
        EXPECT_TRUE(seen[2].startsWith(QString::fromUtf8(s.box))) << s.name << ": " << seen[2].toStdString();
    }
    // The spread restores the second bond, which the last step had emptied. 80 万元 over two bonds
    // is 400,000 yuan each, written below as 4000.00 units of 100 at ratio 100.
    d.edtHgTradeBalance->setText(QStringLiteral("80"));
    d.DistributeTradeBalance();
    EXPECT_EQ(d.LineAmounts, QList<double>{80});
    const TkwPackage p = TkwPackage::CreateFromText(d.OfferText());
    const auto item = [&p](const QString& Name) {
        QString v;
        p.GetValue(Name, v);
        return v;
    };
    EXPECT_EQ(item(QStringLiteral("bondcnt_0")), QStringLiteral("2"));
    EXPECT_EQ(item(QStringLiteral("bond_0_0")), QStringLiteral("1|121|1|240001IB|4000.00|100.000000|1"));
    EXPECT_EQ(item(QStringLiteral("bal_0")), QStringLiteral("800000.00"));
    EXPECT_EQ(item(QStringLiteral("en_rate")), QStringLiteral("1.8500"));
    // The day count is read from the two date fields so that the expected maturity amount follows
    // the dates shown. With 7 days it is 800,000 + 800,000 × 1.85 / 100 × 7 / 365 = 800,283.84.
    const int days = int(d.dtpFirstSettleDate->date().daysTo(d.dtpSecondSettleDate->date()));
    EXPECT_EQ(days, 7);
    EXPECT_EQ(item(QStringLiteral("sclbal_0")), QString::number(800000 + 800000 * 1.85 / 100 * days / 365, 'f', 2));
    EXPECT_EQ(item(QStringLiteral("l_trade_rival_no")), QStringLiteral("1"));

    // A maturity amount typed over the computed one is put to a dealer who asked to be reminded.
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("HGBackBalanceRemind"), QStringLiteral("1"));
    d.edtHgBackBalance->setText(QStringLiteral("1.00"));
    bool valid = true;
    // The validation hook is called directly, with the edit as its own sender, in place of moving
    // the focus. Declining the question has to turn the flag from true to false.
    const QStringList seen = testing_support::RefuseBoxesDuring(
        [&] { d.edtHgBackBalance->OnValidate(d.edtHgBackBalance, valid); });
    EXPECT_FALSE(valid);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("        报价金额:800000元"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("显示的到期清算额:1元"))) << seen[0].toStdString();
}

// Drives the offer list by its two status boxes, then switches the same frame from a bond line to
// a repo line and back, so that leftovers of the previous kind would show.
TEST_F(OfferDesk, TheOfferListFollowsItsBoxesAndTheLinesKind)
{
    TfrmInstrBankDialogueQuery f(nullptr);
    f.show();
    const int today = GetBusinessDate();
    struct Step {
        const char* name;
        bool complete, cancel;
        int rows;
    };
    // 956001 holds a sent, a done and a withdrawn offer, and a quote of another kind.
    f.ShowInstrOffers(QStringLiteral("2"), QStringLiteral("2"), false, today, 1, 1, 956001, QStringLiteral("3"));
    // The sent offer is listed in every step, which gives the 1 with both boxes clear. Each box
    // adds one offer, up to 3, and the quote of another kind is not counted in any step.
    const Step steps[] = {
        {"a fresh frame shows the done offer", true, false, 2},
        {"both boxes clear", false, false, 1},
        {"the withdrawn one by its box", false, true, 2},
        {"both", true, true, 3},
    };
    // A click toggles, so it is made only when the box is not yet in the wanted state. It also
    // takes the path a user's click takes, on which the list is expected to refresh.
    for (const Step& s : steps) {
        if (f.chkComplete->isChecked() != s.complete)
            f.chkComplete->click();
        if (f.chkCancel->isChecked() != s.cancel)
            f.chkCancel->click();
        EXPECT_EQ(f.qryDialogueoffer->RecordCount(), s.rows) << s.name;
    }
    EXPECT_TRUE(f.dbgehDialogueofferHgmortagage->parentWidget()->isHidden()) << "a bond line shows no bonds";
    // A repo rate under one per cent reads as the list writes it, without a leading zero.
    Exec(QStringLiteral("update tbankdialogueoffer set en_rate = 0.85 where l_daily_instruction_no = 956003"), QString());
    f.ShowInstrOffers(QStringLiteral("2"), QStringLiteral("2"), false, today, 1, 1, 956003, QStringLiteral("5"));
    EXPECT_FALSE(f.dbgehDialogueofferHgmortagage->parentWidget()->isHidden());
    EXPECT_EQ(f.qryDialogueofferHgmortagage->RecordCount(), 2);
    const QAbstractItemModel* offers = f.dbgDialogueoffer->model();
    // The column is looked up by its title, as its position is the grid's own affair. The -1
    // survives if no title matches, and the assertion stops the test before an invalid index is
    // read.
    int rate = -1;
    for (int c = 0; c < offers->columnCount(); ++c)
        if (offers->headerData(c, Qt::Horizontal).toString() == QStringLiteral("回购利率(%)"))
            rate = c;
    ASSERT_GE(rate, 0);
    ASSERT_GT(offers->rowCount(), 0);
    EXPECT_EQ(offers->index(0, rate).data().toString(), QStringLiteral(".8500"));
    f.ShowInstrOffers(QStringLiteral("2"), QStringLiteral("2"), false, today, 1, 1, 956001, QStringLiteral("3"));
    EXPECT_TRUE(f.dbgehDialogueofferHgmortagage->parentWidget()->isHidden()) << "hidden again after a repo line";
    EXPECT_FALSE(f.qryDialogueofferHgmortagage->Active());
}

}  // namespace
