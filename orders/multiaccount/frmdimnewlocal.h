#pragma once
// "模板管理" of the futures-spot desk: basket templates with quantities and futures contracts
// kept on the workstation (TLocalModelStore), the operator's own only, with the dialogs that
// add and change a template, add its securities and import them from a workbook ("证券导入").

#include "framework/ui/forms/kwforms.h"
#include "orders/combi/templatedialogs.h"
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

namespace risk {
class TfrmWaitTipBox;
}

namespace orders {

class TfrmDimNewLocal : public TTemplateWindow {
    Q_OBJECT
public:
    explicit TfrmDimNewLocal(QWidget* parent = nullptr, const QString& StorePath = TLocalModelStore::DefaultPath());
    ~TfrmDimNewLocal() override;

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

    void btnAddClassClick() override;
    void btnEditClassClick() override;
    void btnDelClassClick() override;
    void btnAddStockClick() override;
    void btnDelStockClick() override;
    void btnPrintClick() override;
    void btnExpClick() override;
    void btnImportClick() override;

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
class TCombiModelEditFormLocal : public TTemplateEditForm {
    Q_OBJECT
public:
    // Values: number, name, contracts and remarks separated by commas (mode "2").
    TCombiModelEditFormLocal(QWidget* owner, const QString& Rights, const QString& Mode, const QString& Values);

    QLineEdit* edtModelAmount;

    void btnOkClick() override;
};

// "添加证券" of a workstation template: stocks and funds with a quantity, 500 at most.
class TCombiModelStockAddFormLocal : public TTemplateStockAddForm {
    Q_OBJECT
public:
    TCombiModelStockAddFormLocal(TfrmDimNewLocal* Window, int Number, const QString& Name, int Count);

    void btnAddClick() override;

private:
    TfrmDimNewLocal* window_;
    int number_, count_;
};

// "证券导入": a workstation template's securities and quantities from a workbook.
class TfrmClassPoolimpLocal : public TTemplateImportForm {
    Q_OBJECT
public:
    TfrmClassPoolimpLocal(TfrmDimNewLocal* Window, int Number);

    bool ImportFile(const QString& Path);

    // Up while the file is read and its securities are written.
    risk::TfrmWaitTipBox* WaitBox;

protected:
    bool ImportPath(const QString& Path) override { return ImportFile(Path); }

private:
    TfrmDimNewLocal* window_;
    int number_;
};

}  // namespace orders
