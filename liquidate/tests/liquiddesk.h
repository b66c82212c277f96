#pragma once
// The demo desk of a real back office as admin sees the liquidation windows: skinned program
// folder, the cache's tables these windows read, and the status table set by test rows.

#include "orders/services/views/tests/viewdesk.h"

#include <QStringList>

#include <functional>

// The boxes shown while fn runs, each by its first line (the message; the box adds its own).
inline QStringList BoxesDuring(const std::function<void()>& fn)
{
    QStringList out;
    for (const QString& box : testing_support::RefuseBoxesDuring(fn))
        out << box.section(QLatin1Char('\n'), 0, 0);
    return out;
}

class LiquidDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("1"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/1")));
        RefreshMemStore(QStringLiteral("tbroker,tbrokerchannel,tchannelroute,tcombi,tasset,tmarketinfo"));
    }
    // Replaces the status table: one account per text of ten step flags, accounts 1, 2, ...
    void SetStatusRows(const QStringList& rows)
    {
        bo_.exec(QStringLiteral("delete from tclearaccountstatus"));
        for (int i = 0; i < rows.size(); ++i) {
            const QString& f = rows[i];
            QStringList flags;
            for (QChar c : f)
                flags << QStringLiteral("'%1'").arg(c);
            bo_.exec(QStringLiteral("insert into tclearaccountstatus (l_fund_id, l_date, l_liquidate_date, "
                                    "c_tradedata_status, c_liquiddata_status, c_assetdata_status, c_datadeal_status, "
                                    "c_clearing_status, c_settle_status, c_initial_status, c_clearasset_status, "
                                    "c_tradeasset_status, c_finish_status) values (%1, 20261228, 20261228, %2)")
                         .arg(i + 1)
                         .arg(flags.join(QLatin1Char(','))));
        }
    }
    QString Flag(int fund, const char* column)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select %1 from tclearaccountstatus where l_fund_id = %2")
                        .arg(QLatin1String(column))
                        .arg(fund))
            .toString();
    }
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
};
