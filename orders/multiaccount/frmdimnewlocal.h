#pragma once
// "模板管理" of the futures-spot desk: basket templates with quantities and futures contracts
// kept on the workstation (TLocalModelStore), the operator's own only, with the dialogs that
// add and change a template, add its securities and import them from a workbook ("证券导入").

#include "framework/ui/forms/kwforms.h"
#include "orders/multiaccount/localmodelstore.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TBcStockCode;
class TKwDataSet;
class TKwDataSetModel;

namespace orders {

class TfrmDimNewLocal : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimNewLocal(QWidget* parent = nullptr, const QString& StorePath = TLocalModelStore::DefaultPath());
    ~TfrmDimNewLocal() override;

    QPushButton* btnAddClass;
    QPushButton* btnEditClass;
    QPushButton* btnDelClass;
    QPushButton* btnAddStock;
    QPushButton* btnDelStock;
    QPushButton* btnPrint;
    QPushButton* btnExp;
    QPushButton* btnImport;
    QTableView* dbgrdh1;
    QTableView* dgCombiStock;
    TKwDataSet* dsStockModel;
    TKwDataSet* dsStock;
    // Always "12345": the edit dialog's scope is always open.
    const QString Rights = QStringLiteral("12345");

    void LoadSelectStock();
    TLocalModelStore& Store() { return store_; }
    // The selected template's number; 0 none.
    int SelectedNumber() const;
    void SelectTemplate(int Number);

    void btnAddClassClick();
    void btnEditClassClick();
    void btnDelClassClick();
    void btnAddStockClick();
    void btnDelStockClick();
    void btnPrintClick();
    void btnExpClick();
    void btnImportClick();

private:
    void setupUi();
    void ShowStocks();
    TLocalModelStore store_;
    TKwDataSetModel* modelGrid_ = nullptr;
    TKwDataSetModel* stockGrid_ = nullptr;
    QString operatorNo_;
    int selected_ = 0;
};

// "新增模板"/"修改模板" of a workstation template: name, futures contracts, remarks.
class TCombiModelEditFormLocal : public TKwForm {
    Q_OBJECT
public:
    // Values: number, name, contracts and remarks separated by commas (mode "2").
    TCombiModelEditFormLocal(QWidget* owner, const QString& Rights, const QString& Mode, const QString& Values);

    QLineEdit* edtParamId;
    QLineEdit* edtModelName;
    QLineEdit* edtModelAmount;
    QPlainTextEdit* edtRemarks;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOkClick();
};

// "添加证券" of a workstation template: stocks and funds with a quantity, 500 at most.
class TCombiModelStockAddFormLocal : public TKwForm {
    Q_OBJECT
public:
    TCombiModelStockAddFormLocal(TfrmDimNewLocal* Window, int Number, const QString& Name, int Count);

    QLineEdit* edtModelName;
    TBcStockCode* fmCombiStock;
    QLineEdit* edtRatio;
    QPushButton* btnAdd;
    QPushButton* btnClose;

    void btnAddClick();

private:
    TfrmDimNewLocal* window_;
    int number_, count_;
};

// "证券导入": a workstation template's securities and quantities from a workbook.
class TfrmClassPoolimpLocal : public TKwForm {
    Q_OBJECT
public:
    TfrmClassPoolimpLocal(TfrmDimNewLocal* Window, int Number);

    QPlainTextEdit* mmoInfo;
    QLineEdit* edtFilePath;
    QPushButton* btnFile;
    QRadioButton* rbAppend;
    QRadioButton* rbReplace;
    QPushButton* btnOK;
    QPushButton* btnClose;

    void btnFileClick();
    void btnOKClick();
    bool ImportFile(const QString& Path);

private:
    TfrmDimNewLocal* window_;
    int number_;
};

}  // namespace orders
