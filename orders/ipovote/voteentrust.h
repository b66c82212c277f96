#pragma once
// "投票委托": the vote tab's entry. The dealer enters a vote code, the registration date, the vote
// type and the motions; the panel checks them and hands the grid what to show. A vote
// instruction double-clicked in the instruction query is shown read-only and handed on.

#include "orders/ipovote/votegrid.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/basedockform.h"

#include <QLabel>
#include <QPushButton>

class TBaseControl;
class TBcFund;
class TBcStockCode;
class TKwDateTimePicker;
class TKwEdit;

namespace orders {

class TfrmVoteEntrustGrid;
class TfrmVoteInstrQuery;

class TfrmVoteEntrust : public TfrmBaseDock {
    Q_OBJECT
public:
    TfrmVoteEntrust(QWidget* Host, TfrmVoteEntrustGrid* Grid, TfrmVoteInstrQuery* InstrQuery);
    ~TfrmVoteEntrust() override;

    TBcStockCode* bcVoteCode;
    TKwDateTimePicker* dtDate;
    TBaseControl* bcVoteType;
    TPanel* pnlVoteCom;
    TKwEdit* edtComPrice1;
    TKwEdit* edtComPrice2;
    TKwEdit* edtComPrice3;
    TPanel* pnlVoteAccu;
    TKwEdit* edtAccuPrice;
    TKwEdit* edtVoteAmount;
    QLabel* lblVoteAmount;
    TBcFund* bcAccount;
    QPushButton* btnYes;
    QPushButton* btnNo;
    TKWQuery* qryInstr;

    bool bcVoteCodeValidate();
    bool dtDateValidate();
    bool bcVoteTypeValidate();
    bool MotionEditValidate(TKwEdit* Edit);
    bool edtVoteAmountValidate();
    void VoteTypeChanged();
    void btnYesClick();
    void btnNoClick();
    void TakeInstruction(QObject* Sender, const RVoteInstrPushData& Data);
    void ResetEntry();

    int VoteType() const;
    int PositionDate() const;
    bool InstructionShown() const { return instrShown_; }
    const TVoteEntGridInput& Input() const { return input_; }
    const TArrayVoteInstrInte& Lines() const { return lines_; }
    QString AccountList() const;

private:
    void setupUi();
    bool CrossListCheck(QString& Message) const;
    void BuildInput();
    void HandOver();
    void SetEditable(bool On);

    TfrmVoteEntrustGrid* grid_;
    TfrmVoteInstrQuery* instrQuery_;
    QString market_, interCode_, underlying_;
    TVoteEntGridInput input_;
    TArrayVoteInstrInte lines_;
    RVoteInstrPushData instr_;
    bool instrShown_ = false;
    int readCounter_ = 0;
};

TfrmVoteEntrust* CreateVoteEntrust(QWidget* Host, TfrmVoteEntrustGrid* Grid, TfrmVoteInstrQuery* InstrQuery);

}  // namespace orders
