#pragma once
// The one road by which the equity desks place orders: a batch of entrusts is confirmed,
// stamped with the station's identity, logged, sent in one call ("svc_single_entr" below 30
// entrusts, else "svc_entrustcombi"), read back row by row into the records, handed to the
// open panes and reported. The variants serve the multi-account grids (quiet), the quick
// schemes (result lines instead of dialogs) and IPO and vote subscriptions.
//
// Results: 0 every counted row accepted, -1 cancelled, failed or every row refused, -2 partly
// refused.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/kwwritelog.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/send/panehooks.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBiz2Unpacker;

namespace orders {

inline constexpr int kCombiEntrustCount = 30;

// A reply as text ("name=value" cells, rows by ";"), for the operator when no row could be counted.
QString EntrustReplyText(TBiz2Unpacker& Reply);

// The library's entrust log ("Entrust" in Log/entrust), created on first use.
TKwWriteLog& EntrustLog();

int SendEntrusts(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, bool AskConfirm, bool ShowSuccess,
                 const TInstrDataProc& OnInstrData, const TEntrustDataProc& OnEntrustData, bool ConfirmEnabled,
                 bool ShowAccount, bool ShowUnit);

struct TQuietResult {
    int ErrCode = 0;
    QString ErrMsg;
    QStringList Accepted;  // account|entrust serial|batch serial|下达成功
    QStringList Rejected;  // account|0|0|message[code]
    int AcceptedCount = 0;
    int RejectedCount = 0;
};
// No dialog, log or hand-over; ResultList receives "account number|成功" or "|失败" per row.
// 0 once the reply was read, -1 when the call failed or the reply was short. Service names the
// call; empty chooses it by the count.
int SendEntrustsQuiet(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, TQuietResult& Out, QStringList& ResultList,
                      const QString& Service = QString());
// The futures build: one call of "svc_future_entr"; each answer row is matched to the first
// order of its market, code, combination, direction and amount not yet answered.
int SendEntrustsQuiet(const std::vector<TFUTURE_ENTRUST*>& Entrusts, TQuietResult& Out, QStringList& ResultList);

// The confirmation of a scheme of identical entrusts; raises KwError when there is none.
QString MakeSimpleConfirm(const QString& Scheme, const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts);
// The same from the first entrust's figures: Balance is the money of all Count entrusts.
struct TSimpleConfirmFigures {
    QString Scheme, Market, Direction, PriceType, Code;
    double Price = 0;
    int Amount = 0;
    double Balance = 0;
    int Count = 0;
};
QString MakeSimpleConfirm(const TSimpleConfirmFigures& Figures);
// ConfirmType 1 simple, 2 the ordinary confirmation, other none. Lines is replaced by the
// result lines; Accepted receives one copy per accepted row, carrying its serials.
int SendQuickEntrusts(const QString& Scheme, const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, QStringList& Lines,
                      int ConfirmType, TDynArrayTIN_SINGLE_ENTRUST& Accepted);

// Names holds one line per entrust, in the same order. Always "svc_ipovote_entr".
int SendIpoVoteEntrusts(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, const std::vector<const TFUND_ASSET_NAME*>& Names,
                        bool AskConfirm, bool ShowSuccess);

// Tells every client that a cached table changed ("svc_bdupdate").
bool CallBaseDataUpdate(const TCALLUPDATE& Record, QString& ErrorText);

}  // namespace orders
