#pragma once
// One tile of the quick-trade desk: a schema with its live quote, the price its next orders
// carry, its accounts and the day's entrusted and dealt totals. A click (or double click, or
// the schema's hot key) places one order per account after the availability checks; another
// button withdraws every open order of the schema. The add tile shows only its add button.
//
// Quotes come from a snapshot taken off the user-interface thread and from pushes; both are
// copied and handed to the user-interface thread, where a tile that is gone is never reached.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/quick/quickentrustpublic.h"

#include <QByteArray>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QTimer;
class TKwEdit;
class TPNGButton;
class QPushButton;

namespace orders {

class TfrmMainEntrustQuery;
class TfrmQuickEntrust;
class THqCallBack;

using namespace quickmsg;

inline constexpr int kQuoteRealTime = 2561, kQuoteRealTimeEx = 2575;

// A tile's message to its desk: WParam and LParam as the numbers give them.
class TQuickMessage : public QEvent {
public:
    TQuickMessage(int Message, int RapidId) : QEvent(WindowMessageType(Message)), Message(Message), RapidId(RapidId) { }
    int Message;
    int RapidId;
    TEntrustSchemaData* Data = nullptr;  // WM_QUICK_MODIFY
    QStringList Lines;                   // WM_QUICK_SENDLOG
    QString Text;                        // WM_QUICK_LOGTEXT
};

// What a tile shows for a quote: the working price, the change and its colour, the mark.
struct TTileQuote {
    double Last = 0, Bid = 0, Ask = 0;
};
double SchemaLevelPrice(const TEntrustSchemaData& Data, const TTileQuote& Quote);
bool SchemaRemindReached(const TEntrustSchemaData& Data, bool Buying, double Price);
// "0.00%(0/0)" with no entrust total, else the ratio "#,##0.00" + "%(" deal "/" entrust ")".
QString DealBarText(double Deal, double Entrust);
// The filled width inside a bar of Width pixels (its frame excluded), to the nearest pixel.
int DealBarFill(double Deal, double Entrust, int Width);
// "共" n "个账户" or "共" n "个账户/" m "个单元"; a fund counts when it differs from the item before.
QString SchemaAccountCountText(const std::vector<TSchemaAccount>& Accounts, bool Unitless);

class TfrmQuickEntrustExample : public TKwForm {
    Q_OBJECT
public:
    static constexpr int kWidth = 276, kHeight = 176;
    static inline const QColor kRiseColour{194, 39, 45};
    static inline const QColor kFrameColour{24, 118, 165};

    TfrmQuickEntrustExample(TfrmQuickEntrust* owner, TfrmMainEntrustQuery* entrustPane, const TEntrustSchemaData& record);
    ~TfrmQuickEntrustExample() override;

    QLabel* lblStockCode;
    QLabel* lblStockName;
    QLabel* lblRapidNo;
    QLabel* lblLastPrice;
    QLabel* lblDiffPrice;
    QLabel* imgPriceUpDown;
    QLabel* lblTargetPrice;
    QLabel* lblAccount;
    QLabel* lblHotKey;
    QLabel* imgCanEntrust;
    TPNGButton* btnOk;
    QPushButton* btnInc;
    QPushButton* btnDec;
    TKwEdit* edtAmount;
    QWidget* pbDeal;
    QPushButton* btnModify;
    QPushButton* btnHide;
    QPushButton* btnCancel;
    QPushButton* btnDel;
    QPushButton* btnAdd;

    TEntrustSchemaData FData;
    double PrevClose = 0;
    // The availability of the last check pass.
    double TNBalance = 0, T0Balance = 0, TNAmount = 0, T0Amount = 0;

    virtual void SetSchema(const TEntrustSchemaData& record);
    // The order button and the hot key; the futures tile opens.
    virtual void PlaceSchemaOrders();
    void WithdrawSchemaOrders();
    bool MakeEntrustData(TDynArrayTIN_SINGLE_ENTRUST& Orders, QString& Message);
    double GetMaxBuyAmount(double Balance, double Price) const;
    void AddDealAmount(double Amount);
    void SubEntrustAmount(double Amount);
    void AddAcceptedAmounts(const TDynArrayTIN_SINGLE_ENTRUST& Accepted);
    void RegisterPanelEntrusts(const TDynArrayTIN_SINGLE_ENTRUST& Accepted);
    void SetHot(bool Hot);
    bool IsHot() const { return hot_; }
    bool IsAddTile() const { return addTile_; }
    virtual bool IsBuying() const;
    // The remind mark shows at or below the remind price (else at or above it): a buy here,
    // an opening order on the futures desk.
    virtual bool RemindsBelow() const { return IsBuying(); }
    // A quote reply of that kind (2561, 2575; another kind shows no price).
    void UpdateQuote(int Kind, const QByteArray& Reply);
    virtual void ShowQuote(const TTileQuote& Quote);
    void UpdateRemindMark(double Price);
    bool Blinking() const;
    double Amount() const;

protected:
    TfrmQuickEntrust* Host() const { return host_; }
    void LogLine(const QString& Text);
    void ShowDealHint();
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupUi();
    void Post(int Message);
    void PaintDealBar(QWidget* bar);
    void btnOkClick();
    void btnOkDblClick();
    void btnIncClick();
    void btnDecClick();
    void btnModifyClick();
    void btnHideClick();
    void btnDelClick();
    void btnCancelClick();
    void StartSnapshot();
    void Subscribe();
    void Unsubscribe();
    void StartBlink();
    void BlinkStep();

    TfrmQuickEntrust* host_;
    TfrmMainEntrustQuery* entrustPane_;
    QImage upImage_, downImage_;
    THqCallBack* callback_ = nullptr;
    QString subscribedMarket_, subscribedCode_;
    bool hot_ = false;
    bool addTile_ = false;
    QColor lastColour_ = Qt::black;
    QTimer* blink_ = nullptr;
    int blinkStep_ = 0;
};

}  // namespace orders
