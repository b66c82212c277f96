#pragma once
// What the two compact futures desks share: the top region (quote pages, their buttons, the
// asset bar) above a splitter whose height the operator's layout file keeps, the data pages
// below it with their panes made on first use, the page keys, and the wiring that points each
// pane's row event at the pre-fill of the ticket in front.

#include "framework/ui/forms/kwforms.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/desk/frmformfundcashquery.h"
#include "futures/lite/desk/frmsingfundcash.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "futures/queries/futurequeryviewslite.h"
#include "futures/services/frmfuturetrendform.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QColorDialog;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;

namespace futures {

class TfrmFutureLiteTicket;

class TfrmFuturesDealLiteDesk : public TKwForm {
    Q_OBJECT
public:
    // Five-panel or horizontal: the layout section and which keys and pages exist.
    TfrmFuturesDealLiteDesk(QWidget* parent, bool FiveMain);
    ~TfrmFuturesDealLiteDesk() override;

    bool FiveMain() const { return five_; }
    // The desk a widget sits in, else none.
    static TfrmFuturesDealLiteDesk* HostOf(QWidget* Widget);

    QWidget *pnlMain, *pnlTop, *pnlHQQuery, *pnlCC, *pnlEntrustMain, *pnlDataQuery;
    QTabWidget* pgHQ;
    QWidget *tsSelectStock, *tsSQ, *tsZJ, *tsZS, *tsDS;
    QWidget *pnlSelectStock, *pnlQicEntrusts, *pnlWithdraw, *pnlbg;
    QPushButton *btnSelectStock, *btnQicEntrusts, *btnWithDraw, *btnBG;
    QSplitter* spl1;
    QToolButton *btnDbgridHide, *btnDbgridShow;
    QTabWidget* pgDataQuery;
    QWidget *tsEntrust, *tsRealdeal, *tsCashQuery, *tsHolding, *tsPreEntrust;
    QPushButton *btnFieldSelect, *btnCloseHQ;
    QColorDialog* dlgHQColor;
    QAction *actRefresh, *actF3, *actF4, *actF6, *actF7, *actF8, *actF9 = nullptr, *actWithdraw, *actCtrlAltU, *actCtrlAltL,
                                                                 *actShiftF6 = nullptr;

    // Offered to the panes and tickets.
    void ShowEntrustPage();
    void ShowPreEntrustPage();
    void LoadShowAssetPanel();
    void UpdateAssetPanel();
    bool ShowAssetFlag() const { return showAsset_; }
    const QString& EnhancedRights() const { return rights_; }
    const QString& TopPanelHeight() const { return topHeight_; }
    // The stored height as an integer: commas ignored, 0 when not a number.
    static int HeightOf(const QString& Text, int Default = 0);

    TfrmHQQueryLite* OwnQuotes() const { return hq_; }
    // By market "3", "7", "4", "9"; none until its page was chosen.
    TfrmFutureMarketHQQuery* ExchangeQuotes(const QString& Market) const;
    TfrmStockHoldingLite* Holdings() const { return holding_; }
    TfrmFutureEntrustViewRootLite* EntrustView() const { return entrustView_; }
    TfrmFutureRealDealViewRootLite* DealView() const { return dealView_; }
    TfrmFutureTrendForm* TrendForm() const { return trend_; }
    TfrmPreEntrustLite* PreEntrustMonitor() const { return preEntrust_; }
    TfrmFormFundCashQuery* FundCash() const { return fundCash_; }
    TfrmSingFundCash* AssetBar() const { return assetBar_; }
    // The ticket the panes feed now.
    virtual TfrmFutureLiteTicket* ActiveTicket() const = 0;

    // Top region: splitter moved to a height, and its two small buttons.
    void spl1Moved(int Height);
    void btnDbgridHideClick();
    void btnDbgridShowClick();
    void btnBGClick();
    void btnFieldSelectClick();
    // Runs a page's first-use step as the page keys and tab clicks do.
    void SelectDataPage(QWidget* Page);
    void NextDataPage();
    // The panes' row events to the ticket's pre-fill.
    void WireTicket(TfrmFutureLiteTicket* Ticket);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FirstShow() = 0;
    virtual void RefreshActivePanes() = 0;
    virtual void DataPageChanged();
    virtual void QuotePageChanged();
    // The layout file's section of the desk.
    QString LayoutSection() const;
    void ReadTopHeight();
    void ApplyTopHeight(int Height);
    void PlaceSplitterButtons();
    void CreateCommonPanes();
    void WriteTopHeight();
    QWidget* Dock(QWidget* Form, QWidget* Host);
    // A pane made with the window's redrawing held, one repaint afterwards.
    void Held(const std::function<void()>& Make);
    QTableView* ActiveQuoteGrid() const;
    QTableView* ActiveDataGrid() const;
    // Wiring of a pane made later: to the ticket in front, when there is one.
    void WireLatePane();

    bool five_;
    bool firstPaint_ = false;
    bool showAsset_ = true;
    bool shown_ = false;
    QString rights_;
    QString topHeight_ = QStringLiteral("233");
    QPointer<TfrmHQQueryLite> hq_;
    std::array<QPointer<TfrmFutureMarketHQQuery>, 4> exchanges_{};  // "3", "7", "4", "9"
    QPointer<TfrmStockHoldingLite> holding_;
    QPointer<TfrmFutureEntrustViewRootLite> entrustView_;
    QPointer<TfrmFutureRealDealViewRootLite> dealView_;
    QPointer<TfrmFutureTrendForm> trend_;
    QPointer<TfrmPreEntrustLite> preEntrust_;
    QPointer<TfrmFormFundCashQuery> fundCash_;
    QPointer<TfrmSingFundCash> assetBar_;

private:
    void BuildTop();
    void BuildActions();
    std::array<QWidget*, 4> ExchangePages() const { return {tsSQ, tsZJ, tsZS, tsDS}; }
};

// The opener: "chkStyleHorizontal" picks the horizontal desk, anything but a true boolean the
// five-panel one; the new desk becomes the current one of its layout. No owner: the shell
// shows and frees it.
TfrmFuturesDealLiteDesk* OpenFuturesDealLite();

// The desk of each layout opened last; a desk clears the one that names it when it goes.
TfrmFuturesDealLiteDesk* CurrentFiveMainDesk();
TfrmFuturesDealLiteDesk* CurrentHorizontalDesk();
void SetCurrentDesk(TfrmFuturesDealLiteDesk* Desk);
void ClearCurrentDesk(TfrmFuturesDealLiteDesk* Desk);

}  // namespace futures
