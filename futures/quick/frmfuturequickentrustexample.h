#pragma once
// One tile of the futures quick-trade desk: the equity tile's quote, order price, amount,
// deal bar and scheme buttons, with an open and a close button. The buy side opens with "V"
// and closes with "Y", the sell side "X" and "W"; with nothing to close only the open button
// shows. Each click (or the hot key, Ctrl with it to close) sends one order per account after
// the margin or closable check of the order's own letter.

#include "orders/quick/quickentrustexample.h"

#include <QString>

class QLabel;
class QPushButton;
class TPNGButton;

namespace futures {

class TfrmFutureQuickEntrust;

// The letter an order of the schema carries: on a futures market the side's open or close
// letter, on another market the schema's own.
QString QuickOrderDirection(const QString& Market, const QString& SchemaDirection, bool Open);
// "持仓：" n " / 成本 " cost per lot and multiple; the buy side shows nothing without a position.
QString QuickCostText(const orders::TEntrustSchemaData& Data, bool LongSide);
// A price label's width: Wide for a text of At characters, Wider for one more, else Other, and
// never under the width of its sample text.
int QuickLabelWidth(int SampleWidth, int Length, int At, int Wide, int Wider, int Other);

class TfrmFutureQuickEntrustExample : public orders::TfrmQuickEntrustExample {
    Q_OBJECT
public:
    TfrmFutureQuickEntrustExample(TfrmFutureQuickEntrust* owner, const orders::TEntrustSchemaData& record);

    static constexpr int kFutureWidth = 320, kFutureHeight = 200;
    // btnOk is the open button ("btnOpen"); with nothing to close the big one stands in its place.
    TPNGButton* btnFalt;
    TPNGButton* btnOpenBig;
    // At one place: "买" shows on the buy side, "卖" on the sell side; either swaps the side.
    TPNGButton* btnBuy;
    TPNGButton* btnSale;
    QLabel* pbCost;
    QLabel* lblSplit;
    // the hot key on the open, close and big open buttons
    QLabel *lblHotKeyOpen, *lblHotKeyFalt, *lblHotKeyOpenBig;
    double LongClosable = 0, ShortClosable = 0;

    void SetSchema(const orders::TEntrustSchemaData& record) override;
    void ShowQuote(const orders::TTileQuote& Quote) override;
    // The price row left to right by the widths its texts take.
    void ArrangePriceLabels();
    bool IsBuying() const override;
    bool RemindsBelow() const override;
    void PlaceSchemaOrders() override;
    void SendOpenOrders();
    void SendCloseOrders();
    // The orders of one click: false with nothing sent (a stop, a refused check).
    bool SendSchemeOrders(bool Open);
    bool CloseShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadClosable();
    void ShowSide();
    void SetSideImages();
    void SwapSide();
    bool sending_ = false;
};

}  // namespace futures
