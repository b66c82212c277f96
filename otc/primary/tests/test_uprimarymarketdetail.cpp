// The distribution line's frame against the demo back office: the amounts it derives from one
// another, the face amount it stores, and the refusals of its check in their order.

#include "framework/data/common/kwpublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "orders/services/entrust/entrustlock.h"
#include "otc/primary/uprimarketconfirm.h"
#include "otc/primary/uprimarymarketdetail.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "testing/modal.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace otc;
using testing_support::RefuseBoxesDuring;

namespace {

double Shown(TBcEdit* Edit)
{
    return Edit->ValueEdit()->text().remove(QLatin1Char(',')).toDouble();
}

// Puts a value in as an operator would by typing and leaving the field. The validation state is
// reset between setting and validating, so that Validate() works on the new text; the tests read
// the derived figures right after this call.
void Type(TBcEdit* Edit, const QString& Text)
{
    Edit->SetValue(Text);
    Edit->ResetValidation();
    Edit->Validate();
}

// Gives each test its own frame on the demo desk, loaded as for a new line and standing alone
// without the dialog around it. The tests that need the dialog build it themselves and use this
// frame only for what it leaves in the lock file.
class PrimaryDetail : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        ActAs(QStringLiteral("5"));
        // The operator's lock file has its folder, as the program's start makes it.
        QDir().mkpath(QFileInfo(orders::LockConfigFileName()).absolutePath());
        // The cached tables are refreshed before the frame is built and loaded, because its
        // pickers and checks work from them.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,tentrustdirection,tstockinfo,tstocktype,tunitstock,"
                                       "tentruststockholder,totcdeskconfig,ttraderival,topfundright"));
        frame_ = std::make_unique<TbsPrimaryMarket>();
        frame_->resize(700, 500);
        frame_->show();
        // The section name is the one the dialog gives its own detail. Locks written through this
        // frame are therefore the ones a later dialog restores.
        frame_->LockSection = QStringLiteral("PRIMARY_MARKET_DETAIL");
        // Mode "1" with null records is how the dialog loads a new instruction as well, so the
        // frame starts in the same state as in use.
        frame_->LoadAccount(QStringLiteral("1"), QStringLiteral("D"), nullptr);
        frame_->LoadRival(QStringLiteral("1"), QStringLiteral("D"), nullptr);
        frame_->LoadBasicInfo(QStringLiteral("1"), QStringLiteral("D"), nullptr);
        frame_->LoadDetail(QStringLiteral("1"), nullptr);
        frame_->LoadRemark(QStringLiteral("1"), nullptr, QStringLiteral("D"));
    }
    void TearDown() override
    {
        // The frame goes before the base fixture is torn down, so that its widgets do not outlive
        // the desk they work on.
        frame_.reset();
        EngineDesk::TearDown();
    }
    // 26国开01 at 100.5 for 1000 万元 with a fee of 5,000 kept off the payment, from the syndicate.
    void EnterLine() { EnterLine(*frame_); }
    // Static and taking the frame as an argument, so that it fills both the fixture's own frame
    // and the detail embedded in a dialog. It sets every field a check looks at, which lets the
    // tables below call it again to undo the previous case.
    static void EnterLine(TbsPrimaryMarket& f)
    {
        f.SetBond(QStringLiteral("260201IB"));
        f.SetDirection(QStringLiteral("K"));
        f.bcTradeRival->SetValue(QStringLiteral("21"));
        f.bcTradeRival->Validate();
        // 1000 万元 at 100.5 makes a balance of 1000 * 10000 * 100.5 / 100 = 10,050,000, and the
        // later expectations are built on it.
        Type(f.edtAmount, QStringLiteral("1000"));
        Type(f.edtPrice, QStringLiteral("100.5"));
        f.bcFeeType->SetValue(QStringLiteral("1"));
        // The change handler is called by hand after the fee mode is set, as is the exit handler
        // after the fee, so the dependent figures are brought up to date whether or not SetValue()
        // raises those events.
        f.bcFeeTypeChange();
        Type(f.edtFee, QStringLiteral("5000"));
        f.edtFeeExit();
        // A trader already chosen stays. Otherwise the second entry is taken where there is one,
        // and the first in a list of one; an empty list leaves the trader empty.
        if (f.bcOperator->GetValue().isEmpty() && !f.bcOperator->Items().isEmpty())
            f.bcOperator->SetItemIndex(f.bcOperator->Items().size() > 1 ? 1 : 0);
    }
    std::unique_ptr<TbsPrimaryMarket> frame_;
};

// The stored figure counts hundredths of 万元 and drops the rest: 12.345 gives 1234.5 and is kept as
// 1234, 0.019 gives 1.9 and is kept as 1. The case 12.34 guards the other side, where binary
// rounding must not turn 1234 into 1233.
TEST(PrimaryFaceAmount, KeepsTwoDecimalsOfTenThousandsByTruncation)
{
    const struct {
        double tenThousands;
        qint64 stored;
    } cases[] = {{12.345, 1234}, {12.34, 1234}, {1000, 100000}, {0.019, 1}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FaceAmountOf(c.tenThousands), c.stored) << c.tenThousands;
}

TEST(PrimaryAmounts, EachFigureFollowsFromTheOthers)
{
    // "kind" names the figure that was typed: 1 the price, 2 the face amount, 3 the balance. The
    // five amounts run in the order face amount, price, balance, fee, payment, and "ratio" is in
    // percent of the face amount.
    const struct {
        const char* what;
        int kind;
        TPrimaryAmounts in;
        double ratio;
        bool feeOn;
        const char* feeType;
        TPrimaryAmounts out;
    } cases[] = {
        {"price typed, fee kept off", 1, {1000, 100.5, 0, 0, 0}, 0.05, true, "1", {1000, 100.5, 10050000, 5000, 10045000}},
        {"price typed, fee refunded", 1, {1000, 100.5, 0, 0, 0}, 0.05, true, "2", {1000, 100.5, 10050000, 5000, 10050000}},
        {"face amount 0", 1, {0, 100.5, 123, 0, 0}, 0.05, true, "1", {0, 100.5, 0, 0, 0}},
        {"face amount typed", 2, {500, 99, 0, 0, 0}, 0, true, "3", {500, 99, 4950000, 0, 4950000}},
        {"balance typed", 3, {1000, 0, 10100000, 0, 0}, 0, false, "1", {1000, 101, 10100000, 0, 10100000}},
        {"balance without face amount", 3, {0, 7, 5000, 0, 0}, 0, false, "2", {0, 0, 5000, 0, 5000}},
        {"fee locked keeps its figure", 2, {1000, 100, 0, 777, 0}, 0.05, false, "1", {1000, 100, 10000000, 777, 9999223}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With face value 100, the first case gives a fee of 10,000,000 * 0.05 / 100 = 5,000 and a
        // payment of 10,050,000 - 5,000 = 10,045,000. With feeOn false the ratio is ignored and a
        // fee of 777 stays, leaving 10,000,000 - 777 = 9,999,223.
        const TPrimaryAmounts a = RecalculateAmounts(c.kind, c.in, c.ratio, 100, c.feeOn, QString::fromLatin1(c.feeType));
        EXPECT_DOUBLE_EQ(a.FaceAmount, c.out.FaceAmount);
        EXPECT_NEAR(a.Price, c.out.Price, 1e-9);
        EXPECT_NEAR(a.Balance, c.out.Balance, 1e-6);
        EXPECT_NEAR(a.Fee, c.out.Fee, 1e-6);
        EXPECT_NEAR(a.Payment, c.out.Payment, 1e-6);
    }
}

// Goes through the same arithmetic on the live fields. The steps build on one another, because
// each typed value works on what the earlier ones left on screen.
TEST_F(PrimaryDetail, AmountsFollowEachOtherAsTheyAreTyped)
{
    TbsPrimaryMarket& f = *frame_;
    EXPECT_DOUBLE_EQ(f.FaceValue, 100) << "no bond chosen";
    // Without a bond a ratio of 0.1 on 1000 万元 is a fee of 10,000.
    Type(f.edtAmount, QStringLiteral("1000"));
    Type(f.edtFeeRatio, QStringLiteral("0.1"));
    EXPECT_DOUBLE_EQ(Shown(f.edtFee), 10000.00);

    EnterLine();
    const struct {
        const char* feeType;
        double payment;
    } payments[] = {{"1", 10045000.00}, {"2", 10050000.00}};
    for (const auto& p : payments) {
        SCOPED_TRACE(p.feeType);
        // Mode "1" takes the fee off the payment and mode "2" leaves the payment equal to the
        // balance, while the balance itself stays the same for both.
        f.bcFeeType->SetValue(QString::fromLatin1(p.feeType));
        Type(f.edtFee, QStringLiteral("5000"));
        f.edtFeeExit();
        EXPECT_DOUBLE_EQ(Shown(f.edtBalance), 10050000.00);
        EXPECT_DOUBLE_EQ(Shown(f.edtPayFee), p.payment);
        // The fee leads back to its ratio: 5,000 on a face amount of 10,000,000 is 0.05 percent,
        // which 5000 / (1000 * 100) gives directly from 万元. The tolerance allows for the decimals
        // shown.
        EXPECT_NEAR(Shown(f.edtFeeRatio), 5000.0 / (1000 * 100), 1e-4);
    }
    // The price from a typed balance; face amount 0 gives balance 0 and price 0.
    Type(f.edtBalance, QStringLiteral("10100000"));
    // 10,100,000 over a face amount of 10,000,000, times the face value of 100, is a price of 101.
    EXPECT_DOUBLE_EQ(Shown(f.edtPrice), 101.0);
    Type(f.edtAmount, QStringLiteral("0"));
    Type(f.edtPrice, QStringLiteral("100.5"));
    EXPECT_DOUBLE_EQ(Shown(f.edtBalance), 0);
    // With no face amount there is nothing to divide the balance by, so the price has to come out
    // as 0 and not as infinity.
    Type(f.edtBalance, QStringLiteral("5000"));
    EXPECT_DOUBLE_EQ(Shown(f.edtPrice), 0);

    // A net price left at 0 leaves the full price as typed.
    Type(f.edtAmount, QStringLiteral("1000"));
    Type(f.edtPrice, QStringLiteral("100.5"));
    Type(f.edtNetPrice, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(Shown(f.edtPrice), 100.5);
    Type(f.edtNetPrice, QStringLiteral("99.8"));
    EXPECT_DOUBLE_EQ(Shown(f.edtPrice), 99.8);
}

// Starts from a line that passes and spoils one thing per case, so that the first box shown names
// exactly that thing. Several cases use SetValue() without validating: the bad value then stands
// in the field while the derived figures keep their earlier state.
TEST_F(PrimaryDetail, TheCheckRefusesInItsOrder)
{
    TbsPrimaryMarket& f = *frame_;
    using Change = std::function<void(TbsPrimaryMarket&)>;
    const struct {
        const char* what;
        Change change;
        const char* refusal;  // empty: passes
    } cases[] = {
        {"the line as entered", [](TbsPrimaryMarket&) {}, ""},
        {"no bond", [](TbsPrimaryMarket& f) { f.bcStockCode->Clear(); }, "债券代码未指定！"},
        {"no face amount", [](TbsPrimaryMarket& f) { Type(f.edtAmount, QStringLiteral("0")); }, "券面金额必须大于0！"},
        {"no price", [](TbsPrimaryMarket& f) { f.edtPrice->SetValue(QStringLiteral("0")); }, "全价价格必须大于0！"},
        {"above the issue", [](TbsPrimaryMarket& f) { Type(f.edtAmount, QStringLiteral("2000000.01")); },
         "券面金额不能超过证券发行总量2,000,000.00万元！"},
        {"underwriting without settlement type",
         [](TbsPrimaryMarket& f) {
             // The settlement type is emptied after the direction is set, so that whatever the
             // change of direction does to it cannot hide the case.
             f.SetDirection(QStringLiteral("J"));
             f.bcSettleType->SetValue(QString());
         },
         "债券承/分销采用系统自动确认方式，必须设置结算方式！"},
        {"no fee mode", [](TbsPrimaryMarket& f) { f.bcFeeType->SetValue(QString()); }, "手续费方式方式不能为空！"},
        {"no fee, not refunded", [](TbsPrimaryMarket& f) { f.edtFee->SetValue(QStringLiteral("0")); },
         "手续费不另返，手续费必须大于0！"},
        {"no fee, refunded",
         [](TbsPrimaryMarket& f) {
             f.bcFeeType->SetValue(QStringLiteral("2"));
             f.edtFee->SetValue(QStringLiteral("0"));
         },
         "手续费另返，手续费必须大于0！"},
        {"no fee at all",
         [](TbsPrimaryMarket& f) {
             f.bcFeeType->SetValue(QStringLiteral("3"));
             f.bcFeeTypeChange();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The line is entered afresh before each change; without this the cleared bond of one case
        // would be refused again in the next.
        EnterLine();
        c.change(f);
        bool passed = false;
        // Boxes raised during the call are declined and their texts collected, so a modal box
        // cannot hold up the test.
        const QStringList boxes = RefuseBoxesDuring([&] { passed = f.CheckInput(); });
        if (!*c.refusal) {
            EXPECT_TRUE(passed) << boxes.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_FALSE(passed);
            // This has to be an ASSERT, because front() on an empty list is undefined.
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(c.refusal))) << boxes.front().toStdString();
        }
    }
    // A restricted sale: 40301 on and 20801 off refuse selling the trading book.
    SetSysParam(40301, QStringLiteral("1"));
    SetSysParam(20801, QStringLiteral("0"));
    EnterLine();
    f.SetDirection(QStringLiteral("L"));
    // The invest type is set directly here. In use it arrives through the frame call
    // "F_BasicInfo_GetInvestType", which the last test covers.
    f.AnnouncedInvestType = QStringLiteral("2");
    bool passed = true;
    const QStringList boxes = RefuseBoxesDuring([&] { passed = f.CheckInput(); });
    EXPECT_FALSE(passed);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("不允许卖出投资类型为交易性的证券！"))) << boxes.front().toStdString();
}

// The caption of a lock button offers the next action, so "解锁" means locked now. A unit is chosen
// within an account, hence locking the unit takes the account with it, and freeing the account
// cannot leave the unit locked.
TEST_F(PrimaryDetail, AUnitLockLocksTheAccountAndTheAccountsUnlockFreesBoth)
{
    TbsPrimaryMarket& f = *frame_;
    f.btnLockAssetClick();
    EXPECT_EQ(f.btnLockAsset->text(), QStringLiteral("解锁"));
    EXPECT_EQ(f.btnLockFund->text(), QStringLiteral("解锁"));
    EXPECT_FALSE(f.bcFund->isEnabled());
    f.btnLockFundClick();
    EXPECT_EQ(f.btnLockFund->text(), QStringLiteral("锁定"));
    EXPECT_EQ(f.btnLockAsset->text(), QStringLiteral("锁定"));
    EXPECT_TRUE(f.bcAsset->isEnabled());
    // The payment date is locked on screen only.
    f.btnLockSettleClick();
    EXPECT_FALSE(f.dtSettleDate->isEnabled());
}

// "确定"'s instruction checks on the embedded dialog, after the entry's own: the line the entry
// built passes; each case changes what a step reads and meets that step's refusal.
TEST_F(PrimaryDetail, TheInstructionCheckRefusesInItsOrder)
{
    TfrmPriMarketConfirm dialog(nullptr, QStringLiteral("1"), QString());
    dialog.resize(1300, 760);
    dialog.show();
    EnterLine(*dialog.Detail);
    const int today = GetBusinessDate();
    // The day before is worked out through QDate, since taking 1 off the yyyyMMdd number would
    // give day 00 on the first of a month.
    const int yesterday = QDate::fromString(QString::number(today), QStringLiteral("yyyyMMdd"))
                              .addDays(-1)
                              .toString(QStringLiteral("yyyyMMdd"))
                              .toInt();
    using instructions::IN_DAILYSTOCK;
    using instructions::IN_DIRECT;
    TPriMarketConfirmMgnt& m = *dialog.Mgnt;
    // A fund whose cash-paying instructions stop at 00:00:01.
    const auto listed = [this](const IN_DIRECT& h) {
        SetSysParam(60180, QStringLiteral("1"));
        SetSysParam(60179, QStringLiteral("0,") + QString::number(h.l_fund_id));
    };
    const struct {
        const char* what;
        // The change is made to the built records and not to the screen. The entry's own check,
        // which runs first on the screen values, therefore still passes and the step under test is
        // reached.
        std::function<void(IN_DIRECT&, IN_DAILYSTOCK&)> change;
        const char* box;  // the first box; empty: none
        bool yes;         // its answer when it asks
        bool passes;
    } cases[] = {
        {"the line as entered, paid today", [&](IN_DIRECT&, IN_DAILYSTOCK& s) { s.l_first_settle_date = today; }, "", false,
         true},
        {"before its payment deadline, declined", [](IN_DIRECT&, IN_DAILYSTOCK&) {}, "未到缴款截止日期，是否继续下达？",
         false, false},
        {"before its payment deadline, accepted", [](IN_DIRECT&, IN_DAILYSTOCK&) {}, "未到缴款截止日期，是否继续下达？",
         true, true},
        {"underwriting with an own fund",
         [](IN_DIRECT& h, IN_DAILYSTOCK& s) {
             h.l_trade_rival_no = 6;
             s.c_entrust_direction = QStringLiteral("J");
         },
         "承销买入不能做内部交易！", false, false},
        {"a new payment after the cut-off", [&](IN_DIRECT& h, IN_DAILYSTOCK&) { listed(h); },
         "]在时间[00:00:01]后禁止下达资金付出指令！", false, false},
        {"a modification after the cut-off, amount kept",
         [&](IN_DIRECT& h, IN_DAILYSTOCK& s) {
             listed(h);
             // A number other than 0 makes the line a modification. The original balance is set
             // equal to the new one to show that an equal amount passes, and the payment date is
             // today so that no deadline question gets in between.
             dialog.CurrentDailyNo = 1;
             m.Balance = s.en_balance;
             s.l_first_settle_date = today;
         },
         "", false, true},
        {"a modification after the cut-off, amount raised",
         [&](IN_DIRECT& h, IN_DAILYSTOCK& s) {
             listed(h);
             dialog.CurrentDailyNo = 1;
             m.Balance = s.en_balance - 1;
         },
         "]在时间[00:00:01]后修改资金付出指令，指令金额不得大于原金额！", false, false},
        {"the payment deadline passed", [&](IN_DIRECT&, IN_DAILYSTOCK& s) { s.l_first_settle_date = yesterday; },
         "当前日期已经超过了该证券的缴款截止日期！", false, false},
        {"ending after the payment deadline",
         [](IN_DIRECT& h, IN_DAILYSTOCK& s) { h.l_end_date = s.l_first_settle_date + 1; },
         "指令的结束日期大于该证券的缴款截止日期！", false, false},
        {"below what was dealt",
         [&](IN_DIRECT&, IN_DAILYSTOCK& s) {
             // The line holds 100000 hundredths of 万元; one more as dealt makes 100001, which the
             // refusal shows as 1,000.01.
             m.DealExecuteStatus = QStringLiteral("2");
             m.TodayDealAmount = s.l_amount + 1;
             s.l_first_settle_date = today;
         },
         "指令券面金额必须大于等于已成交数量:1,000.01万元！", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One dialog serves all cases, so what a case may have changed is put back first. This
        // comes before GetBatchInstr(), which copies CurrentDailyNo into the manager.
        SetSysParam(60180, QStringLiteral("0"));
        dialog.CurrentDailyNo = 0;
        m.Balance = 0;
        m.DealExecuteStatus.clear();
        m.TodayDealAmount = 0;
        instructions::TBatchInstrDirect batch;
        ASSERT_TRUE(dialog.GetBatchInstr(batch));
        ASSERT_FALSE(batch.front().Stocks.empty());
        IN_DIRECT& h = *batch.front().Head;
        IN_DAILYSTOCK& line = *batch.front().Stocks.front();
        c.change(h, line);
        // Starts as the opposite of what is expected, so a call that did not set it would fail the
        // case.
        bool passed = !c.passes;
        QStringList boxes;
        if (c.yes) {
            // The answer is arranged before the call, because the question is modal and
            // CheckInstruction() does not return until it is answered.
            testing_support::AnswerBoxes(&boxes, 1, &dialog);
            passed = dialog.CheckInstruction(h, batch.front().Stocks);
        } else {
            boxes = RefuseBoxesDuring([&] { passed = dialog.CheckInstruction(h, batch.front().Stocks); });
        }
        // Freed before the expectations, since a failed ASSERT leaves the test at once. From here
        // on h and line point to released records and must not be used.
        bank::FreeInstrDirects(batch);
        EXPECT_EQ(passed, c.passes) << boxes.join(QLatin1Char('|')).toStdString();
        if (!*c.box) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(c.box))) << boxes.front().toStdString();
        }
    }
}

// A distribution window opened later starts from the locks the operator left: account, unit,
// counterparty, bond and trader come back locked with their values; a counterparty no longer
// offered stays open while the rest still comes back.
TEST_F(PrimaryDetail, ALaterWindowRestoresTheLocksLeft)
{
    // Locks left by an earlier test would otherwise be restored too and change the list of locked
    // buttons.
    QFile::remove(orders::LockConfigFileName());
    TbsPrimaryMarket& f = *frame_;
    EnterLine();
    f.btnLockAssetClick();
    f.btnLockRivalClick();
    f.btnLockCodeClick();
    f.ToggleLock(f.bcOperator, f.btnLockOperator);
    const QString fund = f.bcFund->GetValue(), asset = f.bcAsset->GetValue(), trader = f.bcOperator->GetValue();
    // Without a unit and a trader the later comparisons would hold between two empty texts and
    // prove nothing.
    ASSERT_FALSE(asset.isEmpty());
    ASSERT_FALSE(trader.isEmpty());
    // Lists the names of the buttons that stand at locked, in the order of LockButtons(). The
    // remark's button is left out of the comparison.
    const auto locked = [](const TbsPrimaryMarket& d) {
        QStringList on;
        for (QToolButton* b : d.LockButtons())
            if (b->text() == QStringLiteral("解锁") && b != d.btnLockRemark)
                on << b->objectName();
        return on.join(QLatin1Char(','));
    };
    ASSERT_EQ(locked(f), QStringLiteral("btnLockFund,btnLockAsset,btnLockRival,btnLockCode,btnLockOperator"));
    {
        // The constructor restores the locks in mode "1", so building the dialog is all that is
        // tested. The enclosing braces end it before the lock file is changed for the second one.
        std::unique_ptr<TfrmPriMarketConfirm> dialog;
        const QStringList boxes = RefuseBoxesDuring(
            [&] { dialog = std::make_unique<TfrmPriMarketConfirm>(nullptr, QStringLiteral("1"), QString()); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        const TbsPrimaryMarket& d = *dialog->Detail;
        EXPECT_EQ(locked(d), locked(f));
        EXPECT_EQ(d.bcFund->GetValue(), fund);
        EXPECT_EQ(d.bcAsset->GetValue(), asset);
        EXPECT_EQ(d.bcTradeRival->GetValue(), QStringLiteral("21"));
        EXPECT_EQ(d.bcStockCode->GetInterCode(), QStringLiteral("260201IB"));
        EXPECT_EQ(d.bcOperator->GetValue(), trader);
        EXPECT_FALSE(d.bcFund->isEnabled() || d.bcAsset->isEnabled() || d.bcTradeRival->isEnabled() ||
                     d.bcStockCode->isEnabled() || d.bcOperator->isEnabled());
    }
    // Writes a counterparty that is not on offer over the stored one. One lock that cannot be
    // restored must not stop those after it, so bond and trader are still expected.
    orders::WriteLockConfig(QStringLiteral("PRIMARY_MARKET_DETAIL"), QStringLiteral("bcTradeRival"),
                            QStringLiteral("999999"));
    std::unique_ptr<TfrmPriMarketConfirm> dialog;
    RefuseBoxesDuring([&] { dialog = std::make_unique<TfrmPriMarketConfirm>(nullptr, QStringLiteral("1"), QString()); });
    EXPECT_EQ(locked(*dialog->Detail), QStringLiteral("btnLockFund,btnLockAsset,btnLockCode,btnLockOperator"));
    EXPECT_TRUE(dialog->Detail->bcTradeRival->isEnabled());
}

// The frame stores the value it is told and still returns false; a caller cannot take the result
// as a sign that the call was ignored.
TEST_F(PrimaryDetail, FrameCallsAreHeardAndAnsweredFalse)
{
    TbsPrimaryMarket& f = *frame_;
    EXPECT_FALSE(f.DoFrameCall(QStringLiteral("F_BasicInfo_GetInvestType"), {QStringLiteral("2")}));
    EXPECT_EQ(f.AnnouncedInvestType, QStringLiteral("2"));
    EXPECT_FALSE(f.DoFrameCall(QStringLiteral("F_TradeRivalInfo_GetTradeRival"), {QStringLiteral("21")}));
    EXPECT_EQ(f.RivalId, QStringLiteral("21"));
}

}  // namespace
