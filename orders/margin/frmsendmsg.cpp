/*
 * Builds one notice record and pushes it to each chosen operator, and provides the window in which
 * title, content and receivers are edited. The first showing of the window runs FormShow, which
 * fills the pickers from the constructor's arguments and the stored titles. Choosing a title loads
 * its stored content. Sending checks the input, takes the receivers from the picker, stores the
 * text under its title and only then pushes. The stored titles and contents live in one ini file,
 * whose path FormShow has to set before the other methods read or write it.
 */
#include "orders/margin/frmsendmsg.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orders {

// The record is packed once, ahead of the loop, and the same packer goes out with each push; only
// the filter differs. A sender number that is not a whole number, or an exception while packing,
// gives false before anything is pushed. Failed pushes leave the result true and show only in
// Failures, which may be null.
bool SendToOperators(const QString& Title, const QString& Content, const QStringList& Receivers, QStringList* Failures)
{
    TBiz2Packer packer;
    try {
        QString op, name;
        GetOperatorNo(op);
        bool number = false;
        const int no = op.trimmed().toInt(&number);
        if (!number)
            return false;
        GetOperatorName(QString::number(no), name);
        pushes::TOperatorInsMsgDATA msg;
        msg.TarnclientShow_Msg_Type = QStringLiteral("1");
        msg.TarnclientShow_Msg_Tittle = Title;
        msg.TarnclientShow_Msg_Content = Content;
        msg.TarnclientShow_Msg_Sender = name;
        PackObject(&msg, &packer);
    } catch (const std::exception&) {
        return false;
    }
    for (const QString& r : Receivers) {
        const QString filter = pushes::OperatorFilter(r);
        QString error;
        int rc = 0;
        // Caught per receiver, so that an exception on one push does not keep the message from the
        // receivers after it.
        try {
            rc = PushMsg(50, QString(pushes::kOperatorNotice), filter, packer, error);
        } catch (const std::exception& e) {
            rc = -1;
            error = QString::fromUtf8(e.what());
        }
        // A receiver that was not reached is named, not passed over.
        if (rc != 0 && Failures)
            Failures->append(QStringLiteral("关键字[") + filter + QStringLiteral("]发送消息失败:") + error);
    }
    return true;
}

TfrmSendMsg::TfrmSendMsg(QWidget* owner, const QStringList& Receivers, const QString& Content, const QString& Title)
    : TKwForm(owner), title_(Title), content_(Content), receivers_(Receivers)
{
    setObjectName(QStringLiteral("frmSendMsg"));
    SetCaption(QStringLiteral("信息发送"));
    auto* outer = new QVBoxLayout(Client());
    bcprtr1 = new TBcOperator(Client());
    bcprtr1->setObjectName(QStringLiteral("bcprtr1"));
    bcprtr1->SetCaption(QStringLiteral("收信人"));
    bcprtr1->SetMultiSelect(true);
    outer->addWidget(bcprtr1);
    auto* form = new QFormLayout;
    cbbTitle = new QComboBox(Client());
    cbbTitle->setObjectName(QStringLiteral("cbbTitle"));
    cbbTitle->setEditable(true);
    form->addRow(QStringLiteral("标题:"), cbbTitle);
    mmoContent = new QPlainTextEdit(Client());
    mmoContent->setObjectName(QStringLiteral("mmoContent"));
    form->addRow(QStringLiteral("内容:"), mmoContent);
    outer->addLayout(form, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnSend = new QPushButton(QStringLiteral("发送"), Client());
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(btnSend);
    bottom->addWidget(btnClose);
    outer->addLayout(bottom);
    SetModalResult(btnClose, mrCancel);
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
    // The activated signal comes from a choice by the user, not from changes made in code, so the
    // title set in FormShow does not pull stored content over the content passed in.
    connect(cbbTitle, qOverload<int>(&QComboBox::activated), this, [this](int) { cbbTitleClick(); });
    bcprtr1->OnChange = [this](QObject*) { bcprtr1Change(); };
    resize(460, 360);
}

void TfrmSendMsg::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Together with shown_ this fills the form once and leaves later edits alone.
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    FormShow();
}

// The order matters: LoadTitles needs iniPath_, and it clears the combo box along with its edit
// text, so the caller's title is set after it.
void TfrmSendMsg::FormShow()
{
    iniPath_ = QDir(ProgramDir()).filePath(QStringLiteral("config/SendMsg.ini"));
    bcprtr1->RefreshItems();
    bcprtr1->SetValue(receivers_.join(QLatin1Char(',')));
    LoadTitles();
    if (!title_.isEmpty())
        cbbTitle->setEditText(title_);
    if (!content_.isEmpty())
        mmoContent->setPlainText(content_);
}

void TfrmSendMsg::LoadTitles()
{
    cbbTitle->clear();
    if (!QFileInfo::exists(iniPath_))
        return;
    const IniFile ini(iniPath_);
    // A combo box selects the first item it is given, so the blank one keeps the edit line empty
    // until a title is chosen.
    cbbTitle->addItem(QString());
    cbbTitle->addItems(ini.sections());
}

void TfrmSendMsg::bcprtr1Change()
{
    // Empty parts are dropped, so an empty selection gives no receivers instead of one with an
    // empty name.
    receivers_ = bcprtr1->GetValue().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void TfrmSendMsg::cbbTitleClick()
{
    if (!QFileInfo::exists(iniPath_))
        return;
    const IniFile ini(iniPath_);
    const QString content = ini.readString(cbbTitle->currentText(), QStringLiteral("Content"));
    // A title without stored content leaves the text already typed in place.
    if (!content.isEmpty())
        mmoContent->setPlainText(content);
}

void TfrmSendMsg::btnSendClick()
{
    const QString title = cbbTitle->currentText().trimmed();
    if (title.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入标题！"), QStringLiteral("提示"));
        cbbTitle->setFocus();
        return;
    }
    const QString content = mmoContent->toPlainText().trimmed();
    if (content.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入内容！"), QStringLiteral("提示"));
        mmoContent->setFocus();
        return;
    }
    // Reads the picker once more, so the push uses the selection as it stands now.
    bcprtr1Change();
    QDir().mkpath(QFileInfo(iniPath_).absolutePath());
    IniFile ini(iniPath_);
    // The trimmed title is also the section name, so sending the same title again replaces its
    // earlier content. The text is saved before the push and is kept even when a receiver is not
    // reached.
    ini.writeString(title, QStringLiteral("Title"), title);
    ini.writeString(title, QStringLiteral("Content"), content);
    ini.save();
    QStringList failures;
    if (SendToOperators(title, content, receivers_, &failures))
        ShowMessageBox(failures.isEmpty() ? QStringLiteral("发送成功") : failures.join(QLatin1Char('\n')),
                       QStringLiteral("提示"));
    done(mrOk);
}

}  // namespace orders
