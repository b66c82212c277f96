/*
 * Holds the business rules that windows share: whether an order may be entered, which trade day
 * and session a market is in, how a changed table is announced, and the yield figures of a bond.
 * The rights and calendar rules take their data from a rights source, a market calendar, a clock
 * and a column reader passed in. Thin wrappers further down fill these from the memory store, the
 * system clocks and ReadFirstColumn, then call the rule. A table refresh runs through a service
 * call and a push message, while the bond methods share the coupon period helpers.
 */
#include "framework/data/common/refnames.h"
#include "framework/ui/business/k5public.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/qbcpublic.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

// Param is the number of the system parameter that switches the module on. Callers pass the
// position in the table, so a new module goes at the end even if its number is lower, as 40425
// stands after 51101.
struct TModuleSwitch {
    int Param;
    const char* Name;
};
// Indexed by kind.
const TModuleSwitch kModules[] = {
    {40401, "集成估值系统"},
    {40402, "集成研报系统"},
    {40403, "QDII功能模块"},
    {40404, "股指期货"},
    {40405, "新版自动交易"},
    {40406, "企业年金模块"},
    {40407, "专户理财模块"},
    {40408, "分仓功能模块"},
    {40409, "业务提醒模块"},
    {40410, "管理组功能"},
    {40411, "ETF发行端功能"},
    {40412, "ETF的PCF模块"},
    {40413, "ETF投资端功能"},
    {40414, "估值系统的清算接口"},
    {40415, "公平交易稽核分析"},
    {40416, "高性能模块"},
    {40417, "交收管理模块"},
    {40418, "交易所固定收益平台模块"},
    {40419, "交易所大宗交易模块"},
    {40420, "银行间债券一级市场模块"},
    {40421, "项目投资模块"},
    {40422, "分组估值核对功能"},
    {40423, "委托人层次功能"},
    {40503, "银行间下行接口"},
    {50601, "证券交易界面启用快速交易功能"},
    {51101, "和第3方系统的联合风控功能"},
    {40425, "三方存管功能"},
    {60157, "止盈止损模块"},
};

bool InList(const QString& code, const QString& list)
{
    return IsCodeInList(code, list);
}

// Splits decimal digits: 20240105 and 93000 give 5 January 2024, 09:30:00. A time that does not
// exist becomes midnight, while a bad date such as 0 leaves the result invalid, which
// GetMarketTradeDate tests for.
QDateTime AtIntDateTime(int date, int time)
{
    const QDate d(date / 10000, date % 10000 / 100, date % 100);
    const QTime t(time / 10000, time % 10000 / 100, time % 100);
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

int IntDate(const QDateTime& t)
{
    // An invalid date formats as empty text and so gives 0.
    return t.date().toString(QStringLiteral("yyyyMMdd")).toInt();
}
int IntTime(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("HHmmss")).toInt();
}

qint64 ZoneShiftMinutes(double to, double from)
{
    // Zones are in hours and may have fractions: to 5.5 from 8 gives -150 minutes. The cut is
    // toward zero.
    return qint64(std::trunc((to - from) * 60));
}

QString TradeDayCondition(const QString& type)
{
    // Starts with " and", so it can only follow an existing condition. An empty type stands for
    // "00" here, unlike in IsTradeDayOfType, which then reads another table.
    return QStringLiteral(" and c_trade_flag = '1'") + QStringLiteral(" and vc_tradeday_type=") +
           QuotedSql(type.isEmpty() ? QStringLiteral("00") : type);
}

// A null of an untyped column arrives as empty text.
bool IsNullValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Takes the last row, not the first. AddTradeDaysOfType relies on this in mode 2, where the last
// row is the day furthest away. No rows or a null give 0.
int FirstInt(const std::vector<QVariant>& rows)
{
    return rows.empty() || IsNullValue(rows.back()) ? 0 : rows.back().toInt();
}

// A session slot with both times 0 is unused.
bool Exists(const std::pair<int, int>& s)
{
    return s.first != 0 || s.second != 0;
}

}  // namespace

// Cuts a comma-separated list into pieces of at most 291 characters without splitting an id. A
// hundred five-digit ids take 599 characters: the last comma among the first 291 is at position
// 287, so the pieces hold 48, 48 and 4 ids. Empty input gives no piece.
QStringList SplitIdChunks(const QString& Ids)
{
    QStringList chunks;
    QString rest = Ids;
    while (!rest.isEmpty()) {
        if (rest.size() < 292) {
            chunks << rest;
            break;
        }
        const qsizetype cut = rest.left(291).lastIndexOf(QLatin1Char(','));
        if (cut < 0) {
            // With no comma in reach the text is cut at 291 characters, and nothing is skipped
            // because there is no separator to drop.
            chunks << rest.left(291);
            rest = rest.mid(291);
            continue;
        }
        chunks << rest.left(cut);
        // The comma at the cut is left out, so neither piece begins or ends with it.
        rest = rest.mid(cut + 1);
    }
    return chunks;
}

void SetSystemParameter(int No, const QString& Value)
{
    // An update, so a number without a row in tsysparameter stores nothing.
    ExecuteSqlRetry(QStringLiteral("update tsysparameter set vc_value=") + QuotedSql(Value) +
                        QStringLiteral(" where l_Serial_No=") + QString::number(No),
                    20);
}

QVariant GetSysParameter(int No, const QVariant& Default)
{
    // The parameter is read with an empty fallback, and Default goes to the conversion. Callers
    // here pass a default of the type they read back: false for a switch, a text for a caption.
    return ConvertSysParameter(GetSysParameterText(No, QString()), Default, true);
}

QString BusinessModuleName(int Kind)
{
    // An unknown kind gives an empty name here, whereas CheckBusinessEnabled throws for it.
    if (Kind < 0 || Kind >= int(std::size(kModules)))
        return QString();
    return QString::fromUtf8(kModules[Kind].Name);
}

// RaiseIfOff decides only what a switched-off module does, throw or return false. A kind outside
// the table throws in both cases.
bool CheckBusinessEnabled(int Kind, bool RaiseIfOff)
{
    if (Kind < 0 || Kind >= int(std::size(kModules)))
        throw KwError(QStringLiteral("未知的业务模块: %1").arg(Kind));
    const bool on = GetSysParameter(kModules[Kind].Param, false).toBool();
    if (!on && RaiseIfOff)
        throw KwError(BusinessModuleName(Kind) + QStringLiteral(" 未开通, 无法执行当前操作!"));
    return on;
}

// Runs from the widest limit to the narrowest and stops at the first refusal: operator,
// combination, broker branch, then investment type and fund market for certain directions. Msg is
// filled before the checks and keeps that general text on success, so callers must go by the
// return value.
bool CheckEntrustRightsEx(TEntrustRightsSource& Source, int CombiId, const QString& Market, const QString& StockType,
                          const QString& /*InterCode*/, const QString& Direction, const QString& /*Unused*/, QString& Msg,
                          const QString& BusinFlag, const QString& InvestType)
{
    Msg = QStringLiteral("未知错误");
    const QString operatorTypes = Source.OperatorStockTypes();
    const auto [typeName, investTypes] = Source.StockType(Market, StockType);
    const auto [directionName, directionFlag] = Source.Direction(Market, Direction);

    // An empty list means no limit, here and for the combination's directions. The fund's market
    // list further down has no such exception.
    if (!operatorTypes.isEmpty() && !InList(StockType, operatorTypes)) {
        Msg = QStringLiteral("操作员没有以下证券类别权限: ") + StockType + QLatin1Char('-') + typeName;
        return false;
    }
    const auto [fundId, combiDirections] = Source.Combi(CombiId);
    if (!combiDirections.isEmpty() && !InList(Direction, combiDirections)) {
        Msg = QStringLiteral("该组合没有以下委托方向权限: ") + Direction + QLatin1Char('-') + directionName;
        return false;
    }
    // instr gives the 1-based place of the direction in the branch's text and 0 when it is
    // missing, hence the test for haveRight <= 0 below.
    QString sql = QStringLiteral("select c.c_distribution, instr(c.vc_entrusts,") + QuotedSql(Direction) +
                  QStringLiteral(") l_have_right\r\n"
                                 "  from tcombi a, tasset b, tbrokerchannel c\r\n"
                                 " where a.l_asset_id = b.l_asset_id\r\n"
                                 "   and b.l_securities_branch = c.l_serial_no\r\n"
                                 "   and b.l_securities_branch <> 0 \r\n"
                                 "   and a.l_combi_id=") +
                  QString::number(CombiId);
    // For market 7 the branch comes from another column. The replacement covers both uses, the
    // join and the test for non-zero, so they stay on the same column.
    if (Market == QLatin1String("7"))
        sql.replace(QStringLiteral("l_securities_branch"), QStringLiteral("l_securities_branch_qh"));
    const auto [distribution, haveRight] = Source.BranchRight(sql);
    // The branch limits directions only when its distribution is "1". A combination without a
    // branch row comes back as empty text and 0 and passes.
    if (distribution == QLatin1String("1") && haveRight <= 0) {
        Msg = QStringLiteral("该组合对应的营业部上没有以下委托方向权限: ") + Direction + QLatin1Char('-') + directionName;
        return false;
    }
    // Decides whether the last two checks apply. Direction 5 gets them whatever its flag, g gets
    // them with BusinFlag 2 or a flag of 1, and U skips them even when its flag is 1.
    const bool further = (directionFlag == QLatin1String("1") || InList(Direction, QStringLiteral("5,6,T,E,F,a,z")) ||
                          (BusinFlag == QLatin1String("2") && Direction == QLatin1String("g"))) &&
                         Direction != QLatin1String("U");
    if (!further)
        return true;
    // The investment type is checked only while parameter 40301 is on and the caller named a type.
    if (Source.ParameterOn(40301) && !InvestType.isEmpty() && !InList(InvestType, investTypes)) {
        Msg = QStringLiteral("证券类别(") + typeName + QStringLiteral(")没有以下投资类型权限: ") + InvestType +
              QLatin1Char('-') + Source.DictionaryItem(40351, InvestType);
        return false;
    }
    const auto [fundName, fundMarkets] = Source.Fund(fundId);
    if (!InList(Market, fundMarkets)) {
        Msg = QStringLiteral("账户(") + fundName + QStringLiteral(")没有以下交易市场权限: ") + Market + QLatin1Char('-') +
              Source.MarketName(Market);
        return false;
    }
    return true;
}

// The shorter check: it asks nothing of the branch or the investment type, but it tests the fund's
// market for every direction. The market comes before the combination's directions, so if both are
// refused the message names the market.
bool CheckCombiEntrustRightsEx(TEntrustRightsSource& Source, int CombiId, const QString& Market, const QString& StockType,
                               const QString& Direction, QString& Msg)
{
    Msg = QStringLiteral("未知错误");
    const QString operatorTypes = Source.OperatorStockTypes();
    if (!operatorTypes.isEmpty() && !InList(StockType, operatorTypes)) {
        Msg = QStringLiteral("操作员没有以下证券类别权限: ") + StockType + QLatin1Char('-') +
              Source.StockType(Market, StockType).first;
        return false;
    }
    const auto [fundId, combiDirections] = Source.Combi(CombiId);
    const auto [fundName, fundMarkets] = Source.Fund(fundId);
    if (!InList(Market, fundMarkets)) {
        Msg = QStringLiteral("账户(") + fundName + QStringLiteral(")没有以下交易市场权限: ") + Market + QLatin1Char('-') +
              Source.MarketName(Market);
        return false;
    }
    if (!combiDirections.isEmpty() && !InList(Direction, combiDirections)) {
        Msg = QStringLiteral("该组合没有以下委托方向权限: ") + Direction + QLatin1Char('-') +
              Source.Direction(Market, Direction).first;
        return false;
    }
    return true;
}

// The sum is done on a database date, so month ends come out right: 20240131 plus 1 gives
// 20240201. Negative days work too, since the text then reads "+-3".
QString DateAddSql(int Date, int Days)
{
    return QStringLiteral("to_number(to_char(to_date(%1,'yyyymmdd')+%2,'yyyymmdd')) ").arg(Date).arg(Days);
}

// With a type the day is looked up in that type's calendar; an empty type goes to the general
// table TTradeDate. A day counts as a trade day if a row comes back.
bool IsTradeDayOfType(int Date, const QString& TradeDayType, const TSqlColumnReader& Read)
{
    if (!TradeDayType.isEmpty())
        return !Read(QStringLiteral("select l_date from TMarketTradeDay where c_trade_flag = '1' and vc_tradeday_type=") +
                     QuotedSql(TradeDayType) + QStringLiteral("and l_date=") + QString::number(Date))
                    .empty();
    return !Read(QStringLiteral("select l_date from TTradeDate where c_trade_date = '1' and l_date=") +
                 QString::number(Date))
                .empty();
}

// Mode 1 adds calendar days and then moves on to a trade day, mode 2 counts trade days, and any
// other mode adds plain calendar days. A Count of 0 returns Date unchanged, even if it is no trade
// day.
int AddTradeDaysOfType(int Date, int Count, const QString& TradeDayType, int Mode, const TSqlColumnReader& Read)
{
    if (Count == 0)
        return Date;
    const QString f = TradeDayCondition(TradeDayType);
    const QString calendar = QStringLiteral(" select ") + DateAddSql(Date, Count) + QStringLiteral(" iReturnDate from dual");
    if (Mode == 1) {
        // The move goes on in the direction of Count: back to the latest trade day for a negative
        // one, forward to the earliest for a positive one. Friday 20240105 plus 1 lands on
        // Saturday and yields Monday 20240108 if that is a trade day.
        const QString sql = Count < 0
                                ? QStringLiteral(" select Max(l_DATE) iReturnDate from TMarketTradeDay where  l_date <= ") +
                                      DateAddSql(Date, Count) + f
                                : QStringLiteral(" select Min(l_DATE) iReturnDate  from TMarketTradeDay where  l_date >= ") +
                                      DateAddSql(Date, Count) + f;
        std::vector<QVariant> rows = Read(sql);
        // an aggregate over no trade day answers one null row: that is no trade day either
        if (rows.empty() || IsNullValue(rows.back()))
            rows = Read(calendar);
        return FirstInt(rows);
    }
    if (Mode == 2) {
        const int wanted = std::abs(Count);
        // The ordering sits in an inner select because rownum is given out before an order by at
        // the same level; otherwise the limit would pick arbitrary days.
        const QString sql =
            Count < 0
                ? QStringLiteral(
                      " select l_DATE iReturnDate from (    SELECT l_DATE FROM  TMarketTradeDay     where l_date < ") +
                      QString::number(Date) + f + QStringLiteral("    order by l_date desc) where rownum <= ") +
                      QString::number(wanted)
                : QStringLiteral(
                      " select l_DATE iReturnDate from (      SELECT l_DATE FROM TMarketTradeDay     where l_date > ") +
                      QString::number(Date) + f + QStringLiteral("    order by l_date)where rownum <= ") +
                      QString::number(wanted);
        const std::vector<QVariant> rows = Read(sql);
        const int found = int(rows.size());
        // The rows run away from Date, so the last one is the furthest trade day found; with no
        // rows the count starts from Date itself.
        const int date = rows.empty() ? Date : FirstInt(rows);
        if (found >= wanted)
            return date;
        // Where the calendar ends too early, the missing days are added as calendar days. Count 5
        // with 3 days found adds 2 to the third day, and Count -5 with 3 found takes 2 off.
        const int rest = Count < 0 ? Count + found : Count - found;
        return FirstInt(
            Read(QStringLiteral(" select ") + DateAddSql(date, rest) + QStringLiteral(" iReturnDate from dual")));
    }
    return FirstInt(Read(calendar + QLatin1Char(' ')));
}

QDateTime GetMarketDateTime(const TMarketCalendar& Market, const TTradeClock& Clock)
{
    // The shift is applied to the server's time, so a market at zone -5 seen from zone 8 is 780
    // minutes behind.
    return Clock.ServerNow().addSecs(60 * ZoneShiftMinutes(Market.TimeZone, Clock.LocalTimeZone));
}

// Finds the market's trade day for a fund's business date. The fund's switch time on that date is
// converted to market time, and if the market has closed by then, its next trade day is meant.
int GetMarketTradeDate(const TMarketCalendar& Market, int Date, const TFundCalendar& Fund, const TTradeClock& Clock,
                       const TSqlColumnReader& Read)
{
    // Day mode "0" starts from the trade day before, so this step must come before the switch time
    // is attached.
    if (Fund.DayMode == QLatin1String("0"))
        Date = AddTradeDaysOfType(Date, -1, Market.TradeDayType, 2, Read);
    // With local zone 8 and market zone -5, 060000 on 20240105 becomes 170000 on 20240104. If the
    // market closes at 160000, the step below moves on to the next trade day, 20240105 when that
    // is one.
    const QDateTime x =
        AtIntDateTime(Date, Fund.SwitchTime).addSecs(60 * ZoneShiftMinutes(Market.TimeZone, Clock.LocalTimeZone));
    // A date that cannot be read gives -1, which GetMarketTradeState turns into 255.
    if (!x.isValid())
        return -1;
    int result = IntDate(x);
    const int e = IntTime(x);
    const auto& s = Market.Sessions;
    // Takes the end of the last used slot, so the sessions must be stored in time order. If no
    // slot has an end this is 0, and the date then moves on whatever the time.
    const int lastEnd = s[2].second != 0 ? s[2].second : (s[1].second != 0 ? s[1].second : s[0].second);
    if (e >= lastEnd)
        result = AddTradeDaysOfType(result, 1, Market.TradeDayType, 2, Read);
    return result;
}

// Answers 1 when a session is running or checking is off, 2 before a session, 3 after the last one
// or on a day without trade, and 255 when no trade date can be worked out.
int GetMarketTradeState(const TMarketCalendar& Market, const TFundCalendar& Fund, bool CheckOn, const TTradeClock& Clock,
                        const TSqlColumnReader& Read)
{
    if (!CheckOn)
        return 1;
    const int b = GetMarketTradeDate(Market, Fund.BusinessDate, Fund, Clock, Read);
    if (b == -1)
        return 255;
    if (!IsTradeDayOfType(b, Market.TradeDayType, Read))
        return 3;
    const auto& s = Market.Sessions;
    // When the trade date differs from the fund's business date, the database time must also lie
    // between the switch time and the market's first opening, both in local time.
    if (b != Fund.BusinessDate) {
        const int start = s[0].first != 0 ? s[0].first : (s[1].first != 0 ? s[1].first : s[2].first);
        // The date is a mere carrier, as IntTime keeps the time of day; the shift runs from market
        // to local time, opposite to the one in GetMarketTradeDate.
        const int f = IntTime(
            AtIntDateTime(20000101, start).addSecs(60 * ZoneShiftMinutes(Clock.LocalTimeZone, Market.TimeZone)));
        const int a = Fund.SwitchTime;
        const int h = IntTime(Clock.DatabaseNow());
        // The second form covers a window that runs over midnight. With a at 170000 and f at
        // 223000, the time 200000 goes on to the checks below while 100000 and 230000 answer 3.
        // With a at 170000 and f at 90000, times between 90000 and 170000 answer 3.
        if (a < f ? (h > f || h < a) : (f < h && h < a))
            return 3;
    }
    const QDateTime marketNow = GetMarketDateTime(Market, Clock);
    const int c = IntTime(marketNow);
    // Both ends belong to the session, so the opening and closing seconds count as trading.
    for (const auto& session : s)
        if (Exists(session) && session.first <= c && c <= session.second)
            return 1;
    const int d = IntDate(marketNow);
    if (d < b)
        return 2;
    if (d > b)
        return 3;
    // The midday break counts as waiting: with sessions 93000-113000 and 130000-150000, 120000
    // gives 2 because the second is still to come, and 150100 falls through to 3.
    for (const auto& session : s)
        if (Exists(session) && c < session.first)
            return 2;
    for (const auto& session : s)
        if (Exists(session) && c <= session.second)
            return 255;
    return 3;
}

// True means the whole range lies in the past. False has two meanings, told apart by Msg: with a
// text the range is refused, with an empty Msg it is a query on current data. For business date
// 20240105, a range ending 20240104 is true, 20240105 to 20240105 is false without a text, and
// 20240104 to 20240105 is refused.
bool CheckDateRange(int BusinessDate, int FromDate, int ToDate, QString& Msg)
{
    Msg.clear();
    if (ToDate < FromDate) {
        Msg = QStringLiteral("开始日期不能大于结束日期!");
        return false;
    }
    if (FromDate < BusinessDate && BusinessDate <= ToDate) {
        Msg = QStringLiteral("不能同时查询当前数据和历史数据!");
        return false;
    }
    return ToDate < BusinessDate;
}

// Makes a list that can be joined into SQL text. Items are rewritten as numbers, so " 007,,8"
// becomes "7,8", and anything else throws. Eighteen digits at most keep the value inside 64 bits.
// Empty input gives an empty result, which the caller must handle.
QString ValidatedIdList(const QString& Ids)
{
    static const QRegularExpression id(QStringLiteral("^\\s*-?\\d{1,18}\\s*$"));
    QStringList out;
    for (const QString& item : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!id.match(item).hasMatch())
            throw KwError(QStringLiteral("编号列表不正确: ") + Ids);
        out << QString::number(item.trimmed().toLongLong());
    }
    return out.join(QLatin1Char(','));
}

std::vector<QVariant> ReadFirstColumn(const QString& Sql)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    q.Open();
    std::vector<QVariant> rows;
    if (q.FieldCount() == 0)
        return rows;
    // A null field becomes an empty QVariant and still takes its place in the list, so the row
    // count stays right for AddTradeDaysOfType.
    for (q.First(); !q.Eof(); q.Next())
        rows.push_back(q.Fields(0).IsNull() ? QVariant() : q.Fields(0).Value());
    return rows;
}

namespace {

constexpr int kRefTimeOut = 3600000;
constexpr quint8 kPushKind = 50;

// The order matters: the fields are described first, then filled from the same row object, then
// the row is posted and the packet closed.
void PackTableName(TBiz2Packer& p, const QString& table)
{
    p.BeginPack();
    pushes::TPUSH_BASEDATA row;
    row.vc_table_name = table;
    PackObjectFields(&row, &p, 0);
    PackObjectValues(&row, &p);
    p.PostRow();
    p.EndPack();
}

// Stops at the first piece that fails, so the ids before it have already been refreshed when false
// comes back. An empty list makes no call and returns true.
bool RefreshInChunks(const QString& service, const QString& field, const QString& ids, const QString& failure,
                     bool showError)
{
    for (const QString& chunk : SplitIdChunks(ids)) {
        QString error;
        if (CallRefService(service, field, 2048, chunk, error) != 0) {
            if (showError)
                ShowMessageBox(failure + error, QStringLiteral("提示"));
            return false;
        }
    }
    return true;
}

// Push of one "1031" message; a failure is only written to the debug log.
void PushCompanyMessage(const QString& table, const QString& filter, const TBiz2Packer& packer)
{
    QString error;
    // A refused push and a thrown KwError both end at the log line below, so the caller carries on
    // after either.
    try {
        if (PushMsg(kPushKind, QString(pushes::kCompanyTable), filter, packer, error) == 0)
            return;
    } catch (const KwError& e) {
        error = e.message();
    }
    WriteDebugLog(QStringLiteral("(CompanySendMsg)发送消息[") + table + QStringLiteral("][") + filter +
                  QStringLiteral("]错误:") + error);
}

}  // namespace

// Sends one field to a service and waits up to kRefTimeOut. Error is written only on failure, as
// the code in brackets followed by the service's text; on success it keeps what it held.
int CallRefService(const QString& Service, const QString& Field, int Width, const QString& Value, QString& Error)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField(Field, Width);
    p.FindField(Field)->SetValue(Value);
    p.PostRow();
    p.EndPack();
    TBiz2Unpacker reply;
    QString fail;
    const int rc = CallRecordService(Service, p, reply, fail, kRefTimeOut);
    if (rc != 0)
        Error = QLatin1Char('(') + QString::number(rc) + QLatin1Char(')') + fail;
    return rc;
}

bool RefreshFundAsset(const QString& FundIds, bool ShowError)
{
    return RefreshInChunks(QStringLiteral("svc_ref_fundasset"), QStringLiteral("vc_fund_ids"), FundIds,
                           QStringLiteral("刷新账户资产失败!\r\n错误原因:"), ShowError);
}

bool RefreshAssetDay(const QString& AssetIds, bool ShowError)
{
    return RefreshInChunks(QStringLiteral("svc_ref_assetday"), QStringLiteral("vc_asset_ids"), AssetIds,
                           QStringLiteral("刷新资产失败!\r\n错误原因:"), ShowError);
}

// A failure is shown to the user and not returned, so callers go on to their next step.
void NotifyServerTableRefresh(const QString& Table)
{
    QString error;
    if (CallRefService(QStringLiteral("svc_ref_memstore"), QStringLiteral("vc_table_name"), 256, Table, error) != 0)
        ShowMessageBox(QStringLiteral("通知服务器共享内存刷新失败!\r\n错误原因:") + error, QStringLiteral("提示"));
}

// Refreshes this program's store, then the server's, then tells the other stations. A failed push
// throws, but by then both refreshes have been carried out.
void RefreshSharedTable(const QString& Table)
{
    TBiz2Packer p;
    PackTableName(p, Table);
    RefreshMemStore(Table);
    NotifyServerTableRefresh(Table);
    QString error;
    if (PushMsg(kPushKind, QString(pushes::kBaseData), QString(pushes::kEveryone), p, error) != 0)
        throw KwError(error);
}

// Unlike RefreshSharedTable, this leaves the local store alone, and a failed push is logged
// instead of thrown.
void RefreshSharedTableForCompany(const QString& Table, int CompanyNo, bool NotifyServer)
{
    if (NotifyServer)
        NotifyServerTableRefresh(Table);
    WriteDebugLog(QStringLiteral("(CompanySendMsg)发送消息[") + Table + QStringLiteral("][") + QString::number(CompanyNo) +
                  QLatin1Char(']'));
    TBiz2Packer p;
    PackTableName(p, Table);
    // The message for -1 goes out for every call. The second is skipped when CompanyNo is itself
    // -1, which would send the same one twice.
    PushCompanyMessage(Table, pushes::CompanyTableFilter(QStringLiteral("-1")), p);
    if (CompanyNo != -1)
        PushCompanyMessage(Table, pushes::CompanyTableFilter(QString::number(CompanyNo)), p);
}

// Every exception, of whatever type, ends as false, so callers need no handler of their own.
bool SendOperatorMessage(int OperatorNo, const QString& Content, const QString& Title)
{
    try {
        QString sender;
        GetOperatorNo(sender);
        pushes::TOperatorInsMsgDATA msg;
        msg.TarnclientShow_Msg_Type = QStringLiteral("2");
        msg.TarnclientShow_Msg_Tittle = Title;
        msg.TarnclientShow_Msg_Content = Content;
        msg.TarnclientShow_Msg_Sender = sender;
        TBiz2Packer p;
        PackObject(&msg, &p);
        QString error;
        // the push's own answer decides: a message the middleware refused was not sent
        return PushMsg(kPushKind, QString(pushes::kOperatorNotice), pushes::OperatorFilter(OperatorNo), p, error) == 0;
    } catch (...) {
        return false;
    }
}

namespace {

// Feeds the rights checks from the memory store. A store reference lives for one call, and the
// texts are decoded into strings of their own, so no result points into the store afterwards. An
// unknown key gives empty texts or 0; BranchRight is the one that runs a query.
class TCacheEntrustRights final : public TEntrustRightsSource {
public:
    QString OperatorStockTypes() override
    {
        TMemStoreRef<ISystemInfo> sys("SystemInfo");
        TMemStoreRef<IOperator> ops("Operator");
        const ROperator* op = ops->GetOperator(GbkDecode(sys->GetSystemInfo()->OperatorNo).toInt());
        return op ? GbkDecode(op->StockTypes) : QString();
    }
    std::pair<QString, QString> StockType(const QString& Market, const QString& Type) override
    {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types->GetStockType(Market, Type);
        return t ? std::pair{GbkDecode(t->Name), GbkDecode(t->InvestTypes)} : std::pair<QString, QString>{};
    }
    std::pair<QString, QString> Direction(const QString& Market, const QString& Direction) override
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        const REntrustDirection* d = dirs->GetDirection(Market, Direction);
        return d ? std::pair{GbkDecode(d->Name), GbkDecode(d->Flag)} : std::pair<QString, QString>{};
    }
    std::pair<int, QString> Combi(int CombiId) override
    {
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis->GetCombi(CombiId);
        return c ? std::pair{c->FundId, GbkDecode(c->Directions)} : std::pair<int, QString>{0, QString()};
    }
    std::pair<QString, QString> Fund(int FundId) override
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(FundId);
        return f ? std::pair{GbkDecode(f->FundName), GbkDecode(f->Markets)} : std::pair<QString, QString>{};
    }
    QString MarketName(const QString& Market) override { return ::MarketName(Market); }
    QString DictionaryItem(int Dictionary, const QString& Key) override
    {
        TMemStoreRef<IDictionary> dict("Dictionary");
        const RDictionaryItem* i = dict->GetItem(Dictionary, Key);
        return i ? GbkDecode(i->Caption) : QString();
    }
    bool ParameterOn(int No) override { return GetSysParameter(No, false).toBool(); }
    std::pair<QString, int> BranchRight(const QString& Sql) override
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(Sql);
        // Open runs inside the retry helper, so the dataset is set up beforehand and the same
        // query can be opened again.
        RunSqlWithStartupRetry(
            Sql, 20, [&] { q.Open(); }, true);
        if (q.IsEmpty())
            return {QString(), 0};
        q.First();
        return {q.Fields(0).AsString(), int(q.Fields(1).AsInteger())};
    }
};

// A market the store does not hold yields the calendar's default values, with no error.
TMarketCalendar MarketCalendar(const QString& Market)
{
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    TMarketCalendar cal;
    if (const RMarketinfo* m = markets->GetMarket(Market)) {
        cal.TradeDayType = GbkDecode(m->TradeDayType);
        // The store keeps six times in a row, start and end by turns: slot 1 takes entries 2 and
        // 3.
        for (int i = 0; i < 3; ++i)
            cal.Sessions[size_t(i)] = {m->Sessions[2 * i], m->Sessions[2 * i + 1]};
        cal.TimeZone = m->TimeZone;
    }
    return cal;
}

// The zone is read once, but the two clocks are passed as functions and so give the time at the
// moment a rule asks.
TTradeClock RealClock()
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    return TTradeClock{sys->GetSystemInfo()->TimeZone, [] { return GetSystemDateTime(); }, [] { return GetDatabaseTime(); }};
}

}  // namespace

bool CheckEntrustRightsEx(int CombiId, const QString& Market, const QString& StockType, const QString& InterCode,
                          const QString& Direction, const QString& Unused, QString& Msg, const QString& BusinFlag,
                          const QString& InvestType)
{
    TCacheEntrustRights source;
    return CheckEntrustRightsEx(source, CombiId, Market, StockType, InterCode, Direction, Unused, Msg, BusinFlag,
                                InvestType);
}

// Looks up the security's market and type for the full check. A code the store does not hold is
// checked with both empty.
bool CheckEntrustRights(int CombiId, const QString& InterCode, const QString& Direction, const QString& Unused, QString& Msg,
                        const QString& BusinFlag, const QString& InvestType)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    return CheckEntrustRightsEx(CombiId, s ? GbkDecode(s->Market) : QString(), s ? GbkDecode(s->StockType) : QString(),
                                InterCode, Direction, Unused, Msg, BusinFlag, InvestType);
}

bool CheckCombiEntrustRights(int CombiId, const QString& InterCode, const QString& Direction, QString& Msg)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    TCacheEntrustRights source;
    return CheckCombiEntrustRightsEx(source, CombiId, s ? GbkDecode(s->Market) : QString(),
                                     s ? GbkDecode(s->StockType) : QString(), Direction, Msg);
}

int GetFundBusinessDate(int FundId)
{
    return SelectSqlValue(QStringLiteral("select l_business_date from tfundinfo where l_fund_id=:fund"), 20,
                          {{QStringLiteral("fund"), FundId}})
        .toInt();
}

// Finds the business date of the chosen funds and judges the range against it. If the funds stand
// on different dates, the system's own date decides; if no fund matches, the date is 0.
bool CheckQueryDateRange(const QString& FundIds, int FromDate, int ToDate, bool LimitToRights, QString& Msg)
{
    QString condition;
    if (LimitToRights) {
        QString rights;
        GetRightLimitSQL(rights, QStringLiteral("a.l_fund_id"), QStringLiteral("1"), QStringLiteral("1"), QString());
        condition = QStringLiteral(" and ") + rights;
    }
    // The ids become part of the statement, so they are checked first, and a bad list throws
    // KwError. An empty list asks about every fund the condition allows.
    const QString ids = ValidatedIdList(FundIds);
    const QString sql = ids.isEmpty()
                            ? QStringLiteral("select distinct l_business_date from tfundinfo a where 1=1 ") + condition
                            : QStringLiteral("select distinct l_business_date from tfundinfo a where l_fund_id in (") + ids +
                                  QLatin1Char(')') + condition;
    const std::vector<QVariant> dates = ReadFirstColumn(sql);
    // FirstInt reads the last row, so the front one is handed over alone. With several dates this
    // value is replaced below.
    int business = FirstInt(dates.empty() ? dates : std::vector<QVariant>{dates.front()});
    if (dates.size() > 1) {
        TMemStoreRef<ISystemInfo> sys("SystemInfo");
        business = sys->GetSystemInfo()->BusinessDate;
    }
    return CheckDateRange(business, FromDate, ToDate, Msg);
}

bool IsTradeDay(int Date, const QString& Market)
{
    return IsTradeDayOfType(Date, MarketCalendar(Market).TradeDayType, ReadFirstColumn);
}

int AddTradeDays(int Date, int Count, const QString& Market, int Mode)
{
    if (Count == 0)
        return Date;
    return AddTradeDaysOfType(Date, Count, MarketCalendar(Market).TradeDayType, Mode, ReadFirstColumn);
}

// From is counted and To is not, so neighbouring ranges can be added up without counting a day
// twice. An unknown security or a market without a type uses calendar "00".
int CountMarketTradeDays(int From, int To, const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    QString type = s ? MarketCalendar(GbkDecode(s->Market)).TradeDayType : QString();
    if (type.isEmpty())
        type = QStringLiteral("00");
    const std::vector<QVariant> rows = ReadFirstColumn(
        QStringLiteral("select count(*) from TMarketTradeDay where c_trade_flag = '1' and vc_tradeday_type = ") +
        QuotedSql(type) + QStringLiteral(" and l_date >= ") + QString::number(From) + QStringLiteral(" and l_date < ") +
        QString::number(To));
    return rows.empty() ? 0 : rows.front().toInt();
}

// Unless parameter 40704 is "1" the market counts as open and nothing is looked up. An unknown
// fund answers 255.
int GetMarketTradeState(int FundId, const QString& Market)
{
    if (GetSysParameterText(40704, QStringLiteral("0")) != QLatin1String("1"))
        return 1;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId);
    if (!f)
        return 255;
    const TFundCalendar fund{f->BusinessDate, f->SwitchTime, GbkDecode(f->DayMode)};
    return GetMarketTradeState(MarketCalendar(Market), fund, true, RealClock(), ReadFirstColumn);
}

QDateTime GetMarketDateTime(const QString& Market)
{
    return GetMarketDateTime(MarketCalendar(Market), RealClock());
}
int GetMarketDate(const QString& Market)
{
    return IntDate(GetMarketDateTime(Market));
}
// Reads the clock anew, so a date and a time fetched by separate calls can fall on either side of
// midnight.
int GetMarketTime(const QString& Market)
{
    return IntTime(GetMarketDateTime(Market));
}

int GetMarketTradeDate(const QString& Market, int Date, int FundId)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId);
    // An unknown fund gets switch time 0 and an empty day mode, so the date is not stepped back
    // and midnight local time is converted.
    const TFundCalendar fund{f ? f->BusinessDate : 0, f ? f->SwitchTime : 0, f ? GbkDecode(f->DayMode) : QString()};
    return GetMarketTradeDate(MarketCalendar(Market), Date, fund, RealClock(), ReadFirstColumn);
}

QString GetAccountCaption()
{
    return GetSysParameter(60077, QStringLiteral("账户")).toString();
}

bool HasCachedMenuRight(const QString& MenuNo, const QString& Right)
{
    return HasMenuRight(MenuNo, Right, false);
}

// Returns decoded copies that stay valid once the store reference is gone, or nothing when no
// entry matches.
std::optional<TBusinessDealConfig> FindBusinessDealConfig(const QString& Business, const QString& MarketNo,
                                                          const QString& DealKind)
{
    TMemStoreRef<IBusinessDealConfig> configs("BusinessDealConfig");
    const RBusinessDealConfig* r = configs->GetConfig(Business, MarketNo, DealKind);
    if (!r)
        return std::nullopt;
    return TBusinessDealConfig{GbkDecode(r->Business), GbkDecode(r->Market), GbkDecode(r->DealKind), GbkDecode(r->Flag1),
                               GbkDecode(r->Flag2)};
}

// ----- bond analytics -----

double PriceDeviationPercent(double Reference, double Price)
{
    // Positive when the price lies below the reference: 100 against 98 gives 2. A reference of
    // zero or less gives 0 instead of a division.
    if (!FloatGreater(Reference, 0))
        return 0;
    const double d = (Reference - Price) / Reference * 100;
    return std::isfinite(d) ? d : 0;
}

namespace {

bool IsWholeNumber(double X)
{
    // The tolerance absorbs rounding in divisions. 3.0000000001 counts as whole, while
    // 2.9999999999 does not, yet the callers' cut plus 1 still makes 3 of it.
    return FloatEqual(X - std::trunc(X), 0);
}

// The periods of a coupon bond from a valuation date: the fraction f of a period to the next
// coupon and the number N of coupons left.
struct TCouponPeriods {
    double f = 0;
    int N = 0;
};

// Both counts are rounded up, with years of 365 days. For yearly coupons, a start 146 days before
// the valuation gives e = 0.4, k0 = 1 and f = 0.6; with T = 2.6 years left, N is 3. P must be
// above zero, which callers check first.
TCouponPeriods CouponPeriods(const QDate& Valuation, const QDate& Start, double T, double P)
{
    const double e = Start.daysTo(Valuation) / 365.0;
    const double k0 = std::trunc(e / P) + (IsWholeNumber(e / P) ? 0 : 1);
    TCouponPeriods r;
    r.f = (k0 * P - e) / P;
    r.N = int(std::trunc(T / P)) + (IsWholeNumber(T / P) ? 0 : 1);
    return r;
}

// The rate of coupon i: a floating bond's latest reset on or before its date.
double CouponRateOf(const QString& InterestType, const QString& InterCode, const QDate& Valuation, const QDate& End, int i,
                    double P, double c)
{
    // Fixed bonds, and those whose end date is a far-off placeholder from 99990000 on, keep the
    // given coupon and cost no query.
    if (InterestType != QLatin1String("2") || DateTimeToIntDate(End) >= 99990000)
        return c;
    // The coupon date is estimated from the valuation date: i = 3 at half a year is 547 days on.
    const QDate at = Valuation.addDays(qint64(i * P * 365));
    QVariant v;
    SelectSqlValue(QStringLiteral("select en_year_rate from tbondrate where vc_inter_code = :code"
                                  " and l_rate_begin_date <= :day order by l_rate_begin_date desc"),
                   20, v, {{QStringLiteral("code"), InterCode}, {QStringLiteral("day"), DateTimeToIntDate(at)}});
    const double rate = v.toDouble();
    // A missing or zero reset falls back to the given coupon rate.
    return FloatEqual(rate, 0) ? c : rate;
}

// The period left after the whole intervals of a term; the interval itself when none is.
double LastPeriod(double L, double P)
{
    // A term of 2.75 with yearly periods leaves 0.75; a term of 3 leaves nothing, so the whole
    // period of 1 is returned.
    const double s = L - P * std::trunc(L / P);
    return FloatEqual(s, 0) ? P : s;
}

}  // namespace

// Averages the time to each payment, weighted by its discounted value, over the full price. This
// applies to interest type "2" with more than the last period to run; otherwise one payment is
// assumed and the answer is the remaining time in years.
double CalcBondDuration(const QString& PayInterestType, const QString& InterestType, const QString& InterCode,
                        const QDate& ValuationDate, const QDate& EndDate, const QDate& InterestStartDate, double Yield,
                        double CouponRate, double RemainTerm, double Interval, double FaceValue, double FullPrice)
{
    const double T = ValuationDate.daysTo(EndDate) / 365.0;
    const double P = FloatGreater(Interval, 0) ? Interval : RemainTerm;
    if (PayInterestType != QLatin1String("2") || !FloatGreater(P, 0) || !FloatGreater(T, LastPeriod(RemainTerm, P)))
        return T;
    if (FloatEqual(FullPrice, 0))
        return 0;
    const TCouponPeriods k = CouponPeriods(ValuationDate, InterestStartDate, T, P);
    const double base = 1 + P * Yield;
    double sum = 0;
    for (int i = 0; i < k.N; ++i) {
        const double c = CouponRateOf(InterestType, InterCode, ValuationDate, EndDate, i, P, CouponRate);
        // Times are counted in periods: with f = 0.6 and N = 3 the coupons fall at 0.6, 1.6 and
        // 2.6. The face value is added after the loop at N + f - 1 = 2.6, together with the last
        // coupon.
        sum += (i + k.f) * c * FaceValue * P / std::pow(base, i + k.f);
    }
    sum += (k.N + k.f - 1) * FaceValue / std::pow(base, k.N + k.f - 1);
    // Multiplying by P turns periods into years.
    return P * sum / FullPrice;
}

// Chooses among three formulas by the same limits as CalcModifiedDuration, so a change to one
// choice belongs in both. The unnamed last parameter has no influence.
double CalcBondConvexity(const QString& PayInterestType, const QString& InterestType, const QString& InterCode,
                         const QDate& ValuationDate, const QDate& EndDate, const QDate& InterestStartDate, double Yield,
                         double CouponRate, double Term, double Interval, double FaceValue, double FullPrice, double)
{
    const double P = FloatGreater(Interval, 0) ? Interval : Term;
    if (!FloatGreater(P, 0))
        return 0;
    const double T = ValuationDate.daysTo(EndDate) / 365.0;
    if (PayInterestType == QLatin1String("2") && FloatGreater(T, LastPeriod(Term, P))) {
        if (FloatEqual(FullPrice, 0))
            return 0;
        const TCouponPeriods k = CouponPeriods(ValuationDate, InterestStartDate, T, P);
        const double base = 1 + P * Yield;
        double sum = 0;
        for (int i = 0; i < k.N; ++i) {
            const double c = CouponRateOf(InterestType, InterCode, ValuationDate, EndDate, i, P, CouponRate);
            sum += (i + k.f) * (i + k.f + 1) * c * FaceValue * P / std::pow(base, i + k.f);
        }
        sum += (k.N - 1 + k.f) * (k.N + k.f) * FaceValue / std::pow(base, k.N - 1 + k.f);
        // P squared turns squared periods into squared years, and base squared comes from
        // differentiating the discount factor twice.
        return P * P * sum / (base * base * FullPrice);
    }
    // More than 365 days with type "1" discounts by compound interest, the remaining cases by
    // simple interest: T = 0.5 at a yield of 0.04 gives 0.5 / 1.0404, about 0.481.
    if (PayInterestType == QLatin1String("1") && ValuationDate.daysTo(EndDate) > 365)
        return T * (T + 1) / ((1 + Yield) * (1 + Yield));
    return 2 * T * T / ((1 + T * Yield) * (1 + T * Yield));
}

// Duration is used only for coupon bonds before their last period, and it must come from the same
// dates, interval and yield. The other cases work from the remaining time: 2 years of type "1" at
// 0.05 give 2 / 1.05, about 1.905.
double CalcModifiedDuration(const QString& PayInterestType, const QDate& ValuationDate, const QDate& EndDate, double Term,
                            double Interval, double Yield, double Duration)
{
    const double P = FloatGreater(Interval, 0) ? Interval : Term;
    if (!FloatGreater(P, 0))
        return 0;
    const double T = ValuationDate.daysTo(EndDate) / 365.0;
    if (PayInterestType == QLatin1String("2") && FloatGreater(T, LastPeriod(Term, P)))
        return Duration / (1 + P * Yield);
    if (PayInterestType == QLatin1String("1") && ValuationDate.daysTo(EndDate) > 365)
        return T / (1 + Yield);
    return T / (1 + Yield * T);
}

// Prices the bond one basis point below and above the yield and halves the difference, which evens
// out the curve's bend. Prices of 100.05 and 99.95 give 0.05, positive because the price falls as
// the yield rises. A call costs two database queries.
double CalcBasisPointValue(int Date, int FundId, const QString& InterCode, double Yield)
{
    const auto price = [&](double y) {
        QVariant v;
        SelectSqlValue(QStringLiteral(" select sf_get_bond_price(:day,:fund,:code,:yield) Price from dual "), 20, v,
                       {{QStringLiteral("day"), Date},
                        {QStringLiteral("fund"), FundId},
                        {QStringLiteral("code"), InterCode},
                        {QStringLiteral("yield"), y}});
        return v.toDouble();
    };
    return (price(Yield - 0.0001) - price(Yield + 0.0001)) / 2;
}
