#pragma once
// The dimension classes: the list window "维度维护" (maintenance or view), the entry dialog of
// a user-defined class "自定义维度维护", and their exported openers DoDimType and
// DoDimTypeInput.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TKWQuery;
class TKwDataSet;
class TDataGridModel;
class TKwEdit;

namespace risk {

// The class summary of the operation log.
QString DimClassSummary(const QString& Number, const QString& Name, const QString& StockPower, const QString& LevelPower,
                        const QString& LevelFlag, const QString& Mutex, const QString& Contain);

class TfrmDimType : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimType(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QTableView* DBGridEh1;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnCancel;
    TKWQuery* QryDimtype;

    // 1 maintenance; anything else views.
    int DimType = 1;

    void LoadClasses();
    void UpdateButtons();
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void Reopen(qint64 KeepSerial, bool LastWhenGone);
    bool Maintaining() const { return DimType == 1; }
    TDataGridModel* model_ = nullptr;
};

class TfrmDimTypeInput : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimTypeInput(QWidget* parent = nullptr);

    TKwEdit* edtDimType;
    TKwEdit* edtDimTypeName;
    QCheckBox* chbStockPower;
    QCheckBox* chbLevelPower;
    QCheckBox* chbContain;
    QCheckBox* chbLevelFlag;
    QCheckBox* chbMutex;
    QPushButton* btnAdd;
    QPushButton* btnCancel;

    // Kind 1 adds; 0 modifies the class Query stands on.
    void LoadClass(int Kind, TKwDataSet* Query);
    bool ValidateInput();
    void btnAddClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    bool AddClass();
    bool ModifyClass();
    QString Flags(QCheckBox* Box) const;
    int kind_ = 1;
    TKwDataSet* query_ = nullptr;
};

void DoDimType(int DimType);
bool DoDimTypeInput(int Kind, TKwDataSet* Query);

}  // namespace risk
