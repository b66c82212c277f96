// "参数定制" of the off-exchange desks: the settings each mode shows and where, its height, the
// threshold's range and the folder picker behind "...".

#include "orders/posttrade/frmbankparamsetting.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/modal.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orders;

namespace {

// Adds nothing to OrderDesk; it gives these tests a suite name of their own.
class BankParamDesk : public OrderDesk { };

// Each mode's settings, the one placed under another 5 px lower, and the client height.
TEST_F(BankParamDesk, EachModeShowsItsSettingsAtItsHeight)
{
    struct Case {
        const char* mode;
        QStringList shown;
        int heightLess;  // from the designed height; -1: the ticket folders' own size
    };
    // Serves twice: as the names looked up in every mode and as the expectation of mode "9". A
    // name missing from a mode's own list is expected to be hidden, so a setting left out of this
    // list is not checked at all.
    const QStringList all = {"bsSettleSpeed",      "chkHoldListShowUseable", "chkMortagageParam", "chkBankParam",
                             "grpConfrim",         "chkAutoCanEdit",         "chkUseDealOp",      "chkHGBackBalanceRemind",
                             "edtCompletePercent", "edtTemplatePath",        "edtSavePath"};
    // The number is what the mode takes off the designed height: mode "1" expects 189 less, mode
    // "4" 242 less and mode "9" the full height. Modes "3" and "6" expect the same picture.
    const Case cases[] = {
        {"1", {"bsSettleSpeed", "chkHoldListShowUseable", "chkBankParam", "grpConfrim"}, 189},
        {"2", {"bsSettleSpeed", "chkMortagageParam", "grpConfrim"}, 216},
        {"3", {"grpConfrim"}, 270},
        {"6", {"grpConfrim"}, 270},
        {"4", {"chkBankParam", "chkAutoCanEdit", "edtTemplatePath", "edtSavePath"}, 80 + 162},
        {"5", {"edtTemplatePath", "edtSavePath"}, -1},
        {"9", all, 0},
    };
    for (const Case& c : cases) {
        TfrmBankParamSetting dialog(nullptr, QLatin1String(c.mode));
        // Needed for the visibility checks, as isVisible() is false for every child of a window
        // that has not been shown.
        dialog.show();
        for (const QString& name : all) {
            QWidget* w = dialog.findChild<QWidget*>(name);
            // findChild also returns hidden widgets, so null means the setting does not exist
            // under that name, and the test stops before using it.
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_EQ(w->isVisible(), c.shown.contains(name)) << c.mode << " " << name.toStdString();
        }
        if (c.heightLess >= 0) {
            EXPECT_EQ(dialog.ClientHeight(), TfrmBankParamSetting::DesignedClientHeight() - c.heightLess) << c.mode;
        } else {
            EXPECT_EQ(dialog.ClientWidth(), 340);
            // Mode "5" is measured against its panel instead of the designed height, so this check
            // follows a change of the panel's size, while the width is fixed.
            EXPECT_EQ(dialog.ClientHeight(), dialog.Panel2->height() + 64);
            EXPECT_EQ(dialog.edtTemplatePath->y(), 8);
        }
        // Every shown setting fits the dialog.
        for (const QString& name : c.shown) {
            QWidget* w = dialog.findChild<QWidget*>(name);
            // The bottom edge is converted to pnlBase's coordinates first, because a setting may
            // sit in a nested container where its own y() would say nothing about the dialog.
            EXPECT_LE(w->mapTo(dialog.pnlBase, QPoint(0, w->height())).y(), dialog.pnlBase->height())
                << c.mode << " " << name.toStdString();
        }
        // y() is relative to the parent, so the comparison has a meaning for two widgets of the
        // same container. With an upper widget at 8 and 20 high, the lower one must start at 33.
        const auto under = [&](QWidget* Lower, QWidget* Upper) {
            EXPECT_EQ(Lower->y(), Upper->y() + Upper->height() + 5) << c.mode << " " << Lower->objectName().toStdString();
        };
        if (QLatin1String(c.mode) == QLatin1String("1")) {
            under(dialog.chkBankParam, dialog.chkHoldListShowUseable);
            under(dialog.grpConfrim, dialog.chkBankParam);
        } else if (QLatin1String(c.mode) == QLatin1String("2")) {
            under(dialog.chkMortagageParam, dialog.bsSettleSpeed);
            under(dialog.grpConfrim, dialog.chkMortagageParam);
        } else if (QLatin1String(c.mode) == QLatin1String("3")) {
            EXPECT_EQ(dialog.grpConfrim->y(), 8);
        } else if (QLatin1String(c.mode) == QLatin1String("4")) {
            // Mode "4" is checked as a chain: the first setting is fixed at 8 and each of the
            // others is measured from the one before, so one wrong gap shows up at its own link.
            EXPECT_EQ(dialog.chkBankParam->y(), 8);
            under(dialog.chkAutoCanEdit, dialog.chkBankParam);
            under(dialog.edtTemplatePath, dialog.chkAutoCanEdit);
            under(dialog.edtSavePath, dialog.edtTemplatePath);
            EXPECT_EQ(dialog.btnSavePath->y(), dialog.edtSavePath->y());
        }
    }
}

// The threshold takes 0 to 99.99: anything else is refused with the message and keeps the
// dialog open with the focus on the edit; what is accepted is stored under the key.
TEST_F(BankParamDesk, TheThresholdIsRefusedOutsideItsRange)
{
    struct Case {
        const char* text;
        bool stored;
    };
    // Both limits are accepted, the values past them and a text that is no number are refused.
    // Each case gets a new dialog, so no result carries over from the one before.
    for (const Case& c :
         {Case{"99.99", true}, Case{"0", true}, Case{"100", false}, Case{"-0.01", false}, Case{"abc", false}}) {
        TfrmBankParamSetting dialog(nullptr, QStringLiteral("9"));
        dialog.show();
        dialog.edtCompletePercent->SetValueText(QLatin1String(c.text));
        QStringList seen;
        // Set up before the click, since the refusal's message appears while the click is handled
        // and its text must be in seen when the checks run.
        testing_support::AnswerBoxes(&seen, c.stored ? 0 : 1);
        dialog.BtnYes->click();
        // A dialog that is still open also reports a result other than Accepted, which is why the
        // refused cases check isVisible() as well.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.stored) << c.text;
        if (c.stored) {
            QString value;
            // Read back under the edit's own name and compared as text. "0" comes after "99.99",
            // so a value left from the previous case would not pass for it.
            GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtCompletePercent"), QString(), value);
            EXPECT_EQ(value, QLatin1String(c.text));
            EXPECT_TRUE(seen.isEmpty());
        } else {
            EXPECT_EQ(seen, QStringList{QStringLiteral("请输入0.00 - 99.99 之间的数。")}) << c.text;
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

// "...": the folder dialog with its title and folders only, the choice in the edit; a folder
// that does not exist is not preselected, one that does is; cancelling changes nothing.
TEST_F(BankParamDesk, TheDotsButtonsPickAFolder)
{
    QTemporaryDir dir;
    TfrmBankParamSetting dialog(nullptr, QStringLiteral("5"));
    dialog.show();
    // A starting text that differs from the folder picked, so the later comparison proves that the
    // edit was rewritten.
    dialog.edtTemplatePath->SetValueText(QStringLiteral("old"));
    QString title;
    bool foldersOnly = false;
    // Registered before the click, because the click returns only when the folder dialog has
    // closed. For the same reason the lambda may hold the locals by reference.
    testing_support::WhenModalNamed(QStringLiteral("dlgSelectFolder"), [&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // Inside the lambda a failed assertion leaves just the lambda, not the test.
        ASSERT_TRUE(d);
        title = d->windowTitle();
        foldersOnly = d->fileMode() == QFileDialog::Directory && d->testOption(QFileDialog::ShowDirsOnly);
        testing_support::ChooseFile(d, dir.path());
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast; the
        // call is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    });
    dialog.btnTemplatePath->click();
    EXPECT_EQ(title, QStringLiteral("选择加载目录"));
    EXPECT_TRUE(foldersOnly);
    EXPECT_EQ(dialog.edtTemplatePath->GetValueText(), dir.path());

    QString seenDir;
    testing_support::WhenModalNamed(QStringLiteral("dlgSelectFolder"), [&](QWidget* w) {
        // The starting folder is read before the dialog is rejected; it shows what SelectFolder
        // preselected.
        seenDir = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        qobject_cast<QFileDialog*>(w)->reject();
    });
    QString folder = dir.path();
    // Called directly here, as folder is both input and output: it proposes the start and would
    // receive the choice. Cancelling gives false.
    EXPECT_FALSE(SelectFolder(QStringLiteral("选择加载目录"), QString(), folder, &dialog));
    EXPECT_EQ(seenDir, dir.path()) << "an existing folder is preselected";
    // A path below the temporary folder that was never created. It comes back empty even though
    // the dialog is cancelled, so a caller cannot count on its old text surviving a false result.
    folder = dir.filePath(QStringLiteral("none"));
    testing_support::WhenModalNamed(QStringLiteral("dlgSelectFolder"),
                                    [](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    EXPECT_FALSE(SelectFolder(QStringLiteral("选择加载目录"), QString(), folder, &dialog));
    EXPECT_TRUE(folder.isEmpty()) << "a folder that is not there is dropped";
}

}  // namespace
