#pragma once
// "多账户交易" of the futures menu: the trade page with the contract's quote panel on the left
// and the entry ticket on the right, the asset analysis, entrust and deal pages, and for
// operators with right "1" of menu 5511 the company's strategies.

#include "orders/desk/dockmainform.h"

#include <QPointer>

class QAction;
class QSplitter;
class QToolButton;
class TPageControl;
class TPanel;
class TTabSheet;

namespace orders {
class TfrmAssetUnitQuery;
class TfrmFutureMaintainStrategy;
}  // namespace orders

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureRealDealViewRoot;
class TfrmFutureTrendForm;
class TfrmMultiFutureEntrust;
class TfrmStockHolding;

class TfrmMultiFutureEntrustMain : public orders::TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmMultiFutureEntrustMain(QWidget* owner = nullptr);
    ~TfrmMultiFutureEntrustMain() override;

    void GetLayoutInfo(orders::TLayoutInfo& Info) override;

    QString FHqMode;
    QString FHqWidth;
    TfrmStockHolding* HoldingForm = nullptr;
    TfrmFutureEntrustViewRoot* EntrustView = nullptr;
    TfrmFutureRealDealViewRoot* RealDealView = nullptr;
    TfrmFutureTrendForm* TrendForm = nullptr;
    orders::TfrmAssetUnitQuery* AssetPane = nullptr;
    orders::TfrmFutureMaintainStrategy* CompanyStrategyForm = nullptr;
    TfrmMultiFutureEntrust* Ticket = nullptr;
    bool Leaving = false;
    bool FirstPaint = false;

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TTabSheet* tsAssetUnit;
    TTabSheet* tsEntrustQuery;
    TTabSheet* tsRealdealQuery;
    TTabSheet* tsCompanyStrategy;
    TPanel* pnlHq;
    QSplitter* splLeft;
    QToolButton* btnclose;
    QToolButton* btnexpand;
    TPanel* pnlRightBottom;
    QAction* F6;
    QAction* actRefresh;

    void CreateChildForms();
    bool ChildFormsCreated() const { return built_; }
    void ShowNextVisiblePage();
    void actRefreshExecute();
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void splLeftPaint();
    bool TabShown(TTabSheet* Sheet) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setupUi();
    void FormDestroy();
    void PlaceButtons();
    void SetHqWidth(int Width);
    void ChangePage(int Index);
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace futures
