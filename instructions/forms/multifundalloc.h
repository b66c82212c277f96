#pragma once
// The account/unit tree of the multi-account instruction form and its arithmetic: the
// fields of the fund list and of the tree, the tree build (account rows over their unit
// rows, or the unit rows alone when accounts have no units), the per-row figures, the
// weights, the allocation of one target over the ticked rows, the recalculation of one row
// after a cell edit and the guards of those edits. Everything reads and writes the tree's
// rows in tree order; what needs the reference data comes through TMultiFundHooks.

#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"

#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace instructions {

// One row of the fund list with what the form learnt of it.
struct TFundListRow {
    int FundId = 0, AssetId = 0, CombiId = 0;
    QString FundName, AssetName;
    double Amount = 0;         // L_AMOUNT
    double AssetValue = 0;     // EN_ASSET_ASSET
    double FundValue = 0;      // EN_FUND_ASSET
    double Nav = 0;            // EN_NAV
    double EnableAmount = 0;   // L_ENABLE_AMOUNT
    double EnableBalance = 0;  // EN_ENABLE_BALANCE
    double RealAmount = 0;     // EN_REAL_CURRENT_AMOUNT
    int SourceRecNo = 0;       // 1-based record of the fund list
    // The product the unit is listed under (product form only).
    int GroupId = 0;
    QString GroupName;
    double ProductValue = 0;  // EN_PRODUCT_ASSET
};

// The availability replies on the rows: amounts by combination and code, balances by account,
// unit and currency, never by position, so that a short or reordered reply leaves a row
// without figures rather than with another's. TnAmount: the T+N amount ("1" amount flag);
// T0Balance: the T+0 balance ("0" balance flag).
void ApplyEnableFigures(std::vector<TFundListRow>& Rows, const orders::TAmountOutArray& Amounts,
                        const orders::TBalanceOutArray& Balances, const QString& InterCode, const QString& Currency,
                        bool TnAmount, bool T0Balance);

// What the allocation reads of the entry panel and of the validated security.
struct TMultiFundEntry {
    QString TargetType;     // "1" quantity, "2" amount, "3" % of holding, "6" unit weight, "b" account weight
    QString Direction;      // empty: every row finds its own
    QString WeightMode;     // "6" equal, "2" market value, "b" account net value, "1" unit net value
    QString DirectionSide;  // of the validated direction: "1" buy, "2" sell, "0" by the direction
    QString PriceText;      // the instruction price as typed
    double TargetValue = 0;
    bool PerAccount = false;  // the target is each selected unit's own
    double QuotePrice = 0, ReferencePrice = 0, DefaultPrice = 0, BondInterest = 0;
    double TradeUnit = 1;  // of the validated direction
    bool FundLevelOnly = false;
    bool LimitToAvailable = false;
    bool DropBelowMinimum = false;
    double MinimumAmount = 0;
    bool StopRisk = false;
    // The rows are units under products: groups by L_GROUP_ID, unselected rows left as they
    // are, typed amounts and target values.
    bool ProductLevel = false;
};

struct TMultiFundHooks {
    // The first direction of the list that sells ("S") or buys ("B"); empty when none.
    std::function<QString(const QString& Side)> FindSideDirection;
    // The trade unit of a direction for the security.
    std::function<double(const QString& Direction)> DirectionUnit;
    std::function<bool(const QString& Direction)> IsBuying;
    // The actual price of the security for a direction at the instruction price.
    std::function<double(const QString& Direction, double Price)> FactPrice;
    // "有单元可用不足，是否剔除？"; true prunes.
    std::function<bool()> ConfirmPrune;
};

class TMultiFundAlloc {
public:
    // The tree's update bracket, closed however the block ends; with Quiet the cell
    // handlers rest for the time too.
    class TBulk {
    public:
        explicit TBulk(TMultiFundAlloc& Alloc, bool Quiet = true);
        ~TBulk();
        TBulk(const TBulk&) = delete;
        TBulk& operator=(const TBulk&) = delete;

    private:
        TMultiFundAlloc& alloc_;
        bool was_;
        bool quiet_;
    };

    TMultiFundAlloc(TKwDataSet& FundList, TjwTreeDataSet& Tree);

    // Fields of the fund list (those the query brings and the figures the form fills) and of
    // the tree, group types and the share rule; once, before the first open.
    void SetUpFields();
    // The tree over the kept rows: account (or, with Entry.ProductLevel, product) rows
    // captioned with their name and their unit rows with the unit name, or (FundLevelOnly)
    // the unit rows alone captioned with the account name. Then the figures of every row for
    // the chosen direction.
    void Build(const std::vector<TFundListRow>& Rows, bool FundLevelOnly, const QString& Direction,
               const std::function<double(double Balance)>& CanBuy);

    // Closes the tree and forgets its rows.
    void Close();

    TMultiFundEntry Entry;
    TMultiFundHooks Hooks;
    // The form's trade unit: the allocations without a direction overwrite it.
    double TradeUnit = 1;
    // Clear while the form's own bulk writes run; the cell handlers then do nothing.
    bool EventsEnabled = true;
    bool Recalculating() const { return recalculating_; }
    int SelectedCount = 0;

    // Rows in tree order, accounts first and their units after them.
    const std::vector<TTreeRowData*>& Rows() const { return rows_; }
    bool IsAccount(const TTreeRowData* Row) const;
    bool IsSelected(TTreeRowData* Row) const;
    double Value(TTreeRowData* Row, const char* Field) const;
    void SetValue(TTreeRowData* Row, const char* Field, double V);
    QString Text(TTreeRowData* Row, const char* Field) const;
    void SetText(TTreeRowData* Row, const char* Field, const QString& V);
    TTreeRowData* AccountOf(TTreeRowData* Unit) const;
    // The key of a row's group: its account, or its product on the product form.
    int GroupOf(TTreeRowData* Row) const;

    // The check mark of a row as the operator sets it: an account row passes it to its
    // units; unticking clears what the row (or the account) was given.
    void SetSelected(TTreeRowData* Row, bool On);

    // --- the allocation -------------------------------------------------------------------
    void ApplyWeights();
    // False (with the text to show) when a quantity or amount target is missing.
    bool Calculate(bool WeightsShown, const QString& TargetCaption, QString& Message);
    void Allocate();
    void AllocateWithDirection(int Mode, double TotalAmount, double TotalBalance);
    void AllocateByTargetRatio(int Mode);
    void PruneRows();
    // Kind 1 ratio, 2 quantity, 4 target holding.
    void RecalcRow(TTreeRowData* Row, int Kind);
    void SpreadAccountAmount(TTreeRowData* Account);
    void ResetAccountRows(int GroupId);
    double SelectedRatioTotal() const;
    double SumSelectedUnits(int GroupId, const char* Field) const;
    double CalcPrice() const;
    double TargetPrice() const;
    double GetDirectionUnit(const QString& Direction) const;

    // A typed cell: the text is ignored when it is no number, negative, or not for this
    // row; a value past the column's bound leaves the old one with Message set; otherwise
    // the value is written and the row recalculated. True when the value was taken.
    bool EditCell(TTreeRowData* Row, const QString& Field, const QString& Text, QString& Message);

    // Buyable quantities of the unit rows again, and the accounts' sums of the three
    // availability columns.
    void RecalcCanBuyAmounts(const std::function<double(double Balance)>& CanBuy);

private:
    void CollectRows();
    void ClearUnitRow(TTreeRowData* Row);
    void Tail(TTreeRowData* Row, double Q, double P, double& SR, double& SB, double& SA);
    TjwTreeField* F(const char* Name) const;

    TKwDataSet& list_;
    TjwTreeDataSet& tree_;
    std::vector<TTreeRowData*> rows_;
    bool recalculating_ = false;
    // Fields by the address of the name they were asked by: every name is a literal.
    mutable std::unordered_map<const void*, TjwTreeField*> fields_;
};

}  // namespace instructions
