// The entrust modify dialog over the demo desk: three of zhangwei's open entrusts of one
// security (two buys of one unit, a sell) loaded through the dialog's statement and the
// availability services, edited through the fields' checks and handlers, and replaced by
// "svc_replace_entr".
#include "orders/queries/frmmodifyentrust.h"

#include "backoffice/core/database.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "orders/services/send/entrustservices.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using namespace orders;

// Fixture for the modify dialog. SetUp adds three entrusts of unit 31, Open loads them into a
// dialog, and the tests then edit rows through the dialog's own handlers and send them. Most of
// those handlers work on the dataset's current row, so a test moves there with Row first. Results
// are read from the rows, from the tentrusts table and from the count of service calls.
class ModifyDesk : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        // 9101 and 9102 buy 600016 in unit 31 (300 and 500 at 3.86), 9103 sells 200 of it.
        bo_.exec(QStringLiteral(
            "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
            "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
            "vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
            "en_entrust_balance, c_entrust_status, c_launch_flag) values "
            "(9101, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 100000, 9101, 9100, 2, 3, 31, 311, "
            "'600016SS', '1', '600016', 'B880100003', '23560', '1', '0', 3.86, 300, 1158, '4', '1'), "
            "(9102, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 100001, 9102, 9100, 2, 3, 31, 311, "
            "'600016SS', '1', '600016', 'B880100003', '23560', '1', '0', 3.86, 500, 1930, '4', '1'), "
            "(9103, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 100002, 9103, 9100, 2, 3, 31, 311, "
            "'600016SS', '1', '600016', 'B880100003', '23560', '2', '0', 3.90, 200, 780, '1', '1');"
            // He trades the unit, so the back office tells him its cash.
            "insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
            "values (2, '2', 3, 31, 0, '12')"));
        // Emptied last, so that the tests start counting calls from a clean journal.
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // The dialog goes before the desk it works on is torn down.
        form_.reset();
        SendDesk::TearDown();
    }
    // Opens a new dialog in place of any earlier one. The serials are passed as the dialog takes
    // them, each in single quotes and parted by commas, and are set before show. When this
    // returns, the rows and their availability can be read.
    TfrmModifyEntrust& Open(const QString& serials = QStringLiteral("'9101','9102','9103'"))
    {
        form_ = std::make_unique<TfrmModifyEntrust>();
        form_->SetEntrustSerialNos(serials);
        form_->show();
        return *form_;
    }
    // Goes to the row of an entrust.
    TKwDataSet& Row(int serial)
    {
        // A serial that isn't loaded fails the test but doesn't stop it, so the caller goes on
        // with whatever row is current.
        TKwDataSet& rows = form_->DataSet();
        EXPECT_TRUE(rows.Locate(QStringLiteral("l_entrust_serial_no"), serial)) << serial;
        return rows;
    }
    // Reading a value also moves the current row to that serial. A test that reads one row and
    // then edits another must call Row again in between.
    QVariant Value(int serial, const char* field) { return Row(serial).FieldByName(QString::fromLatin1(field)).Value(); }
    // Writes fields straight into the row, bypassing the text checks and the SetText handlers, and
    // leaves it current. The map hands the fields over in order of name, not in the order written.
    // A test that wants other rows recalculated afterwards calls the handler itself.
    void SetRow(int serial, const std::map<QString, QVariant>& values)
    {
        TKwDataSet& rows = Row(serial);
        rows.Edit();
        for (const auto& [field, value] : values)
            rows.FieldByName(field).SetValue(value);
        rows.Post();
    }
    // Number of calls to one back office service among those recorded.
    int Count(const char* service) { return int(Services().count(QString::fromLatin1(service))); }
    std::unique_ptr<TfrmModifyEntrust> form_;
};

// The demo desk's own entrusts to modify: a bond buy not reported yet and a "6" repo, whose
// buyable amount is counted in face values.
TEST_F(ModifyDesk, LoadsTheDemoDesksUnreportedBondBuyAndRepo)
{
    // Both serials come with the demo data, so these rows don't depend on the inserts of SetUp.
    TfrmModifyEntrust& f = Open(QStringLiteral("'5004','5014'"));
    ASSERT_EQ(f.DataSet().RecordCount(), 2);
    EXPECT_EQ(Value(5014, "c_entrust_direction").toString(), QStringLiteral("6"));
    // Direction "6" is kept as it is, while C_BUY_DIRECTION reduces it to the buy side, "1". This
    // is the field that tells whether cash or holdings limit a row.
    EXPECT_EQ(Value(5014, "C_BUY_DIRECTION").toString(), QStringLiteral("1"));
    EXPECT_GT(Value(5014, "L_ENABLE_AMOUNT").toDouble(), 0);
    EXPECT_EQ(std::fmod(Value(5004, "L_ENABLE_AMOUNT").toDouble(), 10), 0) << "whole lots of the bond";
}

TEST_F(ModifyDesk, LoadsTheNamedEntrustsWithGroupTotalsAndAvailability)
{
    TfrmModifyEntrust& f = Open();
    ASSERT_EQ(f.DataSet().RecordCount(), 3);
    // By code, direction and serial descending.
    QList<qint64> order;
    for (f.DataSet().First(); !f.DataSet().Eof(); f.DataSet().Next())
        order << f.DataSet().FieldByName(QStringLiteral("l_entrust_serial_no")).AsInteger();
    // The buys, direction 1, stand before the sell, direction 2; within the buys 9102 comes before
    // 9101.
    EXPECT_EQ(order, (QList<qint64>{9102, 9101, 9103}));
    // The total of a security and direction is repeated on each row of the group: 300 + 500 = 800
    // on both buys.
    EXPECT_EQ(Value(9101, "amountall").toDouble(), 800);
    EXPECT_EQ(Value(9102, "amountall").toDouble(), 800);
    EXPECT_EQ(Value(9103, "amountall").toDouble(), 200) << "the sell is a group of its own";
    EXPECT_EQ(Value(9101, "C_PRICE_TYPE").toString(), QStringLiteral("限价"));
    // The key joins the code and the shown name with a bar; the checks further down set it in this
    // form.
    EXPECT_EQ(Value(9101, "C_PRICE_TYPE_KEY").toString(), QStringLiteral("0|限价"));
    EXPECT_EQ(Value(9101, "C_BUY_DIRECTION").toString(), QStringLiteral("1"));
    EXPECT_EQ(Value(9103, "C_BUY_DIRECTION").toString(), QStringLiteral("2"));
    // Despite its name this flag marks the row as selected for sending, and rows are selected when
    // loaded.
    EXPECT_TRUE(Value(9103, "B_FROZEN_FLAG").toBool());
    EXPECT_EQ(Value(9101, "cdoubleasset").toString(), QStringLiteral("2"));
    EXPECT_EQ(Value(9103, "cdoubleasset").toString(), QStringLiteral("1"));
    EXPECT_EQ(f.CheckCashFlag, QStringLiteral("1")) << "the demo company asks for the checks";
    // One amount call for the sell, one balance call for the one market of the buys.
    EXPECT_EQ(Count("svc_qry_amount"), 1);
    EXPECT_EQ(Count("svc_qry_balance"), 1);
    EXPECT_EQ(f.dsAssetMarketBalance->RecordCount(), 1) << "only the buy rows' account enters the table";
    EXPECT_GT(Value(9103, "L_ENABLE_AMOUNT").toDouble(), 0);
    const double cash = Value(9101, "EN_ENABLE_BALANCE").toDouble();
    EXPECT_GT(cash, 0);
    // A lot of 100 at 3.86 costs 386, and only whole lots count: cash of 1000 would give
    // trunc(2.59) = 2 lots, so 200.
    EXPECT_EQ(Value(9101, "L_ENABLE_AMOUNT").toDouble(), 100 * std::trunc(cash / 386));
    // Both buys draw on the same unit's cash, so each shows the full figure until one of them is
    // changed.
    EXPECT_EQ(Value(9102, "EN_ENABLE_BALANCE").toDouble(), cash);
}

TEST_F(ModifyDesk, BuyableAmountIsWholeLotsOfTheFreeCash)
{
    TfrmModifyEntrust& f = Open();
    // The prices are set before the update because the buyable amount is worked out from each
    // row's own price.
    SetRow(9101, {{QStringLiteral("EN_ENTRUST_PRICE"), 10.0}});
    SetRow(9102, {{QStringLiteral("EN_ENTRUST_PRICE"), 0.0}});
    f.UpdateAccountBuyRows(3, 31, 12345.00, QStringLiteral("CNY"), QStringLiteral("1"));
    // 12345 / 10 = 1234.5, cut down to whole lots of 100.
    EXPECT_EQ(Value(9101, "L_ENABLE_AMOUNT").toDouble(), 1200);
    EXPECT_EQ(Value(9101, "EN_ENABLE_BALANCE").toDouble(), 12345.00);
    EXPECT_EQ(Value(9102, "L_ENABLE_AMOUNT").toDouble(), 0) << "a price of 0 buys nothing";
}

TEST_F(ModifyDesk, RefusesSerialListsThatAreNotQuotedNumbers)
{
    QStringList serials;
    EXPECT_TRUE(TfrmModifyEntrust::ParseSerialList(QStringLiteral("'101','102'"), serials));
    EXPECT_EQ(serials, (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    // The list becomes part of the dialog's statement, so it must be nothing but quoted digits
    // parted by commas. An empty list, a missing quote, text after a quote and a letter between
    // quotes each refuse the whole list.
    for (const char* bad : {"", "101", "'101' or 1=1", "'1'); delete from tentrusts; --", "'1','x'"})
        EXPECT_FALSE(TfrmModifyEntrust::ParseSerialList(QString::fromLatin1(bad), serials)) << bad;
    // A refused list leaves the dialog empty; the condition in it would otherwise match every
    // entrust.
    TfrmModifyEntrust& f = Open(QStringLiteral("'9101') or (1=1"));
    EXPECT_EQ(f.DataSet().RecordCount(), 0);
}

// One entry typed into a loaded row. The row fields are written over the loaded values first, then
// text is checked; an empty message means that it is accepted. The price and the amount suites
// share this type.
struct CheckCase {
    const char* name;
    int serial;
    std::map<QString, QVariant> row;  // fields set before the entry
    const char* text;
    const char* message;
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct. It has to stay in the namespace of CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

// A class of its own, so that the price cases run only with the price test.
class PriceChecks : public ModifyDesk, public ::testing::WithParamInterface<CheckCase> { };

TEST_P(PriceChecks, GiveTheLastFailingMessage)
{
    const CheckCase& c = GetParam();
    TfrmModifyEntrust& f = Open();
    SetRow(c.serial, c.row);
    // The check takes no serial and works on the current row, so the row is made current once
    // more.
    Row(c.serial);
    double price = 0;
    EXPECT_EQ(f.CheckPriceText(QString::fromUtf8(c.text), price), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Modify, PriceChecks,
    ::testing::Values(
        CheckCase{"NotANumber", 9101, {}, "x1", "请输入正确的委托价格！"}, CheckCase{"Accepted", 9101, {}, "12.35", ""},
        CheckCase{"OffTheTick", 9101, {}, "12.345", "委托价格必须是0.010的整数倍"},
        CheckCase{"Zero", 9101, {}, "0", "委托价格必须大于零"},
        CheckCase{"ZeroOfHongKongType1",
                  9101,
                  {{"c_market_no", "H"}, {"C_PRICE_TYPE_KEY", "1|竞价"}, {"c_stock_type", "x"}},
                  "0",
                  ""},
        CheckCase{"PledgeDirection", 9101, {{"c_entrust_direction", "U"}}, "3.9", "债券质押类业务不能修改委托价格"},
        CheckCase{"MarketPriceType", 9101, {{"C_PRICE_TYPE_KEY", "a|五档即成剩撤"}}, "3.9", "市价委托不能修改委托价格"},
        CheckCase{"AboveTheUpperLimit",
                  9101,
                  {{"EN_UP_PRICE", 4.25}, {"en_uplimited_ratio", 0.1}},
                  "4.30",
                  "委托价格不得超过涨停价格[4.25]"},
        CheckCase{"UpperLimitWithRatio0", 9101, {{"EN_UP_PRICE", 4.25}, {"en_uplimited_ratio", 0.0}}, "4.30", ""},
        CheckCase{"BelowTheLowerLimit",
                  9101,
                  {{"EN_DOWN_PRICE", 3.50}, {"en_downlimited_ratio", 0.1}},
                  "3.40",
                  "委托价格不得低于跌停价格[3.5]"},
        CheckCase{"NoLimitForShenzhenBondTypes",
                  9101,
                  {{"c_market_no", "2"}, {"c_stock_type", "3"}, {"EN_UP_PRICE", 4.25}, {"en_uplimited_ratio", 0.1}},
                  "4.30",
                  ""},
        CheckCase{"ShanghaiConversionAt100", 9101, {{"c_entrust_direction", "A"}}, "100", ""},
        CheckCase{"ShanghaiConversionElse", 9101, {{"c_entrust_direction", "A"}}, "99.99", "上交所债转股价格必须为100"},
        CheckCase{"ShenzhenConversion",
                  9101,
                  {{"c_entrust_direction", "A"}, {"c_market_no", "2"}},
                  "1",
                  "深交所债转股价格必须为0"},
        CheckCase{"AboveTheInstructionPriceOfABuy",
                  9101,
                  {{"l_daily_instruction_no", 900001}, {"C_INSTR_PRICETYPE", "1"}, {"instr_price", 3.88}},
                  "3.90",
                  "限价买入委托价格不能大于指令价格"},
        CheckCase{"BelowTheInstructionPriceOfASell",
                  9103,
                  {{"l_daily_instruction_no", 900001}, {"C_INSTR_PRICETYPE", "1"}, {"instr_price", 3.88}},
                  "3.80",
                  "限价卖出委托价格不能小于指令价格"},
        CheckCase{"CashOfARaisedBuy",
                  9101,
                  {{"L_ENTRUST_AMOUNT", 1000}, {"amountall", 1000}, {"EN_ENABLE_BALANCE", 100.0}},
                  "3.86",
                  "买入金额小于可用金额"},
        // The later failure wins over the earlier one.
        CheckCase{"TickThenCash",
                  9101,
                  {{"L_ENTRUST_AMOUNT", 1000}, {"amountall", 1000}, {"EN_ENABLE_BALANCE", 100.0}},
                  "3.865",
                  "买入金额小于可用金额"}),
    testing_support::ByName());

// Separate from the price suite, as each class is run with its own list of cases.
class AmountChecks : public ModifyDesk, public ::testing::WithParamInterface<CheckCase> { };

TEST_P(AmountChecks, GiveTheLastFailingMessage)
{
    const CheckCase& c = GetParam();
    TfrmModifyEntrust& f = Open();
    // Switched on here, so that the cases on sellable and buyable amounts don't depend on the
    // desk's settings.
    f.CheckPositionFlag = QStringLiteral("1");
    SetRow(c.serial, c.row);
    Row(c.serial);
    double amount = 0;
    EXPECT_EQ(f.CheckAmountText(QString::fromUtf8(c.text), amount), QString::fromUtf8(c.message));
}

// The amount already entrusted counts as available again. The sell has 200 placed and 100 more
// sellable, so 300 passes and 400 fails. The buy holds 300 of an instruction with 100 left, which
// makes 400 the most, and 500 fails. An empty text is taken as 0 and so fails as not above zero,
// not as a wrong number.
INSTANTIATE_TEST_SUITE_P(
    Modify, AmountChecks,
    ::testing::Values(CheckCase{"NotANumber", 9101, {}, "a", "请输入数字"},
                      CheckCase{"EmptyIsZero", 9101, {}, "", "委托数量必须大于零"},
                      CheckCase{"Accepted", 9101, {}, "400", ""},
                      CheckCase{"BeyondTheSellable", 9103, {{"L_ENABLE_AMOUNT", 100.0}}, "400", "委托数量超过可卖数量"},
                      CheckCase{"WithinTheSellable", 9103, {{"L_ENABLE_AMOUNT", 100.0}}, "300", ""},
                      CheckCase{"BeyondTheBuyable", 9101, {{"EN_ENABLE_BALANCE", 100.0}}, "1000", "委托数量超过可买数量"},
                      CheckCase{"BeyondTheInstruction",
                                9101,
                                {{"l_daily_instruction_no", 900001}, {"instr_amount", 100.0}},
                                "500",
                                "委托数量不能超过指令未完成数量"}),
    testing_support::ByName());

TEST_F(ModifyDesk, PriceTypeMustBeOffered)
{
    TfrmModifyEntrust& f = Open();
    Row(9101);
    // A genuine price type name is still refused if the current row doesn't offer it; the next one
    // is offered.
    EXPECT_EQ(f.CheckPriceTypeText(QStringLiteral("对手方最优")), QStringLiteral("请输入合法的价格类型"));
    EXPECT_EQ(f.CheckPriceTypeText(QStringLiteral("五档即成剩撤")), QString());
    // A row of an instruction line of a limit price offers the limit types only.
    SetRow(9101, {{QStringLiteral("C_INSTR_PRICETYPE"), QStringLiteral("1")}});
    f.FillPriceTypeLists();
    // Names and keys are parallel lists, so entry n of one belongs to entry n of the other. They
    // are filled from the current row and must be filled again after the row or its fields change.
    EXPECT_EQ(f.PriceTypeNames, QStringList{QStringLiteral("限价")});
    EXPECT_EQ(f.PriceTypeKeys, QStringList{QStringLiteral("0|限价")});
    SetRow(9101, {{QStringLiteral("C_INSTR_PRICETYPE"), QStringLiteral("2")}});
    f.FillPriceTypeLists();
    // With instruction price type "2" nothing is offered, and the old entries must not remain.
    EXPECT_TRUE(f.PriceTypeNames.isEmpty());
}

TEST_F(ModifyDesk, AmountRoundsDownToTheLotAndUpdatesTheGroup)
{
    TfrmModifyEntrust& f = Open();
    Row(9101);
    // The comma is accepted as grouping, and 1550 is cut down to 15 lots of 100 instead of being
    // refused.
    ASSERT_TRUE(f.kwqrybaseL_ENTRUST_AMOUNTSetText(QStringLiteral("1,550")));
    EXPECT_EQ(Value(9101, "L_ENTRUST_AMOUNT").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(Value(9101, "EN_BALANCE").toDouble(), 1500 * 3.86);
    EXPECT_EQ(Value(9101, "c_changed").toString(), QStringLiteral("1"));
    // The other row of the group gets the new total as well: 1500 + 500.
    EXPECT_EQ(Value(9102, "amountall").toDouble(), 2000);
    // Back to the load value: unchanged again, still selected.
    Row(9101);
    // 300 is the amount the row was loaded with. The changed mark compares with the load value, so
    // returning to it clears the mark, but the selection isn't taken back.
    ASSERT_TRUE(f.kwqrybaseL_ENTRUST_AMOUNTSetText(QStringLiteral("300")));
    EXPECT_EQ(Value(9101, "c_changed").toString(), QStringLiteral("0"));
    EXPECT_TRUE(Value(9101, "B_FROZEN_FLAG").toBool());
}

TEST_F(ModifyDesk, APriceCascadesToTheRowsOfItsSecurityAndDirection)
{
    TfrmModifyEntrust& f = Open();
    ASSERT_TRUE(f.CascadeToGroup) << "no saved setting: on";
    // Unselected on purpose, to show that a price arriving from another row selects this one
    // again.
    SetRow(9102, {{QStringLiteral("B_FROZEN_FLAG"), false}});
    // SetRow has left 9102 current, and the price must be typed into 9101.
    Row(9101);
    ASSERT_TRUE(f.kwqrybaseEN_ENTRUST_PRICESetText(QStringLiteral("3.90")));
    for (int serial : {9101, 9102}) {
        EXPECT_DOUBLE_EQ(Value(serial, "EN_ENTRUST_PRICE").toDouble(), 3.90) << serial;
        EXPECT_EQ(Value(serial, "c_changed").toString(), QStringLiteral("1")) << serial;
        EXPECT_TRUE(Value(serial, "B_FROZEN_FLAG").toBool()) << serial << " is selected by the change";
    }
    // The cascade recalculates the value of the other row too, not just its price.
    EXPECT_DOUBLE_EQ(Value(9102, "EN_BALANCE").toDouble(), 500 * 3.90);
    EXPECT_EQ(Value(9103, "c_changed").toString(), QStringLiteral("0")) << "the sell keeps its price";
}

TEST_F(ModifyDesk, TwoBuyRowsShareTheirAccountsCash)
{
    TfrmModifyEntrust& f = Open();
    const double cash = Value(9102, "EN_ENABLE_BALANCE").toDouble();
    // The value at load is the baseline: only what a row takes beyond it reduces the cash of the
    // others.
    const double old = Value(9101, "en_old_balance").toDouble();
    SetRow(9101, {{QStringLiteral("EN_BALANCE"), old + 5000}});
    // Runs on 9101, which SetRow left current, and passes the change on to the other buy of the
    // account.
    f.kwqrybaseEN_BALANCEChange();
    EXPECT_DOUBLE_EQ(Value(9102, "EN_ENABLE_BALANCE").toDouble(), cash - 5000);
    // The smaller cash is turned into whole lots again, at 386 a lot.
    EXPECT_EQ(Value(9102, "L_ENABLE_AMOUNT").toDouble(), 100 * std::trunc((cash - 5000) / 386));
    SetRow(9101, {{QStringLiteral("EN_BALANCE"), old}});
    f.kwqrybaseEN_BALANCEChange();
    // Going back to the loaded value returns the full cash, so repeated edits don't wear it down.
    EXPECT_DOUBLE_EQ(Value(9102, "EN_ENABLE_BALANCE").toDouble(), cash);
}

TEST_F(ModifyDesk, UnchangedRowsSendNothing)
{
    TfrmModifyEntrust& f = Open();
    Seen seen;
    // Set up before sending, because the message appears during SendReplacements and must be
    // answered there.
    Answer(seen);
    EXPECT_FALSE(f.SendReplacements());
    // The text may stand in any of the box's labels, so they are joined before the search.
    EXPECT_EQ(seen.labels.join(QString()).contains(QStringLiteral("未修改记录")), true)
        << seen.labels.join(u'/').toStdString();
    EXPECT_EQ(Count("svc_replace_entr"), 0);
    EXPECT_FALSE(Value(9101, "B_FROZEN_FLAG").toBool()) << "unchanged rows are unselected";
}

TEST_F(ModifyDesk, TwoReplacedAndOneRefusedShowThePartialList)
{
    TfrmModifyEntrust& f = Open();
    // With the cascade on, the first price would already change 9102 as well; here each row is
    // changed by its own entry.
    f.CascadeToGroup = false;
    for (int serial : {9101, 9102, 9103}) {
        Row(serial);
        ASSERT_TRUE(f.kwqrybaseEN_ENTRUST_PRICESetText(QStringLiteral("3.88"))) << serial;
    }
    // Meanwhile the sell went into a modify elsewhere: the back office refuses it.
    bo_.exec(QStringLiteral("update tentrusts set c_modify_status = '2' where l_entrust_serial_no = 9103"));
    // Subscribed before sending, or the notice of the modification could pass before anyone
    // listens.
    PushSubscription modified("1009", pushes::OperatorFilter(2).toStdString().c_str());
    ASSERT_TRUE(modified.subscribed()) << modified.error();
    Seen seen;
    Answer(seen);
    EXPECT_FALSE(f.SendReplacements()) << "the dialog stays open";
    EXPECT_EQ(seen.title, QStringLiteral("下达部分失败,2笔下达成功, 1笔下达失败。"));
    EXPECT_EQ(seen.rows.size(), 3);
    // All three rows travel in one call, and the reply settles each row by itself: one refusal
    // doesn't undo the other two.
    EXPECT_EQ(Count("svc_replace_entr"), 1);
    QList<qint64> replacements;
    for (int serial : {9101, 9102}) {
        EXPECT_EQ(Value(serial, "b_Modifyed").toString(), QStringLiteral("1")) << serial;
        // A replaced row no longer counts as changed, so sending again from the open dialog would
        // leave it out.
        EXPECT_EQ(Value(serial, "c_changed").toString(), QStringLiteral("0")) << serial;
        const qint64 now = Value(serial, "l_entrust_modify_no").toLongLong();
        EXPECT_GT(now, 0) << serial;
        // A replacement is a new entrust with a serial of its own, kept beside the old serial,
        // which still identifies the row.
        EXPECT_NE(now, serial);
        replacements << now;
        EXPECT_EQ(Value(serial, "l_batch_serial_no").toLongLong(), 9100) << "the replacement joins the batch";
    }
    EXPECT_EQ(Value(9103, "b_Modifyed").toString(), QStringLiteral("0"));
    Database& db = bo_.office().database();
    // The old entrusts stay in the table, marked by entrust status 9 and modify status 3.
    for (int serial : {9101, 9102})
        EXPECT_EQ(db.scalar(QStringLiteral("select c_entrust_status || c_modify_status from tentrusts where "
                                           "l_entrust_serial_no = ?"),
                            {serial})
                      .toString(),
                  QStringLiteral("93"));
    // The first replacement, that of 9101, is looked up by its new serial and carries the new
    // price.
    EXPECT_DOUBLE_EQ(
        db.scalar(QStringLiteral("select en_entrust_price from tentrusts where l_entrust_serial_no = ?"), {replacements[0]})
            .toDouble(),
        3.88);
    ASSERT_TRUE(modified.waitFor(1));
}

TEST_F(ModifyDesk, OneReplacedWithThePromptOffClosesAtOnce)
{
    TfrmModifyEntrust& f = Open();
    f.CascadeToGroup = false;
    Row(9101);
    ASSERT_TRUE(f.kwqrybaseL_ENTRUST_AMOUNTSetText(QStringLiteral("200")));
    // With the result prompt on, btnYesClick would stop at a box that nothing here answers.
    ASSERT_FALSE(f.ShowResult);
    f.btnYesClick();
    EXPECT_EQ(f.result(), int(mrOk));
    std::vector<RSubscribeData> entrusts;
    std::vector<RSubscribeInstrData> instructions;
    // Collects what the dialog's opener needs to update its own lists. Of the three loaded rows
    // only the replaced one is returned.
    ReadModifiedEntrusts(f.DataSet(), entrusts, instructions);
    ASSERT_EQ(entrusts.size(), 1u);
    EXPECT_EQ(entrusts[0].l_entrust_serial_no, 9101);
    EXPECT_GT(entrusts[0].l_entrust_modify_no, 0);
    EXPECT_EQ(entrusts[0].en_entrust_amount, 200);
    EXPECT_EQ(entrusts[0].c_price_type, QStringLiteral("0"));
    ASSERT_EQ(instructions.size(), 1u);
    // The instruction gets the difference, 200 - 300 = -100, whereas the entrust record above
    // holds the full new amount.
    EXPECT_EQ(instructions[0].en_entrust_amount, -100) << "new less old";
    EXPECT_TRUE(instructions[0].b_modified);
}

TEST_F(ModifyDesk, SeveralRowsAreConfirmedInOneList)
{
    // Set before Open, as the dialog has already taken the setting over when the next assertion
    // reads it.
    testing_support::host::State().secConfirm = true;
    TfrmModifyEntrust& f = Open();
    ASSERT_TRUE(f.ConfirmBeforeSend);
    Row(9101);
    // One entry, but the cascade changes both buys, which is why the list below speaks of 2.
    ASSERT_TRUE(f.kwqrybaseEN_ENTRUST_PRICESetText(QStringLiteral("3.90")));
    Seen seen;
    // The false answers the confirmation with a cancel.
    Answer(seen, false);
    EXPECT_FALSE(f.SendReplacements());
    EXPECT_EQ(seen.title, QStringLiteral("委托买入2笔。"));
    ASSERT_EQ(seen.rows.size(), 2);
    // Each row shows the old and the new price side by side.
    EXPECT_TRUE(seen.rows[0].contains(QStringLiteral("3.86->3.90"))) << seen.rows[0].toStdString();
    EXPECT_EQ(Count("svc_replace_entr"), 0) << "cancelled at the confirmation";
}

}  // namespace

namespace {

// As the operator types it: F2 on the cell, the text, Return.
TEST_F(ModifyDesk, APriceTypedIntoTheGridIsStored)
{
    TfrmModifyEntrust& f = Open();
    QAbstractItemModel* m = f.dbgrdhEntrust->model();
    // The field's index in the dataset serves as the column of the grid's model.
    const int price = f.DataSet().FieldByName(QStringLiteral("EN_ENTRUST_PRICE")).Index();
    f.activateWindow();
    f.dbgrdhEntrust->setFocus();
    // Row 0 is entrust 9102, the first in the load order.
    f.dbgrdhEntrust->setCurrentIndex(m->index(0, price));
    QTest::keyClick(f.dbgrdhEntrust, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The viewport may hold line edits that aren't shown; the visible one is the editor F2 has
    // opened.
    for (QLineEdit* e : f.dbgrdhEntrust->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor);
    // Selected first, so that the typed digits replace the old price instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3.85"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor once the key's queued call runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->index(0, price).data().toString() == QStringLiteral("3.850"); }));
    EXPECT_EQ(f.DataSet().FieldByName(QStringLiteral("c_changed")).AsString(), QStringLiteral("1"));
}

}  // namespace

namespace {

// The dialog over the three entrusts with a changed price, and its confirmation list.
class ScreensModifyDesk : public ModifyDesk { };

TEST_F(ScreensModifyDesk, DialogAndConfirmation)
{
    // Ends the test here unless the run is meant to produce screens.
    TARN_SCREENS_ONLY();
    testing_support::host::State().secConfirm = true;
    TfrmModifyEntrust& f = Open();
    Row(9101);
    ASSERT_TRUE(f.kwqrybaseEN_ENTRUST_PRICESetText(QStringLiteral("3.90")));
    EXPECT_TRUE(testing_support::SaveScreen(&f, QStringLiteral("modifyentrust.png")));
    // The callback must be waiting before SendReplacements opens the confirmation. Closing the box
    // there ends the call without confirming.
    WhenModal([](QWidget* w) {
        EXPECT_TRUE(testing_support::SaveScreen(w, QStringLiteral("modifyconfirm.png")));
        w->close();
    });
    f.SendReplacements();
}

}  // namespace

namespace {

// A reply naming only the "-1" row counts nothing: the operator is told to look at the entrusts.
TEST_F(ModifyDesk, AReplyThatNamesNoEntrustSaysSo)
{
    TfrmModifyEntrust& f = Open();
    Row(9101);
    ASSERT_TRUE(f.kwqrybaseEN_ENTRUST_PRICESetText(QStringLiteral("3.90")));
    // The scripted reply reports ErrCode 0 but names only serial -1. A success code alone must not
    // be taken as proof that the entrust was replaced.
    bo_.office().loadScript(R"({"services": {"svc_replace_entr": {"reply": {"datasets": [{"name": "", "fields": [
        {"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
        {"name": "l_entrust_serial_no", "type": "I"}, {"name": "l_entrust_modify_no", "type": "I"},
        {"name": "l_report_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"}],
        "rows": [[0, "", -1, 0, 0, 0]]}]}}}})");
    Seen seen;
    Answer(seen);
    EXPECT_FALSE(f.SendReplacements());
    EXPECT_TRUE(seen.labels.join(u'/').contains(QStringLiteral("委托出错:委托修改的应答没有列出任何委托，请检查委托查询。")))
        << seen.labels.join(u'/').toStdString();
    // With no reply row for 9101 it is neither marked as replaced nor cleared as changed, so the
    // operator's new price isn't lost.
    EXPECT_EQ(Value(9101, "b_Modifyed").toString(), QStringLiteral("0"));
    EXPECT_EQ(Value(9101, "c_changed").toString(), QStringLiteral("1")) << "still to be sent";
}

}  // namespace
