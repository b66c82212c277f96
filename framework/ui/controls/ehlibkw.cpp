#include "framework/ui/controls/ehlibkw.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QHeaderView>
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

bool TDBGridEhFeatures::PrintVisible(const QString& FieldName) const { return print_.value(FieldName.toLower(), true); }

void TDBGridEhFeatures::SetPrintVisible(const QString& FieldName, bool on) { print_.insert(FieldName.toLower(), on); }

bool TDBGridEhFeatures::SelectVisible(const QString& FieldName) const { return select_.value(FieldName.toLower(), true); }

void TDBGridEhFeatures::SetSelectVisible(const QString& FieldName, bool on) { select_.insert(FieldName.toLower(), on); }

void TDBGridEhFeatures::ApplyColours()
{
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, Color);
    pal.setColor(QPalette::AlternateBase, EvenRowColor);
    grid_->setPalette(pal);
    grid_->setAlternatingRowColors(HighLightEnabled);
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
}

int ShowColumnChooser(QTableView* Grid, bool SelectOnly, bool ShowPrint)
{
    if (!Grid || !Grid->model())
        return 0;
    TSelectFieldsForm form(SelectOnly, ShowPrint, Grid);
    return form.exec();
}
