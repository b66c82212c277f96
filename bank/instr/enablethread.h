#pragma once
// The availability of a holding list's rows fetched off the user-interface thread: one call
// of "svc_qry_amount" answers every row, and the list hears of it in its own thread. A new
// round never waits for an old one: the old worker finishes alone and its answer is dropped.

#include "instructions/shared/instrenable.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bank {

// One round: its queries, its parameters and, once run, its answers. Shared by the manager and
// its worker thread, so a superseded round stays alive until its call returns.
class TEnableAmountThread {
public:
    QString BusinClass;
    int BatchSerialNo = 0;
    int ClearSpeed = -1;
    int HgDays = -1;
    bool UseParams = false;
    // "2" asks the entrust side, anything else the instruction side.
    QString Side = QStringLiteral("1");
    std::vector<std::unique_ptr<instructions::QIN_AMOUNT_NEW>> Queries;
    instructions::TAmountNewOutArray Results;

    // The call itself; an error ends it with what was read so far.
    void Execute();
};

class TEnableThreadManager : public QObject {
    Q_OBJECT
public:
    explicit TEnableThreadManager(QObject* Parent = nullptr);
    ~TEnableThreadManager() override;

    // The worker of the current round has finished; its results may be read.
    bool AmountsReady = false;
    // Called in the user-interface thread when the current round is done (kind 0).
    std::function<void(int Kind, int Reserved)> OnAmountsReady;

    // The manager owns the query from now on; its index in the round.
    int AddQuery(std::unique_ptr<instructions::QIN_AMOUNT_NEW> Query);
    void SetParams(const QString& BusinClass, int BatchSerialNo, int ClearSpeed, int HgDays, bool UseParams,
                   const QString& Side);
    void Start();
    int GetQueryCount();
    // None before the round is done or past its answers.
    const instructions::QOUT_AMOUNT_NEW* GetResult(int Index) const;
    // Ends the current round: a running worker is left to finish alone, its answer dropped.
    void FreeAmountThread();
    void StopAll();

    // Workers of every manager whose call has not returned yet.
    static int RunningWorkers();

private:
    void EnsureThread();
    void ThreadDone(int Round, int Kind);
    std::shared_ptr<TEnableAmountThread> worker_;
    bool started_ = false;
    int round_ = 0;
};

}  // namespace bank
