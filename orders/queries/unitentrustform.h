#pragma once
// "委托查询": the operator's entrusts of today or of past days from the menu, page by page or
// all at once, single or grouped by batch, instruction or security and direction under heads
// with merged values, filtered by four status boxes, with footer sums, print, export and the
// withdraw of selected entrusts or whole groups.

#include "orders/queries/formmaindetailbase.h"
#include "orders/queries/searchformunitentrust.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
class QToolButton;
class TBaseControl;
class TBcStockCode;
class TKwCheckBox;
class TPager;
struct TPagerSqlInfo;

namespace orders {

struct RWithdrawItem;
class TEntrustWithdrawService;

class TfrmEntrust : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmEntrust(QWidget* owner = nullptr);
    ~TfrmEntrust() override;

    TBaseControl* bcShowModel;
    QToolButton* btnShowModelLock;
    TBcStockCode* bcstckcdQuery;
    QToolButton* btnLocat;
    QWidget* pnlFooter;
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
    TKWQuery* kwqryPager;
    QTimer* tmrHintControl;

    // 0 single, 1 batch, 2 instruction, 3 security and direction.
    int Mode = 0;
    int LoadedMode = 0;
    bool Busy = false;
    bool Shown = false;
    qint32 LoadCounter = 0;
    bool ShowAll = false;
    bool KeepTreeState = false;
    TEntrustBoxes Boxes;
    quint8 AccountMode = 1;
    quint8 InstructionMode = 2;
    qint32 ExportSetting = 0;
    // Entrusts shown in the tree (heads made here not counted).
    qint32 ShownCount = 0;
    bool Logging = false;
    QString DebugLog;
    TfrmSearchFormUnitEntrust* SearchForm = nullptr;
    TPager* Pager = nullptr;
    QString LockSection = QStringLiteral("TfrmEntrust");
    // Today's server date; a test pins it.
    std::function<QDate()> Today;

    virtual void LogText(const QString& Text);

    // A load: with the dialog ("高级查询") or without ("查询", the picker, the boxes).
    void StartQuery(bool ShowDialog);
    void PagerPageChanged();
    void CountAndFetch();
    void FinishLoading();
    // The heads of the chosen grouping over the fetched rows (reused heads of an earlier build
    // rewritten or deleted), then the tree.
    void GroupEntrusts();
    QString BuildConditions() const;
    bool QueriesHistory() const;
    bool RowPasses(const QString& Status) const { return EntrustStatusPasses(Status, Boxes); }
    void ShowPageInfo();

    void btnReflushClick();
    void btnQueryClick();
    void btnShowModeClick();
    void bcShowModelChange();
    void btnShowModelLockClick();
    void sbSetParamClick();
    void StatusBoxClick();
    void btnWithDrawSelectedClick();
    void bcstckcdQueryValidate();
    void btnLocatClick();
    void btnPrintClick();
    void btnExportClick();
    bool ExportTo(const QString& FileName);
    void dbgrdhbaseTitleClick(int Column);
    void DescriptionDoubleClick();

    // The withdraw items of the selected rows, heads standing for their members; the refusals
    // go to Refusals. Exposed for the window's withdraw.
    std::vector<RWithdrawItem> CollectWithdrawItems(QString& Refusal);

protected:
    void FormShow() override;
    void WritePaneLog(const QString& Text) override { LogText(Text); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void FormCreate();
    void FillModes();
    void RestoreModeLock();
    void ReadBoxes();
    void SetBoxes();
    void BuildTree(TDBTreeNode* Root);
    void ApplyModeColumns();
    void SaveViewState();
    void RestoreViewState();
    std::unique_ptr<TPagerSqlInfo> pagerSql_;
    std::unique_ptr<TEntrustWithdrawService> withdrawService_;
};

}  // namespace orders
