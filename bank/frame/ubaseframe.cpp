/*
 * Lets frames call each other by event name without knowing who answers. RegisterEvent appends a
 * handler to events_, and FireEvent walks that list in order, calling DoFrameCall on the matching
 * entries. When a handler is destroyed, HandlerDestroyed removes its entries and shifts the places
 * stored in walks_, so walks under way keep their position. ShowOwnerTab is separate: it climbs
 * the parent chain to activate the frame's form in its tab sheet.
 */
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
    // One connection per handler is enough, since HandlerDestroyed removes all its entries at
    // once. A frame registered on itself needs none: events_ goes with it.
    if (!watched && Handler != this)
        connect(Handler, &QObject::destroyed, this, &TBaseFrame::HandlerDestroyed);
    return true;
}

void TBaseFrame::HandlerDestroyed(QObject* Handler)
{
    int step = 0;
    try {
        step = 1;
        for (size_t i = events_.size(); i-- > 0;) {
            if (events_[i].Key != Handler)
                continue;
            step = 2;
            events_.erase(events_.begin() + std::ptrdiff_t(i));
            step = 3;
            // While entry 2 is being called, the walk's place is 3. Erasing entry 1 moves old
            // entry 3 to index 2, and the place drops to 2, so that entry is called next.
            for (size_t* place : walks_)
                if (*place > i)
                    --*place;
            step = 4;
        }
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
    // Each call walks with its own place, so a handler that fires again on this frame neither
    // skips nor repeats the outer walk's handlers; a handler freed meanwhile leaves its entry
    // and the places behind it move back.
    size_t place = 0;
    walks_.push_back(&place);
    QPointer<TBaseFrame> self(this);
    bool result = true;
    while (place < events_.size()) {
        const TEventInfo& e = events_[place++];
        if (e.Name != Name || !e.Handler)
            continue;
        // The call stands left of && so that an earlier false does not skip later handlers. e must
        // not be read after it, because a registration made meanwhile may reallocate events_.
        result = e.Handler->DoFrameCall(Name, Args) && result;
        if (!self)
            return result;
    }
    std::erase(walks_, &place);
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
