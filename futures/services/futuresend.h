#pragma once
// Sending and withdrawing futures orders: the normal send confirms with the operator, logs,
// calls "svc_future_entr" once for all its orders, writes serial and batch numbers back,
// hands every accepted entrust to the entrust store ("1") and reports; the withdraw service
// of the entrust views calls "svc_ftr_wd", tells its view how far it got and hands the
// withdrawn entrusts to the store ("2").

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBiz2Packer;
class TBiz2Unpacker;

namespace futures {

// The confirmation of one order: lines joined by carriage returns.
QString BuildNormalConfirmText(const orders::TFutureEntrust& Entrust, const orders::TFUTURE_ENTRUST& Order,
                               bool InTenThousands, const QString& PriceUnit);
// One grid row per order.
QStringList BuildNormalConfirmRows(const orders::TFutureEntrust& Entrust,
                                   const std::vector<orders::TFUTURE_ENTRUST*>& Orders);

// 0 every answer row accepted, -2 some refused, -1 otherwise (confirmation refused, failed
// call, every row refused, an empty answer). Orders are the caller's; at least one.
int ConfirmNormalEntrust(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                         bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit);

// The operator's confirmation of a withdrawal: the text for one item ("委托撤销确认"), the
// list for several ("委托撤单确认"). True on OK; false for an empty list.
bool ConfirmFutureWithdraw(const std::vector<orders::RWithdrawItem>& Items);

class TFutureWithdrawService {
public:
    // States: 1 sending, 2 answer received, 3 call failed.
    using TNotify = std::function<void(int& State)>;
    TFutureWithdrawService();
    // 1 when the list is missing or empty (nothing called), else 0 once the answer was
    // handled. Notify reaches View only while View lives.
    int Withdraw(const std::vector<orders::RWithdrawItem>* Items, TNotify Notify, QObject* View);

private:
    void CallService(const TBiz2Packer& Request);
    void ProcessAnswer(int Result, TBiz2Unpacker& Reply, const QString& FailText);
    void Tell(int State);

    int accountMode_ = 1;
    TNotify notify_;
    QPointer<QObject> view_;
    bool viewGiven_ = false;
    std::vector<orders::RWithdrawItem> items_;
    bool running_ = false;
};

}  // namespace futures
