// The cash-transfer sender over the demo back office: the builder sees working callbacks,
// and a refusal or an error is never reported as sent.
#include "instructions/shared/sendcmdimplement.h"

#include "framework/data/query/kwdataset.h"
#include "instructions/engine/tests/instrengdesk.h"

#include <stdexcept>

namespace {

using namespace instructions;

class CashTransferSend : public EngineDesk {
protected:
    void TearDown() override
    {
        orders::SetDirectCashTransferBuilder({});
        EngineDesk::TearDown();
    }
};

TEST_F(CashTransferSend, BuilderReadsThroughTheCallbacks)
{
    SetSysParam(60398, QStringLiteral("7"));
    struct Seen {
        int rows = -1, asset = 0, param = 0;
        bool unknownCombi = true;
        QString key;
    } seen;
    orders::SetDirectCashTransferBuilder([&seen](const orders::TCashTransferCallbacks& C, const QString& Key, const QString&,
                                                 QStringList& Messages, const QString&, int) {
        seen.key = Key;
        seen.rows =
            C.OpenDataSet(QStringLiteral("select l_serial_no from tsysparameter where l_serial_no = 60398"))->RecordCount();
        orders::TCashTransferPortfolio p;
        if (C.PortfolioLookup(111, p))
            seen.asset = p.AssetId;
        seen.unknownCombi = C.PortfolioLookup(999999, p);
        seen.param = C.SystemParameter(60398, QStringLiteral("0")).toInt();
        Messages << QStringLiteral("sent");
        return 0;
    });
    QStringList messages;
    EXPECT_TRUE(SendCashTransferCommand(QStringLiteral("deal-1"), QStringLiteral("I"), messages, QString(), 0));
    EXPECT_EQ(messages, QStringList{QStringLiteral("sent")});
    EXPECT_EQ(seen.key, QStringLiteral("deal-1"));
    EXPECT_EQ(seen.rows, 1);
    EXPECT_GT(seen.asset, 0);
    EXPECT_FALSE(seen.unknownCombi);
    EXPECT_EQ(seen.param, 7);
}

TEST_F(CashTransferSend, RefusalsAndErrorsAreFailures)
{
    QStringList messages;
    // No builder set: refused with its line.
    EXPECT_FALSE(SendCashTransferCommand(QStringLiteral("deal-1"), QStringLiteral("I"), messages, QString(), 0));
    EXPECT_EQ(messages.size(), 1);

    orders::SetDirectCashTransferBuilder(
        [](const orders::TCashTransferCallbacks& C, const QString&, const QString&, QStringList&, const QString&, int) {
            C.OpenDataSet(QStringLiteral("select no_such_column from tsysparameter"));
            return 0;
        });
    EXPECT_FALSE(SendCashTransferCommand(QStringLiteral("deal-1"), QStringLiteral("I"), messages, QString(), 0));

    orders::SetDirectCashTransferBuilder([](const orders::TCashTransferCallbacks&, const QString&, const QString&,
                                            QStringList&, const QString&, int) -> int { throw std::runtime_error("lost"); });
    EXPECT_FALSE(SendCashTransferCommand(QStringLiteral("deal-1"), QStringLiteral("I"), messages, QString(), 0));
}

}  // namespace
