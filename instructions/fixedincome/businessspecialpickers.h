#pragma once
// What the business-special dialogs share: their four key pickers and the control types.

#include <QString>
#include <QStringList>

class QFormLayout;
class QWidget;
class TBcDictionary;
class TBcEntrustDirection;
class TBcMarket;
class TBcStockType;

namespace instructions {

inline const QString kAnyDirection = QStringLiteral("!|不区分方向");
inline const QStringList kControlTypes = {QStringLiteral("1|数量控制"), QStringLiteral("2|价格比例"),
                                          QStringLiteral("3|金额控制")};

struct TBusinessSpecialPickers {
    TBcDictionary* bcBusinClass;
    TBcMarket* bcmrkt;
    TBcStockType* bcstcktyp;
    TBcEntrustDirection* bcentrustdirection;
};

// The business class (only "E"), market, security-type and direction pickers as rows of Form on
// Panel, each bound to its column by its help keyword, the column name followed by KeySuffix
// ("|>" for the condition dialog's list match); the direction offers "不区分方向" first at every
// refill.
TBusinessSpecialPickers AddBusinessSpecialPickers(QWidget* Panel, QFormLayout* Form, bool MultiSelect,
                                                  const char* KeySuffix);

}  // namespace instructions
