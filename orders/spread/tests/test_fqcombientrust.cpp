// The futures-spot basket hosted over the demo back office and its quote feed: templates
// loaded as a buy and as a close, the futures line carried, replaced and removed, the line
// checks, typed prices, ticks, and pushes applied by the refresh timer.
#include "orders/spread/fqcombientrust.h"
#include "orders/spread/tests/hostedbasket.h"

#include "backoffice/core/servicekit.h"
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/quoteinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "orders/services/views/tests/viewdesk.h"
#include "orders/multiaccount/frmaddstock.h"
#include "orders/spread/fqcombicheck.h"
#include "quotes/hqinterface.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orders;
using spread_testing::Basket;
using spread_testing::HostedBasket;

// One line of 600028 bought at 6.12 that passes every check; a case changes what it tests.
TCombiStockInfo FitLine()
{
    TCombiStockInfo l;
    l.vc_inter_code = u"600028SS"_qs;
    l.c_market_no = u"1"_qs;
    l.c_entrust_direction = u"1"_qs;
    l.c_price_type = u"0"_qs;
    l.StockType = u"0"_qs;
    l.en_price = 6.12;
    l.EntrustAmount = 1000;
    // The line costs 6.12 x 1000 = 6,120, far below this balance, so cash is never the reason a
    // case fails unless the case lowers it.
    l.EnableBalance = 1e7;
    l.BuyUnit = 100;
    l.SaleUnit = 1;
    // The limits are ten percent either side of 6.12, rounded to the tick: 6.732 gives 6.73 and
    // 5.508 gives 5.51. The ratios below switch the limit checks on; a case sets one to 0 to
    // switch its check off.
    l.UpPrice = 6.73;
    l.DownPrice = 5.51;
    l.UpLimitedRatio = 1;
    l.DownLimitedRatio = 1;
    return l;
}

// The details of a list go to the lines by market and code, not by the reply's order: a reply
// that answers in another order and leaves a security out (the feed itself answers in request
// order) gives each line its own prices and the left-out line none.
TEST_F(Basket, QuoteDetailsGoToTheirOwnMarketAndCode)
{
    // The stub takes the place of the quote service and packs 600016 before 600028, the reverse of
    // the request, with no row for 000001.
    bo_.services().add(QStringLiteral("svc_gethq_detail"), [](const ServiceRequest&) {
        std::vector<TOUT_HQDETAIL> rows(2);
        rows[0].c_market_no = QStringLiteral("1");
        rows[0].vc_report_code = QStringLiteral("600016");
        rows[0].en_last_price = 3.86;
        rows[1].c_market_no = QStringLiteral("1");
        rows[1].vc_report_code = QStringLiteral("600028");
        rows[1].en_last_price = 6.12;
        TBiz2Packer out;
        out.BeginPack();
        PackObjectRows(&out, std::span<const TOUT_HQDETAIL>(rows), 3);
        return ServiceReply::carray(servicekit::Bytes(out));
    });
    std::vector<TOutHQDetail> details;
    QString error;
    const bool got = QueryQuoteDetails(2, {{u"1"_qs, u"600028"_qs}, {u"2"_qs, u"000001"_qs}, {u"1"_qs, u"600016"_qs}},
                                       details, error);
    // The stub is removed before the first ASSERT, so a failure cannot leave it registered.
    bo_.services().remove(QStringLiteral("svc_gethq_detail"));
    ASSERT_TRUE(got) << error.toStdString();
    // The result has one entry per requested security, not per row of the reply: three here,
    // though only two rows came back.
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0].ReportCode, u"600028"_qs);
    EXPECT_DOUBLE_EQ(details[0].LastPrice, 6.12);
    EXPECT_TRUE(details[1].ReportCode.isEmpty()) << "left out of the reply";
    EXPECT_DOUBLE_EQ(details[1].LastPrice, 0);
    EXPECT_EQ(details[2].ReportCode, u"600016"_qs);
    EXPECT_DOUBLE_EQ(details[2].LastPrice, 3.86);
}

TEST_F(Basket, TheLineCheckWritesItsProblemsInOrder)
{
    struct Case {
        const char* name;
        std::function<void(TCombiStockInfo&)> change;
        const char* memo;
        bool limitsGated = false;  // with system parameter 20211 "2"
    };
    const Case cases[] = {
        {"fit", [](TCombiStockInfo&) {}, ""},
        {"price 0 of a limit type", [](TCombiStockInfo& l) { l.en_price = 0; },
         "[委托价格]等于零|无法获取行情价格信息,需手工输入"},
        {"Shanghai conversion at 100",
         [](TCombiStockInfo& l) {
             // A conversion is priced at 100 exactly. The limit-up of 6.73 does not come into it
             // here, since this case runs without the limit gate.
             l.c_entrust_direction = u"A"_qs;
             l.en_price = 100;
         },
         ""},
        {"Shanghai conversion at 100.01",
         [](TCombiStockInfo& l) {
             // 100.01 is a whole number of ticks of 0.01, so the conversion rule is the only one
             // it breaks.
             l.c_entrust_direction = u"A"_qs;
             l.en_price = 100.01;
         },
         "上交所债转股价格必须为100"},
        {"above the limit-up without the gate", [](TCombiStockInfo& l) { l.en_price = 6.80; }, ""},
        {"above the limit-up", [](TCombiStockInfo& l) { l.en_price = 6.80; }, "[委托价格]超过涨停价格[6.73]", true},
        {"below the limit-down", [](TCombiStockInfo& l) { l.en_price = 5.50; }, "[委托价格]低于跌停价格[5.51]", true},
        {"a limit without its check",
         [](TCombiStockInfo& l) {
             // 6.80 is above 6.73 and the gate is on, yet the memo stays empty because the ratio
             // of 0 turns this check off.
             l.en_price = 6.80;
             l.UpLimitedRatio = 0;
         },
         "", true},
        {"off the tick", [](TCombiStockInfo& l) { l.en_price = 6.125; }, "[委托价格]不是最小价差[0.010]的整数倍"},
        {"150 at a lot of 100, the next text straight after",
         [](TCombiStockInfo& l) {
             // Two rules fail at once: 150 is no multiple of 100, and 150 x 6.12 = 918 is more
             // than the 100 available. The memo holds both texts with no bar between them.
             l.EntrustAmount = 150;
             l.EnableBalance = 100;
         },
         "[委托数量]不是最小数量[100]的整数倍可用金额不足"},
        {"a sell counts the selling unit",
         [](TCombiStockInfo& l) {
             // On a sell 150 is counted in SaleUnit, which is 1, so it is a whole number of units.
             // The available cash of 0 is not held against it either.
             l.c_entrust_direction = u"2"_qs;
             l.EntrustAmount = 150;
             l.EnableBalance = 0;
         },
         ""},
        {"no amount", [](TCombiStockInfo& l) { l.EntrustAmount = 0; }, "[委托数量]为零"},
        {"futures margin",
         [](TCombiStockInfo& l) {
             l.vc_inter_code = u"IF2701ZJ"_qs;
             l.c_market_no = u"7"_qs;
             l.c_entrust_direction = u"X"_qs;
             l.c_price_type = u"2"_qs;
             l.en_price = 3950;
             l.EntrustAmount = 2;
             l.BuyUnit = l.SaleUnit = 1;
             l.Multiple = 300;
             l.DepositRatio = 0.12;
             l.EnableBalance = 284000;  // 2 x 3950 x 300 x 0.12 = 284,400
             l.UpPrice = l.DownPrice = 0;
             // Seat and holder are filled in so that the margin, short by 400, is the one problem
             // left to report.
             l.ReportSeat = u"0018"_qs;
             l.StockholderId = u"F880100003"_qs;
         },
         "可用保证金不足"},
        {"futures without seat and holder",
         [](TCombiStockInfo& l) {
             // Seat and holder stay empty here, and the balance of FitLine is kept, so the memo
             // holds just those two texts, seat first, with a bar between them.
             l.vc_inter_code = u"IF2701ZJ"_qs;
             l.c_market_no = u"7"_qs;
             l.c_entrust_direction = u"Y"_qs;
             l.c_price_type = u"2"_qs;
             l.en_price = 3950;
             l.EntrustAmount = 2;
             l.BuyUnit = l.SaleUnit = 1;
             l.UpPrice = l.DownPrice = 0;
         },
         "账户的【席位】设置不正确|账户的【股东】设置不正确"},
    };
    // The cases run in two passes, first without the system parameter and then with it set to "2".
    // Each case belongs to the one pass that matches its limitsGated.
    for (const bool gated : {false, true}) {
        Exec(gated ? u"insert or replace into tsysparameter (l_serial_no, vc_value) values (20211, '2')"_qs
                   : u"delete from tsysparameter where l_serial_no = 20211"_qs,
             u"tsysparameter"_qs);
        for (const Case& c : cases) {
            if (c.limitsGated != gated)
                continue;
            // Each case starts from a fresh line, so one case's changes and memo cannot reach the
            // next.
            TCombiStockInfo l = FitLine();
            c.change(l);
            CheckLine(l);
            EXPECT_EQ(l.Memo, QString::fromUtf8(c.memo)) << c.name;
            // A problem goes into Memo only; DetailFlag is "0" for the failing lines as for the
            // fit one.
            EXPECT_EQ(l.DetailFlag, u"0"_qs) << c.name;
        }
    }
}

TEST_F(Basket, TypedPricesAreJudgedAndALaterFailureReplacesAnEarlierOne)
{
    // The row carries the same figures as FitLine: limits of 6.73 and 5.51 with both limit checks
    // on.
    TTypedPriceRow row;
    row.InterCode = u"600028SS"_qs;
    row.Market = u"1"_qs;
    row.Direction = u"1"_qs;
    row.PriceType = u"0"_qs;
    row.StockType = u"0"_qs;
    row.UpPrice = 6.73;
    row.DownPrice = 5.51;
    row.UpLimitedRatio = row.DownLimitedRatio = 1;
    struct Case {
        const char* name;
        std::function<void(TTypedPriceRow&)> change;
        const char* text;
        const char* message;
    };
    // One message comes back even when several rules fail, and it is the last one found. "0" with
    // a limit-down of 5.51 reports the limit-down; with the limit-down set to 0 the same text
    // reports the zero. 6.805 is above 6.73 and off the 0.01 tick, and reports the tick.
    const Case cases[] = {
        {"a price", [](TTypedPriceRow&) {}, "6.20", ""},
        {"not a number", [](TTypedPriceRow&) {}, "6,2x", "请输入正确的委托价格！"},
        {"bond pledge", [](TTypedPriceRow& r) { r.Direction = u"T"_qs; }, "6.20", "债券质押类业务不能修改委托价格"},
        {"market price type", [](TTypedPriceRow& r) { r.PriceType = u"a"_qs; }, "6.20", "市价委托不能修改委托价格"},
        {"zero", [](TTypedPriceRow& r) { r.DownPrice = 0; }, "0", "委托价格必须大于零"},
        {"zero, then below the limit-down", [](TTypedPriceRow&) {}, "0", "委托价格不得低于跌停价格[5.51]"},
        {"Shanghai conversion", [](TTypedPriceRow& r) { r.Direction = u"A"_qs; }, "100.01", "上交所债转股价格必须为100"},
        {"above the limit-up", [](TTypedPriceRow&) {}, "6.80", "委托价格不得超过涨停价格[6.73]"},
        {"above the limit-up and off the tick: the tick wins", [](TTypedPriceRow&) {}, "6.805",
         "委托价格必须是0.010的整数倍"},
        {"Shenzhen fund type without limits",
         [](TTypedPriceRow& r) {
             // 6.80 would be refused for the Shanghai row above, but for this market and stock
             // type the limits do not apply.
             r.Market = u"2"_qs;
             r.InterCode = u"000001SZ"_qs;
             r.StockType = u"3"_qs;
         },
         "6.80", ""},
    };
    for (const Case& c : cases) {
        // The case changes a copy, so row stays as it was set up for the next one.
        TTypedPriceRow r = row;
        c.change(r);
        double price = 0;
        EXPECT_EQ(CheckTypedPrice(r, QString::fromUtf8(c.text), price), QString::fromUtf8(c.message)) << c.name;
    }
}

TEST_F(HostedBasket, ATemplateLoadsAsABuyAndAsAClose)
{
    // An empty basket has a title of its own, with a space after each 0 and no count of ticked
    // rows.
    EXPECT_EQ(window_->grpCombi->title(), u"组合委托(共0 条，其中0 条异常)"_qs);
    EXPECT_TRUE(Load(Template(1, "X", Stocks(500))).isEmpty());
    // Fit, abnormal, fit, suspended in the template: the fit rows first, the suspended one
    // where it came.
    EXPECT_EQ(Codes(), (QStringList{u"600028SS"_qs, u"600016SS"_qs, u"600000SS"_qs, u"002999SZ"_qs}));
    // The stocks take the side opposite the futures: a template loaded with "X" buys them as "1",
    // and one loaded with "Y" sells them as "2".
    EXPECT_EQ(Text(1, "C_ENTRUST_DIRECTION"), u"1"_qs);
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 6.12) << "no setting: the last price of its own detail";
    EXPECT_DOUBLE_EQ(Num(2, "EN_ENTRUST_PRICE"), 3.86);
    // 6.12 x 1,000 shares.
    EXPECT_DOUBLE_EQ(Num(1, "EN_BALANCE"), 6120);
    EXPECT_EQ(Text(1, "C_PRICE_TYPE"), u"0"_qs);
    // The comma expression moves the cursor before the field is read. Record numbers start at 1,
    // while the grid's rows and SetTicked count from 0.
    EXPECT_TRUE((Rows().SetRecNo(1), Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean()));
    EXPECT_EQ(Text(1, "VC_MEMO"), QString());
    EXPECT_EQ(Text(3, "VC_MEMO"), u"[委托数量]不是最小数量[100]的整数倍"_qs);
    EXPECT_EQ(Text(4, "VC_MEMO"), u"该证券已停牌。"_qs);
    EXPECT_GT(Num(1, "EN_ENABLE_BALANCE"), 0) << "the unit's Shanghai cash";
    // Four rows, two of them ticked; the two abnormal ones are the odd lot and the suspended
    // stock.
    EXPECT_EQ(window_->grpCombi->title(), u"组合委托(共4条，选中2条,其中2条异常)"_qs);
    // A ticked limit row's price is white on orange; an unticked row is silver throughout.
    QAbstractItemModel* m = window_->dbgrdhEntrust->model();
    // Reads what the grid would draw. Row counts from 0 here, so cell(0, ...) is the record that
    // Text(1, ...) reads.
    const auto cell = [&](int Row, const char* Field, int Role) {
        return m->index(Row, window_->ColumnOf(QString::fromLatin1(Field))).data(Role);
    };
    EXPECT_EQ(cell(0, "EN_ENTRUST_PRICE", Qt::BackgroundRole).value<QColor>(), QColor(247, 99, 49));
    EXPECT_EQ(cell(0, "EN_ENTRUST_PRICE", Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(cell(1, "VC_STOCK_NAME", Qt::BackgroundRole).value<QColor>(), QColor(239, 244, 248)) << "an even row";
    // The third row is a limit order too, but it is unticked, and silver wins over the orange
    // price cell.
    EXPECT_EQ(cell(2, "EN_ENTRUST_PRICE", Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(cell(2, "VC_STOCK_NAME", Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(cell(0, "EN_WIGHTED_RATIO", Qt::DisplayRole).toString(), u"N/A"_qs) << "no sellable amount";
    EXPECT_EQ(cell(0, "C_MARKET_NO", Qt::DisplayRole).toString(), u"上海"_qs);
    // The check box, code and name stand over the grid while it scrolls.
    QStringList frozen;
    // The frozen grid has all the columns and hides those it does not show, so the visible ones
    // are collected in field order.
    for (int i = 0; i < Rows().FieldCount(); ++i)
        if (!window_->dbgrdhFrozen->isColumnHidden(i))
            frozen << Rows().Fields(i).FieldName();
    EXPECT_EQ(frozen, (QStringList{u"B_FROZEN_FLAG"_qs, u"VC_REPORT_CODE"_qs, u"VC_STOCK_NAME"_qs}));
    // They stand as wide as the grid's own first columns, each title and name whole.
    int standing = 0;
    // The widths are summed from the main grid and compared below with the width of the frozen
    // one. If the two differed, the frozen grid would cover part of a scrolling column or leave a
    // gap.
    for (const char* f : {"B_FROZEN_FLAG", "VC_REPORT_CODE", "VC_STOCK_NAME"}) {
        const int column = window_->ColumnOf(QString::fromLatin1(f));
        standing += window_->dbgrdhEntrust->columnWidth(column);
        EXPECT_FALSE(testing_support::SectionTextCut(window_->dbgrdhFrozen->horizontalHeader(), column)) << f;
        // An ellipsis in the drawn text means a name was cut to fit its column.
        for (int r = 0; r < m->rowCount(); ++r)
            EXPECT_FALSE(testing_support::DrawnIn(window_->dbgrdhFrozen, m->index(r, column)).text.contains(u'…'))
                << f << " row " << r;
    }
    EXPECT_EQ(window_->dbgrdhFrozen->width(), standing);
    EXPECT_FALSE(window_->ClosingColumnsShown());
    EXPECT_TRUE(window_->dbgrdhEntrust->isColumnHidden(window_->ColumnOf(u"L_ENABLE_AMOUNT"_qs)));

    // The same template for the same account, direction and invest type loads nothing.
    const size_t raised = enabled_.size();
    // LoadCombination is called directly because there is no load to wait for. The signal behind
    // enabled_ must still come once, or a caller that locked its picker for the load would never
    // free it.
    window_->LoadCombination(Template(1, "X", Stocks(500)));
    EXPECT_FALSE(window_->Loading());
    EXPECT_EQ(enabled_.size(), raised + 1);

    // Closing: each stock at the smaller of one copy and what the unit may sell.
    EXPECT_TRUE(Load(Template(1, "Y", Stocks(300000))).isEmpty());
    EXPECT_EQ(Codes(), (QStringList{u"600028SS"_qs, u"600016SS"_qs, u"600000SS"_qs, u"002999SZ"_qs}));
    EXPECT_EQ(Text(1, "C_ENTRUST_DIRECTION"), u"2"_qs);
    // The amount of 300,000 goes to a stock other than this one, which stays at 1,000 shares and
    // is well covered by the holding.
    EXPECT_DOUBLE_EQ(Num(1, "L_ENTRUST_AMOUNT"), 1000);
    EXPECT_GE(Num(1, "L_ENABLE_AMOUNT"), 1000) << "of her 400,000";
    // The smaller of 300,000 and 200,000.
    EXPECT_DOUBLE_EQ(Num(2, "L_ENTRUST_AMOUNT"), 200000) << "held 200,000 of the 300,000 of one copy";
    // With nothing to sell the amount falls to 0, and the line check then reports the zero amount,
    // so the row counts as abnormal.
    EXPECT_DOUBLE_EQ(Num(3, "L_ENTRUST_AMOUNT"), 0);
    EXPECT_EQ(Text(3, "VC_MEMO"), u"[委托数量]为零"_qs);
    EXPECT_TRUE(window_->ClosingColumnsShown());
    EXPECT_FALSE(window_->dbgrdhEntrust->isColumnHidden(window_->ColumnOf(u"L_ENABLE_AMOUNT"_qs)));
    // When closing, the title gets one more part, the count of rows with an abnormal weight.
    EXPECT_EQ(window_->grpCombi->title(), u"组合委托(共4条，选中2条，其中2条异常,权重异常0条)"_qs);

    window_->ClearCombiData(3, 31, 311, u"a"_qs);
    // Clearing empties the rows but leaves the dataset open, so code that reads the grid
    // afterwards still finds its fields.
    EXPECT_TRUE(Rows().Active());
    EXPECT_EQ(Rows().RecordCount(), 0);
    EXPECT_EQ(window_->grpCombi->title(), u"组合委托(共0 条，其中0 条异常)"_qs);
}

TEST_F(HostedBasket, TheFuturesLineIsAddedCarriedReplacedAndRemoved)
{
    EXPECT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}})).isEmpty());
    bool added = false;
    // AddFutureToGrid reports through its second argument whether it put the contract in. Boxes
    // raised on the way are refused and not judged here.
    testing_support::RefuseBoxesDuring([&] { window_->AddFutureToGrid(Template(1, "X", {}), added); });
    ASSERT_TRUE(added);
    EXPECT_EQ(Codes(), (QStringList{u"IF2701ZJ"_qs, u"600028SS"_qs}));
    EXPECT_EQ(Text(1, "C_ENTRUST_DIRECTION"), u"X"_qs);
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 3949.8) << "an opening order at bid 1 by default";
    // Each price by its security's decimals, as the board above shows it: the contract's tick one.
    QAbstractItemModel* m = window_->dbgrdhEntrust->model();
    const auto price = [&](int Row) {
        return m->index(Row - 1, window_->ColumnOf(u"EN_ENTRUST_PRICE"_qs)).data(Qt::DisplayRole).toString();
    };
    EXPECT_EQ(price(1), u"3,949.8"_qs);
    // The stock has two decimals where the futures contract has one, though both stand in the same
    // column.
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d\\d$"_qs).match(price(2)).hasMatch()) << price(2).toStdString();
    EXPECT_EQ(Text(1, "C_PRICE_TYPE"), u"2"_qs);
    EXPECT_DOUBLE_EQ(Num(1, "L_ENTRUST_AMOUNT"), 2);
    EXPECT_DOUBLE_EQ(Num(1, "l_Multiple"), 300);
    EXPECT_DOUBLE_EQ(Num(1, "EN_Deposit_Ratio"), 0.12);
    // The balance is the full contract value, 3,949.8 x 2 x 300 = 2,369,880, not the margin, which
    // would be 0.12 of it.
    EXPECT_DOUBLE_EQ(Num(1, "EN_BALANCE"), 3949.8 * 2 * 300);
    // Set back to false first, as the flag is still true from the first call and would hide a
    // wrong answer.
    added = false;
    window_->AddFutureToGrid(Template(1, "X", {}), added);
    EXPECT_FALSE(added) << "the same contract is in the grid";

    // Another template keeps the futures line first, with its direction, price and type.
    auto other = Template(2, "X", {{u"600016SS"_qs, 500}});
    // Only the number of lots differs, which shows that the kept line takes its amount from the
    // new template while price, direction and type stay.
    other.FutureLots = 3;
    EXPECT_TRUE(Load(other).isEmpty());
    EXPECT_EQ(Codes(), (QStringList{u"IF2701ZJ"_qs, u"600016SS"_qs}));
    EXPECT_EQ(Text(1, "C_ENTRUST_DIRECTION"), u"X"_qs);
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 3949.8);
    EXPECT_EQ(Text(1, "C_PRICE_TYPE"), u"2"_qs);
    EXPECT_DOUBLE_EQ(Num(1, "L_ENTRUST_AMOUNT"), 3);

    // Another contract takes the same row.
    auto next = other;
    // The copy keeps the template number, stocks and lots, so the contract is the only difference
    // between the two calls.
    next.FutureCode = u"IF2703ZJ"_qs;
    testing_support::RefuseBoxesDuring([&] { window_->AddFutureToGrid(next, added); });
    EXPECT_EQ(Codes(), (QStringList{u"IF2703ZJ"_qs, u"600016SS"_qs}));
    // The price is taken anew from the new contract's quote; the 3,949.8 of the old one is not
    // carried over.
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 3919.8);
    EXPECT_EQ(window_->FutureCode, u"IF2703ZJ"_qs);

    window_->DeleteFuture();
    EXPECT_EQ(Codes(), QStringList{u"600016SS"_qs});
    EXPECT_TRUE(window_->FutureCode.isEmpty());
    // The second call finds no futures line and must change nothing, although a row still stands
    // first.
    window_->DeleteFuture();
    EXPECT_EQ(Codes(), QStringList{u"600016SS"_qs}) << "a stock first row is never taken for the futures line";
}

TEST_F(HostedBasket, SortingKeepsTheFuturesRowFirst)
{
    EXPECT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}, {u"600016SS"_qs, 500}})).isEmpty());
    bool added = false;
    testing_support::RefuseBoxesDuring([&] { window_->AddFutureToGrid(Template(1, "X", {}), added); });
    std::vector<QVariant> before;
    // A snapshot of the whole futures row, field by field, compared after both sorts. A sort that
    // moved values between rows could keep the code in place and still mix up the rest.
    for (int i = 0; i < Rows().FieldCount(); ++i)
        before.push_back((Rows().SetRecNo(1), Rows().Fields(i).Value()));
    // The first click sorts upwards and the second downwards. Upwards is the telling case:
    // "IF2701ZJ" sorts after the digits, so only special treatment keeps it on top.
    window_->TitleClick(u"VC_REPORT_CODE"_qs);
    EXPECT_EQ(Codes(), (QStringList{u"IF2701ZJ"_qs, u"600016SS"_qs, u"600028SS"_qs}));
    window_->TitleClick(u"VC_REPORT_CODE"_qs);
    EXPECT_EQ(Codes(), (QStringList{u"IF2701ZJ"_qs, u"600028SS"_qs, u"600016SS"_qs}));
    for (int i = 0; i < Rows().FieldCount(); ++i)
        EXPECT_EQ((Rows().SetRecNo(1), Rows().Fields(i).Value()), before[size_t(i)])
            << Rows().Fields(i).FieldName().toStdString();
}

TEST_F(HostedBasket, TypedPricesTicksAndTheManualPriceList)
{
    EXPECT_TRUE(Load(Template(1, "X", Stocks(500))).isEmpty());
    // A double click on the price twice lists the code once.
    window_->PriceDoubleClick(0);
    // The second double click must neither add the code again nor take it off the list.
    window_->PriceDoubleClick(0);
    EXPECT_EQ(window_->ManualPrices(), QStringList{u"600028SS"_qs});
    // A refused price keeps the cell and still fixes the code's price.
    QStringList boxes = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(window_->SetPriceText(1, u"3,9"_qs)); });
    // Only the first line of the box text is compared; whatever follows the line break is left
    // open.
    EXPECT_EQ(boxes.value(0).section(u'\n', 0, 0), u"请输入正确的委托价格！"_qs);
    EXPECT_DOUBLE_EQ(Num(2, "EN_ENTRUST_PRICE"), 3.86);
    // The code is on the list even though its price was refused. Codes on it keep their price when
    // quotes move.
    EXPECT_EQ(window_->ManualPrices(), (QStringList{u"600028SS"_qs, u"600016SS"_qs}));
    // Row 1 of the grid is record 2, 600016SS.
    EXPECT_TRUE(window_->SetPriceText(1, u"3.90"_qs));
    EXPECT_DOUBLE_EQ(Num(2, "EN_ENTRUST_PRICE"), 3.90);
    // The balance follows the new price: 3.90 x 500 = 1,950.
    EXPECT_DOUBLE_EQ(Num(2, "EN_BALANCE"), 3.90 * 500);
    // Typed in the grid: the editor starts from the stored figure, only the price takes it.
    QAbstractItemModel* grid = window_->dbgrdhEntrust->model();
    const QModelIndex price = grid->index(1, window_->ColumnOf(u"EN_ENTRUST_PRICE"_qs));
    ASSERT_TRUE(grid->flags(price) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->flags(grid->index(1, window_->ColumnOf(u"L_ENTRUST_AMOUNT"_qs))) & Qt::ItemIsEditable);
    EXPECT_DOUBLE_EQ(price.data(Qt::EditRole).toDouble(), 3.90);
    // setData is the call the grid's editor makes when it closes, so this takes the path of a
    // price typed by hand.
    EXPECT_TRUE(grid->setData(price, u"3.95"_qs, Qt::EditRole));
    EXPECT_DOUBLE_EQ(Num(2, "EN_ENTRUST_PRICE"), 3.95);
    // The "选" box shows the row's tick.
    const int tick = window_->ColumnOf(u"B_FROZEN_FLAG"_qs);
    EXPECT_EQ(grid->index(0, tick).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The tick is given through the check state alone; display text would be drawn beside the box.
    EXPECT_EQ(grid->index(0, tick).data().toString(), QString());
    // Ticking an abnormal row leaves it unticked, without a box, by its box as by the window.
    EXPECT_TRUE(testing_support::RefuseBoxesDuring([&] {
                    grid->setData(grid->index(2, tick), int(Qt::Checked), Qt::CheckStateRole);
                }).isEmpty());
    EXPECT_EQ(grid->index(2, tick).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(testing_support::RefuseBoxesDuring([&] { window_->SetTicked(2, true); }).isEmpty());
    // The field of a row that was never ticked is null, not false, so code that reads the flag has
    // to cope with both.
    EXPECT_TRUE((Rows().SetRecNo(3), Rows().FieldByName(u"B_FROZEN_FLAG"_qs).IsNull()));
    // More than the cash: refused with its box.
    window_->SetTicked(0, false);
    // The first row is unticked, then its available balance is cut to 100 straight in the dataset.
    // Its order is worth 6.12 x 1,000 = 6,120.
    Rows().SetRecNo(1);
    Rows().Edit();
    Rows().FieldByName(u"EN_ENABLE_BALANCE"_qs).SetValue(100.0);
    Rows().Post();
    // With the running total at 0, the row's own value is enough to go over the 100, whatever was
    // ticked before.
    window_->Totals.StockValue = 0;
    boxes = testing_support::RefuseBoxesDuring([&] { window_->SetTicked(0, true); });
    EXPECT_EQ(boxes.value(0).section(u'\n', 0, 0), u"可用资金不足"_qs);
    // A refused tick must not stay in the dataset, or the row would count as chosen without cash
    // behind it.
    EXPECT_FALSE((Rows().SetRecNo(1), Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean()));
}

TEST_F(HostedBasket, PushesMovePricesSuspendAndResumeAndSpareTypedPrices)
{
    // The settings are changed before the load because the load prices the rows and subscribes to
    // their quotes.
    TSpreadPriceSettings s = window_->PriceSettings();
    s.UseHQ = true;
    s.ParseStockPrices(u"1,1,1,0,2,-1"_qs);  // Shanghai buys at bid 1 less a tick
    window_->SetPriceSettings(s);
    EXPECT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}, {u"600016SS"_qs, 500}})).isEmpty());
    ASSERT_TRUE(window_->Subscribed());
    // One tick of 0.01 under a bid of 6.11.
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 6.10);
    window_->tmrRefreshHQ->stop();  // the test runs the timer's pass itself
    // A typed price fixes the code's price, which the push for 600016 below must then leave alone.
    EXPECT_TRUE(window_->SetPriceText(1, u"3.90"_qs));
    // Sets the quote and sends it at once. The ASSERT asks that at least one subscriber was
    // reached, since a push nobody hears would only show up later as a timeout.
    const auto push = [this](const char* Code, const QJsonObject& Fields) {
        feed_->setQuote(u"1"_qs, QString::fromLatin1(Code), Fields);
        ASSERT_GE(feed_->pushNow(u"1"_qs, QString::fromLatin1(Code)), 1);
    };
    // The feed's prices are in thousandths: a bid of 6190 is 6.19, and one tick less gives the
    // 6.18 expected below. The "extra" of 1 marks the stock as suspended, and 0 lifts it again.
    push("600028", QJsonObject{{"last", 6200}, {"bid1", 6190}, {"ask1", 6210}, {"extra", 1}});
    // By the settings this bid of 3.99 would give 3.98 if the price had not been typed.
    push("600016", QJsonObject{{"last", 4000}, {"bid1", 3990}});
    // Pushes only queue up in the callback; the rows change when the timer's pass takes them out.
    // Waiting for both first lets one pass apply them together.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->QuoteCallback().Pending() >= 2; }, 10000));
    window_->tmrRefreshHQTimer();
    // The suspended row still follows the quote; the suspension shows in its memo and its lost
    // tick.
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 6.18);
    EXPECT_DOUBLE_EQ(Num(1, "en_last_price"), 6.20);
    EXPECT_EQ(Text(1, "VC_MEMO"), u"该证券已停牌。"_qs);
    EXPECT_FALSE((Rows().SetRecNo(1), Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean()));
    EXPECT_DOUBLE_EQ(Num(2, "EN_ENTRUST_PRICE"), 3.90) << "a typed price stays";
    // It trades again: checked anew and ticked.
    push("600028", QJsonObject{{"last", 6210}, {"bid1", 6200}, {"extra", 0}});
    // One push was sent this time, and the first pass has already emptied the queue.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->QuoteCallback().Pending() >= 1; }, 10000));
    window_->tmrRefreshHQTimer();
    // The new bid of 6.20 less a tick.
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 6.19);
    EXPECT_EQ(Text(1, "VC_MEMO"), QString());
    EXPECT_EQ(Text(1, "C_STOP_FLAG"), QString());
    // The tick comes back without the user, because the row passes its checks again.
    EXPECT_TRUE((Rows().SetRecNo(1), Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean()));
}

TEST_F(HostedBasket, WithoutQuotePushesNothingIsSubscribed)
{
    // The settings are left as the fixture gives them, so nothing here asks for pushes; the
    // refresh timer then has no work and must not run.
    EXPECT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}})).isEmpty());
    EXPECT_FALSE(window_->Subscribed());
    EXPECT_FALSE(window_->tmrRefreshHQ->isActive());
}

}  // namespace

namespace {

TEST_F(HostedBasket, AWindowGoneDuringItsLoadHearsNothingOfIt)
{
    // LoadCombination returns while the load is still running, which is the moment this test
    // needs.
    window_->LoadCombination(Template(1, "X", Stocks(500)));
    // If the load were already over, deleting the window would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(window_->Loading());
    delete window_;
    // The member is cleared at once so that nothing in the fixture can reach the deleted window.
    window_ = nullptr;
    // The load ends on its worker and posts to nobody.
    EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
    // Delivers whatever the worker may have posted. A message still aimed at the deleted window
    // would be handled here.
    QCoreApplication::processEvents();
    // The fixture gets a window back, so the test ends with window_ set as it found it.
    window_ = CreateFQCombiEntrust(host_.get(), nullptr);
}

TEST_F(HostedBasket, AddedSecuritiesFollowTheBasketsRules)
{
    EXPECT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}})).isEmpty());
    // Builds a line as the add dialog would hand it over. A price of 0 stands for none given.
    const auto added = [](const char* Code, int Amount, double Price = 0) {
        auto l = std::make_unique<TCombiStockInfo>();
        l->vc_inter_code = QString::fromLatin1(Code);
        l->l_amount = Amount;
        l->c_price_type = u"0"_qs;
        l->en_price = Price;
        return l;
    };
    // AddStock takes ownership of the line, so a refused one is gone as well and each call needs a
    // new one.
    QStringList boxes = testing_support::RefuseBoxesDuring([&] { window_->AddStock(added("600028SS", 100)); });
    EXPECT_EQ(boxes.value(0).section(u'\n', 0, 0), u"该证券已存在。"_qs);
    EXPECT_EQ(Codes(), QStringList{u"600028SS"_qs});
    // The 500 shares are a whole number of lots and 3.9 is on the tick, so this line is fit and
    // goes to the top.
    window_->AddStock(added("600016SS", 500, 3.9));
    window_->AddStock(added("002999SZ", 100));
    EXPECT_EQ(Codes(), (QStringList{u"600016SS"_qs, u"600028SS"_qs, u"002999SZ"_qs}))
        << "a new line first, a suspended one last";
    EXPECT_DOUBLE_EQ(Num(1, "EN_ENTRUST_PRICE"), 3.9) << "the dialog's price";
    EXPECT_EQ(Text(1, "VC_MEMO"), QString());
    EXPECT_EQ(Text(3, "VC_MEMO"), u"该证券已停牌。"_qs);
    // "增加证券" opens the dialog with the host's stock direction.
    window_->GetEntrustDirection = [](QString& Side) { Side = u"2"_qs; };
    QString direction;
    // The hook is set before the click because the modal dialog keeps btnYesClick from returning.
    // It reads the direction while the dialog exists, then rejects it, so nothing is added.
    testing_support::WhenModalNamed(u"frmAddStock"_qs, [&](QWidget* w) {
        direction = static_cast<TfrmAddStock*>(w)->EntrustDirection;
        static_cast<QDialog*>(w)->reject();
    });
    window_->btnYesClick();
    EXPECT_EQ(direction, u"2"_qs);
    // The futures side follows from the stock side the host gave: selling the stocks, "2", goes
    // with "Y", the same pairing as in a closing template.
    EXPECT_EQ(window_->FutureDirection, u"Y"_qs);
}

}  // namespace
