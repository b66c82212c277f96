#pragma once
// "投票指令": the manager's vote instructions. A vote code, the registration date, the vote
// type and the motions list every account or unit holding the underlying share, one block of
// rows per motion; each ticked row with a holding and a vote becomes one instruction.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/treerowfields.h"
#include "framework/ui/forms/kwforms.h"

#include <QLabel>
#include <QPushButton>

#include <vector>

class QMenu;
class TBaseControl;
class TBcStockCode;
class TKwCheckBox;
class TKwDateTimePicker;
class TKwEdit;
class TKwGridTreeEx;
class TKwTreeGrid;
class TPanel;
class TTreeRowData;

namespace orders {

// One motion of the entry: its number and the vote it takes ("1", "2", "3"; empty for a
// cumulative vote).
struct TVoteMotion {
    QString Number;
    QString Vote;
};

class TVotingInstrForm : public TKwForm, public TTreeRowFields {
    Q_OBJECT
public:
    explicit TVotingInstrForm(QWidget* Owner = nullptr);
    ~TVotingInstrForm() override;

    TBcStockCode* fmVotingCode;
    TKwDateTimePicker* dtDate;
    TBaseControl* fmVoteType;
    TPanel* pnlOrdinary;
    TKwEdit* edtAgree;
    TKwEdit* edtAgainst;
    TKwEdit* edtAbstain;
    TPanel* pnlCumulative;
    TKwEdit* edtCumulative;
    TKwEdit* edtRatio;
    TKwEdit* edtSummary;
    QPushButton* sbSummary;
    QPushButton* sbSetParam;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    TKwTreeGrid* dbgdStockHolder;
    TKWQuery* qryHolder;
    TKWTreeQry* kwtrqryHolder;
    QMenu* pmSelect;

    bool fmVotingCodeValidate();
    bool MotionEditValidate(TKwEdit* Edit);
    bool edtRatioValidate();
    void VoteTypeChanged();
    void LoadHoldings();
    void SelectAll(bool On);
    void SetTick(TTreeRowData* Row, bool On);
    void SetVote(TTreeRowData* Row, const QString& Opinion, double Count);
    // The outcome of the last issue: rows tried, failed, and the result dialog's title.
    int btnOkClick();
    void btnCancelClick();
    void sbSummaryClick();
    void sbSetParamClick();
    void LoadParams();
    // "": issued; "*...": issued with a warning; else the failure.
    QString IssueVoteInstruction(int Fund, int Portfolio, const QString& Motion, double Vote);

    int VoteType() const;
    bool ZeroHoldingsShown() const { return zeroShown_; }
    QString TickFooter() const;
    std::vector<TTreeRowData*> HoldingRows() const;
    QString Text(TTreeRowData* Row, const char* Field) const;

    int LastSuccesses = 0;
    int LastFailures = 0;
    QStringList LastResults;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void setupUi();
    std::vector<TVoteMotion> Motions() const;
    void ResetMotionValidation();
    void CloseHoldings();
    void RestoreSummaryLock();
    void SetSummaryLook();
    // The first of the unit's portfolios holding the underlying share that may vote; 0 when none.
    int FindTradablePortfolio(int Fund, int Asset);
    bool Ticked(TTreeRowData* Row) const;

    TKwGridTreeEx* link_ = nullptr;
    int accountMode_ = 1;
    bool secConfirm_ = false;
    bool resConfirm_ = false;
    bool zeroShown_ = true;
    QString market_;
    QString underlying_;
    int holdingDate_ = 0;
    QString holdingTable_;
};

}  // namespace orders
