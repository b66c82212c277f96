/*
 * Exercises the form helpers against live Qt widgets, from font measuring and text input to tab
 * embedding, header sorting, focus and a refused lock release. A modal call blocks its caller, so
 * the tests register a callback through WhenModal first and then open the box; the callback reads
 * what it needs and closes it. Assertions on what was seen run after the modal call has returned.
 * The lock test also needs a running back office and changes an environment variable and a cached
 * table that the process shares.
 */
#include "framework/ui/forms/kwpublic.h"

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/syspublic.h"
#include "testing/modal.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

// The width must be a whole number no larger than the true average of the 52 letters. If they span
// 317 pixels, 6 passes (312) and 7 fails (364).
TEST(AverageCharSize, LettersAverageAndTextHeight)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    QSize size;
    GetAverageCharSize(font, size);
    const QFontMetrics fm(font);
    EXPECT_GT(size.width(), 0);
    EXPECT_LE(size.width() * 52,
              fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
    EXPECT_EQ(size.height(), fm.height());
}

// Drives the dialog: types `typed` (unless null) and presses the named button.
struct InputDriver {
    // Null leaves the proposed text alone, which lets a case accept the box exactly as it opened.
    // Otherwise the bytes are read as UTF-8.
    const char* typed;
    const char* button;
    // The initialisers from here on let a driver be built from the first two members alone.
    QString seenText{}, seenCaption{}, seenPrompt{};
    int maxLength = 0;
    bool okIsDefault = false;
    // Call it before the function that opens the dialog. The callback keeps a pointer to this
    // driver, so the driver must stay alive until the dialog has closed.
    void Arm()
    {
        WhenModal([this](QWidget* w) {
            auto* edit = Child<QLineEdit>(w, "edtValue");
            // Read before setText below, which replaces the text and drops the selection.
            seenText = edit->selectedText();
            seenCaption = w->windowTitle();
            seenPrompt = Child<QLabel>(w, "lblPrompt")->text();
            maxLength = edit->maxLength();
            okIsDefault = Child<QPushButton>(w, "btnOK")->isDefault();
            if (typed)
                edit->setText(QString::fromUtf8(typed));
            // Comes last because the click ends the dialog, so everything to be seen must have
            // been copied by then.
            Child<QPushButton>(w, button)->click();
        });
    }
};

TEST(InputText, OkStoresTheTextCancelKeepsTheValue)
{
    struct Case {
        const char* typed;
        const char* button;
        bool result;
        const char* value;
    } cases[] = {
        {"新名称", "btnOK", true, "新名称"},
        {nullptr, "btnOK", true, "原值"},
        {"丢弃", "btnCancel", false, "原值"},
    };
    for (const Case& c : cases) {
        // A fresh driver per case, so nothing seen in the previous round can satisfy the checks of
        // this one.
        InputDriver d{c.typed, c.button};
        d.Arm();
        QString value = QStringLiteral("原值");
        EXPECT_EQ(InputTextQuery(QStringLiteral("改名"), QStringLiteral("请输入名称"), value), c.result);
        EXPECT_EQ(value, QString::fromUtf8(c.value));
        EXPECT_EQ(d.seenText, QStringLiteral("原值"));  // the value comes selected
        EXPECT_EQ(d.seenCaption, QStringLiteral("改名"));
        EXPECT_EQ(d.seenPrompt, QStringLiteral("请输入名称"));
        // An untouched QLineEdit allows 32767 characters, so 255 shows that the dialog sets its
        // own limit.
        EXPECT_EQ(d.maxLength, 255);
        EXPECT_TRUE(d.okIsDefault);
    }
}

// The variable holds a different text from the default. Pressing OK without typing therefore tells
// which of the two filled the box, and the default must win and overwrite the variable.
TEST(InputText, BoxStartsFromTheDefaultUnderTheApplicationTitle)
{
    // This title is shared by the whole process and stays set for tests that run later.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("投资交易"));
    InputDriver d{nullptr, "btnOK"};
    d.Arm();
    QString value = QStringLiteral("旧");
    EXPECT_TRUE(InputTextBox(value, QStringLiteral("默认"), QStringLiteral("数量")));
    EXPECT_EQ(value, QStringLiteral("默认"));
    EXPECT_EQ(d.seenCaption, QStringLiteral("投资交易"));
}

TEST(DebugMessage, TopmostBoxTitledDebugInfo)
{
    QString title;
    bool topmost = false;
    WhenModal([&](QWidget* w) {
        title = w->windowTitle();
        topmost = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Closing the box is what lets ShowDebugMessage return.
        w->close();
    });
    ShowDebugMessage(QStringLiteral("行数=3"));
    EXPECT_EQ(title, QStringLiteral("调试信息"));
    EXPECT_TRUE(topmost);
    ShowDebugMessage(QString());  // nothing is shown: would block here otherwise
}

TEST(EmbedForm, FillsTheTabPageWithoutBorder)
{
    QTabWidget tabs;
    // Created without a parent; addTab takes it over, and the embedded form then hangs below it,
    // so both go when tabs leaves scope.
    auto* page = new QWidget;
    tabs.addTab(page, QStringLiteral("页"));
    tabs.resize(400, 300);
    auto* form = new TKwForm;
    EmbedFormInTab(form, page);
    tabs.show();
    // Lets the pending show and layout events run, so the page has its final size before the
    // geometries are compared.
    QApplication::processEvents();
    EXPECT_EQ(form->parentWidget(), page);
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), page->rect());
}

// Clicks on the titles as the mouse gives them: the first click on a column sorts it ascending,
// the next one the other way, another column starts ascending again.
TEST(SortOnTitleClick, FirstClickAscendsAndTheNextReverses)
{
    QStandardItemModel model(3, 2);
    QTableView view;
    view.setModel(&model);
    view.horizontalHeader()->setSectionsClickable(true);
    view.resize(300, 200);
    std::vector<std::pair<int, Qt::SortOrder>> sorts;
    SortOnTitleClick(view.horizontalHeader(), [&](int column, Qt::SortOrder order) { sorts.emplace_back(column, order); });
    view.show();
    // Section positions and mouse events need a window that is really on screen, so the test stops
    // here if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QHeaderView* h = view.horizontalHeader();
    // Aims at the middle of the title, since a press near a section's edge would grab the resize
    // handle instead of clicking.
    const auto click = [&](int column) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    };
    click(1);
    click(1);
    click(1);
    click(0);
    // Three clicks on column 1 show that the order toggles back, and the click on column 0 shows
    // that the toggle belongs to the column and is not carried over.
    const std::vector<std::pair<int, Qt::SortOrder>> expected{
        {1, Qt::AscendingOrder}, {1, Qt::DescendingOrder}, {1, Qt::AscendingOrder}, {0, Qt::AscendingOrder}};
    EXPECT_EQ(sorts, expected);
    // The arrow has to agree with the last order reported, here column 0 ascending.
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), 0);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST(TrySetFocus, QuietOnControlsThatCannotTakeIt)
{
    QWidget w;
    auto* edit = new QLineEdit(&w);
    auto* off = new QLineEdit(&w);
    off->setEnabled(false);
    w.show();
    QApplication::processEvents();
    // Null and the disabled box go first, so the last call also proves that neither attempt
    // disturbs a later valid one.
    TrySetFocus(nullptr);
    TrySetFocus(off);
    TrySetFocus(edit);
    // Asks the window for its own focus child, which does not require the window to be the active
    // one on the desktop.
    EXPECT_EQ(w.focusWidget(), edit);
}

}  // namespace

// A lock release the back office refuses is told in the "提示" box, as the window would show it.
TEST(RecordLockRelease, RefusalsAreShownInTheHintBox)
{
    // A null array means the variable did not exist, which differs from one set to empty; the end
    // of the test relies on that difference.
    const QByteArray session = qgetenv("vc_session_id");
    qunsetenv("vc_session_id");
    {
        // The inner block destroys the back office before the session variable is put back.
        testing_support::BackOfficeFixture office;
        ASSERT_EQ(testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser,
                                            testing_support::BackOfficeFixture::kPassword),
                  0);
        // The station speaks for zhangwei, as after the shell's login: the gate writes nothing
        // for one that speaks for nobody.
        office.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 2);
        // The update alone changes only the table; the refresh that follows brings the cached copy
        // in line before the lock calls.
        office.exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 70026"));
        RefreshMemStore(QStringLiteral("tsysparameter"));
        QString title, text;
        WhenModal([&](QWidget* w) {
            title = w->windowTitle();
            // Joins the text of all labels, so the check does not depend on which one carries the
            // message.
            for (QLabel* l : w->findChildren<QLabel*>())
                text += l->text();
            w->close();
        });
        // The empty table name is what gets refused. The next call differs only in naming a table,
        // and it succeeds with no callback waiting for a box.
        EXPECT_FALSE(ReleaseRecordLockOrTell(QString(), QStringLiteral("600000SS"), 2, 1));
        EXPECT_EQ(title, QStringLiteral("提示"));
        EXPECT_TRUE(text.contains(QStringLiteral("释放锁的表未知。"))) << text.toStdString();
        EXPECT_TRUE(ReleaseRecordLockOrTell(QStringLiteral("tstockinfo"), QStringLiteral("600000SS"), 2, 1));
        office.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 70026"));
        RefreshMemStore(QStringLiteral("tsysparameter"));  // the cache outlives this back office
        // Ends the session opened by AtmiJoin while the back office is still there.
        testing_support::Atmi().tpterm();
    }
    if (!session.isNull())
        qputenv("vc_session_id", session);
}
