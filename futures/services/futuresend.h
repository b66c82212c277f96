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

// Withdraws the entrusts of Inputs (Items in the same order) after the operator's
// confirmation; each item gets its answer's error code and text, the withdrawn ones go to the
// entrust store ("2") when FeedStore. 1 all withdrawn, 2 none (declined, a failed call), 3 some.
int WithdrawFutureEntrusts(const std::vector<orders::TFutureWithdrawInput>& Inputs,
                           std::vector<orders::RWithdrawItem>& Items, bool FeedStore);

// One line of a batch of futures entrusts launched together (the manual pre-entrusts): what
// the caller fills, and what the send writes back.
struct TManEntrustInfo {
    QString Direction, ReportCode, StockName, PriceTypeText;
    int Amount = 0;
    double Price = 0, ContractValue = 0, Margin = 0;
    int FundId = 0, AssetId = 0;
    QString Market;
    double DepositRatio = 0;
    int Multiplier = 0;
    QString InterCode, Holder;
    int CombiId = 0;
    QString Seat, InvestType;
    double Tick = 0;
    int SerialNo = 0;  // the pre-entrust's
    QString CloseType;
    int BatchSerialNo = 0;  // the pre-entrust's
    // written by the send
    int EntrustSerialNo = 0, ReplyBatchSerialNo = 0, ErrorCode = 0, State = 0;
    QString ErrorText, EntrustSerials;
};

// Confirms (one line: its box "委托确认"; several: the list), sends Entrusts (one per line, in
// order) through "svc_future_entr" and writes each answer row into its line (asset unit,
// report code, market and direction; a one-row answer into the first line). Accepted ones make
// entrust-store records when MakeRecords. -3 declined (unsent), -1 a failed call; with
// ShowResults 1 all accepted, 2 none, 3 some; without, 1 when any was accepted, else -3.
int ConfirmEntrustBatch(std::vector<orders::RSubscribeData>& Records, std::vector<orders::TFUTURE_ENTRUST>& Entrusts,
                        bool Confirm, bool ShowResults, std::vector<TManEntrustInfo>& Lines, bool InTenThousands,
                        bool MakeRecords);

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
