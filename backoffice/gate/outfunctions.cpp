#include "backoffice/gate/outfunctions.h"

#include "backoffice/core/database.h"
#include "backoffice/core/feeschedule.h"

#include <QMultiHash>

namespace gate {

namespace {

// sf_fee_detail(fund, market, seat, holder, stock type, code, amount, net price, interest, 0,
// class, fee flag, direction, the ten fees FeeJy, FeeYh, FeeGh, FeeYj, FeeJs, FeeZg, FeeQt,
// RiskFund, FeeJs2, FeeJg, en_real_yj_p and eleven flags (all out), three '0', company, unit):
// the fees of a bond or repo line by the schedule of tfee, on the amount of bonds (100 yuan
// of face each) at the net price plus interest. The result is their sum.
QVariant FeeDetail(Database& db, std::vector<QVariant>& a)
{
    const qint64 fund = a[0].toLongLong();
    const QString market = a[1].toString(), stockType = a[4].toString(), code = a[5].toString();
    const QString direction = a[12].toString();
    const double amount = a[6].toDouble();
    const double money = amount * (a[7].toDouble() + a[8].toDouble());
    const double face = amount * 100;
    // The fee types of tfee behind the ten outputs, in their order.
    static const char* const kTypes[] = {"3", "2", "9", "1", "4", "5", "6", "7", "A", "B"};
    double total = 0;
    for (int i = 0; i < 10; ++i) {
        const double fee = ScheduledFee(db, QLatin1String(kTypes[i]), fund, market, stockType, direction, code, money, face);
        a[size_t(13 + i)] = fee;
        total += fee;
    }
    a[23] = 0.0;
    for (int i = 24; i <= 34; ++i)
        a[size_t(i)] = QStringLiteral("0");
    return total;
}

// The dealing desk's sf_fee_detail of 39 arguments has no argument after the interest; it is
// priced as the 40-argument form with a 0 there.
QVariant DeskFeeDetail(Database& db, std::vector<QVariant>& a)
{
    a.insert(a.begin() + 9, QVariant(0));
    const QVariant total = FeeDetail(db, a);
    a.erase(a.begin() + 9);
    return total;
}

// sf_fee_total(fund, market, seat, holder, stock type, code, amount, price, balance, class, fee
// kind, direction): the sum of the same ten fees of tfee on the balance (and 100 yuan of face
// a unit), as the deal pages show it.
QVariant FeeTotal(Database& db, std::vector<QVariant>& a)
{
    const qint64 fund = a[0].toLongLong();
    const QString market = a[1].toString(), stockType = a[4].toString(), code = a[5].toString();
    const QString direction = a[11].toString();
    const double money = a[8].toDouble(), face = a[6].toDouble() * 100;
    static const char* const kTypes[] = {"3", "2", "9", "1", "4", "5", "6", "7", "A", "B"};
    double total = 0;
    for (const char* type : kTypes)
        total += ScheduledFee(db, QLatin1String(type), fund, market, stockType, direction, code, money, face);
    return total;
}

}  // namespace

const OutFunction* FindOutFunction(const QString& Name, int Argc)
{
    static const QMultiHash<QString, OutFunction> functions = [] {
        QMultiHash<QString, OutFunction> f;
        OutFunction fee;
        fee.Argc = 40;
        for (int i = 13; i <= 34; ++i)
            fee.OutArgs.push_back(i);
        fee.Call = FeeDetail;
        f.insert(QStringLiteral("sf_fee_detail"), fee);
        OutFunction desk;
        desk.Argc = 39;
        for (int i = 12; i <= 33; ++i)
            desk.OutArgs.push_back(i);
        desk.Call = DeskFeeDetail;
        f.insert(QStringLiteral("sf_fee_detail"), desk);
        OutFunction total;
        total.Argc = 12;
        total.Call = FeeTotal;
        f.insert(QStringLiteral("sf_fee_total"), total);
        return f;
    }();
    for (auto it = functions.constFind(Name); it != functions.constEnd() && it.key() == Name; ++it)
        if (it->Argc == Argc)
            return &*it;
    return nullptr;
}

}  // namespace gate
