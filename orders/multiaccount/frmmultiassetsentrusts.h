#pragma once
// "组合分析": the portfolio page of the portfolio analysis window. The holdings and cash of
// every unit the trader may trade as the combination tree, with current ratios, sellable and
// buyable figures and the units' warning and stop lines; a typed amount or ratio on a
// security becomes a whole-lot order with its price. Units are filtered by their lines and
// exported to a workbook.

#include "orders/combi/frmmultiassetscombi.h"
#include "orders/multiaccount/portfoliorows.h"

#include <QHash>

#include <memory>
#include <vector>

class QCheckBox;
class QSpinBox;
class QTimer;

namespace orders {

class TfrmMultiAssetsEntrusts : public TfrmMultiAssetsCombi {
    Q_OBJECT
public:
    explicit TfrmMultiAssetsEntrusts(QWidget* owner = nullptr);
    ~TfrmMultiAssetsEntrusts() override;

    QWidget* pnlTop;
    QPushButton* btnRefesh;  // "查询"
    QToolButton* btnOpt;     // "+/_"
    QCheckBox* chkrightdata;
    QCheckBox* chkstop1;
    QCheckBox* chkstop2;
    QCheckBox* chkAutoRefresh;
    QSpinBox* spedtInterval;
    QPushButton* btnExport;
    QPushButton* kwsendmsg;        // "发送通知"
    QPushButton* kwbitfrozenoper;  // "冻结操作员"
    // "发送消息" in mode 1 (freeze) or 2 (notice), where the dimensions allow it.
    void OpenSendManagerInfo(int Mode);
    QTimer* tmrAutoRefresh;
    int HostMode = 0;

    // "查询": the holdings again, then the filters.
    void btnRefeshClick();
    // The portfolio query: the holdings read and the tree rebuilt with Loading set throughout;
    // it ends in step 1, or 10 with the error.
    void QueryPortfolio();
    // The source without rows, the tree over it and the tick columns: the page's first show.
    void OpenEmptyPortfolio();
    // After a query or a filter's rebuild: the layers, group and cash rows numbered and figured,
    // then the units' lines and the buyable amounts.
    void NumberTreeLayers();
    void tmrAutoRefreshTimer();
    void chkAutoRefreshClick();
    // Leaving the page's tab stops the refresh; coming back starts it when it is checked.
    void StopRefresh();
    void ResumeRefresh();
    // A filter box: the tree again over the rows as loaded, then the filter.
    void chkrightdataClick();
    void ApplyStopFilter();
    void btnExportClick();
    // Units (level-2 rows) to a workbook; false with the message shown.
    bool ExportUnitsToExcel(const QString& FileName);

    // The operator's own set of type "3", else the defaults.
    void LoadParamSet();
    void OpenPortfolioSets();
    // "参数定制": the set dialog of type 3, then the set again.
    void sbSetParamClick();
    const std::vector<TCombiPriceRule>& PriceSets() const { return priceSets_; }
    bool Loading() const { return loading_; }
    // The cash rows after an order: Unit "0" only them, else also the unit's reserves.
    void RecomputeCashRows(const QString& Unit);
    void RecomputeReserves(const QString& Unit);
    std::vector<TBalanceLine> BalanceLines() const;
    // "单元名=1" warning, "=2" stop, for the units and first-level rows marked.
    Q_INVOKABLE QStringList MarkedRows();
    // The price types a security row offers, "code|name": the market's for its direction (for a
    // row without one, those of its class: stocks, or bonds), else limit only.
    QStringList PriceTypeList(TTreeRowData* Row);
    // A type chosen from the list: refused when a buy would pass the unit's cash; a market-price
    // type prices the row at the last price.
    bool PriceTypeChosen(TTreeRowData* Row, const QString& Entry);
    // The picture mark of a row: 0 none, 1 warning, 2 stop.
    int RowMark(TTreeRowData* Row);
    // "1": typed buys are checked against the unit's cash, typed sales against the sellable amount.
    QString CheckEnableBalance = QStringLiteral("1");
    QString CheckEnableAmount = QStringLiteral("1");
    // The group edit being shared: set up by the ratio and amount edits of a group row.
    const TShareAccumulators& ShareAccumulators() const { return share_; }

    // "试算风险": one risk record per security row that would become an entrust, in one batch.
    void btnRiskCheckPortfolio();
    void RunPortfolioRiskTrial();
    // "生成委托": suspended question, checks, confirmation, one call to "svc_entrustcombi",
    // the results, the portfolio again.
    void btnOkPortfolio();
    void ValidateEntrustRows();
    void BuildPendingEntrusts();
    void ConfirmAndSend();
    void SendPortfolioEntrusts();
    void ShowSendResult();
    const std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& PendingEntrusts() const { return pending_; }
    const QStringList& ErrorRows() const { return errorRows_; }
    const QStringList& WarningRows() const { return warningRows_; }
    const QStringList& SuccessRows() const { return successRows_; }
    const QStringList& FailureRows() const { return failureRows_; }
    int EntrustRowCount() const { return entrustRowCount_; }
    bool GenerateBusy() const { return generateBusy_; }
    int LastResultCode() const { return lastResult_; }
    // The risk records of the last trial.
    const std::vector<std::unique_ptr<IN_RISK>>& PortfolioRiskRecords() const { return risk_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void WMCombiStep(int Step) override;
    // Every load the combination window starts is the portfolio query here.
    void LoadPositions() override { QueryPortfolio(); }
    void RowOrderEdited(int Kind, double Value, TTreeRowData* Row) override;
    void UnitsListed(const QString& List) override;
    void FlagEdited(TTreeRowData* Row, const QString& Field) override;
    void TemplateGroupStarts(TTreeRowData* Group) override;
    void TemplateRowOrder(TTreeRowData* Row) override;

private:
    void SetUpPage();
    void SetUpEditing();
    // A typed ratio, amount or price checked: refused with its message, or its value to keep.
    void CheckTypedValue(TTreeRowData* Row, const QString& Field, bool& CanEdit, QVariant& NewValue);
    // One child's part of a group's edit (the tree walks the children).
    void ShareOver(TTreeRowData* Child, const QString& Field, double GroupNew, double Leave, double RowValue,
                   double& NewValue);
    TShareRow ShareRowOf(TTreeRowData* Row);
    void WriteShareRow(TTreeRowData* Row, const TShareRow& Before, const TShareRow& After, TShareEdit Edit);
    void NumberPortfolioRows();
    void SetUpDisplay();
    // The designed column order and the frozen columns.
    void ArrangeColumns();
    void WriteBalanceLines(const std::vector<TBalanceLine>& Lines);
    bool UnitLayout() const;
    bool ModeOneLayout() const;
    TTreeRowData* RowAt(int VisibleRow);
    QString FieldText(int VisibleRow, const char* Field, const QString& Stored);

    struct TStopLine {
        QString Fund;
        double Warning = 0, Stop = 0, BeginAsset = 0;
    };
    // The lines and initial assets of the units loaded, by unit.
    QHash<QString, TStopLine> stops_;
    std::vector<TCombiPriceRule> priceSets_;
    TPortfolioLookups lookups_;
    TShareAccumulators share_;
    // What a generation and a trial keep between their steps.
    struct TNextDay {
        bool Next = false;
        int Begin = 0, End = 0;
    };
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> pending_;
    std::vector<std::unique_ptr<IN_RISK>> risk_;
    QHash<int, TNextDay> nextDay_;
    QStringList errorRows_, warningRows_, successRows_, failureRows_;
    int entrustRowCount_ = 0, successCount_ = 0, failureCount_ = 0, lastResult_ = 0;
    // A trial's hits and their lines; the send's reply or failure text; the hint of step 2.
    QStringList RiskResultLines;
    int RiskHitCount = 0;
    bool removeSuspended_ = true, generateBusy_ = false;
    QString SendErrorText, ResultHint;
    QString pageError_;
    int singleCode_ = 0;
    QString singleMessage_;
    bool loading_ = false;
    bool shown_ = false;
};

}  // namespace orders
