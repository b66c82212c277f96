// The entrust store's load service "svc_daq_entrust": one counts row and two datasets of the
// caller's entrusts of the day, "entrust_insert" the entrusts above the client's highest
// serial number, "entrust_update" those at or below it whose change flag exceeds the
// client's; each ascending and at most l_max_return_count rows.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustdaqinterface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

void InstallEntrustDaqServices(BackOffice& office);

namespace {

using servicekit::ActingOperator;
using servicekit::Bytes;
using servicekit::Today;

const char* const kInsertColumns =
    "l_entrust_serial_no, l_batch_serial_no, l_asset_id, l_date, l_entrust_time, vc_inter_code, c_entrust_direction, "
    "l_entrust_amount, en_entrust_price, case when l_deal_amount > 0 then en_deal_balance / l_deal_amount else 0 end, "
    "l_deal_amount, l_cancel_amount, c_entrust_status, coalesce(c_modify_status, '1'), c_price_type, "
    "coalesce(vc_revoke_cause, ''), l_data_change_flag, l_index_daily_modify, l_daily_instruction_no, c_launch_flag, "
    "c_invest_type, l_report_serial_no, en_entrust_balance";
const char* const kUpdateColumns =
    "l_entrust_serial_no, l_entrust_time, l_entrust_amount, en_entrust_price, l_deal_amount, l_cancel_amount, "
    "c_entrust_status, coalesce(c_modify_status, '1'), c_price_type, coalesce(vc_revoke_cause, ''), l_data_change_flag, "
    "en_entrust_balance, case when l_deal_amount > 0 then en_deal_balance / l_deal_amount else 0 end";

orders::TENTRUST_INSERT_ROW InsertRow(Statement& s)
{
    orders::TENTRUST_INSERT_ROW r;
    int i = 0;
    r.l_entrust_serial_no = s.integer(i++);
    r.l_batch_serial_no = s.integer(i++);
    r.l_asset_id = s.integer(i++);
    r.l_date = s.integer(i++);
    r.l_entrust_time = s.integer(i++);
    r.vc_inter_code = s.text(i++);
    r.c_entrust_direction = s.text(i++);
    r.l_entrust_amount = s.real(i++);
    r.en_entrust_price = s.real(i++);
    r.en_deal_avg_price = s.real(i++);
    r.l_busin_amount = s.real(i++);
    r.l_cancel_amount = s.real(i++);
    r.c_entrust_status = s.text(i++);
    r.c_modify_status = s.text(i++);
    r.c_price_type = s.text(i++);
    r.vc_revoke_cause = s.text(i++);
    r.l_data_change_flag = s.integer(i++);
    r.l_index_daily_modify = s.integer(i++);
    r.l_daily_instruction_no = s.integer(i++);
    r.c_launch_flag = s.text(i++);
    r.c_invest_type = s.text(i++);
    r.l_report_serial_no = s.integer(i++);
    r.en_balance = s.real(i++);
    return r;
}

orders::TENTRUST_UPDATE_ROW UpdateRow(Statement& s)
{
    orders::TENTRUST_UPDATE_ROW r;
    int i = 0;
    r.l_entrust_serial_no = s.integer(i++);
    r.l_entrust_time = s.integer(i++);
    r.l_entrust_amount = s.real(i++);
    r.en_entrust_price = s.real(i++);
    r.l_busin_amount = s.real(i++);
    r.l_cancel_amount = s.real(i++);
    r.c_entrust_status = s.text(i++);
    r.c_modify_status = s.text(i++);
    r.c_price_type = s.text(i++);
    r.vc_revoke_cause = s.text(i++);
    r.l_data_change_flag = s.integer(i++);
    r.en_balance = s.real(i++);
    r.en_deal_avg_price = s.real(i++);
    return r;
}

template <typename Row>
std::vector<Row> ReadRows(Database& db, const char* columns, Row (*read)(Statement&), const char* where, const char* order,
                          qint64 op, qint64 max, qint64 serial, qint64 flag, qint64 upTo)
{
    Statement s = db.prepare(QStringLiteral("select %1 from tentrusts where l_operator_no = :op and l_date = :day and %2 "
                                            "order by %3 limit :max")
                                 .arg(QString::fromLatin1(columns), QString::fromLatin1(where), QString::fromLatin1(order)));
    s.bind(":op", op).bind(":day", Today()).bind(":max", max).bind(":serial", serial);
    if (flag >= 0)
        s.bind(":flag", flag).bind(":upto", upTo);
    std::vector<Row> rows;
    while (s.step())
        rows.push_back(read(s));
    return rows;
}

ServiceReply DaqEntrust(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    orders::TDaqEntrustInput page;
    ReadRowToObject(&in, &page);
    const qint64 max = std::clamp<qint64>(page.l_max_return_count, 1, 5000);
    const qint64 serial = std::llround(page.l_entrust_serial_no), flag = std::llround(page.l_data_change_flag);

    Database& db = office.database();
    auto guard = db.lock();
    // only the logged-in operator's own entrusts
    QString refusal;
    const qint64 op = ActingOperator(db, req, qint64(page.l_operator_no), refusal);
    if (op == 0)
        return ServiceReply::failure(-1, refusal);
    auto inserts = ReadRows(db, kInsertColumns, &InsertRow, "l_entrust_serial_no > :serial", "l_entrust_serial_no", op, max,
                            serial, -1, 0);
    // The client raises its flag mark to the highest flag of the inserts, so this page must
    // bring every update up to that flag; above it the next page goes on. While inserts
    // remain, only that flag range is read: the entrusts not loaded yet carry the high flags.
    qint64 upTo = std::numeric_limits<qint64>::max();
    if (qint64(inserts.size()) >= max) {
        upTo = flag;
        for (const auto& r : inserts)
            upTo = std::max(upTo, qint64(r.l_data_change_flag));
    }
    const auto updates = ReadRows(db, kUpdateColumns, &UpdateRow,
                                  "l_entrust_serial_no <= :serial and l_data_change_flag > :flag and "
                                  "l_data_change_flag <= :upto",
                                  "l_data_change_flag, l_entrust_serial_no", op, max, serial, flag, upTo);
    guard.unlock();
    // A full update page stops at its last flag: an insert above it would lift the client's
    // mark over updates it has not had yet, so the inserts end before the first such row.
    if (qint64(updates.size()) >= max) {
        const qint64 last = qint64(updates.back().l_data_change_flag);
        inserts.erase(std::find_if(inserts.begin(), inserts.end(),
                                   [last](const auto& r) { return qint64(r.l_data_change_flag) > last; }),
                      inserts.end());
    }

    orders::TDaqEntrustCounts counts;
    counts.row_insert = int(inserts.size());
    counts.row_update = int(updates.size());
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&counts, &out, 0);
    PackObjectValues(&counts, &out);
    out.AddDataset("entrust_insert");
    PackObjectRows(&out, std::span<const orders::TENTRUST_INSERT_ROW>(inserts), 8);
    out.AddDataset("entrust_update");
    PackObjectRows(&out, std::span<const orders::TENTRUST_UPDATE_ROW>(updates), 8);
    return ServiceReply::carray(Bytes(out));
}

}  // namespace

void InstallEntrustDaqServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_daq_entrust"),
                          [&office](const ServiceRequest& r) { return DaqEntrust(office, r); });
}
