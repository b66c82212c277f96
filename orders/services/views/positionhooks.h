#pragma once
// The hooks a trading desk installs in the position views: a picked position (its asset
// unit and security) goes to the desk's single-entrust and batch-entrust forms; and the
// position condition dialog, which the query panes install.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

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

// "持仓查询条件设置" as the position views read it.
class TPositionConditionDialog {
public:
    virtual ~TPositionConditionDialog() = default;
    virtual void SetDetailTitle(const QString& Text) = 0;
    // The dialog's modal result.
    virtual int Exec() = 0;
    // Comma-separated keys of the chosen items, empty when none.
    virtual QString FundKeys() const = 0;
    virtual QString AssetKeys() const = 0;
    virtual QString MarketKeys() const = 0;
    // The chosen security's internal code, empty when none.
    virtual QString InterCode() const = 0;
    virtual QDate DateBegin() const = 0;
    virtual QDate DateEnd() const = 0;
};

// Makes the dialog as a child of Owner (the owner frees it).
using TPositionConditionFactory = std::function<TPositionConditionDialog*(QWidget* Owner)>;
void SetPositionConditionFactory(TPositionConditionFactory Factory);
// The installed dialog, or nullptr while none is installed.
TPositionConditionDialog* CreatePositionConditionDialog(QWidget* Owner);

}  // namespace orders
