#pragma once

#include <QLineEdit>

class QToolButton;

// An edit with a clear button at its right edge; losing the focus tells its owner control.
class TBcSearchCodeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TBcSearchCodeEdit(QWidget* parent = nullptr);
    QToolButton* ClearButton() const { return clear_; }
    // The drop-down that owns the edit (it closes when the focus leaves both).
    QWidget* OwnerControl = nullptr;

signals:
    void FocusLost(QWidget* newFocus);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QToolButton* clear_;
};
