/*
 * Sends records to a back office service in one call and sorts the outcome into accepted, refused
 * or failed. CallPoolService uses this for pool rows, shows a failure itself and refreshes the
 * shared pool table after a success. SplitSerialList cuts long serial lists to a field's width.
 */
#include "risk/stockpool/poolservice.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "risk/dimensions/riskhelpers.h"

namespace risk {

TPoolCall CallPoolRows(const QString& Service, std::span<const TInterfaceRecord* const> Rows, QString& Text)
{
    TBiz2Packer packer;
    orders::PackRecords(Rows, packer);
    TBiz2Unpacker reply;
    Text.clear();
    if (CallRecordService(Service, packer, reply, Text) != 0)
        return RecordCallRefused(reply) ? TPoolCall::Refused : TPoolCall::CallFailed;
    // A call that succeeds but brings no dataset cannot confirm anything, so it counts as refused,
    // with a text made here.
    if (reply.GetDatasetCount() > 0)
        return TPoolCall::Ok;
    Text = QStringLiteral("应答中没有ErrCode");
    return TPoolCall::Refused;
}

bool CallPoolService(const std::vector<RIN_STOCKPOOL>& Rows, const QString& Prefix)
{
    std::vector<const TInterfaceRecord*> records;
    for (const RIN_STOCKPOOL& r : Rows)
        records.push_back(&r);
    QString text;
    if (CallPoolRows(QStringLiteral("svc_stockpooloperator"), records, text) != TPoolCall::Ok) {
        ShowMessageBox(Prefix + text, QStringLiteral("提示"));
        return false;
    }
    try {
        RefreshSharedTable(QStringLiteral("TTRADETYPES"));
    } catch (const KwError& e) {
        // The change is made; the copies catch up at their next refresh.
        WritePoolLog(QStringLiteral("刷新股票池缓存失败:") + e.message(), 1);
    }
    return true;
}

// The 1 counts the comma: at width 7, "12", "34", "567" give "12,34" and "567". A serial longer
// than Width stays whole in a text of its own.
QStringList SplitSerialList(const QStringList& Serials, int Width)
{
    QStringList texts;
    QString text;
    for (const QString& s : Serials) {
        if (!text.isEmpty() && text.size() + 1 + s.size() > Width) {
            texts << text;
            text.clear();
        }
        text += (text.isEmpty() ? QString() : QStringLiteral(",")) + s;
    }
    if (!text.isEmpty())
        texts << text;
    return texts;
}

}  // namespace risk
