#include "framework/ui/controls/ehlibkw.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

TDBGridEhFeatures::TDBGridEhFeatures(QAbstractItemView* grid)
    : QObject(grid), EvenRowColor(skin::EvenRow), Color(Qt::white), FooterColor(192, 192, 192), grid_(grid)
{
    setObjectName(QStringLiteral("kwGridEhFeatures"));
}

TDBGridEhFeatures* TDBGridEhFeatures::Of(QAbstractItemView* Grid)
{
    if (!Grid)
        return nullptr;
    if (TDBGridEhFeatures* f = Find(Grid))
        return f;
    return new TDBGridEhFeatures(Grid);
}

TDBGridEhFeatures* TDBGridEhFeatures::Find(const QAbstractItemView* Grid)
{
    return Grid ? Grid->findChild<TDBGridEhFeatures*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TDBGridEhFeatures::PrintVisible(const QString& FieldName) const
{
    return print_.value(FieldName.toLower(), true);
}

void TDBGridEhFeatures::SetPrintVisible(const QString& FieldName, bool on)
{
    print_.insert(FieldName.toLower(), on);
}

bool TDBGridEhFeatures::SelectVisible(const QString& FieldName) const
{
    return select_.value(FieldName.toLower(), true);
}

void TDBGridEhFeatures::SetSelectVisible(const QString& FieldName, bool on)
{
    select_.insert(FieldName.toLower(), on);
}

void TDBGridEhFeatures::ApplyColours()
{
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, Color);
    pal.setColor(QPalette::AlternateBase, EvenRowColor);
    grid_->setPalette(pal);
    grid_->setAlternatingRowColors(HighLightEnabled);
    if (frozen_) {
        frozen_->setPalette(pal);
        frozen_->setAlternatingRowColors(HighLightEnabled);
    }
}

namespace {

class TFrozenColumnsView : public QTableView {
public:
    explicit TFrozenColumnsView(QAbstractItemView* grid)
        : QTableView(grid), grid_(grid), table_(qobject_cast<QTableView*>(grid)), gridViewport_(grid->viewport())
    {
        setObjectName(QStringLiteral("kwFrozenColumns"));
        setModel(grid->model());
        setSelectionModel(grid->selectionModel());
        setItemDelegate(grid->itemDelegate());
        setStyle(grid->style());
        setPalette(grid->palette());
        setFont(grid->font());
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setSelectionBehavior(grid->selectionBehavior());
        setSelectionMode(grid->selectionMode());
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setAlternatingRowColors(grid->alternatingRowColors());
        setShowGrid(table_ ? table_->showGrid() : false);
        setVerticalScrollMode(grid->verticalScrollMode());
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalHeader()->hide();
        // A tree grid's rows are as high as its delegate makes them.
        verticalHeader()->setDefaultSectionSize(table_ ? table_->verticalHeader()->defaultSectionSize()
                                                       : qMax(1, grid->sizeHintForRow(0)));
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setStyle(GridHeader(grid)->style());
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
        for (auto signal : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
            connect(GridHeader(grid), signal, this, [this] { Sync(); });
        grid->installEventFilter(this);
        gridViewport_->installEventFilter(this);
        gridViewport_->stackUnder(this);
        // The mouse works the grid itself: its clicks, ticks and tree toggles take the columns
        // shown here too.
        viewport()->installEventFilter(this);
        if (!table_) {
            QAbstractItemModel* m = grid->model();
            connect(m, &QAbstractItemModel::modelReset, this, [this] { Sync(); });
            connect(m, &QAbstractItemModel::layoutChanged, this, [this] { Sync(); });
            connect(m, &QAbstractItemModel::rowsInserted, this, [this] { Sync(); });
        }
    }
    int Frozen = 0;

    // Each cell is painted as the grid paints it: the grid's delegates change when a tree opens
    // or closes, and a column may have its own.
    QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override
    {
        return grid_->itemDelegateForIndex(index);
    }

    void Sync()
    {
        // A hidden grid (also one being destroyed) or one whose model went has nothing to line
        // up with.
        if (!grid_->isVisible() || !grid_->model())
            return;
        // A tree grid's row height is known once it has rows.
        if (!table_ && grid_->model()->rowCount() > 0) {
            verticalHeader()->setMinimumSectionSize(1);
            verticalHeader()->setDefaultSectionSize(qMax(1, grid_->visualRect(grid_->model()->index(0, 0)).height()));
        }
        const QHeaderView* gh = GridHeader(grid_);
        QHeaderView* h = horizontalHeader();
        // Only the columns that fit in the grid's rows stay put: one cut off at the right edge
        // could neither be seen nor scrolled to, so on a narrow grid it and those after it
        // scroll with the grid.
        const int room = grid_->viewport()->width();
        int shown = 0, width = 0;
        bool fits = true;
        for (int v = 0; v < gh->count(); ++v) {
            const int logical = gh->logicalIndex(v);
            if (h->visualIndex(logical) != v)
                h->moveSection(h->visualIndex(logical), v);
            fits = fits && (gh->isSectionHidden(logical) || width + gh->sectionSize(logical) <= room);
            const bool show = !gh->isSectionHidden(logical) && shown < Frozen && fits;
            h->setSectionHidden(logical, !show);
            if (show) {
                ++shown;
                h->resizeSection(logical, gh->sectionSize(logical));
                width += gh->sectionSize(logical);
            }
        }
        if (auto* tree = qobject_cast<TKwTreeGrid*>(grid_))
            tree->FrozenCols = shown;
        h->setFixedHeight(gh->height());
        const int left = grid_->frameWidth() +
                         (table_ && table_->verticalHeader()->isVisible() ? table_->verticalHeader()->width() : 0);
        setGeometry(left, grid_->frameWidth(), width, gh->height() + grid_->viewport()->height());
        verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
        setVisible(shown > 0);
        UncoverEditors();
    }

protected:
    // The skin colours table views; this one keeps the grid's colours.
    void changeEvent(QEvent* event) override
    {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && palette() != grid_->palette())
            setPalette(grid_->palette());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) ||
            (watched == gridViewport_ && event->type() == QEvent::Resize))
            Sync();
        // The grid's editors stand in its rows, under this view.
        if (watched == gridViewport_ && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
                w && event->type() == QEvent::ChildAdded)
                w->installEventFilter(this);
            UncoverEditors();
        }
        if (watched != gridViewport_ && watched != viewport() && watched != grid_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->parentWidget() == gridViewport_) {
            const QEvent::Type t = event->type();
            if (t == QEvent::Show && ShowsFrozenColumn(grid_->currentIndex()))
                grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->minimum());
            if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::Move || t == QEvent::Resize)
                UncoverEditors();
        }
        // Cells painted here take the grid's colours, also those it is given later.
        if (watched == grid_ && event->type() == QEvent::PaletteChange)
            setPalette(grid_->palette());
        if (watched == viewport() && ForwardMouse(event))
            return true;
        return QTableView::eventFilter(watched, event);
    }

private:
    bool ShowsFrozenColumn(const QModelIndex& index) const
    {
        return index.isValid() && isVisible() && !horizontalHeader()->isSectionHidden(index.column());
    }

    // The editor the grid opens on a frozen cell would be hidden under this view: a hole is cut
    // where it stands (the grid was brought to its left edge when it showed, so it stands on the
    // cell it edits).
    void UncoverEditors()
    {
        QRegion hole;
        if (grid_->model())
            if (QWidget* w = grid_->indexWidget(grid_->currentIndex());
                w && !w->isHidden() && w->parentWidget() == gridViewport_)
                hole = QRegion(w->geometry().translated(gridViewport_->pos() - pos())) & rect();
        if (hole.isEmpty())
            clearMask();
        else
            setMask(QRegion(rect()) - hole);
    }

    // A mouse event on a frozen column, handed to the grid's viewport. A view ignores presses
    // left of its viewport, so the grid is brought to its left edge, where its first columns
    // stand as they stand here, for the event and then scrolled back; nothing is painted between.
    bool ForwardMouse(QEvent* event)
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick &&
            t != QEvent::MouseMove)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        // Hovering stays here; a drag selects in the grid.
        if (t == QEvent::MouseMove && me->buttons() == Qt::NoButton)
            return false;
        QWidget* target = grid_->viewport();
        QScrollBar* bar = grid_->horizontalScrollBar();
        const int was = bar->value();
        if (was != bar->minimum())
            bar->setValue(bar->minimum());
        QMouseEvent copy(t, me->position(), target->mapToGlobal(me->position()), me->button(), me->buttons(),
                         me->modifiers(), me->pointingDevice());
        if (t == QEvent::MouseButtonPress && (grid_->focusPolicy() & Qt::ClickFocus))
            grid_->setFocus(Qt::MouseFocusReason);
        QCoreApplication::sendEvent(target, &copy);
        if (bar->value() != was)
            bar->setValue(was);
        return true;
    }

    QAbstractItemView* grid_;
    QTableView* table_;  // null for a tree grid
    // Its rows' width is the room the frozen columns have; kept, as the grid's events come
    // also while it is being destroyed.
    QWidget* gridViewport_;
};

}  // namespace

void TDBGridEhFeatures::ApplyFrozenCols()
{
    if (auto* tree = qobject_cast<TKwTreeGrid*>(grid_))
        tree->FrozenCols = qMax(0, FrozenCols);
    if (FrozenCols <= 0 || !grid_->model()) {
        delete frozen_;
        frozen_ = nullptr;
        return;
    }
    if (frozen_ && frozen_->model() != grid_->model()) {
        delete frozen_;
        frozen_ = nullptr;
    }
    auto* view = frozen_ ? static_cast<TFrozenColumnsView*>(frozen_) : new TFrozenColumnsView(grid_);
    frozen_ = view;
    view->Frozen = FrozenCols;
    view->Sync();
}

TColumnFooter TDBGridEhFeatures::ColumnFooter(const QString& FieldName) const
{
    return footers_.value(FieldName.toLower());
}

void TDBGridEhFeatures::SetColumnFooter(const QString& FieldName, const TColumnFooter& footer)
{
    footers_.insert(FieldName.toLower(), footer);
    footerValid_ = false;
    if (footer_)
        footer_->update();
}

TGridFooter* TDBGridEhFeatures::Footer() const
{
    return footer_;
}

void TDBGridEhFeatures::AdoptFooter(TGridFooter* footer)
{
    if (footer_ == footer)
        return;
    if (footer_ && ownFooter_)
        footer_->deleteLater();
    footer_ = footer;
    ownFooter_ = false;
    FooterRowCount = 1;
}

namespace {

// The box layout below Parent's layout that holds Widget, and its place there.
QBoxLayout* BoxHolding(QLayout* layout, QWidget* widget, int& at)
{
    if (!layout)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && (at = box->indexOf(widget)) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* box = BoxHolding(layout->itemAt(i)->layout(), widget, at))
            return box;
    return nullptr;
}

// A strip laid over the bottom of a grid that stands in no box layout.
class TFooterOverlay : public QObject {
public:
    TFooterOverlay(QAbstractItemView* grid, QWidget* strip) : QObject(strip), grid_(grid), strip_(strip)
    {
        grid->installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            Place();
        return false;
    }

private:
    void Place()
    {
        const QRect vp = grid_->viewport()->geometry();
        strip_->setGeometry(0, vp.bottom() + 1 - strip_->height(), grid_->width(), strip_->height());
        strip_->raise();
    }
    QAbstractItemView* grid_;
    QWidget* strip_;
};

bool IsWholeNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

}  // namespace

void TDBGridEhFeatures::ApplyFooter()
{
    if (FooterRowCount <= 0) {
        if (footer_)
            footer_->hide();
        return;
    }
    if (!footer_) {
        QWidget* parent = grid_->parentWidget();
        int at = -1;
        QBoxLayout* box = parent ? BoxHolding(parent->layout(), grid_, at) : nullptr;
        auto* strip = new TGridFooter(grid_, box ? parent : grid_);
        ownFooter_ = true;
        strip->CellText = [this](int logical) { return FooterValue(logical); };
        if (box)
            box->insertWidget(at + 1, strip);
        else
            new TFooterOverlay(grid_, strip);
    }
    footer_->Color = FooterColor;
    footerValid_ = false;
    footer_->show();
    footer_->update();
}

void TDBGridEhFeatures::WatchModel()
{
    QAbstractItemModel* model = grid_->model();
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = model;
    footerValid_ = false;
    if (!model)
        return;
    // Any change of the rows (also a filter, which resets the model) makes the sums again.
    const auto stale = [this] {
        footerValid_ = false;
        if (footer_)
            footer_->update();
    };
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
}

QString TDBGridEhFeatures::FooterValue(int Logical) const
{
    if (grid_->model() != watched_)
        const_cast<TDBGridEhFeatures*>(this)->WatchModel();
    if (!footerValid_) {
        footerCache_.clear();
        footerValid_ = true;
    }
    const QAbstractItemModel* m = grid_->model();
    if (!m || Logical < 0 || Logical >= m->columnCount())
        return QString();
    TColumnFooter f = ColumnFooter(GridFieldName(grid_, Logical));
    if (f.ValueType == TFooterValueType::fvtNon) {
        // A grid nobody gave footers counts its rows under its first shown column.
        if (!footers_.isEmpty())
            return QString();
        const QHeaderView* header = GridHeader(grid_);
        for (int v = 0; v < header->count(); ++v)
            if (const int logical = header->logicalIndex(v); !header->isSectionHidden(logical)) {
                if (logical != Logical)
                    return QString();
                f.ValueType = TFooterValueType::fvtCount;
                break;
            }
    }
    if (const auto it = footerCache_.constFind(Logical); it != footerCache_.constEnd())
        return *it;
    QString text;
    switch (f.ValueType) {
    case TFooterValueType::fvtNon:
        break;
    case TFooterValueType::fvtStaticText:
        text = f.Value;
        break;
    case TFooterValueType::fvtCount:
        text = FormatFloatMask(m->rowCount(), f.DisplayFormat.isEmpty() ? u"#,##0" : QStringView(f.DisplayFormat));
        break;
    case TFooterValueType::fvtSum:
    case TFooterValueType::fvtAvg: {
        long double sum = 0;
        int n = 0;
        bool whole = true;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QVariant v = m->data(m->index(r, Logical), Qt::EditRole);
            bool ok = false;
            const double d = v.isNull() ? 0 : v.toDouble(&ok);
            if (!ok)
                continue;
            sum += d;
            ++n;
            whole = whole && IsWholeNumber(v);
        }
        const bool avg = f.ValueType == TFooterValueType::fvtAvg;
        // The average of no values is no number: the cell stays blank.
        if (avg && n == 0)
            break;
        const QString mask = !f.DisplayFormat.isEmpty()
                                 ? f.DisplayFormat
                                 : (whole && !avg ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"));
        text = FormatFloatMask(double(avg ? sum / n : sum), mask);
        break;
    }
    }
    footerCache_.insert(Logical, text);
    return text;
}

QHeaderView* GridHeader(const QAbstractItemView* Grid)
{
    if (const auto* table = qobject_cast<const QTableView*>(Grid))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(Grid))
        return tree->header();
    return nullptr;
}

QString GridFieldName(const QAbstractItemView* Grid, int Logical)
{
    if (!Grid || !Grid->model())
        return QString();
    if (const auto* m = qobject_cast<const TKwDataSetModel*>(Grid->model()))
        if (TKwDataSet* ds = m->DataSet(); ds && Logical >= 0 && Logical < ds->FieldCount())
            return ds->Fields(Logical).FieldName();
    // A closed tree still has the fields it was given: its columns keep their names, and the
    // chooser's and printer's flags set by name hold before the first query too.
    if (const auto* m = qobject_cast<const TjwTreeModel*>(Grid->model()))
        if (TjwTreeDataSet* ds = m->DataSet(); ds && Logical >= 0 && Logical < ds->FieldCount())
            return ds->Fields(Logical).FieldName;
    return Grid->model()->headerData(Logical, Qt::Horizontal).toString();
}

bool GridColumnPrintVisible(const QAbstractItemView* Grid, int Logical)
{
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    return !f || f->PrintVisible(GridFieldName(Grid, Logical));
}

bool GridColumnSelectVisible(const QAbstractItemView* Grid, int Logical)
{
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    return !f || f->SelectVisible(GridFieldName(Grid, Logical));
}

int GridFrozenCols(const QAbstractItemView* Grid)
{
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    return f ? f->FrozenCols : 0;
}

bool GridColumnPrinted(const QAbstractItemView* Grid, int Logical)
{
    const bool shown = !GridHeader(Grid)->isSectionHidden(Logical);
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    if (!f || f->PrintSameAsVisible)
        return shown;
    return f->PrintVisible(GridFieldName(Grid, Logical));
}

void ReshowFrozenColumns(QAbstractItemView* Grid)
{
    const int frozen = GridFrozenCols(Grid);
    QHeaderView* header = GridHeader(Grid);
    int passed = 0;
    for (int v = 0; v < header->count() && passed < frozen; ++v) {
        const int logical = header->logicalIndex(v);
        if (GridColumnSelectVisible(Grid, logical))
            header->setSectionHidden(logical, false);
        if (!header->isSectionHidden(logical))
            ++passed;
    }
    if (TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid))
        f->ApplyFrozenCols();
}

int ShowColumnChooser(QAbstractItemView* Grid, bool SelectOnly, bool ShowPrint)
{
    if (!Grid || !Grid->model())
        return 0;
    TSelectFieldsForm form(SelectOnly, ShowPrint, Grid);
    return form.exec();
}
