#pragma once
// The query-setting dialog of the dimension window "查询设置": the day to look at and one
// security to narrow the node's securities to.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QLabel;
class QPushButton;
class TBcStockCode;
class TKwDateTimePicker;

namespace orders {

class TFrmQryDim : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmQryDim(QWidget* parent = nullptr);

    QLabel* lblHis;
    TKwDateTimePicker* dtHis;
    TBcStockCode* fmStockCode;
    QPushButton* btnOK;
    QPushButton* btnReset;
    QPushButton* btnCancel;

    // The day OK accepted, yyyymmdd.
    QString ChosenDate;

    void btnOKClick();
    void btnResetClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
};

}  // namespace orders
