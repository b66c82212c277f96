/*
 * Shows the outcome of pool operations and exports it to Excel. AddItem stores a line in an
 * in-memory dataset and makes a tree node for its pool; the line keeps the node's index in iFlag.
 * Choosing a node or clicking a kind box turns into a dataset filter, after which the counts are
 * taken again, and ExportTo uses the same filters to fill its sheets. Because iFlag is a position,
 * nodes must not be removed or reordered while lines exist. TfrmDimReport wraps the form for
 * callers that add lines and then show it modally.
 */
#include "risk/stockpool/frmdimreport.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "risk/dimensions/riskhelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShowEvent>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <xlsxwriter.h>

namespace risk {

namespace {

const QString kAll = QStringLiteral("所有");
const QString kOtherNode = QStringLiteral("其它");  // the node shown without kind filters
// Differs from kOtherNode in its second character, so the two do not match each other. This one
// makes AddItem mark the line red.
const QString kOtherPool = QStringLiteral("其他");  // the callers' pool of lines that match none
const QString kLayoutName = QStringLiteral("riskdesk");
const QString kLayoutSection = QStringLiteral("frmDimReport_DBGridEh1");
// Used twice: AddItem colours these results red, and KindFilter puts them together behind the
// single box chkInvalid. A new refusal text belongs here to get both.
const QStringList kRefusals{QStringLiteral("无法删除"), QStringLiteral("无法增加"), QStringLiteral("无法修改"),
                            QStringLiteral("无法转移")};
// Only the five columns are the operator's to see; the pool's, result's and description's
// titles follow the kind of the report.
const TDataGridColumn kReportColumns[] = {
    {.field = "标题", .size = 50, .shown = false},
    {.field = "证券名称", .size = 50, .width = 80},
    {.field = "证券代码", .size = 50, .width = 80},
    {.field = "所属股票池", .size = 512, .width = 150},
    {.field = "操作结果", .size = 512, .width = 120},
    {.field = "描述", .size = 512, .width = 240},
    {.field = "iColor", .type = kwfield::ftInteger, .shown = false},
    {.field = "iFlag", .type = kwfield::ftInteger, .shown = false},
};

}  // namespace

// Report has to contain an iColor field, since the text colour is read from it. The model belongs
// to Parent.
TDataGridModel* MakeReportRowsModel(TKwDataSet* Report, QObject* Parent)
{
    auto* model = new TDataGridModel(Report, Parent);
    model->SetShowByKind(false);
    // The stripes follow the row's position on screen and not its content, so they stay regular
    // after sorting or filtering.
    model->Background = [](int Row, const QString&) { return Row % 2 == 0 ? QColor(0xE6, 0xFB, 0xEB) : QColor(); };
    // The function is stored in the model whose pointer it captures, so the pointer is valid as
    // long as the function can be called.
    model->Colour = [model](int Row) {
        return model->Raw(Row, QLatin1StringView("iColor")) == QLatin1String("1") ? QColor(Qt::red) : QColor();
    };
    return model;
}

// Adds a row of status panels and a row of buttons to Layout and returns the buttons and export
// actions. Panels must have room for PanelCount pointers, which are filled here. OK and cancel are
// already connected to close Form, while saving is left to the caller.
TReportBar AddReportBar(TKwForm* Form, QBoxLayout* Layout, QLabel** Panels, int PanelCount, const QString& OkCaption)
{
    QWidget* client = Form->Client();
    auto* status = new QHBoxLayout;
    for (int i = 0; i < PanelCount; ++i) {
        Panels[i] = new QLabel(client);
        Panels[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(Panels[i]);
    }
    Layout->addLayout(status);
    TReportBar bar{};
    const auto button = [client](const QString& Text, const char* Name) {
        auto* b = new QPushButton(Text, client);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    bar.ExpMod = button(QStringLiteral("▼"), "btnExpMod");
    auto* menu = new QMenu(Form);
    // An action group is exclusive by default, so checking one export mode unchecks the other.
    // ExportTo can therefore test the "current" action alone.
    auto* group = new QActionGroup(menu);
    bar.All = menu->addAction(QStringLiteral("导出所有"));
    bar.Current = menu->addAction(QStringLiteral("导出当前"));
    for (QAction* a : {bar.All, bar.Current}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    bar.All->setChecked(true);
    QPushButton* expMod = bar.ExpMod;
    // The menu opens 25 pixels below the top left corner of the button.
    QObject::connect(expMod, &QPushButton::clicked, Form,
                     [expMod, menu] { menu->popup(expMod->mapToGlobal(QPoint(0, 25))); });
    bar.Save = button(QStringLiteral("保存"), "btnSave");
    bar.Ok = button(OkCaption, "btnOk");
    bar.Cancel = button(QStringLiteral("取消"), "btnCancel");
    bar.Cancel->setShortcut(Qt::Key_Escape);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bar.ExpMod);
    buttons->addWidget(bar.Save);
    buttons->addStretch();
    buttons->addWidget(bar.Ok);
    buttons->addWidget(bar.Cancel);
    Layout->addLayout(buttons);
    QObject::connect(bar.Ok, &QPushButton::clicked, Form, [Form] { Form->done(mrOk); });
    QObject::connect(bar.Cancel, &QPushButton::clicked, Form, [Form] { Form->done(mrCancel); });
    return bar;
}

TfrmReport::TfrmReport(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    // The saved layout can be applied only after setupUi has created the grid and its columns.
    RestoreGridLayout(DBGridEh1, kLayoutName, kLayoutSection);
}

TfrmReport::~TfrmReport()
{
    // The grid is still alive here, as child widgets are deleted later, in the base class
    // destructor.
    SaveGridLayout(DBGridEh1, kLayoutName, kLayoutSection);
}

void TfrmReport::setupUi()
{
    setObjectName(QStringLiteral("frmReport"));
    SetCaption(QStringLiteral("分析报告"));
    resize(820, 520);
    auto* root = new QHBoxLayout(Client());
    auto* left = new QVBoxLayout;
    labCount = new QLabel(word_, Client());
    labCount->setObjectName(QStringLiteral("labCount"));
    left->addWidget(labCount);
    tvImpPool = new QTreeWidget(Client());
    tvImpPool->setObjectName(QStringLiteral("tvImpPool"));
    tvImpPool->setHeaderHidden(true);
    tvImpPool->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvImpPool->setMaximumWidth(200);
    // This root must stay top-level item 0, because the other methods fetch it by that position.
    // Pool nodes become its children.
    auto* all = new QTreeWidgetItem(tvImpPool, QStringList{kAll});
    all->setExpanded(true);
    left->addWidget(tvImpPool, 1);
    root->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("详细情况:"), Client()));
    mtReport = new TKWQuery(this);
    mtReport->setObjectName(QStringLiteral("mtReport"));
    // The fields are defined before CreateDataSet, from the same table that InstallColumns uses
    // below, so the dataset and grid agree on names and order.
    for (const TDataGridColumn& c : kReportColumns)
        mtReport->AddFieldDef(QString::fromUtf8(c.field), c.type, c.size);
    mtReport->CreateDataSet();
    TDataGridModel* model = MakeReportRowsModel(mtReport, this);
    DBGridEh1 = MakeDataGrid(Client(), QStringLiteral("DBGridEh1"),
                             {.model = model, .selection = QAbstractItemView::ExtendedSelection, .rowHeader = true});
    InstallColumns(DBGridEh1, model, kReportColumns);
    EnableGridSortMarking(DBGridEh1);
    SetGridSortMarks(DBGridEh1, {TGridSortMark{QStringLiteral("操作结果"), false}});
    right->addWidget(DBGridEh1, 1);

    auto* boxes = new QHBoxLayout;
    // The first parameter is a reference to the member pointer, so the call also sets the member.
    // The box is checked before the signal is connected.
    const auto box = [&](QCheckBox*& b, const char* name, const QString& text) {
        b = new QCheckBox(text, Client());
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(true);
        boxes->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] {
            QTreeWidgetItem* node = tvImpPool->currentItem();
            // No current node, or one with children, means no restriction to a pool. A root that
            // still has no children gives -1 too, since it is not its own child.
            ApplyResultFilter(!node || node->childCount() > 0 ? -1 : tvImpPool->topLevelItem(0)->indexOfChild(node));
            ShowCounts(node ? node->text(0) : kAll);
        });
    };
    box(chkAdd, "chkAdd", QStringLiteral("显示增加"));
    box(chkDelete, "chkDelete", QStringLiteral("显示删除"));
    box(chkInvalid, "chkInvalid", QStringLiteral("显示无效操作"));
    box(chkModify, "chkModify", QStringLiteral("显示修改"));
    box(chkMove, "chkMove", QStringLiteral("显示转移"));
    boxes->addStretch();
    right->addLayout(boxes);

    // ShowCounts writes to panels 0 to 5, so the array needs at least six entries.
    const TReportBar bar = AddReportBar(this, right, StatusPanels, int(std::size(StatusPanels)), QStringLiteral("确定"));
    btnExpMod = bar.ExpMod;
    btnExpMod->setToolTip(QStringLiteral("设置导入模式"));
    mniNAll = bar.All;
    mniCurrent = bar.Current;
    btnSave = bar.Save;
    btnOk = bar.Ok;
    btnCancel = bar.Cancel;
    root->addLayout(right, 1);

    connect(btnSave, &QPushButton::clicked, this, &TfrmReport::btnSaveClick);
    connect(tvImpPool, &QTreeWidget::currentItemChanged, this, [this] { tvImpPoolChange(); });
    // Comes last because SetWord needs the label, the dataset and the grid's model.
    SetWord(word_);
}

// Puts the kind's word into the label and the pool column's title. Columns are found by field
// name, so their order in the table may change. tvImpPoolChange calls it again on each change of
// node.
void TfrmReport::SetWord(const QString& Word)
{
    word_ = Word;
    labCount->setText(Word);
    const int pool = mtReport->FieldByName(QStringLiteral("所属股票池")).Index();
    const int result = mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    const int description = mtReport->FieldByName(QStringLiteral("描述")).Index();
    QAbstractItemModel* model = DBGridEh1->model();
    model->setHeaderData(pool, Qt::Horizontal, QStringLiteral("所属") + Word);
    model->setHeaderData(result, Qt::Horizontal, QStringLiteral("操作结果"));
    model->setHeaderData(description, Qt::Horizontal, QStringLiteral("备注"));
}

void TfrmReport::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Lines are normally added before the form is visible, so the sort order is applied again when
    // it is shown.
    ResortGridDataSet(DBGridEh1);
}

// Matches the exact text among the root's children and gives null when the pool has no node yet.
QTreeWidgetItem* TfrmReport::FindPoolNode(const QString& Text) const
{
    QTreeWidgetItem* all = tvImpPool->topLevelItem(0);
    for (int i = 0; i < all->childCount(); ++i)
        if (all->child(i)->text(0) == Text)
            return all->child(i);
    return nullptr;
}

// A pool gets its node with its first line, and later lines share it. Lines may repeat, as nothing
// is merged. A code that the stock cache does not know leaves the name and 证券代码 empty, while 标题
// still holds the code as passed.
void TfrmReport::AddItem(const QString& Result, const QString& Pool, const QString& Code, const QString& Description)
{
    QTreeWidgetItem* all = tvImpPool->topLevelItem(0);
    QTreeWidgetItem* node = FindPoolNode(Pool);
    if (!node)
        node = new QTreeWidgetItem(all, QStringList{Pool});
    QString name, report;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Code) : nullptr) {
            // The cache holds these texts in GBK, so they are decoded before they go into the
            // dataset.
            name = GbkDecode(s->Name);
            report = GbkDecode(s->ReportCode);
        }
    }
    mtReport->Append();
    mtReport->FieldByName(QStringLiteral("标题")).SetValue(Code);
    mtReport->FieldByName(QStringLiteral("证券名称")).SetValue(name);
    mtReport->FieldByName(QStringLiteral("证券代码")).SetValue(report);
    mtReport->FieldByName(QStringLiteral("操作结果")).SetValue(Result);
    mtReport->FieldByName(QStringLiteral("所属股票池")).SetValue(Pool);
    mtReport->FieldByName(QStringLiteral("描述")).SetValue(Description);
    // The first pool gets 0, the second 1, and so on. The filters compare this number with the
    // position of the chosen node.
    mtReport->FieldByName(QStringLiteral("iFlag")).SetValue(all->indexOfChild(node));
    mtReport->FieldByName(QStringLiteral("iColor")).SetValue(kRefusals.contains(Result) || Pool == kOtherPool ? 1 : 0);
    mtReport->Post();
}

// With the boxes for adding and modifying ticked, the result has the form (操作结果 = 增加 or 操作结果 =
// 修改), with the values quoted.
QString TfrmReport::KindFilter() const
{
    QStringList kinds;
    if (chkAdd->isChecked())
        kinds << QStringLiteral("增加");
    if (chkDelete->isChecked())
        kinds << QStringLiteral("删除");
    if (chkModify->isChecked())
        kinds << QStringLiteral("修改");
    if (chkMove->isChecked())
        kinds << QStringLiteral("转移");
    if (chkInvalid->isChecked())
        kinds << kRefusals;
    // iFlag is a child index and so at least 0, which makes this condition false for each line. An
    // empty filter would let the lines through instead.
    if (kinds.isEmpty())
        return QStringLiteral("iFlag < -1");  // no ticked box: no row
    QStringList parts;
    for (const QString& k : kinds)
        parts << QStringLiteral("操作结果 = ") + QuotedSql(k);
    // The brackets matter because ApplyResultFilter puts "iFlag = n and" in front. Without them
    // the condition would bind to the first kind alone, and lines of other pools would slip in
    // through the rest.
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Group is a node's position under the root, or -1 for all pools. Group 2 gives "iFlag = 2 and
// (...)".
void TfrmReport::ApplyResultFilter(int Group)
{
    QString filter = KindFilter();
    if (Group != -1)
        filter = QStringLiteral("iFlag = %1 and ").arg(Group) + filter;
    mtReport->SetFilter(filter);
    mtReport->SetFiltered(true);
}

void TfrmReport::FilterFor(QTreeWidgetItem* Node)
{
    QTreeWidgetItem* all = tvImpPool->topLevelItem(0);
    const bool others = Node && Node != all && Node->text(0) == kOtherNode;
    // The boxes have no effect on this node, so they are disabled while it is selected and enabled
    // again for the others.
    for (QCheckBox* b : {chkAdd, chkDelete, chkInvalid, chkModify, chkMove})
        b->setEnabled(!others);
    // Without a node, or on the root, the filter is switched off and the old filter text stays
    // unused.
    if (!Node || Node == all) {
        mtReport->SetFiltered(false);
    } else if (others) {
        mtReport->SetFilter(QStringLiteral("iFlag = %1").arg(all->indexOfChild(Node)));
        mtReport->SetFiltered(true);
    } else {
        ApplyResultFilter(all->indexOfChild(Node));
    }
}

void TfrmReport::tvImpPoolChange()
{
    QTreeWidgetItem* node = tvImpPool->currentItem();
    // The filter is set before the counting, because ShowCounts goes through the dataset as it
    // then stands.
    FilterFor(node);
    SetWord(word_);
    ShowCounts(node ? node->text(0) : kAll);
}

void TfrmReport::ShowCounts(const QString& NodeText)
{
    int added = 0, modified = 0, moved = 0, deleted = 0, refused = 0;
    const int result = mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    for (int r = 0; r < mtReport->RecordCount(); ++r) {
        const QString kind = mtReport->ValueAt(r, result).toString();
        if (kind == QStringLiteral("增加"))
            ++added;
        else if (kind == QStringLiteral("修改"))
            ++modified;
        else if (kind == QStringLiteral("转移"))
            ++moved;
        else if (kind == QStringLiteral("删除"))
            ++deleted;
        else
            ++refused;
    }
    StatusPanels[0]->setText(word_ + QLatin1Char(':') + NodeText);
    StatusPanels[1]->setText(QStringLiteral("增加数:%1").arg(added));
    StatusPanels[2]->setText(QStringLiteral("修改数:%1").arg(modified));
    StatusPanels[3]->setText(QStringLiteral("转移数:%1").arg(moved));
    StatusPanels[4]->setText(QStringLiteral("删除数:%1").arg(deleted));
    StatusPanels[5]->setText(QStringLiteral("无法操作数:%1").arg(refused));
}

void TfrmReport::btnSaveClick()
{
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), QString(),
                                                QStringLiteral("Excel文件(.xlsx) (*.xlsx)"));
    // The name is empty when the user cancels.
    if (file.isEmpty())
        return;
    // "report" becomes "report.xlsx", while "report.XLSX" is kept as it is.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    ExportTo(file);
}

// Writes either the selected node or the root followed by each pool, one sheet per node. Returns
// false after showing a message when names clash, the workbook cannot be created or writing fails.
bool TfrmReport::ExportTo(const QString& FileName)
{
    QTreeWidgetItem* all = tvImpPool->topLevelItem(0);
    std::vector<QTreeWidgetItem*> nodes;
    if (mniCurrent->isChecked()) {
        nodes.push_back(tvImpPool->currentItem() ? tvImpPool->currentItem() : all);
    } else {
        QSet<QString> seen;
        nodes.push_back(all);
        // Starting with the root's text makes a pool called 所有 count as a duplicate. The check
        // comes before the workbook is created, so a refusal leaves no file behind.
        seen.insert(all->text(0));
        for (int i = 0; i < all->childCount(); ++i) {
            if (seen.contains(all->child(i)->text(0))) {
                ShowMessageBox(QStringLiteral("存在同名") + word_ + QStringLiteral("，无法保存导出分析报告"),
                               QStringLiteral("提示"));
                return false;
            }
            seen.insert(all->child(i)->text(0));
            nodes.push_back(all->child(i));
        }
    }
    lxw_workbook* book = workbook_new(QFile::encodeName(FileName).constData());
    if (!book) {
        ShowMessageBox(QStringLiteral("无法创建文件") + FileName, QStringLiteral("提示"));
        return false;
    }
    // Set after the early returns, so that each path that sets the cursor also reaches the restore
    // below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lxw_format* text = workbook_add_format(book);
    // "@" is Excel's text format. It keeps a code such as 000001 as text, with its zeros, if the
    // cell is edited later.
    format_set_num_format(text, "@");
    const int title = mtReport->FieldByName(QStringLiteral("标题")).Index();
    const int pool = mtReport->FieldByName(QStringLiteral("所属股票池")).Index();
    const int result = mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    const int description = mtReport->FieldByName(QStringLiteral("描述")).Index();
    const auto put = [](lxw_worksheet* sheet, int row, int col, const QString& value, lxw_format* format) {
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(), format);
    };
    for (QTreeWidgetItem* node : nodes) {
        // A sheet name holds at most 31 characters and none of []:*?/\.
        QString name = node->text(0);
        name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.left(31).toUtf8().constData());
        // The library returns null for a name it rejects, such as one already used. Two pools with
        // the same first 31 characters meet this case, and the second sheet gets a default name
        // like Sheet2.
        if (!sheet)
            sheet = workbook_add_worksheet(book, nullptr);
        if (mniCurrent->isChecked()) {
            // the rows as the grid shows them
        } else if (node == all) {
            // The root's sheet covers the lines of all pools, limited to the ticked kinds.
            ApplyResultFilter(-1);
        } else {
            FilterFor(node);
        }
        // The header has to be chosen for each sheet, since this node uses other titles for the
        // first and last columns.
        const bool others = node->text(0) == kOtherNode;
        const QStringList header = others
                                       ? QStringList{word_, QStringLiteral("所属") + word_, QStringLiteral("操作结果"),
                                                     QStringLiteral("备注")}
                                       : QStringList{QStringLiteral("证券代码"), QStringLiteral("所属") + word_,
                                                     QStringLiteral("操作结果"),
                                                     QStringLiteral("受影响的其它") + word_ + QStringLiteral("/错误描述")};
        for (int c = 0; c < header.size(); ++c)
            put(sheet, 0, c, header[c], nullptr);
        for (int r = 0; r < mtReport->RecordCount(); ++r) {
            // Row 0 holds the header, so line r goes to row r + 1. The text format is applied to
            // this column alone.
            put(sheet, r + 1, 0, mtReport->ValueAt(r, title).toString(), text);
            put(sheet, r + 1, 1, mtReport->ValueAt(r, pool).toString(), nullptr);
            put(sheet, r + 1, 2, mtReport->ValueAt(r, result).toString(), nullptr);
            put(sheet, r + 1, 3, mtReport->ValueAt(r, description).toString(), nullptr);
        }
    }
    // Closing writes the file and frees the workbook with its sheets and formats, so nothing may
    // use them afterwards. Write errors show up here.
    const lxw_error error = workbook_close(book);
    // The loop leaves the last pool's filter in place, so the filter of the selected node is set
    // again. Exporting the current view changed no filter.
    if (!mniCurrent->isChecked())
        FilterFor(tvImpPool->currentItem());
    QApplication::restoreOverrideCursor();
    if (error != LXW_NO_ERROR) {
        ShowMessageBox(QStringLiteral("无法写入文件") + FileName + QStringLiteral(": ") +
                           QString::fromUtf8(lxw_strerror(error)),
                       QStringLiteral("提示"));
        return false;
    }
    return true;
}

// The form has no parent widget and belongs to this object. It can take lines as soon as it is
// constructed, before it is shown.
TfrmDimReport::TfrmDimReport(const QString& KindWord) : form_(std::make_unique<TfrmReport>())
{
    form_->SetWord(KindWord);
}

TfrmDimReport::~TfrmDimReport() = default;

void TfrmDimReport::AddReportItem(const QString& Result, const QString& Pool, const QString& Code,
                                  const QString& Description)
{
    form_->AddItem(Result, Pool, Code, Description);
}

// Param is "caption|flag". With the flag "1" the OK button is shown; with another value or no flag
// it is hidden and the user can just cancel. Returns 1 for OK and 2 for any other way of closing.
int TfrmDimReport::ShowReport(const QString& Param)
{
    form_->SetCaption(Param.section(QLatin1Char('|'), 0, 0));
    form_->btnOk->setVisible(Param.section(QLatin1Char('|'), 1, 1) == QLatin1String("1"));
    form_->labCount->setText(form_->Word());
    form_->tvImpPool->setCurrentItem(form_->tvImpPool->topLevelItem(0));
    // Called directly because selecting the root sends no signal when it is already current, and
    // lines added since then would be missing from the counts.
    form_->tvImpPoolChange();
    return form_->exec() == mrOk ? 1 : 2;
}

}  // namespace risk
