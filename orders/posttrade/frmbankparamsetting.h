#pragma once
// "参数定制" of the off-exchange and interbank desks: the operator's own "OutMarket" settings.
// One form, six sets of them by mode: "1" the bond window, "2" the repo window, "3"/"6" the
// prompts only, "4" prices, editing and the ticket folders, "5" the ticket folders only; any
// other mode shows every setting as designed.

#include "framework/ui/pickers/formparamsetting.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class TKwCheckBox;
class TKwComboBox;
class TKwEdit;

namespace orders {

class TfrmBankParamSetting : public TfrmParamSetting {
    Q_OBJECT
public:
    TfrmBankParamSetting(QWidget* Owner, const QString& Mode);

    QString Kind;
    TKwComboBox* bsSettleSpeed;
    TKwCheckBox *chkHoldListShowUseable, *chkMortagageParam, *chkBankParam;
    QGroupBox* grpConfrim;
    TKwCheckBox *chkSecondConfirm, *chkSuccessConfrim, *chkDirectClearElement;
    TKwCheckBox *chkAutoCanEdit, *chkUseDealOp, *chkHGBackBalanceRemind;
    TKwEdit *edtCompletePercent, *edtTemplatePath, *edtSavePath;
    QPushButton *btnTemplatePath, *btnSavePath;
    // The folder picker the "..." buttons use; tests answer it.
    std::function<bool(const QString& Title, QString& Folder)> PickFolder;

    // 0 to 99.99; otherwise the message and the focus back on the edit.
    bool CheckCompletePercent();
    // The client height of the designed form, all settings shown.
    static int DesignedClientHeight();

protected:
    void SetSection() override;
    void PrepareControls(QWidget* Container) override;
    bool SaveControlValues(QWidget* Container) override;
    void showEvent(QShowEvent* Event) override;

private:
    void ApplyMode();
    void PlacePathRows(int Top);
    QLabel *lblSettleSpeed, *lblCompleteBefore, *lblCompleteAfter, *lblTemplatePath, *lblSavePath;
    bool laidOut_ = false;
};

// The system's folder chooser with Title: folders only, Folder preselected when it exists (else
// emptied), Root the starting folder when given; true with the choice in Folder.
bool SelectFolder(const QString& Title, const QString& Root, QString& Folder, QWidget* Parent = nullptr);

}  // namespace orders
