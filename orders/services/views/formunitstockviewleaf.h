#pragma once
// The "持仓查询" grid of the trading desks: today's positions from the position store,
// paged, and other days' positions from the back office's history tables.

#include "framework/data/common/refnames.h"
#include "framework/data/query/kwrowplaces.h"
#include "orders/services/views/formdataviewleaf.h"
#include "orders/services/views/positionhooks.h"

#include <QColor>
#include <QDate>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class TGridFooter;
class TGridPrinter;
class TKWQuery;
class TPager;
struct TPagerInfo;

namespace orders {

class TUnitStockStoreEntity;
class TUnitStockStoreManager;
struct TRefreshDataInfoBase;
using TUnitStockEntities = std::vector<TUnitStockStoreEntity*>;

// The store the position views use: the process's one, unless another is set (nullptr: the
// process's again).
TUnitStockStoreManager& UnitStockViewStore();
void SetUnitStockViewStore(TUnitStockStoreManager* Store);

class TfrmUnitStockViewLeaf : public TfrmDataViewLeaf {
    Q_OBJECT
public:
    explicit TfrmUnitStockViewLeaf(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    ~TfrmUnitStockViewLeaf() override;

    static constexpr int kDefaultPageSize = 50;

    void EndLoading(const QString& text = QString()) override;
    void RefreshView() override;
    void AdjustColumns() override;
    void FormShow() override;
    void FormDestroy() override;

    void kwbtnBaseQueryClick();
    void kwbtnAdvQueryClick();
    void kwbtnPrintClick();
    void kwbtnExportClick();
    void kwbtnFieldSelectClick();
    void grdMainDblClick();
    void SetGridFilter(const QString& Text);
    void RunQuery();
    void ShowStoreData();
    void QueryHistory();
    void PagerChange(int Page);
    void UpdatePageInfo();
    void LoadProfitColors();
    // Store mode: the load-ended message, the registration and the store's callbacks.
    void WMLoadDataEnd();
    void RegisterWithStore();
    void ApplyDealChanges(const TUnitStockEntities& Records);
    void ApplyQuoteChanges(const TUnitStockEntities& Records);
    bool Registered() const { return !registrationPending_; }
    // The store's rows into the grid's dataset: kind 1 the pager's page, 2 every shown row.
    void FillFromStore(int Kind);

    // Whether RunQuery would query the history (the condition dialog's dates), and the
    // statement it would send.
    bool HistoryMode() const;
    QString HistorySql() const;
    QString HistoryCondition() const;

    void SetSingleEntrustHook(const TTakePositionHook& Hook) { singleHook_ = Hook; }
    void SetBatchEntrustHook(const TTakePositionHook& Hook) { batchHook_ = Hook; }
    // The condition dialog, made on first use; nullptr while the query panes have installed none.
    TPositionConditionDialog* ConditionDialog();
    TPositionConditionDialog* ExistingConditionDialog() const { return dialog_; }
    // Text of the footer cell of a field (logical column of the grid's model).
    QString FooterText(const QString& FieldName);
    QColor ProfitColor() const { return profit_; }
    QColor LossColor() const { return loss_; }
    int PageSize() const;
    // Off: each load takes every row the store hands the view, with no page bar; a host's filter
    // narrows them.
    void SetPaging(bool On);
    bool Paging() const { return paging_; }
    // A host's page size wins over the operator's setting; 0 or less gives the setting back.
    void SetPageSize(int Size);
    // Also the positions neither held nor traded today.
    void SetShowZeroAmount(bool Show);
    bool ShowZeroAmount() const { return showZero_; }
    // A fixed text in the footer cell of a field instead of its sum.
    void SetFooterCaption(const QString& FieldName, const QString& Text);
    int RecordTotal() const { return recordTotal_; }
    TPager* Pager() const { return pager_; }
    QString FilterText() const { return filterText_; }

    // Today as the main program tells it; tests pin it.
    std::function<QDate()> Today;

    QPushButton* kwbtnBaseQuery;
    QPushButton* kwbtnAdvQuery;
    QPushButton* kwbtnPrint;
    QPushButton* kwbtnExport;
    QPushButton* kwbtnFieldSelect;
    QLabel* txtPageInfo;
    TKWQuery* qryBase;
    TGridPrinter* prntMain;
    TGridFooter* grdFooter;

protected:
    bool event(QEvent* e) override;
    void setupUi();
    // The visible row of a unit-stock number, -1 when none. Units are indexed by row identity,
    // which a sort keeps: after rows moved only their places are read again.
    int RowOfUnit(qint64 UnitId);
    void InvalidateRowIndex() { rowIndexValid_ = false; }
    void InvalidateRowPlaces() { places_->Invalidate(); }
    void DefineStoreFields();
    void DefineQueryFields();
    void FillQueryNames();
    void RecalcQueryRows();
    // By upper-case field name.
    QColor CellColor(int Row, const QString& Field);
    std::optional<QString> CellText(int Row, const QString& Field, const QString& Value);
    void SumsDirty() { sumsValid_ = false; }
    double SumOf(const QString& FieldName);
    bool Lists(const TUnitStockStoreEntity& Record) const;

    QString gridLayoutName_;
    TStockPriceTexts priceTexts_;
    TPager* pager_ = nullptr;
    int storeTotal_ = 0;
    bool registrationPending_ = true;
    TPositionConditionDialog* dialog_ = nullptr;
    QString selectText_, conditionText_;
    double queryFloatTotal_ = 0, queryValueTotal_ = 0;
    TTakePositionHook singleHook_, batchHook_;
    QColor profit_ = Qt::red, loss_ = QColor(0, 128, 0);
    bool paging_ = true;
    int recordTotal_ = 0;
    QString filterText_;
    QHash<QString, double> sums_;
    bool sumsValid_ = false;
    std::unique_ptr<TRefreshDataInfoBase> refreshInfo_;
    QHash<qint64, int> rowOfUnit_;          // row sequence numbers
    std::unique_ptr<TKwRowPlaces> places_;  // of cdsMain's rows
    quint64 batchResorts_ = 0;              // the store's resorts when a batch of quotes started
    int movingFrom_ = -1, movingTo_ = -1;
    bool rowIndexValid_ = false;
    bool sortingOwnBatch_ = false;
    int unitColumn_ = -1;
    int hostPageSize_ = 0;
    bool showZero_ = false;
    QHash<QString, QString> footerCaptions_;
};

}  // namespace orders
