#pragma once
// "多账户交易": the desk for one security over several accounts: the trend chart on the left,
// the instruction, position, entrust and deal pages on the right above the multi-account
// ticket. The entrust desks build and embed it; the menu opener makes it in free trading.

#include "orders/desk/dockmainform.h"
#include "orders/desk/multideskpanes.h"

#include <QPointer>

#include <functional>

class QAction;
class QSplitter;
class QToolButton;
class TPageControl;
class TPanel;
class TTabSheet;

namespace orders {

class TfrmMultiSingleEntrust;

class TfrmMultiSingleMain : public TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmMultiSingleMain(QWidget* owner = nullptr);
    ~TfrmMultiSingleMain() override;

    static constexpr int kRefreshIntervalMs = 1200;

    void GetLayoutInfo(TLayoutInfo& Info) override;

    // 1 instruction-driven, other values free; 0 until the embedding desk sets it.
    quint8 Mode = 0;
    quint8 DealKind = 0;
    // A deal-pane kind that the parameter does not change (-1: "bcShowModel" decides).
    int FixedDealKind = -1;
    // Builds the ticket in BuildPanes (the multi-account ticket when empty).
    std::function<TfrmMultiSingleEntrust*(TfrmMultiSingleMain*, trendform::TFrmTrendForm*, TDeskPane* entrust,
                                          TDeskPane* instr, TDeskPositionPane* position)>
        MakeTicket;

    void BuildPanes();
    void SetTradeMode(int TradeMode);
    // The embedding desks' keys: F5 without the time check, F6 over the visible tabs.
    void RefreshActivePage();
    void NextPage();
    int WithdrawAll();
    void LockFocusedField();
    void UnlockAllFields();

    // The window's own keys: F5 at most once in 1200 ms, F6 by index.
    void actRefreshExecute();
    void F6Execute();
    bool CanRefreshNow();

    void btnexpandClick();
    void btncloseClick();
    void splLeftMoved();
    void splLeftPaint();
    void pnlRightBottomResize();
    void btnsetClick();
    void FormShow();

    TDeskPositionPane* PositionPane() const { return positionPane_; }
    TDeskPane* EntrustPane() const { return entrustPane_; }
    TDeskPane* DealPane() const { return dealPane_; }
    TDeskPane* InstrPane() const { return instrPane_; }
    TfrmMultiSingleEntrust* Ticket() const { return ticket_; }
    trendform::TFrmTrendForm* TrendForm() const { return trendForm_; }
    QString HqMode() const { return hqMode_; }
    QString HqWidth() const { return hqWidth_; }
    bool TabShown(TTabSheet* Sheet) const;

    // Milliseconds of a steady clock; tests pin it.
    std::function<qint64()> NowMs;

    TPanel* pnlMain;
    TPanel* pnlHq;
    QSplitter* splLeft;
    QToolButton* btnexpand;
    QToolButton* btnclose;
    TPanel* pnlRight;
    QSplitter* Splitter1;
    TPanel* pnlQuery;
    TPageControl* pgQuery;
    QPointer<TTabSheet> tsInstr, tsUnitStock, tsEntrust, tsRealDeal;
    TPanel* pnlRightBottom;
    TPanel* Panel1;
    QToolButton* btnset;
    QAction* actRefresh;
    QAction* F6;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setupUi();
    void FormDestroy();
    void RefreshPage(TTabSheet* page);
    void PlaceButtons();
    void SetHqWidth(int width);

    TDeskPositionPane* positionPane_ = nullptr;
    TDeskPane* entrustPane_ = nullptr;
    TDeskPane* dealPane_ = nullptr;
    TDeskPane* instrPane_ = nullptr;
    TfrmMultiSingleEntrust* ticket_ = nullptr;
    trendform::TFrmTrendForm* trendForm_ = nullptr;
    QString hqMode_, hqWidth_;
    bool firstPaint_ = false;
    qint64 lastRefresh_ = -kRefreshIntervalMs - 1;
    bool destroyed_ = false;
};

}  // namespace orders
