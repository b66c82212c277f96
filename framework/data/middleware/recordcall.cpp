/*
 * Sends a packed request through CallServiceBinary and turns the outcome into a code and a text in
 * Fail, with Reply closed when the call itself failed and open when the service answered.
 */
#include "framework/data/middleware/recordcall.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/tuxedo.h"

#include <cstdlib>
#include <cstring>

int CallRecordService(const QString& Service, const TBiz2Packer& Request, TBiz2Unpacker& Reply, QString& Fail, int TimeOut,
                      TReplyErrCode ErrCode)
{
    char* out = nullptr;
    int outLen = 0;
    const int rc = CallServiceBinary(Service, Request.GetBuffer(), Request.GetLength(), out, outLen, TimeOut);
    if (rc != 0) {
        Reply.Open(nullptr, 0);  // a reply left from an earlier call must not read as this one's refusal
        // The failure text is GBK up to its first zero byte; a null buffer leaves Fail empty.
        Fail = out ? GbkDecode(QByteArrayView(out, qsizetype(std::strlen(out)))) : QString();
        std::free(out);
        return rc;
    }
    Reply.Open(out, outLen);
    std::free(out);
    if (ErrCode == TReplyErrCode::OfEachRow || Reply.GetDatasetCount() == 0 || Reply.GetRowCount() == 0 ||
        !Reply.HasField("ErrCode"))
        return 0;
    const int code = Reply.FindField("ErrCode")->AsInteger();
    if (code == 0)
        return 0;
    Fail = Reply.HasField("ErrMsg") ? Reply.FindField("ErrMsg")->AsString() : QString();
    // With code 7 and no ErrMsg, Fail becomes "(7)".
    if (Fail.isEmpty())
        Fail = QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    return code;
}
