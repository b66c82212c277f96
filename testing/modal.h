#pragma once
// Drives modal dialogs from a widget test. WhenModal runs its callback on the first modal
// window that opens (other than `besides`, for a box opened over another); a hook whose
// dialog never opens fails the test, at its deadline or at the end of the test, whichever
// comes first, so a box that silently stopped appearing cannot pass.

#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <QStringList>

#include <functional>

namespace testing_support {

void WhenModal(std::function<void(QWidget*)> fn, QWidget* besides = nullptr, int deadlineMs = 5000);
// The same for the first modal window of this object name (others opening before it are left
// alone: a splash, a progress box).
void WhenModalNamed(const QString& objectName, std::function<void(QWidget*)> fn, int deadlineMs = 5000,
                    QWidget* besides = nullptr);

// check sees every modal dialog a hook takes, just before the hook answers it (a suite's look
// over each window it meets).
void CheckAnsweredModals(std::function<void(QWidget*)> check);

// Hooks of the running test still waiting for their dialog.
int PendingModalHooks();

// A modal window that stays open ms with no hook waiting for one is a question nobody will
// answer: report gets what it is (name, caption, text), then it is closed, so the case fails
// where it was asked instead of holding the program until its time limit.
void WatchUnansweredBoxes(int ms, std::function<void(const QString&)> report);

// The non-empty texts of a box's labels, one a line.
QString BoxText(QWidget* box);

// A left click on w queued as the window system queues a user's: press and release posted to
// its top-level window, which hands them to the widget under the pointer.
void ClickQueued(QWidget* w);
// Accepts a dialog; closes any other window.
void CloseBox(QWidget* box);
// A file dialog's choice as a user makes it: the file's folder, then its path typed into the
// name edit. selectFile alone leaves that edit as it stands while it has the focus, and the
// folder's late listing can empty it, so the dialog would not take the file on accept.
// Inline, for the benches as well. False when the widget is no file dialog.
inline bool ChooseFile(QWidget* fileDialog, const QString& file)
{
    auto* dialog = qobject_cast<QFileDialog*>(fileDialog);
    if (!dialog)
        return false;
    dialog->selectFile(file);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(file);
    return true;
}
// The next Count boxes, one after the other: the first line of each one's text into Seen, then
// its "btnYes" clicked when it asks, else closed. A modal besides (the dialog the boxes are
// asked from) is never taken for one. Whole: the box's caption, "|" and its whole text instead.
void AnswerBoxes(QStringList* Seen, int Count, QWidget* besides = nullptr, bool Whole = false);

// Runs fn; every modal dialog that opens meanwhile is read (its BoxText) and rejected, so an
// unexpected question shows in the expectations instead of waiting for an answer. The texts,
// one a box.
QStringList RefuseBoxesDuring(const std::function<void()>& fn);

// The named child of a window, of type T.
template <typename T>
T* Child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace testing_support
