#pragma once
// The condition dialog of the query windows and panes: a header, the area a descendant fills
// with its condition controls, and "确定", "重置", "取消". OK closes the dialog only when the
// descendant's check passes; the owner keeps the dialog and reads the controls afterwards.
//
// A descendant builds its controls in its constructor and then calls FormCreate(), which
// fills them (LoadConditions) and lays them out (InitSearchForm), in that order.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class TKwBitBtn;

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
