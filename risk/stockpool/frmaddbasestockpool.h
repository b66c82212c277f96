#pragma once
// The pool dialog "股票池编辑": adds a pool under the chosen tree row or modifies the chosen
// pool, and sends the row to "svc_stockpooloperator". The desk reloads its tree after OK.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TKwDataSet;

namespace risk {

class TfrmAddBaseStockPool : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAddBaseStockPool(QWidget* parent = nullptr);

    // TreeDataset's current row is the node added under or the pool modified; Level the
    // pool's level (the node's tree level + 1 when adding).
    void Prepare(bool AddMode, int CompanyRelation, const QString& Rights, TKwDataSet* TreeDataset, int Level);
    bool CheckInput();
    bool NameTaken(const QString& Name);
    // "确定": checks, sends, closes with OK on success; the dialog stays open otherwise.
    void Save();

    QLineEdit* edtName;
    QLineEdit* edtNo;
    QLineEdit* edtRemark;
    QRadioButton* rbNorm;
    QRadioButton* rbLimit;
    QRadioButton* rbStop;
    QLineEdit* edtFundName;
    QWidget* pnlCompany;
    QComboBox* cmbCompanyPool;
    QComboBox* cbbCompanyRelation;
    QCheckBox* chkLimitStockCount;
    QLineEdit* edtStockCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void setupUi();
    void UpdateCompanyPool();
    QString Field(const char* Name) const;
    bool Refuse(const QString& Text, QWidget* Focus);

    bool addMode_ = true;
    int companyRelation_ = 0;
    int level_ = 1;
    QString rights_;
    QString originalName_;
    TKwDataSet* tree_ = nullptr;
    QString accountMode_, layerSwitch_;
};

}  // namespace risk
