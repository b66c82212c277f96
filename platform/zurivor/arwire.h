#pragma once
// The wire between the settlement cash client object and its server: frames of a 4-byte
// big-endian length and a JSON body, one request and one reply per operation. Both sides
// use these routines, so the format is written once.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace arwire {

constexpr int kMaxFrameBytes = 1 << 20;

struct Request {
    int SenderId = 0;
    QString Branch;
    int Function = 0;
    QStringList Fields, Values;
};

struct Reply {
    int SenderId = 0;
    int ErrorNo = 0;
    QString ErrorMsg;
    QStringList Fields;
    std::vector<QStringList> Rows;
};

QByteArray EncodeRequest(const Request& r);
bool DecodeRequest(const QByteArray& body, Request& r);
QByteArray EncodeReply(const Reply& r);
bool DecodeReply(const QByteArray& body, Reply& r);

// Whole frame out within timeoutMs; false on a closed socket or time-out.
bool WriteFrame(int fd, const QByteArray& body, int timeoutMs);
// 1 a frame, 0 nothing within timeoutMs, -1 closed, broken or oversized.
int ReadFrame(int fd, QByteArray& body, int timeoutMs);

}  // namespace arwire
