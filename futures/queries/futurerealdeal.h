#pragma once
// "成交查询" of the futures desk: the deals of the operator's futures entrusts of today or of
// earlier days, a page of 100 at a time, single, by entrust, by contract or by contract and
// direction under summary rows, with fees, clear balance, cost price and footer sums.

#include "futures/queries/ftrsearchforms.h"
#include "futures/queries/futureunitconditions.h"
#include "futures/queries/futureunitgrid.h"
#include "orders/queries/unitquerybase.h"

class QLabel;
class TKwDataSet;

namespace futures {

// en_clear_balance and en_cost_price of the current row: the deal balance plus the fees for a
// buying direction, less them otherwise; nothing for an empty or mixed direction.
void CalcClearBalance(TKwDataSet* Deals, const TFtrQueryCaches& Caches);

class TfrmFutureRealDeal : public orders::TfrmUnitQueryBase {
    Q_OBJECT
public:
    explicit TfrmFutureRealDeal(QWidget* owner = nullptr);
    ~TfrmFutureRealDeal() override;

    QWidget* pnlPageInfo;
    QLabel* txtPageInfoCount;

    // 0 single deals, 1 by entrust, 2 by contract, 3 by contract and direction.
    int Mode = 0;
    int LoadedMode = 0;
    int RowsOnPage = 0;
    bool KeepView = false;
    TFtrQueryTables Tables;
    QString CondList;
    QString LocatedCode;
    TfrmFtrSearchFormUnitRealDeal* SearchForm = nullptr;
    TFtrQueryCaches Caches;
    std::function<int()> ScreenWidth;

    // Its one trace hook; tracing is off in this window.
    virtual void WriteTrace(const QString&) { }

    void CompleteRows();
    // The summary rows of the layer mode over the page's rows.
    void GroupDeals();
    void FinishLoading();
    void ShowPageCount();

    void bcShowModelChange();
    void bcstckcdQueryValidate();
    void PagerPageChanged();

protected:
    void FormShow() override;
    orders::TfrmSearchFormBase* SearchDialog() override;
    void LoadQuery(bool FromDialog) override;
    void RestoreViewState() override;

private:
    void setupUi();
    void FormCreate();
    void QueryDataPage();
    void kwtrqrybaseBeginBuildTree(TDBTreeNode* Root);
    void ApplyModeColumns();
};

}  // namespace futures
