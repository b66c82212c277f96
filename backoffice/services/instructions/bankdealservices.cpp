// Interbank deals on dispensed instruction lines: the confirmation ("svc_realdeal", a bond deal
// as a packed record or a repo deal as tag text) writes a bank deal with its pledged bonds and
// pending settlements and moves the line's figures and statuses; the reversals
// ("svc_bankreverse" a line's deals of the day, "svc_bankdealrev" one deal) give them back.
// Each acts for the caller only, on a line dispensed to him unless he may confirm for others
// (menu 5910 right "2"); only deals keyed in by hand are reversed, and none once settled.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QVariant>

#include <cmath>
#include <vector>

void InstallBankDealServices(BackOffice& office);
// RealDeal hands its records of class "E" and "I" to these two, with the row already read into d.
ServiceReply BulkRealDeal(BackOffice& office, const ServiceRequest& req, const bank::TIN_REALDEAL& d);
ServiceReply FixedIncomeRealDeal(BackOffice& office, const ServiceRequest& req, const bank::TIN_REALDEAL& d);

namespace {

using servicekit::NowTime;
using servicekit::Today;

// The rights are a string of single characters, searched with instr. A row found makes the scalar
// valid, and that is the answer.
bool MayConfirmForOthers(Database& db, qint64 op)
{
    return db
        .scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and vc_menu_no = '5910' and "
                               "instr(vc_menu_rights, '2') > 0"),
                {op})
        .isValid();
}

// One instruction line with what the deal checks need. status belongs to the instruction,
// dealStatus to the line. amount and left count pieces of 100, balance and balanceLeft are money;
// the two "left" figures are what remains after the dealings of today and of earlier.
struct Line {
    qint64 fundId = 0, assetId = 0, combiId = 0, trader = 0, stockSerial = 0, rival = 0, hgDays = 0;
    QString status, dealStatus, interCode, direction, businClass;
    double amount = 0, left = 0, balance = 0, balanceLeft = 0;
};

// ReadLine takes these columns by position, so a column added or moved here must be moved there
// too. The join uses the modify index as well as the instruction number, so a line is paired with
// its own state of the instruction. The callers append their conditions using the aliases a and b.
const char* kLineColumns =
    "select b.l_fund_id, b.l_asset_id, b.l_basecombi_id, coalesce(a.l_operator_no, 0), a.c_instruction_status, "
    "b.c_deal_execute_status, b.vc_inter_code, b.c_entrust_direction, b.l_amount, "
    "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount, b.l_stock_serial_no, coalesce(b.l_trade_rival_no, 0), "
    "coalesce(a.l_hg_days, 0), a.c_busin_class, b.en_balance, "
    "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance "
    "from tinstruction a join tinstructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no and "
    "b.l_index_daily_modify = a.l_index_daily_modify ";

// Positions 9 and 15 are the remainders worked out in the SQL, not stored columns.
Line ReadLine(Statement& s)
{
    Line l;
    l.fundId = s.integer(0);
    l.assetId = s.integer(1);
    l.combiId = s.integer(2);
    l.trader = s.integer(3);
    l.status = s.text(4);
    l.dealStatus = s.text(5);
    l.interCode = s.text(6);
    l.direction = s.text(7);
    l.amount = s.real(8);
    l.left = s.real(9);
    l.stockSerial = s.integer(10);
    l.rival = s.integer(11);
    l.hgDays = s.integer(12);
    l.businClass = s.text(13);
    l.balance = s.real(14);
    l.balanceLeft = s.real(15);
    return l;
}

// The valid, dispensed line of the instruction, or a refusal.
bool FindLine(Database& db, qint64 no, qint64 index, qint64 stockSerial, const QString& direction, Line& line,
              QString& refusal)
{
    // The direction is optional: an empty text in ?4 switches that condition off. Market '5' and
    // dispense status '2' are required, so a line failing either one gets the same refusal as one
    // that does not exist.
    Statement s = db.prepare(QString::fromLatin1(kLineColumns) +
                             QStringLiteral("where a.l_daily_instruction_no = ?1 and a.l_index_daily_modify = ?2 and "
                                            "b.l_stock_serial_no = ?3 and b.c_market_no = '5' and "
                                            "a.c_dispense_status = '2' and (?4 = '' or b.c_entrust_direction = ?4)"));
    s.bindAll({no, index, stockSerial, direction});
    if (!s.step()) {
        refusal = QStringLiteral("指令[%1]不存在或未分发").arg(no);
        return false;
    }
    line = ReadLine(s);
    return true;
}

// A repo instruction's line by its combination and security, as the repo deal names it.
bool FindRepoLine(Database& db, qint64 no, qint64 index, qint64 combi, const QString& interCode, Line& line,
                  QString& refusal)
{
    // Combination and security may fit several lines of an instruction; the order makes the one
    // with the lowest stock serial win, the same one each time. Directions other than '5' and '6'
    // are not considered.
    Statement s = db.prepare(QString::fromLatin1(kLineColumns) +
                             QStringLiteral("where a.l_daily_instruction_no = ?1 and a.l_index_daily_modify = ?2 and "
                                            "b.l_basecombi_id = ?3 and b.vc_inter_code = ?4 and b.c_market_no = '5' and "
                                            "a.c_dispense_status = '2' and b.c_entrust_direction in ('5','6') "
                                            "order by b.l_stock_serial_no"));
    s.bindAll({no, index, combi, interCode});
    if (!s.step()) {
        refusal = QStringLiteral("指令[%1]不存在或未分发").arg(no);
        return false;
    }
    line = ReadLine(s);
    return true;
}

// The company check comes first and binds those with the right to confirm for others too. That
// right lifts only the rule that the line must be dispensed to the caller.
bool MayActOn(Database& db, qint64 op, const Line& line, QString& refusal)
{
    if (!servicekit::SameCompanyFund(db, op, line.fundId, refusal))
        return false;
    if (line.trader != op && !MayConfirmForOthers(db, op)) {
        refusal = QStringLiteral("指令未分发给操作员[%1]").arg(op);
        return false;
    }
    return true;
}

// A reviewer books the deal he passes on another dealer's line: the review record names the
// deal and the line, and either he passed it already or, holding the review right, he books it
// while it still waits for the decision (the repo window books first, then marks it passed).
bool PassedByReviewer(Database& db, qint64 op, const QString& dealNo, qint64 no, qint64 index, const Line& line)
{
    // The record must agree on deal number, instruction, modify index, combination and security,
    // and its input operator must be someone else, so nobody passes his own deal. Then either
    // status '2' with this operator as checker will do, or status '1' or '5' together with right
    // "5" on menu 5910.
    return db
        .scalar(QStringLiteral(
                    "select 1 from tcheckbankrealdeal where vc_deal_no = ?1 and l_daily_instruction_no = ?2 and "
                    "l_index_daily_modify = ?3 and l_basecombi_id = ?4 and vc_inter_code = ?5 and l_input_operator "
                    "<> ?6 and ((c_check_status = '2' and l_check_operator = ?6) or (c_check_status in ('1', '5') and "
                    "exists (select 1 from topmenurights where l_operator_no = ?6 and vc_menu_no = '5910' and "
                    "instr(vc_menu_rights, '5') > 0)))"),
                {dealNo, no, index, line.combiId, line.interCode, op})
        .isValid();
}

// A line's and its instruction's dealing status from what is dealt of it.
void KeepDealStatus(Database& db, qint64 no, qint64 index)
{
    // Works from the dealt amounts already stored, so it must run after they change. Of a line of
    // 1000 pieces, 0 dealt gives '1', 400 gives '2' and 1000 gives '3'.
    db.run(QStringLiteral(
               "update tinstructionstock set c_deal_execute_status = case when l_today_deal_amount + "
               "l_total_deal_amount <= 0 then '1' when l_today_deal_amount + l_total_deal_amount < l_amount then '2' "
               "else '3' end where l_daily_instruction_no = ? and l_index_daily_modify = ?"),
           {no, index});
    // Reads the line statuses written just above, so the order of the two updates matters. A
    // minimum of '3' means every line is done, a maximum of '1' that none has begun; lines at '1'
    // and '3' together give '2'.
    db.run(QStringLiteral("update tinstruction set c_deal_execute_status = (select case when min(c_deal_execute_status) "
                          "= '3' then '3' when max(c_deal_execute_status) = '1' then '1' else '2' end from "
                          "tinstructionstock s where s.l_daily_instruction_no = tinstruction.l_daily_instruction_no and "
                          "s.l_index_daily_modify = tinstruction.l_index_daily_modify) where l_daily_instruction_no = ? "
                          "and l_index_daily_modify = ?"),
           {no, index});
}

// A number is taken per direction and day. Cancelled deals do not count, so the number of a
// reversed deal can be entered again on the same day.
bool DealNoTaken(Database& db, const QString& dealNo, const QString& direction)
{
    return db
        .scalar(QStringLiteral("select 1 from tbankrealdeal where vc_deal_no = ? and c_entrust_direction = ? and "
                               "l_date = ? and c_cancel_flag = '0'"),
                {dealNo, direction, Today()})
        .isValid();
}

// Moves a line's dealt figures by a deal (sign 1) or back (-1), the pledges' dealt amounts
// with it, and keeps the statuses.
void MoveLineFigures(Database& db, qint64 no, qint64 index, qint64 stockSerial, double pieces, double balance, int sign)
{
    // Only today's columns move, which is why a reversal must be of today's deal. The floor of 0
    // keeps rounding in a reversal from leaving a small negative figure: 500 pieces taken back
    // from 500 leave 0, and the status returns to '1'.
    db.run(QStringLiteral("update tinstructionstock set l_today_deal_amount = max(0, l_today_deal_amount + ?), "
                          "en_today_deal_balance = max(0, en_today_deal_balance + ?) where l_daily_instruction_no = ? "
                          "and l_index_daily_modify = ? and l_stock_serial_no = ?"),
           {sign * pieces, sign * balance, no, index, stockSerial});
    KeepDealStatus(db, no, index);
}

// Takes the pledges from the stored rows of the deal, found by serial and date, so a new deal's
// bonds must be inserted before this is called. A deal without pledges changes nothing.
void MovePledges(Database& db, qint64 serial, qint64 date, qint64 no, qint64 index, int sign)
{
    Statement bonds = db.prepare(QStringLiteral(
        "select l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, l_mortagage_amount from tdealhgmortagage "
        "where l_serial_no = ?1 and l_date = ?2"));
    bonds.bindAll({serial, date});
    while (bonds.step()) {
        // The signed amount comes first, then the keys, in the order of the marks in both updates
        // below; the two statements must keep that order alike.
        const QVariantList bond{sign * bonds.real(4), no,           index, bonds.integer(0), bonds.integer(1),
                                bonds.text(2),        bonds.text(3)};
        db.run(QStringLiteral("update tinstructionhgmortagage set l_deal_mortagage_amount = "
                              "max(0, coalesce(l_deal_mortagage_amount, 0) + ?) where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ? and l_fund_id = ? and l_basecombi_id = ? and c_invest_type = ? and "
                              "vc_inter_code = ?"),
               bond);
        // Unlike the instruction's pledges above, entrusted pledges move only while their status
        // is '1'.
        db.run(QStringLiteral("update tentrusthgmortagage set l_deal_mortagage_amount = "
                              "max(0, l_deal_mortagage_amount + ?) where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ? and l_fund_id = ? and l_basecombi_id = ? and c_invest_type = ? and "
                              "vc_inter_code = ? and c_status = '1'"),
               bond);
    }
}

// The two cash legs a repo deal settles: the first at the first settlement date, the maturity
// leg the other way at the second.
void WritePendingLegs(Database& db, qint64 serial, const Line& line, double first, double second, qint64 firstDate,
                      qint64 secondDate)
{
    // Direction "5" receives cash on the first leg and pays it back on the second; otherwise the
    // two are swapped. A "5" deal with legs of 1,000,000 and 1,000,500 writes the first as '1'
    // (in) and the second as '2' (out).
    const bool financing = line.direction == QLatin1String("5");
    const auto leg = [&](double balance, qint64 date, bool in) {
        // The deal serial is stored as text in vc_original_no beside the business class. Settled
        // and UndoDeal find the legs again by this pair, so both values must be written as they
        // look them up.
        db.run(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
                              "en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                              "l_cash_enable_change_date, l_trade_date, c_status, c_busin_class, l_relate_no) "
                              "values (?, ?, 0, ?, ?, ?, ?, ?, '5', ?, ?, '1', ?, 0)"),
               {Today(), QString::number(serial), line.fundId, line.combiId, balance,
                in ? QStringLiteral("1") : QStringLiteral("2"), line.direction, date, Today(), line.businClass});
    };
    leg(first, firstDate, financing);
    leg(second, secondDate, !financing);
}

// A deal whose cash has settled is reversed only after the settlement itself is.
bool Settled(Database& db, qint64 serial, const QString& businClass)
{
    // One settled leg is enough to hold the deal. Legs already undone have status '0' and do not
    // count.
    return db
        .scalar(QStringLiteral("select 1 from tpendsettle where vc_original_no = ? and c_busin_class = ? and "
                               "c_status = '1' and c_cashsettle_flag = '2'"),
                {QString::number(serial), businClass})
        .isValid();
}

// The serial is sent only with code 0, so a refusal never carries a deal number. The text leaves
// in GBK, the encoding in which RepoDeal reads its requests.
ServiceReply TagReply(int code, const QString& message, qint64 serial = 0)
{
    QString text = QStringLiteral("<ErrCode>%1</ErrCode><ErrMsg>%2</ErrMsg>").arg(code).arg(message);
    if (code == 0)
        text += QStringLiteral("<l_serial_no>%1</l_serial_no>").arg(serial);
    return ServiceReply::string(GbkEncode(text));
}

QString TagText(const TkwPackage& p, const char* name)
{
    QString v;
    p.GetValue(QString::fromLatin1(name), v);
    return v.trimmed();
}

double TagNumber(const TkwPackage& p, const char* name, bool& ok)
{
    bool one = false;
    const double v = TagText(p, name).toDouble(&one);
    ok = ok && one && std::isfinite(v);
    return v;
}

// A repo or credit-lending deal as tag text: the line by instruction, combination and security
// (a credit-lending one by its stock serial, without bonds); the pledged
// bonds as "Bond<n>" items "fund|combination|invest type|code|ratio|face units".
// A repo deal's answer in the request's kind: tag text, or the binary reply whose failure code
// the caller reads.
ServiceReply Answer(bool Binary, int code, const QString& message, qint64 serial = 0)
{
    // The codes in RepoDealFrom are negative. The tag text keeps them, while the binary reply
    // turns -7 into failure 7, in line with the positive codes of RealDeal. The serial reaches the
    // caller only in the tag text.
    if (!Binary)
        return TagReply(code, message, serial);
    if (code != 0)
        return ServiceReply::failure(std::abs(code), message);
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Checks run from the caller to the line, the amounts and the bonds, and nothing is inserted until
// all have passed. The writes then go in a fixed order: deal, pledged bonds, line figures, pledge
// figures, cash legs.
ServiceReply RepoDealFrom(BackOffice& office, const ServiceRequest& req, const TkwPackage& in, bool Binary)
{
    Database& db = office.database();
    // Opened before the first read, so the checks and the writes see the same state; the one
    // commit stands after the last write.
    Transaction tx(db);
    QString error;
    // Comes before the fields are converted, as toLongLong would turn a text that is no number
    // into 0 without a word.
    if (!servicekit::NumbersParse(in, error))
        return Answer(Binary, -1, error);
    const qint64 op = servicekit::ActingOperator(db, req, TagText(in, "l_operator_no").toLongLong(), error);
    if (op == 0)
        return Answer(Binary, -1, error);
    const QString dealNo = TagText(in, "vc_deal_no");
    if (dealNo.isEmpty())
        return Answer(Binary, -2, QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
    const qint64 no = TagText(in, "l_daily_instruction_no").toLongLong(),
                 index = TagText(in, "l_index_daily_modify").toLongLong();
    Line line;
    // A credit-lending deal ("Z") names its line by the stock serial; a repo by combination and security.
    const bool credit = TagText(in, "c_busin_class") == QLatin1String("Z");
    bool found = credit ? FindLine(db, no, index, TagText(in, "l_stock_serial_no").toLongLong(), QString(), line, error)
                        : FindRepoLine(db, no, index, TagText(in, "l_basecombi_id").toLongLong(),
                                       TagText(in, "vc_inter_code"), line, error);
    // The class asked for must be that of the line found. Otherwise a request marked "Z" could
    // deal a repo line, and the rules on pledged bonds would be applied to the wrong kind of deal.
    if (found && credit != (line.businClass == QLatin1String("Z"))) {
        found = false;
        error = credit ? QStringLiteral("指令[%1]不是信用拆借指令").arg(no)
                       : QStringLiteral("指令[%1]是信用拆借指令").arg(no);
    }
    // The company check stands on its own here because a reviewer is let through without MayActOn,
    // which would otherwise make it. MayActOn is asked only when the review record does not
    // already allow the deal.
    if (!found || !servicekit::SameCompanyFund(db, op, line.fundId, error) ||
        (!PassedByReviewer(db, op, dealNo, no, index, line) && !MayActOn(db, op, line, error)))
        return Answer(Binary, -4, error);
    // A line with dealing status '3' is refused here, even if the tolerance below would leave room
    // for more.
    if ((line.status != QLatin1String("1") && line.status != QLatin1String("4")) ||
        (line.dealStatus != QLatin1String("1") && line.dealStatus != QLatin1String("2")))
        return Answer(Binary, -5, QStringLiteral("该条指令状态不对,不能确认"));
    // Uses the direction of the line, the same one the deal is stored with.
    if (DealNoTaken(db, dealNo, line.direction))
        return Answer(Binary, -3, QStringLiteral("存在相同成交编号的已成交记录！"));
    bool ok = true;
    const double balance = TagNumber(in, "en_balance", ok), rate = TagNumber(in, "en_rate", ok),
                 first = TagNumber(in, "en_first_clear_balance", ok), second = TagNumber(in, "en_second_clear_balance", ok);
    // Each fee has a flag of its own, so a fee that is blank or unreadable counts as 0 and does
    // not refuse the deal, unlike the four amounts above.
    double fees[4] = {};
    const char* feeNames[4] = {"en_fee_js2", "en_fee_jg", "en_fee_gh", "en_fee_jsdl"};
    for (int i = 0; i < 4; ++i) {
        bool one = true;
        fees[i] = TagNumber(in, feeNames[i], one);
        if (!one)
            fees[i] = 0;
    }
    // The deal amount must be above 0, while either clearing balance may be 0.
    if (!ok || balance <= 0 || first < 0 || second < 0)
        return Answer(Binary, -6, QStringLiteral("成交金额无效"));
    // The instruction's tolerance (60399) is the most a line takes.
    const double tolerance =
        db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60399")).toDouble();
    // The tolerance is a percentage of the whole line, not of what is left. With a line of
    // 1,000,000, 400,000 left and a value of 5, up to 450,000 is taken. A parameter that is not
    // set reads as 0 and allows no excess; the last term only absorbs rounding.
    if (balance > line.balanceLeft + line.balance * tolerance / 100 + 1e-4)
        return Answer(
            Binary, -7,
            QStringLiteral("成交金额[%1]大于指令未完成金额[%2]").arg(balance, 0, 'f', 2).arg(line.balanceLeft, 0, 'f', 2));
    struct Bond {
        qint64 fund, combi;
        QString invest, code;
        double ratio, amount;
    };
    std::vector<Bond> bonds;
    // A blank count means no bonds; a count that is given must be an integer. The flag starts true
    // for the blank case, so toInt is asked only when there is something to read.
    bool counted = TagText(in, "BondCount").isEmpty();
    const int count = counted ? 0 : TagText(in, "BondCount").toInt(&counted);
    if (!counted)
        return Answer(Binary, -8, QStringLiteral("抵押券数量无效:") + TagText(in, "BondCount"));
    // Items are numbered from 1. All are read and checked before the first insert, so a bad third
    // bond leaves nothing written for the first two.
    for (int k = 1; k <= count; ++k) {
        const QStringList f = TagText(in, QStringLiteral("Bond%1").arg(k).toLatin1().constData()).split(QLatin1Char('|'));
        // A credit-lending deal that lists a bond is refused, as is an item with fewer than six
        // parts or without a security code.
        if (credit || f.size() < 6 || f[3].trimmed().isEmpty())
            return Answer(Binary, -8, QStringLiteral("第%1条抵押券信息不完整").arg(k));
        // Each number has its own flag, because a failed conversion gives 0, which could pass for
        // a real value.
        bool fund = false, combi = false, ratio = false, amount = false;
        const Bond b{f[0].trimmed().toLongLong(&fund), f[1].trimmed().toLongLong(&combi), f[2].trimmed(), f[3].trimmed(),
                     f[4].trimmed().toDouble(&ratio),  f[5].trimmed().toDouble(&amount)};
        if (!fund || !combi || !ratio || !amount || !std::isfinite(b.ratio) || !std::isfinite(b.amount))
            return Answer(Binary, -8, QStringLiteral("第%1条抵押券的数值无效").arg(k));
        bonds.push_back(b);
    }
    qint64 serial = TagText(in, "l_serial_no").toLongLong();
    // The caller's serial is kept when it is positive and still free; otherwise a new one is
    // drawn. The tag reply returns the one used.
    if (serial <= 0 || db.scalar(QStringLiteral("select 1 from tbankrealdeal where l_serial_no = ?"), {serial}).isValid())
        serial = servicekit::NextSerial(db, "seqrealdealno");
    const qint64 firstDate = TagText(in, "l_first_settle_date").toLongLong(),
                 secondDate = TagText(in, "l_second_settle_date").toLongLong();
    // Amounts arrive in money and are kept in pieces of 100: 1,000,000 makes 10,000 pieces, stored
    // with the fixed price of 100.
    const double pieces = balance / 100;
    // Fund, combination, security, direction, counterparty and repo days come from the line, not
    // from the request. Source '2' marks the deal as keyed in by hand, which ReverseRefusal asks
    // for, and cancel flag '0' makes it count in DealNoTaken. The values below must follow the
    // order of the columns.
    db.run(QStringLiteral(
               "insert into tbankrealdeal (l_serial_no, l_date, l_time, vc_deal_no, l_daily_instruction_no, "
               "l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, "
               "c_busin_class, l_deal_amount, en_deal_price, en_deal_balance, en_balance, en_rate, en_first_net_price, "
               "en_first_full_price, en_first_clear_balance, en_second_clear_balance, l_first_settle_date, "
               "l_second_settle_date, l_hg_days, l_use_days, l_settle_speed, c_first_settle_type, c_second_settle_type, "
               "l_trade_rival_no, l_operator_no, l_deal_time, l_deal_date, c_source, c_status, c_cancel_flag, "
               "en_fee_js2, en_fee_jg, en_fee_gh, en_fee_jsdl, vc_remark, c_market_no) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, ?, ?, 100, 100, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, '2', '3', '0', ?, ?, ?, ?, ?, '5')"),
           {serial,
            Today(),
            NowTime(),
            dealNo,
            no,
            index,
            line.stockSerial,
            line.fundId,
            line.combiId,
            line.interCode,
            line.direction,
            line.businClass,
            pieces,
            balance,
            balance,
            rate,
            first,
            second,
            firstDate,
            secondDate,
            line.hgDays,
            line.hgDays,
            TagText(in, "l_settle_speed").toLongLong(),
            TagText(in, "c_first_settle_type"),
            TagText(in, "c_second_settle_type"),
            line.rival,
            op,
            NowTime(),
            Today(),
            fees[0],
            fees[1],
            fees[2],
            fees[3],
            TagText(in, "vc_remark")});
    // Stored under the deal's serial and today's date, the two keys by which MovePledges reads
    // them back.
    for (const Bond& b : bonds)
        db.run(QStringLiteral("insert into tdealhgmortagage (l_serial_no, l_date, vc_deal_no, l_fund_id, l_basecombi_id, "
                              "c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount, c_split_status, "
                              "c_mortagage_side, c_bail_type) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '1', '1')"),
               {serial, Today(), dealNo, b.fund, b.combi, b.invest, b.code, b.ratio, b.amount});
    // The same pieces and balance as stored in l_deal_amount and en_deal_balance, so that a
    // reversal can give back exactly what was added.
    MoveLineFigures(db, no, index, line.stockSerial, pieces, balance, 1);
    MovePledges(db, serial, Today(), no, index, 1);
    WritePendingLegs(db, serial, line, first, second, firstDate, secondDate);
    tx.commit();
    return Answer(Binary, 0, QString(), serial);
}

ServiceReply RepoDeal(BackOffice& office, const ServiceRequest& req)
{
    return RepoDealFrom(office, req, TkwPackage::CreateFromText(GbkDecode(req.data)), false);
}

// A binary repo deal of the repo window: its fields, "BondCount" and "Bond<n>" among them, read
// as the tag text of the dealing desk's repo deal is.
ServiceReply BinaryRepoDeal(BackOffice& office, const ServiceRequest& req, TBiz2Unpacker& in)
{
    // Fields are copied by name as texts, so both kinds of repo request pass through the same
    // checks. The final true selects the binary form of the answer.
    TkwPackage p;
    for (int i = 0; i < in.GetFieldCount(); ++i) {
        TBizField* f = in.FindField(i);
        if (f)
            p.SetValue(f->GetName(), f->GetValue().toString());
    }
    return RepoDealFrom(office, req, p, true);
}

// A bond deal's prices are per 100 of face value, clean and with the accrued interest; the
// line takes the clearing balance as it stands, so it must be what the prices make of the face
// amount (the desk rounds it to the fen).
constexpr double kMaxBondPrice = 1000;
constexpr double kClearBalanceTolerance = 0.01;

// Returns the reason the prices or the clearing balance are not believable, or an empty text.
// pieces is the face amount divided by 100, which matches prices quoted per 100.
QString BondFiguresRefusal(const bank::TIN_REALDEAL& d, double pieces)
{
    const auto bad = [](double price) { return !std::isfinite(price) || !(price > 0) || price > kMaxBondPrice; };
    if (bad(d.en_first_net_price))
        return QStringLiteral("成交净价[%1]无效,应大于0且不超过%2").arg(d.en_first_net_price).arg(kMaxBondPrice);
    // A full price of exactly 0 counts as not given, and the net price stands in for it.
    const double full = d.en_first_full_price == 0 ? d.en_first_net_price : d.en_first_full_price;
    if (bad(full))
        return QStringLiteral("成交全价[%1]无效,应大于0且不超过%2").arg(full).arg(kMaxBondPrice);
    // At a full price of 101.5 and 10,000 pieces, 1,015,000 is expected. The allowed gap is one
    // percent plus 1 yuan, here 10,151; the fixed part keeps very small deals from failing on
    // rounding.
    const double expected = full * pieces;
    if (std::abs(d.en_first_clear_balance - expected) > expected * kClearBalanceTolerance + 1)
        return QStringLiteral("全价金额[%1]与全价×券面金额[%2]不符")
            .arg(d.en_first_clear_balance, 0, 'f', 2)
            .arg(expected, 0, 'f', 2);
    return QString();
}

// Sorts the request first and handles only what remains. Tag text goes to RepoDeal, classes "E"
// and "I" to their own handlers, and repo records to BinaryRepoDeal; what is left is booked here
// as a plain deal against the line's quantity.
ServiceReply RealDeal(BackOffice& office, const ServiceRequest& req)
{
    if (req.bufferType == "STRING")
        return RepoDeal(office, req);
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_REALDEAL d;
    ReadRowToObject(&in, &d);
    if (d.c_busin_class.trimmed() == QLatin1String("E"))
        return BulkRealDeal(office, req, d);
    if (d.c_busin_class.trimmed() == QLatin1String("I"))
        return FixedIncomeRealDeal(office, req, d);
    // Both conditions are needed: class "2" is also used by the bond deals handled below, and only
    // direction "5" or "6" makes it a repo. This is settled before the transaction is opened,
    // since RepoDealFrom opens its own.
    const QString repoDirection = d.c_entrust_direction.trimmed(), repoClass = d.c_busin_class.trimmed();
    if ((repoDirection == QLatin1String("5") || repoDirection == QLatin1String("6")) &&
        (repoClass == QLatin1String("2") || repoClass == QLatin1String("K")))
        return BinaryRepoDeal(office, req, in);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, d.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    const QString dealNo = d.vc_deal_no.trimmed(), direction = d.c_entrust_direction.trimmed();
    if (dealNo.isEmpty())
        return ServiceReply::failure(2, QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
    if (DealNoTaken(db, dealNo, direction))
        return ServiceReply::failure(3, QStringLiteral("存在相同成交编号的已成交记录！"));
    Line line;
    // The reviewer's way in of the repo deals does not exist here: the line must be the caller's
    // own, or he needs the right to confirm for others.
    if (!FindLine(db, d.l_daily_instruction_no, d.l_index_daily_modify, d.l_stock_serial_no, direction, line, error) ||
        !MayActOn(db, op, line, error))
        return ServiceReply::failure(4, error);
    // The dealing status is not asked for here. A fully dealt line has nothing left and is stopped
    // by the quantity check below.
    if (line.status != QLatin1String("1") && line.status != QLatin1String("4"))
        return ServiceReply::failure(5, QStringLiteral("该条指令状态不对,不能确认！"));
    // The deal is in yuan of face value; the line counts pieces of 100.
    const double pieces = d.en_balance / 100;
    // The finite tests come first because a comparison with a value that is not a number is false
    // and would let it through.
    if (!std::isfinite(pieces) || pieces <= 0 || !std::isfinite(d.en_first_clear_balance) || d.en_first_clear_balance < 0)
        return ServiceReply::failure(6, QStringLiteral("成交数量无效"));
    // Quantity is the limit here, without the percentage a repo deal is given. A face value of
    // 500,000 makes 5,000 pieces and is refused on a line with 4,000 left; the small term only
    // absorbs rounding.
    if (pieces > line.left + 1e-6)
        return ServiceReply::failure(
            7, QStringLiteral("成交数量[%1]大于指令未完成数量[%2]").arg(pieces, 0, 'f', 2).arg(line.left, 0, 'f', 2));
    // Prices are checked for class "2" alone; a failure shares code 6 with an invalid quantity.
    if (d.c_busin_class.trimmed() == QLatin1String("2")) {
        const QString refusal = BondFiguresRefusal(d, pieces);
        if (!refusal.isEmpty())
            return ServiceReply::failure(6, refusal);
    }
    qint64 serial = d.l_serial_no;
    // Same rule as for a repo deal: the serial sent is used if it is positive and free, else a new
    // one is drawn.
    if (serial <= 0 || db.scalar(QStringLiteral("select 1 from tbankrealdeal where l_serial_no = ?"), {serial}).isValid())
        serial = servicekit::NextSerial(db, "seqrealdealno");
    // Fund, combination and security are taken from the line found, so the request cannot book the
    // deal elsewhere. The counterparty and the rate, however, are those of the request. Values
    // must follow the column order.
    db.run(QStringLiteral(
               "insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
               "l_index_daily_modify, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, l_deal_amount, "
               "en_deal_price, en_deal_balance, en_rate, l_trade_rival_no, l_deal_time, l_operator_no, "
               "l_stock_serial_no, c_cancel_flag, c_status, en_fee_js2, en_fee_jg, en_fee_jsdl, en_fee_gh, l_deal_date, "
               "c_source) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '3', ?, ?, ?, ?, ?, '2')"),
           {serial,
            Today(),
            dealNo,
            d.l_daily_instruction_no,
            d.l_index_daily_modify,
            line.fundId,
            line.combiId,
            line.interCode,
            direction,
            pieces,
            d.en_first_net_price,
            d.en_first_clear_balance,
            d.en_rate,
            d.l_trade_rival_no,
            NowTime(),
            op,
            d.l_stock_serial_no,
            d.en_fee_js2,
            d.en_fee_jg,
            d.en_fee_jsdl,
            d.en_fee_gh,
            Today()});
    // Moves the line by the two figures just stored as l_deal_amount and en_deal_balance; UndoDeal
    // later subtracts those same columns.
    MoveLineFigures(db, d.l_daily_instruction_no, d.l_index_daily_modify, d.l_stock_serial_no, pieces,
                    d.en_first_clear_balance, 1);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// What a reversal needs of a stored deal: the keys of its line, the date that finds its pledges,
// and the pieces and balance to give back.
struct Deal {
    qint64 serial = 0, no = 0, index = 0, stockSerial = 0, date = 0;
    QString source, businClass;
    double pieces = 0, balance = 0;
};

// Gives one deal's figures back: the deal cancelled, its line's and pledges' dealt amounts and
// its pending settlements undone.
void UndoDeal(Database& db, const Deal& d)
{
    // Does not look at the cancel flag itself: run twice on one deal it would give the figures
    // back twice. The caller must therefore have picked a deal not yet cancelled, passed it
    // through ReverseRefusal and opened the transaction.
    db.run(QStringLiteral("update tbankrealdeal set c_cancel_flag = '1' where l_serial_no = ?"), {d.serial});
    MoveLineFigures(db, d.no, d.index, d.stockSerial, d.pieces, d.balance, -1);
    MovePledges(db, d.serial, d.date, d.no, d.index, -1);
    // The cash legs are kept with status '0' and not deleted. Deals without legs match no row
    // here.
    db.run(QStringLiteral("update tpendsettle set c_status = '0' where vc_original_no = ? and c_busin_class = ?"),
           {QString::number(d.serial), d.businClass});
}

// The refusal of a deal that may not be reversed, empty when it may.
QString ReverseRefusal(Database& db, const Deal& d)
{
    // The source is asked first, so a deal that did not come from manual entry is told so whether
    // or not it has settled.
    if (d.source != QLatin1String("2"))
        return QStringLiteral("成交记录(%1)不是手工录入，不允许回溯").arg(d.serial);
    if (Settled(db, d.serial, d.businClass))
        return QStringLiteral("成交记录(%1)已交收，需要先交收回溯！").arg(d.serial);
    return QString();
}

// ReadDeal relies on this order. A null source or class is read as '2', so a deal stored without a
// source counts as keyed in by hand.
const char* kDealColumns =
    "select l_serial_no, l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, l_date, "
    "coalesce(c_source, '2'), coalesce(c_busin_class, '2'), l_deal_amount, en_deal_balance from tbankrealdeal ";

Deal ReadDeal(Statement& s)
{
    // Filled by position: the select list above and the members of Deal must keep the same order.
    return {s.integer(0), s.integer(1), s.integer(2), s.integer(3), s.integer(4),
            s.text(5),    s.text(6),    s.real(7),    s.real(8)};
}

// Reverses today's open deals of one line together, in one transaction.
ServiceReply BankReverse(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_BANKREVERSE r;
    ReadRowToObject(&in, &r);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, r.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(-1, error);
    Line line;
    if (!FindLine(db, r.l_daily_instruction_no, r.l_index_daily_modify, r.l_stock_serial_no, r.c_entrust_direction.trimmed(),
                  line, error) ||
        !MayActOn(db, op, line, error))
        return ServiceReply::failure(-1, error);
    // Nothing has been dealt on such a line, so there is nothing to give back.
    if (line.dealStatus == QLatin1String("1"))
        return ServiceReply::failure(-1, QStringLiteral("成交状态不对,不能按指令回溯"));
    Statement deals = db.prepare(QString::fromLatin1(kDealColumns) +
                                 QStringLiteral("where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2 and "
                                                "l_stock_serial_no = ?3 and l_date = ?4 and c_cancel_flag = '0'"));
    deals.bindAll({r.l_daily_instruction_no, r.l_index_daily_modify, r.l_stock_serial_no, Today()});
    // The deals are collected and the statement reset before anything is changed, because UndoDeal
    // updates the very table this query reads.
    std::vector<Deal> found;
    while (deals.step())
        found.push_back(ReadDeal(deals));
    deals.reset();
    // All or nothing: one deal that may not go keeps them all.
    for (const Deal& d : found) {
        const QString refusal = ReverseRefusal(db, d);
        if (!refusal.isEmpty())
            return ServiceReply::failure(-1, refusal);
    }
    // The list may be empty, when the line was dealt only on earlier days; the request then
    // changes nothing and still succeeds.
    for (const Deal& d : found)
        UndoDeal(db, d);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// The one-deal reversal names itself in its refusals, as the desk expects to cut it off.
const QString kDealRevTag = QStringLiteral("[DoBankDealReverse]");

// Reverses one deal, found by its number and not by its line. The same rules apply as for a whole
// line, and refusals from the operator check on carry the tag.
ServiceReply BankDealReverse(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_BANKDEALREV r;
    ReadRowToObject(&in, &r);
    Database& db = office.database();
    Transaction tx(db);
    // Passes 0 where the other services pass the operator number of their record.
    const qint64 op = servicekit::ActingOperator(db, req, 0, error);
    if (op == 0)
        return ServiceReply::failure(-1, kDealRevTag + error);
    // Instruction, day, number and direction name the deal; cancelled ones are left out, so a
    // second reversal finds nothing and is refused.
    Statement s = db.prepare(QString::fromLatin1(kDealColumns) +
                             QStringLiteral("where l_daily_instruction_no = ?1 and l_date = ?2 and vc_deal_no = ?3 and "
                                            "c_entrust_direction = ?4 and c_cancel_flag = '0'"));
    s.bindAll({r.l_daily_instruction_no, r.l_date, r.vc_deal_no.trimmed(), r.c_entrust_direction.trimmed()});
    if (!s.step())
        return ServiceReply::failure(-1, kDealRevTag + QStringLiteral("成交记录不存在或已回溯"));
    const Deal d = ReadDeal(s);
    s.reset();
    // The day in the request may be an earlier one, but UndoDeal lowers only the line's figures of
    // today, so an older deal would be taken from the wrong column.
    if (d.date != Today())
        return ServiceReply::failure(-1, kDealRevTag + QStringLiteral("只能回溯当日的成交记录"));
    Line line;
    // Looks the line up by the keys stored with the deal, so the right to act is tested on the
    // line whose figures will move.
    if (!FindLine(db, d.no, d.index, d.stockSerial, QString(), line, error) || !MayActOn(db, op, line, error))
        return ServiceReply::failure(-1, kDealRevTag + error);
    const QString refusal = ReverseRefusal(db, d);
    if (!refusal.isEmpty())
        return ServiceReply::failure(-1, kDealRevTag + refusal);
    UndoDeal(db, d);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

// Each handler keeps a reference to office, which must therefore outlive the registered services.
void InstallBankDealServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_realdeal"), [&office](const ServiceRequest& r) { return RealDeal(office, r); });
    services.add(QStringLiteral("svc_bankreverse"), [&office](const ServiceRequest& r) { return BankReverse(office, r); });
    services.add(QStringLiteral("svc_bankdealrev"),
                 [&office](const ServiceRequest& r) { return BankDealReverse(office, r); });
}
