/*
 * Shows a text in a read-only modal window and returns once the user has closed it.
 */
#include "bank/dealing/sqltextview.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace bank {

void ShowSqlText(const QString& Text, QWidget* Parent)
{
    QDialog viewer(Parent);
    viewer.setObjectName(QStringLiteral("frmSqlTextView"));
    viewer.setWindowTitle(QStringLiteral("查看器"));
    viewer.resize(640, 420);
    auto* col = new QVBoxLayout(&viewer);
    auto* memo = new QPlainTextEdit(&viewer);
    memo->setObjectName(QStringLiteral("mmoText"));
    memo->setReadOnly(true);
    memo->setPlainText(Text);
    col->addWidget(memo);
    // exec blocks until closing, so the dialog may live on the stack with its children.
    viewer.exec();
}

}  // namespace bank
