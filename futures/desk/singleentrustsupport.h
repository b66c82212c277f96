#pragma once
// What the normal ticket's handlers share: a fresh check of a picker, and handlers whose
// failure shows as a box instead of leaving the event.

#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/guardedhandler.h"

#include <QString>

#include <exception>
#include <memory>

namespace futures::singleentrust {

template <typename T>
bool Revalidate(T* Picker)
{
    Picker->ResetValidation();
    return Picker->Validate();
}

using ::Guarded;

// A box of a check takes the focus from its input, whose focus-out would run the same check
// again beneath the box: a check already running refuses quietly.
template <typename F>
auto Validating(F f)
{
    return [f, busy = std::make_shared<bool>(false)](auto*, bool& valid) {
        if (*busy) {
            valid = false;
            return;
        }
        struct Guard {
            bool& flag;
            ~Guard() { flag = false; }
        } guard{*busy};
        *busy = true;
        try {
            valid = f();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            valid = false;
        }
    };
}

}  // namespace futures::singleentrust
