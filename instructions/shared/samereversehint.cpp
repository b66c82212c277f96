#include "instructions/shared/samereversehint.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/business/k5public.h"
#include "orders/services/send/cachenames.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace instructions {

namespace {

using orders::FundName;

struct Column {
    const char* field;
    const char* title;
};
const std::array<Column, 8> kColumns{{{"l_daily_instruction_no", "指令序号"},
                                      {"l_instruction_no", "预置指令序号"},
                                      {"l_fund_id", "账户"},
                                      {"l_basecombi_id", "组合"},
                                      {"l_amount", "指令数量"},
                                      {"l_total_amount", "指令数量"},
                                      {"en_price1", "指令价格"},
                                      {"c_instruction_status", "指令状态"}}};

int ColumnOf(const char* field)
{
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (qstrcmp(kColumns[i].field, field) == 0)
            return int(i);
    return -1;
}

QString Decoded(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// The eight columns in their order over the caller's rows, with the texts the desk reads.
class THintRowsModel : public TKwDataSetModel {
public:
    explicit THintRowsModel(TKwDataSet* rows, QObject* parent) : TKwDataSetModel(rows, parent)
    {
        fields_.fill(-1);
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            for (int f = 0; f < rows->FieldCount(); ++f)
                if (rows->Fields(f).FieldName().compare(QLatin1String(kColumns[i].field), Qt::CaseInsensitive) == 0)
                    fields_[i] = f;
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || !DataSet() || !DataSet()->Active() ? 0 : int(kColumns.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(kColumns.size()))
            return QString::fromUtf8(kColumns[std::size_t(section)].title);
        return TKwDataSetModel::headerData(section, orientation, role);
    }
    void sort(int column, Qt::SortOrder order) override
    {
        if (column >= 0 && column < int(kColumns.size()) && fields_[std::size_t(column)] >= 0)
            TKwDataSetModel::sort(fields_[std::size_t(column)], order);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= int(kColumns.size()) || DataSet()->IsEmpty())
            return QVariant();
        const int field = fields_[std::size_t(index.column())];
        if (field < 0)
            return QVariant();
        if (role == Qt::ForegroundRole)
            return Red(index.row()) ? QVariant(QColor(Qt::red)) : QVariant();
        if (role != Qt::DisplayRole)
            return TKwDataSetModel::data(this->index(index.row(), field), role);
        const QVariant v = DataSet()->ValueAt(index.row(), field);
        switch (index.column()) {
        case 2:
            return FundName(v.toInt());
        case 3:
            return CombiName(v.toInt());
        case 4:
        case 5:
            return FormatFloatMask(v.toDouble(), u"#,##0");
        case 6: {
            const double price = v.toDouble();
            return price == 0 ? QStringLiteral("市价") : price > 0 ? FormatFloatMask(price, u"#,##0.0000") : QString();
        }
        case 7: {
            TMemStoreRef<IDictionary> dictionary("Dictionary");
            const RDictionaryItem* item = dictionary->GetItem(40308, v.toString());
            return item ? Decoded(item->Caption) : QString();
        }
        default:
            return v;
        }
    }
    bool Red(int row) const
    {
        const int status = fields_[std::size_t(ColumnOf("c_instruction_status"))];
        return status >= 0 && DataSet()->ValueAt(row, status).toString() == QLatin1String("3");
    }

private:
    std::array<int, 8> fields_{};
};

// A selected row: white on the highlight colour, or on red for a red row.
class THintRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
        if (static_cast<const THintRowsModel*>(index.model())->Red(index.row()))
            option->palette.setColor(QPalette::Highlight, Qt::red);
    }
};

QWidget* RowsPanel(const char* name, const char* headName, const QString& head, QLabel*& heading, QTableView*& grid,
                   const char* gridName, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedHeight(TfrmHintSameReverse::kPanelHeight);
    heading = new QLabel(head, panel);
    heading->setObjectName(QString::fromLatin1(headName));
    grid = new QTableView(panel);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setItemDelegate(new THintRowsDelegate(grid));
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(heading);
    lay->addWidget(grid);
    return panel;
}

bool Open(TKwDataSet& q, const QString& Sql)
{
    q.Close();
    q.SetSQLText(QString());
    if (Sql.isEmpty())
        return false;
    q.SetSQLText(Sql);
    q.Open();
    return !q.IsEmpty();
}

}  // namespace

TfrmHintSameReverse::TfrmHintSameReverse(QWidget* parent)
    : TKwForm(parent), QrySame(std::make_unique<TKwDataSet>()), QryReverse(std::make_unique<TKwDataSet>())
{
    QrySame->SetSyncReq(true);
    QryReverse->SetSyncReq(true);
    setupUi();
}

TfrmHintSameReverse::~TfrmHintSameReverse() = default;

void TfrmHintSameReverse::setupUi()
{
    setObjectName(QStringLiteral("frmHintSameReverse"));
    SetCaption(QStringLiteral("同反向指令信息提示"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QWidget* client = Client();
    auto* root = new QVBoxLayout(client);
    root->setContentsMargins(4, 4, 4, 4);

    pnlTop = new QWidget(client);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(28);
    lbl1 = new QLabel(pnlTop);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    (new QHBoxLayout(pnlTop))->addWidget(lbl1);
    pnlTop->layout()->setContentsMargins(4, 0, 4, 0);
    root->addWidget(pnlTop);

    auto* middle = new QHBoxLayout;
    pnlLeft = new QWidget(client);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(kLeftWidth);
    Panel5 = new QLabel(QStringLiteral("账户组合："), pnlLeft);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    trvCombi = new QTreeWidget(pnlLeft);
    trvCombi->setObjectName(QStringLiteral("trvCombi"));
    trvCombi->setHeaderHidden(true);
    trvCombi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Panel5);
    left->addWidget(trvCombi);
    middle->addWidget(pnlLeft);
    auto* rows = new QVBoxLayout;
    rows->addStretch();
    pnlSame = RowsPanel("pnlSame", "pnl3", QStringLiteral("同向指令："), pnl3, dbgdSame, "dbgdSame", client);
    pnlReverse = RowsPanel("pnlReverse", "pnl2", QStringLiteral("反向指令："), pnl2, dbgdReverse, "dbgdReverse", client);
    rows->addWidget(pnlSame);
    rows->addWidget(pnlReverse);
    middle->addLayout(rows, 1);
    root->addLayout(middle, 1);

    pnlButton = new QWidget(client);
    pnlButton->setObjectName(QStringLiteral("pnlButton"));
    pnlButton->setFixedHeight(36);
    btnGoOn = new QPushButton(QStringLiteral("继续"), pnlButton);
    btnGoOn->setObjectName(QStringLiteral("btnGoOn"));
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlButton);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* bar = new QHBoxLayout(pnlButton);
    bar->addStretch();
    bar->addWidget(btnGoOn);
    bar->addWidget(btnCancel);
    root->addWidget(pnlButton);
    connect(btnGoOn, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    height_ = 28 + 2 * kPanelHeight + 36 + 24;
}

bool TfrmHintSameReverse::OpenQueries(const QString& SameSql, const QString& ReverseSql)
{
    const bool same = Open(*QrySame, SameSql);
    const bool reverse = Open(*QryReverse, ReverseSql);
    dbgdSame->setModel(new THintRowsModel(QrySame.get(), dbgdSame));
    dbgdReverse->setModel(new THintRowsModel(QryReverse.get(), dbgdReverse));
    for (QTableView* grid : {dbgdSame, dbgdReverse}) {
        // Rows come in the statement's order until a title is clicked.
        grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        grid->setSortingEnabled(true);
    }
    return same || reverse;
}

void TfrmHintSameReverse::SetAccountLine(int FundId, int CombiId)
{
    lbl1->setText(GetAccountCaption() + QStringLiteral("：") + FundName(FundId) + QStringLiteral("    组合：") +
                  CombiName(CombiId));
    const int label = lbl1->fontMetrics().horizontalAdvance(lbl1->text());
    const int panel = width_ - 8;
    if (panel < 2 * label)
        width_ += 2 * label - 20 - panel;
}

void TfrmHintSameReverse::FitPanels()
{
    if (!QrySame->Active() || QrySame->IsEmpty()) {
        pnlSame->hide();
        height_ -= kPanelHeight;
    }
    if (!QryReverse->Active() || QryReverse->IsEmpty()) {
        pnlSame->setMinimumHeight(0);
        pnlSame->setMaximumHeight(QWIDGETSIZE_MAX);
        pnlReverse->hide();
        height_ -= kPanelHeight;
    }
}

void TfrmHintSameReverse::showEvent(QShowEvent* event)
{
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    TKwForm::showEvent(event);
}

void TfrmHintSameReverse::FormShow()
{
    const bool narrow = GetSystemParameter(10108, QStringLiteral("1")).toString().contains(QLatin1Char('2'));
    // Preset instructions show their total amount, daily ones the amount of the day.
    const char* shown = Kind != 0 ? "l_total_amount" : "l_amount";
    const char* hidden[] = {Kind != 0 ? "l_amount" : "l_total_amount",
                            Kind != 0 ? "l_daily_instruction_no" : "l_instruction_no"};
    for (QTableView* grid : {dbgdSame, dbgdReverse}) {
        for (const char* field : {shown, "en_price1"})
            grid->setColumnHidden(ColumnOf(field), narrow);
        for (const char* field : hidden)
            grid->setColumnHidden(ColumnOf(field), true);
    }
    if (narrow)
        width_ -= 200;
    if (Mode == 1) {
        pnlLeft->hide();
        width_ -= kLeftWidth;
    }
    SetClientSize(width_, height_);
    if (QWidget* main = QApplication::activeWindow(); main && main != this)
        move(main->geometry().center() - rect().center());
    QString focus;
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("0"),
                     focus);
    (focus.contains(QLatin1Char('1')) ? btnCancel : btnGoOn)->setFocus();
}

bool ShowSameReverseHint(int Kind, const QString& SameSql, const QString& ReverseSql, int FundId, int CombiId)
{
    TfrmHintSameReverse form;
    form.Mode = 1;
    form.Kind = Kind;
    form.SetAccountLine(FundId, CombiId);
    if (!form.OpenQueries(SameSql, ReverseSql))
        return true;
    form.FitPanels();
    // The close box rejects as "取消" does.
    return form.exec() != QDialog::Rejected;
}

}  // namespace instructions
