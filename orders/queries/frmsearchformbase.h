#pragma once
// The condition dialog of the query windows and panes: a header, the area a descendant fills
// with its condition controls, and "确定", "重置", "取消". OK closes the dialog only when the
// descendant's check passes; the owner keeps the dialog and reads the controls afterwards.
//
// A descendant builds its controls in its constructor and then calls FormCreate(), which
// fills them (LoadConditions) and lays them out (InitSearchForm), in that order.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class TBcAsset;
class TBcFund;
class TKwBitBtn;
class TKwDateTimePicker;

namespace orders {

class TfrmSearchFormBase : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSearchFormBase(QWidget* owner = nullptr);

    QString DetailText;
    quint8 AccountMode = 1;
    QString CheckMessage;

    QWidget* pnlHeader;
    QLabel* imgTitleBack;
    QLabel* imgTitleICON;
    QLabel* lblTitle;
    QLabel* lblTitleDetail;
    QLabel* imgListClient;
    QWidget* pnlContext;
    QWidget* pnlFooter;
    TKwBitBtn* btnOk;
    TKwBitBtn* btnReset;
    TKwBitBtn* btnCancel;

    virtual void InitSearchForm() { }
    virtual void ResetConditions() { }
    virtual void LoadConditions() { }
    virtual bool CheckConditions() { return true; }

    void btnOkClick();
    void btnResetClick();

protected:
    // A picker of the condition area: its caption in a 56-pixel label, several items allowed.
    template <typename Picker>
    void AddConditionPicker(Picker*& P, const char* Name, const QString& Caption, int Left, int Top, int Width, int Height)
    {
        P = new Picker(pnlContext);
        P->setObjectName(QString::fromLatin1(Name));
        P->SetCaption(Caption);
        P->SetLabelWidth(56);
        P->SetMultiSelect(true);
        P->setGeometry(Left, Top, Width, Height);
    }
    // A date row of the condition area: a panel with its caption and a day picker (calendar).
    void AddConditionDate(QWidget*& Panel, QLabel*& Label, TKwDateTimePicker*& Picker, const char* PanelName,
                          const char* LabelName, const char* PickerName, const QString& Caption, int Left, int Top,
                          int Width, int Height);
    // Refreshes the account picker and limits the unit picker to its accounts; the accounts'
    // keys joined by ",".
    static QString LoadFundsAndUnits(TBcFund* Funds, TBcAsset* Units);
    // The unit picker follows the chosen accounts (AllFunds when none is chosen).
    static void FollowChosenFunds(TBcFund* Funds, TBcAsset* Units, const QString& AllFunds);
    // The unit picker shown unless the account mode is 1; true when it was hidden just now and
    // the rows under it are to move up.
    bool HideUnitPicker(QWidget* Units);
    // Reads the account mode, then LoadConditions and InitSearchForm.
    void FormCreate();
    virtual void FormShow();
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void LayoutFrame();
};

}  // namespace orders
