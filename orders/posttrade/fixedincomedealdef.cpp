/*
 * Turns deal records into service requests, looks up confirmed deals, withdraws a listed entrust
 * and builds condition text. A record passes through FitRecordTexts and is then packed as field
 * names followed by values, so the service sees the shortened texts. The serial number look-up
 * builds its statement in one function and runs it in another. Results come back through reference
 * parameters, and only the withdrawal speaks to the operator itself.
 */
#include "orders/posttrade/fixedincomedealdef.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/posttrade/dealroutines.h"
#include "orders/services/enable/ordercall.h"

#include <QStringList>

namespace orders {

void FitRecordTexts(TInterfaceRecord& Record)
{
    const TKwRecordInfo& info = Record.GetRecordInfo();
    for (int i = 0; i < info.PropCount(); ++i) {
        const TKwPropInfo& p = info.Prop(i);
        if (p.Storage != TKwPropStorage::Text)
            continue;
        const QString type = QString::fromLatin1(p.TypeName).toLower();
        // The width is the number after "string" in the type name: "string8" gives 8. A bare
        // "string" is six characters long, has no width and is left uncut.
        if (!type.startsWith(QLatin1String("string")) || type.size() == 6)
            continue;
        // A suffix that is not a number converts to 0, and the test below then leaves the text as
        // it is.
        const int width = type.mid(6).toInt();
        auto* text = static_cast<QString*>(p.Address(&Record));
        if (width > 0 && text->size() > width)
            text->truncate(width);
    }
}

int CallDealService(TInterfaceRecord& Record, const QString& Service, QString& FailText)
{
    // Cuts the caller's own record, not a copy, so its texts stay shortened after the call. It has
    // to come before packing, which reads the values from the same record.
    FitRecordTexts(Record);
    TBiz2Packer request;
    request.BeginPack();
    PackObjectFields(&Record, &request, 12);
    PackObjectValues(&Record, &request);
    request.EndPack();
    TBiz2Unpacker reply;
    return CallRecordService(Service, request, reply, FailText);
}

QString RealDealSerialNoSql(const QString& CombiNo, const QString& StockholderId, const QString& InterCode,
                            const QString& Direction, const QString& BusinClass, const QString& DealNo)
{
    bool ok = false;
    const qlonglong combi = CombiNo.trimmed().toLongLong(&ok);
    // The combination number goes into the statement unquoted, so it is parsed first: " 12 "
    // becomes 12, while empty or non-numeric text becomes 0. The other keys are text and pass
    // through QuotedSql.
    return QStringList{QStringLiteral("select a.l_realdeal_serial_no"),
                       QStringLiteral("  from trealdeal a"),
                       QStringLiteral(" where a.l_basecombi_id = ") + QString::number(ok ? combi : 0),
                       QStringLiteral("   and a.vc_stockholder_id = ") + QuotedSql(StockholderId),
                       QStringLiteral("   and a.vc_inter_code = ") + QuotedSql(InterCode),
                       QStringLiteral("   and a.c_entrust_direction = ") + QuotedSql(Direction),
                       QStringLiteral("   and a.c_busin_class = ") + QuotedSql(BusinClass),
                       QStringLiteral("   and a.vc_deal_no = ") + QuotedSql(DealNo)}
        .join(QStringLiteral("\r\n"));
}

void GetRealDealSerialNo(const QString& CombiNo, const QString& StockholderId, const QString& InterCode,
                         const QString& Direction, const QString& BusinClass, const QString& DealNo, QString& SerialNo)
{
    const QString sql = RealDealSerialNoSql(CombiNo, StockholderId, InterCode, Direction, BusinClass, DealNo);
    TKWQuery query;
    query.SetSyncReq(true);
    OpenQueryLogged(query, sql);
    WriteDebugLog(QStringLiteral("唯一获取成交序号:") + sql);
    // SerialNo is written only when a row came back, so the caller should set it beforehand to
    // tell "not found" apart. With several matches the first row counts, and the statement sets no
    // order.
    if (query.Active() && !query.IsEmpty()) {
        query.First();
        SerialNo = query.FieldByName(QStringLiteral("l_realdeal_serial_no")).AsString();
    }
}

bool WithdrawSelectedEntrust(TKwDataSet& List)
{
    if (!List.Active() || List.RecordCount() == 0)
        return false;
    const QString market = List.FieldByName(QStringLiteral("c_market_no")).AsString();
    const int entrust = List.FieldByName(QStringLiteral("L_ENTRUST_SERIAL_NO")).AsInteger();
    const int report = List.FieldByName(QStringLiteral("l_report_serial_no")).AsInteger();
    // The entrust is withdrawn for the operator who placed it.
    const int op = List.FieldByName(QStringLiteral("l_operator_no")).AsInteger();
    const QString launch = List.FieldByName(QStringLiteral("C_LAUNCH_FLAG")).AsString();
    QString error;
    if (WithdrawEntrust(market, launch, report, entrust, op, error))
        ShowMessageBox(QStringLiteral("委托撤单已报"), QStringLiteral("提示"));
    else
        ShowMessageBox(QStringLiteral("委托撤单失败"), QStringLiteral("提示"));
    // True means a row was there to act on, not that the withdrawal succeeded; that outcome
    // reaches the operator only through the message.
    return true;
}

// Field name and operator are joined without a space, so a word operator must bring its own: "a",
// "=" and "1" give "a='1' ". Where is overwritten, not extended.
void BuildConditionWhere(const TConditionPacket& Conditions, QString& Where)
{
    QStringList pieces;
    if (Conditions)
        for (const TConditionRow& r : *Conditions)
            pieces << r.fieldname + r.fieldtype + QuotedSql(r.fieldvalue) + QLatin1Char(' ');
    Where = pieces.join(QStringLiteral(" and "));
}

}  // namespace orders
