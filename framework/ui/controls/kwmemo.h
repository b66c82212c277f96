#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QPlainTextEdit>

class TKwMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TKwMemo(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
