// The normal futures ticket over lina's demo desk with the quote panel: the chain from the
// investment type to the contract with what each check refuses, the look-ups it fills the
// order with, the locks a reopen restores, and the desk parameters' dialog.

#include "futures/desk/frmfuturesingleentrust.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/inifile.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/holdings/futureholdings.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/frmfutureparammain.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/feed/quotedetailservices.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using futures::TfrmFutureParamMain;
using futures::TfrmFutureSingleEntrust;
using testing_support::RefuseBoxesDuring;

// Tables of the memory store that the ticket works from, reloaded together. The cases whose SQL
// touches several tables hand over this whole list, so a table that a new case changes has to be
// in it, or the ticket goes on with the rows loaded before.
const QString kTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
    "topmenurights");

// Holds one ticket at a time. The pointer form is null until Open is called, so Enter and any look
// at form come after it. Destroying form and calling Open again stands for the operator closing
// the ticket and coming back, with the database and the lock file kept between the two.
class FutureTicket : public FuturePanelDesk {
protected:
    void SetUp() override
    {
        FuturePanelDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3/layout")));
        RefreshMemStore(kTables);
    }
    void TearDown() override
    {
        // The ticket holds a plain pointer to the panel, which belongs to the base, so it has to
        // be destroyed first.
        form.reset();
        FuturePanelDesk::TearDown();
    }
    // Builds and shows the ticket and returns the texts of the boxes that came up meanwhile; a box
    // is refused, so it cannot block the test. Callers assert an empty list, which makes an
    // unexpected box at opening a failure. Without the panel the ticket gets a null pointer.
    QStringList Open(bool withPanel = true)
    {
        return RefuseBoxesDuring([&] {
            // The right side is built before the assignment destroys an earlier ticket, so for a
            // moment both would live. Tests that reopen therefore reset form first.
            form = std::make_unique<TfrmFutureSingleEntrust>(nullptr, withPanel ? panel.get() : nullptr, nullptr, 1);
            form->resize(600, 260);
            form->show();
            QApplication::processEvents();
        });
    }
    // The contract chosen and left, as the operator does; the boxes it showed.
    QStringList Enter(const QString& InterCode)
    {
        // The code is set, its validation state cleared and the check run, which stands for
        // leaving the field. Clearing comes before Validate so that the contract is judged anew
        // even if it was entered before.
        return RefuseBoxesDuring([&] {
            form->bcStockCode->SetInterCode(InterCode);
            form->bcStockCode->ResetValidation();
            form->bcStockCode->Validate();
        });
    }
    std::unique_ptr<TfrmFutureSingleEntrust> form;
};

TEST_F(FutureTicket, LinasContractFillsTheOrderAndThePanel)
{
    EXPECT_TRUE(Open().isEmpty());
    // One account with one unit: both rows go, the contract moves up.
    EXPECT_TRUE(form->bcFund->isHidden());
    EXPECT_TRUE(form->bcAsset->isHidden());
    EXPECT_EQ(form->bcStockCode->y(), form->bcInvestType->y() + form->bcInvestType->height() + 5);
    // These flags are up before any contract is entered: with one account and one unit the chain
    // passes by itself as far as the contract.
    EXPECT_TRUE(form->Valid.SpareFlag1 && form->Valid.AccountValid && form->Valid.AssetValid);
    EXPECT_EQ(form->Order.FundId, 3);
    EXPECT_EQ(form->Order.CombiId, 311);
    EXPECT_TRUE(form->rbBuy->isChecked());

    EXPECT_TRUE(Enter(QStringLiteral("IF2701ZJ")).isEmpty());
    ASSERT_TRUE(form->Valid.StockCodeValid);
    const orders::TFutureEntrust& o = form->Order;
    EXPECT_EQ(o.StockholderId, QStringLiteral("F880100003"));
    EXPECT_EQ(o.ReportSeat, QStringLiteral("0018"));
    EXPECT_FALSE(o.ChannelNo.isEmpty());
    EXPECT_EQ(o.Multiplier, 300);
    EXPECT_DOUBLE_EQ(o.DepositRatio, 0.12);
    EXPECT_DOUBLE_EQ(o.PriceTick, 0.2);
    EXPECT_DOUBLE_EQ(o.LimitBuyMaxAmount, 20);
    EXPECT_EQ(o.FutureKindId, 1);
    EXPECT_EQ(o.LastTradeDate, 20270115);
    EXPECT_EQ(o.BeginDate, 20260522);
    EXPECT_EQ(o.DeliverDate, 20270115);
    EXPECT_EQ(form->edtEntrustPrice->ValueEdit()->NumericPrec(), 1);
    EXPECT_EQ(form->PriceUnit(), QStringLiteral("点"));
    // Her IF2701 long: 5 lots held, 3 of them from yesterday, 2 opened today.
    EXPECT_DOUBLE_EQ(o.LongAmount, 5);
    EXPECT_DOUBLE_EQ(o.YesLongAmount, 3);
    EXPECT_DOUBLE_EQ(o.TodayLongOpen, 2);
    EXPECT_GT(o.DepositBalance, 0);
    EXPECT_GT(o.UsableDeposit, 0);
    // Joins a caption with the value of the same number, so one comparison catches both a wrong
    // figure and a right figure in the wrong row.
    const auto row = [&](int n) {
        return panel->findChild<QLabel*>(QStringLiteral("Lbl_Cap%1").arg(n))->text() + QLatin1Char('=') +
               panel->findChild<QLabel*>(QStringLiteral("Lbl_Value%1").arg(n))->text();
    };
    EXPECT_EQ(row(3), QStringLiteral("今多开=2"));
    EXPECT_EQ(row(15), QStringLiteral("多头可平=5"));
    EXPECT_TRUE(row(9).startsWith(QStringLiteral("可用保证金")));
    EXPECT_NE(panel->findChild<QLabel*>(QStringLiteral("Lbl_Value10"))->text(), QStringLiteral("——"));
}

// What each check of the contract refuses, with the order's state set up by the statement.
struct ContractCase {
    const char* what;
    const char* sql;  // run before the ticket opens
    const char* tables;
    const char* contract;
    const char* text;  // the one box; "" none
};

class ContractChecks : public FutureTicket, public ::testing::WithParamInterface<ContractCase> { };

// The row's change is made before the ticket opens, yet opening has to stay quiet and only the
// contract meets it. Exactly one box may come: a check that refuses has to end the chain, or the
// later look-ups would add theirs. The valid flag must be down whatever the text.
TEST_P(ContractChecks, RefuseWithTheirText)
{
    const ContractCase& c = GetParam();
    if (*c.sql)
        Exec(QString::fromUtf8(c.sql), QString::fromLatin1(c.tables));
    ASSERT_TRUE(Open().isEmpty());
    const QStringList boxes = Enter(QString::fromLatin1(c.contract));
    if (*c.text) {
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.text))) << boxes[0].toStdString();
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_FALSE(form->Valid.StockCodeValid);
}

// Each row breaks one link. IC2701ZJ first loses its futures row, then keeps it with a kind code
// that matches no kind. The seat's text carries F880100003, so the holder was found before the
// seat was missed; in the row before, the holder itself is gone.
INSTANTIATE_TEST_SUITE_P(
    FutureTicket, ContractChecks,
    ::testing::Values(
        ContractCase{"no contract", "", "", "", "请输入合约代码。"},
        ContractCase{"an ended contract", "", "", "T2703ZJ", "合约已经终止，不能进行交易"},
        ContractCase{"no futures information", "delete from tfuturesinfo where vc_inter_code = 'IC2701ZJ'", "tfuturesinfo",
                     "IC2701ZJ", "请先维护期货信息"},
        ContractCase{"no kind", "update tfuturesinfo set vc_kind_code = 'XX' where vc_inter_code = 'IC2701ZJ'",
                     "tfuturesinfo", "IC2701ZJ", "请先维护期货品种信息"},
        ContractCase{"a suspended contract", "", "", "IF2709ZJ", "该合约已停牌，无法继续。"},
        ContractCase{"no holder", "delete from tentruststockholder where l_fund_id = 3 and c_market_no = '7'",
                     "tentruststockholder", "IF2701ZJ", "当前账户未设置缺省股东"},
        ContractCase{"no seat", "update tentruststockholder set vc_seat_id = '' where l_fund_id = 3 and c_market_no = '7'",
                     "tentruststockholder", "IF2701ZJ", "当前持仓股东[F880100003]需要维护指定席位"},
        ContractCase{"no channel", "update tfundinfo set l_broker_channel = 0 where l_fund_id = 3", "tfundinfo", "IF2701ZJ",
                     "当前账户未设置券商通道"},
        ContractCase{"no broker", "update tchannelroute set vc_broker_no = '' where l_channel_serial = 2",
                     "tchannelroute,tbrokerchannel", "IF2701ZJ", "当前券商通道["}),
    [](const auto& info) {
        // googletest takes letters, digits and underscores in a test name, so the blanks are
        // replaced. The descriptions have to stay distinct, since two equal names are an error.
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST_F(FutureTicket, AMarketOutsideTheAccountFailsSilently)
{
    ASSERT_TRUE(Open().isEmpty());
    // The account's markets change after its check: the contract's market is no longer one.
    Exec(QStringLiteral("update tfundinfo set vc_market_list = '12' where l_fund_id = 3"), QStringLiteral("tfundinfo"));
    // No box comes up, unlike the refusals in ContractChecks, so the test has to look at the flag
    // to see that the contract was not taken.
    EXPECT_TRUE(Enter(QStringLiteral("IF2701ZJ")).isEmpty());
    EXPECT_FALSE(form->Valid.StockCodeValid);
}

// Accounts and units the operator may operate, by the company's account mode: which rows show
// and what leaving the unit says.
struct ChainCase {
    const char* what;
    int mode;
    const char* sql;
    bool fundShown, assetShown;
    const char* fund;  // chosen before the unit is left; "" keeps the first
    const char* unit;  // "" keeps the first
    const char* text;  // the unit's box; "" none
};

class Chain : public FutureTicket, public ::testing::WithParamInterface<ChainCase> { };

// Mode and rows are set before Open, because the ticket decides its visible rows when it opens.
// The box is then provoked by leaving the unit: a bad unit stays silent at opening and speaks only
// here.
TEST_P(Chain, RowsAndMessagesByAccountMode)
{
    const ChainCase& c = GetParam();
    SetAccountMode(c.mode);
    // The statements are split at each semicolon and run one by one, so none may contain one
    // inside a text. An empty string yields no parts and runs nothing.
    for (const QString& sql : QString::fromUtf8(c.sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Exec(sql, kTables);
    ASSERT_TRUE(Open().isEmpty()) << "no box before the first show";
    EXPECT_EQ(!form->bcFund->isHidden(), c.fundShown);
    EXPECT_EQ(!form->bcAsset->isHidden(), c.assetShown);
    const QStringList boxes = RefuseBoxesDuring([&] {
        if (*c.fund)
            form->bcFund->SetValue(QString::fromLatin1(c.fund));
        if (*c.unit)
            form->bcAsset->SetValue(QString::fromLatin1(c.unit));
        form->bcAsset->ResetValidation();
        form->bcAsset->Validate();
    });
    if (*c.text) {
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes[0].section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.text));
        EXPECT_FALSE(form->Valid.AssetValid);
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(form->Valid.AssetValid);
    }
}

// A second futures account of lina without units, and a second unit of her bond fund without
// a combination.
#define EMPTY_FUND                                                                                                          \
    "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "                         \
    "l_day_switch_time, c_day_mode, vc_market_list, en_total_asset, c_fund_status) values (9, 'HY009', "                    \
    "'恒远期货一号', 1, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 0, '1', '7', 0, '1'); "              \
    "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) values "               \
    "(3, '1', 9, 0, 0, '12')"
// Unit 32 belongs to account 3 but gets no row in tcombi, which is the gap the cases ask about. As
// plain literals the two macros can be joined with a separator at compile time, as the lock test
// does.
#define BARE_UNIT                                                                                                           \
    "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) values (32, 3, '安心债券-期货单元', '1')"

// With one account the unit row shows as soon as there are two units, in mode 1 too; with two
// accounts mode 1 hides it and modes 2 and 3 show it. The absent combination of unit 32 gives a
// text about the unit in mode 2 and about the account in mode 1. Account 9 has no unit, so its
// rows end in a refusal in each of the three modes.
INSTANTIATE_TEST_SUITE_P(FutureTicket, Chain,
                         ::testing::Values(ChainCase{"one account, one unit", 2, "", false, false, "", "", ""},
                                           ChainCase{"one account, two units", 2, BARE_UNIT, false, true, "", "31", ""},
                                           ChainCase{"a unit without combination", 2, BARE_UNIT, false, true, "", "32",
                                                     "当前单元信息维护出错，请与管理员联系。[组合]"},
                                           ChainCase{"a unit without combination, mode 1", 1, BARE_UNIT, false, true, "",
                                                     "32", "账户信息维护出错，请与管理员联系。[组合]"},
                                           ChainCase{"two accounts, mode 1 hides the unit", 1, EMPTY_FUND, true, false, "3",
                                                     "", ""},
                                           ChainCase{"an account without units, mode 2", 2, EMPTY_FUND, true, true, "9", "",
                                                     "您还没有可操作的单元，请与管理员联系分配权限。"},
                                           ChainCase{"an account without units, mode 3", 3, EMPTY_FUND, true, true, "9", "",
                                                     "您还没有可操作的单元，请与管理员联系分配权限。"},
                                           ChainCase{"an account without units, mode 1", 1, EMPTY_FUND, true, false, "9", "",
                                                     "账户信息维护出错，请与管理员联系。"}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             // These descriptions hold commas, so each run of other characters
                             // becomes a single underscore: "one account, two units" turns into
                             // one_account_two_units.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return name.toStdString();
                         });

// Locks an operator saved before, stored under the ticket's section and its inputs' names,
// bring the whole chain back locked: investment type, account, unit and contract.
TEST_F(FutureTicket, ALockFileOfEarlierSessionsRestoresTheChain)
{
    SetAccountMode(2);
    for (const QString& sql : QString::fromUtf8(EMPTY_FUND "; " BARE_UNIT).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Exec(sql, kTables);
    // The first ticket is opened only to learn a valid investment type for the file and to confirm
    // that both rows show. It is gone before the locks are written, so the next one starts from
    // the stored values.
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_FALSE(form->bcFund->isHidden());
    ASSERT_FALSE(form->bcAsset->isHidden());
    const QString investType = form->bcInvestType->GetValue();
    ASSERT_FALSE(investType.isEmpty());
    form.reset();

    // Each lock takes two keys: the button's name with 1 for locked and the input's name with the
    // value. The values form one valid chain, with unit 31 under account 3; a contract that fails
    // its checks is left free, as the next test shows.
    const std::pair<const char*, QString> stored[] = {
        {"bclockInvestType", QStringLiteral("1")}, {"bcInvestType", investType},
        {"btnLockFund", QStringLiteral("1")},      {"bcFund", QStringLiteral("3")},
        {"btnLockAsset", QStringLiteral("1")},     {"bcAsset", QStringLiteral("31")},
        {"btnLockStockCode", QStringLiteral("1")}, {"bcStockCode", QStringLiteral("IF2701ZJ")}};
    for (const auto& [key, value] : stored)
        orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrust"), QLatin1String(key), value);
    ASSERT_TRUE(Open().isEmpty());
    EXPECT_EQ(form->bcInvestType->GetValue(), investType);
    EXPECT_EQ(form->bcFund->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(form->bcAsset->GetValue(), QStringLiteral("31"));
    EXPECT_EQ(form->bcStockCode->GetInterCode(), QStringLiteral("IF2701ZJ"));
    EXPECT_TRUE(form->Valid.StockCodeValid);
    const struct {
        const char* what;
        QWidget* input;
        QPushButton* button;
    } locks[] = {{"investment type", form->bcInvestType, form->bclockInvestType},
                 {"account", form->bcFund, form->btnLockFund},
                 {"unit", form->bcAsset, form->btnLockAsset},
                 {"contract", form->bcStockCode, form->btnLockStockCode}};
    for (const auto& l : locks) {
        // The button names what a press would do next, so "unlock" on it means that the input is
        // locked.
        EXPECT_EQ(l.button->text(), QStringLiteral("解锁")) << l.what;
        EXPECT_FALSE(l.input->isEnabled()) << l.what;
    }
}

TEST_F(FutureTicket, LocksSurviveAReopenAndRestoreOnlyAValidChain)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("IF2701ZJ")).isEmpty());
    form->btnLockStockCode->click();
    EXPECT_EQ(form->btnLockStockCode->text(), QStringLiteral("解锁"));
    EXPECT_FALSE(form->bcStockCode->isEnabled());
    form->rbSale->setChecked(true);
    form->btnLockBuySale->click();
    EXPECT_FALSE(form->rbBuy->isEnabled() || form->rbSale->isEnabled());
    const IniFile ini(orders::LockConfigFileName());
    // The side's lock keeps the side as well: 2 with sell chosen, and 0 after UnlockAll below.
    EXPECT_EQ(ini.readString(form->LockSection(), QStringLiteral("btnLockBuySale")), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(form->LockSection(), QStringLiteral("bcStockCode")), QStringLiteral("IF2701ZJ"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    // The mask gathers the read and write bits of group and others; any one of them left on the
    // file makes the result non-zero and fails the check.
    EXPECT_FALSE(QFile::permissions(orders::LockConfigFileName()) & others) << "the operator's own";

    form.reset();
    ASSERT_TRUE(Open().isEmpty());
    // The restored contract has to pass its checks again, which the valid flag shows. Further down
    // sell is back, although a fresh ticket starts with buy.
    EXPECT_EQ(form->bcStockCode->GetInterCode(), QStringLiteral("IF2701ZJ"));
    EXPECT_TRUE(form->Valid.StockCodeValid);
    EXPECT_EQ(form->btnLockStockCode->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(form->rbSale->isChecked());
    EXPECT_EQ(form->btnLockBuySale->text(), QStringLiteral("解锁"));

    // Unlocking all: every input is free again and the side's lock file says so.
    form->UnlockAll();
    EXPECT_EQ(form->btnLockStockCode->text(), QStringLiteral("锁定"));
    EXPECT_TRUE(form->rbBuy->isEnabled());
    EXPECT_EQ(IniFile(orders::LockConfigFileName()).readString(form->LockSection(), QStringLiteral("btnLockBuySale")),
              QStringLiteral("0"));

    // A locked contract that no longer passes is restored without a box and left free.
    form.reset();
    // T2703ZJ has ended, and entering it by hand brings a box; from the lock file the same refusal
    // has to stay quiet. The keys are written with no ticket open, as opening is what reads them.
    orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrust"), QStringLiteral("btnLockStockCode"),
                            QStringLiteral("1"));
    orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrust"), QStringLiteral("bcStockCode"),
                            QStringLiteral("T2703ZJ"));
    orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrust"), QStringLiteral("btnLockBuySale"),
                            QStringLiteral("1"));
    EXPECT_TRUE(Open().isEmpty());
    EXPECT_EQ(form->btnLockStockCode->text(), QStringLiteral("锁定"));
    EXPECT_EQ(form->btnLockBuySale->text(), QStringLiteral("锁定")) << "the side waits for a valid contract";
}

TEST_F(FutureTicket, ASuspendedLockedContractIsReleased)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("IF2701ZJ")).isEmpty());
    form->btnLockStockCode->click();
    ASSERT_EQ(form->btnLockStockCode->text(), QStringLiteral("解锁"));
    Exec(QStringLiteral("update tstockinfo set c_stop_flag = '1' where vc_inter_code = 'IF2701ZJ'"),
         QStringLiteral("tstockinfo"));
    // bcFundChange runs the chain again with the locked contract in it. The refusal shows its box
    // here, unlike a restore at opening, and the input is given back, since a disabled one could
    // not take another contract.
    const QStringList boxes = RefuseBoxesDuring([&] { form->bcFundChange(); });
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes[0].section(QLatin1Char('\n'), 0, 0), QStringLiteral("该合约已停牌，无法继续。"));
    EXPECT_EQ(form->btnLockStockCode->text(), QStringLiteral("锁定"));
    EXPECT_TRUE(form->bcStockCode->isEnabled());
}

TEST_F(FutureTicket, HoldingsRowPreparesAClose)
{
    ASSERT_TRUE(Open().isEmpty());
    // The row names a unit and no account, and its position flag 1 comes out as a long position:
    // the ticket answers with sell, letter P and the 5 lots available. No box may come up on the
    // way.
    futures::RStockHoldData row;
    row.c_invest_type = QStringLiteral("a");
    row.l_asset_id = 31;
    row.vc_inter_code = QStringLiteral("IF2701ZJ");
    row.en_last_price = 3912.6;
    row.c_position_flag = QStringLiteral("1");
    row.l_available_amount = 5;
    row.c_market_no = QStringLiteral("7");
    EXPECT_TRUE(RefuseBoxesDuring([&] { form->FillFromHolding(row); }).isEmpty());
    EXPECT_TRUE(form->Valid.StockCodeValid);
    EXPECT_TRUE(form->rbSale->isChecked());
    EXPECT_EQ(form->bcCloseType->GetValue(), QStringLiteral("P"));
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 5);
}

// ---- the look-ups on their own ---------------------------------------------------------

TEST_F(FutureTicket, LookUpsOfAnOrder)
{
    // The order is filled by hand with what the ticket's chain would have found, so no ticket is
    // opened and the look-ups run alone.
    orders::TFutureEntrust o;
    o.FundId = 3;
    o.AssetId = 31;
    o.CombiId = 311;
    o.InvestType = QStringLiteral("a");
    o.InterCode = QStringLiteral("IF2701ZJ");
    o.MarketNo = QStringLiteral("7");
    o.ReportCode = QStringLiteral("IF2701");
    o.CurrencyNo = QStringLiteral("CNY");
    o.StockholderId = QStringLiteral("F880100003");
    o.ReportSeat = QStringLiteral("0018");
    // The usable balance needs the multiplier and the deposit ratio, so these two look-ups come
    // first; with either at zero a lot would cost nothing in the division checked below.
    ASSERT_TRUE(futures::LoadFuturesInfo(o, false));
    ASSERT_TRUE(futures::LoadFutureDepositRatio(o));
    ASSERT_TRUE(futures::LoadFutureCanUseBalance(o, 0));
    EXPECT_EQ(o.EnableAmount, 0) << "a price of 0 buys nothing";
    ASSERT_TRUE(futures::LoadFutureCanUseBalance(o, 4000));
    // One lot binds 300 * 0.12 * 4000 = 144000, so a usable deposit of 500000, say, gives
    // trunc(3.47) = 3 lots. The part of a lot is cut, since it cannot be bought.
    EXPECT_EQ(o.EnableAmount, std::trunc(o.UsableDeposit / (300 * 0.12 * 4000)));
    ASSERT_TRUE(futures::LoadFutureLastPrice(o));
    EXPECT_GT(o.LastPrice, 0);
    // The quote service answers from the back office's feed: its last and best prices come
    // back as texts with thousands separators.
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                   QJsonObject{{"last", 3950400}, {"bid1", 3950200}, {"ask1", 3950600}});
    InstallQuoteDetailServices(bo_.office(), *feed);
    EXPECT_TRUE(futures::QueryFutureQuote(o));
    // The feed counts in thousandths: 3950400 is 3950.4. As the texts carry separators, a
    // conversion that stops at the comma would give 3.
    EXPECT_DOUBLE_EQ(o.LastPrice, 3950.4);
    EXPECT_DOUBLE_EQ(o.BuyPrice1, 3950.2);
    EXPECT_DOUBLE_EQ(o.SalePrice1, 3950.6);
    for (const char* service : {"svc_gethq_detail", "svc_getQHhq_detail", "svc_getQHhq_simple"})
        bo_.services().remove(QString::fromLatin1(service));
    EXPECT_EQ(futures::GetPriceMagnitudeClass(o.InterCode, 0), 2) << "the reference price 3912.6";
    // The bounds belong to the upper class: 1000 is already 2 and 10000 already 3, with 9999.9
    // still 2. At 100000 the expected class is 2 again.
    const std::pair<double, int> classes[] = {{999, 1}, {1000, 2}, {9999.9, 2}, {10000, 3}, {100000, 2}};
    for (const auto& [price, cls] : classes)
        EXPECT_EQ(futures::GetPriceMagnitudeClass(o.InterCode, price), cls) << price;
    QString format;
    // Asked by report code, not by internal code. The result is a display format: one zero after
    // the point for IF2701 with its tick of 0.2, three for T2703.
    futures::GetAccuracy(QStringLiteral("7"), QStringLiteral("IF2701"), format);
    EXPECT_EQ(format, QStringLiteral("0.0"));
    futures::GetAccuracy(QStringLiteral("7"), QStringLiteral("T2703"), format);
    EXPECT_EQ(format, QStringLiteral("0.000"));

    // A combination she holds no right on: the amount service refuses, the figures go to 0.
    o.LongAmount = o.ShortAmount = o.YesLongAmount = 9;
    // The three figures hold 9 beforehand, so the zeros further down prove that the refusal
    // cleared them and that no old holding is left to trade on.
    o.CombiId = 111;
    const QStringList boxes = RefuseBoxesDuring([&] { EXPECT_FALSE(futures::LoadFutureCanUseAmount(o)); });
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("没有组合[111]的权限"))) << boxes[0].toStdString();
    EXPECT_EQ(o.LongAmount, 0);
    EXPECT_EQ(o.ShortAmount, 0);
    EXPECT_EQ(o.YesLongAmount, 0);
}

// Lina holds a right on the stock fund 1 (unit 11) and on the futures fund 3 (unit 31): the
// desks ask with the futures markets and must find her one futures unit.
TEST_F(FutureTicket, UnitsOfTheFundsOfAMarketSelection)
{
    // Markets 3,4,7,9 and market 7 alone both give 1, so the longer list does not count the unit
    // more than once. Market 1 gives 1 as well and market 8 none. Both values of kind must agree.
    const std::pair<const char*, int> cases[] = {{"3,4,7,9", 1}, {"7", 1}, {"1", 1}, {"8", 0}};
    for (const auto& [markets, units] : cases)
        for (int kind : {1, 2})
            EXPECT_EQ(futures::CountAssetsOfFunds(QLatin1String(markets), QString(), kind), units)
                << markets << " kind " << kind;
}

TEST_F(FutureTicket, SelfSelectedDefaultAmounts)
{
    QDir().mkpath(skin_->dir().file(QStringLiteral("config/layout")));
    QFile f(skin_->dir().file(QStringLiteral("config/layout/selectstock.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[TfrmSelectStock_selfstock_3]\n"
            "1=IF2701|a|b|c|d|e|4|6\n"
            "2=IC2701|a|b|c|d|e|7\n"
            "3=CU2703SQ|a|b|c|d|e|5|4|2\n"
            "[TfrmSelectStock_selfstock_2]\n"
            "1=T2703|a|b|c|d|e|9|9\n");
    // Closing flushes the buffer; the function under test reads the file by itself and could
    // otherwise find it empty.
    f.close();
    const struct {
        const char* code;
        const char* direction;
        int amount;
    } cases[] = {{"IF2701", "V", 4},
                 {"IF2701", "X", 6},
                 {"IF2701", "W", 0},
                 {"IC2701", "V", 7},
                 {"IC2701", "X", 0},
                 {"T2703", "V", 0},
                 // a line of the list by internal code, asked by report code
                 {"CU2703", "V", 5},
                 {"CU2703", "X", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(futures::GetSelfStockDefaultAmount(QLatin1String(c.code), QLatin1String(c.direction)), c.amount)
            << c.code << c.direction;
}

// ---- the desk parameters ---------------------------------------------------------------

QString Stored(testing_support::BackOfficeFixture& bo, const char* key)
{
    // Reads the database, not the dialog, under the database's lock, which guard holds until the
    // text has been made. An absent row and an empty value both come back as an empty text, so a
    // comparison with QString() does not tell them apart.
    Database& db = bo.office().database();
    auto guard = db.lock();
    return db
        .scalar(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 3 and "
                               "vc_section = 'FutureEntrsut_Param' and vc_key = ?"),
                {QString::fromLatin1(key)})
        .toString();
}

TEST_F(FutureTicket, ParametersStoreOnOkOnly)
{
    {
        TfrmFutureParamMain dialog(nullptr);
        // The mode is set before show, since it takes part in which groups and pages appear.
        dialog.SetMode(1);
        dialog.show();
        EXPECT_TRUE(dialog.pgMain->isTabVisible(dialog.pgMain->indexOf(dialog.tsPlusParam))) << "lina holds right 1";
        EXPECT_FALSE(dialog.BasePage->grpPlusShow->isHidden());
        EXPECT_FALSE(dialog.SQPage->grpClose->isHidden());
        auto* price = dialog.findChild<QComboBox*>(QStringLiteral("sBuyKCEntr"));
        auto* ticks = dialog.findChild<TKwEdit*>(QStringLiteral("iBuyKCEntr"));
        ASSERT_TRUE(price && ticks);
        EXPECT_EQ(ticks->text(), QStringLiteral("1")) << "her stored tick";
        // A market price knows no ticks: the field beside it is emptied and disabled, and the
        // empty text is what OK stores for iBuyKCEntr.
        price->setCurrentText(QStringLiteral("市价"));
        EXPECT_TRUE(ticks->text().isEmpty());
        EXPECT_FALSE(ticks->isEnabled());
        dialog.BasePage->bdtPlusType->SetValue(QStringLiteral("2,7"));
        dialog.SQPage->chkPCSet2->setChecked(true);
        dialog.SQPage->chkPreToday->setChecked(true);
        // chkPreToday depends on chkPCSet2: clearing chkPCSet2 clears it too, so 0 is stored
        // although it was ticked a moment before.
        dialog.SQPage->chkPCSet2->setChecked(false);
        EXPECT_FALSE(dialog.SQPage->chkPreToday->isChecked());
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Stored(bo_, "sBuyKCEntr"), QStringLiteral("市价"));
    EXPECT_EQ(Stored(bo_, "iBuyKCEntr"), QString());
    EXPECT_EQ(Stored(bo_, "bdtPlusType"), QStringLiteral("2,7"));
    EXPECT_EQ(Stored(bo_, "chkPreToday"), QStringLiteral("0"));

    // A hidden investment type needs one: the dialog stays and writes nothing.
    {
        TfrmFutureParamMain dialog(nullptr);
        dialog.SetMode(1);
        dialog.show();
        dialog.BasePage->chkInvestType->setChecked(true);
        dialog.BasePage->dirInvestType->SetItemIndex(-1);
        const QStringList boxes = RefuseBoxesDuring([&] { dialog.btnOK->click(); });
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("请选择投资类型"))) << boxes[0].toStdString();
        EXPECT_TRUE(dialog.isVisible());
        // The dialog checks before it writes: a value stored ahead of the refusal would show here
        // as 1.
        EXPECT_EQ(Stored(bo_, "chkInvestType"), QStringLiteral("0")) << "as the first OK stored it";
        // Cancel after changes leaves the section as it was.
        dialog.findChild<QComboBox*>(QStringLiteral("sBuyKCEntr"))->setCurrentText(QStringLiteral("最新价"));
        dialog.btnNo->click();
    }
    EXPECT_EQ(Stored(bo_, "sBuyKCEntr"), QStringLiteral("市价"));

    // Without right "1" on the desk's menu there is no enhanced page; from the batch form (mode
    // 0) the close group of the exchange page stays hidden.
    Exec(QStringLiteral("update topmenurights set vc_menu_rights = '2' where l_operator_no = 3 and vc_menu_no = '5805'"),
         QStringLiteral("topmenurights"));
    TfrmFutureParamMain dialog(nullptr);
    dialog.SetMode(1);
    dialog.show();
    EXPECT_FALSE(dialog.pgMain->isTabVisible(dialog.pgMain->indexOf(dialog.tsPlusParam)));
    EXPECT_TRUE(dialog.BasePage->grpPlusShow->isHidden());
    TfrmFutureParamMain batch(nullptr);
    batch.show();
    // SetMode is not called for this dialog, so it is in mode 0, where the enhanced page shows
    // although right 1 has just been taken away.
    EXPECT_TRUE(batch.pgMain->isTabVisible(batch.pgMain->indexOf(batch.tsPlusParam)));
    EXPECT_TRUE(batch.SQPage->grpClose->isHidden());
}

}  // namespace

// ---- the order: side, price and amount, and "确定" -----------------------------------------

namespace {

// Adds what an order needs beyond the contract: typing the whole ticket, and counting the entrusts
// that reached the back office. Tests overwrite single fields of form->Order after Prepare and not
// before, since choosing the contract and judging the letter fill those fields.
class FutureOrder : public FutureTicket {
protected:
    // IF2701 chosen, buy to open, the price and amount typed and each left.
    QStringList Prepare(const QString& Letter, double Price, int Amount, bool Buy = true)
    {
        // The contract goes first because it fills the tick, the lots and the limits that the rest
        // is judged by. The side comes before the letter since both make the direction: buy with K
        // gives V, sell with P gives W. The texts of the boxes that came up on the way are
        // returned.
        return RefuseBoxesDuring([&] {
            form->bcStockCode->SetInterCode(QStringLiteral("IF2701ZJ"));
            form->bcStockCode->ResetValidation();
            form->bcStockCode->Validate();
            (Buy ? form->rbBuy : form->rbSale)->setChecked(true);
            form->bcCloseType->SetValue(Letter);
            form->bcCloseType->ResetValidation();
            form->bcCloseType->Validate();
            form->edtEntrustPrice->SetAsFloat(Price);
            form->edtEntrustPrice->ResetValidation();
            form->edtEntrustPrice->Validate();
            form->edtEntrustAmount->SetAsInteger(Amount);
            form->edtEntrustAmount->ResetValidation();
            form->edtEntrustAmount->Validate();
        });
    }
    // Counts rows in the database, where the operator may have entrusts from the start; tests
    // compare before and after instead of expecting a total.
    int Entrusts()
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 3 and c_launch_flag = 'F'"))
            .toInt();
    }
};

}  // namespace

TEST_F(FutureOrder, ABuyToOpenIsConfirmedSentAndTheTicketReset)
{
    ASSERT_TRUE(Open().isEmpty());
    const QStringList prepared = Prepare(QStringLiteral("K"), 3912.6, 1);
    EXPECT_TRUE(prepared.isEmpty()) << prepared.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->Order.EntrustDirection, QStringLiteral("V"));
    EXPECT_EQ(form->Order.PriceType, QStringLiteral("2"));
    EXPECT_EQ(form->Order.AmountUnit, 1);
    const int before = Entrusts();
    // Cancel on the confirmation sends nothing and keeps the inputs.
    const QStringList refused = RefuseBoxesDuring([&] { form->btnYesClick(); });
    ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refused[0].contains(QStringLiteral("合约代码：IF2701"))) << refused[0].toStdString();
    EXPECT_TRUE(refused[0].contains(QStringLiteral("委托数量：1手"))) << refused[0].toStdString();
    // Neither the database nor the ticket has moved, so the same inputs can be confirmed next
    // without typing them again.
    EXPECT_EQ(Entrusts(), before);
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 1);

    QString confirmed;
    // Armed before the click, because btnYesClick does not return until the box has closed. The
    // text in confirmed stays empty if no such box came, which is checked afterwards.
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
        confirmed = testing_support::BoxText(box);
        QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
    });
    form->btnYesClick();
    EXPECT_FALSE(confirmed.isEmpty());
    EXPECT_EQ(Entrusts(), before + 1);
    EXPECT_TRUE(form->bcStockCode->GetInterCode().isEmpty()) << "the ticket is reset";
    EXPECT_EQ(form->edtdeposit->GetValue(), QStringLiteral("0.00"));
}

// What a failed closable check does by system parameter 70008: ask (yes sends on to the
// confirmation, no ends), refuse, or let the order pass without a word.
struct ParamCase {
    const char* value;
    bool answerYes;
    std::vector<const char*> boxes;  // first lines, in order
};

class Param70008 : public FutureOrder, public ::testing::WithParamInterface<ParamCase> { };

TEST_P(Param70008, ActsOnAFailedClosableCheck)
{
    const ParamCase& c = GetParam();
    // "insert or replace" serves whether the parameter is in the demo data or not. It is stored
    // before the ticket opens.
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (70008, '%1', '')")
             .arg(QLatin1String(c.value)),
         QStringLiteral("tsysparameter"));
    ASSERT_TRUE(Open().isEmpty());
    // 10 lots to close bring no box here: the amount's own check does not look at the holding.
    // That comparison waits for the submit.
    ASSERT_TRUE(Prepare(QStringLiteral("P"), 3912.6, 10, false).isEmpty());
    ASSERT_EQ(form->Order.EntrustDirection, QStringLiteral("W"));
    // Sell 10 to close on market "4" with 5 long lots.
    form->Order.MarketNo = QStringLiteral("4");
    // Set after Prepare, which filled both fields from the contract. 10 lots against 5 is what the
    // closable check has to object to.
    form->Order.LongAmount = 5;
    QStringList seen;
    // A confirmation by its title, any other box by its first line.
    const auto text = [](QWidget* box) {
        return box->objectName() == QLatin1String("FrmEntrustConfirm")
                   ? box->windowTitle()
                   : testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
    };
    // For yes, the watch for the next box is set before the click, because the confirmation opens
    // inside that click; the return keeps the first box from being answered twice. With no yes to
    // give, No is pressed, else a visible Cancel, else the box is closed.
    testing_support::WhenModal([&](QWidget* box) {
        seen << text(box);
        auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes"));
        if (yes && c.answerYes) {
            // The confirmation that follows is refused: nothing is sent.
            testing_support::WhenModal(
                [&](QWidget* next) {
                    seen << text(next);
                    QTest::mouseClick(testing_support::Child<QPushButton>(next, "btnCancel"), Qt::LeftButton);
                },
                box);
            QTest::mouseClick(yes, Qt::LeftButton);
            return;
        }
        if (auto* no = box->findChild<QPushButton*>(QStringLiteral("btnNo")))
            QTest::mouseClick(no, Qt::LeftButton);
        else if (auto* cancel = box->findChild<QPushButton*>(QStringLiteral("btnCancel")); cancel && cancel->isVisible())
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            testing_support::CloseBox(box);
    });
    EXPECT_FALSE(form->SubmitEntrust());
    QApplication::processEvents();
    QStringList expected;
    for (const char* b : c.boxes)
        expected << QString::fromUtf8(b);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(form->CloseTypeCode(), QStringLiteral("0"));
}

// With 1 the check asks: yes leads on to the confirmation, no ends it. With 0 and 2 it states the
// excess over 5 without a question and stops. With 3 the same 10 lots go straight to the
// confirmation.
INSTANTIATE_TEST_SUITE_P(Values, Param70008,
                         ::testing::Values(ParamCase{"1", true, {"委托数量大于多头可平数量[5]。是否继续下达？", "委托确认"}},
                                           ParamCase{"1", false, {"委托数量大于多头可平数量[5]。是否继续下达？"}},
                                           ParamCase{"0", false, {"委托数量大于多头可平数量[5]。"}},
                                           ParamCase{"2", false, {"委托数量大于多头可平数量[5]。"}},
                                           ParamCase{"3", false, {"委托确认"}}));

// Market "3": the close type each pair of switches and letter makes, and the figure a close
// is held against (70008 "0" refuses).
struct CloseCase {
    bool set2, preToday;
    const char* letter;
    bool sale;
    int amount;
    const char* code;
    const char* refusal;  // empty: passes
};

class MarketThreeCloses : public FutureOrder, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(MarketThreeCloses, CloseTypeAndMessage)
{
    const CloseCase& c = GetParam();
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (70008, '0', '')"),
         QStringLiteral("tsysparameter"));
    ASSERT_TRUE(Open().isEmpty());
    // Prepared as an opening order of 1, which passes; the parameters, market and lots of the row
    // then replace what the contract brought.
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1, !c.sale).isEmpty());
    form->Params.chkPCSet2 = c.set2;
    form->Params.chkPreToday = c.preToday;
    form->Order.MarketNo = QStringLiteral("3");
    form->Order.LongAmount = 10;
    form->Order.YesLongAmount = 4;
    form->Order.ShortAmount = 5;
    // The lots opened today are the difference: 10 - 4 = 6 long and 5 - 1 = 4 short.
    form->Order.YesShortAmount = 1;
    // The pick list is widened to hold J and refreshed before SetValue chooses from it. The letter
    // and the amount are not validated afterwards: judging the letter counts the lots anew and
    // would overwrite the figures above.
    form->bcCloseType->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
    form->bcCloseType->RefreshItems();
    form->bcCloseType->SetValue(QString::fromLatin1(c.letter));
    form->edtEntrustAmount->SetAsInteger(c.amount);
    ASSERT_EQ(form->bcCloseType->GetValue(), QString::fromLatin1(c.letter));
    bool passed = false;
    const QStringList boxes = RefuseBoxesDuring([&] { passed = form->CheckClosableAmounts(); });
    EXPECT_EQ(form->CloseTypeCode(), QString::fromLatin1(c.code));
    if (*c.refusal) {
        EXPECT_FALSE(passed);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.refusal));
    } else {
        EXPECT_TRUE(passed);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    }
}

// Without chkPCSet2 a J close is code 3 against today's lots, so 8 long exceed 6 while 6 pass, and
// a P close is code 4 against yesterday's 4. With it both are held against the total, 10 long or 5
// short, as code 1 for J and 2 for P; chkPreToday turns P into 1 as well. K closes nothing, so 100
// lots pass with code 0.
INSTANTIATE_TEST_SUITE_P(Values, MarketThreeCloses,
                         ::testing::Values(CloseCase{false, false, "J", true, 8, "3", "委托数量大于今多头可平数量[6]。"},
                                           CloseCase{false, false, "J", true, 6, "3", ""},
                                           CloseCase{false, false, "P", true, 5, "4", "委托数量大于昨多头可平数量[4]。"},
                                           CloseCase{false, false, "J", false, 5, "3", "委托数量大于今空头可平数量[4]。"},
                                           CloseCase{true, false, "J", true, 11, "1", "委托数量大于多头可平数量[10]。"},
                                           CloseCase{true, false, "P", false, 5, "2", ""},
                                           CloseCase{true, true, "P", false, 3, "1", ""},
                                           CloseCase{true, true, "P", false, 6, "1", "委托数量大于空头可平数量[5]。"},
                                           CloseCase{false, false, "K", true, 100, "0", ""}));

// The price checks in their order, each with its text.
struct PriceCase {
    const char* what;
    // A text, so that an empty field can be told from a typed 0; the two get different refusals.
    const char* price;  // as typed
    // An upLimit of 0 means that no upper limit is applied.
    double tick, upLimit;
    const char* market;
    const char* param20211;
    const char* message;  // first line; empty: valid
};

class PriceChecks : public FutureOrder, public ::testing::WithParamInterface<PriceCase> { };

// The price is judged by calling the handler directly, which returns the verdict. The order's
// tick, limits and market are replaced after Prepare, whose own price check ran with the
// contract's values.
TEST_P(PriceChecks, RefuseWithTheirText)
{
    const PriceCase& c = GetParam();
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (20211, '%1', '')")
             .arg(QLatin1String(c.param20211)),
         QStringLiteral("tsysparameter"));
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    form->Order.PriceTick = c.tick;
    form->Order.UpLimitPrice = c.upLimit;
    form->Order.DownLimitPrice = 0;
    form->Order.MarketNo = QString::fromLatin1(c.market);
    bool valid = false;
    const QStringList boxes = RefuseBoxesDuring([&] {
        // The frozen leading digits go too, as the reset clears them.
        form->edtEntrustPrice->ClearValue(true);
        if (*c.price)
            form->edtEntrustPrice->SetAsFloat(QString::fromLatin1(c.price).toDouble());
        form->edtEntrustPrice->ResetValidation();
        valid = form->edtEntrustPriceValidate();
    });
    SCOPED_TRACE(c.what);
    if (*c.message) {
        EXPECT_FALSE(valid);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.message))) << boxes[0].toStdString();
    } else {
        EXPECT_TRUE(valid);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    }
}

// 3912.5 / 0.2 = 19562.5 is no whole number of ticks, 3912.4 / 0.2 = 19562 is. 4000.2 is 20001
// ticks, so it gets past that check and fails at the limit of 4000, while 4000 itself is inside.
// The value 1 for parameter 20211 turns the refusal into a question, which is refused here; on
// market 3 the same price passes.
INSTANTIATE_TEST_SUITE_P(
    Values, PriceChecks,
    ::testing::Values(PriceCase{"empty", "", 0.2, 0, "7", "2", "请输入委托价格"},
                      PriceCase{"zero", "0", 0.2, 0, "7", "2", "限价委托，委托价格必须大于零"},
                      PriceCase{"no tick", "3912.6", 0, 0, "7", "2", "当前合约的最小价差为0， 无法下达委托"},
                      PriceCase{"off the tick", "3912.5", 0.2, 0, "7", "2", "委托价格必须是最小价差(0.200)的整数倍。"},
                      PriceCase{"whole ticks", "3912.4", 0.2, 0, "7", "2", ""},
                      PriceCase{"above the limit", "4000.2", 0.2, 4000, "7", "2", "委托价格必须在涨跌停范围之内。"},
                      PriceCase{"above the limit, asked", "4000.2", 0.2, 4000, "7", "1",
                                "委托价格在涨跌停范围之外，是否继续？"},
                      PriceCase{"on the limit", "4000", 0.2, 4000, "7", "2", ""},
                      PriceCase{"above the limit on market 3", "4000.2", 0.2, 4000, "3", "2", ""}));

// A price beyond the day's limit of a contract typed into the ticket, the limit as the feed
// quotes it (the panel's own fetch not run): refused without 20211; with "1" asked, and the
// answer decides.
struct FeedLimitCase {
    const char* param20211;  // "" absent
    bool answerYes, valid;
    const char* box;
};

class FeedLimits : public FutureOrder, public ::testing::WithParamInterface<FeedLimitCase> { };

// Goes the way of an operator typing: the limit is not written into the order but has to come from
// the feed when the contract is entered.
TEST_P(FeedLimits, DecideAPriceBeyondTheTypedContractsLimit)
{
    const FeedLimitCase& c = GetParam();
    Exec(*c.param20211 ? QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) "
                                        "values (20211, '%1', '')")
                             .arg(QLatin1String(c.param20211))
                       : QStringLiteral("delete from tsysparameter where l_serial_no = 20211"),
         QStringLiteral("tsysparameter"));
    // Set before the ticket opens, in thousandths: upLimit 3950000 is 3950 and ask1 3920200 is
    // 3920.2.
    feed->setQuote(
        QStringLiteral("7"), QStringLiteral("IF2701"),
        QJsonObject{{"last", 3920000}, {"bid1", 3919800}, {"ask1", 3920200}, {"upLimit", 3950000}, {"downLimit", 3880000}});
    ASSERT_TRUE(Open().isEmpty());
    // The contract and the letter left: her proposed price is the feed's ask and a tick.
    ASSERT_TRUE(RefuseBoxesDuring([&] {
                    form->bcStockCode->SetInterCode(QStringLiteral("IF2701ZJ"));
                    form->bcStockCode->ResetValidation();
                    form->bcStockCode->Validate();
                    form->bcCloseType->SetValue(QStringLiteral("K"));
                    form->bcCloseType->ResetValidation();
                    form->bcCloseType->Validate();
                }).isEmpty());
    EXPECT_DOUBLE_EQ(form->Order.UpLimitPrice, 3950);
    EXPECT_DOUBLE_EQ(form->edtEntrustPrice->GetAsFloat(), 3920.4);
    QStringList seen;
    // Armed only now, after the contract has passed without a box. A question gets the row's
    // answer; a box without a visible button for it is closed.
    testing_support::WhenModal([&](QWidget* box) {
        seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        auto* answer = box->findChild<QPushButton*>(c.answerYes ? QStringLiteral("btnYes") : QStringLiteral("btnNo"));
        if (answer && answer->isVisible())
            QTest::mouseClick(answer, Qt::LeftButton);
        else
            testing_support::CloseBox(box);
    });
    // One tick above 3950: a whole number of ticks, so the limit is the check that decides.
    form->edtEntrustPrice->SetAsFloat(3950.2);
    form->edtEntrustPrice->ResetValidation();
    EXPECT_EQ(form->edtEntrustPriceValidate(), c.valid);
    EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.box)});
}

INSTANTIATE_TEST_SUITE_P(Values, FeedLimits,
                         ::testing::Values(FeedLimitCase{"", false, false, "委托价格必须在涨跌停范围之内。"},
                                           FeedLimitCase{"1", true, true, "委托价格在涨跌停范围之外，是否继续？"},
                                           FeedLimitCase{"1", false, false, "委托价格在涨跌停范围之外，是否继续？"}));

TEST_F(FutureOrder, TheZeroTickTextNamesThePrice)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    // Zeroed after Prepare, which needs the real tick to pass. The text gives the price with a
    // thousands separator and two decimals, though the field itself works with one.
    form->Order.PriceTick = 0;
    const QStringList boxes = RefuseBoxesDuring([&] { form->edtEntrustPriceValidate(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("委托价格为3,912.60。"))) << boxes[0].toStdString();
}

// The amount checks with their texts.
struct AmountCase {
    const char* what;
    int amount;
    const char* letter;
    bool buy;
    const char* priceType;
    int unit;
    const char* message;
};

class AmountChecks : public FutureOrder, public ::testing::WithParamInterface<AmountCase> { };

// Only the amount's own rules are run. The sell rows ask for more than the 5 lots held and still
// get the cap's text, since the holding is compared at the submit.
TEST_P(AmountChecks, RefuseWithTheirText)
{
    const AmountCase& c = GetParam();
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QString::fromLatin1(c.letter), 3912.6, 1, c.buy).isEmpty());
    // Price type and unit replace those of the contract; the caps stay as loaded, 20 lots for
    // limit orders and 5 for market orders.
    form->Order.PriceType = QString::fromLatin1(c.priceType);
    form->Order.AmountUnit = c.unit;
    bool valid = false;
    const QStringList boxes = RefuseBoxesDuring([&] {
        form->edtEntrustAmount->SetAsInteger(c.amount);
        valid = form->edtEntrustAmountValidate();
    });
    SCOPED_TRACE(c.what);
    if (*c.message) {
        EXPECT_FALSE(valid);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes[0].section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.message));
    } else {
        EXPECT_TRUE(valid);
    }
}

// 3 is no multiple of 2 and is refused for that, though it is far below 20. The cap itself is
// allowed, so a limit buy of 20 passes and one of 21 does not.
INSTANTIATE_TEST_SUITE_P(
    Values, AmountChecks,
    ::testing::Values(AmountCase{"none", 0, "K", true, "2", 1, "委托数量必须大于零。"},
                      AmountCase{"off the unit", 3, "K", true, "2", 2, "委托数量必须为最小买卖单位(2)的整数倍。"},
                      AmountCase{"a limit buy of 21", 21, "K", true, "2", 1, "限价买入委托数量不能超过20"},
                      AmountCase{"a limit buy of 20", 20, "K", true, "2", 1, ""},
                      AmountCase{"a market buy of 6", 6, "K", true, "1", 1, "市价买入委托数量不能超过5"},
                      AmountCase{"a limit sell of 21", 21, "P", false, "2", 1, "限价卖出委托数量不能超过20"},
                      AmountCase{"a market sell of 6", 6, "P", false, "1", 1, "市价卖出委托数量不能超过5"}));

TEST_F(FutureOrder, ProposedPricesByTheParameters)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    // A tick of 1 makes the sum plain: ask 3500 plus 2 ticks gives 3502. Slot 3 of the cache holds
    // the ask, slot 8 the previous settlement that stands in when there is no ask, and slot 4
    // below the bid.
    form->Order.PriceTick = 1;
    form->Order.EntrustDirection = QStringLiteral("V");
    form->Params.sBuyKCEntr = QStringLiteral("卖一价");
    form->Params.iBuyKCEntr = 2;
    form->PriceCache = {};
    form->PriceCache[3] = 3500;
    form->PriceCache[8] = 3480;
    form->DefaultPriceByParams();
    EXPECT_DOUBLE_EQ(form->edtEntrustPrice->GetAsFloat(), 3502);
    EXPECT_EQ(form->Order.PriceType, QStringLiteral("2"));
    // The price set above refreshed the cache from the contract's quote: the case is set again.
    form->PriceCache = {};
    // The ask stays at 0, so 3480 is proposed as it is; 3482 would mean that the ticks were added
    // to the substitute.
    form->PriceCache[8] = 3480;
    form->DefaultPriceByParams();
    EXPECT_DOUBLE_EQ(form->edtEntrustPrice->GetAsFloat(), 3480) << "no ask: the previous settlement, no ticks";
    // In market mode on market "3" the order goes as a limit at the bid less a tick.
    form->Order.MarketNo = QStringLiteral("3");
    form->Order.EntrustDirection = QStringLiteral("X");
    form->Order.PriceTick = 0.2;
    // A sale goes the other way: bid 100.2 less one tick of 0.2 is 100.0, compared with a
    // tolerance because 0.2 has no exact binary form.
    form->Params.sSaleKCBase = QStringLiteral("买一价");
    form->Params.iSaleKCBase = 1;
    form->PriceCache[4] = 100.2;
    // The button names the mode a press would switch to, so "limit" on it means market mode; on
    // market 3 the price type still comes out as 2.
    form->btnMarketPrice->setText(QStringLiteral("限价"));
    form->DefaultPriceByParams();
    EXPECT_NEAR(form->edtEntrustPrice->GetAsFloat(), 100.0, 1e-9);
    EXPECT_EQ(form->Order.PriceType, QStringLiteral("2"));
}

TEST_F(FutureOrder, SharesOfWhatTheDirectionMayTrade)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    // The second argument of the click is the divisor. 10 / 3 is rounded to 3, and further down 1
    // / 2 is rounded up to 1, so a single lot does not fall to 0.
    form->Order.EnableAmount = 10;
    form->AmountShareClick(form->btnAmount_3, 3);
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 3);
    EXPECT_EQ(form->btnAmount_3->x(), 0) << "the pressed share moves to the left edge";
    EXPECT_EQ(form->btnAmount_All->x(), form->btnAmount_3->width());
    form->Order.EnableAmount = 1;
    form->AmountShareClick(form->btnAmount_2, 2);
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 1);

    // A hover opens the three shares side by side; the mouse back on the form closes them to
    // the one at the left edge, which "/" in the amount then presses.
    const int one = form->btnAmount_All->width();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form->btnAmount_2, &enter);
    EXPECT_EQ(form->pnlAmount->width(), 3 * one);
    EXPECT_TRUE(form->btnAmount_All->isVisible() && form->btnAmount_2->isVisible() && form->btnAmount_3->isVisible());
    form->btnAmount_3->click();
    // The press has put btnAmount_3 at the left edge, so it is the share that stays when the panel
    // closes to one width.
    QApplication::sendEvent(form->pnlMain, &enter);
    EXPECT_EQ(form->pnlAmount->width(), one);
    EXPECT_TRUE(form->btnAmount_3->isVisible());
    EXPECT_FALSE(form->btnAmount_All->isVisible() || form->btnAmount_2->isVisible());
    // The key judges the letter again, which counts her lots anew at the contract's quote.
    form->edtEntrustAmount->ValueEdit()->setFocus();
    QTest::keyClick(form->edtEntrustAmount->ValueEdit(), Qt::Key_Slash);
    // Above 3 the third is at least a whole lot, and the expected value is computed from the
    // figure just counted, not from the 1 set earlier.
    ASSERT_GT(form->Order.EnableAmount, 3);
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), int(RoundHalfAway(form->Order.EnableAmount / 3)))
        << "a third of " << form->Order.EnableAmount;
}

// The send's answer rows on scripted replies: one accepted and one refused; a failed call.
TEST_F(FutureOrder, TheSendReadsEachAnswerRow)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    // The script takes the place of the sending service. Its rows stand in the order of the
    // entrusts handed over: the first with code 0, serial 7001 and batch 70, the second with code
    // 5 and serial 0. The first balance is 3912.6 * 300 = 1173780.
    bo_.office().loadScript(R"({"services": {"svc_future_entr": {"reply": {"datasets": [{
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_entrust_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"},
                   {"name": "c_entrust_direction", "type": "S"}, {"name": "l_entrust_amount", "type": "I"},
                   {"name": "en_price", "type": "F", "scale": 4}, {"name": "en_balance", "type": "F", "scale": 4}],
        "rows": [[0, "", 7001, 70, "V", 1, 3912.6, 1173780], [5, "合约已经终止，不能进行交易", 0, 0, "X", 1, 3912.6, 0]]}]}}}})");
    orders::TFUTURE_ENTRUST buy, sell;
    buy.c_entrust_direction = QStringLiteral("V");
    sell.c_entrust_direction = QStringLiteral("X");
    for (orders::TFUTURE_ENTRUST* e : {&buy, &sell}) {
        e->l_fund_id = 3;
        e->l_asset_id = 31;
        e->vc_report_code = QStringLiteral("IF2701");
        e->c_market_no = QStringLiteral("7");
        e->l_entrust_amount = 1;
        e->en_entrust_price = 3912.6;
    }
    int rc = 0;
    QStringList boxes = RefuseBoxesDuring([&] {
        rc = futures::ConfirmNormalEntrust(form->Order, {&buy, &sell}, false, true, false, QStringLiteral("点"));
    });
    // -2 tells that part of the entrusts failed; the failed call below gives -1, and a send that
    // went through gives 0 in the withdraw tests.
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(buy.l_entrust_serial_no, 7001);
    EXPECT_EQ(buy.l_batch_serial_no, 70);
    EXPECT_EQ(sell.l_entrust_serial_no, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("下达部分失败，共1笔下达成功, 1笔下达失败。"))) << boxes[0].toStdString();

    bo_.office().loadScript(R"({"services": {"svc_future_entr": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    boxes = RefuseBoxesDuring(
        [&] { rc = futures::ConfirmNormalEntrust(form->Order, {&buy}, false, true, false, QStringLiteral("点")); });
    EXPECT_EQ(rc, -1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("委托下达失败："))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("柜台未连接"))) << boxes[0].toStdString();
}

// The confirmation of several orders: account columns by company account mode.
TEST_F(FutureOrder, ConfirmationRowsOfSeveralOrders)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    orders::TFUTURE_ENTRUST buy;
    buy.c_entrust_direction = QStringLiteral("V");
    buy.l_fund_id = 3;
    buy.l_asset_id = 31;
    buy.l_entrust_amount = 2;
    buy.en_entrust_price = 3912.6;
    // The figures belong together: 3912.6 * 300 * 2 = 2347560, of which 0.12 is 281707.2.
    buy.en_future_deposit = 281707.2;
    buy.en_future_balance = 2347560;
    SetAccountMode(2);
    const QStringList units = futures::BuildNormalConfirmRows(form->Order, {&buy});
    ASSERT_EQ(units.size(), 1);
    const QStringList cells = units[0].split(QLatin1Char('|'));
    ASSERT_EQ(cells.size(), 9) << units[0].toStdString();
    // Cells 3 to 6, counted from 0, are price, amount, deposit and balance. The price keeps the
    // contract's one decimal while the money has two, both with separators.
    EXPECT_EQ(cells.mid(3, 4), (QStringList{QStringLiteral("3,912.6"), QStringLiteral("2"), QStringLiteral("281,707.20"),
                                            QStringLiteral("2,347,560.00")}));
    SetAccountMode(1);
    EXPECT_EQ(futures::BuildNormalConfirmRows(form->Order, {&buy}).value(0).split(QLatin1Char('|')).size(), 8)
        << "mode 1 shows no unit";
}

// The entrust views' withdraw service over several entrusts: the list names each withdrawn row's
// success beside the refused one's reason, and an all-withdrawn list of units stands its
// account column right as the units' one left.
TEST_F(FutureOrder, TheWithdrawServiceListsEachRowsOutcome)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    // Sends an entrust to the back office and returns the item that withdraws it. EXPECT is used
    // inside, since a fatal assertion needs a function returning void.
    const auto place = [&] {
        orders::TFUTURE_ENTRUST e = testing_support::LinaFuturesOrder("V", 1);
        EXPECT_EQ(futures::ConfirmNormalEntrust(form->Order, {&e}, false, false, false, QString()), 0);
        orders::RWithdrawItem item;
        item.l_entrust_serial_no = e.l_entrust_serial_no;
        item.vc_report_code = QStringLiteral("IF2701");
        item.c_entrust_direction = QStringLiteral("V");
        item.c_market_no = QStringLiteral("7");
        item.l_fund_id = 3;
        item.l_asset_id = 31;
        return item;
    };
    struct Shown {
        QString subTitle;
        QStringList hints, alignments;
    };
    // Takes the items by value because Withdraw gets a pointer to the vector; each call works on a
    // copy and the caller's list stays as it was.
    const auto withdraw = [&](std::vector<orders::RWithdrawItem> Items) {
        Shown shown;
        testing_support::WhenModal([&](QWidget* w) {
            if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w)) {
                shown.subTitle = dlg->lblSecTitle->text();
                const QStandardItemModel* m = dlg->cdsListMsg;
                // Columns are looked up by title, as the account columns shown can change with the
                // account mode.
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QString title = m->headerData(c, Qt::Horizontal).toString();
                    if (title == u"提示信息")
                        for (int r = 0; r < m->rowCount(); ++r)
                            shown.hints << m->index(r, c).data().toString();
                    // The alignment is that of the first row, with the vertical bits masked off so
                    // that it compares with Qt::AlignLeft or Qt::AlignRight alone.
                    if (title == u"账户" || title == u"单元")
                        shown.alignments << title + QLatin1Char(':') +
                                                QString::number(m->index(0, c).data(Qt::TextAlignmentRole).toInt() &
                                                                Qt::AlignHorizontal_Mask);
                }
            }
            testing_support::CloseBox(w);
        });
        futures::TFutureWithdrawService service;
        // The result is 0 even when one of the items was refused, so the outcome of each row has
        // to be read from the box.
        EXPECT_EQ(service.Withdraw(&Items, {}, nullptr), 0);
        return shown;
    };

    orders::RWithdrawItem gone;
    // A serial number with no entrust behind it, so the back office refuses this item.
    gone.l_entrust_serial_no = 99999999;
    gone.vc_report_code = QStringLiteral("IF2701");
    gone.c_market_no = QStringLiteral("7");
    gone.l_fund_id = 3;
    gone.l_asset_id = 31;
    Shown shown = withdraw({place(), gone});
    EXPECT_TRUE(shown.subTitle.startsWith(QStringLiteral("撤单下达部分失败，共1笔下达成功, 1笔下达失败。")))
        << shown.subTitle.toStdString();
    ASSERT_EQ(shown.hints.size(), 2);
    EXPECT_TRUE(shown.hints[0].endsWith(QLatin1Char(']'))) << "the refused row first: " << shown.hints[0].toStdString();
    EXPECT_EQ(shown.hints[1], QStringLiteral("撤单成功。"));

    SetAccountMode(2);
    const std::vector<orders::RWithdrawItem> both{place(), place()};
    shown = withdraw(both);
    EXPECT_EQ(shown.subTitle, QStringLiteral("撤单下达成功，共2笔下达成功。"));
    EXPECT_EQ(shown.alignments, (QStringList{QStringLiteral("账户:%1").arg(int(Qt::AlignRight)),
                                             QStringLiteral("单元:%1").arg(int(Qt::AlignLeft))}));
}

// The entrust views' withdraw service: nothing for an empty list; her open entrust withdrawn
// with notifications 1 and 2; a failed call tells 3 and shows the middleware's text.
TEST_F(FutureOrder, TheWithdrawServiceTellsItsViewAndWithdraws)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(QStringLiteral("K"), 3912.6, 1).isEmpty());
    futures::TFutureWithdrawService service;
    std::vector<int> states;
    const auto notify = [&states](int& state) { states.push_back(state); };
    std::vector<orders::RWithdrawItem> none;
    // An empty vector and a null pointer give the same 1, and the view hears nothing.
    EXPECT_EQ(service.Withdraw(&none, notify, form.get()), 1);
    EXPECT_EQ(service.Withdraw(nullptr, notify, form.get()), 1);
    EXPECT_TRUE(states.empty());

    orders::TFUTURE_ENTRUST e = testing_support::LinaFuturesOrder("V", 1);
    ASSERT_EQ(futures::ConfirmNormalEntrust(form->Order, {&e}, false, false, false, QString()), 0);
    ASSERT_GT(e.l_entrust_serial_no, 0);
    orders::RWithdrawItem item;
    item.l_entrust_serial_no = e.l_entrust_serial_no;
    item.vc_report_code = QStringLiteral("IF2701");
    item.c_entrust_direction = QStringLiteral("V");
    item.c_market_no = QStringLiteral("7");
    item.l_entrust_amount = 1;
    item.l_fund_id = 3;
    item.l_asset_id = 31;
    std::vector<orders::RWithdrawItem> items{item};
    // Asked afresh at each call, straight from the database, so it shows what the back office did
    // rather than what the service reported.
    const auto status = [&] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = ?"),
                    {e.l_entrust_serial_no})
            .toString();
    };

    QStringList boxes = RefuseBoxesDuring([&] { EXPECT_EQ(service.Withdraw(&items, notify, form.get()), 0); });
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("撤单下达成功"))) << boxes[0].toStdString();
    EXPECT_EQ(status(), QStringLiteral("9"));

    bo_.office().loadScript(R"({"services": {"svc_ftr_wd": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    states.clear();
    // A failed call returns 0 as well, so a caller learns of the failure from state 3 and the box,
    // not from the result.
    boxes = RefuseBoxesDuring([&] { EXPECT_EQ(service.Withdraw(&items, notify, form.get()), 0); });
    EXPECT_EQ(states, (std::vector<int>{1, 3}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("柜台未连接"))) << boxes[0].toStdString();
    EXPECT_EQ(item.l_entrust_serial_no, e.l_entrust_serial_no) << "the caller's items are left as they were";
}
