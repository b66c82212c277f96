#pragma once
// The picker chain the entry forms of the trading desk share: the single ticket (and the batch
// ticket descended from it) and the conditional-order form. Account, unit and security pickers
// with their lock buttons, the entrust input with its valid and force flags, the account's
// holder and seat, the available balance, the quote panel's rows and the message boxes that
// stay silent until the form has been shown and its page is active.

#include "framework/ui/forms/basedockform.h"
#include "orders/desk/deskpanes.h"
#include "orders/services/entrust/entrustforminput.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

class QPushButton;
class QTimer;
class TBaseControl;
class TBcAsset;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

struct RMainInstrData;

namespace singleticket {
// Those of "1", "2", "H" (in that order) that occur in Markets, comma separated.
QString FilterTicketMarkets(const QString& Markets);
// Enable-balance queries at most once in 500 ms, the clock in milliseconds injected.
class TQueryThrottle {
public:
    std::function<std::int64_t()> Clock;
    bool CanQueryNow(bool PositionClick);

private:
    std::int64_t last_ = 0;
    bool stamped_ = false;
};
}  // namespace singleticket

namespace entryform {
inline const QString kLock = QStringLiteral("锁定");
inline const QString kUnlock = QStringLiteral("解锁");
inline const QString kDash = QStringLiteral("——");
inline const QColor kCaption(80, 255, 80);
inline const QColor kRed(Qt::red);
inline const QColor kGreen(0, 160, 0);

// Set while a chain step runs so that the pickers' own events do not start another.
struct TFlagGuard {
    explicit TFlagGuard(bool& Flag) : flag(Flag), was(Flag) { flag = true; }
    ~TFlagGuard() { flag = was; }
    bool& flag;
    bool was;
};

// A text of the cache (GBK); empty for none.
QString Text(const char* Gbk);
// The security picker of the tickets: code and name, types "a" and "J" left out, the common
// list without a search button.
TBcStockCode* CreateStockPicker(QWidget* Parent);
// The price edits' decimals for a security: 3 in market "H", else by the tick (2 for a tick
// from 0.01 below 0.1, 3 from 0.001 below 0.01); -1 leaves them as they are.
int PriceDecimals(const QString& Market, double Tick);
}  // namespace entryform

// The refusals of the picker chain whose wording differs between the forms that share it.
struct TChainTexts {
    QString NoHolder = QStringLiteral("当前账户未设置缺省股东。");
    QString NoSeat = QStringLiteral("]需要维护指定席位。");
    QString NoChannel = QStringLiteral("当前账户未设置券商通道。");
    QString NoBroker = QStringLiteral("]未设置券商。");
    QString NoSecurity = QStringLiteral("证券代码不存在.");
    // Both units and the direction's unit; %1 (and %2) are the units.
    QString BadUnits = QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零.");
    QString BadUnit = QStringLiteral("该证券的买卖单位[%1]设置错误，设置值必须大于零.");
    // The batch ticket's and the conditional-order form's wording.
    static TChainTexts FullWidth();
};

class TEntryFormBase : public TfrmBaseDock, public TDeskTicket {
    Q_OBJECT
public:
    ~TEntryFormBase() override;

    // ---- the desk's calls ----------------------------------------------------------------
    QWidget* Form() override { return this; }
    void SetPageActive(bool active) override { PageActive = active; }
    void StopStockCodeTimer() override;
    // Every locked picker unlocked, the last in input order first.
    void UnlockAllInputs() override;
    // The lock of the focused picker toggled.
    void ToggleActiveLock() override;

    // ---- controls ------------------------------------------------------------------------
    TBcFund* bcAccount = nullptr;
    TBcAsset* bcAsset = nullptr;
    TBcStockCode* bcStockCode = nullptr;
    QPushButton* btnLockAccount = nullptr;
    QPushButton* btnLockAsset = nullptr;
    QPushButton* btnLockStockCode = nullptr;
    QTimer* tmrStockCode = nullptr;

    // ---- handlers ------------------------------------------------------------------------
    void bcAccountChange();
    bool bcAccountValidate();
    virtual void FocusFirstInput() = 0;

    // ---- state the host and tests read ---------------------------------------------------
    TEntrustFormInput Input;
    TEntrustLocker Locker;
    TEntrustValidater ValidFlags, ForceFlags;
    int ShowCount = 0;
    bool PageActive = false;
    double T0Balance = 0, TnBalance = 0;
    QString HolderId, SeatNo, ChannelNo, BrokerNo;
    singleticket::TQueryThrottle Throttle;
    // Messages leave through here when set (tests read the texts), else as boxes.
    std::function<void(const QString& text)> OnMessage;
    QString LastMessage;
    // The quote rows as the form last set them (caption, value), 1-based.
    QString QuoteRow(int Row) const;

protected:
    TEntryFormBase(QWidget* owner, int tradeMode, TDeskPane* instrPane, trendform::TFrmTrendForm* quotePanel);

    // The account, unit and security pickers on Parent within MarketLimit (the security's
    // picker keeps its own), and a lock button.
    void CreateChainPickers(QWidget* Parent, const QString& MarketLimit);
    static QPushButton* CreateLockButton(QWidget* Parent, QPushButton*& Button, const char* Name);
    // The lockable pickers in input order after the account, unit and security.
    void AddLockRow(QWidget* Picker, QPushButton* Button, bool* Locked);

    // A handler whose exception becomes a message box, and a validate handler likewise.
    template <typename Handler>
    static auto Guarded(Handler handler)
    {
        return [handler](auto&&...) {
            try {
                handler();
            } catch (const std::exception& e) {
                ShowHandlerError(e);
            }
        };
    }
    template <typename Handler>
    static auto Validating(Handler handler)
    {
        return [handler](auto*, bool& valid) {
            try {
                valid = handler();
            } catch (const std::exception& e) {
                ShowHandlerError(e);
                valid = false;
            }
        };
    }
    static void ShowHandlerError(const std::exception& e);

    // Account first unless a form orders the security first.
    virtual bool AccountFirst() const { return true; }
    // The account's checks in security-first order; false refuses the account.
    virtual bool CheckAccountSecurityFirst() { return true; }
    bool Acting(bool Forced) const;
    bool ShownAndActive() const { return FMessagesOn && PageActive; }
    void ShowMessage(const QString& Text);
    void ShowInfo(const QString& Text);
    bool AskYesNo(const QString& Text);
    // Only a trader sends, and in free trading only with the free-entrust right.
    bool CheckTraderRights();
    bool ForceValidate(TBaseControl* Picker, bool& Flag);
    bool ForceValidateStock();
    // The show's end: the count moves on, messages may appear.
    void FinishShow();
    // A lone account (unit) chosen without asking and its row hidden; true when it was.
    bool HideLoneAccount();
    void HideLoneUnit();
    // The focus to the first visible and enabled of Order; false when none is.
    bool FocusFirstOf(std::initializer_list<QWidget*> Order);

    // The unit's checks up to its combination (the account first when a forced check finds it
    // unchecked); false with the refusal shown.
    bool TakeUnit();
    // The unit's figures asked in the chosen security's market, else in FirstMarket (yuan).
    void TakeFiguresMarket(const QString& FirstMarket);
    // The security validated now unless the operator can still reach its picker; a failure
    // releases its lock.
    bool ChainToSecurity();
    // The cached row of the security copied into the input; false (with the message) for a code
    // the cache does not hold.
    struct TSecurityRow {
        QString StopFlag;
        double UpRatio = 0, DownRatio = 0, ClosePrice = 0;
    };
    virtual bool TakeSecurityRow(const QString& Code, TSecurityRow& Row);
    // The direction picker offers what the security and the unit's combination allow.
    void FilterDirections(TBcEntrustDirection* Picker, const QString& Code) const;
    // The account's default holder, seat, channel and broker for the input's market; false
    // with the first one missing named.
    bool CheckHolderAndSeat();
    void QueryBalance();

    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    // Rows 5 to 8 (buyable and sellable) back to dashes, the buyable one in Figure; rows 9 and
    // 10 emptied with the security.
    void ResetFigureRows(bool SecurityCleared, const QColor& Figure);
    // Rows 1 and 2 for a security: its limit prices, or the tick in market "H".
    void ShowLimitRows(const QString& Market, const QString& AssetClass, const QString& StockType, double Tick,
                       double UpLimit, double DownLimit, double UpRatio, double DownRatio);
    // Row 9 names the currency of a market "H" security.
    void ShowCurrencyRow();
    // The chart switched to the input's security, the operator's focus kept; false when the
    // quote library refuses.
    bool ResetChart();

    bool IsLockedButton(const QPushButton* Button) const;
    void ToggleLock(QWidget* Picker, QPushButton* Button);
    // The account's lock, a locked unit released with it; the unit's lock, which needs the
    // account locked.
    void ToggleAccountLock();
    void ToggleUnitLock();

    int tradeMode_;
    int accountMode_ = 2;
    int instrMode_ = 1;
    QPointer<trendform::TFrmTrendForm> trend_;
    TDeskPane* instrPane_;
    std::unique_ptr<RMainInstrData> InstrRecord;
    TChainTexts Texts;
    // The lock file's section.
    QString section_;
    // Quote rows 1..quoteRowCount_; a quote-free form keeps them to itself; dashForEmpty_ shows
    // an empty value as a dash.
    int quoteRowCount_ = 12;
    bool quoteFree_ = false;
    bool dashForEmpty_ = false;
    QString FShownCode, quoteRows_[13][2];
    int FHandSize = 1;
    bool FMessagesOn = false, inShow_ = false;

private:
    struct TLockRow {
        QWidget* Picker;
        QPushButton* Button;
        bool* Locked;
    };
    QList<TLockRow> lockRows_;
};

}  // namespace orders
