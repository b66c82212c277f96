#pragma once
// "多账户交易" of the portfolio menu: the trade page with the quote panel (the entry form
// goes below its right side), the asset analysis, entrust and deal pages, and for operators
// with right "1" of menu 5511 the company's strategies.

#include "orders/desk/dockmainform.h"

#include <QPointer>

class QAction;
class QSplitter;
class QToolButton;
class TPageControl;
class TPanel;
class TTabSheet;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TfrmAssetUnitQuery;
class TfrmEntrustViewRoot;
class TfrmMaintainStrategy;
class TfrmRealDealViewRoot;

namespace multiaccount {
class TfrmMultiEntrust;
}

class TfrmMultiEntrustMain : public TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmMultiEntrustMain(QWidget* owner = nullptr);
    ~TfrmMultiEntrustMain() override;

    void GetLayoutInfo(TLayoutInfo& Info) override;

    QString FHqMode;
    QString FHqWidth;
    TfrmEntrustViewRoot* EntrustView = nullptr;
    TfrmRealDealViewRoot* RealDealView = nullptr;
    trendform::TFrmTrendForm* QuotePanel = nullptr;
    TfrmAssetUnitQuery* AssetPane = nullptr;
    TfrmMaintainStrategy* CompanyStrategyForm = nullptr;
    multiaccount::TfrmMultiEntrust* EntryForm = nullptr;
    bool LeavingTradePage = false;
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
    QAction* actCtrlDel;
    QAction* actCtrlAltL;
    QAction* actCtrlAltU;

    void BuildPanes();
    bool PanesBuilt() const { return built_; }
    void F6Execute();
    void actRefreshExecute();
    void actCtrlDelExecute();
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

}  // namespace orders
