#pragma once
// The deal view "成交查询" over the library's real-deal store: the trunk lists one row per
// group (security and direction, or entrust) under a totals row "所有成交", the leaf the
// deals of the trunk's current row; both page through the store and take pushed deals live.

#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/views/formdataviewleaf.h"
#include "orders/services/views/formdataviewroot.h"
#include "orders/services/views/formdataviewtrunk.h"

#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TPager;

namespace orders {

class TfrmRealDealViewLeaf;

class TfrmRealDealViewTrunk : public TfrmDataViewTrunk {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr const char* kSummaryCode = "------";

    explicit TfrmRealDealViewTrunk(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    ~TfrmRealDealViewTrunk() override;

    void InitView() override;
    void RefreshView() override;
    void SetGroupType(int Type);
    int GroupType() const { return groupType_; }
    // The store's callback: the new deals of a push.
    void AddPushedDeals(const TRealDealEntities& Deals);
    void WMLoadDataEnd();
    // Panes shown or hidden by the root's stretch buttons.
    void ApplyGrouping(bool TrunkShown, bool LeafShown);
    void PanesChanged(bool TrunkVisible, bool LeafVisible) override { ApplyGrouping(TrunkVisible, LeafVisible); }
    void TrunkRowChanged(TKwDataSet* DataSet) override;
    void PagerChange(int Page);
    // The group-type menu's actions (0 security and direction, 1 entrust).
    void ChooseGroupType(int Type);

    TRefreshRealDealInfo& Request() { return *request_; }
    TRefreshRealDataLeafInfo& LeafRequest() { return *leafRequest_; }
    const TRealDealTrunkTotals& Totals() const { return totals_; }
    TPager* Pager() const { return pager_; }
    TfrmRealDealViewLeaf* RealDealLeaf() const;
    bool Registered() const { return registered_; }

    QPushButton* btnGroupType;
    QMenu* pmGroupType;
    QAction* actGroupType_ICED;
    QAction* actGroupType_Ent;

protected:
    bool event(QEvent* e) override;
    // Whether the trunk hides the leaf's columns of its group type (show-all clear).
    virtual bool HidesLeafColumns() const { return true; }
    // After a load has placed the cursor (at the remembered row, if any).
    virtual void LoadPlaced() { }

private:
    void StartLoad();
    void FillPage();
    void AddSummaryRow();
    void Arrange();
    void LeafFollowsRow();
    // The leaf's hidden columns for the group type (show-all clear).
    QStringList LeafHiddenColumns() const;

    std::unique_ptr<TRefreshRealDealInfo> request_;
    std::unique_ptr<TRefreshRealDataLeafInfo> leafRequest_;
    TRealDealTrunkTotals totals_;
    TPager* pager_ = nullptr;
    int groupType_ = kRealDealGroupInterCode;
    bool registered_ = false;
    bool updating_ = false;
    bool trunkShown_ = true, leafShown_ = true;
};

// The compact futures desk's trunk: a load that remembered no row stands on the "------" row,
// and the leaf's columns are only ever all shown, never hidden by the group type.
class TfrmFutureRealDealViewTrunkLite : public TfrmRealDealViewTrunk {
    Q_OBJECT
public:
    explicit TfrmFutureRealDealViewTrunkLite(QWidget* root, const TBaseQueryInitInfo* info = nullptr);

protected:
    bool HidesLeafColumns() const override { return false; }
    void LoadPlaced() override;
};

class TfrmRealDealViewLeaf : public TfrmDataViewLeaf {
    Q_OBJECT
public:
    static constexpr int kPageSize = 200;

    explicit TfrmRealDealViewLeaf(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    ~TfrmRealDealViewLeaf() override;

    void SetLeafInfo(const TRefreshRealDataLeafInfo& Request);
    void AddPushedDeals(const TRealDealEntities& Deals);
    void AdjustColumns() override;
    // Every grid column, then the named ones hidden.
    void HideColumns(const QStringList& Names, int HighIndex) override;
    void PagerChange(int Page);

    TRefreshRealDataLeafInfo& Request() { return *request_; }
    int ShownTotal() const { return shownTotal_; }
    TPager* Pager() const { return pager_; }
    bool Registered() const { return registered_; }

    QLabel* txtPageInfo;
    QLabel* lblTips;

private:
    void FillPage();
    void Arrange();
    void UpdatePageInfo();

    std::unique_ptr<TRefreshRealDataLeafInfo> request_;
    TRealDealLeafTotals totals_;
    int shownTotal_ = 0;
    TPager* pager_ = nullptr;
    bool registered_ = false;
};

class TfrmRealDealViewRoot : public TfrmDataViewRoot {
    Q_OBJECT
public:
    // Lite: the compact futures desk's trunk (TfrmFutureRealDealViewTrunkLite).
    explicit TfrmRealDealViewRoot(QWidget* owner = nullptr, bool Lite = false);

    void InitView() override;
    void SetGroupType(int Type);
    void SetLaunchFlags(const QString& Flags);
    void RefreshTrunk();
    TfrmRealDealViewTrunk* RealDealTrunk() const;
    TfrmRealDealViewLeaf* RealDealLeaf() const;

private:
    bool lite_ = false;
};

// The store made sure of, then the root owned by Owner with group type 0, the launch flags and
// the layout suffix "_ExportEnt". The caller places and shows it.
TfrmRealDealViewRoot* ExportRealDealForm(const QString& LaunchFlags, QWidget* Owner);
// The multi-account entrust desk's deal tab: launch flags "3", suffix "_MultiEnt".
TfrmRealDealViewRoot* CreateRealDealViewForMultiEntrust(QWidget* Owner);
// Frees Form when it is a deal view root; anything else is left alone.
void FreeRealDealForm(QObject* Form);

}  // namespace orders
