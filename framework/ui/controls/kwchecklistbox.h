/*
 * Declares a list of checkable rows that is read and set as one string of keys and can refuse its
 * checks through OnValidate when validated.
 */
#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QListWidget>

class TKwCheckListBox : public QListWidget, public TKwValidating {
    Q_OBJECT
public:
    explicit TKwCheckListBox(QWidget* parent = nullptr);
    bool Validate() override;
    void ResetValidation() override;
    void Clear();
    void SetItems(const QStringList& items);
    QString AsString() const;
    void SetAsString(const QString& keys);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    TKwEditMode ZEditMode() const { return mode_; }
    void SetZEditMode(TKwEditMode m);
    bool ValueValid() const { return valid_; }
    QChar MaskChar = QLatin1Char('|');
    /* Where the second column starts, in pixels; while it is 0, SetItems measures the widest key
       and stores the result here. */
    int ValueWidth = 0;
    TCheckInputEvent OnValidate;
    TMeasureColorEvent OnMeasureColor;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKwEditMode mode_ = TKwEditMode::emKW;
    QString lastValid_;
    bool valid_ = false;
};
