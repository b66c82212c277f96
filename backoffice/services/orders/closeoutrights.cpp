// "svc_setrights": before a loan unit is switched to automatic close-out, its company's
// close-out operator (the default strategy's) gets the fund and unit rights he lacks. Only for
// holders of menu 9056, only that operator and only when he holds menu 9056 himself, only the
// loan units of the caller's company; rights are added or widened, never taken.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"

#include <QRegularExpression>

// Copies the requested fund and unit rights into topfundright for one operator, as a single
// transaction. SetRights first settles who calls, which company that is and who its closer is;
// those answers then bound the check of each record in the loop. A record that passes is written
// at once, through Widened, before the next one is read. A failed check throws Refusal, which
// skips the commit and becomes the failure text of the reply.
void InstallCloseOutRightsService(BackOffice& office);

namespace {

// Carries a refusal from any depth of SetRights, the record loop included, to its catch block. It
// is kept apart from DatabaseError so that the text reaches the client as written here.
struct Refusal {
    QString text;
};

// Keeps the order of the rights already held and appends the missing ones: "13" widened by "321"
// gives "132". The test looks at out, not have, so a digit repeated in add is appended once.
QString Widened(const QString& have, const QString& add)
{
    QString out = have;
    for (const QChar c : add)
        if (!out.contains(c))
            out += c;
    return out;
}

ServiceReply SetRights(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    try {
        Transaction tx(db);
        const qint64 caller = servicekit::CallerOperator(db, req);
        // Zero means that no operator stands behind the request; the test comes first, so the menu
        // query is not run for it.
        if (caller == 0 || !db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and "
                                                     "vc_menu_no = '9056'"),
                                      {caller})
                                .isValid())
            throw Refusal{QStringLiteral("操作员[%1]没有平仓管理的权限").arg(caller)};
        const qint64 company =
            db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller}).toLongLong();
        // The having clause yields a row only when the company has exactly one default strategy.
        // With none or with two the result is invalid, and with one that names no operator it is
        // null; both end in the same refusal.
        const QVariant closer = db.scalar(
            QStringLiteral("select min(l_trade_operator) from tstrategytradeing where "
                           "l_company_no = ? and c_default_strategy = '1' having count(*) = 1"),
            {company});
        if (!closer.isValid() || closer.isNull())
            throw Refusal{QStringLiteral("请先设置平仓策略")};
        // The strategy names its closer by its keeper's word alone: rights go only to one whom
        // the rights maintenance made a close-out manager himself, never on to anyone named.
        if (!db.scalar(QStringLiteral("select 1 from topmenurights r, toperator o where r.l_operator_no = ?1 and "
                                      "r.vc_menu_no = '9056' and o.l_operator_no = r.l_operator_no and "
                                      "o.l_company_no = ?2 and o.c_operator_status = '1'"),
                       {closer, company})
                 .isValid())
            throw Refusal{QStringLiteral("平仓操作员[%1]没有平仓管理的权限").arg(closer.toLongLong())};
        // At least one digit from 1 to 4 and nothing else, so an empty rights string is refused
        // too.
        static const QRegularExpression rights(QStringLiteral("^[1-4]+$"));
        for (in.First(); !in.IsEOF(); in.Next()) {
            TSET_OPFUNDRIGHT r;
            ReadRowToObject(&in, &r);
            const QString layer = r.c_layer.trimmed();
            // Layer "1" must come with unit -1 and layer "2" with a real unit. Layer "2" with -1
            // fails the comparison of the two conditions; layer "3" with unit 55 passes it and is
            // stopped by the last test.
            if ((r.opttype != 1 && r.opttype != 3) || r.l_operator_no != closer.toLongLong() || r.l_company_no != company ||
                !rights.match(r.vc_rights.trimmed()).hasMatch() || (layer == QLatin1String("1")) != (r.l_asset_id == -1) ||
                (layer != QLatin1String("1") && layer != QLatin1String("2")))
                throw Refusal{QStringLiteral("权限记录无效: 操作员[%1], 单元[%2]").arg(r.l_operator_no).arg(r.l_asset_id)};
            // A fund of the company's loan units, or one of those units.
            const bool loan = db.scalar(QStringLiteral("select 1 from tloansubaccount s, tloanborrower b, tasset a where "
                                                       "b.l_borrower_id = s.l_borrower_id and b.l_company_no = ?1 and "
                                                       "a.l_asset_id = s.l_asset_id and a.l_fund_id = ?2 and "
                                                       "(?3 = -1 or a.l_asset_id = ?3)"),
                                        {company, r.l_fund_id, r.l_asset_id})
                                  .isValid();
            if (!loan)
                throw Refusal{QStringLiteral("单元[%1]不是本公司的借贷单元").arg(r.l_asset_id)};
            // The request writes "no unit" as -1, the table as 0. Lookup, update and insert must
            // share the converted value, or an existing fund row would not be found and a second
            // one would be inserted.
            const qint64 asset = r.l_asset_id == -1 ? 0 : r.l_asset_id;
            const QVariant have = db.scalar(QStringLiteral("select vc_rights from topfundright where l_operator_no = ? and "
                                                           "c_layer = ? and l_fund_id = ? and l_asset_id = ? and "
                                                           "l_combi_id = 0"),
                                            {r.l_operator_no, layer, r.l_fund_id, asset});
            // Validity of have tells whether the row exists, and so chooses update or insert. The
            // numbered placeholders let both statements take the same bind list, although the
            // rights come first in one and last in the other.
            Statement s = db.prepare(
                have.isValid()
                    ? QStringLiteral("update topfundright set vc_rights = ?5 where l_operator_no = ?1 and c_layer = ?2 and "
                                     "l_fund_id = ?3 and l_asset_id = ?4 and l_combi_id = 0")
                    : QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                                     "vc_rights) values (?1, ?2, ?3, ?4, 0, ?5)"));
            // Without a row, have converts to an empty string and the new row gets just the
            // requested digits, each once.
            s.bindAll({r.l_operator_no, layer, r.l_fund_id, asset, Widened(have.toString(), r.vc_rights.trimmed())});
            s.execute();
        }
        // Committed once, after the last record: a refusal of the third record leaves the first
        // two uncommitted as well.
        tx.commit();
    } catch (const Refusal& r) {
        // tx belongs to the try block, so it is already destroyed, uncommitted, when either
        // handler builds its reply.
        return ServiceReply::failure(-1, r.text);
    } catch (const DatabaseError& e) {
        return ServiceReply::failure(-1, e.message());
    }
    // Success is answered with one default row, its field list packed ahead of its values.
    orders::TOUT_CALLUPDATE row;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&row, &out, 4);
    PackObjectValues(&row, &out);
    return ServiceReply::carray(servicekit::Bytes(out));
}

}  // namespace

void InstallCloseOutRightsService(BackOffice& office)
{
    // The handler holds a reference to office, not a copy, so office must outlive the
    // registration.
    office.services().add(QStringLiteral("svc_setrights"),
                          [&office](const ServiceRequest& r) { return SetRights(office, r); });
}
