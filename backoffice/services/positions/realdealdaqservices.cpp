// The real-deal store's load service "svc_daq_realdeal": one count row, then in "realdeal"
// the caller's valid deals of the day after the client's highest deal serial number,
// ascending, at most l_max_return_count rows.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/realdealdaqinterface.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Answers one page of deals per request, read under the database lock and packed after it is
// released. The client passes the highest serial number it holds and gets the deals above it, so
// repeated calls walk through the day without overlap. A request that cannot be opened, or a
// caller without a valid operator, gets a failure instead of an empty page.
void InstallRealDealDaqServices(BackOffice& office);

namespace {

using servicekit::ActingOperator;
using servicekit::Bytes;
using servicekit::Today;

ServiceReply DaqRealDeal(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    orders::TDaqRealDealInput page;
    ReadRowToObject(&in, &page);
    // Forces the page size into 1 to 5000: a request for 0 rows reads 1, and one for 9000 reads
    // 5000.
    const qint64 max = std::clamp<qint64>(page.l_max_return_count, 1, 5000);
    // Despite its name, this input field is compared with l_deal_no below. It is rounded to a
    // whole number before use.
    const qint64 after = std::llround(page.l_data_change_flag);

    Database& db = office.database();
    auto guard = db.lock();
    // only the logged-in operator's own deals
    QString refusal;
    const qint64 op = ActingOperator(db, req, qint64(page.l_operator_no), refusal);
    if (op == 0)
        return ServiceReply::failure(-1, refusal);
    // The strict > and the ascending order make paging work: with deals 11, 12 and 15, a mark of
    // 11 and a limit of 2, the page holds 12 and 15, and 15 is the next mark. A deal whose c_valid
    // is null counts as valid.
    Statement s = db.prepare(QStringLiteral(
        "select l_deal_no, coalesce(l_entrust_serial_no, 0), l_deal_date, l_deal_time, vc_inter_code, "
        "coalesce(l_asset_id, 0), c_entrust_direction, en_deal_amount, en_deal_price, coalesce(en_fee_qt, 0), "
        "coalesce(en_fee_yj, 0), coalesce(en_fee_yh, 0), coalesce(en_fee_gh, 0), coalesce(en_fee_jy, 0), "
        "coalesce(en_fee_js, 0), coalesce(en_fee_zg, 0), coalesce(en_fee_js2, 0), coalesce(en_fee_jg, 0), "
        "coalesce(en_fee_total, 0), coalesce(l_entrust_amount, 0), coalesce(l_daily_instruction_no, 0), "
        "coalesce(c_launch_flag, '') from trealdeal where l_operator_no = :op and l_deal_date = :day and "
        "coalesce(c_valid, '1') = '1' and l_deal_no > :after order by l_deal_no limit :max"));
    s.bind(":op", op).bind(":day", Today()).bind(":after", after).bind(":max", max);
    std::vector<orders::TREALDEAL_ROW> rows;
    while (s.step()) {
        orders::TREALDEAL_ROW r;
        // Columns are read by position, so the reads must follow the select list exactly. A column
        // added or moved there has to move here too.
        int i = 0;
        r.l_realdeal_serial_no = double(s.integer(i++));
        r.l_entrust_serial_no = double(s.integer(i++));
        r.l_date = int(s.integer(i++));
        r.l_business_time = int(s.integer(i++));
        r.vc_inter_code = s.text(i++);
        r.l_asset_id = int(s.integer(i++));
        r.c_entrust_direction = s.text(i++);
        r.l_deal_amount = s.real(i++);
        r.en_deal_price = s.real(i++);
        // The ten fees are columns 9 to 18, counted from 0, and this list repeats their order in
        // the select. Swapping two entries would mix up fees without any error.
        for (double* fee : {&r.en_fee_qt, &r.en_fee_yj, &r.en_fee_yh, &r.en_fee_gh, &r.en_fee_jy, &r.en_fee_js, &r.en_fee_zg,
                            &r.en_fee_js2, &r.en_fee_jg, &r.en_fee_total})
            *fee = s.real(i++);
        r.l_entrust_amount = s.real(i++);
        r.l_daily_instruction_no = double(s.integer(i++));
        r.c_launch_flag = s.text(i++);
        rows.push_back(r);
    }
    // The rows are already copied into the vector, so packing needs no lock.
    guard.unlock();

    orders::TDaqRealDealCount count;
    // With no new deals the count is 0 and the "realdeal" dataset is still added.
    count.row = int(rows.size());
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&count, &out, 0);
    PackObjectValues(&count, &out);
    out.AddDataset("realdeal");
    PackObjectRows(&out, std::span<const orders::TREALDEAL_ROW>(rows), 8);
    return ServiceReply::carray(Bytes(out));
}

}  // namespace

void InstallRealDealDaqServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_daq_realdeal"),
                          [&office](const ServiceRequest& r) { return DaqRealDeal(office, r); });
}
