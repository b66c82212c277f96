// The confirmation dialog: its layout from the text, and what the operator's answer returns.
#include "orders/services/entrust/frmentrustconfirm.h"

#include "testing/modal.h"

#include <QApplication>
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/screens.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

using namespace orders;

// The widest a line label may get, taken from the screen the test runs on, so the expected values
// hold on other monitors. The product comes before the integer division: 1366 * 3 / 4 gives 1024,
// while 3 / 4 on its own would be 0.
int Quarter3()
{
    return QGuiApplication::primaryScreen()->geometry().width() * 3 / 4;
}

TEST(SplitTextByChar, KeepsTheLastPiece)
{
    // The old entry shows that the list is replaced and not appended to.
    QStringList list{QStringLiteral("stale")};
    SplitTextByChar(QStringLiteral("a\rb\r"), QChar(13), list);
    EXPECT_EQ(list, (QStringList{"a", "b", ""}));
    // A null text still gives one empty piece, not an empty list.
    SplitTextByChar(QString(), QChar(13), list);
    EXPECT_EQ(list, QStringList{QString()});
}

TEST(EntrustConfirm, EmptyTextReturnsFalseUnshown)
{
    ProbeSkin skin;
    // Closes any dialog that would open, so a wrong answer cannot hang the test.
    bool opened = false;
    // The timer can fire only while an event loop runs. A modal dialog would run one; a call that
    // returns at once does not, so the flag stays false.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    closer.start(5);
    EXPECT_FALSE(ShowEntrustConfirm(QString()));
    EXPECT_FALSE(opened);
}

TEST(EntrustConfirm, OneLabelPerLine)
{
    ProbeSkin skin;
    TFrmEntrustConfirm form;
    form.Prepare(QStringLiteral("委托方向：买入\r证券代码：600000   浦发银行\r"), 1, QString(), false,
                 QStringLiteral("委托确认"), true);
    const QList<QLabel*>& lines = form.LineLabels();
    ASSERT_EQ(lines.size(), 3);  // a trailing carriage return adds an empty line
    EXPECT_EQ(lines[0]->text(), QStringLiteral("委托方向：买入"));
    EXPECT_EQ(lines[0]->y(), form.lblCaption->y());  // no title: lines start at its top
    // QRect's bottom() is y + height - 1, hence the + 1. A label at y 40 with height 20 has its
    // bottom at 59, and after the gap of 8 the next line starts at 68.
    EXPECT_EQ(lines[1]->y(), lines[0]->geometry().bottom() + 1 + 8);
    EXPECT_EQ(lines[2]->text(), QString());
    // The empty last line counts too: with its bottom at 99 the client height is 99 + 1 + 8 + 35 +
    // 20 = 163.
    EXPECT_EQ(form.ClientHeight(), lines[2]->geometry().bottom() + 1 + 8 + 35 + 20);
    // isVisibleTo tells whether the child would show once the form does, so the form need not be
    // opened.
    EXPECT_FALSE(form.lblCaption->isVisibleTo(&form));
    EXPECT_EQ(form.btnEnter->x(), 180);
    EXPECT_EQ(form.ClientWidth(), 356);  // never narrower than designed
}

TEST(EntrustConfirm, TitleIconsAndButtons)
{
    ProbeSkin skin;
    TFrmEntrustConfirm form;
    form.Prepare(QStringLiteral("一行"), 3, QStringLiteral("请确认"), true, QStringLiteral("提示"), false);
    EXPECT_EQ(form.Caption(), QStringLiteral("提示"));
    EXPECT_TRUE(form.lblCaption->isVisibleTo(&form));
    // A title pushes the first line down: a title bottom of 49 puts it at 65.
    EXPECT_EQ(form.LineLabels()[0]->y(), form.lblCaption->geometry().bottom() + 1 + 15);
    EXPECT_FALSE(form.imgMsg->isVisibleTo(&form));
    EXPECT_TRUE(form.imgWar->isVisibleTo(&form));
    EXPECT_EQ(form.imgWar->pos(), QPoint(32, 15));
    EXPECT_FALSE(form.btnCancel->isVisibleTo(&form));
    // With btnCancel hidden, btnEnter moves from 180 to 260.
    EXPECT_EQ(form.btnEnter->x(), 260);
}

TEST(EntrustConfirm, ALongLineWrapsAndWidensTheDialog)
{
    ProbeSkin skin;
    TFrmEntrustConfirm form;
    form.Prepare(QString(400, QChar(0x59d4)), 1, QString(), false, QStringLiteral("委托确认"), true);
    QLabel* line = form.LineLabels().first();
    EXPECT_TRUE(line->wordWrap());
    EXPECT_EQ(line->width(), Quarter3());
    // The client width follows the label: a screen 1920 wide gives a label of 1440 and a client
    // width of 1565.
    EXPECT_EQ(form.ClientWidth(), 85 + Quarter3() + 40);
}

TEST(EntrustConfirm, TheAnswerIsReturned)
{
    ProbeSkin skin;
    for (const char* button : {"btnEnter", "btnCancel"}) {
        // Armed before the call, because ShowEntrustConfirm does not return until the dialog is
        // answered.
        WhenModal([&](QWidget* w) { Child<QPushButton>(w, button)->click(); });
        // QByteArray compares the characters; two plain char pointers would compare addresses.
        EXPECT_EQ(ShowEntrustConfirm(QStringLiteral("委托方向：买入")), QByteArray(button) == "btnEnter") << button;
    }
}

TEST(ScreensEntrustConfirm, Confirmation)
{
    TARN_SCREENS_ONLY();
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/skin/skin.xml")))
        GTEST_SKIP() << "the skin is not in the program folder";
    TFrmEntrustConfirm form;
    form.Prepare(QStringLiteral("委托方向：买入\r证券代码：600000   浦发银行\r委托价格：7.85\r委托数量：1,000\r"
                                "委托金额：7,850.00\r账    户：恒远稳健增长混合"),
                 1, QStringLiteral("请确认以下委托"), false, QStringLiteral("委托确认"), true);
    form.show();
    testing_support::SaveScreen(&form, "entrust_confirm.png");
}

}  // namespace
