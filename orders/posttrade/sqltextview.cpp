/*
 * Builds a modal text viewer on the stack, centres it on a screen and runs it until it is closed.
 * The widgets are children of the dialog and are freed with it when the function returns, so the
 * text and the button handlers live no longer than this one call.
 */
#include "orders/posttrade/sqltextview.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orders {

void ShowSqlText(const QString& Text, QWidget* Parent)
{
    // The viewer has no owner: it is a tool window of its own, centred on the screen of the
    // window that asked for it.
    QDialog dialog(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("frmSqlTextView"));
    dialog.setWindowTitle(QStringLiteral("查看器"));
    dialog.setSizeGripEnabled(true);
    dialog.resize(640, 420);
    auto* box = new QVBoxLayout(&dialog);
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setObjectName(QStringLiteral("moSQLText"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(Text);
    box->addWidget(memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* copy = new QPushButton(QStringLiteral("复制到剪贴板"), &dialog);
    copy->setObjectName(QStringLiteral("btnCopy"));
    // Keeps Enter from copying; the close button keeps its auto-default setting.
    copy->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("关闭"), &dialog);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(copy);
    buttons->addWidget(close);
    box->addLayout(buttons);
    QObject::connect(copy, &QPushButton::clicked, &dialog, [memo] {
        // copy() takes just the selection, so the whole text is selected first. It stays selected
        // afterwards, and the focus returns from the button to the text.
        memo->selectAll();
        memo->copy();
        memo->setFocus();
    });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Without a Parent, or when it has no screen, the primary screen is used; if there is none
    // either, the dialog is not moved.
    QScreen* screen = Parent && Parent->screen() ? Parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    dialog.exec();
}

}  // namespace orders
