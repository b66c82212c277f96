// Entrusts and their withdrawals. A send checks every row on its own (fund, combination,
// security, direction, amount, shareholder account, and cash or securities when the row asks),
// writes the accepted ones to tentrusts under one batch serial per call, splits an amount
// above the security type's order cap into several entrusts, and answers a header row (the
// number of result rows) and then one row per entrust. Withdrawals cancel open entrusts of
// the calling operator only. Every change is pushed to that operator's subscriptions.
// A bulk trade (class "E") goes out whole on its own live line with the counterparty's seat
// and the engaged number, and waits unmatched for its deal confirmation ("svc_realdeal").

#include "backoffice/services/orders/basketreply.h"
#include "backoffice/services/orders/entrustreplace.h"
#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <optional>
#include <vector>

// The installer stays at global scope, outside the anonymous namespaces below, so that other
// translation units can link to it.
void InstallEntrustServices(BackOffice& office);

namespace {

using orderbook::kOpenStatuses;
using servicekit::ActingOperator;
using servicekit::Bytes;
using servicekit::NextSerial;
using servicekit::NowTime;
using servicekit::Today;

using StatusChange = orderbook::EntrustChange;
using orderbook::EntrustRow;
using Cancelled = orderbook::CancelledEntrust;

// The changes grouped by a key (operator, unit), each group under the key's filter.
template <typename Key, typename Filter, typename Fn>
void PerKey(const std::vector<StatusChange>& changes, Key key, Filter filter, Fn publish)
{
    // The distinct keys are gathered first, in first-seen order, with a linear search. Changes
    // with keys 5, 8, 5 give the keys 5 and 8. An empty list of changes gives no key, so nothing
    // is published.
    std::vector<qint64> keys;
    for (const StatusChange& c : changes)
        if (std::find(keys.begin(), keys.end(), key(c)) == keys.end())
            keys.push_back(key(c));
    // The second pass walks all changes again for each key, so a group keeps the order in which
    // its changes were recorded. With keys 5, 8, 5 the group of 5 holds the first and third
    // change.
    for (qint64 k : keys) {
        std::vector<StatusChange> own;
        for (const StatusChange& c : changes)
            if (key(c) == k)
                own.push_back(c);
        publish(own, filter(k));
    }
}

// Each operator's changes under that operator's filter, in the order they happened.
template <typename Fn>
void PerOperator(const std::vector<StatusChange>& changes, Fn publish)
{
    PerKey(
        changes, [](const StatusChange& c) { return c.operatorNo; }, [](qint64 op) { return pushes::OperatorFilter(op); },
        publish);
}

// One push of type per operator, a row of Push per change, filled by fill.
template <typename Push, typename Fill>
void PublishRows(BackOffice& office, QLatin1StringView type, const std::vector<StatusChange>& all, Fill fill,
                 bool byUnit = false)
{
    // Packs one group into its own packet and publishes it. It captures locals by reference, which
    // holds because PerKey calls it before PublishRows returns. The row packer takes its fields
    // from a default Push.
    const auto send = [&](const std::vector<StatusChange>& changes, const QString& filter) {
        TBiz2Packer out;
        out.BeginPack();
        TObjectRowPacker rows(&out, Push(), 4);
        for (const StatusChange& c : changes) {
            // A fresh row per change: a field that fill leaves alone keeps the default of Push
            // instead of the value of the row before.
            Push row;
            fill(c, row);
            rows.Put(row);
        }
        office.publish(QString(type), filter, Bytes(out));
    };
    // The same rows go out either way; the flag decides whether they are grouped by the unit's
    // assetId or by the operator, and so which subscriptions get them.
    if (byUnit)
        PerKey(
            all, [](const StatusChange& c) { return c.assetId; }, [](qint64 a) { return pushes::AssetFilter(a); }, send);
    else
        PerOperator(all, send);
}

}  // namespace

namespace orderbook {

void PublishEntrustStatus(BackOffice& office, const std::vector<EntrustChange>& all)
{
    // The fill runs once per change. Both new entrusts (state "4") and withdrawn ones ("8" or "9")
    // pass through here, so a subscriber tells them apart by the state.
    PublishRows<pushes::TPUSH_ENTSTATUS>(office, pushes::kEntrustStatus, all, [](const StatusChange& c, auto& row) {
        row.l_entrust_serial_no = int(c.serial);
        row.c_entrust_state = c.state;
        row.c_launch_flag = c.launchFlag;
        row.l_operator_no = int(c.operatorNo);
        row.l_autotrade_no = int(c.autotradeNo);
    });
}

// The waste/cancel push (1008) of cancelled entrusts.
void PublishEntrustCancels(BackOffice& office, const std::vector<EntrustChange>& all)
{
    // The amount is the quantity that was taken back, not the entrust's full size: the code that
    // records a cancel, a waste or a replacement puts the open part there. The price is that of
    // the old entrust, also when a replacement has another one.
    PublishRows<pushes::TPUSH_WASTECANCEL>(office, pushes::kWasteCancel, all, [](const StatusChange& c, auto& row) {
        row.l_daily_instruction_no = int(c.dailyInstruction);
        row.l_index_daily_modify = int(c.indexModify);
        row.vc_inter_code = c.interCode;
        row.en_price = c.price;
        row.l_combi_id = int(c.combiId);
        row.l_entrust_serial_no = int(c.serial);
        row.c_entrust_state = c.state;
        row.l_amount = int(c.amount);
        row.c_launch_flag = c.launchFlag;
        row.l_operator_no = int(c.operatorNo);
        row.l_autotrade_no = int(c.autotradeNo);
        row.vc_revoke_cause = c.revokeCause;
        row.c_modify_flag = c.modifyFlag;
    });
}

}  // namespace orderbook

namespace {

using orderbook::PublishEntrustCancels;
using orderbook::PublishEntrustStatus;

// The futures withdraw push (1023) of cancelled entrusts, to the operator and, for the
// holdings panes, under each unit's filter.
void PublishFutureWithdraws(BackOffice& office, const std::vector<StatusChange>& all)
{
    // Two rounds over the same changes. Two cancels of operator 7 on units 1 and 2 give three
    // pushes: one with two rows for the operator, then one with a single row for each unit.
    for (const bool byUnit : {false, true})
        PublishRows<pushes::TPUSH_FUTUREWITHDRAW>(
            office, pushes::kFutureWithdraw, all,
            [](const StatusChange& c, auto& row) {
                row.l_entrust_serial_no = int(c.serial);
                row.c_entrust_status = c.state;
                row.c_launch_flag = c.launchFlag;
                row.l_operator_no = int(c.operatorNo);
                // The open part at the moment of the cancel; what was dealt before is not in it.
                row.l_cancel_amount = int(c.amount);
                row.l_autotrade_no = int(c.autotradeNo);
                row.c_entrust_direction = c.direction;
                row.vc_inter_code = c.interCode;
                row.l_asset_id = int(c.assetId);
                row.c_invest_type = c.investType;
            },
            byUnit);
}

// ---- sends ----

struct ResultRow {
    // 0 for an accepted entrust, 1 for a refused request row; the answer decides by it whether the
    // placed or the asked amount is shown.
    int errCode = 0;
    QString errMsg;
    // Points into the request rows of SendEntrusts. That vector is filled completely before the
    // first result is made and must not grow afterwards, or these pointers would dangle.
    const EntrustRow* in = nullptr;
    // These stay 0 for a refused row, which gets no serial of its own.
    qint64 serial = 0, batch = 0, report = 0;
    // The figures of one written entrust. A request row that was split has several results with
    // the same request row behind them, each with the amount and balance of its part.
    double amount = 0, balance = 0;
};

// Turns the wire record into the row that Check and PlaceEntrust work on. Text fields are trimmed
// because they are later compared with exact codes and bound into queries as they are.
EntrustRow ReadEntrust(TBiz2Unpacker& in)
{
    orders::TIN_SINGLE_ENTRUST e;
    ReadRowToObject(&in, &e);
    EntrustRow r;
    r.operatorNo = e.l_operator_no;
    r.fundId = e.l_fund_id;
    r.assetId = e.l_asset_id;
    r.combiId = e.l_basecombi_id;
    r.dailyInstruction = e.l_daily_instruction_no;
    r.indexModify = e.l_index_daily_modify;
    r.market = e.c_market_no.trimmed();
    r.reportCode = e.vc_report_code.trimmed();
    r.direction = e.c_entrust_direction.trimmed();
    r.priceType = e.c_price_type.trimmed();
    r.investType = e.c_invest_type.trimmed();
    r.holder = e.vc_stockholder_id.trimmed();
    r.seat = e.vc_report_seat.trimmed();
    r.launchFlag = e.c_launch_flag.trimmed();
    r.mac = e.vc_mac.trimmed();
    r.ip = e.vc_ip_address.trimmed();
    r.price = e.en_entrust_price;
    r.amount = e.l_entrust_amount;
    r.balance = e.en_balance;
    // The availability checks are opt-in per row: any value other than 1 leaves cash or securities
    // unjudged for that row.
    r.judgeCash = e.judgecashavailable == 1;
    r.judgeSecurities = e.judgesecravailable == 1;
    r.autotradeNo = e.l_autotrade_no;
    r.voteType = e.c_vote_type.trimmed();
    r.businClass = e.c_busin_class.trimmed();
    r.rivalSeat = e.vc_rival_seat.trimmed();
    r.engagedNo = e.vc_engaged_no.trimmed();
    // A row without a price type becomes a limit order, so PriceRefusal then refuses it when its
    // price is 0.
    if (r.priceType.isEmpty())
        r.priceType = QStringLiteral("0");
    // The investment type is stored with the entrust and also selects the holdings that
    // AvailableAmount judges, so it must not stay empty.
    if (r.investType.isEmpty())
        r.investType = QStringLiteral("1");
    // The launch flag is stored with the entrust, and WithdrawCombi later selects by it: a record
    // with number 0 and flag "0" cancels the open entrusts that got this default.
    if (r.launchFlag.isEmpty())
        r.launchFlag = QStringLiteral("0");
    return r;
}

}  // namespace

namespace orderbook {

namespace {

// What one entrust row may ask for: an amount a share count can hold, split into at most
// so many entrusts at the security type's cap.
constexpr double kMaxEntrustAmount = 1e12;
// Counted in parts after the split: with a cap of 1000000 an amount of 100000000 gives exactly 100
// parts and passes, one share more gives 101 and is refused.
constexpr int kMaxSplitEntrusts = 100;
// The bound itself is still accepted, as PriceRefusal tests for a greater price.
constexpr double kMaxEntrustPrice = 1e9;
// The direction that makes Check apply the subscription rules: the security must be of type "a",
// the unit's daily upper amount holds, and cash is judged at the row's own price.
constexpr const char* kSubscriptionDirection = "C";
// A row with this direction takes the vote branch of Check and leaves it there, before the amount
// cap, lot and price rules of a trade.
constexpr const char* kVoteDirection = "O";
// A row of this class gets no cap, must match an instruction line, and has the counterparty fields
// written after its insert.
constexpr const char* kBulkTradeClass = "E";

// What Check found out about a row. An empty error means accepted, and only then may the other
// fields be relied on: a refusal returns at once and leaves the rest at their defaults or half
// filled.
struct Checked {
    QString error;
    QString interCode, currency;
    // Both flags can be false: for a vote, and for a direction whose buy flag is null. LotRefusal
    // then asks for no lot. They are never both true.
    bool buy = false;
    bool sell = false;  // counted among the open sells: a direction with a buy flag other than "1"
    double cap = 0;     // 0: no cap
};

// The most one entrust of the security may carry, by its type (0: no cap).
double OrderCap(Database& db, const QString& interCode, bool buy)
{
    // A type row without a market applies to the security's own market. The left join keeps a
    // security that has no type row; the flag then reads "0" and no cap applies.
    Statement t = db.prepareCached(QStringLiteral(
        "select coalesce(t.c_order_cap_flag, '0'), coalesce(t.l_buy_cap, 0), coalesce(t.l_sell_cap, 0), "
        "coalesce(t.en_cap_multiple, 1) from tstockinfo s left join tstocktype t on t.c_stock_type = s.c_stock_type "
        "and coalesce(t.c_market_no, s.c_market_no) = s.c_market_no "
        "where s.vc_inter_code = ?1"));
    t.bind(1, interCode);
    // The cap figures count only when the type's flag is "1". An unknown security also ends here
    // with no cap.
    if (!t.step() || t.text(0) != QLatin1String("1"))
        return 0;
    // A buy cap of 10000 with a multiple of 100 gives 1000000. A cap column of 0 gives 0, which
    // callers read as no cap at all.
    return double(buy ? t.integer(1) : t.integer(2)) * t.real(3);
}

// A whole, finite amount above 0 within the bound.
QString AmountRefusal(double amount)
{
    // 100.5 fails on the floor comparison, 0 and negatives on the sign, infinities and NaN on the
    // first test, while 1e12 itself still passes. The cap division and the lot remainder in Check
    // rely on this having run before them.
    if (!std::isfinite(amount) || !(amount > 0) || amount != std::floor(amount) || amount > kMaxEntrustAmount)
        return QStringLiteral("委托数量[%1]无效").arg(amount, 0, 'g', 17);
    // An empty string is the accepted case here and in the other refusal functions; callers test
    // it with isEmpty.
    return QString();
}

// Buys in whole lots of the security's buy unit, sells in its sale unit, as the tickets ask;
// the refusal's text, empty when the amount holds.
QString LotRefusal(Database& db, const QString& interCode, bool buy, bool sell, double amount)
{
    // A direction that is neither a buy nor a sell has no unit to be measured by.
    if (!buy && !sell)
        return QString();
    // The column name is chosen from two fixed names, because a bound parameter cannot stand for a
    // column; the security code itself is bound. A null unit or a missing security reads as 0.
    const qint64 unit = servicekit::CachedScalar(
                            db,
                            QStringLiteral("select coalesce(%1, 0) from tstockinfo where vc_inter_code = ?")
                                .arg(buy ? QStringLiteral("l_buy_unit") : QStringLiteral("l_sale_unit")),
                            {interCode})
                            .toLongLong();
    // Units 0 and 1 allow every whole amount. With a unit of 100, an amount of 300 passes and 250
    // leaves a remainder of 50 and is refused.
    if (unit > 1 && std::fmod(amount, double(unit)) != 0)
        return QStringLiteral("委托数量必须为[%1]的整数倍。").arg(unit);
    return QString();
}

// The price checks of an entrust: a finite price not below 0 within the bound; a limit price
// ("0") above 0. The price cash is judged at comes back in cashPrice: the higher of the price
// and the last price, so a low limit does not hide what a fill may cost. The refusal's text,
// empty when the price holds.
QString PriceRefusal(Database& db, const QString& interCode, const QString& priceType, double price, double& cashPrice)
{
    // Set before the first check, so the caller has a defined value even when the price is
    // refused.
    cashPrice = price;
    if (!std::isfinite(price) || price < 0 || price > kMaxEntrustPrice)
        return QStringLiteral("委托价格[%1]无效").arg(price);
    // Other price types may come with a price of 0; for those the last price below supplies the
    // figure that cash is judged at.
    if ((priceType.isEmpty() || priceType == QLatin1String("0")) && !(price > 0))
        return QStringLiteral("限价委托的价格必须大于0");
    const double last = servicekit::CachedScalar(
                            db, QStringLiteral("select coalesce(en_last_price, 0) from tstockinfo where vc_inter_code = ?"),
                            {interCode})
                            .toDouble();
    // A limit of 9.50 with a last price of 10.00 is judged at 10.00, a limit of 10.50 stays at
    // 10.50. A last price that is null, missing or not finite counts as 0 and so leaves the row's
    // price.
    cashPrice = std::max(price, std::isfinite(last) ? last : 0.0);
    return QString();
}

// A vote: on a vote code (type "J") by a combination that holds its underlying share (the
// code's related inter code) today or at an earlier date; price and amount are a motion and
// an opinion or a vote count, so no lot, cap or price rule applies and nothing is moved.
QString VoteRefusal(Database& db, const EntrustRow& r, const QString& interCode)
{
    // The underlying code is read together with the type, so one lookup settles whether this is a
    // vote code and whose holding is needed.
    Statement vote = db.prepareCached(QStringLiteral(
        "select c_stock_type, coalesce(vc_asset_relative_code, '') from tstockinfo where vc_inter_code = ?1"));
    vote.bind(1, interCode);
    if (!vote.step() || vote.text(0) != QLatin1String("J"))
        return QStringLiteral("证券[%1]不是投票代码").arg(r.reportCode);
    const QString underlying = vote.text(1);
    // The price field carries the motion number: it must be above 0 and below 100000000, so 99.01
    // passes and 0 does not.
    if (!std::isfinite(r.price) || !(r.price > 0) || r.price >= 1e8)
        return QStringLiteral("议案编号[%1]无效").arg(r.price);
    if (r.voteType != QLatin1String("1") && r.voteType != QLatin1String("2"))
        return QStringLiteral("投票类型[%1]无效").arg(r.voteType);
    // For vote type "1" the amount is the opinion and must be 1, 2 or 3. For type "2" it is a vote
    // count, held only to the whole, positive amount rule below.
    if (r.voteType == QLatin1String("1") && !(r.amount == 1 || r.amount == 2 || r.amount == 3))
        return QStringLiteral("表决意见[%1]无效").arg(r.amount);
    if (const QString why = AmountRefusal(r.amount); !why.isEmpty())
        return why;
    // Looks for one positive holding in today's table or the history table; the value selected is
    // irrelevant, a valid result just means that a row was found.
    const bool holds = servicekit::CachedScalar(
                           db,
                           QStringLiteral(
                               "select 1 from tunitstock where l_basecombi_id = ?1 and vc_inter_code = ?2 and "
                               "l_current_amount > 0 union all select 1 from thisunitstock where l_basecombi_id = ?1 "
                               "and vc_inter_code = ?2 and l_current_amount > 0 limit 1"),
                           {r.combiId, underlying})
                           .isValid();
    // A vote code without a related share is refused whatever the holdings query answered, since
    // there is nothing the combination could hold for it.
    if (underlying.isEmpty() || !holds)
        return QStringLiteral("组合[%1]未持有投票代码[%2]的正股").arg(r.combiId).arg(r.reportCode);
    return QString();
}

// A close-out (launch flag "O") sell of a loan unit by a holder of a margin-loan monitor (menus
// 6050 to 6052) of the unit's company: the monitor sells without a trade right on the unit.
bool MonitorCloseOut(Database& db, const EntrustRow& r)
{
    // Cheapest test first: without this launch flag neither of the two queries runs and the
    // ordinary trade right decides alone.
    if (r.launchFlag.trimmed() != QLatin1String("O"))
        return false;
    const QVariant buy = servicekit::CachedScalar(
        db, QStringLiteral("select c_buy_flag from tentrustdirection where c_entrust_direction = ?1 and c_status = '1'"),
        {r.direction});
    // An unknown or inactive direction, a null buy flag and a buy all fall out here. The exception
    // to the trade right is therefore limited to directions with a flag other than "1".
    if (!buy.isValid() || buy.isNull() || buy.toString() == QLatin1String("1"))
        return false;
    // The unit leads to its borrower and the borrower to a company, which must be the operator's
    // own. Holding one of the three menus is enough.
    return servicekit::CachedScalar(
               db,
               QStringLiteral(
                   "select 1 from topmenurights m, tloansubaccount s, tloanborrower b, toperator o "
                   "where m.l_operator_no = ?1 and m.vc_menu_no in ('6050', '6051', '6052') and s.l_asset_id = ?2 and "
                   "b.l_borrower_id = s.l_borrower_id and o.l_operator_no = ?1 and "
                   "o.l_company_no = b.l_company_no"),
               {r.operatorNo, r.assetId})
        .isValid();
}

// At most width digits, or nothing.
bool DigitsOrEmpty(const QString& text, int width)
{
    // The size test covers the width, the test below the characters. An empty text passes both, as
    // all_of is true for an empty range, so an omitted seat or number is accepted.
    if (text.size() > width)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A bulk trade ("E") is declared on the caller's own live bulk-trade line of today, for the
// line's combination, security and direction, within what is left of it to entrust: the desk
// checks only what was dealt, so two confirmations must not entrust the line twice.
QString BulkTradeRefusal(Database& db, const EntrustRow& r, const QString& interCode)
{
    if (!DigitsOrEmpty(r.rivalSeat, 6))
        return QStringLiteral("对手席位[%1]无效").arg(r.rivalSeat);
    if (!DigitsOrEmpty(r.engagedNo, 8))
        return QStringLiteral("约定号[%1]无效").arg(r.engagedNo);
    // One query both proves that the line is the caller's and reads what is left. A line of 10000
    // with 3000 entrusted today and 2000 before leaves 5000. Any condition that fails yields no
    // row, hence the one common refusal.
    Statement line = db.prepareCached(QStringLiteral(
        "select s.l_amount - coalesce(s.l_today_entrust_amount, 0) - coalesce(s.l_total_entrust_amount, 0) "
        "from tinstruction a join tinstructionstock s on s.l_daily_instruction_no = a.l_daily_instruction_no "
        "and s.l_index_daily_modify = a.l_index_daily_modify where a.l_daily_instruction_no = ?1 and "
        "a.l_index_daily_modify = ?2 and a.l_date = ?3 and a.c_busin_class = 'E' and a.l_operator_no = ?4 and "
        "a.c_dispense_status = '2' and a.c_approve_status in ('2', '3') and a.c_instruction_status in ('1', '4') "
        "and a.c_entrust_execute_status in ('1', '2') and s.l_basecombi_id = ?5 and s.vc_inter_code = ?6 and "
        "s.c_entrust_direction = ?7"));
    // The values follow the numbers ?1 to ?7 in the text. The operator and today's date are among
    // them, so another operator's line or an older one is not found.
    line.bindAll({r.dailyInstruction, r.indexModify, Today(), r.operatorNo, r.combiId, interCode, r.direction});
    if (!line.step())
        return QStringLiteral("指令[%1]不是本人可执行的大宗交易指令").arg(r.dailyInstruction);
    const double left = line.real(0);
    // The small tolerance absorbs rounding in the floating-point amounts; an entrust of exactly
    // the remaining quantity passes.
    if (r.amount > left + 1e-6)
        return QStringLiteral("委托数量[%1]大于指令未委托数量[%2]").arg(r.amount, 0, 'f', 0).arg(left, 0, 'f', 0);
    return QString();
}

// Judges one row and stops at the first refusal. It also completes the row: unit, shareholder
// account and seat are written back into r, and the insert uses them. The order matters, since the
// unit is needed for the right, the security's code for every later rule, and the resolved account
// for the holdings. With send null, availability comes straight from the database.
Checked Check(Database& db, EntrustRow& r, AvailableInSend* send)
{
    Checked c;
    // Numbers of 0 or below are refused without a query.
    if (r.operatorNo <= 0 ||
        !servicekit::CachedScalar(db, QStringLiteral("select 1 from toperator where l_operator_no = ?"), {r.operatorNo})
             .isValid()) {
        c.error = QStringLiteral("操作员[%1]不存在").arg(r.operatorNo);
        return c;
    }
    if (!servicekit::CachedScalar(db, QStringLiteral("select 1 from tfundinfo where l_fund_id = ? and c_fund_status = '1'"),
                                  {r.fundId})
             .isValid()) {
        c.error = QStringLiteral("账户[%1]不存在或已停用").arg(r.fundId);
        return c;
    }
    // An inactive combination is treated like one of another fund. A request may leave the unit at
    // 0; a unit that is given must be the combination's own.
    Statement combi = db.prepareCached(
        QStringLiteral("select l_fund_id, l_asset_id from tcombi where l_combi_id = ?1 and c_status = '1'"));
    combi.bind(1, r.combiId);
    if (!combi.step() || combi.integer(0) != r.fundId || (r.assetId != 0 && combi.integer(1) != r.assetId)) {
        c.error = QStringLiteral("组合[%1]不属于账户[%2]").arg(r.combiId).arg(r.fundId);
        return c;
    }
    // The unit is taken from the combination before the right is looked up, because the query
    // below and the cash check both go by it.
    r.assetId = combi.integer(1);
    // The desk lists only what the operator may trade; a request may come from anywhere.
    if (!servicekit::CachedScalar(
             db,
             QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and instr(vc_rights, '2') > 0 "
                            "and ((c_layer = '2' and l_asset_id = ?2) or (c_layer = '3' and l_combi_id = ?3))"),
             {r.operatorNo, r.assetId, r.combiId})
             .isValid() &&
        !MonitorCloseOut(db, r)) {
        // Reached when the operator has a right containing "2" neither on the unit (layer "2") nor
        // on the combination (layer "3"), and the row is no monitor's close-out.
        c.error = QStringLiteral("操作员[%1]没有组合[%2]的交易权限").arg(r.operatorNo).arg(r.combiId);
        return c;
    }
    // 0 stands for an entrust without an instruction, which has no approval to look up.
    if (r.dailyInstruction != 0) {
        // The row with the highest modify index decides. If an instruction has the indexes 0, 1
        // and 2, the state of 2 counts, even when the entrust names index 1.
        Statement instr = db.prepareCached(
            QStringLiteral("select coalesce(c_approve_status, ''), c_instruction_status from tinstruction where "
                           "l_daily_instruction_no = ?1 order by l_index_daily_modify desc limit 1"));
        instr.bind(1, r.dailyInstruction);
        if (instr.step()) {
            const QString approve = instr.text(0), status = instr.text(1);
            if (approve == QLatin1String("1") || approve == QLatin1String("4") || status == QLatin1String("7")) {
                c.error = QStringLiteral("指令[%1]未通过审批,不能执行").arg(r.dailyInstruction);
                return c;
            }
        }
    }
    // The report code is looked up together with the market, as the code alone need not name one
    // security. From here on the inter code found is used for every rule and for the stored row.
    Statement stock = db.prepareCached(
        QStringLiteral("select s.vc_inter_code, coalesce(s.vc_currency_no, 'CNY') from tstockinfo s "
                       "where s.vc_report_code = ?1 and s.c_market_no = ?2 and s.c_status = '1'"));
    stock.bind(1, r.reportCode).bind(2, r.market);
    if (!stock.step()) {
        c.error = QStringLiteral("证券[%1]不存在或已停用").arg(r.reportCode);
        return c;
    }
    c.interCode = stock.text(0);
    c.currency = stock.text(1);
    // The second column keeps apart what coalesce would merge: flag "1" is a buy, another flag
    // such as "0" is a sell, and a null flag is neither.
    Statement dir = db.prepareCached(QStringLiteral(
        "select coalesce(c_buy_flag, '0'), c_buy_flag is not null from tentrustdirection where c_entrust_direction = "
        "?1 and c_status = '1'"));
    dir.bind(1, r.direction);
    if (!dir.step()) {
        c.error = QStringLiteral("委托方向[%1]无效").arg(r.direction);
        return c;
    }
    c.buy = dir.text(0) == QLatin1String("1");
    c.sell = !c.buy && dir.integer(1) != 0;
    // Entered by the direction or by the vote type, so that a vote type on a buying or selling
    // direction is refused here instead of being stored with a trade.
    if (r.direction == QLatin1String(kVoteDirection) || r.voteType == QLatin1String("1") ||
        r.voteType == QLatin1String("2")) {
        if (r.direction != QLatin1String(kVoteDirection)) {
            c.error = QStringLiteral("投票类型只用于投票委托");
            return c;
        }
        // The flags are cleared because PlaceEntrust hands them to the running availability, and a
        // vote must count neither as an open buy nor as an open sell.
        c.buy = c.sell = false;
        c.error = VoteRefusal(db, r, c.interCode);
        if (!c.error.isEmpty())
            return c;
        // A vote needs a shareholder account too, but returns before the lookup further down, so
        // it has its own. An empty account matches all of the fund's accounts on the market and
        // the lowest one is taken.
        Statement holder = db.prepareCached(
            QStringLiteral("select vc_stockholder_id, coalesce(vc_seat_id, '') from tentruststockholder where "
                           "l_fund_id = ?1 and c_market_no = ?2 and c_status = '1' and (?3 = '' or vc_stockholder_id = "
                           "?3) order by vc_stockholder_id"));
        holder.bind(1, r.fundId).bind(2, r.market).bind(3, r.holder);
        if (!holder.step()) {
            c.error = QStringLiteral("账户[%1]在该市场没有股东账号").arg(r.fundId);
            return c;
        }
        r.holder = holder.text(0);
        if (r.seat.isEmpty())
            r.seat = holder.text(1);
        // The cap is still 0 at this point, so PlaceEntrust writes the vote as a single entrust.
        return c;
    }
    // The margin-loan monitors limit a trader's buying ("限制买入").
    if (c.buy &&
        servicekit::CachedScalar(
            db, QStringLiteral("select 1 from toperator where l_operator_no = ? and c_stock_opright = '1'"), {r.operatorNo})
            .isValid()) {
        c.error = QStringLiteral("操作员[%1]已被限制买入").arg(r.operatorNo);
        return c;
    }
    // An IPO subscription: only on a subscription code, within the upper amount per unit
    // for the day, its cash at the subscription price.
    const bool subscription = r.direction == QLatin1String(kSubscriptionDirection);
    if (subscription) {
        // The type "a" marks a subscription code; on any other security this direction is refused.
        Statement ipo = db.prepareCached(
            QStringLiteral("select c_stock_type, coalesce(l_uplimited_amount, 0) from tstockinfo where vc_inter_code = ?1"));
        ipo.bind(1, c.interCode);
        if (!ipo.step() || ipo.text(0) != QLatin1String("a")) {
            c.error = QStringLiteral("证券[%1]不是申购类证券").arg(r.reportCode);
            return c;
        }
        const double upper = ipo.real(1);
        // What the unit has already subscribed today, net of cancels, over entrusts still in an
        // open status. Rows placed earlier in the same call are already inserted in this
        // transaction, so they count as well.
        const double before = servicekit::CachedScalar(
                                  db,
                                  QStringLiteral(
                                      "select coalesce(sum(l_entrust_amount - l_cancel_amount), 0) from tentrusts where "
                                      "l_asset_id = ?1 and vc_inter_code = ?2 and c_entrust_direction = ?3 and l_date = ?4 "
                                      "and c_entrust_status in (%1)")
                                      .arg(QLatin1String(kOpenStatuses)),
                                  {r.assetId, c.interCode, QString::fromLatin1(kSubscriptionDirection), Today()})
                                  .toDouble();
        // With an upper amount of 10000 and 6000 subscribed, 4000 passes and 5000 is refused. An
        // upper amount of 0 sets no limit. A non-finite amount is let through to AmountRefusal
        // below, which answers it with its own text.
        if (upper > 0 && std::isfinite(r.amount) && before + r.amount > upper + 1e-6) {
            c.error = QStringLiteral("申购数量超过上限: 上限%1, 已申购%2").arg(upper, 0, 'f', 0).arg(before, 0, 'f', 0);
            return c;
        }
    }
    // A bulk trade is one declaration under its engaged number: never split.
    const bool bulk = r.businClass == QLatin1String(kBulkTradeClass);
    // The cap is kept in the result because PlaceEntrust splits by it. For a bulk trade it must be
    // 0, which makes that loop run once.
    c.cap = bulk ? 0 : OrderCap(db, c.interCode, c.buy);
    // Must come before the division by the cap and the lot check, both of which need a finite,
    // whole amount.
    if (const QString why = AmountRefusal(r.amount); !why.isEmpty()) {
        c.error = why;
        return c;
    }
    // Run after the amount check, since it compares the amount with what is left on the line.
    if (bulk) {
        c.error = BulkTradeRefusal(db, r, c.interCode);
        if (!c.error.isEmpty())
            return c;
    }
    // Every part is a row written in the one transaction of the call.
    if (c.cap > 0 && std::ceil(r.amount / c.cap) > kMaxSplitEntrusts) {
        c.error = QStringLiteral("委托数量[%1]超过上限: 按每笔%2拆分将超过%3笔")
                      .arg(r.amount, 0, 'f', 0)
                      .arg(c.cap, 0, 'f', 0)
                      .arg(kMaxSplitEntrusts);
        return c;
    }
    // The lot rule looks at the amount as asked, before any split.
    if (const QString why = LotRefusal(db, c.interCode, c.buy, c.sell, r.amount); !why.isEmpty()) {
        c.error = why;
        return c;
    }
    // Starts at the row's own price; PriceRefusal raises it to the last price where that is
    // higher.
    double cashPrice = r.price;
    if (const QString why = PriceRefusal(db, c.interCode, r.priceType, r.price, cashPrice); !why.isEmpty()) {
        c.error = why;
        return c;
    }
    if (subscription)
        cashPrice = r.price;  // subscribed at the issue price, never at a market price
    // The shareholder account must be the fund's on that market; an empty one takes the first.
    Statement holder = db.prepareCached(QStringLiteral(
        "select vc_stockholder_id, coalesce(vc_seat_id, '') from tentruststockholder where l_fund_id = ?1 "
        "and c_market_no = ?2 and c_status = '1' and (?3 = '' or vc_stockholder_id = ?3) order by vc_stockholder_id"));
    // An account number that is given must match exactly; an empty one matches each active account
    // of the fund on this market, in the order of their numbers.
    holder.bind(1, r.fundId).bind(2, r.market).bind(3, r.holder);
    if (!holder.step()) {
        c.error = r.holder.isEmpty() ? QStringLiteral("账户[%1]在该市场没有股东账号").arg(r.fundId)
                                     : QStringLiteral("股东账号[%1]不属于账户[%2]").arg(r.holder).arg(r.fundId);
        return c;
    }
    // Written back so that the holdings check below and the insert name the account actually
    // chosen.
    r.holder = holder.text(0);
    // A seat given in the request wins; otherwise the account's own seat is used.
    if (r.seat.isEmpty())
        r.seat = holder.text(1);
    if (c.buy && r.judgeCash) {
        const double cash = send ? send->Cash(db, r.fundId, r.assetId, c.currency)
                                 : AvailableCash(db, r.fundId, r.assetId, c.currency);
        // A listed fund's subscription pays its money, whatever its placeholder price and last
        // price would make of the shares.
        const double need = r.direction == u"p" && r.market != u"6" ? r.balance : r.amount * cashPrice;
        // Buying 1000 at a cash price of 10.00 needs 10000.00. The tolerance lets a need equal to
        // the available cash pass despite rounding.
        if (need > cash + 1e-6) {
            c.error = QStringLiteral("可用资金不足: 可用%1, 需要%2").arg(cash, 0, 'f', 2).arg(need, 0, 'f', 2);
            return c;
        }
    }
    // Covers every direction that is not a buy, so also one without a buy flag when the row asks
    // for the check.
    if (!c.buy && r.judgeSecurities) {
        // With send the figure comes from the object that PlaceEntrust informs of each part it
        // writes, so later rows of a call are judged with the earlier ones in view.
        const double usable = send ? send->Amount(db, r.combiId, c.interCode, r.holder, r.investType)
                                   : AvailableAmount(db, r.combiId, c.interCode, r.holder, r.investType);
        if (r.amount > usable + 1e-6) {
            c.error = QStringLiteral("可用数量不足: 可用%1, 需要%2").arg(usable, 0, 'f', 0).arg(r.amount, 0, 'f', 0);
            return c;
        }
    }
    return c;
}

}  // namespace

// Checks one row and writes its entrusts; returns the refusal, or an empty text on success. It
// neither commits nor publishes: the caller owns the transaction and sends the collected changes
// after the commit. New entries are appended to placed and changes, so one list can serve several
// rows. On a refusal nothing is written and no serial is drawn.
QString PlaceEntrust(Database& db, EntrustRow& r, qint64& batch, std::vector<PlacedEntrust>& placed,
                     std::vector<EntrustChange>& changes, AvailableInSend* send)
{
    const Checked c = Check(db, r, send);
    if (!c.error.isEmpty())
        return c.error;
    // The batch serial is drawn for the first accepted row and handed back through the reference,
    // so later rows of the call join the same batch. A call in which every row is refused uses
    // none.
    if (batch == 0)
        batch = NextSerial(db, "seqbatchserialno");
    // A row with a date of its own brings its time along with it; the two are never mixed with the
    // clock.
    const int today = r.date > 0 ? r.date : Today(), now = r.date > 0 ? r.time : NowTime();
    // An amount above the cap goes out as several entrusts of at most the cap.
    double left = r.amount;
    // With a cap of 1000000 an amount of 2500000 becomes 1000000, 1000000 and 500000. Each part
    // has its own entrust and report serial, and all share the batch. Without a cap the first part
    // is the whole amount and the loop ends.
    while (left > 0) {
        const double part = c.cap > 0 ? std::min(left, c.cap) : left;
        left -= part;
        // Values in a braced list are evaluated from left to right, so the entrust serial is drawn
        // before the report serial. The balance is that of this part, not of the whole row.
        const PlacedEntrust res{NextSerial(db, "seqentrustserialno"), batch, NextSerial(db, "seqreportserialno"), part,
                                part * r.price};
        // The status is the literal '4' between ?22 and ?23, so it has no value in the bound list
        // below; a column added here needs its place in both.
        Statement ins = db.prepareCached(QStringLiteral(
            "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
            "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, "
            "l_index_daily_modify, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, "
            "vc_report_seat, "
            "c_entrust_direction, c_price_type, c_invest_type, en_entrust_price, l_entrust_amount, "
            "en_entrust_balance, c_entrust_status, c_launch_flag, vc_mac, vc_ip_address, l_advent_no, "
            "l_advent_modify, l_autotrade_no) values "
            "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, "
            "?22, '4', ?23, ?24, ?25, ?26, ?27, ?28)"));
        ins.bindAll({res.serial,    today,          now,          res.report,   batch,
                     r.operatorNo,  r.fundId,       r.assetId,    r.combiId,    r.dailyInstruction,
                     r.indexModify, c.interCode,    r.market,     r.reportCode, r.holder,
                     r.seat,        r.direction,    r.priceType,  r.investType, r.price,
                     part,          res.balance,    r.launchFlag, r.mac,        r.ip,
                     r.adventNo,    r.adventModify, r.autotradeNo});
        ins.execute();
        // The vote type is added by an update, so an ordinary entrust keeps whatever the column
        // holds by default.
        if (!r.voteType.isEmpty())
            db.prepareCached(QStringLiteral("update tentrusts set c_vote_type = ?1 where l_entrust_serial_no = ?2"))
                .bindAll({r.voteType, res.serial})
                .execute();
        if (r.businClass == QLatin1String(kBulkTradeClass))
            db.prepareCached(QStringLiteral("update tentrusts set c_busin_class = ?1, vc_rival_seat = ?2, vc_engaged_no "
                                            "= ?3, vc_seat_id = ?4 where l_entrust_serial_no = ?5"))
                .bindAll({r.businClass, r.rivalSeat, r.engagedNo, r.seat, res.serial})
                .execute();
        // Told of each part right after its insert. Without this the next row of the call would be
        // judged as if this one had taken no cash or securities.
        if (send)
            send->Placed(r.fundId, r.assetId, r.combiId, c.interCode, c.currency, c.buy, c.sell, r.holder, r.investType,
                         part, res.balance);
        // Positive figures add the part to its instruction line; CancelEntrust and RejectEntrust
        // pass the open part with a minus sign through the same call.
        KeepInstructionLine(db, r.dailyInstruction, r.indexModify, r.combiId, c.interCode, r.direction, part, res.balance, 0,
                            0);
        placed.push_back(res);
        // The values are positional, in the field order of EntrustChange: after the unit come an
        // empty revoke cause and the modify flag "1".
        changes.push_back({res.serial, r.operatorNo, r.dailyInstruction, r.indexModify, r.combiId, QStringLiteral("4"),
                           r.launchFlag, c.interCode, r.price, part, r.direction, r.assetId, QString(), QStringLiteral("1"),
                           r.autotradeNo, r.investType});
    }
    return QString();
}

}  // namespace orderbook

namespace {

// Answers every request row, refused or not. All rows share one transaction, but a refusal is only
// recorded and the loop goes on, so the accepted rows stand beside the refused ones.
ServiceReply SendEntrusts(BackOffice& office, const ServiceRequest& req)
{
    orderbook::InstructionFigureCollector figures;
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    // All rows are read before the first is placed, because the results keep pointers to them.
    std::vector<EntrustRow> rows;
    for (in.First(); !in.IsEOF(); in.Next())
        rows.push_back(ReadEntrust(in));

    Database& db = office.database();
    std::vector<ResultRow> results;
    std::vector<StatusChange> changes;
    {
        Transaction tx(db);
        qint64 batch = 0;
        // Lives for the whole call, so availability is followed across all its rows and not per
        // row.
        orderbook::AvailableInSend available;
        for (EntrustRow& r : rows) {
            QString refusal;
            if (ActingOperator(db, req, r.operatorNo, refusal) == 0) {
                results.push_back({1, refusal, &r});
                continue;
            }
            std::vector<orderbook::PlacedEntrust> placed;
            // One accepted row can place several entrusts, and each becomes a result of its own.
            // The row's refusal text, if any, becomes its single result.
            if (const QString error = orderbook::PlaceEntrust(db, r, batch, placed, changes, &available); !error.isEmpty()) {
                results.push_back({1, error, &r});
                continue;
            }
            for (const orderbook::PlacedEntrust& p : placed)
                results.push_back({0, QString(), &r, p.serial, p.batch, p.report, p.amount, p.balance});
        }
        // The commit comes before any push, so that a subscriber who reads the database after a
        // push finds the rows it speaks of.
        tx.commit();
    }

    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker answer(&out, orders::TOUT_SINGLE_ENTRUST(), 4);
    // The header row carries the number of result rows that follow it.
    orders::TOUT_SINGLE_ENTRUST header;
    // The count stands both in the text and in the amount field. Three request rows, of which one
    // is refused, one is split in two and one goes out whole, give 4. The header itself is not
    // counted.
    header.ErrMsg = QString::number(results.size());
    header.l_entrust_amount = int(results.size());
    answer.Put(header);
    std::vector<orders::TOUT_SINGLE_ENTRUST> basket;
    basket.reserve(results.size());
    for (const ResultRow& res : results) {
        // The row is filled in place in the basket and then packed, since the basket datasets
        // below are built from the same rows.
        orders::TOUT_SINGLE_ENTRUST& row = basket.emplace_back();
        row.ErrCode = res.errCode;
        row.ErrMsg = res.errMsg;
        row.c_market_no = res.in->market;
        row.vc_report_code = res.in->reportCode;
        row.l_basecombi_id = int(res.in->combiId);
        row.l_daily_instruction_no = int(res.in->dailyInstruction);
        row.l_entrust_serial_no = int(res.serial);
        row.l_batch_serial_no = int(res.batch);
        row.l_report_serial_no = int(res.report);
        // A refused amount is echoed as far as the field holds it.
        const double asked = std::isfinite(res.in->amount) && std::fabs(res.in->amount) < 2147483647.0 ? res.in->amount : 0;
        // An accepted row shows the amount of its part, a refused one what was asked. A refused
        // amount of 1e10 does not fit the field and is shown as 0.
        row.l_entrust_amount = int(res.errCode == 0 ? res.amount : asked);
        // A refused row may carry an infinite or NaN price, which is answered as 0.
        row.en_entrust_price = std::isfinite(res.in->price) ? res.in->price : 0.0;
        row.en_balance = res.errCode == 0 ? res.balance : 0.0;
        answer.Put(row);
    }
    orderbook::AppendBasketDatasets(out, basket);
    // The pushes report the entrusts as placed, in state "4". The matcher runs last, and the
    // answer rows are packed before it, so neither already shows what it does.
    PublishEntrustStatus(office, changes);
    figures.Publish(office);
    // A call that placed nothing gives the matcher no work.
    if (!changes.empty())
        orderbook::RunMatcher(office);
    return ServiceReply::carray(Bytes(out));
}

// ---- withdrawals ----

// A cancel refused before its entrust is read: the caller may not act for the operator.
Cancelled Refused(qint64 serial, const QString& refusal)
{
    Cancelled c;
    // The same code CancelEntrust uses for an entrust the operator may not touch, so a client sees
    // one code for both kinds of missing permission.
    c.errCode = 2;
    c.errMsg = refusal;
    c.serial = serial;
    return c;
}

}  // namespace

namespace orderbook {

namespace {

// Both operators belong to one company.
bool SameCompany(Database& db, qint64 a, qint64 b)
{
    // An unknown operator, or one without a company, joins to nothing and gives 0, which counts as
    // not the same company.
    return db.scalar(QStringLiteral("select count(*) from toperator x, toperator y where x.l_operator_no = ?1 and "
                                    "y.l_operator_no = ?2 and x.l_company_no = y.l_company_no"),
                     {a, b})
               .toLongLong() > 0;
}

// The caller watches the unit as a loan unit of his company (menus 6050 to 6052): he withdraws its
// trader's entrusts.
bool WatchesLoanUnit(Database& db, qint64 op, qint64 assetId)
{
    return db
        .scalar(QStringLiteral(
                    "select 1 from topmenurights m, tloansubaccount s, tloanborrower b, toperator o "
                    "where m.l_operator_no = ?1 and m.vc_menu_no in ('6050', '6051', '6052') and s.l_asset_id = ?2 and "
                    "b.l_borrower_id = s.l_borrower_id and o.l_operator_no = ?1 and "
                    "o.l_company_no = b.l_company_no"),
                {op, assetId})
        .isValid();
}

// The markets of futures entrusts: the futures withdraw takes only those.
bool IsFuturesMarket(const QString& market)
{
    // The length test is needed because contains looks for a substring: an empty market or the
    // text "47" would otherwise be found in the list.
    return market.size() == 1 && QStringLiteral("3479").contains(market);
}

}  // namespace

// Turns an open entrust into waste, status "5", and returns an empty text or the reason why not.
// It locks and commits by itself, and publishes only after both have ended.
QString RejectEntrust(BackOffice& office, qint64 serial, const QString& cause)
{
    Database& db = office.database();
    std::vector<EntrustChange> changes;
    QString market;
    double amount = 0;
    {
        // Declared before the transaction and therefore released after it. The early returns below
        // leave without a commit.
        auto guard = db.lock();
        Transaction tx(db);
        Statement e = db.prepare(QStringLiteral(
            "select l_operator_no, c_entrust_status, l_entrust_amount, l_deal_amount, vc_inter_code, c_entrust_direction, "
            "l_asset_id, l_daily_instruction_no, l_index_daily_modify, en_entrust_price, l_basecombi_id, c_launch_flag, "
            "c_market_no, coalesce(l_autotrade_no, 0), coalesce(c_invest_type, '') from tentrusts "
            "where l_entrust_serial_no = ?1"));
        e.bind(1, serial);
        if (!e.step())
            return QStringLiteral("委托[%1]不存在").arg(serial);
        // The open statuses are kept as a quoted list, the form the SQL "in" needs. Putting quotes
        // round the status makes the search exact: status 4 is looked for as '4' with its quotes.
        if (!QString::fromLatin1(kOpenStatuses).contains(QLatin1Char('\'') + e.text(1) + QLatin1Char('\'')))
            return QStringLiteral("委托状态[%1]不能废单").arg(e.text(1));
        // The open part: an entrust of 1000 with 300 dealt wastes 700.
        amount = e.real(2) - e.real(3);
        market = e.text(12).trimmed();
        // A blank cause is replaced by a general text saying that the exchange rejected the
        // entrust.
        const QString why = cause.trimmed().isEmpty() ? QStringLiteral("交易所废单") : cause.trimmed();
        db.prepare(QStringLiteral("update tentrusts set c_entrust_status = '5', l_cancel_amount = l_entrust_amount - "
                                  "l_deal_amount, vc_revoke_cause = ?2 where l_entrust_serial_no = ?1"))
            .bindAll({serial, why})
            .execute();
        // Takes the open part off the instruction line and leaves the dealt part on it. With 700
        // open at 10.00 the line loses 700 and 7000.00.
        orderbook::KeepInstructionLine(db, e.integer(7), e.integer(8), e.integer(10), e.text(4), e.text(5), -amount,
                                       -amount * e.real(9), 0, 0);
        changes.push_back({serial, e.integer(0), e.integer(7), e.integer(8), e.integer(10), QStringLiteral("5"), e.text(11),
                           e.text(4), e.real(9), amount, e.text(5), e.integer(6), why, QString(), e.integer(13),
                           e.text(14)});
        tx.commit();
    }
    // The change list outlives the block above, so publishing needs neither the lock nor the
    // transaction.
    PublishEntrustCancels(office, changes);
    // Futures entrusts get a second push besides the waste/cancel one, once grouped by operator
    // and once by unit.
    if (IsFuturesMarket(market))
        for (const bool byUnit : {false, true})
            PublishRows<pushes::TPUSH_FUTUREWASTE>(
                office, pushes::kFutureWaste, changes,
                [](const StatusChange& c, auto& row) {
                    row.l_entrust_serial_no = int(c.serial);
                    row.c_entrust_status = c.state;
                    row.c_launch_flag = c.launchFlag;
                    row.l_operator_no = int(c.operatorNo);
                    row.l_autotrade_no = int(c.autotradeNo);
                    row.vc_revoke_cause = c.revokeCause;
                    row.c_cancel_flag = QStringLiteral("0");
                    row.c_entrust_direction = c.direction;
                    row.c_invest_type = c.investType;
                    row.vc_inter_code = c.interCode;
                    row.l_asset_id = int(c.assetId);
                    row.l_entrust_amount = int(c.amount);
                },
                byUnit);
    return QString();
}

// Cancels one entrust inside the caller's transaction and records the change for later pushes. The
// codes are 1 for not found, 2 for not permitted, 3 for not in an open status and 4 for no futures
// entrust. A refused cancel changes nothing and adds no change.
CancelledEntrust CancelEntrust(Database& db, qint64 serial, qint64 operatorNo, std::vector<EntrustChange>& changes,
                               const QString& cause, bool futuresOnly, bool ofCompany)
{
    CancelledEntrust c;
    c.serial = serial;
    // Run once per entrust of a withdrawal: both statements come from the cache.
    Statement e = db.prepareCached(QStringLiteral(
        "select l_operator_no, c_entrust_status, l_entrust_amount, l_deal_amount, l_cancel_amount, vc_inter_code, "
        "c_entrust_direction, l_asset_id, l_daily_instruction_no, l_index_daily_modify, en_entrust_price, "
        "l_basecombi_id, c_launch_flag, c_market_no, coalesce(c_modify_status, '1'), coalesce(vc_revoke_cause, ''), "
        "coalesce(l_autotrade_no, 0), coalesce(c_invest_type, '') from tentrusts where l_entrust_serial_no = ?1"));
    e.bind(1, serial);
    if (!e.step()) {
        c.errCode = 1;
        c.errMsg = QStringLiteral("委托[%1]不存在").arg(serial);
        return c;
    }
    // Filled before the checks, so that an answer refused with 2, 3 or 4 still names the security,
    // direction, unit and instruction.
    c.interCode = e.text(5);
    c.direction = e.text(6);
    c.assetId = e.integer(7);
    c.dailyInstruction = e.integer(8);
    c.indexModify = e.integer(9);
    const qint64 owner = e.integer(0);
    // Without ofCompany the caller must own the entrust; with it, a colleague of the same company
    // may cancel. In both cases watching the unit as a loan unit is the other way in, and it is
    // queried only when the first test fails.
    if ((ofCompany ? !SameCompany(db, owner, operatorNo) : owner != operatorNo) &&
        !WatchesLoanUnit(db, operatorNo, c.assetId)) {
        c.errCode = 2;
        c.errMsg = ofCompany ? QStringLiteral("不能撤销其他公司的委托") : QStringLiteral("不能撤销其他操作员的委托");
        return c;
    }
    // Judged before the status, so an equity entrust sent by a futures desk gets code 4 whether it
    // is open or not.
    if (futuresOnly && !IsFuturesMarket(e.text(13).trimmed())) {
        c.errCode = 4;
        c.errMsg = QStringLiteral("委托[%1]不是期货委托").arg(serial);
        return c;
    }
    const QString status = e.text(1);
    if (!QString::fromLatin1(kOpenStatuses).contains(QLatin1Char('\'') + status + QLatin1Char('\''))) {
        c.errCode = 3;
        c.errMsg = QStringLiteral("委托状态[%1]不允许撤单").arg(status);
        return c;
    }
    const double dealt = e.real(3);
    // An entrust of 1000 with 300 dealt and nothing cancelled yet gives back 700.
    c.cancelAmount = e.real(2) - dealt - e.real(4);
    // "8" when a part was dealt before the cancel, "9" when nothing was.
    const QString state = dealt > 0 ? QStringLiteral("8") : QStringLiteral("9");
    // The cause the withdraw gave, else the entrust's own.
    const QString revokeCause = cause.trimmed().isEmpty() ? e.text(15) : cause.trimmed();
    Statement u = db.prepareCached(
        QStringLiteral("update tentrusts set c_entrust_status = ?1, l_cancel_amount = l_entrust_amount - l_deal_amount, "
                       "vc_revoke_cause = ?3 where l_entrust_serial_no = ?2"));
    // The parameters are bound by number: ?3, the cause, stands before ?2, the serial, in the
    // text.
    u.bind(1, state).bind(2, serial).bind(3, revokeCause);
    u.execute();
    // The same amounts with a minus sign undo what the placement added for the open part; the
    // value uses the entrust's own price.
    orderbook::KeepInstructionLine(db, c.dailyInstruction, c.indexModify, e.integer(11), c.interCode, c.direction,
                                   -c.cancelAmount, -c.cancelAmount * e.real(10), 0, 0);
    // The change carries the owner, not the caller. When a colleague or a loan monitor cancels,
    // the push still reaches the subscriptions of the operator whose entrust it was.
    changes.push_back({serial, owner, c.dailyInstruction, c.indexModify, e.integer(11), state, e.text(12), c.interCode,
                       e.real(10), c.cancelAmount, c.direction, c.assetId, revokeCause, e.text(14), e.integer(16),
                       e.text(17)});
    return c;
}

}  // namespace orderbook

namespace {

using orderbook::CancelEntrust;

// A withdraw of entrusts by serial: the equity desks' record and pushes (1008, 1002), or the
// futures desks' ("svc_ftr_wd", 1023).
template <typename Input>
ServiceReply Withdraw(BackOffice& office, const ServiceRequest& req)
{
    orderbook::InstructionFigureCollector figures;
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    std::vector<Cancelled> done;
    std::vector<StatusChange> changes;
    {
        // One transaction for all rows. A refused cancel becomes an answer row and does not undo
        // the others.
        Transaction tx(db);
        for (in.First(); !in.IsEOF(); in.Next()) {
            Input w;
            ReadRowToObject(&in, &w);
            QString refusal;
            const qint64 operatorNo = ActingOperator(db, req, w.l_operator_no, refusal);
            // Decided at compile time from the input record; it also makes CancelEntrust refuse
            // other markets for the futures desks.
            constexpr bool futures = std::is_same_v<Input, orders::TFutureWithdrawInput>;
            QString cause;
            // In the futures instantiation this branch is discarded and not compiled, so that
            // record needs no cause field. The empty cause then makes CancelEntrust keep the one
            // stored with the entrust.
            if constexpr (!futures)
                cause = w.vc_revoke_cause;
            done.push_back(operatorNo != 0 ? CancelEntrust(db, w.l_entrust_serial_no, operatorNo, changes, cause, futures)
                                           : Refused(w.l_entrust_serial_no, refusal));
        }
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    // The futures desks learn whether the cancel took effect at once (it always does here).
    using Output = std::conditional_t<std::is_same_v<Input, orders::TFutureWithdrawInput>, orders::TFutureWithdrawOutput,
                                      orders::TOUT_WITHDRAW>;
    TObjectRowPacker rows(&out, Output(), 4);
    // One answer row per request row, in the order of the request.
    for (const Cancelled& c : done) {
        Output row;
        row.ErrCode = c.errCode;
        row.ErrMsg = c.errMsg;
        row.l_entrust_serial_no = int(c.serial);
        if constexpr (std::is_same_v<Output, orders::TFutureWithdrawOutput>)
            row.i_inner_wd = c.errCode == 0 ? 1 : 0;
        rows.Put(row);
    }
    if constexpr (std::is_same_v<Input, orders::TFutureWithdrawInput>) {
        // The equity panes follow a futures cancel by its 1008, the futures desks by 1023.
        PublishEntrustCancels(office, changes);
        PublishFutureWithdraws(office, changes);
    } else {
        // The equity desks get the cancel push first and then the status push with the new state,
        // both built from the same changes.
        PublishEntrustCancels(office, changes);
        PublishEntrustStatus(office, changes);
    }
    figures.Publish(office);
    return ServiceReply::carray(Bytes(out));
}

// Batch cancel: each number is an entrust serial, or else a batch serial (every entrust of it).
// The futures desks' ("svc_ftr_wdcombi") cancel as "svc_ftr_wd" does and push as it does; their
// quick-trade schemas launch with "G".
ServiceReply WithdrawCombi(BackOffice& office, const ServiceRequest& req, bool futures)
{
    // The flag has a second role below: a record that carries it has a schema number in
    // l_serial_no instead of an entrust or batch serial.
    const QString quickFlag = futures ? QStringLiteral("G") : QStringLiteral("6");
    orderbook::InstructionFigureCollector figures;
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    std::vector<Cancelled> done;
    std::vector<StatusChange> changes;
    {
        Transaction tx(db);
        for (in.First(); !in.IsEOF(); in.Next()) {
            orders::TIN_MULTIENTR_CANCEL cancel;
            ReadRowToObject(&in, &cancel);
            const qint64 number = cancel.l_serial_no;
            QString refusal;
            const qint64 operatorNo = ActingOperator(db, req, cancel.l_operator_no, refusal);
            // The refusal answers the number as it was sent, before it is known whether it means
            // an entrust, a batch or a schema.
            if (operatorNo == 0) {
                done.push_back(Refused(number, refusal));
                continue;
            }
            std::vector<qint64> serials;
            // Tested before the case of number 0, so a record with the quick-trade flag always
            // selects by its schema number.
            if (cancel.c_launch_flag.trimmed() == quickFlag) {
                // A quick-trade schema's open orders: l_serial_no is the schema.
                Statement own = db.prepare(QStringLiteral("select l_entrust_serial_no from tentrusts where "
                                                          "l_operator_no = ?1 and c_launch_flag = ?3 and "
                                                          "l_autotrade_no = ?2 and c_entrust_status in (") +
                                           QString::fromLatin1(kOpenStatuses) +
                                           QStringLiteral(") order by l_entrust_serial_no"));
                own.bind(1, operatorNo).bind(2, number).bind(3, quickFlag);
                // The serials are collected before the first cancel, because cancelling changes
                // the status that this very query selects by.
                while (own.step())
                    serials.push_back(own.integer(0));
                for (qint64 s : serials)
                    done.push_back(CancelEntrust(db, s, operatorNo, changes, QString(), futures));
                continue;
            }
            if (number == 0) {
                // 0: every open entrust of the operator with the record's launch flag.
                Statement all = db.prepare(QStringLiteral("select l_entrust_serial_no from tentrusts where "
                                                          "l_operator_no = ?1 and c_launch_flag = ?2 and "
                                                          "c_entrust_status in (") +
                                           QString::fromLatin1(kOpenStatuses) +
                                           QStringLiteral(") order by l_entrust_serial_no"));
                // The operator and the flag both limit the selection: entrusts with another launch
                // flag stay open.
                all.bind(1, operatorNo).bind(2, cancel.c_launch_flag.trimmed());
                while (all.step())
                    serials.push_back(all.integer(0));
                for (qint64 s : serials)
                    done.push_back(CancelEntrust(db, s, operatorNo, changes, QString(), futures));
                continue;
            }
            // An existing entrust serial wins over a batch of the same number; the batch is looked
            // up only when there is no such entrust.
            if (db.scalar(QStringLiteral("select 1 from tentrusts where l_entrust_serial_no = ?"), {number}).isValid()) {
                serials.push_back(number);
            } else {
                // The batch is read without regard to status. If one of three entrusts is already
                // closed, two are cancelled and the third is answered with code 3.
                Statement b = db.prepare(QStringLiteral("select l_entrust_serial_no from tentrusts where "
                                                        "l_batch_serial_no = ?1 order by l_entrust_serial_no"));
                b.bind(1, number);
                while (b.step())
                    serials.push_back(b.integer(0));
            }
            // Keeps the record from vanishing from the answer: CancelEntrust does not find the
            // number and returns code 1.
            if (serials.empty())
                serials.push_back(number);  // answered as not found
            for (qint64 s : serials)
                done.push_back(CancelEntrust(db, s, operatorNo, changes, QString(), futures));
        }
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    // Nothing to cancel answers no row: a dataset with fields always carries one.
    std::optional<TObjectRowPacker> rows;
    // The packer is created only when there are rows. The loop below may use it without a test, as
    // it does not run on an empty list.
    if (!done.empty())
        rows.emplace(&out, orders::TOUT_MULTIENTR_CANCEL(), 4);
    for (const Cancelled& c : done) {
        orders::TOUT_MULTIENTR_CANCEL row;
        row.ErrCode = c.errCode;
        row.ErrMsg = c.errMsg;
        row.l_entrust_serial_no = int(c.serial);
        // These fields come from the entrust as CancelEntrust read it; for a number that was not
        // found they keep their defaults.
        row.vc_inter_code = c.interCode;
        row.c_entrust_dir = c.direction;
        row.l_asset_id = int(c.assetId);
        row.l_daily_instruction_no = int(c.dailyInstruction);
        row.l_index_daily_modify = int(c.indexModify);
        row.l_cancel_amount = int(c.cancelAmount);
        rows->Put(row);
    }
    PublishEntrustCancels(office, changes);
    // The cancel push goes to both kinds of desk; the second push depends on which service was
    // called.
    if (futures)
        PublishFutureWithdraws(office, changes);
    else
        PublishEntrustStatus(office, changes);
    figures.Publish(office);
    return ServiceReply::carray(Bytes(out));
}

// ---- modifies ----

using Replaced = orderbook::ReplacedEntrust;

// Replaces one entrust of operatorNo by a new one of the request's price type, price and
// amount in the old one's batch; the old one is cancelled as modified ("9", modify status "3").
Replaced ReplaceOne(Database& db, const orders::TIN_ENTRREPLACE& r, qint64 operatorNo, std::vector<StatusChange>& cancels)
{
    Replaced out;
    out.serial = r.l_entrust_serial_no;
    Statement e = db.prepare(QStringLiteral(
        "select l_operator_no, c_entrust_status, coalesce(c_modify_status, '1'), c_entrust_direction, l_entrust_amount, "
        "l_deal_amount, en_entrust_price, l_batch_serial_no, l_fund_id, l_asset_id, l_basecombi_id, "
        "l_daily_instruction_no, l_index_daily_modify, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, "
        "vc_report_seat, c_invest_type, c_launch_flag from tentrusts where l_entrust_serial_no = ?1"));
    e.bind(1, qint64(r.l_entrust_serial_no));
    // Fills the code and text into the result, which already holds the old serial. Every refusal
    // comes before the first write and before any serial is drawn, so a refused replacement leaves
    // the entrust as it was.
    const auto refuse = [&out](int code, const QString& text) {
        out.errCode = code;
        out.errMsg = text;
        return out;
    };
    if (!e.step())
        return refuse(1, QStringLiteral("委托[%1]不存在").arg(r.l_entrust_serial_no));
    // Stricter than a cancel: neither a colleague nor a loan monitor may replace the entrust.
    if (e.integer(0) != operatorNo)
        return refuse(2, QStringLiteral("不能修改其他操作员的委托"));
    const QString status = e.text(1), modifyStatus = e.text(2);
    // The modify status must still be "1". A replaced entrust is set to "3" below, so it cannot be
    // replaced again. The length test keeps an empty status from matching the list.
    if (modifyStatus != QLatin1String("1") || status.size() != 1 || !QStringLiteral("1346").contains(status))
        return refuse(
            3,
            QStringLiteral("委托[%1]状态[%2]修改状态[%3]不允许修改").arg(r.l_entrust_serial_no).arg(status, modifyStatus));
    const QString direction = e.text(3);
    // The direction is sent along as a cross-check; a replacement cannot turn a buy into a sell.
    if (r.c_entrust_direction.trimmed() != direction)
        return refuse(4, QStringLiteral("委托方向[%1]与原委托不符").arg(r.c_entrust_direction.trimmed()));
    const double dealt = e.real(5), oldLeft = e.real(4) - dealt, oldPrice = e.real(6);
    const double price = r.en_entrust_price;
    // What the replacement still trades: the new amount less what the old one dealt.
    const double left = double(r.l_entrust_amount) - dealt;
    if (!(left > 0))
        return refuse(5, QStringLiteral("委托数量[%1]不大于已成交数量[%2]").arg(r.l_entrust_amount).arg(dealt, 0, 'f', 0));
    const qint64 fund = e.integer(8), asset = e.integer(9), combi = e.integer(10);
    const qint64 instruction = e.integer(11), index = e.integer(12);
    const QString interCode = e.text(13), market = e.text(14), holder = e.text(16), investType = e.text(18);
    const bool buy = db.scalar(QStringLiteral("select 1 from tentrustdirection where c_entrust_direction = ?1 and "
                                              "c_buy_flag = '1'"),
                               {direction})
                         .isValid();
    const QString priceType = r.c_price_type.trimmed().isEmpty() ? QStringLiteral("0") : r.c_price_type.trimmed();
    // The send's own checks: the replacement is one entrust, so it stays within the cap.
    if (const QString why = orderbook::AmountRefusal(double(r.l_entrust_amount)); !why.isEmpty())
        return refuse(5, why);
    // The lot rule applies to the requested total, while the cap below applies to the part still
    // to be traded.
    if (const QString why = orderbook::LotRefusal(db, interCode, buy, !buy, double(r.l_entrust_amount)); !why.isEmpty())
        return refuse(5, why);
    if (const double cap = orderbook::OrderCap(db, interCode, buy); cap > 0 && left > cap)
        return refuse(5, QStringLiteral("委托数量[%1]超过单笔上限[%2]").arg(left, 0, 'f', 0).arg(cap, 0, 'f', 0));
    double cashPrice = price;
    if (const QString why = orderbook::PriceRefusal(db, interCode, priceType, price, cashPrice); !why.isEmpty())
        return refuse(6, why);
    // The old entrust's open part is freed by the replacement, so it counts as available.
    if (buy && r.judgecashavailable == 1) {
        const QVariant currency = db.scalar(
            QStringLiteral("select coalesce(vc_currency_no, 'CNY') from tstockinfo where vc_inter_code = ?"), {interCode});
        // With 700 open at 10.00, 7000.00 is added to the available cash before the replacement's
        // need is compared with it.
        const double cash = orderbook::AvailableCash(db, fund, asset, currency.isValid() ? currency.toString() : "CNY") +
                            oldLeft * oldPrice;
        if (left * cashPrice > cash + 1e-6)
            return refuse(
                7, QStringLiteral("可用资金不足: 可用%1, 需要%2").arg(cash, 0, 'f', 2).arg(left * cashPrice, 0, 'f', 2));
    }
    if (!buy && r.judgesecravailable == 1) {
        // The old open quantity comes back in the same way: 200 usable and 700 still open allow a
        // replacement of up to 900.
        const double usable = orderbook::AvailableAmount(db, combi, interCode, holder, investType) + oldLeft;
        if (left > usable + 1e-6)
            return refuse(8, QStringLiteral("可用数量不足: 可用%1, 需要%2").arg(usable, 0, 'f', 0).arg(left, 0, 'f', 0));
    }
    const QString launchFlag = e.text(19);
    // The replacement stays in the old entrust's batch, so a cancel by batch serial reaches it
    // too, but it gets its own entrust and report serials.
    out.batch = e.integer(7);
    out.modifyNo = NextSerial(db, "seqentrustserialno");
    out.report = NextSerial(db, "seqreportserialno");
    const int today = Today(), now = NowTime();
    const double balance = left * price;
    // The old entrust always ends in "9" here, also when a part of it was dealt; the modify status
    // tells it from a plain cancel.
    db.prepare(QStringLiteral("update tentrusts set c_entrust_status = '9', c_modify_status = '3', "
                              "l_cancel_amount = l_entrust_amount - l_deal_amount where l_entrust_serial_no = ?1"))
        .bindAll({qint64(r.l_entrust_serial_no)})
        .execute();
    // Account, seat, investment type, launch flag and instruction are copied from the old entrust.
    // Price type, price and the caller's machine and network address come from the request.
    db.prepare(QStringLiteral(
                   "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
                   "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, "
                   "l_index_daily_modify, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, "
                   "c_entrust_direction, c_price_type, c_invest_type, en_entrust_price, l_entrust_amount, "
                   "en_entrust_balance, c_entrust_status, c_launch_flag, vc_mac, vc_ip_address) values "
                   "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
                   "'4', ?23, ?24, ?25)"))
        .bindAll({out.modifyNo,
                  today,
                  now,
                  out.report,
                  out.batch,
                  operatorNo,
                  fund,
                  asset,
                  combi,
                  instruction,
                  index,
                  interCode,
                  market,
                  e.text(15),
                  holder,
                  e.text(17),
                  direction,
                  priceType,
                  investType,
                  price,
                  left,
                  balance,
                  launchFlag,
                  r.vc_mac.trimmed(),
                  r.vc_ip_address.trimmed()})
        .execute();
    // The instruction line loses the old open part and takes the replacement's.
    orderbook::KeepInstructionLine(db, instruction, index, combi, interCode, direction, left - oldLeft,
                                   balance - oldLeft * oldPrice, 0, 0);
    orderbook::InstructionFigureCollector::MarkModify(left, balance, oldLeft, oldPrice);
    // Reported as a cancel of the old open part at the old price. The modify flag "2" and the
    // cause text mark it as the result of a replacement.
    cancels.push_back({out.serial, operatorNo, instruction, index, combi, QStringLiteral("9"), launchFlag, interCode,
                       oldPrice, oldLeft, direction, asset, QStringLiteral("修改委托"), QStringLiteral("2"), 0, QString()});
    // Filled on success only; PublishReplacements skips refused results, whose push is still at
    // its defaults.
    pushes::TPUSH_ENTMODIFY& p = out.push;
    p.l_daily_instruction_no = int(instruction);
    p.l_index_daily_modify = int(index);
    p.vc_inter_code = interCode;
    p.en_price = price;
    p.l_amount = int(left);
    p.en_balance = balance;
    p.c_launch_flag = launchFlag;
    p.l_operator_no = int(operatorNo);
    p.l_entrust_serial_no = int(out.modifyNo);
    p.l_batch_serial_no = int(out.batch);
    p.l_direct_date = today;
    p.l_entrust_time = now;
    p.l_combi_id = int(combi);
    p.l_fund_id = int(fund);
    p.l_asset_id = int(asset);
    p.c_price_type = priceType;
    p.c_market_no = market;
    p.c_entrust_direction = direction;
    p.c_modify_flag = QStringLiteral("3");
    p.l_report_serial_no = int(out.report);
    // Ties the new entrust to the one it replaces, so a receiver can drop the old row.
    p.l_old_entrust_serial_no = r.l_entrust_serial_no;
    return out;
}

// Replaces entrusts row by row in one transaction, which ReplaceEachRow opens and commits. By the
// time the pushes below go out the new rows are therefore stored.
ServiceReply ReplaceEntrusts(BackOffice& office, const ServiceRequest& req)
{
    orderbook::InstructionFigureCollector figures;
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    std::vector<StatusChange> cancels;
    // The 2 is the code for a row whose operator the caller may not act for, the same as for an
    // entrust of another operator. The lambda collects the cancelled entrusts on the side, as the
    // results describe the new ones.
    const std::vector<Replaced> done = orderbook::ReplaceEachRow<orders::TIN_ENTRREPLACE>(
        db, req, in, 2, [&](const orders::TIN_ENTRREPLACE& r, qint64 op) { return ReplaceOne(db, r, op, cancels); });
    const QByteArray answer = orderbook::PackReplacements<orders::TOUT_ENTRREPLACE>(done);
    // The cancels go out before the replacements, so a subscriber sees the old entrust leave
    // before the new one arrives.
    PublishEntrustCancels(office, cancels);
    figures.Publish(office);
    orderbook::PublishReplacements(office, done);
    return ServiceReply::carray(answer);
}

}  // namespace

// Each handler captures the office by reference, so the office must outlive the registered
// services.
void InstallEntrustServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    // One send serves all three names. Votes, subscriptions and ordinary orders are told apart by
    // the direction, vote type and class in each row, not by the service called.
    for (const char* name : {"svc_single_entr", "svc_entrustcombi", "svc_ipovote_entr"})
        services.add(QString::fromLatin1(name), [&office](const ServiceRequest& r) { return SendEntrusts(office, r); });
    // The input record chosen here fixes the whole path at compile time: answer layout, cause and
    // pushes.
    for (const char* name : {"svc_withdraw", "svc_withdcombi"})
        services.add(QString::fromLatin1(name),
                     [&office](const ServiceRequest& r) { return Withdraw<orders::TIN_WITHDRAW>(office, r); });
    services.add(QStringLiteral("svc_ftr_wd"),
                 [&office](const ServiceRequest& r) { return Withdraw<orders::TFutureWithdrawInput>(office, r); });
    // The flag selects the quick-trade launch flag, the market check and the kind of second push
    // for the batch cancel.
    services.add(QStringLiteral("svc_wdcombi"),
                 [&office](const ServiceRequest& r) { return WithdrawCombi(office, r, false); });
    services.add(QStringLiteral("svc_ftr_wdcombi"),
                 [&office](const ServiceRequest& r) { return WithdrawCombi(office, r, true); });
    services.add(QStringLiteral("svc_replace_entr"),
                 [&office](const ServiceRequest& r) { return ReplaceEntrusts(office, r); });
}
