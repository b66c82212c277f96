#pragma once
// A real back office for a test: started in-process on an ephemeral loopback port with an
// in-memory database, and the process environment pointed at it (WSNADDR, TUXEDO_NAME,
// TUXEDO_PASS) so the workstation library and everything above it join it for real.
// Register extra services through services(), drive failures, delays, pushes and dropped
// connections through office() (its admin surface). The environment is restored and the
// back office stopped when the fixture goes.

#include "backoffice/core/backoffice.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "platform/atmi/atmi.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>

class TInterfaceRecord;

namespace testing_support {

class BackOfficeFixture {
public:
    struct Options {
        QString seed = QStringLiteral("demo");
        bool echoJournal = false;
        int blockTimeMs = 60000;
        int workerThreads = 8;
        qint64 replyPieceBytes = 4 * 1024 * 1024;  // larger replies go in pieces of this size
        // "127.0.0.1:0" opens the admin channel for another process; its commands carry the token
        // of office().adminTokenFile(), a file made for the run.
        QString adminListen;
        QString databaseFile;  // a file another process may open too; empty: in memory
        BusinessClockSetting clock = BusinessClockFromEnvironment();  // the day and hour it runs at
    };

    // The workstation user the fixture creates and puts into the environment.
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "tester-secret-1";

    BackOfficeFixture();
    explicit BackOfficeFixture(const Options& options);
    ~BackOfficeFixture();
    BackOfficeFixture(const BackOfficeFixture&) = delete;
    BackOfficeFixture& operator=(const BackOfficeFixture&) = delete;

    BackOffice& office() { return *office_; }
    // A live login of operatorNo under sessionId, as svc_rc_login leaves one: every link that
    // joins with that session (a test's host exports answer GetSessionID) speaks for it, and
    // so do the fixture user's links already joined.
    void logIn(qint64 operatorNo, const QString& sessionId);
    ServiceRegistry& services() { return office_->services(); }
    // Statements on the back office's own database, beside the gate: how a test sets up
    // rights, parameters and other tables that no station may write. The last one's row count.
    int exec(const QString& sql);
    QString address() const { return office_->address(); }

private:
    std::unique_ptr<BackOffice> office_;
    struct SavedVar {
        QByteArray name, value;
        bool had;
    };
    SavedVar saved_[3];
};

// The workstation library's entry points, bound once from the program folder.
struct AtmiApi {
    PFN_tpinit tpinit;
    PFN_tpterm tpterm;
    PFN_tpsetcontxt tpsetcontxt;
    PFN_tpgetctxt tpgetctxt;
    PFN_tpalloc tpalloc;
    PFN_tprealloc tprealloc;
    PFN_tpfree tpfree;
    PFN_tpcall tpcall;
    PFN_tpcallex tpcallex;
    PFN_tpacall tpacall;
    PFN_tpgetrply tpgetrply;
    PFN_tpsblktime tpsblktime;
    PFN_gettperrno gettperrno;
    PFN_gettpurcode gettpurcode;
    PFN_tpstrerror tpstrerror;
    PFN_tuxgetenv tuxgetenv;
    PFN_tuxputenv tuxputenv;
    PFN_regpushclient regpushclient;
    PFN_unregpushclient unregpushclient;
    PFN_subscribe subscribe;
    PFN_unsubscribe unsubscribe;
    PFN_pushmsg pushmsg;
    PFN_getconnectstate getconnectstate;
};
// Throws std::runtime_error when the library or one of the names is missing.
const AtmiApi& Atmi();

// A request as a handler gets it from a connection that speaks for operatorNo (bound to it,
// as BackOffice::bindOperator binds one), for tests that call a handler directly.
ServiceRequest RequestAs(qint64 operatorNo, const QString& service, const QByteArray& data,
                         const QByteArray& type = "CARRAY");

// One row of an interface record as a request to a service carries it: its fields, then
// its values.
QByteArray PackedRecord(const TInterfaceRecord& row);

// lina's order of IF2701 on her bond fund's unit as the futures ticket fills it; the demo seed
// holds 5 long lots there, 3 of them from yesterday.
orders::TFUTURE_ENTRUST LinaFuturesOrder(const char* direction, int amount, double price = 3912.6);

// A query-gate request as the client's dataset writes it (execType 1: rows; 0: the gate
// tells a query from an execution; the text goes in as it stands, unescaped).
QByteArray GateRequest(const char* sql, int execType = 1);

// Joins with the given names through a TPINIT block (multi-context); the tpinit result.
int AtmiJoin(const char* user, const char* password, long flags = TPMULTICONTEXTS);

// A test that talks to its own back office as a desk window does: joined as the fixture's
// workstation user, with no session element, statements through a dataset of its own.
class JoinedBackOfficeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs one statement through the query gate; the dataset's execution result. Rights,
    // parameters and the other tables no station may write are set with bo_.exec.
    int Exec(const QString& sql);
    // The joined station logged in as an operator, as the shell's login leaves it: the gate
    // writes nothing for a station that speaks for nobody.
    void BindAs(qint64 operatorNo);

    BackOfficeFixture bo_;

private:
    QByteArray session_;
};

}  // namespace testing_support
