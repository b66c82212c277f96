#pragma once
// The equity trading desk "证券交易": the quote panel with the shared trend chart on the left,
// the query pages and the ticket pages on the right. It holds no business data: the menu
// rights and the operator's settings decide which panes and tickets exist; it docks and
// sizes them, routes the desk keys and withdraws all entrusts.

#include "orders/desk/deskpanes.h"
#include "orders/desk/dockmainform.h"

#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QSplitter;
class QAbstractItemView;
class QToolButton;
class TPageControl;
class TPanel;
class TTabSheet;

namespace orders {

// The operator's open entrusts of the launch flag withdrawn in one call ("svc_wdcombi"); the
// results are in WithDrawOutSet. 0 when the call went through, else FailText says why.
int WithdrawOperatorEntrusts(const QString& LaunchFlag, QString& FailText);

class TfrmTradeMain : public TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmTradeMain(QWidget* owner = nullptr);
    ~TfrmTradeMain() override;

    void GetLayoutInfo(TLayoutInfo& Info) override;

    // Set by the creator before BuildPanes: 1 instruction trading, 2 free trading; the menu
    // 5509, 1801 or 1802 (0 becomes 5509).
    int Mode = 2;
    int MenuNo = 0;
    int HostKind = 1;  // 1 opened by a menu opener, 3 embedded by an entrust desk
    bool PageSwitching = false;

    void BuildPanes();
    void RefreshActivePage(QObject* Sender);
    void NextPage();
    // The service call's result (also when the operator declined: 0, nothing sent).
    int WithdrawAll();
    void UnlockAllFields();
    void LockFocusedField();
    void SetUnitStockPageVisible(bool Show);

    // ---- what the openers, embedding desks and tests read --------------------------------
    int InstrMode() const { return instrMode_; }
    int ShowCount() const { return showCount_; }
    QString MenuRights() const { return rights_; }
    QString HqMode() const { return hqMode_; }
    QString HqWidth() const { return hqWidth_; }
    trendform::TFrmTrendForm* TrendForm() const { return trendForm_; }
    TfrmUnitStockViewRoot* PositionView() const { return positionView_; }
    TDeskEntrustPane* EntrustPane() const { return entrustPane_; }
    TDeskPane* DealPane() const { return dealPane_; }
    TDeskPane* InstrPane() const { return instrPane_; }
    TDeskTicket* SingleTicket() const { return singleTicket_; }
    TDeskTicket* BatchTicket() const { return batchTicket_; }
    TDeskTicket* AdventEntry() const { return adventEntry_; }
    TDeskAdventList* AdventList() const { return adventList_; }
    // The completion run after withdrawing all entrusts (message 1155).
    std::function<void()> WithdrawDone;

    // ---- controls (named as the desk's form names them) ----------------------------------
    TPanel* pnlMain;
    TPanel* pnlHq;
    QSplitter* splLeft;
    QToolButton* btnclose;
    QToolButton* btnexpand;
    TPanel* pnlRight;
    QSplitter* splQryEnt;
    TPageControl* pgMain;
    QPointer<TTabSheet> tsInstr, tsUnitStock, tsEntrust, tsRealDeal, tsAdventShow;
    TPageControl* pgEntrust;
    QPointer<TTabSheet> tsSingle, tsBatch, tsAdvent;
    TPanel* Panel1;
    QToolButton* btnset;
    QLabel* pnlNo;
    QAction* actRefresh;
    QAction* F6;
    QAction* actWithdrawAll;
    QAction* actCtrlAltU;
    QAction* actCtrlAltL;

    // ---- handlers (public so embedding desks and tests drive them as the controls do) ----
    void btncloseClick();
    void btnexpandClick();
    void btnsetClick();
    void splLeftMoved();
    void splLeftPaint();
    void pgEntrustChanging();
    void pgEntrustChange();
    void pgMainResize();
    void pgEntrustResize();
    // The business input newly focused on the shown single or batch ticket becomes its last one.
    void SetFocusedControl(QWidget* Now);
    void FormShow();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setupUi();
    void FormDestroy();
    void AdjustTicketHeights();
    void PlaceSplitterButtons();
    void SetButtonWidths();
    void ApplyHqWidth(const QString& width, int fallback);
    void PlacePanel1();
    TDeskTicket* ActiveTicket(bool& swapped) const;
    void RemovePage(TPageControl* pages, QPointer<TTabSheet>& sheet);
    static void SetTabShown(TPageControl* pages, TTabSheet* sheet, bool shown);
    static bool TabShown(TPageControl* pages, TTabSheet* sheet);
    QAbstractItemView* ActiveGrid() const;

    int instrMode_ = 1;
    QString rights_;
    QString hqMode_, hqWidth_;
    bool firstPaint_ = false;
    int showCount_ = 0;
    int ticketPage_ = -1;
    QMetaObject::Connection focusWatch_;  // the ticket page being left by a switch
    trendform::TFrmTrendForm* trendForm_ = nullptr;
    TfrmUnitStockViewRoot* positionView_ = nullptr;
    TDeskEntrustPane* entrustPane_ = nullptr;
    TDeskPane* dealPane_ = nullptr;
    TDeskPane* instrPane_ = nullptr;
    TDeskTicket* singleTicket_ = nullptr;
    TDeskTicket* batchTicket_ = nullptr;
    TDeskTicket* adventEntry_ = nullptr;
    TDeskAdventList* adventList_ = nullptr;
};

// Called by the tickets after their settings dialog closed, with "显示持仓查询".
void SetUnitStockPageVisible(TfrmTradeMain* Desk, bool Show);

}  // namespace orders
