/*
 * Checks the numbers in request buffers before handlers read them, builds small replies, and
 * settles which operator a call acts for. Packed records go through FirstBadNumber when opened,
 * while tag text and delimited text have scans of their own. JoinLogin writes a login's operator
 * and id into the ConnectionSession; CallerOperator reads them back and checks them against
 * tuserstate, and ActingOperator and its callers build on that answer. Refusals leave through a
 * QString reference that is written only when the function answers false or 0.
 */
#include "backoffice/core/servicekit.h"

#include "backoffice/gate/dialectfunctions.h"

#include "backoffice/core/database.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/returninterface.h"

#include <QCryptographicHash>
#include <QDate>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace servicekit {

// A station's packer writes every integer and float cell as its digits, so another text is a
// crafted request, which a handler would otherwise read as 0.
QString FirstBadNumber(TBiz2Unpacker& in)
{
    const int fields = in.GetFieldCount();
    QString bad;
    int row = 1;
    // The step to the next row also runs after a bad cell, but the message already holds the right
    // row number by then and the condition ends the scan.
    for (in.First(); bad.isEmpty() && !in.IsEOF(); in.Next(), ++row) {
        for (int i = 0; i < fields; ++i) {
            auto* f = static_cast<TBiz2FieldImpl*>(in.FindField(i));
            if (f->GetType() != 'I' && f->GetType() != 'F')
                continue;
            // What the cell readers take: an integer may have leading blanks, a float blanks
            // around it; an empty cell reads as 0. An integer cell is a 32-bit number: the
            // reader folds a larger one into that range, so "4294967496" would read as 200.
            const QByteArrayView text = f->RawText();
            qint64 whole = 0;
            double real = 0;
            // Empty text passes before any parsing. In an integer cell "2147483647" is still in
            // range and "2147483648" is one past it.
            const bool ok = text.isEmpty() || (f->GetType() == 'I' ? BizTextToInt64(text, whole) &&
                                                                         whole >= std::numeric_limits<qint32>::min() &&
                                                                         whole <= std::numeric_limits<qint32>::max()
                                                                   : BizTextToFloat(text, real) && std::isfinite(real));
            if (!ok) {
                // Latin-1 turns each byte into one character, so cutting at 40 bytes cannot split
                // a multi-byte character and fail. A bad third row reads like "l_amount, 3, 12x".
                bad = QStringLiteral("%1, %2, %3")
                          .arg(f->GetName())
                          .arg(row)
                          .arg(QString::fromLatin1(text.first(std::min<qsizetype>(text.size(), 40))));
                break;
            }
        }
    }
    in.First();
    return bad;
}

// What Open throws becomes a refusal here, so broken nested bytes do not end the whole call as a
// service error.
bool OpenNestedRecord(const QByteArray& raw, TBiz2Unpacker& in, QString& error)
{
    try {
        in.Open(raw.constData(), raw.size());
    } catch (...) {
        error = QStringLiteral("请求包格式错误");
        return false;
    }
    if (const QString bad = FirstBadNumber(in); !bad.isEmpty()) {
        error = QStringLiteral("请求包的数值字段无效(%1)").arg(bad);
        return false;
    }
    return true;
}

namespace {

// Tag text has no cell types: the names say them, "l_" a whole number and "en_" a number.
QString BadTag(const TkwPackage& package, int depth)
{
    for (int i = 0; i < package.Count(); ++i) {
        const TkwPackageItem& item = package.Item(i);
        const QString text = item.Value.trimmed();
        const bool whole = item.Name.startsWith(QLatin1String("l_"), Qt::CaseInsensitive);
        if (text.isEmpty())
            continue;
        // The prefix decides, in either letter case. "12.5" fails under "l_" and passes under
        // "en_"; whole numbers may use the full 64 bits here, unlike the 32-bit integer cells of a
        // packed record.
        if (whole || item.Name.startsWith(QLatin1String("en_"), Qt::CaseInsensitive)) {
            bool ok = false;
            if (whole)
                text.toLongLong(&ok);
            else
                ok = std::isfinite(text.toDouble(&ok)) && ok;
            if (!ok)
                return QStringLiteral("%1, %2").arg(item.Name, text.left(40));
        } else if (depth < 4 && text.startsWith(QLatin1Char('<'))) {
            // The outermost package is depth 0, so packages are scanned down to depth 4 and tag
            // text inside that one is not opened. This bounds the recursion on deeply nested
            // input. The message names the inner tag, not the one around it.
            if (QString bad = BadTag(TkwPackage::CreateFromText(text), depth + 1); !bad.isEmpty())
                return bad;
        }
    }
    return QString();
}

}  // namespace

QString FirstBadTagNumber(const TkwPackage& package)
{
    return BadTag(package, 0);
}

// Piece i belongs to member i, and split keeps empty pieces, so "1,,x" still sets "x" against the
// third member. The loop stops at the shorter side: missing pieces are not reported and surplus
// ones are not looked at.
QString FirstBadDelimitedNumber(const QString& text, const TInterfaceRecord& record, QChar separator)
{
    const TKwRecordInfo& info = record.GetRecordInfo();
    const QList<QStringView> pieces = QStringView(text).split(separator);
    for (int i = 0; i < info.PropCount() && i < pieces.size(); ++i) {
        const QString type = QString::fromLatin1(info.Prop(i).TypeName).toLower();
        const QString piece = pieces[i].trimmed().toString();
        if (piece.isEmpty())
            continue;
        // Stays true for member types other than those below, so text members pass with whatever
        // they hold.
        bool ok = true;
        if (type == u"integer" || type == u"int64")
            piece.toLongLong(&ok);
        else if (type.startsWith(u"double"))
            ok = std::isfinite(piece.toDouble(&ok)) && ok;
        if (!ok)
            return QStringLiteral("%1, %2").arg(QLatin1String(info.Prop(i).Name), piece.left(40));
    }
    return QString();
}

bool NumbersParse(const TkwPackage& package, QString& error)
{
    if (const QString bad = FirstBadTagNumber(package); !bad.isEmpty()) {
        error = QStringLiteral("请求包的数值字段无效(%1)").arg(bad);
        return false;
    }
    return true;
}

// The checks run from cheap to costly, and the row limit comes before the number scan, which
// visits every cell. On success the reader stands on the first row of the dataset that was
// checked.
bool OpenRecordRequest(const ServiceRequest& req, TBiz2Unpacker& in, QString& error, const char* dataset)
{
    if (req.bufferType != "CARRAY" || req.data.size() <= 2) {
        error = QStringLiteral("请求包为空");
        return false;
    }
    in.Open(req.data.constData(), req.data.size());
    // Selected before the row checks, so that they and the number scan apply to the named dataset.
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
    // 20000 rows still pass; 20001 are refused.
    if (in.GetRowCount() > kMaxRows) {
        error = QStringLiteral("请求包的记录数超过%1条").arg(kMaxRows);
        return false;
    }
    if (const QString bad = FirstBadNumber(in); !bad.isEmpty()) {
        error = QStringLiteral("请求包的数值字段无效(%1)").arg(bad);
        return false;
    }
    return true;
}

QString Text(TBiz2Unpacker& in, const char* name)
{
    return in.FindField(name)->AsString().trimmed();
}
// Relies on the number check made when the record was opened. That check covers integer and float
// cells only, not a string cell read through here.
qint64 Int(TBiz2Unpacker& in, const char* name)
{
    return in.FindField(name)->AsInt64();
}

// Closes the packer itself, so callers hand it over still open. The bytes are copied by length,
// which keeps zero bytes and lets the result outlive the packer.
QByteArray Bytes(TBiz2Packer& out)
{
    out.EndPack();
    return QByteArray(out.GetBuffer(), out.GetLength());
}

QByteArray ErrReply(int Code, const QString& Text)
{
    TOUT_ERRMSG reply;
    reply.ErrCode = Code;
    reply.ErrMsg = Text;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const TOUT_ERRMSG>(&reply, 1), 0);
    return Bytes(out);
}

int Today()
{
    return gate::MarketNow().date().toString(QStringLiteral("yyyyMMdd")).toInt();
}
// Leading zeros go with the conversion: 09:05:07 gives "090507" and so 90507. Today reads the same
// market clock.
int NowTime()
{
    return gate::MarketNow().time().toString(QStringLiteral("HHmmss")).toInt();
}

qint64 NextSerial(Database& db, const char* name)
{
    // Raising and reading the value in one statement leaves no gap in which two callers could read
    // the same number. With l_value 100 and l_increment 1 the answer is 101.
    Statement s = db.prepareCached(
        QStringLiteral("update tarnsequence set l_value = l_value + l_increment where vc_name = ?1 returning l_value"));
    s.bind(1, QString::fromLatin1(name));
    if (!s.step())
        throw DatabaseError(1, QStringLiteral("序列%1不存在").arg(QLatin1String(name)));
    return s.integer(0);
}

QVariant CachedScalar(Database& db, const QString& sql, const QVariantList& params)
{
    Statement st = db.prepareCached(sql);
    st.bindAll(params);
    return st.step() ? st.value(0) : QVariant();
}

// Three cases in order: an operator with a login id must still be live in tuserstate; an operator
// without one is taken as bound; with no operator in the session, the table is searched by
// connection id. A login found dead answers 0 and does not fall through to the later cases.
qint64 CallerOperator(Database& db, const ServiceRequest& req)
{
    if (req.caller.session) {
        const QVariantHash v = req.caller.session->values();
        const QVariant op = v.value(QString::fromLatin1(ConnectionSession::kOperator));
        const QVariant login = v.value(QString::fromLatin1(ConnectionSession::kLoginId));
        if (op.isValid() && login.isValid()) {
            // Checked on every call: a login put out or ended meanwhile stops here.
            auto guard = db.lock();
            // Declared after the guard, so the statement is released before the lock is.
            Statement live = db.prepareCached(QStringLiteral("select 1 from main.tuserstate where l_operator_no = ? "
                                                             "and l_login_id = ? and c_state = '1'"));
            live.bind(1, op.toLongLong()).bind(2, login.toString());
            return live.step() ? op.toLongLong() : 0;
        }
        if (op.isValid())
            return op.toLongLong();
    }
    const QVariant op = db.scalar(QStringLiteral("select l_operator_no from main.tuserstate where l_connection_id = ? "
                                                 "and c_state = '1' order by l_login_id desc"),
                                  {qint64(req.caller.connectionId)});
    return op.isValid() && !op.isNull() ? op.toLongLong() : 0;
}

bool SameCompanyFund(Database& db, qint64 op, qint64 fundId, QString& refusal)
{
    // "is not" compares nulls as values: an operator without a company is refused a fund that has
    // one, where "<>" would give null and let it pass. A fund not on file yields no row and is
    // allowed.
    const bool other = db.scalar(QStringLiteral("select 1 from tfundinfo f where f.l_fund_id = ?1 and f.l_company_no is not "
                                                "(select o.l_company_no from toperator o where o.l_operator_no = ?2)"),
                                 {fundId, op})
                           .isValid();
    if (other)
        refusal = QString::fromUtf8(kOtherCompany) + QStringLiteral("(基金[%1])").arg(fundId);
    return !other;
}

// The login is settled before the named operator is looked at, so a name in the request never
// stands in for a login. With operator 5 logged in, naming 5 or 0 answers 5 and naming 7 is
// refused.
qint64 ActingOperator(Database& db, const ServiceRequest& req, qint64 named, QString& refusal)
{
    const qint64 op = CallerOperator(db, req);
    if (op == 0) {
        refusal = QStringLiteral("本连接没有登录的操作员,请重新登录");
        return 0;
    }
    if (named != 0 && named != op) {
        refusal = QStringLiteral("操作员[%1]与登录操作员不符").arg(named);
        return 0;
    }
    return op;
}

// JoinLogin finds rows by comparing this text, so whatever fills vc_session_id has to produce the
// same lower-case hex SHA-256 of the UTF-8 id.
QString SessionDigest(const QString& sessionId)
{
    return QString::fromLatin1(QCryptographicHash::hash(sessionId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Cuts at the last colon: "desk7:4000" gives "desk7". Text without a colon comes back whole.
QString PeerHost(const QString& peer)
{
    const qsizetype colon = peer.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? peer : peer.left(colon);
}

// The session is written only after every check has passed, so a refused join leaves it as it was.
// The left join keeps a login whose operator has no toperator row; its company is then null.
JoinOutcome JoinLogin(Database& db, ConnectionSession& session, const QString& sessionId, const QString& userName,
                      const QString& address)
{
    if (sessionId.isEmpty())
        return JoinOutcome::NotALogin;
    auto guard = db.lock();
    Statement s = db.prepare(QStringLiteral(
        "select u.l_operator_no, u.l_login_id, o.l_company_no, u.vc_link_user, u.vc_link_address from main.tuserstate u "
        "left join main.toperator o on o.l_operator_no = u.l_operator_no where u.vc_session_id = ? and u.c_state = '1'"));
    s.bind(1, SessionDigest(sessionId));
    if (!s.step())
        return JoinOutcome::NotALogin;
    // A session seen elsewhere (read off a screen, a log, another station's memory) is no
    // proof of the login: the background links come from where the login came from.
    if (s.text(3) != userName || s.text(4) != address)
        return JoinOutcome::OtherStation;
    session.setValue(QString::fromLatin1(ConnectionSession::kOperator), s.integer(0));
    session.setValue(QString::fromLatin1(ConnectionSession::kLoginId), s.text(1));
    // Removing the key keeps the company of an earlier login on this connection from staying
    // beside the new operator.
    if (s.isNull(2))
        session.remove(QString::fromLatin1(ConnectionSession::kCompany));
    else
        session.setValue(QString::fromLatin1(ConnectionSession::kCompany), s.integer(2));
    return JoinOutcome::Joined;
}

}  // namespace servicekit
