#pragma once
// The quick-trade schema services as the desks call them: one schema with its whole account
// list added or modified, schema rows deleted, account rows dropped. Results: 0 done, 1 the
// call failed, 2 the service refused an account row, -1 nothing to send (the schema service:
// not exactly one schema or no account), -4 the reply's row count is not the one expected. The
// caller owns the records.

#include "framework/data/middleware/layouts/quickentrustinterface.h"

#include <QString>

#include <vector>

class TBiz2Unpacker;

namespace orders {

// Failure, when given, takes the call's text (result 1) or the refused row's ErrMsg.
int AddQuickSchema(std::vector<TFutureQuickConf>& Confs, const std::vector<TFutureQuickAccountIn>& Accounts,
                   QString* Failure = nullptr);
int ModifyQuickSchema(std::vector<TFutureQuickConf>& Confs, const std::vector<TFutureQuickAccountIn>& Accounts,
                      QString* Failure = nullptr);
// On a reply row with ErrCode 0 the (only) record takes the stored schema; another ErrCode
// leaves it as sent and still answers 0.
int SendQuickSchema(std::vector<TFutureQuickConf>& Confs, const std::vector<TFutureQuickAccountIn>& Accounts,
                    const QString& Action, QString* Failure = nullptr);
int DeleteQuickConfs(std::vector<TFutureQuickConf>& Confs);
// Reply row i is read into record i, ErrCode and ErrMsg included.
int SendQuickConfs(std::vector<TFutureQuickConf>& Confs, const QString& Action);
// Failure, when given, takes the call's text (result 1) or the first refused row's ErrMsg
// (result 2).
int DeleteQuickAccounts(const std::vector<TFutureQuickAccountIn>& Accounts, QString* Failure = nullptr);
int SendQuickAccounts(const std::vector<TFutureQuickAccountIn>& Accounts, const QString& Action, QString* Failure = nullptr);

void CopyQuickConf(TFutureQuickConfIn& Target, const TFutureQuickConf& Source);
// False without a current row; numbers are read from their text, thousands commas removed.
bool ReadQuickConfRow(TFutureQuickConf& Conf, TBiz2Unpacker* Reply);

}  // namespace orders
