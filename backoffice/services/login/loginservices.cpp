// Login services of the client shell: the station list, login number to operator number,
// login with the enciphered password checked against its hash, session refresh, log-out and
// the password change.
// Login rows live in tuserstate; a row is live while c_state is '1'.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/core/passwordhash.h"
#include "backoffice/core/serviceregistry.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "platform/encrypt/cipherkey.h"
#include "platform/encrypt/textcipher.h"

#include <QDate>
#include <QRandomGenerator>

#include <openssl/crypto.h>

#include <memory>

namespace {

using servicekit::Bytes;
using servicekit::NextSerial;
using servicekit::NowTime;
using servicekit::Today;

// The one limit behind the early refusal in Login, the bound in its counting update and the number
// printed in the lock message. Changing it moves all three together.
constexpr int kMaxFailures = 5;
// Keys of rows in tsysparameter, looked up through SysParameter. Login falls back to "0" for the
// first and "90" for the second when the row gives no value.
constexpr int kCheckVersionParam = 70300;
constexpr int kPasswordDaysParam = 70301;

// Handed round by unique_ptr, so that a null pointer can stand for "no usable request" and the
// unpacker stays alive while a record is read from it.
struct Request {
    TBiz2Unpacker in;
};

// The request's first row, or nothing when the bytes are no packed record.
std::unique_ptr<Request> Open(const ServiceRequest& req)
{
    auto r = std::make_unique<Request>();
    try {
        // Unpacking reports bad bytes by throwing. The catch below turns that into a null result,
        // so no exception from malformed input reaches a service function and the caller answers
        // with BadRequest.
        r->in.Open(req.data.constData(), req.data.size());
    } catch (...) {
        return nullptr;
    }
    // A number cell that is no number makes no request either, rather than reading as 0.
    if (r->in.GetDatasetCount() == 0 || !servicekit::FirstBadNumber(r->in).isEmpty())
        return nullptr;
    return r;
}

// The request's first row into its record; false when the bytes are no packed record.
template <typename T>
bool OpenAs(const ServiceRequest& req, T& record)
{
    const auto r = Open(req);
    if (!r)
        return false;
    // The record is filled only once the packet has passed the checks in Open. On false it still
    // holds its defaults and must not be used.
    ReadRowToObject(&r->in, &record);
    return true;
}

ServiceReply BadRequest()
{
    return ServiceReply::failure(-1, QStringLiteral("请求包格式错误"));
}

// Gives def when the row is missing, its value is NULL or it holds only blanks. Any other text
// comes back trimmed, so a stored "0" is a real value and does not fall back to def.
QString SysParameter(Database& db, int number, const QString& def)
{
    const QVariant v = db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {number});
    return v.isNull() || v.toString().trimmed().isEmpty() ? def : v.toString().trimmed();
}

// 14 characters: what the reconnect request has room for.
QString NewSessionId()
{
    static const char chars[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    QString s;
    for (int i = 0; i < 14; ++i)
        s += QLatin1Char(chars[QRandomGenerator::system()->bounded(int(sizeof chars - 1))]);
    return s;
}

// The one reply row of the record.
ServiceReply OneRow(const TInterfaceRecord& row)
{
    TBiz2Packer out;
    out.BeginPack();
    // The field descriptions go in before the values, and both calls walk the same record, so
    // names and values line up by position.
    PackObjectFields(&row, &out, 4);
    PackObjectValues(&row, &out);
    return ServiceReply::carray(Bytes(out));
}

// The request must unpack, but its content does not affect the answer: each caller gets the full
// list in l_order, with the service name deciding between equal orders. The lock is held while the
// rows are stepped through.
ServiceReply GetServices(BackOffice& office, const ServiceRequest& req)
{
    if (!Open(req))
        return BadRequest();
    Database& db = office.database();
    auto lock = db.lock();
    // nullif turns an empty address or port into NULL, so the isNull tests in the loop cover both
    // the empty and the missing value.
    Statement st = db.prepare(QStringLiteral(
        "select vc_servicename, nullif(vc_serviceip, ''), nullif(vc_serviceport, ''), vc_ssl, vc_defaulthq, vc_defaultup, "
        "vc_defaulthkhq, vc_defaultfuturehq, c_defaultgp from tservices order by l_order, vc_servicename"));
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, shell::TOUT_GETSERVICES(), 0);
    while (st.step()) {
        shell::TOUT_GETSERVICES row;
        row.vc_servicename = st.text(0);
        // a station without an address is this back office
        row.vc_serviceip = st.isNull(1) ? office.options().listenHost : st.text(1);
        // The port falls back separately from the address. A row with an address but no port is
        // sent with its own address and this back office's port.
        row.vc_serviceport = st.isNull(2) ? QString::number(office.port()) : st.text(2);
        row.vc_ssl = st.text(3);
        row.vc_defaulthq = st.text(4);
        row.vc_defaultup = st.text(5);
        row.vc_defaulthkhq = st.text(6);
        row.vc_defaultfuturehq = st.text(7);
        row.c_defaultgp = st.text(8);
        rows.Put(row);
    }
    return ServiceReply::carray(Bytes(out));
}

// Turns the typed login number into the internal operator number. That number matters to the
// password as well, since DecipherPassword builds its key from it.
ServiceReply GetOperatorNo(BackOffice& office, const ServiceRequest& req)
{
    shell::TIN_GETOPNO in;
    if (!OpenAs(req, in))
        return BadRequest();
    const QString loginNo = in.vc_operator_no.trimmed();
    if (loginNo.isEmpty())
        return ServiceReply::failure(-1, QStringLiteral("操作员编号不能为空"));
    const QVariant no = office.database().scalar(QStringLiteral("select l_operator_no from toperator where vc_login_no = ?"),
                                                 {loginNo});
    if (no.isNull())
        return ServiceReply::failure(-1, QStringLiteral("操作员[%1]不存在").arg(loginNo));
    shell::TOUT_GETOPNO row;
    row.l_operator_no = int(no.toLongLong());
    return OneRow(row);
}

// The typed password from vc_pass, enciphered under the operator number as the client's key
// setting builds it; false when it is not ciphered or does not decipher.
bool DecipherPassword(const QString& cipher, qint64 operatorNo, QByteArray& plain)
{
    // The length test comes first, so text of any other length is turned away before a key is
    // built.
    if (cipher.size() != kCipherTextLength)
        return false;
    QByteArray key;
    // The key text is the operator number in decimal digits, so 1001 goes in as "1001". Text
    // enciphered under one operator's number is not meant to be read under another's.
    if (BuildCipherKeyBytes(3, GbkEncode(QString::number(operatorNo)), LoadCipherSettings().Material, key) != kKeyOk)
        return false;
    std::string out;
    const int rc = TextCipherDecrypt(key.toStdString(), cipher.toLatin1().toStdString(), out);
    // Cleared before rc is looked at, so the failing path wipes this buffer too. OPENSSL_cleanse
    // is used because a compiler may drop a plain memset on memory that is not read again.
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    if (rc != kCipherOk)
        return false;
    // From here the caller owns the clear password in plain and has to cleanse it on each way out,
    // as Login and EditPassword do.
    plain = QByteArray::fromStdString(out);
    OPENSSL_cleanse(out.data(), out.size());
    return true;
}

// One text for an unknown operator and a wrong password, after the same work, so neither
// the answer nor its time tells which it was.
QString WrongLoginText()
{
    return QStringLiteral("密码错误或操作员不存在!");
}

// Code -10 is shared with the frozen operator in Login, so a client can tell "ask the
// administrator" from an ordinary -1 refusal.
ServiceReply LockedText()
{
    return ServiceReply::failure(-10, QStringLiteral("密码连续错误%1次,操作员已锁定,请与管理员联系!").arg(kMaxFailures));
}

// A connection's session forgets the login it held (logged out, or gone on with elsewhere).
void ForgetLogin(ConnectionSession* session, qint64 loginId)
{
    // The stored login id is compared first, because the connection may have logged in again
    // since. If it held login 41 and now holds 55, a call for 41 leaves it alone. A null session
    // is accepted and nothing happens.
    if (!session || session->value(QString::fromLatin1(ConnectionSession::kLoginId)).toString() != QString::number(loginId))
        return;
    // Login sets these three values together, so they go together; an operator left without its
    // login id would be a half-valid state.
    for (const char* key : {ConnectionSession::kOperator, ConnectionSession::kLoginId, ConnectionSession::kCompany})
        session->remove(QString::fromLatin1(key));
}

// Runs in steps: read the operator under the lock, refuse by status, decipher, count the attempt
// in a transaction of its own, verify the hash with no lock held, then reset the count and write
// the login row in a second transaction. The connection's session is changed only after that
// commit. The order matters for both the failure limit and the equal work done for unknown
// operators.
ServiceReply Login(BackOffice& office, const ServiceRequest& req)
{
    shell::TIN_LOGIN in;
    if (!OpenAs(req, in))
        return BadRequest();
    const QString user = in.vc_user.trimmed();
    Database& db = office.database();
    qint64 operatorNo = 0, companyNo = 0;
    QString name, status;
    QByteArray hash;
    int changeDate = 0, failures = 0;
    bool known = false;
    {
        // The lock covers this block only. What is needed later is copied into locals, and the
        // statement, declared after the lock, is destroyed before it is released.
        auto lock = db.lock();
        // The left join still finds an operator that has no password row. Such an operator is
        // known but has an empty hash, and ends in the general refusal further down.
        Statement op = db.prepare(
            QStringLiteral("select o.l_operator_no, o.vc_operator_name, o.l_company_no, o.c_operator_status, "
                           "p.password_hash, p.l_change_date, p.l_fail_count from main.toperator o left join "
                           "main.bo_operator_password p on p.l_operator_no = o.l_operator_no where o.vc_login_no = ?"));
        op.bind(1, user);
        // An empty login number is not looked up. It leaves known false and takes the same path as
        // an unknown operator.
        if (!user.isEmpty() && op.step()) {
            known = true;
            operatorNo = op.integer(0);
            name = op.text(1);
            companyNo = op.integer(2);
            status = op.text(3);
            hash = op.text(4).toLatin1();
            changeDate = int(op.integer(5));
            failures = int(op.integer(6));
        }
    }
    if (known && status == QLatin1String("2"))
        return ServiceReply::failure(-10, QStringLiteral("操作员已冻结,请与管理员联系!"));
    if (known && status == QLatin1String("3"))
        return ServiceReply::failure(-1, QStringLiteral("操作员已注销!"));
    // An early way out on the count read above. That count may be out of date by the time the
    // attempt is recorded, so the update below tests the limit again.
    if (known && failures >= kMaxFailures)
        return LockedText();
    QByteArray plain;
    // Also runs for an unknown operator, with operator number 0, so that the work is the same. Its
    // result is then ignored, because usable needs known as well.
    const bool ciphered = DecipherPassword(in.vc_pass.trimmed(), operatorNo, plain);
    // Returns before the counting step, so text that cannot be deciphered does not raise
    // l_fail_count.
    if (known && !ciphered)
        return ServiceReply::failure(-1, QStringLiteral("密码未按约定加密,拒绝登录!"));
    // The attempt counts as a failure until its password proves right, so attempts made at
    // once cannot try more passwords than the lock allows.
    int counted = 0;
    if (known && !hash.isEmpty()) {
        // Committed before the password is verified, so the count stands whatever happens
        // afterwards. With a count of 4, this attempt makes it 5 and is still verified: right
        // resets it to 0, wrong answers that the operator is locked. With a count of 5, the update
        // matches no row and the password is not tried.
        Transaction tx(db);
        const int n = db.prepare(QStringLiteral("update main.bo_operator_password set l_fail_count = l_fail_count + 1 "
                                                "where l_operator_no = ? and l_fail_count < ?"))
                          .bindAll({operatorNo, kMaxFailures})
                          .execute();
        // Read back inside the same transaction, so it is the number this attempt itself reached
        // and not one raised by a later attempt.
        counted = db.scalar(QStringLiteral("select l_fail_count from main.bo_operator_password where l_operator_no = ?"),
                            {operatorNo})
                      .toInt();
        tx.commit();
        // No row changed means that other attempts used up the remaining tries after the count was
        // first read. The clear password is wiped before leaving.
        if (n == 0) {
            OPENSSL_cleanse(plain.data(), size_t(plain.size()));
            return LockedText();
        }
    }

    // The hashing runs outside the lock: other stations' calls do not wait behind it.
    static const QByteArray unknownHash = HashPassword("no operator has this password");
    // False for an unknown operator, for one without a stored hash and for undeciphered text. In
    // those cases the check below runs against unknownHash.
    const bool usable = known && !hash.isEmpty() && ciphered;
    // VerifyPassword must stay on the left of &&. With usable first, the short circuit would skip
    // the hashing for an unknown operator and the quicker answer would give it away.
    const bool ok = VerifyPassword(plain, usable ? hash : unknownHash) && usable;
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    // counted stays 0 for an unknown operator or one without a hash, so those get the general
    // text. The wrong attempt that brings the count to 5 is told of the lock at once.
    if (!ok)
        return counted >= kMaxFailures ? LockedText() : ServiceReply::failure(-1, WrongLoginText());

    // Clearing the failure count and writing the login row are committed together.
    Transaction tx(db);
    db.prepare(QStringLiteral("update main.bo_operator_password set l_fail_count = 0 where l_operator_no = ?"))
        .bind(1, operatorNo)
        .execute();

    // Password state: 1 never set (change it now), 2 expires within a week, 3 expired.
    const int validDays = SysParameter(db, kPasswordDaysParam, QStringLiteral("90")).toInt();
    int expireDay = validDays;
    QString passwdState = QStringLiteral("0");
    // A change date of 0 gives the text "0", which does not fit yyyyMMdd. The date is then invalid
    // and counts as never set.
    const QDate changed = QDate::fromString(QString::number(changeDate), QStringLiteral("yyyyMMdd"));
    if (!changed.isValid()) {
        passwdState = QStringLiteral("1");
        expireDay = 0;
    } else {
        // Days left, measured from the business date. With 90 valid days, a change 82 days ago
        // leaves 8 and state 0, 85 days ago leaves 5 and state 2, and 90 days ago leaves 0 and
        // state 3. State and days are reported in the reply; they do not stop the login here.
        expireDay = int(BusinessDate().daysTo(changed.addDays(validDays)));
        if (expireDay <= 0)
            passwdState = QStringLiteral("3");
        else if (expireDay <= 7)
            passwdState = QStringLiteral("2");
    }

    // A live login of this operator that the client names (unlock, reconnect) goes on.
    const qint64 sentLoginId = in.l_login_id;
    qint64 loginId = 0;
    QString sessionId;
    qint64 previousConnection = 0;
    // Zero or a negative number names no earlier login and leads straight to a new row.
    if (sentLoginId > 0) {
        // The operator number is part of the condition, so a client cannot take over another
        // operator's login by sending its id. A login that is no longer live does not match
        // either, and a new one is made. The id is bound as text, the way the insert below stores
        // it.
        Statement live = db.prepare(QStringLiteral("select l_connection_id from tuserstate where l_operator_no = ? and "
                                                   "l_login_id = ? and c_state = '1'"));
        live.bind(1, operatorNo).bind(2, QString::number(sentLoginId));
        if (live.step()) {
            loginId = sentLoginId;
            previousConnection = live.integer(0);
        }
    }
    // The table keeps only the session's digest, so a login that goes on gets a new session;
    // the links it already has keep speaking for it, new ones join with the new session from
    // the workstation user and address the login came from.
    sessionId = NewSessionId();
    // The order is fixed by both statements below: these seven values fill the placeholders from
    // vc_ip_address to vc_link_address in the update and in the insert. A new column has to be
    // added here and in both texts at the same place.
    const QVariantList station = {in.vc_ip.trimmed(),
                                  in.vc_mac.trimmed(),
                                  in.vc_station.trimmed(),
                                  qint64(req.caller.connectionId),
                                  servicekit::SessionDigest(sessionId),
                                  req.caller.userName,
                                  servicekit::PeerHost(req.caller.peer)};
    // A login that goes on keeps its id and its first login date and time; only the refresh time
    // and the station values change. Overwriting vc_session_id means the earlier session id no
    // longer finds this row in Refresh or Logout.
    if (loginId > 0) {
        db.prepare(
              QStringLiteral("update tuserstate set l_refresh_date = ?, l_refresh_time = ?, vc_ip_address = ?, vc_mac = ?, "
                             "vc_station = ?, l_connection_id = ?, vc_session_id = ?, vc_link_user = ?, "
                             "vc_link_address = ? where l_operator_no = ? and l_login_id = ?"))
            .bindAll(QVariantList{Today(), NowTime()} + station + QVariantList{operatorNo, QString::number(loginId)})
            .execute();
    } else {
        // Six values come before the fixed state '1' and the seven of station after it, matching
        // the thirteen placeholders. Login and refresh time start out equal.
        loginId = NextSerial(db, "seqloginid");
        db
            .prepare(QStringLiteral(
                "insert into tuserstate (l_operator_no, l_login_id, l_login_date, l_login_time, l_refresh_date, l_refresh_time, "
                "c_state, vc_ip_address, vc_mac, vc_station, l_connection_id, vc_session_id, vc_link_user, vc_link_address) "
                "values (?, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?)"))
            .bindAll(QVariantList{operatorNo, QString::number(loginId), Today(), NowTime(), Today(), NowTime()} + station)
            .execute();
    }
    const QString checkVersion = SysParameter(db, kCheckVersionParam, QStringLiteral("0"));
    tx.commit();
    // The login goes with this connection now: a link it leaves no longer speaks for it.
    if (previousConnection > 0 && quint64(previousConnection) != req.caller.connectionId)
        ForgetLogin(office.connectionSession(quint64(previousConnection)).get(), loginId);
    // Set only after the commit, so the connection never speaks for a login that was not stored.
    // The login id is kept as text because ForgetLogin compares it as text.
    if (req.caller.session) {
        req.caller.session->setValue(QString::fromLatin1(ConnectionSession::kOperator), operatorNo);
        req.caller.session->setValue(QString::fromLatin1(ConnectionSession::kLoginId), QString::number(loginId));
        req.caller.session->setValue(QString::fromLatin1(ConnectionSession::kCompany), companyNo);
    }

    shell::TOUT_LOGIN row;
    row.l_operator_no = int(operatorNo);
    row.vc_operator_name = name;
    row.l_login_id = int(loginId);
    // The client gets the session id itself. The table holds only its digest, so the id cannot be
    // read back from there later.
    row.vc_session_id = sessionId;
    row.l_expire_day = expireDay;
    row.l_passwd_state = passwdState;
    row.l_company_no = int(companyNo);
    row.l_checkversion = checkVersion;
    return OneRow(row);
}

// Success for calls that return no data: a single TOUT_RETURN row with its default values.
ServiceReply Ok()
{
    return OneRow(TOUT_RETURN());
}

// The session id alone picks the login. Logging out twice fails the second time, because the row
// is no longer live after the first.
ServiceReply Logout(BackOffice& office, const ServiceRequest& req)
{
    shell::TIN_LOGOUT in;
    if (!OpenAs(req, in))
        return BadRequest();
    const QString session = in.vc_session_id.trimmed();
    const QString digest = servicekit::SessionDigest(session);
    Database& db = office.database();
    auto lock = db.lock();
    qint64 loginId = 0;
    if (!session.isEmpty()) {
        // The login id is fetched while the row still counts as live; after the update below this
        // condition would no longer find it. The lock spans both statements, so they see the same
        // row.
        Statement live = db.prepare(
            QStringLiteral("select l_login_id from tuserstate where vc_session_id = ? and c_state = '1'"));
        live.bind(1, digest);
        if (live.step())
            loginId = live.integer(0);
    }
    // n is 0 for an empty session id as well as for one that matches no live row, and both get the
    // same answer.
    const int n = session.isEmpty()
                      ? 0
                      : db.prepare(QStringLiteral("update tuserstate set c_state = '0', l_refresh_date = ?, "
                                                  "l_refresh_time = ? where vc_session_id = ? and c_state = '1'"))
                            .bindAll({Today(), NowTime(), digest})
                            .execute();
    if (n == 0)
        return ServiceReply::failure(-1, QStringLiteral("登录会话不存在或已结束"));
    // Reached only when a row was really ended, so loginId holds the id read above and not its
    // initial 0.
    office.forgetLogin(QString::number(loginId));
    return Ok();
}

// Keeps a login alive by moving its refresh time, and tells the client why when it cannot. Session
// and login id must belong to the same row, so a client still using the session id from before a
// reconnect is told to log in again.
ServiceReply Refresh(BackOffice& office, const ServiceRequest& req)
{
    shell::TIN_REFRESH in;
    if (!OpenAs(req, in))
        return BadRequest();
    const QString session = in.vc_session_id.trimmed();
    const QString digest = servicekit::SessionDigest(session);
    const QString loginId = QString::number(in.l_login_id);
    Database& db = office.database();
    auto lock = db.lock();
    const QVariant state = db.scalar(
        QStringLiteral("select c_state from tuserstate where vc_session_id = ? and l_login_id = ?"), {digest, loginId});
    if (state.isNull() || session.isEmpty())
        return ServiceReply::failure(-1, QStringLiteral("登录会话不存在,请重新登录!"));
    // State '2' has its own code, -2, so the client can tell being forced out by an administrator
    // from a login that simply ended.
    if (state.toString() == QLatin1String("2"))
        return ServiceReply::failure(-2, QStringLiteral("您已被管理员强制退出!"));
    if (state.toString() != QLatin1String("1"))
        return ServiceReply::failure(-1, QStringLiteral("登录已结束,请重新登录!"));
    // The digest is enough here: the login id and the live state were checked just above under the
    // same lock.
    db.prepare(QStringLiteral("update tuserstate set l_refresh_date = ?, l_refresh_time = ? where vc_session_id = ?"))
        .bindAll({Today(), NowTime(), digest})
        .execute();
    return Ok();
}

// "1": the old password must match; the new one is stored and its change date is today, so
// the login's password state is clear. "2" undoes a "1" whose USB-key PIN change failed: the
// fields come swapped (the current password as old), and the earlier change date comes back.
ServiceReply EditPassword(BackOffice& office, const ServiceRequest& req)
{
    auto r = Open(req);
    if (!r)
        return BadRequest();
    shell::TIN_EDITPWD edit;
    ReadRowToObject(&r->in, &edit);
    const QString session = edit.vc_session_id.trimmed();
    // A null type character becomes an empty string, which the test below refuses like any other
    // unknown type.
    const QString type = edit.c_execute_type.isNull() ? QString() : QString(edit.c_execute_type).trimmed();
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        return ServiceReply::failure(-1, QStringLiteral("操作类型[%1]错误").arg(type));
    Database& db = office.database();
    // The session lookup, the check of the old password and the write share one transaction, so
    // the hash that was checked is the one that gets replaced.
    Transaction tx(db);
    // The operator comes from the live session row and not from the request, so a caller can
    // change only the password of the operator it is logged in as.
    const QVariant op = session.isEmpty()
                            ? QVariant()
                            : db.scalar(QStringLiteral("select l_operator_no from tuserstate where vc_session_id = ? "
                                                       "and c_state = '1'"),
                                        {servicekit::SessionDigest(session)});
    if (op.isNull())
        return ServiceReply::failure(-1, QStringLiteral("登录会话不存在,请重新登录!"));
    const qint64 operatorNo = op.toLongLong();
    Statement cur = db.prepare(
        QStringLiteral("select password_hash, l_change_date from bo_operator_password where l_operator_no = ?"));
    cur.bind(1, operatorNo);
    if (!cur.step())
        return ServiceReply::failure(-1, QStringLiteral("操作员密码不存在"));
    const QByteArray hash = cur.text(0).toLatin1();
    const QVariant changeDate = cur.isNull(1) ? QVariant() : QVariant(cur.integer(1));
    // Ends the read before the same table is written. The hash and the date were copied out above.
    cur.reset();

    QByteArray oldPlain, newPlain;
    // Both fields are deciphered under the session's operator number. If the old one fails, the
    // new one is not tried and newPlain stays empty, which wipe handles as well.
    const bool ciphered = DecipherPassword(edit.vc_old_pass.trimmed(), operatorNo, oldPlain) &&
                          DecipherPassword(edit.vc_new_pass.trimmed(), operatorNo, newPlain);
    // Captures by reference, so it clears whatever the buffers hold when it is called. Each way
    // out below calls it first; a new early return has to do the same.
    const auto wipe = [&] {
        OPENSSL_cleanse(oldPlain.data(), size_t(oldPlain.size()));
        OPENSSL_cleanse(newPlain.data(), size_t(newPlain.size()));
    };
    if (!ciphered) {
        wipe();
        return ServiceReply::failure(-1, QStringLiteral("密码未按约定加密,拒绝修改!"));
    }
    if (!VerifyPassword(oldPlain, hash)) {
        wipe();
        return ServiceReply::failure(-1, QStringLiteral("原密码错误!"));
    }
    // The size is in bytes of the deciphered text, not characters: 16 bytes pass and 17 are
    // refused.
    if (newPlain.isEmpty() || newPlain.size() > 16) {
        wipe();
        return ServiceReply::failure(-1, QStringLiteral("新密码长度必须在1到16位之间!"));
    }
    // The last use of the clear text. From here on only the new hash is needed, so both passwords
    // are wiped before the database is written.
    const QByteArray newHash = HashPassword(newPlain);
    wipe();
    if (type == QLatin1String("1")) {
        // Puts aside the date that the next update overwrites. Only the date is kept, not the old
        // hash, which is why a "2" has to send the earlier password again as the new one.
        db.prepare(QStringLiteral(
                       "insert or replace into bo_operator_password_prev (l_operator_no, l_change_date) values (?, ?)"))
            .bindAll({operatorNo, changeDate})
            .execute();
        // A successful change also clears the failure count. The "2" branch leaves the count as it
        // is.
        db.prepare(QStringLiteral("update bo_operator_password set password_hash = ?, l_change_date = ?, l_fail_count = 0 "
                                  "where l_operator_no = ?"))
            .bindAll({QString::fromLatin1(newHash), Today(), operatorNo})
            .execute();
    } else {
        // The date put aside by the last "1" is used again, so a password that had 5 days left
        // before the change has 5 days left after the undo.
        const QVariant prev = db.scalar(
            QStringLiteral("select l_change_date from bo_operator_password_prev where l_operator_no = ?"), {operatorNo});
        db.prepare(
              QStringLiteral("update bo_operator_password set password_hash = ?, l_change_date = ? where l_operator_no = ?"))
            .bindAll({QString::fromLatin1(newHash), prev.isNull() ? changeDate : prev, operatorNo})
            .execute();
        // The kept date serves one undo only. A further "2" without a "1" in between finds no row
        // and leaves the current change date in place.
        db.prepare(QStringLiteral("delete from bo_operator_password_prev where l_operator_no = ?"))
            .bind(1, operatorNo)
            .execute();
    }
    tx.commit();
    return Ok();
}

}  // namespace

// Binds the service names to the functions above. The handlers hold office by reference, so it has
// to outlive any call made through the registry.
void InstallLoginServices(BackOffice& office)
{
    ServiceRegistry& s = office.services();
    s.add(QStringLiteral("svc_rc_getservices"), [&office](const ServiceRequest& r) { return GetServices(office, r); });
    s.add(QStringLiteral("svc_rc_getopno"), [&office](const ServiceRequest& r) { return GetOperatorNo(office, r); });
    s.add(QStringLiteral("svc_rc_login"), [&office](const ServiceRequest& r) { return Login(office, r); });
    s.add(QStringLiteral("svc_rc_logout"), [&office](const ServiceRequest& r) { return Logout(office, r); });
    s.add(QStringLiteral("svc_rc_refresh"), [&office](const ServiceRequest& r) { return Refresh(office, r); });
    s.add(QStringLiteral("svc_rc_editpwd"), [&office](const ServiceRequest& r) { return EditPassword(office, r); });
}
