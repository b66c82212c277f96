#pragma once
// What the equity and futures replace services share: the loop over the request rows for the
// acting operator in one transaction, the answer rows, and the replacements' pushes (1009).
// Each desk checks and writes one replacement itself.

#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QString>

#include <vector>

class BackOffice;

namespace orderbook {

// One replaced entrust: the answer row, and the replacement to push.
struct ReplacedEntrust {
    int errCode = 0;
    QString errMsg;
    qint64 serial = 0, modifyNo = 0, report = 0, batch = 0;
    pushes::TPUSH_ENTMODIFY push;
};

// Replace(row, operator) for every request row of type In; a row naming an operator the caller
// may not act for is answered with RefusalCode and its refusal.
template <typename In, typename Fn>
std::vector<ReplacedEntrust> ReplaceEachRow(Database& db, const ServiceRequest& req, TBiz2Unpacker& in, int RefusalCode,
                                            Fn Replace)
{
    std::vector<ReplacedEntrust> done;
    Transaction tx(db);
    for (in.First(); !in.IsEOF(); in.Next()) {
        In r;
        ReadRowToObject(&in, &r);
        QString refusal;
        const qint64 op = servicekit::ActingOperator(db, req, r.l_operator_no, refusal);
        if (op == 0) {
            ReplacedEntrust refused;
            refused.errCode = RefusalCode;
            refused.errMsg = refusal;
            refused.serial = r.l_entrust_serial_no;
            done.push_back(refused);
            continue;
        }
        done.push_back(Replace(r, op));
    }
    tx.commit();
    return done;
}

// The answer: one Out row per request row.
template <typename Out>
QByteArray PackReplacements(const std::vector<ReplacedEntrust>& done)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, Out(), 4);
    for (const ReplacedEntrust& d : done) {
        Out row;
        row.ErrCode = d.errCode;
        row.ErrMsg = d.errMsg;
        row.l_entrust_serial_no = int(d.serial);
        row.l_entrust_modify_no = int(d.modifyNo);
        row.l_report_serial_no = int(d.report);
        row.l_batch_serial_no = int(d.batch);
        rows.Put(row);
    }
    return servicekit::Bytes(out);
}

// The accepted replacements (1009), each under its operator's filter.
void PublishReplacements(BackOffice& office, const std::vector<ReplacedEntrust>& done);

}  // namespace orderbook
