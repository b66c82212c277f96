/*
 * Narrows the list of traders to those with rights on the accounts in question, and checks an
 * order line against rights and open instructions. Both trader functions work alike: the operator
 * store fills the list, SQL yields a set of operator numbers, and KeepOperators drops the lines
 * outside it. The rights checks end in CheckEntrustRightsEx, which gets market and stock type from
 * the cache when the caller has only a security. Nothing is stored between calls, but the
 * session's company and operator number shape the results.
 */
#include "orders/services/instr/instrrights.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QSet>

namespace orders {

namespace {

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// The round trip through a number leaves only digits and perhaps a sign, so the text can be joined
// into SQL; text that is no number becomes "0".
QString SessionNumber(void (*get)(QString&))
{
    QString no;
    get(no);
    return QString::number(no.toLongLong());
}

// Collects a column as a set: row order and duplicates are lost, which suits the membership tests
// it serves.
QSet<QString> Column(const QString& Sql, const QString& Field, const TSqlBinds& Binds = {})
{
    QSet<QString> out;
    TKWQuery q;
    q.SetSyncReq(true);
    SetBoundSql(q, Sql, Binds);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        out.insert(q.FieldByName(Field).AsString());
    return out;
}

// The operator number stands before the first bar: "1023|abc" gives "1023". A line without a bar
// is taken whole.
QString LineOperator(const QString& Line)
{
    return Line.section(QLatin1Char('|'), 0, 0).trimmed();
}

void KeepOperators(QStringList& List, const QSet<QString>& Keep)
{
    // Runs from the end so that a removal does not shift lines still to be looked at. Numbers in
    // Keep that List lacks are not added.
    for (qsizetype i = List.size() - 1; i >= 0; --i)
        if (!Keep.contains(LineOperator(List.at(i))))
            List.removeAt(i);
}

}  // namespace

void GetTradersForAccounts(QStringList& List, const QString& Ids, const QString& Layer)
{
    TMemStoreRef<IOperator> operators("Operator");
    operators->FillTraders(List, QStringLiteral("0"), QStringLiteral("1"));
    // With no accounts the full trader list stands, and the 70012 step below is not reached.
    const QString ids = ValidatedIdList(Ids);
    if (ids.isEmpty())
        return;
    const QString column = Layer == QLatin1String("1") ? QStringLiteral(" a.l_fund_id ") : QStringLiteral(" a.l_asset_id ");
    // The commas around both sides make instr match whole numbers: ",12,30," contains ",12," but
    // not ",2,". The having clause then demands a right on every account: for "12,30" a trader
    // needs two rows. The demand is counted from the commas, so an id repeated in the list raises
    // it.
    const QString sql = QStringLiteral(
                            "select a.l_operator_no\r\n  from topfundright a, toperator b\r\n where a.c_layer = :layer"
                            "\r\n   and instr(',' || :ids || ',', ',' || ") +
                        column +
                        QStringLiteral(" || ',') > 0\r\n   and b.l_company_no = :company\r\n   and b.c_trader_flag = "
                                       "'1'\r\n   and instr(a.vc_rights,'2')>0 \r\n"
                                       "   and a.l_operator_no = b.l_operator_no\r\n"
                                       "   group by a.l_operator_no having count( a.l_operator_no)>=:count");
    KeepOperators(List, Column(sql, QStringLiteral("l_operator_no"),
                               {{QStringLiteral("layer"), Layer},
                                {QStringLiteral("ids"), ids},
                                {QStringLiteral("company"), SessionNumber(GetCompanyNo).toLongLong()},
                                {QStringLiteral("count"), int(ids.count(QLatin1Char(',')) + 1)}}));
    // With parameter 70012 at "1", operators do not see themselves among the traders.
    if (GetSysParameter(70012, QStringLiteral("0")).toString() == QLatin1String("1")) {
        const QString me = SessionNumber(GetOperatorNo);
        for (qsizetype i = List.size() - 1; i >= 0; --i)
            if (LineOperator(List.at(i)) == me)
                List.removeAt(i);
    }
}

// Keeps the traders whose asset units cover all units the current operator may trade. If that
// operator has units 11 and 12, a trader with 11, 12 and 15 stays and one with only 11 goes.
void GetTraderAssetRights(const QString& FundIds, QStringList& List)
{
    const QString funds = ValidatedIdList(FundIds);
    TKWQuery a;
    a.SetSyncReq(true);
    // The sort by operator is essential: the loop below takes a change of number as the end of a
    // trader's rows, and unsorted rows would split one trader into several incomplete sets.
    a.SetSQLText(QStringLiteral("  select k.l_operator_no,p.l_asset_id   from toperator  k,TOPFUNDRIGHT p    where "
                                "k.c_trader_flag = '1'    and k.l_operator_no= p.l_operator_no    and p.c_layer = '2'    "
                                "and k.l_company_no = ") +
                 SessionNumber(GetCompanyNo) +
                 QStringLiteral("   and instr(p.vc_rights,'2')>0  order by  k.l_operator_no  "));
    a.Open();
    // The ids can be joined into the text because ValidatedIdList raises on anything but integers.
    const QString c = funds.isEmpty() ? QStringLiteral(" (1=1) ")
                                      : QStringLiteral("t.l_fund_id in (") + funds + QStringLiteral(") ");
    const QSet<QString> wanted = Column(
        QStringLiteral(" select t.l_asset_id from TOPFUNDRIGHT  t  where t.l_operator_no = ") +
            SessionNumber(GetOperatorNo) + QStringLiteral("   and ") + c +
            QStringLiteral("  and t.c_layer = '2'  and instr(t.vc_rights,'2')>0 "),
        QStringLiteral("l_asset_id"));
    QSet<QString> keep;
    QString current;
    QSet<QString> units;
    // contains with a set tests for a superset. When wanted is empty the test holds for every
    // trader that has a row, while traders without rows are dropped all the same.
    const auto close = [&] {
        if (!current.isEmpty() && units.contains(wanted))
            keep.insert(current);
    };
    for (a.First(); !a.Eof(); a.Next()) {
        const QString op = a.FieldByName(QStringLiteral("l_operator_no")).AsString();
        if (op != current) {
            close();
            current = op;
            units.clear();
        }
        units.insert(a.FieldByName(QStringLiteral("l_asset_id")).AsString());
    }
    // The last trader has no following row to trigger the check, so it is closed here.
    close();
    TMemStoreRef<IOperator> operators("Operator");
    operators->FillTraders(List, QStringLiteral("0"), QStringLiteral("1"));
    KeepOperators(List, keep);
}

bool CheckTradeRights(int CombiId, const QString& Market, const QString& StockType, const QString& InterCode,
                      const QString& Direction, QString& Message, const QString& Kind)
{
    // the entrust rights without an investment type are these checks, texts and SQL included
    return CheckEntrustRightsEx(CombiId, Market, StockType, InterCode, Direction, QString(), Message, Kind, QString());
}

// A security missing from the cache is passed on with empty market and stock type; the decision is
// left to CheckTradeRights.
bool CheckStockTradeRights(int CombiId, const QString& InterCode, const QString& Direction, QString& Message,
                           const QString& Kind)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    return CheckTradeRights(CombiId, s ? Text(s->Market) : QString(), s ? Text(s->StockType) : QString(), InterCode,
                            Direction, Message, Kind);
}

// True means go on, either because nothing was found or because the user agreed. Pre selects the
// tables of pre-instructions.
bool CheckSameReverseInstructions(bool Pre, int FundId, int CombiId, const QString& SameCond, const QString& ReverseCond,
                                  const QString& InterCode, const QString& Direction, const QString& BusinClass)
{
    // The join covers the modify index too, so lines are paired with their own version of the
    // instruction. Each text already holds its where, hence SameCond and ReverseCond must begin
    // with " and".
    const QString tables =
        Pre ? QStringLiteral(" TPreInstruction a, TPREINSTRUCTIONSTOCK b  where a.l_instruction_no = b.l_instruction_no "
                             " and a.l_index_modify_instruction = b.l_index_modify_instruction ")
            : QStringLiteral(
                  " TInstruction a, TINSTRUCTIONSTOCK b  where a.l_daily_instruction_no = b.l_daily_instruction_no "
                  " and a.l_index_daily_modify = b.l_index_daily_modify ");
    // The ETF and balance flag filters apply only to issued instructions.
    const QString extra = Pre ? QString()
                              : QStringLiteral(" and (a.c_etf_auto = '0' or a.c_etf_auto is null)  and "
                                               "b.c_amount_balance_flag = '0' ");
    // Ends on the bare direction column, so each query below completes it with its own comparison.
    const QString head = QStringLiteral(" select distinct b.l_fund_id from ") + tables +
                         QStringLiteral(" and b.vc_inter_code = :code and b.c_entrust_direction ");
    const TSqlBinds binds{{QStringLiteral("code"), InterCode},
                          {QStringLiteral("direction"), Direction},
                          {QStringLiteral("class"), BusinClass}};
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    const QString what = (s ? Text(s->ReportCode) : QString()) + QLatin1Char('-') + (s ? Text(s->Name) : QString());
    const auto any = [&binds](const QString& sql) {
        TKWQuery q;
        q.SetSyncReq(true);
        SetBoundSql(q, sql, binds);
        q.Open();
        return !q.IsEmpty();
    };
    QString same, reverse;
    // Only instructions in status '1' or '4' count, here and in the reverse query.
    if (!SameCond.isEmpty() && any(head + QStringLiteral("= :direction and a.c_busin_class = :class") + extra +
                                   QStringLiteral(" and instr('14', a.c_instruction_status) > 0 ") + SameCond))
        same = QStringLiteral("存在同向指令：\r\n  ") + what + QStringLiteral("\r\n");
    // Reverse means every other direction of the list, not just the exact opposite: for "1", an
    // open line in "2" counts and so does one in "5". Directions outside the list skip the query.
    if (!ReverseCond.isEmpty() && !Direction.isEmpty() && QStringLiteral("123456UTcd").contains(Direction) &&
        any(head + QStringLiteral("<> :direction and a.c_busin_class = :class") +
            QStringLiteral(" and instr('123456UTcd', b.c_entrust_direction) > 0 ") + extra +
            QStringLiteral(" and instr('14', a.c_instruction_status) > 0 ") + ReverseCond))
        reverse = QStringLiteral("存在反向指令：\r\n  ") + what;
    if (same.isEmpty() && reverse.isEmpty())
        return true;
    // One question covers both findings, and a part with no match stays blank.
    return ShowYesNoBox(2,
                        QStringLiteral("账户：") + FundName(FundId) + QStringLiteral("\r\n组合：") + CombiName(CombiId) +
                            QStringLiteral("\r\n\r\n") + same + QStringLiteral("\r\n") + reverse,
                        QStringLiteral("提示"));
}

bool HasSameDirectionInstruction(bool Pre, int FundId, int CombiId, const QString& InterCode, const QString& Direction,
                                 const QString& BusinClass)
{
    return CheckSameReverseInstructions(Pre, FundId, CombiId, QString(), QString(), InterCode, Direction, BusinClass);
}

}  // namespace orders
