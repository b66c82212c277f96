#pragma once
// What the message library posts to the window given to InitMessageMgnt: 1244 new operator
// messages (the last text and the unread count), 1245 the account was frozen. Custom event
// types of the window-message registry; the main window and the library share this layout.

#include "framework/ui/forms/windowmessages.h"

#include <QEvent>
#include <QString>

namespace msghub {
constexpr int kNewMessages = shellmsg::NewMessages;
constexpr int kFrozen = shellmsg::Frozen;
}  // namespace msghub

class TNewMessagesEvent : public QEvent {
public:
    TNewMessagesEvent(QString last, int unread)
        : QEvent(WindowMessageType(msghub::kNewMessages)), LastText(std::move(last)), Unread(unread)
    {
    }
    QString LastText;
    int Unread;
};
