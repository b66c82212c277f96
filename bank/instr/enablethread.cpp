/*
 * Fetches available amounts on a detached thread and hands them back through the application's
 * event loop. AddQuery and SetParams fill the current round, Start runs it, and ThreadDone marks
 * the amounts ready for GetResult. The round object is shared between manager and worker, and a
 * round number decides whether a finished worker's answer still counts. Queries and parameters
 * must be complete before Start, because the worker reads the same object without a lock.
 */
#include "bank/instr/enablethread.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/tuxedo.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <exception>
#include <thread>

namespace bank {

namespace {

// Atomic because Start raises it in the manager's thread and each worker lowers it in its own,
// across all managers.
std::atomic<int> runningWorkers{0};

}  // namespace

void TEnableAmountThread::Execute()
{
    WriteDebugLog(QStringLiteral("GetInstrAmount开始"));
    if (!Queries.empty()) {
        // These are borrowed pointers in the order of Queries, which keeps ownership and must not
        // change until the call returns.
        instructions::TAmountNewInArray in;
        in.reserve(Queries.size());
        for (const auto& q : Queries)
            in.push_back(q.get());
        // Without UseParams the stored parameters are ignored and these neutral values are sent
        // instead.
        const QString busin = UseParams ? BusinClass : QStringLiteral("0");
        const int batch = UseParams ? BatchSerialNo : 0;
        const int speed = UseParams ? ClearSpeed : -1;
        const int days = UseParams ? HgDays : -1;
        try {
            // The entrust side takes no batch number, so BatchSerialNo has no effect there.
            if (Side == QLatin1String("2"))
                instructions::QueryEntrustEnableAmounts(in, Results, busin, speed, days);
            else
                instructions::QueryInstrEnableAmounts(in, Results, busin, batch, speed, days);
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the program, so it is logged
            // here. The round is then still reported as done, and GetResult returns null for rows
            // without an answer.
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
    }
    WriteDebugLog(QStringLiteral("GetInstrAmount结束"));
}

TEnableThreadManager::TEnableThreadManager(QObject* Parent) : QObject(Parent) { }

TEnableThreadManager::~TEnableThreadManager()
{
    StopAll();
}

void TEnableThreadManager::EnsureThread()
{
    if (!worker_) {
        worker_ = std::make_shared<TEnableAmountThread>();
        started_ = false;
    }
}

int TEnableThreadManager::AddQuery(std::unique_ptr<instructions::QIN_AMOUNT_NEW> Query)
{
    EnsureThread();
    worker_->Queries.push_back(std::move(Query));
    // The first query gets 0, the next 1; the same index is later passed to GetResult.
    return int(worker_->Queries.size()) - 1;
}

void TEnableThreadManager::SetParams(const QString& BusinClass, int BatchSerialNo, int ClearSpeed, int HgDays,
                                     bool UseParams, const QString& Side)
{
    EnsureThread();
    worker_->BusinClass = BusinClass;
    worker_->BatchSerialNo = BatchSerialNo;
    worker_->ClearSpeed = ClearSpeed;
    worker_->HgDays = HgDays;
    worker_->UseParams = UseParams;
    worker_->Side = Side;
}

void TEnableThreadManager::Start()
{
    EnsureThread();
    // A second Start in the same round does nothing; FreeAmountThread has to open a new round
    // first.
    if (started_)
        return;
    started_ = true;
    // If this start is round 1 and FreeAmountThread then moves the count to 2, the late answer
    // carrying 1 is dropped by ThreadDone.
    const int round = ++round_;
    // The worker gets its own reference to the round and the desk's middleware context; the
    // answer comes back through the application's event loop, to a manager that may be gone.
    std::shared_ptr<TEnableAmountThread> work = worker_;
    const TPCONTEXT_T context = CurrentTuxedoContext();
    QPointer<TEnableThreadManager> self(this);
    ++runningWorkers;
    std::thread([work, context, self, round] {
        // Tuxedo contexts belong to a thread, so the new one must take over the caller's before it
        // makes a service call.
        if (context != TPNULLCONTEXT)
            AdoptTuxedoContext(context);
        work->Execute();
        // Queued to the application object, so the check of self and ThreadDone run in the
        // application's thread, not in the worker.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, round] {
                if (self)
                    self->ThreadDone(round, 0);
            },
            Qt::QueuedConnection);
        --runningWorkers;
    }).detach();
}

int TEnableThreadManager::GetQueryCount()
{
    EnsureThread();
    return int(worker_->Queries.size());
}

// The pointer belongs to the current round and must not be kept past FreeAmountThread, which may
// destroy the results.
const instructions::QOUT_AMOUNT_NEW* TEnableThreadManager::GetResult(int Index) const
{
    if (!AmountsReady || !worker_ || Index < 0 || Index >= int(worker_->Results.size()))
        return nullptr;
    return worker_->Results[size_t(Index)].get();
}

void TEnableThreadManager::FreeAmountThread()
{
    // A started worker keeps its own reference; the round it answers is no longer this one.
    worker_.reset();
    started_ = false;
    ++round_;
    AmountsReady = false;
}

void TEnableThreadManager::StopAll()
{
    FreeAmountThread();
}

int TEnableThreadManager::RunningWorkers()
{
    return runningWorkers.load();
}

void TEnableThreadManager::ThreadDone(int Round, int Kind)
{
    // Tested before touching AmountsReady, so an old answer can't mark a newer round as ready.
    if (Round != round_)
        return;
    if (Kind == 0)
        AmountsReady = true;
    if (OnAmountsReady)
        OnAmountsReady(Kind, 0);
}

}  // namespace bank
