/*
 * Reads system parameter 60520 once at construction and keeps it trimmed; a missing row or a
 * KwError leaves it empty, so a failed query does not stop the caller.
 */
#include "risk/stockpool/markettransfer.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"

namespace risk {

TMarketTransfer::TMarketTransfer()
{
    try {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("SELECT VC_VALUE FROM TSYSPARAMETER WHERE L_SERIAL_NO = 60520"));
        q.Open();
        if (!q.IsEmpty())
            parameter_ = q.Fields(0).AsString().trimmed();
    } catch (const KwError&) {
        parameter_.clear();
    }
    mode_ = QStringLiteral("0");
}

}  // namespace risk
