/*
 * Writes the SQL behind the dispense desk, finds the traders who may receive a set of
 * instructions, and sends the dispense request and the notices. For the traders,
 * ReadValidTraderInput gathers parameters, funds and candidates, BuildValidTraderSql turns them
 * into one statement without reading anything itself, and GetValidTraderList runs it. Keys are
 * pasted into the text as they come, so they must already be a comma-joined list of quoted
 * 'number|modify index' items. The colour functions at the end load the palette and choose a row's
 * colour from it.
 */
#include "instructions/dispense/dispensesql.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/business/k5public.h"
#include "orders/services/enable/ordercall.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/instr/instrnotice.h"
#include "risk/dimensions/riskhelpers.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace instructions {

// Returns a fragment that starts with " and", to be appended to an existing where clause whose
// stock rows have the alias b.
QString BuildDispenseStatusFilter(const TDispenseBoxes& B)
{
    const QString l = QString::fromLatin1(kNeedChangeDirections);
    // The second bracket opened here is closed only by the return. Each ticked box adds an "or"
    // inside it, so the approval condition in front holds for all of them. As "and" binds tighter
    // than "or", the deal condition at the end narrows just the second alternative.
    QString f = QStringLiteral(
        " and c_approve_status in ('2','3')  and ((c_dispense_status = '1' and c_instruction_status in ('1','7')) or "
        "(c_dispense_status = '2' and c_cancel_dispense_status = '1')  and (c_deal_execute_status != '3')");
    // Dispensed rows still being worked on. For directions in kNeedChangeDirections on market 1 or
    // 2, and for business class A, an entrust status of '3' already ends the work; other rows are
    // judged by the deal status alone. The last two lines are the exact negation that lets those
    // other rows through.
    if (B.Dispensed)
        f += QStringLiteral(" or (c_dispense_status = '2' and c_instruction_status = '1' and ") +
             QStringLiteral(" ((c_deal_execute_status != '3') and  ") + QStringLiteral(" (((((instr('") + l +
             QStringLiteral("', b.c_entrust_direction) > 0) and ") +
             QStringLiteral(" (instr('1,2', c_market_no) > 0)) or ") +
             QStringLiteral(" (instr('A', c_busin_class) > 0)) and ") +
             QStringLiteral(" (c_entrust_execute_status != '3')) or ") + QStringLiteral(" ((((instr('") + l +
             QStringLiteral("', b.c_entrust_direction) <= 0) or ") +
             QStringLiteral(" (instr('1,2', c_market_no) <= 0)) and ") +
             QStringLiteral(" (instr('A', c_busin_class) <= 0)))))) ");
    if (B.Refused)
        f += QStringLiteral(" or (c_instruction_status = '6') ");
    if (B.Modified)
        f += QStringLiteral(" or (c_instruction_status = '2') ");
    if (B.Cancelled)
        f += QStringLiteral(" or (c_instruction_status = '3') ");
    // Uses the same split as the dispensed box: deal status '3' finishes a row, and so does
    // entrust status '3' for the special directions and for business class A. A change to either
    // list belongs in both places.
    if (B.Done)
        f += QStringLiteral(" or ((c_deal_execute_status = '3') ") + QStringLiteral("  or ((instr('") + l +
             QStringLiteral("',b.c_entrust_direction) > 0) ") +
             QStringLiteral("   and (instr('1,2',c_market_no) > 0) and (c_entrust_execute_status = '3'))") +
             QStringLiteral("  or ((instr('A',c_busin_class) > 0) and (c_entrust_execute_status = '3')) and "
                            "c_instruction_status <> '3')");
    return f + QStringLiteral(") ");
}

// Scales a risk value for display, and GetRiskValueUnit names the matching unit, so the two must
// change together. V is pasted without brackets: pass a column or a bracketed expression, since "x
// + y" would become "x + y / 10000".
QString BuildRiskValueExpr(const QString& A, const QString& V)
{
    const QString gap = QStringLiteral("       ");
    const auto branch = [&](const QString& Condition, const QString& Value) {
        return QStringLiteral("     when ") + Condition + QStringLiteral(" then") + QStringLiteral("\r\n") + gap + Value +
               QStringLiteral("\r\n");
    };
    const auto valve = [&A](const char* Type) {
        return QStringLiteral("(%1.c_valve_type = '%2')").arg(A, QLatin1String(Type));
    };
    const auto risk = [&A](const char* Type) {
        return QStringLiteral("(%1.c_risk_type = '%2')").arg(A, QLatin1String(Type));
    };
    // A case takes its first match, so the branches with a risk type must stand before the bare
    // one of the same valve type. With valve type 1, risk type K leaves 5 as 5, while another type
    // turns 250000 into 25. Valve type 3 turns 0.0525 into 5.25. Other valve types match nothing
    // and give null.
    return QStringLiteral(" case\r\n") + branch(valve("1") + QStringLiteral(" and ") + risk("K"), V) +
           branch(valve("1") + QStringLiteral(" and ") + risk("Q"), V) +
           branch(valve("1"), QStringLiteral("Round(%1 / 10000, 4)").arg(V)) +
           branch(valve("2") + QStringLiteral(" and ") + risk("H"), QStringLiteral("Round(%1, 4)").arg(V)) +
           branch(valve("2"), QStringLiteral("Round(%1 / 10000, 4)").arg(V)) +
           branch(valve("3"), QStringLiteral("Round(%1 * 100, 4)").arg(V)) + QStringLiteral(" end  ");
}

// Follows the branches of BuildRiskValueExpr: the 25 from the example there is shown in 万股. An
// unknown valve type gives an empty unit, as its value is null.
QString GetRiskValueUnit(const QString& ValveType, const QString& RiskType)
{
    if (ValveType == QLatin1String("1"))
        return RiskType == QLatin1String("K")   ? QStringLiteral("天")
               : RiskType == QLatin1String("Q") ? QStringLiteral("次")
                                                : QStringLiteral("万股");
    if (ValveType == QLatin1String("2"))
        return RiskType == QLatin1String("H") ? QStringLiteral("元") : QStringLiteral("万元");
    if (ValveType == QLatin1String("3"))
        return QStringLiteral("%");
    return QString();
}

// Lets the first refreshes through freely and, once five are counted, demands a gap longer than
// kIntervalMs. A refused call only marks the refresh as pending and leaves last_ alone, so a burst
// of refusals melts into one later refresh and can't push it back.
bool TDispenseRefreshThrottle::Request(std::int64_t NowMs)
{
    if (!first_ && performed_ >= 5 && NowMs - last_ <= kIntervalMs) {
        pending_ = true;
        return false;
    }
    first_ = false;
    pending_ = false;
    last_ = NowMs;
    // The count matters only up to five, so it stops growing at 6.
    if (performed_ <= 5)
        ++performed_;
    return true;
}

// Gives -1 when nothing waits, otherwise the time until Request will agree. The extra millisecond
// is there because Request still refuses a gap of exactly kIntervalMs. With an interval of 3000
// and last_ at 10000, asking at 12000 gives 1001. The waiting mark is cleared only by a Request
// that succeeds, so the caller has to call it again.
std::int64_t TDispenseRefreshThrottle::DueInMs(std::int64_t NowMs) const
{
    return pending_ ? std::max<std::int64_t>(0, last_ + kIntervalMs + 1 - NowMs) : -1;
}

namespace {

// Also ends the "--" lines inside the trader statement; with a blank in its place the rest of the
// SQL would become part of the comment.
const QString kCrLf = QStringLiteral("\r\n");

// The tables of one kind of instruction and the two columns that together identify one version of
// it. Stock is null for inquiries, so test for kind 3 before using it.
struct TKind {
    const char *Main, *Stock, *No, *Index;
};
// Any text other than "2" and "3" gets the tables of a normal instruction, whereas the limits
// further down ask for "1" exactly.
TKind KindOf(const QString& Kind)
{
    if (Kind == QLatin1String("2"))
        return {"tpreinstruction", "tpreinstructionstock", "l_instruction_no", "l_index_modify_instruction"};
    if (Kind == QLatin1String("3"))
        return {"TBankInquire", nullptr, "l_inquire_id", "l_modify_index"};
    return {"tinstruction", "tinstructionstock", "l_daily_instruction_no", "l_index_daily_modify"};
}

// Earlier dispenses whose security and direction occur among the stock rows of the instructions
// of Keys; Extra narrows them further.
QString EarlierDispenses(const QString& Keys, const QString& Extra)
{
    // Extra must begin with " and" and may use the aliases a and b. The instructions of Keys are
    // not excluded here: one that has been dispensed already can appear among its own earlier
    // dispenses, unless Extra removes it.
    return QStringLiteral("select a.l_daily_instruction_no, a.l_index_daily_modify, a.l_dispense_time, a.l_operator_no,"
                          " b.vc_inter_code, b.c_entrust_direction"
                          " from tinstruction a, tinstructionstock b"
                          " where a.l_daily_instruction_no = b.l_daily_instruction_no"
                          " and a.l_index_daily_modify = b.l_index_daily_modify"
                          " and a.c_instruction_type in ('1', '3') and a.c_instruction_status = '1'"
                          " and a.c_dispense_status = '2' and a.c_approve_status in ('2', '3')"
                          " and a.c_busin_class not in ('g', 'f') and (a.c_etf_auto = '0' or a.c_etf_auto is null)"
                          " and instr('123456PQXYVW', b.c_entrust_direction) > 0"
                          " and b.c_amount_balance_flag in ('0', '1', '2')") +
           Extra +
           QStringLiteral(" and b.vc_inter_code || '|' || b.c_entrust_direction in"
                          " (select s.vc_inter_code || '|' || s.c_entrust_direction"
                          " from tinstructionstock s, tinstruction t"
                          " where s.l_daily_instruction_no = t.l_daily_instruction_no"
                          " and s.l_index_daily_modify = t.l_index_daily_modify"
                          " and t.c_instruction_type in ('1', '3') and t.c_busin_class not in ('g', 'f')"
                          " and instr('123456PQXYVW', s.c_entrust_direction) > 0"
                          " and s.c_amount_balance_flag in ('0', '1', '2')"
                          " and s.l_daily_instruction_no || '|' || s.l_index_daily_modify in (") +
           Keys + QStringLiteral("))");
}

}  // namespace

// Picks from Keys the instructions that follow an earlier dispense of the same security and
// direction. If the earliest was at time 900, an instruction with time 0 (not dispensed) and one
// with 1000 are returned, but the one at 900 itself is not. Without an earlier dispense the inner
// select is empty and so is the result.
QString BuildSameDirectionCandidateSql(const QString& Keys)
{
    return QStringLiteral("select distinct a.l_daily_instruction_no || '|' || a.l_index_daily_modify instruction ") + kCrLf +
           QStringLiteral("  from tinstructionstock a, tinstruction c,") + kCrLf +
           QStringLiteral("       (select x.c_entrust_direction || '|' || x.vc_inter_code entrustAndCode,"
                          " min(x.l_dispense_time) l_dispense_time from (") +
           EarlierDispenses(Keys, QString()) +
           QStringLiteral(") x group by x.c_entrust_direction || '|' || x.vc_inter_code) b") + kCrLf +
           QStringLiteral(" where a.l_daily_instruction_no || '|' || a.l_index_daily_modify in (") + Keys +
           QStringLiteral(")") + kCrLf +
           QStringLiteral("   and c.l_daily_instruction_no = a.l_daily_instruction_no"
                          " and c.l_index_daily_modify = a.l_index_daily_modify") +
           kCrLf + QStringLiteral("   and a.c_entrust_direction || '|' || a.vc_inter_code = b.entrustAndCode") + kCrLf +
           QStringLiteral("   and (c.l_dispense_time = 0 or") + kCrLf +
           QStringLiteral("       (c.l_dispense_time > 0 and c.l_dispense_time > b.l_dispense_time))");
}

QString BuildValidTraderSql(const TValidTraderInput& In)
{
    const TKind k = KindOf(In.Kind);
    const bool inquiry = In.Kind == QLatin1String("3");
    const QString no = QString::fromLatin1(k.No), index = QString::fromLatin1(k.Index);
    // Stays empty unless the same-direction rule applies, and later code uses that emptiness as
    // the test for whether the samedir column exists.
    QString sameDir;
    if (!inquiry && In.Kind == QLatin1String("1") && !In.SameDirectionCandidates.isEmpty() &&
        (In.Param60555 == QLatin1String("1") || In.Param60555 == QLatin1String("2"))) {
        // Takes the candidates out of their own history, so that only other instructions decide on
        // the trader. Setting "2" also ignores those whose deals are complete.
        const QString extra = QStringLiteral(" and a.l_daily_instruction_no || '|' || a.l_index_daily_modify not in (") +
                              In.SameDirectionCandidates + QStringLiteral(")") +
                              (In.Param60555 == QLatin1String("2") ? QStringLiteral(" and a.C_DEAL_EXECUTE_STATUS <>'3'  ")
                                                                   : QString());
        const QString earlier = EarlierDispenses(In.SameDirectionCandidates, extra);
        // Reduces the history to one number, from the inside out: m finds the first dispense time
        // per security and direction, f the lowest instruction number at that time, h the traders
        // of those who are in state '1'. One trader gives his number and several give -1. Having
        // no group by, the select returns a row even if h is empty, with null in it, so joining it
        // never removes the other traders.
        sameDir = QStringLiteral(",") + kCrLf + QStringLiteral("--如多条指令上次发给谁的交易员是同一个人，则限定交易员") +
                  kCrLf + QStringLiteral("       (select case") + kCrLf +
                  QStringLiteral("                 when count(h.l_operator_no) > 1 then -1") + kCrLf +
                  QStringLiteral("                 else min(h.l_operator_no) end l_operator_no from") + kCrLf +
                  QStringLiteral("--选择同向，上次分发的最早的交易员，如时间相同，则取指令序号最小的那个交易员") + kCrLf +
                  QStringLiteral("         (select distinct a.l_operator_no from tinstruction a, tuserstate e,") + kCrLf +
                  QStringLiteral("--选取，对证券代码，委托方向分组，中最先分发的指令") + kCrLf +
                  QStringLiteral("            (select g.vc_inter_code, g.c_entrust_direction,"
                                 " min(g.l_daily_instruction_no) l_no from (") +
                  earlier + QStringLiteral(") g,") + kCrLf + QStringLiteral("--以证券代码和委托方向分组，取各组分发时间") +
                  kCrLf +
                  QStringLiteral("               (select vc_inter_code, c_entrust_direction, min(l_dispense_time) "
                                 "l_first_time from (") +
                  earlier + QStringLiteral(") group by vc_inter_code, c_entrust_direction) m") + kCrLf +
                  QStringLiteral("              where g.vc_inter_code = m.vc_inter_code"
                                 " and g.c_entrust_direction = m.c_entrust_direction"
                                 " and g.l_dispense_time = m.l_first_time"
                                 " group by g.vc_inter_code, g.c_entrust_direction) f") +
                  kCrLf + QStringLiteral("                  where a.l_daily_instruction_no = f.l_no") + kCrLf +
                  QStringLiteral("                   and e.c_client_type = '1'") + kCrLf +
                  QStringLiteral("                   and a.l_operator_no = e.l_operator_no") + kCrLf +
                  QStringLiteral("                   and e.c_state = '1') h) samedir");
    }
    // Anything but "1" counts, an empty parameter included. ReadValidTraderInput uses "1" as the
    // default, which leaves the rule off.
    const bool directInstead = !inquiry && In.Param60587 != QLatin1String("1");
    // Has to cover both clauses below that read the limit; otherwise the grouped form would ask g
    // for a column it doesn't select.
    const bool limitOperator = In.Kind == QLatin1String("1") && (In.Param60320 != QLatin1String("1") || !sameDir.isEmpty());
    // Besides the trader's own columns the rights read only these of a security row: rows alike
    // are joined once with their number and the having clause sums the numbers, so a trader is
    // tried once per kind of row, not once per row of a thousand instructions, and the same
    // traders qualify. The inquiries keep the row-by-row join.
    const bool grouped = !inquiry && !In.RowByRow;
    // Serves as both the select list and the group by list of g. Whatever col reads must be added
    // here, since the outer query sees nothing else of the inner tables. A thousand rows that
    // agree in these columns become a single row with l_rows 1000.
    QStringList shared;
    if (grouped) {
        shared << QStringLiteral("a.c_busin_class") << QStringLiteral("b.l_fund_id") << QStringLiteral("b.l_basecombi_id")
               << QStringLiteral("e.c_stock_type");
        if (directInstead)
            shared << QStringLiteral("a.l_direct_instead_operator");
        if (limitOperator)
            shared << QStringLiteral("a.l_limit_operator");
    }
    // Lets the conditions below be written once: the same column comes from g when grouped and
    // from its own table alias when not.
    const auto col = [grouped](const char* Alias, const char* Column) {
        return (grouped ? QStringLiteral("g.") : QLatin1String(Alias) + QLatin1Char('.')) + QLatin1String(Column);
    };
    const QString keyCondition = QStringLiteral("a.") + no + QStringLiteral("||'|'||a.") + index + QStringLiteral(" in (") +
                                 In.Keys + QStringLiteral(") ");
    const QString stockJoin = QStringLiteral("   and a.") + no + QStringLiteral("=b.") + no + kCrLf +
                              QStringLiteral("   and a.") + index + QStringLiteral("=b.") + index;
    // An outer join, because a security without a tstockinfo row must still be counted. Dropping
    // it would make the total in the having clause fall short and leave no trader at all.
    const QString stockInfoJoin = (inquiry ? QStringLiteral("  and a.vc_inter_code")
                                           : QStringLiteral("  and b.vc_inter_code")) +
                                  QStringLiteral("   =e.vc_inter_code(+)");
    QStringList l;
    l << QStringLiteral(" select distinct d.l_operator_no, d.vc_operator_name ");
    if (grouped) {
        l << QStringLiteral("  from (select ") + shared.join(QStringLiteral(", ")) + QStringLiteral(", count(*) l_rows");
        l << QStringLiteral("          from ") + QString::fromLatin1(k.Main) + QStringLiteral(" a,") +
                 QString::fromLatin1(k.Stock) + QStringLiteral(" b, tstockinfo e");
        l << QStringLiteral("         where ") + keyCondition;
        l << stockJoin;
        l << stockInfoJoin;
        // sameDir brings its own leading comma, so it can follow the last table whether it is
        // empty or not.
        l << QStringLiteral("         group by ") + shared.join(QStringLiteral(", ")) + QStringLiteral(") g, toperator d ") +
                 sameDir;
    } else if (!inquiry)
        l << QStringLiteral("  from ") + QString::fromLatin1(k.Main) + QStringLiteral(" a,") + QString::fromLatin1(k.Stock) +
                 QStringLiteral(" b, toperator d ,tstockinfo e ") + sameDir;
    else
        l << QStringLiteral("  from ") + QString::fromLatin1(k.Main) + QStringLiteral(" a,") +
                 QStringLiteral(" toptradeinfo c, toperator d ,tstockinfo e");
    l << QStringLiteral(" where 1=1");
    // When grouped, the key condition already stands inside g, where the aliases a and b exist.
    l << QStringLiteral("   and d.l_company_no = ") + In.CompanyNo +
             (grouped ? QString() : QStringLiteral(" and ") + keyCondition);
    if (!inquiry && !grouped)
        l << stockJoin;
    if (!grouped)
        l << stockInfoJoin;
    l << QStringLiteral("   --证券类别权限");
    // A trader with no list of security types may handle them all, and a row whose type is unknown
    // is open to everyone.
    l << QStringLiteral("   and (vc_manage_right is null or instr(d.vc_manage_right,") + col("e", "c_stock_type") +
             QStringLiteral(")>0 ");
    l << QStringLiteral("        or ") + col("e", "c_stock_type") + QStringLiteral(" is null)");
    if (!inquiry) {
        l << QStringLiteral("   --业务分类权限");
        l << QStringLiteral("   and ((d.vc_busin_classes is null) or (instr(d.vc_busin_classes,") +
                 col("a", "c_busin_class") + QStringLiteral(")>0))");
    }
    l << QStringLiteral("   --组合权限");
    // With no funds the list becomes -1, as an empty "in ()" would be a syntax error.
    l << QStringLiteral("   and ") + (inquiry ? QStringLiteral("a.l_fund_id") : col("b", "l_fund_id")) +
             QStringLiteral(" in (") + (In.FundList.isEmpty() ? QStringLiteral("-1") : In.FundList) + QStringLiteral(")");
    // Written as exists and not as a join, so a trader holding several matching rights doesn't
    // have his rows counted more than once.
    if (!inquiry)
        // The unit right of each security row, so that the count below asks it of every row.
        l << QStringLiteral("   and exists (select 1 from topfundright ofr, tcombi ocb where ofr.l_operator_no = "
                            "d.l_operator_no and ocb.l_combi_id = ") +
                 col("b", "l_basecombi_id") + QStringLiteral(" and ofr.l_asset_id = ocb.l_asset_id)");
    // Works per row, but the having clause wants every row: being the direct-instead operator of a
    // single instruction excludes a trader from the whole selection.
    if (directInstead)
        l << QStringLiteral(" \t and d.l_operator_no<>") + col("a", "l_direct_instead_operator");
    l << QStringLiteral("   and d.c_operator_status = '1'");
    l << QStringLiteral("   and d.c_trader_flag = '1'");
    const QString limit = col("a", "l_limit_operator");
    // Here decode either fixes one operator or compares the trader with himself, which restricts
    // nothing. For kind 1, a limit of 7 admits only trader 7, while a limit of 0 admits everyone.
    if (inquiry)
        l << QStringLiteral(" and d.l_operator_no =    decode(a.c_inquire_status,'1',           "
                            "decode(a.c_dispense_status,'1',                decode(sign(a.l_execute_operator),1,         "
                            "          a.l_execute_operator,d.l_operator_no),d.l_operator_no),d.l_operator_no)");
    else if (In.Kind == QLatin1String("1") && In.Param60320 != QLatin1String("1"))
        l << QStringLiteral(" and d.l_operator_no = decode(sign(%1),1,%1,d.l_operator_no)").arg(limit);
    // The instruction's own limit wins over the same-direction trader. With limit 0, a samedir of
    // 12 admits only trader 12, -1 asks for operator -1 and so rules out the ordinary traders, and
    // null falls through to no restriction.
    if (!sameDir.isEmpty())
        l << QStringLiteral(" and d.l_operator_no = decode(sign(%1),1,%1,"
                            "decode(samedir.l_operator_no,-1,-1,    "
                            "decode(sign(samedir.l_operator_no),1,samedir.l_operator_no,d.l_operator_no)))")
                 .arg(limit);
    // The right may come through a role or be granted to the operator directly, hence the union of
    // both.
    if (!inquiry && In.HasDirectionI) {
        l << QStringLiteral(" and ((d.l_operator_no in ");
        l << QStringLiteral(" (select aa.l_operator_no from toprolerights aa ,topmenurights bb where aa.l_role_id = "
                            "bb.l_role_id and bb.vc_menu_no = '1627' and instr(bb.vc_menu_rights, '5') > 0 ");
        l << QStringLiteral(" union select cc.l_operator_no from topmenurights cc where cc.vc_menu_no = '1627' and "
                            "instr(cc.vc_menu_rights, '5') > 0 and cc.l_operator_no > 0))) ");
    }
    l << QStringLiteral(" group by d.l_operator_no, d.vc_operator_name ");
    // The rule that makes the list valid for the whole selection: the rows a trader passed must
    // equal all stock rows of Keys. With three rows of which he may handle two, 2 is not 3 and he
    // is out. A join added to g must therefore neither drop nor repeat stock rows.
    l << (grouped ? QStringLiteral(" having sum(g.l_rows) = (select count(*) from ")
                  : QStringLiteral(" having count(d.l_operator_no) = (select count(*) from ")) +
             QString::fromLatin1(inquiry ? k.Main : k.Stock);
    l << QStringLiteral("                                  where ") + no + QStringLiteral(" || '|' ||") + index +
             QStringLiteral(" in (") + In.Keys + QStringLiteral("))");
    l << QStringLiteral(" order by d.l_operator_no");
    return l.join(kCrLf);
}

// Does the reading for BuildValidTraderSql, so the statement can be built from given values alone.
// RowByRow isn't set here and keeps its default.
TValidTraderInput ReadValidTraderInput(const QString& Kind, const QString& Keys)
{
    TValidTraderInput in;
    in.Kind = Kind;
    in.Keys = Keys;
    GetCompanyNo(in.CompanyNo);
    const TKind k = KindOf(Kind);
    if (Kind != QLatin1String("3")) {
        in.Param60587 = GetSysParameterText(60587, QStringLiteral("1"));
        const QString direction = QStringLiteral(" select count(b.c_entrust_direction) flag from ") +
                                  QString::fromLatin1(k.Main) + QStringLiteral(" a,") + QString::fromLatin1(k.Stock) +
                                  QStringLiteral(" b ") + QStringLiteral(" where  a.") + QString::fromLatin1(k.No) +
                                  QStringLiteral("||'|'||a.") + QString::fromLatin1(k.Index) + QStringLiteral(" in (") +
                                  Keys + QStringLiteral(") ") + QStringLiteral("   and a.") + QString::fromLatin1(k.No) +
                                  QStringLiteral("=b.") + QString::fromLatin1(k.No) + QStringLiteral("   and a.") +
                                  QString::fromLatin1(k.Index) + QStringLiteral("=b.") + QString::fromLatin1(k.Index) +
                                  QStringLiteral("   and (instr('i',b.c_entrust_direction) > 0) ");
        // The statement counts the stock rows with direction 'i'. One among all the selected
        // instructions is enough to demand the extra menu right of every trader.
        const std::vector<QVariant> flag = ReadFirstColumn(direction);
        in.HasDirectionI = !flag.empty() && flag.front().toInt() > 0;
    }
    // Read for normal instructions only. The candidate query is run just for the two settings that
    // use it.
    if (Kind == QLatin1String("1")) {
        in.Param60320 = GetSysParameterText(60320, QStringLiteral("0"));
        in.Param60555 = GetSysParameterText(60555, QStringLiteral("0"));
        if (in.Param60555 == QLatin1String("1") || in.Param60555 == QLatin1String("2")) {
            QStringList candidates;
            // Each candidate comes back as number|index and is quoted, so that the joined text can
            // be placed straight inside an "in (...)".
            for (const QVariant& v : ReadFirstColumn(BuildSameDirectionCandidateSql(Keys)))
                candidates << QuotedSql(v.toString());
            in.SameDirectionCandidates = candidates.join(QLatin1Char(','));
        }
    }
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        QStringList lines, ids;
        if (funds.get())
            funds->FillFunds(lines, QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral(","), QString(),
                             QString());
        // The id is the part before the first '|'. Turning it into a number and back leaves plain
        // digits for the statement.
        for (const QString& line : lines)
            ids << QString::number(line.section(QLatin1Char('|'), 0, 0).trimmed().toInt());
        in.FundList = ids.join(QLatin1Char(','));
    }
    return in;
}

// Returns the operator numbers in ascending order, comma-joined, and an empty text if nobody
// qualifies for all the instructions.
QString GetValidTraderList(const QString& Kind, const QString& Keys)
{
    const QString sql = BuildValidTraderSql(ReadValidTraderInput(Kind, Keys));
    // Logged before it is run, so the text is there even if the query fails.
    WriteDebugLog(QStringLiteral("【指令分发】取有效交易员SQL：") + sql);
    QStringList traders;
    for (const QVariant& v : ReadFirstColumn(sql))
        traders << QString::number(v.toLongLong());
    return traders.join(QLatin1Char(','));
}

int CallInsDispense(const RDispenseInfo& Request, TBiz2Unpacker& Reply, QString& FailText)
{
    TBiz2Packer packer;
    packer.BeginPack();
    // Names and values are both driven by kInsDispenseFields, which keeps them in the same order;
    // a field added to that list appears in both.
    orders::AddOrderedFields(packer, kInsDispenseFields);
    orders::PutOrderedValues(packer, Request, kInsDispenseFields);
    packer.EndPack();
    return CallRowsService(kInsDispenseService, packer, Reply, FailText);
}

// Tells the trader of each instruction what happened to it, with Word completing the message text.
// Gives -1 if nothing was sent, because the parameter is off, Numbers is empty or no instruction
// has a trader; otherwise the result of the last push.
int BuildDispenseNotice(const QStringList& Numbers, const QString& Word)
{
    if (!GetSysParameter(70011, false).toBool() || Numbers.isEmpty())
        return -1;
    QString op, name;
    GetOperatorNo(op);
    GetOperatorName(op, name);
    // Each instruction's trader of its latest version, in one read for the whole run.
    QHash<qint64, QString> traders;
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select x.l_daily_instruction_no, x.l_operator_no as l_operator_no from tinstruction x "
                                "where ") +
                 risk::BuildInListConditionFromText(QStringLiteral("x.l_daily_instruction_no"), 1,
                                                    Numbers.join(QLatin1Char(',')), QLatin1Char(',')) +
                 QStringLiteral(" order by x.l_daily_instruction_no, x.l_index_daily_modify desc"));
    q.Open();
    // Rows come with the highest modify index first, so keeping the first one per instruction
    // keeps its latest version. If instruction 12 has trader 7 at index 3 and trader 5 at index 2,
    // then 7 stays.
    for (q.First(); !q.Eof(); q.Next())
        if (!traders.contains(q.Fields(0).AsInteger()))
            traders.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString().trimmed());
    int result = -1;
    for (const QString& no : Numbers) {
        // An instruction the query didn't return gives an empty text, which converts to 0 and is
        // skipped just like one without a trader.
        const QString to = traders.value(no.toLongLong());
        if (to.toLongLong() <= 0)
            continue;
        orders::TOperatorInsMsgDATA msg;
        msg.TarnclientShow_Msg_Type = QStringLiteral("6");
        msg.TarnclientShow_Msg_Content = QStringLiteral("指令已") + Word;
        msg.TarnclientShow_Msg_Tittle = QStringLiteral("指令消息：") + no;
        msg.TarnclientShow_Msg_Sender = op + QLatin1Char('|') + name;
        TBiz2Packer packer;
        PackObject(&msg, &packer);
        QString err;
        result = PushMsg(50, QString(pushes::kOperatorNotice), pushes::OperatorFilter(to), packer, err);
        // A failed push is logged and the loop goes on, so one trader's failure doesn't keep the
        // notice from the others.
        if (result != 0)
            WriteDebugLog(QStringLiteral("指令分发消息发送失败:") + err);
    }
    return result;
}

// All or nothing: if a single key is missing or not a number, the defaults are returned for every
// colour, so stored and default colours never mix.
TDispenseColours LoadDeskColours(const std::function<QString(const QString& Key)>& Read)
{
    TDispenseColours c;
    // A separate copy, since c may already hold some stored colours when a later key fails.
    const TDispenseColours defaults;
    const std::pair<const char*, qint64*> keys[] = {{"RefusedColor", &c.Refused},
                                                    {"DispensedColor", &c.Dispensed},
                                                    {"CanceledColor", &c.Canceled},
                                                    {"ModifiedColor", &c.Modified},
                                                    {"PreModifyColor", &c.PreModify},
                                                    {"DealCompleteColor", &c.DealComplete},
                                                    {"CancelUnDispenseColor", &c.CancelUnDispense}};
    for (const auto& [key, out] : keys) {
        bool ok = false;
        const qint64 v = Read(QString::fromLatin1(key)).trimmed().toLongLong(&ok);
        if (!ok)
            return defaults;
        *out = v;
    }
    return c;
}

// The first match wins, so the order of the tests is the priority. Status '1' with dispense '2'
// and deal '3' gets the deal-complete colour and not the dispensed one, and status '3' with a
// cancelled dispense gets CancelUnDispense before Canceled is tried. With no match the result is
// -1, which the caller must treat as no colour.
qint64 InstructionRowColour(const TDispenseColours& C, const QString& Status, const QString& Dispense,
                            const QString& CancelDispense, const QString& Deal)
{
    // Trims first, so that blanks around a status code don't prevent a match.
    const auto is = [](const QString& V, const char* T) { return V.trimmed() == QLatin1String(T); };
    if (is(Dispense, "2") && is(CancelDispense, "1"))
        return C.CancelUnDispense;
    if (is(Status, "6"))
        return C.Refused;
    if (is(Status, "2"))
        return C.Modified;
    if (is(Status, "3"))
        return C.Canceled;
    if (is(Status, "7") && is(Dispense, "1"))
        return C.PreModify;
    if (is(Deal, "3"))
        return C.DealComplete;
    if (is(Status, "1") && is(Dispense, "2"))
        return C.Dispensed;
    return -1;
}

}  // namespace instructions
