#pragma once
// "期货异常交易监控": the self-deals, frequent and large withdrawals and heavy opening of the
// operator's futures accounts as the back office counts them per day, contract, account,
// shareholder account and unit, as a tree by kind and account, each row's ratio against a
// per-market base drawn as a bar and coloured by the operator's risk lines.

#include "futures/queries/futureunitgrid.h"
#include "orders/queries/frmsearchformbase.h"
#include "orders/queries/searchformunitbase.h"
#include "orders/queries/unitquerybase.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QDate>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QTimer;
class TBaseControl;
class TBcMarket;
class TKwCheckBox;
class TKwEdit;
class TBizUnpacker;
class QLabel;

namespace futures {

// One reply row.
struct TFuExceptionEntity {
    int Date = 0;
    QString InterCode;
    // -1: the whole account.
    int AssetId = -1;
    int FundId = 0;
    double Measure = 0;
    QString StockHolder;
    // 1 self-deal, 2 frequent withdrawals, 3 large withdrawals, 4 excessive opening.
    int Kind = 0;
    bool Used = false;
};

using TFuExceptionLists = std::array<std::vector<TFuExceptionEntity>, 4>;

// One row of the monitor's rows dataset.
struct TFuExceptionRow {
    int Num = 0;
    QString Caption;
    // 1 kind header, 2 account or group row, 3 contract or unit row, 4 unit under a contract.
    int Layer = 0;
    int Kind = 0;
    int Date = 0;
    QString InterCode, StockHolder;
    int FundId = 0;
    int AssetId = 0;
    // The market's name.
    QString Market;
    double Amount = 0, Base = 0, Ratio = 0;
};

// The base of a kind's ratio on a market ("3", "4", "7", "9"; 0 elsewhere; 1200 for kind 4).
double ExceptionBase(int Kind, const QString& Market);
// The section caption of a kind.
QString ExceptionSectionCaption(int Kind);

// The reply into the four lists: the counts row first (exactly one row, else false with no
// list touched), then each kind's dataset while its count is above 0.
bool ReadExceptionReply(TBizUnpacker& Reply, TFuExceptionLists& Lists);

// The rows of the four lists in kind order, numbered from 100. A group row of kinds 2 to 4
// takes the ratio of its total when it closes. Self-deal entities are marked used; the lists
// of kinds 2 to 4 are emptied.
std::vector<TFuExceptionRow> BuildExceptionRows(TFuExceptionLists& Lists, const TFtrQueryCaches& Caches);

// The ratio bar's text: "#,##0.00%" of the ratio, "0%" when the amount is not above 0.
QString ExceptionRatioText(double Ratio, double Amount);

// The risk lines of "FutureException_Param" (percentages; a line outside 1..99 marks nothing).
struct TExceptionRiskLines {
    int FundSelfReal = 0, AssetRealDeal = 0, FundFrequentWithDraw = 0, AssetFrquentWithDraw = 0, FundBigWithDraw = 0,
        AssetBigWithDraw = 0, FundTodayOpen = 0, AssetTodayOpen = 0;
    bool AutoRefresh = false;
    static TExceptionRiskLines Load();
};

enum class TExceptionMark { None, Red, Purple };
// The colour of a row's text by its layer, kind and ratio.
TExceptionMark ExceptionRowMark(const TExceptionRiskLines& Lines, int Layer, int Kind, double Ratio);

// "期货异常交易查询条件设置".
class TfrmFtrSearchFormFutureException : public orders::TfrmSearchFormUnitBase {
    Q_OBJECT
public:
    explicit TfrmFtrSearchFormFutureException(QWidget* owner, std::function<QDate()> Today = {});

    TBcMarket* bcMarket;
    TBaseControl* bcStockType;
    TBaseControl* bcStockHolder;

    void LoadConditions() override;
    void InitSearchForm() override;
    void ResetConditions() override;
    bool CheckConditions() override;
};

// "异常监控参数设置".
class TfrmFutureExceptionParamSetting : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmFutureExceptionParamSetting(QWidget* owner = nullptr);

    TKwEdit *edtFundSelfReal, *edtAssetRealDeal, *edtFundFrequentWithDraw, *edtAssetFrquentWithDraw, *edtFundBigWithDraw,
        *edtAssetBigWithDraw, *edtFundTodayOpen, *edtAssetTodayOpen;
    TKwCheckBox* chkAutoRefresh;

    // The first edit shown out of 1..99 gets its message and the focus; false then.
    bool CheckValues();

protected:
    void SetSection() override;

private:
    void BtnYesClick();
};

class TfrmFutureException : public orders::TfrmUnitQueryBase {
    Q_OBJECT
public:
    explicit TfrmFutureException(QWidget* owner = nullptr);
    ~TfrmFutureException() override;

    QPushButton* btnSetParam;
    QTimer* tmrRefresh;
    QAction* actRefresh;

    TFuExceptionLists Lists;
    std::vector<TFuExceptionRow> Rows;
    TExceptionRiskLines RiskLines;
    TFtrQueryCaches Caches;
    TfrmFtrSearchFormFutureException* SearchForm = nullptr;
    TfrmFutureExceptionParamSetting* ParamForm = nullptr;
    QString LastError;
    // The main program's active menu number; a test pins it.
    std::function<QString()> ActiveMenu;
    // Shows a message to the operator; a test catches it.
    std::function<void(const QString&)> ShowMessage;

    void btnSetParamClick();
    void tmrRefreshTimer();
    void LoadMonitorParams();
    // The rows into the dataset and the tree.
    void ShowRows();

protected:
    void FormShow() override;
    bool event(QEvent* event) override;
    orders::TfrmSearchFormBase* SearchDialog() override;
    void LoadQuery(bool FromDialog) override;
    void RestoreViewState() override;

private:
    void setupUi();
    void QueryExceptions();
    void BuildExceptionTree(TDBTreeNode* Root);
    void SetUpGrid();
    bool setUpDone_ = false;
};

}  // namespace futures
