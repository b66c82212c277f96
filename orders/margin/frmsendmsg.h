#pragma once
// "信息发送" of the loan monitors: a title and a content sent to chosen operators as one "1019"
// push each; the titles sent are kept with their contents in "config/SendMsg.ini" so that a title
// chosen again brings its content back. (The shell's own send-message window is another one.)

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TBcOperator;

namespace orders {

// Pushes the message to every receiver; false when the record cannot be built. Each failed
// push adds "关键字[" filter "]发送消息失败:" and its text to Failures.
bool SendToOperators(const QString& Title, const QString& Content, const QStringList& Receivers,
                     QStringList* Failures = nullptr);

class TfrmSendMsg : public TKwForm {
    Q_OBJECT
public:
    TfrmSendMsg(QWidget* owner, const QStringList& Receivers, const QString& Content, const QString& Title);

    TBcOperator* bcprtr1;
    QComboBox* cbbTitle;
    QPlainTextEdit* mmoContent;
    QPushButton *btnSend, *btnClose;

    QString IniPath() const { return iniPath_; }
    QStringList Receivers() const { return receivers_; }

    void FormShow();
    void bcprtr1Change();
    void cbbTitleClick();
    void btnSendClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void LoadTitles();
    QString title_, content_, iniPath_;
    QStringList receivers_;
    bool shown_ = false;
};

}  // namespace orders
