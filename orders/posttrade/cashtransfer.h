#pragma once
// What the deal units use of post-trade: the direct cash-transfer builder and the log routine.
// The builder is settable so post-trade can put its own in place; until then every call is
// refused with one message line, never reported as sent.

#include <QString>
#include <QStringList>

#include <functional>

class TKwDataSet;

namespace orders {

// Writes Text to the program's own ".log" when [Custom] LogLevel of its settings file is at
// least Level (hostlog.h).
void WriteLogAtLevel(int Level, const QString& Text);

// A portfolio as the reference-data cache knows it.
struct TCashTransferPortfolio {
    QString CombiName;
    int AssetId = 0;
    QString AssetName;
    int FundId = 0;
    QString FundName;
};

// The eleven data callbacks a sender hands the builder, in this order.
struct TCashTransferCallbacks {
    // Opens the sender's dataset on an SQL text; errors are thrown again with their message.
    std::function<TKwDataSet*(const QString& Sql)> OpenDataSet;
    // Executes one statement; 0 when done.
    std::function<int(const QString& Sql)> ExecuteSql;
    std::function<void()> Reserved1;
    std::function<void()> Reserved2;
    // False for a portfolio the cache does not hold.
    std::function<bool(int CombiId, TCashTransferPortfolio& Portfolio)> PortfolioLookup;
    // Security code -> report code, name, market and security type; empty for an unknown one.
    std::function<QStringList(const QString& InterCode)> SecurityLookup;
    std::function<QString(const QString& Market, const QString& Direction)> EntrustDirectionName;
    std::function<void()> Reserved3;
    std::function<QString(int ParamNo, const QString& Default)> SystemParameter;
    std::function<void()> Reserved4;
    // The service's return code; its reply text in Reply.
    std::function<int(const QString& Service, const QString& Request, QString& Reply)> CallTextService;
};

// 0 or more when sent; the builder adds its messages to Messages.
using TDirectCashTransferBuilder =
    std::function<int(const TCashTransferCallbacks& Callbacks, const QString& Key, const QString& BusinClass,
                      QStringList& Messages, const QString& Extra, int Flag)>;

int BuildDirectCashTransfer(const TCashTransferCallbacks& Callbacks, const QString& Key, const QString& BusinClass,
                            QStringList& Messages, const QString& Extra, int Flag);

// An empty builder puts the refusing default back.
void SetDirectCashTransferBuilder(TDirectCashTransferBuilder Builder);

}  // namespace orders
