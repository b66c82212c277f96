#pragma once
// The one failure type of the system: it carries the message the user reads.
// Windows catch it at their event handlers and show it in the shared message box.

#include <QByteArray>
#include <QString>

#include <exception>

class KwError : public std::exception {
public:
    explicit KwError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) { }
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The class library's silent abort: the user cancelled, nothing is shown. It may carry a text
// for the callers that catch it.
class KwAbort : public std::exception {
public:
    KwAbort() = default;
    explicit KwAbort(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) { }
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.isEmpty() ? "Operation aborted" : utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
