/*
 * Derives a form from TKwForm that adds just a constructor.
 */
#pragma once

#include "framework/ui/forms/kwforms.h"

class TKwCtrlForm : public TKwForm {
    Q_OBJECT
public:
    explicit TKwCtrlForm(QWidget* parent = nullptr);
};
