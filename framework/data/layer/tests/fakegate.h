#pragma once
// A workstation library in the test process: joins and leaves are counted, the last
// TPINIT block kept, and each EXECSQL request handed to a scripted gate.

#include "framework/data/layer/ovstuxdbs.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

struct FakeGate {
    FakeGate();
    ~FakeGate();

    int tpinitCalls = 0, tpinitNullCalls = 0, tptermCalls = 0, tpcallCalls = 0;
    int authLevel = 2;
    int failTpinit = 0;  // the next n joins fail
    int failTpcall = 0;  // the next n calls fail
    QByteArray lastBlock;
    QByteArrayList requests;
    std::function<QByteArray(const QByteArray&)> answer;

    static FakeGate* current;
    TuxedoLibrary calls;
};

// A reply packet of the given FIELD lines and ROW lines.
QByteArray Packet(const QByteArray& fields, const QByteArray& rows);
QByteArray ParamsReply(int rowCount, const QByteArray& params = {});
// The Query element's text of a request.
QByteArray QueryText(const QByteArray& request);
QByteArray TransactionCodeOf(const QByteArray& request);
