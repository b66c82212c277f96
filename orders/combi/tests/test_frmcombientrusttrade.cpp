// The basket window over the demo desk: the memo and tick of a row's validation, the ratios,
// the rows taken from positions, the spreadsheet import into hosted rows and an added
// security.
#include "orders/combi/frmcombientrusttrade.h"

#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "framework/data/common/inifile.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/combi/frmaddcombistock.h"
#include "orders/combi/frmclasspoolimpentrust.h"
#include "orders/combi/tests/basketrows.h"
#include "framework/ui/forms/frmwaittipbox.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using namespace orders;
using namespace kwfield;

// Fixture for a window that stands alone. The window is built once per test over the demo tables,
// and the tests drive it through its public methods and its dataset. HostedBasket adds a quote
// feed and a parent widget on top.
class Basket : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The basket's rows go into the tables before the two refreshes and before the window is
        // made, so the refreshed stores and the window start from a desk that already holds them.
        bo_.exec(QString::fromUtf8(kCombiBasketRows));
        RefreshMemStore(
            u"tfundinfo,tstockholder,tstockinfo,tbondproperty,tentrustdirection,tentrustpricetype,tpricetypeinfo"_qs);
        RefreshMemStore(
            u"tfuturekind,tdictionary,toperconfigure,tcombi,tentruststockholder,tstockholder,tmarketdirection,topfundright"_qs);
        // The window's choices outlive it in this file: an import, for one, writes rbAppend there.
        // It is removed before the window is built and again after it is gone, so no test starts
        // from the choice another one made.
        QFile::remove(TfrmCombiEntrustTrade::ActionIniFile());
        window_ = std::make_unique<TfrmCombiEntrustTrade>();
        window_->judgeSecurities = true;
    }
    void TearDown() override
    {
        // The window goes before the desk it works on. HostedBasket has already reset it by the
        // time it calls this, and a second reset of an empty pointer does nothing.
        window_.reset();
        QFile::remove(TfrmCombiEntrustTrade::ActionIniFile());
        ViewDesk::TearDown();
    }
    // The window's own dataset, not a copy. Text and Num read whichever row is current, so a test
    // must first stand on the row it means, by AppendRow, First or SetRecNo.
    TKwDataSet& Rows() { return *window_->kwqrybase; }
    QString Text(const char* f) { return Rows().FieldByName(QString::fromLatin1(f)).AsString(); }
    double Num(const char* f) { return Rows().FieldByName(QString::fromLatin1(f)).AsFloat(); }

    // A Shanghai buy of 1,000 at 7.60 that passes every check; a case changes what it tests.
    void AppendRow(const std::function<void(TKwDataSet&)>& change)
    {
        TKwDataSet& r = Rows();
        r.Append();
        const auto set = [&r](const char* f, const QVariant& v) { r.FieldByName(QString::fromLatin1(f)).SetValue(v); };
        set("VC_INTER_CODE", u"600000SS"_qs);
        set("VC_REPORT_CODE", u"600000"_qs);
        set("C_MARKET_NO", u"1"_qs);
        set("C_STOCK_TYPE", u"0"_qs);
        set("C_ENTRUST_DIRECTION", u"买入"_qs);
        set("C_ENTRUST_DIRECTION_KEY", u"1|买入"_qs);
        set("C_PRICE_TYPE", u"限价"_qs);
        set("C_PRICE_TYPE_KEY", u"0|限价"_qs);
        set("C_BUY_DIRECTION", u"1"_qs);
        set("EN_ENTRUST_PRICE", 7.6);
        set("L_ENTRUST_AMOUNT", 1000.0);
        set("L_BUY_UNIT", 100);
        set("L_SALE_UNIT", 1);
        set("L_ENABLE_AMOUNT", 50000.0);
        set("EN_ENABLE_BALANCE", 10000000.0);
        set("VC_STOCKHOLDER_ID", u"B880100001"_qs);
        set("VC_REPORT_SEAT", u"23560"_qs);
        set("L_INSTR_AMOUNT", 1000.0);
        // The change runs after the defaults and before Post, so a case overrides single fields
        // and the row is stored once, already in its final form. The row stays current afterwards,
        // which is what ValidateRow and the ratio calls in the tests work on.
        change(r);
        r.Post();
    }
    std::unique_ptr<TfrmCombiEntrustTrade> window_;
};

// The same write as the lambda in AppendRow, for any dataset: the cases use it on the open basket
// row, and Positions uses it to fill its own table. The dataset must be in an append or edit when
// it is called.
void Put(TKwDataSet& r, const char* f, const QVariant& v)
{
    r.FieldByName(QString::fromLatin1(f)).SetValue(v);
}

TEST_F(Basket, ValidationWritesTheReasonsAndTicksOnlyCleanRows)
{
    // The memo is the whole expected text, and an empty one also stands for "the row gets ticked".
    // A new case therefore states both outcomes with this one string.
    struct Case {
        const char* name;
        std::function<void(TKwDataSet&)> change;
        const char* memo;
    };
    // Each case breaks one thing in a row that otherwise passes, except the one that joins two
    // reasons. The memo is compared whole, so a second reason appearing by accident fails the case
    // too.
    const Case cases[] = {
        {"clean", [](TKwDataSet&) {}, ""},
        {"no price", [](TKwDataSet& r) { Put(r, "EN_ENTRUST_PRICE", 0.0); },
         "[委托价格]必须大于零|无法获取行情价格信息,需手工输入"},
        {"unit, then cash straight after its bang",
         [](TKwDataSet& r) {
             // Two faults at once: 150 is no multiple of the buy unit 100, and 150 × 7.60 = 1,140
             // is more than the 100 of cash. The first reason ends in its own bang, and the second
             // follows with no separator.
             Put(r, "L_ENTRUST_AMOUNT", 150.0);
             Put(r, "EN_ENABLE_BALANCE", 100.0);
         },
         "[委托数量]必须是最小数量[100]的整数倍!可用金额不足"},
        {"above the limit-up",
         [](TKwDataSet& r) {
             // The row's price of 7.60 is over 7.50. The ratio matters as much as the limit: the
             // later case that sets only EN_UP_PRICE gets no memo at the same price.
             Put(r, "EN_UP_PRICE", 7.5);
             Put(r, "en_uplimited_ratio", 0.1);
         },
         "[委托价格]不得超过涨停价格[7.5]"},
        {"above the limit-up within the tolerance",
         [](TKwDataSet& r) {
             // 7.60 is above this limit by only 0.0000000001. Such a difference is floating-point
             // noise, so the comparison has to let it pass; a bare greater-than would refuse the
             // row.
             Put(r, "EN_UP_PRICE", 7.5999999999);
             Put(r, "en_uplimited_ratio", 0.1);
         },
         ""},
        {"a limit-up without its check", [](TKwDataSet& r) { Put(r, "EN_UP_PRICE", 7.5); }, ""},
        {"price type typed wrong", [](TKwDataSet& r) { Put(r, "C_PRICE_TYPE_KEY", u"error"_qs); }, "[价格类型]输入不正确"},
        {"seat not found", [](TKwDataSet& r) { Put(r, "VC_REPORT_SEAT", u"error"_qs); }, "股东的【席位】设置不正确"},
        {"no holder", [](TKwDataSet& r) { Put(r, "VC_STOCKHOLDER_ID", QString()); }, "账户的【股东】设置不正确"},
        {"a sell above the usable amount",
         [](TKwDataSet& r) {
             // The default amount of 1,000 is one share more than the 999 that may be sold, so
             // this sits right at the edge of the check.
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"2|卖出"_qs);
             Put(r, "C_BUY_DIRECTION", u"2"_qs);
             Put(r, "L_ENABLE_AMOUNT", 999.0);
         },
         "卖出可用数量不足"},
        {"conversion on Shanghai at 100.0005",
         [](TKwDataSet& r) {
             // This pair of cases brackets the tolerance around 100: a price off by 0.0005 still
             // counts as 100, and one off by 0.002 does not. An exact comparison of doubles would
             // fail the first.
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"A|债转股"_qs);
             Put(r, "EN_ENTRUST_PRICE", 100.0005);
         },
         ""},
        {"conversion on Shanghai at 100.002",
         [](TKwDataSet& r) {
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"A|债转股"_qs);
             Put(r, "EN_ENTRUST_PRICE", 100.002);
         },
         "上交所债转股价格必须为100"},
        {"limit instruction bought above its price",
         [](TKwDataSet& r) {
             // The row buys at 7.60 while the instruction allows 7.50. Price type 1 on the
             // instruction goes with the price here; the other cases set neither.
             Put(r, "C_INSTR_PRICETYPE", u"1"_qs);
             Put(r, "EN_INSTR_PRICE", 7.5);
         },
         "限价买入[委托价格]不能高于[指令价格]"},
        {"futures limit buy above the kind's maximum",
         [](TKwDataSet& r) {
             // The futures case replaces the code, market, direction and price type together,
             // since the defaults describe a Shanghai share. The unit becomes 1 as well: with the
             // default of 100, the 25 lots would also be refused as no whole multiple, and the
             // maximum of 20 would not be the only reason.
             Put(r, "VC_INTER_CODE", u"IF2701ZJ"_qs);
             Put(r, "C_MARKET_NO", u"7"_qs);
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"V|买入开仓"_qs);
             Put(r, "C_PRICE_TYPE_KEY", u"2|限价"_qs);
             Put(r, "EN_ENTRUST_PRICE", 3912.6);
             Put(r, "L_ENTRUST_AMOUNT", 25.0);
             Put(r, "L_BUY_UNIT", 1);
         },
         "限价买入委托数量不能超过20"},
    };
    for (const Case& c : cases) {
        // Emptying first leaves the case's row as the only one, so neither a memo nor a tick of
        // the previous case can be read by mistake.
        Rows().EmptyDataSet();
        AppendRow(c.change);
        window_->ValidateRow(false);
        EXPECT_EQ(Text("VC_MEMO"), QString::fromUtf8(c.memo)) << c.name;
        // The first character of an empty C string is its terminating zero, so !*c.memo is true
        // just for the cases that expect no reason.
        EXPECT_EQ(Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean(), !*c.memo) << c.name;
    }
}

// The basket as its user reads and edits it: the shown columns' titles, figures by their
// pictures, ids and the market as names, the side's colour, a ticked row's figures in the
// editing colour; an amount typed in place is stored back; an unticked row greys out.
// The instruction's price type is a code, not a figure: each row reads back the code it was
// given, a letter as well as a digit, and an instruction without one stays without one.
TEST_F(Basket, TheInstructionsPriceTypeStaysTheCodeItWasGiven)
{
    // The letter would not survive a numeric field, and the empty string would come back as a zero
    // from one. The rows pile up here without harm, because each new row is the current one when
    // it is read.
    const char* const codes[] = {"1", "5", "a", ""};
    for (const char* code : codes) {
        AppendRow([code](TKwDataSet& r) { Put(r, "C_INSTR_PRICETYPE", QString::fromLatin1(code)); });
        EXPECT_EQ(Text("C_INSTR_PRICETYPE"), QString::fromLatin1(code)) << code;
    }
}

TEST_F(Basket, TheRowsShowAndEditAsTheUserSeesThem)
{
    AppendRow([](TKwDataSet& r) { Put(r, "L_FUND_ID", 1.0); });
    // AppendRow gives the row no balance, so the 7,600.00 read below is worked out by the window
    // from 1,000 × 7.60.
    window_->ValidateRow(false);
    QTableView* view = window_->dbgrdhEntrust;
    QAbstractItemModel* m = view->model();
    // The titles are compared as one joined string, which pins their order as well as which
    // columns are shown.
    EXPECT_EQ(
        testing_support::ShownTitles(view).join(u','),
        u"选,证券代码,证券名称,委托方向,价格类型,委托价格,委托数量,委托金额,权重(%),可用数量,可用金额,导入数量,导入金额,提示信息,账户,市场,币种"_qs)
        << "a one-unit company shows no unit";
    // Finds the cell of the first row by its column title, so the checks do not depend on column
    // numbers. It asks the model anew on each call, and so can be used again after an edit.
    const auto cell = [m](const char* title) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title))
                return m->index(0, c);
        // An invalid index answers data() with an empty value, so a title that is missing shows up
        // as a failed comparison and not as a crash.
        return QModelIndex();
    };
    QStringList shown;
    for (const char* title :
         {"证券代码", "委托方向", "委托价格", "委托数量", "委托金额", "可用数量", "可用金额", "账户", "市场"})
        shown << cell(title).data().toString();
    EXPECT_EQ(shown.join(u'|'), u"600000|买入|7.60|1,000|7,600.00|50,000|10,000,000.00|恒远稳健增长混合|上海"_qs);
    EXPECT_EQ(cell("选").data(Qt::EditRole).toString(), u"True"_qs);
    EXPECT_EQ(cell("委托方向").data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << "a buy in red";
    for (const char* title : {"委托价格", "委托数量", "委托金额"}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(cell(title).data(Qt::BackgroundRole).value<QColor>(), QColor(247, 99, 49));
        EXPECT_EQ(cell(title).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        EXPECT_TRUE(m->flags(cell(title)) & Qt::ItemIsEditable);
    }
    EXPECT_FALSE(m->flags(cell("证券代码")) & Qt::ItemIsEditable);
    EXPECT_EQ(cell("委托数量").data(Qt::EditRole).toString(), u"1,000"_qs) << "the editor starts from what shows";

    // The typed text carries its thousands separator and must still be stored as the number 2000.
    // The amount of money follows in the same step: 2,000 × 7.60 = 15,200.00.
    EXPECT_TRUE(m->setData(cell("委托数量"), u"2,000"_qs, Qt::EditRole));
    EXPECT_EQ(Num("L_ENTRUST_AMOUNT"), 2000.0);
    EXPECT_EQ(cell("委托数量").data().toString(), u"2,000"_qs);
    EXPECT_EQ(cell("委托金额").data().toString(), u"15,200.00"_qs);

    // SetTick and SetAmountText count rows from 0, whereas SetRecNo in the other tests counts from
    // 1.
    window_->SetTick(0, false);
    EXPECT_EQ(cell("选").data(Qt::EditRole).toString(), u"False"_qs);
    for (const char* title : {"证券代码", "委托价格"})
        EXPECT_EQ(cell(title).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192)) << title;
}

TEST_F(Basket, AFaultyRowTickedByHandStaysHalfTickedAndACorrectionTicksIt)
{
    // 150 shares against a buy unit of 100 is the fault that keeps this row from being ticked.
    AppendRow([](TKwDataSet& r) { Put(r, "L_ENTRUST_AMOUNT", 150.0); });
    window_->ValidateRow(false);
    EXPECT_FALSE(Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean());
    window_->SetTick(0, true);
    // The tick has three states: true, false and null for half ticked. IsNull is asked directly
    // because a plain boolean reading cannot tell all three apart.
    EXPECT_TRUE(Rows().FieldByName(u"B_FROZEN_FLAG"_qs).IsNull());
    // The correction both ticks the row, with no further call to ValidateRow or SetTick, and
    // renews the balance: 200 × 7.60 = 1,520.
    window_->SetAmountText(0, u"200"_qs);
    EXPECT_TRUE(Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean());
    EXPECT_EQ(Num("EN_BALANCE"), 1520.0);
    // A row without a security goes when it is ticked.
    AppendRow([](TKwDataSet& r) { Put(r, "VC_INTER_CODE", QString()); });
    window_->SetTick(1, true);
    EXPECT_EQ(Rows().RecordCount(), 1);
}

TEST_F(Basket, RatiosTurnTheImportedFiguresIntoAmountsWithinTheCaps)
{
    struct Case {
        const char* name;
        int kind;
        double ratio;
        std::function<void(TKwDataSet&)> change;
        double amount;
    };
    // Kind 1 takes a share of the imported balance and divides it by the price; kind 2 takes a
    // share of the imported amount. With kind 2, 33% of 1,000 is 330, cut to 300 by the lot of
    // 100. The cash of 2,500 pays for 328 shares at 7.60, again 300.
    const Case cases[] = {
        {"half the balance at 10", 1, 50,
         [](TKwDataSet& r) {
             // Half of 100,000 is 50,000, and at a price of 10 that makes 5,000 shares, already
             // whole lots.
             Put(r, "EN_INSTR_BALANCE", 100000.0);
             Put(r, "EN_ENTRUST_PRICE", 10.0);
         },
         5000},
        {"a third of the shares, to whole lots", 2, 33, [](TKwDataSet&) {}, 300},
        {"a buy capped by the cash", 2, 100, [](TKwDataSet& r) { Put(r, "EN_ENABLE_BALANCE", 2500.0); }, 300},
        {"a sell capped by what is usable", 2, 100,
         [](TKwDataSet& r) {
             // The full 1,000 imported shares are asked for, but only 200 may be sold, so the
             // usable amount decides.
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"2|卖出"_qs);
             Put(r, "L_ENABLE_AMOUNT", 200.0);
         },
         200},
        {"a price of 0 divides to nothing", 1, 50, [](TKwDataSet& r) { Put(r, "EN_ENTRUST_PRICE", 0.0); }, 0},
    };
    for (const Case& c : cases) {
        Rows().EmptyDataSet();
        AppendRow(c.change);
        window_->SetRowAmountByRatio(c.kind, c.ratio);
        EXPECT_EQ(Num("L_ENTRUST_AMOUNT"), c.amount) << c.name;
    }
    QString shown;
    // The handler is set before the call, since a modal box holds the caller until it is closed.
    // Set afterwards, it would never get its turn.
    testing_support::WhenModal([&](QWidget* w) {
        shown = testing_support::BoxText(w);
        testing_support::CloseBox(w);
    });
    window_->SetRowAmountByRatio(2, -1);
    EXPECT_TRUE(shown.startsWith(u"比例输入不能小于0"_qs)) << shown.toStdString();
    // The last case left the amount at 0, and the refused ratio must not change it: -1% of the
    // 1,000 imported shares would otherwise give -10.
    EXPECT_EQ(Num("L_ENTRUST_AMOUNT"), 0);
}

// The pane's rows as its dataset holds them.
std::unique_ptr<TKwDataSet> Positions()
{
    auto q = std::make_unique<TKwDataSet>();
    q->AddField(u"l_fund_id"_qs, ftFloat);
    q->AddField(u"l_asset_id"_qs, ftFloat);
    q->AddField(u"vc_inter_code"_qs, ftString, 16);
    q->AddField(u"c_market_no"_qs, ftString, 1);
    q->AddField(u"c_position_flag"_qs, ftString, 1);
    q->AddField(u"l_usable_amount"_qs, ftFloat);
    q->AddField(u"en_last_price"_qs, ftFloat);
    q->CreateDataSet();
    // Four positions for four outcomes: a share, a futures position under each of the two flags,
    // and a share without a price. They belong to two funds, so the rows cannot all take their
    // account from one place.
    const struct {
        double fund, asset;
        const char* code;
        const char* market;
        const char* flag;
        double usable, price;
    } rows[] = {{1, 11, "600000SS", "1", "1", 20000, 7.6},
                {20, 91, "IF2701ZJ", "7", "1", 3, 3912.6},
                {20, 91, "IF2703ZJ", "7", "2", 2, 3920.2},
                {20, 91, "603999SS", "1", "1", 500, 0}};
    for (const auto& p : rows) {
        q->Append();
        Put(*q, "l_fund_id", p.fund);
        Put(*q, "l_asset_id", p.asset);
        Put(*q, "vc_inter_code", QString::fromLatin1(p.code));
        Put(*q, "c_market_no", QString::fromLatin1(p.market));
        Put(*q, "c_position_flag", QString::fromLatin1(p.flag));
        Put(*q, "l_usable_amount", p.usable);
        Put(*q, "en_last_price", p.price);
        q->Post();
    }
    // The cursor is left on the second row, neither the first nor the last, so that loading which
    // walks the table and does not return to its place is noticed.
    q->First();
    q->Next();
    return q;
}

TEST_F(Basket, PositionsBecomeRowsToCloseAndThePaneKeepsItsPlace)
{
    auto positions = Positions();
    window_->LoadFromPositions(*positions);
    EXPECT_TRUE(window_->PositionMode());
    EXPECT_EQ(positions->RecNo(), 2) << "the pane's cursor stays";
    ASSERT_EQ(Rows().RecordCount(), 4);
    EXPECT_EQ(window_->lblRecNum->text(), u"4"_qs);
    // The share positions become sells (2) at price type 0. The futures become W for flag 1 and Y
    // for flag 2, both at price type 2. The last row has no price and so stays without its tick.
    const struct {
        const char* direction;
        const char* priceType;
        double enable;
        bool ticked;
    } want[] = {{"2", "0", 20000, true}, {"W", "2", 3, true}, {"Y", "2", 2, true}, {"2", "0", 500, false}};
    for (int i = 0; i < 4; ++i) {
        Rows().SetRecNo(i + 1);
        EXPECT_EQ(Text("C_ENTRUST_DIRECTION_KEY").left(1), QString::fromLatin1(want[i].direction)) << i;
        EXPECT_EQ(Text("C_PRICE_TYPE_KEY").left(1), QString::fromLatin1(want[i].priceType)) << i;
        EXPECT_EQ(Num("L_ENABLE_AMOUNT"), want[i].enable) << i;
        // The whole usable amount is proposed for closing, so both amount fields hold the same
        // figure.
        EXPECT_EQ(Num("L_ENTRUST_AMOUNT"), want[i].enable) << i;
        EXPECT_EQ(Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean(), want[i].ticked) << i << Text("VC_MEMO").toStdString();
    }
    // The loop ends on the fourth row, the one with a price of 0, and this is its memo.
    EXPECT_EQ(Text("VC_MEMO"), u"[委托价格]必须大于零|无法获取行情价格信息,需手工输入"_qs);
    Rows().SetRecNo(2);
    // A futures limit price has the key 2 and a share's has the key 0, yet both show the same name
    // to the user.
    EXPECT_EQ(Text("C_PRICE_TYPE"), u"限价"_qs);

    // "重置" in position mode closes without asking.
    window_->show();
    EXPECT_EQ(window_->btnNo->text(), u"取消"_qs);
    window_->btnNoClick();
    EXPECT_FALSE(window_->isVisible());
}

// ---- hosted basket: import and add -------------------------------------------------------

class HostedBasket : public Basket {
protected:
    void SetUp() override
    {
        // The base builds the window, which then exists before the feed and the executor. What
        // needs those two therefore starts only further down.
        Basket::SetUp();
        QuoteFeedOptions o;
        o.port = 0;
        // The tests compare last prices exactly, so the feed runs on a fixed clock with no ticks,
        // and the prices stay as they are set below.
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        o.securities = {{"1", "600000", QStringLiteral("浦发银行"), 7600, 100}};
        feed_ = std::make_unique<QuoteFeed>(o);
        feed_->start();
        InstallQuoteDetailServices(bo_.office(), *feed_);
        // The feed takes prices as whole thousandths: 7900 is read back as 7.9, 32100 as 32.1 and
        // 3950000 as 3950. Each security gets a different price, so a quote that lands on the
        // wrong row is visible.
        feed_->setQuote(u"1"_qs, u"600000"_qs, QJsonObject{{"last", 7900}});
        feed_->setQuote(u"1"_qs, u"600036"_qs, QJsonObject{{"last", 32100}});
        feed_->setQuote(u"7"_qs, u"IF2701"_qs, QJsonObject{{"last", 3950000}});
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        // The global setter gets a bare pointer and the fixture keeps the ownership. TearDown must
        // therefore clear the global before it destroys the executor.
        SetExecuteManager(executor_.get());
        host_ = std::make_unique<QWidget>();
        // Being a child widget is what makes this window hosted. Qt hides a widget when its parent
        // is set, hence the show() for both below. The host now counts as its parent and would
        // delete it, while window_ owns it too, so the window has to be destroyed before the host.
        window_->setParent(host_.get(), Qt::Widget);
        host_->show();
        window_->show();
        // The order matters: the unit picker lists units by the funds in FundIds, so the fund is
        // named and the list refreshed before unit 11 can be chosen from it.
        window_->bcFund->SetValue(u"1"_qs);
        window_->bcAsset->FundIds = u"1"_qs;
        window_->bcAsset->RefreshItems();
        window_->bcAsset->SetValue(u"11"_qs);
    }
    void TearDown() override
    {
        // Background work started by a test may still be running and using the window, so it is
        // waited out before anything is destroyed. An expectation and not an assertion: after a
        // timeout the rest of the clean-up still has to run.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        window_.reset();
        host_.reset();
        SetExecuteManager(nullptr);
        executor_.reset();
        // The services were installed with a reference to the feed, so they are taken off the desk
        // before the feed is stopped and destroyed.
        for (const char* service : {"svc_gethq_detail", "svc_getQHhq_detail", "svc_getQHhq_simple"})
            bo_.services().remove(QString::fromLatin1(service));
        feed_->stop();
        feed_.reset();
        Basket::TearDown();
    }
    // The import dialog as "导入" opens it, with this file and mode; the boxes it shows.
    QStringList Import(const QString& file, bool quantityMode)
    {
        QStringList boxes;
        // The handler is set before the click, which opens the dialog and returns only once the
        // dialog is closed. The list captured by reference is therefore complete when Import
        // returns it. The dialog is picked by its object name, and the unchecked cast below relies
        // on that name.
        testing_support::WhenModalNamed(u"frmClassPoolimpEntrust"_qs, [&, file, quantityMode](QWidget* w) {
            auto* d = static_cast<TfrmClassPoolimpEntrust*>(w);
            (quantityMode ? d->rbAppend : d->rbReplace)->setChecked(true);
            d->edtFilePath->setText(file);
            // The first line of each box: the rest is the box's own "显示所有...".
            for (const QString& b : testing_support::RefuseBoxesDuring([d] { d->btnOKClick(); }))
                boxes << b.section(u'\n', 0, 0);
            // After a refused file the dialog can still be open. It is closed here, since the
            // click that opened it would otherwise not return.
            if (d->isVisible())
                d->reject();
        });
        window_->kwbitbtnInstEntClick();
        return boxes;
    }
    std::unique_ptr<QuoteFeed> feed_;
    std::unique_ptr<TExecuteManager> executor_;
    std::unique_ptr<QWidget> host_;
    QTemporaryDir dir_;
};

QStringList FirstLines(const QStringList& boxes)
{
    QStringList out;
    for (const QString& b : boxes)
        out << b.section(u'\n', 0, 0);
    return out;
}

// A workbook of the title and Rows lines of 600000 bought at 7.60.
QString Sheet(const QString& path, int Rows)
{
    TWorkbookWriter w(path);
    const int s = w.AddSheet();
    const QStringList titles = {u"证券代码"_qs, u"证券名称"_qs, u"交易市场"_qs, u"委托方向"_qs,
                                u"价格类型"_qs, u"委托价格"_qs, u"委托数量"_qs, u"委托金额"_qs};
    for (int c = 0; c < titles.size(); ++c)
        w.WriteText(s, 0, c, titles[c]);
    // Row 0 holds the titles, so the data starts at 1, and a count of 0 gives a sheet of titles
    // alone. The name column stays blank: the code and market have to be enough to find the
    // security.
    for (int r = 1; r <= Rows; ++r) {
        w.WriteText(s, r, 0, u"600000"_qs);
        w.WriteText(s, r, 2, u"1"_qs);
        w.WriteText(s, r, 3, u"买入"_qs);
        w.WriteText(s, r, 4, u"限价"_qs);
        w.WriteNumber(s, r, 5, 7.6);
        w.WriteNumber(s, r, 6, 100);
        // The balance agrees with the other two figures, 100 × 7.60 = 760, so a line gives no
        // reason to be refused.
        w.WriteNumber(s, r, 7, 760);
    }
    w.Save();
    return path;
}

TEST_F(HostedBasket, TheSheetSizeIsBoundedAtFiveHundredSecurities)
{
    // The file names count the title row and the last argument does not: 502.xlsx holds 501
    // securities, the first number refused, and 501.xlsx holds 500, the last one accepted.
    const QStringList refused = Import(Sheet(dir_.filePath(u"502.xlsx"_qs), 501), true);
    EXPECT_EQ(refused, QStringList{u"导入文件证券条数超过500条，不允许导入。"_qs});
    const QStringList read = Import(Sheet(dir_.filePath(u"501.xlsx"_qs), 500), true);
    EXPECT_EQ(read, QStringList{u"成功导入500条,失败0条"_qs}) << "the same security 500 times: the first one stays";
    // The dialog's message comes before the basket is filled. The test waits until the row is
    // there and the progress panel has gone, as either one alone could be seen too early.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Rows().RecordCount() == 1 && !window_->KwTranWinControl1->isVisible(); }, 20000));
    EXPECT_EQ(IniFile(TfrmCombiEntrustTrade::ActionIniFile()).readString(u"EntrustTrade_Action"_qs, u"rbAppend"_qs),
              u"1"_qs);
    // This file is never written, so the refusal shows that the extension is judged before the
    // file is opened.
    const QStringList wrong = Import(dir_.filePath(u"basket.csv"_qs), true);
    EXPECT_EQ(wrong, QStringList{u"无法识别的文件类型:.csv"_qs});
    // The extension is accepted here but the content is no workbook, so this one reaches the
    // opening step and fails there.
    QFile junk(dir_.filePath(u"junk.xlsx"_qs));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    EXPECT_EQ(Import(junk.fileName(), true), QStringList{u"打开EXCEL文件出错"_qs});
    EXPECT_EQ(Import(Sheet(dir_.filePath(u"titles.xlsx"_qs), 0), true), QStringList{u"请检查导入文件。"_qs});
}

TEST_F(HostedBasket, TheWaitBoxFollowsTheReadingAndClosesWithTheEndMessage)
{
    const QString file = Sheet(dir_.filePath(u"three.xlsx"_qs), 3);
    // The starting values are ones the checks do not accept. If the end message never appears, the
    // expectations fail instead of passing on leftovers.
    struct {
        bool visible = false;
        QString tip;
        int value = -1, maximum = -1;
    } atMessage;
    bool closedAfter = false;
    testing_support::WhenModalNamed(u"frmClassPoolimpEntrust"_qs, [&](QWidget* w) {
        auto* d = static_cast<TfrmClassPoolimpEntrust*>(w);
        d->rbAppend->setChecked(true);
        d->edtFilePath->setText(file);
        // A second handler inside the first: the dialog's button holds its caller at the end
        // message, so the wait box can be seen behind it only from within that message's handler.
        // The state is copied there, because the box is gone once btnOKClick returns.
        testing_support::WhenModal([&, d](QWidget* box) {
            atMessage = {d->WaitBox->isVisible(), d->WaitBox->stxTip->text(), d->WaitBox->PrgBar->value(),
                         d->WaitBox->PrgBar->maximum()};
            testing_support::CloseBox(box);
        });
        d->btnOKClick();
        closedAfter = !d->WaitBox->isVisible();
        if (d->isVisible())
            d->reject();
    });
    window_->kwbitbtnInstEntClick();
    EXPECT_TRUE(atMessage.visible) << "the box stays up behind the end message";
    EXPECT_EQ(atMessage.tip, u"读取文件完成"_qs);
    EXPECT_EQ(atMessage.value, 3) << "full at the last row";
    EXPECT_EQ(atMessage.maximum, 3) << "the sheet's rows less the title row";
    EXPECT_TRUE(closedAfter);
}

TEST_F(HostedBasket, AnOlderWorkbookFillsStockRowsThenFuturesRowsFromTheBackOffice)
{
    const QString file = dir_.filePath(u"basket.xls"_qs);
    // The workbook is built into the test program as a Qt resource. It is copied out so that the
    // import gets an ordinary path on disk, like a file the user picks.
    ASSERT_TRUE(QFile::copy(u":/basket/basket.xls"_qs, file));
    // Rows of names and codes; the fractional amount fails, the repeat counts, the total
    // row is no failure.
    EXPECT_EQ(Import(file, true), QStringList{u"成功导入4条,失败1条"_qs});
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Rows().RecordCount() == 3 && !window_->KwTranWinControl1->isVisible(); }, 20000));
    EXPECT_TRUE(window_->Panel6->isVisible() || !window_->isVisible());
    // The order prices differ from the last prices in each row, so a row that takes one for the
    // other fails. The shares come first and the futures last, whatever order the sheet had.
    const struct {
        const char* code;
        const char* direction;
        const char* priceType;
        double price, amount, last;
    } want[] = {
        {"600000", "1", "0", 7.6, 1000, 7.9}, {"600036", "2", "a", 32, 500, 32.1}, {"IF2701", "V", "2", 3912.6, 2, 3950}};
    // SetRecNo counts from 1, the expected rows from 0.
    for (int i = 0; i < 3; ++i) {
        Rows().SetRecNo(i + 1);
        EXPECT_EQ(Text("VC_REPORT_CODE"), QString::fromLatin1(want[i].code)) << i;
        EXPECT_EQ(Text("C_ENTRUST_DIRECTION_KEY").left(1), QString::fromLatin1(want[i].direction)) << i;
        EXPECT_EQ(Text("C_PRICE_TYPE_KEY").left(1), QString::fromLatin1(want[i].priceType)) << i;
        EXPECT_EQ(Num("EN_ENTRUST_PRICE"), want[i].price) << i;
        EXPECT_EQ(Num("L_INSTR_AMOUNT"), want[i].amount) << i;
        EXPECT_EQ(Num("L_FUND_ID"), 1) << i;
        EXPECT_EQ(Num("en_last_price"), want[i].last) << i << " the quote detail of its own security";
    }
    Rows().SetRecNo(1);
    EXPECT_GT(Num("EN_ENABLE_BALANCE"), 0) << "the unit's Shanghai cash";
    Rows().SetRecNo(2);
    EXPECT_GT(Num("L_ENABLE_AMOUNT"), 0) << "what the unit may sell of 600036";

    // The add dialog: the security already in the basket is refused; a new one fills a row.
    auto line = std::make_unique<TCombiStockInfo>();
    // Only the code is filled in, which is enough for the refusal: the basket recognises a repeat
    // without looking at the amount, price or direction.
    line->vc_inter_code = u"600000SS"_qs;
    QString shown;
    testing_support::WhenModal([&](QWidget* w) {
        shown = testing_support::BoxText(w);
        testing_support::CloseBox(w);
    });
    window_->OnStockAdded(std::move(line));
    EXPECT_TRUE(shown.startsWith(u"该证券已存在。"_qs)) << shown.toStdString();
    EXPECT_EQ(Rows().RecordCount(), 3);
}

TEST_F(HostedBasket, TheAddDialogChecksItsLineAndTheWindowWritesTheRow)
{
    // The boxes are gathered while the dialog is open and checked after it has closed. Three
    // entries are expected: one from the code check and two from the amounts that fail.
    std::vector<QStringList> seen;
    testing_support::WhenModalNamed(u"frmAddCombiStock"_qs, [&](QWidget* w) {
        auto* d = static_cast<TfrmAddCombiStock*>(w);
        EXPECT_EQ(d->FundId, u"1"_qs);
        EXPECT_EQ(d->AssetId, u"11"_qs);
        // An amount typed before any security has no unit to be a multiple of.
        const auto amountWithoutSecurity = [d] {
            d->bcdtAmount->SetValue(u"150"_qs);
            bool ok = false;
            const QStringList boxes = testing_support::RefuseBoxesDuring([&] { ok = d->CheckAmount(); });
            return ok && boxes.isEmpty();
        };
        EXPECT_TRUE(amountWithoutSecurity()) << "on opening";
        d->bcStockCode->SetStockCode(u"600030"_qs);
        seen.push_back(FirstLines(testing_support::RefuseBoxesDuring([d] { EXPECT_TRUE(d->CheckCode()); })));
        EXPECT_EQ(d->PriceDecimals(), 2);
        // The direction is set after the code and before the amounts, because the trade unit
        // depends on both: a buy of this security goes in lots of 100.
        d->bcEntrustDirection->SetValue(u"1"_qs);
        EXPECT_TRUE(FirstLines(testing_support::RefuseBoxesDuring([d] { EXPECT_TRUE(d->CheckDirection()); })).isEmpty());
        EXPECT_EQ(d->TradeUnit(), 100) << "a buy's unit";
        d->bcdtAmount->SetValue(u"150"_qs);
        seen.push_back(FirstLines(testing_support::RefuseBoxesDuring([d] { EXPECT_FALSE(d->CheckAmount()); })));
        // One over 1,000,000,000, and no multiple of 100 either. Just one message is expected, the
        // one about the size, so the upper bound takes precedence over the unit.
        d->bcdtAmount->SetValue(u"1000000001"_qs);
        seen.push_back(FirstLines(testing_support::RefuseBoxesDuring([d] { EXPECT_FALSE(d->CheckAmount()); })));
        d->bcdtAmount->SetValue(u"200"_qs);
        EXPECT_TRUE(d->CheckAmount());
        d->bcdtPrice->SetValue(u"21.00"_qs);
        testing_support::RefuseBoxesDuring([d] { d->btnYesClick(); });
        EXPECT_TRUE(d->bcStockCode->GetInterCode().isEmpty()) << "the dialog clears itself";
        EXPECT_TRUE(amountWithoutSecurity()) << "once the dialog cleared its security";
        // The dialog stays open after a line is added, ready for the next one, so the test has to
        // close it itself.
        d->reject();
    });
    window_->btnAddClick();
    // An assertion, since the entries are indexed right after it; with fewer than three those
    // reads would run past the end.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].isEmpty()) << seen[0].join(u'\n').toStdString();
    EXPECT_EQ(seen[1], QStringList{u"委托数量必须为[100]的整数倍。"_qs});
    EXPECT_EQ(seen[2], QStringList{u"委托数量不能大于等于001,000,000,000。"_qs});
    ASSERT_EQ(Rows().RecordCount(), 1);
    Rows().First();
    EXPECT_EQ(Text("VC_REPORT_CODE"), u"600030"_qs);
    EXPECT_EQ(Num("L_ENTRUST_AMOUNT"), 200);
    // The account and unit were never entered in the dialog; they come from the pickers set up by
    // the fixture, fund 1 and unit 11.
    EXPECT_EQ(Num("L_FUND_ID"), 1);
    EXPECT_EQ(Num("L_ASSET_ID"), 11);
    EXPECT_EQ(Text("VC_MEMO"), QString()) << Text("VC_MEMO").toStdString();

    // The pickers moved: the next opening takes the account and unit of now.
    window_->bcAsset->SetValue(u"12"_qs);
    QString asset;
    // The dialog is opened a second time in the same window, now with unit 12 picked. Had it kept
    // the values of its first opening, 11 would be read here.
    testing_support::WhenModalNamed(u"frmAddCombiStock"_qs, [&](QWidget* w) {
        asset = static_cast<TfrmAddCombiStock*>(w)->AssetId;
        static_cast<TfrmAddCombiStock*>(w)->reject();
    });
    window_->btnAddClick();
    EXPECT_EQ(asset, u"12"_qs);
}

// Subscription codes and votes are no basket lines, nor are a fund's subscription, redemption
// and dividend choice directions.
TEST_F(HostedBasket, TheAddDialogOffersNeitherSubscriptionCodesNorFundDirections)
{
    struct Case {
        const char16_t* code;
        bool taken;
        const char16_t* told;
    };
    // The listed fund trades by subscription and redemption only.
    const Case cases[] = {
        {u"600030", true, u""},
        {u"501018", false, u"您对该证券没有委托方向权限，不允许委托。"},
        {u"732981", false, u"输入的证券不符合证券类别限制。"},
    };
    std::vector<std::tuple<bool, QStringList, QStringList>> seen;
    testing_support::WhenModalNamed(u"frmAddCombiStock"_qs, [&](QWidget* w) {
        auto* d = static_cast<TfrmAddCombiStock*>(w);
        for (const Case& c : cases) {
            // All cases share one dialog, so it is reset before each code. Otherwise the
            // directions listed for 600030 could be read as those of the next one.
            d->btnNoClick();
            d->bcStockCode->SetStockCode(QString::fromUtf16(c.code));
            bool ok = false;
            const QStringList told = FirstLines(
                testing_support::RefuseBoxesDuring([&] { ok = d->bcStockCode->Validate(); }));
            QStringList directions;
            // The items have the form key|name, as in 1|买入, and only the key is kept for the
            // comparison below.
            for (const QString& item : d->bcEntrustDirection->Items())
                directions << item.section(u'|', 0, 0);
            seen.emplace_back(ok, told, directions);
        }
        d->reject();
    });
    window_->btnAddClick();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto& [ok, told, directions] = seen[i];
        SCOPED_TRACE(QString::fromUtf16(cases[i].code).toStdString());
        EXPECT_EQ(ok, cases[i].taken);
        const QString want = QString::fromUtf16(cases[i].told);
        // A code that is taken must raise no box at all. For a refused one only the beginning is
        // compared, as a box may add text of its own after the message.
        EXPECT_TRUE(want.isEmpty() ? told.isEmpty() : told.join(u'\n').startsWith(want)) << told.join(u'\n').toStdString();
        for (const char* d : {"p", "q", "z"})
            EXPECT_FALSE(directions.contains(QLatin1String(d))) << d;
        // A refused code must leave the direction list empty, and an accepted one must offer at
        // least one direction. Without the second half, an empty list would satisfy the check on
        // p, q and z above.
        EXPECT_EQ(directions.isEmpty(), !cases[i].taken);
    }
}

TEST_F(HostedBasket, QuoteDetailsPairWithTheirOwnLines)
{
    TStrOrderList list;
    // The three lines are locals on the stack, which the list must not delete.
    list.OwnsItems = false;
    TCLASSPOOLIMP a, b, c;
    a.vc_inter_code = u"600000SS"_qs;
    // The unknown code stands in the middle on purpose: if results were packed together and not
    // placed by line, the quote of 600036 would end up in slot 1.
    b.vc_inter_code = u"NOSUCH"_qs;
    c.vc_inter_code = u"600036SS"_qs;
    list.Add(u"1"_qs, &a);
    list.Add(u"2"_qs, &b);
    list.Add(u"3"_qs, &c);
    std::vector<std::unique_ptr<TOutHQDetail>> details;
    QString error;
    ASSERT_TRUE(FetchQuoteDetails(kHqDetailStock, list, details, error)) << error.toStdString();
    // Three lines give four slots: the results sit at the index of their line, and one further
    // slot stays empty at the end.
    ASSERT_EQ(details.size(), 4u);
    // Asserted before the pointer is used, because a slot without a quote is null, as the next
    // line shows for the unknown code.
    ASSERT_TRUE(details[0]);
    EXPECT_EQ(details[0]->LastPrice, 7.9);
    EXPECT_FALSE(details[1]) << "a security the cache lacks";
    ASSERT_TRUE(details[2]);
    EXPECT_EQ(details[2]->LastPrice, 32.1);
    EXPECT_FALSE(details[3]);
}

}  // namespace
