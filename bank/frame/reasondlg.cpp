/*
 * Adapts the inherited reason dialog with its own texts, a length limit and its own check for an
 * empty reason. The caller fills in the public fields between construction and showing, as
 * showEvent hands them to the base. The two speed buttons leave storing and deleting to the base
 * and then compare RememberedReasons to learn whether it worked.
 */
#include "bank/frame/reasondlg.h"

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace bank {

TfrmReasonDlg::TfrmReasonDlg(QWidget* Owner) : TfrmEditReason(Owner)
{
    setObjectName(QStringLiteral("frmReasonDlg"));
    SetCaption(QStringLiteral("原因维护"));
    lblTitleName->setText(QStringLiteral("原因维护"));
    lblReason->setText(QStringLiteral("修改原因:"));
    lblReason->show();
    cboReason->lineEdit()->setMaxLength(kMaxReasonLength);
    cboReason->setCompleter(nullptr);
    displayreason->setMaxLength(kMaxReasonLength);
    displayreason->installEventFilter(this);
    missingText_ = QStringLiteral("N/A");
}

void TfrmReasonDlg::showEvent(QShowEvent* e)
{
    // The caller's keys, set after construction, are where FormShow reads.
    SetRememberStore(Section, Prefix, CountKey);
    SetReasonOptional(ReasonOptional);
    TfrmEditReason::showEvent(e);
}

bool TfrmReasonDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == displayreason && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on to the OK button; returning true keeps the key from the dialog, where
            // it could press the default button at once.
            btnOk->setFocus();
            return true;
        }
    }
    return TfrmEditReason::eventFilter(Watched, Event);
}

void TfrmReasonDlg::btnOkClick()
{
    done(QDialog::Accepted);
}

void TfrmReasonDlg::done(int Result)
{
    if (Result == QDialog::Accepted && !ReasonOptional && Reason().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("必须输入原因"), QStringLiteral("提示"));
        displayreason->setFocus();
        // Returning without the base's done keeps the dialog open. Other results than Accepted
        // skip the check.
        return;
    }
    // The base's own check (another text) is not this dialog's.
    TBaseDialogFrm::done(Result);
}

bool TfrmReasonDlg::Known(const QString& Text) const
{
    // The reasons form one string joined by "^" and must match exactly. The test for empty is
    // needed because splitting an empty string yields one empty entry.
    return !RememberedReasons().isEmpty() && RememberedReasons().split(QLatin1Char('^')).contains(Text);
}

void TfrmReasonDlg::SpeedButton1Click()
{
    const QString text = Reason();
    if (text.trimmed().isEmpty() || Known(text)) {
        cboReason->showPopup();
        return;
    }
    TfrmEditReason::SpeedButton1Click();
    // Still unknown means the base did not store it, so selection and focus stay as they are.
    if (!Known(text))
        return;
    const QSignalBlocker block(cboReason);
    cboReason->setCurrentIndex(cboReason->findText(text));
    btnOk->setFocus();
}

void TfrmReasonDlg::SpeedButton2Click()
{
    const QString text = Reason();
    if (text.trimmed().isEmpty() || !Known(text)) {
        cboReason->showPopup();
        return;
    }
    // The position has to be read before the base removes the entry.
    const int at = int(RememberedReasons().split(QLatin1Char('^')).indexOf(text));
    TfrmEditReason::SpeedButton2Click();
    if (Known(text))
        return;  // not stored: the list stays as it was
    const QStringList left = RememberedReasons().isEmpty() ? QStringList() : RememberedReasons().split(QLatin1Char('^'));
    const QSignalBlocker block(cboReason);
    if (left.isEmpty()) {
        cboReason->clear();
        cboReason->setEditText(QString());
        displayreason->setText(QString());
        return;
    }
    // Selects the entry before the deleted one: removing index 2 of A, B, C, D selects B, and
    // removing index 0 selects the new first. The display is set by hand because the combo's
    // signals are blocked.
    const int chosen = std::max(at - 1, 0);
    cboReason->setCurrentIndex(cboReason->findText(left.at(chosen)));
    displayreason->setText(left.at(chosen));
}

}  // namespace bank
