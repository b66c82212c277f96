#pragma once
// "资产分析": the holdings, cash and subjects of the units the operator may query, as a tree of
// two chosen dimensions with profits and ratios, today or on a past day; beside it, by the
// rights letters of its menu row, the asset, position, pledged-bond and repo register pages.
// The multi-account trading windows embed it with only the analysis page.

#include "framework/data/tree/treerowfields.h"
#include "framework/ui/forms/kwforms.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class TBaseControl;
class TKWQuery;
class TKwGridTreeEx;
class TKwTreeGrid;
class TPageControl;
class TTabSheet;
class TjwTreeDataSet;
class TjwTreeNode;
class TDBTreeNode;

namespace orders {

class TfrmFund;
class TfrmFormUnitStockQuery;
class TfmZyqQuery;
class TfrmHGRegisterQuery;
class TfrmBankHGQuery;
class TfrmSearchFormCurrent;

// One holdings row's inputs and what the window works out of them.
struct TAssetFigureInput {
    QString AssetClass, StockType, CacheStockType, PositionFlag;
    double Amount = 0, SaleAmount = 0, BeginAmount = 0, BuyAmount = 0;
    double AvgPrice = 0, BondInterest = 0, CurrencyRate = 1, DepositRatio = 0, Multiple = 1;
    double Untransfered = 0, BuyBalance = 0, BuyFee = 0, CurrentCost = 0;
    double AccumulateProfit = 0, SaleBalance = 0, SaleFee = 0, TodayProfit = 0;
    double PrePrice = 0, LastdayLeftAmount = 0;
};
struct TAssetFigures {
    double CurrentValue = 0, CurrentValueCurrency = 0, FuturesDeposit = 0, CostPrice = 0, CurrentCost = 0;
    double RealProfit = 0, FloatProfit = 0, AccumulateProfit = 0, FloatProfitRatio = 0, YieldProfit = 0;
    double ZrdsProfit = 0, ZbdcProfit = 0, TodayAvgPrice = 0;
};
TAssetFigures AssetAnalysisFigures(const TAssetFigureInput& In);

// The pickers' items by account mode: dimension one, and dimension two for a dimension-one key.
QStringList AssetDimensionOneItems(int AccountMode, bool FundLevel);
QStringList AssetDimensionTwoItems(const QString& DimensionOne, int AccountMode);

class TfrmAssetUnitQuery : public TKwForm, public TTreeRowFields {
    Q_OBJECT
public:
    explicit TfrmAssetUnitQuery(QWidget* owner = nullptr);
    ~TfrmAssetUnitQuery() override;

    // The menu whose rights letters choose the pages: "6513" or "1813".
    QString MenuNo;
    bool FirstQuery = false;
    bool HistoryMode = false;
    QString QueryDateText;
    int TreeKind = 0;
    int StateDepth = 0;
    QString CurrentPath;
    QSet<QString> ExpandedPaths;

    TPageControl* PageControl1;
    TTabSheet *tsFundUnit, *tsfundinfo, *tsunitstock, *tszyqquery, *tsHGRegister, *tsBankHGQuery;
    QLabel* pnlNo;
    QToolButton* SpeedButton1;  // "+/_"
    TBaseControl* bsTradeType1;
    TBaseControl* bcTradeType2;
    QPushButton* KwBitBtn1;  // "查询"
    QPushButton* btnSelectFiled;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QPushButton* btnReflush;  // "高级查询"
    TKwTreeGrid* DBGridEh1;
    TKWQuery* kwStock;
    TKWQuery* kwqryCash;
    TKWQuery* kwqrySubject;
    TjwTreeDataSet* KWTreeQry1;
    TfrmFund* FundPane = nullptr;
    TfrmFormUnitStockQuery* UnitStockPane = nullptr;
    TfmZyqQuery* ZyqPane = nullptr;
    TfrmHGRegisterQuery* HGRegisterPane = nullptr;
    TfrmBankHGQuery* BankHGPane = nullptr;
    TfrmSearchFormCurrent* SearchDialog = nullptr;

    void SetAnalysisOnly(bool On);
    bool AnalysisOnly() const { return analysisOnly_; }
    void KwBitBtn1Click();
    void btnReflushClick();
    void SpeedButton1Click();
    void bsTradeType1Validate();
    QString DimensionOne() const;
    QString DimensionTwo() const;
    // The holdings query's condition parts (0x01 between them) and the query's name.
    QString BuildAnalysisCondition();
    void RunAnalysisQuery(const QString& Condition);
    void SaveTreeState();
    void RestoreTreeState();
    // The path of a visible tree row: its group ancestors' keys and its own, by "|".
    QString RowPath(int Row) const;
    // The displayed text of a field on a visible row (the display rules applied).
    QString CellText(int Row, const char* Field) const;
    bool IsUnitRow(TTreeRowData* Row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void SetUpDatasets();
    void SetUpDisplay();
    void Refresh();
    void kwStockAfterOpen();
    void kwqryCashAfterOpen();
    // Each balance row's total profit ratio and available cash.
    void FillAvailableCash();
    void KWTreeQry1BeginBuildTree(TDBTreeNode* Root);
    void NumberClassRows();
    void FillCashAndSubjectRows();
    void SetColumnShown(const char* Field, bool Shown);
    // Whether the column chooser of "字段选择" lists the column.
    void SetColumnOffered(const char* Field, bool Offered);
    // The operator's user dimensions, "key|name", in the picker's order.
    void LoadUserDimensions();
    QStringList userDimensions_;
    int Level(TTreeRowData* Row) const;
    QString Key(TTreeRowData* Row) const;
    bool analysisOnly_ = false;
    bool shown_ = false;
    int accountMode_ = 1;
    TKwGridTreeEx* treeLink_ = nullptr;
    QHash<TjwTreeNode*, QString> keys_;
    QString unitList_, fundList_, historyDate_;
    // A balance row with what the window adds to it.
    struct TCashRow {
        QString Unit, Currency, Kind, FuturesInvestType;
        double Cash = 0, TotalProfitRatio = 0, FuturesDeposit = 0, FuturesBalance = 0, UsableCash = 0;
    };
    std::vector<TCashRow> cashRows_;
};

}  // namespace orders
