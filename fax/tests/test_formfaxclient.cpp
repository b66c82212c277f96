// The fax monitor on the offscreen platform, driven as an operator would.
#include "fax/formfaxclient.h"
#include "fax/tests/faxfixture.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using faxlink::TfrmFaxClient;

using testing_support::WhenModal;

namespace {

// The dataset's field index is used as the model column, so this holds only while the grid's model
// lays its columns out in field order. The text read is the displayed one, with status codes
// already turned into words.
QString CellText(TfrmFaxClient& form, int row, const char* field)
{
    const int c = form.kwqryFaxInfo->FieldByName(QString::fromLatin1(field)).Index();
    return form.dbgrdhFaxInfo->model()->index(row, c).data().toString();
}

// Runs fn while every modal box it opens is answered with its OK button; returns the texts.
QStringList Boxes(const std::function<void()>& fn, const char* button = "btnOK")
{
    // The list is shared with the timer's lambda, so it stays valid for whichever of the two lets
    // go last.
    auto texts = std::make_shared<QStringList>();
    // A modal box runs its own event loop inside fn, which does not go on until the box is closed.
    // A timer that fires in that inner loop can press the button, so it has to be started before
    // fn is called.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [texts, button] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // For a message box the caption is stored before the click, which may close the box.
        // Another modal window only has its named button pressed and adds nothing to the list, so
        // a confirmation dialog does not show up in the result.
        if (auto* box = qobject_cast<TfrmAppMsgBox*>(w)) {
            texts->append(box->lblcaption->text());
            box->btnOK->click();
        } else if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button))) {
            b->click();
        }
    });
    timer->start();
    fn();
    timer->stop();
    delete timer;
    return *texts;
}

// No row is ever selected here. Comparing with a list of one text checks the wording and also that
// the box appears exactly once for each action.
TEST(FaxMonitor, EveryRowActionNeedsARow)
{
    FaxFixture fx;
    auto client = fx.client();
    TfrmFaxClient form(nullptr, client.get());
    form.show();
    // Sampled after show(), so whatever the form asks of the spool while opening is not counted
    // against the buttons.
    const int queries = FaxSpoolQueryCount();
    for (QPushButton* b : {form.btnReSend, form.btnRevoke, form.btnDeleteTask, form.btnSendFirst}) {
        const QStringList seen = Boxes([b] { b->click(); });
        EXPECT_EQ(seen, QStringList{QStringLiteral("请选择一条记录!")}) << b->objectName().toStdString();
    }
    EXPECT_EQ(Boxes([&] { form.dbgrdhFaxInfoDblClick(); }), QStringList{QStringLiteral("请选择一条记录!")});
    EXPECT_TRUE(fx.jobs().isEmpty());
    // An unchanged count shows that the refusal comes before the spool is asked anything.
    EXPECT_EQ(FaxSpoolQueryCount(), queries);
}

// One fax is followed from sending to deletion, each step working on the row left by the one
// before, so the order of the blocks matters.
TEST(FaxMonitor, SendSeeSuccessAndDelete)
{
    FaxFixture fx;
    auto client = fx.client();
    const QString doc = fx.document(QStringLiteral("成交确认.pdf"));
    TfrmFaxClient form(nullptr, client.get());
    form.show();

    // The send dialog, filled as the operator would; blanks in the fax number count as empty.
    WhenModal([&](QWidget* w) {
        // This runs while the send dialog is modal, so it is registered before btnSendFax is
        // clicked. ASSERT_NE leaves just this lambda when it fails; the test body goes on.
        auto* box = qobject_cast<faxlink::TfrmFaxSendBox*>(w);
        ASSERT_NE(box, nullptr);
        box->edtOperatorNo->setText(QStringLiteral("2"));
        box->edtFaxNo->setText(QStringLiteral("   "));
        box->edtFaxFile->setText(doc);
        box->btnOk->click();  // refused: the box that says so is answered like the others
        EXPECT_TRUE(box->isVisible());
        // Only the number is replaced. The operator and the file entered before the refusal must
        // still be there for the second click to succeed.
        box->edtFaxNo->setText(QStringLiteral("021-5"));
        box->btnOk->click();
    });
    const QStringList sent = Boxes([&] { form.btnSendFax->click(); });
    EXPECT_EQ(sent, (QStringList{QStringLiteral("传真机号不能为空!"), QStringLiteral("传真发送成功!")}));
    ASSERT_EQ(form.dbgrdhFaxInfo->model()->rowCount(), 1);
    EXPECT_EQ(CellText(form, 0, "Status"), QStringLiteral("未发送"));

    // The server reports success: the next timer tick shows it.
    ASSERT_TRUE(FaxSpoolSetStatus(1, 5));
    // The form's own interval is replaced by 20 ms to keep the test short. The loop below polls at
    // most 100 times 10 ms, about a second, and qWait runs the event loop, without which the timer
    // could not fire.
    form.tmrRefreshFaxStatus->setInterval(20);
    form.tmrRefreshFaxStatus->start();
    for (int i = 0; i < 100 && CellText(form, 0, "Status") != QStringLiteral("发送成功"); ++i)
        QTest::qWait(10);
    EXPECT_EQ(CellText(form, 0, "Status"), QStringLiteral("发送成功"));
    // Stopped so that no refresh runs while the confirmation dialog is open.
    form.tmrRefreshFaxStatus->stop();

    // Delete the task after confirming.
    form.dbgrdhFaxInfo->setCurrentIndex(form.dbgrdhFaxInfo->model()->index(0, 0));
    // Here the confirmation is answered through btnEnter, and the list holds just the message box
    // that follows it.
    const QStringList deleted = Boxes([&] { form.btnDeleteTask->click(); }, "btnEnter");
    EXPECT_EQ(deleted, QStringList{QStringLiteral("删除任务成功!")});
    EXPECT_TRUE(fx.jobs().isEmpty());
    // Rows are never removed from the list.
    EXPECT_EQ(form.dbgrdhFaxInfo->model()->rowCount(), 1);
}

TEST(ScreensFax, Monitor)
{
    TARN_SCREENS_ONLY();
    FaxFixture fx;
    // The real skin instead of the probe, so the picture shows what a desk sees.
    const QString bin = QCoreApplication::applicationDirPath();
    // QFile::copy does not overwrite an existing file, so the one already in place has to go
    // first.
    QFile::remove(fx.file(QStringLiteral("libface.so")));
    ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/libface.so"), fx.file(QStringLiteral("libface.so"))));
    QDirIterator it(bin + QStringLiteral("/skin"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The path below skin is kept, so skin/a/b.png lands in skin/a/b.png of the fixture.
        // QFile::copy creates no directories, hence the mkpath.
        const QString to = fx.file(QStringLiteral("skin/") + QDir(bin + QStringLiteral("/skin")).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    auto client = fx.client();
    faxlink::TFaxOutParam out;
    const char* files[] = {"成交确认-20261219.pdf", "回购协议.pdf", "对账单.pdf"};
    // The three numbers are 021-68880, 021-68881 and 021-68882.
    for (int i = 0; i < 3; ++i)
        client->Send(QStringLiteral("021-6888%1").arg(i), fx.document(QString::fromUtf8(files[i])), &out,
                     QStringLiteral("2"));
    // Jobs 1 and 2 get a status before the form is opened and job 3 keeps the one it was sent
    // with, so the picture shows changed and unchanged rows side by side.
    FaxSpoolSetStatus(1, 5);
    FaxSpoolSetStatus(2, 3);
    TfrmFaxClient form(nullptr, client.get());
    form.resize(981, 400);
    form.show();
    testing_support::SaveScreen(&form, QStringLiteral("faxmonitor.png"));
}

}  // namespace
