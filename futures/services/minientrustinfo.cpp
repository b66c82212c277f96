/*
 * Keeps one ticket and one weak reference to a form, and moves the ticket between them. Pulling
 * creates the ticket if need be and lets the form fill it; pushing hands an existing ticket to the
 * form. Both act only on a target that also implements TMiniEntrustForm.
 */
#include "futures/services/minientrustinfo.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace futures {

namespace {

std::unique_ptr<TMiniEntrustInfo>& Info()
{
    static std::unique_ptr<TMiniEntrustInfo> info;
    return info;
}

QPointer<QWidget>& Target()
{
    static QPointer<QWidget> target;
    return target;
}

}  // namespace

TMiniEntrustInfo& GetMiniEntrustInfo()
{
    if (!Info())
        Info() = std::make_unique<TMiniEntrustInfo>();
    return *Info();
}

void SetMiniEntrustInfo(const TMiniEntrustInfo& Info)
{
    GetMiniEntrustInfo().Assign(Info);
}

void SetMiniEntrustTarget(QWidget* Form)
{
    if (Form)
        Target() = Form;
}

QWidget* MiniEntrustTarget()
{
    return Target().data();
}

void PullMiniEntrustInfoFromForm()
{
    // The cast gives null for an empty target as well as for a widget of another class, so one
    // test covers both.
    if (auto* form = dynamic_cast<TMiniEntrustForm*>(Target().data()))
        form->WriteMiniEntrustInfo(GetMiniEntrustInfo());
}

void PushMiniEntrustInfoToForm()
{
    if (!Info())
        return;
    if (auto* form = dynamic_cast<TMiniEntrustForm*>(Target().data()))
        form->LoadMiniEntrustInfo(*Info());
}

}  // namespace futures
