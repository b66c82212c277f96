#pragma once
// A query gate inside the test process: the dataset's middleware calls answered by a
// handler, with an optional delay for the asynchronous path. Installed while the object
// lives. Tests that need the real back office use the back-office fixture instead.

#include "framework/data/query/kwdataset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace testing_support {

class FakeQueryGate {
public:
    struct Call {
        QString service;
        QString document;  // decoded from GBK
    };
    // Returns the reply bytes for a request; the default answers an empty row packet.
    using Handler = std::function<QByteArray(const Call&)>;

    FakeQueryGate();
    ~FakeQueryGate();
    FakeQueryGate(const FakeQueryGate&) = delete;
    FakeQueryGate& operator=(const FakeQueryGate&) = delete;

    void setHandler(Handler h) { handler_ = std::move(h); }
    // Asynchronous replies become available this long after the call; -1: never.
    void setDelayMs(int ms) { delayMs_ = ms; }
    // Non-zero: tpcall fails with this result and text.
    void failTpcall(int rc, const QByteArray& text) { tpcallRc_ = rc, tpcallText_ = text; }
    void failTpacall(int rc) { tpacallRc_ = rc; }

    const QList<Call>& calls() const { return calls_; }
    // The text of each request's Query element, unescaped (the statements sent).
    QStringList queries() const;
    void clear() { calls_.clear(); }
    int liveBuffers() const { return liveBuffers_; }
    // How often the dataset asked the library for its authentication level.
    int authChecks() const { return authChecks_; }

    // Replies the gate gives.
    static QByteArray ParamsReply(int rowCount);

private:
    friend struct FakeGateCalls;
    Handler handler_;
    int delayMs_ = 0;
    int tpcallRc_ = 0;
    QByteArray tpcallText_;
    int tpacallRc_ = 0;
    QList<Call> calls_;
    int liveBuffers_ = 0;
    int authChecks_ = 0;
    TKwGateApi api_;
};

// A handler that hands each request on to the back office joined through the back-office fixture
// as the dataset sends it and gives its reply back: the statements a routine sends are recorded
// while the real gate answers them. Defined with the fixture (tarn_backoffice_fixture), whose
// header does not bring this one: the dataset's header clashes with the data layer's some tests
// include beside the fixture.
QByteArray ForwardedGateReply(const FakeQueryGate::Call& Request);

}  // namespace testing_support
