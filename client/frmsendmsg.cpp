/*
 * Builds the send dialog, fills its receiver list once from the cached operators and sends the
 * typed text to each checked row. The check marks carry the state: the click handler does not
 * start without a checked row and a text, Send clears the mark of each receiver that took the
 * message, and the dialog closes with mrOk once none failed. Sending and message boxes go through
 * two function members, which can be replaced after construction.
 */
#include "client/frmsendmsg.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSendMsg::TfrmSendMsg(QWidget* parent) : TKwForm(parent)
{
    SendOne = [](int no, const QString& content, const QString& title) { return SendOperatorMessage(no, content, title); };
    Inform = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    setupUi();
    FillReceivers();
}

void TfrmSendMsg::setupUi()
{
    setObjectName(QStringLiteral("frmSendMsg"));
    SetCaption(QStringLiteral("发送消息"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    auto* outer = new QVBoxLayout(Client());
    outer->addWidget(new QLabel(QStringLiteral("接收人"), Client()));
    lstReceiver = new QListWidget(Client());
    lstReceiver->setObjectName(QStringLiteral("lstReceiver"));
    lstReceiver->setMinimumSize(320, 140);
    outer->addWidget(lstReceiver);
    outer->addWidget(new QLabel(QStringLiteral("标题"), Client()));
    edtTitle = new QLineEdit(Client());
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setMaxLength(64);
    outer->addWidget(edtTitle);
    outer->addWidget(new QLabel(QStringLiteral("内容"), Client()));
    mmoContent = new QPlainTextEdit(Client());
    mmoContent->setObjectName(QStringLiteral("mmoContent"));
    mmoContent->setMinimumHeight(90);
    outer->addWidget(mmoContent);
    auto* buttons = new QHBoxLayout;
    btnSend = new QPushButton(QStringLiteral("发送"), Client());
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    SetModalResult(btnCancel, mrCancel);
    // The receivers are tested before Send because Send returns an empty text both when all were
    // sent and when no row was checked; without this test the latter would close the dialog as a
    // success.
    connect(btnSend, &QPushButton::clicked, this, [this] {
        if (Receivers().isEmpty()) {
            Inform(QStringLiteral("请选择接收人！"));
            return;
        }
        if (mmoContent->toPlainText().trimmed().isEmpty()) {
            Inform(QStringLiteral("请输入消息内容！"));
            return;
        }
        const QString failed = Send();
        if (!failed.isEmpty()) {
            // The dialog stays: the refused receivers can be tried again.
            Inform(QStringLiteral("以下接收人发送失败：") + failed);
            return;
        }
        done(mrOk);
    });
}

void TfrmSendMsg::FillReceivers()
{
    QStringList rows;
    try {
        TMemStoreRef<IOperator> ops("Operator");
        if (ops.get())
            ops->FillOperators(rows, QString(), QString());
    } catch (const KwError& e) {
        // A failed lookup is only logged; the dialog still opens, with whatever rows were filled
        // in by then, if any.
        WriteDebugLog(e.message());
    }
    for (const QString& row : rows) {  // "number|name"
        bool ok = false;
        // A row "12|Li" gives number 12 and the text "Li(12)"; a row whose first part is no
        // integer is left out.
        const int no = row.section(QLatin1Char('|'), 0, 0).toInt(&ok);
        if (!ok)
            continue;
        auto* item = new QListWidgetItem(row.section(QLatin1Char('|'), 1) + QStringLiteral("(%1)").arg(no), lstReceiver);
        // The number is kept as item data, so Receivers and Send need not parse the shown text.
        item->setData(Qt::UserRole, no);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QList<int> TfrmSendMsg::Receivers() const
{
    QList<int> out;
    for (int i = 0; i < lstReceiver->count(); ++i)
        if (lstReceiver->item(i)->checkState() == Qt::Checked)
            out << lstReceiver->item(i)->data(Qt::UserRole).toInt();
    return out;
}

QString TfrmSendMsg::Send()
{
    QStringList failed;
    const QString content = mmoContent->toPlainText().trimmed();
    const QString title = edtTitle->text().trimmed();
    // With three rows checked and the second refused, only that one stays checked and its shown
    // text, name and number, is returned; the next click then sends to it alone.
    for (int i = 0; i < lstReceiver->count(); ++i) {
        QListWidgetItem* item = lstReceiver->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        if (SendOne(item->data(Qt::UserRole).toInt(), content, title))
            item->setCheckState(Qt::Unchecked);  // sent: not again on a retry
        else
            failed << item->text();
    }
    return failed.join(QStringLiteral("、"));
}
