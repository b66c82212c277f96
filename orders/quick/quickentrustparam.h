#pragma once
// The quick-trade desk's four station settings, kept in "config/rapidentrust.ini" (section
// "RapidEntrust") beside the program, and their dialog "参数设置".

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QPushButton;
class TGroupBox;
class TKwCheckBox;
class TRadioGroup;

namespace orders {

struct TQuickEntrustParams {
    int ClickType = 0;       // 0 a single click on a tile's order button sends, 1 a double click
    int EntrustConfirm = 2;  // 0 none, 1 short, 2 detailed confirmation
    bool LogEntrust = true;
    bool LogDeal = true;
};

// The futures desk keeps its own, "config/futurerapidentrust.ini".
QString GetQuickEntrustParamFile(bool Futures = false);
// Defaults for a missing file or key.
bool LoadQuickEntrustParams(TQuickEntrustParams& Params, bool Futures = false);
// Shows the dialog; on OK the file is read back into Params.
bool EditQuickEntrustParams(TQuickEntrustParams& Params, QWidget* Owner = nullptr, bool Futures = false);

class TfrmQuickEntrustParam : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmQuickEntrustParam(QWidget* owner = nullptr, bool Futures = false);

    TRadioGroup* rgClickType;
    TGroupBox* grp1;
    TKwCheckBox* chkLogEntrust;
    TKwCheckBox* chkLogDeal;
    TRadioGroup* rgEntrustConfirm;
    QPushButton* btnOk;
    QPushButton* btn2;

    void btnOkClick();

private:
    void setupUi();
    bool futures_ = false;
};

}  // namespace orders
