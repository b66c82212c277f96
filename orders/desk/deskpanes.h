#pragma once
// What the trading desk asks of the panes and tickets it docks, and the factories that make
// them. The pane and ticket forms implement these interfaces themselves (the desk frees a
// pane by deleting its form); a factory whose module is not in this library answers nullptr,
// and the desk skips what does not exist.

#include <QPointer>
#include <QString>

#include <functional>

class QObject;
class QAbstractItemView;
class QWidget;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TfrmTradeMain;
class TfrmUnitStockViewRoot;

class TDeskPane {
public:
    virtual ~TDeskPane() = default;
    virtual QWidget* Form() = 0;
    // F5 on the pane's page (the refresh button of the instruction and deal panes).
    virtual void RefreshData() = 0;
    // The grid "布局设置" opens the column layout of.
    virtual QAbstractItemView* Grid() = 0;
    // A double click on a row hands its security on (the entrust and deal panes have one).
    virtual void SetSecurityDblClick(std::function<void(QObject* sender, const QString& interCode)> proc)
    {
        static_cast<void>(proc);
    }
};

class TDeskEntrustPane : public TDeskPane {
public:
    virtual void SetShowAdventColumns(bool on) = 0;
    virtual void SetAllowModify(bool on) = 0;
};

class TDeskAdventList : public TDeskPane {
public:
    // The list then shows only the conditional orders attached to instructions.
    virtual void SetInstructionOrders(bool on) = 0;
};

// The entries the single and the batch ticket share on a page switch, each with the verdict
// of its ticket's check.
struct TTicketEntries {
    QString InterCode;
    bool SecurityValid = false;
    QString Direction;
    bool DirectionValid = false;
    int Account = 0;
    bool AccountValid = false;
    int Unit = 0;
    bool UnitValid = false;
};

class TDeskTicket {
public:
    virtual ~TDeskTicket() = default;
    virtual QWidget* Form() = 0;
    virtual void SetRealDealPane(TDeskPane* pane) = 0;
    // A ticket shows its message boxes only while its page is the active one.
    virtual void SetPageActive(bool active) = 0;
    virtual void StopStockCodeTimer() = 0;
    virtual void UnlockAllInputs() = 0;
    virtual void ToggleActiveLock() = 0;
    virtual void ShowSecurityQuote() = 0;
    virtual void TakeOverPosition(QObject* sender, int assetId, const QString& interCode) = 0;
    // The client height the ticket was built with.
    virtual int SavedClientHeight() const = 0;
    virtual TTicketEntries SharedEntries() const { return {}; }
    // The entries the ticket of the page left holds (FromSingle: the single ticket's).
    virtual void TakeSharedEntries(const TTicketEntries& Source, bool FromSingle)
    {
        static_cast<void>(Source);
        static_cast<void>(FromSingle);
    }
    // The input the operator last worked in on this ticket, kept by the desk, which focuses it
    // again when the ticket's page comes back.
    QPointer<QWidget> FLastControl;
};

struct TTradeDeskFactories {
    std::function<TDeskPane*(TfrmTradeMain* host, int mode)> CreateRealDealPaneSingle;
    std::function<TDeskPane*(QWidget* sheet)> CreateInstrQueryPaneOnSheet;
    std::function<TDeskEntrustPane*(TfrmTradeMain* host, TDeskPane* instrPane)> CreateEntrustPaneSingle;
    std::function<TDeskAdventList*(TfrmTradeMain* host)> CreateAdventShowPane;
    std::function<TDeskTicket*(TfrmTradeMain* host, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane, int mode,
                               TDeskAdventList* list, TDeskPane* instrPane)>
        CreateAdventEntrustForm;
    std::function<TDeskTicket*(TfrmTradeMain* host, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane, int mode,
                               TDeskPane* instrPane, TfrmUnitStockViewRoot* positions)>
        CreateSingleEntrustForm;
    std::function<TDeskTicket*(TfrmTradeMain* host, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane, int mode,
                               TDeskPane* instrPane, TfrmUnitStockViewRoot* positions)>
        NewBatchEntrustForm;
};

// The factories of this library: the pane and ticket modules install theirs here.
TTradeDeskFactories& TradeDeskFactories();

}  // namespace orders
