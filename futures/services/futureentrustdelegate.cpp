/*
 * Draws the status icon and the deal-ratio bar of the futures entrust grids, and supplies the
 * column list of the entrust groups. For each cell, paint finds the column's field name in the
 * data set, not at a fixed position, and either draws the cell itself or hands it to the stock
 * delegate. The icon comes from the state table behind GetStateIconText, the bar's text from
 * DealRatioText. Grid rows and data set rows must run in the same order, since the index row is
 * used directly as the record number.
 */
#include "futures/services/futureentrustdelegate.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/skinresmanager.h"
#include "futures/services/futurepublic.h"

#include <QLocale>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace futures {

std::vector<TDataGridColumn> EntrustGroupColumns()
{
    // The ratio column has no format because the delegate writes its own percentage text.
    return {{.field = "l_batch_serial_no", .title = "委托批号"},
            {.field = "vc_report_code", .title = "合约代码"},
            {.field = "vc_stock_name", .title = "合约名称"},
            {.field = "vc_entrust_direction_name", .title = "委托方向"},
            {.field = "l_entrust_count", .title = "委托笔数", .format = "#,##0"},
            {.field = "en_entrust_amount", .title = "委托数量", .format = "#,##0"},
            {.field = "en_entrust_price", .title = "委托均价", .format = "#,##0.0000"},
            {.field = "en_entrust_balance", .title = "委托金额", .format = "#,##0.00"},
            {.field = "en_totaldeal_ratio", .title = "成交%"},
            {.field = "en_busin_amount", .title = "成交数量", .format = "#,##0"},
            {.field = "en_deal_avg_price", .title = "成交均价", .format = "#,##0.0000"}};
}

QString DealRatioText(double Ratio, double BusinAmount)
{
    // The dealt amount overrules the ratio: without one the text is 0%, whatever the ratio says.
    if (BusinAmount <= 0.000001)
        return QStringLiteral("0%");
    // A ratio of 0.456 becomes 46%.
    return QLocale(QLocale::English).toString(std::round(Ratio * 100), 'f', 0) + QLatin1Char('%');
}

TFutureEntrustDelegate::TFutureEntrustDelegate(QTableView* Grid, TKwDataSet* Rows, const char* DealtField,
                                               const char* AllCode)
    : QStyledItemDelegate(Grid), grid_(Grid), rows_(Rows), dealtField_(QLatin1String(DealtField)),
      allCode_(QLatin1String(AllCode))
{
}

void TFutureEntrustDelegate::paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // An index outside the open data set has no record to read, so the stock drawing takes over.
    if (!rows_->Active() || Index.row() >= rows_->RecordCount() || Index.column() >= rows_->FieldCount()) {
        QStyledItemDelegate::paint(P, Option, Index);
        return;
    }
    const QString field = rows_->Fields(Index.column()).FieldName().toLower();
    const QRect r = Option.rect;
    const int top = r.top() + (r.height() - 16) / 2;
    if (IsField(field, "c_entrust_status")) {
        // The current row is tinted even when it is not part of the selection.
        const bool chosen = (Option.state & QStyle::State_Selected) || grid_->currentIndex().row() == Index.row();
        P->fillRect(r, chosen ? QColor(252, 233, 160) : Option.palette.base().color());
        QString icon, text;
        GetStateIconText(QStringLiteral("1002"), rows_->TextAt(Index.row(), Index.column()).trimmed(), icon, text);
        // A status without a table entry leaves the icon name empty, and the cell shows just its
        // background.
        if (!icon.isEmpty())
            DrawSkinImage(icon.toLatin1().constData(), r.left() + (r.width() - 16) / 2, top, P);
        return;
    }
    if (IsField(field, "en_totaldeal_ratio")) {
        const TKwField* code = rows_->FindField(QStringLiteral("vc_inter_code"));
        if (!allCode_.isEmpty() && code && rows_->TextAt(Index.row(), code->Index()) == allCode_) {
            QStyledItemDelegate::paint(P, Option, Index);
            return;
        }
        // Clamping keeps the split within the cell, so neither part of the bar gets a negative
        // width.
        const double ratio = std::clamp(rows_->ValueAt(Index.row(), Index.column()).toDouble(), 0.0, 1.0);
        const TKwField* dealtField = rows_->FindField(dealtField_);
        const double dealt = dealtField ? rows_->ValueAt(Index.row(), dealtField->Index()).toDouble() : 0;
        P->fillRect(r, (Option.state & QStyle::State_Selected) ? Option.palette.highlight() : Option.palette.base());
        const QRect band(r.left(), top, r.width(), 16);
        // In a cell 200 pixels wide a ratio of 0.25 gives 50 pixels of dealt bar and 150 of the
        // rest.
        const int split = int(std::trunc(ratio * r.width()));
        DrawSkinImageTiled("png.ins.ratiodeal", P, QRect(band.left(), band.top(), split, band.height()));
        DrawSkinImageTiled("png.ins.rationone", P,
                           QRect(band.left() + split, band.top(), band.width() - split, band.height()));
        P->setPen(Qt::black);
        P->drawText(band, Qt::AlignCenter, DealRatioText(ratio, dealt));
        return;
    }
    QStyledItemDelegate::paint(P, Option, Index);
}

}  // namespace futures
