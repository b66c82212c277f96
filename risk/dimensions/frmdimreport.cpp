/*
 * Builds a modal report window of planned pool changes, with a tree of pools on the left, a grid
 * of result rows on the right and a count line below. AddLine has to fill both sides first, filing
 * a row under its pool node by index; Show then sets the caption, selects the root node, filters
 * and blocks until the user decides. Picking a node or clicking a check box runs ApplyFilter
 * again, which hides rows instead of removing them and recounts what is still visible.
 */
#include "risk/dimensions/frmdimreport.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

const QString kOther = QStringLiteral("其他");

// The texts AddLine passes and the header labels and widths in the constructor follow this order,
// so a new column has to be entered in all of them.
enum Column { colName, colCode, colPool, colResult, colDescription };
// Qt::UserRole on the same cell already carries the inter code, so the index of the pool node
// needs a role of its own.
constexpr int kGroupRole = Qt::UserRole + 1;

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

}  // namespace

// Matches the result text exactly: a new refusal wording must be added to the list, or chkInvalid
// won't cover its rows and they stay uncoloured outside kOther. A line under kOther counts as a
// refusal whatever its result says.
bool TfrmDimReport::IsRefusal(const QString& Result, const QString& PoolName)
{
    static const QStringList kCannot{QStringLiteral("无法删除"), QStringLiteral("无法增加"), QStringLiteral("无法修改"),
                                     QStringLiteral("无法转移")};
    return kCannot.contains(Result) || PoolName == kOther;
}

TfrmDimReport::TfrmDimReport(const QString& Word, QWidget* parent) : TKwForm(parent), word_(Word)
{
    setObjectName(QStringLiteral("frmDimReport"));
    SetCaption(QStringLiteral("分析报告"));
    resize(860, 520);
    auto* root = new QVBoxLayout(Client());
    auto* split = new QSplitter(Qt::Horizontal, Client());
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    labCount = new QLabel(word_, left);
    labCount->setObjectName(QStringLiteral("labCount"));
    tvImpPool = new QTreeWidget(left);
    tvImpPool->setObjectName(QStringLiteral("tvImpPool"));
    tvImpPool->setHeaderHidden(true);
    tvImpPool->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Pool nodes hang below this root. ApplyFilter treats the root, and also no selection, as all
    // pools.
    all_ = new QTreeWidgetItem(tvImpPool, {QStringLiteral("所有")});
    leftLayout->addWidget(labCount);
    leftLayout->addWidget(tvImpPool, 1);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("详细情况:"), right));
    DBGridEh1 = new QTreeWidget(right);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRootIsDecorated(false);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setHeaderLabels({QStringLiteral("证券名称"), QStringLiteral("证券代码"), QStringLiteral("所属") + word_,
                                QStringLiteral("操作结果"), QStringLiteral("备注")});
    for (const auto& [column, width] :
         {std::pair{0, 80}, std::pair{1, 80}, std::pair{2, 150}, std::pair{3, 120}, std::pair{4, 240}})
        DBGridEh1->header()->resizeSection(column, width);
    DBGridEh1->sortByColumn(colResult, Qt::AscendingOrder);
    rightLayout->addWidget(DBGridEh1, 1);
    auto* filters = new QHBoxLayout;
    chkAdd = Check(right, "chkAdd", QStringLiteral("显示增加"));
    chkDelete = Check(right, "chkDelete", QStringLiteral("显示删除"));
    chkInvalid = Check(right, "chkInvalid", QStringLiteral("显示无效操作"));
    chkModify = Check(right, "chkModify", QStringLiteral("显示修改"));
    chkMove = Check(right, "chkMove", QStringLiteral("显示转移"));
    for (QCheckBox* box : {chkAdd, chkDelete, chkInvalid, chkModify, chkMove}) {
        filters->addWidget(box);
        // clicked comes from the user only, so setting a box in code doesn't filter again.
        connect(box, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
    }
    filters->addStretch();
    rightLayout->addLayout(filters);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
    stbReport = new QLabel(Client());
    stbReport->setObjectName(QStringLiteral("stbReport"));
    root->addWidget(stbReport);
    AddOkCancelRow(root, Client(), btnOk, btnCancel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    SetModalResult(btnOk, mrOk);
    // Connected last, because ApplyFilter reads the check boxes and writes stbReport, which must
    // exist by then.
    connect(tvImpPool, &QTreeWidget::currentItemChanged, this, [this] { ApplyFilter(); });
}

// Finds the pool's node by its text or appends a new one. Nodes are neither removed nor sorted,
// which keeps the child index that AddLine stores in a row valid.
QTreeWidgetItem* TfrmDimReport::poolNode(const QString& PoolName)
{
    for (int i = 0; i < all_->childCount(); ++i)
        if (all_->child(i)->text(0) == PoolName)
            return all_->child(i);
    return new QTreeWidgetItem(all_, {PoolName});
}

void TfrmDimReport::AddLine(const QString& Result, const QString& PoolName, const QString& Description,
                            const QString& InterCode)
{
    QTreeWidgetItem* node = poolNode(PoolName);
    QString name, code;
    {
        // Both texts are decoded into QStrings while the cache reference is held. A missing cache
        // or an unknown security leaves them empty, and the row is added all the same.
        TMemStoreRef<IStockInfo> cache("StockInfo");
        if (const RStockinfo* s = cache.get() ? cache->GetStock(InterCode) : nullptr) {
            name = GbkDecode(s->Name);
            code = GbkDecode(s->ReportCode);
        }
    }
    auto* row = new QTreeWidgetItem(DBGridEh1, {name, code, PoolName, Result, Description});
    row->setData(colName, Qt::UserRole, InterCode);
    row->setData(colName, kGroupRole, all_->indexOfChild(node));
    if (IsRefusal(Result, PoolName))
        for (int c = colName; c <= colDescription; ++c)
            row->setForeground(c, Qt::red);
}

bool TfrmDimReport::KindShown(const QString& Result) const
{
    if (Result == QLatin1String("增加"))
        return chkAdd->isChecked();
    if (Result == QLatin1String("删除"))
        return chkDelete->isChecked();
    if (Result == QLatin1String("修改"))
        return chkModify->isChecked();
    if (Result == QLatin1String("转移"))
        return chkMove->isChecked();
    // The pool name is left out on purpose of the test, so the result text alone decides here.
    return chkInvalid->isChecked() && IsRefusal(Result, QString());
}

void TfrmDimReport::ApplyFilter()
{
    QTreeWidgetItem* node = tvImpPool->currentItem();
    const bool other = node && node != all_ && node->text(0) == kOther;
    // -1 means no restriction. With pools A and B added in that order, selecting B gives 1 and
    // keeps the rows stored with 1.
    const int group = !node || node == all_ ? -1 : all_->indexOfChild(node);
    // The kind boxes have no effect under kOther, so they are greyed out there.
    for (QCheckBox* box : {chkAdd, chkDelete, chkInvalid, chkModify, chkMove})
        box->setEnabled(!other);
    // Only visible rows are counted: with two additions and one 无法增加, clearing chkInvalid turns
    // the last figure from 1 to 0.
    int adds = 0, modifies = 0, moves = 0, deletes = 0, others = 0;
    for (int i = 0; i < DBGridEh1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = DBGridEh1->topLevelItem(i);
        const QString result = row->text(colResult);
        const bool inGroup = group == -1 || row->data(colName, kGroupRole).toInt() == group;
        const bool shown = inGroup && (other || KindShown(result));
        row->setHidden(!shown);
        if (!shown)
            continue;
        if (result == QLatin1String("增加"))
            ++adds;
        else if (result == QLatin1String("修改"))
            ++modifies;
        else if (result == QLatin1String("转移"))
            ++moves;
        else if (result == QLatin1String("删除"))
            ++deletes;
        else
            ++others;
    }
    stbReport->setText(word_ + QLatin1Char(':') + (node ? node->text(0) : QString()) + QStringLiteral("  增加数:") +
                       QString::number(adds) + QStringLiteral("  修改数:") + QString::number(modifies) +
                       QStringLiteral("  转移数:") + QString::number(moves) + QStringLiteral("  删除数:") +
                       QString::number(deletes) + QStringLiteral("  无法操作数:") + QString::number(others));
}

int TfrmDimReport::Show(const QString& CaptionAndFlag)
{
    SetCaption(CaptionAndFlag.section(QLatin1Char('|'), 0, 0));
    // "Caption|1" splits into the title and the flag 1; with another flag or none the OK button is
    // hidden.
    btnOk->setVisible(CaptionAndFlag.section(QLatin1Char('|'), 1, 1) == QLatin1String("1"));
    tvImpPool->expandAll();
    tvImpPool->setCurrentItem(all_);
    // setCurrentItem emits nothing when the root is already current, so the filter is run
    // explicitly.
    ApplyFilter();
    return exec() == mrOk ? 1 : 2;
}

}  // namespace risk
