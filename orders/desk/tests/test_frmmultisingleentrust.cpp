// The multi-account ticket: its price, amount and target rules on their own, and the ticket on
// a bare window over the demo desk, its price checked against the limit-up as parameter 20211
// says.

#include "orders/desk/frmmultisingleentrust.h"

#include "multibuy.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace mt = orders::multiticket;

// handled tells the caller whether a fixed-price rule decided the matter. False with an empty
// message means no such rule applied to this direction and market; true with an empty message
// means one applied and the price met it.
struct FixedCase {
    const char* name;
    const char* direction;
    const char* market;
    double price;
    bool handled;
    const char* message;
};

// The rule is called directly, so these rows need neither a desk nor a window.
class FixedPrices : public ::testing::TestWithParam<FixedCase> { };

TEST_P(FixedPrices, ByDirectionAndMarket)
{
    const FixedCase& c = GetParam();
    // Starts at false, so the rows expecting true pass only if the function itself sets the flag.
    bool handled = false;
    EXPECT_EQ(mt::FixedPriceMessage(QString::fromLatin1(c.direction), QString::fromLatin1(c.market), c.price, handled),
              QString::fromUtf8(c.message));
    EXPECT_EQ(handled, c.handled);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, FixedPrices,
    ::testing::Values(FixedCase{"PledgeShenzhenAtATenthOfACent", "T", "2", 0.001, true, ""},
                      FixedCase{"PledgeShenzhenAboveIt", "T", "2", 0.0011, true, "深交所提交质押价格必须为0"},
                      FixedCase{"PledgeShanghaiAtOne", "T", "1", 1, true, ""},
                      FixedCase{"TransferBackShanghaiOffOne", "U", "1", 1.2, true, "上交所转回质押价格必须为1"},
                      FixedCase{"ConversionShanghaiAt100", "A", "1", 100, true, ""},
                      FixedCase{"ConversionShanghaiOff100", "A", "1", 99, true, "上交所债转股价格必须为100"},
                      FixedCase{"ConversionElsewherePasses", "A", "H", 5, true, ""},
                      FixedCase{"ExerciseAtAPrice", "R", "1", 0.5, true, "行权价格必须为0"},
                      FixedCase{"SellBackShenzhen", "B", "2", 1, true, "深交所债回售价格必须为0"},
                      FixedCase{"SellBackShanghaiIsChecked", "B", "1", 1, false, ""},
                      FixedCase{"ABuyIsChecked", "1", "1", 7.6, false, ""}),
    testing_support::ByName());

// typed goes in and after is what the amount must be when the call returns; the two differ when
// autoAdjust cuts the amount to the unit.
struct AmountCase {
    const char* name;
    double typed;
    int unit;
    bool autoAdjust;
    double after;
    const char* message;
};

class TicketAmounts : public ::testing::TestWithParam<AmountCase> { };

TEST_P(TicketAmounts, WholeUnitsOrTheMessage)
{
    const AmountCase& c = GetParam();
    // A copy, because AmountMessage takes the amount by reference and may lower it, while the case
    // itself is const.
    double amount = c.typed;
    EXPECT_EQ(mt::AmountMessage(amount, c.unit, c.autoAdjust), QString::fromUtf8(c.message));
    EXPECT_EQ(amount, c.after);
}

// The cut comes before the zero check: 50 in units of 100 becomes 0 and is then refused as not
// above zero. A plain 0 gets that same message, although it is a multiple of 100. Without
// autoAdjust, 1050 is left as typed and refused.
INSTANTIATE_TEST_SUITE_P(Amounts, TicketAmounts,
                         ::testing::Values(AmountCase{"AutoAdjustCuts", 1050, 100, true, 1000, ""},
                                           AmountCase{"WithoutItTheUnitIsNamed", 1050, 100, false, 1050,
                                                      "委托数量必须为100的整数倍"},
                                           AmountCase{"CutToNothing", 50, 100, true, 0, "委托数量必须大于零"},
                                           AmountCase{"Zero", 0, 100, false, 0, "委托数量必须大于零"},
                                           AmountCase{"WholeLots", 3000, 100, false, 3000, ""}),
                         testing_support::ByName());

TEST(TicketRules, StepsTargetsAndWeights)
{
    // 10.005 is 1000.5 steps of 0.01, so it is refused; the message shows the step with three
    // decimals.
    EXPECT_EQ(mt::StepMessage(10.005, 0.01), QStringLiteral("委托价格必须是最小价差[0.010]的整数倍"));
    // 10.01 is 1001 steps, but neither number is exact in binary, so the check has to tolerate a
    // rounding error here. A bare remainder test could refuse this price.
    EXPECT_TRUE(mt::StepMessage(10.01, 0.01).isEmpty());
    EXPECT_TRUE(mt::StepMessage(10.005, 0).isEmpty()) << "no step, no check";
    // Starts at a value no target base can have, so the later checks on base show that the call
    // wrote it.
    double base = -1;
    // The second argument is the total that goes with the target type: the instruction's amount
    // for 2, the holding for 3, the net assets for 4. A zero total is refused with a text of its
    // own for each type, as a ratio of nothing gives no amount.
    EXPECT_EQ(mt::TargetBase(QStringLiteral("2"), 0, 7.6, 100, base),
              QStringLiteral("指令的总量为零，无法选择[指令比例]下达委托"));
    EXPECT_EQ(mt::TargetBase(QStringLiteral("3"), 0, 7.6, 100, base),
              QStringLiteral("持仓总量为零，无法选择[持仓比例]下达！"));
    EXPECT_EQ(mt::TargetBase(QStringLiteral("4"), 0, 7.6, 100, base),
              QStringLiteral("总资产为零，无法选择[总净值比例]下达！"));
    // 1000000 / 7.6 is 131578.9 shares, which goes down to 131500 in lots of 100.
    EXPECT_TRUE(mt::TargetBase(QStringLiteral("4"), 1000000, 7.6, 100, base).isEmpty());
    EXPECT_EQ(base, 131500) << "net value over the price, in whole lots";
    // A holding is already a number of shares, so 60000 comes back as it is and the price of 7.6
    // plays no part.
    EXPECT_TRUE(mt::TargetBase(QStringLiteral("3"), 60000, 7.6, 100, base).isEmpty());
    EXPECT_EQ(base, 60000);
    // True gives the instruction-trading lists and false the free-trading ones. The code before
    // the bar stays the same for a meaning in either mode, which is why the free weights run 1, 3,
    // 4 and leave out 2, the weight by unfinished instructions.
    EXPECT_EQ(mt::TargetItems(true), (QStringList{QStringLiteral("1|绝对数量"), QStringLiteral("2|指令比例")}));
    EXPECT_EQ(mt::TargetItems(false).size(), 3);
    EXPECT_EQ(mt::WeightItems(true), (QStringList{QStringLiteral("1|平均权重"), QStringLiteral("2|指令未完成量权重")}));
    EXPECT_EQ(mt::WeightItems(false),
              (QStringList{QStringLiteral("1|平均权重"), QStringLiteral("3|持仓权重"), QStringLiteral("4|净值权重")}));
}

// ---- the ticket on its own window -----------------------------------------------------------

class TicketAlone : public ViewDesk {
protected:
    // The memory tables are refreshed before the ticket is built, so that its constructor already
    // finds them filled. Tests that need another trade mode or other Info fields change them after
    // this has run.
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tsysparameter,toperconfigure,tstocktype,tassetday"));
        ticket_ = std::make_unique<orders::TfrmMultiSingleEntrust>(nullptr, nullptr, nullptr, nullptr, nullptr);
        // Mode 2 is free trading; mode 1, used by some of the remainder cases, is instruction
        // trading.
        ticket_->SetTradeMode(2);
        ticket_->ForceChecks = true;
        ticket_->show();
        ticket_->bcEntrustDirectionChange();  // a direction's four decimals
        // This replaces the whole Info, so the step and limit fields have to be set after it or
        // they would be lost. The limit of 8.36 is 7.6 plus the 10% rate.
        ticket_->Info = deskfixture::Buy600000();
        ticket_->Info.PriceStep = 0.01;
        ticket_->Info.UpLimitPrice = 8.36;
        ticket_->Info.UpLimitRate = 0.1;
    }
    // The ticket goes first and the desk it was opened over after it, the reverse of SetUp.
    void TearDown() override
    {
        ticket_.reset();
        ViewDesk::TearDown();
    }
    // Replaces the row if it is there, so a test may call this several times and the last value
    // counts. The value goes into the SQL text unescaped, so pass plain literals such as "1" or
    // "2".
    void SetLimitParameter(const char* value)
    {
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (20211, '%1', "
                            "'涨跌停控制')")
                 .arg(QLatin1String(value)),
             QStringLiteral("tsysparameter"));
    }
    std::unique_ptr<orders::TfrmMultiSingleEntrust> ticket_;
};

TEST_F(TicketAlone, AboveTheLimitUpParameter20211DecidesWhetherTheOperatorMayGoOn)
{
    // With 2 a price above the limit is refused outright; with 1 the operator is asked and may
    // continue.
    SetLimitParameter("2");
    ticket_->edtPrice->SetAsFloat(8.5);
    QString shown;
    // The handler has to be armed before the validation, which opens a modal box and does not
    // return until that box is closed.
    testing_support::WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_FALSE(ticket_->edtPriceValidate());
    EXPECT_TRUE(shown.contains(QStringLiteral("委托价格不得超过涨停价格[8.36]"))) << shown.toStdString();

    SetLimitParameter("1");
    // Cleared so that the text of the first box cannot satisfy the check on the second.
    shown.clear();
    testing_support::WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);  // "是"
    });
    EXPECT_TRUE(ticket_->edtPriceValidate()) << "the operator went on";
    EXPECT_TRUE(shown.contains(QStringLiteral("委托价格已经超过涨停价格[8.36],是否继续？"))) << shown.toStdString();

    // The price is still 8.5, above the limit of 8.36, and no handler is armed: a rate of 0 turns
    // the limit check off, so no box is expected.
    ticket_->Info.UpLimitRate = 0;
    EXPECT_TRUE(ticket_->edtPriceValidate()) << "no limit-up rate, no check";
    // 8.355 lies below 8.36 but is 835.5 steps of 0.01. The rate is still 0 here, so this also
    // shows that the step check does not depend on the limit check.
    ticket_->edtPrice->SetAsFloat(8.355);
    shown.clear();
    testing_support::WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_FALSE(ticket_->edtPriceValidate());
    EXPECT_TRUE(shown.contains(QStringLiteral("最小价差[0.010]"))) << shown.toStdString();
}

// The price money amounts are reckoned at: the typed price, with the accrued interest for a
// net-quoted bond, and the bond's sell-back price for a Shenzhen sell-back entered at 0.
struct FullPriceCase {
    // netPriceFlag of 1 marks a bond quoted without its interest; empty means the quoted price is
    // already the full one.
    const char* name;
    const char* market;
    const char* direction;
    const char* assetClass;
    const char* netPriceFlag;
    double price;
    double fullPrice;
};

class TicketFullPrice : public TicketAlone, public ::testing::WithParamInterface<FullPriceCase> { };

TEST_P(TicketFullPrice, FollowsTheDirectionAndTheBond)
{
    const FullPriceCase& c = GetParam();
    // Gives the bond a price of its own that no case types in, so 100.35 in the result can only
    // come from this table.
    Exec(QStringLiteral("update tbondproperty set en_bond_price = 100.35 where vc_inter_code = '101788SZ'"),
         QStringLiteral("tbondproperty"));
    ticket_->Info.MarketNo = QString::fromLatin1(c.market);
    // Must name the same bond as the update above, since its sell-back price is looked up by this
    // code.
    ticket_->Info.InterCode = QStringLiteral("101788SZ");
    ticket_->Info.StockType = QStringLiteral("2");
    ticket_->Info.AssetClass = QString::fromLatin1(c.assetClass);
    ticket_->Info.NetPriceFlag = QString::fromLatin1(c.netPriceFlag);
    // Set for all the cases, so the one without the net-price flag also proves that interest is
    // not added where it does not belong.
    ticket_->Info.BondInterest = 1.25;
    ticket_->Info.EntrustDirection = QString::fromLatin1(c.direction);
    // Turns off the limit check; the fixture's limit of 8.36 belongs to a share and would be far
    // below a bond's 99.2.
    ticket_->Info.UpLimitRate = 0;
    ticket_->edtPrice->SetAsFloat(c.price);
    // FullPrice is worked out during validation, so it means nothing unless the price was
    // accepted.
    ASSERT_TRUE(ticket_->edtPriceValidate());
    // Compared with a few units of rounding allowed, because 99.2 + 1.25 need not give exactly the
    // double written as 100.45.
    EXPECT_DOUBLE_EQ(ticket_->Info.FullPrice, c.fullPrice);
}

INSTANTIATE_TEST_SUITE_P(Prices, TicketFullPrice,
                         ::testing::Values(FullPriceCase{"ABondQuotedWithInterest", "2", "3", "3", "", 99.2, 99.2},
                                           FullPriceCase{"ANetQuotedBond", "2", "3", "3", "1", 99.2, 100.45},
                                           FullPriceCase{"ASellBackInShenzhen", "2", "B", "3", "1", 0, 100.35}),
                         testing_support::ByName());

// An accepted price brings the amount to the instructions' remainder of the ticked rows: an
// empty amount takes it and, in instruction trading, a larger one is lowered to it. Free
// trading has no remainder, so a typed amount stays.
struct RemainderCase {
    // typed is text and not a number, so that an empty box can be told from a typed 0.
    const char* name;
    int tradeMode;
    const char* typed;
    double amount;
};

class TicketRemainder : public TicketAlone, public ::testing::WithParamInterface<RemainderCase> { };

TEST_P(TicketRemainder, FollowsTheInstructionsLeft)
{
    const RemainderCase& c = GetParam();
    ticket_->SetTradeMode(c.tradeMode);
    // The remainder is summed over the grid's rows, so they must be loaded before the price is
    // validated.
    ticket_->Grid()->LoadAccountRows(ticket_->Info);
    ASSERT_EQ(ticket_->Info.InstrMode, c.tradeMode == 1);
    ticket_->edtPrice->SetAsFloat(7.6);
    // The amount is entered before the validation, because it is the accepted price that then
    // fills or lowers it.
    ticket_->edtAmount->SetValue(QString::fromLatin1(c.typed));
    ASSERT_TRUE(ticket_->edtPriceValidate());
    // The edit and Info must agree, or the screen would show one amount while the ticket worked
    // with another.
    EXPECT_EQ(ticket_->edtAmount->GetAsFloat(), c.amount);
    EXPECT_EQ(ticket_->Info.Amount, c.amount);
}

// The ticked rows have 6000 left. In mode 1, empty becomes 6000, 8000 is lowered to 6000 and 3000
// stays; in mode 2 the 8000 stays, above that figure.
INSTANTIATE_TEST_SUITE_P(Amounts, TicketRemainder,
                         ::testing::Values(RemainderCase{"EmptyTakesTheRemainder", 1, "", 6000},
                                           RemainderCase{"LargerIsLowered", 1, "8000", 6000},
                                           RemainderCase{"SmallerStays", 1, "3000", 3000},
                                           RemainderCase{"FreeTradingKeepsItsAmount", 2, "8000", 8000}),
                         testing_support::ByName());

// Each lock stands right beside its picker, the right column's as the left's, not past the
// unit and steppers of the edits between.
TEST_F(TicketAlone, LocksStandBesideTheirPickers)
{
    ticket_->resize(620, 400);
    // Lets the layout run at the new size; positions read before that could be stale.
    QApplication::processEvents();
    const struct {
        QWidget* picker;
        QWidget* lock;
    } pairs[] = {{ticket_->bcEntrustDirection, ticket_->btnLockEntrustDir},
                 {ticket_->bcTargetType, ticket_->btnTargeType},
                 {ticket_->bcCalcType, ticket_->btnCalcType}};
    for (const auto& p : pairs) {
        // QRect::right() is the last pixel inside the picker, so a lock that touches it has a gap
        // of 1. x() and geometry() are relative to the parent, so the difference makes sense only
        // while a picker and its lock share one.
        const int gap = p.lock->x() - p.picker->geometry().right();
        EXPECT_GE(gap, 0) << p.lock->objectName().toStdString();
        EXPECT_LE(gap, 12) << p.lock->objectName().toStdString() << " stands apart from its picker";
    }
}

// The same key is stored as 2 in the free section and as 1 in the other, so reading the wrong
// section shows up as a wrong value. Keys that are not stored at all show the defaults.
TEST_F(TicketAlone, SettingsComeFromTheFreeSectionWithTheirDefaults)
{
    Exec(
        QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                       "(2, 'MultiSingleEntr_Entr', 'rgEntBuyPrice', '2'), (2, 'MultiSingleEntr_Entr', 'chkLeaveAll', '1'), "
                       "(2, 'MultiSinInsEntr_Entr', 'rgEntBuyPrice', '1')"),
        QStringLiteral("toperconfigure"));
    // The ticket was built in SetUp, before these rows existed, so the settings have to be read
    // again.
    ticket_->LoadEntrustParams();
    EXPECT_EQ(ticket_->Params.rgEntBuyPrice, 2) << "free trading reads MultiSingleEntr_Entr";
    EXPECT_EQ(ticket_->Params.chkLeaveAll, QStringLiteral("1"));
    EXPECT_TRUE(ticket_->Params.chkMarketPriceFirst) << "on when unset";
    EXPECT_EQ(ticket_->Params.edtFairSplit, 999999900);
    EXPECT_FALSE(ticket_->Params.chkFairSplit);
}

// ---- locks ----------------------------------------------------------------------------------

class TicketLocks : public TicketAlone {
protected:
    QString Stored(const char* key)
    {
        return IniFile(skin_->dir().file(QStringLiteral("UserData/2/layout/LockConfig.ini")))
            .readString(QStringLiteral("TfrmMultiSingleEntrust"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
};

// A lock writes two keys: the button's name holds the open flag, 1 for open and 0 for locked, and
// the picker's name holds the value kept.
TEST_F(TicketLocks, ALockIsStoredAsAnOpenFlagAndComesBack)
{
    // Nothing to lock: the message, and the open state still written.
    QString shown;
    testing_support::WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    ticket_->btnLockPriceType->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("请选择价格类型后再锁定!"))) << shown.toStdString();
    EXPECT_TRUE(ticket_->bcPriceType->isEnabled());
    EXPECT_EQ(Stored("btnLockPriceType"), QStringLiteral("1"));
    EXPECT_EQ(Stored("bcPriceType"), QString());

    // The picker needs a value before the click, or the lock would be refused as the price type
    // was above.
    ticket_->bcTargetType->SetValue(QStringLiteral("1"));
    ticket_->btnTargeType->click();
    EXPECT_FALSE(ticket_->bcTargetType->isEnabled());
    EXPECT_EQ(ticket_->btnTargeType->text(), QStringLiteral("解锁"));
    EXPECT_EQ(Stored("btnTargeType"), QStringLiteral("0")) << "false: locked";
    EXPECT_EQ(Stored("bcTargetType"), QStringLiteral("1"));

    // A ticket opened anew takes the lock from the file.
    ticket_.reset();
    ticket_ = std::make_unique<orders::TfrmMultiSingleEntrust>(nullptr, nullptr, nullptr, nullptr, nullptr);
    ticket_->SetTradeMode(2);
    ticket_->ForceChecks = true;
    // Checked before the saved locks are applied, so the disabled picker further down is known to
    // come from the file and not from the constructor.
    ASSERT_TRUE(ticket_->bcTargetType->isEnabled());
    ticket_->ApplySavedLocks();
    EXPECT_EQ(ticket_->bcTargetType->GetValue(), QStringLiteral("1"));
    EXPECT_FALSE(ticket_->bcTargetType->isEnabled());
    EXPECT_EQ(ticket_->btnTargeType->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(ticket_->bcPriceType->isEnabled()) << "stored open";

    // A second click on the same button unlocks the picker and writes the flag back to 1.
    ticket_->btnTargeType->click();
    EXPECT_TRUE(ticket_->bcTargetType->isEnabled());
    EXPECT_EQ(Stored("btnTargeType"), QStringLiteral("1"));
}

// ---- risk trial -----------------------------------------------------------------------------

orders::TMultiEntrustInfo Buy000002()
{
    // Fields not set here keep the values of the 600000 purchase. The three prices are set
    // together so that none keeps the other security's value.
    orders::TMultiEntrustInfo i = deskfixture::Buy600000();
    i.MarketNo = QStringLiteral("2");
    i.InterCode = QStringLiteral("000002SZ");
    i.ReportCode = QStringLiteral("000002");
    i.Price = i.FullPrice = i.DefaultPrice = 7.2;
    return i;
}

class TicketRiskTrial : public TicketAlone {
protected:
    // Brings the grid to the state the trial expects, in order: account rows, channels and
    // holders, availability, buying capacity, then the split of the total. The split comes last
    // because it works on rows that the earlier steps have filled.
    void Load(const orders::TMultiEntrustInfo& info, double total)
    {
        ticket_->Info = info;
        orders::TfrmMultiSingleEntGrid* g = ticket_->Grid();
        g->LoadAccountRows(info);
        // Armed ahead of the filling, so that an error dialog raised there is closed and does not
        // hold up the test.
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [](QWidget* d) { d->close(); });
        g->FillChannelsAndHolders(info);
        g->StoreInfoAndQueryAvailability(info);
        g->RefreshBuyCapacity(info);
        ticket_->Info.Amount = total;
        // 1 is the average weight, so the total is shared evenly as far as the rows allow.
        ticket_->Info.CalcType = QStringLiteral("1");
        if (total > 0)
            g->AllocateAmount(ticket_->Info);
        // Filling the grid may itself be entered in the journal; clearing it here leaves RiskCalls
        // to count just what the trial sends.
        bo_.office().journal().clear();
    }
    int RiskCalls()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == u"svc_totalrisk";
        return n;
    }
    // The trial's first box (its text, or the judge list's lines), closed.
    QString Trial()
    {
        QString shown;
        testing_support::WhenModal([&](QWidget* box) {
            shown = testing_support::BoxText(box);
            // A box without text yields its object name, because an empty string would look like
            // no box at all to the wait below.
            if (shown.isEmpty())
                shown = box->objectName();
            box->close();
        });
        ticket_->btnRiskCheck->click();
        // The box may come up after the click has returned, so this runs the event loop until the
        // handler has set the text, for ten seconds at most.
        const bool done = QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000);
        EXPECT_TRUE(done) << "no box";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is taken back";
        return shown;
    }
};

TEST_F(TicketRiskTrial, NothingAllocatedAsksNoService)
{
    // A total of 0 skips the allocation, so the rows hold no amount and the trial stops before
    // calling the service.
    Load(deskfixture::Buy600000(), 0);
    EXPECT_TRUE(Trial().contains(QStringLiteral("委托数量为0,无需试算风险")));
    EXPECT_EQ(RiskCalls(), 0);
}

TEST_F(TicketRiskTrial, TheProhibitedSecurityListsItsHit)
{
    Load(Buy000002(), 1000);
    // With nothing allocated the trial would end as in the test above, without a call, and the
    // checks on the hit would fail for the wrong reason.
    ASSERT_GT(ticket_->Grid()->SumCheckedAmount(), 0) << "units that may buy 000002";
    const QString shown = Trial();
    EXPECT_EQ(RiskCalls(), 1);
    EXPECT_NE(ticket_->RiskResult, 0);
    EXPECT_TRUE(ticket_->RiskLines.join(QLatin1Char('\n')).contains(QStringLiteral("000002SZ")))
        << ticket_->RiskLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("试算风险通过"))) << shown.toStdString();
}

TEST_F(TicketRiskTrial, APassingTrialSaysSo)
{
    Load(deskfixture::Buy600000(), 300);
    EXPECT_TRUE(Trial().contains(QStringLiteral("试算风险通过,可以下达委托")));
    EXPECT_EQ(RiskCalls(), 1);
}

TEST_F(TicketRiskTrial, AFailureBeforeTheCallShowsItsText)
{
    Load(deskfixture::Buy600000(), 300);
    // Removed after Load, so the grid is filled normally and the failure falls inside the trial,
    // before the risk service is called.
    bo_.exec(QStringLiteral("delete from tarnsequence where vc_name = 'seqgeneral'"));
    const QString shown = Trial();
    EXPECT_EQ(RiskCalls(), 0);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QStringLiteral("试算风险通过"))) << shown.toStdString();
}

// ---- fills from the panes -------------------------------------------------------------------

class TicketFills : public TicketAlone {
protected:
    void SetUp() override
    {
        TicketAlone::SetUp();
        RefreshMemStore(QStringLiteral("tstockinfo,tbondproperty,taccountgroup,tentruststockholder,tassetday"));
        // Drops the purchase set up by TicketAlone, so whatever a test finds in Info was put there
        // by the fill.
        ticket_->Info = orders::TMultiEntrustInfo();
        // Every box the checks raise is answered as the operator would (OK, Yes).
        QObject::connect(&boxes_, &QTimer::timeout, [this] {
            // A modal box runs its own event loop, in which this timer still fires; that is how a
            // box opened deep inside a fill gets answered. The texts are kept to explain a failed
            // check.
            if (QWidget* m = QApplication::activeModalWidget()) {
                shown_ << testing_support::BoxText(m);
                testing_support::CloseBox(m);
            }
        });
        boxes_.start(20);
        ticket_->activateWindow();
        // Activation is asynchronous, so the test waits for it. A fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ticket_.get()));
    }
    QTimer boxes_;
    QStringList shown_;
};

// Selling has a direction code for each kind of security: 2 for the share and 4 for the bond.
struct PositionCase {
    const char* name;
    const char* interCode;
    const char* direction;
};

class PositionChosen : public TicketFills, public ::testing::WithParamInterface<PositionCase> { };

TEST_P(PositionChosen, SellsWhatIsHeld)
{
    const PositionCase& c = GetParam();
    ticket_->OnPositionChosen(QString::fromLatin1(c.interCode));
    EXPECT_EQ(ticket_->bcStockCode->GetInterCode(), QString::fromLatin1(c.interCode)) << shown_.join(u'\n').toStdString();
    EXPECT_EQ(ticket_->bcEntrustDirection->GetValue(), QString::fromLatin1(c.direction)) << shown_.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Positions, PositionChosen,
                         ::testing::Values(PositionCase{"AShare", "600000SS", "2"}, PositionCase{"ABond", "019703SS", "4"}),
                         testing_support::ByName());

TEST_F(TicketFills, AnInstructionFillsTheTicketUntilAValueIsRefused)
{
    // Price and price type are left unset here; the ticket has to supply type 0 and a default
    // price by itself.
    orders::RMainInstrData line;
    line.VC_INTER_CODE = QStringLiteral("600000SS");
    line.C_ENTRUST_DIRECTION = QStringLiteral("1");
    ticket_->ApplyInstruction(nullptr, line);
    EXPECT_EQ(ticket_->bcPriceType->GetValue(), QStringLiteral("0")) << shown_.join(u'\n').toStdString();
    EXPECT_GT(ticket_->edtPrice->GetAsFloat(), 0) << "the default price for a zero one";
    EXPECT_EQ(ticket_->bcTargetType->GetValue(), QStringLiteral("1"));
    QWidget* focus = ticket_->focusWidget();
    // The edit is made of inner widgets and the focus sits on one of them, hence the ancestor test
    // instead of a comparison.
    EXPECT_TRUE(focus && ticket_->edtAmount->isAncestorOf(focus)) << "the amount is next";

    // A price type the security does not offer stops the fill there.
    ticket_->btnNo->click();
    orders::REntrInfo entry;
    entry.InterCode = QStringLiteral("600000SS");
    entry.EntrustDirection = QStringLiteral("1");
    entry.PriceType = QStringLiteral("#");
    entry.TargetType = QStringLiteral("1");
    ticket_->FillFromEntrInfo(entry);
    EXPECT_TRUE(ticket_->bcPriceType->GetValue().isEmpty());
    // Fields are filled in order, price type before target, so a refused price type leaves the
    // valid target 1 unset.
    EXPECT_TRUE(ticket_->bcTargetType->GetValue().isEmpty()) << "the target is not reached";
    focus = ticket_->focusWidget();
    EXPECT_TRUE(focus && (focus == ticket_->bcPriceType || ticket_->bcPriceType->isAncestorOf(focus)))
        << (focus ? focus->objectName().toStdString() : "no focus");
}

// A security double-clicked in a query pane changes the quote rows, never the entry.
TEST_F(TicketFills, ADoubleClickedSecurityLeavesTheEntryAlone)
{
    ticket_->OnPositionChosen(QStringLiteral("600000SS"));
    ASSERT_EQ(ticket_->Info.InterCode, QStringLiteral("600000SS"));
    const QString direction = ticket_->bcEntrustDirection->GetValue();
    // The other security is from Shenzhen, so a leak into the entry would change the market number
    // as well as the code.
    ticket_->ShowSecurityQuote(QStringLiteral("000002SZ"));
    EXPECT_EQ(ticket_->Info.InterCode, QStringLiteral("600000SS"));
    EXPECT_EQ(ticket_->Info.MarketNo, QStringLiteral("1"));
    EXPECT_EQ(ticket_->bcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    EXPECT_EQ(ticket_->bcEntrustDirection->GetValue(), direction);
}

// After a send the entries stay for the next one when the operator keeps them ("保留委托要素"),
// else the ticket is reset; the sending state is undone either way.
struct LeaveAllCase {
    // leaveAll is the stored text of the setting: 1 keeps the entries and empty resets them.
    const char* name;
    const char* leaveAll;
    bool kept;
};

class SendAndAfter : public TicketFills, public ::testing::WithParamInterface<LeaveAllCase> { };

TEST_P(SendAndAfter, KeepsOrResetsTheEntries)
{
    const LeaveAllCase& c = GetParam();
    orders::REntrInfo entry;
    entry.InterCode = QStringLiteral("600000SS");
    entry.EntrustDirection = QStringLiteral("1");
    entry.PriceType = QStringLiteral("0");
    entry.TargetType = QStringLiteral("1");
    entry.Price = 7.6;
    ticket_->FillFromEntrInfo(entry);
    ticket_->edtAmount->SetAsFloat(300);
    ticket_->bcCalcType->SetValue(QStringLiteral("1"));
    // The amount and the weighting must be in place before this click, which spreads the 300 over
    // the ticked rows. The sum is then asserted, since a send without allocated rows would prove
    // nothing.
    ticket_->btnCalc->click();
    ASSERT_EQ(ticket_->Grid()->SumCheckedAmount(), 300) << shown_.join(u'\n').toStdString();
    ticket_->Params.chkLeaveAll = QString::fromLatin1(c.leaveAll);
    // Turns off both confirmations, so the send goes on without asking for them.
    ticket_->Params.SecConfirm = ticket_->Params.ResConfirm = false;
    ticket_->Grid()->RowsReselected = false;
    ticket_->btnYes->click();
    EXPECT_FALSE(ticket_->Sending);
    EXPECT_TRUE(ticket_->btnYes->isEnabled());
    EXPECT_FALSE(ticket_->Grid()->dssubscribedata.empty()) << shown_.join(u'\n').toStdString();
    // Compares two truth values: the code must still be there when the entries are kept and must
    // be gone when they are not.
    EXPECT_EQ(ticket_->bcStockCode->GetInterCode() == QStringLiteral("600000SS"), c.kept);
    QWidget* focus = ticket_->focusWidget();
    if (c.kept) {
        EXPECT_TRUE(focus && ticket_->edtPrice->isAncestorOf(focus)) << "the price is next";
    }
}

INSTANTIATE_TEST_SUITE_P(LeaveAll, SendAndAfter,
                         ::testing::Values(LeaveAllCase{"Kept", "1", true}, LeaveAllCase{"Reset", "", false}),
                         testing_support::ByName());

}  // namespace
