#pragma once
// The head of a multi-account order entry, shared by the equity and the futures desks: the
// security and direction, the account and trade strategy pickers with their locks, the amount
// and the limit price, the buttons under them and the strategy lists they read.

#include "framework/ui/forms/basedockform.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/guardedhandler.h"
#include "orders/services/entrust/splitamount.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <initializer_list>

class QEvent;
class QLabel;
class QPushButton;
class QToolButton;
class TBaseControl;
class TBcEdit;
class TBcEntrustDirection;
class TBcStockCode;
class TKWQuery;
class TPanel;
struct RStockinfo;

namespace orders::multiaccount {

using ::Guarded;
using ::Validating;

// What the two desks' heads differ in.
struct TMultiEntryVariant {
    // The strategies in force on the desk: "1" equity, "2" futures.
    QString EffectType;
    // The section the locks are kept under.
    QString LockSection;
    // The trade rule's columns after the common ones (with their leading comma).
    QString TradeRuleExtraColumns;
    // A picker item leads with the strategy's number (else its id).
    bool PickerItemByNumber = false;
    // Locking the trade strategy with the amount hidden moves on to "计算".
    bool CalcAfterTradeLock = false;
};

class TfrmMultiEntryHead : public TfrmBaseDock {
public:
    TfrmMultiEntryHead(QWidget* Owner, const TMultiEntryVariant& Variant);

    // The strategy lists of the login: heads, account weights, trade rules, split rules.
    void LoadStrategyLists();

    QStringList AccountStrategyIds, TradeStrategyIds;
    int AccountStrategyId = 0, TradeStrategyId = 0;
    QString OperatorNo, CompanyNo;
    // 1 the account strategy comes first.
    int InputOrder = 0;

    TPanel* pnlTop = nullptr;
    TPanel* pnlGrid = nullptr;
    TBcStockCode* bcStockCode = nullptr;
    QPushButton* btnLockStockCode = nullptr;
    TBcEntrustDirection* bcEntrustDirection = nullptr;
    QPushButton* btnLockEntrustDir = nullptr;
    TBaseControl* bcfundstr = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* btnLockFundstr = nullptr;
    TBaseControl* bctradestr = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* btnLockTradeStr = nullptr;
    TBcEdit* bcTradeInput = nullptr;
    TBcEdit* bcInputPrice = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnCalc = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnsavestrs = nullptr;
    QPushButton* sbSetParam = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnMstr = nullptr;
    TKWQuery* kwqryStr = nullptr;
    TKWQuery* kwqryFundStr = nullptr;
    TKWQuery* kwqryTradeStr = nullptr;
    TKWQuery* qryStrategySplit = nullptr;

    // ---- the steps each desk answers -------------------------------------------------------
    virtual bool bcStockCodeValidate() = 0;
    virtual bool bcEntrustDirectionValidate() = 0;
    // The account strategy picked (the security first) ticks and weights the grid's accounts.
    void bcfundstrChange();
    // Leaving the account strategy fills the trade strategies (the security first).
    bool bcfundstrValidate();
    virtual void bctradestrChange() = 0;
    virtual bool bctradestrValidate() = 0;
    virtual bool bcTradeInputValidate() = 0;
    virtual bool bcInputPriceValidate() = 0;
    virtual void SpeedButton1Click() = 0;
    virtual void SpeedButton2Click() = 0;
    virtual void btnMstrClick() = 0;
    virtual void btnNoClick() = 0;
    virtual void btnCalcClick() = 0;
    virtual void btnYesClick() = 0;
    virtual void btnsavestrsClick() = 0;
    virtual void sbSetParamClick() = 0;
    // The amount and price keys (PageUp/PageDown and the pad's plus and minus).
    virtual void AmountKey(int Key) = 0;
    virtual void PriceKey(int Key) = 0;
    virtual void ApplyAccountStrategyOf(int StrategyId) = 0;

    // ---- locks -------------------------------------------------------------------------------
    void ToggleLock(QWidget* Control, QPushButton* Button);
    // The inputs the operator left locked come back locked with their values.
    void LoadLockConfig();
    bool IsLocked(QPushButton* Button) const;
    // The pickers and their columns as InputOrder puts them, and the tab order with them.
    void ArrangeInputOrder();

protected:
    void showEvent(QShowEvent* e) override;
    // The first show: the desk's lists and parameters, then ShowHead.
    virtual void FormShow() = 0;
    // The inputs in the parameters' order (1 the account strategy first), its first strategy
    // picked, and the locks restored.
    void ShowHead(int InputSequence);
    // One entry parameter of the operator's configuration, trimmed; empty when unreadable.
    static QString ReadEntryParameter(const QString& Section, const char* Key);
    // The selected trade strategy's split rule (none when it names none); false once the
    // reason was shown.
    bool ReadSplitStrategy(RSPLITAMTSTRATEGY& Split);
    // The typed security (the desk's Word for it: "证券", "合约") read from the store by Read;
    // false once its absence was shown.
    bool ReadTypedSecurity(const QString& Word, const std::function<void(const QString& Inter, const RStockinfo& S)>& Read);
    // The trading days of the asset units of the desk (asset kind "1" equity, "2" futures).
    static void RefreshUnitsTradeDays(const QString& AssetKind);
    // After the direction: the account strategy applied when it came first, then the next
    // picker filled and picked. False once "请维护…" was shown.
    bool FillNextStrategyPicker();
    // After the strategies were maintained: the lists again, the pickers keeping their choice.
    void ReloadStrategyPickers();
    // The typed amount against the amount mode by the desk's Fault rule, lowered to the unit
    // when AutoUnit (the edit then shows it); a sale above Saleable() asks first. False once
    // the reason was shown.
    using TAmountFault = QString (*)(const QString& Mode, double& Value, int Unit, bool AutoUnit, bool& Adjusted);
    bool CheckTypedAmount(TAmountFault Fault, const QString& Mode, int Unit, bool AutoUnit, bool IsBuy,
                          const std::function<double()>& Saleable, double& Value);
    // The typed limit price into the record, through the desk's price check (CheckEntrustPrice
    // of its record): the entrust price once it passes. False once the reason was shown.
    template <typename Info>
    bool TakeTypedPrice(Info& I, double& Price)
    {
        Price = TypedPrice();
        I.InputPrice = Price;
        QString message;
        if (!CheckEntrustPrice(
                I, Price, GetSysParameterText(20211, QStringLiteral("1")), [this](const QString& q) { return AskYesNo(q); },
                message)) {
            if (!message.isEmpty())
                ShowMessage(message);
            return false;
        }
        I.EntrustPrice = Price;
        return true;
    }
    // The limit price as typed.
    double TypedPrice() const;

    // The head's controls on pnlTop around the desk's security picker, and the buttons' row.
    void BuildHead(TBcStockCode* StockPicker, const QString& AmountUnit, const QString& PriceUnit);
    struct THeadButton {
        QPushButton** Button;
        const char* Name;
        QString Caption;
        int Left;
    };
    void BuildButtons(std::initializer_list<THeadButton> Buttons, int Top);
    // The queries and the handlers of the head's controls.
    void WireHead();
    // The amount and price edits: the step keys, and no letters.
    bool HeadKeyFilter(QObject* Watched, QEvent* e);
    // Refills a picker, keeping its place (KeepIndex) or its value.
    void RefillPicker(TBaseControl* Picker, bool KeepIndex);
    // The window stands still: not shown yet, hidden, or being left.
    virtual bool Idle() const = 0;
    void ShowMessage(const QString& Text);
    bool AskYesNo(const QString& Text);
    QString LockValue(QWidget* Control) const;
    QString LockCaption(QWidget* Control) const;

    const TMultiEntryVariant Variant;
    bool shownOnce_ = false;

private:
    void FillStrategyItems(const QString& Type, QStringList* Ids, QStringList& Items);
};

}  // namespace orders::multiaccount
