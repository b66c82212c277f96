#pragma once

#include "framework/ui/controls/kwentry.h"
#include "framework/ui/forms/kwforms.h"

#include <QPushButton>

// Buttons: a refused entry swallows the press that focused them, unless the button cancels.
class TKwButton : public QPushButton {
    Q_OBJECT
public:
    explicit TKwButton(const QString& text = QString(), QWidget* parent = nullptr);
    int ModalResult() const { return modalResult_; }
    // A cancelling button keeps its result on the button, so it can be pressed past invalid fields.
    void SetModalResult(int r) { modalResult_ = r; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual bool FrameRule() const { return false; }
    bool refused_ = false;

private:
    int modalResult_ = mrNone;
};

class TKwBitBtn : public TKwButton {
    Q_OBJECT
public:
    explicit TKwBitBtn(const QString& text = QString(), QWidget* parent = nullptr);
    TKwEditMode ZEditMode = TKwEditMode::emKW;

protected:
    bool FrameRule() const override { return ZEditMode == TKwEditMode::emValidFrame; }
};
