#pragma once
// "期货套利行情查询": the operator's contract pairs from "行情设置", both legs' quotes and four
// spreads, live; a double click hands the pair with its prices to the pair ticket.

#include "orders/spread/spreadquoteboard.h"

#include <functional>

namespace orders {

struct RMultiHqEntrData {
    QString InterCode1;
    int Amount1 = 0;  // cut to the first leg's trading unit
    QString InterCode2;
    int Amount2 = 0;
    QString Direction;  // "X" with the pointer over "反向基差", else "V"
    double LastPrice1 = 0, BuyPrice1 = 0, SalePrice1 = 0, UpLimitPrice1 = 0, DownLimitPrice1 = 0;
    double LastPrice2 = 0, BuyPrice2 = 0, SalePrice2 = 0, UpLimitPrice2 = 0, DownLimitPrice2 = 0;
};

class TfrmSpreadFutureHQQuery : public TSpreadQuoteBoard {
    Q_OBJECT
public:
    explicit TfrmSpreadFutureHQQuery(TfrmSpreadingTrade* Host);

    std::function<void(QObject* Sender, const RMultiHqEntrData& Data)> OnPairChosen;

    QString CellText(int Row, const QString& Field) const override;
    QColor CellColor(int Row, const QString& Field) const override;
    bool CellBold(const QString& Field) const override;
    bool PointerOnReverse() const { return reverseSide_; }

    void LoadSelection() override;
    void dbgBaseHQDblClick() override;
    void btnDefineStockClick() override;

protected:
    void ApplyQuote(const RQHRealTime& Quote) override;
    QString LineKey(int Row) const override
    {
        return TextAt(Row, "vc_inter_code") + QLatin1Char('|') + TextAt(Row, "vc_inter_code2");
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The current record's spreads; a quantity that is no number leaves them as they were.
    void SetSpreads();
    void SetSecondLeg(const QString& InterCode);

    bool reverseSide_ = false;
};

}  // namespace orders
