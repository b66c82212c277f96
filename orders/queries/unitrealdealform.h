#pragma once
// "成交查询": the operator's deals of today or of past days from the menu, page by page or all
// at once, grouped by one of six summary dimensions into summary rows and a tree, with fees,
// clearing amounts, footers, print and export. The service-charge module embeds it as
// "技术服务费查询".

#include "orders/queries/formmaindetailbase.h"
#include "orders/queries/searchformunitrealdeal.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TBaseControl;
class TBcStockCode;
class TKwDataSet;
class TPager;
struct TPagerSqlInfo;

namespace orders {

// What the grouping reads of the reference caches; FromMemStore reads the program's.
struct TRealDealCaches {
    // Contract multiplier of a futures security, 1 when it has none or 0.
    std::function<double(const QString& InterCode)> Multiplier;
    // Face value of the security's stock type in its market, 0 when unknown.
    std::function<double(const QString& InterCode, const QString& Market)> FaceValue;
    // Whether the security is a bond ("3"); then its interest per unit and net-price flag.
    std::function<bool(const QString& InterCode, double& Interest, QString& NetPrice)> Bond;
    std::function<QString(const QString& FundId)> FundName;
    std::function<bool(const QString& Market, const QString& Direction)> IsBuying;
    static TRealDealCaches FromMemStore();
};

// Keys 1 to 6: the order clause sent and the extra condition.
QString RealDealOrderClause(int Key);
QString RealDealExtraCondition(int Key);

// The per-row values after a load (repo balance, clearing, bond net and full, layer), and the
// summary rows of the dimension key over rows arriving in the order of its clause.
void DeriveRealDealRows(TKwDataSet* Deals, int Key, const TRealDealCaches& Caches);
void GroupRealDeals(TKwDataSet* Deals, int Key, const TRealDealCaches& Caches);
void CalcRealDealClearBalance(TKwDataSet* Deals, const TRealDealCaches& Caches);

class TfrmRealDeal : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmRealDeal(QWidget* owner = nullptr);
    ~TfrmRealDeal() override;

    TBaseControl* bcShowModel;
    QToolButton* btnShowModelLock;
    TBcStockCode* bcstckcdQuery;
    QWidget* pnlTmp;
    QPushButton* btnShowLog;
    QWidget* pnlFooter;
    QWidget* pnlParam;
    QWidget* pnlPageInfo;
    QToolButton* sbSetParam;
    QToolButton* btnShowMode;
    QLabel* txtPageInfoCount;
    TKWQuery* kwqryPager;

    bool ShowAll = false;
    quint8 AccountMode = 1;
    bool Busy = false;
    bool Shown = false;
    QString LastLocatedCode;
    TfrmSearchFormUnitRealDeal* SearchForm = nullptr;
    bool Logging = false;
    qint32 ExportSetting = 0;
    qint32 LoadCounter = 0;
    quint8 LoadedDimension = 0;
    quint8 Dimension = 0;  // 0 to 5 for keys 1 to 6
    quint8 InstructionMode = 2;
    qint32 RowsFetched = 0;
    bool Refreshing = false;
    QString CondList;
    QString LayoutName = QStringLiteral("UnitRealDeal");
    bool ServiceChargeMode = false;
    QString LoadLog;
    QString LockSection = QStringLiteral("TfrmRealDeal");
    TPager* Pager = nullptr;
    // Today's server date; a test pins it.
    std::function<QDate()> Today;
    // The width of the screen the window opens on; a test pins it.
    std::function<int()> ScreenWidth;
    // The caches the derived values and groups read.
    TRealDealCaches Caches;

    void StartQuery(bool ShowDialog);
    void RefreshQuery();
    void PagerPageChanged();
    void PrepareQuery();
    void LoadPage();
    void FinishLoading();
    void BuildConditions(QString& Conditions);
    void ShowPageInfo();
    void SetServiceChargeMode(bool On);
    void AddLoadLog(const QString& Text);
    void FillDisplayNames();
    void SaveViewState();
    void RestoreViewState();

    void btnReflushClick();
    void btnQueryClick();
    void btnShowModeClick();
    void bcShowModelChange();
    void btnShowModelLockClick();
    void sbSetParamClick();
    void bcstckcdQueryValidate();
    void btnPrintClick();
    void btnExportClick();
    // Export to a file without the dialog, collapsed or expanded by the export setting.
    bool ExportTo(const QString& FileName);
    void dbgrdhbaseTitleClick(int Column);

    int DimensionKey() const { return Dimension + 1; }
    bool QueriesHistory() const;

protected:
    void FormShow() override;
    void WritePaneLog(const QString& Text) override { AddLoadLog(Text); }

private:
    void setupUi();
    void FormCreate();
    void FillSummaryDimensions();
    void RestoreDimensionLock();
    void BuildTree(TDBTreeNode* Root);
    void ApplyDimensionColumns();
    std::unique_ptr<TPagerSqlInfo> pagerSql_;
};

// The menu window, and the service-charge module's copy (owner its main form).
TfrmRealDeal* CreateServiceChargeDealQuery(QWidget* Owner);

}  // namespace orders
