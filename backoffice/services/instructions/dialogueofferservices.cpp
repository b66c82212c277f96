// Dialogue offers of the dealing desk ("svc_entr_bk", tag text): one offer over one or several
// interbank lines of one security, a row per line under one batch number, the pledged bonds of
// a repo offer under the line's row. The desk checks the offer in its dialogs; the back office
// checks again that each line is the caller's (or he may act for all dealers), valid or paused,
// not dealt out and that the offer stays within what is left of it, and raises the lines'
// entrusted figures in the same transaction.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"

#include <QStringList>

#include <cmath>
#include <vector>

// Stands outside the unnamed namespace, so it has external linkage and other translation units can
// call it. The rest of this source has internal linkage.
void InstallDialogueOfferServices(BackOffice& office);

namespace {

using servicekit::NowTime;
using servicekit::Today;

// Builds the reply text and encodes it as GBK, the same encoding the request is decoded from. The
// batch number is added only for code 0, so a refusal carries just its code and message and
// callers can leave the last argument out.
ServiceReply Reply(int code, const QString& message, qint64 batch = 0)
{
    QString text = QStringLiteral("<ErrCode>%1</ErrCode><ErrMsg>%2</ErrMsg>").arg(code).arg(message);
    if (code == 0)
        text += QStringLiteral("<l_batch_serial_no>%1</l_batch_serial_no>").arg(batch);
    return ServiceReply::string(GbkEncode(text));
}

// Trimmed here once, so that the number parsing, the empty checks and the comparisons with
// database text do not have to deal with padding.
QString Tag(const TkwPackage& p, const QString& name)
{
    QString v;
    p.GetValue(name, v);
    return v.trimmed();
}

bool Number(const TkwPackage& p, const QString& name, double& out)
{
    bool ok = false;
    out = Tag(p, name).toDouble(&ok);
    return ok && std::isfinite(out);
}

// Strict whole number: an empty tag, "1.0" or an overflowing value returns false and leaves 0 in
// out. A caller that ignores the result therefore works with 0.
bool Whole(const TkwPackage& p, const QString& name, qint64& out)
{
    bool ok = false;
    out = Tag(p, name).toLongLong(&ok);
    return ok;
}

// One pledged bond of a repo line, parsed from a single "|" separated tag. It has its own fund and
// combi, which are stored as sent and may differ from those of the line.
struct Bond {
    qint64 fund = 0, combi = 0;
    QString invest, code;
    double face = 0, ratio = 0;
};

// One line of the offer as the request states it. The keys no, index and stockSerial together pick
// the instruction row; fund and combi are compared with that row before anything is written.
// balance is a money or face amount, not a count of pieces.
struct OfferLine {
    qint64 no = 0, index = 0, stockSerial = 0, fund = 0, combi = 0;
    QString invest;
    double balance = 0, firstClear = 0, secondClear = 0;
    std::vector<Bond> bonds;
};

// The offer's writes repeat a line at a time: their statements come from the cache.
void Write(Database& db, const QString& sql, const QVariantList& params)
{
    Statement st = db.prepareCached(sql);
    st.bindAll(params);
    st.execute();
}

// The right is held when the operator's row for menu 5910 has a '2' anywhere in its rights string.
// No matching row gives an invalid variant, hence false.
bool MayActForAll(Database& db, qint64 op)
{
    return db
        .scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and vc_menu_no = '5910' and "
                               "instr(vc_menu_rights, '2') > 0"),
                {op})
        .isValid();
}

// Reads a parameter as a plain percentage figure. A missing or unreadable value converts to 0,
// which makes the caller's factor exactly 1, that is, no tolerance above the instruction.
double Percent(Database& db, int param)
{
    return db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {param})
        .toString()
        .trimmed()
        .toDouble();
}

// Unpacks the numbered tags into lines and stops at the first bad one with a message in error.
// Lines read before the failure stay in the vector, so the caller must not use it after false.
bool ReadLines(const TkwPackage& in, bool repo, std::vector<OfferLine>& lines, QString& error)
{
    qint64 count = 0;
    if (!Whole(in, QStringLiteral("l_count"), count) || count <= 0) {
        error = QStringLiteral("报价指令数目无效");
        return false;
    }
    for (qint64 i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        OfferLine l;
        qint64 bonds = 0;
        bool ok = Whole(in, QStringLiteral("instno_") + n, l.no) && Whole(in, QStringLiteral("instmd_") + n, l.index) &&
                  Whole(in, QStringLiteral("inststk_") + n, l.stockSerial) &&
                  Whole(in, QStringLiteral("fund_") + n, l.fund) && Whole(in, QStringLiteral("combi_") + n, l.combi) &&
                  Number(in, QStringLiteral("bal_") + n, l.balance) &&
                  Number(in, QStringLiteral("fclbal_") + n, l.firstClear) &&
                  Number(in, QStringLiteral("sclbal_") + n, l.secondClear);
        l.invest = Tag(in, QStringLiteral("inv_") + n);
        // The result is ignored on purpose of the flow: a missing or unreadable count leaves 0, so
        // the line simply has no bonds. A negative count is refused just below.
        Whole(in, QStringLiteral("bondcnt_") + n, bonds);
        if (!ok || l.balance <= 0 || l.firstClear < 0 || l.secondClear < 0 || bonds < 0) {
            error = QStringLiteral("第%1条报价指令的要素无效").arg(i + 1);
            return false;
        }
        // With repo false the loop never runs, so bond tags sent with an outright bond offer are
        // neither checked nor stored.
        for (qint64 k = 0; repo && k < bonds; ++k) {
            const QStringList f = Tag(in, QStringLiteral("bond_%1_%2").arg(i).arg(k)).split(QLatin1Char('|'));
            Bond b;
            bool good = f.size() >= 6;
            if (good) {
                b.fund = f[0].toLongLong(&good);
                bool c = false, face = false, ratio = false;
                b.combi = f[1].toLongLong(&c);
                b.invest = f[2].trimmed();
                b.code = f[3].trimmed();
                b.face = f[4].toDouble(&face);
                b.ratio = f[5].toDouble(&ratio);
                good = good && c && face && ratio && !b.code.isEmpty() && std::isfinite(b.face) && b.face > 0 &&
                       std::isfinite(b.ratio) && b.ratio >= 0;
            }
            if (!good) {
                error = QStringLiteral("第%1条报价指令的第%2只质押券无效").arg(i + 1).arg(k + 1);
                return false;
            }
            l.bonds.push_back(b);
        }
        lines.push_back(std::move(l));
    }
    return true;
}

// Works in two passes: the first checks every line, the second writes. Reply codes tell the stage:
// -1 operator, -2 security or direction, -3 unreadable lines, -4 instruction not found or not the
// caller's, -5 status, -6 mismatch with the instruction, -7 more than is left.
ServiceReply EntrustDialogueOffer(BackOffice& office, const ServiceRequest& req)
{
    const TkwPackage in = TkwPackage::CreateFromText(GbkDecode(req.data));
    Database& db = office.database();
    // Opened before the first read so that the checks and the later writes share one transaction.
    // Each refusal returns before commit is reached.
    Transaction tx(db);
    QString error;
    const qint64 op = servicekit::ActingOperator(db, req, 0, error);
    if (op == 0)
        return Reply(-1, error);
    const QString interCode = Tag(in, QStringLiteral("vc_inter_code")),
                  direction = Tag(in, QStringLiteral("c_entrust_direction"));
    // Directions 5 and 6 are repo, 3 and 4 outright bond offers. The flag decides whether pledged
    // bonds are read, which limit applies and which figure is added to the entrusted balance.
    const bool repo = direction == QLatin1String("5") || direction == QLatin1String("6");
    if (interCode.isEmpty() || !(repo || direction == QLatin1String("3") || direction == QLatin1String("4")))
        return Reply(-2, QStringLiteral("报价证券或委托方向无效"));
    std::vector<OfferLine> lines;
    if (!ReadLines(in, repo, lines, error))
        return Reply(-3, error);
    const bool forAll = MayActForAll(db, op);
    // The percentages widen the limits: a parameter of 5 gives 1.05. With a quantity of 10000
    // pieces and 2000 already entrusted, 1.05 * 10000 - 2000 = 8500 pieces remain, so a balance of
    // up to 850000 passes.
    const double amountFactor = 1 + Percent(db, 60398) / 100, balanceFactor = 1 + Percent(db, 60399) / 100;
    for (const OfferLine& l : lines) {
        // Both the instruction number and its modification index must match, so a request carrying
        // an index with no matching row finds nothing. The numbered placeholders follow the order
        // of the bind list, while the checks below read result columns by position: reordering the
        // select means changing those indexes too.
        Statement s = db.prepareCached(QStringLiteral(
            "select coalesce(a.l_operator_no, 0), a.c_instruction_status, b.c_deal_execute_status, b.vc_inter_code, "
            "b.c_entrust_direction, b.l_fund_id, b.l_basecombi_id, "
            "?4 * b.l_amount - b.l_today_entrust_amount - b.l_total_entrust_amount, "
            "?5 * b.en_balance - b.en_today_entrust_balance - b.en_total_entrust_balance "
            "from tinstruction a join tinstructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no and "
            "b.l_index_daily_modify = a.l_index_daily_modify where a.l_daily_instruction_no = ?1 and "
            "a.l_index_daily_modify = ?2 and b.l_stock_serial_no = ?3 and b.c_market_no = '5' and "
            "a.c_dispense_status = '2'"));
        s.bindAll({l.no, l.index, l.stockSerial, amountFactor, balanceFactor});
        if (!s.step())
            return Reply(-4, QStringLiteral("指令[%1]不存在或未分发").arg(l.no));
        // An instruction without an operator reads as 0 through the coalesce. The acting operator
        // is never 0 at this point, so such a line needs the right to act for all.
        if (s.integer(0) != op && !forAll)
            return Reply(-4, QStringLiteral("指令[%1]未分发给操作员[%2]").arg(l.no).arg(op));
        const QString status = s.text(1);
        if (status != QLatin1String("1") && status != QLatin1String("4"))
            return Reply(-5, QStringLiteral("指令[%1]状态不为(有效、已暂停)").arg(l.no));
        if (s.text(2) == QLatin1String("3"))
            return Reply(-5, QStringLiteral("指令[%1]已成交").arg(l.no));
        if (s.text(3) != interCode || s.text(4) != direction || s.integer(5) != l.fund || s.integer(6) != l.combi)
            return Reply(-6, QStringLiteral("指令[%1]与报价的证券、方向或组合不一致").arg(l.no));
        // A bond offer counts pieces of 100 yuan face against the line's quantity; a repo offer
        // its amount against the line's balance.
        if (!repo && l.balance / 100 > std::max(0.0, s.real(7)) + 1e-6)
            return Reply(-7, QStringLiteral("指令[%1]报价数量%2张大于未报价指令数量%3张")
                                 .arg(l.no)
                                 .arg(l.balance / 100, 0, 'f', 0)
                                 .arg(std::max(0.0, s.real(7)), 0, 'f', 0));
        // Half a cent absorbs floating-point noise without letting a whole cent through: with
        // 600000 left, 600000.00 passes and 600000.01 is refused. A negative remainder counts as
        // 0, both in the test and in the message.
        if (repo && l.balance > std::max(0.0, s.real(8)) + 0.005)
            return Reply(-7, QStringLiteral("指令[%1]报价金额%2元大于未报价指令金额%3元")
                                 .arg(l.no)
                                 .arg(l.balance, 0, 'f', 2)
                                 .arg(std::max(0.0, s.real(8)), 0, 'f', 2));
    }
    // Drawn once, after all lines have passed, so the rows share it and a refused offer does not
    // take a number.
    const qint64 batch = servicekit::NextSerial(db, "seqdialogueofferbatch");
    const qint64 today = Today();
    // Pads the time to six digits, so 90503 becomes 090503 and the stamp keeps a fixed layout.
    const QString stamp = QStringLiteral("%1 %2").arg(today).arg(NowTime(), 6, 10, QLatin1Char('0'));
    // These two read the terms common to the whole offer, so each line's row gets the same values.
    // Unlike Number they report no failure: an absent or unreadable figure is stored as 0.
    const auto text = [&](const char* name) { return Tag(in, QString::fromLatin1(name)); };
    const auto real = [&](const char* name) { return Tag(in, QString::fromLatin1(name)).toDouble(); };
    for (const OfferLine& l : lines) {
        const qint64 serial = servicekit::NextSerial(db, "seqdialogueoffer");
        // Values are bound by position, with three literals standing between the placeholders for
        // c_dialogue_type, c_status and c_side. A new column has to be added at the same place in
        // the column list, the placeholders and the bind list.
        Write(db,
              QStringLiteral(
                  "insert into tbankdialogueoffer (l_serial_no, l_batch_serial_no, l_date, l_daily_instruction_no, "
                  "l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, "
                  "c_entrust_direction, c_busin_class, c_dialogue_type, c_status, c_side, en_balance, en_rate, "
                  "l_settle_speed, en_first_clear_balance, en_second_clear_balance, en_first_mature_yield, "
                  "en_first_strike_yield, en_second_mature_yield, en_first_net_price, en_first_settle_interest, "
                  "en_first_full_price, en_mature_net_price, en_mature_settle_interest, l_trade_rival_no, "
                  "vc_rivaltrader_id, vc_rivaltrader_name, l_first_settle_date, l_second_settle_date, "
                  "c_first_settle_type, c_second_settle_type, l_operator_no, vc_trader_code, vc_trader_name, "
                  "vc_bank_account, vc_bank_account_name, d_datetime, vc_remark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, '0', '1', '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?)"),
              {serial,
               batch,
               today,
               l.no,
               l.index,
               l.stockSerial,
               l.fund,
               l.combi,
               l.invest,
               interCode,
               direction,
               text("c_busin_class"),
               l.balance,
               real("en_rate"),
               text("l_settle_speed").toLongLong(),
               l.firstClear,
               l.secondClear,
               real("en_first_mature_yield"),
               real("en_first_strike_yield"),
               real("en_second_mature_yield"),
               real("en_first_net_price"),
               real("en_first_settle_interest"),
               real("en_first_full_price"),
               real("en_mature_net_price"),
               real("en_mature_settle_interest"),
               text("l_trade_rival_no").toLongLong(),
               text("vc_rivaltrader_id"),
               text("vc_rivaltrader_name"),
               text("l_first_settle_date").toLongLong(),
               text("l_second_settle_date").toLongLong(),
               text("c_first_settle_type"),
               text("c_second_settle_type"),
               op,
               text("vc_trader_code"),
               text("vc_trader_name"),
               text("vc_bank_account"),
               text("vc_bank_account_name"),
               stamp,
               text("vc_remark").left(256)});
        // Bond rows refer to the line's own serial, not the batch, which is how they stay attached
        // to the right line. The list is empty for outright offers.
        for (const Bond& b : l.bonds)
            Write(db,
                  QStringLiteral("insert into tdialogueofferhgmortagage (l_offer_serial_no, l_date, l_fund_id, "
                                 "l_basecombi_id, c_invest_type, vc_inter_code, l_mortagage_amount, en_ratio, "
                                 "c_mortgage_side) values (?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                  {serial, today, b.fund, b.combi, b.invest, b.code, b.face, b.ratio});
        // Adds to the stored figures, which the limit query subtracts for later offers. A repo of
        // 5000000 adds 50000 to the amount and 5000000 to the balance; a bond offer of the same
        // face with a first clearing balance of 5100000 adds 50000 and 5100000.
        Write(db,
              QStringLiteral("update tinstructionstock set l_today_entrust_amount = l_today_entrust_amount + ?, "
                             "en_today_entrust_balance = en_today_entrust_balance + ? where l_daily_instruction_no = ? "
                             "and l_index_daily_modify = ? and l_stock_serial_no = ?"),
              {l.balance / 100, repo ? l.balance : l.firstClear, l.no, l.index, l.stockSerial});
    }
    tx.commit();
    return Reply(0, QString(), batch);
}

}  // namespace

// The handler keeps a reference to office, not a copy, so office must outlive the registered
// service.
void InstallDialogueOfferServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_entr_bk"),
                          [&office](const ServiceRequest& r) { return EntrustDialogueOffer(office, r); });
}
