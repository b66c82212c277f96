#pragma once
// "单笔指令": the single-account instruction as a modal dialog, opened from the combination
// windows. It enters with the rules of the single instruction tab, issues on its own and
// stays open for the next entry. TFormSingleInstrModelModify loads one issued single-security
// instruction into it and sends a modify instead.

#include "instructions/forms/singleinstr.h"

namespace instructions {

class TfrmSingleInstrModel : public TfrmSingleInstr {
    Q_OBJECT
public:
    explicit TfrmSingleInstrModel(QWidget* owner = nullptr);

    QPushButton* KwBitBtn1;  // "关闭"

protected:
    // Rows close up over hidden pickers, trader and end date, and the dialog keeps to what is left.
    void ArrangeRows() override;
    // The scheme wording of a modify: the remark and the buttons on the trader's row.
    bool remarkOnTraderRow_ = false;
};

class TFormSingleInstrModelModify : public TfrmSingleInstrModel {
    Q_OBJECT
public:
    explicit TFormSingleInstrModelModify(QWidget* owner = nullptr);

    void SetInstructionNo(const QString& Text);
    void SetModifyIndex(const QString& Text) { modifyIndex_ = Text; }
    void SetModifyReason(const QString& Text) { modifyReason_ = Text; }
    // "指令" or "方案", as the desk words it.
    void SetWord(const QString& Word);
    // False when the stored instruction cannot be shown: its security or direction no longer
    // validates, or it came from a preset.
    bool LoadInstruction();

    bool edtAmountValidate() override;
    void btnNoClick() override;

    // Raised once after a modify went through: the head carries the new index, number, remark,
    // reason (vc_external_no), trader and end date; kind "3".
    TIssuedEvent OnInstrModified;
    double EntrustedAmount = 0;

protected:
    bool IssueInstruction() override;

private:
    bool SendModify();
    QString instructionNo_, modifyIndex_, modifyReason_;
};

// The management desk's way into the modify dialog: false when the instruction could not be
// loaded (nothing shown then).
bool ModifySingleInstruction(int No, int Index, const QString& Reason, const orders::TInstructionIssuedEvent& OnModified);
// The combination windows' single instruction: modal, issuing to Issued until closed.
void IssueSingleInstruction(const orders::TInstructionIssuedEvent& Issued);
// A memo through the reason dialog, optional, under the list of noun + "备注".
bool AskInstructionMemo(QString& Memo);

}  // namespace instructions
