#pragma once
// What every service handler needs to read a request and end its reply: the packed-record
// request opened and checked, a field of its current row, the reply's bytes, the date and
// time as the tables keep them, the sequences and the operator logged in on the connection.

#include "backoffice/core/serviceregistry.h"

#include <QByteArray>
#include <QString>

class Database;
class TBiz2Packer;
class TBiz2Unpacker;

namespace servicekit {

// A field of a request's current row: text trimmed, or the integer.
QString Text(TBiz2Unpacker& in, const char* name);
qint64 Int(TBiz2Unpacker& in, const char* name);
// Ends the reply and answers its bytes.
QByteArray Bytes(TBiz2Packer& out);
// The back office's date and time of day as the tables keep them (yyyymmdd, hhmmss).
int Today();
int NowTime();

// Opens a packed-record request with at least one row in its first dataset (or in the named
// one, then selected); false with the caller's text when the buffer is not one.
bool OpenRecordRequest(const ServiceRequest& req, TBiz2Unpacker& in, QString& error, const char* dataset = nullptr);

// The next value of a sequence of tarnsequence; raises when there is no such sequence.
qint64 NextSerial(Database& db, const char* name);

// The operator logged in on the calling connection, or 0 when nobody logged in on it (a
// worker's own connection of the client's background pool).
qint64 ConnectionOperator(Database& db, const ServiceRequest& req);
// The operator logged in on the calling connection; before a login lands, the one the back
// office bound to the connection's workstation user (BackOffice::bindOperator); 0 none.
qint64 CallerOperator(Database& db, const ServiceRequest& req);
// A request must speak for the operator logged in on its connection, when one is.
inline bool ForeignOperator(qint64 connectionOperator, qint64 requestOperator)
{
    return connectionOperator != 0 && requestOperator != connectionOperator;
}

}  // namespace servicekit
