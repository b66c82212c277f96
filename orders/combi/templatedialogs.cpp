#include "orders/combi/templatedialogs.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kCaption = QStringLiteral("提示");

// "添加"/"确定" and "关闭" at the right of a row.
void AddButtonRow(QWidget* Parent, QVBoxLayout* Layout, QPushButton*& Ok, const char* OkName, const QString& OkText,
                  QPushButton*& Close)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Ok = new QPushButton(OkText, Parent);
    Ok->setObjectName(QString::fromLatin1(OkName));
    Close = new QPushButton(QStringLiteral("关闭"), Parent);
    Close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(Ok);
    buttons->addWidget(Close);
    Layout->addLayout(buttons);
}

}  // namespace

QStringList ImportInfo(const char* Title, const char* Third, const char* Fourth)
{
    QStringList out;
    for (const char* l :
         {Title, "支持的文件类型:", "Excel文件(*.xls|*.xlsx)", "格式说明:", "  1.证券代码(必填)", "  2.证券名称", Third,
          Fourth, "注意:", "1.首行为字段名称,不导入", "2.交易市场列请填写对应的交易市场代码",
          "如:(1-上交所,2-深交所,H-港交所)", "3.Excel文件的首行始终不能为空", "4.请参照标准模板格式填写"})
        out << QString::fromUtf8(l);
    return out;
}

QWidget* WorkbookFileBox(QWidget* Parent, QLineEdit*& Path, QPushButton*& Open, const char* OpenName)
{
    auto* file = new QGroupBox(QStringLiteral("文件选择"), Parent);
    auto* fileRow = new QHBoxLayout(file);
    fileRow->addWidget(new QLabel(QStringLiteral("导入文件路径:"), file));
    Path = new QLineEdit(file);
    Path->setObjectName(QStringLiteral("edtFilePath"));
    Path->setReadOnly(true);
    fileRow->addWidget(Path, 1);
    Open = new QPushButton(QStringLiteral("..."), file);
    Open->setObjectName(QString::fromLatin1(OpenName));
    fileRow->addWidget(Open);
    return file;
}

void ChooseWorkbook(QWidget* Parent, QLineEdit* Path)
{
    const QString path = QFileDialog::getOpenFileName(Parent, QString(), QString(),
                                                      QStringLiteral("Excel 93-2003工作簿 (*.xls);;Excel 工作簿 (*.xlsx)"),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    Path->setText(path);
    Path->setCursorPosition(int(path.size()));
}

bool ImportWorkbook(const QString& Path, const std::function<bool(const QString&)>& Import)
{
    if (Path.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择导入文件"), kCaption);
        return false;
    }
    try {
        const QString ext = QLatin1Char('.') + QFileInfo(Path).suffix().toLower();
        if (ext != QLatin1String(".xls") && ext != QLatin1String(".xlsx"))
            throw KwError(QStringLiteral("无法识别的文件类型:") + ext);
        return Import(Path);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
}

QString SheetCell(const QStringList& Row, int Column)
{
    return Column < Row.size() ? Row[Column].trimmed() : QString();
}

void ForEachCodeRow(const std::vector<QStringList>& Rows,
                    const std::function<void(int Row, const QString& Code, const QStringList& Cells)>& Fn)
{
    for (int r = 1; r < int(Rows.size()); ++r) {
        const QString code = SheetCell(Rows[size_t(r)], 0);
        if (!code.isEmpty())
            Fn(r, code, Rows[size_t(r)]);
    }
}

QVBoxLayout* TTemplateWindow::AddTools(const QString& Name, bool Weights)
{
    setObjectName(Name);
    SetCaption(QStringLiteral("模板管理"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), Client());
        b->setObjectName(QString::fromLatin1(name));
        top->addWidget(b);
    };
    button(btnAddClass, "btnAddClass", "添加模板");
    button(btnEditClass, "btnEditClass", "修改模板");
    button(btnDelClass, "btnDelClass", "删除模板");
    button(btnAddStock, "btnAddStock", "添加证券");
    button(btnDelStock, "btnDelStock", "删除证券");
    if (Weights) {
        button(btnCountRatio, "btnCountRatio", "计算权重");
        btnCountRatio->setToolTip(QStringLiteral("进行计算权重或手工修改权重操作后请执行保存模板证券权重操作"));
        button(btnSave, "btnSave", "保存权重");
    }
    button(btnPrint, "btnPrint", "打印");
    button(btnExp, "btnExp", "导出");
    button(btnImport, "btnImport", "导入证券");
    top->addStretch(1);
    root->addLayout(top);
    return root;
}

void TTemplateWindow::ConnectTools()
{
    const std::pair<QPushButton*, void (TTemplateWindow::*)()> tools[] = {
        {btnAddClass, &TTemplateWindow::btnAddClassClick}, {btnEditClass, &TTemplateWindow::btnEditClassClick},
        {btnDelClass, &TTemplateWindow::btnDelClassClick}, {btnAddStock, &TTemplateWindow::btnAddStockClick},
        {btnDelStock, &TTemplateWindow::btnDelStockClick}, {btnCountRatio, &TTemplateWindow::btnCountRatioClick},
        {btnSave, &TTemplateWindow::btnSaveClick},         {btnPrint, &TTemplateWindow::btnPrintClick},
        {btnExp, &TTemplateWindow::btnExpClick},           {btnImport, &TTemplateWindow::btnImportClick}};
    for (const auto& [b, handler] : tools)
        if (b)
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
}

void TTemplateWindow::SetUpPrinter(TGridPrinter& Printer, QAbstractItemView* Grid, const QString& OperatorNo)
{
    Printer.DBGridEh = Grid;
    Printer.Landscape = true;
    Printer.MarginsCm = 0.2;
    Printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    Printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    QString name;
    GetOperatorName(OperatorNo, name);
    Printer.SetPrintedBy(name);
}

TTemplateEditForm::TTemplateEditForm(QWidget* owner, const QString& Name, int Width, int Height, int NameLength)
    : TKwForm(owner)
{
    setObjectName(Name);
    SetClientSize(Width, Height);
    grid_ = new QGridLayout(Client());
    edtParamId = new QLineEdit(Client());
    edtParamId->setObjectName(QStringLiteral("edtParamId"));
    edtParamId->setEnabled(false);
    AddRow("模板序号:", edtParamId);
    edtModelName = new QLineEdit(Client());
    edtModelName->setObjectName(QStringLiteral("edtModelName"));
    edtModelName->setMaxLength(NameLength);
    AddRow("模板名称:", edtModelName);
}

void TTemplateEditForm::AddRow(const char* Caption, QWidget* Field)
{
    grid_->addWidget(new QLabel(QString::fromUtf8(Caption), Client()), row_, 0);
    grid_->addWidget(Field, row_++, 1);
}

void TTemplateEditForm::AddRemarksAndButtons()
{
    edtRemarks = new QPlainTextEdit(Client());
    edtRemarks->setObjectName(QStringLiteral("edtRemarks"));
    AddRow("备    注:", edtRemarks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetModalResult(btnCancel, mrCancel);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid_->addLayout(buttons, row_++, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

TTemplateStockAddForm::TTemplateStockAddForm(QWidget* owner, const QString& Name, const QString& RatioCaption,
                                             const QString& RatioUnit, const QString& RatioText)
    : TKwForm(owner)
{
    setObjectName(Name);
    SetCaption(QStringLiteral("添加证券"));
    SetClientSize(360, 140);
    auto* v = new QVBoxLayout(Client());
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("操作模板:"), Client()));
    edtModelName = new QLineEdit(Client());
    edtModelName->setObjectName(QStringLiteral("edtModelName"));
    edtModelName->setEnabled(false);
    nameRow->addWidget(edtModelName, 1);
    v->addLayout(nameRow);
    fmCombiStock = new TBcStockCode(Client());
    fmCombiStock->setObjectName(QStringLiteral("fmCombiStock"));
    fmCombiStock->SetCaptionCode(QStringLiteral("证券代码"));
    fmCombiStock->SetCaptionName(QStringLiteral("证券名称"));
    v->addWidget(fmCombiStock);
    ratioRow = new QWidget(Client());
    auto* r = new QHBoxLayout(ratioRow);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(RatioCaption, ratioRow));
    edtRatio = new QLineEdit(RatioText, ratioRow);
    edtRatio->setObjectName(QStringLiteral("edtRatio"));
    r->addWidget(edtRatio, 1);
    if (!RatioUnit.isEmpty())
        r->addWidget(new QLabel(RatioUnit, ratioRow));
    v->addWidget(ratioRow);
    AddButtonRow(Client(), v, btnAdd, "btnAdd", QStringLiteral("添加"), btnClose);
    SetModalResult(btnClose, mrCancel);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
}

TTemplateImportForm::TTemplateImportForm(QWidget* owner, const QString& Name, const QString& Caption,
                                         const QStringList& Info, int PanelWidth)
    : TKwForm(owner)
{
    setObjectName(Name);
    SetCaption(Caption);
    SetClientSize(PanelWidth > 0 ? PanelWidth : 559, 400);
    QWidget* panel = Client();
    if (PanelWidth > 0) {
        row_ = new QHBoxLayout(Client());
        row_->setContentsMargins(0, 0, 0, 0);
        panel = new QWidget(Client());
        panel->setFixedWidth(PanelWidth);
    }
    auto* layout = new QVBoxLayout(panel);
    mmoInfo = new QPlainTextEdit(panel);
    mmoInfo->setObjectName(QStringLiteral("mmoInfo"));
    mmoInfo->setReadOnly(true);
    mmoInfo->setPlainText(Info.join(u'\n'));
    layout->addWidget(mmoInfo, 1);
    layout->addWidget(WorkbookFileBox(panel, edtFilePath, btnFile, "btnFile"));
    auto* mode = new QGroupBox(QStringLiteral("根据导入文件路径批量导入"), panel);
    auto* modeRow = new QHBoxLayout(mode);
    rbAppend = new QRadioButton(QStringLiteral("追加方式"), mode);
    rbAppend->setObjectName(QStringLiteral("rbAppend"));
    rbAppend->setChecked(true);
    rbReplace = new QRadioButton(QStringLiteral("替换方式"), mode);
    rbReplace->setObjectName(QStringLiteral("rbReplace"));
    modeRow->addWidget(rbAppend);
    modeRow->addWidget(rbReplace);
    layout->addWidget(mode);
    AddButtonRow(panel, layout, btnOK, "btnOK", QStringLiteral("确定"), btnClose);
    SetModalResult(btnClose, mrCancel);
    if (row_)
        row_->addWidget(panel);
    connect(btnFile, &QPushButton::clicked, this, [this] { btnFileClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TTemplateImportForm::btnFileClick()
{
    ChooseWorkbook(this, edtFilePath);
}

void TTemplateImportForm::btnOKClick()
{
    if (ImportWorkbook(edtFilePath->text(), [this](const QString& Path) { return ImportPath(Path); }))
        done(mrOk);
}

bool TTemplateImportForm::RefuseFile(bool Twice, bool None, const QString& TwiceText, const QString& NoneText)
{
    if (!Twice && !None)
        return false;
    ShowMessageBox(Twice ? TwiceText : NoneText, kCaption);
    return true;
}

std::vector<QStringList> TTemplateImportForm::ReadFirstSheet(const QString& Path)
{
    std::vector<TWorkbookSheet> book;
    try {
        book = ReadWorkbook(Path);
    } catch (const KwError&) {
        throw KwError(QStringLiteral("打开EXCEL文件出错"));
    }
    return book.empty() ? std::vector<QStringList>() : std::move(book.front().Rows);
}

}  // namespace orders
