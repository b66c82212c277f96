// The order head of multi-account trading: the security, amount and price rules on their
// own, and the entry form in its window over the demo desk as zhangwei: his accounts with
// their availability, his strategies, the limit price and the locks kept for the next window.

#include "orders/multiaccount/frmmultientrust.h"

#include "orders/combi/frmpreentrust.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/multiaccount/frmmultientgrid.h"
#include "orders/multiaccount/frmmultientrustmain.h"
#include "orders/multiaccount/frmparsetmultientrust.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

namespace ma = orders::multiaccount;

// ---- the security ----------------------------------------------------------------------------

ma::TSecurityFacts Stock600000()
{
    // The base that the refusal table changes from: as it stands these facts are accepted without
    // a question, so a different verdict in a case can come from that case's change alone. A new
    // rule in CheckSecurityFacts that needs another field has to be satisfied here as well, or the
    // plain "a stock" case fails first.
    ma::TSecurityFacts f;
    f.MarketNo = QStringLiteral("1");
    f.ReportCode = QStringLiteral("600000");
    f.InterCode = QStringLiteral("600000SS");
    f.AssetClass = QStringLiteral("1");
    f.StockType = QStringLiteral("0");
    f.CurrencyNo = QStringLiteral("CNY");
    f.StopFlag = QStringLiteral("0");
    f.BuyUnit = 100;
    f.SaleUnit = 1;
    f.PriceStep = 0.01;
    return f;
}

TEST(SecurityFacts, RefusalsComeInTheirOrder)
{
    // One row of the table: change spoils a copy of the good facts, answer is what the question
    // callback returns if it is called, and asked tells whether it must be called at all. Two rows
    // with the same facts and opposite answers show that the suspension question alone decides
    // between Declined and Accepted.
    struct Case {
        const char* name;
        std::function<void(ma::TSecurityFacts&)> change;
        bool answer;
        ma::TSecurityVerdict verdict;
        const char* message;
        bool asked;
    };
    // The order of the checks is pinned by a row that breaks two rules at once: class 6 together
    // with market H must give the class message, not the market one. The last row also fixes how
    // the units are printed, buy before sale, so BuyUnit 0 and SaleUnit 10 read as [0/10].
    const Case cases[] = {
        {"a stock", [](ma::TSecurityFacts&) {}, true, ma::TSecurityVerdict::Accepted, "", false},
        {"Hong Kong", [](ma::TSecurityFacts& f) { f.MarketNo = QStringLiteral("H"); }, true, ma::TSecurityVerdict::Refused,
         "仅支持沪、深交易所业务", false},
        {"a repo", [](ma::TSecurityFacts& f) { f.AssetClass = QStringLiteral("4"); }, true, ma::TSecurityVerdict::Refused,
         "仅支持股票、债券、基金及权证业务", false},
        {"a repo in Hong Kong: the class first",
         [](ma::TSecurityFacts& f) {
             f.AssetClass = QStringLiteral("6");
             f.MarketNo = QStringLiteral("H");
         },
         true, ma::TSecurityVerdict::Refused, "仅支持股票、债券、基金及权证业务", false},
        {"suspended, declined", [](ma::TSecurityFacts& f) { f.StopFlag = QStringLiteral("1"); }, false,
         ma::TSecurityVerdict::Declined, "", true},
        {"suspended, gone on", [](ma::TSecurityFacts& f) { f.StopFlag = QStringLiteral("1"); }, true,
         ma::TSecurityVerdict::Accepted, "", true},
        {"a bond without property", [](ma::TSecurityFacts& f) { f.AssetClass = QStringLiteral("3"); }, true,
         ma::TSecurityVerdict::Refused, "债券属性未维护!", false},
        {"units of 0 after the bond check",
         [](ma::TSecurityFacts& f) {
             f.BuyUnit = 0;
             f.SaleUnit = 10;
         },
         true, ma::TSecurityVerdict::Refused, "该证券的买卖单位[0/10]设置错误，设置值必须大于零!", false},
    };
    for (const Case& c : cases) {
        // Facts, info, message and the asked flag are new in each round, so no text or flag left
        // by one case can satisfy the next.
        ma::TSecurityFacts f = Stock600000();
        c.change(f);
        ma::TMultiEntrustInfo info;
        QString message;
        bool asked = false;
        // The callback runs only when the check has a question, so the comparison of its text
        // inside proves nothing when it is not called. That is why asked is recorded and compared
        // afterwards.
        const ma::TSecurityVerdict v = ma::CheckSecurityFacts(f, info, message, [&](const QString& q) {
            asked = true;
            EXPECT_EQ(q, QStringLiteral("该证券已停牌，要继续么？"));
            return c.answer;
        });
        EXPECT_EQ(v, c.verdict) << c.name;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }

    // A bond quoted net of interest keeps its interest and flag.
    ma::TSecurityFacts bond = Stock600000();
    bond.AssetClass = QStringLiteral("3");
    // BondFound is what separates this bond from the refused one in the table, where the same
    // class 3 comes without it. The empty callback passed below is enough because StopFlag is
    // still "0" and no question comes up.
    bond.BondFound = true;
    bond.BondInterestFlag = QStringLiteral("1");
    bond.BondInterest = 1.2345;
    ma::TMultiEntrustInfo info;
    QString message;
    ASSERT_EQ(ma::CheckSecurityFacts(bond, info, message, {}), ma::TSecurityVerdict::Accepted) << message.toStdString();
    EXPECT_EQ(info.BondInterestFlag, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(info.BondInterest, 1.2345);
}

// ---- amount and price -------------------------------------------------------------------------

// The amount's modes, units and sale question are one table with the futures desk's, in
// futures/quick/tests/test_multientryamounts.cpp (that program has both desks).
TEST(EntryAmounts, TheKeysStepByTheUnitAndNeverBelowZero)
{
    EXPECT_DOUBLE_EQ(ma::StepAmount(100, 100, false), 0);
    EXPECT_DOUBLE_EQ(ma::StepAmount(50, 100, false), 0) << "never below 0";
    // The step is added to the amount as it stands, without first rounding to a multiple of the
    // unit: 50 + 100 gives 150, not 100 or 200. Downwards 50 - 100 would be -50 and is held at 0.
    EXPECT_DOUBLE_EQ(ma::StepAmount(50, 100, true), 150);
}

ma::TMultiEntrustInfo Limited()
{
    // A share around 7.60 with ten percent either way: 7.60 * 1.1 = 8.36 and 7.60 * 0.9 = 6.84.
    // The ratios matter beside the prices, since the tests below set them to 0 to get a security
    // without limits while the limit prices stay filled in.
    ma::TMultiEntrustInfo i;
    i.MarketNo = QStringLiteral("1");
    i.AssetClass = QStringLiteral("1");
    i.StockType = QStringLiteral("0");
    i.PriceStep = 0.01;
    i.UpLimitPrice = 8.36;
    i.DownLimitPrice = 6.84;
    i.UpLimitRatio = 0.1;
    i.DownLimitRatio = 0.1;
    return i;
}

// The limits by parameter 20211 and the step are one table with the futures desk's, in
// futures/quick/tests/test_multientryamounts.cpp.
TEST(EntryPrices, AnOpenSecuritysStepShenzhenBondsAndTheKeys)
{
    // 10.005 at a step of 0.01, shown with three decimals.
    ma::TMultiEntrustInfo open = Limited();
    // The limit prices are left at 8.36 and 6.84, and 10.005 lies above both. The step message
    // therefore shows that zero ratios switch the limits off; with the ratios kept the price would
    // break a limit as well. 10.005 / 0.01 is 1000.5 steps, hence the refusal.
    open.UpLimitRatio = open.DownLimitRatio = 0;
    QString message;
    EXPECT_FALSE(ma::CheckEntrustPrice(open, 10.005, QStringLiteral("1"), {}, message));
    EXPECT_EQ(message, QStringLiteral("委托价格必须是最小价差[0.010]的整数倍"));
    // Shenzhen bonds and class 6 pass the limits.
    ma::TMultiEntrustInfo bond = Limited();
    // Market 2 and class 3 together lift the limits. 9.0 is over the up limit of 8.36 and a whole
    // number of steps, so it can pass only because the limits are not applied.
    bond.MarketNo = QStringLiteral("2");
    bond.AssetClass = QStringLiteral("3");
    EXPECT_TRUE(ma::CheckEntrustPrice(bond, 9.0, QStringLiteral("2"), {}, message)) << message.toStdString();

    // The keys stay within the limits.
    EXPECT_DOUBLE_EQ(ma::StepPrice(Limited(), 6.84, false), 6.84) << "PageDown at the down limit";
    EXPECT_DOUBLE_EQ(ma::StepPrice(Limited(), 8.36, true), 8.36);
    // Compared with a tolerance, since 7.6 + 0.01 need not be the same double as 7.61. The two
    // calls at the limits return the limit itself and can be compared directly.
    EXPECT_NEAR(ma::StepPrice(Limited(), 7.6, true), 7.61, 1e-9);
    // Built from the copy whose ratios are already 0, and with its lower limit price removed too,
    // so that nothing but the floor at 0 can stop the step: 0.005 - 0.01 would be -0.005.
    ma::TMultiEntrustInfo floorless = open;
    floorless.DownLimitPrice = 0;
    EXPECT_NEAR(ma::StepPrice(floorless, 0.005, false), 0, 1e-12) << "never below 0";
}

// ---- the form over the demo desk ------------------------------------------------------------

class MultiEntry : public ViewDesk {
protected:
    void SetUp() override
    {
        // The desk comes first, then the named tables are refreshed, and the window is opened
        // last, so that its forms are built over the refreshed data. A test that changes a table
        // later has to refresh it again itself, as those with their own update or insert do.
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("topmenurights,tcombi,tasset,tfundinfo,tsysparameter,toperconfigure,tassetday"));
        Open();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of the set-up: the window with its forms goes first, so
        // no form outlives the stores and the desk it was built on. The base class comes last for
        // the same reason.
        window_.reset();
        orders::FreeRealDealStoreInstance();
        orders::FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
    void Open()
    {
        // The old window is destroyed before the next one is built. Assigning the new one straight
        // away would construct it while the old one still lives, and then a test of the stored
        // locks would not show that they come from the file. Pointers to the former form, its grid
        // or its rows are dangling after this call.
        window_.reset();
        window_ = std::make_unique<orders::TfrmMultiEntrustMain>();
        window_->BuildPanes();
        window_->show();
        entry_ = window_->EntryForm;
        ASSERT_TRUE(entry_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Every box of the step: its text (or the list's name) kept, closed with its first answer.
    void CloseBoxes()
    {
        // Has to be called before the step that opens the box: a modal box holds its caller until
        // it is closed, so a hook set afterwards would come too late. The kept names are emptied
        // as well, so boxes_ speaks of the latest step alone.
        boxes_.clear();
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [this](QWidget* d) {
            boxes_ << d->objectName();
            d->close();
        });
    }
    bool EnterSecurity(const char* inter)
    {
        // The picker's check is called by hand after the value is set, and its result is handed
        // back, so callers can assert an acceptance or, as in the list of refused bonds, a
        // refusal. A refusal shows a box, so the caller needs a hook in place first.
        entry_->bcStockCode->SetInterCode(QString::fromLatin1(inter));
        return entry_->bcStockCodeValidate();
    }
    bool EnterDirection(const char* dir)
    {
        entry_->bcEntrustDirection->SetValue(QString::fromLatin1(dir));
        return entry_->bcEntrustDirectionValidate();
    }
    std::map<QString, TTreeRowData*> RowsByKey()
    {
        // The keys read as fund and asset, for instance "7|71". The row pointers still belong to
        // the grid, so the map must be taken again after a division or a preview has rebuilt rows.
        // Looking up a missing key with [] yields a null pointer and adds it to the map.
        std::map<QString, TTreeRowData*> rows;
        for (TTreeRowData* r : entry_->DetailGrid->Rows())
            rows[entry_->DetailGrid->Key(r)] = r;
        return rows;
    }
    QString StoredLock(const char* key)
    {
        return IniFile(skin_->dir().file(QStringLiteral("UserData/2/layout/LockConfig.ini")))
            .readString(QStringLiteral("TfrmMultiEntrust"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    std::unique_ptr<orders::TfrmMultiEntrustMain> window_;
    // Borrowed from window_, which owns the form. Open sets it again for each new window.
    ma::TfrmMultiEntrust* entry_ = nullptr;
    QStringList boxes_;
};

TEST_F(MultiEntry, ZhangweisBuyListsHisAccountsWithTheirCashAndHisStrategies)
{
    ASSERT_TRUE(EnterSecurity("600000SS"));
    EXPECT_EQ(entry_->EntrustInfo.MarketNo, QStringLiteral("1"));
    EXPECT_EQ(entry_->QuoteRow(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("涨停"));
    // The direction's check lists the accounts it cannot trade in a modal box, inside the call
    // below, so the hook must already be waiting.
    CloseBoxes();
    ASSERT_TRUE(EnterDirection("1"));
    EXPECT_TRUE(boxes_.contains(QStringLiteral("frmErrorDlg"))) << "the account without channel is listed";
    ma::TfrmMultiEntGrid* grid = entry_->DetailGrid;
    EXPECT_EQ(grid->LastSettingList, QStringList{QStringLiteral("恒远创新驱动混合|交易通道未设置|20")});
    auto rows = RowsByKey();
    // The keys are asserted before the loop below indexes the map, because [] on a missing one
    // would pass a null row to the grid.
    for (const char* key : {"7|71", "7|72", "8|81", "8|82", "20|91"})
        ASSERT_TRUE(rows.count(QString::fromLatin1(key))) << key;
    for (const char* key : {"7|71", "7|72", "8|81", "8|82"}) {
        TTreeRowData* r = rows[QString::fromLatin1(key)];
        EXPECT_GT(grid->Value(r, "EN_ENABLE_BALANCE"), 0) << key;
        EXPECT_FALSE(grid->Text(r, "vc_broker_channel").isEmpty()) << key;
    }
    // The account without a channel stays in the grid as a row but is not ticked, which is why it
    // was among the expected keys above and is missing from the loop over cash and channel.
    EXPECT_FALSE(grid->IsChecked(rows[QStringLiteral("20|91")])) << "no channel: left out";
    EXPECT_TRUE(grid->NotifyAccountChanges);

    // The first account strategy ticks and weights his four units.
    ASSERT_FALSE(entry_->bcfundstr->Items().isEmpty());
    EXPECT_EQ(entry_->bcfundstr->Items().first(), QStringLiteral("1|成长蓝筹四单元"));
    // Read before the strategy's own check is called further down: the direction's check has
    // already filled the strategies and applied the first one. A weight of 0 stands for a row that
    // is not ticked, so one table gives both expectations: 2 for "8|82"'s neighbour "8|81" means
    // ticked with ratio 2, 0 for "20|91" means unticked with ratio 0.
    const std::map<QString, double> weights{{QStringLiteral("7|71"), 1},
                                            {QStringLiteral("7|72"), 1},
                                            {QStringLiteral("8|81"), 2},
                                            {QStringLiteral("8|82"), 1},
                                            {QStringLiteral("20|91"), 0}};
    for (const auto& [key, w] : weights) {
        EXPECT_EQ(grid->IsChecked(rows[key]), w > 0) << key.toStdString();
        EXPECT_EQ(grid->Value(rows[key], "en_self_ratio"), w) << key.toStdString();
    }

    // His trade strategies and the company's, index for index with their ids.
    bool accepted = false;
    // RefuseBoxesDuring returns the texts of the boxes that came up, so comparing with an empty
    // list asserts that the check was silent. The check's own result has to leave the lambda
    // through the captured variable.
    EXPECT_EQ(testing_support::RefuseBoxesDuring([&] { accepted = entry_->bcfundstrValidate(); }), QStringList());
    ASSERT_TRUE(accepted);
    QStringList ids;
    for (const QString& item : entry_->bctradestr->Items())
        ids << item.section(QLatin1Char('|'), 0, 0);
    // The ids are kept in a list beside the picker's items and must match them position by
    // position; an order that differs in one of the two would pair a caption with another
    // strategy's id.
    EXPECT_EQ(ids, entry_->TradeStrategyIds);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // Setting the value is followed by the change handler by hand, which redraws the head for the
    // strategy: caption of the amount box, limit price shown or hidden, and the height of the top
    // panel, 137 with the price and 120 without it. Both directions are covered by going from
    // strategy 2 to 3.
    entry_->bctradestr->SetValue(QStringLiteral("2"));
    entry_->bctradestrChange();
    EXPECT_EQ(entry_->bcTradeInput->Caption(), QStringLiteral("委托总量"));
    EXPECT_TRUE(entry_->bcInputPrice->isVisible()) << "limit price of price mode 1";
    EXPECT_EQ(entry_->pnlTop->height(), 137);
    ASSERT_TRUE(entry_->bctradestrValidate());
    EXPECT_TRUE(entry_->EntrustInfo.SplitStrategy.HasSplit);
    EXPECT_EQ(entry_->EntrustInfo.SplitStrategy.en_gpsplit, 1000);
    entry_->bctradestr->SetValue(QStringLiteral("3"));
    entry_->bctradestrChange();
    EXPECT_EQ(entry_->bcTradeInput->Caption(), QStringLiteral("持仓比例"));
    EXPECT_FALSE(entry_->bcInputPrice->isVisible());
    EXPECT_EQ(entry_->pnlTop->height(), 120);

    // The typed price gives the buyable amounts in lots.
    entry_->bctradestr->SetValue(QStringLiteral("2"));
    entry_->bctradestrChange();
    entry_->bcInputPrice->SetValue(QStringLiteral("7.60"));
    ASSERT_TRUE(entry_->bcInputPriceValidate());
    TTreeRowData* first = rows[QStringLiteral("7|71")];
    const double buyable = grid->Value(first, "EN_ENABLE_BUY");
    EXPECT_GT(buyable, 0);
    EXPECT_EQ(std::fmod(buyable, 100), 0);
    // Cash over price, cut down to whole lots of 100. With 10,000 in cash at 7.60 that is 1315.8
    // shares, 13.16 lots, so 1300. The two expectations above guard against a result of 0, which
    // would also be a multiple of 100.
    EXPECT_EQ(buyable, std::floor(grid->Value(first, "EN_ENABLE_BALANCE") / 7.6 / 100) * 100);
    entry_->bcTradeInput->SetValue(QStringLiteral("1050"));
    bool amount = false;
    const QStringList said = testing_support::RefuseBoxesDuring([&] { amount = entry_->bcTradeInputValidate(); });
    // Both settings of the stored parameter are valid, so the expectation follows it: with
    // automatic units 1050 is accepted and cut to 1000, without them it is refused because it is
    // not a multiple of 100. The first line of the box is compared, as more text may follow it.
    if (entry_->EntrustParam.AutoUnitAmount) {
        EXPECT_TRUE(amount);
        EXPECT_EQ(entry_->EntrustInfo.InputAmount, 1000);
    } else {
        EXPECT_FALSE(amount);
        EXPECT_EQ(said.value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("委托数量必须为100的整数倍"));
    }
}

TEST_F(MultiEntry, ANetPriceBondShowsItsInterestAndAddsItToTheEntrustPrice)
{
    ASSERT_TRUE(EnterSecurity("019703SS"));
    // The interest takes two rows of the quote panel: its caption fills the left half of row 3 and
    // its value the right half of row 4, with the bar between the halves.
    EXPECT_EQ(entry_->QuoteRow(3), QStringLiteral("百元债券利息|"));
    EXPECT_EQ(entry_->QuoteRow(4), QStringLiteral("|1.2345"));
    entry_->bcInputPrice->SetValue(QStringLiteral("99.5"));
    ASSERT_TRUE(entry_->bcInputPriceValidate());
    // Two prices come out of one typed 99.5: the entrust price adds the interest, 99.5 + 1.2345 =
    // 100.7345, while the calculation price stays net at 99.5. Code that needs the cash of an
    // order has to know which of the two it holds.
    EXPECT_NEAR(entry_->EntrustInfo.EntrustPrice, 100.7345, 1e-9);
    EXPECT_NEAR(entry_->EntrustInfo.CalcPrice, 99.5, 1e-9);

    // A bond without property, a repo and Hong Kong are refused by the form as well.
    const struct {
        const char* inter;
        const char* message;
    } refused[] = {{"191050SS", "债券属性未维护!"},
                   {"204007SS", "仅支持股票、债券、基金及权证业务"},
                   {"HK00700", "仅支持沪、深交易所业务"}};
    for (const auto& r : refused) {
        // Empty for each code, so a refusal that shows no box fails on the missing text instead of
        // passing with the text of the code before it.
        QString shown;
        testing_support::WhenModal([&](QWidget* box) {
            shown = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        EXPECT_FALSE(EnterSecurity(r.inter)) << r.inter;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(r.message))) << r.inter << ": " << shown.toStdString();
    }
}

TEST_F(MultiEntry, LocksComeBackInTheNextWindowAndALockedDirectionTheSecurityLacksIsReleasedOnce)
{
    // Another form's locks in the file: nothing of this form is locked, nothing asked.
    {
        // Written before the window is opened again, since the locks are taken up when the window
        // is built. The lock of the other form says "0", locked, under its own section; only the
        // section name keeps it away from this form, as both use the same file.
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2/layout")));
        IniFile other(skin_->dir().file(QStringLiteral("UserData/2/layout/LockConfig.ini")));
        other.writeString(QStringLiteral("TfrmMultiSingleEntrust"), QStringLiteral("btnLockPriceType"), QStringLiteral("0"));
        ASSERT_TRUE(other.save());
    }
    EXPECT_EQ(testing_support::RefuseBoxesDuring([&] { Open(); }), QStringList());
    for (QWidget* picker : {static_cast<QWidget*>(entry_->bcStockCode), static_cast<QWidget*>(entry_->bcEntrustDirection),
                            static_cast<QWidget*>(entry_->bcfundstr), static_cast<QWidget*>(entry_->bctradestr)})
        EXPECT_TRUE(picker->isEnabled()) << picker->objectName().toStdString();

    // Nothing to lock yet.
    QString shown;
    testing_support::WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    // The click does not return until the box is closed, so the text is already there on the next
    // line. No strategy has been chosen at this point, and that makes the lock button answer with
    // a message.
    entry_->btnLockFundstr->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("请选择账户策略后再锁定!"))) << shown.toStdString();

    // A bond's own direction locked with the bond.
    ASSERT_TRUE(EnterSecurity("019703SS"));
    // A lock writes two entries: the state under the button's name and the picker's value under
    // the picker's name. The next window needs both, the first to disable the picker and the
    // second to fill it.
    entry_->btnLockStockCode->click();
    EXPECT_FALSE(entry_->bcStockCode->isEnabled());
    EXPECT_EQ(StoredLock("btnLockStockCode"), QStringLiteral("0")) << "false: locked";
    EXPECT_EQ(StoredLock("bcStockCode"), QStringLiteral("019703SS"));
    CloseBoxes();
    entry_->bcEntrustDirection->SetValue(QStringLiteral("3"));
    // Reading the value back confirms that the bond really offers direction 3 before it is locked.
    // Without that the release later in the test would have nothing to release.
    ASSERT_EQ(entry_->bcEntrustDirection->GetValue(), QStringLiteral("3"));
    entry_->btnLockEntrustDir->click();
    ASSERT_FALSE(entry_->bcEntrustDirection->isEnabled());
    EXPECT_EQ(StoredLock("bcEntrustDirection"), QStringLiteral("3"));
#ifndef Q_OS_WIN
    // The bits for group and others are tested together: one of them set makes the masked value
    // non-zero and fails the check. By default Qt does not look up NTFS permissions on Windows, so
    // the bits would tell little there.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(skin_->dir().file(QStringLiteral("UserData/2/layout/LockConfig.ini"))) & others)
        << "the operator's own file";
#endif

    // The next window takes both locks from the file (the direction's check lists the account
    // without channel again).
    CloseBoxes();
    // The window that set the locks is gone after this, so the code and the direction checked
    // below can have come from nowhere but the file.
    Open();
    EXPECT_FALSE(entry_->bcStockCode->isEnabled());
    EXPECT_EQ(entry_->bcStockCode->GetInterCode(), QStringLiteral("019703SS"));
    EXPECT_FALSE(entry_->bcEntrustDirection->isEnabled());
    EXPECT_EQ(entry_->bcEntrustDirection->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(entry_->btnLockEntrustDir->text(), QStringLiteral("解锁"));

    // A stock has no direction 3: its first direction, unlocked, and the next check ends once.
    entry_->btnLockStockCode->click();
    // The stock picker was just unlocked, the direction is still locked on 3. The new security has
    // no such direction, so the form changes the picker to "1", enables it and writes the released
    // state to the file, all within the check of the code.
    ASSERT_TRUE(EnterSecurity("600000SS"));
    EXPECT_TRUE(entry_->bcEntrustDirection->isEnabled());
    EXPECT_EQ(entry_->bcEntrustDirection->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(StoredLock("btnLockEntrustDir"), QStringLiteral("1"));
    // The release leaves a mark that makes the next check of the direction fail one time, and that
    // check uses the mark up. The second call runs the normal check, which lists the account
    // without channel, so the hook is set between the two.
    EXPECT_FALSE(entry_->bcEntrustDirectionValidate()) << "released once";
    CloseBoxes();
    EXPECT_TRUE(entry_->bcEntrustDirectionValidate()) << "then checked again";

    // Unlocking all opens every picker.
    entry_->bcStockCode->SetInterCode(QStringLiteral("600000SS"));
    // Something has to be locked again, or the call to open all pickers would pass without doing
    // anything. It must also store the released state, otherwise the lock would return with the
    // next window.
    entry_->btnLockStockCode->click();
    ASSERT_FALSE(entry_->bcStockCode->isEnabled());
    entry_->UnlockAllPickers();
    EXPECT_TRUE(entry_->bcStockCode->isEnabled());
    EXPECT_EQ(StoredLock("btnLockStockCode"), QStringLiteral("1"));
}

TEST_F(MultiEntry, ParametersAreReadAfterTheDialogWhateverItsResult)
{
    // Replaces rows that the operator may already have. The fee is deliberately no number, to see
    // it read as 0, and the switch beside it is on, so that a value changed in the dialog and a
    // value read from the store can be told apart.
    Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                        "(2, 'MultiSingleEntr_Entr', 'chkisbuy', '1'), (2, 'MultiSingleEntr_Entr', 'edtbuyfee', 'x'), "
                        "(2, 'MultiSingleEntr_Entr', 'rgEntInputSequ', '1')"),
         QStringLiteral("toperconfigure"));
    bool readOnly = false, buyChecked = false;
    QString caption;
    testing_support::WhenModalNamed(QStringLiteral("frmParSetMultiEntrust"), [&](QWidget* w) {
        auto* d = static_cast<ma::TfrmParSetMultiEntrust*>(w);
        caption = d->windowTitle();
        // Taken before the click below, which turns the box off. That click lands four pixels from
        // the left edge at half height, on the box itself, since the middle of a wide check box
        // may lie beyond its text and do nothing.
        buyChecked = d->chkisbuy->isChecked();
        // Off: the fee cannot be typed.
        QTest::mouseClick(d->chkisbuy, Qt::LeftButton, {}, QPoint(4, d->chkisbuy->height() / 2));
        readOnly = d->edtbuyfee->isReadOnly();
        d->reject();
    });
    entry_->sbSetParam->click();
    EXPECT_EQ(caption, QStringLiteral("多账户委托参数设置"));
    EXPECT_TRUE(buyChecked);
    EXPECT_TRUE(readOnly);
    // The dialog was left with the box off and then rejected, and the stored "1" is still what the
    // entry holds. So the parameters are read from the store after the dialog closes and not taken
    // from its controls.
    EXPECT_TRUE(entry_->EntrustParam.BuyFeeOn) << "cancelled: the stored value";
    EXPECT_EQ(entry_->EntrustParam.BuyFee, 0) << "a fee that is no number";
    EXPECT_EQ(entry_->EntrustParam.InputSequence, 1);
    EXPECT_EQ(entry_->InputOrder, 0) << "the order is taken at the first show only";
    // The switch is held in two places, the parameters and the order head, and the head has to be
    // brought up to date when the dialog closes, because the division and the send work from a
    // head.
    EXPECT_TRUE(entry_->EntrustInfo.BuyFeeOn);
}

}  // namespace

// ---- dividing, editing and sending over his four units ----------------------------------------

namespace {

// zhangwei's buy of 600000 over his account strategy, ready for "计算".
class MultiDivide : public MultiEntry {
protected:
    void SetUp() override
    {
        MultiEntry::SetUp();
        ASSERT_TRUE(EnterSecurity("600000SS"));
        CloseBoxes();
        ASSERT_TRUE(EnterDirection("1"));
        ASSERT_TRUE(testing_support::RefuseBoxesDuring([&] { entry_->bcfundstrValidate(); }).isEmpty());
        grid_ = entry_->DetailGrid;
        // A copy: what the tests change in head_ does not reach the entry form. Tests that call
        // the grid directly pass head_, those that go through a button of the form have to set the
        // form's own EntrustInfo as well.
        head_ = entry_->EntrustInfo;
        head_.TradeStrategy.vc_amount_mode = QStringLiteral("1");
        head_.TradeStrategy.vc_amount_distru = QStringLiteral("1");
        head_.TradeStrategy.vc_price_mode = QStringLiteral("1");
        // The figures the division tests count on: 3000 shares at 7.60, an order of 22,800, with
        // both the cash and the share check switched on.
        head_.InputAmount = 3000;
        head_.InputPrice = head_.CalcPrice = 7.6;
        head_.LimitPriceShown = true;
        head_.CheckEnableBalance = QStringLiteral("1");
        head_.CheckEnableAmount = QStringLiteral("1");
        // Comes last because the buyable amounts depend on the price just put into the head.
        grid_->UpdateEnableBuy(head_);
    }
    // A fixed book: bid 1 at 7.58 below the last 7.60.
    void WithBook()
    {
        // The book is put into the head by hand, so the prices found from it do not depend on a
        // running quote. Entries 0 to 4 are the bids from 7.58 down to 7.54, entries 5 to 9 the
        // asks from 7.61 up to 7.65, with volumes of 1000 to 5000 on both sides.
        head_.QuoteReceived = true;
        head_.QuotePrice = head_.LastPrice = 7.6;
        for (int i = 0; i < 5; ++i) {
            head_.BookLevels[size_t(i)] = {7.58 - 0.01 * i, 1000.0 * (i + 1)};
            head_.BookLevels[size_t(5 + i)] = {7.61 + 0.01 * i, 1000.0 * (i + 1)};
        }
    }
    void Calc()
    {
        QString error;
        ASSERT_TRUE(grid_->CalcEntrustAmounts(head_, error));
    }
    std::vector<QString> Captions(TTreeRowData* Account)
    {
        // Keeps the order in which the grid gives the price rows, so a comparison with a list
        // checks their sequence too.
        std::vector<QString> c;
        for (TTreeRowData* p : grid_->PriceRows(Account))
            c.push_back(grid_->Caption(p));
        return c;
    }
    ma::TfrmMultiEntGrid* grid_ = nullptr;
    ma::TMultiEntrustInfo head_;
};

TEST_F(MultiDivide, WeightedPricesMakePriceRowsWhoseEditsKeepToTheirAccountsRoom)
{
    WithBook();
    head_.TradeStrategy.vc_price_mode = QStringLiteral("2");
    // Pairs of a price source and its weight, each closed by a comma. Two pairs make two price
    // rows under each ticked account, here at 7.58 and 7.60, and their weights share out the
    // account's amount.
    head_.TradeStrategy.vc_price_hangqin = QStringLiteral("13|60,1|40,");
    Calc();
    auto rows = RowsByKey();
    double total = 0;
    for (const char* key : {"7|71", "7|72", "8|81", "8|82"}) {
        TTreeRowData* a = rows[QString::fromLatin1(key)];
        const std::vector<TTreeRowData*> prices = grid_->PriceRows(a);
        ASSERT_EQ(prices.size(), 2u) << key;
        EXPECT_EQ(Captions(a), (std::vector<QString>{QStringLiteral("价格1"), QStringLiteral("价格2")})) << key;
        // The buy takes the lower price first.
        EXPECT_DOUBLE_EQ(grid_->Value(prices[0], "en_entrust_price"), 7.58) << key;
        EXPECT_DOUBLE_EQ(grid_->Value(prices[1], "en_entrust_price"), 7.6) << key;
        EXPECT_EQ(grid_->Text(prices[0], "C_PRICE_TYPE_KEY"), QStringLiteral("0|限价"));
        const double sum = grid_->Value(prices[0], "EN_AMOUNT") + grid_->Value(prices[1], "EN_AMOUNT");
        EXPECT_DOUBLE_EQ(grid_->Value(a, "EN_AMOUNT"), sum) << key << ": the account shows its rows' sum";
        EXPECT_NEAR(grid_->Value(prices[1], "EN_BALANCE"), 7.6 * grid_->Value(prices[1], "EN_AMOUNT"), 1e-6);
        total += sum;
    }
    // The four units together must give exactly the amount entered: rounding the shares to lots,
    // first over the accounts and then over the two prices, may not lose or add any.
    EXPECT_EQ(total, 3000);
    EXPECT_FALSE(grid_->IsChecked(rows[QStringLiteral("20|91")]));
    EXPECT_TRUE(grid_->PriceRows(rows[QStringLiteral("20|91")]).empty());

    // A price row takes no more cash than its account has beside its other row.
    TTreeRowData* a = rows[QStringLiteral("7|71")];
    TTreeRowData* p = grid_->PriceRows(a)[1];
    // The room of a price row is the account's cash less the balance of its other row; what the
    // row itself holds now is not deducted. With 100,000 in the account and 30,000 in the other
    // row it is 70,000.
    const double room = grid_->Value(a, "EN_ENABLE_BALANCE") - grid_->Value(grid_->PriceRows(a)[0], "EN_BALANCE");
    EXPECT_NEAR(grid_->CashRoom(p), room, 1e-6);
    // A whole number of lots that is certainly too dear, so the refusal is about cash and not
    // about the unit. With room of 10,000 it is ceil(13.16) * 100 + 100 = 1500 shares, 11,400 at
    // 7.60.
    const double over = std::ceil(room / 7.6 / 100) * 100 + 100;
    QStringList said = testing_support::RefuseBoxesDuring(
        [&] { EXPECT_FALSE(grid_->EditAmount(p, QString::number(over))); });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("委托金额超过可用金额[") + QString::number(room, 'g', 15) + u']'))
        << said[0].toStdString();
    said = testing_support::RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditAmount(p, QStringLiteral("250"))); });
    EXPECT_TRUE(said.isEmpty());
    // 250 is cut to 200 and not refused, the balance follows as 200 * 7.60 = 1520, and the account
    // row is summed again from its price rows. All three must change in one edit, or the send
    // would see figures that do not fit together.
    EXPECT_EQ(grid_->Value(p, "EN_AMOUNT"), 200) << "cut to the unit";
    EXPECT_DOUBLE_EQ(grid_->Value(p, "EN_BALANCE"), 1520);
    EXPECT_DOUBLE_EQ(grid_->Value(a, "EN_AMOUNT"), grid_->Value(grid_->PriceRows(a)[0], "EN_AMOUNT") + 200);
    // Cutting comes before the test for zero: 50 at a unit of 100 becomes 0 and is refused with
    // the message for an empty amount, where 250 above was accepted.
    said = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(grid_->EditAmount(p, QStringLiteral("50"))); });
    EXPECT_EQ(said.value(0).section(u'\n', 0, 0), QStringLiteral("委托数量必须大于0"));
    said = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(grid_->EditPrice(p, QStringLiteral("7.605"))); });
    EXPECT_EQ(said.value(0).section(u'\n', 0, 0), QStringLiteral("委托价格必须为最小价差的整数倍！"));
    said = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(grid_->EditPriceType(p, QStringLiteral("随便"))); });
    EXPECT_EQ(said.value(0).section(u'\n', 0, 0), QStringLiteral("请输入合法的价格类型"));

    // One price in mode 1 again: the old price rows go, every account row takes its share.
    head_.TradeStrategy.vc_price_mode = QStringLiteral("1");
    Calc();
    // The rows are looked up again after the new division. The pointers a and p above belong to
    // the former one, and p was a price row, which no longer exists.
    rows = RowsByKey();
    for (const char* key : {"7|71", "7|72", "8|81", "8|82"}) {
        EXPECT_TRUE(grid_->PriceRows(rows[QString::fromLatin1(key)]).empty()) << key;
        EXPECT_DOUBLE_EQ(grid_->Value(rows[QString::fromLatin1(key)], "en_entrust_price"), 7.6) << key;
    }
    EXPECT_EQ(grid_->EntrustRows().size(), grid_->Rows().size()) << "no price row left";
    EXPECT_EQ(grid_->GetTotalAmount(), 3000);
}

// What the grid's busy cover did: shown (and whether over the whole grid, its picture on it), hidden.
class CoverWatch : public QObject {
public:
    // Watches the cover as an event filter from construction on; Qt drops the filter when the
    // watcher is destroyed. The grid and the list are borrowed, so the list must be declared
    // before the watcher and live longer.
    CoverWatch(orders::multiaccount::TfrmMultiEntGrid* Grid, QStringList* Seen) : grid_(Grid), seen_(Seen)
    {
        Grid->KwTranWinControl1->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Show) {
            // Both geometries are relative to the parent widget, so the comparison holds as long
            // as the cover and the grid view share one. The picture is asked with isHidden, which
            // tells of an explicit hide and does not depend on the widgets above it being visible.
            const bool over = grid_->KwTranWinControl1->geometry().contains(grid_->dbgEntrust->geometry()) &&
                              !grid_->Image1->isHidden();
            seen_->append(over ? QStringLiteral("shown over the grid") : QStringLiteral("shown elsewhere"));
        } else if (E->type() == QEvent::Hide) {
            seen_->append(QStringLiteral("hidden"));
        }
        // False lets the event go on to the cover; true would swallow it and change what is being
        // watched.
        return false;
    }

private:
    orders::multiaccount::TfrmMultiEntGrid* grid_;
    QStringList* seen_;
};

TEST_F(MultiDivide, ASendGoesInOneCallAndClearsTheAcceptedRows)
{
    // Nothing divided yet: nothing to send.
    QStringList said = testing_support::RefuseBoxesDuring(
        [&] { EXPECT_EQ(grid_->SendGridEntrusts(head_, entry_->EntrustParam, false, false), -1); });
    EXPECT_EQ(said.value(0).section(u'\n', 0, 0), QStringLiteral("委托总量为0，无法下达委托！"));

    Calc();
    EXPECT_EQ(grid_->CheckEntrusts(head_), 0) << "every row within its cash";

    // The send: one call, every row accepted, the rows cleared and the entrusts kept for the view.
    // The busy cover stands over the whole grid while it runs and is gone before the outcome.
    int done = 99;
    QStringList cover;
    bool coverAtDone = true;
    grid_->OnSendDone = [&](int Code) {
        done = Code;
        coverAtDone = grid_->KwTranWinControl1->isVisible();
    };
    // Installed after the division and just before the send, so the list holds the events of this
    // one send: a single show followed by a single hide.
    CoverWatch watch(grid_, &cover);
    said = testing_support::RefuseBoxesDuring(
        [&] { EXPECT_EQ(grid_->SendGridEntrusts(head_, entry_->EntrustParam, false, false), 0); });
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    EXPECT_EQ(cover, (QStringList{QStringLiteral("shown over the grid"), QStringLiteral("hidden")}));
    EXPECT_FALSE(coverAtDone);
    EXPECT_EQ(done, 0) << grid_->LastErrorText.toStdString() << grid_->FailureLines.join(u'\n').toStdString();
    // One record for each of the four ticked units and none for the account without channel. The
    // positive serial number of each shows that it was accepted and not merely passed on.
    EXPECT_EQ(grid_->dssubscribedata.size(), 4u);
    for (const auto& s : grid_->dssubscribedata)
        EXPECT_GT(s.l_entrust_serial_no, 0);
    for (const auto& e : grid_->SentEntrusts) {
        EXPECT_EQ(e->c_launch_flag, QStringLiteral("3"));
        EXPECT_EQ(e->c_fair_flag, QStringLiteral("1"));
        EXPECT_EQ(e->c_dma, QStringLiteral("1"));
        EXPECT_TRUE(e->vc_remark.isEmpty());
        EXPECT_NEAR(e->en_balance, e->l_entrust_amount * 7.6, 1e-6);
    }
    // Accepted rows are set back to 0, and this is what stops the same order going out twice: the
    // send below finds a total of 0 and ends with -1 before any call.
    for (TTreeRowData* r : grid_->Rows())
        EXPECT_EQ(grid_->Value(r, "EN_AMOUNT"), 0);
    // The second "确定" has nothing left to send again.
    said = testing_support::RefuseBoxesDuring(
        [&] { EXPECT_EQ(grid_->SendGridEntrusts(head_, entry_->EntrustParam, false, false), -1); });
    EXPECT_EQ(said.value(0).section(u'\n', 0, 0), QStringLiteral("委托总量为0，无法下达委托！"));
}

TEST_F(MultiDivide, AnAccountBeyondItsCashAsksWithItsPrefixAndTheShownCash)
{
    Calc();
    auto rows = RowsByKey();
    TTreeRowData* a = rows[QStringLiteral("8|82")];
    const double cash = grid_->Value(a, "EN_ENABLE_BALANCE");
    // In whole lots and at least one lot over the cash. For an account row the edit's message
    // names the buyable cash, while a price row in the test above speaks of the available cash;
    // the two wordings come from different checks.
    const double amount = std::ceil(cash / 7.6 / 100) * 100 + 100;
    QStringList said = testing_support::RefuseBoxesDuring(
        [&] { EXPECT_FALSE(grid_->EditAmount(a, QString::number(amount))); });
    EXPECT_TRUE(said.value(0).startsWith(QStringLiteral("委托金额超过可买金额["))) << said.join(u'\n').toStdString();
    // Without the cash check on edits the amount is kept; the send's check asks.
    grid_->ContextInfo.CheckEnableBalance = QStringLiteral("0");
    ASSERT_TRUE(grid_->EditAmount(a, QString::number(amount)));
    ASSERT_GT(grid_->Value(a, "EN_BALANCE"), cash);
    QStringList seen;
    testing_support::WhenModal([&](QWidget* box) {
        seen << testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    grid_->CheckEntrusts(head_);
    // Exactly one question, for the one account that is over. Its cash is shown with grouping and
    // two decimals, so the expected text is made with the same mask and not with QString::number
    // as in the edit's message.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("账户[恒远蓝筹优势股票]委托金额超过可用金额[") +
                                 FormatFloatMask(cash, u"#,##0.00") + u']'))
        << seen[0].toStdString();
}

// The grid draws through its tree delegate: the selected row's editable cells take the form's
// own colour (they kept the plain selection colour while the tree's drawing was switched off).
TEST_F(MultiDivide, TheSelectedRowsEditableCellsShowTheirColour)
{
    Calc();
    QTreeView* view = grid_->dbgEntrust;
    const int amount = grid_->ColumnOf("EN_AMOUNT"), fund = grid_->ColumnOf("L_FUND_ID");
    ASSERT_GE(amount, 0);
    // The cell is made current and its whole row selected, since the colour under test belongs to
    // an editable cell in a selected row. It is scrolled into view before the picture is taken
    // because grab shows only what the viewport shows.
    const QModelIndex cell = view->model()->index(1, amount);
    view->setCurrentIndex(cell);
    view->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(cell);
    const QImage shot = view->viewport()->grab().toImage();
    const QRect r = view->visualRect(cell);
    ASSERT_TRUE(r.isValid());
    // Sampled three pixels inside the left edge at half height. Picture and widget coordinates
    // agree only at a device pixel ratio of 1; on a scaled screen the point would have to be
    // multiplied by the ratio.
    EXPECT_EQ(QColor(shot.pixel(r.left() + 3, r.center().y())), QColor(247, 99, 49)) << "an editable cell";
    // The account's column, shown beside the units, is scrolled into view and read off its text.
    ASSERT_FALSE(view->isColumnHidden(fund));
    view->scrollTo(view->model()->index(1, fund));
    // A second picture is needed because scrolling moved the contents; the rectangle is taken
    // after the scroll for the same reason. The check that it lies within the picture comes before
    // a pixel is read.
    const QImage second = view->viewport()->grab().toImage();
    const QRect other = view->visualRect(view->model()->index(1, fund));
    ASSERT_TRUE(second.rect().contains(other)) << "the account's cell in view";
    EXPECT_EQ(QColor(second.pixel(other.left() + 1, other.top() + 1)), QColor(255, 153, 102)) << "a read-only one";
}

// "委托预览" over the weighted price rows: one row per price row in picker mode, two rows of one
// account sharing its cash, an amount cut to the unit, an untick; "确定" hands them back.
TEST_F(MultiDivide, ThePreviewSharesAnAccountsCashOverItsRowsAndHandsTheEditsBack)
{
    WithBook();
    head_.TradeStrategy.vc_price_mode = QStringLiteral("2");
    head_.TradeStrategy.vc_price_hangqin = QStringLiteral("13|60,1|40,");
    Calc();
    // The preview is opened by the form's button and works from the form's own EntrustInfo, so the
    // cash check and the quote price have to be set there and not only in head_.
    entry_->EntrustInfo.CheckEnableBalance = QStringLiteral("1");
    entry_->EntrustInfo.QuotePrice = 7.6;
    // The grid's own pick list of a buy in Shanghai (it came empty from a misnamed cache).
    grid_->RefreshPriceTypeLists();
    EXPECT_EQ(grid_->PriceTypeNames, (QStringList{QStringLiteral("限价"), QStringLiteral("五档即成剩撤")}));
    auto rows = RowsByKey();
    TTreeRowData* a71 = rows[QStringLiteral("7|71")];
    // The account's cash before any edit in the preview, kept as the fixed figure from which the
    // expected amounts and the remaining reserve are worked out.
    const double cash71 = grid_->Value(a71, "EN_ENABLE_BALANCE");
    QStringList said;
    bool opened = false;
    // The body runs inside the click further down, while the preview holds that call. The opened
    // flag is needed because a hook that never fired would leave its expectations unchecked and
    // the test green.
    testing_support::WhenModalNamed(QStringLiteral("frmPreEntrust"), [&](QWidget* w) {
        opened = true;
        auto* p = static_cast<orders::TfrmPreEntrust*>(w);
        EXPECT_EQ(p->RowCount(), 8) << "two price rows for each of the four units";
        EXPECT_TRUE(p->pnlPickers->isVisible());
        EXPECT_TRUE(p->dbgrdhEntrust->isColumnHidden(2)) << "the pickers name the security";
        // Columns are found by their title, so the test does not depend on their position. It
        // stays -1 if the title is missing, which the check below catches.
        int enable = -1;
        for (int c = 0; c < p->dbgrdhEntrust->model()->columnCount(); ++c)
            if (p->dbgrdhEntrust->model()->headerData(c, Qt::Horizontal).toString() == u"可买数量")
                enable = c;
        EXPECT_GE(enable, 0);
        // Row numbers by unit. The last branch also puts the rows of 82 into of71, so with the
        // rows in the order 71, 72, 81, 82 it holds 0, 1, 6 and 7. The size of 4 is checked first,
        // then cutting it to 2 leaves the rows of 71.
        std::vector<int> of71, of72, of81;
        for (int r = 0; r < p->RowCount(); ++r) {
            const int asset = int(p->Num(r, "L_ASSET_ID"));
            (asset == 71 ? of71 : asset == 72 ? of72 : asset == 81 ? of81 : of71).push_back(r);
            EXPECT_EQ(p->Str(r, "IKeyNo").left(2), QStringLiteral("价格")) << r;
        }
        ASSERT_EQ(of71.size(), 4u);  // 71's two and 82's two
        of71.resize(2);
        ASSERT_EQ(of72.size(), 2u);
        // The first row of 71 takes all the cash its other row leaves; then the other row may
        // grow by no lot.
        const double price0 = p->Num(of71[0], "EN_ENTRUST_PRICE");
        const double other = p->Num(of71[1], "EN_BALANCE");
        // The most whole lots that the cash beside the other row can pay. With 50,000 in cash,
        // 10,000 in the other row and a price of 7.58 it is 5277 shares, so 5200. What is left is
        // less than the price of one lot.
        const double most = std::floor((cash71 - other) / price0 / 100) * 100;
        said = testing_support::RefuseBoxesDuring([&] {
            EXPECT_FALSE(p->SetAmountText(of71[0], QString::number(most + 100)));
            EXPECT_TRUE(p->SetAmountText(of71[0], QString::number(most)));
            EXPECT_FALSE(p->SetAmountText(of71[1], QString::number(p->Num(of71[1], "L_ENTRUST_AMOUNT") + 100)));
        });
        ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
        // The preview names the account's whole cash in its message, whereas the grid's message
        // for a price row names the room left for that row.
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("委托金额超过可用金额[") + QString::number(cash71, 'g', 15) + u']'))
            << said[0].toStdString();
        EXPECT_TRUE(said[1].startsWith(QStringLiteral("委托金额超过可用金额["))) << said[1].toStdString();
        // Rows of one account share one reserve, which holds what neither of them uses. Each
        // accepted edit has to move it by the change in balance, otherwise the next row would be
        // checked against cash that is already taken.
        EXPECT_NEAR(p->ReserveOf(of71[0])->enreservebalance, cash71 - most * price0 - other, 0.01);
        // 1,250 at a unit of 100 is 1,200.
        said = testing_support::RefuseBoxesDuring([&] { EXPECT_TRUE(p->SetAmountText(of72[0], QStringLiteral("1250"))); });
        EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
        EXPECT_EQ(p->Num(of72[0], "L_ENTRUST_AMOUNT"), 1200);
        EXPECT_NEAR(p->Num(of72[0], "EN_BALANCE"), 1200 * p->Num(of72[0], "EN_ENTRUST_PRICE"), 0.005);
        // A market price type takes the last price and refuses a typed one; its price cell is grey.
        said = testing_support::RefuseBoxesDuring([&] {
            // Order matters here: the unknown type is refused and leaves the row at a limit price,
            // then the market type is accepted, and only after that is a typed price refused.
            // Three edits, two boxes.
            EXPECT_FALSE(p->SetPriceTypeText(of72[1], QStringLiteral("随便")));
            EXPECT_TRUE(p->SetPriceTypeText(of72[1], QStringLiteral("五档即成剩撤")));
            EXPECT_FALSE(p->SetPriceText(of72[1], QStringLiteral("7.5")));
        });
        ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
        EXPECT_EQ(said[0].section(u'\n', 0, 0), QStringLiteral("请输入合法的价格类型"));
        EXPECT_EQ(said[1].section(u'\n', 0, 0), QStringLiteral("市价委托的委托价格不能修改！"));
        EXPECT_TRUE(p->IsMarketPriceRow(of72[1]));
        EXPECT_EQ(p->Str(of72[1], "C_PRICE_TYPE_KEY"), QStringLiteral("a|五档即成剩撤"));
        EXPECT_DOUBLE_EQ(p->Num(of72[1], "EN_ENTRUST_PRICE"), 7.6);
        int priceColumn = -1;
        for (int c = 0; c < p->dbgrdhEntrust->model()->columnCount(); ++c)
            if (p->dbgrdhEntrust->model()->headerData(c, Qt::Horizontal).toString() == u"委托价格")
                priceColumn = c;
        EXPECT_EQ(p->dbgrdhEntrust->model()->index(of72[1], priceColumn).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(192, 192, 192));
        // One of the two rows of 81 is unticked and the other left alone, to see the tick come
        // back for the single price row.
        p->SetTick(of81[0], false);
        // A title sorts the rows, up then down; the rows go back to the grid by unit and key.
        int amountColumn = -1;
        for (int c = 0; c < p->dbgrdhEntrust->model()->columnCount(); ++c)
            if (p->dbgrdhEntrust->model()->headerData(c, Qt::Horizontal).toString() == u"委托数量")
                amountColumn = c;
        // The signal is emitted directly, so no header position has to be worked out. The first
        // sorts upwards and the second downwards, which the loop checks. From here on the row
        // numbers collected above no longer point at their units and must not be used.
        emit p->dbgrdhEntrust->horizontalHeader()->sectionClicked(amountColumn);
        emit p->dbgrdhEntrust->horizontalHeader()->sectionClicked(amountColumn);
        for (int r = 1; r < p->RowCount(); ++r)
            EXPECT_GE(p->Num(r - 1, "L_ENTRUST_AMOUNT"), p->Num(r, "L_ENTRUST_AMOUNT")) << r;
        QTest::mouseClick(p->kwbtnsave, Qt::LeftButton);
    });
    entry_->btnEntrPreView->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(testing_support::PendingModalHooks(), 0);
    // Taken again, since the edits handed back may have replaced rows. The expected amount of 71
    // is then worked out afresh from the grid's own cash, price and other balance, with the same
    // lot formula as in the preview.
    rows = RowsByKey();
    const auto prices = [&](const char* key) { return grid_->PriceRows(rows[QString::fromLatin1(key)]); };
    EXPECT_EQ(grid_->Value(prices("7|71")[0], "EN_AMOUNT"),
              std::floor((cash71 - grid_->Value(prices("7|71")[1], "EN_BALANCE")) /
                         grid_->Value(prices("7|71")[0], "en_entrust_price") / 100) *
                  100);
    EXPECT_EQ(grid_->Value(prices("7|72")[0], "EN_AMOUNT"), 1200);
    EXPECT_DOUBLE_EQ(grid_->Value(rows[QStringLiteral("7|72")], "EN_AMOUNT"),
                     1200 + grid_->Value(prices("7|72")[1], "EN_AMOUNT"))
        << "the account shows its rows' sum again";
    EXPECT_FALSE(grid_->IsChecked(prices("8|81")[0]));
    EXPECT_EQ(grid_->Text(prices("7|72")[1], "C_PRICE_TYPE_KEY"), QStringLiteral("a|五档即成剩撤"));
}

// "下达委托" from the preview: one "svc_entrustcombi" call, the accepted rows leave, the entry
// resets and the entrusts reach the window's entrust view.
TEST_F(MultiDivide, ThePreviewSendsItsRowsAndTheEntryResets)
{
    // Each entrust goes with its account's entrust way.
    bo_.exec(QStringLiteral("update tfundinfo set vc_dma_mode = '2'"));
    RefreshMemStore(QStringLiteral("tfundinfo"));
    Calc();
    bool opened = false;
    // The -9 cannot be mistaken for a result, so a preview that never opened or never sent is
    // noticed.
    int result = -9, sent = -9;
    size_t records = 0;
    int total = 0;
    std::vector<QString> remarks;
    testing_support::WhenModalNamed(QStringLiteral("frmPreEntrust"), [&](QWidget* w) {
        opened = true;
        auto* p = static_cast<orders::TfrmPreEntrust*>(w);
        EXPECT_EQ(p->RowCount(), 4);
        // The first row's amount typed as the operator does: 650 is cut to the lot.
        QTableView* view = p->dbgrdhEntrust;
        int amount = -1;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == u"委托数量")
                amount = c;
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, amount));
        // F2 opens the cell's editor as it does for an operator, and the text then passes through
        // the editor and the model instead of the setter the test above calls.
        QTest::keyClick(view, Qt::Key_F2);
        auto* line = view->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("650"));
        QTest::keyClick(line, Qt::Key_Return);
        // The view commits a typed cell on its next turn.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->index(0, amount).data().toString() == u"600"; }))
            << view->model()->index(0, amount).data().toString().toStdString();
        // A price is typed as text too (three decimals fit).
        int price = -1;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == u"委托价格")
                price = c;
        view->setCurrentIndex(view->model()->index(1, price));
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* typed = nullptr;
        // The first editor may still be a child of the viewport, because Qt deletes a closed
        // editor later, from the event loop. The visible one is therefore picked, where findChild
        // could return the old one.
        for (QLineEdit* l : view->viewport()->findChildren<QLineEdit*>())
            if (l->isVisible())
                typed = l;
        ASSERT_TRUE(typed);
        EXPECT_EQ(typed->text(), QStringLiteral("7.6"));
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("7.61"));
        QTest::keyClick(typed, Qt::Key_Return);
        // An exact comparison is fine here: the typed text 7.61 and the literal are turned into
        // the same double.
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->Num(1, "EN_ENTRUST_PRICE") == 7.61; })) << p->Num(1, "EN_ENTRUST_PRICE");
        const QStringList said = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(p->btnYes, Qt::LeftButton); });
        EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
        // Results, records and entrusts are copied out while the preview still exists; after the
        // click that opened it has returned, the form must not be touched.
        result = p->ResultCode;
        sent = p->SendResult;
        records = p->SubscribeRecords.size();
        for (const auto& e : p->Entrusts) {
            remarks.push_back(e->vc_remark + u'|' + e->c_launch_flag + u'|' + e->c_dma);
            total += e->l_entrust_amount;
        }
        EXPECT_EQ(p->RowCount(), 0) << p->FailureLines.join(u'\n').toStdString() << p->CallErrorText.toStdString();
    });
    entry_->btnEntrPreView->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(records, 4u);
    EXPECT_EQ(remarks, std::vector<QString>(4, QStringLiteral("多账户交易|3|2")));
    // The division gave 3000 in all. The first row went from 800 to 600 through the typed 650, so
    // 200 fewer are sent. The price typed in the second row does not change its amount.
    EXPECT_EQ(total, 2800);
    EXPECT_TRUE(entry_->bcStockCode->GetInterCode().isEmpty()) << "the entry was reset";
}

// "试算风险" and "策略保存" of the entry: nothing to try on an empty division; the
// divided order goes to the total risk call with one trial number, whose outcome is shown when
// its message comes (the banned 000002 lists its rule); "策略保存" opens the account strategy form
// in its save mode.
TEST_F(MultiDivide, TheRiskTrialAndTheStrategySaveWorkOnTheDividedRows)
{
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    entry_->btnRiskCheck->click();
    // The outcome may come after the click has returned, so the test waits on the event loop for
    // the box instead of reading it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.value(0), QStringLiteral("委托数量为0,无需试算风险"));
    // An empty division ends the trial at step 2, before anything is sent; a trial whose outcome
    // has been shown ends at step 4, with RiskCallResult telling whether it passed.
    EXPECT_EQ(entry_->RiskStep, 2);

    Calc();
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    entry_->btnRiskCheck->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry_->RiskStep == 4 && !seen.isEmpty(); }))
        << entry_->RiskStep << seen.join(u'|').toStdString();
    EXPECT_EQ(entry_->RiskCallResult, 0) << entry_->RiskResults.join(u'|').toStdString();
    EXPECT_EQ(seen.value(0), QStringLiteral("试算风险通过,可以下达委托"));
    // The same rows of the banned 000002: the rules hit are listed.
    entry_->EntrustInfo.InterCode = QStringLiteral("000002SZ");
    // The step is still 4 from the trial before, so the emptied list is what makes the wait below
    // hold out for the new outcome.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2, nullptr, true);
    entry_->btnRiskCheck->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry_->RiskStep == 4 && !seen.isEmpty(); }))
        << entry_->RiskStep << seen.join(u'|').toStdString();
    EXPECT_NE(entry_->RiskCallResult, 0);
    EXPECT_TRUE(entry_->RiskResults.join(u'|').contains(QStringLiteral("000002SZ")))
        << entry_->RiskResults.join(u'|').toStdString();
    EXPECT_TRUE(seen.value(0).startsWith(QStringLiteral("风控触警信息|")) &&
                seen.value(0).contains(QStringLiteral("证券000002SZ在禁止投资范围内")))
        << seen.join(u'#').toStdString();
    // Put back before the strategy form is opened, so that it meets the security the rows were
    // divided for.
    entry_->EntrustInfo.InterCode = QStringLiteral("600000SS");

    QString caption;
    testing_support::WhenModalNamed(QStringLiteral("frmMESFundInfo"), [&](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    entry_->btnsavestrs->click();
    EXPECT_EQ(caption, QStringLiteral("帐户策略保存"));
}

// The preview's rows on their own: a net-price bond's balance takes its interest, two sales of
// one account keep to its shares, and the send's split.
TEST(PreviewRows, NetPriceBondsSalesOfOneAccountAndTheSplit)
{
    orders::TfrmPreEntrust p;
    p.CashCheckFlag = p.StockCheckFlag = QStringLiteral("1");
    orders::REntrustData bond;
    bond.FundId = 7;
    bond.AssetId = 71;
    bond.MarketNo = QStringLiteral("1");
    bond.Direction = QStringLiteral("1");
    bond.ReportCode = QStringLiteral("019547");
    bond.EntrustAmount = 100;
    bond.EntrustPrice = 100;
    bond.AssetClass = QStringLiteral("3");
    bond.NetPriceFlag = QStringLiteral("1");
    bond.Interest = 1.5;
    bond.EnableBalance = 100000;
    bond.BuyUnit = bond.SaleUnit = 10;
    bond.PriceTypeCaption = QStringLiteral("限价");
    bond.PriceTypeKey = QStringLiteral("0|限价");
    p.AddEntrustRow(bond);
    // The balance of a net price bond is taken at the price with interest: 100 * (100 + 1.5) =
    // 10,150. At the net price alone it would be 10,000 and the reserve 150 too high.
    EXPECT_DOUBLE_EQ(p.Num(0, "EN_BALANCE"), 10150);
    EXPECT_DOUBLE_EQ(p.ReserveOf(0)->enreservebalance, 100000 - 10150);
    QStringList said = testing_support::RefuseBoxesDuring([&] { EXPECT_TRUE(p.SetAmountText(0, QStringLiteral("205"))); });
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    // 205 at a unit of 10 is cut to 200, and 200 * 101.5 = 20,300. The reserve goes from 89,850 to
    // 79,700, a further 10,150 for the extra 100.
    EXPECT_DOUBLE_EQ(p.Num(0, "EN_BALANCE"), 20300);
    EXPECT_DOUBLE_EQ(p.ReserveOf(0)->enreservebalance, 100000 - 20300) << "the reserve moved by the full price";

    // A sale of two rows of one account: the second may take what the first leaves.
    orders::TfrmPreEntrust s;
    s.IsBuy = false;
    s.StockCheckFlag = QStringLiteral("1");
    orders::REntrustData sale = bond;
    sale.IsBuy = false;
    sale.Direction = QStringLiteral("2");
    sale.AssetClass = QStringLiteral("1");
    // Both rows carry the account's 1000 shares but share them: 400 and 400 leave 200. The second
    // row may rise to 1000 - 400 = 600, so 700 is refused. Once the first is down to 300 the limit
    // is 700, and the reserve ends at 0.
    sale.EnableAmount = 1000;
    sale.EntrustAmount = 400;
    sale.SaleUnit = 100;
    s.AddEntrustRow(sale);
    s.AddEntrustRow(sale);
    said = testing_support::RefuseBoxesDuring([&] {
        EXPECT_FALSE(s.SetAmountText(1, QStringLiteral("700")));
        EXPECT_TRUE(s.SetAmountText(0, QStringLiteral("300")));
        EXPECT_TRUE(s.SetAmountText(1, QStringLiteral("700")));
    });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("委托数量超过可卖数量[600]"))) << said[0].toStdString();
    EXPECT_DOUBLE_EQ(s.ReserveOf(1)->enreserveamount, 0);
    // A tick set empty removes its row.
    s.SetTick(1, QVariant());
    EXPECT_EQ(s.RowCount(), 1);

    // The split: parts of the strategy's size, at least one unit, none for a unit of 0.
    orders::RSPLITAMTSTRATEGY fixed;
    fixed.HasSplit = true;
    fixed.c_splittype = QStringLiteral("1");
    fixed.c_fairsplit = QStringLiteral("1");
    fixed.en_fairsplit = 3000;
    // Full parts first and the rest last: 10,000 in parts of 3000 gives three full ones and 1000.
    EXPECT_EQ(orders::PreviewParts(fixed, QStringLiteral("2"), 100, 10000), (std::vector<double>{3000, 3000, 3000, 1000}));
    fixed.en_fairsplit = 50;
    // A part of 50 is below the unit and is raised to 100, so 250 becomes 100, 100 and 50. The
    // last part keeps the odd rest and is not rounded, so the parts still add up to the amount.
    EXPECT_EQ(orders::PreviewParts(fixed, QStringLiteral("2"), 100, 250), (std::vector<double>{100, 100, 50}));
    EXPECT_EQ(orders::PreviewParts(fixed, QStringLiteral("2"), 0, 250), (std::vector<double>{250})) << "unit 0: no split";
    // Nothing to divide gives an empty list and not a single part of 0, unlike the unit of 0
    // above, which gives the whole amount in one part.
    EXPECT_TRUE(orders::PreviewParts(fixed, QStringLiteral("2"), 100, 0).empty());
}

}  // namespace
