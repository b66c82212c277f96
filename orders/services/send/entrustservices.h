#pragma once
// Withdrawing and modifying entrusts from the entrust windows. A withdrawal runs in the main
// program's background pool ("svc_withdraw" below 30 entrusts, else "svc_withdcombi") and comes
// back as event 1324 to the service's own receiver on the user-interface thread, which reports
// it and hands the cancellations to the entrust store and the instruction panes.

#include "framework/ui/forms/windowmessages.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TKwDataSet;

namespace orders {

// Progress of a withdrawal: 1 request sent, 2 reply received, 3 call failed.
using TWithdrawProgress = std::function<void(int& State, int Reserved)>;

class TEntrustWithdrawService {
public:
    TEntrustWithdrawService();
    // A reply still under way is dropped when it arrives.
    ~TEntrustWithdrawService();
    TEntrustWithdrawService(const TEntrustWithdrawService&) = delete;
    TEntrustWithdrawService& operator=(const TEntrustWithdrawService&) = delete;

    // 1 when there is nothing to withdraw (no call, no callback); 0 once the call is under way.
    // The items are copied: the caller's list may go. The reply is dropped when View was given
    // and is gone by then.
    int SendWithdraws(const std::vector<RWithdrawItem>* Items, TWithdrawProgress Callback, QObject* View);

    // Lines of withdrawals made beside this one (a spread pane's futures), shown with the
    // results of the next call and counted in them; that call clears them.
    void SetPriorResults(const QStringList& OkLines, const QStringList& FailLines);

    // The receiver of the reply event (the hidden window of the service).
    QObject* Receiver() const;

    struct Call;

private:
    class ReplyReceiver;
    void OnReply(Call& call);

    std::unique_ptr<ReplyReceiver> receiver_;
    int accountMode_ = 1;
    std::shared_ptr<Call> pending_;
    QStringList priorOk_, priorFail_;
};

// The rows a modify window replaced (selected, "b_Modifyed" "1") as the hand-over records of
// the entrust panes (kind "3") and of the instruction panes (amount: new less old).
void ReadModifiedEntrusts(TKwDataSet& Rows, std::vector<RSubscribeData>& Entrusts,
                          std::vector<RSubscribeInstrData>& Instructions);

class TEntrustModifyService {
public:
    // True when there is nothing to modify; false otherwise (the dialog tells the outcome).
    bool ModifyEntrusts(const std::vector<RWithdrawItem>* Items, TWithdrawProgress Callback, QObject* View);

private:
    std::vector<RWithdrawItem> items_;
    TWithdrawProgress callback_;
    QPointer<QObject> view_;
};

}  // namespace orders
