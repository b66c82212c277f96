#pragma once
// The demo desk with its settlement cash server on loopback: the test's private program
// folder (for trade.ini and the AR log) holding the program's libraries, parameter 20310
// naming the server's port, and the main program's ExecuteSQL running through the gate.

#include "backoffice/ar/settlementcashserver.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "instructions/shared/kwsyncbar.h"
#include "framework/data/common/progdir.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

class CashDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        // The skin's private program folder gets the program's libraries beside its probe.
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const QString& entry : bin.entryList({QStringLiteral("*.so")}, QDir::Files))
            if (!QFileInfo::exists(Home(entry)))
                QFile::link(bin.filePath(entry), Home(entry));
        ar_ = std::make_unique<SettlementCashServer>(SettlementCashServerOptions{QStringLiteral("127.0.0.1"), 0, 32},
                                                     bo_.office().database());
        ar_->start();
        SetSysParam(20310, QString::number(ar_->port()));
        instructions::SetSyncBarPause([](int) {});
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        instructions::FreeSyncBar();
        instructions::SetSyncBarPause({});
        ar_->stop();
        EngineDesk::TearDown();
    }
    // Frozen cash of a capital account in CNY on the server's books.
    double Frozen(const QString& account)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select en_frozen from bo_ar_cash where vc_fund_account = ? and vc_currency_type = '0'"),
                    {account})
            .toDouble();
    }
    QString LinkState(int serial)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select c_gx_cash_linked_status from tpendsettle where l_serial_no = ?"), {serial})
            .toString();
    }
    QList<int> Functions() const
    {
        QList<int> out;
        for (const auto& r : ar_->requests())
            out << r.function;
        return out;
    }
    // A file of the program folder.
    static QString Home(const QString& relative) { return QDir(ProgramDir()).filePath(relative); }
    static void WriteHome(const QString& relative, const QByteArray& content)
    {
        QFile f(Home(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    static int Today() { return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(); }

    std::unique_ptr<SettlementCashServer> ar_;
};
