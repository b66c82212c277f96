#pragma once
// "组合交易": the quote board on the left, the instruction, entrust and deal panes at the top
// right and the combination entrust grid below them; the trader ticks instructions, makes
// entrust rows of them and sends them, and the panes follow at once.

#include "framework/ui/forms/kwforms.h"

#include <memory>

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

class TFoldingPane;
class TfrmCombiEntrust;
class TfrmMainEntrustQuery;
class TfrmMainInstrQuery;
class TfrmMainRealDeal;

class TfrmTradeExtrange : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmTradeExtrange(QWidget* owner = nullptr);
    ~TfrmTradeExtrange() override;

    TPanel* grpHqInfo;
    QSplitter* splLeft;
    QToolButton* btnclose;
    QToolButton* btnexpand;
    QWidget* pnlRight;
    QSplitter* Splitter1;
    TPageControl* pgcEntrusts;
    TTabSheet* grpInstrQuery;
    TTabSheet* tsEntrust;
    TTabSheet* tsRealDeal;
    QToolButton* btnset;
    TPanel* pnlbmLeft;
    QAction* actWithDraw;
    QAction* actWithDrawLast;
    QAction* actWithDrawAll;
    QAction* F5;
    QAction* F6;

    TfrmMainInstrQuery* InstrPane = nullptr;
    TfrmMainEntrustQuery* EntrustPane = nullptr;
    TfrmMainRealDeal* DealPane = nullptr;
    TfrmCombiEntrust* Grid = nullptr;
    trendform::TFrmTrendForm* QuoteBoard = nullptr;
    QString HqMode, HqWidth;
    int DealModel = 0;
    int DecimalDigits = 0;
    bool FirstPaint = false;
    QString WindowLastCode;
    int QuoteRequest = -999;

    // Operations of a host desk that docks this window on a page.
    void RefreshActivePane(QWidget* Host);
    void NextVisiblePage();
    void WithdrawAllEntrusts();

    void F5Execute();
    void F6Execute();
    void btncloseClick();
    void btnexpandClick();
    void splLeftMoved();
    void splLeftPaint();
    void btnsetClick();
    void ShowSecurityQuote(QObject* Sender, const QString& InternalCode);
    void actWithDrawExecute();
    void actWithDrawLastExecute();
    void actWithDrawAllExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<TFoldingPane> folding_;
    void setupUi();
    void LoadPaneSettings();
    void PlaceButtons();
    void SetHqWidth(int Width);
    void FormDestroy();
    class TInstrPaneLink;
    std::unique_ptr<TInstrPaneLink> instrLink_;
    bool destroyed_ = false;
};

}  // namespace orders
