#pragma once

#include "framework/ui/forms/kwutils.h"

#include <QWidget>

// The windowed base of the business controls.
class TBcWinControl : public QWidget, public TKwValidating {
    Q_OBJECT
public:
    explicit TBcWinControl(QWidget* parent = nullptr);
    void ResetValidation() override { }
};
