/*
 * Fetches the fund-cash figures into a dataset and draws them as a grid one row high. Each load
 * runs LoadData and then CompleteRows, first in the constructor and afterwards from RefreshBar,
 * which the timer and the button share. The model and the delegate both read the dataset owned by
 * the form, so the grid must let go of the model before that dataset dies. Showing the bar starts
 * the timer and posts a message that sizes the columns, while paint and resize events fit the
 * heights of the grid and its host.
 */
#include "futures/lite/desk/frmsingfundcash.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/lite/desk/frmformfundcashquery.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace futures {

namespace {

// Only the key figures show, with their formats.
constexpr TDataGridColumn kColumns[] = {
    {.field = "en_begin_cash", .title = "期初权益", .format = "#,##0.00"},
    {.field = "en_zhqy", .title = "当前权益", .format = "#,##0.00"},
    {.field = "en_deposit_usable", .title = "可用保证金", .format = "#,##0.00"},
    {.field = "en_deposit_occupy", .title = "占用保证金", .format = "#,##0.00"},
    {.field = "en_zykfd", .title = "持仓盈亏(逐笔)", .format = "#,##0.00"},
    {.field = "en_zykds", .title = "持仓盈亏(盯市)", .format = "#,##0.00"},
    {.field = "en_risk_ratio", .title = "风险度(%)", .format = "#,##0.000"},
    {.field = "en_drzpcyk", .title = "平仓盈亏(盯市)", .format = "#,##0.00"},
};
// Set to 0.0 in the substitute row that LoadData appends. Some of them, such as en_zfy, have no
// column in kColumns.
const char* const kZeroed[] = {"en_begin_cash", "en_zhqy",       "en_asset_value", "en_zykfd", "en_zykds",
                               "en_value",      "en_risk_ratio", "en_drzpcyk",     "en_zfy"};

// Bold figures, the equity and the usable margin in yellow, centred on a 16-pixel line.
class TBarDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference, so the dataset must outlive any painting.
    TBarDelegate(TKwDataSet& Rows, QObject* parent) : QStyledItemDelegate(parent), rows_(Rows) { }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        // The base class paint is not called, so the mark for a selected or focused cell has to be
        // drawn here.
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
            p->fillRect(option.rect, Qt::gray);
        // Takes the model's column number as the dataset's field number; a column past the last
        // field gets an empty name and is drawn white.
        const QString field = index.column() < rows_.FieldCount() ? rows_.Fields(index.column()).FieldName().toLower()
                                                                  : QString();
        QFont font = option.font;
        font.setBold(true);
        p->setFont(font);
        p->setPen(IsField(field, "en_zhqy") || IsField(field, "en_deposit_usable") ? Qt::yellow : Qt::white);
        QRect r = option.rect;
        // In a cell 24 pixels high the text line starts (24 - 16) / 2 = 4 pixels down.
        r.setTop(r.top() + (r.height() - 16) / 2);
        r.setHeight(16);
        p->drawText(r, Qt::AlignCenter, index.data().toString());
        p->restore();
    }

private:
    TKwDataSet& rows_;
};

}  // namespace

TfrmSingFundCash::TfrmSingFundCash(QWidget* owner) : QWidget(owner), rows_(std::make_unique<TKwDataSet>())
{
    setObjectName(QStringLiteral("frmSingFundCash"));
    setWindowTitle(QStringLiteral("资产查询"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    dbgMain = new QTableView(this);
    dbgMain->setObjectName(QStringLiteral("dbgMain"));
    dbgMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgMain->setFrameShape(QFrame::NoFrame);
    dbgMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgMain->verticalHeader()->hide();
    dbgMain->verticalHeader()->setDefaultSectionSize(25);
    dbgMain->horizontalHeader()->setFixedHeight(16);
    dbgMain->setStyleSheet(
        QStringLiteral("QTableView { background: rgb(128, 128, 128); gridline-color: rgb(192, 220, 192); }"
                       "QHeaderView::section { background: rgb(160, 160, 160); }"));
    model_ = new TDataGridModel(rows_.get(), this);
    model_->SetShowByKind(false);
    InstallColumns(dbgMain, model_, kColumns);
    dbgMain->setItemDelegate(new TBarDelegate(*rows_, dbgMain));
    btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setFixedWidth(65);
    row->addWidget(dbgMain, 1, Qt::AlignTop);
    row->addWidget(btnRefresh);
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(1000);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { RefreshBar(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { RefreshBar(); });
    // Loaded directly, because RefreshBar does nothing while the host is not visible.
    LoadData();
    CompleteRows();
}

TfrmSingFundCash::~TfrmSingFundCash()
{
    // rows_ is destroyed right after this body, but the child grid and model only later by
    // QWidget; without this the grid would still be tied to a model over a freed dataset.
    dbgMain->setModel(nullptr);
}

void TfrmSingFundCash::LoadData()
{
    OpenFundCashQuery(*rows_);
    if (rows_->RecordCount() == 0) {
        rows_->Append();
        for (const char* f : kZeroed)
            rows_->FieldByName(QLatin1String(f)).SetValue(0.0);
        rows_->Post();
        // A row of zeros gives no widths to measure, so showEvent posts no sizing message. Nothing
        // sets the flag back afterwards.
        autosize_ = false;
    }
}

void TfrmSingFundCash::CompleteRows()
{
    // Drops a call that arrives while the rows are being completed.
    if (completing_)
        return;
    completing_ = true;
    CompleteFundCashRows(*rows_);
    completing_ = false;
}

void TfrmSingFundCash::RefreshBar()
{
    // With the host hidden the timer keeps running, so refreshing resumes at the first tick after
    // it shows again.
    if (refreshing_ || !parentWidget() || !parentWidget()->isVisible())
        return;
    refreshing_ = true;
    // Stopped for the load and restarted after it, so the second counts from the end: a load of
    // 400 ms puts 1.4 s between two starts. Painting is off meanwhile, which keeps half-loaded
    // rows from the screen.
    tmrRefresh->stop();
    dbgMain->setUpdatesEnabled(false);
    LoadData();
    CompleteRows();
    dbgMain->setUpdatesEnabled(true);
    tmrRefresh->start();
    refreshing_ = false;
}

void TfrmSingFundCash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Posted, not called, so that the sizing runs once the show has been handled and control is
    // back in the event loop.
    if (autosize_)
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(fundcashmsg::AutoSize)));
    tmrRefresh->start();
}

bool TfrmSingFundCash::event(QEvent* e)
{
    if (e->type() == WindowMessageType(fundcashmsg::AutoSize)) {
        SizeColumns();
        return true;
    }
    // The base class handles the event first, so the scroll bar's visibility is read after its
    // layout work.
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Paint || e->type() == QEvent::Resize) {
        // The bar's place follows the grid's horizontal scroll bar.
        const bool scrolls = dbgMain->horizontalScrollBar()->isVisible();
        if (QWidget* place = parentWidget())
            place->setFixedHeight(scrolls ? 65 : 50);
        // One row of figures: the grid ends under it, so no further row peeks out below.
        const int rowHeight = dbgMain->verticalHeader()->defaultSectionSize();
        // Without a scroll bar this is 16 for the header plus 25 for the row, 41 in all as the
        // frame is 0 wide, which fits the host's 50.
        dbgMain->setFixedHeight(dbgMain->horizontalHeader()->height() + rowHeight + 2 * dbgMain->frameWidth() +
                                (scrolls ? dbgMain->horizontalScrollBar()->sizeHint().height() : 0));
    }
    return handled;
}

void TfrmSingFundCash::SizeColumns()
{
    if (rows_->RecordCount() == 0)
        return;
    // AsFloat reads the current record, so the cursor goes to the first one, the same row whose
    // text is measured through index(0, i).
    rows_->First();
    const QFontMetrics metrics(dbgMain->font());
    const QFontMetrics titles(dbgMain->horizontalHeader()->font());
    QHeaderView* header = dbgMain->horizontalHeader();
    for (int i = 0; i < rows_->FieldCount(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString name = rows_->Fields(i).FieldName().toLower();
        const double value = rows_->Fields(i).AsFloat();
        // Zero figures and the risk ratio keep the width they have.
        if (value == 0 || IsField(name, "en_risk_ratio"))
            continue;
        const int title = titles.horizontalAdvance(model_->headerData(i, Qt::Horizontal).toString());
        // Half as much again leaves room for the bold drawing. A title of 60 and a text of 80 give
        // 20 + max(60, 120) = 140, or 170 for en_begin_cash.
        const int text = metrics.horizontalAdvance(model_->index(0, i).data().toString()) * 3 / 2;
        const int width = kMargin + qMax(title, text) + (IsField(name, "en_begin_cash") ? 30 : 0);
        header->resizeSection(i, width);
        dbgMain->viewport()->update();
    }
}

}  // namespace futures
