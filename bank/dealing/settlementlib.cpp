#include "bank/dealing/settlementlib.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"

namespace bank {

namespace {

using PFN_isAllowRBDeal = int (*)(const char16_t* Request, char16_t* Reply, int ReplySize);

}  // namespace

int AskSettlementLibrary(const QString& InstrId, const QString& InstrDate)
{
    if (InstrId.trimmed().isEmpty())
        return 0;
    QString why;
    void* lib = OpenSharedLibrary(QStringLiteral("zhongzhaidengjs.dll"), &why);
    if (!lib) {
        WriteDebugLog(why);
        throw KwError(QStringLiteral("<TisAllowRBDeal> LoadLibrary 错误"));
    }
    auto ask = FindExportAs<PFN_isAllowRBDeal>(lib, "isAllowRBDeal");
    if (!ask)
        throw KwError(QStringLiteral("<TisAllowRBDeal> isAllowRBDeal 错误"));
    const QString request = QStringLiteral("<vc_instr_id>") + InstrId.trimmed() + QStringLiteral("</vc_instr_id><l_date>") +
                            InstrDate.trimmed() + QStringLiteral("</l_date>");
    WriteDebugLog(QStringLiteral("DoRollBackInstrId传出数据包：") + request);
    WriteDebugLog(QStringLiteral("DoisAllowRBDeal传入数据包：") + request);
    char16_t reply[512] = {};
    const int answer = ask(reinterpret_cast<const char16_t*>(request.utf16()), reply, 512);
    WriteDebugLog(QStringLiteral("DoisAllowRBDeal传出数据包：") + QString::fromUtf16(reply));
    return answer;
}

}  // namespace bank
