#pragma once
// The full futures desk "期货交易": the contract quote panel beside the quote list and the
// holdings, the entry tabs below them, and the entrust, pre-entrust and deal pages. Which
// entry tabs and pages exist follows the operator's rights on menu "5805"; every hosted form
// is made on the first visit of its tab and lives as long as the desk.

#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <array>
#include <functional>

class QAction;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureMultiEntrusts;
class TfrmFutureRealDealViewRoot;
class TfrmFutureSingleEntrust;
class TfrmFutureTrendForm;
class TfrmFuturesDealForAll;
class TfrmHQQuery;
class TfrmPreEntrust;
class TfrmStockHolding;

class TfrmFuturesDealMain : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFuturesDealMain(QWidget* parent = nullptr);
    ~TfrmFuturesDealMain() override;

    QTabWidget* pgcMain;
    QWidget *tsfuture, *tsEntrust, *tsPreDeepOrder, *tsRealDeal;
    QWidget* pnlMain;
    QWidget* pnlHq;
    QSplitter* splLeft;
    QToolButton *btnclose, *btnexpand;
    QWidget* pnlRight;
    QTabWidget* pgMain;
    QWidget *tsHqInfo, *tsUnitStock;
    QTabWidget* pgEntrust;
    QWidget *tsSingle, *tsBatch, *tsFuturesDealForAll, *tsTimeCondition, *tsHQCondition, *tsZY, *tsZS, *tsFloatZS, *tsZSZY,
        *tsFloatZYZS, *tsManPre;
    QWidget* Panel1;
    QToolButton* btnset;
    QAction *actRefresh, *F6, *ShiftF6, *actWithdraw, *actCtrlAltL, *actCtrlAltU;

    // True while one of the three page controls switches; the entry forms skip their checks.
    bool PageChanging() const { return pageChanging_; }
    const QString& MenuRights() const { return rights_; }
    // Tabs by the rights letters and the desk parameters chkPlusExpand and bdtPlusType.
    void ApplyTabRights();
    void ApplyTabRights(const QString& Rights, bool PlusExpand, const QString& PlusTypes);
    // A page control's switch as a click or a key makes it.
    void SwitchPage(QTabWidget* Pages, QWidget* Page);
    // Whether a page's tab shows.
    bool TabShown(QWidget* Page) const;

    TfrmFutureTrendForm* TrendForm() const { return trend_; }
    TfrmHQQuery* HqQuery() const { return hqQuery_; }
    TfrmStockHolding* StockHolding() const { return holding_; }
    TfrmFutureSingleEntrust* SingleEntrust() const { return single_; }
    TfrmFutureEntrustViewRoot* EntrustView() const { return entrustView_; }
    TfrmFutureRealDealViewRoot* RealDealView() const { return dealView_; }
    TfrmPreEntrust* PreEntrust() const { return preEntrust_; }
    TfrmFutureMultiEntrusts* BatchEntry() const { return batch_; }
    // The enhanced ticket of "增强交易" or of a condition tab, once visited; else null.
    TfrmFuturesDealForAll* EnhancedEntry(QWidget* Tab) const;

    // The quote panel, the quote list and the normal entry form, which the first show docks;
    // the opener makes them before it hands the desk over, so that a failure stays with it.
    void BuildHostedForms();

    // Width rules of the left panel.
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void BuildActions();
    void FirstShow();
    void pgcMainChange();
    void pgMainChange();
    void pgEntrustChange();
    void RouteRows();
    void Refresh();
    void NextPage(int Step);
    void btnsetClick();
    void PlaceButtons();
    // The enhanced tabs in their order, "增强交易" first; a condition tab's kind is its place + 1.
    std::array<QWidget*, 9> EnhancedTabs() const;
    QWidget* Dock(QWidget* Form, QWidget* Host);
    // Makes a hosted form with the window's redrawing held, restored whatever happens.
    template <class Make>
    auto Create(Make&& make);

    bool pageChanging_ = false;
    bool shown_ = false;
    QString rights_;
    QString hqWidth_ = QStringLiteral("300");
    TfrmFutureTrendForm* trend_ = nullptr;
    TfrmHQQuery* hqQuery_ = nullptr;
    TfrmStockHolding* holding_ = nullptr;
    TfrmFutureSingleEntrust* single_ = nullptr;
    TfrmFutureEntrustViewRoot* entrustView_ = nullptr;
    TfrmFutureRealDealViewRoot* dealView_ = nullptr;
    TfrmPreEntrust* preEntrust_ = nullptr;
    TfrmFutureMultiEntrusts* batch_ = nullptr;
    std::array<TfrmFuturesDealForAll*, 9> enhanced_{};
};

}  // namespace futures
