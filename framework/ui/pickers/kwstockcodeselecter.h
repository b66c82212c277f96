#pragma once
// The base selector of the security-code entry: a dialog with OK and Cancel that chooses
// nothing by itself; the futures selector derives from it.

#include "framework/ui/forms/kwforms.h"

class QPushButton;

class TfrmBaseStockSelecter : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseStockSelecter(QWidget* parent = nullptr);
    void SetStatusFilter(const QString& filter) { statusFilter_ = filter; }
    QString StatusFilter() const { return statusFilter_; }
    // Empty when nothing was chosen.
    QString ChosenInterCode() const { return chosen_; }

    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    virtual void OkClick();
    QString chosen_;

private:
    void setupUi();
    QString statusFilter_;
};
