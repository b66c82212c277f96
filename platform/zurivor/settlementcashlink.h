#pragma once
// The settlement cash server's client object as the cash units call it: created by ProgID
// through libzurivor.so (export CreateSettlementCashLink), one request record out and one
// reply back per operation. Texts are the server's own; time-outs are in seconds.

#include <QString>

class ISettlementCashLink {
public:
    virtual int create() = 0;
    virtual void SetSendTimeOut(int Seconds) = 0;
    virtual void SetReceiveTimeOut(int Seconds) = 0;
    // 0 when connected.
    virtual int connectx(int Config1, const QString& Config2, int Config3, int Reserved1, int Reserved2, int Reserved3) = 0;
    virtual void SetSenderId(int Id) = 0;
    virtual int SenderId() const = 0;
    // Clears the request and the reply.
    virtual void freepack() = 0;
    virtual void SetHead(const QString& Branch, int Function) = 0;
    virtual void SetRange(int FieldCount, int RowCount) = 0;
    virtual void AddField(const QString& Name) = 0;
    virtual void AddValue(const QString& Value) = 0;
    // 0 when the request went out; ErrorNo tells a request the object would not send.
    virtual int Send() = 0;
    // 0 when a reply arrived.
    virtual int Receive() = 0;
    virtual int ErrorNo() const = 0;
    virtual QString ErrorMsg() const = 0;
    // Non-zero when the reply has no row left.
    virtual int Eof() const = 0;
    virtual QString FieldByName(const QString& Name) const = 0;
    virtual void MoveBy(int Rows) = 0;
    virtual void DisConnect() = 0;
    // Releases the object; it must not be used afterwards.
    virtual void Free() = 0;

protected:
    virtual ~ISettlementCashLink() = default;
};

// Null for a ProgID the library does not serve.
using PFN_CreateSettlementCashLink = ISettlementCashLink* (*)(const char* ProgId);
