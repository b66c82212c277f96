#include "orders/posttrade/sqltextview.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orders {

void ShowSqlText(const QString& Text, QWidget* Parent)
{
    QDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("frmSqlTextView"));
    dialog.setWindowTitle(QStringLiteral("查看器"));
    dialog.resize(640, 420);
    auto* box = new QVBoxLayout(&dialog);
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setObjectName(QStringLiteral("memoText"));
    memo->setReadOnly(true);
    memo->setPlainText(Text);
    box->addWidget(memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* copy = new QPushButton(QStringLiteral("复制(&C)"), &dialog);
    copy->setObjectName(QStringLiteral("btnCopy"));
    copy->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), &dialog);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(copy);
    buttons->addWidget(close);
    box->addLayout(buttons);
    QObject::connect(copy, &QPushButton::clicked, &dialog, [memo] {
        const QString selected = memo->textCursor().selectedText();
        QApplication::clipboard()->setText(selected.isEmpty() ? memo->toPlainText() : selected);
    });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.exec();
}

}  // namespace orders
