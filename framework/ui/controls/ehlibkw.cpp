#include "framework/ui/controls/ehlibkw.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

TDBGridEhFeatures::TDBGridEhFeatures(QTableView* grid)
    : QObject(grid), EvenRowColor(skin::EvenRow), Color(Qt::white), FooterColor(192, 192, 192), grid_(grid)
{
    setObjectName(QStringLiteral("kwGridEhFeatures"));
}

TDBGridEhFeatures* TDBGridEhFeatures::Of(QTableView* Grid)
{
    if (!Grid)
        return nullptr;
    if (TDBGridEhFeatures* f = Find(Grid))
        return f;
    return new TDBGridEhFeatures(Grid);
}

TDBGridEhFeatures* TDBGridEhFeatures::Find(const QTableView* Grid)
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
    explicit TFrozenColumnsView(QTableView* grid) : QTableView(grid), grid_(grid), base_(grid)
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
        setShowGrid(grid->showGrid());
        setVerticalScrollMode(grid->verticalScrollMode());
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setStyle(grid->horizontalHeader()->style());
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
        for (auto signal : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
            connect(grid->horizontalHeader(), signal, this, [this] { Sync(); });
        grid->installEventFilter(this);
        grid->viewport()->stackUnder(this);
    }
    int Frozen = 0;

    void Sync()
    {
        // A hidden grid (also one being destroyed) has nothing to line up with.
        if (!base_->isVisible())
            return;
        const QHeaderView* gh = grid_->horizontalHeader();
        QHeaderView* h = horizontalHeader();
        int shown = 0, width = 0;
        for (int v = 0; v < gh->count(); ++v) {
            const int logical = gh->logicalIndex(v);
            if (h->visualIndex(logical) != v)
                h->moveSection(h->visualIndex(logical), v);
            const bool show = !gh->isSectionHidden(logical) && shown < Frozen;
            h->setSectionHidden(logical, !show);
            if (show) {
                ++shown;
                h->resizeSection(logical, gh->sectionSize(logical));
                width += gh->sectionSize(logical);
            }
        }
        h->setFixedHeight(gh->height());
        const int left = grid_->frameWidth() + (grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0);
        setGeometry(left, grid_->frameWidth(), width, gh->height() + grid_->viewport()->height());
        verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
        setVisible(shown > 0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Sync();
        return QTableView::eventFilter(watched, event);
    }

private:
    QTableView* grid_;
    QWidget* base_;
};

}  // namespace

void TDBGridEhFeatures::ApplyFrozenCols()
{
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

QString GridFieldName(const QTableView* Grid, int Logical)
{
    if (!Grid || !Grid->model())
        return QString();
    if (const auto* m = qobject_cast<const TKwDataSetModel*>(Grid->model()))
        if (TKwDataSet* ds = m->DataSet(); ds && Logical >= 0 && Logical < ds->FieldCount())
            return ds->Fields(Logical).FieldName();
    return Grid->model()->headerData(Logical, Qt::Horizontal).toString();
}

bool GridColumnPrintVisible(const QTableView* Grid, int Logical)
{
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    return !f || f->PrintVisible(GridFieldName(Grid, Logical));
}

bool GridColumnSelectVisible(const QTableView* Grid, int Logical)
{
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    return !f || f->SelectVisible(GridFieldName(Grid, Logical));
}

int GridFrozenCols(const QTableView* Grid)
{
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    return f ? f->FrozenCols : 0;
}

bool GridColumnPrinted(const QTableView* Grid, int Logical)
{
    const bool shown = !Grid->horizontalHeader()->isSectionHidden(Logical);
    const TDBGridEhFeatures* f = TDBGridEhFeatures::Find(Grid);
    if (!f || f->PrintSameAsVisible)
        return shown;
    return f->PrintVisible(GridFieldName(Grid, Logical));
}

void ReshowFrozenColumns(QTableView* Grid)
{
    const int frozen = GridFrozenCols(Grid);
    QHeaderView* header = Grid->horizontalHeader();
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

int ShowColumnChooser(QTableView* Grid, bool SelectOnly, bool ShowPrint)
{
    if (!Grid || !Grid->model())
        return 0;
    TSelectFieldsForm form(SelectOnly, ShowPrint, Grid);
    return form.exec();
}
