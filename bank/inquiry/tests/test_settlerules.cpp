// The dealing desk's settlement rules against the demo back office and the cache: fund 1's
// templates ("-1" for financing repos, group 1 for "34") and templates a test adds, the
// counterparties' traders and DVP flags, instruction lines a test writes.

#include "bank/frame/settlerules.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "testing/modal.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

using testing_support::BoxText;
using testing_support::WhenModal;

namespace {

// Tests run against the office database and the cache together: rows are written with bo_.exec,
// and SetUp ends by refreshing the cached tables it changed.
class SettleRulesDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        // The base desk must exist before its dictionary and template rows can be changed.
        EngineDesk::SetUp();
        // The captions the rules' texts are written with, whatever the demo calls them.
        for (const auto& [code, caption] :
             {std::pair{"1", "见款付券"}, {"2", "见券付款"}, {"3", "券款对付"}, {"4", "纯券过户"}})
            bo_.exec(QStringLiteral("update tdictionary set vc_item_name = '%1' where l_dictionary_no = 40334 and "
                                    "vc_item_code = '%2'")
                         .arg(QString::fromUtf8(caption), QString::fromLatin1(code)));
        // Fund 2 buys from group 2 paying for delivery free of payment; fund 3 sells anything
        // DVP and leaves financing repos uncontrolled.
        bo_.exec(QStringLiteral(
            "insert into trivalgrouptemplate (l_serial_id, l_company_no, c_layer_type, vc_layer_id, vc_group_ids, "
            "vc_entrusts, c_buy_settlement, c_sale_settlement, vc_control_rights) values "
            "(50, 1, '1', '2', '2', '3', '4', '1', '3'), (51, 1, '1', '3', '-1', '4', '3', '3', '4'), "
            "(52, 1, '1', '3', '-1', '5', '4', '4', '')"));
        // This comes after both writes; refreshed earlier, the cache would still hold the old
        // captions and lack the three added templates.
        RefreshMemStore(QStringLiteral("tdictionary,ttraderival,trivalgrouptemplate,tsysparameter"));
    }
};

// The tests pass this prefix to the rule and expect it back at the head of the box's text.
const QString kPrefix = QStringLiteral("[恒远稳健增长混合/利率债组合/24附息国债01]");
// The order for a sale runs 1, 3, 4, 2 in the codes captioned in SetUp, most favourable first. The
// order for a purchase is its exact reverse, 2, 4, 3, 1.
const QString kSaleOrder = QStringLiteral("\r\n\r\n有利性顺序：见款付券 > 券款对付 > 纯券过户 > 见券付款");
const QString kBuyOrder = QStringLiteral("\r\n\r\n有利性顺序：见券付款 > 纯券过户 > 券款对付 > 见款付券");

// Leg is empty for a plain trade and names the first or due leg of a repo. Owner says whose type
// set the baseline, the instruction's or the template's, and Caption is that baseline type.
QString Refusal(const char* Leg, const char* Owner, const char* Caption, const QString& Order)
{
    return kPrefix + QString::fromUtf8(Leg) + QStringLiteral("结算方式只能改成对己方更有利的方式，有利性不能低于") +
           QString::fromUtf8(Owner) + QStringLiteral("结算方式(") + QString::fromUtf8(Caption) + QStringLiteral(")！") +
           Order;
}
// Takes the same parts as Refusal but ends in a question, for the parameter value that lets the
// dealer go on.
QString Question(const char* Leg, const char* Owner, const char* Caption, const QString& Order)
{
    return kPrefix + QString::fromUtf8(Leg) + QStringLiteral("结算方式对己方的有利性低于") + QString::fromUtf8(Owner) +
           QStringLiteral("结算方式(") + QString::fromUtf8(Caption) + QStringLiteral(")，是否要继续当前操作？") + Order;
}

// A box's text as one run, however its labels wrap and break it.
QString Flat(const QString& Text)
{
    // Applied to the seen and the expected text alike, so line breaks never decide a comparison,
    // not even those in the order texts.
    QString t = Text;
    t.remove(QStringLiteral("显示所有..."));  // the box's own link to its full text
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

TEST_F(SettleRulesDesk, SettleTypeFavourByLegDirectionInstructionAndTemplate)
{
    struct Case {
        const char* name;
        int leg;
        const char *fund, *rival, *direction, *instr, *type, *param;  // param: 10116
        int answer;  // -1 no box expected, 0 no, 1 yes (a question), 2 a refusal box
        bool result;
        QString text;
    };
    // The baseline is the better of the instruction's type and the template's default. Fund 2
    // buying has default 4 and instruction type 2; 2 ranks first for a purchase, so offering 4 is
    // refused in the instruction's name. When both are 3, the text names the template. In a repo
    // the direction turns round at the due leg: direction 5 is ranked as a sale on leg 1 and as a
    // purchase on leg 2.
    const Case cases[] = {
        {"a worse type than the instruction's is refused", 1, "1", "", "4", "1", "3", "2", 2, false,
         Refusal("", "指令的", "见款付券", kSaleOrder)},
        {"asked instead, yes", 1, "1", "", "4", "1", "3", "1", 1, true, Question("", "指令的", "见款付券", kSaleOrder)},
        {"asked instead, no", 1, "1", "", "4", "1", "3", "1", 0, false, Question("", "指令的", "见款付券", kSaleOrder)},
        {"a better type passes", 1, "1", "", "4", "3", "1", "2", -1, true, {}},
        {"the instruction's better rank wins over the template's", 1, "2", "12", "3", "2", "4", "2", 2, false,
         Refusal("", "指令的", "见券付款", kBuyOrder)},
        {"its own type passes", 1, "2", "12", "3", "2", "2", "2", -1, true, {}},
        {"the template's better default is the baseline", 1, "1", "1", "4", "3", "4", "2", 2, false,
         Refusal("", "交易对手模板默认的", "见款付券", kSaleOrder)},
        {"a tie goes to the template", 1, "3", "2", "4", "3", "4", "2", 2, false,
         Refusal("", "交易对手模板默认的", "券款对付", kSaleOrder)},
        {"no order for direction 1", 1, "1", "1", "1", "1", "4", "2", -1, true, {}},
        {"a direction the template does not control gives no default", 1, "3", "2", "5", "", "3", "2", -1, true, {}},
        {"the repo's first leg", 1, "1", "2", "5", "", "3", "2", 2, false,
         Refusal("首次", "交易对手模板默认的", "见款付券", kSaleOrder)},
        {"the lender's due leg sells", 2, "1", "", "6", "1", "4", "2", 2, false,
         Refusal("到期", "指令的", "见款付券", kSaleOrder)},
        {"the borrower's due leg buys by the template", 2, "1", "2", "5", "", "2", "2", -1, true, {}},
        {"a group outside the template gives no default", 1, "1", "12", "4", "", "4", "2", -1, true, {}},
    };
    for (const Case& c : cases) {
        // With "2" a less favourable type is refused outright; with "1" the same type only raises
        // a question, and the answer becomes the result.
        SetSysParam(10116, QString::fromLatin1(c.param));
        QString seen;
        // The handler is set only when a box is expected, and before the call, which blocks while
        // the box is open.
        if (c.answer >= 0)
            WhenModal([&](QWidget* box) {
                seen = BoxText(box);
                // The answer picks the button: 1 is yes, 0 is no, and 2 confirms a refusal. A box
                // without that button is closed by CloseBox.
                const char* button = c.answer == 1 ? "btnYes" : c.answer == 0 ? "btnNo" : "btnOk";
                if (auto* b = box->findChild<QAbstractButton*>(QString::fromLatin1(button)))
                    b->click();
                else
                    testing_support::CloseBox(box);
            });
        const bool result = bank::dealrules::CheckSettleTypeAdvantage(
            QString::fromLatin1(c.fund), QString::fromLatin1(c.rival), QString::fromLatin1(c.direction),
            QString::fromLatin1(c.instr), QString::fromLatin1(c.type), kPrefix, static_cast<unsigned char>(c.leg));
        EXPECT_EQ(result, c.result) << c.name;
        // Cases without a box expect an empty text, so the same comparison serves them.
        EXPECT_EQ(Flat(seen), Flat(c.text)) << c.name;
    }
}

TEST_F(SettleRulesDesk, InstructionRemainderByTargetTolerancePriceAndDirection)
{
    struct Case {
        const char* name;
        const char *target, *direction, *busin, *balanceFlag;
        double amount, today, total, balance, price1;
        const char* tolerance;  // 60398
        double quoteAmount, quotePrice, quoteBalance;
        bool result;
        const char* message;
    };
    // What is free is the amount less today's and the total entrusted amounts, never below 0: 1000
    // - 600 - 500 counts as 0, so a quote of 1 is too much. A tolerance of "1000" lifts 1000 to
    // 1001. Directions 3 and 5 must not quote above the instruction's price, 4 and 6 not below it,
    // and a price of 0 sets no limit: 101 passes the first case. If price and amount both fail,
    // the price's text is given.
    const Case cases[] = {
        {"1001 within 1.001 x 1000", "2", "3", "3", "0", 1000, 0, 0, 0, 0, "1000", 1001, 101, 0, false, ""},
        {"1002 beyond it", "2", "3", "3", "0", 1000, 0, 0, 0, 0, "1000", 1002, 101, 0, true,
         "报价数量1002张大于未报价指令数量1001张"},
        {"an over-entrusted line has nothing free", "2", "3", "3", "0", 1000, 600, 500, 0, 0, "0", 1, 0, 0, true,
         "报价数量1张大于未报价指令数量0张"},
        {"other targets by balance", "1", "3", "3", "0", 0, 0, 0, 100000, 0, "0", 0, 0, 100000.5, true,
         "报价金额100000.50元大于未报价指令金额100000.00元"},
        {"financing above the rate", "2", "5", "3", "0", 1000, 0, 0, 0, 2.5, "0", 10, 2.6, 0, true,
         "融资报价利率2.6000%大于指令利率2.5000%"},
        {"lending below the rate", "2", "6", "3", "0", 1000, 0, 0, 0, 2.5, "0", 10, 2.4, 0, true,
         "融券报价利率2.4000%小于指令利率2.5000%"},
        {"selling below the price", "2", "4", "3", "0", 1000, 0, 0, 0, 100, "0", 10, 99.5, 0, true,
         "买出报价价格99.5000元小于指令价格100.0000元"},
        {"buying above the price, the price's text wins", "2", "3", "3", "0", 1000, 0, 0, 0, 100, "0", 2000, 100.5, 0, true,
         "买入报价价格100.5000元大于指令价格100.0000元"},
        {"buying below the price passes", "2", "3", "3", "0", 1000, 0, 0, 0, 100, "0", 10, 99, 0, false, ""},
        {"class O counts balance-flag 0 lines only", "2", "3", "O", "1", 1000, 0, 0, 0, 0, "0", 2000, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SetSysParam(60398, QString::fromLatin1(c.tolerance));
        SetSysParam(60399, QStringLiteral("0"));
        // Each case writes the same number 990001 anew, so the rows of the case before are removed
        // first.
        bo_.exec(QStringLiteral("delete from tinstructionstock where l_daily_instruction_no = 990001"));
        bo_.exec(QStringLiteral("delete from tinstruction where l_daily_instruction_no = 990001"));
        bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                "c_stock_target_type) values (990001, 0, 1, '%1')")
                     .arg(QString::fromLatin1(c.target)));
        // The chained arg calls fill %1 to %7 in turn, so their order must follow the numbering in
        // the text.
        bo_.exec(QStringLiteral(
                     "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                     "vc_inter_code, c_entrust_direction, l_stock_serial_no, l_amount, l_today_entrust_amount, "
                     "l_total_entrust_amount, en_balance, en_today_entrust_balance, en_total_entrust_balance, en_price1, "
                     "c_amount_balance_flag) values (990001, 0, 1, '240001IB', '%1', 1, %2, %3, %4, %5, 0, 0, %6, '%7')")
                     .arg(QString::fromLatin1(c.direction))
                     .arg(c.amount)
                     .arg(c.today)
                     .arg(c.total)
                     .arg(c.balance, 0, 'f', 2)
                     .arg(c.price1)
                     .arg(QString::fromLatin1(c.balanceFlag)));
        // The message starts with a stray text, so a passing case also proves that the function
        // empties it.
        QString message = QStringLiteral("left over");
        const bool result = bank::dealrules::CheckOverInstruction(
            QStringLiteral("990001"), QStringLiteral("0"), QStringLiteral("1"), QString::fromLatin1(c.busin),
            QString::fromLatin1(c.direction), c.quoteAmount, c.quotePrice, c.quoteBalance, message);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
    }
    QString message;
    // An instruction that does not exist sets no limit: even 1e9 in amount, price and balance is
    // not reported.
    EXPECT_FALSE(bank::dealrules::CheckOverInstruction(QStringLiteral("990999"), QStringLiteral("0"), QStringLiteral("1"),
                                                       QStringLiteral("3"), QStringLiteral("3"), 1e9, 1e9, 1e9, message));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(SettleRulesDesk, OneTraderOrNoneDvpByCustodianAndTheConfirmationSwitch)
{
    struct Trader {
        const char *rival, *id, *name;
    };
    for (const Trader& t : {Trader{"11", "T1101", "李明"}, Trader{"12", "0", ""}, Trader{"4", "0", ""}}) {
        // Both outputs start as "x", so the cases expecting "0" and an empty name show that the
        // function writes them even when it settles on no trader.
        QString id = QStringLiteral("x"), name = QStringLiteral("x");
        bank::dealrules::GetRivalTrader(QString::fromLatin1(t.rival), id, name);
        EXPECT_EQ(id, QString::fromLatin1(t.id)) << t.rival;
        EXPECT_EQ(name, QString::fromUtf8(t.name)) << t.rival;
    }

    struct Dvp {
        const char *rival, *type, *custody;
        bool result;
        const char* box;
    };
    // Only type 3 with both a counterparty and a custodian given can be refused. The flag is held
    // per custodian: counterparty 1 passes with custodian 1 and is refused with custodian 2, and
    // the text names the custodian concerned.
    const Dvp dvps[] = {
        {"2", "1", "1", true, nullptr},
        {"", "3", "1", true, nullptr},
        {"2", "3", "", true, nullptr},
        {"7", "3", "1", true, nullptr},
        {"1", "3", "1", true, nullptr},
        {"2", "3", "1", false, "交易对手[南湖农村商业银行]无中债登DVP资格，结算方式不能选择券款对付！"},
        {"1", "3", "2", false, "交易对手[东江银行股份有限公司]无上清所DVP资格，结算方式不能选择券款对付！"},
        {"12", "3", "2", true, nullptr},
    };
    for (const Dvp& d : dvps) {
        QString seen;
        // Without an expected text no handler is set, and the comparison below then expects
        // nothing to have been seen.
        if (d.box)
            WhenModal([&](QWidget* box) {
                seen = BoxText(box);
                testing_support::CloseBox(box);
            });
        EXPECT_EQ(bank::dealrules::CheckRivalDvp(QStringLiteral("240001IB"), QString::fromLatin1(d.rival),
                                                 QString::fromLatin1(d.type), QString::fromLatin1(d.custody)),
                  d.result)
            << d.rival << "/" << d.custody;
        EXPECT_EQ(Flat(seen), Flat(d.box ? QString::fromUtf8(d.box) : QString())) << d.rival << "/" << d.custody;
    }

    struct Confirm {
        const char *param, *refusal;
        int answer;  // -1 no box, 0 no, 1 yes, 2 an error box
        bool result;
    };
    // Parameter "3" forbids going over the instruction and shows the refusal in an error box; with
    // an empty refusal it still returns false but shows no box. "2" asks and returns the answer,
    // and "1" lets it through without a word.
    const Confirm confirms[] = {
        {"3", "", -1, false},      {"3", "超指令", 2, false}, {"2", "超指令", 1, true},
        {"2", "超指令", 0, false}, {"1", "超指令", -1, true},
    };
    for (const Confirm& c : confirms) {
        SetSysParam(10501, QString::fromLatin1(c.param));
        QString seen;
        if (c.answer >= 0)
            WhenModal([&](QWidget* box) {
                seen = BoxText(box);
                if (c.answer == 2) {
                    // The title sets the error box apart from the question that parameter "2"
                    // raises.
                    EXPECT_EQ(box->windowTitle(), QStringLiteral("错误"));
                    testing_support::CloseBox(box);
                } else {
                    box->findChild<QAbstractButton*>(c.answer ? QStringLiteral("btnYes") : QStringLiteral("btnNo"))->click();
                }
            });
        EXPECT_EQ(
            bank::dealrules::ConfirmOverInstruction(QString::fromUtf8(c.refusal), QStringLiteral("是否允许做超指令？")),
            c.result)
            << c.param << "/" << c.answer;
        // The error box carries the refusal handed in, the question box the second argument; with
        // no box the text stays empty.
        EXPECT_EQ(Flat(seen), Flat(c.answer == 2   ? QString::fromUtf8(c.refusal)
                                   : c.answer >= 0 ? QStringLiteral("是否允许做超指令？")
                                                   : QString()))
            << c.param << "/" << c.answer;
    }
}

}  // namespace
