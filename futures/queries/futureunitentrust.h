#pragma once
// "委托查询" of the futures desk: the operator's futures entrusts of today or of earlier days,
// a page of 100 at a time, single, by batch or by contract and direction under summary rows,
// filtered by the four status boxes, with footer sums and the withdraw of the selected
// entrusts or whole groups.

#include "futures/queries/ftrsearchforms.h"
#include "futures/queries/futureunitconditions.h"
#include "futures/queries/futureunitgrid.h"
#include "orders/queries/unitquerybase.h"

#include <QItemSelection>

#include <memory>
#include <vector>

class QLabel;
class QTimer;
class QToolButton;
class TKwCheckBox;

namespace orders {
struct RWithdrawItem;
}

namespace futures {

class TFutureWithdrawService;

class TfrmFutureUnitEntrust : public orders::TfrmUnitQueryBase {
    Q_OBJECT
public:
    explicit TfrmFutureUnitEntrust(QWidget* owner = nullptr);
    ~TfrmFutureUnitEntrust() override;

    QToolButton* btnLocat;
    QWidget* pnlPager;
    QLabel* txtPagerInfo;
    QLabel* lblCount;
    QWidget* pnlCheckBox;
    TKwCheckBox* chkUnComple;
    TKwCheckBox* chkfinish;
    TKwCheckBox* chkwithdraw;
    TKwCheckBox* chkWaste;
    QToolButton* btnWithDrawSelected;
    QTimer* tmrHintControl;

    // 0 single, 1 by batch, 3 by contract and direction.
    int Mode = 0;
    int LoadedMode = 0;
    bool KeepTreeState = false;
    orders::TEntrustBoxes Boxes;
    TFtrQueryTables Tables;
    QString CondList;
    // Entrusts of the back office shown in the tree (summary rows not counted).
    int ShownCount = 0;
    int DescriptionWidth = 120;
    QString LocatedCode;
    TfrmFtrSearchFormUnitEntrust* SearchForm = nullptr;
    TFtrQueryCaches Caches;
    // The width of the screen the window opens on; a test pins it.
    std::function<int()> ScreenWidth;

    // The summary rows of the layer mode over the page's rows; it may run any number of times.
    void GroupEntrusts();
    // The rows of the page completed from the caches.
    void CompleteRows();
    void FinishLoading();
    void ShowPageCount();

    void bcShowModelChange();
    void ChkEntrustSelectClick();
    void btnWithDrawSelectedClick();
    void bcstckcdQueryValidate();
    void btnLocatClick();
    void DescriptionDoubleClick();
    void PagerPageChanged();
    // The withdraw items of the selected rows, a summary row standing for its group's open
    // entrusts; the refusal when there is none.
    std::vector<orders::RWithdrawItem> CollectWithdrawItems(QString& Refusal);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    orders::TfrmSearchFormBase* SearchDialog() override;
    void LoadQuery(bool FromDialog) override;
    void RestoreViewState() override;

private:
    void setupUi();
    void FormCreate();
    void CountAndFetch();
    void kwtrqrybaseBeginBuildTree(TDBTreeNode* Root);
    void ApplyModeColumns();
    void ReadBoxes();
    void SetBoxes();
    bool RowShown(const QString& Status) const { return orders::EntrustStatusPasses(Status, Boxes); }
    bool settingBoxes_ = false;
    QItemSelection keyMarked_;
    std::unique_ptr<TFutureWithdrawService> withdrawService_;
};

}  // namespace futures
