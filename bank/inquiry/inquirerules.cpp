/*
 * Builds the SQL behind the inquiry grids and pledged-bond lists, turns the filter dialog's text
 * into bound conditions, and works out cell texts, button states and the detail values of one
 * inquiry. The list, result and check selects end their shared part inside an open where clause,
 * so restrictions are appended as " and ..." and the order comes last. Some units are converted in
 * the SQL and others only at display, so a change on one side must be matched on the other. The
 * detail filler reads a row by the list's column names and adds queries of its own.
 */
#include "bank/inquiry/inquirerules.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace bank {

namespace {

// %1 takes the amount expression. The joins to b and c are outer because an inquiry may name no
// bond, and an inner join would drop it. en_price is kept only for directions 5 and 6 and is 0
// otherwise, while en_net_price carries the same column unconditionally; the bond display reads
// the latter. The ratio leaves here as a percentage and the balance divided by 10000, so readers
// of the row must not scale them again.
const QString kListHead = QStringLiteral(
    "select a.l_date, a.l_inquire_id, a.l_modify_index, a.l_fund_id, a.l_basecombi_id, b.vc_report_code, "
    "b.vc_stock_name, a.c_entrust_direction, a.en_ratio * 100 en_ratio, a.l_left_term, %1 l_inquire_amount, "
    "a.en_inquire_balance / 10000 en_inquire_balance, a.c_inquire_status, a.c_dispense_status, a.c_execute_status, "
    "a.l_direct_operator, a.l_direct_time, a.l_dispense_operator, a.l_dispense_time, a.l_execute_operator, "
    "a.l_execute_time, a.l_modify_operator, a.l_modify_time, a.l_cancel_operator, a.l_cancel_time, "
    "a.vc_other_condition, decode(a.c_entrust_direction, '5', a.en_price, '6', a.en_price, 0) en_price, "
    "a.l_hg_days1, a.l_hg_days2, a.l_settle_speed, a.l_valid_date, a.en_price en_net_price, b.c_stock_type, "
    "a.c_lock_flag, a.c_busin_class, a.c_left_term_unit, nvl(c.c_yield_ratio_type, 0) c_yield_ratio_type, "
    "a.l_fund_id vc_fund_caption, a.vc_inter_code, a.vc_mixed_type "
    "from tbankinquire a, tstockinfo b, tbondproperty c "
    "where a.vc_inter_code = b.vc_inter_code(+) and a.vc_inter_code = c.vc_inter_code(+) "
    "and a.c_dispense_status = '2' and a.c_entrust_direction in ('3','4','5','6') and a.c_busin_class in ('a', 'T')");

// The result columns; the check records add theirs after them.
QString ResultColumns(bool FaceValue)
{
    // arg() fills the lowest marker left, so this call settles %1 and leaves %2 for the caller's
    // extra columns. Those stand between two listed columns, so the text passed in has to end with
    // a comma. The profit ratio is not scaled here, unlike the list's ratio; the display
    // multiplies it by 100.
    return QStringLiteral(
               "select a.l_hg_days, a.l_date, a.l_inquire_result_id, a.l_inquire_id, a.l_fund_id, a.l_trade_date, "
               "a.l_basecombi_id, b.vc_report_code, b.vc_stock_name, c.c_busin_class, a.c_entrust_direction, "
               "a.en_price, %1 l_amount, a.en_balance, a.l_rival_no, a.l_liquidate_speed, a.c_first_settle_type, "
               "a.c_second_settle_type, a.l_first_settle_date, a.l_second_settle_date, a.l_inquire_operator, "
               "a.l_inquire_time, a.en_profit_ratio, a.c_price_control_type, a.c_status, a.vc_summary, "
               "a.vc_inter_code, b.c_market_no, b.c_stock_type, %2 a.vc_rival_operator, "
               "nvl(d.c_yield_ratio_type, 0) c_yield_ratio_type, c.l_valid_date")
        .arg(FaceValue ? QStringLiteral("a.l_amount / 100") : QStringLiteral("a.l_amount"));
}

QString ResultFrom(const QString& Table)
{
    // The inquiry is joined by its id without the modify index, so the two status conditions
    // decide which of its versions counts. A result whose bond is absent from tstockinfo is not
    // listed, whereas a missing tbondproperty row only leaves the yield type at 0.
    return QStringLiteral(" from %1 a, tstockinfo b, tbankinquire c, tbondproperty d "
                          "where a.vc_inter_code = b.vc_inter_code and a.l_inquire_id = c.l_inquire_id "
                          "and a.vc_inter_code = d.vc_inter_code(+) and c.c_dispense_status = '2' "
                          "and c.c_inquire_status = '1' and c.c_busin_class in ('a', 'T')")
        .arg(Table);
}

QString OperatorNumber(const QString& OperatorNo)
{
    // The number goes straight into the SQL text, so the value is forced through an integer first:
    // "1,024" becomes 1024, and text that is no number becomes 0.
    return QString::number(OperatorNo.trimmed().remove(QLatin1Char(',')).toLongLong());
}

QString Limit(const TInquireListSettings& S)
{
    // The setting holds a bare condition without its leading "and", and a blank one adds nothing.
    // It is spliced in as written, so a condition with an "or" at its top level must bring its own
    // parentheses, or it would loosen the clauses before it.
    return S.RightLimit.trimmed().isEmpty() ? QString() : QStringLiteral(" and ") + S.RightLimit.trimmed();
}

// Shared by the three pledged-bond selects, each of which must give tbondproperty the alias b for
// c_trustee. The bond code is selected twice because the grid shows one copy as the report code
// and the other as the name. With a stored amount of 5000 and a ratio of 0.9 the row reads 90 for
// the ratio, 50 for the amount and 45 for en_deal_amount.
const QString kMortgageColumns = QStringLiteral(
    "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.vc_inter_code inter_code, "
    "a.en_ratio * 100 en_ratio, a.l_mortagage_amount / 100 l_mortagage_amount, "
    "a.l_mortagage_amount * a.en_ratio / 100 en_deal_amount, b.c_trustee ");

double Number(const QString& Value)
{
    // Thousands separators are dropped before the conversion, and text that does not parse counts
    // as 0.
    return Value.trimmed().remove(QLatin1Char(',')).toDouble();
}

bool IsZero(const QString& Value)
{
    return Value.trimmed().isEmpty() || qFuzzyIsNull(Number(Value));
}

QString Mask(const QString& Value, QStringView Picture)
{
    return FormatFloatMask(Number(Value), Picture);
}

QString Unlimited(const QString& Value, QStringView Picture)
{
    // A zero or blank condition means no limit was set, so it gets that caption instead of a
    // formatted 0. Fields where 0 is a real value, such as the settlement speed, must not go
    // through here.
    return IsZero(Value) ? QStringLiteral("不限制") : Mask(Value, Picture);
}

QString DateText(const QString& Value)
{
    const QString v = Value.trimmed();
    // An unset date is stored as 0 and shows blank. A value that is no calendar date is returned
    // unchanged, so it stays visible: "20240105" gives "2024-01-05" while "20241399" stays as it
    // is.
    if (v.isEmpty() || v == u"0")
        return QString();
    const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : v;
}

QString TimeText(const QString& Value)
{
    const QString v = Value.trimmed();
    if (v.isEmpty())
        return QString();
    // Times are held as numbers and lose their leading zeros, so they are padded to six digits
    // before parsing: "93005" becomes "093005" and shows as 09:30:05. A plain "0" therefore reads
    // as midnight, not as unset.
    const QTime t = QTime::fromString(v.rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : v;
}

QString Dictionary(int No, const QString& Value)
{
    return Value.trimmed().isEmpty() ? QString() : DictionaryName(No, Value.trimmed(), TNameFallback::Code);
}

bool BondDirection(const QString& Direction)
{
    // The comparison is exact, so a padded code matches neither this test nor the repo one.
    return Direction == u"3" || Direction == u"4";
}

bool RepoDirection(const QString& Direction)
{
    return Direction == u"5" || Direction == u"6";
}

}  // namespace

QString DefaultValidDateClause(int BusinessDate)
{
    // An inquiry still counts on the last day of its validity, hence >= and not >.
    return QStringLiteral(" and a.l_valid_date >= ") + QString::number(BusinessDate);
}

QString InquireListSql(const TInquireListSettings& S)
{
    // The marker is filled before anything else is appended, so a percent sign in the right limit
    // is not touched by arg().
    QString sql = kListHead.arg(S.FaceValue ? QStringLiteral("a.l_inquire_amount / 100")
                                            : QStringLiteral("a.l_inquire_amount"));
    sql += DefaultValidDateClause(S.BusinessDate);
    if (S.Mode == u"2") {
        // Only instructions with records another operator entered wait for this checker.
        sql += QStringLiteral(" and exists (select 1 from tcheckbankinquireresult k where k.l_inquire_id = a.l_inquire_id");
        // Unless checkers may handle their own entries, at least one check record from a different
        // operator has to exist for the inquiry to appear.
        if (!S.CheckOwn)
            sql += QStringLiteral(" and k.l_inquire_operator <> ") + OperatorNumber(S.OperatorNo);
        sql += QLatin1Char(')');
        // A class that needs no check has nothing to review.
        if (!S.CheckClasses.contains(QLatin1Char('a')))
            sql += QStringLiteral(" and a.c_busin_class <> 'a'");
        else
            sql += QStringLiteral(" and a.c_busin_class <> '@'");
        // The two class tests work independently: with "T" alone, class a is shut out and T stays;
        // with neither letter, both exclusions apply and the list is empty. The '@' variant
        // removes nothing, as the list head already admits only a and T.
        if (!S.CheckClasses.contains(QLatin1Char('T')))
            sql += QStringLiteral(" and a.c_busin_class <> 'T'");
        else
            sql += QStringLiteral(" and a.c_busin_class <> '@'");
    } else if (!S.AllInquiries) {
        // Outside check mode the list narrows to inquiries this operator executes, unless all are
        // asked for. Check mode never looks at AllInquiries.
        sql += QStringLiteral(" and a.l_execute_operator = ") + OperatorNumber(S.OperatorNo);
    }
    sql += Limit(S);
    sql += QStringLiteral(" order by a.l_inquire_id desc, a.l_modify_index");
    return sql;
}

QString InquireResultSql(const TInquireListSettings& S)
{
    QString sql = ResultColumns(S.FaceValue).arg(QStringLiteral("a.l_daily_instruction_no,")) +
                  ResultFrom(QStringLiteral("tbankinquireresult"));
    if (!S.AllInquiries)
        sql += QStringLiteral(" and a.l_inquire_operator = ") + OperatorNumber(S.OperatorNo);
    sql += Limit(S);
    // The caller has to bind :l_inquire_id, which ties the grid to the inquiry chosen in the list.
    // Only statuses 1 and 4 are shown, so replaced or deleted results, which carry other values,
    // drop out.
    sql += QStringLiteral(" and a.l_inquire_id = :l_inquire_id and a.c_status in ('1','4') order by a.l_inquire_result_id");
    return sql;
}

QString InquireCheckSql(const TInquireListSettings& S, bool ShowPass, bool ShowRefuse)
{
    // Status 4, shown as 无效, is left out whatever the boxes say. The boxes then remove passed (2)
    // and refused (3) records, so with both off only the waiting ones (1) remain. The check
    // table's own columns fill the second marker.
    QString sql = ResultColumns(S.FaceValue)
                      .arg(QStringLiteral("a.l_modify_id, a.c_operate_type, a.l_check_date, a.l_check_operator,")) +
                  ResultFrom(QStringLiteral("tcheckbankinquireresult")) + QStringLiteral(" and a.c_status <> '4'");
    if (!ShowPass)
        sql += QStringLiteral(" and a.c_status <> '2'");
    if (!ShowRefuse)
        sql += QStringLiteral(" and a.c_status <> '3'");
    // The same rule as in the inquiry list: a checker who may not check own entries does not see
    // them here either. The two conditions need to stay alike, or an inquiry could be listed with
    // no record to act on.
    if (S.Mode == u"2" && !S.CheckOwn)
        sql += QStringLiteral(" and a.l_inquire_operator <> ") + OperatorNumber(S.OperatorNo);
    sql += Limit(S);
    sql += QStringLiteral(" and a.l_inquire_id = :l_inquire_id order by a.l_inquire_result_id, a.l_modify_id");
    return sql;
}

QString InquiryMortgageSql()
{
    // Pledged bonds belong to one version of an inquiry, so both the id and the modify index must
    // be bound.
    return kMortgageColumns +
           QStringLiteral("from tbankinquirehgmortagage a, tbondproperty b where a.vc_inter_code = b.vc_inter_code(+) "
                          "and a.l_inquire_id = :l_inquire_id and a.l_modify_index = :l_modify_index "
                          "order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code");
}

QString ResultMortgageSql()
{
    return kMortgageColumns + QStringLiteral("from tbankinquireresulthgmortagage a, tbondproperty b "
                                             "where a.vc_inter_code = b.vc_inter_code(+) "
                                             "and a.l_inquire_result_id = :l_inquire_result_id "
                                             "order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code");
}

QString CheckMortgageSql()
{
    // A result can have several check records, each with its own copy of the pledged bonds;
    // l_modify_id picks the copy, and without it the copies would be listed together.
    return kMortgageColumns + QStringLiteral("from tcheckinquireresultmortagage a, tbondproperty b "
                                             "where a.vc_inter_code = b.vc_inter_code(+) "
                                             "and a.l_inquire_result_id = :l_inquire_result_id "
                                             "and a.l_modify_id = :l_modify_id "
                                             "order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code");
}

void TBoundCondition::Add(const QString& Clause, const QVariant& Value)
{
    // Each :p gets the count of values held so far, so the name must be made before the value is
    // appended: with two values present the clause becomes :p2. All :p marks in one clause receive
    // the same number and share the one value, so a condition with two values needs two calls.
    Sql += QString(Clause).replace(QStringLiteral(":p"), QStringLiteral(":p") + QString::number(Values.size()));
    Values << Value;
}

const QStringList& InquireConditionFields()
{
    // Column names cannot be bound, so this list decides which names from the dialog may enter the
    // SQL. Entries must be lower case, as the parser lowers a name before looking it up, and the
    // prefix matters too: a name starting with l_ has its compared value bound as a number.
    static const QStringList fields = {
        QStringLiteral("l_date"),
        QStringLiteral("l_valid_date"),
        QStringLiteral("l_hg_days1"),
        QStringLiteral("l_fund_id"),
        QStringLiteral("l_basecombi_id"),
        QStringLiteral("c_entrust_direction"),
        QStringLiteral("c_dispense_status"),
        QStringLiteral("c_stock_type"),
        QStringLiteral("c_busin_class"),
        QStringLiteral("vc_inter_code"),
        QStringLiteral("c_inquire_status"),
        QStringLiteral("c_execute_status"),
    };
    return fields;
}

bool ConditionNamesDate(const QString& Condition)
{
    // Items are split as in InquireStatusCondition: "field|operator|value" joined by ^. Only the
    // field name counts here, so "l_valid_date|>=|20240101" is a hit whatever its operator and
    // value.
    for (const QString& item : Condition.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
        const QString field = item.section(QLatin1Char('|'), 0, 0).trimmed().toLower();
        if (field == u"l_date" || field == u"l_valid_date")
            return true;
    }
    return false;
}

// Produces text that starts with " and" plus the values it refers to, in placeholder order.
// Columns are named without a table alias, so the text fits only a select in which those names are
// unambiguous. Malformed repo days, an unknown field or an unknown operator raise KwError, so no
// partly built condition is returned.
TBoundCondition InquireStatusCondition(const TInquireStatusInput& In)
{
    TBoundCondition c;
    const QString filter = In.FilterText.toLower();
    // Open instructions, with the modified, cancelled and refused ones the boxes ask for; a
    // filter on the status takes them all.
    QString group = filter.contains(QStringLiteral("c_inquire_status")) ? QStringLiteral("1 = 1")
                                                                        : QStringLiteral("c_inquire_status = '1'");
    if (In.ShowModify)
        group += QStringLiteral(" or c_inquire_status = '2'");
    if (In.ShowCancel)
        group += QStringLiteral(" or c_inquire_status = '3'");
    if (In.ShowRefused)
        group += QStringLiteral(" or c_inquire_status = '4'");
    // The parentheses keep the "or" terms from absorbing the conditions around them. With the
    // modify and cancel boxes ticked and no status filter the group reads status 1 or 2 or 3. This
    // is an assignment, so it must stay ahead of the steps that append.
    c.Sql = QStringLiteral(" and (") + group + QLatin1Char(')');
    // Completed ones only when asked for, unless the filter names the execute status.
    if (!filter.contains(QStringLiteral("c_execute_status")) && !In.ShowComplete)
        c.Sql += QStringLiteral(" and c_execute_status = '1'");
    // The repo days within the instruction's range.
    if (!In.RepoDays.trimmed().isEmpty()) {
        bool ok = false;
        const int days = In.RepoDays.trimmed().toInt(&ok);
        if (!ok)
            throw KwError(QStringLiteral("回购天数不正确:") + In.RepoDays);
        // The requested days must lie between the two bounds: for 10 days, an inquiry of 7 to 14
        // matches and one of 14 to 21 does not. The value is added twice since each clause owns
        // one placeholder.
        c.Add(QStringLiteral(" and l_hg_days1 <= :p"), days);
        c.Add(QStringLiteral(" and l_hg_days2 >= :p"), days);
    }
    // The dialog's items, each value bound.
    static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral(">"),
                                    QStringLiteral("<"), QStringLiteral("<>"), QStringLiteral("in"), QStringLiteral("")};
    for (const QString& item : In.Condition.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('|'));
        const QString field = parts.value(0).trimmed().toLower();
        const QString op = parts.value(1).trimmed().toLower();
        // Everything after the second bar belongs to the value, so a bar inside it survives the
        // split.
        const QString value = parts.mid(2).join(QLatin1Char('|'));
        if (field.isEmpty())
            continue;
        // The name and operator are checked before the empty value is skipped, so an unknown field
        // raises an error even when nothing was entered for it.
        if (!InquireConditionFields().contains(field) || !ops.contains(op))
            throw KwError(QStringLiteral("查询条件不正确:") + item);
        if (value.trimmed().isEmpty())
            continue;
        if (op == u"in") {
            QString list;
            for (const QString& v : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Quotes and parentheses are stripped from each code, so "('3','4')" and "3,4"
                // both give 3 and 4. As the first values of the condition they produce "in (:p0,
                // :p1)".
                const QString code =
                    QString(v).remove(QLatin1Char('\'')).remove(QLatin1Char('(')).remove(QLatin1Char(')')).trimmed();
                if (code.isEmpty())
                    continue;
                list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral(":p") +
                        QString::number(c.Values.size());
                c.Values << code;
            }
            // A list with no code left adds no condition at all, as an empty "in ()" would not be
            // valid SQL.
            if (!list.isEmpty())
                c.Sql += QStringLiteral(" and ") + field + QStringLiteral(" in (") + list + QLatin1Char(')');
            continue;
        }
        // An empty operator (the code picker's key "vc_inter_code||1") compares for equality; a
        // quoted value is taken without its quotes.
        QString v = value.trimmed();
        // The size test keeps a lone quote from being taken for both the opening and the closing
        // one. Inside the pair a doubled quote stands for one, so 'a''b' is bound as a'b.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        c.Add(QStringLiteral(" and ") + field + QLatin1Char(' ') + (op.isEmpty() ? QStringLiteral("=") : op) +
                  QStringLiteral(" :p"),
              field.startsWith(QStringLiteral("l_")) ? QVariant(v.toLongLong()) : QVariant(v));
    }
    // the mixed types: one OR group of the codes the instruction's list contains
    QString mixed;
    for (const QString& code : In.MixedTypes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (code.trimmed().isEmpty())
            continue;
        // Placeholders go on from the values already bound, and each code is appended right after
        // its number is used. With three values bound, "1,3" yields :p3 and :p4 joined by "or".
        // The nvl turns a missing list into a blank one, so the test gives 0 instead of null.
        mixed += (mixed.isEmpty() ? QString() : QStringLiteral(" or ")) +
                 QStringLiteral("instr(nvl(vc_mixed_type, ' '), :p") + QString::number(c.Values.size()) +
                 QStringLiteral(") > 0");
        c.Values << code.trimmed();
    }
    if (!mixed.isEmpty())
        c.Sql += QStringLiteral(" and (") + mixed + QLatin1Char(')');
    return c;
}

bool InquireCheckRequired(const QString& BusinClass, const QString& CheckClasses)
{
    // Any class other than a, a blank one included, is judged by the letter T.
    return BusinClass.trimmed() == u"a" ? CheckClasses.contains(QLatin1Char('a')) : CheckClasses.contains(QLatin1Char('T'));
}

// Starts from the structure's defaults and mostly switches buttons off; a button not assigned on a
// path keeps its default. An empty list is tested first because the other inputs describe a
// selected inquiry.
TInquireButtons InquireButtonRules(const TInquireButtonInput& In)
{
    TInquireButtons b;
    if (In.ListEmpty) {
        b.Add = b.Modify = b.Delete = b.Complete = false;
        return b;
    }
    // Away from the result page only Delete keeps its default, as results are not added, changed
    // or completed there.
    if (!In.ResultPage) {
        b.Add = b.Modify = b.Complete = false;
        return b;
    }
    // Valid through its last day: a valid date equal to the business date is still open. An open
    // inquiry already completed still allows Add, and only Complete depends on the execution
    // status.
    const bool open = In.InquireStatus.trimmed() == u"1" && In.ValidDate >= In.BusinessDate;
    if (open) {
        b.Add = true;
        b.Complete = In.ExecuteStatus.trimmed() == u"1";
    } else {
        b.Add = b.Modify = b.Delete = b.Complete = false;
    }
    b.OpenCheck = false;
    return b;
}

// Gives the text to show, where an empty string means a deliberately blank cell and nullopt means
// there is no rule for the field. Fields alike in all grids are settled first; names whose meaning
// differs by grid, such as EN_PRICE and C_STATUS, come after the grid is known. A new rule placed
// too early would thus override the grid-specific ones.
std::optional<QString> InquireDisplayText(TInquireGrid Grid, const QString& Field, const QString& Value,
                                          const QString& Direction, const TRowValue& Row)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const bool bond = BondDirection(Direction), repo = RepoDirection(Direction);
    if (IsField(f, "L_DATE") || IsField(f, "L_VALID_DATE") || IsField(f, "L_FIRST_SETTLE_DATE") ||
        IsField(f, "L_SECOND_SETTLE_DATE") || IsField(f, "L_TRADE_DATE") || IsField(f, "L_CHECK_DATE"))
        return DateText(v);
    if (f.endsWith(QStringLiteral("_TIME")))
        return TimeText(v);
    if (IsField(f, "L_FUND_ID"))
        return v.isEmpty() ? QString() : FundName(v, TNameFallback::Empty);
    if (IsField(f, "L_BASECOMBI_ID"))
        return v.isEmpty() ? QString() : instructions::cache::CombiName(v.toInt());
    if (IsField(f, "L_RIVAL_NO"))
        return RivalCaption(v);
    // The suffix test covers the operator number columns. VC_RIVAL_OPERATOR shares the ending but
    // holds the counterparty's trader as text, so it is kept from the operator lookup.
    if (f.endsWith(QStringLiteral("_OPERATOR")) && !IsField(f, "VC_RIVAL_OPERATOR"))
        return OperatorName(v, TNameFallback::Empty);
    if (IsField(f, "C_INQUIRE_STATUS"))
        return Dictionary(32015, v);
    if (IsField(f, "C_DISPENSE_STATUS"))
        return Dictionary(32016, v);
    if (IsField(f, "C_EXECUTE_STATUS"))
        return Dictionary(32017, v);
    if (IsField(f, "C_BUSIN_CLASS"))
        return Dictionary(40396, v);
    if (IsField(f, "C_FIRST_SETTLE_TYPE") || IsField(f, "C_SECOND_SETTLE_TYPE"))
        return Dictionary(40334, v);
    if (IsField(f, "C_INVEST_TYPE"))
        return Dictionary(40351, v);
    if (IsField(f, "C_TRUSTEE"))
        return Dictionary(10075, v);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(QStringLiteral("5"), v, TNameFallback::Empty);
    if (IsField(f, "C_YIELD_RATIO_TYPE"))
        return v == u"1" ? QStringLiteral("到期") : v == u"2" ? QStringLiteral("行权") : QString();
    if (IsField(f, "VC_FUND_CAPTION"))
        return QString();
    // A bond inquiry's term left 0 asks no limit, as its other conditions; a repo asks none.
    if (IsField(f, "L_LEFT_TERM")) {
        if (!bond)
            return QString();
        // The unit is a separate column of the same row, fetched through Row and looked up for its
        // caption.
        return IsZero(v) ? QStringLiteral("不限制")
                         : Mask(v, u"###,##0") + Dictionary(60137, Row(QStringLiteral("C_LEFT_TERM_UNIT")));
    }
    if (Grid == TInquireGrid::Mortgage) {
        if (IsField(f, "VC_INTER_CODE"))
            return StockReportCode(v);
        if (IsField(f, "INTER_CODE"))
            return StockName(v, TNameFallback::Empty);
        if (IsField(f, "L_MORTAGAGE_AMOUNT"))
            return Mask(v, u"###,##0");
        if (IsField(f, "EN_DEAL_AMOUNT") || IsField(f, "EN_RATIO"))
            return Mask(v, u"###,##0.0000");
        return std::nullopt;
    }
    if (Grid == TInquireGrid::List) {
        if (IsField(f, "C_STATUS"))
            return Dictionary(32018, v);
        // Blank is no limit while 0 is a real speed, shown as T+0.
        if (IsField(f, "L_SETTLE_SPEED"))
            return v.isEmpty() ? QStringLiteral("不限制") : QStringLiteral("T+") + v;
        if (IsField(f, "EN_PRICE"))
            return Mask(v, u"##,##0.0000");
        if (IsField(f, "EN_INQUIRE_BALANCE"))
            return repo ? Unlimited(v, u"##,##0.00") : QString();
        // List conditions show only where the direction gives them meaning: repo fields are blank
        // for a bond and bond fields blank for a repo, so a stored 0 is not mistaken for 不限制.
        if (IsField(f, "L_HG_DAYS1") || IsField(f, "L_HG_DAYS2"))
            return repo ? Unlimited(v, u"0") : QString();
        if (IsField(f, "VC_REPORT_CODE") || IsField(f, "VC_STOCK_NAME"))
            return bond ? (v.isEmpty() ? QStringLiteral("不限制") : v) : QString();
        if (IsField(f, "EN_RATIO") || IsField(f, "EN_NET_PRICE"))
            return bond ? Unlimited(v, u"##,##0.0000") : QString();
        if (IsField(f, "L_INQUIRE_AMOUNT"))
            return bond ? Unlimited(v, u"##,##0") : QString();
        return std::nullopt;
    }
    // results and check records
    if (IsField(f, "C_STATUS")) {
        if (Grid == TInquireGrid::Check) {
            static const char* const texts[] = {"待复核", "复核通过", "复核拒绝", "无效"};
            const int i = v.toInt();
            // Codes start at 1 and the array at 0, hence i - 1: "3" gives 复核拒绝. Text that is no
            // number converts to 0 and ends up blank through the range test.
            return i >= 1 && i <= 4 ? QString::fromUtf8(texts[i - 1]) : QString();
        }
        return Dictionary(32018, v);
    }
    if (IsField(f, "C_OPERATE_TYPE")) {
        static const char* const texts[] = {"新增", "修改", "删除"};
        const int i = v.toInt();
        return i >= 1 && i <= 3 ? QString::fromUtf8(texts[i - 1]) : QString();
    }
    if (IsField(f, "L_LIQUIDATE_SPEED"))
        return v.isEmpty() ? QString() : QStringLiteral(" T + ") + v;
    // The same column is a price for a bond and a rate for a repo, so the unit follows the
    // direction: 101.25 shows as 101.2500元, 2.1 as 2.1000%.
    if (IsField(f, "EN_PRICE"))
        return Mask(v, u"##,##0.0000") + (bond ? QStringLiteral("元") : QStringLiteral("%"));
    if (IsField(f, "L_AMOUNT"))
        return bond ? Mask(v, u"##,##0") : QString();
    if (IsField(f, "EN_BALANCE"))
        return Mask(v, u"##,##0.00");
    // Stored as a fraction and scaled only here: 0.0325 shows as 3.2500%.
    if (IsField(f, "EN_PROFIT_RATIO"))
        return bond ? FormatFloatMask(Number(v) * 100, u"##,##0.0000") + QStringLiteral("%") : QStringLiteral("N/A");
    if (IsField(f, "C_PRICE_CONTROL_TYPE")) {
        if (bond && v == u"1")
            return QStringLiteral("按价格控");
        if (bond && v == u"2")
            return QStringLiteral("按收益率控");
        return QStringLiteral("N/A");
    }
    return std::nullopt;
}

QString InquireDetailKind(const QString& BusinClass, const QString& Direction)
{
    // The class is tested before the direction, so an inquiry of class a is kind 3 even when its
    // direction is that of a bond or a repo.
    if (BusinClass.trimmed() == u"a")
        return QStringLiteral("3");
    if (BondDirection(Direction.trimmed()))
        return QStringLiteral("1");
    if (RepoDirection(Direction.trimmed()))
        return QStringLiteral("2");
    return QString();
}

namespace {

QString SpeedText(const QString& Value)
{
    return Value.trimmed().isEmpty() ? QStringLiteral("不限制") : QStringLiteral("T+") + Value.trimmed();
}

}  // namespace

// Fills the package for one list row: common items first, then either the bond items and an early
// return, or the repo items, to which kind 2 adds its pledged bonds. The row has to carry the list
// select's columns, because the ratio and balance are formatted as already scaled.
void FillInquireDetail(TkwPackage& Values, const QString& Kind, const TRowValue& Row, int BusinessDate)
{
    const auto row = [&Row](const char* F) { return Row(QString::fromLatin1(F)).trimmed(); };
    const auto set = [&Values](const char* Name, const QString& Value) {
        Values.SetValue(QString::fromLatin1(Name), Value);
    };
    Values.Clear();
    const int day = row("L_DATE").toInt();
    const bool today = day == BusinessDate;
    // common items
    set("L_DATE", DateText(row("L_DATE")));
    set("L_VALID_DATE", DateText(row("L_VALID_DATE")));
    set("L_INQUIRE_ID", row("L_INQUIRE_ID"));
    set("L_MODIFY_INDEX", row("L_MODIFY_INDEX"));
    // Both names are kept in local byte arrays because constData() points into them; built inline,
    // the pointer would not outlive the statement that made it.
    for (const char* who : {"DIRECT", "CANCEL", "DISPENSE", "EXECUTE"}) {
        const QByteArray op = QByteArray("L_") + who + "_OPERATOR", time = QByteArray("L_") + who + "_TIME";
        set(op.constData(), OperatorName(row(op.constData()), TNameFallback::Empty));
        set(time.constData(), TimeText(row(time.constData())));
    }
    set("C_INQUIRE_STATUS", Dictionary(32015, row("C_INQUIRE_STATUS")));
    set("C_DISPENSE_STATUS", Dictionary(32016, row("C_DISPENSE_STATUS")));
    set("C_EXECUTE_STATUS", Dictionary(32017, row("C_EXECUTE_STATUS")));
    set("VC_INQUIRE_TYPE", Kind == u"1"   ? QStringLiteral("债券询价")
                           : Kind == u"2" ? QStringLiteral("回购询价")
                                          : QStringLiteral("信用拆借"));
    set("L_FUND_ID", FundName(row("L_FUND_ID"), TNameFallback::Empty));
    set("VC_ASSET", CombiAssetName(row("L_BASECOMBI_ID"), TNameFallback::Empty));
    set("L_BASECOMBI_ID",
        row("L_BASECOMBI_ID").isEmpty() ? QString() : instructions::cache::CombiName(row("L_BASECOMBI_ID").toInt()));
    set("VC_SUMMARY", row("VC_OTHER_CONDITION"));
    QString me, name;
    GetOperatorNo(me);
    GetOperatorName(me, name);
    set("VC_PRINT_OPERATOR", name);
    set("VC_PRINT_DATETIME", DateText(QString::number(BusinessDate)) + QLatin1Char(' ') +
                                 MemStoreSystemDateTime().time().toString(QStringLiteral("hh:mm:ss")));
    if (Kind == u"1") {
        set("C_ENTRUST_DIRECTION", DirectionName(QStringLiteral("5"), row("C_ENTRUST_DIRECTION"), TNameFallback::Empty));
        const QString code = row("VC_INTER_CODE");
        set("VC_BOND_NAME", code.isEmpty() ? QStringLiteral("不限制") : row("VC_STOCK_NAME"));
        set("VC_BOND_CODE", code.isEmpty() ? QStringLiteral("不限制") : row("VC_REPORT_CODE"));
        // The bond items are blanked first, so they exist in the package even when no bond is
        // named or no property row is found.
        for (const char* item :
             {"EN_EXIST_LIMITE", "EN_YEAR_RATE", "C_INTEREST_TYPE", "C_PAY_INTEREST_TYPE", "EN_PAY_INTEVAL", "L_END_DATE"})
            set(item, QString());
        if (!code.isEmpty()) {
            // The property of the instruction's day: today's table, else the history twin.
            TKwDataSet q;
            q.SetSyncReq(true);
            // The decode inverts a positive interval and gives 0 otherwise, which avoids a
            // division by zero: 0.5 becomes 2. The inverted value is used only for payment type 2;
            // other types show en_exist_limite in that place.
            q.SetSQLText(QStringLiteral("select vc_inter_code, l_publish_date, l_end_date, en_exist_limite, "
                                        "en_year_rate * 100 en_year_rate, c_interest_type, c_pay_interest_type, "
                                        "decode(sign(en_pay_inteval), 1, 1 / en_pay_inteval, 0) en_pay_inteval from ") +
                         (today ? QStringLiteral("tbondproperty where vc_inter_code = :code")
                                : QStringLiteral("thisbondproperty where vc_inter_code = :code and l_date = :day")));
            q.ParamByName(QStringLiteral("code")).Value = code;
            // Only the history text contains :day, so it is bound only in that case.
            if (!today)
                q.ParamByName(QStringLiteral("day")).Value = day;
            q.Open();
            if (!q.IsEmpty()) {
                const auto f = [&q](const char* F) { return q.FieldByName(QString::fromLatin1(F)).AsString().trimmed(); };
                set("EN_EXIST_LIMITE", Mask(f("EN_EXIST_LIMITE"), u"###,##0.00"));
                set("EN_YEAR_RATE", Mask(f("EN_YEAR_RATE"), u"###,##0.0000"));
                set("C_INTEREST_TYPE", Dictionary(40359, f("C_INTEREST_TYPE")));
                set("C_PAY_INTEREST_TYPE", Dictionary(10081, f("C_PAY_INTEREST_TYPE")));
                set("EN_PAY_INTEVAL",
                    Mask(f("C_PAY_INTEREST_TYPE") == u"2" ? f("EN_PAY_INTEVAL") : f("EN_EXIST_LIMITE"), u"###,##0.00"));
                set("L_END_DATE", DateText(f("L_END_DATE")));
            }
        }
        TKwDataSet a;
        a.SetSyncReq(true);
        // The row's amount depends on whether the list was built by face value, so it is read
        // again here in one fixed unit. Date, id and modify index together pick the version shown.
        a.SetSQLText(QStringLiteral("select l_inquire_amount / 100 from tbankinquire where l_date = :day "
                                    "and l_inquire_id = :id and l_modify_index = :ix"));
        a.ParamByName(QStringLiteral("day")).Value = day;
        a.ParamByName(QStringLiteral("id")).Value = row("L_INQUIRE_ID").toLongLong();
        a.ParamByName(QStringLiteral("ix")).Value = row("L_MODIFY_INDEX").toLongLong();
        a.Open();
        set("EN_AMOUNT", Unlimited(a.IsEmpty() ? QString() : a.Fields(0).AsString(), u"##,##0"));
        set("L_SETTLE_SPEED", SpeedText(row("L_SETTLE_SPEED")));
        set("L_LEFT_TERM", Unlimited(row("L_LEFT_TERM"), u"##,###"));
        set("EN_PRICE1", Unlimited(row("EN_NET_PRICE"), u"##,##0.0000"));
        set("EN_PROFIT_RATIO", Unlimited(row("EN_RATIO"), u"##,##0.0000"));
        return;
    }
    set("C_REPO_DIRECTION", DirectionName(QStringLiteral("5"), row("C_ENTRUST_DIRECTION"), TNameFallback::Empty));
    set("L_MINREPO_DAYS",
        IsZero(row("L_HG_DAYS1")) ? QStringLiteral("不限制") : Mask(row("L_HG_DAYS1"), u"##,##0") + QStringLiteral("天"));
    set("L_MAXREPO_DAYS",
        IsZero(row("L_HG_DAYS2")) ? QStringLiteral("不限制") : Mask(row("L_HG_DAYS2"), u"##,##0") + QStringLiteral("天"));
    set("L_REPO_SETTLE_SPEED", SpeedText(row("L_SETTLE_SPEED")));
    set("EN_REPO_RATIO", Unlimited(row("EN_PRICE"), u"##,##0.0000"));
    set("EN_REPO_AMOUNT", Unlimited(row("EN_INQUIRE_BALANCE"), u"##,##0.00"));
    if (Kind != u"2")
        return;
    TKwDataSet m;
    m.SetSyncReq(true);
    // The join to the stock table is inner and matches the day, so a pledged bond without a row
    // there for that day is neither listed nor counted in the total. As with the bond property, an
    // inquiry of an earlier day reads the history table.
    m.SetSQLText(QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code, "
                                "b.vc_stock_name, a.en_ratio * 100 en_ratio, a.l_mortagage_amount / 100 l_mortagage_amount "
                                "from tbankinquirehgmortagage a, ") +
                 (today ? QStringLiteral("tstockmarketinfo") : QStringLiteral("thisstockinfo")) +
                 QStringLiteral(" b where a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code "
                                "and a.l_inquire_id = :id and a.l_modify_index = :ix "
                                "order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code"));
    m.ParamByName(QStringLiteral("id")).Value = row("L_INQUIRE_ID").toLongLong();
    m.ParamByName(QStringLiteral("ix")).Value = row("L_MODIFY_INDEX").toLongLong();
    m.Open();
    double total = 0;
    for (int r = 0; r < m.RecordCount(); ++r) {
        const auto f = [&m, r](const char* F) {
            return m.TextAt(r, m.FieldByName(QString::fromLatin1(F)).Index()).trimmed();
        };
        // Item names carry a running number from 22, so the first bond fills l_fund_id22 and the
        // third l_fund_id24. Whatever reads the package depends on this numbering.
        const QString n = QString::number(22 + r);
        Values.SetValue(QStringLiteral("l_fund_id") + n, FundName(f("L_FUND_ID"), TNameFallback::Empty));
        Values.SetValue(QStringLiteral("l_basecombi_id") + n, instructions::cache::CombiName(f("L_BASECOMBI_ID").toInt()));
        Values.SetValue(QStringLiteral("vc_stock_name") + n, f("VC_STOCK_NAME"));
        Values.SetValue(QStringLiteral("vc_report_code") + n, f("VC_REPORT_CODE"));
        Values.SetValue(QStringLiteral("l_mortagage_amount") + n, Mask(f("L_MORTAGAGE_AMOUNT"), u"###,##0"));
        Values.SetValue(QStringLiteral("en_ratio") + n, Mask(f("EN_RATIO"), u"###,##0.0000"));
        // The sum takes the queried amounts, not the masked texts, so display rounding does not
        // build up in it.
        total += Number(f("L_MORTAGAGE_AMOUNT"));
    }
    set("EN_TOTAL_MORT_AMOUNT", m.IsEmpty() ? QString() : FormatFloatMask(total, u"###,##0"));
}

}  // namespace bank
