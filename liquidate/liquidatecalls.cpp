#include "liquidate/liquidatecalls.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/tuxedo.h"

#include <cstdlib>
#include <cstring>

namespace liquidate {

void PackFunds(const QStringList& Funds, TBiz2Packer& Request)
{
    Request.BeginPack();
    TObjectRowPacker rows(&Request, IN_CLEARSTEP(), 12);
    for (const QString& f : Funds) {
        IN_CLEARSTEP r;
        r.l_fund_id = f.trimmed().toInt();
        rows.Put(r);
    }
    Request.EndPack();
}

int CallRecordService(const QString& Service, const TBiz2Packer& Request, TBiz2Unpacker& Reply, QString& Fail)
{
    char* out = nullptr;
    int outLen = 0;
    const int rc = CallServiceBinary(Service, Request.GetBuffer(), Request.GetLength(), out, outLen, kLiquidCallTimeOut);
    if (rc != 0)
        Fail = out ? GbkDecode(QByteArrayView(out, qsizetype(std::strlen(out)))) : QString();
    else
        Reply.Open(out, outLen);
    std::free(out);
    return rc;
}

}  // namespace liquidate
