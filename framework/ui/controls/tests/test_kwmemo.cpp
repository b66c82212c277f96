// The forms' memos at their least size under the desk's skin: two whole lines of text and a
// scroll bar whose arrows and thumb are drawn and whose arrow scrolls.
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kText = QStringLiteral("第一行备注gjpy\n第二行备注gjpy\n第三行备注\n第四行\n第五行\n第六行");

bool Near(QRgb pixel, const QColor& colour, int by)
{
    const QColor c(pixel);
    return qAbs(c.red() - colour.red()) <= by && qAbs(c.green() - colour.green()) <= by &&
           qAbs(c.blue() - colour.blue()) <= by;
}

// Whether a part of a picture holds a pixel of that colour.
bool Holds(const QImage& shot, const QRect& part, const std::function<bool(QRgb)>& is)
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (is(shot.pixel(x, y)))
                return true;
    return false;
}

template <class M>
QAbstractScrollArea* Make(QWidget* parent, bool wraps)
{
    auto* m = new M(parent);
    m->setPlainText(wraps ? kText : kText + QStringLiteral("\n一行长长的备注，比备注框宽得多，只能左右滚动才看得全"));
    if (!wraps)
        m->setLineWrapMode(M::NoWrap);
    return m;
}

TEST(Memo, AtItsLeastSizeShowsTwoWholeLinesAndAScrollBarThatScrolls)
{
    const struct {
        const char* memo;
        std::function<QAbstractScrollArea*(QWidget*)> make;
        const char* family;
        int pixels;
        bool wraps;
        bool fitsDesignedMemo;  // the forms' 48-px memos hold it
    } cases[] = {
        {"memo of the control set", [](QWidget* p) { return Make<TKwMemo>(p, true); }, "宋体", 12, true, true},
        {"plain memo", [](QWidget* p) { return Make<TPlainMemo>(p, true); }, "宋体", 12, true, true},
        {"rich memo", [](QWidget* p) { return Make<TRichMemo>(p, true); }, "宋体", 12, true, true},
        {"plain memo", [](QWidget* p) { return Make<TPlainMemo>(p, true); }, "MS Sans Serif", 11, true, true},
        {"plain memo", [](QWidget* p) { return Make<TPlainMemo>(p, true); }, "微软雅黑", 16, true, false},
        {"plain memo without wrapping", [](QWidget* p) { return Make<TPlainMemo>(p, false); }, "宋体", 12, false, false},
        {"rich memo without wrapping", [](QWidget* p) { return Make<TRichMemo>(p, false); }, "宋体", 12, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.memo) + ", " + c.family + " " + std::to_string(c.pixels) + "px";
        QWidget form;
        form.setFont(SkinFont(QString::fromUtf8(c.family), c.pixels));
        QAbstractScrollArea* least = c.make(&form);
        QAbstractScrollArea* tall = c.make(&form);
        SkinControl(&form);
        for (QWidget* w : form.findChildren<QWidget*>())
            w->setFocusPolicy(Qt::NoFocus);  // no text cursor in the picture
        const QSize size = least->minimumSizeHint();
        least->setGeometry(0, 0, 240, size.height());
        tall->setGeometry(0, size.height() + 10, 240, 200);
        form.resize(260, size.height() + 220);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();

        if (c.fitsDesignedMemo) {
            EXPECT_LE(size.height(), 48) << what;
        }
        // The first two lines are drawn as a tall memo draws them, nothing of them cut.
        const int margin = 4;  // the documents' own margin above the first line
        const QRect twoLines(0, 0, 120, margin + 2 * least->fontMetrics().lineSpacing());
        const QImage shown = least->viewport()->grab().toImage();
        ASSERT_GE(shown.height(), twoLines.height()) << what << " at " << size.height() << " px: the second line is cut";
        EXPECT_EQ(shown.copy(twoLines), tall->viewport()->grab().toImage().copy(twoLines)) << what;

        // Both arrows and the thumb between them are drawn, and the lower arrow scrolls.
        QScrollBar* bar = least->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible()) << what;
        const QImage drawn = bar->grab().toImage();
        const int e = bar->width();
        const auto arrow = [](QRgb p) { return QColor(p).lightness() < 170; };
        const auto thumb = [](QRgb p) { return Near(p, skin::ScrollThumb, 6); };
        EXPECT_TRUE(Holds(drawn, QRect(0, 0, e, e), arrow)) << what << ": the upper arrow";
        EXPECT_TRUE(Holds(drawn, QRect(0, drawn.height() - e, e, e), arrow)) << what << ": the lower arrow";
        EXPECT_TRUE(Holds(drawn, QRect(0, e, e, drawn.height() - 2 * e), thumb)) << what << ": the thumb";
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(e / 2, bar->height() - e / 2));
        EXPECT_GT(bar->value(), 0) << what << ": the lower arrow does not scroll";
        if (!c.wraps) {
            QScrollBar* across = least->horizontalScrollBar();
            EXPECT_TRUE(across->isVisible() && least->rect().contains(across->geometry())) << what;
        }
    }
}

// A form's memo capped at its designed height in a layout still gets its least.
TEST(Memo, ALayoutGivesTheFormsMemoItsLeastHeight)
{
    QWidget form;
    form.setFont(SkinFont(QStringLiteral("宋体"), 12));
    auto* column = new QVBoxLayout(&form);
    auto* memo = new TKwMemo(&form);
    memo->setMaximumHeight(48);
    column->addWidget(memo);
    column->addStretch(1);
    SkinControl(&form);
    form.resize(300, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_GE(memo->height(), memo->minimumSizeHint().height());
    EXPECT_LE(memo->height(), 48);
}

// A one-row memo held at its least height follows the font and frame the skin gives it after it
// is shown, smaller or larger, and stays there however tall its row could grow.
TEST(Memo, AMemoHeldAtItsLeastHeightFollowsTheSkinsFont)
{
    const struct {
        const char* family;
        int pixels;
    } fonts[] = {{"MS Sans Serif", 11}, {"宋体", 12}, {"微软雅黑", 16}};
    for (const auto& f : fonts) {
        const std::string what = std::string(f.family) + " " + std::to_string(f.pixels) + "px";
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        auto* memo = new TKwMemo(&form);
        HoldMemoAtLeastHeight(memo);
        column->addWidget(memo, 1);
        form.resize(300, 300);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The skin reaches the form once it stands.
        form.setFont(SkinFont(QString::fromUtf8(f.family), f.pixels));
        SkinControl(&form);
        QCoreApplication::processEvents();
        column->activate();
        EXPECT_EQ(memo->height(), memo->minimumSizeHint().height()) << what << ", held at " << memo->maximumHeight();
        EXPECT_GE(memo->viewport()->height(), 2 * memo->fontMetrics().lineSpacing()) << what << ": two whole lines";
    }
}

// Its scroll bar's arrows and thumb set its least height too, in the bar's own style, which the
// bar may take on its own.
TEST(Memo, AMemoHeldAtItsLeastHeightFollowsItsScrollBar)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* memo = new TKwMemo(&form);
    HoldMemoAtLeastHeight(memo);
    column->addWidget(memo, 1);
    form.resize(300, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    memo->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 40px; }"));
    QCoreApplication::processEvents();
    column->activate();
    EXPECT_GE(memo->minimumSizeHint().height(), 3 * 40);
    EXPECT_EQ(memo->height(), memo->minimumSizeHint().height());
}

}  // namespace
