#pragma once
// Stop exceptions: raised to end the program in an orderly way. A KwStopExitException
// reaching the application's handler shows its text (when Show is set) and ends the
// process; a plain KwStopException is reported with its place, text and detail and the
// program goes on.

#include "framework/data/common/kwerror.h"

class KwStopException : public KwError {
public:
    KwStopException(QString place, QString text, QString detail, bool show)
        : KwError(text), Place(std::move(place)), Text(std::move(text)), Detail(std::move(detail)), Show(show)
    {
    }
    // Text, detail and message are the error text.
    static KwStopException CreateFromError(const QString& place, const QString& error, bool show)
    {
        return KwStopException(place, error, error, show);
    }

    QString Place;   // where the stop arose ("FormClose", "MainFormCreate")
    QString Text;    // for the operator
    QString Detail;  // the underlying error
    bool Show = false;
};

class KwStopExitException : public KwStopException {
public:
    using KwStopException::KwStopException;
    static KwStopExitException CreateFromError(const QString& place, const QString& error, bool show)
    {
        return KwStopExitException(place, error, error, show);
    }
};
