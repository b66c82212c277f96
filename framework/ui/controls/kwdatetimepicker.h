#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QDateTimeEdit>

class QCheckBox;

// A date-time edit with the optional check box Qt lacks (ShowCheckbox, Checked).
class TCustomKwDateTimePicker : public QDateTimeEdit, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwDateTimePicker(QWidget* parent = nullptr);
    bool Validate() override;
    void ResetValidation() override;
    bool ValueValid() const { return valid_; }
    TCheckInputEvent OnValidate;
    bool ShowCheckbox() const { return showCheck_; }
    void SetShowCheckbox(bool on);
    bool Checked() const;
    void SetChecked(bool on);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QDateTime lastValid_;
    bool valid_ = false;
    bool showCheck_ = false;
    QCheckBox* check_ = nullptr;
};

class TKwDateTimePicker : public TCustomKwDateTimePicker {
    Q_OBJECT
public:
    explicit TKwDateTimePicker(QWidget* parent = nullptr) : TCustomKwDateTimePicker(parent) { }
};

// The picker's date as yyyymmdd, 0 when it cannot be read.
int DatePickerToInteger(const QDateTimeEdit* Picker);
