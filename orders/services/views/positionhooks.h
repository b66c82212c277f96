#pragma once
// The hooks a trading desk installs in the position views: a picked position (its asset
// unit and security) goes to the desk's single-entrust and batch-entrust forms.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace orders {

using TTakePositionProc = std::function<void(QObject* Sender, int AssetId, const QString& InterCode)>;

// A hook and the form it belongs to; a hook whose form has gone is not called.
struct TTakePositionHook {
    TTakePositionProc Proc;
    QPointer<QObject> Form;
    bool HasForm = false;

    TTakePositionHook() = default;
    TTakePositionHook(TTakePositionProc proc, QObject* form) : Proc(std::move(proc)), Form(form), HasForm(form) { }
    bool IsSet() const { return Proc && (!HasForm || Form); }
    void Call(QObject* Sender, int AssetId, const QString& InterCode) const
    {
        if (IsSet())
            Proc(Sender, AssetId, InterCode);
    }
};

}  // namespace orders
