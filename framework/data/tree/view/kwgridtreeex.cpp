/*
 * Shows the visible rows of a tree dataset as a table and draws the tree into the first shown
 * column. The model turns records and fields into texts, roles and flags; the grid adds sort
 * marks, a footer line and frozen-column scrolling. The link joins the two: while hooked it lends
 * the grid its delegate, event filter and footer callbacks, and on unhooking it gives the grid's
 * own back. Title clicks become dataset indexes, tree clicks and the space key fold nodes, and the
 * current row is kept in step both ways. Painting goes from the delegate to the link, which asks
 * the model for the text.
 */
#include "framework/data/tree/view/kwgridtreeex.h"

#include "framework/data/common/fieldtext.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/textline/plaintextline.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>

namespace {

QColor FromColorValue(uint32_t bgr)
{
    // Red is the low byte and blue the high one: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Each painted cell labels itself: a plain line is set from the font's glyphs, pixel for pixel
// as the text layout sets it, which shapes every label; area is what holds only the fill.
void DrawLine(QPainter* p, const QRect& r, int flags, const QString& text, const QColor& fill, const QRect& area)
{
    // The full text layout draws whatever the quick path declines by returning false.
    if (!DrawPlainTextLineOn(p, r, flags, text, fill, area))
        p->drawText(r, flags, text);
}

// The footer line below the rows: one cell per column, at the header's section positions.
class FooterLine : public QWidget {
public:
    explicit FooterLine(TKwTreeGrid* grid) : QWidget(grid), grid_(grid) { }

protected:
    // Works in two passes: the first draws the frames and collects the texts, the second writes
    // them. In a single pass the frames of later cells would cut through a label that runs over
    // them.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QHeaderView* h = grid_->header();
        struct Cell {
            QRect rect;
            QString text;
            Qt::Alignment align;
        };
        std::vector<Cell> cells;  // shown columns, left to right
        for (int v = 0; v < h->count(); ++v) {
            // Walks by position on screen but asks for text by logical column, so the footer
            // follows columns the user has moved. Hidden sections are left out of the list, and a
            // label passes over them without a gap.
            const int c = h->logicalIndex(v);
            if (c < 0 || h->isSectionHidden(c))
                continue;
            Cell cell{QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), height()), QString(), Qt::AlignLeft};
            if (grid_->FooterText)
                cell.text = grid_->FooterText(c, cell.align);
            p.setPen(palette().mid().color());
            p.drawRect(cell.rect.adjusted(0, 0, -1, -1));
            cells.push_back(std::move(cell));
        }
        p.setPen(palette().text().color());
        for (size_t k = 0; k < cells.size(); ++k) {
            const Cell& c = cells[k];
            if (c.text.isEmpty())
                continue;
            // Right-aligned text stays inside its own cell; only other text may spread to the
            // right.
            if (c.align & Qt::AlignRight) {
                p.drawText(c.rect.adjusted(0, 1, -2, 0), int(c.align | Qt::AlignVCenter), c.text);
                continue;
            }
            // A label ("3个分类结点;9条证券") reads whole, over the empty cells after it.
            QRect room = c.rect;
            // With the texts "A", "", "", "12.00" the room of "A" ends at the right edge of the
            // third cell. The fill then wipes the frame lines between the three, and its inset of
            // one pixel leaves the outer frame standing.
            for (size_t n = k + 1; n < cells.size() && cells[n].text.isEmpty(); ++n)
                room.setRight(cells[n].rect.right());
            if (room != c.rect)
                p.fillRect(room.adjusted(1, 1, -1, -1), palette().window());
            p.drawText(room.adjusted(1, 1, 0, 0), int(c.align | Qt::AlignVCenter), c.text);
        }
    }

private:
    TKwTreeGrid* grid_;
};

}  // namespace

// --- model --------------------------------------------------------------------------------

TjwTreeModel::TjwTreeModel(TjwTreeDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), ds_(dataSet)
{
    // The kinds are dropped before the reset, because views read cells again as soon as it ends
    // and would otherwise get figures formatted for the fields of before. The model connects its
    // own clearing of kept texts here in the constructor, ahead of any view, so that it also runs
    // first.
    connect(dataSet, &TjwTreeDataSet::DataSetChanged, this, [this] {
        kinds_.Clear();
        beginResetModel();
        endResetModel();
    });
    connect(dataSet, &TjwTreeDataSet::RowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    // Kept texts go with the rows they were made for.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { ForgetCellTexts(); });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { ForgetRows(from.row(), to.row()); });
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(this, signal, this, [this] { ForgetCellTexts(); });
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { ForgetCellTexts(); });
}

// The stamp is a number that must change whenever kept texts could have gone stale for a reason
// the model's signals don't tell. With an empty function nothing is kept, and CellText makes its
// text anew on each call.
void TjwTreeModel::KeepCellTexts(std::function<quint64()> stamp)
{
    keptStamp_ = std::move(stamp);
    ForgetCellTexts();
}

void TjwTreeModel::ForgetCellTexts() const
{
    kept_.clear();
    if (keptStamp_)
        keptAt_ = keptStamp_();
}

void TjwTreeModel::ForgetRows(int first, int last) const
{
    // Only the row's inner list is emptied; CellText sees the wrong size and fits it again. The
    // list of rows may be shorter than the record count, or empty when nothing has been read yet,
    // hence the bound.
    for (int r = std::max(first, 0); r <= last && r < int(kept_.size()); ++r)
        kept_[size_t(r)].clear();
}

int TjwTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !ds_ ? 0 : ds_->RecordCount();
}

int TjwTreeModel::columnCount(const QModelIndex& parent) const
{
    // A closed tree still lists the fields it was given (those made from its source go on
    // close), so a close and open keeps the grid's columns, their widths and their order.
    return parent.isValid() || !ds_ ? 0 : ds_->FieldCount();
}

QString TjwTreeModel::CellText(int row, int column) const
{
    // Without a stamp, with a closed tree or with an index out of range the kept lists are not
    // touched, so the indexing below can rely on a valid row and column.
    if (!keptStamp_ || !ds_ || !ds_->Active() || row < 0 || column < 0 || row >= ds_->RecordCount() ||
        column >= ds_->FieldCount())
        return MakeCellText(row, column);
    if (const quint64 at = keptStamp_(); at != keptAt_) {
        kept_.clear();
        keptAt_ = at;
    }
    // Grows to the whole record count at once, so reading down the rows does not enlarge the list
    // row by row.
    if (kept_.size() <= size_t(row))
        kept_.resize(size_t(ds_->RecordCount()));
    std::vector<std::optional<QString>>& texts = kept_[size_t(row)];
    if (texts.size() != size_t(ds_->FieldCount())) {
        // a field added since: the row's texts are made again
        texts.clear();
        texts.resize(size_t(ds_->FieldCount()));
    }
    // The optional tells a text not yet made from one that is empty, so blank cells are kept too.
    // If making the text throws, the slot stays unset and the next read tries again.
    std::optional<QString>& text = texts[size_t(column)];
    if (!text)
        text = MakeCellText(row, column);
    return *text;
}

// The first rule that fits decides: the field's OnGetText handler, then the stored text for empty
// or non-numeric cells, then the field's DisplayFormat, then the format by kind if that is
// switched on. A boolean first column has no text at all.
QString TjwTreeModel::MakeCellText(int row, int column) const
{
    if (!ds_ || !ds_->Active())
        return QString();
    const TjwTreeField& f = ds_->Fields(column);
    if (f.DataType == kwfield::ftBoolean && column == 0)
        return QString();
    const QString text = ds_->TextAt(row, column);
    if (f.OnGetText)
        return f.OnGetText(row, text);
    if (text.isEmpty() || !kwfield::IsNumeric(f.DataType))
        return text;
    if (f.DisplayFormat.isEmpty())
        return byKind_ ? KindText(row, column, text) : text;
    bool ok = false;
    const double v = TextToDouble(text, &ok);
    // A number column can hold words; what does not parse is shown as stored, not as 0.
    return ok ? FormatFloatMask(v, f.DisplayFormat) : text;
}

void TjwTreeModel::SetShowByKind(bool on)
{
    if (on == byKind_)
        return;
    // The kept texts were made under the other setting, so they go before the views are told to
    // read again. The count test avoids announcing a range that ends at row or column -1.
    byKind_ = on;
    ForgetCellTexts();
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

TFieldShow TjwTreeModel::ColumnShow(int column) const
{
    if (!ds_ || column < 0 || column >= ds_->FieldCount())
        return TFieldShow::Plain;
    const TjwTreeField& f = ds_->Fields(column);
    return f.ShowsAsStored ? TFieldShow::Plain : FieldShowOf(f.FieldName);
}

QString TjwTreeModel::KindText(int row, int column, const QString& text) const
{
    // The list of kinds runs parallel to the fields, entry i for column i, and is built again when
    // the counts differ. A field marked ShowsAsStored still takes its place in the list, as Plain,
    // or the entries after it would shift.
    if (kinds_.Shows.size() != size_t(ds_->FieldCount())) {
        kinds_.Clear();
        for (int i = 0; i < ds_->FieldCount(); ++i) {
            kinds_.Add(ds_->Fields(i).FieldName);
            if (ds_->Fields(i).ShowsAsStored)
                kinds_.Shows.back() = TFieldShow::Plain;
        }
    }
    const TFieldShow show = kinds_.Shows[size_t(column)];
    if (show != TFieldShow::Money && show != TFieldShow::Price && show != TFieldShow::Amount)
        return text;
    bool ok = false;
    const double v = TextToDouble(text, &ok);
    if (!ok)
        return text;
    // A price of nought is one nobody has given: it reads empty, as a quote not yet in.
    if (show == TFieldShow::Price && v == 0 && NoughtIsNoPrice(ds_->Fields(column).FieldName))
        return QStringLiteral("");
    // The kinds' column numbers may be negative for a field the tree lacks, which reads as empty
    // text. Only a price works out its decimals from the codes in its row; money and amounts pass
    // -1 in place of a count.
    const auto rowText = [&](int field) { return field < 0 ? QString() : ds_->TextAt(row, field).trimmed(); };
    const int decimals = show == TFieldShow::Price ? RowPriceDecimals(rowText(kinds_.InterCode), rowText(kinds_.Market),
                                                                      rowText(kinds_.ReportCode))
                                                   : -1;
    return FigureShownText(show, v, decimals);
}

QVariant TjwTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !ds_ || !ds_->Active())
        return QVariant();
    std::optional<QString> text;
    return RoleData(index, ds_->Fields(index.column()), role, text);
}

void TjwTreeModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // A painted cell asks several roles at once: the checks and the field are looked up once,
    // its text (names looked up, figures formatted) made once for its display and alignment.
    if (!index.isValid() || !ds_ || !ds_->Active()) {
        for (QModelRoleData& r : roleDataSpan)
            r.clearData();
        return;
    }
    const TjwTreeField& f = ds_->Fields(index.column());
    std::optional<QString> text;
    for (QModelRoleData& r : roleDataSpan)
        r.setData(RoleData(index, f, r.role(), text));
}

QVariant TjwTreeModel::RoleData(const QModelIndex& index, const TjwTreeField& f, int role,
                                std::optional<QString>& text) const
{
    // Makes the text at first need and leaves it in the caller's optional. Display and alignment
    // asked for in one multiData call then format it once, and a request for the check state alone
    // does not make it.
    const auto cellText = [&]() -> const QString& {
        if (!text)
            text = CellText(index.row(), index.column());
        return *text;
    };
    switch (role) {
    case Qt::DisplayRole:
        if (f.DataType == kwfield::ftBoolean)
            return QVariant();
        // Qt's event and paint code does not support exceptions passing through it, so a failing
        // lookup shows its message in the cell.
        try {
            return cellText();
        } catch (const KwError& e) {
            return e.message();
        }
    case Qt::CheckStateRole: {
        // Boolean columns after the tree column show check boxes.
        if (index.column() == 0 || f.DataType != kwfield::ftBoolean)
            return QVariant();
        const QVariant v = ds_->ValueAt(index.row(), index.column());
        // A null value shows no box here, which keeps it apart from an unticked one.
        if (v.isNull())
            return QVariant();
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::EditRole:
        // An editor starts from the stored text, without the separators and rounding of the shown
        // one.
        return ds_->TextAt(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // An alignment set on the field wins over the choice made from the text.
        if (f.Alignment)
            return int(f.Alignment | Qt::AlignVCenter);
        // A figure lines up on its last digit; a number column's name or "label:value" text reads
        // from its start.
        bool figure = kwfield::IsNumeric(f.DataType);
        if (figure) {
            try {
                // Judged on the shown text, not the stored one, because a handler may turn a
                // number into a name. A text that throws is aligned as words, which suits the
                // message displayed in its place.
                figure = IsFigureText(cellText());
            } catch (const KwError&) {
                figure = false;
            }
        }
        return int((figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags TjwTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without a CanEditCell handler the grid is read-only. Where the handler agrees, a boolean
    // column gets a tick to click and other columns get an editor.
    if (!index.isValid() || !ds_ || !ds_->Active() || !CanEditCell || !CanEditCell(index.row(), index.column()))
        return f;
    return f | (ds_->Fields(index.column()).DataType == kwfield::ftBoolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool TjwTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !OnSetCell || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    // The handler does the writing; false from it leaves the cell and the views as they were.
    if (!OnSetCell(index.row(), index.column(), value, role))
        return false;
    // The whole row is announced, since other cells may be worked out from the changed one. The
    // signal also drops the row's kept texts through the connection made in the constructor.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QVariant TjwTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !ds_ || section >= ds_->FieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TjwTreeField& f = ds_->Fields(section);
    if (!f.DisplayLabel.isEmpty())
        return f.DisplayLabel;
    // Unlabelled: the desks' caption of the field; the tree column, named for the program
    // only, stays untitled (its nodes name themselves).
    // (unless a labelled column already shows that caption: a code beside its name)
    const QString caption = StandardFieldCaption(f.FieldName);
    // If one column is labelled X and an unlabelled one has the standard caption X, the second
    // shows its field name, so that no two titles read alike.
    bool shown = false;
    for (int i = 0; !caption.isEmpty() && !shown && i < ds_->FieldCount(); ++i)
        shown = ds_->Fields(i).DisplayLabel == caption;
    if (!caption.isEmpty() && !shown)
        return caption;
    return f.FieldName.compare(QLatin1String(TjwTreeDataSet::kTreeFieldName), Qt::CaseInsensitive) == 0 ? QString()
                                                                                                        : f.FieldName;
}

// --- grid ---------------------------------------------------------------------------------

namespace {

// The stock header, each section's size kept per title: a reload resets the model, and the
// header then measures every title again though none of them changed.
class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QAbstractItemModel* m = model();
        // A size, font or icon of the section's own is measured as the stock header does.
        if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // Style, font and the room for the sort arrow change a title's size as much as its words
        // do, so they are part of the key.
        return sizes_.Of({style(), font(), isSortIndicatorShown()},
                         m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
                         [&] { return QHeaderView::sectionSizeFromContents(logicalIndex); });
    }

private:
    mutable TKwTextSizes<std::tuple<const QStyle*, QFont, bool>> sizes_;
};

}  // namespace

TKwTreeGrid::TKwTreeGrid(QWidget* parent) : QTreeView(parent), footer_(new FooterLine(this))
{
    // In place of the stock header and delegate, with the settings the view gives its own.
    auto* titles = new GridHeader(Qt::Horizontal, this);
    titles->setSectionsMovable(true);
    titles->setStretchLastSection(true);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Must come before the connections below: setting a header deletes the one the view had, and
    // connections made to that would go with it.
    setHeader(titles);
    setItemDelegate(new TKwGridItemDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setViewportMargins(0, 0, 0, kFooterHeight);  // kept by updateGeometries
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The marks are brought up to date before anyone is told, because the link's TitleClick
        // builds its index from SortMarks. With Ctrl held the column joins the earlier ones.
        MarkTitle(column, QApplication::keyboardModifiers() & Qt::ControlModifier);
        if (OnTitleClick)
            OnTitleClick(column);
        emit TitleClicked(column);
    });
    connect(header(), &QHeaderView::sectionResized, footer_, [this] { footer_->update(); });
    connect(header(), &QHeaderView::sectionMoved, footer_, [this] { footer_->update(); });
}

// The list is in order of importance. The header can show one arrow, so it shows that of the first
// mark; section -1 takes the arrow away.
void TKwTreeGrid::SetSortMarks(std::vector<SortMark> marks)
{
    sortMarks_ = std::move(marks);
    if (sortMarks_.empty())
        header()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header()->setSortIndicator(sortMarks_.front().Column,
                                   sortMarks_.front().Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The old direction is looked up in the current marks even for a plain click, so clicking the same
// title again turns the order round. From 2 ascending, 5 descending, a Ctrl-click on 2 gives 5
// descending, 2 descending, as the clicked column moves to the end; a plain click on 5 leaves 5
// ascending alone.
void TKwTreeGrid::MarkTitle(int column, bool add)
{
    std::vector<SortMark> marks = add ? sortMarks_ : std::vector<SortMark>();
    bool descending = false;
    for (const SortMark& m : sortMarks_)
        if (m.Column == column)
            descending = !m.Descending;
    // Taken out before it is added again, so a column appears once at most.
    std::erase_if(marks, [column](const SortMark& m) { return m.Column == column; });
    marks.push_back({column, descending});
    SetSortMarks(std::move(marks));
}

TKwTreeGrid::~TKwTreeGrid()
{
    // Sent from the destructor's body, while the members and the base view are still whole, so
    // that the link can take its filters and callbacks off.
    emit Removing();
}

TKwTreeGrid::TColumnSettings& TKwTreeGrid::Column(int column)
{
    return columns_[column];
}

// Looks without adding: Column makes an entry for a column it does not know, while this gives
// default settings, so painting does not fill the map.
TKwTreeGrid::TColumnSettings TKwTreeGrid::ColumnAt(int column) const
{
    const auto it = columns_.find(column);
    return it == columns_.end() ? TColumnSettings() : it->second;
}

QString TKwTreeGrid::FooterCellText(int column) const
{
    Qt::Alignment align = Qt::AlignLeft;
    return FooterText ? FooterText(column, align) : QString();
}

void TKwTreeGrid::PlaceFooter()
{
    const QRect vp = viewport()->geometry();
    // QRect's bottom is the last pixel row inside, so the line starts one below it: a viewport at
    // top 24 and 100 high ends at 123, and the footer begins at 124. It lies in the bottom margin
    // of the viewport, outside the scrolled area.
    footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), kFooterHeight);
    footer_->update();
}

bool TKwTreeGrid::event(QEvent* e)
{
    // The footer's room depends on this property, so setting or clearing it has to lay the grid
    // out again.
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == kFooterStripProperty)
        FollowFooterStrip();
    return QTreeView::event(e);
}

int TKwTreeGrid::FooterRoom() const
{
    // No room is kept when the property names an object or when FooterDrawn says no. A grid
    // without that callback keeps its footer.
    if (property(kFooterStripProperty).value<QObject*>() != nullptr || (FooterDrawn && !FooterDrawn()))
        return 0;
    return kFooterHeight;
}

void TKwTreeGrid::FollowFooterStrip()
{
    updateGeometries();
}

void TKwTreeGrid::updateGeometries()
{
    // The tree view keeps room above the rows for its header only, dropping what was kept
    // below them: the line would slip under the scroll bar. Giving the room back lays the view
    // out again, which comes back here while the tree view's own layout is blocked: it ends.
    QTreeView::updateGeometries();
    footer_->setVisible(FooterRoom() > 0);
    const QMargins kept = viewportMargins();
    // The margins are written only when the bottom one differs, and the header's room at the top
    // is passed back as the tree view has just set it.
    if (kept.bottom() != FooterRoom())
        setViewportMargins(kept.left(), kept.top(), kept.right(), FooterRoom());
    PlaceFooter();
}

void TKwTreeGrid::resizeEvent(QResizeEvent* e)
{
    QTreeView::resizeEvent(e);
    // A resize can move the viewport's lower edge without any change of margins, so the line is
    // placed again here.
    PlaceFooter();
}

void TKwTreeGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Taken before the base call, which may scroll sideways; a frozen column is in view anyway,
    // and the old position is put back for it.
    const int left = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    if (!index.isValid() || FrozenCols <= 0 || header()->isSectionHidden(index.column()))
        return;
    // Counts shown columns only. With FrozenCols 2 and shown widths 80, 120 and 90, the second
    // column has one before it and counts as frozen; the third has two, and must stand clear of a
    // frozen width of 200.
    int shownBefore = 0, frozenWidth = 0;
    for (int v = 0; v < header()->visualIndex(index.column()); ++v) {
        const int logical = header()->logicalIndex(v);
        if (header()->isSectionHidden(logical))
            continue;
        if (shownBefore < FrozenCols)
            frozenWidth += header()->sectionSize(logical);
        ++shownBefore;
    }
    if (shownBefore < FrozenCols) {
        horizontalScrollBar()->setValue(left);
        return;
    }
    // The frozen columns lie over the grid's left edge: a cell scrolled in stands beside them.
    QScrollBar* bar = horizontalScrollBar();
    // Scrolling by pixels, a cell at 150 beside a frozen width of 200 moves the bar back by 50.
    // Scrolling by items, the bar goes back one step at a time and the position is read again. The
    // loop ends when the cell is clear or the bar can go no further.
    for (int x = header()->sectionViewportPosition(index.column()); x < frozenWidth;
         x = header()->sectionViewportPosition(index.column())) {
        const int was = bar->value();
        bar->setValue(horizontalScrollMode() == ScrollPerPixel ? was - (frozenWidth - x) : was - 1);
        if (bar->value() == was)
            break;
    }
}

void TKwTreeGrid::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // The footer draws at the header's viewport positions, which a sideways scroll shifts; an up
    // or down scroll leaves them alone.
    if (dx != 0)
        footer_->update();
}

// --- delegate -----------------------------------------------------------------------------

TjwTreeDelegate::TjwTreeDelegate(TKwGridTreeEx* link, QObject* parent) : TKwGridItemDelegate(parent), link_(link) { }

void TjwTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    link_->DrawColumnCell(painter, option, index);
}

QSize TjwTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Measures with the font and the indent that DrawColumnCell will use. With the plain font and
    // no indent, a column fitted to its contents would cut off deep nodes and bold rows.
    QStyleOptionViewItem o(option);
    o.font = link_->CellFont(index.row(), index.column(), option.font);
    QSize size = TKwGridItemDelegate::sizeHint(o, index);
    size.rwidth() += link_->TextIndent(index.row(), index.column());
    return size;
}

QSize TKwGridItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return qvariant_cast<QSize>(hint);
    QStyleOptionViewItem opt = option;
    // Fills in the text and features from the index, so it must come before the tests below, which
    // read them.
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // A wrapped text depends on the cell's width, a check or an icon on more than the text.
    constexpr QStyleOptionViewItem::ViewItemFeatures kMore = QStyleOptionViewItem::WrapText |
                                                             QStyleOptionViewItem::HasCheckIndicator |
                                                             QStyleOptionViewItem::HasDecoration;
    if ((opt.features & kMore) || opt.text.contains(QChar::LineFeed) || opt.text.contains(QChar::LineSeparator))
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    return sizes_.Of({style, widget, opt.features, opt.decorationPosition, opt.font}, opt.text,
                     [&] { return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget); });
}

// --- link ---------------------------------------------------------------------------------

TKwGridTreeEx::TKwGridTreeEx(TjwTreeDataSet* dataSet, QObject* parent)
    : QObject(parent), ds_(dataSet), model_(new TjwTreeModel(dataSet, this)), delegate_(new TjwTreeDelegate(this, this))
{
    MakeGlyphs();
    ds_->SetLinkDBGridEh(this);
}

TKwGridTreeEx::~TKwGridTreeEx()
{
    // The model and the delegate are children of this object and die with it, so the grid has to
    // let go of both first. The column settings are given back while grid_ is still set.
    Unhook();
    GiveFirstColumnBack();
    // Another link may have registered with the dataset since; its registration is left alone.
    if (ds_ && ds_->LinkDBGridEh() == this)
        ds_->SetLinkDBGridEh(nullptr);
    if (grid_ && grid_->model() == model_)
        grid_->setModel(nullptr);
}

void TKwGridTreeEx::MakeGlyphs()
{
    // List positions: 0 last leaf, 1 collapsed, 2 leaf, 3 last collapsed, 4 first collapsed,
    // 5 last expanded, 6 first expanded, 7 expanded, 8 ancestor line, 9 first leaf; 10-12
    // are kept for the list's size and not drawn.
    const int w = kIndent, h = 20, cx = 8, cy = 10;
    for (int i = 0; i < 13; ++i) {
        QPixmap pm(w, h);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QColor(128, 128, 128));
        const bool box = i == 1 || i == 3 || i == 4 || i == 5 || i == 6 || i == 7;
        // The first record has nothing above it, so 4, 6 and 9 lack the upper stroke; a last child
        // has no sibling below, so 0, 3 and 5 lack the lower one. GlyphIndex picks by these
        // positions, so the two must change together.
        const bool up = i == 0 || i == 1 || i == 2 || i == 3 || i == 5 || i == 7 || i == 8;
        const bool down = i == 1 || i == 2 || i == 4 || i == 6 || i == 7 || i == 8 || i == 9;
        const bool right = i <= 7 || i == 9;
        if (i <= 9) {
            // With a box the strokes stop five pixels from the centre, just outside its frame,
            // instead of running through it.
            if (up)
                p.drawLine(cx, 0, cx, box ? cy - 5 : cy);
            if (down)
                p.drawLine(cx, box ? cy + 5 : cy, cx, h - 1);
            if (right)
                p.drawLine(box ? cx + 5 : cx, cy, w - 1, cy);
            if (box) {
                p.setPen(QColor(96, 96, 96));
                p.setBrush(Qt::white);
                p.drawRect(cx - 4, cy - 4, 8, 8);
                p.setPen(Qt::black);
                p.drawLine(cx - 2, cy, cx + 2, cy);
                // The collapsed ones get the upright bar as well and read as a plus; the expanded
                // ones keep the minus.
                if (i == 1 || i == 3 || i == 4)
                    p.drawLine(cx, cy - 2, cx, cy + 2);
            }
        }
        p.end();
        glyphs_.push_back(pm);
    }
}

// Being the first record counts before being the last child: a lone expanded node gets 6, not 5,
// as no line may lead up from the top row. A first record that is also a last child without
// children has nothing to connect to and gets -1, for no glyph.
int TKwGridTreeEx::GlyphIndex(const TjwTreeNode* node, bool firstRecord)
{
    const bool last = node->IsLastChild();
    if (!node->HasChildren()) {
        if (firstRecord)
            return last ? -1 : 9;
        return last ? 0 : 2;
    }
    const bool expanded = !node->IsCollapsedSelf();
    if (firstRecord)
        return expanded ? 6 : 4;
    if (last)
        return expanded ? 5 : 3;
    return expanded ? 7 : 1;
}

void TKwGridTreeEx::SetDbgridEh(TKwTreeGrid* grid)
{
    if (grid_ == grid)
        return;
    if (grid_) {
        // The old grid is put back in full while grid_ still points to it: the helpers below work
        // on grid_, so it can change only after them.
        disconnect(removingConn_);
        Unhook();
        GiveFirstColumnBack();
        if (grid_->model() == model_)
            grid_->setModel(nullptr);
    }
    grid_ = grid;
    if (!grid)
        return;
    // A grid destroyed before the link is forgotten while it is still whole.
    removingConn_ = connect(grid, &TKwTreeGrid::Removing, this, [this] {
        Unhook();
        // The settings go down with the grid, so there is nothing to give back; -1 keeps a later
        // GiveFirstColumnBack from acting on the next grid's column.
        firstColumn_ = -1;
        grid_ = nullptr;
    });
    // The model goes in first, so that the header has its sections when the first column is looked
    // up. With a closed dataset the grid gets the model but is not hooked yet.
    grid->setModel(model_);
    if (grid->AllowsEditing())
        TakeFirstColumn();
    if (ds_ && ds_->Active())
        Hook();
}

void TKwGridTreeEx::TakeFirstColumn()
{
    firstColumn_ = grid_->header()->logicalIndex(0);
    if (firstColumn_ < 0)
        firstColumn_ = 0;  // no sections yet: the first field will be first
    TKwTreeGrid::TColumnSettings& c = grid_->Column(firstColumn_);
    // Copied before the two changes, or GiveFirstColumnBack would restore the changed values.
    firstColumnWas_ = c;
    c.Checkboxes = true;
    c.ReadOnly = true;
}

void TKwGridTreeEx::GiveFirstColumnBack()
{
    if (!grid_ || firstColumn_ < 0)
        return;
    TKwTreeGrid::TColumnSettings& c = grid_->Column(firstColumn_);
    // Only the two settings taken are put back; others changed in the meantime stay.
    c.Checkboxes = firstColumnWas_.Checkboxes;
    c.ReadOnly = firstColumnWas_.ReadOnly;
    firstColumn_ = -1;
}

void TKwGridTreeEx::ColumnMoved(int from, int to)
{
    // The numbers are positions on screen. A move from 3 to 1 leaves the first column in place; a
    // move from or to 0 changes which column it is.
    if (!grid_ || !grid_->AllowsEditing() || (from != 0 && to != 0))
        return;
    // The old column is released first, because taking the new one overwrites both its number and
    // the saved settings.
    GiveFirstColumnBack();
    TakeFirstColumn();
    grid_->viewport()->update();
}

// An explicit setting for the column, even false, wins over the field's type.
bool TKwGridTreeEx::ShowsCheckboxes(int column) const
{
    const TKwTreeGrid::TColumnSettings c = grid_ ? grid_->ColumnAt(column) : TKwTreeGrid::TColumnSettings();
    if (c.Checkboxes)
        return *c.Checkboxes;
    return ds_ && column < ds_->FieldCount() && ds_->Fields(column).DataType == kwfield::ftBoolean;
}

void TKwGridTreeEx::Hook()
{
    if (!grid_ || !ds_ || hooked_)
        return;
    hooked_ = true;
    // The selection model used below comes with the model, so the right model must be set before
    // connecting to it.
    if (grid_->model() != model_)
        grid_->setModel(model_);
    if (UseDefaultDrawEnevt) {
        // Kept so that Unhook can restore it, and so that cells the link does not draw itself can
        // still be painted by it.
        previousDelegate_ = grid_->itemDelegate();
        grid_->setItemDelegate(delegate_);
    }
    grid_->FooterText = [this](int column, Qt::Alignment& align) { return FooterCell(column, align); };
    grid_->FooterDrawn = [this] { return !ds_ || !ds_->CloseFooterDraw; };
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    titleConn_ = connect(grid_, &TKwTreeGrid::TitleClicked, this, &TKwGridTreeEx::TitleClick);
    movedConn_ = connect(grid_->header(), &QHeaderView::sectionMoved, this,
                         [this](int, int from, int to) { ColumnMoved(from, to); });
    currentConn_ = connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                           [this](const QModelIndex& current) {
                               // The flag breaks the circle in which the dataset's CurrentChanged
                               // would call SyncCurrent and move the grid's current cell again.
                               if (syncing_ || !current.isValid() || !ds_ || !ds_->Active())
                                   return;
                               syncing_ = true;
                               // Records count from 1 and rows from 0: row 0 is record 1.
                               ds_->SetRecNo(current.row() + 1);
                               syncing_ = false;
                           });
    dsCurrentConn_ = connect(ds_, &TjwTreeDataSet::CurrentChanged, this, [this] { SyncCurrent(); });
    connect(model_, &QAbstractItemModel::modelReset, grid_->Footer(), [this] {
        if (grid_)
            grid_->Footer()->update();
    });
    SyncCurrent();
    grid_->viewport()->update();
    grid_->Footer()->update();
}

void TKwGridTreeEx::Unhook()
{
    if (!hooked_)
        return;
    // Cleared first, so that a nested call returns at once and the event filter no longer acts.
    hooked_ = false;
    disconnect(titleConn_);
    disconnect(movedConn_);
    disconnect(currentConn_);
    disconnect(dsCurrentConn_);
    if (!grid_)
        return;
    // The grid goes back to its own drawing and footer.
    grid_->removeEventFilter(this);
    grid_->viewport()->removeEventFilter(this);
    // A delegate that someone else has set in the meantime is left in place.
    if (grid_->itemDelegate() == delegate_)
        grid_->setItemDelegate(previousDelegate_ ? previousDelegate_.data() : nullptr);
    grid_->FooterText = nullptr;
    grid_->FooterDrawn = nullptr;
    grid_->Footer()->update();
}

void TKwGridTreeEx::SyncCurrent()
{
    if (syncing_ || !grid_ || !ds_ || !ds_->Active())
        return;
    // A RecNo of 0 gives row -1 and is passed over, as is a record beyond the model's rows.
    const int row = ds_->RecNo() - 1;
    if (row < 0 || row >= model_->rowCount())
        return;
    syncing_ = true;
    // The current column is kept, so moving through the dataset does not throw the cursor back to
    // the first column.
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    grid_->setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

// Gives the tree column another field to sort by. TitleClick uses the pair only when both names
// are filled, and clears them on that use.
void TKwGridTreeEx::SetTreeColumn(const QString& fieldName, const QString& sortFieldName)
{
    substField_ = fieldName;
    substSortField_ = sortFieldName;
}

void TKwGridTreeEx::TitleClick(int column)
{
    (void)column;
    if (!grid_ || !ds_ || !ds_->Active())
        return;
    // The marks become two lists joined by semicolons: name ascending then price descending gives
    // the fields "name;price" and the descending list "price". Each list keeps the order of the
    // marks, so the first mark is the main key.
    QStringList fields, descending;
    for (const TKwTreeGrid::SortMark& m : grid_->SortMarks()) {
        // A mark for a column the dataset does not have leaves the present order untouched, since
        // no index has been made yet.
        if (m.Column < 0 || m.Column >= ds_->FieldCount())
            return;
        const TjwTreeField& f = ds_->Fields(m.Column);
        QStringList names;
        if (!substField_.isEmpty() && !substSortField_.isEmpty() && f.FieldName == substField_) {
            names << substSortField_;
            substField_.clear();
            substSortField_.clear();
        } else if (f.IsDataOrInternal()) {
            names << f.FieldName;
        } else {
            // a calculated or lookup column sorts by the fields it is worked out from
            for (const QString& key : f.KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                names << key.trimmed();
        }
        fields << names;
        if (m.Descending)
            descending << names;
    }
    const QString previous = ds_->IndexName();
    QString name;
    if (!fields.isEmpty()) {
        // Each sort takes a fresh name, so the new index can be added while the old one is still
        // in use: after 7 comes "MyIndexName8", and after 10000 the count starts again at 1.
        indexCounter_ = indexCounter_ >= 10000 ? 1 : indexCounter_ + 1;
        name = QStringLiteral("MyIndexName") + QString::number(indexCounter_);
        ds_->AddIndex(name, fields.join(QLatin1Char(';')), descending.join(QLatin1Char(';')));
    }
    ds_->SetIndexName(name);
    // Deleted only after the switch, as until then the dataset is still ordered by it.
    if (!previous.isEmpty() && previous.compare(name, Qt::CaseInsensitive) != 0)
        ds_->DeleteIndex(previous);
}

// Returns true when the click folded or unfolded a node, and the event filter then swallows the
// press. It answers only for the first shown column, whichever field stands there.
bool TKwGridTreeEx::CellClick(const QPoint& pos)
{
    if (!grid_ || !ds_ || !ds_->Active())
        return false;
    const QModelIndex index = grid_->indexAt(pos);
    if (!index.isValid() || grid_->header()->visualIndex(index.column()) != 0)
        return false;
    // Comes before GetCurrentNode and Toggle, both of which work on the dataset's current record.
    ds_->SetRecNo(index.row() + 1);
    TjwTreeNode* node = ds_->GetCurrentNode();
    if (!node)
        return false;
    const int level = node->Level;
    int width = 0;
    if (!OnlyClickIconToExpan)
        width = grid_->fontMetrics().horizontalAdvance(model_->CellText(index.row(), index.column()));
    const int left = grid_->visualRect(index).left();
    treeLeft_ = left;
    const int x = pos.x();
    // The zone starts at the node's own connector. For level 2 it runs from one kIndent past the
    // left edge to two kIndent plus the text width plus 4, both ends excluded. With
    // OnlyClickIconToExpan the width is 0, which leaves the connector and 4 pixels.
    if (x > left + kIndent * level - kIndent && x < left + kIndent * level + width + 4) {
        Toggle();
        return true;
    }
    return false;
}

void TKwGridTreeEx::Toggle()
{
    if (!ds_ || !ds_->GetCurrentNode())
        return;
    ds_->SetExpanded(!ds_->GetExpanded());
}

bool TKwGridTreeEx::eventFilter(QObject* watched, QEvent* event)
{
    if (!grid_ || !ds_ || !hooked_)
        return false;
    // Mouse presses arrive at the viewport and keys at the grid itself, which is why Hook puts the
    // filter on both.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && CellClick(me->position().toPoint()))
            return true;
    } else if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Swallowed, so that the view does not also take the space for selecting or editing. With
        // Shift or Ctrl held it goes through to the view.
        if (ke->key() == Qt::Key_Space && ke->modifiers() == Qt::NoModifier) {
            Toggle();
            return true;
        }
    }
    return false;
}

void TKwGridTreeEx::PaintAsBefore(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (previousDelegate_ && previousDelegate_ != delegate_)
        previousDelegate_->paint(p, option, index);
    else
        delegate_->QStyledItemDelegate::paint(p, option, index);
}

QFont TKwGridTreeEx::CellFont(int row, int column, const QFont& font) const
{
    QFont cell = font;
    if (OnGetCellParams && ds_ && ds_->Active() && row >= 0 && row < ds_->RecordCount()) {
        QColor back, fore;
        // Asked as for an unselected row, and the colours are dropped: only the font matters for
        // measuring. A larger font given to selected rows alone is therefore not counted in the
        // width.
        OnGetCellParams(row, column, false, cell, back, fore);
    }
    return cell;
}

// Repeats the layout of the first column in DrawColumnCell, that is kIndent for each level plus
// the box and its gap. A change to either has to be made in both, or fitted columns come out too
// narrow or too wide.
int TKwGridTreeEx::TextIndent(int row, int column) const
{
    if (!ds_ || !ds_->Active() || row < 0 || row >= ds_->RecordCount())
        return 0;
    if ((grid_ ? grid_->header()->visualIndex(column) : column) != 0)
        return 0;
    const TjwTreeNode* node = ds_->GetRootNode()->GetVisibleNode(row);
    if (!node || !node->RowData)
        return 0;
    const TjwTreeNode* top = node;
    while (top->Parent())
        top = top->Parent();
    int indent = top->DescendantCount == top->GetCount() ? 0 : kIndent * node->Level;
    if (ShowsCheckboxes(column) && !(column == 0 && ds_->TreeColHideCheckbox))
        indent += kCheckBoxSize + 4;
    return indent;
}

void TKwGridTreeEx::DrawColumnCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!ds_ || !ds_->Active() || index.row() >= ds_->RecordCount()) {
        PaintAsBefore(p, option, index);
        return;
    }
    const int row = index.row();
    const int column = index.column();
    TDBTreeNode* root = ds_->GetRootNode();
    TjwTreeNode* node = root->GetVisibleNode(row);
    if (!node || !node->RowData) {
        PaintAsBefore(p, option, index);
        return;
    }
    const int visual = grid_ ? grid_->header()->visualIndex(column) : column;
    const TKwTreeGrid::TColumnSettings settings = grid_ ? grid_->ColumnAt(column) : TKwTreeGrid::TColumnSettings();
    const bool checkboxes = ShowsCheckboxes(column);
    // The first shown column goes on even with check boxes, because its tree lines and its box are
    // drawn together further down.
    if ((visual != 0 && checkboxes) || settings.Tag == 888 || !settings.ImageList.isEmpty()) {
        // check-box, picture and marked (Tag 888) columns keep the grid's own drawing
        PaintAsBefore(p, option, index);
        return;
    }
    const bool isGroup = node->RowData->IsGroup;
    // Colours are settled from weak to strong: the palette, then the selection or else the row's
    // own colour, then the OnGetCellParams handler.
    QColor back = option.palette.base().color();
    QColor fore = option.palette.text().color();
    if (option.state & QStyle::State_Selected) {
        back = option.palette.highlight().color();
        fore = option.palette.highlightedText().color();
    } else if (!isGroup) {
        // A data row's own colour is its text's; the bands stay.
        fore = node->RowColor ? FromColorValue(*node->RowColor) : QColor(Qt::black);
        // Every second visible row is tinted, beginning with row index 1. The band follows the
        // place on screen, so folding a node shifts it.
        if ((row + 1) % 2 == 0)
            back = QColor(247, 255, 247);
    } else if (node->RowColor) {
        const QColor c = FromColorValue(*node->RowColor);
        // As a background the colour gets its complement for the text: (200, 30, 0) is written on
        // in (55, 225, 255). Otherwise the colour goes to the text and the background stays.
        if (ds_->DrawColorToBackGround) {
            back = c;
            fore = QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
        } else {
            fore = c;
        }
    }
    QFont font = option.font;
    // Called before the fill, so that the handler can still change the font and both colours.
    if (OnGetCellParams)
        OnGetCellParams(row, column, (option.state & QStyle::State_Selected) != 0, font, back, fore);
    const QRect cell = option.rect;
    p->save();
    p->fillRect(cell, back);
    p->setPen(fore);
    p->setFont(font);
    const QString text = model_->CellText(row, column);
    if (visual != 0) {
        if (isGroup && text.isEmpty()) {
            DrawLine(p, cell, Qt::AlignCenter, QStringLiteral("-"), back, cell);
        } else {
            // As the model aligns it: a figure to the right, a name or a label from its start.
            const bool right = model_->data(index, Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
            const QRect r = right ? cell.adjusted(0, 0, -2, -1) : cell.adjusted(3, 0, -1, -1);
            DrawLine(p, r, int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter), text, back, cell);
        }
        p->restore();
        return;
    }
    treeLeft_ = cell.left();
    const int level = node->Level;
    const TjwTreeNode* top = node;
    while (top->Parent())
        top = top->Parent();
    // A list without groups reads as a list: no connectors and no room for them.
    const bool flat = top->DescendantCount == top->GetCount();
    QRect tr = cell.adjusted(3, 0, -1, 0);
    if (!flat) {
        // Starts at the node itself and climbs. Each level whose node has a sibling below gets an
        // upright line in its own column, so the branch carries on past the rows between. The line
        // at the node's own level is covered again by the fill before its glyph.
        for (const TjwTreeNode* a = node; a && a->Parent(); a = a->Parent())
            if (!a->IsLastChild())
                p->drawPixmap(QRect(cell.left() + kIndent * a->Level - kIndent, cell.top(), kIndent, cell.height()),
                              glyphs_[8]);
        const int g = GlyphIndex(node, row == 0);
        const int indent = kIndent * level - kIndent;
        if (g >= 0) {
            const QRect gr(cell.left() + indent, cell.top(), kIndent, cell.height());
            p->fillRect(gr, back);
            p->drawPixmap(gr, glyphs_[static_cast<size_t>(g)]);
        }
        // At level 1 the text begins one kIndent from the left edge, at level 3 three. In a column
        // narrower than the indent the width stops at 0 and does not turn negative.
        tr = QRect(cell.left() + indent + kIndent, cell.top(), std::max(0, cell.width() - indent - kIndent - 1),
                   cell.height());
    }
    // TreeColHideCheckbox applies to field 0 only; another field moved to the first place keeps
    // its box.
    if (checkboxes && !(column == 0 && ds_->TreeColHideCheckbox)) {
        // disabled and ticked for no value, else ticked by the value
        const QVariant v = ds_->ValueAt(row, column);
        QStyleOptionButton box;
        box.rect = QRect(tr.left(), cell.top() + (cell.height() - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize);
        box.state = (v.isNull() || v.toBool() ? QStyle::State_On : QStyle::State_Off) |
                    (v.isNull() ? QStyle::State_None : QStyle::State_Enabled);
        QWidget* w = grid_ ? grid_->viewport() : nullptr;
        (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, w);
        // The same box width and gap that TextIndent adds when measuring.
        tr.setLeft(tr.left() + kCheckBoxSize + 4);
        p->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
    // The text's own rectangle is given as the area, not the whole cell, since the connectors and
    // the box share the cell and the area must hold nothing but the fill.
    DrawLine(p, tr, int(Qt::AlignLeft | Qt::AlignVCenter), text, back, tr);
    p->restore();
}

QString TKwGridTreeEx::FooterCell(int column, Qt::Alignment& align) const
{
    if (!ds_ || !ds_->Active() || ds_->CloseFooterDraw || column < 0 || column >= ds_->FieldCount())
        return QString();
    // A handler takes over the whole line, the node count in the first column included.
    if (OnFooterCell)
        return OnFooterCell(column, align);
    return OwnFooterCell(column, align);
}

QString TKwGridTreeEx::OwnFooterCell(int column, Qt::Alignment& align) const
{
    if (!ds_ || !ds_->Active() || ds_->CloseFooterDraw || column < 0 || column >= ds_->FieldCount())
        return QString();
    if (column == 0) {
        align = Qt::AlignLeft;
        // The nodes that are not data rows are counted as groups: 12 in all with 9 data rows reads
        // "3个分类结点;9条证券".
        const int data = ds_->StockDataCount();
        return QString::number(ds_->AllChildCount() - data) + QStringLiteral("个分类结点;") + QString::number(data) +
               QStringLiteral("条证券");
    }
    TjwTreeField& f = ds_->Fields(column);
    if (f.DataType == kwfield::ftBoolean)
        return QString();
    QString text;
    try {
        text = ds_->GetNodeFieldText(&f);
    } catch (const KwError&) {
        return QString();
    }
    if (text.isEmpty())
        return QString();
    // Only float and currency totals are formatted: 1234.5 without a DisplayFormat reads
    // "1,234.50". Other types, and text that does not parse, stay as the dataset gives them.
    if (f.DataType == kwfield::ftFloat || f.DataType == kwfield::ftCurrency) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok)
            text = FormatFloatMask(v, f.DisplayFormat.isEmpty() ? QStringLiteral("#,##0.00") : f.DisplayFormat);
    }
    // Also decides how the footer paints it: a figure is kept to its own cell, while a label may
    // run on over the empty cells after it.
    align = IsFigureText(text) ? Qt::AlignRight : Qt::AlignLeft;
    return text;
}
