#include "framework/ui/forms/tnskinsubclass.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/drawn.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

// A grid class of its own, as the control set derives one.
class OwnGrid : public QTableView {
    Q_OBJECT
};

namespace {

bool Skinned(const QWidget* w)
{
    return w->property("tnSkinKind").isValid();
}

class SkinControlTest : public ::testing::Test {
protected:
    ProbeSkin skin;
};

TEST_F(SkinControlTest, PicksThePainterByKind)
{
    QWidget host;
    auto* flat = new QToolButton(&host);
    flat->setAutoRaise(true);
    auto* raised = new QToolButton(&host);
    auto* grid = new QTableView(&host);
    auto* ownGrid = new OwnGrid;
    ownGrid->setParent(&host);
    auto* bar = new QStatusBar(&host);
    SkinControl(&host);
    EXPECT_FALSE(Skinned(flat)) << "a flat tool button keeps its own look";
    EXPECT_TRUE(Skinned(raised));
    EXPECT_TRUE(Skinned(grid));
    EXPECT_FALSE(Skinned(ownGrid)) << "grid descendants paint their own way";
    EXPECT_EQ(bar->height(), 27);
    EXPECT_EQ(host.palette().color(QPalette::Window), skin::WindowColor);
}

TEST_F(SkinControlTest, PageCaptionsGetOneBlankEachSide)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"持仓", " 持仓 "}, {" 持仓 ", " 持仓 "}, {" 持仓", " 持仓 "}, {"持仓 ", " 持仓 "}, {"", " "}};
    for (const auto& c : cases) {
        QTabWidget tabs;
        tabs.addTab(new QWidget, QString::fromUtf8(c.in));
        SkinControl(&tabs);
        EXPECT_EQ(tabs.tabText(0), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(tabs.tabBar()->sizeHint().height(), 30);
    }
}

TEST_F(SkinControlTest, FormSkinnedTwiceIsWalkedOnce)
{
    TKwForm form;
    form.SkinControls();
    auto* late = new QLineEdit(form.Client());
    SkinControl(&form);
    EXPECT_FALSE(Skinned(late));
    SkinControl(late);
    EXPECT_TRUE(Skinned(late));
}

TEST_F(SkinControlTest, GridRowsTakeSkinColoursUnlessTheModelChoseOne)
{
    QStandardItemModel model(4, 1);
    for (int r = 0; r < 4; ++r)
        model.setItem(r, 0, new QStandardItem(QString()));
    model.item(0)->setBackground(QColor(200, 10, 10));
    model.item(3)->setBackground(QColor(10, 200, 10));
    QTableView grid;
    grid.setModel(&model);
    grid.resize(200, 200);
    SkinControl(&grid);
    grid.selectRow(3);
    const QImage shot = grid.viewport()->grab().toImage();
    const auto at = [&](int row) { return shot.pixelColor(20, grid.rowViewportPosition(row) + 10); };
    EXPECT_EQ(at(0), QColor(200, 10, 10));
    EXPECT_EQ(at(1), skin::GridRow) << "record 2 is even";
    EXPECT_EQ(at(2), skin::GridRowOdd);
    EXPECT_EQ(at(3), QColor(10, 200, 10)) << "the model's colour stays on a selected row";
    model.item(3)->setData(QVariant(), Qt::BackgroundRole);
    grid.viewport()->repaint();
    EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(20, grid.rowViewportPosition(3) + 10), skin::GridSelected);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 22);
}

// The ink of each cell: the box of pixels darker than the row fill.
QList<QRect> CellInk(QTableView& grid)
{
    const QImage shot = grid.viewport()->grab().toImage();
    QList<QRect> boxes;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            const QRect cell = grid.visualRect(grid.model()->index(r, c)).adjusted(0, 0, -1, -1);
            QRect ink;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 150)
                        ink |= QRect(x, y, 1, 1);
            boxes << ink;
        }
    return boxes;
}

TEST_F(SkinControlTest, FastGridTextLandsWhereTheStyleDrawsIt)
{
    QStandardItemModel model;
    const struct {
        const char* text;
        Qt::Alignment align;
    } cells[] = {
        {"600000", Qt::AlignLeft},           {"浦发银行", Qt::AlignLeft},
        {"1557900.25", Qt::AlignRight},      {"稳健增长一号证券投资基金管理有限公司", Qt::AlignLeft},  // elided
        {"中国平安(A股)", Qt::AlignHCenter}, {"e\u0301t\u00e9", Qt::AlignLeft},  // a combining mark: shaped
    };
    for (const auto& c : cells) {
        auto* item = new QStandardItem(QString::fromUtf8(c.text));
        item->setTextAlignment(c.align | Qt::AlignVCenter);
        model.appendRow(item);
    }
    QTableView grid;
    grid.setModel(&model);
    grid.resize(260, 220);
    grid.setColumnWidth(0, 150);
    grid.setPalette(SkinPalette());
    SkinControl(&grid);
    ASSERT_NE(qobject_cast<TSkinGridDelegate*>(grid.itemDelegate()), nullptr) << "the stock delegate gives way";
    grid.selectRow(1);
    const QList<QRect> fast = CellInk(grid);
    QStyledItemDelegate stock;
    grid.setItemDelegate(&stock);
    const QList<QRect> styled = CellInk(grid);
    ASSERT_EQ(fast.size(), styled.size());
    for (qsizetype i = 0; i < fast.size(); ++i) {
        EXPECT_FALSE(fast[i].isEmpty()) << cells[i].text;
        EXPECT_NEAR(fast[i].top(), styled[i].top(), 0) << cells[i].text;
        EXPECT_NEAR(fast[i].bottom(), styled[i].bottom(), 0) << cells[i].text;
        EXPECT_NEAR(fast[i].left(), styled[i].left(), 1) << cells[i].text;
        EXPECT_NEAR(fast[i].right(), styled[i].right(), 1) << cells[i].text;
    }

    // A delegate the window set is kept.
    QTableView own;
    QStyledItemDelegate mine;
    own.setItemDelegate(&mine);
    SkinControl(&own);
    EXPECT_EQ(own.itemDelegate(), &mine);
}

// Lines set from glyphs land pixel for pixel where drawText sets them, through the header's label
// and called straight (the deal-ratio label of a pane) or on a fill (a tree grid's cells), also
// cut to a box lower than the line;
// text the layout must shape or cut at its sides still goes through it.
TEST_F(SkinControlTest, PlainLinesLandWhereDrawTextSetsThem)
{
    QStandardItemModel model(2, 2);
    QTableView grid;
    grid.setModel(&model);
    SkinControl(&grid);
    QHeaderView* header = grid.horizontalHeader();
    const struct {
        const char* text;
        Qt::Alignment align;
        QSize size;
    } lines[] = {
        {"1", Qt::AlignLeft, {40, 22}},
        {"99999", Qt::AlignLeft, {51, 21}},
        {"证券代码", Qt::AlignHCenter, {91, 22}},
        {"Amount", Qt::AlignRight, {70, 23}},
        {"成交金额(元)", Qt::AlignHCenter, {96, 20}},
        {"100%", Qt::AlignLeft, {64, 16}},
        {"e\u0301t\u00e9", Qt::AlignLeft, {60, 22}},                        // a combining mark: shaped
        {"稳健增长一号证券投资基金管理有限公司", Qt::AlignLeft, {60, 22}},  // clipped
        {"0%", Qt::AlignLeft, {40, 9}},                                     // taller than its box: clipped
        {"63%", Qt::AlignLeft, {50, 15}},
        {"100%", Qt::AlignHCenter, {45, 11}},
        {"中国平安(A股)", Qt::AlignLeft, {96, 22}},  // Latin and Chinese in one line
        {"恒远稳健增长7号", Qt::AlignRight, {110, 14}},
        {"（注）", Qt::AlignLeft, {60, 22}},  // full-width punctuation: the layout's
    };
    const auto shot = [](const QSize& size, const QFont& font, const std::function<void(QPainter&)>& draw) {
        QImage image(size + QSize(8, 6), QImage::Format_RGB32);
        image.fill(skin::GridFixed);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        draw(p);
        return image;
    };
    // A desk's Latin font without Chinese glyphs: those come from the font the layout falls back to.
    QFont latin(QStringLiteral("DejaVu Sans"));
    latin.setPixelSize(12);
    {
        QImage image(100, 30, QImage::Format_RGB32);
        QPainter p(&image);
        p.setFont(latin);
        EXPECT_TRUE(
            DrawPlainTextLine(&p, QRect(0, 0, 100, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("证券代码A")))
            << "Chinese in a Latin font is set from glyphs too";
    }
    // The first font again at the end: its glyphs come back from what was kept for it.
    for (const QFont& font : {header->font(), SkinFont(QStringLiteral("宋体"), 12),
                              SkinFont(QStringLiteral("微软雅黑"), 13, true), latin, header->font()})
        for (const auto& l : lines) {
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.rect = QRect(QPoint(3, 2), l.size);
            opt.text = QString::fromUtf8(l.text);
            opt.textAlignment = l.align;
            const QRect label = opt.rect.adjusted(4, 0, -4, 0);
            const int flags = int(l.align | Qt::AlignVCenter) | Qt::TextSingleLine;
            EXPECT_EQ(
                shot(l.size, font, [&](QPainter& p) { SkinStyle()->drawControl(QStyle::CE_HeaderLabel, &opt, &p, header); }),
                shot(l.size, font, [&](QPainter& p) { p.drawText(label, flags, opt.text); }))
                << l.text << " in the header in " << font.family().toStdString();
            const int bare = int(l.align | Qt::AlignVCenter);
            EXPECT_EQ(shot(l.size, font,
                           [&](QPainter& p) {
                               if (!DrawPlainTextLine(&p, opt.rect, bare, opt.text))
                                   p.drawText(opt.rect, bare, opt.text);
                           }),
                      shot(l.size, font, [&](QPainter& p) { p.drawText(opt.rect, bare, opt.text); }))
                << l.text << " in " << font.family().toStdString();
            // On a known fill, from glyphs blended once on it, in inks one after the other.
            for (const QColor& ink : {QColor(Qt::white), QColor(34, 42, 51), QColor(Qt::white)}) {
                const auto on = [&](const std::function<void(QPainter&)>& draw) {
                    QImage image(l.size + QSize(8, 6), QImage::Format_RGB32);
                    image.fill(skin::GridRow);
                    QPainter p(&image);
                    p.setFont(font);
                    p.setPen(ink);
                    draw(p);
                    return image;
                };
                EXPECT_EQ(on([&](QPainter& p) {
                              if (!DrawPlainTextLineOn(&p, opt.rect, bare, opt.text, skin::GridRow,
                                                       QRect(QPoint(0, 0), l.size + QSize(8, 6))))
                                  p.drawText(opt.rect, bare, opt.text);
                          }),
                          on([&](QPainter& p) { p.drawText(opt.rect, bare, opt.text); }))
                    << l.text << " on a fill in " << font.family().toStdString() << " in " << ink.name().toStdString();
            }
        }
}

// A grid's header sections as the base style lays them out: section, label and sort arrow.
TEST_F(SkinControlTest, HeaderSectionsAsTheBaseStyleLaysThemOut)
{
    QStandardItemModel model(2, 2);
    QTableView grid;
    grid.setModel(&model);
    SkinControl(&grid);
    QHeaderView* header = grid.horizontalHeader();
    const struct {
        const char* text;
        Qt::Alignment align;
        QStyleOptionHeader::SortIndicator sort;
        int width;
    } sections[] = {
        {"证券代码", Qt::AlignHCenter, QStyleOptionHeader::None, 90},
        {"Amount", Qt::AlignRight, QStyleOptionHeader::SortUp, 80},
        {"99999", Qt::AlignLeft, QStyleOptionHeader::SortDown, 60},
        {"", Qt::AlignLeft, QStyleOptionHeader::SortUp, 40},
        {"稳健增长一号证券投资基金", Qt::AlignLeft, QStyleOptionHeader::SortDown, 50},  // the label clipped
    };
    for (const auto& c : sections) {
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.rect = QRect(4, 2, c.width, 22);
        opt.text = QString::fromUtf8(c.text);
        opt.textAlignment = c.align;
        opt.sortIndicator = c.sort;
        QImage skinned(c.width + 8, 26, QImage::Format_RGB32);
        skinned.fill(Qt::black);
        QImage base = skinned;
        {
            QPainter p(&skinned);
            p.setFont(header->font());
            SkinStyle()->drawControl(QStyle::CE_Header, &opt, &p, header);
        }
        {
            QPainter p(&base);
            p.setFont(header->font());
            SkinStyle()->baseStyle()->drawControl(QStyle::CE_Header, &opt, &p, header);
        }
        EXPECT_EQ(skinned, base) << c.text << " " << int(c.sort);
    }
}

// A skinned grid's row header as wide as its numbers: none shows cut, up to the last row.
TEST_F(SkinControlTest, RowNumbersShowWhole)
{
    for (const int rows : {1, 9, 10, 11, 99, 100, 1000}) {
        QStandardItemModel model(rows, 1);
        QTableView grid;
        grid.setModel(&model);
        grid.verticalHeader()->show();
        SkinControl(&grid);
        grid.resize(300, 200);
        grid.show();
        QHeaderView* header = grid.verticalHeader();
        for (const int row : {0, rows / 2, rows - 1})
            EXPECT_FALSE(testing_support::SectionTextCut(header, row))
                << "row " << row + 1 << " of " << rows << " in a header " << header->width() << " px wide";
    }
}

// A row neither selected nor alternate has no panel beneath its cells, as in the base style.
TEST_F(SkinControlTest, RowPanelsAsTheBaseStyleDrawsThem)
{
    QTableView grid;
    SkinControl(&grid);
    const struct {
        QStyle::State state;
        bool alternate;
    } rows[] = {{QStyle::State_Enabled | QStyle::State_Active, false},
                {QStyle::State_Enabled | QStyle::State_Active, true},
                {QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected, false},
                {QStyle::State_Enabled | QStyle::State_Selected, true},
                {QStyle::State_None, true}};
    for (const auto& r : rows) {
        QStyleOptionViewItem opt;
        opt.initFrom(&grid);
        opt.rect = QRect(2, 2, 30, 12);
        opt.state = r.state;
        if (r.alternate)
            opt.features |= QStyleOptionViewItem::Alternate;
        QImage skinned(34, 16, QImage::Format_RGB32);
        skinned.fill(Qt::white);
        QImage base = skinned;
        {
            QPainter p(&skinned);
            SkinStyle()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &p, &grid);
        }
        {
            QPainter p(&base);
            SkinStyle()->baseStyle()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &p, &grid);
        }
        EXPECT_EQ(skinned, base) << int(r.state) << " " << r.alternate;
    }
}

// Painted cells are kept and copied when the same cell comes again: after an edit and after
// a column is narrowed the grid must show what a grid that never painted before shows.
TEST_F(SkinControlTest, CachedCellsFollowEditsAndColumnWidths)
{
    const auto fill = [](QStandardItemModel& model) {
        for (int r = 0; r < 8; ++r)
            model.appendRow({new QStandardItem(QStringLiteral("600000")),
                             new QStandardItem(QStringLiteral("稳健增长一号证券投资基金管理有限公司")),
                             new QStandardItem(QStringLiteral("买入"))});
    };
    const auto show = [](QTableView& grid, QStandardItemModel& model, int width) {
        grid.setModel(&model);
        grid.resize(520, 240);
        grid.setPalette(SkinPalette());
        SkinControl(&grid);
        grid.setColumnWidth(1, width);
        grid.show();
    };
    const auto shot = [](QTableView& grid) {
        grid.viewport()->repaint();
        return grid.viewport()->grab().toImage();
    };
    QStandardItemModel model;
    fill(model);
    QTableView grid;
    show(grid, model, 200);
    ASSERT_NE(qobject_cast<TSkinGridDelegate*>(grid.itemDelegate()), nullptr);
    const QImage before = shot(grid);
    EXPECT_EQ(shot(grid), before) << "a repaint from the cache";

    const struct {
        const char* what;
        std::function<void(QStandardItemModel&, QTableView&)> change;
        int width;
    } cases[] = {
        {"an edited code", [](QStandardItemModel& m, QTableView&) { m.item(2, 0)->setText(QStringLiteral("600036")); }, 200},
        {"an edited name", [](QStandardItemModel& m, QTableView&) { m.item(4, 1)->setText(QStringLiteral("浦发银行")); },
         200},
        {"a narrower column", [](QStandardItemModel&, QTableView& g) { g.setColumnWidth(1, 120); }, 120},
        {"a wider column", [](QStandardItemModel&, QTableView& g) { g.setColumnWidth(1, 260); }, 260},
    };
    QStandardItemModel mirror;
    fill(mirror);
    for (const auto& c : cases) {
        c.change(model, grid);
        QTableView fresh;
        c.change(mirror, fresh);
        show(fresh, mirror, c.width);
        const QImage now = shot(grid);
        EXPECT_NE(now, before) << c.what;
        EXPECT_EQ(now, shot(fresh)) << c.what;
    }
}

// A screen first painted from glyphs blended once on their cell's fill shows what the same
// cells drawn glyph by glyph show (a repaint draws each cell again for its picture), in the
// desk's CJK fonts and in a Latin font whose Chinese falls back to another; and after the
// grid's font or a cell's colour changes, what a fresh grid shows.
TEST_F(SkinControlTest, CellsSetFromBlendedGlyphsShowWhatDrawnGlyphsShow)
{
    const struct {
        const char* text;
        Qt::Alignment align;
        const char* ink;  // a colour the model chose, else the palette's
    } cells[] = {
        {"600000", Qt::AlignLeft, nullptr},
        {"1557900.25", Qt::AlignRight, nullptr},
        {"测试证券98765", Qt::AlignLeft, nullptr},
        {"稳健增长一号证券投资基金管理有限公司", Qt::AlignLeft, nullptr},  // elided
        {"中国平安(A股)", Qt::AlignHCenter, "#c00000"},
        {"WWMMww//\\111", Qt::AlignLeft, nullptr},  // glyphs whose edges share pixels
        {"川川川圆圆圆", Qt::AlignRight, "#0000ff"},
        {"e\u0301t\u00e9", Qt::AlignLeft, nullptr},  // shaped: the layout's
    };
    QFont latin(QStringLiteral("DejaVu Sans"));
    latin.setPixelSize(12);
    const QFont fonts[] = {SkinFont(QStringLiteral("宋体"), 12), SkinFont(QStringLiteral("微软雅黑"), 13, true), latin};
    const auto fill = [&cells](QStandardItemModel& model) {
        for (const auto& c : cells) {
            auto* item = new QStandardItem(QString::fromUtf8(c.text));
            item->setTextAlignment(c.align | Qt::AlignVCenter);
            if (c.ink)
                item->setForeground(QColor(QString::fromLatin1(c.ink)));
            model.appendRow({item, new QStandardItem(QStringLiteral("买入"))});
        }
    };
    const auto show = [](QTableView& grid, QStandardItemModel& model, const QFont& font) {
        grid.setModel(&model);
        grid.setFont(font);
        grid.resize(360, 260);
        grid.setPalette(SkinPalette());
        SkinControl(&grid);
        grid.setColumnWidth(0, 170);
        // The same rows on screen in every font.
        grid.verticalHeader()->hide();
        grid.verticalHeader()->setMinimumSectionSize(1);
        grid.verticalHeader()->setDefaultSectionSize(24);
        grid.horizontalHeader()->setFixedHeight(24);
        grid.show();
        grid.selectRow(2);
    };
    const auto shot = [](QTableView& grid) {
        grid.viewport()->repaint();
        return grid.viewport()->grab().toImage();
    };
    for (const QFont& font : fonts) {
        const std::string name = font.family().toStdString() + (font.bold() ? " bold" : "");
        QStandardItemModel model;
        fill(model);
        QTableView grid;
        show(grid, model, font);
        ASSERT_NE(qobject_cast<TSkinGridDelegate*>(grid.itemDelegate()), nullptr);
        const QImage first = shot(grid);
        EXPECT_EQ(first, shot(grid)) << name << ": drawn again";
        EXPECT_EQ(first, shot(grid)) << name << ": copied";

        // The same grid in another font and with other colours: nothing blended before shows.
        const QFont other = SkinFont(QStringLiteral("宋体"), font.pixelSize() == 12 ? 14 : 12);
        grid.setFont(other);
        model.item(0)->setForeground(QColor(0, 128, 0));
        grid.selectRow(5);
        QStandardItemModel mirror;
        fill(mirror);
        mirror.item(0)->setForeground(QColor(0, 128, 0));
        QTableView fresh;
        show(fresh, mirror, other);
        fresh.selectRow(5);
        const QImage changed = shot(grid);
        EXPECT_NE(changed, first) << name;
        EXPECT_EQ(changed, shot(fresh)) << name << ": beside a fresh grid";
        EXPECT_EQ(changed, shot(fresh)) << name << ": beside a fresh grid drawn again";
    }
}

// More pictures than the cache's budget holds (48 cells of 240 KB against 8 MB): the older ones
// give way while the screen is painted, and every repaint still shows what a direct paint does.
// What a skinned grid's cell reads as drawn: the text its fast paths set from glyphs, from
// blended glyph pictures or from a kept picture of the cell (the grid painted twice first), in
// the desk's fill and in a colour the model chose.
TEST_F(SkinControlTest, SkinnedCellsReadAsTheyAreDrawn)
{
    const struct {
        const char* text;
        Qt::Alignment align;
        bool ownFill;
    } cells[] = {
        {"600000", Qt::AlignLeft, false}, {"浦发银行", Qt::AlignLeft, false},     {"1,557,900.25", Qt::AlignRight, false},
        {"7.850", Qt::AlignRight, false}, {"1,009,000.00", Qt::AlignRight, true}, {"测试证券98765", Qt::AlignLeft, true},
    };
    QStandardItemModel model;
    for (const auto& c : cells) {
        auto* item = new QStandardItem(QString::fromUtf8(c.text));
        item->setTextAlignment(c.align | Qt::AlignVCenter);
        if (c.ownFill)
            item->setBackground(QColor(200, 230, 255));
        model.appendRow(item);
    }
    QTableView grid;
    grid.setModel(&model);
    grid.resize(260, 220);
    grid.setColumnWidth(0, 150);
    grid.setPalette(SkinPalette());
    SkinControl(&grid);
    ASSERT_NE(qobject_cast<TSkinGridDelegate*>(grid.itemDelegate()), nullptr);
    grid.show();
    for (int pass = 0; pass < 2; ++pass)
        grid.viewport()->grab();
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(testing_support::DrawnIn(&grid, model.index(r, 0)).text, QString::fromUtf8(cells[r].text))
            << cells[r].text;
}

TEST_F(SkinControlTest, CachedCellsBeyondTheBudgetKeepShowingTheirTexts)
{
    QStandardItemModel model;
    for (int r = 0; r < 48; ++r)
        model.appendRow(new QStandardItem(QStringLiteral("证券%1").arg(r)));
    QTableView grid;
    grid.setModel(&model);
    grid.setPalette(SkinPalette());
    SkinControl(&grid);
    grid.verticalHeader()->setDefaultSectionSize(60);
    grid.setColumnWidth(0, 1000);
    grid.resize(1100, 48 * 60 + 40);
    grid.show();
    ASSERT_NE(qobject_cast<TSkinGridDelegate*>(grid.itemDelegate()), nullptr);
    const auto shot = [&grid] {
        grid.viewport()->repaint();
        return grid.viewport()->grab().toImage();
    };
    const QImage direct = shot();  // every cell seen once: drawn straight away
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(shot(), direct) << "pass " << pass;
    model.item(3)->setText(QStringLiteral("浦发银行"));
    model.item(40)->setText(QStringLiteral("证券3"));
    const QImage edited = shot();
    EXPECT_NE(edited, direct);
    QStandardItemModel mirror;
    for (int r = 0; r < 48; ++r)
        mirror.appendRow(new QStandardItem(model.item(r)->text()));
    QTableView fresh;
    fresh.setModel(&mirror);
    fresh.setPalette(SkinPalette());
    SkinControl(&fresh);
    fresh.verticalHeader()->setDefaultSectionSize(60);
    fresh.setColumnWidth(0, 1000);
    fresh.resize(grid.size());
    fresh.show();
    fresh.viewport()->repaint();
    EXPECT_EQ(edited, fresh.viewport()->grab().toImage());
}

// The colour of a skin picture of the stand-in library (each is one flat colour).
QColor PictureColor(const char* key)
{
    const QImage* picture = GetSkinGraphic(key);
    return picture ? picture->pixelColor(0, 0) : QColor();
}

TEST_F(SkinControlTest, ToolBarOutsideAMainWindowAndTabStripShowTheirPictures)
{
    QWidget host;
    host.resize(400, 200);
    auto* layout = new QVBoxLayout(&host);
    auto* bar = new QToolBar(&host);
    bar->addAction(QStringLiteral("刷新"));
    layout->addWidget(bar);
    auto* tabs = new QTabWidget(&host);
    tabs->addTab(new QWidget, QStringLiteral("持仓"));
    tabs->addTab(new QWidget, QStringLiteral("委托"));
    layout->addWidget(tabs);
    SkinControl(&host);
    host.show();
    const QImage shot = host.grab().toImage();
    // Right of the last action and right of the last tab nothing else paints.
    const QPoint inBar = bar->mapTo(&host, QPoint(bar->width() - 10, bar->height() / 2));
    EXPECT_EQ(shot.pixelColor(inBar), PictureColor("png.toolbar.bg"));
    const QRect lastTab = tabs->tabBar()->tabRect(1);
    const QPoint inStrip = tabs->mapTo(&host, QPoint(tabs->width() - 10, tabs->tabBar()->y() + lastTab.bottom() - 6));
    EXPECT_EQ(shot.pixelColor(inStrip), PictureColor("png.pagecontrol.bg"));
    const QPoint belowStrip = tabs->mapTo(&host, QPoint(tabs->width() - 10, tabs->tabBar()->y() + lastTab.bottom()));
    EXPECT_NE(shot.pixelColor(belowStrip), PictureColor("png.pagecontrol.bg"))
        << "the strip ends 2 pixels above the tabs' bottom";
}

TEST_F(SkinControlTest, BitmapButtonWithoutAGlyphEndsInThePlainButtonsRightPiece)
{
    QWidget host;
    auto* plain = new QPushButton(QStringLiteral("确定"), &host);
    plain->setGeometry(0, 0, 75, 25);
    SetBitmapButton(plain);
    auto* glyph = new QPushButton(QIcon(QPixmap(16, 16)), QStringLiteral("取消"), &host);
    glyph->setGeometry(0, 30, 75, 25);
    auto* button = new QPushButton(QStringLiteral("查询"), &host);
    button->setGeometry(0, 60, 75, 25);
    SkinControl(&host);
    host.show();
    const QImage shot = host.grab().toImage();
    // Left edge and right edge of each face (pieces are 6 wide, 25 high: no scaling).
    EXPECT_EQ(shot.pixelColor(2, 12), PictureColor("png.bitbtn.normal.left"));
    EXPECT_EQ(shot.pixelColor(72, 12), PictureColor("png.button.normal.right"));
    EXPECT_EQ(shot.pixelColor(72, 31), PictureColor("png.bitbtn.normal.right")) << "above the glyph";
    EXPECT_EQ(shot.pixelColor(2, 72), PictureColor("png.button.normal.left"));
}

TEST_F(SkinControlTest, StatusBarItemsGetTheSeparatorAtTheirRightEdge)
{
    QWidget host;
    auto* bar = new QStatusBar(&host);
    auto* item = new QLabel(QStringLiteral("就绪"));
    bar->addWidget(item);
    SkinControl(&host);
    // The bar asks for an item's frame with the item widget, as QStatusBar's paint does.
    QImage canvas(200, 27, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QStyleOption opt;
    opt.rect = QRect(0, 0, 98, 27);
    {
        QPainter p(&canvas);
        bar->style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &opt, &p, item);
    }
    EXPECT_EQ(canvas.pixelColor(98, 0), PictureColor("png.common.statusbar.bg"));
    EXPECT_EQ(canvas.pixelColor(50, 10).alpha(), 0) << "the panel itself stays the bar's";
}

TEST_F(SkinControlTest, ButtonFiresOnlyWhenReleasedOverItself)
{
    QWidget host;
    auto* order = new QPushButton(QStringLiteral("买入"), &host);
    order->setGeometry(10, 10, 75, 25);
    auto* other = new QLineEdit(&host);
    other->setGeometry(10, 50, 100, 22);
    SkinControl(&host);
    host.show();
    QSignalSpy clicked(order, &QPushButton::clicked);

    QTest::mousePress(order, Qt::LeftButton, {}, QPoint(5, 5));
    other->setFocus(Qt::OtherFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(order, &out);
    QTest::mouseRelease(order, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(clicked.count(), 0) << "losing the focus while held down never fires";

    QTest::mousePress(order, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(order, Qt::LeftButton, {}, QPoint(-20, 5));
    EXPECT_EQ(clicked.count(), 0);

    order->setFocus(Qt::OtherFocusReason);
    QTest::keyPress(order, Qt::Key_Space);
    QCoreApplication::sendEvent(order, &out);
    QTest::keyRelease(order, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseClick(order, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SkinControlTest, OnlyTaggedPanelsPaintTheBarPicture)
{
    QWidget host;
    host.resize(200, 100);
    auto* tagged = new QWidget(&host);
    tagged->setProperty("Tag", 1001);
    tagged->setGeometry(0, 0, 100, 40);
    auto* plain = new QWidget(&host);
    plain->setGeometry(0, 50, 100, 40);
    SkinControl(&host);
    const QImage shot = host.grab().toImage();
    const QColor bar = GetSkinGraphic("png.toolbar.bg")->pixelColor(0, 0);
    EXPECT_EQ(shot.pixelColor(50, 20), bar);
    EXPECT_NE(shot.pixelColor(50, 70), bar);
}

// An up-down beside an edit shows only its arrows and asks no more room than they take.
TEST_F(SkinControlTest, AnUpDownAsksTheRoomOfItsArrows)
{
    QWidget form;
    form.setFont(SkinFont(QStringLiteral("宋体"), 12));
    auto* arrows = new TKwUpDown(&form);
    arrows->setRange(0, 200);
    arrows->setValue(100);
    arrows->setFixedSize(17, 22);
    SkinControl(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QStyleOptionSpinBox opt;
    opt.initFrom(arrows);
    opt.buttonSymbols = arrows->buttonSymbols();
    opt.subControls = QStyle::SC_All;
    const QRect up = arrows->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, arrows);
    EXPECT_GT(up.width(), 0) << "its arrows show";
    EXPECT_LE(arrows->minimumSizeHint().width(), 17);
    EXPECT_LE(arrows->minimumSizeHint().height(), 22);
    EXPECT_EQ(arrows->focusPolicy(), Qt::NoFocus);
}

// A date picker dropping a calendar is one box, enabled or not: the skin's drop-down at its
// right edge inside its frame, as a drop-down box has it, its edit beside the drop-down.
TEST_F(SkinControlTest, ADatePickerDrawsItsDropDownInsideItsBox)
{
    for (const bool enabled : {true, false}) {
        QWidget form;
        form.setFont(SkinFont(QStringLiteral("宋体"), 12));
        auto* picker = new TKwDateTimePicker(&form);
        picker->setGeometry(10, 10, 120, 22);
        picker->setEnabled(enabled);
        // The desk's own style, as the program sets it for every widget.
        for (QWidget* w : QList<QWidget*>{picker} + picker->findChildren<QWidget*>())
            w->setStyle(SkinStyle());
        SkinControl(&form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QImage* drop = GetSkinGraphic("png.combox.normal");
        ASSERT_TRUE(drop);
        const QImage shot = picker->grab().toImage();
        const QRect dropped(picker->width() - drop->width(), 0, drop->width(), picker->height() - 1);
        EXPECT_EQ(shot.pixelColor(dropped.center()), drop->pixelColor(0, 0)) << (enabled ? "enabled" : "disabled");
        EXPECT_LE(picker->findChild<QLineEdit*>()->geometry().right(), dropped.left()) << (enabled ? "enabled" : "disabled");
    }
}

TEST_F(SkinControlTest, SkinLibraryErrorsRaiseAtAttach)
{
    testing_support::ScopedProgramDir empty;
    QPushButton button;
    EXPECT_THROW(SkinControl(&button), KwError);
}

}  // namespace

#include "test_tnskinsubclass.moc"
