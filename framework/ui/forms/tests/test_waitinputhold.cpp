// Input while a dataset waits on the user-interface thread: the waiting form stays live,
// other forms' clicks are held and run after the caller has its reply, and dialogs opened
// during the wait take their input. Clicks are queued through the window system and the
// replies are ordered by delays the back office is told to make.

#include "framework/ui/forms/waitinputhold.h"

#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using testing_support::ClickQueued;

namespace {

struct TLayoutCase {
    const char* name;
    bool mdi;  // both forms MDI children of one main window, else two top-level windows
};

// Two forms side by side, each with a button; the main window owns them when there is one.
struct TTwoForms {
    std::unique_ptr<QMainWindow> host;
    std::unique_ptr<QWidget> ownA, ownB;
    QWidget* a = nullptr;
    QWidget* b = nullptr;

    explicit TTwoForms(bool mdi)
    {
        auto make = [](const char* caption) {
            auto* form = new QWidget;
            form->setWindowTitle(QString::fromUtf8(caption));
            form->resize(300, 160);
            return form;
        };
        a = make("持仓");
        b = make("委托");
        if (mdi) {
            host = std::make_unique<QMainWindow>();
            auto* area = new QMdiArea;
            host->setCentralWidget(area);
            area->addSubWindow(a);
            area->addSubWindow(b);
            host->resize(800, 300);
            host->show();
            a->show();
            b->show();
            area->tileSubWindows();
        } else {
            ownA.reset(a);
            ownB.reset(b);
            a->show();
            b->move(400, 0);
            b->show();
        }
    }
    bool Exposed() const
    {
        return QTest::qWaitForWindowExposed(host ? host.get() : a) && (host || QTest::qWaitForWindowExposed(b));
    }
};

QPushButton* Button(QWidget* form, const char* text, int y)
{
    auto* button = new QPushButton(QString::fromUtf8(text), form);
    button->setGeometry(10, y, 140, 36);
    button->show();
    return button;
}

class WaitInputHold : public testing_support::JoinedBackOfficeTest, public ::testing::WithParamInterface<TLayoutCase> {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        TWaitInputHold::Install();
        bo_.office().delayService(QStringLiteral("EXECSQL"), 300);
        bo_.office().delayService(QStringLiteral("EXECSQLHIS"), 2000);
    }
    void TearDown() override
    {
        bo_.office().clearServiceOverrides();
        JoinedBackOfficeTest::TearDown();
    }
};

// The quick reply is ready at 300 ms; the other form's click would start a 2 s query. The
// quick query's caller gets its reply first, the other form's clicks run after it in their
// order, and a click on the waiting form itself is handled during the wait.
TEST_P(WaitInputHold, AnotherFormsClicksRunAfterTheQuickReply)
{
    TTwoForms forms(GetParam().mdi);
    ASSERT_TRUE(forms.Exposed());
    auto* quick = new TKwDataSet(forms.a);
    quick->SetSQLText(QStringLiteral("select 1 x from dual"));
    auto* slow = new TKwDataSet(forms.b);
    slow->SetQueryHis(true);
    slow->SetSQLText(QStringLiteral("select 2 y from dual"));
    QPushButton* own = Button(forms.a, "刷新", 10);
    QPushButton* query = Button(forms.b, "查询", 10);
    QPushButton* note = Button(forms.b, "备注", 60);

    QElapsedTimer clock;
    qint64 ownAt = -1, queryAt = -1, slowDoneAt = -1;
    QStringList order;
    QObject::connect(own, &QPushButton::clicked, [&] { ownAt = clock.elapsed(); });
    QObject::connect(query, &QPushButton::clicked, [&] {
        queryAt = clock.elapsed();
        order << QStringLiteral("查询");
        slow->Open();
        slowDoneAt = clock.elapsed();
    });
    QObject::connect(note, &QPushButton::clicked, [&] { order << QStringLiteral("备注"); });
    QTimer::singleShot(100, [&] {
        ClickQueued(query);
        ClickQueued(note);
        ClickQueued(own);
    });
    clock.start();
    quick->Open();
    const qint64 quickDone = clock.elapsed();

    EXPECT_EQ(quick->RecordCount(), 1);
    EXPECT_LT(quickDone, 1500) << "the quick reply waited for the other form's query";
    EXPECT_GE(ownAt, 0) << "a click on the waiting form is handled during its wait";
    EXPECT_EQ(queryAt, -1) << "the other form's click ran inside the wait";
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowDoneAt >= 0 && order.size() == 2; }, 10000))
        << "the held clicks were not replayed";
    EXPECT_GE(queryAt, quickDone);
    EXPECT_EQ(order, QStringList({QStringLiteral("查询"), QStringLiteral("备注")}));
    EXPECT_TRUE(slow->Active());
}

// What another form does by itself while the quick query waits: a timer's tick or a push
// posted to it would start the 2 s query. It runs after the quick reply, once, however often
// the timer ticked meanwhile.
TEST_F(WaitInputHold, AnotherFormsTimersAndPushesRunAfterTheQuickReply)
{
    // A push reaches its pane as a plain window message posted to the pane's subscriber.
    class TPushTarget : public QObject {
    public:
        using QObject::QObject;
        std::function<void()> OnPush;

    protected:
        void customEvent(QEvent*) override { OnPush(); }
    };
    const QEvent::Type pushType = QEvent::Type(QEvent::registerEventType());
    for (const char* kind : {"timer", "push"}) {
        SCOPED_TRACE(kind);
        TTwoForms forms(true);
        ASSERT_TRUE(forms.Exposed());
        auto* quick = new TKwDataSet(forms.a);
        quick->SetSQLText(QStringLiteral("select 1 x from dual"));
        auto* slow = new TKwDataSet(forms.b);
        slow->SetQueryHis(true);
        slow->SetSQLText(QStringLiteral("select 2 y from dual"));
        QElapsedTimer clock;
        qint64 startedAt = -1, doneAt = -1;
        int runs = 0;
        const auto startSlow = [&] {
            ++runs;
            if (slow->Active() || slow->Busy())
                return;
            startedAt = clock.elapsed();
            slow->Open();
            doneAt = clock.elapsed();
        };
        auto* timer = new QTimer(forms.b);
        auto* pane = new TPushTarget(forms.b);
        pane->OnPush = startSlow;
        if (qstrcmp(kind, "timer") == 0) {
            timer->setInterval(20);
            QObject::connect(timer, &QTimer::timeout, timer, [&startSlow, timer] {
                timer->stop();
                startSlow();
            });
            QTimer::singleShot(100, [timer] { timer->start(); });
        } else {
            QTimer::singleShot(100, [pane, pushType] { QCoreApplication::postEvent(pane, new QEvent(pushType)); });
        }
        clock.start();
        quick->Open();
        const qint64 quickDone = clock.elapsed();

        EXPECT_EQ(quick->RecordCount(), 1);
        EXPECT_LT(quickDone, 1500) << "the quick reply waited for the other form's query";
        EXPECT_EQ(startedAt, -1) << "the other form's query started inside the wait";
        ASSERT_TRUE(QTest::qWaitFor([&] { return doneAt >= 0; }, 10000)) << "the held work never ran";
        EXPECT_GE(startedAt, quickDone);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(slow->Active());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, WaitInputHold,
                         ::testing::Values(TLayoutCase{"TopLevelWindows", false}, TLayoutCase{"MdiChildren", true}),
                         testing_support::ByName());

// Keys typed into another form while the quick query waits reach it after the reply, all of
// them and in their order.
TEST_F(WaitInputHold, KeysToAnotherFormArriveAfterTheReplyInTheirOrder)
{
    TTwoForms forms(true);
    ASSERT_TRUE(forms.Exposed());
    auto* quick = new TKwDataSet(forms.a);
    quick->SetSQLText(QStringLiteral("select 1 x from dual"));
    auto* edit = new QLineEdit(forms.b);
    edit->setGeometry(10, 10, 140, 24);
    edit->show();
    edit->setFocus();
    QString duringWait;
    QWindow* window = forms.host->windowHandle();
    QTimer::singleShot(100, [window] {
        for (const char c : {'6', '0', '0'})
            QMetaObject::invokeMethod(
                window,
                [window, c] {
                    const auto key = Qt::Key(Qt::Key_0 + (c - '0'));
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(c)));
                    QCoreApplication::sendEvent(window, &press);
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(c)));
                    QCoreApplication::sendEvent(window, &release);
                },
                Qt::QueuedConnection);
    });
    QTimer::singleShot(250, [&] { duringWait = edit->text(); });
    quick->Open();
    EXPECT_TRUE(duringWait.isEmpty()) << "typed into the other form during the wait";
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == QStringLiteral("600"); }, 5000)) << edit->text().toStdString();
}

// A dialog the waiting form opens during its wait is a window of its own: it takes its
// clicks, or the wait could never end. The other form's click still waits for the reply.
TEST_F(WaitInputHold, ADialogOpenedDuringTheWaitTakesItsClicks)
{
    TTwoForms forms(true);
    ASSERT_TRUE(forms.Exposed());
    auto* quick = new TKwDataSet(forms.a);
    quick->SetSQLText(QStringLiteral("select 1 x from dual"));
    QPushButton* ask = Button(forms.a, "确认", 10);
    QPushButton* other = Button(forms.b, "其他", 10);
    int answer = -1;
    bool otherDuringWait = false, waiting = true;
    QObject::connect(other, &QPushButton::clicked, [&] { otherDuringWait = waiting; });
    QObject::connect(ask, &QPushButton::clicked, [&] {
        QDialog box(forms.a);
        QPushButton* ok = Button(&box, "确定", 10);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        QTimer::singleShot(100, ok, [ok, other] {
            ClickQueued(other);
            ClickQueued(ok);
        });
        QTimer::singleShot(5000, &box, &QDialog::reject);  // the deadline, should its clicks be held
        answer = box.exec();
    });
    QTimer::singleShot(100, [ask] { ClickQueued(ask); });
    quick->Open();
    waiting = false;
    EXPECT_EQ(answer, QDialog::Accepted) << "the dialog's click was held";
    EXPECT_FALSE(otherDuringWait);
    EXPECT_EQ(quick->RecordCount(), 1);
}

}  // namespace
