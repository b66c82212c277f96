// The grid recipe: a table of columns installed on a grid and its model gives each field its
// title, picture, dictionary, visibility and width, before the rows open and after every
// reopen; the model's own texts, colours and ticks win over the table's; selected cells are
// drawn on the row's colour.
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/skintickdelegate.h"

#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "testing/drawn.h"
#include "testing/fakequerygate.h"
#include "testing/testing.h"
#include "testing/treefixture.h"

#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QMouseEvent>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTest>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace kwfield;

namespace {

// What the grid's delegate draws in a cell: its text, and the colours of a selected cell.
class TProbeDelegate : public TRowColourDelegate {
public:
    using TRowColourDelegate::TRowColourDelegate;
    QStyleOptionViewItem Drawn(const QModelIndex& Index, bool Selected) const
    {
        QStyleOptionViewItem o;
        if (Selected)
            o.state |= QStyle::State_Selected;
        initStyleOption(&o, Index);
        return o;
    }
};

// The statement's fields, in this order or reversed (a reopen may bring them otherwise).
QByteArray Packet(bool Reversed, const char* Tick = "")
{
    struct Field {
        const char16_t* name;
        uint8_t type;
        const char* value;
    };
    std::vector<Field> fields = {
        {u"vc_code", ftString, "600000"},     {u"en_price", ftFloat, "7.85"},   {u"l_amount", ftFloat, "1009000"},
        {u"en_balance", ftFloat, "280065.6"}, {u"c_status", ftString, "Z"},     {u"en_empty", ftFloat, nullptr},
        {u"l_date", ftInteger, "20991231"},   {u"vc_secret", ftString, "x"},    {u"vc_spare", ftString, "y"},
        {u"b_tick", ftString, Tick},          {u"en_last_price", ftFloat, "0"},
    };
    if (Reversed)
        std::reverse(fields.begin(), fields.end());
    RowPacketWriter w;
    QList<std::optional<QString>> row;
    for (const Field& f : fields) {
        w.AddField(f.name, f.type, f.type == ftString ? 10 : 0);
        row << (f.value ? std::optional<QString>(QString::fromLatin1(f.value)) : std::nullopt);
    }
    w.AddRow(row);
    return w.Finish();
}

const TDataGridColumn kColumns[] = {
    {"VC_CODE", ftString, 10, "证券代码", "", 0, true, 90},
    {"EN_PRICE", ftFloat, 0, "价格", "#,##0.000"},
    {"L_AMOUNT", ftFloat, 0, "数量", "#,##0"},
    {"EN_BALANCE", ftFloat, 0, nullptr},  // no picture: shown by its kind
    {"C_STATUS", ftString, 1, "状态", "", 40102},
    {"EN_EMPTY", ftFloat, 0, "空", "#,##0.00"},
    {"EN_LAST_PRICE", ftFloat, 0, "最新价", "#,##0.000"},
    {"L_DATE", ftInteger, 0, "日期"},
    {"VC_SECRET", ftString, 10, "内部", "", 0, false},
    {"B_TICK", ftString, 0, "选"},
    // vc_spare is named by no row: a field the table does not show
};

struct TRecipe {
    testing_support::FakeQueryGate gate;
    bool reversed = false;
    const char* tick = "";
    TKwDataSet ds;
    TDataGridModel model{&ds};
    QWidget window;
    QTableView* grid = MakeDataGrid(&window, QStringLiteral("grdRecipe"), {.model = &model, .fill = true});
    TProbeDelegate* probe = new TProbeDelegate(grid);
    TRecipe()
    {
        gate.setHandler([this](const testing_support::FakeQueryGate::Call&) { return Packet(reversed, tick); });
        ds.SetSyncReq(true);
        ds.SetSQLText(QStringLiteral("select * from t"));
        grid->setItemDelegate(probe);
    }
    int Column(const char* Field) const
    {
        TKwField* f = const_cast<TKwDataSet&>(ds).FindField(QString::fromLatin1(Field));
        return f ? f->Index() : -1;
    }
    QString Title(const char* Field) const { return model.headerData(Column(Field), Qt::Horizontal).toString(); }
    QStyleOptionViewItem Drawn(const char* Field, bool Selected = false) const
    {
        return probe->Drawn(model.index(0, Column(Field)), Selected);
    }
    QString Shown(const char* Field) const { return Drawn(Field).text; }
    void Reopen(bool Reversed)
    {
        reversed = Reversed;
        ds.Close();
        ds.Open();
    }
};

struct TShownCase {
    const char* field;
    const char* title;  // as the header shows it
    const char* shown;  // as the cell draws it
    bool hidden;
};

const TShownCase kShownCases[] = {
    {"vc_code", "证券代码", "600000", false},
    {"en_price", "价格", "7.850", false},               // the table's picture
    {"l_amount", "数量", "1,009,000", false},           // the table's picture
    {"en_balance", "en_balance", "280,065.60", false},  // no picture, no title: by its kind
    {"c_status", "状态", "Z", false},                   // a code the dictionary lacks, as itself
    {"en_empty", "空", "", false},                      // no value: no "0.00"
    {"en_last_price", "最新价", "", false},             // nobody's price: no "0.000" beside the prices
    {"l_date", "日期", "", false},                      // the open end shows nothing
    {"vc_secret", "内部", "x", true},                   // in the table, not shown
    {"vc_spare", "vc_spare", "y", true},                // not in the table
};

}  // namespace

// The table installed before the first open holds after it and after reopens that bring the
// fields back in the same or another order.
TEST(DataGridRecipe, ColumnsShowTheirTitlesTextsAndVisibilityBeforeAndAfterEveryOpen)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    EXPECT_EQ(t.model.columnCount(), 0);
    for (const bool reversed : {false, false, true}) {
        t.Reopen(reversed);
        const std::string when = reversed ? "after a reopen in another order" : "after an open";
        ASSERT_EQ(t.model.rowCount(), 1);
        for (const TShownCase& c : kShownCases) {
            SCOPED_TRACE(std::string(c.field) + " " + when);
            ASSERT_GE(t.Column(c.field), 0);
            EXPECT_EQ(t.Title(c.field), QString::fromUtf8(c.title));
            EXPECT_EQ(t.Shown(c.field), QString::fromUtf8(c.shown));
            EXPECT_EQ(t.grid->isColumnHidden(t.Column(c.field)), c.hidden);
        }
        EXPECT_EQ(t.grid->columnWidth(t.Column("vc_code")), 90) << when;
    }
}

// A column the window shows or hides after the table is installed stays so after reopens, in
// any order of the fields; the other columns keep the table's visibility.
TEST(DataGridRecipe, AColumnTheWindowShowsOrHidesHoldsAfterEveryReopen)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    ShowColumn(t.grid, QStringLiteral("VC_CODE"), false);
    ShowColumn(t.grid, QStringLiteral("vc_secret"), true);
    t.Reopen(false);
    ShowColumn(t.grid, QStringLiteral("VC_SPARE"), true);  // named by no row of the table
    struct TCase {
        const char* field;
        bool hidden;
    };
    const TCase cases[] = {{"vc_code", true}, {"vc_secret", false}, {"vc_spare", false}, {"en_price", false}};
    for (const bool reversed : {false, true}) {
        t.Reopen(reversed);
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.field) + (reversed ? " after a reopen in another order" : " after a reopen"));
            EXPECT_EQ(t.grid->isColumnHidden(t.Column(c.field)), c.hidden);
        }
    }
}

// A grid whose statements bring fields besides the table's shows those, titled as the desks know
// them, after every reopen; the table's own hidden columns and the window's choices hold.
TEST(DataGridRecipe, AGridShowingOthersShowsTheFieldsItsTableDoesNotName)
{
    TRecipe t;
    InstallColumnsShowingOthers(t.grid, &t.model, kColumns);
    ShowColumn(t.grid, QStringLiteral("EN_PRICE"), false);
    struct TCase {
        const char* field;
        const char* title;
        bool hidden;
    };
    const TCase cases[] = {{"vc_spare", "vc_spare", false},
                           {"vc_secret", "内部", true},
                           {"en_price", "价格", true},
                           {"vc_code", "证券代码", false}};
    for (const bool reversed : {false, false, true}) {
        t.Reopen(reversed);
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.field) + (reversed ? " after a reopen in another order" : " after an open"));
            EXPECT_EQ(t.Title(c.field), QString::fromUtf8(c.title));
            EXPECT_EQ(t.grid->isColumnHidden(t.Column(c.field)), c.hidden);
        }
        EXPECT_EQ(t.grid->columnWidth(t.Column("vc_code")), 90);
    }
}

// A width or visibility the user gives a column stays through a sort, which resets the model
// on the same fields; a reopen that brings the fields in another order takes the table's again.
TEST(DataGridRecipe, WhatTheUserMadeOfTheColumnsStaysThroughASort)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.Reopen(false);
    t.grid->setColumnWidth(t.Column("vc_code"), 150);
    t.grid->setColumnHidden(t.Column("en_price"), true);
    int resets = 0;
    QObject::connect(&t.model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    struct TCase {
        const char* what;
        std::function<void()> reread;
        int width;
        bool priceHidden;
    };
    const TCase cases[] = {
        {"a sort", [&t] { t.model.sort(t.Column("l_amount"), Qt::DescendingOrder); }, 150, true},
        {"a reopen in another order", [&t] { t.Reopen(true); }, 90, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = resets;
        c.reread();
        EXPECT_GT(resets, before) << "the model was reset";
        EXPECT_EQ(t.grid->columnWidth(t.Column("vc_code")), c.width);
        EXPECT_EQ(t.grid->isColumnHidden(t.Column("en_price")), c.priceHidden);
        EXPECT_TRUE(t.grid->isColumnHidden(t.Column("vc_secret")));
    }
}

// A window's Text wins over the table's picture; where it gives nothing the picture shows.
// Its colour is the row's text colour and a selected cell's background, the text white; its
// hint is the cell's tooltip.
TEST(DataGridRecipe, TheWindowsTextAndColourWinOverTheTable)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.model.Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "EN_PRICE"))
            return QStringLiteral("约") + Value;
        return std::nullopt;
    };
    t.model.Colour = [](int) { return QColor(Qt::red); };
    t.model.Hint = [](int, const QString& Field) -> QVariant {
        return IsField(Field, "C_STATUS") ? QVariant(QStringLiteral("未知状态")) : QVariant();
    };
    t.Reopen(false);
    EXPECT_EQ(t.model.index(0, t.Column("c_status")).data(Qt::ToolTipRole).toString(), QStringLiteral("未知状态"));
    EXPECT_FALSE(t.model.index(0, t.Column("vc_code")).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(t.Shown("en_price"), QStringLiteral("约7.85"));
    EXPECT_EQ(t.Shown("l_amount"), QStringLiteral("1,009,000"));

    const QStyleOptionViewItem plain = t.Drawn("vc_code");
    EXPECT_EQ(plain.palette.color(QPalette::Text), QColor(Qt::red));
    const QStyleOptionViewItem selected = t.Drawn("vc_code", true);
    EXPECT_EQ(selected.palette.color(QPalette::Highlight), QColor(Qt::red));
    EXPECT_EQ(selected.palette.color(QPalette::HighlightedText), QColor(Qt::white));

    t.model.Colour = [](int) { return QColor(); };
    const QColor highlight = t.grid->palette().color(QPalette::Highlight);
    EXPECT_EQ(t.Drawn("vc_code", true).palette.color(QPalette::Highlight), highlight)
        << "a plain row keeps the grid's highlight";
}

// A text the window makes from the stored values wins over Text, which gets the cells it leaves;
// a caption field is not asked for, its kept caption stands.
TEST(DataGridRecipe, TheWindowsStoredTextComesBeforeText)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.model.SetCaptionFields({QStringLiteral("C_STATUS")});
    QStringList asked, told;
    t.model.StoredText = [&](int Row, int Column, const QString& Field) -> std::optional<QString> {
        asked << Field;
        if (IsField(Field, "EN_PRICE"))
            return QStringLiteral("存") + t.ds.TextAt(Row, Column);
        return std::nullopt;
    };
    t.model.Text = [&](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        told << Field;
        return IsField(Field, "C_STATUS") || IsField(Field, "EN_PRICE") ? std::optional(QStringLiteral("文") + Value)
                                                                        : std::nullopt;
    };
    t.Reopen(false);
    EXPECT_EQ(t.Shown("en_price"), QStringLiteral("存7.85"));
    EXPECT_EQ(t.Shown("l_amount"), QStringLiteral("1,009,000")) << "left to the table";
    EXPECT_FALSE(told.contains(QStringLiteral("EN_PRICE")));
    EXPECT_TRUE(told.contains(QStringLiteral("L_AMOUNT")));
    EXPECT_TRUE(t.Shown("c_status").startsWith(QStringLiteral("文")));
    EXPECT_FALSE(asked.contains(QStringLiteral("C_STATUS"))) << "a caption field";
}

// A tick column draws a box and no text; a click by the user ticks the row and tells the
// window; a tick the window sets shows without telling it.
TEST(DataGridRecipe, ATickColumnShowsItsBoxAndTellsTheWindowOfTheUsersTick)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.model.TickField = QStringLiteral("B_TICK");
    std::vector<std::pair<int, bool>> told;
    t.model.OnTick = [&told](int Row, bool On) { told.emplace_back(Row, On); };
    t.Reopen(false);
    const QModelIndex cell = t.model.index(0, t.Column("b_tick"));
    EXPECT_TRUE(t.model.flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(t.Drawn("b_tick").checkState, Qt::Unchecked);
    EXPECT_EQ(t.Shown("b_tick"), QString());

    EXPECT_TRUE(t.model.setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(t.Drawn("b_tick").checkState, Qt::Checked);
    t.model.SetTick(0, false);
    EXPECT_EQ(t.Drawn("b_tick").checkState, Qt::Unchecked);
    EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{0, true}}));
}

// A table declares a column's alignment, a check box of its stored flag and the reference its
// codes are named from; a code the cache does not know reads as itself.
TEST(DataGridRecipe, ATableDeclaresAlignmentChecksAndNames)
{
    static const TDataGridColumn kDeclared[] = {
        {"VC_CODE", ftString, 10, "证券代码", "", 0, true, 0, Qt::AlignHCenter},
        {"L_AMOUNT", ftFloat, 0, "数量", "#,##0", 0, true, 0, Qt::AlignLeft | Qt::AlignTop},
        {"B_TICK", ftString, 0, "选", "", 0, true, 0, {}, TColumnNames::None, true},
        {"VC_SECRET", ftString, 10, "市场", "", 0, true, 0, {}, TColumnNames::Market},
    };
    TRecipe t;
    t.tick = "1";
    InstallColumns(t.grid, &t.model, kDeclared);
    t.Reopen(false);
    EXPECT_EQ(t.Drawn("vc_code").displayAlignment, Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(t.Drawn("l_amount").displayAlignment, Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(t.Shown("l_amount"), QStringLiteral("1,009,000"));
    EXPECT_EQ(t.Drawn("b_tick").checkState, Qt::Checked);
    EXPECT_EQ(t.Shown("b_tick"), QString());
    EXPECT_FALSE(t.model.flags(t.model.index(0, t.Column("b_tick"))) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(t.Shown("vc_secret"), QStringLiteral("x"));
}

// A cell's own colour wins over the row's where it gives one, and its background and the
// alignment a window fixes are drawn; a selected cell is drawn on the colour the cell shows in.
TEST(DataGridRecipe, ACellsOwnColourAndBackgroundWinOverTheRows)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.model.Colour = [](int) { return QColor(Qt::blue); };
    t.model.CellColour = [](int, const QString& Field) { return IsField(Field, "EN_PRICE") ? QColor(Qt::red) : QColor(); };
    t.model.Background = [](int, const QString& Field) {
        return IsField(Field, "L_AMOUNT") ? QColor(192, 192, 192) : QColor();
    };
    t.model.Alignment = [](int, const QString& Field) {
        return IsField(Field, "VC_CODE") ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment();
    };
    t.Reopen(false);
    struct TCase {
        const char* field;
        QColor text, background;  // background invalid: the grid's own
        Qt::Alignment align;
    };
    const TCase cases[] = {
        {"en_price", Qt::red, {}, Qt::AlignRight},
        {"l_amount", Qt::blue, QColor(192, 192, 192), Qt::AlignRight},
        {"vc_code", Qt::blue, {}, Qt::AlignRight},  // the window's: a code is text
        {"c_status", Qt::blue, {}, Qt::AlignLeft},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.field);
        const QStyleOptionViewItem o = t.Drawn(c.field);
        EXPECT_EQ(o.palette.color(QPalette::Text), c.text);
        EXPECT_EQ(o.displayAlignment & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_EQ(o.backgroundBrush.style() == Qt::NoBrush ? QColor() : o.backgroundBrush.color(), c.background);
        EXPECT_EQ(t.Drawn(c.field, true).palette.color(QPalette::Highlight), c.text);
    }
}

// A cell's picture is drawn beside its text where the window gives one; other cells draw none.
TEST(DataGridRecipe, ACellsPictureIsDrawnBesideItsText)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(Qt::red);
    t.model.Decoration = [&mark](int, const QString& Field) {
        return IsField(Field, "EN_BALANCE") ? QVariant(mark) : QVariant();
    };
    t.Reopen(false);
    const QStyleOptionViewItem marked = t.Drawn("en_balance");
    EXPECT_TRUE(marked.features & QStyleOptionViewItem::HasDecoration);
    EXPECT_EQ(marked.icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(marked.text, QStringLiteral("280,065.60"));
    EXPECT_FALSE(t.Drawn("vc_code").features & QStyleOptionViewItem::HasDecoration);
}

// An editable cell's editor starts from what it shows; what the user types goes to the window,
// which stores it back into the row (the cell then shows it by its picture) or refuses it (the
// cell keeps its value). Other cells are not editable.
TEST(DataGridRecipe, AnEditedValueIsStoredBackThroughTheWindow)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.model.Editable = [](int, const QString& Field) { return IsField(Field, "EN_PRICE") || IsField(Field, "L_AMOUNT"); };
    t.model.Store = [&t](int Row, const QString& Field, const QVariant& Value) {
        QString typed = Value.toString();
        typed.remove(QLatin1Char(','));
        bool ok = false;
        const double v = typed.toDouble(&ok);
        if (!ok || !IsField(Field, "EN_PRICE"))
            return false;
        t.ds.SetRecNo(Row + 1);
        t.ds.Edit();
        t.ds.FieldByName(QStringLiteral("en_price")).SetValue(v);
        t.ds.Post();
        return true;
    };
    t.Reopen(false);
    const auto cell = [&t](const char* Field) { return t.model.index(0, t.Column(Field)); };
    EXPECT_FALSE(t.model.flags(cell("vc_code")) & Qt::ItemIsEditable);
    ASSERT_TRUE(t.model.flags(cell("en_price")) & Qt::ItemIsEditable);
    EXPECT_EQ(cell("en_price").data(Qt::EditRole).toString(), QStringLiteral("7.850"));
    EXPECT_EQ(cell("vc_code").data(Qt::EditRole).toString(), QStringLiteral("600000"));
    t.model.EditValue = [](int, const QString& Field) {
        return IsField(Field, "B_TICK") ? QVariant(QStringLiteral("False")) : QVariant();
    };
    EXPECT_EQ(cell("b_tick").data(Qt::EditRole).toString(), QStringLiteral("False")) << "the window's edit value";
    EXPECT_EQ(cell("en_price").data(Qt::EditRole).toString(), QStringLiteral("7.850"));

    struct TCase {
        const char* field;
        const char* typed;
        bool stored;
        const char* shown;  // the price after it
    };
    const TCase cases[] = {
        {"en_price", "1,234.5", true, "1,234.500"},
        {"en_price", "abc", false, "1,234.500"},    // refused: the cell keeps its value
        {"l_amount", "200", false, "1,234.500"},    // the window refuses this field
        {"vc_code", "600001", false, "1,234.500"},  // not editable: never reaches the window
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        EXPECT_EQ(t.model.setData(cell(c.field), QString::fromLatin1(c.typed), Qt::EditRole), c.stored);
        EXPECT_EQ(t.Shown("en_price"), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(t.Shown("vc_code"), QStringLiteral("600000"));
    EXPECT_EQ(t.Shown("l_amount"), QStringLiteral("1,009,000"));
}

// Ticks kept in the rows: the box shows the stored value; the user ticks only where the window
// takes it, and what shows is what the window stores, never a tick of the model's own.
TEST(DataGridRecipe, ATickReadFromTheStoredValue)
{
    struct TCase {
        const char* stored;
        Qt::CheckState shown;
    };
    const TCase cases[] = {{"1", Qt::Checked}, {"0", Qt::Unchecked}, {"", Qt::Unchecked}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        TRecipe t;
        t.tick = c.stored;
        InstallColumns(t.grid, &t.model, kColumns);
        t.model.TickField = QStringLiteral("B_TICK");
        t.model.TickStored = true;
        t.Reopen(false);
        const QModelIndex cell = t.model.index(0, t.Column("b_tick"));
        EXPECT_EQ(t.Drawn("b_tick").checkState, c.shown);
        EXPECT_EQ(t.Shown("b_tick"), QString());
        EXPECT_FALSE(t.model.flags(cell) & Qt::ItemIsUserCheckable) << "nobody takes the user's tick";
        EXPECT_FALSE(t.model.setData(cell, Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(t.Drawn("b_tick").checkState, c.shown);

        std::vector<std::pair<int, bool>> told;
        t.model.OnTick = [&told](int Row, bool On) { told.emplace_back(Row, On); };
        ASSERT_TRUE(t.model.flags(cell) & Qt::ItemIsUserCheckable);
        const bool on = c.shown != Qt::Checked;
        EXPECT_TRUE(t.model.setData(cell, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
        EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{0, on}}));
        EXPECT_EQ(t.Drawn("b_tick").checkState, c.shown) << "the window stored nothing";
        t.model.SetTick(0, on);
        EXPECT_EQ(t.Drawn("b_tick").checkState, c.shown);
    }
}

// A column narrower than its title, or than a figure with its picture beside it, is widened so
// both show whole at the grid's font, the figure in bold too; a column wide enough keeps its
// width; a longer figure later widens its column again.
TEST(DataGridRecipe, ColumnsWidenToTheirTitlesAndToFiguresBesideTheirPictures)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("当日平仓盈亏(盯市)"), QStringLiteral("当前权益"), QStringLiteral("备注")});
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    auto* figure = new QStandardItem(QStringLiteral("1,281,000.00"));
    figure->setData(icon, Qt::DecorationRole);
    QFont bold;
    bold.setBold(true);
    figure->setData(bold, Qt::FontRole);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("0.00")));
    model.setItem(0, 1, figure);
    model.setItem(0, 2, new QStandardItem(QStringLiteral("x")));
    QTableView grid;
    grid.setModel(&model);
    grid.resize(900, 200);
    for (int c = 0; c < 2; ++c)
        grid.setColumnWidth(c, 40);
    grid.setColumnWidth(2, 300);
    grid.show();
    KeepColumnsFitted(&grid);
    const auto drawn = [&] { return testing_support::DrawnIn(&grid, model.index(0, 1)); };
    EXPECT_EQ(drawn().text, QStringLiteral("1,281,000.00")) << "the figure whole beside its picture";
    EXPECT_EQ(drawn().pictures, 1);
    QFontMetrics titles(grid.horizontalHeader()->font());
    EXPECT_GE(grid.columnWidth(0), titles.horizontalAdvance(model.headerData(0, Qt::Horizontal).toString()));
    EXPECT_EQ(grid.columnWidth(2), 300) << "wide enough already";
    model.setRowCount(0);
    model.setRowCount(1);
    auto* longer = new QStandardItem(QStringLiteral("91,281,000,000.00"));
    longer->setData(icon, Qt::DecorationRole);
    model.setItem(0, 1, longer);
    emit model.layoutChanged();
    WidenColumnsToFit(&grid);
    EXPECT_EQ(drawn().text, QStringLiteral("91,281,000,000.00"));
}

// A sortable grid keeps room for the sort arrow only on the title that shows it: short titles
// keep their designed widths whole until the user sorts by one.
TEST(DataGridRecipe, OnlyTheSortedTitleTakesRoomForItsArrow)
{
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("状态")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("2")));
    QTableView grid;
    grid.setModel(&model);
    grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid.setSortingEnabled(true);
    grid.resize(400, 200);
    for (int c = 0; c < 2; ++c)
        grid.setColumnWidth(c, 40);
    grid.show();
    KeepColumnsFitted(&grid);
    QHeaderView* h = grid.horizontalHeader();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(grid.columnWidth(c), 40) << c;
        EXPECT_FALSE(testing_support::SectionTextCut(h, c)) << c;
    }
    grid.sortByColumn(1, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(0), 40);
    EXPECT_GT(grid.columnWidth(1), 40) << "the arrow beside the sorted title";
}

// A quote board's rows change one at a time (a push edits and posts a row, a new line is
// appended): a figure longer than its column had room for widens the column as soon as the
// event loop turns, a shorter one leaves it as it is.
TEST(DataGridRecipe, AFittedColumnFollowsAFigurePushedIntoItsRows)
{
    TKwDataSet ds;
    ds.AddField(QStringLiteral("vc_report_code"), ftString, 10);
    ds.AddField(QStringLiteral("en_balance"), ftFloat, 0);
    ds.CreateDataSet();
    const auto line = [&](const char* Code, double Balance) {
        ds.Append();
        ds.FieldByName(QStringLiteral("vc_report_code")).SetValue(QString::fromLatin1(Code));
        ds.FieldByName(QStringLiteral("en_balance")).SetValue(Balance);
        ds.Post();
        QCoreApplication::processEvents();  // the grid measures on the event loop's next turn
    };
    line("IF2703", 9.5);
    TDataGridModel model(&ds);
    QWidget window;
    QTableView* grid = MakeDataGrid(&window, QStringLiteral("dbgBaseHQ"), {.model = &model, .fill = true});
    window.resize(900, 200);
    window.show();
    const int balance = ds.FieldByName(QStringLiteral("en_balance")).Index();
    grid->setColumnWidth(balance, 20);
    KeepColumnsFitted(grid);
    const int fitted = grid->columnWidth(balance);
    const auto drawn = [&](int Row) { return testing_support::DrawnIn(grid, model.index(Row, balance)).text; };

    ds.SetRecNo(1);
    ds.Edit();
    ds.FieldByName(QStringLiteral("en_balance")).SetValue(91281000.5);
    ds.Post();
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn(0), QStringLiteral("91,281,000.50")) << "the pushed figure whole";
    const int widened = grid->columnWidth(balance);
    EXPECT_GT(widened, fitted);

    line("IF2706", 9912810000.25);
    EXPECT_EQ(drawn(1), QStringLiteral("9,912,810,000.25")) << "an appended line's figure whole";
    EXPECT_EQ(drawn(0), QStringLiteral("91,281,000.50"));
    const int widest = grid->columnWidth(balance);
    EXPECT_GT(widest, widened);

    ds.SetRecNo(2);
    ds.Edit();
    ds.FieldByName(QStringLiteral("en_balance")).SetValue(1.0);
    ds.Post();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(balance), widest) << "a shorter figure narrows nothing";
}

namespace {

// Rows of texts changed as a desk changes them: read anew, a row or a tick of rows written in
// place, rows pushed in at the top. Every column of a row shows the row's text.
class TTextRows : public QAbstractTableModel {
public:
    TTextRows(int Rows, int Columns) : columns_(Columns) { Load(Rows, QStringLiteral("row")); }
    int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        return Role == Qt::DisplayRole ? QVariant(rows_[size_t(Index.row())]) : QVariant();
    }
    void Load(int Rows, const QString& Text)
    {
        beginResetModel();
        rows_.clear();
        for (int r = 0; r < Rows; ++r)
            rows_.push_back(Text + QLatin1Char(' ') + QString::number(r));
        endResetModel();
    }
    void Change(int Row, const QString& Text)
    {
        rows_[size_t(Row)] = Text;
        emit dataChanged(index(Row, 0), index(Row, columns_ - 1));
    }
    void Push(int Rows, const QString& Text)
    {
        beginInsertRows({}, 0, Rows - 1);
        rows_.insert(rows_.begin(), size_t(Rows), Text);
        endInsertRows();
    }

private:
    int columns_;
    std::vector<QString> rows_;
};

// Counts the cells the grid asks it to measure.
class TCountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(Option, Index);
    }
    mutable int measured = 0;
};

// Whether every cell the grid shows now is drawn whole.
void ExpectRowsInViewWhole(QTableView* Grid)
{
    const int top = Grid->rowAt(0);
    int bottom = Grid->rowAt(Grid->viewport()->height() - 1);
    if (bottom < 0)
        bottom = Grid->model()->rowCount() - 1;
    for (int r = top; r >= 0 && r <= bottom; ++r)
        for (int c = 0; c < Grid->model()->columnCount(); ++c) {
            const QString drawn = testing_support::DrawnIn(Grid, Grid->model()->index(r, c)).text;
            EXPECT_FALSE(drawn.contains(QChar(0x2026))) << "row " << r << " column " << c << ": " << drawn.toStdString();
        }
}

}  // namespace

// Fitting costs what changed: over 10,000 rows a reload and a filter measure the rows in view,
// a changed row itself, a tick of 1,000 rows and a push of 100 only those of them in view, a
// scroll the rows it brings into view; never a whole column. Each change brings longer texts,
// and the rows in view show them whole.
TEST(DataGridRecipe, FittingMeasuresWhatChangedNotTheWholeColumn)
{
    constexpr int kRows = 10000, kColumns = 6;
    TTextRows rows(kRows, kColumns);
    QSortFilterProxyModel filter;
    filter.setSourceModel(&rows);
    QWidget window;
    QTableView* grid = MakeDataGrid(&window, QStringLiteral("dbgBaseHQ"), {.model = &filter, .rowHeight = 20, .fill = true});
    auto* counting = new TCountingDelegate(grid);
    grid->setItemDelegate(counting);
    window.resize(900, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    KeepColumnsFitted(grid);
    QCoreApplication::processEvents();
    const int inView = grid->viewport()->height() / grid->rowHeight(0) + 1;
    ASSERT_LT(inView, 100) << "the grid shows a screen of its rows, not all of them";

    struct TCase {
        const char* what;
        std::function<void()> change;
        int measuredRows;  // at most
    };
    const TCase cases[] = {
        {"a reload", [&] { rows.Load(kRows, QStringLiteral("reloaded row")); }, inView},
        {"one row changed", [&] { rows.Change(2, QStringLiteral("a changed row, longer than the loaded ones")); }, 1},
        {"a filter", [&] { filter.setFilterFixedString(QStringLiteral("7")); }, inView},
        {"a quote tick of 1,000 rows",
         [&] {
             for (int r = 0; r < 1000; ++r)
                 rows.Change(r * 10 + 7, QStringLiteral("ticked 7,777,777,777.77 a figure longer than any before"));
         },
         inView},
        {"a push of 100 rows",
         [&] { rows.Push(100, QStringLiteral("pushed 7,777,777,777,777.77 a figure longer than any tick before it")); },
         inView},
        {"a row out of view changed",
         [&] {
             rows.Change(kRows, QStringLiteral("7 a row far below the view, its text longer than every one the view shows"));
         },
         0},
        {"a scroll down to it",
         [&] { grid->scrollTo(filter.mapFromSource(rows.index(kRows, 0)), QAbstractItemView::PositionAtCenter); }, inView},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        counting->measured = 0;
        c.change();
        QCoreApplication::processEvents();
        EXPECT_LE(counting->measured, c.measuredRows * kColumns) << "cells measured of " << filter.rowCount() << " rows";
        ExpectRowsInViewWhole(grid);
    }
}

// A tree grid's rows cost the same: a reload, a push of 100 rows and a scroll over 10,000 rows
// measure the rows in view, and the row scrolled to shows whole.
TEST(DataGridRecipe, TreeFittingMeasuresTheRowsInView)
{
    constexpr int kRows = 10000, kColumns = 4;
    TTextRows rows(kRows, kColumns);
    QTreeView tree;
    tree.setModel(&rows);
    tree.setUniformRowHeights(true);
    auto* counting = new TCountingDelegate(&tree);
    tree.setItemDelegate(counting);
    tree.resize(900, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    KeepColumnsFitted(&tree);
    QCoreApplication::processEvents();
    const int inView = tree.viewport()->height() / tree.visualRect(rows.index(0, 0)).height() + 1;
    ASSERT_LT(inView, 100);
    const QModelIndex far = rows.index(kRows - 10, 1);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a reload", [&] { rows.Load(kRows, QStringLiteral("reloaded row")); }},
        {"a push of 100 rows", [&] { rows.Push(100, QStringLiteral("a pushed row, longer than the reloaded ones")); }},
        {"a scroll to a longer row",
         [&] {
             rows.Change(far.row(), QStringLiteral("a row far below the view, longer than every row the view shows"));
             tree.scrollTo(far);
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        counting->measured = 0;
        change();
        QCoreApplication::processEvents();
        // The tree measures one row of its own for the rows' height.
        EXPECT_LE(counting->measured, (inView + 1) * kColumns);
    }
    EXPECT_FALSE(testing_support::DrawnIn(&tree, far).text.contains(QChar(0x2026))) << "the row scrolled to whole";
}

// A column the user narrowed or widened by the edge of its title keeps his width through a
// reload, a pushed row and a fit the window asks for; the columns he left alone follow their texts.
TEST(DataGridRecipe, AColumnSizedByHandKeepsItsWidth)
{
    for (const int by : {-30, 60}) {
        SCOPED_TRACE(by < 0 ? "narrowed" : "widened");
        TTextRows rows(50, 3);
        QWidget window;
        QTableView* grid = MakeDataGrid(&window, QStringLiteral("dbgBaseHQ"), {.model = &rows, .fill = true});
        window.resize(900, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        KeepColumnsFitted(grid);
        QHeaderView* header = grid->horizontalHeader();
        const int before = grid->columnWidth(1), other = grid->columnWidth(2);
        const int edge = header->sectionViewportPosition(1) + before - 1, y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + by / 2, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + by, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + by, y));
        const int chosen = grid->columnWidth(1);
        ASSERT_EQ(chosen, before + by) << "the drag sized the column";

        rows.Load(50, QStringLiteral("a reloaded row far longer than the first ones"));
        rows.Push(1, QStringLiteral("a pushed row longer still than the reloaded ones were"));
        QCoreApplication::processEvents();
        WidenColumnsToFit(grid);
        EXPECT_EQ(grid->columnWidth(1), chosen) << "his width";
        EXPECT_GT(grid->columnWidth(2), other) << "a column he left alone fits its longer texts";
    }
}

// A grid that must show a few whole rows keeps them when its splitter is pulled over it, with
// its own rows' height and with the skin's.
TEST(DataGridRecipe, AGridKeepsItsLeastRowsWhole)
{
    ProbeSkin skin;
    for (const bool skinned : {false, true})
        for (const int rows : {1, 2, 3}) {
            QStandardItemModel model(6, 12);
            for (int r = 0; r < model.rowCount(); ++r)
                model.setData(model.index(r, 0), QStringLiteral("审批步骤%1").arg(r + 1));
            QSplitter split(Qt::Vertical);
            auto* host = new QWidget(&split);
            QTableView* grid = MakeDataGrid(
                host, QStringLiteral("dbgdLines"),
                {.model = &model, .rowHeader = true, .rowHeight = 20, .fill = true, .leastRows = rows});
            auto* below = new QWidget(&split);
            below->setMinimumHeight(40);
            if (skinned)
                SkinControl(grid);
            split.resize(500, 400);
            split.setSizes({1, 1000});
            split.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));
            const QRect view = grid->viewport()->rect();
            for (int r = 0; r < rows; ++r)
                EXPECT_TRUE(view.contains(grid->visualRect(model.index(r, 0))))
                    << "row " << r + 1 << " of " << rows << (skinned ? " skinned" : "") << " in a grid " << grid->height()
                    << " px high";
        }
}

// A tree grid's columns fitted to their cells: the names after their indents, the deepest one's
// too, and a "label:value" figure show whole, drawn as they are in a column with room to spare.
TEST(DataGridRecipe, TreeColumnsWidenToTheirDeepestNamesAndLabelledFigures)
{
    TKwDataSet source;
    TjwTreeDataSet tree;
    testing_support::LoadPositions(source, {{"F", "稳健增长-权益单元", "600000", 60}, {"F", "L", "000001", 5}});
    testing_support::SetUpPositionTree(tree, source);
    tree.FieldByName(QStringLiteral("qty")).OnGetText = [](int row, const QString& text) {
        return row == 0 ? QStringLiteral("净资产:274,413,846.55") : text;
    };
    TKwTreeGrid grid;
    TKwGridTreeEx link(&tree);
    link.SetDbgridEh(&grid);
    grid.resize(900, 300);
    grid.show();
    KeepColumnsFitted(&grid);
    for (int c = 0; c < grid.header()->count(); ++c)
        grid.header()->resizeSection(c, 30);
    tree.Open();
    const auto rowOf = [&](const QString& caption) {
        for (int r = 0; r < link.Model()->rowCount(); ++r)
            if (link.Model()->index(r, 0).data().toString().startsWith(caption))
                return r;
        return -1;
    };
    const int unit = rowOf(QStringLiteral("稳健增长-权益单元")), deepest = rowOf(QStringLiteral("600000"));
    ASSERT_GE(unit, 0);
    ASSERT_GE(deepest, 0);
    // The dark pixels the cell draws at a width.
    const auto ink = [&](int row, int column, int width) {
        const QImage img = testing_support::DrawnTreeCell(link, row, column, width);
        int dark = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                dark += qGray(img.pixel(x, y)) < 60;
        return dark;
    };
    struct Case {
        const char* what;
        int row, column;
    };
    const Case cases[] = {{"a unit's name", unit, 0}, {"the deepest name", deepest, 0}, {"the labelled figure", 0, 2}};
    for (const Case& c : cases) {
        const int width = grid.columnWidth(c.column);
        EXPECT_GT(ink(c.row, c.column, width), 0) << c.what;
        EXPECT_EQ(ink(c.row, c.column, width), ink(c.row, c.column, width + 300)) << c.what << " at " << width;
    }
}

// A window's own dataset may name its fields in words (a report's "证券代码", "操作结果"): its
// table places them as any other, the picture and the hidden field by their UTF-8 names.
TEST(DataGridRecipe, AWindowsOwnFieldsNamedInWordsTakeTheirTable)
{
    static const TDataGridColumn kWords[] = {
        {.field = "证券代码", .size = 20, .width = 90},
        {.field = "成交金额", .type = ftFloat, .title = "金额", .format = "#,##0.00"},
        {.field = "iColor", .type = ftInteger, .shown = false},
    };
    TKwDataSet ds;
    for (const TDataGridColumn& c : kWords)
        ds.AddField(QString::fromUtf8(c.field), c.type, c.size);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("证券代码")).SetValue(QStringLiteral("600000"));
    ds.FieldByName(QStringLiteral("成交金额")).SetValue(1234.5);
    ds.FieldByName(QStringLiteral("iColor")).SetValue(1);
    ds.Post();
    TDataGridModel model(&ds);
    QWidget window;
    QTableView* grid = MakeDataGrid(&window, QStringLiteral("grdWords"), {.model = &model});
    InstallColumns(grid, &model, kWords);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("金额"));
    EXPECT_EQ(testing_support::DrawnIn(grid, model.index(0, 1)).text, QStringLiteral("1,234.50"));
    EXPECT_FALSE(grid->isColumnHidden(0));
    EXPECT_GE(grid->columnWidth(0), 90);
    EXPECT_TRUE(grid->isColumnHidden(2));
}

// A stored tick the window reads itself: "0" for chosen, and only while the row may be chosen
// at all; the box the cell draws follows the window's reading, not the value's truth, and a
// closed row takes no tick.
TEST(DataGridRecipe, AStoredTickTheWindowReadsItself)
{
    struct TCase {
        const char* stored;
        bool open;  // the row may be chosen
        Qt::CheckState shown;
    };
    const TCase cases[] = {
        {"0", true, Qt::Checked}, {"1", true, Qt::Unchecked}, {"0", false, Qt::Unchecked}, {"", true, Qt::Unchecked}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + (c.open ? "\" open" : "\" closed"));
        TRecipe t;
        t.tick = c.stored;
        InstallColumns(t.grid, &t.model, kColumns);
        t.model.TickField = QStringLiteral("B_TICK");
        t.model.TickStored = true;
        t.model.TickedOf = [&t, &c](int Row) { return c.open && t.model.Raw(Row, QLatin1StringView("b_tick")) == u"0"; };
        t.Reopen(false);
        EXPECT_EQ(t.Drawn("b_tick").checkState, c.shown);
        EXPECT_EQ(t.Shown("b_tick"), QString());
        EXPECT_FALSE(t.model.IsTicked(1)) << "no such row";
        // Only an open row takes the user's tick.
        std::vector<std::pair<int, bool>> told;
        t.model.OnTick = [&told](int Row, bool On) { told.emplace_back(Row, On); };
        t.model.Tickable = [&c](int) { return c.open; };
        const QModelIndex cell = t.model.index(0, t.Column("b_tick"));
        EXPECT_EQ(bool(t.model.flags(cell) & Qt::ItemIsUserCheckable), c.open);
        EXPECT_EQ(t.model.setData(cell, Qt::Checked, Qt::CheckStateRole), c.open);
        EXPECT_EQ(told.size(), c.open ? 1u : 0u);
    }
}

// An installed table arranged stands ahead of the fields it does not name after every open, in
// whatever order the statement brings them; a column the user moves stays through a sort; the
// chooser offers the table's columns (a hidden one too), and the fields it does not name only
// where the window asks; those are never printed unless offered (a hidden field printed no more).
TEST(DataGridRecipe, ATableArrangedLeadsTheHeaderTheChooserAndThePrint)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    ArrangeColumns(t.grid, kColumns);
    const QHeaderView* header = t.grid->horizontalHeader();
    for (const bool reversed : {false, true, false}) {
        SCOPED_TRACE(reversed ? "an open in another order" : "an open in the table's order");
        t.Reopen(reversed);
        for (int v = 0; v < int(std::size(kColumns)); ++v)
            EXPECT_EQ(header->logicalIndex(v), t.Column(kColumns[v].field)) << kColumns[v].field;
        EXPECT_EQ(header->visualIndex(t.Column("vc_spare")), int(std::size(kColumns)));
        EXPECT_TRUE(t.grid->isColumnHidden(t.Column("vc_spare")));
        EXPECT_GE(t.grid->columnWidth(t.Column("vc_code")), 90) << "the installed width";
        EXPECT_TRUE(GridColumnSelectVisible(t.grid, t.Column("vc_secret")));
        EXPECT_TRUE(GridColumnSelectVisible(t.grid, t.Column("vc_code")));
        EXPECT_FALSE(GridColumnSelectVisible(t.grid, t.Column("vc_spare")));
        EXPECT_TRUE(GridColumnPrinted(t.grid, t.Column("vc_code")));
        EXPECT_FALSE(GridColumnPrinted(t.grid, t.Column("vc_secret")));
        EXPECT_FALSE(GridColumnPrinted(t.grid, t.Column("vc_spare")));
    }
    t.grid->horizontalHeader()->moveSection(header->visualIndex(t.Column("l_amount")), 0);
    t.model.sort(t.Column("en_price"), Qt::AscendingOrder);
    EXPECT_EQ(header->logicalIndex(0), t.Column("l_amount")) << "the user's move stays through a sort";

    // With the others offered, the chooser offers every field still, and nothing of the chooser
    // or the print is set.
    TRecipe other;
    InstallColumns(other.grid, &other.model, kColumns);
    ArrangeColumns(other.grid, kColumns, TOtherFields::Offered);
    other.Reopen(true);
    EXPECT_EQ(other.grid->horizontalHeader()->logicalIndex(0), other.Column("vc_code"));
    EXPECT_TRUE(GridColumnSelectVisible(other.grid, other.Column("vc_spare")));
    EXPECT_FALSE(GridColumnPrinted(other.grid, other.Column("vc_spare"))) << "printed as shown";

    // A grid arranged without an install holds its placing as well.
    TRecipe bare;
    ArrangeColumns(bare.grid, kColumns);
    bare.Reopen(true);
    EXPECT_EQ(bare.grid->horizontalHeader()->logicalIndex(0), bare.Column("vc_code"));
    EXPECT_EQ(bare.Title("en_price"), QStringLiteral("价格"));
    EXPECT_TRUE(bare.grid->isColumnHidden(bare.Column("vc_secret")));
    EXPECT_FALSE(GridColumnPrinted(bare.grid, bare.Column("vc_spare")));
}

// A table that titles only some fields may leave the others shown: they stay so after reopens in
// any order, while the table's own hidden column stays hidden.
TEST(DataGridRecipe, FieldsATableDoesNotNameMayStayShown)
{
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    ShowFieldsNotInTable(t.grid);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "after a reopen in another order" : "after an open");
        t.Reopen(reversed);
        EXPECT_FALSE(t.grid->isColumnHidden(t.Column("vc_spare")));
        EXPECT_EQ(t.Title("vc_spare"), QStringLiteral("vc_spare"));
        EXPECT_TRUE(t.grid->isColumnHidden(t.Column("vc_secret")));
        EXPECT_EQ(t.Title("vc_code"), QStringLiteral("证券代码"));
    }
}

namespace {

// What a delegate draws in a cell of 40 by 20 on white, and the colour at its middle.
QColor DrawnMiddle(QAbstractItemDelegate* Delegate, const QModelIndex& Index, bool Selected = false)
{
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QStyleOptionViewItem o;
    o.rect = img.rect();
    o.state = QStyle::State_Enabled | (Selected ? QStyle::State_Selected : QStyle::State_None);
    o.palette.setColor(QPalette::Base, Qt::white);
    {
        QPainter p(&img);
        Delegate->paint(&p, o, Index);
    }
    return img.pixelColor(19, 9);
}

QColor PictureColour(Qt::CheckState State)
{
    const QImage* picture = GetSkinGraphic(TSkinTickDelegate::PictureOf(State));
    return picture && !picture->isNull() ? picture->pixelColor(0, 0) : QColor();
}

}  // namespace

// A tick cell shows the skin's picture of its state in its middle, the three states three
// pictures; a cell without a tick keeps the drawing of the grid's delegate before.
TEST(SkinTicks, EachStateShowsItsOwnSkinPicture)
{
    ProbeSkin skin;
    struct TCase {
        Qt::CheckState state;
        const char* picture;
    };
    const TCase cases[] = {{Qt::Checked, "png.inscheckbox.checked"},
                           {Qt::Unchecked, "png.inscheckbox.uncheck"},
                           {Qt::PartiallyChecked, "png.inscheckbox.partcheck"}};
    QSet<QRgb> colours;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_STREQ(TSkinTickDelegate::PictureOf(c.state), c.picture);
        QStandardItemModel model(1, 2);
        auto* item = new QStandardItem;
        item->setCheckable(true);
        item->setUserTristate(true);
        item->setCheckState(c.state);
        model.setItem(0, 0, item);
        model.setData(model.index(0, 1), QStringLiteral("600000"));
        QTableView grid;
        grid.setModel(&model);
        TSkinTickDelegate* ticks = InstallSkinTicks(&grid);
        EXPECT_EQ(InstallSkinTicks(&grid), ticks) << "one delegate however often installed";
        const QColor drawn = DrawnMiddle(ticks, model.index(0, 0));
        ASSERT_TRUE(PictureColour(c.state).isValid());
        EXPECT_EQ(drawn, PictureColour(c.state));
        EXPECT_EQ(DrawnMiddle(ticks, model.index(0, 0), true), PictureColour(c.state)) << "selected";
        colours.insert(drawn.rgba());
        EXPECT_EQ(DrawnMiddle(ticks, model.index(0, 1)), DrawnMiddle(new TProbeDelegate(&grid), model.index(0, 1)))
            << "a text cell as before";
    }
    EXPECT_EQ(colours.size(), 3U) << "three states, three pictures";
}

// The window's own ticks (a tree's rows): its state's picture, a blank cell where it has none,
// a selected cell in its colour; a click turns the tick through the window.
TEST(SkinTicks, TheWindowsOwnTicksAndItsSelectedColour)
{
    ProbeSkin skin;
    QStandardItemModel model(3, 1);
    TSkinTickDelegate ticks(nullptr);
    const QVariant states[] = {Qt::PartiallyChecked, QVariant(), Qt::Checked};
    ticks.State = [&states](const QModelIndex& Index) { return states[Index.row()]; };
    ticks.SelectedBack = QColor(255, 153, 102);
    EXPECT_EQ(DrawnMiddle(&ticks, model.index(0, 0)), PictureColour(Qt::PartiallyChecked));
    EXPECT_EQ(DrawnMiddle(&ticks, model.index(1, 0)), QColor(Qt::white)) << "no tick: blank";
    EXPECT_EQ(DrawnMiddle(&ticks, model.index(1, 0), true), QColor(255, 153, 102));
    EXPECT_EQ(DrawnMiddle(&ticks, model.index(2, 0)), PictureColour(Qt::Checked));

    std::vector<std::pair<int, bool>> told;
    ticks.OnTick = [&told](const QModelIndex& Index, bool On) { told.emplace_back(Index.row(), On); };
    QStyleOptionViewItem o;
    o.rect = QRect(0, 0, 40, 20);
    for (int r = 0; r < 3; ++r) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        ticks.editorEvent(&release, &model, o, model.index(r, 0));
    }
    EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{0, true}, {2, false}})) << "a blank cell has no tick to turn";
}

// On a recipe grid the model's tick column shows the skin's pictures, and a click or Space on a
// cell ticks it as the model takes a tick.
TEST(SkinTicks, TheModelsTickTakesClicksAndSpace)
{
    ProbeSkin skin;
    TRecipe t;
    InstallColumns(t.grid, &t.model, kColumns);
    t.model.TickField = QStringLiteral("B_TICK");
    std::vector<std::pair<int, bool>> told;
    t.model.OnTick = [&told](int Row, bool On) { told.emplace_back(Row, On); };
    TSkinTickDelegate* ticks = InstallSkinTicks(t.grid);
    t.Reopen(false);
    t.window.resize(900, 200);
    t.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
    const QModelIndex cell = t.model.index(0, t.Column("b_tick"));
    t.grid->scrollTo(cell);
    EXPECT_EQ(DrawnMiddle(ticks, cell), PictureColour(Qt::Unchecked));
    const QPoint middle = t.grid->visualRect(cell).center();
    QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, {}, middle);
    EXPECT_TRUE(t.model.IsTicked(0));
    EXPECT_EQ(DrawnMiddle(ticks, cell), PictureColour(Qt::Checked));
    t.grid->setFocus();
    t.grid->setCurrentIndex(cell);
    QTest::keyClick(t.grid, Qt::Key_Space);
    EXPECT_FALSE(t.model.IsTicked(0));
    EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));
    EXPECT_EQ(DrawnMiddle(ticks, t.model.index(0, t.Column("vc_code"))),
              DrawnMiddle(t.probe, t.model.index(0, t.Column("vc_code"))))
        << "a text cell as the delegate before draws it";
}

// A grid arranged by its table after an open: the table's order whatever the query's, its
// titles, and print and chooser flags per column; a field the table leaves out is hidden,
// never printed nor offered, and a hidden column is never printed.
TEST(DataGridRecipe, ArrangedColumnsFollowTheirTable)
{
    static const TDataGridColumn kArranged[] = {
        {.field = "C_KIND", .title = "类别"},
        {.field = "l_no", .title = "序号", .printed = false},
        {.field = "VC_NOTE", .shown = false, .offered = false},
        {.field = "NO_SUCH_FIELD", .title = "无"},
    };
    TKwDataSet ds;
    for (const char* f : {"l_no", "vc_extra", "vc_note", "c_kind"})
        ds.AddField(QString::fromLatin1(f), ftString, 10);
    ds.CreateDataSet();
    TDataGridModel model(&ds);
    QWidget window;
    QTableView* grid = MakeDataGrid(&window, QStringLiteral("grdArranged"), {.model = &model});
    ArrangeColumns(grid, kArranged);
    const QHeaderView* header = grid->horizontalHeader();
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grid);
    struct TCase {
        const char* field;
        int logical, visual;
        const char* title;
        bool hidden, printed, offered;
    };
    const TCase cases[] = {
        {"c_kind", 3, 0, "类别", false, true, true},
        {"l_no", 0, 1, "序号", false, false, true},
        {"vc_note", 2, 2, nullptr, true, false, false},
        {"vc_extra", 1, -1, nullptr, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        if (c.visual >= 0) {
            EXPECT_EQ(header->visualIndex(c.logical), c.visual);
        }
        if (c.title) {
            EXPECT_EQ(model.headerData(c.logical, Qt::Horizontal).toString(), QString::fromUtf8(c.title));
        }
        EXPECT_EQ(grid->isColumnHidden(c.logical), c.hidden);
        EXPECT_EQ(features->PrintVisible(field), c.printed);
        EXPECT_EQ(features->SelectVisible(field), c.offered);
    }
}
