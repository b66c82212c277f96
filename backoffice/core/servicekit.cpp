#include "backoffice/core/servicekit.h"

#include "backoffice/core/database.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QDate>
#include <QTime>
#include <QVariant>

namespace servicekit {

bool OpenRecordRequest(const ServiceRequest& req, TBiz2Unpacker& in, QString& error, const char* dataset)
{
    if (req.bufferType != "CARRAY" || req.data.size() <= 2) {
        error = QStringLiteral("请求包为空");
        return false;
    }
    in.Open(req.data.constData(), req.data.size());
    if (dataset && !in.SelectDataset(QLatin1String(dataset))) {
        error = QStringLiteral("请求包缺少数据集%1").arg(QLatin1String(dataset));
        return false;
    }
    if (in.GetDatasetCount() == 0 || in.GetRowCount() == 0) {
        error = QStringLiteral("请求包格式错误");
        return false;
    }
    // A desk sends at most a few thousand rows at once; a packet announcing more would keep
    // a worker busy for nothing.
    constexpr int kMaxRows = 20000;
    if (in.GetRowCount() > kMaxRows) {
        error = QStringLiteral("请求包的记录数超过%1条").arg(kMaxRows);
        return false;
    }
    return true;
}

QString Text(TBiz2Unpacker& in, const char* name)
{
    return in.FindField(name)->AsString().trimmed();
}
qint64 Int(TBiz2Unpacker& in, const char* name)
{
    return in.FindField(name)->AsInt64();
}

QByteArray Bytes(TBiz2Packer& out)
{
    out.EndPack();
    return QByteArray(out.GetBuffer(), out.GetLength());
}

int Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}
int NowTime()
{
    return QTime::currentTime().toString(QStringLiteral("HHmmss")).toInt();
}

qint64 NextSerial(Database& db, const char* name)
{
    Statement s = db.prepare(
        QStringLiteral("update tarnsequence set l_value = l_value + l_increment where vc_name = ?1 returning l_value"));
    s.bind(1, QString::fromLatin1(name));
    if (!s.step())
        throw DatabaseError(1, QStringLiteral("序列%1不存在").arg(QLatin1String(name)));
    return s.integer(0);
}

qint64 ConnectionOperator(Database& db, const ServiceRequest& req)
{
    const QVariant op = db.scalar(QStringLiteral("select l_operator_no from tuserstate where l_connection_id = ? "
                                                 "and c_state = '1' order by l_login_id desc"),
                                  {qint64(req.caller.connectionId)});
    return op.isValid() ? op.toLongLong() : 0;
}

qint64 CallerOperator(Database& db, const ServiceRequest& req)
{
    const QVariant op = db.scalar(QStringLiteral("select l_operator_no from tuserstate where l_connection_id = ? "
                                                 "and c_state = '1' order by l_login_id desc"),
                                  {qint64(req.caller.connectionId)});
    if (op.isValid() && !op.isNull())
        return op.toLongLong();
    if (req.caller.session) {
        const QVariant bound = req.caller.session->value(QString::fromLatin1(ConnectionSession::kOperator));
        bool ok = false;
        const qint64 no = bound.toLongLong(&ok);
        if (ok)
            return no;
    }
    return 0;
}

}  // namespace servicekit
