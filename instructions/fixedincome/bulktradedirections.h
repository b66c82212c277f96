#pragma once
// What a bulk-trade entrust direction dictates: whether the price may be typed, which target
// types stay offered and the price it presets.

#include <QString>
#include <QStringList>

#include <optional>

namespace instructions {

// Conversion, warrant exercise, pledge and pledge back fix the price; put-back does on Shenzhen.
bool BulkPriceLockedByDirection(const QString& Direction, const QString& Market);

// The target-type keys of Items a direction keeps, the account mode 1 dropping "6", any other "b".
QStringList BulkTargetTypesForDirection(const QStringList& Items, const QString& Direction, bool AccountModeOne);

struct TBulkPresetFacts {
    std::optional<double> PutBackPrice;  // the related code's bond property, when kept
    bool WarrantKept = false;
    bool RepoDaysKept = false;
};

struct TBulkPreset {
    QString Refusal;               // the direction is refused
    QString Question;              // asked first; No refuses
    std::optional<QString> Price;  // unset: the price stays
    bool Validate = false;         // the price's check runs afterwards
};

TBulkPreset BulkPresetPrice(const QString& Direction, const QString& Market, const TBulkPresetFacts& Facts);

// Empty when the security's type allows bulk trades (business "1", or no list at all).
QString BulkSecurityTypeRefusal(const QString& AllowedBusinesses);
// Shanghai settles T+1; Shenzhen T+0 for type "S" or a mixed type with "i", else T+1; other
// markets keep Current.
int BulkDefaultClearSpeed(const QString& Market, const QString& StockType, const QString& MixedType, int Current);
// Empty when accepted: an empty or whole-number agreement number.
QString BulkAgreementNoRefusal(const QString& Text);
// Dates as yyyymmdd.
QString BulkEndDateRefusal(int EndDate, int FundBusinessDate);

}  // namespace instructions
