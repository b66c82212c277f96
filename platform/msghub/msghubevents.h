#pragma once
// What the message library posts to the window given to InitMessageMgnt: 1244 new operator
// messages (the last text and the unread count), 1245 the account was frozen. Custom event
// types QEvent::User + the message number; the main window and the library share this layout.

#include <QEvent>
#include <QString>

namespace msghub {
constexpr int kNewMessages = 1244;
constexpr int kFrozen = 1245;
}  // namespace msghub

class TNewMessagesEvent : public QEvent {
public:
    TNewMessagesEvent(QString last, int unread)
        : QEvent(QEvent::Type(QEvent::User + msghub::kNewMessages)), LastText(std::move(last)), Unread(unread) {}
    QString LastText;
    int Unread;
};
