#pragma once
// The window the menu opens: the business-special list on its one page, as the other base-data
// windows host their lists.

#include "framework/ui/forms/kwforms.h"

class TPageControl;

namespace instructions {

class TBusinessSpecialSetForm;

class TfrmBusinessSpecial : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBusinessSpecial(QWidget* parent = nullptr);
    TPageControl* pgMain;
    TBusinessSpecialSetForm* fmBusinessSpecial;
};

}  // namespace instructions
