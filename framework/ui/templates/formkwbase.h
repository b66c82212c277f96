#pragma once
// The empty base form of the base-data templates.

#include "framework/ui/forms/kwforms.h"

class Tfrmkwbase : public TKwForm {
    Q_OBJECT
public:
    explicit Tfrmkwbase(QWidget* parent = nullptr) : TKwForm(parent) { SetCaption(QStringLiteral("frmkwbase")); }
};
