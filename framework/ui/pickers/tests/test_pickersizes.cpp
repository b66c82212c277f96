// Pickers and captioned edits laid out by the layouts the windows use: each keeps its caption,
// a box that can be read at its own height, and none lies over another.

#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

enum class Kind { Picker, Dictionary, Edit, StockCode };

struct Made {
    QWidget* control;
    QWidget* box;  // what the user reads and types into
};

Made Make(Kind kind, QWidget* parent, const QString& caption)
{
    switch (kind) {
    case Kind::Picker: {
        auto* c = new TBaseControl(parent);
        c->SetCaption(caption);
        return {c, c->Combo()};
    }
    case Kind::Dictionary: {
        auto* c = new TBcDictionary(parent);
        c->SetCaption(caption);
        return {c, c->Combo()};
    }
    case Kind::Edit: {
        auto* c = new TBcEdit(parent);
        c->SetCaption(caption);
        return {c, c->ValueEdit()};
    }
    case Kind::StockCode: {
        auto* c = new TBcStockCode(parent);
        c->SetCodePosition(TCodePosition::cpLeft);
        return {c, c->CodeEdit()};
    }
    }
    return {};
}

// The layouts of the windows: a row of pickers with lock buttons before a stretch (the basket
// entry's top row), label rows of a grid (the tickets), a narrow column (a side pane).
enum class Layout { RowWithStretch, Grid, Column };

void Place(Layout layout, QWidget& form, const std::vector<Made>& made)
{
    switch (layout) {
    case Layout::RowWithStretch: {
        auto* row = new QHBoxLayout(&form);
        for (const Made& m : made) {
            row->addWidget(m.control);
            row->addWidget(new QPushButton(QStringLiteral("锁定"), &form));
        }
        row->addStretch(1);
        break;
    }
    case Layout::Grid: {
        auto* grid = new QGridLayout(&form);
        for (size_t i = 0; i < made.size(); ++i)
            grid->addWidget(made[i].control, int(i / 2), int(i % 2));
        grid->setRowStretch(int(made.size()), 1);
        break;
    }
    case Layout::Column: {
        auto* column = new QVBoxLayout(&form);
        for (const Made& m : made)
            column->addWidget(m.control);
        column->addStretch(1);
        break;
    }
    }
}

TEST(PickerSizes, EveryControlKeepsItsNaturalSizeInTheWindowsLayouts)
{
    const struct {
        Layout layout;
        QSize window;
        const char* name;
    } layouts[] = {
        {Layout::RowWithStretch, {}, "row of pickers and lock buttons"},  // as wide as it asks
        {Layout::Grid, {640, 200}, "ticket grid"},
        {Layout::Column, {240, 300}, "narrow column"},
    };
    const Kind kinds[] = {Kind::Picker, Kind::Dictionary, Kind::Edit, Kind::StockCode};
    for (const auto& l : layouts) {
        QWidget form;
        std::vector<Made> made;
        int n = 0;
        for (Kind k : kinds)
            made.push_back(Make(k, &form, QStringLiteral("投资类型%1").arg(++n)));
        Place(l.layout, form, made);
        form.resize(l.window.isValid() ? l.window : form.sizeHint());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        for (size_t i = 0; i < made.size(); ++i) {
            QWidget* c = made[i].control;
            const QString what = QString::fromLatin1(l.name) + QStringLiteral(", ") +
                                 QString::fromLatin1(c->metaObject()->className());
            EXPECT_GE(c->width(), c->minimumSizeHint().width()) << what.toStdString();
            EXPECT_EQ(c->height(), c->sizeHint().height()) << what.toStdString();
            EXPECT_GE(made[i].box->width(), 60) << what.toStdString() << ": the box can be read";
            EXPECT_EQ(made[i].box->height(), 22) << what.toStdString();
            EXPECT_TRUE(c->rect().contains(made[i].box->geometry())) << what.toStdString();
            for (size_t j = i + 1; j < made.size(); ++j)
                EXPECT_FALSE(c->geometry().intersects(made[j].control->geometry()))
                    << what.toStdString() << " overlaps " << made[j].control->metaObject()->className();
        }
        // With room to spare, a row gives each its natural width rather than a sliver.
        if (l.layout == Layout::RowWithStretch) {
            for (const Made& m : made)
                EXPECT_GE(m.control->width(), m.control->sizeHint().width()) << m.control->metaObject()->className();
        }
    }
}

// Where a box draws its text, as its style lays it out.
QRect TextPlace(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.subControls = QStyle::SC_All;
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    }
    auto* edit = qobject_cast<QLineEdit*>(box);
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
}

// In the desk's fonts, under its skin and without it: every picker's box holds a line of its
// font, at the forms' designed 22 px where that holds it, and a layout gives the picker what it
// asks as its least, which is the box's height.
TEST(PickerSizes, TheBoxHoldsALineOfItsFontAndALayoutGivesItThatHeight)
{
    const struct {
        const char* family;
        int pixels;
        bool skinned;
        bool designedHolds;  // the 22-px box of the forms holds the line
    } cases[] = {
        {"宋体", 12, true, true},  // the forms' font under the skin
        {"MS Sans Serif", 11, true, true}, {"Arial", 12, true, true},  {"宋体", 14, true, false},
        {"微软雅黑", 16, true, false},     {"宋体", 12, false, false},  // the base style's wider frames
    };
    const Kind kinds[] = {Kind::Picker, Kind::Dictionary, Kind::Edit, Kind::StockCode};
    for (const auto& c : cases) {
        QWidget form;
        form.setFont(SkinFont(QString::fromUtf8(c.family), c.pixels));
        auto* column = new QVBoxLayout(&form);
        std::vector<Made> made;
        for (Kind k : kinds) {
            made.push_back(Make(k, &form, QStringLiteral("投资类型")));
            column->addWidget(made.back().control);
        }
        column->addStretch(1);
        if (c.skinned)
            SkinControl(&form);
        form.resize(320, 400);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        for (const Made& m : made) {
            const std::string what = std::string(c.family) + " " + std::to_string(c.pixels) + "px" +
                                     (c.skinned ? " skinned, " : ", ") + m.control->metaObject()->className();
            const int line = m.box->fontMetrics().height();
            EXPECT_GE(TextPlace(m.box).height(), line) << what << ": the text is cut";
            EXPECT_GE(m.box->height(), m.box->minimumSizeHint().height()) << what;
            if (c.designedHolds)
                EXPECT_EQ(m.box->height(), 22) << what;
            else
                EXPECT_GT(m.box->height(), 22) << what;
            EXPECT_EQ(m.control->height(), m.control->minimumSizeHint().height()) << what;
            EXPECT_EQ(m.control->minimumSizeHint().height(), m.box->height()) << what;
            EXPECT_TRUE(m.control->rect().contains(m.box->geometry())) << what;
        }
    }
}

// The rows of a lone input's picture where its text is inked, inside its frame.
std::pair<int, int> InkedRows(QWidget* input)
{
    const QImage shot = input->grab().toImage();
    int first = -1, last = -1;
    for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = 6; x < shot.width() / 2; ++x)
            if (QColor(shot.pixel(x, y)).lightness() < 120) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return {first, last};
}

// Under the desk's skin the boxes and edits the pickers and forms are made of: an input at its least height shows the same
// ink as a tall one (nothing of its text cut), and in the forms' 12-px font that least height fits their 22-px rows.
TEST(PickerSizes, AnInputAtItsLeastHeightShowsItsWholeText)
{
    const QString text = QStringLiteral("恒远稳健gjpy");
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    } kinds[] = {
        {"line edit", [&](QWidget* p) { return new QLineEdit(text, p); }},
        {"validating edit",
         [&](QWidget* p) {
             auto* e = new TKwEdit(p);
             e->setText(text);
             return e;
         }},
        {"box",
         [&](QWidget* p) {
             auto* b = new QComboBox(p);
             b->addItem(text);
             return b;
         }},
        {"editable box",
         [&](QWidget* p) {
             auto* b = new QComboBox(p);
             b->setEditable(true);
             b->setEditText(text);
             return b;
         }},
        {"spin box",
         [&](QWidget* p) {
             auto* s = new QSpinBox(p);
             s->setSuffix(QStringLiteral("手gj"));
             s->setValue(12);
             return s;
         }},
        {"date",
         [&](QWidget* p) {
             auto* d = new QDateEdit(QDate(2027, 1, 4), p);
             d->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
             return d;
         }},
    };
    const struct {
        const char* family;
        int pixels;
        bool fitsDesignedRow;
    } fonts[] = {{"宋体", 12, true}, {"MS Sans Serif", 11, true}, {"宋体", 15, false}};
    for (const auto& f : fonts)
        for (const auto& k : kinds) {
            QWidget form;
            form.setFont(SkinFont(QString::fromUtf8(f.family), f.pixels));
            QWidget* least = k.make(&form);
            QWidget* tall = k.make(&form);
            SkinControl(&form);
            for (QWidget* w : form.findChildren<QWidget*>())
                w->setFocusPolicy(Qt::NoFocus);  // no text cursor in the picture
            const int height = least->minimumSizeHint().height();
            least->setGeometry(0, 0, 200, height);
            tall->setGeometry(0, 60, 200, 60);
            form.resize(220, 130);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            const std::string what = std::string(k.name) + ", " + f.family + " " + std::to_string(f.pixels) + "px";
            const auto [top, bottom] = InkedRows(least);
            const auto [tallTop, tallBottom] = InkedRows(tall);
            ASSERT_GE(tallTop, 0) << what;
            EXPECT_EQ(bottom - top, tallBottom - tallTop) << what << " at " << height << " px: its text is cut";
            if (f.fitsDesignedRow) {
                EXPECT_LE(height, 22) << what;
            }
        }
}

// A taller row than the box centres it: the picker never stretches its own box nor resizes
// itself behind the layout's back.
TEST(PickerSizes, ABoxKeepsItsHeightInATallerCell)
{
    QWidget form;
    auto* picker = new TBaseControl(&form);
    picker->setGeometry(0, 0, 203, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(picker->height(), 40);
    EXPECT_EQ(picker->Combo()->geometry(), QRect(56, 9, 147, 22))
        << picker->Combo()->geometry().x() << "," << picker->Combo()->geometry().y() << " " << picker->Combo()->width()
        << "x" << picker->Combo()->height();
}

}  // namespace
