/*
 * Works out repo and bond figures for an order line and decides whether the line may go on.
 * Security, bond and fund rows come from the in-memory stores; fees, base prices and yields come
 * by SQL. The longest path is CheckRepoBreakEvenPrice: GetRepoBasePrice supplies the limit and how
 * strict it is, CalcRepoActualPrice finds seat, holder and fee ratio and passes them to
 * RepoActualRate, and the two rates are compared. The two bond end date checks share one question
 * text and differ in who puts it to the user. No state is kept between calls.
 */
#include "orders/services/instr/instrrepo.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <QDate>

#include <cmath>

namespace orders {

namespace {

// A null pointer becomes an empty string, so callers can compare cache fields without a null test
// of their own.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// The result can be null; callers test it before reading a field.
const RStockinfo* Security(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

QString MarketOf(const QString& InterCode)
{
    const RStockinfo* s = Security(InterCode);
    return s ? Text(s->Market) : QString();
}

// "5" is the borrowing side and "6" the lending side, as the two message texts of
// CheckRepoBreakEvenPrice tell them apart.
bool IsRepo(const QString& Direction)
{
    return Direction == QLatin1String("5") || Direction == QLatin1String("6");
}

// The float as plain decimal text, no exponent.
QString FloatText(double v)
{
    // Ten decimals, then trailing zeros go: 101.25 becomes "101.2500000000" and then "101.25", 100
    // becomes "100". The text is spliced into SQL as a number, so digits past the tenth decimal
    // are lost there.
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// Dates are yyyyMMdd integers and have to pass through QDate to cross a month end: 20240131 plus 1
// is 20240201, not 20240132. A number that is no date, such as 0, comes back unchanged.
int DateShift(int Date, int Days)
{
    const QDate d = QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd")).addDays(Days);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toInt() : Date;
}

// Calendar days, negative when To lies before From: 20240228 to 20240301 is 2, as 2024 is a leap
// year. 0 also stands for an invalid date on either side.
int DaysBetween(int From, int To)
{
    const QDate a = QDate::fromString(QString::number(From), QStringLiteral("yyyyMMdd"));
    const QDate b = QDate::fromString(QString::number(To), QStringLiteral("yyyyMMdd"));
    return a.isValid() && b.isValid() ? int(a.daysTo(b)) : 0;
}

int CacheBusinessDate()
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    const RSystemInfo* s = sys->GetSystemInfo();
    return s ? s->BusinessDate : 0;
}

// Logs the text before raising it. Since it does not return, code after a failed check can rely on
// the value being there.
[[noreturn]] void RaiseLogged(const QString& text)
{
    WriteDebugLog(text);
    throw KwError(text);
}

}  // namespace

double RoundHalfEven(double Value, int Decimals)
{
    const double scale = std::pow(10.0, Decimals);
    const double x = Value * scale;
    // floor keeps frac in 0..1 for negative values too: -2.5 gives below -3 and frac 0.5, and the
    // odd -3 moves up to -2.
    const double below = std::floor(x);
    const double frac = x - below;
    double r;
    // The tolerance catches ties that binary fractions miss: 1.015 * 100 is slightly under 101.5,
    // yet counts as a tie and goes to the even 102, giving 1.02. 0.125 to two places is 12.5, and
    // 12 is already even, giving 0.12.
    if (std::fabs(frac - 0.5) < 1e-7)
        r = std::fmod(below, 2.0) == 0 ? below : below + 1;
    else
        r = std::round(x);
    return r / scale;
}

double CalcBondYield(const QString& InterCode, int Date, double Price, const QString& Kind)
{
    // Date 0 leaves the choice of day to the database's own sf_init_date. Date and price go in as
    // number text, code and kind as binds.
    const QString d = Date == 0 ? QStringLiteral("sf_init_date") : QString::number(Date);
    const double y = SqlValue(QStringLiteral(" select round(sf_get_bond_yield(") + d + QStringLiteral(", :code, ") +
                                  FloatText(Price) + QStringLiteral(", 0, :kind)*100,4) ProfitRatio from dual "),
                              {{QStringLiteral("code"), InterCode}, {QStringLiteral("kind"), Kind}})
                         .toDouble();
    if (FloatGreater(y, 100) || FloatLess(y, 0))
        return 0;
    return y;
}

// The result is in calendar days between two trade dates, so weekends and holidays inside the span
// count: 20240304 to 20240311 is 7.
int CalcTradeSpanDays(int Days, const QString& Market)
{
    const int today = CacheBusinessDate();
    const int first = OffsetTradeDate(today, 1, Market, 1);
    int last = OffsetTradeDate(today, Days + 1, Market, 1);
    // If the trade date before last falls earlier than today plus Days calendar days, last moves
    // on by one trade date. This happens at most once.
    if (OffsetTradeDate(last, -1, Market, 1) < DateShift(today, Days))
        last = OffsetTradeDate(last, 1, Market, 1);
    return DaysBetween(first, last);
}

// The holder comes back both ways, as the result and in Holder. It is cleared first, so text from
// an earlier call cannot survive; markets "1", "2" and "7" stay empty without a lookup.
QString GetVirtualStockholder(const QString& Market, QString& Holder)
{
    Holder.clear();
    if (Market == QLatin1String("1") || Market == QLatin1String("2") || Market == QLatin1String("7"))
        return Holder;
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    if (const REntrustStockHolder* h = holders->GetStockHolder(0, Market))
        Holder = Text(h->StockholderId);
    return Holder;
}

double CalcRepoActualPrice(int FundId, int CombiId, const QString& InterCode, const QString& Direction, int TermDays,
                           int UsedDays, double Rate)
{
    if (!IsRepo(Direction))
        return 0;
    const RStockinfo* s = Security(InterCode);
    const QString market = s ? Text(s->Market) : QString();
    int a = TermDays;
    const int b = UsedDays;
    // In market "5" the days given replace the term, so interest and annualising use the same day
    // count.
    if (market == QLatin1String("5"))
        a = b;
    // Without a term or occupied days there is nothing to annualise, and RepoActualRate would
    // divide by zero days; the rate goes back without fees.
    if (a < 1 || b < 1)
        return Rate;
    QString seat, holder;
    int decimals = 3;
    if (market == QLatin1String("5")) {
        GetVirtualSeatAndHolder(market, seat, holder);
        decimals = 4;
    } else {
        // accounts belong to funds: look them up by the combination's fund
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis->GetCombi(CombiId);
        // A combination missing from the cache falls back to the fund passed in.
        const int owner = c ? c->FundId : FundId;
        holder = GetFirstStockholder(market, owner);
        if (holder.isEmpty())
            throw KwError(QStringLiteral("取不到股东"));
        seat = GetFirstTradeSeat(holder, market, owner);
        if (seat.isEmpty())
            throw KwError(QStringLiteral("取不到席位"));
    }
    // These conditions tie the inner fee rows to the outer one, so the choice between own and
    // general rows is made separately for each fee type.
    const QString same = QStringLiteral(" and b.l_fund_id = a.l_fund_id and b.c_fee_type = a.c_fee_type"
                                        " and b.vc_inter_code = a.vc_inter_code and b.c_stock_type = a.c_stock_type"
                                        " and b.c_market_no = a.c_market_no");
    // Holder and seat are each matched on their own: if no fee row names this holder, the 'N.A.'
    // rows apply, and likewise for the seat. A fee type may thus use the row of a specific holder
    // with a general seat. Fee type '9' stays out of the sum.
    const double f =
        SqlValue(QStringLiteral(
                     " select sum(en_face_value_ratio+en_balance_ratio) ratio    from tfee a   where a.c_fee_type <> '9'"
                     "     and a.l_fund_id = :fund     and a.vc_inter_code = :code     and a.c_stock_type = :type     "
                     "and a.c_market_no = :market     and a.vc_stockholder_id = decode((select count(*) from tfee b "
                     "where b.vc_stockholder_id = :holder") +
                     same +
                     QStringLiteral("),0,'N.A.',:holder)     and a.vc_seat_id = decode((select count(*) from tfee b where "
                                    "b.vc_seat_id = :seat") +
                     same + QStringLiteral("),0,'N.A.',:seat)"),
                 {{QStringLiteral("fund"), FundId},
                  {QStringLiteral("code"), s ? Text(s->InterCode) : InterCode},
                  {QStringLiteral("type"), s ? Text(s->StockType) : QString()},
                  {QStringLiteral("market"), market},
                  {QStringLiteral("holder"), holder},
                  {QStringLiteral("seat"), seat}})
            .toDouble();
    return RepoActualRate(market, Direction, a, b, Rate, f, decimals);
}

// Raises for markets "1", "2" and "7" even when a seat exists, since GetVirtualStockholder leaves
// their holder empty. Seat is already set when the holder check raises.
void GetVirtualSeatAndHolder(const QString& Market, QString& Seat, QString& Holder)
{
    // the virtual seat and holder are the ones of fund 0 in that market
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    const REntrustStockHolder* v = holders->GetStockHolder(0, Market);
    Seat = v ? Text(v->SeatId) : QString();
    if (Seat.isEmpty())
        RaiseLogged(QStringLiteral("取不到虚拟席位"));
    GetVirtualStockholder(Market, Holder);
    if (Holder.isEmpty())
        RaiseLogged(QStringLiteral("取不到虚拟股东"));
}

// UsedDays must not be 0. Fees raise the borrower's rate ("5") and lower the lender's. With rate
// 3.65, 7 days for both counts, fee ratio 0.00001 and 365 days, "5" gives (0.0007 + 0.00001) * 100
// * 365 / 7 = 3.702 at three decimals, and "6" gives 3.598.
double RepoActualRate(const QString& Market, const QString& Direction, int TermDays, int UsedDays, double Rate,
                      double FeeRatio, int Decimals)
{
    const double y = Market == QLatin1String("1") ? 360 : 365;
    const double a = TermDays, b = UsedDays, f = FeeRatio;
    double r;
    if (Market == QLatin1String("1")) {
        // Market "1" goes through the repurchase amount per 100, itself rounded to 8 places before
        // the fee: rate 3.6 over 10 days gives 100.1, and a fee ratio of 0.0001 makes it 100.11,
        // or 3.96 a year. Decimals is not used in this branch.
        const double t = RoundHalfEven((Rate / 100 * a / y + 1) * 100, 8);
        r = Direction == QLatin1String("5") ? ((t + 100 * f) / 100 - 1) * 100 * y / b
                                            : ((t - 100 * f) / 100 - 1) * 100 * y / b;
        return RoundHalfEven(r, 8);
    }
    r = Direction == QLatin1String("5") ? (Rate / 100 * a / y + f) * 100 * y / b : (Rate / 100 * a / y - f) * 100 * y / b;
    return RoundHalfEven(r, Decimals);
}

// The tightest limit wins: the lowest ceiling for borrowing, the highest floor for lending. Day
// ranges include both ends.
double GetRepoBasePrice(int FundId, const QString& Direction, int Days, QString& ControlType)
{
    const QString head =
        Direction == QLatin1String("5")
            ? QStringLiteral(" select min(en_base_price) price,nvl(c_control_type,'1') c_ctltype from thgbaseprice ")
            : QStringLiteral(" select max(en_base_price) price,nvl(c_control_type,'1') c_ctltype from thgbaseprice ");
    // The fund's own rows come first; those under fund -1 are read only when it has none for this
    // direction and term, and the two are not mixed.
    for (const int fund : {FundId, -1}) {
        TKWQuery q;
        q.SetSyncReq(true);
        SetBoundSql(
            q,
            head + QStringLiteral(" where l_fund_id = :fund and c_entrust_direction = :direction"
                                  " and l_begin_day<= :days and l_end_day>= :days"
                                  " group by l_fund_id,nvl(c_control_type,'1') "),
            {{QStringLiteral("fund"), fund}, {QStringLiteral("direction"), Direction}, {QStringLiteral("days"), Days}});
        q.Open();
        if (!q.IsEmpty()) {
            q.First();
            ControlType = q.FieldByName(QStringLiteral("c_ctltype")).AsString();
            return q.FieldByName(QStringLiteral("price")).AsFloat();
        }
    }
    // No limit found: callers read the 0 as nothing to check against.
    ControlType = QStringLiteral("1");
    return 0;
}

// True means the order may go on. Actual is left untouched when the direction is no repo or the
// price is not above 0. Message is filled only when the limit is crossed.
bool CheckRepoBreakEvenPrice(int FundId, int CombiId, const QString& Direction, const QString& InterCode, int Days,
                             double Price, double& Actual, QString& Message, bool Ask)
{
    Message.clear();
    if (!IsRepo(Direction) || !(Price > 0))
        return true;
    // the repo term of the security; an exchange-free market ("5") takes the days given
    const RStockinfo* s = Security(InterCode);
    int a = s ? s->RepoDays : 0;
    if (MarketOf(InterCode) == QLatin1String("5"))
        a = Days;
    QString control = QStringLiteral("1");
    const double base = GetRepoBasePrice(FundId, Direction, a, control);
    // Runs before the base is tested, so the caller gets Actual even without a limit, and a
    // missing holder or seat raises in that case too.
    Actual = CalcRepoActualPrice(FundId, CombiId, InterCode, Direction, a, Days, Price);
    const bool financing = Direction == QLatin1String("5");
    // A rate equal to the base passes. With base 4, borrowing at 4.2 or lending at 3.8 crosses it.
    if (!(base > 0) || !(financing ? Actual > base : Actual < base))
        return true;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fi = funds->GetFund(FundId);
    const auto fmt = [](double v) { return FormatFloatMask(v, u"##0.0000"); };
    const QString text = QStringLiteral("账户:") + QString::number(FundId) + QStringLiteral("---") +
                         (fi ? Text(fi->FundName) : QString()) + QStringLiteral("\r\n") +
                         (financing ? QStringLiteral("融资回购实际价格") : QStringLiteral("融券回购实际价格")) +
                         fmt(Actual) +
                         (financing ? QStringLiteral("大于设定保本价格") : QStringLiteral("小于设定保本价格")) + fmt(base);
    Message = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(","));
    const bool soft = control == QLatin1String("1");
    // Without a dialog a soft limit answers true with Message filled, so callers must look at
    // Message to notice the warning.
    if (!Ask)
        return soft;
    if (soft)
        return ShowYesNoBox(2, text + QStringLiteral("，是否继续？"), QStringLiteral("提示"));
    ShowMessageBox(text, QStringLiteral("提示"));
    return false;
}

namespace {

// The question a bond's end dates raise for an order ending on EndDate; empty when none.
QString BondEndDateQuestion(const QString& InterCode, int EndDate, int Kind)
{
    const QString k = Kind == 1 ? QStringLiteral("指令") : QStringLiteral("委托");
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    const RBondproperty* b = bonds->GetBondProperty(InterCode);
    if (!b)
        return QStringLiteral("该债券属性没有维护,是否继续?");
    const RStockinfo* s = Security(InterCode);
    const QString what = (s ? Text(s->ReportCode) : QString()) + QLatin1Char(' ') + (s ? Text(s->Name) : QString());
    // A bond without a trade deadline of its own uses its end date.
    const int deadline = b->TradeDeadline != 0 ? b->TradeDeadline : b->EndDate;
    if (deadline < EndDate)
        return k + QStringLiteral("结束日期大于债券") + what + QStringLiteral("的交易截止日,继续下达") + k +
               QLatin1Char('?');
    const int next = OffsetTradeDate(EndDate, 1, s ? Text(s->Market) : QString(), 1);
    // The bond must outlive the trade date after the order's end: if that date is 20240617, a bond
    // ending 20240617 raises the question and one ending 20240618 does not.
    if (b->EndDate <= next)
        return k + QStringLiteral("结束日期的下一交易日必须小于债券") + what + QStringLiteral("的结束日期,继续下达") + k +
               QLatin1Char('?');
    return QString();
}

}  // namespace

// The answer runs opposite to CheckBondEndDate: false here means go on, there it means a question
// is open. Securities outside category 2 pass without a lookup of bond data.
bool ConfirmBondEndDate(const QString& InterCode, int EndDate, int Kind)
{
    if (GetStockCategory(InterCode) != 2)
        return false;
    const QString q = BondEndDateQuestion(InterCode, EndDate, Kind);
    if (q.isEmpty())
        return false;
    return !ShowYesNoBox(2, q, QStringLiteral("提示"));
}

// Shows no dialog; the caller gets the question in Message, which is left as it was when the
// result is true.
bool CheckBondEndDate(const QString& InterCode, int EndDate, int Kind, QString& Message)
{
    if (GetStockCategory(InterCode) != 2)
        return true;
    const QString q = BondEndDateQuestion(InterCode, EndDate, Kind);
    if (q.isEmpty())
        return true;
    Message = q;
    return false;
}

double GetBondInterest(const QString& InterCode)
{
    try {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds->GetBondProperty(InterCode);
        return b && Text(b->InterestFlag) == QLatin1String("1") ? b->Interest : 0;
    } catch (...) {
        // A failed lookup counts as no interest, so callers get 0 and no exception.
        return 0;
    }
}

// "A" takes the conversion price of the bond named by the security's frozen code, "R" and "S" the
// warrant's exercise price, "O", "T" and "U" have none, and the rest are valued as ordinary lines.
double GetSpecialFactPrice(const QString& InterCode, const QString& Direction, double Price)
{
    const TSqlBinds code{{QStringLiteral("code"), InterCode}};
    if (Direction == QLatin1String("A"))
        return SqlValue(
                   QStringLiteral(" select nvl(en_change_price,0) FactPrice    from TBONDPROPERTY   where vc_inter_code = "
                                  "(select vc_frozen_code from TSTOCKINFO where  vc_inter_code = :code) "),
                   code)
            .toDouble();
    // An empty string is contained in any text, so without the isEmpty test an empty direction
    // would be priced as a warrant.
    if (!Direction.isEmpty() && QStringLiteral("R;S").contains(Direction))
        return SqlValue(QStringLiteral(" select nvl(a.en_warrant_price,0) FactPrice    from TWARRANTINFO a,TSTOCKINFO b   "
                                       "where a.vc_execute_code=b.vc_report_code     and a.c_market_no = b.c_market_no     "
                                       "and b.vc_inter_code = :code "),
                        code)
            .toDouble();
    if (!Direction.isEmpty() && QStringLiteral("O;T;U").contains(Direction))
        return 0;
    if (Direction == QLatin1String("B")) {
        const RStockinfo* s = Security(InterCode);
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        // A missing security or bond row falls through to the ordinary valuation below.
        if (const RBondproperty* b = s ? bonds->GetBondProperty(Text(s->FrozenCode)) : nullptr)
            return b->Price;
    }
    return GetValuedPrice(InterCode, Price);
}

double GetValuedPrice(const QString& InterCode, double Price)
{
    // A stock type without a market holds for every market, as in the cache.
    const QString p = FloatText(Price);
    return SqlValue(QStringLiteral(" select decode(a.c_fund_frozen_class,'2',a.en_face_values,decode(sign(") + p +
                        QStringLiteral("),0,decode(sign(b.en_last_price),0,b.en_yesterday_close_price,b.en_last_price),") +
                        p +
                        QStringLiteral(
                            ")) FactPrice    from TSTOCKTYPE a, TSTOCKINFO b   where a.c_stock_type = b.c_stock_type "
                            "    and nvl(a.c_market_no, b.c_market_no) = b.c_market_no     and b.vc_inter_code = :code "),
                    {{QStringLiteral("code"), InterCode}})
        .toDouble();
}

// The order of tests decides: types "8", "9" and "I" give 3 even in asset class "3", and that
// class gives 2 before type "1" is looked at. An unknown security gives 0, so the bond end date
// checks let it pass.
int GetStockCategory(const QString& InterCode)
{
    const RStockinfo* s = Security(InterCode);
    const QString type = s ? Text(s->StockType) : QString();
    if (type == QLatin1String("8") || type == QLatin1String("9") || type == QLatin1String("I"))
        return 3;
    if (s && Text(s->AssetClass) == QLatin1String("3"))
        return 2;
    if (type == QLatin1String("1"))
        return 1;
    if (type == QLatin1String("M") || type == QLatin1String("N"))
        return 4;
    return 0;
}

double ClearForRepoDirection(double Value, const QString& Direction)
{
    return IsRepo(Direction) ? 0 : Value;
}

}  // namespace orders
