#pragma once
// "证券内部评级": adds, modifies or deletes one internal rating of a security through the
// back office's rating writer, which keeps each rating to the operator who made it.

#include "framework/ui/templates/basemgntopttemplate.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace risk {

class TfrmStockInfoAppraise : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmStockInfoAppraise(QWidget* parent = nullptr);

    QLineEdit* edtReportCode;
    QLineEdit* edtStockName;
    QLineEdit* edtInterCode;
    QLineEdit* bcSerialNo;
    QLineEdit* bcCompanyNo;
    QComboBox* bcInsideAppraise;
    QLineEdit* bcInappraiseOrgan;
    QLineEdit* bcSummary;
    QLineEdit* bcOperator;
    // yyyymmdd, the main program's system date when the dialog is shown.
    QString RatingDate;

    // 1 add, 3 modify, 2 delete (set before showing or before btnOkClick).
    void SetMode(int AMode);
    // The grade shown by its dictionary key.
    void SetGrade(const QString& Key);
    // Sends the rating; closes with OK when the back office took it, else says why and stays.
    void btnOkClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace risk
