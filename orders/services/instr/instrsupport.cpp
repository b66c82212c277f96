/*
 * Supplies the instruction windows with database values, SQL fragments, sorting and copying of
 * order lines, and short translations of codes. Scalar reads go through QueryScalarValue, which
 * returns a default that suits the column instead of failing on an empty result, so the asset
 * totals and sequence numbers convert its answer directly. The asset-expression builders produce
 * text that the asset totals embed in their selects. ExecuteSql runs its statement under a module
 * mutex, which QueryScalarValue does not take. The direction look-ups meet in DirectionSide, which
 * reduces a direction row to a buying or selling code.
 */
#include "orders/services/instr/instrsupport.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace orders {

namespace {

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// The separator is added once out holds something, so none leads or trails: alias "a" with names x
// and y and "+" gives "a.x+a.y". An empty list gives an empty string.
QString Cols(const QString& a, std::initializer_list<const char*> names, const char* sep)
{
    QString out;
    for (const char* n : names) {
        if (!out.isEmpty())
            out += QLatin1String(sep);
        out += a + QLatin1Char('.') + QLatin1String(n);
    }
    return out;
}

// The module's statement lock; a function-local static is made once and lives to the end.
std::mutex& StatementLock()
{
    static std::mutex m;
    return m;
}

// Dates and times are listed with the numbers because QueryScalarValue uses this test to pick its
// default, and both default to 0.
bool IsNumericField(uint8_t t)
{
    switch (t) {
    case kwfield::ftSmallint:
    case kwfield::ftInteger:
    case kwfield::ftWord:
    case kwfield::ftFloat:
    case kwfield::ftCurrency:
    case kwfield::ftBCD:
    case kwfield::ftAutoInc:
    case kwfield::ftLargeint:
    case kwfield::ftDate:
    case kwfield::ftTime:
    case kwfield::ftDateTime:
    case kwfield::ftTimeStamp:
    case kwfield::ftFMTBcd:
        return true;
    default:
        return false;
    }
}

bool IsTextField(uint8_t t)
{
    return t == kwfield::ftString || t == kwfield::ftFixedChar || t == kwfield::ftWideString || t == kwfield::ftMemo;
}

}  // namespace

// Buying is tested first, so a row with both flags at "1" is reported as "1". Callers may pass a
// look-up result straight in, as a null row is accepted.
QString DirectionSide(const REntrustDirection* Row)
{
    if (!Row)
        return QString();
    if (Text(Row->BuyFlag) == QLatin1String("1"))
        return QStringLiteral("1");
    if (Text(Row->SellFlag) == QLatin1String("1"))
        return QStringLiteral("2");
    return QString();
}

// ----- asset-value expressions -----

QString BuildNetAssetSql(const QString& Alias)
{
    const QString a = Alias;
    // The outer brackets let a caller set the expression beside other operators. In SQL a null in
    // one column makes the whole sum null.
    return QLatin1Char('(') + a + QLatin1String(".en_current_cash+") + a + QLatin1String(".en_other_profit-") + a +
           QLatin1String(".en_other_expense+") +
           Cols(a,
                {"en_stock_asset", "en_bond_asset", "en_fund_asset", "en_other_asset", "en_hg_asset", "en_warrant_asset",
                 "en_futures_asset"},
                "+") +
           QLatin1Char(')');
}

QString BuildAssetSumSql(const QString& Alias)
{
    return Cols(Alias,
                {"en_current_cash", "en_stock_asset", "en_bond_asset", "en_fund_asset", "en_hg_asset", "en_warrant_asset",
                 "en_other_asset", "en_futures_asset"},
                "+");
}

// ----- single values -----

int GetNextSequenceValue(const QString& Name)
{
    // The name is pasted into the statement, so its form is checked first. Each part is a letter
    // and up to 29 more characters: 30 pass, 31 raise.
    static const QRegularExpression ident(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}(\\.[A-Za-z][A-Za-z0-9_$#]{0,29})?$"));
    if (!ident.match(Name).hasMatch())
        throw KwError(QStringLiteral("序列名不正确: ") + Name);
    QVariant v;
    // Reading nextval advances the sequence, so a number is used up even if the caller then drops
    // it.
    QueryScalarValue(QStringLiteral("select ") + Name + QStringLiteral(".nextval val from dual"), v);
    return v.toInt();
}

int GetServerDateNum()
{
    return GetSystemDateTime().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// Leading zeros vanish in the number: 09:05:03 becomes 90503 and midnight becomes 0. Values still
// compare in time order within one day.
int GetServerTimeNum()
{
    return GetSystemDateTime().toString(QStringLiteral("HHmmss")).toInt();
}

// Builds text only; the database does the calendar arithmetic when the caller runs it. Date
// 20240131 with Days 1 evaluates to 20240201, and a negative Days moves back.
void BuildDateAddSql(int Date, int Days, QString& Sql)
{
    Sql = QStringLiteral("to_number(to_char(to_date(") + QString::number(Date) + QStringLiteral(",'yyyymmdd')+") +
          QString::number(Days) + QStringLiteral(",'yyyymmdd')) ");
}

int OffsetTradeDate(int Date, int Days, const QString& Market, int Mode)
{
    // the calendar's own rule: same SQL, same dates, no query for 0 days
    return AddTradeDays(Date, Days, Market, Mode);
}

double GetFundAssetValue(int FundId)
{
    RefreshFundAsset(QString::number(FundId), true);
    QVariant v;
    QueryScalarValue(QStringLiteral(" select ") + BuildNetAssetSql(QStringLiteral("a")) +
                         QStringLiteral(" eFundAsset from VFUNDASSET a  where a.l_fund_id = ") + QString::number(FundId),
                     v);
    return v.toDouble();
}

double GetCombiAssetValue(const QString& CombiId)
{
    // Past the check below, combi holds a single id, since an empty list or one with a comma
    // raises. The validated text goes into the SQL, not the argument.
    const QString combi = ValidatedIdList(CombiId);
    if (combi.isEmpty() || combi.contains(QLatin1Char(',')))
        throw KwError(QStringLiteral("组合编号不正确: ") + CombiId);
    QVariant v;
    // nvl turns a null sum into 0, while a combination without a matching row is left to
    // QueryScalarValue's default.
    QueryScalarValue(QStringLiteral(" select nvl(") + BuildAssetSumSql(QStringLiteral("b")) +
                         QStringLiteral(",0.0) EN_ASSET_ASSET    from tcombi a,vassetday b   where a.l_asset_id = "
                                        "b.l_asset_id     and a.l_combi_id = ") +
                         combi,
                     v);
    return v.toDouble();
}

void ExecuteSql(const QString& Sql)
{
    // Held until the function is left, by return or by exception, so the logging in the handler
    // also runs under it. The mutex is not recursive: nothing called from here may enter
    // ExecuteSql again on the same thread.
    std::lock_guard<std::mutex> lock(StatementLock());
    TKWQuery q;
    q.Close();
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    try {
        q.ExecSQL();
    } catch (const KwError& e) {
        const QString text = QStringLiteral("函数ExecuteSQL出错!") + e.message() + QStringLiteral("\r\n出错SQL: ") + Sql;
        WriteDebugLog(text + QStringLiteral("\r\n"));
        throw KwError(text);
    }
}

void QueryScalarValue(const QString& Sql, QVariant& Value)
{
    TKWQuery q;
    q.Close();
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    q.Open();
    QVariant fallback;
    // The column type is read before looking for rows, so an empty result still gets a default
    // that suits it. Without a column the default stays an invalid QVariant.
    if (q.FieldCount() > 0) {
        const uint8_t t = q.Fields(0).DataType();
        if (IsNumericField(t))
            fallback = 0;
        else if (IsTextField(t))
            fallback = QString();
    }
    if (q.IsEmpty() || q.FieldCount() == 0) {
        Value = fallback;
        return;
    }
    q.First();
    const TKwField& f = q.Fields(0);
    // A null is treated like a missing row, so the caller cannot tell either from a stored 0 or
    // empty text.
    if (f.IsNull())
        Value = fallback;
    else if (IsTextField(f.DataType()))
        Value = f.AsString();
    else
        Value = f.Value();
}

// ----- batch lines -----

void CopyMultiEntrust(TMULTIENTRUST& Dest, const TMULTIENTRUST& Source)
{
    CopySingleEntrust(*Dest.SingleEntrObj, *Source.SingleEntrObj);
    Dest.en_instr_price = Source.en_instr_price;
    Dest.RandomNum = Source.RandomNum;
}

void SwapMultiEntrusts(TMULTIENTRUST& X, TMULTIENTRUST& Y)
{
    TMULTIENTRUST work;
    // The copies go through CopySingleEntrust, so the rival seat, the engaged number and the two
    // l_advent fields stay with X and Y while the other order data changes sides.
    CopyMultiEntrust(work, Y);
    CopyMultiEntrust(Y, X);
    CopyMultiEntrust(X, work);
}

bool CopySingleEntrust(TIN_SINGLE_ENTRUST& Dest, const TIN_SINGLE_ENTRUST& Source)
{
    try {
        const QString rivalSeat = Dest.vc_rival_seat, engaged = Dest.vc_engaged_no;
        const int adventNo = Dest.l_advent_no, adventModify = Dest.l_advent_modify;
        Dest = Source;
        Dest.vc_rival_seat = rivalSeat;
        Dest.vc_engaged_no = engaged;
        Dest.l_advent_no = adventNo;
        Dest.l_advent_modify = adventModify;
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// The list by RandomNum, then each unit's lines sorted among the places that unit holds.
template <typename List, typename Line>
void SortWithinUnits(List& Lines, const std::function<bool(const Line&, const Line&)>& GoesFirst)
{
    // Stable, so lines with equal RandomNum keep their incoming order.
    std::stable_sort(Lines.begin(), Lines.end(), [](const auto& a, const auto& b) { return a->RandomNum < b->RandomNum; });
    std::vector<int> units;
    for (const auto& line : Lines)
        if (std::find(units.begin(), units.end(), line->SingleEntrObj->l_asset_id) == units.end())
            units.push_back(line->SingleEntrObj->l_asset_id);
    // One bubbling pass per order among the unit's places; the holders are exchanged, which
    // leaves the list as exchanging the contents would, without copying every order.
    std::vector<size_t> at;
    // If the sorted list holds units 11, 12, 11, unit 11 owns places 0 and 2, and only those two
    // may exchange lines. The places are gathered once per unit, because no exchange moves a line
    // into another unit's place.
    for (const int unit : units) {
        at.clear();
        for (size_t i = 0; i < Lines.size(); ++i)
            if (Lines[i]->SingleEntrObj->l_asset_id == unit)
                at.push_back(i);
        // A line moves forward at most the whole way in one pass and back one place per pass, so
        // as many passes as places are enough. GoesFirst should answer false for equal lines, or
        // each pass would exchange them again.
        for (size_t pass = 0; pass < at.size(); ++pass)
            for (size_t k = 1; k < at.size(); ++k)
                if (GoesFirst(*Lines[at[k]], *Lines[at[k - 1]]))
                    std::swap(Lines[at[k]], Lines[at[k - 1]]);
    }
}

template <typename List, typename Line>
void GroupByAsset(List& Lines, bool Ascending, bool PriceTypesFirst)
{
    SortWithinUnits<List, Line>(Lines, [&](const Line& line, const Line& carried) {
        const bool lineTyped = line.SingleEntrObj->c_price_type != QLatin1String("0");
        const bool carriedTyped = carried.SingleEntrObj->c_price_type != QLatin1String("0");
        if (PriceTypesFirst ? (lineTyped && !carriedTyped) : (!lineTyped && carriedTyped))
            return true;
        const double p = line.SingleEntrObj->en_entrust_price, c = carried.SingleEntrObj->en_entrust_price;
        return Ascending ? FloatLess(p, c) : FloatGreater(p, c);
    });
}

}  // namespace

void SortMultiEntrustsWithinUnits(TMultiEntrustList& List,
                                  const std::function<bool(const TMULTIENTRUST&, const TMULTIENTRUST&)>& GoesFirst)
{
    SortWithinUnits<TMultiEntrustList, TMULTIENTRUST>(List, GoesFirst);
}

bool GroupMultiEntrustsByAsset(TMultiEntrustList& List, bool Ascending, bool PriceTypesFirst)
{
    GroupByAsset<TMultiEntrustList, TMULTIENTRUST>(List, Ascending, PriceTypesFirst);
    return true;
}

bool GroupMultiEntrustsByAsset(TMultiFutureEntrustList& List, bool Ascending, bool PriceTypesFirst)
{
    GroupByAsset<TMultiFutureEntrustList, TMULTIFutureENTRUST>(List, Ascending, PriceTypesFirst);
    return true;
}

// ----- look-ups -----

void MapAssetClassCodeCopy(const QString& Class, QString& Code)
{
    Code = MapAssetClassCode(Class);
}

void GetTimeInForce(const QString& PriceType, const QString& Market, QString& Text)
{
    // Set before the early return, so other markets and an empty price type get DAY. The empty
    // check also guards the at(0) below.
    Text = QStringLiteral("DAY");
    if (Market != QLatin1String("H") || PriceType.isEmpty())
        return;
    const QChar c = PriceType.at(0);
    if (c == QLatin1Char('1') || c == QLatin1Char('2'))
        Text = QStringLiteral("OPG");
    else if (c == QLatin1Char('5'))
        Text = QStringLiteral("IOC");
}

bool IsModeOneTarget(char Kind)
{
    return GetCompanyInstructionMode() == 1 && Kind == 1;
}

void GetDirectionDetailFlag(const QString& Market, const QString& Direction, const QString& PriceType, QString& Flag)
{
    Flag = QStringLiteral("0");
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    const REntrustPriceType* r = details->GetPriceType(Market, Direction, PriceType);
    const QString f = r ? Text(r->MarketFlag) : QString();
    if (!f.isEmpty())
        Flag = f;
}

void GetInstructionStatusName(int Kind, int Code, QString& Text)
{
    static const char* const status[] = {"有效", "已修改", "已撤销", "已暂停", "审批拒绝", "分发拒绝", "指令录入"};
    static const char* const progress[] = {"未执行", "部分执行", "完成"};
    // Codes start at 1 and the arrays at 0, so Kind 1 with Code 3 reads status[2]. A code outside
    // the range gives empty text; a longer array needs its limit raised here too.
    if (Kind == 1)
        Text = Code >= 1 && Code <= 7 ? QString::fromUtf8(status[Code - 1]) : QString();
    else if (Kind == 2 || Kind == 3)
        Text = Code >= 1 && Code <= 3 ? QString::fromUtf8(progress[Code - 1]) : QString();
}

void GetInstructionTargetAmountType(const QString& Section, const QString& Key, const QString& Default, QString& Value)
{
    GetOperatorParam(Section, Key, Default, Value);
}

void ReadOperatorConfigValue(const QString& Section, const QString& Key, const QString& Default, QString& Value)
{
    GetOperatorParam(Section, Key, Default, Value);
    if (Value.isEmpty())
        Value = Default;
}

bool IsFlagOne(const QString& Text)
{
    return Text == QLatin1String("1");
}

std::int64_t RoundByMode(const QString& Mode, double Amount)
{
    const QString m = Mode.isEmpty() ? QStringLiteral("1") : Mode;
    // 12.5 splits into 12 and 0.5: modes "1" and "3" give 13, mode "2" gives 12. For 12.2, mode
    // "1" gives 12 and mode "3" gives 13.
    const double whole = std::trunc(Amount);
    const double frac = Amount - whole;
    const auto w = static_cast<std::int64_t>(whole);
    if (m == QLatin1String("1"))
        return frac >= 0.5 ? w + 1 : w;
    if (m == QLatin1String("2"))
        return w;
    if (m == QLatin1String("3"))
        return FloatGreater(frac, 0) ? w + 1 : w;
    return 0;
}

void FindEntrustDirection(const QString& Side, const QString& Market, const QString& StockType, int CombiId, QString& Code)
{
    Q_UNUSED(CombiId);  // the stock type alone decides, as the desks expect
    Code.clear();
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    QStringList allowedLines, marketLines;
    dirs->FillForStockType(allowedLines, StockType, Market);
    dirs->FillForMarket(marketLines, Market);
    QStringList allowed;
    for (const QString& line : allowedLines)
        allowed << line.section(QLatin1Char('|'), 0, 0);
    const QString allowedText = allowed.join(QLatin1Char(';'));
    static const QString sides = QStringLiteral("1;2;3;4;p;q");
    // The market's list drives the loop, so its order decides when several directions qualify.
    // Code was cleared beforehand and stays empty if none does.
    for (const QString& line : marketLines) {
        const QString d = line.section(QLatin1Char('|'), 0, 0);
        if (d.isEmpty() || !allowedText.contains(d) || !sides.contains(d))
            continue;
        const REntrustDirection* row = dirs->GetDirection(Market, d);
        if (DirectionSide(row) == Side) {
            Code = d;
            return;
        }
    }
}

int GetTradeUnitForDirection(const QString& InterCode, const QString& Direction)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    if (!s)
        return 0;
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Text(s->Market), Direction);
    const QString side = DirectionSide(d);
    if (side == QLatin1String("1"))
        return s->BuyUnit;
    if (side == QLatin1String("2"))
        return s->SellUnit;
    // Reached when the direction has no row or neither side. Units of 100 and 100 give 100; units
    // of 100 and 1 give 1.
    return s->SellUnit == s->BuyUnit ? s->SellUnit : 1;
}

}  // namespace orders
