#pragma once
// The deal pane the trading windows embed beside their tickets: the operator's deals of the
// day for the launch flags of its host, 200 a page, grouped into a tree by one of six display
// models, and kept current by pushed deals (1003) merged in place. A factory per kind of host
// makes it; it subscribes and loads once the host has shown it.

#include "orders/desk/deskpanes.h"
#include "orders/queries/formmaindetailbase.h"
#include "orders/services/store/datapushpublic.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class TBizUnpacker;
class TPager;
class TSubscribe;
struct TPagerSqlInfo;
class TjwTreeNode;
struct RStockinfo;

namespace orders {

class TfrmMainRealDeal : public TfrmMainDetailBase, public TDeskPane {
    Q_OBJECT
public:
    explicit TfrmMainRealDeal(QWidget* owner);
    ~TfrmMainRealDeal() override;

    TKWQuery* kwqryPager;
    TSubscribe* sbscrbRealDeal;
    QTimer* tmrSvrDataPsuh;
    QWidget* pnlPager;
    QLabel* txtPagerInfo;
    QLabel* lblTips;
    QWidget* pnlModelList;
    QRadioButton* rbModelStock;
    QRadioButton* rbModelStockDir;
    QRadioButton* rbModelSingel;
    QRadioButton* rbModelEntSer;
    QRadioButton* rbModelInstrSer;
    QPushButton* btnShowLog;
    QPushButton* btnTest;

    bool FShown = false;
    bool FKeepPosition = false;
    QString FRowKey;
    quint8 FModel = 2;
    quint8 FLoadedModel = 255;
    quint8 FPaneKind = 0;
    QString FLaunchFlags = QStringLiteral("1");
    QString FLayoutName;
    quint8 FAccountMode = 1;
    qint32 FServiceFeeType = 0;
    QString FLockKey;
    qint64 FLastPushTime = 0;
    qint32 FPushGapSum = 0;
    qint32 FPushBurst = 0;
    qint32 FRowsShown = 0;
    // Entrust serials whose entrust amount a parent row holds already: every loaded deal's.
    QSet<qint64> FEntrustSerials;
    TPager* FPager = nullptr;
    std::unique_ptr<TPagerSqlInfo> FPagerSqlInfo;
    int FLastRadioTab = 0;
    QString FClickedCode;
    std::function<void(QObject* Sender, const QString& InterCode)> OnDealDblClick;

    // What the trading desk asks of its deal pane.
    QWidget* Form() override { return this; }
    void RefreshData() override { ClickRefresh(); }
    QAbstractItemView* Grid() override;
    void SetSecurityDblClick(std::function<void(QObject*, const QString&)> proc) override
    {
        OnDealDblClick = std::move(proc);
    }

    void QueryData() override;
    void PageChanged();
    void ReloadForModelChange();
    void ClickRefresh();
    void btnRefreshClick() override;
    bool SetDisplayModel(quint8 Model);
    void ApplyModelColumns();
    void rbModelClick(QRadioButton* Clicked);
    void WritePaneLog(const QString& Text) override;

    // The condition bytes of the page query and of the count.
    QString PageCondition() const;
    QString CountCondition() const;
    static QString OrderClause(quint8 Model);

    // A loaded page: the derived values of every row, then the parent rows of the model.
    void PrepareLoadedRows();
    void BuildParentRows();
    void ComputeClearAndCost(TKwDataSet* DataSet);
    void FillTreeNames();
    void SetRowIdentity();
    QString ModelCaption() const;

    // Pushed deals: one message as it arrives, applied at once or queued for the timer.
    void ReceiveDealPush(const QString& MsgType, const QString& KeyWord, TBizUnpacker* Data);
    bool ApplyDealMessage(TBizUnpacker* Data);
    void QueueDealItems(TBizUnpacker* Data);
    void tmrSvrDataPsuhTimer();
    int ProcessCachedDeals();
    void ApplyCachedDeals();
    bool ApplyPushedDeal(TDataPushItemRealDeal& Item);
    int QueuedDeals() const;
    void ShowPagerInfo();

    // The tree row of a page row, and the texts the grid shows for a tree row.
    TjwTreeNode* NodeOfRow(int RecNo) const;
    void DBGridEh1DblClick();
    void kwtrqrybaseNodeSort(TjwTreeNode* Node1, TjwTreeNode* Node2, bool& UseDefaultSort, int& Compare);

protected:
    void FormShow() override;
    bool event(QEvent* event) override;

private:
    struct TMergeRow;
    void setupUi();
    void FormCreate();
    void AddColumns();
    void BeginLoading();
    void LoadPage();
    void FinishLoading();
    void FirstShowMessage();
    void SubscribeDeals();
    QString LaunchFlagCondition() const;
    QString OperatorPart() const;
    bool AcceptsLaunchFlag(const QString& Flag) const;
    void ApplyItems(std::vector<std::unique_ptr<TDataPushItemRealDeal>>& Items);

    // Grouping and tree building.
    void GroupRuns();
    void GroupByStockDirectionAndFund();
    void BuildTree(TDBTreeNode* Root);

    // The merge of one pushed deal.
    // The merge finds rows through two indexes kept from the tree's build on: deal serials, and
    // the rows of each group key of the model (0-based, in page order).
    QString GroupKey(const QString& Entrust, const QString& Code, const QString& Direction,
                     const QString& Instruction) const;
    QString GroupKey(const TDataPushItemRealDeal& Item) const;
    void IndexRow(int RecNo);
    const std::vector<int>* RowsOfGroup(const QString& Key) const;
    int LocateFundGroup(const TDataPushItemRealDeal& Item, int& Found, bool& FundCaptions) const;
    int AppendDealRow(const TDataPushItemRealDeal& Item, int Level);
    TjwTreeNode* AddRowNode(TjwTreeNode* Parent, int RecNo, const QString& Caption, int Index);
    void RefreshTreeRow(int RecNo);
    void UpdateParentFromItem(int RecNo, const TDataPushItemRealDeal& Item);
    void MakeParentOfDeal(int RecNo, const TDataPushItemRealDeal& Item, int Level);
    void WriteJoinedTotals(const TDataPushItemRealDeal& Item, const RStockinfo* Security, double Amount, double Balance);
    void ReadItemFromRow(TDataPushItemRealDeal& Item, int RecNo);
    void WriteItemToRow(const TDataPushItemRealDeal& Item);
    QString ParentNodeCaption(const TDataPushItemRealDeal& Item) const;
    QString FundCaption(qint64 FundId) const;
    void CountDeal();

    std::unique_ptr<TMergeRow> f_;
    QHash<int, TjwTreeNode*> nodeOfRow_;
    QHash<qint64, int> serialRow_;
    QHash<QString, std::vector<int>> rowsOfGroup_;
    QHash<QString, int> fundRowOf_;  // model 5: group key + fund -> its level-2 row
    mutable std::mutex queueLock_;   // guards FIncomingDeals only: never held while deals are applied
    std::vector<std::unique_ptr<TDataPushItemRealDeal>> FIncomingDeals;
    std::deque<std::unique_ptr<TDataPushItemRealDeal>> FCachedDeals;
    bool applying_ = false;
    bool firstShowDone_ = false;
};

// The factories, one per kind of host; the pane is owned by its first argument.
TfrmMainRealDeal* CreateRealDealPaneSingleFund(QWidget* Host, int Kind);
TfrmMainRealDeal* CreateRealDealPaneCombi(QWidget* Sheet, int Model);
TfrmMainRealDeal* CreateRealDealPaneMulti(QWidget* Host, int Model);
TfrmMainRealDeal* CreateRealDealPaneSingle(QWidget* Host, int Kind);
TfrmMainRealDeal* CreateRealDealPaneRapid(QWidget* Sheet);
TfrmMainRealDeal* CreateRealDealPaneSpreadTrade(QWidget* Sheet);

// The trading desk's deal page gets its pane from here.
void InstallRealDealPaneFactories();

}  // namespace orders
