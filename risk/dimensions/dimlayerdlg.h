#pragma once
// The dimension layer dialog "维度层次编辑对话框": a layer's name and the account groups it
// applies to, checked against the rules that use its dimensions before it is confirmed.

#include "framework/ui/forms/kwforms.h"
#include "risk/dimensions/dimlayer.h"

class QLabel;
class QPushButton;
class TKwDataSet;
class TKwEdit;
class Tkwcheckcombo;

namespace risk {

class TDimLayerDlg : public TKwForm {
    Q_OBJECT
public:
    explicit TDimLayerDlg(QWidget* parent = nullptr);

    QLabel* lblDimLayerId;
    TKwEdit* edtDimLayerId;
    QLabel* lblDimLayerName;
    TKwEdit* edtDimLayerName;
    QLabel* lblAccountId;
    Tkwcheckcombo* chkAccountId;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Raises KwError for null; the dialog works on the caller's object until it closes.
    void LoadLayer(TDimensionLayer* Layer);
    void btnOKClick();

private:
    void setupUi();
    void CollectLayer(TDimensionLayer& Layer) const;
    bool ValidateLayer(const TDimensionLayer& Layer);
    bool RefuseAllWithOthers();

    ICanEditDimLayer& canEdit_;
    TDimensionLayer* layer_ = nullptr;
    QString baseCaption_;
};

// True when the user confirmed a changed, valid layer (the object then holds it).
bool EditDimLayer(TDimensionLayer& Layer);
// True (after saying so) when a row of Query bears the name last confirmed in EditDimLayer;
// Mode "2" with the current row still named OldName is no clash.
bool CheckDimNameUnique(TKwDataSet& Query, const QString& Mode, const QString& OldName);
void SetCheckComboFromList(Tkwcheckcombo& Combo, const QStringList& List);

}  // namespace risk
