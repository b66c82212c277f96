/*
 * Shows what an import would do before it is carried out: a tree of pools and, for the chosen
 * pool, a grid of additions, deletions, updates and refusals. Fill puts the rows of all pools into
 * one dataset, mtReport, and marks each in iFlag with the position of its tree node. Choosing a
 * node or clicking a check box runs tvImpPoolChange, which filters by that mark and counts the
 * rows left. ExportTo uses the same filter node by node to write the sheets, then restores the
 * chosen node's. The nodes must therefore keep their order after Fill.
 */
#include "risk/stockpool/frmstockpoolimpreport.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/workbook.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/tradestockimp.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

const QString kOthers = QStringLiteral("其它");
// Stored by Fill as the result of a refused row and compared with by FilterFor, so both have to
// use this one text.
const QString kRefused = QStringLiteral("无法导入");
// The titles follow the kind of import (TitlesFor).
const TDataGridColumn kReportColumns[] = {
    {.field = "标题", .size = 512, .width = 80},
    {.field = "操作结果", .size = 512, .width = 120},
    {.field = "描述", .size = 512, .width = 240},
    {.field = "其它信息", .size = 512, .shown = false},
    {.field = "iColor", .type = kwfield::ftInteger, .shown = false},
    {.field = "iFlag", .type = kwfield::ftInteger, .shown = false},
};

// Both cases must give three titles, because FilterFor reads indexes 0 to 2 for the grid's first
// three columns.
QStringList TitlesFor(bool Others)
{
    return Others ? QStringList{QStringLiteral("维度(股票池)"), QStringLiteral("描述"), QStringLiteral("附加信息")}
                  : QStringList{QStringLiteral("证券代码"), QStringLiteral("操作情况"),
                                QStringLiteral("受影响的其它维度(股票池)/错误描述")};
}

}  // namespace

TfrmStockPoolImpReport::TfrmStockPoolImpReport(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmStockPoolImpReport"));
    SetCaption(QStringLiteral("维度(股票池)导入分析报告"));
    resize(820, 520);
    auto* root = new QHBoxLayout(Client());
    tvImpPool = new QTreeWidget(Client());
    tvImpPool->setObjectName(QStringLiteral("tvImpPool"));
    tvImpPool->setHeaderHidden(true);
    tvImpPool->setMaximumWidth(200);
    root->addWidget(tvImpPool);

    auto* right = new QVBoxLayout;
    mtReport = new TKWQuery(this);
    mtReport->setObjectName(QStringLiteral("mtReport"));
    for (const TDataGridColumn& c : kReportColumns)
        mtReport->AddFieldDef(QString::fromUtf8(c.field), c.type, c.size);
    mtReport->CreateDataSet();
    TDataGridModel* model = MakeReportRowsModel(mtReport, this);
    DBGridEh1 = MakeDataGrid(Client(), QStringLiteral("DBGridEh1"),
                             {.model = model, .selection = QAbstractItemView::ExtendedSelection, .rowHeader = true});
    InstallColumns(DBGridEh1, model, kReportColumns);
    EnableGridSortMarking(DBGridEh1);
    right->addWidget(DBGridEh1, 1);

    auto* boxes = new QHBoxLayout;
    // The pointer is taken by reference, so the member itself is set. clicked fires on the user's
    // action and not on setChecked, so ticking the boxes here does not run tvImpPoolChange while
    // the dialog is half built.
    const auto box = [&](QCheckBox*& b, const char* name, const QString& text) {
        b = new QCheckBox(text, Client());
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(true);
        boxes->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { tvImpPoolChange(); });
    };
    box(chkAdd, "chkAdd", QStringLiteral("显示增加"));
    box(chkDelete, "chkDelete", QStringLiteral("显示删除"));
    box(chkInvalid, "chkInvalid", QStringLiteral("显示无法导入"));
    box(chkUpdate, "chkUpdate", QStringLiteral("显示更新"));
    boxes->addStretch();
    right->addLayout(boxes);
    const TReportBar bar = AddReportBar(this, right, StatusPanels, int(std::size(StatusPanels)), QStringLiteral("执行导入"));
    btnExpMod = bar.ExpMod;
    mniNAll = bar.All;
    mniCurrent = bar.Current;
    btnSave = bar.Save;
    btnOk = bar.Ok;
    btnCancel = bar.Cancel;
    root->addLayout(right, 1);

    connect(btnSave, &QPushButton::clicked, this, &TfrmStockPoolImpReport::btnSaveClick);
    connect(tvImpPool, &QTreeWidget::currentItemChanged, this, [this] { tvImpPoolChange(); });
}

void TfrmStockPoolImpReport::AddRow(int Node, const QString& Title, const QString& Result, const QString& Description,
                                    bool Refused)
{
    mtReport->Append();
    mtReport->FieldByName(QStringLiteral("标题")).SetValue(Title);
    mtReport->FieldByName(QStringLiteral("操作结果")).SetValue(Result);
    mtReport->FieldByName(QStringLiteral("描述")).SetValue(Description);
    mtReport->FieldByName(QStringLiteral("iColor")).SetValue(Refused ? 1 : 0);
    mtReport->FieldByName(QStringLiteral("iFlag")).SetValue(Node);
    mtReport->Post();
}

// Expects an empty tree: rows are marked with n, which is the node's position only if the first
// pool becomes node 0. With 3 pools the rows carry 0, 1 and 2, and the general errors, if there
// are any, carry 3. Wait may be null.
void TfrmStockPoolImpReport::Fill(const std::vector<std::unique_ptr<TStockPoolRelativeInfo>>& Pools,
                                  const QStringList& GeneralErrors, IStockImpProgress* Wait)
{
    // The holders' names, of the trade types imported into.
    QSet<QString> types;
    for (const auto& p : Pools)
        types.insert(p->TradeType);
    QHash<QString, QString> names;
    // Without pools the list would be empty, and "in ()" is not valid SQL, so the query is
    // skipped. Holders then show as bare serials, as does a holder whose name is not found.
    if (!types.isEmpty()) {
        QStringList quoted;
        for (const QString& t : types)
            quoted << QuotedSql(t);
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select l_serial_id,vc_trade_name from ttradetypes where c_trade_type in (") +
                     quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            names.insert(q.Fields(0).AsString().trimmed(), q.Fields(1).AsString());
    }
    // The name query is finished by now, so an error it raises cannot leave the dataset between
    // BeginUpdate and EndUpdate.
    mtReport->BeginUpdate();
    const int total = int(Pools.size());
    for (int n = 0; n < total; ++n) {
        const TStockPoolRelativeInfo& pool = *Pools[std::size_t(n)];
        if (Wait)
            Wait->ShowTip(QStringLiteral("正在生成导入分析报告%1/%2...").arg(n + 1).arg(total), false);
        new QTreeWidgetItem(tvImpPool, QStringList{pool.TradeName});
        const auto others = [&](const TStockWithTrades& s) {
            QStringList list;
            for (const QString& h : s.Holders)
                if (h != pool.SerialId)
                    list << names.value(h, h);
            return list.join(QStringLiteral("、"));
        };
        for (const TStockWithTrades& s : pool.Deletions)
            AddRow(n, s.ReportCode, QStringLiteral("删除"), others(s), false);
        for (const TStockWithTrades& s : pool.Additions)
            AddRow(n, s.ReportCode, QStringLiteral("增加"), others(s), false);
        for (const TStockWithTrades& s : pool.Updates)
            AddRow(n, s.ReportCode, QStringLiteral("更新"), others(s), false);
        // The text before the first bar is the code, the second field is left out, and the rest is
        // kept whole, bars included: "600000|1|a|b" gives the title "600000" and the description
        // "a|b".
        for (const QString& e : pool.Errors)
            AddRow(n, e.section(QLatin1Char('|'), 0, 0), kRefused, e.section(QLatin1Char('|'), 2), true);
    }
    if (!GeneralErrors.isEmpty()) {
        const int node = tvImpPool->topLevelItemCount();
        new QTreeWidgetItem(tvImpPool, QStringList{kOthers});
        for (const QString& line : GeneralErrors) {
            // These lines have another layout: "A|7|B|C" becomes the title "A(7)", with B and C in
            // the next two columns. value() gives an empty text where a line has fewer fields.
            const QStringList f = line.split(QLatin1Char('|'));
            AddRow(node, f.value(0) + QLatin1Char('(') + f.value(1) + QLatin1Char(')'), f.value(2), f.value(3), true);
        }
    }
    mtReport->EndUpdate();
    ResortGridDataSet(DBGridEh1);
    // Selecting the first node fires currentItemChanged and so runs tvImpPoolChange. An empty tree
    // fires nothing and needs the direct call to set the titles, filter and counts.
    if (tvImpPool->topLevelItemCount() > 0)
        tvImpPool->setCurrentItem(tvImpPool->topLevelItem(0));
    else
        tvImpPoolChange();
}

// A pool may bear this name too, so the position is checked as well: the general errors are added
// last. A null node gives false.
bool TfrmStockPoolImpReport::IsOthers(QTreeWidgetItem* Node) const
{
    return Node && Node->text(0) == kOthers && tvImpPool->indexOfTopLevelItem(Node) == tvImpPool->topLevelItemCount() - 1;
}

void TfrmStockPoolImpReport::FilterFor(QTreeWidgetItem* Node)
{
    const bool others = IsOthers(Node);
    // General errors carry result texts of their own, so the four kinds do not apply to them; the
    // boxes are disabled and the filter leaves the kinds out.
    for (QCheckBox* b : {chkAdd, chkDelete, chkInvalid, chkUpdate})
        b->setEnabled(!others);
    const QStringList titles = TitlesFor(others);
    for (int c = 0; c < 3; ++c)
        DBGridEh1->model()->setHeaderData(c, Qt::Horizontal, titles[c]);
    // No node gives -1, a mark that Fill puts on no row, so the grid stays empty.
    const int node = Node ? tvImpPool->indexOfTopLevelItem(Node) : -1;
    QString filter = QStringLiteral("iFlag = %1").arg(node);
    if (!others) {
        QStringList kinds;
        // These texts must equal the results Fill stores, or the rows of that kind would vanish
        // from the grid and the export.
        const std::pair<QCheckBox*, QString> checks[] = {{chkAdd, QStringLiteral("增加")},
                                                         {chkDelete, QStringLiteral("删除")},
                                                         {chkInvalid, kRefused},
                                                         {chkUpdate, QStringLiteral("更新")}};
        for (const auto& [box, kind] : checks)
            if (box->isChecked())
                kinds << QStringLiteral("操作结果 = ") + QuotedSql(kind);
        // For node 2 with just the add and delete boxes ticked, the filter reads iFlag = 2 and
        // (操作结果 = '增加' or 操作结果 = '删除'). With no box ticked, iFlag < -1 contradicts iFlag = 2, so
        // no row passes.
        filter += kinds.isEmpty() ? QStringLiteral(" and iFlag < -1")
                                  : QStringLiteral(" and (") + kinds.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    mtReport->SetFilter(filter);
    mtReport->SetFiltered(true);
}

// Must run after FilterFor, as it counts the rows the filter lets through; a kind whose box is
// cleared shows 0. A result that is none of the three known kinds counts as refused, which takes
// in the general errors with their free texts.
void TfrmStockPoolImpReport::ShowCounts(QTreeWidgetItem* Node)
{
    int added = 0, deleted = 0, updated = 0, refused = 0;
    const int result = mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    for (int r = 0; r < mtReport->RecordCount(); ++r) {
        const QString kind = mtReport->ValueAt(r, result).toString();
        if (kind == QStringLiteral("增加"))
            ++added;
        else if (kind == QStringLiteral("删除"))
            ++deleted;
        else if (kind == QStringLiteral("更新"))
            ++updated;
        else
            ++refused;
    }
    StatusPanels[0]->setText(QStringLiteral("股票池:") + (Node ? Node->text(0) : QString()));
    StatusPanels[1]->setText(QStringLiteral("增加数:%1").arg(added));
    StatusPanels[2]->setText(QStringLiteral("删除数:%1").arg(deleted));
    StatusPanels[3]->setText(QStringLiteral("更新数:%1").arg(updated));
    StatusPanels[4]->setText(QStringLiteral("无法导入数:%1").arg(refused));
}

void TfrmStockPoolImpReport::tvImpPoolChange()
{
    QTreeWidgetItem* node = tvImpPool->currentItem();
    FilterFor(node);
    ShowCounts(node);
}

void TfrmStockPoolImpReport::btnSaveClick()
{
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), QString(),
                                                QStringLiteral("Excel文件(.xlsx) (*.xlsx)"), nullptr,
                                                QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    // "report" becomes "report.xlsx", "report.XLSX" stays as it is, and "report.xls" becomes
    // "report.xls.xlsx".
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    ExportTo(file);
}

// The check boxes apply here too, since the same filter picks the rows: a kind hidden in the grid
// is absent from the sheets.
bool TfrmStockPoolImpReport::ExportTo(const QString& FileName)
{
    QTreeWidgetItem* current = tvImpPool->currentItem();
    std::vector<QTreeWidgetItem*> nodes;
    if (mniCurrent->isChecked()) {
        if (current)
            nodes.push_back(current);
    } else {
        // Sheets are named after their nodes, so two nodes of one name cannot both have a sheet.
        // The test comes before the writer is created, so a refusal leaves the target file
        // untouched.
        QSet<QString> seen;
        for (int i = 0; i < tvImpPool->topLevelItemCount(); ++i) {
            QTreeWidgetItem* n = tvImpPool->topLevelItem(i);
            if (seen.contains(n->text(0))) {
                ShowMessageBox(QStringLiteral("存在同名股票池，无法保存导出分析报告"), QStringLiteral("提示"));
                return false;
            }
            seen.insert(n->text(0));
            nodes.push_back(n);
        }
    }
    const int title = mtReport->FieldByName(QStringLiteral("标题")).Index();
    const int result = mtReport->FieldByName(QStringLiteral("操作结果")).Index();
    const int description = mtReport->FieldByName(QStringLiteral("描述")).Index();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        TWorkbookWriter book(FileName);
        for (QTreeWidgetItem* node : nodes) {
            const int sheet = book.AddSheet(node->text(0));
            // This moves the dialog's own filter, titles and boxes along with the node, which is
            // why they are put back after the loop.
            FilterFor(node);
            const QStringList titles = TitlesFor(IsOthers(node));
            for (int c = 0; c < titles.size(); ++c)
                book.WriteText(sheet, 0, c, titles[c], TWorkbookWriter::Title);
            for (int r = 0; r < mtReport->RecordCount(); ++r) {
                book.WriteText(sheet, r + 1, 0, mtReport->ValueAt(r, title).toString(), TWorkbookWriter::Text);
                book.WriteText(sheet, r + 1, 1, mtReport->ValueAt(r, result).toString());
                book.WriteText(sheet, r + 1, 2, mtReport->ValueAt(r, description).toString());
            }
        }
        book.Save();
    } catch (const KwError& e) {
        // Kept until the filter and the cursor have been restored, so that the message box opens
        // over a dialog back in its usual state.
        error = e.message();
    }
    FilterFor(current);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        ShowMessageBox(QStringLiteral("保存分析报告出错:") + error, QStringLiteral("提示"));
        return false;
    }
    return true;
}

}  // namespace risk
