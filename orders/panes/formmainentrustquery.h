#pragma once
// The entrust pane the trading windows embed below their tickets: the day's entrusts sent
// from that kind of window, 200 a page, grouped into a tree by batch or by instruction and
// filtered by four status boxes. A factory per kind of host makes it; the first load starts
// once the host has shown it.

#include "orders/desk/deskpanes.h"
#include "orders/queries/formmaindetailbase.h"
#include "orders/queries/forminstrpublic.h"

#include <QEvent>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QLabel;
class TBizUnpacker;
class TSubscribe;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class TKwCheckBox;
class TPager;
struct TPagerSqlInfo;

namespace orders {

class TDataPushItemEntAdd;
class TDataPushItemEntStatus;
class TDataPushItemRealDeal;
class TDataPushItemWasteCancel;
class TGlassHintWindow;
class TfrmMainEntrustQuery;
class TfrmSearchConditonWithDraw;
struct RSubscribeData;
struct RWithdrawItem;
class TEntrustWithdrawService;
class TFutureWithdrawInput;

// Every live pane; read under its lock by the hand-over of sent entrusts.
std::vector<TfrmMainEntrustQuery*>& PaneRegistry();
std::mutex& PaneRegistryLock();
// Frees the panes still registered (those their hosts freed have left the list already). Runs
// once the application ends, while its widgets are still alive.
void FreePaneRegistry();

// The pane's messages: wParam and lParam as the pane posts them.
class TPaneMessage : public QEvent {
public:
    TPaneMessage(int message, int wParam, int lParam);
    int WParam, LParam;
};

class TfrmMainEntrustQuery : public TfrmMainDetailBase, public TDeskEntrustPane {
    Q_OBJECT
public:
    explicit TfrmMainEntrustQuery(QWidget* owner);
    ~TfrmMainEntrustQuery() override;

    QWidget* pnlTmp;
    QLabel* imgLoading;
    QPushButton* btnShowLog;
    QPlainTextEdit* mmoTest;
    QWidget* pnlFooter;
    QWidget* pnlPager;
    QLabel* txtPagerInfo;
    QWidget* pnlEntTool;
    QWidget* pnlBut;
    QPushButton* btnWithDrawSelected;
    QPushButton* btnWithDrawAll;
    QPushButton* btnModify;
    QPushButton* btnWithDrawLast;
    QPushButton* btnConditionWithDraw;
    QWidget* pnlCheckBox;
    TKwCheckBox* chkUnComple;
    TKwCheckBox* chkwithdraw;
    TKwCheckBox* chkWaste;
    TKwCheckBox* chkfinish;
    QWidget* pnlModelList;
    QRadioButton* rbModelStock;
    QRadioButton* rbModelStockDir;
    QRadioButton* rbModelSingel;
    QRadioButton* rbModelEntSer;
    QRadioButton* rbModelInstrSer;
    QLabel* txtPageInfoSamp;
    QWidget* pnlTips;
    QLabel* lblTips;
    QTimer* tmrSvrDataPsuh;
    QTimer* tmrHintControl;
    QTimer* tmrFilterStatus;
    TKWQuery* kwqryPager;

    bool FShowDone = false;
    bool FOverRevokeCause = false;
    int FRevokeCauseWidth = 120;
    double FEntrustBalanceSum = 0, FDealBalanceSum = 0;
    qint32 FEntrustAmountSum = 0, FDealAmountSum = 0;
    TDeskPane* FInstrPane = nullptr;
    int FLastMessageParam = 0;
    quint8 FAccountMode = 1;
    bool FShowUncompleted = false, FShowFinished = false, FShowWithdrawn = false, FShowWaste = false;
    QString FMutexPrefix;
    QString FParamSection;
    QString FLayoutKey;
    QString FLaunchFlags = QStringLiteral("1");
    quint8 FLoadedGroupMode = 0;
    quint8 FGroupMode = 0;
    int FPageRowCount = 0;
    int FShownRowCount = 0;
    int FLastBatchNo = 0;
    bool FKeepLayout = false;
    bool FAdventColumns = false;
    TPager* FPager = nullptr;
    std::unique_ptr<TPagerSqlInfo> FPagerSqlInfo;
    bool FApplyingChecks = false;
    bool FAllowModify = true;
    std::function<void(QObject* sender, const QString& interCode)> OnEntrustDblClick;

    // What the trading desk asks of its entrust pane.
    QWidget* Form() override { return this; }
    void RefreshData() override { QueryData(); }
    QAbstractItemView* Grid() override;
    void SetSecurityDblClick(std::function<void(QObject*, const QString&)> proc) override
    {
        OnEntrustDblClick = std::move(proc);
    }
    void SetShowAdventColumns(bool on) override { FAdventColumns = on; }
    void SetAllowModify(bool on) override { FAllowModify = on; }

    // ---- pushed updates: one subscription, a throttle, a cache worked off by the push timer
    std::unique_ptr<TSubscribe> sbscrbEntrust;
    int FSubscribeCount = 0;
    int FPushCount = 0;
    qint64 FPushGapSum = 0;
    qint64 FLastPushTime = 0;
    bool FPushUpdating = false;
    std::function<void(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData)> OnEntrustPush;
    // Guards the incoming lists; re-entered by the thread that holds it.
    std::recursive_timed_mutex FiShiftSubDataMutex;
    template <typename Item>
    using TPushList = std::deque<std::unique_ptr<Item>>;
    TPushList<TDataPushItemEntStatus> FStatusIncoming, FStatusWork;
    TPushList<TDataPushItemWasteCancel> FWasteIncoming, FWasteWork;
    TPushList<TDataPushItemRealDeal> FDealIncoming, FDealWork;

    void Subscribe();
    void SubscribeEntrustPush();
    void SbscrbEntrustReceive(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData);
    void ReceiveEntrustPush(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData);
    void ApplyPushDirect(const QString& sMsgType, TBizUnpacker* sData);
    void CachePushMessage(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData);
    bool ApplyStatusPacket(TBizUnpacker* sData);
    bool ApplyWasteCancelPacket(TBizUnpacker* sData);
    bool ApplyDealPacket(TBizUnpacker* sData);
    bool ApplyModifyPacket(TBizUnpacker* sData);
    // 1 handled, 2 a dataset closed (or, deals, another operator's), 3 kept in the cache.
    int ApplyStatusItem(std::unique_ptr<TDataPushItemEntStatus>& Item, int Mode);
    int ApplyWasteCancelItem(std::unique_ptr<TDataPushItemWasteCancel>& Item, int Mode);
    int ApplyDealItem(std::unique_ptr<TDataPushItemRealDeal>& Item, int Mode);
    void tmrSvrDataPsuhTimer();
    void ProcessCachedPush();
    void ShiftSubData();
    int CountCachedPush();
    void ClearPushCaches();
    // The push timer's interval for n cached items.
    static int BacklogInterval(int n);
    // Brings the layer row above the base query's current detail row up to its entrusts.
    bool RecalcLayerRow();
    // The tree row of the base query's current row shows that row again.
    void CopyEntrustRow();

    // ---- local hand-over and merges of new entrusts
    int AcceptLocalEntrusts(std::vector<RSubscribeData>& Records, int High, const QString& Kind);
    void ReadRowToSubscribeData(RSubscribeData& Record);
    int MergeNewEntrust(const TDataPushItemEntAdd& Item, int KeyChoice);
    int FindBatchLayer(int BatchNo);
    int FindInstructionLayer(int InstructionNo);
    int GotoLastRow();
    void AddStandaloneEntrust(const TDataPushItemEntAdd& Item, int KeyChoice);
    void AddEntrustToLayer(const TDataPushItemEntAdd& Item, int KeyChoice);
    void MakeLayerRow(const TDataPushItemEntAdd& Item, int KeyChoice);
    // The base row of an entrust (not a pane-made layer row), 0 when the page has none.
    int BaseRowOf(qint64 EntrustNo);
    // Sends handed over while a load was under way, merged when it is in.
    struct TPendingLocal {
        QString Kind;
        std::vector<RSubscribeData> Records;
    };
    std::vector<TPendingLocal> pendingLocal_;

    // ---- status filter
    QString FCheckModel[4];
    QStringList FFilterOutSerials;
    // Whether the application's main window is the active one; the timed filter runs only then.
    std::function<bool()> MainFormActive;
    void LoadFilterChecks();
    bool ApplyFilterChecks();
    void ReadFilterChecks();
    void SaveFilterChecks();
    int MarkFilteredRow();
    void tmrFilterStatusTimer();
    int ApplyStatusFilter();
    bool FilterActive() const;
    QString StatusSet() const;

    // ---- withdraw
    std::vector<RWithdrawItem> FWithdrawItems;
    QStringList FWithdrawFailRows;
    TfrmSearchConditonWithDraw* FConditionDialog = nullptr;
    void btnWithDrawSelectedClick();
    void btnWithDrawAllClick();
    void btnWithDrawLastClick();
    void btnConditionWithDrawClick();
    // Opens the modify dialog on the marked entrusts that may still be modified.
    void btnModifyClick();
    // The base rows of the marked tree rows (the current one when none is marked).
    std::vector<int> SelectedBaseRows();
    void ClearWithdrawItems();
    bool IsWithdrawItemListed(qint64 EntrustNo) const;
    // Asks, then sends FWithdrawItems; Caption is the one-item question's.
    void ConfirmAndSend(QPushButton* Button, const QString& Caption, int ListWidth);
    void SendWithdraws();
    // Futures entrusts one a call ("svc_ftr_wd"): 1 all withdrawn, 2 all failed, 3 some failed.
    // The result lines go to FWithdrawOkRows and FWithdrawFailRows; Show shows them.
    int WithdrawFutures(std::vector<TFutureWithdrawInput>& Inputs, bool Show = true);
    QStringList FWithdrawOkRows;
    void WMWithdrawDone(int wParam);

    QWidget* RefreshFromHost(QWidget* Host);
    void QueryData() override;
    void btnRefreshClick() override;
    void chkwithdrawClick();
    void PagerPageChanged();

    // The condition bytes of the page query, and of the count (no window, no order).
    QString PageCondition() const;
    QString CountCondition() const;
    QString PageQueryName() const;

    bool SetGroupMode(quint8 Mode);
    void SetParamSection(const QString& Name) { FParamSection = Name; }
    void UpdatePagerFooter();
    void PlaceTips();
    void AddQueryLog(const QString& Text);
    void btnShowLogClick();

    // The layer rows of a loaded page, and the three ways of building the tree over them.
    void BuildLayerRows();
    void MakeBatchLayerRows();
    void MakeInstructionLayerRows();
    void BuildBatchTree(TDBTreeNode* Node);
    void BuildInstructionTree(TDBTreeNode* Node);
    void AddEntrustLeaves(TDBTreeNode* Node);
    void EnrichLoadedRows();
    // The row key: instruction, batch and entrust number joined by "|", of the current row.
    void SetRowIdentity();

    // Cell events: the glass hint over a waste entrust, and a double click that hands the
    // security on and widens or narrows the revoke cause.
    void DBGridEh1CellClick();
    void DBGridEh1DblClick(int column);
    void tmrHintControlTimer();
    // The mouse over the grid: the push mark's status and the revoke cause's hint, once a cell.
    void DBGridEh1MouseMove(const QPoint& at);
    int FHoverRow = 0, FHoverCol = 0, FHintRow = 0, FHintCol = 0;
    // A footer cell: the static texts, and the sums of the page's entrusts.
    QString FooterText(int logical) const;
    int FClickX = -1, FClickY = -1;

protected:
    void FormShow() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    void FormCreate();
    void AddColumns();
    void BeginLoading();
    void LoadEntrustPage();
    void WMLoadDone(int wParam);
    void WMPaneShown();
    void FinishLoading();
    QString StatusCondition() const;
    QString LaunchFlagCondition() const;
    QString OperatorPart() const;
    void MakeLayerRows(bool instruction);
    void BuildLayerTree(TDBTreeNode* Node, bool instruction);
    void ReadChecks();
    void SetChecks();
    void ArmFilterTimer();
    void kwtrqrybaseNodeSort(TjwTreeNode* Node1, TjwTreeNode* Node2, bool& UseDefaultSort, int& Compare);
    QString LayerTitle() const;
    class TUpdateScope;
    template <typename Item>
    int KeepUnfound(std::unique_ptr<Item>& Item_, int Mode, TPushList<Item>& Incoming);
    // StateSaved: the tree's state was saved before the page's rows changed.
    void RebuildTree(bool StateSaved = false);
    // Whether a new entrust's node can join the open tree where a build would put it: below
    // the layer of LayerRow, or first at the top. PlaceEntrustNode puts it there (Row its
    // page row) and restores the state saved before the page changed.
    bool TreeInPageOrder() const;
    bool TakesEntrustBelowLayer(TjwTreeNode* Layer, int LayerRow) const;
    bool TakesEntrustFirst();
    void PlaceEntrustNode(TjwTreeNode* Parent, int Row, const QString& Caption);
    struct TRowFields;
    const TRowFields& PageFields();
    // Posts the base query's edited row and carries it to the filter, the tree and its layer.
    void PostChangedRow();
    void IndexRows();
    TjwTreeNode* TreeNodeOfRow(int RecNo);
    void SetButtonActive(QPushButton* Button, bool Enabled);
    RWithdrawItem ReadWithdrawItem();
    QString loadError_;
    TGlassHintWindow* glassHint_ = nullptr;
    std::unique_ptr<TEntrustWithdrawService> withdrawService_;
    QPushButton* sendingButton_ = nullptr;
    // The base rows of entrusts by serial and the tree nodes by base row, made again after a
    // load or a change of rows.
    std::unordered_map<qint64, int> rowOfSerial_;
    std::vector<TjwTreeNode*> nodeOfRow_;
    std::unique_ptr<TRowFields> rowFields_;
    bool indexStale_ = true;
    int updateDepth_ = 0;
};

// Hands locally made changes to every registered pane: the locked routine serves every pane
// (one that fails is logged), the unlocked one lets a pane's failure reach the caller.
int PushEntrustDataToQueryPanesLocked(std::vector<RSubscribeData>& Records, int High, const QString& Kind);
int PushEntrustDataToQueryPanesUnlocked(TfrmMainEntrustQuery* Pane, std::vector<RSubscribeData>& Records, int High,
                                        const QString& Kind);

// The factories, one per kind of host; the pane is owned by its first argument.
TfrmMainEntrustQuery* CreateEntrustPaneSingleFund(QWidget* Host, TDeskPane* InstrPane);
TfrmMainEntrustQuery* CreateEntrustPaneCombi(QWidget* Sheet, TDeskPane* InstrPane);
TfrmMainEntrustQuery* CreateEntrustPaneSingle(QWidget* Host, TDeskPane* InstrPane);
TfrmMainEntrustQuery* CreateEntrustPaneMulti(QWidget* Host, TDeskPane* InstrPane);
TfrmMainEntrustQuery* CreateEntrustPaneRapid(QWidget* Sheet);
TfrmMainEntrustQuery* CreateEntrustPaneSpreadTrade(QWidget* Sheet);

// The trading desk's entrust page gets its pane from here.
void InstallEntrustPaneFactories();

}  // namespace orders
