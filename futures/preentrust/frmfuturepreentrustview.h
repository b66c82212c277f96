#pragma once
// The entrusts that pre-entrusts launched, under the pre-entrust monitor: a root holding a
// trunk (groups of the entrust store's rows, hidden in the monitor) and a leaf listing the
// entrusts of the pre-entrusts ticked in the monitor, kept current by the store's local and
// pushed changes. The Lite desk has twins that differ in the leaf's direction columns.

#include "orders/entruststore/entruststoremanager.h"
#include "orders/services/views/formdataviewleaf.h"
#include "orders/services/views/formdataviewroot.h"
#include "orders/services/views/formdataviewtrunk.h"

#include <QHash>
#include <QPoint>
#include <QSet>

#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QTimer;
class TPager;

namespace futures {

// One ticked pre-entrust of the monitor: its batch serial number and launched serials.
struct TPreEntrustInfo {
    int L_BATCH_SERIAL_NO = 0;
    QString VC_ENTRUST_SERIALS;
};
using TPreEntrustSelection = std::vector<TPreEntrustInfo>;

// "1" 新建 ... "c" 新单废单; other codes as they are.
QString GetModifyStatusName(const QString& Code);

class TfrmFuturePreEntrustViewLeaf;

class TfrmFuturePreEntrustViewTrunk : public orders::TfrmDataViewTrunk {
    Q_OBJECT
public:
    explicit TfrmFuturePreEntrustViewTrunk(QWidget* root, bool Lite);
    ~TfrmFuturePreEntrustViewTrunk() override;

    void InitView() override;
    void RefreshView() override;
    void PanesChanged(bool TrunkVisible, bool LeafVisible) override;
    void TrunkRowChanged(TKwDataSet* DataSet) override;
    void SetGroupKind(int Kind);
    void SetLayoutSuffix(const QString& Suffix);
    orders::TRefreshEntrustInfo& Request() { return *request_; }
    orders::TRefreshEntrustLeafInfo& LeafRequest() { return *leafRequest_; }
    TfrmFuturePreEntrustViewLeaf* PreLeaf() const;
    QString SelectionSerials;
    const TPreEntrustSelection* SelectedPreEntrusts = nullptr;
    // Both, with the serials kept as a set for the pushes' tests.
    void SetSelection(const QString& Serials, const TPreEntrustSelection* List);
    // The store's answer (1324): the page, its total row, registration, the leaf.
    void WMStoreDataReady();
    void SyncLeaf();
    int GroupKind() const { return groupKind_; }

protected:
    bool event(QEvent* e) override;

private:
    bool Takes(const orders::TEntrustStoreEntity& E, bool Selection) const;
    void FillPage();
    void AddTotalRow();
    bool LocateGroup(const orders::TEntrustStoreEntity& E);
    void AddToGroup(const orders::TEntrustStoreEntity& E, int Sign);
    void AddToTotal(double Balance, int Count);
    void OnLocal(const orders::TEntrustEntities& List, const QString& Type);
    void OnPushed(const orders::TProcessedLists& Lists);
    void RequestStoreLoad();
    void StartStoreLoad();

    bool lite_;
    std::unique_ptr<orders::TRefreshEntrustInfo> request_;
    std::unique_ptr<orders::TRefreshEntrustLeafInfo> leafRequest_;
    bool waitingForStore_ = false;
    orders::TTrunkPageTotals totals_;
    TPager* pager_ = nullptr;
    bool registered_ = false, paging_ = false;
    int groupKind_ = 1;
    // The dealt amount last counted per entrust, so a second deal adds its growth only.
    QHash<qint64, double> counted_;
    QSet<qint64> selected_;
};

class TfrmFuturePreEntrustViewLeaf : public orders::TfrmDataViewLeaf {
    Q_OBJECT
public:
    explicit TfrmFuturePreEntrustViewLeaf(QWidget* root, bool Lite);
    ~TfrmFuturePreEntrustViewLeaf() override;

    void FormShow() override;
    void AdjustColumns() override;
    void ApplyLeafInfo(const orders::TRefreshEntrustLeafInfo& Request);
    void chkEntrustSelectClick(QObject* Sender);
    void SetLayoutSuffix(const QString& Suffix);
    orders::TRefreshEntrustLeafInfo& Request() { return *request_; }
    QString SelectionSerials;
    const TPreEntrustSelection* SelectedPreEntrusts = nullptr;
    // Both, with the serials as a set and each serial's pre-entrust number (the first entry
    // whose launched serials hold it), so rows and pushes test whole items at once.
    void SetSelection(const QString& Serials, const TPreEntrustSelection* List);
    int LastBatchNo() const { return lastBatchNo_; }
    bool Registered() const { return registered_; }
    TKwDataSet& HintCache() { return *cdsCash; }

    // "撤单" and Delete (false, 0), "全部撤单" (true, 0), "撤最近一笔" (false, its batch).
    void WithdrawEntrusts(bool All, double Batch);
    void btnWithDrawLastClick();
    // "修改" and F8: the chosen working rows to the desk's modify window.
    void ModifyEntrusts(bool All);
    void WithdrawCallBack(int State);

    // The store's callbacks, as it calls them.
    void OnEntrustLocalMsgRecive(const orders::TEntrustEntities& List, const QString& Type);
    void OnEntrustSubMsgRecive(const orders::TProcessedLists& Lists);

    QCheckBox *chkUnComple, *chkfinish, *chkwithdraw, *chkWaste;
    QPushButton *btnWithDraw, *btnWithDrawAll, *btnModify, *btnWithDrawLast;
    void tmrHintControlTimer();
    QTimer* tmrHintControl;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Rows outside the selection deleted; kept rows get their pre-entrust number.
    void FilterToSelection(bool NumbersToo);
    int PreEntrustNumberOf(qint64 Serial) const;
    bool Takes(const orders::TEntrustStoreEntity& E) const;
    bool LocateSerial(qint64 Serial);
    void RefreshHintCache();
    void CacheCurrentRow();
    void LoadStatusChecks();
    void SaveStatusChecks();
    void InsertStored(orders::TEntrustStoreEntity& E);
    void WriteStatus(orders::TEntrustStoreEntity& E, bool Cause);

    bool lite_;
    std::unique_ptr<orders::TRefreshEntrustLeafInfo> request_;
    std::unique_ptr<TKwDataSet> cdsCash;
    orders::TLeafPageTotals totals_;
    TPager* pager_ = nullptr;
    bool registered_ = false, restoring_ = false, applying_ = false, waitingForStore_ = false;
    quint8 flags_[4] = {0, 0, 0, 0};
    int lastBatchNo_ = 0;
    QSet<qint64> selected_;
    QHash<qint64, int> numbers_;
    QHash<qint64, int> rows_;  // by serial, checked against the row at each use
};

class TfrmFuturePreEntrustViewRoot : public orders::TfrmDataViewRoot {
    Q_OBJECT
public:
    explicit TfrmFuturePreEntrustViewRoot(QWidget* owner, bool Lite = false);
    ~TfrmFuturePreEntrustViewRoot() override;

    void InitView() override;
    void SetGroupKind(int Kind);
    void SetLaunchFlags(const QString& Flags);
    void SetExportLayoutKey(const QString& Key) { layoutSection_ = Key; }
    void SetSuffix(const QString& Suffix);
    // The monitor's selection copied down to the trunk and the leaf.
    void SyncFilter();
    void ReloadLeaf(QObject* Sender);
    void actF5Execute();
    bool IsLite() const { return lite_; }
    TfrmFuturePreEntrustViewTrunk* PreTrunk() const;
    TfrmFuturePreEntrustViewLeaf* PreLeaf() const;
    QString SelectionSerials;
    const TPreEntrustSelection* SelectedPreEntrusts = nullptr;

private:
    bool lite_;
};

class TfrmFuturePreEntrustViewRootLite : public TfrmFuturePreEntrustViewRoot {
    Q_OBJECT
public:
    explicit TfrmFuturePreEntrustViewRootLite(QWidget* owner) : TfrmFuturePreEntrustViewRoot(owner, true) { }
};

// The monitor's root: flags "JK", suffix "_FuturePreEnt", group kind 1, leaf only.
TfrmFuturePreEntrustViewRoot* CreatePreEntrustViewRoot(QWidget* Owner, bool Lite = false);
// A host's root over its launch flags: suffix "_FutPreEntExport", group kind 1, leaf only.
TfrmFuturePreEntrustViewRoot* ExportPreEntrustViewRoot(const QString& LaunchFlags, QWidget* Owner, bool Lite);

}  // namespace futures
