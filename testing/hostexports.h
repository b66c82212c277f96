#pragma once
// The main program's service API as a test executable exports it: link `tarn_host_exports`
// into a test whose target has ENABLE_EXPORTS, and the framework's host binding finds these
// by name exactly as it finds the real program's. Knobs below steer the answers; every test
// that changes one puts it back (or calls ResetHost()).
//
// Exported: ExecuteSQL, FetchSQL, GetOperatorNo, GetCompanyNo, GetSessionID, GetLoginID, GetMac, GetIP,
// GetSystemDateTime, WriteLog, PushMsg. Left out on purpose: IsDebug (its absence lets
// TARN_DEBUG decide), and GetHqMode, GetActiveMenuNo, GetComputerName, GetVolInfo and the
// confirmation switches, so the missing-export path stays testable. ExecuteInThread and
// KillThread are the program's own: link `tarnclient_exec` and start a TExecuteManager.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace testing_support::host {

struct HostState {
    QString operatorNo = QStringLiteral("2");
    QString companyNo = QStringLiteral("1");
    QString sessionId = QStringLiteral("S1");
    QString loginId = QStringLiteral("L1");
    QString mac = QStringLiteral("00-1A-2B-3C-4D-5E");
    QString ip = QStringLiteral("127.0.0.1");
    QDateTime systemDateTime;  // invalid: the test programs' business clock (testing/testclock.h)
    // The user parameters of the main window: automatic trade unit, second and result confirmation.
    bool mountAutoSet = false;
    bool secConfirm = false;
    bool resConfirm = false;
    bool refFundAsset = false;    // refresh the asset days before an asset query
    bool nextdayConfirm = false;  // ask before an entrust after the market's close

    QString sqlFailure;  // non-empty: ExecuteSQL throws it
    // Set: ExecuteSQL runs the statement through it (the program runs it through the gate).
    std::function<int(const QString& sql)> sqlRunner;
    int sqlCalls = 0;
    QString lastSql;
    // Set: FetchSQL answers the first value of the statement's first row through it as text
    // (nothing: no row); unset, it answers no value.
    std::function<bool(const QString& sql, QString& value)> fetchRunner;

    QStringList logLines;  // WriteLog: "level|text"

    QStringList pushes;    // PushMsg: "msgNo|filter" in order
    int pushFailWith = 0;  // non-zero: PushMsg answers it with an error text
    QByteArray lastPushBody;
    // Set: PushMsg hands the message on (to a TSubscribe of the test) and answers its result.
    std::function<int(unsigned char kind, const QString& msgNo, const QString& filter, const QByteArray& body)> pushRelay;
};

// Guarded by Lock() where a worker thread may read it.
HostState& State();
std::mutex& Lock();
void ResetHost();

}  // namespace testing_support::host
