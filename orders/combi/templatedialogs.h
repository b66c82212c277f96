#pragma once
// The dialogs a basket template's window opens over a template: "添加证券" (one security and
// its share at a time) and the workbook import. The company's templates and those kept on
// the workstation build on them.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class TGridPrinter;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TBcStockCode;

namespace orders {

// "模板管理": the tool row over a template window's grids.
class TTemplateWindow : public TKwForm {
    Q_OBJECT
public:
    QPushButton* btnAddClass;
    QPushButton* btnEditClass;
    QPushButton* btnDelClass;
    QPushButton* btnAddStock;
    QPushButton* btnDelStock;
    // Only where the weights are calculated; nullptr elsewhere.
    QPushButton* btnCountRatio = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnPrint;
    QPushButton* btnExp;
    QPushButton* btnImport;

    virtual void btnAddClassClick() = 0;
    virtual void btnEditClassClick() = 0;
    virtual void btnDelClassClick() = 0;
    virtual void btnAddStockClick() = 0;
    virtual void btnDelStockClick() = 0;
    virtual void btnCountRatioClick() { }
    virtual void btnSaveClick() { }
    virtual void btnPrintClick() = 0;
    virtual void btnExpClick() = 0;
    virtual void btnImportClick() = 0;

protected:
    using TKwForm::TKwForm;
    // The window's name and caption, and the tool row on top; Weights adds "计算权重" and
    // "保存权重".
    QVBoxLayout* AddTools(const QString& Name, bool Weights);
    // The tool buttons' clicks to their handlers.
    void ConnectTools();
    // The grid printed landscape with the page footers and the operator's name.
    static void SetUpPrinter(TGridPrinter& Printer, QAbstractItemView* Grid, const QString& OperatorNo);
};

// "新增模板"/"修改模板": number and name on top, remarks and "确定"/"取消" last.
class TTemplateEditForm : public TKwForm {
    Q_OBJECT
public:
    QLineEdit* edtParamId;
    QLineEdit* edtModelName;
    QPlainTextEdit* edtRemarks = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    virtual void btnOkClick() = 0;

protected:
    TTemplateEditForm(QWidget* owner, const QString& Name, int Width, int Height, int NameLength);
    // A captioned field on the next row.
    void AddRow(const char* Caption, QWidget* Field);
    void AddRemarksAndButtons();

private:
    QGridLayout* grid_;
    int row_ = 0;
};

class TTemplateStockAddForm : public TKwForm {
    Q_OBJECT
public:
    QLineEdit* edtModelName;
    TBcStockCode* fmCombiStock;
    // The share's caption, field and unit.
    QWidget* ratioRow;
    QLineEdit* edtRatio;
    QPushButton* btnAdd;
    QPushButton* btnClose;

    virtual void btnAddClick() = 0;

protected:
    TTemplateStockAddForm(QWidget* owner, const QString& Name, const QString& RatioCaption, const QString& RatioUnit,
                          const QString& RatioText);
};

class TTemplateImportForm : public TKwForm {
    Q_OBJECT
public:
    QPlainTextEdit* mmoInfo;
    QLineEdit* edtFilePath;
    QPushButton* btnFile;
    QRadioButton* rbAppend;
    QRadioButton* rbReplace;
    QPushButton* btnOK;
    QPushButton* btnClose;

    void btnFileClick();
    // A chosen workbook of a known type is imported; the dialog closes when it was.
    void btnOKClick();

protected:
    // PanelWidth > 0: the controls keep that width on the left and Row() takes more beside.
    TTemplateImportForm(QWidget* owner, const QString& Name, const QString& Caption, const QStringList& Info,
                        int PanelWidth);
    virtual bool ImportPath(const QString& Path) = 0;
    // A file that names a security twice, or none, imports nothing: its box, and true.
    static bool RefuseFile(bool Twice, bool None, const QString& TwiceText, const QString& NoneText);
    // The first sheet's rows, the titles first; none for an empty book.
    static std::vector<QStringList> ReadFirstSheet(const QString& Path);
    QHBoxLayout* Row() const { return row_; }

private:
    QHBoxLayout* row_ = nullptr;
};

// The import's explanation: its title, the third and fourth columns' lines between the
// workbook's format and its notes.
QStringList ImportInfo(const char* Title, const char* Third, const char* Fourth);

// "文件选择": the read-only path and its "..." button (named OpenName).
QWidget* WorkbookFileBox(QWidget* Parent, QLineEdit*& Path, QPushButton*& Open, const char* OpenName);
// "..." of a workbook import: the chosen workbook into Path, its end shown.
void ChooseWorkbook(QWidget* Parent, QLineEdit* Path);
// "确定" of a workbook import: a path of a known type goes to Import; an empty or unknown one,
// or Import's error, is refused ("提示"). True when Import took it.
bool ImportWorkbook(const QString& Path, const std::function<bool(const QString&)>& Import);

// A cell of a sheet's row, trimmed; empty past its end.
QString SheetCell(const QStringList& Row, int Column);
// Each row after the titles whose first cell, the security's code, is filled; Row counts
// from 0 at the titles.
void ForEachCodeRow(const std::vector<QStringList>& Rows,
                    const std::function<void(int Row, const QString& Code, const QStringList& Cells)>& Fn);

}  // namespace orders
