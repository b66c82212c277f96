#pragma once
// TfrmKeyPad: the pop-up that holds the login window's on-screen keypad; it goes away when
// it loses the focus.

#include <QWidget>

class TMyKeypad;

class TfrmKeyPad : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKeyPad(QWidget* parent = nullptr);

    TMyKeypad* MyKeypad1;

protected:
    bool event(QEvent* event) override;

private:
    void setupUi();
};
