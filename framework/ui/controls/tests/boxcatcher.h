#pragma once
// Answers every message box the code under test opens and keeps what it said: the caption
// and the text, in order. A refusal must show its message exactly once.

#include "framework/ui/forms/frmappmsgbox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>

class BoxCatcher {
public:
    // Answer: true accepts a question (Yes), false rejects it.
    explicit BoxCatcher(bool answer = true) : answer_(answer)
    {
        back_ = QApplication::activeWindow();
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    QStringList texts;
    QStringList captions;
    void SetAnswer(bool yes) { answer_ = yes; }
    void Clear()
    {
        texts.clear();
        captions.clear();
    }

private:
    void Poll()
    {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) {
            if (QApplication::activeWindow())
                back_ = QApplication::activeWindow();
            return;
        }
        if (!box->isVisible() || box->property("kwCaught").toBool())
            return;
        box->setProperty("kwCaught", true);
        auto* label = box->findChild<QLabel*>(QStringLiteral("lblcaption"));
        texts << (label ? label->text() : QString());
        captions << box->windowTitle();
        if (answer_)
            box->accept();
        else
            box->reject();
        // The offscreen platform gives the activation back to nobody; a desktop gives it to
        // the window below the box.
        if (QPointer<QWidget> w = back_)
            QTimer::singleShot(0, w, [w] { w->activateWindow(); });
    }
    QPointer<QWidget> back_;
    QTimer timer_;
    bool answer_;
};
