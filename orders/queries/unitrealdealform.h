#pragma once
// "成交查询": the operator's deals of today or of past days from the menu, page by page or all
// at once, grouped by one of six summary dimensions into summary rows and a tree, with fees,
// clearing amounts, footers, print and export. The service-charge module embeds it as
// "技术服务费查询".

#include "orders/queries/searchformunitrealdeal.h"
#include "orders/queries/unitquerybase.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSpacerItem;
class QToolButton;
class TKwDataSet;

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

class TfrmRealDeal : public TfrmUnitQueryBase {
    Q_OBJECT
public:
    explicit TfrmRealDeal(QWidget* owner = nullptr);
    ~TfrmRealDeal() override;

    QWidget* pnlTmp;
    QPushButton* btnShowLog;
    QWidget* pnlParam;
    QWidget* pnlPageInfo;
    QToolButton* sbSetParam;
    QToolButton* btnShowMode;
    QLabel* txtPageInfoCount;

    QString LastLocatedCode;
    TfrmSearchFormUnitRealDeal* SearchForm = nullptr;
    quint8 LoadedDimension = 0;
    quint8 Dimension = 0;  // 0 to 5 for keys 1 to 6
    qint32 RowsFetched = 0;
    bool Refreshing = false;
    QString CondList;
    QString LayoutName = QStringLiteral("UnitRealDeal");
    bool ServiceChargeMode = false;
    QString LoadLog;
    // The width of the screen the window opens on; a test pins it.
    std::function<int()> ScreenWidth;
    // The caches the derived values and groups read.
    TRealDealCaches Caches;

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
    void RestoreViewState() override;

    void btnShowModeClick();
    void bcShowModelChange();
    void bcstckcdQueryValidate();
    void dbgrdhbaseTitleClick(int Column);

    int DimensionKey() const { return Dimension + 1; }

protected:
    void FormShow() override;
    void WritePaneLog(const QString& Text) override { AddLoadLog(Text); }
    TfrmSearchFormBase* SearchDialog() override;
    void LoadQuery(bool FromDialog) override;

private:
    void setupUi();
    void FormCreate();
    void FillSummaryDimensions();
    void RestoreDimensionLock();
    void BuildTree(TDBTreeNode* Root);
    void ApplyDimensionColumns();
    void PlaceCodePicker();

    // The gap before the code picker, and whether the window opened on a 1024-px screen.
    QSpacerItem* codeGap_ = nullptr;
    bool narrowScreen_ = false;
};

// The menu window, and the service-charge module's copy (owner its main form).
TfrmRealDeal* CreateServiceChargeDealQuery(QWidget* Owner);

}  // namespace orders
