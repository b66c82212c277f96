#pragma once
// "持仓查询": the holdings of the operator's units one page at a time from the back office's two
// position-list named queries, with the cost, value and profit figures worked out here. The
// bulk-trade form narrows it by account, unit and investment type; the single-account form sets
// its page size and zero switch. A double-clicked row reports its unit and security.

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"

#include "instructions/fixedincome/bulkpositionfigures.h"

#include <QHash>

#include <functional>

class QLabel;
class QModelIndex;
class QTableView;
class TKWQuery;
class TPager;
struct TPagerSqlInfo;

namespace instructions {

using TPositionRowChosen = std::function<void(int AssetId, const QString& InterCode)>;

class TfrmUnitStockForInstr : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmUnitStockForInstr(QWidget* owner = nullptr);
    ~TfrmUnitStockForInstr() override;

    QTableView* grdMain = nullptr;
    QWidget *pnlMain = nullptr, *pnlFooter = nullptr, *pnlPager = nullptr;
    QLabel* txtPageInfoCount = nullptr;
    TKWQuery *qryBase = nullptr, *qryCount = nullptr;
    TDataGridModel* Model() const { return model_; }
    TPager* Pager() const { return FPager; }

    // Counts again and loads the current page; dropped while a load runs.
    void RefreshPositions();
    void Refresh() { RefreshPositions(); }
    // Column '1' account, '2' unit, '3' investment type; an empty value turns it off.
    void SetFilter(QChar Column, const QString& Value);
    void SetPageSize(int Size);
    void SetShowZeroAmount(bool Show);
    int PageSize() const { return FPageSize; }
    bool ShowZeroAmount() const { return FShowZero; }
    // Kept with the column; the grid has no footer row.
    void SetFooterCaption(const QString& FieldName, const QString& Text);
    QString FooterText(const QString& FieldName) const { return footers_.value(FieldName.toLower()); }
    void SetOnRowChosen(TPositionRowChosen Proc) { onChosen_ = std::move(Proc); }
    bool Busy() const { return FBusy; }
    int RowsOnPage() const { return FRowsOnPage; }

    // A cell's text as the grid draws it; Figure tells a right-aligned number.
    QString ShownText(const QModelIndex& Index, bool* Figure = nullptr) const;
    void grdMainDblClick();
    void OnPageChange();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BeginLoad();
    void CountRows();
    void LoadPage();
    void EndLoad();
    void FillComputedFields();
    void UpdatePageInfo();
    void LayColumns();
    TPositionFilters Filters() const;
    int OperatorNo() const;

    TDataGridModel* model_ = nullptr;
    TPager* FPager = nullptr;
    TPagerSqlInfo* FPagerSqlInfo = nullptr;
    TPositionFilters filters_;
    QHash<QString, QString> footers_;
    TPositionRowChosen onChosen_;
    int FPageSize = 50;
    int FRowsOnPage = 0;
    int keptRow_ = -1, keptScroll_ = 0;
    bool FBusy = false, FFirstShow = true, FShowZero = false, laid_ = false;
};

}  // namespace instructions
