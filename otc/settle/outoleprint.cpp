/*
 * Builds on the shared print view to preview a document that must not be written back, and runs it
 * as a modal dialog. The constructor takes the base's buttons and labels and renames, hides or
 * disables them; ShowDocumentPreview then widens the form if asked, centres it on the primary
 * screen and reports the base's Printed flag once the dialog has closed.
 */
#include "otc/settle/outoleprint.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

namespace otc {

TfmOutOlePrint::TfmOutOlePrint(QWidget* Owner, const QString& FileName, const QString& Caption)
    : orders::TfrmPrintView(Owner, Caption, FileName), btnEdit(btnViewEdit), lblSize(nullptr)
{
    setObjectName(QStringLiteral("fmOutOlePrint"));
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnSaveAs->setText(QStringLiteral("另存为..."));
    // Nothing here writes the document's own file.
    btnSave->hide();
    btnSave->setEnabled(false);
    // Hiding the button leaves the action alive, so it is disabled as well.
    actSave->setEnabled(false);
    btnSendFax->hide();
    btnSendFax->setEnabled(false);
    for (QLabel* l : pnlTool->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("放大率:")) {
            l->setText(QStringLiteral("缩放比例:"));
            lblSize = l;
        }
    btnPrint->setDefault(true);
    resize(1246, 736);
}

void TfmOutOlePrint::SetFullWidthLayout()
{
    const QScreen* screen = QApplication::primaryScreen();
    if (screen)
        resize(screen->geometry().width() - 60, height());
    pnlLeft->setFixedWidth(10);
    pnlRight->setFixedWidth(10);
    oleCtMain->setMinimumSize(0, 0);
    oleCtMain->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// A missing file gives false without a message; a KwError is shown and gives false too.
bool ShowDocumentPreview(const QString& FileName, const QString& Caption, bool FullWidth)
{
    if (!QFileInfo::exists(FileName))
        return false;
    try {
        TfmOutOlePrint form(nullptr, FileName, Caption);
        if (FullWidth)
            form.SetFullWidthLayout();
        // Centred after any widening, because the frame's final width decides the corner.
        if (const QScreen* screen = QApplication::primaryScreen()) {
            QRect r = form.frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            form.move(r.topLeft());
        }
        form.exec();
        return form.Printed;
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return false;
    }
}

}  // namespace otc
