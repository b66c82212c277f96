#pragma once
// "质押券查询": per account, unit and bond of the operator's units, what may be pledged for
// repos, what is pledged and the standard bonds made of it; a page of the asset analysis window.
// "质押券查询条件设置" narrows it by accounts, units, markets and a bond.

#include "framework/ui/forms/kwforms.h"
#include "orders/queries/frmsearchformbase.h"

class QLineEdit;
class QPushButton;
class QTableView;
class TBcAsset;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TDataGridModel;
class TKWQuery;

namespace orders {

class TfrmImpawnInput : public TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmImpawnInput(QWidget* Owner = nullptr);
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcStockCode* bcStockCode;

    // The dialog's parts of the query condition, each after the character 0x01.
    QString ConditionParts() const;
    void bcFundChange();

protected:
    void LoadConditions() override;
    void ResetConditions() override;
    void InitSearchForm() override;
};

// The pieces of the picked keys as the query's condition ("l_fund_id in ('1','2') "...), blank
// values counting as not picked; quotes in a code doubled.
QString ImpawnConditionParts(const QString& Funds, const QString& Units, const QString& InterCode, const QString& Markets);

class TfmZyqQuery : public TKwForm {
    Q_OBJECT
public:
    explicit TfmZyqQuery(QWidget* Owner = nullptr);
    ~TfmZyqQuery() override;

    static constexpr const char* kQueryName = "ZYQ_Query001";

    QWidget* pnlHeader;
    QPushButton *btnBaseQuery, *btnAdvQuery, *btnPrint, *btnExport, *btnFieldSelect;
    QLineEdit* edtN;
    TKWQuery* QryImpawn;
    TDataGridModel* dsImpawn;
    QTableView* dbgrdh1;
    int AccountMode = 1;
    // Created on first use; it keeps its choices between queries.
    TfrmImpawnInput* Dialog = nullptr;

    void btnBaseQueryClick();
    void btnAdvQueryClick();
    void btnPrintClick();
    void btnExportClick();
    void QueryPledgedBonds();
    void QryImpawnAfterOpen();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void EnsureDialog();
    void ArrangeColumns();
};

}  // namespace orders
