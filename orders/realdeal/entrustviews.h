#pragma once
// The entrust view "委托查询_Root" over the library's entrust store: a trunk of entrust groups
// (group type 1: by combination) and a leaf of the entrusts of its current row, or of every
// entrust of the launch flags when the trunk is hidden. Other windows build it by launch
// flags, hand it the entrusts they sent and ask it to refresh or to withdraw.

#include "orders/entruststore/entruststoremanager.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/views/formdataviewleaf.h"
#include "orders/services/views/formdataviewroot.h"
#include "orders/services/views/formdataviewtrunk.h"

#include <functional>
#include <memory>
#include <vector>

class TPager;

namespace orders {

class TEntrustWithdrawService;
class TfrmEntrustViewLeaf;

class TfrmEntrustViewTrunk : public TfrmDataViewTrunk {
    Q_OBJECT
public:
    explicit TfrmEntrustViewTrunk(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    ~TfrmEntrustViewTrunk() override;

    void InitView() override;
    void RefreshView() override;
    void TrunkRowChanged(TKwDataSet* DataSet) override;
    void PanesChanged(bool TrunkVisible, bool LeafVisible) override;
    void WMLoadDataEnd();
    TRefreshEntrustInfo& Request() { return *request_; }
    TRefreshEntrustLeafInfo& LeafRequest() { return *leafRequest_; }
    TfrmEntrustViewLeaf* EntrustLeaf() const;

    // The current page again from the store's groups (no load), the all-entrusts row first.
    void FillPage();
    TPager* Pager() const { return pager_; }

    static constexpr const char* kAllCode = "------";

protected:
    bool event(QEvent* e) override;
    // The leaf lists every entrust of the flags instead of the current row's group.
    virtual bool LeafListsAll() const { return !trunkShown_; }
    void LeafFollowsRow();
    // A load asked of the store; false when none may start now (throttle, a load running, the lock).
    bool StartLoad();

private:
    // The first row "------": the page's entrust count and balance, under "所有委托".
    void AddAllEntrustsRow();

    std::unique_ptr<TRefreshEntrustInfo> request_;
    std::unique_ptr<TRefreshEntrustLeafInfo> leafRequest_;
    TTrunkPageTotals totals_;
    TPager* pager_ = nullptr;
    bool registered_ = false;
    bool updating_ = false;
    bool trunkShown_ = true;
};

class TfrmEntrustViewLeaf : public TfrmDataViewLeaf {
    Q_OBJECT
public:
    explicit TfrmEntrustViewLeaf(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    ~TfrmEntrustViewLeaf() override;

    void SetLeafInfo(const TRefreshEntrustLeafInfo& Request);
    virtual void Refill();
    // The selected entrusts withdrawn after the trader right, the selection and the
    // operator's confirmation; Kind 1 asks, Mode is kept for the callers' arguments.
    void WithdrawSelected(int Kind, int Mode);
    // The open entrusts of every row of the page (All), of the batch (Batch > 0) or of the
    // selection (the current row when none): refusals told, the rest confirmed and sent.
    void WithdrawEntrusts(bool All, double Batch);
    void AdjustColumns() override;
    TRefreshEntrustLeafInfo& Request() { return *request_; }
    TPager* Pager() const { return pager_; }

    // The store's callbacks: the page filled again, in place of row-by-row edits.
    virtual void LocalChanged(const TEntrustEntities& Records, const QString& Type)
    {
        Q_UNUSED(Records);
        Q_UNUSED(Type);
        Refill();
    }
    // Pushed changes in place on the rows of the page (by the entrust's key); the back
    // office's new entrusts (the modify list) fill the page again.
    virtual void PushedChanged(const TProcessedLists& Lists);

protected:
    // The status's text in the refusal messages.
    virtual QString StatusText(const QString& Status) const { return GetEntrustStatusName(Status); }
    // Nothing left to withdraw on the page when every row was asked for.
    virtual QString NothingToWithdrawText(bool All) const
    {
        Q_UNUSED(All);
        return QStringLiteral("没有可以撤销的委托.");
    }
    virtual bool ConfirmWithdraws(const std::vector<RWithdrawItem>& Items);
    virtual void SendWithdraws(const std::vector<RWithdrawItem>& Items);
    // The record numbers of the chosen rows (natural order for All and a batch); empty with
    // a message when a selected row can no longer be reached.
    std::vector<int> ChosenRows(bool All, double Batch, bool& Lost) const;
    RWithdrawItem WithdrawItemOfRow() const;

private:
    std::unique_ptr<TRefreshEntrustLeafInfo> request_;
    TLeafPageTotals totals_;
    TPager* pager_ = nullptr;
    bool registered_ = false;
    std::unique_ptr<TEntrustWithdrawService> withdraw_;
};

// The withdraw of an entrust leaf's rows (every row, a batch or the selection): the trader
// right, the open rows made items, the others' refusal told, the rest confirmed and sent.
struct TLeafWithdrawHooks {
    std::function<QString(const QString& Status)> StatusText;        // GetEntrustStatusName when unset
    std::function<QString(bool All)> NothingText;                    // "没有可以撤销的委托." when unset
    std::function<bool(const std::vector<RWithdrawItem>&)> Confirm;  // ConfirmLeafWithdraws when unset
    std::function<void(const std::vector<RWithdrawItem>&)> Send;
};
void WithdrawLeafEntrusts(TfrmDataViewLeaf& Leaf, bool All, double Batch, const TLeafWithdrawHooks& Hooks);
// The record numbers of the chosen rows (natural order for All and a batch); Lost when a
// selected row can no longer be reached.
std::vector<int> ChosenLeafRows(const TfrmQueryClientDataBase& Leaf, bool All, double Batch, bool& Lost);
RWithdrawItem WithdrawItemOfLeafRow(TKwDataSet& Rows);
// "委托撤单确认": one item as text, several as a list with the unit column in modes 2 and 3.
bool ConfirmLeafWithdraws(const std::vector<RWithdrawItem>& Items, int AccountMode);

class TfrmEntrustViewRoot : public TfrmDataViewRoot {
    Q_OBJECT
public:
    explicit TfrmEntrustViewRoot(QWidget* owner = nullptr);
    ~TfrmEntrustViewRoot() override;

    void InitView() override;
    void SetGroupType(int Type);
    void SetLaunchFlags(const QString& Flags);
    void SetExportLayoutKey(const QString& Key) { layoutSection_ = Key; }
    void RefreshTrunk();
    void WithdrawSelected();
    // Hands a copy of the records to the entrust store ("1" insert, "2" waste or cancel,
    // "3" update); the copy goes also when the store refuses.
    void AddLocalEntrusts(const std::vector<RSubscribeData>& Records, const QString& Kind);
    TfrmEntrustViewTrunk* EntrustTrunk() const;
    TfrmEntrustViewLeaf* EntrustLeaf() const;

protected:
    // For a root of other views: its own constructor runs FormCreate, so that its InitView makes them.
    struct TDeferCreate { };
    TfrmEntrustViewRoot(QWidget* owner, TDeferCreate);
};

// The entrust store made sure of, then a leaf-only root (view mode 5) owned by Owner over the
// launch flags, group type 1, suffix "_ExportEnt", export layout key "ExportLayoutName_ExportEnt".
TfrmEntrustViewRoot* ExportEntrustForm(const QString& LaunchFlags, QWidget* Owner);
// The multi-account entrust desk's entrust tab: launch flags "3", suffix "_MultiEnt", trunk and leaf.
TfrmEntrustViewRoot* CreateEntrustViewForMultiEntrust(QWidget* Owner);
// Frees Form when it is an entrust view root; anything else is left alone.
void FreeEntrustForm(QObject* Form);

}  // namespace orders
