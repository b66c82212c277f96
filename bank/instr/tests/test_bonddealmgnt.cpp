// Bond deals on the administrator's buy in 利率债组合, dispensed to zhangwei, against the demo
// back office: confirmed at once, entered for review and passed by lina, refused for its own
// maker, a confirmation failing at review, the line's deals reversed.

#include "bank/instr/bonddealmgnt.h"
#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/hgdealmgnt.h"
#include "bank/instr/tests/interbankdeals.h"
#include "backoffice/core/journal.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QDate>

#include <functional>

#include <gtest/gtest.h>

using bank::BondDealMgnt;
using testing_support::RefuseBoxesDuring;

namespace {

class BondDeals : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        AddInterbankDeals(bo_);
        RefreshMemStore(QStringLiteral("ttraderival,tmarketinfo,tstockinfo,tbondproperty,topmenurights,tcombi"));
        SetSysParam(60037, QString());
    }
    static int Today() { return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(); }
    // zhangwei's load of the line, or a reviewer's of the entered deal.
    bool Load(BondDealMgnt& m, const QString& mode, const QString& serial = QString())
    {
        return m.LoadDeal(Today(), 1, QString(), serial, QStringLiteral("950201"), QStringLiteral("1"), false, mode);
    }
    // The window's edit: pieces of 100 at the loaded prices.
    static void Enter(BondDealMgnt& m, const QString& dealNo, double pieces)
    {
        m.Deal.DealNo = dealNo;
        m.Deal.Amount = pieces;
        m.Deal.DealNetPrice = m.Deal.NetPrice;
        m.Deal.DealFullPrice = m.Deal.FullPrice;
        m.Deal.NetBalance = pieces * m.Deal.NetPrice;
        m.Deal.FullBalance = pieces * m.Deal.FullPrice;
    }
    QString Line()
    {
        return Scalar(QStringLiteral("select l_today_deal_amount || '|' || c_deal_execute_status from "
                                     "tinstructionstock where l_daily_instruction_no = 950201"));
    }
    QString CheckStatus(int serial)
    {
        return Scalar(QStringLiteral("select C_CHECK_STATUS || '|' || l_check_operator from tcheckbankrealdeal where "
                                     "l_serial_no = %1")
                          .arg(serial));
    }
    int Confirm(BondDealMgnt& m)
    {
        int rc = 0;
        boxes_.clear();
        for (const QString& box : RefuseBoxesDuring([&] { rc = m.ConfirmDeal(); }))
            boxes_ << box.section(QLatin1Char('\n'), 0, 0).trimmed();
        return rc;
    }
    // lina may confirm for others and review (menu 5910 rights "2", "4", "5") and operate 利率债组合's unit.
    void MakeLinaAReviewer()
    {
        bo_.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                                "(3, '5910', '245')"));
        bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                                "vc_rights) values (3, '1', 1, 0, 0, '12'), (3, '2', 1, 12, 0, '12')"));
        RefreshMemStore(QStringLiteral("topmenurights,topfundright"));
    }
    // The first line of each box that opened.
    QStringList boxes_;
};

TEST_F(BondDeals, TheTraderConfirmsADealAndARepeatedNumberIsRefusedFirst)
{
    ActAs(QStringLiteral("2"));
    BondDealMgnt m;
    ASSERT_TRUE(Load(m, QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(m.Deal.Amount, 10000);
    EXPECT_DOUBLE_EQ(m.Deal.NetPrice, 99.5);
    EXPECT_DOUBLE_EQ(m.Deal.FullPrice, 101.62);
    EXPECT_DOUBLE_EQ(m.Deal.FullAmount, 1016200);
    EXPECT_EQ(m.Deal.InputOperator, QStringLiteral("-1"));
    EXPECT_FALSE(m.NeedReview);
    Enter(m, QStringLiteral("TARN-T1"), 2000);
    EXPECT_EQ(Confirm(m), 1) << m.Message.toStdString() << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Line(), QStringLiteral("2000|2"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_deal_amount || '|' || c_cancel_flag || '|' || c_status || '|' || "
                                    "l_operator_no from tbankrealdeal where vc_deal_no = 'TARN-T1'")),
              QStringLiteral("2000|0|3|2"));

    // The same number again is refused before the line is even looked at.
    BondDealMgnt again;
    ASSERT_TRUE(Load(again, QStringLiteral("1")));
    Enter(again, QStringLiteral("TARN-T1"), 1000);
    EXPECT_EQ(Confirm(again), -2);
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("存在相同成交编号的已成交记录！")});
    EXPECT_EQ(Line(), QStringLiteral("2000|2"));
}

// A deal typed with its instruction keeps its net price to the bond's tick: with a tick of 0.01
// for interbank treasury bonds, an off-tick price is refused before anything is booked, a price
// on the tick goes past the check.
TEST_F(BondDeals, ADirectDealsNetPriceIsCheckedAgainstTheTick)
{
    bo_.exec(QStringLiteral("insert into tpriceinterval (c_market_no, c_stock_type, en_begin_price, en_end_price, "
                            "en_price_step) values ('5', '2', 0, 10000, 0.01)"));
    struct Case {
        const char* what;
        double price;
        bool refused;
    };
    const Case cases[] = {{"off the tick", 99.505, true}, {"on the tick", 99.51, false}};
    ActAs(QStringLiteral("2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BondDealMgnt m;
        m.DirectMode = true;
        ASSERT_TRUE(Load(m, QStringLiteral("1")));
        Enter(m, QStringLiteral("TARN-D1"), m.Deal.Amount);
        m.Deal.TradeRivalNo = 1;
        m.Deal.SettleType = QStringLiteral("1");
        m.Deal.DealNetPrice = c.price;
        m.CheckDeal();
        EXPECT_EQ(m.Message == QStringLiteral("净价价格必须为最小价差的整数倍！"), c.refused) << m.Message.toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'TARN-D1'")),
              QStringLiteral("0"));
}

// Both managers reverse a line's deals through their shared base, run over zhangwei's bond buy
// (after a deal of 2,000 pieces) and his financing repo 956003 as the demo ships it: the line is
// back to undealt, its deal cancelled, and a line with nothing dealt refuses.
TEST_F(BondDeals, BothManagersReverseTheLinesDealsThenRefuse)
{
    struct Variant {
        const char* name;
        std::function<void()> prepare;
        // A manager loaded on the line reverses it: true, or false with its message.
        std::function<bool(QString&)> reverse;
        int line;
        const char* dealNo;
    };
    const Variant variants[] = {
        {"bond",
         [this] {
             BondDealMgnt m;
             ASSERT_TRUE(Load(m, QStringLiteral("1")));
             Enter(m, QStringLiteral("TARN-T1"), 2000);
             ASSERT_EQ(Confirm(m), 1) << m.Message.toStdString();
         },
         [this](QString& Message) {
             BondDealMgnt m;
             EXPECT_TRUE(Load(m, QStringLiteral("1")));
             const bool done = m.ReverseDeals();
             Message = m.Message;
             return done;
         },
         950201, "TARN-T1"},
        {"repo", [] {},
         [](QString& Message) {
             bank::HGDealMgnt m;
             m.LoadDeal(Today(), QString(), QString(), QStringLiteral("956003"), QStringLiteral("1"), QStringLiteral("121"),
                        QStringLiteral("1"), false, QStringLiteral("1"));
             EXPECT_EQ(m.Deal.EntrustDirection, QStringLiteral("5"));
             const bool done = m.ReverseDeals();
             Message = m.Message;
             return done;
         },
         956003, "TARN1102"},
    };
    ActAs(QStringLiteral("2"));
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        v.prepare();
        const auto state = [&] {
            return Scalar(QStringLiteral("select c_deal_execute_status from tinstructionstock where "
                                         "l_daily_instruction_no = %1")
                              .arg(v.line)) +
                   QLatin1Char('|') +
                   Scalar(QStringLiteral("select c_cancel_flag from tbankrealdeal where vc_deal_no = '%1'")
                              .arg(QLatin1String(v.dealNo)));
        };
        EXPECT_EQ(state(), QStringLiteral("2|0"));
        QString message;
        EXPECT_TRUE(v.reverse(message)) << message.toStdString();
        EXPECT_EQ(state(), QStringLiteral("1|1"));
        EXPECT_FALSE(v.reverse(message));
        EXPECT_EQ(message, QStringLiteral("成交状态不对,不能按指令回溯"));
    }
}

TEST_F(BondDeals, AnotherOperatorCannotConfirmOnALineNotDispensedToHim)
{
    ActAs(QStringLiteral("3"));
    BondDealMgnt m;
    ASSERT_TRUE(Load(m, QStringLiteral("1")));
    Enter(m, QStringLiteral("TARN-L1"), 1000);
    EXPECT_EQ(Confirm(m), -2);
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("该条指令状态不对,不能确认！")});
    EXPECT_EQ(Line(), QStringLiteral("0|1"));
}

// With review required the maker's deal waits; lina, who may confirm for others, passes it;
// zhangwei may not decide his own, neither through the manager nor by a statement.
TEST_F(BondDeals, AReviewedDealIsEnteredThenPassedByAnother)
{
    SetSysParam(60037, QStringLiteral("2"));
    ActAs(QStringLiteral("2"));
    BondDealMgnt maker;
    ASSERT_TRUE(Load(maker, QStringLiteral("1")));
    EXPECT_TRUE(maker.NeedReview);
    Enter(maker, QStringLiteral("TARN-R1"), 3000);
    maker.Deal.Remark = QStringLiteral("对手's 报价");
    EXPECT_EQ(Confirm(maker), 0) << maker.Message.toStdString() << boxes_.join(QStringLiteral(" / ")).toStdString();
    const int serial = maker.Deal.SerialNo;
    ASSERT_GT(serial, 0);
    EXPECT_EQ(CheckStatus(serial), QStringLiteral("1|0"));
    EXPECT_EQ(Scalar(QStringLiteral("select VC_REMARK || '|' || L_INPUT_OPERATOR || '|' || EN_BALANCE from "
                                    "tcheckbankrealdeal where l_serial_no = %1")
                         .arg(serial)),
              QStringLiteral("对手's 报价|2|300000"));
    EXPECT_EQ(Line(), QStringLiteral("0|1"));

    // The maker reviewing his own entry: refused by the manager and by the back office.
    BondDealMgnt self;
    ASSERT_TRUE(Load(self, QStringLiteral("2"), QString::number(serial)));
    EXPECT_FALSE(self.RejectReview());
    EXPECT_EQ(self.Message, QStringLiteral("不允许复核自己录入的成交！"));
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("update tcheckbankrealdeal set c_check_status = '2' where l_serial_no = %1").arg(serial));
    EXPECT_THROW(q.ExecSQL(), KwError);
    EXPECT_EQ(CheckStatus(serial), QStringLiteral("1|0"));

    MakeLinaAReviewer();
    ActAs(QStringLiteral("3"));
    BondDealMgnt reviewer;
    ASSERT_TRUE(Load(reviewer, QStringLiteral("2"), QString::number(serial)));
    EXPECT_EQ(reviewer.Deal.InputOperator, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(reviewer.Deal.Amount, 3000);
    EXPECT_EQ(Confirm(reviewer), 1) << reviewer.Message.toStdString() << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(CheckStatus(serial), QStringLiteral("2|3"));
    EXPECT_EQ(Line(), QStringLiteral("3000|2"));
}

TEST_F(BondDeals, AConfirmationFailingAtReviewLeavesTheEntryToBeReviewedAgain)
{
    SetSysParam(60037, QStringLiteral("2"));
    MakeLinaAReviewer();
    ActAs(QStringLiteral("3"));
    bo_.office().failService(QStringLiteral("svc_realdeal"), 9001, QStringLiteral("交易后台暂停"));
    BondDealMgnt reviewer;
    ASSERT_TRUE(Load(reviewer, QStringLiteral("2"), QStringLiteral("9601")));
    EXPECT_EQ(reviewer.Deal.DealNo, QStringLiteral("TARN0201"));
    EXPECT_EQ(Confirm(reviewer), 3);
    EXPECT_TRUE(reviewer.Message.contains(QStringLiteral("交易后台暂停"))) << reviewer.Message.toStdString();
    EXPECT_EQ(CheckStatus(9601), QStringLiteral("5|3"));
    EXPECT_EQ(Line(), QStringLiteral("0|1"));
    // A "5" may be refused afterwards.
    EXPECT_TRUE(reviewer.RejectReview());
    EXPECT_EQ(CheckStatus(9601), QStringLiteral("3|3"));
}

// The fees a deal starts with: on a line still dealing, the fee function's on the line's
// remainder at its full price (10,000 pieces at 101.62: 150 settlement, 10.16 trade); on a
// finished line, the sum of its deals'; a mixed-type "T" security of stock type "3" bears none.
TEST_F(BondDeals, ALoadedLineStartsWithItsFees)
{
    struct Case {
        const char* what;
        const char* setup;  // run before the load
        const char* undo;   // and after it
        double settle, trade;
    };
    const Case cases[] = {
        {"a line being dealt", "", "", 150, 10.16},
        {"a finished line sums its deals",
         "update tinstructionstock set c_deal_execute_status = '3' where l_daily_instruction_no = 950201; "
         "insert into tbankrealdeal (l_serial_no, l_date, l_daily_instruction_no, l_index_daily_modify, vc_inter_code, "
         "c_entrust_direction, en_fee_js2, en_fee_jg) values (96011, strftime('%Y%m%d', 'now', 'localtime'), 950201, 1, "
         "'240001IB', '3', 150, 4.5), (96012, strftime('%Y%m%d', 'now', 'localtime'), 950201, 1, '240001IB', '3', 150, "
         "3.25)",
         "update tinstructionstock set c_deal_execute_status = '1' where l_daily_instruction_no = 950201; "
         "delete from tbankrealdeal where l_serial_no in (96011, 96012)",
         300, 7.75},
        {"a fee-free mixed type",
         "update tstockinfo set c_stock_type = '3' where vc_inter_code = '240001IB'; "
         "update tbondproperty set vc_mixed_type = 'AT' where vc_inter_code = '240001IB'; "
         "update tfee set c_stock_type = '3' where l_fee_id in (6911, 6912)",
         "update tbondproperty set vc_mixed_type = '' where vc_inter_code = '240001IB'", 0, 0},
        {"type 3 without T is charged", "",
         "update tstockinfo set c_stock_type = '2' where vc_inter_code = '240001IB'; "
         "update tfee set c_stock_type = '2' where l_fee_id in (6911, 6912)",
         150, 10.16},
    };
    ActAs(QStringLiteral("2"));
    const auto run = [&](const char* Statements) {
        for (const QString& statement : QString::fromLatin1(Statements).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            bo_.exec(statement);
        RefreshMemStore(QStringLiteral("tstockinfo"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.setup);
        BondDealMgnt m;
        ASSERT_TRUE(Load(m, QStringLiteral("1")));
        EXPECT_DOUBLE_EQ(m.Deal.FeeJs2, c.settle);
        EXPECT_DOUBLE_EQ(m.Deal.FeeJg, c.trade);
        EXPECT_DOUBLE_EQ(m.Deal.FeeJsdl, 0);
        run(c.undo);
    }
}

// The reviewer's window opens the entered deal by its key: the manager's records show the deal,
// beside the instruction's remark; a class outside the bond classes only takes the mode.
// A bond buy's available cash is asked for in the fund's own currency: a fund kept in Hong
// Kong dollars sees its dollars, not the yuan of the same unit.
TEST_F(BondDeals, TheAvailableCashIsInTheFundsCurrency)
{
    bo_.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                            "en_begin_cash, en_tn_cash) values (%1, 1, 12, 'HKD', 3000000, 3000000, 0)")
                 .arg(Today()));
    Exec(QStringLiteral("update tfundinfo set vc_currency_no = 'HKD' where l_fund_id = 1"), QStringLiteral("tfundinfo"));
    BondDealMgnt m;
    ASSERT_TRUE(Load(m, QStringLiteral("1")));
    ASSERT_EQ(m.Deal.EntrustDirection, QStringLiteral("3"));
    bo_.office().journal().clear();
    EXPECT_DOUBLE_EQ(m.QueryAvailable(QStringLiteral("0")), 3000000);
    QStringList asked;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service == QLatin1String("svc_qry_balance"))
            asked << e.request;
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().contains(QLatin1String("vc_currency_no=HKD"))) << asked.front().toStdString();
}

TEST_F(BondDeals, TheInstructionManagerShowsAnEnteredDeal)
{
    MakeLinaAReviewer();
    ActAs(QStringLiteral("3"));
    const QString key = QStringLiteral("%1|1||9601|950201|1|0").arg(Today());
    bank::TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("3"));
    m.InitFromDeal(key, QStringLiteral("12"));
    ASSERT_TRUE(m.DealMgnt);
    EXPECT_FALSE(m.DealMgnt->DirectMode);
    EXPECT_EQ(m.DealMgnt->Mode, QStringLiteral("2"));
    EXPECT_EQ(m.Basic.DealNo, QStringLiteral("TARN0201"));
    EXPECT_EQ(m.Basic.SerialNo, 9601);
    EXPECT_DOUBLE_EQ(m.Bond->FaceBalance, 400000);
    EXPECT_DOUBLE_EQ(m.Bond->InstrFaceBalance, 1000000);
    EXPECT_DOUBLE_EQ(m.Bond->SettleBalance, 406480);
    EXPECT_EQ(m.Other.Remark, QStringLiteral("首笔"));
    EXPECT_EQ(m.Other.InstrRemark, QStringLiteral("国债配置"));
    EXPECT_EQ(m.Account.CombiId, QStringLiteral("121"));
    EXPECT_EQ(m.DispenseStatus, QStringLiteral("2"));

    bank::TFixedTradeMgnt primary(QStringLiteral("D"), QStringLiteral("K"));
    primary.InitFromDeal(key, QStringLiteral("3"));
    EXPECT_EQ(primary.Mode, QStringLiteral("3"));
    EXPECT_FALSE(primary.DealMgnt);
}

}  // namespace
