#include "bank/frame/ubaseframe.h"

#include "bank/frame/ubaseform.h"
#include "bank/frame/ukwtabsheet.h"

#include "framework/ui/forms/frmappmsgbox.h"

#include <algorithm>

namespace bank {

TBaseFrame::TBaseFrame(QWidget* Parent) : TFrame(Parent) { }

TBaseFrame::~TBaseFrame()
{
    events_.clear();
}

bool TBaseFrame::RegisterEvent(TBaseFrame* Handler, const QString& Name)
{
    if (!Handler)
        return true;
    const bool known = std::any_of(events_.begin(), events_.end(),
                                   [&](const TEventInfo& e) { return e.Handler == Handler && e.Name == Name; });
    if (known)
        return true;
    const bool watched = std::any_of(events_.begin(), events_.end(),
                                     [&](const TEventInfo& e) { return e.Handler == Handler; });
    events_.push_back({Handler, Handler, Name});
    if (!watched && Handler != this)
        connect(Handler, &QObject::destroyed, this, &TBaseFrame::HandlerDestroyed);
    return true;
}

void TBaseFrame::HandlerDestroyed(QObject* Handler)
{
    int step = 0;
    try {
        step = 1;
        std::erase_if(events_, [&](const TEventInfo& e) { return e.Key == Handler; });
        step = 6;
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("Notification错误") + QString::number(step), QStringLiteral("提示"));
    }
}

TBaseFrame* TBaseFrame::FindFirstEvent(const QString& Name, int& Position) const
{
    Position = -1;
    return FindNextEvent(Name, Position);
}

TBaseFrame* TBaseFrame::FindNextEvent(const QString& Name, int& Position) const
{
    for (int i = Position + 1; i < int(events_.size()); ++i)
        if (events_[size_t(i)].Name == Name && events_[size_t(i)].Handler) {
            Position = i;
            return events_[size_t(i)].Handler;
        }
    Position = int(events_.size());
    return nullptr;
}

bool TBaseFrame::FireEvent(const QString& Name, const QVariantList& Args)
{
    // The handlers as registered when the call began: one that registers, unregisters or fires
    // again on this frame changes nothing of this call's walk; one destroyed meanwhile is passed.
    std::vector<QPointer<TBaseFrame>> handlers;
    for (const TEventInfo& e : events_)
        if (e.Name == Name)
            handlers.push_back(e.Handler);
    bool result = true;
    for (const QPointer<TBaseFrame>& h : handlers)
        if (h)
            result = h->DoFrameCall(Name, Args) && result;
    return result;
}

void TBaseFrame::ShowOwnerTab()
{
    QWidget* form = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (!form && qobject_cast<TKwForm*>(w))
            form = w;
        if (auto* sheet = qobject_cast<TKwTabSheet*>(w)) {
            if (form)
                ActivateModuleForm(sheet, form);
            return;
        }
    }
}

}  // namespace bank
