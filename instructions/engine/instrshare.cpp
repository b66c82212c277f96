/*
 * Gathers the checks, price and rate lookups and small form helpers that instruction entry relies
 * on. The checks take their switches from system parameters and operator settings, their facts
 * from the memory caches or the database, and ask or inform the user themselves. Many lookups run
 * through SelectSqlValue and then read SharedQuery, so a result has to be read before the next
 * such call replaces it. The meaning of a bool differs: the same and opposite instruction check
 * and the holdings check return true to go on, while the bond deadline check returns true to stop.
 * The same and opposite check runs from stored scope digits to SQL conditions, then to two
 * statements, then to one question.
 */
#include "instructions/engine/instrshare.h"

#include "framework/ui/business/banklists.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "instructions/engine/instrcache.h"
#include "instructions/shared/samereversehint.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QTabWidget>

#include <chrono>
#include <cmath>

namespace instructions {

using cache::Text;

namespace {

QString Param(int No, const QString& Default)
{
    return GetSystemParameter(No, Default).toString();
}

// Operator settings for these checks are read from the one section named here, so a setting saved
// under another section is not seen and Default applies.
QString Setting(const QString& Key, const QString& Default = QString())
{
    QString v;
    GetOperatorParam(QStringLiteral("Instruction_Direct"), Key, Default, v);
    return v;
}

bool SelectHasRow(const QString& Sql, const TSqlBinds& Binds)
{
    // The value itself is dropped; the call is made for the rows it leaves in the shared query.
    // Run a second statement only after this answer has been taken.
    SelectSqlValue(Sql, 0, Binds);
    return !SharedQuery().IsEmpty();
}

// "x is one of the listed codes": the value found in the text, as the checks test it.
bool OneOf(const QString& Value, const QString& Listed)
{
    // An empty value is turned away first because QString::contains finds an empty string in any
    // text. The test is a plain substring search, so it suits one-character codes; a longer value
    // would match wherever its characters stand side by side in the list.
    return !Value.isEmpty() && Listed.contains(Value);
}

QString OperatorNo()
{
    QString no;
    GetCurrentOperatorNo(no);
    return no;
}

// Setting "1" keeps instructions of the current operator, "2" those of other operators, and
// anything else adds no condition. The :operator name is bound later, when BuildSameReverseSql
// finds it in the finished statement.
QString OperatorFilter(const QString& Setting)
{
    if (Setting == QLatin1String("1"))
        return QStringLiteral(" and a.l_direct_instead_operator = :operator");
    if (Setting == QLatin1String("2"))
        return QStringLiteral(" and a.l_direct_instead_operator <> :operator");
    return QString();
}

// Falls back to the internal code when the security is not in the cache, so a message still names
// something.
QString SecurityText(const QString& InterCode)
{
    const RStockinfo* s = cache::Stock(InterCode);
    return s ? Text(s->ReportCode) + QLatin1Char('-') + Text(s->Name) : InterCode;
}

// Time is packed as HHMMSS and has to be unpacked to seconds before adding, since 93000 + 60 would
// not be a minute later. The result wraps within one day in both directions: 3000 (00:30:00) minus
// 60 minutes is -1800 seconds, which becomes 84600 and returns 233000. The second modulo is needed
// because % keeps the negative sign in C++.
int HhnnssPlusMinutes(int Time, int Minutes)
{
    const int secs = (Time / 10000) * 3600 + (Time / 100 % 100) * 60 + Time % 100 + Minutes * 60;
    const int day = 24 * 3600;
    const int t = ((secs % day) + day) % day;
    return t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60;
}

}  // namespace

// ----- same and opposite instructions -----

QString SameReverseScopeCondition(const QString& Scope)
{
    // The digits in Scope add up: 1 covers other funds, 2 the same combi, 3 other combis of the
    // same fund. So "23" becomes the whole fund, and "13" everything except the combi itself. An
    // empty scope returns an empty string, which BuildSameReverseSql takes as this check being
    // switched off.
    const QString s = Scope.trimmed();
    if (s.isEmpty())
        return QString();
    const bool other = s.contains(QLatin1Char('1')), same = s.contains(QLatin1Char('2')),
               fund = s.contains(QLatin1Char('3'));
    // Reached by "3" alone, and also by any non-blank text that has neither 1 nor 2 in it.
    if (!other && !same)
        return QStringLiteral(" and (b.l_fund_id = :fund and b.l_basecombi_id <> :combi)");
    if (!other && same && !fund)
        return QStringLiteral(" and b.l_basecombi_id = :combi");
    if (!other && same)
        return QStringLiteral(" and b.l_fund_id = :fund");
    if (!same && !fund)
        return QStringLiteral(" and b.l_fund_id <> :fund");
    if (!same)
        return QStringLiteral(" and (b.l_fund_id <> :fund  or (b.l_fund_id = :fund and b.l_basecombi_id <> :combi))");
    if (!fund)
        return QStringLiteral(" and (b.l_fund_id <> :fund or b.l_basecombi_id = :combi)");
    // With 1, 2 and 3 together nothing is filtered, yet the text must not be empty, because an
    // empty condition would switch the check off. Hence a condition that is always true.
    return QStringLiteral(" and 1=1 ");
}

// Returns true when entry may go on. Parameter 10108 at "0" skips the check completely; other
// values run it, and HintSameReverseInstr reads the same parameter again to choose between a short
// question and the detailed hint. Mind the argument order below: the reverse scope goes before the
// same scope.
bool CheckSameStockInstr(int FundId, int CombiId, const QString& BusinClass, const QString& Direction,
                         const QString& InterCode)
{
    if (Param(10108, QStringLiteral("1")) == QLatin1String("0"))
        return true;
    const QString same = SameReverseScopeCondition(Setting(QStringLiteral("HintSameStockInstr")));
    const QString reverse = SameReverseScopeCondition(Setting(QStringLiteral("HintReverseStockInstr")));
    return HintSameReverseInstr(FundId, CombiId, BusinClass, Direction, InterCode, reverse, same);
}

// Fills Out with up to two statements and their binds, one for instructions in the same direction
// and one for opposite ones. A statement that does not apply stays empty, and the caller tests for
// that before running it.
void BuildSameReverseSql(const TSameReverseKey& Key, const QString& ReverseScope, const QString& SameScope, bool Summary,
                         TSameReverseSql& Out)
{
    const QString key = QStringLiteral("l_daily_instruction_no"), modify = QStringLiteral("l_index_daily_modify");
    const QString lead = QStringLiteral(" 0 l_total_amount, 0 l_instruction_no, ");
    QString extra = QStringLiteral(" and (a.c_etf_auto = '0' or a.c_etf_auto is null) ");
    // For business class "U" the balance flag is not looked at; for the other classes a line must
    // carry '0' there to count.
    if (Key.BusinClass != QLatin1String("U"))
        extra += QStringLiteral(" and b.c_amount_balance_flag = '0' ");
    const QString sameOperator = OperatorFilter(Setting(QStringLiteral("HintSameOperator")));
    const QString reverseOperator = OperatorFilter(Setting(QStringLiteral("HintReverseOperator")));
    // Instructions in status 1 or 4 count. When parameter 60360 is "1", those in status 3 count as
    // well, provided some amount has been dealt, today or earlier. The instr test works as a
    // membership test on the single status character.
    const QString status =
        Param(60360, QStringLiteral("0")) == QLatin1String("1")
            ? QStringLiteral(" and ((instr('14', a.c_instruction_status) > 0) or      (a.c_instruction_status = '3' and "
                             "      b.l_today_deal_amount + b.l_total_deal_amount > 0)) ")
            : QStringLiteral(" and (instr('14', a.c_instruction_status) > 0) ");
    // V and Y are opposed by W and X, and the other way round. For other directions any different
    // direction counts as opposite, narrowed further down to the listed codes: for "1" a line with
    // "2" is opposite, and so is one with "3".
    QString opposite;
    if (Key.Direction == QLatin1String("V") || Key.Direction == QLatin1String("Y"))
        opposite = QStringLiteral(" and b.c_entrust_direction in ('W','X') ");
    else if (Key.Direction == QLatin1String("W") || Key.Direction == QLatin1String("X"))
        opposite = QStringLiteral(" and b.c_entrust_direction in ('V','Y') ");
    else
        opposite = QStringLiteral(" and b.c_entrust_direction <> :direction");
    const bool summary = Summary;
    // Puts together one statement from its variable parts. The two tables are joined on both the
    // instruction number and the modification index, so a line is matched with the head of the
    // same modification and not with that of another one. In summary mode the distinct funds are
    // enough, because the caller asks just whether a row exists; otherwise the columns for the
    // detailed hint are selected.
    const auto statement = [&](const QString& directionTest, const QString& afterClass, const QString& scope,
                               const QString& operatorFilter, QString& Sql, TSqlBinds& Binds) {
        const QString where = QStringLiteral(" where a.") + key + QStringLiteral(" = b.") + key + QStringLiteral(" and a.") +
                              modify + QStringLiteral(" = b.") + modify + QStringLiteral(" and b.vc_inter_code = :code") +
                              directionTest + QStringLiteral(" and a.c_busin_class = :class") + afterClass + extra + status +
                              scope + operatorFilter;
        const QString from = QStringLiteral(" from TInstruction a, TINSTRUCTIONSTOCK b ");
        if (summary)
            Sql = QStringLiteral(" select distinct b.l_fund_id") + from + where;
        else
            Sql = QStringLiteral(" select ") + lead + QStringLiteral(" a.") + key +
                  QStringLiteral(",b.l_fund_id,b.l_basecombi_id,b.l_amount,b.en_price1,b.c_instruction_status,"
                                 "b.c_entrust_direction ") +
                  from + where + QStringLiteral(" order by  a.") + key;
        // Only the names the statement holds: the scope and the settings decide which.
        Binds = {{QStringLiteral("code"), Key.InterCode}, {QStringLiteral("class"), Key.BusinClass}};
        // For directions V, Y, W and X the opposite statement spells out its codes and has no
        // :direction, so the bind is left out there.
        if (Sql.contains(QLatin1String(":direction")))
            Binds.append({QStringLiteral("direction"), Key.Direction});
        if (Sql.contains(QLatin1String(":fund")))
            Binds.append({QStringLiteral("fund"), Key.FundId});
        if (Sql.contains(QLatin1String(":combi")))
            Binds.append({QStringLiteral("combi"), Key.CombiId});
        if (Sql.contains(QLatin1String(":operator")))
            Binds.append({QStringLiteral("operator"), OperatorNo().trimmed().toInt()});
    };
    // Clearing first matters: the two conditions below may both fail, and statements left from an
    // earlier use of Out would then be run by the caller.
    Out = {};
    if (!SameScope.isEmpty())
        statement(QStringLiteral(" and b.c_entrust_direction = :direction"), QString(), SameScope, sameOperator, Out.Same,
                  Out.SameBinds);
    // The opposite check needs a direction from this list, and the same list is applied to the
    // lines found. A direction outside it has no opposite statement, though its same-direction
    // statement is still built.
    if (!ReverseScope.isEmpty() && OneOf(Key.Direction, QStringLiteral("123456UTcdVWXYmn")))
        statement(opposite, QStringLiteral(" and instr('123456UTcdVWXYmn', b.c_entrust_direction) > 0 "), ReverseScope,
                  reverseOperator, Out.Reverse, Out.ReverseBinds);
}

// Returns true when nothing was found or the user agrees to go on. Without a 1 in parameter 10108
// the statements go unrun to ShowSameReverseHint, whose answer is returned; otherwise they are run
// here and put into one yes/no question.
bool HintSameReverseInstr(int FundId, int CombiId, const QString& BusinClass, const QString& Direction,
                          const QString& InterCode, const QString& ReverseScope, const QString& SameScope)
{
    const bool summary = Param(10108, QStringLiteral("1")).contains(QLatin1Char('1'));
    TSameReverseSql sql;
    BuildSameReverseSql({FundId, CombiId, BusinClass, Direction, InterCode}, ReverseScope, SameScope, summary, sql);
    if (!summary)
        return ShowSameReverseHint(0, sql.Same, sql.Reverse, FundId, CombiId, sql.SameBinds, sql.ReverseBinds);

    QString samePart, reversePart;
    // An empty statement is not run at all. The answer for the same direction is taken before the
    // opposite statement runs, as both use the shared query.
    if (!sql.Same.isEmpty() && SelectHasRow(sql.Same, sql.SameBinds))
        samePart = QStringLiteral("存在同向指令：\r\n  ") + SecurityText(InterCode) + QStringLiteral("\r\n");
    if (!sql.Reverse.isEmpty() && SelectHasRow(sql.Reverse, sql.ReverseBinds))
        reversePart = QStringLiteral("存在反向指令：\r\n  ") + SecurityText(InterCode);
    if (samePart.isEmpty() && reversePart.isEmpty())
        return true;
    const QString text = GetAccountCaption() + QStringLiteral("：") + cache::FundName(FundId) +
                         QStringLiteral("\r\n组合：") + cache::CombiName(CombiId) + QStringLiteral("\r\n") +
                         QStringLiteral("\r\n") + samePart + QStringLiteral("\r\n") + reversePart;
    // The stored setting counts from 0 and the box from 1: "0" becomes button 1 and "1" becomes
    // button 2. Text that is not a number converts to 0 and so also gives button 1.
    const int focus = Setting(QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("0")).toInt();
    return ShowYesNoBox(focus + 1, text, QStringLiteral("提示"), true);
}

// ----- higher-priority holdings -----

bool CheckInstrHoldings(const std::vector<const orders::IN_DAILYSTOCK*>& Stocks, const QString& BusinClass, bool ShowMessage,
                        QString& Message)
{
    // True means no higher-priority holding stands in the way. Parameter 60586 at 0 turns the
    // check off, and business classes O and f are exempt. On the returns before the query Message
    // keeps what the caller had in it, so read it after a false result.
    if (GetSystemParameter(60586, 0).toInt() == 0 || BusinClass == QLatin1String("O") || BusinClass == QLatin1String("f"))
        return true;
    QStringList conditions;
    TSqlBinds binds;
    for (const orders::IN_DAILYSTOCK* line : Stocks) {
        const QString invest = line->c_invest_type, dir = line->c_entrust_direction;
        // Just invest types 2 and 3 can be outranked. As the conditions below show, type 3 yields
        // to holdings of type 1, and type 2 yields to holdings of type 1 or 3.
        if (invest != QLatin1String("2") && invest != QLatin1String("3"))
            continue;
        if (dir == QLatin1String("5") || dir == QLatin1String("T"))
            continue;
        if (line->c_stock_control_type != QLatin1String("0") && line->c_stock_control_type != QLatin1String("1"))
            continue;
        const RStockinfo* s = cache::Stock(line->vc_inter_code);
        // The line goes on just when cache::PositionSide gives "2" for its market and direction;
        // other lines are dropped without a query.
        if (cache::PositionSide(s ? Text(s->Market) : QString(), dir) != QLatin1String("2"))
            continue;
        QString code = line->vc_inter_code;
        // For directions A and S the holding is looked up under the security's frozen code instead
        // of the code on the line.
        if (dir == QLatin1String("A") || dir == QLatin1String("S"))
            code = s ? Text(s->FrozenCode) : QString();
        // The number of conditions so far makes the bind names unique: code0 and combi0 for the
        // first line kept, code1 and combi1 for the next. It must be taken before the condition is
        // appended, or names and binds would no longer match.
        const QString n = QString::number(conditions.size());
        binds.append({QStringLiteral("code") + n, code});
        binds.append({QStringLiteral("combi") + n, line->l_basecombi_id});
        conditions << QStringLiteral("( a.vc_inter_code = :code") + n + QStringLiteral(" and ") +
                          QStringLiteral(" a.l_basecombi_id = :combi") + n + QStringLiteral(" and ") +
                          (invest == QLatin1String("3")
                               ? QStringLiteral(" a.c_invest_type = '1' ")
                               : QStringLiteral(" (a.c_invest_type = '1' or a.c_invest_type = '3') ")) +
                          QStringLiteral(")");
    }
    // With no line left the joined condition would be an empty pair of brackets, which is not
    // valid SQL.
    if (conditions.isEmpty())
        return true;
    // Grouping gives one row per fund, combi and security even if several lines ask for the same
    // one. min picks the lowest type code: where holdings of types 1 and 3 both block a line, type
    // 1 is reported.
    const QString sql =
        QStringLiteral(" select a.l_fund_id,a.l_basecombi_id,a.vc_inter_code,min(a.c_invest_type) c_invest_type,        "
                       "max(a.l_current_amount) l_current_amount from tunitstock a where a.c_position_flag = '1' and "
                       "a.l_current_amount > 0 ") +
        QStringLiteral(" and ") + QStringLiteral("(") + conditions.join(QStringLiteral(" or ")) + QStringLiteral(")") +
        QStringLiteral(" group by l_fund_id,l_basecombi_id,vc_inter_code ");
    WriteDebugLog(sql);
    SelectSqlValue(sql, 0, binds);
    TKwDataSet& q = SharedQuery();
    QStringList lines;
    Message.clear();
    for (q.First(); !q.Eof(); q.Next()) {
        const int fund = int(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger());
        const int combi = int(q.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger());
        const QString code = q.FieldByName(QStringLiteral("vc_inter_code")).AsString();
        const QString type = cache::DictionaryText(40351, q.FieldByName(QStringLiteral("c_invest_type")).AsString());
        const RStockinfo* s = cache::Stock(code);
        const QString report = s ? Text(s->ReportCode) : code, name = s ? Text(s->Name) : QString();
        // The seven fields follow the order of the seven columns in the caption passed to
        // ShowErrorList. Change both together, or the values land under the wrong titles.
        lines << QStringList{QString::number(fund),
                             cache::FundName(fund),
                             QString::number(combi),
                             cache::CombiName(combi),
                             report,
                             name,
                             QStringLiteral("有") + type + QStringLiteral("的持仓")}
                     .join(QLatin1Char('|'));
        Message += QStringLiteral("基金[") + cache::FundName(fund) + QStringLiteral("]组合[") + cache::CombiName(combi) +
                   QStringLiteral("]对证券[") + name + QStringLiteral("(") + report + QStringLiteral(")") +
                   QStringLiteral("]有") + type + QStringLiteral("的持仓，不允许下达！");
    }
    if (lines.isEmpty())
        return true;
    // With ShowMessage false the caller gets the same verdict and text but no window. One finding
    // is shown as a message, several as a list.
    if (ShowMessage) {
        if (lines.size() == 1) {
            ShowMessageBox(Message, QStringLiteral("提示"));
        } else {
            const QString caption = GetAccountCaption();
            ShowErrorList(QStringLiteral("以下证券有优先级更高投资类型的持仓"),
                          caption + QStringLiteral("序号|60^") + caption +
                              QStringLiteral("名称|80^组合编号|80^组合名称|80^证券代码|80^证券名称|80^校验信息|500"),
                          lines, 650, true);
        }
    }
    return false;
}

// ----- trading time -----

int CheckInstrTradeTime(int FundId, const QString& Market, const QString& BusinClass)
{
    // The result is 1 inside a trading session, 2 before one, 3 when trading is over or the day is
    // no trade day, and 255 when it cannot be decided, for example because the market or fund is
    // not cached. Unless parameter 40704 is "1", the answer is 1 at any time.
    if (Param(40704, QStringLiteral("1")) != QLatin1String("1"))
        return 1;
    const RMarketinfo* m = cache::Market(Market);
    const RFundinfo* f = cache::Fund(FundId);
    if (!m || !f)
        return 255;
    const int trade = GetMarketTradeDate(Market, f->BusinessDate, FundId);
    if (trade == -1)
        return 255;
    if (!IsTradeDay(trade, Market))
        return 3;
    // Sessions holds up to three periods as start and end pairs in HHMMSS: 0 and 1, 2 and 3, 4 and
    // 5. A start of 0 marks a period that is not used.
    const int* p = m->Sessions;
    // When the market's trade date is not the fund's business date, the time between the market's
    // opening and the fund's switch time also counts as closed.
    if (trade != f->BusinessDate) {
        // The first period in use supplies the opening time.
        const int start = p[0] ? p[0] : p[2] ? p[2] : p[4];
        const RSystemInfo* sys = cache::System();
        // The opening is moved from the market's clock to the system's, because it is compared
        // with server time below. With the system at zone 8 and a market at zone -5 the offset is
        // 13 hours, so an opening of 93000 becomes 223000.
        const double offset = (sys ? sys->TimeZone : 8) - m->TimeZone;
        const int open = HhnnssPlusMinutes(start, int(std::lround(offset * 60)));
        const int sw = f->SwitchTime;
        const int now = DateTimeToIntTime(GetServerDateTime());
        // The first form handles a span that crosses midnight. With open at 223000 and the switch
        // at 60000, both 233000 and 30000 lie inside it, while 120000 does not. Without this
        // split, the plain test could not be met for such a span.
        if (sw < open ? (open < now || now < sw) : (open < now && now < sw))
            return 3;
    }
    // From here on the market's own clock is used, so the session times can be compared without
    // shifting.
    const int t = GetMarketTime(Market);
    // the classes with their own afternoon close keep it in the market's second period
    const int secondEnd = p[3];
    Q_UNUSED(BusinClass);
    // The test on from keeps an unused period of 0 to 0 from matching at exactly midnight.
    const auto inside = [t](int from, int to) { return from != 0 && from <= t && t <= to; };
    if (inside(p[0], p[1]) || inside(p[2], secondEnd) || inside(p[4], p[5]))
        return 1;
    // Outside the sessions the market's date decides first. The clock times below mean something
    // only when that date is the trade date itself.
    const int d = GetMarketDate(Market);
    if (d < trade)
        return 2;
    if (d > trade)
        return 3;
    // A break between two periods also counts as before trading: with sessions 93000 to 113000 and
    // 130000 to 150000, 120000 lies before the second start and gives 2. At 153000 no start is
    // ahead and the ends have passed, so 3 follows.
    if ((p[0] && t < p[0]) || (p[2] && t < p[2]) || (p[4] && t < p[4]))
        return 2;
    if (t > p[1] && t > secondEnd && t > p[5])
        return 3;
    return 255;
}

// Applies to market "5" with parameter 60510 on. The days are tested against the calendar of
// market "1", and a date of 0 counts as not given. Each date that fails asks its own question;
// declining the first returns false before the second date is looked at.
bool CheckSettleDatesOnTradeDays(const QString& Market, int FirstSettleDate, int SecondSettleDate)
{
    if (!GetSystemParameter(60510, false).toBool() || Market != QLatin1String("5"))
        return true;
    if (FirstSettleDate != 0 && !IsTradeDay(FirstSettleDate, QStringLiteral("1")) &&
        !ShowYesNoBox(2, QStringLiteral("首次交割日不是系统交易日，是否继续？"), QStringLiteral("提示")))
        return false;
    if (SecondSettleDate != 0 && !IsTradeDay(SecondSettleDate, QStringLiteral("1")) &&
        !ShowYesNoBox(2, QStringLiteral("到期交割日不是系统交易日，是否继续？"), QStringLiteral("提示")))
        return false;
    return true;
}

// Returns -1 when the security has no issue row or its bid target is neither 1 nor 2, so test for
// -1 before calculating. A missing, null or zero face price counts as 100; the outer join keeps
// the issue row even when the bond has no property row.
double GetBondFacePrice(const QString& InterCode)
{
    SelectSqlValue(QStringLiteral(" select decode(nvl(a.en_face_price, 0), 0, 100, a.en_face_price) en_face_price,         "
                                  "nvl(b.c_bid_target, '3') c_bid_target    from tbondproperty a, tstockissueinfo b   where "
                                  "a.vc_inter_code(+) = b.vc_inter_code     and b.vc_inter_code = :code"),
                   0, {{QStringLiteral("code"), InterCode}});
    TKwDataSet& q = SharedQuery();
    if (q.IsEmpty())
        return -1;
    const QString target = q.FieldByName(QStringLiteral("c_bid_target")).AsString();
    if (target != QLatin1String("1") && target != QLatin1String("2"))
        return -1;
    return q.FieldByName(QStringLiteral("en_face_price")).AsFloat();
}

bool IsRiskJudgedBusiness(const QString& BusinClass, const QString& Market, const QString&)
{
    // Parameter 60660 lists the businesses exempt from risk judgement. Class C is listed per
    // market, as C1, C2 or, for other markets, CQ, so a plain C in the list exempts nothing.
    QString key = BusinClass;
    if (BusinClass == QLatin1String("C"))
        key += Market == QLatin1String("1")   ? QStringLiteral("1")
               : Market == QLatin1String("2") ? QStringLiteral("2")
                                              : QStringLiteral("Q");
    // Commas around both the list and the key make the search match whole entries: C1 is not found
    // inside C10, and the first and last entries need no special case.
    const QString list = QLatin1Char(',') + Param(60660, QString()) + QLatin1Char(',');
    return !list.contains(QLatin1Char(',') + key + QLatin1Char(','));
}

// ----- routines -----

std::int64_t GetPerfCounter()
{
    // The count has no fixed zero point, so a single value means nothing. Pass two of them to
    // GetElapsedMs to get a duration.
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// The right is decided by the asset unit of the combi, not by the combi itself: the unit must be
// among those MemStoreOperatorAssets names for the operator. An unknown combi is refused.
// Splitting the list compares whole numbers, so unit 1 is not found in 12.
bool HasCombiOperateRight(const QString& CombiId, bool QueryOnly)
{
    const RCombi* combi = cache::Combi(CombiId.trimmed().toInt());
    if (!combi)
        return false;
    const QStringList units = MemStoreOperatorAssets(QStringLiteral("1"),
                                                     QueryOnly ? QStringLiteral("1") : QStringLiteral("12"))
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    return units.contains(QString::number(combi->AssetId));
}

int GetElapsedMs(std::int64_t Now, std::int64_t Start)
{
    // A Now of -1 stands for the present moment, which spares the caller one reading of the
    // counter.
    if (Now == -1)
        Now = GetPerfCounter();
    using period = std::chrono::steady_clock::period;
    // The cast comes before the division; in integers the tick period, a fraction of a second,
    // would be cut off to 0. With nanosecond ticks a difference of 2400000 gives 2.4 ms before
    // rounding.
    const long double ms = (long double)(Now - Start) * period::num / period::den * 1000;
    return int(RoundHalfAway(ms));
}

bool IsParamOne(const QString& Text)
{
    return Text == QLatin1String("1");
}

QString BoolToFlagText(bool Flag)
{
    return Flag ? QStringLiteral("1") : QStringLiteral("0");
}

int GetSequenceNextVal(const QString& SequenceName)
{
    return orders::GetNextSequenceValue(SequenceName);
}

void RefreshFundAssetProc(const QString& FundText)
{
    // The fund text is written into the PL/SQL block instead of being bound, so the quoting is
    // what turns it into a valid string literal.
    ExecuteSqlRetry(QStringLiteral(" begin  sp_refresh_fundasset(") + QuotedSql(FundText) + QStringLiteral(");") +
                        QStringLiteral(" end; "),
                    0);
}

int GetTradeUnit(const QString& InterCode, const QString& Direction)
{
    return orders::GetTradeUnitForDirection(InterCode, Direction);
}

// True when Amount is a multiple of the unit for its side: with a buying unit of 100, 300 passes
// and 250 does not. Directions on neither side pass, as does U on market "2".
bool CheckInstrTradeUnit(const QString& InterCode, const QString& Direction, std::int64_t Amount)
{
    const RStockinfo* s = cache::Stock(InterCode);
    const QString market = s ? Text(s->Market) : QString();
    if (market == QLatin1String("2") && Direction == QLatin1String("U"))
        return true;
    // An uncached security gets units of 0. The tests for at least 1 then refuse the amount on
    // either side and also prevent a division by zero.
    const int buy = s ? s->BuyUnit : 0, sell = s ? s->SellUnit : 0;
    const QString side = cache::PositionSide(market, Direction);
    if (side == QLatin1String("1"))
        return buy >= 1 && Amount % buy == 0;
    if (side == QLatin1String("2"))
        return sell >= 1 && Amount % sell == 0;
    return true;
}

int GetStockKindClass(const QString& InterCode)
{
    const QString type = cache::StockType(InterCode);
    if (OneOf(type, QStringLiteral("8;9;I")))
        return 3;
    if (type == QLatin1String("Z"))
        return 5;
    return orders::GetStockCategory(InterCode);
}

void GetStockTargetType(QString& Result, const QString& InstructionType, const QString& EntrustRestrict,
                        const QString& TargetType)
{
    // The answer is "1" if both the instruction type and the target type qualify, otherwise "2". A
    // restriction of 2, 3 or 4 narrows the instruction types to 2 and 3; without one, any type
    // except 4 will do. Instruction type 1 with target a therefore gives "1" unrestricted and "2"
    // under restriction 2.
    const bool restricted = OneOf(EntrustRestrict, QStringLiteral("2;3;4"));
    const bool target = OneOf(TargetType, QStringLiteral("2;4;6;7;9;a;b"));
    const bool type = restricted ? OneOf(InstructionType, QStringLiteral("2;3")) : InstructionType != QLatin1String("4");
    Result = type && target ? QStringLiteral("1") : QStringLiteral("2");
}

void GetSpecialCodeKind(const QString& InterCode, QString& Kind)
{
    // Kind is cleared first, so a security that fits no case returns empty instead of the caller's
    // old value. Type E is told apart by the first three digits of the code; type L needs no
    // further test.
    Kind.clear();
    const QString type = cache::StockType(InterCode);
    if (type == QLatin1String("E")) {
        if (InterCode.startsWith(QLatin1String("890")))
            Kind = QStringLiteral("1");
        else if (InterCode.startsWith(QLatin1String("870")))
            Kind = QStringLiteral("3");
        else if (InterCode.startsWith(QLatin1String("860")))
            Kind = QStringLiteral("4");
    } else if (type == QLatin1String("L")) {
        Kind = QStringLiteral("2");
    }
}

const RTradeRivalTemplate* FindRivalTemplate(int FundId, int RivalId, const QString&)
{
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    // Returns null if the store is not available, the rival number is not positive or the store
    // finds nothing, so check the pointer before use.
    return rivals.get() && RivalId > 0 ? rivals->GetRivalTemplate(FundId, RivalId) : nullptr;
}

bool IsStrictEnableControl(const QString&, const QString& Kind, int CombiId, int BusinFlag, const QString& Market,
                           const QString& BusinClass)
{
    // Strict control needs three things together: kind "2", a desk configuration that is switched
    // on, and point 3 among the fund's forbid points.
    if (Kind != QLatin1String("2"))
        return false;
    QStringList lines;
    TMemStoreRef<IOtcdeskConfig> configs("OtcdeskConfig");
    if (configs.get())
        configs->FillBusinConfigs(lines, Market, BusinClass, QString(), QString::number(BusinFlag), QStringLiteral(","));
    // Just the first configuration line counts, and its fifth field is the switch. A field that is
    // missing reads as empty, which is not "0", and therefore leaves the control on.
    if (lines.isEmpty() || lines.front().section(QLatin1Char('|'), 4, 4).trimmed() == QLatin1String("0"))
        return false;
    const RCombi* combi = cache::Combi(CombiId);
    const RFundinfo* fund = combi ? cache::Fund(combi->FundId) : nullptr;
    return fund && IsCodeInList(QStringLiteral("3"), cache::Text(fund->StockForbidPoints));
}

bool IsFundPositionControlled(const QString& ControlKind, const QString& Mode, const QString& CombiId,
                              const QString& BusinessNo, const QString& Market, const QString& Direction)
{
    if (Mode == QLatin1String("1"))
        return false;
    TMemStoreRef<IOtcdeskConfig> configs("OtcdeskConfig");
    QString config;
    // The configuration is looked up by market, direction and business number joined with bars, so
    // the order of these parts must match the stored keys.
    if (configs.get())
        configs->GetValue(Market + QLatin1Char('|') + Direction + QLatin1Char('|') + BusinessNo, QString(), config);
    const QStringList flags = config.split(QLatin1Char('|'));
    // The test for empty text is needed besides the one for "0": splitting an empty text gives one
    // empty field, which would otherwise pass as switched on.
    if (config.isEmpty() || flags.value(0).trimmed() == QLatin1String("0"))
        return false;
    const RCombi* combi = cache::Combi(CombiId.toInt());
    const RFundinfo* fund = combi ? cache::Fund(combi->FundId) : nullptr;
    const QString list = fund ? cache::Text(fund->StockForbidPoints) : QString();
    // The control applies if the fund lists the kind itself. A second flag of "1" also lets point
    // 3 stand in for kind 2: with a fund list of just 3, kind 2 is controlled under "1|1" but not
    // under "1|0".
    return IsCodeInList(ControlKind, list) || (flags.value(1).trimmed() == QLatin1String("1") &&
                                               ControlKind == QLatin1String("2") && IsCodeInList(QStringLiteral("3"), list));
}

double GetFactPrice(const QString& InterCode, const QString& Direction, double Price)
{
    // The direction alone chooses the source of the price, and Price is used just by the two calls
    // into the order services. Directions h and j are valued at 1, and the group with O and T at
    // 0.
    if (OneOf(Direction, QStringLiteral("h;j")))
        return 1;
    if (Direction == QLatin1String("A") || OneOf(Direction, QStringLiteral("R;S")))
        return orders::GetSpecialFactPrice(InterCode, Direction, Price);
    if (OneOf(Direction, QStringLiteral("O;T;U;0;b")))
        return 0;
    // For l and M the price on the instruction is ignored in favour of the last market price. A
    // last price of 0 is replaced by yesterday's close.
    if (OneOf(Direction, QStringLiteral("l;M")))
        return SelectSqlValue(QStringLiteral(" select decode(sign(en_last_price),0,en_yesterday_close_price,en_last_price) "
                                             "FactPrice    from TSTOCKINFO    where vc_inter_code = :code "),
                              0, {{QStringLiteral("code"), InterCode}})
            .toDouble();
    return orders::GetValuedPrice(InterCode, Price);
}

double GetEtfIopvPrice(const QString& ReportCode, const QString& Direction)
{
    const TSqlBinds code{{QStringLiteral("code"), ReportCode}};
    // Purchase and redemption differ in two places: which balance column is summed, and whether
    // the price ratio is added or taken off. Any direction other than P is treated as redemption.
    const bool purchase = Direction == QLatin1String("P");
    const QString column = purchase ? QStringLiteral("b.en_purchase_balance") : QStringLiteral("b.en_redeem_balance");
    const QString sign = purchase ? QStringLiteral("+") : QStringLiteral("-");
    QString sql;
    if (SelectSqlValue(QStringLiteral("select c_type from tetfbasicinfo where vc_report_code = :code"), 0, code)
            .toString() == QLatin1String("2"))
        sql = QStringLiteral("select en_fair_price2 from tstockinfo where vc_report_code = :code");
    else
        sql = QStringLiteral("select (sum(case               when b.c_cash_type = '0' then                a.en_last_price * "
                             "b.l_stock_amount               when b.c_cash_type = '1' then                a.en_last_price "
                             "* b.l_stock_amount               when b.c_cash_type = '2' then ") +
              column + QStringLiteral("              when b.c_cash_type = '3' then ") + column + QStringLiteral(" * (1 ") +
              sign + QStringLiteral(" b.en_price_ratio ) ") +
              QStringLiteral("              when b.c_cash_type = '4' then ") + column +
              QStringLiteral("              else ") + QStringLiteral("               0 ") +
              QStringLiteral("            end) + min(c.en_estimatecash)) / min(c.l_report_unit) en_iopv_price ") +
              QStringLiteral("  from tstockinfo a, ") + QStringLiteral("       tetfstocklistinfo b, ") +
              QStringLiteral("       (select min(en_estimatecash) en_estimatecash, ") +
              QStringLiteral("               min(l_report_unit) l_report_unit ") +
              QStringLiteral("          from tetfbasicinfo te ") +
              QStringLiteral("         where te.vc_report_code = :code") + QStringLiteral(") c ") +
              QStringLiteral(" where a.vc_report_code = b.vc_stock_code ") +
              QStringLiteral("   and a.c_market_no = b.c_market_no ") + QStringLiteral("   and b.vc_report_code = :code");
    const double value = SelectSqlValue(sql, 0, code).toDouble();
    WriteDebugLog(QStringLiteral("计算开放式基金的IOPV值:") + QString::number(value) + QStringLiteral(" 计算的SQL:") + sql);
    return value;
}

double GetBondYield(const QString& Code, int Date, const QString& Kind, double Price)
{
    // The order services take the price before the kind, unlike this function; keep the swap when
    // changing either list.
    return orders::CalcBondYield(Code, Date, Price, Kind);
}

double GetBondPrice(int FundId, const QString& Code, int Date, const QString& Kind, double Yield)
{
    // A date of 0 leaves the day to the database function sf_init_date. The statement then has no
    // :day, which is why that bind is added in the other case alone.
    const QString d = Date == 0 ? QStringLiteral("sf_init_date") : QStringLiteral(":day");
    TSqlBinds binds{{QStringLiteral("fund"), FundId},
                    {QStringLiteral("code"), Code},
                    {QStringLiteral("yield"), Yield / 100},
                    {QStringLiteral("kind"), Kind}};
    if (Date != 0)
        binds.append({QStringLiteral("day"), Date});
    return SelectSqlValue(QStringLiteral(" select sf_get_bond_price(") + d +
                              QStringLiteral(",:fund,:code,:yield,:kind) Price from dual "),
                          0, binds)
        .toDouble();
}

double GetCurrencyRate(const QString& SourceCurrency, const QString& TargetCurrency, int FundId)
{
    if (SourceCurrency == TargetCurrency)
        return 1;
    // A known fund uses its own business date, which may differ from the system's; without a fund,
    // or with one that is not cached, the system date stays.
    int date = GetBusinessDate();
    if (FundId != 0)
        if (const RFundinfo* f = cache::Fund(FundId))
            date = f->BusinessDate;
    // The middle price is quoted per unit amount: 650 for 100 units gives 6.5. A unit amount of 0
    // counts as 1, and a null price gives a rate of 1.
    const QVariant v = SelectSqlValue(
        QStringLiteral("select nvl(a.en_mid_price / decode(l_unit_amount, 0, 1, l_unit_amount), 1) en_ratio  from "
                       "TCurrencyRate a  where a.l_date = :day and a.vc_currency_source = :source"
                       " and a.vc_currency_target = :target and a.l_set_no = 0 and rownum  = 1"),
        0,
        {{QStringLiteral("day"), date},
         {QStringLiteral("source"), SourceCurrency},
         {QStringLiteral("target"), TargetCurrency}});
    // -1 reports that no rate exists for the day. The row test is needed because an empty result
    // converts to 0, which would look like a rate. Callers must check for -1 before multiplying.
    return SharedQuery().IsEmpty() ? -1 : v.toDouble();
}

int GetTradeDaySpan(int Days, const QString& Market)
{
    const QString fault = QStringLiteral("系统交易日没有维护，请确认！");
    try {
        const RSystemInfo* sys = cache::System();
        // Without system information today is 0, both offsets are skipped and the error below is
        // thrown.
        const int today = sys ? sys->BusinessDate : 0;
        // both ends must be days the calendar keeps as trade days
        const int first = today > 0 ? orders::OffsetTradeDate(today, 1, Market, 1) : 0;
        // The far end lies one trade day beyond the span: Days of 7 checks the offsets 1 and 8.
        // The span is calculated after both have proved to be trade days.
        const int last = today > 0 ? orders::OffsetTradeDate(today, Days + 1, Market, 1) : 0;
        if (first <= 0 || last <= 0 || !IsTradeDay(first, Market) || !IsTradeDay(last, Market))
            throw KwError(fault);
        return orders::CalcTradeSpanDays(Days, Market);
    } catch (const std::exception&) {
        // Whatever standard exception arises in the calendar calls, the user sees the same request
        // to maintain the trade days.
        throw KwError(fault);
    }
}

double GetRepoBasePrice(int FundId, const QString& BusinClass, int Days, QString& ControlType)
{
    return orders::GetRepoBasePrice(FundId, BusinClass, Days, ControlType);
}

double GetRepoActualPrice(int FundId, int CombiId, const QString& InterCode, const QString& BusinClass, int Days,
                          int HoldDays, double Price)
{
    // The price is adjusted for business classes 5 and 6; for others it comes back unchanged.
    if (BusinClass != QLatin1String("5") && BusinClass != QLatin1String("6"))
        return Price;
    const RStockinfo* s = cache::Stock(InterCode);
    const QString market = s ? Text(s->Market) : QString();
    // On market "5" the days held replace the term passed in, so both day counts in the final
    // calculation are equal there.
    if (market == QLatin1String("5"))
        Days = HoldDays;
    if (Days < 1 || HoldDays < 1)
        return Price;
    QString seat, holder;
    int decimals = 3;
    // Market "5" takes its seat and holder from the order services and calculates to 5 decimals.
    // Other markets use the fund's own stockholder and 3 decimals.
    if (market == QLatin1String("5")) {
        orders::GetVirtualSeatAndHolder(market, seat, holder);
        decimals = 5;
    } else {
        const QString sql = QStringLiteral(
            " select vc_stockholder_id from tentruststockholder   where c_default_status = '1'"
            "     and l_fund_id = :fund    and c_market_no = :market    and l_basecombi_id = :combi");
        const auto holderOf = [&](int combi) {
            return SelectSqlValue(sql, 0,
                                  {{QStringLiteral("fund"), FundId},
                                   {QStringLiteral("market"), market},
                                   {QStringLiteral("combi"), combi}})
                .toString();
        };
        // The default stockholder of the combi comes first; the entry under combi -1 serves the
        // fund as a fallback.
        holder = holderOf(CombiId);
        if (holder.isEmpty())
            holder = holderOf(-1);
        // The seat lookup and the fee function below both take the holder, so the calculation
        // cannot go on without one. The reason is logged as well as thrown.
        if (holder.isEmpty()) {
            WriteDebugLog(QStringLiteral("取不到当日交易的股东"));
            throw KwError(QStringLiteral("取不到当日交易的股东"));
        }
        seat = orders::GetFirstTradeSeat(holder, market, FundId);
    }
    QString company;
    GetCompanyNo(company);
    const RCombi* c = cache::Combi(CombiId);
    // The argument order is fixed by the database function. An unknown company or asset is passed
    // as -1, since an empty argument would leave two commas side by side and break the statement.
    const QString sql = QStringLiteral("select sf_fee_bank( ") + QString::number(FundId) + QLatin1Char(',') +
                        QuotedSql(market) + QLatin1Char(',') + QuotedSql(seat) + QLatin1Char(',') + QuotedSql(holder) +
                        QLatin1Char(',') + QuotedSql(s ? Text(s->StockType) : QString()) + QLatin1Char(',') +
                        QuotedSql(InterCode) + QLatin1Char(',') + QStringLiteral("'2'") + QLatin1Char(',') +
                        QuotedSql(BusinClass) + QLatin1Char(',') + (company.isEmpty() ? QStringLiteral("-1") : company) +
                        QLatin1Char(',') + QString::number(c ? c->AssetId : -1) + QStringLiteral(")ratio from dual ");
    WriteDebugLog(QStringLiteral("取后台费用 ") + sql);
    // The fee ratio from the database is the last missing input; the order services combine it
    // with the price and both day counts.
    return orders::RepoActualRate(market, BusinClass, Days, HoldDays, Price, SelectSqlValue(sql).toDouble(), decimals);
}

bool CheckBreakEvenPrice(int FundId, int CombiId, const QString& Direction, const QString& InterCode, int HoldDays,
                         double Price, double& ActualPrice, QString& Message, bool Ask)
{
    return orders::CheckRepoBreakEvenPrice(FundId, CombiId, Direction, InterCode, HoldDays, Price, ActualPrice, Message,
                                           Ask);
}

// Returns the position counted from 1, or 0 when the item is absent, so the result also works as a
// condition. Blanks around items are ignored: "b" in "a, b,c" gives 2. Of duplicates the first one
// counts.
int IsItemInList(const QString& Item, const QString& List, const QString& Separator)
{
    const QString item = Item.trimmed();
    if (item.isEmpty() || Separator.isEmpty())
        return 0;
    const QStringList parts = List.split(Separator);
    for (int i = 0; i < parts.size(); ++i)
        if (parts[i].trimmed() == item)
            return i + 1;
    return 0;
}

// True means the instruction must not be issued, the opposite of most pass-or-fail checks nearby.
// If the security is not a bond itself, the bond behind its frozen code is tested instead, and
// without such a bond there is nothing to block.
bool CheckBondTradeDeadline(const QString& InterCode, int EndDate)
{
    QString bond;
    bool own = true;
    if (GetStockKindClass(InterCode) == 2) {
        bond = InterCode;
    } else {
        const RStockinfo* s = cache::Stock(InterCode);
        const QString frozen = s ? Text(s->FrozenCode) : QString();
        if (frozen.isEmpty() || GetStockKindClass(frozen) != 2)
            return false;
        bond = frozen;
        own = false;
    }
    const RStockinfo* b = cache::Stock(bond);
    const QString what = (b ? Text(b->ReportCode) : bond) + QLatin1Char(' ') + (b ? Text(b->Name) : QString());
    SelectSqlValue(
        QStringLiteral("  select a.l_trade_deadline,a.l_end_date from tbondproperty a where a.vc_inter_code = :bond"), 0,
        {{QStringLiteral("bond"), bond}});
    TKwDataSet& q = SharedQuery();
    // A bond without a property row has no dates to test. The user decides, and the answer is
    // negated because agreeing to go on means not blocked.
    if (q.IsEmpty())
        return !ShowYesNoBox(
            1,
            what + (own ? QStringLiteral(" 的属性没有维护") : QStringLiteral(" 委托冻结代码的债券属性没有维护")) +
                QStringLiteral(",需维护后才能委托,是否继续?"),
            QStringLiteral("提示"));
    const int end = int(q.FieldByName(QStringLiteral("l_end_date")).AsInteger());
    int deadline = int(q.FieldByName(QStringLiteral("l_trade_deadline")).AsInteger());
    // A trade deadline of 0 means none is recorded, so the end date of the bond takes its place.
    if (deadline == 0)
        deadline = end;
    if (EndDate > deadline) {
        ShowMessageBox((own ? QStringLiteral("指令结束日期大于债券") : QStringLiteral("指令结束日期大于代码委托冻结代码")) +
                           what + QStringLiteral("的交易截止日，不能下达指令"),
                       QStringLiteral("提示"));
        return true;
    }
    // Even within the deadline, the trade day after the instruction's end must fall before the
    // bond's end date. An instruction ending on the last trade day before that date is therefore
    // blocked, since its next trade day is the end date or later.
    if (orders::OffsetTradeDate(EndDate, 1, b ? Text(b->Market) : QString(), 1) >= end) {
        ShowMessageBox((own ? QStringLiteral("指令结束日期的下一交易日必须小于债券")
                            : QStringLiteral("指令结束日期的下一交易日必须小于代码委托冻结代码")) +
                           what + QStringLiteral("的结束日期"),
                       QStringLiteral("提示"));
        return true;
    }
    return false;
}

void CheckPriceUpperLimit(QString& Message, const QString&, double, const QString&, bool)
{
    Message.clear();
}

// P is both input and output: the caller fills in the five key fields, and the two limits are set
// when a row is found. On false the limits keep their earlier values. An empty key field throws
// instead of searching.
bool GetSpecBusinProperty(RSpecBusinProperty& P)
{
    if (P.BusinClass.isEmpty() || P.MarketNo.isEmpty() || P.StockType.isEmpty() || P.ControlType.isEmpty() ||
        P.EntrustDirection.isEmpty())
        throw KwError(QStringLiteral("GetSpecBusinProperty传入参数主键字段不能为空"));
    QString company;
    GetCurrentCompanyNo(company);
    bool ok = false;
    const int companyNo = company.toInt(&ok);
    // Rows of company -1 are common to the companies. Sorting by company number in descending
    // order puts the company's own row ahead of the common one, and the first row is the one read.
    // A company number that does not convert leaves just the common row.
    SelectSqlValue(QStringLiteral("select c_busin_class,c_market_no,c_stock_type,c_control_type ,en_uplimit, en_downlimit, "
                                  "c_entrust_direction from TBUSINESSSPECIAL  where  c_busin_class = :busin"
                                  " and c_market_no = :market and c_stock_type = :stock and c_control_type = :control"
                                  " and C_ENTRUST_DIRECTION = :direction and L_COMPANY_NO in (-1, :company)"
                                  " order by L_COMPANY_NO desc"),
                   0,
                   {{QStringLiteral("busin"), P.BusinClass},
                    {QStringLiteral("market"), P.MarketNo},
                    {QStringLiteral("stock"), P.StockType},
                    {QStringLiteral("control"), P.ControlType},
                    {QStringLiteral("direction"), P.EntrustDirection},
                    {QStringLiteral("company"), ok ? companyNo : -1}});
    TKwDataSet& q = SharedQuery();
    if (q.IsEmpty())
        return false;
    q.First();
    P.UpLimit = q.FieldByName(QStringLiteral("en_uplimit")).AsFloat();
    P.DownLimit = q.FieldByName(QStringLiteral("en_downlimit")).AsFloat();
    return true;
}

// Returns 0 when Value is within bounds, 1 when it is too low and 2 when it is too high. For
// control types other than "2", 3 says that no limit is set, which CheckSpecialAmountBounds must
// tell apart from 0. Without limits Lower and Upper are left untouched.
int GetSpecialBounds(const QString& InterCode, double& Lower, double& Upper, const QString& Direction,
                     const QString& ControlType, const QString& BusinClass, double Reference, double Value)
{
    RSpecBusinProperty p;
    p.BusinClass = BusinClass;
    p.MarketNo = cache::StockMarket(InterCode);
    p.StockType = cache::StockType(InterCode);
    p.ControlType = ControlType;
    p.EntrustDirection = Direction;
    GetSpecBusinProperty(p);
    const bool price = ControlType == QLatin1String("2");
    if (p.UpLimit <= 0 && p.DownLimit <= 0)
        return price ? 0 : 3;
    // Price limits are ratios around Reference: limits of 0.1 on both sides and a reference of 100
    // allow 90 to 110, so 112 returns 2. For the other control types the stored limits are the
    // bounds themselves.
    if (price) {
        Lower = (1 - p.DownLimit) * Reference;
        Upper = (1 + p.UpLimit) * Reference;
    } else {
        Lower = p.DownLimit;
        Upper = p.UpLimit;
    }
    // An upper bound of 0 means there is none, so a line with just a lower limit is not refused
    // for being too high.
    if (Upper > 0 && Value > Upper)
        return 2;
    if (Value < Lower)
        return 1;
    return 0;
}

bool CheckSpecialPriceBounds(const QString& InterCode, const QString& BusinClass, const QString& Direction, double Reference,
                             double Price)
{
    double lower = 0, upper = 0;
    // Control type "2" returns 0 when no limit is set, so the two cases below cover the refusals.
    const int r = GetSpecialBounds(InterCode, lower, upper, Direction, QStringLiteral("2"), BusinClass, Reference, Price);
    if (r == 1) {
        ShowMessageBox(QStringLiteral("价格应不小于") + FormatFloatMask(lower, u"#,##0.00") + QStringLiteral("！"),
                       QStringLiteral("提示"));
        return false;
    }
    if (r == 2) {
        ShowMessageBox(QStringLiteral("价格应不大于") + FormatFloatMask(upper, u"#,##0.00") + QStringLiteral("！"),
                       QStringLiteral("提示"));
        return false;
    }
    return true;
}

bool CheckSpecialAmountBounds(const QString& InterCode, int Mode, const QString& BusinClass, const QString& Direction,
                              double Balance, double Amount)
{
    double la = 0, ua = 0, lb = 0, ub = 0;
    // Amount is tested under control type 1 and balance under type 3; the reference is 0 because
    // these bounds are absolute. Separate variables keep both pairs of bounds for the messages.
    const int a = GetSpecialBounds(InterCode, la, ua, Direction, QStringLiteral("1"), BusinClass, 0, Amount);
    const int b = GetSpecialBounds(InterCode, lb, ub, Direction, QStringLiteral("3"), BusinClass, 0, Balance);
    const auto money = [](double v) { return FormatFloatMask(v, u"#,##0.00"); };
    const auto count = [](double v) { return FormatFloatMask(v, u"#,##0"); };
    const auto balanceText = [&] {
        return b == 1 ? QStringLiteral("金额应不小于") + money(lb) + QStringLiteral("！")
                      : QStringLiteral("金额应不大于") + money(ub) + QStringLiteral("！");
    };
    QString text;
    // Meeting one of the two limits is enough. An amount out of bounds still passes if the balance
    // is within its own: results 1 and 0 are accepted, while 1 and 3 are refused with the amount
    // message.
    if (a == 1 || a == 2) {
        if (b == 0)
            return true;
        // The amount is named when the balance has no limit or Mode is 1; otherwise the message
        // speaks of the balance.
        if (b == 3 || Mode == 1)
            text = a == 1 ? QStringLiteral("数量应不小于") + count(la) + QStringLiteral("！")
                          : QStringLiteral("数量应不大于") + count(ua) + QStringLiteral("！");
        else
            text = balanceText();
    } else if (a == 3) {
        // With no limit on the amount, the balance alone decides, and it passes if it has no limit
        // either.
        if (b == 0 || b == 3)
            return true;
        text = balanceText();
    } else {
        return true;
    }
    ShowMessageBox(text, QStringLiteral("提示"));
    return false;
}

void AfterInstrDirect(int, int, int, int, const QString&, int, int) { }

int GetLastMaintainedTradeDay()
{
    // the calendar of market "1" is the one the system's own trade days follow
    const RMarketinfo* m = cache::Market(QStringLiteral("1"));
    // If the market is not cached or has no calendar type, type "00" is used. The query turns an
    // empty calendar into 0, so callers see 0 when no trade day is recorded.
    QString type = m ? Text(m->TradeDayType) : QString();
    if (type.isEmpty())
        type = QStringLiteral("00");
    return int(
        SelectSqlValue(QStringLiteral("select nvl(max(l_date), 0) l_date from TMarketTradeDay where vc_tradeday_type = :type"
                                      " and c_trade_flag = '1'"),
                       0, {{QStringLiteral("type"), type}})
            .toLongLong());
}

// ----- form operations -----

void EmbedFormInSheet(QWidget* Form, QWidget* TabSheet)
{
    EmbedFormInTab(Form, TabSheet);
}

void RestoreComboSelection(QComboBox* Combo, int Field, QWidget* Form)
{
    if (!Combo || Combo->count() == 0)
        return;
    QString saved;
    const QString parent = Combo->parentWidget() ? Combo->parentWidget()->objectName() : QString();
    TMemStoreRef<IOperconfigure> conf("Operconfigure");
    // The stored value is found by the object names of the form, the combo's parent and the combo.
    // Renaming one of these widgets makes the saved selection unreachable.
    conf->ReadValue(Form ? Form->objectName() : QString(), parent + QLatin1Char('-') + Combo->objectName(), QString(),
                    saved);
    QStringList items;
    for (int i = 0; i < Combo->count(); ++i)
        items << Combo->itemText(i);
    // Just the given field of the bar-separated items is compared. If the saved value is not among
    // them, the first item is selected.
    const int found = bank::FindItemByField(saved, items, Field, QLatin1Char('|'));
    const int index = found < 0 ? 0 : found;
    // setCurrentIndex sends no signal when the index stays the same. It is sent by hand so that
    // whatever depends on the selection is filled in that case too.
    if (Combo->currentIndex() == index)
        emit Combo->currentIndexChanged(index);
    else
        Combo->setCurrentIndex(index);
}

void SetSettingButtonState(QAbstractButton* Button, QWidget* Control, bool On)
{
    QString caption = Button->text();
    // Drops the last character of the caption for use in the tooltip; the text on the button stays
    // as it is.
    caption.chop(1);
    QPalette bp = Button->palette();
    QPalette cp = Control->palette();
    if (On) {
        Button->setToolTip(QStringLiteral("点击取消设置") + caption);
        bp.setColor(QPalette::ButtonText, Button->palette().color(QPalette::WindowText));
        cp.setColor(QPalette::Base, Control->palette().color(QPalette::Window));
    } else {
        Button->setToolTip(QStringLiteral("点击设置") + caption);
        bp.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        cp.setColor(QPalette::Base, Control->palette().color(QPalette::Button));
    }
    // The palettes above are copies, so the new colours take effect only when set back here.
    Button->setPalette(bp);
    Control->setPalette(cp);
    Control->setEnabled(On);
}

void ActivateFirstVisiblePage(QTabWidget* PageControl, const QString& RightName)
{
    for (int i = 0; i < PageControl->count(); ++i)
        if (PageControl->isTabVisible(i)) {
            // If the first visible page is already current, Qt would send no signal, so it is sent
            // by hand and the page's handler still runs.
            if (PageControl->currentIndex() == i)
                emit PageControl->currentChanged(i);
            else
                PageControl->setCurrentIndex(i);
            return;
        }
    // Reached when no page is visible. The tabs are hidden and a notice naming the right is
    // centred in the window; a tab widget that is itself the window has no place for it.
    PageControl->hide();
    QWidget* form = PageControl->window();
    if (!form || form == PageControl)
        return;
    auto* label = new QLabel(QStringLiteral("没有权限操作") + cache::DictionaryText(40396, RightName) +
                                 QStringLiteral("，请联系系统管理员。"),
                             form);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    // The size must be adjusted after the font is set and before the label is moved, because
    // centring uses its width and height.
    label->adjustSize();
    label->move((form->width() - label->width()) / 2, (form->height() - label->height()) / 2);
    label->show();
}

// Offers the active traders of the current company who may act for the combi, as "number|name"
// items. An operator without business classes is accepted for any class. In the rights table an
// asset or combi of 0 stands for all of them within the fund, so a right for the whole fund also
// qualifies.
void FillTraderPicker(TBaseControl* Picker, int CombiId, const QString& BusinClass, int)
{
    QString me, company;
    GetCurrentOperatorNo(me);
    GetCompanyNo(company);
    QString sql = QStringLiteral("select o.l_operator_no, o.vc_operator_name from toperator o where o.c_operator_status = "
                                 "'1' and o.c_trader_flag = '1' and o.l_company_no = ") +
                  QString::number(company.toInt()) +
                  QStringLiteral(" and (nvl(o.vc_busin_classes, ' ') = ' ' or instr(o.vc_busin_classes, ") +
                  QuotedSql(BusinClass) +
                  QStringLiteral(") > 0) and exists (select 1 from topfundright r, tcombi c where r.l_operator_no = "
                                 "o.l_operator_no and c.l_combi_id = ") +
                  QString::number(CombiId) +
                  QStringLiteral(" and r.l_fund_id = c.l_fund_id and (r.l_asset_id = 0 or r.l_asset_id = c.l_asset_id)"
                                 " and (r.l_combi_id = 0 or r.l_combi_id = c.l_combi_id))");
    // Parameter 60280 at "1" narrows the list to operators whose user state is 1. Parameter 60587
    // at "0" takes the current operator off it.
    if (GetSysParameterText(60280, QStringLiteral("0")) == QLatin1String("1"))
        sql += QStringLiteral(" and exists (select 1 from tuserstate u where u.l_operator_no = o.l_operator_no and "
                              "u.c_state = '1')");
    if (GetSysParameterText(60587, QStringLiteral("1")) == QLatin1String("0"))
        sql += QStringLiteral(" and o.l_operator_no <> ") + QString::number(me.toInt());
    sql += QStringLiteral(" order by o.l_operator_no");
    // A data set of its own leaves the shared query alone. It is opened synchronously because the
    // rows are read straight afterwards.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    q.Open();
    QStringList items;
    for (q.First(); !q.Eof(); q.Next())
        items << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
    Picker->SetItems(items);
}

}  // namespace instructions
