#pragma once
// A tree dataset shown as a tree in a grid: tree lines and expand glyphs in the first
// column with captions indented by level, data and group rows coloured, grand totals and
// node counts in the footer, a node toggled by a click on its glyph or caption or by the
// space key, and title clicks turned into sorting of the tree.
//
//   TKwTreeGrid grid;
//   TKwGridTreeEx link(&tree);      // tree: the TjwTreeDataSet
//   link.SetDbgridEh(&grid);
//   tree.Open();                    // hooks the grid; Close() unhooks it

#include "framework/data/common/fieldtext.h"
#include "framework/data/tree/jwtreedataset.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class TKwGridTreeEx;

// The visible records of a tree dataset, one row each, one column per field.
class TjwTreeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TjwTreeModel(TjwTreeDataSet* dataSet, QObject* parent = nullptr);
    TjwTreeDataSet* DataSet() const { return ds_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows (display formats applied).
    QString CellText(int row, int column) const;
    // With this on, a figure column given no display format shows by its field's kind
    // (FieldShowOf): money, prices by the row's security's tick, amounts; ratios, counts and
    // ids as stored. Off by default: windows that read their texts back parse them.
    void SetShowByKind(bool on);
    // How a column's figures show by its field's kind: Plain for a field shown as stored.
    TFieldShow ColumnShow(int column) const;

    // Keeps each cell's text once made, for a window whose text functions read nothing but the
    // tree's rows and what stamp() follows: a text is made again after its row changes, the
    // rows are reset or moved, or the stamp moves. ForgetCellTexts() for any other change.
    void KeepCellTexts(std::function<quint64()> stamp);
    void ForgetCellTexts() const;

    // Cells the window lets the operator change, and what it makes of a typed text or a
    // clicked check mark (role Qt::EditRole or Qt::CheckStateRole); none without them.
    std::function<bool(int row, int column)> CanEditCell;
    std::function<bool(int row, int column, const QVariant& value, int role)> OnSetCell;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    // text: the cell's text once made, kept for the other roles asked in the same pass.
    QVariant RoleData(const QModelIndex& index, const TjwTreeField& field, int role, std::optional<QString>& text) const;
    QString MakeCellText(int row, int column) const;
    void ForgetRows(int first, int last) const;
    QString KindText(int row, int column, const QString& text) const;
    QPointer<TjwTreeDataSet> ds_;
    bool byKind_ = false;
    // Per field its kind, and the row's fields a price's decimals come from (-1: none).
    mutable TFieldKinds kinds_;
    std::function<quint64()> keptStamp_;
    mutable quint64 keptAt_ = 0;
    // Per row the texts made so far, by column.
    mutable std::vector<std::vector<std::optional<QString>>> kept_;
};

// Sizes measured per text, kept while what they were measured under (Key: style, font, ...)
// stays the same.
template <typename Key>
class TKwTextSizes {
public:
    template <typename Measure>
    QSize Of(const Key& key, const QString& text, Measure measure)
    {
        if (!(key == key_) || sizes_.size() >= 4096) {
            sizes_.clear();
            key_ = key;
        }
        if (const auto it = sizes_.constFind(text); it != sizes_.constEnd())
            return *it;
        const QSize size = measure();
        sizes_.insert(text, size);
        return size;
    }

private:
    Key key_{};
    QHash<QString, QSize> sizes_;
};

// The grid's cells as the stock delegate draws and measures them, the size of a one-line text
// kept per text: every layout of a tree measures a row, and shaping its texts costs more than
// the rest of the layout.
class TKwGridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    using SizeKey = std::tuple<const QStyle*, const QWidget*, QStyleOptionViewItem::ViewItemFeatures,
                               QStyleOptionViewItem::Position, QFont>;
    mutable TKwTextSizes<SizeKey> sizes_;
};

// The grid: a tree-less QTreeView over the model (the tree is drawn by the link) with a
// one-line footer below the rows and title sort marks.
class TKwTreeGrid : public QTreeView {
    Q_OBJECT
public:
    explicit TKwTreeGrid(QWidget* parent = nullptr);
    ~TKwTreeGrid() override;

    struct SortMark {
        int Column = 0;
        bool Descending = false;
    };
    // Columns marked for sorting, in the order of marking.
    const std::vector<SortMark>& SortMarks() const { return sortMarks_; }
    void SetSortMarks(std::vector<SortMark> marks);
    // A click on a title marks it (ctrl adds it to the marks; a second click turns it).
    void MarkTitle(int column, bool add);

    // What a column shows besides its field. Check boxes unset: a Boolean field shows them.
    struct TColumnSettings {
        int Tag = 0;
        QList<QPixmap> ImageList;
        std::optional<bool> Checkboxes;
        bool ReadOnly = false;
    };
    TColumnSettings& Column(int column);
    TColumnSettings ColumnAt(int column) const;
    bool AllowsEditing() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }

    // Footer cells: the link answers them while it is hooked.
    std::function<QString(int column, Qt::Alignment& align)> FooterText;
    // Whether the link's tree draws a footer at all (a tree can switch its footer off).
    std::function<bool()> FooterDrawn;
    Q_INVOKABLE QString FooterCellText(int column) const;
    // The grid's own footer line, shown while no footer strip of the window (a TGridFooter,
    // named by the grid's kFooterStripProperty) stands under the grid: one footer, never two.
    QWidget* Footer() const { return footer_; }
    static constexpr int kFooterHeight = 20;
    static constexpr const char* kFooterStripProperty = "gridFooterStrip";

    // The window's own title-click handler still runs when the tree takes the grid over.
    std::function<void(int column)> OnTitleClick;

    // How many shown columns stay at the left while the others scroll (the frozen-column
    // overlay sets it): bringing one of their cells into view scrolls only the rows.
    int FrozenCols = 0;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void TitleClicked(int column);
    // While the grid is still whole, before its destruction: a link must forget it.
    void Removing();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* e) override;
    void updateGeometries() override;

private:
    void PlaceFooter();
    void FollowFooterStrip();
    int FooterRoom() const;
    QWidget* footer_;
    std::vector<SortMark> sortMarks_;
    std::map<int, TColumnSettings> columns_;
};

// Draws the first column as a tree and colours rows.
class TjwTreeDelegate : public TKwGridItemDelegate {
    Q_OBJECT
public:
    explicit TjwTreeDelegate(TKwGridTreeEx* link, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text's width and the tree's indent before it, so a column fitted to its cells shows
    // a deep row's name whole.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TKwGridTreeEx* link_;
};

class TKwGridTreeEx : public QObject, public TjwTreeGridLink {
    Q_OBJECT
public:
    static constexpr int kIndent = 16;
    static constexpr int kCheckBoxSize = 13;

    explicit TKwGridTreeEx(TjwTreeDataSet* dataSet, QObject* parent = nullptr);
    ~TKwGridTreeEx() override;

    TKwTreeGrid* DbgridEh() const { return grid_; }
    void SetDbgridEh(TKwTreeGrid* grid);
    TjwTreeDataSet* DataSet() const { return ds_; }
    TjwTreeModel* Model() const { return model_; }
    bool OnlyClickIconToExpan = false;
    bool UseDefaultDrawEnevt = true;
    // The window's own look of a cell (its font, background and text) before it is drawn;
    // check-box and picture columns keep the grid's drawing.
    std::function<void(int Row, int Column, bool Selected, QFont& Font, QColor& Back, QColor& Fore)> OnGetCellParams;
    // The window's own footer cells, asked only while the tree is open and its footer on.
    // Kept over the tree's reopening, which hooks the grid again (unlike the grid's FooterText).
    std::function<QString(int Column, Qt::Alignment& Align)> OnFooterCell;

    void Hook() override;
    void Unhook() override;
    bool Hooked() const { return hooked_; }
    void SetTreeColumn(const QString& fieldName, const QString& sortFieldName) override;

    // Glyph of a node by list position (see Glyph()); -1 for none.
    static int GlyphIndex(const TjwTreeNode* node, bool firstRecord);
    const QPixmap& Glyph(int index) const { return glyphs_.at(static_cast<size_t>(index)); }
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

    virtual void TitleClick(int column);
    // A click at a point of the viewport; answers whether it toggled a node.
    virtual bool CellClick(const QPoint& pos);
    void DrawColumnCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // How much of a cell's width DrawColumnCell gives before the text: the tree column's
    // connectors, glyph and check box by the row's level; 0 for any other column.
    int TextIndent(int row, int column) const;
    // The font the window draws a cell in (a group row's bold).
    QFont CellFont(int row, int column, const QFont& font) const;
    // A column moved in the grid's header, by visual positions.
    void ColumnMoved(int from, int to);
    // Whether a column paints check boxes: its own setting, else a Boolean field does.
    bool ShowsCheckboxes(int column) const;
    QString FooterCell(int column, Qt::Alignment& align) const;
    // The tree's own footer text of a column, as FooterCell gives it without OnFooterCell:
    // the counts under the first column, the whole tree's total under the others.
    QString OwnFooterCell(int column, Qt::Alignment& align) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toggle();
    void SyncCurrent();
    void MakeGlyphs();
    void PaintAsBefore(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The first column of an editable grid shows check boxes and is read-only; what it had
    // before is given back when it leaves the first place or the grid is handed back.
    void TakeFirstColumn();
    void GiveFirstColumnBack();

    QPointer<TjwTreeDataSet> ds_;
    TjwTreeModel* model_;
    QPointer<TKwTreeGrid> grid_;
    QPointer<QAbstractItemDelegate> previousDelegate_;
    TjwTreeDelegate* delegate_;
    std::vector<QPixmap> glyphs_;
    bool hooked_ = false;
    mutable int treeLeft_ = 0;
    int indexCounter_ = 0;
    QString substField_, substSortField_;
    QMetaObject::Connection titleConn_, currentConn_, dsCurrentConn_, movedConn_, removingConn_;
    int firstColumn_ = -1;  // the column whose settings are remembered, -1 none
    TKwTreeGrid::TColumnSettings firstColumnWas_;
    bool syncing_ = false;
};
