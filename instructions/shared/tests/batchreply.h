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
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("errcode");
    p.AddStrField("errmsg", 255);
    for (const char* f : {"l_succes_count", "l_warn_count", "l_failed_count"})
        p.AddIntField(f);
    for (const char* f : {"c_risk_interaction", "c_need_flow_approve", "c_need_risk_approve"})
        p.AddStrField(f, 1);
    const char* raws[] = {"Succeses", "Warns", "Fails"};
    for (int k = 0; k < 3; ++k)
        p.AddRawField(raws[k], int(parts[k].size()) + 1);
    p.FindField("errcode")->SetValue(0);
    p.FindField("l_succes_count")->SetValue(successes);
    p.FindField("c_need_flow_approve")->SetValue(needFlowApprove);
    for (int k = 0; k < 3; ++k)
        p.FindField(raws[k])->SetValue(parts[k]);
    p.EndPack();
    return p.GetBytes();
}

}  // namespace instr_testing
