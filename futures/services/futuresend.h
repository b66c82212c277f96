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

// The entrust store's record of an accepted order; Balance is its contract value.
orders::RSubscribeData FutureSubscribeRecord(const orders::TFUTURE_ENTRUST& Order, double Balance, int Date, int Time);

// The confirmation of one order: lines joined by carriage returns. A smart order shows its
// own margin and contract value, not the working order's.
QString BuildNormalConfirmText(const orders::TFutureEntrust& Entrust, const orders::TFUTURE_ENTRUST& Order,
                               bool InTenThousands, const QString& PriceUnit, bool Smart = false);
// One grid row per order; margin and contract value in ten thousands ("万") when asked.
QStringList BuildNormalConfirmRows(const orders::TFutureEntrust& Entrust,
                                   const std::vector<orders::TFUTURE_ENTRUST*>& Orders, bool InTenThousands = false);

// 0 every answer row accepted, -2 some refused, -1 otherwise (confirmation refused, failed
// call, every row refused, an empty answer). Orders are the caller's; at least one.
int ConfirmNormalEntrust(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                         bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit);

// As ConfirmNormalEntrust for "智能开平": the back office may split an order into more answer
// rows; each accepted part enters the entrust store with its own amount, and the order keeps
// the first part's numbers and the amount left after the others.
int ConfirmSmartEntrust(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                        bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit);

// The operator's confirmation of a withdrawal: the text for one item ("委托撤销确认"), the
// list for several ("委托撤单确认"). True on OK; false for an empty list.
bool ConfirmFutureWithdraw(const std::vector<orders::RWithdrawItem>& Items);

// Withdraws the entrusts of Inputs (Items in the same order) after the operator's
// confirmation; each item gets its answer's error code and text, the withdrawn ones go to the
// entrust store ("2") when FeedStore. 1 all withdrawn, 2 none (declined, a failed call, which
// leaves the items unchanged), 3 some.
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
    // a lock's: the side's name and the price its value is counted at
    QString LongShortName;
    double ValuePrice = 0;
};
// One close or lock order of the holdings panes.
using TPingCangInfo = TManEntrustInfo;
using TSuoCangInfo = TManEntrustInfo;

// "共3笔委托,买入2笔，卖出1笔。": the buys and sells of a confirmation list.
QString FutureCountText(int Buys, int Sells);
// The confirmation of one close, lock or batch line, its list rows (counting the orders' buys
// and sells), and the result text of one line.
QString BuildCloseConfirmText(const TManEntrustInfo& Line, bool InTenThousands);
QStringList BuildCloseConfirmRows(const std::vector<orders::TFUTURE_ENTRUST>& Orders,
                                  const std::vector<TManEntrustInfo>& Lines, int& Buys, int& Sells);
QString BuildCloseResultText(const TManEntrustInfo& Line, int ErrorCode, const QString& ErrorText);

// Confirms (one line: its box "委托确认"; several: the list), sends Entrusts (one per line, in
// order) through "svc_future_entr" and writes each answer row into its line, matched by asset
// unit, contract, market and direction (a one-row answer into the first line); a line whose
// order the back office split collects the parts' serials (",") and errors (" | "). Accepted
// rows make entrust-store records when MakeRecords. -3 declined (unsent), -1 a failed call;
// with ShowResults 1 all accepted, 2 none, 3 some; without, 1 when any was accepted, else -3.
int ConfirmEntrustBatch(std::vector<orders::RSubscribeData>& Records, std::vector<orders::TFUTURE_ENTRUST>& Entrusts,
                        bool Confirm, bool ShowResults, std::vector<TManEntrustInfo>& Lines, bool InTenThousands,
                        bool MakeRecords);

// The holdings panes' closes ("平仓确认", "平仓成功") and locks ("锁仓确认", "锁仓成功"): confirmed
// when Second, sent in one call, the accepted ones handed to the entrust store. 1 all
// accepted, 2 none (declined, a failed call, every row refused), 3 some; without Success's
// report 1 when any was accepted, else 2.
int ConfirmCloseEntrust(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                        std::vector<TPingCangInfo>& Infos, bool Success);
int ConfirmLockEntrust(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                       std::vector<TSuoCangInfo>& Infos, bool Success);

// The quick-trade schemes' send: ConfirmMode 1 asks with the scheme's text, 2 with the list
// when there are several orders, else nothing. ResultLines is replaced by one line per answer
// row (refusals first, rows of code "000000" left out) under a summary line; true when every
// row was accepted. Each accepted row writes its numbers and amount into its order.
bool SubmitFutureEntrusts(const std::vector<orders::TFUTURE_ENTRUST*>& Orders, QStringList& ResultLines, int ConfirmMode);
// The scheme's text of the first order, "* n" orders; raises KwError for none.
QString MakeSimpleConfirm(const std::vector<orders::TFUTURE_ENTRUST*>& Orders);
// The list of several scheme orders, long-side ones counted as buys; true on OK.
QStringList BuildSubmitConfirmRows(const std::vector<orders::TFUTURE_ENTRUST*>& Orders, int& Buys, int& Sells);
bool ConfirmSubmitGrid(const std::vector<orders::TFUTURE_ENTRUST*>& Orders);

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
