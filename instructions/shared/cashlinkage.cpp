#include "instructions/shared/cashlinkage.h"

#include "framework/data/common/kwpublic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace instructions {

int GetCashLinkageType(const QString& BusinFlag)
{
    static constexpr std::array<int, 8> kFreeze{40901, 40905, 41201, 41209, 41501, 41507, 41534, 41545};
    static constexpr std::array<int, 8> kUnfreeze{40902, 40906, 41202, 41210, 41522, 41536, 41542, 41547};
    bool ok = false;
    const int flag = BusinFlag.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    if (std::find(kFreeze.begin(), kFreeze.end(), flag) != kFreeze.end())
        return 0;
    if (std::find(kUnfreeze.begin(), kUnfreeze.end(), flag) != kUnfreeze.end())
        return 1;
    return -1;
}

QVariant GetToleranceLimit(const QString& Kind, double Value)
{
    if (Kind == QStringLiteral("1")) {
        const double percent = GetSystemParameter(60398, QStringLiteral("0")).toDouble();
        return static_cast<int>(std::trunc(Value * (100 + percent) / 100));
    }
    if (Kind == QStringLiteral("2")) {
        const double percent = GetSystemParameter(60399, QStringLiteral("0")).toDouble();
        return Value * (100 + percent) / 100;
    }
    return QVariant();
}

bool CheckBalanceDeviation(const QString& Caption, double Entered, double Computed)
{
    return true;
}

}  // namespace instructions
