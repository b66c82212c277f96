#pragma once
// The instruction pane the trading windows embed: the lines of the instructions dispensed to
// the logged-in trader, one top row per instruction (a summary row over several lines), with
// entrusted, dealt and left amounts and the execution state, filtered by four status boxes.
// Ticked or chosen lines go to the host's tickets through the selection events.

#include "orders/queries/formmaindetailbase.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QColor>
#include <QRect>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QTimer;
class QToolButton;
class TBizUnpacker;
class TKwCheckBox;
class TSubscribe;
class TTreeRowData;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TDataPushItemInstrAdd;
class TDataPushItemRealDeal;

// One instruction line as the pane hands it to a ticket, in the order the tickets read it.
struct RMainInstrData {
    qint32 L_FUND_ID = 0;
    qint32 L_ASSET_ID = 0;
    qint32 L_COMBI_ID = 0;
    QString VC_INTER_CODE;
    QString VC_REPORT_CODE;
    QString VC_STOCK_NAME;
    QString C_MARKET_NO;
    QString C_ENTRUST_DIRECTION;
    QString c_stock_type;
    QString c_instruction_status;
    QString c_dispense_status;
    QString c_approve_status;
    QString C_ENTRUST_EXECUTE_STATUS;
    double EN_PRICE1 = 0;
    double L_AMOUNT = 0;
    double L_ENTRUST_AMOUNT = 0;
    qint32 L_DAILY_INSTRUCTION_NO = 0;
    qint32 L_INDEX_DAILY_MODIFY = 0;
    QString C_PRICE_TYPE;
    // The last record of a hand-over of several ticked lines.
    bool LastRow = false;
    QString vc_currency_no;
    QString VC_TRADE_CURRENCY_NO;
    double L_BUY_UNIT = 0;
    double L_SALE_UNIT = 0;
    double EN_UPLIMITED_PRICE = 0;
    double EN_DOWNLIMITED_PRICE = 0;
    QString c_asset_class;
    double en_interest = 0;
    QString C_NET_PRICE;
    double EN_YESTERDAY_CLOSE_PRICE = 0;
    double en_last_price = 0;
    double en_uplimited_ratio = 0;
    double en_downlimited_ratio = 0;
    qint32 l_end_date = 0;
};

class TfrmMainInstrQuery : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmMainInstrQuery(QWidget* owner);
    ~TfrmMainInstrQuery() override;

    QWidget* pnlbottem;
    QPushButton* btnRefreshPrice;
    QWidget* pnlChkBox;
    TKwCheckBox* chkListEntrustUnCompleted;
    TKwCheckBox* chkListEntrustCompleted;
    TKwCheckBox* chkListDealCompleted;
    TKwCheckBox* chkListAdventInstr;
    TKwCheckBox* chkSelAll;
    QPushButton* btnShowLogMsg;
    QWidget* ImageSplitter;
    QToolButton* spbtnCollapse;
    QToolButton* spbtnExpand;
    QWidget* pnlTmp;

    QString DirectionLimit;
    QString LayoutKey;
    int RatioDecimals = 0;
    QString EndDateMode = QStringLiteral("0");
    QString DispensedOnly = QStringLiteral("0");
    int AccountMode = 1;
    bool KeepPosition = false;
    QString LockName;
    trendform::TFrmTrendForm* TrendForm = nullptr;
    using TInstrSelected = std::function<void(QObject* Sender, RMainInstrData& Data)>;
    TInstrSelected OnInstrSelected, OnInstrSelected2, OnInstrSelected3;

    void SetDirectionLimit(const QString& Value);
    void ClickRefresh();
    void QueryData() override;
    void AfterRefresh() override;
    virtual void SaveGridLayout();
    virtual void LoadGridLayout();

    // The load: the statement, the local twin of its status filter, the derived fields of
    // every row, the summary rows and the tree.
    QString BuildInstrQuerySql() const;
    QString BuildStatusFilterSql() const;
    bool RowPassesStatusFilter(TKwDataSet* Query = nullptr, bool AlsoInTree = false);
    void kwqrybaseAfterOpen();
    void BuildSummaryRows();
    void kwtrqrybaseBeginBuildTree(TDBTreeNode* Node);
    void SetRowIdentity(TKwDataSet* Query);

    // Local changes of the module's own sends ("1") and modifies ("3") to instruction lines.
    void ApplyLocalInstrData(std::vector<RSubscribeInstrData>& Records, int High, const QString& Kind);
    bool RecalcSummaryRow(TKwDataSet* DataSet);
    void DumpInstrRow(TKwDataSet* DataSet = nullptr);
    // The source row of a line by its keys (a summary row is never one); 0 when not loaded.
    int FindLineRow(qint64 Instruction, qint64 Index, const QString& InterCode, qint64 AssetId);

    // Pushed changes: six subscriptions under the operator, a burst's first five applied at
    // once and the rest of 1004 and 1003 cached for the timer; the other types at once.
    std::unique_ptr<TSubscribe> sbscrbInstr;
    QTimer* tmrSvrDataPsuh;
    TPushThrottle PushThrottle;
    void SubscribeInstrPush();
    void ReceiveInstrPush(const QString& MsgType, TBizUnpacker* Packet);
    void tmrSvrDataPsuhTimer();
    // The backlog left after one timed pass.
    int ProcessCachedPush();
    int CountCachedPush() const;
    void ApplyDealPacket(TBizUnpacker* Packet);
    void ApplyInstrIssuedPacket(TBizUnpacker* Packet);
    void ApplyInstrModifiedPacket(TBizUnpacker* Packet);
    void ApplyInstrCancelledPacket(TBizUnpacker* Packet);
    void ApplyWasteCancelPacket(TBizUnpacker* Packet);
    void ApplyResendPacket(TBizUnpacker* Packet);
    // 1 applied (or dropped), 2 nothing open, 3 kept for a later pass.
    int ApplyDealItem(std::unique_ptr<TDataPushItemRealDeal>& Item, bool FromCache);
    int InsertPushedInstruction(const TDataPushItemInstrAdd& Item);
    std::deque<std::unique_ptr<TDataPushItemInstrAdd>> InstrAddQueue, InstrAddWork;
    std::deque<std::unique_ptr<TDataPushItemRealDeal>> DealQueue, DealWork;

    // Check marks by instruction, index, code and combination around a rebuild.
    QStringList CheckMarkList;
    void SaveCheckMarks();
    void RestoreCheckMarks();

    // The trend chart beside the combination window's pane follows the line the cursor rests
    // on for two ticks of Timer1 (300 ms), never a mixed summary row.
    QTimer* Timer1;
    QString LastTrendCode;
    bool ScrollPending = false;
    int ScrollTicks = 0;
    int QuoteRequestId = 0;
    void Timer1Timer();

    // Check marks: a summary row's mark goes to its lines, a line's back to its summary row
    // (empty when its lines differ), on message 1151 after a change.
    void PropagateCheckMark();
    // Every ticked line to OnInstrSelected in tree order, the last flagged.
    void SendCheckedInstructions(QObject* Sender);
    void chkSelAllClick();
    // The ticked lines' last prices read again; the load's end (1190, 2) re-enables the pane.
    void btnRefreshPriceClick();
    TKWQuery* kwqryrelastprice;

    // The tree's current row as a hand-over record.
    void GetInstrInfo(RMainInstrData& Data);
    // The text colour of a line: the "成交完成" box's for a dealt line, else the "委托完成"
    // box's for an entrusted one.
    QColor RowTextColour(const QString& DealStatus, const QString& EntrustStatus) const;
    // The hint of a status or push-mark cell, empty for other cells.
    QString StatusHint(int Row, int Column) const;
    // The grid's footer cell of a column: the classification nodes and securities under the
    // first, the whole sums of the four amounts under theirs, nothing elsewhere.
    QString FooterText(int Column, Qt::Alignment& Align) const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // Runs the selection events the way the host asks (the trading desk's rule).
    virtual void StatusBoxClicked();
    void BeginLoading();
    void LoadInstructions();
    void EndLoading();

private:
    void setupUi();
    void FormCreate();
    void AddColumns();
    struct TFilterStates {
        bool UnCompleted = true, Completed = false, DealCompleted = false, Advent = false, SelAll = false;
    };
    TFilterStates ReadFilterStates() const;
    void PutFilterStates(const TFilterStates& States);
    TFilterStates filterStates_;
    bool applyingStates_ = false;
    void RefreshCheckedLastPrices();
    void kwtrqrybaseAfterScroll();
    bool SwitchTrend();
    bool trendShown_ = false;
    bool forceTrendSwitch_ = true;
    bool propagating_ = false;
    QString checkedKey_;
    bool selAllState_ = false;
    struct TInstrFields;
    const TInstrFields& LineFields(TKwDataSet* Query);
    std::unique_ptr<TInstrFields> lineFields_, otherFields_;
    void ApplyPushDirect(const QString& MsgType, TBizUnpacker* Packet);
    // The ratios, mark, statuses and key of the edited line posted, its tree row and summary
    // row following.
    void PostLineChange(int Row);
    // A change of rows with the check marks and the tree's state kept around the rebuild.
    void RebuildAround(const std::function<void()>& Change);
    void StartPushTimer();
    void CloseWhenEmpty();
    // The tree row of the current source row gets the figures a change touches.
    void CopyCurrentRowToTree();
    // Source rows of lines by their keys and tree rows by source row, made again after a change
    // of rows.
    void IndexRows();
    TTreeRowData* TreeRowOf(int RecNo);
    std::unordered_multimap<QString, int> lineRows_;
    std::vector<TTreeRowData*> treeRows_;
    bool indexStale_ = true;
};

// The ratio bar of a line's cell: the dealt part, the entrusted part not dealt, the rest, and
// the two percentages in the pane's decimals.
struct TRatioBar {
    QRect Dealt, Entrusted, Rest;
    QString DealText, EntrustText;
};
TRatioBar LayoutRatioBar(const QRect& Cell, double DealRatio, double EntrustRatio, int Decimals);
void PaintRatioBar(QPainter* Canvas, const TRatioBar& Bar);

// A check mark as the tree keeps its text.
bool CheckMarkTicked(const QString& Text);

// Every row of the tree below Node, depth first in tree order.
void ForEachTreeRow(TjwTreeNode* Node, const std::function<void(TjwTreeNode*)>& Visit);

// The open instruction panes (not owned) and the lock their pushed records take.
std::vector<TfrmMainInstrQuery*>& InstrQueryPanes();
std::mutex& InstrQueryPaneLock();

// The combination window's pane on its tab sheet, owned by the sheet.
TfrmMainInstrQuery* CreateInstrQueryPaneCombi(QWidget* Sheet, trendform::TFrmTrendForm* TrendForm, int RatioDecimals);

void FocusInstrQueryGrid(TfrmMainInstrQuery* Pane);

// The execution statuses of the current row of DataSet (kwqrybase when nil) from its figures;
// the caller edits and posts.
void SetExecuteStatuses(TKwDataSet* DataSet, qint64 Dealt, qint64 Entrusted, qint64 Amount);

// Hands local records to every open pane: under the panes' lock, or without it for callers
// already holding it. Installs the locked one as the order services' hand-over.
void PushInstrDataToQueryPanesLocked(std::vector<RSubscribeInstrData>& Records, int High, const QString& Kind);
void PushInstrDataToQueryPanesUnlocked(std::vector<RSubscribeInstrData>& Records, int High, const QString& Kind);
void InstallInstrPaneHandOver();

}  // namespace orders
