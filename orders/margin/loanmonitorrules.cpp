/*
 * Builds the query conditions, row filters, computed figures, messages and statements of the loan
 * monitors as plain values, without a window. Conditions narrow what is queried; the filter texts
 * then work on the loaded rows, partly on fields that the compute functions derive. The message
 * pass reads a row's status and alone keeps state between calls, namely the time each unit last
 * came due. The statement for rights changes takes its ids as text from IdList. Apart from the two
 * functions that open a dataset, the code here touches no database itself.
 */
#include "orders/margin/loanmonitorrules.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/sqlvalue.h"

#include <QSet>

#include <cmath>

namespace orders {

namespace {

// Separates the items of a condition list. Blanks and commas could not do this, as both occur
// inside items, such as the leading blank of " L_OPERATOR_NO=" or the arguments of instr.
const QChar kSep(0x01);

struct TTerm {
    bool TLoanFilterBoxes::*Box;
    const char* Term;
};

// Starting from the false "(1=0)" lets every term begin with "or", whichever box is checked first.
// With only Warning and Stop set, the status group reads "(1=0) or (C_ASSET_STATUS = -1) or
// (C_ASSET_STATUS = -2)". Without a checked box the group must not hide all rows, so it becomes
// "(1=1)".
QString Group(const TLoanFilterBoxes& Boxes, std::initializer_list<TTerm> Terms)
{
    QString out = QStringLiteral("(1=0)");
    bool any = false;
    for (const TTerm& t : Terms)
        if (Boxes.*t.Box) {
            out += QLatin1String(t.Term);
            any = true;
        }
    return any ? out : QStringLiteral("(1=1)");
}

// A division by zero gives infinity or not-a-number in floating point; both become 0 here, so a
// unit without assets shows a ratio of 0.
double Finite(double V)
{
    return std::isfinite(V) ? V : 0.0;
}

}  // namespace

QString LoanFilterText(const TLoanFilterBoxes& B)
{
    using F = TLoanFilterBoxes;
    const QString status = Group(B, {{&F::Normal, " or (C_ASSET_STATUS = 0)"},
                                     {&F::Warning, " or (C_ASSET_STATUS = -1)"},
                                     {&F::Stop, " or (C_ASSET_STATUS = -2)"}});
    const QString holdings = Group(B, {{&F::Holding0, " or (EN_ZHSZ <= 0)"}, {&F::Holding1, " or (EN_ZHSZ > 0)"}});
    // One group position serves two kinds of monitor: UnitStates decides whether the unit's state
    // or the group flag is filtered, and the boxes of the other kind are then ignored.
    const QString group = B.UnitStates
                              ? Group(B, {{&F::InUse, " OR (C_STATUS = 1)"}, {&F::NotInUse, " OR (C_STATUS = 2)"}})
                              : Group(B, {{&F::Group1, " or (C_GROUP_FLAG = 1)"}, {&F::Group0, " or (C_GROUP_FLAG = 0)"}});
    // The second operator state is coded 2, not 0 as in the group and deal flags.
    const QString oper = Group(
        B, {{&F::Operator1, " or (C_OPERATOR_STATUS = 1)"}, {&F::Operator0, " or (C_OPERATOR_STATUS = 2)"}});
    const QString deal = Group(B, {{&F::DealFlag1, " or (C_DEAL_FLAG = 1)"}, {&F::DealFlag0, " or (C_DEAL_FLAG = 0)"}});
    // Each group needs its own parentheses, because its terms are joined by "or" and would
    // otherwise mix with the "and" between the groups.
    QString out = QStringLiteral("(") + status + QStringLiteral(")  and (") + holdings + QStringLiteral(") and (") + group +
                  QStringLiteral(") and (") + oper + QStringLiteral(") and (") + deal + QStringLiteral(")");
    // These two boxes work the other way round from the groups: checked, they add no term and let
    // all rows through; unchecked, they restrict. C_OP_STATUS '1' matches the OpStatus that
    // ComputeLoanFields gives a unit whose rights contain 2.
    if (!B.OpFundRight)
        out += QStringLiteral(" and (C_OP_STATUS = '1')");
    if (!B.StockOpright)
        out += QStringLiteral(" and (C_STOCK_OPRIGHT = '0')");
    return out;
}

QString LoanFirstFilterText(const TLoanFilterBoxes& B)
{
    using F = TLoanFilterBoxes;
    const QString status = Group(B, {{&F::Normal, " or (C_ASSET_STATUS = 0)"},
                                     {&F::Warning, " or (C_ASSET_STATUS = -1)"},
                                     {&F::Stop, " or (C_ASSET_STATUS = -2)"}});
    const QString holdings = Group(B, {{&F::Holding0, " or (EN_ZHSZ <= 0)"}, {&F::Holding1, " or (EN_ZHSZ > 0)"}});
    const QString loans = Group(B, {{&F::Loan1, " or (EN_CUR_LOAN > 0)"}, {&F::Loan0, " or (EN_CUR_LOAN <= 0)"}});
    const QString use = Group(B, {{&F::InUse, " OR (C_STATUS = 1)"}, {&F::NotInUse, " OR (C_STATUS = 2)"}});
    return QStringLiteral("(") + status + QStringLiteral(") and (") + holdings + QStringLiteral(") and (") + loans +
           QStringLiteral(") and (") + use + QStringLiteral(")");
}

// Lead must be an array of exactly three texts, which the parameter type enforces. The status item
// comes last, so the operator items keep their positions whether it is present or not.
QString LoanUnitBaseCondition(const QString& OperatorNo, const char* const (&Lead)[3], bool NormalChecked)
{
    QStringList items;
    for (const char* lead : Lead)
        items << QLatin1String(lead) + QStringLiteral("L_OPERATOR_NO=") + OperatorNo;
    if (!NormalChecked)
        items << QStringLiteral("C_ASSET_STATUS <> '0'");
    return items.join(kSep);
}

QString LoanFirstCondition(const QString& CompanyNo, const QString& OperatorNo)
{
    return QStringLiteral("L_COMPANY_NO=") + CompanyNo + kSep + QStringLiteral(" L_OPERATOR_NO=") + OperatorNo;
}

QString LoanBaseCondition(const QString& CompanyNo, const QString& OperatorNo, bool NormalChecked)
{
    const QString company = QStringLiteral("L_COMPANY_NO=") + CompanyNo;
    QString out = company + kSep + company + kSep + company + kSep + QStringLiteral(" L_OPERATOR_NO=") + OperatorNo;
    // Appended at the end, so the four items before it stay in place. With "正常" unchecked, normal
    // units are left out by the query already and not just by the row filter.
    if (!NormalChecked)
        out += kSep + QStringLiteral("C_ASSET_STATUS <> '0'");
    return out;
}

// Starting with "1=1" keeps the list from being empty when there are no rows. Only the value is
// quoted here; fieldname goes in as it stands, so any literal inside it must have its quotes
// doubled beforehand, as TextContainsCondition does.
QString LoanAdvancedCondition(const TConditionRows& Rows)
{
    QString out = QStringLiteral("1=1");
    for (const TConditionRow& r : Rows)
        out += kSep + r.fieldname + r.fieldtype + QLatin1Char('\'') +
               QString(r.fieldvalue).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return out;
}

TConditionRow TextContainsCondition(const QString& Column, const QString& Text)
{
    // The text stands in a literal of the statement: its quotes doubled.
    const QString t = QString(Text).replace(QLatin1Char('\''), QStringLiteral("''"));
    // The search itself becomes the column expression and is compared with 0, since instr returns
    // the position of a match from 1 and 0 for none. The last two entries keep the column and the
    // text as entered, without doubled quotes.
    return {QStringLiteral("instr(") + Column + QStringLiteral(",'") + t + QStringLiteral("')"), QStringLiteral(">"),
            QStringLiteral("0"), Column, Text};
}

// Commas are put around both the list and the column value, so only whole codes match: for the
// codes 12 and 35 the list is ",12,35,", in which ",12," is found but ",1," is not. Quotes are
// removed from the codes because the list stands inside a literal.
TConditionRow CodeListCondition(const QString& Column, const QStringList& Codes)
{
    QStringList clean;
    for (const QString& c : Codes)
        clean << QString(c).remove(QLatin1Char('\''));
    return {QStringLiteral("instr(',") + clean.join(QLatin1Char(',')) + QStringLiteral(",',','||") + Column +
                QStringLiteral("||',')"),
            QStringLiteral(">"), QStringLiteral("0"), Column, Codes.join(QLatin1Char(','))};
}

int ChosenCount(const QString& CommaList)
{
    return int(CommaList.trimmed().count(QLatin1Char(','))) + 1;
}

// For warn type "2" the lines apply to what is left after the loan, so CompareValue takes the loan
// off while the consulted lines add it. With assets 150, loan 100 and a warning value of 20,
// CompareValue is 50, WarnConsult 120 and LastWarningValue 30; the distance is the same either
// way, 50 - 20 or 150 - 120. For other types the loan changes neither the value nor the lines.
void ComputeLoanFields(TLoanUnitFigures& U)
{
    const bool margin = U.WarnType.trimmed() == QLatin1String("2");
    U.NetAsset = U.TotalAsset;
    U.CompareValue = margin ? U.TotalAsset - U.CurLoan : U.TotalAsset;
    U.WarnConsult = margin ? U.WarningValue + U.CurLoan : U.WarningValue;
    U.StopConsult = margin ? U.StopValue + U.CurLoan : U.StopValue;
    // Right 2 is looked for as a character anywhere in the rights text.
    U.OpStatus = U.Rights.contains(QLatin1Char('2')) ? QStringLiteral("1") : QStringLiteral("0");
    U.OperatorNo = U.TradeOperatorNo;
    U.StockRatio = Finite(U.Holdings / U.TotalAsset);
    U.TotalProfit = U.TotalAsset - U.BeginAsset;
    U.RemGuaranteeFund = U.TotalAsset - U.CurLoan;
    U.RiskRatio = Finite(U.RemGuaranteeFund / U.TotalAsset);
    U.LastWarningValue = U.TotalAsset - U.WarnConsult;
}

// TotalAsset has to be summed first, as the compared value, the ratios and the profit are all
// derived from it.
void ComputeFirstGenerationFields(TLoanFirstFigures& U)
{
    U.TotalAsset = U.Holdings + U.Cash + U.Repo + U.Subject;
    const bool margin = U.WarnType.trimmed() == QLatin1String("2");
    U.CompareValue = margin ? U.TotalAsset - U.CurLoan : U.TotalAsset;
    U.WarnConsult = margin ? U.WarningValue + U.CurLoan : U.WarningValue;
    U.StopConsult = margin ? U.StopValue + U.CurLoan : U.StopValue;
    // The queried lines decide, not the consulted ones.
    U.Status = 0;
    // Reaching a line exactly counts as crossing it. With a warning value of 50 and a stop value
    // of 40, a compared value of 50 gives -1 and 40 gives -2. The stop line is looked at only
    // after the warning line is reached.
    if (U.CompareValue - U.WarningValue <= 0) {
        U.Status = -1;
        if (U.CompareValue - U.StopValue <= 0)
            U.Status = -2;
    }
    U.AssetStatus = U.CurLoan > 0 ? U.Status : 0;
    U.RealProfit = U.Holdings - U.Cost;
    U.ProfitRatio = Finite(U.RealProfit / U.Holdings);
    U.StockRatio = Finite(U.Holdings / U.TotalAsset);
    // What the unit started with is its guarantee fund plus the loan: assets of 130 on a fund of
    // 20 and a loan of 100 give a profit of 10.
    U.TotalProfit = U.TotalAsset - (U.GuaranteeFund + U.CurLoan);
    U.RemGuaranteeFund = U.TotalAsset - U.CurLoan;
    U.RiskRatio = Finite(U.RemGuaranteeFund / U.TotalAsset);
}

namespace {

// Codes are compared without surrounding blanks and an unknown code gives an empty text. The texts
// are UTF-8 literals and need fromUtf8, while the codes are plain ASCII.
QString CodeText(const QString& Code, std::initializer_list<std::pair<const char*, const char*>> Texts)
{
    const QString c = Code.trimmed();
    for (const auto& t : Texts)
        if (c == QLatin1String(t.first))
            return QString::fromUtf8(t.second);
    return QString();
}

}  // namespace

QString SettlementTypeText(const QString& Code)
{
    return CodeText(Code, {{"1", "1-先结息"}, {"2", "2-日结息"}, {"3", "3-月结息"}, {"4", "4-到期一次付"}});
}

QString CalcDayTypeText(const QString& Code)
{
    return CodeText(Code, {{"1", "自然日"}, {"2", "交易日"}});
}

QString CloseOutTypeText(const QString& Code)
{
    return CodeText(Code, {{"0", "0-手动平仓"}, {"1", "1-自动平仓"}});
}

QString LoanStatusText(const QString& Code)
{
    return CodeText(Code, {{"0", "未绑定"}, {"1", "已绑定"}});
}

QString UnitStateText(const QString& Code)
{
    // Every code other than "1", an empty one included, reads as not in use.
    return Code.trimmed() == QLatin1String("1") ? QStringLiteral("使用中") : QStringLiteral("未使用");
}

QString AssetStatusText(const QString& Code)
{
    const QString c = Code.trimmed();
    if (c.isEmpty())
        return QString();
    // Read as a number, so that a text such as "-1.00" is recognised as -1. Other whole numbers
    // are shown with their code in front.
    const int v = int(c.toDouble());
    if (v == 0)
        return QStringLiteral("正常");
    if (v == -1)
        return QStringLiteral("预警");
    if (v == -2)
        return QStringLiteral("止损");
    return c + QStringLiteral("-未知");
}

QString WarnTypeText(const QString& Code)
{
    const QString c = Code.trimmed();
    if (c == QLatin1String("1"))
        return QStringLiteral("1-借款比例");
    if (c == QLatin1String("2"))
        return QStringLiteral("2-保证金比例");
    if (c == QLatin1String("3"))
        return QStringLiteral("3-借款+保证金比例");
    if (c == QLatin1String("4"))
        return QStringLiteral("4-绝对值控制");
    return QString();
}

QString GroupFlagText(const QString& Code)
{
    const QString c = Code.trimmed();
    // Any code but "0" counts as inside the group and stays visible: "3" gives "3-组内".
    return c == QLatin1String("0") ? QStringLiteral("0-组外") : c + QStringLiteral("-组内");
}

// A fraction of 0.1234 gives "12.34%", and 12.5 gives "1,250.00%".
QString RatioText(double Fraction)
{
    return FormatFloatMask(Fraction * 100.0, u"#,##0.00") + QLatin1Char('%');
}

QString IdList(const QStringList& Ids)
{
    QStringList out;
    for (const QString& id : Ids) {
        bool ok = false;
        const double v = id.trimmed().toDouble(&ok);
        // The bound of 1e15 keeps the value in the range where a double holds every whole number
        // exactly and the conversion to qint64 cannot overflow. " 12 " passes as 12, while "12.5"
        // and "abc" are dropped. If nothing passes, the result is an empty text.
        if (ok && std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            out << QString::number(qint64(v));
    }
    return out.join(QLatin1Char(','));
}

// The set answers whether an item was seen; the list keeps the order. Items differing in case or
// blanks are different items.
QStringList Distinct(const QStringList& Items)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& i : Items)
        if (!seen.contains(i)) {
            seen.insert(i);
            out << i;
        }
    return out;
}

// Only the joined names are measured, not the prefix or the other texts. The opening bracket is
// added here but the closing one is not, so Rest has to begin with it.
QString NamesQuestion(const QString& Prefix, const QStringList& Names, int MaxBytes, const QString& Named,
                      const QString& Rest, const QString& Unnamed)
{
    const QString joined = Names.join(QLatin1Char(','));
    if (GbkByteLength(joined) <= MaxBytes)
        return Prefix + Named + QLatin1Char('[') + joined + Rest;
    return Prefix + Unnamed;
}

// Ids goes into the text unchanged and must therefore be a result of IdList that is not empty;
// company and operator are passed through IdList here. Freezing turns the rights "123" into "13",
// giving back turns "13" into "132". The INSTR condition leaves out units already in the wanted
// state, so a 2 is not appended twice and no journal row is written without a change.
QString UnitRightsBlock(const QString& Ids, bool Freeze, const TRightsStamp& Stamp, bool Journal)
{
    const QString rights = Freeze ? QStringLiteral("REPLACE(T.VC_RIGHTS,'2','')") : QStringLiteral("T.VC_RIGHTS || '2'");
    const QString holds = Freeze ? QStringLiteral("INSTR(T.VC_RIGHTS,'2') > 0")
                                 : QStringLiteral("INSTR(T.VC_RIGHTS,'2') = 0");
    const QString date = QString::number(Stamp.Date);
    const QString time = QString::number(Stamp.Time);
    // The time is padded to six digits so that date and time join to a fixed length: 93005 becomes
    // "093005". Without the zero, a morning time would give a shorter and therefore smaller number
    // than it should.
    const QString stamp = QStringLiteral("%1%2").arg(Stamp.Date).arg(Stamp.Time, 6, 10, QLatin1Char('0'));
    const QString company = IdList({Stamp.CompanyNo});
    const QString op = IdList({Stamp.OperatorNo});
    // The subquery limits the change to the operators who trade the unit; rights of other
    // operators on the same unit stay as they are.
    const QString update = QStringLiteral("UPDATE topfundright t SET t.vc_rights = ") +
                           (Freeze ? QStringLiteral("REPLACE(t.vc_rights,'2','')") : QStringLiteral("t.vc_rights || '2'")) +
                           QStringLiteral(" WHERE t.L_ASSET_ID IN (") + Ids + QStringLiteral(") AND ") +
                           (Freeze ? QStringLiteral("INSTR(t.vc_rights,'2') > 0")
                                   : QStringLiteral("INSTR(t.vc_rights,'2') = 0")) +
                           QStringLiteral(
                               " AND t.l_operator_no IN (SELECT a.l_trade_operatorno FROM tloansubaccount a WHERE "
                               "a.l_asset_id = t.l_asset_id)");
    // A single statement, so it carries no closing semicolon; the block below adds the one it
    // needs.
    if (!Journal)
        return update;
    // The journal names each operator on the unit he trades; the update changes exactly those.
    return QStringLiteral("begin INSERT INTO TCHECKOPFUNDRIGHT (L_COMPANY_NO, VC_RIGHTS, L_BASECOMBI_ID, L_ASSET_ID, "
                          "C_LAYER, L_OPERATOR_NO, L_INPUT_NO, L_INPUT_DATE, L_INPUT_TIME, L_CHECK_DATE, L_CHECK_TIME, "
                          "L_CHECK_DATETIME, L_INPUT_OPERATOR, L_CHECK_OPERATOR, C_INPUT_FLAG, C_CHECK_FLAG, "
                          "VC_INPUT_REASON, L_ROLE_ID, L_FUND_ID) SELECT ") +
           company + QStringLiteral(", ") + rights +
           QStringLiteral(", -1, T.L_ASSET_ID, T.C_LAYER, T.L_OPERATOR_NO, SEQCHECKINPUTNO.NEXTVAL, ") + date +
           QStringLiteral(", ") + time + QStringLiteral(", ") + date + QStringLiteral(", ") + time + QStringLiteral(", ") +
           stamp + QStringLiteral(", ") + op + QStringLiteral(", ") + op +
           QStringLiteral(", '3', '2', '', -1, TA.L_FUND_ID FROM TASSET TA, TLOANSUBACCOUNT A, TOPFUNDRIGHT T "
                          "WHERE T.L_ASSET_ID IN (") +
           Ids +
           QStringLiteral(") AND T.L_OPERATOR_NO = A.L_TRADE_OPERATORNO AND T.L_ASSET_ID = A.L_ASSET_ID AND "
                          "TA.L_ASSET_ID = A.L_ASSET_ID AND ") +
           holds + QStringLiteral("; ") + update + QStringLiteral("; end;");
}

TLoanMessagePass::TLoanMessagePass(std::function<qint64()> Tick) : tick_(std::move(Tick)) { }

// Only the counts start over. The times in last_ stay, so the intervals run across passes.
void TLoanMessagePass::Begin()
{
    WarningCount = StopCount = 0;
}

// Returns a message owned by the caller, or nullptr when none is to be sent. DueStatus, if set,
// decides whether the unit is due and which interval applies; Status decides which text is written
// and which counter goes up.
std::unique_ptr<RSendMsg> TLoanMessagePass::Row(const TLoanMessageRow& Row)
{
    const QString& due = Row.DueStatus.isEmpty() ? Row.Status : Row.DueStatus;
    const bool dueWarning = due == QLatin1String("-1");
    const bool dueStop = due == QLatin1String("-2");
    if (!dueWarning && !dueStop)
        return nullptr;
    const bool warning = Row.Status == QLatin1String("-1");
    const bool stop = Row.Status == QLatin1String("-2");
    const qint64 now = tick_();
    // One time per unit serves both lines, so a unit moving from warning to stop is measured from
    // its last due time with the stop interval. The interval must have fully passed: with 3600000
    // ms and a last time of 1000, the clock value 3601000 is still too early and 3601001 is due.
    const auto seen = last_.constFind(Row.UnitId);
    // A unit without an earlier message is due at once, however young the clock.
    if (seen != last_.constEnd() && seen.value() + (dueStop ? StopIntervalMs : WarnIntervalMs) >= now)
        return nullptr;
    // Stored before the checks below, so a row that then yields no message has started its
    // interval all the same.
    last_.insert(Row.UnitId, now);
    // Due by its lines, but a unit without a loan is no unit to warn about.
    if ((!warning && !stop) || Row.MarketValue < 0.01)
        return nullptr;
    auto m = std::make_unique<RSendMsg>();
    const QString unit = QStringLiteral("单元[") + Row.UnitName;
    if (stop) {
        m->Title = unit + QStringLiteral("]需要止损");
        m->Content = QStringLiteral("警告：\r\n") + unit + QStringLiteral("]总资产[") + LoanAmountText(Row.TotalAsset) +
                     QStringLiteral("]到达止损值[") + LoanAmountText(Row.StopValue) + QLatin1Char(']');
        ++StopCount;
    } else {
        m->Title = unit + QStringLiteral("]到达预警");
        m->Content = QStringLiteral("提醒：\r\n") + unit + QStringLiteral("]总资产[") + LoanAmountText(Row.TotalAsset) +
                     QStringLiteral("]到达预警值[") + LoanAmountText(Row.WarningValue) + QLatin1Char(']');
        ++WarningCount;
    }
    bool number = false;
    // Read as a double and cut to a whole number, so that "12.00" still names operator 12.
    const double trader = Row.TraderNo.trimmed().toDouble(&number);
    if (Row.TraderNo.trimmed().isEmpty() || !number)
        return nullptr;
    m->UnitId = Row.UnitId;
    m->UnitName = Row.UnitName;
    m->OperatorNo = int(trader);
    m->OperatorName = Row.TraderName;
    return m;
}

QString LoanAmountText(double Value)
{
    return FormatFloatMask(Value, u"#,##0.00");
}

// Both outputs are cleared first, so that no earlier text remains for a status without a notice.
// Status and WarnType are compared as they stand and have to arrive without blanks. For warn type
// "2" the caller passes the remaining guarantee fund as Compared, since the text names it so.
void LoanNoticeTexts(const QString& Status, const QString& WarnType, const QString& UnitName, double Compared,
                     double Warning, double Stop, QString& Title, QString& Content)
{
    Title.clear();
    Content.clear();
    const QString measure = WarnType == QLatin1String("2") ? QStringLiteral("剩余可用保证金") : QStringLiteral("总资产");
    const QString unit = QStringLiteral("单元[") + UnitName;
    if (Status == QLatin1String("-2")) {
        Title = unit + QStringLiteral("]需要止损");
        Content = QStringLiteral("警告：\r\n") + unit + QLatin1Char(']') + measure + QLatin1Char('[') +
                  LoanAmountText(Compared) + QStringLiteral("]到达止损值[") + LoanAmountText(Stop) + QLatin1Char(']');
    } else if (Status == QLatin1String("-1")) {
        Title = unit + QStringLiteral("]到达预警");
        Content = QStringLiteral("提醒：\r\n") + unit + QLatin1Char(']') + measure + QLatin1Char('[') +
                  LoanAmountText(Compared) + QStringLiteral("]到达预警值[") + LoanAmountText(Warning) + QLatin1Char(']');
    }
}

// The limits are passed separately because they belong to the security and are not part of the
// quote. An empty code also ends at the last price.
double LoanCloseOutPrice(const QString& Quote, const TLoanQuote& Q, double DownLimit, double UpLimit)
{
    const QString c = Quote.trimmed();
    if (c == QLatin1String("2"))
        return Q.Bid1;
    if (c == QLatin1String("3"))
        return Q.Ask1;
    if (c == QLatin1String("4"))
        return Q.Bid3;
    if (c == QLatin1String("5"))
        return Q.Ask3;
    if (c == QLatin1String("6"))
        return Q.Bid5;
    if (c == QLatin1String("7"))
        return Q.Ask5;
    if (c == QLatin1String("8"))
        return DownLimit;
    if (c == QLatin1String("9"))
        return UpLimit;
    return Q.Last;
}

double LoanCloseOutValue(double Amount, double Price, bool Bond, const QString& InterestFlag, double Interest)
{
    // Both conditions must hold: a bond with another flag, or another security with flag "1", is
    // valued at amount times price alone.
    if (Bond && InterestFlag.trimmed() == QLatin1String("1"))
        return Amount * Price * (1 + Interest);
    return Amount * Price;
}

// Joined, the pieces for 10:15 with 2 warnings and 1 stop read
// "[10:15]当前[2]个触警,[1]个止损,合计发送消息[3]条". The numbers stand at the odd positions, counted from 0, and
// the last is the sum of the other two.
QStringList LoanCounterTexts(const QString& Time, int Warnings, int Stops)
{
    return {QLatin1Char('[') + Time + QStringLiteral("]当前["),
            QString::number(Warnings),
            QStringLiteral("]个触警,["),
            QString::number(Stops),
            QStringLiteral("]个止损,合计发送消息["),
            QString::number(Warnings + Stops),
            QStringLiteral("]条")};
}

void OpenLoanPriceSets(TKwDataSet& Rows, qlonglong CompanyNo)
{
    // The company number is handed over as a named parameter instead of being written into the
    // text. The statement has no ordering, so the order of the rules must not be relied on.
    SqlRows(Rows, QStringLiteral("SELECT * FROM tloanpriceset t where l_company_no = :company"),
            {{QStringLiteral("company"), CompanyNo}});
}

void OpenLoanParamSet(TKwDataSet& Rows, qlonglong CompanyNo)
{
    SqlRows(Rows, QStringLiteral("SELECT * FROM tloanparamset t where l_company_no = :company"),
            {{QStringLiteral("company"), CompanyNo}});
}

}  // namespace orders
