/*
 * Works out which number a transfer slip is printed under, what amount it shows and how the number
 * is stored afterwards. ReadSlipNumbers fills a TSlipNumbers from the record, its merged group and
 * the fund's counter in tfundinfo, while SlipGroupsOf supplies the TA and valuation conditions.
 * ReadSlipAmount sums over those same conditions, and RecordSlipNumbers runs the block that
 * SlipRecordBlock builds from them. Conditions travel as SQL text for a table aliased s, with
 * their named values beside them. Reading reserves nothing, and a merged condition looks for the
 * old slip number, so amounts have to be read before the numbers are recorded.
 */
#include "otc/settle/slipnumber.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"

namespace otc {

namespace {

QString Num(int N)
{
    return QString::number(N);
}

int BuyBackFlagOf(int FirstLegFlag)
{
    // Anything but 41202 gives 41204, so the answer is meaningful just for 41201 and 41202, the
    // two flags BuyBackOf lets through.
    return FirstLegFlag == 41202 ? 41203 : 41204;
}

}  // namespace

TSlipMergeKind SlipMergeKindOf(const TSettleRecord& Row)
{
    const int flag = Row.Int("l_busin_flag");
    const QString market = Row.Get("c_market_no").trimmed(), type = Row.Get("c_settle_type").trimmed();
    // Tested before the market, so these two flags group as an offline IPO even on market 5.
    if (flag == 41501 || flag == 41507)
        return TSlipMergeKind::OfflineIpo;
    // A 41202 record is kept out of this kind, yet it can still merge as DVP below when its settle
    // type is "3".
    if (market == QLatin1String("5") && (type == QLatin1String("1") || type == QLatin1String("2")) && flag != 41202)
        return TSlipMergeKind::Interbank;
    if (market == QLatin1String("5") && type == QLatin1String("3"))
        return TSlipMergeKind::Dvp;
    return TSlipMergeKind::None;
}

// Returns a fragment that starts with " and", to be appended to a condition that already has its
// "where" and uses the alias s.
QString SlipOwnerCondition(const TSettleRecord& Row, const QString& GroupByFund, TSqlBinds& Binds)
{
    if (GroupByFund.trimmed() == QLatin1String("1")) {
        Binds.append({QStringLiteral("fund"), Row.Int("l_fund_id")});
        return QStringLiteral(" and s.l_fund_id = :fund");
    }
    // Without fund grouping the group may span several base combinations: those of the record's
    // unit whose tcombi status is '1'.
    Binds.append({QStringLiteral("asset"), Row.Int("l_asset_id")});
    return QStringLiteral(" and s.l_basecombi_id in (select l_combi_id from tcombi where c_status='1' and "
                          "l_asset_id=:asset) ");
}

QString SlipMergeCondition(TSlipMergeKind Kind, const TSettleRecord& Row, int PaperNo, const QString& GroupByFund,
                           TSqlBinds& Binds)
{
    if (Kind == TSlipMergeKind::None)
        return QString();
    // The slip number is part of the group's identity. A record still at 0 groups with other
    // unnumbered rows, while one printed as 118 finds just the rows that also carry 118, so a
    // reprint gathers the same slip again.
    QString c = QStringLiteral(" where s.c_status = '1' and s.l_settle_date = :settle_date and nvl(s.l_paper_no,0) = "
                               ":own_paper");
    Binds.append({QStringLiteral("settle_date"), Row.Int("l_settle_date")});
    Binds.append({QStringLiteral("own_paper"), PaperNo});
    // Adds the values and returns the text that names them in one step, so neither can be present
    // without the other. Interbank and DVP slips thus join rows with the same rival and the same
    // cash and entrust directions.
    const auto counterpart = [&] {
        Binds.append({QStringLiteral("cash_direction"), Row.Get("c_cash_direction").trimmed()});
        Binds.append({QStringLiteral("entrust_direction"), Row.Get("c_entrust_direction").trimmed()});
        Binds.append({QStringLiteral("rival"), Row.Int("l_trade_rival_no")});
        return QStringLiteral(" and s.c_cash_direction = :cash_direction and s.c_entrust_direction = "
                              ":entrust_direction and s.l_trade_rival_no = :rival");
    };
    switch (Kind) {
    case TSlipMergeKind::OfflineIpo:
        // Both flags go on one slip, so a 41501 record also collects the 41507 rows of the same
        // holder and code.
        c += QStringLiteral(" and s.l_busin_flag in (41501,41507) and s.vc_stockholder_id = :holder and "
                            "s.vc_inter_code = :code");
        Binds.append({QStringLiteral("holder"), Row.Get("vc_stockholder_id").trimmed()});
        Binds.append({QStringLiteral("code"), Row.Get("vc_inter_code").trimmed()});
        break;
    case TSlipMergeKind::Interbank:
        c += QStringLiteral(" and s.c_market_no = '5' and s.c_settle_type in ('1', '2')") + counterpart();
        break;
    case TSlipMergeKind::Dvp:
        c += QStringLiteral(" and s.c_market_no = '5' and s.c_settle_type = '3'") + counterpart();
        break;
    case TSlipMergeKind::None:
        break;
    }
    return c + SlipOwnerCondition(Row, GroupByFund, Binds);
}

// The group's condition gives its rows one common slip number, so the first row's number speaks
// for all. Three rows at 0 with option "0" stay separate; three rows at 118 are merged even with
// the option off; a single row is not merged.
bool SlipIsMerged(int Rows, int FirstPaperNo, const QString& Option)
{
    const QString option = Option.trimmed();
    return Rows > 1 && (FirstPaperNo >= 1 || (!option.isEmpty() && option != QLatin1String("0")));
}

namespace {

// Yields the number and l_where, which tells where it came from. With the fund's counter at 120, a
// record at 0 gives (120, 0), and a record already at 118 gives (118, 1). A missing or null
// counter counts as 1. RecordCondition must use the alias p.
QString NumberQuery(const QString& Table, const QString& RecordCondition, int Fund, TSqlBinds& Binds)
{
    Binds.append({QStringLiteral("fund"), Fund});
    // Both sides looked up beside DUAL: one row even without the record or the fund.
    return QStringLiteral("select decode(p_paper_no, 0, f_paper_no, p_paper_no) l_paper_no,"
                          " decode(p_paper_no, 0, 0, 1) l_where from (select nvl((select nvl(p.l_paper_no, 0) from ") +
           Table + QStringLiteral(" p where ") + RecordCondition +
           QStringLiteral(" and rownum=1), 0) p_paper_no, nvl((select f.l_paper_no from tfundinfo f where f.l_fund_id = "
                          ":fund), 1) f_paper_no from dual) where rownum=1");
}

}  // namespace

QString SlipNumberQuery(const QString& Table, int Serial, int Fund, TSqlBinds& Binds)
{
    Binds.append({QStringLiteral("serial"), Serial});
    return NumberQuery(Table, QStringLiteral("p.l_serial_no = :serial"), Fund, Binds);
}

QString BuyBackNumberQuery(const QString& Table, const QString& OriginalNo, int FirstLegFlag, int Fund, TSqlBinds& Binds)
{
    Binds.append({QStringLiteral("original"), OriginalNo.trimmed()});
    Binds.append({QStringLiteral("buyback_flag"), BuyBackFlagOf(FirstLegFlag)});
    // The leg is found by the originating number it shares with the first leg plus its own flag,
    // since the caller has no serial number for it.
    return NumberQuery(Table, QStringLiteral("p.vc_original_no = :original and p.l_busin_flag = :buyback_flag"), Fund,
                       Binds);
}

TBuyBack BuyBackOf(const TSettleRecord& Row, bool Merged, bool PaperNew, const QString& RepoSlip)
{
    const int flag = Row.Int("l_busin_flag");
    if (Merged || RepoSlip.trimmed() != QLatin1String("1") || (flag != 41201 && flag != 41202))
        return TBuyBack::None;
    // Both legs are new on one slip here, so they take neighbouring numbers, for example 120 and
    // 121.
    if (PaperNew && (flag == 41201 || IsDvpRecord(Row)))
        return TBuyBack::Next;
    // Left over are a record that already has its number and a 41202 record outside DVP, which
    // stores none. In both cases the leg's number has to be looked up by itself.
    return TBuyBack::Own;
}

QString SlipRecordBlock(const TSettleRecord& Row, const TSlipNumbers& N, const TSlipGroups& Groups, bool History,
                        TSqlBinds& Binds)
{
    // For a 41202 record outside DVP the number read for the record itself is dropped, so it uses
    // up no step of the counter.
    const bool paperNew = N.PaperNew && !PrintsBuyBackLeg(Row);
    const bool buyBackNew = N.BuyBack != TBuyBack::None && N.BuyBackNew;
    // A reprint with known numbers ends here, before any value is added to Binds, and leaves the
    // group members untouched too.
    if (!paperNew && !buyBackNew)
        return QString();
    const QString table = History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    // The conditions name the record's own values alike: one name, one value.
    Binds.append({QStringLiteral("fund"), Row.Int("l_fund_id")});
    int counter = N.Counter;
    int step = 0;
    // Each call uses a fresh bind name because the values differ. With 120 read and both legs new,
    // counter1 is 121 and counter2 is 122, while the slips get 120 and 121.
    const auto advance = [&] {
        // To the value read plus one: a counter moved meanwhile is refused, not skipped over.
        const QString name = QStringLiteral("counter") + Num(++step);
        Binds.append({name, ++counter});
        return QStringLiteral(" update tfundinfo t set t.l_paper_no = :") + name +
               QStringLiteral(" where t.l_fund_id = :fund;");
    };
    // Builds one update statement. Where must begin with " where" and use the alias s, and its
    // values go into the same Binds as the rest.
    const auto numberTo = [&](const char* Name, int No, const QString& Where, const TSqlBinds& WhereBinds = {}) {
        Binds.append({QString::fromLatin1(Name), No});
        Binds += WhereBinds;
        return QStringLiteral(" update ") + table + QStringLiteral(" s set s.l_paper_no=:") + QLatin1String(Name) + Where +
               QLatin1Char(';');
    };
    QString block;
    if (paperNew) {
        block += advance();
        if (Groups.Valuation.isEmpty())
            block += numberTo("paper_no", N.PaperNo, QStringLiteral(" where s.l_serial_no = :serial"),
                              {{QStringLiteral("serial"), Row.Int("l_serial_no")}});
        else
            block += numberTo("paper_no", N.PaperNo, Groups.Valuation, Groups.ValuationBinds);
    }
    if (buyBackNew) {
        block += advance();
        // Matches every leg with this originating number and flag, the same rows
        // BuyBackNumberQuery looks at.
        block += numberTo("buyback_no", N.BuyBackNo,
                          QStringLiteral(" where s.vc_original_no = :original and s.l_busin_flag = :buyback_flag"),
                          {{QStringLiteral("original"), Row.Get("vc_original_no").trimmed()},
                           {QStringLiteral("buyback_flag"), BuyBackFlagOf(Row.Int("l_busin_flag"))}});
    }
    if (!Groups.Ta.isEmpty())
        block += numberTo("paper_no", N.PaperNo, Groups.Ta, Groups.TaBinds);
    // With numbers from ReadSlipNumbers, a merged slip gets here only when its number is new, so
    // MergeWhere looks for rows at 0. The record itself has just left 0 through the update above,
    // and the remaining members are picked up here.
    if (N.Merged)
        block += numberTo("paper_no", N.PaperNo, N.MergeWhere, N.MergeBinds);
    // One anonymous block makes the counter and the numbers change together or not at all. The
    // raise after the rollback is what lets RecordSlipNumbers see the failure.
    return QStringLiteral("begin") + block + QStringLiteral(" commit; exception when others then rollback; raise; end;");
}

TSlipGroups SlipGroupsOf(const TSettleRecord& Row, const QString& TaType, const QString& BusinType, const QString& GroupFa)
{
    TSlipGroups g;
    const int flag = Row.Int("l_busin_flag");
    if (flag == 71903 || flag == 71909) {
        // A fund without a TA type is handled as "0", which nets rows of the record's own flag.
        // Type "2" keeps the record alone, and other types net 71902, 71903 and 71909 together for
        // the fund and settle date.
        const QString ta = TaType.trimmed().isEmpty() ? QStringLiteral("0") : TaType.trimmed();
        if (ta == QLatin1String("2")) {
            g.Ta = QStringLiteral(" where s.l_serial_no = :serial and s.c_status = '1'");
            g.TaBinds = {{QStringLiteral("serial"), Row.Int("l_serial_no")}};
        } else {
            g.Ta = QStringLiteral(" where s.l_busin_flag in (") +
                   (ta == QLatin1String("0") ? Num(flag) : QStringLiteral("71902,71903,71909")) +
                   QStringLiteral(") and s.l_fund_id = :fund and s.l_settle_date = :settle_date and s.c_status = '1'");
            g.TaBinds = {{QStringLiteral("fund"), Row.Int("l_fund_id")},
                         {QStringLiteral("settle_date"), Row.Int("l_settle_date")}};
        }
        g.TaNetted = ta != QLatin1String("2");
    }
    // The members are those sharing the record's l_relate_no, fund and flag. When this condition
    // is set, SlipRecordBlock writes the number through it instead of by the record's serial
    // number.
    if (BusinType.trimmed() == QLatin1String("d") && GroupFa.trimmed() == QLatin1String("1")) {
        g.Valuation = QStringLiteral(" where s.l_fund_id = :fund and s.l_busin_flag = :flag and s.c_status = '1' and "
                                     "s.l_relate_no = (select l_relate_no from tpendsettle where l_serial_no = :serial)");
        g.ValuationBinds = {{QStringLiteral("fund"), Row.Int("l_fund_id")},
                            {QStringLiteral("flag"), flag},
                            {QStringLiteral("serial"), Row.Int("l_serial_no")}};
    }
    return g;
}

namespace {

// The first row's two numbers; false for no row.
bool ReadNumber(const QString& Sql, const TSqlBinds& Binds, int& No, bool& New)
{
    TKWQuery q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    if (q.RecordCount() == 0)
        return false;
    No = q.Fields(0).AsString().toInt();
    // The second column is l_where, so 0 means the number came from the fund's counter and is not
    // stored on a record yet.
    New = q.Fields(1).AsString().toInt() == 0;
    return true;
}

}  // namespace

bool ReadSlipNumbers(const TSettleRecord& Row, bool History, const QString& Option, const QString& GroupByFund,
                     const QString& RepoSlip, TSlipNumbers& N, QString& Message)
{
    const QString table = History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    const int serial = Row.Int("l_serial_no"), fund = Row.Int("l_fund_id");
    N = TSlipNumbers();
    const TSlipMergeKind kind = SlipMergeKindOf(Row);
    if (kind != TSlipMergeKind::None) {
        // The current number is read from the table instead of taken from Row, since it decides
        // which rows SlipMergeCondition will match.
        const int own = SelectSqlValue(QStringLiteral("select nvl(l_paper_no,0) from ") + table +
                                           QStringLiteral(" where l_serial_no =:serial"),
                                       0, {{QStringLiteral("serial"), serial}})
                            .toInt();
        TSqlBinds binds;
        const QString where = SlipMergeCondition(kind, Row, own, GroupByFund, binds);
        TKWQuery q;
        SetBoundSql(q,
                    QStringLiteral("select nvl(s.l_paper_no, 0) l_paper_no, s.vc_original_no from ") + table +
                        QStringLiteral(" s ") + where + QStringLiteral(" order by vc_original_no desc"),
                    binds);
        q.Open();
        const int first = q.RecordCount() > 0 ? q.Fields(0).AsString().toInt() : 0;
        N.Merged = SlipIsMerged(q.RecordCount(), first, Option);
        if (N.Merged) {
            // Kept for the later sum and update, so both work on the group that was judged here.
            N.MergeWhere = where;
            N.MergeBinds = binds;
        }
    }
    TSqlBinds numberBinds;
    const QString sql = SlipNumberQuery(table, serial, fund, numberBinds);
    if (!ReadNumber(sql, numberBinds, N.PaperNo, N.PaperNew)) {
        Message = QStringLiteral("取不到划款单编号.");
        WriteDebugLog(sql);
        return false;
    }
    // A new number is the counter's value itself, which SlipRecordBlock steps on from and
    // RecordSlipNumbers compares after a failure.
    if (N.PaperNew)
        N.Counter = N.PaperNo;
    // Needs both Merged and PaperNew, so it has to follow the merge check and the number look-up.
    N.BuyBack = BuyBackOf(Row, N.Merged, N.PaperNew, RepoSlip);
    if (N.BuyBack == TBuyBack::Next) {
        N.BuyBackNo = N.PaperNo + 1;
        N.BuyBackNew = true;
    } else if (N.BuyBack == TBuyBack::Own) {
        TSqlBinds backBinds;
        const QString back = BuyBackNumberQuery(table, Row.Get("vc_original_no"), Row.Int("l_busin_flag"), fund, backBinds);
        if (!ReadNumber(back, backBinds, N.BuyBackNo, N.BuyBackNew)) {
            Message = QStringLiteral("购回记录取不到划款单编号.");
            WriteDebugLog(back);
            return false;
        }
        // Only the leg takes from the counter when the record keeps its number.
        if (N.BuyBackNew && !(N.PaperNew && !PrintsBuyBackLeg(Row)))
            N.Counter = N.BuyBackNo;
    }
    return true;
}

namespace {

// Direction '1' or null counts as negative, '2' as positive, and others as nothing: 500 paid out
// and 800 received give 300. The text ends in "from " so that the table name can follow.
const QString kSignedSum = QStringLiteral(
    "select sum(s.en_settle_balance * decode(nvl(s.c_cash_direction, '1'), '1', -1, '2', 1, 0)) en_ta_settle_balance "
    "from ");

bool ReadAmount(const QString& Sql, const TSqlBinds& Binds, double& Amount)
{
    TKWQuery q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    // A sum without grouping returns one row even when nothing matches, with a null that reads as
    // empty text. Testing for it keeps the caller's Amount from turning into 0.
    if (q.RecordCount() == 0 || q.Fields(0).AsString().isEmpty())
        return false;
    Amount = q.Fields(0).AsString().toDouble();
    return true;
}

}  // namespace

void ReadSlipAmount(const TSettleRecord& Row, const TSlipNumbers& N, const TSlipGroups& Groups, bool History, double& Amount,
                    int& SettleDate)
{
    const QString table = History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    // This is the one case that also replaces SettleDate; the group sums below change the amount
    // alone.
    if (PrintsBuyBackLeg(Row)) {
        TKWQuery q;
        SetBoundSql(q,
                    QStringLiteral("select t.en_settle_balance,t.l_settle_date from tpendsettle t where   "
                                   "t.l_busin_flag=41203 and t.vc_original_no=:original"),
                    {{QStringLiteral("original"), Row.Get("vc_original_no").trimmed()}});
        q.Open();
        if (q.RecordCount() > 0) {
            Amount = q.Fields(0).AsString().toDouble();
            SettleDate = q.Fields(1).AsString().toInt();
        }
    }
    if (Groups.TaNetted)
        ReadAmount(kSignedSum + table + QStringLiteral(" s") + Groups.Ta, Groups.TaBinds, Amount);
    if (!Groups.Valuation.isEmpty())
        ReadAmount(kSignedSum + table + QStringLiteral(" s") + Groups.Valuation, Groups.ValuationBinds, Amount);
    // Summed without signs: the interbank and DVP conditions already hold their members to one
    // cash direction.
    if (N.Merged)
        ReadAmount(QStringLiteral("select sum(s.en_settle_balance) from ") + table + QStringLiteral(" s") + N.MergeWhere,
                   N.MergeBinds, Amount);
}

bool RecordSlipNumbers(const TSettleRecord& Row, const TSlipNumbers& N, const TSlipGroups& Groups, bool History,
                       QString& Message)
{
    TSqlBinds binds;
    const QString block = SlipRecordBlock(Row, N, Groups, History, binds);
    // Nothing new to store counts as success, and no statement is sent.
    if (block.isEmpty())
        return true;
    try {
        SqlExec(block, binds);
        return true;
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("OutSettleMg执行sql语句失败!") + QString::fromUtf8(e.what()) +
                      QStringLiteral(" The Sql is:") + block);
        Message = QStringLiteral("更新指令号出错.");
        // Read after the block has rolled back, so the value does not include this call's own
        // steps.
        const int now = SelectSqlValue(QStringLiteral("select nvl(l_paper_no,1) from tfundinfo where l_fund_id = :fund"), 0,
                                       {{QStringLiteral("fund"), Row.Int("l_fund_id")}})
                            .toInt();
        // If 120 was read and the counter now stands at 121, the message adds that 120 was taken.
        // If it still stands at 120, the failure had another cause and the general text is left
        // alone.
        if (N.Counter > 0 && now != N.Counter)
            Message += QStringLiteral("\r\n划款单编号") + Num(N.Counter) + QStringLiteral("已被其他打印取用，请重新打印.");
        return false;
    }
}

}  // namespace otc
