#pragma once
// The frame of a multi-account trading window, shared by the equity and the futures desks: the
// trade page with the quote panel on the left and the entry on the right (its splitter folds
// away), the asset analysis, entrust, deal and company strategy pages, F6 through the shown pages.

#include "orders/desk/dockmainform.h"

#include <QString>

#include <memory>

class QAction;
class QSplitter;
class QToolButton;
class TPageControl;
class TPanel;
class TTabSheet;

namespace orders {

class TFoldingPane;
class TfrmAssetUnitQuery;

namespace multiaccount {

// What the two desks' frames differ in.
struct TMultiMainVariant {
    QString ObjectName;
    // The section of the layout file the quote panel's mode and width are kept under.
    QString LayoutSection;
    int DefaultHqWidth = 600;
    int HandleWidth = 7;
    // The splitter's handle painted in money green.
    bool GreenHandle = false;
};

class TfrmMultiAccountMain : public TfrmDockMain {
    Q_OBJECT
public:
    TfrmMultiAccountMain(const TMultiMainVariant& Variant, QWidget* owner);
    ~TfrmMultiAccountMain() override;

    void GetLayoutInfo(TLayoutInfo& Info) override;

    QString FHqMode;
    QString FHqWidth;
    TfrmAssetUnitQuery* AssetPane = nullptr;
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

    void F6Execute();
    void actRefreshExecute();
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void splLeftPaint();
    bool TabShown(TTabSheet* Sheet) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // The shell's tab became current in shared quote mode.
    virtual void TabActivated() = 0;
    // F5 on the entrust or the deal page.
    virtual void RefreshEntrusts() = 0;
    virtual void RefreshDeals() = 0;
    // The first paint, before the quote panel takes its width.
    virtual void FirstPainting() { }

    // The company strategy page stays only for an operator with right "1" of menu 5511.
    bool CompanyStrategyAllowed();
    // The asset unit page analyses only.
    void MakeAssetPane();
    QAction* MakeAction(const char* Name, const QKeySequence& Key);
    void WriteHqLayout();
    void PlaceButtons();
    void SetHqWidth(int Width);

private:
    void setupUi(const TMultiMainVariant& Variant);
    void ChangePage(int Index);
    QString layoutSection_;
    std::unique_ptr<TFoldingPane> folding_;
};

}  // namespace multiaccount
}  // namespace orders
