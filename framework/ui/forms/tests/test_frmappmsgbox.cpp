/*
 * Checks the layout, text cutting and answers of three message boxes, with one, two and three
 * buttons. Layout tests build a box, call SetMessage and read the geometry without showing it,
 * since SetMessage does the placing. Tests of answers go through the blocking Show functions, with
 * a WhenModal callback armed beforehand that presses a key or button to end the box. Expected
 * positions are computed from the measured label, so they hold for whatever font is in use.
 */
#include "framework/ui/forms/frmappmsgbox.h"

#include "framework/data/common/gbktext.h"
#include "framework/ui/forms/kwtitlebutton.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

// Has no helpers of its own; it keeps the skin alive for the length of each test, as the boxes and
// GetSkinGraphic draw on it.
class MsgBoxTest : public ::testing::Test {
protected:
    ProbeSkin skin;
};

// Measures the text wrapped at 500 pixels. The rectangle's height of 1 << 20 is just room enough
// never to limit the result.
int WrappedHeight(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).boundingRect(QRect(0, 0, 500, 1 << 20), Qt::TextWordWrap, text).height();
}

// The label is centred in 272 pixels but never starts left of 65: a width of 100 gives x = 86, a
// width of 200 would give 36 and so becomes 65. An empty message keeps the same minimum box, with
// the button at (280 - 75) / 2 = 102.
TEST_F(MsgBoxTest, OneLineIsCentredAtTop37AndNeverNarrowerThan280)
{
    for (const QString& msg : {QStringLiteral("a"), QStringLiteral("保存成功"), QString()}) {
        TfrmAppMsgBox box;
        box.SetMessage(msg);
        const QLabel* label = box.lblcaption;
        EXPECT_EQ(label->y(), 37);
        EXPECT_EQ(label->x(), qMax(65, (272 - label->width()) / 2));
        EXPECT_EQ(box.ClientWidth(), 280);
        EXPECT_EQ(box.btnOK->x(), (280 - 75) / 2);
        EXPECT_FALSE(box.lblDetail->isVisibleTo(&box));
    }
}

// Past the minimum width the box follows the label and leaves 50 pixels to its right, and the
// button is centred in the new width.
TEST_F(MsgBoxTest, WideLineWidensTheBox)
{
    TfrmAppMsgBox box;
    const QString msg(40, QChar(0x59D4));
    box.SetMessage(msg);
    const QLabel* label = box.lblcaption;
    EXPECT_EQ(label->text(), msg);
    EXPECT_EQ(box.ClientWidth(), label->x() + label->width() + 50);
    EXPECT_EQ(box.btnOK->x(), (box.ClientWidth() - 75) / 2);
}

// With several lines the label is not centred across but stays at x = 65, and its middle sits at y
// = 44 however high it gets.
TEST_F(MsgBoxTest, SeveralLinesMoveTheLabelLeft)
{
    TfrmAppMsgBox box;
    box.SetMessage(QStringLiteral("第一行\n第二行\n第三行"));
    EXPECT_EQ(box.lblcaption->x(), 65);
    EXPECT_EQ(box.lblcaption->y(), 44 - box.lblcaption->height() / 2);
}

TEST_F(MsgBoxTest, LongTextIsCutOnACharacterAndOffersTheWhole)
{
    // The leading one-byte letter puts the two-byte characters at odd offsets in GBK, so a cut at
    // an even byte count would split one of them.
    const QString whole = QStringLiteral("a") + QString(3000, QChar(0x4E2D));
    TfrmAppMsgBox box;
    box.SetMessage(whole);
    // The cut text is one line; the label breaks it again where the screen ends.
    const QString shown = box.lblcaption->text().remove(QLatin1Char('\n'));
    // Asserted rather than expected, because chopped(3) below is only right if the dots are there.
    ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(box.lblDetail->isVisibleTo(&box));
    const QString kept = shown.chopped(3);
    EXPECT_TRUE(whole.startsWith(kept));
    EXPECT_EQ(GbkDecode(GbkEncode(kept)), kept) << "no half character";
    // The first prefix that no longer fits four lines: one character less still fits.
    const int line = WrappedHeight(box.lblcaption, QStringLiteral("Ag"));
    EXPECT_GT(WrappedHeight(box.lblcaption, shown), 4 * line);
    EXPECT_LE(WrappedHeight(box.lblcaption, kept.chopped(1) + QStringLiteral("...")), 4 * line);
    EXPECT_EQ(box.lblDetail->x(), box.ClientWidth() - box.lblDetail->width() - 20);

    QString detail;
    // Clicking the detail label opens a second modal box, which must hold the uncut text. Copy is
    // clicked before OK, since OK ends that box.
    WhenModal([&detail](QWidget* w) {
        detail = Child<QPlainTextEdit>(w, "mmoMsg")->toPlainText();
        Child<QPushButton>(w, "btnCopy")->click();
        Child<QPushButton>(w, "btnOK")->click();
    });
    QTest::mouseClick(box.lblDetail, Qt::LeftButton);
    EXPECT_EQ(detail, whole);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
}

// The match is on the whole caption: a trailing space is enough to get the action picture instead
// of the error one.
TEST_F(MsgBoxTest, ErrorCaptionShowsTheErrorPictureOnlyWhenExact)
{
    // Expected and shown pictures are both brought to ARGB32, as images in different formats
    // compare unequal.
    const QImage error = GetSkinGraphic("png.MsgBox.Erro")->convertToFormat(QImage::Format_ARGB32);
    const QImage action = GetSkinGraphic("png.MsgBox.Action")->convertToFormat(QImage::Format_ARGB32);
    const struct {
        QString caption;
        const QImage* picture;
    } cases[] = {{QStringLiteral("错误"), &error}, {QStringLiteral("错误 "), &action}, {QStringLiteral("提示"), &action}};
    for (const auto& c : cases) {
        QImage shown;
        QString caption;
        WhenModal([&](QWidget* w) {
            shown = Child<QLabel>(w, "img1")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            caption = w->windowTitle();
            // The key goes to the focused button, or to the box itself if nothing has the focus.
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
        });
        ShowMessageBox(QStringLiteral("消息"), c.caption);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(shown, *c.picture) << c.caption.toStdString();
    }
    QString caption;
    WhenModal([&](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    // Called without a caption, it must supply the error caption by itself.
    ShowErrorBox(QStringLiteral("出错了"));
    EXPECT_EQ(caption, QStringLiteral("错误"));
}

// Default button 1 is yes and 2 is no, and 0 falls back to yes. Escape and closing the window both
// answer false, whatever the default.
TEST_F(MsgBoxTest, YesNoAnswersByKeyboardAndClick)
{
    enum Action { Enter, Escape, ClickYes, ClickNo, CloseButton };
    const struct {
        int defaultButton;
        Action action;
        bool result;
    } cases[] = {{1, Enter, true},    {2, Enter, false},   {0, Enter, true},       {1, Escape, false},
                 {2, ClickYes, true}, {1, ClickNo, false}, {1, CloseButton, false}};
    for (const auto& c : cases) {
        WhenModal([&c](QWidget* w) {
            auto* box = static_cast<TfrmAppMsgYesNo*>(w);
            switch (c.action) {
            case Enter:
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
                break;
            case Escape:
                QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
                break;
            case ClickYes:
                QTest::mouseClick(box->btnYes, Qt::LeftButton);
                break;
            case ClickNo:
                QTest::mouseClick(box->btnNo, Qt::LeftButton);
                break;
            case CloseButton:
                // Takes the path of the window's system close command, without going through
                // either button.
                box->SysCommand(SC_CLOSE);
                break;
            }
        });
        EXPECT_EQ(ShowYesNoBox(c.defaultButton, QStringLiteral("确定要撤单吗？")), c.result)
            << c.defaultButton << "/" << c.action;
    }
}

// The captions are read from a shown box, the geometry from one that is only built and given a
// message.
TEST_F(MsgBoxTest, YesNoTextsAndLayout)
{
    QStringList texts;
    WhenModal([&texts](QWidget* w) {
        auto* box = static_cast<TfrmAppMsgYesNo*>(w);
        texts << box->btnYes->text() << box->btnNo->text() << box->windowTitle();
        box->btnYes->click();
    });
    EXPECT_TRUE(ShowYesNoBox(1, QStringLiteral("继续？"), QStringLiteral("询问"), true));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("询问")}));

    TfrmAppMsgYesNo box;
    box.SetMessage(QStringLiteral("第一行\r\n第二行"));
    EXPECT_EQ(box.lblcaption->y(), 25);
    EXPECT_EQ(box.Caption(), QString());
    const int width = box.ClientWidth();
    // The label starts at 80 and has 50 pixels to its right, with 280 as the least width. The two
    // 75-pixel buttons and the gap of 8 are centred together: at 280 they stand at 61 and 144.
    EXPECT_EQ(width, qMax(280, 80 + box.lblcaption->width() + 50));
    EXPECT_EQ(box.btnYes->x(), (width - 75 - 75 - 8) / 2);
    EXPECT_EQ(box.btnNo->x(), box.btnYes->x() + 83);
    EXPECT_EQ(box.ClientHeight(), 25 + box.lblcaption->height() + 40 + 25);
}

// The limit is counted in GBK bytes and applies line by line, so the short second line stays
// whole. 75 Han characters fill 150 bytes; after a leading letter only 74 fit, as one more would
// make 151. A line of 149 bytes is left alone, while one of exactly 150 already gets the dots.
TEST_F(MsgBoxTest, YesNoLinesAreCutAt150BytesOnACharacter)
{
    const QString han(200, QChar(0x4E2D));
    const struct {
        QString line;
        QString shown;
    } cases[] = {
        {han, QString(75, QChar(0x4E2D)) + QStringLiteral("...")},
        {QStringLiteral("a") + han, QStringLiteral("a") + QString(74, QChar(0x4E2D)) + QStringLiteral("...")},
        {QString(149, QLatin1Char('x')), QString(149, QLatin1Char('x'))},
        {QString(150, QLatin1Char('x')), QString(150, QLatin1Char('x')) + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        TfrmAppMsgYesNo box;
        box.SetMessage(c.line + QStringLiteral("\r\nok"));
        // Wider than the screen, the line is also broken to fit; the cut is what counts here.
        QString text = box.lblcaption->text();
        // Breaks added to fit the screen are a bare \n, while the message's own break is \r\n.
        // Removing only a \n without \r before it restores the cut line and keeps the real break.
        text.replace(QRegularExpression(QStringLiteral("(?<!\r)\n")), QString());
        EXPECT_EQ(text, c.shown + QStringLiteral("\r\nok")) << c.line.size();
    }
}

// The results are 1 for yes, 2 for no and 3 for cancel, with the same numbers naming the default
// button. An unknown default such as 9 falls back to yes, and Escape and the close button count as
// cancel.
TEST_F(MsgBoxTest, YesNoCancelResults)
{
    enum Action { Enter, Escape, AltN, ClickCancel, ClickYes, CloseButton };
    const struct {
        int defaultButton;
        Action action;
        int result;
    } cases[] = {{1, Enter, 1}, {2, Enter, 2},       {3, Enter, 3},    {9, Enter, 1},      {1, Escape, 3},
                 {1, AltN, 2},  {1, ClickCancel, 3}, {2, ClickYes, 1}, {1, CloseButton, 3}};
    for (const auto& c : cases) {
        WhenModal([&c](QWidget* w) {
            auto* box = static_cast<TfrmAppYesNoCancel*>(w);
            // Keys go where a user's would: the active box's focused button. On a loaded
            // machine the box can be shown before it is active, so make it so first.
            box->activateWindow();
            QApplication::setActiveWindow(box);
            QWidget* keys = box->focusWidget() ? box->focusWidget() : box;
            // A key that went nowhere must fail the case, not hang the suite.
            QTimer::singleShot(5000, box, [box] {
                // -1 is none of the expected results, so a forced close shows up as a failure.
                // With the box as the timer's context, the callback is dropped if the box is
                // destroyed first.
                if (box->isVisible())
                    box->done(-1);
            });
            switch (c.action) {
            case Enter:
                QTest::keyClick(keys, Qt::Key_Return);
                break;
            case Escape:
                QTest::keyClick(keys, Qt::Key_Escape);
                break;
            case AltN:
                QTest::keyClick(keys, Qt::Key_N, Qt::AltModifier);
                break;
            case ClickCancel:
                QTest::mouseClick(box->btnCancel, Qt::LeftButton);
                break;
            case ClickYes:
                QTest::mouseClick(box->btnYes, Qt::LeftButton);
                break;
            case CloseButton:
                // Press and release are sent to the form at the close button's rectangle, so its
                // own mouse handling is tested rather than a direct call to close.
                QTest::mousePress(box, Qt::LeftButton, {}, box->CloseButton()->GetButtonRect().center());
                QTest::mouseRelease(box, Qt::LeftButton, {}, box->CloseButton()->GetButtonRect().center());
                break;
            }
        });
        EXPECT_EQ(ShowYesNoCancelBox(QStringLiteral("是否保存修改？"), QStringLiteral("询问"), c.defaultButton), c.result)
            << c.defaultButton << "/" << c.action;
    }
}

// Sixty wide characters push the box past its minimum, so the centring is checked on a widened
// box. The row takes 3 x 75 plus two gaps of 8, or 241 pixels, and each button starts 83 after the
// one before.
TEST_F(MsgBoxTest, YesNoCancelButtonsAreCentredInARow)
{
    TfrmAppYesNoCancel box;
    box.SetMessage(QString(60, QChar(0x95EE)));
    const int width = box.ClientWidth();
    EXPECT_GT(width, 280);
    EXPECT_EQ(box.btnYes->x(), (width - 3 * 75 - 16) / 2);
    EXPECT_EQ(box.btnNo->x(), box.btnYes->x() + 83);
    EXPECT_EQ(box.btnCancel->x(), box.btnNo->x() + 83);
}

// A long one-line message keeps every box on the screen: the text breaks, the box grows down.
TEST_F(MsgBoxTest, LongLinesWrapToTheScreenAndGrowTheBox)
{
    // The form owns the widgets that label and below point to, so those pointers are good only as
    // long as the Box lives.
    struct Box {
        std::unique_ptr<TKwForm> form;
        QLabel* label;
        QList<QWidget*> below;  // what must stay under the text
    };
    const std::function<Box(const QString&)> kinds[] = {
        [](const QString& msg) {
            auto box = std::make_unique<TfrmAppMsgBox>();
            box->SetMessage(msg);
            // Read before the form is moved into the result, because box is null afterwards. The
            // move hands over the pointer only, so the widget addresses stay valid.
            QLabel* label = box->lblcaption;
            QList<QWidget*> below{box->btnOK};
            return Box{std::move(box), label, below};
        },
        [](const QString& msg) {
            auto box = std::make_unique<TfrmAppMsgYesNo>();
            box->SetMessage(msg);
            QLabel* label = box->lblcaption;
            // Here the footer panel is checked as a whole instead of the single buttons.
            QList<QWidget*> below{box->pnlFooter};
            return Box{std::move(box), label, below};
        },
        [](const QString& msg) {
            auto box = std::make_unique<TfrmAppYesNoCancel>();
            box->SetMessage(msg);
            QLabel* label = box->lblcaption;
            QList<QWidget*> below{box->btnYes, box->btnNo, box->btnCancel};
            return Box{std::move(box), label, below};
        },
    };
    // Three ways of breaking: Han text, a run of letters without a space, and words with spaces.
    // Each is 140 bytes long in GBK, under the 150 at which the yes/no box cuts a line, so what is
    // tested is wrapping and not cutting.
    const QString messages[] = {
        QString(70, QChar(0x4E2D)),
        QString(140, QLatin1Char('x')),
        QStringLiteral("word ").repeated(28),
    };
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (size_t k = 0; k < std::size(kinds); ++k) {
        for (const QString& msg : messages) {
            const Box box = kinds[k](msg);
            const QString where = QStringLiteral("box %1, %2").arg(k).arg(msg.left(8));
            const int line = QFontMetrics(box.label->font()).height();
            EXPECT_LE(box.form->width(), screenWidth) << where.toStdString();
            EXPECT_LE(box.label->x() + box.label->width(), box.form->ClientWidth()) << where.toStdString();
            EXPECT_GE(box.label->y(), 0) << where.toStdString();
            // A label higher than one line of its font is the sign that the text was wrapped,
            // since the messages hold no line break themselves.
            EXPECT_GT(box.label->height(), line) << where.toStdString() << ": the text broke into lines";
            for (const QWidget* w : box.below) {
                // Mapped to the client area, because a widget's own position is relative to its
                // parent and could not be compared with the label or the client height if that
                // parent were another panel.
                const QPoint at = w->mapTo(box.form->Client(), QPoint(0, 0));
                EXPECT_GE(at.y(), box.label->y() + box.label->height()) << where.toStdString();
                EXPECT_LE(at.y() + w->height(), box.form->ClientHeight()) << where.toStdString();
            }
        }
    }
}

}  // namespace
