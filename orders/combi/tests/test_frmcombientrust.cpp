// The combination entrust grid: its amount, price and row rules as tables, then zhangwei's
// dispensed instructions ticked in the real instruction pane, made rows and sent to the demo
// back office in one call.
#include "orders/combi/frmcombientrust.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/queries/formmaininstrquery.h"
#include "quotes/trendform/trendform.h"
#include "orders/services/send/tests/senddesk.h"

#include "backoffice/core/database.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractSpinBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "framework/data/common/exportdef.h"

// The main program's quote settings, which the shared test host leaves out: a board per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using namespace orders;

// The unit cuts the ratio's share down to whole lots, and what is not yet entrusted caps it. A buy
// of 1,050 with 980 entrusted leaves 70, less than one lot of 100, so the row gets 0.
TEST(CombiRules, AmountsAreCutToTheUnitAndCappedByTheRest)
{
    struct Case {
        const char* name;
        int mode;
        double ratio;
        const char* direction;
        double instr, entrusted, unit;
        bool oddLot;
        double amount;
    };
    // In mode 2 the 1,050 gives 1,000 in lots, more than the rest of 1,050 − 300 = 750; the cap
    // wins and 750 is not cut again to 700. For sales, 95 % of 1,055 is 1,002.25, so 1,000 in lots
    // of 10; with odd lots on, 1,050 is expected, the whole 1,055 in lots of 10. A lot of 100
    // still gives 1,000 for 1,050, odd lots or not.
    const Case cases[] = {
        {"buy of the rest", 1, 100, "1", 1050, 0, 100, true, 1000},
        {"buy with a rest of 70", 1, 100, "1", 1050, 980, 100, true, 0},
        {"buy of the amount capped unrounded", 2, 100, "1", 1050, 300, 100, true, 750},
        {"sell in lots of 100", 1, 100, "2", 1050, 0, 100, false, 1000},
        {"sell in lots of 100, odd lots on", 1, 100, "2", 1050, 0, 100, true, 1000},
        {"sell of 95% in lots of 10", 1, 95, "2", 1055, 0, 10, false, 1000},
        {"sell of 95% takes the odd lots", 1, 95, "2", 1055, 0, 10, true, 1050},
        {"a unit of 0 gives 0", 1, 100, "1", 1050, 0, 0, true, 0},
        {"a lot of 0 gives 0", 1, 100, "2", 1050, 0, 0, true, 0},
        {"other directions 0", 1, 100, "3", 1050, 0, 100, true, 0},
    };
    for (const Case& c : cases) {
        TCombiAmountInput in;
        in.Mode = c.mode;
        in.Ratio = c.ratio;
        in.Direction = QString::fromLatin1(c.direction);
        in.InstrAmount = c.instr;
        in.Entrusted = c.entrusted;
        in.Unit = c.unit;
        in.OddLot = c.oddLot;
        // Starts at a value no case expects, so a call that reports success without writing the
        // amount fails even where 0 is the right answer.
        double amount = -1;
        ASSERT_TRUE(CombiRowAmount(in, amount)) << c.name;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.name;
    }
    TCombiAmountInput other;
    other.Mode = 3;
    // The return value tells the caller whether the amount was set; for another mode the 7 put in
    // here must come back as it was.
    double untouched = 7;
    EXPECT_FALSE(CombiRowAmount(other, untouched));
    EXPECT_EQ(untouched, 7) << "a mode other than 1 and 2 changes nothing";
}

TEST(CombiRules, PricesFollowTheRulesAndLandOnTheTick)
{
    // The tick is passed as a function of the price; a fixed 0.01 keeps the cases down to the
    // rules and the rounding.
    const auto cent = [](double) { return 0.01; };
    struct Case {
        const char* name;
        int buyRule, saleRule;
        const char* type;
        int side;
        double last, instr, price;
    };
    // Type "1" uses the side's rule: for a buy at last 10.23 with rule 1, two ticks of 0.01 give
    // 10.25. Type "5" passes over both the rule and the instruction's price: the buy with an
    // instruction at 9 still gets the last price, 10.234 landing on 10.23. A type or rule that is
    // not covered yields 0 rather than an error.
    const Case cases[] = {
        {"buy: the lower", 0, 0, "1", 1, 10.23, 10.20, 10.20},
        {"buy: no last price takes the instruction's", 0, 0, "1", 1, 0, 10.20, 10.20},
        {"sell: the higher", 0, 0, "1", 2, 10.23, 10.20, 10.23},
        {"buy: last plus two ticks", 1, 0, "1", 1, 10.23, 10.20, 10.25},
        {"sell: instruction plus two ticks", 0, 2, "1", 2, 10.23, 10.20, 10.22},
        {"market instruction: the last", 0, 0, "5", 1, 10.234, 9, 10.23},
        {"10.236 rounds up", 0, 0, "5", 1, 10.236, 9, 10.24},
        {"no rule for other types", 0, 0, "2", 1, 10.23, 10.20, 0},
        {"a rule out of range", 5, 0, "1", 1, 10.23, 10.20, 0},
    };
    for (const Case& c : cases) {
        TCombiPriceRules rules;
        rules.BuyRule = c.buyRule;
        rules.SaleRule = c.saleRule;
        // The two tick counts are set for every case, but they show only under buy rule 1 and sale
        // rule 2; the cases with rule 0 prove that they are not added elsewhere.
        rules.BuyLastTicks = 2;
        rules.SaleInstrTicks = 2;
        EXPECT_NEAR(CombiEntrustPrice(rules, QString::fromLatin1(c.type), c.side, c.last, c.instr, cent), c.price, 1e-9)
            << c.name;
    }
}

TEST(CombiRules, TheRowMemoListsItsReasonsInOrder)
{
    // A Shanghai limit buy of 1,000 at 10.00 that passes every check.
    const auto base = [] {
        // Each case starts from a new copy of this passing row, so its memo holds just the reasons
        // its own change brings about. A check added to the memo code must also pass on these
        // values, or the cases will show its text.
        TCombiRowCheck in;
        in.Market = u"1"_qs;
        in.Direction = u"1"_qs;
        in.StockType = u"0"_qs;
        in.PriceTypeName = u"限价"_qs;
        in.PriceTypeKey = u"0|限价"_qs;
        in.Side = u"1"_qs;
        in.InstrPriceType = u"1"_qs;
        in.Price = 10;
        in.InstrPrice = 10;
        in.Amount = 1000;
        in.InstrAmount = 1000;
        in.BuyUnit = in.SaleUnit = 100;
        in.Tick = 0.01;
        in.Up = 11;
        in.Down = 9;
        in.UpRatio = in.DownRatio = 0.1;
        in.Stockholder = u"B880100001"_qs;
        in.Channel = u"1"_qs;
        return in;
    };
    struct Case {
        const char* name;
        std::function<void(TCombiRowCheck&)> change;
        const char* memo;
        double amount;
    };
    // Reasons are joined by '|', except after the unit message, which ends in its own '!' and is
    // followed directly by the next reason. The texts are compared whole, so their order and
    // separators count as much as their wording.
    const Case cases[] = {
        {"clean", [](TCombiRowCheck&) {}, "", 1000},
        {"unit then no '|' before the next",
         [](TCombiRowCheck& c) {
             c.Amount = 750;
             c.Stockholder.clear();
         },
         "[委托数量]必须是最小数量[100]的整数倍!账户的【股东】设置不正确", 750},
        {"unit rounded down with the host flag",
         [](TCombiRowCheck& c) {
             // With rounding on, 750 becomes 700 in the amount handed back and no reason is given;
             // without it the row keeps 750 and is refused.
             c.Amount = 750;
             c.AutoRound = true;
         },
         "", 700},
        {"a unit of 0 is refused", [](TCombiRowCheck& c) { c.BuyUnit = 0; }, "[委托数量]必须是最小数量[0]的整数倍!", 1000},
        {"limit-up breach as a row error",
         [](TCombiRowCheck& c) {
             // The instruction's price moves along with the row's, otherwise a buy at 11.01
             // against an instruction at 10 would add the reason about exceeding the instruction.
             // Parameter "2" is what makes the limit of 11 a row error here.
             c.Price = c.InstrPrice = 11.01;
             c.LimitParam = u"2"_qs;
         },
         "[委托价格]不得超过涨停价格[11]", 1000},
        {"no limit without a ratio",
         [](TCombiRowCheck& c) {
             // The price is as far above 11 as in the case before; the ratio of 0 alone switches
             // the limit check off.
             c.Price = c.InstrPrice = 11.01;
             c.LimitParam = u"2"_qs;
             c.UpRatio = 0;
         },
         "", 1000},
        {"limits left to the send by parameter 1", [](TCombiRowCheck& c) { c.Price = c.InstrPrice = 11.01; }, "", 1000},
        {"Shenzhen types without limits",
         [](TCombiRowCheck& c) {
             // 11.015 breaks both the limit of 11 and the tick of 0.01, so the memo shows that the
             // exemption drops the first reason and leaves the second.
             c.Price = c.InstrPrice = 11.015;
             c.LimitParam = u"2"_qs;
             c.LimitsExempt = true;
         },
         "[委托价格]必须是最小价差[0.010]的整数倍", 1000},
        {"price 0 on a limit type",
         [](TCombiRowCheck& c) {
             // A price of 0 gives two reasons on a limit type: it must be above zero, and no quote
             // was found. The tick of 0 adds no third one.
             c.Price = 0;
             c.Tick = 0;
         },
         "[委托价格]必须大于零|无法获取行情价格信息,需手工输入", 1000},
        {"price 0 on a market type",
         [](TCombiRowCheck& c) {
             // The instruction becomes type "5" together with the market flag, because a market
             // entrust on a limit instruction is a reason of its own. Only the missing quote is
             // left to report.
             c.Price = 0;
             c.Flag = u"1"_qs;
             c.InstrPriceType = u"5"_qs;
         },
         "无法获取行情价格信息,需手工输入", 1000},
        {"price 0 in market H with code 1",
         [](TCombiRowCheck& c) {
             // The same price of 0 that a Shanghai limit type is refused for twice brings only the
             // quote reason here.
             c.Market = u"H"_qs;
             c.PriceTypeKey = u"1|竞价限价"_qs;
             c.Price = 0;
             c.Tick = 0;
             c.InstrPriceType = u"5"_qs;
         },
         "无法获取行情价格信息,需手工输入", 1000},
        {"conversion at 100.0005 passes",
         [](TCombiRowCheck& c) {
             // The conversion price must be 100 within a small tolerance: 0.0005 off passes, 0.01
             // off does not. Clearing the instruction's price type keeps the instruction's price
             // of 10 from being compared with 100.
             c.Direction = u"A"_qs;
             c.PriceTypeName = u"限价"_qs;
             c.Price = 100.0005;
             c.InstrPriceType.clear();
         },
         "", 1000},
        {"conversion at 100.01 fails",
         [](TCombiRowCheck& c) {
             c.Direction = u"A"_qs;
             c.Price = 100.01;
             c.InstrPriceType.clear();
         },
         "上交所债转股价格必须为100", 1000},
        {"against a limit instruction",
         [](TCombiRowCheck& c) {
             // Two separate faults in one row: 10.5 is above the instruction's 10, and the flag
             // makes it a market entrust on a limit instruction.
             c.Price = 10.5;
             c.Flag = u"1"_qs;
         },
         "限价买入[委托价格]不能高于[指令价格]|[限价]指令不能下达[市价]委托", 1000},
        {"sell above what is there",
         [](TCombiRowCheck& c) {
             // Side and direction change together to make the row a sale. The 1,000 is then
             // measured against the 500 available, a check the row asks for by its own flag.
             c.Side = u"2"_qs;
             c.Direction = u"2"_qs;
             c.CheckSecurities = true;
             c.EnableAmount = 500;
         },
         "卖出可用数量不足", 1000},
        {"beyond the rest, no channel",
         [](TCombiRowCheck& c) {
             // With 500 of the 1,000 already entrusted only 500 are left, so the row's 1,000 is
             // too much; the missing channel comes last in the memo.
             c.Entrusted = 500;
             c.Channel.clear();
         },
         "[委托数量]不能超过[指令未完成数量]|账户的【交易通道】设置不正确", 1000},
    };
    for (const Case& c : cases) {
        TCombiRowCheck in = base();
        c.change(in);
        // The amount is an output beside the memo: the row's own amount, or the rounded one when
        // rounding is on.
        double amount = 0;
        EXPECT_EQ(CombiRowMemo(in, amount), QString::fromUtf8(c.memo)) << c.name;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.name;
    }
}

TEST(CombiRules, TheFairOrderSwapsAndKeepsEveryRecord)
{
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> records;
    for (int i = 0; i < 5; ++i) {
        // Each record gets its own number so that it can be recognised wherever the shuffle leaves
        // it.
        records.push_back(std::make_unique<TIN_SINGLE_ENTRUST>());
        records.back()->l_daily_instruction_no = i;
    }
    int rounds = 0;
    // The third argument reports how many rounds were made; five records with a setting of 2 are
    // expected to take 11.
    TfrmCombiEntrust::ShuffleEntrusts(records, 2, &rounds);
    EXPECT_EQ(rounds, 11);
    std::set<int> seen;
    for (const auto& r : records)
        seen.insert(r->l_daily_instruction_no);
    // A set ignores the order, which is the shuffle's business, but a record lost on the way would
    // leave a number out.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(CombiRules, OnlyNumbersOfTheBookAreTaken)
{
    double v = 0;
    EXPECT_FALSE(BookLabelNumber(u"——"_qs, v)) << "the empty book";
    EXPECT_FALSE(BookLabelNumber(u"-"_qs, v));
    EXPECT_FALSE(BookLabelNumber(QString(), v));
    // The thousands separator must be taken out before conversion, as the book's labels show
    // numbers formatted for reading.
    ASSERT_TRUE(BookLabelNumber(u"1,234.50"_qs, v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
}

// zhangwei's instruction pane and the grid below it, as the trading window wires them.
class CombiEntrustGrid : public SendDesk {
protected:
    // The base desk comes up first, since the skin directory and the store used below belong to
    // it. The memory tables are refreshed before the panes are created, so the panes start with
    // them filled.
    void SetUp() override
    {
        SendDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
        RefreshMemStore(
            u"tstockholder,tstockinfo,tbondproperty,tentrustdirection,tentrustpricetype,tpricetypeinfo,toperconfigure,"
            "tentruststockholder,tmarketdirection,topfundright,tsysparameter"_qs);
        host_ = std::make_unique<QWidget>();
        host_->resize(1000, 700);
        auto* layout = new QVBoxLayout(host_.get());
        auto* sheet = new QWidget(host_.get());
        auto* panel = new QWidget(host_.get());
        layout->addWidget(sheet);
        layout->addWidget(panel);
        // The board is made before the grid because the grid takes a bare pointer to it; the
        // instruction pane likewise has to exist before the grid that reads its ticks.
        board_ = std::make_unique<trendform::TFrmTrendForm>();
        pane_ = CreateInstrQueryPaneCombi(sheet, nullptr, 0);
        grid_ = CreateCombiEntrustPane(panel, pane_, nullptr, 0, board_.get());
        // With the timer stopped, tests call its handler by hand and can count ticks exactly; left
        // running, it could switch the board between two steps.
        grid_->Timer1->stop();
        // Both confirmations are off so that a test can press the send button without having to
        // answer them.
        grid_->SecondConfirm = false;
        grid_->ResultConfirm = false;
        host_->show();
        // The pane's query must have delivered rows before a test can tick one. A failure here is
        // fatal, so the test body is skipped instead of searching an empty tree.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane_->kwtrqrybase->Active() && !pane_->kwtrqrybase->IsEmpty(); }));
    }
    // The reverse of the set-up: the host with its panes goes first, while the board that the grid
    // points to still exists, and the base desk goes last.
    void TearDown() override
    {
        host_.reset();
        board_.reset();
        SendDesk::TearDown();
    }
    // Finds the row by its identify field, a key beginning with the instruction number, and ticks
    // it through the model, as a click on the box would. The assertions leave only this helper, so
    // a test goes on after a failed tick.
    void Tick(const char* key)
    {
        TKWTreeQry* t = pane_->kwtrqrybase;
        const int k = t->FieldByName(QStringLiteral("vc_identify_field")).Index;
        int row = -1;
        for (int r = 0; r < t->RecordCount(); ++r)
            if (t->TextAt(r, k) == QLatin1String(key))
                row = r;
        ASSERT_GE(row, 0) << key;
        const int column = t->FieldByName(QStringLiteral("CHECK_FLAG")).Index;
        ASSERT_TRUE(pane_->dsbase->setData(pane_->dsbase->index(row, column), Qt::Checked, Qt::CheckStateRole));
        // Delivers what the tick has posted to the pane; without this a click straight afterwards
        // could still find the old selection.
        QCoreApplication::sendPostedEvents(pane_);
    }
    // "instruction:amount:price:selected:memo" of every row.
    QStringList Rows()
    {
        QStringList out;
        // Reads the dataset and not the view, so prices appear as stored, 33.6 rather than 33.60,
        // and an empty memo leaves a trailing colon.
        TKwDataSet* q = grid_->kwqrybase;
        const auto at = [q](int r, const char* f) { return q->ValueAt(r, q->FieldByName(QString::fromLatin1(f)).Index()); };
        for (int r = 0; r < q->RecordCount(); ++r)
            out << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(qint64(at(r, "L_DAILY_INSTRUCTION_NO").toDouble()))
                       .arg(at(r, "L_ENTRUST_AMOUNT").toDouble())
                       .arg(at(r, "EN_ENTRUST_PRICE").toDouble())
                       .arg(at(r, "B_FROZEN_FLAG").toBool() ? 1 : 0)
                       .arg(at(r, "VC_MEMO").toString());
        return out;
    }
    // Members are destroyed in reverse order, so the host declared after the board also goes
    // before it if the tear-down did not get that far.
    std::unique_ptr<trendform::TFrmTrendForm> board_;
    std::unique_ptr<QWidget> host_;
    // The pane and the grid are not owned here; both pointers are stale once the host is gone.
    TfrmMainInstrQuery* pane_ = nullptr;
    TfrmCombiEntrust* grid_ = nullptr;
};

TEST_F(CombiEntrustGrid, TickedInstructionsBecomeCheckedRowsOnce)
{
    Tick("912491|1|600000SS|11|1");
    Tick("910001|1|600036SS|11|1");
    Tick("912493|1|600030SS|11|1");
    // One click turns every ticked instruction into a row. The rows are then looked up by content,
    // so their order in the grid does not matter.
    grid_->kwbitbtnInstEnt->click();
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 3) << rows.join(u' ').toStdString();
    EXPECT_TRUE(rows.contains(u"912491:3000:7.85:1:"_qs))
        << "the sell at the higher price: " << rows.join(u' ').toStdString();
    EXPECT_TRUE(rows.contains(u"910001:10000:33.6:1:"_qs)) << rows.join(u' ').toStdString();
    EXPECT_TRUE(rows.contains(u"912493:2000:21.45:1:"_qs)) << "the market instruction at the last price";
    // The instruction's price type is read back as the text it was given: "5" opens every
    // price type of the row, "1" only the limit ones.
    TKwDataSet* q = grid_->kwqrybase;
    QStringList priceTypes;
    for (int r = 0; r < q->RecordCount(); ++r)
        priceTypes << q->TextAt(r, q->FieldByName(u"L_DAILY_INSTRUCTION_NO"_qs).Index()) + u'=' +
                          q->TextAt(r, q->FieldByName(u"C_INSTR_PRICETYPE"_qs).Index());
    // Sorted because the rows may stand in another order than the ticks.
    priceTypes.sort();
    EXPECT_EQ(priceTypes.join(u' '), u"910001=1 912491=1 912493=5"_qs);
    // The same three instructions are still ticked, so this second click offers each of them
    // again.
    grid_->kwbitbtnInstEnt->click();
    EXPECT_EQ(Rows().size(), 3) << "an instruction is added once";
}

// Each row carries its account's entrust way to the send.
TEST_F(CombiEntrustGrid, RowsTakeTheirAccountsEntrustWay)
{
    bo_.exec(u"update tfundinfo set vc_dma_mode = '2'"_qs);
    // The database change has to reach the memory store before the row is made, since the row is
    // expected to carry the new value.
    RefreshMemStore(u"tfundinfo"_qs);
    Tick("912491|1|600000SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    TKwDataSet* q = grid_->kwqrybase;
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->TextAt(0, q->FieldByName(u"VC_DMA_MODE"_qs).Index()), u"2"_qs);
}

// A ratio above 100 is refused for every ticked instruction as its row would be made, and
// no row is made.
TEST_F(CombiEntrustGrid, ARatioAbove100IsRefusedForEachInstruction)
{
    Tick("912491|1|600000SS|11|1");
    Tick("910001|1|600036SS|11|1");
    // Makes sure that the ratio typed next belongs to the chosen option; were the other one
    // checked, the 150 would not be the ratio in use.
    ASSERT_TRUE(grid_->rbNoComplete->isChecked());
    grid_->BcLabelEdit2->setText(u"150"_qs);
    QStringList boxes;
    // Keeps the first line of each box, which carries the message. Two ticks must give two boxes:
    // the refusal of one instruction does not end the run for the others.
    for (const QString& text : testing_support::RefuseBoxesDuring([this] { grid_->kwbitbtnInstEnt->click(); }))
        boxes << text.section(u'\n', 0, 0);
    EXPECT_EQ(boxes, (QStringList{u"比例输入范围为0--100%"_qs, u"比例输入范围为0--100%"_qs}));
    EXPECT_TRUE(Rows().isEmpty()) << Rows().join(u' ').toStdString();
}

// The ratio row at the widths the desk gives its lower pane: both captions and the three buttons
// whole, none over another and all inside the row; where the row has no room the buttons stand
// under the captions. The arrows step their ratio.
TEST_F(CombiEntrustGrid, TheRatioRowReadsWholeAtEveryWidth)
{
    QWidget* row = grid_->findChild<QWidget*>(QStringLiteral("Panel2"));
    ASSERT_TRUE(row);
    const QList<QWidget*> parts{grid_->rbNoComplete,    grid_->BcLabelEdit2, grid_->udNoComplete,
                                grid_->rbInstrAmount,   grid_->BcLabelEdit1, grid_->udInstrAmount,
                                grid_->kwbitbtnInstEnt, grid_->KwBitBtn1,    grid_->btnNo};
    // Down to a pane that holds one ratio a row.
    for (const int width : {1000, 600, 520, 480, 380, 300}) {
        // Two rounds of events, as handling the resize can post further layout work that the first
        // round does not reach.
        host_->resize(width, 700);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect room = row->rect();
        QList<QRect> places;
        for (QWidget* w : parts) {
            const QRect at(w->mapTo(row, QPoint(0, 0)), w->size());
            // the edits and the arrows are as wide as the form makes them
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w)) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << width << " " << w->objectName().toStdString();
            }
            // Positions are mapped into the row, so parts nested in different parents can be
            // compared. Each part is checked against those before it, which covers every pair
            // once.
            EXPECT_TRUE(room.contains(at)) << width << " " << w->objectName().toStdString();
            for (const QRect& other : places)
                EXPECT_FALSE(at.intersects(other)) << width << " " << w->objectName().toStdString();
            places << at;
        }
        // The right edge of the second ratio's edit in the row's coordinates. If the three
        // buttons' bare widths do not fit beside it, they must start lower than the captions; gaps
        // are not counted, so widths near the limit are not judged.
        const int captionsRight = grid_->BcLabelEdit1->mapTo(row, QPoint(grid_->BcLabelEdit1->width(), 0)).x();
        if (row->width() <
            captionsRight + grid_->kwbitbtnInstEnt->width() + grid_->KwBitBtn1->width() + grid_->btnNo->width()) {
            EXPECT_GT(grid_->kwbitbtnInstEnt->mapTo(row, QPoint(0, 0)).y(),
                      grid_->rbNoComplete->mapTo(row, QPoint(0, 0)).y())
                << width;
        }
    }
    grid_->BcLabelEdit2->setText(u"50"_qs);
    grid_->udNoComplete->stepUp();
    EXPECT_NE(grid_->BcLabelEdit2->text(), u"50"_qs) << "a step up raises the ratio";
    // The arrows only give a direction, the ratio itself lives in the edit. Returning to 100
    // leaves room for the next step either way.
    EXPECT_EQ(grid_->udNoComplete->value(), 100) << "the arrows return to their middle";
}

// The grid as its user reads and edits it: the shown columns' titles, the figures by their
// pictures and ids as names, the side's colour; a price typed in place is stored back and
// shown by its picture; an unticked row greys out.
TEST_F(CombiEntrustGrid, TheRowsShowAndEditAsTheUserSeesThem)
{
    Tick("912491|1|600000SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    ASSERT_EQ(Rows().size(), 1);
    QTableView* view = grid_->dbgrdhEntrust;
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(
        testing_support::ShownTitles(view).join(u','),
        u"选,证券代码,证券名称,委托方向,价格类型,委托价格,委托数量,委托金额,可用数量,提示信息,账户,市场,币种,指令序号"_qs)
        << "a one-unit company shows no unit";
    // Searches every column of the model, shown or not, which is why the unit's name can be read
    // below although its column is hidden. An unknown title gives −1, hence an invalid index and
    // empty data.
    const auto column = [m](const QString& title) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    };
    const auto cell = [&](const char* title) { return m->index(0, column(QString::fromUtf8(title))); };
    QStringList shown;
    for (const char* title :
         {"证券代码", "委托方向", "委托价格", "委托数量", "委托金额", "账户", "单元", "市场", "指令序号"})
        shown << cell(title).data().toString();
    // The value is worked out from price and amount: 7.85 × 3,000 = 23,550.00.
    EXPECT_EQ(shown.join(u'|'), u"600000|卖出|7.85|3,000|23,550.00|恒远稳健增长混合|稳健增长-权益单元|上海|912491"_qs);
    EXPECT_EQ(cell("委托方向").data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0)) << "a sell in green";
    EXPECT_EQ(cell("选").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(m->flags(cell("证券代码")) & Qt::ItemIsEditable);

    // Typed in place, by keys.
    const QModelIndex price = cell("委托价格");
    ASSERT_TRUE(m->flags(price) & Qt::ItemIsEditable);
    view->setCurrentIndex(price);
    view->edit(price);
    // Item views create their editors as children of the viewport, so that is where the open one
    // is found.
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"7.85"_qs) << "the editor starts from what the cell shows";
    editor->setText(u"7.9"_qs);
    // Setting the text does not commit it; the Return key does, as for a user.
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits a typed cell on its next turn of the event loop.
    QCoreApplication::sendPostedEvents(view->itemDelegate());
    EXPECT_FALSE(editor->isVisible()) << "the editor closed";
    EXPECT_EQ(price.data().toString(), u"7.90"_qs);
    // Changing the price recalculates the value, 7.90 × 3,000 = 23,700.00, while the stored price
    // below reads 7.9.
    EXPECT_EQ(cell("委托金额").data().toString(), u"23,700.00"_qs);
    EXPECT_TRUE(Rows().first().startsWith(u"912491:3000:7.9:1:"_qs)) << Rows().first().toStdString();

    // Unticked by the user: the row greys out and is no longer chosen.
    EXPECT_NE(price.data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    ASSERT_TRUE(m->setData(cell("选"), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(cell("选").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(price.data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_TRUE(Rows().first().startsWith(u"912491:3000:7.9:0:"_qs)) << Rows().first().toStdString();
}

TEST_F(CombiEntrustGrid, AcceptedRowsLeaveTheGridAndReachThePanes)
{
    Tick("912491|1|600000SS|11|1");
    Tick("910001|1|600036SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    ASSERT_EQ(Rows().size(), 2);
    grid_->btnYes->click();
    EXPECT_EQ(Rows(), QStringList()) << "accepted rows leave";
    // Two rows, one service call: the rows travel together as a combination.
    EXPECT_EQ(Services().count(u"svc_entrustcombi"_qs), 1) << Services().join(u' ').toStdString();
    ASSERT_EQ(panes_.size(), 1u);
    EXPECT_EQ(panes_[0].entrusts.size(), 2u);
    for (const RSubscribeData& d : panes_[0].entrusts) {
        EXPECT_EQ(d.c_launch_flag, u"A"_qs);
        EXPECT_GT(d.l_entrust_serial_no, 0);
    }
    // The instruction pane takes the entrusted amount at once (a sell line stays listed).
    TKwDataSet* lines = pane_->kwqrybase;
    // Without this flag the loop would pass silently if the instruction had dropped out of the
    // pane.
    bool found = false;
    for (int r = 0; r < lines->RecordCount(); ++r)
        if (lines->ValueAt(r, lines->FieldByName(u"L_DAILY_INSTRUCTION_NO"_qs).Index()).toInt() == 912491) {
            EXPECT_EQ(lines->ValueAt(r, lines->FieldByName(u"L_ENTRUST_AMOUNT"_qs).Index()).toDouble(), 3000);
            found = true;
        }
    EXPECT_TRUE(found) << "the pane shows what it showed, with the amounts entrusted";
    // Counts in the back office's own table, so the test does not rest on what the panes were
    // told.
    const QVariant remark = bo_.office().database().scalar(
        u"select count(*) from tentrusts where c_launch_flag = 'A' and l_daily_instruction_no in (912491, 910001)"_qs);
    EXPECT_EQ(remark.toInt(), 2);
}

TEST_F(CombiEntrustGrid, SuspendedRowsGoOrStayByTheAnswer)
{
    Tick("912492|1|600690SS|11|1");
    Tick("910001|1|600036SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    ASSERT_EQ(Rows().size(), 2);
    Seen removed;
    // The answer is arranged before the click, because the dialog opens inside the click and
    // nothing after it runs until the dialog closes.
    Answer(removed, true);
    grid_->btnYes->click();
    EXPECT_EQ(removed.caption, u"信息提示"_qs);
    EXPECT_EQ(removed.rows, QStringList{u"600690|海尔智家"_qs});
    QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 1) << "removed, the suspended row stays unsent";
    EXPECT_TRUE(rows.first().startsWith(u"912492:"_qs));
    // Kept, it goes with the others.
    Tick("912493|1|600030SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    ASSERT_EQ(Rows().size(), 2);
    Seen kept;
    Answer(kept, false);
    grid_->btnYes->click();
    EXPECT_TRUE(kept.opened);
    EXPECT_EQ(Rows(), QStringList());
    // Exactly one entrust of the suspended instruction: had the first send included it, there
    // would now be two.
    EXPECT_EQ(
        bo_.office().database().scalar(u"select count(*) from tentrusts where l_daily_instruction_no = 912492"_qs).toInt(),
        1);
}

TEST_F(CombiEntrustGrid, NothingToSendWhenEverySelectedRowIsSuspended)
{
    Tick("912492|1|600690SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    ASSERT_EQ(Rows().size(), 1);
    Seen told;
    Answer(told);
    grid_->btnYes->click();
    EXPECT_TRUE(told.labels.join(u' ').contains(u"没有可以下达的委托!"_qs)) << told.labels.join(u' ').toStdString();
    // The message alone would not prove that nothing went out, so the service calls are counted
    // too.
    EXPECT_EQ(Services().count(u"svc_entrustcombi"_qs), 0);
}

TEST_F(CombiEntrustGrid, TheBoardFollowsTheRowTheCursorRestsOnAndItsBookFillsTheRows)
{
    Tick("912491|1|600000SS|11|1");
    Tick("910001|1|600036SS|11|1");
    Tick("912493|1|600030SS|11|1");
    grid_->kwbitbtnInstEnt->click();
    ASSERT_EQ(Rows().size(), 3);
    // Ten moves between two ticks: one switch, to the row the cursor rests on.
    grid_->BoardSwitches = 0;
    // Row i % 3 ends on 9 % 3 = 0, so the board must show the first row and none of those passed
    // on the way.
    for (int i = 0; i < 10; ++i)
        grid_->dbgrdhEntrust->selectRow(i % 3);
    const int last = 9 % 3;
    const QString code =
        grid_->kwqrybase->ValueAt(last, grid_->kwqrybase->FieldByName(u"VC_REPORT_CODE"_qs).Index()).toString();
    grid_->Timer1Timer();
    // The first tick after a move only notices that the cursor has changed; the second finds it at
    // rest and switches.
    EXPECT_EQ(grid_->BoardSwitches, 0) << "one tick after the last move";
    grid_->Timer1Timer();
    EXPECT_EQ(grid_->BoardSwitches, 1);
    EXPECT_EQ(board_->Code(), code);
    grid_->Timer1Timer();
    EXPECT_EQ(grid_->BoardSwitches, 1) << "the board already shows it";
    // The first volume click after a switch takes the lot from the pending quote (the desk has
    // no quote server: the chart refuses, and the lot is asked for as a switch leaves it).
    grid_->NeedLotUnit = true;
    grid_->LotUnit = 0;
    QLabel volume(u"5"_qs);
    // The label's number is in lots: 5 becomes five times the lot unit, which this first click has
    // to fetch.
    grid_->TakeBookVolume(&volume);
    EXPECT_FALSE(grid_->NeedLotUnit);
    // −999 stands for no request outstanding.
    EXPECT_EQ(grid_->QuoteRequest, -999) << "the request is consumed";
    const double lot = grid_->LotUnit;
    EXPECT_GT(lot, 0);
    EXPECT_DOUBLE_EQ(grid_->Num("L_ENTRUST_AMOUNT"), 5 * lot);
    volume.setText(u"3"_qs);
    // The lot unit is already known now, so the second click uses the same one and replaces the
    // amount rather than adding to it.
    grid_->TakeBookVolume(&volume);
    EXPECT_DOUBLE_EQ(grid_->Num("L_ENTRUST_AMOUNT"), 3 * lot);
    // A price of the book goes to the rows of the security; the empty book's "——" to none.
    QLabel price(u"——"_qs);
    // Kept for comparison, since a label without a number must leave the price as it is and not
    // set it to 0.
    const double before = grid_->Num("EN_ENTRUST_PRICE");
    grid_->TakeBookPrice(&price);
    EXPECT_DOUBLE_EQ(grid_->Num("EN_ENTRUST_PRICE"), before);
    price.setText(u"21.40"_qs);
    grid_->TakeBookPrice(&price);
    EXPECT_DOUBLE_EQ(grid_->Num("EN_ENTRUST_PRICE"), 21.40);
}

}  // namespace
