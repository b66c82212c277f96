#pragma once
// TSystemManageFrm "参数设置": the screen lock and the user parameters plug-ins read.

#include "framework/ui/forms/kwforms.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TSystemManageFrm : public TKwForm {
    Q_OBJECT
public:
    explicit TSystemManageFrm(QWidget* parent = nullptr);
    QCheckBox* chkIsUseLockScreen;
    QLineEdit* edtLockTime;
    QGroupBox* rgHqMode;
    QButtonGroup* rgHqModeItems;
    QCheckBox* chkEntMountAutoSet;
    QCheckBox* chkSecConfirm;
    QCheckBox* chkResConfirm;
    QCheckBox* chkNextdayEntrConfirm;
    QCheckBox* chkSubRealDeal;
    QCheckBox* chkFundAsset;
    QPushButton* btnSave;
    QPushButton* btnClose;
    QPushButton* btnDefault;
    // Shows the range message (tests replace it).
    std::function<void(const QString&)> Inform;

    void FormShow();
    void LockClick();
    void DefaultClick();
    // False when the lock time is refused.
    bool SaveClick();

private:
    void setupUi();
    void connectSignals();
};
