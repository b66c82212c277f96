#pragma once
// "模板管理": the company's and the operators' model templates as a tree of owner, template and
// security, their weights calculated and saved, and the dialogs that add and change a template
// ("新增模板"/"修改模板"), add its securities ("添加证券") and import them from a workbook
// ("模板导入").

#include "framework/ui/forms/kwforms.h"
#include "orders/combi/templatedialogs.h"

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

class TfrmDimNew : public TTemplateWindow {
    Q_OBJECT
public:
    explicit TfrmDimNew(QWidget* parent = nullptr);
    ~TfrmDimNew() override;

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

    void btnAddClassClick() override;
    void btnEditClassClick() override;
    void btnDelClassClick() override;
    void btnAddStockClick() override;
    void btnDelStockClick() override;
    void btnCountRatioClick() override;
    void btnSaveClick() override;
    void btnPrintClick() override;
    void btnExpClick() override;
    void btnImportClick() override;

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
    // The selected template, when the owner rule allows a change; nullptr after its message.
    TjwTreeNode* ChosenTemplate(const QString& Refusal);
    // The template of the selection, to take securities; nullptr after its message.
    TjwTreeNode* TemplateForStocks();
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
class TCombiModelEditForm : public TTemplateEditForm {
    Q_OBJECT
public:
    TCombiModelEditForm(QWidget* owner, const QString& Rights, const QString& Mode, const QString& ParamId);

    TKwComboBox* fmDicCalType;
    QComboBox* cbModelType;
    // 0 personal, 1 company; set before showing.
    int DefaultScope = 0;

    void FormShow();
    void btnOkClick() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString rights_, mode_, paramId_;
};

// "添加证券": one security at a time into the template; stays open for the next.
class TCombiModelStockAddForm : public TTemplateStockAddForm {
    Q_OBJECT
public:
    explicit TCombiModelStockAddForm(QWidget* owner);

    TfrmDimNew* Window = nullptr;
    QString ParamId;

    void FormShow();
    void btnAddClick() override;

protected:
    void showEvent(QShowEvent* e) override;
};

// "模板导入": a template's securities and weights from the first sheet of a workbook, through
// "svc_classpoolimp".
class TfrmClassPoolimp : public TTemplateImportForm {
    Q_OBJECT
public:
    explicit TfrmClassPoolimp(QWidget* owner);

    TfrmDimNew* Window = nullptr;
    QString Caption;  // the template's "number-name"
    QWidget* pnlLog;
    QTextEdit* redtMemo;

    bool ImportTemplateFile(const QString& Path);

protected:
    bool ImportPath(const QString& Path) override { return ImportTemplateFile(Path); }

private:
    void Log(const QString& Text, bool Red = false);
};

}  // namespace orders
