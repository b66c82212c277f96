#pragma once
// A batch service's packed reply as the batch services write it: the totals and the three
// nested packets of OUT_DAILYRECODE rows (successes, warnings, failures).

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"

#include <QByteArray>

#include <vector>

namespace instr_testing {

using instructions::OUT_DAILYRECODE;

// The rows as one nested packet; no rows, an empty field.
inline QByteArray RecodePacket(const std::vector<OUT_DAILYRECODE>& rows)
{
    if (rows.empty())
        return QByteArray();
    TBiz2Packer p;
    p.BeginPack();
    TObjectRowPacker packer(&p, OUT_DAILYRECODE(), 8);
    for (const OUT_DAILYRECODE& r : rows)
        packer.Put(r);
    p.EndPack();
    return p.GetBytes();
}

inline QByteArray PackedBatchReply(int successes, const QString& needFlowApprove, const QByteArray (&parts)[3])
{
    instructions::OUT_BATCH_PACKED reply;
    reply.l_succes_count = successes;
    reply.c_need_flow_approve = needFlowApprove;
    reply.Succeses = parts[0];
    reply.Warns = parts[1];
    reply.Fails = parts[2];
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&reply, &p, 0);
    PackObjectValues(&reply, &p);
    p.EndPack();
    return p.GetBytes();
}

}  // namespace instr_testing
