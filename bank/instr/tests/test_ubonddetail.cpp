// The bond detail frame in its window as chenjie enters a bond: the values the price, yield,
// face and interest handlers keep consistent, the load of a record, what the frame writes back,
// the counterparty's dealer and account, and the check before saving with one fixture a refusal.

#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/tests/interbankdeals.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/uothertradedetail.h"
#include "bank/instr/ubondinfoshowui.h"

#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/testclock.h"

#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <memory>

using bank::TbsfrmBondDetail;
using bank::TfrmFixedTrade;
using testing_support::RefuseBoxesDuring;

namespace {

class BondDetail : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        if (HasFatalFailure())
            return;
        OpenWindow();
    }
    void OpenWindow()
    {
        window_.reset();
        window_ = std::make_unique<TfrmFixedTrade>(nullptr, QStringLiteral("1"), QString());
        d = window_->BondDetail;
    }
    // Fund 1's fixed-income unit and the bond, as the user chooses them.
    void Choose(const QString& code)
    {
        const QStringList boxes = RefuseBoxesDuring([&] {
            d->bcFund->SetValue(QStringLiteral("1"));
            d->bcFund->Validate();
            d->bcAsset->SetValue(QStringLiteral("12"));
            d->bcAsset->Validate();
            d->bcStockCode->SetInterCode(code);
            d->bcStockCode->ResetValidation();
            d->bcStockCode->Validate();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    static void Type(TBcEdit* e, const QString& text)
    {
        e->SetValue(text);
        e->Validate();
    }
    static double V(TBcEdit* e) { return e->GetAsFloat(); }
    std::unique_ptr<TfrmFixedTrade> window_;
    TbsfrmBondDetail* d = nullptr;
};

// The relations the handlers keep, each from an entry into one edit.
TEST_F(BondDetail, PricesYieldInterestAndAmountsFollowTheEditedValue)
{
    struct Case {
        const char* name;
        const char* fixTotal;  // "FixTotalBalance"
        bool manual;           // the interest lock shows "锁定"
        const char* mode;
        const char* businClass;
        const char* yieldKind;
        double face;
        const char* preset;  // "P|Q|Y" shown before the entry, empty parts left empty
        char edit;           // 'P', 'Y' or 'T'
        const char* value;
        double P, Q, Y, T, S, I;  // NAN: not asked
    };
    const double n = NAN;
    const Case cases[] = {
        {"automatic interest", "0", false, "1", "2", "1", 2, "", 'P', "99.8", 99.8, 100.1512, n, 70.24, 20030.24, 0.3512},
        {"manual interest from the total", "0", true, "1", "2", "1", 4, "99.8||", 'T', "100", n, n, n, 100, 40020, 0.25},
        {"manual interest without a face keeps the interest", "0", true, "1", "2", "1", 0, "99.8||", 'T', "100", n, n, n,
         100, n, 0.3512},
        {"FixTotalBalance 1 leaves full price and yield", "1", false, "1", "2", "1", 2, "|101|2.5", 'P', "99.8", 99.8, 101,
         2.5, 70.24, 20030.24, 0.3512},
        {"a yield kind neither 1 nor 2 prices nothing", "0", false, "1", "2", "3", 2, "", 'Y', "2.5", 0, 0, 2.5, 70.24, n,
         0.3512},
        {"a yield under the lock: interest from the prices", "0", true, "1", "2", "1", 2, "99.8|100.3|", 'Y', "2.5", 99.8,
         100.3, n, n, n, 0.5},
        {"deal state of class f: a yield moves no price", "0", false, "3", "f", "1", 2, "99.8|100.1512|", 'Y', "5", 99.8,
         100.1512, n, 70.24, n, 0.3512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOwnSetting(QStringLiteral("FixTotalBalance"), QString::fromLatin1(c.fixTotal));
        OpenWindow();
        Choose(QStringLiteral("250003IB"));
        if (c.manual)
            d->btnLockBondInterestClick();
        EXPECT_EQ(d->ManualInterest(), c.manual);
        d->sMode = QString::fromLatin1(c.mode);
        d->sBusinClass = QString::fromLatin1(c.businClass);
        d->YieldKind = QString::fromLatin1(c.yieldKind);
        d->AccruedInterest = 0.3512;
        d->bPriceControl = true;  // presets as the screen shows them, without handlers
        d->edtBalance->SetValue(QString::number(c.face));
        const QStringList preset = QString::fromLatin1(c.preset).split(QLatin1Char('|'));
        TBcEdit* presetEdits[] = {d->edtNetPrice, d->edtFullPrice, d->edtProfitRatio};
        for (int i = 0; i < 3; ++i)
            presetEdits[i]->SetValue(preset.value(i));
        if (c.manual)
            d->edtBondInterest->SetValue(QString::number(c.face * 0.3512 * 100));
        d->bPriceControl = false;
        const QStringList boxes = RefuseBoxesDuring([&] {
            TBcEdit* target = c.edit == 'P' ? d->edtNetPrice : c.edit == 'Y' ? d->edtProfitRatio : d->edtBondInterest;
            Type(target, QString::fromLatin1(c.value));
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        const auto check = [](double expected, double actual, const char* what) {
            if (!std::isnan(expected)) {
                EXPECT_NEAR(actual, expected, 1e-6) << what;
            }
        };
        check(c.P, V(d->edtNetPrice), "net price");
        check(c.Q, V(d->edtFullPrice), "full price");
        check(c.Y, V(d->edtProfitRatio), "yield");
        check(c.T, V(d->edtBondInterest), "total interest");
        check(c.S, V(d->edtFullBalance), "settlement amount");
        check(c.I, d->AccruedInterest, "interest per hundred");
        EXPECT_FALSE(d->bPriceControl) << "the guard is cleared on leaving";
    }
}

// Entering a deal, the face amount asks the back office's fee function and the fee frame
// shows the settlement and trade fees; entering an instruction asks nothing.
TEST_F(BondDetail, TheDealStatesFeesReachTheFeeFrame)
{
    for (const char* mode : {"3", "1"}) {
        SCOPED_TRACE(mode);
        OpenWindow();
        Choose(QStringLiteral("250003IB"));
        window_->OtherDetail->edtDealFee->SetValue(QStringLiteral("0.00"));
        window_->OtherDetail->edtTradeFee->SetValue(QStringLiteral("0.00"));
        d->sMode = QString::fromLatin1(mode);
        d->sBusinClass = QStringLiteral("2");
        d->AccruedInterest = 0.3512;
        d->bPriceControl = true;
        d->edtNetPrice->SetValue(QStringLiteral("99.8"));
        d->bPriceControl = false;
        const QStringList boxes = RefuseBoxesDuring([&] { Type(d->edtBalance, QStringLiteral("100")); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        const bool dealing = QLatin1String(mode) == QLatin1String("3");
        // 10,000 bonds at 99.8 and 0.3512 interest: 1,001,512 yuan, 0.001 % of it and 150 a deal
        EXPECT_DOUBLE_EQ(window_->OtherDetail->edtDealFee->GetAsFloat(), dealing ? 150 : 0);
        EXPECT_DOUBLE_EQ(window_->OtherDetail->edtTradeFee->GetAsFloat(), dealing ? 10.02 : 0);
    }
}

// A net price on the treasury: the yield from the back office, the deviation from its previous
// close and the settlement date of T+1; the record written back in yuan.
TEST_F(BondDetail, ANetPriceGivesTheYieldDeviationAndTheRecord)
{
    Choose(QStringLiteral("250003IB"));
    d->rbT1->setChecked(true);
    d->rbT0Click();
    const int settle = DatePickerToInteger(d->dtSettleDate);
    EXPECT_EQ(settle, AddTradeDays(Today(), 1, QStringLiteral("5"), 1));
    ASSERT_TRUE(d->BondProperty);
    const double I = d->BondProperty->NextBondInterest;
    EXPECT_GT(I, 0);
    EXPECT_DOUBLE_EQ(d->AccruedInterest, I);
    Type(d->edtBalance, QStringLiteral("1.5"));
    Type(d->edtNetPrice, QStringLiteral("99.5"));
    EXPECT_NEAR(V(d->edtFullPrice), std::round((99.5 + I) * 10000) / 10000, 1e-9);
    const double years = testing_support::TestBusinessDate().daysTo(
                             testing_support::TestBusinessDate().addDays(-45).addYears(10)) /
                         365.0;
    Q_UNUSED(years);
    const double yield = Number(QStringLiteral("select round(sf_get_bond_yield(%1, '250003IB', 99.5, 0, '1') * 100, 4) "
                                               "from dual")
                                    .arg(settle));
    EXPECT_NEAR(V(d->edtProfitRatio), yield, 1e-9);
    EXPECT_NEAR(V(d->edtPriceDiff), -PriceDeviationPercent(99.60, 99.5), 1e-4);
    EXPECT_NEAR(V(d->edtBondInterest), std::round(1.5 * I * 100 * 100) / 100, 1e-9);
    bank::RBondDetail r;
    EXPECT_TRUE(d->GetBondDetail(r));
    EXPECT_DOUBLE_EQ(r.FaceBalance, 15000);
    EXPECT_DOUBLE_EQ(r.NetBalance, 14925);
    EXPECT_EQ(r.SettleSpeed, QStringLiteral("1"));
    EXPECT_EQ(r.SettleDate, settle);
    EXPECT_EQ(r.EntrustDirection, QStringLiteral("3"));
    EXPECT_NEAR(r.ProfitRatio, yield / 100, 1e-12);
    EXPECT_EQ(d->GetAmount(), 150);
    // The business class and status of a new instruction, whatever the frame's class.
    d->sBusinClass = QStringLiteral("K");
    bank::RBasicInfo b;
    d->GetBasicInfo(b);
    EXPECT_EQ(b.BusinClass, QStringLiteral("2"));
    EXPECT_EQ(b.OperationName, QStringLiteral("新建"));
    EXPECT_EQ(b.InvestType, QStringLiteral("1"));
    // A yield typed back gives the same net price through the full price.
    Type(d->edtProfitRatio, QString::number(yield, 'f', 4));
    EXPECT_NEAR(V(d->edtNetPrice), 99.5, 2e-3);
}

// Loading a record in the new state ignores it; in the modify state it is shown as stored, its
// interest kept, and a settlement date of 0 is computed from the fund's day and the speed.
TEST_F(BondDetail, LoadingARecordByState)
{
    SetOwnSetting(QStringLiteral("BondTradeDefaultSpeed"), QStringLiteral("1"));
    Choose(QStringLiteral("250003IB"));
    bank::RBondDetail r;
    r.InterCode = QStringLiteral("250003IB");
    r.EntrustDirection = QStringLiteral("4");
    r.SettleType = QStringLiteral("1");
    r.SettleSpeed = QStringLiteral("0");
    r.FaceBalance = 20000;
    r.NetPrice = 99.8;
    r.FullPrice = 100.3;
    r.Interest = 0.5;
    r.InterestBalance = 100;
    r.SettleBalance = 20060;
    r.FundId = 1;
    d->LoadBondDetail(QStringLiteral("1"), &r);
    EXPECT_EQ(d->bcSettleType->GetValue(), QStringLiteral("3"));
    EXPECT_TRUE(d->rbBuy->isChecked());
    EXPECT_TRUE(d->rbT1->isChecked()) << "BondTradeDefaultSpeed";
    EXPECT_TRUE(d->edtNetPrice->ValueEdit()->text().isEmpty());

    d->LoadBondDetail(QStringLiteral("2"), &r);
    EXPECT_TRUE(d->rbSale->isChecked());
    EXPECT_TRUE(d->rbT0->isChecked());
    EXPECT_EQ(d->bcSettleType->GetValue(), QStringLiteral("1"));
    EXPECT_NEAR(V(d->edtNetPrice), 99.8, 1e-9);
    EXPECT_NEAR(V(d->edtFullPrice), 100.3, 1e-9);
    EXPECT_NEAR(V(d->edtBalance), 2, 1e-9);
    EXPECT_NEAR(V(d->edtBondInterest), 100, 1e-9) << "the record's total";
    EXPECT_NEAR(V(d->edtFullBalance), 20060, 1e-9);
    EXPECT_DOUBLE_EQ(d->AccruedInterest, 0.5);
    EXPECT_EQ(DatePickerToInteger(d->dtSettleDate), AddTradeDays(Today(), 0, QStringLiteral("5"), 1));
    EXPECT_TRUE(d->Ready);
    EXPECT_FALSE(d->Loading);
}

// The counterparty's dealer and account: taken when there is exactly one; a loaded dealer's id
// is looked up within his own counterparty, so a namesake at another one is not taken.
TEST_F(BondDetail, TheCounterpartysDealerAndAccount)
{
    bo_.exec(QStringLiteral("insert into trivaltrader (vc_trader_id, l_rival_id, vc_trader_name) values "
                            "('T9901', 11, '王强')"));
    Choose(QStringLiteral("250003IB"));
    const QStringList items = d->bcTradeRival->Items();
    EXPECT_TRUE(items.contains(QStringLiteral("11|江城农商银行"))) << items.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("12|海湾证券")));
    EXPECT_FALSE(items.contains(QStringLiteral("6|恒远安心债券-信用债组合"))) << "kinds 3 and 4 only";
    d->bcTradeRival->SetValue(QStringLiteral("12"));
    EXPECT_EQ(d->RivalTraderId, QStringLiteral("0"));
    EXPECT_EQ(d->btnRivalOperator->text(), QStringLiteral("空交易员"));
    EXPECT_EQ(d->RivalAccountNo, QStringLiteral("0"));
    bo_.exec(QStringLiteral("delete from trivaltrader where vc_trader_id = 'T9901'"));
    d->bcTradeRival->SetValue(QStringLiteral("11"));
    EXPECT_EQ(d->RivalTraderId, QStringLiteral("T1101"));
    EXPECT_EQ(d->btnRivalOperator->text(), QStringLiteral("李明"));
    EXPECT_EQ(d->RivalAccountNo, QStringLiteral("1101"));

    bo_.exec(QStringLiteral("insert into trivaltrader (vc_trader_id, l_rival_id, vc_trader_name) values "
                            "('T9901', 11, '王强')"));
    bank::RTradeRivalInfo rival;
    rival.RivalNo = QStringLiteral("12");
    rival.RivalTraderName = QStringLiteral("王强");
    rival.RivalAccountNo = QStringLiteral("1202");
    d->LoadTradeRivalInfo(QStringLiteral("2"), QStringLiteral("2"), &rival);
    EXPECT_EQ(d->RivalTraderId, QStringLiteral("T1201"));
    EXPECT_EQ(d->btnRivalOperator->text(), QStringLiteral("王强"));
    bank::RTradeRivalInfo back;
    d->GetTradeRivalInfo(back);
    EXPECT_EQ(back.RivalNo, QStringLiteral("12"));
    EXPECT_EQ(back.RivalAccountNo, QStringLiteral("1202"));
    EXPECT_EQ(back.PairDirectOperator, QStringLiteral("0"));
}

// The check before saving: each fixture its refusal, in the check's order.
TEST_F(BondDetail, TheCheckBeforeSavingRefusesInItsOrder)
{
    struct Case {
        const char* name;
        const char* mode;
        bool asDeal;
        const char* code;
        const char* direction;
        double face, net, full;
        const char* settle;
        const char* rival;
        const char* param10501;
        double limit;          // the loaded record's net price
        double instrFace;      // and its instruction face, in yuan
        const char* expected;  // empty: passes
    };
    const Case cases[] = {
        {"no bond", "1", false, "", "3", 1, 99.8, 100.1, "3", "", "1", 0, 0, "请输入债券代码。"},
        {"no net price", "1", false, "250003IB", "3", 1, 0, 100.1, "3", "", "1", 0, 0, "净价必须大于0。"},
        {"no full price", "1", false, "250003IB", "3", 1, 99.8, 0, "3", "", "1", 0, 0, "全价必须大于0。"},
        {"full below net", "1", false, "250003IB", "3", 1, 99.8, 99.7, "3", "", "1", 0, 0, "全价价格不能小于净价价格。"},
        {"no face", "1", false, "250003IB", "3", 0, 99.8, 100.1, "3", "", "1", 0, 0, "券面金额必须大于0。"},
        {"a new instruction passes", "1", false, "250003IB", "3", 1, 99.8, 100.1, "3", "", "1", 0, 0, ""},
        {"a deal needs a counterparty", "3", true, "250003IB", "3", 1, 99.8, 100.1, "3", "", "1", 0, 0,
         "交易对手不能为空。"},
        {"a deal needs a settlement type", "3", true, "250003IB", "3", 1, 99.8, 100.1, "", "11", "1", 0, 0,
         "结算方式不得为空。"},
        {"a buy above the limit under 10501 3", "3", true, "250003IB", "3", 1, 99.9, 100.2, "3", "11", "3", 99.8, 0,
         "净价价格(99.9000)不能高于指令限价(99.8000元)"},
        {"a sell below the limit under 10501 3", "3", true, "250003IB", "4", 1, 99.7, 100.0, "3", "11", "3", 99.8, 0,
         "净价价格(99.7000)不能低于指令限价(99.8000元)"},
        {"a sell-back past its instruction", "3", true, "232301IB", "B", 500.01, 100, 100.5, "3", "11", "1", 0, 5000000,
         "成交数量将超出指令容忍限量(券面总额500万元)"},
        {"a sell-back of its instruction passes", "3", true, "232301IB", "B", 500, 100, 100.5, "3", "11", "1", 0, 5000000,
         ""},
    };
    bo_.exec(QStringLiteral("insert or replace into ttraderivaltemplate (l_fund_id, l_rival_id, vc_entrust_directions, "
                            "c_deliver_settle_type, c_receive_settle_type) values (1, 11, '3,4,B', '3', '3')"));
    RefreshMemStore(QStringLiteral("ttraderivaltemplate"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSysParam(10501, QString::fromLatin1(c.param10501));
        OpenWindow();
        Choose(c.code[0] ? QString::fromLatin1(c.code) : QStringLiteral("250003IB"));
        bank::RBondDetail loaded;
        loaded.InterCode = QString::fromLatin1(c.code);
        loaded.NetPrice = c.limit;
        loaded.InstrFaceBalance = c.instrFace;
        loaded.SettleType = QStringLiteral("3");
        loaded.EntrustDirection = QString::fromLatin1(c.direction);
        loaded.FundId = 1;
        if (QString::fromLatin1(c.mode) == QLatin1String("3")) {
            d->LoadBondDetail(QStringLiteral("3"), &loaded);
            d->bcTradeRival->SetValue(QString::fromLatin1(c.rival));
        }
        if (!c.code[0])
            d->bcStockCode->Clear();
        d->SetEntrustDirection(QString::fromLatin1(c.direction));
        d->bPriceControl = true;
        d->edtBalance->SetValue(QString::number(c.face));
        d->edtNetPrice->SetValue(QString::number(c.net));
        d->edtFullPrice->SetValue(QString::number(c.full));
        d->bcSettleType->SetValue(QString::fromLatin1(c.settle));
        // Validated as they stand: the price handlers held off.
        for (TBcEdit* e :
             {d->edtBalance, d->edtNetPrice, d->edtFullPrice, d->edtProfitRatio, d->edtBondInterest, d->edtFullBalance})
            e->Validate();
        d->bPriceControl = false;
        bool passed = false;
        const QStringList boxes = RefuseBoxesDuring([&] { passed = d->CheckBondDetail(c.asDeal); });
        const QString expected = QString::fromUtf8(c.expected);
        EXPECT_EQ(passed, expected.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        if (!expected.isEmpty()) {
            EXPECT_TRUE(!boxes.isEmpty() && boxes.last().startsWith(expected))
                << boxes.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// Sell-back is offered only for class "2" under 60721, and only for a bond with a put; a bond
// without one while sell-back is checked falls back to buy.
TEST_F(BondDetail, SellBackOnlyForABondWithAPut)
{
    SetSysParam(60721, QStringLiteral("1"));
    OpenWindow();
    Choose(QStringLiteral("232301IB"));
    EXPECT_TRUE(d->rbSellBack->isVisible() || !d->isVisible());
    EXPECT_FALSE(d->rbSellBack->isHidden());
    EXPECT_TRUE(d->rbSellBack->isEnabled());
    EXPECT_TRUE(d->CheckSellBackRight(false));
    d->rbSellBack->setChecked(true);
    Choose(QStringLiteral("250003IB"));
    EXPECT_FALSE(d->CheckSellBackRight(false));
    EXPECT_TRUE(d->rbBuy->isChecked());
    EXPECT_FALSE(d->rbSellBack->isEnabled());
    SetSysParam(60721, QStringLiteral("0"));
    OpenWindow();
    EXPECT_TRUE(d->rbSellBack->isHidden());
}

// The bond's own checks as it is chosen: a type without the interbank bond interface is
// refused; one not traded on its net price is only reported.
TEST_F(BondDetail, ABondOutsideTheWindowOrNotOnItsNetPrice)
{
    Choose(QStringLiteral("250003IB"));
    QStringList boxes = RefuseBoxesDuring([&] {
        d->bcStockCode->SetInterCode(QStringLiteral("249901IB"));
        d->bcStockCode->ResetValidation();
        EXPECT_TRUE(d->bcStockCode->Validate());
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("当前选择的银行间债券的债券属性不是净价交易，请确认。")));
    Exec(QStringLiteral("update tstocktype set vc_instr_interfaces = '6' where c_stock_type = '2'"),
         QStringLiteral("tstocktype"));
    boxes = RefuseBoxesDuring([&] {
        d->bcStockCode->SetInterCode(QStringLiteral("250003IB"));
        d->bcStockCode->ResetValidation();
        EXPECT_FALSE(d->bcStockCode->Validate());
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("该证券代码不能被下达成银行间国债指令。")));
}

}  // namespace
