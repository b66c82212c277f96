// The shared order routines against the demo desk's reference data: the status map, the
// price-spread and trading-unit checks, the corporate-action switch and the lock buttons'
// round trip through the operator's LockConfig.ini.
#include "orders/queries/forminstrpublic.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/tests/boxcatcher.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// One kind and value with the icon and text expected for it. A null icon marks a pair the map does
// not list, and the text of such a row is not read.
struct StatusCase {
    const char* name;
    const char* kind;
    const char* value;
    const char* icon;  // nullptr: the caller's texts stay
    const char* text;
};

// Has no desk behind it, unlike the other fixtures here: the map is asked with texts alone.
class StatusMap : public ::testing::TestWithParam<StatusCase> { };

// Both outputs start as "kept", which tells an untouched output from one that was cleared. The
// result is expected to be true for unlisted pairs as well, so a caller cannot learn from it
// whether the pair was found.
TEST_P(StatusMap, GivesTheIconAndTextOrLeavesThemAlone)
{
    const StatusCase& c = GetParam();
    QString icon = QStringLiteral("kept"), text = QStringLiteral("kept");
    EXPECT_TRUE(GetStatusIconText(QString::fromUtf8(c.kind), QString::fromUtf8(c.value), icon, text));
    EXPECT_EQ(icon, c.icon ? QString::fromUtf8(c.icon) : QStringLiteral("kept"));
    EXPECT_EQ(text, c.icon ? QString::fromUtf8(c.text) : QStringLiteral("kept"));
}

// The rows worth keeping are the edges: "a" and "A" share an icon but not a text, an empty
// validity reads as invalid, and kind 1007 sends values such as "X" and "true" to the instruction
// text while an empty one is partial.
const StatusCase kStatusCases[] = {
    {"UnlistedEntrustStatus", "1002", "0", nullptr, nullptr},
    {"UnlistedKind", "1010", "1", nullptr, nullptr},
    {"ValidInstruction", "1000", "1", "png.ins.valid", "有效"},
    {"EmptyValidityIsInvalid", "1000", "", "png.ins.invalid", "无效"},
    {"LowerCaseA", "1002", "a", "png.entr.weiche_daiche_zheche", "待撤"},
    {"UpperCaseA", "1002", "A", "png.entr.weiche_daiche_zheche", "未撤"},
    {"WasteEntrust", "1002", "5", "png.entr.chefei_feidan", "废单"},
    {"Reported", "1002", "4", "png.entr.yibao", "已报"},
    {"UnlistedLaunchFlag", "1003", "H", nullptr, nullptr},
    {"ModifyLaunch", "1003", "G", "png.launch.modify", "修改委托"},
    {"EmptyCheckIsPartial", "1007", "", "png.inscheckbox.partcheck", "部分选中"},
    {"OtherCheckIsInstruction", "1007", "X", "png.inscheckbox.insamount", "指令选中"},
    {"CheckIsCaseSensitive", "1007", "true", "png.inscheckbox.insamount", "指令选中"},
    {"Sell", "1008", "2", "png.inscheckbox.insamount", "卖出"},
    {"UnlistedBuySellMark", "1008", "3", nullptr, nullptr},
    {"StopLoss", "1009", "2", "png.ins.warn2", "止损"},
};
INSTANTIATE_TEST_SUITE_P(Status, StatusMap, ::testing::ValuesIn(kStatusCases), testing_support::ByName());

// 600000SS: Shanghai ("1"), type "0".
class OrderChecks : public ViewDesk {
protected:
    // Sets the price step for the market and type of 600000SS. Seventeen significant digits carry
    // a double through the text unchanged; fewer could store a slightly different step than the
    // case names.
    void Spread(double step)
    {
        Exec(QStringLiteral("update tpriceinterval set en_price_step = %1 where c_market_no = '1' and c_stock_type = '0'")
                 .arg(step, 0, 'g', 17),
             QStringLiteral("tpriceinterval"));
    }
};

// A spread, a price and the message expected. The empty message doubles as the flag for a passing
// case, so it must be "" and not null: the test reads its first character.
struct TickCase {
    const char* name;
    double spread;
    double price;
    const char* message;  // empty: passes
};

// WithParamInterface and not TestWithParam, because the desk fixture already brings the test base
// class and a second one would clash.
class PriceTick : public OrderChecks, public ::testing::WithParamInterface<TickCase> { };

// The message starts as "old" and a passing price is expected to give an empty one, so
// CheckPriceTick has to clear it on success. IsPriceTickValid must agree with the 0 or -1 in every
// case.
TEST_P(PriceTick, NamesPriceAndSpreadWithTheSpreadsDecimals)
{
    const TickCase& c = GetParam();
    Spread(c.spread);
    QString msg = QStringLiteral("old");
    const int result = CheckPriceTick(QStringLiteral("600000SS"), &msg, c.price);
    EXPECT_EQ(msg, QString::fromUtf8(c.message));
    EXPECT_EQ(result, *c.message ? -1 : 0);
    EXPECT_EQ(IsPriceTickValid(QStringLiteral("600000SS"), c.price), !*c.message);
}

// The spread sets the decimals shown, with at least two: a spread of 1 prints 10.50 and [1.00]. At
// 0.001 the price 10.0004 is refused but printed as 10.000, so the message can show a price that
// looks valid. 7.853 and 0.001 have no exact binary form, so that row also holds the check to some
// tolerance.
const TickCase kTickCases[] = {
    {"OffTheFiveCentSpread", 0.05, 10.02, "价格[10.02]不满足最小价差[0.05]要求!"},
    {"OnTheFiveCentSpread", 0.05, 10.05, ""},
    {"ThreeDecimalsForAThousandth", 0.001, 10.0004, "价格[10.000]不满足最小价差[0.001]要求!"},
    {"OnTheThousandth", 0.001, 7.853, ""},
    {"TwoDecimalsForAWholeSpread", 1, 10.5, "价格[10.50]不满足最小价差[1.00]要求!"},
    {"OnTheWholeSpread", 1, 12, ""},
};
INSTANTIATE_TEST_SUITE_P(Ticks, PriceTick, ::testing::ValuesIn(kTickCases), testing_support::ByName());

// A missing row is a failure, not a free pass. The market's name is left out of the comparison,
// which looks at the start and the tail of the message.
TEST_F(OrderChecks, AMissingSpreadAsksForMaintenance)
{
    Exec(QStringLiteral("delete from tpriceinterval where c_market_no = '1' and c_stock_type = '0'"),
         QStringLiteral("tpriceinterval"));
    QString msg;
    EXPECT_EQ(CheckPriceTick(QStringLiteral("600000SS"), &msg, 7.85), -1);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("市场["))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("],币种[CNY],对应价格[7.85]在最小买卖价差表中找不到对应记录,请维护!")))
        << msg.toStdString();
    EXPECT_FALSE(IsPriceTickValid(QStringLiteral("600000SS"), 7.85));
    // The message pointer may be null; the result must be the same without it.
    EXPECT_EQ(CheckPriceTick(QStringLiteral("600000SS"), nullptr, 7.85), -1);
}

// The direction's class comes from the two flags, not from its number, so a case can pair any
// direction with either class. As in TickCase, an empty message means the amount passes.
struct UnitCase {
    const char* name;
    const char* direction;
    const char* buyFlag;
    const char* sellFlag;
    int buyUnit, sellUnit;
    long long amount;
    const char* message;  // empty: passes
};

class TradeUnit : public OrderChecks, public ::testing::WithParamInterface<UnitCase> { };

// Writes the flags and units to the reference tables before asking. Here a passing amount must
// leave the message "untouched", whereas CheckPriceTick clears its message on success.
TEST_P(TradeUnit, ChecksTheDirectionsUnit)
{
    const UnitCase& c = GetParam();
    Exec(QStringLiteral("update tentrustdirection set c_buy_flag = '%1', c_sell_flag = '%2' "
                        "where c_entrust_direction = '%3'")
             .arg(QString::fromUtf8(c.buyFlag), QString::fromUtf8(c.sellFlag), QString::fromUtf8(c.direction)),
         QStringLiteral("tentrustdirection"));
    Exec(QStringLiteral("update tstockinfo set l_amount_per_hand = %1, l_sell_unit = %2 where vc_inter_code = '600000SS'")
             .arg(c.buyUnit)
             .arg(c.sellUnit),
         QStringLiteral("tstockinfo"));
    QString msg = QStringLiteral("untouched");
    const bool ok = CheckTradeUnit(QStringLiteral("600000SS"), QString::fromUtf8(c.direction), msg, c.amount);
    EXPECT_EQ(ok, !*c.message);
    EXPECT_EQ(msg, *c.message ? QString::fromUtf8(c.message) : QStringLiteral("untouched"));
}

// Directions 5 and 6 cross over: 6 in a buy class is held to the sell unit (155 is no multiple of
// 10), and 5 in a sell class to the buy unit (150 fails on 100, though the sell unit of 10 would
// take it). With neither flag set, the amount is checked only when both units are equal: 155
// passes with 100 and 10 but fails with 10 and 10. The number after the bar repeats the unit that
// was missed. A unit of 0 gives the maintenance message, even for an amount of 100.
const UnitCase kUnitCases[] = {
    {"BuyOffTheBuyUnit", "1", "1", "0", 100, 1, 150, "不符合最小买入单位[100]的整数倍|100"},
    {"BuyOnTheBuyUnit", "1", "1", "0", 100, 1, 200, ""},
    {"SellByTheSellUnit", "2", "0", "1", 100, 1, 150, ""},
    {"DirectionSixOfABuyClassTakesTheSellUnit", "6", "1", "0", 100, 10, 155, "不符合最小卖出单位[10]的整数倍|10"},
    {"DirectionFiveOfASellClassTakesTheBuyUnit", "5", "0", "1", 100, 10, 150, "不符合最小买入单位[100]的整数倍|100"},
    {"NeitherClassWithDifferentUnitsPasses", "5", "0", "0", 100, 10, 155, ""},
    {"NeitherClassWithOneUnit", "5", "0", "0", 10, 10, 155, "不符合最小买卖单位[10]的整数倍|10"},
    {"BuyUnitBelowOne", "1", "1", "0", 0, 1, 100, "不符合最小买卖单位的整数倍:证券[浦发银行]最小买卖单位维护异常!"},
    {"CrossedSellUnitBelowOne", "6", "1", "0", 100, 0, 100,
     "不符合最小买卖单位的整数倍:证券[浦发银行]最小买卖单位维护异常!"},
    {"CrossedBuyUnitBelowOne", "5", "0", "1", 0, 100, 100, "不符合最小买卖单位的整数倍:证券[浦发银行]最小买卖单位维护异常!"},
    {"NeitherClassWithNoUnit", "5", "0", "0", 0, 0, 100, "不符合最小买卖单位的整数倍:证券[浦发银行]最小买卖单位维护异常!"},
};
INSTANTIATE_TEST_SUITE_P(Units, TradeUnit, ::testing::ValuesIn(kUnitCases), testing_support::ByName());

// The first check must run before the update, while the switch is still off and 600000SS passes
// without an action of its own. Once it is on, the same code fails.
TEST_F(OrderChecks, CorporateActionsCountOnlyWhileTheSwitchIsOn)
{
    EXPECT_TRUE(HasCorpAction433(QStringLiteral("600000SS"))) << "switch off: any code";
    Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 60101"),
         QStringLiteral("tsysparameter"));
    EXPECT_TRUE(HasCorpAction433(QStringLiteral("600036SS")));
    EXPECT_FALSE(HasCorpAction433(QStringLiteral("600036"))) << "kept by the inter code";
    EXPECT_FALSE(HasCorpAction433(QStringLiteral("600000SS")));
    EXPECT_FALSE(HasCorpAction433(QStringLiteral("x' or '1'='1"))) << "the code is a value, not SQL";
    // 600036SS passed a moment ago with the switch on, so the changed check status alone can turn
    // the answer here.
    Exec(QStringLiteral("update tcorpactioninfo set c_check_status = '1' where vc_scrip_code = '600036SS'"), QString());
    EXPECT_FALSE(HasCorpAction433(QStringLiteral("600036SS"))) << "unchecked actions do not count";
}

class LockToggles : public ViewDesk {
protected:
    // Opens the file anew for each read, so the tests see what was written and not a control's
    // state. The default "absent" tells a missing key from a stored "0" or an empty value.
    QString Stored(const QString& key)
    {
        return IniFile(LockConfigFileName()).readString(QStringLiteral("frmTest"), key, QStringLiteral("absent"));
    }
    // Declared before button, which takes it as parent while the members are being made. The form
    // also deletes the controls that the tests create with new.
    QWidget form;
    QPushButton* button = new QPushButton(QStringLiteral("锁定"), &form);
};

// The control's and the button's object names are the keys in the file, so both are set before the
// first toggle. A locked edit turns read-only, where the date and the combo below are disabled.
TEST_F(LockToggles, AnEditLocksAndUnlocksThroughTheFile)
{
    auto* edit = new TKwEdit(&form);
    edit->setObjectName(QStringLiteral("edtAmount"));
    button->setObjectName(QStringLiteral("btnLockAmount"));
    edit->SetValueText(QStringLiteral("300"));
    ToggleEditLock(edit, button, QStringLiteral("frmTest"));
    EXPECT_EQ(button->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(Stored(QStringLiteral("btnLockAmount")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("edtAmount")), QStringLiteral("300"));

    ToggleEditLock(edit, button, QStringLiteral("frmTest"));
    EXPECT_EQ(button->text(), QStringLiteral("锁定"));
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(Stored(QStringLiteral("btnLockAmount")), QStringLiteral("0"));
}

// The stored flag has to be read by the kind of control: "0" is a locked date but an unlocked
// combo. The date itself is kept as 2026-12-18.
TEST_F(LockToggles, DateAndComboStoreTheirOwnBooleans)
{
    auto* date = new TKwDateTimePicker(&form);
    date->setObjectName(QStringLiteral("dtpEnd"));
    date->setDate(QDate(2026, 12, 18));
    auto* dateButton = new QPushButton(QStringLiteral("锁定"), &form);
    dateButton->setObjectName(QStringLiteral("btnLockDate"));
    ToggleDateLock(date, dateButton, QStringLiteral("frmTest"));
    EXPECT_FALSE(date->isEnabled());
    EXPECT_EQ(Stored(QStringLiteral("btnLockDate")), QStringLiteral("0")) << "a locked date stores false";
    EXPECT_EQ(Stored(QStringLiteral("dtpEnd")), QStringLiteral("2026-12-18"));

    auto* combo = new TKwComboBox(&form);
    combo->setObjectName(QStringLiteral("cbbDirection"));
    combo->addItems({QStringLiteral("1|买入"), QStringLiteral("2|卖出")});
    // Selected by its key; the file must later hold "2" and not the whole item "2|卖出".
    combo->SetValue(QStringLiteral("2"));
    button->setObjectName(QStringLiteral("btnLockDirection"));
    ToggleComboLock(combo, button, QStringLiteral("frmTest"), QStringLiteral("委托方向"));
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(Stored(QStringLiteral("btnLockDirection")), QStringLiteral("1")) << "a locked combo stores true";
    EXPECT_EQ(Stored(QStringLiteral("cbbDirection")), QStringLiteral("2"));
    ToggleComboLock(combo, button, QStringLiteral("frmTest"), QStringLiteral("委托方向"));
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(Stored(QStringLiteral("btnLockDirection")), QStringLiteral("0"));
}

// The refusal still writes to the file: the lock key is expected as "0", not "absent". The button
// keeps its caption, so the next click is again an attempt to lock.
TEST_F(LockToggles, AnEmptyComboAsksForAValueAndStaysUnlocked)
{
    auto* combo = new TKwComboBox(&form);
    combo->setObjectName(QStringLiteral("cbbDirection"));
    button->setObjectName(QStringLiteral("btnLockDirection"));
    // Made before the toggle, so that it is in place when the message box comes up.
    BoxCatcher boxes;
    ToggleComboLock(combo, button, QStringLiteral("frmTest"), QStringLiteral("委托方向"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("请选择委托方向后再锁定!")});
    EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("提示")});
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("锁定"));
    EXPECT_EQ(Stored(QStringLiteral("btnLockDirection")), QStringLiteral("0"));
}

}  // namespace
