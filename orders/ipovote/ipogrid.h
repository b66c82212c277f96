#pragma once
// "申购委托明细": the IPO subscription ticket of the 申购 tab. The dealer chooses a subscription
// code and its price and types amounts per account (spread over its units) or per unit; every
// checked unit with an amount is sent as a subscription in one call. A double click in the
// instruction query loads that instruction's security and price.

#include "orders/ipovote/ipodistribute.h"
#include "orders/ipovote/ipoparamsetting.h"
#include "orders/ipovote/ipovotetypes.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/treerowfields.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/basedockform.h"

#include <QLabel>
#include <QPushButton>

#include <vector>

class TBcStockCode;
class TKwEdit;
class TKwGridTreeEx;
class TKwTreeGrid;
class TTreeRowData;

namespace orders {

class TfrmIpoVoteInstrQuery;
class TfrmIpoVoteEntrustQuery;

// The IPO being entered.
struct TIpoInputInfo {
    quint8 FromInstruction = 0;
    QString InterCode;
    QString ReportCode;
    QString Market;
    QString StockType;
    QString Direction;
    int Unit = 0;
    double PriceStep = 0;
    double IssueAmount = 0;
    double UpperAmount = 0;
    double Price = 0;
    int WeightType = 0;
    QString PositionCheck;
    QString CashCheck;
    QString Currency;
    double MaxAmount = 0;
};

class TfrmIpoGrid : public TfrmBaseDock, public TTreeRowFields {
    Q_OBJECT
public:
    TfrmIpoGrid(QWidget* Owner, TfrmIpoVoteInstrQuery* InstrQuery, TfrmIpoVoteEntrustQuery* EntrustQuery);
    ~TfrmIpoGrid() override;

    TPanel* Panel2;
    TBcStockCode* BcStockCode1;
    QLabel* lblPrice;
    TKwEdit* edtPrice2;
    TKwEdit* edtPrice1;
    QLabel* labupamount;
    QLabel* lbupbalance;
    QLabel* lbminunit;
    QLabel* lblturnover;
    QPushButton* sbSetParam;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnCalc;
    TKwTreeGrid* dbgEntrust;
    TKWQuery* qryEntrust;
    TKWTreeQry* kwtrqryEntrust;

    TIpoInputInfo Ipo;
    int AccountMode() const { return accountMode_; }
    const TIpoEntrustSettings& Settings() const { return settings_; }
    bool Busy() const { return busy_; }
    bool InstructionColumnsShown() const { return instrColumns_; }

    // The code entry's validation: false refuses the security.
    bool BcStockCode1Validate();
    // The price entry's validation: false refuses the price.
    bool edtPrice2Validate();
    // A typed amount on a row (the grid's editor); false refuses it.
    bool TypeAmount(int Row, const QString& Text);
    // The check box of a row.
    void ClickCheck(int Row, bool On);
    void btnCalcClick();
    bool CheckBeforeSend();
    int SendSubscriptions(bool Confirm, bool ShowSuccess);
    void btnYesClick();
    void btnNoClick();
    void SelectInstruction(QObject* Sender, const RIpoInstrData& Instr);
    void sbSetParamClick();
    void LoadParams();
    double MaxInstructionPrice() const;

    // Reading the tree's rows (visible rows of the expanded tree).
    std::vector<TTreeRowData*> UnitRows() const;
    std::vector<TTreeRowData*> AccountRows() const;
    bool IsAccountRow(const TTreeRowData* Row) const;
    QString FooterCountText() const;

protected:
    bool event(QEvent* e) override;

private:
    void setupUi();
    void LoadAccounts();
    void QueryAvailability();
    void RecalcAtPrice();
    void ShowInstructionColumns();
    void AmountChanged(TTreeRowData* Row, double Value);
    void SpreadAccount(TTreeRowData* Account, double Amount);
    std::vector<TIpoRatioRow> RatioStore() const;
    bool HasInstruction(TTreeRowData* Row) const;
    void SetColumnShown(const char* Field, bool On);
    void EnableButtons();
    void CloseData();
    void SetLabels();

    TfrmIpoVoteInstrQuery* instrQuery_;
    TfrmIpoVoteEntrustQuery* entrustQuery_;
    TKwGridTreeEx* link_ = nullptr;
    TIpoEntrustSettings settings_;
    bool secConfirm_ = false;
    bool resConfirm_ = false;
    int accountMode_ = 1;
    bool busy_ = false;
    bool calcMode_ = false;
    bool instrColumns_ = false;
    bool postPending_ = false;
};

}  // namespace orders
