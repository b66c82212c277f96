// The modal-dialog helpers every widget test and journey uses. The unanswered-box watch: a box
// nobody answers is reported with its caption and text and closed, so the case fails where it
// was asked; a box a hook waits for, or one the case is typing into, is left to them. A file
// dialog's choice: taken on accept however far the dialog has come.

#include "testing/modal.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWatchMs = 300;

class UnansweredBoxes : public ::testing::Test {
protected:
    // One watch for the program: a watch stays for the process's life.
    static void SetUpTestSuite()
    {
        testing_support::WatchUnansweredBoxes(kWatchMs, [](const QString& what) {
            Reports().append(what);
            ReportedAt() = Clock().elapsed();
        });
        Clock().start();
    }
    void SetUp() override { Reports().clear(); }
    static QStringList& Reports()
    {
        static QStringList reports;
        return reports;
    }
    static qint64& ReportedAt()
    {
        static qint64 at = 0;
        return at;
    }
    static QElapsedTimer& Clock()
    {
        static QElapsedTimer clock;
        return clock;
    }
};

TEST_F(UnansweredBoxes, ABoxNobodyAnswersIsReportedWithItsTextAndClosed)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("可用资金不足"));
    box.setObjectName(QStringLiteral("msgFunds"));
    const qint64 opened = Clock().elapsed();
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    ASSERT_EQ(Reports().size(), 1);
    EXPECT_TRUE(Reports()[0].contains(QStringLiteral("msgFunds \"提示\" 可用资金不足"))) << Reports()[0].toStdString();
    EXPECT_GE(ReportedAt() - opened, kWatchMs);
}

// While a hook waits for its box, a box before it (a progress window, a question the case
// answers by a timer) is the case's business.
TEST_F(UnansweredBoxes, WhileAHookWaitsABoxIsLeftToTheCase)
{
    bool answered = false;
    testing_support::WhenModalNamed(
        QStringLiteral("dlgLater"),
        [&](QWidget* box) {
            answered = true;
            testing_support::CloseBox(box);
        },
        30000);
    QMessageBox first(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("正在导入"));
    QTimer::singleShot(3 * kWatchMs, &first, [&first] { first.accept(); });
    const qint64 opened = Clock().elapsed();
    first.exec();
    EXPECT_GE(Clock().elapsed() - opened, 3 * kWatchMs);
    QDialog later;
    later.setObjectName(QStringLiteral("dlgLater"));
    later.exec();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join(u'\n').toStdString();
}

TEST_F(UnansweredBoxes, TypingIntoTheBoxStartsItsTimeAgain)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    // A key every third of the watch's time for three of its times, then nothing.
    QTimer typer;
    qint64 lastKey = 0;
    int typed = 0;
    QObject::connect(&typer, &QTimer::timeout, [&] {
        if (typed == 9) {
            typer.stop();
            return;
        }
        QTest::keyClick(edit, Qt::Key_A);
        lastKey = Clock().elapsed();
        ++typed;
    });
    QTimer::singleShot(0, &dialog, [&typer] { typer.start(kWatchMs / 3); });
    dialog.exec();
    EXPECT_EQ(edit->text(), QStringLiteral("aaaaaaaaa")) << "closed while the case typed";
    ASSERT_EQ(Reports().size(), 1);
    EXPECT_GE(ReportedAt() - lastKey, kWatchMs);
}

// A file dialog is answered while its name edit has the focus, as it has once the dialog is the
// active window (selectFile alone leaves that edit as it stands then): the file is taken.
TEST(ChooseFile, TheDialogTakesTheFileWhileItsNameEditHasTheFocus)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("持仓.xlsx"));
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const struct {
        const char* what;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode files;
    } cases[] = {
        {"open an existing file", QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
        {"save under a name", QFileDialog::AcceptSave, QFileDialog::AnyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFileDialog dialog(nullptr, QStringLiteral("另存为"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setAcceptMode(c.mode);
        dialog.setFileMode(c.files);
        dialog.setDirectory(QDir::tempPath());
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        ASSERT_TRUE(name->hasFocus());
        ASSERT_TRUE(testing_support::ChooseFile(&dialog, book));
        static_cast<QDialog&>(dialog).accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedFiles(), QStringList{book});
    }
}

}  // namespace
