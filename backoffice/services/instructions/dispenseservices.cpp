// "svc_insdispense": an instruction (kind "1") or a bank inquiry (kind "2") handed to a trader
// (status "2") or refused (status "3"). What the dispense desk checks is checked here again:
// the dispatcher holds menu 1505 and belongs to the instruction's company, the trader is an
// active trader of that company who may take every line, and the desk's refusals hold. The
// automatic pass (trader -3, dispatcher -1) lets the back office choose the trader. Every
// change writes a flow row and tells the company's desks (1005). The automatic pass only
// dispenses, for a caller with the dispense rights, and is written under that caller.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/instructions/dispenserights.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/dispenseinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QVariant>

// Answers one request by reading the instruction or inquiry into a snapshot, putting it through a
// chain of refusals, and writing the new state in the same transaction. The snapshot is read once
// and handed to the helpers that choose a trader, apply the status rules and vet the trader; the
// first refusal found is the one replied. The trader has to be settled before the status rules
// run, because one of them compares him with the trader already stored. The pushes follow the
// commit, so whoever reacts to one can read the changed row. The rights checks declared in the
// header answer with a plain yes or no, and the service turns that into a code and a text.
void InstallDispenseServices(BackOffice& office);

namespace dispense {

// The presence of a row is enough: the letters in the menu rights are not read. The coalesce keeps
// rows whose role is null or 0 from being matched through toprolerights, so such a row counts only
// for the operator it names.
bool HoldsDispenseMenu(Database& db, qint64 op)
{
    return db.scalar(
                 QStringLiteral("select count(*) from topmenurights where vc_menu_no = '1505' and (l_operator_no = ?1 or "
                                "(coalesce(l_role_id, 0) > 0 and l_role_id in (select l_role_id from toprolerights where "
                                "l_operator_no = ?1)))"),
                 {op})
               .toLongLong() > 0;
}

// How a right in topfundright r meets a row at the layer 40112 names (account, unit or
// combination; c is the row's combination, Fund the column of its account).
QString DispenseRightTerm(Database& db, const QString& Fund)
{
    // A null value becomes '3' inside the query, while a missing row gives an empty text here.
    // Both end at the combination layer below, as does any value other than "1" or "2".
    const QString layer = db.scalar(QStringLiteral(
                                        "select coalesce(trim(vc_value), '3') from tsysparameter where l_serial_no = 40112"))
                              .toString();
    // The term is set into a subquery that must call the rights row r and the joined combination
    // c. Fund is used at layer "1" alone: with "c.l_fund_id" the term reads r.l_fund_id =
    // c.l_fund_id and r.c_layer = '1'.
    return layer == QLatin1String("1")   ? QStringLiteral("r.l_fund_id = %1 and r.c_layer = '1'").arg(Fund)
           : layer == QLatin1String("2") ? QStringLiteral("r.l_asset_id = c.l_asset_id and r.c_layer = '2'")
                                         : QStringLiteral("r.l_combi_id = c.l_combi_id and r.c_layer = '3'");
}

// Counts the lines for which no fitting right exists and demands that there are none. Three lines
// of which one lacks the right give 1, and the answer is no. A line whose combination is not in
// tcombi has nulls on its side of the term, matches no right and so counts against the operator.
// An instruction without lines counts 0, which is why the service tests separately that the
// instruction exists.
bool HoldsLineRights(Database& db, qint64 op, qint64 no, qint64 index)
{
    const QString link = DispenseRightTerm(db, QStringLiteral("c.l_fund_id"));
    // Only the term built from fixed text goes in through arg; the operator, number and version
    // stay bound values.
    return db.scalar(QStringLiteral("select count(*) from tinstructionstock b left join tcombi c on c.l_combi_id = "
                                    "b.l_basecombi_id where b.l_daily_instruction_no = ?1 and b.l_index_daily_modify = "
                                    "?2 and not exists (select 1 from topfundright r where r.l_operator_no = ?3 and "
                                    "instr(r.vc_rights, '2') > 0 and %1)")
                         .arg(link),
                     {no, index, op})
               .toLongLong() == 0;
}

// A bank inquiry is handed out as an instruction's lines are: by one with right "2" on its
// account at the layer 40112 names (the menu row alone gives no fund).
bool HoldsInquiryRights(Database& db, qint64 op, qint64 no, qint64 index)
{
    // The account is taken from the inquiry row itself, so at layer "1" the check does not depend
    // on the joined combination. At the other two layers it does, and an inquiry whose combination
    // is not found is refused there.
    const QString link = DispenseRightTerm(db, QStringLiteral("b.l_fund_id"));
    return db.scalar(QStringLiteral("select count(*) from tbankinquire b left join tcombi c on c.l_combi_id = "
                                    "b.l_basecombi_id where b.l_inquire_id = ?1 and b.l_modify_index = ?2 and not exists "
                                    "(select 1 from topfundright r where r.l_operator_no = ?3 and "
                                    "instr(r.vc_rights, '2') > 0 and %1)")
                         .arg(link),
                     {no, index, op})
               .toLongLong() == 0;
}

}  // namespace dispense

namespace {

using dispense::HoldsDispenseMenu;
using servicekit::Bytes;
using servicekit::ErrReply;
using servicekit::NowTime;
using servicekit::Today;

// Stands in the trader field of a request. Together with dispatcher -1 it marks the automatic
// pass; with a real dispatcher the request stays an ordinary one of that operator, but the trader
// is still chosen by ChooseTrader.
constexpr qint64 kChooseTrader = -3;

// Code 0 means nothing has been refused yet. The later checks run only while it is 0, so a refusal
// once set is not overwritten.
struct Refusal {
    int code = 0;
    QString text;
};

// What the dispense reads of its object.
struct Target {
    // Stays false when no row has the number and version asked for; the other fields then hold
    // their defaults and mean nothing.
    bool found = false;
    qint64 company = -1, trader = 0, limitOperator = 0, insteadOperator = 0, fundId = 0, combiId = 0;
    QString status, dispense, cancelDispense, entrustStatus, dealStatus, busin, type, fundType;
};

// The left join keeps an instruction whose fund is not on file: it is found, but with company -1.
// The column numbers below follow the order of the select, so a column put in the middle shifts
// all those after it.
Target ReadInstruction(Database& db, qint64 no, qint64 index)
{
    Target t;
    Statement s = db.prepare(QStringLiteral(
        "select f.l_company_no, i.l_operator_no, coalesce(i.l_limit_operator, 0), coalesce(i.l_direct_instead_operator, 0), "
        "i.l_fund_id, i.l_basecombi_id, i.c_instruction_status, i.c_dispense_status, coalesce(i.c_cancel_dispense_status, '0'), "
        "i.c_entrust_execute_status, i.c_deal_execute_status, i.c_busin_class, i.c_instruction_type, f.c_fund_type "
        "from tinstruction i left join tfundinfo f on f.l_fund_id = i.l_fund_id "
        "where i.l_daily_instruction_no = ?1 and i.l_index_daily_modify = ?2"));
    s.bindAll({no, index});
    if (!s.step())
        return t;
    t.found = true;
    t.company = s.isNull(0) ? -1 : s.integer(0);
    t.trader = s.integer(1);
    t.limitOperator = s.integer(2);
    t.insteadOperator = s.integer(3);
    t.fundId = s.integer(4);
    t.combiId = s.integer(5);
    t.status = s.text(6).trimmed();
    t.dispense = s.text(7).trimmed();
    t.cancelDispense = s.text(8).trimmed();
    t.entrustStatus = s.text(9).trimmed();
    t.dealStatus = s.text(10).trimmed();
    t.busin = s.text(11).trimmed();
    t.type = s.text(12).trimmed();
    t.fundType = s.text(13).trimmed();
    return t;
}

// Fills the same snapshot from an inquiry. The execution and deal statuses, the instruction type
// and the combination keep their defaults, so the tests in RuleRefusal on a started execution do
// not apply to an inquiry.
Target ReadInquiry(Database& db, qint64 no, qint64 index)
{
    Target t;
    Statement s = db.prepare(
        QStringLiteral("select f.l_company_no, b.l_operator_no, coalesce(b.l_execute_operator, 0), b.l_fund_id, "
                       "b.c_inquire_status, b.c_dispense_status, b.c_busin_class, f.c_fund_type "
                       "from tbankinquire b left join tfundinfo f on f.l_fund_id = b.l_fund_id "
                       "where b.l_inquire_id = ?1 and b.l_modify_index = ?2"));
    s.bindAll({no, index});
    if (!s.step())
        return t;
    t.found = true;
    t.company = s.isNull(0) ? -1 : s.integer(0);
    t.trader = s.integer(1);
    t.limitOperator = s.integer(2);  // an inquiry's executor is its only trader
    t.fundId = s.integer(3);
    // An inquiry that still waits for its answer counts as valid.
    t.status = s.text(4).trimmed() == QLatin1String("1") ? QStringLiteral("1") : s.text(4).trimmed();
    t.dispense = s.text(5).trimmed();
    // The query reads no take-back column for an inquiry, so the branches for a dispense taken
    // back stay closed to it.
    t.cancelDispense = QStringLiteral("0");
    t.busin = s.text(6).trimmed();
    t.fundType = s.text(7).trimmed();
    return t;
}

// Falls back on the code itself when dictionary 40308 has no name for it, so that the refusal
// still tells which status stood in the way.
QString StatusText(Database& db, const QString& status)
{
    const QVariant t = db.scalar(
        QStringLiteral("select vc_item_name from tdictionary where l_dictionary_no = 40308 and vc_item_code = ?"), {status});
    return t.isNull() ? status : t.toString();
}

// Gives -1 both for an operator who is not on file and for one without a company.
qint64 CompanyOf(Database& db, qint64 op)
{
    const QVariant c = db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op});
    return c.isNull() || !c.isValid() ? -1 : c.toLongLong();
}

// A missing row, a null and a blank value all give the fallback, so the fallback a caller passes
// is the rule in force until the parameter is set.
QString Param(Database& db, int no, const QString& fallback)
{
    const QVariant v = db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {no});
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? fallback : t;
}

// The rules the desk's trader list applies: an active trader of the company with rights on
// every line's unit, security type and business class, the instruction's limit operator, right
// "5" of menu 1627 for direction 'i', and not the operator who issued it for someone else.
QString TraderRefusal(Database& db, bool inquiry, qint64 no, qint64 index, const Target& t, qint64 trader)
{
    const QString refused = QStringLiteral("交易员[%1]不能接收该指令").arg(trader);
    Statement op = db.prepare(
        QStringLiteral("select l_company_no, c_operator_status, c_trader_flag from toperator where l_operator_no = ?1"));
    op.bind(1, trader);
    // An operator of another company gets the same text as one who is not on file.
    if (!op.step() || op.integer(0) != t.company)
        return QStringLiteral("交易员[%1]不存在").arg(trader);
    if (op.text(1).trimmed() != QLatin1String("1") || op.text(2).trimmed() != QLatin1String("1"))
        return QStringLiteral("操作员[%1]不是有效的交易员").arg(trader);
    // An inquiry has no security lines to compare, so only its named executor counts: 0 lets in
    // any active trader of the company, while executor 118 refuses trader 205.
    if (inquiry)
        return t.limitOperator > 0 && t.limitOperator != trader ? refused : QString();
    // Parameter 60320 set to "1" lifts the limit to one operator; unset, the limit holds.
    if (t.limitOperator > 0 && t.limitOperator != trader && Param(db, 60320, QStringLiteral("0")) != QLatin1String("1"))
        return refused;
    // Here the default works the other way round: with 60587 unset or "1" the deputy who issued
    // the instruction may receive it himself, and any other value refuses him.
    if (t.insteadOperator == trader && Param(db, 60587, QStringLiteral("1")) != QLatin1String("1"))
        return refused;
    // Counts the lines the trader may not take, so a single unfit line refuses the whole
    // instruction. A blank list of security types or business classes on the operator means no
    // limit, and a security without a known type passes the type test. The last condition is asked
    // of direction 'i' alone: instr('i', '3') is 0 and passes at once, while instr('i', 'i') is 1
    // and requires the right through a role or through the operator's own row.
    const qint64 bad =
        db.scalar(
              QStringLiteral(
                  "select count(*) from tinstructionstock b left join tstockinfo e on e.vc_inter_code = b.vc_inter_code, "
                  "toperator d where d.l_operator_no = ?3 and b.l_daily_instruction_no = ?1 and "
                  "b.l_index_daily_modify = ?2 and not ("
                  "(coalesce(d.vc_manage_right, '') = '' or e.c_stock_type is null or instr(d.vc_manage_right, e.c_stock_type) > 0) "
                  "and (coalesce(d.vc_busin_classes, '') = '' or instr(d.vc_busin_classes, ?4) > 0) "
                  "and exists (select 1 from topfundright r, tcombi c where r.l_operator_no = d.l_operator_no and "
                  "c.l_combi_id = b.l_basecombi_id and r.l_asset_id = c.l_asset_id) "
                  "and (instr('i', b.c_entrust_direction) = 0 or d.l_operator_no in (select a.l_operator_no from "
                  "toprolerights a, topmenurights m where a.l_role_id = m.l_role_id and m.vc_menu_no = '1627' and "
                  "instr(m.vc_menu_rights, '5') > 0 union select m.l_operator_no from topmenurights m where "
                  "m.vc_menu_no = '1627' and instr(m.vc_menu_rights, '5') > 0 and m.l_operator_no > 0)))"),
              {no, index, trader, t.busin})
            .toLongLong();
    return bad > 0 ? refused : QString();
}

// The trader the automatic pass gives it to: the one it is limited to, else the first rule of
// tautodispense naming an operator whose fund types fit, else the security's or portfolio's
// trader of topinstructionstock; 0 when none.
qint64 ChooseTrader(Database& db, bool inquiry, qint64 no, qint64 index, const Target& t)
{
    if (t.limitOperator > 0)
        return t.limitOperator;
    // The cast turns an operator text that is no number into 0, which the next condition drops. A
    // rule is barred by an 'E' parameter that lacks the fund type: for type "2" the value "1,2"
    // fits and "1,3" does not, and a rule without such a parameter fits all funds. The lowest
    // l_order wins, then the lowest serial number.
    const QVariant rule = db.scalar(
        QStringLiteral("select cast(b.vc_operator_no as integer) from tautodispense b where b.c_use_flag = '1' and "
                       "cast(b.vc_operator_no as integer) > 0 and not exists (select 1 from tautodispenseparam a where "
                       "a.l_serial_no = b.l_serial_no and a.c_param_type = 'E' and a.vc_param_value is not null and "
                       "instr(a.vc_param_value, ?1) = 0) order by b.l_order, b.l_serial_no limit 1"),
        {t.fundType});
    // The operator found is still put through TraderRefusal by the service. If he is unfit the
    // dispense is refused; the next rule is not tried.
    if (!rule.isNull() && rule.toLongLong() > 0)
        return rule.toLongLong();
    if (inquiry)
        return 0;
    // A row of type '1' matches through any security of the lines. Rows of types '2' and '4' must
    // equal the instruction's own type and portfolio: an instruction of type '2' on portfolio 15
    // takes a row ('2', 15) but not ('4', 15). Among all matches the latest l_date decides.
    const QVariant stock = db.scalar(
        QStringLiteral(
            "select o.l_operator_no from topinstructionstock o where (o.c_instruction_type = '1' and o.vc_inter_code in "
            "(select vc_inter_code from tinstructionstock where l_daily_instruction_no = ?1 and l_index_daily_modify = "
            "?2)) or (o.c_instruction_type in ('2', '4') and o.c_instruction_type = ?3 and o.l_basecombi_id = ?4) "
            "order by o.l_date desc limit 1"),
        {no, index, t.type, t.combiId});
    return stock.isNull() ? 0 : stock.toLongLong();
}

// The desk's per-instruction rules, in its order and with its texts.
QString RuleRefusal(Database& db, const Target& t, bool dispense, qint64 trader)
{
    const QString w = dispense ? QStringLiteral("分发") : QStringLiteral("拒绝");
    // Status "7", which the issue services give an instruction held by a risk warning, passes here
    // beside the valid "1".
    if (t.status != QLatin1String("1") && t.status != QLatin1String("7"))
        return QStringLiteral("指令的状态为") + StatusText(db, t.status) + QStringLiteral(",不允许") + w + QLatin1Char('!');
    // A refused dispense is closed to both actions: it can be neither dispensed nor refused again.
    if (t.dispense == QLatin1String("3"))
        return QStringLiteral("指令的分发状态为分发拒绝,不允许") + w + QLatin1Char('!');
    // A dispense taken back skips the test on the same trader, because the service sends it to the
    // very trader stored on it and that test would refuse him. It skips the execution tests of a
    // refusal too.
    const bool cancelled = t.cancelDispense == QLatin1String("1");
    if (dispense && t.dispense == QLatin1String("2") && t.trader == trader && !cancelled)
        return QStringLiteral("指令转发,选择的交易员为上次分发的交易员!");
    // While the instruction still waits for its dispense (status "1") it can be refused without
    // looking at execution. Once dispensed, a part or full entrust or deal blocks the refusal, and
    // the first of the four that applies gives the text.
    if (!dispense && t.dispense != QLatin1String("1") && !cancelled) {
        if (t.entrustStatus == QLatin1String("2"))
            return QStringLiteral("指令已经部分执行,不允许拒绝!");
        if (t.entrustStatus == QLatin1String("3"))
            return QStringLiteral("指令已经完成,不允许拒绝!");
        if (t.dealStatus == QLatin1String("2"))
            return QStringLiteral("指令已经部分成交,不允许拒绝!");
        if (t.dealStatus == QLatin1String("3"))
            return QStringLiteral("指令已经全部成交,不允许拒绝!");
    }
    // One condition with two texts: an instruction that already has a trader is being forwarded,
    // any other is being dispensed.
    if (dispense && t.dealStatus == QLatin1String("3"))
        return t.dispense == QLatin1String("2") ? QStringLiteral("指令已经完成,不允许转发!")
                                                : QStringLiteral("指令已经完成,不允许分发!");
    return QString();
}

// Fills in just the number and the version; the other fields of the push keep their defaults. A
// trader of 0 or less gets no copy of his own, and only the company is told.
void PublishDispense(BackOffice& office, qint64 no, qint64 index, qint64 company, qint64 trader)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, pushes::TPUSH_INSTRMODIFY(), 4);
    pushes::TPUSH_INSTRMODIFY push;
    push.l_daily_instruction_no = int(no);
    push.l_index_daily_modify = int(index);
    rows.Put(push);
    const QByteArray body = Bytes(out);
    office.publish(QString(pushes::kInstructionModify), pushes::CompanyFilter(company), body);
    if (trader > 0)
        office.publish(QString(pushes::kInstructionModify), pushes::OperatorFilter(trader), body);
}

ServiceReply InsDispense(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    instructions::RDispenseInfo r;
    ReadRowToObject(&in, &r);  // c_value is read and ignored
    // The numbers travel as text: one that is no number refuses the request instead of reading 0.
    bool numbers = true;
    // Clears the shared flag on the first field that does not parse and lets no later one set it
    // again. An empty text fails as well. The 0 such a field returns is not used, because the flag
    // is tested before the numbers are.
    const auto number = [&numbers](const QString& text) {
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        numbers = numbers && ok;
        return v;
    };
    const qint64 no = number(r.l_daily_instruction_no);
    const qint64 index = number(r.l_index_daily_modify);
    qint64 trader = number(r.l_operator_no);
    const qint64 named = number(r.l_dispense_operator);
    if (!numbers)
        return ServiceReply::carray(ErrReply(41, QStringLiteral("分发请求的编号无效")));
    const bool inquiry = r.c_dispense_type.trimmed() == QLatin1String("2");
    const QString status = r.c_dispense_status.trimmed();
    const bool dispense = status == QLatin1String("2");
    if (!inquiry && r.c_dispense_type.trimmed() != QLatin1String("1"))
        return ServiceReply::carray(ErrReply(41, QStringLiteral("分发对象类型[%1]无效").arg(r.c_dispense_type)));
    if (!dispense && status != QLatin1String("3"))
        return ServiceReply::carray(ErrReply(41, QStringLiteral("分发状态[%1]无效").arg(status)));

    Database& db = office.database();
    Refusal out;
    Target t;
    {
        // Reads, checks and writes share one transaction, so the state judged is the state that
        // gets updated. The return for a refusal leaves this block before the commit.
        Transaction tx(db);
        const qint64 caller = servicekit::CallerOperator(db, req);
        const bool automatic = trader == kChooseTrader && named == -1;
        t = inquiry ? ReadInquiry(db, no, index) : ReadInstruction(db, no, index);
        // The order of these tests carries meaning. Existence comes before rights, since the line
        // check would find no lines for a missing instruction and answer yes. The rights come last
        // and are asked for the caller, in the automatic pass too.
        if (caller == 0)
            out = {11, QStringLiteral("本连接没有登录的操作员,请重新登录")};
        else if (!automatic && named != caller)
            out = {11, QStringLiteral("操作员[%1]与登录操作员不符").arg(named)};
        else if (!t.found)
            out = {31, QStringLiteral("指令[%1]不存在").arg(no)};
        else if (CompanyOf(db, caller) != t.company)
            out = {12, QStringLiteral("操作员[%1]不能分发其他公司的指令").arg(caller)};
        else if (automatic && !dispense)
            out = {41, QStringLiteral("自动分发只能分发指令")};
        else if (!HoldsDispenseMenu(db, caller) || (inquiry ? !dispense::HoldsInquiryRights(db, caller, no, index)
                                                            : !dispense::HoldsLineRights(db, caller, no, index)))
            out = {12, QStringLiteral("操作员[%1]没有指令分发的权限").arg(caller)};
        // A trader in the request gives way when the dispense was taken back: with 205 requested
        // and 118 stored, 118 is written.
        if (out.code == 0 && dispense) {
            // A dispense taken back goes back to its own trader.
            if (t.cancelDispense == QLatin1String("1") && t.trader > 0)
                trader = t.trader;
            else if (trader == kChooseTrader)
                trader = ChooseTrader(db, inquiry, no, index, t);
            // Catches a choice that found nobody and a negative trader other than the mark for
            // choosing.
            if (trader <= 0)
                out = {42, QStringLiteral("没有可以接收指令[%1]的交易员").arg(no)};
        }
        if (out.code == 0) {
            // Runs before the trader is vetted, so an instruction in the wrong state is reported
            // as such even if the trader would be unfit too.
            const QString rule = RuleRefusal(db, t, dispense, trader);
            if (!rule.isEmpty())
                out = {43, rule};
        }
        if (out.code == 0 && dispense) {
            const QString why = TraderRefusal(db, inquiry, no, index, t, trader);
            if (!why.isEmpty())
                out = {44, why};
        }
        if (out.code != 0)
            return ServiceReply::carray(ErrReply(out.code, out.text));

        // The automatic pass is marked by its mode; the dispatcher is who asked for it.
        const qint64 dispatcher = caller;
        const QString reason = r.vc_dispense_refuse_reason.trimmed();
        // A blank mode is stored as "1". The mode reaches tinstruction alone; the updates of an
        // inquiry have no column for it.
        const QString mode = r.c_dispense_mode.trimmed().isEmpty() ? QStringLiteral("1") : r.c_dispense_mode.trimmed();
        // A refused inquiry keeps the trader it had, as the second update leaves l_operator_no
        // alone. The flow row is written in the instruction branch; an inquiry gets none.
        if (inquiry) {
            if (dispense)
                db.run(QStringLiteral("update tbankinquire set l_operator_no = ?3, c_dispense_status = '2', "
                                      "l_dispense_operator = ?4, l_dispense_date = ?5, l_dispense_time = ?6, "
                                      "vc_dispense_refuse_reason = ?7 where l_inquire_id = ?1 and l_modify_index = ?2"),
                       {no, index, trader, dispatcher, Today(), NowTime(), reason});
            else
                db.run(QStringLiteral("update tbankinquire set c_dispense_status = '3', l_dispense_operator = ?3, "
                                      "l_dispense_date = ?4, l_dispense_time = ?5, vc_dispense_refuse_reason = ?6 "
                                      "where l_inquire_id = ?1 and l_modify_index = ?2"),
                       {no, index, dispatcher, Today(), NowTime(), reason});
        } else {
            // A dispense also clears the take-back mark; left standing, it would force the next
            // dispense to the stored trader again. A refusal sets the instruction's own status to
            // "6", which puts it outside the statuses RuleRefusal lets through.
            if (dispense)
                db.run(QStringLiteral("update tinstruction set l_operator_no = ?3, c_dispense_status = '2', "
                                      "c_cancel_dispense_status = '0', c_dispense_mode = ?4, l_dispense_operator = ?5, "
                                      "l_dispense_date = ?6, l_dispense_time = ?7, vc_dispense_refuse_reason = ?8 "
                                      "where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2"),
                       {no, index, trader, mode, dispatcher, Today(), NowTime(), reason});
            else
                db.run(QStringLiteral("update tinstruction set c_dispense_status = '3', c_instruction_status = '6', "
                                      "c_dispense_mode = ?3, l_dispense_operator = ?4, l_dispense_date = ?5, "
                                      "l_dispense_time = ?6, vc_dispense_refuse_reason = ?7 "
                                      "where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2"),
                       {no, index, mode, dispatcher, Today(), NowTime(), reason});
            // Flow step 5: dispense (dictionary 40397).
            db.run(QStringLiteral("insert into tinstructionflow (l_serial_no, l_date, l_time, l_daily_instruction_no, "
                                  "l_index_daily_modify, l_instruction_flag, l_transact_operator, l_operator_no, "
                                  "vc_refuse_reason) values (?, ?, ?, ?, ?, 5, ?, ?, ?)"),
                   {servicekit::NextSerial(db, "seqinstructionflow"), Today(), NowTime(), no, index, dispatcher,
                    dispense ? trader : qint64(-1), reason});
        }
        tx.commit();
    }
    // After a refusal the trader already stored is told, if there is one, rather than the one
    // named in the request.
    PublishDispense(office, no, index, t.company, dispense ? trader : t.trader);
    return ServiceReply::carray(ErrReply(0, QString()));
}

}  // namespace

void InstallDispenseServices(BackOffice& office)
{
    // The handler keeps a reference to the office, so the office must outlive the registered
    // service.
    office.services().add(QStringLiteral("svc_insdispense"),
                          [&office](const ServiceRequest& r) { return InsDispense(office, r); });
}
