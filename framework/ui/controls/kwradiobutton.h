/*
 * Declares the radio button whose focus and key events go through the entry protocol of kwentry.h.
 */
#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QRadioButton>

class TKwRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TKwRadioButton(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
