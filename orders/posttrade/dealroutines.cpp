/*
 * Maps direction codes to a trade side, sends one withdrawal to the back office and opens queries
 * with timing. GetTradeSide only fetches the cached direction and hands its codes to TradeSideOf,
 * which decides without touching the cache. The withdrawal and the query opener both log elapsed
 * milliseconds, but the first reports failure by its return value and the second by throwing.
 */
#include "orders/posttrade/dealroutines.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/services/enable/ordercall.h"

#include <QElapsedTimer>

namespace orders {

namespace {

QString CodeText(const char* Text)
{
    return Text ? QString::fromLatin1(Text).trimmed() : QString();
}

}  // namespace

// The stock code decides first, the fund code is asked only when the stock code is 0, and the
// letter rules at the end override both. For example, stock "0" with fund "2" gives "B", but
// direction "R" turns that into "S".
QString TradeSideOf(bool Known, const QString& StockDirection, const QString& FundDirection, const QString& Direction)
{
    QString side = QStringLiteral("0");
    if (Known) {
        bool ok = false;
        // An empty or non-numeric code fails the conversion and leaves the side at "0".
        const int stock = StockDirection.trimmed().toInt(&ok);
        if (!ok)
            side = QStringLiteral("0");
        else if (stock == 1)
            side = QStringLiteral("B");
        else if (stock == 2)
            side = QStringLiteral("S");
        else if (stock == 0) {
            // The fund code runs opposite to the stock code: 2 means "B" here and 1 means "S".
            const int fund = FundDirection.trimmed().toInt(&ok);
            if (ok && fund == 2)
                side = QStringLiteral("B");
            else if (ok && fund == 1)
                side = QStringLiteral("S");
        }
    }
    // These directions are told by their letter whatever the cache says.
    if (!Direction.isEmpty()) {
        if (QStringLiteral("RS").contains(Direction))
            side = QStringLiteral("S");
        if (QStringLiteral("VY").contains(Direction))
            side = QStringLiteral("B");
        if (QStringLiteral("WX").contains(Direction))
            side = QStringLiteral("S");
    }
    return side;
}

QString GetTradeSide(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> cache("EntrustDirection");
    const REntrustDirection* d = cache.get() ? cache->GetDirection(Market, Direction) : nullptr;
    // A cached entry with a blank name counts as unknown, and so does a missing cache.
    const bool known = d && !CodeText(d->Name).isEmpty();
    return TradeSideOf(known, known ? CodeText(d->StockDirection) : QString(),
                       known ? CodeText(d->FundDirection) : QString(), Direction);
}

bool WithdrawEntrust(const QString& Market, const QString& LaunchFlag, int ReportSerialNo, int EntrustSerialNo,
                     int OperatorNo, QString& ErrMsg)
{
    TIN_WITHDRAW w;
    w.l_report_serial_no = ReportSerialNo;
    w.l_entrust_serial_no = EntrustSerialNo;
    w.c_market_no = Market;
    w.c_launch_flag = LaunchFlag;
    w.l_operator_no = OperatorNo;
    TBiz2Packer request;
    PackObject(&w, &request);
    // Started after packing, so the logged time covers the service call alone.
    QElapsedTimer clock;
    clock.start();
    TBiz2Unpacker reply;
    QString fail;
    const int rc = CallRecordService(QStringLiteral("svc_withdraw"), request, reply, fail);
    if (rc == 0)
        return true;
    // ErrMsg is written only on failure. The refusal test below just picks the log wording; both
    // cases return false.
    ErrMsg = fail;
    // A withdrawal the back office refuses in its reply is no withdrawal.
    if (RecordCallRefused(reply))
        WriteDebugLog(QStringLiteral("[新版交易]撤单服务svc_withdraw拒绝撤单,耗时") + QString::number(clock.elapsed()) +
                      QStringLiteral("\r\n返回参数(") + QString::number(rc) + QLatin1Char(')') + ErrMsg);
    else
        WriteDebugLog(QStringLiteral("[新版交易]撤单服务svc_withdraw调用失败,callService返回值小于0,耗时") +
                      QString::number(clock.elapsed()) + QStringLiteral("\r\n返回参数") + fail);
    return false;
}

void OpenQueryLogged(TKwDataSet& Query, const QString& Sql)
{
    QElapsedTimer clock;
    clock.start();
    try {
        // The query may still be open from an earlier statement, so it is closed before its text
        // is replaced.
        Query.Close();
        Query.SetSQLText(Sql);
        Query.Open();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("OpenTKwQuery执行出错SQL[") + Sql + QLatin1Char(']'));
        // Callers see a KwError whatever standard exception was raised, with the text read as
        // UTF-8.
        throw KwError(QString::fromUtf8(e.what()));
    }
    WriteDebugLog(QStringLiteral("[KW]执行SQL:") + Sql + QStringLiteral(" 耗时:") + QString::number(clock.elapsed()));
}

}  // namespace orders
