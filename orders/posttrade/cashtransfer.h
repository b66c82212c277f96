#pragma once
// What the deal units use of post-trade: the direct cash-transfer builder and the log routine.
// The builder is settable so post-trade can put its own in place; until then every call is
// refused with one message line, never reported as sent.

#include <QString>
#include <QStringList>

#include <functional>

namespace orders {

// Writes Text to the post-trade log when the configured level ([WriteLog] LogLevel) is at
// least Level.
void WriteLogAtLevel(int Level, const QString& Text);

// The eleven data callbacks a sender hands the builder, in this order.
struct TCashTransferCallbacks {
    // Opens a dataset on an SQL text; errors are thrown again with their message.
    std::function<void(const QString& Sql)> OpenDataSet;
    // Executes one statement; 0 when done.
    std::function<int(const QString& Sql)> ExecuteSql;
    std::function<void()> Reserved1;
    std::function<void()> Reserved2;
    // Portfolio number -> its two texts, asset unit number, the unit's two texts, fund number and name.
    std::function<bool(int CombiId, QStringList& Texts, int& AssetId, int& FundId)> PortfolioLookup;
    // Security code -> three texts of its cache record.
    std::function<QStringList(const QString& InterCode)> SecurityLookup;
    std::function<QString(const QString& Key1, const QString& Key2)> EntrustDirectionName;
    std::function<void()> Reserved3;
    std::function<QString(int ParamNo, const QString& Default)> SystemParameter;
    std::function<void()> Reserved4;
    std::function<QString(const QString& Service, const QString& Request)> CallTextService;
};

// 0 or more when sent; the builder adds its messages to Messages.
using TDirectCashTransferBuilder = std::function<int(const TCashTransferCallbacks& Callbacks, const QString& Key, int Kind,
                                                     QStringList& Messages, const QString& Extra, int Flag)>;

int BuildDirectCashTransfer(const TCashTransferCallbacks& Callbacks, const QString& Key, int Kind, QStringList& Messages,
                            const QString& Extra, int Flag);

// An empty builder puts the refusing default back.
void SetDirectCashTransferBuilder(TDirectCashTransferBuilder Builder);

}  // namespace orders
