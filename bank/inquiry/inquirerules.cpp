#include "bank/inquiry/inquirerules.h"

#include "bank/dealing/dealgrid.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace bank {

namespace {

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
    return QStringLiteral(" from %1 a, tstockinfo b, tbankinquire c, tbondproperty d "
                          "where a.vc_inter_code = b.vc_inter_code and a.l_inquire_id = c.l_inquire_id "
                          "and a.vc_inter_code = d.vc_inter_code(+) and c.c_dispense_status = '2' "
                          "and c.c_inquire_status = '1' and c.c_busin_class in ('a', 'T')")
        .arg(Table);
}

QString OperatorNumber(const QString& OperatorNo)
{
    return QString::number(OperatorNo.trimmed().remove(QLatin1Char(',')).toLongLong());
}

QString Limit(const TInquireListSettings& S)
{
    return S.RightLimit.trimmed().isEmpty() ? QString() : QStringLiteral(" and ") + S.RightLimit.trimmed();
}

const QString kMortgageColumns = QStringLiteral(
    "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.vc_inter_code inter_code, "
    "a.en_ratio * 100 en_ratio, a.l_mortagage_amount / 100 l_mortagage_amount, "
    "a.l_mortagage_amount * a.en_ratio / 100 en_deal_amount, b.c_trustee ");

double Number(const QString& Value)
{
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
    return IsZero(Value) ? QStringLiteral("不限制") : Mask(Value, Picture);
}

QString DateText(const QString& Value)
{
    const QString v = Value.trimmed();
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
    const QTime t = QTime::fromString(v.rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : v;
}

QString OperatorCaption(const QString& Value)
{
    const QString v = Value.trimmed();
    if (v.isEmpty() || v == u"0")
        return QString();
    QString name;
    GetOperatorName(v, name);
    return name;
}

QString Dictionary(int No, const QString& Value)
{
    return Value.trimmed().isEmpty() ? QString() : CachedDictionaryCaption(No, Value.trimmed());
}

bool BondDirection(const QString& Direction)
{
    return Direction == u"3" || Direction == u"4";
}

bool RepoDirection(const QString& Direction)
{
    return Direction == u"5" || Direction == u"6";
}

}  // namespace

QString DefaultValidDateClause(int BusinessDate)
{
    return QStringLiteral(" and a.l_valid_date >= ") + QString::number(BusinessDate);
}

QString InquireListSql(const TInquireListSettings& S)
{
    QString sql = kListHead.arg(S.FaceValue ? QStringLiteral("a.l_inquire_amount / 100") : QStringLiteral("a.l_inquire_amount"));
    sql += DefaultValidDateClause(S.BusinessDate);
    if (S.Mode == u"2") {
        // Only instructions with records another operator entered wait for this checker.
        sql += QStringLiteral(" and exists (select 1 from tcheckbankinquireresult k where k.l_inquire_id = a.l_inquire_id");
        if (!S.CheckOwn)
            sql += QStringLiteral(" and k.l_inquire_operator <> ") + OperatorNumber(S.OperatorNo);
        sql += QLatin1Char(')');
        // A class that needs no check has nothing to review.
        if (!S.CheckClasses.contains(QLatin1Char('a')))
            sql += QStringLiteral(" and a.c_busin_class <> 'a'");
        else
            sql += QStringLiteral(" and a.c_busin_class <> '@'");
        if (!S.CheckClasses.contains(QLatin1Char('T')))
            sql += QStringLiteral(" and a.c_busin_class <> 'T'");
        else
            sql += QStringLiteral(" and a.c_busin_class <> '@'");
    } else if (!S.AllInquiries) {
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
    sql += QStringLiteral(" and a.l_inquire_id = :l_inquire_id and a.c_status in ('1','4') order by a.l_inquire_result_id");
    return sql;
}

QString InquireCheckSql(const TInquireListSettings& S, bool ShowPass, bool ShowRefuse)
{
    QString sql = ResultColumns(S.FaceValue)
                      .arg(QStringLiteral("a.l_modify_id, a.c_operate_type, a.l_check_date, a.l_check_operator,")) +
                  ResultFrom(QStringLiteral("tcheckbankinquireresult")) + QStringLiteral(" and a.c_status <> '4'");
    if (!ShowPass)
        sql += QStringLiteral(" and a.c_status <> '2'");
    if (!ShowRefuse)
        sql += QStringLiteral(" and a.c_status <> '3'");
    if (S.Mode == u"2" && !S.CheckOwn)
        sql += QStringLiteral(" and a.l_inquire_operator <> ") + OperatorNumber(S.OperatorNo);
    sql += Limit(S);
    sql += QStringLiteral(" and a.l_inquire_id = :l_inquire_id order by a.l_inquire_result_id, a.l_modify_id");
    return sql;
}

QString InquiryMortgageSql()
{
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
    return kMortgageColumns + QStringLiteral("from tcheckinquireresultmortagage a, tbondproperty b "
                                             "where a.vc_inter_code = b.vc_inter_code(+) "
                                             "and a.l_inquire_result_id = :l_inquire_result_id "
                                             "and a.l_modify_id = :l_modify_id "
                                             "order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code");
}

void TBoundCondition::Add(const QString& Part, const QVariant& Value)
{
    Sql += QString(Part).replace(QStringLiteral(":p"), QStringLiteral(":p") + QString::number(Values.size()));
    Values << Value;
}

const QStringList& InquireConditionFields()
{
    static const QStringList fields = {
        QStringLiteral("l_date"),         QStringLiteral("l_valid_date"),        QStringLiteral("l_hg_days1"),
        QStringLiteral("l_fund_id"),      QStringLiteral("l_basecombi_id"),      QStringLiteral("c_entrust_direction"),
        QStringLiteral("c_dispense_status"), QStringLiteral("c_stock_type"),     QStringLiteral("c_busin_class"),
        QStringLiteral("vc_inter_code"),  QStringLiteral("c_inquire_status"),    QStringLiteral("c_execute_status"),
    };
    return fields;
}

bool ConditionNamesDate(const QString& Condition)
{
    for (const QString& item : Condition.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
        const QString field = item.section(QLatin1Char('|'), 0, 0).trimmed().toLower();
        if (field == u"l_date" || field == u"l_valid_date")
            return true;
    }
    return false;
}

TBoundCondition InquireStatusCondition(const TInquireStatusInput& In)
{
    TBoundCondition c;
    const QString filter = In.FilterText.toLower();
    // 1.-2.
    QString group = filter.contains(QStringLiteral("c_inquire_status")) ? QStringLiteral("1 = 1")
                                                                        : QStringLiteral("c_inquire_status = '1'");
    if (In.ShowModify)
        group += QStringLiteral(" or c_inquire_status = '2'");
    if (In.ShowCancel)
        group += QStringLiteral(" or c_inquire_status = '3'");
    if (In.ShowRefused)
        group += QStringLiteral(" or c_inquire_status = '4'");
    c.Sql = QStringLiteral(" and (") + group + QLatin1Char(')');
    // 3.
    if (!filter.contains(QStringLiteral("c_execute_status")) && !In.ShowComplete)
        c.Sql += QStringLiteral(" and c_execute_status = '1'");
    // 4.
    if (!In.RepoDays.trimmed().isEmpty()) {
        bool ok = false;
        const int days = In.RepoDays.trimmed().toInt(&ok);
        if (!ok)
            throw KwError(QStringLiteral("回购天数不正确:") + In.RepoDays);
        c.Add(QStringLiteral(" and l_hg_days1 <= :p"), days);
        c.Add(QStringLiteral(" and l_hg_days2 >= :p"), days);
    }
    // 5. the dialog's items, each value bound
    static const QStringList ops = {QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="), QStringLiteral(">"),
                                    QStringLiteral("<"),  QStringLiteral("<>"), QStringLiteral("in"), QStringLiteral("")};
    for (const QString& item : In.Condition.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('|'));
        const QString field = parts.value(0).trimmed().toLower();
        const QString op = parts.value(1).trimmed().toLower();
        const QString value = parts.mid(2).join(QLatin1Char('|'));
        if (field.isEmpty())
            continue;
        if (!InquireConditionFields().contains(field) || !ops.contains(op))
            throw KwError(QStringLiteral("查询条件不正确:") + item);
        if (value.trimmed().isEmpty())
            continue;
        if (op == u"in") {
            QString list;
            for (const QString& v : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString code = QString(v).remove(QLatin1Char('\'')).trimmed();
                list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral(":p") +
                        QString::number(c.Values.size());
                c.Values << code;
            }
            if (!list.isEmpty())
                c.Sql += QStringLiteral(" and ") + field + QStringLiteral(" in (") + list + QLatin1Char(')');
            continue;
        }
        // An empty operator (the code picker's key "vc_inter_code||1") compares for equality.
        c.Add(QStringLiteral(" and ") + field + QLatin1Char(' ') + (op.isEmpty() ? QStringLiteral("=") : op) +
                  QStringLiteral(" :p"),
              field.startsWith(QStringLiteral("l_")) ? QVariant(value.trimmed().toLongLong()) : QVariant(value.trimmed()));
    }
    // the mixed types: one OR group of the codes the instruction's list contains
    QString mixed;
    for (const QString& code : In.MixedTypes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (code.trimmed().isEmpty())
            continue;
        mixed += (mixed.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("instr(nvl(vc_mixed_type, ' '), :p") +
                 QString::number(c.Values.size()) + QStringLiteral(") > 0");
        c.Values << code.trimmed();
    }
    if (!mixed.isEmpty())
        c.Sql += QStringLiteral(" and (") + mixed + QLatin1Char(')');
    return c;
}

bool InquireCheckRequired(const QString& BusinClass, const QString& CheckClasses)
{
    return BusinClass.trimmed() == u"a" ? CheckClasses.contains(QLatin1Char('a')) : CheckClasses.contains(QLatin1Char('T'));
}

TInquireButtons InquireButtonRules(const TInquireButtonInput& In)
{
    TInquireButtons b;
    if (In.ListEmpty) {
        b.Add = b.Modify = b.Delete = b.Complete = false;
        return b;
    }
    if (!In.ResultPage) {
        b.Add = b.Modify = b.Complete = false;
        return b;
    }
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

std::optional<QString> InquireDisplayText(TInquireGrid Grid, const QString& Field, const QString& Value,
                                          const QString& Direction, const TRowValue& Row)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const bool bond = BondDirection(Direction), repo = RepoDirection(Direction);
    if (f == u"L_DATE" || f == u"L_VALID_DATE" || f == u"L_FIRST_SETTLE_DATE" || f == u"L_SECOND_SETTLE_DATE" ||
        f == u"L_TRADE_DATE" || f == u"L_CHECK_DATE")
        return DateText(v);
    if (f.endsWith(QStringLiteral("_TIME")))
        return TimeText(v);
    if (f == u"L_FUND_ID")
        return v.isEmpty() ? QString() : FundCaption(v);
    if (f == u"L_BASECOMBI_ID")
        return v.isEmpty() ? QString() : instructions::cache::CombiName(v.toInt());
    if (f == u"L_RIVAL_NO")
        return RivalCaption(v);
    if (f.endsWith(QStringLiteral("_OPERATOR")) && f != u"VC_RIVAL_OPERATOR")
        return OperatorCaption(v);
    if (f == u"C_INQUIRE_STATUS")
        return Dictionary(32015, v);
    if (f == u"C_DISPENSE_STATUS")
        return Dictionary(32016, v);
    if (f == u"C_EXECUTE_STATUS")
        return Dictionary(32017, v);
    if (f == u"C_BUSIN_CLASS")
        return Dictionary(40396, v);
    if (f == u"C_FIRST_SETTLE_TYPE" || f == u"C_SECOND_SETTLE_TYPE")
        return Dictionary(40334, v);
    if (f == u"C_INVEST_TYPE")
        return Dictionary(40351, v);
    if (f == u"C_TRUSTEE")
        return Dictionary(10075, v);
    if (f == u"C_ENTRUST_DIRECTION")
        return DirectionCaption(QStringLiteral("5"), v);
    if (f == u"C_YIELD_RATIO_TYPE")
        return v == u"1" ? QStringLiteral("到期") : v == u"2" ? QStringLiteral("行权") : QString();
    if (f == u"VC_FUND_CAPTION")
        return QString();
    if (f == u"L_LEFT_TERM")
        return v.isEmpty() ? QString() : Mask(v, u"###,##0") + Dictionary(60137, Row(QStringLiteral("C_LEFT_TERM_UNIT")));
    if (Grid == TInquireGrid::Mortgage) {
        if (f == u"VC_INTER_CODE")
            return StockReportCode(v);
        if (f == u"INTER_CODE")
            return StockCaption(v);
        if (f == u"L_MORTAGAGE_AMOUNT")
            return Mask(v, u"###,##0");
        if (f == u"EN_DEAL_AMOUNT" || f == u"EN_RATIO")
            return Mask(v, u"###,##0.0000");
        return std::nullopt;
    }
    if (Grid == TInquireGrid::List) {
        if (f == u"C_STATUS")
            return Dictionary(32018, v);
        if (f == u"L_SETTLE_SPEED")
            return v.isEmpty() ? QStringLiteral("不限制") : QStringLiteral("T+") + v;
        if (f == u"EN_PRICE")
            return Mask(v, u"##,##0.0000");
        if (f == u"EN_INQUIRE_BALANCE")
            return repo ? Unlimited(v, u"##,##0.00") : QString();
        if (f == u"L_HG_DAYS1" || f == u"L_HG_DAYS2")
            return repo ? Unlimited(v, u"0") : QString();
        if (f == u"VC_REPORT_CODE" || f == u"VC_STOCK_NAME")
            return bond ? (v.isEmpty() ? QStringLiteral("不限制") : v) : QString();
        if (f == u"EN_RATIO" || f == u"EN_NET_PRICE")
            return bond ? Unlimited(v, u"##,##0.0000") : QString();
        if (f == u"L_INQUIRE_AMOUNT")
            return bond ? Unlimited(v, u"##,##0") : QString();
        return std::nullopt;
    }
    // results and check records
    if (f == u"C_STATUS") {
        if (Grid == TInquireGrid::Check) {
            static const char* const texts[] = {"待复核", "复核通过", "复核拒绝", "无效"};
            const int i = v.toInt();
            return i >= 1 && i <= 4 ? QString::fromUtf8(texts[i - 1]) : QString();
        }
        return Dictionary(32018, v);
    }
    if (f == u"C_OPERATE_TYPE") {
        static const char* const texts[] = {"新增", "修改", "删除"};
        const int i = v.toInt();
        return i >= 1 && i <= 3 ? QString::fromUtf8(texts[i - 1]) : QString();
    }
    if (f == u"L_LIQUIDATE_SPEED")
        return v.isEmpty() ? QString() : QStringLiteral(" T + ") + v;
    if (f == u"EN_PRICE")
        return Mask(v, u"##,##0.0000") + (bond ? QStringLiteral("元") : QStringLiteral("%"));
    if (f == u"L_AMOUNT")
        return bond ? Mask(v, u"##,##0") : QString();
    if (f == u"EN_BALANCE")
        return Mask(v, u"##,##0.00");
    if (f == u"EN_PROFIT_RATIO")
        return bond ? FormatFloatMask(Number(v) * 100, u"##,##0.0000") + QStringLiteral("%") : QStringLiteral("N/A");
    if (f == u"C_PRICE_CONTROL_TYPE") {
        if (bond && v == u"1")
            return QStringLiteral("按价格控");
        if (bond && v == u"2")
            return QStringLiteral("按收益率控");
        return QStringLiteral("N/A");
    }
    return std::nullopt;
}

}  // namespace bank
