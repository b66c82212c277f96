/*
 * Checks prices and amounts against market rules, locks input controls, asks for enabled balances
 * and amounts, sends batches of instructions and words the refusals and confirmations of
 * withdraws. Reference data comes from memory stores opened by name, and a missing row is replaced
 * by a substitute such as empty text, zero or the code itself. The lock toggles each describe
 * their control in a LockTarget and share one routine for switching, saving and rolling back. A
 * batch passes through row completion, risk trial, confirmation and sending in that order. An
 * ErrCode of -1 in an instruction's Result is the mark that takes it out of the later steps.
 */
#include "orders/queries/forminstrpublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrissue.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/enable/ordercall.h"

#include <QAbstractButton>
#include <QStringList>

#include <cmath>
#include <functional>
#include <unordered_map>

namespace orders {

namespace {

// Cached rows hold GBK bytes, so their texts are compared and shown only after decoding. A null
// pointer becomes an empty string.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// Both pointers refer to string literals, so an entry owns nothing and can be copied freely. The
// reader decodes them as UTF-8, unlike the GBK texts of the cached rows.
struct StatusEntry {
    const char* icon;
    const char* text;
};

// Kind + '|' + value; the kinds whose every other value means something are handled apart.
const std::unordered_map<std::string, StatusEntry>& StatusMap()
{
    // Built on the first call and then shared. Keys are case-sensitive: "1002|A" and "1002|a" are
    // separate entries. "1007|" is a real key too, reached when the value is empty.
    static const std::unordered_map<std::string, StatusEntry> map = {
        {"1000|1", {"png.ins.valid", "有效"}},
        {"1001|1", {"png.ins.unbegin", "未执行"}},
        {"1001|2", {"png.ins.partfinish", "执行中"}},
        {"1001|3", {"png.ins.complete", "已完成"}},
        {"1002|5", {"png.entr.chefei_feidan", "废单"}},
        {"1002|E", {"png.entr.chefei_feidan", "撤废"}},
        {"1002|X", {"png.entr.chefei_feidan", "下达拒绝"}},
        {"1002|V", {"png.entr.chefei_feidan", "审批拒绝"}},
        {"1002|T", {"png.entr.chefei_feidan", "分发拒绝"}},
        {"1002|6", {"png.entr.bucheng", "部成"}},
        {"1002|R", {"png.entr.bucheng", "部分委托"}},
        {"1002|1", {"png.entr.weibao_daibao_zhengbao", "未报"}},
        {"1002|2", {"png.entr.weibao_daibao_zhengbao", "未报(待报)"}},
        {"1002|3", {"png.entr.weibao_daibao_zhengbao", "未报(正报)"}},
        {"1002|Z", {"png.entr.weibao_daibao_zhengbao", "下达未确认"}},
        {"1002|W", {"png.entr.weibao_daibao_zhengbao", "未审批"}},
        {"1002|U", {"png.entr.weibao_daibao_zhengbao", "未分发"}},
        {"1002|S", {"png.entr.weibao_daibao_zhengbao", "未委托"}},
        {"1002|A", {"png.entr.weiche_daiche_zheche", "未撤"}},
        {"1002|B", {"png.entr.weiche_daiche_zheche", "待撤"}},
        {"1002|C", {"png.entr.weiche_daiche_zheche", "正撤"}},
        {"1002|a", {"png.entr.weiche_daiche_zheche", "待撤"}},
        {"1002|Y", {"png.entr.weiche_daiche_zheche", "撤销未确认"}},
        {"1002|8", {"png.entr.buche_yiche", "部撤"}},
        {"1002|9", {"png.entr.buche_yiche", "已撤"}},
        {"1002|O", {"png.entr.buche_yiche", "已撤销"}},
        {"1002|7", {"png.entr.yicheng", "已成"}},
        {"1002|Q", {"png.entr.yicheng", "全部委托"}},
        {"1002|P", {"png.entr.yicheng", "全部成交"}},
        {"1002|4", {"png.entr.yibao", "已报"}},
        {"1003|1", {"png.launch.ord", "普通委托"}},
        {"1003|3", {"png.launch.fair", "公平交易"}},
        {"1003|A", {"png.launch.combi", "组合交易"}},
        {"1003|G", {"png.launch.modify", "修改委托"}},
        {"1003|7", {"png.launch.algo", "境内算法交易"}},
        {"1003|B", {"png.launch.algo", "境外算法交易"}},
        {"1004|1", {"png.risk.warn", "预警"}},
        {"1004|2", {"png.risk.forbit", "禁止"}},
        {"1004|5", {"png.risk.noalter", "仅记流水"}},
        {"1005|1", {"png.ord.subscribe", "主推"}},
        {"1006|1", {"png.ord.fair", "公平交易"}},
        {"1007|True", {"png.inscheckbox.checked", "选中"}},
        {"1007|False", {"png.inscheckbox.uncheck", "未选中"}},
        {"1007|", {"png.inscheckbox.partcheck", "部分选中"}},
        {"1008|1", {"png.inscheckbox.inbymount", "买入"}},
        {"1008|2", {"png.inscheckbox.insamount", "卖出"}},
        {"1009|1", {"png.ins.warn1", "预警"}},
        {"1009|2", {"png.ins.warn2", "止损"}},
    };
    return map;
}

// The result can be null for an unknown code, so each caller tests it before reading a field.
const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

// "1" the direction's class buys, "2" it sells, "0" neither (also without a row).
QString DirectionClass(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    // The buy flag is tested first, so a direction with both flags set to "1" counts as buying.
    if (d && Text(d->BuyFlag) == QLatin1String("1"))
        return QStringLiteral("1");
    if (d && Text(d->SellFlag) == QLatin1String("1"))
        return QStringLiteral("2");
    return QStringLiteral("0");
}

// A number as the general float text shows it: shortest digits, no exponent for the
// figures prices and spreads take.
QString GeneralFloat(long double X)
{
    // Fifteen digits hide the binary noise of a double, so 0.1 prints as "0.1". CheckPriceTick
    // counts the characters of this text to find its decimals, so a change of format changes its
    // messages as well.
    return QString::number(double(X), 'g', 15);
}

// What a lock toggle reads and sets of its control.
struct LockTarget {
    // Not owned. Its object name is the key under which the value is stored, so renaming the
    // control loses what was saved for it.
    QWidget* control;
    QString prompt;
    std::function<bool()> locked;
    std::function<void(bool)> setLocked;
    // Asked only when the control is about to be locked; unlocking needs no value.
    std::function<bool()> hasValue;
    // Runs after hasValue has agreed, and a false result ends the toggle before anything is
    // written.
    std::function<bool()> validate;
    std::function<QString()> value;
    // The Boolean stored under the button's name for a lock state.
    std::function<bool(bool locked)> stored;
};

// Flips the lock, then writes the resulting state and value to the section of the lock file. The
// button's caption names the next action: it reads "解锁" while the control is locked and "锁定" while
// it is free.
void ToggleLock(const LockTarget& t, QAbstractButton* button, const QString& section)
{
    if (!t.control || !button)
        return;
    // State and caption are taken before the change because a failed save has to restore both.
    const bool wasLocked = t.locked();
    const QString caption = button->text();
    if (wasLocked) {
        button->setText(QStringLiteral("锁定"));
        t.setLocked(false);
    } else if (t.hasValue()) {
        if (!t.validate())
            return;
        button->setText(QStringLiteral("解锁"));
        t.setLocked(true);
    } else {
        // The prompt completes the sentence, so "选择" plus a caption reads "请选择…后再锁定!". The control
        // stays unlocked here.
        ShowMessageBox(QStringLiteral("请") + t.prompt + QStringLiteral("后再锁定!"), QStringLiteral("提示"));
    }
    if (!MakeLockConfigFolder())
        return;
    IniFile ini(LockConfigFileName());
    // The state is read back from the control, not assumed, because the branch without a value
    // changes nothing. The two keys are the object names of button and control, so these must
    // differ within one section.
    ini.writeBool(section, button->objectName(), t.stored(t.locked()));
    ini.writeString(section, t.control->objectName(), t.value());
    // Screen and file must agree: when the file can't be written, the caption and the lock go back
    // to what they were before the click.
    if (!ini.save()) {
        button->setText(caption);
        t.setLocked(wasLocked);
    }
}

// The identity mapping for controls whose stored Boolean means "locked". The date picker passes
// its own inverted function instead.
bool IsLocked(bool locked)
{
    return locked;
}

}  // namespace

// The return value is true for known and unknown values alike. An unknown value of most kinds
// leaves IconKey and Text as the caller passed them, so they should start empty if a miss has to
// be noticed. The parameter Text hides the decoding helper of the same name here.
bool GetStatusIconText(const QString& Kind, const QString& Value, QString& IconKey, QString& Text)
{
    const auto& map = StatusMap();
    // The match is exact, with no trimming: a value with a trailing blank misses its entry.
    const auto it = map.find((Kind + QLatin1Char('|') + Value).toStdString());
    if (it != map.end()) {
        IconKey = QString::fromUtf8(it->second.icon);
        // Kinds "1000" and "1007" have a fallback for values outside the table: "1000|1" is found
        // above, while "1000" with any other value ends up as "无效".
        Text = QString::fromUtf8(it->second.text);
    } else if (Kind == QLatin1String("1000")) {
        IconKey = QStringLiteral("png.ins.invalid");
        Text = QStringLiteral("无效");
    } else if (Kind == QLatin1String("1007")) {
        IconKey = QStringLiteral("png.inscheckbox.insamount");
        Text = QStringLiteral("指令选中");
    }
    return true;
}

// Returns 0 when the price lies on the grid and -1 when it doesn't or no step is known. Msg may be
// null; otherwise it is cleared first, so an empty text afterwards means the price passed.
int CheckPriceTick(const QString& InterCode, QString* Msg, long double Price)
{
    if (Msg)
        Msg->clear();
    // An unknown security doesn't stop the check: the step is looked up with an empty market and
    // type, and the message shows empty names.
    const RStockinfo* s = Stock(InterCode);
    const QString market = s ? Text(s->Market) : QString();
    const QString type = s ? Text(s->StockType) : QString();
    TMemStoreRef<IPriceInterval> intervals("Priceinterval");
    const double spread = intervals->GetPriceStep(market, type, double(Price), 0);
    // A zero step means that no interval was found. Leaving here also protects the division by the
    // step below.
    if (FloatEqual(spread, 0)) {
        if (Msg) {
            TMemStoreRef<IMarketinfo> markets("Marketinfo");
            TMemStoreRef<IStockType> types("StockType");
            const RMarketinfo* m = markets->GetMarket(market);
            const RStocktype* st = types->GetStockType(market, type);
            *Msg = QStringLiteral("市场[") + (m ? Text(m->Name) : QString()) + QStringLiteral("],证券类别[") +
                   (st ? Text(st->Name) : QString()) + QStringLiteral("],币种[") + (s ? Text(s->Currency) : QString()) +
                   QStringLiteral("],对应价格[") + GeneralFloat(Price) +
                   QStringLiteral("]在最小买卖价差表中找不到对应记录,请维护!");
        }
        return -1;
    }
    // The decimals for the message come from the length of the step's fractional text less the
    // leading "0.". A step of 0.001 gives "0.001", five characters, so 3 decimals. A whole step of
    // 1 gives "0", which would be -1 and is raised to 2.
    const QString fraction = GeneralFloat(spread - std::trunc(spread));
    const int decimals = std::max(2, int(fraction.size()) - 2);
    // Halves go to the even number, as the default rounding does.
    const long double n = std::nearbyint(Price / spread);
    // The nearest grid price is compared with the price itself. With a step of 0.05, 10.03 is
    // 200.6 steps, rounds to 201 and gives 10.05, so it is refused; 10.05 gives 201 steps and
    // passes. FloatEqual absorbs the binary error of the product.
    if (FloatEqual(n * spread, Price))
        return 0;
    if (Msg)
        *Msg = QString::asprintf("价格[%0.*f]不满足最小价差[%0.*f]要求!", decimals, double(Price), decimals, spread);
    return -1;
}

// Judges by the message instead of the return code. This works because each -1 path of
// CheckPriceTick writes a non-empty text when it is given a string; a new failing path has to do
// the same.
bool IsPriceTickValid(const QString& InterCode, double Price)
{
    QString msg;
    CheckPriceTick(InterCode, &msg, Price);
    return msg.isEmpty();
}

// Msg is written only on refusal and is not cleared on success, so the return value is what
// decides.
bool CheckTradeUnit(const QString& InterCode, const QString& Direction, QString& Msg, std::int64_t Amount)
{
    const RStockinfo* s = Stock(InterCode);
    // An unknown security gets units of 0. Whatever class the direction has, the maintenance test
    // below then refuses it and shows InterCode in place of the name.
    const std::int64_t buy = s ? s->BuyUnit : 0;
    const std::int64_t sell = s ? s->SellUnit : 0;
    const QString cls = DirectionClass(s ? Text(s->Market) : QString(), Direction);
    const bool buySide = cls == QLatin1String("1");
    const bool sellSide = cls == QLatin1String("2");
    const bool neither = cls == QLatin1String("0");
    // Directions "5" and "6" exchange the units: a selling "5" is measured in buy units and a
    // buying "6" in sell units. Other directions use the unit of their own side.
    const bool buyUnit = (buySide && Direction != QLatin1String("6")) || (sellSide && Direction == QLatin1String("5"));
    const bool sellUnit = (sellSide && Direction != QLatin1String("5")) || (buySide && Direction == QLatin1String("6"));
    // A unit below 1 is a maintenance fault on whichever side would divide by it.
    if ((buy < 1 && (buySide || buyUnit)) || (sell < 1 && (sellSide || sellUnit || (neither && buy == sell)))) {
        // This test must stay ahead of the remainders below, since a unit of 0 would make the
        // integer division undefined.
        Msg = QStringLiteral("不符合最小买卖单位的整数倍:证券[") + (s ? Text(s->Name) : InterCode) +
              QStringLiteral("]最小买卖单位维护异常!");
        return false;
    }
    if (buyUnit && Amount % buy > 0) {
        // Both %1 places receive the unit, so the text for a unit of 100 ends in "|100" and a
        // caller can split the number off at the bar.
        Msg = QStringLiteral("不符合最小买入单位[%1]的整数倍|%1").arg(buy);
        return false;
    }
    if (sellUnit && Amount % sell > 0) {
        Msg = QStringLiteral("不符合最小卖出单位[%1]的整数倍|%1").arg(sell);
        return false;
    }
    // A direction that neither buys nor sells is measured only if both units agree. With 100 and
    // 100 an amount of 250 leaves 50 and is refused; with 100 and 1 no single unit applies and the
    // amount passes.
    if (neither && buy == sell && Amount % sell > 0) {
        Msg = QStringLiteral("不符合最小买卖单位[%1]的整数倍|%1").arg(sell);
        return false;
    }
    return true;
}

// Sets both outputs in every case. Interest is the bond's figure; NetPriceInterest repeats it only
// if the bond's flag is "1". With 1.2 and another flag the pair is 0 and 1.2, and without a bond
// row both are 0.
void GetBondInterestPair(double& NetPriceInterest, double& Interest, const QString& InterCode)
{
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    const RBondproperty* b = bonds->GetBondProperty(InterCode);
    Interest = b ? b->Interest : 0;
    NetPriceInterest = b && Text(b->InterestFlag) == QLatin1String("1") ? Interest : 0;
}

bool HasCorpAction433(const QString& ScripCode)
{
    TMemStoreRef<ISysParameter> params("SysParameter");
    QString on;
    params->GetValue(60101, QStringLiteral("0"), on);
    // With the parameter at anything but "1" the check is switched off and the answer is true
    // without touching the database.
    if (on != QLatin1String("1"))
        return true;
    // The code is bound, never pasted into the statement.
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select count(*) cnt from tcorpactioninfo t where t.vc_business_type = '433' "
                                "and t.vc_scrip_code = :scrip and t.c_valid_flag = '1' "
                                "and t.c_check_status in ('2','3')"));
    q.ParamByName(QStringLiteral("scrip")).Value = ScripCode;
    q.Open();
    // A count query yields one row even when nothing matches, so the number decides. The empty
    // test comes first because it keeps the field from being read when no result arrived.
    return !q.IsEmpty() && q.Fields(0).AsInteger() != 0;
}

// The null test has to come before the target is built, because the prompt already reads the
// picker's caption. The lambdas keep the bare pointer, which is enough since ToggleLock uses them
// during the call and stores none.
void ToggleControlLock(TBaseControl* Picker, QAbstractButton* LockButton, const QString& Section)
{
    if (!Picker)
        return;
    ToggleLock({Picker, QStringLiteral("选择") + Picker->Caption(), [Picker] { return Picker->ReadOnly(); },
                [Picker](bool on) { Picker->SetReadOnly(on); }, [Picker] { return !Picker->GetValue().isEmpty(); },
                [Picker] { return Picker->Validate(); }, [Picker] { return Picker->GetValue(); }, IsLocked},
               LockButton, Section);
}

// Here locked means disabled, not read-only. A date picker is treated as having a value at any
// time, so the prompt for a missing value is never shown for it.
void ToggleDateLock(TCustomKwDateTimePicker* Picker, QAbstractButton* LockButton, const QString& Section)
{
    if (!Picker)
        return;
    // The date's Boolean is its enabled state: true (also when absent) shows today's date.
    ToggleLock({Picker, QStringLiteral("选择结束日期"), [Picker] { return !Picker->isEnabled(); },
                [Picker](bool on) { Picker->setEnabled(!on); }, [] { return true; }, [Picker] { return Picker->Validate(); },
                [Picker] { return Picker->date().toString(QStringLiteral("yyyy-MM-dd")); },
                [](bool locked) { return !locked; }},
               LockButton, Section);
}

// The caption comes from the caller, whereas the picker and edit versions read it from their
// control.
void ToggleComboLock(TCustomKwComboBox* Combo, QAbstractButton* LockButton, const QString& Section, const QString& Caption)
{
    if (!Combo)
        return;
    ToggleLock({Combo, QStringLiteral("选择") + Caption, [Combo] { return !Combo->isEnabled(); },
                [Combo](bool on) { Combo->setEnabled(!on); }, [Combo] { return !Combo->GetValue().isEmpty(); },
                [Combo] { return Combo->Validate(); }, [Combo] { return Combo->GetValue(); }, IsLocked},
               LockButton, Section);
}

// What is tested and stored is the internal code of the security, so typed text that has not led
// to such a code counts as no value.
void ToggleStockCodeLock(TBcStockCode* Code, QAbstractButton* LockButton, const QString& Section)
{
    if (!Code)
        return;
    ToggleLock({Code, QStringLiteral("输入正确的证券代码"), [Code] { return Code->ReadOnly(); },
                [Code](bool on) { Code->SetReadOnly(on); }, [Code] { return !Code->GetInterCode().isEmpty(); },
                [Code] { return Code->Validate(); }, [Code] { return Code->GetInterCode(); }, IsLocked},
               LockButton, Section);
}

void ToggleEditLock(TCustomKwEdit* Edit, QAbstractButton* LockButton, const QString& Section)
{
    if (!Edit)
        return;
    ToggleLock({Edit, QStringLiteral("输入") + Edit->Caption(), [Edit] { return Edit->isReadOnly(); },
                [Edit](bool on) { Edit->SetReadOnly(on); },
                [Edit] { return Edit->AllowEmpty || !Edit->GetValueText().isEmpty(); }, [Edit] { return Edit->Validate(); },
                [Edit] { return Edit->GetValueText(); }, IsLocked},
               LockButton, Section);
}

// The result is 0 for a failed query as well as for no matching row, so a caller can't tell these
// from a true balance of 0.
double GetInstrEnableBalanceValue(int CombiId, const QString& Direction, const QString& InterCode, int DailyInstructionNo)
{
    const RStockinfo* s = Stock(InterCode);
    const QString market = s ? Text(s->Market) : QString();
    QString cashFlag, amountFlag;
    GetDealConfigFlags(Direction, market, s ? Text(s->StockType) : QString(), cashFlag, amountFlag);
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis->GetCombi(CombiId);
    QIN_BALANCE in;
    // An unknown combination doesn't stop the query; it goes out with fund and asset 0.
    in.l_fund_id = c ? c->FundId : 0;
    in.l_asset_id = c ? c->AssetId : 0;
    // The cache's fund rows carry no currency: the desk's funds keep their books in yuan.
    in.vc_currency_no = QStringLiteral("CNY");
    in.c_market_no = market;
    in.l_daily_instruction_no = DailyInstructionNo;
    in.vc_query_type = QStringLiteral("INSTRENABLE");
    TBalanceOutArray outs;
    // The request is a local passed by address, so it has to live until the call returns. It is
    // read again afterwards to pick the answer.
    if (!QueryEnableBalances({&in}, outs))
        return 0;
    double value = 0;
    // Rows for other assets or currencies are skipped, and if several match, the last one wins.
    // Cash flag "0" selects the T0 figure and any other text, even an empty one, the Tn figure.
    for (const auto& o : outs)
        if (o->l_asset_id == in.l_asset_id && o->vc_currency_no == in.vc_currency_no)
            value = cashFlag == QLatin1String("0") ? o->en_t0_balance : o->en_tn_balance;
    return value;
}

// The counterpart for amounts, with the same 0 for failure and for no match.
double GetInstrEnableAmountValue(int CombiId, const QString& Direction, const QString& InterCode, int DailyInstructionNo)
{
    const RStockinfo* s = Stock(InterCode);
    QString cashFlag, amountFlag;
    GetDealConfigFlags(Direction, s ? Text(s->Market) : QString(), s ? Text(s->StockType) : QString(), cashFlag, amountFlag);
    QIN_AMOUNT in;
    in.c_entrust_direction = Direction;
    in.l_daily_instruction_no = DailyInstructionNo;
    in.l_basecombi_id = CombiId;
    in.vc_inter_code = InterCode;
    in.vc_query_type = QStringLiteral("INSTRENABLE");
    TAmountOutArray outs;
    if (!QueryEnableAmounts({&in}, outs))
        return 0;
    double value = 0;
    // The default differs from the balance version: only flag "1" selects the Tn amount, so an
    // empty or unknown flag gives the T0 amount here.
    for (const auto& o : outs)
        if (o->l_basecombi_id == CombiId && o->vc_inter_code == InterCode)
            value = double(amountFlag == QLatin1String("1") ? o->l_tn_amount : o->l_t0_amount);
    return value;
}

namespace {

// The comparison is exact, so a fractional amount such as 100.5 fails for a unit of 1, while an
// amount of 0 passes for any positive unit. Callers rule out units below 1 first.
bool IsWholeMultiple(double Amount, int Unit)
{
    return std::fmod(Amount, double(Unit)) == 0.0;
}

}  // namespace

// The same unit rules as CheckTradeUnit, but the side, units and name come from the caller, so no
// store is read. Message is cleared at the start and stays empty on success.
bool CheckTradeUnitRule(const QString& Side, const QString& Direction, int BuyUnit, int SellUnit, const QString& Name,
                        double Amount, QString& Message)
{
    Message.clear();
    const bool buying = Side == QLatin1String("1");
    const bool selling = Side == QLatin1String("2");
    // Maintenance is judged by the unit of the nominal side, before the units are exchanged. Side
    // "1" with direction "6" therefore needs a valid buy unit although the amount is divided by
    // the sell unit. A side that is neither "1" nor "2" takes 1, meets no unit test and passes.
    const int needed = buying ? BuyUnit : (selling ? SellUnit : 1);
    if (needed < 1) {
        Message = QStringLiteral("不符合最小买卖单位的整数倍:证券[%1]最小买卖单位维护异常!").arg(Name);
        return false;
    }
    // Repos turn the units round: "6" buys in sell units and "5" sells in buy units.
    const bool byBuyUnit = (buying && Direction != QLatin1String("6")) || (selling && Direction == QLatin1String("5"));
    const bool bySellUnit = (selling && Direction != QLatin1String("5")) || (buying && Direction == QLatin1String("6"));
    // The unit is tested again because a selling "5" has so far had only its sell unit checked.
    // With a buy unit of 100, such an amount of 250 is refused with the buy unit's message.
    if (byBuyUnit && (BuyUnit < 1 || !IsWholeMultiple(Amount, BuyUnit))) {
        Message = QStringLiteral("不符合最小买入单位[%1]的整数倍|%1").arg(BuyUnit);
        return false;
    }
    if (bySellUnit && (SellUnit < 1 || !IsWholeMultiple(Amount, SellUnit))) {
        Message = QStringLiteral("不符合最小卖出单位[%1]的整数倍|%1").arg(SellUnit);
        return false;
    }
    return true;
}

bool IsPriceOnTick(double Price, double Tick)
{
    // Written as a negation so that a tick that is not a number is caught along with zero and
    // negatives. No usable tick means the price is accepted, whereas CheckPriceTick refuses a
    // price without a step.
    if (!(Tick > 0))
        return true;
    // The comparison is made in steps, not in price: 10.03 over 0.05 is 200.6 against a rounded
    // 201 and fails, while 10.05 gives 201 and passes.
    const long double steps = static_cast<long double>(Price) / Tick;
    return FloatEqual(static_cast<long double>(RoundHalfAway(steps)), steps);
}

namespace {

const QString kNoticeCaption = QStringLiteral("信息提示");

// Puts the code in brackets after the text, so code 5 appends "[5]".
QString FailureText(const QString& Text, int Code)
{
    return Text + QLatin1Char('[') + QString::number(Code) + QLatin1Char(']');
}

// An instruction is represented by its first stock row, even if it has several. Without rows the
// line is empty, but it still counts as an outcome in the callers' lists.
QString OutcomeLine(const TInstrDirect& Instruction, int InstructionNo, const QString& Message)
{
    if (Instruction.Stocks.empty())
        return QString();
    return InstructionOutcomeLine(Instruction.Stocks.front(), Instruction.Direct->l_fund_id, InstructionNo, Message);
}

// One instruction to "svc_dailydirect": false with the failure's text and code.
bool SendOne(TInstrDirect& Instruction, bool IntoHeader, QString& FailText, int& FailCode)
{
    TBiz2Packer packer;
    PackDailyDirect(*Instruction.Direct, Instruction.Stocks, packer, {});
    TBiz2Unpacker reply;
    // A call that fails outright stores -1 in the result, which also marks the instruction as not
    // to be sent again. A refusal from the service itself keeps the service's own code.
    const int rc = CallRowsService(QStringLiteral("svc_dailydirect"), packer, reply, FailText);
    if (rc != 0) {
        Instruction.Result.ErrCode = -1;
        Instruction.Result.ErrMsg = FailText;
        FailCode = rc;
        return false;
    }
    // The batch route hands its header to the reply reader as well; the CallDailyDirect route
    // passes null and has only the Result filled.
    ReadDailyDirectReply(reply, Instruction.Result, IntoHeader ? Instruction.Direct : nullptr);
    if (Instruction.Result.ErrCode != 0) {
        FailText = Instruction.Result.ErrMsg;
        FailCode = Instruction.Result.ErrCode;
        return false;
    }
    // Must follow the reading of the reply, which supplies the instruction number, and is reached
    // only for an accepted instruction.
    NotifyIssued(Instruction.Result.l_daily_instruction_no);
    return true;
}

// True after a forbidding trial or a failed call. An accepted instruction has code 0 and is not
// marked, so passing the same batch again would send it a second time.
bool Marked(const TInstrDirect& Instruction)
{
    return Instruction.Result.ErrCode == -1;
}

// Marks every instruction that has a row the trial forbade, with that line's message.
void MarkForbidden(TBatchInstrDirect& Batch, const QStringList& Forbidden)
{
    for (TInstrDirect& instruction : Batch)
        for (const IN_DAILYSTOCK& row : instruction.Stocks) {
            const QString* hit = nullptr;
            for (const QString& line : Forbidden) {
                // A line starts with the combination and the code, each ended by a bar, and
                // carries its message after the first '#'. From "12|ABC|x#limit" the row with
                // combination 12 and code ABC takes "limit".
                const QStringList pieces = line.split(QLatin1Char('|'));
                // The size test protects the second piece, since a line without a bar splits into
                // one.
                if (pieces.size() > 1 && pieces[0].toInt() == row.l_basecombi_id && pieces[1] == row.vc_inter_code) {
                    hit = &line;
                    break;
                }
            }
            if (!hit)
                continue;
            instruction.Result.l_warn_code = -1;
            instruction.Result.vc_warn_msg = hit->section(QLatin1Char('#'), 1, 1);
            instruction.Result.ErrCode = -1;
            instruction.Result.ErrMsg = QStringLiteral("指令下达触犯风控禁止");
            // One forbidden row blocks the whole instruction, so its other rows need no search.
            break;
        }
}

bool ConfirmBatch(const TBatchInstrDirect& Batch)
{
    // Collects rows, not instructions: one instruction with three stocks adds three to the total
    // in the title. The pointers lead into Batch, which has to stay unchanged until the dialog
    // closes.
    std::vector<const IN_DAILYSTOCK*> rows;
    for (const TInstrDirect& instruction : Batch)
        if (!Marked(instruction))
            for (const IN_DAILYSTOCK& row : instruction.Stocks)
                rows.push_back(&row);
    if (rows.size() == 1)
        return ShowEntrustConfirm(BuildInstructionConfirmText(rows), 1, QString(), false, QStringLiteral("委托确认"), true);
    const TConfirmRows list = BuildInstructionConfirmRows(rows);
    const QString title = QStringLiteral("共 ") + QString::number(rows.size()) + QStringLiteral(" 条指令，") +
                          QString::number(list.Buys) + QStringLiteral("条买入， ") + QString::number(list.Sells) +
                          QStringLiteral("条卖出");
    // Mode 1 drops the unit column and narrows the window to match.
    const bool fundMode = GetCompanyAccountMode() == 1;
    const QString columns =
        QStringLiteral("证券代码|65^证券名称|65^委托方向|65^指令价格|80|2^指令数量|80|2|1^指令金额|85|2|1^账户|80") +
        (fundMode ? QString() : QStringLiteral("^单元|80"));
    return ShowErrorDlg(title, columns, list.Rows, 1, QString(), fundMode ? 520 : 600, QStringLiteral("指令确认"), false,
                        true, QString(), 0);
}

}  // namespace

std::unique_ptr<IN_RISK> MakeBatchInstructionRisk(const IN_DAILYDIRECT& Direct, const IN_DAILYSTOCK& Row)
{
    // The row gives the base record and the header's values are then laid over it, so these
    // assignments have to come after the call. The caller owns the result.
    auto r = MakeInstructionRisk(Row, Direct.c_instruction_type, Direct.c_entrust_restrict, Direct.c_target_type);
    r->l_fund_id = Direct.l_fund_id;
    r->l_basecombi_id = Direct.l_basecombi_id;
    {
        // The block releases the store reference before the system parameter is read below.
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis->GetCombi(Direct.l_basecombi_id);
        r->l_asset_id = c ? c->AssetId : 0;
    }
    // Only when both conditions hold does the earnest balance replace the balance; otherwise the
    // figure from MakeInstructionRisk stands.
    if (GetSysParameterText(60019, QStringLiteral("1")) == QLatin1String("2") && Direct.c_busin_class == QLatin1String("C"))
        r->en_balance = Row.en_earnest_balance;
    r->c_risk_influence_flag = Row.c_risk_influence_flag;
    r->l_operator_no = Direct.l_operator_no;
    r->l_currency_date = Direct.l_first_settle_date;
    r->l_backcurrency_date = Direct.l_second_settle_date;
    r->l_temp_no = Direct.l_temp_no;
    r->l_begin_date = Direct.l_begin_date;
    r->l_end_date = Direct.l_end_date;
    r->l_rival_id = Direct.l_trade_rival_no;
    r->c_busin_class = Direct.c_busin_class;
    return r;
}

// Returns 0 when no sent instruction failed, 1 when some succeeded and some failed, -1 when all
// sent ones failed, none was left to send or the user declined, and -2 when the risk trial stopped
// the batch. Forbidden instructions count as neither success nor failure, so 0 doesn't mean that
// the whole batch went out.
int DirectInstructionBatch(TBatchInstrDirect& Batch, TInstrIssueOptions Options, int RiskBatchKind)
{
    const bool judge = GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1");
    // Owns the records for the whole function; the trial receives bare pointers to them.
    std::vector<std::unique_ptr<IN_RISK>> risks;
    for (TInstrDirect& instruction : Batch) {
        instruction.Direct->l_stock_count = 0;
        for (IN_DAILYSTOCK& row : instruction.Stocks) {
            // Rows are completed even without a trial, because they are also what is confirmed and
            // sent. Completion must come before the risk record is built, which takes its values
            // from the row.
            CompleteInstructionRow(row, instruction.Direct->c_busin_class, instruction.Direct->l_settle_speed);
            if (judge)
                risks.push_back(MakeBatchInstructionRisk(*instruction.Direct, row));
        }
    }

    if (judge) {
        std::vector<IN_RISK*> records;
        for (const auto& r : risks)
            records.push_back(r.get());
        QStringList forbidden;
        // A result of 1 ends the batch without a message from here, and -1 reports the failed
        // call. With other results the batch goes on without the instructions named in the
        // forbidden lines.
        const int judged = JudgeInstructionRisks(records, forbidden, Options.RiskJudgeMode, 0, RiskBatchKind);
        if (judged == 1)
            return -2;
        if (judged == -1) {
            ShowMessageBox(QStringLiteral("调用风控函数失败!"), QStringLiteral("提示"));
            return -2;
        }
        MarkForbidden(Batch, forbidden);
    }

    // Asked after the marking, so the user confirms only what will be sent. Declining leaves the
    // marks in Batch.
    if (Options.AskConfirm && !ConfirmBatch(Batch))
        return -1;

    QStringList failures, successes;
    QString lastError, failText;
    int failCode = 0;
    const TInstrDirect* only = nullptr;
    for (TInstrDirect& instruction : Batch) {
        if (Marked(instruction))
            continue;
        IN_DAILYDIRECT& d = *instruction.Direct;
        // The header goes out with "0" whether or not the trial above has run.
        d.c_judge_risk = QStringLiteral("0");
        d.l_direct_instead_operator = CacheOperatorNo();
        d.c_judge_availablebalance = NormaliseJudgeFlag(d.c_judge_availablebalance);
        d.c_judge_availableamount = NormaliseJudgeFlag(d.c_judge_availableamount);
        if (d.c_etf_auto.isEmpty())
            d.c_etf_auto = QStringLiteral("0");
        QString text;
        int code = 0;
        // Holds the instruction tried last. It is read only if exactly one was tried, and then it
        // is that one.
        only = &instruction;
        if (SendOne(instruction, true, text, code)) {
            successes << OutcomeLine(instruction, instruction.Result.l_daily_instruction_no, QStringLiteral("下达成功！"));
        } else {
            lastError = text;
            failText = text;
            failCode = code;
            failures << OutcomeLine(instruction, 0, FailureText(text, code));
        }
    }

    const int s = int(successes.size()), f = int(failures.size());
    // Reached if the batch was empty or each instruction was marked before sending.
    if (s == 0 && f == 0) {
        ShowMessageBox(QStringLiteral("指令出错:") + lastError, QStringLiteral("提示"));
        return -1;
    }
    // A single attempt gets a plain message box instead of a list. ShowSuccess can silence a
    // success, but a failure is shown regardless.
    if (s + f == 1) {
        const IN_DAILYSTOCK& row = only->Stocks.front();
        if (s == 1 && Options.ShowSuccess)
            ShowEntrustConfirm(BuildInstructionResultText(row, only->Result.l_daily_instruction_no, 1, 0, QString()), 2,
                               QStringLiteral("下达成功"), false, kNoticeCaption, false);
        else if (f == 1)
            ShowEntrustConfirm(BuildInstructionResultText(row, 0, 2, failCode, failText), 3, QStringLiteral("下达失败"),
                               false, kNoticeCaption, false);
    } else if (f > 0 && s > 0) {
        // Failures are listed before successes, and ShowSuccess isn't asked because part of the
        // batch failed.
        ShowErrorDlg(QStringLiteral("下达部分失败，") + QString::number(s) + QStringLiteral("条下达成功, ") +
                         QString::number(f) + QStringLiteral("条下达失败"),
                     QStringLiteral("证券代码|65^证券名称|70^委托方向|70^指令数量|70|2^账户|70^指令序号|65|2^提示信息|150"),
                     failures + successes, 3, QString(), 565, kNoticeCaption, false, false, QString(), 0);
    } else if (f > 0) {
        // Failed lines carry 0 as their instruction number, and that column is given 0 here
        // instead of the 65 in the mixed list.
        ShowErrorDlg(QStringLiteral("下达失败，") + QString::number(f) + QStringLiteral("条下达失败"),
                     QStringLiteral("证券代码|65^证券名称|70^委托方向|70^指令数量|70|2^账户|70^指令序号|0|2^提示信息|150"),
                     failures, 3, QString(), 500, kNoticeCaption, false, false, QString(), 0);
    } else if (s > 1 && Options.ShowSuccess) {
        ShowErrorDlg(QStringLiteral("下达成功，") + QString::number(s) + QStringLiteral("条下达成功"),
                     QStringLiteral("证券代码|70^证券名称|70^委托方向|70^指令数量|70|2^账户|70^指令序号|70|2"), successes, 2,
                     QString(), 430, kNoticeCaption, false, false, QString(), 0);
    }
    // Three sent with one refused gives 1; with all three refused it gives -1.
    return f == 0 ? 0 : s > 0 ? 1 : -1;
}

// Sends the unmarked instructions with no trial, question or dialog and leaves the reporting to
// the caller. The counts restart at 0, but the lines are appended to what the lists already hold.
// The return value is 0 in every case, so the counts show the outcome.
int CallDailyDirect(int& FailCount, int& SuccessCount, QStringList& FailLines, QStringList& SuccessLines,
                    TBatchInstrDirect& Batch)
{
    FailCount = 0;
    SuccessCount = 0;
    for (TInstrDirect& instruction : Batch) {
        if (Marked(instruction))
            continue;
        instruction.Direct->c_judge_risk = QStringLiteral("0");
        QString text;
        int code = 0;
        if (SendOne(instruction, false, text, code)) {
            SuccessLines << OutcomeLine(instruction, instruction.Result.l_daily_instruction_no,
                                        QStringLiteral("下达成功！"));
            ++SuccessCount;
        } else {
            // A refused instruction is not sent again either.
            instruction.Result.ErrCode = -1;
            // The -1 set above replaces the service's own code in the Result; that code survives
            // in the brackets of the failure line.
            instruction.Result.ErrMsg = text;
            FailLines << OutcomeLine(instruction, 0, FailureText(text, code));
            ++FailCount;
        }
    }
    return 0;
}

// ---- withdraws from the entrust windows ----------------------------------------------------

bool IsWithdrawableStatus(const QString& Status)
{
    const QString s = Status.trimmed();
    // The empty test is needed because a string contains the empty string, which would let a blank
    // status pass. Case matters: "a" is in the set and "A" is not.
    return !s.isEmpty() && QStringLiteral("1346aZWUSRQ").contains(s);
}

// An unknown status gives empty text, because the lookup leaves the fresh string untouched.
QString GetEntrustStatusText(const QString& Status)
{
    QString icon, text;
    GetStatusIconText(QStringLiteral("1002"), Status, icon, text);
    return text;
}

// An empty result stands for an empty list, differing values or a shared value that is itself
// empty; callers treat these alike.
QString CommonListValue(const QStringList& List)
{
    if (List.isEmpty())
        return QString();
    for (const QString& s : List)
        if (s != List.first())
            return QString();
    return List.first();
}

// Reads the row the data set currently stands on and does not move it.
RWithdrawItem ReadWithdrawItem(TKwDataSet& Rows)
{
    const auto text = [&Rows](const char* name) { return Rows.FieldByName(QString::fromLatin1(name)).AsString(); };
    const auto number = [&Rows](const char* name) { return int(Rows.FieldByName(QString::fromLatin1(name)).AsInteger()); };
    RWithdrawItem i;
    i.l_entrust_serial_no = number("l_entrust_serial_no");
    i.vc_inter_code = text("vc_inter_code");
    i.vc_report_code = text("vc_report_code");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(i.vc_inter_code);
    // The cached name goes first, and the row's own name field serves a security the store doesn't
    // know.
    i.vc_stock_name = s ? GbkDecode(s->Name) : text("vc_stock_name");
    i.en_entrust_price = Rows.FieldByName(QStringLiteral("en_entrust_price")).AsFloat();
    i.c_entrust_direction = text("c_entrust_direction");
    i.l_entrust_amount = number("l_entrust_amount");
    i.l_busin_amount = number("l_busin_amount");
    i.c_market_no = text("c_market_no");
    i.l_report_serial_no = number("l_report_serial_no");
    i.l_fund_id = number("l_fund_id");
    i.l_asset_id = number("l_asset_id");
    i.c_launch_flag = text("c_launch_flag");
    i.c_entrust_status = text("c_entrust_status");
    i.l_daily_instruction_no = number("l_daily_instruction_no");
    i.l_index_daily_modify = number("l_index_daily_modify");
    return i;
}

void TWithdrawRefusals::NoteStatus(const QString& Status, const QString& EntrustNo)
{
    // Each refusal is added to the list, while the serial number is overwritten. That is enough
    // because the number is shown only when a single status was noted.
    Statuses << Status;
    Serial = EntrustNo;
}

void TWithdrawRefusals::NoteType(const QString& StockType, const QString& MarketNo)
{
    // The market kept is that of the last refusal, and the type's name is looked up there.
    Types << StockType;
    Market = MarketNo;
}

QString TWithdrawRefusals::Text() const
{
    // Statuses take precedence: once one is noted, the types are not looked at. A single "9" for
    // entrust 55 reads "委托[55],当前委托状态为[已撤]，不允许撤销."; two of "7" give the plural form with "已成";
    // mixed ones give the general sentence.
    if (!Statuses.isEmpty()) {
        const QString common = CommonListValue(Statuses);
        if (common.isEmpty())
            return QStringLiteral("没有可以撤销的委托.");
        return Statuses.size() == 1
                   ? QStringLiteral("委托[") + Serial + QStringLiteral("],当前委托状态为[") + GetEntrustStatusText(common) +
                         QStringLiteral("]，不允许撤销.")
                   : QStringLiteral("委托状态为[") + GetEntrustStatusText(common) + QStringLiteral("],不允许撤销.");
    }
    // The type is named only for two or more refusals that share it; a single one falls through to
    // the general sentence. An unknown type leaves the name in the brackets empty.
    if (Types.size() >= 2 && !CommonListValue(Types).isEmpty()) {
        TMemStoreRef<IStockType> types("StockType");
        QString name;
        if (const RStocktype* t = types->GetStockType(Market, CommonListValue(Types)))
            name = GbkDecode(t->Name);
        return QLatin1Char('[') + name + QStringLiteral("]的委托不允许撤销.");
    }
    return QStringLiteral("没有可以撤销的委托.");
}

bool ConfirmWithdrawItems(const std::vector<RWithdrawItem>& Items, int AccountMode, const QString& Caption,
                          const QString& ListCaption, int Width, int Kind)
{
    // One item is asked in a plain box with Caption and Kind; any other number, even none, goes to
    // the list with ListCaption and Width.
    if (Items.size() == 1)
        return ShowEntrustConfirm(BuildWithdrawConfirmText(Items), Kind, QString(), false, Caption, true);
    const std::optional<QStringList> rows = BuildWithdrawConfirmRows(Items);
    // If the rows can't be built, the answer is the same as a refusal by the user, so nothing
    // counts as confirmed.
    if (!rows)
        return false;
    // The unit column is left out in account mode 1, as in the confirmation of instructions.
    const QString columns =
        QStringLiteral(
            "证券名称|70|1^证券代码|70|1^委托方向|70|1^委托序号|70|2^委托价格|80|2^撤单数量|80|2^已成交量|80|2^账户|70|1") +
        (AccountMode == 1 ? QString() : QStringLiteral("^单元|70|1"));
    return ShowErrorDlg(QString(), columns, *rows, 2,
                        QStringLiteral("共撤销 ") + QString::number(Items.size()) + QStringLiteral("条"), Width, ListCaption,
                        false, true, QString(), 0);
}

}  // namespace orders
