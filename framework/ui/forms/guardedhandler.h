#pragma once
// Handlers and validators of a window's controls: what they throw is shown to the user ("提示")
// instead of leaving the event loop.

#include "framework/ui/forms/frmappmsgbox.h"

#include <QString>

#include <exception>

inline void ShowGuardedFailure(const std::exception& E)
{
    ShowMessageBox(QString::fromUtf8(E.what()), QStringLiteral("提示"));
}

// A handler for any signal: its arguments are not read.
template <typename F>
auto Guarded(F f)
{
    return [f](auto&&...) {
        try {
            f();
        } catch (const std::exception& e) {
            ShowGuardedFailure(e);
        }
    };
}

// A picker's validator; what threw is not valid.
template <typename F>
auto Validating(F f)
{
    return [f](auto*, bool& valid) {
        try {
            valid = f();
        } catch (const std::exception& e) {
            ShowGuardedFailure(e);
            valid = false;
        }
    };
}
