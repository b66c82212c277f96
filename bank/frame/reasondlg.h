#pragma once
// "原因维护": the reason asked before an instruction is cancelled or an approval refused. The
// caller names where the operator's remembered reasons live (section, key prefix, count key)
// and whether a reason may stay empty.

#include "instructions/shared/editreason.h"

namespace bank {

class TfrmReasonDlg : public instructions::TfrmEditReason {
    Q_OBJECT
public:
    static constexpr int kMaxReasonLength = 64;
    explicit TfrmReasonDlg(QWidget* Owner = nullptr);

    QString Section, Prefix, CountKey;
    bool ReasonOptional = false;

    void btnOkClick();
    // Remembers the typed reason as Prefix_(n + 1); a blank or known one drops the list down.
    void SpeedButton1Click() override;
    // Forgets the chosen reason, the others renumbered from 1; a blank or unknown one drops
    // the list down.
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Known(const QString& Text) const;
};

}  // namespace bank
