/*
 * Wraps the keypad in a frameless window that stays on top, centred on the available part of its
 * screen, and closes it as soon as the window is deactivated.
 */
#include "client/keypadform.h"

#include "client/mykeypad.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

TfrmKeyPad::TfrmKeyPad(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setupUi();
}

void TfrmKeyPad::setupUi()
{
    setObjectName(QStringLiteral("frmKeyPad"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MyKeypad1 = new TMyKeypad(this);
    MyKeypad1->setObjectName(QStringLiteral("MyKeypad1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    MyKeypad1->setFont(f);
    QFont shift = f;
    shift.setPixelSize(11);
    MyKeypad1->SetShiftFont(shift);
    MyKeypad1->SetRoundSize(4);
    MyKeypad1->SetKeyRounded(true);
    MyKeypad1->SetBorderWidth(1);
    layout->addWidget(MyKeypad1);
    // The size must be settled before the move, since centring uses the middle of rect().
    adjustSize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool TfrmKeyPad::event(QEvent* event)
{
    // The event still goes on to QWidget after the close.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}
