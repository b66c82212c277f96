/*
 * Holds rules and lookups for fixed-income trades: which settlement type favours the own side,
 * whether a counterparty may settle DVP, what fees a deal carries, which bonds are pledged, and
 * how instructions relate to a schema or to their pair. The checks return true to let the caller
 * go on and show their own message when they refuse. Several lookups go through SelectSqlValue and
 * then read SharedQuery, one result set shared by all of them, so a caller must take its fields
 * before the next such lookup runs.
 */
#include "bank/instr/fixedtradedef.h"

#include "bank/frame/dealopkit.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QElapsedTimer>

#include <memory>

namespace bank {

namespace {

// One character per direction code: in the first leg these directions give bonds away, those in
// kReceiving take them in.
const QString kDelivering = QStringLiteral("45LBd");
const QString kReceiving = QStringLiteral("36JKc");

bool HasChar(const QString& codes, const QString& code)
{
    // The length test matters because contains is also true for an empty string and for runs such
    // as "45", neither of which is a direction.
    return code.size() == 1 && codes.contains(code);
}

QString SettleCaption(const QString& type)
{
    // A code the dictionary does not know is shown as it is, so the message still names something.
    const QString caption = instructions::cache::DictionaryText(40334, type);
    return caption.isEmpty() ? type : caption;
}

// 0 for a type the order does not hold.
int PositionIn(const QString& order, const QString& type)
{
    // Counts from 1, best first: in "1342" type "3" is at 2, and a type not found gives -1 + 1 =
    // 0. Without the length test an empty type would be found at index 0 and pass for the best.
    return type.size() == 1 ? int(order.indexOf(type)) + 1 : 0;
}

QString Text(const char* s)
{
    return instructions::cache::Text(s).trimmed();
}

}  // namespace

bool IsOwnFundRival(int RivalNo)
{
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    // Without a loaded store, a positive number or a matching record the answer is false, so such
    // a counterparty is treated as an outside one.
    const RTradeRival* r = rivals.get() && RivalNo > 0 ? rivals->GetRival(RivalNo) : nullptr;
    return r && Text(r->Type) == QLatin1String("2");
}

// Returns 0 when the new type may stand, -1 when it is refused, with the reason in Msg for the
// caller to show, and -2 when the operator was asked here and declined. An empty counterparty is
// not compared at all.
int CompareSettleTypeFavour(const QString& FundId, const QString& RivalNo, const QString& Direction,
                            const QString& InstrSettleType, const QString& NewSettleType, QString& Msg, int Leg)
{
    Msg.clear();
    if (RivalNo.trimmed().isEmpty())
        return 0;
    // Both orders run from most to least favourable, and one is the reverse of the other: what
    // suits the side giving bonds suits the side taking them least. The texts below spell out the
    // same sequence for the messages and must change together with the codes.
    const QString favourDeliver = QStringLiteral("1342");
    const QString favourReceive = QStringLiteral("2431");
    const QString deliverText = QStringLiteral("有利性顺序：见款付券 > 券款对付 > 纯券过户 > 见券付款");
    const QString receiveText = QStringLiteral("有利性顺序：见券付款 > 纯券过户 > 券款对付 > 见款付券");
    const bool repo = Direction == QLatin1String("5") || Direction == QLatin1String("6");
    QString order, orderText, prefix;
    // A direction in neither list, or a later leg of something other than a repo, leaves the order
    // empty. Each position is then 0 and the comparison further down finds nothing to object to.
    if (Leg == 1) {
        if (HasChar(kDelivering, Direction)) {
            order = favourDeliver;
            orderText = deliverText;
        } else if (HasChar(kReceiving, Direction)) {
            order = favourReceive;
            orderText = receiveText;
        }
        if (repo)
            prefix = QStringLiteral("首次");
    } else if (repo) {
        // At maturity the financing side receives the bonds back, the lending side delivers.
        order = Direction == QLatin1String("5") ? favourReceive : favourDeliver;
        orderText = Direction == QLatin1String("5") ? receiveText : deliverText;
        prefix = QStringLiteral("到期");
    }

    QString templateType;
    if (const RTradeRivalTemplate* t = instructions::FindRivalTemplate(int(StrToIntNoComma(FundId)),
                                                                       int(StrToIntNoComma(RivalNo)), Direction)) {
        // A template counts just when its own direction list covers this one. The side follows the
        // leg: direction "5" uses the deliver type in leg 1 and the receive type in leg 2.
        if (IsCodeInList(Direction, Text(t->Directions))) {
            const bool deliver = Leg == 1 ? HasChar(kDelivering, Direction) : Direction == QLatin1String("6");
            templateType = deliver ? Text(t->DeliverSettleType) : Text(t->ReceiveSettleType);
        }
    }

    QString reference, source;
    const QString instr = InstrSettleType.trimmed();
    if (!instr.isEmpty() && templateType.isEmpty()) {
        reference = instr;
        source = QStringLiteral("指令的");
    } else if (instr.isEmpty() && !templateType.isEmpty()) {
        reference = templateType;
        source = QStringLiteral("交易对手模板默认的");
    } else if (!instr.isEmpty()) {
        // With both given, the more favourable one sets the bar. When delivering, "4" on the
        // instruction (position 3) and "3" in the template (position 2) make the template the
        // reference; on a tie the template is named as the source.
        const bool instrFirst = PositionIn(order, instr) < PositionIn(order, templateType);
        reference = instrFirst ? instr : templateType;
        source = instrFirst ? QStringLiteral("指令的") : QStringLiteral("交易对手模板默认的");
    } else {
        return 0;
    }
    // A smaller position is better. Against reference "3" at 2 in "1342", a new "1" at 1 passes,
    // and so does "3" itself, while "4" at 3 goes on to the objection.
    if (PositionIn(order, reference) >= PositionIn(order, NewSettleType.trimmed()))
        return 0;

    const QString caption = SettleCaption(reference);
    // At "2" the parameter makes the rule binding and no question is asked; with any other value
    // the operator decides.
    if (GetSystemParameter(10116, QStringLiteral("1")).toString() == QLatin1String("2")) {
        Msg = prefix + QStringLiteral("结算方式只能改成对己方更有利的方式，有利性不能低于") + source +
              QStringLiteral("结算方式(") + caption + QStringLiteral(")！") + QStringLiteral("\r\n\r\n") + orderText;
        return -1;
    }
    const QString ask = prefix + QStringLiteral("结算方式对己方的有利性低于") + source + QStringLiteral("结算方式(") +
                        caption + QStringLiteral(")，是否要继续当前操作？") + QStringLiteral("\r\n\r\n") + orderText;
    return ShowYesNoBox(1, ask, QStringLiteral("提示")) ? 0 : -2;
}

bool CheckSettleTypeFavour(const QString& FundId, const QString& RivalNo, const QString& Direction,
                           const QString& InstrSettleType, const QString& NewSettleType, int Leg)
{
    QString msg;
    const int result = CompareSettleTypeFavour(FundId, RivalNo, Direction, InstrSettleType, NewSettleType, msg, Leg);
    // Just -1 still needs a message; for -2 the operator has already answered a question, and
    // showing another box would repeat it.
    if (result == -1)
        ShowMessageBox(msg, QStringLiteral("提示"));
    return result >= 0;
}

// SettleType comes back empty when the counterparty is not a number, no template is found, or the
// direction does not fit the leg, so callers must allow for an empty result.
void GetTemplateSettleType(const QString& FundId, const QString& RivalNo, const QString& Direction, int Leg,
                           QString& SettleType)
{
    SettleType.clear();
    bool ok = false;
    const int rival = RivalNo.trimmed().toInt(&ok);
    if (!ok)
        return;
    const RTradeRivalTemplate* t = instructions::FindRivalTemplate(int(StrToIntNoComma(FundId)), rival, Direction);
    if (!t)
        return;
    const QString deliver = Text(t->DeliverSettleType), receive = Text(t->ReceiveSettleType);
    const bool five = Direction == QLatin1String("5"), six = Direction == QLatin1String("6");
    // Leg 0 is for trades with a single settlement, legs 1 and 2 for the two ends of a repo.
    // Direction "5" delivers in leg 1 and receives in leg 2, "6" the other way round; "3" with leg
    // 1 yields nothing.
    if (Leg == 0) {
        if (IsCodeInList(Direction, QStringLiteral("3,J,K")))
            SettleType = receive;
        else if (IsCodeInList(Direction, QStringLiteral("4,L,B")))
            SettleType = deliver;
    } else if (Leg == 1) {
        SettleType = five ? deliver : six ? receive : QString();
    } else if (Leg == 2) {
        SettleType = six ? deliver : five ? receive : QString();
    }
    SettleType = SettleType.trimmed();
}

bool CheckSettleTypeAgainstDefault(const QString&, const QString&, const QString&, const QString&, const QString&, int)
{
    return true;
}

// Matters just for settlement type "3", delivery versus payment. Own-fund counterparties and bonds
// whose trustee is unknown or "0" pass without a look at the qualification.
bool CheckRivalDvp(const QString& InterCode, const QString& RivalNo, const QString& SettleType, const QString& Trustee)
{
    if (SettleType != QLatin1String("3") || RivalNo.trimmed().isEmpty())
        return true;
    const int rival = int(StrToIntNoComma(RivalNo));
    if (IsOwnFundRival(rival))
        return true;
    QString trustee = Trustee.trimmed();
    // A trustee handed in by the caller saves the query; otherwise it is read from the bond's
    // property row, where a missing row leaves it empty.
    if (trustee.isEmpty()) {
        QVariant v;
        SelectSqlValue(QStringLiteral("select a.c_trustee from tbondproperty a where a.vc_inter_code = :code"), 20, v,
                       {{QStringLiteral("code"), InterCode}});
        trustee = v.toString().trimmed();
    }
    if (trustee.isEmpty() || trustee == QLatin1String("0"))
        return true;
    // Trustee "1" is checked against the ChinaBond flag, and any other value left at this point
    // against the Shanghai Clearing House one.
    const QString column = trustee == QLatin1String("1") ? QStringLiteral("C_CHINABOND_DVP")
                                                         : QStringLiteral("C_SHCLEARING_DVP");
    const QString sql = QStringLiteral("select a.") + column + QStringLiteral(" from TTRADERIVAL a where a.l_rival_id = ") +
                        QString::number(rival);
    WriteDebugLog(QStringLiteral("校验交易对手DVP资格:") + sql);
    QVariant flag;
    SelectSqlValue(sql, 20, flag);
    // SharedQuery still holds the result of the select just above, so no other lookup may come
    // between. It tells a counterparty without a row, which passes, from one whose flag is not
    // "1", which is refused.
    if (SharedQuery().IsEmpty() || flag.toString().trimmed() == QLatin1String("1"))
        return true;
    const QString rivalName = TradeRivalName(rival);
    ShowMessageBox(QStringLiteral("交易对手[") + (rivalName.isEmpty() ? RivalNo : rivalName) + QStringLiteral("]无") +
                       (trustee == QLatin1String("1") ? QStringLiteral("中债登") : QStringLiteral("上清所")) +
                       QStringLiteral("DVP资格，结算方式不能选择券款对付！"),
                   QStringLiteral("提示"));
    return false;
}

bool CalFeeDetail(int FundId, int AssetId, const QString& InterCode, double Amount, double NetPrice,
                  const QString& BusinClass, const QString& FeeFlag, const QString& Direction, double& FeeJs2, double& FeeJg,
                  double& FeeGh, double Interest)
{
    dealop::TDealFees fees;
    // The braces fill the argument struct by position, with Interest third although it is the last
    // parameter here. Swapping two of the numbers would compile and give wrong fees.
    const bool charged = dealop::RunFeeDetail(FundId, AssetId, InterCode,
                                              {Amount, NetPrice, Interest, 0, BusinClass, FeeFlag, Direction}, fees);
    // The fees are copied out whether or not the calculation succeeded, so the caller has to look
    // at the result before using them.
    FeeJs2 = fees.SettleService;
    FeeJg = fees.Handling;
    FeeGh = fees.Transfer;
    return charged;
}

bool GetDealFeeDetail(int Date, int DailyInstructionNo, int IndexDailyModify, double& FeeJs2, double& FeeJg, double& FeeJsdl,
                      double& FeeGh)
{
    // Zeroed first because the grouped query returns no row at all when there are no deals; the
    // zeros then stand. Two deals with handling fees of 10 and 15 give FeeJg 25.
    FeeJs2 = FeeJg = FeeJsdl = FeeGh = 0;
    TKwDataSet q;
    q.SetSyncReq(true);
    SetBoundSql(q,
                QStringLiteral("select sum(nvl(en_fee_js2, 0)) en_fee_js2, sum(nvl(en_fee_jg, 0)) en_fee_jg, "
                               "sum(nvl(en_fee_jsdl, 0)) en_fee_jsdl, sum(nvl(en_fee_gh, 0)) en_fee_gh "
                               "from tbankrealdeal where l_date = :day and l_daily_instruction_no = :no "
                               "and l_index_daily_modify = :modify "
                               "group by l_date, l_daily_instruction_no, l_index_daily_modify"),
                {{QStringLiteral("day"), Date},
                 {QStringLiteral("no"), DailyInstructionNo},
                 {QStringLiteral("modify"), IndexDailyModify}});
    q.Open();
    if (!q.IsEmpty()) {
        FeeJs2 = q.FieldByName(QStringLiteral("en_fee_js2")).AsFloat();
        FeeJg = q.FieldByName(QStringLiteral("en_fee_jg")).AsFloat();
        FeeJsdl = q.FieldByName(QStringLiteral("en_fee_jsdl")).AsFloat();
        FeeGh = q.FieldByName(QStringLiteral("en_fee_gh")).AsFloat();
    }
    return true;
}

// Builds one line of thirteen fields parted by "|": eight readable ones, then the raw ids and
// codes. Their order is the contract with whoever splits the line, so an unknown stock leaves
// empty fields instead of dropping them. An amount of 500000 at ratio 0.95 gives "95.00", "5000"
// and "4750.0000".
QString MakeMortgageBondLine(int FundId, int CombiId, const QString& InvestType, const QString& InterCode, double Ratio,
                             double Amount, const QString& Trustee)
{
    const RStockinfo* stock = instructions::cache::Stock(InterCode);
    const double pieces = Amount / 100;
    return QStringList{instructions::cache::FundName(FundId),
                       instructions::cache::CombiName(CombiId),
                       instructions::cache::DictionaryText(40351, InvestType),
                       stock ? Text(stock->ReportCode) : QString(),
                       stock ? Text(stock->Name) : QString(),
                       QString::number(Ratio * 100, 'f', 2),
                       QString::number(pieces, 'f', 0),
                       QString::number(pieces * Ratio, 'f', 4),
                       QString::number(FundId),
                       QString::number(CombiId),
                       InterCode,
                       InvestType,
                       Trustee}
        .join(QLatin1Char('|'));
}

bool LoadMortgageBondLines(int Date, int DailyInstructionNo, int IndexDailyModify, const QString& FundIdText,
                           QStringList& Lines)
{
    WriteDebugLog(QStringLiteral("取抵押券开始"));
    QElapsedTimer clock;
    clock.start();
    const int fund = int(StrToIntNoComma(FundIdText));
    // The fund's own business date decides where to read; without a usable fund or date the
    // general one steps in. Rows dated before it come from the history tables, and the day itself
    // still from the current ones.
    int cutOff = fund >= 1 ? GetFundBusinessDate(fund) : 0;
    if (cutOff < 1)
        cutOff = GetBusinessDate();
    const bool history = Date < cutOff;
    const QString t = history ? QStringLiteral("this") : QStringLiteral("t");
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(history);
    // %1 is the table prefix for all three tables. The property row is outer-joined, so a bond
    // without one still gives a line with an empty trustee; the added history condition needs its
    // (+) too, or such bonds would drop out.
    SetBoundSql(q,
                QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.en_ratio, "
                               "a.l_mortagage_amount, b.vc_report_code, b.vc_stock_name, c.c_trustee "
                               "from %1instructionhgmortagage a, %1stockinfo b, %1bondproperty c "
                               "where a.l_date = :day and a.l_daily_instruction_no = :no and a.l_index_daily_modify = "
                               ":modify and b.vc_inter_code = a.vc_inter_code and b.l_date = a.l_date "
                               "and c.vc_inter_code(+) = a.vc_inter_code%2 "
                               "order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code")
                    .arg(t)
                    // the history keeps a property row a day
                    .arg(history ? QStringLiteral(" and c.l_date(+) = a.l_date") : QString()),
                {{QStringLiteral("day"), Date},
                 {QStringLiteral("no"), DailyInstructionNo},
                 {QStringLiteral("modify"), IndexDailyModify}});
    q.Open();
    // Lines are appended and the list is not cleared, so a caller wanting just this instruction
    // passes an empty one.
    for (q.First(); !q.Eof(); q.Next())
        Lines << MakeMortgageBondLine(int(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger()),
                                      int(q.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger()),
                                      q.FieldByName(QStringLiteral("c_invest_type")).AsString().trimmed(),
                                      q.FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed(),
                                      q.FieldByName(QStringLiteral("en_ratio")).AsFloat(),
                                      q.FieldByName(QStringLiteral("l_mortagage_amount")).AsFloat(),
                                      q.FieldByName(QStringLiteral("c_trustee")).AsString().trimmed());
    WriteDebugLog(QStringLiteral("取抵押券结束，耗时") + QString::number(clock.elapsed()) + QStringLiteral("毫秒！"));
    return true;
}

// Deletes what each entry points to, so the batch must own those objects and nobody may use them
// afterwards. Entries are then reset and not removed: the batch keeps its length and no entry
// keeps a pointer to a deleted object.
void FreeInstrDirects(instructions::TBatchInstrDirect& Items)
{
    for (instructions::TInstrDirect& e : Items) {
        delete e.Head;
        delete e.RateExchange;
        delete e.TreatyHG;
        for (auto* s : e.Stocks)
            delete s;
        for (auto* b : e.Bonds)
            delete b;
        e = instructions::TInstrDirect();
    }
}

bool CheckPairedInstr(const QString&, const QString&, const QString&, const QString&)
{
    return true;
}

bool CheckSchemaDateRange(const QString& SchemaNo, int BeginDate, int EndDate)
{
    if (SchemaNo.trimmed().isEmpty())
        return true;
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select a.c_type,a.c_date_mode,a.l_begin_date,a.l_end_date from ttradeschema a where "
                                "a.vc_schema_no = :schema"));
    q.ParamByName(QStringLiteral("schema")).Value = SchemaNo.trimmed();
    q.Open();
    // Just date mode "2" carries a range to enforce; an unknown schema or another mode accepts the
    // dates.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("c_date_mode")).AsString().trimmed() != QLatin1String("2"))
        return true;
    const QString begin = q.FieldByName(QStringLiteral("l_begin_date")).AsString().trimmed();
    const QString end = q.FieldByName(QStringLiteral("l_end_date")).AsString().trimmed();
    // Both ends are inclusive, so an instruction running exactly from the schema's first to its
    // last day passes. The texts are kept beside the numbers for the message.
    if (BeginDate >= begin.toInt() && EndDate <= end.toInt())
        return true;
    const QString kind = q.FieldByName(QStringLiteral("c_type")).AsString().trimmed() == QLatin1String("3")
                             ? QStringLiteral("撮合交易")
                             : QStringLiteral("组合交易");
    ShowMessageBox(QStringLiteral("指令的开始、结束日期必须在该") + kind + QStringLiteral("的开始(") + begin +
                       QStringLiteral(")、结束(") + end + QStringLiteral(")日期范围内！"),
                   QStringLiteral("提示"));
    return false;
}

// Finds the other instruction of a batch by leaving out the given number. The result is the shared
// query, not a copy: read the fields at once, and test IsEmpty first, as there may be no pair.
TKwDataSet& OpenPairedInstruction(int BatchSerialNo, int DailyInstructionNo, bool IsHistory, int Date)
{
    TSqlBinds binds{{QStringLiteral("batch"), BatchSerialNo}, {QStringLiteral("no"), DailyInstructionNo}};
    QString day;
    // The day condition and its bind are added together, so the statement has no placeholder
    // without a value. Current instructions, or a Date of 0, are searched without a day.
    if (IsHistory && Date != 0) {
        day = QStringLiteral(" and l_date = :day");
        binds.append({QStringLiteral("day"), Date});
    }
    QVariant v;
    SelectSqlValue(QStringLiteral("select l_daily_instruction_no,l_direct_operator,vc_source_no from ") +
                       (IsHistory ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction")) +
                       QStringLiteral(" where l_batch_serial_no = :batch") + day +
                       QStringLiteral(" and l_daily_instruction_no <> :no"),
                   20, v, binds);
    return SharedQuery();
}

void GetPairedDirectOperator(int BatchSerialNo, int DailyInstructionNo, bool IsHistory, QString& DirectOperator)
{
    // Cleared first, so an instruction without a pair gives an empty operator. The 0 passed for
    // the date means that a history search is not narrowed to a day either.
    DirectOperator.clear();
    TKwDataSet& q = OpenPairedInstruction(BatchSerialNo, DailyInstructionNo, IsHistory, 0);
    if (!q.IsEmpty())
        DirectOperator = q.FieldByName(QStringLiteral("l_direct_operator")).AsString().trimmed();
}

}  // namespace bank
