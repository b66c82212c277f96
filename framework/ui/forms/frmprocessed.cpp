/*
 * Keeps a progress window alive while a loop runs on the GUI thread. Start resets it without
 * showing it; StepTo shows it, moves the bar and processes pending events, which is the moment a
 * click on cancel can get through. A confirmed cancel only sets a flag, and the loop has to stop
 * itself when StepTo returns false.
 */
#include "framework/ui/forms/frmprocessed.h"

#include "framework/ui/forms/tnskinsubclass.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

TfrmProcessed::TfrmProcessed(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProcessed"));
    // Customised window hints without a close button leave only the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(422, 113);
    setFont(SkinFont(QStringLiteral("MS Sans Serif"), 12));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(rect());
    lblCaption = new QLabel(QStringLiteral("正在处理，请稍候......"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont italic = font();
    italic.setItalic(true);
    lblCaption->setFont(italic);
    lblCaption->setStyleSheet(QStringLiteral("color: navy;"));
    lblCaption->move(10, 10);
    lblCaption->adjustSize();
    pgbProcessed = new QProgressBar(this);
    pgbProcessed->setObjectName(QStringLiteral("pgbProcessed"));
    pgbProcessed->setGeometry(10, 41, 400, 18);
    pgbProcessed->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(152, 73, 90, 30);
    QFont bold = font();
    bold.setBold(true);
    btnCancel->setFont(bold);
    // Keeps Enter from triggering the cancel button by default.
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProcessed::btnCancelClick);
}

void TfrmProcessed::Start(const QString& caption, const QString& cancelPrompt, int count)
{
    cancelled_ = false;
    setWindowTitle(caption);
    cancelPrompt_ = cancelPrompt;
    // A range of 0 to 0 would turn the Qt bar into an endless busy indicator, so an empty job gets
    // 0 to 1.
    pgbProcessed->setRange(0, count < 1 ? 1 : count);
    pgbProcessed->setValue(0);
}

// Events are processed inside the call, so other handlers of the application can run before it
// returns. If the cancel question opens, the caller's loop stands still until it is answered.
// Positions outside the range are clamped.
bool TfrmProcessed::StepTo(int position)
{
    if (!isVisible())
        show();
    pgbProcessed->setValue(qBound(pgbProcessed->minimum(), position, pgbProcessed->maximum()));
    QApplication::processEvents();
    return !cancelled_;
}

// Declining leaves the flag as it was, and the loop goes on.
void TfrmProcessed::btnCancelClick()
{
    // The system's own box on purpose: the question must not depend on the skin.
    if (QMessageBox::question(this, QStringLiteral("提示信息"), cancelPrompt_, QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::Cancel) == QMessageBox::Ok)
        cancelled_ = true;
}

void TfrmProcessed::reject()
{
    // Escape asks, as the cancel button does; hiding is the caller's business.
    btnCancelClick();
}

// The post routine deletes the form while QApplication is shutting down, since a widget must not
// outlive it. QPointer turns null if the form is deleted earlier, so the next call makes a new
// one.
TfrmProcessed* GetProcessedForm()
{
    static QPointer<TfrmProcessed> form;
    if (!form) {
        form = new TfrmProcessed;
        qAddPostRoutine([] { delete form.data(); });
    }
    return form;
}
