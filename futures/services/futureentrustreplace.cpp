/*
 * Copies one answer row into its record, looking each column up by name so that their order in the
 * answer does not matter.
 */
#include "futures/services/futureentrustreplace.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket.h"

namespace futures {

void ReadEntrustReplaceOut(orders::TFutureEntrustReplaceOut& Out, TBizUnpacker& Unpacker)
{
    // A missing column yields an empty text, and the numbers are read through this same helper.
    auto text = [&](const char* name) {
        TBizField* f = Unpacker.FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    auto number = [&](const char* name) { return int(StrToIntNoComma(text(name))); };
    Out.ErrCode = number("ErrCode");
    Out.ErrMsg = text("ErrMsg");
    Out.l_entrust_serial_no = number("l_entrust_serial_no");
    Out.l_entrust_modify_no = number("l_entrust_modify_no");
    Out.l_report_serial_no = number("l_report_serial_no");
    Out.l_batch_serial_no = number("l_batch_serial_no");
}

}  // namespace futures
