#pragma once
// "可读信息": labelled read-only figures (margin, amounts) that an entry form docks into a
// panel of its own and fills itself.

#include "framework/ui/forms/kwforms.h"

class QLineEdit;
class QWidget;

namespace futures {

class TfrmFutureReadInfo : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFutureReadInfo(QWidget* owner);

    QWidget* PanelRead;
    QWidget* pnl3;
    QLineEdit *ledtFuturesBalance, *ledtCanUseBalance, *ledtHKCanBuyAmount, *ledtHKCanSellAmount, *ledtShortAmount,
        *ledtLongHoldAmount, *ledtShortHoldAmount;
    QWidget* pnl4;
    QLineEdit *ledtLongBuy, *ledtLongSale, *ledtTodayBuy, *ledtTodaySell;
};

// Made owned by Panel and docked there (no border, filling it, shown).
TfrmFutureReadInfo* CreateFutureReadInfoForm(QWidget* Panel);

}  // namespace futures
