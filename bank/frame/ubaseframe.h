#pragma once
// The base of every entry frame of the interbank windows: hooks the module window runs, and a
// registry of named events through which the frames of one screen call each other.

#include "framework/ui/controls/containers.h"

#include <QPointer>
#include <QVariantList>

#include <vector>

namespace bank {

class TBaseFrame;

struct TEventInfo {
    QPointer<TBaseFrame> Handler;
    const QObject* Key;  // the handler's address, compared while it is being destroyed
    QString Name;
};

class TBaseFrame : public TFrame {
    Q_OBJECT
public:
    explicit TBaseFrame(QWidget* Parent = nullptr);
    ~TBaseFrame() override;

    virtual void InitFrame() { }
    virtual void FrameShow() { }
    virtual void ClearFrame() { }
    // Brings the frame's module window to the front of the nearest tab sheet above it.
    virtual void ShowOwnerTab();
    virtual void FrameRefresh() { }
    virtual void FocusFrame() { setFocus(); }
    // Answers a named call; false when the frame does not know the name.
    virtual bool DoFrameCall(const QString& Name, const QVariantList& Args) { return false; }

    // Handler answers Name on this frame; an equal registration is kept once. Always true.
    bool RegisterEvent(TBaseFrame* Handler, const QString& Name);
    // Calls every handler of Name (exact name) in registration order and ANDs their answers;
    // true when none is registered. Each call keeps its own place in the list, so a handler may
    // fire events on this frame again.
    bool FireEvent(const QString& Name, const QVariantList& Args = {});
    // The handler registered for Name after the given place (-1: from the start), or none; the
    // place moves on to the entry returned.
    TBaseFrame* FindFirstEvent(const QString& Name, int& Position) const;
    TBaseFrame* FindNextEvent(const QString& Name, int& Position) const;
    int EventCount() const { return int(events_.size()); }

private:
    void HandlerDestroyed(QObject* Handler);
    std::vector<TEventInfo> events_;
    // The places of the walks under way, moved back when an entry before them leaves.
    std::vector<size_t*> walks_;
};

}  // namespace bank
