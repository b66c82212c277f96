#pragma once
// The cash and position check against the broker: the clearing's figures beside the broker
// counter's, account by account, and the bookings that bring the back office in line (to the
// account's default unit or to a picked one), with unbilled fees set to zero.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableView;
class TBcAsset;
class TBcFund;
class IN_ASSETCHANGE;
class IN_CHANGESTOCK;

namespace liquidate {

// "选择资产同步的指定单元：": the units of one account, loaded through fundassetQry.
class tFrmSelectAssetQry : public TKwForm {
    Q_OBJECT
public:
    explicit tFrmSelectAssetQry(int FundId, QWidget* parent = nullptr);
    TBcAsset* BcAsset1;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    int Picked = 0;  // the unit "确定" took; 0 when the dialog was cancelled
};

// The picked unit, or 0 when the dialog was closed without "确定".
int SelectAdjustUnit(int FundId);

// The rows of a selection to adjust, from the last selected to the first.
std::vector<int> RowsToAdjust(std::vector<int> Selected);
// Whether a cash row is booked: not when its difference is 0 or the unbilled fee.
bool CashRowNeedsAdjust(double CashDiff, double Fee);

// The bookings of one check row onto a unit, with their messages: the cash row's CASHDIFF in
// its currency (svc_change_astEx), the position row's CURRENTAMOUNTDIFF onto the unit's base
// combination (svc_changestockEx). Both read L_FUND_ID and L_BUSINESS_DATE of the row. True
// only when the service booked it.
bool AdjustCash(TKwDataSet* Query, int Row, int AssetId);
bool AdjustStock(TKwDataSet* Query, int Row, int AssetId);

// A group title over the columns of its fields.
struct TCheckGroup {
    const char* Title;
    std::vector<const char*> Fields;
};
// The columns of a check grid: a text as stored (dates as yyyy-mm-dd), an amount or price with
// two decimals, a quantity whole, a market by name, a field the grid keeps hidden.
constexpr TDataGridColumn CheckText(const char* Field, const char* Title)
{
    return {.field = Field, .title = Title};
}
constexpr TDataGridColumn CheckMoney(const char* Field, const char* Title)
{
    return {.field = Field, .title = Title, .format = "#,##0.00", .align = Qt::AlignRight};
}
constexpr TDataGridColumn CheckQuantity(const char* Field, const char* Title)
{
    return {.field = Field, .title = Title, .format = "#,##0", .align = Qt::AlignRight};
}
constexpr TDataGridColumn CheckMarket(const char* Field, const char* Title)
{
    return {.field = Field, .title = Title, .names = TColumnNames::Market};
}
constexpr TDataGridColumn CheckHidden(const char* Field)
{
    return {.field = Field, .shown = false};
}
// A check grid over its query: whole rows, several at a time, not editable, the check's cell
// texts, its columns and the group titles (in a two-row header).
void SetUpCheckGrid(QTableView* Grid, TKwDataSet* Query, std::span<const TDataGridColumn> Columns,
                    const std::vector<TCheckGroup>& Groups = {});
// The account picker's items from a check query: account number, "|", name, each once.
void FillCheckFundPicker(TBcFund* Picker, TKwDataSet* Query);
// The grid's selected rows, from the last to the first.
std::vector<int> SelectedCheckRows(QTableView* Grid);

class TfrmCaptialCheck : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmCaptialCheck(QWidget* parent = nullptr);

    TBcFund* BcFund1;
    QPushButton* btnSearch;
    QPushButton* btnRefresh;
    QPushButton* btnAdjust;
    QPushButton* btnAdjustAsset;
    QPushButton* btnFeeClear;
    QTabWidget* pgCaptial;
    QWidget* tsCash;
    QWidget* tsStock;
    QTableView* dgCash;
    QTableView* dgStock;
    QCheckBox* ckbAdjust;
    TKWQuery* qryCash;
    TKWQuery* qryStock;

    void btnSearchClick();
    void btnRefreshClick();
    void pgCaptialChange();
    void ckbAdjustClick();
    void btnAdjustClick();
    void btnAdjustAssetClick();
    void btnFeeClearClick();

    bool CashShown() const;
    TKWQuery* ShownQuery() const;
    QTableView* ShownGrid() const;

    // The unit picker; tests answer it as the dialog would.
    std::function<int(int FundId)> PickUnit = SelectAdjustUnit;

    static constexpr const char* kCashFilter = "CASHDIFF  <> EN_TOTAL_FEE_QT";
    static constexpr const char* kStockFilter = "CURRENTAMOUNTDIFF <> 0 or LASTPRICEDIFF <> 0";

private:
    void FormCreate();
    void FillFundPicker();
    void Reopen(TKWQuery* Query, const QString& Condition);
};

}  // namespace liquidate
