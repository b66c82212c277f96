#pragma once
// "自选行情": the operator's self-selected futures contracts with their price reminders,
// shortcut and default amount, kept in "config/layout/selectstock.ini". Closes with 6 after
// "确认" (saved when changed) and 2 after "取消".

#include "framework/ui/forms/kwforms.h"
#include "futures/holdings/hqrecords.h"
#include "orders/queries/frmsearchformbase.h"

#include <memory>
#include <vector>

class QAbstractButton;
class QTableView;
class TBcFutureKind;
class TBcMarket;
class TBcStockCode;
class TKwComboBox;
class TKwDataSet;
class TDataGridModel;
class TKwEdit;

namespace futures {

class TfrmFutureSelectStock : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFutureSelectStock(QWidget* owner) : TfrmFutureSelectStock(owner, false) { }
    ~TfrmFutureSelectStock() override;
    bool Lite() const { return lite_; }

    TBcStockCode* bcStock;
    TKwComboBox *cboPrice1, *cboPrice2;
    TKwEdit *edtRemindPrice1, *edtRemindPirce2, *edtDefalultAmount, *edtSelectStock;
    // the compact editor's sell-open amount and level; null in the full editor
    TKwEdit *edtSaleAmount = nullptr, *edtOffsetPrice = nullptr;
    QAbstractButton *btnAddStock, *btnDelStock, *btnUp, *btnDown, *btnConfirm, *btnCancel;
    QTableView* dbgSelectStock;

    void LoadSelfStockList();
    bool IsHotKeyFree();
    void btnAddStockClick();
    void btnDelStockClick();
    void btnUpClick();
    void btnDownClick();
    void btnConfirmClick();
    void btnCancelClick() { done(2); }
    // The edited list, top first.
    std::vector<TSelfStockEntry> Edited() const;
    TKwDataSet& EditedRows() { return *dsNewSelectStock; }

protected:
    TfrmFutureSelectStock(QWidget* owner, bool Lite);

private:
    QString LayoutKey() const;
    void cboPriceChange(TKwComboBox* Box, TKwEdit* Edit);
    void bcStockValidate();
    void dsNewSelectStockAfterScroll();
    void ClearEntries();
    void WriteRow(bool New);
    void SwapWith(int Other);
    int CurrentRow() const;
    void SetCurrentRow(int Row);

    std::unique_ptr<TKwDataSet> dsNewSelectStock;
    TDataGridModel* model_;
    std::vector<TSelfStockEntry> saved_;
    bool busy_ = false;
    bool lite_ = false;
};

// The compact desks' twin: also the default sell-open amount and the overbought/oversold level.
class TfrmFutureSelectStockLite : public TfrmFutureSelectStock {
    Q_OBJECT
public:
    explicit TfrmFutureSelectStockLite(QWidget* owner) : TfrmFutureSelectStock(owner, true) { }
};

// "自定义行情查询条件设置": markets, futures kinds and a contract; the quote list keeps its
// opening button hidden and reads nothing of it.
class TfrmSearchDefineHQ : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchDefineHQ(QWidget* owner);
    TBcMarket* bcmrkt;
    TBcFutureKind* bcftrknd1;
    TBcStockCode* bcstckcd1;
    void ResetConditions() override;
};

}  // namespace futures
