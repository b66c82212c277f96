#pragma once
// "投票委托录入表格": the vote tab's grid of motions and the accounts or units holding the
// underlying share, with each holding's opinion (ordinary vote) or vote count (cumulative vote).
// Filled from the vote entry or from a vote instruction; its send places one vote entrust per
// ticked leaf row through "svc_ipovote_entr".

#include "orders/ipovote/votegrid.h"
#include "orders/queries/formmaindetailbase.h"

#include <QHash>
#include <QString>

#include <functional>

namespace orders {

class TfrmVoteEntrustGrid : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmVoteEntrustGrid(QWidget* Host = nullptr);
    ~TfrmVoteEntrustGrid() override;

    void LoadEntryInput(const TVoteEntGridInput& Input, const TArrayVoteInstrInte& Lines);
    void LoadInstruction(const RVoteInstrPushData& Data);
    void SetVoteRatio(int Ratio);
    void ClearGrid();
    bool SendVotes();
    void QueryData() override;

    // The grid's edits on a row of the shown (fully expanded) tree.
    bool ClickCheck(int Row, bool On);
    bool TypeOpinion(int Row, const QString& Text);
    bool TypeVoteCount(int Row, double Count);
    // Whether a shown row is of level 1 (a motion, or an account in the cumulative layouts).
    bool IsMotionRow(int ShownRow) const;

    const TVoteRows& Rows() const { return rows_; }
    const TVoteGridLayout& Layout() const { return layout_; }
    int VoteType() const;
    bool FromInstruction() const { return fromInstruction_; }
    int HoldingReads() const { return holdingReads_; }
    int AccountMode() const { return accountMode_; }
    int InstructionMode() const { return instrMode_; }
    // Tests pin the day-over answer; the program asks the market.
    std::function<bool(const QString& Market, int FundId)> DayOver;

protected:
    void FormShow() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The list of votes to send, OK or Cancel.
    bool ConfirmVotes(const TVoteConfirm& Confirm);
    void setupUi();
    void ShowRows();
    void ShowEditedRows();
    void BuildTree(TDBTreeNode* Root);
    void ShowVoteColumns();
    std::vector<TVoteEntUnitStock> ReadHoldings();
    int RowIndex(int ShownRow) const;
    TVoteSecurity Security() const;

    TVoteEntGridInput input_;
    TArrayVoteInstrInte lines_;
    RVoteInstrPushData instr_;
    TVoteRows rows_;
    QHash<QString, int> rowByKey_;  // rows_ by vc_identify_field, the first of a key
    TVoteGridLayout layout_;
    std::vector<TVoteEntUnitStock> holdings_;
    QString lastUnderlying_;
    QString lastTable_;
    int lastDate_ = 0;
    bool fromInstruction_ = false;
    int accountMode_ = 1;
    int instrMode_ = 1;
    int holdingReads_ = 0;
};

TfrmVoteEntrustGrid* CreateVoteEntrustGrid(QWidget* Host);

}  // namespace orders
