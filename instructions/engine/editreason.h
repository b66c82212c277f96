#pragma once
// The reason asked before an instruction is modified or cancelled ("修改原因", "撤销原因").
// Optional reasons let the operator confirm an empty text.

#include "framework/ui/forms/ubasedialogform.h"

class QLabel;
class QPlainTextEdit;

namespace instructions {

class TfrmEditReason : public TBaseDialogFrm {
    Q_OBJECT
public:
    explicit TfrmEditReason(QWidget* Owner = nullptr);

    QLabel* lblReason;
    QPlainTextEdit* mmoReason;

    void SetReasonOptional(bool On) { optional_ = On; }
    void SetLabel(const QString& Text);
    QString Reason() const;

protected:
    void done(int Result) override;

private:
    bool optional_ = false;
};

}  // namespace instructions
