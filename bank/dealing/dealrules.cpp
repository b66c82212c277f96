/*
 * Turns status letters, parameters and query rows into what the desk shows and the SQL conditions
 * it adds. Nothing is kept between calls: settings, lines and rows come in, and flags, colours or
 * text go out, with the history flag and the binds written through references. Both condition
 * builders run through one helper and differ in start text, date field and the way values are
 * written. In the button and colour rules the order of the statements decides which rule wins.
 */
#include "bank/dealing/dealrules.h"

#include "framework/ui/business/banklists.h"
#include "framework/data/common/kwpublic.h"
#include "orders/services/views/formunitcolorset.h"

#include <algorithm>
#include <cmath>

namespace bank {

namespace {

// The size test keeps out an empty code, which contains() would otherwise find in every list, and
// codes of several letters.
bool In(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QString::fromLatin1(Letters).contains(Code);
}

}  // namespace

// The header's extern declaration gives this array external linkage; a const at namespace scope
// would otherwise be local to this file.
const qint64 kDealColourDefaults[7] = {255, 19865, 32768, 8404992, 128, 8421376, 16711935};

// Right "5" opens the review pages and right "4" the dealing pages, with parameters and class
// lists narrowing them further. InstrDealInfo and DialogueOffer depend on neither right.
TBankTradePages BankTradePages(const TBankTradeSettings& s)
{
    TBankTradePages p;
    const bool review = s.Rights.contains(QLatin1Char('5'));
    // Class "T" is enough by itself, while class "a" counts only with credit lending on.
    p.CheckInquire = review && s.Inquiry &&
                     (s.NeedCheckClasses.contains(QLatin1Char('T')) ||
                      (s.NeedCheckClasses.contains(QLatin1Char('a')) && s.CreditLending));
    p.InstrDealInfo = true;
    // The review window of the bond and repo classes: the desk hosts it on its own page 交易复核.
    p.CheckBondTrade = review && std::any_of(s.NeedCheckClasses.begin(), s.NeedCheckClasses.end(),
                                             [](QChar c) { return QStringLiteral("2KSfg").contains(c); });
    // Credit lending's reviews on a page of their own, as the bond and repo classes have theirs.
    p.CheckCreditLending = review && s.CreditLending && s.NeedCheckClasses.contains(QLatin1Char('Z'));
    if (s.Rights.contains(QLatin1Char('4'))) {
        p.Inquery = s.Inquiry;
        p.Deal = true;
        p.LongTerm = s.LongTerm == QLatin1String("1");
        p.BuyOutRepoTrade = s.BuyOutRepo == QLatin1String("1");
        p.CreditLending = s.CreditLending;
    }
    p.DialogueOffer = s.DialogueOffer == QLatin1String("1");
    return p;
}

// The text starts with " and", so it must follow an existing condition in a statement that has the
// aliases a and b. A DealMode other than "1" takes the review branch, where the three boxes have
// no effect.
QString DealStatusFilter(const QString& DealMode, const QString& BusinessKind, bool Completed, bool Cancelled, bool Modified,
                         const QString& NeedCheckClasses)
{
    if (DealMode == QLatin1String("1")) {
        // Each box adds its "or" inside one bracket and so widens that status list alone:
        // Completed by itself gives deal status 1, 2 or 3 with instruction status still 1 or 4.
        QString s = QStringLiteral(" and (b.c_deal_execute_status in ('1','2') ");
        if (Completed)
            s += QStringLiteral(" or b.c_deal_execute_status = '3' ");
        s += QStringLiteral(") and (a.c_instruction_status in ('1','4') ");
        if (Cancelled)
            s += QStringLiteral(" or a.c_instruction_status = '3' ");
        if (Modified)
            s += QStringLiteral(" or a.c_instruction_status = '2' ");
        return s + QStringLiteral(" ) ");
    }
    // Classes outside the review list are left out; the placeholder keeps the list non-empty.
    QString skip = QStringLiteral("'#'");
    // With "2K" under review, skip becomes '#','S','f','Z','g'. Classes other than these six are
    // not excluded here.
    for (const char* c : {"2", "K", "S", "f", "Z", "g"})
        if (!NeedCheckClasses.contains(QLatin1String(c)))
            skip += QStringLiteral(",'") + QLatin1String(c) + QLatin1Char('\'');
    QString s = QStringLiteral(" and exists (select 1 from tcheckbankrealdeal k where k.l_date = b.l_date"
                               " and k.l_daily_instruction_no = b.l_daily_instruction_no"
                               " and k.l_index_daily_modify = b.l_index_daily_modify"
                               " and k.l_stock_serial_no = b.l_stock_serial_no and k.c_check_status in ('1','2','5'))"
                               " and a.c_instruction_status in ('1','4') and a.c_busin_class not in (") +
                skip + QStringLiteral(") ");
    // If "Z" was put into skip above, the two conditions exclude each other and no line comes
    // back.
    if (BusinessKind == QLatin1String("2"))
        s += QStringLiteral(" and a.c_busin_class = 'Z' ");
    return s;
}

// The tolerance absorbs floating-point noise: 100.000005 against 100 differs by less than 1e-5 and
// is not above. For P up to 10 the finer 1e-9 applies, so 0.500001 is above 0.5.
bool CompletionAbove(double P, double T)
{
    const double tolerance = P > 10 ? 1e-5 : 1e-9;
    return P - T > tolerance;
}

// The rules run as successive overrides, so a grant moved below a withdrawal would change the
// result. With deal status "2" and instruction status "4" the first block grants Rollback, and the
// later "13" test takes it back.
TDealButtons DealButtonRules(const TDealLineState& l)
{
    TDealButtons b;
    const QString& D = l.DealStatus;
    const QString& S = l.InstrStatus;
    // Dealing is open and reviewing shut until the rules below say otherwise.
    b.RealDeal = true;
    b.Check = false;
    // Reversal: a line with deals, or one with review entries where review is on.
    if (In(D, "23") && In(S, "134")) {
        // Rollback follows the line's state alone; DealRollBack also needs the tab with the rows
        // to be active, the deal tab here and the review tab in the other branch.
        b.Rollback = true;
        b.DealRollBack = l.DealTabActive;
    } else {
        b.Rollback = b.DealRollBack = false;
        if (l.NeedCheck && !l.CheckRowsEmpty) {
            b.Rollback = true;
            b.DealRollBack = l.CheckTabActive;
        }
    }
    // "Done" for a line dealing whose deals passed the completion threshold.
    b.InstrDone = D == QLatin1String("2") && In(S, "14") && CompletionAbove(l.Complete, l.Threshold);
    // Agreed repos ("f", "g") are not reversed here.
    if (In(l.BusinClass, "fg"))
        b.Rollback = false;
    // Only an instruction at status "1" or "3" is reversed.
    if (!In(S, "13"))
        b.Rollback = b.DealRollBack = false;
    // Only an instruction at status "1" is dealt, reviewed or set done.
    if (S != QLatin1String("1"))
        b.InstrDone = b.RealDeal = b.Check = false;
    // A dialogue offer for the classes that have one, on a line not finished, with 60724.
    b.DialogueOffer = In(l.BusinClass, "2Sfg") && In(S, "14") && In(D, "12") && l.DialogueOfferOn;
    // A sell-back ("B") is not reversed nor offered, and is dealt only on its end date.
    if (l.Direction == QLatin1String("B")) {
        b.Rollback = b.DialogueOffer = false;
        if (l.EndDate != l.BusinessDate)
            b.RealDeal = b.DealRollBack = false;
    }
    return b;
}

TDealTabs DealTabRules(const QString& BusinClass, const QString& Direction, const QString& PledgeClasses, bool HistoryMode,
                       bool NeedCheck, bool DialogueOfferOn)
{
    TDealTabs t;
    // The empty test matters because contains() is true for an empty text, so a line without a
    // class would otherwise pass as pledged.
    t.Entrust = !BusinClass.isEmpty() && PledgeClasses.contains(BusinClass) && Direction == QLatin1String("5") &&
                !HistoryMode;
    t.Dialogue = DialogueOfferOn && In(BusinClass, "2Sfg");
    t.Check = NeedCheck;
    return t;
}

// The instruction's status is tested before the deal's, so a cancelled instruction whose deals are
// done gives dcCancelled. Direction matters only for deal status "1" or "2".
TDealColour DealRowColour(const QString& S, const QString& D, const QString& R)
{
    if (S == QLatin1String("3"))
        return dcCancelled;
    if (S == QLatin1String("2"))
        return dcModified;
    if (D == QLatin1String("3"))
        return dcDone;
    if (In(R, "35")) {
        if (D == QLatin1String("1"))
            return dcBuyUndone;
        if (D == QLatin1String("2"))
            return dcBuyPart;
    }
    if (In(R, "46B")) {
        if (D == QLatin1String("1"))
            return dcSellUndone;
        if (D == QLatin1String("2"))
            return dcSellPart;
    }
    return dcNone;
}

// Rounds to hundredths first, unlike CompletionAbove: 95.004 against a threshold of 95 becomes
// 95.00 and is not bold.
bool CompletionBold(const QString& S, const QString& D, double Complete, double Threshold)
{
    return S == QLatin1String("1") && D == QLatin1String("2") && RoundToPowerOfTen(Complete, -2) > Threshold;
}

QColor DealColourFromText(const QString& Text, qint64 Default)
{
    bool number = false;
    const qint64 v = Text.trimmed().toLongLong(&number);
    if (number)
        return FromBgrValue(v);
    return orders::TextToColor(Text, FromBgrValue(Default));
}

namespace {

// A row a.l_date, =, 20240102 becomes " and  a.l_date='20240102' " as text, or ends in ":v0" with
// Binds. If several rows name the date field, the last one sets History.
QString BuildCondition(const TConditionRows& Rows, const QString& Start, const char* DateField, int Today, bool& History,
                       TSqlBinds* Binds = nullptr)
{
    QString text = Start;
    for (const TConditionRow& r : Rows) {
        QString value = r.fieldvalue;
        if (Binds) {
            // The name is taken before the append, so the number equals the bind's index in the
            // list.
            const QString name = QStringLiteral("v") + QString::number(Binds->size());
            Binds->append({name, value});
            value = QLatin1Char(':') + name;
        } else {
            // Quotes are doubled before the outer ones are added; the other way round the
            // enclosing quotes would be doubled too.
            value.replace(QLatin1Char('\''), QStringLiteral("''"));
            value = QLatin1Char('\'') + value + QLatin1Char('\'');
        }
        text += QStringLiteral(" and  ") + r.fieldname + r.fieldtype + value + QStringLiteral(" ");
        if (r.fieldname.trimmed().compare(QLatin1String(DateField), Qt::CaseInsensitive) == 0)
            History = r.fieldvalue.trimmed() != QString::number(Today);
    }
    return text;
}

}  // namespace

QString BuildAdvQueryCondition(const TConditionRows& Rows, int Today, bool& History)
{
    return BuildCondition(Rows, QStringLiteral("and (1=1)"), "a.l_date", Today, History);
}

QString BuildSummaryCondition(const TConditionRows& Rows, int Today, bool& History, TSqlBinds& Binds)
{
    // Names are numbered from the list's size, so it must be empty for them to start at v0.
    Binds.clear();
    return BuildCondition(Rows, QStringLiteral("  and  (1=1)"), "d.l_date", Today, History, &Binds);
}

// With server date 20240105, the range 20240102 to 20240105 is refused as mixing history and
// current data, while 20240105 to 20240105 or a range ending earlier passes.
QString DealQueryDateRefusal(int Begin, int End, int Server)
{
    // Compared as texts, as the dates are written.
    const QString b = QString::number(Begin), e = QString::number(End), s = QString::number(Server);
    if (e > s)
        return QStringLiteral("结束日期不能晚于系统日期");
    if (b > e)
        return QStringLiteral("起始日期不能晚于结束日期");
    if (b < s && e == s)
        return QStringLiteral("不能同时查询当前数据和历史数据");
    return QString();
}

// Settlement dates are checked only against each other and may lie after the server date; the deal
// dates may not.
QString DealInfoQueryDateRefusal(QDate DealBegin, QDate DealEnd, QDate SettleBegin, QDate SettleEnd, QDate Server)
{
    if (DealBegin > DealEnd || SettleBegin > SettleEnd)
        return QStringLiteral("开始时间不能晚于结束时间");
    if (DealBegin < DealEnd && DealEnd == Server)
        return QStringLiteral("历史和当前不能同时查询");
    if (DealEnd > Server || DealBegin > Server)
        return QStringLiteral("不能大于系统时间");
    return QString();
}

}  // namespace bank
