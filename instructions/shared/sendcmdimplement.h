#pragma once
// Sending a direct cash-transfer command: the post-trade builder gets the sender's data
// callbacks and decides what to do with them.

#include "orders/posttrade/cashtransfer.h"

#include <memory>

namespace instructions {

class TSendCmdImplement {
public:
    TSendCmdImplement();
    ~TSendCmdImplement();
    TSendCmdImplement(const TSendCmdImplement&) = delete;
    TSendCmdImplement& operator=(const TSendCmdImplement&) = delete;

    // The builder's result: 0 or more when sent.
    int Send(const QString& Key, const QString& BusinClass, QStringList& Messages, const QString& Extra, int Flag);

    // The table handed to the builder, bound to this sender.
    orders::TCashTransferCallbacks Callbacks();

private:
    std::unique_ptr<TKwDataSet> query_;
    std::unique_ptr<TKwDataSet> spare_;
};

// True when the builder answers 0 or more; a refusal or an error goes to the debug log.
// Made, when given, gets the number of commands the builder sent (0 when it found nothing to send).
bool SendCashTransferCommand(const QString& Key, const QString& BusinClass, QStringList& Messages, const QString& Extra,
                             int Flag, int* Made = nullptr);

}  // namespace instructions
