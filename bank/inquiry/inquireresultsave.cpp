/*
 * Builds the SQL that writes, modifies, deletes and completes the results of an inquiry, and
 * supplies the checks and texts used around it. The block builders touch no database: they return
 * a TBoundBlock of statements and named values, and Run sends it as one transaction. With Check
 * set, a change goes into tcheckbankinquireresult as a record under a modify id; PassBlock later
 * applies that record to tbankinquireresult, and RefuseBlock closes it without applying it.
 * NextModifyId and NextResultId supply ids that the caller passes to the builders. Mortgage bonds
 * travel beside a result as rows joined by '|', whose field positions the row functions share.
 */
#include "bank/inquiry/inquireresultsave.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "instructions/engine/instrcache.h"

#include <QLocale>
#include <QRegularExpression>

#include <functional>

namespace bank {

namespace cache = instructions::cache;

namespace {

// The commit stands inside the block, so the statements before it take effect together. On an
// error the handler undoes them, and raise passes the error on instead of swallowing it.
const char* const kBlockEnd = "commit; exception when others then rollback; raise; end;";

// The result columns both tables share, in one order.
const char* const kResultColumns =
    "l_inquire_result_id, l_inquire_id, l_date, l_trade_date, l_fund_id, l_basecombi_id, vc_inter_code, "
    "c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance, l_rival_no, l_liquidate_speed, "
    "c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date, l_hg_days, vc_summary, "
    "c_price_control_type, l_inquire_operator, l_inquire_time, vc_rival_operator";

// "4" while the inquiry in force is not completed, else "1", computed where the row is written.
QString NewRowStatus(const char* Inquire)
{
    // An aggregate without group by returns exactly one row, so the subselect can stand as a
    // single value in an insert or update. With no matching inquiry max gives null, the comparison
    // fails and the status is '1'. The argument is SQL text such as ":inq", not a value.
    return QStringLiteral("(select case when max(c_execute_status) = '1' then '4' else '1' end from tbankinquire "
                          "where l_inquire_id = %1 and c_inquire_status = '1')")
        .arg(QLatin1String(Inquire));
}

// Binds the names that ValuesList and kSetValues share, so a new result column needs a change in
// kResultColumns, ValuesList, kSetValues and here. The keys :inq, :rid, :mid and :op are left to
// the block builders.
void BindValues(TBoundBlock& B, const TInquireResultValues& V)
{
    B.Bind(QStringLiteral("vtrade"), V.TradeDate);
    B.Bind(QStringLiteral("vfund"), V.FundId);
    B.Bind(QStringLiteral("vcombi"), V.CombiId);
    B.Bind(QStringLiteral("vcode"), V.InterCode);
    B.Bind(QStringLiteral("vdir"), V.Direction);
    B.Bind(QStringLiteral("vprice"), V.Price);
    B.Bind(QStringLiteral("vprofit"), V.ProfitRatio);
    B.Bind(QStringLiteral("vamount"), QVariant::fromValue<qlonglong>(V.Amount));
    B.Bind(QStringLiteral("vbalance"), V.Balance);
    B.Bind(QStringLiteral("vspeed"), V.Speed);
    B.Bind(QStringLiteral("vfirsttype"), V.FirstSettleType);
    B.Bind(QStringLiteral("vfirst"), V.FirstSettleDate);
    B.Bind(QStringLiteral("vsecondtype"), V.SecondSettleType);
    B.Bind(QStringLiteral("vsecond"), V.SecondSettleDate);
    B.Bind(QStringLiteral("vdays"), V.HgDays);
    B.Bind(QStringLiteral("vsummary"), V.Summary);
    B.Bind(QStringLiteral("vcontrol"), V.PriceControl);
    B.Bind(QStringLiteral("vrival"), V.RivalOperator);
}

// The values part of an insert in kResultColumns' order (the id, inquiry and date given).
QString ValuesList(const QString& Id, const QString& Date)
{
    // Values match columns by position alone, so the order must follow kResultColumns exactly. The
    // literal 0 fills l_rival_no. The time is stored as a number without its leading zero:
    // 09:05:07 becomes 90507.
    return Id + QStringLiteral(", :inq, ") + Date +
           QStringLiteral(", :vtrade, :vfund, :vcombi, :vcode, :vdir, :vprice, :vprofit, :vamount, :vbalance, 0, "
                          ":vspeed, :vfirsttype, :vfirst, :vsecondtype, :vsecond, :vdays, :vsummary, :vcontrol, :op, "
                          "to_number(to_char(sysdate, 'hh24miss')), :vrival");
}

// Leaves out l_inquire_result_id, l_inquire_id, l_date and l_rival_no, so an updated row keeps its
// identity, its date and its rival number.
const char* const kSetValues =
    "l_trade_date = :vtrade, l_fund_id = :vfund, l_basecombi_id = :vcombi, vc_inter_code = :vcode, "
    "c_entrust_direction = :vdir, en_price = :vprice, en_profit_ratio = :vprofit, l_amount = :vamount, "
    "en_balance = :vbalance, l_liquidate_speed = :vspeed, c_first_settle_type = :vfirsttype, "
    "l_first_settle_date = :vfirst, c_second_settle_type = :vsecondtype, l_second_settle_date = :vsecond, "
    "l_hg_days = :vdays, vc_summary = :vsummary, c_price_control_type = :vcontrol, vc_rival_operator = :vrival, "
    "l_inquire_operator = :op, l_inquire_time = to_number(to_char(sysdate, 'hh24miss'))";

// The mortgage list: one insert per bond under ResultParam (the check version when Check).
void SaveMortgageBonds(TBoundBlock& B, const QList<TMortgageBond>& Bonds, const char* ResultParam, bool Check)
{
    // The list index becomes a suffix on the parameter names, so many bonds fit in one block: the
    // third bond uses :bf2, :bc2 and so on. An empty list adds nothing.
    for (int i = 0; i < Bonds.size(); ++i) {
        const QString k = QString::number(i);
        B.Add(QStringLiteral("insert into %1 (l_date, l_inquire_result_id, %2l_fund_id, l_basecombi_id, c_invest_type, "
                             "vc_inter_code, en_ratio, l_mortagage_amount) values (sf_init_date, %3, %4:bf%5, :bc%5, "
                             ":bi%5, :bk%5, :br%5, :ba%5);")
                  .arg(Check ? QStringLiteral("tcheckinquireresultmortagage")
                             : QStringLiteral("tbankinquireresulthgmortagage"),
                       Check ? QStringLiteral("l_modify_id, ") : QString(), QLatin1String(ResultParam),
                       Check ? QStringLiteral(":mid, ") : QString(), k));
        B.Bind(QStringLiteral("bf") + k, Bonds[i].FundId);
        B.Bind(QStringLiteral("bc") + k, Bonds[i].CombiId);
        B.Bind(QStringLiteral("bi") + k, Bonds[i].InvestType);
        B.Bind(QStringLiteral("bk") + k, Bonds[i].InterCode);
        // Rows hold a percentage and hundreds, the tables a fraction and single units. A row with
        // 95.00 and 5000 is stored as 0.95 and 500000, the reverse of what MortgageBondRow does.
        B.Bind(QStringLiteral("br") + k, Bonds[i].RatioPercent / 100);
        B.Bind(QStringLiteral("ba") + k, Bonds[i].Face * 100);
    }
}

// The result's other modify (and delete) records void.
QString VoidOthers(const char* Types)
{
    // Only records still at '1' change, so those already decided keep their status. The record
    // under :mid is spared, which lets a caller run this before or after inserting it. The caller
    // must bind :inq, :rid and :mid.
    return QStringLiteral("update tcheckbankinquireresult set c_status = '4' where l_inquire_id = :inq and "
                          "l_inquire_result_id = :rid and c_operate_type in (%1) and l_modify_id <> :mid and "
                          "c_status = '1';")
        .arg(QLatin1String(Types));
}

QString Number(double V, int Decimals)
{
    // The fixed English locale groups thousands whatever the system setting, so 1234567 reads
    // 1,234,567.
    return QLocale(QLocale::English).toString(V, 'f', Decimals);
}

}  // namespace

// Statements are joined as they stand, so the last one must end in its own semicolon before the
// closing commit.
QString TBoundBlock::Text() const
{
    return QStringLiteral("begin ") + Sql + QLatin1String(kBlockEnd);
}

// Binds only the values whose names occur in the statements. Builders can therefore bind one
// common set for several branches: PassBlock binds :ldate even for operate type '1', whose
// statements never use it. The word boundary keeps names with a common start apart, so bf1 is not
// found in :bf10, nor vfirst in :vfirsttype.
void TBoundBlock::Run() const
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Text());
    // A value the statements of this operation do not name stays unbound.
    for (const auto& [name, value] : Values)
        if (QRegularExpression(QLatin1Char(':') + name + QStringLiteral("\\b")).match(Sql).hasMatch())
            q.ParamByName(name).Value = value;
    q.ExecSQL();
}

// Reads back a row made by MortgageBondRow. It takes the ids and codes from fields 8 to 11,
// because fields 0 to 3 hold display text that cannot be turned back into keys.
TMortgageBond MortgageBondOf(const QString& Line)
{
    const QStringList f = Line.split(QLatin1Char('|'));
    TMortgageBond b;
    // Field 11 is the last one read, so a row needs at least twelve fields; a shorter one gives a
    // default bond rather than an error.
    if (f.size() < 12)
        return b;
    b.FundId = f[8].toInt();
    b.CombiId = f[9].toInt();
    b.InterCode = f[10];
    b.InvestType = f[11];
    b.RatioPercent = f[5].toDouble();
    b.Face = f[6].toDouble();
    return b;
}

// Ratio is a fraction and Amount is in table units, as stored by SaveMortgageBonds. A stock that
// is not in the cache still gives a row, with the inter code in place of the report code and an
// empty name.
QString MortgageBondRow(int FundId, int CombiId, const QString& InvestType, const QString& InterCode, double Ratio,
                        double Amount)
{
    const RStockinfo* s = cache::Stock(InterCode);
    const RBondproperty* p = nullptr;
    Q_UNUSED(p);
    QString trustee;
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select c_trustee from tbondproperty where vc_inter_code = :code"));
        q.ParamByName(QStringLiteral("code")).Value = InterCode;
        q.Open();
        if (!q.IsEmpty())
            trustee = q.Fields(0).AsString().trimmed();
    }
    // The order is a contract: MortgageBondOf and MortgageSumLine pick fields by position. A ratio
    // of 0.95 and an amount of 500000 give 95.00, 5000 and 4750.0000 in fields 5 to 7. Rounding to
    // two decimals and to whole hundreds happens here, so a row read back carries the rounded
    // figures.
    return QStringList{cache::FundName(FundId),
                       cache::CombiName(CombiId),
                       cache::DictionaryText(40351, InvestType),
                       s ? cache::Text(s->ReportCode) : InterCode,
                       s ? cache::Text(s->Name) : QString(),
                       QString::number(Ratio * 100, 'f', 2),
                       QString::number(Amount / 100, 'f', 0),
                       QString::number(Amount * Ratio / 100, 'f', 4),
                       QString::number(FundId),
                       QString::number(CombiId),
                       InterCode,
                       InvestType,
                       trustee.isEmpty() ? QString() : cache::DictionaryText(10075, trustee)}
        .join(QLatin1Char('|'));
}

// Adds up fields 6 and 7 of the rows and returns them in the same positions of a total row, behind
// six empty fields. Rows with 5000|4750.0000 and 1000|900.0000 there give ||||||6000|5650.0000.
QString MortgageSumLine(const QStringList& Lines, double* Tradable)
{
    double face = 0, tradable = 0;
    for (const QString& l : Lines) {
        const int a = l.indexOf(QLatin1Char('|'), 0);
        int at = a;
        // Moves from the first separator to the sixth, just before field 6. The test on at
        // matters: after a failed search, at + 1 would be 0 and the scan would start again from
        // the front.
        for (int i = 1; i < 6 && at >= 0; ++i)
            at = l.indexOf(QLatin1Char('|'), at + 1);
        if (at < 0)
            continue;
        const int end6 = l.indexOf(QLatin1Char('|'), at + 1);
        const int end7 = end6 < 0 ? -1 : l.indexOf(QLatin1Char('|'), end6 + 1);
        // Without a seventh separator there is no field 7, so the row counts toward neither sum.
        if (end6 < 0)
            continue;
        face += QStringView(l).mid(at + 1, end6 - at - 1).toDouble();
        // When field 7 is the last one, a length of -1 takes the rest of the row.
        tradable += QStringView(l).mid(end6 + 1, end7 < 0 ? -1 : end7 - end6 - 1).toDouble();
    }
    // Tradable may be null when the caller needs only the text.
    if (Tradable)
        *Tradable = Lines.isEmpty() ? 0 : tradable;
    if (Lines.isEmpty())
        return QStringLiteral("||||||0|0.0000");
    return QStringLiteral("||||||") + QString::number(face, 'f', 0) + QLatin1Char('|') + QString::number(tradable, 'f', 4);
}

// Numbers run per inquiry, not per result: if the highest modify id among the inquiry's records is
// 7, the next is 8 whichever result it concerns. With no records nvl turns null into 0 and the
// answer is 1.
int NextModifyId(int InquireId)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(
        QStringLiteral("select nvl(max(l_modify_id), 0) + 1 from tcheckbankinquireresult where l_inquire_id = :inq"));
    q.ParamByName(QStringLiteral("inq")).Value = InquireId;
    q.Open();
    return q.IsEmpty() ? 1 : q.Fields(0).AsInteger();
}

// Every call takes a new number from the sequence, used or not. Reading it as text and converting
// with toLongLong keeps the full 64 bits.
std::int64_t NextResultId()
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select seqgeneral.nextval from dual"));
    q.Open();
    return q.Fields(0).AsString().toLongLong();
}

// With Check the row and its bonds go to the check tables as a record of type '1' and status '1'.
// Otherwise they go straight to the result tables, with the status worked out by NewRowStatus.
// ResultId must be a fresh id, since both paths insert under it.
TBoundBlock AddResultBlock(const TInquireResultValues& V, int InquireId, std::int64_t ResultId, bool Check, int ModifyId,
                           const QList<TMortgageBond>& Bonds, int OperatorNo)
{
    TBoundBlock b;
    if (Check)
        b.Add(QStringLiteral("insert into tcheckbankinquireresult (%1, l_modify_id, c_operate_type, c_status) values (%2, "
                             ":mid, '1', '1');")
                  .arg(QLatin1String(kResultColumns), ValuesList(QStringLiteral(":rid"), QStringLiteral("sf_init_date"))));
    else
        b.Add(QStringLiteral("insert into tbankinquireresult (%1, c_status) values (%2, %3);")
                  .arg(QLatin1String(kResultColumns), ValuesList(QStringLiteral(":rid"), QStringLiteral("sf_init_date")),
                       NewRowStatus(":inq")));
    SaveMortgageBonds(b, Bonds, ":rid", Check);
    b.Bind(QStringLiteral("inq"), InquireId);
    b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(ResultId));
    // The direct statements have no modify id, so ModifyId is ignored without Check.
    if (Check)
        b.Bind(QStringLiteral("mid"), ModifyId);
    b.Bind(QStringLiteral("op"), OperatorNo);
    BindValues(b, V);
    return b;
}

// Changes a result in place under its own id. The check path first copies the stored row into a
// record and then writes the new values over the copy, so l_date and l_rival_no, which kSetValues
// leaves out, come from the stored row.
TBoundBlock ModifyOpenBlock(const TInquireResultValues& V, int InquireId, std::int64_t ResultId, bool Check, int ModifyId,
                            bool WithBonds, const QList<TMortgageBond>& Bonds, int OperatorNo)
{
    TBoundBlock b;
    if (Check) {
        // The copy is the caller's record.
        QString copy = QString::fromLatin1(kResultColumns);
        // Only the select side is changed: the operator column receives :op while the insert's
        // column list keeps its name.
        copy.replace(QStringLiteral("l_inquire_operator"), QStringLiteral(":op"));
        b.Add(QStringLiteral("insert into tcheckbankinquireresult (%1, l_modify_id, c_operate_type, c_status) select %2, "
                             ":mid, '2', '1' from tbankinquireresult where l_inquire_id = :inq and l_inquire_result_id = "
                             ":rid;")
                  .arg(QLatin1String(kResultColumns), copy));
        // A new modification replaces any pending modify or delete of the same result, leaving one
        // request to decide.
        b.Add(VoidOthers("'2', '3'"));
        b.Add(QStringLiteral("update tcheckbankinquireresult set %1, c_operate_type = '2', c_status = '1' where "
                             "l_inquire_id = :inq and l_inquire_result_id = :rid and l_modify_id = :mid;")
                  .arg(QLatin1String(kSetValues)));
        b.Bind(QStringLiteral("mid"), ModifyId);
    } else {
        b.Add(QStringLiteral("update tbankinquireresult set %1 where l_inquire_id = :inq and l_inquire_result_id = :rid;")
                  .arg(QLatin1String(kSetValues)));
    }
    // On the direct path an empty list leaves the stored bonds as they are. A filled one replaces
    // them whole, so the delete must come before the inserts. Check rows need no delete, being
    // told apart by l_modify_id.
    if (WithBonds && !Bonds.isEmpty()) {
        if (!Check)
            b.Add(QStringLiteral("delete from tbankinquireresulthgmortagage where l_inquire_result_id = :rid;"));
        SaveMortgageBonds(b, Bonds, ":rid", Check);
    }
    b.Bind(QStringLiteral("inq"), InquireId);
    b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(ResultId));
    b.Bind(QStringLiteral("op"), OperatorNo);
    BindValues(b, V);
    return b;
}

// A completed result is not overwritten. The direct path marks the old row '2' and inserts a
// successor under NewId; the check path only records the request under the existing ResultId and
// does not use NewId.
TBoundBlock ModifyCompletedBlock(const TInquireResultValues& V, int InquireId, std::int64_t ResultId, bool Check,
                                 int ModifyId, std::int64_t NewId, const QList<TMortgageBond>& Bonds, int OperatorNo)
{
    TBoundBlock b;
    if (Check) {
        b.Add(VoidOthers("'2', '3'"));
        b.Add(QStringLiteral("insert into tcheckbankinquireresult (%1, l_modify_id, c_operate_type, c_status) values (%2, "
                             ":mid, '2', '1');")
                  .arg(QLatin1String(kResultColumns), ValuesList(QStringLiteral(":rid"), QStringLiteral("sf_init_date"))));
        SaveMortgageBonds(b, Bonds, ":rid", true);
        b.Bind(QStringLiteral("mid"), ModifyId);
        b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(ResultId));
    } else {
        b.Add(QStringLiteral("update tbankinquireresult set c_status = '2' where l_inquire_id = :inq and "
                             "l_inquire_result_id = :old;"));
        // Selecting from the old row lets the successor inherit its l_date and
        // l_daily_instruction_no, while the other columns come from bound values or the fixed 0.
        b.Add(QStringLiteral("insert into tbankinquireresult (%1, c_status, l_daily_instruction_no) select %2, %3, "
                             "l_daily_instruction_no from tbankinquireresult where l_inquire_id = :inq and "
                             "l_inquire_result_id = :old;")
                  .arg(QLatin1String(kResultColumns), ValuesList(QStringLiteral(":rid"), QStringLiteral("l_date")),
                       NewRowStatus(":inq")));
        SaveMortgageBonds(b, Bonds, ":rid", false);
        // In this branch :old is the row being replaced and :rid the successor, so that ValuesList
        // and SaveMortgageBonds can go on using :rid for the row they write.
        b.Bind(QStringLiteral("old"), QVariant::fromValue<qlonglong>(ResultId));
        b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(NewId));
    }
    b.Bind(QStringLiteral("inq"), InquireId);
    b.Bind(QStringLiteral("op"), OperatorNo);
    BindValues(b, V);
    return b;
}

// Applies a check record and marks it decided in the same block, so neither can happen without the
// other. The operate type selects add ('1'), modify ('2') or delete ('3'), and for the last two
// ExecuteStatus selects between changing the row in place ('1') and keeping it as history ('2').
// NewId is used only for modifying a completed result.
TBoundBlock PassBlock(const TCheckRecordKey& K, const QString& ExecuteStatus, bool Repo, int Checker, int CheckDate,
                      std::int64_t NewId)
{
    TBoundBlock b;
    const QString copyBonds = QStringLiteral(
        "insert into tbankinquireresulthgmortagage (l_date, l_inquire_result_id, l_fund_id, l_basecombi_id, "
        "c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount) select l_date, %1, l_fund_id, l_basecombi_id, "
        "c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount from tcheckinquireresultmortagage where "
        "l_inquire_result_id = :rid and l_modify_id = :mid;");
    const QString fromRecord = QStringLiteral(" from tcheckbankinquireresult where l_inquire_id = :inq and "
                                              "l_inquire_result_id = :rid and l_modify_id = :mid;");
    // One update settles the competing records: the one under :mid gets '2' and the others of the
    // listed types, for the same result and date, get '4'.
    const QString decide = QStringLiteral(
        "update tcheckbankinquireresult set c_status = case when l_modify_id = :mid then '2' else '4' end, "
        "l_check_operator = :checker, l_check_date = :cdate where l_inquire_id = :inq and l_inquire_result_id = :rid "
        "and l_date = :ldate and c_operate_type in (%1);");
    const bool completed = ExecuteStatus == u"2", open = ExecuteStatus == u"1";
    // An add has no earlier row and no rivals to void, so only its own record is marked.
    if (K.OperateType == u"1") {
        b.Add(QStringLiteral("insert into tbankinquireresult (%1, c_status) select %1, %2")
                  .arg(QLatin1String(kResultColumns), NewRowStatus(":inq")) +
              fromRecord);
        b.Add(QStringLiteral("update tcheckbankinquireresult set c_status = '2', l_check_operator = :checker, "
                             "l_check_date = :cdate where l_inquire_id = :inq and l_inquire_result_id = :rid and "
                             "l_modify_id = :mid;"));
        if (Repo)
            b.Add(copyBonds.arg(QStringLiteral(":rid")));
    } else if (K.OperateType == u"2") {
        if (open) {
            // Builds one subselect per column, except the three that identify the row. For
            // en_price the piece is en_price = (select en_price from the record). chopped(1) drops
            // the closing semicolon of fromRecord so that the parenthesis can follow. Each
            // subselect must match a single record, because Oracle rejects a scalar subquery that
            // returns more.
            QStringList sets;
            for (const QString& c : QString::fromLatin1(kResultColumns).split(QStringLiteral(", ")))
                if (c != u"l_inquire_result_id" && c != u"l_inquire_id" && c != u"l_date")
                    sets << c + QStringLiteral(" = (select ") + c + fromRecord.chopped(1) + QLatin1Char(')');
            b.Add(QStringLiteral("update tbankinquireresult set ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(", c_status = ") + NewRowStatus(":inq") +
                  QStringLiteral(" where l_inquire_id = :inq and l_inquire_result_id = :rid and l_date = :ldate;"));
            if (Repo) {
                // The old bonds must go before the copy, which inserts under the same result id
                // and would otherwise be added to them.
                b.Add(QStringLiteral("delete from tbankinquireresulthgmortagage where l_inquire_result_id = :rid;"));
                b.Add(copyBonds.arg(QStringLiteral(":rid")));
            }
        } else if (completed) {
            b.Add(QStringLiteral("update tbankinquireresult set c_status = '2' where l_inquire_id = :inq and "
                                 "l_inquire_result_id = :rid and l_date = :ldate;"));
            // The id is taken out of the shared list because the successor gets :nid, while the
            // record still carries the id of the row it replaces.
            QString cols = QString::fromLatin1(kResultColumns);
            cols.replace(QStringLiteral("l_inquire_result_id, "), QString());
            b.Add(QStringLiteral("insert into tbankinquireresult (l_inquire_result_id, %1, c_status) select :nid, %1, %2")
                      .arg(cols, NewRowStatus(":inq")) +
                  fromRecord);
            if (Repo)
                b.Add(copyBonds.arg(QStringLiteral(":nid")));
            b.Bind(QStringLiteral("nid"), QVariant::fromValue<qlonglong>(NewId));
        }
        b.Add(decide.arg(QStringLiteral("'2'")));
    } else if (K.OperateType == u"3") {
        if (open) {
            b.Add(QStringLiteral("delete from tbankinquireresulthgmortagage where l_inquire_result_id = :rid;"));
            b.Add(QStringLiteral("delete from tbankinquireresult where l_inquire_id = :inq and l_inquire_result_id = :rid "
                                 "and l_date = :ldate;"));
        } else if (completed) {
            b.Add(QStringLiteral("update tbankinquireresult set c_status = '3' where l_inquire_id = :inq and "
                                 "l_inquire_result_id = :rid and l_date = :ldate;"));
        }
        // Passing a delete also voids modify records, since the result they refer to is gone or
        // marked deleted.
        b.Add(decide.arg(QStringLiteral("'2', '3'")));
    }
    b.Bind(QStringLiteral("inq"), K.InquireId);
    b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(K.ResultId));
    b.Bind(QStringLiteral("mid"), K.ModifyId);
    b.Bind(QStringLiteral("ldate"), K.Date);
    b.Bind(QStringLiteral("checker"), Checker);
    b.Bind(QStringLiteral("cdate"), CheckDate);
    return b;
}

// Sets just the one record to '3', leaving the result row and other pending records alone. The
// type and modify id are part of the match besides the inquiry, result and date.
TBoundBlock RefuseBlock(const TCheckRecordKey& K, int Checker, int CheckDate)
{
    TBoundBlock b;
    b.Add(QStringLiteral("update tcheckbankinquireresult set c_status = '3', l_check_operator = :checker, l_check_date = "
                         ":cdate where l_inquire_id = :inq and l_inquire_result_id = :rid and l_date = :ldate and "
                         "c_operate_type = :otype and l_modify_id = :mid;"));
    b.Bind(QStringLiteral("checker"), Checker);
    b.Bind(QStringLiteral("cdate"), CheckDate);
    b.Bind(QStringLiteral("inq"), K.InquireId);
    b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(K.ResultId));
    b.Bind(QStringLiteral("ldate"), K.Date);
    b.Bind(QStringLiteral("otype"), K.OperateType);
    b.Bind(QStringLiteral("mid"), K.ModifyId);
    return b;
}

// Records a request to delete; the result itself stays until PassBlock applies it. The select
// repeats the order of kResultColumns with :op in the operator's place, so the record names who
// asked for the deletion but keeps the row's own l_inquire_time.
TBoundBlock DeleteRequestBlock(int InquireId, std::int64_t ResultId, int ModifyId, bool Repo, int OperatorNo)
{
    TBoundBlock b;
    b.Add(QStringLiteral("insert into tcheckbankinquireresult (%1, l_modify_id, c_operate_type, c_status) select "
                         "l_inquire_result_id, l_inquire_id, l_date, l_trade_date, l_fund_id, l_basecombi_id, "
                         "vc_inter_code, c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance, l_rival_no, "
                         "l_liquidate_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, "
                         "l_second_settle_date, l_hg_days, vc_summary, c_price_control_type, :op, l_inquire_time, "
                         "vc_rival_operator, :mid, '3', '1' from tbankinquireresult where l_inquire_id = :inq and "
                         "l_inquire_result_id = :rid;")
              .arg(QLatin1String(kResultColumns)));
    // Only earlier delete requests are voided here. A pending modification stays open until the
    // deletion is passed.
    b.Add(VoidOthers("'3'"));
    if (Repo)
        b.Add(QStringLiteral("insert into tcheckinquireresultmortagage (l_date, l_inquire_result_id, l_modify_id, "
                             "l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount) "
                             "select l_date, l_inquire_result_id, :mid, l_fund_id, l_basecombi_id, c_invest_type, "
                             "vc_inter_code, en_ratio, l_mortagage_amount from tbankinquireresulthgmortagage where "
                             "l_inquire_result_id = :rid;"));
    b.Bind(QStringLiteral("op"), OperatorNo);
    b.Bind(QStringLiteral("mid"), ModifyId);
    b.Bind(QStringLiteral("inq"), InquireId);
    b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(ResultId));
    return b;
}

// A completed result is kept with status '3' and its bonds stay; any other is removed together
// with its bonds.
TBoundBlock DeleteResultBlock(int InquireId, std::int64_t ResultId, bool Completed)
{
    TBoundBlock b;
    if (Completed) {
        b.Add(QStringLiteral("update tbankinquireresult set c_status = '3' where l_inquire_id = :inq and "
                             "l_inquire_result_id = :rid;"));
    } else {
        b.Add(QStringLiteral("delete from tbankinquireresulthgmortagage where l_inquire_result_id = :rid;"));
        b.Add(QStringLiteral("delete from tbankinquireresult where l_inquire_id = :inq and l_inquire_result_id = :rid;"));
    }
    b.Bind(QStringLiteral("inq"), InquireId);
    b.Bind(QStringLiteral("rid"), QVariant::fromValue<qlonglong>(ResultId));
    return b;
}

// Turns the waiting rows from '4' to '1' and marks the inquiry executed in one transaction. From
// then on NewRowStatus gives '1' for rows added to this inquiry.
TBoundBlock CompleteBlock(int InquireId)
{
    TBoundBlock b;
    b.Add(QStringLiteral("update tbankinquireresult set c_status = '1' where l_inquire_id = :inq and c_status = '4';"));
    b.Add(QStringLiteral("update tbankinquire set c_execute_status = '2', l_execute_date = sf_init_date, l_execute_time = "
                         "to_number(to_char(sysdate, 'hh24miss')) where l_inquire_id = :inq and c_inquire_status = '1' "
                         "and c_dispense_status = '2';"));
    b.Bind(QStringLiteral("inq"), InquireId);
    return b;
}

// The modify index limits the change to one version of the inquiry. If none matches, the update
// changes no row and raises no error.
TBoundBlock LockBlock(int InquireId, int ModifyIndex, bool Lock)
{
    TBoundBlock b;
    b.Add(
        QStringLiteral("update tbankinquire set c_lock_flag = :flag where l_inquire_id = :inq and l_modify_index = :idx;"));
    b.Bind(QStringLiteral("flag"), Lock ? QStringLiteral("1") : QStringLiteral("0"));
    b.Bind(QStringLiteral("inq"), InquireId);
    b.Bind(QStringLiteral("idx"), ModifyIndex);
    return b;
}

// An empty text means the total is acceptable. A limit of 0 means no limit, and the margin of 1e-6
// keeps floating point noise from counting as an excess: 100.0000001 against 100 passes.
QString AmountLimitText(bool FaceValue, bool Modify, double Total, double Limit)
{
    if (Limit == 0 || !(Total - Limit > 1e-6))
        return {};
    const QString total = Number(Total, 0), limit = Number(Limit, 0);
    if (FaceValue)
        return (Modify ? QStringLiteral("修改后的") : QString()) + QStringLiteral("询价券面总额(") + total +
               QStringLiteral("万元)不能超过指令券面总额(") + limit + QStringLiteral("万元)！");
    return (Modify ? QStringLiteral("修改后的") : QString()) + QStringLiteral("询价总数量(") + total +
           QStringLiteral("张)不能超过指令询价数量(") + limit + QStringLiteral("张)！");
}

// Follows the same rules as AmountLimitText, but prints two decimals without grouping.
QString BalanceLimitText(bool Modify, double Total, double Limit)
{
    if (Limit == 0 || !(Total - Limit > 1e-6))
        return {};
    return (Modify ? QStringLiteral("修改后的") : QString()) + QStringLiteral("询价总金额(") +
           QString::number(Total, 'f', 2) + QStringLiteral("万元)不能超过指令金额(") + QString::number(Limit, 'f', 2) +
           QStringLiteral("万元)！");
}

// Only words the message; testing for a multiple is left to the caller. Dividing by 100.0 avoids
// integer division, and the 'g' format drops trailing zeros, so 50 reads 0.5 and 100 reads 1.
QString LendingUnitText(int Unit)
{
    return QStringLiteral("拆借金额应当是最小买卖金额(") + QString::number(Unit / 100.0, 'g', 12) +
           QStringLiteral("万元)的整数倍!");
}

// The limit counts encoded bytes, not characters. A Chinese character takes two bytes in GBK, so
// 128 of them fit and 129 do not.
bool RivalOperatorFits(const QString& Text)
{
    return GbkEncode(Text).size() <= 256;
}

// Fills at most one of the two texts: Warning when no property row is found, Refusal when a date
// rules the bond out. Both stay empty when the bond may be used.
TBondDateCheck CheckMortgageBondDates(const QString& InterCode, int TradeDate, int DueDate, const QString& AccountCaption)
{
    TBondDateCheck r;
    const RStockinfo* s = cache::Stock(InterCode);
    const QString name = s ? cache::Text(s->Name) : InterCode;
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select nvl(p.l_end_date, 0), nvl(p.l_market_date, 0), nvl(p.l_trade_deadline, 0) from "
                                "tbondproperty p, tstockinfo s where p.vc_inter_code = :code and s.vc_inter_code = "
                                "p.vc_inter_code and s.c_market_no = '5'"));
    q.ParamByName(QStringLiteral("code")).Value = InterCode;
    q.Open();
    // The join also requires market '5', so a bond of another market ends here even if it has a
    // property row.
    if (q.IsEmpty()) {
        r.Warning = QStringLiteral("当前选择的债券【") + name + QStringLiteral("】的债券属性没有维护。");
        return r;
    }
    const int endDate = q.Fields(0).AsInteger(), market = q.Fields(1).AsInteger(), deadline = q.Fields(2).AsInteger();
    // A trade deadline takes precedence over the end date, and 0 stands for a missing date. The
    // test below refuses a due date equal to this day as well as a later one, and skips the test
    // when both dates are missing.
    const int end = deadline > 0 ? deadline : endDate;
    const auto text = [](int D) { return FormatIntDateText(QString::number(D)); };
    const QString head = QStringLiteral("不允许使用当前所选择的债券【") + name + QStringLiteral("】进行抵押。\r\n");
    if (end > 0 && DueDate >= end)
        r.Refusal = head + QStringLiteral("债券到期日期（") + text(end) + QStringLiteral("）小于等于指令的到期交割日（") +
                    text(DueDate) + QStringLiteral("）。");
    else if (market > 0 && TradeDate < market)
        r.Refusal = head + QStringLiteral("债券上市日期（") + text(market) + QStringLiteral("）大于") + AccountCaption +
                    QStringLiteral("的业务日期（") + text(TradeDate) + QStringLiteral("）。");
    return r;
}

// Returns -2 for a custodian that differs from a listed bond's, -1 for a bond already listed, and
// 0 for no conflict. Ratio and face are not compared, so the same bond with another amount still
// counts as listed.
int FindMortgageConflict(const QStringList& Lines, const TMortgageBond& Bond, const QString& Custodian,
                         const std::function<QString(const QString& InterCode)>& CustodianOf)
{
    // An empty custodian or "0" counts as unknown and conflicts with nothing.
    const auto set = [](const QString& C) { return !C.isEmpty() && C != u"0"; };
    bool same = false;
    for (const QString& l : Lines) {
        const TMortgageBond b = MortgageBondOf(l);
        const QString c = CustodianOf(b.InterCode);
        // A differing custodian ends the search at once, while a duplicate is only remembered. If
        // the first row is a duplicate and the second has another custodian, the answer is
        // therefore -2, whatever the row order.
        if (set(c) && set(Custodian) && c != Custodian)
            return -2;
        if (b.FundId == Bond.FundId && b.CombiId == Bond.CombiId && b.InterCode == Bond.InterCode &&
            b.InvestType == Bond.InvestType)
            same = true;
    }
    return same ? -1 : 0;
}

}  // namespace bank
