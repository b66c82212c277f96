// "svc_urgent_del": the urgent withdraw of abnormal entrusts. The login's operator, holding the
// urgent withdraw menu, cancels open entrusts of his company at once, whoever placed them; each
// is pushed as a withdraw is, under its owner, and answers one reply row in request order.

#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QVariant>

#include <vector>

// Registers a service that settles the caller's right once and then cancels the requested entrusts
// one by one inside a single transaction. A malformed request fails as a whole, but a missing
// right still answers row by row. The results collected in the loop become the reply, while the
// collected changes are published after the commit.
void InstallUrgentWithdrawService(BackOffice& office);

namespace {

constexpr const char* kUrgentMenu = "1006";

// Counts the operator's rights rows for the menu; no row means no right.
bool HoldsUrgentMenu(Database& db, qint64 op)
{
    return db.scalar(QStringLiteral("select count(*) from topmenurights where l_operator_no = ? and vc_menu_no = ?"),
                     {op, QString::fromLatin1(kUrgentMenu)})
               .toLongLong() > 0;
}

ServiceReply UrgentWithdraw(BackOffice& office, const ServiceRequest& req)
{
    orderbook::InstructionFigureCollector figures;
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    orders::TUrgentWithdrawInDefault head;
    ReadRowToObject(&in, &head);
    // Moves the reader from the head record to the serials. It has to follow the read of the head,
    // because the row loop below works on the selected dataset.
    if (!in.SelectDataset(QLatin1StringView(orders::kUrgentWithdrawDataset)))
        return ServiceReply::failure(-1, QStringLiteral("请求缺少数据集[entrust]"));
    Database& db = office.database();
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, head.l_operator_no, refusal);
    // Checked only for a nonzero operator, so the refusal ActingOperator gave for a failed login
    // is not overwritten.
    if (op != 0 && !HoldsUrgentMenu(db, op))
        refusal = QStringLiteral("操作员[%1]没有异常撤单的权限").arg(op);
    const bool allowed = refusal.isEmpty();

    std::vector<orderbook::CancelledEntrust> done;
    std::vector<orderbook::EntrustChange> changes;
    {
        // One transaction spans all rows and is committed even when some were refused. A refused
        // row only adds its error to the reply and does not undo the others.
        Transaction tx(db);
        const TObjectRowReader reader(&in, orders::TUrgentWithdrawEntrustRow::StaticRecordInfo());
        for (in.First(); !in.IsEOF(); in.Next()) {
            orders::TUrgentWithdrawEntrustRow row;
            reader.Read(&row);
            // Without the right no entrust is touched, yet each serial gets a row with code 2: two
            // serials give two identical refusals.
            if (!allowed) {
                orderbook::CancelledEntrust c;
                c.errCode = 2;
                c.errMsg = refusal;
                c.serial = row.l_entrust_serial_no;
                done.push_back(c);
                continue;
            }
            done.push_back(
                orderbook::CancelEntrust(db, row.l_entrust_serial_no, op, changes, QStringLiteral("异常撤单"), false, true));
        }
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, orders::TOUT_WITHDRAW(), 4);
    for (const orderbook::CancelledEntrust& c : done) {
        orders::TOUT_WITHDRAW row;
        row.ErrCode = c.errCode;
        row.ErrMsg = c.errMsg;
        row.l_entrust_serial_no = int(c.serial);
        rows.Put(row);
    }
    // Published after the transaction's block has closed, so a listener that reads the entrust
    // finds the committed state.
    orderbook::PublishEntrustCancels(office, changes);
    orderbook::PublishEntrustStatus(office, changes);
    figures.Publish(office);
    return ServiceReply::carray(servicekit::Bytes(out));
}

}  // namespace

void InstallUrgentWithdrawService(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_urgent_del"),
                          [&office](const ServiceRequest& r) { return UrgentWithdraw(office, r); });
}
