#pragma once
// The up-down arrows beside a ticket's edit: a spin box of which only the arrows show; a click
// steps it and its owner reads the step.

#include <QSpinBox>

class TKwUpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit TKwUpDown(QWidget* parent = nullptr);
    // As narrow as its arrows: it has no value field to read.
    QSize minimumSizeHint() const override;
};
