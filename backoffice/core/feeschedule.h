#pragma once
// The fee schedule of tfee, as the simulated market charges its deals and the fee function of
// the interbank entry forms reads it.

#include <QString>

class Database;

// One fee by the schedule: the row of the fee type that fits the fund, market, stock type,
// direction and security best (a fund's or a security's own row before the general one);
// money times its ratio, at least its minimum, at most its maximum when it has one, plus the
// face value times its face ratio, in cents. No row: no fee.
double ScheduledFee(Database& db, const QString& feeType, qint64 fundId, const QString& market, const QString& stockType,
                    const QString& direction, const QString& interCode, double money, double face = 0);
