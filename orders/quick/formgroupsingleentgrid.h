#pragma once
// "委托明细" of the product single-stock desk: the units that may trade the ticket's security
// as a tree of products over their units, the split of one total over the ticked units in
// whole trading units, and one entrust per unit. It shares the multi-account grid's rows,
// channels, availability and split arithmetic; what differs is the tree, the unit of the
// split, the product rows' spread and the send.

#include "orders/desk/multisingleentgrid.h"

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <memory>
#include <vector>

namespace orders {

class TfrmGroupSingleEntGrid : public TfrmMultiSingleEntGrid {
    Q_OBJECT
public:
    explicit TfrmGroupSingleEntGrid(QWidget* owner);

    void SetInfo(const TMultiEntrustInfo& Info) { StoreEntrustInfo(Info); }
    void LoadAccounts(const TMultiEntrustInfo& Info) { LoadAccountRows(Info); }
    void Recalculate(const TMultiEntrustInfo& Info) { AllocateAmount(Info); }
    int ValidateRows(const TMultiEntrustInfo& Info) { return CheckEntrustRows(Info); }
    double SumAmount() { return SumCheckedAmount(); }
    // One entrust per ticked unit with an amount; -1 when nothing went out.
    int SendGroupEntrusts(const TMultiEntrustInfo& Info, bool Confirm, bool ShowResult);
    int BuildAndSendEntrusts(const TMultiEntrustInfo& Info, const RMultiSingleEntrustParam&, bool Confirm,
                             bool ShowResult) override
    {
        return SendGroupEntrusts(Info, Confirm, ShowResult);
    }
    // The product rows (none in account mode 1).
    std::vector<TTreeRowData*> ProductRows() const;
    // The product row's amount spread over its ticked unit rows.
    void SpreadProductAmount(TTreeRowData* Product);
    // The records of the last send, as they went out and came back.
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> LastSent;

    // Buys split in buy units, everything else in sale units.
    double AllocationUnit(const TMultiEntrustInfo& Info) const override;

protected:
    void BuildTree(TDBTreeNode* Root) override;
    void FieldGroupKind(const QString& Name, TColFieldGroupType& Kind) const override;
    void DistributeAccountAmount(TTreeRowData* Product) override { SpreadProductAmount(Product); }
    void RowsLoaded() override;
};

TfrmGroupSingleEntGrid* CreateGroupSingleGrid(QWidget* HostPanel, QWidget* Ticket);

}  // namespace orders
