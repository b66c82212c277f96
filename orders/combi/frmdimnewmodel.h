#pragma once
// "模板管理": the company's and the operators' model templates as a tree of owner, template and
// security, their weights calculated and saved, and the dialogs that add and change a template
// ("新增模板"/"修改模板"), add its securities ("添加证券") and import them from a workbook
// ("模板导入").

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;
class TBcStockCode;
class TKWQuery;
class TKwComboBox;
class TKwGridTreeEx;
class TKwTreeGrid;
class TDBTreeNode;
class TjwTreeDataSet;
class TjwTreeNode;

namespace orders {

class TfrmDimNew : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimNew(QWidget* parent = nullptr);
    ~TfrmDimNew() override;

    QPushButton* btnAddClass;
    QPushButton* btnEditClass;
    QPushButton* btnDelClass;
    QPushButton* btnAddStock;
    QPushButton* btnDelStock;
    QPushButton* btnCountRatio;
    QPushButton* btnSave;
    QPushButton* btnPrint;
    QPushButton* btnExp;
    QPushButton* btnImport;
    TKwTreeGrid* dgCombiStock;
    TKWQuery* kwqryCombiModel;
    TKWQuery* kwqryCombiStock;
    TjwTreeDataSet* kwtrqryCombiStock;

    // The letters of the operator's rights on menu 5500.
    QString Rights() const { return rights_; }
    const QStringList& OperatorList() const { return operators_; }
    bool CalcAllowed = true;
    bool StockAdded = false;

    void LoadModelTree();
    int CalculateRatio(const QString& ParamId, TjwTreeNode* Template);
    void AddCombiModelStock(const QString& ParamId, const QString& InterCode, const QString& Ratio);

    void btnAddClassClick();
    void btnEditClassClick();
    void btnDelClassClick();
    void btnAddStockClick();
    void btnDelStockClick();
    void btnCountRatioClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnExpClick();
    void btnImportClick();

    // Node levels: 1 owner group, 2 template, 3 security; 0 none.
    static int LevelOf(const TjwTreeNode* Node);
    TjwTreeNode* CurrentNode() const;
    // The field's text of a node's row.
    QString NodeText(TjwTreeNode* Node, const char* Field) const;
    // Selects (and shows) a node: the template of the number, the group of the caption.
    bool ExpandTemplate(const QString& ParamId);
    bool ExpandGroup(const QString& Caption);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void BuildTree(TDBTreeNode* Root);
    // The owner rule before a change; false after its message.
    bool OwnerAllowed(TjwTreeNode* Template);
    TjwTreeNode* TemplateOf(TjwTreeNode* Node) const;
    TjwTreeNode* GroupOf(TjwTreeNode* Node) const;
    void Select(TjwTreeNode* Node);
    void ShowOnly(TjwTreeNode* Template);
    void RunBlock(const QString& Statements, const QVariantList& Values, const QStringList& Names);

    TKwGridTreeEx* treeLink_ = nullptr;
    QString rights_, operatorNo_, companyNo_;
    QStringList operators_, paramIds_;
    bool calculating_ = false;
    bool shownOnce_ = false;
};

// "新增模板" (mode "1") and "修改模板" (mode "2"): the dialog writes the head row itself.
class TCombiModelEditForm : public TKwForm {
    Q_OBJECT
public:
    TCombiModelEditForm(QWidget* owner, const QString& Rights, const QString& Mode, const QString& ParamId);

    QLineEdit* edtParamId;
    QLineEdit* edtModelName;
    TKwComboBox* fmDicCalType;
    QComboBox* cbModelType;
    QPlainTextEdit* edtRemarks;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // 0 personal, 1 company; set before showing.
    int DefaultScope = 0;

    void FormShow();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString rights_, mode_, paramId_;
};

// "添加证券": one security at a time into the template; stays open for the next.
class TCombiModelStockAddForm : public TKwForm {
    Q_OBJECT
public:
    explicit TCombiModelStockAddForm(QWidget* owner);

    TfrmDimNew* Window = nullptr;
    QString ParamId;
    QLineEdit* edtModelName;
    TBcStockCode* fmCombiStock;
    QWidget* ratioRow;
    QLineEdit* edtRatio;
    QPushButton* btnAdd;
    QPushButton* btnClose;

    void FormShow();
    void btnAddClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// "模板导入": a template's securities and weights from the first sheet of a workbook, through
// "svc_classpoolimp".
class TfrmClassPoolimp : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmClassPoolimp(QWidget* owner);

    TfrmDimNew* Window = nullptr;
    QString Caption;  // the template's "number-name"
    QPlainTextEdit* mmoInfo;
    QLineEdit* edtFilePath;
    QPushButton* btnFile;
    QRadioButton* rbAppend;
    QRadioButton* rbReplace;
    QPushButton* btnOK;
    QPushButton* btnClose;
    QWidget* pnlLog;
    QTextEdit* redtMemo;

    void btnFileClick();
    void btnOKClick();
    bool ImportTemplateFile(const QString& Path);

private:
    void Log(const QString& Text, bool Red = false);
};

}  // namespace orders
