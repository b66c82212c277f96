#pragma once
// What every service handler needs to read a request and end its reply: the packed-record
// request opened and checked, a field of its current row, the reply's bytes, the date and
// time as the tables keep them, the sequences and the operator logged in on the connection.

#include "backoffice/core/serviceregistry.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVariant>

class Database;
class TBiz2Packer;
class TBiz2Unpacker;
class TkwPackage;
class TInterfaceRecord;

namespace servicekit {

// A field of a request's current row: text trimmed, or the integer.
QString Text(TBiz2Unpacker& in, const char* name);
qint64 Int(TBiz2Unpacker& in, const char* name);
// Ends the reply and answers its bytes.
QByteArray Bytes(TBiz2Packer& out);
// A reply of one row "ErrCode", "ErrMsg" (0 and empty for success).
QByteArray ErrReply(int Code, const QString& Text);
// The back office's date and time of day as the tables keep them (yyyymmdd, hhmmss).
int Today();
int NowTime();

// Opens a packed-record request with at least one row in its first dataset (or in the named
// one, then selected); false with the caller's text when the buffer is not one.
bool OpenRecordRequest(const ServiceRequest& req, TBiz2Unpacker& in, QString& error, const char* dataset = nullptr);
// The first integer or float cell of the open dataset whose text is no number, as "field, row,
// text" ("" when all are); the dataset stands on its first row after.
QString FirstBadNumber(TBiz2Unpacker& in);
// Opens a packed record nested in a request's field, refused as a request would be when its
// bytes are none or a number cell is no number.
bool OpenNestedRecord(const QByteArray& raw, TBiz2Unpacker& in, QString& error);
// Tag text: the first "l_" (whole number) or "en_" (number) tag whose text is none, as "name,
// text", looked for also inside tags that hold tag text ("" when all parse; empty reads as 0).
QString FirstBadTagNumber(const TkwPackage& package);
// Delimited text read into a record by position: the first integer or float member whose
// piece is no number, as "name, text" ("" when all parse).
QString FirstBadDelimitedNumber(const QString& text, const TInterfaceRecord& record, QChar separator);
// False with the refusal when FirstBadTagNumber finds one.
bool NumbersParse(const TkwPackage& package, QString& error);

// The next value of a sequence of tarnsequence; raises when there is no such sequence.
qint64 NextSerial(Database& db, const char* name);
// The first column of a statement a service runs again and again (once a row of a call), from
// the statement cache; a null QVariant without a row.
QVariant CachedScalar(Database& db, const QString& sql, const QVariantList& params);

// The operator the calling connection speaks for: the login made on it, or the live login
// whose session it joined with (the client's background connections), else the operator the
// back office bound to it (BackOffice::bindOperator, tools and tests); 0 none. A login that
// ended speaks for nobody.
qint64 CallerOperator(Database& db, const ServiceRequest& req);
// The operator a request acts for: the caller's, which a named operator (0: none named) must
// be. 0 with the refusal when the connection speaks for nobody or the request names another.
qint64 ActingOperator(Database& db, const ServiceRequest& req, qint64 named, QString& refusal);

// Every right is a right within the operator's own company: false with the refusal when the
// fund (a fund id not on file binds no company) belongs to another company than op's.
bool SameCompanyFund(Database& db, qint64 op, qint64 fundId, QString& refusal);
constexpr const char* kOtherCompany = "不能操作其他公司的数据";

// What tuserstate keeps of a session: its digest, so the table's rows cannot be replayed.
QString SessionDigest(const QString& sessionId);
// The host of a "host:port" peer.
QString PeerHost(const QString& peer);

enum class JoinOutcome { Joined, NotALogin, OtherStation };
// A join that carries a login's session takes that login while it is live and the join comes
// from the workstation user and address the login was made from.
JoinOutcome JoinLogin(Database& db, ConnectionSession& session, const QString& sessionId, const QString& userName,
                      const QString& address);

}  // namespace servicekit
