// The interbank instruction model against the demo back office: the shared settlement rules
// with fund 1's template of 东江银行, the manager's loads, and batches built and issued as
// chenjie, with 恒远安心债券's credit combination as an own-fund counterparty.

#include "bank/instr/fixedtradedef.h"
#include "bank/instr/fixedtrademgnt.h"
#include "instructions/engine/instrissue.h"
#include "bank/instr/tests/interbankdeals.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QDate>
#include <QDialog>

#include <gtest/gtest.h>

using bank::TFixedTradeMgnt;
using instructions::IN_DAILYBOND;
using instructions::IN_DAILYSTOCK;
using instructions::IN_DIRECT;
using instructions::IN_TREATYHGDETAIL;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;
using testing_support::BoxText;
using testing_support::WhenModal;

namespace {

// Three functions read the same state text, and neither number can be worked out from the other.
// States 3, 4 and 12 are deal states and have kind 2, yet 4 and 12 share mode 1 with state 0,
// whose kind is 1. States 2 and 11 go together in mode 3. A new state needs a row here with all
// three answers.
TEST(FixedTradeStates, DealStatesAndModeKinds)
{
    struct Case {
        const char* state;
        bool deal;
        int kind, mode;
    };
    const Case cases[] = {{"1", false, 1, 2}, {"2", false, 1, 3}, {"11", false, 1, 3}, {"3", true, 2, 4},
                          {"4", true, 2, 1},  {"12", true, 2, 1}, {"0", false, 1, 1},  {"", false, 1, 1}};
    for (const Case& c : cases) {
        const QString s = QString::fromLatin1(c.state);
        EXPECT_EQ(bank::IsDealFormState(s), c.deal) << c.state;
        EXPECT_EQ(bank::GetFormStateKind(s), c.kind) << c.state;
        EXPECT_EQ(bank::BondModeKind(s), c.mode) << c.state;
    }
}

// A text assigned to a fixed-width field keeps one character more than its packet width, and
// the packet declares the width of the type's name; the account number is text.
TEST(FixedTradeDealRecords, FixedWidthTextsAreCutAndPackedByTheirWidths)
{
    bank::TIN_REALDEAL deal;
    // 70 characters go in and 65 stay, one more than the 64 the packet declares below.
    deal.vc_deal_no = QString(70, QLatin1Char('D'));
    deal.c_busin_class = QStringLiteral("5");
    deal.l_rivalaccount_no = QStringLiteral("622200001");
    deal.en_first_net_price = 99.123456789012;
    EXPECT_EQ(deal.vc_deal_no.size(), 65);
    TBiz2Packer p;
    // The order is fixed: begin, field declarations, values, end. The reader finds the fields by
    // the names and widths declared ahead of the row.
    p.BeginPack();
    PackObjectFields(&deal, &p, 12);
    PackObjectValues(&deal, &p);
    p.EndPack();
    TBiz2Unpacker in;
    in.Open(p.GetBuffer(), p.GetLength());
    ASSERT_FALSE(in.IsEOF());
    EXPECT_EQ(in.FindField("vc_deal_no")->GetWidth(), 64);
    EXPECT_EQ(in.FindField("c_busin_class")->GetWidth(), 1);
    // The name begins like those of the numeric fields, but the type must be 'S'; packed as a
    // number, an account with leading zeros would lose them.
    EXPECT_EQ(in.FindField("l_rivalaccount_no")->GetType(), 'S');
    EXPECT_EQ(in.FindField("l_rivalaccount_no")->GetWidth(), 32);
    EXPECT_EQ(in.FindField("c_busin_class")->AsString(), QStringLiteral("5"));
    // The back office reads the request with the same record.
    bank::TIN_REALDEAL back;
    ASSERT_TRUE(ReadRowToObject(&in, &back));
    EXPECT_EQ(back.l_rivalaccount_no, QStringLiteral("622200001"));
    // All twelve decimals have to survive the trip through the packet, hence the tight tolerance.
    EXPECT_NEAR(back.en_first_net_price, 99.123456789012, 1e-12);
}

// Sets up the demo back office for interbank work. The base set-up comes first, then the deals are
// added to bo_, and only then are the in-memory tables reloaded, so that the rules see the rows
// just added. Tests start as operator 5; one that needs the dispensed trader switches with ActAs
// before it loads.
class FixedTradeDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        AddInterbankDeals(bo_);
        // A test that changes one of these tables later through bo_ has to think of the reload as
        // well, because this copy is taken once at set-up.
        RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate,tmarketinfo,tstockinfo,tbondproperty,"
                                       "tsysparameter"));
        ActAs(QStringLiteral("5"));
    }
    // The test clock's business date as yyyyMMdd, the form in which dates stand both in the SQL
    // and as the last item of a key text. Using the machine's date instead would miss the seeded
    // rows.
    static QString Today() { return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")); }
    QString Value(const QString& sql) { return Scalar(sql); }
};

// ----- fees -----

// The fee function of the back office through the station's block: the settlement and trade
// fees of the schedule for a bond, nothing for a security without fee rows.
TEST_F(FixedTradeDesk, FeesOfADealComeFromTheFeeFunction)
{
    struct Case {
        const char* code;
        double amount, price, interest;
        bool charged;
        double settle, trade;
    };
    // The balance includes interest: 10,000 x (101.25 + 2.12) = 1,033,700. The expected trade fee
    // agrees with 0.00001 of that, 10.337, rounded to 10.34.
    const Case cases[] = {
        // 10,000 bonds at 101.25 with 2.12 interest: 1,033,700 yuan
        {"240001IB", 10000, 101.25, 2.12, true, 150, 10.34},
        {"R014IB", 100, 100, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Started at -1, a value no case expects, so the zeros below prove that the function
        // writes all three fees even when it returns false.
        double settle = -1, trade = -1, transfer = -1;
        EXPECT_EQ(bank::CalFeeDetail(3, 31, QString::fromLatin1(c.code), c.amount, c.price, QStringLiteral("2"),
                                     QStringLiteral("1"), QStringLiteral("3"), settle, trade, transfer, c.interest),
                  c.charged);
        EXPECT_DOUBLE_EQ(settle, c.settle);
        EXPECT_DOUBLE_EQ(trade, c.trade);
        EXPECT_DOUBLE_EQ(transfer, 0);
    }
}

// ----- settlement rules -----

TEST_F(FixedTradeDesk, FavourabilityFollowsTheOrderOfEachSide)
{
    // A row with answer -1 expects no box and finds its text in msg; with 1 or 0 a question is
    // expected and answered yes or no. The result is 0 to go on, -1 for a refusal and -2 when the
    // user answers no. Leg 1 is the first settlement and leg 2 the maturity.
    struct Case {
        const char* name;
        const char* rival;
        const char* direction;
        const char* instr;
        const char* type;
        int leg;
        const char* param;  // 10116
        int answer;         // -1 no question, 1 yes, 0 no
        int result;
        const char* text;  // of the refusal or the question
    };
    // For direction 4 type 1 ranks above type 3, so going from 3 to 1 passes and from 1 to 3 does
    // not. Direction 3 reads the order backwards. A repo takes its side from direction and leg
    // together: direction 5 is judged like 4 on the first leg and the other way round at maturity,
    // and direction 6 at maturity is judged like 4.
    const Case cases[] = {
        {"better for the deliverer passes", "2", "4", "3", "1", 1, "1", -1, 0, ""},
        {"worse for the deliverer asks, yes", "2", "4", "1", "3", 1, "1", 1, 0,
         "结算方式对己方的有利性低于指令的结算方式(见款付券)，是否要继续当前操作？"},
        {"worse for the deliverer asks, no", "2", "4", "1", "3", 1, "1", 0, -2, ""},
        {"worse is refused under 10116 2", "2", "4", "1", "3", 1, "2", -1, -1,
         "结算方式只能改成对己方更有利的方式，有利性不能低于指令的结算方式(见款付券)！"},
        {"the receiver's order is the other way", "2", "3", "1", "2", 1, "2", -1, 0, ""},
        {"the template at an equal position is the reference", "1", "4", "3", "4", 1, "2", -1, -1,
         "结算方式只能改成对己方更有利的方式，有利性不能低于交易对手模板默认的结算方式(券款对付)！"},
        {"an unlisted type has no position", "2", "4", "1", "9", 1, "2", -1, 0, ""},
        {"no counterparty, no rule", "", "4", "1", "3", 1, "2", -1, 0, ""},
        {"a repo's first settlement", "2", "5", "1", "3", 1, "2", -1, -1, "首次结算方式只能改成"},
        {"a repo's maturity reverses the roles", "2", "5", "2", "4", 2, "2", -1, -1, "到期结算方式只能改成"},
        {"the lender at maturity delivers", "2", "6", "3", "1", 2, "2", -1, 0, ""},
    };
    for (const Case& c : cases) {
        // Set anew for each row, since the parameter decides what a less favourable type does: 1
        // asks the user, 2 refuses outright.
        SetSysParam(10116, QString::fromLatin1(c.param));
        QString asked;
        // Armed only for rows that expect a question, and before the call, which does not return
        // until the box is answered.
        if (c.answer >= 0)
            WhenModal([&](QWidget* box) {
                asked = BoxText(box);
                box->findChild<QAbstractButton*>(c.answer ? QStringLiteral("btnYes") : QStringLiteral("btnNo"))->click();
            });
        QString msg;
        const int result = bank::CompareSettleTypeFavour(QStringLiteral("1"), QString::fromLatin1(c.rival),
                                                         QString::fromLatin1(c.direction), QString::fromLatin1(c.instr),
                                                         QString::fromLatin1(c.type), msg, c.leg);
        EXPECT_EQ(result, c.result) << c.name;
        // A question is read from the box and a refusal from msg, as a refusal is returned to the
        // caller and not shown.
        const QString seen = c.answer >= 0 ? asked : msg;
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.text))) << c.name << ": " << seen.toStdString();
        // Each refusal also spells out the order of favourability; a plain "no" from the user, -2,
        // is not held to that.
        if (result == -1) {
            EXPECT_TRUE(msg.contains(QStringLiteral("有利性顺序："))) << c.name;
        }
    }
}

// The default depends on who delivers, so a repo needs the leg as well. Fund 1's template gives
// type 1 for direction 3 and type 3 for direction 4. Direction 5 gets 3 on leg 1 and 1 on leg 2,
// and direction 6 gets the reverse. K is treated like 3.
TEST_F(FixedTradeDesk, TemplateDefaultsByLegAndDirection)
{
    struct Case {
        const char* fund;
        const char* rival;
        const char* direction;
        int leg;
        const char* type;
    };
    const Case cases[] = {
        {"1", "1", "3", 0, "1"},  {"1", "1", "4", 0, "3"}, {"1", "1", "K", 0, "1"}, {"1", "1", "1", 0, ""},
        {"1", "1", "5", 1, "3"},  {"1", "1", "6", 1, "1"}, {"1", "1", "5", 2, "1"}, {"1", "1", "6", 2, "3"},
        {"1", "abc", "3", 0, ""}, {"1", " ", "3", 0, ""},  {"2", "1", "3", 0, ""},  {"1", "2", "3", 0, ""},
    };
    for (const Case& c : cases) {
        // Filled with a value that is no type, so that a default cleared by the function can be
        // told from one it never touched.
        QString type = QStringLiteral("x");
        bank::GetTemplateSettleType(QString::fromLatin1(c.fund), QString::fromLatin1(c.rival),
                                    QString::fromLatin1(c.direction), c.leg, type);
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.fund << "/" << c.rival << "/" << c.direction << "/" << c.leg;
    }
}

// Only type 3, 券款对付, is checked, and only against an outside counterparty. The flag has to be held
// at the custodian of the bond in question; a flag at the other custodian does not count.
TEST_F(FixedTradeDesk, DvpNeedsTheCounterpartysFlagAtTheBondsCustodian)
{
    struct Case {
        const char* name;
        const char* code;
        const char* rival;
        const char* type;
        const char* trustee;
        bool passes;
        const char* text;
    };
    // Counterparty 1 shows the split: 240001IB passes because it is flagged at 中债登, 240205IB fails
    // because that bond is held at 上清所. Passing "0" as the trustee for the same 240205IB lets it
    // through, so a trustee given by the caller goes before the bond's own.
    const Case cases[] = {
        {"not DVP", "240205IB", "1", "4", "", true, ""},
        {"no counterparty", "240205IB", "", "3", "", true, ""},
        {"an own fund", "240205IB", "6", "3", "", true, ""},
        {"held at 中债登, flagged there", "240001IB", "1", "3", "", true, ""},
        {"no custodian", "240205IB", "1", "3", "0", true, ""},
        {"held at 上清所, not flagged there", "240205IB", "1", "3", "", false,
         "交易对手[东江银行股份有限公司]无上清所DVP资格，结算方式不能选择券款对付！"},
        {"a counterparty flagged nowhere", "240001IB", "2", "3", "", false,
         "交易对手[南湖农村商业银行]无中债登DVP资格，结算方式不能选择券款对付！"},
    };
    for (const Case& c : cases) {
        QString shown;
        // Only a refusal shows a box. It has to be closed from the callback, or CheckRivalDvp
        // would never return.
        if (!c.passes)
            WhenModal([&](QWidget* box) {
                shown = BoxText(box);
                testing_support::CloseBox(box);
            });
        EXPECT_EQ(bank::CheckRivalDvp(QString::fromLatin1(c.code), QString::fromLatin1(c.rival), QString::fromLatin1(c.type),
                                      QString::fromUtf8(c.trustee)),
                  c.passes)
            << c.name;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.text))) << c.name << ": " << shown.toStdString();
    }
}

// An instruction of a scheme with fixed days stays within them; a scheme without them, an
// unknown one or none passes. The matched scheme's words differ from the combination's.
TEST_F(FixedTradeDesk, AnInstructionStaysWithinItsSchemesDays)
{
    // Gives two schemes the same fixed days but different types, 3 for the matched one and 2 for
    // the combination, so that only the wording of the refusal can differ. FA20260002 is left out
    // and stays without fixed days.
    bo_.exec(QStringLiteral("update ttradeschema set c_date_mode = '2', l_begin_date = 20270104, l_end_date = 20270115, "
                            "c_type = case vc_schema_no when 'FA20260001' then '3' else '2' end where vc_schema_no in "
                            "('FA20260001', 'FA20260003')"));
    struct Case {
        const char* name;
        const char* schema;
        int begin, end;
        bool passes;
        const char* text;
    };
    // Both ends are inclusive: 20270104 to 20270115 passes exactly. An end of 20270118 is past the
    // 15th and a beginning of 20270101 is before the 4th, and either alone is enough to refuse.
    // The quote in the unknown scheme's number must not upset the lookup.
    const Case cases[] = {
        {"no scheme", "", 20270101, 20270131, true, ""},
        {"an unknown scheme", "FA2026'9", 20270101, 20270131, true, ""},
        {"a scheme without fixed days", "FA20260002", 20270101, 20270131, true, ""},
        {"within the days", "FA20260001", 20270104, 20270115, true, ""},
        {"ending after a matched scheme", "FA20260001", 20270105, 20270118, false,
         "指令的开始、结束日期必须在该撮合交易的开始(20270104)、结束(20270115)日期范围内！"},
        {"beginning before a combination scheme", "FA20260003", 20270101, 20270110, false,
         "指令的开始、结束日期必须在该组合交易的开始(20270104)、结束(20270115)日期范围内！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        if (!c.passes)
            WhenModal([&](QWidget* box) {
                shown = BoxText(box);
                testing_support::CloseBox(box);
            });
        EXPECT_EQ(bank::CheckSchemaDateRange(QString::fromUtf8(c.schema), c.begin, c.end), c.passes);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.text))) << shown.toStdString();
    }
}

// ----- loads -----

TEST_F(FixedTradeDesk, AKeyTextOfOtherThanEightItemsIsRefused)
{
    TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("3"));
    try {
        // Seven items, with the empty one between the two bars counted; the date that should come
        // last is absent.
        m.InitFromKeyText(QStringLiteral("0|950201|1||0|1|0"));
        FAIL() << "seven items were taken";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("指令数据初始化失败，数据不正确"));
    }
}

// zhangwei loads the line dispensed to him on its day in a modify state with a launch code: the
// records take the deal-entry form (a new deal serial and number, the left amount) and the
// manager's mode stays as it was.
TEST_F(FixedTradeDesk, TheDispensedTraderLoadsTheLineInDealEntryForm)
{
    // 4,000 of the line's 10,000 bonds are marked as dealt, which leaves 6,000 x 100 = 600,000 of
    // face for the new deal.
    bo_.exec(QStringLiteral("update tinstructionstock set l_today_deal_amount = 4000, en_today_deal_balance = 398000 "
                            "where l_daily_instruction_no = 950201"));
    // The operator is switched before the load, because whether the deal-entry form is used
    // depends on who is loading, as the second load of the same key shows.
    ActAs(QStringLiteral("2"));
    TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("3"));
    m.CallerKind = QStringLiteral("1");
    m.InitFromKeyText(QStringLiteral("2|950201|1||0|1|0|") + Today());
    // The mode is the first item of the key. The records are filled as for a deal, but that change
    // must not stay behind in Mode.
    EXPECT_EQ(m.Mode, QStringLiteral("2"));
    EXPECT_GT(m.Basic.SerialNo, 0);
    EXPECT_FALSE(m.Basic.DealNo.isEmpty());
    EXPECT_DOUBLE_EQ(m.Bond->FaceBalance, 600000);
    EXPECT_EQ(m.Account.OperatorNo, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(m.Other.TradeFee, 0);
    EXPECT_EQ(m.Bond->InterCode, QStringLiteral("240001IB"));
    EXPECT_EQ(m.Rival.RivalNo, QStringLiteral("1"));
    EXPECT_EQ(m.Rival.RivalTraderName, QStringLiteral("王敏"));
    EXPECT_EQ(m.PairedDailyNo, 0);
    // The deal serial and the deal number come from one sequence, whatever the case of its name.
    const int next = Value(QStringLiteral("select SEQREALDEALNO.nextval from dual")).toInt();
    // The query itself takes a number from the sequence. With the deal serial n, the deal number
    // is n + 1 and this query gets n + 2, so loading draws two numbers, the serial first.
    EXPECT_EQ(next, m.Basic.DealNo.toInt() + 1);
    EXPECT_EQ(m.Basic.DealNo.toInt(), m.Basic.SerialNo + 1);

    // chenjie, not the trader, loads the same key as it stands.
    ActAs(QStringLiteral("5"));
    TFixedTradeMgnt view(QStringLiteral("2"), QStringLiteral("3"));
    view.CallerKind = QStringLiteral("1");
    view.InitFromKeyText(QStringLiteral("2|950201|1||0|1|0|") + Today());
    // No deal serial is drawn for another operator, and the face is the whole line, 10,000 x 100,
    // with the dealt part left in.
    EXPECT_EQ(view.Basic.SerialNo, 0);
    EXPECT_DOUBLE_EQ(view.Bond->FaceBalance, 1000000);

    // Viewed once dealt: all the line's valid deals are joined and the newest shows, never a
    // cancelled one.
    for (const char* deal : {"(96010, %1, 'TARN9600', 950201, 1, 1, '0', '240001IB', '3')",
                             "(96011, %1, 'TARN9601', 950201, 1, 1, '0', '240001IB', '3')",
                             "(96012, %1, 'TARN9602', 950201, 1, 1, '1', '240001IB', '3')"})
        bo_.exec(QStringLiteral("insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                                "l_index_daily_modify, l_stock_serial_no, c_cancel_flag, vc_inter_code, "
                                "c_entrust_direction) values ") +
                 QString::fromLatin1(deal).arg(Today()));
    // 96012 has the highest serial but is cancelled, so the newest valid deal is 96011. A load
    // that took the highest serial alone would show the wrong one.
    TFixedTradeMgnt dealt(QStringLiteral("2"), QStringLiteral("3"));
    dealt.CallerKind = QStringLiteral("1");
    dealt.InitFromKeyText(QStringLiteral("2|950201|1||0|1|0|") + Today());
    EXPECT_EQ(dealt.Basic.SerialNo, 96011);
    EXPECT_EQ(dealt.Basic.DealNo, QStringLiteral("TARN9601"));
}

// A load that fails while the records take the deal-entry form still gives the manager its
// mode back: a distribution line of amount 0 has no unit fee.
TEST_F(FixedTradeDesk, AFailedDealEntryLoadRestoresTheMode)
{
    bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                            "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                            "c_deal_execute_status) values (950299, 1, 1, 121, '1', '1', 'D', 1, %1, %1, %1, 2, '2', '2', "
                            "'1')")
                 .arg(Today()));
    // The amount is 0 while the fee is 50, so a fee per unit would mean dividing by nothing; the
    // load has to raise instead of filling in a number.
    bo_.exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                            "en_price1, en_balance, en_fee_stock, l_date, l_end_date, c_deal_execute_status) values "
                            "(950299, 1, 1, 121, 12, '240210IB', '5', 'K', 0, 100, 0, 50, %1, %1, '1')")
                 .arg(Today()));
    ActAs(QStringLiteral("2"));
    TFixedTradeMgnt m(QStringLiteral("D"), QStringLiteral("K"));
    m.CallerKind = QStringLiteral("1");
    try {
        m.InitFromKeyText(QStringLiteral("2|950299|1||0|1|0|") + Today());
        FAIL() << "a line of amount 0 was loaded";
    } catch (const std::exception& e) {
        // Only the lead-in is compared, as the rest of the message depends on the cause.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("指令数据初始化失败："))) << e.what();
    }
    // The change of mode has to be undone on the way out of an exception too. The serial checked
    // next shows that the load failed after the switch and not before it, without which this check
    // would prove little.
    EXPECT_EQ(m.Mode, QStringLiteral("2"));
    EXPECT_GT(m.Basic.SerialNo, 0);  // the deal-entry form had begun
}

// Builds one unsent entry by hand and gives its raw records back through FreeInstrDirects when the
// scope ends. Records attached to the batch by a test, such as TreatyHG, belong to it from then
// on. Do not copy one: both copies would hold the same pointers and free them twice.
struct DirectEntry {
    TBatchInstrDirect batch;
    DirectEntry()
    {
        batch.resize(1);
        batch[0].Head = new IN_DIRECT;
    }
    ~DirectEntry() { bank::FreeInstrDirects(batch); }
    IN_DIRECT& head() { return *batch[0].Head; }
    // Appends a line and returns it for further changes. The reference stays good when more lines
    // are added, because Stocks holds pointers and the record itself does not move.
    IN_DAILYSTOCK& line(int fund, int combi, const char* code, const char* direction, double amount, double fee = 0)
    {
        auto* s = new IN_DAILYSTOCK;
        s->l_fund_id = fund;
        s->l_basecombi_id = combi;
        s->vc_inter_code = QString::fromLatin1(code);
        s->c_entrust_direction = QString::fromLatin1(direction);
        s->l_amount = amount;
        s->en_fee = fee;
        s->c_invest_type = QStringLiteral("1");
        batch[0].Stocks.push_back(s);
        return *s;
    }
};

// Loads entries that never went to the back office, so all the manager knows comes from the batch.
// Each block covers a class with its own rule: agreement repos, distributions, and the key text of
// an entry that has no lines.
TEST_F(FixedTradeDesk, UnsentEntriesLoadByClass)
{
    {
        SCOPED_TRACE("an agreement repo with a foreign fund's line drops the last line");
        // The head names fund 1, so the line of fund 3 is what makes CrossFund true. Of the three
        // lines one bond remains, with the 3,000 of the first leg and not the 5,000 of the second.
        DirectEntry e;
        e.head().l_fund_id = 1;
        e.head().l_basecombi_id = 121;
        e.head().c_busin_class = QStringLiteral("f");
        e.batch[0].TreatyHG = new IN_TREATYHGDETAIL;
        e.batch[0].TreatyHG->c_entrust_direction = QStringLiteral("1");
        e.line(1, 121, "240001IB", "4", 3000);
        e.line(3, 311, "240001IB", "4", 2000);
        e.line(1, 121, "240001IB", "3", 5000);
        TFixedTradeMgnt m(QStringLiteral("f"), QStringLiteral("5"));
        m.LoadFromDirect(e.batch);
        EXPECT_TRUE(m.CrossFund);
        EXPECT_EQ(m.BuyOut->RepoDirection, QStringLiteral("5"));
        // The second leg repeats the first's key; the foreign fund's line is the last and goes.
        EXPECT_EQ(m.BuyOut->UnderlyingBonds, QStringList{QStringLiteral("1|12|121|1|240001IB|3000")});
        // The same repo without a foreign line: CrossFund stays false, and nothing has to be
        // dropped because the two legs share one key.
        DirectEntry same;
        same.head().l_fund_id = 1;
        same.head().c_busin_class = QStringLiteral("f");
        same.batch[0].TreatyHG = new IN_TREATYHGDETAIL;
        same.line(1, 121, "240001IB", "4", 2500.5);
        same.line(1, 121, "240001IB", "3", 2500.5);
        TFixedTradeMgnt own(QStringLiteral("f"), QStringLiteral("5"));
        own.LoadFromDirect(same.batch);
        EXPECT_FALSE(own.CrossFund);
        EXPECT_EQ(own.BuyOut->UnderlyingBonds.size(), 1);
        // 2500.5 lies exactly between two whole numbers; rounding halves upwards would give 2501.
        EXPECT_EQ(own.BuyOut->Amount, 2500);  // halves to even
    }
    {
        SCOPED_TRACE("a distribution's fee sign");
        // The sign of the fee moves into FeeType and the amounts lose it: -300 on 10,000 bonds
        // gives type 2, a fee of 300 and 0.03 a bond. A fee of 0 has a type of its own, 3, and
        // does not count as positive.
        const struct {
            double fee;
            const char* sign;
            double unit;
        } fees[] = {{500, "1", 0.05}, {-300, "2", 0.03}, {0, "3", 0}};
        for (const auto& f : fees) {
            DirectEntry e;
            e.head().c_busin_class = QStringLiteral("D");
            e.line(1, 121, "240210IB", "K", 10000, f.fee);
            TFixedTradeMgnt m(QStringLiteral("D"), QStringLiteral("K"));
            m.LoadFromDirect(e.batch);
            EXPECT_EQ(m.Primary->FeeType, QString::fromLatin1(f.sign));
            EXPECT_DOUBLE_EQ(m.Primary->FeeRatio, f.unit);
            EXPECT_DOUBLE_EQ(m.Primary->Fee, std::abs(f.fee));
        }
        // The amount of 0 is refused here as in a load by key, with the same lead-in, so a caller
        // can handle both paths alike.
        DirectEntry zero;
        zero.head().c_busin_class = QStringLiteral("D");
        zero.line(1, 121, "240210IB", "K", 0, 100);
        TFixedTradeMgnt m(QStringLiteral("D"), QStringLiteral("K"));
        try {
            m.LoadFromDirect(zero.batch);
            FAIL() << "an amount of 0 was loaded";
        } catch (const std::exception& ex) {
            EXPECT_TRUE(QString::fromUtf8(ex.what()).startsWith(QStringLiteral("指令数据初始化失败："))) << ex.what();
        }
    }
    {
        SCOPED_TRACE("the key of an entry without lines");
        DirectEntry e;
        e.head().l_daily_instruction_no = 950201;
        e.head().l_index_daily_modify = 1;
        e.head().l_batch_serial_no = 7;
        e.head().l_begin_date = Today().toInt();
        // The mode comes from the caller, the batch serial 7 is the seventh item and the begin
        // date the eighth. The text must still have all eight items when there is no line to read
        // from, as InitFromKeyText refuses any other count.
        EXPECT_EQ(TFixedTradeMgnt::DirectKeyText(QStringLiteral("0"), e.batch[0]),
                  QStringLiteral("0|950201|1||0|1|7|") + Today());
    }
}

// ----- batches -----

class FixedTradeBatch : public FixedTradeDesk {
protected:
    // chenjie's new bond buy of face 1,000,000 at 99.5 in 利率债组合 with the counterparty.
    void FillBond(TFixedTradeMgnt& m, const QString& rival)
    {
        m.Account = {QStringLiteral("1"), QStringLiteral("121"), QStringLiteral("2")};
        m.Rival.RivalNo = rival;
        m.Rival.RivalTraderName = QStringLiteral("王敏");
        m.Rival.RivalAccountNo = QStringLiteral("0");
        // The operator to whom the other side goes if the counterparty is an own fund. It turns up
        // as the mirror's l_direct_operator; the first entry keeps the current operator.
        m.Rival.PairDirectOperator = QStringLiteral("3");
        m.Basic.BeginDate = m.Basic.EndDate = Today().toInt();
        m.Basic.BusinClass = QStringLiteral("2");
        m.Basic.InvestType = QStringLiteral("1");
        m.Basic.TradeType = QStringLiteral("1");
        m.Basic.InstructionLevel = QStringLiteral("0");
        m.Bond->InterCode = QStringLiteral("240001IB");
        m.Bond->EntrustDirection = QStringLiteral("3");
        // Face in yuan, while the instruction counts bonds of 100: this becomes an l_amount of
        // 10,000.
        m.Bond->FaceBalance = 1000000;
        m.Bond->NetPrice = 99.5;
        m.Bond->Interest = 2.12;
        m.Bond->SettleSpeed = QStringLiteral("0");
        m.Bond->SettleType = QStringLiteral("3");
        m.Bond->SettleDate = Today().toInt();
        m.Bond->ClearType = QStringLiteral("1");
        m.Bond->PriceControlType = QStringLiteral("1");
        m.Other.Remark = QStringLiteral("配置国债");
    }
    // Issues the whole batch in one call and returns its code. Each entry is given its Result
    // first, since the numbers and error texts come back through it; the boxes shown are refused
    // and kept for the failure messages.
    int Issue(TBatchInstrDirect& batch)
    {
        for (TInstrDirect& e : batch)
            e.Result = results_.emplace_back(std::make_unique<instructions::OUT_INSTRUCTION>()).get();
        const QStringList boxes = testing_support::RefuseBoxesDuring(
            [&] { result_ = instructions::ValidateAndBatchDirect(batch, 1, false, QString(), true, QStringLiteral("1")); });
        boxes_ = boxes;
        return result_;
    }
    // Owns the results the batch points to, so they can be read until the test ends. Because each
    // is held by its own pointer, growing the vector does not move the ones already handed out.
    std::vector<std::unique_ptr<instructions::OUT_INSTRUCTION>> results_;
    QStringList boxes_;
    int result_ = 0;
};

TEST_F(FixedTradeBatch, AnOutsideCounterpartyGivesOneEntry)
{
    TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("3"));
    FillBond(m, QStringLiteral("1"));
    TBatchInstrDirect batch;
    m.BuildBatch(batch);
    ASSERT_EQ(batch.size(), 1u);
    const IN_DIRECT& h = *batch[0].Head;
    ASSERT_EQ(batch[0].Stocks.size(), 1u);
    const IN_DAILYSTOCK& s = *batch[0].Stocks[0];
    // 1,000,000 of face / 100 = 10,000 bonds, and 10,000 x 99.5 = 995,000. The balance is at the
    // net price, so the interest of 2.12 is not in it.
    EXPECT_DOUBLE_EQ(s.l_amount, 10000);
    EXPECT_DOUBLE_EQ(s.en_balance, 995000);
    // Target type 1 means the target is the number of bonds. The pledged repo further down has
    // type 2, where it is the balance.
    EXPECT_DOUBLE_EQ(h.en_target_value, 10000);
    EXPECT_EQ(h.c_target_type, QStringLiteral("1"));
    EXPECT_EQ(h.c_source, QStringLiteral("4"));
    EXPECT_EQ(h.l_instruction_no, -1);
    EXPECT_EQ(h.l_direct_operator, 5);
    EXPECT_EQ(h.l_direct_instead_operator, 5);
    EXPECT_GT(h.l_temp_no, 0);
    // A single entry needs no batch serial; only a pair gets one, as the next test shows.
    EXPECT_EQ(h.l_batch_serial_no, 0);
    EXPECT_EQ(s.c_market_no, QStringLiteral("5"));
    EXPECT_EQ(s.vc_rivaltrader_name, QStringLiteral("王敏"));
    // The entries are raw pointers, so they are freed before the same variable is built again.
    bank::FreeInstrDirects(batch);

    // A zero net price takes the balance from the fact price, the bond's last price.
    m.Bond->NetPrice = 0;
    m.BuildBatch(batch);
    // 10,000 x 101.25 = 1,012,500.
    EXPECT_DOUBLE_EQ(batch[0].Stocks[0]->en_balance, 10000 * 101.25);
    bank::FreeInstrDirects(batch);

    // A text that is no number in a strict conversion raises out of the build.
    m.Account.CombiId = QStringLiteral("12x");
    // The leading 12 must not be taken as the combination: an instruction would then go out for a
    // portfolio nobody chose.
    EXPECT_THROW(m.BuildBatch(batch), std::exception);
    // Called after the throw as well, because the build may already have put entries into the
    // batch.
    bank::FreeInstrDirects(batch);
}

// The own-fund counterparty turns the buy into two instructions of one batch serial: the
// second sells for 信用债组合's fund 3 with the counterparty standing for 利率债组合, issued by
// chenjie for lina; both reach the back office and load back with their pair.
TEST_F(FixedTradeBatch, AnOwnFundCounterpartyIsIssuedAsAMirroredPair)
{
    // 信用债组合 holds the bond the mirror sells.
    bo_.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                            "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                            "c_position_direction, c_stock_type, l_begin_amount, l_current_amount, l_usable_amount, "
                            "en_current_cost, en_untransfered_invest) values (9501, %1, 3, 31, 311, '240001IB', '5', "
                            "'240001', 'B880100003', '23560', '1', '1', '2', 50000, 50000, 50000, 5050000, 5050000)")
                 .arg(Today()));
    TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("3"));
    // The only difference from the outside case is the counterparty number. 6 stands for an own
    // combination, and that alone makes BuildBatch produce the second entry.
    FillBond(m, QStringLiteral("6"));
    TBatchInstrDirect batch;
    m.BuildBatch(batch);
    ASSERT_EQ(batch.size(), 2u);
    const IN_DIRECT& own = *batch[0].Head;
    const IN_DIRECT& mirror = *batch[1].Head;
    // The shared serial ties the two instructions together, while each keeps a temporary number of
    // its own.
    EXPECT_GT(own.l_batch_serial_no, 0);
    EXPECT_EQ(own.l_batch_serial_no, mirror.l_batch_serial_no);
    EXPECT_NE(own.l_temp_no, mirror.l_temp_no);
    EXPECT_EQ(mirror.l_fund_id, 3);
    EXPECT_EQ(mirror.l_basecombi_id, 311);
    // Seen from the mirror the counterparty is the first fund's own combination, number 7; copying
    // the 6 across would make the mirror trade with itself.
    EXPECT_EQ(mirror.l_trade_rival_no, 7);
    EXPECT_EQ(mirror.l_direct_operator, 3);
    EXPECT_EQ(batch[1].Stocks[0]->c_entrust_direction, QStringLiteral("4"));
    EXPECT_EQ(batch[1].Stocks[0]->l_basecombi_id, 311);
    EXPECT_EQ(batch[0].Stocks[0]->c_entrust_direction, QStringLiteral("3"));

    const int rc = Issue(batch);
    EXPECT_EQ(rc, 0) << boxes_.join(QStringLiteral(" / ")).toStdString() << " " << batch[0].Result->ErrMsg.toStdString()
                     << " " << batch[1].Result->ErrMsg.toStdString();
    const int ownNo = batch[0].Result->l_daily_instruction_no, mirrorNo = batch[1].Result->l_daily_instruction_no;
    // Both numbers are needed by every query that follows, hence ASSERT and not EXPECT.
    ASSERT_GT(ownNo, 0);
    ASSERT_GT(mirrorNo, 0);
    EXPECT_EQ(
        Value(QStringLiteral("select count(*) from tinstruction where l_batch_serial_no = %1").arg(own.l_batch_serial_no)),
        QStringLiteral("2"));
    // Read in order: fund 3, combination 311, operator 3 as the one the instruction belongs to,
    // operator 5 as the one who entered it, counterparty 7.
    EXPECT_EQ(Value(QStringLiteral("select l_fund_id || '|' || l_basecombi_id || '|' || l_direct_operator || '|' || "
                                   "l_direct_instead_operator || '|' || l_trade_rival_no from tinstruction where "
                                   "l_daily_instruction_no = %1")
                        .arg(mirrorNo)),
              QStringLiteral("3|311|3|5|7"));
    // The direction is turned round to 4, but the first settlement type stays 3 as it was on the
    // buying side. The line serial starts at 1 again, since the mirror is an instruction of its
    // own and not a second line.
    EXPECT_EQ(Value(QStringLiteral("select c_entrust_direction || '|' || l_stock_serial_no || '|' || "
                                   "vc_rivaltrader_name || '|' || c_first_settle_type from tinstructionstock where "
                                   "l_daily_instruction_no = %1")
                        .arg(mirrorNo)),
              QStringLiteral("4|1|王敏|3"));

    // The own side, handed back as the issued entry, loads back with its pair.
    batch[0].Head->l_daily_instruction_no = ownNo;
    // The number alone does not name an issued instruction; the modification index from the result
    // goes with it.
    batch[0].Head->l_index_daily_modify = batch[0].Result->l_index_daily_modify;
    TFixedTradeMgnt back(QStringLiteral("2"), QStringLiteral("3"));
    back.InitFromDirect(batch);
    EXPECT_EQ(back.DailyNo, ownNo);
    // The pair is not part of the key. It is found on loading, and its operator is put back into
    // PairDirectOperator, so that a later change can rebuild both sides.
    EXPECT_EQ(back.PairedDailyNo, mirrorNo);
    EXPECT_EQ(back.Rival.PairDirectOperator, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(back.Bond->FaceBalance, 1000000);
    EXPECT_DOUBLE_EQ(back.Bond->NetPrice, 99.5);
    bank::FreeInstrDirects(batch);
}

// A second instruction naming another trader is only taken as the mirror of its batch's own
// fund counterparty: with an outside counterparty it is refused.
TEST_F(FixedTradeBatch, AForeignTraderOutsideAMirrorIsRefused)
{
    TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("3"));
    FillBond(m, QStringLiteral("6"));
    TBatchInstrDirect batch;
    m.BuildBatch(batch);
    // Changed after the build, so the batch still has two entries and the second still names
    // operator 3, but the first no longer points to an own fund.
    batch[0].Head->l_trade_rival_no = 1;
    Issue(batch);
    // Entries succeed or fail one by one: the first is issued although the second is refused. A
    // result number of 0 means that no instruction was made, so a caller has to look at each
    // entry's Result.
    EXPECT_GT(batch[0].Result->l_daily_instruction_no, 0);
    EXPECT_EQ(batch[1].Result->l_daily_instruction_no, 0);
    bank::FreeInstrDirects(batch);
}

TEST_F(FixedTradeBatch, APledgedRepoCarriesItsBondsToTheBackOffice)
{
    TFixedTradeMgnt m(QStringLiteral("2"), QStringLiteral("5"));
    // A flag of its own, because the class passed to the constructor is 2 for the bond buy as
    // well. It has to be set before the batch is built.
    m.IsPledgedRepo = true;
    m.Account = {QStringLiteral("3"), QStringLiteral("311"), QStringLiteral("")};
    m.Rival.RivalNo = QStringLiteral("1");
    m.Rival.RivalAccountNo = QStringLiteral("0");
    m.Basic.BeginDate = m.Basic.EndDate = Today().toInt();
    m.Basic.InvestType = QStringLiteral("1");
    m.Basic.TradeType = QStringLiteral("1");
    m.Repo->InterCode = QStringLiteral("R014IB");
    m.Repo->EntrustDirection = QStringLiteral("5");
    m.Repo->RepoBalance = 3000000;
    m.Repo->RepoRate = 1.95;
    m.Repo->RepoDays = 14;
    m.Repo->FirstSettleType = QStringLiteral("3");
    m.Repo->SecondSettleType = QStringLiteral("3");
    m.Repo->FirstSettleDate = Today().toInt();
    // The fourteen days are added to the date and then turned into a number. Added to the number
    // itself, 20270125 would become 20270139, which is no date.
    m.Repo->SecondSettleDate = testing_support::TestBusinessDate().addDays(14).toString(QStringLiteral("yyyyMMdd")).toInt();
    for (const char* code : {"240001IB", "240205IB", "240210IB"})
        m.Repo->MortgageBonds << bank::MakeMortgageBondLine(3, 311, QStringLiteral("1"), QString::fromLatin1(code), 0.98,
                                                            1000000, QStringLiteral("1"));
    // The line holds texts for display: the ratio 0.98 as 98.00 percent, 1,000,000 of face as
    // 10,000 bonds, and 10,000 x 0.98 = 9800.0000 after the discount.
    EXPECT_EQ(m.Repo->MortgageBonds[0].split(QLatin1Char('|')).mid(5, 3),
              (QStringList{QStringLiteral("98.00"), QStringLiteral("10000"), QStringLiteral("9800.0000")}));
    TBatchInstrDirect batch;
    m.BuildBatch(batch);
    ASSERT_EQ(batch.size(), 1u);
    const IN_DIRECT& h = *batch[0].Head;
    // The repo itself is the one line and the pledged bonds are counted apart; 3,000,000 / 100
    // gives its 30,000.
    EXPECT_EQ(h.l_stock_count, 1);
    EXPECT_EQ(h.l_bond_count, 3);
    EXPECT_DOUBLE_EQ(h.en_target_value, 3000000);
    EXPECT_EQ(h.c_target_type, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(batch[0].Stocks[0]->l_amount, 30000);
    for (const IN_DAILYBOND* b : batch[0].Bonds) {
        EXPECT_EQ(b->c_mortagage_side, QStringLiteral("1"));
        // The build turns the display units back: 98.00 becomes 0.98 and 10,000 bonds become
        // 1,000,000 of face. If either step were dropped, the pledge would be wrong by a factor of
        // 100.
        EXPECT_DOUBLE_EQ(b->en_ratio, 0.98);
        EXPECT_DOUBLE_EQ(b->l_mortagage_amount, 1000000);
    }
    Issue(batch);
    const int no = batch[0].Result->l_daily_instruction_no;
    ASSERT_GT(no, 0) << batch[0].Result->ErrMsg.toStdString() << boxes_.join(QStringLiteral(" / ")).toStdString();
    // Three bonds of 1,000,000 each, stored in face as they were packed.
    EXPECT_EQ(Value(QStringLiteral("select count(*) || '|' || sum(l_mortagage_amount) from tinstructionhgmortagage "
                                   "where l_daily_instruction_no = %1")
                        .arg(no)),
              QStringLiteral("3|3000000"));

    // Loaded back by its key, the pledged bonds come back as lines.
    TFixedTradeMgnt back(QStringLiteral("2"), QStringLiteral("5"));
    // The key text does not say that the instruction is a pledged repo, so the caller sets the
    // flag before loading.
    back.IsPledgedRepo = true;
    back.InitFromKeyText(QStringLiteral("0|%1|1||0|1|0|").arg(no) + Today());
    ASSERT_EQ(back.Repo->MortgageBonds.size(), 3);
    // The whole line is compared from its fourth item on, for the second bond, so both the order
    // of the bonds and the layout of the line are held fixed. Code that splits these lines by
    // position depends on that layout.
    EXPECT_EQ(back.Repo->MortgageBonds[1].split(QLatin1Char('|')).mid(3),
              (QStringList{QStringLiteral("240205"), QStringLiteral("24国开05"), QStringLiteral("98.00"),
                           QStringLiteral("10000"), QStringLiteral("9800.0000"), QStringLiteral("3"), QStringLiteral("311"),
                           QStringLiteral("240205IB"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_DOUBLE_EQ(back.Repo->RepoBalance, 3000000);
    EXPECT_EQ(back.Repo->RepoDays, 14);
    bank::FreeInstrDirects(batch);
}

}  // namespace
