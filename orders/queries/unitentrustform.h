#pragma once
// "委托查询": the operator's entrusts of today or of past days from the menu, page by page or
// all at once, single or grouped by batch, instruction or security and direction under heads
// with merged values, filtered by four status boxes, with footer sums, print, export and the
// withdraw of selected entrusts or whole groups.

#include "orders/queries/searchformunitentrust.h"
#include "orders/queries/unitquerybase.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
class QToolButton;
class TKwCheckBox;

namespace orders {

struct RWithdrawItem;
class TEntrustWithdrawService;

class TfrmEntrust : public TfrmUnitQueryBase {
    Q_OBJECT
public:
    explicit TfrmEntrust(QWidget* owner = nullptr);
    ~TfrmEntrust() override;

    QToolButton* btnLocat;
    QWidget* pnlPager;
    QToolButton* btnShowMode;
    QLabel* txtPagerInfo;
    QWidget* pnlEntBut;
    QToolButton* sbSetParam;
    QWidget* pnlCheckBox;
    TKwCheckBox* chkUnComple;
    TKwCheckBox* chkwithdraw;
    TKwCheckBox* chkWaste;
    TKwCheckBox* chkfinish;
    QToolButton* btnWithDrawSelected;
    QTimer* tmrHintControl;

    // 0 single, 1 batch, 2 instruction, 3 security and direction.
    int Mode = 0;
    int LoadedMode = 0;
    bool KeepTreeState = false;
    TEntrustBoxes Boxes;
    // Entrusts shown in the tree (heads made here not counted).
    qint32 ShownCount = 0;
    QString DebugLog;
    TfrmSearchFormUnitEntrust* SearchForm = nullptr;

    virtual void LogText(const QString& Text);

    void PagerPageChanged();
    void CountAndFetch();
    void FinishLoading();
    // The heads of the chosen grouping over the fetched rows (reused heads of an earlier build
    // rewritten or deleted), then the tree.
    void GroupEntrusts();
    QString BuildConditions() const;
    bool RowPasses(const QString& Status) const { return EntrustStatusPasses(Status, Boxes); }
    void ShowPageInfo();

    void btnShowModeClick();
    void bcShowModelChange();
    void StatusBoxClick();
    void btnWithDrawSelectedClick();
    void bcstckcdQueryValidate();
    void btnLocatClick();
    void dbgrdhbaseTitleClick(int Column);
    void DescriptionDoubleClick();

    // The withdraw items of the selected rows, heads standing for their members; the refusals
    // go to Refusals. Exposed for the window's withdraw.
    std::vector<RWithdrawItem> CollectWithdrawItems(QString& Refusal);

protected:
    void FormShow() override;
    void WritePaneLog(const QString& Text) override { LogText(Text); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    TfrmSearchFormBase* SearchDialog() override;
    void LoadQuery(bool FromDialog) override;
    void RestoreViewState() override;

private:
    void setupUi();
    void FormCreate();
    void FillModes();
    void RestoreModeLock();
    void ReadBoxes();
    void SetBoxes();
    void BuildTree(TDBTreeNode* Root);
    void ApplyModeColumns();
    std::unique_ptr<TEntrustWithdrawService> withdrawService_;
};

}  // namespace orders
