#pragma once
// "保存方案": the target weights of one account or unit of the combination window saved as a
// template: its head in tcombibaseparam, its weights through "svc_combimodelstockinsert".

#include "framework/ui/forms/kwforms.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orders {

struct TModelRatioStock {
    QString vc_inter_code;
    double en_power = 0;
    int iAssetId = 0;
    int iFundid = 0;
};

// The template to save: lines "inter code|weight", owner "-1" for a company template.
struct TCombiModelPublic {
    QString ModelName;
    QStringList Stocks;
    QString OperatorNo;
    QString CompanyNo;
    QString Remarks;
};

// Every weight over their sum; 0 when the sum is 0.
void NormalizeRatios(std::vector<double>& Weights);
// 0 on success, -1 with Message (already shown to the operator) on a failure.
int SaveModelCombi(const TCombiModelPublic& Model, QString& Message);

class TfrmSaveModelRatio : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSaveModelRatio(QWidget* owner = nullptr);

    QTreeWidget* tvAsset;
    QLineEdit* edtName;     // "方案名称"
    QLineEdit* edtRemarks;  // "备    注"
    QComboBox* cbbRange;    // "模板范围": "个人方案", "公司方案"
    QPushButton* btnOk;
    QPushButton* btnCancel;

    std::vector<TModelRatioStock> dsAssetStock;
    void SetCompanyNo(const QString& No) { companyNo_ = No; }
    void SetOperatorNo(const QString& No) { operatorNo_ = No; }
    // "账户" in account mode 1, else "单元".
    QString Word() const { return word_; }

    void FormShow();
    void tvAssetClick(QTreeWidgetItem* Node);
    bool ValidateName();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString companyNo_, operatorNo_;
    QString word_ = QStringLiteral("账户");
    bool byUnit_ = false;
};

}  // namespace orders
