/*
 * Packs a typed parameter record into a middleware request, sends it to a service and can report
 * the outcome in a message box. CallRecord does the shared work; the four public calls supply the
 * service name and the texts, and the two deal calls stamp the workstation onto the record first.
 */
#include "otc/openfund/outbusiservices.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <cstdlib>
#include <cstring>

namespace otc {

namespace {

// Failure ends in a line break because the service's error text is appended straight to it;
// Success is shown as it stands.
struct TOutcomeTexts {
    const char* Failure;
    const char* Success;
};

int CallRecord(const QString& Service, const TInterfaceRecord& Record, const TOutcomeTexts& Texts, QString& Error, bool Show)
{
    TBiz2Packer p;
    p.BeginPack();
    // Field descriptions and values come from the same record, so the two halves of the request
    // agree. The reply is not read beyond the call's result.
    PackObjectFields(&Record, &p, 12);
    PackObjectValues(&Record, &p);
    p.EndPack();
    TBiz2Unpacker reply;
    if (CallRecordService(Service, p, reply, Error) != 0) {
        if (Show)
            ShowMessageBox(QString::fromUtf8(Texts.Failure) + Error, QStringLiteral("提示"));
        return -1;
    }
    if (Show)
        ShowMessageBox(QString::fromUtf8(Texts.Success), QStringLiteral("提示"));
    return 0;
}

template <typename T>
void SetStation(T& Record)
{
    GetComputerName(Record.vc_computer_name);
    GetMac(Record.vc_mac);
    GetVolInfo(Record.vc_volserial_no);
}

}  // namespace

int CallOutBusiConf(std::unique_ptr<OUTEXECUTEPARAM> Record, QString& Error, bool Show)
{
    return CallRecord(QStringLiteral("svc_OutBusiConf"), *Record, {"确认失败\r\n", "确认成功"}, Error, Show);
}

int CallOutConfRollback(std::unique_ptr<EXECUTEROLLBACKPARAM> Record, QString& Error, bool Show)
{
    return CallRecord(QStringLiteral("svc_OBC_RB"), *Record, {"回溯失败\r\n", "回溯成功"}, Error, Show);
}

int CallOutBusiDeal(std::unique_ptr<OUTDEALPARAM> Record, QString& Error, bool Show)
{
    // Must run before CallRecord, which packs the record as it finds it.
    SetStation(*Record);
    return CallRecord(QStringLiteral("svc_OutBusiDeal"), *Record, {"成交失败\r\n", "成交完成"}, Error, Show);
}

int CallOutDealRollback(std::unique_ptr<DEALROLLBACKPARAM> Record, QString& Error, bool Show)
{
    SetStation(*Record);
    return CallRecord(QStringLiteral("Svc_OBDeal_RB"), *Record, {"回溯失败\r\n", "回溯成功"}, Error, Show);
}

}  // namespace otc
