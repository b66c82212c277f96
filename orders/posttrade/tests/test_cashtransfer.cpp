// The cash-transfer builder: refused with one line until one is set, the set one gets every
// argument and the callbacks, and clearing it refuses again.
#include "orders/posttrade/cashtransfer.h"

#include <gtest/gtest.h>

namespace {

using orders::BuildDirectCashTransfer;
using orders::SetDirectCashTransferBuilder;
using orders::TCashTransferCallbacks;

// The builder is process-wide state that outlives a single call, so the test walks through unset,
// set and cleared in that order. It ends with nothing set, which leaves the refusal in place for
// any test that runs after it.
TEST(DirectCashTransfer, RefusedWithOneLineUntilSetAndAfterCleared)
{
    TCashTransferCallbacks callbacks;
    QStringList messages{QStringLiteral("before")};
    // The list already holds one line, so a size of 2 with "before" still first shows that a
    // refusal appends and keeps what the caller had.
    EXPECT_EQ(BuildDirectCashTransfer(callbacks, QStringLiteral("k"), QStringLiteral("I"), messages, QString(), 0), -1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.first(), QStringLiteral("before"));
    EXPECT_FALSE(messages.last().isEmpty());

    int executed = 0;
    callbacks.ExecuteSql = [&](const QString& Sql) {
        executed += Sql == QStringLiteral("update tpendsettle") ? 1 : 0;
        return 0;
    };
    SetDirectCashTransferBuilder([](const TCashTransferCallbacks& C, const QString& Key, const QString& Kind,
                                    QStringList& Messages, const QString& Extra, int Flag) {
        Messages << Key + Kind + Extra + QString::number(Flag);
        // ExecuteSql gives 0 here, so the result is 0 + 3 = 3, a value that can only come from
        // this builder and not from the refusal's -1.
        return C.ExecuteSql(QStringLiteral("update tpendsettle")) + 3;
    });
    messages.clear();
    EXPECT_EQ(
        BuildDirectCashTransfer(callbacks, QStringLiteral("deal"), QStringLiteral("7"), messages, QStringLiteral("x"), 2),
        3);
    EXPECT_EQ(messages, QStringList{QStringLiteral("deal7x2")});
    EXPECT_EQ(executed, 1);

    // An empty function clears the builder.
    SetDirectCashTransferBuilder({});
    messages.clear();
    EXPECT_EQ(BuildDirectCashTransfer(callbacks, QStringLiteral("deal"), QStringLiteral("7"), messages, QString(), 0), -1);
    EXPECT_EQ(messages.size(), 1);
}

}  // namespace
