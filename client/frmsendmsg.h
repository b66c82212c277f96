#pragma once
// The shell's message-sending dialog: the operator picks receivers from the cached operator
// list and sends them a notice (push 1019), which their message library shows as unread.

#include "framework/ui/forms/kwforms.h"

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmSendMsg : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSendMsg(QWidget* parent = nullptr);

    QListWidget* lstReceiver;
    QLineEdit* edtTitle;
    QPlainTextEdit* mmoContent;
    QPushButton* btnSend;
    QPushButton* btnCancel;

    // Operator numbers of the checked receivers, in list order.
    QList<int> Receivers() const;
    // Sends to every receiver; the text lists those the push refused (empty: all sent).
    QString Send();

    std::function<bool(int, const QString&, const QString&)> SendOne;  // SendOperatorMessage
    std::function<void(const QString&)> Inform;

private:
    void setupUi();
    void FillReceivers();
};
