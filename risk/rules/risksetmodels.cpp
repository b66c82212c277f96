/*
 * Keeps the ticks of the review list and paints the icon columns of the rule grid. TReviewTicks
 * plugs itself into a grid model as callbacks and holds the ticked input numbers, so the model
 * asks it for each tick and reports changes back to it. Install has to run before its other
 * methods, as they read the model it stores. TRiskSetDelegate works apart from that: it decides by
 * field name whether IconKeys supplies pictures in place of the text or the base delegate paints
 * the cell.
 */
#include "risk/rules/risksetmodels.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QApplication>
#include <QPainter>

namespace risk {

void TReviewTicks::Install(TDataGridModel* Model)
{
    model_ = Model;
    Model->TickField = QStringLiteral("SELECTED");
    Model->TickStored = true;
    // The callbacks hold a bare this, so this object must live as long as the model can call them.
    Model->TickedOf = [this](int Row) { return IsSelected(Row); };
    Model->Tickable = [this](int Row) { return IsWaiting(Row); };
    Model->OnTick = [this](int Row, bool On) { SetSelected(Row, On); };
}

bool TReviewTicks::IsWaiting(int Row) const
{
    return model_->Raw(Row, QLatin1StringView("c_check_flag")) == QLatin1String("1");
}

bool TReviewTicks::IsSelected(int Row) const
{
    // Ticks are kept by input number and not by row, so they stay with their entry when the rows
    // change places.
    return selected_.contains(model_->Raw(Row, QLatin1StringView("l_input_no")).toLongLong());
}

void TReviewTicks::SetSelected(int Row, bool On)
{
    if (!IsWaiting(Row))
        return;
    const qint64 input = model_->Raw(Row, QLatin1StringView("l_input_no")).toLongLong();
    if (On)
        selected_.insert(input);
    else
        selected_.remove(input);
    // The column of a cell equals the field's index in the dataset; only the check state of this
    // one cell is announced.
    if (TKwField* f = model_->DataSet()->FindField(model_->TickField))
        emit model_->dataChanged(model_->index(Row, f->Index()), model_->index(Row, f->Index()), {Qt::CheckStateRole});
}

void TReviewTicks::ClearSelection()
{
    selected_.clear();
    if (model_->rowCount() > 0)
        emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
}

QList<const char*> TRiskSetDelegate::IconKeys(const QString& Field, const QString& Value)
{
    const QString f = Field.toLower();
    if (IsField(f, "c_valve1_operation") || IsField(f, "c_valve2_operation") || IsField(f, "c_valve3_operation")) {
        if (Value == QLatin1String("1"))
            return {"png.risk.warn"};
        if (Value == QLatin1String("2"))
            return {"png.risk.forbit"};
        if (Value == QLatin1String("5"))
            return {"png.risk.noalter"};
        return {};
    }
    if (IsField(f, "l_company_no"))
        return Value == QLatin1String("-1") ? QList<const char*>{"png.risk.model"} : QList<const char*>{};
    if (IsField(f, "c_switch")) {
        if (Value == QLatin1String("1"))
            return {"png.risk.status.use"};
        if (Value == QLatin1String("2"))
            return {"png.risk.status.stop"};
        if (Value == QLatin1String("z"))
            return {"png.risk.status.unuse"};
        return {};
    }
    if (IsField(f, "vc_effect_range")) {
        // The flags are looked up separately: 41 gives the trade and static icons in this fixed
        // order, whatever their order in the value.
        QList<const char*> keys;
        if (Value.contains(QLatin1Char('1')))
            keys << "png.risk.range.trade";
        if (Value.contains(QLatin1Char('2')))
            keys << "png.risk.range.instruction";
        if (Value.contains(QLatin1Char('4')))
            keys << "png.risk.range.static";
        return keys;
    }
    return {};
}

void TRiskSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = dynamic_cast<const TKwDataSetModel*>(index.model());
    TKwDataSet* ds = model ? model->DataSet() : nullptr;
    // A model of another type gives a null dataset here and is painted by the base delegate.
    if (!ds || !ds->Active() || ds->IsEmpty() || index.column() >= ds->FieldCount()) {
        TSkinGridDelegate::paint(painter, option, index);
        return;
    }
    const QString& field = ds->Fields(index.column()).FieldName();
    // Asked for every cell painted: the name is compared as it is, never lowered into a copy.
    const auto is = [&field](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const bool range = is("vc_effect_range");
    // This list must match the fields IconKeys knows: a field missing here keeps its text and
    // never reaches IconKeys.
    const bool iconColumn = range || is("c_valve1_operation") || is("c_valve2_operation") || is("c_valve3_operation") ||
                            is("l_company_no") || is("c_switch");
    if (!iconColumn) {
        TSkinGridDelegate::paint(painter, option, index);
        return;
    }
    // The cell is cleared first: the icon stands for the text.
    QStyleOptionViewItem blank = option;
    // initStyleOption loads the text from the index, so clearing must come after it; drawing the
    // emptied item still gives the background and selection.
    initStyleOption(&blank, index);
    blank.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &blank, painter, blank.widget);
    const QList<const char*> keys = IconKeys(field, ds->ValueAt(index.row(), index.column()).toString());
    if (range) {
        const int slot = option.rect.width() / 3;
        // A cell 90 wide has slots of 30. Icons fill from the left, so 4 alone shows the static
        // icon in the first slot.
        for (int i = 0; i < keys.size() && i < 3; ++i)
            DrawSkinImageCentered(keys[i], painter,
                                  QRect(option.rect.left() + i * slot, option.rect.top(), slot, option.rect.height()));
        return;
    }
    if (!keys.isEmpty())
        DrawSkinImageCentered(keys.front(), painter, option.rect);
}

}  // namespace risk
