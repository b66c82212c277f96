#pragma once
// The reason asked before an instruction is modified or cancelled ("修改原因", "撤销原因"), or
// a memo. Texts once added are offered again from a list kept per operator and per purpose:
// the caption of lblReason names the list.

#include "framework/ui/forms/ubasedialogform.h"

class QComboBox;
class QLabel;
class QToolButton;
class TKwEdit;

namespace instructions {

class TfrmEditReason : public TBaseDialogFrm {
    Q_OBJECT
public:
    explicit TfrmEditReason(QWidget* Owner = nullptr);

    QLabel* lblReason;
    TKwEdit* displayreason;
    QComboBox* cboReason;
    QToolButton* SpeedButton1;  // adds the text to the list
    QToolButton* SpeedButton2;  // removes it
    QPushButton* btnOk;

    void SetReasonOptional(bool On) { optional_ = On; }
    void SetLabel(const QString& Text);
    // Keeps the remembered texts in the operator settings instead: Key + "_" + n for n from 1
    // to the count under CountKey, in Section.
    void SetRememberStore(const QString& Section, const QString& Key, const QString& CountKey);
    QString Reason() const;
    // The remembered texts joined by "^", as stored.
    const QString& RememberedReasons() const { return remembered_; }

    void FormShow();
    void displayreasonChange(const QString& Text);
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // Writes the remembered texts back; in the operator settings as one block, so a failure
    // keeps the list as it was stored (and shown again): false then.
    bool Store();
    bool Optional() const { return optional_; }
    // What a numbered key the settings lack reads as; empty: the key is skipped.
    QString missingText_;

private:
    bool optional_ = false;
    bool shown_ = false;
    QString remembered_;
    QString storeSection_, storeKey_, storeCountKey_;
};

}  // namespace instructions
