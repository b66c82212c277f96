#pragma once
// "委托明细": the allocation grid of the multi-account ticket. One row per account and asset
// unit (or instruction row) that may trade the ticket's security, as a tree of account rows
// over their unit rows with check marks; the channels and availability of every row, the
// split of the ticket's total over the ticked rows and the amounts typed into rows.

#include "orders/desk/frmmultisingleentrust.h"

#include "framework/data/query/kwdataset.h"
#include "orders/services/entrust/splitamount.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/treerowfields.h"
#include "framework/ui/forms/basedockform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

class TKwGridTreeEx;
class TKwTreeGrid;
class TPanel;

namespace orders {

// The arithmetic of the allocation, without the grid.
namespace multialloc {

struct TAllocationItem {
    int AssetId = 0;
    int InstructionNo = 0;
    double Weight = 0;
    double Percent = 0;
    double Amount = 0;
    double Cap = 0;
};

// Ascending caps, equal caps in walk order.
void SortByCap(std::vector<TAllocationItem>& Items);
// Equal weights with caps (ascending caps, the last uncapped) or proportional weights without
// caps, every amount a whole multiple of Unit. A unit or total not above 0 would divide by
// zero: nothing is allocated and false comes back.
bool SplitTotal(std::vector<TAllocationItem>& Items, double Total, double Unit, bool EqualWeights);
// The money of an allocated amount by direction.
double RowBalance(const QString& Direction, double Amount, double FullPrice);
// The checked unit rows' new amounts when their account row is set to Typed.
std::vector<double> DistributeAccountAmount(double Typed, double Unit, const std::vector<double>& Amounts);
// A unit row's typed amount cut to the unit (a unit of 0 leaves it).
double RoundEditedAmount(double Typed, double Unit);
// Whole buy units the balance pays for at the price (the default price when the price is 0).
double EnableBuy(double Balance, double Price, double DefaultPrice, int BuyUnit);
// "vc_inter_code='...' " with the code's quotes doubled.
QString InterCodeCondition(const QString& InterCode);
// The statement of the instruction rows of the operator for the security and direction.
QStringList InstructionSql(int OperatorNo, const QString& InterCode, const QString& Direction);
// The reason a row cannot be ticked for want of a channel or holder; empty when it has both.
QString ChannelReason(const QString& Channel, const QString& Holder);

// Whether a row of Amount is split in fair entrust (ModeOne), and the size of its pieces.
bool GetSplitSize(bool ModeOne, const QString& AssetClass, const RMultiSingleEntrustParam& Params, double Amount,
                  double Unit, double& Size);
// Shuffled by RandomNum, then each unit's orders sorted among the positions that unit holds.
void ArrangeSendOrder(TMultiEntrustList& List, bool IsBuy, bool MarketPriceFirst);
// The confirmation's summary of several orders.
QString ConfirmSummary(int Buys, int Sells);
// The rate a ticket price of the currency is divided by (its exchange rate); 0 when unknown.
double CurrencyPriceFactor(const QString& Currency);
// The account of an asset unit; 0 when the cache does not know it.
int FundOfAsset(int AssetId);

}  // namespace multialloc

class TfrmMultiSingleEntGrid : public TfrmBaseDock, public TTreeRowFields {
    Q_OBJECT
public:
    explicit TfrmMultiSingleEntGrid(QWidget* owner);
    ~TfrmMultiSingleEntGrid() override;

    // The ticket's side, reached through these alone so the grid needs no ticket.
    std::function<void(bool)> SetInstructionMode;
    std::function<void()> CalcClick;
    std::function<void()> OnAmountChanged;
    std::function<void(int key)> OnGridKey;

    TPanel* pnlMain;
    TKwTreeGrid* dbgEntrust;
    TKwDataSet* qryEntrust;
    TjwTreeDataSet* kwtrqryEntrust;
    TKwDataSet* qryTemp;

    TMultiEntrustInfo EntrustInfo;
    quint8 TradeMode = 0;
    bool RowsReselected = false;
    bool AccountsChanged = false;
    bool Updating = false;
    bool CheckGuard = false;
    bool AmountEditEnabled = true;
    bool RoundingAmount = false;
    bool MarketPriceFirst = false;
    // The company's account mode: 1 lists accounts flat.
    int AccountMode = 2;

    void SetTradeMode(quint8 Mode) { TradeMode = Mode; }
    void StoreEntrustInfo(const TMultiEntrustInfo& Info) { EntrustInfo = Info; }
    void LoadAccountRows(const TMultiEntrustInfo& Info);
    void ApplyGroupSelection(const TMultiEntrustInfo& Info);
    void FillChannelsAndHolders(const TMultiEntrustInfo& Info);
    void StoreInfoAndQueryAvailability(const TMultiEntrustInfo& Info);
    void QueryAvailability(const TMultiEntrustInfo& Info);
    void RefreshBuyCapacity(const TMultiEntrustInfo& Info);
    void RecalcEnableBuy(const TMultiEntrustInfo& Info);
    virtual void AllocateAmount(const TMultiEntrustInfo& Info);
    double SumCheckedLeftAmount() { return SumChecked("L_LEFT_AMOUNT"); }
    double SumCheckedEnableSale() { return SumChecked("EN_ENABLE_SALE"); }
    double SumCheckedAmount() { return SumChecked("EN_AMOUNT"); }
    double SumCheckedHoldings() { return SumChecked("l_current_amount"); }
    double SumCheckedAssetValue() { return SumChecked("en_asset_value"); }
    void CloseData();

    // ---- sending -------------------------------------------------------------------------
    // 0 when the ticked rows may be sent, -1 once the reason was shown.
    int CheckEntrustRows(const TMultiEntrustInfo& Info);
    // -1 when nothing went out, else the result of the send.
    virtual int BuildAndSendEntrusts(const TMultiEntrustInfo& Info, const RMultiSingleEntrustParam& Params, bool Confirm,
                                     bool ShowResult);
    struct TNextTradeDay {
        int ifundid = 0;
        bool bNextDate = false;
        int ibegindate = 0;
        int ienddate = 0;
    };
    std::vector<TNextTradeDay> dsNextTradeDay;
    // The accepted orders of the last send.
    struct TSubscribeRow {
        int l_entrust_serial_no = 0;
        int l_batch_serial_no = 0;
        double l_amount = 0;
        double en_balacne = 0;
        double L_DAILY_INSTRUCTION_NO = 0;
        double L_INDEX_DAILY_MODIFY = 0;
        double L_ASSET_ID = 0;
        double L_FUND_ID = 0;
        double l_report_serial_no = 0;
    };
    std::vector<TSubscribeRow> dssubscribedata;
    // Sends the orders (ConfirmEnabled: the send may ask its own confirmation) and keeps the
    // accepted ones in dssubscribedata.
    int SendAndKeepAccepted(const std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& Orders, bool Confirm, bool ShowResult,
                            bool ConfirmEnabled);
    // The random numbers of the send order; tests seed it.
    std::function<int()> RandomSource;

    // ---- rows, as the operator sees and changes them -------------------------------------
    // Unit rows in tree order (every row in account mode 1).
    std::vector<TTreeRowData*> DataRows() const;
    // Every row in tree order, accounts before their units.
    bool IsAccountRow(const TTreeRowData* Row) const;
    QString Caption(const TTreeRowData* Row) const;
    // A click on the row's check mark: the rules of the instruction price apply, 2046 follows.
    void ClickCheck(TTreeRowData* Row, bool On);
    // An amount typed into a row; false when the text is refused.
    virtual bool TypeAmount(TTreeRowData* Row, const QString& Text);
    // The row's check mark (an account's partly where its units disagree) and its skin image.
    Qt::CheckState CheckOf(TTreeRowData* Row) const;
    QString CheckImageKey(TTreeRowData* Row) const;
    // The first column's footer: classification nodes and securities.
    QString FooterSummary() const;
    // A column's footer: the summary under the tree column, the whole total under a summed
    // column, nothing elsewhere (nor while the tree shows no rows).
    QString FooterText(int Column) const;
    // The lines of the last "账户未设置信息" list.
    QStringList LastChannelList;

protected:
    bool event(QEvent* e) override;
    // The rows under the root: accounts over their units (every row flat in account mode 1).
    virtual void BuildTree(TDBTreeNode* Root);
    // The tree's group kind of a field.
    virtual void FieldGroupKind(const QString& Name, TColFieldGroupType& Kind) const;
    bool PriceConflicts(TTreeRowData* Row) const;
    void AmountChanged(TTreeRowData* Row, double Old);
    // An amount typed on a first-level row, shared over its ticked rows.
    virtual void DistributeAccountAmount(TTreeRowData* Account);
    // The trading unit the split counts in.
    virtual double AllocationUnit(const TMultiEntrustInfo& Info) const;
    // The steps of AllocateAmount: the security's holdings summed over every account (the
    // weights of "按持仓"), the ticked rows' items by ascending cap, their shares written back.
    double OpenSecurityHoldings(const QString& InterCode);
    std::vector<multialloc::TAllocationItem> CollectAllocationItems(const TMultiEntrustInfo& Info,
                                                                    const std::vector<TTreeRowData*>& Rows);
    void WriteAllocationToRows(const TMultiEntrustInfo& Info, const std::vector<TTreeRowData*>& Rows,
                               const std::vector<multialloc::TAllocationItem>& Items);
    // After the rows were loaded and ticked.
    virtual void RowsLoaded() { }
    double SumChecked(const char* Field);
    QString AccountPrefix(TTreeRowData* Row) const;
    void SetColumnVisible(const char* Field, bool On);
    TKwGridTreeEx* Link() const { return link_; }

private:
    void setupUi();
    void SetUpFields();

    TKwGridTreeEx* link_;
};

TfrmMultiSingleEntGrid* CreateMultiSingleEntGrid(QWidget* HostPanel, QWidget* Ticket);
// Puts a grid made for the ticket into its host panel, filling it.
void PlaceEntGrid(QWidget* HostPanel, TfrmMultiSingleEntGrid* Grid);

}  // namespace orders
