#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QCheckBox>

class QBoxLayout;

class TCustomKwCheckBox : public QCheckBox, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwCheckBox(const QString& text = QString(), QWidget* parent = nullptr);
    bool Validate() override;
    void ResetValidation() override;
    TKwEditMode ZEditMode() const { return mode_; }
    void SetZEditMode(TKwEditMode m);
    bool ValueValid() const { return valid_; }
    TCheckInputEvent OnValidate;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKwEditMode mode_ = TKwEditMode::emKW;
    int lastState_ = -1;  // -1 none, else Qt::CheckState
    bool valid_ = false;
};

class TKwCheckBox : public TCustomKwCheckBox {
    Q_OBJECT
public:
    explicit TKwCheckBox(const QString& text = QString(), QWidget* parent = nullptr) : TCustomKwCheckBox(text, parent) { }
};

// A caption whose run of blanks held an editor laid over it ("自动刷新 频率        秒"): the box
// keeps the words before the blanks, the editor follows it in the row, then the words after,
// which toggle the box as its own caption does. A caption without such a run keeps its text.
void PlaceInCaptionGap(QAbstractButton* box, QWidget* editor, QBoxLayout* row);
