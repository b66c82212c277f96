#pragma once
// "新监控平仓": the risk desk's monitor of the company's margin-loan units. The upper grid lists
// the units (and a summary row per borrower of several units) with assets, loan, lines and
// ratios, filtered by thirteen boxes; the lower tabs follow the current unit: its trade
// operator's positions beside an entrust ticket, the close-out entrusts and deals, the quotes
// and a borrower's units.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"
#include "orders/margin/loanmonitorrules.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QSoundEffect;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class TGridFooter;
class TGridPrinter;
class TKwCheckBox;
class TKwDataSetModel;
class TKWQuery;
class TPageControl;
class TTabSheet;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TEntrustWithdrawService;
class TQuickQueue;
class TSingleEntrust;
class TfrmMainEntrustQuery;
class TfrmMainRealDeal;
class TfrmUnitStockForLoanManage;
class TfrmUnitStockViewLeaf;
class TfrmUnitStockViewRoot;

// The three monitors share one window; their differences follow the kind.
enum class TLoanWindowKind {
    Newest,           // "新监控平仓": borrower summaries and group detail
    UnitLevel,        // "监控平仓": one row per unit, a totals footer, a choice of position view
    FirstGeneration,  // "借贷管理": assets, lines and status computed from the queried amounts
};

class TfrmLoanManageNewMore : public TKwForm {
    Q_OBJECT
public:
    static constexpr const char* kQueryName = "LoanManageNewQuery_NewMore";
    static constexpr const char* kLayoutFile = "loan";
    // A position key shown this long ago is shown again even when unchanged.
    static constexpr qint64 kPositionKeyMs = 60001;

    explicit TfrmLoanManageNewMore(QWidget* owner = nullptr);
    ~TfrmLoanManageNewMore() override;
    TLoanWindowKind Kind() const { return kind_; }

    QWidget* pnlTop;
    QPushButton *btnSetParam, *btnRefresh, *btnAdvQuery, *btnMoreOpt;
    QPushButton *btnRemoveRight, *btnRecoverRight, *btnLimitBuy, *btnRecoverBuy, *btnFrozenOper, *btnProduceDrawEntrust,
        *btnSendMessage, *btnProduceEntrust;
    // The first monitor's own buttons for what "更多..." holds in the others.
    QPushButton *btnPrint = nullptr, *btnExport = nullptr, *btnFieldSelect = nullptr;
    // The counter line of the last message pass, lbl1 to lbl7.
    QLabel* lblCount[7];
    // Shown while the mouse is over the counter line; a click hides the line until the next pass.
    QToolButton* btnHideCount = nullptr;
    QMenu* pmMoreOpt;
    // The grid's popup: rights, deal flags and "处理清空".
    QMenu* pmChange;
    QAction *mniSendgMsg = nullptr, *mniRemoveRight, *mniRecoverRight, *mniDoDeal = nullptr, *mniDoDeal1 = nullptr,
            *pmClear = nullptr, *mniProduceEntrust = nullptr;
    // A box the window's kind does not have stays nullptr.
    TKwCheckBox *chkNormal = nullptr, *chkWarning = nullptr, *chkStop = nullptr, *chkHolding1 = nullptr,
                *chkHolding0 = nullptr, *chkC_OPFUNDRIGHT = nullptr, *chkgruop1 = nullptr, *chkgroup0 = nullptr,
                *chkOperator1 = nullptr, *chkOperator0 = nullptr, *chkStockOpright = nullptr, *chkDealFlag1 = nullptr,
                *chkDealFlag0 = nullptr, *chkIsFrozen0 = nullptr, *chkIsFrozen1 = nullptr, *chkLoan1 = nullptr,
                *chkLoan0 = nullptr;
    TKWQuery* kwqryAsset;
    TKwDataSetModel* assetModel;
    QTableView* DBGridEh1 = nullptr;
    QSplitter* splMain;
    QWidget* pnlLower;
    TPageControl* pgcBottom;
    TTabSheet *tsUnitStock, *tsEntrust, *tsRealDeal, *tsHq, *tsGroupDetail;
    QSplitter* splUnitStock;
    QWidget *pnlUnitStock, *pnlEntrustForm;
    // On the splitters: the lower panel hidden and shown, the ticket beside the positions too.
    QToolButton *btnCollapse, *btnExpand, *btnCloseEntrust, *btnExpandEntrust;
    TKWQuery* qryGroupDetail = nullptr;
    TKwDataSetModel* groupModel = nullptr;
    QTableView* grdGroupDetail = nullptr;
    // The totals under the unit list (not in the newest monitor).
    TGridFooter* grdFooter = nullptr;
    QTimer *tmrInterval, *tmrScroll;
    TGridPrinter* Printer;

    TfrmUnitStockForLoanManage* UnitStock = nullptr;
    // The local position store's view, when the kind and system parameter 70031 choose it.
    TfrmUnitStockViewRoot* LeafRoot = nullptr;
    TfrmUnitStockViewLeaf* Leaf = nullptr;
    TfrmMainEntrustQuery* EntrustPane = nullptr;
    TfrmMainRealDeal* DealPane = nullptr;
    trendform::TFrmTrendForm* TrendForm = nullptr;
    TSingleEntrust* Ticket = nullptr;

    // The advanced condition dialog: 0 with the rows replaced on OK, -1 on cancel.
    std::function<int(int, TConditionPacket&, int)> AdvancedDialog;
    TConditionRows cdsCondition;
    QString BaseCondition, AdvancedCondition = QStringLiteral("1=1");
    bool Busy() const { return busy_; }
    bool FirstQueryPending() const { return firstQueryPending_; }
    int CloseOutWorkers() const { return workers_; }
    int CloseOutBatch() const { return batch_; }
    QString PositionKey() const { return positionKey_; }
    // The unit the leaf view is filtered to ("0": a row without one).
    QString LeafUnit() const { return leafUnit_; }
    bool QueryAfterOpen() const { return queryAfterOpen_; }
    bool OpenQueryPending() const { return openQueryPending_; }
    // How many times the list was queried, and how long the first monitor's last status pass took.
    int QueriesRun() const { return queriesRun_; }
    qint64 StatusPassNs() const { return statusPassNs_; }
    // The footer cell of a field: the sum, or the row count in the first column.
    QString FooterText(const QString& Field) const;

    TLoanFilterBoxes Boxes() const;
    void btnRefreshClick();
    void btnAdvQueryClick();
    void btnSetParamClick();
    virtual int AskAdvancedConditions();
    // The filter of the boxes, applied to the loaded rows.
    void ApplyFilter();
    void chkNormalClick();
    // One value per selected row (the current counts); summary rows give their borrower's
    // units when collecting l_asset_id, borrower ids carry "|" and the name.
    QStringList CollectSelected(const QString& Field);
    // The chosen units' ids as a list for a statement; empty when none, or after the box when
    // they could not be read.
    QString SelectedUnitIds();
    void LoadMonitorParams();
    void tmrIntervalTimer();
    void tmrScrollTimer();
    void actRefreshExecute();
    void actCtrlAExecute();
    void btnCollapseClick();
    void btnExpandClick();
    // The ticket panel beside the positions hidden (its width kept) or given its width back.
    void SetEntrustPanelShown(bool Shown);
    // Takes away (Freeze) or gives back right "2" of the selected units' trade operators.
    void ChangeUnitRights(bool Freeze);
    // toperator.c_stock_opright of the selected trade operators: "1" limits their buying.
    void SetBuyLimit(bool Limit);
    void FreezeOperators();
    // The selected borrowers handled ("1") or not ("0"); All: every borrower of the company
    // cleared.
    void SetDealFlags(const QString& Flag, bool All);
    // "一键撤单": the open entrusts of the selected units that are not close-outs, withdrawn
    // after their count per unit is confirmed.
    void btnProduceDrawEntrustClick();
    // "发送通知" on the current row.
    void btnSendMessageClick();
    // After the status pass: the automatic messages due, queued for at most five senders.
    void MessagePass();
    // The alarm: on with "LoanMonitor"/"SoundWarn", its .wav from "SoundFile"; a status pass that
    // finds a unit at a line leaves it pending, and only a timer's query plays it.
    bool SoundWarn() const { return soundWarn_; }
    QString SoundFile() const { return soundFile_; }
    bool SoundPending() const { return soundPending_; }
    int AlarmsPlayed() const { return alarmsPlayed_; }
    // "借贷管理"'s own alarm, the program's config/SoundWarn.wav: played once by each status pass
    // that finds a unit at its stop value.
    QString DefaultSoundFile() const { return defaultSoundFile_; }
    int DefaultAlarmsPlayed() const { return defaultAlarmsPlayed_; }
    bool AutoRefresh() const { return autoRefresh_; }
    bool AutoSendMsg() const { return autoSendMsg_; }
    bool ConfirmMsg() const { return confirmMsg_; }
    bool AutoRemoveRight() const { return autoRemoveRight_; }
    TLoanMessagePass& Messages() { return *messages_; }
    int RunningSenders() const;
    static constexpr int kMaxSenders = 5;
    // The message queue and the running-sender count the senders share with the window.
    struct TSenders;
    // A close-out or withdrawal under way: a second one does not start.
    bool RunActive() const { return runActive_; }
    // "一键平仓": the selected units' available positions sold at their rules' prices, confirmed,
    // then sent by W workers of B records each; the results are listed and handed to the panes.
    void btnProduceEntrustClick();
    // The state a close-out shares with its workers.
    struct TCloseOutRun;
    // The service calls of the last close-out.
    int CloseOutCalls() const;
    // A rule of tloanpriceset: by market, asset class and direction, the price type and quote.
    struct TPriceRule {
        QString Market, AssetClass, Direction, PriceType, Quote;
    };
    const std::vector<TPriceRule>& PriceRules() const { return priceRules_; }

protected:
    TfrmLoanManageNewMore(TLoanWindowKind Kind, QWidget* owner);
    void showEvent(QShowEvent* e) override;
    // The boxes are kept when the window closes, before the shell gets round to freeing it.
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupUi();
    void CreatePanes();
    void RunQuery();
    void BeginLoading();
    void EndLoading();
    void StatusPass();
    void AfterScroll();
    QString UnitsOfBorrowers(const QString& BorrowerIds, bool Single);
    void ReadBoxes();
    void WriteBoxes();
    void LayColumns();
    void FollowLeafUnit();
    void FirstGenerationPass();
    void LoadSoundSettings();
    bool LoadPriceRules();
    void CloseOutWorkerEnded();
    // The workers of a close-out still sending keep the window until they are done.
    void WaitForCloseOut();
    void ReportCloseOut();
    bool FreezeUnitRights(const QString& ids, TCloseOutRun& run);
    void StartCloseOutWorkers(const std::shared_ptr<TCloseOutRun>& run);
    void EndRun();
    void MarkSoundPending();
    void PlayAlarm();
    void PlaySound(const QString& File);
    bool Newest() const { return kind_ == TLoanWindowKind::Newest; }
    bool UnitLevel() const { return kind_ == TLoanWindowKind::UnitLevel; }
    bool FirstGeneration() const { return kind_ == TLoanWindowKind::FirstGeneration; }

    TLoanWindowKind kind_ = TLoanWindowKind::Newest;
    QString leafUnit_, appliedUnit_;
    bool queryAfterOpen_ = true, openQueryPending_ = true;
    int queriesRun_ = 0;
    qint64 statusPassNs_ = 0;
    // The first monitor's verdict of the lines per loaded row, which the message pass tests.
    std::vector<int> lineStatus_;
    bool busy_ = false;
    bool firstQueryPending_ = true;
    bool mouseHeld_ = false;
    bool shown_ = false;
    bool laid_ = false;
    bool gridHadFocus_ = false;
    // The heights and widths the panels had when their buttons hid them.
    bool lowerClosed_ = false, entrustClosed_ = false;
    int lowerHeight_ = 255, entrustWidth_ = 520;
    int keptTop_ = -1, keptRow_ = -1;
    QString curAsset_, curBorrower_, curOperator_;
    QString positionKey_;
    QElapsedTimer positionShown_;
    bool autoRefresh_ = false;
    int intervalSec_ = 5;
    int workers_ = 5, batch_ = 100;
    int accountMode_ = 1;
    QString companyNo_, operatorNo_;
    std::unique_ptr<TQuickQueue> sendQueue_;
    std::shared_ptr<TSenders> senders_;
    std::unique_ptr<TLoanMessagePass> messages_;
    bool autoRemoveRight_ = false, autoSendMsg_ = false, autoEntrust_ = false, confirmMsg_ = false;
    std::unique_ptr<TEntrustWithdrawService> withdraw_;
    bool runActive_ = false;
    std::vector<TPriceRule> priceRules_;
    std::shared_ptr<TCloseOutRun> closeOut_;
    int workersLeft_ = 0;
    bool soundWarn_ = false, soundPending_ = false;
    QString soundFile_;
    int alarmsPlayed_ = 0;
    QString defaultSoundFile_;
    int defaultAlarmsPlayed_ = 0;
    // Made at the first alarm: no window without one touches the audio devices.
    QSoundEffect* sound_ = nullptr;
    bool waitCursor_ = false;
};

}  // namespace orders
