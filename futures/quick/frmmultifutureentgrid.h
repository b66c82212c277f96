#pragma once
// "委托明细" of multi-account futures trading: every unit in which the operator may trade the
// contract, with its channel, holder, long and short positions, net value, usable margin and
// closable or openable lots; the account strategy ticks and weights them.

#include "futures/quick/multifuturesplit.h"
#include "futures/quick/multifutureinfo.h"

#include "orders/multiaccount/detailgrid.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TjwTreeField;
class TjwTreeNode;

namespace orders {
class TFutureEntrust;
class TFUTURE_ENTRUST;
}  // namespace orders

namespace futures {

class TfrmMultiFutureEntGrid : public orders::multiaccount::TfrmMultiEntGridBase {
    Q_OBJECT
public:
    explicit TfrmMultiFutureEntGrid(QWidget* owner);
    ~TfrmMultiFutureEntGrid() override;

    // The copies SetEntrustInfo keeps.
    TMultiEntrustInfo EntrustInfo;
    std::unique_ptr<orders::TFutureEntrust> Order;
    // Plain flags, each set by one operation and cleared at its end.
    bool Busy = false;
    bool AmountChangeEnabled = false;

    void LoadAccounts(const TMultiEntrustInfo& Info);
    void CheckAccountChannels(const TMultiEntrustInfo& Info);
    void SetEntrustInfo(const TMultiEntrustInfo& Info, const orders::TFutureEntrust& Order);
    // The strategy's rows (L_FUND_ID, L_ASSET_ID, en_normal_weight) tick and weight theirs.
    void ApplyAccountStrategy(TKwDataSet& Weights, const QString& Text);
    void SetAllChecked(bool Checked);
    void CalcOpenableAmounts(const TMultiEntrustInfo& Info);
    void FillAllClosable(const TMultiEntrustInfo& Info);
    double SumCheckedClosable();
    double SumCheckedAmount(const TMultiEntrustInfo& Info);

    // ---- "计算" -----------------------------------------------------------------------------
    // Splits the order over the ticked accounts by the trade strategy; sub-lines "价格n" for
    // an account spread over several prices. Always true.
    bool CalcEntrustLines(const TMultiEntrustInfo& Info, QString& Error);
    // The weighted price kinds of the last calculation.
    std::vector<THanQinPrice> cdsHanQinPrice;
    std::vector<TTreeRowData*> SubLines(TTreeRowData* Account) const;
    // The account row of a sub-line; the row itself for an account row.
    TTreeRowData* AccountOf(TTreeRowData* Row) const;

    // ---- editing a line ---------------------------------------------------------------------
    // A typed quantity, price or price type: stored, or refused with its message shown (false).
    bool EditAmount(TTreeRowData* Row, const QString& Typed) override;
    bool EditPrice(TTreeRowData* Row, const QString& Typed) override;
    bool EditPriceType(TTreeRowData* Row, const QString& Typed) override;
    // A click on the row's tick: carried to its sub-lines, the lines cleared.
    void ClickCheck(TTreeRowData* Row, bool On) override;
    void FillPriceTypeLists();

    // ---- "确定" -----------------------------------------------------------------------------
    // 0 to go on, -1 once the reason was shown or the warning declined.
    int CheckLines(const TMultiEntrustInfo& Info);
    // 0 once the orders went to the back office, -1 when nothing was sent.
    int SendLines(const TMultiEntrustInfo& Info, const orders::TFutureEntrust& Order, const RMultiSingleEntrustParam& Param,
                  bool AskConfirm, bool ShowResults);
    std::vector<std::unique_ptr<orders::TFUTURE_ENTRUST>> SentOrders;
    bool AskConfirm = false;
    // 0 all accepted, -1 none, -2 some refused: what the last send's results gave.
    int LastSendResult = -1;

    // ---- rows as the operator sees them ------------------------------------------------
    // Account rows without sub-lines, and sub-lines.
    std::vector<TTreeRowData*> LeafRows() const;
    QString Caption(const TTreeRowData* Row) const;
    bool ColumnShown(const char* Field) const;
    // The footer text of a column as it is drawn.
    QString FooterText(int Column) const;
    // The highlight of a selected cell of the column.
    QColor HighlightColour(int Column) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void EmptySubLines(const std::vector<TTreeRowData*>& Accounts);
    void DropSpareLines();
    double OpenableLots(double Ratio, double Price, double Margin, double Unit) const;
    // What the calculation read of an account row: its tick as it left it, and for a ticked
    // one its unit and margin ratio.
    struct TAccountRead {
        bool Checked = false;
        int AssetId = 0;
        double Ratio = 0;
    };
    // The ticked accounts' entries, copied in the calculation's pass over the rows, get their
    // openable lots, sort keys and weights, and the order they are served in. Openable: the
    // lots kept from before the calculation; OpenableWritten: whether the rows hold new ones.
    void BuildSplitList(std::vector<TEntrustData>& List, const TMultiEntrustInfo& Info,
                        const std::vector<TTreeRowData*>& Accounts, const std::vector<TAccountRead>& Read,
                        const std::vector<double>& Openable, bool OpenableWritten);
    // Accounts: the tree's account rows, in order; Read: what was read of each.
    void WriteLinesToTree(const std::vector<TEntrustData>& List, const TMultiEntrustInfo& Info,
                          const std::vector<TTreeRowData*>& Accounts, const std::vector<TAccountRead>& Read);
    void SumSubLines(TTreeRowData* Account);
    void StoreAmount(TTreeRowData* Row, double Amount);
    void StorePrice(TTreeRowData* Row, double Price);
    void SetBalance(TTreeRowData* Row, double Balance);
    void ClearLine(TTreeRowData* Row);
    QString BalanceFault(TTreeRowData* Row, double Balance) const;
    QString RowLabel(TTreeRowData* Row) const override;
    QString ShownText(TTreeRowData* Row, const char* Field) const override;
    void SubmitLines();
    int ShowSendResults();
    int accountRecords_ = 0;
    // The emptied sub-lines of each account while a calculation runs.
    std::unordered_map<TTreeRowData*, std::vector<TjwTreeNode*>> spareLines_;
    bool inCheckChange_ = false;
};

}  // namespace futures
