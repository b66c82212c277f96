#pragma once
// The futures desks' "委托查询" and "成交查询": the entrust and deal views of the local stores
// (the equity views' trunk and leaf with the futures differences), each over the launch flags
// it is made with; rows follow sends and pushes in place, and the leaf withdraws and modifies.

#include "orders/realdeal/entrustviews.h"
#include "orders/realdeal/realdealviews.h"
#include "futures/services/futureentrustdelegate.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class TKwDataSet;

namespace futures {

// The names of the modify statuses; "-1" (several) "混合", another code as it is.
QString GetEntrustModifyStatusName(const QString& Code);
// The vertical scroll bar only when the rows (with Extra pixels) do not fit the grid.
void ApplyRowsScrollBar(QTableView* Grid, int Rows, int Extra);

class TfrmFutureEntrustViewTrunk : public orders::TfrmEntrustViewTrunk {
    Q_OBJECT
public:
    TfrmFutureEntrustViewTrunk(QWidget* root, bool Lite);
    bool IsLite() const { return lite_; }
    // "汇总维度": 1 by batch ("委托合笔"), 0 by contract and direction; a load of the new kind,
    // unless it is the kind shown or a load may not start now.
    void ChangeGroupKind(int Kind);
    void PanesChanged(bool TrunkVisible, bool LeafVisible) override;

    QPushButton* btnGroupType;
    QMenu* pmGroupType;
    QAction* actGroupType_Combi;
    QAction* actGroupType_ICED;

protected:
    // Every creator hides the trunk (view mode 5): the leaf lists the flags' every entrust.
    bool LeafListsAll() const override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    bool lite_;
};

class TfrmFutureEntrustViewLeaf : public orders::TfrmEntrustViewLeaf {
    Q_OBJECT
public:
    TfrmFutureEntrustViewLeaf(QWidget* root, bool Lite);
    ~TfrmFutureEntrustViewLeaf() override;

    bool IsLite() const { return lite_; }
    void FormShow() override;
    void Refill() override;
    // The modifiable selected rows to the modify window, or the first refusal.
    void ModifyEntrusts();
    // The batch of the entrust this client placed last, while something of it is open.
    void btnWithDrawLastClick();
    void tmrHintControlTimer();
    void SetParamSection(const QString& Name) { paramSection_ = Name; }
    // Whether a double click withdraws, as the operator's setting read at the last show.
    bool DoubleClickWithdraws() const { return dClickWithdraw_; }
    double LastBatchNo() const { return lastBatch_; }
    // Entrusts this client placed or modified set the batch "撤最近一笔" withdraws.
    void LocalChanged(const orders::TEntrustEntities& Records, const QString& Type) override;
    // Opens the modify window over the joined entrust numbers ("100,105").
    std::function<void(const QString& Numbers)> OpenModify;

    QCheckBox* chkUnComple;
    QCheckBox* chkfinish;
    QCheckBox* chkwithdraw;
    QCheckBox* chkWaste;
    QPushButton* btnWithDraw;
    QPushButton* btnWithDrawAll;
    QPushButton* btnModify;
    QPushButton* btnWithDrawLast;
    QLabel* txtPageInfo;
    // Ends the minute a click hint stays.
    QTimer* tmrHintControl;

    void PushedChanged(const orders::TProcessedLists& Lists) override;
    // The hover hint's text of a cell (status or cause column), empty for none.
    QString HoverHintText(int Row, int Column) const;

protected:
    QString StatusText(const QString& Status) const override;
    QString NothingToWithdrawText(bool All) const override;
    void SendWithdraws(const std::vector<orders::RWithdrawItem>& Items) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void LoadStatusChecks();
    void SaveStatusChecks();
    void StatusBoxClicked();
    void ApplyTexts();
    // Footer, scroll bar and the columns that repeat a trunk row.
    void UpdateFooter();
    // A click on a refused ("5") row shows its cause in the glass hint.
    void ShowCauseHint(const QPoint& At);
    // Over the status icon or the cause: the row's text after 200 ms, once per cell.
    void HoverHint(const QPoint& At);
    // The name of a price type in the row's market and direction; the code when none.
    QString PriceTypeName(int Row, const QString& Type) const;

    bool lite_;
    bool settingBoxes_ = false;
    bool boxesLoaded_ = false;
    double lastBatch_ = 0;
    QString paramSection_;
    bool dClickWithdraw_ = false;
    QPoint hintedCell_{-1, -1};
    QPoint clickPoint_{-1, -1};
    QTimer* hoverTimer_ = nullptr;
    QString hoverText_;
    QPoint hoverAt_;
};

class TfrmFutureEntrustViewRoot : public orders::TfrmEntrustViewRoot {
    Q_OBJECT
public:
    explicit TfrmFutureEntrustViewRoot(QWidget* owner = nullptr);
    void InitView() override;
    // The trunk's refresh (the store's rows; throttled to one a second).
    void RefreshData();
    TfrmFutureEntrustViewLeaf* FutureLeaf() const;
    TKwDataSet& Rows();
    QTableView* LeafGrid() const;

protected:
    TfrmFutureEntrustViewRoot(QWidget* owner, bool Lite);

private:
    bool lite_ = false;
};

class TfrmFutureEntrustViewRootLite : public TfrmFutureEntrustViewRoot {
    Q_OBJECT
public:
    explicit TfrmFutureEntrustViewRootLite(QWidget* owner = nullptr);
    // The desk passes itself; the view reloads from the store.
    void RefreshView(QWidget* Desk = nullptr);
    void SetParamSection(const QString& Name);
    QAction* actWithdraw;
};

// The deal view of the real-deal store over the creator's launch flags, its leaf alone.
class TfrmFutureRealDealViewRoot : public orders::TfrmRealDealViewRoot {
    Q_OBJECT
public:
    TfrmFutureRealDealViewRoot(QWidget* owner, const QString& LaunchFlags, bool Lite = false);
    ~TfrmFutureRealDealViewRoot() override;
    void RefreshData() { RefreshTrunk(); }
    TKwDataSet& Rows();
    QTableView* LeafGrid() const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool lite_;
    bool laidOut_ = false;
};

TfrmFutureEntrustViewRoot* CreateFutEntrustView(QWidget* Owner, const QString& LaunchFlags);
TfrmFutureEntrustViewRoot* CreateQuickEntrustView(QWidget* Owner);
TfrmFutureEntrustViewRoot* CreateMultiEntrustView(QWidget* Owner);
TfrmFutureEntrustViewRootLite* CreateFutEntrustViewLite(QWidget* Owner, const QString& LaunchFlags);
// For hosts outside the system: suffix "_FutEntExport"; FreeExportFutEntrustRoot frees only
// a root one of these made.
TfrmFutureEntrustViewRoot* ExportFutEntrustRoot(const QString& LaunchFlags, QWidget* Owner, bool Lite);
bool FreeExportFutEntrustRoot(QObject* Form, int Kind);

TfrmFutureRealDealViewRoot* CreateFutureRealDealView(QWidget* Owner, const QString& LaunchFlags);
TfrmFutureRealDealViewRoot* CreateQuickEntrustRealDealView(QWidget* Owner);
TfrmFutureRealDealViewRoot* CreateMultiAccountRealDealView(QWidget* Owner);

}  // namespace futures
